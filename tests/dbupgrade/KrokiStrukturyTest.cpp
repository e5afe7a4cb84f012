// The structure and data-repair steps of the upgrade ladders on the storage
// under test: a step on a database that lacks its structure makes it as the
// pre-built database has it, fills the rows there, and a second run changes
// nothing.
#include "KrokiStrukturyTest.h"

#include <functional>

TEST_F(KrokiStruktury, EachStepGivesAnOlderLayoutItsColumnsInTheCataloguesPlacesAndTheRowsTheirValues)
{
    // A database "as of" a version just below the step, with a row in the
    // table; the step adds the columns at their places and fills them; a
    // second run changes nothing.
    const struct {
        const char *wersja;
        bool (*krok)(TAktualizacjaBazy &);
        const char *tabela;
        QStringList dodane;
        const char *wiersz;     // inserted before the step
        const char *sprawdz;    // read after it
        QStringList oczekiwane;
    } przypadki[] = {
        {"2.6.1", ks::PolaJbDop265, "JBDOP", {"RODZ_JEDN", "STOP_PRZYN"},
         "INSERT INTO JBDOP (ID_JB, ID_JST, HISTORIA, URZAD) VALUES (5, 1, 0, 'Szkoła Podstawowa nr 1')",
         "SELECT RODZ_JEDN, STOP_PRZYN FROM JBDOP WHERE ID_JB = 5", {"JB|100"}},
        {"3.0.1", ks::IdObcyIVal4302, "JBSPRAWPLAN", {"IVAL4"},
         "INSERT INTO JBSPRAWPLAN (PODTYP, ID_JST, ID_JB, ROK, TYPSPR) VALUES (7, 1, 5, '19', 'RB30')",
         "SELECT IVAL4 FROM JBSPRAWPLAN WHERE PODTYP = 7", {"0"}},
        {"3.61", ks::DodajPolaProcentUdzialu, "JBDOP", {"PROCENTUDZIALU"},
         "INSERT INTO JBDOP (ID_JB, ID_JST, HISTORIA, URZAD) VALUES (5, 1, 0, 'Szkoła Podstawowa nr 1')",
         "SELECT PROCENTUDZIALU FROM JBDOP WHERE ID_JB = 5", {"100"}},
        {"3.8.0", ks::SkroconeNazwy, "JBDOP", {"NAZWA_S"},
         "INSERT INTO JBDOP (ID_JB, ID_JST, HISTORIA, URZAD) VALUES (5, 1, 0, 'Szkoła Podstawowa nr 1')",
         "SELECT NAZWA_S FROM JBDOP WHERE ID_JB = 5", {"Szkoła Pod"}},
        {"3.9.6", ks::DodajLoginUzytkownika, "USER_", {"LOGIN"},
         "INSERT INTO USER_ (USERID, USER_, RIGHTS, OPERATOR) VALUES ('KL  ', 'Kowalska', 'U', 'ADM')",
         "SELECT LOGIN FROM USER_ ORDER BY USERID", {"ADM", "KL"}},
        {"3.5", ks::DodajPolaMnoznikowWBilansach, "S_BILANSPOZ", {"MNOZNIK", "DOPUSZCZAZNAK", "HINTEDYCJI"}, nullptr,
         "SELECT COUNT(*) FROM S_SPRPOZ WHERE MNOZNIK IS NULL OR DOPUSZCZAZNAK IS NULL", {"0"}},
        {"3.7.5", ks::CzescSprawozdania, "JBSPRAWOZD", {"CZAST"},
         "INSERT INTO JBSPRAWOZD (IDSPRAW, ROK, OKRES, OKRES2, ID_JST, ID_JB, TYPSPR, PODTYP, WERSJA) VALUES (3, '19', '1', 0, 1, 5, 'D', 0, 0)",
         "SELECT CZAST FROM JBSPRAWOZD", {"0"}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.tabela + std::string(" @ ") + p.wersja);
        TearDown();
        SetUp();
        zbudujJakW(QString::fromLatin1(p.wersja));
        const QString tabela = QString::fromLatin1(p.tabela);
        for (const QString &k : p.dodane)
            ASSERT_FALSE(kolumny(baza(), tabela).contains(k)) << k.toStdString();
        if (p.wiersz)
            wykonaj(baza(), QString::fromUtf8(p.wiersz));
        TAktualizacjaBazy &a = aktualizacja();
        ASSERT_TRUE(p.krok(a));
        const QStringList po = kolumny(baza(), tabela);
        for (const QString &k : p.dodane)
            EXPECT_TRUE(po.contains(k)) << k.toStdString();
        EXPECT_EQ(po, wgKatalogu(tabela));
        EXPECT_EQ(tekstem(QString::fromUtf8(p.sprawdz)), p.oczekiwane);
        const QString zrzut = pomoc::zrzut(baza());
        ASSERT_TRUE(p.krok(aktualizacja()));
        EXPECT_EQ(pomoc::zrzut(baza()), zrzut);
    }
}

