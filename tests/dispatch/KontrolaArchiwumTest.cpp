// The archive control on archives the export writer made: unpacked without
// and with the password, a password that does not fit the name, another JST,
// the repeated-report warning, the stamp check, and damaged archives (a clear
// message naming the file, never a crash, a hang or half an archive).
#include "ArchiwumFixture.h"

#include "core/StampCod.h"
#include "core/uTypySpr.h"
#include "dispatch/KontrolaArchiwum.h"
#include "platform/db/DbfTable.h"
#include "platform/excel/ArchiwumZip.h"
#include "platform/ui/ScriptedDialogService.h"
#include "support/Pomiar.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

using namespace wysylka;

namespace {

// Runs KontrolaArchiwum::analizuj on archives placed in the scratch folder m_dir and compares
// three things it leaves behind: the returned WynikKontroli, the control's log, and the message
// boxes. The archives come either from the export writer (archiwum) or, in the derived fixture,
// from small tables written by hand, so that a test can choose each report header. Messages go to
// one scripted dialog service shared by the whole test, and they pile up until it is cleared, so a
// test that counts them over several archives clears it before each. The two random loops at the
// end damage first the zip bytes and then the tables inside a sound zip.
class KontrolaArchiwumTest : public ArchiwumFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the sql() calls below need its database. The dialog
        // override must be in place before a test runs the control, or its messages would not be
        // recorded for bledy() to read.
        ArchiwumFixture::SetUp();
        dialogi = std::make_shared<ui::ScriptedDialogService>();
        m_override = std::make_unique<ui::DialogServiceOverride>(dialogi);
        // Old rows of these types are removed first, so that the names inserted below are the ones
        // found. The NAZWAS values come back as the start of nazwaFull, as "Rb-27S" does for type
        // D.
        sql(QStringLiteral("DELETE FROM S_TYPSPR WHERE TYPSPR IN ('D', 'W', 'RB30')"));
        sql(QStringLiteral("INSERT INTO S_TYPSPR (TYPSPR, NAZWA, NAZWAS) VALUES ('D', 'Dochody', 'Rb-27S')"));
        sql(QStringLiteral("INSERT INTO S_TYPSPR (TYPSPR, NAZWA, NAZWAS) VALUES ('W', 'Wydatki', 'Rb-28S')"));
        sql(QStringLiteral("INSERT INTO S_TYPSPR (TYPSPR, NAZWA, NAZWAS) VALUES ('RB30', 'Zakłady', 'Rb-30')"));
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the override goes before the base fixture does.
        // The recorded messages stay readable through dialogi, which the fixture still holds.
        m_override.reset();
        ArchiwumFixture::TearDown();
    }

    // Two units with an approved report each, written by the export writer.
    WynikArchiwum archiwum()
    {
        // The name holds a dash and Polish letters outside ASCII on purpose: the log must show it
        // unchanged after the trip through the archive's tables.
        jednostka(11, QStringLiteral("Alfa – szkoła"), QStringLiteral("111111111"), QStringLiteral("00011"));
        jednostka(12, QStringLiteral("Beta"), QStringLiteral("222222222"), QStringLiteral("00012"));
        sprawozdanie({101, 11, QStringLiteral("D")});
        // Unit 11 gets a plain D report, unit 12 an RB30 report tied to plan 502. That plan
        // supplies the "S-1 D-801 R-80101" part of the report's full name.
        sprawozdanie({201, 12, QStringLiteral("RB30"), true, QStringLiteral("1"), false, 502});
        planRb(502, 12, QStringLiteral("RB30"), QStringLiteral("1"));
        wiersz(QStringLiteral("JBD2"), 101, 11, {{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"STATUS", "0"}, {"PAR", "0750"}, {"R4", 12.5}});
        ArchiwumEksportu a(baza(), ustawienia());
        return a.Eksportuj(RodzajWysylki::Calosc, TrybArchiwum::Podstawowe);
    }

    // The default codes are those of the JST that the test archives are written for, so no
    // mismatch warning appears. A test that wants the warning passes other codes.
    KontrolaArchiwum kontrola(const JstKontroli &jst = {QStringLiteral("12"), QStringLiteral("61"), QStringLiteral("01")})
    {
        return KontrolaArchiwum(&baza(), jst, temp());
    }
    // The path is the same for every control made in one test, so a later analysis starts on
    // whatever an earlier one left there.
    QString temp() const { return m_dir.filePath(QStringLiteral("kontrola")); }
    QStringList plikiTemp() const { return QDir(temp()).entryList(QDir::Files); }
    // Gives the text of every message recorded since the last clear, in order. Confirmations are
    // included as well as errors: a correct stamp also shows up here.
    QStringList bledy() const
    {
        QStringList t;
        for (const ui::MessageRequest &m : dialogi->messages())
            t << m.text;
        return t;
    }

    std::shared_ptr<ui::ScriptedDialogService> dialogi;

