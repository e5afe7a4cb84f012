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
#include "reports/framework/TabeleSprawozdan.h"
#include "reports/framework/formularz/InpJB.h"

#include <QLineEdit>
#include <QMap>
#include <cmath>
#include <cstdio>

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
    // The amounts typed into a cell (its field's largest, unless a test sets
    // its own); `m_tylkoKwoty`: only they are typed and kept (no "1e5", no
    // zero after them); `m_komorek`: at most that many cells (-1: every one).
    std::function<QStringList(const db::Field &)> m_kwoty = najwieksze;
    bool m_tylkoKwoty = false;
    int m_komorek = -1;
    bool dosc(int komorek) const { return m_komorek >= 0 && komorek >= m_komorek; }

    // The forms of this case: a part of the declared launchers' list (but
    // those `pomin` names), or the one launcher of its own conditions.
    QStringList formyPrzypadku(const std::function<bool(const QString &)> &pomin = {}) const
    {
        QStringList formy;
        if (GetParam() < kCzesci) {
            const QStringList wszystkie = launchery();
            for (int n = GetParam(); n < wszystkie.size(); n += kCzesci)
                if (!pominiety(wszystkie.at(n)) && !warunkiFormy(wszystkie.at(n)).launcher && !(pomin && pomin(wszystkie.at(n))))
                    formy << wszystkie.at(n);
        } else if (const QString l = QLatin1String(kWarunkiForm[GetParam() - kCzesci].launcher); !(pomin && pomin(l))) {
            formy << l;
        }
        return formy;
    }

    // The amounts typed into every amount edit and every grid of the form.
    void wpiszWszystkie(const QString &launcher, QDialog &f, int &komorek)
    {
        edycje(f, komorek);
        for (db::DataGrid *g : siatkiFormularza(f))
            if (!g->readOnly() && g->objectName() != QLatin1String("GridWybS") && pokazStrony(g) && g->dataModel())
                siatka(launcher, *g, komorek);
    }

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
            if (!pokazStrony(edycja) || !edycja->isEnabled() || dosc(komorek))
                continue;
            const QString nazwa = edycja->objectName();
            for (const QString &t : m_kwoty(*pole)) {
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
            if (m_tylkoKwoty)
                continue;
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
        // Amounts kept where they are typed: only the rows a report has (a
        // new row wants its codes first).
        if (m_tylkoKwoty && (d.isEmpty() || !przyklady_typow::KodyNowegoWierszaSiatki(launcher, g.objectName()).isEmpty()))
            return;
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
            if (g.isColumnHidden(k) || !pole || !kwota(*pole) || pole->readOnly() || dosc(komorek))
                continue;
            const int w = wierszDoPisania(g, biezacy, k);
            if (w < 0)
                continue;
            const QString nazwa = g.objectName() + QLatin1Char('.') + pole->fieldName();
            const QStringList kwoty = m_kwoty(*pole);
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
            if (m_tylkoKwoty)
                continue;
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
    const QStringList formy = formyPrzypadku();
    if (formy.isEmpty())
        return;
    przygotujDla(formy.constFirst());
    if (HasFatalFailure())
        return;
    for (const QString &launcher : std::as_const(formy)) {
        SCOPED_TRACE(launcher.toStdString());
        int komorek = 0;
        uprzedz(launcher);
        EXPECT_TRUE(otworzZeStronami(launcher, [&](QDialog &f) {
            wpiszWszystkie(launcher, f, komorek);
            zamknijForme(f);
        })) << "no form opened";
        EXPECT_GT(komorek, 0) << "no amount cell typed into";
    }
}

INSTANTIATE_TEST_SUITE_P(KlawiaturaKwot, KwotyFormularzy, ::testing::Range(0, kPrzypadki));

// ---- the stored totals ------------------------------------------------------------------------------

// The grids of classification rows: a row there starts with its codes,
// which this walk does not key; their stored sums are compared with their
// stored rows by the classification sums' keyboard test, which keys them.
const char *const kSiatkiBezSumZapisu[] = {"BtnInpD", "BtnInpW", "btnInpnws", "BtnInpRb27ZZ", "BtnInpRb50"};

bool siatkaBezSumZapisu(const QString &launcher)
{
    return std::any_of(std::begin(kSiatkiBezSumZapisu), std::end(kSiatkiBezSumZapisu),
                       [&](const char *l) { return launcher == QLatin1String(l); });
}

