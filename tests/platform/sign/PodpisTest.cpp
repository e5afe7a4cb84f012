// The signing layer against real keys: a certificate authority of the test's
// own (openssl ca), the signer's key in a PKCS#12 file and on a SoftHSM2
// token, signatures checked in process and, from outside, by xmlsec1.
#include "support/ModulSoftHsm.h"
#include "support/ProgramZewnetrzny.h"
#include "platform/sign/PodpisXmlsec.h"
#include "platform/sign/Podpisywanie.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using namespace podpis;

const QString PIN_KARTY = QStringLiteral("246810");
// Holds a letter outside ASCII, so a file opens only if its password is encoded the same way here
// as on the openssl command line.
const QString PIN_PLIKU = QStringLiteral("Hasło-1357");
const QString ETYKIETA = QStringLiteral("Karta testowa");
// pkcs11-tool takes a label for any label it begins: neither label begins the other.
const QString ETYKIETA_EC = QStringLiteral("Karta EC");
// Goes into the certificate subjects through openssl's -utf8 option and is expected back unchanged
// as the owner that verification reports.
const QString WLASCICIEL = QStringLiteral("Józef Żółkiewski");

// The report element as the export gives it: a namespace of its own, Polish
// letters, one amount the tampering test changes.
const QByteArray XML_SPRAWOZDANIA = QStringLiteral(
    "<Sprawozdanie xmlns=\"urn:orvena:sprawozdanie\" Id=\"Rb27S-1\" Typ=\"Rb27S\">"
    "<Naglowek><Jednostka>Szkoła Podstawowa nr 1 w Łodzi</Jednostka><Okres>2026-4</Okres></Naglowek>"
    "<Pozycja Dzial=\"801\" Rozdzial=\"80101\" Paragraf=\"0830\"><Kwota>1234.56</Kwota></Pozycja>"
    "</Sprawozdanie>").toUtf8();

using Wynik = testing_support::WynikProgramu;

// Runs a tool with the given folder as its working folder, which lets the callers pass bare file
// names.
Wynik uruchom(const QString &program, const QStringList &argumenty, const QString &folder)
{
    return testing_support::uruchomWFolderze(program, argumenty, folder);
}

// Gives the two-digit-year time form that openssl ca takes for -startdate and -enddate. The
// conversion to UTC has to come first, because the closing Z states UTC. For example 2026-04-05
// 06:07:08 UTC becomes 260405060708Z.
QString czasAsn1(const QDateTime &t) { return t.toUTC().toString(QStringLiteral("yyMMddHHmmss")) + QLatin1Char('Z'); }

// Everything the tests sign with, made once for the program.
class Klucze {
public:
    // The first call makes all keys, certificates and tokens; later calls return the same object.
    // A failure is kept in blad and not retried, so every test of the fixture then stops in SetUp
    // with the same reason.
    static Klucze &daj()
    {
        static Klucze k;
        return k;
    }

    QString blad;                 // why the keys could not be made
    QString modul;                // the SoftHSM2 module
    QString sciezka(const QString &nazwa) const { return m_dir.filePath(nazwa); }
    QString folder() const { return m_dir.path(); }

