#pragma once
// The keys the import tests sign packages with: an authority of the test's
// own, a signer's certificate with the qualified-certificate statement and
// one without, each in a PKCS#12 file (openssl), made once for the program;
// on request a SoftHSM2 token holding the signer's key with the qualified
// certificate.
#include "support/ModulSoftHsm.h"
#include "support/ProgramZewnetrzny.h"
#include "platform/sign/Podpisywanie.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

inline const QString kPinPaczek = QStringLiteral("Hasło-2468");
inline const QString kPinKartyPaczek = QStringLiteral("135790");
inline const QString kEtykietaKartyPaczek = QStringLiteral("Karta paczek");

// An authority of the test's own, a signer's certificate with the
// qualified-certificate statement and one without, each in a PKCS#12 file.
class KluczePaczek {
public:
    static KluczePaczek &daj()
    {
        static KluczePaczek k;
        return k;
    }
    QString blad;
    QString sciezka(const QString &n) const { return m_dir.filePath(n); }
    podpis::ProfilPodpisu profil(bool kwalifikowany) const
    {
        podpis::ProfilPodpisu p;
        p.nazwa = QStringLiteral("Plik");
        p.rodzaj = QStringLiteral("pkcs12");
        p.plik = sciezka(kwalifikowany ? QStringLiteral("kwalifikowany.p12") : QStringLiteral("zwykly.p12"));
        return p;
    }

    // The SoftHSM2 token with the signer's key and qualified certificate,
    // made on the first call (SOFTHSM2_CONF set for the program): its
    // module; empty with `blad` saying why it could not be made.
    QString modulKarty()
    {
        if (!m_modulKarty.isEmpty() || !blad.isEmpty())
            return m_modulKarty;
        const QString modul = testing_support::modulSoftHsm();
        if (modul.isEmpty()) {
            blad = testing_support::brakModuluSoftHsm();
            return {};
        }
        QDir(m_dir.path()).mkpath(QStringLiteral("tokeny"));
        QFile conf(sciezka(QStringLiteral("softhsm2.conf")));
        if (conf.open(QIODevice::WriteOnly))
            conf.write(QStringLiteral("directories.tokendir = %1\nobjectstore.backend = file\nlog.level = ERROR\n")
                           .arg(sciezka(QStringLiteral("tokeny")))
                           .toUtf8());
        conf.close();
        qputenv("SOFTHSM2_CONF", QFile::encodeName(conf.fileName()));
        const bool ok = openssl({"pkcs8", "-topk8", "-nocrypt", "-in", "jan.key", "-out", "jan.p8"})
                        && openssl({"x509", "-in", "kwalifikowany.pem", "-outform", "DER", "-out", "kwalifikowany.der"})
                        && wykonaj(QStringLiteral("softhsm2-util"), {"--init-token", "--free", "--label", kEtykietaKartyPaczek, "--pin",
                                                                     kPinKartyPaczek, "--so-pin", "24681357"})
                        && wykonaj(QStringLiteral("softhsm2-util"), {"--import", "jan.p8", "--token", kEtykietaKartyPaczek, "--label",
                                                                     "Jan", "--id", "01", "--pin", kPinKartyPaczek})
                        && wykonaj(QStringLiteral("pkcs11-tool"), {"--module", modul, "--token-label", kEtykietaKartyPaczek, "--login",
                                                                   "--pin", kPinKartyPaczek, "--write-object", "kwalifikowany.der",
                                                                   "--type", "cert", "--id", "01", "--label", "Jan"});
        if (ok)
            m_modulKarty = modul;
        return m_modulKarty;
    }

private:
    KluczePaczek()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("zaufane"));
        QFile cnf(sciezka(QStringLiteral("ext.cnf")));
        if (cnf.open(QIODevice::WriteOnly))
            cnf.write("[zwykly]\nbasicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature,nonRepudiation\n"
                      "[kwalifikowany]\nbasicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature,nonRepudiation\n"
                      // QCStatements: one statement, QcCompliance (0.4.0.1862.1.1)
                      "1.3.6.1.5.5.7.1.3=DER:300A3008060604008E460101\n");
        cnf.close();
        bool ok = openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "zaufane/ca.pem",
                           "-subj", "/CN=Testowe Centrum Paczek", "-days", "3650", "-addext",
                           "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"})
                  && openssl({"req", "-new", "-newkey", "rsa:2048", "-nodes", "-utf8", "-keyout", "jan.key", "-subj",
                              "/CN=Jan Żółkiewski", "-out", "jan.csr"});
        int numer = 100;
        for (const QString &rodzaj : {QStringLiteral("zwykly"), QStringLiteral("kwalifikowany")})
            ok = ok && openssl({"x509", "-req", "-in", "jan.csr", "-CA", "zaufane/ca.pem", "-CAkey", "ca.key", "-set_serial",
                                QString::number(++numer), "-days", "365", "-extfile", "ext.cnf", "-extensions", rodzaj, "-out",
                                rodzaj + ".pem"})
                 && openssl({"pkcs12", "-export", "-inkey", "jan.key", "-in", rodzaj + ".pem", "-passout", "pass:" + kPinPaczek,
                             "-out", rodzaj + ".p12"});
        (void)ok;
    }
    bool wykonaj(const QString &program, const QStringList &argumenty)
    {
        if (!blad.isEmpty())
            return false;
        const auto w = testing_support::uruchomWFolderze(program, argumenty, m_dir.path());
        if (w.kod != 0)
            blad = program + QLatin1Char(' ') + argumenty.value(0) + QStringLiteral(": ") + w.wyjscie;
        return w.kod == 0;
    }
    bool openssl(const QStringList &argumenty) { return wykonaj(QStringLiteral("openssl"), argumenty); }
    QTemporaryDir m_dir;
    QString m_modulKarty;
};
