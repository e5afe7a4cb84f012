// Functions and the collation registered on every SQLite connection, so that
// Polish letters fold, match and sort as on the server database.
#include "platform/db/Collation.h"
#include "platform/db/Database.h"
#include "platform/db/OczekiwanieNaBlokade.h"
#include "platform/db/SqlExec_p.h"

#include <QElapsedTimer>

#include "platform/base/Errors.h"

#include <QSqlDriver>
#include <QVariant>
#include <cmath>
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
    rc |= sqlite3_create_collation(h, "PL", SQLITE_UTF8, nullptr, collatePl);
    rc |= sqlite3_busy_handler(h, waitForLock, nullptr);
    if (rc != SQLITE_OK)
        throw EDatabaseError(QStringLiteral("Nie udało się zarejestrować funkcji SQLite."));
}

} // namespace db
