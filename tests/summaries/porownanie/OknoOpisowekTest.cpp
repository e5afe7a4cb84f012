// The printout module of the summaries by paragraph groups and its window
// without a database: the template's variables as the window's halves set
// them, the pages of the shipped templates switched for each layout, and the
// font sizes remembered per layout.
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "summaries/grupy-paragrafow/dmGrPZestaw.h"
#include "summaries/grupy-paragrafow/fmGrPZestaw.h"
#include "support/TestDb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The module tests hand TdtmGrPZestaw a Strona callback fed by stanStrony, pick the side with
// KodPrzeplywu and read back variables or the loaded template. The window tests click the real
// controls of TfrmGrPZestaw and compare its texts, Stan, NazwaUstawienia and the saved settings.
// Both objects are built on an empty KontekstSesjiProgramu. The template folders and the settings
// file are shared by the whole process, so a test that redirects them sets them back at its end.
StanStronyGrP stanStrony(const QString &strona, int kolejnosc, const QString &czcionka, bool rb50 = false, bool planWyk = false)
{
    StanStronyGrP s;
    s.opcje.strona = strona;
    s.opcje.kolejnosc = kolejnosc;
    s.opcje.rb50 = rb50;
    // Rb-50 here means the gmina part alone; the powiat flag keeps its default, which is why
    // RB50POWIAT is expected to be false below.
    s.opcje.rb50Gmina = rb50;
    s.opcje.planWykonanie = planWyk;
    s.czcionka = czcionka;
    // The two sides differ on purpose in paragraphs and name choice, so a value taken from the
    // wrong half fails the test.
    s.paragrafy = strona == QLatin1String("D");
    s.nazwaPar = strona == QLatin1String("D") ? 0 : 1;
    return s;
}

TEST(ModulOpisowek, TheTemplatesVariablesFollowTheSideBeingPrinted)
{
    TdtmGrPZestaw m(KontekstSesjiProgramu());
    // D answers with order 3 and font 9, W with order 1, an empty font box and Rb-50.
    m.Strona = [](const QString &s) {
        return s == QLatin1String("D") ? stanStrony(s, 3, QStringLiteral("9")) : stanStrony(s, 1, QString(), true);
    };
    // Names ending in _D or _W read that half whatever side is being printed, while _DW names
    // follow KodPrzeplywu: FONT_DW is 9 under D and 0 under W, where the box is empty. Letter case
    // does not matter, as font_w shows.
    const struct {
        const char *strona, *nazwa;
        QVariant wartosc;
    } przypadki[] = {
        {"D", "FONT_D", 9},           {"D", "font_w", 0},          {"D", "FONT_DW", 9},      {"W", "FONT_DW", 0},
        {"W", "FONT_RB50", 0},        {"D", "GROUPD", 3},          {"D", "GROUPW", 1},       {"W", "PARAGRAFY_DW", false},
        {"D", "PARAGRAFY_DW", true},  {"W", "NAZWAPAR_DW", 1},     {"D", "NAZWAPAR_W", 1},   {"W", "RB50GMINA", true},
        {"W", "RB50POWIAT", false},   {"W", "DW", "W"},            {"D", "EXE", "JB"},       {"D", "CRLF", "\r\n"},
        {"W", "ZRODLO_NAZWA", "sprawozdania Rb-50 - gmina"},       {"D", "ZRODLO_NAZWA", "sprawozdania Rb-27S"},
        {"D", "REFRESH_D2", ""},      {"D", "QRYDG_EOF", true},
        // A side that is neither: its variables are empty texts.
        {"", "FONT_DW", ""},          {"X", "PARAGRAFY_DW", ""},   {"X", "FONT_D", 9},
    };
    for (const auto &p : przypadki) {
        m.KodPrzeplywu = QString::fromLatin1(p.strona);
        EXPECT_EQ(m.PodajZmienna(QString::fromLatin1(p.nazwa)), p.wartosc) << p.strona << " " << p.nazwa;
    }
    // An unknown name gives an invalid QVariant, which differs from the valid empty text a known
    // name gives when no side is set.
    EXPECT_FALSE(m.PodajZmienna(QStringLiteral("NIEZNANA")).isValid());
}

