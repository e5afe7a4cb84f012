/*
 * Loads a shared library by trying its possible names in order; the handle is never closed here.
 */
#include "platform/base/BibliotekaDzielona.h"

#include <dlfcn.h>

namespace biblioteki {

void *Wczytaj(std::initializer_list<const char *> nazwy, const QString &opis, QString &blad)
{
    for (const char *nazwa : nazwy)
        if (void *b = ::dlopen(nazwa, RTLD_NOW | RTLD_LOCAL))
            return b;
    // dlerror() describes the latest failure, so the message gives the reason for the last name
    // tried.
    const char *powod = ::dlerror();
    blad = QStringLiteral("Nie można wczytać biblioteki %1: %2.")
               .arg(opis, QString::fromLocal8Bit(powod ? powod : "nieznany błąd"));
    return nullptr;
}

} // namespace biblioteki
