// The control data of an archive into KONTR: only the working JST's rows,
// replaced per JST, period and source, in one transaction, values bound.
#include "BazaImportu.h"
#include "import/archiwum/DaneKontrolne.h"

#include "platform/db/Introspection.h"

#include "platform/base/Errors.h"
#include "platform/db/DbfTable.h"
#include "platform/db/Statement.h"

#include "support/Pomiar.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

using namespace import;

namespace {

// The fields of a control-data member: the JST's codes and the source, the
// year and the period, then the values given.
QVector<db::DbfFieldDef> polaCzlonu(std::initializer_list<db::DbfFieldDef> wartosci)
{
    QVector<db::DbfFieldDef> pola = {{QStringLiteral("WK"), db::FieldType::String, 2},
                                     {QStringLiteral("PK"), db::FieldType::String, 2},
                                     {QStringLiteral("GK"), db::FieldType::String, 2},
                                     {QStringLiteral("GT"), db::FieldType::String, 1},
                                     {QStringLiteral("PT"), db::FieldType::String, 1},
                                     {QStringLiteral("ZRODLO"), db::FieldType::String, 10},
                                     {QStringLiteral("ROK"), db::FieldType::String, 2},
                                     {QStringLiteral("KWARTAL"), db::FieldType::String, 1}};
    pola.append(QVector<db::DbfFieldDef>(wartosci));
    return pola;
}

struct WierszKontr {
    const char *gk, *gt, *zrodlo, *rok, *kwartal;
    double kw1;
    const char *opis;
};

class DaneKontrolneTest : public BazaImportu {
protected:
    void SetUp() override
    {
        BazaImportu::SetUp();
        // Units of both JSTs in 19/4, of the first also in 19/2.
        jbobs("4", 501, kJst, "01", "1");
        jbobs("4", 502, kJst + 1, "02", "2");
        jbobs("2", 501, kJst, "01", "1");
    }
    // The value columns an earlier load gave the installation's KONTR.
    void kolumnyWartosci(const char *kw1 = "KW1 DOUBLE PRECISION")
    {
        sql(QStringLiteral("ALTER TABLE KONTR ADD %1").arg(QLatin1String(kw1)));
        sql(QStringLiteral("ALTER TABLE KONTR ADD OPIS VARCHAR(40)"));
    }
    void jbobs(const char *okres, int idJb, int idJst, const char *gk, const char *gt)
    {
        sql(QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, WK, PK, GK, GT, PT, NAZWA) "
                           "VALUES ('19', ?, 0, ?, ?, '12', '61', ?, ?, '1', 'J')"),
            {QString::fromLatin1(okres), idJst, idJb, QString::fromLatin1(gk), QString::fromLatin1(gt)});
    }
    void kontr(int idJst, const char *rok, const char *okres, const char *zrodlo, double kw1, const char *opis)
    {
        sql(QStringLiteral("INSERT INTO KONTR (ID_JST, ROK, OKRES, OKRES2, WK, PK, GK, GT, PT, ZRODLO, KW1, OPIS) "
                           "VALUES (?, ?, ?, 0, '12', '61', '01', '1', '1', ?, ?, ?)"),
            {idJst, QString::fromLatin1(rok), QString::fromLatin1(okres), QString::fromLatin1(zrodlo), kw1,
             QString::fromUtf8(opis)});
    }
    QString czlon(const QList<WierszKontr> &wiersze, bool zZrodlem = true)
    {
        const QString p = QDir(folder()).filePath(QStringLiteral("V9456101JB.DBF"));
        db::DbfTable t(nullptr, p);
        QVector<db::DbfFieldDef> pola = polaCzlonu({{QStringLiteral("KW1"), db::FieldType::Float, 14, 2},
                                                    {QStringLiteral("OPIS"), db::FieldType::String, 40}});
        if (!zZrodlem)
            pola.remove(5);
        t.createTable(pola);
        for (const WierszKontr &w : wiersze) {
            QVariantList v = {QStringLiteral("12"), QStringLiteral("61"), QString::fromLatin1(w.gk), QString::fromLatin1(w.gt),
                              QStringLiteral("1"), QString::fromLatin1(w.zrodlo), QString::fromLatin1(w.rok),
                              QString::fromLatin1(w.kwartal), w.kw1, QString::fromUtf8(w.opis)};
            if (!zZrodlem)
                v.removeAt(5);
            t.appendRecord(v);
        }
        t.close();
        return p;
    }
    // The rows of KONTR (OPIS empty where the table has no such column yet).
    QStringList stan()
    {
        QStringList l;
        const bool opis = baza().structure().columnNames(QStringLiteral("KONTR")).contains(QStringLiteral("OPIS"), Qt::CaseInsensitive);
        for (const QVariantList &w : wiersze(QStringLiteral("SELECT ID_JST, ROK, OKRES, OKRES2, GK, ZRODLO, KW1, %1 FROM KONTR "
                                                            "ORDER BY ID_JST, ROK, OKRES, ZRODLO, KW1")
                                                 .arg(opis ? QStringLiteral("OPIS") : QStringLiteral("''"))))
            l << QStringLiteral("%1 %2/%3/%4 %5 %6 %7 %8")
                     .arg(w[0].toInt() - kJst)
                     .arg(testing_support::tekst(w[1]), testing_support::tekst(w[2]), testing_support::tekst(w[3]),
                          testing_support::tekst(w[4]), testing_support::tekst(w[5]))
                     .arg(w[6].toDouble())
                     .arg(testing_support::tekst(w[7]));
        return l;
    }
    const KodyJst robocza{QStringLiteral("12"), QStringLiteral("61"), QStringLiteral("01"), QStringLiteral("1"), QStringLiteral("1")};
};

