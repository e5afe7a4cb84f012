// The import wizard from the main window: the page flow of each kind of file,
// Back undoing the matching, Cancel, the list of buffered reports (red rows,
// the "cannot load" label, the part button, the load mode), the working period
// brought back on every way out, whole imports at the keyboard from an
// archive and from an XML package to the loaded reports, and a zip of
// packages read file by file (two files of one unit, both layouts, a zip
// inside it).
#include "DrogaKreatora.h"

#include "import/dopasowanie/DopasowanieJB.h"
#include "import/dopasowanie/StronaDopasowaniaJB.h"
#include "platform/excel/ArchiwumZip.h"
#include "platform/db/DbfTable.h"
#include "core/RejestrOtwieraczy.h"
#include "core/uTypySpr.h"
#include "import/archiwum/CzlonDbf.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QCheckBox>
#include <QRadioButton>
#include <QRegularExpression>

#include <cmath>

namespace {

using namespace klawiatura;
using import::StronaImportu;

// ---- the page flow of each kind of file -----------------------------------------------------

struct PrzypadekPrzeplywu {
    const char *opis;
    const char *plik;
    QByteArray tresc;          // empty: the dispatch writer's archive
    const char *napisDalej;    // Next's caption once the file is chosen
    int strona;                // the page the first Next leads to
};

class PrzeplywKreatora : public KreatorImportu, public ::testing::WithParamInterface<PrzypadekPrzeplywu> {};

TEST_P(PrzeplywKreatora, FirstNextLeadsToThePageOfTheFile)
{
    const PrzypadekPrzeplywu &p = GetParam();
    przygotujImport();
    if (HasFatalFailure())
        return;
    QString nazwa = QString::fromLatin1(p.plik);
    if (p.tresc.isEmpty())
        nazwa = archiwum();
    else if (nazwa.endsWith(QLatin1String(".ZIP"))) {
        // A zip of one package.
        const QString xml = zapisz(QStringLiteral("P1.XML"), p.tresc);
        excel::zapiszArchiwumZip(QDir(odbior()).filePath(nazwa), {{QStringLiteral("P1.XML"), xml}});
        QFile::remove(xml);
    } else {
        zapisz(nazwa, p.tresc);
    }
    if (QString::fromLatin1(p.napisDalej) == QLatin1String("&Rozpakuj"))
        odpowiedzi->dodaj(QStringLiteral("kopi"), QStringLiteral("OK"));
    ASSERT_TRUE(otworzKreator([&](TfrmDyskWizJB &w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Zaczytywanie danych z dysku/dyskietki"));
        EXPECT_EQ(w.lblNaglowek->text(), QStringLiteral("Wybór zbioru do wczytania"));
        EXPECT_FALSE(w.btnBack->isVisible());
        ASSERT_TRUE(wybierz(w, nazwa));
        EXPECT_TRUE(w.btnNext->isEnabled()) << w.MInfo->toPlainText().toStdString();
        EXPECT_EQ(w.btnNext->text(), QString::fromUtf8(p.napisDalej));
        const Qt::Key litera = w.btnNext->text() == QLatin1String("&Rozpakuj") ? Qt::Key_R : Qt::Key_D;
        ASSERT_TRUE(dalej(w, p.strona, litera)) << "on page " << w.wzrdImport->currentIndex();
        if (p.strona == import::StronaWyboru) {
            // The archive unpacked: its header member chosen in the temporary folder.
            EXPECT_TRUE(czekajNa([&] { return w.FileEdit->text().startsWith(QLatin1Char('X'), Qt::CaseInsensitive); }))
                << w.FileEdit->text().toStdString();
            EXPECT_EQ(w.btnNext->text(), TWizardNotebook::TekstDalej());
            EXPECT_FALSE(w.btnBack->isVisible());
            EXPECT_TRUE(w.btnCancel->isEnabled());
            // The next Next reads the whole archive.
            ASSERT_TRUE(dalej(w, import::StronaDopasowania));
            EXPECT_TRUE(w.Silnik().PelneArchiwum);
        }
        EXPECT_TRUE(w.btnBack->isVisible());
        EXPECT_GT(wBuforze(QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWOZD WHERE BUF_ID = ?")), 0);
        nacisnij(Qt::Key_Escape);
        EXPECT_TRUE(czekajNa([&] { return !w.isVisible(); }));
    }));
}

INSTANTIATE_TEST_SUITE_P(
    Pliki, PrzeplywKreatora,
    ::testing::Values(
        PrzypadekPrzeplywu{"archive", "", {}, "&Rozpakuj", import::StronaWyboru},
        PrzypadekPrzeplywu{"package", "PACZKA.XML", KreatorImportu::paczka(KreatorImportu::raportD()), "&Dalej >>",
                           import::StronaDopasowania},
        PrzypadekPrzeplywu{"zipOfPackages", "JB__4_19_PACZKI.ZIP", KreatorImportu::paczka(KreatorImportu::raportD()), "&Rozpakuj",
                           import::StronaDopasowania},
        // A report element no reader takes is an import event: the events page first.
        PrzypadekPrzeplywu{"packageWithEvents", "ZDARZENIA.XML",
                           KreatorImportu::paczka(KreatorImportu::raportD() + "<Rb-Nieznany><Naglowek/></Rb-Nieznany>\n"),
                           "&Dalej >>", import::StronaZdarzen}),
    [](const ::testing::TestParamInfo<PrzypadekPrzeplywu> &i) { return std::string(i.param.opis); });

// A damaged archive: the engine says why, the wizard stays on the file with
// its buttons on, nothing in the buffer and no copy of it kept (the copy's
// information is not shown).
TEST_F(KreatorImportu, ADamagedArchiveLeavesTheWizardOnTheFile)
{
    przygotujImport();
    if (HasFatalFailure())
        return;
    const QString nazwa = archiwum();
    QFile f(QDir(odbior()).filePath(nazwa));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("PK\x03\x04 to nie jest archiwum");
    f.close();
    odpowiedzi->dodaj(nazwa, QStringLiteral("OK"));
    ASSERT_TRUE(otworzKreator([&](TfrmDyskWizJB &w) {
        ASSERT_TRUE(wybierz(w, nazwa));
        nacisnij(Qt::Key_R, Qt::AltModifier);
        ASSERT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; }, 15000)) << "no message on the damaged archive";
        czekaj(100);
        EXPECT_EQ(w.wzrdImport->currentIndex(), import::StronaWyboru);
        EXPECT_EQ(w.FileEdit->text(), nazwa);
        EXPECT_EQ(w.btnNext->text(), QStringLiteral("&Rozpakuj"));
        EXPECT_TRUE(w.btnNext->isEnabled());
        EXPECT_TRUE(w.btnCancel->isEnabled());
        EXPECT_FALSE(w.btnBack->isVisible());
        nacisnij(Qt::Key_Escape);
    }));
    EXPECT_EQ(wBuforze(QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWOZD WHERE BUF_ID = ?")), 0);
    EXPECT_TRUE(QDir(Konfiguracja().PathArchZIP).entryList(QDir::Files).isEmpty());
}

// "Pobierz w formacie xml", the command the window does not show, runs the
// XML import step of the chosen package and leads to the matching; on an
// archive of dBase members it reads nothing and stays on the file.
TEST_F(KreatorImportu, TheXmlCommandReadsTheChosenPackage)
{
    przygotujImport();
    if (HasFatalFailure())
        return;
    zapisz(QStringLiteral("PACZKA.XML"), paczka(raportD()));
    ASSERT_TRUE(otworzKreator([&](TfrmDyskWizJB &w) {
        EXPECT_EQ(w.btnPobierzXml->text(), QStringLiteral("Pobierz w formacie xml"));
        EXPECT_FALSE(w.btnPobierzXml->isVisible());
        ASSERT_TRUE(wybierz(w, QStringLiteral("PACZKA.XML")));
        w.btnPobierzXml->click();
        ASSERT_TRUE(naStronie(w, import::StronaDopasowania));
        EXPECT_EQ(w.Dopasowanie().MemJB.size(), 1);
        EXPECT_EQ(wBuforze(QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWOZD WHERE BUF_ID = ?")), 1);
        nacisnij(Qt::Key_Escape);
    }));
}

// ---- the matching undone by Back; the list of buffered reports -------------------------------

// With a balance position to add, the matching is followed by its page;
// Back from that page, or from the reports without one, undoes the matching
// and the next Next applies it again.
class WsteczKreatora : public KreatorImportu, public ::testing::WithParamInterface<bool> {};

TEST_P(WsteczKreatora, BackUndoesTheMatchingAndNextAppliesItAgain)
{
    const bool pozycje = GetParam();
    przygotujImport();
    if (HasFatalFailure())
        return;
    zapisz(QStringLiteral("PACZKA.XML"), paczka(raportD() + raportW()));
    const int bufId = import::PodajBufId(*dmMainJB::dtmMainJB()->DBi_JB);
    ASSERT_TRUE(otworzKreator([&](TfrmDyskWizJB &w) {
        ASSERT_TRUE(wybierz(w, QStringLiteral("PACZKA.XML")));
        ASSERT_TRUE(dalej(w, import::StronaDopasowania));
        ASSERT_EQ(w.Dopasowanie().MemJB.size(), 1);
        EXPECT_EQ(w.Dopasowanie().MemJB[0].ID_JB_New, 1);
        if (pozycje)
            // A unit's own position of a balance sheet, which this database lacks.
            sqlSesji(QStringLiteral("INSERT INTO BUF_JBBILPOZ (BUF_ID, ID_BILPOZ, ID_JST, ID_JB, ROK, OKRES, OKRES2, TYP, NAZWA, "
                                    "KOLEJ, PARENT, TYPSPR, STATUS) VALUES (?, 900001, 7, 1, '19', '4', 0, 'A', 'Pozycja własna', 1, 0, 'BILJ', 'I')"),
                     {bufId});
        const int po = pozycje ? import::StronaPozycjiBilansu : import::StronaSprawozdan;
        const QString sql = QStringLiteral("SELECT MIN(ID_JB) FROM BUF_JBSPRAWOZD WHERE BUF_ID = ?");
        EXPECT_LT(wBuforze(sql), 0);   // the file's temporary unit
        for (int runda = 0; runda < 2; ++runda) {
            ASSERT_TRUE(dalej(w, po)) << "round " << runda;
            EXPECT_TRUE(w.Dopasowanie().Zastosowane());
            EXPECT_EQ(wBuforze(sql), 1);
            if (pozycje) {
                ASSERT_EQ(w.gridPozycje->rowCount(), 1);
                EXPECT_EQ(w.gridPozycje->item(0, 6)->text(), QStringLiteral("Pozycja własna"));
            } else {
                EXPECT_EQ(w.gridSprawozd->rowCount(), 2);
            }
            ASSERT_TRUE(cofnij(w, import::StronaDopasowania));
            EXPECT_FALSE(w.Dopasowanie().Zastosowane());
            EXPECT_LT(wBuforze(sql), 0);
        }
        if (pozycje) {
            // From the positions on to the reports, and Back again to the positions.
            ASSERT_TRUE(dalej(w, import::StronaPozycjiBilansu));
            ASSERT_TRUE(dalej(w, import::StronaSprawozdan));
            ASSERT_TRUE(cofnij(w, import::StronaPozycjiBilansu));
            EXPECT_TRUE(w.Dopasowanie().Zastosowane());
            ASSERT_TRUE(cofnij(w, import::StronaDopasowania));
        }
        // Back from the matching goes to the file (no events).
        ASSERT_TRUE(cofnij(w, import::StronaWyboru));
        nacisnij(Qt::Key_Escape);
    }));
}

INSTANTIATE_TEST_SUITE_P(Pozycje, WsteczKreatora, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &i) { return std::string(i.param ? "withNewPositions" : "withoutNewPositions"); });

TEST_F(KreatorImportu, CancelReturnsFalseKeepsTheBufferAndWritesNothing)
{
    przygotujImport();
    if (HasFatalFailure())
        return;
    zapisz(QStringLiteral("PACZKA.XML"), paczka(raportD()));
    const int naglowki = wierszeSesji(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD")).first().value(0).toInt();
    std::optional<bool> wynik;
    QTimer::singleShot(0, [&] {
        QWidget *f = czekajNaOkno(QStringLiteral("Zaczytywanie danych z dysku/dyskietki"), 10000);
        auto *w = qobject_cast<TfrmDyskWizJB *>(f);
        if (!w)
            return;
        EXPECT_EQ(DyskWizJB::frmDyskWizJB(), w);
        wybierz(*w, QStringLiteral("PACZKA.XML"));
        EXPECT_TRUE(dalej(*w, import::StronaDopasowania));
        EXPECT_TRUE(dalej(*w, import::StronaSprawozdan));
        nacisnij(Qt::Key_A, Qt::AltModifier);   // "&Anuluj"
    });
    wynik = DyskWizJB::PokazDyskWizJB(KontekstSesjiProgramu());
    ASSERT_TRUE(wynik.has_value());
    EXPECT_FALSE(*wynik);
    EXPECT_EQ(DyskWizJB::frmDyskWizJB(), nullptr);
    EXPECT_EQ(wBuforze(QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWOZD WHERE BUF_ID = ?")), 1);
    EXPECT_EQ(wierszeSesji(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD")).first().value(0).toInt(), naglowki);
}

TEST_F(KreatorImportu, RowsThatCannotLoadAreRedAndTheLabelSaysSo)
{
    przygotujImport();
    if (HasFatalFailure())
        return;
    zapisz(QStringLiteral("PACZKA.XML"), paczka(raportD() + raportW()));
    ASSERT_TRUE(otworzKreator([&](TfrmDyskWizJB &w) {
        ASSERT_TRUE(wybierz(w, QStringLiteral("PACZKA.XML")));
        ASSERT_TRUE(dalej(w, import::StronaDopasowania));
        ASSERT_TRUE(dalej(w, import::StronaSprawozdan));
        EXPECT_FALSE(w.lblNieMoznaWczytac->isVisible());
        for (int r = 0; r < w.gridSprawozd->rowCount(); ++r)
            EXPECT_FALSE(w.WierszCzerwony(r));
        // The W report refused by a check, then the list shown again.
        ASSERT_TRUE(cofnij(w, import::StronaDopasowania));
        sqlSesji(QStringLiteral("UPDATE BUF_JBSPRAWOZD SET ZDARZIMP = -1 WHERE TYPSPR = 'W' AND BUF_ID = ?"),
                 {import::PodajBufId(*dmMainJB::dtmMainJB()->DBi_JB)});
        ASSERT_TRUE(dalej(w, import::StronaSprawozdan));
        EXPECT_TRUE(w.lblNieMoznaWczytac->isVisible());
        EXPECT_EQ(w.lblNieMoznaWczytac->text(), QStringLiteral("Kolorem czerwonym oznaczono sprawozdania, których nie można wczytać do bazy."));
        ASSERT_EQ(w.gridSprawozd->rowCount(), 2);
        for (int r = 0; r < 2; ++r) {
            const bool czerwony = w.Naglowki[r].value(QStringLiteral("TYPSPR")).toString().trimmed() == QLatin1String("W");
            EXPECT_EQ(w.WierszCzerwony(r), czerwony) << r;
            EXPECT_EQ(w.gridSprawozd->item(r, 0)->background().color() == QColor(255, 0, 0), czerwony) << r;
        }
        nacisnij(Qt::Key_Escape);
    }));
}

TEST_F(KreatorImportu, ThePartButtonFollowsTheTypeOfTheCurrentReport)
{
    struct Przypadek {
        bool czastkowe;
        const char *typ;
        bool widoczny, wlaczony;
        const char *napis;
    };
    const Przypadek przypadki[] = {
        {false, "D", false, true, "Wybierz cząstkowe"},  {true, "D", true, true, "Wybierz cząstkowe"},
        {true, "W", true, true, "Wybierz cząstkowe"},    {false, "RB50", true, true, "Wybierz część budżetową"},
        {false, "RBZZ", true, true, "Wybierz część budżetową"}, {true, "Z", true, false, "Wybierz część budżetową"},
        {false, "Z", false, false, "Wybierz część budżetową"},
        // Kept under a budget part too, but not sent in the plans' archive: no part to choose.
        {false, "ZN", false, false, "Wybierz część budżetową"}, {true, "ZN", true, false, "Wybierz część budżetową"},
    };
    przygotujImport();
    if (HasFatalFailure())
        return;
    zapisz(QStringLiteral("PACZKA.XML"), paczka(raportD()));
    const int bufId = import::PodajBufId(*dmMainJB::dtmMainJB()->DBi_JB);
    for (const Przypadek &p : przypadki) {
        Konfiguracja().Czastkowe = p.czastkowe;
        ASSERT_TRUE(otworzKreator([&](TfrmDyskWizJB &w) {
            ASSERT_TRUE(wybierz(w, QStringLiteral("PACZKA.XML")));
            ASSERT_TRUE(dalej(w, import::StronaDopasowania));
            sqlSesji(QStringLiteral("UPDATE BUF_JBSPRAWOZD SET TYPSPR = ? WHERE BUF_ID = ?"), {QString::fromLatin1(p.typ), bufId});
            ASSERT_TRUE(dalej(w, import::StronaSprawozdan));
            ASSERT_EQ(w.gridSprawozd->currentRow(), 0);
            EXPECT_EQ(w.btnCzast->isVisible(), p.widoczny) << p.typ << " " << p.czastkowe;
            EXPECT_EQ(w.btnCzast->isEnabled(), p.wlaczony) << p.typ;
            EXPECT_EQ(w.btnCzast->text(), QString::fromUtf8(p.napis)) << p.typ;
            nacisnij(Qt::Key_Escape);
        })) << p.typ;
    }
}

// Selected rows with the first load mode load exactly those; the second mode loads all.
struct PrzypadekTrybu {
    const char *opis;
    bool wszystkie;
    int zaznaczone;      // rows selected with Shift+Down from the first
    const char *typy;    // the types loaded, in order
};

class TrybWczytania : public KreatorImportu, public ::testing::WithParamInterface<PrzypadekTrybu> {};

TEST_P(TrybWczytania, LoadModeDecidesWhichReportsAreLoaded)
{
    const PrzypadekTrybu &p = GetParam();
    przygotujImport();
    if (HasFatalFailure())
        return;
    zapisz(QStringLiteral("PACZKA.XML"), paczka(raportD() + raportW()));
    for (const char *t : {"D", "W"})
        sqlSesji(QStringLiteral("DELETE FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = ?"), {QString::fromLatin1(t)});
    ASSERT_TRUE(otworzKreator([&](TfrmDyskWizJB &w) {
        ASSERT_TRUE(wybierz(w, QStringLiteral("PACZKA.XML")));
        ASSERT_TRUE(dalej(w, import::StronaDopasowania));
        ASSERT_TRUE(dalej(w, import::StronaSprawozdan));
        ASSERT_EQ(w.gridSprawozd->rowCount(), 2);
        w.gridSprawozd->setFocus();
        czekaj(20);
        nacisnij(Qt::Key_Home);
        for (int i = 1; i < p.zaznaczone; ++i)
            nacisnij(Qt::Key_Down, Qt::ShiftModifier);
        if (p.wszystkie) {
            auto *rb = qobject_cast<QRadioButton *>(w.rgRodzajWczytywania->button(1));
            rb->setFocus();
            nacisnij(Qt::Key_Space);
            EXPECT_EQ(w.rgRodzajWczytywania->checkedId(), 1);
        } else {
            EXPECT_EQ(w.rgRodzajWczytywania->checkedId(), 0);
            EXPECT_EQ(w.Wybrane().size(), p.zaznaczone);
        }
        ASSERT_TRUE(dalej(w, import::StronaWczytania));
        EXPECT_EQ(w.btnNext->text(), TWizardNotebook::TekstZakoncz());
        const QString tekst = w.mmImport->toPlainText();
        EXPECT_TRUE(tekst.startsWith(QStringLiteral("Import informacji z pliku PACZKA.XML"))) << tekst.toStdString();
        EXPECT_TRUE(tekst.contains(p.wszystkie ? QStringLiteral("Wczytanie wszystkich sprawozdań w buforze")
                                   : p.zaznaczone > 1 ? QStringLiteral("Wczytanie wybranych sprawozdań")
                                                      : QStringLiteral("Wczytanie sprawozdania typu ")))
            << tekst.toStdString();
        odpowiedzi->dodaj(QString(), QStringLiteral("Tak"));   // the load's confirmation
        odpowiedzi->dodaj(QStringLiteral("Wczytywanie zakończone"), QStringLiteral("OK"));
        nacisnij(Qt::Key_Z, Qt::AltModifier);   // "&Zakończ"
        EXPECT_TRUE(czekajNa([&] { return !w.isVisible(); }, 30000));
    }));
    QStringList wczytane;
    for (const QVariantList &r : wierszeSesji(QStringLiteral("SELECT TYPSPR FROM JBSPRAWOZD WHERE ID_JB = 1 AND ZDARZIMP = 2 ORDER BY TYPSPR")))
        wczytane << r.value(0).toString().trimmed();
    EXPECT_EQ(wczytane.join(QLatin1Char(',')), QString::fromLatin1(p.typy));
}

INSTANTIATE_TEST_SUITE_P(Tryby, TrybWczytania,
                         ::testing::Values(PrzypadekTrybu{"current", false, 1, "D"}, PrzypadekTrybu{"selected", false, 2, "D,W"},
                                           PrzypadekTrybu{"all", true, 1, "D,W"}),
                         [](const ::testing::TestParamInfo<PrzypadekTrybu> &i) { return std::string(i.param.opis); });

// ---- the working period ------------------------------------------------------------------------

// The session starts in 2018 Q4; the package moves it to 2019 Q4 while the
// wizard works; whichever way the wizard ends, 2018 Q4 comes back.
enum class Koniec { Anuluj, BladWKroku, Zakonczenie };

class OkresPoKreatorze : public KreatorImportu, public ::testing::WithParamInterface<Koniec> {};

TEST_P(OkresPoKreatorze, TheWorkingPeriodComesBackOnEveryWayOut)
{
    const Koniec koniec = GetParam();
    przygotujImport();
    if (HasFatalFailure())
        return;
    oknoGlowne().WybierzRok(oknoGlowne().lcRok->findData(QStringLiteral("18")));
    ASSERT_EQ(okresSesji(), QStringLiteral("18/4"));
    zapisz(QStringLiteral("PACZKA.XML"), paczka(raportD()));
    sqlSesji(QStringLiteral("DELETE FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = 'D'"));
    if (koniec == Koniec::BladWKroku)
        sqlSesji(QStringLiteral("DROP TABLE BUF_JBBILPOZ"));
    ASSERT_TRUE(otworzKreator([&](TfrmDyskWizJB &w) {
        ASSERT_TRUE(wybierz(w, QStringLiteral("PACZKA.XML")));
        if (koniec == Koniec::BladWKroku)
            odpowiedzi->dodaj(QStringLiteral("BUF_JBBILPOZ"), QStringLiteral("OK"));
        ASSERT_TRUE(dalej(w, import::StronaDopasowania));
        EXPECT_EQ(okresSesji(), QStringLiteral("19/4"));
        if (koniec != Koniec::Zakonczenie) {
            nacisnij(Qt::Key_A, Qt::AltModifier);
            EXPECT_TRUE(czekajNa([&] { return !w.isVisible(); }));
            return;
        }
        ASSERT_TRUE(dalej(w, import::StronaSprawozdan));
        ASSERT_TRUE(dalej(w, import::StronaWczytania));
        odpowiedzi->dodaj(QString(), QStringLiteral("Tak"));
        odpowiedzi->dodaj(QStringLiteral("Wczytywanie zakończone"), QStringLiteral("OK"));
        nacisnij(Qt::Key_Z, Qt::AltModifier);
        EXPECT_TRUE(czekajNa([&] { return !w.isVisible(); }, 30000));
    }));
    EXPECT_EQ(okresSesji(), QStringLiteral("18/4"));
    EXPECT_EQ(oknoGlowne().lcRok->currentData().toString(), QStringLiteral("18"));
    EXPECT_EQ(wierszeSesji(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = 'D' AND ROK = '19'")).first().value(0).toInt(),
              koniec == Koniec::Zakonczenie ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Wyjscia, OkresPoKreatorze, ::testing::Values(Koniec::Anuluj, Koniec::BladWKroku, Koniec::Zakonczenie),
                         [](const ::testing::TestParamInfo<Koniec> &i) {
                             return std::string(i.param == Koniec::Anuluj ? "cancel" : i.param == Koniec::BladWKroku ? "failedStep" : "finish");
                         });

// ---- whole imports at the keyboard ----------------------------------------------------------------

TEST_F(KreatorImportu, ArchiveToTheLoadedReportAtTheKeyboard)
{
    przygotujImport();
    if (HasFatalFailure())
        return;
    const QString nazwa = archiwum();
    odpowiedzi->dodaj(QStringLiteral("kopi"), QStringLiteral("OK"));
    ASSERT_TRUE(otworzKreator([&](TfrmDyskWizJB &w) {
        ASSERT_TRUE(wybierz(w, nazwa));
        EXPECT_EQ(w.btnNext->text(), QStringLiteral("&Rozpakuj"));
        ASSERT_TRUE(dalej(w, import::StronaWyboru, Qt::Key_R));
        ASSERT_TRUE(czekajNa([&] { return w.FileEdit->text().startsWith(QLatin1Char('X'), Qt::CaseInsensitive); }));
        ASSERT_TRUE(dalej(w, import::StronaDopasowania));
        // The unit found by its REGON; "Przepisz dane z JB" stays off.
        ASSERT_EQ(w.Dopasowanie().MemJB.size(), 1);
        EXPECT_EQ(w.Dopasowanie().MemJB[0].ID_JB_New, 1);
        EXPECT_FALSE(w.stronaDopasowania->cbIsImpJBDop->isChecked());
        ASSERT_TRUE(dalej(w, import::StronaSprawozdan));
        ASSERT_EQ(w.gridSprawozd->rowCount(), 1);
        EXPECT_EQ(w.Naglowki[0].value(QStringLiteral("TYPSPR")).toString().trimmed(), QStringLiteral("W"));
        ASSERT_TRUE(dalej(w, import::StronaWczytania));
        EXPECT_TRUE(w.mmImport->toPlainText().contains(QStringLiteral("Wczytanie sprawozdania typu "))) << w.mmImport->toPlainText().toStdString();
        odpowiedzi->dodaj(QString(), QStringLiteral("Tak"));
        odpowiedzi->dodaj(QStringLiteral("Wczytywanie zakończone"), QStringLiteral("OK"));
        nacisnij(Qt::Key_Z, Qt::AltModifier);
        EXPECT_TRUE(czekajNa([&] { return !w.isVisible(); }, 30000));
    }));
    const QList<QVariantList> w = wierszeSesji(
        QStringLiteral("SELECT ZRODLODAN, ZDARZIMP FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = 'W' AND ROK = '19'"));
    ASSERT_EQ(w.size(), 1);
    EXPECT_EQ(w[0].value(0).toString().trimmed(), QStringLiteral("Z"));
    EXPECT_EQ(w[0].value(1).toInt(), 2);
}

// The session's archive with its expenditure member in the layout before
// the amounts of 2010 (R12U, R12B, R14 missing), through the wizard at the
// keyboard: the question comes through the dialog service; "Nie" reads
// nothing of the report and says so, "Tak" reads it to the matching.
class StaryUkladKreatora : public KreatorImportu, public ::testing::WithParamInterface<bool> {};

TEST_P(StaryUkladKreatora, AnOldLayoutMemberOfAnArchiveIsAskedAboutInTheWizard)
{
    const bool tak = GetParam();
    przygotujImport();
    if (HasFatalFailure())
        return;
    const QString nazwa = archiwum();
    const QString zip = QDir(odbior()).filePath(nazwa);
    // The members unpacked, the expenditure member written again without
    // the newer amounts, the archive packed again with its password.
    const QString czlony = m_foldery.filePath(QStringLiteral("czlony%1").arg(tak));
    QDir().mkpath(czlony);
    QList<excel::PlikArchiwumZip> pliki;
    for (const auto &[n, tresc] : excel::czytajArchiwumZip(zip, uTypySpr::HasloArchiwum(nazwa.toUpper()))) {
        QFile f(QDir(czlony).filePath(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tresc);
        pliki.append({n, f.fileName()});
    }
    bool przepisany = false;
    for (const excel::PlikArchiwumZip &p : std::as_const(pliki)) {
        if (!p.nazwa.startsWith(QLatin1Char('W'), Qt::CaseInsensitive) || !p.nazwa.endsWith(QLatin1String(".DBF"), Qt::CaseInsensitive))
            continue;
        const import::CzlonDbf m = import::CzlonDbf::Czytaj(p.sciezka);
        QVector<db::DbfFieldDef> pola = m.pola();
        pola.erase(std::remove_if(pola.begin(), pola.end(),
                                  [](const db::DbfFieldDef &d) { return QStringList{"R12U", "R12B", "R14"}.contains(d.name); }),
                   pola.end());
        QList<QVector<QVariant>> wiersze;
        for (int r = 0; r < m.liczbaWierszy(); ++r) {
            QVector<QVariant> w;
            for (const db::DbfFieldDef &d : std::as_const(pola))
                w << m.wartosc(r, d.name);
            wiersze << w;
        }
        // The session's report has no rows: one paragraph row of unit 1 as the writer writes it.
        if (wiersze.isEmpty()) {
            const QVariantMap wiersz = {{"ID_JB", 1}, {"REGON", "111111111"}, {"REGON_2", "00012"}, {"WK", "02"}, {"PK", "01"},
                                        {"GK", "01"}, {"GT", "1"}, {"PT", "1"}, {"ROK", "19"}, {"KWARTAL", "4"},
                                        {"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"STATUS", "0"}, {"PAR", "4010"}, {"R1", 100.0}};
            QVector<QVariant> w;
            for (const db::DbfFieldDef &d : std::as_const(pola))
                w << wiersz.value(d.name);
            wiersze << w;
        }
        QFile::remove(p.sciezka);
        db::DbfTable t(nullptr, p.sciezka);
        t.createTable(pola);
        for (const QVector<QVariant> &w : std::as_const(wiersze)) {
            t.append();
            for (int i = 0; i < pola.size(); ++i)
                t.fieldByName(pola.at(i).name).setValue(w.at(i));
            t.post();
        }
        t.close();
        przepisany = true;
    }
    ASSERT_TRUE(przepisany);
    QFile::remove(zip);
    excel::zapiszArchiwumZip(zip, pliki, uTypySpr::HasloArchiwum(nazwa.toUpper()));

    odpowiedzi->dodaj(QStringLiteral("kopi"), QStringLiteral("OK"));
    odpowiedzi->dodaj(QStringLiteral("Importowane sprawozdanie o wydatkach ma nieaktualną wersję struktury"),
                      tak ? QStringLiteral("Tak") : QStringLiteral("Nie"));
    if (!tak)
        odpowiedzi->dodaj(QStringLiteral("Sprawozdania o wydatkach z pliku"), QStringLiteral("OK"));
    ASSERT_TRUE(otworzKreator([&](TfrmDyskWizJB &w) {
        ASSERT_TRUE(wybierz(w, nazwa));
        ASSERT_TRUE(dalej(w, import::StronaWyboru, Qt::Key_R));
        ASSERT_TRUE(czekajNa([&] { return w.FileEdit->text().startsWith(QLatin1Char('X'), Qt::CaseInsensitive); }));
        nacisnij(Qt::Key_D, Qt::AltModifier);
        ASSERT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; }, 15000)) << "the question never came";
        czekaj(500);
        EXPECT_EQ(wBuforze(QStringLiteral("SELECT COUNT(*) FROM BUF_JBW2 WHERE BUF_ID = ?")) > 0, tak);
        EXPECT_EQ(wBuforze(QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWOZD WHERE BUF_ID = ? AND TYPSPR = 'W'")), tak ? 1 : 0);
        if (tak)
            EXPECT_TRUE(naStronie(w, import::StronaDopasowania));
        nacisnij(Qt::Key_Escape);
    }));
    int pytan = 0;
    for (const klawiatura::Pytanie &p : odpowiedzi->pytania())
        pytan += p.tekst.contains(QStringLiteral("nieaktualną wersję struktury")) && p.tekst.startsWith(QStringLiteral("Importowane"));
    EXPECT_EQ(pytan, 1);
    EXPECT_TRUE(odpowiedzi->nieoczekiwane().isEmpty()) << odpowiedzi->nieoczekiwane().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Odpowiedzi, StaryUkladKreatora, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &i) { return std::string(i.param ? "Tak" : "Nie"); });

// An archive of control data ("Z", its member "V": the JST's codes, the
// source, the year and the period, then the values) at the keyboard:
// unpacked, the member's rows of the working JST shown in the member's
// order of fields, loaded into KONTR; every value reads back as sent and the
// other JST's row stays out.
TEST_F(KreatorImportu, ControlDataArchiveToKontrAtTheKeyboard)
{
    przygotujImport();
    if (HasFatalFailure())
        return;
    const QString czlon = QDir(m_foldery.path()).filePath(QStringLiteral("V94AB.DBF"));
    {
        db::DbfTable t(nullptr, czlon);
        t.createTable({{QStringLiteral("WK"), db::FieldType::String, 2}, {QStringLiteral("PK"), db::FieldType::String, 2},
                       {QStringLiteral("GK"), db::FieldType::String, 2}, {QStringLiteral("GT"), db::FieldType::String, 1},
                       {QStringLiteral("PT"), db::FieldType::String, 1}, {QStringLiteral("ZRODLO"), db::FieldType::String, 10},
                       {QStringLiteral("ROK"), db::FieldType::String, 2}, {QStringLiteral("KWARTAL"), db::FieldType::String, 1},
                       {QStringLiteral("DOCHODY"), db::FieldType::Float, 15, 2}, {QStringLiteral("UWAGA"), db::FieldType::String, 40}});
        t.appendRecord({QStringLiteral("02"), QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("1"), QStringLiteral("1"),
                        QStringLiteral("RIO"), QStringLiteral("19"), QStringLiteral("4"), 250000.75, QStringLiteral("Zgodność kwot")});
        t.appendRecord({QStringLiteral("02"), QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("1"), QStringLiteral("1"),
                        QStringLiteral("MF"), QStringLiteral("19"), QStringLiteral("4"), -12.5, QStringLiteral("korekta")});
        t.appendRecord({QStringLiteral("02"), QStringLiteral("01"), QStringLiteral("09"), QStringLiteral("2"), QStringLiteral("1"),
                        QStringLiteral("RIO"), QStringLiteral("19"), QStringLiteral("4"), 1.0, QStringLiteral("inna JST")});
        t.close();
    }
    const QString nazwa = QStringLiteral("Z94AB.ZIP");
    excel::zapiszArchiwumZip(QDir(odbior()).filePath(nazwa), {{QStringLiteral("V94AB.DBF"), czlon}});
    odpowiedzi->dodaj(QStringLiteral("kopi"), QStringLiteral("OK"));
    ASSERT_TRUE(otworzKreator([&](TfrmDyskWizJB &w) {
        ASSERT_TRUE(wybierz(w, nazwa));
        EXPECT_EQ(w.btnNext->text(), QStringLiteral("&Rozpakuj"));
        ASSERT_TRUE(dalej(w, import::StronaWyboru, Qt::Key_R));
        // The member, unpacked into the temporary folder, chosen in its list.
        ASSERT_TRUE(czekajNa([&] { return w.FileEdit->text().compare(nazwa, Qt::CaseInsensitive) != 0; }));
        ASSERT_TRUE(wybierz(w, QStringLiteral("V94AB.DBF"))) << w.FileEdit->text().toStdString();
        EXPECT_TRUE(w.MInfo->toPlainText().contains(QStringLiteral("Plik z danymi kontrolnymi"))) << w.MInfo->toPlainText().toStdString();
        EXPECT_TRUE(w.btnNext->isEnabled());
        EXPECT_EQ(w.btnNext->text(), TWizardNotebook::TekstDalej());
        ASSERT_TRUE(dalej(w, import::StronaKontroli));
        ASSERT_EQ(w.gridKontr->rowCount(), 2);
        QStringList naglowki;
        for (int k = 0; k < w.gridKontr->columnCount(); ++k)
            naglowki << w.gridKontr->horizontalHeaderItem(k)->text();
        EXPECT_EQ(naglowki, (QStringList{QStringLiteral("WK"), QStringLiteral("PK"), QStringLiteral("GK"), QStringLiteral("GT"),
                                         QStringLiteral("PT"), QStringLiteral("ZRODLO"), QStringLiteral("ROK"), QStringLiteral("KWARTAL"),
                                         QStringLiteral("DOCHODY"), QStringLiteral("UWAGA")}));
        ASSERT_TRUE(dalej(w, import::StronaWczytania));
        EXPECT_EQ(w.mmImport->toPlainText().trimmed().section(QLatin1Char('\n'), -1), QStringLiteral("Wczytanie danych kontrolnych"))
            << w.mmImport->toPlainText().toStdString();
        odpowiedzi->dodaj(QStringLiteral("Wczytywanie zakończone"), QStringLiteral("OK"));
        nacisnij(Qt::Key_Z, Qt::AltModifier);
        EXPECT_TRUE(czekajNa([&] { return !w.isVisible(); }, 30000));
    }));
    QStringList kontr;
    for (const QVariantList &r : wierszeSesji(QStringLiteral("SELECT ID_JST, ROK, OKRES, OKRES2, WK, GK, ZRODLO, DOCHODY, UWAGA FROM KONTR "
                                                             "ORDER BY ZRODLO"))) {
        QStringList p;
        for (const QVariant &v : r)
            p << testing_support::tekst(v);
        kontr << p.join(QLatin1Char('|'));
    }
    EXPECT_EQ(kontr, (QStringList{QStringLiteral("7|19|4|0|02|01|MF|-12.5|korekta"),
                                  QStringLiteral("7|19|4|0|02|01|RIO|250000.75|Zgodność kwot")}));
}

// A JST still closing its year while its units already send the next one:
// the archive's one year digit is read as the year after the working year,
// not ten years back, and the archive loads as any other.
TEST_F(KreatorImportu, AnArchiveOfTheYearAfterTheWorkingYearLoadsAsThatYear)
{
    przygotujImport();
    if (HasFatalFailure())
        return;
    const QString nazwa = archiwum();
    ASSERT_TRUE(nazwa.startsWith(QStringLiteral("R94"), Qt::CaseInsensitive)) << nazwa.toStdString();
    // The working year one before the archive's.
    db::MemTable &m = sesjaRekord();
    m.edit();
    m.fieldByName(QStringLiteral("ROK")).setValue(QStringLiteral("18"));
    m.post();
    odpowiedzi->dodaj(QStringLiteral("kopi"), QStringLiteral("OK"));
    ASSERT_TRUE(otworzKreator([&](TfrmDyskWizJB &w) {
        ASSERT_TRUE(wybierz(w, nazwa));
        EXPECT_TRUE(w.MInfo->toPlainText().contains(QStringLiteral("Rok 2019, IV Kwartał"))) << w.MInfo->toPlainText().toStdString();
        EXPECT_FALSE(w.MInfo->toPlainText().contains(QStringLiteral("nie zainicjowano"))) << w.MInfo->toPlainText().toStdString();
        ASSERT_TRUE(dalej(w, import::StronaWyboru, Qt::Key_R));
        ASSERT_TRUE(czekajNa([&] { return w.FileEdit->text().startsWith(QLatin1Char('X'), Qt::CaseInsensitive); }));
        ASSERT_TRUE(dalej(w, import::StronaDopasowania));
        ASSERT_EQ(w.Dopasowanie().MemJB.size(), 1);
        EXPECT_EQ(w.Dopasowanie().MemJB[0].ID_JB_New, 1);
        ASSERT_TRUE(dalej(w, import::StronaSprawozdan));
        ASSERT_EQ(w.gridSprawozd->rowCount(), 1);
        ASSERT_TRUE(dalej(w, import::StronaWczytania));
        odpowiedzi->dodaj(QString(), QStringLiteral("Tak"));
        odpowiedzi->dodaj(QStringLiteral("Wczytywanie zakończone"), QStringLiteral("OK"));
        nacisnij(Qt::Key_Z, Qt::AltModifier);
        EXPECT_TRUE(czekajNa([&] { return !w.isVisible(); }, 30000));
    }));
    EXPECT_TRUE(odpowiedzi->nieoczekiwane().isEmpty()) << odpowiedzi->nieoczekiwane().join(u'|').toStdString();
    for (const klawiatura::Pytanie &p : odpowiedzi->pytania())
        EXPECT_FALSE(p.tekst.contains(QStringLiteral("niezgodne z nazwą zbioru"))) << p.tekst.toStdString();
    const QList<QVariantList> w = wierszeSesji(
        QStringLiteral("SELECT ROK, OKRES, ZDARZIMP FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = 'W'"));
    ASSERT_EQ(w.size(), 1);
    EXPECT_EQ(w[0].value(0).toString().trimmed(), QStringLiteral("19"));
    EXPECT_EQ(w[0].value(1).toString().trimmed(), QStringLiteral("4"));
    EXPECT_EQ(w[0].value(2).toInt(), 2);
}

// ---- the program's own archive back through the wizard ----------------------------------------

// The session's own reports sent by the dispatch writer and then taken out
// of the database with everything that belongs to them come back whole: the
// unit matched with itself, no question about the archive's password, every
// header value, row, signatory, finding and plan entry as it was.
TEST_F(DrogaKreatora, OwnArchiveComesBackWholeThroughTheWizard)
{
    przygotujImport();
    if (HasFatalFailure())
        return;
    const RaportDrogi raporty[] = {
        {101, "D", "JBD2", 0, 1}, {102, "W", "JBW2", 0, 1}, {111, "RB30", "JBRB30", 8, 1}, {108, "RB31", "JBRB31", 7, 1}};
    QHash<int, QStringList> wyslane;
    for (const RaportDrogi &r : raporty) {
        zatwierdzony(r, QStringLiteral("19"));
        wyslane.insert(r.id, stanDrogi(r, r.id));
    }
    wysylka::ArchiwumEksportu a(*dmMainJB::dtmMainJB()->DB_JB, wysylka::UstawieniaArchiwumSesji(KontekstSesjiProgramu()));
    const wysylka::WynikArchiwum w = a.Eksportuj(wysylka::RodzajWysylki::Calosc, wysylka::TrybArchiwum::Podstawowe);
    ASSERT_EQ(w.wyslane, int(std::size(raporty))) << w.pliki.join(QLatin1Char(' ')).toStdString();
    // The archive as sent (the archive folder's own copy, which is this
    // folder, carries no password).
    QFile::remove(QDir(odbior()).filePath(w.nazwa));
    ASSERT_TRUE(QFile::copy(w.archiwum, QDir(odbior()).filePath(w.nazwa)));
    for (const RaportDrogi &r : raporty) {
        for (const QString &t : {QString::fromLatin1(r.tabela), QStringLiteral("JBBLEDY"), QStringLiteral("JBSPRAWOZDPODPISY"),
                                 QStringLiteral("JBSPRAWOZDPARAMS"), QStringLiteral("JBSPRAWAKT"), QStringLiteral("JBSPRAWOZD")})
            sqlSesji(QStringLiteral("DELETE FROM %1 WHERE IDSPRAW = ?").arg(t), {r.id});
        if (r.podtyp)
            sqlSesji(QStringLiteral("DELETE FROM JBSPRAWPLAN WHERE PODTYP = ?"), {r.podtyp});
    }
    importujArchiwum(w.nazwa, {1}, int(std::size(raporty)), QDate(2020, 1, 10));
    for (const RaportDrogi &r : raporty) {
        SCOPED_TRACE(r.typ);
        EXPECT_EQ(wczytanyDrogi(r, 1, QStringLiteral("19")), wyslane.value(r.id));
    }
}

// An archive of a unit this database does not know: continuing past the
// matching without a match does not lead to an empty list of reports whose
// Next does nothing; the wizard says why and stays on the matching, with
// the matching undone and nothing loaded.
TEST_F(KreatorImportu, AnArchiveOfAnUnknownUnitIsToldAtTheMatching)
{
    przygotujImport();
    if (HasFatalFailure())
        return;
    const QString nazwa = archiwum();
    // The unit of the archive is unknown here: no unit has its REGON or its name.
    sqlSesji(QStringLiteral("UPDATE JBOBS SET REGON = '555555555', NAZWA = 'Inna szkoła' WHERE ID_JB = 1"));
    const int naglowki = wierszeSesji(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD")).first().value(0).toInt();
    odpowiedzi->dodaj(QStringLiteral("kopi"), QStringLiteral("OK"));
    ASSERT_TRUE(otworzKreator([&](TfrmDyskWizJB &w) {
        ASSERT_TRUE(wybierz(w, nazwa));
        ASSERT_TRUE(dalej(w, import::StronaWyboru, Qt::Key_R));
        ASSERT_TRUE(czekajNa([&] { return w.FileEdit->text().startsWith(QLatin1Char('X'), Qt::CaseInsensitive); }));
        ASSERT_TRUE(dalej(w, import::StronaDopasowania));
        ASSERT_EQ(w.Dopasowanie().MemJB.size(), 1);
        EXPECT_LT(w.Dopasowanie().MemJB[0].ID_JB_New, 1);
        // Nothing can load: no "Czy kontynuować?" before being told so.
        odpowiedzi->dodaj(QStringLiteral("Żadna jednostka z pliku nie ma dopasowanego odpowiednika"), QStringLiteral("OK"));
        nacisnij(Qt::Key_D, Qt::AltModifier);
        EXPECT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; }, 10000));
        czekaj(100);
        EXPECT_TRUE(odpowiedzi->nieoczekiwane().isEmpty()) << odpowiedzi->nieoczekiwane().join(u'|').toStdString();
        for (const klawiatura::Pytanie &p : odpowiedzi->pytania())
            EXPECT_FALSE(p.tekst.contains(QStringLiteral("Czy kontynuować"))) << p.tekst.toStdString();
        EXPECT_EQ(w.wzrdImport->currentIndex(), import::StronaDopasowania);
        EXPECT_FALSE(w.Dopasowanie().Zastosowane());
        // Back on the page the unit is unmatched: no temporary number in B's id column.
        EXPECT_EQ(w.Dopasowanie().MemJB[0].ID_JB_New, 0);
        EXPECT_TRUE(w.btnNext->isEnabled());
        EXPECT_TRUE(w.btnBack->isEnabled());
        nacisnij(Qt::Key_Escape);
    }));
    EXPECT_EQ(wierszeSesji(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD")).first().value(0).toInt(), naglowki);
}

// A package whose unit is read but none of its reports: at the matching the
// wizard says that no report was read, not that no unit has a match.
TEST_F(KreatorImportu, APackageOfNoReportReadIsToldAtTheMatching)
{
    przygotujImport();
    if (HasFatalFailure())
        return;
    zapisz(QStringLiteral("NIC.XML"), paczka("<Rb-Nieznany><Naglowek/></Rb-Nieznany>\n"));
    ASSERT_TRUE(otworzKreator([&](TfrmDyskWizJB &w) {
        ASSERT_TRUE(wybierz(w, QStringLiteral("NIC.XML")));
        ASSERT_TRUE(dalej(w, import::StronaZdarzen));
        ASSERT_TRUE(dalej(w, import::StronaDopasowania));
        odpowiedzi->dodaj(QStringLiteral("Z pliku nie wczytano żadnego sprawozdania"), QStringLiteral("OK"));
        nacisnij(Qt::Key_D, Qt::AltModifier);
        EXPECT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; }, 10000));
        czekaj(100);
        EXPECT_TRUE(odpowiedzi->nieoczekiwane().isEmpty()) << odpowiedzi->nieoczekiwane().join(u'|').toStdString();
        for (const klawiatura::Pytanie &p : odpowiedzi->pytania())
            EXPECT_FALSE(p.tekst.contains(QStringLiteral("Żadna jednostka z pliku"))) << p.tekst.toStdString();
        EXPECT_EQ(w.wzrdImport->currentIndex(), import::StronaDopasowania);
        nacisnij(Qt::Key_Escape);
    }));
}

TEST_F(KreatorImportu, PackageToTheLoadedReportsAtTheKeyboard)
{
    przygotujImport();
    if (HasFatalFailure())
        return;
    zapisz(QStringLiteral("PACZKA.XML"), paczka(raportD(QByteArrayLiteral("99.99")) + raportW()));
    for (const char *t : {"D", "W"})
        sqlSesji(QStringLiteral("DELETE FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = ?"), {QString::fromLatin1(t)});
    ASSERT_TRUE(otworzKreator([&](TfrmDyskWizJB &w) {
        ASSERT_TRUE(wybierz(w, QStringLiteral("PACZKA.XML")));
        EXPECT_TRUE(w.MInfo->toPlainText().size() > 0);
        ASSERT_TRUE(dalej(w, import::StronaDopasowania));
        ASSERT_TRUE(dalej(w, import::StronaSprawozdan));
        ASSERT_EQ(w.gridSprawozd->rowCount(), 2);
        // The headers completed as packages leave them: the source, a stamp, the JST.
        for (const QVariantMap &n : w.Naglowki) {
            EXPECT_EQ(n.value(QStringLiteral("ZRODLODAN")).toString().trimmed(), QStringLiteral("X"));
            EXPECT_EQ(n.value(QStringLiteral("NODATA")).toString().trimmed(), QStringLiteral("N"));
            EXPECT_FALSE(n.value(QStringLiteral("STAMP")).toString().trimmed().isEmpty());
            EXPECT_EQ(n.value(QStringLiteral("ID_JST")).toInt(), 7);
            EXPECT_EQ(n.value(QStringLiteral("PODTYP")).toInt(), 0);
        }
        auto *rb = qobject_cast<QRadioButton *>(w.rgRodzajWczytywania->button(1));
        rb->setFocus();
        nacisnij(Qt::Key_Space);
        ASSERT_TRUE(dalej(w, import::StronaWczytania));
        odpowiedzi->dodaj(QString(), QStringLiteral("Tak"));
        odpowiedzi->dodaj(QStringLiteral("Wczytywanie zakończone"), QStringLiteral("OK"));
        nacisnij(Qt::Key_Z, Qt::AltModifier);
        EXPECT_TRUE(czekajNa([&] { return !w.isVisible(); }, 30000));
    }));
    const QList<QVariantList> d = wierszeSesji(QStringLiteral(
        "SELECT SUM(R.R1) FROM JBD2 R JOIN JBSPRAWOZD S ON S.IDSPRAW = R.IDSPRAW WHERE S.ID_JB = 1 AND S.TYPSPR = 'D' AND S.ZRODLODAN = 'X'"));
    ASSERT_EQ(d.size(), 1);
    EXPECT_NEAR(d[0].value(0).toDouble(), 99.99, 0.005);
    EXPECT_EQ(wierszeSesji(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = 'W' AND ZRODLODAN = 'X'")).first().value(0).toInt(), 1);
}

} // namespace

namespace {

using namespace klawiatura;

// ---- the fetch program and the buttons of the reports page ----------------------------------------

// The communication program answers with the fetched file (chosen when the
// wizard opens) or with nothing (the folder of the configuration shown, no file).
class PobranieKreatora : public KreatorImportu, public ::testing::WithParamInterface<bool> {};

TEST_P(PobranieKreatora, TheFetchedFileIsChosenWhenTheWizardOpens)
{
    const bool odpowiada = GetParam();
    przygotujImport();
    if (HasFatalFailure())
        return;
    const QString pobrane = m_foldery.filePath(QStringLiteral("pobrane"));
    QDir().mkpath(pobrane);
    QFile plik(QDir(pobrane).filePath(QStringLiteral("PACZKA.XML")));
    ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
    plik.write(paczka(raportD()));
    plik.close();
    const QString program = m_foldery.filePath(QStringLiteral("komunikacja.sh"));
    QFile f(program);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(odpowiada ? QStringLiteral("#!/bin/sh\nprintf '%s\\r\\n' '%1' > \"$1\"\n").arg(plik.fileName()).toUtf8()
                      : QByteArray("#!/bin/sh\n: > \"$1\"\n"));
    f.close();
    f.setPermissions(f.permissions() | QFile::ExeOwner);
    Konfiguracja().CommunicationSrv = program;
    ASSERT_TRUE(otworzKreator([&](TfrmDyskWizJB &w) {
        if (odpowiada) {
            EXPECT_EQ(w.FileEdit->text(), QStringLiteral("PACZKA.XML"));
            EXPECT_EQ(QDir(w.lblKatalog->text()).canonicalPath(), QDir(pobrane).canonicalPath());
            EXPECT_TRUE(w.btnNext->isEnabled());
            EXPECT_TRUE(dalej(w, import::StronaDopasowania));
        } else {
            EXPECT_EQ(w.FileEdit->text(), QStringLiteral("*.*"));
            EXPECT_EQ(QDir(w.lblKatalog->text()).canonicalPath(), QDir(odbior()).canonicalPath());
            EXPECT_FALSE(w.btnNext->isEnabled());
        }
        nacisnij(Qt::Key_Escape);
    }));
}

INSTANTIATE_TEST_SUITE_P(Odpowiedz, PobranieKreatora, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &i) { return std::string(i.param ? "aFile" : "nothing"); });

// "Przelicz błędy w buforze" counts the findings of the listed reports again;
// "Podgląd sprawozdania" opens the current report's form over the buffer.
TEST_F(KreatorImportu, RecountAndPreviewFromTheReportsPage)
{
    przygotujImport();
    if (HasFatalFailure())
        return;
    zapisz(QStringLiteral("PACZKA.XML"), paczka(raportD() + raportW()));
    const int bufId = import::PodajBufId(*dmMainJB::dtmMainJB()->DBi_JB);
    ASSERT_TRUE(otworzKreator([&](TfrmDyskWizJB &w) {
        ASSERT_TRUE(wybierz(w, QStringLiteral("PACZKA.XML")));
        ASSERT_TRUE(dalej(w, import::StronaDopasowania));
        ASSERT_TRUE(dalej(w, import::StronaSprawozdan));
        sqlSesji(QStringLiteral("UPDATE BUF_JBSPRAWOZD SET COUNTB = -7 WHERE BUF_ID = ?"), {bufId});
        w.btnPrzeliczBledy->setFocus();
        nacisnij(Qt::Key_Space);
        EXPECT_TRUE(czekajNa([&] { return wBuforze(QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWOZD WHERE COUNTB = -7 AND BUF_ID = ?")) == 0; }))
            << "the recount left the counts";
        EXPECT_TRUE(w.btnNext->isEnabled());
        EXPECT_TRUE(w.btnCancel->isEnabled());
        ASSERT_EQ(w.gridSprawozd->rowCount(), 2);

        // The preview: the opener of the current report's type, called for
        // the buffer, with the unit of the report chosen in the main window.
        // (The type's own form is stood in for: the forms are tested in buffer
        // mode on their own.)
        QList<ArgumentyOtwarcia> wywolania;
        RejestrOtwieraczy::Zarejestruj(QStringLiteral("InpW2JB.OtworzSprawozdanie"),
                                       [&](const ArgumentyOtwarcia &a) { wywolania << a; });
        w.gridSprawozd->setFocus();
        nacisnij(Qt::Key_Down);
        ASSERT_EQ(w.Naglowki[w.gridSprawozd->currentRow()].value(QStringLiteral("TYPSPR")).toString().trimmed(), QStringLiteral("W"));
        w.Button1->setFocus();
        nacisnij(Qt::Key_Space);
        ASSERT_TRUE(czekajNa([&] { return !wywolania.isEmpty(); })) << "the opener was not called";
        EXPECT_TRUE(wywolania[0].zBufora);
        EXPECT_EQ(wywolania[0].idBufora, bufId);
        EXPECT_EQ(wywolania[0].typ, QStringLiteral("W"));
        EXPECT_EQ(sesjaRekord().fieldByName("ID_JB").asInteger(), 1);
        EXPECT_EQ(okresSesji(), QStringLiteral("19/4"));
        nacisnij(Qt::Key_Escape);
    }));
}


// The preview of a buffered report opens its real form over the buffer and
// closes again without a message box.
TEST_F(KreatorImportu, PreviewOfABufferedRevenueReportInItsOwnForm)
{
    przygotujImport();
    if (HasFatalFailure())
        return;
    zapisz(QStringLiteral("PACZKA.XML"), paczka(raportD() + raportW()));
    klawiatura::Odpowiedzi odpowiedzi;
    ASSERT_TRUE(otworzKreator([&](TfrmDyskWizJB &w) {
        ASSERT_TRUE(wybierz(w, QStringLiteral("PACZKA.XML")));
        ASSERT_TRUE(dalej(w, import::StronaDopasowania));
        ASSERT_TRUE(dalej(w, import::StronaSprawozdan));
        for (int wiersz = 0; wiersz < w.gridSprawozd->rowCount(); ++wiersz) {
            w.gridSprawozd->setFocus();
            w.gridSprawozd->setCurrentCell(wiersz, 0);
            const QString typ = w.Naglowki[wiersz].value(QStringLiteral("TYPSPR")).toString().trimmed();
            SCOPED_TRACE(typ.toStdString());
            bool otwarty = false;
            QTimer zegar;
            zegar.setInterval(50);
            QObject::connect(&zegar, &QTimer::timeout, &zegar, [&] {
                auto *f = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                if (!f || f == &w || qobject_cast<QMessageBox *>(f) || !f->isVisible())
                    return;
                zegar.stop();
                otwarty = true;
                klawiatura::czekaj(300);
                f->close();
                if (!klawiatura::czekajNa([&] { return !f->isVisible(); }, 3000))
                    f->hide();
            });
            zegar.start();
            w.Button1->setFocus();
            nacisnij(Qt::Key_Space);
            EXPECT_TRUE(klawiatura::czekajNa([&] { return QApplication::activeModalWidget() == &w; }, 15000));
            zegar.stop();
            EXPECT_TRUE(otwarty);
        }
        nacisnij(Qt::Key_Escape);
    }));
    EXPECT_TRUE(odpowiedzi.nieoczekiwane().isEmpty()) << odpowiedzi.nieoczekiwane().join(QStringLiteral(" | ")).toStdString();
}

// ---- the first page: the folder the wizard opens on -------------------------------------------

// The names the file list shows.
QStringList plikiListy(const TfrmDyskWizJB &w)
{
    QStringList p;
    for (int i = 0; i < w.FList->count(); ++i)
        p << w.FList->item(i)->text();
    return p;
}

// A workstation whose archive folder is not there yet: the wizard opens on
// it, made, not on an empty tree with no folder named.
TEST_F(KreatorImportu, TheWizardOpensOnTheArchiveFolderEvenWhenItIsNotThereYet)
{
    przygotujImport();
    if (HasFatalFailure())
        return;
    const QString archiwum = m_foldery.filePath(QStringLiteral("nowe/Arch"));
    Konfiguracja().PathArch = archiwum;
    ASSERT_TRUE(otworzKreator([&](TfrmDyskWizJB &w) {
        EXPECT_EQ(QDir(w.lblKatalog->text()).canonicalPath(), QDir(archiwum).canonicalPath());
        EXPECT_TRUE(QFileInfo(archiwum).isDir());
        EXPECT_GT(w.DirList->count(), 0) << "no folder to go to";
        EXPECT_EQ(w.FileEdit->text(), QStringLiteral("*.*"));
        nacisnij(Qt::Key_Escape);
    }));
}

// A file read from another folder: the next opening of the wizard shows that
// folder with its files, the file not chosen yet.
TEST_F(KreatorImportu, TheWizardOpensAgainOnTheFolderAFileWasLastReadFrom)
{
    przygotujImport();
    if (HasFatalFailure())
        return;
    zapisz(QStringLiteral("INNA.XML"), paczka(raportW()));
    const QString inny = QDir(odbior()).filePath(QStringLiteral("pendrive"));
    ASSERT_TRUE(QDir().mkpath(inny));
    {
        QFile f(QDir(inny).filePath(QStringLiteral("PACZKA.XML")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(paczka(raportD()));
    }
    ASSERT_TRUE(otworzKreator([&](TfrmDyskWizJB &w) {
        EXPECT_EQ(QDir(w.lblKatalog->text()).canonicalPath(), QDir(odbior()).canonicalPath());
        EXPECT_EQ(plikiListy(w), QStringList{QStringLiteral("INNA.XML")});
        // Into the folder with the keys: the list of folders, Down to it, Enter.
        w.DirList->setFocus();
        ASSERT_TRUE(czekajNa([&] { return fokus() == w.DirList; }, 2000));
        nacisnij(Qt::Key_Home);
        for (int i = 0; i < w.DirList->count() && w.DirList->currentItem()->text() != QLatin1String("pendrive"); ++i)
            nacisnij(Qt::Key_Down);
        nacisnij(Qt::Key_Return);
        ASSERT_TRUE(czekajNa([&] { return QDir(w.lblKatalog->text()).canonicalPath() == QDir(inny).canonicalPath(); }, 2000));
        ASSERT_TRUE(wybierz(w, QStringLiteral("PACZKA.XML")));
        ASSERT_TRUE(dalej(w, import::StronaDopasowania));
        nacisnij(Qt::Key_Escape);
    }));
    ASSERT_TRUE(otworzKreator([&](TfrmDyskWizJB &w) {
        EXPECT_EQ(QDir(w.lblKatalog->text()).canonicalPath(), QDir(inny).canonicalPath());
        EXPECT_EQ(plikiListy(w), QStringList{QStringLiteral("PACZKA.XML")});
        EXPECT_EQ(w.FileEdit->text(), QStringLiteral("*.*"));
        EXPECT_FALSE(w.btnNext->isEnabled());
        nacisnij(Qt::Key_Escape);
    }));
    // The folder gone, the archive folder again.
    ASSERT_TRUE(QDir(inny).removeRecursively());
    ASSERT_TRUE(otworzKreator([&](TfrmDyskWizJB &w) {
        EXPECT_EQ(QDir(w.lblKatalog->text()).canonicalPath(), QDir(odbior()).canonicalPath());
        nacisnij(Qt::Key_Escape);
    }));
}

} // namespace

namespace {

using namespace klawiatura;

// ---- what a package holds, counted and told ---------------------------------------------------

// A package of three reports, two of which its reader leaves unread (an
// element no type declares, a report without its header): the summary of
// the load counts every one of them, loaded and not read, with the reasons
// in one box, a warning, not an information.
TEST_F(KreatorImportu, TheSummaryCountsEveryReportThePackageHolds)
{
    przygotujImport();
    if (HasFatalFailure())
        return;
    zapisz(QStringLiteral("TRZY.XML"),
           paczka(raportD() + "<Rb-99s><Naglowek><WERSJA>1</WERSJA></Naglowek></Rb-99s>\n"
                  + "<Rb-28s><Pozycje><Pozycja><Dzial>801</Dzial><Rozdzial>80101</Rozdzial><Paragraf>401</Paragraf><PL>1</PL>"
                    "</Pozycja></Pozycje></Rb-28s>\n"));
    sqlSesji(QStringLiteral("DELETE FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = 'D'"));
    ASSERT_TRUE(otworzKreator([&](TfrmDyskWizJB &w) {
        ASSERT_TRUE(wybierz(w, QStringLiteral("TRZY.XML")));
        ASSERT_TRUE(dalej(w, import::StronaZdarzen));
        ASSERT_TRUE(dalej(w, import::StronaDopasowania));
        ASSERT_TRUE(dalej(w, import::StronaSprawozdan));
        ASSERT_EQ(w.gridSprawozd->rowCount(), 1);
        auto *rb = qobject_cast<QRadioButton *>(w.rgRodzajWczytywania->button(1));
        rb->setFocus();
        nacisnij(Qt::Key_Space);
        ASSERT_TRUE(dalej(w, import::StronaWczytania));
        odpowiedzi->dodaj(QStringLiteral("Czy jesteś pewien"), QStringLiteral("Tak"));
        odpowiedzi->dodaj(QStringLiteral("Wczytywanie zakończone"), QStringLiteral("OK"));
        nacisnij(Qt::Key_Z, Qt::AltModifier);
        EXPECT_TRUE(czekajNa([&] { return !w.isVisible(); }, 30000));
    }));
    QString podsumowanie;
    for (const Pytanie &p : odpowiedzi->pytania())
        if (p.tekst.contains(QStringLiteral("Wczytywanie zakończone")))
            podsumowanie = p.tekst;
    EXPECT_TRUE(podsumowanie.contains(QStringLiteral("Wczytano sprawozdań: 1, odrzucono: 0, nie wczytano z pliku: 2.")))
        << podsumowanie.toStdString();
    for (const char *powod : {"\"Rb-99s\" nie zostało wczytane", "\"Rb-28s\" bez nagłówka nie zostało wczytane"})
        EXPECT_TRUE(podsumowanie.contains(QString::fromUtf8(powod))) << powod << "\n" << podsumowanie.toStdString();
    EXPECT_EQ(wierszeSesji(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = 'D' AND ZRODLODAN = 'X'"))
                  .value(0)
                  .value(0)
                  .toInt(),
              1);
}

// A package is told by its content whatever its name's length ("A.XML" is
// read as any package); another name too short to tell a file is said so on
// the file page, Next off.
TEST_F(KreatorImportu, AShortNameIsReadAsAPackageOrToldWhy)
{
    przygotujImport();
    if (HasFatalFailure())
        return;
    zapisz(QStringLiteral("A.XML"), paczka(raportD()));
    zapisz(QStringLiteral("A.DBF"), QByteArray("nic"));
    ASSERT_TRUE(otworzKreator([&](TfrmDyskWizJB &w) {
        ASSERT_TRUE(wybierz(w, QStringLiteral("A.DBF")));
        EXPECT_FALSE(w.btnNext->isEnabled());
        EXPECT_TRUE(w.MInfo->toPlainText().contains(QStringLiteral("jest za krótka"))) << w.MInfo->toPlainText().toStdString();
        ASSERT_TRUE(wybierz(w, QStringLiteral("A.XML")));
        EXPECT_TRUE(w.btnNext->isEnabled()) << w.MInfo->toPlainText().toStdString();
        EXPECT_TRUE(w.MInfo->toPlainText().contains(QStringLiteral("Plik w formacie XML"))) << w.MInfo->toPlainText().toStdString();
        ASSERT_TRUE(dalej(w, import::StronaDopasowania));
        EXPECT_EQ(wBuforze(QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWOZD WHERE BUF_ID = ?")), 1);
        nacisnij(Qt::Key_Escape);
    }));
}

// A refused package (an amount finer than a grosz), in a zip ("Rozpakuj")
// and alone ("Dalej"), in either layout: its refusal is told once, naming
// the file, the line and the element, and the wizard stays on the file page
// with the file chosen in its folder (a zip's unpacked package is not left
// there to be read and refused again) and nothing in the buffer.
TEST_F(KreatorImportu, ARefusedPackageIsToldOnce)
{
    przygotujImport();
    if (HasFatalFailure())
        return;
    const QString zip = QStringLiteral("JB__4_19_GROSZ.ZIP");
    const QString xml = zapisz(QStringLiteral("P1.XML"), paczka(raportD("1.005")));
    excel::zapiszArchiwumZip(QDir(odbior()).filePath(zip), {{QStringLiteral("P1.XML"), xml}});
    QFile::remove(xml);
    zapisz(QStringLiteral("GROSZ.XML"), paczka(raportD("1.005")));
    zapisz(QStringLiteral("STARA.XML"),
           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PaczkaSprawozdan>\n<Okres><Rok>19</Rok><Okres>4</Okres></Okres>\n"
           "<Jednostki><Jednostka><Naglowek tabela=\"JBOBS\"><ROK>19</ROK><OKRES>4</OKRES><REGON>111111111</REGON>"
           "<REGON_2>00012</REGON_2></Naglowek>\n<Sprawozdania>\n<Rb-27s><Naglowek tabela=\"SPRAWOZD\"><TYPSPR>D</TYPSPR>"
           "<WERSJA>1</WERSJA></Naglowek>\n<Pozycje tabela=\"JBD2\"><Pozycja><DZIAL>801</DZIAL><ROZDZIAL>80101</ROZDZIAL>"
           "<PAR>0830</PAR><R1>1.005</R1></Pozycja></Pozycje></Rb-27s>\n</Sprawozdania></Jednostka></Jednostki>\n"
           "</PaczkaSprawozdan>\n");
    const struct {
        QString plik, wPliku, element;
        Qt::Key litera;
    } pliki[] = {{zip, QStringLiteral("P1.XML"), QStringLiteral("PL"), Qt::Key_R},
                 {QStringLiteral("GROSZ.XML"), QStringLiteral("GROSZ.XML"), QStringLiteral("PL"), Qt::Key_D},
                 {QStringLiteral("STARA.XML"), QStringLiteral("STARA.XML"), QStringLiteral("R1"), Qt::Key_D}};
    for (const auto &p : pliki) {
        SCOPED_TRACE(p.plik.toStdString());
        const qsizetype przed = odpowiedzi->pytania().size();
        if (p.litera == Qt::Key_R)
            odpowiedzi->dodaj(QStringLiteral("kopi"), QStringLiteral("OK"));
        odpowiedzi->dodaj(QStringLiteral("więcej miejsc po przecinku"), QStringLiteral("OK"));
        ASSERT_TRUE(otworzKreator([&](TfrmDyskWizJB &w) {
            ASSERT_TRUE(wybierz(w, p.plik));
            nacisnij(p.litera, Qt::AltModifier);
            ASSERT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; }, 15000));
            czekaj(500);
            EXPECT_EQ(w.wzrdImport->currentIndex(), import::StronaWyboru);
            EXPECT_EQ(wBuforze(QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWOZD WHERE BUF_ID = ?")), 0);
            // The file page shows the file chosen, in its folder, as before
            // (not the unpacked package, which would be refused again).
            EXPECT_EQ(w.FileEdit->text(), p.plik);
            EXPECT_EQ(QDir(w.lblKatalog->text()).canonicalPath(), QDir(odbior()).canonicalPath());
            EXPECT_TRUE(w.btnNext->isEnabled());
            nacisnij(Qt::Key_Escape);
        }));
        int razy = 0;
        for (const Pytanie &q : odpowiedzi->pytania().mid(przed))
            if (q.tekst.contains(QStringLiteral("więcej miejsc po przecinku"))) {
                ++razy;
                EXPECT_TRUE(q.tekst.contains(p.wPliku + QStringLiteral(", wiersz"))
                            && q.tekst.contains(QStringLiteral("\"1.005\" w elemencie \"%1\"").arg(p.element)))
                    << q.tekst.toStdString();
            }
        EXPECT_EQ(razy, 1);
        EXPECT_TRUE(odpowiedzi->nieoczekiwane().isEmpty()) << odpowiedzi->nieoczekiwane().join(u'|').toStdString();
    }
}

} // namespace

namespace {

using namespace klawiatura;

// ---- an archive of packages: every file of it read, or told ----------------------------------

// A report of unit 1 in the program's own shape, its rows stating the unit's
// REGON and codes (the package states only its REGON): type `typ` ("D" or
// "W"), version `wersja`, one row of the amount `kwota`.
QByteArray raportWlasny(const char *typ, int wersja, const char *kwota)
{
    const bool d = QByteArray(typ) == "D";
    return QByteArray(d ? "<Rb-27s>" : "<Rb-28s>") + "<Naglowek tabela=\"JBSPRAWOZD\"><TYPSPR>" + typ + "</TYPSPR><WERSJA>"
           + QByteArray::number(wersja) + "</WERSJA></Naglowek>\n<Pozycje tabela=\"" + (d ? "JBD2" : "JBW2")
           + "\"><Pozycja><WK>02</WK><PK>01</PK><GK>01</GK><GT>1</GT><PT>1</PT><REGON>111111111</REGON><REGON_2>00012</REGON_2>"
             "<DZIAL>801</DZIAL><ROZDZIAL>80101</ROZDZIAL><PAR>"
           + (d ? "083" : "401") + "</PAR><PAR4>0</PAR4><STATUS>0</STATUS><R1>" + kwota + "</R1></Pozycja></Pozycje>"
           + (d ? "</Rb-27s>\n" : "</Rb-28s>\n");
}

// An older-layout package of unit 1 with the reports given (two-digit year).
QByteArray paczkaStara(const QByteArray &raporty)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PaczkaSprawozdan>\n<Okres><Rok>19</Rok><Okres>4</Okres></Okres>\n"
           "<Jednostki><Jednostka><Naglowek tabela=\"JBOBS\"><ROK>19</ROK><OKRES>4</OKRES><REGON>111111111</REGON>"
           "<REGON_2>00012</REGON_2><WK>02</WK><PK>01</PK><GK>01</GK><GT>1</GT><PT>1</PT></Naglowek>\n<Sprawozdania>\n"
           + raporty + "</Sprawozdania></Jednostka></Jednostki>\n</PaczkaSprawozdan>\n";
}

struct PlikiArchiwum {
    const char *opis;
    QList<std::pair<QString, QByteArray>> pliki;
    int wczytanych;                   // reports loaded
    QStringList niewczytane;          // what the summary tells as not read
    QMap<QString, QString> kwoty;     // R1 of unit 1's current report of the type, as loaded
    QStringList pytania = {};         // the load's questions answered "Tak"
};

class ArchiwumPaczek : public KreatorImportu, public ::testing::WithParamInterface<PlikiArchiwum> {};

// A zip of packages: every package of it is read, whichever layout, the
// unit of two files of one unit listed once and matched, and every report
// loaded and counted (two versions of one report in order, the second over
// the first after its question); what it holds that is no package (an
// archive inside it) is told and counted, never left out in silence.
TEST_P(ArchiwumPaczek, EveryFileOfTheArchiveIsReadOrTold)
{
    const PlikiArchiwum &p = GetParam();
    przygotujImport();
    if (HasFatalFailure())
        return;
    for (const char *t : {"D", "W"})
        sqlSesji(QStringLiteral("DELETE FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = ?"), {QString::fromLatin1(t)});
    QList<excel::PlikArchiwumZip> pliki;
    for (const auto &[nazwa, tresc] : p.pliki)
        pliki.append({nazwa, zapisz(nazwa, tresc)});
    const QString zip = QStringLiteral("JB__4_19_PACZKI.ZIP");
    excel::zapiszArchiwumZip(QDir(odbior()).filePath(zip), pliki);
    for (const excel::PlikArchiwumZip &f : pliki)
        QFile::remove(f.sciezka);
    odpowiedzi->dodaj(QStringLiteral("kopi"), QStringLiteral("OK"));
    ASSERT_TRUE(otworzKreator([&](TfrmDyskWizJB &w) {
        ASSERT_TRUE(wybierz(w, zip));
        ASSERT_TRUE(dalej(w, import::StronaDopasowania, Qt::Key_R));
        // One unit, matched.
        ASSERT_EQ(w.Dopasowanie().MemJB.size(), 1);
        EXPECT_EQ(w.Dopasowanie().MemJB[0].ID_JB_New, 1);
        ASSERT_TRUE(dalej(w, import::StronaSprawozdan));
        auto *rb = qobject_cast<QRadioButton *>(w.rgRodzajWczytywania->button(1));
        rb->setFocus();
        nacisnij(Qt::Key_Space);
        ASSERT_TRUE(dalej(w, import::StronaWczytania));
        odpowiedzi->dodaj(QStringLiteral("Czy jesteś pewien"), QStringLiteral("Tak"));
        for (const QString &q : p.pytania)
            odpowiedzi->dodaj(q, QStringLiteral("Tak"));
        odpowiedzi->dodaj(QStringLiteral("Wczytywanie zakończone"), QStringLiteral("OK"));
        nacisnij(Qt::Key_Z, Qt::AltModifier);
        EXPECT_TRUE(czekajNa([&] { return !w.isVisible(); }, 30000));
    }));
    QString podsumowanie;
    for (const Pytanie &q : odpowiedzi->pytania())
        if (q.tekst.contains(QStringLiteral("Wczytywanie zakończone")))
            podsumowanie = q.tekst;
    const QString liczby = QStringLiteral("Wczytano sprawozdań: %1, odrzucono: 0").arg(p.wczytanych)
                           + (p.niewczytane.isEmpty() ? QStringLiteral(".")
                                                      : QStringLiteral(", nie wczytano z pliku: %1.").arg(p.niewczytane.size()));
    EXPECT_TRUE(podsumowanie.contains(liczby)) << podsumowanie.toStdString();
    for (const QString &powod : p.niewczytane)
        EXPECT_TRUE(podsumowanie.contains(powod)) << powod.toStdString() << "\n" << podsumowanie.toStdString();
    for (auto it = p.kwoty.cbegin(); it != p.kwoty.cend(); ++it) {
        const QString tabela = it.key() == QLatin1String("D") ? QStringLiteral("JBD2") : QStringLiteral("JBW2");
        const QList<QVariantList> r = wierszeSesji(QStringLiteral("SELECT SUM(R.R1) FROM %1 R JOIN JBSPRAWAKT A ON A.IDSPRAW = R.IDSPRAW "
                                                                  "WHERE A.ID_JB = 1 AND A.TYPSPR = ?")
                                                       .arg(tabela),
                                                   {it.key()});
        EXPECT_EQ(QString::number(r.value(0).value(0).toDouble(), 'f', 2), it.value()) << it.key().toStdString();
    }
    EXPECT_TRUE(odpowiedzi->nieoczekiwane().isEmpty()) << odpowiedzi->nieoczekiwane().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Pliki, ArchiwumPaczek,
    ::testing::Values(
        PlikiArchiwum{"twoFilesOfOneUnit",
                      {{QStringLiteral("U1A.XML"), KreatorImportu::paczka(raportWlasny("D", 1, "10.00"))},
                       {QStringLiteral("U1B.XML"), KreatorImportu::paczka(raportWlasny("W", 1, "20.00"))}},
                      2,
                      {},
                      {{"D", "10.00"}, {"W", "20.00"}}},
        PlikiArchiwum{"twoVersionsOfOneReportInTwoFiles",
                      {{QStringLiteral("U1A.XML"), KreatorImportu::paczka(raportWlasny("D", 1, "10.00"))},
                       {QStringLiteral("U1B.XML"), KreatorImportu::paczka(raportWlasny("D", 2, "30.00"))}},
                      2,
                      {},
                      {{"D", "30.00"}},
                      // The second version over the first, loaded a moment before.
                      {QStringLiteral("Czy nadpisać wprowadzone lecz nie zatwierdzone sprawozdanie \"Rb-27S\"")}},
        PlikiArchiwum{"anOlderLayoutBesideTheCurrentOne",
                      {{QStringLiteral("P1.XML"), KreatorImportu::paczka(KreatorImportu::raportD("10.00"))},
                       {QStringLiteral("SPRAWOJB194S2.XML"), paczkaStara(raportWlasny("W", 1, "20.00"))}},
                      2,
                      {},
                      {{"D", "10.00"}, {"W", "20.00"}}},
        PlikiArchiwum{"anArchiveInsideBesideAPackage",
                      {{QStringLiteral("P1.XML"), KreatorImportu::paczka(KreatorImportu::raportD("10.00"))},
                       {QStringLiteral("INNE.ZIP"), QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0')}},
                      1,
                      {QStringLiteral("Plik INNE.ZIP w archiwum JB__4_19_PACZKI.ZIP jest archiwum ZIP")},
                      {{"D", "10.00"}}}),
    [](const ::testing::TestParamInfo<PlikiArchiwum> &i) { return std::string(i.param.opis); });

// An archive that holds only an archive (or nothing that is a package) loads
// nothing and says why; the wizard stays on the file, the buffer empty.
TEST_F(KreatorImportu, AnArchiveOfNoPackageSaysWhy)
{
    przygotujImport();
    if (HasFatalFailure())
        return;
    const struct {
        const char *zip, *wPliku, *tekst;
    } przypadki[] = {{"JB__4_19_ZIPY.ZIP", "W.ZIP", "Plik W.ZIP w archiwum JB__4_19_ZIPY.ZIP jest archiwum ZIP"},
                     {"JB__4_19_TXT.ZIP", "NOTATKA.TXT", "Archiwum JB__4_19_TXT.ZIP nie zawiera paczek sprawozdań"}};
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.zip);
        const QString wPliku = zapisz(QString::fromLatin1(p.wPliku), QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
        excel::zapiszArchiwumZip(QDir(odbior()).filePath(QString::fromLatin1(p.zip)), {{QString::fromLatin1(p.wPliku), wPliku}});
        QFile::remove(wPliku);
        odpowiedzi->dodaj(QStringLiteral("kopi"), QStringLiteral("OK"));
        odpowiedzi->dodaj(QString::fromUtf8(p.tekst), QStringLiteral("OK"));
        ASSERT_TRUE(otworzKreator([&](TfrmDyskWizJB &w) {
            ASSERT_TRUE(wybierz(w, QString::fromLatin1(p.zip)));
            nacisnij(Qt::Key_R, Qt::AltModifier);
            ASSERT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; }, 15000));
            czekaj(300);
            EXPECT_EQ(w.wzrdImport->currentIndex(), import::StronaWyboru);
            EXPECT_EQ(w.FileEdit->text(), QString::fromLatin1(p.zip));
            EXPECT_EQ(wBuforze(QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWOZD WHERE BUF_ID = ?")), 0);
            nacisnij(Qt::Key_Escape);
        }));
        EXPECT_TRUE(odpowiedzi->nieoczekiwane().isEmpty()) << odpowiedzi->nieoczekiwane().join(u'|').toStdString();
    }
}

// A plain package the reader refuses (a shape no writer makes), chosen and
// taken on with Next: the refusal is shown once, naming the file, and the
// wizard stays on the file with nothing in the buffer.
TEST_F(KreatorImportu, APlainPackagesRefusalIsShownOnce)
{
    przygotujImport();
    if (HasFatalFailure())
        return;
    const QByteArray d = raportD();
    const struct {
        const char *plik;
        QByteArray tresc;
        const char *wKomunikacie;
    } przypadki[] = {
        {"DWA_NAGLOWKI.XML", paczka(QByteArray(d).replace("</Rb-27s>", "<Naglowek><WERSJA>2</WERSJA></Naglowek></Rb-27s>")),
         "drugi nagłówek"},
        {"ELEMENT_W_KWOCIE.XML", paczka(raportD("12<ID_JB>34</ID_JB>")), "wewnątrz wartości"},
        {"POZYCJA_DWA_RAZY.XML",
         paczka(QByteArray(d).replace("</Pozycje>",
                                      "<Pozycja><Dzial>801</Dzial><Rozdzial>80101</Rozdzial><Paragraf>083</Paragraf><P4>0</P4>"
                                      "<PL>1234.56</PL><DW>1234.56</DW></Pozycja></Pozycje>")),
         "POZYCJA_DWA_RAZY.XML"},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.plik);
        const QString plik = QString::fromLatin1(p.plik);
        zapisz(plik, p.tresc);
        const qsizetype przed = odpowiedzi->pytania().size();
        odpowiedzi->dodaj(plik, QStringLiteral("OK"));
        ASSERT_TRUE(otworzKreator([&](TfrmDyskWizJB &w) {
            ASSERT_TRUE(wybierz(w, plik));
            nacisnij(Qt::Key_D, Qt::AltModifier);
            ASSERT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; }, 15000)) << "no message on the refused package";
            czekaj(500);
            EXPECT_EQ(w.wzrdImport->currentIndex(), import::StronaWyboru);
            EXPECT_EQ(wBuforze(QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWOZD WHERE BUF_ID = ?")), 0);
            nacisnij(Qt::Key_Escape);
        }));
        QStringList pokazane;
        for (qsizetype i = przed; i < odpowiedzi->pytania().size(); ++i)
            pokazane << odpowiedzi->pytania().at(i).tekst;
        ASSERT_EQ(pokazane.size(), 1) << pokazane.join(QStringLiteral("\n---\n")).toStdString();
        EXPECT_TRUE(pokazane.first().contains(QString::fromUtf8(p.wKomunikacie))) << pokazane.first().toStdString();
        // The reason once within the message too.
        EXPECT_EQ(pokazane.first().count(plik), 1) << pokazane.first().toStdString();
        EXPECT_TRUE(odpowiedzi->nieoczekiwane().isEmpty()) << odpowiedzi->nieoczekiwane().join(u'|').toStdString();
    }
}

} // namespace
