// The two forms over a report session on both storages: the template of each
// print variant, the rounded views (the fund statement's pages they leave,
// the profit and loss account's rounded rows), and the workbook read back.
#include "../../framework/formularz/OdczytXlsx.h"
#include "SesjaZSFJ.h"

#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/statements/FormularzZestawienia.h"
#include "reports/statements/profit-loss-fund/InpFJJB.h"
#include "reports/statements/profit-loss-fund/InpZSJB.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Adds a reading of tab captions to the session fixture; the session, the dialogs and the two
// report modules come from SesjaZSFJ.
class FormularzZSFJ : public SesjaZSFJ {
protected:
    static QStringList widoczneStrony(const QTabWidget *t)
    {
        // count() includes hidden tabs as well, so each one is asked for its visibility; the
        // captions keep the tab order.
        QStringList s;
        for (int i = 0; i < t->count(); ++i)
            if (t->isTabVisible(i))
                s << t->tabText(i);
        return s;
    }
};

} // namespace

TEST(SzablonyZSFJ, EachPrintVariantHasItsTemplate)
{
    struct Wariant {
        bool zaokraglone, zData, epodpis;
        const char *plik;
    } warianty[] = {
        {false, false, false, "jb_frSprZS.frf"},   {false, true, false, "jb_frSprZSa.frf"},
        {true, false, false, "jb_frSprZS_1.frf"},  {true, true, false, "jb_frSprZS_1a.frf"},
        {false, false, true, "jb_frSprZS_epodpis.frf"}, {true, true, true, "jb_frSprZS_1a_epodpis.frf"},
    };
    for (const Wariant &w : warianty)
        EXPECT_EQ(zsfj::PlikSzablonu(QStringLiteral("jb_frSprZS"), w.zaokraglone, w.zData, w.epodpis), QString::fromLatin1(w.plik));
}

TEST_F(FormularzZSFJ, TheProfitAndLossWorkbookHoldsTheRowsAndTheRemarks)
{
    TdtmSprawJB_ZS *m = otworzZS();
    ASSERT_TRUE(m);
    auto f = pokazany(std::make_unique<TFrmInpZSJB>(*SesjaSprawozdania::Biezaca()));
    f->SzablonXlsx = odczyt_xlsx::szablon();
    // Recalculation has to run before the amount is typed: only position 414 is entered, yet line
    // A is expected to hold 1234.5 too.
    m->PrzeliczanieWstrzymane = false;
    wpisz(*m->MemZS, 414, "CURR", 1234.5);
    m->MemUwagi->open();
    // The remarks may already have their row. A new one is appended, with its IDU, only when the
    // table is empty; otherwise the existing row is edited.
    if (m->MemUwagi->isEmpty()) {
        m->MemUwagi->append();
        m->MemUwagi->fieldByName(QStringLiteral("IDU")).setValue(1);
    } else {
        m->MemUwagi->edit();
    }
    m->MemUwagi->fieldByName(QStringLiteral("UwagiM1")).setValue(QStringLiteral("Zmiana zasad wyceny."));
    m->MemUwagi->post();
    QTemporaryDir folder;
    const QString plik = folder.path() + QStringLiteral("/zs.xlsx");
    // The answer to the file dialog has to be waiting before the export asks for a path; the
    // export then returns that same path.
    dialogs->answerFile(plik);
    ASSERT_EQ(f->EksportXlsx(), plik);
    const QJsonObject w = odczyt_xlsx::komorki(plik);
    ASSERT_FALSE(w.contains(QStringLiteral("blad"))) << w.value(QStringLiteral("blad")).toString().toStdString();
    const QJsonArray arkusze = w.value(QStringLiteral("arkusze")).toArray();
    ASSERT_EQ(arkusze.size(), 1);
    const QJsonObject k = w.value(QStringLiteral("komorki")).toObject().value(arkusze.at(0).toString()).toObject();
    // The metadata block, the representation, the titles and the rows in their order.
    QMap<QString, QString> tekst;
    QMap<QString, double> liczba;
    for (auto it = k.begin(); it != k.end(); ++it) {
        tekst.insert(it.key(), it.value().toVariant().toString());
        liczba.insert(it.key(), it.value().toDouble());
    }
    EXPECT_EQ(tekst.value(QStringLiteral("A8")), QStringLiteral("Dokładność")) << QJsonDocument(k).toJson().toStdString();
    EXPECT_EQ(tekst.value(QStringLiteral("B8")), QStringLiteral("(EDYCJA DANYCH) w groszach"));
    // The title row is found by its text, so the checks don't depend on how many metadata rows
    // precede it. key() returns an empty string when no cell matches, hence the assertion.
    const QString tytul = tekst.key(QStringLiteral("Pozycja"));
    ASSERT_FALSE(tytul.isEmpty());
    // Dropping the one-letter column leaves the row number, so "A12" would give 12. All the later
    // addresses count from this row.
    const int n = tytul.mid(1).toInt();
    EXPECT_EQ(tekst.value(QStringLiteral("B%1").arg(n)), QStringLiteral("poprzedniego"));
    EXPECT_EQ(tekst.value(QStringLiteral("C%1").arg(n)), QStringLiteral("bieżącego"));
    EXPECT_TRUE(tekst.value(QStringLiteral("A%1").arg(n + 1)).startsWith(QStringLiteral("A. Przychody netto")));
    EXPECT_DOUBLE_EQ(liczba.value(QStringLiteral("C%1").arg(n + 1)), 1234.5);   // line A, summed
    EXPECT_DOUBLE_EQ(liczba.value(QStringLiteral("C%1").arg(n + 2)), 1234.5);   // line A.I, typed
    // The remarks heading at n + 39 leaves the 38 rows from n + 1 to n + 38 for the statement's
    // lines.
    EXPECT_EQ(tekst.value(QStringLiteral("A%1").arg(n + 39)), QStringLiteral("UWAGI"));
    EXPECT_EQ(tekst.value(QStringLiteral("A%1").arg(n + 40)), zsfj::EtykietaUwag());
    EXPECT_EQ(tekst.value(QStringLiteral("B%1").arg(n + 40)), QStringLiteral("Zmiana zasad wyceny."));
    // The form was built on the current session, so it is destroyed before that session is closed.
    f.reset();
    zamknij(QStringLiteral("ZS"));
}

