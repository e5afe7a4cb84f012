#pragma once
// The recount of the verification findings of the reports in the
// workstation's share of the import buffer: every buffered header is verified
// again by the verification module over its buffered rows (the BUF_ copies,
// never the main tables); the findings replace the report's BUF_JBBLEDY rows
// (each carrying the workstation's BUF_ID) and the three counts land in its
// BUF_JBSPRAWOZD row. ZDARZIMP is never touched, so a recount neither makes a
// refused report loadable nor the reverse. Other workstations' rows stay as
// they are.
//
// The whole recount is one transaction of the buffer database: when one
// report cannot be verified, nothing of the run stays and the error reaches
// the caller.
#include <QString>
#include <QVariantMap>
#include <functional>

class TDataModule1JB;
namespace db {
class Database;
}

namespace import {

class PrzeliczenieBledow {
public:
    // `bufor` holds the buffer tables and must be the session's DBi_JB, where
    // the verification module writes; `modul` is switched to buffer mode
    // under `bufId` and stays in it (the import owns it while it runs).
    PrzeliczenieBledow(db::Database &bufor, TDataModule1JB &modul, int bufId);

    // The JST kind letters that select the rules meant for that kind of JST.
    QString TypJst = QStringLiteral("G");
    // The rule script; empty: bladDMJB::PlikRegul("definicjaJB.pas").
    QString PlikSkryptu;
    // The list's record filter: a header (its BUF_JBSPRAWOZD columns by
    // upper-case name) is recounted only when this answers true. Unset: all.
    std::function<bool(const QVariantMap &naglowek)> FiltrListy;
    // Told the headers done and the headers to do, before each and at the end.
    std::function<void(int zrobione, int wszystkie)> Postep;

    // Recounts every buffered header the list shows, in IDSPRAW order; the
    // number of reports verified. A header whose type has no buffered rows
    // to verify over is skipped. A failure throws (EAbstractError with the
    // module's reason) after the transaction was rolled back.
    int PrzeliczBledy();

private:
    db::Database &m_bufor;
    TDataModule1JB &m_modul;
    int m_bufId;
};

// True when the workstation's buffer holds a header with a negative import
// mark, a report the load refuses.
bool SaNiewczytywalne(db::Database &bufor, int bufId);

} // namespace import
