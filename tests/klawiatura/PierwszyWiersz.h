#pragma once
// The ways a person begins the first row of an empty classification grid:
// after a click into the grid the navigator's "+", Down or Insert, a click
// into it and typing, typing at once (the grid has the keyboard as the
// form opens); rows keyed on after "+", and the rows a form holds.
#include "reports/framework/formularz/klasyfikacja/FormularzKlasyfikacji.h"
#include "support/Klawiatura.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/DataGrid.h"

#include <QFrame>
#include <QHash>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

enum class PoczatekWiersza { Nawigator, WDol, Insert, Klikniecie, Pisanie };

struct SposobPoczatku {
    const char *nazwa;
    PoczatekWiersza sposob;
    // The row is begun by the way itself (else by the first key typed).
    bool przedPisaniem() const { return sposob != PoczatekWiersza::Klikniecie && sposob != PoczatekWiersza::Pisanie; }
};

inline const SposobPoczatku kSposobyPoczatku[] = {
    {"navigator +", PoczatekWiersza::Nawigator},   {"Down", PoczatekWiersza::WDol},
    {"Insert", PoczatekWiersza::Insert},           {"click, then typing", PoczatekWiersza::Klikniecie},
    {"typing at once", PoczatekWiersza::Pisanie},
};

// The first row of the empty grid `g` of a form whose record navigator is
// `nawigator` begun as `sposob` says; the grid has the keyboard afterwards.
inline void zacznijPierwszyWiersz(db::DataGrid *g, QWidget *nawigator, PoczatekWiersza sposob)
{
    const QPoint wPustejSiatce(g->viewport()->width() / 3, qMin(20, g->viewport()->height() / 2));
    switch (sposob) {
    case PoczatekWiersza::Nawigator:
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, wPustejSiatce);
        klawiatura::czekaj(30);
        QTest::mouseClick(nawigator->findChild<QToolButton *>(QStringLiteral("NavInsert")), Qt::LeftButton);
        break;
    case PoczatekWiersza::WDol:
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, wPustejSiatce);
        klawiatura::czekaj(30);
        klawiatura::nacisnij(Qt::Key_Down);
        break;
    case PoczatekWiersza::Insert:
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, wPustejSiatce);
        klawiatura::czekaj(30);
        klawiatura::nacisnij(Qt::Key_Insert);
        break;
    case PoczatekWiersza::Klikniecie:
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, wPustejSiatce);
        break;
    case PoczatekWiersza::Pisanie:
        break;
    }
    klawiatura::czekaj(50);
}

// The same for the classification grid of a classification form.
inline void zacznijPierwszyWiersz(TfrmInpKlasyfikacji &forma, PoczatekWiersza sposob)
{
    zacznijPierwszyWiersz(forma.Grid, forma.DBNavigator1, sposob);
}

// Row r's codes and two amounts (R1 and `kwota2`) as the form holds them.
inline QStringList wierszFormularza(TfrmInpKlasyfikacji &f, int r, const QString &kwota2)
{
    const db::MemTable &m = *f.Wiersze();
    const auto w = [&](const QString &nazwa) { return m.rowValue(r, m.fieldByName(nazwa).index()); };
    return {w(QStringLiteral("DZIAL")).toString().trimmed(), w(QStringLiteral("ROZDZIAL")).toString().trimmed(),
            w(QStringLiteral("PAR")).toString().trimmed(), w(QStringLiteral("PAR4")).toString().trimmed(),
            QString::number(w(QStringLiteral("R1")).toDouble(), 'f', 2), QString::number(w(kwota2).toDouble(), 'f', 2)};
}

// Every row so.
inline QList<QStringList> wierszeFormularza(TfrmInpKlasyfikacji &f, const QString &kwota2)
{
    QList<QStringList> w;
    for (int r = 0; r < f.Wiersze()->recordCount(); ++r)
        w << wierszFormularza(f, r, kwota2);
    return w;
}

// Rows keyed on after the navigator's "+" over the rows of a grid: a row
// begun with "+" (before the current one), `wstawiony` typed into it with Tab
// between the cells and Tab out of its last cell (the row posted and put in
// its place among the others, the cursor with it, the keyboard handed on,
// never into the row that follows it), Shift+Tab back into its last cell,
// then Down and `nastepny` typed the same way, as a person goes on keying rows.
inline void wierszePoPlusie(TfrmInpKlasyfikacji &forma, const QString &wstawiony, const QString &nastepny)
{
    QTest::mouseClick(forma.DBNavigator1->findChild<QToolButton *>(QStringLiteral("NavInsert")), Qt::LeftButton);
    klawiatura::czekaj(50);
    forma.Grid->setFocus();
    klawiatura::czekaj(30);
    klawiatura::wpisz(wstawiony + QLatin1Char('\t'), 5);
    klawiatura::czekaj(30);
    EXPECT_FALSE(forma.Grid->hasFocus()) << "Tab out of the new row's last cell stayed in the grid";
    klawiatura::nacisnij(Qt::Key_Backtab, Qt::ShiftModifier);
    klawiatura::czekaj(30);
    EXPECT_TRUE(forma.Grid->hasFocus()) << "Shift+Tab did not come back to the grid";
    klawiatura::nacisnij(Qt::Key_Down);
    klawiatura::czekaj(30);
    klawiatura::wpisz(nastepny + QLatin1Char('\t'), 5);
    klawiatura::czekaj(30);
}

// Types the keys of a case: text as typed, "{F5}", "{Down}", "{Up}",
// "{Enter}", "{Esc}" and "{Tab}" as those keys.
inline void wpiszKlawisze(const QString &klawisze)
{
    static const QHash<QString, QPair<Qt::Key, Qt::KeyboardModifiers>> kNazwane{
        {QStringLiteral("F5"), {Qt::Key_F5, Qt::NoModifier}},
        {QStringLiteral("Down"), {Qt::Key_Down, Qt::NoModifier}},
        {QStringLiteral("Up"), {Qt::Key_Up, Qt::NoModifier}},
        {QStringLiteral("Enter"), {Qt::Key_Return, Qt::NoModifier}},
        {QStringLiteral("Esc"), {Qt::Key_Escape, Qt::NoModifier}},
        {QStringLiteral("Tab"), {Qt::Key_Tab, Qt::NoModifier}},
    };
    int i = 0;
    while (i < klawisze.size()) {
        const int klamra = klawisze.indexOf(QLatin1Char('{'), i);
        const QString tekst = klawisze.mid(i, klamra < 0 ? -1 : klamra - i);
        if (!tekst.isEmpty()) {
            klawiatura::wpisz(tekst, 5);
            klawiatura::czekaj(20);
        }
        if (klamra < 0)
            break;
        const int koniec = klawisze.indexOf(QLatin1Char('}'), klamra);
        const auto k = kNazwane.value(klawisze.mid(klamra + 1, koniec - klamra - 1), {Qt::Key_unknown, Qt::NoModifier});
        EXPECT_NE(k.first, Qt::Key_unknown) << klawisze.mid(klamra, koniec - klamra + 1).toStdString();
        klawiatura::nacisnij(k.first, k.second);
        klawiatura::czekaj(40);
        i = koniec + 1;
    }
}