TEST_F(DaneKontrolneTest, ZastapionePerJstOkresIZrodloDwieJstOdfiltrowane)
{
    kolumnyWartosci();
    kontr(kJst, "19", "4", "A", 1, "stare A");
    kontr(kJst, "19", "4", "C", 3, "inne źródło");
    kontr(kJst, "19", "3", "A", 5, "inny okres");
    kontr(kJst + 1, "19", "4", "A", 7, "inna JST");
    const QString plik = czlon({
        {"01", "1", "A", "19", "4", 10, "nowe A"},
        {"01", "1", "A", "19", "4", 11, "O'Neill"},
        {"01", "1", "B", "19", "4", 20, "nowe B"},
        {"01", "1", "A", "19", "2", 30, "drugi okres"},
        {"01", "1", "A", "19", "1", 40, "okres bez jednostek"},
        {"02", "2", "A", "19", "4", 99, "druga JST"},
    });

    EXPECT_TRUE(JestKontrJST(plik, robocza));
    EXPECT_FALSE(JestKontrJST(plik, KodyJst{QStringLiteral("12"), QStringLiteral("61"), QStringLiteral("03"), QStringLiteral("1"),
                                             QStringLiteral("1")}));
    EXPECT_EQ(CzytajCzlonKontr(plik, robocza).wiersze.size(), 5);
    EXPECT_EQ(CzytajPodgladKontr(plik, robocza).wiersze.size(), 5);

    const QStringList oczekiwany = {
        QStringLiteral("0 19/2/0 01 A 30 drugi okres"), QStringLiteral("0 19/3/0 01 A 5 inny okres"),
        QStringLiteral("0 19/4/0 01 A 10 nowe A"),      QStringLiteral("0 19/4/0 01 A 11 O'Neill"),
        QStringLiteral("0 19/4/0 01 B 20 nowe B"),      QStringLiteral("0 19/4/0 01 C 3 inne źródło"),
        QStringLiteral("1 19/4/0 01 A 7 inna JST"),
    };
    EXPECT_EQ(WczytajKontr(baza(), plik, robocza), 4);
    EXPECT_EQ(stan(), oczekiwany);
    // The same file again: one set per source and period, not two.
    EXPECT_EQ(WczytajKontr(baza(), plik, robocza), 4);
    EXPECT_EQ(stan(), oczekiwany);
}

// A control-data member as archives carry it (the JST's codes and the
// source, the year and the period, then the values: amounts, a count, a
// date, a text with Polish letters, a flag) loaded into the table of a new
// installation and into that of a database brought up from 2.6: the value
// columns come from the member, in its order, and every value reads back as
// it was sent; the other JST's row stays out.
namespace {

QString czlonZArchiwum(const QString &folder)
{
    const QString p = QDir(folder).filePath(QStringLiteral("V94AB.DBF"));
    db::DbfTable t(nullptr, p);
    t.createTable(polaCzlonu({{QStringLiteral("DOCHODY"), db::FieldType::Float, 15, 2},
                              {QStringLiteral("WYDATKI"), db::FieldType::Float, 15, 2},
                              {QStringLiteral("LICZBAJB"), db::FieldType::Integer, 6},
                              {QStringLiteral("DATAZEST"), db::FieldType::Date, 8},
                              {QStringLiteral("UWAGA"), db::FieldType::String, 60},
                              {QStringLiteral("ZGODNE"), db::FieldType::Boolean, 1}}));
    t.appendRecord({QStringLiteral("12"), QStringLiteral("61"), QStringLiteral("01"), QStringLiteral("1"), QStringLiteral("1"),
                    QStringLiteral("RIO"), QStringLiteral("19"), QStringLiteral("4"), 1234567.89, 987654.01, 17,
                    QDate(2020, 1, 31), QStringLiteral("Zażółć gęślą jaźń"), true});
    t.appendRecord({QStringLiteral("12"), QStringLiteral("61"), QStringLiteral("01"), QStringLiteral("1"), QStringLiteral("1"),
                    QStringLiteral("MF"), QStringLiteral("19"), QStringLiteral("4"), -0.01, 0.0, 0, QDate(2020, 2, 3),
                    QStringLiteral("O'Neill \"cytat\""), false});
    t.appendRecord({QStringLiteral("12"), QStringLiteral("61"), QStringLiteral("02"), QStringLiteral("2"), QStringLiteral("1"),
                    QStringLiteral("RIO"), QStringLiteral("19"), QStringLiteral("4"), 5.0, 6.0, 1, QDate(2020, 1, 31),
                    QStringLiteral("inna JST"), true});
    t.close();
    return p;
}

// KONTR's columns and its rows, every column of the member's, as texts.
QStringList odczytKontr(db::Database &d, int jst)
{
    QStringList out = {d.structure().columnNames(QStringLiteral("KONTR")).join(QLatin1Char(','))};
    for (const QVariantList &w : testing_support::wiersze(
             d, QStringLiteral("SELECT ID_JST, ROK, OKRES, OKRES2, WK, PK, GK, GT, PT, ZRODLO, DOCHODY, WYDATKI, LICZBAJB, DATAZEST, "
                               "UWAGA, ZGODNE FROM KONTR ORDER BY ZRODLO"))) {
        QStringList p{QString::number(w.at(0).toInt() - jst)};
        for (int i = 1; i < w.size(); ++i)
            p << testing_support::tekst(w.at(i));
        out << p.join(QLatin1Char('|'));
    }
    return out;
}

const QStringList &oczekiwanyOdczyt()
{
    static const QStringList o = {
        QStringLiteral("IDKONTR,ID_JST,ROK,OKRES,OKRES2,WK,PK,GK,GT,PT,ZRODLO,DOCHODY,WYDATKI,LICZBAJB,DATAZEST,UWAGA,ZGODNE"),
        QStringLiteral("0|19|4|0|12|61|01|1|1|MF|-0.01|0|0|2020-02-03|O'Neill \"cytat\"|N"),
        QStringLiteral("0|19|4|0|12|61|01|1|1|RIO|1234567.89|987654.01|17|2020-01-31|Zażółć gęślą jaźń|T"),
    };
    return o;
}

} // namespace

