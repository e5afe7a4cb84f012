#pragma once
// Fixture of the Rb-27ZZ form: the report-session fixture with the Rb family
// and the Rb-27ZZ opener registered on the fixture's context, the shipped
// print templates and the print module, a classification of the test's own
// (sections 010 and 756, revenue paragraphs 031 and 033), a budget part and
// the unit's Rb-27ZZ plan row of that part.
#include "../../framework/sesja/SesjaTestowa.h"
#include "reports/plans/rb/dmSprawJB_RB.h"
#include "reports/plans/rbzz/InpRBZZJB.h"

#include <memory>

class SesjaRBZZ : public SesjaTestowa {
protected:
    void SetUp() override;
    void TearDown() override;

    int m_podtyp = 0;

    TdtmSprawJB_RB *otworzRBZZ(bool nowe = false);
    std::unique_ptr<TfrmInpRBZZJB> pokaz(bool edytowalny = true);

    // A current header of an Rb-27ZZ of unit `idJb` for plan row `podtyp`; its IDSPRAW.
    int raport(int idJb, int podtyp);
    // A stored main row (budget part `czesc`) and a stored row of a supplementary part.
    void wiersz(int idSpraw, int idJb, const char *rozdzial, const char *par, const QVariant &par4, double r1, double r4,
                const char *czesc = "85");
    void wierszDU(int idSpraw, int idJb, const char *du, const char *status, const char *rozdzial, double r2);
    int planJednostki(int idJb, const QString &czesc = QStringLiteral("85"));

    // Types a row into a table as a grid posts it.
    static void wpisz(db::MemTable &t, const char *rozdzial, const char *par, const char *par4, double r1, double r4);
    static void wpiszDU(db::MemTable &t, const char *rozdzial, double r2);
    // Stored rows as "STATUS DZIAL ROZDZIAL PAR PAR4 R1 R4" and "DU STATUS DZIAL ROZDZIAL R2".
    QStringList zapisane(int idSpraw);
    QStringList zapisaneDU(int idSpraw);
    QVariant data(const QDate &d) const;

private:
    int m_id = 9000;
};
