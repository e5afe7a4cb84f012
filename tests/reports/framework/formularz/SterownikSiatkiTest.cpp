// The grid controller: cell exit and entry, read-only columns passed over in
// the direction of travel, Enter, typed keys; and the grid view over it.
#include "reports/framework/formularz/SterownikSiatki.h"
#include "reports/framework/formularz/WidokSiatki.h"

#include "core/ScriptedUi.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/DataGrid.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

using db::FieldType;

class SterownikSiatkiTest : public ScriptedUi {
protected:
    db::MemTable t;
    QStringList zdarzenia;

    void SetUp() override
    {
        ScriptedUi::SetUp();
        for (const char *p : {"KOD", "NAZWA", "PAR", "PAR4"})
            t.addField(QString::fromLatin1(p), FieldType::String, 40);
        t.addField(QStringLiteral("R1"), FieldType::Float);
        t.addField(QStringLiteral("R2"), FieldType::Float);
        t.createTable();
        t.appendRecord({"M", "Wydatki", "421", "1", 1.0, 2.0});
        t.appendRecord({"G", "Dochody", "069", "0", 3.0, 4.0});
        t.first();
        t.fieldByName(QStringLiteral("NAZWA")).setReadOnly(true);
    }

    UkladSiatki uklad()
    {
        UkladSiatki u;
        u.dane = &t;
        for (const QString &p : t.fieldNames())
            u.kolumny.append({p, p});
        return u;
    }

    SterownikSiatki sterownik()
    {
        SterownikSiatki s(uklad());
        s.UstawTylkoDoOdczytu(QStringLiteral("KOD"), true);
        s.przyWejsciu = [this](const QString &p) { zdarzenia << QStringLiteral("+") + p; };
        s.przyWyjsciu = [this](const QString &p) {
            zdarzenia << QStringLiteral("-") + p;
            return !(p == QLatin1String("PAR") && t.fieldByName(QStringLiteral("PAR")).asString().isEmpty());
        };
        return s;
    }
};

TEST_F(SterownikSiatkiTest, ReadOnlyColumnsArePassedInTheDirectionOfTravel)
{
    SterownikSiatki s = sterownik();
    EXPECT_EQ(s.pole(), QStringLiteral("PAR"));   // KOD and NAZWA cannot be stood on
    EXPECT_TRUE(s.wPrawo());
    EXPECT_EQ(s.pole(), QStringLiteral("PAR4"));
    EXPECT_TRUE(s.doKolumny(5));
    EXPECT_FALSE(s.wPrawo());                      // nothing beyond
    EXPECT_TRUE(s.wLewo());
    EXPECT_FALSE(s.doKolumny(1, -1));              // NAZWA and KOD to the left: none there
    EXPECT_EQ(s.pole(), QStringLiteral("R1"));
    EXPECT_TRUE(s.doKolumny(1, 1));
    EXPECT_EQ(s.pole(), QStringLiteral("PAR"));
    EXPECT_FALSE(s.wLewo());
    EXPECT_FALSE(s.doKolumny(2));                  // already there: nothing runs
    EXPECT_EQ(zdarzenia, QStringList({"-PAR", "+PAR4", "-PAR4", "+R2", "-R2", "+R1", "-R1", "+PAR"}));

    UkladSiatki u = uklad();
    u.kolumny[3].widoczna = false;                 // a hidden PAR4 is passed over too
    SterownikSiatki ukryta(u);
    ukryta.doKolumny(2);
    EXPECT_TRUE(ukryta.wPrawo());
    EXPECT_EQ(ukryta.pole(), QStringLiteral("R1"));
    t.setReadOnly(true);
    EXPECT_FALSE(SterownikSiatki(uklad()).Dostepna(2));
    t.setReadOnly(false);
}

TEST_F(SterownikSiatkiTest, RefusedExitKeepsTheCell)
{
    SterownikSiatki s = sterownik();
    t.edit();
    t.fieldByName(QStringLiteral("PAR")).clear();
    zdarzenia.clear();
    EXPECT_FALSE(s.wPrawo());
    EXPECT_FALSE(s.wDol());
    EXPECT_FALSE(s.Enter());
    EXPECT_EQ(s.pole(), QStringLiteral("PAR"));
    EXPECT_EQ(t.recNo(), 1);
    EXPECT_EQ(zdarzenia, QStringList({"-PAR", "-PAR", "-PAR"}));
    t.cancel();
}

