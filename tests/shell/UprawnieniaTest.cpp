// The main window's rules as plain functions: the enabling of the
// launchers, the dispatch table, the current-report tab filters and names,
// and the unit list's statement.
#include "core/Users.h"
#include "shell/ListaJednostek.h"
#include "shell/OknoTypow.h"
#include "shell/PrzyciskiGlowne.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/TypyTestowe.h"

#include <QSet>
#include <gtest/gtest.h>
#include <functional>

namespace {

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// ---- the enabling rules -------------------------------------------------------------------------

using PrzyciskiGlowne::DaneUprawnien;
using PrzyciskiGlowne::StanPrzycisku;

// Report codes owed in the base case. U, RB31 and RB32 are left out on purpose for the tables
// below: the base case expects BtnInpU, BtnInpRb31 and BtnInpRb32 disabled, and a case that needs
// one of them inserts its code first. WS is in the list, yet btnInpWS is expected disabled,
// because being owed is not enough when the period is past the type's last day.
const QStringList typyKwartalu4 = {"D", "W", "NWS", "Z", "N", "ZN", "RB30", "RB33", "RB34", "RB50", "RBZZ", "PRBN", "PRBZ",
                                   "P", "ST", "WS", "UN", "UZ", "BILJ", "ZS", "FJ", "BILL"};

// A user with every right, in the last quarter of 2019.
DaneUprawnien wszystko()
{
    // Each call builds a new value, so a case can change its copy without touching the next one.
    // Fields not set here keep their defaults, and the tables rely on that: the base stands for a
    // single editable unit, and cases turn grupa, jst10381, wk12pk61 or czastkowe on, or
    // jednostkaEdytowalna off.
    DaneUprawnien d;
    d.zalogowany = true;
    // Rights are text values, "Tak" or "Nie", under a group and a name. The names hold Polish
    // letters, so they must go through fromUtf8; read as Latin-1 they would become different keys
    // and the right would not be found.
    for (const char *o : {"Administrator", "Modyfikacja", "Przeglądanie", "Usuwanie sprawozdań", "Zamykanie sprawozdań",
                          "Inicjalizacja okresu spr.", "Wysyłka", "Wczytywanie danych", "Funkcje specjalne", "Wszystkie JB",
                          "Wszystkie sprawozdania"})
        d.prawa.Ustaw(QStringLiteral("Uprawnienia"), QString::fromUtf8(o), QStringLiteral("Tak"));
    d.typyOkresu = QSet<QString>(typyKwartalu4.cbegin(), typyKwartalu4.cend());
    d.sprGrupy = true;
    d.otago = true;
    // This day lies after the last period of Rb-WS and of Rb-32 and after the first of Rb-34, so
    // in the base case the date rules close the first two and leave the third open.
    d.koniecOkresu = QDate(2019, 12, 31);
    return d;
}

// Folds three answers into false: a control missing from the map, a control whose rule sets no
// enabling, and one set to false. It suits questions about what is usable; where the difference
// matters the tables compare the optional itself.
bool wlaczony(const PrzyciskiGlowne::UstawieniaOkna &u, const char *k)
{
    return u.przyciski.value(QLatin1String(k)).wlaczony.value_or(false);
}

// The report launchers of the unit's own reports.
const char *const raportowe[] = {"BtnInpD", "BtnInpW", "BtnInpZ", "BtnInpN", "BtnInpP", "BtnInpU", "btnInpWS", "BtnInpRbST",
                                 "klawiszRbUN", "klawiszRbUZ", "btnInpnws", "BtnInpRb30", "BtnInpRb31", "BtnInpRb32",
                                 "BtnInpRb33", "BtnInpRb34", "BtnInpRb50", "BtnInpRb27ZZ", "BtnInpZN", "BtnInpPRBZ",
                                 "BtnInpPRBN", "bttnInpBilJ", "bttnInpBilL", "BtnInpZS", "BtnInpFJ", "btnZarzGrp", "btnPozBil",
                                 "BtnOpenSpraw"};

TEST(RegulyPrzyciskow, EnablingRulesAsOneTable)
{
    // The rules take a launcher's type from the declared types, so this must come before
    // Uprawnienia is called. Without it the report launchers would come out disabled whatever the
    // case grants.
    ZadeklarujOknoTypow();
    const struct {
        const char *opis;
        std::function<void(DaneUprawnien &)> zmien;
        QHash<QString, bool> wlaczone;      // expected enabled (only those listed)
        QHash<QString, bool> widoczne;      // expected visible where a rule sets it
    } przypadki[] = {
        {"everything granted, a unit", [](DaneUprawnien &) {},
         {{"BtnInpD", true}, {"BtnInpW", true}, {"BtnOpenSpraw", true}, {"bttnInpBilJ", true}, {"bttnInpBilL", false},
          {"btnZarzGrp", true}, {"btnPozBil", true}, {"btnBilWeryf", true}, {"BtnInpRb31", false}, {"BtnInpRb32", false},
          {"btnInpWS", false}, {"BtnInpU", false}, {"BtnPlanSpraw", true}, {"BtnPlanSprawDl", true}, {"UserButton", true},
          {"BtnExpO", true}, {"ChangePassBtn", true}, {"BtnGrpJB", true}},
         {{"BtnInpU", false}, {"BtnInpP", true}, {"BtnExpO", true}, {"btnFunSpec", true}, {"BtnGrpJB", true}, {"btnSlownikSC", false}}},
        {"the year 2003: lost income owed", [](DaneUprawnien &d) { d.typyOkresu.insert("U"); }, {{"BtnInpU", true}},
         {{"BtnInpU", true}}},
        {"a group with group sums",
         [](DaneUprawnien &d) { d.grupa = true; },
         {{"BtnInpD", true}, {"BtnInpW", true}, {"BtnInpRb30", true}, {"BtnInpRb34", true}, {"BtnInpRb32", false},
          {"BtnInpPRBZ", false}, {"BtnInpPRBN", false}, {"BtnOpenSpraw", false}, {"bttnInpBilJ", false}, {"bttnInpBilL", true},
          {"BtnPlanSprawDl", false}, {"BtnPlanSpraw", true}},
         {}},
        {"a group without group sums",
         [](DaneUprawnien &d) {
             d.grupa = true;
             d.sprGrupy = false;
             d.typyOkresu.insert("U");
         },
         {{"bttnInpBilL", true}, {"btnZarzGrp", true}, {"btnPozBil", true}},
         {{"BtnGrpJB", false}}},
        {"before the Rb-WS cut-off and the 2006 Rb-32 form",
         [](DaneUprawnien &d) {
             // The last day on which Rb-32 is still open, also before the end of Rb-WS and after
             // the start of Rb-34. RB32 has to be added as well, since the base does not owe it
             // and a launcher needs both an owed type and a fitting period.
             d.koniecOkresu = QDate(2005, 12, 31);
             d.typyOkresu.insert("RB32");
         },
         {{"btnInpWS", true}, {"BtnInpRb32", true}, {"BtnInpRb34", true}},
         {}},
        {"Rb-34 before its 2005 form", [](DaneUprawnien &d) { d.koniecOkresu = QDate(2005, 3, 31); }, {{"BtnInpRb34", false}}, {}},
        {"tax income not owed: hidden", [](DaneUprawnien &d) { d.typyOkresu.remove("P"); }, {{"BtnInpP", false}},
         {{"BtnInpP", false}}},
        {"JST 10381 keeps the tax-income button's visibility",
         [](DaneUprawnien &d) {
             // Removing P disables the launcher here just as in the previous case; jst10381 has no
             // influence on enabling.
             d.typyOkresu.remove("P");
             d.jst10381 = true;
         },
         {{"BtnInpP", false}}, {}},
        {"a unit no longer editable has no plan list", [](DaneUprawnien &d) { d.jednostkaEdytowalna = false; },
         {{"BtnPlanSpraw", false}}, {}},
        {"no dispatch right, no external export",
         [](DaneUprawnien &d) {
             d.prawa.Ustaw("Uprawnienia", "Wysyłka", "Nie");
             d.otago = false;
         },
         {{"BtnExportWyp", false}, {"BtnExpO", false}},
         {{"BtnExpO", false}}},
        {"only viewing",
         [](DaneUprawnien &d) {
             // The base has already granted these, so they are withdrawn by overwriting them with
             // "Nie". The viewing right stays, which is why the report launchers, printing and the
             // parameters remain usable while editing, user administration and opening a new
             // quarter do not.
             for (const char *o : {"Administrator", "Modyfikacja", "Inicjalizacja okresu spr.", "Funkcje specjalne"})
                 d.prawa.Ustaw("Uprawnienia", QString::fromUtf8(o), "Nie");
         },
         {{"BtnInpD", true}, {"DrukSpraw", true}, {"btnKontrolaZip", true}, {"btnParam", true}, {"BtnKlasyfB", false},
          {"btnPrzeliczBledy", false}, {"UserButton", false}, {"BtnWymDan", false}, {"BtnAddKwart", false},
          {"BtnAddKwart2", false}, {"BtnPlanSpraw", false}},
         {{"btnFunSpec", false}}},
        {"report types limited to revenue",
         [](DaneUprawnien &d) {
             // Without the general right, each type needs its own entry under "Sprawozdania". D
             // has one and stays enabled; W is owed just the same but has none, so it is disabled.
             // A single permitted type is enough to keep BtnOpenSpraw.
             d.prawa.Ustaw("Uprawnienia", "Wszystkie sprawozdania", "Nie");
             d.prawa.Ustaw("Sprawozdania", "D", "Tak");
         },
         {{"BtnInpD", true}, {"BtnInpW", false}, {"bttnInpBilJ", false}, {"btnBilWeryf", false}, {"BtnOpenSpraw", true}},
         {}},
        {"no balance-sheet types: the tab goes",
         [](DaneUprawnien &d) {
             // Both codes must go: with one of them left, a launcher of the balance sheet tab
             // could stay enabled and keep the tab. BtnInpZS stays enabled and still does not
             // count towards the tab.
             d.typyOkresu.remove("BILJ");
             d.typyOkresu.remove("BILL");
         },
         {{"bttnInpBilJ", false}, {"bttnInpBilL", false}, {"btnZarzGrp", false}, {"btnPozBil", false}, {"btnBilWeryf", false},
          {"BtnInpZS", true}},
         {}},
        {"partial reports shown", [](DaneUprawnien &d) { d.czastkowe = true; }, {}, {{"btnSlownikSC", true}}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        DaneUprawnien d = wszystko();
        p.zmien(d);
        const auto u = PrzyciskiGlowne::Uprawnienia(d);
        for (auto it = p.wlaczone.cbegin(); it != p.wlaczone.cend(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            // Asked first because value() on a missing name returns a default state, and the
            // comparison below would then report a wrong value instead of a missing control.
            // ASSERT leaves the whole test, so later cases do not run after such a failure.
            ASSERT_TRUE(u.przyciski.contains(it.key()));
            // Compared as optionals: a rule that sets nothing differs from an expected false, so
            // "disabled" has to be stated by the rules and not just left open.
            EXPECT_EQ(u.przyciski.value(it.key()).wlaczony, std::optional<bool>(it.value()));
        }
        for (auto it = p.widoczne.cbegin(); it != p.widoczne.cend(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            EXPECT_EQ(u.przyciski.value(it.key()).widoczny, std::optional<bool>(it.value()));
        }
        // Checked for every case, also those that list no balance sheet launcher: the tab is there
        // exactly when at least one of these four is enabled. With BILJ and BILL removed all four
        // are off and the flag must be false.
        EXPECT_EQ(u.zakladkaBilans, wlaczony(u, "bttnInpBilJ") || wlaczony(u, "bttnInpBilL") || wlaczony(u, "btnZarzGrp")
                                        || wlaczony(u, "btnPozBil"));
    }
}

TEST(RegulyPrzyciskow, AGroupWithoutGroupSumsKeepsOnlyTheCombinedBalanceSheet)
{
    // The point is that belonging to a group without sums is the sole reason for disabling. Every
    // other reason is therefore taken away: full rights, the three codes missing from the base
    // added, and a period in which Rb-WS, Rb-32 and Rb-34 are all open.
    ZadeklarujOknoTypow();
    DaneUprawnien d = wszystko();
    d.grupa = true;
    d.sprGrupy = false;
    d.koniecOkresu = QDate(2005, 12, 31);
    d.typyOkresu.insert("U");
    d.typyOkresu.insert("RB31");
    d.typyOkresu.insert("RB32");
    const auto u = PrzyciskiGlowne::Uprawnienia(d);
    QStringList wlaczone;
    for (const char *k : raportowe)
        if (wlaczony(u, k))
            wlaczone << QLatin1String(k);
    // The whole list is compared, so one launcher too many fails as surely as one too few. The
    // names come in the order of raportowe; reordering that array means reordering this
    // expectation.
    EXPECT_EQ(wlaczone, QStringList({"bttnInpBilL", "btnZarzGrp", "btnPozBil"}));
}

// The rules the types declare: the periods a launcher opens its type in (at
// their very days, and a period whose end is unknown), the units it is made
// for, and which owed types make a planned-report list available.
TEST(RegulyPrzyciskow, WhatTheTypesDeclareDecidesTheirLaunchers)
{
    // Unlike the first table, this one varies dates and owed types around the limits that the
    // declarations carry, so the declarations must be in place before the first case.
    ZadeklarujOknoTypow();
    const struct {
        const char *opis;
        std::function<void(DaneUprawnien &)> zmien;
        QHash<QString, bool> wlaczone;
    } przypadki[] = {
        {"the last period of Rb-WS", [](DaneUprawnien &d) { d.koniecOkresu = QDate(2017, 11, 30); }, {{"btnInpWS", true}}},
        {"the first period without Rb-WS", [](DaneUprawnien &d) { d.koniecOkresu = QDate(2017, 12, 31); }, {{"btnInpWS", false}}},
        {"the last period of Rb-32",
         [](DaneUprawnien &d) {
             // This case and the next both add RB32 and differ in the date alone, so the change
             // from enabled to disabled can come from nothing but the type's last day.
             d.koniecOkresu = QDate(2005, 12, 31);
             d.typyOkresu.insert("RB32");
         },
         {{"BtnInpRb32", true}}},
        {"the first period without Rb-32",
         [](DaneUprawnien &d) {
             d.koniecOkresu = QDate(2006, 3, 31);
             d.typyOkresu.insert("RB32");
         },
         {{"BtnInpRb32", false}}},
        {"the first period of Rb-34", [](DaneUprawnien &d) { d.koniecOkresu = QDate(2005, 6, 30); }, {{"BtnInpRb34", true}}},
        {"the last period before Rb-34", [](DaneUprawnien &d) { d.koniecOkresu = QDate(2005, 6, 29); }, {{"BtnInpRb34", false}}},
        {"a period whose end is unknown counts as the earliest",
         [](DaneUprawnien &d) {
             // A default QDate is invalid. Taken as earlier than any limit, it passes an end date
             // and fails a start date: Rb-WS and Rb-32 open, Rb-34 does not, and D, which has no
             // limit, opens as usual.
             d.koniecOkresu = QDate();
             d.typyOkresu.insert("RB32");
         },
         {{"btnInpWS", true}, {"BtnInpRb32", true}, {"BtnInpRb34", false}, {"BtnInpD", true}}},
        {"a group with group sums: the group's reports but the unit-only ones",
         [](DaneUprawnien &d) {
             // U and RB32 are added and the date is one on which Rb-32 is open, so the launchers
             // expected disabled are owed and in period. What closes them is that their types are
             // not made for a group.
             d.grupa = true;
             d.typyOkresu.insert("U");
             d.typyOkresu.insert("RB32");
             d.koniecOkresu = QDate(2005, 12, 31);
         },
         {{"BtnInpZN", true}, {"BtnInpZS", true}, {"BtnInpU", false}, {"BtnInpRb32", false}, {"BtnInpPRBZ", false},
          {"bttnInpBilJ", false}, {"bttnInpBilL", true}, {"btnPozBil", true}, {"btnZarzGrp", true}}},
        {"a unit: no combined balance sheet", [](DaneUprawnien &) {}, {{"bttnInpBilL", false}, {"bttnInpBilJ", true}}},
        {"Rb-50 alone owed keeps the budget's plan list",
         [](DaneUprawnien &d) { d.typyOkresu.remove("RB30"); }, {{"BtnPlanSpraw", true}}},
        {"no Rb-30 nor Rb-50 owed: no budget plan list, Rb-33 and Rb-34 notwithstanding",
         [](DaneUprawnien &d) {
             // Either of the two codes keeps the list, as the previous case shows with RB50 alone,
             // so both are removed. RB33 and RB34 remain owed and do not bring it back.
             d.typyOkresu.remove("RB30");
             d.typyOkresu.remove("RB50");
         },
         {{"BtnPlanSpraw", false}, {"BtnInpRb33", true}, {"BtnPlanSprawDl", true}}},
        {"one of the debt by title owed keeps the debt's plan list",
         [](DaneUprawnien &d) { d.typyOkresu.remove("PRBZ"); }, {{"BtnPlanSprawDl", true}, {"BtnInpPRBZ", false}}},
        {"no debt by title owed: no debt plan list",
         [](DaneUprawnien &d) {
             // The same rule for the debt list: PRBN alone still kept it one case earlier, so PRBZ
             // and PRBN must both be gone.
             d.typyOkresu.remove("PRBZ");
             d.typyOkresu.remove("PRBN");
         },
         {{"BtnPlanSprawDl", false}, {"BtnPlanSpraw", true}}},
        {"the unit's balance sheet not owed: no positions", [](DaneUprawnien &d) { d.typyOkresu.remove("BILJ"); },
         {{"btnPozBil", false}, {"btnZarzGrp", true}}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        DaneUprawnien d = wszystko();
        p.zmien(d);
        const auto u = PrzyciskiGlowne::Uprawnienia(d);
        for (auto it = p.wlaczone.cbegin(); it != p.wlaczone.cend(); ++it)
            EXPECT_EQ(u.przyciski.value(it.key()).wlaczony, std::optional<bool>(it.value())) << it.key().toStdString();
    }
}

// A launcher whose type no family declares stays disabled (and opens nothing),
// its tool beside it too.
TEST(RegulyPrzyciskow, ALauncherOfAnUndeclaredTypeIsDisabled)
{
    // Needs an empty type registry, hence no declaring call here. Declarations still in force from
    // another test in the same process would make these expectations fail. All rights and owed
    // codes are granted, so the missing declaration is the only thing left to disable the
    // launchers.
    const auto u = PrzyciskiGlowne::Uprawnienia(wszystko());
    for (const char *k : {"BtnInpD", "BtnInpRb30", "bttnInpBilJ", "btnPozBil", "BtnPlanSpraw", "BtnPlanSprawDl"})
        EXPECT_EQ(u.przyciski.value(QLatin1String(k)).wlaczony, std::optional<bool>(false)) << k;
    // The launcher itself is found without any declaration, because the list of launchers is
    // separate from the types. What is missing is what the declaration supplies: its type, its
    // opener and its row in the dispatch table.
    const auto *d = PrzyciskiGlowne::Znajdz("BtnInpD");
    EXPECT_TRUE(PrzyciskiGlowne::Typ(*d).isEmpty());
    EXPECT_TRUE(PrzyciskiGlowne::Otwieracz(*d, true).isEmpty());
    EXPECT_FALSE(PrzyciskiGlowne::WlasnaAkcja(*d));
    EXPECT_TRUE(PrzyciskiGlowne::TabelaDyspozycji().isEmpty());
}

TEST(RegulyPrzyciskow, NothingIsEnabledWhileNobodyIsLoggedIn)
{
    // The types are declared and everything else is granted, so the empty result can come from the
    // login flag alone.
    ZadeklarujOknoTypow();
    DaneUprawnien d = wszystko();
    d.zalogowany = false;
    d.wk12pk61 = true;
    const auto u = PrzyciskiGlowne::Uprawnienia(d);
    // The map is empty, not filled with false. Code applying this result gets no instruction for
    // any button; it must not read it as a list of buttons to switch off.
    EXPECT_TRUE(u.przyciski.isEmpty());
    EXPECT_FALSE(u.zakladkaBilans);
}

TEST(RegulyPrzyciskow, OneInstallationAlwaysHasXlsxExport)
{
    // No types are declared, because the export flag does not depend on them. The two calls differ
    // in wk12pk61 alone.
    DaneUprawnien d = wszystko();
    EXPECT_FALSE(PrzyciskiGlowne::Uprawnienia(d).eksportXlsx);
    d.wk12pk61 = true;
    EXPECT_TRUE(PrzyciskiGlowne::Uprawnienia(d).eksportXlsx);
}

TEST(RegulyPrzyciskow, LogoutListAndRbZnVisibility)
{
    // The list is fixed: it takes no user data and needs no declared types. A new report launcher
    // added to raportowe has to appear in it too, or this test fails.
    const QStringList l = PrzyciskiGlowne::WylaczanePrzyciski();
    for (const char *k : raportowe)
        EXPECT_TRUE(l.contains(QLatin1String(k))) << k;
    for (const char *k : {"UserButton", "ChangePassBtn", "btnParam", "DrukSpraw", "BtnKlasyfB", "btnGrPar", "btnGrPZest",
                          "ButtonKolumnyParagrafow", "btnBilWeryf", "btnPrzeliczBledy", "btnZaznaczAll", "btnOdznaczAll",
                          "BtnWymDan", "BtnPlanSpraw", "BtnPlanSprawDl", "BtnAddKwart", "BtnAddKwart1", "BtnAddKwart2",
                          "BtnExportWyp", "BtnDyskiet", "BtnExpO", "btnKontrolaZip", "BtnGrpJB"})
        EXPECT_TRUE(l.contains(QLatin1String(k))) << k;
    // The launchers without a rule stay usable.
    for (const char *k : {"btnZestPor", "btnDrukZbiorowek", "btnHTTP", "Button2", "btnGrupowe", "Button3"})
        EXPECT_FALSE(l.contains(QLatin1String(k))) << k;
    // The limit lies between "09" and "10"; both neighbours are checked, with one value further
    // away on each side.
    EXPECT_FALSE(PrzyciskiGlowne::WidocznyRbZN("00"));
    EXPECT_FALSE(PrzyciskiGlowne::WidocznyRbZN("09"));
    EXPECT_TRUE(PrzyciskiGlowne::WidocznyRbZN("10"));
    EXPECT_TRUE(PrzyciskiGlowne::WidocznyRbZN("19"));
}

TEST(RegulyPrzyciskow, DispatchByTypeCode)
{
    ZadeklarujOknoTypow();
    const struct {
        const char *typ, *kontrolka;
        bool podtyp;
    } przypadki[] = {
        {"D", "BtnInpD", false},       {"RB31", "BtnInpRb31", true}, {"RBZZ", "BtnInpRb27ZZ", true},
        {"PRBZ", "BtnInpPRBZ", true},  {"BILL", "bttnInpBilL", false}, {"UZ", "klawiszRbUZ", false},
        {"NWS", "btnInpnws", false},   {"ZN", "BtnInpZN", false},
    };
    for (const auto &p : przypadki) {
        // The lookup goes from a type code to its control. The ASSERT guards the dereferences
        // below, and the last check of the loop makes sure that the named control really exists
        // among the launchers, so a dispatch cannot end at an unknown button.
        const auto d = PrzyciskiGlowne::DyspozycjaTypu(QLatin1String(p.typ));
        ASSERT_TRUE(d) << p.typ;
        EXPECT_EQ(d->kontrolka, QLatin1String(p.kontrolka));
        EXPECT_EQ(d->zPodtypem, p.podtyp);
        EXPECT_NE(PrzyciskiGlowne::Znajdz(d->kontrolka), nullptr);
    }
    // F has no launcher, although a tab of the current reports does accept that code. The second
    // check shows that codes are matched by case: "RB31" is found above, "rb31" is not.
    EXPECT_FALSE(PrzyciskiGlowne::DyspozycjaTypu("F"));
    EXPECT_FALSE(PrzyciskiGlowne::DyspozycjaTypu("rb31"));
    // The balance sheets go to one opener with their type codes; the receivables by period.
    const auto *bilJ = PrzyciskiGlowne::Znajdz("bttnInpBilJ");
    const auto *bilL = PrzyciskiGlowne::Znajdz("bttnInpBilL");
    // The parameter is a copy on purpose: UzupelnijOknoTypu completes it first, and only then is
    // it declared. In the other order the registry would receive the description without the
    // window's part.
    auto zadeklaruj = [](OpisTypuSprawozdania o) {
        UzupelnijOknoTypu(o);
        TypySprawozdan::Zadeklaruj(o);
    };
    // Both codes get the same opener, so the opener's name can no longer tell the two balance
    // sheets apart. The type in Argumenty does, which is checked below.
    for (const char *kod : {"BILJ", "BILL"})
        zadeklaruj({.kod = kod, .otwieracz = "InpBilJJB.OtworzSprawozdanie"});
    EXPECT_EQ(PrzyciskiGlowne::Otwieracz(*bilJ, true), "InpBilJJB.OtworzSprawozdanie");
    EXPECT_EQ(PrzyciskiGlowne::Otwieracz(*bilL, true), "InpBilJJB.OtworzSprawozdanie");
    // Every report launcher goes by its type, none names a form's opener itself.
    for (const auto &p : PrzyciskiGlowne::Przyciski())
        EXPECT_FALSE(p.otwieracz.endsWith(QLatin1String(".OtworzSprawozdanie"))) << p.kontrolka.toStdString();
    EXPECT_EQ(PrzyciskiGlowne::Argumenty(*bilJ).typ, "BILJ");
    EXPECT_EQ(PrzyciskiGlowne::Argumenty(*bilL).typ, "BILL");
    // The balance positions go by the unit's balance sheet and are given its type.
    const auto *pozycje = PrzyciskiGlowne::Znajdz("btnPozBil");
    // Here type and opener come from different places: BILJ decides whether the launcher is
    // enabled, while the opener is the launcher's own and not that of the BILJ declaration.
    // btnZarzGrp likewise depends on BILL, but passes no type on in its arguments.
    EXPECT_EQ(PrzyciskiGlowne::Typ(*pozycje), "BILJ");
    EXPECT_EQ(PrzyciskiGlowne::Argumenty(*pozycje).typ, "BILJ");
    EXPECT_EQ(PrzyciskiGlowne::Otwieracz(*pozycje, true), "fmBilPozJB.EdytujPozycjeBilansu");
    EXPECT_EQ(PrzyciskiGlowne::Typ(*PrzyciskiGlowne::Znajdz("btnZarzGrp")), "BILL");
    EXPECT_TRUE(PrzyciskiGlowne::Argumenty(*PrzyciskiGlowne::Znajdz("btnZarzGrp")).typ.isEmpty());
    // The receivables' two forms are two declarations of the type.
    zadeklaruj({.kod = "N", .do_ = QDate(2007, 12, 31), .otwieracz = "InpN2JB.OtworzSprawozdanie"});
    // The two periods meet without a gap or an overlap: the first form ends on 31 December 2007
    // and this one begins on the next day. The flag given to Otwieracz picks between them, true
    // for the later form and false for the earlier.
    zadeklaruj({.kod = "N", .od = QDate(2008, 1, 1), .otwieracz = "InpN21JB.OtworzSprawozdanie"});
    const auto *n = PrzyciskiGlowne::Znajdz("BtnInpN");
    EXPECT_EQ(PrzyciskiGlowne::Otwieracz(*n, true), "InpN21JB.OtworzSprawozdanie");
    EXPECT_EQ(PrzyciskiGlowne::Otwieracz(*n, false), "InpN2JB.OtworzSprawozdanie");
    EXPECT_EQ(PrzyciskiGlowne::Znajdz("BtnInpD")->argumenty.czastkowe, -1);
}

TEST(RegulyPrzyciskow, EveryLauncherOnceAndEveryCaptionSet)
{
    QSet<QString> nazwy;
    for (const auto &p : PrzyciskiGlowne::Przyciski()) {
        // Asked before the insert, because a set silently swallows a repeated name. Znajdz looks
        // launchers up by this name, so it has to be unique.
        EXPECT_FALSE(nazwy.contains(p.kontrolka)) << p.kontrolka.toStdString();
        nazwy.insert(p.kontrolka);
        EXPECT_FALSE(p.napis.isEmpty()) << p.kontrolka.toStdString();
    }
    // A lower limit, so that an empty or truncated table cannot pass by giving the loop nothing to
    // check.
    EXPECT_GE(nazwy.size(), 60);
}

// ---- the current reports -------------------------------------------------------------------------

// A declared type goes to its launcher's tab; a code without a launcher (a
// part, a form-less report, a historic balance sheet) by its letters; a code
// that merely reads like a part of another ("S", "J", none) is no statement.
TEST(BiezaceSprawozdania, TabFilters)
{
    ZadeklarujOknoTypow();
    using S = TListaJednostek::Strona;
    // Each row names codes the tab must show and codes it must hide; an empty second list means
    // that no refusal is checked there. On the Bilans tab grupa swaps the balance sheet: BILJ for
    // a unit, BILL for a group, with ZS and FJ shown in both.
    const struct {
        S strona;
        bool grupa;
        QStringList pokazane, ukryte;
    } przypadki[] = {
        {S::Sprawozdania, false, {"D", "W", "N", "Z", "P", "NWS", "ST", "WS", "UN", "UZ", "F", "NA", "N21"},
         {"RB34", "BILJ", "ZN", "ZS", "FJ", "PRBN", "RB30", "BILB", "BILS", "BILL"}},
        {S::Rb3x, false, {"RB30", "RB34", "RB50", "RBZZ", "ZN"}, {"D", "PRBN", "BILJ", "F", "ZS"}},
        {S::DlugPubliczny, false, {"PRBN", "PRBZ"}, {"RB30", "D", "ZN", "F"}},
        {S::WysylkaImport, false, {"D", "RB30", "PRBN", "BILJ", "ZS", "FJ", "ZN", "F"}, {"BILL", "BILB", "BILS"}},
        {S::Zarzadzanie, false, {"D", "BILL", "RB30"}, {}},
        {S::Bilans, false, {"BILJ", "ZS", "FJ"}, {"BILL", "D", "RB30", "BILB", "S", "J", ""}},
        {S::Bilans, true, {"BILL", "ZS", "FJ"}, {"BILJ", "D", "RB30", "BILS", "S", ""}},
        {S::WykazJednostek, false, {"D", "BILL", "RB30"}, {}},
        {S::Narzedzia, false, {"D", "BILL"}, {}},
    };
    for (const auto &p : przypadki) {
        // The tab is traced as its enum number. The two Bilans rows print the same number and
        // differ in grupa, so the failing code is needed to tell them apart.
        SCOPED_TRACE(int(p.strona));
        for (const QString &t : p.pokazane)
            EXPECT_TRUE(TListaJednostek::PrzyjmijTyp(p.strona, t, p.grupa)) << t.toStdString();
        for (const QString &t : p.ukryte)
            EXPECT_FALSE(TListaJednostek::PrzyjmijTyp(p.strona, t, p.grupa)) << t.toStdString();
    }
}

TEST(BiezaceSprawozdania, FullNames)
{
    ZadeklarujTypyTestowe();
    // The expected names show where each part goes: 801 after D-, 80101 after R-, S1 after S-,
    // Grupa: or Część: depending on the type, and the last one at the end. RB34 uses the first two
    // alone.
    const TListaJednostek::Plan plan{"801", "80101", "S1", "Zbiorcze"};
    const struct {
        const char *typ;
        bool zPlanem;
        const char *czastka;
        const char *wynik;
    } przypadki[] = {
        {"RB34", true, "", "Typ D-801 R-80101"},
        {"RB31", true, "", "Typ S-S1 D-801 R-80101 Zbiorcze"},
        {"RB30", true, "", "Typ S-S1 D-801 R-80101 Zbiorcze"},
        {"PRBN", true, "", "Typ Grupa: S1"},
        {"RB50", true, "", "Typ Część: S1"},
        {"ZN", true, "", "Typ Część: S1"},
        {"RB34", false, "", "Typ"},
        {"D", false, "Szkoły", "Typ Szkoły"},
    };
    // A row without a plan passes a null pointer. The name then has no plan part: RB34 gives just
    // "Typ", and D with a partial unit gives "Typ Szkoły".
    for (const auto &p : przypadki)
        EXPECT_EQ(TListaJednostek::PelnaNazwa(QLatin1String(p.typ), "Typ", p.zPlanem ? &plan : nullptr, QString::fromUtf8(p.czastka)),
                  QString::fromUtf8(p.wynik))
            << p.typ;
}

TEST(ListaJednostek, TypedFilterTextsNeverEnterTheStatement)
{
    // Both filters are switched on, with texts that would show at once if pasted into the
    // statement: quotes that end a string literal, and a lone wildcard. The statement must carry
    // named parameters in their place.
    TListaJednostek::Filtr f;
    f.wNazwie = true;
    f.nazwa = QStringLiteral("x' OR '1'='1");
    f.wSkroconej = true;
    f.skrocona = QStringLiteral("%");
    // Values 0 to 2 sort by unit type first, 7 does not. The other checks are repeated for each
    // value, so no sorting variant may build its filter differently.
    for (int sort : {0, 1, 2, 7}) {
        f.sortowanie = sort;
        const QString sql = TListaJednostek::TekstListyJednostek(f).join('\n');
        EXPECT_FALSE(sql.contains(QStringLiteral("OR '1'"))) << sql.toStdString();
        EXPECT_TRUE(sql.contains(QStringLiteral(":FILTR_NAZWA")));
        EXPECT_TRUE(sql.contains(QStringLiteral(":FILTR_SKROT")));
        EXPECT_TRUE(sql.contains(QStringLiteral("%jednostki")));
        EXPECT_EQ(sql.contains(QStringLiteral("order by TYP_JB DESC")), sort <= 2);
    }
    // WzorZawiera makes a "contains" pattern: upper case, with % on both sides. Upper-casing has
    // to cover Polish letters as well, as the next line shows.
    EXPECT_EQ(TListaJednostek::WzorZawiera(QStringLiteral("szk")), QStringLiteral("%SZK%"));
    EXPECT_EQ(TListaJednostek::WzorZawiera(QStringLiteral("łódź")), QStringLiteral("%ŁÓDŹ%"));
    // The user's own wildcards must match literally, so %, _ and the backslash each get a
    // backslash in front, while the outer two % stay bare. The input 50%_a followed by one
    // backslash thus becomes %50\%\_A\\% as the finished pattern.
    EXPECT_EQ(TListaJednostek::WzorZawiera(QStringLiteral("50%_a\\")), QStringLiteral("%50\\%\\_A\\\\%"));
}

} // namespace
