// The revenue and expenditure forms on a real report session (both
// storages): the command bar and switches by the report's state, the
// expenditure columns and the editing rules of the paragraph-group mode in
// the form, and the exports: xlsx of the report and of every unit (read back
// cell by cell), the clipboard, CSV, Excel (plain and descriptive) and the
// e-signed printout with its signature lines.
#include "../../../platform/excel/Openpyxl.h"
#include "SesjaDW.h"

#include "reports/framework/formularz/ListaKlasyfikacji.h"
#include "reports/framework/formularz/PasekKolumn.h"
#include "reports/framework/formularz/uXlsx.h"
#include "platform/db/Query.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "platform/excel/UslugiExcel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QMenu>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QToolButton>

using openpyxl::arkusz;
using openpyxl::komorka;

namespace {

// Holds one shown form of either kind for the tests, with helpers that type rows as the grid does
// and a directory for exported files. A test that opens several forms in turn must reset the
// pointer and close the session itself before the next one.
class FormularzDW : public SesjaDW {
protected:
    void TearDown() override
    {
        // The forms go first, since they stand on the session that is closed after them.
        f.reset();
        fw.reset();
        zamknij(QStringLiteral("D"));
        SesjaDW::TearDown();
    }
    // Types a row as the grid posts it: the codes, then the amounts.
    static void wpisz(TfrmInpDW &forma, const QStringList &kody, const QVariantMap &kwoty)
    {
        db::MemTable &w = *forma.Wiersze();
        w.append();
        // Codes are matched to fields by position, so the list must follow the order of
        // Klasyfikacja() and not be longer. An empty code is stored as null: {"801", "80101", "",
        // "430", "0"} leaves the third field null.
        const QStringList pola = TdtmSprawJB_DW::Klasyfikacja(forma.Typ());
        for (int i = 0; i < kody.size(); ++i)
            w.fieldByName(pola.at(i)).setValue(kody.at(i).isEmpty() ? QVariant() : QVariant(kody.at(i)));
        for (auto it = kwoty.cbegin(); it != kwoty.cend(); ++it)
            w.fieldByName(it.key()).setValue(it.value());
        w.post();
    }
    // A test that names its table w hides this helper within its scope and has to call komorka
    // itself.
    static QJsonValue w(const QJsonObject &a, const char *adres) { return komorka(a, QLatin1String(adres)); }
    // A cell typed into: the row goes into edit as the grid puts it.
    static void ustaw(db::MemTable &w, const char *pole, const QVariant &v)
    {
        // edit() is skipped while the row is already being edited, so several cells can be set
        // before one post().
        if (!w.isEditing())
            w.edit();
        w.fieldByName(QLatin1String(pole)).setValue(v);
    }

    // Two pointers, because the tests reach members of the concrete form types.
    std::unique_ptr<TfrmInpD2JB> f;
    std::unique_ptr<TfrmInpW2JB> fw;
    // The directory and the files exported into it are removed together with the fixture.
    QTemporaryDir pliki;
};

} // namespace

