// The names of the export archives and the layout of their members: the base
// name by JST type, the archive names and passwords, the member set by mode,
// year and period (as the types declare it), the column rules of the members,
// and the member the reader takes a file for.
#include "core/uTypySpr.h"
#include "dispatch/ArchiwumEksportu.h"
#include "dispatch/CzlonyArchiwum.h"
#include "reports/framework/CzlonyArchiwumTypow.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace wysylka;

namespace {

OkresArchiwum okres(const QString &rok, const QString &kod, const QString &wk, const QString &typ, const QDate &koniec = {})
{
    OkresArchiwum o;
    o.rok = rok;
    o.kod = kod;
    o.wk = wk;
    o.typJst = typ;
    o.pk = QStringLiteral("61");
    o.gk = QStringLiteral("01");
    o.gt = QStringLiteral("1");
    o.zwk = QStringLiteral("1234");
    o.koniec = koniec;
    return o;
}

TEST(NazwyArchiwum, BaseNameByJstTypeAndChosenUnit)
{
    struct {
        OkresArchiwum o;
        QString regon;
        const char *oczekiwana;
    } przypadki[] = {
        {okres("19", "4", "12", "G"), {}, "9456101JB"},
        {okres("19", "A", "02", "W"), {}, "9A00000JB"},
        {okres("19", "A", "02", "W"), QStringLiteral("12345678900000"), "9A00000JB12345678900000"},
        {okres("19", "A", "02", "Z"), {}, "9A0Z234JB"},
        {okres("19", "A", "02", "M"), {}, "9A06100JB"},
        {okres("19", "A", "02", "p"), {}, "9A06100JB"},
        {okres("20", "2", "32", "X"), {}, "02FJB"},
    };
    for (const auto &p : przypadki)
        EXPECT_EQ(NazwaBazowa(p.o, p.regon), QLatin1String(p.oczekiwana));
}

TEST(NazwyArchiwum, ArchiveNamesAndPasswords)
{
    EXPECT_EQ(NazwaArchiwum(TrybArchiwum::Podstawowe, QStringLiteral("9456101jb")), QStringLiteral("R9456101JB.ZIP"));
    EXPECT_EQ(NazwaArchiwum(TrybArchiwum::Rb50Rbzz, QStringLiteral("9456101JB")), QStringLiteral("M9456101JB.ZIP"));
    EXPECT_EQ(NazwaArchiwum(TrybArchiwum::Bilansowe, QStringLiteral("9456101JB")), QStringLiteral("B9456101JB.ZIP"));
    // "R" and "B" archives carry a password; "M", "PRB_" and short names none.
    EXPECT_FALSE(uTypySpr::HasloArchiwum(QStringLiteral("R9456101JB.ZIP")).isEmpty());
    EXPECT_FALSE(uTypySpr::HasloArchiwum(QStringLiteral("B9456101JB.ZIP")).isEmpty());
    for (const char *n : {"M9456101JB.ZIP", "PRB__123456789_4_19JB.ZIP", "R1.ZIP"})
        EXPECT_TRUE(uTypySpr::HasloArchiwum(QLatin1String(n)).isEmpty()) << n;

    const OkresArchiwum o = okres("19", "4", "12", "G");
    bool poprawny = false;
    EXPECT_EQ(NazwaBazowaPRB(o, QStringLiteral("123456789"), QStringLiteral("00001"), {}, &poprawny),
              QStringLiteral("123456789_4_19JB00001"));
    EXPECT_TRUE(poprawny);
    for (const char *regon : {"12345678901234", "12345678", ""}) {
        EXPECT_EQ(NazwaBazowaPRB(o, QLatin1String(regon), QStringLiteral("00001"), {}, &poprawny),
                  QStringLiteral("GU1261011_4_19JB00001")) << regon;
        EXPECT_FALSE(poprawny);
    }
    EXPECT_EQ(NazwaBazowaPRB(o, QStringLiteral("987654321"), QStringLiteral("00001"), QStringLiteral("00007")),
              QStringLiteral("987654321_4_19JB0000100007"));
    EXPECT_EQ(NazwaArchiwumPRB(QStringLiteral("987654321_4_19jb")), QStringLiteral("PRB__987654321_4_19JB.ZIP"));
}

// The types whose members the expected lists and counts of this file name.
// A type declared since (a row of CzlonyArchiwumTypow, which
// app_typy_sprawozdan_test holds to its family's declaration) adds its
// members to the archives without an edit here: they are left out of the
// comparisons with those lists (nowy), and every member is still read back
// as its own (TheReaderTakesEveryWrittenMemberForItsOwn).
const QSet<QString> kTypyZCzlonami = {"D",    "W",    "F",    "P",    "U",    "ST",   "WS",   "NWS",  "UN",
                                      "UZ",   "ZN",   "Z",    "N",    "PRBN", "PRBZ", "RB30", "RB31", "RB32",
                                      "RB33", "RB34", "RB50", "RBZZ", "ZS",   "FJ",   "BILJ", "BILL"};

// A member one of the types declared since declares (by its code, which no
// other member has).
bool nowy(const CzlonArchiwum &c)
{
    if (c.kod.isEmpty())
        return false;
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
        if (!kTypyZCzlonami.contains(o.kod))
            for (const OpisTypuSprawozdania::CzlonArchiwum &d : o.czlonyArchiwum)
                if (d.kod == c.kod && d.tabela == c.tabela)
                    return true;
    return false;
}

QStringList pliki(TrybArchiwum tryb, const OkresArchiwum &o)
{
    QStringList n;
    for (const CzlonArchiwum &c : CzlonyArchiwum(tryb, o)) {
        if (nowy(c))
            continue;
        n << c.nazwaPliku(QStringLiteral("#"));
        if (c.maMemo())
            n << QStringLiteral("+memo");
    }
    n.removeAll(QStringLiteral("+memo"));
    return n;
}

TEST(CzlonyArchiwum, MemberSetByModeYearAndPeriod)
{
    ZadeklarujCzlonyArchiwum();
    const QStringList wspolne = {"X#.DBF", "0#.DBF", "Q#.DBF", "J#.DBF", "I#.DBF", "Y#.DBF", "JbSprawozdParams.dbf"};
    const QStringList podstawowe = {"conf.dbf", "D#.DBF", "W#.DBF", "F#.DBF", "Z#.DBF", "K#.DBF", "T#.DBF", "JBNWS.dbf",
                                    "4#.DBF", "6#.DBF", "7#.DBF", "8#.DBF"};
    const QStringList koniec = {"P#.DBF", "U#.DBF", "B#.DBF", "G#.DBF", "S#.DBF", "C#.DBF", "M#.DBF"};
    struct {
        const char *opis;
        TrybArchiwum tryb;
        OkresArchiwum o;
        QStringList oczekiwane;
    } przypadki[] = {
        {"basic, 2019", TrybArchiwum::Podstawowe, okres("19", "4", "12", "G", QDate(2019, 12, 31)),
         podstawowe + QStringList{"E#.DBF", "JBZ2Jednostki.dbf", "L#.DBF", "A#.DBF", "N#.DBF", "5#.DBF"} + koniec + wspolne},
        {"basic, year 04: no annexes of 2005", TrybArchiwum::Podstawowe, okres("04", "4", "12", "G", QDate(2004, 12, 31)),
         podstawowe + QStringList{"A#.DBF", "N#.DBF"} + koniec + wspolne},
        {"basic, year 05, old N forms", TrybArchiwum::Podstawowe, okres("05", "2", "12", "G", QDate(2005, 6, 30)),
         podstawowe + QStringList{"E#.DBF", "JBZ2Jednostki.dbf", "L#.DBF", "A#.DBF", "N#.DBF"} + koniec + wspolne},
        {"Rb-50/Rb-27ZZ before 2006-06-01", TrybArchiwum::Rb50Rbzz, okres("06", "1", "12", "G", QDate(2006, 3, 31)),
         podstawowe + QStringList{"E#.DBF", "L#.DBF", "A#.DBF", "N#.DBF"} + koniec + wspolne},
        {"Rb-50/Rb-27ZZ from 2006-06-01", TrybArchiwum::Rb50Rbzz, okres("06", "2", "12", "G", QDate(2006, 6, 30)),
         podstawowe + QStringList{"E#.DBF", "L#.DBF", "_#.DBF", "A#.DBF", "N#.DBF"} + koniec + wspolne},
        {"balance", TrybArchiwum::Bilansowe, okres("19", "4", "12", "G", QDate(2019, 12, 31)),
         QStringList{"conf.dbf", "O#.DBF", "M#.DBF", "1#.DBF", "2#.DBF", "3#.DBF"} + wspolne},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        EXPECT_EQ(pliki(p.tryb, p.o), p.oczekiwane);
    }
    // "N" holds the rows of the new forms or of the old ones.
    auto tabelaN = [](const OkresArchiwum &o) {
        for (const CzlonArchiwum &c : CzlonyArchiwum(TrybArchiwum::Podstawowe, o))
            if (c.litera == QLatin1String("N"))
                return c.tabela;
        return QString();
    };
    EXPECT_EQ(tabelaN(okres("08", "1", "12", "G", QDate(2008, 3, 31))), QStringLiteral("JBN21"));
    EXPECT_EQ(tabelaN(okres("07", "4", "12", "G", QDate(2007, 12, 31))), QStringLiteral("JBN2"));
}

const CzlonArchiwum czlon(const QList<CzlonArchiwum> &c, const QString &litera)
{
    for (const CzlonArchiwum &x : c)
        if (x.litera == litera || x.plikRoboczy == litera || x.tabela + QStringLiteral(".dbf") == litera)
            return x;
    ADD_FAILURE() << "no member " << litera.toStdString();
    return {};
}

QStringList nazwy(const CzlonArchiwum &c)
{
    QStringList n;
    for (const KolumnaCzlonu &k : c.kolumny)
        n << k.pole.name;
    return n;
}

TEST(CzlonyArchiwum, ColumnRules)
{
    ZadeklarujCzlonyArchiwum();
    const OkresArchiwum o = okres("19", "4", "12", "G", QDate(2019, 12, 31));
    const auto podst = CzlonyArchiwum(TrybArchiwum::Podstawowe, o);
    const auto rbzz = CzlonyArchiwum(TrybArchiwum::Rb50Rbzz, o);
    const auto bil = CzlonyArchiwum(TrybArchiwum::Bilansowe, o);
    const QStringList wspolne = {"ID_JB", "REGON", "REGON_2", "WK", "PK", "GK", "GT", "PT", "ROK", "KWARTAL", "DAT_SKW", "UWAGI"};
    struct {
        CzlonArchiwum c;
        QStringList kolumny;
    } przypadki[] = {
        {czlon(podst, "D"), wspolne + QStringList{"DZIAL", "ROZDZIAL", "STATUS", "PAR", "R1", "R2", "R3", "R4", "R9", "R10", "R5",
                                                  "R6", "R7", "R8", "R11", "R11Z", "R11R"}},
        {czlon(podst, "W"), wspolne + QStringList{"DZIAL", "ROZDZIAL", "STATUS", "PAR", "R1", "R10", "R4", "R11", "R12", "R9",
                                                  "R12U", "R12B", "R14", "KOD_GRPAR"}},
        {czlon(podst, "B"), wspolne + QStringList{"RODZ", "DZIAL", "ROZDZIAL", "KOD", "PAR", "R1", "R4", "R5"}},
        {czlon(podst, "S"), wspolne + QStringList{"RODZ", "DZIAL", "ROZDZIAL", "KOD", "PAR", "R1", "R4"}},
        {czlon(podst, "M"), wspolne + QStringList{"RODZ", "DZIAL", "ROZDZIAL", "KOD", "PAR", "R1", "R4"}},
        {czlon(rbzz, "E"), wspolne + QStringList{"CZESC", "SYMBOL", "KODN", "KOD", "DZIAL", "ROZDZIAL", "STATUS", "PAR", "KW1", "KW2"}},
        {czlon(rbzz, "L"), wspolne + QStringList{"CZESC", "DZIAL", "ROZDZIAL", "STATUS", "PAR", "R1", "R2", "R4", "R11", "R12",
                                                 "R10", "R5", "R6"}},
        {czlon(rbzz, "_"), QStringList{"ID_JB", "REGON", "REGON_2", "WK", "PK", "GK", "GT", "PT", "ROK", "KWARTAL", "DAT_SKW", "DU",
                                       "UWAGI", "CZESC", "DZIAL", "ROZDZIAL", "STATUS", "R2", "R5", "R6"}},
        {czlon(podst, "0"), QStringList{"ID", "IDSPRAW", "PRZEWZARZ", "SKARBNIK"}},
        {czlon(podst, "X"), QStringList{"IDSPRAW", "ID_JB", "ID_JST", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA",
                                        "DATAROZP", "DATAZAK", "DATAWYSLAN", "DAT_SKW", "OPERATOR", "LASTMODIFY", "LASTPRINT",
                                        "NODATA", "AUTOSUM", "COUNTB", "COUNTO", "COUNTI", "AKTUALNE", "STAMP", "ZDARZWYSL",
                                        "ZDARZIMP", "UWAGI", "DOPOPR", "KTOPOPR", "DOKIEDY", "KTO", "ETYKDATA", "PAPIER",
                                        "PAPIERDATA", "TESTSTAMP", "TESTSTDATA", "ZRODLODAN", "WERPROG"}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.c.litera.toStdString());
        EXPECT_EQ(nazwy(p.c), p.kolumny);
    }
    EXPECT_EQ(nazwy(czlon(podst, "X")).size(), 37);
    // Every other row member: ID_JB, then the source's columns from REGON on;
    // the remarks the same with IDU.
    const QStringList z = nazwy(czlon(podst, "Z"));
    EXPECT_EQ(z.mid(0, 12), wspolne);
    EXPECT_TRUE(nazwy(czlon(bil, "1")).contains(QStringLiteral("IDU")));
    EXPECT_EQ(nazwy(czlon(bil, "1")).first(), QStringLiteral("ID_JB"));

    // Names of at most ten characters, the fixed translations, logicals, memos.
    for (const auto *lista : {&podst, &rbzz, &bil})
        for (const CzlonArchiwum &c : *lista)
            for (const KolumnaCzlonu &k : c.kolumny)
                EXPECT_LE(k.pole.name.size(), 10) << c.plikRoboczy.toStdString() << " " << k.pole.name.toStdString();
    const QStringList bilpoz = nazwy(czlon(bil, "JBBILPOZ.dbf"));
    EXPECT_TRUE(bilpoz.contains(QStringLiteral("ID_S_BILPO")));
    EXPECT_TRUE(nazwy(czlon(podst, "J")).contains(QStringLiteral("WOJEWODZTW")));
    auto typ = [](const CzlonArchiwum &c, const QString &n) {
        for (const KolumnaCzlonu &k : c.kolumny)
            if (k.pole.name == n)
                return k.pole.type;
        return db::FieldType::Unknown;
    };
    EXPECT_EQ(typ(czlon(bil, "JBBILPOZ.dbf"), "MAP"), db::FieldType::Boolean);
    EXPECT_EQ(typ(czlon(podst, "X"), "NODATA"), db::FieldType::Boolean);
    EXPECT_EQ(typ(czlon(podst, "X"), "UWAGI"), db::FieldType::Memo);
    EXPECT_EQ(typ(czlon(podst, "X"), "DATAWYSLAN"), db::FieldType::Date);
    EXPECT_EQ(typ(czlon(podst, "Y"), "OPIS"), db::FieldType::Memo) << "texts longer than a dBase text field";
    EXPECT_EQ(typ(czlon(podst, "D"), "R1"), db::FieldType::Float);
}

TEST(CzlonyArchiwum, DebtByTitleMembers)
{
    ZadeklarujCzlonyArchiwum();
    QStringList n;
    for (const CzlonArchiwum &c : CzlonyArchiwumPRB())
        n << c.nazwaPliku(QStringLiteral("#"));
    EXPECT_EQ(n, (QStringList{"conf.dbf", "PRBZE#.DBF", "PRBZF#.DBF", "PRBZK#.DBF", "PRBZP#.DBF", "PRBN#.DBF", "PRB_X#.DBF",
                              "0#.DBF", "PRB_Q#.DBF", "PRB_J#.DBF", "PRB_I#.DBF", "PRB_Y#.DBF"}));
}

// A file with the given fields, each a text field.
void plikDbf(const QString &sciezka, const QStringList &pola)
{
    QVector<db::DbfFieldDef> p;
    for (const QString &n : pola)
        p.append({.name = n, .type = db::FieldType::String, .width = 4});
    db::DbfTable t(nullptr, sciezka);
    t.createTable(p);
    t.close();
}

TEST(CzlonyArchiwum, FileNamesReadAsTheirMembers)
{
    ZadeklarujCzlonyArchiwum();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct {
        const char *plik;
        QStringList pola;   // the file is written with them; none: no file
        const char *kod;
    } przypadki[] = {
        // By the letters alone, any letter case; the debt by title's members by their prefixes.
        {"d94561.dbf", {}, "D"},
        {"F9456101JB.DBF", {}, "F"},
        {"K9456101JB.DBF", {}, "ZKZ"},
        {"59456101JB.DBF", {}, "NB"},
        {"N9456101JB.DBF", {}, "N"},
        {"O9456101JB.DBF", {}, "BILJ"},
        {"P9456101JB.DBF", {}, "P"},
        {"JBNWS.DBF", {}, "NWS"},
        {"jbz2jednostki.dbf", {}, "ZJEDNOSTKI"},
        {"prbze123456789_4_19JB.dbf", {}, "PRBZ"},
        {"PRBZK123456789_4_19JB.DBF", {}, "PRBZK"},
        {"PRBN123456789_4_19JB.DBF", {}, "PRBN"},
        // Not a member of a type: the common members, names of no member.
        {"Q9456101JB.DBF", {}, ""},
        {"X9456101JB.DBF", {}, ""},
        {"PRB_X123456789_4_19JB.DBF", {}, ""},
        {"PRBX.DBF", {}, ""},
        {"", {}, ""},
        // The letters two members share: the file's field decides.
        {"E1.DBF", {"KPB"}, "ZKP"},
        {"E2.DBF", {"KW1"}, "RB50"},
        {"E3.DBF", {"KPB", "KW1"}, "ZKP"},
        {"E4.DBF", {"R1"}, ""},
        {"L1.DBF", {"ZBAN"}, "ZZB"},
        {"L2.DBF", {"R1"}, "RBZZ"},
        {"M1.DBF", {"R1"}, "RB34"},
        {"M2.DBF", {"ID_BILPOZ"}, "BILPOZ"},
        {"M3.DBF", {"R4"}, ""},
        {"_1.DBF", {"R2"}, "RBZZDU"},
        {"_2.DBF", {"R1"}, ""},
        // Rb-ST and the remarks under either of their letters.
        {"T1.DBF", {"RR"}, "ST"},
        {"T2.DBF", {"IDU"}, "BILB"},
        {"11.DBF", {"RR"}, "ST"},
        {"12.DBF", {"IDU"}, "BILB"},
        // A name its fields decide with no such file: nothing.
        {"E9456101JB.DBF", {}, ""},
        {"19456101JB.DBF", {}, ""},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.plik);
        if (!p.pola.isEmpty())
            plikDbf(dir.filePath(QLatin1String(p.plik)), p.pola);
        EXPECT_EQ(TypZNazwyPliku(QLatin1String(p.plik), dir.path()), QLatin1String(p.kod));
    }
    // Without the folder the fields are not read from anywhere else.
    EXPECT_EQ(TypZNazwyPliku(QStringLiteral("E1.DBF"), {}), QString());
    EXPECT_EQ(TypZNazwyPliku(QStringLiteral("D1.DBF"), {}), QStringLiteral("D"));
}

