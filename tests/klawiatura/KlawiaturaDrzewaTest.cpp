// The tree-ordered reports Rb-UN and Rb-UZ keyed as a person keys them:
// begun from the main window's launcher, a wrong amount refused on the real
// message box that names the column as the form titles it and typed again
// into the same cell, amounts typed over the "0,00" of three rows with Enter
// after each (on to the next row that is not a sum), verified, approved
// through the wizard with the printout written to PDF, closed with
// "&Zamknij" and opened again to compare what the grid shows with what the
// report's table holds.
#include "FormularzKlawiatury.h"
#include "OknaZatwierdzenia.h"

#include "reports/revenue/supplementary/InpUNZ.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"

#include <QComboBox>
#include <QTest>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabWidget>

namespace {

struct FormularzDrzewa {
    const char *typ;
    const char *launcher;
};

void PrintTo(const FormularzDrzewa &f, std::ostream *os)
{
    *os << f.typ;
}

class KlawiaturaDrzewa : public FormularzKlawiatury, public ::testing::WithParamInterface<FormularzDrzewa> {
protected:
    // The field of the grid's current column.
    static QString pole(const db::DataGrid &g)
    {
        const db::Field *f = g.dataModel() && g.currentIndex().isValid() ? g.dataModel()->field(g.currentIndex().column()) : nullptr;
        return f ? f->fieldName() : QString();
    }
    // "&Zamknij" refused with "Sprawozdanie nie zostało zapisane.": the form stays open.
    void zamknijOdmowione(TFrmInpJB &f)
    {
        odpowiedzi->dodaj(QStringLiteral("Sprawozdanie nie zostało zapisane."), QStringLiteral("OK"));
        f.ToolbarButton971->click();
        EXPECT_TRUE(klawiatura::czekajNa([&] { return odpowiedzi->oczekujace() == 0; }, 5000)) << "the save was not refused";
        odpowiedzi->wycofaj(QStringLiteral("Sprawozdanie nie zostało zapisane."));
        klawiatura::czekaj(100);
        EXPECT_TRUE(f.isVisible()) << "the form closed";
    }
    // What the report's table holds in `pole` (KWOTA1) of the position `kod` of unit 1's current version.
    QVariant zapisane(const QString &kod, const QString &pole = QStringLiteral("KWOTA1"))
    {
        const QString typ = QString::fromLatin1(GetParam().typ);
        const auto w = wierszeSesji(QStringLiteral("SELECT S.%2 FROM JB%1 S, JBSPRAWAKT A WHERE A.IDSPRAW = S.IDSPRAW AND "
                                                   "A.ID_JB = 1 AND A.TYPSPR = ? AND A.ROK = '19' AND S.KOD = ?")
                                        .arg(typ, pole),
                                    {typ, kod});
        return w.size() == 1 ? w.at(0).value(0) : QVariant();
    }
};

TEST_P(KlawiaturaDrzewa, KeyedRefusedVerifiedApprovedPrintedAndOpenedAgain)
{
    POMIN_BEZ_PDFTOTEXT();
    const FormularzDrzewa &p = GetParam();
    sql("INSERT INTO ADRESAT (ADRESAT, ADRES) VALUES ('RIO', 'Regionalna Izba Obrachunkowa')");
    przygotuj({QString::fromLatin1(p.typ)});
    if (HasFatalFailure())
        return;
    OknaZatwierdzenia okna;
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    const QList<double> kwoty = {5230.0, 12.5, 7};
    QStringList kody;
    QString komunikat, tytulKolumny;
    QStringList przebieg;
    ASSERT_TRUE(otworzFormularz(p.launcher, [&](TFrmInpJB &f) {
        auto *forma = qobject_cast<TfrmUNZ *>(&f);
        ASSERT_NE(forma, nullptr);
        db::DataGrid *g = forma->Siatka(0);
        ASSERT_TRUE(fokusNa(g));
        // To the amount column with the arrow keys.
        for (int i = 0; i < 4 && pole(*g) != QLatin1String("KWOTA1"); ++i)
            klawiatura::nacisnij(Qt::Key_Right);
        ASSERT_EQ(pole(*g), QStringLiteral("KWOTA1"));
        const db::DataSet &d = *forma->DaneStrony(0);
        tytulKolumny = d.fieldByName(QStringLiteral("KWOTA1")).displayLabel();

        // A wrong amount: told on the real box once the key is handled; the
        // same cell is open again with the refused text selected, and what
        // is typed again replaces it.
        const QString bledny = d.fieldByName(QStringLiteral("KOD")).asString().trimmed();
        odpowiedzi->dodaj(QStringLiteral("dwie cyfry"), QStringLiteral("OK"));
        klawiatura::wpisz(QStringLiteral("1,234\n"), 5);
        ASSERT_TRUE(klawiatura::czekajNa([&] { return odpowiedzi->oczekujace() == 0; }));
        klawiatura::czekaj(50);
        komunikat = odpowiedzi->pytania().constLast().tekst;
        EXPECT_EQ(d.fieldByName(QStringLiteral("KOD")).asString().trimmed(), bledny);
        EXPECT_EQ(pole(*g), QStringLiteral("KWOTA1"));
        auto *edytor = qobject_cast<QLineEdit *>(klawiatura::fokus());
        ASSERT_NE(edytor, nullptr) << "the refused cell is not open again";
        EXPECT_EQ(edytor->selectedText(), edytor->text());

        // Three amounts, row after row, each over the "0,00" of its cell.
        for (const QString &t : {QStringLiteral("5230,00\n"), QStringLiteral("12,5\n"), QStringLiteral("7\n")}) {
            ASSERT_EQ(pole(*g), QStringLiteral("KWOTA1"));
            kody << d.fieldByName(QStringLiteral("KOD")).asString().trimmed();
            if (kody.size() > 1) {
                EXPECT_EQ(klawiatura::komorka(g, g->currentIndex().row(), g->currentIndex().column()), QStringLiteral("0,00"));
            }
            klawiatura::wpisz(t, 5);
            klawiatura::czekaj(30);
        }
        EXPECT_EQ(kody.first(), bledny) << "the amount typed again went elsewhere";
        EXPECT_EQ(QSet<QString>(kody.begin(), kody.end()).size(), 3) << "Enter did not go on to the next row: "
                                                                      << kody.join(QLatin1Char(' ')).toStdString();
        for (int i = 0; i < kody.size(); ++i)
            EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("KOD"), kody.at(i), QStringLiteral("KWOTA1")).toDouble(), kwoty.at(i))
                << kody.at(i).toStdString();

        // Verified (the data found correct), then approved through the
        // wizard (verified once more) with the printout.
        EXPECT_TRUE(okna.zweryfikujIZatwierdz(f, *odpowiedzi, QStringLiteral("Dane poprawne")));
        przebieg << okna.okna;
        EXPECT_EQ(f.BtnWeryfikuj->text(), QStringLiteral("Błędy"));
        zamknij(f);
    }));
    ASSERT_EQ(kody.size(), 3);
    ASSERT_FALSE(HasFailure()) << przebieg.join(QLatin1Char(',')).toStdString();

    // The message names the column as the grid titles it, never its field.
    EXPECT_TRUE(komunikat.contains(QStringLiteral("dwie cyfry"))) << komunikat.toStdString();
    // (a title the grid shows in lines named on one line)
    EXPECT_TRUE(komunikat.contains(QLatin1Char('"') + tytulKolumny.simplified() + QLatin1Char('"')))
        << komunikat.toStdString() << " (the column: " << tytulKolumny.toStdString() << ")";
    EXPECT_FALSE(komunikat.contains(QStringLiteral("KWOTA1"))) << komunikat.toStdString();

    EXPECT_TRUE(okna.pdfZapisany) << przebieg.join(QLatin1Char(',')).toStdString();
    const QString tekst = okna.tekst();
    EXPECT_TRUE(tekst.contains(QStringLiteral("5 230,00"))) << tekst.toStdString();

    // Opened again: the grid shows what was typed, and the table holds it.
    ASSERT_TRUE(otworzFormularz(p.launcher, [&](TFrmInpJB &f) {
        auto *forma = qobject_cast<TfrmUNZ *>(&f);
        ASSERT_NE(forma, nullptr);
        EXPECT_EQ(f.BtnWeryfikuj->text(), QStringLiteral("Błędy"));
        const db::DataSet &d = *forma->DaneStrony(0);
        for (int i = 0; i < kody.size(); ++i)
            EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("KOD"), kody.at(i), QStringLiteral("KWOTA1")).toDouble(), kwoty.at(i))
                << kody.at(i).toStdString();
        zamknij(f);
    }));
    for (int i = 0; i < kody.size(); ++i)
        EXPECT_DOUBLE_EQ(zapisane(kody.at(i)).toDouble(), kwoty.at(i)) << kody.at(i).toStdString();
}

