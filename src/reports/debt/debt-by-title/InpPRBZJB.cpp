/*
 * Runs the PRBZ input form: two pages of cells and two list pages on the data module's tables. The
 * constructor builds the pages and gives m_listy callbacks for what needs a widget, so the row
 * rules stay in ListyPRBZ while grids, menus and messages stay here. Keys reach the lists through
 * eventFilter and klawiszListy, page changes through zmianaStrony. The first showEvent attaches
 * the table handlers before the base's own and marks the user as editing only afterwards; done and
 * the destructor detach them, so the module must outlive the form.
 */
#include "reports/debt/debt-by-title/InpPRBZJB.h"

#include "reports/debt/debt-by-title/ArkuszPRB.h"
#include "reports/debt/debt-by-title/PolaPRB.h"
#include "reports/framework/formularz/komorki/KontrolaList.h"
#include "reports/framework/formularz/komorki/KontrolkiKomorek.h"
#include "reports/debt/debt-by-title/dmSprawJB_PRB.h"
#include "reports/framework/formularz/uWydrukUtils.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogService.h"

#include <QComboBox>
#include <QPushButton>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

enum Grupa { GrupaPrbzE = 1, GrupaPrbzF = 2 };

QString tPRBZ(const char *tekst)
{
    return QString::fromUtf8(tekst);
}

const QVector<PolaPRB::KolumnaListy> &kolumnyListy(ListaPRBZ lista)
{
    return lista == ListaPRBZ::Papiery ? PolaPRB::KolumnyPapierow() : PolaPRB::KolumnyKredytow();
}

// The grids are built from the same column tables that kolumnaListy and ustawKolumne search, so a
// column's position there is the index ListyPRBZ works with.
QStringList pola(ListaPRBZ lista)
{
    QStringList p;
    for (const PolaPRB::KolumnaListy &k : kolumnyListy(lista))
        p << k.pole;
    return p;
}

} // namespace

