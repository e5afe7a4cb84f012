// The group sums at the keyboard: opened from the main window's launcher
// with a unit (not a group) chosen, "Policz sumę" answered "Wybierz grupę" on
// the real message box, the group chosen with the arrow keys, the
// expenditure sums computed with the space bar, the unit rows following the
// sums, an amount typed in vain, every row marked through the grid's menu,
// the unit rows filtered by a lower-case part of a name, the printout laid
// out to PDF, the workbook written, Rb-Z's pages switched and Rb-27S
// computed after them; the window closed with its mnemonic.
#include "../../klawiatura/OknoProgramu.h"

#include "../../reports/framework/formularz/OdczytXlsx.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "platform/print/RysowanieWydruku.h"
#include "reports/framework/druk/TPodgladForm.h"
#include "core/Konfiguracja.h"
#include "platform/db/MemTable.h"
#include "summaries/sumy-grupowe/SumyGrupSpr.h"
#include "summaries/sumy-grupowe/fmGrupySpr.h"
#include "support/TekstPdf.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

using namespace klawiatura;

// The real message boxes; the workbook's target answered by the test.
class PlikiTestu : public ui::QtDialogService {
public:
    QString zapisz;
    QString proponowany;

protected:
    std::optional<QString> showSaveFileName(const ui::FileRequest &r) override
    {
        proponowany = r.fileName;
        return zapisz;
    }
};

class KlawiaturaSumGrupowych : public OknoProgramu {
protected:
    void dane()
    {
        for (int jb : {1, 2})
            sql("INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ID_JST, ROK, OKRES, OKRES2) VALUES (90001, ?, 7, '19', '4', 0)", {jb});
        sql("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
            "VALUES (2, 7, '19', '4', 0, 'W', 0, 1, 201, 0)");
        auto w = [&](int id, int jb, const char *rozdzial, const char *par, double r1, double r4) {
            sql("INSERT INTO JBW2 (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, DZIAL, ROZDZIAL, PAR, PAR4, STATUS, R1, R4) "
                "VALUES (?, ?, 7, '19', '4', '801', ?, ?, '0', '0', ?, ?)",
                {id, jb, QString::fromLatin1(rozdzial), QString::fromLatin1(par), r1, r4});
        };
        w(102, 1, "80101", "401", 1000, 900);
        w(102, 1, "80104", "401", 50, 40);
        w(201, 2, "80101", "401", 2000.55, 1500);
        // Rb-Z of unit 1: two positions.
        sql("INSERT INTO JBZ2 (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, E, E2, F12I) VALUES (109, 1, 7, '19', '4', 300, 300, 5)");
    }

    static int kolumna(db::DataGrid *g, const QString &tytul)
    {
        for (int c = 0; c < g->model()->columnCount(); ++c)
            if (g->model()->headerData(c, Qt::Horizontal).toString() == tytul)
                return c;
        return -1;
    }
    static QStringList kolumnaTekstem(db::DataGrid *g, const QString &tytul)
    {
        QStringList w;
        const int c = kolumna(g, tytul);
        for (int r = 0; r < g->model()->rowCount(); ++r)
            w << komorka(g, r, c);
        return w;
    }
    // Runs `krok` once a visible window of class T shows (inside its own modal loop).
    template <class T>
    static void gdyOkno(std::function<void(T *)> krok)
    {
        auto *zegar = new QTimer(qApp);
        zegar->setInterval(20);
        QObject::connect(zegar, &QTimer::timeout, zegar, [zegar, krok] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *t = qobject_cast<T *>(w); t && t->isVisible()) {
                    zegar->stop();
                    zegar->deleteLater();
                    krok(t);
                    return;
                }
        });
        zegar->start();
    }
    static void wybierz(QWidget *w)
    {
        w->setFocus();
        czekaj(20);
    }
};

