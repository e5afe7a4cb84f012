// The shipped dictionaries of the balance positions in the pre-built database
// of both storages: the unit balance sheet of 2018 with the ids the upgrade
// steps rely on, the ended positions, the earmarked funds; the position
// tables and the mapping tables empty.
#include "../../framework/BazaTestowa.h"

#include <gtest/gtest.h>

class SlownikBilansu : public BazaTestowa {};

TEST_F(SlownikBilansu, TheUnitBalanceSheetOf2018StandsWithItsIdsAndNames)
{
    const QString wMocy = QStringLiteral("SELECT COUNT(*) FROM S_BILANSPOZ WHERE TYPSPR = 'BILJ' AND DPOCZ <= ? AND DKON >= ?");
    const QVariant koniec2018 = serwer() ? QVariant(QDate(2018, 12, 31)) : QVariant(QStringLiteral("2018-12-31"));
    const QVariant koniec2015 = serwer() ? QVariant(QDate(2015, 12, 31)) : QVariant(QStringLiteral("2015-12-31"));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM S_BILANSPOZ")), 75);
    EXPECT_EQ(liczba(wMocy, {koniec2018, koniec2018}), 65);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM S_BILANSPOZ WHERE TYP = 'A' AND DKON > ?"), {koniec2018}), 40);
    // The positions of 2012 still in force then: 242 and 243, ended with 2017.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM S_BILANSPOZ WHERE ID_S_BILPOZ IN (242, 243, 254) AND DKON >= ?"),
                     {koniec2015}),
              3);
    const struct {
        int id;
        const char *nazwa;
        int kolej, parent;
    } spot[] = {
        {1, "A. Aktywa trwałe", 100, 0},
        {6, "1.2. Budynki, lokale i obiekty inżynierii lądowej i wodnej", 600, 4},
        {241, "2. Strata netto (-)", 500, 19},
        {244, "I. Zobowiązania długoterminowe", 2100, 308},
        {308, "D. Zobowiazania i rezerwy na zobowiązania", 730, 0},
        {304, "III.  Odpisy z wyniku finansowego (nadwyżka środków obrotowych) (-)", 600, 17},
        {312, "IV. Rozliczenia międzyokresowe", 3200, 308},
        {54, "Suma pasywów", 9000, 0},
    };
    for (const auto &s : spot) {
        EXPECT_EQ(wartosc(QStringLiteral("SELECT NAZWA FROM S_BILANSPOZ WHERE ID_S_BILPOZ = ?"), {s.id}).toString().trimmed(),
                  QString::fromUtf8(s.nazwa))
            << s.id;
        EXPECT_EQ(liczba(QStringLiteral("SELECT KOLEJ FROM S_BILANSPOZ WHERE ID_S_BILPOZ = ?"), {s.id}), s.kolej) << s.id;
        EXPECT_EQ(liczba(QStringLiteral("SELECT PARENT FROM S_BILANSPOZ WHERE ID_S_BILPOZ = ?"), {s.id}), s.parent) << s.id;
    }
    // Every parent of a position of 2018 is a position of 2018.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM S_BILANSPOZ S WHERE S.DPOCZ = ? AND S.PARENT <> 0 AND NOT EXISTS "
                                    "(SELECT 1 FROM S_BILANSPOZ P WHERE P.ID_S_BILPOZ = S.PARENT AND P.DKON > ?)"),
                     {serwer() ? QVariant(QDate(2018, 1, 1)) : QVariant(QStringLiteral("2018-01-01")), koniec2018}),
              0);
    EXPECT_EQ(liczba(QStringLiteral("SELECT DOPUSZCZAZNAK FROM S_BILANSPOZ WHERE ID_S_BILPOZ = 241")), -1);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM S_FUNDCELOW")), 2);
    for (const char *t : {"JBBILPOZ", "BILPOZ", "BILMAP", "S_BILANSMAP", "BUF_JBBILPOZ"})
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))), 0) << t;
}
