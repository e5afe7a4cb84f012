// The repairs run at every start after the version is recorded. Most of them
// brought the tables of the old program's buffer folder up to the structure
// of the data tables; the local storage keeps the buffer copies in the same
// database, where one pass gives every copy the columns of its table.
#include "core/schema/WersjaBazy.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "dbupgrade/AktualizacjaBazy.h"
#include "dbupgrade/KrokiStruktury.h"
#include "dbupgrade/SkryptStartowy.h"
#include "dbupgrade/SqlAktualizacji.h"
#include "dbupgrade/StrukturaBazy.h"
#include "dbupgrade/dmMMutils.h"
#include "platform/db/Database.h"
#include "platform/db/Introspection.h"
#include "platform/db/Statement.h"

#include <QSet>

using namespace aktualizacja;

namespace {

const QDate OtwartyNaprawy(2080, 12, 31);

} // namespace

// ---- local storage: no definition needs the program's collation ---------------------------------

bool TAktualizacjaBazy::UsunSortowanieProgramuZBazy()
{
    if (IsInterbase())
        return true;
    if (UsunSortowanieProgramu(Baza()))
        ZmienionoStrukture();
    return true;
}

// ---- the indexes the looks and the group sums read ----------------------------------------------

const QStringList &TAktualizacjaBazy::IndeksyNapraw()
{
    static const QStringList nazwy = {
        QStringLiteral("JBSPRAWOZD_TYPSPR"), QStringLiteral("JBSPRAWAKT_TYPSPR"), QStringLiteral("JBSPRAWAKT_RODZSPR"),
        QStringLiteral("JBSPRAWPLAN_IVAL4"), QStringLiteral("JBRB34_DZIAL"),      QStringLiteral("JBUZ_IDSPOZ"),
        QStringLiteral("JBN21_ROK"),         QStringLiteral("JBZN2_ROK"),         QStringLiteral("JBDOP_IDJB"),
        // A summary row's unit rows of the group sums, found by the report and the key.
        QStringLiteral("JBD2_KLUCZ"),        QStringLiteral("JBW2_KLUCZ"),        QStringLiteral("JBNWS_KLUCZ"),
        QStringLiteral("JBWS_KLUCZ"),        QStringLiteral("JBUN_KLUCZ"),        QStringLiteral("JBN21_KLUCZ"),
        QStringLiteral("JBN21B_KLUCZ"),      QStringLiteral("JBZN2_KLUCZ"),       QStringLiteral("JBBILJ_KLUCZ"),
        QStringLiteral("JBZS_KLUCZ"),        QStringLiteral("JBFJ_KLUCZ"),
    };
    return nazwy;
}

bool TAktualizacjaBazy::UtworzIndeksyNapraw()
{
    // A database made before these indexes gets them once, as the catalogue
    // lays them out; a database that has them (or another index on the same
    // columns) is only looked at.
    db::Database &b = Baza();
    db::Introspection &struktura = b.structure();
    const QString bufor = QStringLiteral("BUF_");
    for (const db::schema::TableDef &t : m_kontekst.KatalogBazy().layout(WersjaBazy())) {
        for (const db::schema::IndexDef &ix : t.indexes) {
            const QString nazwa = ix.name.startsWith(bufor) ? ix.name.mid(bufor.size()) : ix.name;
            if (!IndeksyNapraw().contains(nazwa, Qt::CaseInsensitive) || !JestTabela(t.name))
                continue;
            try {
                if (struktura.indexExists(ix.name) || struktura.hasIndexOn(t.name, ix.columns))
                    continue;
                const QStringList obecne = struktura.columnNames(t.name);
                if (!std::all_of(ix.columns.begin(), ix.columns.end(), [&obecne](const QString &k) { return obecne.contains(k); }))
                    continue;
                Wykonaj(b, QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                               .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), ix.name, t.name, ix.columns.join(QStringLiteral(", "))));
            } catch (...) {
                // One index that cannot be made does not hold up the others.
            }
        }
    }
    return true;
}

// ---- two rules of the P report -------------------------------------------------------------

bool TAktualizacjaBazy::DodajRegulyP()
{
    db::Database &b = Baza();
    if (!JestTabela(QStringLiteral("JBS_BLEDY")))
        return true;
    const QDate dzis = QDate::currentDate();
    WTransakcji(b, [&] {
        if (!JestWiersz(b, QStringLiteral("SELECT 1 FROM JBS_BLEDY WHERE TYPSPR = 'P' AND FUNKCJA = 'P_U1_3'"))) {
            Wykonaj(b,
                    QStringLiteral("INSERT INTO JBS_BLEDY (TYPSPR, POLE, KOLEJN, FUNKCJA, POLEOPIS, TRESC, WYRAZENIE, SPRAWOZDAN, "
                                   "WARTOSC, LICZBA, ONLINE, TYP, DATA_MOD, PRZEKAZ, ZRODLO, DPOCZ, DKON) "
                                   "VALUES ('P', 'U1', 5201, 'P_U1_3', 'U1', ?, 'U1=U4+U5+U6+U7', 'GM', 'T', 'T', 'N', 'B', ?, '1', 'MF', ?, ?)"),
                    {QStringLiteral("U1;Łączna kwota utraconych dochodów podstawowych z tytułu obniżenia górnych stawek "
                                    "podatkowych musi być sumą:A1 kol.3=A4 kol.3+A5 kol.3+A6 kol.3+A7 kol.3"),
                     dzis, QDate(2003, 1, 1), OtwartyNaprawy});
            // The older rule ends where this one begins.
            Wykonaj(b, QStringLiteral("UPDATE JBS_BLEDY SET DKON = ? WHERE TYPSPR = 'P' AND FUNKCJA = 'P_U1_2'"), {QDate(2003, 1, 1)});
        }
        if (!JestWiersz(b, QStringLiteral("SELECT 1 FROM JBS_BLEDY WHERE TYPSPR = 'P' AND FUNKCJA = 'P_UUU5Z_1'")))
            Wykonaj(b,
                    QStringLiteral("INSERT INTO JBS_BLEDY (TYPSPR, POLE, KOLEJN, FUNKCJA, POLEOPIS, TRESC, WYRAZENIE, ZAZNACZ, SPRAWOZDAN, "
                                   "WARTOSC, LICZBA, ONLINE, TYP, DATA_MOD, PRZEKAZ, ZRODLO, DPOCZ, DKON) "
                                   "VALUES ('P', 'UUU5Z', 5460, 'P_UUU5Z_1', 'UUU5Z', ?, 'UUU5Z=Suma(D, [75615, 75616], 031, R11Z)', "
                                   "'UUU5Z', 'GM', 'T', 'T', 'N', 'B', ?, '1', 'MF', ?, ?)"),
                    {QStringLiteral("UUU5Z;Umorzenie (kolumna 5) wiersz A5 powinno być = RB-27s kol 14(R11Z) (Suma par031) 75615 i 75616"),
                     dzis, QDate(2007, 1, 1), OtwartyNaprawy});
    });
    return true;
}

