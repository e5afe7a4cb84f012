// The export for other vendors' accounting programs on the storage under
// test: the earlier periods offered, the amounts to the even cent, the OTAGO
// and PK text files (partial reports in files of their own, numbering going
// on), the TSOFT dBase files read back by the independent reader.
#include "ArchiwumFixture.h"

#include "dispatch/EksportObcy.h"
#include "platform/base/Errors.h"
#include "platform/db/DbfTable.h"

using namespace wysylka;

namespace {

TEST(EksportObcyOkresy, EarlierPeriodsOffered)
{
    // The argument is the position in this string, counted from 1: A is 1, the first quarter 4,
    // the fourth 16. A quarter expects the earlier quarter first, a month the earlier month first:
    // 2 gives 1 then E, F gives E then 1.
    const QString kolejnosc = QStringLiteral("ABC1DEF2GHI3JKL4");
    const QList<std::pair<QString, QStringList>> przypadki = {
        {"A", {}}, {"B", {"A"}}, {"1", {"B"}}, {"2", {"1", "E"}}, {"F", {"E", "1"}}, {"4", {"3", "L"}}, {"L", {"K", "3"}},
    };
    for (const auto &[kod, oczekiwane] : przypadki)
        EXPECT_EQ(KodyOkresowPoprzednich(int(kolejnosc.indexOf(kod)) + 1), oczekiwane) << kod.toStdString();
    EXPECT_TRUE(KodyOkresowPoprzednich(0).isEmpty());
    EXPECT_TRUE(KodyOkresowPoprzednich(17).isEmpty());
}

TEST(EksportObcyOkresy, AmountsToTheEvenCent)
{
    struct Przypadek {
        double sesja, poprzedni, kwota;
    };
    // A half cent goes to the even cent: 0.125 falls to 0.12, 0.135 rises to 0.14. In 10.135 -
    // 10.01 the half appears only after subtracting, where doubles need not give exactly 0.125,
    // and it still has to round as a half.
    const QList<Przypadek> przypadki = {
        {0.125, 0, 0.12}, {0.135, 0, 0.14}, {0.145, 0, 0.14},   {0.115, 0, 0.12}, {-0.125, 0, -0.12},
        {1.005, 0, 1.00}, {10.135, 10.01, 0.12}, {100.1, 100.1, 0}, {0.004, 0, 0}, {1234.565, 0.0, 1234.56},
    };
    for (const Przypadek &p : przypadki) {
        EXPECT_DOUBLE_EQ(KwotaDoZapisu(p.sesja, p.poprzedni), p.kwota) << p.sesja << " - " << p.poprzedni;
    }
    // EXPECT_DOUBLE_EQ takes -0.0 and 0.0 as equal, so the sign of an amount rounded to zero needs
    // its own check.
    EXPECT_FALSE(std::signbit(KwotaDoZapisu(-0.001, 0)));   // never "-0.00"
    EXPECT_EQ(EksportObcy::TekstKwoty(1234.5), QStringLiteral("1234.50"));
    EXPECT_EQ(EksportObcy::TekstKwoty(-0.12), QStringLiteral("-0.12"));
}

class EksportObcyTest : public ArchiwumFixture {
protected:
    // Alfa (OTAGO id "A-11") and Beta (none). Period 3: Alfa's D 100.00,
    // Beta's D 50. Period 4: Alfa's D 250.125 in two rows, its W 80, a
    // partial report (account "RACH7") with D 10 and W 0; Beta's D 50 (no
    // turnover) and W 20.005.
    void dane()
    {
        jednostka(11, QStringLiteral("Alfa"), QStringLiteral("111111111"), QStringLiteral("00011"));
        // Beta has no second part of its number, where Alfa has 00011. PK writes its nine digits
        // as they are; TSOFT and Sigid pad them with zeros to 14.
        jednostka(12, QStringLiteral("Beta"), QStringLiteral("222222222"), QString());
        sql(QStringLiteral("UPDATE JBDOP SET ID_OBCY = 'A-11' WHERE ID_JB = 11"));
        sql(QStringLiteral("INSERT INTO S_SPRCZAST (CZAST, NAZWA, ID_RACHUNKU) VALUES (7, 'Dochody własne', 'RACH7')"));
        // okres is shared through the fixture and gives the period of the reports added after it,
        // so the period 3 data must be complete before the change to 4.
        okres.okres = QStringLiteral("3");
        sprawozdanie({31, 11, QStringLiteral("D")});
        sprawozdanie({32, 12, QStringLiteral("D")});
        rzad(QStringLiteral("JBD2"), 31, 11, "801", "80101", "075", "1", 100.0);
        rzad(QStringLiteral("JBD2"), 32, 12, "801", "80101", "075", "1", 50.0);
        okres.okres = QStringLiteral("4");
        sprawozdanie({41, 11, QStringLiteral("D")});
        sprawozdanie({42, 11, QStringLiteral("W")});
        // The closing 7 is the CZAST of the S_SPRCZAST row above, which ties this partial report
        // to account RACH7.
        sprawozdanie({43, 11, QStringLiteral("D"), true, QStringLiteral("1"), false, 0, 7});
        sprawozdanie({44, 11, QStringLiteral("W"), true, QStringLiteral("1"), false, 0, 7});
        sprawozdanie({45, 12, QStringLiteral("D")});
        sprawozdanie({46, 12, QStringLiteral("W")});
        // Two rows of one classification, to be added up: 200.0 + 50.125 = 250.125, which less the
        // 100.0 of period 3 leaves a half cent, 150.125.
        rzad(QStringLiteral("JBD2"), 41, 11, "801", "80101", "075", "1", 200.0);
        rzad(QStringLiteral("JBD2"), 41, 11, "801", "80101", "075", "1", 50.125);
        rzad(QStringLiteral("JBW2"), 42, 11, "801", "80101", "401", "0", 80.0);
        rzad(QStringLiteral("JBD2"), 43, 11, "801", "80101", "075", "1", 10.0);   // partial: not in PK and TSOFT
        rzad(QStringLiteral("JBD2"), 45, 12, "801", "80101", "075", "1", 50.0);
        rzad(QStringLiteral("JBW2"), 46, 12, "900", "90001", "421", "0", 20.005);
        rzad(QStringLiteral("JBW2"), 46, 12, "900", "90001", "421", "0", 99.0, "1");   // a row of another status
    }
    void rzad(const QString &tabela, int idSpr, int idJb, const char *dzial, const char *rozdzial, const char *par,
              const char *par4, double r4, const char *status = "0")
    {
        wiersz(tabela, idSpr, idJb,
               {{"DZIAL", dzial}, {"ROZDZIAL", rozdzial}, {"PAR", par}, {"PAR4", par4}, {"STATUS", status}, {"R4", r4}});
    }
    // An empty poprzedni means that nothing is subtracted. The date supplies the digits of the
    // file names, 31 December 2019 becoming 311219, and the folder is the one linie() reads from.
    UstawieniaObcy ustawieniaObcy(const QString &poprzedni = QStringLiteral("3"))
    {
        UstawieniaObcy u;
        u.rok = QStringLiteral("19");
        u.okres = QStringLiteral("4");
        u.okresPoprzedni = poprzedni;
        u.data = QDate(2019, 12, 31);
        u.folder = m_dir.filePath(QStringLiteral("obce"));
        u.kategoria = QStringLiteral("Zadanie ż");
        u.numerDowodu = QStringLiteral("DW/1");
        QDir().mkpath(u.folder);
        return u;
    }
    QStringList linie(const QString &plik)
    {
        QFile f(QDir(m_dir.filePath(QStringLiteral("obce"))).filePath(plik));
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("<brak pliku %1>").arg(plik)};
        const QByteArray b = f.readAll();
        EXPECT_TRUE(b.isEmpty() || b.endsWith("\r\n")) << plik.toStdString();
        // Latin-1 turns each byte into one character, so bytes above 127 can be compared as they
        // are. After the closing CR LF the split leaves an empty piece, dropped below; an empty
        // file thus gives an empty list.
        QStringList l = QString::fromLatin1(b).split(QStringLiteral("\r\n"));
        l.removeLast();
        return l;
    }
};

