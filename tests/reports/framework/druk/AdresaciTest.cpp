// Addressees: the default for quarterly reports, the chooser and its
// dictionary on a database built with the program's layout.
#include "../../../core/ScriptedUi.h"
#include "core/ui/PokazModalnie.h"
#include "dbupgrade/BudowaBazy.h"
#include "reports/framework/druk/AdresaciJB.h"
#include "reports/framework/druk/TAdresatEdycja.h"
#include "reports/framework/druk/TfrmAdresat.h"
#include "support/TestDb.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <memory>

using testing_support::wartosc;
using testing_support::wykonaj;

namespace {

// Tests who a report is addressed to: the rule for the default, the chooser window, the editor and
// the stored dictionary. SetUp gives each test a database made from a template file, one PARAMS
// row and known values in the static fields of AdresaciJB. It also takes over the showing of modal
// windows: each showing is counted and answered by wPokazaniu, where a test acts as the user, or
// cancelled when that is empty. AdresatDomyslny then returns 1 for an accepted addressee and 2 for
// a cancelled choice, and leaves the address in TekstAdresata.
class Adresaci : public ScriptedUi {
protected:
    void SetUp() override
    {
        ScriptedUi::SetUp();
        baza = std::make_unique<testing_support::TempDatabase>();
        baza->zastap(
            testing_support::plikBazyWzorcowej([](const db::ConnectionSettings &s) { BudowaBazy().utworzBaze(s); }));
        // Leaves the row inserted next as the only one, so the town in the audit chamber's address
        // is certain.
        wykonaj(baza->db(), QStringLiteral("DELETE FROM PARAMS"));
        wykonaj(baza->db(), QStringLiteral("INSERT INTO PARAMS (RIOW) VALUES (?)"), {QStringLiteral("Łodzi")});
        adresaci = std::make_unique<AdresaciJB>(baza->db());
        // These fields are static and outlive a test, so each test starts them anew. The text
        // "poprzedni" shows later whether a cancelled choice left it alone.
        AdresaciJB::OstatniAdresat = 0;
        AdresaciJB::TekstAdresata = QStringLiteral("poprzedni");
        poprzednie = UstawPokazywanieModalne([this](QDialog &okno) {
            ++pokazania;
            return wPokazaniu ? wPokazaniu(okno) : int(QDialog::Rejected);
        });
    }
    void TearDown() override
    {
        // The handler holds a pointer to this fixture, so it is taken out first. The dictionary
        // works on the database and therefore goes before it.
        UstawPokazywanieModalne(poprzednie);
        adresaci.reset();
        baza.reset();
        ScriptedUi::TearDown();
    }

    std::unique_ptr<testing_support::TempDatabase> baza;
    std::unique_ptr<AdresaciJB> adresaci;
    PokazywanieModalne poprzednie;
    // Left empty, it makes every window count as cancelled.
    std::function<int(QDialog &)> wPokazaniu;
    int pokazania = 0;
};

} // namespace

TEST_F(Adresaci, AQuarterlyReportGetsTheAuditChamberWithoutAQuestion)
{
    // For quarter "4" the address is put together from PARAMS.RIOW, "Łodzi" here, with no window
    // shown.
    EXPECT_EQ(AdresatDomyslny(false, QStringLiteral("4"), *adresaci, nullptr, false), 1);
    EXPECT_EQ(AdresaciJB::TekstAdresata, "REGIONALNA IZBA\rOBRACHUNKOWA\r\rw Łodzi");
    EXPECT_EQ(pokazania, 0);
    // A month, or always asking: the chooser; cancelled, the text stays.
    AdresaciJB::TekstAdresata = QStringLiteral("poprzedni");
    EXPECT_EQ(AdresatDomyslny(false, QStringLiteral("C"), *adresaci, nullptr, false), 2);
    // The first argument forces the question even for a quarter, which got its addressee unasked
    // above.
    EXPECT_EQ(AdresatDomyslny(true, QStringLiteral("4"), *adresaci, nullptr, false), 2);
    EXPECT_EQ(pokazania, 2);
    EXPECT_EQ(AdresaciJB::TekstAdresata, "poprzedni");
}

TEST_F(Adresaci, TheChooserOpensOnTheLastChoiceAndOkTakesTheRow)
{
    adresaci->Dodaj(QStringLiteral("RIO Łódź"), QStringLiteral("Regionalna Izba Obrachunkowa\nw Łodzi"));
    const int urzad = adresaci->Dodaj(QStringLiteral("Urząd Miasta"), QStringLiteral("Urząd Miasta\nul. Piotrkowska 104"));
    adresaci->Dodaj(QStringLiteral("Zarząd Powiatu"), QString());
    // Points at the middle of three rows, so that opening on it cannot be mistaken for opening on
    // the first or last.
    AdresaciJB::OstatniAdresat = urzad;
    wPokazaniu = [&](QDialog &okno) {
        auto &o = static_cast<TfrmAdresat &>(okno);
        EXPECT_EQ(o.windowTitle(), "Wybierz adresata sprawozdania: ");
        EXPECT_EQ(o.dbgAdresat->count(), 3);
        EXPECT_EQ(o.dbgAdresat->currentItem()->text(), "Urząd Miasta");
        EXPECT_EQ(o.dbmAdres->toPlainText(), "Urząd Miasta\nul. Piotrkowska 104");
        EXPECT_TRUE(o.PanelPodpisow->isHidden());   // no report open
        // Moves from the remembered row to the first one before accepting, so the result must come
        // from the current row and not from the last choice.
        o.dbgAdresat->setCurrentRow(0);
        o.OK();
        return o.result();
    };
    EXPECT_EQ(AdresatDomyslny(false, QStringLiteral("A"), *adresaci, nullptr, true), 1);
    // The address was given with a bare line feed and comes back with a carriage return before it.
    EXPECT_EQ(AdresaciJB::TekstAdresata, "Regionalna Izba Obrachunkowa\r\nw Łodzi");
    EXPECT_NE(AdresaciJB::OstatniAdresat, urzad);
    // An addressee that is gone: the first row.
    adresaci->Usun(AdresaciJB::OstatniAdresat);
    // OstatniAdresat still holds the ID just deleted. The window has to settle on row 0 of the two
    // that are left.
    wPokazaniu = [&](QDialog &okno) {
        EXPECT_EQ(static_cast<TfrmAdresat &>(okno).dbgAdresat->currentRow(), 0);
        return int(QDialog::Rejected);
    };
    EXPECT_EQ(AdresatDomyslny(true, QStringLiteral("4"), *adresaci, nullptr, false), 2);
}

