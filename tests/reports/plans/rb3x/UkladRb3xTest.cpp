// The Rb-3x layouts: which rows and labels each period shows, the control
// numbers and totals the rules form, the cells never typed into, the tab C
// lock of Rb-31 and the names given to doubled paragraphs; the section
// tables the printouts fill.
#include "reports/plans/rb3x/SekcjeRB3x.h"
#include "reports/plans/rb3x/UkladRb3x.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// Joins code and paragraph in layout order, so "W" and "010" give "W010" and a row without a
// paragraph gives just "H". The table must exist in the layout, since the section is dereferenced
// unchecked.
QStringList kody(const UkladRb3x &u, const QString &tabela)
{
    QStringList r;
    for (const WierszRb3x &w : u.Sekcja(tabela)->wiersze)
        r << w.kod + w.par;
    return r;
}

// The amounts sit at fixed places: r[0] is R1, r[1] is R4 and r[2] is R5. The index checks in the
// tests below rely on this order.
KwotyWierszaRb3x wiersz(const char *kod, const char *par, double r1 = 0, double r4 = 0, double r5 = 0,
                        const char *par4 = "")
{
    KwotyWierszaRb3x w;
    w.kod = QString::fromLatin1(kod);
    w.par = QString::fromLatin1(par);
    w.par4 = QString::fromLatin1(par4);
    w.r[0] = r1;
    w.r[1] = r4;
    w.r[2] = r5;
    return w;
}

// Gives the first match. Without par the code alone decides, which control rows need because
// recomputing overwrites their paragraph. A missing row is reported as a non-fatal failure and an
// empty static row is returned, so the caller's reference stays valid. The result otherwise points
// into the vector, which must not be resized while it is in use.
const KwotyWierszaRb3x &znajdz(const QVector<KwotyWierszaRb3x> &w, const char *kod, const char *par = nullptr)
{
    for (const KwotyWierszaRb3x &r : w)
        if (r.kod == QLatin1String(kod) && (!par || r.par == QLatin1String(par)))
            return r;
    static KwotyWierszaRb3x brak;
    ADD_FAILURE() << "no row " << kod << (par ? par : "");
    return brak;
}

// The three codes add up to 12 + 700 + 70005 = 70717, the base of the control numbers expected
// below.
const DanePlanuRb3x plan{QStringLiteral("12"), QStringLiteral("700"), QStringLiteral("70005")};

} // namespace