TEST_F(KrokiStruktury, TheReportPartJoinsTheRegistryKeysAndItsTablesAreMade)
{
    zbudujJakW(QStringLiteral("3.7.5"));
    ASSERT_FALSE(kolumny(baza(), QStringLiteral("S_SPRCZAST")).size());
    TAktualizacjaBazy &a = aktualizacja();
    ks::CzescSprawozdania(a);
    for (const char *t : {"S_SPRCZAST", "SPRCZAST_JB"})
        EXPECT_EQ(kolumny(baza(), QString::fromLatin1(t)), SchemaCatalogue().tableAt(QString::fromLatin1(t))->columnNames()) << t;
    auto &s = baza().structure();
    EXPECT_EQ(s.primaryKey(QStringLiteral("JBSPRAWAKT")),
              QStringList({"ID_JB", "ID_JST", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "CZAST"}));
    EXPECT_TRUE(s.hasIndexOn(QStringLiteral("JBSPRAWOZD"),
                             {"ROK", "OKRES", "OKRES2", "ID_JST", "ID_JB", "TYPSPR", "PODTYP", "CZAST", "WERSJA"}));
    // Two parts of one report are two headers now.
    const QString naglowek = QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ROK, OKRES, OKRES2, ID_JST, ID_JB, TYPSPR, PODTYP, WERSJA, CZAST) "
                                            "VALUES (?, '19', '1', 0, 1, 5, 'D', 0, 0, ?)");
    wykonaj(baza(), naglowek, {1, 0});
    wykonaj(baza(), naglowek, {2, 1});
    EXPECT_THROW(wykonaj(baza(), naglowek, {3, 1}), EDBEngineError);
}

