// The non-expiring expenditure form over a report session on both storages:
// the row and cell checks against the expenditure paragraphs, the summaries
// of an open version and of an approved one, the "U" button, every printout
// read back from its PDF, the CSV file, the workbooks, the clipboard, and the
// opener (a unit group's sums, the import buffer, the module kept).
#include "../../framework/formularz/OdczytXlsx.h"
#include "SesjaNWS.h"

#include "core/RejestrOtwieraczy.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/TPodgladSkreslForm.h"
#include "reports/framework/druk/TfrmAdresat.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/print/RysowanieWydruku.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

using W = WydrukNWS::Wariant;
// The whole message text is compared, so the carriage returns that separate its lines belong to
// the expected value.
const QString kNiepelne = QStringLiteral("Niepełne dane\r- błędna podziałka klasyfikacyjna -\rpopraw");

// Tests the form through real dialogs: the okno handler decides how each dialog ends, and the
// scripted dialogs service supplies file names and answers and records what was shown. The helpers
// below give most tests the same three rows, so the totals expected later can be worked out from
// raportZWierszami.
class FormularzNWS : public SesjaNWS {
protected:
    // The unit's open report: two rows of chapter 60014 (one with a remark)
    // and one of chapter 80101.
    int raportZWierszami(const QDate &zatwierdzona = {})
    {
        // With the default null date the version stays open; a valid date makes it an approved
        // one.
        const int id = raport(kJb, 0, true, zatwierdzona);
        wiersz(id, kJb, "60014", "421", "0", 100, 80, QStringLiteral("Zadanie przesunięte na maj"));
        wiersz(id, kJb, "60014", "430", "0", 50, 20);
        // The fractions and the four-digit plan let the tests check number formatting: 1234.5 is
        // expected as "1 234,50". With the rows above, the plan totals 100 + 50 + 1234.5 = 1384.5
        // and the expenditure 80 + 20 + 1000.25 = 1100.25.
        wiersz(id, kJb, "80101", "401", "0", 1234.5, 1000.25);
        return id;
    }
    // A printout of the form: the addressee chosen, the preview's pages
    // written to PDF and read back; empty when no preview was shown.
    // `szablon` gets the template file the preview printed.
    QString wydruk(TfrmInpNWSJB &f, W wariant, QString *szablon = nullptr)
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("nws.pdf"));
        bool pokazany = false;
        // The handler runs inside DrukujWariant, once for each dialog opened there. It captures
        // locals by reference, so it has to be removed before this method returns.
        okno = [&](QDialog &d) {
            if (auto *p = qobject_cast<TPodgladForm *>(&d)) {
                // The flag takes the result of writing the PDF, so a preview whose file could not
                // be written also ends in an empty text.
                pokazany = druk::RysowanieWydruku::zapiszPdf(p->wydruk(), pdf);
                // The name has to be read while the preview is open, because the form loads its
                // main template again once the variant is done.
                if (szablon)
                    *szablon = QFileInfo(f.frReport1.PlikZaladowany()).fileName();
                return int(QDialog::Rejected);
            }
            // The addressee dialog must be accepted for the printout to go on; any other dialog is
            // turned down so that it cannot hold up the test.
            return int(qobject_cast<TfrmAdresat *>(&d) ? QDialog::Accepted : QDialog::Rejected);
        };
        f.DrukujWariant(wariant);
        okno = nullptr;
        // The PDF is read before the temporary folder is removed, as the returned text is built
        // before the locals are destroyed.
        return pokazany ? tekstPdf(pdf) : QString();
    }
    static QString zaladowany(TfrmInpNWSJB &f) { return QFileInfo(f.frReport1.PlikZaladowany()).fileName(); }
};

} // namespace

