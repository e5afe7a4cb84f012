// Functions and the collation registered on every SQLite connection, so that
// Polish letters fold, match and sort as on the server database, and
// printf() and format() give an error for a text too long to make.
#include "platform/db/Collation.h"
#include "platform/db/Database.h"
#include "platform/db/OczekiwanieNaBlokade.h"
#include "platform/db/SqlExec_p.h"

#include <QElapsedTimer>

#include "platform/base/Errors.h"

#include <QSqlDriver>
#include <atomic>
#include <QVariant>
#include <cmath>
#include <cstring>
#include <map>
#include <sqlite3.h>

namespace db {

namespace {

QString argText(sqlite3_value *v)
{
    const auto *p = reinterpret_cast<const char16_t *>(sqlite3_value_text16(v));
    if (!p)
        return {};
    return QString::fromUtf16(p, sqlite3_value_bytes16(v) / 2);
}

void resultText(sqlite3_context *ctx, const QString &s)
{
    sqlite3_result_text16(ctx, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
}

// SUMA4(x): amounts added up as the program adds money: a single amount as
// it is; several, each taken to four decimals (whole ten-thousandths, half
// away from zero) and added exactly, the sum brought back; none: NULL.
struct Suma4 {
    sqlite3_int64 ile;
    double jedyna;
    long long dziesieciotysieczne;
};

void krokSuma4(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    auto *s = static_cast<Suma4 *>(sqlite3_aggregate_context(ctx, sizeof(Suma4)));
    if (!s)
        return sqlite3_result_error_nomem(ctx);
    const double v = sqlite3_value_double(argv[0]);
    if (s->ile++ == 0)
        s->jedyna = v;
    s->dziesieciotysieczne += std::llround(v * 10000.0);
}

void koniecSuma4(sqlite3_context *ctx)
{
    const auto *s = static_cast<Suma4 *>(sqlite3_aggregate_context(ctx, 0));
    if (!s || s->ile == 0)
        sqlite3_result_null(ctx);
    else
        sqlite3_result_double(ctx, s->ile == 1 ? s->jedyna : double(s->dziesieciotysieczne) / 10000.0);
}

void fnUpper(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, argText(argv[0]).toUpper());
}

void fnLower(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, argText(argv[0]).toLower());
}

// like(pattern, text [, escape]) as SQLite calls it for "text LIKE pattern".
void fnLike(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QChar esc;
    if (argc == 3) {
        const QString e = argText(argv[2]);
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        esc = e.at(0);
    }
    sqlite3_result_int(ctx, sqlLike(argText(argv[0]), argText(argv[1]), esc) ? 1 : 0);
}

// NUMER_POLACZENIA(): the number of the physical connection, given when its
// functions were registered, never given twice in the process: a value read
// on a connection (its data_version, its total_changes()) is compared only
// with a value read on the same connection.
void fnNumerPolaczenia(sqlite3_context *ctx, int, sqlite3_value **)
{
    sqlite3_result_int64(ctx, sqlite3_int64(reinterpret_cast<quintptr>(sqlite3_user_data(ctx))));
}

inline char asciiUpper(unsigned char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : char(c);
}

// The collation "PL" on the database's own UTF-8 text: the common ASCII
// beginning of two texts (codes, years, type letters) is compared byte by
// byte; from the first other character on the texts are compared as
// polishCompare does.
int collatePl(void *, int la, const void *pa, int lb, const void *pb)
{
    const auto *a = static_cast<const unsigned char *>(pa);
    const auto *b = static_cast<const unsigned char *>(pb);
    int tie = 0;   // the first difference of letter case, decisive when nothing else differs
    int i = 0;
    for (;; ++i) {
        if (i == la || i == lb) {
            if (la != lb)
                return i == la ? -1 : 1;
            return tie;
        }
        const unsigned char ca = a[i], cb = b[i];
        if (ca >= 0x80 || cb >= 0x80)
            break;
        if (ca == cb)
            continue;
        const char ua = asciiUpper(ca), ub = asciiUpper(cb);
        if (ua != ub)
            return ua < ub ? -1 : 1;
        if (!tie)
            tie = (ca >= 'a' && ca <= 'z') ? -1 : 1;
    }
    const QString ra = QString::fromUtf8(reinterpret_cast<const char *>(a + i), la - i);
    const QString rb = QString::fromUtf8(reinterpret_cast<const char *>(b + i), lb - i);
    if (const int r = polishCompareCi(ra, rb))
        return r;
    return tie ? tie : polishCompare(ra, rb);
}

std::function<void(int)> &lockWaitNotifier()
{
    static std::function<void(int)> f;
    return f;
}

// SQLite's busy handler: waits in steps of 50 ms until the lock is gone or the
// time is up, telling the notifier once the wait is long enough to be seen.
int waitForLock(void *, int attempt)
{
    thread_local QElapsedTimer waited;
    if (attempt == 0)
        waited.start();
    const qint64 ms = waited.elapsed();
    if (ms >= sqliteLockWaitMs())
        return 0;
    if (ms >= 200 && lockWaitNotifier()) {
        try {
            lockWaitNotifier()(int(ms));
        } catch (...) {
            // The notice of a wait is a courtesy; the wait goes on without it.
        }
    }
    sqlite3_sleep(50);
    return 1;
}

// printf() and format() as SQLite makes them, except that a text longer
// than the connection may make is an error ("string or blob too big"),
// where SQLite's own gives NULL without a word: the text's length is
// bounded from above by the format and the arguments first, and only a text
// within the bound is made, by SQLite's own printf on a connection of the
// thread's own.
class PrintfSqlite {
public:
    ~PrintfSqlite()
    {
        for (auto &[n, st] : m_zapytania)
            sqlite3_finalize(st);
        sqlite3_close_v2(m_h);
    }
    static PrintfSqlite &watku()
    {
        thread_local PrintfSqlite p;
        return p;
    }
    // The text made as the result of `ctx`, or its error.
    void zrob(sqlite3_context *ctx, int argc, sqlite3_value **argv, int dlugosc)
    {
        if (!m_h && sqlite3_open_v2(":memory:", &m_h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(m_h);
            m_h = nullptr;
            return sqlite3_result_error_nomem(ctx);
        }
        sqlite3_stmt *&st = m_zapytania[argc];
        if (!st) {
            QByteArray sql("SELECT printf(");
            for (int i = 1; i <= argc; ++i)
                sql += (i > 1 ? ",?" : "?") + QByteArray::number(i);
            sql += ')';
            if (sqlite3_prepare_v3(m_h, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
                sqlite3_finalize(st);
                st = nullptr;
                return sqlite3_result_error(ctx, sqlite3_errmsg(m_h), -1);
            }
        }
        sqlite3_limit(m_h, SQLITE_LIMIT_LENGTH, dlugosc);
        for (int i = 0; i < argc; ++i) {
            sqlite3_value *v = argv[i];
            switch (sqlite3_value_type(v)) {
            case SQLITE_INTEGER: sqlite3_bind_int64(st, i + 1, sqlite3_value_int64(v)); break;
            case SQLITE_FLOAT: sqlite3_bind_double(st, i + 1, sqlite3_value_double(v)); break;
            case SQLITE_BLOB: sqlite3_bind_blob64(st, i + 1, sqlite3_value_blob(v), sqlite3_uint64(sqlite3_value_bytes(v)), SQLITE_STATIC); break;
            case SQLITE_TEXT:
                sqlite3_bind_text64(st, i + 1, reinterpret_cast<const char *>(sqlite3_value_text(v)),
                                    sqlite3_uint64(sqlite3_value_bytes(v)), SQLITE_STATIC, SQLITE_UTF8);
                break;
            default: sqlite3_bind_null(st, i + 1);
            }
        }
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW)
            sqlite3_result_value(ctx, sqlite3_column_value(st, 0));
        else if ((rc & 0xff) == SQLITE_NOMEM)
            sqlite3_result_error_nomem(ctx);
        else if ((rc & 0xff) == SQLITE_TOOBIG)
            sqlite3_result_error_toobig(ctx);
        else
            sqlite3_result_error(ctx, sqlite3_errmsg(m_h), -1);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }

private:
    PrintfSqlite() = default;
    sqlite3 *m_h = nullptr;
    std::map<int, sqlite3_stmt *> m_zapytania;
};

// At least as many bytes as SQLite's printf makes of these arguments (its
// conversions, flags, widths and precisions from the format or from "*"
// arguments; a conversion it does not know ends the text, as it does).
qint64 najwiecejBajtowPrintf(int argc, sqlite3_value **argv)
{
    if (argc < 1)
        return 0;
    const auto *f = sqlite3_value_text(argv[0]);
    if (!f)
        return 0;
    int nastepny = 1;
    auto argument = [&]() -> sqlite3_value * { return nastepny < argc ? argv[nastepny++] : nullptr; };
    // A "*" takes an argument as an int, its sign dropped.
    auto gwiazdka = [&]() -> qint64 {
        sqlite3_value *v = argument();
        return v ? std::abs(qint64(int(sqlite3_value_int64(v)))) : 0;
    };
    auto bajty = [&]() -> qint64 {
        sqlite3_value *v = argument();
        return v ? qint64(sqlite3_value_bytes(v)) : 0;
    };
    auto cyfry = [](const unsigned char *&p) {
        qint64 w = 0;
        while (*p >= '0' && *p <= '9')
            w = ((w * 10) + (*p++ - '0')) & 0x7fffffff;
        return w;
    };
    qint64 razem = 0;
    for (const unsigned char *p = f; *p;) {
        if (*p != '%') {
            ++razem;
            ++p;
            continue;
        }
        ++p;
        if (!*p) {
            ++razem;
            break;
        }
        while (*p && std::strchr("-+ #!0,", *p))
            ++p;
        qint64 szerokosc = 0, dokladnosc = 0;
        if (*p == '*') {
            szerokosc = gwiazdka();
            ++p;
        } else {
            szerokosc = cyfry(p);
        }
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                dokladnosc = gwiazdka();
                ++p;
            } else {
                dokladnosc = cyfry(p);
            }
        }
        while (*p == 'l')
            ++p;
        qint64 tresc = 0;
        switch (*p) {
        case 'd': case 'i': case 'u': case 'x': case 'X': case 'o': case 'p': case 'r':
            argument();
            tresc = 64 + 2 * std::max(dokladnosc, szerokosc);
            break;
        case 'f': case 'e': case 'E': case 'g': case 'G':
            argument();
            tresc = 400 + 2 * dokladnosc;
            break;
        case 'c':
            argument();
            tresc = 4 * std::max<qint64>(dokladnosc, 1);
            break;
        case 's': case 'z': tresc = bajty(); break;
        case 'q': case 'Q': case 'w': tresc = 2 * bajty() + 8; break;
        case '%': tresc = 1; break;
        case 'n': break;
        default: return razem;
        }
        razem += 2 * szerokosc + tresc;
        ++p;
    }
    return razem;
}

