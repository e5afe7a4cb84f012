// The balance positions editor and the mapping window, opened from the main
// window and worked from the keyboard: rows chosen with the arrow keys, a
// position named in the program's text prompt, the real questions answered;
// "Zamknij" answered No leaves the database as it was (the synchronisation
// at opening too), Yes saves, nothing changed (the synchronisation at opening
// aside) closes without a question; the mapping is stored and shown again on
// the next opening.
#include "OknoProgramu.h"

#include "platform/print/RysowanieWydruku.h"
#include "reports/framework/druk/TPodgladForm.h"
#include "reports/statements/balance-positions/fmBilMapJB.h"
#include "support/TekstPdf.h"
#include "reports/statements/balance-positions/fmBilPozJB.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTableWidget>
#include <QToolButton>

class KlawiaturaBilansu : public OknoProgramu {
protected:
    int pozycje(const QString &warunek = QStringLiteral("1=1"))
    {
        return wierszeSesji(QStringLiteral("SELECT COUNT(*) FROM JBBILPOZ WHERE %1").arg(warunek)).value(0).value(0).toInt();
    }
    // Moves the grid's cursor with Down from the top until the row named `nazwa`.
    static bool naWiersz(QTableWidget *t, const QString &nazwa)
    {
        t->setFocus();
        klawiatura::nacisnij(Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < t->rowCount(); ++i) {
            if (klawiatura::komorka(t, t->currentRow(), 0) == nazwa)
                return true;
            klawiatura::nacisnij(Qt::Key_Down);
        }
        return false;
    }
    // Opens the editor and closes it again, with "Zamknij" or Esc, changing
    // nothing: no question may come.
    void otworzIZamknijBezZmian()
    {
        for (const bool esc : {false, true}) {
            SCOPED_TRACE(esc ? "Esc" : "Zamknij");
            const auto pytan = odpowiedzi->pytania().size();
            ASSERT_TRUE(otworz("btnPozBil", QStringLiteral("Edycja pozycji bilansu"), [&](QWidget &w) {
                auto *f = qobject_cast<bilanse::TfrmBilPozJB *>(&w);
                ASSERT_NE(f, nullptr);
                ASSERT_TRUE(naWiersz(f->Siatka(QStringLiteral("A")), QStringLiteral("4. Towary")));
                if (esc)
                    klawiatura::nacisnij(Qt::Key_Escape);
                else
                    EXPECT_TRUE(klawiatura::kliknij(&w, QStringLiteral("Zamknij")));
                EXPECT_TRUE(klawiatura::czekajNa([&] { return !w.isVisible(); })) << "the editor did not close";
            }));
            EXPECT_EQ(odpowiedzi->pytania().size(), pytan) << odpowiedzi->pytania().constLast().tekst.toStdString();
        }
    }
    // Names a new position in the text prompt that the click opens.
    static void wstaw(QWidget &okno, const QString &nazwa)
    {
        klawiatura::pozniej([nazwa] {
            klawiatura::czekajNa([] { return QApplication::activeModalWidget() && QApplication::activeModalWidget()->windowTitle() == QStringLiteral("Nazwa pozycji"); });
            klawiatura::czekaj(50);
            klawiatura::wpisz(nazwa + QStringLiteral("\n"));
        });
        auto *b = okno.findChild<QPushButton *>(QStringLiteral("btnWstaw"));
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isEnabled());
        b->click();
    }
};

