#pragma once
// A data source of the verification module as the rule scripts see it: the
// rows of one report (F2, W2, PRBN...), bound by the caller to a dataset.
// A script reads the current row's fields, moves through the rows, or takes
// all rows at once as plain objects (the rules library caches them per run).
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace db {
class DataSet;
}

class ZrodloSkryptu : public QObject {
    Q_OBJECT
public:
    explicit ZrodloSkryptu(const QString &nazwa, QObject *owner = nullptr);

    void Podlacz(db::DataSet *dane);
    db::DataSet *Dane() const { return m_dane; }

    // No dataset bound (or a closed one).
    Q_INVOKABLE bool Pusty() const;
    Q_INVOKABLE void First();
    Q_INVOKABLE void Next();
    Q_INVOKABLE bool Eof() const;
    Q_INVOKABLE int RecordCount() const;
    // A field of the current row: numbers as numbers, the rest as text; null
    // for NULL or a missing field.
    Q_INVOKABLE QVariant pole(const QString &nazwa) const;
    // Every row the dataset shows (its filter applies), each as an object of
    // upper-case field names; the current row is left where it was.
    Q_INVOKABLE QVariantList wierszeDane() const;
    // One field over those rows, in the same order (cheaper than whole rows).
    Q_INVOKABLE QVariantList kolumna(const QString &nazwa) const;
    // The sum of an amount column over those rows, a chapter's sum row
    // (STATUS "1") left out, not rounded; null when an amount of it is text.
    Q_INVOKABLE QVariant sumaKlasyfikacji(const QString &kolumna) const;
    // The row at a position of that order (0-based), as in wierszeDane.
    Q_INVOKABLE QVariantMap wiersz(int numer) const;

    // The current row as pole() reads it, under upper-case names; empty when
    // pole() reads nothing (no rows).
    QVariantMap BiezacyWiersz() const;

private:
    QPointer<db::DataSet> m_dane;
};
