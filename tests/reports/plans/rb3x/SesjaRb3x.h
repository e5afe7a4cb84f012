#pragma once
// Fixture of the Rb-3x form tests: the report-session fixture (a pre-built
// database, unit 100 of JST 1, the fourth quarter of 2019, a scripted dialog
// service, modal windows answered by `okno`) with the real Rb family and the
// Rb-3x forms registered on the fixture's session, a plan row of each Rb-3x
// type (VAL1 "12", DZIAL "700", ROZDZIAL "70005") and helpers that open a
// report on it and make its form.
#include "../../framework/sesja/SesjaTestowa.h"

#include "reports/plans/rb3x/FormularzRb3x.h"

#include <QApplication>
#include <memory>

class SesjaRb3x : public SesjaTestowa {
protected:
    void SetUp() override;
    void TearDown() override;

    // The plan row of a type ("RB30" 701, "RB31" 702, "RB32" 703, "RB33" 704).
    static int podtyp(const QString &typ) { return 700 + typ.mid(2).toInt() - 29; }
    // A plan row of the type in the fixture's period with IVAL4 given.
    void plan(const QString &typ, int podtyp, int IVAL4 = 0, const QString &VAL1 = QStringLiteral("12"));
    // Opens the session of the type on its plan row, as the opener does.
    bool otworzRb(const QString &typ, int podtypPlanu = 0, bool edytowalne = true);
    // Opens a new report of the type (the session's question answered Yes); its IDSPRAW.
    int nowy(const QString &typ, int podtypPlanu = 0);
    // The form of the type on the open session, shown; it closes without saving.
    std::unique_ptr<TfrmInpRb3x> forma(const QString &typ, bool blokadaC = false);
    // Moves the fixture's session to another period (the unit's JBOBS row and the plan rows with it).
    void okres(const QString &rok, const QString &kodOkresu);
    // A stored row of the report `idSpraw` in its row table.
    void wiersz(const QString &typ, int idSpraw, const char *kod, const char *par, double r1, double r4, double r5 = 0,
                const char *par4 = "", const QString &uwagi = {});
    // A row of a section table keyed as the grid keys it: appended (paragraph
    // sections) or found by KOD and PAR, the values set, posted.
    static void wpiszWiersz(TfrmInpRb3x &f, const QString &tabela, const QString &kod, const QString &par,
                            const QVariantMap &wartosci);
    // A section table's row by KOD and PAR (the control row by KOD alone): the value of a field.
    QVariant data(const QDate &d) { return serwer() ? QVariant(d) : QVariant(d.toString(Qt::ISODate)); }
    static QVariant komorka(TfrmInpRb3x &f, const QString &tabela, const QString &kod, const QString &par,
                            const char *pole);
};