TEST_F(SterownikSiatkiTest, RowsMoveAndARefusedPostKeepsTheRow)
{
    SterownikSiatki s = sterownik();
    EXPECT_FALSE(s.wGore());
    EXPECT_TRUE(s.wDol());
    EXPECT_EQ(t.recNo(), 2);
    EXPECT_FALSE(s.wDol());                        // last row, no appending
    EXPECT_TRUE(s.wDol(true));
    EXPECT_EQ(t.state(), db::DataSetState::Insert);
    t.cancel();

    t.beforePost = [](db::DataSet &) { throw EAbort(); };
    t.first();
    t.edit();
    t.fieldByName(QStringLiteral("R1")).setAsFloat(9.0);
    EXPECT_FALSE(s.wDol());
    EXPECT_EQ(t.recNo(), 1);
    EXPECT_EQ(t.state(), db::DataSetState::Edit);
    t.beforePost = nullptr;
    EXPECT_TRUE(s.wDol());
    t.first();
    EXPECT_DOUBLE_EQ(t.fieldByName(QStringLiteral("R1")).asFloat(), 9.0);
}

// Rows kept in the order of their codes: a row inserted before the first,
// keyed and posted where the cursor stands, moves to its place with the
// cursor; Down then begins a new row instead of landing on the row that
// follows it, and so it does while the new row is still being inserted.
// Once the person has left the row (Up), Down moves on as ever.
TEST_F(SterownikSiatkiTest, DownAfterANewRowBeginsAnotherWhereverTheOrderPutIt)
{
    db::MemTable w;
    w.addField(QStringLiteral("PAR"), FieldType::String, 3);
    w.addField(QStringLiteral("R1"), FieldType::Float);
    w.addIndex(db::IndexDef{QStringLiteral("PrimIndex"), {QStringLiteral("PAR")}, true, false});
    w.createTable();
    w.setIndexName(QStringLiteral("PrimIndex"));
    w.appendRecord({"069", 1.0});
    w.appendRecord({"421", 2.0});
    UkladSiatki u;
    u.dane = &w;
    u.kolumny = {{QStringLiteral("PAR"), QStringLiteral("PAR")}, {QStringLiteral("R1"), QStringLiteral("R1")}};
    SterownikSiatki s(u);
    const auto nowy = [&](const char *par) {
        w.first();
        w.insert();
        w.fieldByName(QStringLiteral("PAR")).setAsString(QString::fromLatin1(par));
    };

    nowy("300");
    EXPECT_TRUE(s.zapiszWiersz());
    ASSERT_EQ(w.recNo(), 2);                       // between the two
    EXPECT_TRUE(s.wDol(true));
    EXPECT_EQ(w.state(), db::DataSetState::Insert);
    EXPECT_EQ(w.insertPosition(), 3);
    w.cancel();

    nowy("100");                                   // Down while still inserting
    EXPECT_TRUE(s.wDol(true));
    EXPECT_EQ(w.state(), db::DataSetState::Insert);
    EXPECT_EQ(w.recordCount(), 4);
    w.cancel();

    // Left with Up and come back with Down: the next row, no new one.
    ASSERT_EQ(w.fieldByName(QStringLiteral("PAR")).asString(), QStringLiteral("100"));
    EXPECT_TRUE(s.wGore());
    EXPECT_TRUE(s.wDol(true));
    EXPECT_EQ(w.state(), db::DataSetState::Browse);
    EXPECT_TRUE(s.wDol(true));
    EXPECT_EQ(w.state(), db::DataSetState::Browse);
    EXPECT_EQ(w.fieldByName(QStringLiteral("PAR")).asString(), QStringLiteral("300"));
    EXPECT_EQ(w.recordCount(), 4);
}

// The row ended where the cursor stands (Tab out of the last cell, Up on the
// first row): posted after the cell is left and entered again; nothing for a
// row not edited or a new row nothing was typed into; a refused exit or post
// keeps the row in edit.
TEST_F(SterownikSiatkiTest, ARowEndedInPlaceIsPostedOnlyWithSomethingTyped)
{
    SterownikSiatki s = sterownik();
    EXPECT_TRUE(s.wPierwszymWierszu());
    EXPECT_FALSE(s.wOstatniejKolumnie());
    s.doKolumny(5);
    EXPECT_TRUE(s.wOstatniejKolumnie());
    zdarzenia.clear();
    EXPECT_FALSE(s.zapiszWiersz());               // not edited
    EXPECT_TRUE(zdarzenia.isEmpty());

    t.edit();
    t.fieldByName(QStringLiteral("R2")).setAsFloat(7.5);
    EXPECT_TRUE(s.zapiszWiersz());
    EXPECT_EQ(t.state(), db::DataSetState::Browse);
    EXPECT_EQ(t.recNo(), 1);
    EXPECT_DOUBLE_EQ(t.rowValue(0, t.fieldByName(QStringLiteral("R2")).index()).toDouble(), 7.5);
    EXPECT_EQ(zdarzenia, QStringList({"-R2", "+R2"}));

    // A row the checks refuse stays in edit, its amount with it.
    t.beforePost = [](db::DataSet &) { throw EAbort(); };
    t.edit();
    t.fieldByName(QStringLiteral("R2")).setAsFloat(8.0);
    EXPECT_FALSE(s.zapiszWiersz());
    EXPECT_EQ(t.state(), db::DataSetState::Edit);
    EXPECT_DOUBLE_EQ(t.fieldByName(QStringLiteral("R2")).asFloat(), 8.0);
    t.beforePost = nullptr;
    t.cancel();

    // A cell that may not be left keeps the row too.
    t.edit();
    t.fieldByName(QStringLiteral("PAR")).setValue(QString());
    s.doKolumny(2);
    EXPECT_FALSE(s.zapiszWiersz());
    EXPECT_EQ(t.state(), db::DataSetState::Edit);
    t.cancel();

    // A new row: nothing typed, nothing posted.
    t.last();
    EXPECT_FALSE(s.wPierwszymWierszu());
    t.append();
    EXPECT_FALSE(s.zapiszWiersz());
    EXPECT_EQ(t.state(), db::DataSetState::Insert);
    t.fieldByName(QStringLiteral("PAR")).setValue(QStringLiteral("083"));
    EXPECT_TRUE(s.zapiszWiersz());
    EXPECT_EQ(t.state(), db::DataSetState::Browse);
    EXPECT_EQ(t.recordCount(), 3);
    EXPECT_EQ(t.rowValue(2, t.fieldByName(QStringLiteral("PAR")).index()).toString(), QStringLiteral("083"));
}

