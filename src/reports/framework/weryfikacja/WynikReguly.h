#pragma once
// `WstawBledy`: where a whole-form rule leaves its findings. A script either
// writes the text of a result query (one SELECT whose rows are the findings,
// with the columns IdSpraw, Lewa, Prawa, Operator, Status, Dzial, Rozdzial,
// Par and optionally OpisE; run read-only) or adds the finding rows itself
// (Dodaj, with the same names). The module empties it before each rule.
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class WynikReguly : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString SQL READ SQL WRITE UstawSQL)
public:
    explicit WynikReguly(QObject *owner = nullptr);

    QString SQL() const { return m_sql; }
    void UstawSQL(const QString &tekst) { m_sql = tekst; }

    Q_INVOKABLE void Dodaj(const QVariantMap &wiersz);
    Q_INVOKABLE void Wyczysc();

    const QVariantList &Wiersze() const { return m_wiersze; }

private:
    QString m_sql;
    QVariantList m_wiersze;
};