private:
    std::unique_ptr<ui::DialogServiceOverride> m_override;
};

const QString kBlad = QStringLiteral("UWAGA!! Nieudana próba analizy zbioru.");

TEST_F(KontrolaArchiwumTest, PasswordArchiveUnpackedAtTheSecondAttemptAndDescribed)
{
    const WynikArchiwum a = archiwum();
    ASSERT_FALSE(a.haslo.isEmpty());
    KontrolaArchiwum k = kontrola();
    const WynikKontroli w = k.analizuj(a.archiwum);
    ASSERT_TRUE(w.przeanalizowane) << k.log().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(w.zHaslem);
    const QStringList &log = k.log();
    // The first five lines fix the order of the attempts: the folder is emptied, the archive is
    // tried without a password, and the password is used after that has failed.
    EXPECT_EQ(log.mid(0, 5), QStringList({QStringLiteral("  Czyszczenie katalogu tymczasowego "),
                                          QStringLiteral("  Proba otwarcia pliku zip bez podania hasła"),
                                          QStringLiteral("    Plik nie został rozpakowany"),
                                          QStringLiteral("  Proba otwarcia pliku zip z podaniem hasła."),
                                          QStringLiteral("    Plik został rozpakowany po podaniu prawidłowego hasła")}));
    EXPECT_TRUE(log.contains(QStringLiteral("  Nazwa JB: Alfa – szkoła")));
    EXPECT_TRUE(log.contains(QStringLiteral("  Rok i kwartał: 19-4")));
    EXPECT_TRUE(log.contains(QStringLiteral("  Sprawozdanie: o dochodach JB Alfa – szkoła")));
    EXPECT_TRUE(log.contains(QStringLiteral("  Sprawozdanie: z wykonania planów finans. zakładów budżetowych JB Beta")));
    EXPECT_FALSE(log.join(QLatin1Char('\n')).contains(QStringLiteral("UWAGA")));   // own JST, no repeats
    EXPECT_TRUE(bledy().isEmpty()) << bledy().join(QLatin1Char('\n')).toStdString();

    // The order matters below: the D report comes before the RB30 one, and the tests index the
    // list by that order.
    ASSERT_EQ(w.sprawozdania.size(), 2);
    EXPECT_EQ(w.sprawozdania.at(0).typ, QStringLiteral("D"));
    EXPECT_EQ(w.sprawozdania.at(0).nazwaFull, QStringLiteral("Rb-27S"));
    EXPECT_EQ(w.sprawozdania.at(1).nazwaFull, QStringLiteral("Rb-30 S-1 D-801 R-80101"));
    EXPECT_EQ(k.nazwaJednostki(12), QStringLiteral("Beta"));
}

TEST_F(KontrolaArchiwumTest, CopyWithoutPasswordAndAnotherJst)
{
    const WynikArchiwum a = archiwum();
    ASSERT_FALSE(a.kopia.isEmpty());
    // WK alone differs, "02" against the archive's "12"; PK and GK agree. One differing code is
    // enough for the warning.
    KontrolaArchiwum k = kontrola({QStringLiteral("02"), QStringLiteral("61"), QStringLiteral("01")});
    const WynikKontroli w = k.analizuj(a.kopia);
    ASSERT_TRUE(w.przeanalizowane);
    EXPECT_FALSE(w.zHaslem);
    // With no password needed the first attempt succeeds, so this warning is the third line, where
    // a protected archive has the line about the failed unpacking.
    EXPECT_EQ(k.log().at(2), QStringLiteral("  UWAGA! Plik nie jest chroniony hasłem"));
    // The warning under every unit of the other JST.
    EXPECT_EQ(k.log().count(QStringLiteral(" !!!UWAGA Plik nie jest zgodny z aktualną bazą programu!")), 2);
}

