// The report opener over a session of the test family: the order of its
// steps, and the session ended on every way out, a cancelled opening quiet
// and a failure passed on.
#include "../sesja/SesjaTestowa.h"
#include "FormularzTestowy.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/formularz/OtwarcieFormularza.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "reports/framework/weryfikacja/bladDMJB.h"
#include "platform/base/Errors.h"

#include <QPointer>
#include <stdexcept>

namespace {

// Drives OtwarcieFormularza::Otworz with callbacks that record or break the opening at a chosen
// step. parametry() supplies the smallest working set, a type, a context and a factory, and each
// test adds or replaces callbacks before the call. The inherited okno handler stands in for
// showing the dialog and returns its result code. What exists at a given moment is checked inside
// the callbacks, and what is left behind is checked after Otworz returns or throws.
class Otwarcie : public SesjaTestowa {
protected:
    void SetUp() override
    {
        SesjaTestowa::SetUp();
        // Every permission question is answered yes, so no case below stops for a missing right.
        // It has to be set before parametry() reads kontekst.
        kontekst.MaUprawnienie = [](const QString &, const QString &) { return true; };
    }

    OtwarcieFormularza::Parametry parametry()
    {
        OtwarcieFormularza::Parametry p;
        p.typ = QStringLiteral("ST");
        p.kontekst = kontekst;
        // The return type is spelled out because make_unique yields a pointer to FormularzTestowy,
        // which must be converted to the QDialog pointer the factory returns.
        p.utworz = [](SesjaSprawozdania &sesja) -> std::unique_ptr<QDialog> {
            return std::make_unique<FormularzTestowy>(sesja, QStringLiteral("ST"));
        };
        return p;
    }
};

TEST_F(Otwarcie, TheFormIsMadeOnTheSessionsModuleShownAndDestroyedBeforeTheSessionEnds)
{
    dodajWersje(QStringLiteral("ST"), 0);
    OtwarcieFormularza::Parametry p = parametry();
    // Each callback appends its own name, so the comparison at the end proves the order and also
    // that no step was skipped or run twice.
    QStringList kroki;
    TdtmSprawJB *modulFormularza = nullptr;
    // A QPointer turns null when its dialog is destroyed, so the closing step can ask whether the
    // form is gone without touching freed memory.
    QPointer<QDialog> forma;
    p.przedSesja = [&] {
        kroki << QStringLiteral("przed sesją");
        // No module may exist yet: this step comes before the session is built.
        EXPECT_EQ(modul(), nullptr);
    };
    p.utworz = [&](SesjaSprawozdania &sesja) -> std::unique_ptr<QDialog> {
        TdtmSprawJB &m = *sesja.Modul();
        kroki << QStringLiteral("utworzenie");
        modulFormularza = &m;
        EXPECT_EQ(SesjaSprawozdania::Biezaca(), &sesja);
        EXPECT_EQ(sesja.Typ(), QStringLiteral("ST"));
        EXPECT_TRUE(sesja.Wprowadzanie());
        // The global accessor and the session must give the same object, since code may reach it
        // either way.
        EXPECT_EQ(dtmInpJB(), sesja.Wprowadzanie());
        EXPECT_TRUE(sesja.Weryfikacja());
        EXPECT_EQ(&m, modul());
        EXPECT_EQ(&m, dtmSprawJB());
        return std::make_unique<FormularzTestowy>(sesja, QStringLiteral("ST"));
    };
    p.przedPokazaniem = [&](QDialog &f) {
        kroki << QStringLiteral("przed pokazaniem");
        forma = &f;
    };
    okno = [&](QDialog &f) {
        kroki << QStringLiteral("pokazanie");
        EXPECT_EQ(&f, forma.data());
        // The cast holds because the factory above made exactly this type.
        EXPECT_FALSE(static_cast<FormularzTestowy &>(f).Sterownik().ZBufora);
        return int(QDialog::Accepted);
    };
    // The module must still be alive here, and be the one the form was made on, although the form
    // itself is already destroyed.
    p.poZamknieciu = [&](TdtmSprawJB &m) {
        kroki << QStringLiteral("po zamknięciu");
        EXPECT_EQ(&m, modulFormularza);
        EXPECT_TRUE(forma.isNull()) << "the form goes first";
    };
    OtwarcieFormularza::Otworz(p);
    EXPECT_EQ(kroki, QStringList({QStringLiteral("przed sesją"), QStringLiteral("utworzenie"),
                                  QStringLiteral("przed pokazaniem"), QStringLiteral("pokazanie"),
                                  QStringLiteral("po zamknięciu")}));
    EXPECT_EQ(modul(), nullptr);
    EXPECT_EQ(dtmSprawJB(), nullptr);
}

TEST_F(Otwarcie, EveryWayOutEndsTheSessionACancelledOpeningQuietlyAndAFailureReachesTheCaller)
{
    // Cicho means Otworz returns normally, Blad that an exception reaches the caller.
    enum class Wynik { Cicho, Blad };
    struct {
        const char *opis;
        bool jestWersja;            // else the user is asked to begin the report and says No
        // An empty function tests as false, so a case names only the step at which it throws.
        std::function<void()> wUtworzeniu;
        std::function<void()> wPokazaniu;
        Wynik wynik;
        bool pokazano;
    } const przypadki[] = {
        {"the user does not begin the report", false, {}, {}, Wynik::Cicho, false},
        {"the factory gives up", true, [] { throw EAbort(); }, {}, Wynik::Cicho, false},
        {"the factory fails", true, [] { throw EDatabaseError(QStringLiteral("brak tabeli")); }, {}, Wynik::Blad, false},
        {"the shown form fails", true, {}, [] { throw std::runtime_error("awaria"); }, Wynik::Blad, true},
        {"the shown form cancels", true, {}, [] { throw EAbort(); }, Wynik::Cicho, true},
    };
    for (const auto &c : przypadki) {
        SCOPED_TRACE(c.opis);
        // Four of the cases add version 0 of ST, so rows kept from an earlier case would pile up
        // or stand in for a version that should be absent.
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWAKT"));
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWOZD"));
        if (c.jestWersja)
            dodajWersje(QStringLiteral("ST"), 0);
        else
            dialogs->answer(ui::Button::No);
        OtwarcieFormularza::Parametry p = parametry();
        p.utworz = [&c](SesjaSprawozdania &sesja) -> std::unique_ptr<QDialog> {
            if (c.wUtworzeniu)
                c.wUtworzeniu();
            return std::make_unique<FormularzTestowy>(sesja, QStringLiteral("ST"));
        };
        bool pokazano = false;
        okno = [&](QDialog &) {
            // The flag goes up before the hook runs, because the hooks given for this step throw
            // and nothing after them would execute.
            pokazano = true;
            if (c.wPokazaniu)
                c.wPokazaniu();
            return int(QDialog::Accepted);
        };
        bool blad = false;
        try {
            OtwarcieFormularza::Otworz(p);
        } catch (const std::exception &) {
            blad = true;
        }
        EXPECT_EQ(blad, c.wynik == Wynik::Blad);
        EXPECT_EQ(pokazano, c.pokazano);
        EXPECT_EQ(modul(), nullptr);
        EXPECT_EQ(dtmSprawJB(), nullptr);
        EXPECT_EQ(SesjaSprawozdania::Biezaca(), nullptr);
        EXPECT_EQ(dtmInpJB(), nullptr);
        EXPECT_EQ(bladDMJB::DataModule1JB(), nullptr);
        // A No still waiting would mean the question was never asked, and it would leak into the
        // next case.
        EXPECT_EQ(dialogs->pendingAnswers(), 0);
        // The handler holds references to this iteration's locals, so it is dropped before they go
        // out of scope.
        okno = nullptr;
    }
}

TEST_F(Otwarcie, APeriodTheTypeIsNotReportedInIsToldAndNothingIsOpened)
{
    dodajWersje(QStringLiteral("ST"), 0);
    OtwarcieFormularza::Parametry p = parametry();
    p.okresDozwolony = [](const QString &kod) { return kod == QLatin1String("2"); };
    // Both callbacks raise this one flag, so it stays false only if the period is refused before
    // the session step and the factory.
    bool cokolwiek = false;
    p.przedSesja = [&] { cokolwiek = true; };
    p.utworz = [&](SesjaSprawozdania &) -> std::unique_ptr<QDialog> {
        cokolwiek = true;
        return nullptr;
    };
    OtwarcieFormularza::Otworz(p);
    EXPECT_FALSE(cokolwiek);
    // The whole list is compared, so exactly one message is allowed.
    EXPECT_EQ(komunikaty(), QStringList{OtwarcieFormularza::KomunikatOkresu()});
    EXPECT_EQ(modul(), nullptr);
}

} // namespace
