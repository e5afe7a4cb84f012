// The input grid of a position-tree report driven by the balance engine: the
// keys (Down/Up over blocked rows, Ctrl+Home/End, Enter, the suppressed
// Ctrl+Delete and Insert, the decimal separator, a blocked row that takes
// nothing) with real key events, and the look of bold and grey cells.
#include "../../framework/BazaTestowa.h"
#include "reports/statements/balance-positions/SiatkaBilansu.h"

#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <gtest/gtest.h>

using bilanse::SiatkaBilansu;
using bilanse::TdtmBilanse;

namespace {

// Six report rows stand over seven dictionary positions, so grid rows 0 to 5 hold 9101 to 9106.
// Rows 0, 3 and 5 are blocked because their positions have children in the dictionary, even 9106,
// whose child has no row here. Rows 1, 2 and 4 are free. The ids and row numbers expected by the
// tests below rest on this layout.
class SiatkaBilansuTest : public BazaTestowa {
protected:
    void SetUp() override
    {
        BazaTestowa::SetUp();
        // Polish formatting makes the comma the decimal separator, which the typing test relies
        // on. The setting is process-wide, so TearDown puts the C locale back.
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        // 9101 (bold) over 9102, 9103; 9104 over 9105; 9106 over 9107, which
        // the report has no row of.
        pozycja(9101, 0, "T");
        pozycja(9102, 9101);
        pozycja(9103, 9101);
        pozycja(9104, 0);
        pozycja(9105, 9104);
        pozycja(9106, 0);
        pozycja(9107, 9106);

        tabela.addField(QStringLiteral("IDD"), db::FieldType::Integer);
        tabela.addField(QStringLiteral("ID_S_SPRPO"), db::FieldType::Integer);
        tabela.addField(QStringLiteral("PREV"), db::FieldType::Currency);
        tabela.addField(QStringLiteral("CURR"), db::FieldType::Currency);
        tabela.addField(QStringLiteral("ROK"), db::FieldType::String, 2);
        tabela.addField(QStringLiteral("KWARTAL"), db::FieldType::String, 1);
        tabela.open();
        int idd = 1;
        // The rows carry year 19 and quarter 4, a period inside the 2011 to 2080 validity that
        // pozycja gives. Amounts start at zero, so an amount that stays zero shows that nothing
        // was written.
        for (int id : {9101, 9102, 9103, 9104, 9105, 9106})
            tabela.appendRecord({idd++, id, 0.0, 0.0, QStringLiteral("19"), QStringLiteral("4")});
        tabela.first();
        // The dictionary rows and the report must both be in place by now. A fatal failure here
        // skips the test body but not TearDown, where siatka is then null and reset() accepts
        // that.
        ASSERT_TRUE(silnik.PrzygotujListy(&tabela, true));

        zrodlo.setDataSet(&tabela);
        siatka = std::make_unique<db::DataGrid>(&zrodlo);
        // With these three hidden, the visible columns are ID_S_SPRPO, PREV and CURR in that
        // order. That makes CURR the last stop for Enter and ID_S_SPRPO the first.
        for (const char *ukryte : {"IDD", "ROK", "KWARTAL"})
            siatka->setColumnHidden(siatka->dataModel()->columnOf(QString::fromLatin1(ukryte)), true);
        obsluga = new SiatkaBilansu(siatka.get(), &silnik);
        siatka->resize(500, 300);
        siatka->show();
        siatka->activateWindow();
        // focusWidget() stays null until a window of the application is active, and klawisz and
        // pisz send their keys there, so the wait comes before any key.
        ASSERT_TRUE(QTest::qWaitForWindowActive(siatka.get()));
        siatka->setFocus();
        naKomorke(1, "PREV");
    }
    void TearDown() override
    {
        obsluga = nullptr;
        siatka.reset();
        QLocale::setDefault(QLocale::c());
        BazaTestowa::TearDown();
    }

