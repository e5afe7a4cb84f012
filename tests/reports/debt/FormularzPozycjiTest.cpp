// The Rb-N and Rb-ZN forms over a session on both storages: the key table of
// the grids, the sums when the form is shown and while it is typed into,
// "Weryfikacja", the row remarks, the opener of a unit group's report and of
// an approved one.
#include "SesjaPozycji.h"
#include "reports/framework/formularz/UwagiJB.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/DataGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

class FormularzPozycjiTest : public SesjaPozycji {
protected:
    static void klawisz(QWidget *w, int kod, const QString &tekst = {})
    {
        QKeyEvent k(QEvent::KeyPress, kod, Qt::NoModifier, tekst);
        QApplication::sendEvent(w, &k);
    }
    // The cursor of a part: the row of a position, the column of a field.
    static void ustaw(SiatkaPozycji &s, db::DataSet &t, int poz, const char *pole)
    {
        ASSERT_TRUE(naPozycji(t, poz)) << poz;
        s.Sterownik().Kolumny().doKolumny(t.fieldByName(QString::fromLatin1(pole)).index());
        s.Synchronizuj();
        ASSERT_EQ(s.PoleBiezace(), QString::fromLatin1(pole));
    }
    // The remarks editor answered: `tekst` typed, then closed.
    void piszUwage(const QString &tekst)
    {
        okno = [tekst](QDialog &d) {
            auto *u = qobject_cast<TFrmUwagiJB *>(&d);
            if (!u)
                return int(QDialog::Rejected);
            u->show();
            QApplication::processEvents();
            u->MemoUwagi->setPlainText(tekst);
            u->BtnZamknij->click();
            return int(QDialog::Accepted);
        };
    }
    struct Ruch {
        const char *opis;
        int od;
        const char *kolumna;
        int kod;
        int wynik;
        const char *kolumnaWyniku;
    };
    void sprawdz(SiatkaPozycji &s, db::DataSet &t, const QList<Ruch> &ruchy)
    {
        for (const Ruch &r : ruchy) {
            SCOPED_TRACE(r.opis);
            ustaw(s, t, r.od, r.kolumna);
            klawisz(s.Siatka, r.kod);
            EXPECT_EQ(pozycja(t), r.wynik);
            EXPECT_EQ(s.PoleBiezace(), QString::fromLatin1(r.kolumnaWyniku));
            EXPECT_FALSE(t.isEditing());
        }
    }
};

} // namespace

TEST_F(FormularzPozycjiTest, TheKeysOfTheReceivablesGridsMoveOverTotalsAndSumRows)
{
    TdtmSprawJB_N21 *m = otworzN();
    ASSERT_TRUE(m);
    auto f = pokazN();
    sprawdz(*f->Czesci[0], *m->MemN21,
            {{"Right from column 14 over the total 15", kN11, "KD", Qt::Key_Right, kN11, "ZZ"},
             {"Left from column 16 over it", kN11, "ZZ", Qt::Key_Left, kN11, "KD"},
             {"Left stops at column 5", kN11, "KR", Qt::Key_Left, kN11, "KR"},
             {"Right stops at column 17", kN11, "ZF", Qt::Key_Right, kN11, "ZF"},
             {"Home: column 5", kN11, "KK", Qt::Key_Home, kN11, "KR"},
             {"End: column 17", kN11, "KK", Qt::Key_End, kN11, "ZF"},
             {"Down over the sum row N2", kN12, "KR", Qt::Key_Down, kN21, "KR"},
             {"Up over it", kN21, "KP", Qt::Key_Up, kN12, "KP"},
             {"Up from the first typed row stays", kN11, "KR", Qt::Key_Up, kN11, "KR"},
             {"Page Down: the last row", kN11, "KR", Qt::Key_PageDown, kN53, "KR"},
             {"Page Up: the first typed row", kN53, "KR", Qt::Key_PageUp, kN11, "KR"},
             {"Down on the last row stays", kN53, "KR", Qt::Key_Down, kN53, "KR"},
             {"Enter: the next column", kN11, "KP", Qt::Key_Return, kN11, "KS"},
             {"Enter in column 17: the next typed row from column 5", kN12, "ZF", Qt::Key_Return, kN21, "KR"},
             {"Enter in column 17 of the last row stays", kN53, "ZF", Qt::Key_Return, kN53, "ZF"}});
    EXPECT_TRUE(komunikaty().filter(QStringLiteral("ostatnie pole")).isEmpty());
    // Part B: from column 4 to 8.
    f->PageControl1->setCurrentIndex(1);
    sprawdz(*f->Czesci[1], *m->MemN21B,
            {{"Home: column 4", kN6, "U", Qt::Key_Home, kN6, "R"},
             {"End: column 8", kN6, "P", Qt::Key_End, kN6, "Z"},
             {"Left stops at column 4", kN6, "R", Qt::Key_Left, kN6, "R"}});

    // A digit typed on a sum row is dropped; on a position it is taken.
    f->PageControl1->setCurrentIndex(0);
    ASSERT_TRUE(naPozycji(*m->MemN21, kN2));
    f->Czesci[0]->Siatka->setFocus();
    klawisz(f->Czesci[0]->Siatka, Qt::Key_5, QStringLiteral("5"));
    EXPECT_FALSE(m->MemN21->isEditing());
    EXPECT_EQ(kwota(*m->MemN21, kN2, "KR"), 0);
    f.reset();
    zamknij(QStringLiteral("N"));
}

