// The one-row revenue reports (the tax-income report P, the lost-income
// request U, Rb-ST) keyed as a person keys them: begun from the main
// window's launcher, three amounts typed over what the fields show with Tab
// between them, a wrong amount refused on the real message box that names the
// field as the form labels it, closed with "&Zamknij" and opened again to
// see what was stored.
#include "FormularzKlawiatury.h"

#include "reports/revenue/FormularzJednegoWiersza.h"

#include <QLineEdit>

// Not run yet: the steps of these forms are still being brought to what a
// person does at the keyboard.
namespace {

struct FormularzWiersza {
    const char *typ;
    const char *launcher;
};

class KlawiaturaWiersza : public FormularzKlawiatury, public ::testing::WithParamInterface<FormularzWiersza> {
protected:
    static double kwota(const QLineEdit *e)
    {
        QString t = e->text();
        t.remove(QLatin1Char(' ')).remove(QChar(0x00A0)).replace(QLatin1Char(','), QLatin1Char('.'));
        return t.toDouble();
    }
};

TEST_P(KlawiaturaWiersza, DISABLED_AmountsTypedOverWhatTheFieldsShowAreStoredAsTyped)
{
    const FormularzWiersza &p = GetParam();
    const QString typ = QString::fromLatin1(p.typ);
    // The lost-income request is not among the reports of a fourth quarter by itself.
    sql("DELETE FROM JBS_TYPOKR WHERE TYPSPR = ? AND OKRES = '4'", {typ});
    sql("INSERT INTO JBS_TYPOKR (TYPSPR, OKRES, OKRES2, GMPW, PRZEKAZ, OBOW, PRZEKPUSTE) VALUES (?, '4', 0, 'GMPWZ', 1, 1, 1)", {typ});
    przygotuj({typ});
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    const QList<double> kwoty = {5230.0, 12.5, 7};
    QList<int> miejsca;   // the fields typed into, as places in the form's list of amounts
    ASSERT_TRUE(otworzFormularz(p.launcher, [&](TFrmInpJB &f) {
        auto *forma = qobject_cast<TFrmInpJednegoWiersza *>(&f);
        ASSERT_NE(forma, nullptr);
        ASSERT_TRUE(klawiatura::czekajNa([&] { return forma->PolaKwot().contains(qobject_cast<QLineEdit *>(klawiatura::fokus())); }))
            << "no amount field has the focus";
        // A wrong amount first: refused on the message box, naming the field as the form labels it.
        auto *pierwsze = qobject_cast<QLineEdit *>(klawiatura::fokus());
        odpowiedzi->dodaj(QStringLiteral("dwie cyfry"), QStringLiteral("OK"));
        klawiatura::wpisz(QStringLiteral("1,234\t"), 5);
        ASSERT_TRUE(klawiatura::czekajNa([&] { return odpowiedzi->oczekujace() == 0 && pierwsze->hasFocus(); }));
        klawiatura::czekaj(50);
        ASSERT_FALSE(odpowiedzi->pytania().isEmpty());
        const QString pytanie = odpowiedzi->pytania().last().tekst;
        EXPECT_TRUE(pytanie.contains(QStringLiteral("dwie cyfry"))) << pytanie.toStdString();
        EXPECT_FALSE(pytanie.contains(QRegularExpression(QStringLiteral("\"[A-Z0-9_]+\"")))) << "names a column: " << pytanie.toStdString();
        // Then three amounts typed over what the fields show.
        for (const QString &t : {QStringLiteral("5230,00\t"), QStringLiteral("12,5\t"), QStringLiteral("7\t")}) {
            auto *e = qobject_cast<QLineEdit *>(klawiatura::fokus());
            ASSERT_NE(e, nullptr);
            miejsca << int(forma->PolaKwot().indexOf(e));
            ASSERT_GE(miejsca.last(), 0);
            klawiatura::wpisz(t, 5);
            klawiatura::czekaj(30);
        }
        for (int i = 0; i < miejsca.size(); ++i)
            EXPECT_DOUBLE_EQ(kwota(forma->PolaKwot().at(miejsca.at(i))), kwoty.at(i)) << i;
        zamknij(f);
    }));
    ASSERT_EQ(miejsca.size(), 3);
    ASSERT_TRUE(otworzFormularz(p.launcher, [&](TFrmInpJB &f) {
        auto *forma = qobject_cast<TFrmInpJednegoWiersza *>(&f);
        ASSERT_NE(forma, nullptr);
        for (int i = 0; i < miejsca.size(); ++i)
            EXPECT_DOUBLE_EQ(kwota(forma->PolaKwot().at(miejsca.at(i))), kwoty.at(i)) << i;
        zamknij(f);
    }));
}

INSTANTIATE_TEST_SUITE_P(KlawiaturaWiersz, KlawiaturaWiersza,
                         ::testing::Values(FormularzWiersza{"P", "BtnInpP"}, FormularzWiersza{"U", "BtnInpU"},
                                           FormularzWiersza{"ST", "BtnInpRbST"}),
                         [](const auto &i) { return std::string(i.param.typ); });

} // namespace
