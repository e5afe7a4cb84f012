// Dispatch by e-mail against a real SMTP server on loopback (aiosmtpd, run by
// serwer_smtp.py): attachments and a Polish subject as the receiver decodes
// them, the password only over TLS or where a plain login is allowed, the
// recipient refused before connecting, an unreachable server reported.
#include "dispatch/PocztaSmtp.h"
#include "platform/db/Database.h"
#include "support/TestDb.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace wysylka;

namespace {

// Starts a throwaway SMTP server process, sends mail to it through a configured sender and checks
// what arrived on the server's side, not only what the sender reports. Serwer owns the process and
// a temporary folder, through which the script hands back numbered JSON files, one per message,
// and a connection log. The fixture supplies the database, the account settings and the attachment
// files. Its tests build a Serwer, assert that its port is positive and pass that port to
// poczta(). The PocztaBledy and KodowanieNaglowkow tests need no server, so they also run where
// aiosmtpd is missing.
class Serwer {
public:
    // The script gets its output folder as the first argument and the options after it. The port
    // comes from the first line it prints; with no output in 20 seconds, or a line that is no
    // number, port stays 0.
    explicit Serwer(const QStringList &opcje = {})
    {
        m_p.start(QStringLiteral("/usr/bin/python3"),
                  QStringList{QDir(testing_support::sourceDir()).filePath(QStringLiteral("tests/dispatch/serwer_smtp.py")),
                              m_dir.path()}
                      + opcje);
        if (m_p.waitForReadyRead(20000))
            port = m_p.readLine().trimmed().toInt();
    }
    ~Serwer()
    {
        // End of input is the script's cue to stop; kill() is the fallback after ten seconds.
        m_p.closeWriteChannel();
        if (!m_p.waitForFinished(10000))
            m_p.kill();
        // kill() only requests the end, so this waits for the process to be gone. When it has
        // already finished, the call returns at once.
        m_p.waitForFinished(2000);
    }
    // Reads 1.json, 2.json and so on from disk at each call and stops at the first number without
    // a file. The list is therefore cumulative over the server's life, and a file that is not
    // valid JSON still counts, as an empty object.
    QList<QJsonObject> wiadomosci() const
    {
        QList<QJsonObject> w;
        for (int i = 1;; ++i) {
            QFile f(m_dir.filePath(QStringLiteral("%1.json").arg(i)));
            if (!f.open(QIODevice::ReadOnly))
                return w;
            w << QJsonDocument::fromJson(f.readAll()).object();
        }
    }
    // One line of the log is one connection; a log that was not created counts as 0.
    int polaczenia() const
    {
        QFile f(m_dir.filePath(QStringLiteral("polaczenia")));
        return f.open(QIODevice::ReadOnly) ? f.readAll().count('\n') : 0;
    }
    // Reading drains the buffer, so a second call returns only newer text.
    QString bledy() { return QString::fromUtf8(m_p.readAllStandardError()); }
    int port = 0;

private:
    // Declared before m_p, so it is destroyed after it: the folder outlives the process that
    // writes into it.
    QTemporaryDir m_dir;
    QProcess m_p;
};

class PocztaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Being static, the probe runs once per test process and its result serves all the
        // fixture's tests. A missing Python, a crash and a failed import all give false.
        static const bool jestSerwer = [] {
            QProcess p;
            p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")});
            return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        }();
        // Skipping in SetUp also keeps the test body from running, so m_baza may stay null here.
        if (!jestSerwer)
            GTEST_SKIP() << "python3-aiosmtpd is not installed: tools/deps.sh --tests";
        m_baza = std::make_unique<db::Database>(QStringLiteral("DB_JB"));
        db::ConnectionSettings s;
        s.path = m_dir.filePath(QStringLiteral("pusta.sqlite"));
        m_baza->setSettings(s);
        m_baza->open();
    }

    // A sender complete except for what a test varies. By default the plain login is not allowed,
    // so a test has to ask for it. The password has a non-ASCII letter, which the login must carry
    // too.
    TdtmPoczta poczta(int port, bool jawne = false)
    {
        TdtmPoczta p(*m_baza);
        p.konto.serwer = QStringLiteral("127.0.0.1");
        p.konto.port = port;
        p.konto.uzytkownik = QStringLiteral("jan");
        p.konto.haslo = QStringLiteral("tajne hasło");
        p.konto.adresNadawcy = QStringLiteral("jb@gmina.example.pl");
        p.konto.jawneLogowanie = jawne;
        p.konto.limitSekund = 30;
        return p;
    }

    // Uses EXPECT because ASSERT needs a function returning void. The QFile is closed on return,
    // so the data is on disk before the caller uses the path.
    QString plik(const QString &nazwa, const QByteArray &dane)
    {
        const QString p = m_dir.filePath(nazwa);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dane);
        return p;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<db::Database> m_baza;
};

