/*
 * Describes the Rb-30 to Rb-34 forms as data and calculates their sums. OkresRb3x::Dla turns the
 * end date of a period into flags, and UkladRb3x::Dla passes them to the builder of the type,
 * which returns tabs, sections, fixed rows, sum rules and cell locks. The lookups and Przelicz
 * then work from that layout alone, with no branches by report type. The rules run in list order
 * on the rows handed in, so a rule that reads another total must stand after it. The print
 * sections in SekcjeRB3x.cpp are a separate list and must be kept in step with the rows here.
 */
#include "reports/plans/rb3x/UkladRb3x.h"

#include "core/TProfile.h"
#include "core/PrzelacznikIni.h"
#include "platform/base/Errors.h"

#include <QRegularExpression>
#include <cmath>

namespace {

const QString R1 = QStringLiteral("R1"), R4 = QStringLiteral("R4"), R5 = QStringLiteral("R5");

// Rounds to two decimals, halves away from zero. It removes the binary remainder of adding
// amounts: 0.1 + 0.2 becomes 0.3 and not 0.30000000000000004.
double doGrosza(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// Gives the place of an amount field in the r array of a row, or -1 for another name. The
// component loop in Przelicz has the same order written out (0 is R1, 1 is R4, 2 is R5), so the
// two must change together.
int indeksKwoty(const QString &pole)
{
    if (pole == R1)
        return 0;
    if (pole == R4)
        return 1;
    if (pole == R5)
        return 2;
    return -1;
}

// Codes are plain ASCII and pass through fromLatin1. The label comes as a QString because it holds
// Polish letters. An empty par is used for the control rows H and N, whose PAR is filled with a
// number by Przelicz.
WierszRb3x w(const char *kod, const char *par = "", const QString &etykieta = {})
{
    return WierszRb3x{QString::fromLatin1(kod), QString::fromLatin1(par), etykieta};
}

// The columns of a paragraph section and of the fixed rows under it.
QVector<KolumnaRb3x> kolumnyKwot(bool paragrafy, bool czwarta, bool r5, const QString &tytulR5)
{
    // PAR gives up some width (120 instead of 140) when the narrow PAR4 column follows it.
    QVector<KolumnaRb3x> k{{QStringLiteral("KOD"), QStringLiteral("Kod"), 30},
                           {QStringLiteral("PAR"), QStringLiteral("Paragraf"), czwarta ? 120 : 140}};
    if (paragrafy && czwarta)
        k.append({QStringLiteral("PAR4"), QStringLiteral(" "), 25});
    k.append({R1, QStringLiteral("Plan (R1)"), 130});
    k.append({R4, QStringLiteral("Wykonanie (R4)"), 130});
    if (r5)
        k.append({R5, tytulR5, 130});
    return k;
}

// Described sections have no R5 column in any period. WYSZ shows the label of the row, and the
// headings of R1 and R4 come from the caller because they mean plan and execution on some tabs and
// opening and closing state on others.
QVector<KolumnaRb3x> kolumnyOpisane(const QString &tytulR1, const QString &tytulR4)
{
    return {{QStringLiteral("KOD"), QStringLiteral("Kod"), 30},
            {QStringLiteral("PAR"), QStringLiteral("Symbol"), 50},
            {QStringLiteral("WYSZ"), QStringLiteral("Wyszczególnienie"), 380},
            {R1, tytulR1, 120},
            {R4, tytulR4, 120}};
}

// A section whose rows come from the report data, so its wiersze list stays empty and the section
// is known by its letter kod. The callers pass klasyfikacja D for revenue and receivables and W
// for costs and liabilities.
SekcjaRb3x paragrafy(const char *tabela, const char *siatka, const char *kod, QChar klasyfikacja, bool czwarta, bool r5,
                     const QString &tytulR5)
{
    SekcjaRb3x s;
    s.tabela = QString::fromLatin1(tabela);
    s.siatka = QString::fromLatin1(siatka);
    s.rodzaj = RodzajSekcji::Paragrafy;
    s.kod = QString::fromLatin1(kod);
    s.klasyfikacja = klasyfikacja;
    s.czwarta = czwarta;
    s.r5 = r5;
    s.kolumny = kolumnyKwot(true, czwarta, r5, tytulR5);
    return s;
}

// A section with a set list of rows. Its kod stays empty, because the rows may carry different
// letters (I, K, H and L on tab A) and each row holds its own.
SekcjaRb3x stale(const char *tabela, const char *siatka, QVector<WierszRb3x> wiersze, bool r5, const QString &tytulR5)
{
    SekcjaRb3x s;
    s.tabela = QString::fromLatin1(tabela);
    s.siatka = QString::fromLatin1(siatka);
    s.rodzaj = RodzajSekcji::Stale;
    s.wiersze = std::move(wiersze);
    s.r5 = r5;
    s.kolumny = kolumnyKwot(false, false, r5, tytulR5);
    return s;
}

// Like stale, but the rows have labels. The rodzaj Opisane matters beyond the display: Etykieta
// searches only sections of this kind.
SekcjaRb3x opisane(const char *tabela, const char *siatka, QVector<WierszRb3x> wiersze, const QString &tytulR1,
                   const QString &tytulR4)
{
    SekcjaRb3x s;
    s.tabela = QString::fromLatin1(tabela);
    s.siatka = QString::fromLatin1(siatka);
    s.rodzaj = RodzajSekcji::Opisane;
    s.wiersze = std::move(wiersze);
    s.kolumny = kolumnyOpisane(tytulR1, tytulR4);
    return s;
}

// A component that adds the rows of a section together. The empty column list means that all three
// amounts take part.
SkladnikSumy wszystkie(const char *kod)
{
    return SkladnikSumy{QString::fromLatin1(kod), QString(), true, {}, 1.0};
}

SkladnikSumy wiersz(const char *kod, const char *par, QStringList kolumny = {}, double znak = 1.0)
{
    return SkladnikSumy{QString::fromLatin1(kod), QString::fromLatin1(par), false, std::move(kolumny), znak};
}

const QString tytulNaleznosci = QStringLiteral("Należności (R5)");
const QString tytulZobowiazan = QStringLiteral("Zobowiązania (R5)");

// Tab A of the Rb-30, Rb-31 and Rb-33: the revenue paragraphs, then the fixed
// rows (I 110 first on the 2005 form), with receivables (R5) after 2005.
ZakladkaRb3x przychodyA(const OkresRb3x &o, const QVector<WierszRb3x> &stale_)
{
    // R5 is present only when the 2005 form is not in use, that is for periods ending before 30
    // September 2005.
    const bool r5 = !o.wzor2005;
    ZakladkaRb3x a{QStringLiteral("TabSheetA"), QStringLiteral("A. Przychody"), QStringLiteral("A. Przychody"),
                   QStringLiteral("A.Przychody"), {}};
    // The fourth digit of a revenue paragraph has its own column only from 2004 on, while the cost
    // section on tab B has it in every period.
    a.sekcje << paragrafy("TblA", "GridA", "G", QLatin1Char('D'), o.od2004, r5, tytulNaleznosci);
    QVector<WierszRb3x> a1;
    if (o.wzor2005)
        a1 << w("I", "110");
    a1 << stale_;
    a.sekcje << stale("TblA1", "GridA1", a1, r5, tytulNaleznosci);
    return a;
}

// Tab B of the same forms: the cost paragraphs, then the fixed rows (those of
// the 2005 form first), with liabilities (R5) after 2005.
ZakladkaRb3x kosztyB(const OkresRb3x &o, const QVector<WierszRb3x> &wzor2005, const QVector<WierszRb3x> &stale_)
{
    const bool r5 = !o.wzor2005;
    ZakladkaRb3x b{QStringLiteral("TabSheetB"), QStringLiteral("B. Koszty"), QStringLiteral("B. Koszty i inne obciążenia"),
                   QStringLiteral("B.Koszty"), {}};
    b.sekcje << paragrafy("TblB", "GridB", "M", QLatin1Char('W'), true, r5, tytulZobowiazan);
    QVector<WierszRb3x> b1;
    // The rows of the 2005 form go before the others, and the order of this list is the order of
    // the rows in the section.
    if (o.wzor2005)
        b1 << wzor2005;
    b1 << stale_;
    b.sekcje << stale("TblB1", "GridB1", b1, r5, tytulZobowiazan);
    return b;
}

// ---- Rb-30 ---------------------------------------------------------------------------------------------

QVector<WierszRb3x> wierszeStanuRb30(const OkresRb3x &o)
{
    QVector<WierszRb3x> r;
    r << w("W", "010", QStringLiteral("Środki pieniężne (w tym środki w kasie)"));
    // The two forms number the liabilities differently: W 040 to W 043 here, W 050 to W 053 in the
    // older form. The rule for W 070 in rb30 makes the same choice, so a change of these codes
    // must be made in both places.
    if (o.wzor2005) {
        r << w("W", "020", QStringLiteral("Należności netto"))
          << w("W", "021", QStringLiteral("Kwota odpisu aktualizującego należności"))
          << w("W", "022", o.od2014 ? QStringLiteral("Odsetki od należności niezapłaconych w terminie (nieobjęte odpisem "
                                                     "aktualizującym)")
                                    : QStringLiteral("Kwota odsetek od należności niezapłaconych w terminie"));
        // W 023 and W 044 need no check of their own for the 2005 form, since a period from 2014
        // on has that flag as well.
        if (o.od2014)
            r << w("W", "023", QStringLiteral("Należności netto wymagalne"));
        r << w("W", "030", QStringLiteral("Pozostałe środki obrotowe"))
          << w("W", "040", QStringLiteral("Zobowiązania i inne rozliczenia"))
          << w("W", "041", QStringLiteral("w tym: wobec inwest. finans. z środków własnych"))
          << w("W", "042", QStringLiteral("    wobec inwestycji finansowanych z dotacji"))
          << w("W", "043", QStringLiteral("    wobec inwestycji finans. z środków z innych źródeł"));
        if (o.od2014)
            r << w("W", "044", QStringLiteral("Zobowiązania wymagalne"));
        r << w("W", "070", QStringLiteral("Stan środków obrotowych netto(W010+W020+W030-W040)"))
          << w("W", "080", QStringLiteral("Należności od pracowników"))
          << w("W", "081", QStringLiteral("Należności z tytułu sprzedaży dóbr i usług"))
          << w("W", "090", QStringLiteral("Zobowiązania z tytułu wynagrodzeń"))
          << w("W", "091", QStringLiteral("Zobowiązania z tytułu składek na ubezpieczenia społeczne"))
          << w("W", "092", QStringLiteral("w tym z tytułu: składek na FUS"))
          << w("W", "093", QStringLiteral("    składek na Fundusz Pracy"))
          << w("W", "094", QStringLiteral("Zobowiązania z tytułu zakupu dóbr i usług"));
    } else {
        r << w("W", "020", QStringLiteral("Należności")) << w("W", "030", QStringLiteral("Pozostałe środki obrotowe"))
          << w("W", "050", QStringLiteral("Zobowiązania i inne rozliczenia"))
          << w("W", "051", QStringLiteral("w tym: wobec inwest. finans. ze środków własnych"))
          << w("W", "052", QStringLiteral("    wobec inwestycji finansowanych z dotacji"))
          << w("W", "053", QStringLiteral("    wobec inwestycji finans. ze środków z innych źródeł"))
          << w("W", "070", QStringLiteral("Stan środków obrotowych netto(W010+W020+W030-W050)"));
    }
    return r;
}

// U 100 is not typed in but summed from U 201 to U 204 by a rule in rb30. U 200 and U 300 are
// headings of the rows that follow, and the locks at the end of rb30 close their amounts on the
// 2005 form.
QVector<WierszRb3x> wierszeInwestycjiRb30()
{
    return {w("U", "100", QStringLiteral("Wydatki inwestycyjne")),
            w("U", "200", QStringLiteral("Zródła sfinansowania wydatków inwestycyjnych:")),
            w("U", "201", QStringLiteral(" - środki z lat ubiegłych")),
            w("U", "202", QStringLiteral(" - dotacje celowe")),
            w("U", "203", QStringLiteral(" - środki własne")),
            w("U", "204", QStringLiteral(" - inne środki")),
            w("U", "300", QStringLiteral("Zobowiązania dotyczące inwestycji:")),
            w("U", "301", QStringLiteral(" - na początek okresu sprawozdawczego")),
            w("U", "302", QStringLiteral(" - na koniec okresu sprawozdawczego")),
            w("U", "303", QStringLiteral("Zobowiązania wobec budżetu z tytułu zwrotu dotacji na inwestycje"))};
}

QVector<WierszRb3x> wierszeRozliczeniaRb30(bool z102)
{
    QVector<WierszRb3x> r{w("Z", "100", QStringLiteral("Podatek dochodowy od osób prawnych")),
                          w("Z", "101", QStringLiteral("Wpłata nadwyżki środków obrotowych"))};
    if (z102)
        r << w("Z", "102", QStringLiteral("Podatek VAT od otrzymanych dotacji przedmiotowych"));
    return r;
}

UkladRb3x rb30(const OkresRb3x &o)
{
    UkladRb3x u;
    u.symbol = QStringLiteral("Rb-30");
    u.tytul = QStringLiteral("Sprawozdanie z wykonania planów finansowych zakładów budżetowych");
    ZakladkaRb3x a = przychodyA(o, {w("K", "100"), w("H"), w("K", "110"), w("L", "190")});

    QVector<WierszRb3x> b1{w("P", "100"), w("N"), w("P", "110"), w("P", "120"), w("P", "130"), w("S", "190")};
    // T 140 is shown from 2014 but takes no part in the sum S 190.
    if (o.od2014)
        b1 << w("T", "140");
    ZakladkaRb3x b = kosztyB(o, {w("J", "100"), w("I", "100")}, b1);

    ZakladkaRb3x c{QStringLiteral("TabSheetC"), QStringLiteral("C. Stan"),
                   QStringLiteral("C. Stan na początek i koniec\r\nokresu sprawozdawczego"), QStringLiteral("C.Stan"), {}};
    c.sekcje << opisane("TblC", "GridC", wierszeStanuRb30(o), QStringLiteral("początek okresu"),
                        QStringLiteral("koniec okresu"));
    ZakladkaRb3x d1{QStringLiteral("TabSheetD1"), QStringLiteral("D.1. Finansowanie inwestycji"),
                    QStringLiteral("D.1. Informacja o finansowaniu inwestycji zakładu budżetowego"),
                    QStringLiteral("D1.Finansowanie inwestycji"), {}};
    d1.sekcje << opisane("TblD1", "GridD1", wierszeInwestycjiRb30(), QStringLiteral("Plan (R1)"),
                         QStringLiteral("Wykonanie (R4)"));
    ZakladkaRb3x d2{QStringLiteral("TabSheetD2"), QStringLiteral("D.2. Rozliczenie kasowe z budżetem"),
                    QStringLiteral("D.2. Informacja o rozliczeniu kasowym z budżetem - \r\nw okresie od dnia 1 stycznia do "
                                   "końca roku  budżetowego"),
                    QStringLiteral("D2.Rozliczenie kasowe z budźetem"), {}};
    // Z 102 exists only for periods ending from 30 September 2005 to 31 December 2017.
    d2.sekcje << opisane("TblD2", "GridD2", wierszeRozliczeniaRb30(o.wzor2005 && !o.od2018),
                         QStringLiteral("za poprz. r. budż.(R1)"), QStringLiteral("za okr. sprawozd. (R4)"));
    u.zakladki = {a, b, c, d1, d2};

    // A: H = G + I 110 (R1, R4) + K 100; L = H + K 110.
    RegulaSumy h{QStringLiteral("A"), QStringLiteral("H"), QString(), {wszystkie("G")}, QStringLiteral("G")};
    // H has an empty par in its rule and "G" as its control section: the row is found by its
    // letter, its amounts are summed, and its PAR then receives the control number counted from
    // the G rows.
    if (o.wzor2005)
        h.skladniki << wiersz("I", "110", {R1, R4});
    h.skladniki << wiersz("K", "100");
    RegulaSumy l{QStringLiteral("A"), QStringLiteral("L"), QStringLiteral("190"), {wiersz("H", ""), wiersz("K", "110")}, {}};
    // B: N = M + J 100 (R4) + I 100 (R1, R4) + P 100; S = N + P 110 + P 120 + P 130.
    RegulaSumy n{QStringLiteral("B"), QStringLiteral("N"), QString(), {wszystkie("M")}, QStringLiteral("M")};
    // J 100 gives only its execution, which agrees with the lock below that closes its plan cell.
    if (o.wzor2005)
        n.skladniki << wiersz("J", "100", {R4}) << wiersz("I", "100", {R1, R4});
    n.skladniki << wiersz("P", "100");
    RegulaSumy s{QStringLiteral("B"),
                 QStringLiteral("S"),
                 QStringLiteral("190"),
                 {wiersz("N", ""), wiersz("P", "110"), wiersz("P", "120"), wiersz("P", "130")},
                 {}};
    // C: W 070 = W 010 + W 020 + W 030 - W 040 (W 050 before the 2005 form).
    RegulaSumy w070{QStringLiteral("C"),
                    QStringLiteral("W"),
                    QStringLiteral("070"),
                    {wiersz("W", "010"), wiersz("W", "020"), wiersz("W", "030"),
                     wiersz("W", o.wzor2005 ? "040" : "050", {}, -1.0)},
                    {}};
    // D.1: U 100 = U 201 + U 202 + U 203 + U 204.
    RegulaSumy u100{QStringLiteral("D1"),
                    QStringLiteral("U"),
                    QStringLiteral("100"),
                    {wiersz("U", "201"), wiersz("U", "202"), wiersz("U", "203"), wiersz("U", "204")},
                    {},
                    {R1, R4}};
    // H stands before L and N before S, because L and S read the totals just written. With G rows
    // of 100.10 and 200.20, K 100 of 50.00 and K 110 of 20.00, H becomes 350.30 and then L becomes
    // 370.30.
    u.reguly = {h, l, n, s, w070, u100};
    u.grupyPokazania = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D1")};
    // D1 is left out of this list, so a Przelicz call limited to these groups doesn't recalculate
    // U 100.
    u.grupyZbiorcze = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};

    // On the 2005 form the headings U 200 and U 300 are closed completely, and U 301 to U 303 only
    // in the plan column. The last field of each lock is true, which means that the whole row code
    // must match.
    if (o.wzor2005) {
        u.blokady << BlokadaKomorek{QStringLiteral("J"), QStringLiteral("100"), {R1}, true};
        u.blokady << BlokadaKomorek{QStringLiteral("U"), QStringLiteral("200"), {R1, R4, R5}, true};
        u.blokady << BlokadaKomorek{QStringLiteral("U"), QStringLiteral("300"), {R1, R4, R5}, true};
        for (const char *p : {"301", "302", "303"})
            u.blokady << BlokadaKomorek{QStringLiteral("U"), QString::fromLatin1(p), {R1}, true};
    } else {
        // The last field is false, so "3" is a prefix: the plan cell of U 300, U 301, U 302 and U
        // 303 is closed by this one entry. U 200 stays open on this form.
        u.blokady << BlokadaKomorek{QStringLiteral("U"), QStringLiteral("3"), {R1}, false};
    }
    return u;
}

// ---- Rb-31 ---------------------------------------------------------------------------------------------

UkladRb3x rb31(const OkresRb3x &o, bool blokadaC)
{
    UkladRb3x u;
    u.symbol = QStringLiteral("Rb-31");
    u.tytul = QStringLiteral("Sprawozdanie z wykonania planów finansowych gospodarstw pomocniczych");
    u.blokadaC = blokadaC;
    ZakladkaRb3x a = przychodyA(o, {w("K", "100"), w("H")});
    ZakladkaRb3x b = kosztyB(o, {w("I", "100")}, {w("P", "100"), w("N")});

    ZakladkaRb3x c{QStringLiteral("TabSheetC"), QStringLiteral("C. Rozliczenie  wyniku"),
                   QStringLiteral("Rozliczenie  wyniku"), QStringLiteral("C.Rozliczenie wyniku"), {}};
    c.sekcje << opisane("TblC", "GridC",
                        {w("S", "100", QStringLiteral("Wynik finansowy brutto  (H - N)")),
                         w("Q", "110", QStringLiteral("Podatek dochodowy od osób prawnych (ustalony)")),
                         w("Q", "111", QStringLiteral("  kwota zwolnienia od podatku dochodowego")),
                         w("Q", "120", QStringLiteral("Inne obciążenia wyniku finansowego")),
                         w("R", "200", QStringLiteral("Zysk do podziału  (S100-Q110-Q120)")),
                         w("R", "210", QStringLiteral("  wpłata  do budżetu")),
                         w("R", "100", QStringLiteral("zysk pozostający w gospodarstwie pomocniczym")),
                         w("R", "110", QStringLiteral("Strata  -  ze znakiem minus"))},
                        QStringLiteral("Plan (R1)"), QStringLiteral("Wykonanie (R4)"));
    ZakladkaRb3x d{QStringLiteral("TabSheetD"), QStringLiteral("D. Podział zysku"),
                   QStringLiteral("D. Podział zysku pozostającego w gospodarstwie lub pokrycie straty"),
                   QStringLiteral("D.Podział zysku"), {}};
    d.sekcje << opisane("TblD", "GridD",
                        {w("T", "100", QStringLiteral(" - zysk")), w("T", "200", QStringLiteral(" - strata")),
                         w("T", "120", QStringLiteral("Zwiększenie środków obrotowych")),
                         w("T", "130", QStringLiteral("Dofinansowanie inwestycji")),
                         w("T", "140", QStringLiteral("Inne cele")),
                         w("T", "210", QStringLiteral("Zmniejszenie środków obrotowych na pokrycie ujemnego wyniku "
                                                      "finansowego"))},
                        QStringLiteral("Plan (R1)"), QStringLiteral("Wykonanie (R4)"));
    QVector<WierszRb3x> e;
    e << w("W", "010", QStringLiteral("Środki pieniężne (w tym środki w kasie)"))
      << w("W", "020", o.wzor2005 ? QStringLiteral("Należności netto") : QStringLiteral("Należności"));
    if (o.wzor2005)
        e << w("W", "021", QStringLiteral("Kwota odpisu aktualizującego należności"))
          << w("W", "022", QStringLiteral("Kwota odsetek od należności niezapłaconych w terminie"));
    e << w("W", "030", QStringLiteral("Pozostałe środki obrotowe")) << w("W", "040", QStringLiteral("Zobowiązania"))
      << w("W", "070", o.wzor2005 ? QStringLiteral("Stan środków obrotowych netto (W010+W020+W030-W040)")
                                  : QStringLiteral("Stan środków obrotowych netto"));
    if (o.wzor2005)
        e << w("W", "080", QStringLiteral("Należności od pracowników"))
          << w("W", "081", QStringLiteral("Należności z tytułu sprzedaży dóbr i usług"))
          << w("W", "090", QStringLiteral("Zobowiązania z tytułu wynagrodzeń"))
          << w("W", "091", QStringLiteral("Zobowiązania z tytułu składek na ubezpieczenia społeczne"))
          << w("W", "092", QStringLiteral("w tym z tytułu: składek na FUS"))
          << w("W", "093", QStringLiteral("    składek na Fundusz Pracy"))
          << w("W", "094", QStringLiteral("Zobowiązania z tytułu zakupu dóbr i usług"));
    ZakladkaRb3x ez{QStringLiteral("TabSheetE"), QStringLiteral("E. Stan"), QStringLiteral("E. Stan"),
                    QStringLiteral("E.Stan"), {}};
    ez.sekcje << opisane("TblE", "GridE", e, QStringLiteral("początek okresu"), QStringLiteral("koniec okresu"));
    QVector<WierszRb3x> f{w("Z", "100", QStringLiteral("Podatek dochodowy od osób prawnych")),
                          w("Z", "101", QStringLiteral("Wpłata z zysku do budżetu"))};
    if (o.wzor2005)
        f << w("Z", "102", QStringLiteral("Podatek VAT od otrzymanych dotacji przedmiotowych"));
    ZakladkaRb3x fz{QStringLiteral("TabSheetF"), QStringLiteral("F. Dane uzupełniające"),
                    QStringLiteral("F. Dane uzupełniające"), QStringLiteral("F.Dane uzupełniające"), {}};
    fz.sekcje << opisane("TblF", "GridF", f, QStringLiteral("poprzedni rok"), QStringLiteral("okres sprawozd."));
    u.zakladki = {a, b, c, d, ez, fz};

    RegulaSumy h{QStringLiteral("A"), QStringLiteral("H"), QString(), {wszystkie("G")}, QStringLiteral("G")};
    if (o.wzor2005)
        h.skladniki << wiersz("I", "110", {R1, R4});
    h.skladniki << wiersz("K", "100");
    RegulaSumy n{QStringLiteral("B"), QStringLiteral("N"), QString(), {wszystkie("M")}, QStringLiteral("M")};
    if (o.wzor2005)
        n.skladniki << wiersz("I", "100", {R1, R4});
    n.skladniki << wiersz("P", "100");
    u.reguly = {h, n};
    // These two rules read H and N from other tabs, so they must follow the rules of A and B. With
    // H 1000, N 800, Q 110 of 38 and Q 120 of 12, S 100 becomes 200 and R 200 becomes 150.
    if (!blokadaC) {
        // The result: S 100 = H - N; R 200 = S 100 - Q 110 - Q 120 (Q 111 takes no part).
        u.reguly << RegulaSumy{QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("100"),
                               {wiersz("H", ""), wiersz("N", "", {}, -1.0)}, {}};
        u.reguly << RegulaSumy{QStringLiteral("C"), QStringLiteral("R"), QStringLiteral("200"),
                               {wiersz("S", "100"), wiersz("Q", "110", {}, -1.0), wiersz("Q", "120", {}, -1.0)}, {}};
    } else {
        // Without the rules Obliczany no longer reports S 100 and R 200 as calculated, and
        // recalculation leaves the amounts of tab C as they are. The table lock is what keeps them
        // from being edited.
        u.tabeleZablokowane << QStringLiteral("TblC");
    }
    u.reguly << RegulaSumy{QStringLiteral("E"), QStringLiteral("W"), QStringLiteral("070"),
                           {wiersz("W", "010"), wiersz("W", "020"), wiersz("W", "030"), wiersz("W", "040", {}, -1.0)}, {}};
    u.grupyPokazania = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    u.grupyZbiorcze = u.grupyPokazania;
    return u;
}

// ---- Rb-32 ---------------------------------------------------------------------------------------------

UkladRb3x rb32(const OkresRb3x &o)
{
    // The simplest of the layouts: the period changes only whether revenue paragraphs have a PAR4
    // column, and there is no R5 in any period. The spreadsheet titles of the tabs are left empty
    // here.
    UkladRb3x u;
    u.symbol = QStringLiteral("Rb-32");
    u.tytul = QStringLiteral("Sprawozdanie z wykonania planów finansowych środków specjalnych");
    ZakladkaRb3x a{QStringLiteral("TabSheetA"), QStringLiteral("A. Przychody"), QStringLiteral("A. Przychody"), {}, {}};
    a.sekcje << paragrafy("TblA", "GridA", "G", QLatin1Char('D'), o.od2004, false, {});
    a.sekcje << stale("TblA1", "GridA1", {w("H"), w("K", "110"), w("L", "190")}, false, {});
    ZakladkaRb3x b{QStringLiteral("TabSheetB"), QStringLiteral("B. Koszty"), QStringLiteral("B. Koszty i inne obciążenia"),
                   {}, {}};
    b.sekcje << paragrafy("TblB", "GridB", "M", QLatin1Char('W'), true, false, {});
    b.sekcje << stale("TblB1", "GridB1", {w("N"), w("P", "120"), w("S", "190")}, false, {});
    ZakladkaRb3x c{QStringLiteral("TabSheetC"), QStringLiteral("C. Stan"),
                   QStringLiteral("C. Stan na początek i koniec\r\nokresu sprawozdawczego"), {}, {}};
    c.sekcje << opisane("TblC", "GridC",
                        {w("W", "020", QStringLiteral("Należności")), w("W", "040", QStringLiteral("Zobowiązania"))},
                        QStringLiteral("początek okresu"), QStringLiteral("koniec okresu"));
    u.zakladki = {a, b, c};
    // The rules name R1 and R4 explicitly because these sections have no R5 column, so an R5 value
    // in a row is left untouched.
    const QStringList kwoty{R1, R4};
    u.reguly = {RegulaSumy{QStringLiteral("A"), QStringLiteral("H"), QString(), {wszystkie("G")}, QStringLiteral("G"), kwoty},
                RegulaSumy{QStringLiteral("A"), QStringLiteral("L"), QStringLiteral("190"),
                           {wiersz("H", ""), wiersz("K", "110")}, {}, kwoty},
                RegulaSumy{QStringLiteral("B"), QStringLiteral("N"), QString(), {wszystkie("M")}, QStringLiteral("M"), kwoty},
                RegulaSumy{QStringLiteral("B"), QStringLiteral("S"), QStringLiteral("190"),
                           {wiersz("N", ""), wiersz("P", "120")}, {}, kwoty}};
    u.grupyPokazania = {QStringLiteral("A"), QStringLiteral("B")};
    u.grupyZbiorcze = u.grupyPokazania;
    return u;
}

// ---- Rb-33 ---------------------------------------------------------------------------------------------

QVector<WierszRb3x> wierszeStanuRb33(const OkresRb3x &o)
{
    // W 021 and W 022 exist only on the 2005 form, and the wording of three labels changes for
    // periods ending on or after 1 December 2017. The row codes don't change with the wording, so
    // the rule for W 070 is the same in every period.
    QVector<WierszRb3x> r;
    const bool od2017 = o.wzor2005 && o.od2017_12;
    r << w("W", "010", od2017 ? QStringLiteral("Środki pieniężne (w tym: środki w kasie, wolne środki przekazane Ministrowi "
                                              "Finansów)")
                              : QStringLiteral("Środki pieniężne (w tym środki w kasie)"));
    if (o.wzor2005) {
        r << w("W", "020", od2017 ? QStringLiteral("Należności netto (pomniejszone o odpis aktualizujący)")
                                  : QStringLiteral("Należności netto"))
          << w("W", "021", QStringLiteral("Kwota odpisu aktualizującego należności"))
          << w("W", "022", od2017 ? QStringLiteral("Odsetki od należności niezapłaconych w terminie (nieobjęte odpisem "
                                                   "aktualizującym)")
                                  : QStringLiteral("Kwota odsetek od należności niezapłaconych w terminie"));
    } else {
        r << w("W", "020", QStringLiteral("Należności"));
    }
    r << w("W", "030", QStringLiteral("Pozostałe środki obrotowe")) << w("W", "040", QStringLiteral("Zobowiązania"))
      << w("W", "070", QStringLiteral("Stan środków obrotowych netto (W010+W020+W030-W040)"));
    return r;
}

// The receivables (D1) and liabilities (D2) tab: paragraph rows over row 100 and the total.
ZakladkaRb3x zakladkaDRb33(const char *nazwa, const char *tytul, const char *tytulXlsx, const char *tabela,
                           const char *siatka, const char *kod, QChar klasyfikacja)
{
    // The titles hold Polish letters and are read as UTF-8. The names and codes are plain ASCII,
    // for which fromLatin1 is enough.
    ZakladkaRb3x z{QString::fromLatin1(nazwa), QString::fromUtf8(tytul), QString::fromUtf8(tytul),
                   QString::fromUtf8(tytulXlsx), {}};
    SekcjaRb3x p = paragrafy(tabela, siatka, kod, klasyfikacja, true, false, {});
    // The paragraph rows and the two fixed rows share one section letter, X or Y. This list names
    // the PAR values that belong to the fixed part, the empty one of the total and 100, so that
    // they can be told apart from paragraphs.
    p.kodyStalych = {QString(), QStringLiteral("100")};
    p.xlsxPar4 = false;
    for (KolumnaRb3x &k : p.kolumny) {
        if (k.pole == R1)
            k.tytul = QStringLiteral("Stan na początek okresu");
        else if (k.pole == R4)
            k.tytul = QStringLiteral("Stan na koniec okresu");
    }
    // The fixed part is named after the paragraph part with a 1 added, so "TblX" gives "TblX1" and
    // "GridX" gives "GridX1". The byte arrays are named variables so that the pointers taken from
    // them stay valid during the call.
    const QByteArray tabela1 = QByteArray(tabela) + '1', siatka1 = QByteArray(siatka) + '1';
    SekcjaRb3x f = stale(tabela1.constData(), siatka1.constData(), {w(kod, "100"), w(kod, " ")}, false, {});
    for (KolumnaRb3x &k : f.kolumny) {
        if (k.pole == R1)
            k.tytul = QStringLiteral("Stan na początek okresu");
        else if (k.pole == R4)
            k.tytul = QStringLiteral("Stan na koniec okresu");
    }
    z.sekcje << p << f;
    return z;
}

UkladRb3x rb33(const OkresRb3x &o)
{
    UkladRb3x u;
    u.symbol = QStringLiteral("Rb-33");
    u.tytul = QStringLiteral("Spr. z wykonania planów finansowych funduszy celowych nie posiadających osobowości prawnej");
    ZakladkaRb3x a = przychodyA(o, {w("K", "100"), w("H"), w("K", "110"), w("L", "190")});
    ZakladkaRb3x b = kosztyB(o, {w("I", "100")}, {w("P", "100"), w("N"), w("P", "130"), w("S", "190")});
    ZakladkaRb3x c{QStringLiteral("TabSheetC"), QStringLiteral("C. Stan"),
                   QStringLiteral("C. Stan na początek i koniec\r\nokresu sprawozdawczego"), QStringLiteral("C.Stan"), {}};
    c.sekcje << opisane("TblC", "GridC", wierszeStanuRb33(o), QStringLiteral("początek okresu"),
                        QStringLiteral("koniec okresu"));
    const ZakladkaRb3x d1 = zakladkaDRb33("TabSheetD1", "D1. Należności", "D1.Należności", "TblX", "GridX", "X",
                                          QLatin1Char('D'));
    const ZakladkaRb3x d2 = zakladkaDRb33("TabSheetD2", "D2. Zobowiązania", "D2.Zobowiązania", "TblY", "GridY", "Y",
                                          QLatin1Char('W'));
    u.zakladki = {a, b, c};
    // Before the 2005 form the two tabs are kept apart for the spreadsheet. Sekcje, Sekcja and
    // ZakladkaTabeli walk only zakladki, so they don't find TblX or TblY in such a period.
    if (o.wzor2005)
        u.zakladki << d1 << d2;
    else
        u.zakladkiTylkoXlsx = {d1, d2};

    // A: H = G + I 110 (R1, R4) + K 100; L = H + K 110.
    RegulaSumy h{QStringLiteral("A"), QStringLiteral("H"), QString(), {wszystkie("G")}, QStringLiteral("G")};
    if (o.wzor2005)
        h.skladniki << wiersz("I", "110", {R1, R4});
    h.skladniki << wiersz("K", "100");
    RegulaSumy l{QStringLiteral("A"), QStringLiteral("L"), QStringLiteral("190"), {wiersz("H", ""), wiersz("K", "110")}, {}};
    // B: N = M + I 100 (R1, R4) + P 100; S = N + P 130.
    RegulaSumy n{QStringLiteral("B"), QStringLiteral("N"), QString(), {wszystkie("M")}, QStringLiteral("M")};
    if (o.wzor2005)
        n.skladniki << wiersz("I", "100", {R1, R4});
    n.skladniki << wiersz("P", "100");
    RegulaSumy s{QStringLiteral("B"), QStringLiteral("S"), QStringLiteral("190"), {wiersz("N", ""), wiersz("P", "130")}, {}};
    // C: W 070 = W 010 + W 020 + W 030 - W 040 (W 021 and W 022 take no part).
    RegulaSumy w070{QStringLiteral("C"),
                    QStringLiteral("W"),
                    QStringLiteral("070"),
                    {wiersz("W", "010"), wiersz("W", "020"), wiersz("W", "030"), wiersz("W", "040", {}, -1.0)},
                    {}};
    u.reguly = {h, l, n, s, w070};
    u.grupyPokazania = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    if (o.wzor2005) {
        // D1, D2: the total = every paragraph row and row 100, plan and execution only.
        for (const char *kod : {"X", "Y"}) {
            SkladnikSumy wszystkieNiepuste = wszystkie(kod);
            // The total has the same letter as the rows it sums and differs only by its blank PAR.
            // Without this flag it would be added to itself: rows of 100 and 40 would give 140 at
            // first and 280 at the next recalculation.
            wszystkieNiepuste.niePuste = true;
            // The comparison with a QByteArray compares the text. Comparing the two char pointers
            // directly would compare addresses.
            u.reguly << RegulaSumy{QString::fromLatin1(kod == QByteArray("X") ? "D1" : "D2"),
                                   QString::fromLatin1(kod),
                                   QStringLiteral(" "),
                                   {wszystkieNiepuste},
                                   {},
                                   {R1, R4}};
        }
        u.grupyPokazania << QStringLiteral("D1") << QStringLiteral("D2");
    }
    u.grupyZbiorcze = u.grupyPokazania;
    return u;
}

// ---- Rb-34 ---------------------------------------------------------------------------------------------

UkladRb3x rb34(const OkresRb3x &o)
{
    UkladRb3x u;
    u.symbol = QStringLiteral("Rb-34");
    u.tytul = QStringLiteral("Rb-34 ");
    // This is the starting mode. Przelicz reads the field on each control number, so changing it
    // on the layout changes the next recalculation without building the layout again.
    u.kontrolna = UkladRb3x::Kontrolna::WgSystemu;
    // A paragraph section of the Rb-34 is the common one with section and chapter columns added.
    const auto paragrafy34 = [&o](const char *tabela, const char *siatka, const char *kod, QChar klasyfikacja,
                                  bool czwarta) {
        SekcjaRb3x s = paragrafy(tabela, siatka, kod, klasyfikacja, czwarta, false, {});
        s.dzialRozdzial = true;
        // The position counts from the KOD column at 0, and the second insertion relies on the
        // first: the result is KOD, DZIAL, ROZDZIAL, PAR.
        s.kolumny.insert(1, {QStringLiteral("DZIAL"), QStringLiteral("Dział"), 45});
        s.kolumny.insert(2, {QStringLiteral("ROZDZIAL"), QStringLiteral("Rozdział"), 60});
        Q_UNUSED(o);
        return s;
    };
    ZakladkaRb3x a{QStringLiteral("TabSheetA"), QStringLiteral("A. Przychody"), QStringLiteral("A. Przychody"),
                   QStringLiteral("A.Przychody"), {}};
    a.sekcje << paragrafy34("TblA", "GridA", "G", QLatin1Char('D'), o.od2004);
    a.sekcje << stale("TblA1", "GridA1", {w("H"), w("K", "150"), w("L", "190")}, false, {});
    // The fixed rows belong to a section and chapter too, but only the flag is set: their grid
    // gets no columns for the pair.
    a.sekcje.last().dzialRozdzial = true;
    ZakladkaRb3x b{QStringLiteral("TabSheetB"), QStringLiteral("B. Koszty"), QStringLiteral("B. Koszty i inne obciążenia"),
                   QStringLiteral("B.Koszty"), {}};
    b.sekcje << paragrafy34("TblB", "GridB", "M", QLatin1Char('W'), true);
    b.sekcje << stale("TblB1", "GridB1", {w("N"), w("P", "150"), w("S", "190")}, false, {});
    b.sekcje.last().dzialRozdzial = true;
    QVector<WierszRb3x> c{w("W", "020", o.od2014 ? QStringLiteral("Należności netto") : QStringLiteral("Należności"))};
    // W 021 and W 022 appear for periods ending on or after 1 June 2006, a limit of the Rb-34
    // alone. The other forms tie these rows to the 2005 form.
    if (o.od2006_06)
        c << w("W", "021", QStringLiteral("Kwota odpisu aktualizującego należności"))
          << w("W", "022", o.od2014 ? QStringLiteral("Odsetki od należności niezapłaconych w terminie (nieobjęte odpisem "
                                                     "aktualizującym)")
                                    : QStringLiteral("Kwota odsetek od należności niezapłaconych w terminie"));
    c << w("W", "040", QStringLiteral("Zobowiązania"));
    ZakladkaRb3x cz{QStringLiteral("TabSheetC"), QStringLiteral("C. Stan"),
                    QStringLiteral("C. Stan na początek i koniec okresu sprawozdawczego"), QStringLiteral("C.Stan"), {}};
    cz.sekcje << opisane("TblC", "GridC", c, QStringLiteral("początek okresu"), QStringLiteral("koniec okresu"));
    cz.sekcje.last().dzialRozdzial = true;
    u.zakladki = {a, b, cz};
    // H = G; L = H + K 150; N = M; S = N + P 150.
    u.reguly = {RegulaSumy{QStringLiteral("A"), QStringLiteral("H"), QString(), {wszystkie("G")}, QStringLiteral("G")},
                RegulaSumy{QStringLiteral("A"), QStringLiteral("L"), QStringLiteral("190"),
                           {wiersz("H", ""), wiersz("K", "150")}, {}},
                RegulaSumy{QStringLiteral("B"), QStringLiteral("N"), QString(), {wszystkie("M")}, QStringLiteral("M")},
                RegulaSumy{QStringLiteral("B"), QStringLiteral("S"), QStringLiteral("190"),
                           {wiersz("N", ""), wiersz("P", "150")}, {}}};
    u.grupyPokazania = {QStringLiteral("A"), QStringLiteral("B")};
    u.grupyZbiorcze = u.grupyPokazania;
    return u;
}

// The letter must be equal, while the row code is left to WierszRb3x::pasuje. Obliczany uses the
// same test, so the rows shown as calculated are the ones the rules can write to.
bool pasuje(const KwotyWierszaRb3x &r, const QString &kod, const QString &par)
{
    return r.kod == kod && WierszRb3x{kod, par, {}}.pasuje(r.par);
}

} // namespace