// ---- the earmarked funds of the balance sheet of 2018 ----------------------------------------------

bool TAktualizacjaBazy::OtworzFunduszeCelowe2018()
{
    // "C. Państwowe fundusze celowe" takes the funds of the JST's kind under
    // it ("Wstaw fundusze celowe"), as its predecessors of 2011 and 2012 did;
    // a database made before took no position under it. The units' lists
    // follow at their next synchronisation with the dictionary.
    db::Database &b = Baza();
    if (!JestTabela(QStringLiteral("S_BILANSPOZ")))
        return true;
    WTransakcji(b, [&] {
        Popraw(b, QStringLiteral("S_BILANSPOZ"), QStringLiteral("MOZNADODAC = ?"),
               QStringLiteral("WHERE ID_S_BILPOZ = ? AND (MOZNADODAC IS NULL OR MOZNADODAC <> ?)"), {QStringLiteral("T")},
               {307, QStringLiteral("T")});
    });
    return true;
}

// ---- the template versions of the P printout ---------------------------------------------------

bool TAktualizacjaBazy::DodajWersjeWydrukowP()
{
    // The files of the tax-income printout by report date, as the upgrades
    // of 2014 and 2018 left them: the form of 2010 up to February 2014, the
    // form of 2014 up to 2017, the form of 2018 since. A row is added only
    // when its version is missing; one present is left as it is.
    struct Wersja {
        const char *wersja;
        QDate od, do_;
    };
    const Wersja wersje[] = {
        {"jb_frSprP_5.frf", QDate(2010, 1, 1), QDate(2014, 2, 28)},
        {"jb_frSprP_2014.frf", QDate(2014, 3, 1), QDate(2017, 12, 31)},
        {"jb_frSprP_2018.frf", QDate(2018, 1, 1), OtwartyNaprawy},
    };
    if (!JestTabela(QStringLiteral("S_OBIEKTYWERSJE")))
        return true;
    WTransakcji(Baza(), [&] {
        for (const Wersja &w : wersje)
            if (!IstniejeWersjaObiektu(QString::fromLatin1(w.wersja)))
                DodajWersjeObiektu(QStringLiteral("jb_frSprP.frf"), QString::fromLatin1(w.wersja), w.od, w.do_);
    });
    return true;
}

// ---- the template versions of the UZ printout -----------------------------------------------------

bool TAktualizacjaBazy::DodajWersjeWydrukowUZ()
{
    // The Rb-UZ form asks for the object "jb_UZ.frf" (and "jb_UZ_epodpis.frf"),
    // while the step of 2013 writes its version under "jb_frUZ.frf", which no
    // form asks for; so periods from the fourth quarter of 2013 on get the
    // form of 2013 (part B with B3, B4 and the second column of other
    // currencies) through these rows. The row of 2013 stays as it was. A row
    // is added only when its version is missing.
    if (!JestTabela(QStringLiteral("S_OBIEKTYWERSJE")))
        return true;
    const QDate od(2013, 10, 1);
    WTransakcji(Baza(), [&] {
        for (const auto &[obiekt, wersja] : {std::pair{"jb_UZ.frf", "jb_UZ2013.frf"},
                                             std::pair{"jb_UZ_epodpis.frf", "jb_UZ2013_epodpis.frf"}})
            if (!IstniejeWersjaObiektu(QString::fromLatin1(wersja)))
                DodajWersjeObiektu(QString::fromLatin1(obiekt), QString::fromLatin1(wersja), od, OtwartyNaprawy);
    });
    return true;
}

// ---- the template versions of the D and W printouts ------------------------------------------------

bool TAktualizacjaBazy::DodajWersjeWydrukowDW()
{
    // The printouts of the revenue and expenditure reports by the period's
    // form: the forms before the split of June 2006 (the single tax-decision
    // column of Rb-27S, the single due-liabilities column of Rb-28S) and the
    // expenditure form with paragraph groups from 2019, which ends the 2010
    // form. The forms between them have their rows from the upgrades of 2010
    // (or are the objects' own files). A row is added only when its version
    // is missing; the end of the 2010 form is moved only when it runs on.
    struct Wersja {
        const char *obiekt;
        const char *wersja;
        QDate od, do_;
    };
    const QDate poczatek(2000, 1, 1), przedPodzialem(2006, 5, 31), przedWersja2009(2006, 6, 20);
    const QDate od2019(2019, 1, 1), koniec2018(2018, 12, 31);
    const Wersja wersje[] = {
        {"jb_frSprD.frf", "jb_frSprD_2005.frf", poczatek, przedPodzialem},
        {"jb_frSprD_par.frf", "jb_frSprD_par_2005.frf", poczatek, przedPodzialem},
        {"jb_frSprD_R.frf", "jb_frSprD_R_2005.frf", poczatek, przedPodzialem},
        {"jb_frSprD_csv.frf", "jb_frSprD_csv_2005.frf", poczatek, przedPodzialem},
        {"jb_frSprW.frf", "jb_frSprW_2005.frf", poczatek, przedPodzialem},
        {"jb_frSprW_par.frf", "jb_frSprW_par_2005.frf", poczatek, przedWersja2009},
        {"jb_frSprW_R.frf", "jb_frSprW_R_2005.frf", poczatek, przedPodzialem},
        {"jb_frSprW_csv.frf", "jb_frSprW_csv_2005.frf", poczatek, przedWersja2009},
        {"jb_frSprW.frf", "jb_frSprW_2019.frf", od2019, OtwartyNaprawy},
        {"jb_frSprW_epodpis.frf", "jb_frSprW_2019_epodpis.frf", od2019, OtwartyNaprawy},
    };
    if (!JestTabela(QStringLiteral("S_OBIEKTYWERSJE")))
        return true;
    WTransakcji(Baza(), [&] {
        for (const Wersja &w : wersje)
            if (!IstniejeWersjaObiektu(QString::fromLatin1(w.wersja)))
                DodajWersjeObiektu(QString::fromLatin1(w.obiekt), QString::fromLatin1(w.wersja), w.od, w.do_);
        for (const char *wersja : {"JB_FRSPRW_2010.FRF", "JB_FRSPRW_EPODPIS.FRF"})
            aktualizacja::Popraw(Baza(), QStringLiteral("S_OBIEKTYWERSJE"), QStringLiteral("DATADO = ?"),
                                 QStringLiteral("WHERE UPPER(NAZWAWERSJIOBIEKTU) = ? AND DATADO > ?"), {koniec2018},
                                 {QString::fromLatin1(wersja), koniec2018});
    });
    return true;
}

