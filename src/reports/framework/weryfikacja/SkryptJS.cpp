#include "reports/framework/weryfikacja/SkryptJS.h"

#include "platform/base/Errors.h"

#include <QFile>
#include <QJSEngine>
#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <unistd.h>

static void inicjujBiblioteke() { Q_INIT_RESOURCE(bibliotekaJB); }

namespace {

// The library every rule script may use (rules folder help page: docs/reguly.md).
const QString &biblioteka()
{
    static const QString tekst = [] {
        inicjujBiblioteke();
        QFile f(QStringLiteral(":/weryfikacja/bibliotekaJB.js"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }();
    return tekst;
}

QString opisBledu(const QJSValue &blad)
{
    const int linia = blad.property(QStringLiteral("lineNumber")).toInt();
    const QString tekst = blad.toString();
    return linia > 0 ? QStringLiteral("%1 (wiersz %2)").arg(tekst).arg(linia) : tekst;
}

std::mutex g_limity;
SkryptJS::Limity g_wartosciLimitow;

// The program's resident memory in bytes (0 when it cannot be read).
qint64 pamiecProcesu()
{
    std::FILE *f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return 0;
    long long rozmiar = 0, rezydentna = 0;
    const int n = std::fscanf(f, "%lld %lld", &rozmiar, &rezydentna);
    std::fclose(f);
    return n == 2 ? qint64(rezydentna) * sysconf(_SC_PAGESIZE) : 0;
}

} // namespace

// The watch over the runs of one script. Its thread looks every few
// milliseconds while runs go on and sleeps after a second without one.
class SkryptJS::Straznik {
public:
    Straznik() : m_watek([this] { petla(); }) {}
    ~Straznik()
    {
        {
            const std::lock_guard<std::mutex> blokada(m_m);
            m_koniec = true;
        }
        m_cv.notify_all();
        m_watek.join();
    }

    void start(QJSEngine *silnik)
    {
        const std::lock_guard<std::mutex> blokada(m_m);
        m_silnik = silnik;
        m_limity = SkryptJS::limity();
        m_od = std::chrono::steady_clock::now();
        m_pamiecOd = -1;
        m_powod.clear();
        m_aktywny = true;
        if (m_spi)
            m_cv.notify_one();
    }

    // Ends the watch of the run; the reason when it was interrupted.
    QString stop()
    {
        const std::lock_guard<std::mutex> blokada(m_m);
        m_aktywny = false;
        m_silnik = nullptr;
        return std::exchange(m_powod, QString());
    }

private:
    void petla()
    {
        using namespace std::chrono;
        std::unique_lock<std::mutex> blokada(m_m);
        auto ostatni = steady_clock::now();
        while (!m_koniec) {
            if (!m_aktywny && steady_clock::now() - ostatni > seconds(1)) {
                m_spi = true;
                m_cv.wait(blokada, [this] { return m_koniec || m_aktywny; });
                m_spi = false;
            } else {
                m_cv.wait_for(blokada, milliseconds(10));
            }
            if (m_koniec || !m_aktywny)
                continue;
            ostatni = steady_clock::now();
            if (!m_powod.isEmpty())
                continue;
            // The memory is measured from the first look at the run.
            if (m_pamiecOd < 0) {
                m_pamiecOd = pamiecProcesu();
                continue;
            }
            if (ostatni - m_od > milliseconds(m_limity.czasMs))
                m_powod = QStringLiteral("czas wykonania przekroczył %1 s").arg(double(m_limity.czasMs) / 1000.0);
            else if (m_pamiecOd > 0 && pamiecProcesu() - m_pamiecOd > m_limity.pamiec)
                m_powod = QStringLiteral("zajęta pamięć przekroczyła %1 MB").arg(m_limity.pamiec / (1024 * 1024));
            if (!m_powod.isEmpty())
                m_silnik->setInterrupted(true);
        }
    }

    std::mutex m_m;
    std::condition_variable m_cv;
    QJSEngine *m_silnik = nullptr;
    SkryptJS::Limity m_limity;
    std::chrono::steady_clock::time_point m_od;
    qint64 m_pamiecOd = -1;
    QString m_powod;
    bool m_aktywny = false;
    bool m_spi = false;
    bool m_koniec = false;
    std::thread m_watek;   // last: started when the rest is ready
};

SkryptJS::SkryptJS() = default;
SkryptJS::~SkryptJS() = default;

SkryptJS::Limity SkryptJS::limity()
{
    const std::lock_guard<std::mutex> blokada(g_limity);
    return g_wartosciLimitow;
}

void SkryptJS::UstawLimity(const Limity &limity)
{
    const std::lock_guard<std::mutex> blokada(g_limity);
    g_wartosciLimitow = limity;
}

template <typename F>
QString SkryptJS::podNadzorem(F &&praca)
{
    if (!m_straznik)
        m_straznik = std::make_unique<Straznik>();
    m_straznik->start(m_silnik.get());
    try {
        praca();
    } catch (...) {
        m_straznik->stop();
        throw;
    }
    const QString powod = m_straznik->stop();
    if (!powod.isEmpty()) {
        // What the interrupted code left (a half-built state, the memory it
        // took) goes with the engine.
        m_skompilowany = false;
        m_funkcje.clear();
        m_wywolaj = QJSValue();
        m_silnik.reset();
    }
    return powod;
}

void SkryptJS::UstawZrodlo(const QString &tekst, const QString &nazwaPliku)
{
    m_zrodlo = tekst;
    m_plik = nazwaPliku;
    m_skompilowany = false;
    m_funkcje.clear();
    m_wywolaj = QJSValue();
    m_silnik.reset();
}

void SkryptJS::Udostepnij(const QString &nazwa, QObject *obiekt)
{
    m_obiekty.insert(nazwa, obiekt);
    if (m_silnik)
        m_silnik->globalObject().setProperty(nazwa, m_silnik->newQObject(obiekt));
}

void SkryptJS::Kompiluj()
{
    m_skompilowany = false;
    m_funkcje.clear();
    m_wywolaj = QJSValue();
    m_silnik = std::make_unique<QJSEngine>();
    m_silnik->installExtensions(QJSEngine::ConsoleExtension);
    QJSValue global = m_silnik->globalObject();
    for (auto it = m_obiekty.cbegin(); it != m_obiekty.cend(); ++it) {
        if (it.value()) {
            // The engine must not take the components over: they belong to the module.
            QJSEngine::setObjectOwnership(it.value(), QJSEngine::CppOwnership);
            global.setProperty(it.key(), m_silnik->newQObject(it.value()));
        }
    }
    QJSValue lib = m_silnik->evaluate(biblioteka(), QStringLiteral("bibliotekaJB.js"));
    if (m_silnik->hasError())
        lib = m_silnik->catchError();
    if (lib.isError()) {
        m_silnik.reset();
        throw EAbstractError(QStringLiteral("bibliotekaJB.js: ") + opisBledu(lib));
    }
    m_wywolaj = m_silnik->globalObject().property(QStringLiteral("__wywolaj"));
    QStringList stos;
    QJSValue wynik;
    bool blad = false;
    const QString przerwany = podNadzorem([&] {
        wynik = m_silnik->evaluate(m_zrodlo, m_plik, 1, &stos);
        blad = m_silnik->hasError() || wynik.isError() || !stos.isEmpty();
        if (m_silnik->hasError())
            wynik = m_silnik->catchError();
    });
    if (!przerwany.isEmpty())
        throw EAbstractError(QStringLiteral("Skrypt %1 został przerwany: %2.")
                                 .arg(m_plik.isEmpty() ? QStringLiteral("reguł") : m_plik, przerwany));
    if (blad) {
        const QString opis = opisBledu(wynik);
        m_silnik.reset();
        throw EAbstractError((m_plik.isEmpty() ? QString() : m_plik + QStringLiteral(": ")) + opis);
    }
    m_skompilowany = true;
}

QJSValue SkryptJS::funkcja(const QString &nazwa) const
{
    if (!m_skompilowany || nazwa.isEmpty())
        return QJSValue();
    auto it = m_funkcje.constFind(nazwa);
    if (it != m_funkcje.cend())
        return it.value();
    QJSValue f = m_silnik->globalObject().property(nazwa);
    if (!f.isCallable())
        f = QJSValue();
    m_funkcje.insert(nazwa, f);
    return f;
}

bool SkryptJS::MaFunkcje(const QString &nazwa) const { return funkcja(nazwa).isCallable(); }

QJSValue SkryptJS::Wywolaj(const QString &nazwa, const QJSValueList &argumenty)
{
    QJSValue f = funkcja(nazwa);
    if (!f.isCallable())
        throw EAbstractError(QStringLiteral("Brak funkcji ") + nazwa);
    QJSValue tablica = m_silnik->newArray(uint(argumenty.size()));
    for (int i = 0; i < argumenty.size(); ++i)
        tablica.setProperty(quint32(i), argumenty.at(i));
    QJSValue wynik;
    QJSValue blad;
    bool rzucil = false;
    const QString przerwany = podNadzorem([&] {
        wynik = m_wywolaj.call({f, tablica});
        rzucil = m_silnik->hasError();
        if (rzucil)
            blad = m_silnik->catchError();
    });
    if (!przerwany.isEmpty())
        throw EAbstractError(QStringLiteral("Funkcja %1%2 została przerwana: %3.")
                                 .arg(nazwa, m_plik.isEmpty() ? QString() : QStringLiteral(" skryptu ") + m_plik, przerwany));
    if (rzucil)
        throw EAbstractError(nazwa + QStringLiteral(": ") + opisBledu(blad));
    if (wynik.isError())
        throw EAbstractError(nazwa + QStringLiteral(": ") + opisBledu(wynik));
    if (wynik.hasOwnProperty(QStringLiteral("blad"))) {
        const int linia = wynik.property(QStringLiteral("linia")).toInt();
        const QString tekst = wynik.property(QStringLiteral("blad")).toString();
        throw EAbstractError(nazwa + QStringLiteral(": ")
                             + (linia > 0 ? QStringLiteral("%1 (wiersz %2)").arg(tekst).arg(linia) : tekst));
    }
    return wynik.property(QStringLiteral("w"));
}