TEST_F(FormularzZSFJ, TheFundStatementsRoundedViewLeavesOnlyItsPageAndTheRemarks)
{
    TdtmSprawJB_FJ *m = otworzFJ();
    ASSERT_TRUE(m);
    auto f = pokazany(std::make_unique<TFrmInpFJJB>(*SesjaSprawozdania::Biezaca()));
    EXPECT_EQ(widoczneStrony(f->FJPageControl), (QStringList{QStringLiteral("Całość"), QStringLiteral("Uwagi")}));
    // Disabled when the form opens, whereas coming back to index 0 at the end of the test finds it
    // enabled.
    EXPECT_FALSE(f->MultiTabCB->isEnabled());
    // The two amounts lie on either side of half a thousand: 12499.99 goes down to 12000 and 12500
    // goes up to 13000. Rounding half to even would give 12000 for both.
    wpisz(*m->MemFJ, 412, "CURR", 12499.99);
    wpisz(*m->MemFJ, 383, "CURR", 12500);
    f->RoundCombo->setCurrentIndex(2);
    f->RoundComboChange(2);
    EXPECT_EQ(widoczneStrony(f->FJPageControl),
              (QStringList{QStringLiteral("Całość - zaokrąglenia"), QStringLiteral("Uwagi")}));
    EXPECT_DOUBLE_EQ(kwota(*m->MemFJR, 412, "CURR"), 12000);
    EXPECT_DOUBLE_EQ(kwota(*m->MemFJR, 383, "CURR"), 13000);
    // The rounded subtotal is the sum of the rounded items.
    EXPECT_DOUBLE_EQ(kwota(*m->MemFJR, 382, "CURR"), 13000);
    // Rounding writes to the copy in MemFJR; the typed table keeps its exact amount.
    EXPECT_DOUBLE_EQ(kwota(*m->MemFJ, 383, "CURR"), 12500);
    // The arguments choose only the date and the signature. The "_1" comes from the view now
    // shown, so this check must precede the return to index 0.
    EXPECT_EQ(f->WczytajSzablonWydruku(true, false), QStringLiteral("jb_frSprFJ_1a.frf"));
    f->RoundCombo->setCurrentIndex(0);
    f->RoundComboChange(0);
    EXPECT_EQ(widoczneStrony(f->FJPageControl), (QStringList{QStringLiteral("Całość"), QStringLiteral("Uwagi")}));
    EXPECT_TRUE(f->MultiTabCB->isEnabled());
    f.reset();
    zamknij(QStringLiteral("FJ"));
}