TEST_F(PocztaTest, AttachmentsAndAPolishSubjectReachTheServer)
{
    Serwer s;
    ASSERT_GT(s.port, 0) << s.bledy().toStdString();
    // Non-ASCII and, in UTF-8, longer than the 75 characters one encoded word may have, so it has
    // to be split; comparing it after decoding shows that no letter was lost at a split.
    const QString temat = QStringLiteral("R9456101JB.ZIP - Sprawozdania za IV kwartał – źdźbło Żółwia, bardzo długi temat wiadomości");
    struct {
        int ile;
    } przypadki[] = {{1}, {10}};
    // The same server serves both passes and keeps its earlier messages, so the expected total is
    // 1 after the first pass and 2 after the second.
    int n = 0;
    for (const auto &p : przypadki) {
        QStringList pliki;
        // Each attachment differs in name, length and content: with ten files, R10_0.ZIP is 1000
        // times "a" and R10_9.ZIP 10000 times "j". A swapped, cut or repeated attachment therefore
        // shows.
        for (int i = 0; i < p.ile; ++i)
            pliki << plik(QStringLiteral("R%1_%2.ZIP").arg(p.ile).arg(i), QByteArray(1000 * (i + 1), char('a' + i)));
        TdtmPoczta m = poczta(s.port);
        ASSERT_TRUE(m.WyslijPliki(pliki, temat, {QStringLiteral("Pliki z danymi"), QStringLiteral("ze sprawozdań")},
                                  QStringLiteral("jst@powiat.example.pl")))
            << m.OstatniBlad().toStdString();
        EXPECT_FALSE(m.zalogowano);   // the server offers no login
        const QList<QJsonObject> w = s.wiadomosci();
        ASSERT_EQ(w.size(), ++n);
        const QJsonObject o = w.last();
        EXPECT_EQ(o.value(QStringLiteral("temat")).toString(), temat);
        // Looks at the header as it was sent, which the decoded subject above cannot show.
        EXPECT_TRUE(o.value(QStringLiteral("surowy_temat")).toString().startsWith(QStringLiteral("=?UTF-8?B?")));
        EXPECT_EQ(o.value(QStringLiteral("od")).toString(), QStringLiteral("jb@gmina.example.pl"));
        EXPECT_EQ(o.value(QStringLiteral("do")).toArray().at(0).toString(), QStringLiteral("jst@powiat.example.pl"));
        // Mail lines end in CR LF and the body may end in a line break, so both are evened out
        // before comparing the two lines.
        EXPECT_EQ(o.value(QStringLiteral("tresc")).toString().remove(QLatin1Char('\r')).trimmed(), QStringLiteral("Pliki z danymi\nze sprawozdań"));
        const QJsonArray naglowki = o.value(QStringLiteral("naglowki")).toArray();
        for (const char *h : {"Date", "Message-ID", "From", "To", "Subject", "MIME-Version"})
            EXPECT_TRUE(naglowki.contains(QLatin1String(h))) << h;
        const QJsonArray z = o.value(QStringLiteral("zalaczniki")).toArray();
        ASSERT_EQ(z.size(), p.ile);
        for (int i = 0; i < p.ile; ++i) {
            EXPECT_EQ(z.at(i).toArray().at(0).toString(), QStringLiteral("R%1_%2.ZIP").arg(p.ile).arg(i));
            // Field 0 of an attachment is its name and field 2 its content in hex, as JSON text
            // cannot hold arbitrary bytes.
            EXPECT_EQ(z.at(i).toArray().at(2).toString().toLatin1(), QByteArray(1000 * (i + 1), char('a' + i)).toHex());
        }
    }
}

