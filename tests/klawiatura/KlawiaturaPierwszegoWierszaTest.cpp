// The first row of every grid of every report form. The forms are the ones
// the report types declare with a launcher on the main window, each opened in
// 2019 Q4 or in the period, setting and unit its launcher is on; each grid a
// form shows (on each of its pages, the fund statement's extra pages
// included) is listed below by its form's launcher and its name, with what a
// person does with it:
// - a grid of rows the person adds: its first row is begun here by the
//   navigator's "+", Down, Insert, a click into the empty grid and typing,
//   typing at once, and what is typed must arrive in the row's field (a
//   code typed into a code column too); a family test that also saves and
//   reopens that first row is named;
// - a grid of fixed rows (the report's positions), with the test typing into it;
// - a grid that takes no keys, or one the form of 2019 Q4 does not show, with why.
// A launcher whose form is not opened here is listed with its reason. A
// form, or a grid of a form, that the lists do not know fails the first
// test, so that a new one is listed (and keyed) when it is added.
#include "PierwszyWiersz.h"
#include "WszystkieFormularze.h"

#include "core/Konfiguracja.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/RodzajeTypow.h"
#include "platform/db/DataSet.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QHeaderView>
#include <QMessageBox>
#include <QMap>
#include <QTabBar>
#include <QTabWidget>

