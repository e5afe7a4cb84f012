// The unit wizard and the unit-group wizard worked at the keyboard, as a
// person works them: opened from their management windows, reached from the
// main window's launchers; fields typed and left with Tab, "Dalej" and
// "Zakończ" pressed with Enter or from the keyboard, every refusal answered on
// the real message box; then what was stored is compared with what was typed.
// The first-run wizard the same way, as the start shows it, the system
// parameters' own checks, and their mail servers checked however the window
// is closed.
#include "OknoProgramu.h"

#include "admin/Param.h"
#include "admin/StartWiz.h"
#include "admin/fmWizAddGrpJB.h"
#include "admin/fmWizDodajJB.h"
#include "admin/fmZarzGrpJB.h"
#include "admin/fmZarzadzJB.h"
#include "core/ui/Nawigator.h"
#include "core/ui/WizardNotebook.h"
#include "shell/MainForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QWindow>

namespace {

using namespace klawiatura;

class KlawiaturaKreatorow : public OknoProgramu {
protected:
    // Clicks `przycisk` of a management window and runs `krok` in the wizard
    // of the class `Kreator` it opens, once that is the active modal window;
    // a wizard left open by a failing step is closed. False: none showed.
    template <class Kreator>
    static bool wKreatorze(QWidget &okno, const QString &przycisk, const std::function<void(Kreator &)> &krok)
    {
        bool pokazany = false;
        QTimer zegar;
        zegar.setInterval(20);
        QObject::connect(&zegar, &QTimer::timeout, &zegar, [&] {
            auto *k = qobject_cast<Kreator *>(QApplication::activeModalWidget());
            if (!k || !k->isVisible())
                return;
            zegar.stop();
            pokazany = true;
            QPointer<Kreator> p(k);
            k->activateWindow();
            czekaj(20);
            krok(*k);
            czekaj(50);
            if (p && p->isVisible())
                p->close();
        });
        zegar.start();
        const bool klikniety = kliknij(&okno, przycisk);
        zegar.stop();
        return klikniety && pokazany;
    }

    // A new unit's wizard from the management window ("Dodaj jednostkę"),
    // `krok` run in it, then cancelled and the window closed; false when the
    // window or the wizard never showed.
    bool wNowejJednostce(const std::function<void(TfrmWizDodajJB &)> &krok)
    {
        bool pokazany = false;
        const bool okno = otworz("BtnWymDan", QStringLiteral("Zarządzanie Jednostkami"), [&](QWidget &o) {
            pokazany = wKreatorze<TfrmWizDodajJB>(o, QStringLiteral("Dodaj jednostkę"), [&](TfrmWizDodajJB &w) {
                krok(w);
                if (w.isVisible())
                    kliknij(&w, QStringLiteral("&Anuluj"));
                EXPECT_TRUE(czekajNa([&] { return !w.isVisible(); }));
            });
            czekaj(50);
            EXPECT_TRUE(kliknij(&o, QStringLiteral("&Zamknij")));
            EXPECT_TRUE(czekajNa([&] { return !o.isVisible(); }, 15000));
        });
        return okno && pokazany;
    }

    // Tab until `cel` has the focus; false when it never did.
    static bool tabDo(QWidget *cel, int klawiszy = 40)
    {
        for (int i = 0; i < klawiszy && fokus() != cel; ++i)
            nacisnij(Qt::Key_Tab);
        return fokus() == cel;
    }
};

// A new unit: the name typed, "Dalej" (Enter) refused for the empty REGON on
// the real box, the REGON typed, the second page's address typed, "Zakończ"
// (Enter); the management window closed; the version stored as typed.
TEST_F(KlawiaturaKreatorow, UnitWizardKeyedFromTheManagementWindow)
{
    przygotuj({});
    if (HasFatalFailure())
        return;
    QString id;
    ASSERT_TRUE(otworz("BtnWymDan", QStringLiteral("Zarządzanie Jednostkami"), [&](QWidget &okno) {
        ASSERT_NE(qobject_cast<TfrmZarzadzJB *>(&okno), nullptr);
        const bool pokazany = wKreatorze<TfrmWizDodajJB>(okno, QStringLiteral("Dodaj jednostkę"), [&](TfrmWizDodajJB &w) {
            id = w.edID_JB->text();
            ASSERT_TRUE(tabDo(w.edURZAD));
            wpisz(QStringLiteral("Przedszkole nr 7"));
            odpowiedzi->dodaj(QStringLiteral("REGON nie może być pusty."), QStringLiteral("OK"));
            nacisnij(Qt::Key_Return);
            ASSERT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; })) << "an empty REGON went through";
            czekaj(50);
            EXPECT_EQ(w.wzrdDodajJB->currentIndex(), 0);
            EXPECT_EQ(QApplication::activeModalWidget(), &w);
            // A REGON with a wrong check digit: warned of, and let through.
            ASSERT_TRUE(tabDo(w.edREGON));
            wpisz(QStringLiteral("777777777"));
            odpowiedzi->dodaj(QStringLiteral("niepoprawna suma kontrolna w kodzie REGON"), QStringLiteral("OK"));
            nacisnij(Qt::Key_Return);
            ASSERT_TRUE(czekajNa([&] { return w.wzrdDodajJB->currentIndex() == 1; })) << "\"Dalej\" stayed on page 1";
            ASSERT_TRUE(tabDo(w.edMIEJSC));
            wpisz(QStringLiteral("Gdańsk\t80001"));
            ASSERT_TRUE(tabDo(w.edULICA));
            wpisz(QStringLiteral("Długa 1"));
            nacisnij(Qt::Key_Return);   // "Zakończ"
            EXPECT_TRUE(czekajNa([&] { return !w.isVisible(); })) << "\"Zakończ\" left the wizard open";
            EXPECT_EQ(w.result(), QDialog::Accepted);
        });
        EXPECT_TRUE(pokazany) << "no wizard from \"Dodaj jednostkę\"";
        czekaj(50);
        EXPECT_TRUE(kliknij(&okno, QStringLiteral("&Zamknij")));
        EXPECT_TRUE(czekajNa([&] { return !okno.isVisible(); }, 15000)) << "the management window stayed open";
    }));
    ASSERT_FALSE(id.isEmpty());
    const auto w = wierszeSesji(QStringLiteral("SELECT URZAD, REGON, MIEJSC, KODPOCZ, ULICA, EDYCJA FROM JBDOP WHERE ID_JB = ?"),
                                {id.toInt()});
    ASSERT_EQ(w.size(), 1);
    EXPECT_EQ(w.at(0).at(0).toString().trimmed(), QStringLiteral("Przedszkole nr 7"));
    EXPECT_EQ(w.at(0).at(1).toString().trimmed(), QStringLiteral("777777777"));
    EXPECT_EQ(w.at(0).at(2).toString().trimmed(), QStringLiteral("Gdańsk"));
    EXPECT_EQ(w.at(0).at(3).toString().trimmed(), QStringLiteral("80-001"));
    EXPECT_EQ(w.at(0).at(4).toString().trimmed(), QStringLiteral("Długa 1"));
    EXPECT_FALSE(w.at(0).at(5).toString().trimmed().isEmpty()) << "the unit was left unfinished";
    // The main window's unit chooser offers the new unit at once; chosen
    // there with the arrow keys, it is the session's unit.
    QComboBox *wybor = okno->lcNazwajedn;
    int i = -1;
    QStringList nazwy;
    for (int r = 0; r < wybor->count(); ++r) {
        nazwy << wybor->itemText(r).trimmed();
        if (nazwy.last() == QStringLiteral("Przedszkole nr 7"))
            i = r;
    }
    ASSERT_GE(i, 0) << "not in the unit chooser: " << nazwy.join(" | ").toStdString();
    for (int k = 0; k < wybor->count() && wybor->currentIndex() != i; ++k)
        QTest::keyClick(wybor, wybor->currentIndex() < i ? Qt::Key_Down : Qt::Key_Up);
    EXPECT_EQ(wybor->currentIndex(), i);
    EXPECT_EQ(dmMainJB::dtmMainJB()->MemMain->fieldByName("ID_JB").asInteger(), id.toInt());
    // Not one wait window is left open when the work is done.
    for (QWidget *t : QApplication::topLevelWidgets())
        EXPECT_FALSE(t->isVisible() && t != okno.get() && t->windowTitle().contains(QStringLiteral("Proszę czekać")));
}

