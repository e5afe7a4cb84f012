/*
 * Builds the table of main-window launchers once and answers questions about it: which opener a
 * launcher calls, with what arguments, for which report type, and whether it is enabled or
 * visible. Report launchers carry no opener or type of their own; both are looked up in the
 * TypySprawozdan declarations by the button's object name, each time they are needed. Uprawnienia
 * runs the rules stored in the table against one DaneUprawnien and then derives the balance-sheet
 * tab from their results. The object names tie everything together, so renaming a button means
 * changing the declarations and the names quoted here as well.
 */
#include "shell/PrzyciskiGlowne.h"

#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/RodzajeTypow.h"

namespace PrzyciskiGlowne {

bool DaneUprawnien::prawo(const QString &opcja, const QString &typ) const
{
    return Users::WartoscUprawnienia(prawa, QStringLiteral("Uprawnienia"), opcja, typ);
}

// Either right is enough, so a user who may only view a type still passes.
bool DaneUprawnien::mp(const QString &typ) const
{
    return prawo(QStringLiteral("Modyfikacja"), typ) || prawo(QStringLiteral("Przeglądanie"), typ);
}

namespace {

// Option names as they are passed to WartoscUprawnienia, so they must match the stored rights
// exactly. mp() above spells out the first two itself; change both places together. The rules read
// these constants when they run, without capturing them.
const QString modyfikacja = QStringLiteral("Modyfikacja");
const QString przegladanie = QStringLiteral("Przeglądanie");
const QString administrator = QStringLiteral("Administrator");
const QString inicjalizacja = QStringLiteral("Inicjalizacja okresu spr.");
const QString wysylka = QStringLiteral("Wysyłka");
const QString wczytywanie = QStringLiteral("Wczytywanie danych");

// Sets only the enabled part. The empty second part tells the window to leave the visibility as it
// is.
StanPrzycisku wlacz(bool w)
{
    return {w, std::nullopt};
}

// The declaration naming the launcher (the first of a type declared per period).
const OpisTypuSprawozdania *opisPrzycisku(const QString &kontrolka)
{
    // Scans in declaration order, so where two period variants name the same button the earlier
    // one supplies the code and the unit restriction for the rules.
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
        if (o.przycisk == kontrolka)
            return &o;
    return nullptr;
}

// The enabling rule of a report launcher, given the declaration naming it
// (nullptr: no family declares the launcher's type).
using RegulaTypu = std::function<StanPrzycisku(const DaneUprawnien &, const OpisTypuSprawozdania *)>;

// A report of the type: MP(type) and T(type), for the units the type is made
// for, in the periods the launcher opens it in.
StanPrzycisku raport(const DaneUprawnien &d, const OpisTypuSprawozdania *o)
{
    // A launcher without a declaration is explicitly disabled, not left unset, since an unset
    // state would keep whatever the button had before.
    if (!o)
        return wlacz(false);
    // Stays true unless one of the cases narrows it. For ZGrupami a plain unit passes whatever
    // sprGrupy says, while a group passes only with sprGrupy on: grupa = true and sprGrupy = false
    // gives false.
    bool jednostka = true;
    switch (o->jednostki) {
    case OpisTypuSprawozdania::Jednostki::ZGrupami: jednostka = !d.grupa || d.sprGrupy; break;
    case OpisTypuSprawozdania::Jednostki::BezGrup: jednostka = !d.grupa; break;
    case OpisTypuSprawozdania::Jednostki::TylkoGrupy: jednostka = d.grupa; break;
    }
    // All four conditions must hold: a right to the type, the type being owed in the period, a
    // fitting kind of unit, and a period end the declaration accepts.
    return wlacz(d.mp(o->kod) && d.t(o->kod) && jednostka && TypySprawozdan::WOkresieTypu(*o, d.koniecOkresu));
}

// MP(type) and T(type) of the type of the report launcher `kontrolka`.
Regula prawaTypuPrzycisku(const char *kontrolka)
{
    // Keeps its own QString copy of the name and looks up the declaration on each evaluation.
    // Unlike raport(), it ignores the kind of unit and the period of the declaration, so a tool
    // can stay enabled while the report launcher beside it is off.
    return [k = QString::fromLatin1(kontrolka)](const DaneUprawnien &d) {
        const OpisTypuSprawozdania *o = opisPrzycisku(k);
        return wlacz(o && d.mp(o->kod) && d.t(o->kod));
    };
}

// A type owed in the session period makes the planned-report list of its
// launcher's tab available.
bool wykazPlanowTypow(const DaneUprawnien &d, Zakladka z)
{
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie()) {
        if (!o.otwieraWykazPlanow || !d.t(o.kod))
            continue;
        // Znajdz goes through Przyciski(), so this may run only from a rule, after the table is
        // complete. Calling it while zbudujTabele is still running would re-enter the
        // initialization of the static table, which is undefined behaviour.
        const Przycisk *p = Znajdz(o.przycisk);
        if (p && p->zakladka == z)
            return true;
    }
    return false;
}

// The option is captured by value, so the returned rule can outlive the caller's string.
Regula prawo(const QString &opcja)
{
    return [opcja](const DaneUprawnien &d) { return wlacz(d.prawo(opcja)); };
}

Regula przegladanieLubModyfikacja()
{
    return [](const DaneUprawnien &d) { return wlacz(d.prawo(przegladanie) || d.prawo(modyfikacja)); };
}

ArgumentyOtwarcia czastkowe()
{
    ArgumentyOtwarcia a;
    a.czastkowe = -1;
    return a;
}

// Fills the table tab by tab; the append order is the order on each tab. The lambdas below cover
// the two kinds of row: raportTypu for launchers resolved through a declaration, narzedzie for
// tools that name their opener directly. Settings that only a few rows need are assigned
// afterwards through the returned reference.
QList<Przycisk> zbudujTabele()
{
    using Z = Zakladka;
    const QString okresDodaj = QStringLiteral("NowyOkres.OtworzNowyOkres");
    const QString wykazSprawozdan = QStringLiteral("SprawPlanJB.PokazWykazSprawozdan");
    const QString sumyGrupowe = QStringLiteral("fmGrupySpr.PokazGrupySpr");
    const QString grupyJB = QStringLiteral("fmZarzGrpJB.ZarzadzanieGrupami");
    const QString grupaBledow = QStringLiteral("Przeliczanie błędów dla aktualnych sprawozdań");
    const QString bilansJ = QStringLiteral("Bilans jednostki");
    const QString bilansL = QStringLiteral("Bilans łączny");

    QList<Przycisk> t;
    // The returned reference points into the list and the next append may move the elements, so
    // finish changing a row before adding another. That is why the rows adjusted below are handled
    // in one expression or in a short block.
    auto dodaj = [&t](Przycisk p) -> Przycisk & {
        t.append(std::move(p));
        return t.last();
    };
    // One report launcher: the type whose declaration names it
    // (OpisTypuSprawozdania::przycisk) gives the opener, called with (0, 0[, -1])
    // wrapped in R and K (the rebuilt list comes back to the unit the report
    // was opened for: the next report is begun for the unit the user chose),
    // in the logout list; its rule is given the declaration.
    auto raportTypu = [&](const char *kontrolka, const char *napis, Z z, RegulaTypu r = raport,
                          ArgumentyOtwarcia a = {}) -> Przycisk & {
        Przycisk p;
        p.kontrolka = QString::fromLatin1(kontrolka);
        p.napis = QString::fromUtf8(napis);
        p.zakladka = z;
        p.raportowy = true;
        p.argumenty = a;
        p.opakowania = K | R;
        p.wylaczanyPrzyWylogowaniu = true;
        // Adapts a RegulaTypu to the plain Regula stored in the table by binding the button name.
        // The declaration is looked up when the rule runs, not while the table is being built.
        p.regula = [r = std::move(r), k = p.kontrolka](const DaneUprawnien &d) { return r(d, opisPrzycisku(k)); };
        return dodaj(std::move(p));
    };
    // A plan report's launcher: a current report's PODTYP goes with it.
    auto raportPlanu = [&](const char *kontrolka, const char *napis, Z z) -> Przycisk & {
        Przycisk &p = raportTypu(kontrolka, napis, z);
        p.zPodtypem = true;
        return p;
    };
    // A balance sheet's launcher: its opener serves both and is given the type.
    auto bilans = [&](const char *kontrolka) -> Przycisk & {
        Przycisk &p = raportTypu(kontrolka, "Bilans", Z::Bilans);
        p.typWArgumencie = true;
        return p;
    };
    auto narzedzie = [&](const char *kontrolka, const char *napis, Z z, const QString &otwieracz, unsigned opakowania,
                         Regula r, bool wylaczany) -> Przycisk & {
        // An empty rule makes Uprawnienia skip the row, so the rights never change it. An empty
        // opener marks an action of the window itself, as WlasnaAkcja reports.
        Przycisk p;
        p.kontrolka = QString::fromLatin1(kontrolka);
        p.napis = QString::fromUtf8(napis);
        p.zakladka = z;
        p.otwieracz = otwieracz;
        p.opakowania = opakowania;
        p.wylaczanyPrzyWylogowaniu = wylaczany;
        p.regula = std::move(r);
        return dodaj(std::move(p));
    };

    // ---- Sprawozdania
    raportTypu("BtnInpD", "&Dochody", Z::Sprawozdania, raport, czastkowe());
    raportTypu("BtnInpW", "&Wydatki", Z::Sprawozdania, raport, czastkowe());
    // The forms before and from 2008 are two declarations of the type.
    raportTypu("BtnInpZ", "&Zobowiązania", Z::Sprawozdania).formularzeOkresu = true;
    raportTypu("BtnInpN", "Należności", Z::Sprawozdania).formularzeOkresu = true;
    // "Doch. podatk.": the common rule enables it; its visibility follows
    // except for JST 10381, where it is left as it is.
    raportTypu("BtnInpP", "Doch. &podatk.", Z::Sprawozdania, [](const DaneUprawnien &d, const OpisTypuSprawozdania *o) {
        // raport() always sets the enabled part, so copying it gives a definite true or false. For
        // JST 10381 the visible part stays unset instead.
        StanPrzycisku s = raport(d, o);
        if (!d.jst10381)
            s.widoczny = s.wlaczony;
        return s;
    });
    // "Doch. utrac." is shown only while enabled.
    raportTypu("BtnInpU", "Doch. &utrac.", Z::Sprawozdania, [](const DaneUprawnien &d, const OpisTypuSprawozdania *o) {
        StanPrzycisku s = raport(d, o);
        s.widoczny = s.wlaczony;
        return s;
    });
    raportTypu("btnInpWS", "Rb-WS", Z::Sprawozdania);
    raportTypu("BtnInpRbST", "Rb-S&T", Z::Sprawozdania);
    raportTypu("klawiszRbUN", "Rb-UN", Z::Sprawozdania);
    raportTypu("klawiszRbUZ", "Rb-UZ", Z::Sprawozdania);
    raportTypu("btnInpnws", "NWS", Z::Sprawozdania);
    // Tied to type "D" alone: that type must be owed, and a unit group never qualifies, whatever
    // sprGrupy says.
    narzedzie("BtnOpenSpraw", "Otwórz sprawozdanie", Z::Sprawozdania, QString(), BezOpakowan,
              [](const DaneUprawnien &d) {
                  return wlacz((d.prawo(modyfikacja) || d.prawo(przegladanie)) && d.t("D") && !d.grupa);
              },
              true);
    narzedzie("btnZestPor", "Zestawienia porównawcze", Z::Sprawozdania, QStringLiteral("PorownajOkresyJB.PokazPorownajOkresy"),
              BezOpakowan, {}, false);
    narzedzie("Button2", "Sumy grupowych", Z::Sprawozdania, sumyGrupowe, BezOpakowan, {}, false);

    // ---- Rb-3x, 50, 27ZZ,ZN
    raportPlanu("BtnInpRb30", "Rb-30", Z::Rb3x);
    raportPlanu("BtnInpRb31", "Rb-31", Z::Rb3x);
    raportPlanu("BtnInpRb32", "Rb-32", Z::Rb3x);
    raportPlanu("BtnInpRb33", "Rb-33", Z::Rb3x);
    raportPlanu("BtnInpRb34", "Rb-34", Z::Rb3x);
    raportPlanu("BtnInpRb50", "Rb-50", Z::Rb3x);
    raportPlanu("BtnInpRb27ZZ", "Rb-27ZZ", Z::Rb3x);
    raportTypu("BtnInpZN", "Rb-ZN", Z::Rb3x);
    // Needs at least one owed type that opens the plan list and whose launcher stands on this tab.
    // Groups are accepted when sprGrupy is on, and the unit's last version must be editable.
    narzedzie("BtnPlanSpraw", "Wykaz sprawozdań", Z::Rb3x, wykazSprawozdan, K | R,
              [](const DaneUprawnien &d) {
                  return wlacz(d.prawo(inicjalizacja) && wykazPlanowTypow(d, Zakladka::Rb3x) && (!d.grupa || d.sprGrupy)
                               && d.jednostkaEdytowalna);
              },
              true);
    narzedzie("btnDrukZbiorowek", "Wydruk zbiorówek", Z::Rb3x, QStringLiteral("fmRBZestawJB.PokazZestawieniaZbiorcze"),
              BezOpakowan, {}, false);

    // ---- Dług publiczny
    raportPlanu("BtnInpPRBZ", "&Zobowiązania", Z::DlugPubliczny);
    raportPlanu("BtnInpPRBN", "Należności", Z::DlugPubliczny);
    narzedzie("BtnPlanSprawDl", "Wykaz sprawozdań", Z::DlugPubliczny, wykazSprawozdan, K | R,
              [](const DaneUprawnien &d) {
                  // Stricter on groups than the Rb-3x list, since sprGrupy does not help here, but
                  // it does not ask whether the unit is editable.
                  return wlacz(d.prawo(inicjalizacja) && wykazPlanowTypow(d, Zakladka::DlugPubliczny) && !d.grupa);
              },
              true);

    // ---- Bilans
    // Each group's tool goes by the type of the balance sheet beside it.
    bilans("bttnInpBilJ").grupa = bilansJ;
    {
        // Not a report launcher, so it keeps its own opener, yet it borrows the type of
        // bttnInpBilJ twice: for its rule, and through typWedlug for the type sent with the call.
        Przycisk &p = narzedzie("btnPozBil", "Pozycje bilansu", Z::Bilans, QStringLiteral("fmBilPozJB.EdytujPozycjeBilansu"), K,
                                prawaTypuPrzycisku("bttnInpBilJ"), true);
        p.grupa = bilansJ;
        p.typWedlug = QStringLiteral("bttnInpBilJ");
        p.typWArgumencie = true;
    }
    {
        Przycisk &p = bilans("bttnInpBilL");
        p.grupa = bilansL;
        p.opakowania = K | R;
    }
    {
        // Goes by the type of bttnInpBilL for its rights, but without typWArgumencie that type is
        // not passed to the opener.
        Przycisk &p = narzedzie("btnZarzGrp", "Grupy JB", Z::Bilans, grupyJB, K | R, prawaTypuPrzycisku("bttnInpBilL"), true);
        p.grupa = bilansL;
        p.typWedlug = QStringLiteral("bttnInpBilL");
    }
    {
        // Has no rule, so logging in does not bring it back from its hidden start state.
        Przycisk &p = narzedzie("btnBilMap", "Mapowanie", Z::Bilans, QStringLiteral("fmBilMapJB.PokazMapowanieBilansu"), K, {}, false);
        p.grupa = bilansL;
        p.ukrytyNaStarcie = true;
    }
    raportTypu("BtnInpZS", "R-k zysków i &strat", Z::Bilans);
    raportTypu("BtnInpFJ", "zmiany w funduszu jedn.", Z::Bilans);
    // Enabled with the tab (below, after the tab's own rules).
    narzedzie("btnBilWeryf", "&Weryfikacja sprawozdań", Z::Bilans,
              QStringLiteral("WeryfikacjaBilansowZestawDM.WeryfikujBilanseJednostek"), BezOpakowan, {}, true);

    // ---- Wysyłka/Import
    narzedzie("btnKontrolaZip", "Kontrola pliku Zip", Z::WysylkaImport, QStringLiteral("KontrZipJB.KontrolaPlikuZip"), K,
              prawo(przegladanie), true);
    narzedzie("BtnAddKwart", "Dodaj okres sprawozd.", Z::WysylkaImport, okresDodaj, K | R, prawo(inicjalizacja), true).po =
        PoWywolaniu::WylaczIUstawPrawa;
    narzedzie("BtnExportWyp", "Wyślij na dyskietce/pocztą internet.", Z::WysylkaImport,
              QStringLiteral("fmWizEksportJB.EksportDanych"), K | R, prawo(wysylka), true);
    narzedzie("BtnDyskiet", "Pobierz sprawozdanie", Z::WysylkaImport, QStringLiteral("DyskWizJB.PokazDyskWizJB"), K | R,
              prawo(wczytywanie), true);
    narzedzie("DrukSpraw", "Wykaz aktualnych sprawozdań", Z::WysylkaImport, QStringLiteral("dmDrukWys.DrukWykazuAktualnych"),
              K | R, przegladanieLubModyfikacja(), true);
    // Without otago the button is both hidden and disabled; with it the button is visible, and the
    // right to send decides whether it is enabled.
    narzedzie("BtnExpO", "Eksport", Z::WysylkaImport, QStringLiteral("fmExpObce.PokazEksportObcy"), R,
              [](const DaneUprawnien &d) { return StanPrzycisku{d.prawo(wysylka) && d.otago, d.otago}; }, true);
    narzedzie("Button3", "Eksport Bestia", Z::WysylkaImport, QStringLiteral("EksportBestia"), BezOpakowan, {}, false);

    // ---- Narzędzia
    narzedzie("BtnKlasyfB", "Klasyfikacja budżetowa", Z::Narzedzia, QStringLiteral("KlasyfB.PokazKlasyfikacjeBudzetowa"),
              BezOpakowan, prawo(modyfikacja), true);
    narzedzie("btnGrPar", "&Grupy paragrafów", Z::Narzedzia, QStringLiteral("fmGrupyP.PokazGrupyParagrafow"), BezOpakowan,
              prawo(modyfikacja), true);
    narzedzie("btnGrPZest", "&Zestawienia wg opisówek", Z::Narzedzia, QStringLiteral("fmGrPZestaw.PokazGrPZestaw"),
              BezOpakowan, przegladanieLubModyfikacja(), true);
    narzedzie("ButtonKolumnyParagrafow", "Zestawienia paragrafów", Z::Narzedzia, QStringLiteral("TarvikFM.TarvikWE"),
              BezOpakowan, przegladanieLubModyfikacja(), true);
    // Sets only the visibility. The enabled part is left alone, and the row is not in the logout
    // list either.
    narzedzie("btnSlownikSC", "Słownik Spr Cząstkowych", Z::Narzedzia, QStringLiteral("fmSlownikSprCzast.PokazSlownikSprCzast"),
              BezOpakowan, [](const DaneUprawnien &d) { return StanPrzycisku{std::nullopt, d.czastkowe}; }, false);
    narzedzie("btnGrupowe", "Sumy grupowych", Z::Narzedzia, sumyGrupowe, BezOpakowan, {}, false);
    // The recount itself belongs to the verification engine, which registers it;
    // it rebuilds the unit list when it ends.
    narzedzie("btnPrzeliczBledy", "Przelicz \r\nbłędy", Z::Narzedzia, QStringLiteral("PrzeliczBledy"), R,
              prawo(modyfikacja), true).grupa = grupaBledow;
    // The empty opener leaves this and the next button to the window's own action, while the rule
    // still ties them to the modification right.
    narzedzie("btnZaznaczAll", "Zaznacz\r\nwszystkie", Z::Narzedzia, QString(), BezOpakowan, prawo(modyfikacja), true).grupa =
        grupaBledow;
    narzedzie("btnOdznaczAll", "Odznacz\r\nwszystkie", Z::Narzedzia, QString(), BezOpakowan, prawo(modyfikacja), true).grupa =
        grupaBledow;

    // ---- Zarządzanie
    narzedzie("UserButton", "Użytkownicy", Z::Zarzadzanie, QStringLiteral("Users.PokazUzytkownikow"), BezOpakowan,
              prawo(administrator), true)
        .po = PoWywolaniu::WylaczIUstawPrawa;
    {
        Przycisk &p = narzedzie("btnParam", "Parametry", Z::Zarzadzanie, QStringLiteral("Param.PokazParametry"), BezOpakowan,
                                [](const DaneUprawnien &d) {
                                    return wlacz(d.prawo(modyfikacja) || d.prawo(przegladanie) || d.prawo(administrator));
                                },
                                true);
        p.po = PoWywolaniu::UstawPrawa;
        p.argumenty.podtyp = 0;   // the tab of the installation's basic data
    }
    // The only row with A: after this call every launcher is disabled and the rights are applied
    // again.
    narzedzie("BtnWymDan", "Zarządzanie Jednostkami", Z::Zarzadzanie, QStringLiteral("fmZarzadzJB.ZarzadzanieJednostkami"),
              K | R | A, prawo(administrator), true);
    // Controlled by visibility alone: the right shows or hides it, and logout does not disable it.
    narzedzie("btnFunSpec", "Funkcje specjalne", Z::Zarzadzanie, QStringLiteral("FunSpec.PokazFunkcjeDodatkowe"), R,
              [](const DaneUprawnien &d) { return StanPrzycisku{std::nullopt, d.prawo(QStringLiteral("Funkcje specjalne"))}; },
              false);
    // The same window as "Grupy JB" of the balance-sheet tab; like every
    // administrative launcher it is off while nobody is logged in.
    narzedzie("BtnGrpJB", "Grupy JB", Z::Zarzadzanie, grupyJB, K | R,
              [](const DaneUprawnien &d) { return StanPrzycisku{true, d.sprGrupy}; }, true);
    narzedzie("BtnAddKwart1", "Dodaj okres sprawozd.", Z::Zarzadzanie, okresDodaj, K | R, prawo(inicjalizacja), true).po =
        PoWywolaniu::WylaczIUstawPrawa;
    narzedzie("btnHTTP", "Sprawdź aktualizację", Z::Zarzadzanie, QStringLiteral("SprawdzAktualizacje"), BezOpakowan, {}, false);
    // The constant rule is needed because the row is in the logout list: without a rule nothing in
    // Uprawnienia would enable the button again after login.
    narzedzie("ChangePassBtn", "Zmiana hasła", Z::Zarzadzanie, QString(), BezOpakowan,
              [](const DaneUprawnien &) { return wlacz(true); }, true)
        .podpowiedz = QStringLiteral("Zmiana hasła");

    // ---- header and bottom panel
    {
        // One of three rows calling the same opener, with BtnAddKwart and BtnAddKwart1. They share
        // the rule and the follow-up work, so change them together.
        Przycisk &p = narzedzie("BtnAddKwart2", "+", Z::Naglowek, okresDodaj, K | R, prawo(inicjalizacja), true);
        p.po = PoWywolaniu::WylaczIUstawPrawa;
        p.podpowiedz = QStringLiteral("Dodaj okres sprawozdawczy");
    }
    narzedzie("RxSpeedButton1", "O programie...", Z::Naglowek, QStringLiteral("About.PokazOProgramie"), BezOpakowan, {}, false);
    narzedzie("BtmHelp", "Pomoc", Z::Dol, QStringLiteral("uPomoc.PokazPomoc"), BezOpakowan, {}, false);
    narzedzie("BtnKoniec", "&Koniec", Z::Dol, QString(), BezOpakowan, {}, false);
    narzedzie("btnPodpis", "Edycja podpisu sprawozdania", Z::Dol, QStringLiteral("fmPodpis.OknoEPodpis"), BezOpakowan, {}, false);
    narzedzie("btnPodpisy", "Podpisy wielu sprawozdań", Z::Dol, QStringLiteral("fmPodpisWieluSpr.PodpisywanieWieluSprawozdan"),
              BezOpakowan, {}, false);
    return t;
}

} // namespace

