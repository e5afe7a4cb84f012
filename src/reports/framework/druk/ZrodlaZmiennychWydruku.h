#pragma once
// Where the common print variables come from: the rows of the session and of
// the open report that the variables read. ZrodlaSesji() gives the program's
// own (the session module, the current report module); tests give their own
// tables.
#include <QString>
#include <QVariant>
#include <functional>

namespace db {
class DataSet;
}

struct ZrodlaZmiennychWydruku {
    const db::DataSet *JBObs = nullptr;       // the session's unit list (current row: the unit)
    const db::DataSet *JBDopAkt = nullptr;    // the unit's data row
    const db::DataSet *JstObs = nullptr;      // the JST row
    const db::DataSet *MemMain = nullptr;     // the session record
    const db::DataSet *Naglowek = nullptr;    // the open report's header (MemSprawozd)
    const db::DataSet *Plan = nullptr;        // the report's plan row
    const db::DataSet *TabelaSprawozdania = nullptr; // the report's memory table (own REGON)
    const db::DataSet *Podpisy = nullptr;     // the report's signatories
    bool DrukujPodpisy = false;               // the report module's print-signatories flag
    bool PokazTelefon = false;                // the print option IsTel
    QString TekstAdresata;                    // the addressee chosen for the printout
    bool RokOd2004 = false;
    bool Wzor2005 = false;
    bool Wzor2010 = false;
    // The name of a partial report (CZAST); unset: the number.
    std::function<QString(int czast)> NazwaCzastki;
    // The electronic signatures of the current version, opened for the call
    // (null when there are none); the closer is called after the call, also
    // after a failure.
    std::function<const db::DataSet *()> OtworzEPodpisy;
    std::function<void()> ZamknijEPodpisy;
    std::function<bool()> JestEPodpis;
};

// The program's: the session module and the current report module.
ZrodlaZmiennychWydruku ZrodlaSesji();
