// The sums of every classification-grid form the report types declare
// (the forms a launcher opens as a grid of classification rows): rows keyed
// through the real keyboard into one rozdział, each amount within its
// column's range but their rozdział's sum past it, are refused on every way
// that stores them (the verification, the close), the refusal naming the
// rozdział and the column, the rows kept in the form and nothing stored;
// back in range, the form closes and what is stored holds, for every
// stored sum (a rozdział's sum row, the automatic sums beside it), the sum of
// the stored rows it is kept of, to the grosz.
#include "FormularzKlawiatury.h"
#include "WszystkieFormularze.h"
#include "../reports/przyklady-typow/PrzykladyWszystkichTypow.h"

#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/formularz/klasyfikacja/FormularzKlasyfikacji.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

#include <map>

namespace {

using namespace klawiatura;
using namespace wszystkie_formularze;

// Sums in grosze by their key values.
using SumyKluczy = std::map<QStringList, QVector<qint64>>;

class SumyKlasyfikacji : public WszystkieFormularze {
protected:
    // A second paragraph of the dictionaries as `par` is (its rows copied
    // under `nowy`), and a second rozdział of the dział of `rozdzial`.
    void drugiParagraf(const QString &par, const QString &nowy)
    {
        for (const char *t : {"S_PARD", "S_PARW"})
            if (wiersze(QStringLiteral("SELECT PAR FROM %1 WHERE PAR = ?").arg(QLatin1String(t)), {nowy}).isEmpty())
                sql(QStringLiteral("INSERT INTO %1 (PAR, HIST, NAZWA, GPW, DPOCZ, DKON) "
                                   "SELECT ?, HIST, NAZWA, GPW, DPOCZ, DKON FROM %1 WHERE PAR = ?")
                        .arg(QLatin1String(t)),
                    {nowy, par});
    }
    void drugiRozdzial(const QString &rozdzial, const QString &nowy)
    {
        if (wiersze(QStringLiteral("SELECT ROZDZIAL FROM S_ROZDZ WHERE ROZDZIAL = ?"), {nowy}).isEmpty())
            sql("INSERT INTO S_ROZDZ (DZIAL, ROZDZIAL, HIST, NAZWA, DPOCZ, DKON) "
                "SELECT DZIAL, ?, HIST, NAZWA, DPOCZ, DKON FROM S_ROZDZ WHERE ROZDZIAL = ?",
                {nowy, rozdzial});
    }

    // The rows of the report of `typ` stored in `tabela` (`warunek` on its
    // rows), their `kwoty` summed by `klucz`; `ile` counts the rows.
    SumyKluczy zapisane(const QString &typ, const QString &tabela, const QStringList &klucz, const QStringList &kwoty,
                        const QString &warunek, int *ile = nullptr)
    {
        QStringList kolumny;
        for (const QString &k : klucz)
            kolumny << QStringLiteral("t.") + k;
        for (const QString &k : kwoty)
            kolumny << QStringLiteral("t.") + k;
        const auto w = wierszeSesji(QStringLiteral("SELECT %1 FROM %2 t JOIN JBSPRAWOZD s ON s.IDSPRAW = t.IDSPRAW "
                                                   "WHERE s.ID_JB = 1 AND s.TYPSPR = ?%3")
                                        .arg(kolumny.join(u','), tabela, warunek.isEmpty() ? QString() : QStringLiteral(" AND ") + warunek),
                                    {typ});
        if (ile)
            *ile = int(w.size());
        SumyKluczy s;
        for (const QVariantList &r : w) {
            QStringList k;
            for (int i = 0; i < klucz.size(); ++i)
                k << r.value(i).toString().trimmed();
            QVector<qint64> &g = s[k];
            g.resize(kwoty.size());
            for (int i = 0; i < kwoty.size(); ++i)
                g[i] += qRound64(r.value(klucz.size() + i).toDouble() * 100.0);
        }
        return s;
    }

    // A row begun with Insert (the grid empty) or the navigator's "+", its
    // codes typed with Tab as the types' test companion gives them (with
    // `zamiany` of some codes), then the amount `kwota` gives for the field
    // of the cell the codes leave the cursor in, kept with Shift+Tab; that field.
    const db::Field *wiersz(TfrmInpKlasyfikacji &f, const przyklady_typow::KodyNowegoWiersza &kody,
                            const QMap<QString, QString> &zamiany, const std::function<QString(const db::Field &)> &kwota)
    {
        db::DataGrid &g = *f.Grid;
        if (f.Wiersze()->isEmpty()) {
            EXPECT_TRUE(fokusNa(&g));
            nacisnij(Qt::Key_Insert);
        } else {
            QTest::mouseClick(f.DBNavigator1->findChild<QToolButton *>(QStringLiteral("NavInsert")), Qt::LeftButton);
            czekaj(50);
            g.setFocus();
        }
        czekaj(30);
        const auto zamien = [&](const QString &t) {
            QStringList czesci = t.split(u'\t');
            for (QString &c : czesci)
                c = zamiany.value(c, c);
            return czesci.join(u'\t');
        };
        wpisz(zamien(kody.odRazu), 5);
        wpisz(zamien(kody.powoli), 150);
        czekaj(30);
        const db::Field *pole = g.dataModel()->field(g.currentIndex().column());
        if (!pole)
            return nullptr;
        wpisz(kwota(*pole), 5);
        nacisnij(Qt::Key_Backtab, Qt::ShiftModifier);
        czekaj(30);
        return pole;
    }