    // A profile for one of the PKCS#12 files in the key folder. The PIN isn't part of a profile;
    // each test passes it separately.
    ProfilPodpisu plik(const QString &p12 = QStringLiteral("jan.p12")) const
    {
        ProfilPodpisu p;
        p.nazwa = QStringLiteral("Plik");
        p.rodzaj = QStringLiteral("pkcs12");
        p.plik = sciezka(p12);
        return p;
    }
    // A profile for the RSA token, which is found by its label. Tests that need another token or a
    // bad module change a field of the returned copy.
    ProfilPodpisu karta() const
    {
        ProfilPodpisu p;
        p.nazwa = QStringLiteral("Karta");
        p.rodzaj = QStringLiteral("pkcs11");
        p.modul = modul;
        p.token = ETYKIETA;
        return p;
    }

private:
    // Works as one chain of steps in which each uses files left by earlier ones. On a token, a key
    // and its certificate share an id: 01 for the RSA pair and 03 for the EC pair, while the
    // authority's certificate has 02 and no key. That shared id is what links a certificate to its
    // private key, so keep the two equal.
    Klucze()
    {
        modul = testing_support::modulSoftHsm();
        // Without the module no token can be made, so nothing else is attempted, and the PKCS#12
        // tests of the fixture stop as well.
        if (modul.isEmpty()) {
            blad = testing_support::brakModuluSoftHsm();
            return;
        }
        // The tools expect their folders to be there: openssl ca puts issued certificates in
        // "nowe" and SoftHSM keeps its tokens in "tokeny". "zaufane" is the trust folder that
        // SetUp hands to the signer.
        QDir(folder()).mkpath(QStringLiteral("nowe"));
        QDir(folder()).mkpath(QStringLiteral("tokeny"));
        QDir(folder()).mkpath(QStringLiteral("zaufane"));
        // openssl ca needs its database to exist, even empty, and a starting serial number in
        // hexadecimal.
        zapisz(QStringLiteral("index.txt"), {});
        zapisz(QStringLiteral("serial"), "1000\n");
        // unique_subject = no is needed because the same request is certified several times under
        // one subject; otherwise the second certificate would be refused. Extensions come only
        // from the sections here, not from the requests. organizationName is optional since the
        // second authority has none. arg() fills every %1 with the folder.
        zapisz(QStringLiteral("ca.cnf"), QStringLiteral(
            "[ ca ]\ndefault_ca = testowe\n"
            "[ testowe ]\ndatabase = %1/index.txt\nnew_certs_dir = %1/nowe\nserial = %1/serial\n"
            "default_md = sha256\npolicy = dowolna\nunique_subject = no\ncopy_extensions = none\n"
            "[ dowolna ]\ncommonName = supplied\norganizationName = optional\n"
            "[ ca_ext ]\nbasicConstraints = critical, CA:TRUE\nkeyUsage = critical, keyCertSign, cRLSign\n"
            "subjectKeyIdentifier = hash\n"
            "[ podpis_ext ]\nbasicConstraints = CA:FALSE\nkeyUsage = critical, digitalSignature, nonRepudiation\n"
            "subjectKeyIdentifier = hash\nauthorityKeyIdentifier = keyid\n").arg(folder()).toUtf8());
        zapisz(QStringLiteral("softhsm2.conf"),
               QStringLiteral("directories.tokendir = %1/tokeny\nobjectstore.backend = file\nlog.level = ERROR\n")
                   .arg(folder()).toUtf8());
        // Must be set before the token steps below: SoftHSM finds its configuration, and through
        // it the token folder, by this variable. Without it the tokens would go to the machine's
        // own SoftHSM setup.
        qputenv("SOFTHSM2_CONF", QFile::encodeName(sciezka(QStringLiteral("softhsm2.conf"))));

        const QDateTime teraz = QDateTime::currentDateTimeUtc();
        // One second past midnight still belongs to today. Twelve hours earlier is 12:00:01
        // yesterday when no clock change falls between, which puts the end of jan_wczoraj well
        // inside the previous day.
        const QDateTime polnoc = QDateTime(QDate::currentDate(), QTime(0, 0, 1));   // local, the start of today
        // The && chain fixes the order: both authorities and jan.csr have to exist before wystaw
        // can use them. Only ca.pem is copied to the trust folder, which is why a certificate
        // issued by "obce" has no trusted issuer.
        bool ok = ca(QStringLiteral("ca"), QStringLiteral("/CN=Testowe Centrum Certyfikacji/O=Orvena Test"))
                  && ca(QStringLiteral("obce"), QStringLiteral("/CN=Obce Centrum Certyfikacji"))
                  && openssl({"req", "-new", "-newkey", "rsa:2048", "-nodes", "-utf8", "-keyout", "jan.key",
                              "-subj", "/CN=" + WLASCICIEL + "/O=Gmina Testowa", "-out", "jan.csr"})
                  // valid from yesterday for a year; one of fixed dates; one ending at the
                  // start of today; one that ended yesterday; one from the other authority
                  && wystaw(QStringLiteral("jan"), QStringLiteral("ca"), czasAsn1(teraz.addDays(-1)), czasAsn1(teraz.addDays(365)))
                  && wystaw(QStringLiteral("jan_okres"), QStringLiteral("ca"), QStringLiteral("260310120000Z"),
                            QStringLiteral("260920120000Z"))
                  && wystaw(QStringLiteral("jan_dzis"), QStringLiteral("ca"), czasAsn1(teraz.addDays(-30)), czasAsn1(polnoc))
                  && wystaw(QStringLiteral("jan_wczoraj"), QStringLiteral("ca"), czasAsn1(teraz.addDays(-30)),
                            czasAsn1(polnoc.addSecs(-12 * 3600)))
                  && wystaw(QStringLiteral("jan_obcy"), QStringLiteral("obce"), czasAsn1(teraz.addDays(-1)), czasAsn1(teraz.addDays(365)))
                  && QFile::copy(sciezka(QStringLiteral("ca.pem")), sciezka(QStringLiteral("zaufane/ca.pem")));
        // An EC key (P-256) in a file and on a token of its own.
        ok = ok && openssl({"req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-utf8",
                            "-keyout", "ec.key", "-subj", "/CN=" + WLASCICIEL + "/O=Gmina Testowa", "-out", "ec.csr"})
             && openssl({"ca", "-batch", "-config", "ca.cnf", "-cert", "ca.pem", "-keyfile", "ca.key", "-in", "ec.csr",
                         "-out", "ec.pem", "-startdate", czasAsn1(teraz.addDays(-1)), "-enddate", czasAsn1(teraz.addDays(365)),
                         "-extensions", "podpis_ext", "-notext"})
             && openssl({"pkcs12", "-export", "-inkey", "ec.key", "-in", "ec.pem", "-passout", "pass:" + PIN_PLIKU, "-out", "ec.p12"})
             && openssl({"pkcs8", "-topk8", "-nocrypt", "-in", "ec.key", "-out", "ec.p8"})
             && openssl({"x509", "-in", "ec.pem", "-outform", "DER", "-out", "ec.der"})
             && wykonaj(QStringLiteral("softhsm2-util"), {"--init-token", "--free", "--label", ETYKIETA_EC, "--pin",
                                                          PIN_KARTY, "--so-pin", "13572468"})
             && wykonaj(QStringLiteral("softhsm2-util"), {"--import", "ec.p8", "--token", ETYKIETA_EC, "--label", "Jan EC",
                                                          "--id", "03", "--pin", PIN_KARTY})
             && wykonaj(QStringLiteral("pkcs11-tool"), {"--module", modul, "--token-label", ETYKIETA_EC, "--login", "--pin",
                                                        PIN_KARTY, "--write-object", "ec.der", "--type", "cert", "--id", "03",
                                                        "--label", "Jan EC"});
        // All five certificates are packed with the same private key, jan.key, because they were
        // issued for the same request. The authority's certificate isn't packed with them, so
        // verification has to find the issuer in the trust folder.
        for (const QString &c : {QStringLiteral("jan"), QStringLiteral("jan_okres"), QStringLiteral("jan_dzis"),
                                 QStringLiteral("jan_wczoraj"), QStringLiteral("jan_obcy")})
            ok = ok && openssl({"pkcs12", "-export", "-inkey", "jan.key", "-in", c + ".pem", "-name", "Jan",
                                "-passout", "pass:" + PIN_PLIKU, "-out", c + ".p12"});
        // A file as older programs write it (RC2 and 3DES), which needs the legacy provider.
        ok = ok && openssl({"pkcs12", "-export", "-legacy", "-inkey", "jan.key", "-in", "jan.pem", "-certfile", "ca.pem",
                            "-passout", "pass:" + PIN_PLIKU, "-out", "jan_stary.p12"});
        // The token: the signer's key and certificate, and the authority's
        // certificate without a key, as a card keeps it.
        ok = ok && openssl({"pkcs8", "-topk8", "-nocrypt", "-in", "jan.key", "-out", "jan.p8"})
             && openssl({"x509", "-in", "jan.pem", "-outform", "DER", "-out", "jan.der"})
             && openssl({"x509", "-in", "ca.pem", "-outform", "DER", "-out", "ca.der"})
             && wykonaj(QStringLiteral("softhsm2-util"), {"--init-token", "--free", "--label", ETYKIETA, "--pin", PIN_KARTY,
                                                          "--so-pin", "13572468"})
             && wykonaj(QStringLiteral("softhsm2-util"), {"--import", "jan.p8", "--token", ETYKIETA, "--label", "Jan",
                                                          "--id", "01", "--pin", PIN_KARTY})
             && wykonaj(QStringLiteral("pkcs11-tool"), {"--module", modul, "--token-label", ETYKIETA, "--login", "--pin",
                                                        PIN_KARTY, "--write-object", "ca.der", "--type", "cert", "--id", "02",
                                                        "--label", "CA"})
             && wykonaj(QStringLiteral("pkcs11-tool"), {"--module", modul, "--token-label", ETYKIETA, "--login", "--pin",
                                                        PIN_KARTY, "--write-object", "jan.der", "--type", "cert", "--id", "01",
                                                        "--label", "Jan"});
        (void)ok;
    }