// ---- local storage: the buffer copies follow their tables ---------------------------------------

bool TAktualizacjaBazy::UzupelnijKolumnyBuforow()
{
    if (IsInterbase())
        return true;
    db::Database &b = Baza();
    db::Introspection &struktura = b.structure();
    QSet<QString> tabele;
    for (const QString &t : struktura.tables())
        tabele.insert(t.toUpper());
    for (const QString &bufor : std::as_const(tabele)) {
        if (!bufor.startsWith(QLatin1String("BUF_")) || !tabele.contains(bufor.mid(4)))
            continue;
        // A buffer table the catalogue lays out on its own (the received
        // reports' XML and signatures) keeps its own columns.
        if (m_kontekst.KatalogBazy().find(bufor))
            continue;
        try {
            // Most starts find every column in place: the full look at the
            // table's structure is taken only when one is missing.
            const QStringList wBuforze = struktura.columnNames(bufor);
            const QStringList wTabeli = struktura.columnNames(bufor.mid(4));
            if (std::all_of(wTabeli.begin(), wTabeli.end(), [&wBuforze](const QString &k) { return wBuforze.contains(k); }))
                continue;
            UzupelnijKolumnyBufora(b, bufor.mid(4));
        } catch (...) {
            // One copy that cannot be rebuilt does not hold up the others.
        }
    }
    return true;
}

bool TAktualizacjaBazy::DodajPolaP2GdyBrak()
{
    db::Database &b = Baza();
    if (!JestTabela(QStringLiteral("JBP2")) || b.structure().hasColumn(QStringLiteral("JBP2"), QStringLiteral("UUU1P")))
        return true;
    const QStringList pola = {QStringLiteral("UUU1P"), QStringLiteral("UUU4"),  QStringLiteral("UUU5"),  QStringLiteral("UUU6"),
                              QStringLiteral("UUU7"),  QStringLiteral("UUU8"),  QStringLiteral("UUU9"),  QStringLiteral("UUU10"),
                              QStringLiteral("UUU11"), QStringLiteral("UUU111")};
    if (!DodajKolumnyZKatalogu(b, m_kontekst.KatalogBazy(), QStringLiteral("JBP2"), pola))
        return false;
    QStringList ustaw, puste;
    for (const QString &p : pola) {
        ustaw << p + QStringLiteral(" = 0");
        puste << p + QStringLiteral(" IS NULL");
    }
    Wykonaj(b, QStringLiteral("UPDATE JBP2 SET %1 WHERE %2").arg(ustaw.join(QStringLiteral(", ")), puste.join(QStringLiteral(" AND "))));
    try {
        UzupelnijKolumnyBufora(b, QStringLiteral("JBP2"));
    } catch (...) {
        ZDutils::ZapiszBladWDzienniku(QStringLiteral("TAktualizacjaBazy.DodajPolaP2GdyBrak"));
    }
    return true;
}

bool TAktualizacjaBazy::DodajIdObcyGdyBrak()
{
    db::Database &b = Baza();
    if (!JestTabela(QStringLiteral("JBDOP")) || b.structure().hasColumn(QStringLiteral("JBDOP"), QStringLiteral("ID_OBCY")))
        return true;
    if (!DodajKolumnyZKatalogu(b, m_kontekst.KatalogBazy(), QStringLiteral("JBDOP"), {QStringLiteral("ID_OBCY")}))
        Wykonaj(b, QStringLiteral("ALTER TABLE JBDOP ADD ID_OBCY VARCHAR(15)"));
    UzupelnijKolumnyBufora(b, QStringLiteral("JBDOP"));
    return true;
}

// ---- catalogue tables of newer databases ----------------------------------------------------------

const QStringList &TAktualizacjaBazy::TabeleDodawane()
{
    // The print addressees, the units' consolidation options, the budget
    // classification, the positions of Rb-UN and Rb-UZ, the unit-group
    // categories of the debt-by-title reports and the paragraph groups of the
    // expenditure report, the budget parts and target-fund symbols of the
    // planned-report list; the balance positions of the JSTs, their mapping
    // and their dictionaries (a dictionary found empty gets its rows); the
    // control data of the archives and of the units.
    static const QStringList tabele = {QStringLiteral("ADRESAT"), QStringLiteral("JBKONS"), QStringLiteral("S_DZIAL"),
                                       QStringLiteral("S_ROZDZ"), QStringLiteral("S_PARD"), QStringLiteral("S_PARW"),
                                       QStringLiteral("S_PARD4"), QStringLiteral("S_PARW4"), QStringLiteral("S_GPARW"),
                                       QStringLiteral("S_GRPPAR"), QStringLiteral("S_UNZPOZ"), QStringLiteral("S_DDP"),
                                       QStringLiteral("S_GRPAR"), QStringLiteral("GRUPYPAR"), QStringLiteral("S_CZESCIB"),
                                       QStringLiteral("S_RB3XSYMB"), QStringLiteral("S_BILANSPOZ"), QStringLiteral("JBBILPOZ"),
                                       QStringLiteral("BUF_JBBILPOZ"), QStringLiteral("BILPOZ"), QStringLiteral("BUF_BILPOZ"),
                                       QStringLiteral("BILMAP"), QStringLiteral("S_BILANSMAP"), QStringLiteral("S_FUNDCELOW"),
                                       QStringLiteral("ZDARZSPR"),
                                       // the import buffer's workstations and a received report's XML and signatures
                                       QStringLiteral("BUF_MAN"), QStringLiteral("BUF_JBSPRAWOZDXML"),
                                       QStringLiteral("BUF_JBSPRAWOZDEPODPIS"),
                                       // the electronic signatures of the reports and the XML they signed
                                       QStringLiteral("S_EPODPIS_WERYFIKAC"), QStringLiteral("JBSPRAWOZDXML"),
                                       QStringLiteral("JBSPRAWOZDEPODPIS"),
                                       // the export's default recipient and ministry folders, the names
                                       // of the Rb-34 plan symbols
                                       QStringLiteral("ODBIORCA"), QStringLiteral("S_TYPSPREXP"),
                                       QStringLiteral("S_SYMDOCHWLAS"),
                                       // the budget result report (Rb-NDS) and the JST's own balance
                                       // sheets with their remarks, received in packages
                                       QStringLiteral("JBF2"), QStringLiteral("BUF_JBF2"), QStringLiteral("JBF2UZUPELNIENIE"),
                                       QStringLiteral("BUF_JBF2UZUPELNIENIE"), QStringLiteral("BILS"), QStringLiteral("BUF_BILS"),
                                       QStringLiteral("BILB"), QStringLiteral("BUF_BILB"), QStringLiteral("UWAGI"),
                                       QStringLiteral("BUF_UWAGI"),
                                       // the control data of the JSTs loaded from archives, and of the
                                       // units, which the rule scripts read
                                       QStringLiteral("KONTR"), QStringLiteral("JBKONTR")};
    return tabele;
}

