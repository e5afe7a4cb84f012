/*
 * Tells the user that a rounded representation is for viewing only and, on request, raises EAbort
 * so that the caller's edit stops after the box has been closed.
 */
#include "reports/statements/ReprezentacjaDoPrzegladu.h"

#include "core/ZDutils/Komunikat.h"
#include "platform/base/Errors.h"

namespace bilanse {

void TylkoDoPrzegladu(bool przerwij)
{
    ZDutils::KomunikatX(QStringLiteral("Aktualnie wybrana reprezentacja danych służy tylko do przeglądu sprawozdania.\r\n"
                                       "W celu edycji danych proszę zmienić reprezentację wyświetlania danych na dokładność w groszach."),
                        ZDutils::KomunikatFlaga::Informacja | ZDutils::KomunikatFlaga::Ok);
    if (przerwij)
        throw EAbort();
}

} // namespace bilanse
