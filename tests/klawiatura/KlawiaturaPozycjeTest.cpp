// The position-list debt report Rb-N keyed as a person keys them:
// begun from the main window's launcher, amounts typed over the "0,00" of
// three cells with Tab and Enter between them, closed with
// "&Zamknij" and opened again to see what was stored.
#include "FormularzKlawiatury.h"

#include "reports/debt/pozycje/FormularzPozycji.h"
#include "platform/dbui/DataGrid.h"

namespace {

struct FormularzPozycjiKlawiatury {
    const char *typ;
    const char *launcher;
};

class KlawiaturaPozycji : public FormularzKlawiatury, public ::testing::WithParamInterface<FormularzPozycjiKlawiatury> {};

// Three cells of the first row that may be typed into: typed left to right,
// each amount replacing the "0,00" shown, Tab between the first two and
// Enter after the last; what is typed is what is stored.
TEST_P(KlawiaturaPozycji, AmountsTypedOverZeroAreStoredAsTyped)
{
    const FormularzPozycjiKlawiatury &p = GetParam();
    przygotuj({QString::fromLatin1(p.typ)});
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    const QStringList pola = {QStringLiteral("KR"), QStringLiteral("KP"), QStringLiteral("KS")};
    const QList<double> kwoty = {5230.0, 12.5, 7};
    QString symbol;
    ASSERT_TRUE(otworzFormularz(p.launcher, [&](TFrmInpJB &f) {
        auto *forma = qobject_cast<TFrmInpPozycjiJB *>(&f);
        ASSERT_NE(forma, nullptr);
        SiatkaPozycji &czesc = *forma->Czesci[0];
        ASSERT_TRUE(fokusNa(czesc.Siatka));
        klawiatura::czekaj(50);
        ASSERT_EQ(czesc.PoleBiezace(), pola.first()) << "the cursor does not stand on the first column to type into";
        const db::DataSet &d = *forma->Modul().Czesc(0);
        symbol = d.fieldByName(QStringLiteral("JESTU")).asString().trimmed();
        ASSERT_FALSE(symbol.isEmpty());
        // The cell shows zero; what is typed replaces it.
        klawiatura::wpisz(QStringLiteral("5230,00\t12,5\t7\n"), 5);
        klawiatura::czekaj(50);
        for (int i = 0; i < pola.size(); ++i)
            EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("JESTU"), symbol, pola.at(i)).toDouble(), kwoty.at(i)) << pola.at(i).toStdString();
        zamknij(f);
    }));
    ASSERT_FALSE(symbol.isEmpty());
    // Opened again: the stored rows.
    ASSERT_TRUE(otworzFormularz(p.launcher, [&](TFrmInpJB &f) {
        auto *forma = qobject_cast<TFrmInpPozycjiJB *>(&f);
        ASSERT_NE(forma, nullptr);
        const db::DataSet &d = *forma->Modul().Czesc(0);
        for (int i = 0; i < pola.size(); ++i)
            EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("JESTU"), symbol, pola.at(i)).toDouble(), kwoty.at(i)) << pola.at(i).toStdString();
        zamknij(f);
    }));
}

INSTANTIATE_TEST_SUITE_P(KlawiaturaPozycje, KlawiaturaPozycji,
                         ::testing::Values(FormularzPozycjiKlawiatury{"N", "BtnInpN"}),
                         [](const auto &i) { return std::string(i.param.typ); });

} // namespace