// The postal code of a new unit clicked into while empty, right of its
// middle, as a person aims at a field: the digits typed next fill it from
// its first place ("80-001"), as they do after Home.
TEST_F(KlawiaturaKreatorow, AClickIntoTheEmptyPostalCodeTakesTheDigitsTyped)
{
    przygotuj({});
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(wNowejJednostce([&](TfrmWizDodajJB &w) {
        ASSERT_TRUE(tabDo(w.edURZAD));
        wpisz(QStringLiteral("Przedszkole nr 8"));
        ASSERT_TRUE(tabDo(w.edREGON));
        wpisz(QStringLiteral("777777777"));
        odpowiedzi->dodaj(QStringLiteral("niepoprawna suma kontrolna w kodzie REGON"), QStringLiteral("OK"));
        nacisnij(Qt::Key_Return);
        ASSERT_TRUE(czekajNa([&] { return w.wzrdDodajJB->currentIndex() == 1; })) << "\"Dalej\" stayed on page 1";
        QLineEdit *kod = w.edKODPOCZ;
        // Through the window, as the platform delivers a click: the field
        // takes the focus (the window a person clicks into is the active one).
        const auto klik = [kod](int x) {
            kod->window()->activateWindow();
            czekajNa([kod] { return QApplication::activeWindow() == kod->window(); });
            QTest::mouseClick(kod->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              kod->mapTo(kod->window(), QPoint(x, kod->height() / 2)));
        };
        for (const int x : {kod->width() - 6, kod->width() / 2}) {
            kod->clear();
            w.edMIEJSC->setFocus();
            klik(x);
            ASSERT_TRUE(czekajNa([&] { return fokus() == kod; }));
            wpisz(QStringLiteral("80001"));
            EXPECT_EQ(kod->text(), QStringLiteral("80-001")) << "clicked at " << x;
        }
        // A click into a filled code leaves the cursor where it landed.
        klik(kod->width() - 6);
        EXPECT_EQ(kod->cursorPosition(), kod->text().size());
    })) << "no wizard from \"Dodaj jednostkę\"";
    EXPECT_TRUE(wierszeSesji(QStringLiteral("SELECT ID_JB FROM JBDOP WHERE URZAD = 'Przedszkole nr 8'")).isEmpty())
        << "the cancelled unit was left behind";
}

