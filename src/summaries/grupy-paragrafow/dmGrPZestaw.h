#pragma once
// The printout of a summary by paragraph groups: the data of the side,
// source and summing order opened (ZestawGrP), the template of the source
// loaded, its pages chosen, its variables answered and the report handed to
// the window's preview.
// One module lives while a user holds it (the window "Zestawienie według
// opisówek" is the only one).
#include "reports/framework/KontekstSesji.h"
#include "reports/framework/druk/TRaportJB.h"
#include "summaries/grupy-paragrafow/ZestawGrP.h"

#include <QVariant>
#include <functional>

// What the window's half of one side says at the moment of use.
struct StanStronyGrP {
    ZestawGrP::Opcje opcje;
    bool paragrafy = true;     // "Drukuj paragrafy"
    int nazwaPar = 2;          // 0 paragraph name, 1 fourth-digit name, 2 both
    QString czcionka;          // the font-size box's text
};

class TdtmGrPZestaw {
public:
    // `kontekst`: the session whose record gives the period and whose
    // dictionary database the summaries read.
    explicit TdtmGrPZestaw(const KontekstSesji &kontekst);

    KontekstSesji Kontekst;
    // The period values, copied from the session record at creation.
    ZestawGrP::Okres Okres;
    TRaportJB frGrpZestaw;
    // The side of the summary being printed ("D" or "W").
    QString KodPrzeplywu;

    // The window's state of a side; without it a side has its defaults.
    std::function<StanStronyGrP(const QString &strona)> Strona;
    // The window shows its panels of ordering options (after a failed build).
    std::function<void()> PokazPanelKolejnosci;
    // The window stores the side's font size under the current layout.
    std::function<void(const QString &strona)> ZapiszCzcionke;
    // The status bar text.
    std::function<void(const QString &)> Status;
    // The window shows the prepared report in the preview (first in the
    // template editor when `projekt`); unset, nothing is shown.
    std::function<void(TRaportJB &, bool projekt)> Podglad;

    // Opens the data of the side's summary; false (reported) on failure.
    bool OtworzQry(const QString &strona);
    void ZamknijZapytania();
    // The pages of the loaded template for the side (empty: KodPrzeplywu);
    // false (reported) when the template has fewer than 12 pages.
    bool UkryjStronyWydruku(const QString &strona = {});
    // The template's variables (names compared in capitals); invalid for a
    // name it does not know.
    QVariant PodajZmienna(const QString &nazwa) const;
    // The whole printout of one side; nothing is left open afterwards.
    void DrukujZestawienie(const QString &strona, bool projekt);

    // The data sets of the last opening, by name (tests).
    const ZestawGrP::Dane &Dane() const { return m_dane; }
    // The font size of a side's box as a whole number; 0 for no number.
    static int Czcionka(const QString &tekst);

private:
    StanStronyGrP stan(const QString &strona) const;
    ZestawGrP::Dane m_dane;
    QString m_zapisanyStatus;
    int m_licznik = 0;
};

namespace dmGrPZestaw {
// The period values of the record of the session `k` (ROK, OKRES, Okres2, ID_JST, DPOCZ, DKON).
ZestawGrP::Okres OkresSesji(const KontekstSesji &k);
// Creates the module on first use and counts one more user; false (logged)
// when it cannot be created.
bool CreateDmGrPZestaw(const KontekstSesji &k);
// One user less; the last one frees the module.
void FreeDmGrPZestaw();
TdtmGrPZestaw *dtmGrPZestaw();
int Uzytkownicy();
} // namespace dmGrPZestaw
