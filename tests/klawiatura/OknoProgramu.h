#pragma once
// The program as a person meets it: the main window with the program's own
// services and openers, real message boxes (the Qt dialog service) and real
// modal windows, the initial administrator logged in, unit 1 of the JST 7
// chosen in 2019 Q4 (the data of OknoFixture). A report form is opened from
// its launcher on the main window and worked from the keyboard inside the
// form's own modal loop; whatever stays open at the end of a step is closed
// so that a failing test ends instead of hanging.
#include "shell/OknoFixture.h"

#include "app/uslugi/UslugiProgramu.h"
#include "core/ui/OrvenaApplication.h"
#include "support/AplikacjaTestow.h"
#include "platform/widgets/QtDialogService.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/weryfikacja/bladDMJB.h"
#include "support/Klawiatura.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QMessageBox>
#include <QPointer>
#include <optional>
#include <QPushButton>

// The program's own services and openers, with the print templates and
// verification rules of the source tree; the folders are let go on destruction.
struct ProgramZeZrodel {
    ProgramZeZrodel()
    {
        ZarejestrujUslugiProgramu();
        SzablonyWydrukow::UstawFoldery({testing_support::sourceDir() + QStringLiteral("/szablony")});
        bladDMJB::UstawFolderRegul(testing_support::sourceDir() + QStringLiteral("/src/reports/framework/weryfikacja/reguly"));
    }
    ~ProgramZeZrodel()
    {
        bladDMJB::UstawFolderRegul(QString());
        SzablonyWydrukow::UstawFoldery({});
    }
    ProgramZeZrodel(const ProgramZeZrodel &) = delete;
    ProgramZeZrodel &operator=(const ProgramZeZrodel &) = delete;
};

class OknoProgramu : public OknoFixture {
protected:
    void SetUp() override
    {
        OknoFixture::SetUp();
        // An exception escaping an event handler is shown as the program shows it.
        testing_support::UstawDostarczanie([](QObject *odbiorca, const std::function<bool()> &dostarcz) {
            return DostarczChroniac(odbiorca, dostarcz, nullptr);
        });
        m_program.emplace();
        m_qt = std::make_unique<ui::DialogServiceOverride>(std::make_shared<ui::QtDialogService>());
        UstawPokazywanieModalne(nullptr);
        odpowiedzi = std::make_unique<klawiatura::Odpowiedzi>();
    }

    void TearDown() override
    {
        zamknijOkna();
        if (odpowiedzi) {
            QString przebieg;   // every question and its answer, for a failure's message
            for (const klawiatura::Pytanie &p : odpowiedzi->pytania())
                przebieg += QStringLiteral("\n? ") + p.tekst + QStringLiteral(" -> ") + p.odpowiedz;
            EXPECT_TRUE(odpowiedzi->nieoczekiwane().isEmpty())
                << odpowiedzi->nieoczekiwane().join(QLatin1Char('\n')).toStdString() << przebieg.toStdString();
            EXPECT_EQ(odpowiedzi->oczekujace(), 0) << "answers armed for questions that never came" << przebieg.toStdString();
        }
        odpowiedzi.reset();
        m_qt.reset();
        m_program.reset();
        testing_support::UstawDostarczanie(nullptr);
        OknoFixture::TearDown();
    }

    // The data of OknoFixture, with the reports of `typy` of unit 1 in 2019 Q4
    // not begun ("Brak": no registry row, no version), the session open, the main window shown, ADMIN
    // logged in and unit 1 chosen; `dane` adds the test's own data before the session opens.
    void przygotuj(const QStringList &typy, const std::function<void()> &dane = {})
    {
        wstawDane();
        if (dane)
            dane();
        for (const QString &t : typy) {
            sql("DELETE FROM JBSPRAWAKT WHERE ID_JB = 1 AND TYPSPR = ?", {t});
            sql("DELETE FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = ?", {t});
        }
        ASSERT_NE(otworzSesje(), nullptr);
        TMainForm &o = oknoGlowne();
        ui::setMainWindow(&o);
        o.show();
        ASSERT_TRUE(zaloguj(QStringLiteral("ADMIN")));
        ASSERT_TRUE(lista().locate("ID_JB", 1));
    }