TEST_F(DaneKontrolneTest, CzlonZArchiwumWNowejIWPodniesionejZ26Instalacji)
{
    const QString plik = czlonZArchiwum(folder());

    // A new installation.
    EXPECT_EQ(WczytajKontr(baza(), plik, robocza), 2);
    EXPECT_EQ(odczytKontr(baza(), kJst), oczekiwanyOdczyt());
    // Again: the same rows, the columns not added twice.
    EXPECT_EQ(WczytajKontr(baza(), plik, robocza), 2);
    EXPECT_EQ(odczytKontr(baza(), kJst), oczekiwanyOdczyt());

    // A database of 2.6 brought up by the program's upgrade.
    testing_support::TempDatabase stara(QStringLiteral("DB_STARA"));
    testing_support::bazaPodniesionaZWersji(stara.db(), QStringLiteral("2.6"));
    ASSERT_TRUE(stara.db().tableExists(QStringLiteral("KONTR")));
    stara.db().execute(QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, WK, PK, GK, GT, PT, NAZWA) "
                                      "VALUES ('19', '4', 0, ?, 501, '12', '61', '01', '1', '1', 'J')"),
                       {kJst});
    EXPECT_EQ(WczytajKontr(stara.db(), plik, robocza), 2);
    EXPECT_EQ(odczytKontr(stara.db(), kJst), oczekiwanyOdczyt());
}

// A member field that would land in a column the load fills itself is refused, naming the file.
TEST_F(DaneKontrolneTest, PoleKtoreWypelniaProgramOdrzucone)
{
    const QString p = QDir(folder()).filePath(QStringLiteral("V94AC.DBF"));
    {
        db::DbfTable t(nullptr, p);
        t.createTable(polaCzlonu({{QStringLiteral("OKRES2"), db::FieldType::Integer, 4}}));
        t.appendRecord({QStringLiteral("12"), QStringLiteral("61"), QStringLiteral("01"), QStringLiteral("1"), QStringLiteral("1"),
                        QStringLiteral("A"), QStringLiteral("19"), QStringLiteral("4"), -200});
        t.close();
    }
    try {
        WczytajKontr(baza(), p, robocza);
        ADD_FAILURE() << "bez błędu";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Plik danych kontrolnych \"%1\" ma pole OKRES2, które w tabeli KONTR wypełnia program: "
                                              "dane kontrolne nie zostały wczytane.")
                                   .arg(QDir::toNativeSeparators(p)));
    }
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM KONTR")), 0);
}

TEST_F(DaneKontrolneTest, BladZapisuNicNieZmienia)
{
    // KW1 as an earlier load added it, with a rule of the installation's
    // own; OPIS the load adds itself, and takes away again when it fails.
    sql(QStringLiteral("ALTER TABLE KONTR ADD KW1 DOUBLE PRECISION CHECK (KW1 >= 0)"));
    sql(QStringLiteral("INSERT INTO KONTR (ID_JST, ROK, OKRES, OKRES2, WK, PK, GK, GT, PT, ZRODLO, KW1) "
                       "VALUES (?, '19', '4', 0, '12', '61', '01', '1', '1', 'A', 1)"),
        {kJst});
    const QStringList kolumnyPrzed = baza().structure().columnNames(QStringLiteral("KONTR"));
    const QStringList przed = stan();
    // The second row breaks a rule of the table: the first row's replacement is undone too.
    const QString plik = czlon({{"01", "1", "A", "19", "4", 10, "nowe"}, {"01", "1", "A", "19", "4", -1, "ujemne"}});
    try {
        WczytajKontr(baza(), plik, robocza);
        ADD_FAILURE() << "bez błędu";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Dane kontrolne z pliku \"%1\" nie zostały wczytane")
                                               .arg(QDir::toNativeSeparators(plik))))
            << e.message().toStdString();
    }
    EXPECT_EQ(stan(), przed);
    EXPECT_EQ(baza().structure().columnNames(QStringLiteral("KONTR")), kolumnyPrzed);
}

TEST_F(DaneKontrolneTest, PlikBezPolaLubBezTabeliKontr)
{
    const QString plik = czlon({{"01", "1", "", "19", "4", 10, "x"}}, false);
    try {
        WczytajKontr(baza(), plik, robocza);
        ADD_FAILURE() << "bez błędu";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Plik danych kontrolnych \"%1\" nie ma pola ZRODLO.").arg(QDir::toNativeSeparators(plik)));
    }
    EXPECT_FALSE(JestKontrJST(plik, robocza));
    EXPECT_FALSE(JestKontrJST(QDir(folder()).filePath(QStringLiteral("brak.dbf")), robocza));
    // A member that is no dBase file.
    const QString zly = zapisz(QStringLiteral("V9456102JB.DBF"), "to nie jest plik dBase");
    EXPECT_THROW(CzytajCzlonKontr(zly, robocza), Exception);
    EXPECT_THROW(CzytajPodgladKontr(zly, robocza), Exception);

    sql(QStringLiteral("DROP TABLE KONTR"));
    try {
        WczytajKontr(baza(), czlon({{"01", "1", "A", "19", "4", 10, "x"}}), robocza);
        ADD_FAILURE() << "bez błędu";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("nie ma tabeli danych kontrolnych KONTR"))) << e.message().toStdString();
    }
}

TEST_F(DaneKontrolneTest, PustyKodZrodlaTezZastepowany)
{
    const QString plik = czlon({{"01", "1", "", "19", "4", 10, "bez źródła"}});
    EXPECT_EQ(WczytajKontr(baza(), plik, robocza), 1);
    EXPECT_EQ(WczytajKontr(baza(), plik, robocza), 1);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM KONTR")), 1);
}


