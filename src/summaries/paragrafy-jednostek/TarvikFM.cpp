/*
 * Builds a modal dialog for one reporting period and turns its radio buttons, grids and check box
 * into the settings of a summaries module, which then prints, exports or copies. TarvikWE reads
 * the period from the session and opens the window; the constructor makes the widgets, loads the
 * dictionaries once and fills the grids. A choice lives in the string lists reached through
 * Wybrane, and odswiez redraws the grid and its text field from them, so code that changes a list
 * must call it afterwards. The output buttons go through wynik, which copies the current choices
 * to the module before running the output and handles whatever it throws.
 */
#include "summaries/paragrafy-jednostek/TarvikFM.h"

#include "core/ui/PleaseWait2.h"
#include "core/ui/PokazModalnie.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/dmMainJB.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/DialogService.h"
#include "reports/framework/druk/DrukujRaport.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/TRaportJB.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

using namespace paragrafy;

namespace {

// The keys named here are handled in eventFilter and the double click is connected in
// zbudujSiatke; a change there needs a change of this text.
const QString PodpowiedzSiatki = QStringLiteral("Zaznaczenie wiersza: Enter, spacja lub dwuklik myszą.\r\nSzybkie wyszukiwanie: F3");
const QColor Zielony(0, 255, 0);   // 65280

// Overlap of an entry's validity with the period, with a null date as an open end. The bounds are
// compared crosswise: for a period from 1 January to 31 March, an entry starting on 15 March
// passes, while one that ended on 31 December before it fails. The table must carry the alias S
// and the query must be given both DPOCZ and DKON.
const QString Waznosc = QStringLiteral("(((S.DPOCZ is null) or (S.DPOCZ <= :DKON)) and ((S.DKON is null)  or (S.DKON >= :DPOCZ)))");

void pogrubienie(QWidget *w, bool tak)
{
    // font() gives the widget's font for reading, so the changed copy has to be set back to take
    // effect.
    QFont f = w->font();
    f.setBold(tak);
    w->setFont(f);
}

} // namespace