// The dates of a new unit's entry clicked into and typed over: a click on a
// part of the date (the day, the month, the year; "Data od:" and "Data do:")
// selects it, and the digits typed replace it (a click used to leave a bare
// cursor in the full part, which took no digit).
TEST_F(KlawiaturaKreatorow, AClickIntoAPartOfTheUnitsDatesTakesTheDigitsTyped)
{
    przygotuj({});
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(wNowejJednostce([&](TfrmWizDodajJB &w) {
        const struct {
            QDateEdit *pole;
            int znak;            // the character of "dd.MM.yyyy" clicked on
            const char *cyfry;
            QDate oczekiwana;    // from 01.02.2003
        } przypadki[] = {
            {w.deDPOCZ, 0, "15", QDate(2003, 2, 15)},    {w.deDPOCZ, 4, "11", QDate(2003, 11, 1)},
            {w.deDPOCZ, 8, "2021", QDate(2021, 2, 1)},   {w.deDKON, 1, "28", QDate(2003, 2, 28)},
            {w.deDKON, 9, "2079", QDate(2079, 2, 1)},
        };
        for (const auto &p : przypadki) {
            SCOPED_TRACE(p.pole->objectName().toStdString() + " @" + std::to_string(p.znak) + " " + p.cyfry);
            p.pole->setDate(QDate(2003, 2, 1));
            auto *tekst = p.pole->findChild<QLineEdit *>();
            ASSERT_NE(tekst, nullptr);
            w.edURZAD->setFocus();
            czekaj(20);
            // Through the window, as the platform delivers a click.
            const QFontMetrics m(tekst->font());
            // (the text begins after the frame, the margins and the line edit's own two pixels)
            const int x = tekst->contentsRect().left() + tekst->textMargins().left() + 2
                + m.horizontalAdvance(tekst->text().left(p.znak))
                + m.horizontalAdvance(tekst->text().at(p.znak)) / 2;
            tekst->window()->activateWindow();
            czekajNa([&] { return QApplication::activeWindow() == tekst->window(); });
            QTest::mouseClick(tekst->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              tekst->mapTo(tekst->window(), QPoint(x, tekst->height() / 2)));
            ASSERT_TRUE(czekajNa([&] { return p.pole->hasFocus(); }));
            czekaj(20);
            wpisz(QString::fromLatin1(p.cyfry));
            czekaj(20);
            EXPECT_EQ(p.pole->date(), p.oczekiwana) << p.pole->text().toStdString();
        }
    })) << "no wizard from \"Dodaj jednostkę\"";
}

// Changing the data of units from the management window: "&Dalej>>" leads
// to the second page and back ("<< &Cofnij", Alt+C) it reads so again; on a
// unit whose reports are edited "Tylko sprawozdania bilansowe" is disabled
// (Space on "Sprawozdania podlegają edycji" still makes it a balance-only
// unit), on a balance-only unit both boxes are open.
TEST_F(KlawiaturaKreatorow, ChangingAUnitsDataOffersTheBalanceOnlyBoxAsItsReportsAre)
{
    przygotuj({});
    if (HasFatalFailure())
        return;
    for (const auto &[id, edycja, typ, regon] :
         {std::tuple{8, "T", "J", "012345675"}, std::tuple{9, "N", "B", "111111110"}})
        sqlSesji(QStringLiteral("INSERT INTO JBDOP (ID_JB, ID_JST, HISTORIA, URZAD, EDYCJA, TYP_JB, REGON, DPOCZ, DKON) "
                                "VALUES (?, 7, 0, ?, ?, ?, ?, ?, ?)"),
                 {id, QStringLiteral("Żłobek nr %1").arg(id), QString::fromLatin1(edycja), QString::fromLatin1(typ),
                  QString::fromLatin1(regon), QDate(2019, 1, 1), QDate(2080, 12, 31)});
    struct Przypadek {
        int id;
        bool bilansoweDostepne;
    };
    ASSERT_TRUE(otworz("BtnWymDan", QStringLiteral("Zarządzanie Jednostkami"), [&](QWidget &okno) {
        auto *z = qobject_cast<TfrmZarzadzJB *>(&okno);
        ASSERT_NE(z, nullptr);
        for (const Przypadek &p : {Przypadek{8, false}, Przypadek{9, true}}) {
            SCOPED_TRACE(p.id);
            int wiersz = -1;
            for (int r = 0; r < z->grdJednostki->rowCount(); ++r)
                if (z->grdJednostki->item(r, 0) && z->grdJednostki->item(r, 0)->text().trimmed() == QString::number(p.id))
                    wiersz = r;
            ASSERT_GE(wiersz, 0);
            QTest::mouseClick(z->grdJednostki->viewport(), Qt::LeftButton, {},
                              z->grdJednostki->visualItemRect(z->grdJednostki->item(wiersz, 0)).center());
            czekaj(30);
            const bool pokazany = wKreatorze<TfrmWizDodajJB>(okno, QStringLiteral("Zmień dane jednostki"), [&](TfrmWizDodajJB &w) {
                EXPECT_EQ(w.edID_JB->text().trimmed(), QString::number(p.id));
                EXPECT_EQ(w.btnNext->text(), QStringLiteral("&Dalej>>"));
                EXPECT_EQ(w.chkEdycja->isChecked(), !p.bilansoweDostepne);
                EXPECT_EQ(w.chkBilansowe->isChecked(), p.bilansoweDostepne);
                EXPECT_EQ(w.chkBilansowe->isEnabled(), p.bilansoweDostepne);
                if (!p.bilansoweDostepne) {
                    ASSERT_TRUE(tabDo(w.chkEdycja));
                    nacisnij(Qt::Key_Space);
                    EXPECT_FALSE(w.chkEdycja->isChecked());
                    EXPECT_TRUE(w.chkBilansowe->isChecked());
                    nacisnij(Qt::Key_Space);
                    EXPECT_TRUE(w.chkEdycja->isChecked());
                    EXPECT_FALSE(w.chkBilansowe->isChecked());
                }
                ASSERT_TRUE(tabDo(w.edURZAD));
                nacisnij(Qt::Key_Return);
                ASSERT_TRUE(czekajNa([&] { return w.wzrdDodajJB->currentIndex() == 1; })) << "\"Dalej\" stayed on page 1";
                EXPECT_EQ(w.btnNext->text(), QStringLiteral("&Zakończ"));
                nacisnij(Qt::Key_C, Qt::AltModifier);
                ASSERT_TRUE(czekajNa([&] { return w.wzrdDodajJB->currentIndex() == 0; })) << "\"Cofnij\" stayed on page 2";
                EXPECT_EQ(w.btnNext->text(), QStringLiteral("&Dalej>>"));
                nacisnij(Qt::Key_A, Qt::AltModifier);   // "&Anuluj"
                EXPECT_TRUE(czekajNa([&] { return !w.isVisible(); })) << "\"Anuluj\" left the wizard open";
            });
            EXPECT_TRUE(pokazany) << "no wizard from \"Zmień dane jednostki\"";
            czekaj(50);
        }
        EXPECT_TRUE(kliknij(&okno, QStringLiteral("&Zamknij")));
        EXPECT_TRUE(czekajNa([&] { return !okno.isVisible(); }, 15000)) << "the management window stayed open";
    }));
    // Nothing was changed.
    EXPECT_EQ(wierszeSesji(QStringLiteral("SELECT EDYCJA, TYP_JB FROM JBDOP WHERE ID_JB = 8")).value(0).value(0).toString().trimmed(),
              QStringLiteral("T"));
}