// Each form's caption and print buttons as its own: Rb-N keeps the report's
// title and prints from a drop-down, Rb-ZN has a caption of its own and a
// print button without one; both have the e-signed print beside it.
TEST_F(FormularzPozycjiTest, TheCaptionAndPrintButtonsAreTheFormsOwn)
{
    const struct {
        const char *typ, *tytul;
        QStringList menuWydruku;
        const char *przyciskPodpisu;
    } formy[] = {
        {"N", "Sprawozdanie o stanie należności wg tytułów",
         {QStringLiteral("Podgląd wydruku/wydruk sprawozdania"), QStringLiteral("Podgląd wydruku/wydruk sprawozdania e-podpisanego"),
          QStringLiteral("Podgląd wydruku/wydruk sprawozdania z uproszczonym nagłówkiem")},
         "BtnViewEPodpis"},
        {"ZN", "Sprawozdanie o stanie zobowiązań oraz należności Skarbu Państwa", {}, "EPodpisDrukButton"},
    };
    for (const auto &w : formy) {
        SCOPED_TRACE(w.typ);
        const QString typ = QString::fromLatin1(w.typ);
        std::unique_ptr<TFrmInpPozycjiJB> f;
        if (typ == QLatin1String("N")) {
            ASSERT_TRUE(otworzN());
            f = pokazN();
        } else {
            ASSERT_TRUE(otworzZN());
            f = pokazZN();
        }
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8(w.tytul));
        EXPECT_EQ(f->btnView->text(), QStringLiteral("&Drukuj"));
        QStringList pozycje;
        if (QMenu *menu = f->btnView->menu())
            for (QAction *a : menu->actions())
                if (a->isVisible() && !a->isSeparator())
                    pozycje << a->text();
        EXPECT_EQ(pozycje, w.menuWydruku);
        EXPECT_EQ(f->btnView->menu() != nullptr, !w.menuWydruku.isEmpty());
        auto *podpis = f->findChild<QToolButton *>(QString::fromLatin1(w.przyciskPodpisu));
        ASSERT_NE(podpis, nullptr);
        EXPECT_EQ(podpis->defaultAction(), f->ActionPodpis);
        EXPECT_EQ(podpis->text(), QStringLiteral("E-Podpis"));
        EXPECT_EQ(f->btnXlsx->toolTip(), QStringLiteral("Eksport do formatu xlsx"));
        f.reset();
        zamknij(typ);
    }
}

TEST_F(FormularzPozycjiTest, DownOnTheLastRowOfAStateTreasuryGridSaysSoAndStays)
{
    TdtmSprawJB_ZN2 *m = otworzZN();
    ASSERT_TRUE(m) << komunikaty().join(QLatin1Char('|')).toStdString();
    auto f = pokazZN();
    f->PageControl1->setCurrentIndex(1);
    sprawdz(*f->Czesci[1], *m->MemZN2N,
            {{"Down on the last row", kN53ZN, "KK", Qt::Key_Down, kN53ZN, "KK"},
             {"Enter in column 17: the next typed row from column 5", kN31, "ZF", Qt::Key_Return, kN32, "KR"},
             {"Right over the total 15", kN31, "KD", Qt::Key_Right, kN31, "ZZ"}});
    // Told once the key has been handled.
    QCoreApplication::processEvents();
    EXPECT_EQ(komunikaty().filter(QStringLiteral("To już ostatnie pole tej tabeli sprawozdania.")).size(), 1);
    f.reset();
    zamknij(QStringLiteral("ZN"));
}