// The order of the steps matters: the grids are made before the pages that lay them out, and the
// dictionaries are loaded before zmienZrodlo and ustawStrone bring lists, grids and radio buttons
// into agreement. A failed dictionary query is not caught here, so it leaves the constructor and
// is handled in TarvikWE.
TTarvikOkno::TTarvikOkno(db::Database &baza, const OkresZestawienia &okres, const KontekstSesji &kontekst,
                         QWidget *parent)
    : QDialog(parent), m_dane(std::make_unique<TTarvikDane>(baza, okres, kontekst))
{
    setObjectName(QStringLiteral("TTarvikOkno"));
    setWindowTitle(QStringLiteral("Zestawienia paragrafów w jednostkach"));
    setMinimumSize(780, 560);
    // The module gets a callback in place of a copied flag, so its answer follows the widgets at
    // the moment of the call. The captured window owns the module.
    m_dane->CzyZGrupami = [this] { return CzyZGrupami(); };

    auto *glowny = new QVBoxLayout(this);

    // the period and the close button
    auto *gora = new QHBoxLayout;
    gora->addWidget(new QLabel(QStringLiteral("Okres sprawozdawczy: "), this));
    dbeRok = new QLineEdit(this);
    dbeRok->setObjectName(QStringLiteral("dbeRok"));
    dbeRok->setReadOnly(true);
    dbeRok->setMaximumWidth(60);
    dbeOkres = new QLineEdit(this);
    dbeOkres->setObjectName(QStringLiteral("dbeOkres"));
    dbeOkres->setReadOnly(true);
    gora->addWidget(dbeRok);
    gora->addWidget(dbeOkres, 1);
    btnZamknij = new QPushButton(QStringLiteral("Zam&knij"), this);
    btnZamknij->setObjectName(QStringLiteral("btnZamknij"));
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter pressed elsewhere
    // in the window could click this one and close it.
    btnZamknij->setAutoDefault(false);
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::accept);
    gora->addWidget(btnZamknij);
    glowny->addLayout(gora);
    // Rok is expected as the last two digits of the year: "24" shows as 2024.
    dbeRok->setText(QStringLiteral("20") + okres.Rok);
    // The period's code is put in first as the fallback; the lookup below replaces it when a row
    // of the session's period list matches.
    dbeOkres->setText(okres.Okres);
    try {
        // The name of the session's period among the periods of its year.
        TdtmMainJB *s = kontekst.Glowny();
        if (s && s->rxqrOkresD && s->rxqrOkresD->active() && s->MemMain && s->MemMain->active() && !s->MemMain->isEmpty()) {
            const QString opZam = s->MemMain->fieldByName(QStringLiteral("OkresOkres2")).asString();
            const int pZam = s->rxqrOkresD->fieldByName(QStringLiteral("OPZAM")).index();
            const int pTekst = s->rxqrOkresD->fieldByName(QStringLiteral("OkresTekst")).index();
            // The loop does not stop at a match, so with repeated OPZAM values the last matching
            // row gives the text.
            for (int r = 0; r < s->rxqrOkresD->recordCount(); ++r)
                if (s->rxqrOkresD->rowValue(r, pZam).toString() == opZam)
                    dbeOkres->setText(s->rxqrOkresD->rowValue(r, pTekst).toString());
        }
    } catch (...) {
        // A failure here costs just the descriptive name: it is logged, the code set above stays
        // in the field and the window opens as usual.
        ZDutils::ZapiszBladWDzienniku(QStringLiteral("TTarvikOkno"), QStringLiteral("opis okresu"));
    }

    // the source and the grouping order
    auto *wybory = new QHBoxLayout;
    DW = new QGroupBox(QStringLiteral(" Źródło zestawienia: "), this);
    DW->setObjectName(QStringLiteral("DW"));
    auto *dw = new QHBoxLayout(DW);
    DWDochody = new QRadioButton(QStringLiteral("DOCHODY"), DW);
    DWWydatki = new QRadioButton(QStringLiteral("WYDATKI"), DW);
    DWDochody->setChecked(true);
    dw->addWidget(DWDochody);
    dw->addWidget(DWWydatki);
    // Connected after setChecked above, so the handler cannot run before the paragraph grids
    // exist. One button's signal is enough: in an exclusive pair DWDochody toggles on a switch in
    // either direction.
    connect(DWDochody, &QRadioButton::toggled, this, [this] { zmienZrodlo(); });
    Grupowanie = new QGroupBox(QStringLiteral(" Porządek grupowania danych: "), this);
    Grupowanie->setObjectName(QStringLiteral("Grupowanie"));
    auto *gr = new QHBoxLayout(Grupowanie);
    GrupowanieJDR = new QRadioButton(QStringLiteral("Jednostka - Dział - Rozdział"), Grupowanie);
    GrupowanieDRJ = new QRadioButton(QStringLiteral("Dział - Rozdział - Jednostka"), Grupowanie);
    GrupowanieDR = new QRadioButton(QStringLiteral("Dział - Rozdział"), Grupowanie);
    GrupowanieJDR->setChecked(true);
    for (QRadioButton *r : {GrupowanieJDR, GrupowanieDRJ, GrupowanieDR})
        gr->addWidget(r);
    wybory->addWidget(DW, 2);
    wybory->addWidget(Grupowanie, 5);
    glowny->addLayout(wybory);

    // the filters
    glowny->addWidget(new QLabel(QStringLiteral("Filtrowanie danych:"), this));
    PageControlFiltrowania = new QTabWidget(this);
    PageControlFiltrowania->setObjectName(QStringLiteral("PageControlFiltrowania"));
    wPAR.nazwa = QStringLiteral("PAR");
    wPAR4.nazwa = QStringLiteral("PAR4");
    wID_JB.nazwa = QStringLiteral("ID_JB");
    // Makes Przelacz sort the codes by value, so that 9 comes before 10; as text "10" would come
    // first.
    wID_JB.liczbowy = true;
    wDZIAL.nazwa = QStringLiteral("DZIAL");
    wROZDZIAL.nazwa = QStringLiteral("ROZDZIAL");
    // The first column of this grid holds the dział, so the code to choose sits in column 1. The
    // index must suit both the headers given to zbudujSiatke and the column list given to
    // wypelnij.
    wROZDZIAL.kolumnaKlucza = 1;
    zbudujSiatke(wPAR, QStringLiteral("PAR"), {QStringLiteral("PAR"), QStringLiteral("NAZWA")}, QStringLiteral("Wyczyść wybór paragrafów"));
    zbudujSiatke(wPAR4, QStringLiteral("PAR4"), {QStringLiteral("PAR4"), QStringLiteral("NAZWA")},
                 QStringLiteral("Wyczyść wybór czwartej cyfry paragrafów"));
    zbudujSiatke(wID_JB, QStringLiteral("ID_JB"),
                 {QStringLiteral("IDENT."), QStringLiteral("NAZWA"), QStringLiteral("REGON"), QStringLiteral("TYP")},
                 QStringLiteral("Wyczyść wybór jednostek"));
    zbudujSiatke(wDZIAL, QStringLiteral("DZIAL"), {QStringLiteral("DZIAŁ"), QStringLiteral("NAZWA")}, QStringLiteral("Wyczyść wybór działów"));
    zbudujSiatke(wROZDZIAL, QStringLiteral("ROZDZIAL"), {QStringLiteral("DZIAŁ"), QStringLiteral("ROZDZIAŁ"), QStringLiteral("NAZWA")},
                 QStringLiteral("Wyczyść wybór rozdziałów"));
    // Made before the pages because stronaFiltru places it between the radio buttons of the units
    // page, and ustawStrone later enables or disables it.
    CzyGrupyJBcheckbox = new QCheckBox(QStringLiteral("łącznie z grupami jednostek "), this);
    CzyGrupyJBcheckbox->setObjectName(QStringLiteral("CzyGrupyJBcheckbox"));
    {
        QFont f = CzyGrupyJBcheckbox->font();
        f.setBold(true);
        f.setItalic(true);
        CzyGrupyJBcheckbox->setFont(f);
    }
    PageControlFiltrowania->addTab(stronaFiltru(sParagrafy, {&wPAR, &wPAR4}, QStringLiteral("wszystkie")), QStringLiteral("Paragrafy"));
    PageControlFiltrowania->addTab(stronaFiltru(sJednostki, {&wID_JB}, QStringLiteral("wszystkie,"), CzyGrupyJBcheckbox),
                                   QStringLiteral("Jednostki"));
    PageControlFiltrowania->addTab(stronaFiltru(sDzialy, {&wDZIAL}, QStringLiteral("wszystkie")), QStringLiteral("Działy"));
    PageControlFiltrowania->addTab(stronaFiltru(sRozdzialy, {&wROZDZIAL}, QStringLiteral("wszystkie")), QStringLiteral("Rozdziały"));
    glowny->addWidget(PageControlFiltrowania, 1);

    // the outputs
    auto *dol = new QHBoxLayout;
    Wydruk = new QPushButton(QStringLiteral("WYDRUK"), this);
    Wydruk->setObjectName(QStringLiteral("Wydruk"));
    Wydruk->setToolTip(QStringLiteral("Podgląd wydruku zestawienia"));
    WydrukDesign = new QPushButton(QStringLiteral("..."), this);
    WydrukDesign->setObjectName(QStringLiteral("WydrukDesign"));
    WydrukDesign->setToolTip(QStringLiteral("Projekt wydruku zestawienia"));
    WydrukDesign->setMaximumWidth(30);
    WydrukDesign->setVisible(SzablonyWydrukow::TrybProjektowania());
    Zapis = new QPushButton(QStringLiteral("ZAPIS"), this);
    Zapis->setObjectName(QStringLiteral("Zapis"));
    Zapis->setToolTip(QStringLiteral("Zapis zestawienia do pliku MS-Excel"));
    SchowekKlawisz = new QPushButton(QStringLiteral("Skopiuj do schowka"), this);
    SchowekKlawisz->setObjectName(QStringLiteral("SchowekKlawisz"));
    for (QPushButton *b : {Wydruk, WydrukDesign, Zapis, SchowekKlawisz}) {
        b->setAutoDefault(false);
        dol->addWidget(b);
    }
    dol->addStretch(1);
    connect(Wydruk, &QPushButton::clicked, this, [this] { Drukuj(false); });
    connect(WydrukDesign, &QPushButton::clicked, this, [this] { Drukuj(true); });
    connect(Zapis, &QPushButton::clicked, this, [this] { ZapisDoXLS(); });
    connect(SchowekKlawisz, &QPushButton::clicked, this, [this] { SkopiujDoSchowka(); });
    glowny->addLayout(dol);
    StatusBarGlowny = new QStatusBar(this);
    StatusBarGlowny->setObjectName(QStringLiteral("StatusBarGlowny"));
    StatusBarGlowny->setSizeGripEnabled(false);
    glowny->addWidget(StatusBarGlowny);

    // the rows to choose from: the dictionaries valid in the period
    const QVariantMap p{{QStringLiteral("DPOCZ"), okres.DataPocz}, {QStringLiteral("DKON"), okres.DataKon},
                        {QStringLiteral("ID_JST"), okres.IdJst}};
    // The table, column and order texts are pasted into the SQL, so they must remain constants of
    // this code; the dates go in as parameters. ID_JST in the shared map serves the units query
    // below and is not named in these queries.
    auto slownik = [&](const QString &tabela, const QString &kolumny, const QString &porzadek) {
        return Wykonaj(baza, QStringLiteral("select %1 from %2 S where %3 order by %4").arg(kolumny, tabela, Waznosc, porzadek), p);
    };
    // The paragraph lists of both sources are read now and kept, so a change of source refills the
    // grids without a query. The fourth-digit lists below are read whole, with no test of validity
    // dates.
    m_parD = slownik(QStringLiteral("S_PARD"), QStringLiteral("S.PAR, S.NAZWA"), QStringLiteral("par"));
    m_parW = slownik(QStringLiteral("S_PARW"), QStringLiteral("S.PAR, S.NAZWA"), QStringLiteral("par"));
    m_par4D = Wykonaj(baza, QStringLiteral("select S.PAR4, S.NAZWA from S_PARD4 S order by par4"), {});
    m_par4W = Wykonaj(baza, QStringLiteral("select S.PAR4, S.NAZWA from S_PARW4 S order by par4"), {});
    wypelnij(wDZIAL, slownik(QStringLiteral("S_DZIAL"), QStringLiteral("S.DZIAL, S.NAZWA"), QStringLiteral("dzial")),
             {QStringLiteral("DZIAL"), QStringLiteral("NAZWA")});
    wypelnij(wROZDZIAL, slownik(QStringLiteral("S_ROZDZ"), QStringLiteral("S.DZIAL, S.ROZDZIAL, S.NAZWA"), QStringLiteral("rozdzial")),
             {QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("NAZWA")});
    const druk::ZbiorDanych jednostki = Wykonaj(
        baza,
        QStringLiteral("select JB.ID_JB, JB.URZAD, JB.REGON, JB.REGON_2, JB.TYP_JB from JBDOP JB where JB.ID_JST = :ID_JST and "
                       "(((JB.DPOCZ is null) or (JB.DPOCZ <= :DKON)) and ((JB.DKON is null) or (JB.DKON >= :DPOCZ))) "
                       "order by JB.TYP_JB desc, JB.URZAD"),
        p);
    // A second set is built to show REGON and REGON_2 joined in one column with no separator. Its
    // four columns stand in the order of the grid's headers, which lets wypelnij take j.kolumny()
    // as it is, with index 3 pointing at TYP_JB.
    druk::ZbiorDanych j({QStringLiteral("ID_JB"), QStringLiteral("URZAD"), QStringLiteral("REGON"), QStringLiteral("TYP_JB")});
    for (int r = 0; r < jednostki.liczbaWierszy(); ++r)
        j.dodajWiersz({jednostki.wartosc(r, QStringLiteral("ID_JB")), jednostki.wartosc(r, QStringLiteral("URZAD")),
                       jednostki.wartosc(r, QStringLiteral("REGON")).toString() + jednostki.wartosc(r, QStringLiteral("REGON_2")).toString(),
                       jednostki.wartosc(r, QStringLiteral("TYP_JB"))});
    wypelnij(wID_JB, j, j.kolumny(), 3);
    // DWDochody was checked before its signal was connected, so the first filling of the paragraph
    // grids has to be asked for here.
    zmienZrodlo();
    // The radio buttons of the pages were also set before their signals were connected; this call
    // gives the starting state, with empty lists and disabled grids.
    for (Strona *s : {&sParagrafy, &sJednostki, &sDzialy, &sRozdzialy})
        ustawStrone(*s, false);

    // what the module tells of its progress goes to the progress window
    m_dane->Postep.Komentarz = [](const QString &t) { PleaseWait2::PleaseWait2KomentarzOdswiez(t); };
    m_dane->Postep.UstawMax = [](int n) { PleaseWait2::PleaseWait2UstawMax(n); };
    m_dane->Postep.Krok = [] { return PleaseWait2::PleaseWait2Krok(true); };
    m_dane->Postep.Ukryj = [] { PleaseWait2::PleaseWait2Ukryj(); };
    m_dane->Podglad = [](TRaportJB &raport, bool projekt) {
        // The progress window is released before the report is shown. When this runs within wynik,
        // the release there follows as a second call.
        PleaseWait2::PleaseWait2Zwolnij(false);
        ZDutils::DrukujRaport(raport, projekt ? 1 : 0, 1, false);
    };
}