TEST_F(KlawiaturaSumGrupowych, SumsComputedBrowsedMarkedFilteredPrintedAndExported)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    przygotuj({});
    if (HasFatalFailure())
        return;
    dane();
    QTemporaryDir pliki;
    auto dialogi = std::make_shared<PlikiTestu>();
    dialogi->zapisz = pliki.filePath(QStringLiteral("sumy.xlsx"));
    ui::DialogServiceOverride nadpisanie(dialogi);
    Konfiguracja().PathExe = pliki.path();

    ASSERT_TRUE(otworz("Button2", QStringLiteral("Raport sum dla grupy jednostek"), [&](QWidget &w) {
        auto *f = qobject_cast<TfrmGrupySpr *>(&w);
        ASSERT_NE(f, nullptr);
        // Unit 1 is chosen in the main window, not a group: none is preselected.
        EXPECT_EQ(f->cmbWybierzTypspr->currentText(), QStringLiteral("RB28 - Wydatki"));
        EXPECT_EQ(f->cmbGrupy->currentIndex(), -1);
        EXPECT_FALSE(f->cmbStrona->isVisible());
        odpowiedzi->dodaj(QStringLiteral("Wybierz grupę"), QStringLiteral("OK"));
        wybierz(f->btnPoliczSumeGropowego);
        nacisnij(Qt::Key_Space);
        EXPECT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; })) << "no message without a group";
        EXPECT_FALSE(f->Sumy->tblSprS->active());

        // The group with the arrow key, the sums with the space bar.
        wybierz(f->cmbGrupy);
        nacisnij(Qt::Key_Down);
        ASSERT_EQ(f->cmbGrupy->currentText(), QStringLiteral("Grupa oświaty"));
        wybierz(f->btnPoliczSumeGropowego);
        nacisnij(Qt::Key_Space);
        EXPECT_EQ(f->edOpis->text(), QStringLiteral("Rok 2019 Okres 4 Sprawozdanie W Grupa jednostek Grupa oświaty"));
        db::DataGrid *s = f->dbgSprS, *j = f->dbgSprJed;
        ASSERT_EQ(s->model()->rowCount(), 2);
        EXPECT_EQ(kolumnaTekstem(s, QStringLiteral("ROZDZIAL")), QStringList({"80101", "80104"}));
        EXPECT_EQ(kolumna(s, QStringLiteral("IDPOZ")) >= 0 ? s->isColumnHidden(kolumna(s, QStringLiteral("IDPOZ"))) : true, true);
        // The units of the first sum, by name.
        EXPECT_EQ(kolumnaTekstem(j, QStringLiteral("NAZWA")), QStringList({"Szkoła Podstawowa nr 1", "Zespół Szkół 'Orły'"}));
        wybierz(s);
        nacisnij(Qt::Key_Down);
        EXPECT_TRUE(czekajNa([&] { return j->model()->rowCount() == 1; }));
        EXPECT_EQ(kolumnaTekstem(j, QStringLiteral("NAZWA")), QStringList{"Szkoła Podstawowa nr 1"});
        nacisnij(Qt::Key_Up);
        EXPECT_TRUE(czekajNa([&] { return j->model()->rowCount() == 2; }));

        // A summed amount cannot be typed over.
        const int r1 = kolumna(s, QStringLiteral("R1"));
        ASSERT_GE(r1, 0);
        const QString przed = komorka(s, 0, r1);
        s->setCurrentIndex(s->model()->index(0, r1));
        wpisz(QStringLiteral("999\n"));
        EXPECT_EQ(komorka(s, 0, r1), przed);
        EXPECT_DOUBLE_EQ(f->Sumy->tblSprS->rowValue(0, f->Sumy->tblSprS->fieldByName(QStringLiteral("R1")).index()).toDouble(),
                         3000.55);
        // The amounts read as money, the marks as "Tak" or "Nie", above and below.
        const QString spacja(QChar(0x00A0));
        EXPECT_EQ(kolumnaTekstem(s, QStringLiteral("R1")), QStringList({"3" + spacja + "000,55", "50,00"}));
        EXPECT_EQ(kolumnaTekstem(s, QStringLiteral("R4")), QStringList({"2" + spacja + "400,00", "40,00"}));
        EXPECT_EQ(kolumnaTekstem(s, QStringLiteral("ROZWIŃ")), QStringList({"Nie", "Nie"}));
        EXPECT_EQ(kolumnaTekstem(j, QStringLiteral("R1")), QStringList({"1" + spacja + "000,00", "2" + spacja + "000,55"}));

        // Every row marked through the grid's menu (the menu key, then the first item).
        const int rozwin = kolumna(s, QStringLiteral("ROZWIŃ"));
        ASSERT_GE(rozwin, 0);
        s->setCurrentIndex(s->model()->index(1, rozwin));
        pozniej([&] {
            ASSERT_TRUE(czekajNa([&] { return f->mnuRozwin->isVisible(); }));
            nacisnij(Qt::Key_Down);
            nacisnij(Qt::Key_Return);
        });
        nacisnij(Qt::Key_Menu);
        EXPECT_TRUE(czekajNa([&] { return !f->mnuRozwin->isVisible(); }));
        EXPECT_TRUE(czekajNa([&] {
            const int c = f->Sumy->tblSprS->fieldByName(QStringLiteral("ROZWIN")).index();
            return f->Sumy->tblSprS->rowValue(0, c).toBool() && f->Sumy->tblSprS->rowValue(1, c).toBool();
        }));
        EXPECT_EQ(s->currentIndex().row(), 1) << "the current row is kept";
        EXPECT_EQ(kolumnaTekstem(s, QStringLiteral("ROZWIŃ")), QStringList({"Tak", "Tak"}));

        // The unit rows filtered by a lower-case part of a name.
        wybierz(s);
        nacisnij(Qt::Key_Up);
        wybierz(f->btnFiltruj);
        nacisnij(Qt::Key_Space);
        EXPECT_TRUE(f->btnFiltruj->isChecked());
        wybierz(f->edNazwa);
        wpisz(QStringLiteral("orły"));
        EXPECT_TRUE(czekajNa([&] { return j->model()->rowCount() == 1; }));
        EXPECT_EQ(kolumnaTekstem(j, QStringLiteral("NAZWA")), QStringList{"Zespół Szkół 'Orły'"});

        // The printout, from the preview, read back from its PDF.
        QString tekst;
        wybierz(f->BtnDruk);
        gdyOkno<TPodgladForm>([&](TPodgladForm *podglad) {
            const QString pdf = pliki.filePath(QStringLiteral("sumy.pdf"));
            ASSERT_TRUE(druk::RysowanieWydruku::zapiszPdf(podglad->wydruk(), pdf));
            tekst = testing_support::tekstPdf(pdf);
            podglad->close();
        });
        nacisnij(Qt::Key_Space);
        EXPECT_TRUE(czekajNa([&] { return !tekst.isEmpty(); }));
        for (const char *t : {"Sumy dla grupy jednostek: Rb-28S", "Grupa jednostek: Grupa oświaty", "3 000,55", "2 000,55",
                              "Szkoła Podstawowa nr 1", "Zespół Szkół 'Orły'", "2 400,00"})
            EXPECT_TRUE(tekst.contains(QString::fromUtf8(t))) << t << "\n" << tekst.toStdString();

        // The workbook: its sheet read back.
        odpowiedzi->dodaj(QStringLiteral("Zapisano plik"), QStringLiteral("OK"));
        wybierz(f->btnXlsx);
        nacisnij(Qt::Key_Space);
        EXPECT_TRUE(czekajNa([&] { return QFile::exists(dialogi->zapisz) && odpowiedzi->oczekujace() == 0; }));
        const QJsonObject k = odczyt_xlsx::komorki(dialogi->zapisz);
        EXPECT_EQ(k.value(QStringLiteral("arkusze")).toArray().first().toString(), QStringLiteral("W"));
        const QJsonObject a = k.value(QStringLiteral("komorki")).toObject().value(QStringLiteral("W")).toObject();
        EXPECT_EQ(a.value(QStringLiteral("B4")).toString(), QStringLiteral("Grupa oświaty"));
        EXPECT_EQ(a.value(QStringLiteral("B7")).toString(), QStringLiteral("SUMA"));
        EXPECT_TRUE(dialogi->proponowany.contains(QStringLiteral("GrupySprW194"))) << dialogi->proponowany.toStdString();

        // Rb-Z: its pages; the page chooser with the arrow key.
        wybierz(f->cmbWybierzTypspr);
        const int z = f->cmbWybierzTypspr->findText(QStringLiteral("Z"));
        ASSERT_GE(z, 0) << "Rb-Z is not among the window's types";
        while (f->cmbWybierzTypspr->currentIndex() < z)
            nacisnij(Qt::Key_Down);
        ASSERT_EQ(f->cmbWybierzTypspr->currentText(), QStringLiteral("Z"));
        wybierz(f->btnPoliczSumeGropowego);
        nacisnij(Qt::Key_Space);
        EXPECT_TRUE(f->cmbStrona->isVisible());
        EXPECT_EQ(s->model()->rowCount(), 11);
        EXPECT_EQ(j->model()->rowCount(), 1) << "the filter is off after a computation";
        wybierz(f->cmbStrona);
        nacisnij(Qt::Key_Down);
        EXPECT_EQ(f->Strona(), 1);
        EXPECT_EQ(s->model()->rowCount(), 3);
        wybierz(s);
        nacisnij(Qt::Key_Down);
        nacisnij(Qt::Key_Down);
        EXPECT_TRUE(czekajNa([&] { return j->model()->rowCount() == 1; }));
        EXPECT_EQ(komorka(j, 0, kolumna(j, QStringLiteral("FI"))), komorka(s, 2, kolumna(s, QStringLiteral("FI"))));
        // Rb-27S after the pages: its sums above, the page chooser hidden.
        wybierz(f->cmbWybierzTypspr);
        nacisnij(Qt::Key_Home);
        ASSERT_EQ(f->cmbWybierzTypspr->currentIndex(), 0);
        EXPECT_TRUE(f->cmbWybierzCzastkowe->isVisible());
        wybierz(f->btnPoliczSumeGropowego);
        nacisnij(Qt::Key_Space);
        EXPECT_FALSE(f->cmbStrona->isVisible());
        EXPECT_EQ(f->Strona(), 0);
        EXPECT_EQ(s->dataSource(), f->dsSprS);
        EXPECT_EQ(s->model()->rowCount(), 0);
        EXPECT_EQ(f->Sumy->Typ(), QStringLiteral("D"));
        // Closed with its mnemonic.
        nacisnij(Qt::Key_A, Qt::AltModifier);
        EXPECT_TRUE(czekajNa([&] { return !w.isVisible(); }));
    }));
}