// The period ends decide the rows and labels: the old form before
// 2005-09-30, the 2005 form, its additions from 2014 and the removal of
// Z 102 from 2018.
TEST(UkladRb30, RowsAndLabelsFollowThePeriodEnd)
{
    // One expected layout per period end. r5 also marks the old form: it is true only for the June
    // 2005 case, and the label check of W 020 depends on that.
    struct Przypadek {
        QDate koniec;
        bool r5;
        QStringList a1, b1, c, d2;
        QString w022, w070;
    };
    // The old form has W050 to W053 and no W040; the 2005 form drops them and brings in W040 to
    // W043.
    const QStringList staryC{"W010", "W020", "W030", "W050", "W051", "W052", "W053", "W070"};
    const QStringList c2005{"W010", "W020", "W021", "W022", "W030", "W040", "W041", "W042", "W043",
                            "W070", "W080", "W081", "W090", "W091", "W092", "W093", "W094"};
    // Differs from the 2005 list by W023 and W044 only.
    const QStringList c2014{"W010", "W020", "W021", "W022", "W023", "W030", "W040", "W041", "W042", "W043",
                            "W044", "W070", "W080", "W081", "W090", "W091", "W092", "W093", "W094"};
    const QStringList b2005{"J100", "I100", "P100", "N", "P110", "P120", "P130", "S190"};
    // June and September 2005 are neighbouring quarter ends on both sides of the form change, and
    // the end of 2013 is the last quarter end before the 2014 additions. Z102 is missing at both
    // ends of the range: not yet present in the old form, already removed in 2018, while T140
    // stays.
    const QVector<Przypadek> przypadki{
        {QDate(2005, 6, 30), true, {"K100", "H", "K110", "L190"}, {"P100", "N", "P110", "P120", "P130", "S190"}, staryC,
         {"Z100", "Z101"}, QString(), "Stan środków obrotowych netto(W010+W020+W030-W050)"},
        {QDate(2005, 9, 30), false, {"I110", "K100", "H", "K110", "L190"}, b2005, c2005, {"Z100", "Z101", "Z102"},
         "Kwota odsetek od należności niezapłaconych w terminie",
         "Stan środków obrotowych netto(W010+W020+W030-W040)"},
        {QDate(2013, 12, 31), false, {"I110", "K100", "H", "K110", "L190"}, b2005, c2005, {"Z100", "Z101", "Z102"},
         "Kwota odsetek od należności niezapłaconych w terminie",
         "Stan środków obrotowych netto(W010+W020+W030-W040)"},
        {QDate(2014, 12, 31), false, {"I110", "K100", "H", "K110", "L190"}, b2005 + QStringList{"T140"}, c2014,
         {"Z100", "Z101", "Z102"},
         "Odsetki od należności niezapłaconych w terminie (nieobjęte odpisem aktualizującym)",
         "Stan środków obrotowych netto(W010+W020+W030-W040)"},
        {QDate(2018, 3, 31), false, {"I110", "K100", "H", "K110", "L190"}, b2005 + QStringList{"T140"}, c2014,
         {"Z100", "Z101"},
         "Odsetki od należności niezapłaconych w terminie (nieobjęte odpisem aktualizującym)",
         "Stan środków obrotowych netto(W010+W020+W030-W040)"},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.koniec.toString(Qt::ISODate).toStdString());
        const UkladRb3x u = UkladRb3x::Dla(QStringLiteral("RB30"), OkresRb3x::Dla(p.koniec));
        EXPECT_EQ(u.zakladki.size(), 5);
        EXPECT_EQ(kody(u, "TblA1"), p.a1);
        EXPECT_EQ(kody(u, "TblB1"), p.b1);
        EXPECT_EQ(kody(u, "TblC"), p.c);
        EXPECT_EQ(kody(u, "TblD2"), p.d2);
        EXPECT_EQ(u.Sekcja("TblA")->r5, p.r5);
        EXPECT_EQ(u.Sekcja("TblB1")->r5, p.r5);
        // In the old form W 022 does not exist, and its label is expected to be empty rather than
        // an error.
        EXPECT_EQ(u.Etykieta("W", "022"), p.w022);
        EXPECT_EQ(u.Etykieta("W", "070"), p.w070);
        EXPECT_EQ(u.Etykieta("W", "020"), p.r5 ? QStringLiteral("Należności") : QStringLiteral("Należności netto"));
        EXPECT_EQ(u.Etykieta("U", "200"), QStringLiteral("Zródła sfinansowania wydatków inwestycyjnych:"));
        // Paragraph rows are entered by the user and have no label in the layout.
        EXPECT_TRUE(u.Etykieta("G", "083").isEmpty());
    }
    // The fourth digit of revenue paragraphs from 2004; expenditure always has it.
    EXPECT_FALSE(UkladRb3x::Dla("RB30", OkresRb3x::Dla(QDate(2003, 12, 31))).Sekcja("TblA")->czwarta);
    EXPECT_TRUE(UkladRb3x::Dla("RB30", OkresRb3x::Dla(QDate(2003, 12, 31))).Sekcja("TblB")->czwarta);
    EXPECT_TRUE(UkladRb3x::Dla("RB30", OkresRb3x::Dla(QDate(2004, 3, 31))).Sekcja("TblA")->czwarta);
}