TEST_F(KlawiaturaBilansu, TheEditorSavesOnlyWhenAskedAndKeepsApostrophes)
{
    przygotuj({});
    // A new installation's first look, closed ("Zamknij", Esc) with nothing
    // changed: the dictionary's positions taken over at opening are no
    // change of the person's, so no question and nothing written.
    otworzIZamknijBezZmian();
    EXPECT_EQ(pozycje(), 0);
    // Closed without saving: nothing written, not even the dictionary's positions.
    ASSERT_TRUE(otworz("btnPozBil", QStringLiteral("Edycja pozycji bilansu"), [&](QWidget &w) {
        auto *f = qobject_cast<bilanse::TfrmBilPozJB *>(&w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Siatka(QStringLiteral("A"))->rowCount(), 40);
        ASSERT_TRUE(naWiersz(f->Siatka(QStringLiteral("A")), QStringLiteral("1.2. Budynki, lokale i obiekty inżynierii lądowej i wodnej")));
        wstaw(w, QStringLiteral("Hala 'Orlik'"));
        EXPECT_EQ(f->Siatka(QStringLiteral("A"))->rowCount(), 40);   // for every unit: not among the common positions
        odpowiedzi->dodaj(QStringLiteral("Czy chcesz zapisać dane?"), QStringLiteral("Nie"));
        EXPECT_TRUE(klawiatura::kliknij(&w, QStringLiteral("Zamknij")));
    }));
    EXPECT_EQ(pozycje(), 0);

    // Saved: the dictionary's positions and the new one for the unit chosen, its name as typed.
    ASSERT_TRUE(otworz("btnPozBil", QStringLiteral("Edycja pozycji bilansu"), [&](QWidget &w) {
        auto *f = qobject_cast<bilanse::TfrmBilPozJB *>(&w);
        ASSERT_NE(f, nullptr);
        auto *wszystkie = w.findChild<QCheckBox *>(QStringLiteral("chkWszystkie"));
        ASSERT_NE(wszystkie, nullptr);
        wszystkie->setFocus();
        klawiatura::nacisnij(Qt::Key_Space);
        ASSERT_FALSE(wszystkie->isChecked());
        EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("lblWidok"))->text(), QStringLiteral("Pozycje bilansu dla wybranej jednostki"));
        ASSERT_TRUE(naWiersz(f->Siatka(QStringLiteral("A")), QStringLiteral("1.2. Budynki, lokale i obiekty inżynierii lądowej i wodnej")));
        wstaw(w, QStringLiteral("Hala 'Orlik'"));
        EXPECT_EQ(f->Siatka(QStringLiteral("A"))->rowCount(), 41);
        EXPECT_EQ(klawiatura::komorka(f->Siatka(QStringLiteral("A")), f->Siatka(QStringLiteral("A"))->currentRow(), 0),
                  QStringLiteral("Hala 'Orlik'"));
        // A dictionary position that takes no children: "Wstaw" is off.
        ASSERT_TRUE(naWiersz(f->Siatka(QStringLiteral("A")), QStringLiteral("4. Towary")));
        EXPECT_FALSE(w.findChild<QPushButton *>(QStringLiteral("btnWstaw"))->isEnabled());
        odpowiedzi->dodaj(QStringLiteral("Czy chcesz zapisać dane?"), QStringLiteral("Tak"));
        EXPECT_TRUE(klawiatura::kliknij(&w, QStringLiteral("Zamknij")));
    }));
    EXPECT_EQ(pozycje(), 66);
    const auto hala = wierszeSesji(QStringLiteral("SELECT NAZWA, KOLEJ, ID_JB FROM JBBILPOZ WHERE STATUS = 'U'"));
    ASSERT_EQ(hala.size(), 1);
    EXPECT_EQ(hala.at(0).value(0).toString().trimmed(), QStringLiteral("Hala 'Orlik'"));
    EXPECT_EQ(hala.at(0).value(1).toInt(), 601);
    EXPECT_EQ(hala.at(0).value(2).toInt(), 1);

    // Opened and closed with nothing changed ("Zamknij", Esc): no question, the positions as they were.
    otworzIZamknijBezZmian();
    EXPECT_EQ(pozycje(), 66);
    EXPECT_EQ(wierszeSesji(QStringLiteral("SELECT NAZWA FROM JBBILPOZ WHERE STATUS = 'U'")).value(0).value(0).toString().trimmed(),
              QStringLiteral("Hala 'Orlik'"));
}

