#include "reports/framework/weryfikacja/SkryptJS.h"

#include "platform/base/Errors.h"

#include <QFile>
#include <QJSEngine>
#include <QStringList>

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

} // namespace

SkryptJS::SkryptJS() = default;
SkryptJS::~SkryptJS() = default;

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
    QJSValue wynik = m_silnik->evaluate(m_zrodlo, m_plik, 1, &stos);
    const bool blad = m_silnik->hasError() || wynik.isError() || !stos.isEmpty();
    if (m_silnik->hasError())
        wynik = m_silnik->catchError();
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
    const QJSValue wynik = m_wywolaj.call({f, tablica});
    if (m_silnik->hasError())
        throw EAbstractError(nazwa + QStringLiteral(": ") + opisBledu(m_silnik->catchError()));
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