TfrmInpPRBZJB::TfrmInpPRBZJB(SesjaSprawozdania &sesja, TdtmSprawJB_PRB &modul, QWidget *wlasciciel)
    : TFrmInpPRBJB(sesja, modul, QStringLiteral("PRBZ"), wlasciciel), m_listy(modul)
{
    setObjectName(QStringLiteral("frmInpPRBZJB"));
    // Its command hints say only what the buttons do (no note about saving).
    BtnKor->setToolTip(tPRBZ("Generuj sprawozdanie korygujące"));
    BtnWeryfikuj->setToolTip(tPRBZ("Weryfikacja wprowadzonego sprawozdania"));
    BtnZakoncz->setToolTip(tPRBZ("Zakończenie wprowadzania danych do sprawozdania"));

    // The liabilities by debt titles and the guarantees: column-major cells.
    TabE = NowaStrona("TabE", tPRBZ("Zobowiązania wg tytułów dłużnych"));
    QStringList opisy, naglowki, grupy;
    for (const PolaPRB::Wiersz &w : PolaPRB::OpisyE())
        opisy << w.opis;
    for (const PolaPRB::Kolumna &k : PolaPRB::KolumnyFormularzaE()) {
        naglowki << k.naglowek;
        grupy << k.grupa;
    }
    ZbudujSiatke(GrupaPrbzE, TabE, PolaPRB::WierszeE(), PolaPRB::Kolumny(), opisy, naglowki, grupy, modul.SrcPRBZE);
    TabF = NowaStrona("TabF", tPRBZ("Poręczenia i gwarancje"));
    opisy.clear();
    for (const PolaPRB::Wiersz &w : PolaPRB::OpisyF())
        opisy << w.kod + QLatin1Char(' ') + w.opis;
    ZbudujSiatke(GrupaPrbzF, TabF, PolaPRB::WierszeF(), PolaPRB::KolumnyF(), opisy, PolaPRB::NaglowkiF(), {}, modul.SrcPRBZF);

    // The lists.
    TabPW = NowaStrona("TabPW", tPRBZ("Wyemitowane papiery wartościowe"));
    GridPW = zbudujListe(TabPW, modul.SrcPRBZP, "GridPW", pola(ListaPRBZ::Papiery));
    TabKZ = NowaStrona("TabKZ", tPRBZ("Kredyty zagraniczne"));
    GridKZ = zbudujListe(TabKZ, modul.SrcPRBZK, "GridKZ", pola(ListaPRBZ::Kredyty));

    // The instrument chooser: the same drop-down over the cell as the other debt lists'.
    RXLookPI = new WyborKodu(GridPW->parentWidget());
    RXLookPI->setObjectName(QStringLiteral("RXLookPI"));
    RXLookPI->UstawPozycje(KontrolaList::Instrumenty(false));

    PopupWaluty = new QMenu(this);
    PopupWaluty->setObjectName(QStringLiteral("PopupWaluty"));
    // Each action keeps a copy of its text, because the loop's reference is gone by the time the
    // item is clicked. PLN1Click finds out from the open page which list the choice belongs to.
    for (const QString &w : KontrolaList::Waluty())
        connect(PopupWaluty->addAction(w), &QAction::triggered, this, [this, w] { PLN1Click(w); });

    NavDelete = new QToolButton(DBNavigator1);
    NavDelete->setObjectName(QStringLiteral("NavDelete"));
    NavDelete->setText(QStringLiteral("\u2212"));
    NavDelete->setToolTip(tPRBZ("Usuń"));
    if (auto *uklad = qobject_cast<QHBoxLayout *>(DBNavigator1->layout()))
        uklad->addWidget(NavDelete);
    connect(NavDelete, &QToolButton::clicked, this, [this] { wykonaj("TfrmInpPRBZJB.DBNavigator1Click", [this] { NavDeleteClick(); }); });

    // Connected only after the pages and NavDelete exist: QTabWidget emits currentChanged when its
    // first page is added, and zmianaStrony uses NavDelete at once. The starting state it would
    // have set, TabE's row source and a hidden delete button, is therefore set by hand at the end
    // of the constructor.
    connect(PCtrl, &QTabWidget::currentChanged, this, [this](int i) { zmianaStrony(i); });
    connect(GridPW->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &biezacy, const QModelIndex &poprzedni) {
                // Leaving the instrument column checks what it holds.
                if (!poprzedni.isValid() || biezacy.column() == poprzedni.column())
                    return;
                const int kolumna = kolumnaListy(ListaPRBZ::Papiery, poprzedni.column());
                wykonaj("TfrmInpPRBZJB.GridPWColExit", [this, kolumna] { m_listy.KontrolaInstrumentu(false, kolumna); });
            });

    // Gives the number for a new row: its place in the grid counted from 1. A row being inserted
    // at model row 2 gets 3; with no row to go by, a table of 4 records gives 5.
    m_listy.WierszSiatki = [this](ListaPRBZ lista) {
        db::DataSetModel *m = siatka(lista)->dataModel();
        const int wiersz = m ? (m->insertionRow() >= 0 ? m->insertionRow() : m->currentRow()) : -1;
        return wiersz >= 0 ? wiersz + 1 : (lista == ListaPRBZ::Papiery ? Modul().MemPRBZP : Modul().MEmPRBZK)->recordCount() + 1;
    };
    m_listy.PokazKolumne = [this](ListaPRBZ lista, int kolumna) {
        PCtrl->setCurrentWidget(strona(lista));
        siatka(lista)->setFocus();
        ustawKolumne(lista, kolumna);
    };
    m_listy.Odmowa = [this](const OdmowaWiersza &o) {
        PowiedzOdmoweWiersza(o.komunikat, [this, o] { m_listy.PokazKolumne(o.lista, o.kolumna); });
    };
    // Queued, because ListyPRBZ asks for this from the table's afterInsert: the cursor moves from
    // the event loop, once that handler has returned.
    m_listy.UstawKolumne = [this](ListaPRBZ lista, int kolumna) {
        QMetaObject::invokeMethod(this, [this, lista, kolumna] { ustawKolumne(lista, kolumna); }, Qt::QueuedConnection);
    };
    m_listy.PokazWyborInstrumentu = [this] { pokazWyborInstrumentu(); };
    UstawZrodloWierszy(modul.SrcPRBZE);
    NavDelete->hide();
}

TfrmInpPRBZJB::~TfrmInpPRBZJB()
{
    // The table handlers capture m_listy while the tables belong to the module, so they are
    // cleared before the form's members are destroyed. After a completed done this does nothing,
    // as the lists are already detached.
    m_listy.Odlacz();
}