// Compares two neighbouring quarter ends, June and September 2005. The lists are compared with
// their order, so moving a row in the layout breaks the test just as adding one does.
TEST(UkladRb31, RowsAndLabelsFollowThe2005Form)
{
    const UkladRb3x stary = UkladRb3x::Dla("RB31", OkresRb3x::Dla(QDate(2005, 6, 30)));
    const UkladRb3x nowy = UkladRb3x::Dla("RB31", OkresRb3x::Dla(QDate(2005, 9, 30)));
    EXPECT_EQ(stary.zakladki.size(), 6);
    EXPECT_EQ(kody(stary, "TblA1"), (QStringList{"K100", "H"}));
    EXPECT_EQ(kody(nowy, "TblA1"), (QStringList{"I110", "K100", "H"}));
    EXPECT_EQ(kody(nowy, "TblB1"), (QStringList{"I100", "P100", "N"}));
    EXPECT_EQ(kody(stary, "TblE"), (QStringList{"W010", "W020", "W030", "W040", "W070"}));
    EXPECT_EQ(kody(nowy, "TblE"), (QStringList{"W010", "W020", "W021", "W022", "W030", "W040", "W070", "W080", "W081",
                                               "W090", "W091", "W092", "W093", "W094"}));
    EXPECT_EQ(kody(nowy, "TblF"), (QStringList{"Z100", "Z101", "Z102"}));
    // The order is not numeric: R200 and R210 stand before R100 and R110.
    EXPECT_EQ(kody(nowy, "TblC"), (QStringList{"S100", "Q110", "Q111", "Q120", "R200", "R210", "R100", "R110"}));
    EXPECT_EQ(nowy.Etykieta("S", "100"), QStringLiteral("Wynik finansowy brutto  (H - N)"));
    // A row that the layout lacks has an empty label. The same holds on the next line for W 021,
    // which only the newer form knows.
    EXPECT_TRUE(nowy.Etykieta("S", "110").isEmpty());
    EXPECT_TRUE(stary.Etykieta("W", "021").isEmpty());
    EXPECT_EQ(stary.Etykieta("W", "070"), QStringLiteral("Stan środków obrotowych netto"));
    EXPECT_EQ(nowy.Etykieta("W", "070"), QStringLiteral("Stan środków obrotowych netto (W010+W020+W030-W040)"));
    // The double space is part of the expected title, as it is in the label of S 100 above.
    EXPECT_EQ(nowy.zakladki.at(2).tytul, QStringLiteral("C. Rozliczenie  wyniku"));
}

// Plan row VAL1 12, DZIAL 700, ROZDZIAL 70005: the control numbers of the
// members' examples, a doubled row with its suffix adding nothing.
TEST(UkladRb3x, ControlNumbersOfTheExamples)
{
    struct Przypadek {
        const char *typ;
        QVector<KwotyWierszaRb3x> g;
        qint32 oczekiwana;
    };
    // Each sum starts from 70717. A paragraph with a fourth digit counts as one four-digit number,
    // without it as three digits: Rb-31 adds 831 + 92 = 923 and gives 71640, Rb-32 adds 830 + 921
    // = 1751 and gives 72468. In the last case 083_1 adds nothing, so only 830 is added.
    const QVector<Przypadek> przypadki{
        {"RB30", {wiersz("G", "083", 0, 0, 0, "0"), wiersz("G", "097", 0, 0, 0, "0")}, 12 + 700 + 70005 + 830 + 970},
        {"RB31", {wiersz("G", "083", 0, 0, 0, "1"), wiersz("G", "092", 0, 0, 0, "")}, 71640},
        {"RB32", {wiersz("G", "083", 0, 0, 0, "0"), wiersz("G", "092", 0, 0, 0, "1")}, 72468},
        {"RB32", {wiersz("G", "083", 0, 0, 0, "0"), wiersz("G", "083_1", 0, 0, 0, "0")}, 12 + 700 + 70005 + 830},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.typ);
        const UkladRb3x u = UkladRb3x::Dla(p.typ, OkresRb3x::Dla(QDate(2005, 12, 31)));
        QVector<KwotyWierszaRb3x> w = p.g;
        // The control row starts with paragraph "0", which Przelicz replaces in place.
        w << wiersz("H", "0");
        const auto kontrolne = u.Przelicz(w, plan, {"A"});
        // The number comes back twice, in the returned map under the row's code and as text in the
        // row's own paragraph; both must agree.
        EXPECT_EQ(kontrolne.value("H"), p.oczekiwana);
        EXPECT_EQ(znajdz(w, "H").par, QString::number(p.oczekiwana));
    }
    // A plan whose codes are no numbers counts them 0.
    EXPECT_EQ(UkladRb3x::LiczbaKontrolna({"A1", "", "x"}, {wiersz("G", "083", 0, 0, 0, "0")}, "G"), 830);
}

