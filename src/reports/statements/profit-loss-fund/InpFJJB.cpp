/*
 * Shows, edits and prints the statement of changes in a unit's fund (FJ). MemFJ holds the report;
 * the part pages show views of it, refilled by WypelnijWidok when their page is opened, and what
 * is posted there goes back into MemFJ while the module's Synchronizacja is false. Code that
 * refills or recalculates therefore sets Synchronizacja to true first, and rows being edited are
 * posted through zapiszWiersz before sums, moves and page changes. The rounded page is a read-only
 * copy built for the representation chosen in RoundCombo. OtworzSprawozdanie updates the
 * positions, creates the form and may fill a new report at once.
 */
#include "reports/statements/profit-loss-fund/InpFJJB.h"

#include "core/ui/BZnaBO.h"
#include "core/PrzelacznikIni.h"
#include "core/Konfiguracja.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/ZDutils/Pomocnicze.h"
#include "reports/framework/NaglowkiSprawozdan.h"
#include "reports/framework/ZakresSum.h"
#include "reports/framework/drzewo/FormularzDrzewa.h"
#include "reports/framework/drzewo/OtwarcieDrzewa.h"
#include "reports/framework/druk/DrukujRaport.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/formularz/NakladkaDelegata.h"
#include "reports/framework/formularz/OtwarcieFormularza.h"
#include "reports/framework/formularz/TZapiszKursor.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "reports/statements/balance-positions/BilanseDM.h"
#include "reports/statements/FormularzZestawienia.h"
#include "reports/statements/ModulZestawienia.h"
#include "reports/statements/ZastepowaneSumy.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "platform/ui/DialogService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>

namespace {

const QString kTypFormularzaFJ = QStringLiteral("FJ");

// Bold rows of the fund statement's grids.
class WygladFJ : public NakladkaDelegata {
public:
    // The form is held by reference, so the delegate may paint only while the form lives; siatka()
    // creates it for grids inside the form.
    WygladFJ(db::DataGrid *siatka, const TFrmInpFJJB &forma) : NakladkaDelegata(siatka), m_forma(forma) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem o(option);
        const db::DataSet *d = siatka() && siatka()->dataModel() ? siatka()->dataModel()->dataSet() : nullptr;
        const db::Field *f = siatka() && siatka()->dataModel() ? siatka()->dataModel()->field(index.column()) : nullptr;
        if (d && m_forma.Pogrubiona(*d, index.row()))
            o.font.setBold(true);
        // The name of a dictionary position is not typed: its cell on the button face.
        if (d && f && f->fieldName() == QLatin1String("NAZWA") && !option.state.testFlag(QStyle::State_Selected)) {
            // Ids from 0 up are dictionary positions and get the button colour; a row with a
            // negative id, such as -1, keeps the normal background. Selected cells are left out so
            // that the highlight stays visible. The fill has to come before malujWlasnie, which
            // draws the cell over it.
            const db::Field *p = d->findField(QStringLiteral("ID_S_SPRPO"));
            if (p && d->rowValue(index.row(), p->index()).toInt() >= 0)
                painter->fillRect(option.rect, option.palette.button());
        }
        malujWlasnie(painter, o, index);
    }

private:
    const TFrmInpFJJB &m_forma;
};

// The carry-over of the fund statement refreshes the part views afterwards.
class TBZnaBO_JBFJ : public TBZnaBO {
public:
    TBZnaBO_JBFJ(db::DataSet *wiersze, TFrmInpFJJB *forma) : TBZnaBO(wiersze, QStringLiteral("JBFJ"), forma), m_forma(forma) {}

protected:
    void PoImporcie(db::DataSet *wiersze) override
    {
        // The base class finishes its part first; only then does the page change refill the view
        // being shown from the imported MemFJ. The other way round the view would show the old
        // amounts.
        TBZnaBO::PoImporcie(wiersze);
        if (m_forma)
            m_forma->FJPageControlChange();
    }

private:
    // A QPointer turns null when the form is destroyed, which is what the test in PoImporcie
    // relies on.
    QPointer<TFrmInpFJJB> m_forma;
};

// Gives the session's module as the fund statement's own type, and raises when the session holds
// no module or one of another family. The constructor calls it while initialising, so a wrong
// session stops the form before any widget is built.
TdtmSprawJB_FJ &modulFJ(SesjaSprawozdania &sesja)
{
    auto *m = qobject_cast<TdtmSprawJB_FJ *>(sesja.Modul());
    if (!m)
        throw EAbstractError(QStringLiteral("Nie otwarto zestawienia zmian w funduszu jednostki."));
    return *m;
}

TFrmInpZestawienia::Opis opisFJ()
{
    return {.typ = kTypFormularzaFJ,
            .nazwa = QStringLiteral("FrmInpFJJB"),
            .klasa = QStringLiteral("TFrmInpFJJB"),
            .tytul = QStringLiteral("Zestawienie zmian w funduszu jednostki"),
            .szablon = QStringLiteral("jb_frSprFJ"),
            .tabela = QStringLiteral("JBFJ"),
            .nazwaGrupSum = QStringLiteral("BtnGrupSum")};
}

} // namespace