TEST_F(EksportObcyTest, PkLinesOnlyWholeReportsAndNoZeroTurnover)
{
    dane();
    EksportObcy e(baza(), ustawieniaObcy());
    const QList<WierszObcy> w = e.LiczSumyPK();
    // Each unit has one revenue and one expenditure classification. Beta's revenue, with zero
    // turnover, is still among the four and is left out only when ZapiszPK writes.
    ASSERT_EQ(w.size(), 4);   // per unit and classification
    EXPECT_EQ(e.ZapiszPK(w), QStringList({QStringLiteral("D311219_"), QStringLiteral("W311219_")}));
    // Alfa 250.125 - 100 = 150.125 -> 150.12; Beta 50 - 50: not written.
    EXPECT_EQ(linie(QStringLiteral("D311219_.txt")),
              QStringList({QStringLiteral("1\t#11\t#11111111100011\t#801\t#80101\t#0751\t#150.12\t")}));
    // Numbering starts at 1 again in the expenditure file. Beta's 20.005 is a half cent and goes
    // down to the even 20.00.
    EXPECT_EQ(linie(QStringLiteral("W311219_.txt")),
              QStringList({QStringLiteral("1\t#11\t#11111111100011\t#801\t#80101\t#4010\t#80.00\t"),
                           QStringLiteral("2\t#12\t#222222222\t#900\t#90001\t#4210\t#20.00\t")}));
}

