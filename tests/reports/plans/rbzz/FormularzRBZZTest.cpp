// The Rb-27ZZ form over a report session of the real Rb family, on both
// storages: the main rows and both supplementary parts stored with their sum
// rows first; a reload keeping rows whose classification left the
// dictionary; the group's totals taken from the plan row's budget part and
// the report left as it was when they fail; the printout with the whole
// control number of a dział; the workbook of one state of the report; the
// export of every unit saving first.
#include "SesjaRBZZ.h"

#include "../../framework/druk/PodgladTestowy.h"
#include "../../framework/formularz/OdczytXlsx.h"
#include "reports/framework/druk/TPodgladForm.h"
#include "reports/framework/sesja/Metka.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "platform/db/MemTable.h"
#include "core/Appex.h"
#include "core/ZDutils/ObslugaBledow.h"

#include <QFile>
#include <QJsonArray>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>

namespace {

class FormularzRBZZ : public SesjaRBZZ {};

TEST_F(FormularzRBZZ, MainRowsAndBothPartsAreStoredWithTheirSumRowsFirst)
{
    ASSERT_NE(otworzRBZZ(true), nullptr) << komunikaty().join(QLatin1Char('|')).toStdString();
    const int id = pole("IDSPRAW").toInt();
    auto f = pokaz();
    f->Sterownik().ZapisujPrzyZamknieciu = false;
    EXPECT_EQ(f->pc->count(), 3);
    wpisz(*f->Wiersze(), "75615", "031", "0", 100, 90);
    wpisz(*f->Wiersze(), "75615", "033", "0", 1.5, 2.5);
    TdtmInpRBZZJB &du = f->DaneUzupelniajace();
    f->UstawZakladke(1);
    wpiszDU(*du.mtbDUA, "75601", 10);
    wpiszDU(*du.mtbDUA, "75615", 20);
    f->UstawZakladke(2);
    wpiszDU(*du.mtbDUB, "75601", 5);
    // The same pair once per part.
    EXPECT_THROW(wpiszDU(*du.mtbDUB, "75601", 5), std::exception);
    du.mtbDUB->cancel();
    f->Sterownik().ZapiszDaneSprawozdania(false);
    // 756 + 75615 + 310 + 330.
    EXPECT_EQ(zapisane(id), (QStringList{QStringLiteral("1 756 75615 77011  101.50 92.50"),
                                         QStringLiteral("0 756 75615 031 0 100.00 90.00"),
                                         QStringLiteral("0 756 75615 033 0 1.50 2.50")}));
    // 756 + 75601 + 75615 = 151972: the stored column keeps five characters.
    EXPECT_EQ(zapisaneDU(id), (QStringList{QStringLiteral("A 1 756 15197 30.00"), QStringLiteral("A 0 756 75601 10.00"),
                                           QStringLiteral("A 0 756 75615 20.00"), QStringLiteral("B 1 756 76357 5.00"),
                                           QStringLiteral("B 0 756 75601 5.00")}));
    ASSERT_TRUE(du.mtbDUAsum->locate(QStringLiteral("DZIAL"), QStringLiteral("756")));
    EXPECT_EQ(du.mtbDUAsum->fieldByName(QStringLiteral("AROZDZIAL")).asString(), QStringLiteral("151972"));
    zamknijSesje(f, QStringLiteral("RBZZ"));
}

// Stored supplementary rows the form cannot place (a part other than A or B)
// are left out; the rest loads, and the fault is told once and written to the
// exception log for the people who support the installation.
TEST_F(FormularzRBZZ, UnorderedSupplementaryRowsAreToldOnceAndLogged)
{
    QTemporaryDir dir;
    TAppException logger;
    logger.setErrorLog(dir.filePath(QStringLiteral("except.log")));
    ZDutils::UstawAppException(&logger);
    const int id = raport(kJb, m_podtyp);
    wiersz(id, kJb, "75615", "031", QStringLiteral("0"), 10, 5);
    wierszDU(id, kJb, "A", "0", "75615", 3);
    wierszDU(id, kJb, "C", "0", "75601", 4);
    ASSERT_NE(otworzRBZZ(), nullptr);
    dialogs->clear();
    auto f = pokaz();
    f->Sterownik().ZapisujPrzyZamknieciu = false;
    const QString tekst = QStringLiteral("Błąd w trakcie wczytywania danych - znaleziono nie uporządkowane dane uzupełniające.");
    EXPECT_EQ(komunikaty().count(tekst), 1) << komunikaty().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f->DaneUzupelniajace().mtbDUA->recordCount(), 1);
    QFile log(logger.ErrorLog());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString wpis = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(wpis.contains(QStringLiteral("Function: TdtmInpRBZZ.WczytajRBZZdu"))) << wpis.toStdString();
    EXPECT_TRUE(wpis.contains(tekst)) << wpis.toStdString();
    ZDutils::UstawAppException(nullptr);
    zamknijSesje(f, QStringLiteral("RBZZ"));
}