// A computation that fails (a member's Rb-27S row without its PAR4) after
// sums were shown: the error on the real message box, then empty grids and
// no description, not the earlier sums under the new choice.
TEST_F(KlawiaturaSumGrupowych, AFailedComputationLeavesNoSumsBehind)
{
    przygotuj({});
    if (HasFatalFailure())
        return;
    dane();
    // A row of unit 1's current Rb-27S.
    sql("INSERT INTO JBD2 (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, DZIAL, ROZDZIAL, PAR, PAR4, STATUS, R1) "
        "SELECT IDSPRAW, 1, 7, '19', '4', '801', '80101', '083', '', '0', 10 FROM JBSPRAWAKT "
        "WHERE ID_JB = 1 AND ID_JST = 7 AND ROK = '19' AND OKRES = '4' AND TYPSPR = 'D' AND CZAST = 0");
    ASSERT_TRUE(otworz("Button2", QStringLiteral("Raport sum dla grupy jednostek"), [&](QWidget &w) {
        auto *f = qobject_cast<TfrmGrupySpr *>(&w);
        ASSERT_NE(f, nullptr);
        wybierz(f->cmbGrupy);
        nacisnij(Qt::Key_Down);
        ASSERT_EQ(f->cmbGrupy->currentText(), QStringLiteral("Grupa oświaty"));
        wybierz(f->btnPoliczSumeGropowego);
        nacisnij(Qt::Key_Space);
        db::DataGrid *s = f->dbgSprS, *j = f->dbgSprJed;
        ASSERT_EQ(s->model()->rowCount(), 2);
        ASSERT_FALSE(f->edOpis->text().isEmpty());

        wybierz(f->cmbWybierzTypspr);
        nacisnij(Qt::Key_Home);
        ASSERT_EQ(f->cmbWybierzTypspr->currentIndex(), 0);
        odpowiedzi->dodaj(QStringLiteral("Pole 'PAR4' musi mieć wartość"), QStringLiteral("OK"));
        wybierz(f->btnPoliczSumeGropowego);
        nacisnij(Qt::Key_Space);
        EXPECT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; })) << "no message of the row without its key";
        EXPECT_EQ(s->model()->rowCount(), 0) << "sums left in the grid after the failure";
        EXPECT_EQ(j->model()->rowCount(), 0);
        EXPECT_TRUE(f->edOpis->text().isEmpty()) << f->edOpis->text().toStdString();
        EXPECT_FALSE(f->cmbStrona->isVisible());
        nacisnij(Qt::Key_A, Qt::AltModifier);
        EXPECT_TRUE(czekajNa([&] { return !w.isVisible(); }));
    }));
}

} // namespace