TEST_F(EksportObcyTest, StartOfTheYearTakesTheSessionAmountsWhole)
{
    dane();
    // With no previous period 250.125 itself is rounded, to 250.12, and Beta's 50 now counts as
    // turnover and gets a line.
    EksportObcy e(baza(), ustawieniaObcy(QString()));
    e.ZapiszPK(e.LiczSumyPK());
    EXPECT_EQ(linie(QStringLiteral("D311219_.txt")),
              QStringList({QStringLiteral("1\t#11\t#11111111100011\t#801\t#80101\t#0751\t#250.12\t"),
                           QStringLiteral("2\t#12\t#222222222\t#801\t#80101\t#0751\t#50.00\t")}));
}

TEST_F(EksportObcyTest, OtagoPartialReportInItsOwnFileNumberingGoesOn)
{
    dane();
    UstawieniaObcy u = ustawieniaObcy();
    EksportObcy e(baza(), u);
    const QList<WierszObcy> w = e.LiczSumyJB();
    ASSERT_EQ(w.size(), 3);   // Alfa, Beta, Alfa's partial report
    EXPECT_EQ(w.at(2).czast, 7);
    EXPECT_EQ(w.at(2).idRachunku, QStringLiteral("RACH7"));
    e.ZapiszOTAGO(w);
    // The part all lines share. The last letter of the category is expected as the single byte
    // 0xBF, its code in both ISO 8859-2 and Windows-1250.
    const QString z = QString::fromLatin1(QByteArray("\t#Zadanie \xbf\t#DW/1\t#"));
    EXPECT_EQ(linie(QStringLiteral("D311219_.txt")), QStringList({QStringLiteral("1\t#A-11") + z + QStringLiteral("150.12\t#PLN")}));
    // Beta comes before the partial report in w, but its zero turnover is not written and uses up
    // no number, so the partial report is 2.
    EXPECT_EQ(linie(QStringLiteral("D311219_RACH7.txt")), QStringList({QStringLiteral("2\t#A-11") + z + QStringLiteral("10.00\t#PLN")}));
    EXPECT_EQ(linie(QStringLiteral("W311219_.txt")),
              QStringList({QStringLiteral("1\t#A-11") + z + QStringLiteral("80.00\t#PLN"), QStringLiteral("2\t#") + z + QStringLiteral("20.00\t#PLN")}));
    // The partial W report has no amounts, so no file is made for it.
    EXPECT_FALSE(QFile::exists(QDir(u.folder).filePath(QStringLiteral("W311219_RACH7.txt"))));

    // "Aktualna": Beta alone.
    u.idJbAktualna = 12;
    EksportObcy jedna(baza(), u);
    const QList<WierszObcy> b = jedna.LiczSumyJB();
    ASSERT_EQ(b.size(), 1);
    EXPECT_EQ(b.at(0).idJb, 12);
    EXPECT_DOUBLE_EQ(b.at(0).wydatki(), 20.0);
}