// Runs the row check over a table of year, paragraph and fourth digit, then checks a single cell.
// Each case sets the year first and takes the module anew, so its dictionaries are opened under
// that case's year.
TEST_F(FormularzNWS, RowsAreCheckedAgainstTheExpenditureParagraphsAndTheFourthDigitFromTwoThousandFour)
{
    const struct {
        const char *rok;
        const char *par;
        const char *par4;
        bool zapisz;
        QStringList komunikaty;
    } przypadki[] = {
        {"19", "421", "0", true, {}},
        {"19", "069", "0", false, {kNiepelne}},   // a paragraph of the revenue dictionary only
        {"19", "421", "", false, {}},             // a new row without its fourth digit: dropped silently
        {"19", "421", "7", false, {kNiepelne}},
        {"03", "421", "", true, {}},              // before 2004 the digit is not asked for
        {"03", "069", "", false, {kNiepelne}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(std::string(p.rok) + " " + p.par + "/" + p.par4);
        kontekst.ROK = QLatin1String(p.rok);
        ASSERT_TRUE(ModulSprawozdan<TdtmSprawJB_NWS>::Acquire());
        TdtmSprawJB_NWS *m = ModulSprawozdan<TdtmSprawJB_NWS>::InstancjaLubBiezacy();
        m->OtworzDzialy();
        m->OtworzParagrafyWydatkow();
        m->OtworzParagrafyWydatkow4();
        {
            // A session on the module acquired above.
            SesjaSprawozdania sesja(QStringLiteral("NWS"));
            ASSERT_TRUE(sesja.PobierzModul());
            // Declared after the session, the form is destroyed before it, and both are gone at
            // the end of this block, before the module is released.
            TfrmInpNWSJB f(sesja);
            EXPECT_EQ(f.CzwartaCyfra(), kontekst.ROK == QLatin1String("19"));
            db::MemTable &mem = *m->MemNWS;
            mem.open();
            mem.append();
            // Section and chapter are the same valid pair in each case, so the outcome depends on
            // the paragraph and its digit alone.
            for (const auto &[pole, kod] :
                 {std::pair{"DZIAL", "600"}, {"ROZDZIAL", "60014"}, {"PAR", p.par}, {"PAR4", p.par4}})
                mem.fieldByName(QLatin1String(pole)).setValue(QString::fromLatin1(kod));
            // Messages from opening the module and the form are dropped, so that the comparison
            // below sees those of the check alone.
            dialogs->clear();
            // The result and the messages are checked separately, because a refused row need not
            // produce a message: 421 with an empty digit in 2019 gives false and an empty list.
            EXPECT_EQ(f.Kontrola().SprawdzWiersz(4).zapisz, p.zapisz);
            EXPECT_EQ(dialogs->texts(), p.komunikaty);
            // The appended row is still being edited; cancelling discards it without posting a row
            // that the check may have refused.
            mem.cancel();
        }
        zwolnijModul();
    }

    // Leaving the paragraph cell: a revenue paragraph is no code of this
    // report; the row takes the first expenditure paragraph.
    kontekst.ROK = QStringLiteral("19");
    ASSERT_TRUE(ModulSprawozdan<TdtmSprawJB_NWS>::Acquire());
    TdtmSprawJB_NWS *m = ModulSprawozdan<TdtmSprawJB_NWS>::InstancjaLubBiezacy();
    m->OtworzParagrafyWydatkow();
    SesjaSprawozdania sesja(QStringLiteral("NWS"));
    ASSERT_TRUE(sesja.PobierzModul());
    TfrmInpNWSJB f(sesja);
    db::MemTable &mem = *m->MemNWS;
    mem.open();
    mem.append();
    // The code is entered as "69", without the leading zero used in the table above.
    mem.fieldByName(QStringLiteral("PAR")).setValue(QStringLiteral("69"));
    dialogs->clear();
    // The cell check does three things at once: it reports the unknown code, puts 401 in the cell,
    // and asks for a pick list over the expenditure dictionary.
    const KontrolaKomorekKlasyfikacji::WynikKomorki w = f.Kontrola().SprawdzKomorke(QStringLiteral("PAR"), false);
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Nie ma takiej podziałki klasyfikacyjnej.")});
    EXPECT_EQ(mem.fieldByName(QStringLiteral("PAR")).asString(), QStringLiteral("401"));
    EXPECT_TRUE(w.lista.pokazListe);
    // The cast to the base class makes this a comparison of data set pointers, proving that the
    // list uses this module's own expenditure dictionary.
    EXPECT_EQ(w.lista.slownik, static_cast<db::DataSet *>(m->rxqrS_ParW));
}

// Follows the summary panel while the current row moves, then while a row is inserted and posted.
// The order matters, since the inserted row takes its section from the row that is current at that
// moment.
TEST_F(FormularzNWS, AnOpenVersionsSummariesFollowItsRowsAndANewRowTakesItsSection)
{
    raportZWierszami();
    TdtmSprawJB_NWS *m = otworzNWS();
    ASSERT_TRUE(m) << komunikaty().join(QLatin1Char('|')).toStdString();
    auto f = pokaz();
    db::MemTable &mem = *m->MemNWS;
    EXPECT_EQ(kolumna(*m->MemNWS_S, "ROZDZIAL"), (QStringList{"60014", "80101"}));
    // The panel's fields are found by object name, "EdS" followed by the column name, so renaming
    // a field in the form breaks this lookup.
    auto pole = [&f](const char *n) { return f->PanelPodsumowania->findChild<QLineEdit *>(QStringLiteral("EdS") + QLatin1String(n))->text(); };
    // The PAR field holds a control sum, not a code: the section and chapter once, plus each row's
    // paragraph joined with its fourth digit. Here 600 + 60014 + 4210 + 4300 = 69124.
    EXPECT_EQ(pole("PAR"), QString::number(600 + 60014 + 4210 + 4300));
    EXPECT_EQ(pole("ROZDZIAL"), QStringLiteral("60014"));
    // The "U" button follows the current row's remark.
    EXPECT_FALSE(f->BtnU->styleSheet().isEmpty());
    // The second row, paragraph 430, has no remark, so the button loses its highlight although the
    // chapter is unchanged.
    mem.next();
    EXPECT_TRUE(f->BtnU->styleSheet().isEmpty());
    mem.last();
    EXPECT_EQ(pole("ROZDZIAL"), QStringLiteral("80101"));

    // A row typed in: the summaries follow once it is posted; it took the
    // section of the row it was inserted from, and no amounts.
    mem.insert();
    // The cursor was on the last row, chapter 80101, hence section 801.
    EXPECT_EQ(mem.fieldByName(QStringLiteral("DZIAL")).asString(), QStringLiteral("801"));
    EXPECT_TRUE(mem.fieldByName(QStringLiteral("R1")).isNull());
    for (const auto &[p, k] : {std::pair{"ROZDZIAL", "80101"}, {"PAR", "421"}, {"PAR4", "0"}})
        mem.fieldByName(QLatin1String(p)).setValue(QString::fromLatin1(k));
    mem.fieldByName(QStringLiteral("R4")).setValue(5.0);
    mem.post();
    EXPECT_TRUE(f->windowTitle().endsWith(QStringLiteral(" *")));
    // R1 was null during editing and was not typed; after the post it reads as 0.
    EXPECT_EQ(mem.fieldByName(QStringLiteral("R1")).asFloat(), 0.0);
    // Section 600 keeps 80 + 20 = 100, and section 801 gains the new 5: 1000.25 + 5 = 1005.25.
    EXPECT_EQ(kolumna(*m->MemNWS_Dzial, "R4"), (QStringList{"100", "1005.25"}));
    // The form works on the module's tables, so it is destroyed before the session is closed; the
    // other tests keep the same order.
    f.reset();
    zamknijNWS();
}

// Two units are opened one after the other on the same module. The first leaves summaries behind,
// and the second, approved, must start with none and get its own when it is printed.
TEST_F(FormularzNWS, AnApprovedReportIsSummedOnlyForItsPrintoutAndNeverShowsAnotherUnitsChapters)
{
    if (!jestPdftotext())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // The first unit's open report leaves its summaries in the module.
    raportZWierszami();
    ASSERT_TRUE(otworzNWS());
    // Showing the form is enough to compute the summaries, so it is destroyed at once.
    pokaz().reset();
    zamknijNWS();
    // A precondition of the test: without leftovers here, the later checks for empty summaries
    // would prove nothing.
    ASSERT_FALSE(ModulSprawozdan<TdtmSprawJB_NWS>::InstancjaLubBiezacy()->MemNWS_S->isEmpty());

    // Another unit's approved report in the same run.
    dodajJednostke(101);
    // The context's unit decides which report otworzNWS opens next.
    kontekst.ID_JB = 101;
    const int id = raport(101, 0, true, QDate(2020, 1, 20));
    wiersz(id, 101, "60016", "430", "0", 70, 60);
    wiersz(id, 101, "60016", "421", "0", 30, 10);
    TdtmSprawJB_NWS *m = otworzNWS();
    ASSERT_TRUE(m);
    auto f = pokaz();
    EXPECT_TRUE(m->MemNWS->readOnly());
    EXPECT_TRUE(m->MemNWS_S->isEmpty());
    // Moving between rows refreshes the panel of an open version; here it must not start a
    // computation.
    m->MemNWS->next();
    m->MemNWS->first();
    EXPECT_TRUE(m->MemNWS_S->isEmpty());

    const QString tekst = wydruk(*f, W::Sprawozdanie);
    EXPECT_EQ(kolumna(*m->MemNWS_S, "ROZDZIAL"), QStringList{"60016"});
    // The chapter's two rows add up to 70 + 30 = 100, which shows that printing computed the
    // summaries.
    EXPECT_EQ(kolumna(*m->MemNWS_S, "R1"), QStringList{"100"});
    EXPECT_TRUE(tekst.contains(QStringLiteral("60016"))) << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(QStringLiteral("60014"))) << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(QStringLiteral("80101")));
    f.reset();
    zamknijNWS();
}