bool TAktualizacjaBazy::DodajTabeleKatalogu()
{
    // A database made before these tables gets each once, with its generator
    // and trigger, as the catalogue lays it out; a database that has them is
    // only looked at.
    db::Database &b = Baza();
    const auto &katalog = m_kontekst.KatalogBazy();
    // The server: a placeholder of a start killed while it gave a table
    // number back goes (db::Database::releaseAbandonedTableNumbers; it runs
    // by itself before a table is made, this start may make none).
    b.releaseAbandonedTableNumbers();
    // (On the server also what a start killed while making one left out.)
    for (const QString &nazwa : TabeleDodawane())
        aktualizacja::struktura::UtworzTabele(*this, nazwa);
    // The views over these tables (the paragraph groups the summaries read),
    // each made once when its tables are there.
    QStringList widoki;
    for (const auto &w : b.structure().views())
        widoki << w.name.toUpper();
    for (const auto &w : katalog.viewsAt()) {
        if (widoki.contains(w.name) || !JestTabela(QStringLiteral("GRUPYPAR")) || !JestTabela(QStringLiteral("S_GRPAR")))
            continue;
        for (const QString &s : db::schema::viewDdl(w, b.engine()))
            Wykonaj(b, s);
        ZmienionoStrukture();
    }
    // The catalogue's own triggers (the group flags), each made once when its
    // table is there.
    for (const auto &w : katalog.triggersAt()) {
        const QStringList ddl = db::schema::triggerDdl(w, b.engine());
        if (ddl.isEmpty() || !JestTabela(w.table) || b.structure().triggerExists(w.name))
            continue;
        for (const QString &s : ddl)
            Wykonaj(b, s);
        ZmienionoStrukture();
    }
    wczytajDaneStartoweTabelDodawanych();
    return true;
}

void TAktualizacjaBazy::wczytajDaneStartoweTabelDodawanych()
{
    // The tables made above, or found without a row, get the rows the
    // pre-built database has (the budget classification); a table that holds
    // any row is only looked at. All of them in one transaction: a failure
    // leaves every one as it was, and the next start tries again.
    db::Database &b = Baza();
    const auto &katalog = m_kontekst.KatalogBazy();
    QList<std::pair<db::schema::TableDef, db::schema::CsvData>> doWczytania;
    for (const QString &nazwa : TabeleDodawane()) {
        const auto t = katalog.tableAt(nazwa);
        if (!t || !JestTabela(nazwa))
            continue;
        auto dane = m_kontekst.DaneStartoweTabeli(nazwa);
        if (!dane || dane->rows.isEmpty() || JestWiersz(b, QStringLiteral("SELECT 1 FROM %1").arg(nazwa)))
            continue;
        doWczytania.append({TabelaWBazie(b, *t), std::move(*dane)});
    }
    if (doWczytania.isEmpty())
        return;
    const QString punkt = QStringLiteral("DANE_STARTOWE");
    WTransakcji(b, [&] {
        // A savepoint inside the ladder's transaction: the repairs after this
        // one keep what they do when these rows fail.
        Wykonaj(b, QStringLiteral("SAVEPOINT ") + punkt);
        try {
            for (const auto &[tabela, dane] : std::as_const(doWczytania))
                db::schema::loadSeed(b, tabela, dane, tabela.name + QStringLiteral(".csv"), true);
        } catch (...) {
            try {
                Wykonaj(b, QStringLiteral("ROLLBACK TO SAVEPOINT ") + punkt);
                Wykonaj(b, QStringLiteral("RELEASE SAVEPOINT ") + punkt);
            } catch (...) {
                // The failure of the rows is the one to report.
            }
            throw;
        }
        Wykonaj(b, QStringLiteral("RELEASE SAVEPOINT ") + punkt);
    });
}

// ---- the rights to the report types -------------------------------------------------------------

bool TAktualizacjaBazy::DodajPrawaDoTypowWzorca()
{
    // The steps that brought the Rb-ZN and Rb-NWS reports gave no right to
    // them before this program: a database upgraded then has the type but
    // no right the administrator could grant. The shipped rights of the
    // types the database has are added to the pattern; who gets them stays
    // the administrator's decision.
    db::Database &b = Baza();
    const QString modul = QStringLiteral("Sprawozdania");
    const auto dane = m_kontekst.DaneStartoweTabeli(QStringLiteral("RIGHPAT"));
    if (!dane || !JestTabela(QStringLiteral("RIGHPAT")) || !JestTabela(QStringLiteral("S_TYPSPR")))
        return true;
    const qsizetype m = dane->header.indexOf(QStringLiteral("MODUL")), o = dane->header.indexOf(QStringLiteral("OPCJA")),
                    v = dane->header.indexOf(QStringLiteral("VAL1"));
    if (m < 0 || o < 0)
        return true;
    // The database's types and the pattern's report rights, read once (this runs at every start).
    QSet<QString> typy, prawa;
    for (const QVariantList &w : db::selectRows(b, QStringLiteral("SELECT TYPSPR FROM S_TYPSPR")))
        typy.insert(Tekst(w.value(0)).trimmed());
    for (const QVariantList &w : db::selectRows(b, QStringLiteral("SELECT OPCJA FROM RIGHPAT WHERE MODUL = ?"), {modul}))
        prawa.insert(Tekst(w.value(0)).trimmed());
    for (const auto &r : dane->rows) {
        const QString opcja = r.value(o).value_or(QString()).trimmed();
        if (r.value(m).value_or(QString()).trimmed() != modul || opcja.isEmpty() || !typy.contains(opcja)
            || prawa.contains(opcja))
            continue;
        prawa.insert(opcja);
        Wykonaj(b, QStringLiteral("INSERT INTO RIGHPAT (MODUL, OPCJA, VAL1) VALUES (?, ?, ?)"),
                {modul, opcja, v < 0 ? QStringLiteral("Tak") : r.value(v).value_or(QStringLiteral("Tak"))});
    }
    return true;
}

