#pragma once
// Keeping a dataset's current record across a refresh, a reopen or a scan,
// and adapting datasets to the storage of the session.
#include "platform/db/DataSet.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

class QObject;

namespace ZDutils {

// Position keeper: remembers the values of key fields and a bookmark; on
// restore locates by the keys and falls back to the bookmark. Destroyed
// without an explicit Przywroc, it restores the position itself.
class TZakladka {
public:
    // keyList: names joined by ";"; "" on a table: its primary/unique index;
    // "*": the index, else every field of a simple type.
    TZakladka(db::DataSet *ds, bool brakujacePola, const QString &polaKlucza);
    virtual ~TZakladka();
    TZakladka(const TZakladka &) = delete;
    TZakladka &operator=(const TZakladka &) = delete;

    virtual bool Zapamietaj();
    virtual bool Przywroc();
    virtual bool MaPolaKlucza() const { return !m_pola.isEmpty(); }

    void SetPolaKlucza(const QString &lista);
    QString ZweryfikujPolaKlucza(const QString &lista) const;
    bool PolaKluczaZIndeksu();
    static QString DolaczPole(const QString &lista, const QString &nazwa);

    const QString &PolaKlucza() const { return m_pola; }
    const QVariant &WartosciKlucza() const { return m_wartosci; }
    bool Przywrocono() const { return m_przywrocono; }

private:
    QPointer<db::DataSet> m_ds;
    QString m_pola;
    bool m_przywrocono = false;
    bool m_brakujace;
    bool m_wykonano = false;
    QVariant m_wartosci;
    db::Bookmark m_zakladka;
};

// Jumps to a bookmark when it is still valid; never raises.
bool IdzDoZakladki(db::DataSet *ds, const db::Bookmark &zakladka);

// Server-mode upper-casing before opening (tables: the name and read-only
// autoincrement fields; live queries: the statement outside quoted texts).
void ZamienTableNameNaDuzeLitery(db::DataSet *table);
void ZamienSqlNaDuzeLitery(db::DataSet *query);
void ZamienNaDuzeLitery(db::DataSet *ds);   // the one that fits
// The statement upper-cased outside quoted literals.
QString SqlDuzymiLiterami(const QString &sql);

// Hands the message to the program's fatal stop.
[[noreturn]] void BladKrytycznyKonfiguracji(const QString &komunikat);
// The fatal stop of the program (set by the start-up; it must not return).
void UstawZatrzymanieProgramu(std::function<void(const QString &)> zatrzymaj);

} // namespace ZDutils
