/*
 * Builds the tabbed input form over the session's in-memory tables and binds it to the list logic
 * in m_logika. The constructor creates the pages first, then the currency menu and instrument
 * chooser that rest on them, and last the callbacks through which the logic reaches the grids.
 * Changing the tab redirects the row navigator to that page's data source, while key presses in a
 * grid pass through klawiszSiatki before the grid sees them. Field labels and the read-only LP
 * columns belong to the shared module, so they are changed when the form is first shown and put
 * back when it is hidden.
 */
#include "reports/debt/liabilities/InpZ2JB.h"

#include "reports/framework/formularz/komorki/KontrolkiKomorek.h"
#include "reports/debt/liabilities/DrukZ.h"
#include "reports/debt/liabilities/OtwarcieZN.h"
#include "reports/debt/liabilities/PolaZN.h"
#include "reports/debt/liabilities/dmSprawJB_ZN.h"
#include "reports/framework/KontekstSesji.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/formularz/uWydrukUtils.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "core/ui/PoleWyboru.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "platform/ui/Application.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"

#include <QApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// These numbers are given to the cell groups when they are built and come back in KrawedzGrupy,
// which tells the groups apart by them.
enum GrupaZ2 { GrupaZobowiazan = 1, GrupaPoreczen = 2, GrupaCzesci4 = 3 };

// Visible texts hold Polish letters in UTF-8 and must go through here; fromLatin1 is kept for
// plain ASCII such as field and object names, and would garble the letters.
QString tZ2(const char *tekst)
{
    return QString::fromUtf8(tekst);
}

using namespace KontrolkiKomorek;

// Hands a grid's key presses to the form before the grid sees them.
class FiltrSiatki : public QObject {
public:
    FiltrSiatki(QObject *rodzic, std::function<bool(QKeyEvent *)> obsluz) : QObject(rodzic), m_obsluz(std::move(obsluz)) {}

protected:
    bool eventFilter(QObject *, QEvent *zdarzenie) override
    {
        // The type is tested before the cast, and only key presses reach m_obsluz. Returning true
        // stops the event, so the grid never receives a key the form has taken.
        return zdarzenie->type() == QEvent::KeyPress && m_obsluz(static_cast<QKeyEvent *>(zdarzenie));
    }

private:
    std::function<bool(QKeyEvent *)> m_obsluz;
};

} // namespace

TFrmInpZ2JB::TFrmInpZ2JB(SesjaSprawozdania &sesja, TdtmSprawJB_ZN &modul, QWidget *wlasciciel)
    : TFrmKomorkiZN(sesja, modul, "TFrmInpZ2JB.FormShow", wlasciciel), m_logika(modul)
{
    setObjectName(QStringLiteral("FrmInpZ2JB"));
    Sterownik().TypSprawozdania = QStringLiteral("Z");
    resize(1180, 640);
    UstawPrzyciskWydruku(tZ2("Podgląd"));
    // The lists' pages delete rows through the navigator; the report's own rows are never deleted.
    using N = KontrolkiFormularza::PrzyciskNawigatora;
    UstawPrzyciskiNawigatora({N::Usun, N::Edytuj, N::Zapisz, N::Anuluj, N::Odswiez});

    zbudujZobowiazania();
    zbudujPoreczenia();
    zbudujPapiery();
    zbudujCzesc4();
    zbudujCzesc5();
    zbudujKredyty();

    // The currency menu of both lists, and the instrument chooser of the securities.
    PopupWaluty = new QMenu(this);
    PopupWaluty->setObjectName(QStringLiteral("PopupWaluty"));
    // The currency is captured by value because the loop variable is gone by the time an item is
    // clicked.
    for (const QString &w : KontrolaList::Waluty())
        connect(PopupWaluty->addAction(w), &QAction::triggered, this,
                [this, w] { wykonaj("TFrmInpZ2JB.PLN1Click", [this, w] { PLN1Click(w); }); });
    // The chooser shares the parent widget of GridPW, so the securities page must already be built
    // here.
    RXLookPI = new WyborKodu(GridPW->parentWidget());
    RXLookPI->setObjectName(QStringLiteral("RXLookPI"));
    RXLookPI->UstawPozycje(SterownikZ2::Instrumenty());

    const UkladOkresuZ &o = m_logika.Okres();
    m_czesc4.BezKPB1(o.bezKPB1);
    // Hiding a tab keeps the page and its index in the tab widget, so indexOf still finds it when
    // PokazStanWeryfikacji sets the visibility again.
    PCtrl->setTabVisible(PCtrl->indexOf(TsCzesc4), o.sekcjeCD);
    PCtrl->setTabVisible(PCtrl->indexOf(TsCzesc5), o.sekcjeCD);
    UstawZrodloWierszy(modul.SrcZ2);
    PokazUsuwanieWierszy(false);
    // Connected only after the pages and the chooser exist: adding the first tab already emits
    // currentChanged, and zmianaStrony uses RXLookPI and the grids without testing them for null.
    connect(PCtrl, &QTabWidget::currentChanged, this, [this](int i) { zmianaStrony(i); });

    // Makes a callback that reads the grid's row at the moment of the call, not now. One is added,
    // so a BiezacyWiersz result of 0 reaches the logic as row 1. The inner lambda copies the grid
    // pointer because it outlives the outer parameter.
    auto wiersz = [](db::DataGrid *g) { return [g] { return BiezacyWiersz(g) + 1; }; };
    m_logika.WierszUmowy = wiersz(GridZB);
    m_logika.WierszPapieru = wiersz(GridPW);
    m_logika.WierszKredytu = wiersz(GridKZ);
    m_logika.NowyPapier = [this] { UstawKolumne(GridPW, SterownikZ2::PoleInstrumentu()); };
    // A refused contract arrives as a date violation and is repacked as a list violation, so that
    // all three lists share odrzuconyWiersz. Passing MemZ2ZB is what leads that method to GridZB.
    m_logika.OdrzuconaUmowa = [this](const NaruszenieDat &n) { odrzuconyWiersz(*m_modul.MemZ2ZB, {n.kolumna, n.komunikat}); };
    m_logika.OdrzuconyWiersz = [this](const db::DataSet &lista, const NaruszenieListy &n) { odrzuconyWiersz(lista, n); };
    m_logika.OtworzWyborInstrumentu = [this] {
        RXLookPI->Pokaz(GridPW, m_modul.MemZ2PW, SterownikZ2::PoleInstrumentu());
    };
    UstawTytulFormularza();
}

