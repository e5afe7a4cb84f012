/*
 * Sets a file's permissions to owner-only, or owner and group when its folder is group-writable.
 */
#include "core/PlikPoufny.h"

#include <QFile>
#include <QFileInfo>

namespace PlikPoufny {

bool FolderWspolny(const QString &folder)
{
    return QFileInfo(folder).permission(QFileDevice::WriteGroup);
}

bool Chron(const QString &plik)
{
    const QFileInfo info(plik);
    if (!info.exists() || info.isDir())
        return false;
    QFileDevice::Permissions prawa = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                     | QFileDevice::WriteUser;
    if (FolderWspolny(info.absolutePath()))
        prawa |= QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    // A group member who does not own the file may not change its permissions, so one that is
    // already right has to succeed without trying.
    if (info.permissions() == prawa)
        return true;
    return QFile::setPermissions(plik, prawa);
}

} // namespace PlikPoufny
