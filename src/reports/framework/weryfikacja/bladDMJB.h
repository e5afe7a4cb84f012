#pragma once
// The verification module: checks one report against the rule set in force
// for its period and for the kind of the reporting JST, stores the findings
// in JBBLEDY (BUF_JBBLEDY in buffer mode) and the three counts in the
// report's header (CountB errors, CountO warnings, CountI critical errors).
// Each report session owns one (SesjaSprawozdania), its data sources bound to
// that session's tables; outside any session the program has one of its own
// for a run, created and freed around it. The entry points below work on the
// current one (DataModule1JBUtworz / DataModule1JB / DataModule1JBZwolnij).
#include "core/OkresSprawozdawczy.h"
#include "platform/ui/DataModule.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

class SkryptJS;
namespace db {
class DataSet;
}

class TDataModule1JB : public ui::DataModule {
    Q_OBJECT
public:
    explicit TDataModule1JB(QObject *owner = nullptr);
    ~TDataModule1JB() override;

    // Settings of the caller before a run: the report's period, an optional
    // progress report (told 0 and the run's number of steps as a run starts,
    // then the steps done after each; unset: none), the rows of the report
    // under their data source names ("F2", "P2", "PRBN"...; see the
    // rule-script interface).
    void UstawOkres(const OkresSprawozdawczy &okres);
    void UstawPostep(std::function<void(int zrobione, int wszystkie)> postep);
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

    // Runs the extra function `Funkcja` of the script `PlikSkryptu` (loaded
    // and compiled at the first call of the module's life); its answer read
    // as a boolean. True without doing anything when the file is missing, the
    // script does not compile (OstatniBlad tells) or lacks the function.
    bool PoliczFunkcjeSpecjalna(const QString &PlikSkryptu, const QString &Funkcja);

    // The two rule interpreter units (the rule script and the family script)
    // and the extra-functions unit, by their component names.
    SkryptJS &Skrypt(const QString &nazwa);

    // ---- for the rule scripts (the rules library calls these) ----------------------------------
    // The sum of `kolumna` over the rows of the current whole report of type
    // `typ` of the verified unit and period (JBSPRAWAKT, CZAST 0), restricted
    // to the rows whose columns equal the values of `warunki`; rounded to the
    // cent. Null when the unit has no such report. Column names are checked
    // against the report's table; values are bound, never written into SQL.
    Q_INVOKABLE QVariant SumaPozycji(const QString &typ, const QString &kolumna, const QVariantMap &warunki = {});
    // The stored rows of a report of type `typ` of the verified unit and
    // period: the verified report's own rows when `typ` is its type, else
    // those of the current whole report; balance-sheet rows carry the NAZWA
    // of their position. Empty when there is no such report.
    Q_INVOKABLE QVariantList WierszeSprawozdania(const QString &typ);
    // The same rows as a table, as the rules library reads them: "kolumny",
    // the upper-case names in the order of a row's fields, and "wiersze",
    // each row's values in that order; only the columns `kolumny` when
    // given (a name the table lacks fails).
    Q_INVOKABLE QVariantMap TabelaSprawozdania(const QString &typ, const QStringList &kolumny = {});
    // The same rows one by one: `wiersz` is given the names and each row's
    // values in that order (the values may be taken); the names.
    QStringList CzytajTabeleSprawozdania(const QString &typ, const QStringList &kolumny,
                                         const std::function<void(const QStringList &nazwy, QVector<QVariant> &wartosci)> &wiersz);
    // IDSPRAW of that report, 0 when there is none. In buffer mode the
    // newest buffered version of the workstation's buffer (the import
    // keeps no current-version rows there).
    Q_INVOKABLE int IdAktualnego(const QString &typ);
    // The number of the current run (the library caches rows per run).
    Q_INVOKABLE int NumerPrzebiegu() const;
    // The type code of the report being verified.
    Q_INVOKABLE QString TypSprawozdania() const;
    // The last day of the verified period as an ISO text ("2019-12-31"): the
    // day the budget classification of the report is read for.
    Q_INVOKABLE QString DzienKoncaOkresu() const;

private:
    struct Stan;
    Stan *stan_;
};

namespace bladDMJB {
// The current instance: the current report session's own while a session is
// open, else the program's. Created when there is none (true), freed (true);
// on failure the module's message is shown and false returned.
bool DataModule1JBUtworz();
bool DataModule1JBZwolnij();
TDataModule1JB *DataModule1JB();

// Where a session keeps its instance. The session layer sets the finder of
// the current session's place; nullptr from it (no session open): the
// program's own place.
using MiejsceModulu = QPointer<TDataModule1JB>;
void UstawMiejsceSesji(std::function<MiejsceModulu *()> znajdz);

// The data source whose rows a run over a report of type `typ` in `okres`
// walks one by one, keeping those of the verified report and period (its
// IdSpraw, ROK and Kwartal); empty for a type verified as a whole or not at
// all.
QString ZrodloWierszy(const QString &typ, const OkresSprawozdawczy &okres);

// The query of a stored report's saved rows in `tabela` (its parameter
// IDSPRAW), joined report by report with `dolaczona` when given, in the order
// of year and period: what the rules read of a saved report
// (OpisTypuSprawozdania::zrodlaZapisanych).
QString ZapytanieZapisanych(const QString &tabela, const QString &dolaczona = QString());

// Full path of a rule script in the rules folder: the `rules` folder beside
// the program, or the folder set with UstawFolderRegul.
QString PlikRegul(const QString &nazwa);

// The field a rule of type `typ` describes as `opis` (its POLEOPIS), as the
// error list shows it: named as the type's form names it ("R4": "Dochody
// wykonane", "Stan pocz": "Stan na początek roku"); a description of no
// field of the form is left as it is.
QString OpisPolaReguly(const QString &typ, const QString &opis);
// Sets the folder PlikRegul reads the rule scripts from (tests keep rule
// scripts of their own); empty: the `rules` folder beside the program again.
void UstawFolderRegul(const QString &folder);
} // namespace bladDMJB