TEST_F(FormularzPozycjiTest, ShowingTheFormSumsTheStoredRowsAndTypingKeepsTheSums)
{
    TdtmSprawJB_N21 *m = otworzN();
    ASSERT_TRUE(m);
    const int id = pole("IDSPRAW").toInt();
    // Stored amounts whose sums were never made.
    wykonaj(QStringLiteral("UPDATE JBN21 SET KR=5 WHERE IDSPRAW=? AND ID_S_SPRPO=?"), {id, kN11});
    wykonaj(QStringLiteral("UPDATE JBN21 SET KR=7 WHERE IDSPRAW=? AND ID_S_SPRPO=?"), {id, kN12});
    ASSERT_TRUE(m->Wczytaj(QStringLiteral("N"), id));
    auto f = pokazN();
    EXPECT_FALSE(m->SumyWstrzymane);
    EXPECT_DOUBLE_EQ(kwota(*m->MemN21, kN1, "KR"), 12);
    EXPECT_DOUBLE_EQ(kwota(*m->MemN21, kN1, "K_0"), 12);
    // The form stands on the first row that may be typed into of each part.
    m->MemN21->first();
    f->NaPoczatek();
    EXPECT_EQ(pozycja(*m->MemN21), kN11);
    EXPECT_EQ(pozycja(*m->MemN21B), kN6);
    wpisz(*m->MemN21, kN12, "KR", 8);
    EXPECT_DOUBLE_EQ(kwota(*m->MemN21, kN1, "KO"), 13);
    // The sum rows and the totals are light yellow and open no editor.
    const int wN1 = 0, wN11 = 1;
    const int kolKR = m->MemN21->fieldByName(QStringLiteral("KR")).index();
    const int kolKF = m->MemN21->fieldByName(QStringLiteral("KF")).index();
    EXPECT_TRUE(f->Czesci[0]->WygladKomorki(wN1, kolKR).tlo);
    EXPECT_TRUE(f->Czesci[0]->WygladKomorki(wN1, kolKR).podkreslona);
    EXPECT_FALSE(f->Czesci[0]->WygladKomorki(wN1, kolKR).edytowalna);
    EXPECT_TRUE(f->Czesci[0]->WygladKomorki(wN11, kolKF).tlo);
    EXPECT_FALSE(f->Czesci[0]->WygladKomorki(wN11, kolKR).tlo);
    EXPECT_TRUE(f->Czesci[0]->WygladKomorki(wN11, kolKR).edytowalna);
    f.reset();
    EXPECT_TRUE(m->SumyWstrzymane);
    zamknij(QStringLiteral("N"));
}

// "Weryfikacja" saves the rows and runs the report's rules over what it saved.
TEST_F(FormularzPozycjiTest, VerificationSavesTheRowsItChecks)
{
    TdtmSprawJB_N21 *m = otworzN();
    ASSERT_TRUE(m);
    const int id = pole("IDSPRAW").toInt();
    auto f = pokazN();
    wpisz(*m->MemN21, kN11, "KR", 3);
    f->BtnWeryfikuj->click();
    EXPECT_EQ(komunikaty().last(), QStringLiteral("Dane poprawne."));
    EXPECT_DOUBLE_EQ(wartosc(QStringLiteral("SELECT KR FROM JBN21 WHERE IDSPRAW=? AND ID_S_SPRPO=?"), {id, kN11}).toDouble(), 3);
    EXPECT_EQ(pozycja(*m->MemN21), kN11);
    f.reset();
    zamknij(QStringLiteral("N"));
}

TEST_F(FormularzPozycjiTest, TheRemarkIsARowsRemark)
{
    // Rb-N: the current row of the tab shown.
    TdtmSprawJB_N21 *m = otworzN();
    ASSERT_TRUE(m);
    auto f = pokazN();
    f->PageControl1->setCurrentIndex(1);
    ASSERT_TRUE(naPozycji(*m->MemN21B, kN6));
    piszUwage(QStringLiteral("poręczenie dla spółki"));
    f->ButtonUwagi->click();
    EXPECT_EQ(m->MemN21B->fieldByName(QStringLiteral("UWAGI")).asString(), QStringLiteral("poręczenie dla spółki"));
    EXPECT_TRUE(m->MemN21->fieldByName(QStringLiteral("UWAGI")).asString().isEmpty());
    f.reset();
    zamknij(QStringLiteral("N"));

    // Rb-ZN: part A's first row, wherever the cursor is; then both parts on their second row.
    TdtmSprawJB_ZN2 *z = otworzZN();
    ASSERT_TRUE(z);
    auto g = pokazZN();
    ASSERT_TRUE(naPozycji(*z->MemZN2, kE42));
    g->PageControl1->setCurrentIndex(1);
    piszUwage(QStringLiteral("uwaga do sprawozdania"));
    g->ButtonUwagi->click();
    EXPECT_EQ(z->MemZN2->lookup(QStringLiteral("ID_S_SPRPO"), kE2, QStringLiteral("UWAGI")).toString(),
              QStringLiteral("uwaga do sprawozdania"));
    EXPECT_EQ(z->MemZN2->recNo(), 2);
    EXPECT_EQ(z->MemZN2N->recNo(), 2);
    g.reset();
    zamknij(QStringLiteral("ZN"));
}

