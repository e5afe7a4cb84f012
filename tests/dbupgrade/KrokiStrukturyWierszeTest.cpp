// The data repairs of the upgrade steps and their edge cases on the storage
// under test: links within their own balance sheet, old reports, rights and
// single rows, text codes, rules, required columns and second runs.
#include "KrokiStrukturyTest.h"

TEST_F(KrokiStruktury, ARequiredColumnIsAddedOnlyWhenEveryRowGetsAValue)
{
    // Every stored signature is tied to the newest XML of its report in the
    // export's form; a signature without any is refused before anything changes.
    zbudujBaze();
    // The index and then the column are removed, so the step has to bring back both; the last
    // check of the test looks for the index again.
    wykonaj(baza(), QStringLiteral("DROP INDEX JBSPRAWOZDEPODPIS_XML_IDX"));
    usunKolumne(QStringLiteral("JBSPRAWOZDEPODPIS"), QStringLiteral("ID_SPRAWXML"));
    // The insert leaves ID_SPRAWXML out, which works only while the column is missing. The same
    // text is used again at the end, where that omission must be refused.
    const QString podpis = QStringLiteral("INSERT INTO JBSPRAWOZDEPODPIS (ID_EPODPIS, IDSPRAW, DATA_WAZNOSCI) VALUES (?, ?, ?)");
    const QString xml = QStringLiteral("INSERT INTO JBSPRAWOZDXML (ID_SPRAWXML, IDSPRAW, TYPPODPISU) VALUES (?, ?, ?)");
    wykonaj(baza(), podpis, {1, 40, QDate(2030, 1, 1)});
    wykonaj(baza(), podpis, {2, 41, QDate(2030, 1, 1)});
    // Report 40 gets two rows with TYPPODPISU 0 (7 and 9) and one with 1 (11). The step must
    // choose 9: the highest id of all is 11, but it has the other type. Report 41 has no XML yet,
    // so signature 2 cannot be given a value.
    wykonaj(baza(), xml, {7, 40, 0});
    wykonaj(baza(), xml, {9, 40, 0});
    wykonaj(baza(), xml, {11, 40, 1});
    // Taken after the column was dropped, so the comparison after the failed run shows that the
    // step did not leave a half-added column behind.
    const QStringList przed = kolumny(baza(), QStringLiteral("JBSPRAWOZDEPODPIS"));
    // The program stops with the table's own text.
    try {
        // The result is not looked at, because this call must leave by the exception; the line
        // after it is reached only if the step wrongly goes on.
        ks::AktualizujTabelePodpisElektroniczny(aktualizacja());
        ADD_FAILURE() << "a signature without its XML must stop the step";
    } catch (const ZatrzymanieTestowe &z) {
        // The exception carries the general failure text, while the text naming the table goes to
        // the dialogs, so the two are checked apart.
        EXPECT_EQ(z.komunikat, aktualizacja::KomunikatNiepowodzenia());
    }
    ASSERT_FALSE(dialogs->messages().isEmpty());
    EXPECT_EQ(dialogs->messages().first().text,
              QStringLiteral("Błąd w trakcie aktualizacji struktur dla podpisu elektronicznego (\"JBSPRAWOZDEPODPIS\")."));
    EXPECT_EQ(kolumny(baza(), QStringLiteral("JBSPRAWOZDEPODPIS")), przed);
    dialogs->clear();

    // One XML of type 0 for report 41 removes the obstacle. The same two signatures now pass: 1
    // takes 9 from report 40 and 2 takes 12 from report 41.
    wykonaj(baza(), xml, {12, 41, 0});
    ASSERT_TRUE(ks::AktualizujTabelePodpisElektroniczny(aktualizacja()));
    EXPECT_EQ(tekstem(QStringLiteral("SELECT ID_EPODPIS, ID_SPRAWXML FROM JBSPRAWOZDEPODPIS ORDER BY ID_EPODPIS")),
              QStringList({"1|9", "2|12"}));
    // Signature id 3 is new, so the refusal does not come from a repeated id: it shows that the
    // added column really is required and has no silent default.
    EXPECT_THROW(wykonaj(baza(), podpis, {3, 41, QDate(2030, 1, 1)}), EDBEngineError);
    EXPECT_TRUE(baza().structure().indexExists(QStringLiteral("JBSPRAWOZDEPODPIS_XML_IDX")));
}

