/*
 * Sends files as attachments of one e-mail through SMTP with libcurl. UstawKonto reads the mailbox
 * from PARAMS into `konto`; WyslijPliki checks the recipients, the server name and the port,
 * builds the whole message in memory and hands it to a connection that runs in a thread of its
 * own. A TLS connection is tried first, and a plain one follows only when the server offers no
 * TLS. Each send starts by clearing the error text and the two result flags, then sets them anew,
 * so they describe the last send only.
 */
#include "dispatch/PocztaSmtp.h"

#include "core/Ask.h"
#include "core/HasloPoczty.h"
#include "core/TProfile.h"
#include "core/Konfiguracja.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <curl/curl.h>
#include <thread>

namespace wysylka {

namespace {

// Keeps a value on one header line: a line break left in it would end the header, and the rest
// would be read as a further header. Each character is replaced on its own, so CR LF becomes two
// blanks.
QString bezZnakowLinii(QString s)
{
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

// Printable ASCII only, 0x20 to 0x7e: a tab or another control character counts as not plain too.
// An empty text is plain.
bool czysteAscii(const QString &s)
{
    for (const QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// Base64 in lines of 76 characters, the MIME limit, each ended by CR LF. 100 bytes give 136
// characters, that is lines of 76 and 60, 140 bytes with the line ends. Empty data gives an empty
// text, without a line end.
QByteArray base64Liniami(const QByteArray &dane)
{
    const QByteArray b = dane.toBase64();
    QByteArray w;
    w.reserve(b.size() + b.size() / 76 * 2 + 2);
    for (int i = 0; i < b.size(); i += 76)
        w += b.mid(i, 76) + "\r\n";
    return w;
}

// The whole trimmed text when it holds "@", else an empty string. It does not pick an address out
// of a longer text.
QString adresZTekstu(const QString &s)
{
    const QString t = s.trimmed();
    return t.contains(QLatin1Char('@')) ? t : QString();
}

QByteArray nazwaPliku(const QString &nazwa)
{
    // A plain name as it is; other names both as RFC 2231 and RFC 2047 for
    // the older readers.
    if (czysteAscii(nazwa) && !nazwa.contains(QLatin1Char('"')) && !nazwa.contains(QLatin1Char('\\')))
        return "filename=\"" + nazwa.toLatin1() + "\"";
    // Percent encoding leaves only letters, digits and "-._~" as they are, so quotes and blanks
    // need no further escaping: "ą.xml" becomes "%C4%85.xml".
    return "filename*=UTF-8''" + QUrl::toPercentEncoding(nazwa);
}

// The connection library, loaded at the first mail: the program's start
// does not load it (nor the TLS libraries it brings along) for the many runs
// that send nothing.
struct Curl {
    // Each pointer has the signature of the libcurl function of the same name, because calls
    // through it are checked against this declaration and not against the library.
    CURLcode (*global_init)(long) = nullptr;
    CURL *(*easy_init)() = nullptr;
    CURLcode (*easy_setopt)(CURL *, CURLoption, ...) = nullptr;
    CURLcode (*easy_perform)(CURL *) = nullptr;
    const char *(*easy_strerror)(CURLcode) = nullptr;
    void (*easy_cleanup)(CURL *) = nullptr;
    curl_slist *(*slist_append)(curl_slist *, const char *) = nullptr;
    void (*slist_free_all)(curl_slist *) = nullptr;
};

// The library loaded and initialised once; nullptr when it cannot be.
const Curl *curl()
{
    // A static initialiser runs once, even with several threads calling, which global_init needs.
    // A failure is kept as well: after a nullptr the library is not tried again until the program
    // is restarted.
    static const Curl *const api = []() -> const Curl * {
        static QLibrary lib;
        // The library with major version 4 is tried first, then the name without a version, for
        // systems where only that one is found.
        lib.setFileNameAndVersion(QStringLiteral("curl"), 4);
        if (!lib.load()) {
            lib.setFileName(QStringLiteral("curl"));
            if (!lib.load())
                return nullptr;
        }
        static Curl c;
        // Casts the resolved symbol to the type of the pointer it fills, so the name passed has to
        // match the field. One missing symbol makes the whole library unusable, so callers never
        // meet a null function pointer.
        const auto funkcja = [](auto &cel, const char *nazwa) {
            cel = reinterpret_cast<std::remove_reference_t<decltype(cel)>>(lib.resolve(nazwa));
            return cel != nullptr;
        };
        if (!funkcja(c.global_init, "curl_global_init") || !funkcja(c.easy_init, "curl_easy_init")
            || !funkcja(c.easy_setopt, "curl_easy_setopt") || !funkcja(c.easy_perform, "curl_easy_perform")
            || !funkcja(c.easy_strerror, "curl_easy_strerror") || !funkcja(c.easy_cleanup, "curl_easy_cleanup")
            || !funkcja(c.slist_append, "curl_slist_append") || !funkcja(c.slist_free_all, "curl_slist_free_all"))
            return nullptr;
        if (c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            return nullptr;
        return &c;
    }();
    return api;
}

// The message being sent and how much of it libcurl has taken so far. Each connection attempt
// makes its own, so a second attempt starts from the first byte.
struct Bufor {
    QByteArray dane;
    qsizetype pozycja = 0;
};

// Read callback: gives libcurl at most `rozmiar` * `ile` bytes and moves the position on.
// Returning 0 tells it that the message has ended.
size_t czytajBufor(char *cel, size_t rozmiar, size_t ile, void *u)
{
    auto *b = static_cast<Bufor *>(u);
    const qsizetype n = std::min<qsizetype>(qsizetype(rozmiar * ile), b->dane.size() - b->pozycja);
    if (n <= 0)
        return 0;
    memcpy(cel, b->dane.constData() + b->pozycja, size_t(n));
    b->pozycja += n;
    return size_t(n);
}

// What was seen in the commands sent to the server during one connection.
struct Przebieg {
    bool auth = false;
    bool starttls = false;
};

// Debug callback, used to watch the outgoing SMTP commands. `auth` means that an AUTH command was
// sent, not that the server accepted it. The data is not zero-terminated, hence the explicit
// length.
int sledz(CURL *, curl_infotype typ, char *dane, size_t rozmiar, void *u)
{
    if (typ == CURLINFO_HEADER_OUT) {
        const QByteArray linia(dane, qsizetype(rozmiar));
        auto *p = static_cast<Przebieg *>(u);
        if (linia.startsWith("AUTH "))
            p->auth = true;
        if (linia.startsWith("STARTTLS"))
            p->starttls = true;
    }
    return 0;
}

// The reason of a failed connection as the user reads it: the library's own
// texts are English and name its internals.
QString powodBleduPoczty(CURLcode kod)
{
    switch (kod) {
    case CURLE_URL_MALFORMAT:
        return QStringLiteral("niepoprawny adres serwera poczty wychodzącej.");
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("nie znaleziono serwera o tej nazwie.");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("nie można połączyć się z serwerem (serwer nie odpowiada na podanym porcie).");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("serwer nie odpowiedział w wyznaczonym czasie.");
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("serwer odrzucił nazwę użytkownika lub hasło.");
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("serwer nie pozwala na połączenie szyfrowane (TLS).");
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("nie udało się nawiązać połączenia szyfrowanego (TLS).");
    // A certificate that fails the check and a CA file that cannot be read (`plikCA`) end in the
    // same text.
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("certyfikat serwera nie został uznany za zaufany.");
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return QStringLiteral("serwer przerwał połączenie lub odrzucił wiadomość.");
    case CURLE_OUT_OF_MEMORY:
        return QStringLiteral("zabrakło pamięci.");
    default:
        return QStringLiteral("błąd połączenia (kod %1).").arg(int(kod));
    }
}

// The outcome of one connection attempt; `blad` is the Polish text for the user.
struct Proba {
    CURLcode wynik = CURLE_OK;
    QString blad;
    Przebieg przebieg;
};

// One connection: TLS required (`tls`) or a plain one, with or without the
// password.
Proba polacz(const KontoPoczty &k, const QByteArray &od, const QStringList &do_, const QByteArray &tresc, bool tls,
             bool zHaslem)
{
    Proba p;
    // Dereferenced without a check: the caller has to make sure first that curl() is not nullptr,
    // as WyslijPliki does.
    const Curl &api = *curl();
    CURL *c = api.easy_init();
    if (!c) {
        p.wynik = CURLE_FAILED_INIT;
        return p;
    }
    char bladCurl[CURL_ERROR_SIZE] = {0};
    const bool smtps = k.port == 465;
    const QByteArray url = (smtps ? QByteArrayLiteral("smtps://") : QByteArrayLiteral("smtp://")) + k.serwer.trimmed().toUtf8()
                           + ':' + QByteArray::number(k.port);
    api.easy_setopt(c, CURLOPT_URL, url.constData());
    api.easy_setopt(c, CURLOPT_ERRORBUFFER, bladCurl);
    // The connection runs outside the main thread, where libcurl's use of signals for timeouts
    // would not be thread-safe.
    api.easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    api.easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    // Limits the whole exchange, sending the attachments included, while the 30 seconds above
    // cover only connecting. easy_setopt is variadic and reads a long, hence the casts and the "L"
    // suffixes.
    api.easy_setopt(c, CURLOPT_TIMEOUT, long(k.limitSekund));
    // CURLUSESSL_ALL makes the attempt fail with CURLE_USE_SSL_FAILED when TLS cannot be had,
    // before login and message; WyslijPliki relies on that code.
    api.easy_setopt(c, CURLOPT_USE_SSL, long(smtps || tls ? CURLUSESSL_ALL : CURLUSESSL_NONE));
    const QByteArray ca = QFile::encodeName(k.plikCA);
    if (!k.plikCA.isEmpty())
        api.easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    const QByteArray uzytkownik = k.uzytkownik.toUtf8();
    const QByteArray haslo = k.haslo.toUtf8();
    if (zHaslem && !k.uzytkownik.isEmpty()) {
        api.easy_setopt(c, CURLOPT_USERNAME, uzytkownik.constData());
        api.easy_setopt(c, CURLOPT_PASSWORD, haslo.constData());
        // On a plain connection the login is limited to the LOGIN mechanism; over TLS the library
        // chooses among those the server offers.
        if (!smtps && !tls)
            api.easy_setopt(c, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
    }
    // The envelope sender; with an empty `od` it becomes "<>", the empty return path of SMTP.
    const QByteArray mailFrom = '<' + od + '>';
    api.easy_setopt(c, CURLOPT_MAIL_FROM, mailFrom.constData());
    curl_slist *rcpt = nullptr;
    for (const QString &a : do_)
        rcpt = api.slist_append(rcpt, QByteArray('<' + a.toUtf8() + '>').constData());
    // libcurl keeps only the pointer to this list, so it may be freed only after easy_perform. The
    // same holds for `b` and `p.przebieg` below.
    api.easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
    Bufor b{tresc, 0};
    api.easy_setopt(c, CURLOPT_READFUNCTION, czytajBufor);
    api.easy_setopt(c, CURLOPT_READDATA, &b);
    api.easy_setopt(c, CURLOPT_UPLOAD, 1L);
    // The debug callback is called only in verbose mode; with it set, nothing is printed to
    // stderr.
    api.easy_setopt(c, CURLOPT_VERBOSE, 1L);
    api.easy_setopt(c, CURLOPT_DEBUGFUNCTION, sledz);
    api.easy_setopt(c, CURLOPT_DEBUGDATA, &p.przebieg);
    p.wynik = api.easy_perform(c);
    if (p.wynik != CURLE_OK)
        p.blad = powodBleduPoczty(p.wynik);
    api.slist_free_all(rcpt);
    api.easy_cleanup(c);
    return p;
}

// Runs the connection beside the GUI thread, which keeps repainting.
Proba polaczCzekajac(const KontoPoczty &k, const QByteArray &od, const QStringList &do_, const QByteArray &tresc,
                     bool tls, bool zHaslem)
{
    Proba p;
    std::atomic<bool> koniec{false};
    // The thread works on references to this function's arguments and locals, so every way out has
    // to pass the join below. `koniec` is set after `p` is written.
    std::thread t([&] {
        p = polacz(k, od, do_, tresc, tls, zHaslem);
        koniec = true;
    });
    // Only the GUI thread needs an event loop; any other caller simply waits in join.
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()) {
        QEventLoop petla;
        QTimer zegar;
        QObject::connect(&zegar, &QTimer::timeout, &petla, [&] {
            if (koniec)
                petla.quit();
        });
        // The flag is polled every 20 ms, so the loop is ended from its own thread. If the
        // connection finishes between the test below and exec, the next tick still ends the loop.
        zegar.start(20);
        // User input is held back while waiting, so the user cannot start another send or close
        // the window in the middle of this one.
        if (!koniec)
            petla.exec(QEventLoop::ExcludeUserInputEvents);
    }
    t.join();
    return p;
}

} // namespace

QByteArray KodujNaglowek(const QString &tekst)
{
    const QString t = bezZnakowLinii(tekst);
    if (czysteAscii(t))
        return t.toLatin1();
    // Encoded words of at most 75 characters: 45 bytes of UTF-8 each, never
    // cutting a character.
    QByteArray w;
    QByteArray kawalek;
    // Closes the current encoded word. Words are joined by CR LF and a blank, the folding of a
    // long header; readers drop that gap between two encoded words.
    auto dodaj = [&] {
        if (kawalek.isEmpty())
            return;
        if (!w.isEmpty())
            w += "\r\n ";
        w += "=?UTF-8?B?" + kawalek.toBase64() + "?=";
        kawalek.clear();
    };
    // 45 bytes give 60 base64 characters, 72 with the 12 of the frame. With two-byte letters such
    // as "ą" a word takes 22 of them (44 bytes), since the next would make 46. A surrogate pair is
    // taken as one character, because its halves cannot be encoded apart.
    for (qsizetype i = 0; i < t.size(); ++i) {
        QString znak(t[i]);
        if (t[i].isHighSurrogate() && i + 1 < t.size())
            znak += t[++i];
        const QByteArray u = znak.toUtf8();
        if (kawalek.size() + u.size() > 45)
            dodaj();
        kawalek += u;
    }
    dodaj();
    return w;
}

QStringList AdresyOdbiorcow(const QString &tekst)
{
    static const QRegularExpression adres(QStringLiteral("^[^@\\s<>()\\[\\],;:\"\\\\]+@[^@\\s<>()\\[\\],;:\"\\\\]+$"));
    QStringList w;
    for (const QString &a : tekst.split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts)) {
        if (!adres.match(a).hasMatch())
            return {};
        w << a;
    }
    return w;
}

QByteArray ZbudujWiadomosc(const Wiadomosc &w, QString *identyfikator)
{
    const QString adres = adresZTekstu(w.nadawca);
    const QString domena = adres.isEmpty() ? QStringLiteral("orvena.local") : adres.section(QLatin1Char('@'), 1);
    // Milliseconds and a random 64-bit number in hexadecimal make the identifier unique; the
    // domain is that of the sender's address, when there is one.
    const QString id = QStringLiteral("%1.%2@%3")
                           .arg(QDateTime::currentMSecsSinceEpoch())
                           .arg(QRandomGenerator::global()->generate64(), 0, 16)
                           .arg(domena);
    if (identyfikator)
        *identyfikator = id;
    // "_" does not occur in base64, and neither does "-", so no line of an encoded part can be
    // taken for the boundary.
    const QByteArray granica = "=_orvena_" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    const QDateTime data = w.data.isValid() ? w.data : QDateTime::currentDateTime();

    QByteArray m;
    // The C locale gives the English day and month names that the mail format requires, whatever
    // the workstation's language.
    m += "Date: " + QLocale::c().toString(data, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")).toLatin1();
    // The offset in minutes, written as sign, hours and minutes: 120 gives "+0200", -150 gives
    // "-0230". The sign is written apart so that the padding works on positive numbers.
    const int przesuniecie = data.offsetFromUtc() / 60;
    m += (przesuniecie < 0 ? "-" : "+")
         + QByteArray::number(std::abs(przesuniecie) / 60).rightJustified(2, '0')
         + QByteArray::number(std::abs(przesuniecie) % 60).rightJustified(2, '0') + "\r\n";
    m += "From: " + KodujNaglowek(w.nadawca.trimmed());
    if (!adres.isEmpty())
        m += " <" + adres.toUtf8() + ">";
    m += "\r\n";
    m += "To: " + w.odbiorcy.join(QStringLiteral(", ")).toUtf8() + "\r\n";
    m += "Subject: " + KodujNaglowek(w.temat) + "\r\n";
    m += "Message-ID: <" + id.toUtf8() + ">\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "X-Mailer: Orvena\r\n";
    m += "Content-Type: multipart/mixed; boundary=\"" + granica + "\"\r\n\r\n";
    m += "--" + granica + "\r\n";
    m += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    m += base64Liniami(w.tresc.join(QStringLiteral("\r\n")).toUtf8());
    for (const QString &plik : w.zalaczniki) {
        QFile f(plik);
        if (!f.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Nie można odczytać załącznika %1: %2").arg(plik, f.errorString()));
        // Only the bare file name goes into the message, not the folders of the workstation.
        const QString nazwa = QFileInfo(plik).fileName();
        m += "--" + granica + "\r\n";
        m += "Content-Type: application/octet-stream; name=\"" + KodujNaglowek(nazwa) + "\"\r\n";
        m += "Content-Transfer-Encoding: base64\r\n";
        m += "Content-Disposition: attachment; " + nazwaPliku(nazwa) + "\r\n\r\n";
        m += base64Liniami(f.readAll());
    }
    m += "--" + granica + "--\r\n";
    return m;
}

// Keeps a reference to the database and the pointer to the settings, so both have to outlive this
// object.
TdtmPoczta::TdtmPoczta(db::Database &baza, const KontekstSesji &kontekst) : m_baza(baza), m_ustawienia(kontekst.Ustawienia) {}

bool TdtmPoczta::UstawKonto()
{
    const QList<QVariantMap> p = db::selectMaps(m_baza, QStringLiteral("SELECT * FROM PARAMS"));
    if (p.isEmpty())
        return false;
    const QVariantMap &r = p.first();
    auto tekst = [&](const char *n) { return r.value(QLatin1String(n)).toString().trimmed(); };
    const QString isPost = tekst("ISPOST");
    // The default differs by database: on a server mail is on unless ISPOST is "N", elsewhere it
    // is off unless ISPOST is "T". An empty ISPOST therefore means on in the first case and off in
    // the second.
    const bool wlaczona = m_baza.isServer() ? isPost.compare(QLatin1String("N"), Qt::CaseInsensitive) != 0
                                            : isPost.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0;
    if (!wlaczona)
        return false;
    // Filled apart and copied to `konto` only at the end, so a cancelled prompt leaves the earlier
    // account untouched. A port that is not a number leaves the default 25.
    KontoPoczty k;
    k.serwer = tekst("SMTP");
    bool liczba = false;
    const int port = tekst("SMTPPORT").toInt(&liczba);
    // A port outside 1..65535 is kept, so that the sending names it.
    if (liczba)
        k.port = port;
    k.uzytkownik = tekst("USERID");
    k.adresNadawcy = tekst("MAILADR");
    const QString dozwolone = m_ustawienia->PathIni.isEmpty()
                                  ? QString()
                                  : TProfile::CzytajWartosc(m_ustawienia->PathIni, QStringLiteral("Poczta"),
                                                            QStringLiteral("JawneLogowanie"));
    // Whole names are compared, without regard to case: an entry for a domain does not cover the
    // hosts under it.
    for (const QString &h : dozwolone.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (h.trimmed().compare(k.serwer, Qt::CaseInsensitive) == 0)
            k.jawneLogowanie = true;
    k.haslo = HasloPoczty::Odszyfruj(r.value(QStringLiteral("POSTPASS")).toString().trimmed());
    if (k.haslo.isEmpty()) {
        QString h;
        if (!Ask::PodajTekst(QStringLiteral("Hasło pocztowe"), QStringLiteral("Podaj hasło skrzynki pocztowej"),
                             QLatin1Char('*'), h))
            return false;
        k.haslo = h;
    }
    konto = k;
    return true;
}

QString TdtmPoczta::PodajOdbiorce() const
{
    if (!m_baza.tableExists(QStringLiteral("ODBIORCA")))
        return {};
    // The query sets no order, so with several rows the first is whichever the database returns
    // first.
    const QList<QVariantMap> r = db::selectMaps(m_baza, QStringLiteral("SELECT * FROM ODBIORCA"));
    return r.isEmpty() ? QString() : r.first().value(QStringLiteral("EMAIL")).toString().trimmed();
}

bool TdtmPoczta::WyslijPlik(const QString &plik, const QString &temat, const QStringList &tresc, const QString &odbiorca)
{
    return WyslijPliki({plik}, temat, tresc, odbiorca);
}

bool TdtmPoczta::WyslijPliki(const QStringList &pliki, const QString &temat, const QStringList &tresc,
                             const QString &odbiorca)
{
    // Cleared before the checks, so that a send refused early does not show the results of the one
    // before.
    m_blad.clear();
    zalogowano = szyfrowane = false;
    const QString tekst = odbiorca.trimmed().isEmpty() ? PodajOdbiorce() : odbiorca;
    const QStringList adresy = AdresyOdbiorcow(tekst);
    if (adresy.isEmpty()) {
        m_blad = QStringLiteral("Niepoprawny adres odbiorcy");
        return false;
    }
    if (konto.serwer.trimmed().isEmpty()) {
        m_blad = QStringLiteral("Nie podano serwera poczty wychodzącej (SMTP).");
        return false;
    }
    // A host name or an address, nothing else (no blanks, paths or a second name).
    static const QRegularExpression nazwaSerwera(QStringLiteral("^[A-Za-z0-9.\\-]+$|^\\[[0-9A-Fa-f:.]+\\]$"));
    // The name becomes part of the connection URL, where "/", "@" or ":" would change its meaning.
    // An IPv6 address is accepted only in square brackets.
    if (!nazwaSerwera.match(konto.serwer.trimmed()).hasMatch()) {
        m_blad = QStringLiteral("Niepoprawna nazwa serwera poczty wychodzącej (SMTP): \"%1\".").arg(konto.serwer);
        return false;
    }
    if (konto.port < 1 || konto.port > 65535) {
        m_blad = QStringLiteral("Niepoprawny port serwera poczty wychodzącej (SMTP): %1. Port musi być liczbą od 1 do 65535.")
                     .arg(konto.port);
        return false;
    }
    Wiadomosc w;
    w.nadawca = konto.adresNadawcy;
    w.odbiorcy = adresy;
    w.temat = temat;
    w.tresc = tresc;
    w.zalaczniki = pliki;
    QByteArray dane;
    try {
        // Built before connecting, so an unreadable attachment stops the send without the server
        // being contacted.
        dane = ZbudujWiadomosc(w);
    } catch (const Exception &e) {
        m_blad = e.message();
        return false;
    }
    const QByteArray od = adresZTekstu(konto.adresNadawcy).toUtf8();

    if (!curl()) {
        m_blad = QStringLiteral("Nie udało się przygotować biblioteki połączeń (libcurl).");
        return false;
    }
    // TLS first; a server without it gets the password only when allowed.
    Proba p = polaczCzekajac(konto, od, adresy, dane, true, true);
    // Only a refused TLS leads to a second, plain attempt; a wrong password, a bad certificate or
    // a timeout is final. Port 465 has no plain form. The same `dane` is sent again, with the same
    // Message-ID, and `szyfrowane` stays false.
    if (p.wynik == CURLE_USE_SSL_FAILED && konto.port != 465)
        p = polaczCzekajac(konto, od, adresy, dane, false, konto.jawneLogowanie);
    else
        szyfrowane = p.wynik == CURLE_OK;
    zalogowano = p.przebieg.auth;
    if (p.wynik != CURLE_OK) {
        m_blad = QStringLiteral("Wysłanie poczty przez serwer %1 nie powiodło się: %2").arg(konto.serwer, p.blad);
        return false;
    }
    return true;
}

} // namespace wysylka
