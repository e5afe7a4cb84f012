// Both windows of the summaries worked as a person works them: opened from
// the main window's buttons, periods and options chosen with keys, the
// questions answered on the real message boxes, each printout written to PDF
// from its preview and read back.
#include <QPushButton>

#include "../../klawiatura/OknaZatwierdzenia.h"
#include "../../klawiatura/OknoProgramu.h"
#include "DaneZestawien.h"

#include "reports/framework/dmSprawJB.h"
#include "summaries/grupy-paragrafow/dmGrPZestaw.h"
#include "summaries/grupy-paragrafow/fmGrPZestaw.h"
#include "summaries/porownanie/PorownajOkresyJB.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

class KlawiaturaPorownania : public DaneZestawienT<OknoProgramu> {
protected:
    void SetUp() override
    {
        DaneZestawienT<OknoProgramu>::SetUp();
        UstawieniaOpisowek::UstawPlik(m_ustawienia.filePath(QStringLiteral("opisowki.ini")));
    }
    void TearDown() override
    {
        UstawieniaOpisowek::UstawPlik(QString());
        DaneZestawienT<OknoProgramu>::TearDown();
    }

    // The installation with the summaries' reports, the main window shown,
    // ADMIN logged in, unit 1 chosen in 2019 Q4.
    void przygotujZestawienia()
    {
        daneZestawien();
        // The periods of the revenue reports of 2003 and 2005.
        wstawOkresD("03", "4", 0, "B", QDate(2003, 10, 1), QDate(2003, 12, 31));
        wstawOkresD("05", "4", 0, "B", QDate(2005, 10, 1), QDate(2005, 12, 31));
        ASSERT_NE(otworzSesje(), nullptr);
        TMainForm &o = oknoGlowne();
        ui::setMainWindow(&o);
        o.show();
        ASSERT_TRUE(zaloguj(QStringLiteral("ADMIN")));
        ASSERT_TRUE(lista().locate("ID_JB", 1));
    }

    // Focus on the widget, then the key.
    static void klawisz(QWidget *w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        w->setFocus();
        klawiatura::czekaj(20);
        klawiatura::nacisnij(k, m);
        klawiatura::czekaj(20);
    }

    // Moves a period list to the period of the text with the keys: to the
    // top, then down row by row.
    static void doOkresu(QTableWidget *lista, const QString &tekst)
    {
        klawisz(lista, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < lista->rowCount() && lista->item(lista->currentRow(), 1)->text() + QStringLiteral(" ")
                                                         + lista->item(lista->currentRow(), 0)->text() != tekst;
             ++i)
            klawisz(lista, Qt::Key_Down);
    }

    // Runs `akcja` and waits for its printout; the PDF's text, empty when none came.
    static QString wydruk(const std::function<void()> &akcja)
    {
        OknaZatwierdzenia okna;
        akcja();
        if (!klawiatura::czekajNa([&] { return okna.pdfZapisany; }, 20000))
            return {};
        klawiatura::czekaj(100);
        // To look at them: ORVENA_WYDRUKI=<folder> keeps every printout there.
        if (const QString folder = qEnvironmentVariable("ORVENA_WYDRUKI"); !folder.isEmpty()) {
            static int numer = 0;
            QFile::copy(okna.pdf(), QDir(folder).filePath(QStringLiteral("zestawienie_%1.pdf").arg(++numer)));
        }
        return okna.tekst();
    }

    QTemporaryDir m_ustawienia;
};