// Covers a form that is destroyed without having been hidden by done(). m_tytuly points at fields
// of the data module, so the module must still exist here; if the labels were already put back,
// the list is empty and ustawTytuly(false) changes nothing.
TFrmInpZ2JB::~TFrmInpZ2JB()
{
    m_logika.Odlacz();
    ustawTytuly(false);
}

// ---- building the pages ---------------------------------------------------------------------------------

void TFrmInpZ2JB::zbudujZobowiazania()
{
    TsZobowiazania = NowaStrona("TsZobowiazania", tZ2("&Zobowiąz. wg tytułów dłużnych"));
    auto *tresc = Przewijana(TsZobowiazania, new QWidget);
    auto *s = new QGridLayout(tresc);
    s->setSpacing(1);
    // The figures are grid row, column, row span and column span over three heading rows. Domestic
    // creditors start at column 2 and span 8, that is 2 to 9, and foreign ones take 10 to 12. With
    // the total in column 1 this gives the 12 columns that the amount cells below must line up
    // with.
    Naglowki(tresc, s,
             {{"Wyszczególnienie", 0, 0, 3, 1},
              {"Kwota zadłużenia ogółem", 0, 1, 3, 1},
              {"z tego wobec wierzycieli krajowych", 0, 2, 1, 8},
              {"ogółem", 1, 2, 2, 1},
              {"w tym wobec sektora finansów publicznych", 1, 3, 2, 1},
              {"z tego wobec jednostek należących do :", 1, 4, 1, 4},
              {"\ngrupy I", 2, 4},
              {"w tym wobec Skarbu Państwa", 2, 5},
              {"grupy II", 2, 6},
              {"grupy III", 2, 7},
              {"w tym wobec banku centralnego", 1, 8, 2, 1},
              {"w tym wobec banków komercyjnych", 1, 9, 2, 1},
              {"wobec wierzycieli  zagranicznych", 0, 10, 1, 3},
              {"ogółem", 1, 10, 2, 1},
              {"w tym wobec:", 1, 11, 1, 2},
              {"rządów i agend rządowych", 2, 11},
              {"międzynar. instytucji finansowych", 2, 12}});
    // The eight labels start at grid row 3, under the headings, and so end at row 10. Their order
    // must match the row codes of WierszeE2007, because the cells are placed beside them by
    // position alone.
    OpisyWierszy(tresc, s, 3,
                 {"E. ZOBOWIĄZANIA WG TYTUŁÓW DŁUŻNYCH (E1+E2+E3+E4) z tego:", "E1.papiery wartościowe w tym:",
                  "E11.   długoterminowe", "E2. kredyty i pożyczki w tym:", "E21.   długoterminowe", "E3. przyjęte depozyty",
                  "E4. wymagalne zobowiązania w tym z tytułu:", "E41.   dostaw towarów i usług"},
                 170);
    // Row 11 is the first one under the table; it takes the spare height so that the rows stay
    // together at the top.
    s->setRowStretch(11, 1);
    const UkladMacierzy u{UkladFormularzaZ::WierszeE2007(), PolaZN::KolumnyN(), true, {}};
    MacierzPol *m = DodajGrupe(GrupaZobowiazan, u, tresc, s, 3, 1, m_modul.SrcZ2, RodzajKomorki::ZawszeBiala, TsZobowiazania);
    m->pomijajTylkoDoOdczytu = false;
    for (QLineEdit *e : m->polaWgKolejnosci())
        e->setMinimumWidth(80);
}

