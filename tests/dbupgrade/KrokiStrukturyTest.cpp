// The structure and data-repair steps of the upgrade ladders on the storage
// under test: a step on a database that lacks its structure makes it as the
// pre-built database has it, fills the rows there, and a second run changes
// nothing.
#include "KrokiStrukturyTest.h"

#include <functional>

// Each case gets its own database, built as of its version, and goes through the same sequence:
// check that the columns are absent, insert a row, run the step, compare layout and values, run
// the step again. A failed ASSERT ends the whole test, so the cases after it don't run, while a
// failed EXPECT lets the loop go on.
TEST_F(KrokiStruktury, EachStepGivesAnOlderLayoutItsColumnsInTheCataloguesPlacesAndTheRowsTheirValues)
{
    // A database "as of" a version just below the step, with a row in the
    // table; the step adds the columns at their places and fills them; a
    // second run changes nothing.
    const struct {
        // Handed to zbudujJakW, and shown in the trace so that a failure names its case.
        const char *wersja;
        bool (*krok)(TAktualizacjaBazy &);
        // The table whose column list is compared with the catalogue. The check query may read
        // another one: the S_BILANSPOZ case counts nulls in S_SPRPOZ.
        const char *tabela;
        // Columns that must be absent before the step and present after it.
        QStringList dodane;
        // A null pointer means that nothing is inserted, and the case relies on the rows the built
        // database already has.
        const char *wiersz;     // inserted before the step
        const char *sprawdz;    // read after it
        // One string for each row read, with the values of a row joined by a bar. {"JB|100"} is
        // one row of two columns, while {"ADM", "KL"} is two rows of one column; ADM is there
        // without being inserted by the case.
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
        // The fixture prepares one database for a test, so the loop renews it by hand. Without
        // this a case would start from the layout and rows the previous step left.
        TearDown();
        SetUp();
        zbudujJakW(QString::fromLatin1(p.wersja));
        const QString tabela = QString::fromLatin1(p.tabela);
        // Proves that the built layout really is older than the step. If the column were already
        // there, a step that does nothing could pass the checks below.
        for (const QString &k : p.dodane)
            ASSERT_FALSE(kolumny(baza(), tabela).contains(k)) << k.toStdString();
        // The row goes in before the step, because what is tested is how the step fills rows that
        // existed before the column did. The text is read as UTF-8 for the Polish letters.
        if (p.wiersz)
            wykonaj(baza(), QString::fromUtf8(p.wiersz));
        TAktualizacjaBazy &a = aktualizacja();
        ASSERT_TRUE(p.krok(a));
        // Read again from the database after the step, so the comparison sees what was stored and
        // not what the step reported.
        const QStringList po = kolumny(baza(), tabela);
        for (const QString &k : p.dodane)
            EXPECT_TRUE(po.contains(k)) << k.toStdString();
        // Both sides are ordered lists, so a column added at the end instead of at its catalogue
        // place fails here even though the loop above found it.
        EXPECT_EQ(po, wgKatalogu(tabela));
        // For NAZWA_S the full name "Szkoła Podstawowa nr 1" must come back as "Szkoła Pod", its
        // first ten characters. The count is in characters and not in bytes: the letter ł takes
        // two bytes in UTF-8, so ten bytes would end one letter earlier.
        EXPECT_EQ(tekstem(QString::fromUtf8(p.sprawdz)), p.oczekiwane);
        const QString zrzut = pomoc::zrzut(baza());
        // The second run must also return true: finding its work already done counts as success
        // for a step.
        ASSERT_TRUE(p.krok(aktualizacja()));
        EXPECT_EQ(pomoc::zrzut(baza()), zrzut);
    }
}

