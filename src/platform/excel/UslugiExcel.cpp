/*
 * Installs the desktop's default file opener as the action that shows a saved workbook.
 */
#include "platform/excel/UslugiExcel.h"

#include "platform/base/Uslugi.h"

#include <QDesktopServices>
#include <QUrl>

void ZarejestrujUslugiExcel()
{
    uslugi().daj<UslugiExcel>().PokazSkoroszyt = [](const QString &plik) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(plik));
    };
}