// Runs through a table of report states. Each pass stores a fresh expenditure report, opens its
// form and compares the buttons, the menu and the versions grid with the expected values of the
// row.
TEST_F(FormularzDW, TheCommandBarFollowsTheReportsState)
{
    const struct {
        const char *opis;
        // The first fields describe the state to set up, the ones after podpis what the form must
        // then show.
        bool zatwierdzone, zBufora, czastkowe;
        int podpis;
        // Usuń, Korekta, Zatwierdź visible; Zatwierdź, navigator, sum switch, Korekta enabled; Otwórz visible
        bool widoczne, zatwierdzAktywny, edycja, korektaAktywna, otworz;
        // The caption of the verification button: it changes to "Błędy" in the three cases where
        // the report cannot be edited.
        const char *weryfikacja;
        // Expected for both the button and the menu action of the e-signed printout. In this table
        // it is true just where the report is approved and podpis is 0.
        bool ePodpisAktywny;
    } przypadki[] = {
        {"open", false, false, false, 1, true, true, true, false, true, "Weryfikacja", false},
        {"approved, signatures on", true, false, false, 0, true, false, false, true, true, "Błędy", true},
        {"from the import buffer", false, true, false, 1, false, false, false, false, true, "Błędy", false},
        {"approved, partial reports on", true, false, true, 0, true, false, false, true, false, "Błędy", true},
    };
    wykonaj(QStringLiteral("UPDATE JBOBS SET TYP_JB='B'"));
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        Konfiguracja().Ini.zapisz(QStringLiteral("Zaawansowane"), QStringLiteral("OtwieranieZak"), QStringLiteral("tak"));
        Konfiguracja().Podpis = p.podpis;
        kontekst.Czastkowe = p.czastkowe;
        // The report of the previous pass is removed, current entry and header, so each pass opens
        // its own report only.
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWAKT"));
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWOZD"));
        // An invalid QDate stands for a report that is not approved.
        raport(QStringLiteral("W"), kJb, 0, p.zatwierdzone ? QDate(2020, 1, 20) : QDate());
        fw = forma<TfrmInpW2JB>(QStringLiteral("W"), !p.zBufora);
        if (p.zBufora) {
            // The buffer flag is set on a form that is already open, so the controls follow it
            // only after OdswiezStan().
            fw->Sterownik().ZBufora = true;
            fw->Sterownik().OdswiezStan();
        }
        // isVisibleTo asks whether the button would show if the form did, so the result does not
        // depend on the form's own visibility on the screen.
        EXPECT_EQ(fw->btnUsunSpr->isVisibleTo(fw.get()), p.widoczne);
        EXPECT_EQ(fw->BtnKor->isVisibleTo(fw.get()), p.widoczne);
        EXPECT_EQ(fw->BtnZakoncz->isVisibleTo(fw.get()), p.widoczne);
        EXPECT_EQ(fw->BtnZakoncz->isEnabled(), p.zatwierdzAktywny);
        EXPECT_EQ(fw->BtnKor->isEnabled(), p.korektaAktywna);
        EXPECT_EQ(fw->DBNavigator1->isEnabled(), p.edycja);
        EXPECT_EQ(fw->CbSumujRecznie->isEnabled(), p.edycja);
        EXPECT_EQ(fw->BtnPrzelicz->isEnabled(), p.edycja);
        EXPECT_EQ(fw->EdDataS->isEnabled(), p.edycja);
        EXPECT_EQ(fw->btnOtworzSpr->isVisibleTo(fw.get()), p.otworz);
        EXPECT_EQ(fw->BtnWeryfikuj->text(), QString::fromUtf8(p.weryfikacja));
        EXPECT_EQ(fw->EPodpisDrukButton->isEnabled(), p.ePodpisAktywny);
        EXPECT_EQ(fw->AkcjaEPodpis->isEnabled(), p.ePodpisAktywny);
        // The table's lock is the reverse of edycja: neither an approved report nor one from the
        // buffer takes typed rows.
        EXPECT_EQ(fw->Wiersze()->readOnly(), !p.edycja);
        // The print menu in its order.
        QStringList menu;
        for (const QAction *a : fw->MenuDruku->actions())
            menu << a->text();
        // Compares the whole list, so an entry added, renamed or moved among the nine fails here.
        EXPECT_EQ(menu, (QStringList{"Podgląd wydruku/wydruk sprawozdania",
                                     "Podgląd wydruku/wydruk sprawozdania e-podpisanego",
                                     "Podgląd wydruku/wydruk sprawozdania z sum. wg par.",
                                     "Podgląd wydruku/wydruk sprawozdania z % wykonania planu",
                                     "Eksportuj sprawozdanie do formatu CSV", "Eksportuj raport do Excela",
                                     "Eksportuj raport opisowy do Excela", "Raport sprawozdań czątkowych",
                                     "Kopiuj sprawozdanie do windowsowego schowka"}));
        // The versions grid: its six captioned columns only.
        QStringList kolumny;
        db::DataSetModel *model = fw->GridWybS->dataModel();
        // Without a model the loop is skipped and the list stays empty, so the comparison below
        // fails instead of the test crashing on a null pointer.
        for (int k = 0; model && k < model->columnCount(); ++k)
            if (!fw->GridWybS->isColumnHidden(k))
                kolumny << model->headerData(k, Qt::Horizontal, Qt::DisplayRole).toString();
        EXPECT_EQ(kolumny, (QStringList{"Nr", "Data Rozp.", "Data Zak.", "Data Wysł.", "Znacznik", "Źr. danych"}));
        // Saving on close is switched off, so destroying the form leaves the database as it is.
        // The form goes before its session, and the session is closed so that the next pass can
        // open one of its own.
        fw->Sterownik().ZapisujPrzyZamknieciu = false;
        fw.reset();
        zamknij(QStringLiteral("W"));
    }
}

// Opens the expenditure form in two periods and checks which amount columns are closed, first
// after opening and then on a new row, which can change the state of single columns.
TEST_F(FormularzDW, TheExpenditureColumnsAndTheSumBoxesOfAMonth)
{
    // The period is set before the report is stored and the form opened, so both belong to it.
    okres(QStringLiteral("19"), QStringLiteral("C"));
    raport(QStringLiteral("W"));
    fw = forma<TfrmInpW2JB>(QStringLiteral("W"));
    // A month with both locks: R10 and R9 closed, their sum boxes hidden; R14 not keyed in this period.
    EXPECT_EQ(Konfiguracja().Ini.czytaj(QStringLiteral("Par W"), QStringLiteral("BlokMies")), "tak");
    // These two settings are the ground for the locks below. Checking them here tells a changed
    // default apart from a fault in the form.
    EXPECT_EQ(Konfiguracja().Ini.czytaj(QStringLiteral("Par W"), QStringLiteral("BlokZ")), "tak");
    for (const char *pole : {"R10", "R9", "R14"}) {
        EXPECT_TRUE(fw->KolumnaTylkoDoOdczytu(QLatin1String(pole))) << pole;
        EXPECT_FALSE(fw->SumaWidoczna(QLatin1String(pole))) << pole;
        // pole + 1 skips the leading R: "R10" becomes "10" and the box is EdAR10. The next loop
        // keeps the letter, so "EdA" and "R1" make EdAR1 by the same naming.
        EXPECT_TRUE(fw->PanelAuto->findChild<QLineEdit *>(QStringLiteral("EdAR") + QLatin1String(pole + 1))->isHidden()) << pole;
    }
    for (const char *pole : {"R1", "R4", "R11", "R12U", "R12B"})
        EXPECT_FALSE(fw->PanelAuto->findChild<QLineEdit *>(QStringLiteral("EdA") + QLatin1String(pole))->isHidden()) << pole;
    // A new row opens R10 and R14 only where the month is not locked: here they stay closed.
    fw->Wiersze()->append();
    EXPECT_TRUE(fw->KolumnaTylkoDoOdczytu(QStringLiteral("R10")));
    EXPECT_FALSE(fw->KolumnaTylkoDoOdczytu(QStringLiteral("R4")));
    // The blank row is dropped, so it does not get in the way when the form closes.
    fw->Wiersze()->cancel();
    fw->Sterownik().ZapisujPrzyZamknieciu = false;
    fw.reset();
    zamknij(QStringLiteral("W"));

    // The fourth quarter of 2019: R9 and R14 keyed in; a new row of another quarter opens R14 until the states come again.
    okres(QStringLiteral("19"), QStringLiteral("2"));
    raport(QStringLiteral("W"));
    fw = forma<TfrmInpW2JB>(QStringLiteral("W"));
    EXPECT_TRUE(fw->KolumnaTylkoDoOdczytu(QStringLiteral("R14")));
    EXPECT_FALSE(fw->KolumnaTylkoDoOdczytu(QStringLiteral("R10")));
    // R14 is read three times: closed after opening, open on the new row, closed again after
    // OdswiezStan(). Each step needs the one before it.
    fw->Wiersze()->append();
    EXPECT_FALSE(fw->KolumnaTylkoDoOdczytu(QStringLiteral("R14")));
    fw->Wiersze()->cancel();
    fw->Sterownik().OdswiezStan();
    EXPECT_TRUE(fw->KolumnaTylkoDoOdczytu(QStringLiteral("R14")));
    fw->Sterownik().ZapisujPrzyZamknieciu = false;
}

