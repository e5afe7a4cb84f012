#pragma once
// The pre-built database of the program's layout on the storage under test:
// built once per test program, copied for every test that wants one.
#include "platform/db/Database.h"

#include <QString>
#include <memory>

namespace testing_support {

// A copy of the pre-built database in `katalog`, named `nazwa` with the
// storage's ending, writable; the settings that open it. An empty path when
// the copy could not be written.
db::ConnectionSettings kopiaBazyWzorcowej(const QString &katalog, const QString &nazwa);
// The same copy opened on a connection named `polaczenie`; null when the copy
// could not be written.
std::unique_ptr<db::Database> otwartaKopiaBazyWzorcowej(const QString &katalog, const QString &nazwa,
                                                        const QString &polaczenie);
// Builds in `baza` the database as version `wersja` had it and brings it up
// by the program's upgrade (started again while it asks for a restart), its
// messages answered as Enter answers them; the session's state is kept.
// Throws when the upgrade stops with any other message.
void bazaPodniesionaZWersji(db::Database &baza, const QString &wersja);

} // namespace testing_support