TEST(UkladRb30, TotalsOfSectionsAAndB)
{
    const UkladRb3x u = UkladRb3x::Dla("RB30", OkresRb3x::Dla(QDate(2006, 12, 31)));
    QVector<KwotyWierszaRb3x> w{wiersz("G", "083", 100, 90, 7, "0"), wiersz("G", "097", 50, 40, 3, "0"),
                                wiersz("I", "110", 10, 20, 30),      wiersz("K", "100", 1, 2, 3),
                                wiersz("H", "0"),                    wiersz("K", "110", 5, 5, 5),
                                wiersz("L", "190"),                  wiersz("M", "401", 200, 100, 0, "0"),
                                wiersz("J", "100", 9, 8, 7),         wiersz("I", "100", 1, 1, 1),
                                wiersz("P", "100", 2, 2, 2),         wiersz("N", "0"),
                                wiersz("P", "110", 1, 1, 1),         wiersz("P", "120", 1, 1, 1),
                                wiersz("P", "130", 1, 1, 1),         wiersz("S", "190"),
                                wiersz("T", "140", 1000, 1000, 1000)};
    u.Przelicz(w, plan);
    // H = G + I 110 (R1, R4 only) + K 100; L = H + K 110.
    const KwotyWierszaRb3x &h = znajdz(w, "H");
    // R1 is 100 + 50 + 10 + 1. R4 is 90 + 40 + 20 + 2 = 152, and R5 is 7 + 3 + 3 = 13 without the
    // 30 of I 110.
    EXPECT_DOUBLE_EQ(h.r[0], 161);
    EXPECT_DOUBLE_EQ(h.r[1], 152);
    EXPECT_DOUBLE_EQ(h.r[2], 13);
    // 152 + 5: L builds on H, so H has to be computed first.
    EXPECT_DOUBLE_EQ(znajdz(w, "L").r[1], 157);
    // N = M + J 100 (R4 only) + I 100 (R1, R4) + P 100; S = N + P 110..130; T 140 takes no part.
    const KwotyWierszaRb3x &n = znajdz(w, "N");
    // R1 is 200 + 1 + 2 without the 9 of J 100. R4 is 100 + 8 + 1 + 2 = 111, and R5 keeps only the
    // 2 of P 100.
    EXPECT_DOUBLE_EQ(n.r[0], 203);
    EXPECT_DOUBLE_EQ(n.r[1], 111);
    EXPECT_DOUBLE_EQ(n.r[2], 2);
    // 111 + 1 + 1 + 1; adding T 140 by mistake would show at once, as it holds 1000.
    EXPECT_DOUBLE_EQ(znajdz(w, "S").r[1], 114);
    EXPECT_DOUBLE_EQ(znajdz(w, "T").r[1], 1000);
}

