/*
 * Makes the Rb-33 form and supplies its labels. After the base is built, the constructor replaces
 * the membership state with what VAL2 of the plan row says, so a collective report here does not
 * depend on IVAL4. Labels for the form, for exports and for the session's period all pass through
 * one function that fixes the wording.
 */
#include "reports/plans/rb3x/InpRB33JB.h"

#include "core/dmMainJB.h"
#include "platform/db/Query.h"
#include "reports/framework/dmSprawJB.h"

TfrmInpRB33JB::TfrmInpRB33JB(SesjaSprawozdania &sesja, QWidget *wlasciciel)
    : TfrmInpRb3x(sesja, QStringLiteral("RB33"), false, wlasciciel)
{
    // Collective by the plan row's VAL2; no report is a member here.
    QString val2;
    // With no plan query, no row or no VAL2 field, val2 stays empty and the report counts as an
    // ordinary one.
    if (db::Query *plan = Modul()->rxqrJBSprawPlan; plan && plan->active() && !plan->isEmpty())
        if (const db::Field *f = plan->findField(QStringLiteral("VAL2")))
            val2 = f->asString();
    Zbiorcze = val2 == QLatin1String("Zbiorcze");
    Skladnik = false;
    IVAL4 = 0;
    ZbiorczeJakZwykle = true;
}

QList<int> TfrmInpRB33JB::UkryteStrony() const
{
    // Pages 0 to 5 are split between the two forms; each list names the pages that belong to the
    // other.
    return Uklad().okres.wzor2005 ? QList<int>{0, 2} : QList<int>{1, 3, 4, 5};
}

QString TfrmInpRB33JB::OpisPozycji(const QString &kod, const QString &par) const
{
    return InpRB33JB::OpisPozycji(Uklad().okres, kod, par);
}

namespace InpRB33JB {

void OtworzSprawozdanie(bool zBufora, int PODTYP, int BufId)
{
    OtwarcieRb3x::Otworz(
        QStringLiteral("RB33"), zBufora, PODTYP, BufId,
        [](SesjaSprawozdania &sesja) { return std::make_unique<TfrmInpRB33JB>(sesja); }, "InpRB33JB.OtworzSprawozdanie");
}

QString OpisPozycji(const OkresRb3x &okres, const QString &KOD, const QString &PAR)
{
    // The 2017 texts are the form's only; exports keep the earlier ones.
    OkresRb3x o = okres;
    // Changed on a copy, so the form's own layout keeps its later texts.
    o.od2017_12 = false;
    return UkladRb3x::Dla(QStringLiteral("RB33"), o).Etykieta(KOD, PAR);
}

QString PodajOpisPozycji(const QString &KOD, const QString &PAR)
{
    OkresRb3x o;
    o.wzor2005 = dmMainJB::JestOkresWzoru2005(QStringLiteral("RB33"));
    o.od2004 = dmMainJB::JestRokOd2004();
    return OpisPozycji(o, KOD, PAR);
}

} // namespace InpRB33JB