// A new unit group: an identifier out of range typed and left with Tab is
// refused on the real box once the focus has moved (the field gets its former
// value back, the name field keeps the focus), the name typed, "Dalej"; on the
// second page a unit chosen with the arrows and added with the keyboard,
// "Zakończ"; the group and its member stored.
TEST_F(KlawiaturaKreatorow, GroupWizardKeyedFromTheManagementWindow)
{
    przygotuj({});
    if (HasFatalFailure())
        return;
    QString id, czlonek;
    ASSERT_TRUE(otworz("BtnGrpJB", QStringLiteral("Zarządzanie grupami"), [&](QWidget &okno) {
        ASSERT_NE(qobject_cast<TfrmZarzGrpJB *>(&okno), nullptr);
        const bool pokazany = wKreatorze<TfrmWizAddGrpJB>(okno, QStringLiteral("Dodaj grupę"), [&](TfrmWizAddGrpJB &w) {
            id = w.edID_JB->text();
            ASSERT_TRUE(tabDo(w.edID_JB));
            w.edID_JB->selectAll();
            odpowiedzi->dodaj(QStringLiteral("Identyfikator grupy"), QStringLiteral("OK"));
            wpisz(QStringLiteral("123\t"));
            ASSERT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; })) << "an identifier out of range went through";
            czekaj(50);
            EXPECT_EQ(w.edID_JB->text(), id);
            EXPECT_EQ(QApplication::activeModalWidget(), &w);
            // The Tab that left the field took the focus on to the name.
            nacisnij(Qt::Key_Home);
            EXPECT_EQ(fokus(), w.edURZAD);
            ASSERT_TRUE(tabDo(w.edURZAD));
            wpisz(QStringLiteral("Grupa kultury"));
            ASSERT_TRUE(tabDo(w.btnNext));
            nacisnij(Qt::Key_Space);
            ASSERT_TRUE(czekajNa([&] { return w.wzrdGrupa->currentIndex() == 1; })) << "\"Dalej\" stayed on page 1";
            ASSERT_TRUE(tabDo(w.grdDostepne));
            ASSERT_GT(w.grdDostepne->rowCount(), 0);
            nacisnij(Qt::Key_Down);
            if (w.grdDostepne->currentRow() < 0)
                nacisnij(Qt::Key_Down);
            ASSERT_GE(w.grdDostepne->currentRow(), 0);
            czlonek = w.grdDostepne->item(w.grdDostepne->currentRow(), 0)->text();
            ASSERT_TRUE(tabDo(w.btnDodaj));
            nacisnij(Qt::Key_Space);
            czekaj(50);
            // The unit chosen is the group's (each of its versions listed).
            ASSERT_GE(w.grdWybrane->rowCount(), 1);
            for (int r = 0; r < w.grdWybrane->rowCount(); ++r)
                EXPECT_EQ(w.grdWybrane->item(r, 0)->text(), czlonek) << r;
            ASSERT_TRUE(tabDo(w.btnNext));
            nacisnij(Qt::Key_Space);   // "Zakończ"
            EXPECT_TRUE(czekajNa([&] { return !w.isVisible(); })) << "\"Zakończ\" left the wizard open";
            EXPECT_EQ(w.result(), QDialog::Accepted);
        });
        EXPECT_TRUE(pokazany) << "no wizard from \"Dodaj grupę\"";
        czekaj(50);
        EXPECT_TRUE(kliknij(&okno, QStringLiteral("&Zamknij")));
        EXPECT_TRUE(czekajNa([&] { return !okno.isVisible(); }, 15000)) << "the management window stayed open";
    }));
    ASSERT_FALSE(id.isEmpty());
    ASSERT_FALSE(czlonek.isEmpty());
    const auto g = wierszeSesji(QStringLiteral("SELECT URZAD, TYP_JB, EDYCJA FROM JBDOP WHERE ID_JB = ?"), {id.toInt()});
    ASSERT_EQ(g.size(), 1);
    EXPECT_EQ(g.at(0).at(0).toString().trimmed(), QStringLiteral("Grupa kultury"));
    EXPECT_EQ(g.at(0).at(1).toString().trimmed(), QStringLiteral("G"));
    const auto c = wierszeSesji(QStringLiteral("SELECT DISTINCT ID_JB FROM JBGRUPS WHERE ID_GRUPY = ? AND ROK = '19' AND OKRES = '4'"),
                                {id.toInt()});
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c.at(0).at(0).toString().trimmed(), czlonek);
}

