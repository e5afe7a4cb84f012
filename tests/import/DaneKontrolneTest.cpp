// The control data of an archive into KONTR: only the working JST's rows,
// replaced per JST, period and source, in one transaction, values bound.
#include "BazaImportu.h"
#include "import/archiwum/DaneKontrolne.h"

#include "platform/db/Introspection.h"

#include "platform/base/Errors.h"
#include "platform/db/DbfTable.h"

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
    EXPECT_EQ(CzytajKontr(plik, robocza).size(), 5);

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
    EXPECT_THROW(CzytajKontr(zly, robocza), Exception);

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

} // namespace