// The limits are inclusive: a period ending on 30 September 2005 already uses the 2005 form, one
// ending a day earlier doesn't. An invalid date returns before the flags are set, so they keep
// their defaults.
OkresRb3x OkresRb3x::Dla(const QDate &koniec)
{
    OkresRb3x o;
    o.koniec = koniec;
    if (!koniec.isValid())
        return o;
    o.wzor2005 = koniec >= QDate(2005, 9, 30);
    o.od2004 = koniec.year() >= 2004;
    o.od2014 = koniec >= QDate(2014, 1, 1);
    o.od2018 = koniec >= QDate(2018, 1, 1);
    o.od2017_12 = koniec >= QDate(2017, 12, 1);
    o.od2006_06 = koniec >= QDate(2006, 6, 1);
    return o;
}

// A type other than the five gets a layout without tabs or rules, but typ and okres are filled in,
// so the caller must not take a set typ as proof of a known report. blokadaC has an effect on the
// Rb-31 only.
UkladRb3x UkladRb3x::Dla(const QString &typ, const OkresRb3x &okres, bool blokadaC)
{
    UkladRb3x u;
    if (typ == QLatin1String("RB30"))
        u = rb30(okres);
    else if (typ == QLatin1String("RB31"))
        u = rb31(okres, blokadaC);
    else if (typ == QLatin1String("RB32"))
        u = rb32(okres);
    else if (typ == QLatin1String("RB33"))
        u = rb33(okres);
    else if (typ == QLatin1String("RB34"))
        u = rb34(okres);
    u.typ = typ;
    u.okres = okres;
    return u;
}