// Types one group row and one paragraph row through the cell controller, then saves and reads them
// back. The two rows mirror each other: what is open in one is closed in the other, apart from the
// columns closed in both.
TEST_F(FormularzDW, GroupRowsCarryThePlanAndParagraphRowsTheRest)
{
    // The grouping mode is a callback of the context; it is replaced before the form is made, so
    // the form works in this mode from the start.
    kontekst.GrupowanieOd2019 = [] { return true; };
    const int id = raport(QStringLiteral("W"));
    fw = forma<TfrmInpW2JB>(QStringLiteral("W"));
    db::MemTable &w = *fw->Wiersze();
    SterownikSiatki &k = fw->Komorki();
    // A group row: the code typed in small letters, the cell left.
    w.append();
    w.fieldByName(QStringLiteral("DZIAL")).setValue(QStringLiteral("801"));
    w.fieldByName(QStringLiteral("ROZDZIAL")).setValue(QStringLiteral("80101"));
    // The cursor is put into the cell before the code is set, because the rules under test run
    // when wPrawo() leaves the cell, not when the field gets its value.
    ASSERT_TRUE(fw->UstawKolumne(QStringLiteral("KOD_GRPAR")));
    w.fieldByName(QStringLiteral("KOD_GRPAR")).setValue(QStringLiteral("b1102"));
    // A paragraph is put in on purpose: leaving the group cell has to clear it, as a row has
    // either a group or a paragraph.
    w.fieldByName(QStringLiteral("PAR")).setValue(QStringLiteral("421"));
    ASSERT_TRUE(k.wPrawo());
    // Leaving the cell turned b1102 into capitals.
    EXPECT_EQ(w.fieldByName(QStringLiteral("KOD_GRPAR")).asString(), "B1102");
    EXPECT_TRUE(w.fieldByName(QStringLiteral("PAR")).asString().isEmpty());
    // Right of Rozdział only the group and the plan are open: the cursor went on to R1.
    EXPECT_EQ(k.pole(), "R1");
    for (const char *pole : {"PAR", "PAR4", "R10", "R4", "R11", "R12U", "R12B", "R14"})
        EXPECT_TRUE(fw->KolumnaTylkoDoOdczytu(QLatin1String(pole))) << pole;
    EXPECT_FALSE(fw->KolumnaTylkoDoOdczytu(QStringLiteral("KOD_GRPAR")));
    // R1 is the one amount a group row takes; the other amounts checked above are closed.
    EXPECT_FALSE(fw->KolumnaTylkoDoOdczytu(QStringLiteral("R1")));
    ustaw(w, "R1", 1500.0);
    w.post();   // a group row needs no paragraph

    // A paragraph row: no plan, and the group column closes once the paragraph is there.
    w.append();
    w.fieldByName(QStringLiteral("DZIAL")).setValue(QStringLiteral("801"));
    w.fieldByName(QStringLiteral("ROZDZIAL")).setValue(QStringLiteral("80101"));
    ASSERT_TRUE(fw->UstawKolumne(QStringLiteral("PAR")));
    w.fieldByName(QStringLiteral("PAR")).setValue(QStringLiteral("421"));
    w.fieldByName(QStringLiteral("PAR4")).setValue(QStringLiteral("0"));
    // On failure the message gives the cell the cursor stayed in and the dialogs shown, which
    // tells a refused code from a wrong move.
    ASSERT_TRUE(k.wPrawo()) << k.pole().toStdString() << " " << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(fw->KolumnaTylkoDoOdczytu(QStringLiteral("KOD_GRPAR")));
    // The reverse of the group row: here the plan is closed and R4 is open.
    EXPECT_TRUE(fw->KolumnaTylkoDoOdczytu(QStringLiteral("R1")));
    EXPECT_FALSE(fw->KolumnaTylkoDoOdczytu(QStringLiteral("R4")));
    ustaw(w, "R4", 300.0);
    w.post();

    // The rows reach JBW2 only with this save, which also gives the control number checked at the
    // end: 801 + 80101 + 4210 = 85112, where 4210 is paragraph 421 followed by its digit 0. The
    // group row adds nothing to it.
    fw->Sterownik().ZapiszDaneSprawozdania(false);
    // COALESCE makes a null code and an empty one compare alike. Sorting by R1 downwards puts the
    // group row with 1500 before the paragraph row with 0.
    EXPECT_EQ(testing_support::wiersze(baza(), QStringLiteral("SELECT COALESCE(KOD_GRPAR, ''), COALESCE(PAR, ''), R1, R4 FROM JBW2 "
                                             "WHERE IDSPRAW=? AND STATUS='0' ORDER BY R1 DESC"),
                      {id}),
              (QList<QVariantList>{{QStringLiteral("B1102"), QString(), 1500.0, 0.0},
                                   {QString(), QStringLiteral("421"), 0.0, 300.0}}));
    // The rozdział's control number counts the paragraph row only.
    EXPECT_EQ(wartosc(QStringLiteral("SELECT APAR FROM JBW2SUM WHERE IDSPRAW=?"), {id}).toString(),
              QString::number(801 + 80101 + 4210));
    fw->Sterownik().ZapisujPrzyZamknieciu = false;
}