TEST_F(EksportObcyTest, TsoftRecordPerRowZerosIncludedReadBackIndependently)
{
    dane();
    UstawieniaObcy u = ustawieniaObcy();
    const QString szablon = m_dir.filePath(QStringLiteral("Obroty.DBF"));
    {
        // An empty table, made only for its field layout and closed before the export has to read
        // it.
        db::DbfTable t(nullptr, szablon);
        t.createTable({{"KO", db::FieldType::String, 40}, {"KW", db::FieldType::Float, 15, 2}, {"OPIS", db::FieldType::String, 20}});
        t.close();
    }
    EksportObcy e(baza(), u);
    const QList<WierszObcy> w = e.LiczSumyPK(true);
    EXPECT_EQ(e.ZapiszTSOFT(w, szablon), QStringList({QStringLiteral("D4_Obroty.DBF"), QStringLiteral("W4_Obroty.DBF")}));
    const QJsonObject d = czytajCzlon(QDir(u.folder).filePath(QStringLiteral("D4_Obroty.DBF")));
    // Each file takes all four rows, also those of the other kind: Beta's expenditure
    // classification 900, 90001, 4210 is in the D file with 0.0.
    ASSERT_EQ(wierszeCzlonu(d).size(), 4);
    QMap<QString, double> kw;
    for (int i = 0; i < 4; ++i) {
        kw.insert(pole(d, i, QStringLiteral("KO")).toString(), pole(d, i, QStringLiteral("KW")).toDouble());
        EXPECT_TRUE(pole(d, i, QStringLiteral("OPIS")).isNull());
    }
    // KO is joined from 99, a digit that is 1 in the D file and 2 in the W file, the 14-digit
    // number and the classification: 99, 1, 11111111100011, 801, 80101, 0751.
    EXPECT_DOUBLE_EQ(kw.value(QStringLiteral("99111111111100011801801010751")), 150.12);
    EXPECT_DOUBLE_EQ(kw.value(QStringLiteral("99122222222200000801801010751")), 0.0);   // zero turnover written
    EXPECT_DOUBLE_EQ(kw.value(QStringLiteral("99122222222200000900900014210")), 0.0);
    const QJsonObject wy = czytajCzlon(QDir(u.folder).filePath(QStringLiteral("W4_Obroty.DBF")));
    ASSERT_EQ(wierszeCzlonu(wy).size(), 4);
    QMap<QString, double> kww;
    for (int i = 0; i < 4; ++i)
        kww.insert(pole(wy, i, QStringLiteral("KO")).toString(), pole(wy, i, QStringLiteral("KW")).toDouble());
    EXPECT_DOUBLE_EQ(kww.value(QStringLiteral("992222222222000009009000142" "10")), 20.0);
    EXPECT_DOUBLE_EQ(kww.value(QStringLiteral("992111111111000118018010140" "10")), 80.0);

    EXPECT_THROW(e.ZapiszTSOFT(w, m_dir.filePath(QStringLiteral("brak.DBF"))), Exception);
}