// Mutated control-data members: each is loaded whole or refused with a
// message naming its file, leaving KONTR as it was; none hangs or crashes.
TEST_F(DaneKontrolneTest, ZmienioneCzlonyWczytaneCaleLubOdrzucone)
{
    kolumnyWartosci();
    kontr(kJst, "19", "4", "A", 1, "stare A");
    const QString wzorzec = czlon({{"01", "1", "A", "19", "4", 10, "nowe"}, {"01", "1", "B", "19", "4", 20, "drugie"}});
    QFile f(wzorzec);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bajty = f.readAll();
    f.close();
    QRandomGenerator los(20191001);
    const int ile = baza().isServer() ? 300 : 1000;
    QElapsedTimer czas;
    czas.start();
    int wczytane = 0, odrzucone = 0;
    for (int i = 0; i < ile; ++i) {
        QByteArray b = bajty;
        for (int k = 1 + int(los.bounded(4)); k > 0; --k) {
            const int p = int(los.bounded(b.size()));
            switch (los.bounded(3)) {
            case 0: b[p] = char(los.bounded(256)); break;          // a byte changed
            case 1: b.truncate(p); break;                          // the file cut
            default: b.insert(p, QByteArray(int(los.bounded(64)), char(los.bounded(256)))); break;
            }
            if (b.isEmpty())
                break;
        }
        const QString plik = zapisz(QStringLiteral("V9456101JB.DBF"), b);
        const QStringList przed = stan();
        // The wizard's view of it: shown, or refused naming the file.
        try {
            CzytajPodgladKontr(plik, robocza);
        } catch (const Exception &e) {
            ASSERT_TRUE(e.message().contains(QDir::toNativeSeparators(plik))) << i << ": " << e.message().toStdString();
        }
        try {
            WczytajKontr(baza(), plik, robocza);
            ++wczytane;
        } catch (const Exception &e) {
            ++odrzucone;
            ASSERT_TRUE(e.message().contains(QDir::toNativeSeparators(plik))) << i << ": " << e.message().toStdString();
            ASSERT_EQ(stan(), przed) << "członek " << i;
        }
    }
    EXPECT_GT(wczytane, 0);
    EXPECT_GT(odrzucone, 0);
    EXPECT_LT(czas.elapsed(), 120000);
}

// ---- members written byte by byte -------------------------------------------------------------

// A dBase field as a crafted member declares it, and its text in each record.
struct PoleSurowe {
    QByteArray nazwa;   // as the header holds it (code page 1250)
    char typ;
    int szerokosc;
    int miejsca = 0;
};

// A control-data member written byte by byte: the header as the program's
// writer lays it out (code page 1250), each record's texts padded to their
// fields (numbers to the right), or, with `rekordy` above the records given,
// the header's count and the file's size made for that many blank records.
QByteArray czlonSurowy(const QVector<PoleSurowe> &pola, const QList<QList<QByteArray>> &wiersze, qint64 rekordy = -1)
{
    if (rekordy < 0)
        rekordy = wiersze.size();
    int dlugosc = 1;
    for (const PoleSurowe &p : pola)
        dlugosc += p.szerokosc;
    const int naglowek = 32 + 32 * int(pola.size()) + 1;
    QByteArray b(32, '\0');
    b[0] = 0x03;
    b[1] = char(124);
    b[2] = 1;
    b[3] = 1;
    for (int i = 0; i < 4; ++i)
        b[4 + i] = char((rekordy >> (8 * i)) & 0xFF);
    b[8] = char(naglowek & 0xFF);
    b[9] = char(naglowek >> 8);
    b[10] = char(dlugosc & 0xFF);
    b[11] = char(dlugosc >> 8);
    b[29] = char(0xC8);
    for (const PoleSurowe &p : pola) {
        QByteArray o(32, '\0');
        o.replace(0, int(p.nazwa.size()), p.nazwa);
        o[11] = p.typ;
        // A text's width takes both bytes.
        o[16] = char(p.szerokosc & 0xFF);
        o[17] = char(p.typ == 'C' ? p.szerokosc >> 8 : p.miejsca);
        b += o;
    }
    b += '\r';
    for (const QList<QByteArray> &w : wiersze) {
        b += ' ';
        for (int k = 0; k < pola.size(); ++k) {
            const QByteArray t = w.value(k).left(pola[k].szerokosc);
            b += pola[k].typ == 'N' || pola[k].typ == 'F' ? t.rightJustified(pola[k].szerokosc, ' ') : t.leftJustified(pola[k].szerokosc, ' ');
        }
    }
    if (rekordy > wiersze.size())
        b.resize(naglowek + rekordy * dlugosc, ' ');
    return b;
}

const QVector<PoleSurowe> &polaKodow()
{
    static const QVector<PoleSurowe> p = {{"WK", 'C', 2}, {"PK", 'C', 2}, {"GK", 'C', 2}, {"GT", 'C', 1},
                                           {"PT", 'C', 1}, {"ZRODLO", 'C', 10}, {"ROK", 'C', 2}, {"KWARTAL", 'C', 1}};
    return p;
}

// The texts of a row of the working JST in 19/4 from the source given, then the values.
QList<QByteArray> wierszSurowy(const QByteArray &zrodlo, const QList<QByteArray> &wartosci)
{
    return QList<QByteArray>{"12", "61", "01", "1", "1", zrodlo, "19", "4"} + wartosci;
}

class DaneKontrolneWTabeliTest : public DaneKontrolneTest {
protected:
    // KONTR whole: its columns and every row, as texts.
    QStringList calaKontr()
    {
        QStringList l = {baza().structure().columnNames(QStringLiteral("KONTR")).join(QLatin1Char(','))};
        for (const QVariantList &w : wiersze(QStringLiteral("SELECT * FROM KONTR ORDER BY IDKONTR"))) {
            QStringList p;
            for (const QVariant &v : w)
                p << testing_support::tekst(v);
            l << p.join(QLatin1Char('|'));
        }
        return l;
    }
    // A member of one value field, in one row of the source given.
    QString czlonJednegoPola(const QString &nazwa, const db::DbfFieldDef &pole, const QByteArray &zrodlo, const QVariant &wartosc)
    {
        const QString p = QDir(folder()).filePath(nazwa);
        QFile::remove(p);
        QFile::remove(p.left(p.size() - 4) + QStringLiteral(".DBT"));
        db::DbfTable t(nullptr, p);
        t.createTable(polaCzlonu({pole}));
        t.appendRecord({QStringLiteral("12"), QStringLiteral("61"), QStringLiteral("01"), QStringLiteral("1"), QStringLiteral("1"),
                        QString::fromLatin1(zrodlo), QStringLiteral("19"), QStringLiteral("4"), wartosc});
        t.close();
        return p;
    }
    // The load refused naming the file and what is given, KONTR left as it was.
    void odrzucony(const QString &plik, const QStringList &wKomunikacie, const std::function<void()> &wczytaj)
    {
        const QStringList przed = calaKontr();
        try {
            wczytaj();
            ADD_FAILURE() << "bez błędu";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(plik))) << e.message().toStdString();
            for (const QString &t : wKomunikacie)
                EXPECT_TRUE(e.message().contains(t)) << t.toStdString() << " w: " << e.message().toStdString();
            for (const char *surowe : {"ALTER", "INSERT", "too big", "duplicate", "column", "unsuccessful"})
                EXPECT_FALSE(e.message().contains(QLatin1String(surowe))) << e.message().toStdString();
        }
        EXPECT_EQ(calaKontr(), przed);
    }
};

