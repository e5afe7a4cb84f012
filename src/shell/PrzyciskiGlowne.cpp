#include "shell/PrzyciskiGlowne.h"

#include "reports/framework/OpisTypuSprawozdania.h"

namespace PrzyciskiGlowne {

bool DaneUprawnien::prawo(const QString &opcja, const QString &typ) const
{
    return Users::WartoscUprawnienia(prawa, QStringLiteral("Uprawnienia"), opcja, typ);
}

bool DaneUprawnien::mp(const QString &typ) const
{
    return prawo(QStringLiteral("Modyfikacja"), typ) || prawo(QStringLiteral("Przeglądanie"), typ);
}

namespace {

const QString modyfikacja = QStringLiteral("Modyfikacja");
const QString przegladanie = QStringLiteral("Przeglądanie");
const QString administrator = QStringLiteral("Administrator");
const QString inicjalizacja = QStringLiteral("Inicjalizacja okresu spr.");
const QString wysylka = QStringLiteral("Wysyłka");
const QString wczytywanie = QStringLiteral("Wczytywanie danych");

StanPrzycisku wlacz(bool w)
{
    return {w, std::nullopt};
}

// The enabling rule of a report launcher, given the launcher's type.
using RegulaTypu = std::function<StanPrzycisku(const DaneUprawnien &, const QString &typ)>;

// A report of the unit's own: MP(type) and T(type), and a unit group only with SprGrupy.
StanPrzycisku raport(const DaneUprawnien &d, const QString &typ)
{
    return wlacz(d.mp(typ) && d.t(typ) && (!d.grupa || d.sprGrupy));
}

// A report never made for a unit group.
StanPrzycisku raportBezGrup(const DaneUprawnien &d, const QString &typ)
{
    return wlacz(d.mp(typ) && d.t(typ) && !d.grupa);
}

Regula prawo(const QString &opcja)
{
    return [opcja](const DaneUprawnien &d) { return wlacz(d.prawo(opcja)); };
}

Regula przegladanieLubModyfikacja()
{
    return [](const DaneUprawnien &d) { return wlacz(d.prawo(przegladanie) || d.prawo(modyfikacja)); };
}

// The balance-sheet tab: the unit's balance sheet, the group's.
StanPrzycisku bilansJednostki(const DaneUprawnien &d, const QString &typ) { return wlacz(d.mp(typ) && d.t(typ) && !d.grupa); }
StanPrzycisku bilansLaczny(const DaneUprawnien &d, const QString &typ) { return wlacz(d.mp(typ) && d.t(typ) && d.grupa); }
StanPrzycisku grupyBilansu(const DaneUprawnien &d) { return wlacz(d.mp("BILL") && d.t("BILL")); }
StanPrzycisku pozycjeBilansu(const DaneUprawnien &d) { return wlacz(d.mp("BILJ") && d.t("BILJ")); }

ArgumentyOtwarcia czastkowe()
{
    ArgumentyOtwarcia a;
    a.czastkowe = -1;
    return a;
}

ArgumentyOtwarcia typu(const char *typ)
{
    ArgumentyOtwarcia a;
    a.typ = QString::fromLatin1(typ);
    return a;
}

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
    auto dodaj = [&t](Przycisk p) -> Przycisk & {
        t.append(std::move(p));
        return t.last();
    };
    // One report launcher: the opener its type's family declares
    // (OpisTypuSprawozdania::otwieracz), called with (0, 0[, -1]) wrapped in R,
    // in the logout list; its rule is given the type.
    auto raportTypu = [&](const char *kontrolka, const char *napis, Z z, const char *typ, RegulaTypu r,
                          ArgumentyOtwarcia a = {}) -> Przycisk & {
        Przycisk p;
        p.kontrolka = QString::fromLatin1(kontrolka);
        p.napis = QString::fromUtf8(napis);
        p.zakladka = z;
        p.typOtwieracza = QString::fromLatin1(typ);
        p.argumenty = a;
        p.opakowania = R;
        p.wylaczanyPrzyWylogowaniu = true;
        p.regula = [r = std::move(r), t = p.typOtwieracza](const DaneUprawnien &d) { return r(d, t); };
        return dodaj(std::move(p));
    };
    // A plan report's launcher: a current report's PODTYP goes with it.
    auto raportPlanu = [&](const char *kontrolka, const char *napis, Z z, const char *typ, RegulaTypu r) -> Przycisk & {
        Przycisk &p = raportTypu(kontrolka, napis, z, typ, std::move(r));
        p.zPodtypem = true;
        return p;
    };
    // A balance sheet's launcher: its opener serves both and is given the type.
    auto bilans = [&](const char *kontrolka, const char *typ, RegulaTypu r) -> Przycisk & {
        return raportTypu(kontrolka, "Bilans", Z::Bilans, typ, std::move(r), typu(typ));
    };
    auto narzedzie = [&](const char *kontrolka, const char *napis, Z z, const QString &otwieracz, unsigned opakowania,
                         Regula r, bool wylaczany) -> Przycisk & {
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
    raportTypu("BtnInpD", "&Dochody", Z::Sprawozdania, "D", raport, czastkowe());
    raportTypu("BtnInpW", "&Wydatki", Z::Sprawozdania, "W", raport, czastkowe());
    // The forms before and from 2008 are two declarations of the type.
    raportTypu("BtnInpZ", "&Zobowiązania", Z::Sprawozdania, "Z", raport).typNowychFormularzy = QStringLiteral("Z");
    raportTypu("BtnInpN", "Należności", Z::Sprawozdania, "N", raport).typNowychFormularzy = QStringLiteral("N");
    // "Doch. podatk.": the common rule enables it; its visibility follows
    // except for JST 10381, where it is left as it is.
    raportTypu("BtnInpP", "Doch. &podatk.", Z::Sprawozdania, "P", [](const DaneUprawnien &d, const QString &typ) {
        StanPrzycisku s = raport(d, typ);
        if (!d.jst10381)
            s.widoczny = s.wlaczony;
        return s;
    });
    raportTypu("BtnInpU", "Doch. &utrac.", Z::Sprawozdania, "U", [](const DaneUprawnien &d, const QString &typ) {
        const bool w = d.mp(typ) && d.t(typ) && !d.grupa;
        return StanPrzycisku{w, w};
    });
    raportTypu("btnInpWS", "Rb-WS", Z::Sprawozdania, "WS", [](const DaneUprawnien &d, const QString &typ) {
        return wlacz(d.mp(typ) && d.t(typ) && !d.okresOd2017_12 && (!d.grupa || d.sprGrupy));
    });
    raportTypu("BtnInpRbST", "Rb-S&T", Z::Sprawozdania, "ST", raport);
    raportTypu("klawiszRbUN", "Rb-UN", Z::Sprawozdania, "UN", raport);
    raportTypu("klawiszRbUZ", "Rb-UZ", Z::Sprawozdania, "UZ", raport);
    raportTypu("btnInpnws", "NWS", Z::Sprawozdania, "NWS", raport);
    narzedzie("BtnOpenSpraw", "Otwórz sprawozdanie", Z::Sprawozdania, QString(), BezOpakowan,
              [](const DaneUprawnien &d) {
                  return wlacz((d.prawo(modyfikacja) || d.prawo(przegladanie)) && d.t("D") && !d.grupa);
              },
              true);
    narzedzie("btnZestPor", "Zestawienia porównawcze", Z::Sprawozdania, QStringLiteral("PorownajOkresyJB.PokazPorownajOkresy"),
              BezOpakowan, {}, false);
    narzedzie("Button2", "Sumy grupowych", Z::Sprawozdania, sumyGrupowe, BezOpakowan, {}, false);

    // ---- Rb-3x, 50, 27ZZ,ZN
    raportPlanu("BtnInpRb30", "Rb-30", Z::Rb3x, "RB30", raport);
    raportPlanu("BtnInpRb31", "Rb-31", Z::Rb3x, "RB31", raport);
    raportPlanu("BtnInpRb32", "Rb-32", Z::Rb3x, "RB32", [](const DaneUprawnien &d, const QString &typ) {
        return wlacz(d.mp(typ) && d.t(typ) && !d.grupa && !d.wzor2005Rb32);
    });
    raportPlanu("BtnInpRb33", "Rb-33", Z::Rb3x, "RB33", raport);
    raportPlanu("BtnInpRb34", "Rb-34", Z::Rb3x, "RB34", [](const DaneUprawnien &d, const QString &typ) {
        return wlacz(d.mp(typ) && d.t(typ) && (!d.grupa || d.sprGrupy) && d.wzor2005Rb34);
    });
    raportPlanu("BtnInpRb50", "Rb-50", Z::Rb3x, "RB50", raport);
    raportPlanu("BtnInpRb27ZZ", "Rb-27ZZ", Z::Rb3x, "RBZZ", raport);
    raportTypu("BtnInpZN", "Rb-ZN", Z::Rb3x, "ZN", raport);
    narzedzie("BtnPlanSpraw", "Wykaz sprawozdań", Z::Rb3x, wykazSprawozdan, K | R,
              [](const DaneUprawnien &d) {
                  return wlacz(d.prawo(inicjalizacja) && (d.t("RB30") || d.t("RB50")) && (!d.grupa || d.sprGrupy)
                               && d.jednostkaEdytowalna);
              },
              true);
    narzedzie("btnDrukZbiorowek", "Wydruk zbiorówek", Z::Rb3x, QStringLiteral("fmRBZestawJB.PokazZestawieniaZbiorcze"),
              BezOpakowan, {}, false);

    // ---- Dług publiczny
    raportPlanu("BtnInpPRBZ", "&Zobowiązania", Z::DlugPubliczny, "PRBZ", raportBezGrup);
    raportPlanu("BtnInpPRBN", "Należności", Z::DlugPubliczny, "PRBN", raportBezGrup);
    narzedzie("BtnPlanSprawDl", "Wykaz sprawozdań", Z::DlugPubliczny, wykazSprawozdan, K | R,
              [](const DaneUprawnien &d) {
                  return wlacz(d.prawo(inicjalizacja) && (d.t("PRBZ") || d.t("PRBN")) && !d.grupa);
              },
              true);

    // ---- Bilans
    bilans("bttnInpBilJ", "BILJ", bilansJednostki).grupa = bilansJ;
    narzedzie("btnPozBil", "Pozycje bilansu", Z::Bilans, QStringLiteral("fmBilPozJB.EdytujPozycjeBilansu"), K, pozycjeBilansu, true)
        .argumenty = typu("BILJ");
    t.last().grupa = bilansJ;
    {
        Przycisk &p = bilans("bttnInpBilL", "BILL", bilansLaczny);
        p.grupa = bilansL;
        p.opakowania = K | R;
    }
    narzedzie("btnZarzGrp", "Grupy JB", Z::Bilans, grupyJB, K | R, grupyBilansu, true).grupa = bilansL;
    {
        Przycisk &p = narzedzie("btnBilMap", "Mapowanie", Z::Bilans, QStringLiteral("fmBilMapJB.PokazMapowanieBilansu"), K, {}, false);
        p.grupa = bilansL;
        p.ukrytyNaStarcie = true;
    }
    raportTypu("BtnInpZS", "R-k zysków i &strat", Z::Bilans, "ZS", raport);
    raportTypu("BtnInpFJ", "zmiany w funduszu jedn.", Z::Bilans, "FJ", raport);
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
    narzedzie("btnSlownikSC", "Słownik Spr Cząstkowych", Z::Narzedzia, QStringLiteral("fmSlownikSprCzast.PokazSlownikSprCzast"),
              BezOpakowan, [](const DaneUprawnien &d) { return StanPrzycisku{std::nullopt, d.czastkowe}; }, false);
    narzedzie("btnGrupowe", "Sumy grupowych", Z::Narzedzia, sumyGrupowe, BezOpakowan, {}, false);
    // The recount itself belongs to the verification engine, which registers it;
    // it rebuilds the unit list when it ends.
    narzedzie("btnPrzeliczBledy", "Przelicz \r\nbłędy", Z::Narzedzia, QStringLiteral("PrzeliczBledy"), R,
              prawo(modyfikacja), true).grupa = grupaBledow;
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
    narzedzie("BtnWymDan", "Zarządzanie Jednostkami", Z::Zarzadzanie, QStringLiteral("fmZarzadzJB.ZarzadzanieJednostkami"),
              K | R | A, prawo(administrator), true);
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
    narzedzie("ChangePassBtn", "Zmiana hasła", Z::Zarzadzanie, QString(), BezOpakowan,
              [](const DaneUprawnien &) { return wlacz(true); }, true)
        .podpowiedz = QStringLiteral("Zmiana hasła");

    // ---- header and bottom panel
    {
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
    static const QList<Przycisk> t = zbudujTabele();
    return t;
}

const Przycisk *Znajdz(const QString &kontrolka)
{
    for (const Przycisk &p : Przyciski())
        if (p.kontrolka == kontrolka)
            return &p;
    return nullptr;
}

QString Otwieracz(const Przycisk &p, bool okresNowychFormularzy)
{
    if (p.typOtwieracza.isEmpty())
        return p.otwieracz;
    const OpisTypuSprawozdania *opis = TypySprawozdan::Opis(p.typOtwieracza, okresNowychFormularzy);
    return opis ? opis->otwieracz : QString();
}

bool WlasnaAkcja(const Przycisk &p)
{
    return p.otwieracz.isEmpty() && p.typOtwieracza.isEmpty();
}

const QList<Dyspozycja> &TabelaDyspozycji()
{
    static const QList<Dyspozycja> t = [] {
        QList<Dyspozycja> l;
        for (const Przycisk &p : Przyciski())
            if (!p.typOtwieracza.isEmpty())
                l.append({p.typOtwieracza, p.kontrolka, p.zPodtypem});
        return l;
    }();
    return t;
}

const Dyspozycja *DyspozycjaTypu(const QString &typ)
{
    for (const Dyspozycja &d : TabelaDyspozycji())
        if (d.typ == typ)
            return &d;
    return nullptr;
}

UstawieniaOkna Uprawnienia(const DaneUprawnien &d)
{
    UstawieniaOkna u;
    u.eksportXlsx = d.eksportXlsx;
    if (!d.zalogowany)
        return u;
    for (const Przycisk &p : Przyciski())
        if (p.regula)
            u.przyciski.insert(p.kontrolka, p.regula(d));
    // The balance-sheet tab is shown when any of its four launchers is enabled.
    u.zakladkaBilans = false;
    for (const char *k : {"bttnInpBilJ", "bttnInpBilL", "btnZarzGrp", "btnPozBil"})
        u.zakladkaBilans = u.zakladkaBilans || u.przyciski.value(QLatin1String(k)).wlaczony.value_or(false);
    u.przyciski.insert(QStringLiteral("btnBilWeryf"), wlacz(u.zakladkaBilans && d.prawo(przegladanie)));
    if (!u.eksportXlsx && d.wk12pk61)
        u.eksportXlsx = true;
    return u;
}

QStringList WylaczanePrzyciski()
{
    QStringList l;
    for (const Przycisk &p : Przyciski())
        if (p.wylaczanyPrzyWylogowaniu)
            l << p.kontrolka;
    return l;
}

bool WidocznyRbZN(const QString &rok)
{
    return rok.compare(QLatin1String("10")) >= 0;
}

} // namespace PrzyciskiGlowne
