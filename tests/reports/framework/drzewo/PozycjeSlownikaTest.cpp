// The rows of a new position-list report from the position dictionary, on
// both storages: only the positions valid over the whole period, zeroed, with
// the head of the version; all of them or none.
#include "../BazaTestowa.h"
#include "reports/framework/drzewo/PozycjeSlownika.h"
#include "platform/base/Errors.h"
#include "support/TestDb.h"

#include <QSet>

using namespace drzewo;

namespace {

// Each test starts with one WS report head already in the database; id is the key under which the
// rows of JBWS are written and read back.
class Pozycje : public BazaTestowa {
protected:
    void SetUp() override
    {
        BazaTestowa::SetUp();
        modul = std::make_unique<ModulTestowy>(&kontekst, QStringLiteral("JBWS"), QStringLiteral("WS"));
        // A fatal failure here also keeps the test body from running, so no test writes rows under
        // an id of 0 or below.
        id = modul->DodajNaglowek(klucz(QStringLiteral("WS"), kJb, 0, -1), false);
        ASSERT_GT(id, 0) << modul->OstatniBlad().toStdString();
        // The head gets a date of its own, so that the first test can find 14 February 2020 again
        // in DAT_SKW of the rows and know that it came from the head.
        wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET DAT_SKW=? WHERE IDSPRAW=?"), {data(QDate(2020, 2, 14)), id});
    }
    void TearDown() override
    {
        // The module holds the address of kontekst, so it goes while the base fixture is still set
        // up, the reverse of the order in SetUp.
        modul.reset();
        BazaTestowa::TearDown();
    }
    // The server takes a real date, the other storage ISO text such as "2020-02-14", so every date
    // bound in these tests goes through here.
    QVariant data(const QDate &d) { return serwer() ? QVariant(d) : QVariant(d.toString(Qt::ISODate)); }
    void pozycja(int idPoz, const QString &nazwa, int kolej, int rodzic, const QDate &od, const QDate &do_)
    {
        // The values are bound in column order, PARENT before KOLEJ, while the parameters come the
        // other way round. The type 'XX' keeps these rows apart from the WS positions the
        // dictionary already holds.
        wykonaj(QStringLiteral("INSERT INTO S_SPRPOZ (ID_S_SPRPO, TYPSPR, NAZWA, PARENT, KOLEJ, DPOCZ, DKON) "
                               "VALUES (?, 'XX', ?, ?, ?, ?, ?)"),
                {idPoz, nazwa, rodzic, kolej, data(od), data(do_)});
    }

    std::unique_ptr<ModulTestowy> modul;
    int id = 0;
};

} // namespace

TEST_F(Pozycje, ANewReportGetsARowForEachPositionValidOverTheWholePeriod)
{
    // The fourth quarter of 2019 runs from 1 October to 31 December.
    pozycja(90001, QStringLiteral("Razem"), 10, 0, QDate(2008, 1, 1), QDate(2080, 12, 31));
    // Starts a month into the quarter, so it is not valid over the whole of it; the next one fails
    // at the other end, stopping a month early.
    pozycja(90002, QStringLiteral("Od listopada"), 20, 90001, QDate(2019, 11, 1), QDate(2080, 12, 31));
    pozycja(90003, QStringLiteral("Do listopada"), 30, 90001, QDate(2008, 1, 1), QDate(2019, 11, 30));
    // Both dates equal the ends of the quarter, which shows that the bounds count as inside.
    pozycja(90004, QStringLiteral("Dokładnie kwartał"), 40, 90001, QDate(2019, 10, 1), QDate(2019, 12, 31));
    // With KOLEJ 5 this one would come first if the dates were not checked, and push 90001 out of
    // place 0.
    pozycja(90005, QStringLiteral("Wcześniejsza"), 5, 90001, QDate(2004, 1, 1), QDate(2007, 12, 31));

    const SlownikPozycji s = SlownikPozycji::Sprpoz();
    const QVector<QVariantList> p = PozycjeOkresu(baza(), s, QStringLiteral("XX"), klucz(QStringLiteral("WS")).okres);
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p.at(0).at(0).toInt(), 90001);
    EXPECT_EQ(p.at(1).at(1).toString(), QStringLiteral("Dokładnie kwartał"));

    // The result is the number of rows written. The values of each position stand in the order of
    // s.kolumny, so both must come from the same dictionary.
    EXPECT_EQ(UtworzWiersze(baza(), {.tabela = QStringLiteral("JBWS"),
                                     .IDSPRAW = id,
                                     .klucz = klucz(QStringLiteral("WS")),
                                     .kolumnyPozycji = s.kolumny,
                                     .pozycje = p,
                                     .stale = {}}),
              2);
    const auto wiersze = testing_support::wiersze(
        baza(), QStringLiteral("SELECT ID_S_SPRPO, NAZWA, KOLEJ, PARENT, PREV, CURR, REGON, PT, ROK, KWARTAL, DAT_SKW, UWAGI, "
                               "ID_JB, ID_JST FROM JBWS WHERE IDSPRAW=? ORDER BY KOLEJ"),
        {id});
    ASSERT_EQ(wiersze.size(), 2);
    // KOLEJ 40 sorts after 10, so index 1 is the row of 90004, the one with a parent.
    const QVariantList &w = wiersze.at(1);
    EXPECT_EQ(w.at(0).toInt(), 90004);
    EXPECT_EQ(w.at(2).toInt(), 40);
    EXPECT_EQ(w.at(3).toInt(), 90001);
    EXPECT_EQ(w.at(4).toDouble(), 0);
    EXPECT_EQ(w.at(5).toDouble(), 0);
    EXPECT_FALSE(w.at(4).isNull());
    EXPECT_EQ(w.at(6).toString(), QStringLiteral("123456789"));
    EXPECT_EQ(w.at(7).toString().trimmed(), QStringLiteral("2"));
    EXPECT_EQ(w.at(8).toString(), QStringLiteral("19"));
    EXPECT_EQ(w.at(9).toString(), QStringLiteral("4"));
    EXPECT_EQ(w.at(10).toDate(), QDate(2020, 2, 14));
    EXPECT_TRUE(w.at(11).isNull());
    EXPECT_EQ(w.at(12).toInt(), kJb);
    EXPECT_EQ(w.at(13).toInt(), kJst);
}

