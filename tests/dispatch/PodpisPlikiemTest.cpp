// Signing reports end to end with the program's own signer and a PKCS#12
// file that the test makes with its own certificate authority (openssl), on
// the storage under test: the stored signature verifies in process and with
// xmlsec1 from outside, a changed amount fails both; Rb-50 in its two parts.
#include "support/ProgramZewnetrzny.h"
#include "ArchiwumFixture.h"

#include "dispatch/PodpisSprawozdania.h"
#include "platform/ui/ScriptedDialogService.h"

using namespace wysylka;

namespace {

// Makes a small certificate authority and a signer's key file on disk for each test, signs stored
// reports with them and judges the result twice, in process and with xmlsec1. SetUp prepares the
// keys, the profile file and two reports; modul() gives a signing module whose PIN question is
// answered in code. A test signs, lists the stored signatures with Podpisy() and verifies the
// package that PaczkaWeryfikacji() builds for each. Message boxes go to a scripted service, so an
// answer has to be queued before the call that asks. The PIN below both protects the key files and
// answers the PIN question.
const QString kPin = QStringLiteral("Tajne-2468");

using Wynik = testing_support::WynikProgramu;

// Runs in the given folder, so relative file names in the arguments are resolved there.
Wynik uruchom(const QString &program, const QStringList &argumenty, const QString &folder)
{
    return testing_support::uruchomWFolderze(program, argumenty, folder);
}

class PodpisPlikiemTest : public ArchiwumFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first, as the unit, reports and rows added below are stored
        // through it.
        ArchiwumFixture::SetUp();
        podpis::ustawPodpisywacz(nullptr);   // the program's own signer
        m_dialogi = std::make_shared<ui::ScriptedDialogService>();
        // Routes the program's dialogs to m_dialogi for as long as this object lives.
        m_nadpisanie = std::make_unique<ui::DialogServiceOverride>(m_dialogi);
        // QFile::copy() below does not create folders, so the trusted folder has to exist first.
        QDir(m_klucze.path()).mkpath(QStringLiteral("zaufane"));
        zapisz(QStringLiteral("podpis.ext"), "basicConstraints = CA:FALSE\nkeyUsage = critical, digitalSignature, nonRepudiation\n"
                                             "subjectKeyIdentifier = hash\nauthorityKeyIdentifier = keyid\n");
        // The order matters, as each command reads files of earlier ones: the authority, Jan's key
        // and request, his certificate issued by that authority, then key and certificate packed
        // into jan.p12.
        for (const QStringList &a : QList<QStringList>{
                 {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days", "30", "-subj",
                  "/CN=Testowe CA", "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"},
                 {"req", "-newkey", "rsa:2048", "-nodes", "-utf8", "-keyout", "jan.key", "-out", "jan.csr", "-subj", "/CN=Jan Kowalski"},
                 {"x509", "-req", "-in", "jan.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-days", "30", "-extfile",
                  "podpis.ext", "-out", "jan.pem"},
                 {"pkcs12", "-export", "-inkey", "jan.key", "-in", "jan.pem", "-name", "Jan", "-passout", "pass:" + kPin, "-out",
                  "jan.p12"}}) {
            // Stops at the first failing command and shows its output; later ones would fail only
            // for want of its files.
            const Wynik w = uruchom(QStringLiteral("openssl"), a, m_klucze.path());
            ASSERT_EQ(w.kod, 0) << a.join(QLatin1Char(' ')).toStdString() << "\n" << w.wyjscie.toStdString();
        }
        // Only the authority's certificate is put among the trusted ones; Jan's has to be accepted
        // through its issuer.
        ASSERT_TRUE(QFile::copy(plik(QStringLiteral("ca.pem")), plik(QStringLiteral("zaufane/ca.pem"))));
        // The paths are relative, with the trusted folder and jan.p12 lying beside the profile
        // file. A profile is a name, a kind and a file, parted by "|".
        zapisz(QStringLiteral("podpis.ini"), "[Podpis]\nZaufane=zaufane\n[Profil]\nProfil=Plik Jana|pkcs12|jan.p12\n"
                                             "Nazwa=Jan Kowalski\nRola=Kierownik jednostki\n");

