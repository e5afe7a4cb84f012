#pragma once
// The program's signer: XAdES-BES signatures made and checked with xmlsec1 on
// OpenSSL; the key from a PKCS#11 token (through libp11) or from a PKCS#12
// file. docs/podpis.md describes the signature it makes and what a
// verification checks.
#include "platform/sign/Podpisywanie.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

namespace podpis {

// CertyfikatKwalifikowany as the signing module works it out (with OpenSSL).
bool CertyfikatKwalifikowanyWModule(const QByteArray &der);

// Whether a certificate valid from `od` through `do_` counts as valid on
// `dzien`: both days count whole (a certificate whose validity ends during
// the day still holds for the whole of it).
bool CertyfikatWaznyWDniu(const QDate &od, const QDate &do_, const QDate &dzien);

class PodpisXmlsec final : public Podpisywacz {
public:
    PodpisXmlsec();
    ~PodpisXmlsec() override;

    std::optional<QByteArray> PodpisFragmentu(const ProfilPodpisu &profil, const QString &pin, const QByteArray &xmlUtf8,
                                              const QString &idFragmentu) override;
    bool PodpisFragmentuInit(const ProfilPodpisu &profil, const QString &pin) override;
    QString OpisBledu() const override { return m_opisBledu; }
    WynikWeryfikacji Weryfikuj(const QByteArray &paczkaUtf8) override;
    QByteArray CertyfikatPodpisu(const QByteArray &podpisUtf8) override;
    void UstawFolderZaufanych(const QString &folder) override { m_folderZaufanych = folder; }
    void ZakonczSesje() override;
    std::optional<CertyfikatKlucza> CertyfikatSesji() const override;

    // How many times a key was opened (a token logged into, a file opened):
    // a batch after PodpisFragmentuInit opens it once.
    int LiczbaOtwarcKlucza() const { return m_liczbaOtwarc; }
    // The clock of the signing time (the current time unless a test sets it).
    void UstawZegar(std::function<QDateTime()> zegar) { m_zegar = std::move(zegar); }

    struct Klucz;   // an opened key with its certificate (and the token session)

private:
    std::unique_ptr<Klucz> OtworzKlucz(const ProfilPodpisu &profil, const QString &pin);
    std::optional<QByteArray> Podpisz(Klucz &klucz, const QByteArray &xmlUtf8, const QString &idFragmentu);
    void Blad(const QString &opis, const QString &pin = QString());

    QString m_opisBledu;
    QString m_folderZaufanych;
    std::unique_ptr<Klucz> m_sesja;
    QByteArray m_odciskSesji;     // the profile and a hash of the PIN the session was opened with
    int m_liczbaOtwarc = 0;
    std::function<QDateTime()> m_zegar;
};

} // namespace podpis
