// "Użytkownicy" at the keyboard, opened from the main window: in the rights
// grid Space switches the current right and Enter does what a double click
// does (never the dialog's "Hasło ..." button and its "Nowe hasło" prompt);
// the administrator's own "Administrator" is refused on the real box however
// it is asked; Space switches a unit list row's "Edycja" from any column;
// Enter on a user row opens nothing. What is switched is what is stored.
#include "OknoProgramu.h"

#include "core/ui/UsersDlg.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"

#include <QTest>

namespace {

using namespace klawiatura;

class KlawiaturaUzytkownikow : public OknoProgramu {
protected:
    // A click into the grid's first row, in the column `kolumna`, then Down
    // until the row whose `kolumna` reads `tekst`; false when none does.
    static bool doWiersza(db::DataGrid *siatka, const QString &kolumna, const QString &tekst)
    {
        const int c = siatka->dataModel()->columnOf(kolumna);
        siatka->window()->activateWindow();
        czekajNa([siatka] { return QApplication::activeWindow() == siatka->window(); });
        QTest::mouseClick(siatka->viewport(), Qt::LeftButton, Qt::NoModifier,
                          siatka->visualRect(siatka->model()->index(0, c)).center());
        czekaj(20);
        if (fokus() != siatka)
            return false;
        for (int i = 0; i <= siatka->model()->rowCount(); ++i) {
            if (siatka->currentIndex().isValid() && komorka(siatka, siatka->currentIndex().row(), c).trimmed() == tekst)
                return true;
            nacisnij(Qt::Key_Down);
        }
        return false;
    }
    QString prawo(const char *id, const char *opcja)
    {
        return wierszeSesji(QStringLiteral("SELECT VAL1 FROM RIGHTS WHERE USERID = ? AND GRUPA = 'Uprawnienia' AND OPCJA = ?"),
                            {QString::fromLatin1(id), QString::fromUtf8(opcja)})
            .value(0)
            .value(0)
            .toString()
            .trimmed();
    }
};

TEST_F(KlawiaturaUzytkownikow, SpaceAndEnterSwitchTheCurrentRightAndNeverOpenTheNewPasswordPrompt)
{
    przygotuj({});
    if (HasFatalFailure())
        return;
    // A password prompt that opens is noted and closed, so that the test goes on.
    QStringList haslo;
    QTimer straznik;
    straznik.setInterval(50);
    QObject::connect(&straznik, &QTimer::timeout, &straznik, [&] {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            d && d->isVisible() && d->windowTitle().contains(QStringLiteral("hasło"), Qt::CaseInsensitive)) {
            haslo << d->windowTitle();
            d->reject();
        }
    });
    straznik.start();

    struct Przypadek {
        const char *uzytkownik, *opcja;
        Qt::Key klawisz;
        const char *po;             // the right stored afterwards
        const char *komunikat;      // the refusal told, or nullptr
    };
    const Przypadek przypadki[] = {
        {"NOWA", "Modyfikacja", Qt::Key_Space, "Nie", nullptr},
        {"NOWA", "Modyfikacja", Qt::Key_Return, "Tak", nullptr},
        {"NOWA", "Funkcje specjalne", Qt::Key_Enter, "Tak", nullptr},
        {"ADM", "Administrator", Qt::Key_Space, "Tak", "Uprawnienia Administratora może odebrać tylko inny Administrator"},
    };
    ASSERT_TRUE(otworz("UserButton", QStringLiteral("Użytkownicy"), [&](QWidget &okno) {
        auto *u = qobject_cast<TUsersDlg *>(&okno);
        ASSERT_NE(u, nullptr);
        for (const Przypadek &p : przypadki) {
            SCOPED_TRACE(std::string(p.uzytkownik) + " " + p.opcja);
            ASSERT_TRUE(doWiersza(u->gridUzytkownikow, QStringLiteral("USERID"), QString::fromLatin1(p.uzytkownik)));
            ASSERT_TRUE(doWiersza(u->GridPrawa, QStringLiteral("OPCJA"), QString::fromUtf8(p.opcja)));
            if (p.komunikat)
                odpowiedzi->dodaj(QString::fromUtf8(p.komunikat), QStringLiteral("OK"));
            nacisnij(p.klawisz);
            czekajNa([&] { return odpowiedzi->oczekujace() == 0; });
            czekaj(100);
            EXPECT_EQ(prawo(p.uzytkownik, p.opcja), QString::fromLatin1(p.po));
            EXPECT_TRUE(u->isVisible());
        }
        // Space on a unit of the list, the cursor in its first column: the
        // row's "Edycja" switched (kowal sees only unit 2).
        ASSERT_TRUE(doWiersza(u->gridUzytkownikow, QStringLiteral("USERID"), QStringLiteral("kowa")));
        ASSERT_TRUE(u->dbgJB->isEnabled());
        ASSERT_TRUE(doWiersza(u->dbgJB, QStringLiteral("ID_JB"), QStringLiteral("1")));
        EXPECT_EQ(u->dbgJB->currentIndex().column(), u->dbgJB->dataModel()->columnOf(QStringLiteral("ID_JB")));
        nacisnij(Qt::Key_Space);
        nacisnij(Qt::Key_Return);
        // Enter on a user.
        ASSERT_TRUE(doWiersza(u->gridUzytkownikow, QStringLiteral("USERID"), QStringLiteral("NOWA")));
        nacisnij(Qt::Key_Return);
        czekaj(100);
        EXPECT_TRUE(u->isVisible());
        EXPECT_EQ(fokus(), u->gridUzytkownikow);
        EXPECT_TRUE(kliknij(u, QStringLiteral("&Zamknij")));
        EXPECT_TRUE(czekajNa([u] { return !u->isVisible(); }));
    }));
    straznik.stop();
    EXPECT_TRUE(haslo.isEmpty()) << "opened by Enter: " << haslo.join(", ").toStdString();
    QStringList jednostki;
    for (const QVariantList &w : wierszeSesji(QStringLiteral("SELECT ID_JB FROM RIGHTJB WHERE USERID = 'kowa' ORDER BY ID_JB")))
        jednostki << w.value(0).toString();
    EXPECT_EQ(jednostki, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

} // namespace
