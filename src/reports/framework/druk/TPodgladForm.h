#pragma once
// The preview window of the report printouts: shows a printout modally; in
// design mode (the switch "frf") the template is opened in the editor first
// and read again when the editor closes; afterwards the signatories of the
// open report are closed.
#include "platform/print/PodgladWydruku.h"

class TRaportJB;
class TdtmSprawJB;

class TPodgladForm : public druk::PodgladWydruku {
    Q_OBJECT
public:
    explicit TPodgladForm(QWidget *parent = nullptr);

    bool TrybProjektowania = false;
    bool ZamykajPodpisy = true;

    // Prepares the printout (TRaportJB::Przygotowanie where set) and shows it;
    // a fault of the template propagates; a printout stopped by the user is not shown.
    virtual void Wyswietl(TRaportJB &raport);
    // The name a saved printout of the report open in `modul` proposes
    // (symbol, unit, period); empty without an open report.
    static QString NazwaPlikuRaportu(TdtmSprawJB *modul);

protected:
    TRaportJB *Raport() const { return m_raport; }

private:
    TRaportJB *m_raport = nullptr;
};
