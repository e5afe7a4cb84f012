// The paragraph summaries worked as a person works them: the window opened
// from the main window's button, the grouping and the units chosen with
// the keyboard, the summary copied to the clipboard, printed to PDF from the
// preview and saved as a workbook through the save dialog, the messages
// answered on the real message boxes; the clipboard keeps the text after
// the window has gone.
#include <QPushButton>

#include "../../klawiatura/OknaZatwierdzenia.h"
#include "../../klawiatura/OknoProgramu.h"

#include "core/Konfiguracja.h"
#include "platform/excel/Skoroszyt.h"
#include "summaries/paragrafy-jednostek/TarvikFM.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {

class KlawiaturaParagrafow : public OknoProgramu {
protected:
    // Revenue rows of 2019 Q4: units 1 and 2, the group 90001 and unit 3.
    void dane()
    {
        const char *akt = "INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, PRZEKAZ, CZAST) "
                          "VALUES (?, 7, '19', '4', 0, 'D', 0, 0, ?, '1', 0)";
        for (const auto &[jb, id] : {std::pair{2, 201}, {90001, 301}, {3, 401}})
            sqlSesji(akt, {jb, id});
        const char *w = "INSERT INTO JBD2 (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, R1, R4) "
                        "VALUES (?, ?, 7, '19', '4', ?, ?, '0', ?, '0', ?, ?)";
        sqlSesji(w, {101, 1, "801", "80101", "083", 200.0, 150.0});
        sqlSesji(w, {101, 1, "801", "80101", "097", 3.0, 1.0});
        sqlSesji(w, {201, 2, "801", "80104", "083", 100.0, 100.0});
        sqlSesji(w, {301, 90001, "801", "80101", "083", 1000.0, 1000.0});
        sqlSesji(w, {401, 3, "921", "92116", "083", 40.0, 10.0});
    }
};

bool zielony(const QTableWidget *t, int wiersz)
{
    return t->item(wiersz, 0) && t->item(wiersz, 0)->background().color() == QColor(0, 255, 0);
}

} // namespace