    // `tekst` typed over the cell of `pole` in the row whose paragraph is
    // `paragraf`: a click on the cell, a second one opening its editor with
    // the text selected, then Shift+Tab.
    static void zmien(TfrmInpKlasyfikacji &f, const QString &paragraf, const db::Field &pole, const QString &tekst)
    {
        db::DataGrid &g = *f.Grid;
        const int par = f.Wiersze()->fieldByName(QStringLiteral("PAR")).index();
        int r = 0;
        while (r < f.Wiersze()->recordCount() && f.Wiersze()->rowValue(r, par).toString().trimmed() != paragraf)
            ++r;
        const QModelIndex i = g.model()->index(r, g.dataModel()->columnOf(pole.fieldName()));
        ASSERT_TRUE(i.isValid()) << paragraf.toStdString();
        g.setFocus();
        for (int proba = 0; proba < 2 && g.currentIndex() != i; ++proba) {
            g.scrollTo(i);
            QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, g.visualRect(i).center());
            czekaj(20);
        }
        ASSERT_EQ(g.currentIndex(), i) << "the click did not reach the cell";
        QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, g.visualRect(i).center(),
                          QApplication::doubleClickInterval() + 50);
        czekaj(20);
        wpisz(tekst, 5);
        nacisnij(Qt::Key_Backtab, Qt::ShiftModifier);
        czekaj(30);
    }
};

