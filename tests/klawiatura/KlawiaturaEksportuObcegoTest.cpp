// The export for other vendors' programs worked at the keyboard: opened from
// the main window's launcher, the PK tab reached with Ctrl+Tab, the start of
// the year chosen in the earlier-period list with the keys, a folder that
// does not exist refused on the real message box, the right one typed, the
// files written with Alt+W and the grid read.
#include "OknoProgramu.h"

#include "core/Konfiguracja.h"
#include "dispatch/EksportObcyOkno.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QApplication>

namespace {

using namespace klawiatura;

class KlawiaturaEksportuObcego : public OknoProgramu {
protected:
    // The installation exports for the other vendors' programs; unit 1 has a
    // revenue report of the period with one row of 1234.565.
    void zRaportem()
    {
        Konfiguracja().Ini.zapisz(QStringLiteral("Eksport obcy"), QStringLiteral("OTAGO"), QStringLiteral("tak"));
        przygotuj({QStringLiteral("D")});
        if (HasFatalFailure())
            return;
        wstawSprawozdanie(9901, "D", 0, 1, QDate(2020, 1, 10));
        sql("INSERT INTO JBD2 (IDSPRAW, ID_JB, ID_JST, REGON, REGON_2, ROK, KWARTAL, STATUS, DZIAL, ROZDZIAL, PAR, PAR4, R4) "
            "VALUES (9901, 1, 7, '111111111', '00000', '19', '4', '0', '801', '80101', '075', '1', 1234.565)");
        QPushButton *launcher = przycisk("BtnExpO");
        ASSERT_NE(launcher, nullptr);
        if (!launcher->isEnabled())
            GTEST_SKIP() << "the export launcher is off for this installation";
    }
    QTemporaryDir m_pliki;
};

TEST_F(KlawiaturaEksportuObcego, PkFilesWrittenFromTheKeyboard)
{
    zRaportem();
    if (HasFatalFailure() || IsSkipped())
        return;

    bool wykonane = false;
    ASSERT_TRUE(otworzForme<wysylka::OknoEksportuObcego>("BtnExpO", [&](wysylka::OknoEksportuObcego &o) {
        EXPECT_EQ(o.cbPoprzedni->count(), 3);   // "3", "L" and the start of the year
        EXPECT_EQ(o.cbPoprzedni->itemText(2), wysylka::kStanPoczatkowy);
        EXPECT_EQ(o.edData->date(), QDate(2019, 12, 31));
        o.tabs->setFocus();
        czekaj(20);
        nacisnij(Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(o.tabs->currentIndex(), 1);
        o.cbPoprzedni->setFocus();
        czekaj(20);
        nacisnij(Qt::Key_End);
        EXPECT_EQ(o.cbPoprzedni->currentText(), wysylka::kStanPoczatkowy);

        o.edFolder->setFocus();
        o.edFolder->selectAll();
        wpisz(m_pliki.filePath(QStringLiteral("brak")));
        odpowiedzi->dodaj(QStringLiteral("nie istnieje"), QStringLiteral("OK"));
        nacisnij(Qt::Key_W, Qt::AltModifier);
        EXPECT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; })) << "a missing folder went through";

        o.edFolder->setFocus();
        o.edFolder->selectAll();
        wpisz(m_pliki.path());
        nacisnij(Qt::Key_W, Qt::AltModifier);
        EXPECT_TRUE(czekajNa([&] { return o.grid->rowCount() == 1; }));
        EXPECT_EQ(komorka(o.grid, 0, 9), QStringLiteral("1234.56"));
        EXPECT_EQ(komorka(o.grid, 0, 3), wysylka::OknoEksportuObcego::kTik);
        EXPECT_EQ(komorka(o.grid, 0, 4), wysylka::OknoEksportuObcego::kKrzyz);
        wykonane = true;
    }));
    ASSERT_TRUE(wykonane);
    QFile d(QDir(m_pliki.path()).filePath(QStringLiteral("D311219_.txt")));
    ASSERT_TRUE(d.open(QIODevice::ReadOnly));
    const QString linia = QString::fromLatin1(d.readAll());
    EXPECT_TRUE(linia.startsWith(QStringLiteral("1\t#1\t#111111111"))) << linia.toStdString();
    EXPECT_TRUE(linia.endsWith(QStringLiteral("\t#801\t#80101\t#0751\t#1234.56\t\r\n"))) << linia.toStdString();
    QFile w(QDir(m_pliki.path()).filePath(QStringLiteral("W311219_.txt")));
    ASSERT_TRUE(w.open(QIODevice::ReadOnly));
    EXPECT_EQ(w.size(), 0);
}

// The Sigid tab: reached with Ctrl+Tab, one unit chosen in "FiltrJB" with a
// double click and "OK", the packages written with Alt+W.
TEST_F(KlawiaturaEksportuObcego, SigidPackagesOfTheChosenUnit)
{
    zRaportem();
    if (HasFatalFailure() || IsSkipped())
        return;
    bool wykonane = false;
    ASSERT_TRUE(otworzForme<wysylka::OknoEksportuObcego>("BtnExpO", [&](wysylka::OknoEksportuObcego &o) {
        o.tabs->setFocus();
        czekaj(20);
        for (int i = 0; i < 3; ++i)
            nacisnij(Qt::Key_Tab, Qt::ControlModifier);
        ASSERT_EQ(o.tabs->tabText(o.tabs->currentIndex()), QStringLiteral("Sigid"));
        // The picker: the first unit taken with a double click, then "OK".
        QTimer::singleShot(0, &o, [] {
            klawiatura::czekajNa([] { return qobject_cast<wysylka::OknoFiltruJB *>(QApplication::activeModalWidget()) != nullptr; });
            auto *f = qobject_cast<wysylka::OknoFiltruJB *>(QApplication::activeModalWidget());
            if (!f || f->grid->rowCount() == 0)
                return;
            const QRect r = f->grid->visualItemRect(f->grid->item(0, 0));
            // A press first: the view takes a double click only on the cell pressed.
            QTest::mouseClick(f->grid->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(f->grid->viewport(), Qt::LeftButton, {}, r.center());
            klawiatura::kliknij(f, QStringLiteral("OK"));
        });
        o.btnJB->click();
        EXPECT_FALSE(o.edListaJB->text().isEmpty());
        o.edListaJB->setFocus();
        o.edListaJB->selectAll();
        wpisz(QStringLiteral("1"));   // the unit of the report, whatever the picker's order
        o.edFolder->setFocus();
        o.edFolder->selectAll();
        wpisz(m_pliki.path());
        nacisnij(Qt::Key_W, Qt::AltModifier);
        EXPECT_TRUE(czekajNa([&] { return o.grid->rowCount() == 1; }));
        wykonane = true;
    }));
    ASSERT_TRUE(wykonane);
    QFile d(QDir(m_pliki.path()).filePath(QStringLiteral("D311219.xml")));
    ASSERT_TRUE(d.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(d.readAll());
    EXPECT_TRUE(xml.contains(QStringLiteral("<Regon>11111111100012</Regon>"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<DW>1234.56</DW>"))) << xml.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(m_pliki.path()).filePath(QStringLiteral("W311219.xml"))));
}

} // namespace
