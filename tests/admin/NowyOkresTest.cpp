// The new-period wizard on a database: the proposal from the periods opened
// here, the refusal at "&Dalej>>", the final checks at "&Zakończ" against the
// shared period table, and the session period switched only after a period
// was opened.
#include "AdminFixture.h"

#include "admin/NowyOkres.h"
#include "core/ui/OknoPleaseWait.h"
#include "core/ui/WizardNotebook.h"
#include "core/ui/OknoCzekajObliczenia.h"

#include <QComboBox>
#include <QSpinBox>

namespace {

// Each test first queues its handling of the dialog through prowadz, then calls
// NowyOkres::OtworzNowyOkres, which runs it. What the wizard showed is kept in the fields below,
// because its controls are read while the dialog is open and the expectations on them are checked
// after the call has returned.
class NowyOkresTest : public AdminFixture {
protected:
    // Works the wizard: the proposal is noted, the year and the period are
    // set, "&Dalej>>", `miedzy` (between the pages), "&Zakończ".
    void wybierz(int rok, const char *okres, std::function<void()> miedzy = {})
    {
        // The arguments are captured by copy, since the lambda runs after wybierz has returned.
        // okres is copied as a bare pointer, so the caller must pass text that outlives the call,
        // such as a literal.
        prowadz([=, this](QDialog &d) {
            auto *f = qobject_cast<TfrmNowyOkres *>(&d);
            EXPECT_TRUE(f);
            if (!f)
                return int(QDialog::Rejected);
            // Read before the year and period are set below, or the proposal would be overwritten
            // by the test's own choice.
            propozycja = QStringLiteral("%1 %2").arg(f->eRok->value()).arg(f->cOkres->currentText());
            listaOkresow = f->grdOkresy->rowCount();
            f->eRok->setValue(rok);
            f->cOkres->setCurrentText(QString::fromUtf8(okres));
            f->wzrdNowyOkres->NextClick();
            stronaPoDalej = f->wzrdNowyOkres->currentIndex();
            // A refusal at the first button leaves the wizard on page 0. It is then cancelled, so
            // miedzy and the final checks do not run.
            if (stronaPoDalej != 1) {
                f->btnCancel->click();
                return d.result();
            }
            EXPECT_EQ(f->lblOkres->text(), QString::fromUtf8(okres));
            if (miedzy)
                miedzy();
            // The second click finishes the wizard; a refusal by the final checks shows in the
            // dialog's result.
            f->wzrdNowyOkres->NextClick();
            return d.result();
        });
    }
    QString rokSesji(TdtmMainJB *s) { return s->MemMain->fieldByName("ROK").asString(); }
    QString okresSesji(TdtmMainJB *s) { return s->MemMain->fieldByName("OKRES").asString(); }