// One form prints the four variants in turn, so each case also depends on the previous one having
// put the main template back. Two further parts cover the template editor and a missing template
// file.
TEST_F(FormularzNWS, EveryPrintoutLooksLikeTheFormAndTheMainTemplateComesBack)
{
    if (!jestPdftotext())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    raportZWierszami();
    ASSERT_TRUE(otworzNWS());
    auto f = pokaz();
    ASSERT_EQ(zaladowany(*f), QStringLiteral("jb_frSpr_NWS.frf")) << komunikaty().join(QLatin1Char('|')).toStdString();
    // Texts expected in each variant. Chapter 60014 gives 100 + 50 = 150,00 and 80 + 20 = 100,00;
    // the total line gives 1 384,50 and 1 100,25. Paragraphs are printed joined with their digit,
    // as 4210.
    const QStringList wspolne{"SPRAWOZDANIE Rb-28NWS", "z wykonania planu wydatków, które nie wygasły", "REGON", "Adresat",
                              "Plan wydatków niewygasających", "Wydatki wykonane", "60014", "4210", "4300", "80101",
                              "150,00", "100,00", "1 234,50", "1 000,25", "Razem", "1 384,50", "1 100,25",
                              "Zadanie przesunięte na maj", "Strona 1 z 1"};
    // The texts in sa and nieMa tell the variants apart. The search is case sensitive, so
    // "Kierownik jednostki" and "(kierownik jednostki)" are different signatures.
    const struct {
        W wariant;
        const char *szablon;
        QStringList sa;
        QStringList nieMa;
    } przypadki[] = {
        {W::Sprawozdanie, "jb_frSpr_NWS.frf", {"(kierownik jednostki)"}, {"Podsumowanie według działów"}},
        {W::EPodpis, "jb_frSpr_NWS_epodpis.frf", {"Kierownik jednostki", "Główny księgowy / Skarbnik"}, {"(kierownik jednostki)"}},
        {W::PodsumowanieDzialow, "jb_frSpr_Dzial_NWS.frf", {"Podsumowanie według działów", "Razem działy"}, {"Dział 600 razem"}},
        {W::SumyDzialow, "jb_frSpr_Dzia_NWS.frf", {"Dział 600 razem", "Dział 801 razem"}, {"Podsumowanie według działów"}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.szablon);
        QString szablon;
        const QString tekst = wydruk(*f, p.wariant, &szablon);
        EXPECT_EQ(szablon, QLatin1String(p.szablon));
        for (const QString &t : wspolne + p.sa)
            EXPECT_TRUE(tekst.contains(t)) << t.toStdString() << "\n" << tekst.toStdString();
        for (const QString &t : p.nieMa)
            EXPECT_FALSE(tekst.contains(t)) << t.toStdString();
        EXPECT_EQ(zaladowany(*f), QStringLiteral("jb_frSpr_NWS.frf"));
    }

    // The designer switch opens the variant's file in the editor, then the printout follows.
    QStringList edytowane;
    // The hook takes the place of the editor and just notes the file name. It refers to a local
    // list, so it is cleared after the printout.
    SzablonyWydrukow::UstawEdycjeSzablonu([&](const QString &sciezka) { edytowane << QFileInfo(sciezka).fileName(); });
    f->Podglad->TrybProjektowania = true;
    EXPECT_FALSE(wydruk(*f, W::PodsumowanieDzialow).isEmpty());
    f->Podglad->TrybProjektowania = false;
    SzablonyWydrukow::UstawEdycjeSzablonu(nullptr);
    EXPECT_EQ(edytowane, QStringList{"jb_frSpr_Dzial_NWS.frf"});

    // A variant whose template is missing says so, prints nothing and leaves the main one loaded.
    QTemporaryDir folder;
    // The folder gets the main template alone, which makes the section sums variant the missing
    // one.
    ASSERT_TRUE(QFile::copy(SzablonyWydrukow::Sciezka(QStringLiteral("jb_frSpr_NWS.frf")),
                            folder.filePath(QStringLiteral("jb_frSpr_NWS.frf"))));
    SzablonyWydrukow::UstawFoldery({folder.path()});
    dialogs->clear();
    EXPECT_TRUE(wydruk(*f, W::SumyDzialow).isEmpty());
    EXPECT_TRUE(komunikaty().join(QLatin1Char('|')).contains(QStringLiteral("jb_frSpr_Dzia_NWS.frf")))
        << komunikaty().join(QLatin1Char('|')).toStdString();
    // The full folder is compared, not just the file name: the main template must have been loaded
    // again from the new folder, not merely left over from the earlier one.
    EXPECT_EQ(QFileInfo(f->frReport1.PlikZaladowany()).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
    f.reset();
    zamknijNWS();
}

TEST_F(FormularzNWS, TheCsvFileHoldsARowPerReportRow)
{
    raportZWierszami();
    ASSERT_TRUE(otworzNWS());
    auto f = pokaz();
    // The export asks for an addressee as well, which has to be accepted for the file to be
    // written.
    okno = [](QDialog &d) { return int(qobject_cast<TfrmAdresat *>(&d) ? QDialog::Accepted : QDialog::Rejected); };
    QTemporaryDir folder;
    const QString plik = folder.filePath(QStringLiteral("nws.csv"));
    dialogs->answerFile(plik);
    f->EksportujCSV();
    // The answer given above replaces the proposed name, so the proposal itself is taken from the
    // recorded save dialogs.
    QStringList nazwy;
    for (const auto &r : dialogs->records())
        if (r.shown == ui::ScriptedDialogService::Shown::SaveFile)
            nazwy << r.file.fileName;
    EXPECT_EQ(nazwy, QStringList{"Rb28 - NWS_2019_kwartal_4"});
    QFile csv(plik);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << komunikaty().join(QLatin1Char('|')).toStdString();
    // Either line ending is accepted, and the empty piece after the last one is skipped.
    const QStringList linie = QString::fromUtf8(csv.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")),
                                                                     Qt::SkipEmptyParts);
    // The exact list also rules out summary rows: a header and three report rows. Paragraph and
    // digit are joined, 421 and 0 giving 4210, and amounts are formatted text.
    EXPECT_EQ(linie, (QStringList{"Dział;Rozdział;Paragraf;Plan;Wykonanie", "600;60014;4210;100,00;80,00",
                                  "600;60014;4300;50,00;20,00", "801;80101;4010;1 234,50;1 000,25"}));
    // The printout's own template is loaded again afterwards.
    EXPECT_EQ(zaladowany(*f), QStringLiteral("jb_frSpr_NWS.frf"));
    f.reset();
    zamknijNWS();
}

// Exports one report, then those of all units, and last copies the rows to the clipboard. The
// second export runs with an unsaved row in memory, so it shows both that the row is saved and
// that the form returns to its own report.
TEST_F(FormularzNWS, TheWorkbooksAndTheClipboardHoldTheRowsAndTheFormKeepsItsReport)
{
    const int id = raportZWierszami();
    TdtmSprawJB_NWS *m = otworzNWS();
    ASSERT_TRUE(m);
    auto f = pokaz();
    f->SzablonXlsx = odczyt_xlsx::szablon();
    QTemporaryDir folder;
    const QString jeden = folder.filePath(QStringLiteral("nws.xlsx"));
    dialogs->answerFile(jeden);
    ASSERT_EQ(f->EksportXlsx(), jeden);
    QJsonObject w = odczyt_xlsx::komorki(jeden);
    // A workbook that could not be read is reported under the key "blad", whose text becomes the
    // failure message.
    ASSERT_FALSE(w.contains(QStringLiteral("blad"))) << w.value(QStringLiteral("blad")).toString().toStdString();
    QJsonArray arkusze = w.value(QStringLiteral("arkusze")).toArray();
    ASSERT_EQ(arkusze.size(), 1);
    // Cells are grouped by sheet name and then keyed by address, so the only sheet's name is
    // needed first.
    const QJsonObject k = w.value(QStringLiteral("komorki")).toObject().value(arkusze.at(0).toString()).toObject();
    EXPECT_EQ(k.value(QStringLiteral("A1")).toString(), QStringLiteral("METRYKA"));
    EXPECT_EQ(k.value(QStringLiteral("B2")).toString(), QStringLiteral("Rb28 - NWS"));
    const QStringList naglowki{"DZIAŁ", "ROZDZIAŁ", "PAR", "PAR4", "PLAN", "WYKONANIE"};
    // The column letter is counted from A, so index 0 gives A8 and index 5 gives F8; G8 must then
    // be absent.
    for (int c = 0; c < naglowki.size(); ++c)
        EXPECT_EQ(k.value(QChar('A' + c) + QStringLiteral("8")).toString(), naglowki[c]);
    EXPECT_FALSE(k.contains(QStringLiteral("G8")));
    EXPECT_EQ(k.value(QStringLiteral("A9")).toString(), QStringLiteral("600"));
    // Unlike the CSV file, the workbook keeps the paragraph and its fourth digit in separate
    // columns.
    EXPECT_EQ(k.value(QStringLiteral("C9")).toString(), QStringLiteral("421"));
    EXPECT_EQ(k.value(QStringLiteral("D9")).toString(), QStringLiteral("0"));
    // Data starts in row 9, so the third report row is in row 11. Amounts are read as numbers, not
    // as formatted text.
    EXPECT_DOUBLE_EQ(k.value(QStringLiteral("E11")).toDouble(), 1234.5);
    EXPECT_DOUBLE_EQ(k.value(QStringLiteral("F11")).toDouble(), 1000.25);

    // Every unit's report: what was typed is saved first, and the form is
    // back on its own report afterwards.
    dodajJednostke(101);
    const int inny = raport(101, 0);
    wiersz(inny, 101, "60016", "430", "0", 9, 9);
    // This row exists in memory alone until the export saves it.
    wpisz(*m->MemNWS, "60016", "421", "0", 3, 3);
    const QString wszystkie = folder.filePath(QStringLiteral("wszystkie.xlsx"));
    dialogs->answerFile(wszystkie);
    ASSERT_EQ(f->EksportXlsxWszystkie(), wszystkie);
    // Three stored rows and the typed one make four.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBNWS WHERE IDSPRAW=?"), {id}), 4);
    w = odczyt_xlsx::komorki(wszystkie);
    ASSERT_FALSE(w.contains(QStringLiteral("blad"))) << w.value(QStringLiteral("blad")).toString().toStdString();
    EXPECT_EQ(w.value(QStringLiteral("arkusze")).toArray().size(), 2);
    EXPECT_EQ(m->MemSprawozd->fieldByName(QStringLiteral("IDSPRAW")).asInteger(), id);
    // The typed row now stands in its place by chapter, between 60014 and 80101, and the summaries
    // below include it.
    EXPECT_EQ(kolumna(*m->MemNWS, "ROZDZIAL"), (QStringList{"60014", "60014", "60016", "80101"}));
    EXPECT_EQ(kolumna(*m->MemNWS_S, "ROZDZIAL"), (QStringList{"60014", "60016", "80101"}));

    // The clipboard in the expenditure layout of 2010.
    f->KopiujDoSchowka();
    const QString schowek = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(schowek.startsWith(QStringLiteral("Dział\tRozdział\tParagraf\tPlan (po zmianach)\tWydatki wykonane")))
        << schowek.toStdString();
    EXPECT_TRUE(schowek.contains(QStringLiteral("801\t80101\t4010\t"))) << schowek.toStdString();
    f.reset();
    zamknijNWS();
}

// Opens the report through the registry. The form lives only while the opener runs, so the dialog
// handler notes its state for the checks made afterwards.
TEST_F(FormularzNWS, TheOpenerOffersAGroupItsMembersSumsAndKeepsTheModule)
{
    // The fixture's unit becomes the unit group 90001.
    wykonaj(QStringLiteral("DELETE FROM JBOBS WHERE ID_JB=?"), {kJb});
    dodajJednostke(kGrupa, QStringLiteral("G"), QStringLiteral("G"));
    kontekst.ID_JB = kGrupa;
    czlonek(101);
    czlonek(102);
    // The members' plans of 10 and 20 share one classification, so the group's report should hold
    // a single row with 30.
    wiersz(raport(101, 0), 101, "60014", "421", "0", 10, 1);
    wiersz(raport(102, 0), 102, "60014", "421", "0", 20, 2);
    const int grupa = raport(kGrupa, 0);

    QStringList przebieg;
    okno = [&](QDialog &d) {
        if (auto *f = qobject_cast<TfrmInpNWSJB *>(&d)) {
            f->show();
            // Three entries are noted for each form shown: its title, its R1 values and whether it
            // can be edited. A count of three below therefore also means that the form was opened
            // once.
            przebieg << f->windowTitle() << kolumna(*f->Wiersze(), "R1").join(QLatin1Char(','))
                     << QString::number(f->Klasyfikacja().Edytowalny());
            // Accepting closes the form, and that is what saves the summed rows.
            f->accept();
        }
        return int(QDialog::Accepted);
    };
    // The answer must be queued before the opener runs, because the question comes up inside that
    // call.
    dialogs->answer(ui::Button::Yes);   // "Otwarte sprawozdanie sumaryczne - czy przeliczyć?"
    RejestrOtwieraczy::Otworz(QStringLiteral("InpNWSJB.OtworzSprawozdanie"));
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Otwarte sprawozdanie sumaryczne - czy przeliczyć?")));
    ASSERT_EQ(przebieg.size(), 3) << komunikaty().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(przebieg.at(0).startsWith(QStringLiteral("Rb28 - NWS")));
    EXPECT_TRUE(przebieg.at(0).endsWith(QStringLiteral(" *")));
    EXPECT_EQ(przebieg.at(1), QStringLiteral("30"));
    EXPECT_EQ(przebieg.at(2), QStringLiteral("1"));
    // The summed rows were saved on closing; the session ended, the module stayed.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBNWS WHERE IDSPRAW=? AND R1=30"), {grupa}), 1);
    TdtmSprawJB_NWS *m = ModulSprawozdan<TdtmSprawJB_NWS>::InstancjaLubBiezacy();
    ASSERT_NE(m, nullptr);

    // From the import buffer: no question, read only; the same module serves.
    przebieg.clear();
    // Without this, the question recorded during the first opening would still be found below.
    dialogs->clear();
    ArgumentyOtwarcia zBufora;
    zBufora.zBufora = true;
    zBufora.idBufora = 5;
    RejestrOtwieraczy::Otworz(QStringLiteral("InpNWSJB.OtworzSprawozdanie"), zBufora);
    EXPECT_FALSE(komunikaty().contains(QStringLiteral("Otwarte sprawozdanie sumaryczne - czy przeliczyć?")));
    // Comparing addresses shows that the second opening reused the module and did not create
    // another.
    EXPECT_EQ(ModulSprawozdan<TdtmSprawJB_NWS>::InstancjaLubBiezacy(), m);
}

// The context has partial reports switched on and the unit has a partial period stored, so an open
// report that stays editable shows that this form ignores both.
TEST_F(FormularzNWS, PartialReportsSwitchedOnChangeNothingForThisReport)
{
    raportZWierszami();
    kontekst.Czastkowe = true;
    // The period covers the whole of 2019, so the partial sums would have something to work on if
    // the form used them.
    wykonaj(QStringLiteral("INSERT INTO SPRCZAST_JB (ID_JB, CZAST, DPOCZ, DKON) VALUES (?, 1, ?, ?)"),
            {kJb, data(QDate(2019, 1, 1)), data(QDate(2019, 12, 31))});
    TdtmSprawJB_NWS *m = otworzNWS();
    ASSERT_TRUE(m);
    auto f = pokaz();
    EXPECT_FALSE(f->Klasyfikacja().CzastkoweWlaczone);
    EXPECT_FALSE(m->MemNWS->readOnly());
    EXPECT_TRUE(f->BtnZakoncz->isEnabled());
    EXPECT_FALSE(komunikaty().contains(QStringLiteral("Liczenie sumy cząstkowych")));
    f.reset();
    zamknijNWS();
}
