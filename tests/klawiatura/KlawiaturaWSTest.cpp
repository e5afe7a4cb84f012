// The structural expenditure report Rb-WS keyed as a person keys it (its
// launcher is off from the end of 2017, so in the year 2007 of the same
// installation): begun from the main window's launcher, a wrong amount
// refused on the real message box that names the column as the grid titles
// it and typed again into the same cell, amounts typed over the "0,00" of
// three rows with Enter after each (on to the next row that is not a sum),
// verified, approved through the wizard with the printout written to PDF,
// closed with "&Zamknij" and opened again to compare what the grid shows
// with what the report's table holds.
#include "FormularzKlawiatury.h"
#include "OknaZatwierdzenia.h"

#include "reports/revenue/structural-expenditure/InpWS.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"

#include <QLineEdit>
#include <QTest>

namespace {

class KlawiaturaWS : public FormularzKlawiatury {
protected:
    static QString pole(const db::DataGrid &g)
    {
        const db::Field *f = g.dataModel() && g.currentIndex().isValid() ? g.dataModel()->field(g.currentIndex().column()) : nullptr;
        return f ? f->fieldName() : QString();
    }
    static QString pozycja(const db::DataSet &d) { return d.fieldByName(QStringLiteral("ID_S_SPRPO")).asString(); }
    // What the report's table holds in CURR of the position of unit 1's current version.
    QVariant zapisane(const QString &id)
    {
        const auto w = wierszeSesji(QStringLiteral("SELECT S.CURR FROM JBWS S, JBSPRAWAKT A WHERE A.IDSPRAW = S.IDSPRAW AND "
                                                   "A.ID_JB = 1 AND A.TYPSPR = 'WS' AND A.ROK = '07' AND S.ID_S_SPRPO = ?"),
                                    {id.toInt()});
        return w.size() == 1 ? w.at(0).value(0) : QVariant();
    }
};

TEST_F(KlawiaturaWS, KeyedRefusedVerifiedApprovedPrintedAndOpenedAgain)
{
    POMIN_BEZ_PDFTOTEXT();
    sql("INSERT INTO ADRESAT (ADRESAT, ADRES) VALUES ('RIO', 'Regionalna Izba Obrachunkowa')");
    przygotujRok("07", {QStringLiteral("WS")});
    if (HasFatalFailure())
        return;
    OknaZatwierdzenia okna;
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    const QList<double> kwoty = {5230.0, 12.5, 7};
    QStringList pozycje;
    QString komunikat;
    QStringList przebieg;
    ASSERT_TRUE(otworzFormularz("btnInpWS", [&](TFrmInpJB &f) {
        auto *forma = qobject_cast<TfrmInpWS *>(&f);
        ASSERT_NE(forma, nullptr);
        db::DataGrid *g = forma->GridWS;
        ASSERT_TRUE(fokusNa(g));
        ASSERT_TRUE(klawiatura::czekajNa([&] { return g->currentIndex().isValid(); }));
        // A click into the amount column of the row the form stands on (the
        // arrows move between rows here).
        if (pole(*g) != QLatin1String("CURR")) {
            const QModelIndex kwota = g->model()->index(g->currentIndex().row(), g->dataModel()->columnOf(QStringLiteral("CURR")));
            QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->visualRect(kwota).center());
            klawiatura::czekaj(30);
        }
        ASSERT_EQ(pole(*g), QStringLiteral("CURR"));
        const db::DataSet &d = *forma->DaneSiatki();

        // A wrong amount: told on the real box once the key is handled; the
        // same cell is open again with the refused text selected.
        const QString bledna = pozycja(d);
        odpowiedzi->dodaj(QStringLiteral("dwie cyfry"), QStringLiteral("OK"));
        klawiatura::wpisz(QStringLiteral("1,234\n"), 5);
        ASSERT_TRUE(klawiatura::czekajNa([&] { return odpowiedzi->oczekujace() == 0; }));
        klawiatura::czekaj(50);
        komunikat = odpowiedzi->pytania().constLast().tekst;
        EXPECT_EQ(pozycja(d), bledna);
        auto *edytor = qobject_cast<QLineEdit *>(klawiatura::fokus());
        ASSERT_NE(edytor, nullptr) << "the refused cell is not open again";
        EXPECT_EQ(edytor->selectedText(), edytor->text());

        // Three amounts, row after row, each over the "0,00" of its cell.
        for (const QString &t : {QStringLiteral("5230,00\n"), QStringLiteral("12,5\n"), QStringLiteral("7\n")}) {
            ASSERT_EQ(pole(*g), QStringLiteral("CURR"));
            pozycje << pozycja(d);
            if (pozycje.size() > 1) {
                EXPECT_EQ(klawiatura::komorka(g, g->currentIndex().row(), g->currentIndex().column()), QStringLiteral("0,00"));
            }
            klawiatura::wpisz(t, 5);
            klawiatura::czekaj(30);
        }
        EXPECT_EQ(pozycje.first(), bledna) << "the amount typed again went elsewhere";
        EXPECT_EQ(QSet<QString>(pozycje.begin(), pozycje.end()).size(), 3)
            << "Enter did not go on to the next row: " << pozycje.join(QLatin1Char(' ')).toStdString();
        for (int i = 0; i < pozycje.size(); ++i)
            EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("ID_S_SPRPO"), pozycje.at(i), QStringLiteral("CURR")).toDouble(), kwoty.at(i))
                << pozycje.at(i).toStdString();

        // Verified, then approved through the wizard with the printout.
        ASSERT_TRUE(klawiatura::kliknij(&f, QStringLiteral("Weryfikacja")));
        klawiatura::czekaj(100);
        EXPECT_TRUE(okna.zatwierdz(f, *odpowiedzi, {QStringLiteral("Dane poprawne"), QStringLiteral("Zatwierdzanie zakończone")}));
        przebieg << okna.okna;
        EXPECT_EQ(f.BtnWeryfikuj->text(), QStringLiteral("Błędy"));
        zamknij(f);
    }));
    ASSERT_EQ(pozycje.size(), 3);
    ASSERT_FALSE(HasFailure()) << przebieg.join(QLatin1Char(',')).toStdString();

    // The message names the column as the grid titles it, never its field.
    EXPECT_TRUE(komunikat.contains(QStringLiteral("dwie cyfry"))) << komunikat.toStdString();
    EXPECT_TRUE(komunikat.contains(QStringLiteral("\"Kwota wydatków\""))) << komunikat.toStdString();

    EXPECT_TRUE(okna.pdfZapisany) << przebieg.join(QLatin1Char(',')).toStdString();
    const QString tekst = okna.tekst();
    EXPECT_TRUE(tekst.contains(QStringLiteral("5 230,00"))) << tekst.toStdString();

    // Opened again: the grid shows what was typed, and the table holds it.
    ASSERT_TRUE(otworzFormularz("btnInpWS", [&](TFrmInpJB &f) {
        auto *forma = qobject_cast<TfrmInpWS *>(&f);
        ASSERT_NE(forma, nullptr);
        EXPECT_EQ(f.BtnWeryfikuj->text(), QStringLiteral("Błędy"));
        const db::DataSet &d = *forma->DaneSiatki();
        for (int i = 0; i < pozycje.size(); ++i)
            EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("ID_S_SPRPO"), pozycje.at(i), QStringLiteral("CURR")).toDouble(), kwoty.at(i))
                << pozycje.at(i).toStdString();
        zamknij(f);
    }));
    for (int i = 0; i < pozycje.size(); ++i)
        EXPECT_DOUBLE_EQ(zapisane(pozycje.at(i)).toDouble(), kwoty.at(i)) << pozycje.at(i).toStdString();
}

} // namespace
