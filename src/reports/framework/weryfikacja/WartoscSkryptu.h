#pragma once
// A value a rule script gave back or is given: undefined, null, a boolean, a
// number or a text, read as the script's language reads it (its text of a
// number, its truth of a value). The program's side of the rule scripts needs
// no script engine: the scripts run in their own process.
#include <QString>
#include <QVariant>

class WartoscSkryptu {
public:
    WartoscSkryptu() = default;   // undefined
    WartoscSkryptu(const QString &tekst) : m_v(tekst) {}
    WartoscSkryptu(const char *) = delete;

    // A value as the rules' process sends it: nothing is undefined, a null
    // is null, a boolean and a number stay what they are, the rest is text.
    static WartoscSkryptu ZProcesu(const QVariant &v);

    bool isUndefined() const { return !m_v.isValid(); }
    bool isNull() const { return m_v.metaType().id() == QMetaType::Nullptr; }
    bool toBool() const;
    double toNumber() const;
    int toInt() const;   // the number to a 32-bit integer, as the script's language does
    QString toString() const;
    // What the rules' process is sent: the text, number or boolean itself.
    const QVariant &toVariant() const { return m_v; }

private:
    QVariant m_v;
};

using WartosciSkryptu = QList<WartoscSkryptu>;

// A number as the script's language writes it: the shortest digits that read
// back as the same number, without a fraction when it has none, in
// exponent form from 1e21 and below 1e-6 ("1e+21", "1.5e-7"), "NaN",
// "Infinity", "-Infinity"; zero is "0" whatever its sign.
QString LiczbaJakoTekstSkryptu(double d);

// A field's value of a data source as the scripts get it: numbers as
// doubles, dates as ISO texts, booleans as they are, the rest as text; null
// for NULL.
QVariant PoleDlaSkryptu(const QVariant &v);
