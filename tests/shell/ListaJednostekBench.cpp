// Rebuilding the unit list of 2,000 units with their current reports (the
// JST list, the unit list with the rights filter, the first unit made the
// session unit, its current reports with their headers and computed
// columns), against a bare Qt SQL program on its own connection to the same
// database that selects the same rows and keeps every value, read once, until
// the next rebuild replaces them. The
// database holds what an installation holds besides: the whole JST
// dictionary. Prints both medians and their ratio (a measurement, not a
// limit: a loaded machine moves it). Its short run in the normal suite
// (ORVENA_BENCH_KROTKO=1): 60 units, one rebuild of each.
#include "OknoFixture.h"

#include "platform/db/Collation.h"
#include "platform/db/Statement.h"
#include "support/Pomiar.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

namespace {

const int liczbaJednostek = testing_support::wielkoscPomiaru(2000, 60);
const char *const typy[] = {"D", "W", "Z", "N", "NWS", "RB30", "RB34", "BILJ", "ZS", "FJ"};

// The collation "PL" of the local database's text columns, as a program of
// its own would register it: ASCII compared byte by byte, letter case last;
// other text by the Polish alphabet.
int porownajPl(void *, int la, const void *pa, int lb, const void *pb)
{
    const auto *a = static_cast<const unsigned char *>(pa);
    const auto *b = static_cast<const unsigned char *>(pb);
    int remis = 0;
    for (int i = 0;; ++i) {
        if (i == la || i == lb)
            return la != lb ? (i == la ? -1 : 1) : remis;
        const unsigned char ca = a[i], cb = b[i];
        if (ca >= 0x80 || cb >= 0x80) {
            const QString ra = QString::fromUtf8(reinterpret_cast<const char *>(a + i), la - i);
            const QString rb = QString::fromUtf8(reinterpret_cast<const char *>(b + i), lb - i);
            if (const int r = db::polishCompareCi(ra, rb))
                return r;
            return remis ? remis : db::polishCompare(ra, rb);
        }
        if (ca == cb)
            continue;
        const int ua = (ca >= 'a' && ca <= 'z') ? ca - 32 : ca, ub = (cb >= 'a' && cb <= 'z') ? cb - 32 : cb;
        if (ua != ub)
            return ua < ub ? -1 : 1;
        if (!remis)
            remis = (ca >= 'a' && ca <= 'z') ? -1 : 1;
    }
}

// The bare program's own connection to the database the session works on.
class PolaczenieGole {
public:
    explicit PolaczenieGole(const db::ConnectionSettings &s)
    {
        const bool sqlite = s.engine == db::Engine::SQLite;
        QSqlDatabase d = QSqlDatabase::addDatabase(sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QIBASE"), nazwa());
        d.setDatabaseName(s.path);
        if (!sqlite) {
            d.setUserName(s.userName);
            d.setPassword(s.password);
            d.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        }
        m_otwarta = d.open();
        if (m_otwarta && sqlite) {
            const QVariant h = d.driver()->handle();
            sqlite3 *uchwyt = *static_cast<sqlite3 *const *>(h.data());
            m_otwarta = sqlite3_create_collation(uchwyt, "PL", SQLITE_UTF8, nullptr, porownajPl) == SQLITE_OK;
        }
        if (!m_otwarta)
            ADD_FAILURE() << d.lastError().text().toStdString();
    }
    ~PolaczenieGole() { QSqlDatabase::removeDatabase(nazwa()); }
    PolaczenieGole(const PolaczenieGole &) = delete;
    PolaczenieGole &operator=(const PolaczenieGole &) = delete;

    bool otwarta() const { return m_otwarta; }
    QSqlDatabase baza() const { return QSqlDatabase::database(nazwa(), false); }

private:
    static QString nazwa() { return QStringLiteral("GOLE_SQL"); }
    bool m_otwarta = false;
};

using Wiersze = std::vector<QVector<QVariant>>;

class ListaJednostekBench : public OknoFixture {
protected:
    void wstawWiele()
    {
        wstawParams();
        wstawOkresD("19", "4", 0, "B", QDate(2019, 10, 1), QDate(2019, 12, 31));
        wstawJst("19", "4");
        db::Database &b = baza();
        b.startTransaction();
        db::Statement jb(b, "INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, REGON, REGON_2, NAZWA, NAZWA_S, TYP_JB) "
                            "VALUES ('19', '4', 0, 7, ?, ?, '00001', ?, ?, ?)");
        db::Statement akt(b, "INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, DAT_SKW, "
                             "PRZEKAZ, CZAST) VALUES (?, 7, '19', '4', 0, ?, 0, 0, ?, ?, '1', 0)");
        db::Statement nagl(b, "INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, DATAZAK, "
                              "COUNTB, COUNTO, COUNTI, UWAGI, DOPOPR, CZAST) VALUES (?, ?, 7, '19', '4', 0, ?, 0, 0, ?, 1, 2, 3, ?, 'N', 0)");
        int idSpraw = 0;
        for (int i = 1; i <= liczbaJednostek; ++i) {
            const int id = i <= liczbaJednostek - 50 ? i : 90000 + i;
            jb.bindAll({id, QStringLiteral("%1").arg(100000000 + i), QStringLiteral("Jednostka budżetowa numer %1 w Gminie Testowej").arg(i),
                        QStringLiteral("JB%1").arg(i), id >= 90000 ? QStringLiteral("G") : QStringLiteral("J")})
                .execute();
            for (const char *typ : typy) {
                ++idSpraw;
                akt.bindAll({id, QString::fromLatin1(typ), idSpraw, QDateTime(QDate(2020, 1, 15), QTime(0, 0))}).execute();
                nagl.bindAll({idSpraw, id, QString::fromLatin1(typ), QDate(2020, 1, 20),
                              QStringLiteral("uwagi do sprawozdania %1").arg(idSpraw)})
                    .execute();
            }
        }
        b.commit();
    }