TTarvikOkno::~TTarvikOkno()
{
    try {
        m_dane.reset();
    } catch (...) {
        // A destructor must not raise; what the close leaves is dropped with the connection.
    }
}

// Makes the three widgets of one choice and wires them to it. The handlers keep a reference to w,
// so w must be a member of the window and not a temporary or a copy. The widgets start as children
// of the window and move to a page when stronaFiltru lays them out.
void TTarvikOkno::zbudujSiatke(Wybor &w, const QString &nazwa, const QStringList &naglowki, const QString &podpowiedz)
{
    w.siatka = new QTableWidget(0, naglowki.size(), this);
    w.siatka->setObjectName(QStringLiteral("GridWybor") + nazwa);
    w.siatka->setHorizontalHeaderLabels(naglowki);
    w.siatka->setEditTriggers(QAbstractItemView::NoEditTriggers);
    w.siatka->setSelectionBehavior(QAbstractItemView::SelectRows);
    w.siatka->setSelectionMode(QAbstractItemView::SingleSelection);
    w.siatka->verticalHeader()->setVisible(false);
    w.siatka->verticalHeader()->setDefaultSectionSize(w.siatka->fontMetrics().height() + 6);
    // the name column takes the width that is left
    const int kolumnaNazwy = std::max(0, int(naglowki.indexOf(QStringLiteral("NAZWA"))));
    w.siatka->horizontalHeader()->setSectionResizeMode(kolumnaNazwy, QHeaderView::Stretch);
    w.siatka->setToolTip(PodpowiedzSiatki);
    w.siatka->installEventFilter(this);
    connect(w.siatka, &QTableWidget::cellDoubleClicked, this, [this, &w](int wiersz, int) { Przelacz(w, wiersz); });
    w.pole = new QLineEdit(this);
    w.pole->setObjectName(QStringLiteral("Edit") + nazwa);
    w.pole->setReadOnly(true);
    w.wyczysc = new QPushButton(QStringLiteral("Wyczyść"), this);
    w.wyczysc->setObjectName(QStringLiteral("Wyczysc") + nazwa);
    w.wyczysc->setToolTip(podpowiedz);
    w.wyczysc->setAutoDefault(false);
    connect(w.wyczysc, &QPushButton::clicked, this, [this, &w] {
        // Clears the list of the current source; paragraph codes chosen for the other source are
        // kept.
        Wybrane(w).clear();
        odswiez(w);
    });
}