// The pointers lead into this layout's own tabs. They stay valid only while the layout exists and
// its tabs are not changed, so they must not be kept from a temporary layout. The order is that of
// the tabs and of the sections on them.
QVector<const SekcjaRb3x *> UkladRb3x::Sekcje() const
{
    QVector<const SekcjaRb3x *> s;
    for (const ZakladkaRb3x &z : zakladki)
        for (const SekcjaRb3x &x : z.sekcje)
            s << &x;
    return s;
}

// The table name must match exactly, case included. The caller has to be ready for null, which is
// also the answer for a table that exists only in another period or only in the spreadsheet.
const SekcjaRb3x *UkladRb3x::Sekcja(const QString &tabela) const
{
    for (const SekcjaRb3x *s : Sekcje())
        if (s->tabela == tabela)
            return s;
    return nullptr;
}

// The index refers to zakladki, which differs between periods and types, so it must not be carried
// over to another layout. An unknown table gives -1.
int UkladRb3x::ZakladkaTabeli(const QString &tabela) const
{
    for (int i = 0; i < zakladki.size(); ++i)
        for (const SekcjaRb3x &s : zakladki.at(i).sekcje)
            if (s.tabela == tabela)
                return i;
    return -1;
}

// Both codes are compared exactly, unlike in Obliczany. Rows of paragraph and fixed sections have
// no label and give an empty text, as does a row that the period's form doesn't have.
QString UkladRb3x::Etykieta(const QString &kod, const QString &par) const
{
    for (const SekcjaRb3x *s : Sekcje())
        if (s->rodzaj == RodzajSekcji::Opisane)
            for (const WierszRb3x &w : s->wiersze)
                if (w.kod == kod && w.par == par)
                    return w.etykieta;
    return {};
}