    void zapisz(const QString &nazwa, const QByteArray &dane)
    {
        QFile f(sciezka(nazwa));
        if (f.open(QIODevice::WriteOnly))
            f.write(dane);
    }
    // Runs one step of the setup. After the first failure every later call returns false without
    // starting anything, so blad keeps the original cause and not an error that follows from it.
    bool wykonaj(const QString &program, const QStringList &argumenty)
    {
        if (!blad.isEmpty())
            return false;
        const Wynik w = uruchom(program, argumenty, folder());
        // Only the program and its first argument are named, as in "openssl ca: " followed by the
        // tool's output. The PINs and passwords further along the command line are not copied into
        // the message.
        if (w.kod != 0)
            blad = program + QLatin1Char(' ') + argumenty.value(0) + QStringLiteral(": ") + w.wyjscie;
        return w.kod == 0;
    }
    bool openssl(const QStringList &argumenty) { return wykonaj(QStringLiteral("openssl"), argumenty); }
    // Makes an authority in two steps, a key with its request and then a certificate signed by
    // that same key. The validity runs from 2020 to the end of 2049, the last year a two-digit
    // year can express before it is read as 19xx, and so covers every signer's certificate.
    bool ca(const QString &nazwa, const QString &podmiot)
    {
        return openssl({"req", "-new", "-newkey", "rsa:2048", "-nodes", "-utf8", "-keyout", nazwa + ".key", "-subj", podmiot,
                        "-out", nazwa + ".csr"})
               && openssl({"ca", "-batch", "-config", "ca.cnf", "-selfsign", "-keyfile", nazwa + ".key", "-in", nazwa + ".csr",
                           "-out", nazwa + ".pem", "-startdate", "200101000000Z", "-enddate", "491231235959Z", "-extensions",
                           "ca_ext", "-notext"});
    }
    // Issues a certificate for jan.csr whatever the name of the output. The results share subject
    // and public key and differ in issuer and dates, so the tests that compare them vary only
    // those.
    bool wystaw(const QString &nazwa, const QString &wystawca, const QString &od, const QString &do_)
    {
        return openssl({"ca", "-batch", "-config", "ca.cnf", "-cert", wystawca + ".pem", "-keyfile", wystawca + ".key",
                        "-in", "jan.csr", "-out", nazwa + ".pem", "-startdate", od, "-enddate", do_, "-extensions",
                        "podpis_ext", "-notext"});
    }

    // Shared by all tests and removed with its contents when the static Klucze is destroyed at the
    // end of the program. As a member it exists before the constructor's body runs, so the setup
    // can already use its path.
    QTemporaryDir m_dir;
};

// The signature between "<Podpisz>" and "</Podpisz>" of an answer.
QByteArray wytnij(const QByteArray &odpowiedz)
{
    // The 9 below is the length of "<Podpisz>". For "<Podpisz>ab</Podpisz>" a is 0 and b is 11, so
    // mid(9, 2) gives "ab". If either tag is missing the result is empty, which the callers treat
    // as no signature.
    const qsizetype a = odpowiedz.indexOf("<Podpisz>");
    const qsizetype b = odpowiedz.indexOf("</Podpisz>", a);
    return a < 0 || b < 0 ? QByteArray() : odpowiedz.mid(a + 9, b - a - 9);
}

// The verification package as the signature window writes it: the declaration
// and the root, the report's XML, the signature and the end of the root, CR LF
// between them.
QByteArray paczka(const QByteArray &xml, const QByteArray &podpis)
{
    // The report must come without an XML declaration of its own, since a declaration is allowed
    // only at the very start of a document. The report and signature bytes go in unchanged.
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><PaczkaSprawozdan>\r\n") + xml
           + QByteArrayLiteral("\r\n") + podpis + QByteArrayLiteral("</PaczkaSprawozdan>");
}