TEST_F(KlawiaturaPorownania, TwoPeriodsOfTheUnitAreComparedLineByLine)
{
    POMIN_BEZ_PDFTOTEXT();
    przygotujZestawienia();
    if (HasFatalFailure())
        return;
    QString tekst, poczatkowy;
    bool modulWOknie = false;
    const bool otwarte = otworz("btnZestPor", QStringLiteral("Zestawienie analityczno-porównawcze"), [&](QWidget &w) {
        auto *f = qobject_cast<TPorownajOkresyForm *>(&w);
        ASSERT_NE(f, nullptr);
        modulWOknie = dtmSprawJB() != nullptr;
        // The session's period on the right, the one before it on the left.
        EXPECT_EQ(f->OkresPrawy().tekst, QStringLiteral("IV kwartał 2019"));
        EXPECT_EQ(f->OkresLewy().tekst, QStringLiteral("I kwartał 2019"));
        // 2018 Q4 on the left.
        doOkresu(f->dbgOkresLeft, QStringLiteral("IV kwartał 2018"));
        EXPECT_EQ(f->OkresLewy().tekst, QStringLiteral("IV kwartał 2018"));
        tekst = wydruk([&] { klawiatura::nacisnij(Qt::Key_W, Qt::AltModifier); });
        EXPECT_EQ(f->Wariant, 3);

        // The same period on both sides is refused.
        doOkresu(f->dbgOkresLeft, QStringLiteral("IV kwartał 2019"));
        ASSERT_EQ(f->OkresLewy().tekst, QStringLiteral("IV kwartał 2019"));
        odpowiedzi->dodaj(QStringLiteral("Proszę wybrać różne okresy sprawozdawcze do analizy porównawczej."), QStringLiteral("OK"));
        klawiatura::nacisnij(Qt::Key_D, Qt::AltModifier);
        klawiatura::czekajNa([&] { return odpowiedzi->oczekujace() == 0; });

        // "początkowy" on the left: asked, then only the right report.
        klawisz(f->dbgOkresLeft, Qt::Key_End, Qt::ControlModifier);
        ASSERT_TRUE(f->OkresLewy().pusty());
        odpowiedzi->dodaj(QStringLiteral("nie ma wprowadzonego sprawozdania typu Rb-28S."), QStringLiteral("Tak"));
        poczatkowy = wydruk([&] { klawiatura::nacisnij(Qt::Key_W, Qt::AltModifier); });
        klawiatura::nacisnij(Qt::Key_Z, Qt::AltModifier);
        EXPECT_TRUE(klawiatura::czekajNa([f = QPointer<TPorownajOkresyForm>(f)] { return !f || !f->isVisible(); }));
    });
    ASSERT_TRUE(otwarte);
    EXPECT_TRUE(modulWOknie);
    // The revenue and expenditure module went with the window.
    EXPECT_EQ(dtmSprawJB(), nullptr);

    for (const char *t : {"Zestawienie analityczno-porównawcze wydatków (Rb-28S)", "Porównanie okresów: IV kwartał 2018 i IV kwartał 2019",
                          "Szkoła Podstawowa nr 1", "4210", "4260", "4360", "125,00", "Razem"})
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(t))) << t << "\n" << tekst.toStdString();
    // 421: 80,00 against 100,00 with 40,00 against 50,00 executed; 436 on the left only.
    EXPECT_TRUE(tekst.contains(QStringLiteral("80,00"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("317,00"))) << tekst.toStdString();
    EXPECT_FALSE(poczatkowy.contains(QStringLiteral("4360"))) << poczatkowy.toStdString();
    // The question names the side, the unit and the report, each on a line of its own.
    QStringList pytania;
    for (const klawiatura::Pytanie &p : odpowiedzi->pytania())
        pytania << p.tekst;
    EXPECT_TRUE(pytania.join(QLatin1Char('|')).contains(QStringLiteral("W okresie sprawozdawczym początkowy, wybranym w lewym oknie,")))
        << pytania.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(poczatkowy.contains(QStringLiteral("4260"))) << poczatkowy.toStdString();
}