// Tab from a row's last cell, Shift+Tab from its first: the row posted
// where it stands, then on in the rows or out of the grid, never staying in
// the cell just keyed. A new row keyed hands the keyboard on (never into the
// row the order put after it), and so do a new row nothing was typed into
// and the edge rows; Shift+Tab drops a new row nothing was typed into; a
// refused row stays, its amount with it.
TEST_F(SterownikSiatkiTest, PastTheRowsEdgeCellTheCursorGoesOnInTheRowsOrLeavesTheGrid)
{
    using Z = SterownikSiatki::ZaWierszem;
    enum class Wiersz { Pierwszy, Ostatni, NowyNaKoncu, NowyPrzedPierwszym, NowyPustyNaKoncu };
    const struct Przypadek {
        const char *nazwa;
        Wiersz wiersz;
        bool naprzod, odmowa;
        Z wynik;
        int recNo;                    // where the cursor stands after (0: a new row being inserted)
        const char *pole;             // the column it stands in
        int wierszy;                  // rows stored after
    } przypadki[] = {
        {"Tab, a row followed by another", Wiersz::Pierwszy, true, false, Z::InnyWiersz, 2, "PAR", 2},
        {"Tab, the last row", Wiersz::Ostatni, true, false, Z::PozaSiatke, 2, "R2", 2},
        {"Tab, a new row keyed at the end", Wiersz::NowyNaKoncu, true, false, Z::PozaSiatke, 3, "R2", 3},
        {"Tab, a new row keyed before another", Wiersz::NowyPrzedPierwszym, true, false, Z::PozaSiatke, 1, "R2", 3},
        {"Tab, a new row nothing was typed into", Wiersz::NowyPustyNaKoncu, true, false, Z::PozaSiatke, 0, "R2", 2},
        {"Tab, a row the checks refuse", Wiersz::Pierwszy, true, true, Z::Zostaje, 1, "R2", 2},
        {"Shift+Tab, the first row", Wiersz::Pierwszy, false, false, Z::PozaSiatke, 1, "PAR", 2},
        {"Shift+Tab, a row after another", Wiersz::Ostatni, false, false, Z::InnyWiersz, 1, "R2", 2},
        {"Shift+Tab, a new row keyed", Wiersz::NowyNaKoncu, false, false, Z::InnyWiersz, 2, "R2", 3},
        {"Shift+Tab, a new row nothing was typed into", Wiersz::NowyPustyNaKoncu, false, false, Z::InnyWiersz, 2, "R2", 2},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        if (t.isEditing())
            t.cancel();
        t.emptyTable();
        t.fieldByName(QStringLiteral("NAZWA")).setReadOnly(false);
        t.appendRecord({"M", "Wydatki", "421", "1", 1.0, 2.0});
        t.appendRecord({"G", "Dochody", "069", "0", 3.0, 4.0});
        t.fieldByName(QStringLiteral("NAZWA")).setReadOnly(true);
        SterownikSiatki s = sterownik();
        p.wiersz == Wiersz::Pierwszy || p.wiersz == Wiersz::NowyPrzedPierwszym ? t.first() : t.last();
        s.doKolumny(p.naprzod ? 5 : 2);
        if (p.wiersz == Wiersz::NowyNaKoncu || p.wiersz == Wiersz::NowyPustyNaKoncu)
            t.append();
        else if (p.wiersz == Wiersz::NowyPrzedPierwszym)
            t.insert();
        else
            t.edit();
        if (p.wiersz != Wiersz::NowyPustyNaKoncu)
            t.fieldByName(p.naprzod ? QStringLiteral("R2") : QStringLiteral("PAR")).setValue(p.naprzod ? QVariant(7.5) : QVariant("083"));
        if (p.odmowa)
            t.beforePost = [](db::DataSet &) { throw EAbort(); };
        EXPECT_EQ(s.zaWierszem(p.naprzod), p.wynik);
        t.beforePost = nullptr;
        if (p.recNo == 0) {
            EXPECT_EQ(t.state(), db::DataSetState::Insert);
        } else {
            EXPECT_EQ(t.recNo(), p.recNo);
            EXPECT_EQ(t.state(), p.odmowa ? db::DataSetState::Edit : db::DataSetState::Browse);
        }
        EXPECT_EQ(s.pole(), QLatin1String(p.pole));
        if (p.odmowa)
            EXPECT_DOUBLE_EQ(t.fieldByName(QStringLiteral("R2")).asFloat(), 7.5);
        if (t.isEditing() && (t.state() != db::DataSetState::Insert || !t.modified()))
            t.cancel();
        EXPECT_EQ(t.recordCount(), p.wierszy);
        // What was typed is stored in its row.
        if (p.wiersz != Wiersz::NowyPustyNaKoncu && !p.odmowa) {
            bool jest = false;
            for (int r = 0; r < t.recordCount(); ++r)
                jest = jest || (p.naprzod ? t.rowValue(r, t.fieldByName(QStringLiteral("R2")).index()).toDouble() == 7.5
                                          : t.rowValue(r, t.fieldByName(QStringLiteral("PAR")).index()).toString() == QLatin1String("083"));
            EXPECT_TRUE(jest);
        }
    }
}

