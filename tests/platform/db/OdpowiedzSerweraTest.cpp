// What a server answered to an opening or a creation, told by the client
// library's status codes: the answers of a server through the network (the
// system's error as its description) and of the engine on this machine (the
// error's number), and a real attempt on a port where nothing listens.
#include "platform/db/KlientFirebird.h"
#include "platform/db/OdpowiedzSerwera.h"

#include <QTemporaryDir>
#include <arpa/inet.h>
#include <cerrno>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using namespace db;

namespace {

ISC_STATUS napis(const char *t)
{
    return reinterpret_cast<ISC_STATUS>(t);
}

// A port of this machine on which nothing listens (one the system has just
// given and taken back).
int wolnyPort()
{
    const int gniazdo = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in adres{};
    adres.sin_family = AF_INET;
    adres.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t dlugosc = sizeof adres;
    if (gniazdo < 0 || ::bind(gniazdo, reinterpret_cast<sockaddr *>(&adres), sizeof adres) != 0
        || ::getsockname(gniazdo, reinterpret_cast<sockaddr *>(&adres), &dlugosc) != 0) {
        if (gniazdo >= 0)
            ::close(gniazdo);
        return 0;
    }
    const int port = ntohs(adres.sin_port);
    ::close(gniazdo);
    return port;
}

} // namespace

TEST(OdpowiedzSerwera, TheAnswerIsToldByTheStatusCodesNotByTheirWords)
{
    const struct {
        const char *opis;
        std::vector<ISC_STATUS> status;
        OdpowiedzSerwera odpowiedz;
    } przypadki[] = {
        // Nothing listens: the client's words name no refused connection.
        {"no server at the port",
         {isc_arg_gds, isc_network_error, isc_arg_string, napis("localhost"), isc_arg_gds, isc_net_connect_err, isc_arg_unix,
          ECONNREFUSED, isc_arg_end},
         OdpowiedzSerwera::SerwerNiedostepny},
        {"no server, nothing more said", {isc_arg_gds, isc_network_error, isc_arg_string, napis("serwer"), isc_arg_end},
         OdpowiedzSerwera::SerwerNiedostepny},
        {"no machine of the name",
         {isc_arg_gds, isc_network_error, isc_arg_string, napis("nieznany"), isc_arg_gds, isc_net_lookup_err, isc_arg_gds,
          isc_host_unknown, isc_arg_end},
         OdpowiedzSerwera::NieznanySerwer},
        {"the password refused", {isc_arg_gds, isc_login, isc_arg_end}, OdpowiedzSerwera::OdmowaLogowania},
        {"the login not checked", {isc_arg_gds, isc_login_error, isc_arg_end}, OdpowiedzSerwera::NieudaneLogowanie},
        {"no file, through the network",
         {isc_arg_gds, isc_io_error, isc_arg_string, napis("open"), isc_arg_string, napis("/srv/orvena/orvena_jb.fdb"), isc_arg_gds,
          isc_io_open_err, isc_arg_interpreted, napis("No such file or directory"), isc_arg_end},
         OdpowiedzSerwera::BrakPliku},
        {"no file, on this machine",
         {isc_arg_gds, isc_io_error, isc_arg_string, napis("open"), isc_arg_string, napis("/srv/x.fdb"), isc_arg_gds, isc_io_open_err,
          isc_arg_unix, ENOENT, isc_arg_end},
         OdpowiedzSerwera::BrakPliku},
        {"a folder of root's, through the network",
         {isc_arg_gds, isc_io_error, isc_arg_string, napis("open O_CREAT"), isc_arg_string, napis("/srv/orvena/orvena-jb.fdb"),
          isc_arg_gds, isc_io_create_err, isc_arg_interpreted, napis("Permission denied"), isc_arg_end},
         OdpowiedzSerwera::BrakUprawnien},
        {"a read-only folder, on this machine",
         {isc_arg_gds, isc_io_error, isc_arg_string, napis("open O_CREAT"), isc_arg_string, napis("/srv/x.fdb"), isc_arg_gds,
          isc_io_create_err, isc_arg_unix, EROFS, isc_arg_end},
         OdpowiedzSerwera::BrakUprawnien},
        {"the file there already",
         {isc_arg_gds, isc_io_error, isc_arg_string, napis("open O_CREAT"), isc_arg_string, napis("/srv/x.fdb"), isc_arg_gds,
          isc_io_create_err, isc_arg_interpreted, napis("File exists"), isc_arg_end},
         OdpowiedzSerwera::PlikIstnieje},
        // A description of a failure not of the file's opening is no answer about the file.
        {"a description of something else",
         {isc_arg_gds, isc_io_error, isc_arg_string, napis("read"), isc_arg_string, napis("/srv/x.fdb"), isc_arg_gds, isc_io_read_err,
          isc_arg_interpreted, napis("No such file or directory"), isc_arg_end},
         OdpowiedzSerwera::Inna},
        {"another system error",
         {isc_arg_gds, isc_io_error, isc_arg_string, napis("open"), isc_arg_string, napis("/srv/x.fdb"), isc_arg_gds, isc_io_open_err,
          isc_arg_unix, EIO, isc_arg_end},
         OdpowiedzSerwera::Inna},
        {"another error", {isc_arg_gds, isc_bad_db_format, isc_arg_string, napis("/srv/x.fdb"), isc_arg_end}, OdpowiedzSerwera::Inna},
        {"nothing said", {isc_arg_end}, OdpowiedzSerwera::Inna},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        EXPECT_EQ(firebird::rodzajOdpowiedzi(p.status.data()), p.odpowiedz);
    }
}

// The administrator's command waits for a server told not to answer; the
// client library's answer of a port where nothing listens is that one.
TEST(OdpowiedzSerwera, APortWhereNothingListensIsAServerThatDoesNotAnswer)
{
    QString brak;
    if (!firebird::klient(&brak))
        GTEST_SKIP() << brak.toStdString();
    const int port = wolnyPort();
    ASSERT_NE(port, 0);
    QTemporaryDir katalog;
    ConnectionSettings s;
    s.engine = Engine::Firebird;
    s.path = QStringLiteral("127.0.0.1/%1:%2").arg(port).arg(katalog.filePath(QStringLiteral("baza.fdb")));
    s.userName = QStringLiteral("SYSDBA");
    s.password = QStringLiteral("masterkey");
    const ProbaOtwarcia p = sprobujOtworzyc(s);
    EXPECT_EQ(p.odpowiedz, OdpowiedzSerwera::SerwerNiedostepny) << p.tekst.toStdString();
    EXPECT_FALSE(p.tekst.isEmpty());
}
