#include "platform/db/PolaczenieDoOdczytu.h"

#include "platform/db/KlientFirebird.h"
#include "platform/db/Params.h"
#include "platform/db/SqlExec_p.h"
#include "platform/db/Statement.h"
#include "platform/db/StraznikSerwera_p.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDriver>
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
// SQLite has none; a text that would move one is told as the server tells it.
bool ruszaGenerator(const QString &sql, sql::Dialect dialekt)
{
    const QStringList w = sql::words(sql, dialekt);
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

// What SQLite's parser refuses of a text by its own bounds, as the program
// tells it: the start of SQLite's message and the program's words.
QString granicaParsera(const QString &komunikat)
{
    static const struct {
        const char *sqlite;
        const char *tekst;
    } granice[] = {
        {"parser stack overflow",
         "Zapytanie jest zagnieżdżone zbyt głęboko (nawiasy, CASE, NOT, znaki liczb albo podzapytania jedne w drugich); "
         "nie wykonano go."},
        {"Expression tree is too large",
         "Zapytanie ma wyrażenie głębsze niż 1000 poziomów (działania jedno w drugim, np. 1000 warunków połączonych "
         "AND); nie wykonano go."},
        {"too many terms in compound SELECT", "Zapytanie łączy więcej niż 500 poleceń SELECT; nie wykonano go."},
        {"too many FROM clause terms", "Zapytanie ma w FROM więcej niż 200 tabel; nie wykonano go."},
        {"too many arguments on function", "Zapytanie podaje funkcji więcej niż 127 argumentów; nie wykonano go."},
    };
    for (const auto &g : granice)
        if (komunikat.startsWith(QLatin1String(g.sqlite)))
            return QString::fromUtf8(g.tekst);
    return QString();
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

// What a statement may do: read tables but the users' one, call functions,
// nothing else. `uzytkownicy` (a bool) is set when it would read the users'
// table (directly, through a view or a subquery alike).
int tylkoOdczytSqlite(void *uzytkownicy, int akcja, const char *tabela, const char *, const char *, const char *)
{
    switch (akcja) {
    case SQLITE_READ:
        if (tabela && QString::fromUtf8(tabela).compare(PolaczenieDoOdczytu::tabelaUzytkownikow(), Qt::CaseInsensitive) == 0) {
            if (uzytkownicy)
                *static_cast<bool *>(uzytkownicy) = true;
            return SQLITE_DENY;
        }
        return SQLITE_OK;
    case SQLITE_SELECT:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    default:
        return SQLITE_DENY;
    }
}

QString odmowaUzytkownikow()
{
    return QStringLiteral("Zapytanie odczytywałoby tabelę %1 użytkowników programu (ich hasła): takiego zapytania program "
                          "nie wykonuje. Nie wykonano go.")
        .arg(PolaczenieDoOdczytu::tabelaUzytkownikow());
}

// The text parsed by SQLite on a database of its own (nothing is run): a
// bound of its parser the text passes refuses it, on either storage.
void parserSqlite(sqlite3 *&sedzia, const QString &sql)
{
    if (!sedzia && sqlite3_open_v2(":memory:", &sedzia, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(sedzia);
        sedzia = nullptr;
        throw EDatabaseError(QStringLiteral("Nie można sprawdzić tekstu zapytania: brak pamięci."));
    }
    const QByteArray tekst = sql.toUtf8();
    sqlite3_stmt *st = nullptr;
    const int rc = sqlite3_prepare_v2(sedzia, tekst.constData(), int(tekst.size()), &st, nullptr);
    sqlite3_finalize(st);
    if (rc == SQLITE_OK)
        return;
    const QString granica = granicaParsera(QString::fromUtf8(sqlite3_errmsg(sedzia)));
    if (!granica.isEmpty())
        throw EDatabaseError(granica);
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

// The text arguments that follow the error `kod` in the status vector.
QStringList argumentyKodu(const ISC_STATUS *st, ISC_STATUS kod)
{
    QStringList out;
    bool po = false;
    for (const ISC_STATUS *p = st; *p != isc_arg_end;) {
        const ISC_STATUS rodzaj = *p++;
        if (rodzaj == isc_arg_gds) {
            if (po)
                break;
            po = *p == kod;
        } else if (po && rodzaj == isc_arg_string) {
            out << QString::fromUtf8(reinterpret_cast<const char *>(*p));
        } else if (po && rodzaj == isc_arg_cstring) {
            out << QString::fromUtf8(reinterpret_cast<const char *>(p[1]), int(p[0]));
        }
        p += rodzaj == isc_arg_cstring ? 2 : 1;
    }
    return out;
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
    sqlite3 *sedzia = nullptr;   // parses the texts (parserSqlite)
    isc_db_handle fb = 0;
    int ostatniaOdpowiedz = 0;   // OdpowiedzSerwera of the last refused attachment
    // Server: the attachment is the database's reader's; the database's views.
    bool czytelnik = false;
    QSet<QString> widokiSerwera;

    ~Impl()
    {
        if (lite)
            sqlite3_close_v2(lite);
        if (sedzia)
            sqlite3_close_v2(sedzia);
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

    [[noreturn]] static void bladSqlite(sqlite3 *h, int rc, const QString &sql, qint64 granica = 0, bool uzytkownicy = false)
    {
        if (uzytkownicy)
            throw ETabelaUzytkownikow(odmowaUzytkownikow());
        if (odmowaSqlite(rc))
            throw EZapisOdrzucony(odmowaZapisu());
        if ((rc & 0xff) == SQLITE_INTERRUPT)
            throw EPonadGranice(poCzasieOdczytu());
        if (granica > 0 && ((rc & 0xff) == SQLITE_TOOBIG || (rc & 0xff) == SQLITE_NOMEM))
            throw EPonadGranice(ponadPamiecOdczytu(granica));
        QString tekst = QString::fromUtf8(sqlite3_errmsg(h)) + QStringLiteral("\r\n") + sql;
        const int k = rc & 0xff;
        const bool zajeta = k == SQLITE_BUSY || k == SQLITE_LOCKED;
        if (zajeta)
            tekst = QStringLiteral("Baza danych jest zajęta: zapisuje w niej inny program lub inna stacja robocza. "
                                   "Spróbuj ponownie za chwilę.\r\n")
                    + tekst;
        throw EDBEngineError(tekst, zajeta ? EDBEngineError::LockConflict : EDBEngineError::Unknown, QString::number(rc));
    }

    // On the connection's own file, or (`obcy`) on the program's own
    // connection `h`, in its transaction: then the authorizer is set for the
    // statement only, and the wait for another program's write is the
    // program's.
    Wynik czytajSqlite(sqlite3 *h, bool obcy, const QString &sql, const QVariantList &wartosci, const Granice &granice)
    {
        LicznikPamieci pamiec(granice);
        // The deadline: checked as the statement runs, and the wait for another
        // program's write held to it.
        sqlite3_progress_handler(h, 1000, poTerminieSqlite, const_cast<Zegar::time_point *>(&granice.termin));
        if (!obcy) {
            qint64 czekaj = 10000;
            if (granice.termin != Zegar::time_point::max())
                czekaj = std::clamp<qint64>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(granice.termin - Zegar::now()).count(), 0, czekaj);
            sqlite3_busy_timeout(h, int(czekaj));
        }
        // Set for the statement: it tells whether the users' table was refused.
        bool uzytkownicy = false;
        sqlite3_set_authorizer(h, tylkoOdczytSqlite, &uzytkownicy);
        // No text or bytes the library makes may be longer than half the
        // bound (a copy of it would take the rest), and all the library holds
        // for the statement beyond what it held before, with the rows
        // counted, stays within the bound: the heap's limit is the library's
        // for the whole program, so it is set only while the statement works
        // and put back after it.
        const int dlugoscWczesniej = sqlite3_limit(
            h, SQLITE_LIMIT_LENGTH, granice.pamiec > 0 ? int(std::clamp<qint64>(granice.pamiec / 2, 1, 1000000000)) : 1000000000);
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
            bool obcy;
            int dlugoscWczesniej;
            ~Sprzatanie()
            {
                sqlite3_finalize(st);
                sqlite3_progress_handler(h, 0, nullptr, nullptr);
                if (limit)
                    sqlite3_hard_heap_limit64(limitWczesniej);
                sqlite3_set_authorizer(h, obcy ? nullptr : tylkoOdczytSqlite, nullptr);
                if (obcy)
                    sqlite3_limit(h, SQLITE_LIMIT_LENGTH, dlugoscWczesniej);
            }
        } sprzatanie{h, st, granice.pamiec > 0, limitWczesniej, obcy, dlugoscWczesniej};

        const QByteArray tekst = sql.toUtf8();
        const char *reszta = nullptr;
        int rc = sqlite3_prepare_v2(h, tekst.constData(), int(tekst.size()), &st, &reszta);
        if (rc != SQLITE_OK)
            bladSqlite(h, rc, sql, granice.pamiec, uzytkownicy);
        if (!st || !sqlite3_stmt_readonly(st) || sqlite3_column_count(st) == 0)
            throw EZapisOdrzucony(odmowaZapisu());
        // A second statement after the first is refused as well, whatever it is.
        if (reszta && *reszta) {
            sqlite3_stmt *druga = nullptr;
            const int rcDrugiej = sqlite3_prepare_v2(h, reszta, -1, &druga, nullptr);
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
            bladSqlite(h, rc, sql, granice.pamiec, uzytkownicy);
        return wynik;
    }

    // ---- server ----
    static const firebird::Klient &klient()
    {
        QString blad;
        const firebird::Klient *k = firebird::klient(&blad);
        if (!k)
            throw EDBEngineError(blad, EDBEngineError::Unknown);
        return *k;
    }

    // Attaches as `uzytkownik` (with the settings' password); false with the
    // server's status when it refuses.
    bool dolacz(const firebird::Klient &k, const QString &uzytkownik, const QString &rola, ISC_STATUS *st)
    {
        ConnectionSettings jako = ustawienia;
        jako.userName = uzytkownik;
        jako.role = rola;
        const QByteArray dpb = firebird::parametryPolaczenia(jako);
        const QByteArray sciezka = ustawienia.path.toUtf8();
        {
            // The client library takes the signals that end the program for
            // itself when it connects: the program's handling comes back.
            const detail::ObslugaSygnalowProgramu obslugaProgramu;
            k.attach_database(st, 0, sciezka.constData(), &fb, ISC_SHORT(dpb.size()), dpb.constData());
        }
        detail::przywrocSygnalyProgramu();
        if (st[0] == 1 && st[1]) {
            fb = 0;
            ostatniaOdpowiedz = int(firebird::rodzajOdpowiedzi(st));
            return false;
        }
        return true;
    }

    // Why the attachment cannot read for a rule (empty: it can): it must be
    // the reader's and able to do nothing but read the program's tables: no
    // right but SELECT on a table (no view) and none on the users' table, no
    // role, no object of its own, not the database's owner; and no right of
    // everyone's (PUBLIC) to change the database's tables, to run anything
    // of them or to read a view or the users' table.
    QString czegoBrakCzytelnikowi(const QString &czytelnikBazy)
    {
        const QString uzytkownicy = PolaczenieDoOdczytu::tabelaUzytkownikow();
        const Wynik w = czytajSerwer(
            QStringLiteral(
                "SELECT TRIM(CURRENT_USER), TRIM(CURRENT_ROLE), "
                "(SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = CURRENT_USER AND RDB$PRIVILEGE = 'M'), "
                "(SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = CURRENT_USER AND RDB$PRIVILEGE NOT IN ('S', 'M')), "
                "(SELECT COUNT(*) FROM RDB$USER_PRIVILEGES P JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = P.RDB$RELATION_NAME "
                " WHERE P.RDB$USER = CURRENT_USER AND P.RDB$PRIVILEGE = 'S' AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 "
                " AND R.RDB$VIEW_BLR IS NULL), "
                "(SELECT COUNT(*) FROM RDB$USER_PRIVILEGES P JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = P.RDB$RELATION_NAME "
                " WHERE P.RDB$USER IN (CURRENT_USER, 'PUBLIC') AND P.RDB$PRIVILEGE = 'S' AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 "
                " AND (R.RDB$VIEW_BLR IS NOT NULL OR TRIM(R.RDB$RELATION_NAME) = '%1')), "
                "(SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = 'PUBLIC' AND RDB$PRIVILEGE <> 'S' "
                " AND RDB$RELATION_NAME NOT STARTING WITH 'RDB$' AND RDB$RELATION_NAME NOT STARTING WITH 'MON$' "
                " AND RDB$RELATION_NAME NOT STARTING WITH 'SEC$'), "
                "(SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$OWNER_NAME = CURRENT_USER) "
                "+ (SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$OWNER_NAME = CURRENT_USER) "
                "+ (SELECT COUNT(*) FROM RDB$FUNCTIONS WHERE RDB$OWNER_NAME = CURRENT_USER) "
                "+ (SELECT COUNT(*) FROM RDB$PACKAGES WHERE RDB$OWNER_NAME = CURRENT_USER) "
                "+ (SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$OWNER_NAME = CURRENT_USER), "
                "(SELECT TRIM(MON$OWNER) FROM MON$DATABASE) "
                "FROM RDB$DATABASE")
                .arg(uzytkownicy),
            {}, {});
        if (w.wiersze.size() != 1)
            return QStringLiteral("nie można odczytać jego praw");
        const QVariantList &r = w.wiersze.first();
        const QString kto = r.value(0).toString().toUpper();
        if (kto != czytelnikBazy || kto == QLatin1String("SYSDBA") || r.value(8).toString().toUpper() == kto)
            return QStringLiteral("baza danych przyjęła go jako %1, administratora albo właściciela bazy").arg(kto);
        if (r.value(1).toString().toUpper() != QLatin1String("NONE") || r.value(2).toLongLong() > 0)
            return QStringLiteral("ma nadaną rolę");
        if (r.value(3).toLongLong() > 0)
            return QStringLiteral("ma prawa inne niż odczyt tabel (zmiany danych, wykonania procedur, użycia generatorów…)");
        if (r.value(5).toLongLong() > 0)
            return QStringLiteral("on albo wszyscy użytkownicy (PUBLIC) mogą odczytywać widoki bazy danych albo tabelę %1 "
                                  "użytkowników programu")
                .arg(uzytkownicy);
        if (r.value(6).toLongLong() > 0)
            return QStringLiteral("wszyscy użytkownicy (PUBLIC) mają w tej bazie danych prawa inne niż odczyt tabel");
        if (r.value(7).toLongLong() > 0)
            return QStringLiteral("jest właścicielem obiektów bazy danych");
        if (r.value(4).toLongLong() == 0)
            return QStringLiteral("nie ma prawa odczytu tabel tej bazy danych");
        return QString();
    }

    // The statements could not be run as the reader: why, and how to mend it.
    [[noreturn]] void bezCzytelnika(const QString &czytelnikBazy, const QString &powod) const
    {
        throw EBrakCzytelnika(
            QStringLiteral("Zapytania skryptu reguł nie wykonano: program wykonuje takie zapytania tylko jako użytkownik %1 "
                           "bazy danych, który może jedynie odczytywać jej tabele, a %2. Administrator naprawia to, "
                           "uruchamiając dla bazy danych %3 polecenie orvena-jb-baza (z ORVENA_HASLO równym hasłu "
                           "użytkownika %4, gdy chodzi o hasło).")
                .arg(czytelnikBazy, powod, ustawienia.path, ustawienia.userName.toUpper()));
    }

    // As the database's reader, and as no one else.
    void polaczSerwer()
    {
        if (fb)
            return;
        czytelnik = false;
        const firebird::Klient &k = klient();
        ISC_STATUS_ARRAY st{};
        const QString czytelnikBazy = PolaczenieDoOdczytu::uzytkownikOdczytu(ustawienia.userName);
        if (czytelnikBazy.isEmpty())
            bezCzytelnika(QStringLiteral("(bez nazwy)"), QStringLiteral("połączenie z bazą danych nie ma nazwy użytkownika"));
        if (!dolacz(k, czytelnikBazy, QString(), st)) {
            if (maKod(st, isc_login))
                bezCzytelnika(czytelnikBazy, QStringLiteral("serwer nie przyjął jego logowania (nie ma takiego użytkownika "
                                                            "albo jego hasło jest inne niż hasło użytkownika %1)")
                                                 .arg(ustawienia.userName.toUpper()));
            if (firebird::polaczenieZerwane(st))
                throw EDBEngineError(detail::komunikatUtratyPolaczenia(ustawienia.path, false), EDBEngineError::ConnectionLost,
                                     QString::number(st[1]));
            throw EDBEngineError(QStringLiteral("Otwarcie bazy danych %1 do odczytu: %2").arg(ustawienia.path, firebird::tekstStatusu(k, st)),
                                 EDBEngineError::Unknown, QString::number(st[1]));
        }
        QString powod;
        try {
            powod = czegoBrakCzytelnikowi(czytelnikBazy);
            if (powod.isEmpty()) {
                // The views: not the reader's to read (what they are built
                // on is not held by the reader's rights alone).
                widokiSerwera.clear();
                for (const QVariantList &w : czytajSerwer(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                                                         "WHERE RDB$VIEW_BLR IS NOT NULL"),
                                                          {}, {})
                                                 .wiersze)
                    widokiSerwera.insert(w.value(0).toString().toUpper());
            }
        } catch (...) {
            rozlaczSerwer();
            throw;
        }
        if (!powod.isEmpty()) {
            rozlaczSerwer();
            bezCzytelnika(czytelnikBazy, powod);
        }
        czytelnik = true;
    }

    // As polaczSerwer, waiting as the program's other connections wait for
    // a server that does not answer (stopped, restarting) or does not take
    // logins yet (just started): up to serverReconnectWaitMs(), told to the
    // program; then the break said in the program's words.
    void polaczSerwerCzekajac()
    {
        if (fb)
            return;
        QElapsedTimer czas;
        czas.start();
        const int limit = std::max(0, serverReconnectWaitMs());
        bool czekal = false;
        for (;;) {
            QString powod;
            if (sprawdzSerwer(ustawienia.path, kLimitLaczeniaS * 1000) == GlosSerwera::Milczy) {
                powod = detail::komunikatMilczacegoSerwera(ustawienia.path);
            } else {
                ostatniaOdpowiedz = int(OdpowiedzSerwera::Inna);
                try {
                    polaczSerwer();
                    // The wait window goes; the break was the work's to tell.
                    if (czekal)
                        detail::powiadomOSerwerze(ServerConnectionEvent::Restored, ustawienia.path, czas.elapsed(), true);
                    return;
                } catch (const EDBEngineError &e) {
                    const OdpowiedzSerwera o = OdpowiedzSerwera(ostatniaOdpowiedz);
                    if (o != OdpowiedzSerwera::SerwerNiedostepny && o != OdpowiedzSerwera::NieudaneLogowanie)
                        throw;
                    powod = e.message();
                }
            }
            if (czas.elapsed() >= limit) {
                detail::powiadomOSerwerze(ServerConnectionEvent::Unavailable, ustawienia.path, czas.elapsed(), false, powod);
                throw EDBEngineError(detail::komunikatBrakuSerwera(ustawienia.path, limit), EDBEngineError::ConnectionLost);
            }
            detail::powiadomOSerwerze(ServerConnectionEvent::Waiting, ustawienia.path, czas.elapsed());
            czekal = true;
            QThread::msleep(ulong(std::clamp<qint64>(limit - czas.elapsed(), 1, 250)));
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

    [[noreturn]] void bladSerwera(const firebird::Klient &k, const ISC_STATUS *st, const QString &sql) const
    {
        if (maKod(st, isc_read_only_trans))
            throw EZapisOdrzucony(odmowaZapisu());
        // The reader's rights: only a table it was not given to read is not a
        // refusal of something that would change the data.
        if (czytelnik && maKod(st, isc_no_priv)) {
            const QStringList co = argumentyKodu(st, isc_no_priv);
            if (co.value(2).trimmed().compare(PolaczenieDoOdczytu::tabelaUzytkownikow(), Qt::CaseInsensitive) == 0)
                throw ETabelaUzytkownikow(odmowaUzytkownikow());
            if (!(co.value(0).compare(QLatin1String("SELECT"), Qt::CaseInsensitive) == 0
                  && co.value(1).compare(QLatin1String("TABLE"), Qt::CaseInsensitive) == 0)
                || widokiSerwera.contains(co.value(2).trimmed().toUpper()))
                throw EZapisOdrzucony(odmowaZapisu());
            throw EDBEngineError(firebird::tekstStatusu(k, st) + QStringLiteral("\r\n")
                                     + QStringLiteral("Użytkownik %1, jako który program wykonuje zapytania skryptów reguł, nie ma "
                                                      "prawa odczytu tej tabeli; nadaje je polecenie administratora orvena-jb-baza "
                                                      "uruchomione dla tej bazy danych.")
                                           .arg(PolaczenieDoOdczytu::uzytkownikOdczytu(ustawienia.userName))
                                     + QStringLiteral("\r\n") + sql,
                                 EDBEngineError::Unknown, QString::number(st[1]));
        }
        if (maKod(st, isc_cancelled))
            throw EPonadGranice(poCzasieOdczytu());
        if (firebird::polaczenieZerwane(st))
            throw EDBEngineError(detail::komunikatUtratyPolaczenia(ustawienia.path, false), EDBEngineError::ConnectionLost,
                                 QString::number(st[1]));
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

    Wynik czytajSerwer(const QString &sql, const QVariantList &wartosci, const Granice &granice)
    {
        const firebird::Klient &k = klient();
        polaczSerwer();
        LicznikPamieci pamiec(granice);
        const detail::WywolanieSerwera wywolanie(fb, ustawienia.path);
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

// The checks of a text before it goes to the storage, on both storages
// alike: its length, its nesting as the storage's lexer reads it, the bounds
// of SQLite's parser, one statement.
void sprawdzTekst(const QString &sql, sql::Dialect dialekt, sqlite3 *&sedzia)
{
    if (sql.size() > PolaczenieDoOdczytu::NajdluzszyTekst)
        throw EDatabaseError(zaDlugi(sql.size(), PolaczenieDoOdczytu::NajdluzszyTekst));
    if (sql::nestingDepth(sql, dialekt) > PolaczenieDoOdczytu::NajglebszeNawiasy)
        throw EDatabaseError(zaGleboki());
    parserSqlite(sedzia, sql);
    if (sql::secondStatement(sql, dialekt))
        throw EZapisOdrzucony(odmowaZapisu());
}

} // namespace

sql::Dialect PolaczenieDoOdczytu::dialekt() const
{
    return d->ustawienia.engine == Engine::SQLite ? sql::Dialect::SQLite : sql::Dialect::Firebird;
}

bool PolaczenieDoOdczytu::jakoCzytelnik() const { return d->czytelnik; }

QString PolaczenieDoOdczytu::uzytkownikOdczytu(const QString &uzytkownik)
{
    const QString u = uzytkownik.trimmed().toUpper();
    if (u.isEmpty())
        return QString();
    const QString koncowka = QStringLiteral("_ODCZYT");
    return u.left(31 - koncowka.size()) + koncowka;
}

QStringList PolaczenieDoOdczytu::nadajPrawaOdczytu(Database &baza, const QString &czytelnik)
{
    const QString uzytkownicy = tabelaUzytkownikow();
    // Every right and role the reader holds (given again below as far as
    // they are reading the tables), and what everyone holds on the
    // database's own objects beyond reading its tables (the program gives
    // its users their rights by name).
    const QList<QVariantList> prawaDoCofniecia = selectRows(
        baza, QStringLiteral("SELECT DISTINCT TRIM(P.RDB$USER), TRIM(P.RDB$RELATION_NAME), P.RDB$PRIVILEGE, P.RDB$OBJECT_TYPE "
                             "FROM RDB$USER_PRIVILEGES P WHERE P.RDB$USER = ? "
                             "OR (P.RDB$USER = 'PUBLIC' "
                             "AND (P.RDB$PRIVILEGE <> 'S' OR TRIM(P.RDB$RELATION_NAME) = ? "
                             " OR EXISTS (SELECT 1 FROM RDB$RELATIONS V WHERE V.RDB$RELATION_NAME = P.RDB$RELATION_NAME "
                             " AND V.RDB$VIEW_BLR IS NOT NULL AND COALESCE(V.RDB$SYSTEM_FLAG, 0) = 0)) "
                             "AND NOT EXISTS (SELECT 1 FROM RDB$RELATIONS S WHERE S.RDB$RELATION_NAME = P.RDB$RELATION_NAME "
                             " AND COALESCE(S.RDB$SYSTEM_FLAG, 0) <> 0) "
                             "AND P.RDB$RELATION_NAME NOT STARTING WITH 'RDB$' AND P.RDB$RELATION_NAME NOT STARTING WITH 'MON$' "
                             "AND P.RDB$RELATION_NAME NOT STARTING WITH 'SEC$')"),
        {czytelnik.toUpper(), uzytkownicy});
    static const struct {
        const char *kod, *prawo;
    } prawa[] = {{"S", "SELECT"}, {"I", "INSERT"}, {"U", "UPDATE"}, {"D", "DELETE"}, {"R", "REFERENCES"},
                 {"X", "EXECUTE"}, {"G", "USAGE"}, {"M", "ROLE"}};
    static const QHash<int, QString> rodzaje = {{0, QString()}, {1, QString()}, {5, QStringLiteral("PROCEDURE ")},
                                                {13, QString()}, {14, QStringLiteral("GENERATOR ")},
                                                {15, QStringLiteral("FUNCTION ")}, {18, QStringLiteral("PACKAGE ")}};
    QStringList polecenia, cofniete;
    for (const QVariantList &w : prawaDoCofniecia) {
        const bool publiczne = w.value(0).toString().compare(QLatin1String("PUBLIC"), Qt::CaseInsensitive) == 0;
        const QString komu = publiczne ? QStringLiteral("PUBLIC") : QStringLiteral("USER ") + czytelnik;
        const QString obiekt = w.value(1).toString();
        const QString kod = w.value(2).toString().trimmed();
        QString prawo;
        for (const auto &p : prawa)
            if (kod == QLatin1String(p.kod))
                prawo = QString::fromLatin1(p.prawo);
        const int rodzaj = w.value(3).toInt();
        if (prawo.isEmpty() || !rodzaje.contains(rodzaj))
            continue;
        if (prawo == QLatin1String("ROLE"))
            polecenia << QStringLiteral("REVOKE \"%1\" FROM %2").arg(obiekt, komu);
        else
            polecenia << QStringLiteral("REVOKE %1 ON %2\"%3\" FROM %4").arg(prawo, rodzaje.value(rodzaj), obiekt, komu);
        if (publiczne)
            cofniete << QStringLiteral("%1 %2").arg(prawo, obiekt);
    }
    for (const QString &t : baza.structure().tables())
        if (t.compare(uzytkownicy, Qt::CaseInsensitive) != 0)
            polecenia << QStringLiteral("GRANT SELECT ON \"%1\" TO USER %2").arg(t, czytelnik);
    baza.startTransaction();
    try {
        for (const QString &sql : std::as_const(polecenia))
            baza.execute(sql);
        baza.commit();
    } catch (...) {
        baza.rollback();
        throw;
    }
    return cofniete;
}

namespace {

// A text checked and made ready for the storage: its "?" for the ":NAME"
// parameters and their values. SQLite has no generator: a text that names
// one is refused as the server refuses it to the reader.
struct Przygotowane {
    QString tekst;
    QVariantList wartosci;
};
Przygotowane przygotujTekst(const QString &sql, sql::Dialect dialekt, sqlite3 *&sedzia,
                       const std::function<QVariant(const QString &)> &wartosc)
{
    Przygotowane p;
    sprawdzTekst(sql, dialekt, sedzia);
    if (dialekt == sql::Dialect::SQLite && ruszaGenerator(sql, dialekt))
        throw EZapisOdrzucony(odmowaZapisu());
    QStringList nazwy;
    p.tekst = sql::positional(sql, &nazwy, {}, dialekt);
    for (const QString &n : std::as_const(nazwy))
        p.wartosci << (wartosc ? wartosc(n) : QVariant());
    return p;
}

} // namespace

PolaczenieDoOdczytu::Wynik PolaczenieDoOdczytu::czytaj(const QString &sql, const std::function<QVariant(const QString &)> &wartosc,
                                                       const Granice &granice)
{
    const sql::Dialect dialekt = this->dialekt();
    const Przygotowane p = przygotujTekst(sql, dialekt, d->sedzia, wartosc);
    if (d->ustawienia.engine == Engine::SQLite) {
        d->polaczSqlite();
        return d->czytajSqlite(d->lite, false, p.tekst, p.wartosci, granice);
    }
    // The attachment is made on the program's thread (its wait for the
    // server shows), the statement on a stack of its own.
    const auto czytajNaSerwerze = [&] {
        return naWlasnymStosie<Wynik>(StosSerwera, [&] { return d->czytajSerwer(p.tekst, p.wartosci, granice); });
    };
    d->polaczSerwerCzekajac();
    try {
        return czytajNaSerwerze();
    } catch (const EDBEngineError &e) {
        if (e.errorCode() != EDBEngineError::ConnectionLost)
            throw;
    }
    // The attachment broke (the server restarted): a read, run again on a
    // new one.
    d->rozlaczSerwer();
    d->polaczSerwerCzekajac();
    return czytajNaSerwerze();
}

PolaczenieDoOdczytu::Wynik PolaczenieDoOdczytu::czytajWTransakcji(Database &wlasna, const QString &sql,
                                                                  const std::function<QVariant(const QString &)> &wartosc,
                                                                  const Granice &granice)
{
    if (d->ustawienia.engine != Engine::SQLite || wlasna.engine() != Engine::SQLite)
        return czytaj(sql, wartosc, granice);
    const Przygotowane p = przygotujTekst(sql, sql::Dialect::SQLite, d->sedzia, wartosc);
    const QVariant h = wlasna.qdb().driver()->handle();
    sqlite3 *uchwyt = h.isValid() ? *static_cast<sqlite3 *const *>(h.constData()) : nullptr;
    if (!uchwyt)
        throw EDatabaseError(QStringLiteral("Baza danych %1 nie jest otwarta.").arg(wlasna.name()));
    return d->czytajSqlite(uchwyt, true, p.tekst, p.wartosci, granice);
}

} // namespace db
