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
#include "DrogaKreatora.h"

#include "core/Users.h"
#include "core/WizardNotebook.h"
#include "dispatch/WysylkaEksportu.h"
#include "dispatch/fmWizEksportJB.h"
#include "summaries/sumy-grupowe/SumyGrupSpr.h"

#include <QDirIterator>
#include <QLineEdit>
#include <QTableWidget>

namespace {

class DrogaDwochInstalacji : public DrogaKreatora, public ::testing::WithParamInterface<const char *> {
protected:
    // The workstation's folders of the installation (`przyrostek` tells them apart).
    void folderyInstalacji(const QString &przyrostek)
    {
        TKonfiguracja &k = Konfiguracja();
        for (const char *f : {"program", "arch", "zip", "temp"})
            QDir().mkpath(m_foldery.filePath(QLatin1String(f) + przyrostek));
        k.PathMain = m_foldery.filePath(QStringLiteral("program") + przyrostek);
        k.PathArch = m_foldery.filePath(QStringLiteral("arch") + przyrostek);
        k.PathArchZIP = m_foldery.filePath(QStringLiteral("zip") + przyrostek);
        k.PathTemp = m_foldery.filePath(QStringLiteral("temp") + przyrostek);
        k.EksportFTP = false;
        k.ProgFTP.clear();
        k.CommunicationSrv.clear();
        k.Czastkowe = false;
    }

    // The sent archive, by the export wizard at the keyboard into `cel`: its name.
    QString wyslij(const QString &cel, int raportow)
    {
        QDir().mkpath(cel);
        const bool otwarty = otworzForme<TfrmWizEksportJB>("BtnExportWyp", [&](TfrmWizEksportJB &w) {
            using namespace klawiatura;
            EXPECT_EQ(w.rgRodzajEksportu->checkedId(), 1);   // "Wysyłka całości"
            EXPECT_EQ(w.rgSposobWysylki->checkedId(), 0);    // "Dyskietka"
            nacisnij(Qt::Key_Return);
            ASSERT_TRUE(czekajNa([&] { return w.wzrdEksport->currentIndex() == wysylka::StronaKreatora::Katalog; }));
            for (int i = 0; i < 60 && fokus() != w.edKatalog; ++i)
                nacisnij(Qt::Key_Tab);
            ASSERT_EQ(fokus(), w.edKatalog);
            w.edKatalog->selectAll();
            wpisz(cel);
            nacisnij(Qt::Key_Return);
            ASSERT_TRUE(czekajNa([&] { return w.wzrdEksport->currentIndex() == wysylka::StronaKreatora::Lista; }));
            EXPECT_EQ(w.grdSprawozdania->rowCount(), raportow);
            nacisnij(Qt::Key_Return);
            ASSERT_TRUE(czekajNa([&] { return w.wzrdEksport->currentIndex() == wysylka::StronaKreatora::Wysylka; }));
            odpowiedzi->dodaj(QStringLiteral("Wysyłka powiodła się."), QStringLiteral("OK"));
            nacisnij(Qt::Key_Return);   // "Zakończ"
            EXPECT_TRUE(czekajNa([&] { return !w.isVisible(); }, 30000));
        });
        EXPECT_TRUE(otwarty);
        QStringList zapisane;
        QDirIterator it(cel, QDir::Files);
        while (it.hasNext())
            zapisane << QFileInfo(it.next()).fileName();
        EXPECT_EQ(zapisane.size(), 1) << zapisane.join(QLatin1Char(' ')).toStdString();
        return zapisane.value(0);
    }

