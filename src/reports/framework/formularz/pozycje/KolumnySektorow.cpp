/*
 * Builds the column list shared by the reports that split an amount by sector; a SiatkaPozycji
 * given this list shows the columns in its order.
 */
#include "reports/framework/formularz/pozycje/KolumnySektorow.h"

QVector<KolumnaPozycji> KolumnyWgSektorow(const QString &kwota, const QString &krajowi, const QString &zagraniczni)
{
    // The order is part of the content, because captions refer to columns by number, counted from
    // 1. KF stands fourth and sums columns 5 to 8 (KR, KP, KS, KU), so a column added in front
    // would make "kol 5+6+7+8" wrong. A last value of true closes the column to typing. `krajowi`
    // and `zagraniczni` have to differ, or the header would draw one group caption over both
    // groups.
    return {
        {QStringLiteral("JESTU"), QStringLiteral("Wyszczególnienie"), {}, true},
        {QStringLiteral("K_0"), kwota, {}, true},
        {QStringLiteral("KO"), QStringLiteral("ogółem \r\n(kol 4+9+10+11\r\n+12+13+14)"), krajowi, true},
        {QStringLiteral("KF"), QStringLiteral("sektor \r\nfinansów \r\npublicznych \r\nogółem \r\n(kol 5+6+7+8)"), krajowi,
         true},
        {QStringLiteral("KR"), QStringLiteral("grupa I"), krajowi, false},
        {QStringLiteral("KP"), QStringLiteral("grupa II"), krajowi, false},
        {QStringLiteral("KS"), QStringLiteral("grupa III"), krajowi, false},
        {QStringLiteral("KU"), QStringLiteral("grupa IV"), krajowi, false},
        {QStringLiteral("KC"), QStringLiteral("bank\r\ncentralny"), krajowi, false},
        {QStringLiteral("KK"), QStringLiteral("banki"), krajowi, false},
        {QStringLiteral("KI"), QStringLiteral("pozostałe \r\nkrajowe \r\ninstytucje \r\nfinansowe"), krajowi, false},
        {QStringLiteral("KB"), QStringLiteral("przedsiębiorstwa \r\nniefinansowe"), krajowi, false},
        {QStringLiteral("KG"), QStringLiteral("gospodarstwa \r\ndomowe"), krajowi, false},
        {QStringLiteral("KD"),
         QStringLiteral("instytucje \r\nniekomercyjne \r\ndziałające\r\n na rzecz\r\ngospodarstw\r\ndomowych"), krajowi,
         false},
        {QStringLiteral("ZO"), QStringLiteral("ogółem\r\n(kol. 16+17)"), zagraniczni, true},
        {QStringLiteral("ZZ"), QStringLiteral("podmioty \r\nnależące \r\ndo strefy \r\neuro"), zagraniczni, false},
        {QStringLiteral("ZF"), QStringLiteral("pozostałe \r\npodmioty \r\nzagraniczne"), zagraniczni, false},
    };
}