// A password archive under another name (its password is built from the
// name): neither attempt unpacks it, the failure block ends the analysis,
// and nothing of it is left to analyse.
TEST_F(KontrolaArchiwumTest, WrongPasswordGivesTheFailureBlockAndNoMembers)
{
    const WynikArchiwum a = archiwum();
    // The copy keeps the password of its old name, while the control works out another one from
    // the new name.
    const QString inny = m_dir.filePath(QStringLiteral("R9456199JB.ZIP"));
    ASSERT_TRUE(QFile::copy(a.archiwum, inny));
    // A precondition of the test: if both names gave the same password, the second attempt would
    // unpack the copy and nothing would be proved.
    ASSERT_NE(uTypySpr::HasloArchiwum(inny), a.haslo);
    // A leftover file is planted in the temporary folder, so that the empty folder expected later
    // shows two things: old content was removed, and the failed attempts left nothing behind.
    QDir().mkpath(temp());
    QFile stary(QDir(temp()).filePath(QStringLiteral("stary.dbf")));
    ASSERT_TRUE(stary.open(QIODevice::WriteOnly));
    stary.close();

    KontrolaArchiwum k = kontrola();
    const WynikKontroli w = k.analizuj(inny);
    EXPECT_FALSE(w.rozpakowane);
    EXPECT_FALSE(w.przeanalizowane);
    EXPECT_TRUE(plikiTemp().isEmpty()) << plikiTemp().join(QLatin1Char(',')).toStdString();
    // The block is nine lines long and must be the very end of the log, with nothing written after
    // it.
    EXPECT_EQ(k.log().mid(k.log().size() - 9), KontrolaArchiwum::blokNiepowodzenia());
    // One line for the attempt without a password and one for the attempt with it.
    EXPECT_EQ(k.log().count(QStringLiteral("    Plik nie został rozpakowany")), 2);
    ASSERT_EQ(bledy().size(), 1);
    EXPECT_TRUE(bledy().at(0).startsWith(kBlad));
    EXPECT_TRUE(k.log().join(QLatin1Char('\n')).contains(QStringLiteral("R9456199JB.ZIP")));
}