    void pozycja(int id, int parent, const char *pogrub = "N")
    {
        // The server storage takes a real date, the other one ISO text, so one INSERT serves both.
        const auto data = [this](const QDate &d) { return serwer() ? QVariant(d) : QVariant(d.toString(Qt::ISODate)); };
        wykonaj(QStringLiteral("INSERT INTO S_SPRPOZ (ID_S_SPRPO, TYPSPR, NAZWA, PARENT, ZASTAP, KOLEJ, DPOCZ, DKON, POGRUB, MNOZNIKSUM) "
                               "VALUES (?, 'ZS', ?, ?, 0, ?, ?, ?, ?, 1)"),
                {id, QStringLiteral("Pozycja %1").arg(id), parent, id, data(QDate(2011, 1, 1)), data(QDate(2080, 12, 31)),
                 QString::fromLatin1(pogrub)});
    }

    static void przetworz()
    {
        // Handling one event can post another, as when a key opens an editor that then takes the
        // focus, so a single pass may not be enough.
        for (int i = 0; i < 6; ++i)
            QCoreApplication::processEvents();
    }
    int kolumna(const char *pole) { return siatka->dataModel()->columnOf(QString::fromLatin1(pole)); }
    void naKomorke(int wiersz, const char *pole)
    {
        siatka->setCurrentIndex(siatka->dataModel()->index(wiersz, kolumna(pole)));
        przetworz();
    }
    static QWidget *fokus() { return QApplication::focusWidget(); }
    void klawisz(int k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(fokus(), Qt::Key(k), m);
        przetworz();
    }
    void pisz(const QString &tekst)
    {
        // The first character can open a cell editor and move the focus into it. Asking for the
        // focus widget anew for each character sends the rest to the editor instead of the grid.
        for (const QChar c : tekst) {
            QTest::keyClicks(fokus(), QString(c));
            przetworz();
        }
    }
    int pozycjaBiezaca() const { return tabela.fieldByName(QStringLiteral("ID_S_SPRPO")).asInteger(); }
    int wiersz() const { return siatka->currentIndex().row(); }
    QString pole() const { return siatka->dataModel()->field(siatka->currentIndex().column())->fieldName(); }
    db::Currency kwota(int id, const char *p)
    {
        // locate moves the table's cursor, which the grid follows, so the record number is put
        // back afterwards. A missing row gives -999, which no expected amount equals.
        const int bylo = tabela.recNo();
        const db::Currency k = tabela.locate(QStringLiteral("ID_S_SPRPO"), id)
                                   ? tabela.fieldByName(QString::fromLatin1(p)).asCurrency()
                                   : db::Currency::fromDouble(-999);
        tabela.setRecNo(bylo);
        return k;
    }

    TdtmBilanse silnik{nullptr, QStringLiteral("JBZS"), QStringLiteral("ZS"), &kontekst};
    db::MemTable tabela;
    db::DataSource zrodlo;
    std::unique_ptr<db::DataGrid> siatka;
    SiatkaBilansu *obsluga = nullptr;
};

} // namespace

TEST_F(SiatkaBilansuTest, DownUpAndCtrlHomeEndPassOverTheBlockedRows)
{
    ASSERT_EQ(pozycjaBiezaca(), 9102);
    const struct {
        int klawisz;
        Qt::KeyboardModifiers shift;
        int pozycja;
    } kroki[] = {
        {Qt::Key_Down, Qt::NoModifier, 9103},
        {Qt::Key_Down, Qt::NoModifier, 9105},     // over the blocked 9104
        {Qt::Key_Down, Qt::NoModifier, 9105},     // only a blocked row below: stays
        {Qt::Key_Up, Qt::NoModifier, 9103},
        {Qt::Key_Up, Qt::NoModifier, 9102},
        {Qt::Key_Up, Qt::NoModifier, 9102},       // the blocked first row is not entered
        {Qt::Key_End, Qt::ControlModifier, 9105}, // the last row is blocked: the one before it
        {Qt::Key_Home, Qt::ControlModifier, 9102},
    };
    // The steps form one walk: each starts where the previous one ended. From row 2 (9103) Down
    // passes row 3 and lands on row 4 (9105); a second Down finds just row 5, which is blocked,
    // and stays.
    for (const auto &k : kroki) {
        klawisz(k.klawisz, k.shift);
        EXPECT_EQ(pozycjaBiezaca(), k.pozycja) << "key " << k.klawisz;
        EXPECT_EQ(obsluga->PozycjaWiersza(wiersz()), k.pozycja) << "the grid follows the cursor";
        EXPECT_EQ(pole(), QStringLiteral("PREV")) << "the column is kept";
    }
    EXPECT_EQ(tabela.recordCount(), 6) << "Down on the last free row appends nothing";
}