// Each test gets a new fixture object and so a new signer, while the keys and tokens behind k()
// are made once and shared. Tests may therefore change the signer's clock or trust folder freely,
// but must leave the key files as they are.
class Podpis : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so a missing tool shows up as
        // its own message and not as a row of signing errors.
        ASSERT_TRUE(Klucze::daj().blad.isEmpty()) << Klucze::daj().blad.toStdString();
        podpisywacz.UstawFolderZaufanych(k().sciezka(QStringLiteral("zaufane")));
    }
    static Klucze &k() { return Klucze::daj(); }

    // Signs and returns the bare signature, ready for paczka. A failure is recorded with the
    // signer's message but doesn't stop the test; the caller gets an empty array and can check for
    // it.
    QByteArray podpisz(const ProfilPodpisu &profil, const QString &pin, const QByteArray &xml = XML_SPRAWOZDANIA,
                       const QString &id = QStringLiteral("Rb27S-1"))
    {
        const auto odp = podpisywacz.PodpisFragmentu(profil, pin, xml, id);
        EXPECT_TRUE(odp.has_value()) << podpisywacz.OpisBledu().toStdString();
        return odp ? wytnij(*odp) : QByteArray();
    }

    // xmlsec1 on the package, with the authority's certificate as the trusted one.
    Wynik xmlsec1(const QByteArray &dane)
    {
        const QString plik = k().sciezka(QStringLiteral("paczka.xml"));
        QFile f(plik);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        f.write(dane);
        // Closed before the tool starts, because buffered bytes might otherwise not be in the file
        // when xmlsec1 reads it.
        f.close();
        // The package has no DTD, so xmlsec1 has to be told which Id attributes are identifiers:
        // that of the report and that of the signed properties. Without these options it couldn't
        // resolve the signature's references to them.
        return uruchom(QStringLiteral("xmlsec1"),
                       {"--verify", "--trusted-pem", k().sciezka(QStringLiteral("ca.pem")), "--id-attr:Id", "Sprawozdanie",
                        "--id-attr:Id", "http://uri.etsi.org/01903/v1.3.2#:SignedProperties", plik},
                       k().folder());
    }

    // Keeps state between calls: the trust folder, the clock, an open key session and the text of
    // the last error. OpisBledu therefore has to be read before the next operation.
    PodpisXmlsec podpisywacz;
};

TEST_F(Podpis, AReportSignedWithAFileOrATokenVerifiesInProcessAndWithXmlsec1)
{
    // The same checks run for both key stores, so a signature from a token has to meet exactly
    // what one from a file does.
    for (const ProfilPodpisu &profil : {k().plik(), k().karta()}) {
        SCOPED_TRACE(profil.rodzaj.toStdString());
        const QString pin = profil.rodzaj == QLatin1String("pkcs12") ? PIN_PLIKU : PIN_KARTY;
        // Taken a second early so that a signing time cut to whole seconds still passes. A
        // signature made at 12:00:00.4 and recorded as 12:00:00 is later than 11:59:59.4.
        const QDateTime przed = QDateTime::currentDateTimeUtc().addSecs(-1);
        const QByteArray podpis = podpisz(profil, pin);
        ASSERT_FALSE(podpis.isEmpty());
        EXPECT_TRUE(podpis.startsWith("<ds:Signature ")) << podpis.left(60).toStdString();
        const QByteArray p = paczka(XML_SPRAWOZDANIA, podpis);

        const WynikWeryfikacji w = podpisywacz.Weryfikuj(p);
        EXPECT_TRUE(w.poprawny()) << w.opis.toStdString();
        // A description is expected only when something is wrong, so a fully valid package must
        // leave it empty.
        EXPECT_TRUE(w.opis.isEmpty()) << w.opis.toStdString();
        EXPECT_EQ(w.wlasciciel, WLASCICIEL);
        // The certificate was issued to end 365 days after the keys were made, counted in UTC. The
        // reported day is a local one, hence the conversion before date() is taken.
        EXPECT_EQ(w.waznyDo, QDateTime::currentDateTimeUtc().addDays(365).toLocalTime().date());
        ASSERT_TRUE(w.czasPodpisu.isValid());
        EXPECT_GE(w.czasPodpisu, przed);
        EXPECT_LE(w.czasPodpisu, QDateTime::currentDateTimeUtc().addSecs(1));

        const Wynik zewn = xmlsec1(p);
        EXPECT_EQ(zewn.kod, 0) << zewn.wyjscie.toStdString();

        // One amount changed after signing: both verifications refuse it.
        QByteArray zmieniona = p;
        // The new amount has the same length and differs in one digit, so only the digest of the
        // report can reveal the change.
        zmieniona.replace("<Kwota>1234.56</Kwota>", "<Kwota>1234.57</Kwota>");
        const WynikWeryfikacji z = podpisywacz.Weryfikuj(zmieniona);
        // podpisPoprawny covers the cryptographic check alone, while poprawny() is the overall
        // verdict, which also needs a valid certificate and a trusted chain. Here the first fails
        // and takes the second with it.
        EXPECT_FALSE(z.podpisPoprawny);
        EXPECT_FALSE(z.poprawny());
        EXPECT_TRUE(z.opis.contains(QStringLiteral("Podpis jest nieprawidłowy"))) << z.opis.toStdString();
        EXPECT_NE(xmlsec1(zmieniona).kod, 0);

        // The certificate shown for the signature is the signer's.
        QFile der(k().sciezka(QStringLiteral("jan.der")));
        ASSERT_TRUE(der.open(QIODevice::ReadOnly));
        const QByteArray certyfikat = der.readAll();
        // Compared byte for byte with the DER file, so the certificate must come out of the
        // signature in its original encoding.
        EXPECT_EQ(podpisywacz.CertyfikatPodpisu(podpis), certyfikat);
        // ... also of a signature stored without the declaration of its prefix.
        QByteArray bezDeklaracji = podpis;
        bezDeklaracji.replace(" xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"", "");
        // Makes sure the replacement found something. If the signer wrote the declaration
        // differently, the next check would only repeat the previous one.
        ASSERT_NE(bezDeklaracji, podpis);
        EXPECT_EQ(podpisywacz.CertyfikatPodpisu(bezDeklaracji), certyfikat);
        // A signature that carries no certificate gives an empty result.
        EXPECT_TRUE(podpisywacz.CertyfikatPodpisu("<ds:Signature/>").isEmpty());
    }
}

TEST_F(Podpis, AnEcKeySignsFromAFileAndFromAToken)
{
    // The EC key is on a token of its own in the same module, so changing the label is enough to
    // select it, and the PIN is the same for both tokens.
    ProfilPodpisu karta = k().karta();
    karta.token = ETYKIETA_EC;
    const struct {
        ProfilPodpisu profil;
        QString pin;
    } przypadki[] = {{k().plik(QStringLiteral("ec.p12")), PIN_PLIKU}, {karta, PIN_KARTY}};
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.profil.rodzaj.toStdString());
        const QByteArray podpis = podpisz(p.profil, p.pin);
        ASSERT_FALSE(podpis.isEmpty());
        // Nothing in the call asks for an algorithm: the signer has to choose ECDSA from the type
        // of the key it opened.
        EXPECT_TRUE(podpis.contains("ecdsa-sha256"));
        const QByteArray pakiet = paczka(XML_SPRAWOZDANIA, podpis);
        const WynikWeryfikacji w = podpisywacz.Weryfikuj(pakiet);
        EXPECT_TRUE(w.poprawny()) << w.opis.toStdString();
        const Wynik zewn = xmlsec1(pakiet);
        EXPECT_EQ(zewn.kod, 0) << zewn.wyjscie.toStdString();
    }
}

