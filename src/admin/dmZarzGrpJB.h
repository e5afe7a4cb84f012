#pragma once
// The unit-groups data module. A unit group is a pseudo-unit (a JBDOP row with
// TYP_JB "G" and ID_JB 90000..99999) under which combined reports sum the
// reports of its member units; its members are listed per reporting period
// in JBGRUPS (ID_GRUPY, ID_JB, ROK, OKRES, OKRES2, ID_JST).
//
// The module copies the memberships into a newly opened reporting period,
// and serves the group management window and the group wizard: identifiers,
// the member selection of the session period, saving it, the group's name
// pushed into the unit lists, deleting a group with its combined reports and
// rebuilding the unit lists of every period. Every statement works on the
// session's main database "DB_JB" and joins a transaction open there; the
// writing routines are one transaction each and raise on failure. The module
// asks the user nothing.
#include "core/OkresSprawozdawczy.h"
#include "platform/ui/DataModule.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace db {
class Query;
} // namespace db

class TdtmZarzGrpJB : public ui::DataModule {
    Q_OBJECT
public:
    explicit TdtmZarzGrpJB(QObject *owner = nullptr);
    ~TdtmZarzGrpJB() override;

    // Every unit version; its statement is replaced for a while by the copy below.
    db::Query *rxqrJBDop = nullptr;

    // Copies the memberships into the period (ROK; OKRES, a quarter "1".."4"
    // or a month code; OKRES2 0, or -200, -100, -50 for a quarter's month,
    // which is then addressed by its month code with OKRES2 0). Each distinct
    // (ID_GRUPY, ID_JB, ID_JST) of any period is added for the session's JST
    // unless the period has it already, when both the group and the member
    // have a JBDOP version of the session's JST overlapping the period (DPOCZ,
    // when set, not after the period's end; DKON, when set, not before its
    // start). A second run for the same period adds nothing. The wait window
    // shows the progress; the statement of rxqrJBDop and its open state are
    // restored, also after a failure, which reaches the caller.
    void PrzepiszGrupyDoOkresu(const QString &ROK, const QString &OKRES, int OKRES2);

    // The JST of the session: the session record's ID_JST, else the
    // installation's (PARAMS.IDJST); 0 when neither is known.
    static int JstSesji();

    static constexpr int PierwszyIdGrupy = 90000;
    static constexpr int OstatniIdGrupy = 99999;

    // The session period when the module was made; the member lists are of it.
    OkresSprawozdawczy OkresSesji;

    // A free identifier for a new group (one above the highest one strictly
    // between 90000 and 99999, else the first free one from 90000); never one
    // a row carries; 0 when none is free.
    int NowyIdGrupy() const;
    // 90000..99999 and no completed row (EDYCJA set) carries it.
    bool CzyPoprawnyIdGrupy(int id) const;

    // The groups (JBDOP rows of TYP_JB "G") by identifier, every column.
    QList<QVariantMap> Grupy() const;
    // The group's members in the session period, each with the columns of the
    // member's first JBDOP row and ID_JB (NAZWA from URZAD).
    QList<QVariantMap> JednostkiGrupy(int grupa) const;

    // ---- the member selection (the wizard's second page) ------------------------------
    // Starts it from the group's members in the session period.
    void OtworzWybor(int grupa);
    void ZamknijWybor() { m_wybor.clear(); }
    const QList<int> &Wybor() const { return m_wybor; }
    // Versions of the units of the session period's unit list that are not
    // groups and not chosen; the chosen ones (every version of each).
    QList<QVariantMap> JednostkiDostepne() const;
    QList<QVariantMap> JednostkiWybrane() const;
    void DodajJednostkeDoWyboru(int id);
    void UsunJednostkeZWyboru(int id);
    // Adds the members of the group's latest other period with members (by
    // year, then the period's number); nothing when there is none.
    void DodajZPoprzedniegoOkresu(int grupa);
    // The selection becomes the group's memberships of the session period
    // (other periods untouched).
    void ZapiszJednostkiGrupy(int grupa);

    // The group's name into the unit lists of the periods ending within its
    // version valid on DPOCZ of `k`.
    void OdswiezNazweGrupyWOkresach(int ID_JST, int ID_JB, int HISTORIA);
    // Deletes the group version with the combined reports of the periods
    // ending within its validity and its memberships of those periods.
    void UsunGrupe(int ID_JST, int ID_JB, int HISTORIA);
    // The unit lists of every period from 2003 on brought up to date with
    // JBDOP, in one transaction; the session period stays.
    void OdswiezJednostkiWOkresach();

private:
    QList<int> m_wybor;
};

namespace dmZarzGrpJB {

// The module's one instance, shared by its users: Create makes it on first
// use and counts one user more; Free counts one less and frees it at none.
// Failures show "Niepowodzenie przy dostępie do modułu zarządzania grupami JB!"
// and "Niepowodzenie przy zwalnianiu zasobów modułu zarządzania grupami JB"
// and answer false.
bool CreateDmZarzGrpJB();
bool FreeDmZarzGrpJB();
TdtmZarzGrpJB *dtmZarzGrpJB();

} // namespace dmZarzGrpJB
