#pragma once
// A read-only query of the verification module offered to the rule scripts
// under its name (the lookups Dzialy, Rozdzialy, Paragr_D..., the rows of a
// stored report qrBl_W...). Its text is fixed by the program; a script gives
// the parameter values and reads the rows. In buffer mode the text is
// redirected to the buffer tables.
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <QSet>

namespace db {
class Database;
class Statement;
}

class ZapytanieSkryptu : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString SQL READ SQL)
public:
    // `baza` gives the database at the time of the call; `bufor` whether the
    // module is in buffer mode.
    ZapytanieSkryptu(const QString &nazwa, QString sql, std::function<db::Database *()> baza,
                     std::function<bool()> bufor, QObject *owner = nullptr);
    ~ZapytanieSkryptu() override;

    QString SQL() const { return m_sql; }

    // Every row (objects of upper-case column names) for the given parameter
    // values (names without regard to case; a parameter not given takes the
    // default UstawDomyslne gives, else NULL).
    Q_INVOKABLE QVariantList wiersze(const QVariantMap &parametry = {});
    // The first row, or null.
    Q_INVOKABLE QVariant pierwszy(const QVariantMap &parametry = {});

    // Drops the prepared statement (the database changed).
    void Zwolnij();

    // Where the value of a parameter the script does not give comes from
    // (the session record's): invalid for none.
    void UstawDomyslne(std::function<QVariant(const QString &)> domyslne) { m_domyslne = std::move(domyslne); }

    // Told of a read that failed (the message of the error the script then
    // gets), before it is raised; a longer parameter than its column finds no row instead.
    void UstawNieudany(std::function<void(const QString &komunikat)> nieudany) { m_nieudany = std::move(nieudany); }

    // The form of the lookup that leaves its key out: a query of the key
    // columns under the other conditions (set once by the module).
    void UstawKody(QString sql) { m_sqlKodow = std::move(sql); }
    // The keys that form finds for the parameters, each joined with '/' as
    // stored (on the server without the trailing blanks it ignores when it
    // compares); none without that form.
    std::optional<QSet<QString>> Kody(const QVariantMap &parametry);

    // A column's value as the scripts get it: dates as ISO texts, texts
    // without their outer blanks, the rest as it is.
    static QVariant DlaSkryptu(const QVariant &v);
    // The parameters of a script under upper-case names.
    static QVariantMap NazwyWielkie(const QVariantMap &parametry);
    // The value of parameter `nazwa`: the script's (`duze`: NazwyWielkie),
    // else the default; a text of a date parameter ("Data...") as a date.
    static QVariant WartoscParametru(const QString &nazwa, const QVariantMap &duze,
                                     const std::function<QVariant(const QString &)> &domyslne);

private:
    // Binds the parameters of a script to `st`.
    void wiaz(db::Statement &st, const QVariantMap &parametry) const;

    QString m_sql, m_sqlKodow;
    std::function<db::Database *()> m_baza;
    std::function<bool()> m_bufor;
    std::function<QVariant(const QString &)> m_domyslne;
    std::function<void(const QString &)> m_nieudany;
    std::unique_ptr<db::Statement> m_stmt;
    db::Database *m_bazaStmt = nullptr;
    bool m_buforStmt = false;
};
