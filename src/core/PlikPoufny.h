#pragma once
// Files that hold a secret (an INI file with the server's password, the local
// database with the users' password hashes) are readable by their owner only,
// unless their folder is shared on purpose: in a group-writable folder they
// are readable and writable by the group too, so that the workstations of one
// group can work on them.
#include <QString>

namespace PlikPoufny {

// True when the folder is writable by its group (shared on purpose).
bool FolderWspolny(const QString &folder);
// Sets the file's permissions as above; false when they could not be set
// (a missing file included).
bool Chron(const QString &plik);

} // namespace PlikPoufny