TEST_F(FormularzPozycjiTest, AGroupsOpenReportIsSummedWhenOpenedAndAnApprovedOneIsNot)
{
    const int idGrupy = 900;
    grupa(idGrupy, {201, 202, 203});
    raportJednostki(QStringLiteral("N"), 201, 0, true, {{"JBN21", kN11, "", "KR", 4}}, QDate(2020, 2, 5));
    raportJednostki(QStringLiteral("N"), 202, 0, true, {{"JBN21", kN12, "", "KR", 6}});
    int pokazane = 0;
    double n1 = -1;
    bool tylkoDoOdczytu = false;
    // The form as the opener shows it: its parents summed once it is up.
    okno = [&](QDialog &d) {
        if (auto *f = qobject_cast<TFrmInpN21JB *>(&d)) {
            ++pokazane;
            f->show();
            QApplication::processEvents();
            n1 = kwota(*ModulSprawozdan<TdtmSprawJB_N21>::Instancja()->MemN21, kN1, "KR");
            tylkoDoOdczytu = f->Czesci[0]->Siatka->readOnly() && f->Czesci[1]->Siatka->readOnly();
            f->hide();
        }
        return int(QDialog::Rejected);
    };
    dialogs->answer(ui::Button::Yes);   // a new report
    zModulemN([] { InpN21JB::OtworzSprawozdanie(false, 0); });
    EXPECT_EQ(pokazane, 1);
    // The counts are told before the form shows; the form sums the parents.
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Ilość sprawozdań - 3, brakujących - 1, nie zakończonych - 1")))
        << komunikaty().join(QLatin1Char('|')).toStdString();
    EXPECT_DOUBLE_EQ(n1, 10);
    EXPECT_FALSE(tylkoDoOdczytu);
    EXPECT_EQ(ModulSprawozdan<TdtmSprawJB_N21>::Instancja(), nullptr);

    // Approved: opened as it is (its stored N1.1 of 1, not the members' 4), no counts, read-only.
    const int id = liczba(QStringLiteral("SELECT MAX(IDSPRAW) FROM JBSPRAWOZD WHERE ID_JB=? AND TYPSPR='N'"), {idGrupy});
    wykonaj(QStringLiteral("UPDATE JBN21 SET KR=1 WHERE IDSPRAW=? AND ID_S_SPRPO=?"), {id, kN11});
    wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET DATAZAK=? WHERE IDSPRAW=?"), {data(QDate(2020, 3, 1)), id});
    dialogs->clear();
    zModulemN([] { InpN21JB::OtworzSprawozdanie(false, 0); });
    EXPECT_EQ(pokazane, 2);
    EXPECT_DOUBLE_EQ(n1, 1);
    EXPECT_TRUE(tylkoDoOdczytu);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBN21 WHERE IDSPRAW=? AND KR=1"), {id}), 1);
    EXPECT_TRUE(komunikaty().filter(QStringLiteral("Ilość sprawozdań")).isEmpty());
}

TEST_F(FormularzPozycjiTest, AGroupsSumsThatFailAreToldAndTheFormIsNotShown)
{
    grupa(900, {});
    // The members cannot be read.
    wykonaj(QStringLiteral("DROP TABLE JBGRUPS"));
    int pokazane = 0;
    planZN();
    // The plan row chosen, then a new report.
    okno = [&](QDialog &d) {
        if (qobject_cast<TFrmInpZN2JB *>(&d)) {
            ++pokazane;
            return int(QDialog::Rejected);
        }
        return int(QDialog::Accepted);
    };
    dialogs->answer(ui::Button::Yes);
    InpZN2JB::OtworzSprawozdanie(false, 0);
    EXPECT_EQ(pokazane, 0);
    EXPECT_FALSE(komunikaty().filter(QStringLiteral("Błąd w trakcie uzupełniania sprawozdania sumami")).isEmpty())
        << komunikaty().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ModulSprawozdan<TdtmSprawJB_ZN2>::Instancja(), nullptr);
}