TEST_F(Podpis, TheCardTestPackageIsSignedByItsFragmentIdWithTheHash)
{
    // The fixed package of the card check, its element named with "#".
    const QByteArray test = "<PaczkaSprawozdan><Sprawozdanie Id=\"Sprawozdanie\">x</Sprawozdanie></PaczkaSprawozdan>";
    // The leading "#" is accepted as part of a reference and dropped to find the element whose Id
    // is "Sprawozdanie". What is passed is a whole package, of which only the inner element is
    // signed.
    const QByteArray podpis = podpisz(k().karta(), PIN_KARTY, test, QStringLiteral("#Sprawozdanie"));
    ASSERT_FALSE(podpis.isEmpty());
    QByteArray pakiet = test;
    // Inserted just before the closing root tag, which keeps the signature inside the package but
    // outside the element it signs.
    pakiet.insert(pakiet.indexOf("</PaczkaSprawozdan>"), podpis);
    const WynikWeryfikacji w = podpisywacz.Weryfikuj(pakiet);
    EXPECT_TRUE(w.poprawny()) << w.opis.toStdString();
    EXPECT_EQ(w.wlasciciel, WLASCICIEL);
}

TEST_F(Podpis, ThePackageIsReadAsUtf8WhateverItsDeclarationSays)
{
    // A stored XML that still declares the Windows code page, its bytes UTF-8:
    // the letters are read as UTF-8 both when signing and when verifying.
    const QByteArray xml = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"windows-1250\"?>") + XML_SPRAWOZDANIA;
    const QByteArray podpis = podpisz(k().plik(), PIN_PLIKU, xml);
    ASSERT_FALSE(podpis.isEmpty());
    // The package holds the report without the declaration it was signed with. The signature still
    // matches, because the digest covers the element and not what stands before it.
    const WynikWeryfikacji w = podpisywacz.Weryfikuj(paczka(XML_SPRAWOZDANIA, podpis));
    EXPECT_TRUE(w.poprawny()) << w.opis.toStdString();
    // The same report in the code page's bytes is another text: its digest differs.
    QByteArray cp1250 = XML_SPRAWOZDANIA;
    // B3 is "ł" in windows-1250 but not a valid UTF-8 sequence on its own. The literal is split
    // because an "a" straight after \xB3 would be read as another hexadecimal digit.
    cp1250.replace(QStringLiteral("Szkoła").toUtf8(), QByteArray("Szko\xB3" "a"));
    EXPECT_FALSE(podpisywacz.Weryfikuj(paczka(cp1250, podpis)).podpisPoprawny);
}

TEST_F(Podpis, AWrongPinFailsWithAMessageThatDoesNotHoldIt)
{
    // Each wrong value is distinctive, so finding it in an error text could not be a coincidence.
    const struct {
        ProfilPodpisu profil;
        QString pin;
    } przypadki[] = {{k().plik(), QStringLiteral("Zle-haslo-97531")}, {k().karta(), QStringLiteral("975310")}};
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.profil.rodzaj.toStdString());
        EXPECT_FALSE(podpisywacz.PodpisFragmentu(p.profil, p.pin, XML_SPRAWOZDANIA, QStringLiteral("Rb27S-1")).has_value());
        EXPECT_TRUE(podpisywacz.OpisBledu().startsWith(QStringLiteral("Nieprawidłowy PIN"))) << podpisywacz.OpisBledu().toStdString();
        EXPECT_FALSE(podpisywacz.OpisBledu().contains(p.pin));
        // Opening a batch takes the PIN as well, so that path has to fail with a message that
        // leaves it out too.
        EXPECT_FALSE(podpisywacz.PodpisFragmentuInit(p.profil, p.pin));
        EXPECT_FALSE(podpisywacz.OpisBledu().isEmpty());
        EXPECT_FALSE(podpisywacz.OpisBledu().contains(p.pin));
    }
}

TEST_F(Podpis, ABatchOpensTheKeyOnceForManySignatures)
{
    for (const ProfilPodpisu &profil : {k().plik(), k().karta()}) {
        SCOPED_TRACE(profil.rodzaj.toStdString());
        const QString pin = profil.rodzaj == QLatin1String("pkcs12") ? PIN_PLIKU : PIN_KARTY;
        // A signer of its own for each profile, so the count of key openings starts from zero.
        PodpisXmlsec p;
        p.UstawFolderZaufanych(k().sciezka(QStringLiteral("zaufane")));
        ASSERT_TRUE(p.PodpisFragmentuInit(profil, pin)) << p.OpisBledu().toStdString();
        EXPECT_EQ(p.LiczbaOtwarcKlucza(), 1);
        for (int i = 0; i < 5; ++i) {
            // Works on a copy, since replace() changes its object in place. The ids run from
            // Rb27S-10 to Rb27S-14, so each signature refers to a different element.
            const QByteArray xml = QByteArray(XML_SPRAWOZDANIA).replace("Rb27S-1", "Rb27S-" + QByteArray::number(i + 10));
            const auto odp = p.PodpisFragmentu(profil, pin, xml, QStringLiteral("#Rb27S-%1").arg(i + 10));
            ASSERT_TRUE(odp.has_value()) << p.OpisBledu().toStdString();
            EXPECT_TRUE(p.Weryfikuj(paczka(xml, wytnij(*odp))).poprawny());
        }
        // Still one opening after five signatures and five verifications: PodpisFragmentu used the
        // key opened by PodpisFragmentuInit, and verifying needs no private key.
        EXPECT_EQ(p.LiczbaOtwarcKlucza(), 1);
        // Without a batch every signature opens the key anew.
        p.ZakonczSesje();
        ASSERT_TRUE(p.PodpisFragmentu(profil, pin, XML_SPRAWOZDANIA, QStringLiteral("Rb27S-1")).has_value());
        ASSERT_TRUE(p.PodpisFragmentu(profil, pin, XML_SPRAWOZDANIA, QStringLiteral("Rb27S-1")).has_value());
        // Closing the session doesn't reset the count. One opening for the batch and one for each
        // of the two single signatures make 3.
        EXPECT_EQ(p.LiczbaOtwarcKlucza(), 3);
    }
}