// An archive made here with the unit, plan and header members only.
class KontrolaCzlonow : public KontrolaArchiwumTest {
protected:
    // One row of the "X" table. The default year agrees with the unit rows, and an empty stamp
    // serves the tests that do not check stamps.
    struct Naglowek {
        int idJb;
        QString typ;
        int podtyp;
        int wersja;
        QString rok = QStringLiteral("19");
        QString stamp = {};
    };
    // Writes the J, Q and X tables, zips them without a password and returns the path of the zip.
    // The default name begins with "M", a kind of archive that has no password, so the first
    // attempt opens it. A second call in the same test writes over the files of the first, so each
    // archive has to be analysed before the next is made.
    QString zrobArchiwum(const QList<Naglowek> &naglowki, const QString &nazwa = QStringLiteral("M9456101JB.ZIP"))
    {
        const QString folder = m_dir.filePath(QStringLiteral("czlony"));
        QDir().mkpath(folder);
        const QString bazowa = nazwa.left(nazwa.indexOf(QLatin1Char('.')));
        using F = db::FieldType;
        // Creates one table file and returns its zip entry. Values are matched to fields by
        // position, so a row must follow the order of pola and must not be longer than it; a
        // shorter row leaves its last fields unset.
        auto tabela = [&](const QString &litera, const QVector<db::DbfFieldDef> &pola, const QList<QVariantList> &wiersze) {
            const QString plik = QDir(folder).filePath(KontrolaArchiwum::nazwaCzlonu(bazowa, litera));
            db::DbfTable t(nullptr, plik);
            t.createTable(pola);
            for (const QVariantList &w : wiersze) {
                t.append();
                for (int i = 0; i < w.size(); ++i)
                    t.fieldByName(pola.at(i).name).setValue(w.at(i));
                t.post();
            }
            // Closed before the path is handed on, so that the zip takes in a finished file.
            t.close();
            return excel::PlikArchiwumZip{QFileInfo(plik).fileName(), plik};
        };
        QList<QVariantList> x;
        // Report ids run from 1 in the order the headers are given, so no two rows share an
        // IDSPRAW. The fourteen values of a row stand in the order of the X fields declared below.
        int id = 1;
        for (const Naglowek &n : naglowki)
            x << QVariantList{id++, kJst, n.idJb, n.rok, QStringLiteral("4"), n.typ, n.podtyp, n.wersja, QDate(2020, 1, 9),
                              QDate(2020, 1, 10), 0, 1, n.stamp, QStringLiteral("uwagi")};
        // Units 11 and 12 are the ones a header may name. The single plan row has PODTYP 7, so a
        // header of subtype 7 finds a plan (VAL1 "2", 801, 80101) and one of subtype 0 finds none.
        QList<excel::PlikArchiwumZip> pliki = {
            tabela(QStringLiteral("J"),
                   {{"ROK", F::String, 2}, {"OKRES", F::String, 1}, {"WK", F::String, 2}, {"PK", F::String, 2},
                    {"GK", F::String, 2}, {"NAZWA", F::String, 60}, {"POWIAT", F::String, 40}, {"WOJEWODZTW", F::String, 40},
                    {"ID_JB", F::Integer, 11}},
                   {{"19", "4", "12", "61", "01", "Alfa", "nowotarski", "małopolskie", 11},
                    {"19", "4", "12", "61", "01", "Beta", "nowotarski", "małopolskie", 12}}),
            tabela(QStringLiteral("Q"), {{"PODTYP", F::Integer, 11}, {"VAL1", F::String, 10}, {"DZIAL", F::String, 3}, {"ROZDZIAL", F::String, 5}},
                   {{7, "2", "801", "80101"}}),
            tabela(QStringLiteral("X"),
                   {{"IDSPRAW", F::Integer, 11}, {"ID_JST", F::Integer, 11}, {"ID_JB", F::Integer, 11}, {"ROK", F::String, 2},
                    {"OKRES", F::String, 1}, {"TYPSPR", F::String, 4}, {"PODTYP", F::Integer, 11}, {"WERSJA", F::Integer, 11},
                    {"DAT_SKW", F::Date, 8}, {"DATAZAK", F::Date, 8}, {"COUNTB", F::Integer, 11}, {"COUNTO", F::Integer, 11},
                    {"STAMP", F::String, 20}, {"UWAGI", F::Memo, 10}},
                   x),
        };
        // The UWAGI texts are kept in a memo file beside the table, with the same name and the
        // extension DBT. It has to travel in the zip too, or the X table would arrive without its
        // memo part.
        const QString memo = QDir(folder).filePath(KontrolaArchiwum::nazwaCzlonu(bazowa, QStringLiteral("X")).chopped(4) + QStringLiteral(".DBT"));
        if (QFile::exists(memo))
            pliki << excel::PlikArchiwumZip{QFileInfo(memo).fileName(), memo};
        const QString zip = m_dir.filePath(nazwa);
        excel::zapiszArchiwumZip(zip, pliki);
        return zip;
    }
};

// The warning stands only where two rows that follow each other in the
// report order have the same type, subtype and unit.
TEST_F(KontrolaCzlonow, RepeatedReportWarningOnlyForAdjacentRows)
{
    // The log line carries a "!!!    " prefix that the message box lacks, so the two are counted
    // with different texts and must agree in number.
    const QString ostrzezenie = QStringLiteral("!!!    UWAGA!! Powtórzone sprawozdanie. Dane nie będą poprawnie importowane w RIO.");
    struct Przypadek {
        const char *opis;
        QList<Naglowek> naglowki;
        int ostrzezen;
    };
    // The version plays no part in the comparison: in the first case versions 1 and 2 of the same
    // D report of unit 11 still count as repeated and give one warning. In the third case the unit
    // and type agree, but subtype 7 against 0 is enough to give none.
    const QList<Przypadek> przypadki = {
        {"same type, subtype and unit, adjacent", {{11, "D", 0, 1}, {11, "D", 0, 2}}, 1},
        {"same type and subtype, other unit", {{11, "D", 0, 1}, {12, "D", 0, 2}}, 0},
        {"another subtype", {{11, "RB30", 7, 1}, {11, "RB30", 0, 2}}, 0},
        // The versions put the other unit's row between the two equal ones.
        {"equal rows with another between", {{11, "D", 0, 1}, {12, "D", 0, 2}, {11, "D", 0, 3}}, 0},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.opis);
        dialogi->clear();
        // A new control for each case starts with its own log, so the count below covers one
        // archive.
        KontrolaArchiwum k = kontrola();
        const WynikKontroli w = k.analizuj(zrobArchiwum(p.naglowki));
        ASSERT_TRUE(w.przeanalizowane) << k.log().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(k.log().count(ostrzezenie), p.ostrzezen);
        EXPECT_EQ(bledy().count(QStringLiteral("UWAGA!! Powtórzone sprawozdanie. Dane nie będą poprawnie importowane w RIO.")),
                  p.ostrzezen);
    }
}

