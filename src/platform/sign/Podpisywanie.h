#pragma once
// The signing layer: signing one fragment of a report's XML as an XAdES-BES
// signature with a key from a PKCS#11 token or a PKCS#12 file, and verifying a
// signed package in process. The profiles come from "podpis.ini" (its sections
// and keys: docs/podpis.md).
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace podpis {

// One signing profile of "podpis.ini". A PKCS#11 profile names the module (.so)
// and the token label (or slot); a PKCS#12 profile names the .p12/.pfx file.
struct ProfilPodpisu {
    QString nazwa;          // the name the user picks
    QString rodzaj;         // "pkcs11" or "pkcs12"
    QString modul;          // PKCS#11 module path (pkcs11)
    QString token;          // token label (pkcs11)
    QString plik;           // PKCS#12 file (pkcs12)
    QString podpisujacy;    // the signer's name (key "Nazwa" of the profile)
    QString rola;           // the signer's role (key "Rola" of the profile)
};

// Reads the profiles of "podpis.ini"; the list ends at the first empty profile.
QList<ProfilPodpisu> CzytajProfile(const QString &sciezkaPodpisIni);
ProfilPodpisu ProfilONazwie(const QList<ProfilPodpisu> &, const QString &nazwa); // empty nazwa when none
// The folder of the workstation's trusted certificates named in "podpis.ini"
// (section "Podpis", key "Zaufane"; a relative path counts from the folder of
// "podpis.ini"; missing: the folder "zaufane" beside it).
QString FolderZaufanych(const QString &sciezkaPodpisIni);

struct WynikWeryfikacji {
    bool podpisPoprawny = false;     // the XML signature (digests and signature value) checks out
    bool certyfikatWazny = false;    // valid on the signing date, through its valid-until day
    bool lancuchZaufany = false;     // chains to a trusted certificate of the workstation
    QString wlasciciel;              // the certificate holder's name (subject CN, else the subject)
    QDate waznyOd, waznyDo;          // the certificate's validity
    QDateTime czasPodpisu;           // XAdES SigningTime when present
    QString sprawozdanie;            // the signed element outside the signature: its name and id ("Rb-27s „D1”")
    QString opis;                    // a Polish description of what failed (empty when all is well)
    QString szczegoly;               // the libraries' own words (xmlsec, libxml2, OpenSSL) behind it; empty when none
    bool poprawny() const { return podpisPoprawny && certyfikatWazny && lancuchZaufany; }
};

// The certificate of an opened key: its holder and its validity days.
struct CertyfikatKlucza {
    QString wlasciciel;              // the subject's CN, else the whole subject
    QDate waznyOd, waznyDo;
};

class Podpisywacz {
public:
    virtual ~Podpisywacz() = default;
    // Signs the element with id `idFragmentu` (without "#"; a leading "#" is
    // taken off) of `xmlUtf8` as an XAdES-BES enveloped signature. The answer
    // holds the ds:Signature element between "<Podpisz>" and "</Podpisz>";
    // std::nullopt on failure (OpisBledu() tells why, never containing the PIN).
    virtual std::optional<QByteArray> PodpisFragmentu(const ProfilPodpisu &profil, const QString &pin,
                                                      const QByteArray &xmlUtf8, const QString &idFragmentu) = 0;
    // Prepares signing many reports with one PIN entry (logs into the token /
    // opens the file once); the following PodpisFragmentu calls with the same
    // profile and PIN use that session.
    virtual bool PodpisFragmentuInit(const ProfilPodpisu &profil, const QString &pin) = 0;
    virtual QString OpisBledu() const = 0;
    // Verifies a package: the report XML with its signature (ds:Signature
    // inside), against the trusted certificates of the workstation (folder
    // from podpis.ini, see docs/podpis.md and UstawFolderZaufanych).
    virtual WynikWeryfikacji Weryfikuj(const QByteArray &paczkaUtf8) = 0;
    // The signing certificate of a signature element, DER, for "show the
    // certificate"; empty when the element holds none.
    virtual QByteArray CertyfikatPodpisu(const QByteArray &podpisUtf8) = 0;

    // The folder of trusted certificates that Weryfikuj checks the chain
    // against (FolderZaufanych of "podpis.ini").
    virtual void UstawFolderZaufanych(const QString &folder) { (void)folder; }
    // Ends the session PodpisFragmentuInit opened (logs out of the token).
    virtual void ZakonczSesje() {}
    // The certificate of the key PodpisFragmentuInit opened, so that the
    // caller can tell the signer before signing; nullopt without a session.
    virtual std::optional<CertyfikatKlucza> CertyfikatSesji() const { return std::nullopt; }
};

// Whether a certificate (DER) is a qualified one: it carries the
// qualified-certificate statement (QCStatements with QcCompliance,
// 0.4.0.1862.1.1). A certificate that cannot be read is not.
bool CertyfikatKwalifikowany(const QByteArray &der);
// The same for the signer's certificate of a signature element (an answer
// with "<Podpisz>" around it too).
bool PodpisKwalifikowany(const QByteArray &podpisUtf8);

// The package a stored signature is verified in: the signed element (the
// report's XML as it was received or signed) and the signature element side
// by side under "PaczkaSprawozdan", UTF-8.
QByteArray PaczkaWeryfikacji(const QString &xmlRaportu, const QString &podpis);

// The program's one signer: the xmlsec implementation of the signing module
// (loaded at the first call; when it cannot be loaded, a signer whose every
// signature and check fails with a message naming the module) unless a test
// put its own in place.
Podpisywacz &podpisywacz();
void ustawPodpisywacz(std::unique_ptr<Podpisywacz>); // tests; nullptr brings back the real one

} // namespace podpis