// The identifier typed in the unit list's "Identyfikator obcy" is a number
// of another system: letters typed there are not taken, and the digits are
// stored when another unit is chosen.
TEST_F(KlawiaturaKreatorow, TheForeignIdentifierTypedInTheUnitListTakesDigitsOnly)
{
    przygotuj({});
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(otworz("BtnWymDan", QStringLiteral("Zarządzanie Jednostkami"), [&](QWidget &okno) {
        auto *z = qobject_cast<TfrmZarzadzJB *>(&okno);
        ASSERT_NE(z, nullptr);
        ASSERT_GE(z->grdJednostki->rowCount(), 2);
        ASSERT_EQ(z->grdJednostki->currentRow(), 0);
        ASSERT_EQ(z->grdJednostki->item(0, 0)->text().trimmed(), QStringLiteral("1"));
        // Clicked into, as a person reaches the field below the list.
        z->activateWindow();
        QTest::mouseClick(z->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          z->edID_OBCY->mapTo(z, z->edID_OBCY->rect().center()));
        ASSERT_TRUE(czekajNa([&] { return fokus() == z->edID_OBCY; }));
        wpisz(QStringLiteral("A12-B3 4"));
        EXPECT_EQ(z->edID_OBCY->text(), QStringLiteral("1234"));
        QTest::mouseClick(z->grdJednostki->viewport(), Qt::LeftButton, {},
                          z->grdJednostki->visualItemRect(z->grdJednostki->item(1, 0)).center());
        EXPECT_TRUE(czekajNa([&] { return z->grdJednostki->currentRow() == 1; }));
        EXPECT_TRUE(kliknij(&okno, QStringLiteral("&Zamknij")));
        EXPECT_TRUE(czekajNa([&] { return !okno.isVisible(); }, 15000)) << "the management window stayed open";
    }));
    EXPECT_EQ(wierszeSesji(QStringLiteral("SELECT ID_OBCY FROM JBDOP WHERE ID_JB = 1 AND HISTORIA = 0")).value(0).value(0).toString(),
              QStringLiteral("1234"));
}

// A new group at the keyboard ("&Dalej>>" as the unit wizard has it): the
// REGON fields take digits only; an identifier out of range typed and
// "Dalej" pressed at once (Alt+D, the field never left) is refused once on
// the real box and the wizard stays on its first page with the former
// identifier back in the field, which has the keyboard; "Dalej" again goes
// on, "Zakończ" stores the group as typed.
TEST_F(KlawiaturaKreatorow, GroupWizardStaysOnItsPageForARefusedIdentifierAndTakesDigitsOnlyForTheRegon)
{
    przygotuj({});
    if (HasFatalFailure())
        return;
    QString id;
    ASSERT_TRUE(otworz("BtnGrpJB", QStringLiteral("Zarządzanie grupami"), [&](QWidget &okno) {
        const bool pokazany = wKreatorze<TfrmWizAddGrpJB>(okno, QStringLiteral("Dodaj grupę"), [&](TfrmWizAddGrpJB &w) {
            id = w.edID_JB->text();
            EXPECT_EQ(w.btnNext->text(), QStringLiteral("&Dalej>>"));
            ASSERT_TRUE(tabDo(w.edURZAD));
            wpisz(QStringLiteral("Grupa sportu"));
            ASSERT_TRUE(tabDo(w.edREGON));
            wpisz(QStringLiteral("12a3-4b5 6"));
            EXPECT_EQ(w.edREGON->text(), QStringLiteral("123456"));
            ASSERT_TRUE(tabDo(w.edREGON_2));
            wpisz(QStringLiteral("x7y"));
            EXPECT_EQ(w.edREGON_2->text(), QStringLiteral("7"));
            ASSERT_TRUE(tabDo(w.edID_JB));
            w.edID_JB->selectAll();
            wpisz(QStringLiteral("123"));
            odpowiedzi->dodaj(QStringLiteral("Identyfikator grupy"), QStringLiteral("OK"));
            nacisnij(Qt::Key_D, Qt::AltModifier);
            ASSERT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; })) << "an identifier out of range went through";
            czekaj(50);
            EXPECT_EQ(w.wzrdGrupa->currentIndex(), 0) << "\"Dalej\" went on under the identifier put back";
            EXPECT_EQ(w.edID_JB->text(), id);
            EXPECT_EQ(w.focusWidget(), w.edID_JB);
            nacisnij(Qt::Key_D, Qt::AltModifier);
            ASSERT_TRUE(czekajNa([&] { return w.wzrdGrupa->currentIndex() == 1; })) << "\"Dalej\" stayed on page 1";
            nacisnij(Qt::Key_Z, Qt::AltModifier);   // "&Zakończ"
            EXPECT_TRUE(czekajNa([&] { return !w.isVisible(); })) << "\"Zakończ\" left the wizard open";
        });
        EXPECT_TRUE(pokazany) << "no wizard from \"Dodaj grupę\"";
        czekaj(50);
        EXPECT_TRUE(kliknij(&okno, QStringLiteral("&Zamknij")));
        EXPECT_TRUE(czekajNa([&] { return !okno.isVisible(); }, 15000)) << "the management window stayed open";
    }));
    ASSERT_FALSE(id.isEmpty());
    const auto g = wierszeSesji(QStringLiteral("SELECT URZAD, REGON, REGON_2, EDYCJA FROM JBDOP WHERE ID_JB = ?"), {id.toInt()});
    ASSERT_EQ(g.size(), 1);
    EXPECT_EQ(g.at(0).at(0).toString().trimmed(), QStringLiteral("Grupa sportu"));
    EXPECT_EQ(g.at(0).at(1).toString().trimmed(), QStringLiteral("123456"));
    EXPECT_EQ(g.at(0).at(2).toString().trimmed(), QStringLiteral("7"));
    EXPECT_EQ(g.at(0).at(3).toString().trimmed(), QStringLiteral("T"));
}

