// The largest amounts every amount cell of every report form holds, typed
// at the keyboard: every form the types declare with a launcher, opened from
// the main window as a new report (in 2019 Q4, or where its launcher is on);
// in each, every amount cell of its own
// (an edit "Ed_...") and every amount column of its grids (on one row that
// takes typing, a new row where the person adds rows), on all of its pages.
// A cell's largest amounts are those of its range (the largest with grosze
// ",99" and ",01", and the limit itself), or, where its field sets none, the
// largest a double holds to the grosz (9 999 999 999 999,99). Each is typed
// over what the cell shows and written with Enter: no message may come, the
// field holds the amount to the grosz and the cell shows its digits. Then
// "1e5" is typed there: the field holds 100 000. Where a form keeps the
// cursor on a new row's codes until they are given, they are typed first:
// the codes of the types' test companion (support/PrzykladyTypow.h).
#include "WszystkieFormularze.h"
#include "../reports/przyklady-typow/PrzykladyWszystkichTypow.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/dbui/DataSetModel.h"
#include "platform/dbui/FieldBinder.h"

#include <QLineEdit>
#include <cmath>

namespace {

using namespace wszystkie_formularze;

// The launchers whose forms are not opened here, with why.
const struct {
    const char *launcher;
    const char *powod;
} kPominiete[] = {
    {"BtnInpRb31", "a report of a plan row of its own"},
};

bool pominiety(const QString &launcher)
{
    return std::any_of(std::begin(kPominiete), std::end(kPominiete),
                       [&](const auto &p) { return launcher == QLatin1String(p.launcher); });
}

bool kwota(const db::Field &f)
{
    return f.dataType() == db::FieldType::Float || f.dataType() == db::FieldType::Currency;
}

// The amounts of the field's range at its largest, as typed ("99999999999,99").
QStringList najwieksze(const db::Field &f)
{
    const bool grosze = f.editFormat().contains(QLatin1Char('.')) || f.displayFormat().contains(QLatin1Char('.'));
    // Without a range of its own: the largest amount a double holds to the grosz.
    const double granica = f.maxValue().isValid() ? f.maxValue().toDouble() : grosze ? 1e13 : 1e15;
    const auto tekst = [](double zl, int gr) {
        return QString::number(zl, 'f', 0) + QLatin1Char(',') + QStringLiteral("%1").arg(gr, 2, 10, QLatin1Char('0'));
    };
    const double calych = std::floor(granica) - 1;
    if (!grosze)
        return {QString::number(calych, 'f', 0)};
    QStringList t{tekst(calych, 99), tekst(calych, 1)};
    // A range of its own: its limit is in range too.
    if (f.maxValue().isValid() && granica == std::floor(granica))
        t << tekst(granica, 0);
    return t;
}

// An amount written with an exponent, as a calculator or a spreadsheet shows
// it: "1e5" is 100 000 wherever the field's range holds it (a letter dropped
// on the way would leave 15).
const QString kWykladnicza = QStringLiteral("1e5");
bool miesciWykladnicza(const db::Field &f)
{
    return !f.maxValue().isValid() || f.maxValue().toDouble() >= 1e5;
}

// The text without its group spaces, the separator a full stop ("99999999999.99").
QString cyfry(QString t)
{
    return t.remove(QLatin1Char(' ')).remove(QChar(0x00A0)).replace(QLatin1Char(','), QLatin1Char('.'));
}

// The forms are shared out among the cases by their place in the list the
// declarations give (a case per part), so that each case stays short; a
// form keyed only in another period, setting or unit (kWarunkiForm) has a
// case of its own after them, with its data made so.
constexpr int kCzesci = 24;
constexpr int kPrzypadki = kCzesci + int(std::size(kWarunkiForm));

class KwotyFormularzy : public FormyWSwoichWarunkach, public ::testing::WithParamInterface<int> {
protected:
    // Types `tekst` over the cell the keyboard is in and writes it with the key `zapis`.
    static void wpiszKwote(const QString &tekst, Qt::Key zapis = Qt::Key_Return)
    {
        klawiatura::wpisz(tekst);
        klawiatura::nacisnij(zapis, zapis == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        klawiatura::czekaj(10);
    }

    // Every amount edit of the form, with its field.
    static QList<QPair<QLineEdit *, db::Field *>> edycjeKwot(QDialog &f)
    {
        QList<QPair<QLineEdit *, db::Field *>> e;
        const QList<db::FieldBinder *> powiazania = f.findChildren<db::FieldBinder *>();
        for (QLineEdit *edycja : f.findChildren<QLineEdit *>()) {
            if (!edycja->objectName().startsWith(QLatin1String("Ed_")) || edycja->isReadOnly())
                continue;
            for (db::FieldBinder *b : powiazania)
                if (db::Field *pole = b->boundField(edycja); pole && kwota(*pole) && !pole->readOnly())
                    e << qMakePair(edycja, pole);
        }
        return e;
    }

    // The amounts typed into each amount edit: held and shown to the grosz.
    void edycje(QDialog &f, int &komorek)
    {
        for (const auto &[edycja, pole] : edycjeKwot(f)) {
            if (!pokazStrony(edycja) || !edycja->isEnabled())
                continue;
            const QString nazwa = edycja->objectName();
            for (const QString &t : najwieksze(*pole)) {
                SCOPED_TRACE((nazwa + QLatin1Char(' ') + t).toStdString());
                QTest::mouseClick(edycja, Qt::LeftButton);
                klawiatura::czekaj(5);
                // What the cell shows selected, to be typed over.
                klawiatura::nacisnij(Qt::Key_A, Qt::ControlModifier);
                // Tab: the cell is left, as a person goes on.
                wpiszKwote(t, Qt::Key_Tab);
                EXPECT_EQ(QString::number(pole->asFloat(), 'f', 2), cyfry(t)) << "held";
                EXPECT_EQ(cyfry(edycja->text()), cyfry(t)) << "shown";
                ++komorek;
            }
            if (miesciWykladnicza(*pole)) {
                SCOPED_TRACE((nazwa + QLatin1Char(' ') + kWykladnicza).toStdString());
                QTest::mouseClick(edycja, Qt::LeftButton);
                klawiatura::czekaj(5);
                klawiatura::nacisnij(Qt::Key_A, Qt::ControlModifier);
                wpiszKwote(kWykladnicza, Qt::Key_Tab);
                EXPECT_EQ(pole->asFloat(), 1e5) << "held";
            }
            // Back to zero, so that the sums over the cells stay in their range.
            QTest::mouseClick(edycja, Qt::LeftButton);
            klawiatura::nacisnij(Qt::Key_A, Qt::ControlModifier);
            wpiszKwote(QStringLiteral("0"), Qt::Key_Tab);
        }
    }

    // Why a click may not reach a cell of a grid whose new row has no codes
    // in the types' test companion: the form keeps the cursor on its codes.
    static std::string bezKodow(const QString &launcher, const QString &siatka)
    {
        const QString typ = przyklady_typow::TypyPrzycisku(launcher).section(u',', 0, 0);
        return QStringLiteral(" (typ %1 nie ma kodów nowego wiersza siatki %2: %3)")
            .arg(typ, siatka, przyklady_typow::GdzieDodac(przyklady_typow::RodzinaTypu(typ)))
            .toStdString();
    }

    // The first row of the grid at or after `od` whose cell of `kolumna` takes typing (-1: none).
    static int wierszDoPisania(const db::DataGrid &g, int od, int kolumna)
    {
        const QAbstractItemModel &m = *g.model();
        for (int w = std::max(od, 0); w < m.rowCount(); ++w) {
            const QModelIndex i = m.index(w, kolumna);
            if ((m.flags(i) & Qt::ItemIsEditable) && (!g.takesTyping || g.takesTyping(i)))
                return w;
        }
        return -1;
    }

    // The amounts typed into each amount column of the grid of the form of `launcher`.
    void siatka(const QString &launcher, db::DataGrid &g, int &komorek)
    {
        db::DataSetModel &m = *g.dataModel();
        db::DataSet &d = *m.dataSet();
        ASSERT_TRUE(fokusNa(&g)) << g.objectName().toStdString();
        klawiatura::czekaj(20);
        // A grid of rows the person adds: a new row begun.
        if (d.isEmpty()) {
            klawiatura::nacisnij(Qt::Key_Insert);
            klawiatura::czekaj(30);
        }
        // Where the form wants the codes first, they are typed into the row
        // (a new report's blank row, or the row just begun); its amounts are
        // written with Shift+Tab, which leaves the row as it stands (Enter
        // after its last amount would post it and begin another).
        // The codes are the types' test companion's (a paragraph at a
        // person's pace, so that its list does not take the keys).
        Qt::Key zapis = Qt::Key_Return;
        const QList<przyklady_typow::KodyNowegoWiersza> kody = przyklady_typow::KodyNowegoWierszaSiatki(launcher, g.objectName());
        for (const przyklady_typow::KodyNowegoWiersza &k : kody) {
            zapis = Qt::Key_Backtab;
            klawiatura::wpisz(k.odRazu, 5);
            klawiatura::wpisz(k.powoli, 150);
            klawiatura::czekaj(30);
        }
        ASSERT_GT(m.rowCount(), 0) << g.objectName().toStdString() << ": no row to type into";
        const int biezacy = std::max(g.currentIndex().row(), 0);
        for (int k = 0; k < m.columnCount(); ++k) {
            const db::Field *pole = m.field(k);
            if (g.isColumnHidden(k) || !pole || !kwota(*pole) || pole->readOnly())
                continue;
            const int w = wierszDoPisania(g, biezacy, k);
            if (w < 0)
                continue;
            const QString nazwa = g.objectName() + QLatin1Char('.') + pole->fieldName();
            const QStringList kwoty = najwieksze(*pole);
            for (const QString &t : kwoty) {
                SCOPED_TRACE((nazwa + QLatin1Char(' ') + t).toStdString());
                // A click on the cell (a second one where the first only left
                // a blank row the form had begun after the last amount).
                const QModelIndex i = m.index(w, k);
                for (int proba = 0; proba < 2 && g.currentIndex() != i; ++proba) {
                    g.scrollTo(i);
                    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, g.visualRect(i).center());
                    klawiatura::czekaj(10);
                }
                if (g.currentIndex() != i) {
                    // The form keeps the cursor on the row's codes until they are given.
                    ADD_FAILURE() << "the click did not reach the cell: " << g.currentIndex().row() << "," << g.currentIndex().column()
                                  << (kody.isEmpty() ? bezKodow(launcher, g.objectName()) : std::string());
                    break;
                }
                // A second click on the cell that has the keyboard (once a
                // column): an editor it opens holds the cell's text selected,
                // and what is typed replaces it.
                if (&t == &kwoty.constFirst()) {
                    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, g.visualRect(i).center(),
                                      QApplication::doubleClickInterval() + 50);
                    klawiatura::czekaj(10);
                    if (auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget()); e && g.isAncestorOf(e))
                        EXPECT_EQ(e->selectedText(), e->text()) << "the click's editor has its cursor at " << e->cursorPosition();
                }
                wpiszKwote(t, zapis);
                EXPECT_EQ(QString::number(m.value(w, *pole).toDouble(), 'f', 2), cyfry(t)) << "held";
                EXPECT_EQ(cyfry(m.data(m.index(w, k), Qt::DisplayRole).toString()), cyfry(t)) << "shown";
                ++komorek;
            }
            if (const QModelIndex i = m.index(w, k); miesciWykladnicza(*pole)) {
                SCOPED_TRACE((nazwa + QLatin1Char(' ') + kWykladnicza).toStdString());
                for (int proba = 0; proba < 2 && g.currentIndex() != i; ++proba) {
                    g.scrollTo(i);
                    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, g.visualRect(i).center());
                    klawiatura::czekaj(10);
                }
                // A double click opens the cell's editor, its text selected.
                if (g.currentIndex() == i) {
                    klawiatura::dwukrotnie(g.viewport(), g.visualRect(i).center());
                    klawiatura::czekaj(10);
                }
                if (g.currentIndex() == i) {
                    auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget());
                    if (e && g.isAncestorOf(e))
                        EXPECT_EQ(e->selectedText(), e->text()) << "the double click's editor has its cursor at " << e->cursorPosition();
                    wpiszKwote(kWykladnicza, zapis);
                    EXPECT_EQ(m.value(w, *pole).toDouble(), 1e5) << "held";
                } else {
                    ADD_FAILURE() << "the click did not reach the cell";
                }
            }
            // Back to zero, so that the sums over the cells stay in their range.
            const QModelIndex i = m.index(w, k);
            if (g.currentIndex() != i) {
                g.scrollTo(i);
                QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, g.visualRect(i).center());
                klawiatura::czekaj(10);
            }
            if (g.currentIndex() == i)
                wpiszKwote(QStringLiteral("0"), zapis);
        }
        // What was typed into a new row is dropped (its codes were never given).
        if (d.state() == db::DataSetState::Insert) {
            klawiatura::nacisnij(Qt::Key_Escape);
            klawiatura::nacisnij(Qt::Key_Escape);
            klawiatura::czekaj(20);
            if (d.isEditing())
                d.cancel();
        }
    }
};