TEST_F(KrokiStruktury, BalanceParentsAreRelinkedWithinTheirOwnBalanceSheetOnly)
{
    zbudujBaze();
    // Two units' sheets of one year and the same unit's sheet of another
    // period; each row's parent is written as the dictionary position 231.
    const QString wiersz = QStringLiteral("INSERT INTO JBBILPOZ (ID_BILPOZ, ID_JST, ID_JB, ROK, OKRES, OKRES2, TYP, PARENT, STATUS, ID_S_BILPOZ) "
                                          "VALUES (?, 1, ?, '19', ?, 0, 'P', ?, ?, ?)");
    // A sheet is told apart here by jb and okres together, the other key columns being constant in
    // the insert. The parent 231 is a value of ID_S_BILPOZ, not of ID_BILPOZ, and the step has to
    // turn the one into the other.
    const struct {
        int id, jb;
        const char *okres;
        int parent;
        const char *status;
        int sBilPoz;
    } w[] = {
        {10, 5, "4", 0, "", 231}, {11, 5, "4", 231, "", 237}, {20, 6, "4", 0, "", 231}, {21, 6, "4", 231, "", 237},
        {30, 5, "2", 0, "", 231}, {31, 5, "2", 231, "", 237}, {40, 5, "4", 0, "U", 0},
    };
    for (const auto &r : w)
        wykonaj(baza(), wiersz, {r.id, r.jb, QString::fromLatin1(r.okres), r.parent, QString::fromLatin1(r.status), r.sBilPoz});
    ASSERT_TRUE(ks::PowiazaniaBilansu271(aktualizacja()));
    // Row 11 (unit 5, period 4) finds position 231 of its own sheet in row 10, so 231 becomes 10;
    // likewise 21 gets 20 and 31 gets 30. A link that ignored the unit or the period would give
    // several rows the same parent. Row 40, with status U and position 0, ends with position
    // 10040, which is 10000 plus its own id.
    const QStringList oczekiwane = {"10|0|231", "11|10|237", "20|0|231", "21|20|237", "30|0|231", "31|30|237", "40|0|10040"};
    EXPECT_EQ(tekstem(QStringLiteral("SELECT ID_BILPOZ, PARENT, ID_S_BILPOZ FROM JBBILPOZ WHERE ID_BILPOZ < 100 ORDER BY ID_BILPOZ")),
              oczekiwane);
    // A second run does not read the links as dictionary positions again.
    ASSERT_TRUE(ks::PowiazaniaBilansu271(aktualizacja()));
    EXPECT_EQ(tekstem(QStringLiteral("SELECT ID_BILPOZ, PARENT, ID_S_BILPOZ FROM JBBILPOZ WHERE ID_BILPOZ < 100 ORDER BY ID_BILPOZ")),
              oczekiwane);

    // Position 237 of each sheet follows its own sheet's row of 231 ("3.9.5");
    // a sheet without one gets no parent.
    wykonaj(baza(), QStringLiteral("DELETE FROM JBBILPOZ WHERE ID_BILPOZ = 30"));
    // The links made by the earlier step are cleared, so the parents read below can come only from
    // RodziceBilansu395. Row 31 lost its sheet's row of 231 just above and must end as null,
    // neither staying 0 nor taking row 10 of the same unit's other period.
    wykonaj(baza(), QStringLiteral("UPDATE JBBILPOZ SET PARENT = 0 WHERE ID_BILPOZ IN (11, 21, 31)"));
    ASSERT_TRUE(ks::RodziceBilansu395(aktualizacja()));
    EXPECT_EQ(tekstem(QStringLiteral("SELECT ID_BILPOZ, PARENT FROM JBBILPOZ WHERE ID_BILPOZ IN (11, 21, 31) ORDER BY ID_BILPOZ")),
              QStringList({"11|10", "21|20", "31|<null>"}));
    // The expected side is also read from the dictionary: it yields 231 only if position 237
    // exists and 72 only if 239 does. The comparison therefore holds even for a dictionary that
    // lacks one of them.
    EXPECT_EQ(tekstem(QStringLiteral("SELECT PARENT FROM S_BILANSPOZ WHERE ID_S_BILPOZ IN (237, 239) ORDER BY ID_S_BILPOZ")).join(QLatin1Char(',')),
              tekstem(QStringLiteral("SELECT 231 FROM S_BILANSPOZ WHERE ID_S_BILPOZ = 237 UNION ALL "
                                     "SELECT 72 FROM S_BILANSPOZ WHERE ID_S_BILPOZ = 239")).join(QLatin1Char(',')));
}

