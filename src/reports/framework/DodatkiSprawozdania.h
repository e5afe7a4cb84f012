#pragma once
// What a report version carries besides its rows, on one report database:
// its signatories (JBSPRAWOZDPODPISY; an open report of a unit the user may
// edit takes the unit's signatories valid on the last day of its period), its
// parameters (JBSPRAWOZDPARAMS; Rb-WS and Rb-34 get a default one), its
// remarks records (JBUWAGI) and its electronic signatures (JBSPRAWOZDEPODPIS,
// present only where signing is set up). Each works on the memory table the
// caller gives it (layouts below).
//
// Reads follow the mode (TrybOdczytu); writes go to the report tables, each
// one transaction (joined when one is open). Failures raise.
#include "core/OkresSprawozdawczy.h"
#include "reports/framework/TrybOdczytu.h"
#include "platform/db/DataSet.h"

#include <QDate>
#include <QVector>
#include <functional>

namespace db {
class Database;
class MemTable;
class Query;
} // namespace db

class DodatkiSprawozdania {
public:
    // Whether the user may change a report of the type of the unit.
    using PrawoZmiany = std::function<bool(const QString &typSpr, int idJb)>;

    explicit DodatkiSprawozdania(db::Database &baza, TrybOdczytu tryb = {}) : m_baza(baza), m_tryb(tryb) {}

    // Memory layouts: signatories ID, IDSPRAW, PRZEWZARZ, SKARBNIK; parameters
    // IDSPRAWOZDPARAMS, IDSPRAWOZD, NAZWA, WARTOSC, OPIS; remarks the columns
    // of JBUWAGI after its key, in their stored order.
    static QVector<db::FieldDef> PolaPodpisow();
    static QVector<db::FieldDef> PolaParametrow();
    static QVector<db::FieldDef> PolaUwag();

    // The version's signatories into `podpisy` as its one record (empty
    // fields when there are none). A report without them that is open and
    // that `mozeZmienic` allows (never in buffer mode) gets the unit's
    // signatories of the last day of its period stored first.
    void wczytajPodpisy(int IDSPRAW, db::MemTable &podpisy, const PrawoZmiany &mozeZmienic);
    // Writes the signatories of `podpisy` for the version (kept or added).
    // False, with nothing written, in buffer mode, for a version that is not
    // stored, approved, or one `mozeZmienic` refuses.
    bool zapiszPodpisy(int IDSPRAW, db::MemTable &podpisy, const PrawoZmiany &mozeZmienic);

    // The version's parameters into `parametry`, with the type's default
    // parameter added when it is not stored: Rb-WS the number of unit
    // reports (its text by `koniecOkresu`, the session period's last
    // day), Rb-34 the regulation sums.
    void wczytajParametry(int IDSPRAW, const QString &typ, const QDate &koniecOkresu, db::MemTable &parametry);
    // Replaces the version's parameters by the records of `parametry`.
    void zapiszParametry(int IDSPRAW, db::MemTable &parametry);

    // The remarks records (JBUWAGI) are the same for every family that keeps
    // them (Rb-WS, Rb-UN, Rb-UZ, Rb-N, Rb-ZN...): the family loads and saves
    // them with its rows through these two, inside its save's transaction.
    // The version's remarks records into `uwagi`, in IDU order.
    void wczytajUwagi(int IDSPRAW, db::MemTable &uwagi);
    // Replaces the version's remarks records by those of `uwagi`: the
    // version, unit, the unit's codes, period and type from the key, the rest
    // from the records. Every record is written (none is dropped for being
    // one of several). An empty `uwagi` writes nothing: the stored records stay.
    void zapiszUwagi(int IDSPRAW, const KluczSprawozdania &klucz, db::MemTable &uwagi);

    // Opens `epodpisy` on the version's electronic signatures; false (closed)
    // where signing is not set up.
    bool otworzEPodpisy(int IDSPRAW, db::Query &epodpisy);
    // Whether the version is signed: while `epodpisy` is open, whether it
    // holds a signature (of the version it was opened for).
    bool jestEPodpis(int IDSPRAW, db::Query &epodpisy);
    // The number of the version's stored electronic signatures (0 where
    // signing is not set up).
    int liczbaEPodpisow(int IDSPRAW);

private:
    db::Database &m_baza;
    TrybOdczytu m_tryb;
};
