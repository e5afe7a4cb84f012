// The balance-sheet form over a session of the real family: the precision
// (a rounded, read-only view summed from the rounded amounts; the letter
// written into FLAG, "R", "S" and "RS" kept), and the workbook of the report
// read back.
#include "../../framework/formularz/OdczytXlsx.h"
#include "../../framework/sesja/SesjaTestowa.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/statements/balance-sheet/InpBilJJB.h"
#include "reports/statements/balance-positions/dmBilPozJB.h"

#include "platform/db/Field.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "support/TestDb.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QJsonArray>
#include <QTemporaryDir>

namespace {

using ParaBil = ModulSprawozdan<TdtmSprawJB_Bil>;

// Drives the balance-sheet form over an open report session and checks what it shows, saves and
// exports. SetUp makes the year's positions from the dictionary and one open unit report; pokaz
// opens the session and puts a form over it. Amounts typed into the form live in its own memory
// tables until SprawdzIPrzepisz hands them to the session's data module, and ZapiszWTransakcji
// then stores them. The session and the print module live outside the form, so a test that shows a
// form closes its session, and TearDown releases whatever a failed test left open.
class FormularzBilansu : public SesjaTestowa {
protected:
    void SetUp() override
    {
        SesjaTestowa::SetUp();
        // The report family, the template folder and the print module have to be in place before a
        // form is opened. TearDown undoes them in its own order.
        ZarejestrujRodzineBil(&kontekst);
        SzablonyWydrukow::UstawFoldery({testing_support::sourceDir() + QStringLiteral("/szablony")});
        dmDrukJB::DtmDrukJBUtworz(&baza());
        // The year's positions as a new database opens them: the dictionary's,
        // common to every unit.
        bilanse::TdtmBilPozJB pozycje(&kontekst);
        pozycje.Rok = QStringLiteral("19");
        pozycje.IdJst = kJst;
        pozycje.AktualizujBilPoz();
        // The positions have to be stored before pozycja can find them, since it looks them up in
        // JBBILPOZ.
        ASSERT_TRUE(pozycje.Zapisz());
        // "I. Wartości niematerialne i prawne" and "III. Należności
        // długoterminowe" under "A. Aktywa trwałe", the two sides' totals.
        wartosci = pozycja(2);
        naleznosci = pozycja(12);
        // A fatal failure in SetUp keeps the test body from running, so a dictionary without these
        // two positions is reported here and not as wrong amounts later.
        ASSERT_GT(wartosci, 0);
        ASSERT_GT(naleznosci, 0);
        idSpraw = dodajWersje(QStringLiteral("BILJ"), 0);
        // The amounts sit next to the rounding limit: 1.5 goes up to 2 and 2.49 down to 2. The
        // other rows are zero, so a total seen in the form was worked out there and not loaded.
        // One row carries "RS" to show that its letter outlives a change of precision.
        const struct {
            int id;
            double spocz, skon;
            const char *flag;
        } wiersze[] = {{pozycja(1), 0, 0, "G"}, {wartosci, 1.5, 1499.5, "RS"}, {naleznosci, 2.49, 1499.49, "G"},
                       {pozycja(53), 0, 0, "G"}, {pozycja(17), 0, 0, "G"}, {pozycja(54), 0, 0, "G"}};
        for (const auto &w : wiersze)
            wykonaj(QStringLiteral("INSERT INTO JBBILJ (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, ID_BILPOZ, SPOCZ, SKON, FLAG) "
                                   "VALUES (?, ?, ?, '19', '4', ?, ?, ?, ?)"),
                    {idSpraw, kJb, kJst, w.id, w.spocz, w.skon, QString::fromLatin1(w.flag)});
    }
    // The year's row of a dictionary position (0: none).
    int pozycja(int idS)
    {
        // The dictionary number is fixed while the year's ID_BILPOZ is given on saving, so tests
        // name positions by the former. ID_JB 0 restricts the search to common positions, and an
        // empty result turns into 0.
        return wartosc(QStringLiteral("SELECT ID_BILPOZ FROM JBBILPOZ WHERE ID_S_BILPOZ = ? AND ROK = '19' AND ID_JST = ? AND ID_JB = 0"),
                       {idS, kJst})
            .toInt();
    }
    // The column name goes into the SQL text, because a name cannot be bound as a parameter; pass
    // column names written in the code only. A row that does not exist reads as 0, so compare with
    // amounts other than 0.
    double zapisana(int id, const char *pole)
    {
        return wartosc(QStringLiteral("SELECT %1 FROM JBBILJ WHERE IDSPRAW=? AND ID_BILPOZ=?").arg(QLatin1String(pole)), {idSpraw, id})
            .toDouble();
    }
    // Instances are released until none is left, because a test that stopped halfway has not
    // closed its own. Only then is the context pointer taken away, before the base fixture ends.
    void TearDown() override
    {
        while (ParaBil::Instancja())
            ParaBil::Release();
        ParaBil::UstawKontekst(nullptr);
        dmDrukJB::DtmDrukJBZwolnij();
        SzablonyWydrukow::UstawFoldery({});
        SesjaTestowa::TearDown();
    }
    std::unique_ptr<TFrmInpBilJJB> pokaz()
    {
        // The session must be open before Biezaca() is dereferenced on the next line. The check is
        // not a fatal one because ASSERT cannot be used in a function that returns a value; the
        // messages shown explain a failure.
        EXPECT_TRUE(otworz(QStringLiteral("BILJ"))) << komunikaty().join(QLatin1Char('|')).toStdString();
        return pokazany(std::make_unique<TFrmInpBilJJB>(*SesjaSprawozdania::Biezaca()));
    }
    static double kwota(db::MemTable &t, int id, const char *pole)
    {
        return SesjaTestowa::kwota(t, id, pole);
    }
    int idSpraw = 0;
    // The year's own ids of the two positions under fixed assets, not their dictionary numbers 2
    // and 12.
    int wartosci = 0, naleznosci = 0;
};

// Walks the rows by index, so the current record of a table shown in a grid does not move. The odd
// result for a position not found cannot be mistaken for an amount of 0.
double wPamieci(db::MemTable &t, int id, const char *pole)
{
    for (int r = 0; r < t.recordCount(); ++r)
        if (t.rowValue(r, t.fieldByName(QStringLiteral("ID_BILPOZ")).index()).toInt() == id)
            return t.rowValue(r, t.fieldByName(QString::fromLatin1(pole)).index()).toDouble();
    return -999999;
}

} // namespace