TEST_F(KrokiStruktury, ColumnsAndTablesMissingFromANewerLayoutAreMadeAndFilledOnce)
{
    // Structures the catalogue has always had, taken away from the pre-built
    // database as an older one lacked them.
    zbudujBaze();
    wykonaj(baza(), QStringLiteral("INSERT INTO JBW2 (IDD, IDSPRAW, ROK) VALUES (1, 1, '09')"));
    wykonaj(baza(), QStringLiteral("INSERT INTO JBW2SUM (IDD, IDSPRAW) VALUES (1, 1)"));
    wykonaj(baza(), QStringLiteral("INSERT INTO S_GRPAR (ID_GRPAR, PRZEPLYW, NAZWA) VALUES (900, 'W', 'Wynagrodzenia i pochodne')"));
    const struct {
        const char *tabela, *kolumna;
        bool (*krok)(TAktualizacjaBazy &);
        const char *sprawdz;
        QStringList oczekiwane;
    } przypadki[] = {
        {"JBW2", "R14", ks::KolumnaR14, "SELECT R14 FROM JBW2", {"0"}},
        {"BUF_JBW2", "R14", ks::KolumnaR14, "SELECT COUNT(*) FROM BUF_JBW2", {"0"}},
        {"JBW2SUM", "AR14", ks::KolumnaAR14, "SELECT AR14 FROM JBW2SUM", {"0"}},
        {"JBUWAGI", "UWAGIA3", ks::PolaUwag35, "SELECT COUNT(*) FROM JBUWAGI", {"0"}},
        {"BUF_JBUWAGI", "UWAGIF7", ks::PolaUwag392, "SELECT COUNT(*) FROM BUF_JBUWAGI", {"0"}},
        {"JBP2", "AA10W", ks::DodajPolaP2_AA, "SELECT COUNT(*) FROM JBP2", {"0"}},
        {"S_GRPAR", "NAZWA_SKROT", ks::NazwaSkrotGrup407, "SELECT NAZWA_SKROT FROM S_GRPAR WHERE ID_GRPAR = 900",
         {"Wynagrodzenia i pochodne"}},
        {"S_GRPAR", "TYP_GRPAR", ks::KodyGrupParagrafow405, "SELECT TYP_GRPAR FROM S_GRPAR WHERE ID_GRPAR = 900", {"0"}},
        {"JBW2", "KOD_GRPAR", ks::KodyGrupParagrafow405, "SELECT COUNT(*) FROM JBW2 WHERE KOD_GRPAR IS NULL", {"1"}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(std::string(p.tabela) + "." + p.kolumna);
        const QString tabela = QString::fromLatin1(p.tabela);
        const QStringList pelne = kolumny(baza(), tabela);
        usunKolumne(tabela, QString::fromLatin1(p.kolumna));
        ASSERT_TRUE(p.krok(aktualizacja()));
        EXPECT_EQ(kolumny(baza(), tabela), pelne);
        EXPECT_EQ(tekstem(QString::fromLatin1(p.sprawdz)), p.oczekiwane);
        const QString zrzut = pomoc::zrzut(baza());
        ASSERT_TRUE(p.krok(aktualizacja()));
        EXPECT_EQ(pomoc::zrzut(baza()), zrzut);
    }
    // Tables: dropped, then made as the catalogue has them, with their generated ids.
    const struct {
        const char *tabela;
        bool (*krok)(TAktualizacjaBazy &);
    } tabele[] = {
        {"JBZN2", ks::PozycjeRbN2010}, {"BUF_JBZN2", ks::PozycjeRbN2010}, {"JBNWS", ks::TabeleNws},
        {"BUF_JBSPRAWOZDPARAMS", ks::TabeleParametrow}, {"JBSPRAWOZDPODPISY", ks::TabelePodpisow},
        {"S_EPODPIS_WERYFIKAC", ks::DodajTabelePodpisElektroniczny}, {"RIGHTJB", ks::Prawa37},
    };
    for (const auto &t : tabele) {
        SCOPED_TRACE(t.tabela);
        const QString tabela = QString::fromLatin1(t.tabela);
        const QStringList pelne = kolumny(baza(), tabela);
        const auto indeksy = baza().structure().indexes(tabela).size();
        wykonaj(baza(), QStringLiteral("DROP TABLE %1").arg(tabela));
        ASSERT_TRUE(t.krok(aktualizacja()));
        EXPECT_EQ(kolumny(baza(), tabela), pelne);
        EXPECT_EQ(baza().structure().indexes(tabela).size(), indeksy);
        const QString zrzut = pomoc::zrzut(baza());
        ASSERT_TRUE(t.krok(aktualizacja()));
        EXPECT_EQ(pomoc::zrzut(baza()), zrzut);
    }
}


// The server commits each change of structure on its own, and a start killed
// inside a step leaves part of it done; the next start runs the step again.
// Each state such a kill leaves (made here by undoing one piece of the
// pre-built database) is completed by the step that makes that piece.
TEST_F(KrokiStruktury, AStepRunAgainAfterAKillCompletesWhatTheServerCommittedOfIt)
{
    if (!pomoc::serwer())
        GTEST_SKIP() << "the local storage upgrades in one transaction: a kill leaves nothing of it";
    zbudujBaze();
    const QStringList wzor = pomoc::struktura(baza());
    const struct {
        const char *stan;
        const char *polecenie;
        std::function<bool(TAktualizacjaBazy &)> krok;
    } przypadki[] = {
        {"a table made, its index not", "DROP INDEX JBZN2_IDX_IDSPRAW", ks::PozycjeRbN2010},
        {"a table made, its generator's trigger not", "DROP TRIGGER TRIG_JBZN2_ID", ks::PozycjeRbN2010},
        {"a table of every start made, its trigger not", "DROP TRIGGER TRIG_ADRESAT_BI",
         [](TAktualizacjaBazy &a) { return a.DodajTabeleKatalogu(); }},
        {"a required column added, not yet required", "ALTER TABLE USER_ ALTER LOGIN DROP NOT NULL", ks::DodajLoginUzytkownika},
        {"a column added, not yet moved to its place", "ALTER TABLE BUF_JBUWAGI ALTER UWAGIF7 POSITION 2", ks::PolaUwag392},
        {"the count of saves added to the table, not to its buffer copy", "ALTER TABLE BUF_JBSPRAWOZD DROP ZMIANA",
         [](TAktualizacjaBazy &a) { return a.DodajLicznikZmianWersji(); }},
        {"the count of saves added to the buffer copy, not yet moved to its place",
         "ALTER TABLE BUF_JBSPRAWOZD ALTER ZMIANA POSITION 1", [](TAktualizacjaBazy &a) { return a.DodajLicznikZmianWersji(); }},
        // (db::Database::releaseAbandonedTableNumbers)
        {"the placeholder of a start killed while it gave a table number back", "CREATE TABLE PORZUCONY_NUMER_TABELI (NUMER INTEGER)",
         [](TAktualizacjaBazy &a) { return a.DodajTabeleKatalogu(); }},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.stan);
        wykonaj(baza(), QString::fromLatin1(p.polecenie));
        ASSERT_NE(pomoc::struktura(baza()), wzor) << "the command changed nothing";
        ASSERT_TRUE(p.krok(aktualizacja()));
        const QStringList jest = pomoc::struktura(baza());
        QStringList roznice;
        for (const QString &e : wzor)
            if (!jest.contains(e))
                roznice << QStringLiteral("- ") + e;
        for (const QString &e : jest)
            if (!wzor.contains(e))
                roznice << QStringLiteral("+ ") + e;
        EXPECT_TRUE(roznice.isEmpty()) << roznice.join(QLatin1Char('\n')).toStdString();
    }
}
