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

// A report of the unit's own: MP(type) and T(type), and a unit group only with SprGrupy.
Regula raport(const QString &typ)
{
    return [typ](const DaneUprawnien &d) { return wlacz(d.mp(typ) && d.t(typ) && (!d.grupa || d.sprGrupy)); };
}

// A report never made for a unit group.
Regula raportBezGrup(const QString &typ)
{
    return [typ](const DaneUprawnien &d) { return wlacz(d.mp(typ) && d.t(typ) && !d.grupa); };
}

Regula prawo(const QString &opcja)
{
    return [opcja](const DaneUprawnien &d) { return wlacz(d.prawo(opcja)); };
}

Regula przegladanieLubModyfikacja()
{
    return [](const DaneUprawnien &d) { return wlacz(d.prawo(przegladanie) || d.prawo(modyfikacja)); };
}

// The balance-sheet tab.
StanPrzycisku bilansJednostki(const DaneUprawnien &d) { return wlacz(d.mp("BILJ") && d.t("BILJ") && !d.grupa); }
StanPrzycisku bilansLaczny(const DaneUprawnien &d) { return wlacz(d.mp("BILL") && d.t("BILL") && d.grupa); }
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
    // in the logout list.
    auto raportTypu = [&](const char *kontrolka, const char *napis, Z z, const char *typ, Regula r,
                          ArgumentyOtwarcia a = {}) -> Przycisk & {
        Przycisk p;
        p.kontrolka = QString::fromLatin1(kontrolka);
        p.napis = QString::fromUtf8(napis);
        p.zakladka = z;
        p.typOtwieracza = QString::fromLatin1(typ);
        p.argumenty = a;
        p.opakowania = R;
        p.wylaczanyPrzyWylogowaniu = true;
        p.regula = std::move(r);
        return dodaj(std::move(p));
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
    raportTypu("BtnInpD", "&Dochody", Z::Sprawozdania, "D", raport("D"), czastkowe());
    raportTypu("BtnInpW", "&Wydatki", Z::Sprawozdania, "W", raport("W"), czastkowe());
    // The forms before and from 2008 are two declarations of the type.
    raportTypu("BtnInpZ", "&Zobowiązania", Z::Sprawozdania, "Z", raport("Z")).typNowychFormularzy = QStringLiteral("Z");
    raportTypu("BtnInpN", "Należności", Z::Sprawozdania, "N", raport("N")).typNowychFormularzy = QStringLiteral("N");
    // "Doch. podatk.": the common rule enables it; its visibility follows
    // except for JST 10381, where it is left as it is.
    raportTypu("BtnInpP", "Doch. &podatk.", Z::Sprawozdania, "P", [](const DaneUprawnien &d) {
        StanPrzycisku s = raport("P")(d);
        if (!d.jst10381)
            s.widoczny = s.wlaczony;
        return s;
    });
    raportTypu("BtnInpU", "Doch. &utrac.", Z::Sprawozdania, "U", [](const DaneUprawnien &d) {
        const bool w = d.mp("U") && d.t("U") && !d.grupa;
        return StanPrzycisku{w, w};
    });
    raportTypu("btnInpWS", "Rb-WS", Z::Sprawozdania, "WS", [](const DaneUprawnien &d) {
        return wlacz(d.mp("WS") && d.t("WS") && !d.okresOd2017_12 && (!d.grupa || d.sprGrupy));
    });
    raportTypu("BtnInpRbST", "Rb-S&T", Z::Sprawozdania, "ST", raport("ST"));
    raportTypu("klawiszRbUN", "Rb-UN", Z::Sprawozdania, "UN", raport("UN"));
    raportTypu("klawiszRbUZ", "Rb-UZ", Z::Sprawozdania, "UZ", raport("UZ"));
    raportTypu("btnInpnws", "NWS", Z::Sprawozdania, "NWS", raport("NWS"));
    narzedzie("BtnOpenSpraw", "Otwórz sprawozdanie", Z::Sprawozdania, QString(), BezOpakowan,
              [](const DaneUprawnien &d) {
                  return wlacz((d.prawo(modyfikacja) || d.prawo(przegladanie)) && d.t("D") && !d.grupa);
              },
              true);
    narzedzie("btnZestPor", "Zestawienia porównawcze", Z::Sprawozdania, QStringLiteral("PorownajOkresyJB.PokazPorownajOkresy"),
              BezOpakowan, {}, false);
    narzedzie("Button2", "Sumy grupowych", Z::Sprawozdania, sumyGrupowe, BezOpakowan, {}, false);

    // ---- Rb-3x, 50, 27ZZ,ZN
    raportTypu("BtnInpRb30", "Rb-30", Z::Rb3x, "RB30", raport("RB30"));
    raportTypu("BtnInpRb31", "Rb-31", Z::Rb3x, "RB31", raport("RB31"));
    raportTypu("BtnInpRb32", "Rb-32", Z::Rb3x, "RB32", [](const DaneUprawnien &d) {
        return wlacz(d.mp("RB32") && d.t("RB32") && !d.grupa && !d.wzor2005Rb32);
    });
    raportTypu("BtnInpRb33", "Rb-33", Z::Rb3x, "RB33", raport("RB33"));
    raportTypu("BtnInpRb34", "Rb-34", Z::Rb3x, "RB34", [](const DaneUprawnien &d) {
        return wlacz(d.mp("RB34") && d.t("RB34") && (!d.grupa || d.sprGrupy) && d.wzor2005Rb34);
    });
    raportTypu("BtnInpRb50", "Rb-50", Z::Rb3x, "RB50", raport("RB50"));
    raportTypu("BtnInpRb27ZZ", "Rb-27ZZ", Z::Rb3x, "RBZZ", raport("RBZZ"));
    raportTypu("BtnInpZN", "Rb-ZN", Z::Rb3x, "ZN", raport("ZN"));
    narzedzie("BtnPlanSpraw", "Wykaz sprawozdań", Z::Rb3x, wykazSprawozdan, K | R,
              [](const DaneUprawnien &d) {
                  return wlacz(d.prawo(inicjalizacja) && (d.t("RB30") || d.t("RB50")) && (!d.grupa || d.sprGrupy)
                               && d.jednostkaEdytowalna);
              },
              true);
    narzedzie("btnDrukZbiorowek", "Wydruk zbiorówek", Z::Rb3x, QStringLiteral("fmRBZestawJB.PokazZestawieniaZbiorcze"),
              BezOpakowan, {}, false);

    // ---- Dług publiczny
    raportTypu("BtnInpPRBZ", "&Zobowiązania", Z::DlugPubliczny, "PRBZ", raportBezGrup("PRBZ"));
    raportTypu("BtnInpPRBN", "Należności", Z::DlugPubliczny, "PRBN", raportBezGrup("PRBN"));
    narzedzie("BtnPlanSprawDl", "Wykaz sprawozdań", Z::DlugPubliczny, wykazSprawozdan, K | R,
              [](const DaneUprawnien &d) {
                  return wlacz(d.prawo(inicjalizacja) && (d.t("PRBZ") || d.t("PRBN")) && !d.grupa);
              },
              true);

    // ---- Bilans
    raportTypu("bttnInpBilJ", "Bilans", Z::Bilans, "BILJ", bilansJednostki, typu("BILJ")).grupa = bilansJ;
    narzedzie("btnPozBil", "Pozycje bilansu", Z::Bilans, QStringLiteral("fmBilPozJB.EdytujPozycjeBilansu"), K, pozycjeBilansu, true)
        .argumenty = typu("BILJ");
    t.last().grupa = bilansJ;
    {
        Przycisk &p = raportTypu("bttnInpBilL", "Bilans", Z::Bilans, "BILL", bilansLaczny, typu("BILL"));
        p.grupa = bilansL;
        p.opakowania = K | R;
    }
    narzedzie("btnZarzGrp", "Grupy JB", Z::Bilans, grupyJB, K | R, grupyBilansu, true).grupa = bilansL;
    {
        Przycisk &p = narzedzie("btnBilMap", "Mapowanie", Z::Bilans, QStringLiteral("fmBilMapJB.PokazMapowanieBilansu"), K, {}, false);
        p.grupa = bilansL;
        p.ukrytyNaStarcie = true;
    }
    raportTypu("BtnInpZS", "R-k zysków i &strat", Z::Bilans, "ZS", raport("ZS"));
    raportTypu("BtnInpFJ", "zmiany w funduszu jedn.", Z::Bilans, "FJ", raport("FJ"));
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
    static const QList<Dyspozycja> t = {
        {"D", "BtnInpD", false},         {"W", "BtnInpW", false},           {"ST", "BtnInpRbST", false},
        {"N", "BtnInpN", false},         {"Z", "BtnInpZ", false},           {"P", "BtnInpP", false},
        {"U", "BtnInpU", false},         {"RB30", "BtnInpRb30", true},      {"RB31", "BtnInpRb31", true},
        {"RB32", "BtnInpRb32", true},    {"RB33", "BtnInpRb33", true},      {"RB34", "BtnInpRb34", true},
        {"RB50", "BtnInpRb50", true},    {"RBZZ", "BtnInpRb27ZZ", true},    {"PRBN", "BtnInpPRBN", true},
        {"PRBZ", "BtnInpPRBZ", true},    {"BILJ", "bttnInpBilJ", false},    {"BILL", "bttnInpBilL", false},
        {"ZS", "BtnInpZS", false},       {"FJ", "BtnInpFJ", false},         {"WS", "btnInpWS", false},
        {"NWS", "btnInpnws", false},     {"UN", "klawiszRbUN", false},      {"UZ", "klawiszRbUZ", false},
        {"ZN", "BtnInpZN", false},
    };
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