void fnPrintf(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const int dlugosc = sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1);
    if (najwiecejBajtowPrintf(argc, argv) > dlugosc)
        return sqlite3_result_error_toobig(ctx);
    PrintfSqlite::watku().zrob(ctx, argc, argv, dlugosc);
}

} // namespace

void setSqliteLockWaitNotifier(std::function<void(int ms)> notifier)
{
    lockWaitNotifier() = std::move(notifier);
}

int &sqliteLockWaitMs()
{
    static int ms = 10000;
    return ms;
}

namespace {
thread_local int t_transakcjeOdroczone = 0;
} // namespace

TransakcjeOdroczone::TransakcjeOdroczone()
{
    ++t_transakcjeOdroczone;
}

TransakcjeOdroczone::~TransakcjeOdroczone()
{
    --t_transakcjeOdroczone;
}

bool TransakcjeOdroczone::obowiazuja()
{
    return t_transakcjeOdroczone > 0;
}

void installSqliteExtensions(QSqlDatabase &d)
{
    const QVariant v = d.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        throw EDatabaseError(QStringLiteral("Brak uchwytu połączenia SQLite."));
    detail::installSqliteExtensions(*static_cast<sqlite3 *const *>(v.data()));
}

void detail::installSqliteExtensions(sqlite3 *h)
{
    const int flags = SQLITE_UTF16 | SQLITE_DETERMINISTIC;
    int rc = sqlite3_create_function(h, "upper", 1, flags, nullptr, fnUpper, nullptr, nullptr);
    rc |= sqlite3_create_function(h, "lower", 1, flags, nullptr, fnLower, nullptr, nullptr);
    rc |= sqlite3_create_function(h, "like", 2, flags, nullptr, fnLike, nullptr, nullptr);
    rc |= sqlite3_create_function(h, "like", 3, flags, nullptr, fnLike, nullptr, nullptr);
    rc |= sqlite3_create_function(h, "SUMA4", 1, flags, nullptr, nullptr, krokSuma4, koniecSuma4);
    static std::atomic<quintptr> numer{0};
    rc |= sqlite3_create_function(h, "NUMER_POLACZENIA", 0, SQLITE_UTF8, reinterpret_cast<void *>(++numer), fnNumerPolaczenia,
                                  nullptr, nullptr);
    rc |= sqlite3_create_function(h, "printf", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnPrintf, nullptr, nullptr);
    rc |= sqlite3_create_function(h, "format", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnPrintf, nullptr, nullptr);
    rc |= sqlite3_create_collation(h, "PL", SQLITE_UTF8, nullptr, collatePl);
    rc |= sqlite3_busy_handler(h, waitForLock, nullptr);
    if (rc != SQLITE_OK)
        throw EDatabaseError(QStringLiteral("Nie udało się zarejestrować funkcji SQLite."));
}

} // namespace db
