// The close menu of an input form: which command leaves the form's save flag
// as its close handler reads it, and that a command closes the form once.
#include "reports/framework/MenuZamykania.h"

#include <QCloseEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A form whose close handler notes the save flag it sees.
class Formularz : public QWidget {
public:
    bool zapisz = true;
    int zamkniecia = 0;
    bool zapiszPrzyZamknieciu = false;

protected:
    void closeEvent(QCloseEvent *e) override
    {
        ++zamkniecia;
        zapiszPrzyZamknieciu = zapisz;
        e->accept();
    }
};

TEST(MenuZamykania, EachCommandClosesTheFormOnceWithTheSaveFlagItsHandlerReads)
{
    struct {
        const char *nazwa;
        void (MenuZamykania::*polecenie)();
        bool zapisano;
    } const przypadki[] = {
        {"Zamknij i zapisz zmiany", &MenuZamykania::Zamknijizapiszzmiany1Click, true},
        {"Zamknij bez zapisywania zmian", &MenuZamykania::Zamknijbezzapisywaniazmian1Click, false},
    };
    for (const auto &p : przypadki) {
        Formularz f;
        f.show();
        MenuZamykania menu;
        menu.ZamykanyFormularz = &f;
        menu.FlagaZapisu = &f.zapisz;
        (menu.*p.polecenie)();
        EXPECT_EQ(f.zamkniecia, 1) << p.nazwa;
        EXPECT_EQ(f.zapiszPrzyZamknieciu, p.zapisano) << p.nazwa;
        EXPECT_FALSE(f.isVisible()) << p.nazwa;
        // The menu forgets the form: a second click touches nothing.
        EXPECT_TRUE(menu.ZamykanyFormularz.isNull()) << p.nazwa;
        EXPECT_EQ(menu.FlagaZapisu, nullptr) << p.nazwa;
        f.zapisz = true;
        (menu.*p.polecenie)();
        EXPECT_EQ(f.zamkniecia, 1) << p.nazwa;
        EXPECT_TRUE(f.zapisz) << p.nazwa;
    }
}

TEST(MenuZamykania, AFormGoneMeanwhileIsNotClosed)
{
    MenuZamykania menu;
    bool zapisz = true;
    {
        Formularz f;
        menu.ZamykanyFormularz = &f;
        menu.FlagaZapisu = &zapisz;
    }
    menu.Zamknijbezzapisywaniazmian1Click();
    EXPECT_FALSE(zapisz);
    EXPECT_EQ(menu.FlagaZapisu, nullptr);
}

} // namespace