    // Every value of the result read once and kept, as a hand-written list keeps its rows.
    static Wiersze czytaj(QSqlQuery &q)
    {
        Wiersze w;
        const int k = q.record().count();
        while (q.next()) {
            QVector<QVariant> r(k);
            for (int i = 0; i < k; ++i)
                r[i] = q.value(i);
            w.push_back(std::move(r));
        }
        return w;
    }
    static Wiersze zapytanie(const QSqlDatabase &b, const char *sql, const QVariantList &wartosci)
    {
        QSqlQuery q(b);
        q.setForwardOnly(true);
        q.prepare(QString::fromLatin1(sql));
        for (const QVariant &v : wartosci)
            q.addBindValue(v);
        if (!q.exec())
            ADD_FAILURE() << q.lastError().text().toStdString();
        return czytaj(q);
    }

    // The bare program: the JST of the period, the units, the first unit's
    // current reports with their headers, plan rows and type names. Like the
    // unit list it keeps the rows until the next rebuild replaces them.
    qint64 golySql(const QSqlDatabase &b)
    {
        QElapsedTimer t;
        t.start();
        const QString rok = QStringLiteral("19"), okres = QStringLiteral("4");
        m_jst = zapytanie(b, "SELECT * FROM JSTOBS WHERE ROK = ? AND OKRES = ? ORDER BY WK, PK, GK, GT", {rok, okres});
        m_jb = zapytanie(b, "SELECT * FROM JBOBS WHERE ROK = ? AND OKRES = ? ORDER BY TYP_JB DESC, ID_JB", {rok, okres});
        m_spr = zapytanie(
            b,
            "SELECT a.*, h.WERSJA, h.DATAZAK, h.DATAWYSLANIA, h.COUNTB, h.COUNTO, h.COUNTI, h.UWAGI, h.DOPOPR, t.NAZWAS, "
            "p.DZIAL, p.ROZDZIAL, p.VAL1, p.VAL2 "
            "FROM JBSPRAWAKT a LEFT JOIN JBSPRAWOZD h ON h.IDSPRAW = a.IDSPRAW "
            "LEFT JOIN JBSPRAWPLAN p ON p.PODTYP = a.PODTYP AND a.PODTYP >= 1 "
            "LEFT JOIN S_TYPSPR t ON t.TYPSPR = a.TYPSPR "
            "WHERE a.ID_JB = ? AND a.ID_JST = ? AND a.ROK = ? AND a.OKRES = ? AND a.OKRES2 = 0 "
            "ORDER BY a.ID_JB, a.ID_JST, a.ROK, a.OKRES, a.OKRES2, a.TYPSPR, a.PODTYP, a.CZAST",
            {1, 7, rok, okres});
        return t.nsecsElapsed();
    }
    size_t wierszyGolych() const { return m_jst.size() + m_jb.size() + m_spr.size(); }

    Wiersze m_jst, m_jb, m_spr;
};

qint64 mediana(QList<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

TEST_F(ListaJednostekBench, RebuildingTheUnitListAgainstTheBareSql)
{
    wstawWiele();
    // What an installation holds: the whole JST dictionary.
    ASSERT_EQ(testing_support::liczba(baza(), "SELECT COUNT(*) FROM S_JSTWYK"), 2807);
    TdtmMainJB *s = otworzSesje();
    ASSERT_NE(s, nullptr);
    Users::UstawUzytkownika(QStringLiteral("ADM"), QStringLiteral("ADMIN"));
    TListaJednostek *l = dmMainJB::ListaJednostek();
    l->UstawStrone(TListaJednostek::Strona::Sprawozdania);
    l->OdswiezListeJednostek();   // warm-up
    ASSERT_EQ(lista().recordCount(), liczbaJednostek);
    ASSERT_EQ(biezace().recordCount(), 5);   // D, W, Z, N, NWS of the first unit on "Sprawozdania"
    ASSERT_EQ(sesjaRekord().fieldByName("ID_JB").asInteger(), 1);

    PolaczenieGole gole(s->DB_JB->settings());
    ASSERT_TRUE(gole.otwarta());
    golySql(gole.baza());   // warm-up
    // The same rows: the JST, every unit, the first unit's ten current reports.
    ASSERT_EQ(wierszyGolych(), size_t(1 + liczbaJednostek + std::size(typy)));

    QList<qint64> lista, goly;
    const int przebiegi = testing_support::wielkoscPomiaru(31, 1);
    for (int i = 0; i < przebiegi; ++i) {
        QElapsedTimer t;
        t.start();
        l->OdswiezListeJednostek();
        lista << t.nsecsElapsed();
        goly << golySql(gole.baza());
    }
    const double ms = mediana(lista) / 1e6, mg = mediana(goly) / 1e6;
    std::printf("[ bench    ] bench_lista_jednostek: ratio %s %.2f (the list of %d units %.2f ms / bare SQL %.2f ms, "
                "medians of %d)\n",
                testing_support::engineName().toUtf8().constData(), ms / mg, liczbaJednostek, ms, mg, przebiegi);
}

} // namespace