TEST_F(KrokiStruktury, OldReportsOf2004GetTheFourthDigitOnlyWhereOpenAndEmptyWithOneWarning)
{
    zbudujBaze();
    // The parameters are the report id, the year, the unit, the type and DATAZAK; a null DATAZAK
    // makes the report an open one.
    const QString naglowek = QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ROK, OKRES, OKRES2, ID_JST, ID_JB, TYPSPR, PODTYP, WERSJA, DATAZAK) "
                                            "VALUES (?, ?, '4', 0, 1, ?, ?, 0, 0, ?)");
    wykonaj(baza(), naglowek, {1, QStringLiteral("04"), 1, QStringLiteral("D"), QVariant()});              // open
    wykonaj(baza(), naglowek, {2, QStringLiteral("04"), 2, QStringLiteral("D"), QDate(2005, 2, 1)});        // approved
    wykonaj(baza(), naglowek, {3, QStringLiteral("05"), 3, QStringLiteral("D"), QVariant()});              // another year
    wykonaj(baza(), naglowek, {4, QStringLiteral("04"), 4, QStringLiteral("RB30"), QVariant()});
    const QString d2 = QStringLiteral("INSERT INTO JBD2 (IDD, IDSPRAW, STATUS, PAR4) VALUES (?, ?, ?, ?)");
    // Only row 1 meets every condition: its report is open and of year 04, its STATUS is 0 and its
    // PAR4 is null. Each other row breaks one of them: 2 already has a digit, 3 has STATUS 1, 4
    // belongs to the approved report and 5 to year 05.
    wykonaj(baza(), d2, {1, 1, QStringLiteral("0"), QVariant()});
    wykonaj(baza(), d2, {2, 1, QStringLiteral("0"), QStringLiteral("5")});
    wykonaj(baza(), d2, {3, 1, QStringLiteral("1"), QVariant()});
    wykonaj(baza(), d2, {4, 2, QStringLiteral("0"), QVariant()});
    wykonaj(baza(), d2, {5, 3, QStringLiteral("0"), QVariant()});
    // PAR4 starts as empty text here, not as null as in JBD2, so both forms of a missing digit are
    // covered. Of the two rows only the one with KOD M is to be filled.
    const QString rb30 = QStringLiteral("INSERT INTO JBRB30 (IDD, IDSPRAW, KOD, PAR4) VALUES (?, 4, ?, '')");
    wykonaj(baza(), rb30, {1, QStringLiteral("M")});
    wykonaj(baza(), rb30, {2, QStringLiteral("X")});

    // The field wynik serves twice: it is the result expected from the step and it also says
    // whether exactly one warning is to appear. RB50 has no report in this database, so its case
    // expects false, no warning and an empty table.
    const struct {
        const char *typ;
        bool wynik;
        const char *sprawdz;
        QStringList oczekiwane;
    } przypadki[] = {
        {"D", true, "SELECT IDD, PAR4 FROM JBD2 ORDER BY IDD", {"1|0", "2|5", "3|<null>", "4|<null>", "5|<null>"}},
        {"RB30", true, "SELECT IDD, PAR4 FROM JBRB30 ORDER BY IDD", {"1|0", "2|"}},
        {"RB50", false, "SELECT COUNT(*) FROM JBRB50", {"0"}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.typ);
        // The messages are cleared for each case, so the count below belongs to this call alone.
        dialogs->clear();
        EXPECT_EQ(ks::OznaczStareSprawozdania(aktualizacja(), QString::fromLatin1(p.typ)), p.wynik);
        EXPECT_EQ(tekstem(QString::fromLatin1(p.sprawdz)), p.oczekiwane);
        // This must be an ASSERT: on a missing warning the test ends here instead of calling
        // first() on an empty list.
        ASSERT_EQ(dialogs->messages().size(), p.wynik ? 1 : 0);
        if (p.wynik)
            EXPECT_TRUE(dialogs->messages().first().text.startsWith(QStringLiteral("OSTRZEŻENIE!!! W bazie danych programu są sprawozdania")));
    }
}

TEST_F(KrokiStruktury, RightsAndSingleRowsAreAddedOnceAndOnlyForUsersThatHaveRights)
{
    zbudujBaze();
    // The two options are removed both from the pattern and from the users' rights, so whatever is
    // counted later was added by the step.
    wykonaj(baza(), QStringLiteral("DELETE FROM RIGHPAT WHERE OPCJA IN ('Wszystkie JB', 'Logowanie w JST')"));
    wykonaj(baza(), QStringLiteral("DELETE FROM RIGHTS WHERE OPCJA IN ('Wszystkie JB', 'Logowanie w JST')"));
    // NOWY gets a row in USER_ but none in RIGHTS. His absence from the grouped count below shows
    // that the step passes over users without rights.
    wykonaj(baza(), QStringLiteral("INSERT INTO USER_ (USERID, USER_, RIGHTS, OPERATOR, LOGIN) VALUES ('NOWY', 'Nowy', 'U', 'ADM', 'NOWY')"));
    const QString liczPrawa = QStringLiteral("SELECT USERID, COUNT(*) FROM RIGHTS WHERE OPCJA IN ('Wszystkie JB', 'Logowanie w JST') "
                                             "GROUP BY USERID ORDER BY USERID");
    // The second pass expects the same numbers as the first, so a step that inserts without
    // looking for an existing row would show up, for example as ADM|4 in place of ADM|2.
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(ks::Prawa37(aktualizacja()));
        EXPECT_EQ(tekstem(liczPrawa), QStringList({"ADM|2"}));
        EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM RIGHPAT WHERE OPCJA IN ('Wszystkie JB', 'Logowanie w JST')")), 2);
        ASSERT_TRUE(ks::Pozycja412(aktualizacja()));
        // Neither row 412 nor IsGrpw is deleted beforehand, so a count of 1 is right whether the
        // new database already had the row or the step added it.
        EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM S_SPRPOZ WHERE ID_S_SPRPO = 412")), 1);
        ASSERT_TRUE(ks::WierszIsGrpw(aktualizacja()));
        EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM CONF WHERE KOD = 'IsGrpw'")), 1);
    }
    // A row there already is left as it is.
    wykonaj(baza(), QStringLiteral("UPDATE CONF SET PARNUM = 1 WHERE KOD = 'IsGrpw'"));
    // PARNUM was changed by hand just before, so a step that deleted and inserted the row again,
    // or rewrote its value, would be noticed.
    ks::WierszIsGrpw(aktualizacja());
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT PARNUM FROM CONF WHERE KOD = 'IsGrpw'")), 1);
}

