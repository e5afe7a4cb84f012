// The road of the financial statements keyed into their forms: in
// installation A unit 2 (without a REGON_2) keys its profit and loss account
// (ZS): the carry-over of last year declined, the first item typed, Down,
// the next one typed; verified and approved through the approval wizard
// with the printout, sent in the statements' archive ("Sprawozdania bilansowe, rachunek zysków, zmiany w
// funduszu") by the wizard "Eksport danych". Installation B imports that
// archive through the import wizard at the keyboard and holds exactly what A
// approved: every header value, row and signatory. Once for a period of 2019
// and once for 2024.
#include "DrogaFormularzy.h"

#include "reports/statements/rachunek-fundusz/InpZSJB.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"

namespace {

class DrogaBilansow : public DrogaFormularzy {};

TEST_P(DrogaBilansow, ProfitAndLossAccountKeyedInTheFormArrivesInTheJstAsApproved)
{
    using namespace klawiatura;
    const QString rok = QString::fromLatin1(GetParam());

    // ---- installation A: the statement keyed, verified and approved ----
    instalacjaA(rok);
    if (HasFatalFailure())
        return;
    przygotujFormularze();
    // No statement of either unit yet, so that the archive holds the keyed one alone.
    for (const char *t : {"JBSPRAWAKT", "JBSPRAWOZD"})
        sqlSesji(QStringLiteral("DELETE FROM %1 WHERE ID_JB IN (1, 2) AND TYPSPR IN ('BILJ', 'BILL', 'ZS', 'FJ')").arg(QLatin1String(t)));
    lista().refresh();
    ASSERT_TRUE(lista().locate(QStringLiteral("ID_JB"), 2));
    OknaZatwierdzenia okna;
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    odpowiedzi->dodaj(QStringLiteral("Przepisać \"Rachunek zysków i strat jednostki (wariant porównawczy)\" z poprzedniego roku"),
                      QStringLiteral("Nie"));
    QStringList przebieg;
    const bool otwarty = otworzForme<TFrmInpZSJB>("BtnInpZS", [&](TFrmInpZSJB &forma) {
        db::DataGrid *g = forma.GridZS;
        g->setFocus();
        ASSERT_TRUE(czekajNa([&] { return g->hasFocus() && g->currentIndex().isValid(); }, 3000));
        const QModelIndex kwota = g->model()->index(g->currentIndex().row(), g->dataModel()->columnOf(QStringLiteral("CURR")));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->visualRect(kwota).center());
        czekaj(30);
        wpisz(QStringLiteral("1234,56"), 5);
        nacisnij(Qt::Key_Down);
        czekaj(30);
        wpisz(QStringLiteral("78"), 5);
        nacisnij(Qt::Key_Down);
        czekaj(30);
        EXPECT_TRUE(odpowiedzi->nieoczekiwane().isEmpty()) << odpowiedzi->nieoczekiwane().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(okna.zweryfikujIZatwierdz(forma, *odpowiedzi));
        przebieg << okna.okna;
        forma.ToolbarButton971->click();   // "&Zamknij"
        czekajNa([&] { return !forma.isVisible(); }, 5000);
    });
    ASSERT_TRUE(otwarty);
    EXPECT_TRUE(okna.pdfZapisany) << przebieg.join(QLatin1Char(',')).toStdString();
    const QList<QVariantList> n = wierszeSesji(
        QStringLiteral("SELECT IDSPRAW FROM JBSPRAWOZD WHERE ID_JB = 2 AND ROK = ? AND OKRES = '4' AND TYPSPR = 'ZS' "
                       "AND DATAZAK IS NOT NULL AND DATAZAK > ?"),
        {rok, QDate(2000, 1, 1)});
    ASSERT_EQ(n.size(), 1) << przebieg.join(QLatin1Char(',')).toStdString();
    const RaportDrogi r{n[0][0].toInt(), "ZS", "JBZS", 0, 2};
    const QStringList stan = stanDrogi(r, r.id);
    const QString s = stan.join(QLatin1Char('|'));
    EXPECT_TRUE(s.contains(QStringLiteral("CURR=1234.56"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("CURR=78.00"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("Żaneta Śliwińska-Łuć"))) << s.toStdString();
    const QString cel = m_foldery.filePath(QStringLiteral("wysylka"));
    const QString nazwa = wyslij(cel, 1, 4);   // "Sprawozdania bilansowe, rachunek zysków, zmiany w funduszu"
    ASSERT_FALSE(nazwa.isEmpty());
    EXPECT_TRUE(nazwa.startsWith(QLatin1Char('B'))) << nazwa.toStdString();

    // ---- installation B: the JST, where the unit is 42 ----
    instalacjaB(rok);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(QFile::copy(QDir(cel).filePath(nazwa), QDir(Konfiguracja().PathArch).filePath(nazwa)));
    const QDate dzis = QDate::currentDate();
    importujArchiwum(nazwa, {42}, 1, dzis, true, [&](const QVariantMap &h) {
        EXPECT_FALSE(h.value(QStringLiteral("STAMP")).toString().trimmed().isEmpty());
        EXPECT_EQ(h.value(QStringLiteral("DATAZAK")).toDate(), dzis);
    });
    EXPECT_EQ(wczytanyDrogi(r, 42, rok), stan);
    EXPECT_EQ(wierszeSesji(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE ID_JB <> 42")).first().value(0).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Okresy, DrogaBilansow, ::testing::Values("19", "24"),
                         [](const ::testing::TestParamInfo<const char *> &i) { return std::string("rok20") + i.param; });

} // namespace
