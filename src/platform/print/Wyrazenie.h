#pragma once
// An expression of a template, compiled once and evaluated many times:
// numbers, 'texts' or "texts", variables (a bare name), fields (zbior.POLE),
// + - * /, = <> < > <= >=, and / or / not, true / false and function calls
// (FunkcjeWydruku). A fault in the text raises EBladSzablonu; so does an
// expression nested deeper than MaksZagniezdzenie (brackets, "not", "-") or
// with more than MaksDzialan operations in one chain, whose compiling or
// evaluating would overflow the stack.
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>
#include <optional>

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

    // Checks the text as the template reader does: the syntax and the depth;
    // function names are looked up only when the expression is compiled.
    static void sprawdz(const QString &tekst);

    // A text with [expression] parts ("[[" stands for "["), cut into literal
    // parts and expression texts; a "[" without its "]" raises EBladSzablonu.
    struct CzescTekstu {
        QString literal;
        std::optional<QString> wyrazenie;
    };
    static QVector<CzescTekstu> podzielTekst(const QString &tekst);

    static constexpr int MaksZagniezdzenie = 100;
    static constexpr int MaksDzialan = 1000;

private:
    QString m_tekst;
    std::shared_ptr<const WezelWyrazenia> m_korzen;
};

} // namespace druk