// A server without TLS that asks for a login gets the password only when the
// plain login is allowed for it; otherwise the mail is refused unsent.
TEST_F(PocztaTest, PasswordOverAPlainConnectionOnlyWhereAllowed)
{
    // One server for both attempts: its count of 0 after the refused one and 1 after the allowed
    // one shows that the first left nothing behind.
    Serwer s({QStringLiteral("--login")});
    ASSERT_GT(s.port, 0) << s.bledy().toStdString();
    const QString zal = plik(QStringLiteral("PRB__X.ZIP"), "dane");

    TdtmPoczta bez = poczta(s.port, false);
    EXPECT_FALSE(bez.WyslijPlik(zal, QStringLiteral("Temat"), {}, QStringLiteral("a@b.pl")));
    EXPECT_FALSE(bez.zalogowano);
    EXPECT_FALSE(bez.OstatniBlad().isEmpty());
    EXPECT_TRUE(s.wiadomosci().isEmpty());

    TdtmPoczta z = poczta(s.port, true);
    ASSERT_TRUE(z.WyslijPlik(zal, QStringLiteral("Temat"), {}, QStringLiteral("a@b.pl"))) << z.OstatniBlad().toStdString();
    EXPECT_TRUE(z.zalogowano);
    ASSERT_EQ(s.wiadomosci().size(), 1);
    EXPECT_EQ(s.wiadomosci()[0].value(QStringLiteral("login")).toString(), QStringLiteral("jan"));
}

TEST_F(PocztaTest, StartTlsCarriesTheLogin)
{
    // A certificate of our own for the loopback server, trusted by the client.
    const QString cert = m_dir.filePath(QStringLiteral("c.pem")), klucz = m_dir.filePath(QStringLiteral("k.pem"));
    QProcess o;
    o.start(QStringLiteral("openssl"), {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                                        QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                                        QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                                        QStringLiteral("-keyout"), klucz, QStringLiteral("-out"), cert});
    // A program that could not be started also fails here, before its exit code is read.
    ASSERT_TRUE(o.waitForFinished(60000));
    ASSERT_EQ(o.exitCode(), 0) << o.readAllStandardError().toStdString();
    Serwer s({QStringLiteral("--login"), QStringLiteral("--tls"), cert, klucz});
    ASSERT_GT(s.port, 0) << s.bledy().toStdString();

    // With the plain login not allowed, a successful login has to have gone over TLS.
    TdtmPoczta m = poczta(s.port, false);
    // The certificate is self-signed, so it serves as its own authority.
    m.konto.plikCA = cert;
    ASSERT_TRUE(m.WyslijPlik(plik(QStringLiteral("a.zip"), "x"), QStringLiteral("Temat"), {}, QStringLiteral("a@b.pl")))
        << m.OstatniBlad().toStdString();
    EXPECT_TRUE(m.szyfrowane);
    EXPECT_TRUE(m.zalogowano);
    ASSERT_EQ(s.wiadomosci().size(), 1);
    // The server's own view of the connection, beside the sender's flag checked above.
    EXPECT_TRUE(s.wiadomosci()[0].value(QStringLiteral("tls")).toBool());
    EXPECT_EQ(s.wiadomosci()[0].value(QStringLiteral("login")).toString(), QStringLiteral("jan"));
}