// The totals whose caption gives their sum, checked on the stored row of a
// report of one row: the total's field and the fields it adds (a field the
// table does not hold counts as 0).
struct SumaPodpisu {
    const char *typ;
    const char *suma;
    QStringList skladniki;
};
QList<SumaPodpisu> sumyPodpisow()
{
    QList<SumaPodpisu> s;
    // Rb-ST: "III. OGÓŁEM (I+II)".
    s << SumaPodpisu{"ST", "ROG", {QStringLiteral("RJST"), QStringLiteral("RJB")}};
    // Rb-PDP: "A1 Ogółem dochody podatkowe (A2+A3+...+A11)", in every column.
    const auto wiersze = [](const QString &wzor, int od) {
        QStringList l;
        for (int w = od; w <= 11; ++w)
            l << wzor.arg(w);
        return l;
    };
    s << SumaPodpisu{"P", "A1WP", wiersze(QStringLiteral("A%1W"), 2)} << SumaPodpisu{"P", "U1", wiersze(QStringLiteral("U%1"), 4).mid(0, 4)}
      << SumaPodpisu{"P", "UU1P", wiersze(QStringLiteral("UU%1"), 4)} << SumaPodpisu{"P", "UUU1PZ", wiersze(QStringLiteral("UUU%1Z"), 4)}
      << SumaPodpisu{"P", "UUU1PR", wiersze(QStringLiteral("UUU%1R"), 4)} << SumaPodpisu{"P", "AA1WP", wiersze(QStringLiteral("AA%1W"), 4)};
    return s;
}

bool polaKwoty(db::FieldType t)
{
    return t == db::FieldType::Float || t == db::FieldType::Currency || t == db::FieldType::BCD;
}

class SumyZapisane : public KwotyFormularzy {
protected:
    // The stored rows of the current reports of the launcher's types of the
    // unit in the form's period: every amount in grosze, by table, report
    // and the row's other stored columns (the row's own number left out: a
    // save writes the rows anew).
    QMap<QString, qint64> zapisane(const QString &launcher)
    {
        const WarunkiFormy w = warunkiFormy(launcher);
        const QString rok = QString::fromLatin1(w.rok ? w.rok : "19");
        QMap<QString, qint64> kwoty;
        QSet<QString> typy;
        for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
            if (o.przycisk == launcher)
                typy.insert(o.kod);
        for (const QString &typ : std::as_const(typy)) {
            const auto raporty = wierszeSesji(QStringLiteral("SELECT IDSPRAW FROM JBSPRAWAKT WHERE ID_JB = ? AND ROK = ? AND OKRES = '4' "
                                                             "AND TYPSPR = ? ORDER BY IDSPRAW"),
                                              {w.jednostka, rok, typ});
            for (const QString &tabela : TabeleSprawozdan::TabeleTypu(typ, true)) {
                QStringList kolumny;
                QList<bool> kwotowe;
                for (const db::FieldDef &f : TabeleSprawozdan::PolaPamieci(tabela))
                    if (f.name != QLatin1String("IDD") && f.name != QLatin1String("JESTU")) {
                        kolumny << f.name;
                        kwotowe << polaKwoty(f.type);
                    }
                for (const QVariantList &r : raporty) {
                    const auto wiersze = wierszeSesji(QStringLiteral("SELECT %1 FROM %2 WHERE IDSPRAW = ?").arg(kolumny.join(u','), tabela),
                                                      {r.value(0)});
                    QHash<QString, int> powtorzenia;
                    for (const QVariantList &wiersz : wiersze) {
                        QStringList klucz;
                        for (int k = 0; k < kolumny.size(); ++k)
                            if (!kwotowe.at(k))
                                klucz << wiersz.value(k).toString().trimmed();
                        QString k0 = typ + u'|' + tabela + u'|' + klucz.join(u'/');
                        k0 += u'#' + QString::number(powtorzenia[k0]++);
                        for (int k = 0; k < kolumny.size(); ++k)
                            if (kwotowe.at(k))
                                kwoty.insert(k0 + u'|' + kolumny.at(k), std::llround(wiersz.value(k).toDouble() * 100.0));
                    }
                }
            }
        }
        return kwoty;
    }