TEST(ModulOpisowek, AFontBoxIsAWholeNumberOrNothing)
{
    // Blanks around the number are dropped and a decimal comma is rounded, so 10,6 becomes 11. The
    // minus sign survives here; it is saving from the window that turns a negative size into 0.
    const struct {
        const char *tekst;
        int wartosc;
    } przypadki[] = {{"12", 12}, {" 9 ", 9}, {"", 0}, {"abc", 0}, {"10,6", 11}, {"-3", -3}};
    for (const auto &p : przypadki)
        EXPECT_EQ(TdtmGrPZestaw::Czcionka(QString::fromLatin1(p.tekst)), p.wartosc) << p.tekst;
}

TEST(ModulOpisowek, TheShippedTemplatesShowThePagesOfTheLayoutAndTakeTheFontSize)
{
    SzablonyWydrukow::UstawFoldery({testing_support::sourceDir() + QStringLiteral("/szablony")});
    // The page numbers are indexes from 0 in the template. The Rb-50 row of order 2 has the
    // plan-and-execution option off and still expects page 9, the page of that column set.
    const struct {
        const char *strona;
        bool rb50, planWyk;
        int kolejnosc;
        QVector<int> widoczne;
    } przypadki[] = {
        {"W", false, true, 1, {5, 6, 7}}, {"D", false, false, 0, {0}}, {"W", true, false, 2, {9}}, {"D", true, true, 3, {11}},
    };
    for (const auto &p : przypadki) {
        TdtmGrPZestaw m(KontekstSesjiProgramu());
        StanStronyGrP s = stanStrony(QString::fromLatin1(p.strona), p.kolejnosc, QStringLiteral("13"), p.rb50, p.planWyk);
        m.Strona = [s](const QString &) { return s; };
        m.KodPrzeplywu = s.opcje.strona;
        // The order matters: the template must be loaded before UkryjStronyWydruku can switch its
        // pages, and only then does the engine's template show the result.
        ASSERT_TRUE(m.frGrpZestaw.WczytajWydruk(ZestawGrP::Szablon(s.opcje)));
        ASSERT_TRUE(m.UkryjStronyWydruku());
        const druk::Szablon &sz = m.frGrpZestaw.Silnik.szablon();
        QVector<int> widoczne;
        for (int i = 0; i < sz.strony.size(); ++i)
            if (sz.strony.at(i).widoczna)
                widoczne << i;
        EXPECT_EQ(widoczne, p.widoczne) << p.strona << p.rb50 << p.planWyk << p.kolejnosc;
        const druk::ObiektSzablonu *opis = sz.znajdzObiekt(QStringLiteral("opis1"));
        // This stops the test before the null pointer would be read on the next line.
        ASSERT_NE(opis, nullptr);
        EXPECT_EQ(opis->rozmiarCzcionki, 13);
    }
    SzablonyWydrukow::UstawFoldery({});
}

