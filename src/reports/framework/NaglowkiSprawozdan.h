#pragma once
// The header versions of the reports (JBSPRAWOZD) and the registry of their
// current versions (JBSPRAWAKT) on one report database: registering a report
// and adding its versions, listing a report's versions into a memory table
// and writing them back, a new version's checks and the correction of the
// whole report a partial report's correction opens, approval and undoing it,
// deleting a version, turning a registered report into its first version,
// and whether a unit reports a type in a period.
//
// Every routine that writes is one transaction on the database (joined when
// one is open). Failures, refusals included, raise: a refusal as
// EAbstractError with its reason, a storage failure as the data layer's error.
#include "core/OkresSprawozdawczy.h"
#include "reports/framework/TrybOdczytu.h"
#include "platform/db/DataSet.h"

#include <QDate>
#include <QVector>
#include <optional>

namespace db {
class Database;
class MemTable;
class Query;
} // namespace db

class NaglowkiSprawozdan {
public:
    explicit NaglowkiSprawozdan(db::Database &baza) : m_baza(baza) {}

    // The one approval predicate: a version is approved (closed) when its
    // DATAZAK is on or after 1999-01-01; an empty or older date is open.
    static bool Zatwierdzona(const QDate &dataZak);
    // The memory layout of header versions (MemSprawozd): the stored header
    // columns IDSPRAW..DOKIEDY in their order (copied by position), then
    // ZRODLODAN, WERPROG, JESTU ("U" when UWAGI is not empty), ZDOPIS (the
    // name of the data source) and CZAST.
    static QVector<db::FieldDef> PolaNaglowkow();

    // Whether the unit's JST kind reports the type in the period (JBS_TYPOKR);
    // false for a unit without a row in the period.
    bool typDozwolony(const KluczSprawozdania &klucz);
    // Adds a header version and keeps the registry current: a report not yet
    // registered gets the version -1 ("wersja robocza", report date the last
    // day of the period; a unit's Rb-3x report of a collective statement is
    // registered as not passed on); a registered one the next version.
    // klucz.PODTYP must be settled (0 or the plan row's). Refused with
    // `tylkoNowy` for a registered report, and for a type the unit does not
    // report then. The new IDSPRAW.
    int dodajNaglowek(const KluczSprawozdania &klucz, bool tylkoNowy);
    // Lists the versions of a report into `naglowki` (layout PolaNaglowkow),
    // in WERSJA order, standing on the last; `spraw` is the query that reads
    // them (left open). The number of versions.
    int wczytajWersje(const KluczSprawozdania &klucz, const TrybOdczytu &tryb, db::Query &spraw,
                      db::MemTable &naglowki);
    // Copies row r of `spraw` into the current record of `naglowki`; without
    // `zPustymi` empty columns leave the fields as they are.
    static void przepiszNaglowek(const db::DataSet &spraw, int r, db::DataSet &naglowki, bool zPustymi);
    // Writes the listed versions back (their counts, remarks, dates and
    // flags): nothing for a working version (-1); a single version 0 is
    // made the registry's current one.
    void zapiszNaglowki(db::MemTable &naglowki);

    // The count of saves of a version's rows (ZMIANA; an empty count is 0):
    // a save of rows loaded at one count finds another count when another
    // workstation saved the version since.
    int licznikZmian(int IDSPRAW);
    // Counts one more save of the version, in the transaction open on the
    // database (its first write, so two saves of one version follow each
    // other). With `wczytany`, the count the saved rows were loaded at, a
    // version another workstation saved since is refused (ZapisanaWTymCzasie),
    // and so is one another workstation is saving at this moment. The new count.
    int zapiszZmiane(int IDSPRAW, std::optional<int> wczytany);
    // The same check and lock without counting a save: for a writer that
    // builds on the version without changing it (a new version made from
    // its rows). The count as it stands.
    int zablokujWersje(int IDSPRAW, std::optional<int> wczytany);
    // The refusal of a save that meets another workstation's save of the same version.
    static QString ZapisanaWTymCzasie();
    // The server: the transaction open on the database (its number), to be
    // asked after a broken commit whether it stored the version's count.
    qint64 biezacaTransakcja();
    // The server: the stored row of the version was written by transaction
    // `transakcja` (RDB$RECORD_VERSION), i.e. that transaction committed and
    // no save of the version came after it.
    bool zapisanaPrzez(int IDSPRAW, qint64 transakcja);

    // Whether the stored header of the version is approved.
    bool wersjaZatwierdzona(int IDSPRAW);
    // Whether the report of version IDSPRAW has a version not approved yet.
    bool maNiezatwierdzonaWersje(int IDSPRAW);
    // A correction of a partial revenue or expenditure report corrects the
    // whole unit's report too: when that one is approved, its next version is
    // added holding every stored row of the approved one.
    void otworzKorekteCalosci(const KluczSprawozdania &klucz);
    // Approval date today; the report stamp from the header and the sum of amounts.
    void zatwierdz(int IDSPRAW, double sumaKwot);
    // Clears the approval; the electronic signatures and the stored XML of
    // the version go with it (where signing is set up).
    void cofnijZatwierdzenie(int IDSPRAW);
    // Deletes a version never dispatched with everything kept for it; the
    // registry goes to the highest remaining version, or, when none remains,
    // the report stays registered with a fresh working header. The part the
    // version belongs to is the stored one (CZAST when it has none).
    void usunWersje(int IDSPRAW, int CZAST);
    // Deletes every report of a plan position (PODTYP above 0, of type
    // TYPSPR): every version's header with everything kept for it, sent
    // versions too, and the registry rows. One transaction (joined when one
    // is open). The number of versions deleted.
    int usunSprawozdaniaPozycji(int PODTYP, const QString &TYPSPR);
    // The tables that keep something of a version of a type besides its
    // header: the type's row tables of the period, then signatories,
    // remarks, parameters, findings, electronic signatures and the stored XML.
    static QStringList tabeleWersji(const QString &TYPSPR, const OkresSprawozdawczy &okres);

    // Turns a registered report (version -1) into version 0.
    void aktywujWersjePierwotna(const KluczSprawozdania &klucz);

private:
    int zmianaWersji(int IDSPRAW, std::optional<int> wczytany, bool policz);

    db::Database &m_baza;
};