TEST_F(KlawiaturaParagrafow, UnitsChosenWithTheKeyboardThenCopiedPrintedAndSaved)
{
    POMIN_BEZ_PDFTOTEXT();
    przygotuj({});
    if (HasFatalFailure())
        return;
    dane();
    QGuiApplication::clipboard()->clear();

    OknaZatwierdzenia wydruk;
    // The save dialog, once on top: the proposed name noted, Enter in its name field.
    QString proponowana;
    QTimer zegar;
    zegar.setInterval(30);
    QObject::connect(&zegar, &QTimer::timeout, &zegar, [&] {
        auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!d || !proponowana.isEmpty())
            return;
        auto *pole = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!pole)
            return;
        proponowana = pole->text();
        QTimer::singleShot(0, d, [pole = QPointer<QLineEdit>(pole)] {
            if (!pole)
                return;
            pole->setFocus();
            klawiatura::czekaj(20);
            klawiatura::nacisnij(Qt::Key_Return);
        });
    });
    zegar.start();

    const bool otwarte = otworz("ButtonKolumnyParagrafow", QStringLiteral("Zestawienia paragrafów w jednostkach"), [&](QWidget &w) {
        auto *f = qobject_cast<TTarvikOkno *>(&w);
        ASSERT_NE(f, nullptr);
        EXPECT_FALSE(f->WydrukDesign->isVisible()) << "the designer button needs the switch frf";
        EXPECT_EQ(klawiatura::fokus(), f->DWDochody);
        EXPECT_EQ(f->dbeRok->text(), QStringLiteral("2019"));
        EXPECT_EQ(f->dbeOkres->text(), QStringLiteral("kwart. 4"));
        // grouping dział - rozdział
        f->GrupowanieDR->setFocus();
        klawiatura::nacisnij(Qt::Key_Space);
        EXPECT_TRUE(f->GrupowanieDR->isChecked());
        // the units page: "wybrane:", then the first two units of the grid with Space
        f->PageControlFiltrowania->setCurrentIndex(1);
        EXPECT_FALSE(f->wID_JB.siatka->isEnabled());
        f->sJednostki.wybrane->setFocus();
        klawiatura::nacisnij(Qt::Key_Space);
        ASSERT_TRUE(f->wID_JB.siatka->isEnabled());
        EXPECT_FALSE(f->CzyGrupyJBcheckbox->isEnabled());
        QTableWidget *t = f->wID_JB.siatka;
        ASSERT_GE(t->rowCount(), 3);
        EXPECT_EQ(t->item(0, 1)->text(), QStringLiteral("Szkoła Podstawowa nr 1"));
        t->setFocus();
        t->setCurrentCell(0, 0);
        klawiatura::nacisnij(Qt::Key_Space);
        klawiatura::nacisnij(Qt::Key_Return);
        EXPECT_EQ(f->wID_JB.pole->text(), QStringLiteral("1, 2"));
        // unit 2 has two versions in the period: both rows are chosen
        EXPECT_TRUE(zielony(t, 0));
        EXPECT_TRUE(zielony(t, 1));
        EXPECT_TRUE(zielony(t, 2));
        EXPECT_FALSE(zielony(t, 3));

        odpowiedzi->dodaj(QStringLiteral("Zakończono kopiowanie zestawienia do schowka."), QStringLiteral("OK"));
        ASSERT_TRUE(klawiatura::kliknij(f, QStringLiteral("Skopiuj do schowka")));
        EXPECT_TRUE(klawiatura::czekajNa([&] { return odpowiedzi->oczekujace() == 0; }, 10000));

        ASSERT_TRUE(klawiatura::kliknij(f, QStringLiteral("WYDRUK")));
        EXPECT_TRUE(klawiatura::czekajNa([&] { return wydruk.pdfZapisany; }, 20000));
        klawiatura::czekaj(100);

        odpowiedzi->dodaj(QStringLiteral("Dane wyeksportowano do arkusza Ms-Excel:"), QStringLiteral("OK"));
        ASSERT_TRUE(klawiatura::kliknij(f, QStringLiteral("ZAPIS")));
        EXPECT_TRUE(klawiatura::czekajNa([&] { return odpowiedzi->oczekujace() == 0; }, 20000));
        klawiatura::czekaj(100);
        klawiatura::nacisnij(Qt::Key_K, Qt::AltModifier);
        EXPECT_TRUE(klawiatura::czekajNa([f = QPointer<TTarvikOkno>(f)] { return !f || !f->isVisible(); }));
    });
    zegar.stop();
    ASSERT_TRUE(otwarte);

    // the clipboard outlives the window: units 1 and 2 only, neither the group nor unit 3
    const QString schowek = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(schowek.startsWith(QStringLiteral("REALIZACJA PLANU DOCHODÓW BUDŻETU\r\n"
                                                  "za okres od początku roku do dnia 31 grudnia roku 2019\r\n")))
        << schowek.toStdString();
    EXPECT_TRUE(schowek.contains(QStringLiteral("\r\n1\t80101\t"))) << schowek.toStdString();
    EXPECT_TRUE(schowek.contains(QStringLiteral("\t200\t150\t0,75\t3\t1\t0,3333\t\r\n"))) << schowek.toStdString();
    EXPECT_TRUE(schowek.contains(QStringLiteral("\r\n2\t80104\t"))) << schowek.toStdString();
    EXPECT_FALSE(schowek.contains(QStringLiteral("92116"))) << schowek.toStdString();
    EXPECT_TRUE(schowek.contains(QStringLiteral("RAZEM PARAGRAF:\t300\t250\t0,8333\t3\t1\t0,3333\t\r\n"))) << schowek.toStdString();

    // the printout: the dział - rozdział page of the chosen units
    ASSERT_TRUE(wydruk.pdfZapisany);
    const QString tekst = wydruk.tekst();
    EXPECT_TRUE(tekst.contains(QStringLiteral("31 grudnia 2019"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("80104"))) << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(QStringLiteral("92116"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("RAZEM PARAGRAF:"))) << tekst.toStdString();

    // the workbook under the proposed name in the data folder
    EXPECT_TRUE(proponowana.startsWith(QStringLiteral("KolumnyParagrafow-DR_"))) << proponowana.toStdString();
    EXPECT_TRUE(proponowana.endsWith(QStringLiteral(".xlsx"))) << proponowana.toStdString();
    const QStringList pliki = QDir(Konfiguracja().PathData).entryList({QStringLiteral("KolumnyParagrafow-DR_*.xlsx")}, QDir::Files);
    ASSERT_EQ(pliki.size(), 1) << Konfiguracja().PathData.toStdString();
    const auto s = excel::Skoroszyt::wczytaj(QDir(Konfiguracja().PathData).filePath(pliki.first()));
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->arkusze.size(), 1u);
    const excel::Arkusz &a = *s->arkusze[0];
    ASSERT_NE(a.komorka(4, 4), nullptr);
    EXPECT_EQ(a.komorka(4, 4)->tekst, QStringLiteral("§ 0830"));
    ASSERT_NE(a.komorka(4, 7), nullptr);
    EXPECT_EQ(a.komorka(4, 7)->tekst, QStringLiteral("§ 0970"));
    ASSERT_NE(a.komorka(8, 2), nullptr);
    EXPECT_EQ(a.komorka(8, 2)->tekst, QStringLiteral("80101"));
    ASSERT_NE(a.komorka(8, 4), nullptr);
    EXPECT_DOUBLE_EQ(a.komorka(8, 4)->liczba, 200);
}