TEST_F(KrokiStruktury, TheReportPartJoinsTheRegistryKeysAndItsTablesAreMade)
{
    // The same version as in the CZAST case above, here to look at the keys and the new tables
    // instead of the column's value.
    zbudujJakW(QStringLiteral("3.7.5"));
    // An empty column list stands for a table that does not exist, so this makes sure the step has
    // something to create.
    ASSERT_FALSE(kolumny(baza(), QStringLiteral("S_SPRCZAST")).size());
    TAktualizacjaBazy &a = aktualizacja();
    ks::CzescSprawozdania(a);
    for (const char *t : {"S_SPRCZAST", "SPRCZAST_JB"})
        EXPECT_EQ(kolumny(baza(), QString::fromLatin1(t)), SchemaCatalogue().tableAt(QString::fromLatin1(t))->columnNames()) << t;
    auto &s = baza().structure();
    // The order within the key is part of the check: CZAST comes last, after PODTYP.
    EXPECT_EQ(s.primaryKey(QStringLiteral("JBSPRAWAKT")),
              QStringList({"ID_JB", "ID_JST", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "CZAST"}));
    // In this index CZAST stands before WERSJA, not at the end.
    EXPECT_TRUE(s.hasIndexOn(QStringLiteral("JBSPRAWOZD"),
                             {"ROK", "OKRES", "OKRES2", "ID_JST", "ID_JB", "TYPSPR", "PODTYP", "CZAST", "WERSJA"}));
    // Two parts of one report are two headers now.
    const QString naglowek = QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ROK, OKRES, OKRES2, ID_JST, ID_JB, TYPSPR, PODTYP, WERSJA, CZAST) "
                                            "VALUES (?, '19', '1', 0, 1, 5, 'D', 0, 0, ?)");
    // This header and the next one differ only in IDSPRAW and CZAST, so both fit only if the part
    // belongs to the unique columns.
    wykonaj(baza(), naglowek, {1, 0});
    wykonaj(baza(), naglowek, {2, 1});
    // IDSPRAW 3 is new, so the refusal can't come from a repeated id. What collides is the rest of
    // the row, which equals that of header 2, part 1 included.
    EXPECT_THROW(wykonaj(baza(), naglowek, {3, 1}), EDBEngineError);
}

