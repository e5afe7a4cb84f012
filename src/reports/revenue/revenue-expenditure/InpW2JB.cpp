/*
 * Opens the expenditure form as a thin layer over the shared D/W form. Control runs from
 * OtworzSprawozdanie through the shared opener, which calls back to construct the form; the
 * constructor reads the switches, turns them into a description and passes that to the base class.
 * Whatever differs from the revenue form is settled in that description, not in overridden
 * methods.
 */
#include "reports/revenue/revenue-expenditure/InpW2JB.h"

#include "reports/framework/KontekstSesji.h"
#include "reports/revenue/revenue-expenditure/dmSprawJB_DW.h"
#include "platform/db/MemTable.h"


namespace {

// The switches of the session and of the open report's period.
PrzelacznikiW2 przelacznikiSesjiW2(const SesjaSprawozdania &sesja)
{
    TdtmSprawJB_DW *m = ModulDW(sesja);
    QString okres;
    // With no D/W module, or with its report table inactive or empty, okres stays empty and Sesji
    // falls back to the session's own OKRES.
    if (m && m->MemSprawozd->active() && !m->MemSprawozd->isEmpty())
        okres = m->MemSprawozd->fieldByName(QStringLiteral("OKRES")).asString().trimmed();
    return PrzelacznikiW2::Sesji(m ? m->Kontekst() : KontekstSesjiProgramu(), okres);
}

} // namespace

OpisFormularzaDW TfrmInpW2JB::Opis(const PrzelacznikiW2 &p)
{
    OpisFormularzaDW o = OpisFormularzaDW::Typu(QStringLiteral("W"));
    o.czwartaCyfra = true;
    o.kolumny = KolumnyW2(p);
    o.naglowek = NaglowekW2(p);
    o.podpowiedzUwag = QStringLiteral("Uwagi do aktualnego wiersza\nsprawozdania o wydatkach.");
    o.tekstZablokowanych = true;
    o.szablonCzastkowych = QStringLiteral("jb_czastwy.frf");
    o.symbol = QStringLiteral("Rb-28S");
    o.arkuszExcel = QStringLiteral("Wydatki");
    o.kolumnyXlsx = 5;
    // The same switches that shaped the columns and header travel with the form, so its editing
    // rules work from the same period and locks.
    o.w = p;
    return o;
}

TfrmInpW2JB::TfrmInpW2JB(SesjaSprawozdania &sesja, QWidget *wlasciciel)
    : TfrmInpDW(sesja, Opis(przelacznikiSesjiW2(sesja)), wlasciciel)
{
}

namespace InpW2JB {

void OtworzSprawozdanie(bool zBufora, int idBufora, int czastka)
{
    OtworzSprawozdanieDW(QStringLiteral("W"), zBufora, idBufora, czastka,
                         [](SesjaSprawozdania &sesja) {
                             return std::unique_ptr<TfrmInpDW>(std::make_unique<TfrmInpW2JB>(sesja));
                         });
}

} // namespace InpW2JB