TEST_F(Podpis, ACertificateCountsThroughItsLastDayOnTheSigningDate)
{
    // Valid from 2026-03-10 12:00 to 2026-09-20 12:00 (UTC); the signing time
    // comes from the signer's clock, the days are the workstation's.
    const QDate od = QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC).toLocalTime().date();
    const QDate do_ = QDateTime(QDate(2026, 9, 20), QTime(12, 0), Qt::UTC).toLocalTime().date();
    // The cases stand one second from the edges of the local days, where a comparison by exact
    // time would give a different answer from one by day.
    const struct {
        QDateTime czas;
        bool wazny;
    } przypadki[] = {
        {QDateTime(od.addDays(-1), QTime(23, 59, 59)), false},
        {QDateTime(od, QTime(0, 0, 1)), true},          // before the hour of its first day
        {QDateTime(QDate(2026, 6, 1), QTime(12, 0)), true},
        {QDateTime(do_, QTime(23, 59, 59)), true},      // after the hour of its last day
        {QDateTime(do_.addDays(1), QTime(0, 0, 1)), false},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.czas.toString(Qt::ISODate).toStdString());
        // The clock has to be set before signing, as the signing time comes from it. The lambda
        // refers to p, so it may be called only while przypadki exists, that is, within this test.
        podpisywacz.UstawZegar([&] { return p.czas; });
        const QByteArray podpis = podpisz(k().plik(QStringLiteral("jan_okres.p12")), PIN_PLIKU);
        const WynikWeryfikacji w = podpisywacz.Weryfikuj(paczka(XML_SPRAWOZDANIA, podpis));
        // An expired or not yet valid certificate doesn't spoil the signature itself. The three
        // results are separate, so the dates may fail while the signature and the chain still
        // pass.
        EXPECT_TRUE(w.podpisPoprawny) << w.opis.toStdString();
        EXPECT_EQ(w.czasPodpisu, p.czas);
        EXPECT_EQ(w.certyfikatWazny, p.wazny) << w.opis.toStdString();
        EXPECT_TRUE(w.lancuchZaufany) << w.opis.toStdString();
        EXPECT_EQ(w.waznyOd, od);
        EXPECT_EQ(w.waznyDo, do_);
        // The message has to tell which side of the validity the signing time is on. Times before
        // the start of the first day get the "not yet valid" text, later ones the "no longer
        // valid" text.
        if (!p.wazny) {
            EXPECT_TRUE(w.opis.startsWith(p.czas < QDateTime(od, QTime(0, 0)) ? QStringLiteral("Certyfikat jeszcze nieważny")
                                                                             : QStringLiteral("Certyfikat już nieważny")))
                << w.opis.toStdString();
        }
    }
    // The rule itself at its edges.
    const QDate a(2026, 3, 10), b(2026, 9, 20);
    // Both end days count as valid, and the day before the first and the day after the last do
    // not.
    EXPECT_FALSE(CertyfikatWaznyWDniu(a, b, a.addDays(-1)));
    EXPECT_TRUE(CertyfikatWaznyWDniu(a, b, a));
    EXPECT_TRUE(CertyfikatWaznyWDniu(a, b, b));
    EXPECT_FALSE(CertyfikatWaznyWDniu(a, b, b.addDays(1)));
    // An unknown start makes the certificate invalid; it isn't taken as an open range.
    EXPECT_FALSE(CertyfikatWaznyWDniu(QDate(), b, a));
}

TEST_F(Podpis, ACertificateEndingEarlierTodayIsStillValidOneThatEndedYesterdayIsNot)
{
    const struct {
        const char *plik;
        bool wazny;
    } przypadki[] = {{"jan_dzis.p12", true}, {"jan_wczoraj.p12", false}};
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.plik);
        // The clock is left alone here, so the signing time is the real one and is compared with
        // certificates dated relative to today when the keys were made.
        const QByteArray podpis = podpisz(k().plik(QString::fromLatin1(p.plik)), PIN_PLIKU);
        const WynikWeryfikacji w = podpisywacz.Weryfikuj(paczka(XML_SPRAWOZDANIA, podpis));
        EXPECT_TRUE(w.podpisPoprawny);
        EXPECT_EQ(w.certyfikatWazny, p.wazny) << w.opis.toStdString();
        EXPECT_EQ(w.waznyDo, p.wazny ? QDate::currentDate() : QDate::currentDate().addDays(-1));
    }
}

TEST_F(Podpis, ACertificateOfAnotherAuthorityIsNotTrusted)
{
    // The certificate has the usual key and current dates, so the issuer is the only thing wrong
    // with it and only the chain may fail.
    const QByteArray podpis = podpisz(k().plik(QStringLiteral("jan_obcy.p12")), PIN_PLIKU);
    WynikWeryfikacji w = podpisywacz.Weryfikuj(paczka(XML_SPRAWOZDANIA, podpis));
    EXPECT_TRUE(w.podpisPoprawny);
    EXPECT_TRUE(w.certyfikatWazny);
    EXPECT_FALSE(w.lancuchZaufany);
    EXPECT_FALSE(w.poprawny());
    EXPECT_TRUE(w.opis.contains(QStringLiteral("zaufanego wystawcy"))) << w.opis.toStdString();
    // Nor is anything when the workstation trusts nobody.
    podpisywacz.UstawFolderZaufanych(k().sciezka(QStringLiteral("nowe-puste")));
    w = podpisywacz.Weryfikuj(paczka(XML_SPRAWOZDANIA, podpisz(k().plik(), PIN_PLIKU)));
    EXPECT_FALSE(w.lancuchZaufany);
    EXPECT_TRUE(w.opis.contains(QStringLiteral("nie ma żadnego certyfikatu"))) << w.opis.toStdString();
}