TFrmInpFJJB::TFrmInpFJJB(SesjaSprawozdania &sesja, QWidget *wlasciciel)
    : TFrmInpZestawienia(sesja, modulFJ(sesja), opisFJ(), wlasciciel), m_modul(&modulFJ(sesja))
{
    for (db::MemTable *m : {m_modul->MemFJ, m_modul->MemFJZ, m_modul->MemFJZI, m_modul->MemFJS, m_modul->MemFJSI,
                            m_modul->MemFJW, m_modul->MemFJR}) {
        db::Field &n = m->fieldByName(QStringLiteral("NAZWA"));
        n.setDisplayLabel(QStringLiteral("Pozycja"));
        // Only the unit's own rows are named by the user.
        n.setReadOnly(m != m_modul->MemFJZI && m != m_modul->MemFJSI);
    }
    // Read once, before the widgets are built: it decides for the form's whole life how bold rows
    // are found and which of the two summing methods runs.
    m_od2008 = m_modul->OkresOd2008_10();
    zbuduj();
    ZakonczBudowe();
}

TFrmInpFJJB::~TFrmInpFJJB()
{
    // The module can outlive the form. With Synchronizacja left false, later changes to the part
    // tables would still be written back into the report.
    if (m_modul)
        m_modul->Synchronizacja = true;
}

db::DataGrid *TFrmInpFJJB::siatka(db::MemTable *dane, QWidget *rodzic, const char *nazwa)
{
    auto *g = new db::DataGrid(m_modul->Zrodlo(dane), rodzic);
    g->setObjectName(QString::fromLatin1(nazwa));
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    zsfj::UstawKolumny(g);
    new WygladFJ(g, *this);
    g->installEventFilter(this);
    return g;
}

QWidget *TFrmInpFJJB::stronaCzesci(const QString &etykieta, db::DataGrid *&gorna, db::MemTable *gornaDane,
                                   db::DataGrid *&dolna, db::MemTable *dolnaDane, QToolButton *&wGore, QToolButton *&wDol,
                                   QToolButton *&usun)
{
    auto *strona = new QWidget(FJPageControl);
    auto *uklad = new QVBoxLayout(strona);
    auto *dzielnik = new QSplitter(Qt::Vertical, strona);
    // The name follows the table: an object name MemFJZ loses its first three letters and gives
    // GridFJZ. The byte array has to stay a named local, because siatka() is passed a pointer into
    // it.
    const QByteArray g = "Grid" + gornaDane->objectName().mid(3).toLatin1();
    const QByteArray d = "Grid" + dolnaDane->objectName().mid(3).toLatin1();
    gorna = siatka(gornaDane, dzielnik, g.constData());
    auto *dol = new QWidget(dzielnik);
    auto *ukladDolu = new QVBoxLayout(dol);
    ukladDolu->setContentsMargins(0, 0, 0, 0);
    ukladDolu->addWidget(new QLabel(etykieta, dol));
    auto *wiersz = new QHBoxLayout;
    dolna = siatka(dolnaDane, dol, d.constData());
    dolna->horizontalHeader()->hide();
    wiersz->addWidget(dolna, 1);
    auto *boczny = new QVBoxLayout;
    auto przycisk = [dol, boczny](const QString &tekst, const QString &podpowiedz, const QString &nazwa) {
        auto *b = new QToolButton(dol);
        b->setText(tekst);
        b->setToolTip(podpowiedz);
        b->setObjectName(nazwa);
        boczny->addWidget(b);
        return b;
    };
    const QString sufiks = dolnaDane->objectName().mid(3);
    usun = przycisk(QStringLiteral("Usuń"), QStringLiteral("Usunięcie pozycji"), QStringLiteral("BtnUsun") + sufiks);
    wGore = przycisk(QStringLiteral("▲"), QStringLiteral("Przesunięcie o jedną pozycję w górę"), QStringLiteral("BtnUp") + sufiks);
    wDol = przycisk(QStringLiteral("▼"), QStringLiteral("Przesunięcie o jedną pozycję w dół"), QStringLiteral("BtnDn") + sufiks);
    boczny->addStretch();
    wiersz->addLayout(boczny);
    ukladDolu->addLayout(wiersz);
    uklad->addWidget(dzielnik);
    // The click handlers run long after this method has returned, so they capture this plain
    // pointer by value and not the reference parameter.
    db::DataGrid *lista = dolna;
    connect(usun, &QToolButton::clicked, this, [this, lista] {
        zsfj::Akcja("TFrmInpFJJB.NavigatorDelete", [this, lista] {
            db::DataSet *ds = lista->dataModel() ? lista->dataModel()->dataSet() : nullptr;
            if (!edytowalne() || !ds || ds->isEmpty())
                return;
            if (ds->isEditing())
                ds->cancel();
            ds->deleteRecord();
        });
    });
    connect(wGore, &QToolButton::clicked, this, [this, lista] { Przesun(lista, true); });
    connect(wDol, &QToolButton::clicked, this, [this, lista] { Przesun(lista, false); });
    return strona;
}

