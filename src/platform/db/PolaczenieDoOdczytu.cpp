#include "platform/db/PolaczenieDoOdczytu.h"

#include "platform/db/KlientFirebird.h"
#include "platform/db/Params.h"
#include "platform/db/SqlExec_p.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThread>
#include <QTime>

#include <algorithm>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <sqlite3.h>
#include <thread>
#include <vector>

namespace db {

namespace {

using Zegar = std::chrono::steady_clock;

QString odmowaZapisu()
{
    return QStringLiteral("Polecenie może tylko odczytywać dane: zmieniałoby je albo nie jest jednym poleceniem SELECT. "
                          "Nie wykonano go.");
}

QString poCzasieOdczytu() { return QStringLiteral("Zapytanie przerwano: przekroczyło czas wykonania."); }

QString ponadPamiecOdczytu(qint64 granica)
{
    return QStringLiteral("Zapytanie przerwano: jego wynik zająłby więcej niż %1 MB pamięci.").arg(granica / (1024 * 1024));
}

// A generator moves outside any transaction: no rollback gives it back.
bool ruszaGenerator(const QString &sql)
{
    const QStringList w = sql::words(sql);
    for (qsizetype i = 0; i < w.size(); ++i) {
        if (w.at(i) == QLatin1String("GEN_ID"))
            return true;
        if (w.at(i) == QLatin1String("NEXT") && w.value(i + 1) == QLatin1String("VALUE") && w.value(i + 2) == QLatin1String("FOR"))
            return true;
    }
    return false;
}

QString zaDlugi(qsizetype znakow, qsizetype najwyzej)
{
    return QStringLiteral("Zapytanie ma %1 znaków, a może mieć najwyżej %2; nie wykonano go.").arg(znakow).arg(najwyzej);
}

QString zaGleboki()
{
    return QStringLiteral("Zapytanie ma nawiasy zagnieżdżone na więcej niż %1 poziomów; nie wykonano go.")
        .arg(PolaczenieDoOdczytu::NajglebszeNawiasy);
}

// What a statement takes in the program, near enough for a bound: each value
// as it is held (its place in a row and, of a text or bytes, its data with
// a header; a text two bytes a character), what the caller makes of it, and
// what the storage itself holds beyond what it held when the statement began
// (`obce`). A value is counted before it is made.
class LicznikPamieci {
public:
    explicit LicznikPamieci(const PolaczenieDoOdczytu::Granice &g)
        : m_granica(g.pamiec), m_kopie(1 + std::max(g.kopieWartosci, 0)), m_narzut(std::max<qint64>(g.narzutWartosci, 0))
    {
    }
    std::function<qint64()> obce;

    // A value of `dane` bytes of data (0: a number, a date...).
    void wartosc(qint64 dane)
    {
        dodaj(kMiejsceWartosci + m_narzut + (dane > 0 ? (dane + kNaglowek) * m_kopie : 0));
    }
    void wiersz() { dodaj(kMiejsceWiersza); }
    qint64 granica() const { return m_granica; }

private:
    static constexpr qint64 kMiejsceWartosci = 32;   // a QVariant in a list
    static constexpr qint64 kNaglowek = 32;          // of an array's data, with the allocator's own
    static constexpr qint64 kMiejsceWiersza = 64;    // a row's list in the list of rows
    void dodaj(qint64 bajty)
    {
        if (m_granica <= 0)
            return;
        const qint64 inne = obce ? std::max<qint64>(obce(), 0) : 0;
        if (m_zajete + bajty + inne > m_granica)
            throw EPonadGranice(ponadPamiecOdczytu(m_granica));
        m_zajete += bajty;
    }

