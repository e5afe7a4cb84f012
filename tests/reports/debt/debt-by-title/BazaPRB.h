#pragma once
// Fixture of the debt-by-title family: the report-session fixture (a
// pre-built database, unit 100 of JST 1, the fourth quarter of 2019,
// scripted dialogs and modal windows) with the family registered for the
// session's types "PRBN" and "PRBZ", unit-group categories in S_DDP, helpers
// that store plan rows, report headers and rows as the program would have
// stored them, and a data module of the family on the fixture's context for
// the tests of the module alone.
#include "../BazaRodzinyDlugu.h"
#include "reports/debt/debt-by-title/dmSprawJB_PRB.h"

#include <QVariantMap>
#include <memory>

class BazaPRB : public BazaRodzinyDlugu<TdtmSprawJB_PRB> {
protected:
    BazaPRB() : BazaRodzinyDlugu(QStringLiteral("PRB")) {}
    void SetUp() override;
    void TearDown() override;

    // A unit-group category of S_DDP.
    void kategoria(const QString &pt, const QString &nazwa, const QString &skrot);
    // A plan row of unit `idJb` in the fixture's period; its PODTYP.
    int plan(const QString &typ, const QString &val1, int idJb = kJb);
    // A header of the report of unit `idJb`, plan row `podtyp`, version
    // `wersja`, the registry pointing at it; DATAZAK approves it. Its IDSPRAW.
    int raport(const QString &typ, int podtyp, int wersja = 0, int idJb = kJb, const QDate &zatwierdzona = {});
    // A row of a report table of version `idSpraw` with the given values.
    void wiersz(const QString &tabela, int idSpraw, const QVariantMap &wartosci, int idJb = kJb);
    // A unit's row of the period (JBOBS).
    void jednostka(int idJb, const QString &nazwa);
    // The number of stored rows of a table of a version.
    int wierszy(const QString &tabela, int idSpraw);

    // A module of the family for the tests of the module alone, its plan
    // opened on the type's rows of the unit.
    std::unique_ptr<TdtmSprawJB_PRB> prb;
};