// The third position has two values where the others have four. The two good ones before it must
// not stay behind either, so the count is 0 and not 2.
TEST_F(Pozycje, APositionThatCannotBeWrittenLeavesNoRow)
{
    const QVector<QVariantList> p = {{1, QStringLiteral("A"), 10, 0}, {2, QStringLiteral("B"), 20, 1}, {3, QStringLiteral("C")}};
    EXPECT_THROW(UtworzWiersze(baza(), {.tabela = QStringLiteral("JBWS"),
                                        .IDSPRAW = id,
                                        .klucz = klucz(QStringLiteral("WS")),
                                        .kolumnyPozycji = SlownikPozycji::Sprpoz().kolumny,
                                        .pozycje = p,
                                        .stale = {}}),
                 EAbstractError);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBWS WHERE IDSPRAW=?"), {id}), 0);
}

TEST_F(Pozycje, TheShippedDictionaryHoldsTheStructuralExpenditurePositions)
{
    // Before 2008 the form sums fixed parents; they and the bold position
    // 173 are positions of the dictionary of 2004-2007.
    const auto stare = PozycjeOkresu(baza(), SlownikPozycji::Sprpoz(), QStringLiteral("WS"),
                                     OkresSprawozdawczy(Rok{QStringLiteral("07")}, KodOkresu{QStringLiteral("4")}));
    QSet<int> ids;
    for (const QVariantList &p : stare)
        ids.insert(p.at(0).toInt());
    for (int rodzic : {68, 69, 74, 83, 98, 107, 113, 121, 126, 131, 137, 138, 152, 157, 161, 168, 173, 174, 175, 181})
        EXPECT_TRUE(ids.contains(rodzic)) << rodzic;
    // Later periods have their own tree, every parent among its positions.
    const auto nowe = PozycjeOkresu(baza(), SlownikPozycji::Sprpoz(), QStringLiteral("WS"), klucz(QStringLiteral("WS")).okres);
    // An empty or short list would let the checks below pass without testing anything, so the size
    // is asserted first.
    ASSERT_GT(nowe.size(), 80);
    QSet<int> noweIds;
    for (const QVariantList &p : nowe)
        noweIds.insert(p.at(0).toInt());
    // The two trees share no id, so a position of one period cannot be taken for one of the other.
    EXPECT_TRUE((noweIds & ids).isEmpty());
    // A parent of 0 marks a top position; any other parent has to be in the same list, or its
    // children would hang under nothing.
    for (const QVariantList &p : nowe)
        EXPECT_TRUE(p.at(3).toInt() == 0 || noweIds.contains(p.at(3).toInt())) << p.at(0).toInt();
}
