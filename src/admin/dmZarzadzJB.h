#pragma once
// The budget-units data module. A unit is kept in JBDOP as dated versions
// (ID_JST, ID_JB, HISTORIA; valid DPOCZ..DKON); unit groups share the table
// with TYP_JB "G" and are left to dmZarzGrpJB. The module proposes and checks
// identifiers and REGON numbers, reads and writes versions, deletes a version
// with its reports, pushes a corrected REGON, name or type into the periods
// that exist already, keeps a version's consolidation options (JBKONS) and
// rebuilds the unit lists of the periods after changes.
//
// The module computes and stores; it asks the user nothing. Every writing
// routine is one transaction on the session's main database (joined when one
// is open there) and raises on failure, so that nothing is half-written.
#include "core/OkresSprawozdawczy.h"
#include "platform/ui/DataModule.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

namespace db {
class Database;
} // namespace db

// The key of one unit version.
struct KluczWersjiJB {
    int ID_JST = 0;
    int ID_JB = 0;
    int HISTORIA = 0;
    bool operator==(const KluczWersjiJB &) const = default;
};

// Consolidation options of a version; a version without a JBKONS row takes
// part with every report.
struct KonsolidacjaJB {
    bool KONSOLIDACJA = true;
    QString SPRAWOZDANIA = QStringLiteral("WSZYSTKIE");
    bool operator==(const KonsolidacjaJB &) const = default;

    // The report codes a list may name, in the order the list keeps: the
    // declared types' (OpisTypuSprawozdania::kolejnoscKonsolidacji).
    static QStringList KodySprawozdan();
    // "WSZYSTKIE" for every code or none, else ";D;W;RB30;" in the order of KodySprawozdan().
    static QString ListaSprawozdan(const QStringList &wybrane);
};

class TdtmZarzadzJB : public ui::DataModule {
    Q_OBJECT
public:
    explicit TdtmZarzadzJB(QObject *owner = nullptr);
    ~TdtmZarzadzJB() override;

    // The installation's unit-identifier range. Groups take 90000..99999.
    static int NajnizszyId;
    static int NajwyzszyId;
    static QDate KoniecBezterminowy() { return QDate(2080, 12, 31); }

    // ---- identifiers and REGON -------------------------------------------------------
    // The highest identifier in JBDOP (groups too) plus one when that lies in
    // the range, else the first identifier of the range no row uses (an
    // unfinished one included, so that the new row's key is free); 0 when
    // every one is taken.
    int NowyIdJednostki() const;
    static bool CzyIdWZakresie(int id);
    // No completed row carries the identifier.
    bool CzyWolnyIdJednostki(int id) const;
    // No completed row of another unit has the REGON (with REGON_2; an empty
    // REGON_2 also meets an empty one).
    bool CzyUnikalnyRegon(const QString &REGON, const QString &REGON_2, int ID_JB) const;
    // TREGON's code for the number (0 when valid) and its message.
    static int SprawdzRegon(const QString &REGON);
    static QString KomunikatRegon(int kod);
    // An empty continuation passes; otherwise it must have five characters.
    static bool SprawdzRegon2(const QString &REGON_2);

    // ---- versions --------------------------------------------------------------------------
    // Every column of a version; empty when there is none.
    QVariantMap Wersja(const KluczWersjiJB &k) const;
    // The versions of the units (groups left out), each with every column,
    // ordered by "id_jb" (then the version's start) or by "URZAD".
    QList<QVariantMap> ListaJednostek(const QString &poleSortowania = QStringLiteral("id_jb")) const;
    // The version of the unit ending last; empty when the unit has none.
    QVariantMap OstatniaWersja(int ID_JST, int ID_JB) const;
    // Writes a version: inserted when `stary` names no row, else updated
    // (its key too, to the values' ID_JST, ID_JB, HISTORIA). An empty
    // PROCENTUDZIALU is stored as 100.
    void ZapiszWersje(const KluczWersjiJB &stary, const QVariantMap &wartosci);
    // Another version of the same unit shares a day with DPOCZ..DKON (an empty
    // DKON runs without end); `pomin` is left out of the comparison as well.
    bool NachodziNaInnaWersje(const KluczWersjiJB &k, const QDate &DPOCZ, const QDate &DKON,
                              const KluczWersjiJB &pomin = {}) const;
    // The last day of the latest opened period (OKRESD); invalid when none.
    QDate KoniecOstatniegoOkresu() const;

