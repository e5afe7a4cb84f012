#pragma once
// The unit-groups data module. A unit group is a pseudo-unit (a JBDOP row with
// TYP_JB "G" and ID_JB 90000..99999) under which combined reports sum the
// reports of its member units; its members are listed per reporting period
// in JBGRUPS (ID_GRUPY, ID_JB, ROK, OKRES, OKRES2, ID_JST).
//
// This part of the module copies the memberships into a newly opened
// reporting period; the management window's datasets and operations join it
// later. Every dataset works on the session's main database "DB_JB", so the
// copy takes part in a transaction open there.
#include "platform/ui/DataModule.h"

#include <QDate>
#include <QString>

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
int LicznikUzyc();

} // namespace dmZarzGrpJB