TEST_F(KontrolaCzlonow, PlanPartInTheNameAndAnArchiveWithoutReports)
{
    {
        KontrolaArchiwum k = kontrola();
        // The rows are given as W, then RB30, but come back as RB30, then W, because the list is
        // ordered by type. Both point at the plan row of subtype 7, whose VAL1 "2" is shown as
        // "S-2" with division and chapter for RB30, and as "Część: 2" alone for W.
        const WynikKontroli w = k.analizuj(zrobArchiwum({{11, "W", 7, 1}, {12, "RB30", 7, 1}}));
        ASSERT_EQ(w.sprawozdania.size(), 2);
        EXPECT_EQ(w.sprawozdania.at(0).nazwaFull, QStringLiteral("Rb-30 S-2 D-801 R-80101"));
        EXPECT_EQ(w.sprawozdania.at(1).nazwaFull, QStringLiteral("Rb-28S Część: 2"));
    }
    dialogi->clear();
    KontrolaArchiwum k = kontrola();
    // An X table with no rows: unpacking succeeds, so rozpakowane is true, and the analysis stops
    // afterwards. This is what sets the case apart from a wrong password, where both flags are
    // false.
    const WynikKontroli w = k.analizuj(zrobArchiwum({}));
    EXPECT_TRUE(w.rozpakowane);
    EXPECT_FALSE(w.przeanalizowane);
    ASSERT_EQ(bledy().size(), 1);
    EXPECT_TRUE(bledy().at(0).startsWith(QStringLiteral("UWAGA!! Wybrany zbiór NIE ZAWIERAŁ sprawozdań!")));
    // This ending is seven lines long, from the notice to the closing line, unlike the nine lines
    // of the failure block.
    EXPECT_EQ(k.log().mid(k.log().size() - 7).first(),
              QStringLiteral(" Wybrany zbiór NIE ZAWIERAŁ sprawozdań! Wybierz ponownie właściwy plik z dyskietki "));
    EXPECT_EQ(k.log().last(), QStringLiteral("------ Koniec analizy ------ "));
}

// The decoded parts come first (the typed text is not looked at then); then
// the text, letter case included.
TEST_F(KontrolaCzlonow, StampCheck)
{
    // The first stamp fits the first header below: year 19, quarter 4, type D, unit 11, version 1.
    // The second differs from that in the year, the third in unit and version. The amount 12.5
    // stands nowhere in the archive.
    const QString dobry = StampCod::GenerujZnacznik(QStringLiteral("19"), QStringLiteral("4"), QStringLiteral("D"), 12.5, 11, 1);
    const QString innyRok = StampCod::GenerujZnacznik(QStringLiteral("18"), QStringLiteral("4"), QStringLiteral("D"), 12.5, 11, 1);
    const QString innaWersja = StampCod::GenerujZnacznik(QStringLiteral("19"), QStringLiteral("4"), QStringLiteral("D"), 12.5, 12, 2);
    // The stamp must hold at least one capital letter, or the lower-case variant used below would
    // be the correct text.
    ASSERT_NE(dobry.toLower(), dobry);
    KontrolaArchiwum k = kontrola();
    // The types D, W and Z are already in sorted order, so rows 0, 1 and 2 of the result are these
    // headers in turn; the wiersz values rely on it. The last two carry stamps made for type D,
    // which is why both of their messages name the type as well.
    const WynikKontroli w = k.analizuj(zrobArchiwum({{11, "D", 0, 1, "19", dobry}, {11, "W", 0, 1, "19", innyRok},
                                                     {11, "Z", 0, 1, "19", innaWersja}}));
    ASSERT_EQ(w.sprawozdania.size(), 3);
    struct Przypadek {
        int wiersz;
        QString wpisany;
        bool wynik;
        QString komunikat;
    };
    // In the last two cases the typed text equals the stored stamp and the answer is still false,
    // since the stamp's parts contradict the header. Row 2, for example, has version 1 and unit 11
    // against 2 and 12 in its stamp, while the year agrees and is not named.
    const QList<Przypadek> przypadki = {
        {0, dobry, true, QStringLiteral("Znacznik poprawny")},
        {0, dobry.toLower(), false, QStringLiteral("Znacznik nie jest poprawny.")},
        {1, innyRok, false, QStringLiteral("Błąd - nieprawidłowy znacznik ( rok typ spr. )")},
        {2, innaWersja, false, QStringLiteral("Błąd - nieprawidłowy znacznik (typ spr. wersja ID jb )")},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.wpisany.toStdString());
        dialogi->clear();
        EXPECT_EQ(k.sprawdzZnacznik(w.sprawozdania.at(p.wiersz), p.wpisany), p.wynik);
        ASSERT_EQ(bledy().size(), 1);
        EXPECT_TRUE(bledy().at(0).startsWith(p.komunikat)) << bledy().at(0).toStdString();
    }
    // The log is shared by all the cases above; this line comes from the first, the one accepted
    // stamp.
    EXPECT_TRUE(k.log().contains(QStringLiteral("      Znacznik zweryfikowany: ") + dobry));
}