TEST_F(Podpis, AnOldPkcs12FileOpensThroughTheLegacyProvider)
{
    // This file also holds the authority's certificate, so opening it has to pick the certificate
    // that belongs to the private key; with the other one the signature would not verify.
    const QByteArray podpis = podpisz(k().plik(QStringLiteral("jan_stary.p12")), PIN_PLIKU);
    EXPECT_TRUE(podpisywacz.Weryfikuj(paczka(XML_SPRAWOZDANIA, podpis)).poprawny());
}

TEST_F(Podpis, SigningStopsWithAPolishMessageOnBadInput)
{
    // Each bad profile is a good one with a single field spoiled, so the message expected for it
    // can come only from that field.
    ProfilPodpisu bezRodzaju = k().plik();
    bezRodzaju.rodzaj.clear();
    ProfilPodpisu brakPliku = k().plik(QStringLiteral("nie-ma.p12"));
    ProfilPodpisu zlyModul = k().karta();
    zlyModul.modul = k().sciezka(QStringLiteral("nie-ma.so"));
    ProfilPodpisu innaKarta = k().karta();
    innaKarta.token = QStringLiteral("Inna karta");
    // Each case gives the start of its expected message in poczatek. The unknown element is
    // requested as "#Rb28S-9" but named without the "#" in the message.
    const struct {
        const char *nazwa;
        ProfilPodpisu profil;
        QString pin;
        QByteArray xml;
        QString id;
        QString poczatek;
    } przypadki[] = {
        {"empty XML", k().plik(), PIN_PLIKU, QByteArray(" \r\n"), QStringLiteral("Rb27S-1"), QStringLiteral("Brak XML sprawozdania")},
        {"no element id", k().plik(), PIN_PLIKU, XML_SPRAWOZDANIA, QString(), QStringLiteral("Nie wskazano elementu")},
        {"unknown element", k().plik(), PIN_PLIKU, XML_SPRAWOZDANIA, QStringLiteral("#Rb28S-9"),
         QStringLiteral("W XML sprawozdania nie ma elementu o identyfikatorze „Rb28S-9”")},
        {"broken XML", k().plik(), PIN_PLIKU, QByteArray("<Sprawozdanie Id=\"A\"><Kwota>1</Sprawozdanie>"), QStringLiteral("A"),
         QStringLiteral("XML sprawozdania nie jest poprawnym dokumentem XML")},
        {"profile without a kind", bezRodzaju, PIN_PLIKU, XML_SPRAWOZDANIA, QStringLiteral("Rb27S-1"),
         QStringLiteral("Profil podpisu „Plik” nie wskazuje")},
        {"missing file", brakPliku, PIN_PLIKU, XML_SPRAWOZDANIA, QStringLiteral("Rb27S-1"),
         QStringLiteral("Nie znaleziono pliku z certyfikatem")},
        {"missing module", zlyModul, PIN_KARTY, XML_SPRAWOZDANIA, QStringLiteral("Rb27S-1"),
         QStringLiteral("Nie udało się załadować modułu PKCS#11")},
        {"another card", innaKarta, PIN_KARTY, XML_SPRAWOZDANIA, QStringLiteral("Rb27S-1"),
         QStringLiteral("Nie znaleziono karty „Inna karta”")},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        EXPECT_FALSE(podpisywacz.PodpisFragmentu(p.profil, p.pin, p.xml, p.id).has_value());
        // Only the beginning is compared, which leaves room for details such as a path or a
        // library's own error after it.
        EXPECT_TRUE(podpisywacz.OpisBledu().startsWith(p.poczatek)) << podpisywacz.OpisBledu().toStdString();
        EXPECT_FALSE(podpisywacz.OpisBledu().contains(p.pin));
    }
}

TEST_F(Podpis, VerificationTellsWhatIsWrongWithAPackage)
{
    const QByteArray podpis = podpisz(k().plik(), PIN_PLIKU);
    ASSERT_FALSE(podpis.isEmpty());
    // The signature beside another report: the element it names is not there.
    QByteArray inny = XML_SPRAWOZDANIA;
    // The reference in the signature then points at nothing. That is reported as a signature that
    // couldn't be checked, not as an invalid one.
    inny.replace("Id=\"Rb27S-1\"", "Id=\"Rb27S-2\"");
    // The signed properties changed: the signing time is protected as the report is.
    QByteArray czas = podpis;
    // 19 is the length of "<xades:SigningTime>", so a is where the year begins and the next line
    // overwrites its four digits only. The rest of the time stays well formed.
    const qsizetype a = czas.indexOf("<xades:SigningTime>") + 19;
    czas.replace(a, 4, "2001");
    // The signed original hidden beside a changed report of the same id.
    QByteArray zmieniony = XML_SPRAWOZDANIA;
    zmieniony.replace("1234.56", "999999.00");
    // The hidden original still matches the signed digest, while a reader of the package would see
    // 999999.00. Verification must refuse the repeated id and not settle for the copy that fits.
    const QByteArray podwojny = "<Ukryte>" + XML_SPRAWOZDANIA + "</Ukryte>\r\n" + zmieniony;
    const struct {
        const char *nazwa;
        QByteArray paczka;
        QString fragment;
    } przypadki[] = {
        {"the signed id twice", paczka(podwojny, podpis), QStringLiteral("„Rb27S-1” podpisanego elementu występuje w pakiecie więcej niż raz")},
        {"not XML", QByteArray("<PaczkaSprawozdan>"), QStringLiteral("nie jest poprawnym dokumentem XML")},
        {"no signature", paczka(XML_SPRAWOZDANIA, QByteArray()), QStringLiteral("nie zawiera podpisu")},
        {"another report", paczka(inny, podpis), QStringLiteral("Podpisu nie udało się sprawdzić")},
        {"signing time changed", paczka(XML_SPRAWOZDANIA, czas), QStringLiteral("Podpis jest nieprawidłowy")},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const WynikWeryfikacji w = podpisywacz.Weryfikuj(p.paczka);
        // Every case has to fail the signature check itself, and the description must hold a
        // phrase specific to that fault.
        EXPECT_FALSE(w.podpisPoprawny);
        EXPECT_TRUE(w.opis.contains(p.fragment)) << w.opis.toStdString();
    }
}