void TFrmInpZ2JB::zbudujPoreczenia()
{
    TsPoreczenia = NowaStrona("TsPoreczenia", tZ2("&Poręczenia i gwaranc."));
    auto *tresc = Przewijana(TsPoreczenia, new QWidget);
    auto *s = new QGridLayout(tresc);
    s->setSpacing(1);
    s->addWidget(Napis(tresc, tZ2("Wyszczególnienie")), 0, 0, 1, 2);
    const char *kolumny[] = {"Ogółem", "w tym wob. sektora fin. pub.", "z tego jednostki grupy I", "w tym od Skarbu Państwa",
                             "jednostki grupy II", "jednostki grupy III"};
    // Columns 0 and 1 hold the row code and its description, so heading k stands in column 2 + k,
    // from 2 to 7. DodajGrupe below starts its cells at the same column 2, and both must move
    // together.
    for (int k = 0; k < 6; ++k)
        s->addWidget(Napis(tresc, tZ2(kolumny[k])), 0, 2 + k);
    const char *wiersze[][2] = {
        {"F1.", "wartość nominalna niewymagalnych zobowiązań z tyt. udzielonych poręczeń i gwarancji na koniec okresu "
                "sprawozdawczego"},
        {"F2.", "wartość nominalna niewymagalnych zobowiązań z tyt. poręczeń i gwarancji przypadających do spłaty w danym "
                "roku budżetowym"},
        {"F3.", "wartość nominalna wymagalnych zobow. z tyt. udziel. poręczeń i gwarancji na koniec okr. sprawozd."},
        {"F4.", "wartość wierzytelności z tyt. udzielonych poręczeń i gwarancji na koniec okresu sprawozdawczego"},
        {"F5.", "wartość spłat dokonanych w okresie sprawozdawczym za dłużników z tyt. udzielonych poręczeń lub gwarancji "
                "(wydatki)"},
        {"F6.", "kwota odzyskanych wierzytelności w okresie sprawozd. od dłużników z tyt. poręczeń lub gwarancji (dochody)"},
        {"F7.", "wartość poręczeń i gwarancji udzielonych w okresie sprawozdawczym"}};
    // Row w goes to grid row 1 + w, since row 0 holds the headings: F1 is in row 1 and F7 in row
    // 7, which leaves row 8 for the stretch. The order has to follow WierszeF2007.
    for (int w = 0; w < 7; ++w) {
        s->addWidget(Napis(tresc, QString::fromLatin1(wiersze[w][0]), false), 1 + w, 0);
        QLabel *opis = Napis(tresc, tZ2(wiersze[w][1]), false);
        opis->setMinimumWidth(300);
        s->addWidget(opis, 1 + w, 1);
    }
    s->setRowStretch(8, 1);
    const UkladMacierzy u{UkladFormularzaZ::WierszeF2007(), UkladFormularzaZ::KolumnyF2007(), true, {}};
    MacierzPol *m = DodajGrupe(GrupaPoreczen, u, tresc, s, 1, 2, m_modul.SrcZ2, RodzajKomorki::Zwykla, TsPoreczenia);
    m->pomijajTylkoDoOdczytu = false;
}

// Common construction of the three list grids: the grid fills its page, shows the given fields as
// columns and has its keys filtered. The filter is a child of the grid, so it lives exactly as
// long as the grid pointer it captures. A key counts as taken only if klawiszSiatki ran to its end
// and said so.
db::DataGrid *TFrmInpZ2JB::siatka(QWidget *strona, db::DataSource *zrodlo, const char *nazwa, const QStringList &pola)
{
    auto *uklad = new QVBoxLayout(strona);
    auto *g = new db::DataGrid(zrodlo, strona);
    g->setObjectName(QString::fromLatin1(nazwa));
    uklad->addWidget(g, 1);
    PokazKolumny(g, pola);
    g->installEventFilter(new FiltrSiatki(g, [this, g](QKeyEvent *k) {
        bool wziety = false;
        wykonaj("TFrmInpZ2JB.GridKeyDown", [&] { wziety = klawiszSiatki(g, k); });
        return wziety;
    }));
    return g;
}

