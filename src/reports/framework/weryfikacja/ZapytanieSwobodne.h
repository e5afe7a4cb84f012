#pragma once
// A free query of the verification module (Test, Test1, Test2): a rule
// script writes the text of one SELECT into SQL and reads its rows with
// wiersze({parameters}) or pierwszy({...}), as it reads the lookups. A
// parameter the script does not give takes the value of the same name from
// the session record. In buffer mode Test and Test1 read the buffer tables.
//
// A free query only reads: it runs on a connection of its own that cannot
// write (db::PolaczenieDoOdczytu), within the time left to the script's run
// and the scripts' memory limit. A text that would change anything, is no
// single SELECT or reads the users' table is not run: the module is told (it
// puts the refusal into the findings of the rule) and the script gets no
// rows; so where the connection cannot read as it must (the database's
// reader cannot be had), and then the module drops what the rule found.
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

namespace db {
class Database;
class PolaczenieDoOdczytu;
} // namespace db

class ZapytanieSwobodne : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString SQL READ SQL WRITE UstawSQL)
public:
    struct Ustawienia {
        std::function<db::Database *()> baza;                       // the database read
        std::function<bool()> bufor;                                // read the buffer tables while true
        std::function<QVariant(const QString &)> domyslne;          // parameters the script leaves out
        std::function<db::PolaczenieDoOdczytu &(db::Database &)> polaczenie;   // the read-only connection to a database
        // A text that was not run, and why; `regulaNiewykonana`: not for
        // its text but because no query can be run as it must be (the
        // database's reader cannot be had): the rule is not run either.
        std::function<void(const QString &komunikat, bool regulaNiewykonana)> odrzucony;
        // A read that failed (the error the script gets); `granica`: stopped
        // by the deadline or the memory bound.
        std::function<void(const QString &komunikat, bool granica)> nieudany;
        bool czyscPrzedRegula = false;   // emptied before every row rule (Test)
    };
    ZapytanieSwobodne(const QString &nazwa, Ustawienia ustawienia, QObject *owner = nullptr);

    // The text; empty once emptied. Of a query emptied before every row
    // rule, a text an earlier rule of the same exchange of row rules wrote
    // (SkryptJS::WywolajKolejno) reads as emptied too.
    QString SQL() const;
    void UstawSQL(const QString &tekst);
    // Empties the text (the module, before every row rule).
    void Wyczysc();

    Q_INVOKABLE QVariantList wiersze(const QVariantMap &parametry = {});
    Q_INVOKABLE QVariant pierwszy(const QVariantMap &parametry = {});

private:
    void odrzuc(const QString &tekst, const QString &powod = QString(), bool regulaNiewykonana = false);

    Ustawienia m_u;
    QString m_sql;
    // The call of the script that wrote the text (SkryptJS::BiezacyBieg).
    quint64 m_zadanie = 0;
    int m_numer = 0;
};
