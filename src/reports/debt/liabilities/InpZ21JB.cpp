/*
 * Builds the tabbed entry form of one liabilities report, joining the tables of TdtmSprawJB_ZN to
 * edit cells and grids. The constructor builds every page for every period, and the period's
 * layout then hides what does not apply. The class holds the widgets and the flow of focus;
 * SterownikZ21 (m_logika) computes the sums, and its results come back here as sets of wrong
 * fields to paint and refusals to tell. Leaving a cell, the sum button, the sums switch and a save
 * all end in the same painting and refusal code. m_logika is attached before the first showing and
 * detached when the form closes.
 */
#include "reports/debt/liabilities/InpZ21JB.h"

#include "reports/debt/liabilities/ArkuszZ.h"
#include "reports/debt/liabilities/DrukZ.h"
#include "reports/debt/liabilities/OtwarcieZN.h"
#include "reports/debt/liabilities/PanelKredytowZ.h"
#include "reports/debt/liabilities/PolaZN.h"
#include "reports/debt/liabilities/dmSprawJB_ZN.h"
#include "reports/framework/KontekstSesji.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/formularz/EksportXlsxSprawozdania.h"
#include "reports/framework/formularz/uWydrukUtils.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "core/Konfiguracja.h"
#include "core/ui/PokazModalnie.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "platform/ui/Application.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// GrupaA and GrupaB have to stay 1 and 2: KomorkaWyjscie hands its group number to the sum code as
// a tab number, and there 1 means tab A and 2 tab B. The other values just have to differ. They do
// not follow the order of the tabs: E is 4, between C1 (3) and C2 (5).
enum GrupaZ21 { GrupaA = 1, GrupaB = 2, GrupaC1 = 3, GrupaE = 4, GrupaC2 = 5, GrupaDSumy = 6 };

// For literals with Polish letters, which are UTF-8 here; fromLatin1 would break them, so it is
// used below just for the plain row symbols such as "E1.1".
QString tZ21(const char *tekst)
{
    return QString::fromUtf8(tekst);
}

} // namespace

// The order of the steps matters. The pages come first, since the marking of sums and the period's
// layout work on finished cells and panels. The page-change signal is connected last, so that
// adding and hiding tabs does not run zmianaStrony on a half-built form.
TFrmInpZ21JB::TFrmInpZ21JB(SesjaSprawozdania &sesja, TdtmSprawJB_ZN &modul, QWidget *wlasciciel)
    : TFrmKomorkiZN(sesja, modul, "TFrmInpZ21JB.FormShow", wlasciciel), m_logika(modul)
{
    setObjectName(QStringLiteral("FrmInpZ21JB"));
    Sterownik().TypSprawozdania = QStringLiteral("Z");
    PrefiksZeszytu = QStringLiteral("Zobowiazania");
    resize(1180, 640);

    zbudujPasek();
    zbudujZakladkaA();
    zbudujZakladkaB();
    zbudujZakladkaC();
    zbudujZakladkaD();
    zbudujZakladkaE();
    zbudujZakladkaF();
    // The total cells of tabs A and B go to the frame as one set. The groups C1, C2, D and E add
    // nothing to it.
    QSet<QString> sumy = UkladFormularzaZ::SumyA().PolaSum();
    sumy.unite(UkladFormularzaZ::SumyB().PolaSum());
    OznaczSumy(sumy);
    ukladOkresu();
    UstawPrzyciskWydruku(tZ21("Druk"));
    // The lists' tabs delete rows through the navigator; the report's own rows are never deleted.
    using N = KontrolkiFormularza::PrzyciskNawigatora;
    UstawPrzyciskiNawigatora({N::Usun, N::Edytuj, N::Zapisz, N::Anuluj, N::Odswiez});
    // Tab A's navigator state is set by hand here, the same as zmianaStrony sets it, because
    // currentChanged is not connected yet.
    UstawZrodloWierszy(modul.SrcZ2);
    PokazUsuwanieWierszy(false);
    connect(PCtrl, &QTabWidget::currentChanged, this, [this](int i) { zmianaStrony(i); });

    // Gives the contract's row counted from 1. With the grid on index 2 the answer is 3; with no
    // current row the index is -1, and a table of 4 contracts gives 5, the place of a row still to
    // be added.
    m_logika.WierszUmowy = [this] {
        const int wiersz = GridZB->currentIndex().row();
        return wiersz >= 0 ? wiersz + 1 : m_modul.MemZ2ZB->recordCount() + 1;
    };
    // The refusal's text goes to the frame together with the way back to the faulty cell. The
    // column is copied into the closure, so it does not depend on `n` living on. A grid without a
    // current row (-1) falls back to row 0, and a column the grid does not show leaves the current
    // cell alone.
    m_logika.OdrzuconaUmowa = [this](const NaruszenieDat &n) {
        PowiedzOdmoweWiersza(n.komunikat, [this, kolumna = n.kolumna] {
            PCtrl->setCurrentWidget(TabD);
            GridZB->setFocus();
            const int k = KolumnaPola(GridZB, kolumna);
            if (k >= 0 && GridZB->model())
                GridZB->setCurrentIndex(GridZB->model()->index(std::max(GridZB->currentIndex().row(), 0), k));
        });
    };
    UstawTytulFormularza();
}

TFrmInpZ21JB::~TFrmInpZ21JB()
{
    // done() may have detached the logic already, so Odlacz has to bear a second call. It is
    // repeated here for a form destroyed without being closed; the callbacks given to m_logika
    // capture this form.
    m_logika.Odlacz();
}