TEST_F(KrokiStruktury, TextCodesAreComparedAsTextAndOnlyTheRowsOfTheRepairChange)
{
    zbudujBaze();
    const QString w2 = QStringLiteral("INSERT INTO JBW2 (IDD, IDSPRAW, KOD_GRPAR) VALUES (?, 1, ?)");
    // The three codes probe the comparison: 0 must become null, 01 only begins with the same
    // character, and 236A cannot be converted to a number at all, so a numeric comparison would
    // have no valid reading of it.
    wykonaj(baza(), w2, {1, QStringLiteral("0")});
    wykonaj(baza(), w2, {2, QStringLiteral("01")});
    wykonaj(baza(), w2, {3, QStringLiteral("236A")});
    ASSERT_TRUE(ks::KodyGrupZero(aktualizacja()));
    EXPECT_EQ(tekstem(QStringLiteral("SELECT IDD, KOD_GRPAR FROM JBW2 ORDER BY IDD")), QStringList({"1|<null>", "2|01", "3|236A"}));

    // The Rb-N rows of the first quarter of 2008 take the unit of their header.
    const QString naglowek = QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ROK, OKRES, OKRES2, ID_JST, ID_JB, TYPSPR, PODTYP, WERSJA) "
                                            "VALUES (?, ?, ?, 0, 1, ?, 'N', 0, 0)");
    // Both headers are of year 08 and differ in the period. Row 1 hangs on report 50 of period 1
    // and goes from unit 0 to 5; row 2 hangs on report 51 of period 2 and keeps 0, although its
    // header names unit 6.
    wykonaj(baza(), naglowek, {50, QStringLiteral("08"), QStringLiteral("1"), 5});
    wykonaj(baza(), naglowek, {51, QStringLiteral("08"), QStringLiteral("2"), 6});
    const QString n21 = QStringLiteral("INSERT INTO JBN21 (IDD, IDSPRAW, ID_JB, ROK) VALUES (?, ?, 0, '08')");
    wykonaj(baza(), n21, {1, 50});
    wykonaj(baza(), n21, {2, 51});
    ASSERT_TRUE(ks::JednostkiRbN361(aktualizacja()));
    EXPECT_EQ(tekstem(QStringLiteral("SELECT IDD, ID_JB FROM JBN21 ORDER BY IDD")), QStringList({"1|5", "2|0"}));
}

TEST_F(KrokiStruktury, TheStructureStepsBringTheOldestLayoutToTheProgramsAndASecondStartChangesNothing)
{
    // The ladders' rows this program carries, in their order, on a database
    // as of before the oldest threshold, with a unit and a report in it.
    zbudujJakW(QStringLiteral("2.6"));
    // These rows exist before the upgrade, so the checks further down can tell whether the added
    // columns were also filled for old data and not just created.
    wykonaj(baza(), QStringLiteral("INSERT INTO JBDOP (ID_JB, ID_JST, HISTORIA, URZAD) VALUES (5, 1, 0, 'Przedszkole nr 3')"));
    wykonaj(baza(), QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ROK, OKRES, OKRES2, ID_JST, ID_JB, TYPSPR, PODTYP, WERSJA) "
                                   "VALUES (3, '06', '4', 0, 1, 5, 'W', 0, 0)"));
    wykonaj(baza(), QStringLiteral("INSERT INTO JBW2 (IDD, IDSPRAW, ROK) VALUES (1, 3, '06')"));
    // Keeps the order of the steps and drops those whose zbudowany() is false. It is applied to
    // the lists of the first pass and of the ladder; the repairs of every start are passed whole.
    auto zbudowane = [](const QList<aktualizacja::TKrok> &kroki) {
        QList<aktualizacja::TKrok> out;
        for (const aktualizacja::TKrok &k : kroki)
            if (k.zbudowany())
                out << k;
        return out;
    };
    TKontekstAktualizacji k;
    k.DB_JB = &baza();
    // Plays one start of the program: a new upgrade object, the version read afresh from CONF,
    // then UpgradeDATAInterbase before UpgradeDATA. It returns the text of the stop, or an empty
    // string when both calls ran to their end. Reading the version inside matters, since a later
    // start has to see what the earlier one stored.
    auto start = [&] {
        TAktualizacjaBazy a(k, zbudowane(aktualizacja::KrokiPierwszegoPrzebiegu()), zbudowane(aktualizacja::KrokiDrabiny()),
                            aktualizacja::NaprawyKazdegoStartu());
        QString w = tekst(wartosc(baza(), QStringLiteral("SELECT PARSTR FROM CONF WHERE KOD = 'WerPl'"))).trimmed();
        try {
            a.UpgradeDATAInterbase(w);
            a.UpgradeDATA(w);
        } catch (const ZatrzymanieTestowe &z) {
            return z.komunikat;
        }
        return QString();
    };
    // The first start does all the work and ends by asking for a restart, with the program's
    // version already stored. Only the second start runs through without a stop.
    EXPECT_EQ(start(), aktualizacja::KomunikatRestartu());
    EXPECT_EQ(wersjaZapisana(), WersjaBazy());
    EXPECT_EQ(start(), QString());

    // The column lists are compared as lists, so a column in the wrong place counts as a
    // difference just as a missing one does. The differing tables are collected first, so that one
    // failure shows them all.
    QStringList rozne;
    for (const auto &t : SchemaCatalogue().layout())
        if (kolumny(baza(), t.name) != t.columnNames())
            rozne << t.name + QStringLiteral(": ") + kolumny(baza(), t.name).join(QLatin1Char(','));
    EXPECT_TRUE(rozne.isEmpty()) << rozne.join(QLatin1Char('\n')).toStdString();
    // NAZWA_S is the first ten characters of the unit's name: "Przedszkole nr 3" gives
    // "Przedszkol". The other three columns show the values that the existing row received.
    EXPECT_EQ(tekstem(QStringLiteral("SELECT RODZ_JEDN, STOP_PRZYN, NAZWA_S, PROCENTUDZIALU FROM JBDOP WHERE ID_JB = 5")),
              QStringList({"JB|100|Przedszkol|100"}));
    EXPECT_EQ(tekstem(QStringLiteral("SELECT CZAST FROM JBSPRAWOZD")), QStringList({"0"}));
    EXPECT_EQ(tekstem(QStringLiteral("SELECT R12U, R12B, R14 FROM JBW2")), QStringList({"0|0|0"}));

    // The dump is taken after the second start, so the third one is measured against a settled
    // database. The table formats are read only on the server; elsewhere the map stays empty and
    // is not compared.
    const QString przed = pomoc::zrzut(baza());
    const QMap<QString, int> formaty = pomoc::serwer() ? pomoc::formatyTabel(baza()) : QMap<QString, int>();
    EXPECT_EQ(start(), QString());
    EXPECT_EQ(pomoc::zrzut(baza()), przed);
    if (pomoc::serwer())
        EXPECT_EQ(pomoc::formatyTabel(baza()), formaty);
}