        jednostka(11, QStringLiteral("Szkoła – Łąka"));
        sprawozdanie({101, 11, QStringLiteral("D")});
        // The amount has two distinct decimals because a test later looks for exactly this value
        // in the signed XML.
        wiersz(QStringLiteral("JBD2"), 101, 11,
               {{"IDD", 1}, {"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"PAR", "0750"}, {"R4", 1234.56}, {"UWAGI", QStringLiteral("żółw")}});
        sprawozdanie({150, 11, QStringLiteral("RB50")});
        // The Rb-50 report gets one row for each of its parts: IDD 1 for "D" and 2 for "W".
        int idd = 0;
        for (const char *symbol : {"D", "W"})
            wiersz(QStringLiteral("JBRB50"), 150, 11, {{"IDD", ++idd}, {"SYMBOL", QString::fromLatin1(symbol)}, {"KW1", 77.5}});
    }
    void TearDown() override
    {
        // The dialog override is taken off before the base fixture is torn down.
        m_nadpisanie.reset();
        ArchiwumFixture::TearDown();
    }

    QString plik(const QString &nazwa) const { return QDir(m_klucze.path()).filePath(nazwa); }
    // A failed ASSERT here leaves only this helper, not the calling test, though the test is still
    // marked as failed. An existing file is overwritten, which xmlsec1() relies on when it is
    // called again.
    void zapisz(const QString &nazwa, const QByteArray &dane)
    {
        QFile f(plik(nazwa));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dane);
    }

    // The module whose PIN dialog takes the first profile of "podpis.ini" (or of `ini`).
    std::unique_ptr<TdtmPodpis> modul(const QString &ini = QStringLiteral("podpis.ini"))
    {
        auto m = std::make_unique<TdtmPodpis>(baza(), plik(ini));
        m->podajPin = [](const QList<podpis::ProfilPodpisu> &profile) -> std::optional<WyborPodpisu> {
            // An empty choice stands for a cancelled dialog, so a profile file without profiles
            // signs nothing.
            if (profile.isEmpty())
                return std::nullopt;
            WyborPodpisu w;
            w.profil = profile.first();
            // The signer's name and role come from the profile file, not from the certificate.
            w.nazwa = w.profil.podpisujacy;
            w.rola = w.profil.rola;
            w.pin = kPin;
            return w;
        };
        return m;
    }

    // xmlsec1 on a package: the report element's "Id" and the signed properties.
    Wynik xmlsec1(const QByteArray &paczka, const QString &element)
    {
        zapisz(QStringLiteral("paczka.xml"), paczka);
        // Without a DTD, xmlsec1 does not know which attributes are identifiers, and the
        // signature's references to "#..." would find nothing. Both signed elements are therefore
        // named here. Exit code 0 means that the signature verified.
        return uruchom(QStringLiteral("xmlsec1"),
                       {"--verify", "--trusted-pem", plik(QStringLiteral("ca.pem")), "--id-attr:Id", element, "--id-attr:Id",
                        "http://uri.etsi.org/01903/v1.3.2#:SignedProperties", plik(QStringLiteral("paczka.xml"))},
                       m_klucze.path());
    }

    QTemporaryDir m_klucze;
    std::shared_ptr<ui::ScriptedDialogService> m_dialogi;
    std::unique_ptr<ui::DialogServiceOverride> m_nadpisanie;
};

TEST_F(PodpisPlikiemTest, ASignedReportVerifiesAndAChangedAmountDoesNot)
{
    auto m = modul();
    m_dialogi->answer(ui::Button::No);   // no card check
    ASSERT_TRUE(m->PodpiszSprawozdanie(101, false)) << m_dialogi->texts().join(QLatin1Char('|')).toStdString();
    const QList<EPodpis> p = m->Podpisy(101);
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0].podpisujacy, QStringLiteral("Jan Kowalski"));
    const QByteArray paczka = m->PaczkaWeryfikacji(p[0].idEPodpis);

    // Points the verifier at the folder holding the test's own authority, the issuer of Jan's
    // certificate.
    podpis::podpisywacz().UstawFolderZaufanych(podpis::FolderZaufanych(plik(QStringLiteral("podpis.ini"))));
    const podpis::WynikWeryfikacji w = podpis::podpisywacz().Weryfikuj(paczka);
    EXPECT_TRUE(w.poprawny()) << w.opis.toStdString();
    EXPECT_EQ(w.wlasciciel, QStringLiteral("Jan Kowalski"));
    const Wynik zewn = xmlsec1(paczka, QStringLiteral("Rb-27s"));
    EXPECT_EQ(zewn.kod, 0) << zewn.wyjscie.toStdString();

    QByteArray zmieniona = paczka;
    // Without this check, a different number format would make the replacement do nothing, and the
    // unchanged package would still verify.
    ASSERT_TRUE(zmieniona.contains("<R4>1234.56</R4>"));
    // A change of one last digit keeps the length and the XML well formed, so only the signed
    // content differs.
    zmieniona.replace("<R4>1234.56</R4>", "<R4>1234.57</R4>");
    // Reads podpisPoprawny, not poprawny(), so the refusal has to come from the signature itself
    // and not from the certificate.
    EXPECT_FALSE(podpis::podpisywacz().Weryfikuj(zmieniona).podpisPoprawny);
    EXPECT_NE(xmlsec1(zmieniona, QStringLiteral("Rb-27s")).kod, 0);
}