    // The totals of a one-row report against the sums their captions give.
    static QStringList sumyPodpisowNiezgodne(const QMap<QString, qint64> &kwoty)
    {
        QStringList zle;
        for (const SumaPodpisu &s : sumyPodpisow()) {
            const QString przedrostek = QString::fromLatin1(s.typ) + u'|';
            for (auto it = kwoty.cbegin(); it != kwoty.cend(); ++it) {
                if (!it.key().startsWith(przedrostek) || !it.key().endsWith(u'|' + QLatin1String(s.suma)))
                    continue;
                const QString wiersz = it.key().left(it.key().size() - int(qstrlen(s.suma)));
                qint64 suma = 0;
                for (const QString &p : s.skladniki)
                    suma += kwoty.value(wiersz + p);
                if (suma != it.value())
                    zle << it.key() + QStringLiteral(": %1, its caption's sum %2").arg(it.value()).arg(suma);
            }
        }
        return zle;
    }

    // The differences of two snapshots, amount by amount.
    static QStringList roznice(const QMap<QString, qint64> &a, const QMap<QString, qint64> &b)
    {
        QStringList r;
        for (auto it = a.cbegin(); it != a.cend(); ++it)
            if (!b.contains(it.key()) || b.value(it.key()) != it.value())
                r << it.key() + QStringLiteral(": %1 -> %2").arg(it.value()).arg(b.contains(it.key()) ? QString::number(b.value(it.key())) : QStringLiteral("(none)"));
        for (auto it = b.cbegin(); it != b.cend(); ++it)
            if (!a.contains(it.key()))
                r << it.key() + QStringLiteral(": (none) -> %1").arg(it.value());
        return r;
    }

    // The report opened again, told that it changed and closed: the save
    // computes its totals anew from the stored rows; nothing stored may move.
    void zapiszPonownie(const QString &launcher, const char *kiedy)
    {
        const QMap<QString, qint64> przed = zapisane(launcher);
        uprzedz(launcher);
        EXPECT_TRUE(otworzZeStronami(launcher, [&](QDialog &f) {
            if (auto *jb = qobject_cast<TFrmInpJB *>(&f))
                jb->Sterownik().UstawZmieniony(true);
            zamknijForme(f);
        }, false)) << "no form opened";
        const QStringList r = roznice(przed, zapisane(launcher));
        EXPECT_TRUE(r.isEmpty()) << kiedy << ": the totals stored disagree with their rows, saved again they became: "
                                 << r.join(QLatin1String("; ")).toStdString();
        const QStringList podpisy = sumyPodpisowNiezgodne(przed);
        EXPECT_TRUE(podpisy.isEmpty()) << kiedy << ": " << podpisy.join(QLatin1String("; ")).toStdString();
    }

    // Answers armed for what typing and saving may tell, taken back after.
    void uzbroj(int ile)
    {
        for (int i = 0; i < ile; ++i)
            for (const char *t : {"wychodzi poza zakres", "powinna być"})
                odpowiedzi->dodaj(QString::fromUtf8(t), QStringLiteral("OK"));
    }
    void rozbroj()
    {
        for (const char *t : {"wychodzi poza zakres", "powinna być", "Sprawozdanie nie zostało zapisane."})
            odpowiedzi->wycofaj(QString::fromUtf8(t));
    }
};