// ---- building the pages ---------------------------------------------------------------------------------

void TFrmInpZ21JB::zbudujPasek()
{
    auto *opisy = new QToolButton(this);
    opisy->setObjectName(QStringLiteral("RxSwitch1"));
    opisy->setText(tZ21("Opisy wierszy"));
    opisy->setCheckable(true);
    opisy->setChecked(true);
    RxSwitch1 = opisy;
    // The list is read when the switch turns, not now. That is why the bar can be built before tab
    // A, which fills OpisyWierszyA.
    connect(RxSwitch1, &QToolButton::toggled, this, [this](bool wlaczony) {
        for (QWidget *w : std::as_const(OpisyWierszyA))
            w->setVisible(wlaczony);
    });

    RxSwAutoSum = new QToolButton(this);
    RxSwAutoSum->setObjectName(QStringLiteral("RxSwAutoSum"));
    RxSwAutoSum->setText(tZ21("Sumy automatyczne"));
    RxSwAutoSum->setCheckable(true);
    RxSwAutoSum->setChecked(true);
    // The tip names what the next click brings, not the present state: with automatic sums on it
    // offers manual ones.
    RxSwAutoSum->setToolTip(tZ21("Sumuj ręcznie"));
    // Connected to clicked, not toggled, so a setChecked from code does not run the handler;
    // RxSwAutoSumClick itself sets the switch back when a change fails.
    connect(RxSwAutoSum, &QToolButton::clicked, this, [this](bool wlaczony) { RxSwAutoSumClick(wlaczony); });

    ButtonSum = new QToolButton(this);
    ButtonSum->setObjectName(QStringLiteral("ButtonSum"));
    ButtonSum->setText(QStringLiteral("\u03a3"));
    ButtonSum->setToolTip(tZ21("Wylicz sumy"));
    connect(ButtonSum, &QToolButton::clicked, this, [this] { ButtonSumClick(); });

    for (QWidget *w : std::initializer_list<QWidget *>{RxSwitch1, RxSwAutoSum, ButtonSum})
        PasekFormularza->addWidget(w);
    DodajPrzyciskiWydruku();
}

// Grid rows 0 to 2 hold the headings and the amounts start at row 3, column 2, with the captions
// in columns 0 and 1. The same start is passed to DodajGrupe, so a heading row added here has to
// move both.
void TFrmInpZ21JB::zbudujZakladkaA()
{
    TabA = NowaStrona("TabA", tZ21("&A. Zobow. wg tytułów dłużnych"));
    auto *tresc = Przewijana(TabA, new QWidget);
    tresc->setObjectName(QStringLiteral("SiatkaA"));
    auto *siatka = new QGridLayout(tresc);
    siatka->setSpacing(1);
    const char *kolumnyA[] = {"Kwota zadłużenia ogółem (kol. 3+15)",
                              "ogółem (kol. 4+9+10+11+12+13+14)",
                              "sektor finansów publicznych ogółem (kol. 5+6+7+8)",
                              "grupa I",
                              "grupa II",
                              "grupa III",
                              "grupa IV",
                              "bank centralny",
                              "banki",
                              "pozostałe krajowe instytucje finansowe",
                              "przedsiębiorstwa niefinansowe",
                              "gospodarstwa domowe",
                              "instytucje niekomercyjne działające na rzecz gosp. dom.",
                              "ogółem (kol. 16+17)",
                              "podmioty należące do strefy euro",
                              "pozostałe podmioty zagraniczne"};
    // A grid column from 2 up equals the number printed under its heading, so the bands can be
    // read off the captions: domestic creditors take 3 to 14 (12 columns) and foreign ones 15 to
    // 17 (3 columns).
    siatka->addWidget(Napis(tresc, tZ21("wierzyciele krajowi")), 0, 3, 1, 12);
    siatka->addWidget(Napis(tresc, tZ21("wierzyciele zagraniczni")), 0, 15, 1, 3);
    auto *wysz = Napis(tresc, tZ21("Wyszczególnienie"));
    siatka->addWidget(wysz, 0, 0, 2, 2);
    // The corner heading and the "1" below join the row captions in the list. If either stayed
    // visible, columns 0 and 1 would keep their width when the captions are switched off.
    OpisyWierszyA << wysz;
    for (int k = 0; k < 16; ++k) {
        siatka->addWidget(Napis(tresc, tZ21(kolumnyA[k])), 1, 2 + k);
        // The printed number is k + 2, since 1 belongs to the captions: k = 0 gives 2 and k = 15
        // gives 17. Sums named in the headings, such as "kol. 3+15", refer to these numbers.
        siatka->addWidget(Napis(tresc, QString::number(k + 2)), 2, 2 + k);
    }
    auto *jeden = Napis(tresc, QStringLiteral("1"));
    siatka->addWidget(jeden, 2, 0, 1, 2);
    OpisyWierszyA << jeden;
    // These captions are matched to the cells by position alone: caption w stands in grid row 3 +
    // w. The order and the count of 11 therefore have to agree with PolaZN::WierszeE().
    const char *wiersze[][2] = {{"E", "ZOBOWIĄZANIA WG TYTUŁÓW DŁUŻNYCH (E1+E2+E3+E4)"},
                                {"E1", "papiery wartościowe (E1.1+E1.2)"},
                                {"E1.1", "krótkoterminowe"},
                                {"E1.2", "długoterminowe"},
                                {"E2", "kredyty i pożyczki (E2.1+E2.2)"},
                                {"E2.1", "krótkoterminowe"},
                                {"E2.2", "długoterminowe"},
                                {"E3", "przyjęte depozyty"},
                                {"E4", "wymagalne zobowiązania (E4.1+E4.2)"},
                                {"E4.1", "z tytułu dostaw towarów i usług"},
                                {"E4.2", "pozostałe"}};
    for (int w = 0; w < 11; ++w) {
        QLabel *symbol = Napis(tresc, QString::fromLatin1(wiersze[w][0]), false);
        QLabel *opis = Napis(tresc, tZ21(wiersze[w][1]), false);
        opis->setMinimumWidth(160);
        siatka->addWidget(symbol, 3 + w, 0);
        siatka->addWidget(opis, 3 + w, 1);
        OpisyWierszyA << symbol << opis;
    }
    // Rows and columns come from PolaZN and no field names are listed, unlike in the groups C2, D
    // and E, which spell out the field of each cell.
    const UkladMacierzy u{PolaZN::WierszeE(), PolaZN::KolumnyE(), true, {}};
    MacierzPol *m = DodajGrupe(GrupaA, u, tresc, siatka, 3, 2, m_modul.SrcZ2, RodzajKomorki::ZawszeBiala, TabA);
    for (QLineEdit *e : m->polaWgKolejnosci())
        e->setMinimumWidth(80);
}

