#pragma once
// What the forms of the liabilities report (before and from 2008) and of the
// receivables report before 2008 share over the cell form: the module of the
// open session, the unit-group flag and the recount a group's report is
// offered once the form is on the screen and the steps of the first showing.
#include "reports/framework/formularz/komorki/FormularzKomorek.h"

class TdtmSprawJB_ZN;

class TFrmKomorkiZN : public TFrmKomorkiJB {
    Q_OBJECT
public:
    // The unit is a unit group (its JBOBS row of the period has TYP_JB "G").
    bool JednostkaGrupowa = false;

    // The recount of a group's report at show time (no save).
    void SumujGrupe();

protected:
    // `kontekstPokazania`: the name the actions of the first showing are run
    // under (a literal: the queued recount keeps it).
    TFrmKomorkiZN(SesjaSprawozdania &sesja, TdtmSprawJB_ZN &modul, const char *kontekstPokazania, QWidget *wlasciciel);

    // The module's group sums of the form's report.
    virtual bool LiczGrupe() = 0;
    // The first showing: before the frame shows the form, and after.
    virtual void PrzedPierwszymPokazaniem() {}
    virtual void PoPierwszymPokazaniu() {}

    void showEvent(QShowEvent *zdarzenie) override;

    TdtmSprawJB_ZN &m_modul;

private:
    const char *m_kontekstPokazania;
    bool m_pokazany = false;
};
