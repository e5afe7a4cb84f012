/*
 * Moves a version's rows and its remarks record between the memory tables and the report module's
 * stores, and holds the helpers used around them. RodzinaWierszy adds the family's code and table
 * name to the save, while a derived class supplies the memory table through Wiersze. The other
 * functions round an amount for viewing, find the period that applies to the module, and stop a
 * post whose amount has the wrong sign.
 */
#include "reports/statements/rachunek-fundusz/WspolneZSFJ.h"

#include "core/ZDutils/Zaokraglenia.h"
#include "reports/framework/DodatkiSprawozdania.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "reports/framework/WierszeSprawozdania.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/drzewo/KwotyDrzewa.h"
#include "reports/framework/drzewo/SumyDrzewa.h"
#include "reports/framework/formularz/wiersz/ModulJednegoWiersza.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "reports/statements/rachunek-fundusz/ZnakKwoty.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"
#include "platform/ui/DialogService.h"

namespace zsfj {

void RodzinaWierszy::Zapisz(TdtmSprawJB &modul, int IDSPRAW, bool LiczSume, const KluczSprawozdania &klucz)
{
    ZapiszWierszeIUwagi(modul, Wiersze(modul), m_kod, m_tabela, IDSPRAW, LiczSume, klucz);
}

// Holds the rows and the remarks together; WznowKontrolki releases the same two tables, so the
// calls belong in pairs.
void RodzinaWierszy::WstrzymajKontrolki(TdtmSprawJB &modul)
{
    Wiersze(modul).disableControls();
    modul.MemUwagi->disableControls();
}

void RodzinaWierszy::WznowKontrolki(TdtmSprawJB &modul)
{
    Wiersze(modul).enableControls();
    modul.MemUwagi->enableControls();
}

void PrzygotujKwoty(db::MemTable &t, bool zaokraglona, const QString &formatEdycji)
{
    drzewo::PrzygotujKwoty(t, zaokraglona, QStringLiteral("bieżącego"), formatEdycji);
}

void WczytajWierszeIUwagi(TdtmSprawJB &modul, db::MemTable &wiersze, const QString &kod, int IDSPRAW)
{
    // Lives to the end of the function and so covers the rows and the remarks.
    BezKontroliLiczb bezKontroli;
    {
        // Limited to this block, so the handlers of PREV and CURR are back before the remarks are
        // read.
        drzewo::WstrzymaneZdarzenia wstrzymane(wiersze, {QStringLiteral("PREV"), QStringLiteral("CURR")});
        modul.Wiersze().wczytaj(IDSPRAW, wiersze, kod);
    }
    modul.Dodatki().wczytajUwagi(IDSPRAW, *modul.MemUwagi);
}

void ZapiszWierszeIUwagi(TdtmSprawJB &modul, db::MemTable &wiersze, const QString &kod, const QString &tabela,
                         int IDSPRAW, bool LiczSume, const KluczSprawozdania &klucz)
{
    // The reset has to precede the addition below, or the new total would be added to that of an
    // earlier save.
    if (LiczSume)
        modul.SumaKwot = 0;
    const WierszeSprawozdania::Zapis zapis{.kod = kod,
                                           .IDSPRAW = IDSPRAW,
                                           .klucz = klucz,
                                           .tekstWstawiania = TabeleSprawozdan::TekstWstawiania(tabela),
                                           .tekstUsuwania = TabeleSprawozdan::TekstUsuwania(tabela),
                                           .LiczSume = LiczSume};
    modul.DodajDoSumyKwot(modul.Wiersze().zapiszWiersze(zapis, wiersze));
    // Without a remarks record the stored remarks stay.
    modul.Dodatki().zapiszUwagi(IDSPRAW, klucz, *modul.MemUwagi);
}

// In thousands, 2500 becomes 2.5, then 3, and is returned as 3000; -2500 gives -3000. The second
// rounding then meets a whole number and changes nothing. A representation other than 1 or 2
// returns the amount untouched.
double ZaokraglijWidok(double kwota, int reprezentacja)
{
    if (reprezentacja != 1 && reprezentacja != 2)
        return kwota;
    double v = kwota;
    if (reprezentacja == 2)
        v = ZDutils::RoundPL(v / 1000.0);
    v = ZDutils::RoundPL(v);
    if (reprezentacja == 2)
        v *= 1000.0;
    return v;
}

OkresSprawozdawczy OkresWersji(const TdtmSprawJB &modul)
{
    const db::MemTable *h = modul.MemSprawozd;
    if (h && h->active() && !h->isEmpty()) {
        const OkresSprawozdawczy o(Rok{h->fieldByName(QStringLiteral("ROK")).asString()},
                                   KodOkresu{h->fieldByName(QStringLiteral("OKRES")).asString()},
                                   h->fieldByName(QStringLiteral("OKRES2")).asInteger());
        // A header whose year and period give no valid end date is passed over too, and the
        // session's period is used.
        if (o.koniec().isValid())
            return o;
    }
    return modul.Kontekst().okres();
}

// Any field name other than PREV, compared without regard to case, is described as the current
// year.
QString MiejsceKwoty(const QString &pole)
{
    return QStringLiteral("Stan na koniec roku ")
           + (pole.compare(QLatin1String("PREV"), Qt::CaseInsensitive) == 0 ? QStringLiteral("poprzedniego")
                                                                              : QStringLiteral("bieżącego"));
}

void SprawdzZnak(db::DataSet &t, const QString &pole, const QHash<int, int> &znaki)
{
    const db::Field *f = t.findField(pole);
    if (!f)
        return;
    const int poz = t.fieldByName(QStringLiteral("ID_S_SPRPO")).asInteger();
    // A position missing from `znaki` yields 0, which allows both signs.
    const QString blad = NaruszenieZnaku(znaki.value(poz), f->asFloat(), MiejsceKwoty(pole));
    if (blad.isEmpty())
        return;
    // The message must come before the throw, since EAbort itself shows nothing to the user.
    ui::dialogs().messageDialog(ui::DialogKind::Warning, blad, ui::Button::Ok);
    throw EAbort();
}

} // namespace zsfj