// Lays out one page and records its radio buttons and choices in s. Both radio buttons share the
// page as parent, which makes them exclusive of each other and independent of the other pages. The
// handler keeps a reference to s, so s must live as long as the window.
QWidget *TTarvikOkno::stronaFiltru(Strona &s, const QList<Wybor *> &wybory, const QString &wszystkie, QWidget *dodatek)
{
    auto *strona = new QWidget(this);
    auto *u = new QVBoxLayout(strona);
    auto *radio = new QHBoxLayout;
    s.wszystkie = new QRadioButton(wszystkie, strona);
    s.wybrane = new QRadioButton(QStringLiteral("wybrane:"), strona);
    s.wszystkie->setChecked(true);
    radio->addWidget(s.wszystkie);
    if (dodatek)
        radio->addWidget(dodatek);
    radio->addWidget(s.wybrane);
    radio->addStretch(1);
    u->addLayout(radio);
    s.wybory = wybory;
    auto *podzial = new QSplitter(Qt::Horizontal, strona);
    for (Wybor *w : wybory) {
        auto *panel = new QWidget(podzial);
        auto *pu = new QVBoxLayout(panel);
        pu->setContentsMargins(0, 0, 0, 0);
        auto *linia = new QHBoxLayout;
        linia->addWidget(w->pole, 1);
        linia->addWidget(w->wyczysc);
        pu->addLayout(linia);
        pu->addWidget(w->siatka, 1);
        podzial->addWidget(panel);
    }
    u->addWidget(podzial, 1);
    // Choosing either button flips this one, so a single connection reports both directions and
    // its value says directly whether the page filters.
    connect(s.wybrane, &QRadioButton::toggled, this, [this, &s](bool tak) { ustawStrone(s, tak); });
    return strona;
}