// A refused amount names its column as the header over the grid does, never
// by the grid's numbered title ("7 (R4)"); a header over two lines or under
// another one, on one line.
TEST_F(FormularzDW, ARefusedAmountNamesItsColumnByItsHeader)
{
    // One case: the form's type, the amount field and the header text the refusal has to quote.
    struct Przypadek {
        const char *typ, *pole, *naglowek;
    };
    // Types whose report is already stored. Five cases share two types, and a report is stored
    // just once for each.
    QSet<QString> raporty;
    for (const Przypadek &p : {Przypadek{"D", "R4", "Dochody wykonane"}, Przypadek{"D", "R1", "Plan"},
                               Przypadek{"W", "R4", "Wydatki wykonane"}, Przypadek{"W", "R10", "Zaangażowanie"},
                               Przypadek{"W", "R11", "Zobowiązania wg stanu na koniec okresu spraw., ogółem"}}) {
        SCOPED_TRACE(std::string(p.typ) + " " + p.pole);
        const QString typ = QLatin1String(p.typ);
        if (!raporty.contains(typ))
            raport(typ);
        raporty.insert(typ);
        // Held by the common base, so one body serves both forms. The name hides the fixture's
        // dialog hook of the same name inside the loop.
        std::unique_ptr<TfrmInpDW> okno;
        if (typ == QLatin1String("D"))
            okno = forma<TfrmInpD2JB>(typ);
        else
            okno = forma<TfrmInpW2JB>(typ);
        db::MemTable &w = *okno->Wiersze();
        w.append();
        w.fieldByName(QStringLiteral("DZIAL")).setValue(QStringLiteral("801"));
        w.fieldByName(QStringLiteral("ROZDZIAL")).setValue(QStringLiteral("80101"));
        db::Field &kwota = w.fieldByName(QLatin1String(p.pole));
        const QString naglowek = QString::fromUtf8(p.naglowek);
        EXPECT_EQ(okno->NazwaKolumny(kwota.fieldName()), naglowek);
        // Kept to show that a refused text leaves the value of the field untouched.
        const QVariant przed = kwota.value();
        QString odmowa;
        try {
            // setText is used and not setValue, because the check is on typed text: 12,345 has
            // three digits after the comma and is refused.
            kwota.setText(QStringLiteral("12,345"));
        } catch (const Exception &e) {
            // The exception is caught by hand because its text is compared. If nothing is thrown,
            // odmowa stays empty and the comparison fails.
            odmowa = e.message();
        }
        EXPECT_EQ(odmowa,
                  QStringLiteral("Wprowadź tylko dwie cyfry po przecinku.\r\nW polu \"%1\" wpisano: 12,345.").arg(naglowek));
        EXPECT_EQ(kwota.value(), przed);
        // The unfinished row is dropped before the form closes.
        w.cancel();
        okno->Sterownik().ZapisujPrzyZamknieciu = false;
        okno.reset();
        zamknij(typ);
    }
}

// Checks the default mode, without the callback the grouping test sets: the cursor skips the group
// cell, and a row without a paragraph cannot be posted.
TEST_F(FormularzDW, OutsideTheGroupingModeTheGroupColumnIsPassedOver)
{
    raport(QStringLiteral("W"));
    fw = forma<TfrmInpW2JB>(QStringLiteral("W"));
    db::MemTable &w = *fw->Wiersze();
    w.append();
    w.fieldByName(QStringLiteral("DZIAL")).setValue(QStringLiteral("801"));
    w.fieldByName(QStringLiteral("ROZDZIAL")).setValue(QStringLiteral("80101"));
    // The move starts in ROZDZIAL. One step right lands in PAR, although the group column lies
    // between them.
    ASSERT_TRUE(fw->UstawKolumne(QStringLiteral("ROZDZIAL")));
    ASSERT_TRUE(fw->Komorki().wPrawo());
    EXPECT_EQ(fw->Komorki().pole(), "PAR");
    EXPECT_TRUE(fw->KolumnaTylkoDoOdczytu(QStringLiteral("KOD_GRPAR")));
    // A new row with neither a group nor a paragraph is refused with its message.
    dialogs->clear();
    w.fieldByName(QStringLiteral("PAR")).setValue(QString());
    // The refusal has two halves: post() throws EAbort, and the text for the user goes to the
    // dialog service, where the next line looks for it.
    EXPECT_THROW(w.post(), EAbort);
    EXPECT_TRUE(dialogs->texts().contains(QStringLiteral("Niepełne dane\r- błędna podziałka klasyfikacyjna -\rpopraw")));
    // The refused row is still being edited after the exception, so it is cancelled here.
    w.cancel();
    fw->Sterownik().ZapisujPrzyZamknieciu = false;
}