void TFrmInpZ2JB::zbudujPapiery()
{
    TsPapiery = NowaStrona("TsPapiery", tZ2("&Wyemit. papiery wartościow."));
    GridPW = siatka(TsPapiery, m_modul.SrcZ2PW, "GridPW",
                    {QStringLiteral("LP"), QStringLiteral("PI"), QStringLiteral("PWN"), QStringLiteral("PWE"),
                     QStringLiteral("PDE"), QStringLiteral("PDW")});
    // Leaving the instrument column checks the instrument.
    connect(GridPW->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &biezaca, const QModelIndex &poprzednia) {
                // The check runs only on a real change of column away from the instrument. Going
                // from PI to PWN triggers it, while going from PI to the PI cell of the next row
                // does not. It is also silent while Zdarzenia is off, as during the first showing.
                if (!m_logika.Zdarzenia || !poprzednia.isValid() || biezaca.column() == poprzednia.column()
                    || PoleKolumny(GridPW, poprzednia.column()) != SterownikZ2::PoleInstrumentu())
                    return;
                wykonaj("TFrmInpZ2JB.GridPWColExit", [this] { m_logika.SprawdzInstrument(false); });
            });
}

void TFrmInpZ2JB::zbudujCzesc4()
{
    TsCzesc4 = NowaStrona("TsCzesc4", tZ2("Część &4"));
    auto *tresc = Przewijana(TsCzesc4, new QWidget);
    auto *pion = new QVBoxLayout(tresc);
    // This panel edits SrcZ2KP, not the SrcZ2 of the first two pages, which is why zmianaStrony
    // points the navigator elsewhere for this tab. The constructor's BezKPB1 call needs m_czesc4
    // filled here first.
    m_czesc4 = ZbudujPanelKredytow(*this, GrupaCzesci4, tresc, m_modul.SrcZ2KP, TsCzesc4, true);
    m_czesc4.Tytul->hide();
    m_czesc4.Komorki->pomijajTylkoDoOdczytu = false;
    XKPB1 = m_czesc4.XKPB1;
    XKPB1D = m_czesc4.XKPB1D;
    pion->addWidget(m_czesc4.Panel);
    pion->addStretch();
}

void TFrmInpZ2JB::zbudujCzesc5()
{
    TsCzesc5 = NowaStrona("TsCzesc5", tZ2("Część &5"));
    GridZB = siatka(TsCzesc5, m_modul.SrcZ2ZB, "GridZB",
                    {QStringLiteral("LP"), QStringLiteral("ZBAN"), QStringLiteral("ZBAP"), QStringLiteral("ZBAS"),
                     QStringLiteral("ZBAZ"), QStringLiteral("ZBAUX"), QStringLiteral("ZBBN"), QStringLiteral("ZBBP"),
                     QStringLiteral("ZBBS"), QStringLiteral("ZBBZ"), QStringLiteral("ZBBUX")});
    // The view does not take ownership of a column delegate, so each one is made a child of the
    // grid. KolumnaPola looks the column up by field name, which requires that siatka has already
    // set the columns.
    for (const char *p : {"ZBAUX", "ZBBUX"}) {
        auto *pole = new TPoleWyboru(GridZB);
        const QString nazwa = QString::fromLatin1(p);
        pole->przelacz = [this, nazwa](int) {
            wykonaj("TFrmInpZ2JB.GridZBCellClick", [this, nazwa] { PrzelaczUmowe(nazwa); });
        };
        GridZB->setItemDelegateForColumn(KolumnaPola(GridZB, nazwa), pole);
    }
}

void TFrmInpZ2JB::zbudujKredyty()
{
    TsKredyty = NowaStrona("TsKredyty", tZ2("&Kredyty zagranicz."));
    GridKZ = siatka(TsKredyty, m_modul.SrcZ2KZ, "GridKZ",
                    {QStringLiteral("LP"), QStringLiteral("KZN"), QStringLiteral("KZW"), QStringLiteral("KZO"),
                     QStringLiteral("KDZ"), QStringLiteral("KDS")});
}

