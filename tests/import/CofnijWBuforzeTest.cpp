// Withdrawing a buffered report: the first header of the type in this
// workstation's buffer and its findings go, everything else stays.
#include "BazaImportu.h"
#include "import/archiwum/TCofnijWBuforze.h"

#include "platform/base/Errors.h"
#include "platform/ui/ScriptedDialogService.h"

using namespace import;

namespace {

// Seeds the header and findings tables of the buffer through plain SQL, runs
// TCofnijWBuforze::Cofnij with TypSpr and BufId set, then reads both tables back in a fixed order.
// Rows of another BUF_ID stand beside those of the workstation under test, so a delete with too
// wide a condition shows up as a lost row. SetUp puts a scripted dialog service in place before
// the test body runs, which lets a test read what the withdrawal told the user.
class CofnijWBuforzeTest : public BazaImportu {
protected:
    void SetUp() override
    {
        BazaImportu::SetUp();
        dialogi = std::make_shared<ui::ScriptedDialogService>();
        zamiana = std::make_unique<ui::DialogServiceOverride>(dialogi);
    }

    void naglowek(int bufId, int idSpraw, const char *typ)
    {
        // ID_JB is the negated IDSPRAW, so report 11 belongs to unit -11 and headers with
        // different IDSPRAW values fall under different units.
        sql(QStringLiteral("INSERT INTO BUF_JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, "
                           "WERSJA, CZAST, BUF_ID) VALUES (?, ?, ?, '19', '4', 0, ?, 0, 1, 0, ?)"),
            {idSpraw, -idSpraw, kJst, QString::fromLatin1(typ), bufId});
    }
    void blad(int bufId, int idSpraw, const char *opis)
    {
        sql(QStringLiteral("INSERT INTO BUF_JBBLEDY (BUF_ID, IDSPRAW, OPIS, TYP) VALUES (?, ?, ?, 'B')"),
            {bufId, idSpraw, QString::fromLatin1(opis)});
    }
    QList<QVariantList> naglowki()
    {
        return wiersze(QStringLiteral("SELECT BUF_ID, IDSPRAW, TYPSPR FROM BUF_JBSPRAWOZD ORDER BY BUF_ID, IDSPRAW"));
    }
    QList<QVariantList> bledy()
    {
        return wiersze(QStringLiteral("SELECT BUF_ID, IDSPRAW, OPIS FROM BUF_JBBLEDY ORDER BY BUF_ID, IDSPRAW, OPIS"));
    }