namespace {

using namespace klawiatura;
using namespace wszystkie_formularze;

enum class Rodzaj {
    Nowe,          // rows the person adds
    Stale,         // the report's positions, fixed rows
    BezKlawiszy,   // takes no keys
    Ukryta,        // not shown on the form of 2019 Q4
};

struct SiatkaFormularza {
    const char *launcher;
    const char *siatka;
    Rodzaj rodzaj;
    // Nowe: the family test that also saves and reopens the first row (empty:
    // none); Stale: the test typing into it; the others: why.
    const char *uwagi;
};

// The version list of every report form (the grid "GridWybS") is listed once here, for every form.
constexpr const char *kWersje = "GridWybS";
constexpr const char *kWersjeUwagi = "the report's versions: a row is chosen, none keyed";

// clang-format off
const SiatkaFormularza kSiatki[] = {
    {"BtnInpD", "GridD", Rodzaj::Nowe, "KlawiaturaKlasyfikacji/Klasyfikacja.FirstRowBegunEveryWayIsKeyedSavedAndShownAgain/D"},
    {"BtnInpW", "GridW", Rodzaj::Nowe, "KlawiaturaKlasyfikacji/Klasyfikacja.FirstRowBegunEveryWayIsKeyedSavedAndShownAgain/W"},
    {"btnInpnws", "GridD", Rodzaj::Nowe, "KlawiaturaKlasyfikacji/Klasyfikacja.FirstRowBegunEveryWayIsKeyedSavedAndShownAgain/NWS"},
    {"BtnInpZ", "ExRxDBGrid1", Rodzaj::Nowe, ""},
    {"BtnInpZ", "GridZB", Rodzaj::Ukryta, "the contracts of the form before 2008: KlawiaturaDlug/PierwszyWierszDlugu.*/ZPrzed2008Umowy"},
    {"BtnInpN", "GridN21", Rodzaj::Stale, "KlawiaturaPozycje"},
    {"BtnInpN", "GridN21B", Rodzaj::Stale, "KlawiaturaPozycje"},
    {"klawiszRbUN", "GridStr1A", Rodzaj::Stale, "KlawiaturaFormularzy/KlawiaturaUkrytychKolumn.*/UN"},
    {"klawiszRbUZ", "GridStr1A", Rodzaj::Stale, "KlawiaturaFormularzy/KlawiaturaUkrytychKolumn.*/UZ"},
    {"klawiszRbUZ", "GridStr1B", Rodzaj::Stale, "KlawiaturaDrzewa"},
    {"klawiszRbUZ", "GridStr2C1", Rodzaj::Stale, "KlawiaturaDrzewa"},
    {"klawiszRbUZ", "GridStr2C2", Rodzaj::Stale, "KlawiaturaDrzewa"},
    {"klawiszRbUZ", "GridStr2C3", Rodzaj::Stale, "KlawiaturaDrzewa"},
    {"klawiszRbUZ", "GridStr2C4", Rodzaj::Stale, "KlawiaturaDrzewa"},
    {"BtnInpZN", "GridZN2", Rodzaj::Stale, "KlawiaturaPozycje"},
    {"BtnInpZN", "GridZN2N", Rodzaj::Stale, "KlawiaturaPozycje"},
    {"BtnInpPRBZ", "GridKZ", Rodzaj::Nowe, "KlawiaturaDlug/PierwszyWierszDlugu.FirstRowBegunEveryWayIsKeyedSavedAndShownAgain/PRBZKredyty"},
    {"BtnInpPRBZ", "GridPW", Rodzaj::Nowe, "KlawiaturaDlug/PierwszyWierszDlugu.FirstRowBegunEveryWayIsKeyedSavedAndShownAgain/PRBZPapieryWpisane"},
    {"BtnInpRb30", "GridA", Rodzaj::Nowe, "KlawiaturaRb3x/KlawiaturaRb3x.FirstRowBegunEveryWayIsKeyedSavedAndShownAgain/RB30"},
    {"BtnInpRb30", "GridB", Rodzaj::Nowe, ""},
    {"BtnInpRb30", "GridA1", Rodzaj::Stale, "KlawiaturaRb3x"},
    {"BtnInpRb30", "GridB1", Rodzaj::Stale, "KlawiaturaRb3x"},
    {"BtnInpRb30", "GridC", Rodzaj::Stale, "KlawiaturaRb3x"},
    {"BtnInpRb30", "GridD1", Rodzaj::Stale, "KlawiaturaRb3x"},
    {"BtnInpRb30", "GridD2", Rodzaj::Stale, "KlawiaturaRb3x"},
    {"BtnInpRb33", "GridA", Rodzaj::Nowe, "KlawiaturaRb3x/KlawiaturaRb3x.FirstRowBegunEveryWayIsKeyedSavedAndShownAgain/RB33"},
    {"BtnInpRb33", "GridB", Rodzaj::Nowe, ""},
    {"BtnInpRb33", "GridX", Rodzaj::Nowe, ""},
    {"BtnInpRb33", "GridY", Rodzaj::Nowe, ""},
    {"BtnInpRb33", "GridA1", Rodzaj::Stale, "KlawiaturaRb3x"},
    {"BtnInpRb33", "GridB1", Rodzaj::Stale, "KlawiaturaRb3x"},
    {"BtnInpRb33", "GridC", Rodzaj::Stale, "KlawiaturaRb3x"},
    {"BtnInpRb33", "GridX1", Rodzaj::Stale, "KlawiaturaRb3x"},
    {"BtnInpRb33", "GridY1", Rodzaj::Stale, "KlawiaturaRb3x"},
    {"BtnInpRb32", "GridA", Rodzaj::Nowe, "KlawiaturaRb3x/KlawiaturaRb3x.FirstRowBegunEveryWayIsKeyedSavedAndShownAgain/RB32"},
    {"BtnInpRb32", "GridB", Rodzaj::Nowe, ""},
    {"BtnInpRb32", "GridA1", Rodzaj::Stale, "KlawiaturaRb3x"},
    {"BtnInpRb32", "GridB1", Rodzaj::Stale, "KlawiaturaRb3x"},
    {"BtnInpRb32", "GridC", Rodzaj::Stale, "KlawiaturaRb3x"},
    {"BtnInpRb34", "GridA", Rodzaj::Nowe, "KlawiaturaRb3x/KlawiaturaRb3x.FirstRowBegunEveryWayIsKeyedSavedAndShownAgain/RB34"},
    {"BtnInpRb34", "GridB", Rodzaj::Nowe, ""},
    {"BtnInpRb34", "GridA1", Rodzaj::Stale, "KlawiaturaRb3x"},
    {"BtnInpRb34", "GridB1", Rodzaj::Stale, "KlawiaturaRb3x"},
    {"BtnInpRb34", "GridC", Rodzaj::Stale, "KlawiaturaRb3x"},
    {"btnInpWS", "GridWS", Rodzaj::Stale, "KlawiaturaWS"},
    {"BtnInpRb50", "GridPD", Rodzaj::Nowe, "KlawiaturaRb50"},
    {"BtnInpRb27ZZ", "GridPD", Rodzaj::Nowe, "KlawiaturaRb50.Rb27ZZFirstRowBegunEveryWayWithoutAQuestion"},
    {"BtnInpRb27ZZ", "GridPDA", Rodzaj::Nowe, "KlawiaturaRb50 (the supplementary parts' rows keyed)"},
    {"BtnInpRb27ZZ", "GridPDB", Rodzaj::Nowe, "KlawiaturaRb50 (the supplementary parts' rows keyed)"},
    {"bttnInpBilJ", "GridAktywa", Rodzaj::Stale, "KlawiaturaBilansuJednostki"},
    {"bttnInpBilJ", "GridPasywa", Rodzaj::Stale, "KlawiaturaBilansuJednostki"},
    {"bttnInpBilL", "GridAktywa", Rodzaj::Stale, "KlawiaturaBilansuJednostki.TheCombinedSheetIsBuiltFromItsMembersPrintedAndSaved"},
    {"bttnInpBilL", "GridPasywa", Rodzaj::Stale, "KlawiaturaBilansuJednostki.TheCombinedSheetIsBuiltFromItsMembersPrintedAndSaved"},
    {"bttnInpBilL", "GridAktywaJB", Rodzaj::BezKlawiszy, "a member's sheet, shown beside the combined one"},
    {"bttnInpBilL", "GridPasywaJB", Rodzaj::BezKlawiszy, "a member's sheet, shown beside the combined one"},
    {"BtnInpZS", "GridZS", Rodzaj::Stale, "KlawiaturaZSFJ"},
    {"BtnInpFJ", "GridFJ", Rodzaj::Stale, "KlawiaturaZSFJ"},
    {"BtnInpFJ", "GridFJZ", Rodzaj::Stale, "KlawiaturaZSFJ"},
    {"BtnInpFJ", "GridFJS", Rodzaj::Stale, "KlawiaturaZSFJ"},
    {"BtnInpFJ", "GridFJW", Rodzaj::Stale, "KlawiaturaZSFJ"},
    {"BtnInpFJ", "GridFJZI", Rodzaj::Nowe, ""},
    {"BtnInpFJ", "GridFJSI", Rodzaj::Nowe, ""},
    {"BtnInpFJ", "GridFJR", Rodzaj::BezKlawiszy, "the rounded amounts, computed from the amounts in full (its page shows when rounding is chosen)"},
};

// The launchers whose forms this file does not open, with why and where they are keyed.
const struct {
    const char *launcher;
    const char *powod;
} kNieotwierane[] = {
    {"BtnInpP", "cells only (no grid): KlawiaturaWiersz"},
    {"BtnInpRbST", "cells only (no grid): KlawiaturaWiersz"},
    {"BtnInpPRBN", "cells only (no grid): KlawiaturaDlug"},
    {"BtnInpU", "cells only (no grid): KlawiaturaWiersz (2003)"},
    {"BtnInpRb31", "a report of a plan row: KlawiaturaRb3x/KlawiaturaRb3x.*/RB31"},
};
// clang-format on

// How the first row of a grid of rows the person adds is keyed: the column
// the row is begun in, what is typed there (text as typed, "{F5}", "{Down}",
// "{Enter}", "{Tab}" and "{Esc}" as those keys) and where it must arrive. In
// a column of codes a person types the code, or its first digit and picks
// the code from the lookup list.
struct KluczenieWiersza {
    const char *launcher;
    const char *siatka;
    const char *kolumna;
    const char *klawisze;
    const char *pole;
    const char *wartosc;   // amounts with two decimals
    bool odPoczatku;       // the grid has the keyboard as the form opens (typing at once begins its row)
};

void PrintTo(const KluczenieWiersza &k, std::ostream *os)
{
    *os << k.launcher << '.' << k.siatka;
}

// clang-format off
const KluczenieWiersza kKluczenie[] = {
    {"BtnInpD", "GridD", "DZIAL", "801{Enter}", "DZIAL", "801", true},
    {"BtnInpW", "GridW", "DZIAL", "801{Enter}", "DZIAL", "801", true},
    {"btnInpnws", "GridD", "DZIAL", "801{Enter}", "DZIAL", "801", true},
    {"BtnInpZ", "ExRxDBGrid1", "NUMER", "4\t", "NUMER", "4", false},
    {"BtnInpPRBZ", "GridKZ", "LP", "1\t1000,5\t", "KZN", "1000.50", false},
    {"BtnInpPRBZ", "GridPW", "PRI", "z\t1000,5\t", "PWN", "1000.50", false},
    {"BtnInpRb30", "GridA", "PAR", "083\t", "PAR", "083", true},
    {"BtnInpRb30", "GridB", "PAR", "200\t", "PAR", "200", false},
    {"BtnInpRb33", "GridA", "PAR", "083\t", "PAR", "083", true},
    {"BtnInpRb33", "GridB", "PAR", "200\t", "PAR", "200", false},
    {"BtnInpRb33", "GridX", "PAR", "083\t", "PAR", "083", false},
    {"BtnInpRb33", "GridY", "PAR", "200\t", "PAR", "200", false},
    {"BtnInpRb32", "GridA", "PAR", "083\t", "PAR", "083", true},
    {"BtnInpRb32", "GridB", "PAR", "200\t", "PAR", "200", false},
    {"BtnInpRb34", "GridA", "PAR", "083\t", "PAR", "083", true},
    {"BtnInpRb34", "GridB", "PAR", "200\t", "PAR", "200", false},
    {"BtnInpRb50", "GridPD", "DZIAL", "756\t", "DZIAL", "756", true},
    {"BtnInpRb27ZZ", "GridPD", "DZIAL", "756\t", "DZIAL", "756", true},
    {"BtnInpRb27ZZ", "GridPDA", "DZIAL", "756\t", "DZIAL", "756", false},
    {"BtnInpRb27ZZ", "GridPDB", "DZIAL", "756\t", "DZIAL", "756", false},
    {"BtnInpFJ", "GridFJZI", "", "Darowizna\t", "NAZWA", "Darowizna", false},
    {"BtnInpFJ", "GridFJSI", "", "Darowizna\t", "NAZWA", "Darowizna", false},
};
// clang-format on

const char *nieotwierany(const QString &launcher)
{
    for (const auto &n : kNieotwierane)
        if (launcher == QLatin1String(n.launcher))
            return n.powod;
    return nullptr;
}

const SiatkaFormularza *siatkaZListy(const QString &launcher, const QString &siatka)
{
    for (const SiatkaFormularza &s : kSiatki)
        if (launcher == QLatin1String(s.launcher) && siatka == QLatin1String(s.siatka))
            return &s;
    return nullptr;
}

class PierwszeWiersze : public FormyWSwoichWarunkach {
protected:
    // The grids of the form of `l` opened: each listed, shown as listed, and
    // taking keys as listed; the names of those not listed and of those found.
    void sprawdzSiatki(const QString &l, QStringList &nieznane, QStringList &znalezione)
    {
        SCOPED_TRACE(l.toStdString());
        QPushButton *b = przycisk(l.toLatin1().constData());
        ASSERT_TRUE(b && b->isEnabled()) << "a form neither opened here nor listed with its reason";
        uprzedz(l);
        const bool otwarty = otworzZeStronami(l, [&](QDialog &f) {
            for (db::DataGrid *g : siatkiFormularza(f)) {
                if (g->objectName() == QLatin1String(kWersje)) {
                    EXPECT_TRUE(g->readOnly()) << kWersjeUwagi;
                    continue;
                }
                const SiatkaFormularza *s = siatkaZListy(l, g->objectName());
                if (!s) {
                    nieznane << l + QLatin1Char('.') + g->objectName();
                    continue;
                }
                znalezione << l + QLatin1Char('.') + g->objectName();
                const bool widoczna = pokazStrony(g);
                if (s->rodzaj != Rodzaj::BezKlawiszy)
                    EXPECT_EQ(widoczna, s->rodzaj != Rodzaj::Ukryta) << g->objectName().toStdString();
                if (widoczna)
                    EXPECT_EQ(g->readOnly(), s->rodzaj == Rodzaj::BezKlawiszy) << g->objectName().toStdString();
            }
            zamknijForme(f);
        });
        EXPECT_TRUE(otwarty) << "no form opened";
    }