// With true it lends the form's titles to the module's fields, and with false it gives the earlier
// labels back and empties m_tytuly. The fields are shared with other users of the module, hence
// the careful return.
void TFrmInpZ2JB::ustawTytuly(bool formularza)
{
    if (!formularza) {
        for (const auto &[pole, wlasny, dawny] : std::as_const(m_tytuly))
            pole->setDisplayLabel(dawny);
        m_tytuly.clear();
        return;
    }
    const struct {
        db::MemTable *tabela;
        const char *pole;
        const char *tytul;
    } tytuly[] = {
        {m_modul.MemZ2PW, "LP", "Lp."},
        {m_modul.MemZ2PW, "PI", "Rodzaj instrumentu"},
        {m_modul.MemZ2PW, "PWN", "Wartość nominalna"},
        {m_modul.MemZ2PW, "PWE", "Waluta emisji"},
        {m_modul.MemZ2PW, "PDE", "Data emisji"},
        {m_modul.MemZ2PW, "PDW", "Data wykupu"},
        {m_modul.MemZ2KZ, "LP", "Lp."},
        {m_modul.MemZ2KZ, "KZN", "Wartość nominalna"},
        {m_modul.MemZ2KZ, "KZW", "Waluta"},
        {m_modul.MemZ2KZ, "KZO", "Oprocentowanie"},
        {m_modul.MemZ2KZ, "KDZ", "Data zaciągnięcia"},
        {m_modul.MemZ2KZ, "KDS", "Data spłaty"},
        {m_modul.MemZ2ZB, "ZBAP", "Data zaciągnięcia zob. (podpis. umowy)"},
        {m_modul.MemZ2ZB, "ZBBP", "Data zaciągnięcia zob. (podpis. umowy)"},
        {m_modul.MemZ2ZB, "ZBAUX", "Czy ujęto w zobowiązan. wg tytułów dłużnych?"},
        {m_modul.MemZ2ZB, "ZBBUX", "Czy ujęto w zobowiązan. wg tytułów dłużnych?"},
    };
    // Restores any titles still lent before saving labels again. Without this a second call with
    // true would record the form's own titles as the earlier ones, and the real labels would be
    // lost.
    ustawTytuly(false);
    for (const auto &p : tytuly) {
        db::Field &f = p.tabela->fieldByName(QString::fromLatin1(p.pole));
        // The present label has to be read before the next line overwrites it.
        m_tytuly.append({&f, tZ2(p.tytul), f.displayLabel()});
        f.setDisplayLabel(tZ2(p.tytul));
    }
    // The grids already exist with the old labels, so their widths are applied anew and their
    // headers repainted.
    for (db::DataGrid *g : {GridPW, GridKZ, GridZB}) {
        g->applyFieldWidths();
        g->horizontalHeader()->viewport()->update();
    }
}

// ---- showing, closing, pages ----------------------------------------------------------------------------

void TFrmInpZ2JB::PrzedPierwszymPokazaniem()
{
    // The template version of the session period; a missing one is told by the loader.
    const KontekstSesji k = m_modul.Kontekst();
    frReport1.WczytajWydruk(SzablonyWydrukow::PlikSzablonu(DrukZ::SzablonZ(0), k.ROK, k.OKRES, k.DKON));
    // Events stay off until PoPierwszymPokazaniu turns them on, so cursor moves made while the
    // form is being set up do not start the instrument check.
    m_logika.Zdarzenia = false;
    m_logika.Pokazany = true;
    m_logika.Podlacz();
    // The user may not type over the ordinal numbers while the form is open; done() lifts this
    // again because the tables outlive the form's display.
    for (db::MemTable *t : {m_modul.MemZ2PW, m_modul.MemZ2KZ, m_modul.MemZ2ZB})
        t->fieldByName(QStringLiteral("LP")).setReadOnly(true);
    ustawTytuly(true);
    wykonaj("TFrmInpZ2JB.FormShow", [this] { m_logika.UzupelnijKP(); });
}

void TFrmInpZ2JB::PoPierwszymPokazaniu()
{
    m_logika.Zdarzenia = true;
}

bool TFrmInpZ2JB::LiczGrupe()
{
    return m_modul.LiczZbiorczeZ();
}

QList<db::MemTable *> TFrmInpZ2JB::TabeleFormularza() const
{
    return {m_modul.MemZ2, m_modul.MemZ2PW, m_modul.MemZ2KZ, m_modul.MemZ2KP, m_modul.MemZ2ZB};
}

// The base class goes first because it may leave the form open. Only when the form is really
// hidden is the setup of PrzedPierwszymPokazaniem undone; doing it earlier would leave a visible
// form with its logic detached and its titles gone.
void TFrmInpZ2JB::done(int wynik)
{
    TFrmKomorkiZN::done(wynik);
    if (!isVisible()) {
        m_logika.Odlacz();
        m_logika.Pokazany = false;
        for (db::MemTable *t : {m_modul.MemZ2PW, m_modul.MemZ2KZ, m_modul.MemZ2ZB})
            t->fieldByName(QStringLiteral("LP")).setReadOnly(false);
        ustawTytuly(false);
    }
}