const QList<Przycisk> &Przyciski()
{
    // Built on the first call and constant afterwards, so the references and the pointers from
    // Znajdz stay valid until the program's static objects are destroyed.
    static const QList<Przycisk> t = zbudujTabele();
    return t;
}

const Przycisk *Znajdz(const QString &kontrolka)
{
    // An exact, case-sensitive match on the object name. Unknown names give nullptr, which callers
    // must check.
    for (const Przycisk &p : Przyciski())
        if (p.kontrolka == kontrolka)
            return &p;
    return nullptr;
}

QString Typ(const Przycisk &p)
{
    // A tool takes the type of the launcher it refers to: btnPozBil leads to bttnInpBilJ, whose
    // own typWedlug is empty, and the recursion ends there. References must never form a loop.
    // Tools without a reference have no type.
    if (!p.typWedlug.isEmpty()) {
        const Przycisk *r = Znajdz(p.typWedlug);
        return r ? Typ(*r) : QString();
    }
    if (!p.raportowy)
        return {};
    const OpisTypuSprawozdania *o = opisPrzycisku(p.kontrolka);
    return o ? o->kod : QString();
}

ArgumentyOtwarcia Argumenty(const Przycisk &p)
{
    // Works on a copy, so the fixed arguments in the table stay unchanged. The type is filled in
    // per call because it comes from the declarations.
    ArgumentyOtwarcia a = p.argumenty;
    if (p.typWArgumencie)
        a.typ = Typ(p);
    return a;
}

