// The road of the XML packages between two installations, through their
// windows. Installation A, with partial reports switched on, sends the
// packages of its approved revenue (D) and expenditure (W) reports with the
// wizard "Eksport danych" at the keyboard ("Sprawozdania cząstkowe D" and
// "… W"), each into a folder of its own; the units are one with a REGON_2
// and one without, Polish letters in the texts. Installation B, where the
// units have other identifiers, imports each package with the import wizard
// at the keyboard: the units matched by their REGON, every report listed
// with its stamp and dates, all loaded; every header value and row of B
// equals A's. Once for a period of 2019 and once for 2024.
#include "DrogaInstalacji.h"

namespace {

class DrogaPaczekInstalacji : public DrogaDwochInstalacji {};

TEST_P(DrogaPaczekInstalacji, PackagesOfTwoUnitsArriveInTheJstAsTheyLeft)
{
    const QString rok = QString::fromLatin1(GetParam());
    const int r4 = 2000 + rok.toInt();

    // ---- installation A ----
    instalacjaA(rok);
    if (HasFatalFailure())
        return;
    Konfiguracja().Czastkowe = true;
    const RaportDrogi raporty[] = {{101, "D", "JBD2", 0, 1}, {102, "W", "JBW2", 0, 1}, {201, "D", "JBD2", 0, 2}};
    QHash<int, QStringList> wyslane;
    for (const RaportDrogi &r : raporty) {
        zatwierdzony(r, rok);
        // A row's remark besides the report's.
        sqlSesji(QStringLiteral("UPDATE %1 SET UWAGI = ? WHERE IDSPRAW = ? AND PAR IN ('083', '401')").arg(QLatin1String(r.tabela)),
                 {QStringLiteral("Uwaga wiersza – zażółć gęślą jaźń %1").arg(r.id), r.id});
        wyslane.insert(r.id, stanDrogi(r, r.id, false));
    }
    // Every unit of the period goes in the package, with or without reports;
    // in B units 1 and 2 are 41 and 42.
    QList<int> jednostki;
    for (const QVariantList &w : wierszeSesji(QStringLiteral("SELECT ID_JB FROM JBOBS WHERE ROK = ? AND OKRES = '4'"), {rok}))
        jednostki << (w[0].toInt() <= 2 ? w[0].toInt() + 40 : w[0].toInt());
    std::sort(jednostki.begin(), jednostki.end());
    ASSERT_TRUE(jednostki.contains(41) && jednostki.contains(42));
    // The packages, D then W, each sent into its own folder: "sprawoJB" +
    // the year, the period and the type.
    struct Wysylka {
        int grupa;
        const char *typ;
        int raportow;
        QString nazwa;
    } wysylki[] = {{6, "D", 2, {}}, {5, "W", 1, {}}};
    for (Wysylka &w : wysylki) {
        SCOPED_TRACE(w.typ);
        w.nazwa = wyslij(m_foldery.filePath(QStringLiteral("wysylka_") + QLatin1String(w.typ)), w.raportow, w.grupa);
        ASSERT_EQ(w.nazwa.toLower(), QStringLiteral("sprawojb%1%2%3.xml").arg(rok, QStringLiteral("4"), QString::fromLatin1(w.typ).toLower()));
    }
    // Each package's reports have their dispatch date, and only they.
    EXPECT_EQ(wierszeSesji(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE DATAWYSLANIA IS NOT NULL")).first().value(0).toInt(),
              int(std::size(raporty)));

    // ---- installation B: the JST, where the units are 41 and 42 ----
    instalacjaB(rok);
    if (HasFatalFailure())
        return;
    for (const Wysylka &w : wysylki) {
        SCOPED_TRACE(w.typ);
        ASSERT_TRUE(QFile::copy(QDir(m_foldery.filePath(QStringLiteral("wysylka_") + QLatin1String(w.typ))).filePath(w.nazwa),
                                QDir(Konfiguracja().PathArch).filePath(w.nazwa)));
        importujArchiwum(w.nazwa, jednostki, w.raportow, QDate(r4 + 1, 1, 10), false);
        if (HasFatalFailure())
            return;
    }
    for (const RaportDrogi &r : raporty) {
        SCOPED_TRACE(std::to_string(r.idJb) + " " + r.typ);
        EXPECT_EQ(wczytanyDrogi(r, r.idJb + 40, rok, false), wyslane.value(r.id));
    }
    // Nothing under another unit, and every report a current version.
    EXPECT_EQ(wierszeSesji(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE ID_JB NOT IN (41, 42)")).first().value(0).toInt(), 0);
    EXPECT_EQ(wierszeSesji(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWAKT A JOIN JBSPRAWOZD S ON S.IDSPRAW = A.IDSPRAW"))
                  .first()
                  .value(0)
                  .toInt(),
              int(std::size(raporty)));
}

INSTANTIATE_TEST_SUITE_P(Okresy, DrogaPaczekInstalacji, ::testing::Values("19", "24"),
                         [](const ::testing::TestParamInfo<const char *> &i) { return std::string("rok20") + i.param; });

} // namespace
