#pragma once
// The keys the import tests sign packages with: an authority of the test's
// own, a signer's certificate with the qualified-certificate statement and
// one without, each in a PKCS#12 file (openssl), made once for the program.
#include "support/ProgramZewnetrzny.h"
#include "platform/sign/Podpisywanie.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

inline const QString kPinPaczek = QStringLiteral("Hasło-2468");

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
    bool openssl(const QStringList &argumenty)
    {
        if (!blad.isEmpty())
            return false;
        const auto w = testing_support::uruchomWFolderze(QStringLiteral("openssl"), argumenty, m_dir.path());
        if (w.kod != 0)
            blad = QStringLiteral("openssl ") + argumenty.value(0) + QStringLiteral(": ") + w.wyjscie;
        return w.kod == 0;
    }
    QTemporaryDir m_dir;
};
