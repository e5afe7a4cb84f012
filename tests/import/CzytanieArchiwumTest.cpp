// The import engine over archive members: member names from an archive or a
// member file, T/1 resolution, one member read alone against a whole
// archive, the revenue and expenditure structure versions, the plan-based
// families, annexes under their own unit's report, balance positions, and the
// record checks against the file name.
#include "ArchiwumImportu.h"

#include "core/uTypySpr.h"
#include "platform/base/Errors.h"

using namespace import;
using wysylka::ArchiwumEksportu;
using wysylka::RodzajWysylki;
using wysylka::TrybArchiwum;

namespace {

// Puts dBase members into a folder, either written record by record or exported as a whole archive
// from stored reports, lets the import engine read them with WczytajDoBufora, and queries the BUF_
// tables for workstation kBuf. The file name passed in decides the road: the header member X
// brings the whole archive, while another member is read alone and gets headers made from its
// rows. Questions and messages go through scripted dialogs, answered before a read and compared
// after it. Two tests declare report types of their own, to show that the loader follows the
// declarations.
class CzytanieArchiwumTest : public ArchiwumImportu {
protected:
    // An archive of the mode written by the writer and unpacked; its header member's name.
    QString archiwum(TrybArchiwum tryb, QString *folder)
    {
        // The archive is made from whatever the test has stored so far, so reports, rows,
        // signatories and findings must be inserted before this is called. Unpacking takes the
        // password the writer returned with the archive.
        ArchiwumEksportu a(baza(), ustawienia());
        const wysylka::WynikArchiwum w = a.Eksportuj(RodzajWysylki::Calosc, tryb);
        *folder = rozpakujDoKatalogu(w.archiwum, w.haslo);
        // Cuts the first letter and the four characters of the extension, then puts the header
        // member's letter in front: R9456101JB.ZIP has 14 characters, mid(1, 9) leaves 9456101JB,
        // and the result is X9456101JB.DBF. Tests reach the sibling members the same way, by
        // replacing the X.
        return QStringLiteral("X") + w.nazwa.mid(1, w.nazwa.size() - 5) + QStringLiteral(".DBF");
    }
    // Adds no workstation condition of its own. A query on a BUF_ table has to name BUF_ID and
    // pass kBuf, or it also sees the rows some tests insert for workstation 8.
    QList<QVariantList> buf(const QString &sql, const QVariantList &w = {}) { return wiersze(sql, w); }
};

// One engine goes through all the names below, so each call of NazwyTabel has to replace what the
// one before it set. JBD2, for instance, gives D4A2JB.dbf after R4A2JB.ZIP and an empty name after
// a debt by title file.
TEST_F(CzytanieArchiwumTest, MembersAreNamedAfterTheArchiveByTheirLetters)
{
    // No archive has been named yet at this point. Members whose file name does not depend on the
    // archive already have one, while JBD2, whose name is built from the archive's, gives an empty
    // string.
    auto s = silnik();
    // Whole names and the parameters' are known before any archive is named.
    EXPECT_EQ(s->NazwaPlikuCzlonu(QStringLiteral("JBNWS")), QStringLiteral("JBNWS.dbf"));
    EXPECT_EQ(s->NazwaPlikuCzlonu(CzlonWspolny::SParams), QStringLiteral("JBSPRAWOZDPARAMS.DBF"));
    EXPECT_EQ(s->NazwaPlikuCzlonu(QStringLiteral("JBD2")), QString());
    const QString k = katalog(QStringLiteral("nazwy"));
    // Nothing is written into this folder, so NazwyTabel finds no T member there. The expectations
    // for JBRBST and JBUWAGI further down rest on that.
    s->UstawKatalogDbf(k);
    // The members every archive carries.
    const struct {
        // Each row holds the name chosen by the user, the member asked for and the file name
        // expected. In R4A2JB.ZIP the first letter gives way to the member's: X and 4A2JB make
        // X4A2JB.dbf. In the debt by title names the whole prefix gives way, whether it has four
        // characters (PRBN) or five (PRB__, PRBZF), so PRBN123456789_1_19JB.dbf leads to
        // PRB_X123456789_1_19JB.dbf. An empty expectation means that kind of archive has no such
        // member.
        const char *nazwa;
        CzlonWspolny czlon;
        const char *plik;
    } wspolne[] = {
        {"R4A2JB.ZIP", CzlonWspolny::Sprawozd, "X4A2JB.dbf"},
        {"R4A2JB.ZIP", CzlonWspolny::SprawPlan, "Q4A2JB.dbf"},
        {"R4A2JB.ZIP", CzlonWspolny::Podpisy, "04A2JB.dbf"},
        {"R4A2JB.ZIP", CzlonWspolny::JstObs, "J4A2JB.dbf"},
        {"R4A2JB.ZIP", CzlonWspolny::JstDop, "I4A2JB.dbf"},
        {"R4A2JB.ZIP", CzlonWspolny::Bledy, "Y4A2JB.dbf"},
        {"R4A2JB.ZIP", CzlonWspolny::Kontr, "V4A2JB.dbf"},
        {"R4A2JB.ZIP", CzlonWspolny::SParams, "JBSPRAWOZDPARAMS.DBF"},
        // Debt by title: the 24-character part-N member and the longer names with a REGON_2.
        {"PRBN123456789_1_19JB.dbf", CzlonWspolny::Sprawozd, "PRB_X123456789_1_19JB.dbf"},
        {"PRB__999888777_4_19JB00001.ZIP", CzlonWspolny::Sprawozd, "PRB_X999888777_4_19JB00001.dbf"},
        {"PRBN999888777_4_19JB00001.DBF", CzlonWspolny::SprawPlan, "PRB_Q999888777_4_19JB00001.dbf"},
        {"PRBZF999888777_4_19JB00001.DBF", CzlonWspolny::JstObs, "PRB_J999888777_4_19JB00001.dbf"},
        {"PRBZF999888777_4_19JB00001.DBF", CzlonWspolny::Kontr, ""},
        {"PRBZF999888777_4_19JB00001.DBF", CzlonWspolny::SParams, "JBSPRAWOZDPARAMS.DBF"},
    };
    for (const auto &p : wspolne) {
        s->NazwyTabel(QLatin1String(p.nazwa));
        EXPECT_EQ(s->NazwaPlikuCzlonu(p.czlon), QLatin1String(p.plik)) << p.nazwa << " " << int(p.czlon);
    }
    // The types' members, by the stored table their declarations name.
    const struct {
        // Several tables share a letter: E stands for JBZ2KP and JBRB50, L for JBZ2ZB and JBRBZZ,
        // M for JBRB34 and JBBILPOZ. The way from table to file therefore cannot simply be turned
        // round, and a letter alone does not settle which table a file belongs to.
        const char *nazwa, *tabela, *plik;
    } typow[] = {
        {"R4A2JB.ZIP", "JBD2", "D4A2JB.dbf"},        {"R4A2JB.ZIP", "JBW2", "W4A2JB.dbf"},
        {"R4A2JB.ZIP", "JBZ2", "Z4A2JB.dbf"},        {"R4A2JB.ZIP", "JBZ2KZ", "K4A2JB.dbf"},
        {"R4A2JB.ZIP", "JBZ2PW", "A4A2JB.dbf"},      {"R4A2JB.ZIP", "JBZ2KP", "E4A2JB.dbf"},
        {"R4A2JB.ZIP", "JBRB50", "E4A2JB.dbf"},      {"R4A2JB.ZIP", "JBZ2ZB", "L4A2JB.dbf"},
        {"R4A2JB.ZIP", "JBRBZZ", "L4A2JB.dbf"},      {"R4A2JB.ZIP", "JBRB34", "M4A2JB.dbf"},
        {"R4A2JB.ZIP", "JBBILPOZ", "M4A2JB.dbf"},    {"R4A2JB.ZIP", "JBRBZZDU", "_4A2JB.dbf"},
        {"R4A2JB.ZIP", "JBN2", "N4A2JB.dbf"},        {"R4A2JB.ZIP", "JBN21", "N4A2JB.dbf"},
        {"R4A2JB.ZIP", "JBP2", "P4A2JB.dbf"},        {"R4A2JB.ZIP", "JBU2", "U4A2JB.dbf"},
        {"R4A2JB.ZIP", "JBZS", "24A2JB.dbf"},        {"R4A2JB.ZIP", "JBFJ", "34A2JB.dbf"},
        {"R4A2JB.ZIP", "JBWS", "44A2JB.dbf"},        {"R4A2JB.ZIP", "JBUN", "64A2JB.dbf"},
        {"R4A2JB.ZIP", "JBUZ", "74A2JB.dbf"},        {"R4A2JB.ZIP", "JBZN2", "84A2JB.dbf"},
        {"R4A2JB.ZIP", "JBRB30", "B4A2JB.dbf"},      {"R4A2JB.ZIP", "JBRB31", "G4A2JB.dbf"},
        {"R4A2JB.ZIP", "JBRB32", "S4A2JB.dbf"},      {"R4A2JB.ZIP", "JBRB33", "C4A2JB.dbf"},
        {"R4A2JB.ZIP", "JBBILJ", "O4A2JB.dbf"},
        // Without a T member both the Rb-ST member and the remarks are "1".
        {"R4A2JB.ZIP", "JBRBST", "14A2JB.dbf"},      {"R4A2JB.ZIP", "JBUWAGI", "14A2JB.dbf"},
        // Whole names, the same in every archive; the debt by title's not in another archive.
        {"R4A2JB.ZIP", "JBNWS", "JBNWS.dbf"},        {"R4A2JB.ZIP", "JBZ2JEDNOSTKI", "JBZ2Jednostki.dbf"},
        {"R4A2JB.ZIP", "JBPRBN", ""},                {"R4A2JB.ZIP", "JBPRBZE", ""},
        // A member chosen alone names its siblings the same way.
        {"C4A2JB.DBF", "JBN21B", "54A2JB.dbf"},      {"C4A2JB.DBF", "JBBILJ", "O4A2JB.dbf"},
        {"PRBN123456789_1_19JB.dbf", "JBPRBZE", "PRBZE123456789_1_19JB.dbf"},
        {"PRBN123456789_1_19JB.dbf", "JBPRBN", "PRBN123456789_1_19JB.dbf"},
        {"PRBN123456789_1_19JB.dbf", "JBD2", ""},
        {"PRBN123456789_1_19JB.dbf", "JBNWS", "JBNWS.dbf"},
        {"PRB__999888777_4_19JB00001.ZIP", "JBPRBZP", "PRBZP999888777_4_19JB00001.dbf"},
        {"PRBN999888777_4_19JB00001.DBF", "JBPRBN", "PRBN999888777_4_19JB00001.dbf"},
        {"PRBZF999888777_4_19JB00001.DBF", "JBPRBZE", "PRBZE999888777_4_19JB00001.dbf"},
        {"PRBZF999888777_4_19JB00001.DBF", "JBPRBZF", "PRBZF999888777_4_19JB00001.dbf"},
    };
    for (const auto &p : typow) {
        s->NazwyTabel(QLatin1String(p.nazwa));
        EXPECT_EQ(s->NazwaPlikuCzlonu(QLatin1String(p.tabela)), QLatin1String(p.plik)) << p.nazwa << " " << p.tabela;
    }
}

// A digit from 1 to 4 is followed by 000. The letters run three to a quarter: H, the eighth, is
// the second of quarter 3 and gives 3100, just as B, the second of quarter 1, gives 1100. Whatever
// lies outside that gives an empty string: the digit 5, the letter M, a small a, no code, or two
// characters.
TEST(OkresOkres2ZKodu, QuartersAndMonths)
{
    const std::pair<const char *, const char *> przypadki[] = {
        {"1", "1000"}, {"4", "4000"}, {"A", "1200"}, {"B", "1100"}, {"C", "1050"}, {"D", "2200"}, {"H", "3100"},
        {"L", "4050"}, {"5", ""}, {"M", ""}, {"a", ""}, {"", ""}, {"12", ""}};
    for (const auto &[kod, wynik] : przypadki)
        EXPECT_EQ(OkresOkres2ZKodu(QLatin1String(kod)), QLatin1String(wynik)) << kod;
}

// The buffer table of a code is that of the member its type declares: the
// type's own rows, an annex's code found among the types' members, a type
// whose members changed with the forms of 2008 by the file's period.
TEST_F(CzytanieArchiwumTest, TheBufferTableOfACodeIsThatOfItsDeclaredMember)
{
    const struct {
        const char *kod, *rok;
        const char *tabela;
    } przypadki[] = {
        {"D", "19", "BUF_JBD2"},          {"ST", "19", "BUF_JBRBST"},     {"ZN", "19", "BUF_JBZN2"},
        {"ZKZ", "19", "BUF_JBZ2KZ"},      {"ZJEDNOSTKI", "19", "BUF_JBZ2JEDNOSTKI"},
        {"NB", "19", "BUF_JBN21B"},       {"PRBZ", "19", "BUF_JBPRBZE"},  {"PRBZF", "19", "BUF_JBPRBZF"},
        {"RBZZDU", "19", "BUF_JBRBZZDU"}, {"BILL", "19", "BUF_JBBILJ"},   {"BILPOZ", "19", "BUF_JBBILPOZ"},
        {"N", "07", "BUF_JBN2"},          {"N", "08", "BUF_JBN21"},       {"Z", "07", "BUF_JBZ2"},
        // No member: a type archives carry without rows, a part of another, no code.
        {"F", "19", ""},                  {"NA", "19", ""},               {"", "19", ""},
        {"X", "19", ""},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(std::string(p.kod) + " " + p.rok);
        auto s = silnik();
        // Year and period must be set before the table is asked for, because they decide which
        // declaration applies. With period 4 in both cases, N leads to BUF_JBN2 for year 07 and to
        // BUF_JBN21 for year 08.
        s->RokPliku = QLatin1String(p.rok);
        s->OkresPliku = QStringLiteral("4");
        EXPECT_EQ(s->TabelaBufora(QLatin1String(p.kod)), QLatin1String(p.tabela));
    }
}

// Archives may name the Rb-ST member T or 1, and the remarks take the other name. The engine
// settles it by looking into the T file: with field RR it is Rb-ST and the remarks are 1; without
// RR the two change places; with no T file both are looked for under 1.
TEST_F(CzytanieArchiwumTest, TheRbStMemberIsTheFileWithFieldRr)
{
    auto s = silnik();
    const auto st = polaCzlonu(QStringLiteral("ST"));
    const auto uwagi = polaCzlonu(QStringLiteral("1"), TrybArchiwum::Bilansowe);
    struct Przypadek {
        const char *opis;
        // Here t and jeden say whether the T and the 1 file exist, and tRR and jedenRR whether
        // each is written with the Rb-ST layout. The last field, czytaST, is a separate result,
        // since a member can have a name and still not be readable as Rb-ST.
        bool t, tRR, jeden, jedenRR;
        const char *plikST, *plikUwag;
        bool czytaST;
    } przypadki[] = {
        {"T with RR", true, true, true, false, "T9456101JB.dbf", "19456101JB.dbf", true},
        {"T without RR, 1 with RR", true, false, true, true, "19456101JB.dbf", "T9456101JB.dbf", true},
        {"T without RR, 1 without RR", true, false, true, false, "19456101JB.dbf", "T9456101JB.dbf", false},
        {"no T", false, false, true, false, "19456101JB.dbf", "19456101JB.dbf", false},
    };
    for (const Przypadek &p : przypadki) {
        const QString k = katalog(QStringLiteral("t1"));
        if (p.t)
            czlon(k, QStringLiteral("T9456101JB.DBF"), p.tRR ? st : uwagi, {});
        if (p.jeden)
            czlon(k, QStringLiteral("19456101JB.DBF"), p.jedenRR ? st : uwagi, {});
        s->UstawKatalogDbf(k);
        // Comes after the files are written and the folder is set, because the choice between T
        // and 1 is made from the fields of the T file found in that folder.
        s->NazwyTabel(QStringLiteral("R9456101JB.ZIP"));
        EXPECT_EQ(s->NazwaPlikuCzlonu(QStringLiteral("JBRBST")), QLatin1String(p.plikST)) << p.opis;
        EXPECT_EQ(s->NazwaPlikuCzlonu(QStringLiteral("JBUWAGI")), QLatin1String(p.plikUwag)) << p.opis;
        // A name is not enough to read by. In the third case Rb-ST is expected under 1, but the 1
        // file has no RR, so TabelaDbf returns null and remarks are not taken for report rows.
        EXPECT_EQ(s->TabelaDbf(QStringLiteral("ST")) != nullptr, p.czytaST) << p.opis;
    }
    // A T file that cannot be read is taken for neither: both are read under "1".
    const QString k = katalog(QStringLiteral("t1"));
    QFile t(QDir(k).filePath(QStringLiteral("T9456101JB.DBF")));
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    // Plain text in place of a dBase header, so the fields cannot be listed and the test for RR
    // has nothing to look at.
    t.write("nie dBase");
    t.close();
    czlon(k, QStringLiteral("19456101JB.DBF"), uwagi, {});
    s->UstawKatalogDbf(k);
    s->NazwyTabel(QStringLiteral("R9456101JB.ZIP"));
    EXPECT_EQ(s->NazwaPlikuCzlonu(QStringLiteral("JBRBST")), QStringLiteral("19456101JB.dbf"));
    EXPECT_EQ(s->NazwaPlikuCzlonu(QStringLiteral("JBUWAGI")), QStringLiteral("19456101JB.dbf"));
}

TEST_F(CzytanieArchiwumTest, ARevenueMemberAloneMakesHeadersAndTemporaryUnits)
{
    const QString k = katalog(QStringLiteral("d"));
    // Five rows of three units. The first two belong to unit 11; the others carry no ID_JB and are
    // told apart by REGON. 111111111 is met first and becomes -1, 222222222 becomes -2, and the
    // fifth row, 111111111 again, goes back to -1 and takes no new number.
    czlon(k, QStringLiteral("D9456101JB.DBF"), polaCzlonu(QStringLiteral("D")),
          {wspolne({{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"STATUS", "0"}, {"PAR", "0970"}, {"R1", 12.5}}),
           wspolne({{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"STATUS", "1"}, {"PAR", "0970"}, {"R1", 1.0}}),
           wspolne({{"DZIAL", "756"}, {"ROZDZIAL", "75601"}, {"STATUS", "0"}, {"PAR", "0830"}}, QVariant(), QStringLiteral("111111111")),
           wspolne({{"DZIAL", "756"}, {"ROZDZIAL", "75601"}, {"STATUS", "0"}, {"PAR", "0840"}}, QVariant(), QStringLiteral("222222222")),
           wspolne({{"DZIAL", "756"}, {"ROZDZIAL", "75601"}, {"STATUS", "0"}, {"PAR", "0850"}}, QVariant(), QStringLiteral("111111111"))});
    // Rows of an earlier file of this workstation go; another workstation's stay.
    sql(QStringLiteral("INSERT INTO BUF_JBD2 (BUF_ID, IDSPRAW, PAR) VALUES (?, 1, 'stary')"), {kBuf});
    sql(QStringLiteral("INSERT INTO BUF_JBD2 (BUF_ID, IDSPRAW, PAR) VALUES (8, 1, 'obcy')"));

    auto s = silnik();
    ASSERT_TRUE(s->WczytajDoBufora(QStringLiteral("D9456101JB.DBF"), k)) << dialogs->texts().join(u'\n').toStdString();
    // The chosen file is not the header member, so the read counts as one of a single member, and
    // the headers and units checked below had to be made from the rows themselves.
    EXPECT_FALSE(s->PelneArchiwum);
    // Headers made by the engine get PODTYP 0, WERSJA 0 and AUTOSUM N. Temporary units are
    // numbered downwards from -1, so the descending order lists the real unit first and then the
    // temporary ones as they were met.
    EXPECT_EQ(buf(QStringLiteral("SELECT ID_JB, TYPSPR, PODTYP, AUTOSUM, WERSJA, ID_JST FROM BUF_JBSPRAWOZD WHERE BUF_ID=? ORDER BY ID_JB DESC"), {kBuf}),
              (QList<QVariantList>{{11, "D", 0, "N", 0, kJst}, {-1, "D", 0, "N", 0, kJst}, {-2, "D", 0, "N", 0, kJst}}));
    EXPECT_EQ(buf(QStringLiteral("SELECT ID_JB, REGON, REGON_2, ROK, OKRES, OKRES2 FROM BUF_JBOBS WHERE BUF_ID=? ORDER BY ID_JB DESC"), {kBuf}),
              (QList<QVariantList>{{11, "123456789", "00000", "19", "4", 0},
                                   {-1, "111111111", "00000", "19", "4", 0},
                                   {-2, "222222222", "00000", "19", "4", 0}}));
    // The paragraph and its fourth digit of a STATUS "0" row are split; other rows keep PAR.
    EXPECT_EQ(buf(QStringLiteral("SELECT d.ID_JB, d.STATUS, d.PAR, COALESCE(d.PAR4, ''), d.R1, d.R11Z FROM BUF_JBD2 d "
                                 "JOIN BUF_JBSPRAWOZD h ON h.IDSPRAW=d.IDSPRAW AND h.BUF_ID=d.BUF_ID "
                                 "WHERE d.BUF_ID=? ORDER BY d.ID_JB DESC, d.PAR, d.STATUS"), {kBuf}),
              (QList<QVariantList>{{11, "0", "097", "0", 12.5, QVariant()},
                                   {11, "1", "0970", "", 1.0, QVariant()},
                                   {-1, "0", "083", "0", QVariant(), QVariant()},
                                   {-1, "0", "085", "0", QVariant(), QVariant()},
                                   {-2, "0", "084", "0", QVariant(), QVariant()}}));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBD2 WHERE BUF_ID=8 AND PAR='obcy'")), 1);
    EXPECT_EQ(dialogs->messages().size(), 0);
}

// The rows of a member take their keys from the table's generator in record
// order, as the table's trigger gives them one row at a time, and leave the
// generator where the trigger would: the next row the trigger numbers follows
// them, and a second file's rows follow the first's.
TEST_F(CzytanieArchiwumTest, RowsTakeTheGeneratorsKeysInRecordOrderAndLeaveItWhereTheTriggerWould)
{
    // The last case, two rows numbered before and two reads, shows the whole rule. With the
    // generator at g, the trigger gives g+1 and g+2, the first read takes g+3 to g+7, the second
    // g+8 to g+12, and the next row numbered by the trigger gets g+13.
    struct Przypadek {
        const char *typ;
        int wczesniejszych; // rows the trigger numbered before the read
        int odczytow;       // the same member read this many times
    };
    for (const Przypadek &p : {Przypadek{"D", 0, 1}, Przypadek{"W", 3, 1}, Przypadek{"D", 2, 2}}) {
        SCOPED_TRACE(std::string(p.typ) + " after " + std::to_string(p.wczesniejszych) + " rows, read "
                     + std::to_string(p.odczytow) + " times");
        // The table name is put together from the type's code, which works for D and W because
        // their tables are BUF_JBD2 and BUF_JBW2. A type with another naming pattern could not
        // simply be added to the cases.
        const QString typ = QLatin1String(p.typ), tabela = QStringLiteral("BUF_JB") + typ + QStringLiteral("2");
        sql(QStringLiteral("DELETE FROM %1").arg(tabela));
        // Inserts a row without a key, so that the trigger has to number it, and returns the
        // highest key of workstation 8. As the table was emptied first and the keys rise, that is
        // the key just given.
        const auto numerowany = [&] {
            sql(QStringLiteral("INSERT INTO %1 (BUF_ID, IDSPRAW, PAR) VALUES (8, 1, 'obcy')").arg(tabela));
            return liczba(QStringLiteral("SELECT MAX(IDD) FROM %1 WHERE BUF_ID=8").arg(tabela));
        };
        // A step of 0 reads the generator without moving it. Everything expected below is counted
        // from this value, so the test does not depend on how far earlier inserts have moved it.
        int ostatni = int(baza().generatorNext(QStringLiteral("GEN_BUF_JB%1_IDD").arg(typ + u'2'), 0));
        for (int i = 0; i < p.wczesniejszych; ++i)
            EXPECT_EQ(numerowany(), ++ostatni);
        // Two units, the second's rows between the first's, each row told by its amount.
        QList<QVariantMap> rekordy;
        // R1 runs 0.25, 1.25 up to 4.25 and identifies the record after the read. PAR falls by ten
        // from 0970 to 0930, so no two lines are alike. Odd records go to unit 12, which puts its
        // rows between those of unit 11; keys handed out unit by unit would come back in another
        // order than these amounts.
        for (int r = 0; r < 5; ++r)
            rekordy << wspolne({{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"STATUS", "0"},
                                {"PAR", QStringLiteral("%1").arg(970 - r * 10, 4, 10, QLatin1Char('0'))}, {"R1", r + 0.25}},
                               r % 2 ? 12 : 11, r % 2 ? QStringLiteral("111111111") : QStringLiteral("123456789"));
        const QString k = katalog(QStringLiteral("klucze_%1_%2").arg(typ).arg(p.wczesniejszych));
        const QString plik = typ + QStringLiteral("9456101JB.DBF");
        czlon(k, plik, polaCzlonu(typ), rekordy);
        // Each read clears what this workstation had in the buffer, so the query sees the five
        // rows of the latest read, while the keys go on from those of the read before.
        for (int o = 0; o < p.odczytow; ++o) {
            auto s = silnik();
            ASSERT_TRUE(s->WczytajDoBufora(plik, k)) << dialogs->texts().join(u'\n').toStdString();
            QList<QVariantList> oczekiwane;
            for (int r = 0; r < 5; ++r)
                oczekiwane << QVariantList{ostatni + 1 + r, r + 0.25};
            EXPECT_EQ(buf(QStringLiteral("SELECT IDD, R1 FROM %1 WHERE BUF_ID=? ORDER BY IDD").arg(tabela), {kBuf}), oczekiwane);
            ostatni += 5;
        }
        EXPECT_EQ(numerowany(), ostatni + 1);
    }
}

// A member's units as they come and come back: a unit met again gets its
// unit row and header found again, an identifier met with other codes gets a
// temporary unit, a row without an identifier one of its own; every row lands
// under its unit's header. Each record is told by its amount.
TEST_F(CzytanieArchiwumTest, UnitsMetAgainInAMemberKeepTheirRowAndHeader)
{
    // Only the identifier and REGON vary between records. A null idJb is a row whose file gives no
    // identifier, and the engine then has the unit's codes to go by.
    struct Rekord {
        QVariant idJb;
        const char *regon;
    };
    struct Przypadek {
        const char *nazwa;
        QList<Rekord> rekordy;
        // per record: the ID_JB and REGON of the unit its row landed under
        QList<QVariantList> jednostkiWierszy;
        int naglowkow;
    };
    const QVariant brak;
    // In the second case identifier 11 comes with REGON 222222222 as well: the first unit keeps
    // 11, the other gets -1, and both are found again when they return. In the third, the two rows
    // of 111111111 share -1 while 222222222 gets -2, which makes three headers for four rows.
    const QList<Przypadek> przypadki = {
        {"units coming back", {{11, "123456789"}, {12, "111111111"}, {11, "123456789"}, {12, "111111111"}, {11, "123456789"}},
         {{11, "123456789"}, {12, "111111111"}, {11, "123456789"}, {12, "111111111"}, {11, "123456789"}}, 2},
        {"an identifier with other codes", {{11, "123456789"}, {11, "222222222"}, {11, "123456789"}, {11, "222222222"}},
         {{11, "123456789"}, {-1, "222222222"}, {11, "123456789"}, {-1, "222222222"}}, 2},
        {"rows without an identifier", {{brak, "111111111"}, {11, "123456789"}, {brak, "222222222"}, {brak, "111111111"}},
         {{-1, "111111111"}, {11, "123456789"}, {-2, "222222222"}, {-1, "111111111"}}, 3},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        QList<QVariantMap> rekordy;
        for (qsizetype r = 0; r < p.rekordy.size(); ++r)
            rekordy << wspolne({{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"STATUS", "0"},
                                {"PAR", QStringLiteral("%1").arg(970 - r * 10, 4, 10, QLatin1Char('0'))}, {"R1", r + 0.25}},
                               p.rekordy.at(r).idJb, QLatin1String(p.rekordy.at(r).regon));
        // The distance of p from the start of the list is the number of the case, which gives each
        // case a folder of its own. It works because p is a reference into the list and not a
        // copy.
        const QString k = katalog(QStringLiteral("powroty_%1").arg(&p - przypadki.data()));
        czlon(k, QStringLiteral("D9456101JB.DBF"), polaCzlonu(QStringLiteral("D")), rekordy);
        auto s = silnik();
        ASSERT_TRUE(s->WczytajDoBufora(QStringLiteral("D9456101JB.DBF"), k)) << dialogs->texts().join(u'\n').toStdString();
        QList<QVariantList> oczekiwane;
        for (qsizetype r = 0; r < p.rekordy.size(); ++r)
            oczekiwane << QVariantList{r + 0.25, p.jednostkiWierszy.at(r).at(0), p.jednostkiWierszy.at(r).at(1)};
        // The joins ask for agreement on IDSPRAW, BUF_ID and ID_JB, and on year and period for the
        // unit. A row filed under another unit's header would drop out and leave the result short.
        // Ordering by IDD gives the records in file order, since the keys are handed out in that
        // order.
        EXPECT_EQ(buf(QStringLiteral("SELECT d.R1, h.ID_JB, o.REGON FROM BUF_JBD2 d "
                                     "JOIN BUF_JBSPRAWOZD h ON h.IDSPRAW=d.IDSPRAW AND h.BUF_ID=d.BUF_ID AND h.ID_JB=d.ID_JB "
                                     "JOIN BUF_JBOBS o ON o.ID_JB=h.ID_JB AND o.BUF_ID=h.BUF_ID AND o.ROK=h.ROK AND o.OKRES=h.OKRES "
                                     "WHERE d.BUF_ID=? ORDER BY d.IDD"), {kBuf}),
                  oczekiwane);
        // Counted separately, because the joined query would not show a header or a unit row that
        // no data row refers to.
        EXPECT_EQ(bufor(QStringLiteral("BUF_JBSPRAWOZD")), p.naglowkow);
        EXPECT_EQ(bufor(QStringLiteral("BUF_JBOBS")), p.naglowkow);
    }
}

// The question depends on two things: whether one of the newer amount columns is absent from the
// file, and whether the file's period ends at the close of 2010 or later. An old file of an
// earlier period is read without asking. Once asked, only Yes leads to the rows being read; a
// dialog closed without an answer counts as a refusal.
TEST_F(CzytanieArchiwumTest, OldRevenueAndExpenditureStructuresAskFromTheEndOf2010)
{
    const QString pytanieD = QStringLiteral("Importowane sprawozdanie o dochodach ma nieaktualną wersję struktury (nie posiada "
                                            "wszystkich pól). Czy kontynuowac wczytywanie tego sprawozdania?");
    const QString pytanieW = QStringLiteral("Importowane sprawozdanie o wydatkach ma nieaktualną wersję struktury (nie posiada "
                                            "wszystkich pól). Czy kontynuowac wczytywanie tego sprawozdania?");
    struct Przypadek {
        const char *opis;
        const char *typ;
        const char *rok;
        const char *kwartal;
        QStringList bez;
        ui::Button odpowiedz;   // NoButton: no question expected
        QString pytanie;
        // Rows expected in the buffer after the read. Together with a question that is not empty,
        // 0 also means that the notice of a report not read must follow.
        int wiersze;
    } przypadki[] = {
        {"D 2010 Q1 without R11Z, R11R", "D", "10", "1", {"R11Z", "R11R"}, ui::Button::NoButton, {}, 1},
        {"D 2010 Q4 without R11Z, yes", "D", "10", "4", {"R11Z"}, ui::Button::Yes, pytanieD, 1},
        {"D 2010 Q4 without R11Z, no", "D", "10", "4", {"R11Z"}, ui::Button::No, pytanieD, 0},
        {"D 2019 a month without R11R, closed", "D", "19", "J", {"R11R"}, ui::Button::NoButton, pytanieD, 0},
        {"W without KOD_GRPAR only", "W", "19", "4", {"KOD_GRPAR"}, ui::Button::NoButton, {}, 1},
        {"W 2010 Q4 without R14, no", "W", "10", "4", {"R14"}, ui::Button::No, pytanieW, 0},
        {"W 2010 Q3 without R12U", "W", "10", "3", {"R12U", "R12B", "R14"}, ui::Button::NoButton, {}, 1},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.opis);
        dialogs->clear();
        const QString k = katalog(QStringLiteral("dw"));
        const QString plik = QLatin1String(p.typ) + QStringLiteral("9456101JB.DBF");
        QVariantMap w = wspolne({{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"STATUS", "0"}, {"PAR", "0970"}, {"R1", 3.0}});
        w["ROK"] = QLatin1String(p.rok);
        w["KWARTAL"] = QLatin1String(p.kwartal);
        czlon(k, plik, bez(polaCzlonu(QLatin1String(p.typ)), p.bez), {w});
        // An answer is scripted only where a question is expected. If the loader asked in another
        // case, the question would turn up in the texts compared below and fail the test there.
        if (!p.pytanie.isEmpty())
            dialogs->answer(p.odpowiedz);
        auto s = silnik();
        // Refusing is the user's decision and no failure, so the read returns true in every case
        // here, the declined ones included.
        ASSERT_TRUE(s->WczytajDoBufora(plik, k));
        // A report declined is told as not read.
        QStringList teksty;
        if (!p.pytanie.isEmpty())
            teksty << p.pytanie;
        if (!p.pytanie.isEmpty() && p.wiersze == 0)
            teksty << QStringLiteral("Sprawozdania o %1 z pliku %2 nie wczytano: ma nieaktualną wersję struktury (nie posiada "
                                     "wszystkich pól), a wczytywania go nie kontynuowano.")
                          .arg(QLatin1String(p.typ) == QLatin1String("D") ? QStringLiteral("dochodach") : QStringLiteral("wydatkach"),
                               plik);
        EXPECT_EQ(dialogs->texts(), teksty);
        const QString tabela = QStringLiteral("BUF_JB") + QLatin1String(p.typ) + QStringLiteral("2");
        EXPECT_EQ(bufor(tabela), p.wiersze);
        if (p.wiersze && QLatin1String(p.typ) == QLatin1String("D")) {
            // A column absent from the file is stored as 0, while one that is present but empty
            // stays null. In the first case R11Z and R11R are absent, which gives null, 0, 0. The
            // list's contains compares whole names, so R11Z in it does not count as R11.
            EXPECT_EQ(buf(QStringLiteral("SELECT R11, R11Z, R11R FROM BUF_JBD2 WHERE BUF_ID=?"), {kBuf}).at(0),
                      (QVariantList{p.bez.contains("R11") ? QVariant(0.0) : QVariant(),
                                    p.bez.contains("R11Z") ? QVariant(0.0) : QVariant(),
                                    p.bez.contains("R11R") ? QVariant(0.0) : QVariant()}));
        }
        if (p.wiersze && QLatin1String(p.typ) == QLatin1String("W")) {
            // Unlike the amounts, KOD_GRPAR is not filled with 0 when its column is absent; it
            // stays null, and its absence alone does not make the structure an old one.
            EXPECT_EQ(buf(QStringLiteral("SELECT KOD_GRPAR FROM BUF_JBW2 WHERE BUF_ID=?"), {kBuf}).at(0).at(0), QVariant());
        }
    }
}

