#pragma once
// Every call to a database server is held to the program's wait. The client
// library waits for a server's answer as long as its connection lives, and a
// connection whose network went silent (a cable pulled, a server paused)
// lives for minutes: the program's thread would stand still all that time.
// So a call that takes long is watched from a thread of its own: once it has
// taken a moment, the server is asked, on a connection of its own, whether it
// answers at all (a greeting the server answers at once whatever it is
// doing, without a login); when it does not answer within a moment, the
// call's connection is cut, the call fails as a broken connection does, and
// the data layer waits for the server as after any break (Database.h). A
// server that answers is working on the call: a long statement goes on.
//
// The connections the program opens itself are bounded the same way: an
// opening first asks the server so (sprawdzSerwer), and the client library
// is given a limit for reaching it.
#include <QString>

namespace db {

enum class GlosSerwera {
    Odpowiada,     // the server answered a greeting
    Milczy,        // the connection opened (or hung) and nothing answered in time
    Odmowa,        // nothing listens at the address and port (connection refused)
    BrakAdresu,    // the server's machine is not known by that name
};

// Asks the server of a server path ("host/port:/path", "host:/path") whether
// it answers, within `ms`. A path without a server (the embedded engine) is
// always answered Odpowiada.
GlosSerwera sprawdzSerwer(const QString &sciezka, int ms);

// What the last connection that could not be opened anew met (the event
// ServerConnectionEvent::Unavailable): the server's own words, or the
// program's when nothing answered. For the exception log: the messages say
// it in the program's words.
QString ostatniaOdpowiedzSerwera();

// How long a try to reach a server may take (s): the question whether it
// answers before an opening.
inline constexpr int kLimitLaczeniaS = 3;
// How long an opening of the program's own may take to log in (s), given to
// the client library.
inline constexpr int kLimitLogowaniaS = 15;

} // namespace db