// Refills a grid from a data set, placing the column named kolumny[k] in grid column k, so the
// names must follow the order of the headers. kolumnaTypu is an index into kolumny, with -1 for
// none; rows whose type is "G" are shown in italics. The final odswiez is needed because the new
// items have no background yet.
void TTarvikOkno::wypelnij(Wybor &w, const druk::ZbiorDanych &z, const QStringList &kolumny, int kolumnaTypu)
{
    w.siatka->setRowCount(z.liczbaWierszy());
    for (int r = 0; r < z.liczbaWierszy(); ++r) {
        const bool grupa = kolumnaTypu >= 0 && z.wartosc(r, kolumny.at(kolumnaTypu)).toString().trimmed() == QLatin1String("G");
        for (int k = 0; k < kolumny.size(); ++k) {
            auto *it = new QTableWidgetItem(z.wartosc(r, kolumny.at(k)).toString());
            if (grupa) {
                QFont f = it->font();
                f.setItalic(true);
                it->setFont(f);
            }
            // The table takes ownership of the item and deletes the one that was in the cell, so
            // refilling on a change of source does not leak.
            w.siatka->setItem(r, k, it);
        }
    }
    // The stretched name column is skipped; its width comes from the space left by the others.
    for (int k = 0; k < w.siatka->columnCount(); ++k)
        if (w.siatka->horizontalHeader()->sectionResizeMode(k) != QHeaderView::Stretch)
            w.siatka->resizeColumnToContents(k);
    odswiez(w);
}