QString Otwieracz(const Przycisk &p, bool okresNowychFormularzy)
{
    if (!p.raportowy)
        return p.otwieracz;
    // Here the period picks among the declarations of one type, while Typ always uses the first
    // one naming the button. So both variants must share the same type code for the newer opener
    // to be found.
    const OpisTypuSprawozdania *opis = TypySprawozdan::Opis(Typ(p), okresNowychFormularzy);
    return opis ? opis->otwieracz : QString();
}

bool WlasnaAkcja(const Przycisk &p)
{
    // An empty opener is not enough: BtnInpD has one too, but it is a report launcher and resolves
    // its opener by type. BtnKoniec is neither, so it counts as the window's own action.
    return p.otwieracz.isEmpty() && !p.raportowy;
}

QList<Dyspozycja> TabelaDyspozycji()
{
    QList<Dyspozycja> l;
    // Only report launchers are listed. Tools that borrow a type, such as btnPozBil, are left out,
    // so a type code leads to its report and not to a tool.
    for (const Przycisk &p : Przyciski())
        if (p.raportowy) {
            const QString typ = Typ(p);
            // Launchers no declaration names are skipped; otherwise an empty code would get a row.
            if (!typ.isEmpty())
                l.append({typ, p.kontrolka, p.zPodtypem});
        }
    return l;
}