void TFrmInpFJJB::zbuduj()
{
    resize(880, 640);
    FJPageControl = new QTabWidget(this);
    FJPageControl->setObjectName(QStringLiteral("FJPageControl"));
    TabCalosc = new QWidget(FJPageControl);
    auto *ukladCalosci = new QVBoxLayout(TabCalosc);
    GridFJ = siatka(m_modul->MemFJ, TabCalosc, "GridFJ");
    ukladCalosci->addWidget(GridFJ);
    FJPageControl->addTab(TabCalosc, QStringLiteral("Całość"));
    TabZwiekszenia = stronaCzesci(QStringLiteral("Inne zwiększenia:"), GridFJZ, m_modul->MemFJZ, GridFJZI, m_modul->MemFJZI,
                                  BtnUpFJZI, BtnDnFJZI, BtnUsunFJZI);
    FJPageControl->addTab(TabZwiekszenia, QStringLiteral("Zwiększenia"));
    TabZmniejszenia = stronaCzesci(QStringLiteral("Inne zmniejszenia:"), GridFJS, m_modul->MemFJS, GridFJSI, m_modul->MemFJSI,
                                   BtnUpFJSI, BtnDnFJSI, BtnUsunFJSI);
    FJPageControl->addTab(TabZmniejszenia, QStringLiteral("Zmniejszenia"));
    TabWyniki = new QWidget(FJPageControl);
    (new QVBoxLayout(TabWyniki))->addWidget(GridFJW = siatka(m_modul->MemFJW, TabWyniki, "GridFJW"));
    FJPageControl->addTab(TabWyniki, QStringLiteral("Wyniki"));
    TabZaokraglenia = new QWidget(FJPageControl);
    (new QVBoxLayout(TabZaokraglenia))->addWidget(GridFJR = siatka(m_modul->MemFJR, TabZaokraglenia, "GridFJR"));
    FJPageControl->addTab(TabZaokraglenia, QStringLiteral("Całość - zaokrąglenia"));
    MemoUwagi = zsfj::DodajStroneUwag(FJPageControl, *m_modul);
    // DodajStroneUwag returns the memo, not its page, so the page is taken as the last one; no
    // page may be added between the two lines.
    TabUwagi = FJPageControl->widget(FJPageControl->count() - 1);
    for (QWidget *t : {TabZwiekszenia, TabZmniejszenia, TabWyniki, TabZaokraglenia})
        FJPageControl->setTabVisible(FJPageControl->indexOf(t), false);

    auto *gora = new QHBoxLayout;
    MultiTabCB = new QCheckBox(QStringLiteral("Pokaż dodatkowe zakładki"), this);
    MultiTabCB->setObjectName(QStringLiteral("MultiTabCB"));
    // Has to come before the layout below, which uses RoundCombo; nothing else in this method
    // creates it.
    UtworzPanelWidoku();
    auto *naglowek = new QLabel(QStringLiteral("Stan na koniec roku"), this);
    naglowek->setObjectName(QStringLiteral("KwotyNaglowekPanel"));
    naglowek->setAlignment(Qt::AlignRight);
    gora->addWidget(MultiTabCB);
    gora->addWidget(RoundCombo);
    gora->addWidget(naglowek, 1);
    Obszar->addLayout(gora);
    Obszar->addWidget(FJPageControl, 1);

    ButtonPartSum = new QPushButton(QStringLiteral("Przelicz"), this);
    ButtonPartSum->setObjectName(QStringLiteral("ButtonPartSum"));
    ButtonPartSum->setToolTip(QStringLiteral("Policz sumy wewnątrz sprawozdania"));
    ButtonPartSum->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    ButtonPartSum->setAutoDefault(false);
    BtnGrupSum = UtworzPrzyciskiZestawienia();
    UlozPanel(ButtonPartSum);

    PolaczWydruki();
    connect(MultiTabCB, &QCheckBox::clicked, this, [this] { MultiTabCBClick(); });
    // Connected only now because adding the first page already changes the current page.
    // FJPageControlChange would then run during the build, while most grids do not exist yet.
    connect(FJPageControl, &QTabWidget::currentChanged, this, [this] { FJPageControlChange(); });
    // activated is emitted for the user's choice only, so setCurrentIndex(0) in PoPokazaniu does
    // not start a change of representation.
    connect(RoundCombo, &QComboBox::activated, this, [this](int i) { RoundComboChange(i); });
    connect(ButtonPartSum, &QPushButton::clicked, this, [this] { ButtonPartSumClick(); });
    connect(BtnGrupSum, &QPushButton::clicked, this, [this] { BtnGrupSumClick(); });
}

QList<db::DataGrid *> TFrmInpFJJB::siatki() const
{
    return {GridFJ, GridFJZ, GridFJZI, GridFJS, GridFJSI, GridFJW, GridFJR};
}

bool TFrmInpFJJB::edytowalne() const
{
    return Sterownik().WersjaOtwartaIEdytowalna();
}

// The row counts from 0. For periods from 2008-10 the mark is POGRUB equal to "T"; for earlier
// ones a row is bold when it has no parent, so PARENT 0 is bold and PARENT 15 is not. A row out of
// range or a missing field means not bold.
bool TFrmInpFJJB::Pogrubiona(const db::DataSet &dane, int wiersz) const
{
    if (wiersz < 0 || wiersz >= dane.recordCount())
        return false;
    if (m_od2008) {
        const db::Field *f = dane.findField(QStringLiteral("POGRUB"));
        return f && dane.rowValue(wiersz, f->index()).toString().trimmed() == QLatin1String("T");
    }
    const db::Field *f = dane.findField(QStringLiteral("PARENT"));
    return f && dane.rowValue(wiersz, f->index()).toInt() == 0;
}