// Takes the form from grosze to złote, refuses the next step to thousands, and saves. Rounding is
// a matter of the view: the grid is switched to a calculated table, and what reaches the database
// is the exact amount with a letter for the precision.
TEST_F(FormularzBilansu, TheRoundedViewsAreReadOnlyAndTheSaveWritesThePrecisionLetter)
{
    auto f = pokaz();
    ASSERT_EQ(f->cbxFlag->currentIndex(), 0);
    EXPECT_FALSE(f->GridAktywa->readOnly());
    // "w złotych": asked, then the rounded view summed from the rounded amounts.
    dialogs->answer(ui::Button::Yes);
    // Setting the index from code is not a user's choice, for which Qt has a signal of its own, so
    // the handler is called directly. The answer to its question was queued beforehand.
    f->cbxFlag->setCurrentIndex(1);
    f->cbxFlagChange(1);
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Zaokrąglić wprowadzone wartości w groszach do pełnych złotych?")));
    EXPECT_TRUE(f->GridAktywa->readOnly());
    EXPECT_EQ(f->GridAktywa->dataModel()->dataSet(), f->MemAktywaCalc);
    // 1.5 becomes 2 and 2.49 becomes 2, and the section and the total of assets both show 2 + 2 =
    // 4, in step with the rounded lines the reader sees.
    EXPECT_DOUBLE_EQ(wPamieci(*f->MemAktywaCalc, wartosci, "SPOCZ"), 2);
    EXPECT_DOUBLE_EQ(wPamieci(*f->MemAktywaCalc, naleznosci, "SPOCZ"), 2);
    EXPECT_DOUBLE_EQ(wPamieci(*f->MemAktywaCalc, pozycja(1), "SPOCZ"), 4);
    EXPECT_DOUBLE_EQ(wPamieci(*f->MemAktywaCalc, pozycja(53), "SPOCZ"), 4) << "Suma aktywów";
    EXPECT_DOUBLE_EQ(wPamieci(*f->mtbAktywa, wartosci, "SPOCZ"), 1.5) << "the stored amounts are never rounded";
    // "w tysiącach złotych" from złote: asked again; No keeps złote.
    dialogs->answer(ui::Button::No);
    f->cbxFlag->setCurrentIndex(2);
    f->cbxFlagChange(2);
    // The refused change is taken back in the combo box as well, so that the box and Dokladnosc()
    // keep telling the same.
    EXPECT_EQ(f->cbxFlag->currentIndex(), 1);
    EXPECT_EQ(f->Dokladnosc(), 1);

    // Saved: "RS" stays, the others take "Z".
    ASSERT_TRUE(f->SprawdzIPrzepisz());
    // SprawdzIPrzepisz has only copied the form's rows into the module; this call stores them.
    ASSERT_TRUE(ParaBil::Instancja()->ZapiszWTransakcji(idSpraw, false, klucz(QStringLiteral("BILJ"))))
        << ParaBil::Instancja()->OstatniBlad().toStdString();
    EXPECT_EQ(wartosc(QStringLiteral("SELECT FLAG FROM JBBILJ WHERE IDSPRAW=? AND ID_BILPOZ=?"), {idSpraw, wartosci}).toString(),
              QStringLiteral("RS"));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT FLAG FROM JBBILJ WHERE IDSPRAW=? AND ID_BILPOZ=?"), {idSpraw, naleznosci}).toString(),
              QStringLiteral("Z"));
    // Saved while the rounded view was on, the amount is still 1.5 and not 2.
    EXPECT_DOUBLE_EQ(zapisana(wartosci, "SPOCZ"), 1.5);
    zamknijSesje(f, QStringLiteral("BILJ"));
}