// Two members one after the other into one column of KONTR: the second's
// field either fits the column the first made (the column widened where
// both storages widen it keeping the stored values) and both values read
// back as sent, or the second is refused naming its file and the field, and
// nothing of it is written.
TEST_F(DaneKontrolneWTabeliTest, PolaDrugiegoCzlonuWKolumniePierwszegoDokladnieLubOdrzucone)
{
    using FT = db::FieldType;
    const QString dlugi = QStringLiteral("Sprawozdanie z wykonania budżetu gminy – korekta 2");
    const struct Przypadek {
        const char *opis;
        db::DbfFieldDef pierwsze;
        QVariant pierwsza;
        db::DbfFieldDef drugie;
        QVariant druga;
        QStringList odczyt;   // both values read back; empty: the second member refused
    } przypadki[] = {
        {"a count N(5,0), then N(12,0) of 99 999 999 999", {"P1", FT::Integer, 5}, 12345, {"P1", FT::LargeInt, 12}, qint64(99999999999),
         {"12345", "99999999999"}},
        {"an amount N(12,0), then N(15,2): the server cannot make BIGINT a DOUBLE PRECISION", {"P2", FT::LargeInt, 12}, qint64(5),
         {"P2", FT::Float, 15, 2}, 12.34, {}},
        {"a count N(9,0), then an amount N(15,2)", {"P3", FT::Integer, 9}, 7, {"P3", FT::Float, 15, 2}, 12.34, {"7", "12.34"}},
        {"a date, then a text", {"P4", FT::Date, 8}, QDate(2020, 1, 31), {"P4", FT::String, 10}, QStringLiteral("abc"), {}},
        {"an amount, then a text", {"P5", FT::Float, 15, 2}, 1.5, {"P5", FT::String, 10}, QStringLiteral("abc"), {}},
        {"a text C(10), then C(60)", {"P6", FT::String, 10}, QStringLiteral("krótki"), {"P6", FT::String, 60}, dlugi,
         {"krótki", dlugi}},
        {"an amount, then a count", {"P7", FT::Float, 15, 2}, 1.25, {"P7", FT::Integer, 5}, 12345, {"1.25", "12345"}},
        {"a text, then a date", {"P8", FT::String, 10}, QStringLiteral("abc"), {"P8", FT::Date, 8}, QDate(2020, 1, 31), {}},
        {"a count N(12,0), then N(5,0)", {"P9", FT::LargeInt, 12}, qint64(99999999999), {"P9", FT::Integer, 5}, 12,
         {"99999999999", "12"}},
        {"a flag, then a text C(1)", {"P10", FT::Boolean, 1}, true, {"P10", FT::String, 1}, QStringLiteral("x"), {"T", "x"}},
        {"a text, then a memo", {"P11", FT::String, 20}, QStringLiteral("abc"), {"P11", FT::Memo, 10}, QStringLiteral("uwaga"), {}},
        {"a memo, then a text", {"P12", FT::Memo, 10}, QStringLiteral("długa uwaga"), {"P12", FT::String, 30},
         QStringLiteral("krótka"), {"długa uwaga", "krótka"}},
        {"a text C(5), then a flag", {"P13", FT::String, 5}, QStringLiteral("abc"), {"P13", FT::Boolean, 1}, false, {"abc", "N"}},
        {"a date, then a date", {"P14", FT::Date, 8}, QDate(2020, 1, 31), {"P14", FT::Date, 8}, QDate(1999, 12, 31),
         {"2020-01-31", "1999-12-31"}},
    };
    int n = 0;
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QByteArray a = "A" + QByteArray::number(++n), b = "B" + QByteArray::number(n);
        const QString kolumna = p.pierwsze.name;
        ASSERT_EQ(WczytajKontr(baza(), czlonJednegoPola(QStringLiteral("V1.DBF"), p.pierwsze, a, p.pierwsza), robocza), 1);
        const QString drugi = czlonJednegoPola(QStringLiteral("V2.DBF"), p.drugie, b, p.druga);
        if (p.odczyt.isEmpty()) {
            odrzucony(drugi, {QStringLiteral("pole %1").arg(kolumna)}, [&] { WczytajKontr(baza(), drugi, robocza); });
            continue;
        }
        ASSERT_EQ(WczytajKontr(baza(), drugi, robocza), 1);
        QStringList odczyt;
        for (const QVariantList &w : wiersze(QStringLiteral("SELECT %1 FROM KONTR WHERE ZRODLO IN (?, ?) ORDER BY ZRODLO").arg(kolumna),
                                             {QString::fromLatin1(a), QString::fromLatin1(b)}))
            odczyt << testing_support::tekst(w.at(0));
        EXPECT_EQ(odczyt, p.odczyt);
    }
}