// ---- the profiles of "podpis.ini" ----------------------------------------------------------------

TEST(ProfilePodpisu, TheListEndsAtTheFirstEmptyProfile)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("podpis.ini"));
    // The first profile's key has no number and the next ones are Profil1, Profil2 and so on.
    // Reading stops at the first key that is missing or empty or has no name, so in the first case
    // Profil3 is never reached and the list is Karta, Plik.
    const struct {
        const char *nazwa;
        QString tekst;
        QStringList nazwy;
    } przypadki[] = {
        {"two, a gap, a third", QStringLiteral("[Profil]\nProfil=Karta|pkcs11|/usr/lib/m.so|K1\nProfil1=Plik|pkcs12|a.p12\n"
                                               "Profil2=\nProfil3=Za przerwą|pkcs12|b.p12\n"),
         {"Karta", "Plik"}},
        {"no first key", QStringLiteral("[Profil]\nProfil1=Plik|pkcs12|a.p12\n"), {}},
        {"no section", QStringLiteral("[Podpis]\nDll=\n"), {}},
        {"an empty name ends it", QStringLiteral("[Profil]\nProfil=A|pkcs12|a.p12\nProfil1=|pkcs12|b.p12\nProfil2=C|pkcs12|c.p12\n"),
         {"A"}},
        {"keys in any case, the first section wins",
         QStringLiteral("[profil]\nPROFIL = \"Pierwszy|pkcs12|a.p12\"\n[Profil]\nProfil=Drugi|pkcs12|b.p12\n"), {"Pierwszy"}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        QFile f(ini);
        // The same file is used for every case, so the previous text has to be cut off first;
        // closing it below gets the new text to disk before it is read.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(p.tekst.toUtf8());
        f.close();
        QStringList nazwy;
        for (const ProfilPodpisu &pr : CzytajProfile(ini))
            nazwy << pr.nazwa;
        // Compares the order as well as the names, since profiles must come in the order of their
        // numbers.
        EXPECT_EQ(nazwy, p.nazwy);
    }
    // A missing file means no profiles, not an error.
    EXPECT_TRUE(CzytajProfile(dir.filePath(QStringLiteral("brak.ini"))).isEmpty());
}

TEST(ProfilePodpisu, AProfileLineNamesTheModuleAndTokenOrTheFile)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("podpis.ini"));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The fields between the bars are the name and the kind, followed by a module and a token for
    // pkcs11 or a file for pkcs12. The last profile has only a name. Nazwa and Rola carry the
    // number of the profile they describe.
    f.write(QStringLiteral("[Podpis]\nDll=\nZaufane=certyfikaty/zaufane\n"
                           "[Profil]\nProfil=Karta Józefa|PKCS11|/usr/lib/x86_64-linux-gnu/opensc-pkcs11.so|Podpis kwalifikowany\n"
                           "Nazwa=Józef Żółkiewski\nRola=Skarbnik\n"
                           "Profil1=Plik Anny|pkcs12|certyfikaty/anna.p12\nNazwa1=Anna Nowak\nRola1=Kierownik jednostki\n"
                           "Profil2=Bez rodzaju\n")
                .toUtf8());
    f.close();
    const QList<ProfilPodpisu> p = CzytajProfile(ini);
    // Fatal on purpose: the checks below index the list up to p[2].
    ASSERT_EQ(p.size(), 3);
    // The kind is written in capitals in the file and comes out in lower case, the form the rest
    // of the tests compare with.
    EXPECT_EQ(p[0].rodzaj, QStringLiteral("pkcs11"));
    EXPECT_EQ(p[0].modul, QStringLiteral("/usr/lib/x86_64-linux-gnu/opensc-pkcs11.so"));
    EXPECT_EQ(p[0].token, QStringLiteral("Podpis kwalifikowany"));
    EXPECT_EQ(p[0].podpisujacy, QStringLiteral("Józef Żółkiewski"));
    EXPECT_EQ(p[0].rola, QStringLiteral("Skarbnik"));
    EXPECT_EQ(p[1].rodzaj, QStringLiteral("pkcs12"));
    EXPECT_EQ(p[1].plik, dir.filePath(QStringLiteral("certyfikaty/anna.p12")));   // beside podpis.ini
    EXPECT_EQ(p[1].podpisujacy, QStringLiteral("Anna Nowak"));
    EXPECT_EQ(p[2].nazwa, QStringLiteral("Bez rodzaju"));
    // A profile without a kind is still listed. It is refused only when someone signs with it, as
    // SigningStopsWithAPolishMessageOnBadInput shows.
    EXPECT_TRUE(p[2].rodzaj.isEmpty());
    EXPECT_EQ(ProfilONazwie(p, QStringLiteral("Plik Anny")).plik, p[1].plik);
    // An unknown name gives a blank profile, so callers can recognise it by its empty name.
    EXPECT_TRUE(ProfilONazwie(p, QStringLiteral("Nieznany")).nazwa.isEmpty());
    // A relative path counts from the folder of podpis.ini, not from the working folder. With no
    // file to read, the folder "zaufane" beside it is the default.
    EXPECT_EQ(FolderZaufanych(ini), dir.filePath(QStringLiteral("certyfikaty/zaufane")));
    EXPECT_EQ(FolderZaufanych(dir.filePath(QStringLiteral("brak.ini"))), dir.filePath(QStringLiteral("zaufane")));
}

} // namespace