TEST_F(FormularzBilansu, TheWorkbookHoldsBothSidesAndTheRemarks)
{
    // Stored before the form is opened, because the remark block is read when the session loads
    // the report.
    wykonaj(QStringLiteral("INSERT INTO JBUWAGI (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, TYPSPR, IDU, UWAGIA1, UWAGIF1) "
                           "VALUES (?, ?, ?, '19', '4', 'BILJ', 0, 'umorzenie', 12.5)"),
            {idSpraw, kJb, kJst});
    auto f = pokaz();
    f->SzablonXlsx = odczyt_xlsx::szablon();
    QTemporaryDir folder;
    const QString cel = folder.path() + QStringLiteral("/bilans.xlsx");
    // The file name is queued before the export asks for it, and the export returns the path it
    // wrote to.
    dialogs->answerFile(cel);
    EXPECT_EQ(f->Eksportdoxlsx1Click(), cel);
    const QJsonObject wynik = odczyt_xlsx::komorki(cel);
    // The reader puts its failure under "blad", so the message is shown before any missing cell is
    // blamed on the form.
    ASSERT_FALSE(wynik.contains(QStringLiteral("blad"))) << wynik.value(QStringLiteral("blad")).toString().toStdString();
    const QJsonArray arkusze = wynik.value(QStringLiteral("arkusze")).toArray();
    ASSERT_EQ(arkusze.size(), 1);
    const QJsonObject k = wynik.value(QStringLiteral("komorki")).toObject().value(arkusze.at(0).toString()).toObject();
    QStringList teksty;
    QList<double> liczby;
    // Cells are sorted by type and not by address, so the layout may change freely, while an
    // amount written as text would not be found among the numbers.
    for (auto it = k.begin(); it != k.end(); ++it) {
        if (it.value().isString())
            teksty << it.value().toString();
        else if (it.value().isDouble())
            liczby << it.value().toDouble();
    }
    for (const char *t : {"Dokładność", "w groszach", "Aktywa", "Pasywa", "Stan na początek roku", "I. Wartości niematerialne i prawne",
                          "Suma pasywów", "UWAGI", "1. Umorzenie wartości niematerialnych i prawnych", "umorzenie", "Inne uwagi"})
        EXPECT_TRUE(teksty.contains(QString::fromUtf8(t))) << t;
    EXPECT_FALSE(teksty.contains(QStringLiteral("U"))) << "the remark mark column is left out";
    // Amounts from both opening and closing columns, in full precision, and 12.5 from the remark
    // block.
    for (double x : {1.5, 1499.5, 2.49, 12.5})
        EXPECT_TRUE(liczby.contains(x)) << x;
    zamknijSesje(f, QStringLiteral("BILJ"));
}