void TFrmInpZ2JB::zmianaStrony(int indeks)
{
    QWidget *strona = PCtrl->widget(indeks);
    RXLookPI->hide();
    // Common entry to a page with a list. An empty list still gets the focus, the navigator and
    // the delete button, but no cell is chosen. A list in the middle of an edit keeps its row,
    // since first() would move off the row being typed.
    auto naSiatke = [this](db::DataGrid *g, db::DataSource *zrodlo, const char *pole) {
        g->setFocus();
        if (g->model() && zrodlo->dataSet()->recordCount() > 0) {
            if (!zrodlo->dataSet()->isEditing())
                zrodlo->dataSet()->first();
            UstawKolumne(g, QString::fromLatin1(pole));
        }
        UstawZrodloWierszy(zrodlo);
        PokazUsuwanieWierszy(true);
    };
    if (strona == TsZobowiazania || strona == TsPoreczenia) {
        UstawZrodloWierszy(m_modul.SrcZ2);
        PokazUsuwanieWierszy(false);
    } else if (strona == TsPapiery) {
        naSiatke(GridPW, m_modul.SrcZ2PW, "PI");
    } else if (strona == TsKredyty) {
        naSiatke(GridKZ, m_modul.SrcZ2KZ, "KZN");
    } else if (strona == TsCzesc4) {
        // The cell may be missing or disabled, and then the focus is left where it is.
        if (QLineEdit *e = Komorka(QStringLiteral("KPB")); e && e->isEnabled())
            e->setFocus();
        UstawZrodloWierszy(m_modul.SrcZ2KP);
        PokazUsuwanieWierszy(false);
    } else if (strona == TsCzesc5) {
        naSiatke(GridZB, m_modul.SrcZ2ZB, "ZBAN");
    }
}

void TFrmInpZ2JB::odrzuconyWiersz(const db::DataSet &lista, const NaruszenieListy &n)
{
    // The list is recognised by the address of its table, and anything other than the securities
    // or credits table is taken for the contracts.
    db::DataGrid *g = &lista == m_modul.MemZ2PW ? GridPW : &lista == m_modul.MemZ2KZ ? GridKZ : GridZB;
    QWidget *strona = g == GridPW ? TsPapiery : g == GridKZ ? TsKredyty : TsCzesc5;
    // The column name is copied into the callback, as n is only a reference. The order matters:
    // changing the page runs zmianaStrony, which selects that page's default column, for instance
    // PI, so the refused column has to be selected after it.
    PowiedzOdmoweWiersza(n.komunikat, [this, g, strona, kolumna = n.kolumna] {
        PCtrl->setCurrentWidget(strona);
        g->setFocus();
        UstawKolumne(g, kolumna);
    });
}

void TFrmInpZ2JB::KrawedzGrupy(int grupa, int wynik)
{
    // Result 1 in the first group means there is no earlier cell to go to, so a message replaces
    // the base class's move. Other edges, including result 1 in the later groups, are left to the
    // base class.
    if (grupa == GrupaZobowiazan && wynik == 1) {
        // Told once the key is handled, not from inside it.
        QMetaObject::invokeMethod(
            this,
            [] { ui::dialogs().messageDialog(ui::DialogKind::Information, tZ2("To jest pierwsze pole sprawozdania."), ui::Button::Ok); },
            Qt::QueuedConnection);
        return;
    }
    TFrmKomorkiZN::KrawedzGrupy(grupa, wynik);
}

// ---- the lists' keys, currencies and check boxes ------------------------------------------------------------