TEST_F(SterownikSiatkiTest, EnterGoesRightThenToTheNextRowsFirstCell)
{
    SterownikSiatki s = sterownik();
    s.doKolumny(5);
    zdarzenia.clear();
    EXPECT_TRUE(s.Enter());
    EXPECT_EQ(t.recNo(), 2);
    EXPECT_EQ(s.pole(), QStringLiteral("PAR"));
    EXPECT_EQ(zdarzenia, QStringList({"-R2", "+PAR"}));

    // typed keys: the filter decides, Enter moves
    KontekstFiltra k;
    k.dziesietne = true;
    k.separator = QLatin1Char(',');
    EXPECT_TRUE(s.klawisz('x', k).odrzucony);
    EXPECT_TRUE(s.klawisz(QChar(13), k).odrzucony);
    EXPECT_EQ(s.pole(), QStringLiteral("PAR4"));
    s.doKolumny(4);
    EXPECT_EQ(s.klawisz('.', k).znak, QChar(','));
}

TEST_F(SterownikSiatkiTest, GridViewMovesThroughTheController)
{
    db::DataSource zrodlo(nullptr, &t);
    db::DataGrid siatka(&zrodlo);
    siatka.resize(600, 200);
    SterownikSiatki s = sterownik();
    auto *widok = new WidokSiatki(&siatka, s);
    widok->kontekst = [] {
        KontekstFiltra k;
        k.separator = QLatin1Char(',');
        return k;
    };
    siatka.show();
    EXPECT_EQ(siatka.currentIndex().column(), 2);

    QKeyEvent prawo(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(&siatka, &prawo);
    EXPECT_EQ(siatka.currentIndex().column(), 3);
    QKeyEvent dol(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(&siatka, &dol);
    EXPECT_EQ(siatka.currentIndex().row(), 1);
    EXPECT_EQ(t.recNo(), 2);

    // a click on a cell of the row is asked of the controller once the view
    // has finished with it: a read-only one keeps the cursor, another one takes it
    siatka.setCurrentIndex(siatka.model()->index(1, 1));
    QCoreApplication::processEvents();
    EXPECT_EQ(siatka.currentIndex().column(), 3);
    siatka.setCurrentIndex(siatka.model()->index(1, 5));
    QCoreApplication::processEvents();
    EXPECT_EQ(s.pole(), QStringLiteral("R2"));
    EXPECT_EQ(siatka.currentIndex().column(), 5);

    // a letter typed into an amount column goes on to the cell's text (the
    // field reads or refuses it), never dropped without a word
    s.doKolumny(4);
    widok->Synchronizuj();
    QKeyEvent litera(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(&siatka, &litera);
    auto *edytor = siatka.findChild<QLineEdit *>();
    ASSERT_TRUE(edytor);
    EXPECT_EQ(edytor->text(), QStringLiteral("a"));
    EXPECT_DOUBLE_EQ(t.fieldByName(QStringLiteral("R1")).asFloat(), 3.0);
}

} // namespace