TEST_F(FormularzDW, TheXlsxSheetHasTheGridsColumnsWhateverThePeriodShows)
{
    const QString plik = pliki.filePath(QStringLiteral("w.xlsx"));
    const int id = raport(QStringLiteral("W"));
    wiersz(QStringLiteral("W"), id, "80101", QStringLiteral("421"), {{"R1", 100.5}, {"R4", 50.25}, {"R14", 7.0}, {"R9", 3.0}});
    // A group row as the storage holds it: an empty paragraph and the group code 1400 as the last
    // argument.
    wiersz(QStringLiteral("W"), id, "80101", QString(), {{"R1", 900.0}}, QStringLiteral("1400"));
    fw = forma<TfrmInpW2JB>(QStringLiteral("W"));
    // The file name is queued before the click, because the export asks for it while it runs.
    dialogs->answerFile(plik);
    fw->EksportXlsxClick();
    const QJsonObject a = arkusz(openpyxl::czytaj(plik), QStringLiteral("100 SP 1"));
    // The metadata block, then the titles of the shown columns but "U".
    EXPECT_EQ(w(a, "A1").toString(), "METRYKA");
    EXPECT_EQ(w(a, "B5").toString(), "0 - sprawozdanie pierwotne");
    // Titles stand in row 8 and data from row 9. The thirteen titles fill columns A to M, which is
    // why N8 has to be undefined.
    const QStringList tytuly{"1", "2", "3", "4", " ", "5 (R1)", "6 (R10)", "7 (R4)", "8 (R11)", "9 (R12U)", "10 (R12B)",
                             "11 (R14)", "12 (R9)"};
    for (int c = 0; c < tytuly.size(); ++c)
        EXPECT_EQ(komorka(a, TEksportXlsx::LiteraKolumny(c) + QStringLiteral("8")).toString(), tytuly.at(c)) << c;
    EXPECT_TRUE(komorka(a, QStringLiteral("N8")).isUndefined());
    // The rows in the grid's order (by group within the rozdział), the group code third.
    const QStringList paragraf{"801", "80101", "", "421", "0"};
    const QStringList grupa{"801", "80101", "1400", "", ""};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(komorka(a, TEksportXlsx::LiteraKolumny(c) + QStringLiteral("9")).toString(), paragraf.at(c)) << c;
        EXPECT_EQ(komorka(a, TEksportXlsx::LiteraKolumny(c) + QStringLiteral("10")).toString(), grupa.at(c)) << c;
    }
    // The letters follow the titles above: F is R1, H is R4, L is R14 and M is R9.
    EXPECT_EQ(w(a, "F9").toDouble(), 100.5);
    EXPECT_EQ(w(a, "H9").toDouble(), 50.25);
    EXPECT_EQ(w(a, "L9").toDouble(), 7.0);
    EXPECT_EQ(w(a, "M9").toDouble(), 3.0);
    EXPECT_EQ(w(a, "F10").toDouble(), 900.0);
    // The cell has a number format with a zero in it, so the amount is kept as a formatted number
    // and not as text.
    EXPECT_TRUE(a.value(QStringLiteral("formaty")).toObject().value(QStringLiteral("F9")).toString().contains(QLatin1Char('0')));
    fw->Sterownik().ZapisujPrzyZamknieciu = false;
}

// Exports the same revenue row in two periods and compares the columns. In 2005 the sheet has R11
// in one column; in 2019 its place is taken by R11Z and R11R.
TEST_F(FormularzDW, TheRevenueXlsxSheetHasR11BeforeTheSplitAndNotAfterIt)
{
    // The pass without a change of period has to come first, since okres() is not set back
    // afterwards.
    for (const bool przedPodzialem : {false, true}) {
        SCOPED_TRACE(przedPodzialem ? "2005" : "2019");
        if (przedPodzialem)
            okres(QStringLiteral("05"), QStringLiteral("4"));
        const int id = raport(QStringLiteral("D"));
        // All three amounts R11, R11Z and R11R are filled in both passes, with different values,
        // so a missing column is due to the layout and not to missing data.
        wiersz(QStringLiteral("D"), id, "75615", QStringLiteral("031"),
               {{"R1", 10.0}, {"R4", 4.0}, {"R11", 11.0}, {"R11Z", 12.0}, {"R11R", 13.0}});
        f = forma<TfrmInpD2JB>(QStringLiteral("D"));
        const QString plik = pliki.filePath(przedPodzialem ? QStringLiteral("d2005.xlsx") : QStringLiteral("d2019.xlsx"));
        dialogs->answerFile(plik);
        f->EksportXlsxClick();
        const QJsonObject a = arkusz(openpyxl::czytaj(plik), QStringLiteral("100 SP 1"));
        QStringList tytuly, wartosci;
        // Reads titles until the first empty one; the limit of 20 is above the 16 expected. Values
        // are collected in step with the titles, so the same index means the same column in both
        // lists.
        for (int c = 0; c < 20; ++c) {
            const QString t = komorka(a, TEksportXlsx::LiteraKolumny(c) + QStringLiteral("8")).toString();
            if (t.isEmpty())
                break;
            tytuly << t;
            wartosci << komorka(a, TEksportXlsx::LiteraKolumny(c) + QStringLiteral("9")).toVariant().toString();
        }
        if (przedPodzialem) {
            EXPECT_EQ(tytuly.size(), 15);
            EXPECT_EQ(tytuly.last(), "14 (R11)");
            EXPECT_EQ(wartosci.last(), "11");
        } else {
            // 16 data columns: the codes and twelve amounts, R11 not among them.
            EXPECT_EQ(tytuly.size(), 16);
            EXPECT_FALSE(tytuly.contains(QStringLiteral("14 (R11)")));
            // mid(14) takes the last two of the 16 columns, whose values must be 12 and 13 from
            // the stored row.
            EXPECT_EQ(tytuly.mid(14), (QStringList{"14 (R11Z)", "15 (R11R)"}));
            EXPECT_EQ(wartosci.mid(14), (QStringList{"12", "13"}));
        }
        // Both layouts begin with the same four codes, the dział being the start of the rozdział.
        EXPECT_EQ(wartosci.mid(0, 4), (QStringList{"756", "75615", "031", "0"}));
        f->Sterownik().ZapisujPrzyZamknieciu = false;
        f.reset();
        zamknij(QStringLiteral("D"));
    }
}

