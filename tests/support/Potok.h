#pragma once
// A named pipe for the tests of readers that must refuse one, and a run with a
// time limit: a reader that opens a pipe waits for a writer for good.
#include <QFile>
#include <QString>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {

inline bool utworzPotok(const QString &sciezka)
{
    return ::mkfifo(QFile::encodeName(sciezka).constData(), 0600) == 0;
}

// Runs `praca` and tells whether it ended within `limit`. When it did not, the
// pipe is opened for writing and closed until the work ends, so that a reader
// held up in it gets its end and the test goes on. What `praca` raised is
// raised again.
template <typename F>
bool wCzasie(F praca, const QString &potok, std::chrono::milliseconds limit = std::chrono::seconds(5))
{
    auto wynik = std::async(std::launch::async, std::move(praca));
    const bool zdazyl = wynik.wait_for(limit) == std::future_status::ready;
    while (wynik.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        const int fd = ::open(QFile::encodeName(potok).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    wynik.get();
    return zdazyl;
}

} // namespace testing_support