// ---- local storage: the right "Funkcje specjalne" ------------------------------------------------

bool TAktualizacjaBazy::DodajPrawoFunkcjeSpecjalne()
{
    db::Database &b = Baza();
    if (JestWiersz(b, QStringLiteral("SELECT 1 FROM RIGHPAT WHERE OPCJA = 'Funkcje specjalne'")))
        return true;
    Wykonaj(b, SkryptStartowy::Polecenie(56));
    // Every user gets the right refused: who may use the special functions is
    // the administrator's decision (no user id is granted it by the program).
    // A user who has the row already keeps it. Every user: those of the user
    // list as well as those who hold rights only.
    for (const QVariantList &u :
         db::selectRows(b, QStringLiteral("SELECT USERID FROM RIGHTS UNION SELECT USERID FROM USER_"))) {
        const QString uzytkownik = Tekst(u.value(0));
        if (JestWiersz(b, QStringLiteral("SELECT 1 FROM RIGHTS WHERE USERID = ? AND GRUPA = 'Uprawnienia' AND OPCJA = 'Funkcje specjalne'"),
                       {uzytkownik}))
            continue;
        Wykonaj(b, SkryptStartowy::Polecenie(57),
                {uzytkownik, QStringLiteral("Nie")});
    }
    return true;
}

// ---- local storage: empty IVAL4 of the plan rows ---------------------------------------------------

bool TAktualizacjaBazy::ZerujIVal4()
{
    db::Database &b = Baza();
    if (IsInterbase() || !b.structure().hasColumn(QStringLiteral("JBSPRAWPLAN"), QStringLiteral("IVAL4")))
        return true;
    // New rows written without a value get 0; the table is rebuilt only when
    // the default is not there yet.
    try {
        if (dmMMutils::WartoscDomyslnaKolumny(b, QStringLiteral("JBSPRAWPLAN"), QStringLiteral("IVAL4")).trimmed() != QLatin1String("0"))
            dmMMutils::UstawKontrolePola(b, QStringLiteral("JBSPRAWPLAN"), QStringLiteral("IVAL4"), std::nullopt, std::nullopt, 0, false);
    } catch (...) {
        ZDutils::ZapiszBladWDzienniku(QStringLiteral("TAktualizacjaBazy.ZerujIVal4"));
    }
    if (JestWiersz(b, QStringLiteral("SELECT 1 FROM JBSPRAWPLAN WHERE IVAL4 IS NULL")))
        Wykonaj(b, QStringLiteral("UPDATE JBSPRAWPLAN SET IVAL4 = 0 WHERE IVAL4 IS NULL"));
    return true;
}

// ---- local storage: Rb-50 and Rb-27ZZ reports without a plan sub-type ------------------------------

bool TAktualizacjaBazy::UsunRb50BezPodtypu()
{
    db::Database &b = Baza();
    // The reports of a family without a plan sub-type, found through the
    // index on TYPSPR and PODTYP.
    auto raporty = [&](const QString &rejestr, const QString &typ) {
        QList<QVariant> out;
        if (!JestTabela(rejestr))
            return out;
        for (const QVariantList &w :
             db::selectRows(b, QStringLiteral("SELECT IDSPRAW FROM %1 AKT WHERE AKT.TYPSPR = ? AND AKT.PODTYP <= 0").arg(rejestr), {typ}))
            out << w.value(0);
        return out;
    };
    const struct {
        const char *typ;
        int polecenieAkt;
        int polecenieOzd;
    } rodziny[] = {{"RB50", 50, 51}, {"RBZZ", 52, 52}};
    // The registry and header rows go with statements 54 and 55, which
    // take exactly the rows found here: each runs only when it has some.
    bool wRejestrze = false, wNaglowkach = false;
    for (const auto &r : rodziny) {
        const QString typ = QString::fromLatin1(r.typ);
        for (const QVariant &id : raporty(QStringLiteral("JBSPRAWAKT"), typ)) {
            WykonajCicho(b, SkryptStartowy::Polecenie(r.polecenieAkt), {id});
            wRejestrze = true;
        }
        for (const QVariant &id : raporty(QStringLiteral("JBSPRAWOZD"), typ)) {
            WykonajCicho(b, SkryptStartowy::Polecenie(r.polecenieOzd), {id});
            wNaglowkach = true;
        }
    }
    if (wRejestrze)
        WykonajCicho(b, SkryptStartowy::Polecenie(54));
    if (wNaglowkach)
        WykonajCicho(b, SkryptStartowy::Polecenie(55));
    return true;
}

// ---- local storage: the report part in the buffer copies of the registry ------------------------------