// Every form the types declare with a launcher (but the grids of
// classification rows named above), opened as a new report where a person keys it: amounts of their
// own typed at the keyboard into every amount cell (one row of each amount
// column of a grid), so that the form computes its totals, and "&Zamknij".
// Saved again from the stored rows, nothing stored moves (a total stored
// beside rows it disagrees with would); a total whose caption gives its sum
// (a report of one row) holds that sum to the grosz. Then the largest amount
// of its range in the first two amount cells: the form refuses the save,
// naming the total, with what was typed kept in it; or it stores totals that
// agree with their rows.
TEST_P(SumyZapisane, TotalsStoredAgreeWithTheirRowsAndOnesPastTheirRangeAreNeverStored)
{
    const QStringList formy = formyPrzypadku(siatkaBezSumZapisu);
    if (formy.isEmpty())
        return;
    przygotujDla(formy.constFirst());
    if (HasFatalFailure())
        return;
    m_tylkoKwoty = true;
    for (const QString &launcher : std::as_const(formy)) {
        SCOPED_TRACE(launcher.toStdString());
        // Amounts of their own: 101,01, 202,02 ...
        int nastepna = 0;
        m_kwoty = [&nastepna](const db::Field &) {
            const qint64 grosze = qint64(++nastepna) * 10101;
            return QStringList{QStringLiteral("%1,%2").arg(grosze / 100).arg(grosze % 100, 2, 10, QLatin1Char('0'))};
        };
        m_komorek = -1;
        int komorek = 0;
        uprzedz(launcher);
        uzbroj(4);
        EXPECT_TRUE(otworzZeStronami(launcher, [&](QDialog &f) {
            wpiszWszystkie(launcher, f, komorek);
            zamknijForme(f);
        })) << "no form opened";
        rozbroj();
        EXPECT_GT(komorek, 0) << "no amount cell typed into";
        zapiszPonownie(launcher, "amounts of their own");

        // The largest amounts in the first two cells.
        m_kwoty = [](const db::Field &p) { return najwieksze(p).mid(0, 1); };
        m_komorek = 2;
        komorek = 0;
        bool odmowa = false;
        QString tekstOdmowy;
        uprzedz(launcher);
        uzbroj(20);
        odpowiedzi->dodaj(QStringLiteral("Sprawozdanie nie zostało zapisane."), QStringLiteral("OK"));
        const qsizetype pytan = odpowiedzi->pytania().size();
        const QMap<QString, qint64> przed = zapisane(launcher);
        EXPECT_TRUE(otworzZeStronami(launcher, [&](QDialog &f) {
            wpiszWszystkie(launcher, f, komorek);
            // "&Zamknij": the form closes, or its save is refused.
            const auto odmowy = [&] {
                for (qsizetype i = pytan; i < odpowiedzi->pytania().size(); ++i)
                    if (odpowiedzi->pytania().at(i).tekst.contains(QStringLiteral("Sprawozdanie nie zostało zapisane.")))
                        tekstOdmowy = odpowiedzi->pytania().at(i).tekst;
                return !tekstOdmowy.isEmpty();
            };
            if (auto *jb = qobject_cast<TFrmInpJB *>(&f))
                jb->ToolbarButton971->click();
            else
                EXPECT_TRUE(klawiatura::kliknij(&f, QStringLiteral("&Zamknij")));
            klawiatura::czekajNa([&] { return !f.isVisible() || odmowy(); }, 5000);
            klawiatura::czekaj(100);
            odmowa = odmowy();
            if (odmowa) {
                EXPECT_TRUE(f.isVisible()) << "the form closed on a refused save";
                EXPECT_TRUE(tekstOdmowy.contains(QStringLiteral("wychodzi poza zakres"))) << tekstOdmowy.toStdString();
                // The form is let go without saving.
                f.QDialog::done(QDialog::Rejected);
                klawiatura::czekajNa([&] { return !f.isVisible(); }, 5000);
            }
        }, false)) << "no form opened";
        rozbroj();
        if (odmowa) {
            // Nothing of it stored.
            const QStringList r = roznice(przed, zapisane(launcher));
            EXPECT_TRUE(r.isEmpty()) << "a refused save stored: " << r.join(QLatin1String("; ")).toStdString();
        } else {
            zapiszPonownie(launcher, "the largest amounts");
        }
        std::fprintf(stderr, "%s: %d cells, %s\n", qPrintable(launcher), komorek, odmowa ? "the save past the range refused" : "stored");
    }
}

INSTANTIATE_TEST_SUITE_P(KlawiaturaKwot, SumyZapisane, ::testing::Range(0, kPrzypadki));

// The grid forms left out of the stored totals are declared ones.
TEST_F(WszystkieFormularze, GridFormsLeftOutOfTheStoredTotalsAreDeclared)
{
    for (const char *l : kSiatkiBezSumZapisu)
        EXPECT_TRUE(launchery().contains(QLatin1String(l))) << l;
}

// Every launcher not opened above, or opened in its own conditions, is a declared one.
TEST_F(WszystkieFormularze, LaunchersLeftOutOfTheAmountsAreDeclared)
{
    for (const auto &p : kPominiete)
        EXPECT_TRUE(launchery().contains(QLatin1String(p.launcher))) << p.launcher;
    for (const auto &w : kWarunkiForm)
        EXPECT_TRUE(launchery().contains(QLatin1String(w.launcher))) << w.launcher;
}

} // namespace