TEST_F(FormularzZSFJ, TheProfitAndLossRoundedViewsOfTheShownFormHoldEveryLine)
{
    // The form makes the names read-only; the rounded copy is still filled
    // (it once failed on the first name, leaving an empty grid and printout).
    TdtmSprawJB_ZS *m = otworzZS();
    ASSERT_TRUE(m);
    auto f = pokazany(std::make_unique<TFrmInpZSJB>(*SesjaSprawozdania::Biezaca()));
    m->PrzeliczanieWstrzymane = false;
    wpisz(*m->MemZS, 414, "CURR", 1234.5);
    wpisz(*m->MemZS, 415, "CURR", 12499.99);
    // Index 1 rounds to whole units and index 2 to thousands: 1234.5 becomes 1235 and then 1000,
    // 12499.99 becomes 12500 and then 12000.
    const struct {
        int indeks;
        double a1, a2;
    } widoki[] = {{1, 1235, 12500}, {2, 1000, 12000}};
    for (const auto &w : widoki) {
        SCOPED_TRACE(w.indeks);
        // Cleared on each pass, so that a message found below belongs to this change of view.
        dialogs->clear();
        f->RoundCombo->setCurrentIndex(w.indeks);
        f->RoundComboChange(w.indeks);
        EXPECT_TRUE(komunikaty().isEmpty()) << komunikaty().join(QLatin1Char('|')).toStdString();
        // The grid is switched to the rounded table instead of having its own rows rewritten.
        EXPECT_EQ(f->GridZS->dataModel()->dataSet(), m->MemZSR);
        EXPECT_EQ(m->MemZSR->recordCount(), m->MemZS->recordCount());
        EXPECT_DOUBLE_EQ(kwota(*m->MemZSR, 414, "CURR"), w.a1);
        EXPECT_DOUBLE_EQ(kwota(*m->MemZSR, 415, "CURR"), w.a2);
        // This compares the rows the two tables currently stand on, so it relies on both cursors
        // being at the same line.
        EXPECT_EQ(m->MemZSR->fieldByName(QStringLiteral("NAZWA")).asString(),
                  m->MemZS->fieldByName(QStringLiteral("NAZWA")).asString());
    }
    EXPECT_DOUBLE_EQ(kwota(*m->MemZS, 414, "CURR"), 1234.5) << "the typed amounts are never rounded";
    f.reset();
    zamknij(QStringLiteral("ZS"));
}