// Exports all units from a form with an unsaved row. The export leads other units' data through
// the same module, so the typed row has to be stored first and the form's own report loaded again
// at the end.
TEST_F(FormularzDW, ExportingEveryUnitSavesWhatWasTypedFirstAndComesBackToTheReport)
{
    dodajJednostke(101);
    const int inny = raport(QStringLiteral("W"), 101);
    wiersz(QStringLiteral("W"), inny, "80101", QStringLiteral("430"), {{"R4", 77.0}});
    // The row helper was given no unit, so the row is assigned to unit 101 here to match its
    // header.
    wykonaj(QStringLiteral("UPDATE JBW2 SET ID_JB=101 WHERE IDSPRAW=?"), {inny});
    const int id = raport(QStringLiteral("W"));
    wiersz(QStringLiteral("W"), id, "80101", QStringLiteral("421"), {{"R4", 10.0}});
    fw = forma<TfrmInpW2JB>(QStringLiteral("W"));
    // A row typed and not saved yet.
    wpisz(*fw, {"801", "80101", "", "430", "0"}, {{"R4", 25.0}});
    // A precondition: without a pending change the row count after the export would prove nothing.
    ASSERT_TRUE(fw->Sterownik().Zmieniony());
    const QString plik = pliki.filePath(QStringLiteral("wszystkie.xlsx"));
    dialogs->answerFile(plik);
    fw->EksportXlsxWszystkieClick();

    // Saved before the other units passed through the module.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBW2 WHERE IDSPRAW=? AND STATUS='0'"), {id}), 2);
    const QJsonObject o = openpyxl::czytaj(plik);
    // One sheet for each of the two units that have a report.
    EXPECT_EQ(o.value(QStringLiteral("arkusze")).toArray().size(), 2);
    const QJsonObject a = arkusz(o, QStringLiteral("100 SP 1"));
    EXPECT_EQ(w(a, "D9").toString(), "421");
    EXPECT_EQ(w(a, "D10").toString(), "430");
    // The row typed but not saved by the test is in the sheet, after the stored 421, so it stands
    // in row 10.
    EXPECT_EQ(w(a, "H10").toDouble(), 25.0);
    EXPECT_EQ(w(arkusz(o, QStringLiteral("101 SP 1")), "H9").toDouble(), 77.0);
    // The form shows its own report again, nothing left to save.
    EXPECT_EQ(fw->Wiersze()->recordCount(), 2);
    // The module holds the header of the form's own report again, not that of unit 101, which
    // passed through it.
    EXPECT_EQ(fw->Modul()->MemSprawozd->fieldByName(QStringLiteral("IDSPRAW")).asInteger(), id);
    EXPECT_FALSE(fw->Sterownik().Zmieniony());
    fw->Sterownik().ZapisujPrzyZamknieciu = false;
}

// Shows the two ways a typed row can go: opening the chooser writes it, while closing by the menu
// entry drops it. The number of stored rows tells them apart.
TEST_F(FormularzDW, TheChooserSavesWhatWasTypedFirstAndTheCloseMenuClosesWithoutSaving)
{
    const int id = raport(QStringLiteral("W"));
    wiersz(QStringLiteral("W"), id, "80101", QStringLiteral("421"), {{"R4", 10.0}});
    fw = forma<TfrmInpW2JB>(QStringLiteral("W"));
    // Asks the database and not the form's table, so a row counts only once it has been saved.
    const auto wierszy = [&] { return liczba(QStringLiteral("SELECT COUNT(*) FROM JBW2 WHERE IDSPRAW=? AND STATUS='0'"), {id}); };

    // Opening the chooser saves the row typed; "Anuluj" closes it on the same report.
    wpisz(*fw, {"801", "80101", "", "430", "0"}, {{"R4", 25.0}});
    // Checking the switch opens the panel and saves on the way: one stored row and one typed make
    // two.
    fw->BandWybS->setChecked(true);
    EXPECT_TRUE(fw->PanelWybS->isVisibleTo(fw.get()));
    EXPECT_EQ(wierszy(), 2);
    fw->BtnAnuluj->click();
    EXPECT_FALSE(fw->PanelWybS->isVisibleTo(fw.get()));
    // Cancelling has to release the switch as well, so that it agrees with the hidden panel.
    EXPECT_FALSE(fw->BandWybS->isChecked());
    EXPECT_EQ(fw->Modul()->MemSprawozd->fieldByName(QStringLiteral("IDSPRAW")).asInteger(), id);

    // "Zamknij bez zapisywania zmian": asked first; "Tak", the form goes, the row typed since is not written.
    wpisz(*fw, {"801", "80101", "", "440", "0"}, {{"R4", 5.0}});
    auto *menu = fw->BtnZamknij->menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    dialogs->clear();
    // The consent is queued before the entry is triggered, since the question comes up inside that
    // call.
    dialogs->answer(ui::Button::Yes);
    // The menu is never popped up here, so the signal is sent by hand for whatever is connected to
    // it to run before an entry is used.
    emit menu->aboutToShow();
    menu->actions().at(1)->trigger();
    // Lets a close that was put off to the event loop take place before the form is checked.
    QApplication::processEvents();
    EXPECT_TRUE(dialogs->texts().join(QLatin1Char('|')).contains(QStringLiteral("Zamknąć formularz bez zapisywania zmian?")))
        << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(fw->isVisible());
    // Still two: the row with paragraph 440 was not written. The test does not switch off saving
    // on close itself, so this rests on the menu entry.
    EXPECT_EQ(wierszy(), 2);
}