bool TAktualizacjaBazy::DodajCzastBuforPdx()
{
    if (IsInterbase())
        return true;
    db::Database &b = Baza();
    const QString czast = QStringLiteral("CZAST");
    struct Tabele {
        const char *akt;
        const char *ozd;
        const char *indeks;
        QStringList klucz;
    };
    QList<Tabele> tabele = {{"BUF_JBSPRAWAKT", "BUF_JBSPRAWOZD", "BUF_JBSPRAWOZD_ROKOKRJSTTYP",
                             {"ROK", "OKRES", "OKRES2", "ID_JST", "ID_JB", "TYPSPR", "PODTYP", "CZAST", "WERSJA", "BUF_ID"}}};
    if (WspolnaInstalacja())
        tabele << Tabele{"BUF_SPRAWAKT", "BUF_SPRAWOZD", "BUF_SPRAWOZD_ROKOKRJSTTYP",
                         {"ROK", "OKRES", "OKRES2", "ID_JST", "TYPSPR", "PODTYP", "CZAST", "WERSJA", "BUF_ID"}};
    for (const Tabele &t : tabele) {
        for (const char *n : {t.akt, t.ozd}) {
            const QString tabela = QString::fromLatin1(n);
            if (!JestTabela(tabela))
                continue;
            if (!b.structure().hasColumn(tabela, czast))
                WykonajCicho(b, QStringLiteral("ALTER TABLE %1 ADD CZAST INTEGER").arg(tabela));
            try {
                if (JestWiersz(b, QStringLiteral("SELECT 1 FROM %1 WHERE CZAST IS NULL").arg(tabela)))
                    Wykonaj(b, QStringLiteral("UPDATE %1 SET CZAST = 0 WHERE CZAST IS NULL").arg(tabela));
            } catch (...) {
                ZDutils::ZapiszBladWDzienniku(QStringLiteral("TAktualizacjaBazy.DodajCzastBuforPdx"));
            }
        }
        // The unique key of the header copies, made only when no index has these columns.
        const QString ozd = QString::fromLatin1(t.ozd);
        try {
            if (JestTabela(ozd) && !b.structure().hasIndexOn(ozd, t.klucz) && !b.structure().indexExists(QString::fromLatin1(t.indeks)))
                WykonajCicho(b, QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                                    .arg(QString::fromLatin1(t.indeks), ozd, t.klucz.join(QStringLiteral(", "))));
        } catch (...) {
            ZDutils::ZapiszBladWDzienniku(QStringLiteral("TAktualizacjaBazy.DodajCzastBuforPdx"));
        }
    }
    return true;
}

// ---- the D and W report periods of JST 10247 --------------------------------------------------------

namespace {

// The period settings the repair empties: the program's own and, in a
// combined installation, the sibling program's copy.
QStringList tabeleOkresowDW(TAktualizacjaBazy &a)
{
    QStringList tabele;
    for (const QString &t : {QStringLiteral("JBS_TYPOKR"), QStringLiteral("S_TYPOKR")})
        if ((t == QLatin1String("JBS_TYPOKR") || a.WspolnaInstalacja()) && a.JestTabela(t))
            tabele << t;
    return tabele;
}

const QString WarunekOkresowDW = QStringLiteral(" WHERE TYPSPR IN ('D', 'W') AND (GMPW IS NULL OR GMPW <> '')");

} // namespace

bool TAktualizacjaBazy::LiteryOkresowDWJst10247()
{
    if (IdJst() != JstBezLiterOkresowDW)
        return false;
    for (const QString &t : tabeleOkresowDW(*this))
        if (JestWiersz(Baza(), QStringLiteral("SELECT 1 FROM ") + t + WarunekOkresowDW))
            return true;
    return false;
}

bool TAktualizacjaBazy::WyczyscLiteryOkresowDWJst10247()
{
    // This JST receives no D and W reports from its units: in its
    // installation the two types are owed by no kind of unit in any period.
    // Only rows that still have letters are written, so a start that finds
    // them empty writes nothing.
    if (IdJst() != JstBezLiterOkresowDW)
        return true;
    db::Database &b = Baza();
    WTransakcji(b, [&] {
        for (const QString &t : tabeleOkresowDW(*this))
            if (JestWiersz(b, QStringLiteral("SELECT 1 FROM ") + t + WarunekOkresowDW))
                Wykonaj(b, QStringLiteral("UPDATE %1 SET GMPW = ''").arg(t) + WarunekOkresowDW);
    });
    return true;
}

// ---- server: the password column wide enough for salted hashes ----------------------------------------

bool TAktualizacjaBazy::PoszerzKolumneHasla()
{
    // Passwords are kept as salted hashes (128 characters); a server database
    // made by an older program has a narrower column. The local storage does
    // not limit text lengths.
    if (!IsInterbase())
        return true;
    const QList<db::ColumnInfo> kolumny = Baza().structure().columns(QStringLiteral("USER_"));
    const auto pas = std::find_if(kolumny.begin(), kolumny.end(), [](const db::ColumnInfo &c) { return c.name == QLatin1String("PAS"); });
    // Only a text column narrower than a hash is widened.
    if (pas == kolumny.end() || pas->length <= 0 || pas->length >= 128)
        return true;
    Wykonaj(Baza(), QStringLiteral("ALTER TABLE USER_ ALTER COLUMN PAS TYPE VARCHAR(128)"));
    return true;
}

// ---- server: the Rb-34 row symbol as wide as the plan row's ---------------------------------------------

bool TAktualizacjaBazy::PoszerzSymbolRb34()
{
    // The rows of a partial Rb-34 carry its plan row's symbol (VAL1, up to 16
    // characters); a server database made by an older program has a column of
    // one character, which refuses a longer symbol on saving. The local
    // storage does not limit text lengths.
    if (!IsInterbase())
        return true;
    constexpr int szerokosc = 16;
    for (const QString &tabela : {QStringLiteral("JBRB34"), QStringLiteral("BUF_JBRB34")}) {
        if (!JestTabela(tabela))
            continue;
        const QList<db::ColumnInfo> kolumny = Baza().structure().columns(tabela);
        const auto symbol = std::find_if(kolumny.begin(), kolumny.end(),
                                         [](const db::ColumnInfo &c) { return c.name == QLatin1String("SYMBOL"); });
        if (symbol == kolumny.end() || symbol->length <= 0 || symbol->length >= szerokosc)
            continue;
        Wykonaj(Baza(), QStringLiteral("ALTER TABLE %1 ALTER COLUMN SYMBOL TYPE VARCHAR(%2)").arg(tabela).arg(szerokosc));
    }
    return true;
}

// ---- the count of a version's saves ----------------------------------------------------------------