TEST_F(FormularzBilansu, TheShareColumnsShowTheUnitsShareOfEachAmount)
{
    // The share is replaced, not added, so one row is valid for the unit in each case. Its dates
    // span the whole of 2019.
    const auto udzial = [this](const QVariant &procent) {
        wykonaj(QStringLiteral("DELETE FROM JBDOP WHERE ID_JB=?"), {kJb});
        const auto d = [this](const QDate &x) { return serwer() ? QVariant(x) : QVariant(x.toString(Qt::ISODate)); };
        wykonaj(QStringLiteral("INSERT INTO JBDOP (ID_JB, ID_JST, HISTORIA, DPOCZ, DKON, PROCENTUDZIALU) VALUES (?, ?, 1, ?, ?, ?)"),
                {kJb, kJst, d(QDate(2019, 1, 1)), d(QDate(2019, 12, 31)), procent});
    };
    // The switch is offered only where a share makes a difference: at 50 percent. With 100
    // percent, or with a NULL share, which the typed empty QVariant stands for, the columns would
    // tell nothing new.
    const struct {
        QVariant procent;
        bool przelacznik;
    } przypadki[] = {{50.0, true}, {100.0, false}, {QVariant(QMetaType(QMetaType::Double)), false}};
    // The titles as the grid shows them, left to right.
    const auto tytuly = [](db::DataGrid *g) {
        QStringList t;
        // Columns can be moved, so the visual positions are walked and turned into logical ones;
        // hidden columns are left out.
        QHeaderView *h = g->horizontalHeader();
        for (int v = 0; v < h->count(); ++v)
            if (!g->isColumnHidden(h->logicalIndex(v)))
                t << g->model()->headerData(h->logicalIndex(v), Qt::Horizontal).toString();
        return t;
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.procent.toString().toStdString());
        udzial(p.procent);
        // A new form for each case, opened after the share was stored. A negative columnOf means
        // that the model has no such column.
        auto f = pokaz();
        EXPECT_EQ(f->CheckBoxUP->isVisible(), p.przelacznik);
        EXPECT_LT(f->GridAktywa->dataModel()->columnOf(QStringLiteral("SKONudzial")), 0);
        EXPECT_EQ(tytuly(f->GridAktywa), (QStringList{QStringLiteral("Aktywa"), QStringLiteral("Stan na początek roku"),
                                                      QStringLiteral("Stan na koniec roku"), QStringLiteral("U")}));
        EXPECT_EQ(tytuly(f->GridPasywa), (QStringList{QStringLiteral("Pasywa"), QStringLiteral("Stan na początek roku"),
                                                      QStringLiteral("Stan na koniec roku"), QStringLiteral("U")}));
        if (p.przelacznik) {
            f->CheckBoxUP->setChecked(true);
            EXPECT_GE(f->GridAktywa->dataModel()->columnOf(QStringLiteral("SKONudzial")), 0);
            EXPECT_EQ(tytuly(f->GridAktywa),
                      (QStringList{QStringLiteral("Aktywa"), QStringLiteral("Stan na początek roku"),
                                   QStringLiteral("Udział na początek roku"), QStringLiteral("Stan na koniec roku"),
                                   QStringLiteral("Udział na koniec roku"), QStringLiteral("U")}));
            ASSERT_TRUE(f->mtbAktywa->locate(QStringLiteral("ID_BILPOZ"), wartosci));
            // Half of each amount: 1499.5 gives 749.75 and 1.5 gives 0.75. The shares are exact to
            // the grosz and are not rounded.
            EXPECT_DOUBLE_EQ(f->mtbAktywa->fieldByName(QStringLiteral("SKONudzial")).asFloat(), 749.75);
            EXPECT_DOUBLE_EQ(f->mtbAktywa->fieldByName(QStringLiteral("SPOCZudzial")).asFloat(), 0.75);
        }
        zamknijSesje(f, QStringLiteral("BILJ"));
    }
}

