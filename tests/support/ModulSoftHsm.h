#pragma once
// The SoftHSM2 token module of this machine, for the tests that sign with a
// token: empty when the package is not installed.
#include <QFile>
#include <QString>

namespace testing_support {

inline QString modulSoftHsm()
{
    for (const char *m : {"/usr/lib/softhsm/libsofthsm2.so", "/usr/lib/x86_64-linux-gnu/softhsm/libsofthsm2.so",
                          "/usr/lib/aarch64-linux-gnu/softhsm/libsofthsm2.so"})
        if (QFile::exists(QString::fromLatin1(m)))
            return QString::fromLatin1(m);
    return {};
}

// Why a token cannot be made when the module is missing.
inline QString brakModuluSoftHsm()
{
    return QStringLiteral("brak modułu SoftHSM2 (pakiet softhsm2, tools/deps.sh --tests)");
}

} // namespace testing_support