// Looks at the rules of all groups, so a row counts as calculated even if a particular Przelicz
// call leaves its group out.
bool UkladRb3x::Obliczany(const QString &kod, const QString &par) const
{
    for (const RegulaSumy &r : reguly)
        if (r.kod == kod && WierszRb3x{kod, r.par, {}}.pasuje(par))
            return true;
    return false;
}

// Joins two kinds of lock: whole tables and single cells. With zTabela false only the cell locks
// count. On the older Rb-30 the entry U with prefix "3" locks R1 of U 302 but not its R4, because
// the field must be in the lock's list as well.
bool UkladRb3x::Zablokowana(const QString &tabela, const QString &kod, const QString &par, const QString &pole,
                            bool zTabela) const
{
    if (zTabela && tabeleZablokowane.contains(tabela))
        return true;
    for (const BlokadaKomorek &b : blokady) {
        if (b.kod != kod || !b.pola.contains(pole))
            continue;
        if (b.pelnyKod ? par == b.prefiks : par.startsWith(b.prefiks))
            return true;
    }
    return false;
}

// Adds VAL1, section and chapter once, then the paragraph of each row with the letter kod, its
// fourth digit joined on as text. With VAL1 "0", section 801, chapter 80101 and rows 401+0 and
// 421+0 the number is 801 + 80101 + 4010 + 4210 = 89122. A code such as 401_1 is no whole number
// and adds 0.
qint32 UkladRb3x::LiczbaKontrolna(const DanePlanuRb3x &plan, const QVector<KwotyWierszaRb3x> &wiersze, const QString &kod)
{
    // Whole numbers as the stored text reads them; a text that is no whole number counts 0.
    const auto liczba = [](const QString &t) -> quint32 {
        bool ok = false;
        const qint64 v = t.trimmed().toLongLong(&ok);
        // The sum is kept unsigned because overflow of a signed int is undefined in C++, while
        // unsigned addition wraps.
        return ok ? quint32(qint32(v)) : 0u;
    };
    // 32-bit arithmetic wraps as the stored number does.
    quint32 suma = liczba(plan.VAL1) + liczba(plan.DZIAL) + liczba(plan.ROZDZIAL);
    for (const KwotyWierszaRb3x &w : wiersze)
        if (w.kod == kod)
            suma += liczba(w.par + w.par4);
    return qint32(suma);
}