TEST_F(FormularzZSFJ, TheIncreasesPageOfTheShownFormTakesOwnRowsAndUpLeadsToTheLinesAbove)
{
    TdtmSprawJB_FJ *m = otworzFJ();
    ASSERT_TRUE(m);
    auto f = pokazany(std::make_unique<TFrmInpFJJB>(*SesjaSprawozdania::Biezaca()));
    f->MultiTabCB->setEnabled(true);
    // setChecked() does not emit clicked(), so the click handler is called directly, after the new
    // state is set.
    f->MultiTabCB->setChecked(true);
    f->MultiTabCBClick();
    // The page is made current before its change handler runs, as the handler receives no page
    // argument.
    f->FJPageControl->setCurrentWidget(f->TabZwiekszenia);
    f->FJPageControlChange();
    db::MemTable &wlasne = *m->MemFJZI;
    wlasne.append();
    wlasne.fieldByName(QStringLiteral("NAZWA")).setValue(QStringLiteral("Darowizna"));
    wlasne.fieldByName(QStringLiteral("CURR")).setAsFloat(10);
    wlasne.post();
    ASSERT_EQ(wlasne.recordCount(), 1);
    // The row reached the report although the form shows the lines' names read-only
    // (the copy once failed on the name, and so did every edit on these pages).
    ASSERT_TRUE(m->MemFJ->locate(QStringLiteral("NAZWA"), QStringLiteral("Darowizna")));
    EXPECT_DOUBLE_EQ(m->MemFJ->fieldByName(QStringLiteral("CURR")).asFloat(), 10);
    // An own row carries -1 as its position, so it cannot be told apart by number; that is why it
    // was located by name above.
    EXPECT_EQ(m->MemFJ->fieldByName(QStringLiteral("ID_S_SPRPO")).asInteger(), -1);
    EXPECT_TRUE(m->MemFJ->fieldByName(QStringLiteral("NAZWA")).readOnly()) << "the lines' names stay read-only";
    // The ordinary increases have a table of their own on this page, and an amount typed there
    // must reach the same position of the full statement.
    wpisz(*m->MemFJZ, 384, "CURR", 50.5);
    EXPECT_DOUBLE_EQ(kwota(*m->MemFJ, 384, "CURR"), 50.5);
    // Names the field under the grid's current column, or gives an empty string when the column
    // has no field.
    const auto pole = [](const db::DataGrid *g) {
        const db::Field *p = g->dataModel()->field(g->currentIndex().column());
        return p ? p->fieldName() : QString();
    };
    // From the own row's name (typed there) to the last increase's first amount
    // (the lines' names are fixed); from an amount to the same amount.
    const struct {
        // The underscore is needed because "do" is a C++ keyword.
        const char *z, *do_;
    } przypadki[] = {{"NAZWA", "PREV"}, {"CURR", "CURR"}};
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.z);
        wlasne.first();
        // Up has to be pressed in the top row to leave the grid. Here row 0 is also the only own
        // row, as asserted above.
        f->GridFJZI->setCurrentIndex(f->GridFJZI->model()->index(0, f->GridFJZI->dataModel()->columnOf(QString::fromLatin1(p.z))));
        QTest::keyClick(f->GridFJZI, Qt::Key_Up);
        EXPECT_EQ(pole(f->GridFJZ), QString::fromLatin1(p.do_));
        // The cursor must land on the last row of the grid above, the one directly over the own
        // rows.
        EXPECT_EQ(f->GridFJZ->currentIndex().row(), m->MemFJZ->recordCount() - 1);
    }
    f.reset();
    zamknij(QStringLiteral("FJ"));
}

TEST_F(FormularzZSFJ, AUnitIsOfferedTheCarryOverButNotTheGroupSums)
{
    // Both forms share their buttons; a unit that is not a group may take
    // last year's amounts, and a click on the group sums asks nothing.
    auto sprawdz = [this](TFrmInpJB &f, QAbstractButton *bo, QAbstractButton *grupSum, const std::function<void()> &kliknij) {
        EXPECT_TRUE(bo->isVisibleTo(&f));
        EXPECT_TRUE(bo->isEnabled());
        EXPECT_TRUE(grupSum->isVisibleTo(&f));
        EXPECT_FALSE(grupSum->isEnabled());
        // Counted before and after, because opening the form may already have left messages.
        const int przed = komunikaty().size();
        kliknij();
        EXPECT_EQ(komunikaty().size(), przed);
    };
    ASSERT_TRUE(otworzZS());
    auto zs = pokazany(std::make_unique<TFrmInpZSJB>(*SesjaSprawozdania::Biezaca()));
    // The handler is called directly, since a disabled button would not pass a click on; it must
    // stay silent by itself.
    sprawdz(*zs, zs->btnImpPopRok, zs->btnGrupSum, [&zs] { zs->btnGrupSumClick(); });
    // The first form and its session are closed completely before the other type is opened.
    zs.reset();
    zamknij(QStringLiteral("ZS"));
    ASSERT_TRUE(otworzFJ());
    auto fj = pokazany(std::make_unique<TFrmInpFJJB>(*SesjaSprawozdania::Biezaca()));
    sprawdz(*fj, fj->btnImpPopRok, fj->BtnGrupSum, [&fj] { fj->BtnGrupSumClick(); });
    fj.reset();
    zamknij(QStringLiteral("FJ"));
}
