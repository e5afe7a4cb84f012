#pragma once
// An expression of a template, compiled once and evaluated many times:
// numbers, 'texts' or "texts", variables (a bare name), fields (zbior.POLE),
// + - * /, = <> < > <= >=, and / or / not, true / false and function calls
// (FunkcjeWydruku). A fault in the text raises EBladSzablonu.
#include <QString>
#include <QVariant>
#include <memory>

namespace druk {

class KontekstWyrazen;
struct WezelWyrazenia;

class Wyrazenie {
public:
    Wyrazenie() = default;
    explicit Wyrazenie(const QString &tekst);

    QVariant oblicz(const KontekstWyrazen &kontekst) const;
    // The value as a condition: true for true, a non-zero number, "T", a
    // non-empty text other than "0"/"F"/"N"/"false".
    static bool prawda(const QVariant &v);
    const QString &tekst() const { return m_tekst; }

private:
    QString m_tekst;
    std::shared_ptr<const WezelWyrazenia> m_korzen;
};

} // namespace druk
