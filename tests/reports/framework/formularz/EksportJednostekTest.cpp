// The report workbooks of many units: one sheet per unit of the period, or
// the group's own sheet and its members', each with the metadata block.
#include "OdczytXlsx.h"

#include "reports/framework/formularz/EksportXlsxSprawozdania.h"
#include "reports/framework/formularz/uXlsx.h"

#include "core/ScriptedUi.h"
#include "support/TestDb.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <stdexcept>

namespace {

using namespace testing_support;

// A small period with four units and a group, and callbacks that stand in for the form: wczytane
// records the units asked for, in order, and przywrocenia how often the form was told to restore
// itself.
class EksportJednostekTest : public ScriptedUi {
protected:
    TempDatabase baza;
    QTemporaryDir folder;
    QList<int> wczytane;
    int przywrocenia = 0;
    const OkresSprawozdawczy okres{Rok{"19"}, KodOkresu{"4"}};

    void SetUp() override
    {
        ScriptedUi::SetUp();
        wykonaj(baza.db(), "CREATE TABLE JBOBS (ROK CHAR(2) NOT NULL, OKRES CHAR(1) NOT NULL, OKRES2 INTEGER NOT NULL, "
                           "ID_JB INTEGER NOT NULL, ID_JST INTEGER NOT NULL)");
        wykonaj(baza.db(), "CREATE TABLE JBGRUPS (ID_GRUPY INTEGER NOT NULL, ID_JB INTEGER NOT NULL, ROK CHAR(2) NOT NULL, "
                           "OKRES CHAR(1) NOT NULL, OKRES2 INTEGER NOT NULL, ID_JST INTEGER)");
        // Inserted out of order, so the ascending order expected later has to come from the
        // export. 90001 is both a unit of the period and the id of the group.
        for (int jb : {30, 10, 20, 90001})
            wykonaj(baza.db(), "INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JB, ID_JST) VALUES ('19', '4', 0, ?, 1)", {jb});
        // Unit 40 has a report only in the third quarter, and below it is a member of the group
        // only then, so it must not appear in either workbook.
        wykonaj(baza.db(), "INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JB, ID_JST) VALUES ('19', '3', 0, 40, 1)");
        for (int jb : {20, 30})
            wykonaj(baza.db(), "INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ROK, OKRES, OKRES2, ID_JST) VALUES (90001, ?, '19', '4', 0, 1)",
                    {jb});
        wykonaj(baza.db(), "INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ROK, OKRES, OKRES2, ID_JST) VALUES (90001, 40, '19', '3', 0, 1)");
    }