bool TAktualizacjaBazy::DodajLicznikZmianWersji()
{
    // A save compares the count with the one its rows were loaded at; a
    // database made before the count has none (an empty count is 0).
    db::Database &b = Baza();
    const QString glowna = QStringLiteral("JBSPRAWOZD"), bufor = QStringLiteral("BUF_JBSPRAWOZD"),
                  kolumna = QStringLiteral("ZMIANA");
    if (!JestTabela(glowna))
        return true;
    const bool byla = b.structure().hasColumn(glowna, kolumna);
    if (!byla)
        Wykonaj(b, QStringLiteral("ALTER TABLE JBSPRAWOZD ADD ZMIANA INTEGER"));
    if (!b.isServer()) {
        if (!byla)
            UzupelnijKolumnyBufora(b, glowna);
        return true;
    }
    // The server commits each change on its own: the buffer copy is looked
    // at whatever the table had (a start killed after the table's column
    // left the copy without it, or with it where it was added).
    if (!JestTabela(bufor))
        return true;
    if (!b.structure().hasColumn(bufor, kolumna))
        Wykonaj(b, QStringLiteral("ALTER TABLE BUF_JBSPRAWOZD ADD ZMIANA INTEGER"));
    // The buffer identifier stays last in the server's buffer copy.
    const QStringList kolumny = b.structure().columnNames(bufor);
    const int miejsce = PozycjaWKatalogu(m_kontekst.KatalogBazy(), bufor, kolumna, int(kolumny.size()));
    if (kolumny.indexOf(kolumna) + 1 != miejsce)
        Wykonaj(b, QStringLiteral("ALTER TABLE BUF_JBSPRAWOZD ALTER ZMIANA POSITION %1").arg(miejsce));
    return true;
}

// ---- local storage: the paragraph indexes of the buffer copies ------------------------------------------

bool TAktualizacjaBazy::UzupelnijIndeksyBuforow()
{
    if (IsInterbase())
        return true;
    db::Database &b = Baza();
    const QStringList d2 = {QStringLiteral("IDSPRAW"), QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("PAR"),
                            QStringLiteral("PAR4")};
    const QStringList rbzz = {QStringLiteral("IDSPRAW"), QStringLiteral("STATUS"), QStringLiteral("DZIAL"),
                              QStringLiteral("ROZDZIAL"), QStringLiteral("PAR"), QStringLiteral("PAR4")};
    QList<std::pair<QString, QStringList>> indeksy;
    if (WspolnaInstalacja())
        indeksy << std::pair{QStringLiteral("BUF_D2"), d2};
    indeksy << std::pair{QStringLiteral("BUF_JBD2"), d2};
    if (WspolnaInstalacja())
        indeksy << std::pair{QStringLiteral("BUF_RBZZ"), rbzz};
    indeksy << std::pair{QStringLiteral("BUF_JBRBZZ"), rbzz};
    for (const auto &[tabela, kolumny] : indeksy) {
        try {
            if (!JestTabela(tabela) || b.structure().hasIndexOn(tabela, kolumny))
                continue;
            const QStringList obecne = b.structure().columnNames(tabela);
            if (!std::all_of(kolumny.begin(), kolumny.end(), [&obecne](const QString &k) { return obecne.contains(k); }))
                continue;
            // Index names are unique in the whole local database.
            WykonajCicho(b, QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                                .arg(NazwaIndeksu(m_kontekst.KatalogBazy(), tabela, kolumny, QStringLiteral("ndxDR")), tabela,
                                     kolumny.join(QStringLiteral(", "))));
        } catch (...) {
            ZDutils::ZapiszBladWDzienniku(QStringLiteral("TAktualizacjaBazy.UzupelnijIndeksyBuforow"));
        }
    }
    return true;
}

// ---- a group's combined balance sheet received as the group's own ---------------------------------