    qint64 m_granica;
    qint64 m_kopie;
    qint64 m_narzut;
    qint64 m_zajete = 0;
};

// Runs `praca` on a thread of its own with a stack of `stos` bytes and waits
// for it; what it throws is thrown here.
template <typename Wynik, typename Praca>
Wynik naWlasnymStosie(unsigned stos, Praca &&praca)
{
    Wynik wynik;
    std::exception_ptr blad;
    std::unique_ptr<QThread> watek(QThread::create([&] {
        try {
            wynik = praca();
        } catch (...) {
            blad = std::current_exception();
        }
    }));
    watek->setStackSize(stos);
    watek->start();
    watek->wait();
    if (blad)
        std::rethrow_exception(blad);
    return wynik;
}

// ---- SQLite ------------------------------------------------------------------------------------------------

// What a statement may do: read tables, call functions, nothing else.
int tylkoOdczytSqlite(void *, int akcja, const char *, const char *, const char *, const char *)
{
    switch (akcja) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    default:
        return SQLITE_DENY;
    }
}

int poTerminieSqlite(void *termin) { return Zegar::now() >= *static_cast<const Zegar::time_point *>(termin) ? 1 : 0; }

bool odmowaSqlite(int kod)
{
    const int k = kod & 0xff;
    return k == SQLITE_AUTH || k == SQLITE_READONLY;
}

QVariant wartoscSqlite(sqlite3_stmt *st, int i, const FieldDef &typ, bool znany, LicznikPamieci &pamiec)
{
    QVariant surowa;
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL: pamiec.wartosc(0); return {};
    case SQLITE_INTEGER: pamiec.wartosc(0); surowa = qint64(sqlite3_column_int64(st, i)); break;
    case SQLITE_FLOAT: pamiec.wartosc(0); surowa = sqlite3_column_double(st, i); break;
    case SQLITE_BLOB: {
        // Counted before the copy is made.
        const void *dane = sqlite3_column_blob(st, i);
        const int n = sqlite3_column_bytes(st, i);
        pamiec.wartosc(n);
        surowa = QByteArray(static_cast<const char *>(dane), n);
        break;
    }
    default: {
        const auto *dane = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
        const int n = sqlite3_column_bytes(st, i);
        pamiec.wartosc(2 * qint64(n));   // at most a character a byte, two bytes a character
        surowa = QString::fromUtf8(dane, n);
    }
    }
    return znany ? detail::fromStorage(surowa, typ.type) : surowa;
}