// Takes section and chapter from the rows instead of the plan. For 401+0 and 421+0 in 801/80101
// and then 401+0 in 852/85201 the paragraphs give 12230. The ministry system adds 80902 twice and
// 86053 once, 260087 in all. The regulation adds each of them once, 179185 in all.
qint32 UkladRb3x::LiczbaKontrolnaRb34(const QVector<KwotyWierszaRb3x> &wiersze, const QString &kod,
                                      bool wgRozporzadzenia)
{
    const auto liczba = [](const QString &t) -> quint32 {
        bool ok = false;
        const qint64 v = t.trimmed().toLongLong(&ok);
        return ok ? quint32(qint32(v)) : 0u;
    };
    // A typed section or chapter that is no whole number stops the count (a
    // blank one, of a row just begun, counts 0).
    const auto klasyfikacja = [&liczba](const QString &t) -> quint32 {
        bool ok = false;
        // toInt also refuses a number outside the 32-bit range, so such a text raises the error
        // too. The error passes through Przelicz to its caller, and the amounts written up to that
        // point stay changed.
        t.trimmed().toInt(&ok);
        if (!ok && !t.trimmed().isEmpty())
            throw EConvertError(QStringLiteral("'%1' nie jest poprawną liczbą całkowitą").arg(t));
        return liczba(t);
    };
    quint32 suma = 0, dzial = 0, rozdzial = 0;
    for (const KwotyWierszaRb3x &w : wiersze) {
        // Rows of other letters are skipped before the pair is compared, so they don't break a
        // run. The order of the remaining rows does matter: a pair that comes back after another
        // one is counted again by the regulation, so the rows must be sorted by section and
        // chapter.
        if (w.kod != kod)
            continue;
        const quint32 d = klasyfikacja(w.dzial), r = klasyfikacja(w.rozdzial);
        if (!wgRozporzadzenia || d != dzial || r != rozdzial) {
            suma += d + r;
            dzial = d;
            rozdzial = r;
        }
        suma += liczba(w.par + w.par4);
    }
    return qint32(suma);
}

