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

// An archive of a period installation B has not opened: A sends its reports
// of 2025 to B, which works in 2024. The wizard describes the file with the
// JST's whole code (its type taken from the periods B has) and says the
// period is not opened; reading the archive says nothing untrue of its
// records; the matching stops with the message naming the period. B then
// opens the period with one of the two units, and the same archive loads:
// the other unit's report is refused, and the summary names that unit by
// its name and REGON, not by a temporary identifier.
class DrogaNieotwartegoOkresu : public DrogaDwochInstalacji {};

TEST_F(DrogaNieotwartegoOkresu, AnArchiveOfAPeriodNotOpenedIsToldTrulyAndAnUnmatchedUnitByItsName)
{
    instalacjaA(QStringLiteral("25"));
    if (HasFatalFailure())
        return;
    const RaportDrogi raporty[] = {{101, "D", "JBD2", 0, 1}, {201, "D", "JBD2", 0, 2}};
    QHash<int, QStringList> wyslane;
    for (const RaportDrogi &r : raporty)
        zatwierdzony(r, QStringLiteral("25"));
    // A header never verified in A (no counts): the archive states the counts
    // of the findings it carries with the report, and B holds those.
    sqlSesji(QStringLiteral("UPDATE JBSPRAWOZD SET COUNTB = NULL, COUNTO = NULL, COUNTI = NULL WHERE IDSPRAW = 101"));
    for (const RaportDrogi &r : raporty)
        wyslane.insert(r.id, stanDrogi(r, r.id));
    ASSERT_TRUE(wyslane[101].value(0).contains(QStringLiteral("COUNTB=∅; COUNTI=∅; COUNTO=∅"))) << wyslane[101].value(0).toStdString();
    wyslane[101][0].replace(QStringLiteral("COUNTB=∅; COUNTI=∅; COUNTO=∅"), QStringLiteral("COUNTB=0; COUNTI=0; COUNTO=1"));
    const QString cel = m_foldery.filePath(QStringLiteral("wysylka"));
    const QString nazwa = wyslij(cel, int(std::size(raporty)));
    ASSERT_TRUE(nazwa.startsWith(QLatin1String("R5"))) << nazwa.toStdString();

    instalacjaB(QStringLiteral("24"));
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(QFile::copy(QDir(cel).filePath(nazwa), QDir(Konfiguracja().PathArch).filePath(nazwa)));
    const auto tekstyPytan = [&](qsizetype od) {
        QStringList t;
        for (const klawiatura::Pytanie &p : odpowiedzi->pytania().mid(od))
            t << p.tekst;
        return t.join(QStringLiteral("\n"));
    };
    // No copy of an archive nothing can be loaded from: no "Wykonano kopię pliku".
    odpowiedzi->dodaj(QStringLiteral("w programie nie zainicjowano takiego okresu"), QStringLiteral("OK"));
    QString opis;
    ASSERT_TRUE(otworzKreator([&](TfrmDyskWizJB &k) {
        ASSERT_TRUE(wybierz(k, nazwa));
        opis = k.MInfo->toPlainText();
        ASSERT_TRUE(dalej(k, import::StronaWyboru, Qt::Key_R));
        ASSERT_TRUE(klawiatura::czekajNa([&] { return k.FileEdit->text().startsWith(QLatin1Char('X'), Qt::CaseInsensitive); }));
        ASSERT_TRUE(dalej(k, import::StronaDopasowania));
        // Next: the message naming the period, the matching page kept.
        klawiatura::nacisnij(Qt::Key_D, Qt::AltModifier);
        ASSERT_TRUE(klawiatura::czekajNa([&] { return odpowiedzi->oczekujace() == 0; }));
        EXPECT_EQ(k.wzrdImport->currentIndex(), import::StronaDopasowania);
        klawiatura::nacisnij(Qt::Key_Escape);
        EXPECT_TRUE(klawiatura::czekajNa([&] { return !k.isVisible(); }));
    }));
    EXPECT_TRUE(opis.contains(QStringLiteral("Rok 2025, IV Kwartał z JST 0201011")) && opis.contains(QStringLiteral("nie zainicjowano"))
                && !opis.contains(QStringLiteral("Niezgodna JST")))
        << opis.toStdString();
    const QString pytania = tekstyPytan(0);
    EXPECT_FALSE(pytania.contains(QStringLiteral("niezgodne z nazwą zbioru"))) << pytania.toStdString();
    EXPECT_FALSE(pytania.contains(QStringLiteral("Wykonano kopię pliku"))) << pytania.toStdString();
    EXPECT_TRUE(QDir(Konfiguracja().PathArchZIP).entryList(QDir::Files).isEmpty())
        << QDir(Konfiguracja().PathArchZIP).entryList(QDir::Files).join(u' ').toStdString();
    EXPECT_TRUE(pytania.contains(QStringLiteral("Zainicjuj ten okres i wczytaj plik ponownie."))) << pytania.toStdString();
    EXPECT_EQ(wierszeSesji(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE ROK = '25'")).value(0).value(0).toInt(), 0);

    // The period opened in B with unit 1 (41 here) alone.
    wstawOkresD("25", "4", 0, "B", QDate(2025, 10, 1), QDate(2025, 12, 31));
    wstawJst("25", "4");
    wstawJednostke("25", "4", 41, QStringLiteral("Szkoła Podstawowa nr 1"), QStringLiteral("SP1"), "J", "111111111");
    kodyJst();
    const qsizetype przed = odpowiedzi->pytania().size();
    odpowiedzi->dodaj(QStringLiteral("kopi"), QStringLiteral("OK"));
    odpowiedzi->dodaj(QStringLiteral("Nie wszystkie jednostki mają dopasowane odpowiedniki"), QStringLiteral("Tak"));
    ASSERT_TRUE(otworzKreator([&](TfrmDyskWizJB &k) {
        ASSERT_TRUE(wybierz(k, nazwa));
        EXPECT_FALSE(k.MInfo->toPlainText().contains(QStringLiteral("nie zainicjowano"))) << k.MInfo->toPlainText().toStdString();
        ASSERT_TRUE(dalej(k, import::StronaWyboru, Qt::Key_R));
        ASSERT_TRUE(klawiatura::czekajNa([&] { return k.FileEdit->text().startsWith(QLatin1Char('X'), Qt::CaseInsensitive); }));
        ASSERT_TRUE(dalej(k, import::StronaDopasowania));
        EXPECT_FALSE(k.Dopasowanie().WszystkieDopasowane());
        ASSERT_TRUE(dalej(k, import::StronaSprawozdan));
        wczytajWszystkieZListy(k);
    }));
    const QString koniec = tekstyPytan(przed);
    // The archive of the period opened is kept, its first copy.
    EXPECT_EQ(QDir(Konfiguracja().PathArchZIP).entryList(QDir::Files),
              QStringList{QFileInfo(nazwa).completeBaseName() + QStringLiteral(".Z01")});
    EXPECT_TRUE(koniec.contains(QStringLiteral("Wczytano sprawozdań: 1, odrzucono: 1.")) && !koniec.contains(QStringLiteral("jednostka -"))
                && koniec.contains(QStringLiteral("Sprawozdanie D (jednostka „Zespół Szkół 'Orły'”, REGON 222222222, wersja 1): "
                                                  "Jednostka sprawozdania nie jest dopasowana do jednostki bazy")))
        << koniec.toStdString();
    // Unit 1's report arrived as it left; nothing under another unit.
    EXPECT_EQ(wczytanyDrogi(raporty[0], 41, QStringLiteral("25")), wyslane.value(101));
    EXPECT_EQ(wierszeSesji(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE ROK = '25' AND ID_JB <> 41")).value(0).value(0).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Okresy, DrogaDwochInstalacji, ::testing::Values("19", "24"),
                         [](const ::testing::TestParamInfo<const char *> &i) { return std::string("rok20") + i.param; });

} // namespace
