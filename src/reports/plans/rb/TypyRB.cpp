// The declarations of the Rb report types (OpisTypuSprawozdania): one per
// type, the Rb-50 and Rb-27ZZ templates by the periods they serve.
#include "reports/plans/rb/RodzinaRB.h"
#include "reports/plans/rb/UwagiRb3x.h"
#include "reports/plans/rb/dmSprawJB_RB.h"

#include "reports/framework/OpisTypuSprawozdania.h"

namespace {

// The rules of every Rb type read the whole report, with the rows of Rb-30
// to Rb-33 at hand. An archive carries its rows under `litera` at `miejsce`,
// the columns `kolumny` of them.
OpisTypuSprawozdania typRB(const char *kod, const char *symbol, const char *tytul, const char *litera, int miejsce,
                           const QStringList &kolumny)
{
    OpisTypuSprawozdania o;
    o.kod = QString::fromLatin1(kod);
    o.rodzina = QStringLiteral("RB");
    o.tabelaGlowna = RodzinaRB::TabelaPamieci(o.kod);
    o.tabeleWierszy = {RodzinaRB::TabelaWierszy(o.kod)};
    for (const char *n : {"30", "31", "32", "33"})
        o.zrodlaWeryfikacji.append({QStringLiteral("Rb") + QLatin1String(n), QStringLiteral("MemRB") + QLatin1String(n)});
    o.weryfikacjaCalosci = true;
    o.symbol = QString::fromUtf8(symbol);
    o.symbolNaWydruk = o.symbol;
    o.tytul = QString::fromUtf8(tytul);
    o.otwieracz = QStringLiteral("Inp") + o.kod + QStringLiteral("JB.OtworzSprawozdanie");
    o.uklad = [] { return RodzinaRB().UkladPamieci(); };
    o.czlonyArchiwum = {{.tabela = o.tabeleWierszy.first(), .kod = o.kod, .plik = QString::fromLatin1(litera), .miejsce = miejsce,
                         .kolumny = kolumny}};
    // The error list shows a finding's classification, with no row to jump to.
    o.panelKlasyfikacji = OpisTypuSprawozdania::PanelKlasyfikacji::BezSkoku;
    o.etapArchiwum = OpisTypuSprawozdania::EtapArchiwum::Sprawozdania;
    o.archiwum = OpisTypuSprawozdania::Archiwum::Sprawozdan;
    // A report takes over the rows kept under its plan row earlier in the year;
    // its form reads the classification's dictionaries.
    o.poprzedniWgPlanu = true;
    o.slownikiKlasyfikacji = true;
    o.tabeleKopii = {{o.tabeleWierszy.first()}};
    return o;
}

// The columns an archive carries of the Rb-30, Rb-31 and Rb-33 rows.
const QStringList kKolumnyRb3x{"RODZ", "DZIAL", "ROZDZIAL", "KOD", "PAR", "R1", "R4", "R5"};
// The import reads the Rb-30 .. Rb-33 rows of an archive by kind, section and chapter.
const QStringList kPorzadekRb3x{"RODZ", "DZIAL", "ROZDZIAL"};

// Rb-50 and Rb-27ZZ plan rows are named after their budget part (VAL3).
const OpisTypuSprawozdania::NazwaPlanu kNazwaCzesci{.slownik = QStringLiteral("SELECT CZB_ID,NAZWA,CZESCBUDZET FROM S_CZESCIB"),
                                                    .klucz = QStringLiteral("CZB_ID"),
                                                    .polePlanu = QStringLiteral("VAL3"),
                                                    .symbol = QStringLiteral("CZESCBUDZET"),
                                                    .nazwa = QStringLiteral("NAZWA"),
                                                    .kluczLiczbowy = true};

// The plan row's values every row takes: the classification of Rb-30 ..
// Rb-33 (the kind in VAL1), the budget part of Rb-50 and Rb-27ZZ (VAL1),
// the own-revenue symbol and budget part of Rb-34 with its status "0".
using PolePlanu = OpisTypuSprawozdania::PolePlanu;
const QVector<PolePlanu> kPolaPlanuRb3x{{QStringLiteral("DZIAL"), PolePlanu::Z::DZIAL},
                                       {QStringLiteral("ROZDZIAL"), PolePlanu::Z::ROZDZIAL},
                                       {QStringLiteral("RODZ"), PolePlanu::Z::VAL1}};
const QVector<PolePlanu> kPolaPlanuCzesci{{QStringLiteral("CZESC"), PolePlanu::Z::VAL1}};
const QVector<PolePlanu> kPolaPlanuRb34{{QStringLiteral("SYMBOL"), PolePlanu::Z::VAL1},
                                       {QStringLiteral("CZESC"), PolePlanu::Z::VAL2},
                                       {QStringLiteral("STATUS"), PolePlanu::Z::VAL1, QStringLiteral("0")}};

// Rb-30 .. Rb-33 are summed in the passes over the rows of the plan chosen
// by its symbol, section and chapter.
using SumaGrupowa = OpisTypuSprawozdania::SumaGrupowa;
SumaGrupowa sumyRb3x(int kolejnosc)
{
    return {.krok = SumaGrupowa::Krok::PrzebiegiPlanu, .kolejnosc = kolejnosc, .plan = SumaGrupowa::Plan::SymbolDzialRozdzial};
}

// The plan row a buffered report is kept under, by its first row: Rb-30 ..
// Rb-33 by the period's second part, the kind and the classification; Rb-34
// by the classification, its sums (symbol "0") by "0" in each part; Rb-50 and
// Rb-27ZZ by the budget part.
using CzescKlucza = OpisTypuSprawozdania::CzescKluczaPlanu;
QVector<CzescKlucza> kluczPlanuRb3x(const QVariantMap &naglowek, const QVariantMap &wiersz)
{
    return {{QStringLiteral("OKRES2"), naglowek.value(QStringLiteral("OKRES2")), false},
            {QStringLiteral("VAL1"), wiersz.value(QStringLiteral("RODZ"))},
            {QStringLiteral("DZIAL"), wiersz.value(QStringLiteral("DZIAL"))},
            {QStringLiteral("ROZDZIAL"), wiersz.value(QStringLiteral("ROZDZIAL"))}};
}
QVector<CzescKlucza> kluczPlanuRb34(const QVariantMap &, const QVariantMap &wiersz)
{
    if (wiersz.value(QStringLiteral("SYMBOL")).toString().trimmed() == QLatin1String("0"))
        return {{QStringLiteral("VAL1"), QStringLiteral("0")},
                {QStringLiteral("DZIAL"), QStringLiteral("0")},
                {QStringLiteral("ROZDZIAL"), QStringLiteral("0")}};
    return {{QStringLiteral("DZIAL"), wiersz.value(QStringLiteral("DZIAL"))},
            {QStringLiteral("ROZDZIAL"), wiersz.value(QStringLiteral("ROZDZIAL"))}};
}
QVector<CzescKlucza> kluczPlanuCzesci(const QVariantMap &, const QVariantMap &wiersz)
{
    return {{QStringLiteral("VAL1"), wiersz.value(QStringLiteral("CZESC"))}};
}

// The paragraph an archive joined (PAR and PAR4 in PAR) is split back on the
// paragraph rows: of Rb-30 .. Rb-33 those of the codes M and G, and of X and Y
// where PAR holds a paragraph (not empty, not "100"); of Rb-34 those of M and
// G, its rows taking the symbol and status "0" the archive carries them with
// and its sums (symbol "0") no section or chapter "0"; of Rb-50 and Rb-27ZZ
// those of status "0".
using Wczytywanie = OpisTypuSprawozdania::WczytywanieArchiwum;
QString tekstPola(const QVariantMap &w, const char *pole)
{
    return w.value(QLatin1String(pole)).toString();
}
void poprawkiRb3x(const QVariantMap &w, QVariantMap &p)
{
    const QString kod = tekstPola(w, "KOD"), par = tekstPola(w, "PAR");
    if (kod == QLatin1String("M") || kod == QLatin1String("G")
        || ((kod == QLatin1String("X") || kod == QLatin1String("Y")) && !(par.isEmpty() || par == QLatin1String("100"))))
        Wczytywanie::RozdzielPar(w, p);
}
void poprawkiRb34(const QVariantMap &w, QVariantMap &p)
{
    const QString symbol = tekstPola(w, "SYMBOL"), kod = tekstPola(w, "KOD");
    p.insert(QStringLiteral("SYMBOL"), symbol.isEmpty() ? QVariant() : QVariant(symbol));
    p.insert(QStringLiteral("STATUS"), QStringLiteral("0"));
    if (kod == QLatin1String("M") || kod == QLatin1String("G"))
        Wczytywanie::RozdzielPar(w, p);
    if (symbol == QLatin1String("0"))
        for (const char *pole : {"DZIAL", "ROZDZIAL"})
            if (const QString t = tekstPola(w, pole); t.isEmpty() || t == QLatin1String("0"))
                p.insert(QLatin1String(pole), QVariant());
}
void poprawkiCzesci(const QVariantMap &w, QVariantMap &p)
{
    if (tekstPola(w, "STATUS") == QLatin1String("0"))
        Wczytywanie::RozdzielPar(w, p);
}

SzablonTypu szablon(const char *plik, QDate od = {}, QDate do_ = {})
{
    return {.plik = QString::fromLatin1(plik), .od = od, .do_ = do_};
}

// A template and its e-signed variant ("_epodpis" before ".frf").
QVector<SzablonTypu> zPodpisem(const char *nazwa, QDate od = {}, QDate do_ = {})
{
    const QString n = QString::fromLatin1(nazwa);
    return {{.plik = n + QStringLiteral(".frf"), .od = od, .do_ = do_},
            {.plik = n + QStringLiteral("_epodpis.frf"), .od = od, .do_ = do_}};
}

} // namespace