// A save the database refuses (here: the version was approved meanwhile on
// another workstation) is logged and told, and the work goes on: the rows
// stay marked as changed and nothing of them is written.
TEST_F(FormularzRBZZ, ARefusedSaveIsLoggedAndToldAndTheRowsStayChanged)
{
    QTemporaryDir dir;
    TAppException logger;
    logger.setErrorLog(dir.filePath(QStringLiteral("except.log")));
    ZDutils::UstawAppException(&logger);
    ASSERT_NE(otworzRBZZ(true), nullptr);
    const int id = pole("IDSPRAW").toInt();
    auto f = pokaz();
    f->Sterownik().ZapisujPrzyZamknieciu = false;
    wpisz(*f->Wiersze(), "75615", "031", "0", 100, 90);
    wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2020, 1, 10), id});
    dialogs->clear();
    EXPECT_NO_THROW(f->Sterownik().ZapiszDaneSprawozdania(false));
    QString tytul = f->windowTitle();   // the caption without its changes mark
    if (tytul.endsWith(QStringLiteral(" *")))
        tytul.chop(2);
    const QString tekst = QStringLiteral("Sprawozdanie: \r\n") + tytul + QStringLiteral("\r\n\r\nBłąd w trakcie zapisu danych!");
    EXPECT_EQ(komunikaty(), QStringList{tekst});
    EXPECT_TRUE(f->Sterownik().Zmieniony());
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBRBZZ WHERE IDSPRAW = ?"), {id}), 0);
    QFile log(logger.ErrorLog());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString wpis = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(wpis.contains(QStringLiteral("Function: TfrmInpRBZZJB.ZapiszRBZZ"))) << wpis.toStdString();
    EXPECT_TRUE(wpis.contains(QStringLiteral("Błąd w trakcie zapisu danych!"))) << wpis.toStdString();
    ZDutils::UstawAppException(nullptr);
    zamknijSesje(f, QStringLiteral("RBZZ"));
}

// Changing only the report label leaves the caption without its changes
// mark (unlike the Rb-50 form); the label is stored all the same.
TEST_F(FormularzRBZZ, AChangedReportLabelAloneLeavesTheCaptionUnmarkedAndIsStored)
{
    const int id = raport(kJb, m_podtyp);
    wiersz(id, kJb, "75615", "031", QStringLiteral("0"), 10, 5);
    ASSERT_NE(otworzRBZZ(), nullptr);
    auto f = pokaz();
    okno = [](QDialog &d) {
        static_cast<TFrmMetka &>(d).MemoUwagi->setPlainText(QStringLiteral("Dane od jednostek"));
        d.accept();
        return d.result();
    };
    f->ButtonMetka->click();
    okno = nullptr;
    EXPECT_FALSE(f->windowTitle().endsWith(QStringLiteral(" *"))) << f->windowTitle().toStdString();
    EXPECT_FALSE(f->Sterownik().Zmieniony());
    f->Sterownik().ZapiszWszystko();
    EXPECT_EQ(wartosc(QStringLiteral("SELECT UWAGI FROM JBSPRAWOZD WHERE IDSPRAW = ?"), {id}).toString(),
              QStringLiteral("Dane od jednostek"));
    zamknijSesje(f, QStringLiteral("RBZZ"));
}