void wiazSqlite(sqlite3_stmt *st, int nr, const QVariant &wartosc)
{
    const QVariant v = detail::toStorage(Engine::SQLite, wartosc);
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(st, nr);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort:
        sqlite3_bind_int64(st, nr, v.toLongLong());
        return;
    case QMetaType::Double: case QMetaType::Float:
        sqlite3_bind_double(st, nr, v.toDouble());
        return;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob64(st, nr, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text64(st, nr, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    }
}

// ---- server ------------------------------------------------------------------------------------------------

// An XSQLDA of a number of variables, with the place of their values.
class Deskryptor {
public:
    explicit Deskryptor(int n) { przydziel(n); }
    XSQLDA *da() { return reinterpret_cast<XSQLDA *>(m_pamiec.data()); }
    void przydziel(int n)
    {
        n = std::max(n, 1);
        m_pamiec.assign(XSQLDA_LENGTH(n), 0);
        da()->version = SQLDA_VERSION1;
        da()->sqln = ISC_SHORT(n);
    }
    // Each variable's value and NULL flag, as its described type takes them.
    void miejscaWartosci()
    {
        m_dane.assign(size_t(da()->sqld), {});
        m_null.assign(size_t(da()->sqld), 0);
        for (int i = 0; i < da()->sqld; ++i) {
            XSQLVAR &v = da()->sqlvar[i];
            const int typ = v.sqltype & ~1;
            m_dane[size_t(i)].resize(size_t(v.sqllen) + (typ == SQL_VARYING ? 2 : 0) + 8);
            v.sqldata = m_dane[size_t(i)].data();
            v.sqlind = &m_null[size_t(i)];
        }
    }
    std::vector<char> &dane(int i) { return m_dane[size_t(i)]; }
    short &null(int i) { return m_null[size_t(i)]; }
    void przygotujWejscia()
    {
        m_dane.assign(size_t(da()->sqld), {});
        m_null.assign(size_t(da()->sqld), 0);
    }

private:
    std::vector<char> m_pamiec;
    std::vector<std::vector<char>> m_dane;
    std::vector<short> m_null;
};

constexpr ISC_SHORT kZnakiUtf8 = 4;   // the UTF8 character set of the server
const QDate kPoczatekDatSerwera(1858, 11, 17);

template <typename T>
void zapisz(std::vector<char> &miejsce, const T &wartosc)
{
    miejsce.resize(sizeof(T));
    std::memcpy(miejsce.data(), &wartosc, sizeof(T));
}

// A parameter's value as the client sends it: numbers, dates and times in
// their own types, everything else as UTF-8 text (the server converts it to
// the parameter's type).
void ustawWejscie(XSQLVAR &v, std::vector<char> &miejsce, short &null, const QVariant &wartosc)
{
    const QVariant w = detail::toStorage(Engine::Firebird, wartosc);
    v.sqlscale = 0;
    null = 0;
    v.sqlind = &null;
    if (!w.isValid() || w.isNull()) {
        null = -1;
        miejsce.assign(size_t(v.sqllen) + 8, 0);
        v.sqltype = ISC_SHORT(v.sqltype | 1);
        v.sqldata = miejsce.data();
        return;
    }
    switch (w.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort:
        v.sqltype = SQL_INT64 | 1;
        v.sqllen = 8;
        zapisz(miejsce, ISC_INT64(w.toLongLong()));
        break;
    case QMetaType::Double: case QMetaType::Float:
        v.sqltype = SQL_DOUBLE | 1;
        v.sqllen = 8;
        zapisz(miejsce, w.toDouble());
        break;
    case QMetaType::QDate:
        v.sqltype = SQL_TYPE_DATE | 1;
        v.sqllen = sizeof(ISC_DATE);
        zapisz(miejsce, ISC_DATE(kPoczatekDatSerwera.daysTo(w.toDate())));
        break;
    case QMetaType::QTime:
        v.sqltype = SQL_TYPE_TIME | 1;
        v.sqllen = sizeof(ISC_TIME);
        zapisz(miejsce, ISC_TIME(w.toTime().msecsSinceStartOfDay() * 10));
        break;
    case QMetaType::QDateTime: {
        const QDateTime d = w.toDateTime();
        v.sqltype = SQL_TIMESTAMP | 1;
        v.sqllen = sizeof(ISC_TIMESTAMP);
        zapisz(miejsce, ISC_TIMESTAMP{ISC_DATE(kPoczatekDatSerwera.daysTo(d.date())),
                                      ISC_TIME(d.time().msecsSinceStartOfDay() * 10)});
        break;
    }
    default: {
        const QByteArray t = w.toString().toUtf8();
        if (t.size() > 32000)
            throw EDatabaseError(QStringLiteral("Wartość parametru zapytania jest za długa (%1 bajtów).").arg(t.size()));
        v.sqltype = SQL_VARYING | 1;
        v.sqlsubtype = kZnakiUtf8;
        v.sqllen = ISC_SHORT(t.size());
        miejsce.resize(size_t(t.size()) + 2);
        const ISC_SHORT n = ISC_SHORT(t.size());
        std::memcpy(miejsce.data(), &n, 2);
        std::memcpy(miejsce.data() + 2, t.constData(), size_t(t.size()));
    }
    }
    v.sqldata = miejsce.data();
}

template <typename T>
T odczytaj(const char *p)
{
    T w;
    std::memcpy(&w, p, sizeof(T));
    return w;
}

QVariant liczbaZeSkala(qint64 w, int skala)
{
    if (skala >= 0)
        return QVariant(qlonglong(w));
    return double(w) / std::pow(10.0, -skala);
}

// Whether the status vector carries the error `kod` anywhere.
bool maKod(const ISC_STATUS *st, ISC_STATUS kod)
{
    for (const ISC_STATUS *p = st; *p != isc_arg_end;) {
        const ISC_STATUS rodzaj = *p++;
        if (rodzaj == isc_arg_cstring) {
            p += 2;
            continue;
        }
        if (rodzaj == isc_arg_gds && *p == kod)
            return true;
        ++p;
    }
    return false;
}

// Interrupts the attachment's statement when its deadline comes.
class StraznikCzasu {
public:
    StraznikCzasu(const firebird::Klient &k, isc_db_handle *baza, Zegar::time_point termin)
    {
        if (termin == Zegar::time_point::max())
            return;
        m_watek = std::thread([this, &k, baza, termin] {
            std::unique_lock<std::mutex> blokada(m_mutex);
            if (m_warunek.wait_until(blokada, termin, [this] { return m_koniec; }))
                return;
            ISC_STATUS_ARRAY st{};
            k.cancel_operation(st, baza, fb_cancel_raise);
            m_przerwal = true;
        });
    }
    ~StraznikCzasu() { zakoncz(); }
    StraznikCzasu(const StraznikCzasu &) = delete;
    StraznikCzasu &operator=(const StraznikCzasu &) = delete;

    // Stops watching; true when the statement was interrupted.
    bool zakoncz()
    {
        if (m_watek.joinable()) {
            {
                const std::lock_guard<std::mutex> blokada(m_mutex);
                m_koniec = true;
            }
            m_warunek.notify_all();
            m_watek.join();
        }
        return m_przerwal;
    }

private:
    std::thread m_watek;
    std::mutex m_mutex;
    std::condition_variable m_warunek;
    bool m_koniec = false;
    bool m_przerwal = false;
};

} // namespace

struct PolaczenieDoOdczytu::Impl {
    ConnectionSettings ustawienia;
    sqlite3 *lite = nullptr;
    isc_db_handle fb = 0;

    ~Impl()
    {
        if (lite)
            sqlite3_close_v2(lite);
        rozlaczSerwer();
    }

