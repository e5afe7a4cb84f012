// A server restarted under the program: an Rb-27S with a keyed row not yet
// saved, every connection of the program ended by the server (the embedded
// server ends an attachment when its row of MON$ATTACHMENTS is deleted, as a
// restart ends them all), then "Zamknij". The row is stored, the user is
// told once that the connection broke and was restored, and the main
// window's "↻" and launchers work on.
#include "FormularzeKlasyfikacji.h"

#include "core/CzekanieNaBaze.h"

#include <QToolButton>

namespace {

using namespace klawiatura;

class PrzerwaSerwera : public OknoKlasyfikacji {
protected:
    void SetUp() override
    {
        OknoKlasyfikacji::SetUp();
        if (testing_support::engineUnderTest() != db::Engine::Firebird)
            GTEST_SKIP() << "only a server connection can break";
        // As the program's start does.
        CzekanieNaBaze::Wlacz();
    }
    void TearDown() override
    {
        CzekanieNaBaze::Wylacz();
        OknoKlasyfikacji::TearDown();
    }
    // The server ends every attachment of the program (the test's own stays).
    void zerwijPolaczenia()
    {
        sql("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0");
    }
    // What the user is told of the break repaired.
    static QString komunikatPrzerwy()
    {
        return QStringLiteral("Połączenie z serwerem bazy danych (localhost) zostało przerwane (serwer mógł zostać uruchomiony "
                              "ponownie). Program połączył się z serwerem ponownie");
    }
};

TEST_F(PrzerwaSerwera, TheKeyedRowIsSavedAfterTheBreakAndTheMainWindowWorksOn)
{
    const FormaKlasyfikacji &f = kFormyKlasyfikacji[0];
    slowniki();
    przygotuj({QStringLiteral("D")});
    if (HasFatalFailure())
        return;
    QString kwota2;
    ASSERT_TRUE(otworzNowy(f, [&](TfrmInpKlasyfikacji &forma) {
        forma.Grid->setFocus();
        wpisz(QStringLiteral("801\t80101\t083\t0\t2500\t"));
        kwota2 = forma.Komorki().pole();
        wpisz(QStringLiteral("2000"));
        // The row is still being keyed when the server goes.
        EXPECT_TRUE(forma.Wiersze()->isEditing());
        zerwijPolaczenia();
        odpowiedzi->dodaj(komunikatPrzerwy(), QStringLiteral("OK"));
        EXPECT_TRUE(kliknij(&forma, QStringLiteral("&Zamknij")));
        czekaj(300);
        if (forma.isVisible()) {
            ADD_FAILURE() << "the form stayed open after \"Zamknij\"";
            // Closed without its save, which failed.
            static_cast<QDialog &>(forma).QDialog::done(QDialog::Rejected);
        }
    }));
    ASSERT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; }, 5000)) << "the break was not told";
    ASSERT_FALSE(kwota2.isEmpty());
    const auto zapisane = wiersze(QStringLiteral("SELECT R.DZIAL, R.ROZDZIAL, R.PAR, R.PAR4, R.R1, R.%1 FROM JBD2 R "
                                                 "JOIN JBSPRAWOZD S ON S.IDSPRAW = R.IDSPRAW WHERE R.STATUS = '0' AND S.ID_JB = 1 AND S.TYPSPR = 'D'")
                                      .arg(kwota2));
    ASSERT_EQ(zapisane.size(), 1);
    EXPECT_EQ(testing_support::tekst(zapisane.at(0).at(0)), QStringLiteral("801"));
    EXPECT_EQ(testing_support::tekst(zapisane.at(0).at(2)), QStringLiteral("083"));
    EXPECT_DOUBLE_EQ(zapisane.at(0).at(4).toDouble(), 2500.0);
    EXPECT_DOUBLE_EQ(zapisane.at(0).at(5).toDouble(), 2000.0);

    // Another restart: "↻" works and tells it, and the launcher shows the row saved.
    zerwijPolaczenia();
    auto *odswiez = oknoGlowne().findChild<QToolButton *>(QStringLiteral("nbRefresh"));
    ASSERT_NE(odswiez, nullptr);
    odpowiedzi->dodaj(komunikatPrzerwy(), QStringLiteral("OK"));
    odswiez->click();
    ASSERT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; }, 5000)) << "the break was not told after \"↻\"";
    EXPECT_TRUE(lista().locate("ID_JB", 1));
    int wierszy = -1;
    ASSERT_TRUE(otworz(f.launcher, QString::fromLatin1(f.tytul),
                       [&](QWidget &w) { wierszy = OknoKlasyfikacji::forma(w).Wiersze()->recordCount(); }));
    EXPECT_EQ(wierszy, 1);
}

} // namespace
