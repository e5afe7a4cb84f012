// The enabling rules of the input form's bottom buttons: every right, switch
// and header date that decides a button, at the 1999-01-01 boundary too.
#include "reports/framework/formularz/StanPrzyciskowInpJB.h"

#include <gtest/gtest.h>

namespace {

// Checks StanPrzyciskow, which turns a set of rights and the header of a report version into the
// state and captions of the form's buttons. The cases start from wszystkie(), where nothing is
// forbidden, and from an open or an approved version, and change as little as possible, so a
// failing row points at the rule that broke. The dates here are shared by these cases. Separate
// tests cover the reopen switch and the correction label.
const QDate kZatw(2020, 1, 15);
// This and the next date are adjacent days on the two sides of the boundary: the earlier one
// counts as no date, the later one as a real date. A comparison wrong by one day fails on one of
// them.
const QDate kPrzedGranica(1998, 12, 31);
const QDate kGranica(1999, 1, 1);

// The most permissive set: each case takes away what it needs. ZBufora is false because working
// from the buffer restricts the form.
UprawnieniaInpJB wszystkie()
{
    return {.ZBufora = false,
            .MozeZamykac = true,
            .MozeUsuwac = true,
            .Edytowalny = true,
            .JednostkaKorygowalna = true,
            .OtwieranieZak = true};
}

TEST(StanPrzyciskowInpJB, TheButtonsFollowTheRightsTheSwitchAndTheVersion)
{
    // The expected values in a row come in the order delete, correction, approve, navigator,
    // verification caption, reopen.
    struct Przypadek {
        const char *opis;
        UprawnieniaInpJB u;
        WersjaInpJB w;
        // expected
        bool usun, korekta, zatwierdz, nawigator;
        const char *weryfikacja;
        bool otworz;
    };
    // Takes a fresh copy of the full rights for each case, so a change made for one row cannot
    // reach another.
    auto u = [](auto zmiana) {
        UprawnieniaInpJB x = wszystkie();
        zmiana(x);
        return x;
    };
    const WersjaInpJB otwarta{.WERSJA = 0, .DATAZAK = {}, .DATAWYSLANIA = {}, .Ostatnia = true, .MoznaKorygowac = false};
    const WersjaInpJB zatwierdzona{.WERSJA = 0, .DATAZAK = kZatw, .DATAWYSLANIA = {}, .Ostatnia = true, .MoznaKorygowac = true};
    // Does the same for the approved version, changing one header field at a time.
    auto zatw = [&](auto zmiana) {
        WersjaInpJB x = zatwierdzona;
        zmiana(x);
        return x;
    };
    // Reopening needs an approved, last and unsent version and the right to close, but not an
    // editable form: the row "approved, not editable" still expects it. The caption is Weryfikacja
    // only while the version is open and the form editable, and Błędy otherwise.
    const Przypadek przypadki[] = {
        {"open version, every right", wszystkie(), otwarta, true, false, true, true, "Weryfikacja", false},
        {"an approval date before 1999 is open", wszystkie(),
         WersjaInpJB{.WERSJA = 0, .DATAZAK = kPrzedGranica, .DATAWYSLANIA = {}, .Ostatnia = true, .MoznaKorygowac = false},
         true, false, true, true, "Weryfikacja", false},
        {"no right to delete", u([](auto &x) { x.MozeUsuwac = false; }), otwarta, false, false, true, true,
         "Weryfikacja", false},
        {"no right to close: no approval", u([](auto &x) { x.MozeZamykac = false; }), otwarta, true, false, false, true,
         "Weryfikacja", false},
        {"not editable", u([](auto &x) { x.Edytowalny = false; }), otwarta, true, false, false, false, "Błędy", false},
        {"approved on the boundary day, last, unsent", wszystkie(), zatw([](auto &x) { x.DATAZAK = kGranica; }), true,
         true, false, false, "Błędy", true},
        {"approved, not the last version", wszystkie(), zatw([](auto &x) { x.Ostatnia = false; }), true, true, false,
         false, "Błędy", false},
        {"approved and sent", wszystkie(), zatw([](auto &x) { x.DATAWYSLANIA = kGranica; }), true, true, false, false,
         "Błędy", false},
        {"approved, sent before 1999 counts as unsent", wszystkie(),
         zatw([](auto &x) { x.DATAWYSLANIA = kPrzedGranica; }), true, true, false, false, "Błędy", true},
        {"approved, no right to close: no reopening", u([](auto &x) { x.MozeZamykac = false; }), zatwierdzona, true, true,
         false, false, "Błędy", false},
        {"approved, an open version exists: no correction", wszystkie(),
         zatw([](auto &x) { x.MoznaKorygowac = false; }), true, false, false, false, "Błędy", true},
        {"unit that may not correct", u([](auto &x) { x.JednostkaKorygowalna = false; }), zatwierdzona, true, false,
         false, false, "Błędy", true},
        {"approved, not editable: no correction", u([](auto &x) { x.Edytowalny = false; }), zatwierdzona, true, false,
         false, false, "Błędy", true},
        {"import buffer, open version", u([](auto &x) { x.ZBufora = true; x.Edytowalny = false; }), otwarta, false,
         false, false, false, "Błędy", false},
        {"import buffer, approved version: nothing reopened", u([](auto &x) { x.ZBufora = true; x.Edytowalny = false; }),
         zatwierdzona, false, false, false, false, "Błędy", false},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        const StanPrzyciskowInpJB s = StanPrzyciskow(p.u, p.w);
        EXPECT_EQ(s.UsunAktywny, p.usun);
        EXPECT_EQ(s.KorektaAktywna, p.korekta);
        EXPECT_EQ(s.ZatwierdzAktywny, p.zatwierdz);
        EXPECT_EQ(s.NawigatorAktywny, p.nawigator);
        // The expected caption may hold Polish letters, so its bytes are read as UTF-8; Latin-1
        // would garble Błędy.
        EXPECT_EQ(s.NapisWeryfikacji, QString::fromUtf8(p.weryfikacja));
        EXPECT_EQ(s.OtworzAktywny, p.otworz);
        // The buffer hides what would change the report; the rest stays in view.
        EXPECT_EQ(s.UsunWidoczny, !p.u.ZBufora);
        // Hidden and disabled are separate states: outside the buffer a button that may not be
        // used stays visible but inactive.
        EXPECT_EQ(s.KorektaWidoczna, !p.u.ZBufora);
        EXPECT_EQ(s.ZatwierdzWidoczny, !p.u.ZBufora);
        // The reopen switch is on in every row, so the button stays in view even in the buffer,
        // where it is never active.
        EXPECT_TRUE(s.OtworzWidoczny);
    }
}

TEST(StanPrzyciskowInpJB, WithoutTheReopenSwitchTheButtonIsNotShownAtAll)
{
    UprawnieniaInpJB u = wszystkie();
    // The version below is approved, last and unsent, so with the switch on the button would be
    // active; only the switch can explain the result.
    u.OtwieranieZak = false;
    const StanPrzyciskowInpJB s = StanPrzyciskow(
        u, WersjaInpJB{.WERSJA = 0, .DATAZAK = kZatw, .DATAWYSLANIA = {}, .Ostatnia = true, .MoznaKorygowac = true});
    EXPECT_FALSE(s.OtworzWidoczny);
    EXPECT_FALSE(s.OtworzAktywny);
}

TEST(StanPrzyciskowInpJB, ACorrectionIsLabelledWithItsNumber)
{
    // Version 0 is the report itself and gets an empty, hidden label. From 1 on the number is
    // shown as it is, two digits included.
    const struct {
        int wersja;
        bool widoczny;
        const char *opis;
    } przypadki[] = {{0, false, ""}, {1, true, "Korekta 1"}, {3, true, "Korekta 3"}, {12, true, "Korekta 12"}};
    for (const auto &p : przypadki) {
        // Only the number is set, the other header fields keep their defaults, because the label
        // depends on the number alone.
        WersjaInpJB w;
        w.WERSJA = p.wersja;
        const StanPrzyciskowInpJB s = StanPrzyciskow(wszystkie(), w);
        // The version number is added to the failure message, as the loop has no trace of its own.
        EXPECT_EQ(s.KorektaOpisWidoczny, p.widoczny) << p.wersja;
        EXPECT_EQ(s.KorektaOpis, QString::fromLatin1(p.opis)) << p.wersja;
    }
}

} // namespace