// An amount field into a NUMERIC column KONTR already has: taken when the
// column holds every value of the field exactly (as many decimals at least
// and room for the digits before the point), read back as sent; refused
// naming the file and the field, with nothing written, when it would round.
TEST_F(DaneKontrolneWTabeliTest, KwotaWIstniejacejKolumnieNumericDokladnieLubOdrzucona)
{
    using FT = db::FieldType;
    const struct {
        const char *kolumna;
        db::DbfFieldDef pole;
        QVariant wartosc;
        const char *odczyt;   // nullptr: refused
    } przypadki[] = {
        {"NUMERIC(15,2)", {"Q1", FT::Float, 15, 2}, 999999999999.99, "999999999999.99"},
        {"NUMERIC(15,2)", {"Q2", FT::Float, 15, 2}, -12.34, "-12.34"},
        {"NUMERIC(18,4)", {"Q3", FT::Float, 15, 2}, 12345.67, "12345.67"},
        {"NUMERIC(15,2)", {"Q4", FT::Float, 10, 1}, 1234.5, "1234.5"},
        {"NUMERIC(9,2)", {"Q5", FT::Float, 15, 2}, 1.25, nullptr},
        {"NUMERIC(15,0)", {"Q6", FT::Float, 15, 2}, 1.25, nullptr},
        {"NUMERIC(15,2)", {"Q7", FT::Float, 15, 4}, 1.2345, nullptr},
    };
    int n = 0;
    for (const auto &p : przypadki) {
        SCOPED_TRACE(QStringLiteral("%1 w %2").arg(p.pole.name, QLatin1String(p.kolumna)).toStdString());
        sql(QStringLiteral("ALTER TABLE KONTR ADD %1 %2").arg(p.pole.name, QLatin1String(p.kolumna)));
        const QByteArray zrodlo = "N" + QByteArray::number(++n);
        const QString plik = czlonJednegoPola(QStringLiteral("V1.DBF"), p.pole, zrodlo, p.wartosc);
        if (!p.odczyt) {
            odrzucony(plik, {QStringLiteral("pole %1").arg(p.pole.name)}, [&] { WczytajKontr(baza(), plik, robocza); });
            continue;
        }
        ASSERT_EQ(WczytajKontr(baza(), plik, robocza), 1);
        const auto w = wiersze(QStringLiteral("SELECT %1 FROM KONTR WHERE ZRODLO = ?").arg(p.pole.name), {QString::fromLatin1(zrodlo)});
        ASSERT_EQ(w.size(), 1);
        EXPECT_EQ(testing_support::tekst(w[0].at(0)), QLatin1String(p.odczyt));
    }
}