void ZadeklarujTypyRB()
{
    // Rb-30, Rb-33 and Rb-34: the form of 2009 serves the periods up to its end
    // (and the print menu's 2009 item in later ones).
    const QDate koniec2009(2009, 12, 31);
    OpisTypuSprawozdania rb30 =
        typRB("RB30", "Rb-30", "Rb-30 Sprawozdanie z wykonania planów finansowych zakładów budżetowych", "B", 20,
              kKolumnyRb3x);
    rb30.symbol2010 = QStringLiteral("Rb-30S");
    rb30.szablony = zPodpisem("jb_frSprRB30") + QVector<SzablonTypu>{szablon("jb_frSprRB30_2009.frf", {}, koniec2009)};
    rb30.uwagiWydruku = UwagiRb3x::Wypelnij;
    rb30.zrodlaBufora = {{QStringLiteral("Rb30"), rb30.tabeleWierszy.first()}};
    rb30.polaPlanu = kPolaPlanuRb3x;
    rb30.czlonyArchiwum.first().porzadek = kPorzadekRb3x;
    rb30.paczka = {.element = QStringLiteral("Rb-30"), .tabele = {rb30.tabeleWierszy.first()}};
    rb30.kolejnoscArchiwum = 14;
    rb30.opisKontroli = QStringLiteral("  Sprawozdanie: z wykonania planów finans. zakładów budżetowych JB ");
    rb30.plan = OpisTypuSprawozdania::Plan::Klasyfikacja;
    rb30.rodzajWPlanie = true;
    // Every "Rb-3" element is read as the plan report of its digit.
    rb30.odczytPaczki = {.przedrostek = QStringLiteral("Rb-3"),
                         .kodPrzedrostka = QStringLiteral("RB3"),
                         .wiersze = OpisTypuSprawozdania::OdczytPaczki::Wiersze::PlanKlasyfikacji,
                         .staryUklad = true};
    rb30.sumaGrupowa = sumyRb3x(3);
    rb30.kluczPlanu = kluczPlanuRb3x;
    rb30.wczytywanie.poprawki = poprawkiRb3x;
    rb30.przycisk = QStringLiteral("BtnInpRb30");
    rb30.otwieraWykazPlanow = true;
    rb30.przeliczanieBledow = {{.pole = QStringLiteral("chbRB30"), .napis = QStringLiteral("Rb-30"), .kolejnosc = 6}};
    rb30.kolejnoscKonsolidacji = 5;
    rb30.numerZnacznika = 8;
    TypySprawozdan::Zadeklaruj(rb30);

    OpisTypuSprawozdania rb31 =
        typRB("RB31", "Rb-31", "Rb-31 Sprawozdanie z wykonania planów finansowych gospodarstw pomocniczych", "G", 21,
              kKolumnyRb3x);
    rb31.szablony = zPodpisem("jb_frSprRB31");
    rb31.uwagiWydruku = UwagiRb3x::Wypelnij;
    rb31.zrodlaBufora = {{QStringLiteral("Rb31"), rb31.tabeleWierszy.first()}};
    rb31.polaPlanu = kPolaPlanuRb3x;
    rb31.czlonyArchiwum.first().porzadek = kPorzadekRb3x;
    rb31.kolejnoscArchiwum = 15;
    rb31.opisKontroli = QStringLiteral("  Sprawozdanie: z wykonania planów finans. gospod. pomocniczych JB ");
    rb31.plan = OpisTypuSprawozdania::Plan::Klasyfikacja;
    rb31.rodzajWPlanie = true;
    rb31.sumaGrupowa = sumyRb3x(4);
    rb31.kluczPlanu = kluczPlanuRb3x;
    rb31.wczytywanie.poprawki = poprawkiRb3x;
    rb31.przycisk = QStringLiteral("BtnInpRb31");
    rb31.przeliczanieBledow = {{.pole = QStringLiteral("chbRB31"), .napis = QStringLiteral("Rb-31"), .kolejnosc = 7}};
    rb31.kolejnoscKonsolidacji = 6;
    rb31.numerZnacznika = 9;
    TypySprawozdan::Zadeklaruj(rb31);

    OpisTypuSprawozdania rb32 =
        typRB("RB32", "Rb-32", "Rb-32 Sprawozdanie z wykonania planów finansowych środków specjalnych", "S", 22,
              {"RODZ", "DZIAL", "ROZDZIAL", "KOD", "PAR", "R1", "R4"});
    rb32.szablony = zPodpisem("jb_frSprRB32");
    rb32.uwagiWydruku = UwagiRb3x::Wypelnij;
    rb32.zrodlaBufora = {{QStringLiteral("Rb32"), rb32.tabeleWierszy.first()}};
    rb32.polaPlanu = kPolaPlanuRb3x;
    rb32.czlonyArchiwum.first().porzadek = kPorzadekRb3x;
    rb32.kolejnoscArchiwum = 16;
    rb32.opisKontroli = QStringLiteral("  Sprawozdanie z wykonania planów finans. środków specjalnych JB ");
    rb32.plan = OpisTypuSprawozdania::Plan::Klasyfikacja;
    rb32.rodzajWPlanie = true;
    rb32.kluczPlanu = kluczPlanuRb3x;
    rb32.wczytywanie.poprawki = poprawkiRb3x;
    rb32.przycisk = QStringLiteral("BtnInpRb32");
    // Opened for a unit only, up to the form of 2006.
    rb32.jednostki = OpisTypuSprawozdania::Jednostki::BezGrup;
    rb32.przyciskDo = QDate(2005, 12, 31);
    rb32.przeliczanieBledow = {{.pole = QStringLiteral("chbRB32"), .napis = QStringLiteral("Rb-32"), .kolejnosc = 8}};
    rb32.kolejnoscKonsolidacji = 7;
    rb32.numerZnacznika = 10;
    TypySprawozdan::Zadeklaruj(rb32);

    OpisTypuSprawozdania rb33 =
        typRB("RB33", "Rb-33", "Rb-33 Spr. z wyk. planów finansowych funduszy celowych nie posiadających osobowości prawnej",
              "C", 23, kKolumnyRb3x);
    rb33.szablony = zPodpisem("jb_frSprRB33") + QVector<SzablonTypu>{szablon("jb_frSprRB33_2009.frf", {}, koniec2009)};
    rb33.uwagiWydruku = UwagiRb3x::Wypelnij;
    rb33.zrodlaBufora = {{QStringLiteral("Rb33"), rb33.tabeleWierszy.first()}};
    rb33.polaPlanu = kPolaPlanuRb3x;
    rb33.czlonyArchiwum.first().porzadek = kPorzadekRb3x;
    rb33.kolejnoscArchiwum = 17;
    rb33.opisKontroli = QStringLiteral("  Sprawozdanie z wykonania planów finans. funduszy celowych bez os. prawnej JB ");
    rb33.plan = OpisTypuSprawozdania::Plan::Klasyfikacja;
    rb33.sumaGrupowa = sumyRb3x(5);
    rb33.kluczPlanu = kluczPlanuRb3x;
    rb33.wczytywanie.poprawki = poprawkiRb3x;
    rb33.przycisk = QStringLiteral("BtnInpRb33");
    rb33.przeliczanieBledow = {{.pole = QStringLiteral("chbRB33"), .napis = QStringLiteral("Rb-33"), .kolejnosc = 9}};
    rb33.kolejnoscKonsolidacji = 8;
    rb33.numerZnacznika = 11;
    TypySprawozdan::Zadeklaruj(rb33);

    OpisTypuSprawozdania rb34 =
        typRB("RB34", "Rb-34", "Rb-34 ", "M", 24, {"RODZ=SYMBOL", "DZIAL", "ROZDZIAL", "KOD", "PAR", "R1", "R4"});
    rb34.szablony = zPodpisem("jb_frSprRB34") + QVector<SzablonTypu>{szablon("jb_frSprRB34_2009.frf", {}, koniec2009)};
    // An Rb-34 plan row is named after its own-revenue symbol (VAL1).
    rb34.nazwaPlanu = {.slownik = QStringLiteral("SELECT SYMBOL,OPIS FROM S_SYMDOCHWLAS"),
                       .klucz = QStringLiteral("SYMBOL"),
                       .polePlanu = QStringLiteral("VAL1"),
                       .symbol = QStringLiteral("SYMBOL"),
                       .nazwa = QStringLiteral("OPIS")};
    rb34.polaPlanu = kPolaPlanuRb34;
    rb34.kolejnoscArchiwum = 18;
    // Under the balance positions' letter of the statements' archive, told from them by a field.
    rb34.czlonyArchiwum.first().pole = QStringLiteral("R1");
    rb34.czlonyArchiwum.first().warunek = QStringLiteral("STATUS='0'");
    rb34.wstrzymanyCzastkowy = true;
    // The archive control has always described it as Rb-32.
    rb34.opisKontroli = rb32.opisKontroli;
    rb34.plan = OpisTypuSprawozdania::Plan::DochodyWlasne;
    // From 2012 a new period's plan list takes the summary plan rows alone.
    rb34.czastkowePrzepisywaneDo = QDate(2011, 12, 31);
    // Its rows may name one paragraph twice under a code.
    rb34.paragrafPowtarzalny = true;
    // A summary Rb-34 names no symbol, section or chapter: its plan is "0".
    rb34.odczytPaczki = {.planZbiorczy = QStringLiteral("0")};
    // Its plans are by symbol alone, its rows of status "0" alone.
    rb34.sumaGrupowa = {.krok = SumaGrupowa::Krok::PrzebiegiPlanu, .kolejnosc = 6, .status0 = true, .plan = SumaGrupowa::Plan::Symbol};
    rb34.kluczPlanu = kluczPlanuRb34;
    rb34.wczytywanie.poprawki = poprawkiRb34;
    rb34.przycisk = QStringLiteral("BtnInpRb34");
    rb34.przyciskOd = QDate(2005, 6, 30);   // from its form of 2005
    rb34.przeliczanieBledow = {{.pole = QStringLiteral("chbRB34"), .napis = QStringLiteral("Rb-34"), .kolejnosc = 10}};
    rb34.poczatekWzoru2005 = rb34.przyciskOd;   // its launcher opens it from that form on
    rb34.parametrStaly = [](const QDate &) {
        return OpisTypuSprawozdania::ParametrStaly{.nazwa = QStringLiteral("SUMY_ROZP"), .opis = QStringLiteral("sumy według rozporządzenia")};
    };
    rb34.numerZnacznika = 12;
    TypySprawozdan::Zadeklaruj(rb34);

    // Rb-50: the layout of the period, plain, e-signed and rounded to złoty.
    const QDate wzor2005(2005, 9, 30), od2014(2014, 1, 1), od2017_12(2017, 12, 1);
    OpisTypuSprawozdania rb50 = typRB("RB50", "Rb-50", "Sprawozdanie Rb-50", "E", 12,
                                     {"CZESC", "SYMBOL", "KODN", "KOD", "DZIAL", "ROZDZIAL", "STATUS", "PAR", "KW1", "KW2"});
    rb50.szablony = zPodpisem("jb_frSprRB50_1", {}, wzor2005.addDays(-1))
        + QVector<SzablonTypu>{szablon("jb_frSprRB50_zl_1.frf", {}, wzor2005.addDays(-1))}
        + zPodpisem("jb_frSprRB50_5", wzor2005, od2014.addDays(-1))
        + QVector<SzablonTypu>{szablon("jb_frSprRB50_zl.frf", wzor2005, od2014.addDays(-1))}
        + zPodpisem("jb_frSprRB50_6", od2014, od2017_12.addDays(-1))
        + QVector<SzablonTypu>{szablon("jb_frSprRB50_6_zl.frf", od2014, od2017_12.addDays(-1))}
        + zPodpisem("jb_frSprRB50", od2017_12)
        + QVector<SzablonTypu>{szablon("jb_frSprRB50_zl.frf", od2017_12)};
    rb50.nazwaPlanu = kNazwaCzesci;
    rb50.polaPlanu = kPolaPlanuCzesci;
    // Signed in two parts: the revenue rows and the expenditure rows.
    rb50.czesciPodpisu = {QStringLiteral("D"), QStringLiteral("W")};
    rb50.kolejnoscArchiwum = 19;
    // Rb-50 and Rb-27ZZ have an archive of their own, their members under the
    // letters of Rb-Z's annexes, told from them by a field.
    rb50.czlonyArchiwum.first().pole = QStringLiteral("KW1");
    rb50.archiwum = OpisTypuSprawozdania::Archiwum::Planow;
    rb50.opisKontroli = QStringLiteral("  Sprawozdanie Rb-50 JB ");
    rb50.plan = OpisTypuSprawozdania::Plan::CzescBudzetu;
    // Read from packages ("Rb-50", the symbol of its rows after it), not
    // written to them: its rows, and the expenditure of parts A and B.
    const QStringList kolumnyRb50 = {QStringLiteral("Dzial"), QStringLiteral("DZIAL"), QStringLiteral("Rozdzial"),
                                    QStringLiteral("ROZDZIAL"), QStringLiteral("Paragraf"), QStringLiteral("PAR"),
                                    QStringLiteral("P4"), QStringLiteral("PAR4"), QStringLiteral("P"),
                                    QStringLiteral("KW1"), QStringLiteral("W"), QStringLiteral("KW2"),
                                    QStringLiteral("Uwagi"), QStringLiteral("UWAGI")};
    // "Rb-50D": the letter after the element is the symbol of its rows.
    rb50.odczytPaczki = {.element = QStringLiteral("Rb-50"),
                         .przedrostek = QStringLiteral("Rb-50"),
                         .wiersze = OpisTypuSprawozdania::OdczytPaczki::Wiersze::PlanDysponenta,
                         .sekcje = {{.element = QStringLiteral("Pozycje"), .tabela = rb50.tabeleWierszy.at(0), .kolumny = kolumnyRb50},
                                    {.element = QStringLiteral("WydatkiA"), .tabela = rb50.tabeleWierszy.at(0), .kolumny = kolumnyRb50},
                                    {.element = QStringLiteral("WydatkiB"), .tabela = rb50.tabeleWierszy.at(0), .kolumny = kolumnyRb50}}};
    rb50.sumaGrupowa = {.krok = SumaGrupowa::Krok::ParyKodow, .kolejnosc = 7, .status0 = true, .plan = SumaGrupowa::Plan::Symbol};
    rb50.kluczPlanu = kluczPlanuCzesci;
    rb50.wczytywanie.poprawki = poprawkiCzesci;
    rb50.przycisk = QStringLiteral("BtnInpRb50");
    rb50.otwieraWykazPlanow = true;
    rb50.przeliczanieBledow = {{.pole = QStringLiteral("ChbRB50"), .napis = QStringLiteral("Rb-50"), .kolejnosc = 11}};
    rb50.kolejnoscKonsolidacji = 9;
    // A report begun takes its earlier one's rows up to KW1 and PAR4, the classification checked.
    rb50.kopiaPoprzedniego = {.doKolumny = QStringLiteral("KW1"), .dalsze = {QStringLiteral("PAR4")}, .klasyfikacjaPlanu = true};
    rb50.numerZnacznika = 14;
    TypySprawozdan::Zadeklaruj(rb50);

    // Rb-27ZZ with its supplementary DU rows.
    OpisTypuSprawozdania rbzz = typRB("RBZZ", "Rb-ZZ", "Sprawozdanie Rb-27ZZ", "L", 13,
                                     {"CZESC", "DZIAL", "ROZDZIAL", "STATUS", "PAR", "R1", "R2", "R4", "R11", "R12", "R10", "R5", "R6"});
    rbzz.tabeleWierszy << QStringLiteral("JBRBZZDU");
    rbzz.kodyWierszy = {{.kod = rbzz.kod, .tabela = rbzz.tabeleWierszy.first()},
                        {.kod = QStringLiteral("RBZZDU"), .tabela = QStringLiteral("JBRBZZDU")}};
    rbzz.czlonyArchiwum.first().pole = QStringLiteral("R1");
    // The DU rows from the periods ending on 2006-06-01 on.
    rbzz.czlonyArchiwum.append({.tabela = QStringLiteral("JBRBZZDU"), .kod = QStringLiteral("RBZZDU"), .plik = QStringLiteral("_"),
                                .pole = QStringLiteral("R2"), .miejsce = 14, .od = QDate(2006, 6, 1),
                                .kolumny = {"REGON", "REGON_2", "WK", "PK", "GK", "GT", "PT", "ROK", "KWARTAL", "DAT_SKW", "DU",
                                            "UWAGI", "CZESC", "DZIAL", "ROZDZIAL", "STATUS", "R2", "R5", "R6"}});
    rbzz.tabeleDodatkowe = {QStringLiteral("MemRBZZdu")};
    rbzz.szablony = zPodpisem("jb_frSprRBZZ_5", {}, od2014.addDays(-1)) + zPodpisem("jb_frSprRBZZ", od2014);
    rbzz.nazwaPlanu = kNazwaCzesci;
    rbzz.polaPlanu = kPolaPlanuCzesci;   // both row codes
    rbzz.paczka = {.element = QStringLiteral("Rb-27ZZ"), .tabele = rbzz.tabeleWierszy};
    rbzz.kolejnoscArchiwum = 20;
    rbzz.archiwum = OpisTypuSprawozdania::Archiwum::Planow;
    rbzz.opisKontroli = QStringLiteral("  Sprawozdanie Rb-27ZZ JB ");
    rbzz.plan = OpisTypuSprawozdania::Plan::CzescBudzetu;
    // The revenue rows, then the receivables of parts A and B as DU rows.
    const QStringList kolumnyRbzz = {
        QStringLiteral("Dzial"), QStringLiteral("DZIAL"), QStringLiteral("Rozdzial"), QStringLiteral("ROZDZIAL"),
        QStringLiteral("Paragraf"), QStringLiteral("PAR"), QStringLiteral("P4"), QStringLiteral("PAR4"), QStringLiteral("PL"),
        QStringLiteral("R1"), QStringLiteral("NA"), QStringLiteral("R2"), QStringLiteral("DW"), QStringLiteral("R4"),
        QStringLiteral("DJ"), QStringLiteral("R11"), QStringLiteral("DP"), QStringLiteral("R12"), QStringLiteral("NO"),
        QStringLiteral("R10"), QStringLiteral("NZ"), QStringLiteral("R5"), QStringLiteral("NP"), QStringLiteral("R6"),
        QStringLiteral("Uwagi"), QStringLiteral("UWAGI")};
    rbzz.odczytPaczki = {
        .wiersze = OpisTypuSprawozdania::OdczytPaczki::Wiersze::CzesciLaczone,
        .staryUklad = true,
        .sekcje = {{.element = QStringLiteral("Pozycje"), .tabela = rbzz.tabeleWierszy.at(0), .kolumny = kolumnyRbzz},
                   {.element = QStringLiteral("NaleznosciA"), .tabela = rbzz.tabeleWierszy.at(1), .kolumny = kolumnyRbzz,
                    .wartosci = {QStringLiteral("DU"), QStringLiteral("A")}},
                   {.element = QStringLiteral("NaleznosciB"), .tabela = rbzz.tabeleWierszy.at(1), .kolumny = kolumnyRbzz,
                    .wartosci = {QStringLiteral("DU"), QStringLiteral("B")}}}};
    rbzz.sumaGrupowa = {.krok = SumaGrupowa::Krok::ZListami, .kolejnosc = 8, .status0 = true, .plan = SumaGrupowa::Plan::Symbol};
    rbzz.tabeleKopii.append({QStringLiteral("JBRBZZDU")});
    rbzz.kluczPlanu = kluczPlanuCzesci;
    // The DU rows are read on their own, under the plan rows of their parts,
    // their paragraphs as they came; never from their file alone.
    rbzz.wczytywanie = {.poprawki = poprawkiCzesci, .zalaczniki = Wczytywanie::Zalaczniki::Osobno};
    rbzz.zalacznikiTylkoZTypem = {QStringLiteral("RBZZDU")};
    rbzz.przycisk = QStringLiteral("BtnInpRb27ZZ");
    rbzz.przeliczanieBledow = {{.pole = QStringLiteral("ChbRBZZ"), .napis = QStringLiteral("Rb-27ZZ"), .kolejnosc = 12}};
    rbzz.kolejnoscKonsolidacji = 10;
    rbzz.kopiaPoprzedniego = {.doKolumny = QStringLiteral("R1")};
    rbzz.numerZnacznika = 15;
    TypySprawozdan::Zadeklaruj(rbzz);
}
