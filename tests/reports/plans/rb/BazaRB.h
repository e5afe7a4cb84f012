#pragma once
// Fixture of the Rb report module: the report-session fixture (a pre-built
// database, unit 100 of JST 1, the fourth quarter of 2019, scripted dialogs
// and modal windows) with the family "RB" of the session on a module of the
// fixture's context, the Rb types declared, helpers that store plan rows,
// report headers and rows as the program would have stored them, and a
// module of its own for the tests of the module alone.
#include "../../framework/sesja/SesjaTestowa.h"
#include "reports/plans/rb/dmSprawJB_RB.h"

#include <QDate>
#include <QPointer>
#include <QVariantMap>
#include <memory>

class BazaRB : public SesjaTestowa {
protected:
    void SetUp() override;
    void TearDown() override;

    // The family of the session on a module of the fixture's context.
    void zarejestrujRodzine();
    // The module of the open session (nullptr when none).
    TdtmSprawJB_RB *sesyjny() const;

    // A plan row of unit `idJb` in the fixture's period; its PODTYP.
    int plan(const QString &typ, const QString &val1, const QString &dzial = {}, const QString &rozdzial = {},
             int ival4 = 0, int idJb = kJb, const QString &val2 = {});
    // A header of the report of plan row `podtyp` of unit `idJb`, version
    // `wersja`, the registry pointing at it; `zatwierdzona` approves it,
    // `wyslana` marks it sent. Its IDSPRAW.
    int raport(const QString &typ, int podtyp, int idJb = kJb, int wersja = 0, const QDate &zatwierdzona = {},
               const QDate &wyslana = {});
    // A row of a report table of version `idSpraw` with the given values.
    void wiersz(const QString &tabela, int idSpraw, const QVariantMap &wartosci, int idJb = kJb);
    // A unit's row of the period (JBOBS).
    void jednostka(int idJb, const QString &typJb = QStringLiteral("B"));
    // A date as the storage binds it.
    QVariant data(const QDate &d) const;
    // Values of the stored rows of a table of a version, "A|B|C" per row, sorted.
    QStringList zapisane(const QString &tabela, int idSpraw, const QString &kolumny);
    // The rows of a memory table, "A|B|C" per row (fields `pola`), sorted.
    static QStringList wiersze(db::DataSet &t, const QStringList &pola);
    // Sets fields of a new row of `t` and posts it.
    static void dopisz(db::MemTable &t, const QVariantMap &wartosci);
    // The module `m` standing on plan row `podtyp` of the type of unit `idJb`.
    void naPlanie(TdtmSprawJB_RB &m, const QString &typ, int podtyp, int idJb = kJb);

    // A module of the family for the tests of the module alone.
    std::unique_ptr<TdtmSprawJB_RB> rb;

private:
    static inline QPointer<TdtmSprawJB> s_sesyjny;
    static inline int s_licznik = 0;
};