TEST(UkladRb30, StateAndInvestmentRows)
{
    struct Przypadek {
        QDate koniec;
        double w070;
    };
    // W 070 = W010 + W020 + W030 - W040 in the 2005 form, - W050 before it.
    for (const Przypadek &p : {Przypadek{QDate(2005, 6, 30), 5 + 3 + 2 - 7}, Przypadek{QDate(2005, 9, 30), 5 + 3 + 2 - 4}}) {
        const UkladRb3x u = UkladRb3x::Dla("RB30", OkresRb3x::Dla(p.koniec));
        // Both forms get W 040 and W 050, so the period alone decides which is subtracted: 10 - 7
        // = 3 in the old form, 10 - 4 = 6 in the new one. The 99 in W 021 must not enter the sum,
        // and the 1 in W 070 must be overwritten.
        QVector<KwotyWierszaRb3x> w{wiersz("W", "010", 5, 5, 5), wiersz("W", "020", 3, 3, 3), wiersz("W", "021", 99, 99, 99),
                                    wiersz("W", "030", 2, 2, 2), wiersz("W", "040", 4, 4, 4), wiersz("W", "050", 7, 7, 7),
                                    wiersz("W", "070", 1, 1, 1)};
        u.Przelicz(w, plan, {"C"});
        EXPECT_DOUBLE_EQ(znajdz(w, "W", "070").r[0], p.w070);
        EXPECT_DOUBLE_EQ(znajdz(w, "W", "070").r[1], p.w070);
    }
    // U 100 = U 201 + .. + U 204 in R1 and R4; R5 is not summed there.
    const UkladRb3x u = UkladRb3x::Dla("RB30", OkresRb3x::Dla(QDate(2010, 12, 31)));
    // U 200 holds 50 to show that it is left out: R1 is 1 + 2 + 3 + 4 = 10 and R4 is 100. U 204
    // has 1 in R5, yet U 100 keeps its own 9 there.
    QVector<KwotyWierszaRb3x> w{wiersz("U", "100", 0, 0, 9), wiersz("U", "200", 50, 50), wiersz("U", "201", 1, 10),
                                wiersz("U", "202", 2, 20), wiersz("U", "203", 3, 30), wiersz("U", "204", 4, 40, 1)};
    u.Przelicz(w, plan, {"D1"});
    EXPECT_DOUBLE_EQ(znajdz(w, "U", "100").r[0], 10);
    EXPECT_DOUBLE_EQ(znajdz(w, "U", "100").r[1], 100);
    EXPECT_DOUBLE_EQ(znajdz(w, "U", "100").r[2], 9);
    // A missing computed row is not made.
    QVector<KwotyWierszaRb3x> bezU100{wiersz("U", "201", 1, 1)};
    u.Przelicz(bezU100, plan, {"D1"});
    EXPECT_EQ(bezU100.size(), 1);
}

// Amounts are summed to the cent: 0.1 + 0.2 is 0.3 in the total.
TEST(UkladRb3x, TotalsAreRoundedToTheCent)
{
    const UkladRb3x u = UkladRb3x::Dla("RB32", OkresRb3x::Dla(QDate(2005, 3, 31)));
    QVector<KwotyWierszaRb3x> w{wiersz("G", "083", 0.1, 0.1, 0, "0"), wiersz("G", "084", 0.2, 0.2, 0, "0"), wiersz("H", "0")};
    u.Przelicz(w, plan);
    // Compared exactly on purpose. In binary doubles 0.1 + 0.2 is slightly above 0.3, a difference
    // that EXPECT_DOUBLE_EQ would tolerate.
    EXPECT_EQ(znajdz(w, "H").r[0], 0.3);
}

TEST(UkladRb31, ResultSettlementAndWorkingCapital)
{
    const UkladRb3x u = UkladRb3x::Dla("RB31", OkresRb3x::Dla(QDate(2006, 12, 31)));
    // S 100 is H - N = 1000 - 400 = 600. R 200 is 600 - 100 - 30 = 470: Q 110 and Q 120 are
    // subtracted, the 50 of Q 111 is not. R 200 uses the fresh S 100, so S must be computed before
    // it.
    QVector<KwotyWierszaRb3x> w{wiersz("H", "1", 0, 1000), wiersz("N", "1", 0, 400), wiersz("S", "100"),
                                wiersz("Q", "110", 0, 100), wiersz("Q", "111", 0, 50), wiersz("Q", "120", 0, 30),
                                wiersz("R", "200")};
    u.Przelicz(w, plan, {"C"});
    EXPECT_DOUBLE_EQ(znajdz(w, "S", "100").r[1], 600);
    EXPECT_DOUBLE_EQ(znajdz(w, "R", "200").r[1], 470);

    // W 070 is 5 + 3 + 2 - 4 = 6 in all three columns; the 70 of W 022 and the 9 of W 080 take no
    // part.
    QVector<KwotyWierszaRb3x> e{wiersz("W", "010", 5, 5, 5), wiersz("W", "020", 3, 3, 3), wiersz("W", "022", 70, 70, 70),
                                wiersz("W", "030", 2, 2, 2), wiersz("W", "040", 4, 4, 4), wiersz("W", "070"),
                                wiersz("W", "080", 9, 9, 9)};
    u.Przelicz(e, plan, {"E"});
    for (int k = 0; k < 3; ++k)
        EXPECT_DOUBLE_EQ(znajdz(e, "W", "070").r[k], 6);

    // 2005 form: I 110 adds its R1 and R4 to H, not its R5.
    QVector<KwotyWierszaRb3x> a{wiersz("I", "110", 10, 20, 30), wiersz("H", "0")};
    u.Przelicz(a, plan, {"A"});
    EXPECT_DOUBLE_EQ(znajdz(a, "H").r[0], 10);
    EXPECT_DOUBLE_EQ(znajdz(a, "H").r[1], 20);
    EXPECT_DOUBLE_EQ(znajdz(a, "H").r[2], 0);

    // A locked tab C is neither recomputed nor typed into.
    const UkladRb3x zablokowany = UkladRb3x::Dla("RB31", OkresRb3x::Dla(QDate(2006, 12, 31)), true);
    // The copy already holds the computed S 100 of 600 at index 2. It is set to 0, so a
    // recomputation of tab C would bring 600 back.
    QVector<KwotyWierszaRb3x> c = w;
    c[2].r[1] = 0;
    zablokowany.Przelicz(c, plan);
    EXPECT_DOUBLE_EQ(c[2].r[1], 0);
    EXPECT_TRUE(zablokowany.Zablokowana("TblC", "Q", "110", "R4"));
    EXPECT_FALSE(u.Zablokowana("TblC", "Q", "110", "R4"));
}

