// What the first-run wizard writes into the installation row for each kind of
// JST, the pages each kind passes, and the labels of the server time limit.
#include "admin/Param.h"
#include "admin/StartWiz.h"

#include <gtest/gtest.h>

namespace {

using StartWiz::WierszJst;

// The REGON is derived from the id (201022 gives "R201022"), so the value found in a result also
// tells which of the rows it was copied from.
WierszJst wiersz(int id, const char *typ, const char *wk, const char *pk, const char *gk, const char *gt, const char *pt,
                 const char *nazwa, const char *typGminy = "")
{
    WierszJst w;
    w.ID_JST = id;
    w.TYPJST = QLatin1String(typ);
    w.REGON = QStringLiteral("R%1").arg(id);
    w.WK = QLatin1String(wk), w.PK = QLatin1String(pk), w.GK = QLatin1String(gk);
    w.GT = QLatin1String(gt), w.PT = QLatin1String(pt);
    // Names carry Polish letters, so they are decoded as UTF-8; QLatin1String, enough for the
    // codes above, would split each such letter into two wrong characters.
    w.NAZWA = QString::fromUtf8(nazwa);
    w.TYPGMINY = QString::fromUtf8(typGminy);
    return w;
}

TEST(StartWiz, ParametryInstalacjiDlaKazdegoRodzaju)
{
    const WierszJst woj = wiersz(200000, "W", "02", "00", "00", "0", "0", "dolnośląskie");
    // Passed for the "W" and "Z" kinds as well, where the expected powiat is empty: a row that
    // does not belong to the chosen kind must leave no trace in the result.
    const WierszJst pow = wiersz(201000, "P", "02", "01", "00", "0", "1", "bolesławiecki");
    // Takes the place of the powiat row in its own case, so "Jelenia Góra" is expected both as
    // nazwa and as powiat, with gmina left empty.
    const WierszJst miasto = wiersz(261000, "M", "02", "61", "00", "0", "2", "Jelenia Góra");
    const WierszJst gm = wiersz(201022, "G", "02", "01", "02", "2", "1", "Bolesławiec", "gmina wiejska");
    const WierszJst zw = wiersz(9001, "Z", "02", "01", "03", "3", "1", "Związek Gmin");
    const struct {
        const char *opis;
        int rodzaj;
        // A reference to one of the rows above, so those must outlive the table.
        const WierszJst &powiat;
        // idjst typjst regon wk pk gk gt pt nazwa wojewodztwo powiat gmina typgminy
        int idjst;
        const char *w[12];
    } przypadki[] = {
        {"gmina", StartWiz::Gmina, pow, 201022,
         {"G", "R201022", "02", "01", "02", "2", "1", "Bolesławiec", "dolnośląskie", "bolesławiecki", "Bolesławiec",
          "gmina wiejska"}},
        {"powiat", StartWiz::Powiat, pow, 201000,
         {"P", "R201000", "02", "01", "00", "0", "1", "bolesławiecki", "dolnośląskie", "bolesławiecki", "", ""}},
        {"miasto na prawach powiatu", StartWiz::MiastoNaPrawachPowiatu, miasto, 261000,
         {"M", "R261000", "02", "61", "00", "0", "2", "Jelenia Góra", "dolnośląskie", "Jelenia Góra", "", ""}},
        {"województwo", StartWiz::WojewodztwoSamorzadowe, pow, 200000,
         {"W", "R200000", "02", "00", "00", "0", "0", "dolnośląskie", "dolnośląskie", "", "", ""}},
        {"związek", StartWiz::ZwiazekJst, pow, 9001,
         {"Z", "R9001", "02", "01", "03", "3", "1", "Związek Gmin", "", "", "", ""}},
    };
    // Entry i names the column whose expected text is w[i] in the table; the two orders and the
    // count of 12 in the loop must change together.
    const char *kolumny[] = {"typjst", "regon", "wk", "pk", "gk", "gt", "pt", "nazwa", "wojewodztwo", "powiat", "gmina", "typgminy"};
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        const auto wynik = StartWiz::ParametryInstalacji(p.rodzaj, woj, p.powiat, gm, zw);
        QStringList nazwy;
        for (const auto &w : wynik)
            nazwy << w.first;
        // Comparing the joined names fixes the order as well as the set: a missing, extra or moved
        // column fails here.
        EXPECT_EQ(nazwy.join(QLatin1Char(',')),
                  QStringLiteral("typuzytk,idjst,typjst,jedb,regon,wk,pk,gk,gt,pt,nazwa,wojewodztwo,powiat,gmina,typgminy"));
        // A name not found gives a null QVariant, so an absent column also fails the isNull check
        // below.
        auto wartosc = [&](const char *nazwa) {
            for (const auto &w : wynik)
                if (w.first == QLatin1String(nazwa))
                    return w.second;
            return QVariant();
        };
        EXPECT_EQ(wartosc("typuzytk").toString(), QStringLiteral("J"));
        EXPECT_EQ(wartosc("jedb").toString(), QStringLiteral("T"));
        EXPECT_EQ(wartosc("idjst").toInt(), p.idjst);
        for (int i = 0; i < 12; ++i) {
            // A null value also converts to an empty text, so this comparison alone cannot tell
            // NULL from "".
            EXPECT_EQ(wartosc(kolumny[i]).toString(), QString::fromUtf8(p.w[i])) << kolumny[i];
            // Empty means an empty text, never NULL.
            EXPECT_FALSE(wartosc(kolumny[i]).isNull()) << kolumny[i];
        }
    }
}

// Whole lists are compared, so the order of the pages counts too.
TEST(StartWiz, StronyKazdegoRodzaju)
{
    EXPECT_EQ(StartWiz::SciezkaStron(StartWiz::Gmina), (QList<int>{0, 1, 2, 3, 5}));
    EXPECT_EQ(StartWiz::SciezkaStron(StartWiz::Powiat), (QList<int>{0, 1, 2, 5}));
    EXPECT_EQ(StartWiz::SciezkaStron(StartWiz::MiastoNaPrawachPowiatu), (QList<int>{0, 1, 2, 5}));
    EXPECT_EQ(StartWiz::SciezkaStron(StartWiz::WojewodztwoSamorzadowe), (QList<int>{0, 1, 5}));
    // The union skips pages 1 to 3, in line with the empty wojewodztwo, powiat and gmina expected
    // for it above.
    EXPECT_EQ(StartWiz::SciezkaStron(StartWiz::ZwiazekJst), (QList<int>{0, 4, 5}));
}

TEST(Param, OpisLimituCzasu)
{
    // The part after the comma is seconds, not a decimal fraction: 90000 ms is "1,30 minuty".
    const QStringList opisy = {QStringLiteral("30 sekund"),   QStringLiteral("1 minuta"),   QStringLiteral("1,30 minuty"),
                               QStringLiteral("2 minuty"),    QStringLiteral("2,30 minuty"), QStringLiteral("3 minuty")};
    // Entry i stands for i + 1 half-minutes in milliseconds, so the labels must stay in steps of
    // 30 seconds without gaps.
    for (int i = 0; i < opisy.size(); ++i)
        EXPECT_EQ(Param::OpisLimituCzasu(30000 * (i + 1)), opisy[i]);
}

} // namespace