bool TFrmInpFJJB::ZapiszBiezacyWiersz()
{
    return zapiszWiersz(GridFJ);
}

// Takes over the open cell editor and posts the row. True means that nothing is left pending, also
// when there is no grid or no edit; false means the caller has to stop, as the row is still being
// edited. An EAbort stays silent, while another error is shown here, so callers need not report it
// again.
bool TFrmInpFJJB::zapiszWiersz(db::DataGrid *g)
{
    if (!g)
        return true;
    if (!g->commitEditor())
        return false;
    db::DataSet *ds = g->dataModel() ? g->dataModel()->dataSet() : nullptr;
    if (!ds || !ds->isEditing())
        return true;
    try {
        ds->post();
        return true;
    } catch (const EAbort &) {
        return false;
    } catch (const std::exception &e) {
        ui::dialogs().messageDialog(ui::DialogKind::Error, QString::fromUtf8(e.what()), ui::Button::Ok);
        return false;
    }
}

// ---- keys --------------------------------------------------------------------------------------------

bool TFrmInpFJJB::eventFilter(QObject *obiekt, QEvent *zdarzenie)
{
    auto *g = qobject_cast<db::DataGrid *>(obiekt);
    if (g && siatki().contains(g) && m_modul) {
        // The sign check is on only while one of the editable grids has the focus. The rounded
        // grid does not switch it on, and leaving a grid switches it off, so sums and refills
        // started from elsewhere run without it.
        if (zdarzenie->type() == QEvent::FocusIn && g != GridFJR)
            m_modul->SprawdzanieZnaku = true;
        else if (zdarzenie->type() == QEvent::FocusOut)
            m_modul->SprawdzanieZnaku = false;
        else if (zdarzenie->type() == QEvent::KeyPress && klawisz(g, static_cast<QKeyEvent *>(zdarzenie)))
            return true;
    }
    return TFrmInpZestawienia::eventFilter(obiekt, zdarzenie);
}

// Returns true when the key is dealt with and must not reach the grid, which includes keys that
// are deliberately ignored.
bool TFrmInpFJJB::klawisz(db::DataGrid *g, QKeyEvent *k)
{
    db::DataSet *ds = g->dataModel() ? g->dataModel()->dataSet() : nullptr;
    if (!ds)
        return false;
    const bool lista = g == GridFJZI || g == GridFJSI;
    const int kolumna = g->currentIndex().isValid() ? g->currentIndex().column() : 0;
    // Record numbers count from 1, model rows from 0. The target is clamped: in a table of five
    // rows, 9 becomes record 5 and model row 4, and 0 becomes record 1. An empty table leaves the
    // cursor where it is.
    auto naWiersz = [g, kolumna](db::DataGrid *cel, int wiersz) {
        db::DataSet *d = cel->dataModel()->dataSet();
        if (d->isEmpty())
            return;
        d->setRecNo(qBound(1, wiersz, d->recordCount()));
        cel->setCurrentIndex(cel->model()->index(d->recNo() - 1, kolumna));
        if (cel != g)
            cel->setFocus();
    };
    // An open cell editor keeps its own keys, so arrows and Enter act inside the text.
    if (g->isPersistentEditorOpen(g->currentIndex()))
        return false;
    switch (k->key()) {
    case Qt::Key_Down: {
        if (!zapiszWiersz(g))
            return true;
        // From the last fixed row Down goes to the first row of the list below it, if that list
        // has rows; from the last row of an editable list it starts a new row. In the remaining
        // cases at the end the key is swallowed and the cursor stays.
        const bool koniec = ds->isEmpty() || ds->recNo() >= ds->recordCount();
        if (koniec && g == GridFJZ && !m_modul->MemFJZI->isEmpty()) {
            naWiersz(GridFJZI, 1);
        } else if (koniec && g == GridFJS && !m_modul->MemFJSI->isEmpty()) {
            naWiersz(GridFJSI, 1);
        } else if (koniec && lista && !g->readOnly()) {
            // The new row is left in edit and is posted by the next zapiszWiersz, for instance
            // when the user moves on.
            ds->append();
            g->setCurrentIndex(g->model()->index(ds->recordCount(), kolumna));
        } else if (!koniec) {
            naWiersz(g, ds->recNo() + 1);
        }
        return true;
    }
    case Qt::Key_Up: {
        if (!zapiszWiersz(g))
            return true;
        // Only the first row of a list has a grid above to go to. Elsewhere the pointer is null
        // and the move stays in the same grid, where the clamp in naWiersz turns record 0 into 1.
        db::DataGrid *wyzej = ds->recNo() > 1 ? nullptr : g == GridFJZI ? GridFJZ : g == GridFJSI ? GridFJS : nullptr;
        if (!wyzej) {
            naWiersz(g, ds->recNo() - 1);
            return true;
        }
        // Up to the last line above, in the same column; the lines' names are
        // fixed, so from the name to the first amount.
        db::DataSet *d = wyzej->dataModel()->dataSet();
        if (d->isEmpty())
            return true;
        // The column is looked up by field name in the upper grid, as the two grids may order
        // their columns differently. If the field is not found there, the same column number is
        // used.
        const db::Field *f = g->dataModel()->field(kolumna);
        const int cel = f && f->fieldName() == QLatin1String("NAZWA") ? wyzej->dataModel()->columnOf(QStringLiteral("PREV"))
                                                                      : wyzej->dataModel()->columnOf(f ? f->fieldName() : QString());
        d->setRecNo(d->recordCount());
        wyzej->setCurrentIndex(wyzej->model()->index(d->recNo() - 1, cel >= 0 ? cel : kolumna));
        wyzej->setFocus();
        return true;
    }
    case Qt::Key_PageUp:
        if (zapiszWiersz(g))
            naWiersz(g, 1);
        return true;
    case Qt::Key_PageDown:
        if (zapiszWiersz(g))
            naWiersz(g, ds->recordCount());
        return true;
    // A true answer blocks the key: new rows may be inserted in the two lists only. Below,
    // Ctrl+Delete is blocked in the same way, while Delete alone passes through.
    case Qt::Key_Insert:
        return !lista;
    case Qt::Key_Delete:
        return (k->modifiers() & Qt::ControlModifier) && !lista;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        if (!zapiszWiersz(g))
            return true;
        const db::Field *f = g->dataModel()->field(kolumna);
        // Enter walks NAZWA, PREV, CURR and then on to the next row, starting there at NAZWA in a
        // list and at PREV where names are fixed. On CURR of the last row it stays put and adds no
        // row.
        if (f && f->fieldName() == QLatin1String("CURR")) {
            const int pierwsza = g->dataModel()->columnOf(QStringLiteral("NAZWA"));
            if (ds->recNo() < ds->recordCount()) {
                ds->next();
                g->setCurrentIndex(g->model()->index(ds->recNo() - 1, lista ? pierwsza : g->dataModel()->columnOf(QStringLiteral("PREV"))));
            }
        } else {
            const int nastepna = f && f->fieldName() == QLatin1String("NAZWA") ? g->dataModel()->columnOf(QStringLiteral("PREV"))
                                                                               : g->dataModel()->columnOf(QStringLiteral("CURR"));
            g->setCurrentIndex(g->model()->index(g->currentIndex().row(), nastepna));
        }
        return true;
    }
    default:
        return false;
    }
}