TEST_F(KlawiaturaBilansu, TheEditorsMenuFollowsItsButtonsAndTheUnitNavigatorMovesTheUnit)
{
    przygotuj({});
    ASSERT_TRUE(otworz("btnPozBil", QStringLiteral("Edycja pozycji bilansu"), [&](QWidget &w) {
        auto *f = qobject_cast<bilanse::TfrmBilPozJB *>(&w);
        ASSERT_NE(f, nullptr);
        // Both grids carry the pop-up menu.
        for (const char *typ : {"A", "P"}) {
            QStringList teksty;
            for (const QAction *a : f->Siatka(QString::fromLatin1(typ))->actions())
                teksty << (a->isSeparator() ? QStringLiteral("-") : a->text());
            EXPECT_EQ(teksty, (QStringList{QStringLiteral("&Wstaw"), QStringLiteral("&Usuń"), QStringLiteral("Do &góry"),
                                           QStringLiteral("Do &dołu"), QStringLiteral("-"), QStringLiteral("Koniec")}))
                << typ;
        }
        // Its items follow the buttons: a dictionary position taking no children, then one that takes them.
        QTableWidget *aktywa = f->Siatka(QStringLiteral("A"));
        const QList<QAction *> menu = aktywa->actions();
        const auto przycisk = [&w](const char *n) { return w.findChild<QPushButton *>(QString::fromLatin1(n))->isEnabled(); };
        for (const char *wiersz : {"4. Towary", "1.2. Budynki, lokale i obiekty inżynierii lądowej i wodnej"}) {
            SCOPED_TRACE(wiersz);
            ASSERT_TRUE(naWiersz(aktywa, QString::fromUtf8(wiersz)));
            EXPECT_EQ(menu.at(0)->isEnabled(), przycisk("btnWstaw"));
            EXPECT_EQ(menu.at(1)->isEnabled(), przycisk("btnUsun"));
            EXPECT_EQ(menu.at(2)->isEnabled(), przycisk("btnDoGory"));
            EXPECT_EQ(menu.at(3)->isEnabled(), przycisk("btnDoDolu"));
        }
        EXPECT_TRUE(menu.at(0)->isEnabled());

        // The unit navigator: off for all units, on for the unit chosen; it moves the unit list.
        QWidget *nawigator = f->NawigatorJednostek();
        auto *jednostka = w.findChild<QComboBox *>(QStringLiteral("cbJednostka"));
        ASSERT_NE(jednostka, nullptr);
        EXPECT_FALSE(nawigator->isEnabled());
        auto *wszystkie = w.findChild<QCheckBox *>(QStringLiteral("chkWszystkie"));
        wszystkie->setFocus();
        klawiatura::nacisnij(Qt::Key_Space);
        ASSERT_FALSE(wszystkie->isChecked());
        EXPECT_TRUE(nawigator->isEnabled());
        ASSERT_GT(jednostka->count(), 0);
        nawigator->findChild<QToolButton *>(QStringLiteral("navOstatnia"))->click();
        EXPECT_EQ(jednostka->currentIndex(), jednostka->count() - 1);
        nawigator->findChild<QToolButton *>(QStringLiteral("navPierwsza"))->click();
        EXPECT_EQ(jednostka->currentIndex(), 0);
        nawigator->findChild<QToolButton *>(QStringLiteral("navPoprzednia"))->click();
        EXPECT_EQ(jednostka->currentIndex(), 0);
        nawigator->findChild<QToolButton *>(QStringLiteral("navNastepna"))->click();
        EXPECT_EQ(jednostka->currentIndex(), qMin(1, jednostka->count() - 1));
        EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("lblWidok"))->text(), QStringLiteral("Pozycje bilansu dla wybranej jednostki"));

        // "Koniec" closes as "Zamknij" does: nothing changed, so nothing asked.
        menu.last()->trigger();
        EXPECT_TRUE(klawiatura::czekajNa([&] { return !w.isVisible(); })) << "the editor did not close";
    }));
    EXPECT_EQ(pozycje(), 0);
}