    // Installation A's window and session closed; installation B's data
    // folder and database made as its first start makes them.
    void drugaInstalacja()
    {
        zamknijOkna();
        okno.reset();
        dmMainJB::ZwolnijDtmMainJB();
        Users::WyczyscUzytkownika();
        zamknijPomocnicza();
        const QString dane = dir.filePath(QStringLiteral("dane_b"));
        QDir().mkpath(dane);
        // The configuration section and this workstation's own, which the
        // first start filled from it.
        for (const QString &sekcja : {QStringLiteral("configJB"), Konfiguracja().AdresMAC}) {
            if (sekcja.isEmpty())
                continue;
            ASSERT_TRUE(TProfile::ZapiszWartosc(plikIni(), sekcja, QStringLiteral("PathData"), dane));
            if (serwer())
                ASSERT_TRUE(TProfile::ZapiszWartosc(plikIni(), sekcja, QStringLiteral("GDBPath"),
                                                    QDir(dane).filePath(QStringLiteral("baza.fdb"))));
        }
        zbudujBaze();
        ASSERT_EQ(QDir(Konfiguracja().PathData).canonicalPath(), QDir(dane).canonicalPath());
    }
};

TEST_P(DrogaDwochInstalacji, ReportsOfTwoUnitsArriveInTheJstAsTheyLeft)
{
    const QString rok = QString::fromLatin1(GetParam());
    const int r4 = 2000 + rok.toInt();
    const bool rok2019 = rok == QLatin1String("19");

    // ---- installation A ----
    if (rok2019)
        przygotuj({});
    else
        przygotujRok(GetParam(), {});
    if (HasFatalFailure())
        return;
    kodyJst();
    folderyInstalacji(QStringLiteral("_a"));
    if (!rok2019)
        sqlSesji(QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, REGON, REGON_2, NAZWA, NAZWA_S, TYP_JB) "
                                "VALUES (?, '4', 0, 7, 2, '222222222', NULL, 'Zespół Szkół ''Orły''', 'ZS', 'J')"),
                 {rok});
    // Unit 2 has no second REGON.
    sqlSesji(QStringLiteral("UPDATE JBOBS SET REGON_2 = NULL WHERE ID_JB = 2"));
    const RaportDrogi raporty[] = {{101, "D", "JBD2", 0, 1},   {102, "W", "JBW2", 0, 1},       {111, "RB30", "JBRB30", 8, 1},
                                   {201, "D", "JBD2", 0, 2},   {208, "RB31", "JBRB31", 9, 2}};
    const int n = int(std::size(raporty));
    QHash<int, QStringList> wyslane;
    for (const RaportDrogi &r : raporty) {
        zatwierdzony(r, rok);
        wyslane.insert(r.id, stanDrogi(r, r.id));
    }
    // The two revenue reports' amounts by paragraph, which the group sum in B must give.
    QMap<QString, QString> sumyA;
    for (const QVariantList &w : wierszeSesji(QStringLiteral("SELECT PAR, SUM(R1) FROM JBD2 WHERE IDSPRAW IN (101, 201) GROUP BY PAR")))
        sumyA.insert(w[0].toString().trimmed(), QString::number(w[1].toDouble(), 'f', 2));
    ASSERT_EQ(sumyA.size(), 2);
    const QString cel = m_foldery.filePath(QStringLiteral("wysylka"));
    const QString nazwa = wyslij(cel, n);
    ASSERT_FALSE(nazwa.isEmpty());
    EXPECT_TRUE(nazwa.startsWith(QLatin1Char('R') + rok.right(1))) << nazwa.toStdString();

    // ---- installation B: the JST, where the units are 41 and 42 ----
    drugaInstalacja();
    if (HasFatalFailure())
        return;
    wstawDane();
    if (!rok2019) {
        wstawOkresD(GetParam(), "4", 0, "B", QDate(r4, 10, 1), QDate(r4, 12, 31));
        wstawJst(GetParam(), "4");
        wstawJednostke(GetParam(), "4", 1, QStringLiteral("Szkoła Podstawowa nr 1"), QStringLiteral("SP1"), "J", "111111111");
        wstawJednostke(GetParam(), "4", 2, QStringLiteral("Zespół Szkół 'Orły'"), QStringLiteral("ZS"), "J", "222222222");
        wstawJednostke(GetParam(), "4", 90001, QStringLiteral("Grupa oświaty"), QStringLiteral("GRO"), "G", "900000001");
    }
    // No report of the units yet, nor anything of one.
    for (const char *t : {"JBSPRAWAKT", "JBSPRAWOZD", "JBSPRAWPLAN", "JBD2", "JBW2", "JBRB30", "JBRB31", "JBSPRAWOZDPODPISY", "JBBLEDY",
                          "JBSPRAWOZDPARAMS", "JBUWAGI"})
        sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    for (const char *t : {"JBOBS", "JBDOP"}) {
        sql(QStringLiteral("UPDATE %1 SET ID_JB = ID_JB + 40 WHERE ID_JB IN (1, 2)").arg(QLatin1String(t)));
    }
    sql(QStringLiteral("UPDATE RIGHTJB SET ID_JB = ID_JB + 40 WHERE ID_JB IN (1, 2)"));
    // Unit 42's empty second REGON as an empty text here.
    sql(QStringLiteral("UPDATE JBOBS SET REGON_2 = '' WHERE ID_JB = 42"));
    ASSERT_NE(otworzSesje(), nullptr);
    TMainForm &o = oknoGlowne();
    ui::setMainWindow(&o);
    o.show();
    ASSERT_TRUE(zaloguj(QStringLiteral("ADMIN")));
    const int i = o.lcRok->findData(rok);
    ASSERT_GE(i, 0);
    o.WybierzRok(i);
    kodyJst();
    folderyInstalacji(QStringLiteral("_b"));
    ASSERT_TRUE(QFile::copy(QDir(cel).filePath(nazwa), QDir(Konfiguracja().PathArch).filePath(nazwa)));
    importujArchiwum(nazwa, {41, 42}, n, QDate(r4 + 1, 1, 10));
    for (const RaportDrogi &r : raporty) {
        SCOPED_TRACE(std::to_string(r.idJb) + " " + r.typ);
        EXPECT_EQ(wczytanyDrogi(r, r.idJb + 40, rok), wyslane.value(r.id));
    }
    // The group sum of the revenue reports of both units in B.
    sqlSesji(QStringLiteral("DELETE FROM JBGRUPS WHERE ID_GRUPY = 90001"));
    for (int jb : {41, 42})
        sqlSesji(QStringLiteral("INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ROK, OKRES, OKRES2, ID_JST) VALUES (90001, ?, ?, '4', 0, 7)"),
                 {jb, rok});
    TSumyGrupSpr grupa;
    ParametrySumGrupowych p;
    p.ROK = rok;
    p.OKRES = QStringLiteral("4");
    p.ID_JST = 7;
    p.idGrupy = 90001;
    grupa.Licz(*dmMainJB::dtmMainJB()->DB_JB, QStringLiteral("D"), p);
    QMap<QString, QString> sumyB;
    const QStringList par = kolumna(*grupa.Suma(0), "PAR"), r1 = kolumna(*grupa.Suma(0), "R1");
    for (int k = 0; k < par.size(); ++k)
        if (sumyA.contains(par[k].trimmed()))
            sumyB.insert(par[k].trimmed(), QString::number(std::round(r1.value(k).toDouble() * 100) / 100, 'f', 2));
    EXPECT_EQ(sumyB, sumyA);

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