TEST_F(PodpisPlikiemTest, BothPartsOfAnRb50ReportVerify)
{
    auto m = modul();
    m_dialogi->answer(ui::Button::No);
    ASSERT_TRUE(m->PodpiszSprawozdanie(150, true)) << m_dialogi->texts().join(QLatin1Char('|')).toStdString();
    const QList<EPodpis> p = m->Podpisy(150);
    // One signer gives two signatures here, one for each part.
    ASSERT_EQ(p.size(), 2);
    podpis::podpisywacz().UstawFolderZaufanych(podpis::FolderZaufanych(plik(QStringLiteral("podpis.ini"))));
    for (const EPodpis &e : p) {
        SCOPED_TRACE(e.typ.toStdString());
        const QByteArray paczka = m->PaczkaWeryfikacji(e.idEPodpis);
        // The identifier tells the parts apart: type "D" has to give Id="Sprawozdanie-150-D". The
        // element name is "Rb-50" in both, so xmlsec1 gets the same name for each.
        EXPECT_TRUE(paczka.contains(QStringLiteral("Id=\"Sprawozdanie-150-%1\"").arg(e.typ).toUtf8()));
        const podpis::WynikWeryfikacji w = podpis::podpisywacz().Weryfikuj(paczka);
        EXPECT_TRUE(w.poprawny()) << w.opis.toStdString();
        EXPECT_EQ(xmlsec1(paczka, QStringLiteral("Rb-50")).kod, 0);
    }
}