TEST_F(KlawiaturaBilansu, TheMappingIsStoredAndOpensAsStored)
{
    przygotuj({});
    {
        // The year's positions: the unit ones saved, two consolidated ones.
        bilanse::TdtmBilPozJB modul;
        const KontekstSesji k = KontekstSesjiProgramu();
        modul.Rok = k.ROK;
        modul.IdJst = k.ID_JST;
        modul.AktualizujBilPoz();
        ASSERT_TRUE(modul.Zapisz());
        for (const char *n : {"A. Aktywa trwałe", "B. Aktywa obrotowe"})
            sqlSesji(QStringLiteral("INSERT INTO BILPOZ (ID_JST, ROK, OKRES, OKRES2, TYP, NAZWA, MOZNADODAC, WIDOCZNE, KOLEJ, PARENT, "
                                    "TYPSPR, DPOCZ, DKON, STATUS, MAP, ID_S_BILPOZ) VALUES (7, ?, '4', 0, 'A', ?, 'N', 'T', 100, 0, "
                                    "'BILS', ?, ?, 'B', 'T', 1)"),
                     {k.ROK, QString::fromUtf8(n), QDate(2018, 1, 1), QDate(2080, 12, 31)});
        if (dmMainJB::dtmMainJB()->DB_JB->inTransaction())
            dmMainJB::dtmMainJB()->DB_JB->commit();
    }
    // The launcher shows after three double clicks on the group box.
    for (int i = 0; i < 3; ++i)
        oknoGlowne().grpLDblClick();
    ASSERT_TRUE(otworz("btnBilMap", QStringLiteral("Mapowanie pozycji bilansu"), [&](QWidget &w) {
        auto *f = qobject_cast<bilanse::TfrmBilMapJB *>(&w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Podglad()->rowCount(), 0);
        ASSERT_TRUE(naWiersz(f->Jednostkowe(), QStringLiteral("I. Zapasy")));
        ASSERT_TRUE(naWiersz(f->Skonsolidowane(), QStringLiteral("B. Aktywa obrotowe")));
        EXPECT_TRUE(klawiatura::kliknij(&w, QStringLiteral("Przypisz -->  ")));
        EXPECT_TRUE(klawiatura::kliknij(&w, QStringLiteral("Przypisz -->  ")));   // the same pair once
        EXPECT_EQ(f->Podglad()->rowCount(), 1);
        EXPECT_TRUE(klawiatura::kliknij(&w, QStringLiteral("OK")));
    }));
    EXPECT_EQ(wierszeSesji(QStringLiteral("SELECT COUNT(*) FROM BILMAP WHERE ID_JST = 7 AND CZESC = 100")).value(0).value(0).toInt(), 1);

    // Opened again: the stored assignment; "Anuluj" answered No keeps it.
    ASSERT_TRUE(otworz("btnBilMap", QStringLiteral("Mapowanie pozycji bilansu"), [&](QWidget &w) {
        auto *f = qobject_cast<bilanse::TfrmBilMapJB *>(&w);
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->Podglad()->rowCount(), 1);
        EXPECT_EQ(klawiatura::komorka(f->Podglad(), 0, 0), QStringLiteral("I. Zapasy"));
        EXPECT_EQ(klawiatura::komorka(f->Podglad(), 0, 1), QStringLiteral("B. Aktywa obrotowe"));
        // The reconciliation printout of the page "Podgląd", read back from its PDF.
        w.findChild<QTabWidget *>()->setCurrentIndex(1);
        QString tekst;
        klawiatura::pozniej([&] {
            auto *podglad = klawiatura::czekajNaOkno<TPodgladForm>();
            ASSERT_NE(podglad, nullptr);
            QTemporaryDir dir;
            const QString pdf = dir.filePath(QStringLiteral("mapowanie.pdf"));
            ASSERT_TRUE(druk::RysowanieWydruku::zapiszPdf(podglad->wydruk(), pdf));
            tekst = testing_support::tekstPdf(pdf);
            podglad->close();
        });
        EXPECT_TRUE(klawiatura::kliknij(&w, QStringLiteral("Drukuj")));
        for (const char *t : {"Mapowanie pozycji bilansu za rok 2019", "Wszystkie", "I. Zapasy", "B. Aktywa obrotowe", "100"})
            EXPECT_TRUE(tekst.contains(QString::fromUtf8(t))) << t << "\n" << tekst.toStdString();
        odpowiedzi->dodaj(QStringLiteral("Czy chcesz zapisać dane?"), QStringLiteral("Nie"));
        EXPECT_TRUE(klawiatura::kliknij(&w, QStringLiteral("Anuluj")));
    }));
    EXPECT_EQ(wierszeSesji(QStringLiteral("SELECT COUNT(*) FROM BILMAP WHERE ID_JST = 7")).value(0).value(0).toInt(), 1);
}

