/*
 * Loads the Firebird client library at run time, finds its functions by name and hands out a table
 * of them, with helpers that build connection parameters and read status vectors. klient() is the
 * entry: its first call runs wczytaj(), which fills a Wczytany through wez(), and the outcome,
 * good or bad, stays in a static for later calls. The table is given out only when all its
 * functions were found, so a caller that has checked for nullptr need not check single pointers.
 * tekstStatusu() needs that table; polaczenieZerwane() and parametryPolaczenia() work on plain
 * data and call nothing in the library.
 */
#include "platform/db/KlientFirebird.h"
#include "platform/base/BibliotekaDzielona.h"
#include "platform/db/StraznikSerwera.h"

#include <QtEndian>

#include <QStringList>

#include <dlfcn.h>

#include <algorithm>
#include <iterator>
#include <mutex>

namespace db::firebird {

namespace {

// The outcome of loading. When `jest` is false, `klient` may be partly filled and must not be
// used; `blad` then holds the reason.
struct Wczytany {
    Klient klient{};
    bool jest = false;
    QString blad;
};

template <typename F>
bool wez(void *biblioteka, const char *nazwa, F &f, QString &blad)
{
    // F is deduced from the field of Klient, whose type comes from the declaration in ibase.h;
    // dlsym gives an untyped address and checks nothing but the name.
    f = reinterpret_cast<F>(::dlsym(biblioteka, nazwa));
    if (!f)
        blad = QStringLiteral("Biblioteka klienta Firebird nie ma funkcji %1.").arg(QLatin1String(nazwa));
    return f != nullptr;
}

Wczytany wczytaj()
{
    Wczytany w;
    void *biblioteka = biblioteki::Wczytaj({"libfbclient.so.2", "libfbclient.so"},
                                           QStringLiteral("klienta Firebird (libfbclient)"), w.blad);
    if (!biblioteka)
        return w;
    // The library stays loaded for the rest of the program.
    Klient &k = w.klient;
    // The chain stops at the first function not found, so `blad` names that one and the fields
    // after it stay null.
    w.jest = wez(biblioteka, "isc_attach_database", k.attach_database, w.blad)
        && wez(biblioteka, "isc_detach_database", k.detach_database, w.blad)
        && wez(biblioteka, "isc_database_info", k.database_info, w.blad)
        && wez(biblioteka, "isc_drop_database", k.drop_database, w.blad)
        && wez(biblioteka, "isc_dsql_execute_immediate", k.dsql_execute_immediate, w.blad)
        && wez(biblioteka, "fb_interpret", k.interpret, w.blad)
        && wez(biblioteka, "isc_sqlcode", k.sqlcode, w.blad)
        && wez(biblioteka, "isc_start_transaction", k.start_transaction, w.blad)
        && wez(biblioteka, "isc_commit_transaction", k.commit_transaction, w.blad)
        && wez(biblioteka, "isc_rollback_transaction", k.rollback_transaction, w.blad)
        && wez(biblioteka, "isc_dsql_allocate_statement", k.dsql_allocate_statement, w.blad)
        && wez(biblioteka, "isc_dsql_prepare", k.dsql_prepare, w.blad)
        && wez(biblioteka, "isc_dsql_describe", k.dsql_describe, w.blad)
        && wez(biblioteka, "isc_dsql_describe_bind", k.dsql_describe_bind, w.blad)
        && wez(biblioteka, "isc_dsql_sql_info", k.dsql_sql_info, w.blad)
        && wez(biblioteka, "isc_dsql_execute", k.dsql_execute, w.blad)
        && wez(biblioteka, "isc_dsql_fetch", k.dsql_fetch, w.blad)
        && wez(biblioteka, "isc_dsql_free_statement", k.dsql_free_statement, w.blad)
        && wez(biblioteka, "isc_open_blob2", k.open_blob2, w.blad)
        && wez(biblioteka, "isc_get_segment", k.get_segment, w.blad)
        && wez(biblioteka, "isc_blob_info", k.blob_info, w.blad)
        && wez(biblioteka, "isc_close_blob", k.close_blob, w.blad)
        && wez(biblioteka, "fb_cancel_operation", k.cancel_operation, w.blad)
        && wez(biblioteka, "isc_service_attach", k.service_attach, w.blad)
        && wez(biblioteka, "isc_service_detach", k.service_detach, w.blad)
        && wez(biblioteka, "isc_service_start", k.service_start, w.blad)
        && wez(biblioteka, "isc_service_query", k.service_query, w.blad);
    return w;
}

} // namespace

const Klient *klient(QString *blad)
{
    static Wczytany w;
    static std::once_flag raz;
    // Threads that arrive during the loading wait for it to end. A failed loading is kept too:
    // later calls give nullptr and the same text without another try.
    std::call_once(raz, [] { w = wczytaj(); });
    if (!w.jest && blad)
        *blad = w.blad;
    return w.jest ? &w.klient : nullptr;
}

QByteArray parametryPolaczenia(const ConnectionSettings &s)
{
    QByteArray dpb(1, char(isc_dpb_version1));
    // A parameter is a tag byte, a length byte and the value: the role "ABC" goes as tag, 3, A, B,
    // C. One byte counts no further than 255, so a longer value is cut there; a length that
    // disagreed with the bytes would make the reader take the next tag from the wrong place.
    const auto dodaj = [&dpb](char znacznik, const QByteArray &w) {
        dpb.append(znacznik);
        dpb.append(char(std::min<qsizetype>(w.size(), 255)));
        dpb.append(w.left(255));
    };
    if (!s.userName.isEmpty())
        dodaj(char(isc_dpb_user_name), s.userName.toUtf8());
    if (!s.password.isEmpty())
        dodaj(char(isc_dpb_password), s.password.toUtf8());
    dodaj(char(isc_dpb_lc_ctype), QByteArrayLiteral("UTF8"));
    if (!s.role.isEmpty())
        dodaj(char(isc_dpb_sql_role_name), s.role.toUtf8());
    // A server that does not answer is not waited for longer than that (the
    // client library's own limit is minutes). The limit holds for the whole
    // login: a server that answers but takes its time with one (its users'
    // database out of its reach took it more than three seconds) must get
    // to say why.
    const qint32 limit = qToLittleEndian(qint32(kLimitLogowaniaS));
    dodaj(char(isc_dpb_connect_timeout), QByteArray(reinterpret_cast<const char *>(&limit), 4));
    return dpb;
}

QString tekstStatusu(const Klient &k, const ISC_STATUS *status, const QString &odstep)
{
    QStringList teksty;
    char buf[1024];
    const ISC_STATUS *p = status;
    // Each call writes one message and moves `p` on to the next; 0 means that none is left.
    while (k.interpret(buf, sizeof buf, &p))
        teksty << QString::fromLocal8Bit(buf);
    return teksty.join(odstep);
}

bool polaczenieZerwane(const ISC_STATUS *status)
{
    static constexpr ISC_STATUS kZerwane[] = {isc_network_error, isc_net_read_err,      isc_net_write_err, isc_conn_lost,
                                              isc_lost_db_connection, isc_att_shutdown, isc_shutdown,      isc_bad_db_handle};
    // A vector that does not begin with an error code, or whose code is 0, reports no failure.
    if (!status || status[0] != isc_arg_gds || status[1] == 0)
        return false;
    // The codes of the vector (ISC_STATUS_ARRAY: 20 places), each after
    // isc_arg_gds; an argument of a message takes one place but for
    // isc_arg_cstring, which takes two.
    constexpr int kDlugosc = 20;
    for (int i = 0; i + 1 < kDlugosc && status[i] != isc_arg_end;) {
        const ISC_STATUS rodzaj = status[i];
        // The kind is checked first because a number among a message's arguments may happen to
        // equal one of the codes.
        if (rodzaj == isc_arg_gds && std::find(std::begin(kZerwane), std::end(kZerwane), status[i + 1]) != std::end(kZerwane))
            return true;
        // With an error code at 0, a cstring argument at 2 and another code at 5, `i` goes 0, 2,
        // 5; a step of 2 over the cstring would take its pointer for a kind.
        i += rodzaj == isc_arg_cstring ? 3 : 2;
    }
    return false;
}

} // namespace db::firebird