bool TAktualizacjaBazy::BilansLacznyOdebranyJakoJednostkowy()
{
    db::Database &b = Baza();
    // An earlier build stored a received group's combined balance sheet
    // (BILL) under its type, where it became the JST's own combined sheet
    // of the group: such a copy (its source an import: "X" a package, "Z"
    // an archive, "D" a member) is the group's unit sheet (BILJ), as the
    // import stores it now. The JST's own sheet ("M", keyed) stays.
    const QString odebrane = QStringLiteral("TYPSPR = 'BILL' AND ZRODLODAN IN ('X', 'Z', 'D')");
    if (!JestTabela(QStringLiteral("JBSPRAWOZD")) || !JestTabela(QStringLiteral("JBSPRAWAKT"))
        || !b.structure().hasColumn(QStringLiteral("JBSPRAWOZD"), QStringLiteral("ZRODLODAN"))
        || !JestWiersz(b, QStringLiteral("SELECT 1 FROM JBSPRAWOZD WHERE ") + odebrane))
        return true;
    const bool uwagi = JestTabela(QStringLiteral("JBUWAGI")) && b.structure().hasColumn(QStringLiteral("JBUWAGI"), QStringLiteral("TYPSPR"));
    const QString kluczRaportu = QStringLiteral("ROK = ? AND OKRES = ? AND OKRES2 = ? AND ID_JST = ? AND ID_JB = ? AND PODTYP = ? AND CZAST = ?");
    WTransakcji(b, [&] {
        QSet<QString> raporty;
        QList<QVariantList> klucze;
        for (const QVariantList &w : db::selectRows(b, QStringLiteral("SELECT IDSPRAW, ROK, OKRES, OKRES2, ID_JST, ID_JB, PODTYP, CZAST, "
                                                                      "WERSJA FROM JBSPRAWOZD WHERE ")
                                                            + odebrane + QStringLiteral(" ORDER BY WERSJA"))) {
            const QVariantList k = w.mid(1, 7);
            // A version the unit sheet of the group holds already goes after its last.
            int wersja = w.value(8).toInt();
            if (JestWiersz(b, QStringLiteral("SELECT 1 FROM JBSPRAWOZD WHERE TYPSPR = 'BILJ' AND WERSJA = ? AND ") + kluczRaportu,
                           QVariantList{wersja} + k))
                wersja = db::scalar(b, QStringLiteral("SELECT MAX(WERSJA) FROM JBSPRAWOZD WHERE TYPSPR = 'BILJ' AND ") + kluczRaportu, k)
                             .toInt()
                         + 1;
            Wykonaj(b, QStringLiteral("UPDATE JBSPRAWOZD SET TYPSPR = 'BILJ', WERSJA = ? WHERE IDSPRAW = ?"), {wersja, w.value(0)});
            if (uwagi)
                Wykonaj(b, QStringLiteral("UPDATE JBUWAGI SET TYPSPR = 'BILJ' WHERE IDSPRAW = ?"), {w.value(0)});
            QStringList czesci;
            for (const QVariant &v : k)
                czesci << Tekst(v);
            if (!raporty.contains(czesci.join(u'|'))) {
                raporty << czesci.join(u'|');
                klucze << k;
            }
        }
        // The registry: each type's row names its last version; the group's
        // combined sheet, left without one, has no row.
        for (const QVariantList &k : klucze) {
            QVariantList rejestr;
            const QList<QVariantList> l = db::selectRows(
                b, QStringLiteral("SELECT PRZEKAZ, OBOW, PRZEKPUSTE, RODZSPR, KONS FROM JBSPRAWAKT WHERE TYPSPR = 'BILL' AND ") + kluczRaportu, k);
            if (!l.isEmpty())
                rejestr = l.first();
            for (const char *typ : {"BILL", "BILJ"}) {
                const QList<QVariantList> ostatnia =
                    db::selectRows(b, QStringLiteral("SELECT IDSPRAW, WERSJA, DAT_SKW FROM JBSPRAWOZD WHERE TYPSPR = ? AND ") + kluczRaportu
                                          + QStringLiteral(" ORDER BY WERSJA DESC"),
                                   QVariantList{QString::fromLatin1(typ)} + k);
                const bool jest = JestWiersz(b, QStringLiteral("SELECT 1 FROM JBSPRAWAKT WHERE TYPSPR = ? AND ") + kluczRaportu,
                                             QVariantList{QString::fromLatin1(typ)} + k);
                if (ostatnia.isEmpty()) {
                    if (jest)
                        Wykonaj(b, QStringLiteral("DELETE FROM JBSPRAWAKT WHERE TYPSPR = ? AND ") + kluczRaportu,
                                QVariantList{QString::fromLatin1(typ)} + k);
                } else if (jest) {
                    Wykonaj(b, QStringLiteral("UPDATE JBSPRAWAKT SET IDSPRAW = ?, WERSJA = ?, DAT_SKW = ? WHERE TYPSPR = ? AND ") + kluczRaportu,
                            ostatnia.first() + QVariantList{QString::fromLatin1(typ)} + k);
                } else {
                    // ROK, OKRES, OKRES2, ID_JST, ID_JB, PODTYP, CZAST as the key gives them.
                    Wykonaj(b, QStringLiteral("INSERT INTO JBSPRAWAKT (ROK, OKRES, OKRES2, ID_JST, ID_JB, PODTYP, CZAST, TYPSPR, IDSPRAW, "
                                              "WERSJA, DAT_SKW, PRZEKAZ, OBOW, PRZEKPUSTE, RODZSPR, KONS) "
                                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            k + QVariantList{QString::fromLatin1(typ)} + ostatnia.first()
                                + (rejestr.isEmpty() ? QVariantList(5) : rejestr));
                }
            }
        }
    });
    return true;
}

// ---- generators past their columns' range ----------------------------------------------------------

namespace {

struct GeneratorKolumny {
    QString generator, tabela, kolumna;
};

constexpr qint64 NajwiekszyInteger = 2147483647;

} // namespace

// The generators of the layout's INTEGER columns (buffer copies included)
// whose value is past the column's range, with their table and column.
static QList<GeneratorKolumny> generatoryPozaZakresem(TAktualizacjaBazy &a, const QList<db::schema::TableDef> &tabele)
{
    QList<GeneratorKolumny> wszystkie;
    QSet<QString> znane;
    for (const db::schema::TableDef &t : tabele) {
        if (!a.JestTabela(t.name))
            continue;
        for (const db::schema::ColumnDef *k : t.generatorColumns())
            if (k->kind == db::schema::ColumnKind::Integer && !znane.contains(k->generator.toUpper())) {
                znane.insert(k->generator.toUpper());
                wszystkie.append({k->generator.toUpper(), t.name, k->name});
            }
    }
    if (wszystkie.isEmpty())
        return {};
    db::Database &b = a.Baza();
    QHash<QString, qint64> wartosci;
    if (b.isServer() || b.engine() == db::Engine::Firebird) {
        QStringList obecne;
        for (const QVariantList &w : db::selectRows(b, QStringLiteral("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS "
                                                                      "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")))
            obecne << w.value(0).toString().toUpper();
        QStringList kolumny;
        QStringList nazwy;
        for (const GeneratorKolumny &g : std::as_const(wszystkie))
            if (obecne.contains(g.generator)) {
                kolumny << QStringLiteral("GEN_ID(%1, 0)").arg(g.generator);
                nazwy << g.generator;
            }
        if (kolumny.isEmpty())
            return {};
        const QList<QVariantList> w =
            db::selectRows(b, QStringLiteral("SELECT %1 FROM RDB$DATABASE").arg(kolumny.join(QStringLiteral(", "))));
        for (int i = 0; i < nazwy.size() && !w.isEmpty(); ++i)
            wartosci.insert(nazwy.at(i), w.first().value(i).toLongLong());
    } else {
        for (const QVariantList &w : db::selectRows(b, QStringLiteral("SELECT NAME, VAL FROM GEN_VALUES WHERE VAL > ?"),
                                                    {NajwiekszyInteger}))
            wartosci.insert(w.value(0).toString().toUpper(), w.value(1).toLongLong());
    }
    QList<GeneratorKolumny> poza;
    for (const GeneratorKolumny &g : std::as_const(wszystkie))
        if (wartosci.value(g.generator, 0) > NajwiekszyInteger)
            poza.append(g);
    return poza;
}

bool TAktualizacjaBazy::GeneratoryPozaZakresem()
{
    return !generatoryPozaZakresem(*this, m_kontekst.KatalogBazy().layout(WersjaBazy())).isEmpty();
}

bool TAktualizacjaBazy::CofnijGeneratoryPozaZakresem()
{
    db::Database &b = Baza();
    for (const GeneratorKolumny &g : generatoryPozaZakresem(*this, m_kontekst.KatalogBazy().layout(WersjaBazy()))) {
        // Back to the greatest key its table holds: the next insert takes the one after it.
        const qint64 najwiekszy = db::scalar(b, QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2").arg(g.kolumna, g.tabela)).toLongLong();
        if (b.engine() == db::Engine::Firebird)
            Wykonaj(b, QStringLiteral("ALTER SEQUENCE %1 RESTART WITH %2").arg(g.generator).arg(najwiekszy));
        else
            WTransakcji(b, [&] {
                db::execute(b, QStringLiteral("UPDATE GEN_VALUES SET VAL = ? WHERE NAME = ?"), {najwiekszy, g.generator});
            });
    }
    return true;
}
