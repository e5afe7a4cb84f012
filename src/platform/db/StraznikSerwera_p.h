#pragma once
// Private to the data layer: the watch over the calls to the server
// (StraznikSerwera.h).
#include "platform/db/StraznikSerwera.h"

#include <ibase.h>

#include <QSqlDatabase>

namespace db {

namespace detail {

// One call to the server on the attachment `polaczenie` of the database at
// `sciezka`, made by this thread: watched while the object lives. A call
// inside another is watched as part of it. Nothing is watched for a path
// without a server.
class WywolanieSerwera {
public:
    WywolanieSerwera(isc_db_handle polaczenie, const QString &sciezka);
    // A call on the Qt driver's connection `polaczenie` to the database at `sciezka`.
    WywolanieSerwera(const QSqlDatabase &polaczenie, const QString &sciezka);
    ~WywolanieSerwera();
    WywolanieSerwera(const WywolanieSerwera &) = delete;
    WywolanieSerwera &operator=(const WywolanieSerwera &) = delete;

private:
    void czuwaj(isc_db_handle polaczenie, const QString &sciezka);
    bool m_czuwa = false;
    bool m_wliczone = false;
};

// Whether a watched call was cut since the last question (and clears it):
// the server was found silent, and its wait is shown at once.
bool przerwanePrzezStraznika();

// How long (ms) a call goes before the server is asked, and how long the
// server is given to answer: a server on the network answers a greeting in
// milliseconds, a busy one in far less than that.
inline constexpr int kZwlokaPytaniaMs = 150;
inline constexpr int kCzasOdpowiedziMs = 800;

} // namespace detail

} // namespace db