// Damaged archives: random bytes of a real archive changed; each analysis
// ends (under a time limit), either analysed or with the failure block whose
// cause names the archive; nothing crashes.
TEST_F(KontrolaArchiwumTest, DamagedArchivesEndInAClearMessage)
{
    // The damaged bytes come from the copy without a password but are saved under an "R" name,
    // which does have one, so the attempt with a password can be reached too.
    const WynikArchiwum a = archiwum();
    QFile f(a.kopia);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray dane = f.readAll();
    f.close();
    // A fixed seed repeats the same draws in each run, so the attempt number printed on a failure
    // tells where in the sequence it happened.
    QRandomGenerator los(20191231);
    QElapsedTimer czas;
    czas.start();
    int prob = 0, nieudanych = 0;
    qint64 najdluzej = 0;
    // The 60 seconds are checked between attempts and bound the whole loop; the length of a single
    // analysis is judged at the end through najdluzej.
    for (; prob < 400 && czas.elapsed() < 60000; ++prob) {
        QByteArray zly = dane;
        // From one to eight bytes are changed. A position may be drawn twice and a new byte may
        // equal the old one, so some archives stay readable, and a complete analysis is accepted
        // as an outcome.
        const int zmian = 1 + int(los.bounded(8));
        for (int i = 0; i < zmian; ++i)
            zly[int(los.bounded(quint32(zly.size())))] = char(los.bounded(256));
        // About one archive in ten is also cut short. The new length is always below the old one
        // and may be 0, which gives an empty file.
        if (los.bounded(10) == 0)
            zly.truncate(int(los.bounded(quint32(zly.size()))));
        const QString plik = m_dir.filePath(QStringLiteral("R9456101JB.ZIP"));
        QFile z(plik);
        ASSERT_TRUE(z.open(QIODevice::WriteOnly | QIODevice::Truncate));
        z.write(zly);
        z.close();
        dialogi->clear();
        KontrolaArchiwum k = kontrola();
        QElapsedTimer jedna;
        jedna.start();
        const WynikKontroli w = k.analizuj(plik);
        najdluzej = qMax(najdluzej, jedna.elapsed());
        // A complete analysis needs no further check. One that stopped after unpacking must still
        // close its log properly, and one that failed to unpack must also leave the folder empty
        // and give a cause naming the archive.
        if (!w.rozpakowane || !w.przeanalizowane) {
            if (k.log().last() != QStringLiteral("------ Koniec analizy ------ "))
                ADD_FAILURE() << "attempt " << prob << ": " << k.log().join(QLatin1Char('\n')).toStdString();
            if (!w.rozpakowane) {
                ++nieudanych;
                EXPECT_TRUE(plikiTemp().isEmpty()) << "attempt " << prob;
                const QString log = k.log().join(QLatin1Char('\n'));
                EXPECT_TRUE(log.contains(QStringLiteral("  Przyczyna: ")) && log.contains(QStringLiteral("R9456101JB.ZIP")))
                    << log.toStdString();
            }
        }
        // Stops at the first bad attempt, so that one fault is not reported hundreds of times.
        if (HasFailure())
            break;
    }
    // If no damaged archive were refused, the checks of the refusal branch would never have run.
    EXPECT_GT(nieudanych, 0);
    std::cout << prob << " damaged archives, " << nieudanych << " refused whole" << std::endl;
    testing_support::czasPonizej("the longest analysis of a damaged archive", najdluzej, 10000);
}