// Returns a reference, so callers change the stored list itself. The two paragraph grids have a
// separate list for expenditure: with WYDATKI checked wPAR gives wybraneW, while wDZIAL gives
// wybrane under either source. The grid is recognised by its address, so a copy of a Wybor would
// get the wrong list.
QStringList &TTarvikOkno::Wybrane(Wybor &w)
{
    const bool wydatki = DWWydatki && DWWydatki->isChecked();
    return wydatki && (&w == &wPAR || &w == &wPAR4) ? w.wybraneW : w.wybrane;
}

void TTarvikOkno::Przelacz(Wybor &w, int wiersz)
{
    const QTableWidgetItem *it = w.siatka->item(wiersz, w.kolumnaKlucza);
    if (!it)
        return;
    // Codes are stored trimmed, and odswiez trims the cell before comparing; both must do the same
    // or a chosen row would not be coloured.
    const QString kod = it->text().trimmed();
    QStringList &l = Wybrane(w);
    if (l.contains(kod))
        l.removeAll(kod);
    else
        l << kod;
    // Sorting on each toggle keeps the text field and the lists given to the module in code order,
    // whatever the order of clicking.
    if (w.liczbowy)
        std::sort(l.begin(), l.end(), [](const QString &a, const QString &b) { return a.toLongLong() < b.toLongLong(); });
    else
        l.sort();
    odswiez(w);
}

// Redraws from the list alone, so it can be called at any time. Rows are matched by code, not by
// position: rows sharing a code are coloured together. The empty brush removes the colour from
// rows no longer chosen.
void TTarvikOkno::odswiez(Wybor &w)
{
    const QStringList &l = Wybrane(w);
    w.pole->setText(l.join(QStringLiteral(", ")));
    for (int r = 0; r < w.siatka->rowCount(); ++r) {
        const QTableWidgetItem *k = w.siatka->item(r, w.kolumnaKlucza);
        const bool jest = k && l.contains(k->text().trimmed());
        for (int c = 0; c < w.siatka->columnCount(); ++c)
            if (QTableWidgetItem *it = w.siatka->item(r, c))
                it->setBackground(jest ? QBrush(Zielony) : QBrush());
    }
}

// Sets a page to filtering or to everything, whether called from the constructor or from the radio
// button's signal.
void TTarvikOkno::ustawStrone(Strona &s, bool wybrane)
{
    // Changing the radio button emits toggled, which calls this method again with the same value.
    // The inner call finds the button already right and goes on, so the nesting ends there; the
    // outer call then repeats the same settings with no further effect.
    if (s.wybrane->isChecked() != wybrane)
        (wybrane ? s.wybrane : s.wszystkie)->setChecked(true);
    pogrubienie(s.wybrane, wybrane);
    pogrubienie(s.wszystkie, !wybrane);
    for (Wybor *w : s.wybory) {
        // Going back to everything discards the chosen codes, so a later return to "wybrane:"
        // starts empty for the current source.
        if (!wybrane) {
            Wybrane(*w).clear();
            odswiez(*w);
        }
        w->siatka->setEnabled(wybrane);
        w->pole->setEnabled(wybrane);
        w->wyczysc->setEnabled(wybrane);
    }
    if (&s == &sJednostki) {
        // The box has a say only while all units are taken; with chosen units CzyZGrupami is true
        // whatever its state.
        CzyGrupyJBcheckbox->setEnabled(!wybrane);
        pogrubienie(CzyGrupyJBcheckbox, !wybrane);
    }
}

// Switches the paragraph grids to the other source. wypelnij ends with odswiez, which reads the
// list through Wybrane, so codes chosen earlier for that source are coloured again.
void TTarvikOkno::zmienZrodlo()
{
    const bool wydatki = DWWydatki->isChecked();
    wypelnij(wPAR, wydatki ? m_parW : m_parD, {QStringLiteral("PAR"), QStringLiteral("NAZWA")});
    wypelnij(wPAR4, wydatki ? m_par4W : m_par4D, {QStringLiteral("PAR4"), QStringLiteral("NAZWA")});
}