TEST_F(KrokiStruktury, TheFundStatementRulesOf2008CompareTheCurrentYearAndThePreviousYearRulesAreAddedOnce)
{
    zbudujBaze();
    // Both lists run in parallel: the same index names the matching rule in JBS_BLEDY and in
    // JBS_BLEDYPL. The first three are inserted below in their old form, and the last three are
    // the previous-year names.
    const QStringList funkcje = {"FJ_I_BILJ_A_I", "FJ_1_1_BILJ_A_II_1_1", "FJ_2_1_BILJ_A_II_1_2", "FJ_II_PREV_BILJ_A_I",
                                 "FJ_3a_PREV_BILJ_A_II_1_1", "FJ_3b_PREV_BILJ_A_II_1_2"};
    const QStringList funkcjePl = {"BILJ_A_I_FJ_I", "BILJ_A_II_1_1_FJ_I_I", "BILJ_A_II_1_2_FJ_2_I", "BILJ_A_I_FJ_II_PREV",
                                   "BILJ_A_II_1_1_FJ_3a_PREV", "BILJ_A_II_1_2_FJ_3b_PREV"};
    // All six names are removed from each table first, so that the new database's own rules cannot
    // mix with the old state set up below.
    wykonaj(baza(), QStringLiteral("DELETE FROM JBS_BLEDY WHERE FUNKCJA IN ('%1')").arg(funkcje.join(QStringLiteral("', '"))));
    wykonaj(baza(), QStringLiteral("DELETE FROM JBS_BLEDYPL WHERE FUNKCJA IN ('%1')").arg(funkcjePl.join(QStringLiteral("', '"))));
    // The rules as 2007 left them, and the rules of the liabilities report.
    const QString regula = QStringLiteral("INSERT INTO %1 (TYPSPR, POLE, KOLEJN, FUNKCJA, TRESC) VALUES (?, 'PREV', 1, ?, 'stara')");
    for (int i = 0; i < 3; ++i) {
        wykonaj(baza(), regula.arg(QStringLiteral("JBS_BLEDY")), {QStringLiteral("FJ"), funkcje.at(i)});
        wykonaj(baza(), regula.arg(QStringLiteral("JBS_BLEDYPL")), {QStringLiteral("BILJ"), funkcjePl.at(i)});
    }
    // With no other rules of types Z and N left, the full list expected below can be written out
    // exactly.
    wykonaj(baza(), QStringLiteral("DELETE FROM JBS_BLEDY WHERE TYPSPR IN ('Z', 'N')"));
    // All three start with the end date 2080-12-31, but only Z_A_2 is to be closed on 2007-12-31.
    // Z_E_1 and Z_E3_3 must keep their date, so the type alone is not enough to choose a rule.
    for (const char *f : {"Z_E_1", "Z_A_2", "Z_E3_3"})
        wykonaj(baza(), QStringLiteral("INSERT INTO JBS_BLEDY (TYPSPR, POLE, KOLEJN, FUNKCJA, DKON) VALUES ('Z', 'E', 1, ?, ?)"),
                {QString::fromLatin1(f), QDate(2080, 12, 31)});
    wykonaj(baza(), QStringLiteral("INSERT INTO JBS_BLEDY (TYPSPR, POLE, KOLEJN, FUNKCJA) VALUES ('N', 'A', 1, 'N_A_1')"));
    // The program's sums of the year's report of 2007, in force on the day after it: none of 2007's rules.
    for (const char *typ : {"N", "Z"})
        wykonaj(baza(), QStringLiteral("INSERT INTO JBS_BLEDY (TYPSPR, POLE, KOLEJN, FUNKCJA, DPOCZ, DKON) VALUES (?, 'E', 21, ?, ?, ?)"),
                {QString::fromLatin1(typ), QString::fromLatin1(typ) + QStringLiteral("_SUMA_ROKU"), QDate(2008, 1, 1), QDate(2008, 1, 1)});
    // Only a missing position is inserted, with the multiplier 1; one that is already there keeps
    // its own value. In both cases the step must leave -1.
    for (const int id : {54, 64, 65})
        if (!liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM S_SPRPOZ WHERE ID_S_SPRPO = ?"), {id}))
            wykonaj(baza(), QStringLiteral("INSERT INTO S_SPRPOZ (ID_S_SPRPO, TYPSPR, MNOZNIK) VALUES (?, 'Z', 1)"), {id});

    // The second pass has to meet the very same lists, so neither a rule added twice nor a date
    // moved again can go unnoticed.
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(ks::KolumnyZ2008(aktualizacja()));
        // Of the six names four rows are expected: the three old rules turned from PREV to CURR,
        // and the added FJ_II_PREV_BILJ_A_I. The order is that of the sort in posortowane, not of
        // the query: "I" comes before "_" in character codes, so FJ_II stands ahead of FJ_I_BILJ.
        EXPECT_EQ(posortowane(QStringLiteral("SELECT FUNKCJA, POLE, WYRAZENIE, DATA_MOD, ZRODLO FROM JBS_BLEDY WHERE TYPSPR = 'FJ' "
                                  "AND FUNKCJA IN ('%1') ORDER BY FUNKCJA").arg(funkcje.join(QStringLiteral("', '")))),
                  QStringList({"FJ_1_1_BILJ_A_II_1_1|CURR|1.1=A.II.1.1|2008-02-29|MF", "FJ_2_1_BILJ_A_II_1_2|CURR|1.2=A.II.1.2|2008-02-29|MF",
                               "FJ_II_PREV_BILJ_A_I|PREV|BZ=A.I|2008-02-29|<null>", "FJ_I_BILJ_A_I|CURR|BO=A.I|2008-02-29|MF"}));
        EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM JBS_BLEDYPL WHERE TYPSPR = 'BILJ' AND POLE = 'SPOCZ' AND DATA_MOD = ?"),
                         {QDate(2008, 2, 29)}),
                  4);
        // N_A_1 was inserted without an end date and gets 2007-12-31. The two SUMA_ROKU rules
        // begin on 2008-01-01, so closing them on the day before would put their end ahead of
        // their start; they keep their date.
        EXPECT_EQ(posortowane(QStringLiteral("SELECT FUNKCJA, DKON FROM JBS_BLEDY WHERE TYPSPR IN ('Z', 'N')")),
                  QStringList({"N_A_1|2007-12-31", "N_SUMA_ROKU|2008-01-01", "Z_A_2|2007-12-31", "Z_E3_3|2080-12-31", "Z_E_1|2080-12-31",
                               "Z_SUMA_ROKU|2008-01-01"}));
        EXPECT_EQ(tekstem(QStringLiteral("SELECT MNOZNIK FROM S_SPRPOZ WHERE ID_S_SPRPO IN (54, 64, 65)")),
                  QStringList({"-1", "-1", "-1"}));
    }
}