// The mark is worked out when the row is posted, so it is right at once and needs no new load. A
// remark of spaces counts as none: after the first text the mark is "U", and after the blank one
// it is empty again.
TEST_F(FormularzBilansu, ARowsRemarkMarkFollowsItsRemarkAndIsSaved)
{
    auto f = pokaz();
    db::MemTable &a = *f->mtbAktywa;
    ASSERT_TRUE(a.locate(QStringLiteral("ID_BILPOZ"), wartosci));
    for (const auto &[uwaga, znak] : {std::pair{QStringLiteral("do wyjaśnienia"), QStringLiteral("U")},
                                      std::pair{QStringLiteral("   "), QString()}}) {
        a.edit();
        a.fieldByName(QStringLiteral("UWAGI")).setValue(uwaga);
        a.post();
        EXPECT_EQ(a.fieldByName(QStringLiteral("JESTU")).asString(), znak) << uwaga.toStdString();
    }
    // The loop ended with a blank remark, so a real one is put back for the save to store.
    a.edit();
    a.fieldByName(QStringLiteral("UWAGI")).setValue(QStringLiteral("do wyjaśnienia"));
    a.post();
    ASSERT_TRUE(f->SprawdzIPrzepisz());
    ASSERT_TRUE(ParaBil::Instancja()->ZapiszWTransakcji(idSpraw, false, klucz(QStringLiteral("BILJ"))));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT UWAGI FROM JBBILJ WHERE IDSPRAW=? AND ID_BILPOZ=?"), {idSpraw, wartosci}).toString(),
              QStringLiteral("do wyjaśnienia"));
    zamknijSesje(f, QStringLiteral("BILJ"));
}

TEST_F(FormularzBilansu, TheExportOfAllUnitsSavesWhatWasTypedFirst)
{
    auto f = pokaz();
    ASSERT_TRUE(f->mtbAktywa->locate(QStringLiteral("ID_BILPOZ"), naleznosci));
    f->mtbAktywa->edit();
    // Posted in the form's table but not saved by the test: only the export command can bring it
    // into the database.
    f->mtbAktywa->fieldByName(QStringLiteral("SKON")).setAsFloat(777.77);
    f->mtbAktywa->post();
    f->SzablonXlsx = odczyt_xlsx::szablon();
    QTemporaryDir folder;
    const QString cel = folder.path() + QStringLiteral("/wszystkie.xlsx");
    dialogs->answerFile(cel);
    EXPECT_EQ(f->Eksportwszystkichsprawozda1Click(), cel);
    // The export of all units has to save first, otherwise the workbook would hold the old 1499.49
    // for the report on the screen.
    EXPECT_DOUBLE_EQ(zapisana(naleznosci, "SKON"), 777.77);
    const QJsonObject wynik = odczyt_xlsx::komorki(cel);
    ASSERT_FALSE(wynik.contains(QStringLiteral("blad"))) << wynik.value(QStringLiteral("blad")).toString().toStdString();
    QList<double> liczby;
    // Every sheet is searched, so the test does not depend on which one the unit was put on or how
    // it is named.
    for (const QJsonValue &arkusz : wynik.value(QStringLiteral("komorki")).toObject())
        for (const QJsonValue &v : arkusz.toObject())
            if (v.isDouble())
                liczby << v.toDouble();
    EXPECT_TRUE(liczby.contains(777.77));
    // The form shows its own report again.
    ASSERT_TRUE(f->mtbAktywa->locate(QStringLiteral("ID_BILPOZ"), naleznosci));
    EXPECT_DOUBLE_EQ(f->mtbAktywa->fieldByName(QStringLiteral("SKON")).asFloat(), 777.77);
    zamknijSesje(f, QStringLiteral("BILJ"));
}