    // The listed grids of the forms of `formy` found on them.
    static void wszystkieZnalezione(const QStringList &formy, const QStringList &znalezione)
    {
        for (const SiatkaFormularza &s : kSiatki)
            if (formy.contains(QLatin1String(s.launcher)))
                EXPECT_TRUE(znalezione.contains(QLatin1String(s.launcher) + QLatin1Char('.') + QLatin1String(s.siatka)))
                    << s.launcher << '.' << s.siatka << " listed but not on its form";
    }
};

TEST_F(PierwszeWiersze, EveryGridOfEveryFormIsListed)
{
    przygotujWszystkie();
    if (HasFatalFailure())
        return;
    QStringList formy, nieznane, znalezione;
    // (a form keyed in its own period, setting or unit is listed in the case below)
    for (const QString &l : launchery())
        if (!nieotwierany(l) && !warunkiFormy(l).launcher) {
            formy << l;
            sprawdzSiatki(l, nieznane, znalezione);
            if (HasFatalFailure())
                return;
        }
    EXPECT_TRUE(nieznane.isEmpty()) << "grids not listed: " << nieznane.join(QLatin1String(", ")).toStdString()
                                    << " (add each, with how its first row is keyed, to kSiatki in "
                                       "tests/klawiatura/KlawiaturaPierwszegoWierszaTest.cpp)";
    wszystkieZnalezione(formy, znalezione);
    // Every grid of rows the person adds is keyed every way below.
    for (const SiatkaFormularza &s : kSiatki)
        if (s.rodzaj == Rodzaj::Nowe)
            EXPECT_TRUE(std::any_of(std::begin(kKluczenie), std::end(kKluczenie),
                                    [&](const KluczenieWiersza &k) {
                                        return !qstrcmp(k.launcher, s.launcher) && !qstrcmp(k.siatka, s.siatka);
                                    }))
                << s.launcher << '.' << s.siatka
                << " has no first row keyed (add its keying to kKluczenie in tests/klawiatura/KlawiaturaPierwszegoWierszaTest.cpp)";
    for (const auto &n : kNieotwierane)
        EXPECT_TRUE(launchery().contains(QLatin1String(n.launcher))) << n.launcher << " is no declared launcher";
}

// The same for each form keyed only in another period, setting or unit, opened there.
class SiatkiWSwoichWarunkach : public PierwszeWiersze, public ::testing::WithParamInterface<WarunkiFormy> {};

TEST_P(SiatkiWSwoichWarunkach, EveryGridOfTheFormIsListed)
{
    const QString l = QLatin1String(GetParam().launcher);
    if (nieotwierany(l))
        return;
    przygotujDla(l);
    if (HasFatalFailure())
        return;
    QStringList nieznane, znalezione;
    sprawdzSiatki(l, nieznane, znalezione);
    EXPECT_TRUE(nieznane.isEmpty()) << "grids not listed: " << nieznane.join(QLatin1String(", ")).toStdString();
    wszystkieZnalezione({l}, znalezione);
}

INSTANTIATE_TEST_SUITE_P(KlawiaturaFormularzy, SiatkiWSwoichWarunkach, ::testing::ValuesIn(kWarunkiForm),
                         [](const auto &i) { return std::string(i.param.launcher); });

// A stored or shown value as the table of cases writes it.
QString wartoscPola(const db::Field &f)
{
    const QVariant v = f.value();
    if (v.isNull() || !v.isValid())
        return {};
    if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
        return QString::number(v.toDouble(), 'f', 2);
    return v.toString().trimmed();
}

// The field of the grid's current column ("" when none).
QString poleKursora(const db::DataGrid *g)
{
    const db::Field *f = g->currentIndex().isValid() ? g->dataModel()->field(g->currentIndex().column()) : nullptr;
    return f ? f->fieldName() : QString();
}

class PierwszyWierszSiatki : public PierwszeWiersze, public ::testing::WithParamInterface<KluczenieWiersza> {};

// A grid of rows the person adds, of a new report: its first row begun every
// way (typing at once where the grid has the keyboard as the form opens, the
// navigator's "+" where the form's navigator inserts), without a question,
// in its first column where the way begins it, and what is typed arrives
// where it must, nothing asked on the way.
TEST_P(PierwszyWierszSiatki, FirstRowBegunEveryWayTakesTheKeyTyped)
{
    const KluczenieWiersza &p = GetParam();
    const QString launcher = QString::fromLatin1(p.launcher);
    przygotujDla(launcher);
    if (HasFatalFailure())
        return;
    const WarunkiFormy warunki = warunkiFormy(launcher);
    const QString rok = QString::fromLatin1(warunki.rok ? warunki.rok : "19");
    QStringList sposoby, typy;
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
        if (o.przycisk == launcher)
            typy << o.kod;
    for (const SposobPoczatku &s : kSposobyPoczatku) {
        SCOPED_TRACE(s.nazwa);
        // A new report, or the report a way before left without rows.
        bool nowy = true;
        for (const QString &t : typy)
            nowy = nowy && wiersze("SELECT IDSPRAW FROM JBSPRAWOZD WHERE ID_JB = ? AND ROK = ? AND TYPSPR = ?",
                                   {warunki.jednostka, rok, t}).isEmpty();
        uprzedz(launcher);
        const bool otwarty = otworzZeStronami(
            launcher,
            [&](QDialog &f) {
                auto *g = f.findChild<db::DataGrid *>(QString::fromLatin1(p.siatka));
                ASSERT_NE(g, nullptr);
                EXPECT_EQ(g->hasFocus(), p.odPoczatku) << "the keyboard as the form opens";
                ASSERT_TRUE(pokazStrony(g));
                db::DataSet &d = *g->dataSource()->dataSet();
                QWidget *nawigator = f.findChild<QWidget *>(QStringLiteral("DBNavigator1"));
                auto *plus = nawigator ? nawigator->findChild<QToolButton *>(QStringLiteral("NavInsert")) : nullptr;
                const bool bezSposobu = (s.sposob == PoczatekWiersza::Pisanie && !p.odPoczatku)   // another control has the keyboard
                                        || (s.sposob == PoczatekWiersza::Nawigator && (!plus || !plus->isVisible()));   // no "+"
                if (!bezSposobu) {
                    // (a new report of some forms shows one blank row)
                    ASSERT_LE(d.recordCount(), 1) << "the report holds rows";
                    const int pytan = int(odpowiedzi->pytania().size());
                    // The questions asked since the way began, for a failure's message.
                    const auto zadane = [&] {
                        QStringList t;
                        for (int i = pytan; i < int(odpowiedzi->pytania().size()); ++i)
                            t << odpowiedzi->pytania().at(i).tekst;
                        return t.join(QLatin1String(" | ")).toStdString();
                    };
                    zacznijPierwszyWiersz(g, nawigator, s.sposob);
                    EXPECT_EQ(int(odpowiedzi->pytania().size()), pytan) << "a question before anything was typed: " << zadane();
                    if (s.przedPisaniem()) {
                        EXPECT_TRUE(d.isEditing()) << "no row begun";
                        if (*p.kolumna)
                            EXPECT_EQ(poleKursora(g), QLatin1String(p.kolumna));
                    }
                    wpiszKlawisze(QString::fromUtf8(p.klawisze));
                    czekaj(30);
                    EXPECT_TRUE(d.isEditing()) << "typing began no row";
                    // Where no field is named, the text stands in the cell being typed into.
                    const auto *edytor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
                    const db::Field *pole = *p.pole ? d.findField(QString::fromLatin1(p.pole)) : nullptr;
                    const QString doszlo = pole ? wartoscPola(*pole) : edytor && g->isAncestorOf(edytor) ? edytor->text() : QString();
                    EXPECT_EQ(doszlo, QString::fromUtf8(p.wartosc))
                        << "the cursor in " << poleKursora(g).toStdString() << ", " << d.recordCount() << " rows, the keyboard with "
                        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nobody")
                        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : std::string());
                    EXPECT_EQ(int(odpowiedzi->pytania().size()), pytan) << "a question while the row was keyed: " << zadane();
                    // The row dropped: Esc leaves the cell, Esc drops the row.
                    nacisnij(Qt::Key_Escape);
                    nacisnij(Qt::Key_Escape);
                    czekaj(30);
                    if (d.isEditing())
                        d.cancel();
                    sposoby << QString::fromLatin1(s.nazwa);
                }
                zamknijForme(f);
            },
            nowy);
        ASSERT_TRUE(otwarty);
    }
    EXPECT_GE(sposoby.size(), 3) << sposoby.join(QLatin1String(", ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(KlawiaturaFormularzy, PierwszyWierszSiatki, ::testing::ValuesIn(kKluczenie), [](const auto &i) {
    return std::string(i.param.launcher) + "_" + i.param.siatka;
});

// Every box of several lines of every form (remarks, a justification) on
// each of its pages: what is typed stays in it, Tab and Shift+Tab move the
// keyboard on and never go into its text as a tab character.
class PolaWielowierszowe : public FormyWSwoichWarunkach, public ::testing::WithParamInterface<int> {};

TEST_P(PolaWielowierszowe, TabAndShiftTabLeaveABoxOfSeveralLines)
{
    const QStringList formy = launchery();
    if (GetParam() >= formy.size())
        return;
    const QString launcher = formy.at(GetParam());
    SCOPED_TRACE(launcher.toStdString());
    przygotujDla(launcher);
    if (HasFatalFailure())
        return;
    uprzedz(launcher);
    ASSERT_TRUE(otworzZeStronami(launcher, [&](QDialog &f) {
        for (QWidget *pole : f.findChildren<QWidget *>()) {
            auto *plain = qobject_cast<QPlainTextEdit *>(pole);
            auto *rich = qobject_cast<QTextEdit *>(pole);
            if ((!plain || plain->isReadOnly()) && (!rich || rich->isReadOnly()))
                continue;
            if (pole->window() != &f || !pole->isEnabled() || pole->focusPolicy() == Qt::NoFocus || !pokazStrony(pole))
                continue;
            SCOPED_TRACE(pole->objectName().toStdString());
            const auto tekst = [&] { return plain ? plain->toPlainText() : rich->toPlainText(); };
            for (const Qt::Key ruch : {Qt::Key_Tab, Qt::Key_Backtab}) {
                pole->setFocus(Qt::MouseFocusReason);
                ASSERT_TRUE(czekajNa([&] { return pole->hasFocus(); }, 2000));
                wpisz(QStringLiteral("ab"));
                nacisnij(ruch, ruch == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
                czekaj(20);
                EXPECT_FALSE(pole->hasFocus()) << (ruch == Qt::Key_Tab ? "Tab" : "Shift+Tab") << " stayed in the box";
                EXPECT_FALSE(tekst().contains(QLatin1Char('\t'))) << tekst().toStdString();
                EXPECT_TRUE(tekst().endsWith(QStringLiteral("ab"))) << tekst().toStdString();
            }
        }
        zamknijForme(f);
    }, true));
}

INSTANTIATE_TEST_SUITE_P(KlawiaturaFormularzy, PolaWielowierszowe, ::testing::Range(0, 32));

} // namespace