TEST_F(KrokiStruktury, EarlyLostIncomeReportsAreResetOnlyWhenNotApprovedAndTheUserIsWarnedOnce)
{
    zbudujBaze();
    // With no report in the database yet, the step must succeed silently.
    ASSERT_TRUE(ks::PolaU2P2IDochodyUtracone273(aktualizacja()));
    EXPECT_TRUE(dialogs->messages().isEmpty());

    const QString naglowek = QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ROK, OKRES, OKRES2, ID_JST, ID_JB, TYPSPR, PODTYP, WERSJA, DATAZAK) "
                                            "VALUES (?, '03', '4', 0, 1, ?, 'U', 0, 0, ?)");
    // Both reports are of year 03 and type U; only the null DATAZAK of the first makes it one that
    // may be reset.
    wykonaj(baza(), naglowek, {1, 1, QVariant()});
    wykonaj(baza(), naglowek, {2, 2, QDate(2004, 1, 20)});
    const QString u2 = QStringLiteral("INSERT INTO JBU2 (IDD, IDSPRAW, K, J1, H2B) VALUES (?, ?, 7, 8, 9)");
    wykonaj(baza(), u2, {1, 1});
    wykonaj(baza(), u2, {2, 2});
    ASSERT_TRUE(ks::PolaU2P2IDochodyUtracone273(aktualizacja()));
    // The messages were not cleared since the first run, so the count of 1 covers both runs
    // together.
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->messages().first().text.contains(QStringLiteral("o dochodach utraconych")));
    // The server keeps the amounts (the reset is the local storage's).
    EXPECT_EQ(tekstem(QStringLiteral("SELECT IDD, K, J1, H2B FROM JBU2 ORDER BY IDD")),
              pomoc::serwer() ? QStringList({"1|7|8|9", "2|7|8|9"}) : QStringList({"1|0|0|0", "2|7|8|9"}));
}