// Laid out like tab A, with amounts from row 3, column 2, but seven columns numbered [2] to [8].
// The captions here stay visible, as they are not in OpisyWierszyA.
void TFrmInpZ21JB::zbudujZakladkaB()
{
    TabB = NowaStrona("TabB", tZ21("&B. Poręczenia i gwaranc."));
    auto *tresc = Przewijana(TabB, new QWidget);
    tresc->setObjectName(QStringLiteral("SiatkaB"));
    auto *siatka = new QGridLayout(tresc);
    siatka->setSpacing(1);
    siatka->addWidget(Napis(tresc, tZ21("Wyszczególnienie")), 0, 0, 2, 2);
    siatka->addWidget(Napis(tresc, tZ21("wierzyciele")), 0, 2, 1, 7);
    const char *kolumnyB[] = {"Ogółem (kol. 3+8)", "podmioty sektora finansów publicznych (kol.4+5+6+7)",
                              "grupa I", "grupa II", "grupa III", "grupa IV", "pozostałe podmioty"};
    for (int k = 0; k < 7; ++k) {
        siatka->addWidget(Napis(tresc, tZ21(kolumnyB[k])), 1, 2 + k);
        siatka->addWidget(Napis(tresc, QStringLiteral("[%1]").arg(k + 2)), 2, 2 + k);
    }
    siatka->addWidget(Napis(tresc, QStringLiteral("[1]")), 2, 0, 1, 2);
    const char *wiersze[][2] = {
        {"F1.", "wartość nominalna niewymagalnych zobowiązań z tytułu udzielonych poręczeń i gwarancji na koniec okresu "
                "sprawozdawczego"},
        {"F2.", "wartość nominalna wymagalnych zobowiązań z tytułu udzielonych poręczeń i gwarancji na koniec okresu "
                "sprawozdawczego"},
        {"F3.", "wartość poręczeń i gwarancji udzielonych w okresie sprawozdawczym"}};
    for (int w = 0; w < 3; ++w) {
        siatka->addWidget(Napis(tresc, QString::fromLatin1(wiersze[w][0]), false), 3 + w, 0);
        QLabel *opis = Napis(tresc, tZ21(wiersze[w][1]), false);
        opis->setMinimumWidth(260);
        siatka->addWidget(opis, 3 + w, 1);
    }
    // Rows 3 to 5 hold the three lines F1 to F3; the empty row 6 takes the spare height, so the
    // lines stay together at the top.
    siatka->setRowStretch(6, 1);
    // The cells take their rows and columns from the same SumyB() layout that supplies the tab's
    // sum fields, so the two cannot drift apart. The captions above are separate and have to be
    // changed along with that layout.
    const UkladMacierzy u{UkladFormularzaZ::SumyB().wiersze, UkladFormularzaZ::SumyB().kolumny, true, {}};
    DodajGrupe(GrupaB, u, tresc, siatka, 3, 2, m_modul.SrcZ2, RodzajKomorki::Zwykla, TabB);
}