// A rounded view is only looked at: what is typed there is refused with the
// information, told once the key is handled, and the grid goes on working.
TEST_P(KlawiaturaDrzewa, TypingIntoARoundedViewIsRefusedAndTheGridGoesOn)
{
    przygotuj({QString::fromLatin1(GetParam().typ)});
    if (HasFatalFailure())
        return;
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    QString kod;
    ASSERT_TRUE(otworzFormularz(GetParam().launcher, [&](TFrmInpJB &f) {
        auto *forma = qobject_cast<TfrmUNZ *>(&f);
        ASSERT_NE(forma, nullptr);
        // The view in złoty chosen from the keyboard.
        ASSERT_TRUE(fokusNa(forma->RoundCombo));
        klawiatura::nacisnij(Qt::Key_Down);
        ASSERT_EQ(forma->RoundCombo->currentIndex(), 1);
        db::DataGrid *g = forma->Siatka(0);
        ASSERT_TRUE(fokusNa(g));
        for (int i = 0; i < 4 && pole(*g) != QLatin1String("KWOTA1"); ++i)
            klawiatura::nacisnij(Qt::Key_Right);
        ASSERT_EQ(pole(*g), QStringLiteral("KWOTA1"));
        kod = forma->DaneStrony(0)->fieldByName(QStringLiteral("KOD")).asString().trimmed();
        odpowiedzi->dodaj(QStringLiteral("tylko do przeglądu"), QStringLiteral("OK"));
        klawiatura::wpisz(QStringLiteral("4"), 5);
        ASSERT_TRUE(klawiatura::czekajNa([&] { return odpowiedzi->oczekujace() == 0; }));
        klawiatura::czekaj(50);
        EXPECT_TRUE(f.isVisible());
        EXPECT_DOUBLE_EQ(wartosc(*forma->DaneStrony(0), QStringLiteral("KOD"), kod, QStringLiteral("KWOTA1")).toDouble(), 0);
        // Back in grosze, the same cell takes what is typed.
        ASSERT_TRUE(fokusNa(forma->RoundCombo));
        klawiatura::nacisnij(Qt::Key_Up);
        ASSERT_EQ(forma->RoundCombo->currentIndex(), 0);
        ASSERT_TRUE(fokusNa(g));
        for (int i = 0; i < 4 && pole(*g) != QLatin1String("KWOTA1"); ++i)
            klawiatura::nacisnij(Qt::Key_Right);
        ASSERT_EQ(forma->DaneStrony(0)->fieldByName(QStringLiteral("KOD")).asString().trimmed(), kod);
        klawiatura::wpisz(QStringLiteral("45\n"), 5);
        EXPECT_DOUBLE_EQ(wartosc(*forma->DaneStrony(0), QStringLiteral("KOD"), kod, QStringLiteral("KWOTA1")).toDouble(), 45);
        zamknij(f);
    }));
}