// Partial reports are part of their whole report: the Sigid sums take the
// whole reports only (Alfa's partial D 10 is not added to its 250.125).
TEST_F(EksportObcyTest, SigidSumsTakeWholeReportsOnly)
{
    dane();
    sql(QStringLiteral("UPDATE JBSPRAWAKT SET DAT_SKW = ? WHERE IDSPRAW = 41"), {QDateTime(QDate(2020, 1, 9), QTime(0, 0))});
    UstawieniaObcy u = ustawieniaObcy();
    const SumySigid s = EksportObcy(baza(), u).LiczSumySigid();
    ASSERT_EQ(s.wiersze.size(), 4);
    const SumaSigid &alfaD = s.wiersze.at(0);
    EXPECT_EQ(alfaD.idJb, 11);
    EXPECT_EQ(alfaD.par + alfaD.par4, QStringLiteral("0751"));
    // sumd2 is the amount of the current period, sumd1 that of the earlier one. Both are unrounded
    // here; rounding to the cent shows only in the written packages.
    EXPECT_DOUBLE_EQ(alfaD.sumd2, 250.125);
    EXPECT_DOUBLE_EQ(alfaD.sumd1, 100.0);
    EXPECT_EQ(alfaD.regon, QStringLiteral("11111111100011"));
    EXPECT_EQ(s.wiersze.at(1).regon, QStringLiteral("22222222200000"));   // padded to 14
    EXPECT_DOUBLE_EQ(s.wiersze.at(3).sumw2, 20.005);                     // the other status left out
    ASSERT_TRUE(s.daty.contains(11));
    EXPECT_EQ(s.daty.value(11).dataD, QDate(2020, 1, 9));
    EXPECT_EQ(s.daty.value(11).wersjaD.toInt(), 1);

    u.idJbAktualna = 12;
    const SumySigid b = EksportObcy(baza(), u).LiczSumySigid();
    ASSERT_EQ(b.wiersze.size(), 2);
    EXPECT_EQ(b.wiersze.at(0).idJb, 12);
    EXPECT_EQ(b.daty.keys(), QList<int>({12}));
}

// The Sigid packages of revenue and expenditure: the turnover of whole
// reports between the two periods, a half cent to the even cent, zero rows
// left out, each unit with its report's date and version, the period as
// "Kwartal"; the unit list narrows the units written.
TEST_F(EksportObcyTest, SigidPackagesAsTheGoldenFiles)
{
    dane();
    // The four whole reports get a fixed date, because the date goes into the packages and these
    // are compared with stored files.
    for (const int id : {41, 42, 45, 46})
        sql(QStringLiteral("UPDATE JBSPRAWAKT SET DAT_SKW = ? WHERE IDSPRAW = ?"), {QDateTime(QDate(2020, 1, 9), QTime(0, 0)), id});
    UstawieniaObcy u = ustawieniaObcy();
    EksportObcy e(baza(), u);
    const QStringList nazwy = e.ZapiszSigid(e.LiczSumySigid());
    EXPECT_EQ(nazwy, (QStringList{QStringLiteral("D311219.xml"), QStringLiteral("W311219.xml")}));
    auto tekst = [&](const QString &plik) {
        QFile f(QDir(u.folder).filePath(plik));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << plik.toStdString();
        return QString::fromUtf8(f.readAll());
    };
    for (const QString &n : nazwy) {
        const QString wzor = QDir(testing_support::sourceDir()).filePath(QStringLiteral("tests/dispatch/wzorce/sigid_") + n);
        QFile f(wzor);
        // With this variable set the expected file is first rewritten from the current output, so
        // the comparison below passes by itself and the new files must be checked by eye. The
        // close lets the same QFile be opened again for reading.
        if (qEnvironmentVariableIsSet("ORVENA_NOWE_WZORCE")) {
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(tekst(n).toUtf8());
            f.close();
        }
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << wzor.toStdString();
        EXPECT_EQ(tekst(n), QString::fromUtf8(f.readAll())) << n.toStdString();
    }

    // Only the chosen units are written.
    const QStringList tylkoBeta = e.ZapiszSigid(e.LiczSumySigid(), {12});
    EXPECT_FALSE(tekst(tylkoBeta.at(1)).contains(QStringLiteral("Alfa")));
    EXPECT_TRUE(tekst(tylkoBeta.at(1)).contains(QStringLiteral("Beta")));
}

} // namespace
