// The road from a unit's installation to its JST's, through the real windows
// of two installations, each with its own data folder and database.
// Installation A holds approved reports of two units (one with a REGON_2,
// one without; Polish letters in every text) and sends them with the wizard
// "Eksport danych" at the keyboard into a folder. Installation B, where the
// units have other identifiers, imports the sent archive with the import
// wizard at the keyboard: each unit matched by its REGON, every report
// listed with its stamp and dates, all loaded; every header value, row,
// signatory, finding and plan entry in B equals A's. Once for a period of
// 2019 and once for 2024.
#include "DrogaInstalacji.h"

namespace {

TEST_P(DrogaDwochInstalacji, ReportsOfTwoUnitsArriveInTheJstAsTheyLeft)
{
    const QString rok = QString::fromLatin1(GetParam());
    const int r4 = 2000 + rok.toInt();

    // ---- installation A ----
    instalacjaA(rok);
    if (HasFatalFailure())
        return;
    const RaportDrogi raporty[] = {{101, "D", "JBD2", 0, 1},   {102, "W", "JBW2", 0, 1},       {111, "RB30", "JBRB30", 8, 1},
                                   {201, "D", "JBD2", 0, 2},   {208, "RB31", "JBRB31", 9, 2}};
    const int n = int(std::size(raporty));
    QHash<int, QStringList> wyslane;
    for (const RaportDrogi &r : raporty) {
        zatwierdzony(r, rok);
        // A row's remark besides the report's.
        sqlSesji(QStringLiteral("UPDATE %1 SET UWAGI = ? WHERE IDSPRAW = ? AND PAR IN ('083', '401')").arg(QLatin1String(r.tabela)),
                 {QStringLiteral("Uwaga wiersza – zażółć gęślą jaźń %1").arg(r.id), r.id});
        wyslane.insert(r.id, stanDrogi(r, r.id));
    }
    // The two revenue reports' amounts by paragraph, which the group sum in B must give.
    const QMap<QString, QString> sumyA = sumyParagrafowDrogi({101, 201});
    ASSERT_EQ(sumyA.size(), 2);
    const QString cel = m_foldery.filePath(QStringLiteral("wysylka"));
    const QString nazwa = wyslij(cel, n);
    ASSERT_FALSE(nazwa.isEmpty());
    EXPECT_TRUE(nazwa.startsWith(QLatin1Char('R') + rok.right(1))) << nazwa.toStdString();

    // ---- installation B: the JST, where the units are 41 and 42 ----
    instalacjaB(rok);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(QFile::copy(QDir(cel).filePath(nazwa), QDir(Konfiguracja().PathArch).filePath(nazwa)));
    importujArchiwum(nazwa, {41, 42}, n, QDate(r4 + 1, 1, 10));
    for (const RaportDrogi &r : raporty) {
        SCOPED_TRACE(std::to_string(r.idJb) + " " + r.typ);
        EXPECT_EQ(wczytanyDrogi(r, r.idJb + 40, rok), wyslane.value(r.id));
    }
    // The group sum of the revenue reports of both units in B.
    EXPECT_EQ(sumaGrupyDrogi(rok, sumyA), sumyA);

    // Nothing under another unit, and every report a current version.
    EXPECT_EQ(wierszeSesji(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE ID_JB NOT IN (41, 42)")).first().value(0).toInt(), 0);
    EXPECT_EQ(wierszeSesji(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWAKT A JOIN JBSPRAWOZD S ON S.IDSPRAW = A.IDSPRAW"))
                  .first()
                  .value(0)
                  .toInt(),
              n);
}

INSTANTIATE_TEST_SUITE_P(Okresy, DrogaDwochInstalacji, ::testing::Values("19", "24"),
                         [](const ::testing::TestParamInfo<const char *> &i) { return std::string("rok20") + i.param; });

} // namespace