// Sound archives of damaged members: the bytes of one member table (or its
// memo file) changed and zipped again, so that the tables themselves are read
// damaged. Each analysis ends with its report list or the failure block
// naming the archive.
TEST_F(KontrolaArchiwumTest, DamagedMembersEndInAClearMessage)
{
    const WynikArchiwum a = archiwum();
    // Each element pairs a member's name with its bytes. The list is never changed, so each
    // attempt starts from sound data and the damage does not add up.
    const auto czlony = excel::czytajArchiwumZip(a.kopia);
    QList<int> wybrane;   // the members the control reads
    for (int i = 0; i < czlony.size(); ++i) {
        const QString n = czlony.at(i).first.toUpper();
        // The first letter alone decides, so a memo file of the X table and names such as
        // JBNWS.dbf are chosen as well.
        if (n.startsWith(QLatin1Char('J')) || n.startsWith(QLatin1Char('X')) || n.startsWith(QLatin1Char('Q')))
            wybrane << i;
    }
    // The loop draws an index from this list, which therefore must not be empty.
    ASSERT_GE(wybrane.size(), 3);
    const QString folder = m_dir.filePath(QStringLiteral("zle"));
    QDir().mkpath(folder);
    QRandomGenerator los(4242);
    QElapsedTimer czas;
    czas.start();
    int prob = 0, nieudanych = 0;
    qint64 najdluzej = 0;
    for (; prob < 300 && czas.elapsed() < 60000; ++prob) {
        const int ktory = wybrane.at(int(los.bounded(quint32(wybrane.size()))));
        QList<excel::PlikArchiwumZip> pliki;
        for (int i = 0; i < czlony.size(); ++i) {
            QByteArray dane = czlony.at(i).second;
            // An empty member is left as it is: it has no byte to overwrite.
            if (i == ktory && !dane.isEmpty()) {
                // From one to six bytes change. In about half of the attempts they fall in the
                // first 64 bytes, otherwise anywhere in the member; a member of 40 bytes uses 40
                // as its range either way.
                const int zmian = 1 + int(los.bounded(6));
                // Mostly the header and the first records, where a change matters most.
                const quint32 zasieg = quint32(qMin<qsizetype>(dane.size(), los.bounded(2) ? 64 : dane.size()));
                for (int z = 0; z < zmian; ++z)
                    dane[int(los.bounded(zasieg))] = char(los.bounded(256));
                if (los.bounded(8) == 0)
                    dane.truncate(int(los.bounded(quint32(dane.size()))));
            }
            // The sound members are written out too, under their own names, so the new archive is
            // complete and differs in one member at most.
            const QString plik = QDir(folder).filePath(czlony.at(i).first);
            QFile f(plik);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(dane);
            f.close();
            pliki << excel::PlikArchiwumZip{czlony.at(i).first, plik};
        }
        const QString zip = m_dir.filePath(QStringLiteral("R9456101JB.ZIP"));
        excel::zapiszArchiwumZip(zip, pliki);
        dialogi->clear();
        KontrolaArchiwum k = kontrola();
        QElapsedTimer jedna;
        jedna.start();
        const WynikKontroli w = k.analizuj(zip);
        najdluzej = qMax(najdluzej, jedna.elapsed());
        // The zip itself is freshly built around the damaged table, so unpacking must succeed; a
        // failure may show up only when the tables are read.
        ASSERT_TRUE(w.rozpakowane);
        if (!w.przeanalizowane) {
            ++nieudanych;
            const QString log = k.log().join(QLatin1Char('\n'));
            EXPECT_EQ(k.log().last(), QStringLiteral("------ Koniec analizy ------ ")) << log.toStdString();
            // The archive's name is required when reports were listed or a cause was given. A
            // damaged X table can also read as having no rows, and then the log may end with the
            // notice about no reports, for which the name is not demanded.
            if (!w.sprawozdania.isEmpty() || log.contains(QStringLiteral("  Przyczyna: "))) {
                EXPECT_TRUE(log.contains(QStringLiteral("R9456101JB.ZIP"))) << log.toStdString();
            }
        }
        if (HasFailure())
            break;
    }
    // The number refused is printed but not checked: a changed byte inside a text or a number can
    // leave the tables readable.
    std::cout << prob << " archives of damaged members, " << nieudanych << " refused" << std::endl;
    testing_support::czasPonizej("the longest analysis of an archive of damaged members", najdluzej, 10000);
}

} // namespace