TEST_F(PocztaTest, BadRecipientRefusedWithoutConnectingAndAnUnreachableServerReported)
{
    Serwer s;
    ASSERT_GT(s.port, 0) << s.bledy().toStdString();
    const QString zal = plik(QStringLiteral("a.zip"), "x");
    // No recipient, and no default one (no ODBIORCA table); a text without "@";
    // an address with a header break in it.
    for (const QString &odbiorca : {QString(), QStringLiteral("jst.example.pl"), QStringLiteral("a@b.pl\r\nBcc: c@d.pl")}) {
        // A new sender for each address, so an error text cannot be left over from the previous
        // one.
        TdtmPoczta m = poczta(s.port);
        EXPECT_FALSE(m.WyslijPlik(zal, QStringLiteral("T"), {}, odbiorca)) << odbiorca.toStdString();
        EXPECT_EQ(m.OstatniBlad(), QStringLiteral("Niepoprawny adres odbiorcy"));
    }
    // Counts connections, not messages: a recipient refused by the server would leave no message
    // either.
    EXPECT_EQ(s.polaczenia(), 0);

    // A port nobody listens on.
    QTcpServer wolny;
    // The system picks a free port. Its number is read before close(), since serverPort() gives 0
    // afterwards.
    ASSERT_TRUE(wolny.listen(QHostAddress::LocalHost));
    const int port = wolny.serverPort();
    wolny.close();
    TdtmPoczta m = poczta(port);
    EXPECT_FALSE(m.WyslijPlik(zal, QStringLiteral("T"), {}, QStringLiteral("a@b.pl")));
    EXPECT_TRUE(m.OstatniBlad().contains(QStringLiteral("127.0.0.1"))) << m.OstatniBlad().toStdString();
}