// The first-run wizard as the start shows it, at the keyboard: a commune
// chosen by typing the start of each name in the lists, Enter for "Dalej";
// back to the counties (Alt+C) and on again: the county and the commune
// chosen before are still the chosen ones, and the summary and the stored
// installation name them. "Zakończ" asks on the real box; the information
// that follows is acknowledged.
TEST_F(KlawiaturaKreatorow, FirstRunWizardKeepsEachListsChoiceWhenItsPageIsVisitedAgain)
{
    przygotuj({});
    if (HasFatalFailure())
        return;
    sqlSesji(QStringLiteral("DELETE FROM PARAMS"));
    const auto wybrany = [](QTableWidget *t) { return t->currentRow() < 0 ? QString() : t->item(t->currentRow(), 0)->text(); };
    bool przeszedl = false;
    pozniej([&] {
        TfrmStartWiz *w = czekajNaOkno<TfrmStartWiz>();
        ASSERT_NE(w, nullptr);
        const auto koniec = qScopeGuard([w] {
            if (w->isVisible())
                w->reject();
        });
        w->activateWindow();
        czekajNa([w] { return QApplication::activeWindow() == w; });
        EXPECT_TRUE(w->rgTypJst->button(StartWiz::Gmina)->isChecked());
        // "Dalej >>" clicked with the mouse: the province list has the
        // keyboard, and typing at once finds a province.
        QTest::mouseClick(w->btnNext, Qt::LeftButton);
        ASSERT_TRUE(czekajNa([w] { return w->wzrdStart->currentIndex() == 1; }));
        ASSERT_TRUE(czekajNa([w] { return w->grdWojewodztwa->hasFocus(); })) << "the province list has not the keyboard";
        wpisz(QStringLiteral("mazo"));
        EXPECT_EQ(wybrany(w->grdWojewodztwa), QStringLiteral("mazowieckie"));
        czekaj(QApplication::keyboardInputInterval() + 100);   // the next typing is a new search
        struct Lista {
            QTableWidget *lista;
            const char *poczatek, *nazwa;
            int dalej;   // the page "Dalej" leads to
        };
        for (const Lista &l : {Lista{w->grdWojewodztwa, "dolno", "dolnośląskie", 2}, Lista{w->grdPowiaty, "boles", "bolesławiecki", 3},
                               Lista{w->grdGminy, "nowog", "Nowogrodziec", 5}}) {
            QTableWidget *lista = l.lista;
            const char *nazwa = l.nazwa;
            const int strona = l.dalej;
            ASSERT_TRUE(tabDo(lista)) << nazwa;
            wpisz(QString::fromUtf8(l.poczatek));
            EXPECT_EQ(wybrany(lista), QString::fromUtf8(nazwa));
            if (lista == w->grdGminy) {
                // Back to the county and on again, at the keyboard.
                nacisnij(Qt::Key_C, Qt::AltModifier);
                ASSERT_TRUE(czekajNa([w] { return w->wzrdStart->currentIndex() == 2; }));
                EXPECT_EQ(wybrany(w->grdPowiaty), QStringLiteral("bolesławiecki"));
                nacisnij(Qt::Key_D, Qt::AltModifier);
                ASSERT_TRUE(czekajNa([w] { return w->wzrdStart->currentIndex() == 3; }));
                EXPECT_EQ(wybrany(lista), QStringLiteral("Nowogrodziec")) << "the commune chosen was forgotten";
                ASSERT_TRUE(tabDo(lista));
            }
            nacisnij(Qt::Key_Return);
            ASSERT_TRUE(czekajNa([&] { return w->wzrdStart->currentIndex() == strona; })) << nazwa;
        }
        EXPECT_TRUE(w->lblPodsumowanie->text().contains(QStringLiteral("Gmina: Nowogrodziec"))) << w->lblPodsumowanie->text().toStdString();
        ASSERT_TRUE(tabDo(w->chkDodatkoweDane));
        nacisnij(Qt::Key_Space);
        EXPECT_FALSE(w->chkDodatkoweDane->isChecked());
        odpowiedzi->dodaj(QStringLiteral("Czy jesteś pewien, że wprowadzone dane są poprawne?"), QStringLiteral("Tak"));
        odpowiedzi->dodaj(QStringLiteral("Inicjalizacja zakończona."), QStringLiteral("OK"));
        nacisnij(Qt::Key_Return);   // "Zakończ"
        przeszedl = czekajNa([w] { return !w->isVisible(); });
    });
    EXPECT_TRUE(StartWiz::PierwszeUruchomienie());
    EXPECT_TRUE(przeszedl) << "\"Zakończ\" left the wizard open";
    const auto p = wierszeSesji(QStringLiteral("SELECT TYPJST, NAZWA, WOJEWODZTWO, POWIAT, GMINA, TYPGMINY FROM PARAMS"));
    ASSERT_EQ(p.size(), 1);
    QStringList wartosci;
    for (const QVariant &v : p.at(0))
        wartosci << v.toString().trimmed();
    EXPECT_EQ(wartosci, (QStringList{QStringLiteral("G"), QStringLiteral("Nowogrodziec"), QStringLiteral("dolnośląskie"),
                                     QStringLiteral("bolesławiecki"), QStringLiteral("Nowogrodziec"),
                                     QStringLiteral("gmina miejsko-wiejska")}));
}