// Loading a version again copies the stored rows as they are: a row whose
// classification is no longer in the dictionaries is kept and saved again.
TEST_F(FormularzRBZZ, AReloadKeepsRowsWhoseClassificationLeftTheDictionary)
{
    const int id = raport(kJb, m_podtyp);
    wiersz(id, kJb, "75615", "031", QStringLiteral("0"), 10, 5);
    wiersz(id, kJb, "99999", "031", QStringLiteral("0"), 7, 7);
    wierszDU(id, kJb, "A", "0", "99999", 3);
    ASSERT_NE(otworzRBZZ(), nullptr);
    auto f = pokaz();
    f->Sterownik().ZapisujPrzyZamknieciu = false;
    EXPECT_EQ(f->Wiersze()->recordCount(), 2);
    // Another version chosen (the same one here): the rows come in again, unchecked.
    dialogs->clear();
    f->Sterownik().WczytajWersje();
    f->WczytajDoFormularza();
    EXPECT_EQ(f->Wiersze()->recordCount(), 2) << komunikaty().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f->DaneUzupelniajace().mtbDUA->recordCount(), 1);
    EXPECT_FALSE(komunikaty().join(QLatin1Char('|')).contains(QStringLiteral("Niepełne dane")));
    f->Sterownik().UstawZmieniony(true);
    f->Sterownik().ZapiszDaneSprawozdania(false);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBRBZZ WHERE IDSPRAW = ? AND STATUS = '0'"), {id}), 2);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBRBZZDU WHERE IDSPRAW = ? AND STATUS = '0'"), {id}), 1);
    zamknijSesje(f, QStringLiteral("RBZZ"));
}

TEST_F(FormularzRBZZ, GroupTotalsTakeThePlanRowsBudgetPartAndLeaveTheReportAsItWasOnFailure)
{
    const int kGrupa = 90060;
    dodajJednostke(101);
    dodajJednostke(102);
    grupa(kGrupa, {101, 102});
    for (int j : {101, 102}) {
        const int r = raport(j, planJednostki(j));
        wiersz(r, j, "75615", "031", QStringLiteral("0"), 10, j == 101 ? 1 : 2);
        // The same classification under another budget part never counts here.
        wiersz(r, j, "75615", "031", QStringLiteral("0"), 1000, 1000, "15");
        wierszDU(r, j, "A", "0", "75601", 4);
    }
    const int planGrupy = planJednostki(kGrupa);
    m_podtyp = planGrupy;
    const int id = raport(kGrupa, planGrupy);
    wiersz(id, kGrupa, "01010", "033", QStringLiteral("0"), 1, 1);
    ASSERT_NE(otworzRBZZ(), nullptr);
    auto f = pokaz();
    f->Sterownik().ZapisujPrzyZamknieciu = false;
    ASSERT_TRUE(f->LiczZbiorcze(true)) << komunikaty().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(zapisane(id), (QStringList{QStringLiteral("1 756 75615 76681  20.00 3.00"),
                                         QStringLiteral("0 756 75615 031 0 20.00 3.00")}));
    EXPECT_EQ(zapisaneDU(id), (QStringList{QStringLiteral("A 1 756 76357 8.00"), QStringLiteral("A 0 756 75601 8.00")}));

    // Two members' rows that differ only by an empty and a missing fourth
    // digit make one classification twice: the totals fail and nothing changes.
    wykonaj(QStringLiteral("UPDATE JBRBZZ SET PAR4 = NULL WHERE ID_JB = 101"));
    wykonaj(QStringLiteral("UPDATE JBRBZZ SET PAR4 = '' WHERE ID_JB = 102"));
    dialogs->clear();
    EXPECT_FALSE(f->LiczZbiorcze(false));
    EXPECT_EQ(komunikaty().value(0).left(58), QStringLiteral("Błąd w trakcie sumowania sprawozdań od jednostek w grupie."));
    EXPECT_EQ(f->Wiersze()->recordCount(), 1);
    EXPECT_EQ(f->DaneUzupelniajace().mtbDUA->recordCount(), 1);
    zamknijSesje(f, QStringLiteral("RBZZ"));
}