TEST_F(KlawiaturaPorownania, RevenueOf2003And2005IsComparedWithoutTheFourthDigit)
{
    POMIN_BEZ_PDFTOTEXT();
    przygotujZestawienia();
    if (HasFatalFailure())
        return;
    QString tekst;
    const bool otwarte = otworz("btnZestPor", QStringLiteral("Zestawienie analityczno-porównawcze"), [&](QWidget &w) {
        auto *f = qobject_cast<TPorownajOkresyForm *>(&w);
        ASSERT_NE(f, nullptr);
        doOkresu(f->dbgOkresLeft, QStringLiteral("IV kwartał 2003"));
        doOkresu(f->dbgOkresRight, QStringLiteral("IV kwartał 2005"));
        ASSERT_EQ(f->OkresLewy().tekst, QStringLiteral("IV kwartał 2003"));
        ASSERT_EQ(f->OkresPrawy().tekst, QStringLiteral("IV kwartał 2005"));
        tekst = wydruk([&] { klawiatura::nacisnij(Qt::Key_D, Qt::AltModifier); });
        EXPECT_EQ(f->Wariant, 1);
    });
    ASSERT_TRUE(otwarte);
    // One line for the paragraph, each side summed over its fourth digits.
    for (const char *t : {"Zestawienie analityczno-porównawcze dochodów (Rb-27S)", "IV kwartał 2003 i IV kwartał 2005", "30,00", "3,00",
                          "10,00"})
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(t))) << t << "\n" << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(QStringLiteral("0310"))) << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(QStringLiteral("0312"))) << tekst.toStdString();
}

TEST_F(KlawiaturaPorownania, PartialReportsOfEveryUnitAreComparedByProgram)
{
    POMIN_BEZ_PDFTOTEXT();
    przygotujZestawienia();
    if (HasFatalFailure())
        return;
    Konfiguracja().Czastkowe = true;
    QString tekst;
    bool dialog = false;
    const bool otwarte = otworz("btnZestPor", QStringLiteral("Zestawienie analityczno-porównawcze"), [&](QWidget &w) {
        auto *f = qobject_cast<TPorownajOkresyForm *>(&w);
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->CzastkowePanel->isVisible());
        doOkresu(f->dbgOkresLeft, QStringLiteral("IV kwartał 2018"));
        // The dialog, once on top: "Wybrany program?" off (every program), paragraphs ticked, OK.
        QTimer zegar;
        zegar.setInterval(30);
        QObject::connect(&zegar, &QTimer::timeout, &zegar, [&] {
            auto *d = qobject_cast<TPorownajOkresyCzastForm *>(QApplication::activeModalWidget());
            if (!d || dialog)
                return;
            dialog = true;
            QTimer::singleShot(0, d, [&, d = QPointer<TPorownajOkresyCzastForm>(d)] {
                if (!d)
                    return;
                EXPECT_EQ(d->WyborCzastGrid->rowCount(), 2);   // programs A and B, not the old one
                klawisz(d->WyborCzastCheckBox, Qt::Key_Space);
                klawisz(d->CheckBoxDRPJ, Qt::Key_Space);
                klawisz(d->buttonOK, Qt::Key_Space);
            });
        });
        zegar.start();
        tekst = wydruk([&] { klawisz(f->PorCzast_Wydatki_btn, Qt::Key_Space); });
        Konfiguracja().Czastkowe = false;
    });
    Konfiguracja().Czastkowe = false;
    ASSERT_TRUE(otwarte);
    EXPECT_TRUE(dialog);
    for (const char *t : {"Porównanie sprawozdań cząstkowych – wydatki", "Wszystkie programy", "Program A", "Program B",
                          "Zespół Szkół 'Orły'", "300,00", "7 000,00", "paragraf 4210", "Sumarycznie wg paragrafów",
                          "Jednostki (bez podzia", "5 "})
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(t))) << t << "\n" << tekst.toStdString();
}