    std::shared_ptr<ui::ScriptedDialogService> dialogi;
    // Declared after dialogi and therefore destroyed before it: the override goes first, while the
    // fixture still holds its own handle to the service.
    std::unique_ptr<ui::DialogServiceOverride> zamiana;
};

TEST_F(CofnijWBuforzeTest, PierwszyNaglowekTypuIJegoBledyTylkoTegoStanowiska)
{
    // Workstation 3: two D reports (the first by IDSPRAW is 11, inserted second),
    // a W report; workstation 4: a D report, and findings under the IDSPRAW of
    // this workstation's first D report.
    naglowek(3, 12, "D");
    naglowek(3, 11, "D");
    naglowek(3, 13, "W");
    naglowek(4, 9, "D");
    blad(3, 11, "b11a");
    blad(3, 11, "b11b");
    blad(3, 12, "b12");
    blad(3, 13, "b13");
    blad(4, 11, "obce");

    TCofnijWBuforze d(baza());
    d.TypSpr = QStringLiteral("D");
    d.BufId = 3;
    EXPECT_TRUE(d.Cofnij());
    EXPECT_EQ(d.IdSpraw, 11);
    EXPECT_EQ(naglowki(), (QList<QVariantList>{{3, 12, QStringLiteral("D")}, {3, 13, QStringLiteral("W")},
                                                {4, 9, QStringLiteral("D")}}));
    EXPECT_EQ(bledy(), (QList<QVariantList>{{3, 12, QStringLiteral("b12")}, {3, 13, QStringLiteral("b13")},
                                             {4, 11, QStringLiteral("obce")}}));

    // A second withdrawal takes the next D report; then W.
    EXPECT_TRUE(d.Cofnij());
    // The same object is called twice, so Cofnij has to look the first header up again each time;
    // the 11 left in IdSpraw by the first call must not steer the second.
    EXPECT_EQ(d.IdSpraw, 12);
    TCofnijWBuforze w(baza());
    w.TypSpr = QStringLiteral("W");
    w.BufId = 3;
    EXPECT_TRUE(w.Cofnij());
    EXPECT_EQ(naglowki(), (QList<QVariantList>{{4, 9, QStringLiteral("D")}}));
    EXPECT_EQ(bledy(), (QList<QVariantList>{{4, 11, QStringLiteral("obce")}}));
    EXPECT_TRUE(dialogi->messages().isEmpty());
}

TEST_F(CofnijWBuforzeTest, BrakSprawozdaniaTypuToNicDoCofniecia)
{
    naglowek(3, 21, "W");
    naglowek(5, 22, "D");
    blad(3, 21, "w");
    TCofnijWBuforze d(baza());
    d.TypSpr = QStringLiteral("D");
    d.BufId = 3;
    EXPECT_TRUE(d.Cofnij());
    // Cofnij returns true both when it withdrew a report and when there was none to withdraw.
    // IdSpraw tells the two apart: 0 here, although buffer 5 does hold a D report.
    EXPECT_EQ(d.IdSpraw, 0);
    EXPECT_EQ(naglowki().size(), 2);
    EXPECT_EQ(bledy().size(), 1);
}

TEST_F(CofnijWBuforzeTest, BladUsuwaniaZglaszanyIPrzekazanyNicNieUsuniete)
{
    naglowek(3, 31, "D");
    blad(3, 31, "b");
    // The header's delete fails after the findings' delete: the transaction
    // puts the findings back, the user is told and the caller gets the failure.
    sql(QStringLiteral("DROP TABLE BUF_JBSPRAWOZD"));
    // The rebuilt table has three columns, and the withdrawal has to manage with IDSPRAW, TYPSPR
    // and BUF_ID to reach the failing delete.
    sql(QStringLiteral("CREATE TABLE BUF_JBSPRAWOZD (IDSPRAW INTEGER, TYPSPR VARCHAR(4), BUF_ID INTEGER)"));
    sql(QStringLiteral("INSERT INTO BUF_JBSPRAWOZD (IDSPRAW, TYPSPR, BUF_ID) VALUES (31, 'D', 3)"));
    // A server needs two statements, because the exception must exist before a trigger can raise
    // it. The other engine says it all in one trigger with RAISE(ABORT).
    sql(baza().isServer()
            ? QStringLiteral("CREATE EXCEPTION E_NIE_USUWAJ 'nie wolno'")
            : QStringLiteral("CREATE TRIGGER NIE_USUWAJ BEFORE DELETE ON BUF_JBSPRAWOZD BEGIN SELECT RAISE(ABORT, 'nie wolno'); END"));
    if (baza().isServer())
        sql(QStringLiteral("CREATE TRIGGER NIE_USUWAJ FOR BUF_JBSPRAWOZD BEFORE DELETE AS BEGIN EXCEPTION E_NIE_USUWAJ; END"));

    TCofnijWBuforze d(baza());
    d.TypSpr = QStringLiteral("D");
    d.BufId = 3;
    EXPECT_THROW(d.Cofnij(), Exception);
    EXPECT_EQ(bledy().size(), 1);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWOZD")), 1);
    ASSERT_FALSE(dialogi->texts().isEmpty());
    EXPECT_TRUE(dialogi->texts().join(u'\n').contains(QStringLiteral("Błąd w trakcie anulowania importu sprawozdania.")))
        << dialogi->texts().join(u'\n').toStdString();
}

} // namespace