// The system parameters from the main window's "Parametry": a REGON of the
// wrong length typed and left with Tab is told on the real box and keeps the
// keyboard and its digits; "Zamknij" (Alt+Z) with the address data empty
// asks, "Nie" keeps the window open, "Tak" closes it; the REGON is stored as
// typed.
TEST_F(KlawiaturaKreatorow, SystemParametersTellAWrongRegonAndAskBeforeClosingWithoutTheAddress)
{
    przygotuj({});
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(otworz("btnParam", QStringLiteral("Dane o użytkowniku i parametry systemu"), [&](QWidget &okno) {
        auto *f = qobject_cast<TFrmParam *>(&okno);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->Edytowalne());
        ASSERT_TRUE(tabDo(f->dbeREGON));
        f->dbeREGON->selectAll();
        wpisz(QStringLiteral("12a345678"));
        EXPECT_EQ(f->dbeREGON->text(), QStringLiteral("12345678"));
        odpowiedzi->dodaj(QStringLiteral("Błąd - niepoprawna długość kodu REGON"), QStringLiteral("OK"));
        nacisnij(Qt::Key_Tab);
        ASSERT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; })) << "the wrong REGON went unsaid";
        czekaj(50);
        EXPECT_EQ(f->focusWidget(), f->dbeREGON) << "the REGON told wrong lost the keyboard";
        EXPECT_EQ(f->dbeREGON->text(), QStringLiteral("12345678"));
        const QString pytanie = QStringLiteral("Podstawowe dane o użytkowniku są niekompletne.");
        odpowiedzi->dodaj(pytanie, QStringLiteral("Nie"));
        nacisnij(Qt::Key_Z, Qt::AltModifier);
        ASSERT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; }));
        czekaj(50);
        EXPECT_TRUE(f->isVisible()) << "\"Nie\" closed the window";
        odpowiedzi->dodaj(pytanie, QStringLiteral("Tak"));
        nacisnij(Qt::Key_Z, Qt::AltModifier);
        EXPECT_TRUE(czekajNa([&] { return !f->isVisible(); })) << "\"Tak\" left the window open";
    }));
    EXPECT_EQ(wierszeSesji(QStringLiteral("SELECT REGON FROM JSTDOP WHERE ID_JST = 7")).value(0).value(0).toString().trimmed(),
              QStringLiteral("12345678"));
}

// The JST's address data on the main window's "Zarządzanie" follow what is
// stored: after "Parametry" saved a new office, and after "↻" once another
// workstation changed the town.
TEST_F(KlawiaturaKreatorow, TheJstsAddressPanelShowsWhatParametersAndOtherWorkstationsStored)
{
    przygotuj({});
    if (HasFatalFailure())
        return;
    TMainForm &o = oknoGlowne();
    for (int i = 0; i < o.pgMain->count(); ++i)
        if (o.pgMain->tabText(i).remove(QLatin1Char('&')) == QStringLiteral("Zarządzanie"))
            QTest::mouseClick(o.pgMain->tabBar(), Qt::LeftButton, Qt::NoModifier, o.pgMain->tabBar()->tabRect(i).center());
    czekaj(50);
    auto *urzad = o.findChild<QLineEdit *>(QStringLiteral("edURZAD"));
    auto *miejsc = o.findChild<QLineEdit *>(QStringLiteral("edMIEJSC"));
    ASSERT_TRUE(urzad && miejsc && urzad->isVisible());
    ASSERT_TRUE(otworz("btnParam", QStringLiteral("Dane o użytkowniku i parametry systemu"), [&](QWidget &okno) {
        auto *f = qobject_cast<TFrmParam *>(&okno);
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(tabDo(f->dbeURZAD));
        f->dbeURZAD->selectAll();
        wpisz(QStringLiteral("Urząd Gminy Nowej"));
        nacisnij(Qt::Key_Tab);
        odpowiedzi->dodaj(QStringLiteral("Podstawowe dane o użytkowniku są niekompletne."), QStringLiteral("Tak"));
        nacisnij(Qt::Key_Z, Qt::AltModifier);
        EXPECT_TRUE(czekajNa([&] { return !f->isVisible(); }));
    }));
    czekaj(50);
    ASSERT_EQ(wierszeSesji(QStringLiteral("SELECT URZAD FROM JSTDOP WHERE ID_JST = 7")).value(0).value(0).toString().trimmed(),
              QStringLiteral("Urząd Gminy Nowej"));
    EXPECT_EQ(urzad->text().trimmed(), QStringLiteral("Urząd Gminy Nowej")) << "the panel kept what it showed before";
    // Another workstation changed the town: "↻" shows it.
    sqlSesji(QStringLiteral("UPDATE JSTDOP SET MIEJSC = 'Nowe Miasto' WHERE ID_JST = 7"));
    auto *nawigator = o.findChild<TNawigator *>(QStringLiteral("NavigJB"));
    ASSERT_NE(nawigator, nullptr);
    QTest::mouseClick(nawigator->przycisk(TNawigator::Odswiez), Qt::LeftButton);
    czekaj(50);
    EXPECT_EQ(miejsc->text().trimmed(), QStringLiteral("Nowe Miasto"));
}

// "Poczta internetowa" of the system parameters, opened from the main window
// and worked through the window as a person works it: a click into the
// stored server selects it and the typing replaces it; a port of "252525" is
// told on the real box however the window is closed ("Zamknij", Esc, the
// window's close box), the window stays with the port selected and nothing
// is stored; the right port typed over it then closes the window the same
// way and is stored. Closed by the program itself (as at its end) the window
// asks nothing and stores nothing wrong. The values stored show again on reopening.
class KlawiaturaParametrow : public OknoProgramu {
protected:
    // A click through the window, at `punkt` of `w` (its middle by default).
    static void klik(QWidget *w, QPoint punkt = QPoint(-1, -1))
    {
        if (punkt == QPoint(-1, -1))
            punkt = w->rect().center();
        w->window()->activateWindow();
        czekajNa([w] { return QApplication::activeWindow() == w->window(); });
        QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, w->mapTo(w->window(), punkt));
        czekaj(20);
    }
    // The mail page brought to the front by a click on its tab.
    static void naPoczte(TFrmParam &f)
    {
        QTabBar *zakladki = f.PageControl1->tabBar();
        for (int i = 0; i < zakladki->count(); ++i)
            if (zakladki->tabText(i) == QLatin1String("Poczta internetowa"))
                klik(zakladki, zakladki->tabRect(i).center());
        EXPECT_EQ(f.PageControl1->tabText(f.PageControl1->currentIndex()), QStringLiteral("Poczta internetowa"));
    }
    QStringList zapisane()
    {
        const auto w = wierszeSesji(QStringLiteral("SELECT SMTP, SMTPPORT FROM PARAMS"));
        return w.size() == 1 ? QStringList{w.at(0).at(0).toString().trimmed(), w.at(0).at(1).toString().trimmed()} : QStringList();
    }
};

