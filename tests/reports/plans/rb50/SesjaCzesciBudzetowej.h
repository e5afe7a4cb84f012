#pragma once
// Fixture of the forms of a budget part's report (Rb-50, Rb-27ZZ): the
// report-session fixture (a pre-built database, unit 100 of JST 1, the fourth
// quarter of 2019, a scripted dialog service, modal windows answered by
// `okno`) with the Rb family and the type's opener registered as the program
// registers them on the fixture's context, the shipped print templates and
// the print module, a budget classification of the test's own (the fixture
// of the type says which), a budget part "85" (S_CZESCIB, made here when the
// schema has none yet) and the unit's plan row of the type for that part.
#include "../../framework/sesja/SesjaTestowa.h"
#include "reports/framework/formularz/SterownikInpJB.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/plans/rb/dmSprawJB_RB.h"

#include <QApplication>
#include <QDate>
#include <memory>
#include <utility>
#include <vector>

class SesjaCzesciBudzetowej : public SesjaTestowa {
protected:
    // `typ` the report type; the headers made get IDSPRAW from `pierwszyId` on.
    SesjaCzesciBudzetowej(const char *typ, int pierwszyId) : m_typ(QLatin1String(typ)), m_id(pierwszyId) {}

    void SetUp() override;
    void TearDown() override;

    // What the type's fixture gives: its opener registered, its classification.
    virtual void zarejestrujTyp() = 0;
    virtual void klasyfikacja() = 0;

    // The classification of the test (valid from 2000 to 2099).
    void dzialy(std::initializer_list<const char *> kody);
    void rozdzialy(std::initializer_list<std::pair<const char *, const char *>> dzialIRozdzial);
    void paragrafy(const char *tabela, std::initializer_list<const char *> kody);
    void czwarteCyfry(const char *tabela, std::initializer_list<const char *> kody);

    // The unit's plan row of the type (budget part "85").
    int m_podtyp = 0;

    // A session on the plan row's report (begun when `nowe`); the module.
    TdtmSprawJB_RB *otworzSesje(bool nowe);
    // The form of the type on the open session, shown.
    template <class Forma>
    std::unique_ptr<Forma> pokazForme(bool edytowalny)
    {
        auto f = std::make_unique<Forma>(*SesjaSprawozdania::Biezaca());
        f->Sterownik().PrawaZOtwarcia = SterownikInpJB::PrawaJednostki{edytowalny, edytowalny};
        f->show();
        QApplication::processEvents();
        return f;
    }

    // A header of the type's report of unit `idJb` for plan row `podtyp`,
    // current, approved on `zatwierdzona`, with ZRODLODAN; its IDSPRAW.
    int raport(int idJb, int podtyp, const QDate &zatwierdzona = {}, const QString &zrodlo = {});
    // A plan row of the type of another unit of the period for budget part `czesc`.
    int planJednostki(int idJb, const QString &czesc = QStringLiteral("85"));
    QVariant data(const QDate &d) const;

private:
    QString m_typ;
    int m_id;
};