// ---- pages ---------------------------------------------------------------------------------------------

void TFrmInpFJJB::MultiTabCBClick()
{
    // The rounded page is left out, since RoundComboChange alone decides about it. Hiding the page
    // being shown makes the tab widget select another, which runs FJPageControlChange.
    const bool pokaz = MultiTabCB->isChecked();
    for (QWidget *t : {TabZwiekszenia, TabZmniejszenia, TabWyniki})
        FJPageControl->setTabVisible(FJPageControl->indexOf(t), pokaz);
}

void TFrmInpFJJB::FJPageControlChange()
{
    if (!m_modul)
        return;
    QWidget *strona = FJPageControl->currentWidget();
    // What was typed into a part view and not yet posted (its row still
    // being edited as the page was left) goes into the report before the
    // views are filled again from it: never lost with the view.
    if (!m_modul->Synchronizacja)
        for (db::DataGrid *g : {GridFJZ, GridFJZI, GridFJS, GridFJSI, GridFJW})
            zapiszWiersz(g);
    // Set before the refill, or each row put into a view would be written back into the report it
    // comes from. The last line of the method lowers it again only on an editable part page.
    m_modul->Synchronizacja = true;
    if (strona == TabCalosc) {
        m_modul->MemFJ->first();
        GridFJ->setFocus();
    } else if (strona == TabZwiekszenia) {
        m_modul->WypelnijWidok(*m_modul->MemFJZ);
        m_modul->WypelnijWidok(*m_modul->MemFJZI);
        GridFJZ->setFocus();
    } else if (strona == TabZmniejszenia) {
        m_modul->WypelnijWidok(*m_modul->MemFJS);
        m_modul->WypelnijWidok(*m_modul->MemFJSI);
        GridFJS->setFocus();
    } else if (strona == TabWyniki) {
        m_modul->WypelnijWidok(*m_modul->MemFJW);
        GridFJW->setFocus();
    } else if (strona == TabZaokraglenia) {
        m_modul->ZbudujZaokraglone(RoundCombo->currentIndex());
        GridFJR->setFocus();
    }
    // The part views write back into the report while they are shown for editing.
    m_modul->Synchronizacja = strona == TabCalosc || strona == TabZaokraglenia || !edytowalne();
}