// A sum row of the first page clicked into takes no typing and says so; an
// amount written into a child's cell is in its parent's sum before the row
// is left (a click on the row's name commits it); two children whose sum
// goes past the range of the parent's cell: told once, and "&Zamknij" is
// refused with the form kept open and the children as typed, the stored
// report untouched; back in range, "&Zamknij" stores the children and the
// parent as their sum.
TEST_P(KlawiaturaDrzewa, ASumTakesNoTypingFollowsEachAmountAndNeverLeavesItsRange)
{
    przygotuj({QString::fromLatin1(GetParam().typ)});
    if (HasFatalFailure())
        return;
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    QString rodzic;
    QStringList dzieci;
    ASSERT_TRUE(otworzFormularz(GetParam().launcher, [&](TFrmInpJB &f) {
        auto *forma = qobject_cast<TfrmUNZ *>(&f);
        ASSERT_NE(forma, nullptr);
        db::DataGrid *g = forma->Siatka(0);
        db::DataSetModel *m = g->dataModel();
        const db::DataSet &d = *forma->DaneStrony(0);
        const db::Field &kod = d.fieldByName(QStringLiteral("KOD")), &nad = d.fieldByName(QStringLiteral("PARENT"));
        const db::Field &kwota = d.fieldByName(QStringLiteral("KWOTA1"));
        const int kolumna = m->columnOf(QStringLiteral("KWOTA1")), nazwa = m->columnOf(QStringLiteral("NAZWA"));
        ASSERT_GE(kolumna, 0);
        ASSERT_GE(nazwa, 0);
        // A parent with two children that are no sums.
        const auto wiersz = [&](const QString &k) {
            for (int r = 0; r < m->rowCount(); ++r)
                if (m->value(r, kod).toString().trimmed() == k)
                    return r;
            return -1;
        };
        for (int r = 0; r < m->rowCount() && dzieci.size() < 2; ++r) {
            if (!forma->Sumy(0).JestSumaWiersza(d, r))
                continue;
            rodzic = m->value(r, kod).toString().trimmed();
            dzieci.clear();
            for (int c = 0; c < m->rowCount() && dzieci.size() < 2; ++c)
                if (m->value(c, nad).toString().trimmed() == rodzic && !forma->Sumy(0).JestSumaWiersza(d, c))
                    dzieci << m->value(c, kod).toString().trimmed();
        }
        ASSERT_EQ(dzieci.size(), 2) << "no parent of two children on the first page";
        const auto suma = [&] { return m->value(wiersz(rodzic), kwota).toDouble(); };
        const auto kliknijKomorke = [&](int r, int c) {
            const QModelIndex i = m->index(r, c);
            g->scrollTo(i);
            QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->visualRect(i).center());
            klawiatura::czekaj(30);
        };
        ASSERT_TRUE(fokusNa(g));
        // The sum's cell: clicked into, typed into, refused in words.
        kliknijKomorke(wiersz(rodzic), kolumna);
        ASSERT_EQ(g->currentIndex(), m->index(wiersz(rodzic), kolumna));
        odpowiedzi->dodaj(QStringLiteral("nie można wpisywać"), QStringLiteral("OK"));
        klawiatura::wpisz(QStringLiteral("5"), 5);
        EXPECT_TRUE(klawiatura::czekajNa([&] { return odpowiedzi->oczekujace() == 0; }, 3000)) << "the sum took the key without a word";
        odpowiedzi->wycofaj(QStringLiteral("nie można wpisywać"));
        klawiatura::czekaj(30);
        EXPECT_DOUBLE_EQ(suma(), 0.0);
        // A child's amount, committed by a click on its own name: the sum follows.
        const auto wpiszDziecku = [&](int ktore, const QString &tekst) {
            kliknijKomorke(wiersz(dzieci.at(ktore)), kolumna);
            klawiatura::wpisz(tekst, 5);
            kliknijKomorke(wiersz(dzieci.at(ktore)), nazwa);
            klawiatura::czekaj(50);
        };
        wpiszDziecku(0, QStringLiteral("1000"));
        EXPECT_TRUE(klawiatura::czekajNa([&] { return suma() == 1000.0; }, 2000)) << "the sum stands at " << std::fixed << suma();
        // Past the range: told once, the children as typed.
        odpowiedzi->dodaj(QStringLiteral("wychodzi poza zakres"), QStringLiteral("OK"));
        wpiszDziecku(0, QStringLiteral("99999999999,99"));
        wpiszDziecku(1, QStringLiteral("20000"));
        EXPECT_TRUE(klawiatura::czekajNa([&] { return odpowiedzi->oczekujace() == 0; }, 3000)) << "the sum past its range went unsaid";
        odpowiedzi->wycofaj(QStringLiteral("wychodzi poza zakres"));
        zamknijOdmowione(f);
        EXPECT_DOUBLE_EQ(m->value(wiersz(dzieci.at(0)), kwota).toDouble(), 99999999999.99);
        EXPECT_DOUBLE_EQ(m->value(wiersz(dzieci.at(1)), kwota).toDouble(), 20000.0);
        for (const QString &k : {rodzic, dzieci.at(0), dzieci.at(1)})
            EXPECT_DOUBLE_EQ(zapisane(k).toDouble(), 0.0) << k.toStdString() << " stored";
        // Back in range.
        wpiszDziecku(1, QStringLiteral("0"));
        EXPECT_TRUE(klawiatura::czekajNa([&] { return suma() == 99999999999.99; }, 2000)) << "the sum stands at " << std::fixed << suma();
        zamknij(f);
    }));
    ASSERT_EQ(dzieci.size(), 2);
    EXPECT_DOUBLE_EQ(zapisane(dzieci.at(0)).toDouble(), 99999999999.99);
    EXPECT_DOUBLE_EQ(zapisane(dzieci.at(1)).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(zapisane(rodzic).toDouble(), 99999999999.99);
}