// Finds the page holding the grid and tells whether it filters. The const_cast just lets the
// pointer be compared with the stored ones; nothing is changed through it. A grid placed on no
// page counts as not filtering.
bool TTarvikOkno::wybraneNaStronie(const Wybor &w) const
{
    for (const Strona *s : {&sParagrafy, &sJednostki, &sDzialy, &sRozdzialy})
        if (s->wybory.contains(const_cast<Wybor *>(&w)))
            return s->wybrane->isChecked();
    return false;
}

bool TTarvikOkno::CzyZGrupami() const
{
    return sJednostki.wybrane->isChecked() || CzyGrupyJBcheckbox->isChecked();
}

void TTarvikOkno::PrzekazFiltry()
{
    TTarvikDane &m = *m_dane;
    m.Zrodlo = DWWydatki->isChecked() ? QStringLiteral("W") : QStringLiteral("D");
    // Gives the module a copy of the list, or an empty one when the page takes everything. A page
    // set to "wybrane:" with no code chosen also gives an empty list, so the lists alone do not
    // tell these two cases apart.
    auto lista = [this](Wybor &w) { return wybraneNaStronie(w) ? Wybrane(w) : QStringList(); };
    m.ListaPAR = lista(wPAR);
    m.ListaPAR4 = lista(wPAR4);
    m.ListaID_JB = lista(wID_JB);
    m.ListaDZIAL = lista(wDZIAL);
    m.ListaROZDZIAL = lista(wROZDZIAL);
    // The grouping codes are 0 for JDR, 1 for DRJ and 2 for DR; ZapisDoXLS below relies on 0 when
    // it picks the export method.
    m.RodzajGrupowania = GrupowanieDRJ->isChecked() ? 1 : GrupowanieDR->isChecked() ? 2 : 0;
}

// Common frame of the outputs: progress window, filters, the work f, release. f runs before this
// returns, so the callers' lambdas may capture their arguments by reference. The template is
// defined here because its uses are all in this file.
template <typename F>
void TTarvikOkno::wynik(const QString &kontekst, const QString &komunikat, bool procenty, F &&f)
{
    try {
        PleaseWait2::PleaseWait2Utworz(StatusBarGlowny, this);
        if (procenty) {
            PleaseWait2::PleaseWait2PokazProcenty();
            PleaseWait2::PleaseWait2SchowajPasek2();
        } else {
            PleaseWait2::PleaseWait2SchowajPaski();
            PleaseWait2::PleaseWait2SchowajCzyPrzerwac();
        }
        PleaseWait2::PleaseWait2Komentarz(QString());
        PleaseWait2::PleaseWait2Wyswietl();
        // Must come before f, which works on the module's settings; otherwise the output would use
        // the choices of the previous click.
        PrzekazFiltry();
        f();
    } catch (...) {
        // The progress window is released on this path too, and before the error is handled.
        // Catching everything matters because these methods run from button signals, and Qt does
        // not support exceptions passing through its signal handling.
        PleaseWait2::PleaseWait2Zwolnij(false);
        ZDutils::ObsluzBlad(kontekst, komunikat, true, QString(), true);
        return;
    }
    PleaseWait2::PleaseWait2Zwolnij(false);
}

void TTarvikOkno::Drukuj(bool projekt)
{
    wynik(QStringLiteral("TTarvikOkno.Drukuj"), QStringLiteral("Błąd w trakcie tworzenia podglądu wydruku."), false,
          [&] { m_dane->Drukuj(projekt); });
}

void TTarvikOkno::ZapisDoXLS()
{
    wynik(QStringLiteral("TTarvikOkno.ZapisDoXLS"), QStringLiteral("Błąd w trakcie zapisu zestawienia do pliku Ms-Excel."), true, [&] {
        // Read inside the lambda on purpose: by then wynik has called PrzekazFiltry, so the value
        // is that of the present click.
        if (m_dane->RodzajGrupowania == 0)
            m_dane->ZapisDoXLS_JDR();
        else
            m_dane->ZapisDoXLS();
    });
}

void TTarvikOkno::SkopiujDoSchowka()
{
    wynik(QStringLiteral("DB7388E6-4B47-4E84-A078-B923B6BF4503"),
          QStringLiteral("Błąd w trakcie kopiowania zestawienia do schowka windowsowego."), true, [&] { m_dane->SkopiujDoSchowka(); });
}

