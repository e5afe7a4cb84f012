#pragma once
// A one-record memory table reachable from the rule scripts: the context
// record `SystemTable` and the classification record `Tabela_Wyniki`. Field
// names are compared without regard to case; a field never set reads null.
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class RekordSkryptu : public QObject {
    Q_OBJECT
public:
    RekordSkryptu(const QString &nazwa, QStringList pola, QObject *owner = nullptr);

    Q_INVOKABLE QVariant pole(const QString &nazwa) const;
    Q_INVOKABLE void ustaw(const QString &nazwa, const QVariant &wartosc);
    // Empties the record (every field null).
    Q_INVOKABLE void Wyczysc();
    // No field holds a value.
    Q_INVOKABLE bool Pusty() const;
    // Names of the record's fields.
    Q_INVOKABLE QStringList Pola() const { return m_pola; }

    QVariant operator[](const QString &nazwa) const { return pole(nazwa); }
    int liczba(const QString &nazwa) const { return pole(nazwa).toInt(); }

private:
    QStringList m_pola;
    QVariantMap m_wartosci;   // upper-case names
};