// Applies the rules to the rows in place and returns the new control numbers under the letter of
// their row, H or N. An empty grupy means all groups. If a group is left out, the rules that read
// its totals use the values already in the rows.
QHash<QString, qint32> UkladRb3x::Przelicz(QVector<KwotyWierszaRb3x> &wiersze, const DanePlanuRb3x &plan,
                                           const QStringList &grupy) const
{
    QHash<QString, qint32> kontrolne;
    for (const RegulaSumy &r : reguly) {
        if (!grupy.isEmpty() && !grupy.contains(r.grupa))
            continue;
        int cel = -1;
        // The first matching row is the target, and a further row with the same code is not
        // updated.
        for (int i = 0; i < wiersze.size() && cel < 0; ++i)
            if (pasuje(wiersze.at(i), r.kod, r.par))
                cel = i;
        double suma[3] = {0, 0, 0};
        for (const SkladnikSumy &s : r.skladniki) {
            for (int i = 0; i < wiersze.size(); ++i) {
                const KwotyWierszaRb3x &w = wiersze.at(i);
                if (w.kod != s.kod)
                    continue;
                // An empty par in a component accepts any PAR. This is how L finds the H row after
                // its PAR has become a control number.
                if (!s.wszystkie && !s.par.isEmpty() && w.par != s.par)
                    continue;
                // Skips the blank total row that lies among its own components on tabs D1 and D2
                // of the Rb-33.
                if (s.wszystkie && s.niePuste && w.par.trimmed().isEmpty())
                    continue;
                for (int k = 0; k < 3; ++k) {
                    const QString pole = k == 0 ? R1 : k == 1 ? R4 : R5;
                    if (s.kolumny.isEmpty() || s.kolumny.contains(pole))
                        suma[k] += s.znak * w.r[k];
                }
                // A single row (a control row found by its letter too) counts once.
                if (!s.wszystkie)
                    break;
            }
        }
        // A total whose row is absent is neither added nor reported, and it gets no entry in the
        // returned numbers.
        if (cel < 0)
            continue;
        KwotyWierszaRb3x &c = wiersze[cel];
        // Only the columns named by the rule are overwritten. Rounding is done once on the
        // finished sum, so the components are added at full precision.
        for (const QString &pole : r.kolumny)
            if (const int k = indeksKwoty(pole); k >= 0)
                c.r[k] = doGrosza(suma[k]);
        // The number is counted from the section named in the rule, G or M, and written to a row
        // with another letter, so it never enters its own count.
        if (!r.kontrolna.isEmpty()) {
            const qint32 liczba = kontrolna == Kontrolna::ZPlanu
                ? LiczbaKontrolna(plan, wiersze, r.kontrolna)
                : LiczbaKontrolnaRb34(wiersze, r.kontrolna, kontrolna == Kontrolna::WgRozporzadzenia);
            c.par = QString::number(liczba);
            kontrolne.insert(r.kod, liczba);
        }
        // The row is marked as changed even when the new amounts equal the old ones.
        c.zmieniony = true;
    }
    return kontrolne;
}