TEST_F(KrokiStruktury, ColumnsAndTablesMissingFromANewerLayoutAreMadeAndFilledOnce)
{
    // Structures the catalogue has always had, taken away from the pre-built
    // database as an older one lacked them.
    zbudujBaze();
    // The rows are inserted while the tables are still complete. They stay when a column is
    // dropped below, and so show what the step writes into rows it finds.
    wykonaj(baza(), QStringLiteral("INSERT INTO JBW2 (IDD, IDSPRAW, ROK) VALUES (1, 1, '09')"));
    wykonaj(baza(), QStringLiteral("INSERT INTO JBW2SUM (IDD, IDSPRAW) VALUES (1, 1)"));
    wykonaj(baza(), QStringLiteral("INSERT INTO S_GRPAR (ID_GRPAR, PRZEPLYW, NAZWA) VALUES (900, 'W', 'Wynagrodzenia i pochodne')"));
    const struct {
        const char *tabela, *kolumna;
        // One step may serve several cases: KodyGrupParagrafow405 is run once with TYP_GRPAR
        // missing and once with KOD_GRPAR missing, so it has to notice each gap separately.
        bool (*krok)(TAktualizacjaBazy &);
        const char *sprawdz;
        // The expected values show each step's filling rule. R14 becomes 0, NAZWA_SKROT takes the
        // whole NAZWA of group 900, and KOD_GRPAR stays null in the one JBW2 row, hence the count
        // of 1. Where the table has no rows, the count of 0 only shows that it can be read.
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
    // All cases share one database. Each step has to put back what its case took away, because the
    // next case starts from that state.
    for (const auto &p : przypadki) {
        SCOPED_TRACE(std::string(p.tabela) + "." + p.kolumna);
        const QString tabela = QString::fromLatin1(p.tabela);
        // The layout before the drop is the model for the comparison after the step, so it must be
        // read before usunKolumne.
        const QStringList pelne = kolumny(baza(), tabela);
        usunKolumne(tabela, QString::fromLatin1(p.kolumna));
        ASSERT_TRUE(p.krok(aktualizacja()));
        // The comparison includes the order, so the column has to return to its former place and
        // not to the end of the table.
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
        // Only the number of indexes is kept, which is enough to notice a table made again without
        // one of them.
        const auto indeksy = baza().structure().indexes(tabela).size();
        // A table name can't be bound as a statement parameter, so it is put into the text; the
        // names come from the fixed list above.
        wykonaj(baza(), QStringLiteral("DROP TABLE %1").arg(tabela));
        ASSERT_TRUE(t.krok(aktualizacja()));
        EXPECT_EQ(kolumny(baza(), tabela), pelne);
        EXPECT_EQ(baza().structure().indexes(tabela).size(), indeksy);
        const QString zrzut = pomoc::zrzut(baza());
        ASSERT_TRUE(t.krok(aktualizacja()));
        EXPECT_EQ(pomoc::zrzut(baza()), zrzut);
    }
}


// ---- the local government's budget-result tables ------------------------------------------------

namespace {

// The columns of F2H, F2UZUPELNIENIE and their buffer copies as the server
// keeps them: name, type, required, character set of a text, and what else
// the declaration names (the flag's domain, the memo's segment size).
QStringList kolumnyWynikuJst(const QString &tabela)
{
    // True for F2UZUPELNIENIE and for its BUF_ copy, which share one layout; F2H and BUF_F2H share
    // the other.
    const bool uzupelnienie = tabela.contains(QLatin1String("UZUPELNIENIE"));
    QStringList out;
    // Builds a text column's entry in the form obiekty() gives it, for example "REGON VARCHAR(9)
    // WIN1250".
    auto tekst = [&](const char *nazwa, const char *typ) {
        out << QStringLiteral("%1 %2 WIN1250").arg(QLatin1String(nazwa), QLatin1String(typ));
    };
    // The order of the entries is the order of the columns in the table. The list is joined into
    // one string and compared whole, so moving an entry here changes the expected layout.
    out << QStringLiteral("IDD INTEGER NOT NULL") << QStringLiteral("IDSPRAW INTEGER") << QStringLiteral("ID_JST INTEGER");
    tekst("REGON", "VARCHAR(9)");
    for (const char *k : {"WK", "PK", "GK"})
        tekst(k, "CHAR(2)");
    for (const char *k : {"GT", "PT"})
        tekst(k, "CHAR(1)");
    tekst("ROK", "CHAR(2)");
    tekst("KWARTAL", "CHAR(2)");
    out << QStringLiteral("DAT_SKW DATE") << QStringLiteral("UWAGI BLOB SUB_TYPE TEXT WIN1250 segment 80")
        << QStringLiteral("ID_S_SPRPO INTEGER");
    tekst("NAZWA", "VARCHAR(255)");
    // The two layouts differ only in this place: R1 and R4 in the supplement tables, KOD and the
    // four KZ amounts in the others. The columns before and after are common.
    if (uzupelnienie) {
        out << QStringLiteral("R1 DOUBLE PRECISION") << QStringLiteral("R4 DOUBLE PRECISION");
    } else {
        tekst("KOD", "VARCHAR(10)");
        for (const char *k : {"KZ", "KZ1", "KZ2", "KZP"})
            out << QStringLiteral("%1 DOUBLE PRECISION").arg(QLatin1String(k));
    }
    out << QStringLiteral("KOLEJ INTEGER") << QStringLiteral("PARENT INTEGER") << QStringLiteral("POGRUB CHAR(1) WIN1250 T_YESNO")
        << QStringLiteral("MNOZNIKSUM DOUBLE PRECISION");
    // BUF_ID exists only in the buffer copies, as their last column.
    if (tabela.startsWith(QLatin1String("BUF_")))
        out << QStringLiteral("BUF_ID INTEGER");
    return out;
}

// Both obiekty() and oczekiwane() go through this list, so their results line up table by table. A
// table added here is expected to follow the same naming of key, index and trigger.
const QStringList tabeleWynikuJst = {QStringLiteral("F2H"), QStringLiteral("BUF_F2H"), QStringLiteral("F2UZUPELNIENIE"),
                                     QStringLiteral("BUF_F2UZUPELNIENIE")};

} // namespace

// Compares the tables as text: obiekty() describes what the database holds, oczekiwane() writes
// the same lines from the expected layout. The two must agree in wording and order, so a change to
// one format needs the same change in the other.
class TabeleWynikuJst : public KrokiStruktury {
protected:
    // Every object of the four tables as the server has them, as text.
    QStringList obiekty()
    {
        QStringList out;
        for (const QString &t : tabeleWynikuJst) {
            // Missing tables leave no line, so an empty result means that neither the tables nor
            // their generators exist.
            if (!baza().structure().tableExists(t))
                continue;
            QStringList k;
            // Read from the server's system tables, because the domain, the segment size and the
            // character set are needed as well. The left join keeps numeric and date columns,
            // which have no character set, and the sort by position makes the column order part of
            // the comparison.
            for (const auto &r : wiersze(baza(),
                                         QStringLiteral("SELECT TRIM(R.RDB$FIELD_NAME), TRIM(R.RDB$FIELD_SOURCE), R.RDB$NULL_FLAG, "
                                                        "TRIM(C.RDB$CHARACTER_SET_NAME), F.RDB$SEGMENT_LENGTH, F.RDB$FIELD_TYPE "
                                                        "FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                                                        "LEFT JOIN RDB$CHARACTER_SETS C ON C.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
                                                        "WHERE R.RDB$RELATION_NAME = ? ORDER BY R.RDB$FIELD_POSITION"),
                                         {t})) {
                const QString nazwa = tekst(r.value(0));
                QString typ;
                // The type's text comes from the structure reader, matched by name without regard
                // to case, and is joined with the details from the system tables.
                for (const db::ColumnInfo &c : baza().structure().columns(t))
                    if (c.name.compare(nazwa, Qt::CaseInsensitive) == 0)
                        typ = c.type.toUpper();
                QString opis = nazwa + QLatin1Char(' ') + typ;
                if (r.value(2).toInt() == 1)
                    opis += QStringLiteral(" NOT NULL");
                // The character set is added only to text types, so that an entry such as "IDSPRAW
                // INTEGER" stays without one.
                if (!r.value(3).isNull() && (typ.contains(QLatin1String("CHAR")) || typ.contains(QLatin1String("TEXT"))))
                    opis += QLatin1Char(' ') + tekst(r.value(3));
                // 261 is the server's type code for a BLOB, the only type for which a segment size
                // is listed, as in "segment 80" of UWAGI.
                if (r.value(5).toInt() == 261)
                    opis += QStringLiteral(" segment %1").arg(r.value(4).toInt());
                // A column declared without a domain gets one generated by the server, with a name
                // that begins with RDB$. Only a domain named in the declaration is written out,
                // such as T_YESNO for POGRUB.
                if (!tekst(r.value(1)).startsWith(QLatin1String("RDB$")))
                    opis += QLatin1Char(' ') + tekst(r.value(1));
                k << opis;
            }
            out << t + QStringLiteral(": ") + k.join(QStringLiteral(", "));
            out << QStringLiteral("%1 klucz %2 (%3)")
                       .arg(t, baza().structure().primaryKeyConstraint(t), baza().structure().primaryKey(t).join(QLatin1Char(',')));
            // The index behind the primary key is left out, since the key already has its own
            // line.
            for (const db::IndexInfo &ix : baza().structure().indexes(t))
                if (!ix.primary)
                    out << QStringLiteral("%1 indeks %2 (%3)").arg(t, ix.name, ix.columns.join(QLatin1Char(',')));
            // Triggers the server makes for itself carry a system flag and are skipped; a null
            // flag counts as 0, an ordinary trigger.
            for (const auto &r : wiersze(baza(),
                                         QStringLiteral("SELECT TRIM(RDB$TRIGGER_NAME), RDB$TRIGGER_TYPE, RDB$TRIGGER_SEQUENCE, "
                                                        "RDB$TRIGGER_INACTIVE FROM RDB$TRIGGERS WHERE RDB$RELATION_NAME = ? "
                                                        "AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0"),
                                         {t}))
                out << QStringLiteral("%1 wyzwalacz %2 typ %3 pozycja %4 nieaktywny %5")
                           .arg(t, tekst(r.value(0)))
                           .arg(r.value(1).toInt())
                           .arg(r.value(2).toInt())
                           .arg(r.value(3).toInt());
        }
        // The names are listed because they don't all follow from the table names: there is
        // GEN_F2_IDD and no GEN_F2H_IDD.
        for (const char *g : {"GEN_F2_IDD", "GEN_BUF_F2_IDD", "GEN_F2UZUPELNIENIE_IDD", "GEN_BUF_F2UZUPELNIENIE_IDD"})
            if (baza().structure().generatorExists(QLatin1String(g)))
                out << QStringLiteral("generator %1").arg(QLatin1String(g));
        return out;
    }
    static QStringList oczekiwane()
    {
        QStringList out;
        for (const QString &t : tabeleWynikuJst) {
            // The lines follow the order in which obiekty() writes them: columns, key, index and
            // trigger for each table, then all generators at the end. Each %1 in a pattern is
            // replaced by the same table name, giving for F2H "F2H klucz PK_F2H (IDD)".
            out << t + QStringLiteral(": ") + kolumnyWynikuJst(t).join(QStringLiteral(", "));
            out << QStringLiteral("%1 klucz PK_%1 (IDD)").arg(t);
            out << QStringLiteral("%1 indeks %1_IDSPRAW (IDSPRAW)").arg(t);
            // Active, before insert (type 1), position 0.
            out << QStringLiteral("%1 wyzwalacz TRIG_%1_BI typ 1 pozycja 0 nieaktywny 0").arg(t);
        }
        for (const char *g : {"GEN_F2_IDD", "GEN_BUF_F2_IDD", "GEN_F2UZUPELNIENIE_IDD", "GEN_BUF_F2UZUPELNIENIE_IDD"})
            out << QStringLiteral("generator %1").arg(QLatin1String(g));
        return out;
    }
    // Starts of the program until it asks for no restart.
    void startyOd(QString wersja)
    {
        // The limit of four starts turns an upgrade that keeps asking for a restart into a failed
        // test instead of an endless loop.
        for (int n = 0; n < 4; ++n) {
            // Each pass makes a new upgrade object, as a newly started program would, over the
            // same open database.
            TAktualizacjaBazy a([this] {
                TKontekstAktualizacji k;
                k.DB_JB = &baza();
                return k;
            }());
            try {
                // Both ladders run in this order within one start. A restart request from the
                // first skips the second until the next pass.
                a.UpgradeDATAInterbase(wersja);
                a.UpgradeDATA(wersja);
                return;
            } catch (const ZatrzymanieTestowe &z) {
                // Only the restart message may stop a start. Any other message fails here and
                // leaves this helper, but not the test that called it.
                ASSERT_EQ(z.komunikat, aktualizacja::KomunikatRestartu());
            }
            // The next start goes on from the version the database now records, not from the one
            // the caller gave.
            wersja = WersjaBazy();
        }
        FAIL() << "the start asks for a restart again and again";
    }
};

// Every server database has the local government's budget-result tables and
// their buffer copies, whether new or brought up from below the step that
// makes them; a database with some of their objects gets the rest; an
// inserted row takes its id from the table's generator. The local storage
// has none of them.
TEST_F(TabeleWynikuJst, EveryServerDatabaseHasThemAsTheirLayoutGivesThemAndTheLocalStorageNone)
{
    // The upgraded database comes second on purpose of order: it is the one still open after the
    // loop, and the checks at the end work on it.
    for (const bool nowa : {true, false}) {
        SCOPED_TRACE(nowa ? "new" : "brought up from 3.9.97");
        TearDown();
        SetUp();
        if (nowa) {
            zbudujBaze();
        } else {
            zbudujJakW(QStringLiteral("3.9.97"));
            // Confirms that the database as of 3.9.97 has none of the objects, so those found
            // later were made by the starts.
            EXPECT_TRUE(obiekty().isEmpty());
            startyOd(QStringLiteral("3.9.97"));
        }
        if (!pomoc::serwer()) {
            EXPECT_TRUE(obiekty().isEmpty());
            for (const QString &t : tabeleWynikuJst)
                EXPECT_FALSE(baza().structure().tableExists(t)) << t.toStdString();
            continue;
        }
        EXPECT_EQ(obiekty(), oczekiwane());
        // IDD is required but not given, so the insert succeeds only if the trigger supplies a
        // value.
        wykonaj(baza(), QStringLiteral("INSERT INTO F2UZUPELNIENIE (IDSPRAW, ROK, KWARTAL, POGRUB, R1) VALUES (5, '19', '4', 'T', 12.5)"));
        EXPECT_GT(liczba(baza(), QStringLiteral("SELECT IDD FROM F2UZUPELNIENIE WHERE IDSPRAW = 5")), 0);
    }
    if (!pomoc::serwer())
        return;
    // A start stopped halfway left one copy without its trigger, index and
    // generator: the step makes them and changes nothing else.
    wykonaj(baza(), QStringLiteral("DROP TRIGGER TRIG_BUF_F2H_BI"));
    wykonaj(baza(), QStringLiteral("DROP INDEX BUF_F2H_IDSPRAW"));
    // The generator goes after the trigger that draws ids from it, because the server refuses to
    // drop a sequence that a trigger still uses.
    wykonaj(baza(), QStringLiteral("DROP SEQUENCE GEN_BUF_F2_IDD"));
    // The step is called directly, without the version ladder, so it has to find the gaps by
    // looking at the database itself.
    ASSERT_TRUE(ks::TabeleWynikuBudzetuJst(aktualizacja()));
    EXPECT_EQ(obiekty(), oczekiwane());
    const QString zrzut = pomoc::zrzut(baza());
    ASSERT_TRUE(ks::TabeleWynikuBudzetuJst(aktualizacja()));
    EXPECT_EQ(pomoc::zrzut(baza()), zrzut);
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
    // The structure of the untouched database is the model for every case. The cases run one after
    // another on that same database, so each must end with the model restored.
    const QStringList wzor = pomoc::struktura(baza());
    const struct {
        const char *stan;
        const char *polecenie;
        // A std::function, because some steps are free functions and others are methods of the
        // upgrade object, wrapped in lambdas.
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
        // Guards against a command that runs without changing the described structure, since the
        // step would then pass with nothing to repair.
        ASSERT_NE(pomoc::struktura(baza()), wzor) << "the command changed nothing";
        ASSERT_TRUE(p.krok(aktualizacja()));
        const QStringList jest = pomoc::struktura(baza());
        // Differences are collected both ways: "- " marks an entry of the model that is now
        // missing, "+ " one that the model lacks. An object left behind, such as the placeholder
        // table, therefore fails as surely as a lost index, and the message lists only what
        // differs.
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