// A whole archive whose revenue and expenditure members both lack the newer
// amounts: each is asked about, in the archive's order; the one declined is
// not read, its report withdrawn and told, the other read.
TEST_F(CzytanieArchiwumTest, AWholeArchiveAsksOfEachOldMember)
{
    jednostka(11, QStringLiteral("Alfa"));
    sprawozdanie({101, 11, QStringLiteral("D")});
    sprawozdanie({102, 11, QStringLiteral("W")});
    wiersz(QStringLiteral("JBD2"), 101, 11, {{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"STATUS", "0"}, {"PAR", "097"}, {"PAR4", "0"}, {"R1", 5.0}});
    wiersz(QStringLiteral("JBW2"), 102, 11, {{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"STATUS", "0"}, {"PAR", "401"}, {"PAR4", "0"}, {"R1", 6.0}});
    QString k;
    const QString x = archiwum(TrybArchiwum::Podstawowe, &k);
    // The archive's name without the member letter. Within this test the variable hides the
    // fixture's baza(), so the database cannot be reached by that name from here on.
    const QString baza = x.mid(1);
    // The members come from the exporter with the newer columns. Both are written again without
    // them before the first read, and the three rounds below then read the same files.
    przepiszBez(QDir(k).filePath(QStringLiteral("D") + baza), {"R11Z", "R11R"});
    przepiszBez(QDir(k).filePath(QStringLiteral("W") + baza), {"R12U", "R12B", "R14"});
    const QString pytanie = QStringLiteral("Importowane sprawozdanie o %1 ma nieaktualną wersję struktury (nie posiada wszystkich "
                                           "pól). Czy kontynuowac wczytywanie tego sprawozdania?");
    const struct {
        ui::Button d, w;
    } odpowiedzi[] = {{ui::Button::No, ui::Button::Yes}, {ui::Button::Yes, ui::Button::No}, {ui::Button::No, ui::Button::No}};
    for (const auto &o : odpowiedzi) {
        SCOPED_TRACE(QStringLiteral("D %1, W %2").arg(o.d == ui::Button::Yes).arg(o.w == ui::Button::Yes).toStdString());
        dialogs->clear();
        // Answers are used up in the order they are given, so the one for D has to be scripted
        // before the one for W, matching the order in which the archive asks.
        dialogs->answer(o.d);
        dialogs->answer(o.w);
        auto s = silnik();
        ASSERT_TRUE(s->WczytajDoBufora(x, k)) << dialogs->texts().join(u'\n').toStdString();
        // Both questions come first and the refusals are told after them, not each straight after
        // its own question. The notice names the chosen file, here the header member x, and not
        // the D or W member the report was in.
        QStringList teksty = {pytanie.arg(QStringLiteral("dochodach")), pytanie.arg(QStringLiteral("wydatkach"))};
        for (const auto &[odp, oCzym] : {std::pair{o.d, "dochodach"}, std::pair{o.w, "wydatkach"}})
            if (odp != ui::Button::Yes)
                teksty << QStringLiteral("Sprawozdania o %1 z pliku %2 nie wczytano: ma nieaktualną wersję struktury (nie posiada "
                                         "wszystkich pól), a wczytywania go nie kontynuowano.")
                              .arg(QLatin1String(oCzym), x);
        EXPECT_EQ(dialogs->texts(), teksty);
        // A refusal takes away the header the archive brought as well as the rows. With No for D
        // and Yes for W, the D counts are both 0 and the W counts both 1.
        for (const auto &[odp, typ] : {std::pair{o.d, "D"}, std::pair{o.w, "W"}}) {
            const int ile = odp == ui::Button::Yes ? 1 : 0;
            EXPECT_EQ(bufor(QStringLiteral("BUF_JB") + QLatin1String(typ) + QStringLiteral("2")), ile) << typ;
            EXPECT_EQ(bufor(QStringLiteral("BUF_JBSPRAWOZD"), QStringLiteral("TYPSPR=?"), {QLatin1String(typ)}), ile) << typ;
        }
    }
}