bool TFrmInpZ2JB::klawiszSiatki(db::DataGrid *g, QKeyEvent *k)
{
    const int klawisz = k->key();
    QWidget *strona = g == GridPW ? TsPapiery : g == GridKZ ? TsKredyty : TsCzesc5;
    // The modifiers must be exactly Ctrl, so Ctrl+Shift+Right is not a page change and falls
    // through to the tests below.
    if (k->modifiers() == Qt::ControlModifier && (klawisz == Qt::Key_Right || klawisz == Qt::Key_Left)) {
        SasiedniaStrona(strona, klawisz == Qt::Key_Right ? 1 : -1);
        return true;
    }
    // In the securities and credits grids F5 is always taken, even in a column where KlawiszF5 has
    // nothing to do.
    if (klawisz == Qt::Key_F5 && g != GridZB) {
        KlawiszF5(g);
        return true;
    }
    if (g == GridPW && klawisz == Qt::Key_Delete && k->modifiers() == Qt::ShiftModifier) {
        // At once, without a question; a list that may not be changed refuses it.
        db::MemTable &pw = *m_modul.MemZ2PW;
        if (!pw.readOnly() && pw.active() && (!pw.isEmpty() || pw.isEditing())) {
            // A row still being inserted is not in the table yet, so it is dropped by cancelling;
            // a stored row is deleted. The key is taken even if the list refuses, so the grid
            // never acts on it itself.
            if (pw.state() == db::DataSetState::Insert)
                pw.cancel();
            else
                pw.deleteRecord();
        }
        return true;
    }
    QString tekst = k->text();
    // Enter toggles a contract's check box only in ZBAUX and ZBBUX; in the other contract columns
    // it goes straight to the grid. After toggling it continues as character 13, so the character
    // filter below handles it like Enter in the other lists.
    if (g == GridZB && (klawisz == Qt::Key_Return || klawisz == Qt::Key_Enter)) {
        const QString pole = PoleKolumny(GridZB, GridZB->currentIndex().column());
        if (pole != QLatin1String("ZBAUX") && pole != QLatin1String("ZBBUX"))
            return false;
        PrzelaczUmowe(pole);
        tekst = QString(QChar(13));
    }
    // Only a single printable character or Enter goes through the filter. Arrows, Backspace and
    // similar keys have no printable text and are left to the grid.
    if (tekst.size() != 1 || !(tekst.at(0).isPrint() || tekst.at(0) == QChar(13)))
        return false;
    QChar znak = tekst.at(0);
    // SiatkaKeyPress may change the character in place, and the result decides what follows: a
    // null character swallows the key, a different one replaces it, and the same one passes.
    uWydrukUtils::SiatkaKeyPress(g, znak, true, Sesja().Modul());
    if (znak.isNull())
        return true;
    if (znak != tekst.at(0)) {
        // The key goes on as the character the filter made of it.
        QKeyEvent zamiana(QEvent::KeyPress, 0, k->modifiers(), QString(znak));
        // The event is delivered at once, so a local object is enough. It passes through this same
        // filter again: key code 0 matches none of the special keys, and SiatkaKeyPress must leave
        // the replaced character unchanged, or the replacement would start over.
        QApplication::sendEvent(g, &zamiana);
        return true;
    }
    // An unchanged Enter ends here, while an unchanged printable character goes on to the grid to
    // be typed.
    return tekst.at(0) == QChar(13);
}

void TFrmInpZ2JB::KlawiszF5(db::DataGrid *g)
{
    // The current column decides: PWE and KZW are the currency columns of the two lists and open
    // the menu, whose choice arrives later in PLN1Click. The forced check needs the cursor in the
    // instrument column of the securities; elsewhere nothing happens.
    const QString pole = PoleKolumny(g, g->currentIndex().column());
    if (pole == QLatin1String("PWE") || pole == QLatin1String("KZW")) {
        PopupWaluty->popup(mapToGlobal(QPoint(0, 0)) + QPoint(170, 80));
        return;
    }
    if (g == GridPW && pole == SterownikZ2::PoleInstrumentu())
        m_logika.SprawdzInstrument(true);
}

void TFrmInpZ2JB::PLN1Click(const QString &pozycja)
{
    // The target table follows the page shown when the item is clicked, not the grid that opened
    // the menu. On the remaining pages the choice has no effect.
    QWidget *strona = PCtrl->currentWidget();
    if (strona == TsKredyty)
        SterownikZ2::UstawWalute(*m_modul.MemZ2KZ, pozycja);
    else if (strona == TsPapiery)
        SterownikZ2::UstawWalute(*m_modul.MemZ2PW, pozycja);
}

bool TFrmInpZ2JB::PrzelaczUmowe(const QString &pole)
{
    db::MemTable &zb = *m_modul.MemZ2ZB;
    // A table may count as empty while its first row is still being inserted, so an edit in
    // progress is let through. Otherwise an empty, closed or read-only list gives false and
    // nothing changes.
    if (zb.readOnly() || !zb.active() || (zb.isEmpty() && !zb.isEditing()))
        return false;
    // The row is left in edit state after the toggle; it is written later, for example by
    // ZatwierdzEdycje.
    zb.edit();
    db::Field &f = zb.fieldByName(pole);
    f.setAsBoolean(!f.asBoolean());
    return true;
}

// ---- the frame's hooks -------------------------------------------------------------------------------

void TFrmInpZ2JB::ZatwierdzEdycje(bool zUwag)
{
    // The report's own rows without their checks (but from the remarks); the lists through theirs.
    uRTUtilsJB::ZapiszRekord(m_modul.MemZ2, zUwag, true);
    uRTUtilsJB::ZapiszRekord(m_modul.MemZ2KP, zUwag, true);
    for (db::MemTable *t : {m_modul.MemZ2PW, m_modul.MemZ2KZ, m_modul.MemZ2ZB})
        uRTUtilsJB::ZapiszRekord(t, true, true);
}