    // Deletes the version with its consolidation options and every report of
    // the periods ending within its validity, from every report table of the
    // schema catalogue, as one transaction. Other versions stay.
    void UsunJednostke(const KluczWersjiJB &k);
    // The tables a deletion clears, from the catalogue: those with IDSPRAW
    // (reached through the reports' IDSPRAW), those keyed by ID_JB, ROK and
    // KWARTAL, and those keyed by ID_JB, ROK, OKRES and OKRES2 (JBSPRAWOZD last).
    // The reports of the periods ending within DPOCZ..DKON of the version
    // (ID_JST, ID_JB), from every table above, then `dodatkowo` for each of
    // those periods; joins the caller's transaction.
    static void UsunSprawozdaniaWersji(db::Database &b, const QVariantMap &wersja,
                                       const std::function<void(const OkresSprawozdawczy &)> &dodatkowo = {});
    static QStringList TabeleWedlugIdSpraw();
    static QStringList TabeleWedlugKwartalu();
    static QStringList TabeleWedlugOkresu();

    // ---- corrections pushed into the existing periods --------------------------------------
    // The periods ending within the unit's version valid on `data`. False
    // (nothing changed) when the unit has no version valid that day. One
    // transaction each.
    // A new REGON reaches the unit lists, plans, controls and the reports not yet approved.
    bool ZmienRegonWOkresach(int ID_JB, const QString &REGON, const QString &REGON_2, const QDate &data);
    bool ZmienNazweWOkresach(int ID_JB, const QString &NAZWA, const QDate &data);
    // The periods from `data` to the end of the version valid on it. A type
    // change is refused (false, nothing changed) while any unit has a report
    // in any of them; without a version nothing is to be done (true).
    bool ZmienTypWOkresach(int ID_JB, const QString &TYP_JB, const QDate &data);
    bool CzyZmianaTypuZablokowana(int ID_JB, const QDate &data) const;
    static QString KomunikatZmianyTypu();

    // ---- consolidation ------------------------------------------------------------------------
    KonsolidacjaJB WczytajKonsolidacje(const KluczWersjiJB &k) const;
    bool ZnajdzKonsolidacje(const KluczWersjiJB &k) const;
    void ZapiszKonsolidacje(const KluczWersjiJB &k, const KonsolidacjaJB &kons);

    // ---- after changes ------------------------------------------------------------------------
    // The unit lists and report lists of every period brought up to date with
    // JBDOP (for the listed units only when `jednostki` is not empty), in one
    // transaction; the session period stays.
    void PrzepiszZmienioneJednostki(const QList<int> &jednostki);

    // The database the module works on (the session's main database).
    db::Database &baza() const;
};

namespace dmZarzadzJB {

// The module's one instance, shared by its users (the management window and
// the wizard): Create makes it on first use and counts one user more; Free
// counts one less and frees it at none. Failures show "Niepowodzenie przy
// dostępie do modułu zarządzania JB!" and "Niepowodzenie przy zwalnianiu
// zasobów modułu zarządzania JB" and answer false.
bool CreateDmZarzadzJB();
bool FreeDmZarzadzJB();
TdtmZarzadzJB *dtmZarzadzJB();

// Create and Free around a scope.
class Uzycie {
public:
    Uzycie() : m_ok(CreateDmZarzadzJB()) {}
    ~Uzycie()
    {
        if (m_ok)
            FreeDmZarzadzJB();
    }
    Uzycie(const Uzycie &) = delete;
    Uzycie &operator=(const Uzycie &) = delete;
    explicit operator bool() const { return m_ok; }

private:
    bool m_ok;
};

} // namespace dmZarzadzJB