// A new installation's dictionary is empty: the chooser says that no
// addressee is needed and what "OK" and "Dodaj" do; "OK" prints with no
// addressee. The line goes with the first addressee and comes back with the last.
TEST_F(Adresaci, AnEmptyDictionarySaysThatTheReportPrintsWithoutAnAddressee)
{
    wPokazaniu = [&](QDialog &okno) {
        auto &o = static_cast<TfrmAdresat &>(okno);
        EXPECT_EQ(o.dbgAdresat->count(), 0);
        EXPECT_FALSE(o.lblBrakAdresatow->isHidden());
        EXPECT_TRUE(o.lblBrakAdresatow->text().contains(QStringLiteral("Adresat nie jest wymagany")))
            << o.lblBrakAdresatow->text().toStdString();
        o.OK();
        return o.result();
    };
    // Accepting an empty list is still a 1, not a cancelled choice, and the text becomes empty
    // where a cancel would have kept "poprzedni".
    EXPECT_EQ(AdresatDomyslny(true, QStringLiteral("4"), *adresaci, nullptr, false), 1);
    EXPECT_EQ(AdresaciJB::TekstAdresata, QString());

    // Built directly, without being shown, to watch the line while the dictionary changes behind
    // the window. Odswiez has to be called for the window to notice.
    TfrmAdresat o(*adresaci, nullptr, false);
    const int a = adresaci->Dodaj(QStringLiteral("RIO"), QString());
    o.Odswiez(a);
    EXPECT_TRUE(o.lblBrakAdresatow->isHidden());
    adresaci->Usun(a);
    // The ID passed is already deleted; with no rows left there is nothing to select and the line
    // returns.
    o.Odswiez(a);
    EXPECT_FALSE(o.lblBrakAdresatow->isHidden());
}

TEST_F(Adresaci, AnEmptyAddressIsStoredAsNull)
{
    // Only blanks and line breaks count as no address and are stored as NULL, not as an empty
    // text.
    const int a = adresaci->Dodaj(QStringLiteral("Bez adresu"), QStringLiteral("  \n \n"));
    EXPECT_EQ(testing_support::tekst(wartosc(baza->db(), QStringLiteral("SELECT ADRES FROM ADRESAT WHERE IDTF = ?"), {a})),
              "<null>");
    adresaci->Zmien(a, QStringLiteral("Z adresem"), QStringLiteral("linia 1\nlinia 2"));
    const auto lista = adresaci->Lista();
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista.at(0).ADRESAT, "Z adresem");
    // Line ends are made uniform on changing an entry too: "\n" is read back as "\r\n".
    EXPECT_EQ(lista.at(0).ADRES, "linia 1\r\nlinia 2");
    EXPECT_GT(a, 0);
    EXPECT_NE(adresaci->Dodaj(QStringLiteral("Drugi"), QString()), a);
}

TEST_F(Adresaci, TheEditorRefusesAnEmptyName)
{
    // The 0 stands for no existing entry, so a successful save adds one.
    TAdresatEdycja e(*adresaci, 0);
    e.ADRESAT->setText(QStringLiteral("   "));
    // Three blanks are no name. The refusal gives one message and leaves the dictionary empty, and
    // the same editor can save once the name is filled in.
    EXPECT_FALSE(e.Zapisz());
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_EQ(dialogs->messages().at(0).text, "Niepełne dane\r- brak nazwy adresata -\rpopraw");
    EXPECT_TRUE(adresaci->Lista().isEmpty());
    e.ADRESAT->setText(QStringLiteral("Nowy"));
    EXPECT_TRUE(e.Zapisz());
    EXPECT_EQ(adresaci->Lista().size(), 1);
}

TEST_F(Adresaci, DeletingAsksFirstWithNoAsTheDefault)
{
    adresaci->Dodaj(QStringLiteral("RIO"), QString());
    TfrmAdresat o(*adresaci, nullptr, false);
    // The answer has to be set before the deletion, as the question is asked inside Usun.
    dialogs->answer(ui::Button::No);
    o.Usun();
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_EQ(dialogs->messages().at(0).text, "Usunąć adresata: \"RIO\"?");
    EXPECT_EQ(dialogs->messages().at(0).defaultButton, ui::Button::No);
    EXPECT_EQ(o.dbgAdresat->count(), 1);
    dialogs->answer(ui::Button::Yes);
    o.Usun();
    EXPECT_EQ(o.dbgAdresat->count(), 0);
    EXPECT_TRUE(adresaci->Lista().isEmpty());
    o.Usun();   // an empty list: nothing asked
    // Still two, one for each deletion attempted while the row existed.
    EXPECT_EQ(dialogs->messages().size(), 2);
}
