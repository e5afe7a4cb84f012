/*
 * Makes the Rb-30 form and supplies its row labels. The opener hands the family's opener a lambda
 * that builds the form, and the form answers the base's questions about hidden pages and labels
 * from its own layout's period. Callers without a form get labels for the session's period, which
 * is gathered into an OkresRb3x first; both ways end in the same OpisPozycji.
 */
#include "reports/plans/rb3x/InpRB30JB.h"

#include "core/dmMainJB.h"

namespace {

// The period of the program's session as the Rb-30 layout reads it.
OkresRb3x okresSesji()
{
    OkresRb3x o;
    o.wzor2005 = dmMainJB::JestOkresWzoru2005(QStringLiteral("RB30"));
    o.od2004 = dmMainJB::JestRokOd2004();
    o.od2014 = dmMainJB::JestOkresOd2014();
    o.od2018 = dmMainJB::JestOkresOd2018();
    return o;
}

} // namespace

TfrmInpRB30JB::TfrmInpRB30JB(SesjaSprawozdania &sesja, QWidget *wlasciciel)
    : TfrmInpRb3x(sesja, QStringLiteral("RB30"), false, wlasciciel)
{
}

QList<int> TfrmInpRB30JB::UkryteStrony() const
{
    // The two lists split pages 0 to 6 between them, so a page added to the template must go into
    // one of them.
    return Uklad().okres.wzor2005 ? QList<int>{0, 2, 5} : QList<int>{1, 3, 4, 6};
}

QString TfrmInpRB30JB::OpisPozycji(const QString &kod, const QString &par) const
{
    return InpRB30JB::OpisPozycji(Uklad().okres, kod, par);
}

namespace InpRB30JB {

void OtworzSprawozdanie(bool zBufora, int PODTYP, int BufId)
{
    OtwarcieRb3x::Otworz(
        QStringLiteral("RB30"), zBufora, PODTYP, BufId,
        [](SesjaSprawozdania &sesja) { return std::make_unique<TfrmInpRB30JB>(sesja); }, "InpRB30JB.OtworzSprawozdanie");
}

QString OpisPozycji(const OkresRb3x &okres, const QString &KOD, const QString &PAR)
{
    if (KOD == QLatin1String("W"))
        return UkladRb3x::Dla(QStringLiteral("RB30"), okres).Etykieta(KOD, PAR);
    if (KOD == QLatin1String("U") || KOD == QLatin1String("Z")) {
        // The investment and settlement rows are labelled alike in every period, Z 102 too.
        OkresRb3x wszystkie = okres;
        // Both flags are set on a copy, so the caller's period stays as it was.
        wszystkie.wzor2005 = true;
        wszystkie.od2018 = false;
        return UkladRb3x::Dla(QStringLiteral("RB30"), wszystkie).Etykieta(KOD, PAR);
    }
    return {};
}

void PodajOpisPozycji(const QString &KOD, const QString &PAR, QString &tekst)
{
    tekst.clear();
    tekst = OpisPozycji(okresSesji(), KOD, PAR);
}

} // namespace InpRB30JB
