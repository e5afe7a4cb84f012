/*
 * Gives the tree-shaped report forms their common parts: the extra controls, the print data sets,
 * the steps before a printout and the button states. ZbiorWierszy turns the form's rows into print
 * rows with two style flags and can collect the rows with remarks in the same pass. UwagiIAdresat
 * then fills the remarks and settles the addressee, and its result tells the caller whether to go
 * on printing.
 */
#include "reports/framework/drzewo/FormularzDrzewa.h"

#include "reports/framework/dmSprawJB.h"
#include "reports/framework/druk/AdresaciJB.h"
#include "reports/framework/druk/TRaportJB.h"
#include "reports/framework/druk/TfrmAdresat.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "reports/framework/formularz/InpJB.h"
#include "reports/framework/formularz/KontrolkiFormularza.h"
#include "platform/db/MemTable.h"

#include <QComboBox>
#include <QMenu>
#include <QToolButton>

namespace drzewo {

PanelDrzewa UtworzPanel(QWidget *forma, const QString &klasa, const std::function<void()> &eksport,
                        const std::function<void()> &eksportWszystkich)
{
    PanelDrzewa p;
    // The form is the Qt parent and deletes the combo box; the returned panel only points to it.
    p.RoundCombo = new QComboBox(forma);
    p.RoundCombo->setObjectName(QStringLiteral("RoundCombo"));
    p.RoundCombo->addItems(NazwyReprezentacji());
    p.EPodpisDrukButton = KontrolkiFormularza::Szybki(forma, "EPodpisDrukButton", QStringLiteral("E-Podpis"),
                                                      QStringLiteral("Podgląd wydruku/wydruk sprawozdania e-podpisanego"));
    p.btnXlsx = KontrolkiFormularza::PrzyciskXlsx(forma, klasa, eksport, eksportWszystkich);
    return p;
}

QStringList KolumnyWierszy(const db::DataSet &dane)
{
    // The two flags must stay last and in this order, because ZbiorWierszy appends their values by
    // position.
    return dane.fieldNames() << QStringLiteral("JESTSUMA") << QStringLiteral("JESTBOLD");
}

druk::ZbiorDanych ZbiorWierszy(const db::DataSet &dane, const SumyDrzewa &sumy, druk::ZbiorDanych *uwagi)
{
    druk::ZbiorDanych wiersze(KolumnyWierszy(dane));
    const db::Field *pUwagi = dane.findField(QStringLiteral("UWAGI"));
    // Rows are read by number, so the loop itself does not move the data set's cursor.
    for (int w = 0; w < dane.recordCount(); ++w) {
        QVector<QVariant> wiersz;
        for (int i = 0; i < dane.fieldCount(); ++i)
            wiersz << dane.rowValue(w, i);
        wiersz << sumy.JestSumaWiersza(dane, w) << sumy.JestBoldWiersza(dane, w);
        // The remark row is a full copy, flags included, so `uwagi` needs the KolumnyWierszy
        // columns. This has to come before the row is moved into `wiersze` below. A null `uwagi`
        // or a missing UWAGI column merely skips the collecting.
        if (uwagi && pUwagi && !dane.rowValue(w, pUwagi->index()).toString().trimmed().isEmpty())
            uwagi->dodajWiersz(wiersz);
        wiersze.dodajWiersz(std::move(wiersz));
    }
    return wiersze;
}

bool UwagiNaglowka(const db::MemTable &naglowek)
{
    // The column is looked up before its value is read, so a header without remarks answers false.
    return naglowek.active() && !naglowek.isEmpty() && naglowek.findField(QStringLiteral("Uwagi"))
        && !naglowek.fieldByName(QStringLiteral("Uwagi")).asString().trimmed().isEmpty();
}

bool UwagiIAdresat(TRaportJB &raport, TdtmDrukJB *druk, TdtmSprawJB &modul, const QString &typ)
{
    const db::MemTable *h = modul.MemSprawozd;
    const bool jest = h->active() && !h->isEmpty();
    // The remarks are filled before the dictionary check, so they are in the printout even when
    // the function returns false for lack of a dictionary database.
    if (druk && jest)
        druk->UwagiSprawozdania(raport, typ, h->fieldByName(QStringLiteral("IDSPRAW")).asInteger());
    if (!modul.BazaSlownikow())
        return false;
    AdresaciJB adresaci(*modul.BazaSlownikow());
    return AdresatDomyslny(true, jest ? h->fieldByName(QStringLiteral("OKRES")).asString() : QString(), adresaci, &modul,
                           modul.DrukujPodpisy)
        == 1;
}

void UstawRamke(TFrmInpJB &formularz, const QString &kontekstWydruku)
{
    formularz.TytulKrotki = true;
    using N = KontrolkiFormularza::PrzyciskNawigatora;
    formularz.UstawPrzyciskiNawigatora({N::Nastepny, N::Edytuj, N::Zapisz, N::Anuluj, N::Odswiez});
    formularz.SprawdzanieDaty = true;
    // The context is captured by value because the handler is called long after this function has
    // returned.
    formularz.Sterownik().BladZapisuPrzedWydrukiem = [kontekstWydruku] {
        ZDutils::ObsluzBladKomunikat(kontekstWydruku, QStringLiteral("Wystąpił błąd w trakcie zapisu danych przed drukowaniem."));
    };
}

void UprawnieniaPrzyciskow(const SterownikInpJB &sterownik, StanPrzyciskowInpJB &stan)
{
    const UprawnieniaInpJB &u = sterownik.Uprawnienia;
    // In buffer mode both states are left as the caller set them.
    if (u.ZBufora)
        return;
    const WersjaInpJB w = WersjaNaglowka(sterownik.Naglowek(), u.Edytowalny);
    // A correction needs an editable report as well as a version that allows one; approval needs
    // the closing right and a version that is still open.
    stan.KorektaAktywna = u.Edytowalny && w.MoznaKorygowac;
    stan.ZatwierdzAktywny = u.MozeZamykac && WersjaOtwarta(w);
}

} // namespace drzewo
