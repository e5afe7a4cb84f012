#pragma once
// One interpreter unit of the verification module: holds the text of one
// rule script (ECMAScript), compiles it, tells whether it has a function and
// calls functions by name. Every unit runs its script in a process of its
// own (orvena-jb-reguly), so that two scripts may define functions of the
// same name and a script that exhausts memory, even inside the engine's
// built-in functions, ends that process and never the program. The module's
// named components are reachable from the script as global objects: their
// methods and properties are called back in the program, one call at a time.
//
// Every run of the script's code (the compile, each call) has a time limit
// and a memory limit: a run over either is stopped, raises EPrzerwanySkrypt
// naming the function (or the file) and the limit, and the process goes with
// it; the script must be compiled again. A script compiled again runs in a
// fresh engine of the same process.
#include "platform/base/Errors.h"
#include "reports/framework/weryfikacja/WartoscSkryptu.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>
#include <functional>
#include <sys/types.h>

class QObject;

// A run of a script stopped by the program: over its time or memory limit,
// or its process ended (the message names the function or the file and why).
class EPrzerwanySkrypt : public EAbstractError {
public:
    using EAbstractError::EAbstractError;
    QString className() const override { return QStringLiteral("EPrzerwanySkrypt"); }
};

namespace protokolRegul {
struct StronaBiegu;
}

class SkryptJS {
public:
    SkryptJS();
    ~SkryptJS();
    SkryptJS(const SkryptJS &) = delete;
    SkryptJS &operator=(const SkryptJS &) = delete;

    // The source; setting it drops the compiled form.
    void UstawZrodlo(const QString &tekst, const QString &nazwaPliku = QString());
    const QString &Zrodlo() const { return m_zrodlo; }

    // A component reachable from the script under `nazwa` (not owned); taken
    // at the next compile.
    void Udostepnij(const QString &nazwa, QObject *obiekt);

    // Runs the rules library and then the source in a fresh process; throws
    // EAbstractError with the place and the reason when the text does not
    // compile or its top level raises. Nothing stays callable after a failure.
    void Kompiluj();
    bool Skompilowany() const { return m_skompilowany; }

    // Whether the compiled script has a function of that name (as its
    // compile left it: a function a call defines later is not seen).
    bool MaFunkcje(const QString &nazwa) const;

    // Calls a function of the compiled script; an exception raised by the
    // script comes back as EAbstractError naming the function and the line.
    // `biezace`: the current rows of data sources (by the names the script
    // knows them under, as ZrodloSkryptu::BiezacyWiersz gives them), which
    // the script's pole() then reads without calling back, until it calls
    // anything else of the program (which might move a row).
    // `stale`: answers of the program's objects' methods without arguments
    // that hold for the whole call ({object: {method: answer}}), which the
    // script then gets without calling back.
    WartoscSkryptu Wywolaj(const QString &nazwa, const WartosciSkryptu &argumenty = {}, const QVariantMap &biezace = {},
                           const QVariantMap &stale = {});

    // Calls the functions one after another, with the same arguments and
    // current rows, as long as each answers that the row passes (nothing, or
    // at most one character between blanks): the answers of the calls made,
    // so the last one may be the first that did not pass. The same
    // exceptions as Wywolaj, naming the function that failed; each call has
    // its own time limit.
    WartosciSkryptu WywolajKolejno(const QStringList &nazwy, const WartosciSkryptu &argumenty = {},
                                   const QVariantMap &biezace = {});

    // The limits of one run, for every script of the program.
    struct Limity {
        qint64 czasMs = 60 * 1000;
        qint64 pamiec = 1024LL * 1024 * 1024;   // bytes a script may take
    };
    static Limity limity();
    static void UstawLimity(const Limity &limity);

    // The helper to run (a path); empty: the one beside the program, or in a
    // build tree the one built with it. Processes already started stay.
    static void UstawProgram(const QString &sciezka);

    // The run of a script's code that called back into the program, while
    // the program serves that call (nullptr outside one): the request it
    // belongs to (a number of its own for every compile and call), the
    // position of the call in a request of calls one after another (0
    // otherwise), the function (empty for the script's top level) and the
    // run's deadline on the monotonic clock (ms, CLOCK_MONOTONIC).
    struct Bieg {
        quint64 zadanie = 0;
        int numer = 0;
        QString funkcja;
        qint64 terminMs = 0;
    };
    static const Bieg *BiezacyBieg();

private:
    void uruchom();
    void zatrzymaj(bool natychmiast);
    // Sends a frame and serves the script's calls back until its answer;
    // an 'E' answer is thrown as it is; a run over a limit, or a process that
    // died, is thrown as the text `przerwany` makes of the reason.
    // `odStartu`: a compile, whose time runs from the start of the script's
    // own code. `numer`, when given, follows the number of the call of a 'V'
    // that goes on (as the shared page says).
    // `funkcje`: the functions of the request by their position (none for a
    // compile), for BiezacyBieg.
    QVariant rozmowa(const QByteArray &ramka, const std::function<QString(const QString &)> &przerwany,
                     const QStringList &funkcje, bool odStartu = false, int *numer = nullptr);
    QString przerwanySkrypt(const QString &powod) const;
    QByteArray obsluz(const QByteArray &zadanie);

    QString m_zrodlo, m_plik;
    QHash<QString, QPointer<QObject>> m_obiekty;
    QSet<QString> m_funkcje;   // callable names, as the compile left them
    bool m_skompilowany = false;
    pid_t m_pid = -1;
    qint64 m_pamiecProcesu = 0;
    QString m_program;   // the helper the process was started from   // the memory limit the process was started with
    int m_gniazdo = -1;
    protokolRegul::StronaBiegu *m_strona = nullptr;   // shared with the process
};
