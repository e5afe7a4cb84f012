#pragma once
// Functions that template expressions may call, by name (letter case
// ignored). Built in: IIF(warunek, a, b), SUMA(zbior.POLE) (sum of a column
// over all rows of a data set), PUSTE(x) (null or blank). Modules add their
// own with zarejestruj(); registering a name again replaces it.
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>

namespace druk {

class KontekstWyrazen;

class FunkcjeWydruku {
public:
    using Funkcja = std::function<QVariant(const QVariantList &argumenty, const KontekstWyrazen &kontekst)>;

    static FunkcjeWydruku &instancja();

    void zarejestruj(const QString &nazwa, Funkcja f);
    // Null when no function of that name is registered.
    const Funkcja *znajdz(const QString &nazwa) const;

private:
    QHash<QString, Funkcja> m_funkcje;
};

} // namespace druk