    // ---- SQLite ----
    void polaczSqlite()
    {
        if (lite)
            return;
        const QByteArray plik = QFile::encodeName(QFileInfo(ustawienia.path).absoluteFilePath());
        sqlite3 *h = nullptr;
        int rc = sqlite3_open_v2(plik.constData(), &h, SQLITE_OPEN_READONLY, nullptr);
        try {
            if (rc == SQLITE_OK)
                rc = sqlite3_exec(h, "PRAGMA query_only = 1", nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK)
                throw EDBEngineError(QStringLiteral("Otwarcie bazy danych %1 do odczytu: %2")
                                         .arg(ustawienia.path, QString::fromUtf8(h ? sqlite3_errmsg(h) : "")),
                                     EDBEngineError::Unknown, QString::number(rc));
            detail::installSqliteExtensions(h);
        } catch (...) {
            sqlite3_close_v2(h);
            throw;
        }
        sqlite3_set_authorizer(h, tylkoOdczytSqlite, nullptr);
        lite = h;
    }

    [[noreturn]] void bladSqlite(int rc, const QString &sql, qint64 granica = 0)
    {
        if (odmowaSqlite(rc))
            throw EZapisOdrzucony(odmowaZapisu());
        if ((rc & 0xff) == SQLITE_INTERRUPT)
            throw EPonadGranice(poCzasieOdczytu());
        if (granica > 0 && ((rc & 0xff) == SQLITE_TOOBIG || (rc & 0xff) == SQLITE_NOMEM))
            throw EPonadGranice(ponadPamiecOdczytu(granica));
        QString tekst = QString::fromUtf8(sqlite3_errmsg(lite)) + QStringLiteral("\r\n") + sql;
        const int k = rc & 0xff;
        const bool zajeta = k == SQLITE_BUSY || k == SQLITE_LOCKED;
        if (zajeta)
            tekst = QStringLiteral("Baza danych jest zajęta: zapisuje w niej inny program lub inna stacja robocza. "
                                   "Spróbuj ponownie za chwilę.\r\n")
                    + tekst;
        throw EDBEngineError(tekst, zajeta ? EDBEngineError::LockConflict : EDBEngineError::Unknown, QString::number(rc));
    }

