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
// and a memory limit: a run over either is stopped, raises EAbstractError
// naming the function (or the file) and the limit, and the process goes with
// it; the script must be compiled again. A script compiled again runs in a
// fresh engine of the same process.
#include <QHash>
#include <QJSValue>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <sys/types.h>

class QObject;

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

    // Whether the compiled script has a function of that name.
    bool MaFunkcje(const QString &nazwa) const;

    // Calls a function of the compiled script; an exception raised by the
    // script comes back as EAbstractError naming the function and the line.
    QJSValue Wywolaj(const QString &nazwa, const QJSValueList &argumenty = {});

    // The limits of one run, for every script of the program.
    struct Limity {
        qint64 czasMs = 60 * 1000;
        qint64 pamiec = 1024LL * 1024 * 1024;   // bytes a script may take
    };
    static Limity limity();
    static void UstawLimity(const Limity &limity);

private:
    void uruchom();
    void zatrzymaj(bool natychmiast);
    // Sends a frame and serves the script's calls back until its answer;
    // an 'E' answer is thrown as it is; a run over a limit, or a process that
    // died, is thrown as the text `przerwany` makes of the reason.
    // `odStartu`: a compile, whose time runs from its 'S' frame.
    QVariant rozmowa(const QByteArray &ramka, const std::function<QString(const QString &)> &przerwany,
                     bool odStartu = false);
    QString przerwanySkrypt(const QString &powod) const;
    QByteArray obsluz(const QByteArray &zadanie);

    QString m_zrodlo, m_plik;
    QHash<QString, QPointer<QObject>> m_obiekty;
    mutable QHash<QString, bool> m_funkcje;
    bool m_skompilowany = false;
    pid_t m_pid = -1;
    qint64 m_pamiecProcesu = 0;   // the memory limit the process was started with
    int m_gniazdo = -1;
};
