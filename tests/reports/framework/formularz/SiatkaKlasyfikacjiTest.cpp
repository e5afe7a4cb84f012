// The classification checks on a grid: the lookup list over the cell, the
// refused post, and the form helpers around the report's fields.
#include "reports/framework/formularz/KontrolaKlasyfikacji.h"
#include "reports/framework/formularz/ListaKlasyfikacji.h"
#include "reports/framework/formularz/uRTUtilsJB_Formularz.h"

#include "core/ScriptedUi.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/DataGrid.h"

#include <QLineEdit>

namespace {

using db::FieldType;

// Tests the classification helpers against a real data grid and memory tables: picking a code from
// a list laid over the cell, refusing a row with a wrong code, typing a paragraph by row code, and
// moving between fields with Enter. The fixture fills two small dictionaries, parw and parw4, and
// hands their addresses over in slowniki, from which each test builds its KontrolaKlasyfikacji.
// The rows under test are in wiersze, which starts on its first row.
class SiatkaKlasyfikacjiTest : public ScriptedUi {
protected:
    db::MemTable parw, parw4, wiersze;
    SlownikiKlasyfikacjiWierszy slowniki;

    void SetUp() override
    {
        ScriptedUi::SetUp();
        // Both dictionaries have the same shape, a code and a name, and differ only in the code
        // field and its values.
        for (auto [t, pole, kody] : {std::tuple{&parw, "PAR", QStringList{"421", "430"}},
                                     std::tuple{&parw4, "PAR4", QStringList{"0", "1"}}}) {
            t->addField(QString::fromLatin1(pole), FieldType::String, 3);
            t->addField(QStringLiteral("NAZWA"), FieldType::String, 40);
            t->createTable();
            for (const QString &k : kody)
                t->appendRecord({k, QStringLiteral("Nazwa ") + k});
        }
        // The table's object name matters: TblWydatki is paired with the grid named GridWydatki.
        wiersze.setObjectName(QStringLiteral("TblWydatki"));
        for (const char *p : {"KOD", "PAR", "PAR4"})
            wiersze.addField(QString::fromLatin1(p), FieldType::String, 3);
        wiersze.addField(QStringLiteral("R1"), FieldType::Float);
        wiersze.createTable();
        wiersze.appendRecord({"M", "421", "1", 5.0});
        // The G row has no paragraph at all, so a later test can see one being filled in.
        wiersze.appendRecord({"G", QVariant(), QVariant(), 6.0});
        wiersze.first();
        slowniki.S_PARW = &parw;
        slowniki.S_PARW4 = &parw4;
    }
};

TEST_F(SiatkaKlasyfikacjiTest, LookupListOpensOverTheCellAndWritesTheChoice)
{
    QWidget okno;
    db::DataSource zrodlo(nullptr, &wiersze);
    auto *siatka = new db::DataGrid(&zrodlo, &okno);
    siatka->setObjectName(QStringLiteral("GridWydatki"));
    auto *lista = new ListaKlasyfikacji(&okno);
    okno.resize(500, 300);
    siatka->resize(480, 200);
    // The window must be shown: a child of a hidden window never reports itself visible, and the
    // cell's position is read below.
    okno.show();
    KontrolaKlasyfikacji k(slowniki, true);

    siatka->setCurrentIndex(siatka->model()->index(0, 1));
    // With the flag false the call returns false and leaves the list closed, even on a
    // classification column.
    EXPECT_FALSE(uRTUtilsJB::UstawKlasyfikacjeKolumny(k, siatka, lista, false, QStringLiteral("W")));
    EXPECT_FALSE(lista->isVisible());
    EXPECT_TRUE(uRTUtilsJB::UstawKlasyfikacjeKolumny(k, siatka, lista, true, QStringLiteral("W")));
    EXPECT_TRUE(lista->isVisible());
    EXPECT_EQ(lista->count(), 2);
    // An entry is the code, two spaces and the name, and the list opens on the code already in the
    // cell.
    EXPECT_EQ(lista->currentText(), QStringLiteral("421  Nazwa 421"));
    EXPECT_EQ(lista->pole(), QStringLiteral("PAR"));
    // The cell's corner is in viewport coordinates, so it is mapped to the grid and then moved by
    // the grid's position in the window, the list's parent. The list sits 2 pixels in from that
    // corner.
    EXPECT_EQ(lista->geometry().topLeft(), siatka->pos() + siatka->viewport()->mapTo(siatka, siatka->visualRect(siatka->currentIndex()).topLeft()) + QPoint(2, 2));
    lista->setCurrentIndex(1);
    // Setting the index in code is not a user's choice, so the signal is emitted by hand.
    emit lista->activated(1);
    EXPECT_EQ(wiersze.fieldByName(QStringLiteral("PAR")).asString(), QStringLiteral("430"));
    // The choice only edits the row; posting it is left to the caller.
    EXPECT_EQ(wiersze.state(), db::DataSetState::Edit);
    wiersze.post();

    EXPECT_EQ(uRTUtilsJB::SiatkaDlaTabeli(&okno, wiersze), siatka);
    wiersze.setObjectName(QStringLiteral("TblInne"));
    EXPECT_EQ(uRTUtilsJB::SiatkaDlaTabeli(&okno, wiersze), nullptr);
}

TEST_F(SiatkaKlasyfikacjiTest, RefusedRowRaisesTheSilentAbortAndGoesToTheFirstColumn)
{
    db::DataSource zrodlo(nullptr, &wiersze);
    db::DataGrid siatka(&zrodlo);
    KontrolaKlasyfikacji k(slowniki, true);
    // Throwing from beforePost is what stops the row from being written.
    wiersze.beforePost = [&](db::DataSet &d) { uRTUtilsJB::SprawdzParagrafWiersza(k, d, true, &siatka); };
    siatka.show();
    siatka.setCurrentIndex(siatka.model()->index(0, 3));
    wiersze.edit();
    // The dictionary parw4 holds only 0 and 1, so 7 has to be refused.
    wiersze.fieldByName(QStringLiteral("PAR4")).setAsString(QStringLiteral("7"));
    EXPECT_THROW(wiersze.post(), EAbort);
    // Column 1 is PAR, where the classification starts; column 0 is KOD. The grid began on column
    // 3, so the move is visible.
    EXPECT_EQ(siatka.currentIndex().column(), 1);
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Niepełne dane\r- błędna podziałka klasyfikacyjna -\rpopraw")});
    // The refused row is still being edited, so it can be corrected and posted again without
    // another edit().
    wiersze.fieldByName(QStringLiteral("PAR4")).setAsString(QStringLiteral("0"));
    wiersze.post();
    EXPECT_EQ(wiersze.fieldByName(QStringLiteral("PAR4")).asString(), QStringLiteral("0"));
}

TEST_F(SiatkaKlasyfikacjiTest, ParagraphTypedForACode)
{
    // The table stands on row M, yet the value goes to the row with code G, trimmed of its spaces.
    uRTUtilsJB::WpiszParagrafDlaKodu(wiersze, QStringLiteral(" 069 "), QStringLiteral("G"));
    EXPECT_EQ(wiersze.fieldByName(QStringLiteral("KOD")).asString(), QStringLiteral("G"));
    EXPECT_EQ(wiersze.fieldByName(QStringLiteral("PAR")).asString(), QStringLiteral("069"));
    EXPECT_EQ(wiersze.state(), db::DataSetState::Browse);
    // Three calls that must change nothing: text that is not a number, a code no row has, and a
    // read-only table. Afterwards M still holds 421 and G holds 069.
    uRTUtilsJB::WpiszParagrafDlaKodu(wiersze, QStringLiteral("6x"), QStringLiteral("G"));
    uRTUtilsJB::WpiszParagrafDlaKodu(wiersze, QStringLiteral("1"), QStringLiteral("Z"));
    wiersze.setReadOnly(true);
    uRTUtilsJB::WpiszParagrafDlaKodu(wiersze, QStringLiteral("2"), QStringLiteral("M"));
    wiersze.setReadOnly(false);
    wiersze.first();
    EXPECT_EQ(wiersze.fieldByName(QStringLiteral("PAR")).asString(), QStringLiteral("421"));
    wiersze.last();
    EXPECT_EQ(wiersze.fieldByName(QStringLiteral("PAR")).asString(), QStringLiteral("069"));
}

TEST_F(SiatkaKlasyfikacjiTest, EnterMovesToTheNextFieldUntilTheLast)
{
    QWidget okno;
    auto *a = new QLineEdit(&okno);
    a->setObjectName(QStringLiteral("Ed_A"));
    auto *b = new QLineEdit(&okno);
    b->setObjectName(QStringLiteral("Ed_B"));
    auto *inne = new QLineEdit(&okno);
    inne->setObjectName(QStringLiteral("Inne"));
    okno.show();
    a->setFocus();
    // The key is passed by reference and set to 0 once handled, so the form will not act on it
    // again.
    int klawisz = Qt::Key_Return;
    uRTUtilsJB::EnterNaNastepnePole(&okno, b, klawisz);
    EXPECT_EQ(klawisz, 0);
    // The window's own focusWidget is asked because it does not depend on the window being active
    // on the desktop.
    EXPECT_EQ(okno.focusWidget(), b);
    // On the field given as the last one, Enter keeps the focus in place and tells the user so.
    klawisz = Qt::Key_Return;
    uRTUtilsJB::EnterNaNastepnePole(&okno, b, klawisz);
    EXPECT_EQ(okno.focusWidget(), b);
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("To już ostatnie pole sprawozdania.")});
    inne->setFocus();
    klawisz = Qt::Key_Return;
    uRTUtilsJB::EnterNaNastepnePole(&okno, b, klawisz);
    EXPECT_EQ(klawisz, int(Qt::Key_Return));   // not a report field: left alone
}

} // namespace