// No sections are named in the call, yet both the totals and the control number are formed. H is
// 100 + 50 = 150 and L is 150 + 30 = 180, while the input rows K 110 and W 020 keep their amounts.
TEST(UkladRb32, ControlRowsAndTotals)
{
    const UkladRb3x u = UkladRb3x::Dla("RB32", OkresRb3x::Dla(QDate(2005, 12, 31)));
    QVector<KwotyWierszaRb3x> w{wiersz("G", "083", 0, 100, 0, "0"), wiersz("G", "092", 0, 50, 0, "1"),
                                wiersz("H", "0"), wiersz("K", "110", 0, 30), wiersz("L", "190"),
                                wiersz("W", "020", 1, 1), wiersz("W", "040", 2, 2)};
    u.Przelicz(w, plan);
    EXPECT_DOUBLE_EQ(znajdz(w, "H").r[1], 150);
    EXPECT_DOUBLE_EQ(znajdz(w, "L").r[1], 180);
    EXPECT_DOUBLE_EQ(znajdz(w, "K").r[1], 30);
    EXPECT_DOUBLE_EQ(znajdz(w, "W", "020").r[1], 1);
    // 70717 + 830 + 921, the same number as in the example with these paragraphs above.
    EXPECT_EQ(znajdz(w, "H").par, QStringLiteral("72468"));
    EXPECT_FALSE(u.Sekcja("TblA")->r5);
    EXPECT_EQ(u.zakladki.size(), 3);
}

// The cells never typed into: J 100's plan in the 2005 form, the investment
// rows 200 and 300 wholly and R1 of 301 to 303; before the 2005 form R1 of
// every row whose code starts with "3".
TEST(UkladRb30, CellsNeverTypedInto)
{
    const UkladRb3x nowy = UkladRb3x::Dla("RB30", OkresRb3x::Dla(QDate(2010, 12, 31)));
    const UkladRb3x stary = UkladRb3x::Dla("RB30", OkresRb3x::Dla(QDate(2005, 3, 31)));
    struct Przypadek {
        // Points at one of the two layouts above, which outlive the table; the failure message
        // compares the address to name the old form.
        const UkladRb3x *u;
        const char *tabela, *kod, *par, *pole;
        bool zablokowana;
    };
    // U 300 shows the difference between the forms: its R4 is locked in the new one and free in
    // the old one. U 201 is open in both, and P 100 shows that the old rule does not reach codes
    // starting with 1.
    const QVector<Przypadek> przypadki{
        {&nowy, "TblB1", "J", "100", "R1", true},  {&nowy, "TblB1", "J", "100", "R4", false},
        {&nowy, "TblD1", "U", "200", "R4", true},  {&nowy, "TblD1", "U", "300", "R1", true},
        {&nowy, "TblD1", "U", "301", "R1", true},  {&nowy, "TblD1", "U", "301", "R4", false},
        {&nowy, "TblD1", "U", "201", "R1", false}, {&stary, "TblD1", "U", "300", "R4", false},
        {&stary, "TblD1", "U", "302", "R1", true}, {&stary, "TblD1", "U", "201", "R1", false},
        {&stary, "TblB1", "P", "100", "R1", false},
    };
    for (const Przypadek &p : przypadki)
        EXPECT_EQ(p.u->Zablokowana(p.tabela, p.kod, p.par, p.pole), p.zablokowana)
            << p.kod << p.par << " " << p.pole << (p.u == &stary ? " (old form)" : "");
    EXPECT_TRUE(nowy.Obliczany("W", "070"));
    // H is computed whatever its paragraph, because that holds a changing control number. W rows
    // are told apart by paragraph: 070 is computed, 010 is typed in.
    EXPECT_TRUE(nowy.Obliczany("H", "12345"));
    EXPECT_FALSE(nowy.Obliczany("W", "010"));
}