std::optional<Dyspozycja> DyspozycjaTypu(const QString &typ)
{
    // The table is rebuilt on each call and lives until the loop ends, so the match is returned as
    // a copy. The first row with the code wins.
    for (const Dyspozycja &d : TabelaDyspozycji())
        if (d.typ == typ)
            return d;
    return std::nullopt;
}

// The order of steps matters: the rules fill the hash, the tab is derived from it, and btnBilWeryf
// follows the tab.
UstawieniaOkna Uprawnienia(const DaneUprawnien &d)
{
    UstawieniaOkna u;
    // Set before the login check, so the xlsx switch is passed on even when nobody is logged in.
    u.eksportXlsx = d.eksportXlsx;
    if (!d.zalogowany)
        return u;
    for (const Przycisk &p : Przyciski())
        if (p.regula)
            u.przyciski.insert(p.kontrolka, p.regula(d));
    // The balance-sheet tab is shown when any of its four launchers is enabled.
    u.zakladkaBilans = false;
    // Reads the states just stored above. A launcher missing from the hash yields an unset state,
    // which counts as disabled. With only btnZarzGrp enabled the tab is still shown.
    for (const char *k : {"bttnInpBilJ", "bttnInpBilL", "btnZarzGrp", "btnPozBil"})
        u.zakladkaBilans = u.zakladkaBilans || u.przyciski.value(QLatin1String(k)).wlaczony.value_or(false);
    // This row has no rule in the table because its state depends on the other launchers, which a
    // rule does not see. It is enabled only with the tab shown and the viewing right held.
    u.przyciski.insert(QStringLiteral("btnBilWeryf"), wlacz(u.zakladkaBilans && d.prawo(przegladanie)));
    // This installation gets the export even with the switch off, but only for a logged-in user,
    // since the early return comes first.
    if (!u.eksportXlsx && d.wk12pk61)
        u.eksportXlsx = true;
    return u;
}

QStringList WylaczanePrzyciski()
{
    // Rows added to this list need a rule that sets the enabled part, or a separate step like the
    // one for btnBilWeryf, to become available again.
    QStringList l;
    for (const Przycisk &p : Przyciski())
        if (p.wylaczanyPrzyWylogowaniu)
            l << p.kontrolka;
    return l;
}

bool WidocznyRbZN(const QString &rok)
{
    // Compares character by character, so rok must have two digits: "09" sorts before "10" and
    // gives false, "10" and "11" give true, but a bare "9" would sort after "10" and give true.
    return rok.compare(QLatin1String("10")) >= 0;
}

} // namespace PrzyciskiGlowne