TEST(OknoOpisowek, TheFontSizeIsKeptPerLayoutAndAnythingButAPositiveNumberClearsIt)
{
    // Declared before the window, the folder outlives it, so the settings file stays available for
    // as long as the window exists.
    QTemporaryDir katalog;
    UstawieniaOpisowek::UstawPlik(katalog.filePath(QStringLiteral("opisowki.ini")));
    {
        TfrmGrPZestaw okno(KontekstSesjiProgramu());
        // click() emits clicked() as a user's press does, which setChecked() would not.
        okno.D.kolejnosc[1]->click();
        okno.D.cbFont->setEditText(QStringLiteral("12"));
        okno.ZapiszCzcionke(QStringLiteral("D"));
        EXPECT_EQ(UstawieniaOpisowek::Czytaj(QStringLiteral("Rb-27S_D_DRJGP")), 12);
        // The expenditure half keeps its own layout's name, whatever the income half shows.
        okno.W.cbPlanWyk->click();
        // The expenditure half still stands at order 0 (DRJP), and ticking plan and execution adds
        // _PW.
        EXPECT_EQ(okno.NazwaUstawienia(QStringLiteral("W")), QStringLiteral("Rb-28S_W_DRJP_PW"));
        // Another layout has no size; back to order 1 the 12 returns.
        okno.D.kolejnosc[2]->click();
        EXPECT_EQ(okno.D.cbFont->currentText(), QString());
        okno.D.kolejnosc[1]->click();
        EXPECT_EQ(okno.D.cbFont->currentText(), QStringLiteral("12"));
        // Text that is no whole number, or 0, is stored as 0: the next load clears the box.
        for (const char *tekst : {"dwanaście", "0", "-4"}) {
            // The Polish letter in the first text needs fromUtf8; fromLatin1 would garble it.
            okno.D.cbFont->setEditText(QString::fromUtf8(tekst));
            okno.ZapiszCzcionke(QStringLiteral("D"));
            EXPECT_EQ(QSettings(UstawieniaOpisowek::Plik(), QSettings::IniFormat).value("Opisowki/Rb-27S_D_DRJGP").toInt(), 0);
            // The 7 fills the box first, so finding it empty after the load proves that the load
            // cleared it.
            okno.D.cbFont->setEditText(QStringLiteral("7"));
            okno.WczytajCzcionke(QStringLiteral("D"));
            EXPECT_EQ(okno.D.cbFont->currentText(), QString()) << tekst;
        }
        // Without paragraphs order 1 reads without them; order 2 disables the choice.
        okno.D.cbPar->click();
        EXPECT_EQ(okno.D.kolejnosc[1]->text(), QStringLiteral("dział - rozdział - jednostka - grupa"));
        okno.D.kolejnosc[2]->click();
        EXPECT_FALSE(okno.D.cbPar->isEnabled());
        EXPECT_FALSE(okno.D.rgNazwaPar->isEnabled());
    }
    UstawieniaOpisowek::UstawPlik(QString());
}

TEST(OknoOpisowek, UnderRb50OneOfTheTwoPartsStaysOn)
{
    QTemporaryDir katalog;
    UstawieniaOpisowek::UstawPlik(katalog.filePath(QStringLiteral("opisowki.ini")));
    TfrmGrPZestaw okno(KontekstSesjiProgramu());
    // Choosing an Rb-50 part leaves the own reports and disables the plan-and-execution box.
    okno.W.cbRB50P->click();
    EXPECT_FALSE(okno.W.rbWlasne->isChecked());
    EXPECT_FALSE(okno.W.cbPlanWyk->isEnabled());
    okno.W.cbRB50P->click();   // the only one on: stays on
    EXPECT_TRUE(okno.W.cbRB50P->isChecked());
    // With both parts on for a moment, the next click may switch one of them off.
    okno.W.cbRB50G->click();
    okno.W.cbRB50P->click();   // the other is on: goes off
    EXPECT_FALSE(okno.W.cbRB50P->isChecked());
    EXPECT_TRUE(okno.W.cbRB50G->isChecked());
    EXPECT_EQ(okno.Stan(QStringLiteral("W")).opcje.rb50, true);
    // Going back to the own reports clears the remaining part, gives back the plan-and-execution
    // box and turns rb50 off in Stan.
    okno.W.rbWlasne->click();
    EXPECT_FALSE(okno.W.cbRB50G->isChecked());
    EXPECT_TRUE(okno.W.cbPlanWyk->isEnabled());
    EXPECT_FALSE(okno.Stan(QStringLiteral("W")).opcje.rb50);
    // The income half is untouched.
    EXPECT_TRUE(okno.D.rbWlasne->isChecked());
    UstawieniaOpisowek::UstawPlik(QString());
}

} // namespace
