/*
 * Describes the revenue variant of the classification form and opens it. The opener passes a
 * factory to OtworzSprawozdanieDW, which builds the form once a session exists; the form's
 * constructor turns the session's switches into the description on which TfrmInpDW builds itself.
 */
#include "reports/revenue/revenue-expenditure/InpD2JB.h"

#include "reports/framework/KontekstSesji.h"
#include "reports/revenue/revenue-expenditure/dmSprawJB_DW.h"


namespace {

PrzelacznikiD2 przelacznikiSesji(const SesjaSprawozdania &sesja)
{
    // Without a D/W module in the session the program's own context supplies the switches.
    TdtmSprawJB_DW *m = ModulDW(sesja);
    return PrzelacznikiD2::Sesji(m ? m->Kontekst() : KontekstSesjiProgramu());
}

} // namespace

OpisFormularzaDW TfrmInpD2JB::Opis(const PrzelacznikiD2 &p)
{
    OpisFormularzaDW o = OpisFormularzaDW::Typu(QStringLiteral("D"));
    o.czwartaCyfra = p.czwartaCyfra;
    o.kolumny = KolumnyD2(p);
    // Each statutory column's label over its column; Paragraf over the fourth digit too.
    for (const KolumnaDW &k : std::as_const(o.kolumny)) {
        // These two get no header cell of their own: PAR4 lies under the cell of PAR, which is
        // given both fields.
        if (k.pole == QLatin1String("PAR4") || k.pole == QLatin1String("JESTU"))
            continue;
        QStringList pola{k.pole};
        if (k.pole == QLatin1String("PAR"))
            pola << QStringLiteral("PAR4");
        o.naglowek.append({pola, k.naglowek, 0, 3});
    }
    o.podpowiedzUwag = QStringLiteral("Uwagi do aktualnego wiersza \nsprawozdania o dochodach");
    o.szablonCzastkowych = QStringLiteral("jb_czastdoch.frf");
    o.symbol = QStringLiteral("Rb-27S");
    o.arkuszExcel = QStringLiteral("Dochody");
    o.kolumnyXlsx = 18;
    return o;
}

// The switches are read twice because the base class needs the description before any member of
// this class is initialised.
TfrmInpD2JB::TfrmInpD2JB(SesjaSprawozdania &sesja, QWidget *wlasciciel)
    : TfrmInpDW(sesja, Opis(przelacznikiSesji(sesja)), wlasciciel), m_przelaczniki(przelacznikiSesji(sesja))
{
}

namespace InpD2JB {

void OtworzSprawozdanie(bool zBufora, int idBufora, int czastka)
{
    OtworzSprawozdanieDW(QStringLiteral("D"), zBufora, idBufora, czastka,
                         [](SesjaSprawozdania &sesja) {
                             return std::unique_ptr<TfrmInpDW>(std::make_unique<TfrmInpD2JB>(sesja));
                         });
}

} // namespace InpD2JB
