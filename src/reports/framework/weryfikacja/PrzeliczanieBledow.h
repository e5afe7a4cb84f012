#pragma once
// The main window's recount of the findings of the session unit's current
// reports of chosen types: each existing report is verified again from its
// stored rows, and the counts of what was found are summed.
#include "core/OkresSprawozdawczy.h"

#include <QString>
#include <memory>

class TDataModule1JB;
namespace db {
class Database;
}

struct LicznikiPrzeliczenia {
    int przeliczone = 0;   // reports verified
    int bledy = 0;         // CountB of those
    int krytyczne = 0;     // CountI
    int ostrzezenia = 0;   // CountO
    int brakujace = 0;     // current-reports rows without a report (WERSJA below 0)

    // The message shown after the recount.
    QString Komunikat() const;
};

class PrzeliczanieBledow {
public:
    // The unit and period of the session; `TypJst` the JST's type letter;
    // `plikSkryptu` the rule script (PlikRegul("definicjaJB.pas")).
    PrzeliczanieBledow(db::Database &baza, TDataModule1JB &modul, const OkresSprawozdawczy &okres, int IdJb, int IdJst,
                       QString TypJst, QString plikSkryptu);
    ~PrzeliczanieBledow();

    // Recounts the current reports of one type, adding to `l`. A failed
    // verification raises (EAbstractError with the module's reason) after
    // what was counted before it stays in `l`.
    void PrzeliczBledyTypu(const QString &typ, LicznikiPrzeliczenia &l);

private:
    struct Stan;
    std::unique_ptr<Stan> d;
};