TEST_F(KrokiStruktury, AnOlderShortUnitNameIsWidenedKeepingItsValues)
{
    zbudujBaze();
    // The column is dropped and added again in its short form before any row is inserted, so no
    // value is lost by the preparation.
    usunKolumne(QStringLiteral("JBOBS"), QStringLiteral("NAZWA_S"));
    wykonaj(baza(), QStringLiteral("ALTER TABLE JBOBS ADD NAZWA_S VARCHAR(10)"));
    // The value fills all ten characters of the old column, so a widening that cut or padded it
    // would show in the check below.
    wykonaj(baza(), QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JB, ID_JST, NAZWA_S) VALUES ('19', '1', 0, 5, 1, 'Przedszkol')"));
    ASSERT_TRUE(ks::SkroconeNazwy50(aktualizacja()));
    for (const db::ColumnInfo &k : baza().structure().columns(QStringLiteral("JBOBS")))
        if (k.name == QLatin1String("NAZWA_S"))
            EXPECT_EQ(k.length, 50);
    EXPECT_EQ(tekstem(QStringLiteral("SELECT NAZWA_S FROM JBOBS")), QStringList({"Przedszkol"}));
    // This name has 37 characters: too long for the old column, but within the new 50. A second
    // run that rebuilt the column through the short form would damage it, and the dump would
    // differ.
    wykonaj(baza(), QStringLiteral("UPDATE JBOBS SET NAZWA_S = ?"), {QStringLiteral("Przedszkole Samorządowe nr 3 w Lipnie")});
    const QString zrzut = pomoc::zrzut(baza());
    ASSERT_TRUE(ks::SkroconeNazwy50(aktualizacja()));
    EXPECT_EQ(pomoc::zrzut(baza()), zrzut);
}

TEST_F(KrokiStruktury, ParagraphGroupsGetTheirFourthDigitFlagsTheirViewsAndLoseTheOldGroupColumns)
{
    zbudujBaze();
    // Views and triggers go before the columns, because a storage can refuse to drop a column that
    // one of them still uses.
    for (const auto &w : baza().structure().views())
        wykonaj(baza(), QStringLiteral("DROP VIEW %1").arg(w.name));
    for (const char *t : {"S_GRPAR_PAR4_TRIG", "S_GRPAR_PAR4_TRIG_U"})
        if (baza().structure().triggerExists(QString::fromLatin1(t)))
            wykonaj(baza(), QStringLiteral("DROP TRIGGER %1").arg(QString::fromLatin1(t)));
    for (int i = 0; i <= 9; ++i)
        usunKolumne(QStringLiteral("S_GRPAR"), QStringLiteral("PAR4_%1").arg(i));
    usunKolumne(QStringLiteral("S_GRPAR"), QStringLiteral("PAR4G"));
    // This gives GRUPYPAR a column that the catalogue does not have. The expected list is taken
    // from the catalogue, so the check passes only once the step has removed it.
    wykonaj(baza(), QStringLiteral("ALTER TABLE GRUPYPAR ADD NAZWA VARCHAR(30)"));
    // Group 901 is inserted while none of the flag columns exists, so its flags below must come
    // from the step: PAR4G holds all ten digits and the single flags are T.
    wykonaj(baza(), QStringLiteral("INSERT INTO S_GRPAR (ID_GRPAR, PRZEPLYW, NAZWA) VALUES (901, 'W', 'Zakupy')"));
    const QStringList grupy = SchemaCatalogue().tableAt(QStringLiteral("GRUPYPAR"))->columnNames();

    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(ks::FlagiPar4(aktualizacja()));
        ASSERT_TRUE(ks::WidokiGrupParagrafow(aktualizacja()));
        EXPECT_EQ(kolumny(baza(), QStringLiteral("S_GRPAR")), SchemaCatalogue().tableAt(QStringLiteral("S_GRPAR"))->columnNames());
        EXPECT_EQ(kolumny(baza(), QStringLiteral("GRUPYPAR")), grupy);
        EXPECT_EQ(tekstem(QStringLiteral("SELECT PAR4G, PAR4_0, PAR4_9 FROM S_GRPAR WHERE ID_GRPAR = 901")), QStringList({"0123456789|T|T"}));
        // Names are put in upper case and sorted, so neither the case nor the order in which a
        // storage lists its views matters. The comparison is with the whole list: the step must
        // create these two views and no others.
        QStringList widoki;
        for (const auto &w : baza().structure().views())
            widoki << w.name.toUpper();
        widoki.sort();
        EXPECT_EQ(widoki, QStringList({"GRUPYPARS_GRPAR_D", "GRUPYPARS_GRPAR_W"}));
    }
    // A group added without flags allows every fourth digit.
    wykonaj(baza(), QStringLiteral("INSERT INTO S_GRPAR (ID_GRPAR, PRZEPLYW, NAZWA) VALUES (902, 'W', 'Remonty')"));
    // Group 902 was added after the steps and names no flags, so its T is supplied by the database
    // itself, not by the filling of old rows.
    EXPECT_EQ(tekstem(QStringLiteral("SELECT PAR4_3 FROM S_GRPAR WHERE ID_GRPAR = 902")), QStringList({"T"}));
}

