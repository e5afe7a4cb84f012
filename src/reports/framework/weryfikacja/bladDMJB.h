#pragma once
// The verification module: checks one report against the rule set in force
// for its period and for the kind of the reporting JST, stores the findings
// in JBBLEDY (BUF_JBBLEDY in buffer mode) and the three counts in the
// report's header (CountB errors, CountO warnings, CountI critical errors).
// One instance at most, created for a report session or a run and freed
// afterwards (DataModule1JBUtworz / DataModule1JBZwolnij).
#include "core/OkresSprawozdawczy.h"
#include "platform/ui/DataModule.h"

#include <QString>

class QProgressBar;
namespace db {
class DataSet;
}

class TDataModule1JB : public ui::DataModule {
    Q_OBJECT
public:
    explicit TDataModule1JB(QObject *owner = nullptr);
    ~TDataModule1JB() override;

    // Settings of the caller before a run: the report's period, an optional
    // progress bar (not owned), the rows of the report under their data
    // source names ("F2", "P2", "PRBN"...; see the rule-script interface).
    void UstawOkres(const OkresSprawozdawczy &okres);
    void UstawPasekPostepu(QProgressBar *pasek);
    void PodlaczZrodlo(const QString &nazwa, db::DataSet *dane);

    // Buffer mode: findings go to BUF_JBBLEDY under the buffer identifier.
    void TrybBufora(bool wlaczony);
    void UstawBufId(int bufId);

    // Verifies the report `IdSpraw` of type `Formularz`. `TypJst`: the type
    // letter of the reporting JST; `Kto`: stored in KTO; `PlikSkryptu`: full
    // path of the rule script (PlikRegul("definicjaJB.pas")); IdJst/IdJb 0:
    // the session's. False when a row-type run found an error or when the
    // run failed (OstatniBlad() then tells why and the earlier findings and
    // counts are kept).
    bool SprawdzFormularz(int IdSpraw, const QString &Formularz, const QString &TypJst, const QString &Kto,
                          const QString &PlikSkryptu, int IdJst = 0, int IdJb = 0);

    // Why the last run failed; empty when it ran to its end.
    QString OstatniBlad() const;

private:
    struct Stan;
    Stan *stan_;
};

namespace bladDMJB {
// The one instance: created when there is none (true), freed (true); on
// failure the module's message is shown and false returned.
bool DataModule1JBUtworz();
bool DataModule1JBZwolnij();
TDataModule1JB *DataModule1JB();

// Full path of a rule script shipped in the program's rules folder.
QString PlikRegul(const QString &nazwa);
} // namespace bladDMJB