TEST_F(FormularzDW, TheClipboardTakesTheExpenditureLayoutOf2010)
{
    const int id = raport(QStringLiteral("W"));
    wiersz(QStringLiteral("W"), id, "80101", QStringLiteral("421"), {{"R1", 100.0}, {"R4", 50.5}, {"R14", 2.0}});
    fw = forma<TfrmInpW2JB>(QStringLiteral("W"));
    dialogs->answer(ui::Button::Ok);
    fw->DoSchowkaClick();
    // Skipping empty parts drops the piece after a final line break, which leaves the header and
    // one row.
    const QStringList linie = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(linie.size(), 2);
    EXPECT_TRUE(linie.at(0).startsWith(QStringLiteral("Dział\tRozdział\tParagraf\tPlan (po zmianach)\tZaangażowanie\t")));
    EXPECT_TRUE(linie.at(0).contains(QStringLiteral("Wydatki zrealizowane w ramach funduszu sołeckiego")));
    const QStringList pola = linie.at(1).split(QLatin1Char('\t'));
    // The paragraph is joined with its digit: 421 and 0 give 4210, so three fields hold the four
    // codes.
    EXPECT_EQ(pola.mid(0, 3), (QStringList{"801", "80101", "4210"}));
    // The three code fields are followed by eight more.
    EXPECT_EQ(pola.size(), 11);
    fw->Sterownik().ZapisujPrzyZamknieciu = false;
}

TEST_F(FormularzDW, TheCsvExportTakesItsNameFromThePeriodAndWritesTheRows)
{
    const int id = raport(QStringLiteral("W"));
    wiersz(QStringLiteral("W"), id, "80101", QStringLiteral("421"), {{"R1", 1234.5}, {"R4", 50.0}});
    fw = forma<TfrmInpW2JB>(QStringLiteral("W"));
    // The row was stored by SQL, so the sums are counted before the export, whose file has a line
    // for the rozdział and one for the total.
    fw->Klasyfikacja().PrzeliczSumy();
    const QString plik = pliki.filePath(QStringLiteral("w.csv"));
    dialogs->answerFile(plik);
    okno = [](QDialog &) { return int(QDialog::Accepted); };   // the addressee chosen
    fw->EksportCsvClick();
    // The dialog hook is taken off again, so later windows are not accepted by it.
    okno = nullptr;
    ASSERT_FALSE(dialogs->records().isEmpty());
    // The export opens more than one kind of dialog, so the records are searched for the file
    // question. The flag makes the test fail if it was never asked.
    bool zapytano = false;
    for (const auto &r : dialogs->records())
        if (r.shown == ui::ScriptedDialogService::Shown::SaveFile) {
            EXPECT_EQ(r.file.fileName, "Rb-28S_2019_kwartal_4");
            zapytano = true;
        }
    EXPECT_TRUE(zapytano);
    QFile csv(plik);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList linie = QString::fromUtf8(csv.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The header, the sum of the rozdział, the paragraph and the total. With a single stored row
    // the last three carry the same plan, 1 234,50.
    ASSERT_EQ(linie.size(), 4) << linie.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(linie.at(0).startsWith(QStringLiteral("Dział;Rozdział;Grupa;Paragraf;Plan (po zmianach)")));
    EXPECT_TRUE(linie.at(1).startsWith(QStringLiteral("801;80101;;suma;1 234,50;")));
    EXPECT_TRUE(linie.at(2).startsWith(QStringLiteral("801;80101;;4210;1 234,50;")));
    EXPECT_TRUE(linie.at(3).startsWith(QStringLiteral("Razem;;;;1 234,50;")));
    // The form's own template is loaded again.
    EXPECT_TRUE(fw->frReport1.PlikZaladowany().endsWith(QStringLiteral("jb_frSprW_2019.frf")));
    // Closing must not save, as this test only reads.
    fw->Sterownik().ZapisujPrzyZamknieciu = false;
}

// Fills the Excel template twice from one row, with bare codes and with codes and names, then
// cancels a third export.
TEST_F(FormularzDW, TheExcelExportFillsTheTemplatePlainOrWithNames)
{
    QStringList pokazane;
    // Replaces the service that shows a finished workbook, so nothing is opened and the paths are
    // recorded. It captures a local list by reference, so it may be called only while this test
    // runs.
    uslugi().daj<UslugiExcel>().PokazSkoroszyt = [&pokazane](const QString &p) {
        pokazane << p;
        return true;
    };
    const int id = raport(QStringLiteral("W"));
    wiersz(QStringLiteral("W"), id, "80101", QStringLiteral("421"), {{"R1", 100.25}, {"R4", 50.0}, {"R14", 3.0}});
    fw = forma<TfrmInpW2JB>(QStringLiteral("W"));
    for (const bool opisowy : {false, true}) {
        SCOPED_TRACE(opisowy ? "descriptive" : "plain");
        const QString plik = pliki.filePath(opisowy ? QStringLiteral("opisowy.xlsx") : QStringLiteral("zwykly.xlsx"));
        dialogs->answerFile(plik);
        fw->EksportExcelClick(opisowy);
        // The plain export comes first and is entry 0, the descriptive one is entry 1. The path
        // shown must be the one chosen.
        EXPECT_EQ(pokazane.value(opisowy ? 1 : 0), plik);
        const QJsonObject a = arkusz(openpyxl::czytaj(plik), QStringLiteral("Wydatki"));
        EXPECT_EQ(w(a, "G3").toString(), "31 grudnia");
        EXPECT_EQ(w(a, "I3").toString(), "2019");
        // With names, each code is followed by its text, and the digit comes after the paragraph's
        // name as "421 ... 0". Without names the two are joined to 4210.
        if (opisowy) {
            EXPECT_EQ(w(a, "A8").toString(), "801 Oświata i wychowanie");
            EXPECT_EQ(w(a, "B8").toString(), "80101 Szkoły podstawowe");
            EXPECT_TRUE(w(a, "C8").toString().startsWith(QStringLiteral("421 Zakup materiałów i wyposażenia 0 ")));
        } else {
            EXPECT_EQ(w(a, "A8").toString(), "801");
            EXPECT_EQ(w(a, "C8").toString(), "4210");
        }
        // The amounts stand in the same cells in both variants: D8 is R1, F8 is R4 and J8 is R14.
        EXPECT_EQ(w(a, "D8").toDouble(), 100.25);
        EXPECT_EQ(w(a, "F8").toDouble(), 50.0);
        EXPECT_EQ(w(a, "J8").toDouble(), 3.0);
        EXPECT_EQ(w(a, "A9").toString(), "Razem");
    }
    // A cancelled file choice ends the export quietly.
    dialogs->clear();
    // An empty optional plays the user who cancels the file choice.
    dialogs->answerFile(std::nullopt);
    fw->EksportExcelClick(false);
    EXPECT_TRUE(dialogs->messages().isEmpty());
    // Still two: the cancelled export showed no third workbook.
    EXPECT_EQ(pokazane.size(), 2);
    fw->Sterownik().ZapisujPrzyZamknieciu = false;
}

// Prints an approved report with two stored signatures and checks the text of the printout, then
// that the signature data set is closed and the template put back.
TEST_F(FormularzDW, TheESignedPrintoutShowsTheSignatoriesAndClosesTheSignatures)
{
    // The printout is checked through its text, so without the tool there is nothing to compare
    // and the test is skipped.
    if (!jestPdftotext())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // The same setting and an approved report are what enables the e-signed printout in the
    // command bar test.
    Konfiguracja().Podpis = 0;
    const int id = raport(QStringLiteral("W"), kJb, 0, QDate(2020, 1, 20));
    wiersz(QStringLiteral("W"), id, "80101", QStringLiteral("421"), {{"R1", 100.0}, {"R4", 40.0}});
    int n = 0;
    // The two signatures differ in the authorisation flag: the deputy's has 1, which the printout
    // has to show as "z upoważnienia skarbnika", and the head's has 0. The counter n gives them
    // the ids 1 and 2.
    for (const auto &[rola, zUpowaznienia, kto] : {std::tuple{"Zastępca skarbnika", 1, "Ewa Zięba"},
                                                   {"Kierownik jednostki", 0, "Jan Kowalski"}})
        wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZDEPODPIS (ID_EPODPIS, IDSPRAW, ROLA, ZUPOWAZNIENIA, PODPISUJACY, "
                               "DATA_WAZNOSCI, ID_SPRAWXML) VALUES (?, ?, ?, ?, ?, ?, 1)"),
                {++n, id, QString::fromUtf8(rola), zUpowaznienia, QString::fromUtf8(kto), QDate(2020, 1, 20)});
    fw = forma<TfrmInpW2JB>(QStringLiteral("W"));
    // The form's e-signature command is run inside the helper, which gives back the text of the
    // printout.
    const QString tekst = wydruk([this] { fw->EPodpisClick(); });
    for (const char *t : {"SPRAWOZDANIE Rb-28S", "z upoważnienia skarbnika", "Ewa Zięba", "Jan Kowalski", "Kierownik jednostki",
                          "Dokument podpisany elektronicznie", "Grupa"})
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(t))) << t << "\n" << tekst.toStdString();
    // The data set was needed for the printout only and must not stay open after it.
    EXPECT_FALSE(fw->Modul()->JBSPRAWOZDEPODPIS->active());
    // The form's own template is loaded again.
    EXPECT_TRUE(fw->frReport1.PlikZaladowany().endsWith(QStringLiteral("jb_frSprW_2019.frf")));
}