// Rb-UZ's page B: a row's total (column 1, the sum of its columns 2 .. 6)
// that two amounts would take past the range of its cell is told once,
// "&Zamknij" is refused with the form kept open, the amounts as typed and
// the stored report untouched; back in range, the row and its total stored
// as their sum.
class KlawiaturaRbUZ : public KlawiaturaDrzewa {};

TEST_P(KlawiaturaRbUZ, ARowTotalPastItsRangeRefusesTheSaveAndKeepsTheTypedAmounts)
{
    przygotuj({QStringLiteral("UZ")});
    if (HasFatalFailure())
        return;
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    QString kod;
    ASSERT_TRUE(otworzFormularz("klawiszRbUZ", [&](TFrmInpJB &f) {
        auto *forma = qobject_cast<TfrmUNZ *>(&f);
        ASSERT_NE(forma, nullptr);
        const auto wypusc = qScopeGuard([&] {
            if (f.isVisible() && HasFailure())
                f.QDialog::done(QDialog::Rejected);
        });
        ASSERT_GE(forma->LiczbaStron(), 2);
        forma->StronyRbU->setCurrentIndex(1);
        klawiatura::czekaj(50);
        db::DataGrid *g = forma->Siatka(1);
        db::DataSetModel *m = g->dataModel();
        const db::DataSet &d = *forma->DaneStrony(1);
        const db::Field &pKod = d.fieldByName(QStringLiteral("KOD"));
        int r = 0;
        for (; r < m->rowCount(); ++r)
            if (!forma->Sumy(1).JestSumaWiersza(d, r) && !m->value(r, pKod).toString().trimmed().startsWith(QLatin1Char('A')))
                break;
        ASSERT_LT(r, m->rowCount()) << "no row of amounts on page B";
        kod = m->value(r, pKod).toString().trimmed();
        const auto kwota = [&](int i) {
            for (int w = 0; w < m->rowCount(); ++w)
                if (m->value(w, pKod).toString().trimmed() == kod)
                    return m->value(w, d.fieldByName(QStringLiteral("KWOTA%1").arg(i))).toDouble();
            return -1.0;
        };
        ASSERT_TRUE(fokusNa(g));
        const auto wpisz = [&](int i, const QString &tekst) {
            const QModelIndex k = m->index(r, m->columnOf(QStringLiteral("KWOTA%1").arg(i)));
            g->scrollTo(k);
            QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->visualRect(k).center());
            klawiatura::czekaj(30);
            klawiatura::wpisz(tekst + QLatin1Char('\n'), 5);
            klawiatura::czekaj(50);
        };
        wpisz(2, QStringLiteral("1000"));
        wpisz(3, QStringLiteral("234,5"));
        EXPECT_TRUE(klawiatura::czekajNa([&] { return kwota(1) == 1234.5; }, 2000)) << "the row's total stands at " << std::fixed << kwota(1);
        odpowiedzi->dodaj(QStringLiteral("wychodzi poza zakres"), QStringLiteral("OK"));
        wpisz(2, QStringLiteral("99999999999,99"));
        EXPECT_TRUE(klawiatura::czekajNa([&] { return odpowiedzi->oczekujace() == 0; }, 3000)) << "the total past its range went unsaid";
        odpowiedzi->wycofaj(QStringLiteral("wychodzi poza zakres"));
        zamknijOdmowione(f);
        EXPECT_DOUBLE_EQ(kwota(2), 99999999999.99);
        EXPECT_DOUBLE_EQ(kwota(3), 234.5);
        for (const char *pole : {"KWOTA1", "KWOTA2", "KWOTA3"})
            EXPECT_DOUBLE_EQ(zapisane(kod, QString::fromLatin1(pole)).toDouble(), 0.0) << pole << " stored";
        // Back in range.
        wpisz(3, QStringLiteral("0"));
        EXPECT_TRUE(klawiatura::czekajNa([&] { return kwota(1) == 99999999999.99; }, 2000)) << "the total stands at " << std::fixed << kwota(1);
        zamknij(f);
    }));
    EXPECT_DOUBLE_EQ(zapisane(kod, QStringLiteral("KWOTA2")).toDouble(), 99999999999.99);
    EXPECT_DOUBLE_EQ(zapisane(kod, QStringLiteral("KWOTA3")).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(zapisane(kod, QStringLiteral("KWOTA1")).toDouble(), 99999999999.99);
}

INSTANTIATE_TEST_SUITE_P(KlawiaturaDrzewa, KlawiaturaRbUZ, ::testing::Values(FormularzDrzewa{"UZ", "klawiszRbUZ"}),
                         [](const auto &i) { return std::string(i.param.typ); });

INSTANTIATE_TEST_SUITE_P(KlawiaturaDrzewa, KlawiaturaDrzewa,
                         ::testing::Values(FormularzDrzewa{"UN", "klawiszRbUN"}, FormularzDrzewa{"UZ", "klawiszRbUZ"}),
                         [](const auto &i) { return std::string(i.param.typ); });

} // namespace