    // The data of OknoFixture with an earlier year of the same installation
    // (`rok`, two digits: its last quarter, unit 1 in it, the reports of
    // `typy` of unit 1 there not begun), the main window shown, ADMIN logged
    // in, that year and unit 1 chosen: for the reports whose launchers are
    // off in 2019; `dane` adds the test's own data before the session opens.
    void przygotujRok(const char *rok, const QStringList &typy, const std::function<void()> &dane = {})
    {
        wstawDane();
        const int r = 2000 + QByteArray(rok).toInt();
        wstawOkresD(rok, "4", 0, "B", QDate(r, 10, 1), QDate(r, 12, 31));
        wstawJst(rok, "4");
        wstawJednostke(rok, "4", 1, QStringLiteral("Szkoła Podstawowa nr 1"), QStringLiteral("SP1"), "J", "111111111");
        if (dane)
            dane();
        for (const QString &t : typy) {
            sql("DELETE FROM JBSPRAWAKT WHERE ID_JB = 1 AND TYPSPR = ? AND ROK = ?", {t, QString::fromLatin1(rok)});
            sql("DELETE FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = ? AND ROK = ?", {t, QString::fromLatin1(rok)});
        }
        ASSERT_NE(otworzSesje(), nullptr);
        TMainForm &o = oknoGlowne();
        ui::setMainWindow(&o);
        o.show();
        ASSERT_TRUE(zaloguj(QStringLiteral("ADMIN")));
        const int i = o.lcRok->findData(QString::fromLatin1(rok));
        ASSERT_GE(i, 0);
        o.WybierzRok(i);
        ASSERT_EQ(sesjaRekord().fieldByName("ROK").asString(), QString::fromLatin1(rok));
        ASSERT_TRUE(lista().locate("ID_JB", 1));
    }

    // Clicks the launcher and runs `krok` inside the modal loop of the window
    // it opens, once `rozpoznaj` finds it in the active modal window
    // (questions before it, such as beginning a new report, get their armed
    // answers first; the plan row chooser of a planned report is accepted
    // with "Ok"); afterwards whatever is still open is closed. False when the
    // launcher is missing or disabled or the window never showed.
    bool otworzOkno(const char *launcher, const std::function<QWidget *(QWidget *)> &rozpoznaj,
                    const std::function<void(QWidget &)> &krok)
    {
        QPushButton *b = przycisk(launcher);
        if (!b || !b->isEnabled())
            return false;
        bool pokazane = false;
        QElapsedTimer odKlikniecia;
        QTimer zegar;
        zegar.setInterval(20);
        QObject::connect(&zegar, &QTimer::timeout, &zegar, [&] {
            QWidget *gora = QApplication::activeModalWidget();
            if (gora && gora->windowTitle() == QStringLiteral("Wybierz sprawozdanie do edycji")) {
                QPointer<QWidget> wybor(gora);
                QTimer::singleShot(0, gora, [wybor] { klawiatura::kliknij(wybor, QStringLiteral("Ok")); });
                return;
            }
            QWidget *f = gora && gora->isVisible() ? rozpoznaj(gora) : nullptr;
            if (f) {
                zegar.stop();
                pokazane = true;
                f->activateWindow();
                klawiatura::czekaj(20);
                krok(*f);
                zamknijOkna();
            } else if (odKlikniecia.elapsed() > 20000 && gora && !qobject_cast<QMessageBox *>(gora)) {
                // Another window waits where the form was expected: closed, so that the test ends.
                zegar.stop();
                zamknijOkna();
            }
        });
        odKlikniecia.start();
        zegar.start();
        b->click();
        zegar.stop();
        return pokazane;
    }

    // The same for the window whose title contains `tytul`.
    bool otworz(const char *launcher, const QString &tytul, const std::function<void(QWidget &)> &krok)
    {
        return otworzOkno(
            launcher, [&](QWidget *gora) { return gora->windowTitle().contains(tytul) ? gora : nullptr; }, krok);
    }

    // The same for the first window of class `Forma` (a report form, whatever its title).
    template <class Forma>
    bool otworzForme(const char *launcher, const std::function<void(Forma &)> &krok)
    {
        return otworzOkno(
            launcher, [](QWidget *gora) -> QWidget * { return qobject_cast<Forma *>(gora); },
            [&](QWidget &w) { krok(*qobject_cast<Forma *>(&w)); });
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
    std::optional<ProgramZeZrodel> m_program;
    std::unique_ptr<ui::DialogServiceOverride> m_qt;
};
