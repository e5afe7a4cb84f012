#pragma once
// The planned-report list (JBSPRAWPLAN) of the unit and period chosen in the
// session record: the three views the list form edits (the Rb-30..34
// positions, the budget-part positions of Rb-50, Rb-27ZZ and Rb-ZN, the
// unit-group positions of Rb-N(BP) and Rb-Z(BP)), the dictionaries they name
// (budget parts S_CZESCIB, unit groups S_DDP, target-fund symbols S_RB3XSYMB),
// the rule of one collective report per unit, period and type, the linking of
// its components and their transfer flags, a group's positions generated
// from its members', and the removal of positions with their reports.
//
// The routines that decide work on a position's key (PozycjaPlanu) and a
// database, so that they run without the views; the module's members read
// the key from the Rb-3x view's current row. Every writing routine is one
// transaction on the session's main database (joined when one is open) and
// raises on failure: nothing is then changed. The module asks nothing.
#include "platform/ui/DataModule.h"
#include "reports/framework/KontekstSesji.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>

namespace db {
class Database;
class DataSet;
class DataSource;
class Query;
} // namespace db

class TdtmMainJB;

namespace PlanSprawozdan {

inline const QString Zbiorcze = QStringLiteral("Zbiorcze");

// The unit, period and type a collective rule works on.
struct PozycjaPlanu {
    int ID_JST = 0;
    int ID_JB = 0;
    QString ROK;
    QString KWARTAL;
    int OKRES2 = 0;
    QString TYPSPR;
};

// The PODTYP of the collective row of the unit, period and type; 0 when none.
int PodajSumaryczne(db::Database &baza, const PozycjaPlanu &p);
// Makes every other row of the unit, period and type a component of the
// collective `podtyp` (IVAL4 = podtyp, VAL2 empty), or, with 0, a report
// standing alone; the collective row itself is never touched.
void PowiazSkladniki(db::Database &baza, const PozycjaPlanu &p, int podtyp);
// The transfer flag the components get: "0" under a collective when one
// exists, else PRZEKAZ of the type's period settings (JBS_TYPOKR), "-1" when
// that is empty or missing.
QString FlagaPrzekazania(db::Database &baza, const PozycjaPlanu &p, bool podZbiorczym);
// Writes that flag into the registry rows (JBSPRAWAKT) of every
// non-collective position of the unit, period and type; the flag.
QString UstawPrzekazywanie(db::Database &baza, const PozycjaPlanu &p, bool podZbiorczym);
// Removes positions with every report planned by them (each version's
// header, rows, findings, signatories, parameters, remarks, signatures and
// the registry rows); with `wierszeRb33` also the Rb-33 rows of the unit and
// period for each position's fund symbol, chapter and section. One transaction.
void UsunPozycje(db::Database &baza, const QList<int> &podtypy, bool wierszeRb33 = false);
// Copies into the group pseudo-unit `grupa` (its JST, codes and the period of
// `p`) the distinct positions of type p.TYPSPR of its members in the period
// that the group does not hold yet by type, chapter, section and symbol;
// collective rows of the members are left out except for Rb-50. Rows are
// read and written by column name, all in one transaction; `kody` gives the
// group's REGON, REGON_2, WK, PK, GK, GT, PT. The rows added.
int GenerujZbiorcze(db::Database &baza, const PozycjaPlanu &p, const QVariantMap &kody);

} // namespace PlanSprawozdan

class TdtmSprawPlanJB : public ui::DataModule {
    Q_OBJECT
public:
    // `kontekst`: the session the list belongs to (its session module is
    // required: "Brak sesji programu." without one).
    explicit TdtmSprawPlanJB(const KontekstSesji &kontekst, QObject *owner = nullptr);
    ~TdtmSprawPlanJB() override;

    // The views of the chosen unit and period (details of the session record).
    db::Query *tblJBSprawPlanRb30 = nullptr;
    db::Query *tblJBSprawPlanRb50 = nullptr;
    db::Query *tblJBSprawPlanRbBP = nullptr;
    db::DataSource *srcSprawplanRb30 = nullptr;
    db::DataSource *srcSprawplanRb50 = nullptr;
    db::DataSource *srcSprawplanRbBP = nullptr;
    // Dictionaries: budget parts (NAZWAF = code + " " + name), unit groups
    // (PTNazwa = PT + " - " + name), the Rb-33 fund symbols.
    db::Query *tblS_CzesciBudz = nullptr;
    db::Query *tbl_CzescBudzetNazwa = nullptr;
    db::Query *tblS_GrupyJedn = nullptr;
    db::Query *tbl_GrupyJednNazwa = nullptr;
    db::Query *rxqrRb3xSymb = nullptr;

    db::Database &Baza() const;
    // The session given at creation and its session module.
    const KontekstSesji &Kontekst() const { return m_kontekst; }
    TdtmMainJB &Sesja() const { return m_sesja; }
    // The key of the Rb-3x view's current row (the session record's unit and
    // period when the view is empty) for a type.
    PlanSprawozdan::PozycjaPlanu Pozycja(const QString &typ) const;

    // A collective row of the type exists for the current row's unit and
    // period; with `zKomunikatem` the user is told there may be only one.
    bool JestSumaryczne(const QString &typ, bool zKomunikatem);
    int PodajSumaryczne(const QString &typ);
    void PowiazSkladniki(int podtyp);
    void UstawPrzekazywanie(bool podZbiorczym);
    // The group positions of the chosen group pseudo-unit; the views refreshed.
    int GenerujZbiorcze(const QString &typ);
    // Removes the current row of `widok` with its reports; a collective row
    // sets its components free first. The view refreshed.
    void UsunBiezaca(db::Query &widok);
    // Removes the positions with their reports (and the Rb-33 rows with
    // `wierszeRb33`); every view refreshed.
    void UsunPozycje(const QList<int> &podtypy, bool wierszeRb33 = false);
    // Creates the Rb-34 summary position when the list has none; true when made.
    bool UtworzSumaryczneRb34();
    // Every view read again.
    void Odswiez();

    // The messages of a refused post on the Rb-3x view and on the others.
    static QString BladZapisuRb3x();
    static QString BladZapisu();

private:
    db::Query *widok(const char *nazwa, const QString &typy);
    db::Query *slownik(const char *nazwa, const QString &sql);
    void ustawNowyWiersz(db::DataSet &ds);
    KontekstSesji m_kontekst;
    TdtmMainJB &m_sesja;
    // Dictionary entries found missing (told once).
    QSet<QString> m_brakujace;
};

namespace dmSprawPlanJB {
// The list's data module of the session, made and freed by the list form's
// opener; nullptr while it does not exist.
TdtmSprawPlanJB *dtmSprawPlanJB();
// Makes it on the session `kontekst` (hourglass); failure: the error box
// "Niepowodzenie przy dostępie do tabel bazy planów sprawozdań!" and false.
bool DtmSprawPlanJBUtworz(const KontekstSesji &kontekst);
// Frees it; failure: "Niepowodzenie przy zwalnianiu zasobów modułu planu
// sprawozdań" and false.
bool DtmSprawPlanJBZwolnij();
} // namespace dmSprawPlanJB
