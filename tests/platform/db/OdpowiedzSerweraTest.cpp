// What a server answered to an opening or a creation, told by the client
// library's status codes: the answers of a server through the network (the
// system's error as its description) and of the engine on this machine (the
// error's number), and a real attempt on a port where nothing listens. The
// question whether a server answers at all, and the read connection's wait
// for one that does not.
#include "platform/db/KlientFirebird.h"
#include "platform/db/OdpowiedzSerwera.h"
#include "platform/db/PolaczenieDoOdczytu.h"
#include "platform/db/StraznikSerwera.h"

#include <QTemporaryDir>
#include <arpa/inet.h>
#include <cerrno>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <thread>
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

namespace {

// A listening socket of the test's own on the loopback address: it takes
// connections (the system completes them) and, when `odpowiada`, answers
// the first packet of each; otherwise it reads nothing, as a server whose
// network went silent.
class Nasluch {
public:
    explicit Nasluch(bool odpowiada)
    {
        m_gniazdo = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t dl = sizeof a;
        if (::bind(m_gniazdo, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(m_gniazdo, 8) != 0
            || ::getsockname(m_gniazdo, reinterpret_cast<sockaddr *>(&a), &dl) != 0)
            return;
        m_port = ntohs(a.sin_port);
        if (odpowiada)
            m_watek = std::thread([this] {
                const int k = ::accept(m_gniazdo, nullptr, nullptr);
                if (k < 0)
                    return;
                char bufor[64];
                if (::recv(k, bufor, sizeof bufor, 0) > 0)
                    (void)::send(k, "\0\0\0\4", 4, MSG_NOSIGNAL);
                ::close(k);
            });
    }
    ~Nasluch()
    {
        ::shutdown(m_gniazdo, SHUT_RDWR);
        if (m_watek.joinable())
            m_watek.join();
        ::close(m_gniazdo);
    }
    int port() const { return m_port; }

private:
    int m_gniazdo = -1;
    int m_port = 0;
    std::thread m_watek;
};

} // namespace

TEST(OdpowiedzSerwera, AServerIsAskedWhetherItAnswersWithinTheGivenTime)
{
    const Nasluch milczy(false);
    const Nasluch odpowiada(true);
    ASSERT_NE(milczy.port(), 0);
    ASSERT_NE(odpowiada.port(), 0);
    const struct {
        QString sciezka;
        GlosSerwera glos;
    } przypadki[] = {
        // no server: the engine on this machine is there whenever the program is
        {QStringLiteral("/var/lib/orvena/baza.fdb"), GlosSerwera::Odpowiada},
        {QStringLiteral("C:/Orvena/baza.fdb"), GlosSerwera::Odpowiada},
        {QStringLiteral("127.0.0.1/%1:/srv/orvena/baza.fdb").arg(odpowiada.port()), GlosSerwera::Odpowiada},
        {QStringLiteral("127.0.0.1/%1:/srv/orvena/baza.fdb").arg(milczy.port()), GlosSerwera::Milczy},
        {QStringLiteral("127.0.0.1/%1:/srv/orvena/baza.fdb").arg(wolnyPort()), GlosSerwera::Odmowa},
        {QStringLiteral("nie-ma-takiego-komputera.invalid:/srv/orvena/baza.fdb"), GlosSerwera::BrakAdresu},
    };
    for (const auto &p : przypadki)
        EXPECT_EQ(sprawdzSerwer(p.sciezka, 300), p.glos) << p.sciezka.toStdString();
}

TEST(OdpowiedzSerwera, TheReadConnectionWaitsForAServerThatDoesNotAnswerAndSaysSoInWords)
{
    QString brak;
    if (!firebird::klient(&brak))
        GTEST_SKIP() << brak.toStdString();
    const int czekanie = serverReconnectWaitMs();
    serverReconnectWaitMs() = 600;
    std::vector<ServerConnectionEvent> zdarzenia;
    setServerConnectionNotifier([&](const ServerConnectionEvent &z) { zdarzenia.push_back(z); });
    ConnectionSettings s;
    s.engine = Engine::Firebird;
    s.path = QStringLiteral("127.0.0.1/%1:/srv/orvena/baza.fdb").arg(wolnyPort());
    s.userName = QStringLiteral("ORVENA");
    s.password = QStringLiteral("haslo");
    PolaczenieDoOdczytu odczyt(s);
    try {
        odczyt.czytaj(QStringLiteral("SELECT 1 FROM RDB$DATABASE"), {}, {});
        ADD_FAILURE() << "read without a server";
    } catch (const EDBEngineError &e) {
        EXPECT_EQ(e.errorCode(), EDBEngineError::ConnectionLost);
        EXPECT_TRUE(e.message().contains(QStringLiteral("nie udało się nawiązać go ponownie w ciągu 1 s"))) << e.message().toStdString();
        for (const char *obce : {"Unable", "network", "Error", "Odpowiedź serwera"})
            EXPECT_FALSE(e.message().contains(QLatin1String(obce))) << e.message().toStdString();
    }
    setServerConnectionNotifier(nullptr);
    serverReconnectWaitMs() = czekanie;
    const auto ile = [&](ServerConnectionEvent::Kind k) {
        return std::count_if(zdarzenia.begin(), zdarzenia.end(), [k](const ServerConnectionEvent &z) { return z.kind == k; });
    };
    EXPECT_GE(ile(ServerConnectionEvent::Waiting), 1) << "the wait is shown";
    EXPECT_EQ(ile(ServerConnectionEvent::Unavailable), 1);
    EXPECT_FALSE(ostatniaOdpowiedzSerwera().isEmpty()) << "the engine's words for the log";
}
