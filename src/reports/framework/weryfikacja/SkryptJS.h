#pragma once
// One interpreter unit of the verification module: holds the text of one
// rule script (ECMAScript), compiles it, tells whether it has a function and
// calls functions by name. Every unit runs in an engine of its own, so that
// two scripts may define functions of the same name. The module's named
// components are made reachable as global objects before the text runs.
//
// Every run of the script's code (the compile, each call) is watched from a
// thread of its own: a run over the time limit, or one that makes the
// program's memory grow beyond the memory limit, is interrupted and raises
// EAbstractError naming the function (or the file); the engine is then
// dropped, and the script must be compiled again.
#include <QHash>
#include <QJSValue>
#include <QPointer>
#include <QString>
#include <memory>

class QJSEngine;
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

    // A component reachable from the script under `nazwa` (not owned).
    void Udostepnij(const QString &nazwa, QObject *obiekt);

    // Runs the rules library and then the source in a fresh engine; throws
    // EAbstractError with the place and the reason when the text does not
    // compile or its top level raises. Nothing stays callable after a failure.
    void Kompiluj();
    bool Skompilowany() const { return m_skompilowany; }

    // Whether the compiled script has a function of that name.
    bool MaFunkcje(const QString &nazwa) const;

    // Calls a function of the compiled script; an exception raised by the
    // script comes back as EAbstractError naming the function and the line.
    QJSValue Wywolaj(const QString &nazwa, const QJSValueList &argumenty = {});

    // The engine of the compiled script (for building arguments); null before
    // the first compile.
    QJSEngine *Silnik() const { return m_silnik.get(); }

    // The limits of one run, for every script of the program.
    struct Limity {
        qint64 czasMs = 60 * 1000;
        qint64 pamiec = 1024LL * 1024 * 1024;   // bytes the program may grow by
    };
    static Limity limity();
    static void UstawLimity(const Limity &limity);

private:
    class Straznik;
    QJSValue funkcja(const QString &nazwa) const;
    // Runs `praca` under the watch; the reason when it was interrupted.
    template <typename F>
    QString podNadzorem(F &&praca);

    QString m_zrodlo, m_plik;
    std::unique_ptr<QJSEngine> m_silnik;
    QHash<QString, QPointer<QObject>> m_obiekty;
    mutable QHash<QString, QJSValue> m_funkcje;
    QJSValue m_wywolaj;   // the library's __wywolaj
    bool m_skompilowany = false;
    std::unique_ptr<Straznik> m_straznik;
};