    Wynik czytajSqlite(const QString &sql, const QVariantList &wartosci, const Granice &granice)
    {
        polaczSqlite();
        LicznikPamieci pamiec(granice);
        // The deadline: checked as the statement runs, and the wait for another
        // program's write held to it.
        sqlite3_progress_handler(lite, 1000, poTerminieSqlite, const_cast<Zegar::time_point *>(&granice.termin));
        qint64 czekaj = 10000;
        if (granice.termin != Zegar::time_point::max())
            czekaj = std::clamp<qint64>(
                std::chrono::duration_cast<std::chrono::milliseconds>(granice.termin - Zegar::now()).count(), 0, czekaj);
        sqlite3_busy_timeout(lite, int(czekaj));
        // No text or bytes the library makes may be longer than half the
        // bound (a copy of it would take the rest), and all the library holds
        // for the statement beyond what it held before, with the rows
        // counted, stays within the bound: the heap's limit is the library's
        // for the whole program, so it is set only while the statement works
        // and put back after it.
        sqlite3_limit(lite, SQLITE_LIMIT_LENGTH,
                      granice.pamiec > 0 ? int(std::clamp<qint64>(granice.pamiec / 2, 1, 1000000000)) : 1000000000);
        const sqlite3_int64 limitWczesniej = sqlite3_hard_heap_limit64(-1);
        const sqlite3_int64 naPoczatku = sqlite3_memory_used();
        if (granice.pamiec > 0) {
            sqlite3_hard_heap_limit64(naPoczatku + granice.pamiec);
            pamiec.obce = [naPoczatku] { return qint64(sqlite3_memory_used() - naPoczatku); };
        }
        sqlite3_stmt *st = nullptr;
        struct Sprzatanie {
            sqlite3 *h;
            sqlite3_stmt *&st;
            bool limit;
            sqlite3_int64 limitWczesniej;
            ~Sprzatanie()
            {
                sqlite3_finalize(st);
                sqlite3_progress_handler(h, 0, nullptr, nullptr);
                if (limit)
                    sqlite3_hard_heap_limit64(limitWczesniej);
            }
        } sprzatanie{lite, st, granice.pamiec > 0, limitWczesniej};

        const QByteArray tekst = sql.toUtf8();
        const char *reszta = nullptr;
        int rc = sqlite3_prepare_v2(lite, tekst.constData(), int(tekst.size()), &st, &reszta);
        if (rc != SQLITE_OK)
            bladSqlite(rc, sql, granice.pamiec);
        if (!st || !sqlite3_stmt_readonly(st) || sqlite3_column_count(st) == 0)
            throw EZapisOdrzucony(odmowaZapisu());
        // A second statement after the first is refused as well, whatever it is.
        if (reszta && *reszta) {
            sqlite3_stmt *druga = nullptr;
            const int rcDrugiej = sqlite3_prepare_v2(lite, reszta, -1, &druga, nullptr);
            const bool jest = rcDrugiej != SQLITE_OK || druga != nullptr;
            sqlite3_finalize(druga);
            if (jest)
                throw EZapisOdrzucony(odmowaZapisu());
        }
        const int parametrow = sqlite3_bind_parameter_count(st);
        for (int i = 0; i < parametrow; ++i)
            wiazSqlite(st, i + 1, wartosci.value(i));

        Wynik wynik;
        const int n = sqlite3_column_count(st);
        QVector<FieldDef> typy;
        QVector<bool> znane;
        for (int i = 0; i < n; ++i) {
            wynik.kolumny << QString::fromUtf8(sqlite3_column_name(st, i));
            const char *dekl = sqlite3_column_decltype(st, i);
            bool znany = false;
            typy << fieldOfDeclaredType(wynik.kolumny.last(), dekl ? QString::fromUtf8(dekl) : QString(), &znany);
            znane << znany;
        }
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            pamiec.wiersz();
            QVariantList w;
            w.reserve(n);
            for (int i = 0; i < n; ++i)
                w << wartoscSqlite(st, i, typy.at(i), znane.at(i), pamiec);
            wynik.wiersze << w;
        }
        if (rc != SQLITE_DONE)
            bladSqlite(rc, sql, granice.pamiec);
        return wynik;
    }

    // ---- server ----
    // The names a statement may not use (upper-case): the database's own
    // stored procedures, functions and packages, and the views that move a
    // generator or are built on one of those (through other views too).
    // Read once per attachment.
    std::optional<QSet<QString>> zakazaneSerwera;

    const QSet<QString> &zakazaneNaSerwerze()
    {
        if (zakazaneSerwera)
            return *zakazaneSerwera;
        QSet<QString> zakazane;
        const Wynik wlasne = czytajSerwer(
            QStringLiteral("SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                           "UNION ALL SELECT TRIM(RDB$FUNCTION_NAME) FROM RDB$FUNCTIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                           "UNION ALL SELECT TRIM(RDB$PACKAGE_NAME) FROM RDB$PACKAGES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"),
            {}, {});
        for (const QVariantList &w : wlasne.wiersze)
            zakazane.insert(w.value(0).toString().toUpper());
        // The views whose text moves a generator (the server does not list
        // a view's generators among its dependencies) or is not kept, and
        // those built on a name found bad, until no view is added.
        const Wynik widoki = czytajSerwer(
            QStringLiteral("SELECT TRIM(RDB$RELATION_NAME), RDB$VIEW_SOURCE FROM RDB$RELATIONS WHERE RDB$VIEW_BLR IS NOT NULL"),
            {}, {});
        for (const QVariantList &w : widoki.wiersze)
            if (w.value(1).isNull() || ruszaGenerator(w.value(1).toString()))
                zakazane.insert(w.value(0).toString().toUpper());
        const Wynik zaleznosci = czytajSerwer(
            QStringLiteral("SELECT TRIM(D.RDB$DEPENDENT_NAME), TRIM(D.RDB$DEPENDED_ON_NAME), D.RDB$DEPENDED_ON_TYPE "
                           "FROM RDB$DEPENDENCIES D JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = D.RDB$DEPENDENT_NAME "
                           "WHERE R.RDB$VIEW_BLR IS NOT NULL"),
            {}, {});
        for (bool dodany = true; dodany;) {
            dodany = false;
            for (const QVariantList &w : zaleznosci.wiersze) {
                const QString widok = w.value(0).toString().toUpper();
                if (!zakazane.contains(widok)
                    && (w.value(2).toInt() == 14 || zakazane.contains(w.value(1).toString().toUpper()))) {
                    zakazane.insert(widok);
                    dodany = true;
                }
            }
        }
        zakazaneSerwera = std::move(zakazane);
        return *zakazaneSerwera;
    }

    static const firebird::Klient &klient()
    {
        QString blad;
        const firebird::Klient *k = firebird::klient(&blad);
        if (!k)
            throw EDBEngineError(blad, EDBEngineError::Unknown);
        return *k;
    }

    void polaczSerwer()
    {
        if (fb)
            return;
        zakazaneSerwera.reset();
        const firebird::Klient &k = klient();
        const QByteArray dpb = firebird::parametryPolaczenia(ustawienia);
        const QByteArray sciezka = ustawienia.path.toUtf8();
        ISC_STATUS_ARRAY st{};
        {
            // The client library takes the signals that end the program for
            // itself when it connects: the program's handling comes back.
            const detail::ObslugaSygnalowProgramu obslugaProgramu;
            k.attach_database(st, 0, sciezka.constData(), &fb, ISC_SHORT(dpb.size()), dpb.constData());
        }
        detail::przywrocSygnalyProgramu();
        if (st[0] == 1 && st[1]) {
            fb = 0;
            throw EDBEngineError(QStringLiteral("Otwarcie bazy danych %1 do odczytu: %2").arg(ustawienia.path, firebird::tekstStatusu(k, st)),
                                 EDBEngineError::Unknown, QString::number(st[1]));
        }
    }

    void rozlaczSerwer()
    {
        if (!fb)
            return;
        if (const firebird::Klient *k = firebird::klient()) {
            ISC_STATUS_ARRAY st{};
            k->detach_database(st, &fb);
            detail::przywrocSygnalyProgramu();
        }
        fb = 0;
    }

    [[noreturn]] static void bladSerwera(const firebird::Klient &k, const ISC_STATUS *st, const QString &sql)
    {
        if (maKod(st, isc_read_only_trans))
            throw EZapisOdrzucony(odmowaZapisu());
        if (maKod(st, isc_cancelled))
            throw EPonadGranice(poCzasieOdczytu());
        throw EDBEngineError(firebird::tekstStatusu(k, st) + QStringLiteral("\r\n") + sql, EDBEngineError::Unknown,
                             QString::number(st[1]));
    }

    // The length of an open blob (bytes), -1 when the server does not say.
    static qint64 dlugoscBloba(const firebird::Klient &k, isc_blob_handle &blob)
    {
        const char pytanie[] = {isc_info_blob_total_length};
        char odpowiedz[32] = {};
        ISC_STATUS_ARRAY st{};
        if (k.blob_info(st, &blob, sizeof pytanie, pytanie, sizeof odpowiedz, odpowiedz) || odpowiedz[0] != isc_info_blob_total_length)
            return -1;
        const int dl = odczytaj<quint16>(odpowiedz + 1);
        if (dl == 4)
            return odczytaj<quint32>(odpowiedz + 3);
        if (dl == 8)
            return odczytaj<qint64>(odpowiedz + 3);
        return -1;
    }

    QVariant wartoscSerwera(const firebird::Klient &k, isc_tr_handle &tr, const XSQLVAR &v, LicznikPamieci &pamiec)
    {
        if ((v.sqltype & 1) && *v.sqlind < 0) {
            pamiec.wartosc(0);
            return {};
        }
        const char *p = v.sqldata;
        const int typ = v.sqltype & ~1;
        if (typ == SQL_TEXT || typ == SQL_VARYING)
            pamiec.wartosc(2 * qint64(v.sqllen));
        else if (typ != SQL_BLOB)
            pamiec.wartosc(0);
        switch (typ) {
        case SQL_TEXT: {
            qsizetype n = v.sqllen;
            if ((v.sqlsubtype & 0xff) == 1)
                return QByteArray(p, n);
            while (n > 0 && p[n - 1] == ' ')
                --n;
            return QString::fromUtf8(p, n);
        }
        case SQL_VARYING: {
            const auto n = odczytaj<ISC_SHORT>(p);
            if ((v.sqlsubtype & 0xff) == 1)
                return QByteArray(p + 2, n);
            return QString::fromUtf8(p + 2, n);
        }
        case SQL_SHORT: return liczbaZeSkala(odczytaj<ISC_SHORT>(p), v.sqlscale);
        case SQL_LONG: return liczbaZeSkala(odczytaj<ISC_LONG>(p), v.sqlscale);
        case SQL_INT64: return liczbaZeSkala(odczytaj<ISC_INT64>(p), v.sqlscale);
        case SQL_FLOAT: return double(odczytaj<float>(p));
        case SQL_DOUBLE: case SQL_D_FLOAT: return odczytaj<double>(p);
        case SQL_TYPE_DATE: return kPoczatekDatSerwera.addDays(odczytaj<ISC_DATE>(p));
        case SQL_TYPE_TIME: return QTime::fromMSecsSinceStartOfDay(int(odczytaj<ISC_TIME>(p) / 10));
        case SQL_TIMESTAMP: {
            const auto t = odczytaj<ISC_TIMESTAMP>(p);
            return QDateTime(kPoczatekDatSerwera.addDays(t.timestamp_date), QTime::fromMSecsSinceStartOfDay(int(t.timestamp_time / 10)));
        }
        case SQL_BOOLEAN: return *p != 0;
        case SQL_NULL: return {};
        case SQL_BLOB: {
            ISC_QUAD id = odczytaj<ISC_QUAD>(p);
            isc_blob_handle blob = 0;
            ISC_STATUS_ARRAY st{};
            if (k.open_blob2(st, &fb, &tr, &blob, &id, 0, nullptr))
                bladSerwera(k, st, QString());
            struct Zamkniecie {
                const firebird::Klient &k;
                isc_blob_handle &blob;
                ~Zamkniecie()
                {
                    ISC_STATUS_ARRAY z{};
                    if (blob)
                        k.close_blob(z, &blob);
                }
            } zamkniecie{k, blob};
            // Its length is counted before a byte of it is read (a text
            // held twice: its bytes, then its characters).
            const bool tekst = v.sqlsubtype == 1;
            const qint64 dlugosc = dlugoscBloba(k, blob);
            if (dlugosc >= 0)
                pamiec.wartosc(tekst ? 3 * dlugosc : dlugosc);
            QByteArray dane;
            if (dlugosc > 0)
                dane.reserve(qsizetype(dlugosc));
            char kawalek[16384];
            for (;;) {
                unsigned short kawalka = 0;
                const ISC_STATUS r = k.get_segment(st, &blob, &kawalka, sizeof kawalek, kawalek);
                if (r != 0 && r != isc_segment)
                    break;
                if (dlugosc < 0)
                    pamiec.wartosc(tekst ? 3 * qint64(kawalka) : kawalka);
                else if (dane.size() + kawalka > dlugosc)
                    throw EPonadGranice(ponadPamiecOdczytu(pamiec.granica()));
                dane.append(kawalek, kawalka);
            }
            if (st[1] != isc_segstr_eof)
                bladSerwera(k, st, QString());
            if (tekst)
                return QString::fromUtf8(dane);
            return dane;
        }
        default:
            throw EDatabaseError(QStringLiteral("Kolumna %1 wyniku ma typ, którego program nie odczytuje.")
                                     .arg(QString::fromUtf8(v.aliasname, v.aliasname_length)));
        }
    }

    Wynik czytajSerwer(const QString &sql, const QVariantList &wartosci, const Granice &granice,
                       const QStringList &nazwy = {})
    {
        const firebird::Klient &k = klient();
        polaczSerwer();
        if (!nazwy.isEmpty()) {
            const QSet<QString> &zakazane = zakazaneNaSerwerze();
            for (const QString &n : nazwy)
                if (zakazane.contains(n.toUpper()))
                    throw EZapisOdrzucony(odmowaZapisu());
        }
        LicznikPamieci pamiec(granice);
        ISC_STATUS_ARRAY st{};
        isc_tr_handle tr = 0;
        isc_stmt_handle stmt = 0;
        // A read-only transaction: the server refuses any change of data in it.
        static const char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                                   isc_tpb_nowait};
        if (k.start_transaction(st, &tr, 1, &fb, static_cast<unsigned short>(sizeof tpb), tpb)) {
            detail::przywrocSygnalyProgramu();
            bladSerwera(k, st, sql);
        }
        StraznikCzasu straznik(k, &fb, granice.termin);
        bool przerwany = false;
        struct Sprzatanie {
            Impl &impl;
            const firebird::Klient &k;
            isc_tr_handle &tr;
            isc_stmt_handle &stmt;
            StraznikCzasu &straznik;
            bool &przerwany;
            ~Sprzatanie()
            {
                ISC_STATUS_ARRAY s{};
                if (stmt)
                    k.dsql_free_statement(s, &stmt, DSQL_drop);
                if (tr)
                    k.rollback_transaction(s, &tr);
                // An interruption that came as the statement ended could
                // still reach the next one: the attachment goes with it.
                if (straznik.zakoncz() || przerwany)
                    impl.rozlaczSerwer();
                detail::przywrocSygnalyProgramu();
            }
        } sprzatanie{*this, k, tr, stmt, straznik, przerwany};
        auto sprawdz = [&](ISC_STATUS r) {
            if (r) {
                przerwany = maKod(st, isc_cancelled);
                bladSerwera(k, st, sql);
            }
        };

        const QByteArray tekst = sql.toUtf8();
        sprawdz(k.dsql_allocate_statement(st, &fb, &stmt));
        Deskryptor wyjscie(20);
        sprawdz(k.dsql_prepare(st, &tr, &stmt, 0, tekst.constData(), SQL_DIALECT_V6, wyjscie.da()));
        if (wyjscie.da()->sqld > wyjscie.da()->sqln) {
            wyjscie.przydziel(wyjscie.da()->sqld);
            sprawdz(k.dsql_describe(st, &stmt, SQLDA_VERSION1, wyjscie.da()));
        }
        // Only what the server itself calls a SELECT: not one that locks its
        // rows, not a block or a procedure.
        const char pytanie[] = {isc_info_sql_stmt_type};
        char odpowiedz[16] = {};
        sprawdz(k.dsql_sql_info(st, &stmt, sizeof pytanie, pytanie, sizeof odpowiedz, odpowiedz));
        int typ = -1;
        if (odpowiedz[0] == isc_info_sql_stmt_type) {
            const int dl = odczytaj<quint16>(odpowiedz + 1);
            typ = dl == 4 ? int(odczytaj<qint32>(odpowiedz + 3)) : dl == 2 ? int(odczytaj<qint16>(odpowiedz + 3)) : dl == 1 ? odpowiedz[3] : -1;
        }
        if (typ != isc_info_sql_stmt_select || wyjscie.da()->sqld == 0)
            throw EZapisOdrzucony(odmowaZapisu());

        Deskryptor wejscie(std::max<int>(int(wartosci.size()), 1));
        sprawdz(k.dsql_describe_bind(st, &stmt, SQLDA_VERSION1, wejscie.da()));
        if (wejscie.da()->sqld > wejscie.da()->sqln) {
            wejscie.przydziel(wejscie.da()->sqld);
            sprawdz(k.dsql_describe_bind(st, &stmt, SQLDA_VERSION1, wejscie.da()));
        }
        wejscie.przygotujWejscia();
        for (int i = 0; i < wejscie.da()->sqld; ++i)
            ustawWejscie(wejscie.da()->sqlvar[i], wejscie.dane(i), wejscie.null(i), wartosci.value(i));
        wyjscie.miejscaWartosci();
        sprawdz(k.dsql_execute(st, &tr, &stmt, SQLDA_VERSION1, wejscie.da()->sqld ? wejscie.da() : nullptr));

        Wynik wynik;
        const int n = wyjscie.da()->sqld;
        for (int i = 0; i < n; ++i) {
            const XSQLVAR &v = wyjscie.da()->sqlvar[i];
            wynik.kolumny << QString::fromUtf8(v.aliasname, v.aliasname_length);
        }
        ISC_STATUS r = 0;
        while ((r = k.dsql_fetch(st, &stmt, SQLDA_VERSION1, wyjscie.da())) == 0) {
            pamiec.wiersz();
            QVariantList w;
            w.reserve(n);
            for (int i = 0; i < n; ++i)
                w << wartoscSerwera(k, tr, wyjscie.da()->sqlvar[i], pamiec);
            wynik.wiersze << w;
        }
        if (r != 100)
            sprawdz(r);
        return wynik;
    }
};