// "Wstaw fundusze celowe" in a gmina, for whose kind the dictionary shipped
// has no fund: nothing added, and the person told so, with the kinds the
// dictionary's funds are for.
TEST_F(KlawiaturaBilansu, AGminaIsToldTheDictionaryHasNoEarmarkedFundForItsKind)
{
    przygotuj({}, [&] {
        sql("UPDATE PARAMS SET TYPJST = 'G'");
        sql("UPDATE JSTOBS SET TYPJST = 'G'");
    });
    const QString celowe = QStringLiteral("C. Państwowe fundusze celowe");
    QString powiedziano;
    ASSERT_TRUE(otworz("btnPozBil", QStringLiteral("Edycja pozycji bilansu"), [&](QWidget &w) {
        auto *f = qobject_cast<bilanse::TfrmBilPozJB *>(&w);
        ASSERT_NE(f, nullptr);
        auto *fundusze = w.findChild<QPushButton *>(QStringLiteral("btnFundusze"));
        QTabBar *strony = w.findChild<QTabWidget *>()->tabBar();
        QTest::mouseClick(strony, Qt::LeftButton, Qt::NoModifier, strony->tabRect(1).center());
        QTableWidget *pasywa = f->Siatka(QStringLiteral("P"));
        auto *wszystkie = w.findChild<QCheckBox *>(QStringLiteral("chkWszystkie"));
        wszystkie->setFocus();
        klawiatura::nacisnij(Qt::Key_Space);
        ASSERT_TRUE(naWiersz(pasywa, celowe));
        ASSERT_TRUE(fundusze->isEnabled());
        const int wierszy = pasywa->rowCount();
        odpowiedzi->dodaj(QStringLiteral("Słownik funduszy celowych nie ma funduszy dla gmin"), QStringLiteral("OK"));
        fundusze->click();
        ASSERT_TRUE(klawiatura::czekajNa([&] { return odpowiedzi->oczekujace() == 0; }));
        powiedziano = odpowiedzi->pytania().constLast().tekst;
        EXPECT_EQ(pasywa->rowCount(), wierszy);
        // Nothing added: closed without a question.
        EXPECT_TRUE(klawiatura::kliknij(&w, QStringLiteral("Zamknij")));
    }));
    EXPECT_TRUE(powiedziano.contains(QStringLiteral("powiatów, miast na prawach powiatu i województw"))) << powiedziano.toStdString();
}

