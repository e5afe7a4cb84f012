/*
 * Derives password hashes through libcrypto functions looked up at run time. Each derivation first
 * goes through funkcje(), which loads the library once per process, and adds its rounds to a
 * counter shared by all threads.
 */
#include "platform/base/Pbkdf2.h"
#include "platform/base/BibliotekaDzielona.h"

#include "platform/base/Errors.h"

#include <dlfcn.h>
#include <openssl/evp.h>

#include <QString>
#include <atomic>
#include <mutex>

namespace {

// decltype only takes the functions' types from the OpenSSL header, so the program does not need
// to be linked with the library.
struct FunkcjeKryptografii {
    decltype(&::PKCS5_PBKDF2_HMAC) pbkdf2 = nullptr;
    decltype(&::EVP_sha256) sha256 = nullptr;
};

// The library's functions, looked up once; the library stays loaded for the
// rest of the program.
const FunkcjeKryptografii &funkcje()
{
    static FunkcjeKryptografii f;
    static QString blad;
    static std::once_flag raz;
    // Threads that arrive together wait for one lookup. A failure is kept in `blad`, so every
    // later call throws the same message without trying again.
    std::call_once(raz, [] {
        void *b = biblioteki::Wczytaj({"libcrypto.so.3", "libcrypto.so"},
                                      QStringLiteral("kryptograficznej (libcrypto)"), blad);
        if (!b)
            return;
        f.pbkdf2 = reinterpret_cast<decltype(f.pbkdf2)>(::dlsym(b, "PKCS5_PBKDF2_HMAC"));
        f.sha256 = reinterpret_cast<decltype(f.sha256)>(::dlsym(b, "EVP_sha256"));
        if (!f.pbkdf2 || !f.sha256)
            blad = QStringLiteral("Biblioteka kryptograficzna (libcrypto) nie ma funkcji PKCS5_PBKDF2_HMAC albo EVP_sha256.");
    });
    if (!blad.isEmpty())
        throw EAbstractError(blad);
    return f;
}

std::atomic<qint64> rundy{0};

} // namespace

namespace kryptografia {

QByteArray Pbkdf2HmacSha256(const QByteArray &haslo, const QByteArray &sol, int iteracje, int dlugosc)
{
    const FunkcjeKryptografii &f = funkcje();
    QByteArray klucz(dlugosc, Qt::Uninitialized);
    // The check keeps a negative count from lowering the total.
    if (iteracje > 0)
        rundy += iteracje;
    // The limits are tested first, so the library is not called with a count or length below one.
    // The buffer starts uninitialized and is returned only when the library reports 1, its
    // success.
    if (iteracje < 1 || dlugosc < 1
        || f.pbkdf2(haslo.constData(), int(haslo.size()), reinterpret_cast<const unsigned char *>(sol.constData()),
                    int(sol.size()), iteracje, f.sha256(), dlugosc, reinterpret_cast<unsigned char *>(klucz.data()))
               != 1)
        throw EAbstractError(QStringLiteral("Biblioteka kryptograficzna (libcrypto) nie wyliczyła skrótu hasła."));
    return klucz;
}

qint64 WyliczoneRundy()
{
    return rundy.load();
}

} // namespace kryptografia