void TFrmInpZ21JB::zbudujZakladkaC()
{
    TabC = NowaStrona("TabC", tZ21("C. Kredyty i pożyczki"));
    auto *tresc = Przewijana(TabC, new QWidget);
    auto *pion = new QVBoxLayout(tresc);

    // The built panel is kept as a member because ukladOkresu later calls BezKPB1 on it. The
    // public pointers below are shortcuts to its parts.
    m_panelC1 = ZbudujPanelKredytow(*this, GrupaC1, tresc, m_modul.SrcZ2KP, TabC, m_logika.Okres().wierszUnijnyC1());
    PanelC1 = m_panelC1.Panel;
    LblC1 = m_panelC1.Tytul;
    XKPB1 = m_panelC1.XKPB1;
    XKPB1D = m_panelC1.XKPB1D;
    WierszUnijnyC1 = m_panelC1.WierszUnijny;
    pion->addWidget(PanelC1);

    PanelC2 = new QWidget(tresc);
    PanelC2->setObjectName(QStringLiteral("PanelC2"));
    auto *c2 = new QGridLayout(PanelC2);
    c2->setSpacing(1);
    LblC2 = Napis(PanelC2, tZ21("C2. Dodatkowe dane uzupełniające"), false);
    c2->addWidget(LblC2, 0, 0, 1, 3);
    c2->addWidget(Napis(PanelC2, tZ21("Wyszczególnienie")), 1, 0);
    c2->addWidget(Napis(PanelC2, tZ21("Plan")), 1, 1);
    c2->addWidget(Napis(PanelC2, tZ21("Wykonanie")), 1, 2);
    const char *wierszeC2[] = {"1. Wykup papierów wartościowych, spłata kredytów i pożyczek",
                               "2. Przejęte zadłużenie SPZOZ na koniec okresu sprawozdawczego",
                               "3. Wykup obligacji nominowanych w walutach obcych wyemitowanych",
                               "4. Zobowiązania związku współtworzonego przez jednostkę samorządu"};
    for (int w = 0; w < 4; ++w)
        c2->addWidget(Napis(PanelC2, tZ21(wierszeC2[w]), false), 2 + w, 0);
    const UkladMacierzy u2{{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")},
                           {QStringLiteral("P"), QStringLiteral("W")},
                           false,
                           {{QStringLiteral("KP_C1"), QStringLiteral("KP_C2")},
                            {QString(), QStringLiteral("KP_C3")},
                            {QStringLiteral("KP_C4"), QStringLiteral("KP_C5")},
                            {QStringLiteral("KP_C6"), QStringLiteral("KP_C7")}}};
    DodajGrupe(GrupaC2, u2, PanelC2, c2, 2, 1, m_modul.SrcZ2KP, RodzajKomorki::Zwykla, TabC);
    pion->addWidget(PanelC2);
    pion->addStretch();
}

// Two panels share this tab, the grid of contracts and the two sums. Both are built, and
// ukladOkresu shows one of them according to the period.
void TFrmInpZ21JB::zbudujZakladkaD()
{
    TabD = NowaStrona("TabD", tZ21("&D. Zobow. z umów na lata nast.."));
    auto *uklad = new QVBoxLayout(TabD);

    PanelUmowy = new QWidget(TabD);
    PanelUmowy->setObjectName(QStringLiteral("PanelUmowy"));
    auto *u = new QVBoxLayout(PanelUmowy);
    auto *naglowek = new QGridLayout;
    naglowek->setSpacing(1);
    naglowek->addWidget(Napis(PanelUmowy, QStringLiteral("Lp")), 0, 0, 2, 1);
    naglowek->addWidget(Napis(PanelUmowy, tZ21("Zadania bieżące")), 0, 1, 1, 4);
    naglowek->addWidget(Napis(PanelUmowy, tZ21("Zadania inwestycyjne")), 0, 5, 1, 4);
    const char *kolumnyD[] = {"Wartość nominalna", "data zaciągnięcia (podpisania umowy)", "data rozpoczęcia spłaty",
                              "data zakończenia spłaty"};
    // Two blocks of four headings stand to the right of Lp, so heading k of block g falls in
    // column 1 + 4 * g + k: g = 1, k = 2 gives column 7.
    for (int g = 0; g < 2; ++g)
        for (int k = 0; k < 4; ++k)
            naglowek->addWidget(Napis(PanelUmowy, tZ21(kolumnyD[k])), 1, 1 + 4 * g + k);
    u->addLayout(naglowek);
    GridZB = new db::DataGrid(m_modul.SrcZ2ZB, PanelUmowy);
    GridZB->setObjectName(QStringLiteral("GridZB"));
    // The grid's own header has one level and cannot show the two task groups, so the labels above
    // stand in for it.
    GridZB->horizontalHeader()->hide();
    u->addWidget(GridZB, 1);
    // The order has to follow the headings above: LP, the four ZBA fields under current tasks,
    // then the four ZBB fields under investment tasks. Nothing checks this, and a swapped pair
    // would put amounts or dates under the wrong heading.
    PokazKolumny(GridZB, {QStringLiteral("LP"), QStringLiteral("ZBAN"), QStringLiteral("ZBAP"), QStringLiteral("ZBAS"),
                     QStringLiteral("ZBAZ"), QStringLiteral("ZBBN"), QStringLiteral("ZBBP"), QStringLiteral("ZBBS"),
                     QStringLiteral("ZBBZ")});
    uklad->addWidget(PanelUmowy, 1);

    PanelDSumy = new QWidget(TabD);
    PanelDSumy->setObjectName(QStringLiteral("PanelDSumy"));
    auto *s = new QGridLayout(PanelDSumy);
    s->setSpacing(1);
    s->addWidget(Napis(PanelDSumy, tZ21("Wyszczególnienie")), 0, 0);
    s->addWidget(Napis(PanelDSumy, tZ21("kwota zobowiązania ogółem ")), 0, 1);
    s->addWidget(Napis(PanelDSumy, tZ21("krótkoterminowe zobowiązania przejęte przez instytucje finansowe"), false), 1, 0);
    s->addWidget(Napis(PanelDSumy, tZ21("krótkoterminowe zobowiązania zrestrukturyzowane"), false), 2, 0);
    s->setRowStretch(3, 1);
    // One column of two rows. The cells start at row 1, column 1, beside the two captions, and lie
    // in the same KP table as the cells of tabs C and E.
    const UkladMacierzy ud{{QStringLiteral("1"), QStringLiteral("2")},
                           {QStringLiteral("K")},
                           true,
                           {{QStringLiteral("KP_D1")}, {QStringLiteral("KP_D2")}}};
    DodajGrupe(GrupaDSumy, ud, PanelDSumy, s, 1, 1, m_modul.SrcZ2KP, RodzajKomorki::Zwykla, TabD);
    uklad->addWidget(PanelDSumy, 1);
}

void TFrmInpZ21JB::zbudujZakladkaE()
{
    TabE = NowaStrona("TabE", tZ21("E. Zobow. z ods jed. z osob.prawną"));
    auto *tresc = Przewijana(TabE, new QWidget);
    auto *s = new QGridLayout(tresc);
    s->setSpacing(1);
    const char *kolumnyE[] = {"Wyszczególnienie", "kwota zobowiązania ogółem ",
                              "odsetki naliczone od zobowiązań niewymagalnych", "odsetki naliczone od zobowiązań wymagalnych"};
    for (int k = 0; k < 4; ++k)
        s->addWidget(Napis(tresc, tZ21(kolumnyE[k])), 0, k);
    s->addWidget(Napis(tresc, tZ21("Wartość odsetek"), false), 1, 0);
    s->setRowStretch(2, 1);
    // A single row of three amounts under headings 1 to 3; heading 0 stands over the caption.
    const UkladMacierzy ue{{QStringLiteral("1")},
                           {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                           true,
                           {{QStringLiteral("KPB2"), QStringLiteral("KPB2D"), QStringLiteral("KPI2")}}};
    DodajGrupe(GrupaE, ue, tresc, s, 1, 1, m_modul.SrcZ2KP, RodzajKomorki::Zwykla, TabE);
}

void TFrmInpZ21JB::zbudujZakladkaF()
{
    TabF = NowaStrona("TabF", tZ21("F. Lista jednostek sporządzających sprawozdania"));
    auto *uklad = new QVBoxLayout(TabF);
    auto *przyciski = new QHBoxLayout;
    Button1 = new QPushButton(tZ21("Przenumeruj"), TabF);
    Button1->setObjectName(QStringLiteral("Button1"));
    btnPrzepiszListeZ = new QPushButton(tZ21("Przepisz listę z poprzedniego roku"), TabF);
    btnPrzepiszListeZ->setObjectName(QStringLiteral("btnPrzepiszListeZ"));
    for (QPushButton *b : {Button1, btnPrzepiszListeZ}) {
        // Qt makes push buttons in a dialog auto-default, so Enter pressed on this page could
        // otherwise start a renumbering or a copy of the list.
        b->setAutoDefault(false);
        przyciski->addWidget(b);
    }
    przyciski->addStretch();
    uklad->addLayout(przyciski);
    ExRxDBGrid1 = new db::DataGrid(m_modul.SrcZ2Jednostki, TabF);
    ExRxDBGrid1->setObjectName(QStringLiteral("ExRxDBGrid1"));
    uklad->addWidget(ExRxDBGrid1, 1);
    PokazKolumny(ExRxDBGrid1, {QStringLiteral("LP"), QStringLiteral("NUMER"), QStringLiteral("PARENT"), QStringLiteral("JBREGON"),
                          QStringLiteral("JBREGON_2"), QStringLiteral("ID_JEDNOSTKI"), QStringLiteral("URZAD")});
    // The operation runs while the argument `wynik` is worked out, so OstatniBlad() is read after
    // it and gives that operation's message. The module comes by reference for the same reason.
    // Success is silent.
    auto blad = [](TdtmSprawJB_ZN &m, bool wynik) {
        if (!wynik)
            ui::dialogs().messageDialog(ui::DialogKind::Error, m.OstatniBlad(), ui::Button::Ok);
    };
    connect(Button1, &QPushButton::clicked, this, [this, blad] { blad(m_modul, m_modul.NumerujListeJednostek()); });
    connect(btnPrzepiszListeZ, &QPushButton::clicked, this, [this, blad] { blad(m_modul, m_modul.PrzepiszListeJednostek()); });
}

// Runs once, from the constructor, and hides what the period does not use; the hidden widgets
// still exist, so the code elsewhere can reach them without null checks.
void TFrmInpZ21JB::ukladOkresu()
{
    const UkladOkresuZ &o = m_logika.Okres();
    PCtrl->setTabVisible(PCtrl->indexOf(TabF), o.zakladkaF());
    PanelUmowy->setVisible(o.umowyWSiatce());
    // The exact opposite of the line above, so tab D has one of its two panels on view and never
    // both. zmianaStrony reads this choice back through the visibility of PanelUmowy.
    PanelDSumy->setVisible(!o.umowyWSiatce());
    LblC1->setVisible(o.od2013_10);
    LblC2->setVisible(o.od2013_10);
    PanelC2->setVisible(o.od2013_10);
    PCtrl->setTabVisible(PCtrl->indexOf(TabE), o.zakladkaE);
    for (QWidget *w : std::as_const(WierszUnijnyC1))
        w->setVisible(o.wierszUnijnyC1());
    m_panelC1.BezKPB1(o.bezKPB1);
    PCtrl->setTabVisible(PCtrl->indexOf(TabC), o.sekcjeCD);
    PCtrl->setTabVisible(PCtrl->indexOf(TabD), o.sekcjeCD);
}

// ---- showing, closing, pages ----------------------------------------------------------------------------

void TFrmInpZ21JB::PrzedPierwszymPokazaniem()
{
    // Stays false through the whole opening; PoPierwszymPokazaniu turns it on as its last step,
    // after the tables have been filled up and the focus placed.
    m_logika.Zdarzenia = false;
    m_logika.Pokazany = true;
    m_logika.Podlacz();
    // The row number is not typed by the person. The field belongs to the module's table and not
    // to the form, so done() has to lift the lock again.
    m_modul.MemZ2ZB->fieldByName(QStringLiteral("LP")).setReadOnly(true);
    wykonaj("TFrmInpZ21JB.FormShow", [this] { m_logika.UzupelnijKP(); });
}

void TFrmInpZ21JB::PoPierwszymPokazaniu()
{
    wykonaj("TFrmInpZ21JB.FormShow", [this] {
        // Reads the flag that PokazStanWeryfikacji stores, so the list of units is left as it is
        // in a report that may not be changed.
        if (m_logika.Zapisywalny)
            m_logika.OproznijListeJednostek();
    });
    PCtrl->setCurrentWidget(TabA);
    PoPokazaniu();
    m_logika.Zdarzenia = true;
}

bool TFrmInpZ21JB::LiczGrupe()
{
    return m_logika.SumujGrupe();
}

QList<db::MemTable *> TFrmInpZ21JB::TabeleFormularza() const
{
    // The same six tables that ZatwierdzEdycje posts when zUwag is true.
    return {m_modul.MemZ2, m_modul.MemZ2PW, m_modul.MemZ2KZ, m_modul.MemZ2KP, m_modul.MemZ2ZB, m_modul.MemZ2Jednostki};
}

void TFrmInpZ21JB::done(int wynik)
{
    // The base goes first because it decides whether the form closes. If it is still visible
    // afterwards, the closing was refused and the logic has to stay attached for further editing;
    // the clean-up below is for a form that is really hidden.
    TFrmKomorkiZN::done(wynik);
    if (!isVisible()) {
        m_logika.Odlacz();
        m_logika.Pokazany = false;
        m_modul.MemZ2ZB->fieldByName(QStringLiteral("LP")).setReadOnly(false);
    }
}

// Points the navigator at the table behind the new page and offers row deletion for the two lists,
// contracts and units, but not for the report's own single rows.
void TFrmInpZ21JB::zmianaStrony(int indeks)
{
    QWidget *strona = PCtrl->widget(indeks);
    if (strona == TabA || strona == TabB) {
        UstawZrodloWierszy(m_modul.SrcZ2);
        PokazUsuwanieWierszy(false);
    } else if (strona == TabC) {
        // The focus goes to KPB if the cell exists and is enabled; otherwise it stays where the
        // tab change left it.
        if (QLineEdit *e = Komorka(QStringLiteral("KPB")); e && e->isEnabled())
            e->setFocus();
        UstawZrodloWierszy(m_modul.SrcZ2KP);
        // With the two sums in place of the grid, PanelUmowy is hidden and this branch is passed
        // over. isVisibleTo asks about the panel's own state within the tab, whether or not the
        // tab is on the screen yet.
        PokazUsuwanieWierszy(false);
    } else if (strona == TabD && PanelUmowy->isVisibleTo(TabD)) {
        GridZB->setFocus();
        if (GridZB->model() && m_modul.MemZ2ZB->recordCount() > 0) {
            // The table's cursor and the grid's current cell are moved together to the first row.
            // An empty list is skipped, having no row to stand on.
            m_modul.MemZ2ZB->first();
            GridZB->setCurrentIndex(GridZB->model()->index(0, KolumnaPola(GridZB, QStringLiteral("ZBAN"))));
        }
        UstawZrodloWierszy(m_modul.SrcZ2ZB);
        PokazUsuwanieWierszy(true);
    } else if (strona == TabF) {
        ExRxDBGrid1->setFocus();
        if (ExRxDBGrid1->model() && m_modul.MemZ2Jednostki->recordCount() > 0) {
            m_modul.MemZ2Jednostki->first();
            ExRxDBGrid1->setCurrentIndex(ExRxDBGrid1->model()->index(0, KolumnaPola(ExRxDBGrid1, QStringLiteral("LP"))));
        }
        UstawZrodloWierszy(m_modul.SrcZ2Jednostki);
        PokazUsuwanieWierszy(true);
    }
}

bool TFrmInpZ21JB::eventFilter(QObject *obiekt, QEvent *zdarzenie)
{
    // The frame watches the whole application while the form is shown.
    if (obiekt == GridZB && zdarzenie->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(zdarzenie);
        // The comparison is exact, so Ctrl+Shift+arrow is not taken. Ctrl+Right passes 1 and
        // Ctrl+Left -1 to SasiedniaStrona, and the key is swallowed so that the grid does not also
        // move its current cell.
        if (k->modifiers() == Qt::ControlModifier && (k->key() == Qt::Key_Right || k->key() == Qt::Key_Left)) {
            SasiedniaStrona(TabD, k->key() == Qt::Key_Right ? 1 : -1);
            return true;
        }
        const QString tekst = k->text();
        // Enter, Tab and Backspace also carry one character of text, but not a printable one, so
        // they go on to the frame's own handling.
        if (tekst.size() == 1 && tekst.at(0).isPrint()) {
            QChar znak = tekst.at(0);
            // The helper sees the character before the grid does. If znak is null afterwards, the
            // key is swallowed; otherwise it goes on as an ordinary key press.
            uWydrukUtils::SiatkaKeyPress(GridZB, znak, true, Sesja().Modul());
            if (znak.isNull())
                return true;
        }
    }
    return TFrmKomorkiJB::eventFilter(obiekt, zdarzenie);
}

// Decides where the focus goes when it runs off a group of cells. Result 1 in group A is dropped
// and the focus stays; the cases not caught here go to the base.
void TFrmInpZ21JB::KrawedzGrupy(int grupa, int wynik)
{
    if (wynik == 1 && grupa == GrupaA)
        return;
    // C1 and C2 share tab C, so leaving C1 with result 2 goes on to the first cell of C2. Before
    // 2013-10 the C2 panel is hidden and could not take the focus, so the base decides.
    if (wynik == 2 && grupa == GrupaC1 && m_logika.Okres().od2013_10) {
        if (QLineEdit *e = Grupa(GrupaC2)->pole(QStringLiteral("Ed_KP_C1")))
            e->setFocus();
        return;
    }
    TFrmKomorkiZN::KrawedzGrupy(grupa, wynik);
}

// ---- sums -----------------------------------------------------------------------------------------------

void TFrmInpZ21JB::pomalujSumy(int zakladka, const QSet<QString> &bledne)
{
    // Tab 2 means group B and any other number group A, so callers must not pass the 0 that
    // AktywnaZakladkaSum returns for a tab without sums.
    OznaczBledneSumy(zakladka == 2 ? GrupaB : GrupaA, bledne);
    powiedzOdmoweSum(zakladka);
}

void TFrmInpZ21JB::powiedzOdmoweSum(int zakladka)
{
    // Taken by value, because the queued call below shows the text later, when the logic may
    // already hold another one. DoPowiedzenia is asked before the check for a save, so it learns
    // of the present refusal even when the save does the telling.
    const QString odmowa = m_logika.OdmowaSum(zakladka);
    // A save tells it itself, as its refusal.
    if (m_sumyPozaZakresem[zakladka == 2 ? 1 : 0].DoPowiedzenia(odmowa) && !Sterownik().Zapisywanie())
        QMetaObject::invokeMethod(
            this,
            [this, odmowa] {
                // Back to the cell the person stood in once the box is closed.
                const QPointer<QWidget> fokus = QApplication::focusWidget();
                // The box runs its own event loop, during which the form may be closed or the cell
                // deleted. Hence the visibility check after it and the QPointer, which turns null
                // with its widget. Focus that was outside this form is not brought back.
                ui::dialogs().messageDialog(ui::DialogKind::Error, odmowa, ui::Button::Ok);
                if (isVisible()) {
                    activateWindow();
                    if (fokus && isAncestorOf(fokus))
                        fokus->setFocus(Qt::OtherFocusReason);
                }
            },
            Qt::QueuedConnection);
}

void TFrmInpZ21JB::KomorkaWyjscie(QLineEdit *, int grupa)
{
    if (grupa != GrupaA && grupa != GrupaB)
        return;
    // The group number doubles as the tab number, which holds for groups A and B alone; the check
    // above keeps the others out.
    wykonaj("TFrmInpZ21JB.Ed_EExit", [this, grupa] { pomalujSumy(grupa, m_logika.PoWyjsciu(grupa)); });
}

int TFrmInpZ21JB::AktywnaZakladkaSum() const
{
    // 0 stands for a tab without sums, and ButtonSumClick does nothing on it.
    QWidget *s = PCtrl->currentWidget();
    return s == TabA ? 1 : s == TabB ? 2 : 0;
}

void TFrmInpZ21JB::ButtonSumClick()
{
    const int zakladka = AktywnaZakladkaSum();
    if (zakladka == 0)
        return;
    wykonaj("TFrmInpZ21JB.ButtonSumClick", [this, zakladka] { pomalujSumy(zakladka, m_logika.PrzeliczSumy(zakladka, true)); });
}

void TFrmInpZ21JB::RxSwAutoSumClick(bool automatyczne)
{
    // Stays false both when UstawAutoSumy declines and when an error stops it inside wykonaj. The
    // button has already turned under the click, so it is then set back to what the logic holds.
    bool zmieniono = false;
    wykonaj("TFrmInpZ21JB.RxSwAutoSumClick", [&] { zmieniono = m_logika.UstawAutoSumy(automatyczne); });
    if (!zmieniono) {
        const QSignalBlocker b(RxSwAutoSum);
        RxSwAutoSum->setChecked(m_logika.AutoSumy());
    }
    // Asked again from the logic and not taken from the parameter, so that after a failed change
    // the tip, the button and the cells follow the real state.
    const bool autoSumy = m_logika.AutoSumy();
    RxSwAutoSum->setToolTip(autoSumy ? tZ21("Sumuj ręcznie") : tZ21("Sumuj automatycznie"));
    // Closed in one case: automatic sums in a report that may be changed. With manual sums the
    // person needs it to compute them, and in a read-only report it serves to check them.
    ButtonSum->setEnabled(!autoSumy || !m_logika.Zapisywalny);
    UstawStanKomorek(m_logika.Zapisywalny, !autoSumy);
    // Back to automatic sums: the marks of wrong totals are reset on both tabs, not just the shown
    // one, and any total out of range on either is told.
    if (autoSumy) {
        OznaczBledneSumy(GrupaA, {});
        OznaczBledneSumy(GrupaB, {});
        powiedzOdmoweSum(1);
        powiedzOdmoweSum(2);
    }
}

// ---- the frame's hooks -------------------------------------------------------------------------------

void TFrmInpZ21JB::ZatwierdzEdycje(bool zUwag)
{
    // The report's own rows without their checks; the contracts through theirs.
    uRTUtilsJB::ZapiszRekord(m_modul.MemZ2, zUwag, true);
    uRTUtilsJB::ZapiszRekord(m_modul.MemZ2KP, zUwag, true);
    // Contracts are posted with true even when zUwag is false, unlike the two tables above, which
    // pass the caller's wish on.
    uRTUtilsJB::ZapiszRekord(m_modul.MemZ2ZB, true, true);
    // These three tables are left alone when zUwag is false, so an edit open in them is not posted
    // then.
    if (zUwag)
        for (db::MemTable *t : {m_modul.MemZ2PW, m_modul.MemZ2KZ, m_modul.MemZ2Jednostki})
            uRTUtilsJB::ZapiszRekord(t, true, true);
}

void TFrmInpZ21JB::PrzedZapisem()
{
    m_logika.UzupelnijZ2();
    m_logika.UzupelnijKP();
}

QString TFrmInpZ21JB::SumyDoZapisu()
{
    // Totals typed by hand (automatic sums off) are the person's own.
    if (!m_logika.AutoSumy())
        return {};
    // Tab A goes first and its refusal ends the loop, so B is then not recomputed. The painting
    // inside stays silent during a save; the text returned here is what stops the save, and an
    // empty one lets it go on.
    for (int zakladka : {1, 2}) {
        pomalujSumy(zakladka, m_logika.PrzeliczSumy(zakladka, true));
        if (const QString &odmowa = m_logika.OdmowaSum(zakladka); !odmowa.isEmpty())
            return odmowa;
    }
    return {};
}

void TFrmInpZ21JB::PrzygotujWydruk()
{
    // Filled in by ModulWydruku and passed on to the data sets of the printout; without a print
    // module nothing is prepared.
    int id = 0;
    TdtmDrukJB *druk = ModulWydruku(id);
    if (!druk)
        return;
    DrukZ::PrzygotujZbiory(*druk, frReport1, id);
}

void TFrmInpZ21JB::PoPokazaniu()
{
    PCtrl->setCurrentWidget(TabA);
    // The cell lies on tab A, so the page is brought forward first; otherwise the focus would be
    // aimed at a cell the person cannot see.
    FokusNaKomorce(QStringLiteral("E11KR"));
}

void TFrmInpZ21JB::PokazStanWeryfikacji(StanPrzyciskowInpJB &stan)
{
    const bool zapisywalny = Sterownik().WersjaOtwartaIEdytowalna();
    // Stored before the rest because other steps read it from the logic later: the sums switch,
    // and the clearing of the unit list at the first showing.
    m_logika.Zapisywalny = zapisywalny;
    const UkladOkresuZ &o = m_logika.Okres();

    // Amounts with decimals, checked as they are typed while the report may be changed.
    UstawFormatyKwot(m_logika.TabeleKwot(o.sekcjeCD), zapisywalny, {QStringLiteral("KZO")});

    m_modul.MemZ2->setReadOnly(!zapisywalny);
    m_modul.MemZ2KP->setReadOnly(!zapisywalny);
    m_logika.UstawPolaSum();
    // Every refresh shows the sum cells as computed ones (yellow, closed) and
    // offers manual sums again; the switch itself stays where it was.
    UstawStanKomorek(zapisywalny, false);
    GridZB->setReadOnly(!zapisywalny);
    ExRxDBGrid1->setReadOnly(!zapisywalny);

    RxSwAutoSum->setEnabled(zapisywalny);
    RxSwAutoSum->setToolTip(tZ21("Sumuj ręcznie"));
    // Matches the rule in RxSwAutoSumClick for automatic sums: closed while the report may be
    // changed, open for checking when it may not.
    ButtonSum->setEnabled(!zapisywalny);
    ButtonSum->setToolTip(zapisywalny ? tZ21("Wylicz sumy") : tZ21("Sprawdź sumy"));
    TFrmKomorkiZN::PokazStanWeryfikacji(stan);
    // Set after the base hook, so that this form's choice for the date is the last one made.
    EdDataS->setEnabled(zapisywalny);
}

QString TFrmInpZ21JB::SzablonWydruku(int wariant) const
{
    return DrukZ::SzablonZ(wariant);
}

void TFrmInpZ21JB::EksportXlsxArkusz(TEksportXlsx &xlsx, const QString &nazwa)
{
    ArkuszZ::Zapisz(xlsx, nazwa, [this](TEksportXlsx &x) { return EksportXlsxMetryka(x); }, m_modul);
}

// ---- the opener -----------------------------------------------------------------------------------------

namespace InpZ21JB {

void OtworzSprawozdanie(bool zBufora, int idBufora)
{
    // The opener gets a function that makes the form, because the form needs a session and module
    // that are already open. JednostkaGrupowa is filled in before the form is handed over. The
    // unique_ptr owns the form although it also has the main window as parent; deleting it takes
    // it off the parent's list, so it is not deleted twice.
    OtwarcieZN::Otworz(QStringLiteral("Z"), zBufora, idBufora, [](SesjaSprawozdania &sesja, TdtmSprawJB_ZN &m) {
        auto forma = std::make_unique<TFrmInpZ21JB>(sesja, m, ui::mainWindow());
        forma->JednostkaGrupowa = forma->Logika().JednostkaGrupowa();
        return std::unique_ptr<TFrmInpJB>(std::move(forma));
    });
}

} // namespace InpZ21JB