// ---- the tab C lock -----------------------------------------------------------------------------------

bool BlokadaCWlaczona(const QString &ustawienie)
{
    return !PrzelacznikIni::Nie(ustawienie);
}

// The period symbol "4" lifts the lock whatever the setting says. The comparison is exact, so a
// symbol with added spaces would not lift it.
bool BlokadaZakladkiC(const QString &ustawienie, const QString &okres)
{
    return BlokadaCWlaczona(ustawienie) && okres != QLatin1String("4");
}

// Reading can also write: if the value comes back empty, "tak" is stored in the file, so the key
// can be found there and edited later. With an empty path nothing is stored and the default is
// only returned.
QString UstawienieBlokadyC(const QString &plikIni)
{
    const QString sekcja = QStringLiteral("JB Rb3x"), klucz = QStringLiteral("BlokCRb31");
    QString wartosc = TProfile::CzytajWartosc(plikIni, sekcja, klucz);
    if (wartosc.isEmpty()) {
        wartosc = QStringLiteral("tak");
        if (!plikIni.isEmpty())
            TProfile::ZapiszWartosc(plikIni, sekcja, klucz, wartosc);
    }
    return wartosc;
}

// ---- doubled rows -------------------------------------------------------------------------------------

std::optional<QString> NastepnaNazwaDuplikatu(const QString &par)
{
    QString nowa;
    if (par.size() <= 3) {
        nowa = par + QStringLiteral("_1");
    } else {
        const int podkreslenie = par.indexOf(QLatin1Char('_'));
        const int numer = podkreslenie >= 0 ? par.mid(podkreslenie + 1).toInt() : 0;
        nowa = par.left(3) + QLatin1Char('_') + QString::number(numer + 1);
    }
    // Seven characters are the limit: "401_99" still gives "401_100", but "401_999" would need
    // eight and gives no name.
    if (nowa.size() > 7)
        return std::nullopt;
    return nowa;
}