void TFrmInpZ2JB::PrzedZapisem()
{
    m_logika.UzupelnijZ2();
    m_logika.UzupelnijKP();
}

void TFrmInpZ2JB::PrzygotujWydruk()
{
    int id = 0;
    // ModulWydruku also fills id, which the preparation needs. A null module means there is
    // nothing to prepare.
    TdtmDrukJB *druk = ModulWydruku(id);
    if (!druk)
        return;
    DrukZ::PrzygotujZbiory(*druk, frReport1, id);
    // Parts 4 and 5 are printed from the year "05" on.
    const bool sekcje = m_logika.Okres().sekcjeCD;
    frReport1.Silnik.szablon().ustawWidocznoscStrony(DrukZ::StronaCzesci4(), sekcje);
    frReport1.Silnik.szablon().ustawWidocznoscStrony(DrukZ::StronaCzesci5(), sekcje);
}

void TFrmInpZ2JB::PoPokazaniu()
{
    // The page has to be current before the focus is set, because a cell on a hidden page cannot
    // take it.
    PCtrl->setCurrentWidget(TsZobowiazania);
    FokusNaKomorce(QStringLiteral("E"));
}

void TFrmInpZ2JB::PokazStanWeryfikacji(StanPrzyciskowInpJB &stan)
{
    // This one flag drives the tables, cells, grids and logic below, so that they cannot disagree
    // about whether the version may be edited.
    const bool zapisywalny = Sterownik().WersjaOtwartaIEdytowalna();
    m_logika.Zapisywalny = zapisywalny;
    const UkladOkresuZ &o = m_logika.Okres();
    UstawFormatyKwot(m_logika.TabeleKwot(o.sekcjeCD), zapisywalny, {QStringLiteral("KZO")});
    PCtrl->setTabVisible(PCtrl->indexOf(TsCzesc4), o.sekcjeCD);
    PCtrl->setTabVisible(PCtrl->indexOf(TsCzesc5), o.sekcjeCD);

    for (db::MemTable *t : {m_modul.MemZ2, m_modul.MemZ2KP, m_modul.MemZ2PW, m_modul.MemZ2KZ, m_modul.MemZ2ZB})
        t->setReadOnly(!zapisywalny);
    UstawStanKomorek(zapisywalny, false);
    for (db::DataGrid *g : {GridPW, GridKZ, GridZB}) {
        g->setReadOnly(!zapisywalny);
        // Read-only lists are selected by whole rows. The contracts grid keeps selecting single
        // cells in either state.
        g->setSelectionBehavior(zapisywalny || g == GridZB ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    }
    if (!zapisywalny)
        RXLookPI->hide();
    TFrmKomorkiZN::PokazStanWeryfikacji(stan);
    // Set after the base class call, so that this value is the one that stands.
    EdDataS->setEnabled(zapisywalny);
}

void TFrmInpZ2JB::BtnViewClick()
{
    {
        // The inner block ends the busy cursor before the recipient dialog opens. Saving comes
        // first so that the preview shows the current entries, and it is not undone if the user
        // then gives up the choice.
        ui::BusyCursor klepsydra;
        Sterownik().ZapiszZmiany();
        Sterownik().ZapiszDaneSprawozdania(false);
    }
    if (WybierzAdresata() != 1)
        return;
    DrukPodgladAkcja();
}

bool TFrmInpZ2JB::ZmiennaWydruku(const QString &nazwa, QVariant &wartosc)
{
    // The name is compared without outer spaces or regard to case, so " bez_kpb1 " matches too.
    // For any other name the result is false and wartosc stays untouched.
    if (nazwa.trimmed().compare(QLatin1String("BEZ_KPB1"), Qt::CaseInsensitive) != 0)
        return false;
    wartosc = m_logika.Okres().bezKPB1;
    return true;
}

// ---- the opener -----------------------------------------------------------------------------------------

namespace InpZ2JB {

void OtworzSprawozdanie(bool zBufora, int idBufora)
{
    OtwarcieZN::Otworz(QStringLiteral("Z"), zBufora, idBufora, [](SesjaSprawozdania &sesja, TdtmSprawJB_ZN &m) {
        auto forma = std::make_unique<TFrmInpZ2JB>(sesja, m, ui::mainWindow());
        // The value comes from the form's own logic, so it can be set only once the form exists,
        // and it is in place before the opener receives the form.
        forma->JednostkaGrupowa = forma->Logika().JednostkaGrupowa();
        return std::unique_ptr<TFrmInpJB>(std::move(forma));
    });
}

} // namespace InpZ2JB