TEST_F(SumyKlasyfikacji, ASumPastItsRangeIsRefusedOnEveryStoringPathAndTheStoredSumsAreThoseOfTheStoredRows)
{
    przygotujWszystkie();
    if (HasFatalFailure())
        return;
    // A second rozdział and paragraph beside those the types' test companion keys.
    const auto drugiKod = [&](const QString &pole, const QString &kod) {
        if (pole == QLatin1String("ROZDZIAL")) {
            const QString nowy = kod.left(3) + QStringLiteral("98");
            drugiRozdzial(kod, nowy);
            return nowy;
        }
        const QString nowy = kod.left(2) + QString::number((kod.right(1).toInt() + 1) % 10);
        drugiParagraf(kod, nowy);
        return nowy;
    };

    QStringList formy;
    for (const QString &launcher : launchery()) {
        // A grid of classification rows takes new rows: the types' test
        // companion gives their codes (every grid of rows added is listed so
        // by the first-row tests); a form of another period or setting is no
        // such grid.
        bool noweWiersze = false;
        for (const przyklady_typow::PrzykladyTypu *p : przyklady_typow::PrzykladyPrzycisku(launcher))
            noweWiersze = noweWiersze || !p->kodyNowegoWiersza.isEmpty();
        if (!noweWiersze || warunkiFormy(launcher).launcher)
            continue;
        SCOPED_TRACE(launcher.toStdString());
        EXPECT_TRUE(otworzZeStronami(launcher, [&](QDialog &w) {
                if (!qobject_cast<TfrmInpKlasyfikacji *>(&w)) {
                    zamknijForme(w);
                    return;
                }
                auto &f = static_cast<TfrmInpKlasyfikacji &>(w);
                formy << launcher;
                const QString typ = f.Klasyfikacja().Typ();
                const QList<przyklady_typow::KodyNowegoWiersza> nowe = przyklady_typow::KodyNowegoWierszaSiatki(launcher, f.Grid->objectName());
                // A form that fails on the way is let go without saving, so that the test ends.
                const auto wypusc = qScopeGuard([&] {
                    if (f.isVisible())
                        f.QDialog::done(QDialog::Rejected);
                });
                ASSERT_FALSE(nowe.isEmpty()) << "the types' test companion gives no codes of a new row of " << f.Grid->objectName().toStdString();
                // The dział and rozdział typed at once, then the paragraph.
                const QStringList podzialka = nowe.first().odRazu.split(u'\t');
                const QString dzial = podzialka.value(0), rozdzial = podzialka.value(1),
                              paragraf = nowe.first().powoli.section(u'\t', 0, 0);
                ASSERT_FALSE(rozdzial.isEmpty() || paragraf.isEmpty());
                const QString rozdzial2 = drugiKod(QStringLiteral("ROZDZIAL"), rozdzial);
                const QString paragraf2 = drugiKod(QStringLiteral("PAR"), paragraf);
                // Two amounts within the range of their column whose rozdział's sum is past it.
                const auto duza = [](const db::Field &p) {
                    return db::formatFloat(QStringLiteral("#0.00"), p.maxValue().toDouble() * 0.6);
                };
                const db::Field *pole = wiersz(f, nowe.first(), {}, duza);
                ASSERT_TRUE(pole && pole->maxValue().isValid()) << "the codes leave the cursor in no amount with a range";
                const double granica = pole->maxValue().toDouble();
                EXPECT_EQ(wiersz(f, nowe.first(), {{paragraf, paragraf2}}, duza), pole);
                const auto trzymane = [&] {
                    QList<double> k;
                    const int i = pole->index();
                    for (int r = 0; r < f.Wiersze()->recordCount(); ++r)
                        k << f.Wiersze()->rowValue(r, i).toDouble();
                    return k;
                };
                const QList<double> wpisane = trzymane();
                ASSERT_EQ(wpisane.size(), 2);
                ASSERT_TRUE(wpisane[0] <= granica && wpisane[1] <= granica && wpisane[0] + wpisane[1] > granica);
                const QString kolumna = f.NazwaKolumny(pole->fieldName()).isEmpty() ? pole->displayLabel()
                                                                                    : f.NazwaKolumny(pole->fieldName());
                const QString tabela = TypySprawozdan::Opis(typ)->tabeleWierszy.value(0);
                const struct {
                    const char *co;
                    std::function<void()> klik;
                } drogi[] = {
                    {"Weryfikacja", [&] { f.BtnWeryfikuj->click(); }},
                    {"&Zamknij", [&] { EXPECT_TRUE(kliknij(&f, QStringLiteral("&Zamknij"))); }},
                };
                for (const auto &d : drogi) {
                    SCOPED_TRACE(d.co);
                    const QString tekst = odmowaZapisu(f, d.klik);
                    // (a report parted into tabs names the tab after the dział)
                    EXPECT_TRUE(tekst.startsWith(QStringLiteral("Suma rozdziału %1 działu %2").arg(rozdzial, dzial))
                                && tekst.contains(QStringLiteral(", w kolumnie \"%1\", wynosi ").arg(kolumna)))
                        << tekst.toStdString();
                    EXPECT_TRUE(tekst.contains(QStringLiteral("wychodzi poza zakres"))) << tekst.toStdString();
                    EXPECT_EQ(trzymane(), wpisane) << "the typed rows were lost";
                    int ile = -1;
                    zapisane(typ, tabela, {QStringLiteral("DZIAL")}, {}, QString(), &ile);
                    EXPECT_EQ(ile, 0) << "rows were stored";
                }
                // Back in range, a row of another rozdział beside: closed and stored.
                zmien(f, paragraf2, *pole, QStringLiteral("0,45"));
                wiersz(f, nowe.first(), {{rozdzial, rozdzial2}}, [](const db::Field &) { return QStringLiteral("7,01"); });
                const ZbiorSum zbior = f.ZbioryDoSum().value(0);
                const bool zeStatusem = f.Wiersze()->findField(QStringLiteral("STATUS")) != nullptr;
                EXPECT_TRUE(kliknij(&f, QStringLiteral("&Zamknij")));
                EXPECT_TRUE(czekajNa([&] { return !f.isVisible(); }, 5000)) << "the form did not close";
                // Every stored sum is the sum of the stored rows it is kept of.
                int ile = 0;
                const SumyKluczy zWierszy = zapisane(typ, tabela, zbior.klucz, zbior.kwoty,
                                                    zeStatusem ? QStringLiteral("t.STATUS = '0'") : QString(), &ile);
                EXPECT_EQ(ile, 3) << "the rows stored";
                EXPECT_EQ(zWierszy.size(), 2u) << "the rozdziały stored";
                QStringList kwotyA;
                for (const QString &k : zbior.kwoty)
                    kwotyA << QStringLiteral("A") + k;
                const struct {
                    QString tabela, warunek;
                    QStringList kwoty;
                } sumy[] = {
                    {tabela, QStringLiteral("t.STATUS = '1'"), zbior.kwoty},
                    {tabela + QStringLiteral("SUM"), QString(), kwotyA},
                };
                for (const auto &s : sumy) {
                    if (!TypySprawozdan::Opis(typ)->tabeleWierszy.contains(s.tabela) || (s.tabela == tabela && !zeStatusem))
                        continue;
                    SCOPED_TRACE(s.tabela.toStdString());
                    const SumyKluczy zapisaneSumy = zapisane(typ, s.tabela, zbior.klucz, s.kwoty, s.warunek);
                    EXPECT_EQ(zapisaneSumy, zWierszy);
                }
            })) << "no form opened";
    }
    // The declarations give the classification-grid forms (Rb-27S, Rb-28S, NWS, Rb-50, Rb-27ZZ at least).
    EXPECT_GE(formy.size(), 5) << formy.join(u' ').toStdString();
}

} // namespace