// A certificate that expired years ago (issued by the test's authority with
// fixed dates, `openssl ca`) is told before anything is signed, for a report
// signed alone and for a batch: No signs nothing, Yes signs as asked. A
// current certificate asks nothing (the cases above).
TEST_F(PodpisPlikiemTest, AnExpiredCertificateIsToldBeforeAnythingIsSigned)
{
    // `openssl ca` keeps its records in files that must exist beforehand: a folder for issued
    // certificates, an empty index and a first serial number.
    QDir(m_klucze.path()).mkpath(QStringLiteral("nowe"));
    zapisz(QStringLiteral("index.txt"), {});
    zapisz(QStringLiteral("serial"), "1000\n");
    zapisz(QStringLiteral("ca.cnf"), "[ ca ]\ndefault_ca = testowe\n[ testowe ]\ndatabase = index.txt\nnew_certs_dir = nowe\n"
                                     "serial = serial\ndefault_md = sha256\npolicy = dowolna\nunique_subject = no\n"
                                     "copy_extensions = none\n[ dowolna ]\ncommonName = supplied\n[ podpis_ext ]\n"
                                     "basicConstraints = CA:FALSE\nkeyUsage = critical, digitalSignature, nonRepudiation\n");
    // Reuses Jan's request and key, so only the certificate differs from the one in jan.p12. The
    // dates are noon UTC on 2020-01-01 and 2021-06-30, the days that the warning has to name.
    for (const QStringList &a : QList<QStringList>{
             {"ca", "-batch", "-config", "ca.cnf", "-cert", "ca.pem", "-keyfile", "ca.key", "-in", "jan.csr", "-out", "stary.pem",
              "-startdate", "200101120000Z", "-enddate", "210630120000Z", "-extensions", "podpis_ext", "-notext"},
             {"pkcs12", "-export", "-inkey", "jan.key", "-in", "stary.pem", "-name", "Jan", "-passout", "pass:" + kPin, "-out",
              "stary.p12"}}) {
        const Wynik w = uruchom(QStringLiteral("openssl"), a, m_klucze.path());
        ASSERT_EQ(w.kod, 0) << a.join(QLatin1Char(' ')).toStdString() << "\n" << w.wyjscie.toStdString();
    }
    // Same trusted folder, name and role as in "podpis.ini"; only the key file is another, which
    // leaves the expiry as the reason for a warning.
    zapisz(QStringLiteral("stary.ini"), "[Podpis]\nZaufane=zaufane\n[Profil]\nProfil=Plik stary|pkcs12|stary.p12\n"
                                        "Nazwa=Jan Kowalski\nRola=Kierownik jednostki\n");
    const QString ostrzezenie = QStringLiteral("Certyfikat podpisu „Jan Kowalski” stracił ważność 2021-06-30 (był ważny od "
                                               "2020-01-01 do 2021-06-30). Podpis złożony tym certyfikatem nie będzie ważnym "
                                               "podpisem sprawozdania. Czy mimo to podpisać?");
    auto m = modul(QStringLiteral("stary.ini"));
    // No comes first on purpose: it must leave 0 signatures, and Yes then makes the count 1. In
    // the reverse order the declined pass would find the signature already stored.
    for (const ui::Button odpowiedz : {ui::Button::No, ui::Button::Yes}) {
        SCOPED_TRACE(odpowiedz == ui::Button::No ? "declined" : "signed anyway");
        // Drops the texts of the previous pass, since the whole list is compared below.
        m_dialogi->clear();
        m_dialogi->answer(ui::Button::No);   // no card check
        m_dialogi->answer(odpowiedz);
        EXPECT_EQ(m->PodpiszSprawozdanie(101, false), odpowiedz == ui::Button::Yes);
        // Comparing the whole list proves that each question was asked once, the card check before
        // the warning.
        EXPECT_EQ(m_dialogi->texts(), (QStringList{QStringLiteral("Czy sprawdzić kartę?"), ostrzezenie}));
        EXPECT_EQ(m->Podpisy(101).size(), odpowiedz == ui::Button::Yes ? 1 : 0);
    }

    // A batch: told once, before its first report.
    for (const ui::Button odpowiedz : {ui::Button::No, ui::Button::Yes}) {
        SCOPED_TRACE(odpowiedz == ui::Button::No ? "batch declined" : "batch signed anyway");
        m_dialogi->clear();
        m_dialogi->answer(ui::Button::No);   // no card check
        // In a batch the two questions belong to different calls: PodajPIN() asks about the card
        // and RozpocznijSesje() gives the warning. Each answer is queued just before its call.
        const std::optional<WyborPodpisu> w = m->PodajPIN();
        ASSERT_TRUE(w);
        m_dialogi->answer(odpowiedz);
        EXPECT_EQ(m->RozpocznijSesje(*w), odpowiedz == ui::Button::Yes);
        EXPECT_EQ(m_dialogi->texts(), (QStringList{QStringLiteral("Czy sprawdzić kartę?"), ostrzezenie}));
        // Signing within the session adds no second warning; the text comparison above has already
        // covered the one at its start.
        if (odpowiedz == ui::Button::Yes)
            EXPECT_TRUE(m->PodpiszSprawozdanieWSesji(150, *w, QStringLiteral("RB50")));
        // The signer is shared by the whole process, so the session is closed in both passes, also
        // after a refusal.
        podpis::podpisywacz().ZakonczSesje();
    }
    // Parts "D" and "W" from the accepted batch; the declined one added nothing.
    EXPECT_EQ(m->Podpisy(150).size(), 2);
}

} // namespace
