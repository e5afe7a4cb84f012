// The tree-ordered reports Rb-UN and Rb-UZ keyed as a person keys them:
// begun from the main window's launcher, amounts typed over the "0,00" of
// three rows with Enter after each (on to the next row that is not a sum),
// closed with "&Zamknij" and opened again to see what was stored.
#include "FormularzKlawiatury.h"

#include "reports/revenue/supplementary/InpUNZ.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"

// Not run yet: the steps of these forms are still being brought to what a
// person does at the keyboard.
namespace {

struct FormularzDrzewa {
    const char *typ;
    const char *launcher;
};

class KlawiaturaDrzewa : public FormularzKlawiatury, public ::testing::WithParamInterface<FormularzDrzewa> {
protected:
    // The field of the grid's current column.
    static QString pole(const db::DataGrid &g)
    {
        const db::Field *f = g.dataModel() && g.currentIndex().isValid() ? g.dataModel()->field(g.currentIndex().column()) : nullptr;
        return f ? f->fieldName() : QString();
    }
};

TEST_P(KlawiaturaDrzewa, DISABLED_AmountsTypedRowAfterRowAreStoredAsTyped)
{
    const FormularzDrzewa &p = GetParam();
    przygotuj({QString::fromLatin1(p.typ)});
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    const QList<double> kwoty = {5230.0, 12.5, 7};
    QStringList kody;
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
        for (const QString &t : {QStringLiteral("5230,00\n"), QStringLiteral("12,5\n"), QStringLiteral("7\n")}) {
            ASSERT_EQ(pole(*g), QStringLiteral("KWOTA1"));
            kody << d.fieldByName(QStringLiteral("KOD")).asString().trimmed();
            klawiatura::wpisz(t, 5);
            klawiatura::czekaj(30);
        }
        EXPECT_EQ(QSet<QString>(kody.begin(), kody.end()).size(), 3) << "Enter did not go on to the next row: "
                                                                      << kody.join(QLatin1Char(' ')).toStdString();
        for (int i = 0; i < kody.size(); ++i)
            EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("KOD"), kody.at(i), QStringLiteral("KWOTA1")).toDouble(), kwoty.at(i))
                << kody.at(i).toStdString();
        zamknij(f);
    }));
    ASSERT_EQ(kody.size(), 3);
    ASSERT_TRUE(otworzFormularz(p.launcher, [&](TFrmInpJB &f) {
        auto *forma = qobject_cast<TfrmUNZ *>(&f);
        ASSERT_NE(forma, nullptr);
        const db::DataSet &d = *forma->DaneStrony(0);
        for (int i = 0; i < kody.size(); ++i)
            EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("KOD"), kody.at(i), QStringLiteral("KWOTA1")).toDouble(), kwoty.at(i))
                << kody.at(i).toStdString();
        zamknij(f);
    }));
}

INSTANTIATE_TEST_SUITE_P(KlawiaturaDrzewa, KlawiaturaDrzewa,
                         ::testing::Values(FormularzDrzewa{"UN", "klawiszRbUN"}, FormularzDrzewa{"UZ", "klawiszRbUZ"}),
                         [](const auto &i) { return std::string(i.param.typ); });

} // namespace
