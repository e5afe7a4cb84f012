#pragma once
// The program as a person meets it: the main window with the program's own
// services and openers, real message boxes (the Qt dialog service) and real
// modal windows, the initial administrator logged in, unit 1 of the JST 7
// chosen in 2019 Q4 (the data of OknoFixture). A report form is opened from
// its launcher on the main window and worked from the keyboard inside the
// form's own modal loop; whatever stays open at the end of a step is closed
// so that a failing test ends instead of hanging.
#include "core/shell/OknoFixture.h"

#include "app/uslugi/UslugiProgramu.h"
#include "platform/ui/QtDialogService.h"
#include "support/Klawiatura.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>

class OknoProgramu : public OknoFixture {
protected:
    void SetUp() override
    {
        OknoFixture::SetUp();
        ZarejestrujUslugiProgramu();
        m_qt = std::make_unique<ui::DialogServiceOverride>(std::make_shared<ui::QtDialogService>());
        UstawPokazywanieModalne(nullptr);
        odpowiedzi = std::make_unique<klawiatura::Odpowiedzi>();
    }

    void TearDown() override
    {
        zamknijOkna();
        if (odpowiedzi) {
            EXPECT_TRUE(odpowiedzi->nieoczekiwane().isEmpty()) << odpowiedzi->nieoczekiwane().join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(odpowiedzi->oczekujace(), 0) << "answers armed for questions that never came";
        }
        odpowiedzi.reset();
        m_qt.reset();
        OknoFixture::TearDown();
    }

    // The data of OknoFixture, with the reports of `typy` of unit 1 in 2019 Q4
    // not begun ("Brak"), the session open, the main window shown, ADMIN
    // logged in and unit 1 chosen.
    void przygotuj(const QStringList &typy)
    {
        wstawDane();
        int id = 900;
        for (const QString &t : typy) {
            sql("DELETE FROM JBSPRAWAKT WHERE ID_JB = 1 AND TYPSPR = ?", {t});
            sql("DELETE FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = ?", {t});
            wstawSprawozdanie(++id, t.toLatin1().constData(), 0, std::nullopt);
        }
        ASSERT_NE(otworzSesje(), nullptr);
        TMainForm &o = oknoGlowne();
        ui::setMainWindow(&o);
        o.show();
        ASSERT_TRUE(zaloguj(QStringLiteral("ADMIN")));
        ASSERT_TRUE(lista().locate("ID_JB", 1));
    }

    // Clicks the launcher and runs `krok` inside the modal loop of the window
    // it opens (the report form) once a window whose title contains `tytul`
    // shows; afterwards whatever is still open is closed. False when the
    // launcher is missing or disabled or the window never showed.
    bool otworz(const char *launcher, const QString &tytul, const std::function<void(QWidget &)> &krok)
    {
        QPushButton *b = przycisk(launcher);
        if (!b || !b->isEnabled())
            return false;
        bool pokazane = false;
        klawiatura::pozniej([&] {
            QWidget *f = klawiatura::czekajNaOkno(tytul, 10000);
            if (f) {
                pokazane = true;
                f->activateWindow();
                klawiatura::czekaj(20);
                krok(*f);
            }
            zamknijOkna();
        });
        b->click();
        return pokazane;
    }

    // Closes every window but the main window, as Esc and the window's close
    // button would (questions on the way get their armed answers or are
    // closed as unexpected).
    void zamknijOkna(int ms = 15000)
    {
        klawiatura::czekajNa(
            [&] {
                QWidget *w = QApplication::activeModalWidget();
                if (!w) {
                    for (QWidget *t : QApplication::topLevelWidgets())
                        if (t->isVisible() && t != okno.get() && !qobject_cast<QMessageBox *>(t) && t->isWindow()
                            && t->windowType() != Qt::ToolTip && t->windowType() != Qt::Popup) {
                            w = t;
                            break;
                        }
                }
                if (!w)
                    return true;
                if (qobject_cast<QMessageBox *>(w))
                    return false;   // the watcher answers it
                w->close();
                return false;
            },
            ms);
    }

    std::unique_ptr<klawiatura::Odpowiedzi> odpowiedzi;

private:
    std::unique_ptr<ui::DialogServiceOverride> m_qt;
};