// Swaps the contents of two neighbouring rows rather than the rows themselves. Moving record 2 "A"
// down past record 3 "B" leaves "B" in record 2 and "A" in record 3, and the ids stay with their
// records. The first row cannot go up, nor the last one down.
void TFrmInpFJJB::Przesun(db::DataGrid *siatka, bool wGore)
{
    zsfj::Akcja("TFrmInpFJJB.BtnUpDnClick", [this, siatka, wGore] {
        db::DataSet *ds = siatka->dataModel()->dataSet();
        if (!edytowalne() || !ds || ds->isEmpty() || !zapiszWiersz(siatka))
            return;
        const int tu = ds->recNo();
        const int tam = wGore ? tu - 1 : tu + 1;
        if (tam < 1 || tam > ds->recordCount())
            return;
        // The names and amounts change places; the order numbers stay.
        const QStringList pola{QStringLiteral("NAZWA"), QStringLiteral("PREV"), QStringLiteral("CURR")};
        QVariantList a, b;
        for (const QString &p : pola)
            a << ds->fieldByName(p).value();
        ds->setRecNo(tam);
        for (const QString &p : pola)
            b << ds->fieldByName(p).value();
        // Held amounts change places as they are.
        ZakresSum::BezZakresu bezZakresu(*ds);
        ds->edit();
        for (int i = 0; i < pola.size(); ++i)
            ds->fieldByName(pola.at(i)).setValue(a.at(i));
        ds->post();
        ds->setRecNo(tu);
        ds->edit();
        for (int i = 0; i < pola.size(); ++i)
            ds->fieldByName(pola.at(i)).setValue(b.at(i));
        ds->post();
        // The cursor follows the moved item, so pressing the button again moves the same one
        // further.
        ds->setRecNo(tam);
    });
}

// ---- sums and views ------------------------------------------------------------------------------------

void TFrmInpFJJB::ButtonPartSumClick()
{
    zsfj::Akcja("TFrmInpFJJB.ButtonPartSumClick", [this] {
        // Both the focused grid and the main grid are posted, because the button may be pressed
        // from a part page. When the focus is not on a grid the cast gives null, which
        // zapiszWiersz accepts.
        if (GridFJ->readOnly() || !zapiszWiersz(qobject_cast<db::DataGrid *>(focusWidget())) || !zapiszWiersz(GridFJ))
            return;
        const bool zaokr = FJPageControl->currentWidget() == TabZaokraglenia;
        db::MemTable *t = zaokr ? m_modul->MemFJR : m_modul->MemFJ;
        const QString prev = zsfj::MiejsceKwoty(QStringLiteral("PREV")).toLower();
        const QString curr = zsfj::MiejsceKwoty(QStringLiteral("CURR")).toLower();
        // From 2008-10 on the sums are worked out with the help of the dictionary database, and
        // without it nothing is changed. Earlier periods use the module's own PrzeliczSumyFJ.
        if (m_od2008) {
            db::Database *baza = m_modul->BazaSlownikow();
            if (!baza)
                return;
            // Amounts typed into a sum position are replaced only after the
            // user said so (the rounded view is a copy: its sums are its own).
            if (!zaokr && !sumy::ZastapicSumami(bilanse::ZastepowaneSumyAutomatyczne(*t, *baza, prev, curr)))
                return;
            // Both flags are put back to what they were, not simply to false: on the main page
            // Synchronizacja is already true and has to remain so. The catch block does the same
            // before passing the error on.
            const bool byl = m_modul->Przeliczanie;
            m_modul->Przeliczanie = true;
            const bool syn = m_modul->Synchronizacja;
            m_modul->Synchronizacja = true;
            bool ok = false;
            try {
                ok = bilanse::LiczSumyAutomatyczne(*t, *baza);
            } catch (...) {
                m_modul->Przeliczanie = byl;
                m_modul->Synchronizacja = syn;
                throw;
            }
            m_modul->Przeliczanie = byl;
            m_modul->Synchronizacja = syn;
            Q_UNUSED(ok);
        } else {
            if (!zaokr && !sumy::ZastapicSumami(m_modul->ZastepowaneSumyFJ(*t, prev, curr)))
                return;
            m_modul->PrzeliczSumyFJ(*t);
        }
        // The part views are refilled from the new sums. On the rounded page the call would
        // rebuild MemFJR from the report and throw away the sums just made.
        if (!zaokr)
            FJPageControlChange();
    });
}

void TFrmInpFJJB::RoundComboChange(int indeks)
{
    zsfj::Akcja("TFrmInpFJJB.RoundComboChange", [this, indeks] {
        // A row that cannot be posted ends the change before any page is switched.
        if (!zapiszWiersz(GridFJ))
            throw EAbort();
        // Index 0 is the plain report with its optional part pages; a higher index shows the
        // rounded page and hides the others that carry amounts.
        if (indeks <= 0) {
            FJPageControl->setTabVisible(FJPageControl->indexOf(TabCalosc), true);
            for (QWidget *t : {TabZwiekszenia, TabZmniejszenia, TabWyniki})
                FJPageControl->setTabVisible(FJPageControl->indexOf(t), MultiTabCB->isChecked());
            FJPageControl->setTabVisible(FJPageControl->indexOf(TabZaokraglenia), false);
            FJPageControl->setCurrentWidget(TabCalosc);
            MultiTabCB->setEnabled(true);
        } else {
            MultiTabCB->setEnabled(false);
            // The target page is shown and selected before the others are hidden, so the tab
            // widget never has to choose a page itself.
            FJPageControl->setTabVisible(FJPageControl->indexOf(TabZaokraglenia), true);
            FJPageControl->setCurrentWidget(TabZaokraglenia);
            for (QWidget *t : {TabCalosc, TabZwiekszenia, TabZmniejszenia, TabWyniki})
                FJPageControl->setTabVisible(FJPageControl->indexOf(t), false);
        }
        // Called explicitly because going from one rounding to another, say from index 1 to 2,
        // stays on the same page and gives no page change signal; the copy would keep the old
        // rounding.
        FJPageControlChange();
        // The rounded subtotals are sums of the rounded items.
        if (indeks > 0 && edytowalne())
            ButtonPartSumClick();
    });
}