TEST_F(FormularzRBZZ, ThePrintoutShowsTheWholeControlNumberOfADzial)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    wykonaj(QStringLiteral("INSERT INTO ADRESAT (ADRESAT, ADRES) VALUES ('RIO', 'Regionalna Izba Obrachunkowa')"));
    const int id = raport(kJb, m_podtyp);
    wiersz(id, kJb, "75615", "031", QStringLiteral("0"), 1234.5, 5);
    wierszDU(id, kJb, "A", "1", "15197", 30);
    wierszDU(id, kJb, "A", "0", "75601", 10);
    wierszDU(id, kJb, "A", "0", "75615", 20);
    ASSERT_NE(otworzRBZZ(), nullptr);
    auto f = pokaz();
    f->Sterownik().ZapisujPrzyZamknieciu = false;
    QList<druk::PrzygotowanyWydruk> podglady;
    okno = [&podglady](QDialog &d) {
        if (auto *p = qobject_cast<TPodgladForm *>(&d))
            podglady << p->wydruk();
        return int(QDialog::Accepted);
    };
    f->DrukujSprawozdanie(false);
    okno = nullptr;
    ASSERT_EQ(podglady.size(), 1) << komunikaty().join(QLatin1Char('|')).toStdString();
    const QString tekst = podglad_testowy::TekstStron(podglady.first());
    EXPECT_TRUE(tekst.contains(QStringLiteral("SPRAWOZDANIE Rb-27ZZ")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("1 234,50")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("151972"))) << tekst.toStdString();
    // Without any remark the remarks page is left out.
    EXPECT_FALSE(tekst.contains(QStringLiteral("Objaśnienia do sprawozdania")));
    zamknijSesje(f, QStringLiteral("RBZZ"));
}

// The sheet of the open report shows every part as the form holds it, so
// the unsaved main rows and the unsaved supplementary rows go together.
TEST_F(FormularzRBZZ, TheSheetShowsEveryPartAsTheFormHoldsIt)
{
    ASSERT_NE(otworzRBZZ(true), nullptr);
    auto f = pokaz();
    f->Sterownik().ZapisujPrzyZamknieciu = false;
    f->SzablonXlsx = odczyt_xlsx::szablon();
    wpisz(*f->Wiersze(), "75615", "031", "0", 12.5, 4);
    wpiszDU(*f->DaneUzupelniajace().mtbDUA, "75601", 77.25);
    QTemporaryDir dir;
    const QString plik = dir.filePath(QStringLiteral("rbzz.xlsx"));
    dialogs->answerFile(plik);
    EXPECT_EQ(f->EksportujXlsx(), plik);
    const QJsonObject o = odczyt_xlsx::komorki(plik);
    ASSERT_FALSE(o.contains(QStringLiteral("blad")));
    const QJsonObject a = o.value(QStringLiteral("komorki")).toObject().begin()->toObject();
    EXPECT_EQ(a.value(QStringLiteral("A1")).toString(), QStringLiteral("METRYKA"));
    EXPECT_EQ(a.value(QStringLiteral("A8")).toString(), QStringLiteral("Dane"));
    EXPECT_EQ(a.value(QStringLiteral("A9")).toString(), QStringLiteral("DZIAL"));
    EXPECT_DOUBLE_EQ(a.value(QStringLiteral("E10")).toDouble(), 12.5);
    EXPECT_EQ(a.value(QStringLiteral("A11")).toString(), QStringLiteral("Dane uzupełniające A"));
    EXPECT_DOUBLE_EQ(a.value(QStringLiteral("C13")).toDouble(), 77.25);
    EXPECT_EQ(a.value(QStringLiteral("A14")).toString(), QStringLiteral("Dane uzupełniające B"));
    zamknijSesje(f, QStringLiteral("RBZZ"));
}

TEST_F(FormularzRBZZ, ExportOfAllUnitsSavesFirstAndRewritesNoOtherReport)
{
    dodajJednostke(101);
    const int inny = raport(101, planJednostki(101));
    wiersz(inny, 101, "75615", "031", QStringLiteral("0"), 7, 7);
    ASSERT_NE(otworzRBZZ(true), nullptr);
    const int id = pole("IDSPRAW").toInt();
    auto f = pokaz();
    f->Sterownik().ZapisujPrzyZamknieciu = false;
    f->SzablonXlsx = odczyt_xlsx::szablon();
    wpisz(*f->Wiersze(), "75615", "031", "0", 5, 4);
    QTemporaryDir dir;
    const QString plik = dir.filePath(QStringLiteral("wszystkie.xlsx"));
    dialogs->answerFile(plik);
    EXPECT_EQ(f->EksportXlsxWszystkie(), plik) << komunikaty().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(zapisane(id).size(), 2) << "what was typed is saved before the export";
    EXPECT_EQ(zapisane(inny), QStringList{QStringLiteral("0 756 75615 031 0 7.00 7.00")});
    EXPECT_EQ(odczyt_xlsx::komorki(plik).value(QStringLiteral("arkusze")).toArray().size(), 2);
    EXPECT_EQ(f->Wiersze()->recordCount(), 1);
    zamknijSesje(f, QStringLiteral("RBZZ"));
}

} // namespace