// What KONTR cannot take is refused alike on both storages, in Polish, naming
// the file and the field, with nothing written; what it can take (a text of
// 8,191 characters, 63 texts of 255, just within the server's column and
// record) loads on both.
TEST_F(DaneKontrolneWTabeliTest, GraniceTabeliTakieSameNaObuBazach)
{
    kolumnyWartosci();
    kontr(kJst, "19", "4", "A", 1, "stare A");
    const auto tekstowe = [](int ile) {
        QVector<PoleSurowe> p = polaKodow();
        QList<QByteArray> w = wierszSurowy("T", {});
        for (int i = 1; i <= ile; ++i) {
            p << PoleSurowe{"W" + QByteArray::number(i), 'C', 255};
            w << "tekst " + QByteArray::number(i);
        }
        return czlonSurowy(p, {w});
    };
    const auto liczbowe = [](int ile) {
        QVector<PoleSurowe> p = polaKodow();
        QList<QByteArray> w = wierszSurowy("N", {});
        for (int i = 1; i <= ile; ++i) {
            p << PoleSurowe{"N" + QByteArray::number(i), 'N', 1};
            w << QByteArray::number(i % 10);
        }
        return czlonSurowy(p, {w});
    };
    // The 64th text is the first the server's record would not hold; the
    // 2001st column the first the local storage would not take.
    const qsizetype kolumny = baza().structure().columnNames(QStringLiteral("KONTR")).size();
    const struct {
        const char *opis;
        QByteArray czlon;
        QStringList wKomunikacie;
    } przypadki[] = {
        {"70 texts of 255 characters", tekstowe(70), {QStringLiteral("z polem W64 wiersz"), QStringLiteral("najwyżej 65535")}},
        {"2,030 one-digit numbers", liczbowe(2030),
         {QStringLiteral("z polem N%1 tabela KONTR miałaby 2001 kolumn").arg(2001 - kolumny), QStringLiteral("najwyżej 2000")}},
        {"a field name capitals would change", czlonSurowy(polaKodow() + QVector<PoleSurowe>{{"A\xDF", 'N', 5}, {"ASS", 'N', 5}},
                                                            {wierszSurowy("S", {"1", "2"})}),
         {QStringLiteral("\"Aß\"")}},
        {"a text of 9,000 characters", czlonSurowy(polaKodow() + QVector<PoleSurowe>{{"DLUGI", 'C', 9000}}, {wierszSurowy("D", {"x"})}),
         {QStringLiteral("pole DLUGI typu C(9000)"), QStringLiteral("8191 znaków")}},
        {"a source longer than its column", [] {
             QVector<PoleSurowe> p = polaKodow();
             p[5].szerokosc = 60;
             return czlonSurowy(p, {wierszSurowy("krotkie", {}), wierszSurowy(QByteArray(41, 'Z'), {})});
         }(),
         {QStringLiteral("rekord 2: pole ZRODLO ma 41 znaków"), QStringLiteral("mieści 40")}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QString plik = zapisz(QStringLiteral("V9456101JB.DBF"), p.czlon);
        odrzucony(plik, p.wKomunikacie, [&] { WczytajKontr(baza(), plik, robocza); });
    }
    // Just within the limits: loaded, the texts read back (the longest
    // text's column taken away again to leave room for the others).
    const QByteArray dlugi(8191, 'd');
    const QString najdluzszy =
        zapisz(QStringLiteral("V9456101JB.DBF"), czlonSurowy(polaKodow() + QVector<PoleSurowe>{{"DLUGI", 'C', 8191}}, {wierszSurowy("D", {dlugi})}));
    ASSERT_EQ(WczytajKontr(baza(), najdluzszy, robocza), 1);
    EXPECT_EQ(testing_support::tekst(wiersze(QStringLiteral("SELECT DLUGI FROM KONTR WHERE ZRODLO='D'")).value(0).value(0)),
              QString::fromLatin1(dlugi));
    sql(QStringLiteral("ALTER TABLE KONTR DROP DLUGI"));
    const QString plik = zapisz(QStringLiteral("V9456101JB.DBF"), tekstowe(63));
    ASSERT_EQ(WczytajKontr(baza(), plik, robocza), 1);
    EXPECT_EQ(testing_support::tekst(wiersze(QStringLiteral("SELECT W63 FROM KONTR WHERE ZRODLO='T'")).value(0).value(0)),
              QStringLiteral("tekst 63"));
}

// Control data are read by the rules of a report's member: amounts beyond
// the import's limit, bytes code page 1250 leaves undefined, fractions in
// whole numbers and more records than a member may have refuse the member,
// naming the file, the record and the field (and the value as the file holds
// it), in the wizard's view and in the load, with nothing written.
TEST_F(DaneKontrolneWTabeliTest, CzlonyZKwotamiZnakamiIRekordamiPozaGranicami)
{
    const QVector<PoleSurowe> pola = polaKodow() + QVector<PoleSurowe>{{"KW1", 'N', 25, 4}, {"LICZ", 'N', 20}, {"OPIS", 'C', 20}};
    const auto czlon = [&](const QList<QByteArray> &drugi, qint64 rekordy = -1) {
        return czlonSurowy(pola, {wierszSurowy("A", {"1.25", "3", "pierwszy"}), wierszSurowy("B", drugi)}, rekordy);
    };
    const struct {
        const char *opis;
        QByteArray czlon;
        QStringList wKomunikacie;   // empty: read and loaded
    } przypadki[] = {
        {"1e15", czlon({"1e15", "1", "x"}), {QStringLiteral("rekord 2, pole 'KW1'"), QStringLiteral("\"1e15\""), QStringLiteral("poza zakresem kwot")}},
        {"-1e12", czlon({"-1e12", "1", "x"}), {QStringLiteral("rekord 2, pole 'KW1'"), QStringLiteral("\"-1e12\"")}},
        {"1e20", czlon({"1e20", "1", "x"}), {QStringLiteral("\"1e20\"")}},
        {"1e300", czlon({"1e300", "1", "x"}), {QStringLiteral("\"1e300\"")}},
        {"the largest 64-bit number", czlon({"1", "9223372036854775807", "x"}),
         {QStringLiteral("rekord 2, pole 'LICZ'"), QStringLiteral("\"9223372036854775807\"")}},
        {"a hundredth of a cent beyond the limit", czlon({"999999999999.9901", "1", "x"}),
         {QStringLiteral("wartość \"999999999999.9901\" jest poza zakresem kwot")}},
        {"a byte code page 1250 does not define", czlon({"1", "1", "ab\x98" "cd"}), {QStringLiteral("rekord 2, pole 'OPIS': bajt 0x98")}},
        {"a fraction in a whole-number field", czlon({"1", "1.5", "x"}),
         {QStringLiteral("rekord 2, pole 'LICZ'"), QStringLiteral("\"1.5\""), QStringLiteral("część ułamkową")}},
        {"a million records", czlon({"1", "1", "x"}, 1000000), {QStringLiteral("1000000 rekordów"), QStringLiteral("200000")}},
        {"amounts at the limit", czlon({"-999999999999.99", "999999999999", "\xB9\xEA\x9F"}), {}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QString plik = zapisz(QStringLiteral("V9456101JB.DBF"), p.czlon);
        if (p.wKomunikacie.isEmpty()) {
            EXPECT_EQ(CzytajPodgladKontr(plik, robocza).wiersze.size(), 2);
            ASSERT_EQ(WczytajKontr(baza(), plik, robocza), 2);
            EXPECT_EQ(txt(wiersze(QStringLiteral("SELECT ZRODLO, KW1, LICZ, OPIS FROM KONTR ORDER BY ZRODLO"))),
                      (Txt{"A | 1.25 | 3 | pierwszy", "B | -999999999999.99 | 999999999999 | ąęź"}));
            continue;
        }
        QElapsedTimer czas;
        czas.start();
        odrzucony(plik, p.wKomunikacie, [&] { CzytajPodgladKontr(plik, robocza); });
        odrzucony(plik, p.wKomunikacie, [&] { WczytajKontr(baza(), plik, robocza); });
        testing_support::czasPonizej(p.opis, czas.elapsed(), 2000);
    }
}

// The wizard's view reads the rows it shows, no more: the first rows of the
// JST, the others only counted as more; a damaged value past them is the
// load's to refuse.
TEST_F(DaneKontrolneWTabeliTest, PodgladCzytaTylkoPokazywaneWiersze)
{
    const QVector<PoleSurowe> pola = polaKodow() + QVector<PoleSurowe>{{"KW1", 'N', 15, 2}, {"OPIS", 'C', 20}};
    QList<QList<QByteArray>> w;
    for (int i = 0; i < LimitPodgladuKontr + 500; ++i) {
        w << wierszSurowy("Z" + QByteArray::number(i), {QByteArray::number(i) + ".50", "wiersz"});
        // Rows of another JST between them are not shown.
        if (i % 3 == 0)
            w << QList<QByteArray>{"12", "61", "02", "2", "1", "A", "19", "4", "1", "inna JST"};
    }
    w.last()[9] = "zły\x90";
    const QString plik = zapisz(QStringLiteral("V9456101JB.DBF"), czlonSurowy(pola, w));

    const PodgladKontr p = CzytajPodgladKontr(plik, robocza);
    EXPECT_TRUE(p.wiecej);
    ASSERT_EQ(p.wiersze.size(), LimitPodgladuKontr);
    EXPECT_EQ(p.pola.size(), 10);
    EXPECT_EQ(TekstWartosci(p.wiersze.front().at(5)), QStringLiteral("Z0"));
    EXPECT_EQ(TekstWartosci(p.wiersze.back().at(8)), QStringLiteral("999.5"));
    odrzucony(plik, {QStringLiteral("bajt 0x90")}, [&] { WczytajKontr(baza(), plik, robocza); });

    // All of a smaller member is shown.
    w.last()[9] = "dobry";
    const QList<QList<QByteArray>> poczatek = w.mid(0, 40);
    const QString caly = zapisz(QStringLiteral("V9456101JB.DBF"), czlonSurowy(pola, poczatek));
    const PodgladKontr c = CzytajPodgladKontr(caly, robocza);
    EXPECT_FALSE(c.wiecej);
    EXPECT_EQ(c.wiersze.size(), std::count_if(poczatek.cbegin(), poczatek.cend(), [](const auto &r) { return r.at(2) == "01"; }));
}

// Members of random layouts through the wizard's view and the load: fields
// of every type and of none, of any width and decimals, named by any bytes,
// a record count true or not, records of plausible values or of any bytes.
// Each member is loaded, every value of it read back as the member gives
// it, or refused naming its file with KONTR as it was; none hangs or crashes.
TEST_F(DaneKontrolneWTabeliTest, CzlonyOLosowymUkladzie)
{
    QRandomGenerator los(2026105);
    const int ile = baza().isServer() ? 80 : 250;
    const QByteArray nazwy[] = {"KW1", "KW2", "LICZ", "OPIS", "DATA", "FLAGA", "UWAGI", "kw1", "IDKONTR", "OKRES2", "SELECT", "A\xDF", "1X", "ZRODLO"};
    // Mostly the types a member may have, now and then one it may not.
    const char typy[] = {'C', 'C', 'N', 'N', 'N', 'F', 'D', 'L', 'C', 'N', 'D', 'L', 'M', 'X', '\0'};
    const auto wartosc = [&](char typ, int szer, int miejsca) -> QByteArray {
        if (los.bounded(40) == 0) {
            QByteArray b(int(los.bounded(szer + 1)), '\0');
            for (char &c : b)
                c = char(los.bounded(256));
            return b;
        }
        switch (typ) {
        case 'C': return QByteArray("tekst ") + QByteArray::number(los.bounded(1000));
        case 'N':
        case 'F': return QByteArray::number(los.bounded(2000001) / 100.0 - 10000.0, 'f', miejsca > 0 ? std::min(miejsca, 4) : 0);
        case 'D': return los.bounded(20) ? "20200131" : "20191301";
        case 'L': return QByteArray(1, "TFNY?x"[los.bounded(6)]);
        default: return QByteArray::number(los.bounded(100));
        }
    };
    int wczytane = 0, odrzucone = 0;
    QElapsedTimer czas;
    czas.start();
    for (int i = 0; i < ile; ++i) {
        const bool chaos = los.bounded(4) == 0;   // the identifying fields changed too
        QVector<PoleSurowe> pola = polaKodow();
        if (chaos) {
            PoleSurowe &p = pola[int(los.bounded(pola.size()))];
            p.typ = typy[los.bounded(int(std::size(typy)))];
            p.szerokosc = int(los.bounded(256));
        }
        const int wartosci = int(los.bounded(5));
        for (int k = 0; k < wartosci; ++k) {
            PoleSurowe p{nazwy[los.bounded(int(std::size(nazwy)))], typy[los.bounded(int(std::size(typy)))], 1 + int(los.bounded(30))};
            if (los.bounded(10) == 0)
                p.nazwa = "P" + QByteArray::number(los.bounded(50));
            if (p.typ == 'N' || p.typ == 'F')
                p.miejsca = los.bounded(3) ? 0 : int(los.bounded(p.szerokosc));
            if (los.bounded(12) == 0) {
                p.szerokosc = int(los.bounded(256));
                p.miejsca = int(los.bounded(256));
            }
            pola << p;
        }
        QList<QList<QByteArray>> w;
        const int rekordy = int(los.bounded(5));
        for (int r = 0; r < rekordy; ++r) {
            QList<QByteArray> t = wierszSurowy("Z" + QByteArray::number(i) + "_" + QByteArray::number(r), {});
            if (los.bounded(5) == 0)
                t[2] = "02";
            for (int k = 8; k < pola.size(); ++k)
                t << wartosc(pola[k].typ, pola[k].szerokosc, pola[k].miejsca);
            w << t;
        }
        qint64 naglowek = -1;
        if (los.bounded(10) == 0)
            naglowek = los.bounded(2) ? rekordy + 1 + qint64(los.bounded(3)) : qint64(los.bounded(300000));
        const QString plik = zapisz(QStringLiteral("V9456101JB.DBF"), czlonSurowy(pola, w, naglowek < 0 ? -1 : std::max<qint64>(naglowek, rekordy)));
        const QString sciezka = QDir::toNativeSeparators(plik);
        try {
            CzytajPodgladKontr(plik, robocza);
        } catch (const Exception &e) {
            ASSERT_TRUE(e.message().contains(sciezka)) << i << ": " << e.message().toStdString();
        }
        const QStringList przed = calaKontr();
        try {
            WczytajKontr(baza(), plik, robocza);
            ++wczytane;
        } catch (const Exception &e) {
            ++odrzucone;
            ASSERT_TRUE(e.message().contains(sciezka)) << i << ": " << e.message().toStdString();
            ASSERT_EQ(calaKontr(), przed) << "członek " << i << ": " << e.message().toStdString();
            continue;
        }
        if (chaos)
            continue;
        // Every value of the JST's rows as the member gives it.
        const CzlonKontr c = CzytajCzlonKontr(plik, robocza);
        for (const int r : c.wiersze) {
            const QString zrodlo = c.czlon.tekst(r, QStringLiteral("ZRODLO"));
            const QVariantMap z = db::selectMaps(baza(), QStringLiteral("SELECT * FROM KONTR WHERE ZRODLO=?"), {zrodlo}).value(0);
            ASSERT_FALSE(z.isEmpty()) << i << ": " << zrodlo.toStdString();
            for (int k = 8; k < c.czlon.pola().size(); ++k) {
                const QString nazwa = c.czlon.pola().at(k).name.toUpper();
                QVariant zapisana;
                for (auto it = z.cbegin(); it != z.cend(); ++it)
                    if (it.key().compare(nazwa, Qt::CaseInsensitive) == 0)
                        zapisana = it.value();
                EXPECT_EQ(TekstWartosci(zapisana), TekstWartosci(c.czlon.wiersz(r).at(k))) << i << ": " << nazwa.toStdString();
            }
        }
    }
    EXPECT_GT(wczytane, ile / 10);
    EXPECT_GT(odrzucone, ile / 10);
    std::cout << "[ fuzz     ] " << wczytane << " loaded, " << odrzucone << " refused in " << czas.elapsed() << " ms\n";
}

} // namespace