void TFrmInpFJJB::BtnGrupSumClick()
{
    // SumyGrupy receives two steps as callbacks: posting the current row, and filling MemFJ with
    // the group's sums. The second answers whether anything was filled. Synchronizacja is raised
    // around the filling and then put back to its earlier value.
    zsfj::Akcja("TFrmInpFJJB.BtnGrupSumClick", [this] {
        zsfj::SumyGrupy(Sterownik(), m_grupa, Zaokraglone(), [this] { return zapiszWiersz(GridFJ); }, [this] {
            const KontekstSesji k = m_modul->Kontekst();
            const bool syn = m_modul->Synchronizacja;
            m_modul->Synchronizacja = true;
            const bool wypelnione = bilanse::SumujDlaGrupy(*m_modul->MemFJ, kTypFormularzaFJ, QStringLiteral("JBFJ"), &k);
            m_modul->Synchronizacja = syn;
            return wypelnione;
        });
    });
}

std::unique_ptr<TBZnaBO> TFrmInpFJJB::PrzeniesienieBO()
{
    return std::make_unique<TBZnaBO_JBFJ>(m_modul->MemFJ, this);
}

// ---- the frame's hooks -----------------------------------------------------------------------------------

void TFrmInpFJJB::ZatwierdzEdycje(bool zUwag)
{
    // Open editors in the visible grids are taken over first, and a refused value aborts before
    // anything is posted. The rounded copy is skipped, as nothing is typed there.
    for (db::DataGrid *g : siatki())
        if (g && g != GridFJR && g->isVisible() && !g->commitEditor())
            throw EAbort();
    // The part views come before MemFJ, because their posts write into it; posting MemFJ first
    // could leave it in edit again.
    for (db::MemTable *m : {m_modul->MemFJZ, m_modul->MemFJZI, m_modul->MemFJS, m_modul->MemFJSI, m_modul->MemFJW})
        if (m->active() && m->isEditing())
            m->post();
    uRTUtilsJB::ZapiszRekord(m_modul->MemFJ, true, false);
    uRTUtilsJB::ZapiszRekord(m_modul->MemUwagi, false, false);
    Q_UNUSED(zUwag);
}

void TFrmInpFJJB::PoPokazaniu()
{
    // Raised before the page is chosen, since with it false FJPageControlChange would try to post
    // the part views.
    m_modul->Synchronizacja = true;
    FJPageControl->setCurrentWidget(TabCalosc);
    m_modul->MemFJ->first();
    GridFJ->setFocus();
    // The extra pages only where the workstation allows them.
    const QString multi =
        Sesja().Kontekst().Ustawienia->Ini.czytaj(QStringLiteral("Zaawansowane"), QStringLiteral("FJMultiTab"));
    const bool wolno = PrzelacznikIni::Tak(multi);
    MultiTabCB->setEnabled(wolno);
    // A greyed box says where it is switched on.
    MultiTabCB->setToolTip(wolno ? QStringLiteral("Pokazuje zakładki zwiększeń, zmniejszeń i wyników funduszu")
                                 : QStringLiteral("Dodatkowe zakładki włącza się w oknie \"Parametry\" (zakładka "
                                                  "\"Zarządzanie\"), na stronie \"Katalogi i parametry systemu\": "
                                                  "\"Zaawansowane zakładki zmian w funduszu jedn.\"."));
    RoundCombo->setCurrentIndex(0);
    WlaczKontroleLiczb();
}

// Has to be called again whenever the version's state changes, as edytowalne() is read only at
// this moment. The rounded grid stays read-only in each case.
void TFrmInpFJJB::UstawEdycje()
{
    const bool e = edytowalne();
    for (db::DataGrid *g : siatki())
        if (g)
            g->setReadOnly(!e || g == GridFJR);
    for (QToolButton *b : {BtnUpFJZI, BtnDnFJZI, BtnUpFJSI, BtnDnFJSI, BtnUsunFJZI, BtnUsunFJSI})
        b->setEnabled(e);
    MemoUwagi->setReadOnly(!e);
}

// ---- printing -------------------------------------------------------------------------------------------