// "Wstaw fundusze celowe" in a county (its kind has the earmarked funds of
// the dictionary): on the liabilities' earmarked funds, with one unit chosen,
// the funds go under them for that unit, once (asked again, it is told they
// are there); with every unit, or on another row, the button is off.
TEST_F(KlawiaturaBilansu, TheEarmarkedFundsOfTheJstsKindGoUnderTheirPosition)
{
    przygotuj({}, [&] {
        sql("UPDATE PARAMS SET TYPJST = 'P'");
        sql("UPDATE JSTOBS SET TYPJST = 'P'");
    });
    const QString celowe = QStringLiteral("C. Państwowe fundusze celowe");
    ASSERT_TRUE(otworz("btnPozBil", QStringLiteral("Edycja pozycji bilansu"), [&](QWidget &w) {
        auto *f = qobject_cast<bilanse::TfrmBilPozJB *>(&w);
        ASSERT_NE(f, nullptr);
        auto *fundusze = w.findChild<QPushButton *>(QStringLiteral("btnFundusze"));
        ASSERT_NE(fundusze, nullptr);
        QTabBar *strony = w.findChild<QTabWidget *>()->tabBar();
        QTest::mouseClick(strony, Qt::LeftButton, Qt::NoModifier, strony->tabRect(1).center());
        ASSERT_EQ(f->AktywnyTyp(), QStringLiteral("P"));
        QTableWidget *pasywa = f->Siatka(QStringLiteral("P"));
        ASSERT_TRUE(naWiersz(pasywa, celowe));
        EXPECT_FALSE(fundusze->isEnabled()) << "for every unit";

        auto *wszystkie = w.findChild<QCheckBox *>(QStringLiteral("chkWszystkie"));
        wszystkie->setFocus();
        klawiatura::nacisnij(Qt::Key_Space);
        ASSERT_FALSE(wszystkie->isChecked());
        ASSERT_TRUE(naWiersz(pasywa, QStringLiteral("B. Fundusze placówek")));
        EXPECT_FALSE(fundusze->isEnabled());
        ASSERT_TRUE(naWiersz(pasywa, celowe));
        EXPECT_TRUE(fundusze->isEnabled());
        EXPECT_TRUE(w.findChild<QPushButton *>(QStringLiteral("btnWstaw"))->isEnabled());
        const int wierszy = pasywa->rowCount();
        fundusze->click();
        klawiatura::czekaj(50);
        EXPECT_EQ(pasywa->rowCount(), wierszy + 2);
        // Asked again: nothing more, the user told why.
        ASSERT_TRUE(naWiersz(pasywa, celowe));
        odpowiedzi->dodaj(QStringLiteral("Fundusze celowe mają już wprowadzone pozycje podrzędne, pozycje podrzędne ze słownika "
                                         "funduszy celowych nie zostaną dodane."),
                          QStringLiteral("OK"));
        fundusze->click();
        ASSERT_TRUE(klawiatura::czekajNa([&] { return odpowiedzi->oczekujace() == 0; }));
        EXPECT_EQ(pasywa->rowCount(), wierszy + 2);
        odpowiedzi->dodaj(QStringLiteral("Czy chcesz zapisać dane?"), QStringLiteral("Tak"));
        EXPECT_TRUE(klawiatura::kliknij(&w, QStringLiteral("Zamknij")));
    }));
    QStringList dodane;
    for (const QVariantList &r : wierszeSesji(QStringLiteral("SELECT P.NAZWA, P.ID_JB, P.STATUS FROM JBBILPOZ P JOIN JBBILPOZ C ON "
                                                             "C.ID_BILPOZ = P.PARENT WHERE C.ID_S_BILPOZ = 307 AND C.ROK = '19' "
                                                             "ORDER BY P.KOLEJ")))
        dodane << QStringLiteral("%1|%2|%3").arg(r[0].toString().trimmed(), r[1].toString(), r[2].toString().trimmed());
    EXPECT_EQ(dodane, QStringList({QStringLiteral("Fundusz Pracy|1|U"),
                                   QStringLiteral("Państwowy Fundusz Rehabilitacji Osób Niepełnosprawnych|1|U")}));
}