    QString propozycja;
    // The -1 here and below tells a handler that never ran from an empty list (0) and from the
    // first page (0).
    int listaOkresow = -1;
    int stronaPoDalej = -1;
};

TEST_F(NowyOkresTest, PierwszyOkresStajeSieOkresemSesji)
{
    TdtmMainJB *s = instalacja();
    ASSERT_TRUE(s);
    // The database holds no period yet, so the list is empty and the proposal is January 2003.
    wybierz(2019, "12 Grudzień");
    EXPECT_TRUE(NowyOkres::OtworzNowyOkres(true));
    EXPECT_EQ(propozycja, "2003 01 Styczeń");
    EXPECT_EQ(listaOkresow, 0);
    // December 2019 is stored as year '19', OKRES '4' and OKRES2 -50, while the session names the
    // same month "L".
    EXPECT_EQ(licz("OKRESD", "ROK='19' AND OKRES='4' AND OKRES2=-50 AND OPOTW='B'"), 1);
    EXPECT_EQ(rokSesji(s), "19");
    EXPECT_EQ(okresSesji(s), "L");
    EXPECT_EQ(s->MemMain->fieldByName("OkresOkres2").asString(), "4050");
    EXPECT_EQ(s->MemMain->fieldByName("DPOCZ").asDate(), QDate(2019, 12, 1));
    EXPECT_EQ(s->MemMain->fieldByName("DKON").asDate(), QDate(2019, 12, 31));
    // The session's JST comes from the period's JST row.
    EXPECT_EQ(s->MemMain->fieldByName("ID_JST").asInteger(), jst);
    EXPECT_EQ(s->MemMain->fieldByName("Gmina").asString(), "Bolesławiec");
    EXPECT_FALSE(s->tblOkres->active());
}

TEST_F(NowyOkresTest, PropozycjaPoOstatnimOkresieTegoProgramu)
{
    // The sibling program's later period (without "B") does not count.
    TdtmMainJB *s = instalacja([this] {
        wstawOkresD("19", "4", -50, "B", QDate(2019, 12, 1), QDate(2019, 12, 31));
        wstawOkresD("20", "1", -200, "D", QDate(2020, 1, 1), QDate(2020, 1, 31));
    });
    ASSERT_TRUE(s);
    // The December row of 2019 leads to the proposal of that year's fourth quarter. The quarter
    // has OKRES2 0 and December -50, so the two do not collide and the opening succeeds.
    wybierz(2019, "IV kwartał");
    EXPECT_TRUE(NowyOkres::OtworzNowyOkres(false));
    EXPECT_EQ(propozycja, "2019 IV kwartał");
    EXPECT_EQ(listaOkresow, 1);
}

TEST_F(NowyOkresTest, KontroleOkresu)
{
    // In the first case the period already carries "B", so the wizard stays on page 0. In the
    // second the "B" row appears between the pages, so page 1 is reached and only the final check
    // refuses. A row with "D" alone is taken over: it becomes "DB" and no JSTOBS row is added.
    // With no row at all, the combined installation refuses, while the standalone one writes "B"
    // and one JSTOBS row.
    const struct {
        const char *opis;
        const char *opotwPrzed;      // the row 2019 "IV kwartał" before the wizard, nullptr: none
        const char *opotwMiedzy;     // the row written between the pages (another workstation)
        bool polaczona;              // combined installation
        int strona;                  // the page after "&Dalej>>"
        bool otwarty;                // the wizard's answer
        const char *komunikat;       // nullptr: none
        const char *opotwPo;         // the row afterwards, nullptr: none
        int wierszeJst;
    } przypadki[] = {
        {"otwarty tu wcześniej", "B", nullptr, false, 0, false, "Wybrany okres sprawozdawczy jest już zainicjalizowany", "B", 0},
        {"otwarty tu w międzyczasie", nullptr, "B", false, 1, false, "Wybrany okres sprawozdawczy jest już zainicjalizowany",
         "B", 0},
        {"otwarty tylko przez program siostrzany", "D", nullptr, false, 1, true, nullptr, "DB", 0},
        {"otwarty przez program siostrzany, instalacja połączona", "D", nullptr, true, 1, true, nullptr, "DB", 0},
        {"brak w instalacji połączonej", nullptr, nullptr, true, 1, false,
         "Wybrany okres sprawozdawczy musi być wcześniej zainicjalizowany w programie <Budżet Delvano>", nullptr, 0},
        {"nowy w instalacji samodzielnej", nullptr, nullptr, false, 1, true, nullptr, "B", 1},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        dialogs->clear();
        TdtmMainJB *s = instalacja([&] {
            // An earlier period opened here, so the wizard does not start from an empty period
            // table.
            wstawOkresD("19", "3", 0, "B", QDate(2019, 7, 1), QDate(2019, 9, 30));
            if (p.opotwPrzed)
                wstawOkresD("19", "4", 0, p.opotwPrzed, QDate(2019, 10, 1), QDate(2019, 12, 31));
        });
        ASSERT_TRUE(s);
        Konfiguracja().MarvesaZJB = p.polaczona;
        // Noted before the wizard runs, as the value the session must still have after a refusal.
        const QString rokPrzed = rokSesji(s), okresPrzed = okresSesji(s);
        wybierz(2019, "IV kwartał", [&] {
            if (p.opotwMiedzy) {
                wstawOkresD("19", "4", 0, p.opotwMiedzy, QDate(2019, 10, 1), QDate(2019, 12, 31));
                zamknijPomocnicza();
            }
        });
        EXPECT_EQ(NowyOkres::OtworzNowyOkres(false), p.otwarty);
        EXPECT_EQ(stronaPoDalej, p.strona);
        if (p.komunikat) {
            ASSERT_EQ(dialogs->messages().size(), 1);
            EXPECT_EQ(dialogs->messages().first().text, QString::fromUtf8(p.komunikat));
        } else {
            EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->texts().join(" | ").toStdString();
        }
        const QVariant opotw = wartosc("SELECT OPOTW FROM OKRESD WHERE ROK='19' AND OKRES='4' AND OKRES2=0");
        // A missing row and a nullptr expectation both compare as empty text.
        EXPECT_EQ(tekst(opotw), p.opotwPo ? QString::fromLatin1(p.opotwPo) : QString());
        EXPECT_EQ(licz("JSTOBS", "ROK='19' AND OKRES='4'"), p.wierszeJst);
        // The session follows only a period that was opened.
        EXPECT_EQ(rokSesji(s) + okresSesji(s), p.otwarty ? QStringLiteral("194") : rokPrzed + okresPrzed);
        // The filter on the shared period table must be on again whatever the outcome.
        EXPECT_TRUE(s->tblOkresD->filtered());

        // The next case installs again with its own rows, so the module, the flag and the
        // connection settings are put back. The pointer s must not be used after this.
        dmMainJB::ZwolnijDtmMainJB();
        Konfiguracja().MarvesaZJB = false;
        QFile::remove(TdtmMainJB::UstawieniaPolaczenia().path);
    }
}

TEST_F(NowyOkresTest, NieudaneOtwarcieNieZmieniaOkresuSesji)
{
    TdtmMainJB *s = instalacja([this] {
        wstawOkresD("19", "3", 0, "B", QDate(2019, 7, 1), QDate(2019, 9, 30));
        // The unit is valid from 2003 to 2080, so it is in force in the quarter being opened.
        sql("INSERT INTO JBDOP (ID_JB, ID_JST, HISTORIA, URZAD, TYP_JB, DPOCZ, DKON) VALUES (101, ?, 0, 'Szkoła', 'J', ?, ?)",
            {jst, QDate(2003, 1, 1), QDate(2080, 12, 31)});
    });
    ASSERT_TRUE(s);
    ASSERT_EQ(rokSesji(s) + okresSesji(s), "193");
    // Registering a report throws, which makes the opening fail partway instead of at a check.
    uslugi().daj<UslugiSesji>().ZarejestrujSprawozdanie = [](db::Database &, const KluczSprawozdania &) -> int {
        throw EDatabaseError(QStringLiteral("Awaria"));
    };
    wybierz(2019, "IV kwartał");
    EXPECT_FALSE(NowyOkres::OtworzNowyOkres(false));
    EXPECT_EQ(rokSesji(s) + okresSesji(s), "193");
    // Only the third quarter inserted above remains; the row of the failed period must not stay.
    EXPECT_EQ(licz("OKRESD"), 1);
    EXPECT_EQ(dialogs->messages().size(), 1);
    // No wait window is left behind by the failed opening.
    EXPECT_EQ(PleaseWait::PleaseWaitFrm(), nullptr);
    const TfrmCzekajObliczenia *czekaj = fmCzekajObliczenia::frmCzekajObliczenia();
    // The calculation window may still exist, but it must not be visible.
    EXPECT_FALSE(czekaj && czekaj->isVisible());
    fmCzekajObliczenia::CzekajZwolnij();
}

TEST_F(NowyOkresTest, AnulowanieNicNieZapisuje)
{
    TdtmMainJB *s = instalacja();
    ASSERT_TRUE(s);
    prowadz([](QDialog &d) {
        auto *f = qobject_cast<TfrmNowyOkres *>(&d);
        // Going on to the next page must not write anything yet.
        f->wzrdNowyOkres->NextClick();
        f->btnCancel->click();
        return d.result();
    });
    EXPECT_FALSE(NowyOkres::OtworzNowyOkres(true));
    EXPECT_EQ(licz("OKRESD"), 0);
    // With no period in the database the session's year was empty, and cancelling keeps it so.
    EXPECT_TRUE(rokSesji(s).isEmpty());
}

TEST_F(NowyOkresTest, HelpButtonShowsTheWizardsPage)
{
    ASSERT_TRUE(instalacja());
    QString strona;
    prowadz([&strona](QDialog &d) {
        auto *f = qobject_cast<TfrmNowyOkres *>(&d);
        f->SpeedButton1->click();
        // The page is read while the wizard is still open, then the wizard is cancelled; its
        // answer does not matter here.
        strona = stronaPomocy();
        f->btnCancel->click();
        return d.result();
    });
    NowyOkres::OtworzNowyOkres(true);
    EXPECT_EQ(strona, QStringLiteral("Dodawanie i inicjalizacja okresu sprawozdawczego"));
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

} // namespace