PolaczenieDoOdczytu::PolaczenieDoOdczytu(const ConnectionSettings &ustawienia) : d(std::make_unique<Impl>())
{
    d->ustawienia = ustawienia;
}

PolaczenieDoOdczytu::~PolaczenieDoOdczytu() = default;

const ConnectionSettings &PolaczenieDoOdczytu::ustawienia() const { return d->ustawienia; }

namespace {

// The checks of a text before it goes to the storage; the names it uses.
QStringList sprawdzTekst(const QString &sql, qsizetype najdluzszy)
{
    if (sql.size() > najdluzszy)
        throw EDatabaseError(zaDlugi(sql.size(), najdluzszy));
    if (sql::nestingDepth(sql) > PolaczenieDoOdczytu::NajglebszeNawiasy)
        throw EDatabaseError(zaGleboki());
    if (ruszaGenerator(sql) || sql::secondStatement(sql))
        throw EZapisOdrzucony(odmowaZapisu());
    return sql::words(sql) + sql::quotedNames(sql);
}

} // namespace

void PolaczenieDoOdczytu::sprawdz(const QString &sql, qsizetype najdluzszy)
{
    const QStringList uzyte = sprawdzTekst(sql, najdluzszy);
    if (d->ustawienia.engine == Engine::SQLite)
        return;
    naWlasnymStosie<bool>(StosSerwera, [&] {
        d->polaczSerwer();
        const QSet<QString> &zakazane = d->zakazaneNaSerwerze();
        for (const QString &n : uzyte)
            if (zakazane.contains(n.toUpper()))
                throw EZapisOdrzucony(odmowaZapisu());
        return true;
    });
}

PolaczenieDoOdczytu::Wynik PolaczenieDoOdczytu::czytaj(const QString &sql, const std::function<QVariant(const QString &)> &wartosc,
                                                       const Granice &granice)
{
    // The names the statement uses, for the objects it may not name.
    const QStringList uzyte = sprawdzTekst(sql, NajdluzszyTekst);
    QStringList nazwy;
    const QString tekst = sql::positional(sql, &nazwy);
    QVariantList wartosci;
    for (const QString &n : std::as_const(nazwy))
        wartosci << (wartosc ? wartosc(n) : QVariant());
    if (d->ustawienia.engine == Engine::SQLite)
        return d->czytajSqlite(tekst, wartosci, granice);
    return naWlasnymStosie<Wynik>(StosSerwera, [&] { return d->czytajSerwer(tekst, wartosci, granice, uzyte); });
}

} // namespace db