    // The ids here are all above 0, so the default 0 means that no unit lacks a report and none
    // fails.
    EksportXlsxSprawozdania::Jednostki jednostki(int bezSprawozdania = 0, int blad = 0)
    {
        EksportXlsxSprawozdania::Jednostki j;
        // The parameters are captured by value because the callback runs after this function has
        // returned; only the fixture is reached through this.
        j.wczytaj = [=, this](int id, QString &nazwa, MetrykaSprawozdania &m) {
            // Thrown before the id is recorded, so a failing unit is missing from wczytane, unlike
            // one without a report.
            if (id == blad)
                throw std::runtime_error("unit failed");
            wczytane << id;
            // False means that the unit has no report: it was asked for, but gets no sheet.
            if (id == bezSprawozdania)
                return false;
            // A single arg fills both places, so unit 10 becomes "10 Jednostka nr 10".
            nazwa = QStringLiteral("%1 Jednostka nr %1").arg(id);
            // The fourth value is the version, varied by id to reach both texts: 30 % 3 = 0 is the
            // original report, 10 % 3 = 1 the first correction.
            m = {QStringLiteral("Bilans jednostki"), QStringLiteral("19"), QStringLiteral("IV kwartał"), id % 3,
                 QStringLiteral("2020-03-31")};
            return true;
        };
        j.przywroc = [this] { ++przywrocenia; };
        return j;
    }
    static QStringList arkusze(const QJsonObject &w)
    {
        QStringList l;
        for (const auto &v : w[QStringLiteral("arkusze")].toArray())
            l << v.toString();
        return l;
    }
};

TEST_F(EksportJednostekTest, EveryUnitOfThePeriodGetsItsSheet)
{
    // The answer is set before the call because the export asks for the target file while it runs.
    dialogs->answerFile(folder.path() + QStringLiteral("/BILJ19.xlsx"));
    const QString plik = EksportXlsxSprawozdania::EksportXlsxWszystkie(baza.db(), okres, QStringLiteral("BILJ"), folder.path(),
                                                                       odczyt_xlsx::szablon(), jednostki(20));
    EXPECT_EQ(plik, folder.path() + QStringLiteral("/BILJ19.xlsx"));
    // Nothing may stay in the folder under the file's name without its extension once the workbook
    // is written.
    EXPECT_FALSE(QFileInfo::exists(folder.path() + QStringLiteral("/BILJ19")));
    // Unit 20 is asked for as well, though it has no report and so no sheet below.
    EXPECT_EQ(wczytane, QList<int>({10, 20, 30, 90001}));
    // Once for the whole export and not once per unit: the form goes back to its own report after
    // the last one.
    EXPECT_EQ(przywrocenia, 1);
    const QJsonObject w = odczyt_xlsx::komorki(plik);
    ASSERT_FALSE(w.contains(QStringLiteral("blad"))) << w[QStringLiteral("blad")].toString().toStdString();
    EXPECT_EQ(arkusze(w), QStringList({"10 Jednostka nr 10", "30 Jednostka nr 30", "90001 Jednostka nr 90001"}));
    const QJsonObject a = w[QStringLiteral("komorki")].toObject()[QStringLiteral("30 Jednostka nr 30")].toObject();
    const QStringList oczekiwane = {"A1=METRYKA", "A2=Sprawozdanie", "B2=Bilans jednostki", "A3=Rok", "B3=19",
                                    "A4=Okres ", "B4=IV kwartał", "A5=Wersja sprawozdania ", "B5=0 - sprawozdanie pierwotne",
                                    "A6=Data sprawozdania ", "B6=2020-03-31"};
    QStringList jest;
    for (auto it = a.begin(); it != a.end(); ++it)
        jest << it.key() + QLatin1Char('=') + it.value().toString();
    // Both lists are sorted because only the set of cells matters. Comparing all of them also
    // catches a cell too many, and the blanks at the end of some labels belong to the expected
    // text.
    jest.sort();
    QStringList posortowane = oczekiwane;
    posortowane.sort();
    EXPECT_EQ(jest, posortowane);
    const QJsonObject b = w[QStringLiteral("komorki")].toObject()[QStringLiteral("10 Jednostka nr 10")].toObject();
    EXPECT_EQ(b[QStringLiteral("B5")].toString(), QStringLiteral("Korekta 1"));
    // Looked up in the sheet's own XML, since the values read back end at B6 and would not show a
    // range reaching E19.
    EXPECT_TRUE(odczyt_xlsx::czesc(plik, QStringLiteral("xl/worksheets/sheet1.xml")).contains(QStringLiteral("ref=\"A1:E19\"")));
}

// The group's own report leads although 90001 is the highest id; its members follow in ascending
// order. Unit 10 is in the period but not in the group, so it is not even asked for.
TEST_F(EksportJednostekTest, GroupSheetComesBeforeItsMembers)
{
    dialogs->answerFile(folder.path() + QStringLiteral("/grupa.xlsx"));
    const QString plik = EksportXlsxSprawozdania::EksportXlsxGrupy(baza.db(), okres, QStringLiteral("BILL"), 90001,
                                                                   folder.path(), odczyt_xlsx::szablon(), jednostki());
    EXPECT_EQ(plik, folder.path() + QStringLiteral("/grupa.xlsx"));
    EXPECT_EQ(wczytane, QList<int>({90001, 20, 30}));
    EXPECT_EQ(arkusze(odczyt_xlsx::komorki(plik)),
              QStringList({"90001 Jednostka nr 90001", "20 Jednostka nr 20", "30 Jednostka nr 30"}));
    EXPECT_EQ(przywrocenia, 1);
}

// Unit 30 throws after 10 and 20 have their sheets, and 90001 is never reached. The caller still
// gets the exception, but the form is restored and the sheets made so far are kept in a finished
// file.
TEST_F(EksportJednostekTest, FailingUnitStillFinishesTheWorkbook)
{
    dialogs->answerFile(folder.path() + QStringLiteral("/N2119.xlsx"));
    EXPECT_THROW(EksportXlsxSprawozdania::EksportXlsxWszystkie(baza.db(), okres, QStringLiteral("N21"), folder.path(),
                                                               odczyt_xlsx::szablon(), jednostki(0, 30)),
                 std::runtime_error);
    EXPECT_EQ(przywrocenia, 1);
    // Put together by hand, as the call threw and returned no path.
    const QString plik = folder.path() + QStringLiteral("/N2119.xlsx");
    EXPECT_EQ(arkusze(odczyt_xlsx::komorki(plik)), QStringList({"10 Jednostka nr 10", "20 Jednostka nr 20"}));
    EXPECT_FALSE(QFileInfo::exists(folder.path() + QStringLiteral("/N2119")));
}

// Works on the workbook directly, with no dialog and no database: Begin, the sheets, then
// FinishTo, which returns the path of the file.
TEST_F(EksportJednostekTest, EmptyNameTakesTheSheetNumber)
{
    TEksportXlsx x;
    x.Begin(odczyt_xlsx::szablon(), folder.path() + QStringLiteral("/M"));
    EksportXlsxSprawozdania::EksportXlsxArkusz(x, QString(), {QStringLiteral("T"), "19", "I kwartał", 3, QString()});
    // Even an empty block of metadata makes a sheet, and its number moves on, so two nameless
    // sheets do not clash.
    EksportXlsxSprawozdania::EksportXlsxArkusz(x, QString(), {});
    EXPECT_EQ(x.SheetNames(), QStringList({"sheet1", "sheet2"}));
    const QString plik = x.FinishTo(folder.path() + QStringLiteral("/m.xlsx"));
    const QJsonObject a = odczyt_xlsx::komorki(plik)[QStringLiteral("komorki")].toObject()[QStringLiteral("sheet1")].toObject();
    EXPECT_EQ(a[QStringLiteral("B5")].toString(), QStringLiteral("Korekta 3"));
    // A report without a date leaves B6 empty rather than showing some default date.
    EXPECT_TRUE(a[QStringLiteral("B6")].toString().isEmpty());
}

} // namespace