TEST_F(FormularzBilansu, AReportShownFromTheBufferOffersNeitherTheSumsNorTheRebuild)
{
    auto f = pokaz();
    // isVisibleTo asks whether a button would show within the form, so the answer does not depend
    // on the form's own visibility.
    EXPECT_TRUE(f->btnSumy->isVisibleTo(f.get()));
    EXPECT_FALSE(f->btnPrzelicz->isVisibleTo(f.get())) << "a unit balance sheet is not rebuilt from members";
    // Setting the flag does not touch the buttons; OdswiezStan applies it. The flag is then taken
    // back to show that the sums button returns.
    f->Sterownik().ZBufora = true;
    f->Sterownik().OdswiezStan();
    EXPECT_FALSE(f->btnSumy->isVisibleTo(f.get()));
    EXPECT_FALSE(f->btnPrzelicz->isVisibleTo(f.get()));
    f->Sterownik().ZBufora = false;
    f->Sterownik().OdswiezStan();
    EXPECT_TRUE(f->btnSumy->isVisibleTo(f.get()));
    zamknijSesje(f, QStringLiteral("BILJ"));
}

TEST_F(FormularzBilansu, TheRemarkPageFollowsTheFormOfThePeriod)
{
    auto f = pokaz();
    // One row for each layout of the remark page: how many lines it has, whether they take
    // amounts, and the wording that changed. The number before the field that follows the lines is
    // one more than their count, for example 7 lines and then "8.".
    const struct {
        const char *rok;
        QDate koniec;
        int linii;
        bool kwoty;
        const char *trzecia, *pamiec;
        bool zbiory;   // the print variable "ZbioryBibl": line 5 is shown
    } okresy[] = {
        {"19", QDate(2019, 12, 31), 7, true, "3. Umorzenie pozostałych środków trwałych", "8.", false},
        {"12", QDate(2012, 9, 30), 4, true, "3. Umorzenie pozostałych środków trwałych", "5.", false},
        {"08", QDate(2008, 12, 31), 4, true, "3. Umorzenie pozostałych środków trwałych i wyposażenia", "5.", false},
        {"06", QDate(2006, 12, 31), 5, true, "3. Umorzenie pozostałych środków trwałych i wyposażenia", "6.", true},
        {"05", QDate(2005, 12, 31), 2, false, nullptr, "3.", false},
    };
    for (const auto &o : okresy) {
        SCOPED_TRACE(o.rok);
        // The context is changed under the open form and only the remark page is laid out again;
        // the report itself is not reloaded.
        kontekst.ROK = QString::fromLatin1(o.rok);
        kontekst.DKON = o.koniec;
        f->UstawStroneUwag();
        int widoczne = 0;
        for (int i = 0; i < f->EtykietyUwag.size(); ++i)
            if (!f->EtykietyUwag.at(i)->isHidden()) {
                ++widoczne;
                EXPECT_EQ(f->UwagiF.at(i)->isHidden(), !o.kwoty) << i;
            }
        EXPECT_EQ(widoczne, o.linii);
        // The oldest layout shows two lines, so there is no third to compare and the second is
        // checked instead.
        if (o.trzecia)
            EXPECT_EQ(f->EtykietyUwag.at(2)->text(), QString::fromUtf8(o.trzecia));
        else
            EXPECT_EQ(f->EtykietyUwag.at(1)->text(), QStringLiteral("2. Odpisy aktualizujące należności"));
        EXPECT_EQ(f->EtykietaM1->text(), QString::fromLatin1(o.pamiec));
        QVariant zbiory;
        EXPECT_TRUE(f->ZmiennaWydruku(QStringLiteral("ZbioryBibl"), zbiory));
        EXPECT_EQ(zbiory.toBool(), o.zbiory);
    }
    // The period is put back before the session is closed, so that closing works on the period the
    // report was opened with.
    kontekst.ROK = QStringLiteral("19");
    kontekst.DKON = QDate(2019, 12, 31);
    zamknijSesje(f, QStringLiteral("BILJ"));
}