// Every member file the writer names in every archive, written with its
// columns, is read as the member the type declares: the row members as
// their codes, the balance positions as theirs, the remarks as the old
// balance sheet, the common members as none ("conf.dbf" aside: no import
// reads it by its name, which begins with Rb-33's letter).
TEST(CzlonyArchiwum, TheReaderTakesEveryWrittenMemberForItsOwn)
{
    ZadeklarujCzlonyArchiwum();
    struct Archiwum {
        const char *opis;
        QList<CzlonArchiwum> czlony;
        int wierszy;   // members of report rows
        const char *bazowa = "9456101JB";
    };
    const Archiwum archiwa[] = {
        {"basic 2019", CzlonyArchiwum(TrybArchiwum::Podstawowe, okres("19", "4", "12", "G", QDate(2019, 12, 31))), 23},
        {"basic 2007", CzlonyArchiwum(TrybArchiwum::Podstawowe, okres("07", "4", "12", "G", QDate(2007, 12, 31))), 22},
        {"Rb-50/Rb-27ZZ 2019", CzlonyArchiwum(TrybArchiwum::Rb50Rbzz, okres("19", "4", "12", "G", QDate(2019, 12, 31))), 23},
        {"balance 2019", CzlonyArchiwum(TrybArchiwum::Bilansowe, okres("19", "4", "12", "G", QDate(2019, 12, 31))), 3},
        {"debt by title", CzlonyArchiwumPRB(), 5, "123456789_4_19JB"},
    };
    for (const Archiwum &a : archiwa) {
        int wierszy = 0;   // of the types of kTypyZCzlonami
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString bazowa = QString::fromLatin1(a.bazowa);
        for (const CzlonArchiwum &c : a.czlony) {
            const QString nazwa = c.nazwaPliku(bazowa);
            if (nazwa == QLatin1String("conf.dbf"))
                continue;
            SCOPED_TRACE(std::string(a.opis) + " " + nazwa.toStdString());
            db::DbfTable t(nullptr, dir.filePath(nazwa));
            t.createTable(c.polaDbf());
            t.close();
            QString oczekiwany;
            if (c.rodzaj == RodzajCzlonu::Wiersze || c.rodzaj == RodzajCzlonu::Pusta || c.tabela == QLatin1String("JBBILPOZ"))
                oczekiwany = c.kod;
            else if (c.rodzaj == RodzajCzlonu::Uwagi)
                oczekiwany = QStringLiteral("BILB");
            EXPECT_EQ(TypZNazwyPliku(nazwa, dir.path()), oczekiwany);
            wierszy += c.rodzaj == RodzajCzlonu::Wiersze && !nowy(c);
        }
        EXPECT_EQ(wierszy, a.wierszy) << a.opis;
    }
}

} // namespace
