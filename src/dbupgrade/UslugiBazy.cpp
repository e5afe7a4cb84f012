#include "dbupgrade/UslugiBazy.h"

#include "core/UslugiSesji.h"
#include "dbupgrade/BudowaBazy.h"
#include "platform/base/Uslugi.h"

#include <QFileInfo>

void ZarejestrujUslugiBazy()
{
    uslugi().daj<UslugiSesji>().UtworzBazeLokalnaGdyBrak = [](const QString &plik) {
        BudowaBazy::utworzBazeLokalnaGdyBrak(plik);
        return QFileInfo::exists(plik);
    };
}