// A posted amount changes the form; a save (here the one every command that
// writes before it makes) leaves it unchanged, so that closing it then asks
// nothing and writes nothing more; the next amount changes it again.
TEST_F(FormularzBilansu, ASaveLeavesTheFormUnchangedAndClosingItAsksNothing)
{
    auto f = pokaz();
    EXPECT_FALSE(f->Sterownik().Zmieniony());
    ASSERT_TRUE(f->mtbAktywa->locate(QStringLiteral("ID_BILPOZ"), naleznosci));
    f->mtbAktywa->edit();
    f->mtbAktywa->fieldByName(QStringLiteral("SKON")).setAsFloat(1000.5);
    f->mtbAktywa->post();
    EXPECT_TRUE(f->Sterownik().Zmieniony());

    // This one call covers both steps, from the form to the module and on to the database: 1000.5
    // is found stored below, and the mark is gone from the window title.
    f->Sterownik().ZapiszWszystko();
    EXPECT_FALSE(f->Sterownik().Zmieniony()) << "saved, yet still changed";
    EXPECT_FALSE(f->windowTitle().endsWith(QStringLiteral(" *")));
    EXPECT_DOUBLE_EQ(zapisana(naleznosci, "SKON"), 1000.5);

    // A second round on another row, because a form that had stopped noticing changes after its
    // first save would pass everything above.
    ASSERT_TRUE(f->mtbAktywa->locate(QStringLiteral("ID_BILPOZ"), wartosci));
    f->mtbAktywa->edit();
    f->mtbAktywa->fieldByName(QStringLiteral("SKON")).setAsFloat(20.25);
    f->mtbAktywa->post();
    EXPECT_TRUE(f->Sterownik().Zmieniony());
    f->Sterownik().ZapiszWszystko();
    EXPECT_FALSE(f->Sterownik().Zmieniony());

    // Closed: nothing asked, nothing told.
    const QStringList przed = komunikaty();
    // The messages before and after are compared as whole lists, so a question or a notice of any
    // kind would fail the test.
    f->close();
    EXPECT_EQ(komunikaty(), przed);
    EXPECT_DOUBLE_EQ(zapisana(wartosci, "SKON"), 20.25);
    zamknijSesje(f, QStringLiteral("BILJ"));

    // Opened again: unchanged, its caption without the mark.
    auto g = pokaz();
    // The amounts were changed in the earlier session, so this shows that loading them does not
    // itself count as a change.
    EXPECT_FALSE(g->Sterownik().Zmieniony());
    EXPECT_FALSE(g->windowTitle().endsWith(QStringLiteral(" *")));
    zamknijSesje(g, QStringLiteral("BILJ"));
}

namespace {

// A year whose unit balance sheet the new installation's dictionary does not
// hold whole (2011: a few positions of that form without their parents): the
// opener tells so, opens nothing and writes no positions of the year; the
// fourth quarter of 2012 has its form and opens.
TEST_F(FormularzBilansu, AYearWithoutTheFormInTheDictionaryIsToldAndNothingOpens)
{
    int pokazane = 0;
    // Counts the windows and rejects each one at once, so a form opened by mistake ends the wait
    // and is reported by the count.
    okno = [&](QDialog &) {
        ++pokazane;
        return int(QDialog::Rejected);
    };
    kontekst.ROK = QStringLiteral("11");
    kontekst.DPOCZ = QDate(2011, 10, 1);
    kontekst.DKON = QDate(2011, 12, 31);
    InpBilJJB::OtworzSprawozdanie(false, QStringLiteral("BILJ"), 0);
    EXPECT_EQ(komunikaty(), QStringList{QStringLiteral("Słownik pozycji bilansu nie ma pełnego układu bilansu jednostki obowiązującego "
                                                       "na dzień 31.12.2011: bilansu za ten okres nie można sporządzić w programie.")});
    EXPECT_EQ(pokazane, 0);
    // The refusal must come before the year's positions are written; otherwise an incomplete set
    // would stay behind for later use.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBBILPOZ WHERE ROK = '11'")), 0);

    // The texts of the first attempt are dropped, so the check below sees only those of 2012.
    dialogs->clear();
    kontekst.ROK = QStringLiteral("12");
    kontekst.DPOCZ = QDate(2012, 10, 1);
    kontekst.DKON = QDate(2012, 12, 31);
    InpBilJJB::OtworzSprawozdanie(false, QStringLiteral("BILJ"), 0);
    // Only the message about the dictionary is excluded here; opening may show others. That the
    // positions of the year were written, more than 50 of them, proves that the opener went past
    // its check.
    for (const QString &k : komunikaty())
        EXPECT_FALSE(k.startsWith(QStringLiteral("Słownik pozycji bilansu"))) << k.toStdString();
    EXPECT_GT(liczba(QStringLiteral("SELECT COUNT(*) FROM JBBILPOZ WHERE ROK = '12' AND TYPSPR = 'BILJ'")), 50);
}

} // namespace