void TTarvikOkno::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (DWDochody->isChecked())
        DWDochody->setFocus();
    else
        DWWydatki->setFocus();
}

// Handles the keys of the five grids, on which zbudujSiatke installed this filter. Returning true
// swallows the key, so that neither the table nor the dialog acts on Enter or space as well; other
// keys and objects go to the base class.
bool TTarvikOkno::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        for (Wybor *w : {&wPAR, &wPAR4, &wID_JB, &wDZIAL, &wROZDZIAL}) {
            if (o != w->siatka)
                continue;
            if (k->key() == Qt::Key_F3) {
                SzukajWSiatce(*w);
                return true;
            }
            if (k->key() == Qt::Key_Space || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                const int r = w->siatka->currentRow();
                // currentRow is -1 while the grid has no current cell; the key is then swallowed
                // without effect.
                if (r >= 0) {
                    Przelacz(*w, r);
                    // Steps down after the toggle, so repeated presses mark successive rows. With
                    // 5 rows, a press on row 3 moves to row 4; there 4 + 1 is not below 5, the
                    // cursor stays, and another press undoes the choice.
                    if (r + 1 < w->siatka->rowCount())
                        w->siatka->setCurrentCell(r + 1, w->siatka->currentColumn() < 0 ? 0 : w->siatka->currentColumn());
                }
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

void TTarvikOkno::SzukajWSiatce(Wybor &w)
{
    // The first row whose text in the current column begins with the typed
    // text, in any letter case; the grid stays where it was when none does.
    const int kolumna = std::max(0, w.siatka->currentColumn());
    ui::TextPromptRequest r;
    r.caption = QStringLiteral("Szybkie wyszukiwanie");
    if (const QTableWidgetItem *n = w.siatka->horizontalHeaderItem(kolumna))
        r.label = n->text() + QLatin1Char(':');
    const auto tekst = ui::dialogs().textPrompt(r);
    // A cancelled prompt and a blank text both leave the grid as it was. Without this test a blank
    // text would match the first row, as every text begins with an empty one.
    if (!tekst || tekst->trimmed().isEmpty())
        return;
    // Each search starts from the top, so repeating it with the same text lands on the same row
    // and does not move on to the next match.
    for (int i = 0; i < w.siatka->rowCount(); ++i) {
        const QTableWidgetItem *it = w.siatka->item(i, kolumna);
        if (it && it->text().trimmed().startsWith(tekst->trimmed(), Qt::CaseInsensitive)) {
            w.siatka->setCurrentCell(i, kolumna);
            return;
        }
    }
}

namespace TarvikFM {

void TarvikWE(const KontekstSesji &k)
{
    // The session's period and JST: without them the window is not made.
    TdtmMainJB *s = k.Glowny();
    OkresZestawienia okres;
    try {
        // Thrown within the try so that a missing session and a failed read of its fields end in
        // the same handler, and the window is not opened with a half-filled period.
        if (!s || !s->DB_JB || !s->MemMain || !s->MemMain->active() || s->MemMain->isEmpty())
            throw Exception(QStringLiteral("Brak otwartej sesji programu."));
        const db::DataSet &m = *s->MemMain;
        okres.Rok = m.fieldByName(QStringLiteral("ROK")).asString().trimmed();
        okres.Okres = m.fieldByName(QStringLiteral("OKRES")).asString().trimmed();
        okres.DataPocz = m.fieldByName(QStringLiteral("DPOCZ")).asDate();
        okres.DataKon = m.fieldByName(QStringLiteral("DKON")).asDate();
        okres.IdJst = m.fieldByName(QStringLiteral("ID_JST")).asInteger();
    } catch (...) {
        ZDutils::ObsluzBlad(QStringLiteral("TTarvikDane.Create"),
                            QStringLiteral("Błąd w trakcie dostępu do danych dla zestawienia paragrafu w jednostkach."), true, QString(),
                            true);
        return;
    }
    try {
        // s and DB_JB are known to be non-null here, as the first block returns otherwise. The
        // window keeps to the session's database and lives on the stack until the modal display
        // ends. This try also covers errors from the constructor's queries.
        TTarvikOkno okno(*s->DB_JB, okres, k);
        PokazModalnie(okno);
    } catch (...) {
        ZDutils::ObsluzBlad(QStringLiteral("TarvikFM.TarvikWE"),
                            QStringLiteral("Błąd w trakcie tworzenia okna zestawienia paragrafów w jednostkach."), true, QString(), true);
    }
}

} // namespace TarvikFM