void TFrmInpFJJB::PrzygotujWydruk()
{
    if (Zaokraglone())
        m_modul->ZbudujZaokraglone(RoundCombo->currentIndex());
    db::MemTable *dane = Zaokraglone() ? m_modul->MemFJR : m_modul->MemFJ;
    // The bold mark by row: the printout's rows are those of the data set in its order.
    QHash<int, bool> bold;
    const db::Field *poz = dane->findField(QStringLiteral("ID_S_SPRPO"));
    for (int w = 0; w < dane->recordCount(); ++w)
        bold.insert(dane->rowValue(w, poz->index()).toInt(), Pogrubiona(*dane, w));
    // The lambda takes its own copy of the marks, so they remain available after this method ends.
    // A key that is not in the map prints as not bold.
    zsfj::UstawZbioryWydruku(frReport1, *m_modul, QStringLiteral("frFJ"), zsfj::ZbiorWierszy(*dane, [bold](int p) { return bold.value(p); }));
    // The second page: periods before 2012-10 with a remark of the report or of a row.
    const QDate koniec = m_modul->Kontekst().DKON;
    // A session ending 2012-09-30 still counts as old, one ending 2012-10-01 does not, and an
    // invalid date never does. The page number counts from 0, so 1 is the second page.
    const bool stare = koniec.isValid() && koniec < QDate(2012, 10, 1);
    frReport1.Silnik.szablon().ustawWidocznoscStrony(
        1, stare && (drzewo::UwagiNaglowka(*m_modul->MemSprawozd) || zsfj::SaUwagiWierszy(*m_modul->MemFJ)));
}

void TFrmInpFJJB::UruchomWydruk()
{
    // A false answer ends the method before anything is printed.
    if (!drzewo::UwagiIAdresat(frReport1, Sesja().ModulDruku(), *m_modul, kTypFormularzaFJ))
        return;
    const int reprezentacja = RoundCombo->currentIndex();
    const bool od2008 = m_od2008;
    // Names are trimmed and put in upper case before they are compared. The form's own two
    // variables come first, then the rounding ones, and the remaining names go to the shared
    // handler with their original spelling. The values are captured as copies, so the handler does
    // not depend on this method's locals.
    frReport1.Silnik.ustawObslugeZmiennych([reprezentacja, od2008](const QString &nazwa, QVariant &wartosc) {
        const QString n = nazwa.trimmed().toUpper();
        if (n == QLatin1String("JESTOD2008KW4"))
            wartosc = od2008;
        else if (n == QLatin1String("_TESTGRID"))
            wartosc = QString();
        else if (!zsfj::ZmiennaZaokraglenia(n, reprezentacja, wartosc))
            return uRTUtilsJB::PodajZmiennaWydruku(nazwa, wartosc, kTypFormularzaFJ);
        return true;
    });
    ZDutils::DrukujRaport(frReport1, TrybProjektowaniaWydruku, 1, true);
    // Approved meanwhile: the grid is read-only.
    if (!BtnZakoncz->isEnabled())
        GridFJ->setReadOnly(true);
}

void TFrmInpFJJB::EksportXlsxArkusz(TEksportXlsx &xlsx, const QString &nazwa)
{
    // Only the rows change with the representation; the columns are taken from GridFJ in both
    // cases.
    db::MemTable *dane = Zaokraglone() ? m_modul->MemFJR : m_modul->MemFJ;
    zsfj::ArkuszXlsx(xlsx, nazwa, *m_modul, GridFJ, dane, RoundCombo->currentText(), 3, false);
}

// ---- the opener -------------------------------------------------------------------------------------------

namespace InpFJJB {

void OtworzSprawozdanie(bool zBufora, int bufId)
{
    try {
        // ParametryOtwarcia sets this through its reference parameter, so the callbacks that
        // capture it by value have to be created after that call.
        bool nowe = false;
        OtwarcieFormularza::Parametry p = drzewo::ParametryOtwarcia(kTypFormularzaFJ, zBufora, bufId,
                                                                    ModulSprawozdan<TdtmSprawJB_FJ>::Kontekst(), nowe);
        p.utworz = [zBufora](SesjaSprawozdania &sesja) -> std::unique_ptr<QDialog> {
            auto &m = OtwarcieFormularza::ModulRodziny<TdtmSprawJB_FJ>(sesja.Modul());
            // The positions are brought up to date before the form exists, so its grids are built
            // on the final rows.
            zsfj::AktualizujOtwierana(m, zBufora, [&m] { return m.AktualizujPozycjeFJ(zsfj::OkresWersji(m)); });
            auto forma = std::make_unique<TFrmInpFJJB>(sesja);
            drzewo::PrzygotujSterownik(*forma, zBufora);
            return forma;
        };
        p.przedPokazaniem = [zBufora, nowe](QDialog &f) {
            auto &forma = static_cast<TFrmInpFJJB &>(f);
            if (zBufora || !nowe)
                return;
            // A new report not taken from the buffer is filled at once, from the group's sums if
            // that button is available, otherwise from the previous year; at most one of them
            // runs. isVisibleTo is used because the form is not on the screen yet, when isVisible
            // would be false.
            if (forma.BtnGrupSum->isVisibleTo(&forma) && forma.BtnGrupSum->isEnabled())
                forma.BtnGrupSumClick();
            else if (forma.btnImpPopRok->isVisibleTo(&forma) && forma.btnImpPopRok->isEnabled())
                forma.btnImpPopRokClick();
        };
        OtwarcieFormularza::Otworz(p);
    } catch (const std::exception &) {
        ZDutils::ObsluzBladKontekst(QStringLiteral("InpFJJB.OtworzSprawozdanie"));
    }
}

} // namespace InpFJJB