TEST(BlokadaC, TheSettingAndThePeriodDecide)
{
    struct Przypadek {
        const char *ustawienie, *okres;
        bool zablokowana;
    };
    // Tab C is open in period 4 or when the setting is "nie", in small or capital letters.
    // Anything else, even an empty or unknown setting, locks it in the other periods.
    const QVector<Przypadek> przypadki{{"tak", "2", true}, {"tak", "4", false}, {"nie", "2", false}, {"nie", "4", false},
                                       {"NIE", "2", false}, {"", "1", true},     {"x", "3", true}};
    for (const Przypadek &p : przypadki)
        EXPECT_EQ(BlokadaZakladkiC(p.ustawienie, p.okres), p.zablokowana) << p.ustawienie << " " << p.okres;
}

// A missing key is written "tak"; a present value is read as it stands.
TEST(BlokadaC, AMissingKeyIsWrittenTak)
{
    QTemporaryDir katalog;
    const QString plik = katalog.filePath("orvena.ini");
    {
        // The inner scope closes the file, so its text is on disk before the setting is read. It
        // holds only a foreign section, which makes the key missing.
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QTextStream(&f) << "[Settings]\nx=1\n";
    }
    EXPECT_EQ(UstawienieBlokadyC(plik), QStringLiteral("tak"));
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The raw text is checked, so the test covers the section and key names as written and not
    // just the returned value.
    const QString tekst = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(tekst.contains("[JB Rb3x]")) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains("BlokCRb31=tak")) << tekst.toStdString();
    f.close();
    {
        // Opening for writing only truncates the file, so the "tak" written above is gone and
        // "nie" is the one value left to read.
        QFile z(plik);
        ASSERT_TRUE(z.open(QIODevice::WriteOnly));
        QTextStream(&z) << "[JB Rb3x]\nBlokCRb31=nie\n";
    }
    EXPECT_EQ(UstawienieBlokadyC(plik), QStringLiteral("nie"));
}

TEST(Duplikaty, DoubledParagraphsAreRenamedWithinSevenCharacters)
{
    // The suffix is counted as a number, so 083_9 is followed by 083_10. 083_100 just fits into
    // seven characters; after 083_999 the name would need eight, and no name is returned.
    const QVector<std::pair<QString, std::optional<QString>>> przypadki{
        {"083", QStringLiteral("083_1")}, {"083_1", QStringLiteral("083_2")}, {"083_9", QStringLiteral("083_10")},
        {"083_99", QStringLiteral("083_100")}, {"083_999", std::nullopt}};
    for (const auto &[par, nowa] : przypadki)
        EXPECT_EQ(NastepnaNazwaDuplikatu(par), nowa) << par.toStdString();
}

namespace {

// Keeps the order in which the sections are listed. typ selects the list, while kod only goes into
// the names: "RB30" with section W 050 gives "frRB30W050".
QStringList nazwy(const QString &typ, const QString &kod, bool wzor, bool od2014)
{
    QStringList n;
    for (const SekcjaRB3x &s : SekcjeRB3x(typ, wzor, od2014))
        n << s.nazwaTabeli(kod);
    return n;
}

} // namespace