TEST_F(KlawiaturaPorownania, ASummaryByGroupsIsPrintedAndItsFontSizeRemembered)
{
    POMIN_BEZ_PDFTOTEXT();
    przygotujZestawienia();
    if (HasFatalFailure())
        return;
    QString grupy, rb50, kolumny;
    const bool otwarte = otworz("btnGrPZest", QStringLiteral("Zestawienie według opisówek"), [&](QWidget &w) {
        auto *f = qobject_cast<TfrmGrPZestaw *>(&w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(dmGrPZestaw::Uzytkownicy(), 1);
        EXPECT_EQ(f->W.cbFont->currentText(), QString());
        // Expenditure, order 1 with its groups, the "opis" cells at 12 points.
        klawisz(f->W.kolejnosc[1], Qt::Key_Space);
        ASSERT_TRUE(f->W.kolejnosc[1]->isChecked());
        f->W.cbFont->setFocus();
        klawiatura::wpisz(QStringLiteral("12"));
        grupy = wydruk([&] { klawisz(f->W.btnDrukuj, Qt::Key_Space); });
        EXPECT_EQ(QSettings(UstawieniaOpisowek::Plik(), QSettings::IniFormat).value("Opisowki/Rb-28S_W_DRJGP").toInt(), 12);

        // Rb-50 gmina: the own source off, plan and execution disabled; the
        // only Rb-50 box that is on stays on.
        klawisz(f->W.cbRB50G, Qt::Key_Space);
        EXPECT_FALSE(f->W.rbWlasne->isChecked());
        EXPECT_FALSE(f->W.cbPlanWyk->isEnabled());
        klawisz(f->W.cbRB50G, Qt::Key_Space);
        EXPECT_TRUE(f->W.cbRB50G->isChecked());
        klawisz(f->W.kolejnosc[0], Qt::Key_Space);
        rb50 = wydruk([&] { klawisz(f->W.btnDrukuj, Qt::Key_Space); });

        // The column summary for two chosen unit groups.
        klawisz(f->W.zakladki, Qt::Key_Tab, Qt::ControlModifier);
        ASSERT_EQ(f->W.zakladki->currentIndex(), 1);
        klawisz(f->cbKolParPrawyGrupyJB, Qt::Key_Space);
        ASSERT_TRUE(f->dbgKolParPrawyGrupyJB->isEnabled());
        f->dbgKolParPrawyGrupyJB->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
        klawisz(f->dbgKolParPrawyGrupyJB, Qt::Key_Return);
        klawisz(f->dbgKolParPrawyGrupyJB, Qt::Key_Down);
        klawiatura::nacisnij(Qt::Key_Return);
        klawiatura::czekaj(20);
        EXPECT_EQ(f->edKolParPrawyGrupyJB->text(), QStringLiteral("90001, 90002"));
        kolumny = wydruk([&] { klawisz(f->btnKolumnParW, Qt::Key_Space); });
        klawisz(f->btnZamknij, Qt::Key_Space);
    });
    ASSERT_TRUE(otwarte);
    EXPECT_EQ(dmGrPZestaw::dtmGrPZestaw(), nullptr);

    for (const char *t : {"WYDATKI według opisówek – sprawozdania Rb-28S", "kolejność: dział - rozdział - jednostka - grupa - paragraf",
                          "G1 Materiały", "G2 Wszystkie zakupy", "bez grupy", "310,00", "Zespół Szkół 'Orły'", "1 000,00"})
        EXPECT_TRUE(grupy.contains(QString::fromUtf8(t))) << t << "\n" << grupy.toStdString();
    // Unit 2's two versions of its record do not double its sums.
    EXPECT_FALSE(grupy.contains(QStringLiteral("2 000,00"))) << grupy.toStdString();
    for (const char *t : {"sprawozdania Rb-50 - gmina", "11,00", "12,00"})
        EXPECT_TRUE(rb50.contains(QString::fromUtf8(t))) << t << "\n" << rb50.toStdString();
    EXPECT_FALSE(rb50.contains(QStringLiteral("22,00"))) << rb50.toStdString();
    for (const char *t : {"Jednostki wybranych grup JB", "§ 4210", "Biblioteka Publiczna", "7 050,00", "Razem dział 801"})
        EXPECT_TRUE(kolumny.contains(QString::fromUtf8(t))) << t << "\n" << kolumny.toStdString();

    // Opened again: order 1 of the expenditure side shows its 12 points.
    const bool ponownie = otworz("btnGrPZest", QStringLiteral("Zestawienie według opisówek"), [&](QWidget &w) {
        auto *f = qobject_cast<TfrmGrPZestaw *>(&w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->W.cbFont->currentText(), QString());
        klawisz(f->W.kolejnosc[1], Qt::Key_Space);
        EXPECT_EQ(f->W.cbFont->currentText(), QStringLiteral("12"));
        EXPECT_EQ(f->D.cbFont->currentText(), QString());
    });
    EXPECT_TRUE(ponownie);
}

} // namespace