// Turns the short mark of a finding into the name seen on the form, trying tabs, then amount
// columns, then rows. For the Rb-30 "A" gives "A. Przychody", "r1" gives "Plan (R1)" and "W 010"
// gives "Wiersz W 010". An empty result means that nothing matched.
QString UkladRb3x::NazwaPolaBledu(const QString &typ, const QString &opis)
{
    QString o = opis.simplified();
    if (o.isEmpty())
        return {};
    QString bezOdstepow = o;
    bezOdstepow.remove(QLatin1Char(' '));
    // The newest layout is asked first and the one from the end of 2004 second, so that things
    // found only on the older form still get a name. R5 of the Rb-30 is found only in the second
    // pass, as "Należności (R5)".
    for (const QDate &koniec : {QDate(2080, 12, 31), QDate(2004, 12, 31)}) {
        const UkladRb3x u = Dla(typ, OkresRb3x::Dla(koniec));
        for (const ZakladkaRb3x &z : u.zakladki)
            if (z.tytul.startsWith(o + QLatin1Char('.')))
                return z.tytul.trimmed();
        for (const SekcjaRb3x *s : u.Sekcje()) {
            for (const KolumnaRb3x &k : s->kolumny)
                if (k.pole.compare(o, Qt::CaseInsensitive) == 0 && k.pole.startsWith(QLatin1Char('R')))
                    return k.tytul.trimmed();
            for (const WierszRb3x &w : s->wiersze)
                if (w.kod + w.par.trimmed() == bezOdstepow)
                    return w.par.trimmed().isEmpty() ? QStringLiteral("Wiersz %1").arg(w.kod)
                                                     : QStringLiteral("Wiersz %1 %2").arg(w.kod, w.par.trimmed());
        }
    }
    return {};
}