// Follows one wrong code through the cell: leaving is refused, the list opens and puts its own
// entry into the row, and Esc undoes that entry but not the typing.
TEST_F(FormularzDW, AnUnknownCodeOpensTheListAndEscGivesTheCellItsCodeBack)
{
    raport(QStringLiteral("W"));
    fw = forma<TfrmInpW2JB>(QStringLiteral("W"));
    db::MemTable &w = *fw->Wiersze();
    w.append();
    w.fieldByName(QStringLiteral("DZIAL")).setValue(QStringLiteral("801"));
    w.fieldByName(QStringLiteral("ROZDZIAL")).setValue(QStringLiteral("80101"));
    ASSERT_TRUE(fw->UstawKolumne(QStringLiteral("PAR")));
    // 999 plays the code that the classification does not know; the dialogs are cleared next, so
    // the message checked below comes from the move alone.
    w.fieldByName(QStringLiteral("PAR")).setValue(QStringLiteral("999"));
    dialogs->clear();
    // The cell is not left: the paragraph list opens on its first entry, the row takes it.
    EXPECT_FALSE(fw->Komorki().wPrawo());
    // The whole list is compared, so the message must come exactly once and with no other.
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Nie ma takiej podziałki klasyfikacyjnej.")});
    EXPECT_TRUE(fw->Lista->isVisible());
    EXPECT_EQ(fw->Lista->pole(), "PAR");
    // The list has already written its first entry into the row, so the typed code is no longer
    // there before Esc is pressed.
    EXPECT_NE(w.fieldByName(QStringLiteral("PAR")).asString(), "999");
    // Esc: the code typed comes back, the list goes.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key at once, so the event can live on the stack and the result can be
    // checked on the next line.
    QCoreApplication::sendEvent(fw->Lista, &esc);
    EXPECT_FALSE(fw->Lista->isVisible());
    EXPECT_EQ(w.fieldByName(QStringLiteral("PAR")).asString(), "999");
    // The cursor never left the cell, so the user can correct the code on the spot.
    EXPECT_EQ(fw->Komorki().pole(), "PAR");
    // The row still holds the unknown code, so it is dropped and not posted.
    w.cancel();
    fw->Sterownik().ZapisujPrzyZamknieciu = false;
}