struct ZamkniecieParametrow {
    const char *nazwa;
    void (*zamknij)(TFrmParam &);
    bool pyta;            // the wrong port told and the window kept open
    const char *serwer;   // typed over the stored one
    const char *port;     // typed over the wrong one once told
};

TEST_F(KlawiaturaParametrow, AWrongPortIsToldHoweverTheWindowIsClosedAndNeverStored)
{
    przygotuj({}, [&] {
        sql("UPDATE PARAMS SET ISPOST = 'T', MAILADR = 'jan@pilawa.example.pl', USERID = 'jan', SMTP = 'pilawa.example.pl', "
            "POP3 = 'pilawa.example.pl', SMTPPORT = '25', POP3PORT = '110'");
        sql("INSERT INTO JSTDOP (ID_JST, OBSLUG, URZAD, MIEJSC, ULICA, KODPOCZ, POCZTA, KONTAKT, TELEFON) "
            "VALUES (7, 'T', 'Urząd Gminy Testowej', 'Pilawa', 'Rynek 1', '08-440', 'Pilawa', 'Jan Kowalski', '25 123 45 67')");
    });
    if (HasFatalFailure())
        return;
    const QString tytul = QStringLiteral("Dane o użytkowniku i parametry systemu");
    const QString blad = QStringLiteral("Numer portu serwera poczty wychodzącej musi być liczbą od 1 do 65535!");
    const ZamkniecieParametrow sposoby[] = {
        {"Zamknij", [](TFrmParam &f) { klik(f.BtnClose); }, true, "smtp.pilawa.pl", "587"},
        {"Esc", [](TFrmParam &) { nacisnij(Qt::Key_Escape); }, true, "127.0.0.1", "2525"},
        // The close box: the window system's close event, as the platform
        // delivers it to the window (QWindow::close() is the program's own).
        {"the close box",
         [](TFrmParam &f) {
             QCloseEvent zamkniecie;
             QCoreApplication::sendEvent(f.windowHandle(), &zamkniecie);
         },
         true, "poczta.gmina.pl", "465"},
        {"the program", [](TFrmParam &f) { f.close(); }, false, "10.0.0.25", nullptr},
    };
    QStringList bylo = zapisane();
    ASSERT_EQ(bylo, (QStringList{QStringLiteral("pilawa.example.pl"), QStringLiteral("25")}));
    for (const ZamkniecieParametrow &z : sposoby) {
        SCOPED_TRACE(z.nazwa);
        const int pytan = int(odpowiedzi->pytania().size());
        ASSERT_TRUE(otworz("btnParam", tytul, [&](QWidget &okno) {
            auto *f = qobject_cast<TFrmParam *>(&okno);
            ASSERT_NE(f, nullptr);
            naPoczte(*f);
            klik(f->edtSMTP);
            EXPECT_EQ(f->edtSMTP->selectedText(), bylo.at(0));
            wpisz(QString::fromLatin1(z.serwer));
            EXPECT_EQ(f->edtSMTP->text(), QString::fromLatin1(z.serwer));
            klik(f->edtSMTPPort);
            wpisz(QStringLiteral("252525"));
            EXPECT_EQ(f->edtSMTPPort->text(), QStringLiteral("252525"));
            if (z.pyta)
                odpowiedzi->dodaj(blad, QStringLiteral("OK"));
            z.zamknij(*f);
            czekajNa([&] {
                const QWidget *m = QApplication::activeModalWidget();
                return odpowiedzi->oczekujace() == 0 && !(m && m->inherits("QMessageBox"));
            });
            czekaj(50);
            if (!z.pyta) {
                EXPECT_TRUE(czekajNa([&] { return !f->isVisible(); })) << "the program's closing was held back";
                return;
            }
            ASSERT_TRUE(f->isVisible()) << "closed with a wrong port";
            EXPECT_EQ(zapisane(), bylo) << "stored while the port was wrong";
            // The window back in front once the box is gone (the window
            // manager's part, which the offscreen platform leaves undone).
            if (!czekajNa([&] { return QApplication::activeWindow() == f; }, 1000))
                f->activateWindow();
            EXPECT_TRUE(czekajNa([&] { return fokus() == f->edtSMTPPort; })) << "the port field did not regain the focus";
            EXPECT_EQ(f->edtSMTPPort->selectedText(), QStringLiteral("252525"));
            wpisz(QString::fromLatin1(z.port));
            z.zamknij(*f);
            EXPECT_TRUE(czekajNa([&] { return !f->isVisible(); })) << "the right port did not close the window";
        }));
        EXPECT_EQ(odpowiedzi->pytania().size() - pytan, z.pyta ? 1 : 0);
        if (z.pyta)
            EXPECT_EQ(odpowiedzi->pytania().constLast().tekst, blad);
        const QStringList teraz{QString::fromLatin1(z.serwer), z.port ? QString::fromLatin1(z.port) : bylo.at(1)};
        EXPECT_EQ(zapisane(), teraz);
        bylo = teraz;
    }
    // Opened again: the window shows what is stored.
    ASSERT_TRUE(otworz("btnParam", tytul, [&](QWidget &okno) {
        auto *f = qobject_cast<TFrmParam *>(&okno);
        ASSERT_NE(f, nullptr);
        naPoczte(*f);
        EXPECT_EQ((QStringList{f->edtSMTP->text(), f->edtSMTPPort->text()}), bylo);
        klik(f->BtnClose);
        EXPECT_TRUE(czekajNa([&] { return !f->isVisible(); }));
    }));
    EXPECT_EQ(zapisane(), (QStringList{QStringLiteral("10.0.0.25"), QStringLiteral("465")}));
}

} // namespace
