// The comparison window holds the revenue and expenditure module exactly
// while it shows: given back when the window closes, when showing it fails,
// and never taken twice; a module that cannot be had keeps the window shut.
#include "../../core/ScriptedUi.h"

#include "core/ui/PokazModalnie.h"
#include "platform/base/Errors.h"
#include "platform/base/Uslugi.h"
#include "reports/framework/sesja/UslugiSesjiSprawozdan.h"
#include "summaries/grupy-paragrafow/W2ZestawKolumnPar.h"
#include "summaries/porownanie/PorownajOkresyJB.h"

namespace {

class ModulPorownania : public ScriptedUi {
protected:
    void SetUp() override
    {
        ScriptedUi::SetUp();
        uslugi().daj<UslugiSesjiSprawozdan>().Rodziny[QStringLiteral("DW")] = RodzinaSesji{
            .Pobierz = [this](const QString &typ) {
                EXPECT_EQ(typ, QStringLiteral("D"));
                if (!dostepny)
                    return false;
                ++uzytkownicy;
                return true;
            },
            .Zwolnij = [this] {
                --uzytkownicy;
                return true;
            },
            .UtworzPozycje = {}};
    }
    void TearDown() override
    {
        UstawPokazywanieModalne(nullptr);
        uslugi().daj<UslugiSesjiSprawozdan>().Rodziny.clear();
        ScriptedUi::TearDown();
    }
    int uzytkownicy = 0;
    bool dostepny = true;
};

TEST_F(ModulPorownania, TheModuleIsHeldWhileTheWindowShowsAndGivenBackOnEveryPath)
{
    const struct {
        const char *opis;
        std::function<int(QDialog &)> pokaz;
    } przypadki[] = {
        {"closed", [](QDialog &) { return int(QDialog::Rejected); }},
        {"a silent abort while it shows", [](QDialog &) -> int { throw EAbort(QStringLiteral("przerwane")); }},
        {"a failure while it shows", [](QDialog &) -> int { throw EAbstractError(QStringLiteral("awaria okna")); }},
    };
    for (const auto &p : przypadki) {
        int wOknie = -1;
        UstawPokazywanieModalne([&, pokaz = p.pokaz](QDialog &okno) {
            wOknie = uzytkownicy;
            EXPECT_NE(qobject_cast<TPorownajOkresyForm *>(&okno), nullptr);
            return pokaz(okno);
        });
        PorownajOkresyJB::PokazPorownajOkresy(KontekstSesjiProgramu());
        EXPECT_EQ(wOknie, 1) << p.opis;
        EXPECT_EQ(uzytkownicy, 0) << p.opis;
    }
    // Only the failure was told, with the window's own message.
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->messages().first().text.contains(QStringLiteral("Błąd w trakcie tworzenia okna zestawienia okresów.")));
}

TEST_F(ModulPorownania, WithoutTheModuleTheWindowDoesNotOpen)
{
    dostepny = false;
    bool pokazane = false;
    UstawPokazywanieModalne([&](QDialog &) {
        pokazane = true;
        return int(QDialog::Rejected);
    });
    PorownajOkresyJB::PokazPorownajOkresy(KontekstSesjiProgramu());
    EXPECT_FALSE(pokazane);
    EXPECT_EQ(uzytkownicy, 0);
}

// The column summary restricted to unit groups with none chosen (an empty
// group list) says so instead of sending the database an empty list.
TEST_F(ModulPorownania, AColumnSummaryForNoGroupIsRefusedWithAMessage)
{
    TW2ZestawKolumnParDM m(KontekstSesjiProgramu());
    bool pokazane = false;
    m.Podglad = [&](TRaportJB &) { pokazane = true; };
    m.DrukujZestawKolumnPar(QList<int>{});
    EXPECT_FALSE(pokazane);
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_EQ(dialogs->messages().first().text, QStringLiteral("Nie wybrano żadnej grupy jednostek."));
    EXPECT_FALSE(m.FiltrGrup);
}

} // namespace