TEST(SekcjeRB3x, Rb30ByPatternAndYear)
{
    const QStringList przed = nazwy(QStringLiteral("RB30"), QStringLiteral("RB30"), false, false);
    for (const char *t : {"frRB30W050", "frRB30W051", "frRB30W052", "frRB30W053", "frRB30G", "frRB30U303", "frRB30Z101"})
        EXPECT_TRUE(przed.contains(QString::fromLatin1(t))) << t;
    for (const char *t : {"frRB30I110", "frRB30I100", "frRB30J100", "frRB30W021", "frRB30W022", "frRB30W080",
                          "frRB30W094", "frRB30Z102", "frRB30T140", "frRB30W023", "frRB30W040"})
        EXPECT_FALSE(przed.contains(QString::fromLatin1(t))) << t;

    // With both flags set W040 takes the place of W050, and W044 appears, which needs the pattern
    // as well as the year.
    const QStringList wzor2014 = nazwy(QStringLiteral("RB30"), QStringLiteral("RB30"), true, true);
    for (const char *t : {"frRB30T140", "frRB30W023", "frRB30W044", "frRB30W040", "frRB30Z102", "frRB30J100"})
        EXPECT_TRUE(wzor2014.contains(QString::fromLatin1(t))) << t;
    EXPECT_FALSE(wzor2014.contains(QStringLiteral("frRB30W050")));
    // 2014 without the pattern: T 140 and W 023, not W 044.
    const QStringList bez2014 = nazwy(QStringLiteral("RB30"), QStringLiteral("RB30"), false, true);
    EXPECT_TRUE(bez2014.contains(QStringLiteral("frRB30T140")));
    EXPECT_TRUE(bez2014.contains(QStringLiteral("frRB30W023")));
    EXPECT_FALSE(bez2014.contains(QStringLiteral("frRB30W044")));
    // The order of filling.
    EXPECT_EQ(wzor2014.mid(0, 4), (QStringList{"frRB30G", "frRB30I110", "frRB30K100", "frRB30H"}));
}

TEST(SekcjeRB3x, ListsOfTheOtherReports)
{
    // The whole list is compared, so an added, dropped or moved table fails here.
    EXPECT_EQ(nazwy(QStringLiteral("RB32"), QStringLiteral("RB32"), true, true),
              (QStringList{"frRB32G", "frRB32H", "frRB32K110", "frRB32L190", "frRB32M", "frRB32N", "frRB32P120",
                           "frRB32S190", "frRB32W020", "frRB32W040"}));
    const QStringList rb33 = nazwy(QStringLiteral("RB33"), QStringLiteral("RB33"), true, false);
    // The X and Y tables close the list, each group ending with its RAZEM table; without the
    // pattern flag frRB33X is absent.
    EXPECT_EQ(rb33.mid(rb33.size() - 6),
              (QStringList{"frRB33X", "frRB33X100", "frRB33XRAZEM", "frRB33Y", "frRB33Y100", "frRB33YRAZEM"}));
    EXPECT_FALSE(nazwy(QStringLiteral("RB33"), QStringLiteral("RB33"), false, false).contains(QStringLiteral("frRB33X")));
    const QStringList rb31 = nazwy(QStringLiteral("RB31"), QStringLiteral("RB31"), false, false);
    // Adds up to 27 tables; a section added to the list has to be counted here too.
    EXPECT_EQ(rb31.size(), 1 + 1 + 1 + 1 + 1 + 1 + 1 + 3 + 4 + 6 + 2 + 3 + 2);
    // Rb-34 has no section tables even with both flags set.
    EXPECT_TRUE(nazwy(QStringLiteral("RB34"), QStringLiteral("RB34"), true, true).isEmpty());
    // Read from the buffer, the table keeps the report's code.
    EXPECT_EQ(SekcjaRB3x({QStringLiteral("W"), QStringLiteral("010"), false}).nazwaTabeli(QStringLiteral("RB31")),
              "frRB31W010");
}