// A server name that is no host name, a port outside 1..65535 and a server
// that cannot be reached are refused with a Polish reason naming what is
// wrong, never with the connection library's English text.
TEST(PocztaBledy, NiepoprawnySerwerIPortZPolskimPowodem)
{
    // A plain TEST with its own database, so it does not depend on the fixture's skip.
    QTemporaryDir katalog;
    db::Database baza(QStringLiteral("DB_JB"));
    db::ConnectionSettings ust;
    ust.path = katalog.filePath(QStringLiteral("pusta.sqlite"));
    baza.setSettings(ust);
    baza.open();
    const QString zal = katalog.filePath(QStringLiteral("a.zip"));
    {
        // The block closes the file, so the attachment is written out before it is sent.
        QFile f(zal);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    QTcpServer wolny;
    ASSERT_TRUE(wolny.listen(QHostAddress::LocalHost));
    const int wolnyPort = wolny.serverPort();
    wolny.close();
    // A null powod asks for no particular text, only for a reason that is not empty and not
    // English.
    struct Przypadek {
        const char *serwer;
        int port;
        const char *powod;
    };
    // Ports 0 and 65536 lie just outside the range on either side. Recipient and attachment are
    // good in all cases, which leaves the server or port as the cause.
    const Przypadek przypadki[] = {
        {"pilawa.example.pl127.0.0.1 ", 25, nullptr},   // a host name that does not resolve: no English either
        {"pilawa.example.pl 127.0.0.1", 25, "Niepoprawna nazwa serwera poczty wychodzącej (SMTP): \"pilawa.example.pl 127.0.0.1\"."},
        {"smtp://poczta.example.pl", 25, "Niepoprawna nazwa serwera poczty wychodzącej (SMTP)"},
        {"poczta.example.pl/x", 25, "Niepoprawna nazwa serwera poczty wychodzącej (SMTP)"},
        {"127.0.0.1", 0, "Niepoprawny port serwera poczty wychodzącej (SMTP): 0. Port musi być liczbą od 1 do 65535."},
        {"127.0.0.1", 65536, "Niepoprawny port serwera poczty wychodzącej (SMTP): 65536."},
        {"127.0.0.1", -25, "Niepoprawny port serwera poczty wychodzącej (SMTP): -25."},
        {"127.0.0.1", wolnyPort, "nie można połączyć się z serwerem"},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(std::string(p.serwer) + ":" + std::to_string(p.port));
        TdtmPoczta m(baza);
        m.konto.serwer = QString::fromUtf8(p.serwer);
        m.konto.port = p.port;
        m.konto.adresNadawcy = QStringLiteral("jb@gmina.example.pl");
        // Bounds the cases that get as far as looking up a name or connecting.
        m.konto.limitSekund = 10;
        EXPECT_FALSE(m.WyslijPlik(zal, QStringLiteral("T"), {}, QStringLiteral("a@b.pl")));
        const QString blad = m.OstatniBlad();
        if (p.powod)
            EXPECT_TRUE(blad.contains(QString::fromUtf8(p.powod))) << blad.toStdString();
        EXPECT_FALSE(blad.isEmpty());
        for (const char *angielski : {"URL", "Could", "Couldn", "resolve", "Failed", "connect to"})
            EXPECT_FALSE(blad.contains(QLatin1String(angielski))) << blad.toStdString();
    }
}

// A sender text without "@" is the display name alone: the envelope has no
// sender address and the header carries the encoded name.
TEST_F(PocztaTest, SenderWithoutAtIsOnlyTheDisplayName)
{
    Serwer s;
    ASSERT_GT(s.port, 0) << s.bledy().toStdString();
    TdtmPoczta m = poczta(s.port);
    m.konto.adresNadawcy = QStringLiteral("Gmina Łąka – księgowość");
    ASSERT_TRUE(m.WyslijPlik(plik(QStringLiteral("a.zip"), "x"), QStringLiteral("T"), {}, QStringLiteral("a@b.pl")))
        << m.OstatniBlad().toStdString();
    ASSERT_EQ(s.wiadomosci().size(), 1);
    EXPECT_EQ(s.wiadomosci()[0].value(QStringLiteral("od")).toString(), QStringLiteral("<>"));   // the null sender
    // The name must survive decoding, and no address may be made up for it.
    const QString nadawca = s.wiadomosci()[0].value(QStringLiteral("nadawca")).toString();
    EXPECT_TRUE(nadawca.contains(QStringLiteral("Gmina Łąka – księgowość"))) << nadawca.toStdString();
    EXPECT_FALSE(nadawca.contains(QLatin1Char('@'))) << nadawca.toStdString();
}

TEST(KodowanieNaglowkow, SubjectsAndNamesFoldIntoShortEncodedWords)
{
    EXPECT_EQ(KodujNaglowek(QStringLiteral("Zwykly temat")), QByteArray("Zwykly temat"));
    // CR and LF become one space each, hence two spaces: the text stays in one header and cannot
    // start a "Bcc" of its own.
    EXPECT_EQ(KodujNaglowek(QStringLiteral("a\r\nBcc: x@y")), QByteArray("a  Bcc: x@y"));
    // Each "ż" takes 2 bytes in UTF-8, 200 in all. The prefix and "?=" take 12 of the 75
    // characters, leaving 60 of base64, or 45 bytes, which hold 22 whole letters. So at least five
    // words are needed.
    const QByteArray k = KodujNaglowek(QString(100, QChar(0x017C)));   // "ż" x 100
    // trimmed() drops the space that begins a continuation line and a CR at its end, so only the
    // encoded word is measured.
    for (const QByteArray &slowo : k.split('\n')) {
        EXPECT_LE(slowo.trimmed().size(), 75);
        EXPECT_TRUE(slowo.trimmed().startsWith("=?UTF-8?B?"));
    }
}

} // namespace