TEST_F(KrokiStruktury, TheServerBufferOfRemarksLosesTheDefaultOfItsRemarkIdButNotItsValues)
{
    if (!pomoc::serwer())
        GTEST_SKIP() << "a change of the server database";
    zbudujBaze();
    // The default is put in place by hand, so the step has something to remove; the row below
    // gives IDU as 17, which must survive the removal.
    wykonaj(baza(), QStringLiteral("ALTER TABLE BUF_JBUWAGI ALTER IDU SET DEFAULT 0"));
    wykonaj(baza(), QStringLiteral("INSERT INTO BUF_JBUWAGI (IDU, BUF_ID) VALUES (17, 3)"));
    ASSERT_TRUE(ks::KolumnaIduBuforaUwag(aktualizacja()));
    for (const db::ColumnInfo &k : baza().structure().columns(QStringLiteral("BUF_JBUWAGI")))
        if (k.name == QLatin1String("IDU"))
            EXPECT_TRUE(k.defaultValue.isEmpty()) << k.defaultValue.toStdString();
    EXPECT_EQ(tekstem(QStringLiteral("SELECT IDU FROM BUF_JBUWAGI")), QStringList({"17"}));
    // Read after the first run, so equality after the second shows that a repeated start leaves
    // the table formats alone.
    const auto formaty = pomoc::formatyTabel(baza());
    ASSERT_TRUE(ks::KolumnaIduBuforaUwag(aktualizacja()));
    EXPECT_EQ(pomoc::formatyTabel(baza()), formaty);
}

TEST_F(KrokiStruktury, TheEarlyRowRepairsChangeOnlyTheRowsTheyConcernAndNothingOnASecondRun)
{
    zbudujBaze();
    // Current-version rows: one without a sub-type, one of a plan row, one of a plan row that is gone.
    wykonaj(baza(), QStringLiteral("INSERT INTO JBSPRAWPLAN (PODTYP, ID_JST, ID_JB, ROK, TYPSPR, IVAL4) VALUES (7, 1, 5, '19', 'RB30', 5)"));
    // The missing IVAL4 of sub-type 8 must become 0, while the 5 of sub-type 7 stays.
    wykonaj(baza(), QStringLiteral("INSERT INTO JBSPRAWPLAN (PODTYP, ID_JST, ID_JB, ROK, TYPSPR, IVAL4) VALUES (8, 1, 5, '19', 'RB31', NULL)"));
    const QString akt = QStringLiteral("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP) VALUES (5, 1, '19', '4', 0, ?, ?)");
    // Of the three rows only RB32 with sub-type 9 is to go, since no plan row has that sub-type. D
    // has no plan row either, but its sub-type 0 keeps it.
    wykonaj(baza(), akt, {QStringLiteral("D"), 0});
    wykonaj(baza(), akt, {QStringLiteral("RB30"), 7});
    wykonaj(baza(), akt, {QStringLiteral("RB32"), 9});
    // A unit group's quarterly identification and its Rb-50 rows of two quarters.
    wykonaj(baza(), QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, REGON, WK, PK, GK, GT, PT) "
                                   "VALUES ('07', '2', 0, 1, 90001, '123456789', '02', '03', '04', '1', '2')"));
    const QString rb50 = QStringLiteral("INSERT INTO JBRB50 (IDD, IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, REGON) VALUES (?, 1, 90001, 1, '07', ?, 'stary')");
    // KWARTAL 2 matches the OKRES of the identification above, so row 1 takes its REGON, WK and
    // PT. Row 2 is of quarter 3, which has no identification, and keeps "stary" and its nulls.
    wykonaj(baza(), rb50, {1, QStringLiteral("2")});
    wykonaj(baza(), rb50, {2, QStringLiteral("3")});
    // The unit has no TYP_JB; after the steps below it must read J.
    wykonaj(baza(), QStringLiteral("INSERT INTO JBDOP (ID_JB, ID_JST, HISTORIA, URZAD, TYP_JB) VALUES (5, 1, 0, 'Szkoła', NULL)"));

    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(ks::UsunAktBezPlanu274(aktualizacja()));
        ASSERT_TRUE(ks::IdObcyIVal4302(aktualizacja()));
        ASSERT_TRUE(ks::DaneGrupRb50351(aktualizacja()));
        ASSERT_TRUE(ks::PowiazaniaBilansu271(aktualizacja()));
        EXPECT_EQ(tekstem(QStringLiteral("SELECT TYPSPR, PODTYP FROM JBSPRAWAKT WHERE ID_JB = 5 ORDER BY TYPSPR")),
                  QStringList({"D|0", "RB30|7"}));
        EXPECT_EQ(tekstem(QStringLiteral("SELECT PODTYP, IVAL4 FROM JBSPRAWPLAN WHERE PODTYP IN (7, 8) ORDER BY PODTYP")),
                  QStringList({"7|5", "8|0"}));
        EXPECT_EQ(tekstem(QStringLiteral("SELECT IDD, REGON, WK, PT FROM JBRB50 ORDER BY IDD")),
                  QStringList({"1|123456789|02|2", "2|stary|<null>|<null>"}));
        EXPECT_EQ(tekstem(QStringLiteral("SELECT TYP_JB FROM JBDOP WHERE ID_JB = 5")), QStringList({"J"}));
    }
}