TEST_F(CzytanieArchiwumTest, AWholeArchiveBringsHeadersPlansUnitsAndTheirCompanions)
{
    jednostka(11, QStringLiteral("Alfa"));
    sprawozdanie({101, 11, QStringLiteral("D")});
    wiersz(QStringLiteral("JBD2"), 101, 11, {{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"STATUS", "0"}, {"PAR", "097"}, {"PAR4", "0"}, {"R1", 5.0}});
    sprawozdanie({102, 11, QStringLiteral("RB30"), true, QStringLiteral("1"), false, 7});
    planRb(7, 11, QStringLiteral("RB30"), QStringLiteral("1"));
    // A plan row no report refers to. It is still brought into the buffer, which is why two plan
    // rows are expected below although only the RB30 report has a plan.
    planRb(9, 11, QStringLiteral("RB31"), QStringLiteral("2"));
    wiersz(QStringLiteral("JBRB30"), 102, 11, {{"RODZ", "1"}, {"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"KOD", "X"}, {"PAR", "100"}, {"R1", 1.0}});
    sql(QStringLiteral("INSERT INTO JBSPRAWOZDPODPISY (ID, IDSPRAW, PRZEWZARZ, SKARBNIK) VALUES (7, 101, 'Jan O''Brien', 'Łucja Nowak')"));
    sql(QStringLiteral("INSERT INTO JBSPRAWOZDPARAMS (IDSPRAW, NAZWA, WARTOSC) VALUES (101, 'P1', 'wartość')"));
    sql(QStringLiteral("INSERT INTO JBBLEDY (FORM, IDSPRAW, PRZEKAZ, TYP, OPIS) VALUES ('D', 101, '1', 'K', 'błąd')"));
    // Another workstation already holds a signatory row: keys of the two never meet.
    sql(QStringLiteral("INSERT INTO BUF_JBSPRAWOZDPODPISY (ID, IDSPRAW, PRZEWZARZ, BUF_ID) VALUES (7, 1, 'obcy', 8)"));
    QString k;
    const QString x = archiwum(TrybArchiwum::Podstawowe, &k);

    auto s = silnik();
    int kroki = 0;
    // Counts the calls of the progress hook and nothing else, so that the total can be compared
    // with the steps worked out from the declarations below.
    s->PasekPostepu = [&] { ++kroki; };
    ASSERT_TRUE(s->WczytajDoBufora(x, k)) << dialogs->texts().join(u'\n').toStdString();
    EXPECT_TRUE(s->PelneArchiwum);
    // The progress of a whole archive: the preparation's five steps (the
    // members opened, the buffer cleared, the plans, the headers and the
    // units read), one for each of its two headers, one for each report type
    // its declaration reads in the first stage (twenty shipped), one for the
    // debt by title and balance sheets read after them.
    QSet<QString> pierwszyEtap;
    // The set counts codes and not declarations, since a code may be declared more than once, for
    // different periods. Taking the number from the declarations lets the expected total grow when
    // a type is added.
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
        if (o.etapArchiwum == OpisTypuSprawozdania::EtapArchiwum::Sprawozdania)
            pierwszyEtap.insert(o.kod);
    EXPECT_GE(pierwszyEtap.size(), 20);
    // With exactly twenty codes in the first stage the total is 5 + 2 + 20 + 1 = 28. The 2 stands
    // for the headers D and RB30 stored above, so another report added to this test changes it.
    EXPECT_EQ(kroki, 5 + 2 + int(pierwszyEtap.size()) + 1);

    // The header with a plan gets the PODTYP the buffer gave the plan row of the same key.
    const auto rb = buf(QStringLiteral("SELECT h.PODTYP, p.TYPSPR, p.VAL1, p.DZIAL FROM BUF_JBSPRAWOZD h "
                                       "JOIN BUF_JBSPRAWPLAN p ON p.PODTYP=h.PODTYP AND p.BUF_ID=h.BUF_ID "
                                       "WHERE h.BUF_ID=? AND h.TYPSPR='RB30'"), {kBuf});
    ASSERT_EQ(rb.size(), 1);
    // Leaves out the first column, PODTYP, because the buffer hands that number out and the test
    // cannot know it. What matters is that header and plan row agree on it, and the join has
    // already proved that.
    EXPECT_EQ(rb[0].mid(1), (QVariantList{"RB30", "1", "801"}));
    EXPECT_EQ(bufor(QStringLiteral("BUF_JBSPRAWPLAN")), 2);
    EXPECT_EQ(bufor(QStringLiteral("BUF_JBRB30"), QStringLiteral("IDSPRAW=(SELECT IDSPRAW FROM BUF_JBSPRAWOZD WHERE BUF_ID=? AND TYPSPR='RB30')"), {kBuf}), 1);
    // Reports get new numbers in the buffer, so 101 from the archive no longer finds anything. The
    // new number is looked up by type here, and the signatories, parameters, findings and rows are
    // then all expected under it.
    const int idD = buf(QStringLiteral("SELECT IDSPRAW FROM BUF_JBSPRAWOZD WHERE BUF_ID=? AND TYPSPR='D'"), {kBuf}).at(0).at(0).toInt();
    EXPECT_NE(idD, 101);
    EXPECT_EQ(buf(QStringLiteral("SELECT PRZEWZARZ, SKARBNIK FROM BUF_JBSPRAWOZDPODPISY WHERE BUF_ID=? AND IDSPRAW=?"), {kBuf, idD}),
              (QList<QVariantList>{{"Jan O'Brien", "Łucja Nowak"}}));
    EXPECT_EQ(buf(QStringLiteral("SELECT NAZWA, WARTOSC FROM BUF_JBSPRAWOZDPARAMS WHERE BUF_ID=? AND IDSPRAW=?"), {kBuf, idD}),
              (QList<QVariantList>{{"P1", "wartość"}}));
    EXPECT_EQ(buf(QStringLiteral("SELECT TYP, OPIS FROM BUF_JBBLEDY WHERE BUF_ID=? AND IDSPRAW=?"), {kBuf, idD}),
              (QList<QVariantList>{{"K", "błąd"}}));
    EXPECT_EQ(buf(QStringLiteral("SELECT ID_JB, ID_JST, NAZWA FROM BUF_JBOBS WHERE BUF_ID=?"), {kBuf}),
              (QList<QVariantList>{{11, kJst, "Alfa"}}));
    EXPECT_EQ(bufor(QStringLiteral("BUF_JBDOP")), 1);
    EXPECT_EQ(bufor(QStringLiteral("BUF_JBD2"), QStringLiteral("IDSPRAW=? AND PAR='097' AND PAR4='0'"), {idD}), 1);

    // The D member of the same archive chosen alone: its rows only, under a header of its own.
    ASSERT_TRUE(s->WczytajDoBufora(QStringLiteral("d") + x.mid(1).toLower(), k));
    EXPECT_FALSE(s->PelneArchiwum);
    // The same engine reads again, this time by a name in small letters although the member was
    // written in capitals. The RB30 header of the first read is gone: a new read starts from an
    // empty buffer for this workstation.
    EXPECT_EQ(buf(QStringLiteral("SELECT TYPSPR, PODTYP, WERSJA, AUTOSUM FROM BUF_JBSPRAWOZD WHERE BUF_ID=?"), {kBuf}),
              (QList<QVariantList>{{"D", 0, 0, "N"}}));
    EXPECT_EQ(bufor(QStringLiteral("BUF_JBD2")), 1);
    // These tables were filled by the whole archive a moment ago. Finding them empty shows both
    // that the second read cleared them and that a member read alone does not pull its companions
    // in.
    for (const char *t : {"BUF_JBRB30", "BUF_JBSPRAWPLAN", "BUF_JBSPRAWOZDPODPISY", "BUF_JBBLEDY", "BUF_JBDOP"})
        EXPECT_EQ(bufor(QLatin1String(t)), 0) << t;
}

// The chosen zip itself: kept as a numbered copy, unpacked with its password
// into the temporary folder, its members named; its header member then loads.
TEST_F(CzytanieArchiwumTest, AChosenArchiveIsUnpackedNamedAndLoaded)
{
    jednostka(11, QStringLiteral("Alfa"));
    sprawozdanie({101, 11, QStringLiteral("D")});
    wiersz(QStringLiteral("JBD2"), 101, 11, {{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"STATUS", "0"}, {"PAR", "097"}, {"PAR4", "0"}, {"R1", 5.0}});
    ArchiwumEksportu a(baza(), ustawienia());
    const wysylka::WynikArchiwum w = a.Eksportuj(RodzajWysylki::Calosc, TrybArchiwum::Podstawowe);
    ASSERT_FALSE(w.haslo.isEmpty()) << "a basic reports archive carries its password";

    import::UstawieniaRozpakowania u;
    // Two separate folders: one keeps the numbered copy of the chosen archive, the other takes the
    // unpacked members.
    u.KatalogArchiwum = katalog(QStringLiteral("kopie"));
    u.KatalogTymczasowy = katalog(QStringLiteral("robocze"));
    auto s = silnik();
    // The password is not handed over. The test only makes sure the archive has one, and the
    // engine has to come by it on its own from the file it is given.
    ASSERT_TRUE(s->Rozpakuj(QFileInfo(w.archiwum).absolutePath(), QFileInfo(w.archiwum).fileName(), u))
        << dialogs->texts().join(u'\n').toStdString();
    // Canonical paths are compared, so two spellings of the same folder, through a link or a
    // relative part, do not count as different.
    EXPECT_EQ(QDir(s->KatalogDbf()).canonicalPath(), QDir(u.KatalogTymczasowy).canonicalPath());
    EXPECT_EQ(QDir(u.KatalogArchiwum).entryList(QDir::Files).size(), 1) << "the numbered copy";
    // No call of NazwyTabel is made here: unpacking has to name the members itself, otherwise this
    // comes back empty and the load below has no file to start from.
    const QString naglowki = s->NazwaPlikuCzlonu(import::CzlonWspolny::Sprawozd);
    ASSERT_FALSE(naglowki.isEmpty());
    ASSERT_TRUE(s->WczytajDoBufora(naglowki, s->KatalogDbf())) << dialogs->texts().join(u'\n').toStdString();
    EXPECT_EQ(bufor(QStringLiteral("BUF_JBD2")), 1);
}

// A group's combined balance sheet (BILL) is received as the group's unit
// sheet (BILJ), as every road receives it; its rows, which its member
// shares with the units' sheets, are filed under its header.
TEST_F(CzytanieArchiwumTest, ACombinedBalanceSheetIsReceivedAsTheGroupsUnitSheetWithItsRows)
{
    jednostka(11, QStringLiteral("Alfa"));
    sprawozdanie({501, 11, QStringLiteral("BILL")});
    sql(QStringLiteral("INSERT INTO JBBILPOZ (ID_BILPOZ, ID_JST, ID_JB, ROK, OKRES, OKRES2, TYP, NAZWA, PARENT) "
                       "VALUES (5, ?, 11, '19', '4', 0, 'A', 'Aktywa', 0)"), {kJst});
    wiersz(QStringLiteral("JBBILJ"), 501, 11, {{"ID_BILPOZ", 5}, {"SPOCZ", 10.0}, {"SKON", 20.0}});
    QString k;
    const QString x = archiwum(TrybArchiwum::Bilansowe, &k);
    auto s = silnik();
    ASSERT_TRUE(s->WczytajDoBufora(x, k)) << dialogs->texts().join(u'\n').toStdString();
    EXPECT_EQ(buf(QStringLiteral("SELECT TYPSPR FROM BUF_JBSPRAWOZD WHERE BUF_ID=?"), {kBuf}), (QList<QVariantList>{{"BILJ"}}));
    // The value row reaches its position through the ID_BILPOZ both have in the buffer, whatever
    // key position 5 was given there, and its header through IDSPRAW. The amount 20 beside the
    // name Aktywa shows that both links survived the change from BILL to BILJ.
    EXPECT_EQ(buf(QStringLiteral("SELECT h.TYPSPR, p.NAZWA, b.SKON FROM BUF_JBBILJ b JOIN BUF_JBBILPOZ p ON p.ID_BILPOZ=b.ID_BILPOZ "
                                 "AND p.BUF_ID=b.BUF_ID JOIN BUF_JBSPRAWOZD h ON h.IDSPRAW=b.IDSPRAW AND h.BUF_ID=b.BUF_ID WHERE b.BUF_ID=?"),
                  {kBuf}),
              (QList<QVariantList>{{"BILJ", "Aktywa", 20.0}}));
}

TEST_F(CzytanieArchiwumTest, Rb30RowsWithoutAPlanRowAreDroppedFromAWholeArchiveAndPlannedAlone)
{
    jednostka(11, QStringLiteral("Alfa"));
    sprawozdanie({102, 11, QStringLiteral("RB30"), true, QStringLiteral("1"), false, 7});
    planRb(7, 11, QStringLiteral("RB30"), QStringLiteral("1"));
    const QVariantMap plan = {{"RODZ", "1"}, {"DZIAL", "801"}, {"ROZDZIAL", "80101"}};
    // Returns the first map with the entries of the second put over it. The first is taken by
    // value, so the common plan fields stay as they are for the next row.
    auto z = [](QVariantMap a, const QVariantMap &b) {
        for (auto it = b.cbegin(); it != b.cend(); ++it)
            a.insert(it.key(), it.value());
        return a;
    };
    wiersz(QStringLiteral("JBRB30"), 102, 11, z(plan, {{"KOD", "X"}, {"PAR", "100"}, {"R1", 1.0}}));
    wiersz(QStringLiteral("JBRB30"), 102, 11, z(plan, {{"KOD", "X"}, {"PAR", "097"}, {"PAR4", "0"}, {"R1", 2.0}}));
    wiersz(QStringLiteral("JBRB30"), 102, 11, z(plan, {{"KOD", "Y"}, {"PAR", "1234"}, {"R1", 3.0}}));
    // The one row outside the stored plan: RODZ 2, section 600. The plan made by planRb covers
    // section 801, so the whole archive brings no plan row for this one, whereas the member read
    // alone makes one from the row itself.
    wiersz(QStringLiteral("JBRB30"), 102, 11, {{"RODZ", "2"}, {"DZIAL", "600"}, {"ROZDZIAL", "60001"}, {"KOD", "M"}, {"PAR", "201"}, {"PAR4", "0"}});
    QString k;
    const QString x = archiwum(TrybArchiwum::Podstawowe, &k);

    auto s = silnik();
    ASSERT_TRUE(s->WczytajDoBufora(x, k));
    EXPECT_EQ(bufor(QStringLiteral("BUF_JBRB30")), 3) << "the row of section 600 has no plan row in the archive";
    // Three ways a paragraph can come back: 100 has no fourth digit and leaves PAR4 null, 097 with
    // 0 returns as it was stored, and 1234, stored whole in PAR, is split into 123 and 4. Ordering
    // by R1 keeps the rows in the order they were stored.
    EXPECT_EQ(buf(QStringLiteral("SELECT KOD, PAR, COALESCE(PAR4, '-') FROM BUF_JBRB30 WHERE BUF_ID=? ORDER BY R1"), {kBuf}),
              (QList<QVariantList>{{"X", "100", "-"}, {"X", "097", "0"}, {"Y", "123", "4"}}));

    // The member alone: plan rows and headers are made from the rows.
    ASSERT_TRUE(s->WczytajDoBufora(QStringLiteral("B") + x.mid(1), k));
    EXPECT_FALSE(s->PelneArchiwum);
    EXPECT_EQ(bufor(QStringLiteral("BUF_JBRB30")), 4);
    // Three rows share the plan of section 801 and one stands under that of section 600, so two
    // plans are made for four rows. Counting per plan shows that rows with equal keys did not each
    // get a plan of their own.
    EXPECT_EQ(buf(QStringLiteral("SELECT p.VAL1, p.DZIAL, p.ROZDZIAL, COUNT(*) FROM BUF_JBRB30 r JOIN BUF_JBSPRAWOZD h ON h.IDSPRAW=r.IDSPRAW "
                                 "JOIN BUF_JBSPRAWPLAN p ON p.PODTYP=h.PODTYP AND p.BUF_ID=h.BUF_ID WHERE r.BUF_ID=? "
                                 "GROUP BY p.VAL1, p.DZIAL, p.ROZDZIAL ORDER BY p.VAL1"), {kBuf}),
              (QList<QVariantList>{{"1", "801", "80101", 3}, {"2", "600", "60001", 1}}));
    EXPECT_EQ(buf(QStringLiteral("SELECT PAR, PAR4 FROM BUF_JBRB30 WHERE BUF_ID=? AND KOD='M'"), {kBuf}),
              (QList<QVariantList>{{"201", "0"}}));
}

TEST_F(CzytanieArchiwumTest, Rb34SummaryRowsAreFixedUpAndShareOnePlanRow)
{
    const QString k = katalog(QStringLiteral("rb34"));
    // Two summary rows with RODZ 0, one with DZIAL 0 and one with no DZIAL at all, and one
    // ordinary row. The two spellings of a summary row have to end up as the same thing.
    czlon(k, QStringLiteral("M9456101JB.DBF"), polaCzlonu(QStringLiteral("RB34")),
          {wspolne({{"RODZ", "0"}, {"DZIAL", "0"}, {"KOD", "G"}, {"PAR", "2010"}, {"R1", 1.0}}),
           wspolne({{"RODZ", "0"}, {"KOD", "X"}, {"PAR", "100"}, {"R1", 2.0}}),
           wspolne({{"RODZ", "1"}, {"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"KOD", "M"}, {"PAR", "0970"}, {"R1", 3.0}})});
    auto s = silnik();
    ASSERT_TRUE(s->WczytajDoBufora(QStringLiteral("M9456101JB.DBF"), k)) << dialogs->texts().join(u'\n').toStdString();
    // RODZ is stored as SYMBOL and STATUS becomes 0. The summary rows lose their section and
    // chapter, while 2010 and 0970 are split into 201 with 0 and 097 with 0, and 100 stays whole.
    EXPECT_EQ(buf(QStringLiteral("SELECT SYMBOL, STATUS, COALESCE(DZIAL, '-'), COALESCE(ROZDZIAL, '-'), PAR, COALESCE(PAR4, '-') "
                                 "FROM BUF_JBRB34 WHERE BUF_ID=? ORDER BY R1"), {kBuf}),
              (QList<QVariantList>{{"0", "0", "-", "-", "201", "0"}, {"0", "0", "-", "-", "100", "-"},
                                   {"1", "0", "801", "80101", "097", "0"}}));
    // The plan row of the summary keeps 0 for section and chapter although its data rows hold null
    // there. The ordinary row's plan has no VAL1. Two plan rows for three data rows lead to the
    // two headers counted next.
    EXPECT_EQ(buf(QStringLiteral("SELECT COALESCE(VAL1, '-'), DZIAL, ROZDZIAL FROM BUF_JBSPRAWPLAN WHERE BUF_ID=? ORDER BY DZIAL"), {kBuf}),
              (QList<QVariantList>{{"0", "0", "0"}, {"-", "801", "80101"}}));
    EXPECT_EQ(bufor(QStringLiteral("BUF_JBSPRAWOZD"), QStringLiteral("TYPSPR='RB34'")), 2);
}

TEST_F(CzytanieArchiwumTest, AnnexRowsLandUnderTheirOwnUnitsReport)
{
    jednostka(11, QStringLiteral("Alfa"), QStringLiteral("111111111"), QStringLiteral("00011"));
    jednostka(12, QStringLiteral("Beta"), QStringLiteral("222222222"), QStringLiteral("00012"));
    // Two units with a Z and an N report each: 111 and 211 for unit 11, 112 and 212 for unit 12.
    // Amounts are set to the unit's number, so a row that lands under the wrong report gives
    // itself away.
    for (const auto &[id, jb, regon, regon2] : QList<std::tuple<int, int, QString, QString>>{
             {11, 11, "111111111", "00011"}, {12, 12, "222222222", "00012"}}) {
        sprawozdanie({100 + id, jb, QStringLiteral("Z")});
        sprawozdanie({200 + id, jb, QStringLiteral("N")});
        // The bindings are captured as copies under the same names, because names from a
        // structured binding cannot be captured directly in every C++ standard. The UPDATE then
        // gives all rows of the report in that table the unit's own REGON and REGON_2.
        auto w = [&, jb = jb, regon = regon, regon2 = regon2](const QString &t, int spr, const QVariantMap &v) {
            wiersz(t, spr, jb, v);
            sql(QStringLiteral("UPDATE %1 SET REGON=?, REGON_2=? WHERE IDSPRAW=?").arg(t), {regon, regon2, spr});
        };
        w(QStringLiteral("JBZ2"), 100 + id, {{"E1", double(jb)}});
        w(QStringLiteral("JBZ2KZ"), 100 + id, {});
        w(QStringLiteral("JBZ2PW"), 100 + id, {});
        // LP is 11 or 12 here and 111 or 112 for the second row. Ordered by LP the two units
        // alternate, which is the sequence the last check of this test expects.
        w(QStringLiteral("JBZ2KP"), 100 + id, {{"LP", jb}, {"KPB", double(jb)}});
        w(QStringLiteral("JBZ2KP"), 100 + id, {{"LP", jb + 100}, {"KPB", double(jb)}});
        w(QStringLiteral("JBN21"), 200 + id, {{"ID_S_SPRPO", 5}, {"K_0", double(jb)}});
        w(QStringLiteral("JBN21"), 200 + id, {{"ID_S_SPRPO", 6}, {"K_0", double(jb)}});
        w(QStringLiteral("JBN21B"), 200 + id, {{"ID_S_SPRPO", 7}, {"K_0", double(jb)}});
    }
    QString k;
    const QString x = archiwum(TrybArchiwum::Podstawowe, &k);
    auto s = silnik();
    ASSERT_TRUE(s->WczytajDoBufora(x, k)) << dialogs->texts().join(u'\n').toStdString();
    for (const char *t : {"BUF_JBZ2KZ", "BUF_JBZ2PW", "BUF_JBZ2KP", "BUF_JBN21B", "BUF_JBN21"}) {
        SCOPED_TRACE(t);
        // Every row's report is its own unit's, and each unit's rows all arrived.
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM %1 r JOIN BUF_JBSPRAWOZD h ON h.IDSPRAW=r.IDSPRAW AND h.BUF_ID=r.BUF_ID "
                                        "WHERE r.BUF_ID=? AND h.ID_JB<>r.ID_JB").arg(QLatin1String(t)), {kBuf}), 0);
        // Cutting the first four characters turns BUF_JBZ2KZ into JBZ2KZ, the stored table the
        // archive was written from. Its count for unit 11 serves as the expected number for both
        // units, which holds because each was given the same number of rows.
        const int naJednostke = liczba(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID_JB=11").arg(QString(QLatin1String(t)).mid(4)));
        // Without this, an annex that never got into the stored table would let the comparison
        // below pass as 0 against 0.
        EXPECT_GT(naJednostke, 0);
        for (int jb : {11, 12})
            EXPECT_EQ(bufor(QLatin1String(t), QStringLiteral("ID_JB=?"), {jb}), naJednostke);
    }
    EXPECT_EQ(buf(QStringLiteral("SELECT h.ID_JB, r.KPB FROM BUF_JBZ2KP r JOIN BUF_JBSPRAWOZD h ON h.IDSPRAW=r.IDSPRAW "
                                 "WHERE r.BUF_ID=? ORDER BY r.LP"), {kBuf}),
              (QList<QVariantList>{{11, 11.0}, {12, 12.0}, {11, 11.0}, {12, 12.0}}));
}

// A member chosen alone is read by its type's loader: Rb-Z with its annexes,
// Rb-N with its part B. A member of a type's annex has no loader of its own:
// those of Rb-Z are not read at all, part B of Rb-N is read as rows of its
// own code under headers of that code.
TEST_F(CzytanieArchiwumTest, AMemberChosenAloneIsReadByItsTypesLoaderAndRbZAnnexesNotAtAll)
{
    jednostka(11, QStringLiteral("Alfa"), QStringLiteral("111111111"), QStringLiteral("00011"));
    sprawozdanie({111, 11, QStringLiteral("Z")});
    sprawozdanie({211, 11, QStringLiteral("N")});
    auto w = [&](const QString &t, int spr, const QVariantMap &v) {
        wiersz(t, spr, 11, v);
        sql(QStringLiteral("UPDATE %1 SET REGON='111111111', REGON_2='00011' WHERE IDSPRAW=?").arg(t), {spr});
    };
    w(QStringLiteral("JBZ2"), 111, {{"E1", 1.0}});
    w(QStringLiteral("JBZ2KZ"), 111, {});
    w(QStringLiteral("JBZ2PW"), 111, {});
    w(QStringLiteral("JBZ2KP"), 111, {{"LP", 1}, {"KPB", 2.0}});
    w(QStringLiteral("JBN21"), 211, {{"ID_S_SPRPO", 5}, {"K_0", 3.0}});
    w(QStringLiteral("JBN21"), 211, {{"ID_S_SPRPO", 6}, {"K_0", 4.0}});
    w(QStringLiteral("JBN21B"), 211, {{"ID_S_SPRPO", 7}, {"K_0", 5.0}});
    QString k;
    const QString x = archiwum(TrybArchiwum::Podstawowe, &k);
    auto s = silnik();
    ASSERT_TRUE(s->WczytajDoBufora(x, k)) << dialogs->texts().join(u'\n').toStdString();

    // The order matters: the row counts in each case below are listed by position in this list.
    const QStringList tabele = {"BUF_JBZ2", "BUF_JBZ2KZ", "BUF_JBZ2PW", "BUF_JBZ2KP", "BUF_JBN21", "BUF_JBN21B"};
    const struct {
        // Letters z and n bring a report together with its annexes. Letters k and a are annexes of
        // Rb-Z and bring nothing, not even a header. Letter 5 is part B of Rb-N and comes in as
        // one row under a header of type NB, without the two rows of the main part.
        const char *litera;
        const char *naglowki;   // the buffer's headers' types
        QList<int> wiersze;     // rows per table above
    } przypadki[] = {
        {"z", "Z", {1, 1, 1, 1, 0, 0}},
        {"k", "", {0, 0, 0, 0, 0, 0}},
        {"a", "", {0, 0, 0, 0, 0, 0}},
        {"n", "N", {0, 0, 0, 0, 2, 1}},
        {"5", "NB", {0, 0, 0, 0, 0, 1}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.litera);
        // The result is true for k and a as well. Having nothing to read is no failure, so a
        // caller cannot tell from it whether any rows arrived.
        ASSERT_TRUE(s->WczytajDoBufora(QLatin1String(p.litera) + x.mid(1).toLower(), k))
            << dialogs->texts().join(u'\n').toStdString();
        EXPECT_FALSE(s->PelneArchiwum);
        QStringList naglowki;
        for (const QVariantList &r : buf(QStringLiteral("SELECT TYPSPR FROM BUF_JBSPRAWOZD WHERE BUF_ID=? ORDER BY TYPSPR"), {kBuf}))
            naglowki << r.at(0).toString();
        // The types are joined with commas, so an empty string means no header, and a header made
        // twice would show as Z,Z and not pass for one.
        EXPECT_EQ(naglowki.join(u','), QLatin1String(p.naglowki));
        QList<int> wiersze;
        for (const QString &t : tabele)
            wiersze << bufor(t);
        EXPECT_EQ(wiersze, p.wiersze);
    }
}

TEST_F(CzytanieArchiwumTest, DecliningAnOldRevenueStructureWithdrawsItsReportFromAWholeArchive)
{
    jednostka(11, QStringLiteral("Alfa"));
    sprawozdanie({101, 11, QStringLiteral("D")});
    sprawozdanie({102, 11, QStringLiteral("W")});
    wiersz(QStringLiteral("JBD2"), 101, 11, {{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"STATUS", "0"}, {"PAR", "097"}, {"PAR4", "0"}, {"R1", 5.0}});
    wiersz(QStringLiteral("JBW2"), 102, 11, {{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"STATUS", "0"}, {"PAR", "401"}, {"PAR4", "0"}, {"R1", 6.0}});
    sql(QStringLiteral("INSERT INTO JBBLEDY (FORM, IDSPRAW, PRZEKAZ, TYP, OPIS) VALUES ('D', 101, '1', 'K', 'błąd D')"));
    sql(QStringLiteral("INSERT INTO JBBLEDY (FORM, IDSPRAW, PRZEKAZ, TYP, OPIS) VALUES ('W', 102, '1', 'K', 'błąd W')"));
    QString k;
    const QString x = archiwum(TrybArchiwum::Podstawowe, &k);
    // Only the revenue member is rewritten. The expenditure member keeps its newer columns, so one
    // question is expected and W is read whatever the answer to it.
    przepiszBez(QDir(k).filePath(QStringLiteral("D") + x.mid(1)), {QStringLiteral("R11Z"), QStringLiteral("R11R")});

    for (const ui::Button odpowiedz : {ui::Button::Yes, ui::Button::No}) {
        dialogs->clear();
        dialogs->answer(odpowiedz);
        auto s = silnik();
        ASSERT_TRUE(s->WczytajDoBufora(x, k));
        const bool tak = odpowiedz == ui::Button::Yes;
        // Declined, the report is told as not read.
        ASSERT_EQ(dialogs->texts().size(), tak ? 1 : 2);
        // The question is expected first in both rounds. On a refusal the notice follows as the
        // second text, which is why the size is asserted before either is read by position.
        EXPECT_TRUE(dialogs->texts().at(0).startsWith(QStringLiteral("Importowane sprawozdanie o dochodach")));
        if (!tak)
            EXPECT_TRUE(dialogs->texts().at(1).startsWith(QStringLiteral("Sprawozdania o dochodach z pliku %1 nie wczytano").arg(x)));
        EXPECT_EQ(bufor(QStringLiteral("BUF_JBSPRAWOZD"), QStringLiteral("TYPSPR='D'")), tak ? 1 : 0);
        EXPECT_EQ(bufor(QStringLiteral("BUF_JBD2")), tak ? 1 : 0);
        // The finding goes with its report. After No, the header, the rows and the finding of D
        // all count 0; after Yes each counts 1.
        EXPECT_EQ(bufor(QStringLiteral("BUF_JBBLEDY"), QStringLiteral("OPIS='błąd D'")), tak ? 1 : 0);
        // The expenditure report goes on regardless.
        EXPECT_EQ(bufor(QStringLiteral("BUF_JBW2")), 1);
        EXPECT_EQ(bufor(QStringLiteral("BUF_JBBLEDY"), QStringLiteral("OPIS='błąd W'")), 1);
        if (tak) {
            EXPECT_EQ(buf(QStringLiteral("SELECT R11Z, R11R FROM BUF_JBD2 WHERE BUF_ID=?"), {kBuf}).at(0), (QVariantList{0.0, 0.0}));
        }
    }
}

TEST_F(CzytanieArchiwumTest, BalancePositionsGetTheBuffersKeysAndTheirParentsFollow)
{
    // Positions whose names hold apostrophes, and two children of one name
    // under one parent: each found by the key it was given, never by its name.
    const QString k = katalog(QStringLiteral("bilans"));
    const QVector<db::DbfFieldDef> pozycje = polaCzlonu(QStringLiteral("M"), TrybArchiwum::Bilansowe);
    // The dictionary number is the position's own plus 100, so position 9 can be recognised later
    // by 109. The field is written as ID_S_BILPO because dBase field names hold ten characters,
    // while the buffer's column is ID_S_BILPOZ.
    auto poz = [](int id, int rodzic, const QString &nazwa, int kolej) {
        return QVariantMap{{"ID_BILPOZ", id}, {"ID_JST", kJst}, {"ID_JB", 11}, {"ROK", "19"}, {"OKRES", "4"}, {"OKRES2", 0},
                           {"TYP", "A"}, {"NAZWA", nazwa}, {"PARENT", rodzic}, {"KOLEJ", kolej}, {"TYPSPR", "BILJ"},
                           {"MAP", true}, {"ID_S_BILPO", 100 + id}};
    };
    // Position 9 is written before its parent 7, and 7 itself hangs under 5. A parent's new key
    // may therefore not be known yet when its child is read, and the links can only be completed
    // once the positions have their keys.
    czlon(k, QStringLiteral("M9456101JB.DBF"), pozycje,
          {poz(9, 7, QStringLiteral("Należności 'krótkie'"), 3), poz(5, 0, QStringLiteral("Aktywa 'trwałe'"), 1),
           poz(7, 5, QStringLiteral("Wartości O'Neilla"), 2), poz(10, 7, QStringLiteral("Należności 'krótkie'"), 4),
           poz(11, 0, QStringLiteral("Inny rok"), 1)});
    // A position of another period in the member is not taken.
    {
        // Changes the year of the last record, position 11, to 18. The braces end the life of the
        // table object before the engine opens the same file.
        const import::CzlonDbf m = import::CzlonDbf::Czytaj(QDir(k).filePath(QStringLiteral("M9456101JB.DBF")));
        db::DbfTable t(nullptr, m.plik());
        t.open();
        t.last();
        t.edit();
        t.fieldByName(QStringLiteral("ROK")).setValue(QStringLiteral("18"));
        t.post();
    }
    // Only the first value carries a dictionary number. The other two are expected to come back
    // with null in ID_S_BILPOZ, and not with the number of their position.
    czlon(k, QStringLiteral("O9456101JB.DBF"), polaCzlonu(QStringLiteral("BILJ"), TrybArchiwum::Bilansowe),
          {wspolne({{"ID_BILPOZ", 9}, {"SKON", 1.5}, {"ID_S_BILPO", 109}}), wspolne({{"ID_BILPOZ", 10}, {"SKON", 2.5}}),
           wspolne({{"ID_BILPOZ", 5}, {"SKON", 3.5}})});
    czlon(k, QStringLiteral("19456101JB.DBF"), polaCzlonu(QStringLiteral("1"), TrybArchiwum::Bilansowe),
          {wspolne({{"TYPSPR", "BILJ"}, {"IDU", 0}, {"UWAGIA1", "uwaga"}})});
    // The buffer's generator is ahead of the archive's numbers.
    for (int i = 0; i < 3; ++i)
        baza().generatorNext(QStringLiteral("GEN_BUF_JBBILPOZ"), 1000);

    auto s = silnik();
    s->RokPliku = QStringLiteral("19");
    s->OkresPliku = QStringLiteral("4");
    ASSERT_TRUE(s->WczytajDoBufora(QStringLiteral("O9456101JB.DBF"), k)) << dialogs->texts().join(u'\n').toStdString();
    // Five positions were written and four are kept: number 11 now belongs to another year.
    EXPECT_EQ(bufor(QStringLiteral("BUF_JBBILPOZ")), 4);
    // The generator was moved on by 3000 beforehand, so none of the new keys can be equal to a
    // number from the file. If an old number were found here, it would have been copied and not
    // replaced.
    EXPECT_EQ(bufor(QStringLiteral("BUF_JBBILPOZ"), QStringLiteral("ID_BILPOZ IN (5, 7, 9, 10, 11)")), 0);
    // The parent is joined by its new key and shown by name. KOLEJ is used for the order because
    // it passes through the read unchanged and, unlike the name, differs between the two children
    // called alike.
    const auto drzewo = buf(QStringLiteral("SELECT p.NAZWA, COALESCE(r.NAZWA, '-'), p.KOLEJ, p.ID_S_BILPOZ, p.MAP FROM BUF_JBBILPOZ p "
                                           "LEFT JOIN BUF_JBBILPOZ r ON r.ID_BILPOZ=p.PARENT AND r.BUF_ID=p.BUF_ID "
                                           "WHERE p.BUF_ID=? ORDER BY p.KOLEJ"), {kBuf});
    EXPECT_EQ(drzewo, (QList<QVariantList>{{"Aktywa 'trwałe'", "-", 1, 105, "T"},
                                           {"Wartości O'Neilla", "Aktywa 'trwałe'", 2, 107, "T"},
                                           {"Należności 'krótkie'", "Wartości O'Neilla", 3, 109, "T"},
                                           {"Należności 'krótkie'", "Wartości O'Neilla", 4, 110, "T"}}));
    // The engine keeps the way from old to new numbers after the read and can be asked for it.
    // Position 9 is the one with KOLEJ 3, so its row in the buffer gives the key to compare with.
    EXPECT_EQ(s->NowyIdPozycjiBilansu(9), buf(QStringLiteral("SELECT ID_BILPOZ FROM BUF_JBBILPOZ WHERE BUF_ID=? AND KOLEJ=3"), {kBuf}).at(0).at(0).toInt());
    // The values point at the positions the buffer gave, each at its own of the two namesakes.
    EXPECT_EQ(buf(QStringLiteral("SELECT p.KOLEJ, b.SKON, b.ID_S_BILPOZ FROM BUF_JBBILJ b JOIN BUF_JBBILPOZ p ON p.ID_BILPOZ=b.ID_BILPOZ "
                                 "AND p.BUF_ID=b.BUF_ID WHERE b.BUF_ID=? ORDER BY p.KOLEJ"), {kBuf}),
              (QList<QVariantList>{{1, 3.5, QVariant()}, {3, 1.5, 109}, {4, 2.5, QVariant()}}));
    EXPECT_EQ(buf(QStringLiteral("SELECT h.TYPSPR, u.UWAGIA1, u.IDU FROM BUF_JBUWAGI u JOIN BUF_JBSPRAWOZD h ON h.IDSPRAW=u.IDSPRAW "
                                 "WHERE u.BUF_ID=?"), {kBuf}),
              (QList<QVariantList>{{"BILJ", "uwaga", 0}}));
}

// A group's combined balance sheet is sent with its remarks under its own
// type (BILL); received as the group's unit sheet (BILJ), its remarks come
// with it, under the type of its header; another report's remarks do not.
TEST_F(CzytanieArchiwumTest, TheCombinedSheetsRemarksComeWithItAsTheGroupsBalanceSheet)
{
    const QString k = katalog(QStringLiteral("uwagi_grupy"));
    czlon(k, QStringLiteral("M9456101JB.DBF"), polaCzlonu(QStringLiteral("M"), TrybArchiwum::Bilansowe),
          {{{"ID_BILPOZ", 5}, {"ID_JST", kJst}, {"ID_JB", 0}, {"ROK", "19"}, {"OKRES", "4"}, {"OKRES2", 0}, {"NAZWA", "Aktywa"}}});
    czlon(k, QStringLiteral("O9456101JB.DBF"), polaCzlonu(QStringLiteral("BILJ"), TrybArchiwum::Bilansowe),
          {wspolne({{"ID_BILPOZ", 5}, {"SKON", 3.5}}, 90001, QStringLiteral("900000001"))});
    // Three remarks, one of which may be taken. The first matches both in unit, 90001, and in
    // type, BILL. The second is of the same unit but of type ZS, and the third is of type BILL but
    // of unit 11, which has no values in the O member.
    czlon(k, QStringLiteral("19456101JB.DBF"), polaCzlonu(QStringLiteral("1"), TrybArchiwum::Bilansowe),
          {wspolne({{"TYPSPR", "BILL"}, {"IDU", 0}, {"UWAGIM1", "Szkoła – ąćęłńóśźż Łącznie"}}, 90001),
           wspolne({{"TYPSPR", "ZS"}, {"IDU", 0}, {"UWAGIM1", "innego raportu"}}, 90001),
           wspolne({{"TYPSPR", "BILL"}, {"IDU", 0}, {"UWAGIM1", "innej jednostki"}}, 11)});
    auto s = silnik();
    ASSERT_TRUE(s->WczytajDoBufora(QStringLiteral("O9456101JB.DBF"), k)) << dialogs->texts().join(u'\n').toStdString();
    // The type is changed in two places: header and remark both say BILJ, although the file's
    // remark said BILL. The Polish letters and the dash in the text must come back unchanged.
    EXPECT_EQ(buf(QStringLiteral("SELECT h.ID_JB, h.TYPSPR, u.TYPSPR, u.UWAGIM1, u.IDU FROM BUF_JBUWAGI u JOIN BUF_JBSPRAWOZD h "
                                 "ON h.IDSPRAW=u.IDSPRAW WHERE u.BUF_ID=? ORDER BY u.IDD"), {kBuf}),
              (QList<QVariantList>{{90001, "BILJ", "BILJ", "Szkoła – ąćęłńóśźż Łącznie", 0}}));
    EXPECT_EQ(bufor(QStringLiteral("BUF_JBUWAGI")), 1);
}

TEST_F(CzytanieArchiwumTest, DebtByTitleRowsCarryFourDigitYearsAndEachUnitsAnnexRows)
{
    const QString k = katalog(QStringLiteral("prb"));
    // The part of the name shared by all members of the set. Each file below puts its own prefix
    // in front, and the engine finds the siblings of the chosen one by the same exchange.
    const QString reszta = QStringLiteral("999888777_4_19JB00001.DBF");
    // Takes the field list of a member from the writer's own declaration, so the test files have
    // the layout an export would give them. A prefix that is not declared yields an empty list.
    auto prb = [&](const QString &litera) {
        for (const wysylka::CzlonArchiwum &c : wysylka::CzlonyArchiwumPRB())
            if (c.litera == litera)
                return c.polaDbf();
        return QVector<db::DbfFieldDef>();
    };
    // Overrides the two-digit year with 2019, as these members carry it, and adds PT. The value of
    // PT comes back later as VAL1 of the plan row.
    auto w = [](int idJb, const QString &regon, const QVariantMap &v) {
        QVariantMap r = wspolne(v, idJb, regon);
        r["ROK"] = QStringLiteral("2019");
        r["PT"] = QStringLiteral("G1");
        return r;
    };
    for (const char *l : {"PRBZE", "PRBN"})
        czlon(k, QLatin1String(l) + reszta, prb(QLatin1String(l)),
              {w(11, QStringLiteral("111111111"), {}), w(12, QStringLiteral("222222222"), {})});
    // Unit 12 gets two rows in each part and unit 11 one, with differing remarks, so a part read
    // once too often or filed under the other unit is seen at once.
    for (const char *l : {"PRBZF", "PRBZK", "PRBZP"})
        czlon(k, QLatin1String(l) + reszta, prb(QLatin1String(l)),
              {w(11, QStringLiteral("111111111"), {{"UWAGI", "jedenaście"}}), w(12, QStringLiteral("222222222"), {{"UWAGI", "dwanaście"}}),
               w(12, QStringLiteral("222222222"), {{"UWAGI", "dwanaście bis"}})});

    auto s = silnik();
    ASSERT_TRUE(s->WczytajDoBufora(QStringLiteral("PRBZE") + reszta, k)) << dialogs->texts().join(u'\n').toStdString();
    // The unit rows hold the two-digit year, 19, although the file says 2019. The rows of the
    // parts, checked below, keep the four digits.
    EXPECT_EQ(buf(QStringLiteral("SELECT ID_JB, ROK FROM BUF_JBOBS WHERE BUF_ID=? ORDER BY ID_JB"), {kBuf}),
              (QList<QVariantList>{{11, "19"}, {12, "19"}}));
    EXPECT_EQ(buf(QStringLiteral("SELECT h.ID_JB, h.TYPSPR, p.VAL1 FROM BUF_JBSPRAWOZD h JOIN BUF_JBSPRAWPLAN p ON p.PODTYP=h.PODTYP "
                                 "WHERE h.BUF_ID=? ORDER BY h.ID_JB"), {kBuf}),
              (QList<QVariantList>{{11, "PRBZ", "G1"}, {12, "PRBZ", "G1"}}));
    for (const char *t : {"BUF_JBPRBZF", "BUF_JBPRBZK", "BUF_JBPRBZP"}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(buf(QStringLiteral("SELECT h.ID_JB, r.UWAGI, r.ROK FROM %1 r JOIN BUF_JBSPRAWOZD h ON h.IDSPRAW=r.IDSPRAW "
                                     "WHERE r.BUF_ID=? ORDER BY h.ID_JB DESC, r.IDD").arg(QLatin1String(t)), {kBuf}),
                  (QList<QVariantList>{{12, "dwanaście", "2019"}, {12, "dwanaście bis", "2019"}, {11, "jedenaście", "2019"}}));
    }
    EXPECT_EQ(bufor(QStringLiteral("BUF_JBPRBN")), 0) << "the part-N member is another type";

    // A part's file alone is no report: nothing is read (not into the
    // receivables' table under a header of the part's code, as once).
    for (const char *l : {"PRBZF", "PRBZK", "PRBZP"}) {
        SCOPED_TRACE(l);
        ASSERT_TRUE(s->WczytajDoBufora(QLatin1String(l) + reszta, k)) << dialogs->texts().join(u'\n').toStdString();
        for (const char *t : {"BUF_JBSPRAWOZD", "BUF_JBPRBN", "BUF_JBPRBZE", "BUF_JBPRBZF", "BUF_JBPRBZK", "BUF_JBPRBZP"})
            EXPECT_EQ(bufor(QLatin1String(t)), 0) << t;
    }

    // Without one of the four members nothing of the liabilities is read.
    QFile::remove(QDir(k).filePath(QStringLiteral("PRBZK") + reszta));
    // The read still returns true, and the rows left from earlier reads are cleared. An incomplete
    // set leaves the buffer without liabilities and does not bring in those parts that are there.
    ASSERT_TRUE(s->WczytajDoBufora(QStringLiteral("PRBZE") + reszta, k));
    EXPECT_EQ(bufor(QStringLiteral("BUF_JBPRBZE")), 0);
    EXPECT_EQ(bufor(QStringLiteral("BUF_JBSPRAWOZD")), 0);
}

// A layout no family has, declared by a type of its own: rows under the plan
// rows of their budget parts, each unit's report taking its annex's rows once,
// and a fix-up of the type's own. The one loader reads it as declared.
TEST_F(CzytanieArchiwumTest, ANewShapeOfRowsIsReadAsItsTypeDeclaresIt)
{
    // Tables no archive carries, under letters no member has.
    using W = OpisTypuSprawozdania::WczytywanieArchiwum;
    // The type's rows come from the file with letter 9 and its annex from the one with letter H.
    // The plan key is taken from NAZWA, so one unit may have several reports, one for each budget
    // part. Named initialisers have to follow the order in which the structure declares its
    // members, so a field added here must go in its place.
    TypySprawozdan::Zadeklaruj({
        .kod = QStringLiteral("QZ"),
        .tabeleWierszy = {QStringLiteral("JBF2UZUPELNIENIE"), QStringLiteral("JBF2")},
        .czlonyArchiwum = {{.tabela = QStringLiteral("JBF2UZUPELNIENIE"), .kod = QStringLiteral("QZ"), .plik = QStringLiteral("9"),
                            .miejsce = 30},
                           {.tabela = QStringLiteral("JBF2"), .kod = QStringLiteral("QZA"), .plik = QStringLiteral("H"), .miejsce = 31}},
        .wczytywanie = {.poprawki = [](const QVariantMap &w, QVariantMap &p) {
                            // The first map is the record as read, the second collects what is to
                            // be stored in its stead. The first row comes with the remark "z
                            // pliku" and is expected to be stored with "część 85", so the fix-up
                            // wins over the file.
                            p.insert(QStringLiteral("UWAGI"), QStringLiteral("część ") + w.value(QStringLiteral("NAZWA")).toString());
                        },
                        .zalaczniki = W::Zalaczniki::PoRaporcie},
        .archiwum = OpisTypuSprawozdania::Archiwum::Sprawozdan,
        .kluczPlanu = [](const QVariantMap &, const QVariantMap &w) {
            // The key has a single part. For unit 11 the values 85 and 83 give two plan rows and
            // two reports, and for unit 12 the value 85 gives one of its own, because plans are
            // kept by unit.
            return QVector<OpisTypuSprawozdania::CzescKluczaPlanu>{{QStringLiteral("VAL1"), w.value(QStringLiteral("NAZWA"))}};
        },
        .plan = OpisTypuSprawozdania::Plan::CzescBudzetu,
    });
    const QString k = katalog(QStringLiteral("qz"));
    const QString drugi = QStringLiteral("222222222");
    czlon(k, QStringLiteral("99456101JB.DBF"), polaCzlonu(QStringLiteral("QZ")),
          {wspolne({{"NAZWA", "85"}, {"R1", 1.0}, {"UWAGI", "z pliku"}}), wspolne({{"NAZWA", "83"}, {"R1", 2.0}}),
           wspolne({{"NAZWA", "85"}, {"R1", 3.0}}, 12, drugi)});
    // The annex rows have no NAZWA and so cannot say which budget part they belong to. With two
    // reports for unit 11, a loader that gave the annex to each would store the amount 1.5 twice.
    czlon(k, QStringLiteral("H9456101JB.DBF"), polaCzlonu(QStringLiteral("QZA")),
          {wspolne({{"AP", 1.5}}), wspolne({{"AP", 2.5}}, 12, drugi)});
    auto s = silnik();
    ASSERT_TRUE(s->WczytajDoBufora(QStringLiteral("99456101JB.DBF"), k)) << dialogs->texts().join(u'\n').toStdString();
    EXPECT_EQ(buf(QStringLiteral("SELECT ID_JB, TYPSPR, VAL1 FROM BUF_JBSPRAWPLAN WHERE BUF_ID=? ORDER BY ID_JB, PODTYP"), {kBuf}),
              (QList<QVariantList>{{11, "QZ", "85"}, {11, "QZ", "83"}, {12, "QZ", "85"}}));
    // A template for two queries: the first place takes the columns and the second the table. The
    // row's report and plan are joined in, so each result line tells which unit and which budget
    // part the row was filed under.
    const QString wgPlanu = QStringLiteral("SELECT h.ID_JB, p.VAL1, %1 FROM %2 r JOIN BUF_JBSPRAWOZD h ON h.IDSPRAW=r.IDSPRAW "
                                           "JOIN BUF_JBSPRAWPLAN p ON p.PODTYP=h.PODTYP AND p.BUF_ID=h.BUF_ID "
                                           "WHERE r.BUF_ID=? ORDER BY h.ID_JB, r.IDD");
    // The type's fix-up on its own rows; its annex once for each unit's
    // report, under the report of the unit's first row.
    EXPECT_EQ(buf(wgPlanu.arg(QStringLiteral("r.R1, r.UWAGI"), QStringLiteral("BUF_JBF2UZUPELNIENIE")), {kBuf}),
              (QList<QVariantList>{{11, "85", 1.0, "część 85"}, {11, "83", 2.0, "część 83"}, {12, "85", 3.0, "część 85"}}));
    // UWAGI stays null in the annex rows: the fix-up declared above applies to the type's own rows
    // and is not run for the annex.
    EXPECT_EQ(buf(wgPlanu.arg(QStringLiteral("r.AP, r.UWAGI"), QStringLiteral("BUF_JBF2")), {kBuf}),
              (QList<QVariantList>{{11, "85", 1.5, QVariant()}, {12, "85", 2.5, QVariant()}}));
}

// A type the program does not have, declaring an older structure of its
// member and the fix-ups of its rows as the revenue and expenditure reports
// do: the one loader asks about it by the name it declares and fixes its rows
// up as declared, knowing no type by its code.
TEST_F(CzytanieArchiwumTest, AnOlderStructureIsAskedAboutAndFixedUpAsItsTypeDeclares)
{
    TypySprawozdan::Zadeklaruj({
        .kod = QStringLiteral("QY"),
        .tabeleWierszy = {QStringLiteral("JBF2")},
        .oCzym = QStringLiteral("próbach"),
        .czlonyArchiwum = {{.tabela = QStringLiteral("JBF2"), .kod = QStringLiteral("QY"), .plik = QStringLiteral("9"), .miejsce = 30}},
        .wczytywanie = {.poprawki = [](const QVariantMap &w, QVariantMap &p) {
                            // Asks whether the record has the field at all, not whether it is
                            // empty. A file written without the AP column gets 7, while a file
                            // that has it keeps its 1.5.
                            if (!w.contains(QStringLiteral("AP")))
                                p.insert(QStringLiteral("AP"), 7.0);
                            // Runs for every record, of the old structure and the new, so "z
                            // pliku" becomes "poprawiony z pliku" in each case that is read. A row
                            // stored without that word would show that the fix-up was skipped.
                            p.insert(QStringLiteral("UWAGI"), QStringLiteral("poprawiony ") + w.value(QStringLiteral("UWAGI")).toString());
                        },
                        .dawnaStruktura = {.kolumny = {QStringLiteral("AP")}, .od = QDate(2010, 12, 31)},
                        .polaPoprawek = {QStringLiteral("AP"), QStringLiteral("UWAGI")}},
        .archiwum = OpisTypuSprawozdania::Archiwum::Sprawozdan,
    });
    const QString pytanie = QStringLiteral("Importowane sprawozdanie o próbach ma nieaktualną wersję struktury (nie posiada "
                                           "wszystkich pól). Czy kontynuowac wczytywanie tego sprawozdania?");
    // The fix-up and the question are independent. In the second case, year 09, the column is
    // absent but the period lies before the declared date, so the value 7 is filled in without
    // asking. In the third, year 19, the same file structure is asked about first.
    struct Przypadek {
        const char *opis;
        const char *rok;
        bool bezAP;
        ui::Button odpowiedz;   // NoButton: no question expected
        QList<QVariantList> wiersze;
    } przypadki[] = {
        {"the structure of 2010", "19", false, ui::Button::NoButton, {{1.5, "poprawiony z pliku"}}},
        {"an older one before 2010's end", "09", true, ui::Button::NoButton, {{7.0, "poprawiony z pliku"}}},
        {"an older one, read", "19", true, ui::Button::Yes, {{7.0, "poprawiony z pliku"}}},
        {"an older one, refused", "19", true, ui::Button::No, {}},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.opis);
        dialogs->clear();
        const QString k = katalog(QStringLiteral("qy"));
        QVariantMap w = wspolne({{"AP", 1.5}, {"UWAGI", "z pliku"}});
        w["ROK"] = QLatin1String(p.rok);
        // The value is taken out of the record as well as the column out of the layout, so the
        // record holds no field the file does not have.
        if (p.bezAP)
            w.remove(QStringLiteral("AP"));
        czlon(k, QStringLiteral("99456101JB.DBF"), p.bezAP ? bez(polaCzlonu(QStringLiteral("QY")), {"AP"}) : polaCzlonu(QStringLiteral("QY")),
              {w});
        if (p.odpowiedz != ui::Button::NoButton)
            dialogs->answer(p.odpowiedz);
        auto s = silnik();
        ASSERT_TRUE(s->WczytajDoBufora(QStringLiteral("99456101JB.DBF"), k)) << dialogs->texts().join(u'\n').toStdString();
        QStringList teksty;
        if (p.odpowiedz != ui::Button::NoButton)
            teksty << pytanie;
        // Declined, the report is told as not read.
        if (p.odpowiedz == ui::Button::No)
            teksty << QStringLiteral("Sprawozdania o próbach z pliku 99456101JB.DBF nie wczytano: ma nieaktualną wersję struktury "
                                     "(nie posiada wszystkich pól), a wczytywania go nie kontynuowano.");
        EXPECT_EQ(dialogs->texts(), teksty);
        EXPECT_EQ(buf(QStringLiteral("SELECT AP, UWAGI FROM BUF_JBF2 WHERE BUF_ID=? ORDER BY IDD"), {kBuf}), p.wiersze);
        // Refused, the report the archive brought is withdrawn too.
        EXPECT_EQ(bufor(QStringLiteral("BUF_JBSPRAWOZD")), p.wiersze.size());
    }
}

TEST_F(CzytanieArchiwumTest, RowsThatDoNotMatchTheFileNameAreReportedAfterTheLoad)
{
    const QString blad = QStringLiteral("W zaczytywanym pliku wystąpiły rekordy niezgodne z nazwą zbioru.");
    // The first record of the file agrees with the name in every case, and inne changes the second
    // one only. A single record that differs is therefore enough to set the mark.
    struct Przypadek {
        const char *opis;
        QVariantMap inne;     // what a second row has otherwise
        bool niezgodne;
        // Leaving this field out of a case means the name gave GT 1. With an empty value GT is not
        // compared, yet the other codes still are: a GK of 02 is reported even then.
        const char *gtNazwy = "1";   // the GT the name's codes gave ("": a JST the program does not know)
    } przypadki[] = {
        {"all rows as the name", {}, false},
        {"another GK", {{"GK", "02"}}, true},
        {"another period", {{"KWARTAL", "3"}}, true},
        {"another year", {{"ROK", "18"}}, true},
        {"an empty GT", {{"GT", QVariant()}}, false},
        {"a GT the name does not tell", {}, false, ""},
        {"another GK, the GT not told", {{"GK", "02"}}, true, ""},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.opis);
        dialogs->clear();
        const QString k = katalog(QStringLiteral("nazwa"));
        QVariantMap drugi = wspolne({{"DZIAL", "756"}, {"ROZDZIAL", "75601"}, {"STATUS", "0"}, {"PAR", "0830"}});
        for (auto it = p.inne.cbegin(); it != p.inne.cend(); ++it)
            drugi[it.key()] = it.value();
        czlon(k, QStringLiteral("W9456101JB.DBF"), polaCzlonu(QStringLiteral("W")), {wspolne({{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"STATUS", "0"}, {"PAR", "4010"}}), drugi});
        auto s = silnik();
        // The codes go from year and period to GT, which stands last. RekordyNiezgodneZNazwa,
        // called further down, takes them the other way round, with GT first and the year last.
        s->KodyPliku = KodyNazwyPliku{QStringLiteral("19"), QStringLiteral("4"), QStringLiteral("12"), QStringLiteral("61"),
                                      QStringLiteral("01"), QString::fromLatin1(p.gtNazwy)};
        ASSERT_TRUE(s->WczytajDoBufora(QStringLiteral("W9456101JB.DBF"), k));
        EXPECT_EQ(s->RekordyNiezgodne, p.niezgodne);
        // The message is compared as the whole list, so it must appear once for the file and not
        // once for each record, and not at all where the records agree.
        EXPECT_EQ(dialogs->texts(), p.niezgodne ? QStringList{blad} : QStringList());
        EXPECT_EQ(bufor(QStringLiteral("BUF_JBW2")), 2) << "the rows are loaded all the same";
    }
    // The record checks on their own: a missing file or field is no mismatch.
    auto s = silnik();
    const QString k = katalog(QStringLiteral("nazwa2"));
    czlon(k, QStringLiteral("PRBN1.DBF"), {{QStringLiteral("ROK"), db::FieldType::String, 4}, {QStringLiteral("KWARTAL"), db::FieldType::String, 1}},
          {{{"ROK", "2019"}, {"KWARTAL", "4"}}});
    EXPECT_FALSE(s->RekordyNiezgodnePRB(QStringLiteral("prbn1.dbf"), k, QStringLiteral("4"), QStringLiteral("19")));
    // The same file and record as in the call before, with 18 for the year. The four-digit 2019
    // agrees with 19 and does not agree with 18, so the comparison copes with the longer form of
    // the year.
    EXPECT_TRUE(s->RekordyNiezgodnePRB(QStringLiteral("PRBN1.DBF"), k, QStringLiteral("4"), QStringLiteral("18")));
    // The year 18 would not agree here either, but the file has no WK field, and a file without
    // one of the fields is not judged at all.
    EXPECT_FALSE(s->RekordyNiezgodneZNazwa(QStringLiteral("PRBN1.DBF"), k, "1", "01", "61", "12", "4", "18")) << "no WK field";
    EXPECT_FALSE(s->RekordyNiezgodnePRB(QStringLiteral("BRAK.DBF"), k, QStringLiteral("4"), QStringLiteral("18")));
}

TEST_F(CzytanieArchiwumTest, SmallerRulesOfTheLoaders)
{
    // A non-expiring expenditure row without R4: 0, not null (the amounts R1..R12 of the simple types).
    {
        const QString k = katalog(QStringLiteral("nws"));
        czlon(k, QStringLiteral("JBNWS.DBF"), polaCzlonu(QStringLiteral("NWS")),
              {wspolne({{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"PAR", "401"}, {"PAR4", "0"}, {"R1", 2.5}})});
        auto s = silnik();
        ASSERT_TRUE(s->WczytajDoBufora(QStringLiteral("jbnws.dbf"), k));
        // R4 is in the layout but has no value in the record, and it is stored as 0. In the D
        // member an empty R11Z stays null, so the rule depends on the type and not on the column
        // being there.
        EXPECT_EQ(buf(QStringLiteral("SELECT R1, R4, PAR FROM BUF_JBNWS WHERE BUF_ID=?"), {kBuf}), (QList<QVariantList>{{2.5, 0.0, "401"}}));
    }
    // An Rb-50 member alone: the plan row names the budget part and gets its identifier.
    {
        // Two dictionary entries share the code Z9, one current and one archived. The plan row is
        // expected to take 9901, the current one; a lookup by code alone could just as well return
        // 9902.
        sql(QStringLiteral("INSERT INTO S_CZESCIB (CZB_ID, CZESCBUDZET, NAZWA, ARCH) VALUES (9901, 'Z9', 'Część testowa', 'N')"));
        sql(QStringLiteral("INSERT INTO S_CZESCIB (CZB_ID, CZESCBUDZET, NAZWA, ARCH) VALUES (9902, 'Z9', 'Część archiwalna', 'T')"));
        const QString k = katalog(QStringLiteral("rb50"));
        czlon(k, QStringLiteral("E9456101JB.DBF"), polaCzlonu(QStringLiteral("RB50"), TrybArchiwum::Rb50Rbzz),
              {wspolne({{"CZESC", "Z9"}, {"SYMBOL", "D"}, {"STATUS", "0"}, {"PAR", "0970"}, {"KW1", 1.0}}),
               wspolne({{"CZESC", "Z9"}, {"SYMBOL", "W"}, {"STATUS", "1"}, {"PAR", "0970"}, {"KW1", 2.0}}),
               wspolne({{"CZESC", "Y8"}, {"STATUS", "0"}, {"PAR", "4010"}, {"KW1", 3.0}})});
        auto s = silnik();
        ASSERT_TRUE(s->WczytajDoBufora(QStringLiteral("E9456101JB.DBF"), k));
        // Two plan rows for three records, since the first two share Z9. Y8 is not among the
        // entries added here and gets a plan row all the same, with no identifier in VAL3.
        EXPECT_EQ(buf(QStringLiteral("SELECT TYPSPR, VAL1, COALESCE(VAL3, '-') FROM BUF_JBSPRAWPLAN WHERE BUF_ID=? ORDER BY VAL1 DESC"), {kBuf}),
                  (QList<QVariantList>{{"RB50", "Z9", "9901"}, {"RB50", "Y8", "-"}}));
        // The paragraph is split only in rows with STATUS 0: 0970 becomes 097 and 0 in the first
        // row and stays whole in the second, whose STATUS is 1.
        EXPECT_EQ(buf(QStringLiteral("SELECT p.VAL1, r.PAR, COALESCE(r.PAR4, '-') FROM BUF_JBRB50 r JOIN BUF_JBSPRAWOZD h ON h.IDSPRAW=r.IDSPRAW "
                                     "JOIN BUF_JBSPRAWPLAN p ON p.PODTYP=h.PODTYP WHERE r.BUF_ID=? ORDER BY r.KW1"), {kBuf}),
                  (QList<QVariantList>{{"Z9", "097", "0"}, {"Z9", "0970", "-"}, {"Y8", "401", "0"}}));
    }
    // Receivables of a period before 2008: the N member holds the old layout and
    // its buffer table; the form of those periods has no part B, so a file
    // under part B's letter beside it is not read under its report.
    {
        // Asked for while the fixture's period is still the newer one. The next lines move it to
        // 2007, a period whose form has no part B, and the layout of N is then taken for that
        // older form.
        const QVector<db::DbfFieldDef> czescB = polaCzlonu(QStringLiteral("NB"));
        okres.rok = QStringLiteral("07");
        okres.koniec = QDate(2007, 12, 31);
        const QString k = katalog(QStringLiteral("n2"));
        QVariantMap w = wspolne({{"N1", 4.5}});
        w["ROK"] = QStringLiteral("07");
        czlon(k, QStringLiteral("N7456101JB.DBF"), polaCzlonu(QStringLiteral("N")), {w});
        QVariantMap b = wspolne({{"ID_S_SPRPO", 7}, {"K_0", 5.0}});
        b["ROK"] = QStringLiteral("07");
        czlon(k, QStringLiteral("57456101JB.DBF"), czescB, {b});
        auto s = silnik();
        // The engine is told the period separately from the fixture. Both have to say 2007: one
        // decides how the file is written, the other into which table it is read.
        s->RokPliku = QStringLiteral("07");
        s->OkresPliku = QStringLiteral("4");
        ASSERT_TRUE(s->WczytajDoBufora(QStringLiteral("N7456101JB.DBF"), k)) << dialogs->texts().join(u'\n').toStdString();
        EXPECT_EQ(buf(QStringLiteral("SELECT N1, ROK FROM BUF_JBN2 WHERE BUF_ID=?"), {kBuf}), (QList<QVariantList>{{4.5, "07"}}));
        // Neither newer table may receive anything. The row of N belongs in BUF_JBN2, and the file
        // under letter 5 lies in the same folder but is not looked for in this period.
        EXPECT_EQ(bufor(QStringLiteral("BUF_JBN21")), 0);
        EXPECT_EQ(bufor(QStringLiteral("BUF_JBN21B")), 0);
    }
}

TEST_F(CzytanieArchiwumTest, CollectivePlansOfRb3xAreAWarningThatDoesNotStopTheLoad)
{
    // Stores a plan with -1 as its last argument, for unit 11 and type RB31. This is the one the
    // warning is about and the one JestPlanZbiorczy finds below.
    planRb(700, 11, QStringLiteral("RB31"), QStringLiteral("1"), -1);
    const QString k = katalog(QStringLiteral("rb31"));
    czlon(k, QStringLiteral("G9456101JB.DBF"), polaCzlonu(QStringLiteral("RB31")),
          {wspolne({{"RODZ", "1"}, {"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"KOD", "X"}, {"PAR", "100"}})});
    auto s = silnik();
    ASSERT_TRUE(s->WczytajDoBufora(QStringLiteral("G9456101JB.DBF"), k));
    // The whole list is compared, so the warning comes once. It is information and no question: no
    // answer is scripted, and the row is loaded below.
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("W wykazie sprawozdań występują jednostki, \r\ndla których istnieją "
                                                           "niestandardowe sprawozdania typu RB31.\r\nDla tych jednostek sprawozdania "
                                                           "typu RB31 nie będą mogły być zaimportowane. ")});
    EXPECT_EQ(bufor(QStringLiteral("BUF_JBRB31")), 1);
    EXPECT_TRUE(s->JestPlanZbiorczy(QStringLiteral("RB31"), QStringLiteral("19"), 11, QStringLiteral("4")));
    // The same type, year and period as in the call before, for a unit that has no such plan. The
    // answer belongs to the unit and not to the type as a whole.
    EXPECT_FALSE(s->JestPlanZbiorczy(QStringLiteral("RB31"), QStringLiteral("19"), 12, QStringLiteral("4")));
    EXPECT_FALSE(s->JestPlanZbiorczy(QStringLiteral("RB50"), QStringLiteral("19"), 0, QStringLiteral("4")));
}

TEST_F(CzytanieArchiwumTest, APreviewShowsTheChosenMember)
{
    jednostka(11, QStringLiteral("Alfa"));
    sprawozdanie({101, 11, QStringLiteral("D")});
    wiersz(QStringLiteral("JBD2"), 101, 11, {{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"STATUS", "0"}, {"PAR", "097"}, {"PAR4", "0"}, {"R1", 5.0}});
    sql(QStringLiteral("INSERT INTO JBSPRAWOZDPODPISY (ID, IDSPRAW, PRZEWZARZ) VALUES (7, 101, 'Jan')"));
    QString k;
    const QString x = archiwum(TrybArchiwum::Podstawowe, &k);
    auto s = silnik();
    // A null field name marks a member the archive does not have, for which the preview must
    // return null. The D row is shown as the file has it, with the paragraph in one piece: 0970,
    // although it was stored as 097 and 0.
    struct {
        QString plik;
        const char *pole;
        QVariant wartosc;
    } przypadki[] = {
        {x, "TYPSPR", "D"},
        {QStringLiteral("0") + x.mid(1), "PRZEWZARZ", "Jan"},
        {QStringLiteral("D") + x.mid(1), "PAR", "0970"},
        {QStringLiteral("O") + x.mid(1), nullptr, {}},   // no such member in a basic archive
    };
    for (const auto &p : przypadki) {
        db::DbfTable *t = s->TabelaPodgladu(p.plik, k);
        if (!p.pole) {
            EXPECT_EQ(t, nullptr);
            continue;
        }
        ASSERT_NE(t, nullptr) << p.plik.toStdString();
        ASSERT_EQ(t->recordCount(), 1);
        EXPECT_EQ(t->fieldByName(QLatin1String(p.pole)).value(), p.wartosc);
    }
}

TEST_F(CzytanieArchiwumTest, PositionsOf2010TakeTheDictionaryNumbersByNameOnlyInThisWorkstation)
{
    // The names are read from the dictionary and not written out here, so they agree with it to
    // the letter, as a match by name requires.
    const QString n350 = wiersze(QStringLiteral("SELECT NAZWA FROM S_SPRPOZ WHERE ID_S_SPRPO=350")).at(0).at(0).toString();
    const QString n377 = wiersze(QStringLiteral("SELECT NAZWA FROM S_SPRPOZ WHERE ID_S_SPRPO=377")).at(0).at(0).toString();
    const int rodzic377 = wiersze(QStringLiteral("SELECT PARENT FROM S_SPRPOZ WHERE ID_S_SPRPO=377")).at(0).at(0).toInt();
    // A row of workstation 8 with the same name, year and number as the first case. If the
    // renumbering were not limited to this workstation, its 900 would become 350, and the last
    // check of the test would show it.
    sql(QStringLiteral("INSERT INTO BUF_JBN21 (BUF_ID, IDSPRAW, ROK, ID_S_SPRPO, NAZWA) VALUES (8, 1, '10', 900, ?)"), {n350});
    auto w = [](const QVariantMap &v, const QString &rok, bool czesc) {
        QVariantMap r = wspolne(v);
        r["ROK"] = rok;
        if (czesc)
            r["CZESC"] = QStringLiteral("85");
        return r;
    };
    // The file says 900 under parent 5. In year 10 the name decides: the N row becomes 350 with
    // parent 0, and the ZN row 377 with the parent its dictionary entry has. In year 11 the same
    // name changes nothing.
    struct Przypadek {
        const char *plik, *typ, *tabela;
        QString nazwa;
        const char *rok;
        int id, rodzic;
    } przypadki[] = {
        {"N0456101JB.DBF", "N", "BUF_JBN21", n350, "10", 350, 0},
        {"80456101JB.DBF", "ZN", "BUF_JBZN2", n377, "10", 377, rodzic377},
        {"N1456101JB.DBF", "N", "BUF_JBN21", n350, "11", 900, 5},   // another year keeps its numbers
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.plik);
        const QString k = katalog(QStringLiteral("2010"));
        czlon(k, QLatin1String(p.plik), polaCzlonu(QLatin1String(p.typ)),
              {w({{"ID_S_SPRPO", 900}, {"PARENT", 5}, {"NAZWA", p.nazwa}}, QLatin1String(p.rok), QLatin1String(p.typ) == "ZN"),
               w({{"ID_S_SPRPO", 901}, {"PARENT", 5}, {"NAZWA", QStringLiteral("inna")}}, QLatin1String(p.rok), QLatin1String(p.typ) == "ZN")});
        auto s = silnik();
        ASSERT_TRUE(s->WczytajDoBufora(QLatin1String(p.plik), k)) << dialogs->texts().join(u'\n').toStdString();
        // The second row has a name the dictionary is not expected to know, so it keeps 901 and 5
        // in all three cases. It guards against numbers being changed without a match.
        EXPECT_EQ(buf(QStringLiteral("SELECT ID_S_SPRPO, PARENT FROM %1 WHERE BUF_ID=? ORDER BY IDD").arg(QLatin1String(p.tabela)), {kBuf}),
                  (QList<QVariantList>{{p.id, p.rodzic}, {901, 5}}));
    }
    EXPECT_EQ(wiersze(QStringLiteral("SELECT ID_S_SPRPO FROM BUF_JBN21 WHERE BUF_ID=8")), (QList<QVariantList>{{900}}));
}

TEST_F(CzytanieArchiwumTest, EveryRemarkOfABalanceSheetIsReadOnceWhateverTheOrderOfItsValues)
{
    const QString k = katalog(QStringLiteral("uwagi"));
    czlon(k, QStringLiteral("M9456101JB.DBF"), polaCzlonu(QStringLiteral("M"), TrybArchiwum::Bilansowe),
          {{{"ID_BILPOZ", 5}, {"ID_JST", kJst}, {"ID_JB", 0}, {"ROK", "19"}, {"OKRES", "4"}, {"OKRES2", 0}, {"NAZWA", "Aktywa"}}});
    // The values of two units interleaved: unit 11's header is found again after unit 12's.
    czlon(k, QStringLiteral("O9456101JB.DBF"), polaCzlonu(QStringLiteral("BILJ"), TrybArchiwum::Bilansowe),
          {wspolne({{"ID_BILPOZ", 5}, {"SKON", 1.0}}, 11, QStringLiteral("111111111")),
           wspolne({{"ID_BILPOZ", 5}, {"SKON", 2.0}}, 12, QStringLiteral("222222222")),
           wspolne({{"ID_BILPOZ", 5}, {"SKON", 3.0}}, 11, QStringLiteral("111111111"))});
    czlon(k, QStringLiteral("19456101JB.DBF"), polaCzlonu(QStringLiteral("1"), TrybArchiwum::Bilansowe),
          {wspolne({{"TYPSPR", "BILJ"}, {"IDU", 0}, {"UWAGIA1", "jedenaście a"}}, 11),
           wspolne({{"TYPSPR", "BILJ"}, {"IDU", 0}, {"UWAGIA1", "jedenaście b"}}, 11),
           wspolne({{"TYPSPR", "ZS"}, {"IDU", 0}, {"UWAGIA1", "innego raportu"}}, 11),
           wspolne({{"TYPSPR", "BILJ"}, {"IDU", 0}, {"UWAGIA1", "dwanaście"}}, 12)});
    auto s = silnik();
    ASSERT_TRUE(s->WczytajDoBufora(QStringLiteral("O9456101JB.DBF"), k)) << dialogs->texts().join(u'\n').toStdString();
    // Three values, two headers: the third value goes back to the header made for unit 11 by the
    // first.
    EXPECT_EQ(bufor(QStringLiteral("BUF_JBSPRAWOZD")), 2);
    // Unit 11 is met twice among the values, and each of its two remarks must still come once. If
    // remarks were fetched at every change of unit, "jedenaście a" and "jedenaście b" would be
    // doubled. The ZS remark stays out, as it belongs to another type.
    EXPECT_EQ(buf(QStringLiteral("SELECT h.ID_JB, u.UWAGIA1, u.IDU FROM BUF_JBUWAGI u JOIN BUF_JBSPRAWOZD h ON h.IDSPRAW=u.IDSPRAW "
                                 "WHERE u.BUF_ID=? ORDER BY u.IDD"), {kBuf}),
              (QList<QVariantList>{{11, "jedenaście a", 0}, {11, "jedenaście b", 0}, {12, "dwanaście", 0}}));
}

// The checks right after a read take the revenue and expenditure rows' codes,
// doubled lines and chapter sums from the reader; the same checks run later
// on the stored rows alone must find the same events, rows and marks. Cases:
// paragraphs and chapters outside the dictionary, a line doubled within one
// unit's report (and the same line in another unit's, not doubled), a sum
// row that adds up only with each row rounded to the cent, one that does not,
// a sum row of a chapter without rows, amounts left empty.
TEST_F(CzytanieArchiwumTest, TheChecksAfterAReadFindWhatTheStoredRowsShow)
{
    // Turns the events into lines of text, one for the event and an indented one for each of its
    // details. Two runs can then be compared as lists, and a difference is printed in a form that
    // can be read.
    const auto opis = [](const ZdarzeniaBufora &z) {
        QStringList out;
        for (const ZdarzenieBufora &e : z.Lista()) {
            out << QStringLiteral("%1|%2|%3").arg(e.TypSpr, e.Opis).arg(e.Podtyp);
            for (const SzczegolZdarzenia &d : e.Szczegoly)
                out << QStringLiteral("  %1|%2|%3|%4|%5|%6|%7|%8").arg(d.idspraw).arg(d.ILE).arg(d.REGON, d.DZIAL, d.ROZDZIAL, d.PAR,
                                                                                         d.KOD, d.ROK);
        }
        return out;
    };
    struct Przypadek {
        const char *nazwa;
        const char *typ;
        QList<QVariantMap> wiersze;
        QStringList oczekiwane;   // parts of the events' texts that must be there
    };
    // A null r1 leaves R1 out of the record, which is how the empty amounts are made. Unit 11 gets
    // its usual REGON and any other unit 111111111, so the two never share their codes.
    const auto w = [](const char *dzial, const char *rozdzial, const char *status, const char *par, const QVariant &r1,
                      const QVariant &idJb = 11) {
        QVariantMap m = {{"DZIAL", dzial}, {"ROZDZIAL", rozdzial}, {"STATUS", status}, {"PAR", par}};
        if (!r1.isNull())
            m.insert(QStringLiteral("R1"), r1);
        return wspolne(m, idJb, idJb == QVariant(11) ? QStringLiteral("123456789") : QStringLiteral("111111111"));
    };
    // In the first case each 0.005 is rounded to 0.01 and the two add up to the 0.02 of the sum
    // row. In the second each 0.004 is rounded to 0.00, so the sum is 0 and disagrees with 0.01,
    // although the unrounded 0.008 would round to it. Rounding the total in place of the rows
    // would turn both results round.
    const QList<Przypadek> przypadki = {
        {"sound rows, sums to the cent of each row", "D",
         {w("801", "80101", "0", "0970", 0.005), w("801", "80101", "0", "0830", 0.005), w("801", "80101", "1", "", 0.02)},
         {}},
        {"rows that add up only unrounded", "W",
         {w("801", "80101", "0", "4010", 0.004), w("801", "80101", "0", "4110", 0.004), w("801", "80101", "1", "", 0.01)},
         {QStringLiteral("sumy rozdziałów niezgodne")}},
        {"a doubled line within one report, the same line in another unit", "D",
         {w("801", "80101", "0", "0970", 1.0), w("801", "80101", "0", "0970", 2.0), w("801", "80101", "0", "0970", 3.0, 12)},
         {QStringLiteral("podwójne rekordy")}},
        {"codes outside the dictionary, a sum row without rows, empty amounts", "W",
         {w("999", "99999", "0", "9990", QVariant()), w("801", "80101", "0", "9991", QVariant()), w("802", "80201", "1", "", 5.0),
          w("801", "80101", "1", "", QVariant())},
         {QStringLiteral("błędne paragrafy"), QStringLiteral("błędne rozdziały"), QStringLiteral("sumy rozdziałów niezgodne")}},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const QString k = katalog(QStringLiteral("sprawdzenia"));
        const QString plik = QLatin1String(p.typ) + QStringLiteral("9456101JB.DBF");
        czlon(k, plik, polaCzlonu(QLatin1String(p.typ)), p.wiersze);
        auto s = silnik();
        ASSERT_TRUE(s->WczytajDoBufora(plik, k)) << dialogs->texts().join(u'\n').toStdString();
        // Taken as text at once, because the second run below works on the same engine and leaves
        // its own events in Zdarzenia.
        const QStringList poOdczycie = opis(s->Zdarzenia);
        // The marks are kept along with the events: a check also writes ZDARZIMP into the headers,
        // and the later run has to leave the same marks.
        const QList<QVariantList> znaczniki =
            wiersze(QStringLiteral("SELECT IDSPRAW, ZDARZIMP FROM BUF_JBSPRAWOZD WHERE BUF_ID=? ORDER BY IDSPRAW"), {kBuf});
        for (const QString &o : p.oczekiwane)
            EXPECT_TRUE(poOdczycie.join(u'\n').contains(o)) << o.toStdString() << "\n" << poOdczycie.join(u'\n').toStdString();
        // Only the absence of an event about chapter sums is asked for here, so the sound rows may
        // still give rise to events of other kinds.
        if (p.oczekiwane.isEmpty())
            EXPECT_FALSE(poOdczycie.join(u'\n').contains(QStringLiteral("sumy rozdziałów"))) << poOdczycie.join(u'\n').toStdString();

        // The same checks on the stored rows alone (the reports unmarked, as a read leaves them).
        sql(QStringLiteral("UPDATE BUF_JBSPRAWOZD SET ZDARZIMP=NULL WHERE BUF_ID=?"), {kBuf});
        s->SprawdzBufor(QLatin1String(p.typ));
        // Equal lists also mean that the second run starts its events afresh. Had it added to the
        // first run's, each event would stand there twice.
        EXPECT_EQ(opis(s->Zdarzenia), poOdczycie);
        EXPECT_EQ(wiersze(QStringLiteral("SELECT IDSPRAW, ZDARZIMP FROM BUF_JBSPRAWOZD WHERE BUF_ID=? ORDER BY IDSPRAW"), {kBuf}),
                  znaczniki);
    }
}

} // namespace

// Every member a declared type names is recognised by its code and read into
// the buffer's copy of its table, in the periods before and after the forms
// of 2008; the table below is what the import has read the shipped types'
// members as so far, so that a member dropped from a declaration, or a code
// read into another table, shows here (a type declared since: as its
// declaration names the table).
TEST_F(CzytanieArchiwumTest, EveryDeclaredMemberIsReadIntoItsTable)
{
    // Gathers the codes of the types that have archive members and the codes of the members
    // themselves, each once. A member without a code of its own is covered by the code of its
    // type.
    QStringList kody;
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie()) {
        if (!o.czlonyArchiwum.isEmpty() && !kody.contains(o.kod))
            kody << o.kod;
        for (const OpisTypuSprawozdania::CzlonArchiwum &c : o.czlonyArchiwum)
            if (!c.kod.isEmpty() && !kody.contains(c.kod))
                kody << c.kod;
    }
    kody.sort();
    // The buffer table of each code in a period of the forms until 2007 and
    // in one of the forms from 2008 ("-": none, a type archives carry without rows).
    QStringList odczytane;
    // The constant view keeps the loop from detaching the shared list, as a range loop over a Qt
    // container that is not constant may do.
    for (const QString &kod : std::as_const(kody)) {
        QString wiersz = kod;
        for (const char *rok : {"07", "19"}) {
            auto s = silnik();
            s->RokPliku = QLatin1String(rok);
            s->OkresPliku = QStringLiteral("4");
            const QString tabela = s->TabelaBufora(kod);
            // One line holds a code and its table in each of the two periods. N gives "N BUF_JBN2
            // BUF_JBN21", and F, which has no rows, gives "F - -".
            wiersz += QLatin1Char(' ') + (tabela.isEmpty() ? QStringLiteral("-") : tabela);
        }
        odczytane << wiersz;
    }
    // Written out by hand and not derived from the declarations. Were it derived, a member dropped
    // from a declaration would vanish from both sides and the test would still pass.
    const QStringList oczekiwane = {
        "BILJ BUF_JBBILJ BUF_JBBILJ", "BILL BUF_JBBILJ BUF_JBBILJ", "BILPOZ BUF_JBBILPOZ BUF_JBBILPOZ",
        "D BUF_JBD2 BUF_JBD2", "F - -", "FJ BUF_JBFJ BUF_JBFJ", "N BUF_JBN2 BUF_JBN21", "NB BUF_JBN21B BUF_JBN21B",
        "NWS BUF_JBNWS BUF_JBNWS", "P BUF_JBP2 BUF_JBP2", "PRBN BUF_JBPRBN BUF_JBPRBN",
        "PRBZ BUF_JBPRBZE BUF_JBPRBZE", "PRBZF BUF_JBPRBZF BUF_JBPRBZF", "PRBZK BUF_JBPRBZK BUF_JBPRBZK",
        "PRBZP BUF_JBPRBZP BUF_JBPRBZP", "RB30 BUF_JBRB30 BUF_JBRB30", "RB31 BUF_JBRB31 BUF_JBRB31",
        "RB32 BUF_JBRB32 BUF_JBRB32", "RB33 BUF_JBRB33 BUF_JBRB33", "RB34 BUF_JBRB34 BUF_JBRB34",
        "RB50 BUF_JBRB50 BUF_JBRB50", "RBZZ BUF_JBRBZZ BUF_JBRBZZ", "RBZZDU BUF_JBRBZZDU BUF_JBRBZZDU",
        "ST BUF_JBRBST BUF_JBRBST", "U BUF_JBU2 BUF_JBU2", "UN BUF_JBUN BUF_JBUN", "UZ BUF_JBUZ BUF_JBUZ",
        "W BUF_JBW2 BUF_JBW2", "WS BUF_JBWS BUF_JBWS", "Z BUF_JBZ2 BUF_JBZ2",
        "ZJEDNOSTKI BUF_JBZ2JEDNOSTKI BUF_JBZ2JEDNOSTKI", "ZKP BUF_JBZ2KP BUF_JBZ2KP", "ZKZ BUF_JBZ2KZ BUF_JBZ2KZ",
        "ZN BUF_JBZN2 BUF_JBZN2", "ZPW BUF_JBZ2PW BUF_JBZ2PW", "ZS BUF_JBZS BUF_JBZS", "ZZB BUF_JBZ2ZB BUF_JBZ2ZB",
    };
    // A code of a type declared since is read into the buffer's copy of the
    // table its member has in the declaration in force in each period.
    QStringList wszystkie = oczekiwane;
    QSet<QString> znane;
    // Takes the first word of each line, the code. Codes found here are checked against the fixed
    // table; the loop below works out lines for the remaining ones only.
    for (const QString &w : oczekiwane)
        znane.insert(w.section(QLatin1Char(' '), 0, 0));
    for (const QString &kod : std::as_const(kody)) {
        if (znane.contains(kod))
            continue;
        QString wiersz = kod;
        // The two dates close the same periods as the years 07 and 19 with period 4 set on the
        // engine above, so both sides speak of the same declarations.
        for (const QDate &koniec : {QDate(2007, 12, 31), QDate(2019, 12, 31)}) {
            QString tabela;
            // The first member in force with this code and a table wins, and later ones are passed
            // over. If none is in force on that date, the line gets a dash, as the engine's empty
            // answer does.
            for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
                if (o.obowiazuje(koniec))
                    for (const OpisTypuSprawozdania::CzlonArchiwum &c : o.czlonyArchiwum)
                        if ((c.kod.isEmpty() ? o.kod : c.kod) == kod && !c.tabela.isEmpty() && tabela.isEmpty())
                            tabela = QStringLiteral("BUF_") + c.tabela;
            wiersz += QLatin1Char(' ') + (tabela.isEmpty() ? QStringLiteral("-") : tabela);
        }
        wszystkie << wiersz;
    }
    // Lines worked out for further codes were put at the end, so the list is sorted again before
    // the comparison. The other side is in the order of the codes, and the two agree because a
    // space sorts before letters and digits: N comes before NB either way.
    wszystkie.sort();
    EXPECT_EQ(odczytane, wszystkie);
}