TEST_F(SiatkaBilansuTest, EnterSavesAndMovesRightThenToTheNextRowsFirstColumn)
{
    pisz(QStringLiteral("12.5"));
    auto *edytor = qobject_cast<QLineEdit *>(fokus());
    ASSERT_NE(edytor, nullptr);
    EXPECT_EQ(edytor->text(), QStringLiteral("12,5")) << "the full stop becomes the decimal separator";
    klawisz(Qt::Key_Return);
    EXPECT_FALSE(tabela.isEditing()) << "Enter saves the row";
    EXPECT_EQ(kwota(9102, "PREV"), db::Currency::fromDouble(12.5));
    EXPECT_EQ(pozycjaBiezaca(), 9102);
    EXPECT_EQ(pole(), QStringLiteral("CURR"));

    pisz(QStringLiteral("3,25"));
    // This is the keypad Enter, where the step above used Return, so both keys are covered. From
    // CURR it wraps to row 2 and skips the hidden IDD column.
    klawisz(Qt::Key_Enter);   // the last visible column
    EXPECT_EQ(kwota(9102, "CURR"), db::Currency::fromDouble(3.25));
    EXPECT_EQ(pozycjaBiezaca(), 9103);
    EXPECT_EQ(pole(), QStringLiteral("ID_S_SPRPO"));

    // Down saves what was typed before it moves.
    naKomorke(2, "CURR");
    pisz(QStringLiteral("7"));
    klawisz(Qt::Key_Down);
    EXPECT_EQ(kwota(9103, "CURR"), db::Currency::fromDouble(7));
    EXPECT_EQ(pozycjaBiezaca(), 9105);
}

TEST_F(SiatkaBilansuTest, ABlockedRowTakesNothingAndRowsAreNeitherDeletedNorInserted)
{
    naKomorke(3, "CURR");   // 9104, a sum
    ASSERT_EQ(pozycjaBiezaca(), 9104);
    pisz(QStringLiteral("5"));
    klawisz(Qt::Key_F2);
    EXPECT_EQ(qobject_cast<QLineEdit *>(fokus()), nullptr) << "no cell editor on a blocked row";
    EXPECT_FALSE(tabela.isEditing());
    EXPECT_EQ(kwota(9104, "CURR"), db::Currency());

    // Row 1 is free, so it is not the blocking of the row that stops these two keys.
    naKomorke(1, "CURR");
    klawisz(Qt::Key_Delete, Qt::ControlModifier);
    klawisz(Qt::Key_Insert);
    EXPECT_EQ(tabela.recordCount(), 6);
    EXPECT_FALSE(tabela.isEditing());
    EXPECT_TRUE(dialogs->texts().isEmpty()) << "no question about deleting";
}

TEST_F(SiatkaBilansuTest, BoldRowsAndTheGreyAmountsOfBlockedRows)
{
    const struct {
        int wiersz;
        const char *pole;
        bool pogrubiona, szara;
    } komorki[] = {
        {0, "PREV", true, true},           // 9101: bold and a sum
        {0, "ID_S_SPRPO", true, false},    // only the amounts are grey
        {3, "CURR", false, true},          // 9104: a sum, not bold
        {1, "CURR", false, false},
    };
    for (const auto &k : komorki) {
        // A fresh font is not bold and a fresh colour is invalid, so whatever differs afterwards
        // was set by the call. For CURR in row 3 the call returns true with a valid background and
        // a plain font; for CURR in row 1 it returns false with neither set.
        QFont czcionka;
        QColor tlo;
        const bool zmiana = obsluga->UstawWygladKomorki(k.wiersz, QString::fromLatin1(k.pole), czcionka, tlo, false);
        EXPECT_EQ(zmiana, k.pogrubiona || k.szara) << k.wiersz << k.pole;
        EXPECT_EQ(czcionka.bold(), k.pogrubiona) << k.wiersz << k.pole;
        EXPECT_EQ(tlo.isValid(), k.szara) << k.wiersz << k.pole;
    }
}