db::DataGrid *TfrmInpPRBZJB::zbudujListe(QWidget *strona, db::DataSource *zrodlo, const char *nazwa, const QStringList &pola)
{
    auto *uklad = new QVBoxLayout(strona);
    auto *s = new db::DataGrid(zrodlo, strona);
    s->setObjectName(QString::fromLatin1(nazwa));
    uklad->addWidget(s);
    PokazKolumny(s, pola);
    return s;
}

QList<db::MemTable *> TfrmInpPRBZJB::TabeleFormularza() const
{
    // Order matters: JednowierszoweTabele returns 2, so the two cell tables must come before the
    // two lists.
    return {Modul().MemPRBZE, Modul().MEmPRBZF, Modul().MemPRBZP, Modul().MEmPRBZK};
}

// Maps a grid column to its index in the PolaPRB columns by the field shown there, ignoring letter
// case. ListyPRBZ thus does not depend on the grid's column order; a column without a field, or a
// field outside the table, gives -1.
int TfrmInpPRBZJB::kolumnaListy(ListaPRBZ lista, int kolumnaModelu) const
{
    db::DataSetModel *m = siatka(lista)->dataModel();
    const db::Field *f = m ? m->field(kolumnaModelu) : nullptr;
    if (!f)
        return -1;
    const auto &kolumny = kolumnyListy(lista);
    for (int i = 0; i < kolumny.size(); ++i)
        if (kolumny.at(i).pole.compare(f->fieldName(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TfrmInpPRBZJB::ustawKolumne(ListaPRBZ lista, int kolumna)
{
    db::DataGrid *s = siatka(lista);
    // The way back from list index to grid column, again by field name. An index outside the table
    // yields an empty name from value() instead of a failed access, and a column not found leaves
    // the cursor alone.
    const int k = KolumnaPola(s, kolumnyListy(lista).value(kolumna).pole);
    if (k < 0 || !s->model())
        return;
    // The row stays where the list stands.
    const int wiersz = s->currentIndex().isValid() ? s->currentIndex().row() : std::max(0, s->dataModel()->currentRow());
    if (wiersz < s->model()->rowCount())
        s->setCurrentIndex(s->model()->index(wiersz, k));
}

db::DataGrid *TfrmInpPRBZJB::SiatkaStrony() const
{
    QWidget *s = PCtrl->currentWidget();
    return s == TabPW ? GridPW : s == TabKZ ? GridKZ : nullptr;
}

// ---- pages ----------------------------------------------------------------------------------------------

void TfrmInpPRBZJB::zmianaStrony(int indeks)
{
    QWidget *s = PCtrl->widget(indeks);
    const bool lista = s == TabPW || s == TabKZ;
    NavDelete->setVisible(lista);
    if (s == TabE)
        UstawZrodloWierszy(Modul().SrcPRBZE);
    else if (s == TabF)
        UstawZrodloWierszy(Modul().SrcPRBZF);
    if (!lista)
        return;
    const ListaPRBZ l = s == TabPW ? ListaPRBZ::Papiery : ListaPRBZ::Kredyty;
    db::MemTable *t = l == ListaPRBZ::Papiery ? Modul().MemPRBZP : Modul().MEmPRBZK;
    UstawZrodloWierszy(l == ListaPRBZ::Papiery ? Modul().SrcPRBZP : Modul().SrcPRBZK);
    db::DataGrid *g = siatka(l);
    g->setFocus();
    // The first column of the first row; a row being edited keeps its place.
    if (g->model() && t->recordCount() > 0 && !t->isEditing()) {
        t->first();
        g->setCurrentIndex(g->model()->index(0, KolumnaPola(g, QStringLiteral("LP"))));
    }
}

// ---- keys, the chooser and the currency menu -----------------------------------------------------------

bool TfrmInpPRBZJB::klawiszListy(ListaPRBZ lista, QObject *obiekt, QKeyEvent *k)
{
    // Returns true when the key is used up and false to let the base's filter have it. The
    // commands come first and work from the grid and its cell editor alike; the character filter
    // at the end is for the grid itself.
    db::DataGrid *g = siatka(lista);
    const int kolumna = kolumnaListy(lista, g->currentIndex().column());
    if (k->key() == Qt::Key_F5 && k->modifiers() == Qt::NoModifier) {
        // F5 means the currency menu on every column of the credits but only on PWE of the
        // securities; elsewhere it forces the instrument chooser, which KontrolaInstrumentu
        // refuses unless the column index is 1.
        if (lista == ListaPRBZ::Kredyty || kolumnyListy(lista).value(kolumna).pole == QLatin1String("PWE"))
            PopupWaluty->popup(frameGeometry().topLeft() + QPoint(170, 80));
        else
            wykonaj("TfrmInpPRBZJB.GridPWKeyDown", [this, kolumna] { m_listy.KontrolaInstrumentu(true, kolumna); });
        return true;
    }
    if (k->modifiers() == Qt::ControlModifier && (k->key() == Qt::Key_Right || k->key() == Qt::Key_Left)) {
        SasiedniaStrona(strona(lista), k->key() == Qt::Key_Right ? 1 : -1);
        return true;
    }
    if (lista == ListaPRBZ::Papiery && k->key() == Qt::Key_Delete && k->modifiers() == Qt::ShiftModifier) {
        // At once, without a question; a list that may not be changed keeps its rows.
        db::MemTable &p = *Modul().MemPRBZP;
        // The key is used up even when nothing may be deleted. A row still being inserted is not
        // stored yet, so it is cancelled rather than deleted.
        if (!p.readOnly() && !p.isEmpty())
            wykonaj("TfrmInpPRBZJB.GridPWKeyDown", [&p] {
                if (p.state() == db::DataSetState::Insert)
                    p.cancel();
                else
                    p.deleteRecord();
            });
        return true;
    }
    if (obiekt != g)
        return false;
    const QString tekst = k->text();
    // A single printable character passes through SiatkaKeyPress and is swallowed if it comes back
    // null; keys with no text, such as the arrows, skip this.
    if (tekst.size() == 1 && tekst.at(0).isPrint()) {
        QChar znak = tekst.at(0);
        uWydrukUtils::SiatkaKeyPress(g, znak, true, Sesja().Modul());
        if (znak.isNull())
            return true;
    }
    return false;
}

bool TfrmInpPRBZJB::eventFilter(QObject *obiekt, QEvent *zdarzenie)
{
    // The frame watches the whole application while the form is shown.
    if (zdarzenie->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(zdarzenie);
        for (ListaPRBZ l : {ListaPRBZ::Papiery, ListaPRBZ::Kredyty}) {
            // The chooser lies over the grid and its keys must not be taken as list commands, so
            // it and its children are left out.
            db::DataGrid *g = siatka(l);
            auto *w = qobject_cast<QWidget *>(obiekt);
            if (w && (w == g || (g->isAncestorOf(w) && w != RXLookPI && !RXLookPI->isAncestorOf(w))))
                if (klawiszListy(l, obiekt, k))
                    return true;
        }
    }
    return TFrmInpPRBJB::eventFilter(obiekt, zdarzenie);
}

void TfrmInpPRBZJB::pokazWyborInstrumentu()
{
    RXLookPI->Pokaz(GridPW, Modul().MemPRBZP, QStringLiteral("PRI"));
}

void TfrmInpPRBZJB::RXLookPICloseUp(int indeks)
{
    if (indeks < 0 || Modul().MemPRBZP->readOnly()) {
        RXLookPI->Zamknij();
        return;
    }
    wykonaj("TfrmInpPRBZJB.RXLookPICloseUp", [this, indeks] { RXLookPI->Wybierz(indeks); });
}

void TfrmInpPRBZJB::PLN1Click(const QString &pozycja)
{
    QWidget *s = PCtrl->currentWidget();
    if (s != TabPW && s != TabKZ)
        return;
    const ListaPRBZ l = s == TabPW ? ListaPRBZ::Papiery : ListaPRBZ::Kredyty;
    wykonaj("TfrmInpPRBZJB.PLN1Click", [this, l, &pozycja] { m_listy.WybierzWalute(l, pozycja); });
}

void TfrmInpPRBZJB::NavDeleteClick()
{
    db::DataGrid *g = SiatkaStrony();
    db::DataSet *d = g && g->dataSource() ? g->dataSource()->dataSet() : nullptr;
    // An empty list whose first row is still being inserted passes this test, so that row can be
    // given up as well; after the question it is cancelled, since deleteRecord is for a stored
    // one.
    if (!d || d->readOnly() || (d->isEmpty() && d->state() != db::DataSetState::Insert))
        return;
    if (ui::dialogs().messageDialog(ui::DialogKind::Confirmation, tPRBZ("Usunąć rekord?"), ui::Button::Ok | ui::Button::Cancel)
        != ui::Button::Ok)
        return;
    if (d->state() == db::DataSetState::Insert)
        d->cancel();
    else
        d->deleteRecord();
}

// ---- showing and closing --------------------------------------------------------------------------------

void TfrmInpPRBZJB::showEvent(QShowEvent *zdarzenie)
{
    // The order on the first show matters. The handlers are attached but UzytkownikEdytuje is off
    // while the base's showEvent runs, so rows inserted or posted meanwhile get no default
    // currency and skip the checks; it goes on last. The flag is this class's own, apart from the
    // base's private one of the same name, and later shows only reach the base.
    const bool pierwszy = !m_pokazany;
    if (pierwszy) {
        m_pokazany = true;
        m_listy.Pokazany = true;
        m_listy.UzytkownikEdytuje = false;
        m_listy.Podlacz();
        Modul().MemPRBZP->fieldByName(QStringLiteral("LP")).setReadOnly(true);
    }
    TFrmInpPRBJB::showEvent(zdarzenie);
    if (!pierwszy)
        return;
    PCtrl->setCurrentWidget(TabE);
    PoPokazaniu();
    m_listy.UzytkownikEdytuje = true;
}

void TfrmInpPRBZJB::done(int wynik)
{
    // The base may refuse to close, so it goes first: detaching earlier would leave a form that
    // stays open without its row checks and numbering.
    TFrmInpPRBJB::done(wynik);
    if (isVisible())
        return;   // the close was refused (a save that failed): the form stays
    m_listy.Odlacz();
    m_listy.Pokazany = false;
    Modul().MemPRBZP->fieldByName(QStringLiteral("LP")).setReadOnly(false);
}

// ---- the frame's hooks -------------------------------------------------------------------------------

void TfrmInpPRBZJB::ZatwierdzEdycje(bool zUwag)
{
    // What is typed in a list's cell goes to its row first.
    for (db::DataGrid *g : {GridPW, GridKZ})
        if (!g->commitEditor())
            throw EAbort();
    TFrmInpPRBJB::ZatwierdzEdycje(zUwag);
    // A list row being edited is posted through its checks: a refused row
    // stops the save (and the remarks) with its message, never stored.
    m_listy.ZatwierdzWiersze();
}

void TfrmInpPRBZJB::PoPokazaniu()
{
    if (PCtrl->currentWidget() == TabE)
        FokusNaKomorce(QStringLiteral("E"));
}

void TfrmInpPRBZJB::PokazStanWeryfikacji(StanPrzyciskowInpJB &stan)
{
    // One answer from the controller drives the locks of both lists: Zapisywalne stops the
    // instrument check from touching a row, the grids turn read-only and select whole rows instead
    // of cells, and the delete button is disabled.
    const bool zapisywalny = Sterownik().WersjaOtwartaIEdytowalna();
    m_listy.Zapisywalne = zapisywalny;
    for (db::DataGrid *g : {GridPW, GridKZ}) {
        g->setReadOnly(!zapisywalny);
        g->setSelectionBehavior(zapisywalny ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    }
    NavDelete->setEnabled(zapisywalny);
    TFrmInpPRBJB::PokazStanWeryfikacji(stan);
}

void TfrmInpPRBZJB::EksportXlsxArkusz(TEksportXlsx &xlsx, const QString &nazwa)
{
    ArkuszPRB::ZapiszZ(xlsx, nazwa, [this](TEksportXlsx &x) { return EksportXlsxMetryka(x); }, Modul());
}

namespace InpPRBZJB {

void OtworzSprawozdanie(bool zBufora, int podtyp, int idBufora)
{
    FormularzPRB::OtworzSprawozdanie(QStringLiteral("PRBZ"), zBufora, podtyp, idBufora,
                                     [](SesjaSprawozdania &sesja, TdtmSprawJB_PRB &m) {
                                         // The main window is the Qt parent while the unique_ptr
                                         // owns the form; deleting it through the pointer also
                                         // takes it off the parent's children, so it is not
                                         // destroyed twice.
                                         return std::make_unique<TfrmInpPRBZJB>(sesja, m, ui::mainWindow());
                                     });
}

} // namespace InpPRBZJB