TEST_P(KwotyFormularzy, LargestAmountsOfEveryAmountCellAreTakenHeldAndShown)
{
    QStringList formy;
    if (GetParam() < kCzesci) {
        const QStringList wszystkie = launchery();
        for (int n = GetParam(); n < wszystkie.size(); n += kCzesci)
            if (!pominiety(wszystkie.at(n)) && !warunkiFormy(wszystkie.at(n)).launcher)
                formy << wszystkie.at(n);
        if (formy.isEmpty())
            return;
    } else {
        formy << QLatin1String(kWarunkiForm[GetParam() - kCzesci].launcher);
    }
    przygotujDla(formy.constFirst());
    if (HasFatalFailure())
        return;
    for (const QString &launcher : std::as_const(formy)) {
        SCOPED_TRACE(launcher.toStdString());
        int komorek = 0;
        uprzedz(launcher);
        EXPECT_TRUE(otworzZeStronami(launcher, [&](QDialog &f) {
            edycje(f, komorek);
            for (db::DataGrid *g : siatkiFormularza(f))
                if (!g->readOnly() && g->objectName() != QLatin1String("GridWybS") && pokazStrony(g) && g->dataModel())
                    siatka(launcher, *g, komorek);
            zamknijForme(f);
        })) << "no form opened";
        EXPECT_GT(komorek, 0) << "no amount cell typed into";
    }
}

INSTANTIATE_TEST_SUITE_P(KlawiaturaKwot, KwotyFormularzy, ::testing::Range(0, kPrzypadki));

// Every launcher not opened above, or opened in its own conditions, is a declared one.
TEST_F(WszystkieFormularze, LaunchersLeftOutOfTheAmountsAreDeclared)
{
    for (const auto &p : kPominiete)
        EXPECT_TRUE(launchery().contains(QLatin1String(p.launcher))) << p.launcher;
    for (const auto &w : kWarunkiForm)
        EXPECT_TRUE(launchery().contains(QLatin1String(w.launcher))) << w.launcher;
}

} // namespace
