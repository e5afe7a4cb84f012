// The steps of the main ladder that run at every start (and the few
// threshold steps this program carries).
#include "core/fmCzekajObliczenia.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "dbupgrade/AktualizacjaBazy.h"
#include "dbupgrade/KrokiStruktury.h"
#include "dbupgrade/QueryFBapdejt.h"
#include "dbupgrade/SkryptStartowy.h"
#include "dbupgrade/SqlAktualizacji.h"
#include "dbupgrade/StrukturaBazy.h"
#include "dbupgrade/dmMMutils.h"
#include "dbupgrade/uSprawS_sPRPOZ.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Introspection.h"
#include "platform/db/Statement.h"

#include <QHash>
#include <QMap>
#include <QSet>

using namespace aktualizacja;

namespace {

// Repairs and extends the database in separate steps, each a method of TAktualizacjaBazy that
// works on the connection from Baza(). Apart from the "2.6.1" step they mostly look for the table,
// column or row first and write where something is absent or different, so repeating them on an
// up-to-date database changes little. IsInterbase() chooses between the server's way and the local
// storage's way, and WspolnaInstalacja() adds the sibling program's tables. Changes of structure
// come before the row changes that need them, and the latter are grouped through
// WJednejTransakcji. Otwarty is the end date given to entries that are still valid.
const QDate Otwarty(2080, 12, 31);

// Runs the statements of a step that change rows in one transaction on the
// server, so that a start does not commit each of them on its own; on the
// local storage the ladder's transaction is open already.
void WJednejTransakcji(db::Database &baza, const std::function<void()> &praca)
{
    WTransakcji(baza, praca);
}

} // namespace

// ---- every start: pseudo-units ---------------------------------------------------------

bool TAktualizacjaBazy::BrakJednostekPozornych()
{
    // Without both tables the answer is false, so the queries below run on tables that exist.
    if (!JestTabela(QStringLiteral("PARAMS")) || !JestTabela(QStringLiteral("JBDOP")))
        return false;
    db::Database &b = Baza();
    // True asks for work: a JST is set in PARAMS and at least one pseudo-unit is absent. With
    // 90000 and 90001 present the count is 2, which is below 3; with all three rows it is 3 and
    // nothing is due.
    return JestWiersz(b, QStringLiteral("SELECT 1 FROM PARAMS WHERE IDJST IS NOT NULL"))
           && db::scalar(b, QStringLiteral("SELECT COUNT(*) FROM JBDOP WHERE ID_JB IN (90000, 90001, 90002)")).toInt() < 3;
}

// Repeats the conditions of BrakJednostekPozornych for itself, so it can be called without that
// check. It returns true on every path, also when there was nothing to add.
bool TAktualizacjaBazy::DodajJednostkiPozorne()
{
    db::Database &b = Baza();
    if (!JestTabela(QStringLiteral("PARAMS")) || !JestTabela(QStringLiteral("JBDOP")))
        return true;
    // The pseudo-units belong to the installation's JST: before the first-run
    // set-up there is none, and they come at the first start after it.
    const auto params = db::selectRows(b, QStringLiteral("SELECT IDJST, WK, PK, GK, GT, PT FROM PARAMS WHERE IDJST IS NOT NULL"));
    // An empty result means that no JST is set yet; leaving here also keeps params.first() below
    // from being taken from an empty list.
    if (params.isEmpty())
        return true;
    const QVariantList &p = params.first();
    // A positive number in the context wins over the one stored in PARAMS. The territorial codes
    // WK to PT are taken from the PARAMS row in either case.
    const int idJst = Kontekst().IdJst > 0 ? Kontekst().IdJst : p.value(0).toInt();
    static const struct {
        int id;
        const char *nazwa;
    } jednostki[] = {
        {90000, "jednostki budżetowe"},
        {90001, "zakłady budżetowe"},
        {90002, "gospodarstwa pomocnicze jednostek budżetowych"},
    };
    // Collects the numbers already present, so that an installation holding some of the units gets
    // just the others and no number is inserted twice.
    QSet<int> sa;
    for (const QVariantList &w : db::selectRows(b, QStringLiteral("SELECT ID_JB FROM JBDOP WHERE ID_JB IN (90000, 90001, 90002)")))
        sa.insert(w.value(0).toInt());
    for (const auto &j : jednostki) {
        if (sa.contains(j.id))
            continue;
        // The values go by position: number, JST, name, the five codes from columns 1 to 5 of the
        // PARAMS row, then the validity from 2002-12-31 to Otwarty. Their order has to stay in
        // step with statement 23 of the start script.
        Wykonaj(b, SkryptStartowy::Polecenie(23),
                {j.id, idJst, QString::fromUtf8(j.nazwa), Tekst(p.value(1)), Tekst(p.value(2)), Tekst(p.value(3)), Tekst(p.value(4)),
                 Tekst(p.value(5)), QDate(2002, 12, 31), Otwarty});
    }
    return true;
}

// ---- "2.6.1" --------------------------------------------------------------------------------

bool TAktualizacjaBazy::Aktualizacja261()
{
    // In a shared installation the sibling program has to upgrade the database first, so this is
    // asked before any statement of the step is run.
    if (WspolnaInstalacja())
        ZatrzymajProgram(QStringLiteral("Program został zainstalowany wspólnie z programem i bazą Delvano. W celu poprawnej "
                                        "aktualizacji bazy danych należy jako pierwszy uruchomić program <Budżet Delvano>"));
    {
        // The inner block limits the life of the wait notice: it ends at the closing brace, after
        // the last statement and before the restart is requested.
        const fmCzekajObliczenia::Czekanie czekanie(QStringLiteral("Czekaj! Program aktualizuje informacje w bazie danych!"));
        // Statements 6 to 11 of the start script are run in ascending order and on the local
        // storage only; on the server the step comes down to the restart request.
        if (!IsInterbase())
            for (int n = 6; n <= 11; ++n)
                Wykonaj(Baza(), SkryptStartowy::Polecenie(n));
    }
    // Requested on both kinds of database, and last, so that the statements above have been run by
    // then.
    UstawRestart();
    return true;
}

// ---- "3.9.3": the position dictionary ------------------------------------------------------------

bool TAktualizacjaBazy::WczytajS_SPRPOZGdyNieaktualny()
{
    // The dictionary is loaded again only when this test finds its position names out of date;
    // otherwise the existing rows stay untouched.
    if (uSprawS_sPRPOZ::NazwaPozycji385Aktualna(Baza()))
        return true;
    // A source supplied by the context replaces the default one. The context's function is tested
    // before the call because it may be unset.
    uSprawS_sPRPOZ::WczytajS_SPRPOZ(Baza(), m_kontekst.ZrodloS_SPRPOZ ? m_kontekst.ZrodloS_SPRPOZ() : uSprawS_sPRPOZ::ZrodloS_SPRPOZ());
    return true;
}

// ---- every start: numbering of the 2010 Rb-N and ZN positions (server) ------------------------------

bool TAktualizacjaBazy::PoprawNumeracjeS_SPRPOZ()
{
    // The local storage needs none of this and reports success at once.
    if (!IsInterbase())
        return true;
    db::Database &b = Baza();
    // Finds the shift by one known position: if the N1 line stands at 345 instead of 344, the
    // whole 2010 block is one too high. The search starts above 343, so a line of the same name
    // among the older positions does not count. The answer is taken before anything is changed.
    const bool luka = Tekst(PobierzWartosc(QStringLiteral("SELECT ID_S_SPRPO AS wartosc FROM S_SPRPOZ WHERE NAZWA = "
                                                          "'N1. papiery wartościowe (N1.1.+N1.2.)' AND ID_S_SPRPO > 343")))
                          .trimmed()
        == QLatin1String("345");
    // Each drop is committed on its own: a start killed between them left
    // the generator without its trigger.
    if (b.structure().generatorExists(QStringLiteral("GEN_S_SPRPOZ_ID"))) {
        // The trigger goes first because the server refuses to drop a generator that a trigger
        // still uses. It is asked for separately, so a start that finds the generator alone, its
        // trigger already gone, can still finish the job.
        if (b.structure().triggerExists(QStringLiteral("S_SPRPOZ_ID_S_SPRPO_TRIG")))
            WykonajPolecenie(QStringLiteral("DROP TRIGGER S_SPRPOZ_ID_S_SPRPO_TRIG"));
        WykonajPolecenie(QStringLiteral("DROP GENERATOR GEN_S_SPRPOZ_ID"));
    }
    // The renumbering, the parents and the report rows go together, and in this order: the report
    // rows below are matched against the numbers the dictionary has after the move.
    WJednejTransakcji(b, [&] {
        // The positions of 2010 were inserted one number too high: they move
        // down into the free place 344, and their parents with them. Only the
        // moved rows and the parents among them change.
        if (luka && !JestWiersz(b, QStringLiteral("SELECT 1 FROM S_SPRPOZ WHERE ID_S_SPRPO = 344"))) {
            // Must count upwards: 345 moves to the free 344, then 346 to the 345 just left, until
            // 378 becomes 377. Counting down, 378 would land on 377 while that row is still there,
            // and the next update would move both.
            for (int n = 345; n <= 378; ++n)
                WykonajPolecenie(QStringLiteral("UPDATE S_SPRPOZ SET ID_S_SPRPO = ID_S_SPRPO - 1 WHERE ID_S_SPRPO = %1").arg(n));
            // Runs after the move, so the rows are picked by their new numbers, 344 to 377. A
            // parent of 345 becomes 344 and one of 378 becomes 377, while parents up to 343 lie
            // outside the moved block and keep their value.
            WykonajPolecenie(QStringLiteral("UPDATE S_SPRPOZ SET PARENT = PARENT - 1 WHERE PARENT > 344 AND PARENT <= 378 "
                                            "AND ID_S_SPRPO > 343 AND ID_S_SPRPO <= 377"));
        }
        // The report rows of 2010 follow the positions by name. One look
        // (through the index on ROK) tells whether any row of the year is
        // away from its position: only then are the positions gone through.
        auto powiaz = [&](const QString &tabela, int od, int do_) {
            // A table that is not in this database is skipped, so callers may name it without
            // checking.
            if (!JestTabela(tabela))
                return;
            // IS DISTINCT FROM treats two empty parents as equal and an empty one against a number
            // as different; a plain <> would give no answer for NULL and miss such rows.
            if (!JestWiersz(b,
                            QStringLiteral("SELECT 1 FROM %1 T JOIN S_SPRPOZ S ON S.NAZWA = T.NAZWA "
                                           "WHERE T.ROK = '10' AND T.ID_S_SPRPO > 343 AND S.ID_S_SPRPO BETWEEN ? AND ? "
                                           "AND (T.ID_S_SPRPO <> S.ID_S_SPRPO OR T.PARENT IS DISTINCT FROM S.PARENT)")
                                .arg(tabela),
                            {od, do_}))
                return;
            // One update for each position: rows of year 10 bearing the name of position i take
            // its number and parent. A row named like position 344 but numbered 345 gets 344 and
            // that position's parent, while rows already right are not rewritten. Rows numbered
            // 343 or lower are left out even if the name agrees.
            for (int i = od; i <= do_; ++i)
                WykonajPolecenie(QStringLiteral("UPDATE %1 SET ID_S_SPRPO = %2, PARENT = (SELECT PARENT FROM S_SPRPOZ WHERE ID_S_SPRPO = %2) "
                                                "WHERE ROK='10' AND ID_S_SPRPO > 343 "
                                                "AND NAZWA = (SELECT NAZWA FROM S_SPRPOZ WHERE ID_S_SPRPO = %2) "
                                                "AND (ID_S_SPRPO <> %2 OR PARENT IS DISTINCT FROM (SELECT PARENT FROM S_SPRPOZ WHERE ID_S_SPRPO = %2))")
                                     .arg(tabela)
                                     .arg(i));
        };
        // The 34 positions of the block divide into two halves of 17: 344 to 360 for the N21
        // tables and 361 to 377 for the ZN2 tables. The ranges are the numbers after the move.
        powiaz(QStringLiteral("JBN21"), 344, 360);
        if (WspolnaInstalacja())
            powiaz(QStringLiteral("N21"), 344, 360);
        powiaz(QStringLiteral("JBZN2"), 361, 377);
        if (WspolnaInstalacja())
            powiaz(QStringLiteral("ZN2"), 361, 377);
    });
    return true;
}

// ---- every start after "3.9.0": Rb-34 sections and transfer marks, balance symbols ----------------------

bool TAktualizacjaBazy::PoprawSekcjeRb34ISymbole()
{
    // Wraps the method of the same name with a small first letter, which does the work, so that
    // all its changes share one transaction.
    db::Database &b = Baza();
    WJednejTransakcji(b, [&] { poprawSekcjeRb34ISymbole(); });
    return true;
}

// Expects to be called inside a transaction, as PoprawSekcjeRb34ISymbole does; it opens none
// itself.
void TAktualizacjaBazy::poprawSekcjeRb34ISymbole()
{
    db::Database &b = Baza();
    // Each change is made only where the look before it finds a row to change.
    for (const QString &t : {QStringLiteral("JBRB34"), QStringLiteral("RB34")})
        if (JestTabela(t))
            PoprawCicho(b, t, QStringLiteral("DZIAL = '', ROZDZIAL = ''"), QStringLiteral("WHERE DZIAL IS NULL"));
    // Sets the transfer mark on RB34 entries whose subtype has a plan row with VAL1 = '0'. The
    // condition names NULL separately because PRZEKAZ <> '1' is not true for an empty mark.
    if (JestTabela(QStringLiteral("JBSPRAWAKT")) && JestTabela(QStringLiteral("JBSPRAWPLAN")))
        PoprawCicho(b, QStringLiteral("JBSPRAWAKT"), QStringLiteral("PRZEKAZ = '1'"),
                    QStringLiteral("WHERE TYPSPR = 'RB34' AND (PRZEKAZ IS NULL OR PRZEKAZ <> '1') AND EXISTS "
                                   "(SELECT 1 FROM JBSPRAWPLAN P WHERE P.PODTYP = JBSPRAWAKT.PODTYP AND P.TYPSPR = 'RB34' AND P.VAL1 = '0')"));
    // Everything after this line works on S_BILBESTIA, so the method ends here without it. A
    // repair of another table has to be placed above.
    if (!JestTabela(QStringLiteral("S_BILBESTIA")))
        return;
    // The first value list fills the SET part and the second the WHERE part, so the symbol is
    // passed twice: once to be written and once to be compared. Row 163 is written only while its
    // symbol is empty or other than B.III.1.4.
    for (const auto &[id, symbol] : {std::pair{163, "B.III.1.4"}, std::pair{162, "B.III.1.3"}})
        PoprawCicho(b, QStringLiteral("S_BILBESTIA"), QStringLiteral("SYMBOL = ?"),
                    QStringLiteral("WHERE ID_BILBESTIA = ? AND (SYMBOL IS NULL OR SYMBOL <> ?)"), {QString::fromLatin1(symbol)},
                    {id, QString::fromLatin1(symbol)});
    // Two total rows for each of the report types BILJ, BILB and BILS: kind A for the assets and P
    // for the liabilities.
    static const struct {
        int id;
        const char *rodzaj;
        const char *nazwa;
        const char *typ;
    } sumy[] = {
        {174, "A", "Suma aktywów", "BILJ"}, {175, "P", "Suma pasywów", "BILJ"}, {176, "A", "Suma aktywów", "BILB"},
        {177, "P", "Suma pasywów", "BILB"}, {178, "A", "Suma aktywów", "BILS"}, {179, "P", "Suma pasywów", "BILS"},
    };
    for (const auto &s : sumy) {
        // The number alone decides: a row that exists is kept with whatever name, type or dates it
        // has.
        if (JestWiersz(b, QStringLiteral("SELECT 1 FROM S_BILBESTIA WHERE ID_BILBESTIA = ?"), {s.id}))
            continue;
        // The name is converted from UTF-8 because it holds Polish letters; the other texts are
        // plain ASCII. SYMBOL is stored as a single space, and the rows are valid from 2011-01-01.
        WykonajCicho(b, QStringLiteral("INSERT INTO S_BILBESTIA (ID_BILBESTIA, RODZAJ, NAZWA, TYPSPR, SYMBOL, DPOCZ, DKON) VALUES (?, ?, ?, ?, ' ', ?, ?)"),
                     {s.id, QString::fromLatin1(s.rodzaj), QString::fromUtf8(s.nazwa), QString::fromLatin1(s.typ), QDate(2011, 1, 1), Otwarty});
    }
}

// ---- every start: liabilities annex columns, units tables and the UZ changes of 2013 ---------------------

namespace {

// The units tables of the liabilities report, as the step creates them where
// the schema catalogue does not describe them.
db::schema::TableDef TabelaJednostekZ2(const QString &nazwa, bool jb, bool bufor)
{
    using db::schema::ColumnDef;
    using db::schema::ColumnKind;
    db::schema::TableDef t;
    t.name = nazwa;
    // Appends one column, so the order of the calls below is the order of the columns in the
    // table. The size stays 0 for kinds that have no length.
    auto kol = [&t](const char *n, ColumnKind k, int rozmiar = 0, bool wymagana = false) {
        ColumnDef c;
        c.name = QString::fromLatin1(n);
        c.kind = k;
        c.size = rozmiar;
        c.notNull = wymagana;
        t.columns << c;
    };
    kol("IDD", ColumnKind::Integer, 0, true);
    // Must directly follow the IDD call, since it sets the generator on the column added last. For
    // Z2JEDNOSTKI the name becomes GEN_Z2JEDNOSTKI_IDD.
    t.columns.last().generator = QStringLiteral("GEN_%1_IDD").arg(nazwa);
    kol("IDSPRAW", ColumnKind::Integer);
    // The jb variant differs in two columns, ID_JB here and REGON_2 further down; the remaining
    // columns are common to both.
    if (jb)
        kol("ID_JB", ColumnKind::Integer);
    kol("ID_JST", ColumnKind::Integer);
    kol("REGON", ColumnKind::VarChar, 9);
    if (jb)
        kol("REGON_2", ColumnKind::VarChar, 5);
    kol("WK", ColumnKind::Char, 2);
    kol("PK", ColumnKind::Char, 2);
    kol("GK", ColumnKind::Char, 2);
    kol("GT", ColumnKind::Char, 1);
    kol("PT", ColumnKind::Char, 1);
    kol("ROK", ColumnKind::Char, 2);
    kol("KWARTAL", ColumnKind::Char, 1);
    kol("DAT_SKW", ColumnKind::Date);
    kol("UWAGI", ColumnKind::Memo);
    kol("NUMER", ColumnKind::Integer);
    kol("LP", ColumnKind::Char, 5);
    kol("PARENT", ColumnKind::Integer, 0, true);
    kol("JBREGON", ColumnKind::VarChar, 9);
    kol("JBREGON_2", ColumnKind::VarChar, 5);
    kol("ID_JEDNOSTKI", ColumnKind::Integer);
    kol("URZAD", ColumnKind::VarChar, 252);
    // Buffer copies carry one more column, added after all the others so that the positions before
    // it match those of the plain table.
    if (bufor)
        kol("BUF_ID", ColumnKind::Integer);
    // The key, index and trigger names are all built from the table's name, which keeps them
    // distinct among the four tables made from this definition.
    t.primaryKeyName = nazwa + QStringLiteral("_PRIMARY");
    t.primaryKey = {QStringLiteral("IDD")};
    t.indexes << db::schema::IndexDef{nazwa + QStringLiteral("_IDSPRAW"), {QStringLiteral("IDSPRAW")}, false, QString(), QString()};
    t.generatorTrigger = QStringLiteral("TRIG_%1_BI").arg(nazwa);
    return t;
}

} // namespace

// Works in three stages: the annex columns and units tables, then KWOTA7 and the buffer columns at
// fixed places, then the dictionary and printout rows. A failure in the first stage or in the
// local KWOTA7 change is logged for that table and the next one is tried, so a return of true does
// not prove that every table was changed.
bool TAktualizacjaBazy::DodajKolumnyZ2KP()
{
    db::Database &b = Baza();
    const auto &katalog = m_kontekst.KatalogBazy();
    // The order matters: the server branch derives each column's place from its index in this
    // list.
    const QStringList kolumnyKP = {QStringLiteral("KP_C1"), QStringLiteral("KP_C2"), QStringLiteral("KP_C3"),
                                   QStringLiteral("KP_C4"), QStringLiteral("KP_C5"), QStringLiteral("KP_C6"),
                                   QStringLiteral("KP_C7"), QStringLiteral("KP_D1"), QStringLiteral("KP_D2")};

    // The nine amounts of the annex, added where missing.
    auto dodajKP = [&](const QString &tabela) {
        // The handler is inside the lambda, so trouble with one table does not keep the calls for
        // the other tables from running.
        try {
            if (!JestTabela(tabela))
                return;
            // On the local storage the catalogue's layout is tried first; when that call returns
            // false, the columns are added one by one as on the server.
            if (!IsInterbase() && DodajKolumnyZKatalogu(b, katalog, tabela, kolumnyKP))
                return;
            // The present columns are read once and compared by name, so a table that received
            // just some of the nine amounts earlier gets the remaining ones.
            const QStringList obecne = b.structure().columnNames(tabela);
            for (const QString &k : kolumnyKP)
                if (!obecne.contains(k))
                    WykonajCicho(b, QStringLiteral("ALTER TABLE %1 ADD %2 DOUBLE PRECISION").arg(tabela, k));
        } catch (...) {
            ZDutils::ZapiszBladWDzienniku(QStringLiteral("TAktualizacjaBazy.DodajKolumnyZ2KP"));
        }
    };
    // The units tables, from the catalogue when it describes them.
    auto utworz = [&](const QString &nazwa, bool jb, bool bufor) {
        try {
            // The hand-built definition is the fallback for a name the catalogue does not know; jb
            // and bufor have no effect when the catalogue has the table.
            const auto zKatalogu = katalog.tableAt(nazwa);
            aktualizacja::struktura::UtworzTabele(*this, zKatalogu ? *zKatalogu : TabelaJednostekZ2(nazwa, jb, bufor));
        } catch (...) {
            ZDutils::ZapiszBladWDzienniku(QStringLiteral("TAktualizacjaBazy.DodajKolumnyZ2KP"));
        }
    };

    dodajKP(QStringLiteral("Z2KP"));
    // The sibling program's tables only where it shares the database.
    if (WspolnaInstalacja())
        utworz(QStringLiteral("Z2JEDNOSTKI"), false, false);
    // The flags follow the name: JB tables pass jb as true and BUF_ tables pass bufor as true.
    // They have to agree, because TabelaJednostekZ2 does not derive them from the name.
    utworz(QStringLiteral("JBZ2JEDNOSTKI"), true, false);
    dodajKP(QStringLiteral("JBZ2KP"));
    utworz(QStringLiteral("BUF_JBZ2JEDNOSTKI"), true, true);
    if (WspolnaInstalacja())
        utworz(QStringLiteral("BUF_Z2JEDNOSTKI"), false, true);

    if (!IsInterbase()) {
        // The local branch handles UZ and JBUZ alone, not their buffer copies. The numbers 25 and
        // 27 are the places proposed for KWOTA7, which the catalogue may override.
        for (const auto &[tabela, pozycja] : {std::pair{QStringLiteral("UZ"), 25}, std::pair{QStringLiteral("JBUZ"), 27}}) {
            try {
                if (JestTabela(tabela) && !b.structure().hasColumn(tabela, QStringLiteral("KWOTA7")))
                    dmMMutils::DodajPolaPdx(b, tabela,
                                            {{QStringLiteral("KWOTA7"), 7, 0,
                                              PozycjaWKatalogu(katalog, tabela, QStringLiteral("KWOTA7"), pozycja)}});
            } catch (...) {
                ZDutils::ZapiszBladWDzienniku(QStringLiteral("TAktualizacjaBazy.DodajKolumnyZ2KP"));
            }
        }
    } else {
        // One object serves all the columns: the error context and the type are set once, while
        // table, field and position are set anew before each DodajPole.
        TQueryFBapdejt q(b);
        q.KontekstBledu = QStringLiteral("TdtmMainJB.DodajKolumnyZ2KP");
        q.TypPola = QStringLiteral("DOUBLE PRECISION");
        // Remembers the column list of each table, so that nine columns checked in one table do
        // not mean nine readings of its structure.
        QHash<QString, QStringList> kolumnyTabel;
        auto dodaj = [&](const QString &tabela, const QString &pole, int pozycja) {
            // A table the installation does not have is passed over in silence;
            // where the catalogue lays the table out, its place wins. A column
            // in its place needs nothing (its table's columns are read once).
            if (!JestTabela(tabela))
                return;
            const int miejsce = PozycjaWKatalogu(katalog, tabela, pole, pozycja);
            auto it = kolumnyTabel.find(tabela);
            if (it == kolumnyTabel.end())
                it = kolumnyTabel.insert(tabela, b.structure().columnNames(tabela));
            const int i = it->indexOf(pole);
            // The index counts from 0 and places from 1, hence i + 1. The limit by size accepts a
            // last column in a table shorter than the wanted place: with place 25 and 24 columns,
            // KWOTA7 at index 23 gives 24 = min(25, 24) and is left alone. In a table of 30
            // columns the same index gives 24 against 25, and the column goes on to DodajPole.
            if (i >= 0 && i + 1 == std::min(miejsce, int(it->size())))
                return;
            q.setTabela(tabela);
            q.setPole(pole);
            q.Pozycja = miejsce;
            q.DodajPole();
            // The remembered list no longer describes the table after the change; dropping it
            // makes the next call read the columns again.
            kolumnyTabel.remove(tabela);
        };
        dodaj(QStringLiteral("UZ"), QStringLiteral("KWOTA7"), 25);
        dodaj(QStringLiteral("BUF_UZ"), QStringLiteral("KWOTA7"), 25);
        dodaj(QStringLiteral("JBUZ"), QStringLiteral("KWOTA7"), 27);
        dodaj(QStringLiteral("BUF_JBUZ"), QStringLiteral("KWOTA7"), 27);
        // KP_C1 is meant for place 27 and KP_D2, at index 8, for 35. In BUF_JBZ2KP below,
        // everything lies two places further, 29 to 37.
        for (int i = 0; i < kolumnyKP.size(); ++i)
            dodaj(QStringLiteral("BUF_Z2KP"), kolumnyKP.at(i), 27 + i);
        for (int i = 0; i < kolumnyKP.size(); ++i)
            dodaj(QStringLiteral("BUF_JBZ2KP"), kolumnyKP.at(i), 29 + i);
    }

    // Row changes start only after the structure changes above are done, and share one
    // transaction. There is no handler around them here, unlike the table steps.
    WJednejTransakcji(b, [&] {
        const QString nazwa17 = QStringLiteral("B. Zobowiązania ogółem (B1+B2+B3+B4)");
        if (JestTabela(QStringLiteral("S_UNZPOZ")))
            PoprawCicho(b, QStringLiteral("S_UNZPOZ"), QStringLiteral("NAZWA = ?"),
                        QStringLiteral("WHERE ID_S_POZ = 17 AND (NAZWA IS NULL OR NAZWA <> ?)"), {nazwa17}, {nazwa17});
        // Report rows take the new name from year 13 on; rows of earlier years keep the name they
        // were saved with.
        for (const QString &t : {QStringLiteral("JBUZ"), QStringLiteral("UZ")})
            if (JestTabela(t))
                PoprawCicho(b, t, QStringLiteral("NAZWA = ?"),
                            QStringLiteral("WHERE ID_S_POZ = 17 AND ROK >= '13' AND (NAZWA IS NULL OR NAZWA <> ?)"), {nazwa17}, {nazwa17});

        // The 2013 printouts of the UZ and Z reports.
        const QDate koniec(2013, 9, 30), poczatek(2013, 10, 1);
        // The listed versions end on 2013-09-30, the day before the versions added below begin, so
        // their periods meet without overlapping. Rows that already have this end date do not
        // match and are not written again.
        for (const QString &w : {QStringLiteral("frUZ.frf"), QStringLiteral("jb_frSprZ.frf"), QStringLiteral("frSprZ.frf"),
                                 QStringLiteral("jb_UZ.frf"), QStringLiteral("jb_frSprZ_epodpis.frf")})
            PoprawCicho(b, QStringLiteral("S_OBIEKTYWERSJE"), QStringLiteral("DATADO = ?"),
                        QStringLiteral("WHERE NAZWAWERSJIOBIEKTU = ? AND (DATADO IS NULL OR DATADO <> ?)"), {koniec}, {w, koniec});
        // The signed Rb-Z printout follows the plain one.
        for (const auto &[obiekt, wersja] : {std::pair{"frUZ.frf", "frUZ2013.frf"}, std::pair{"jb_frSprZ.frf", "jb_frSprZ2013.frf"},
                                             std::pair{"frSprZ.frf", "frSprZ2013.frf"}, std::pair{"jb_frUZ.frf", "jb_frUZ2013.frf"},
                                             std::pair{"jb_frSprZ_epodpis.frf", "jb_frSprZ2013_epodpis.frf"}})
            if (!IstniejeWersjaObiektu(QString::fromLatin1(wersja)))
                DodajWersjeObiektu(QString::fromLatin1(obiekt), QString::fromLatin1(wersja), poczatek, Otwarty);

        // Adds positions 88 and 89, the B3 and B4 that the new name of position 17 counts in its
        // total. Both hang under code B02.
        if (JestTabela(QStringLiteral("S_UNZPOZ")))
            for (const auto &p : {std::tuple{88, 290, "B05", "B3 przyjęte depozyty"}, std::tuple{89, 293, "B06", "B4 wymagalne zobowiązania"}}) {
                const auto &[id, kolej, kod, nazwa] = p;
                // An existing position is kept as it is, whatever its name or dates, and the loop
                // goes on to the other one.
                if (JestWiersz(b, QStringLiteral("SELECT 1 FROM S_UNZPOZ WHERE ID_S_POZ = ?"), {id}))
                    continue;
                WykonajCicho(b, QStringLiteral("INSERT INTO S_UNZPOZ (ID_S_POZ, TYPSPR, KOLEJ, KOD, PARENT, NAZWA, DPOCZ, DKON, POGRUB, MNOZNIKSUM) "
                                               "VALUES (?, 'UZ', ?, ?, 'B02', ?, ?, ?, 'N', 1)"),
                             {id, kolej, QString::fromLatin1(kod), QString::fromUtf8(nazwa), poczatek, Otwarty});
            }
    });
    return true;
}

// ---- every start: balance positions linked to their statutory symbols --------------------------------------

bool TAktualizacjaBazy::PowiazPozycjeBilansuZSymbolami()
{
    db::Database &b = Baza();
    if (!JestTabela(QStringLiteral("S_BILANSPOZ")))
        return true;
    // The links are written to ID_BILBESTIA, so if the column cannot be added the method ends
    // here: neither the links nor the defaults further down are touched, and the result is still
    // true.
    try {
        if (!b.structure().hasColumn(QStringLiteral("S_BILANSPOZ"), QStringLiteral("ID_BILBESTIA")))
            Wykonaj(b, QStringLiteral("ALTER TABLE S_BILANSPOZ ADD ID_BILBESTIA INTEGER"));
    } catch (...) {
        return true;
    }
    // Runs of (first symbol, first position, count); a later pair of the
    // same position wins (216 ends with 173).
    static const int przebiegi[][3] = {
        {31, 55, 2},   {41, 117, 3},  {46, 122, 8},  {54, 64, 4},   {58, 130, 6},  {64, 216, 1},  {65, 137, 10},
        {75, 190, 2},  {171, 213, 2}, {173, 216, 1}, {178, 68, 2},  {1, 148, 3},   {6, 153, 7},   {13, 161, 7},
        {25, 181, 1},  {26, 170, 1},  {30, 174, 1},  {164, 204, 4}, {169, 211, 1}, {176, 160, 1}, {177, 175, 1},
        {77, 1, 5},    {82, 17, 3},   {91, 6, 4},    {97, 12, 2},   {102, 71, 3},  {109, 78, 1},  {127, 94, 3},
        {153, 113, 3}, {174, 53, 2},  {186, 217, 19}, {206, 237, 20}, {305, 236, 1},
    };
    QMap<int, int> powiazania;   // position -> symbol
    // Unrolls each run into single pairs: {31, 55, 2} links position 55 to symbol 31 and 56 to 32.
    // Assignment by index overwrites, so position 216 first gets 64 and then 173; the order of the
    // runs therefore has to be kept.
    for (const auto &p : przebiegi)
        for (int i = 0; i < p[2]; ++i)
            powiazania[p[1] + i] = p[0] + i;
    WJednejTransakcji(b, [&] {
        // Reads all the links in one query and compares them in memory, so positions already
        // linked correctly cost no update.
        const auto obecne = db::selectRows(b, QStringLiteral("SELECT ID_S_BILPOZ, ID_BILBESTIA FROM S_BILANSPOZ"));
        for (const QVariantList &w : obecne) {
            const auto it = powiazania.constFind(w.value(0).toInt());
            // Positions outside the runs keep the link they have, including an empty one.
            if (it == powiazania.constEnd())
                continue;
            if (!w.value(1).isNull() && w.value(1).toInt() == it.value())
                continue;
            WykonajCicho(b, QStringLiteral("UPDATE S_BILANSPOZ SET ID_BILBESTIA = ? WHERE ID_S_BILPOZ = ?"), {it.value(), it.key()});
        }
    });
    // The import copies of the balance positions take the amounts as they
    // come: no defaults there (server; the local copies have none).
    if (IsInterbase()) {
        // Column defaults are dropped one at a time and only where one is set on the column
        // itself. A default inherited from the domain is passed over, since DROP DEFAULT on the
        // column does not remove it.
        for (const QString &t : {QStringLiteral("BUF_JBBILPOZ"), QStringLiteral("BUF_BILPOZ")})
            for (const db::ColumnInfo &c : b.structure().columns(t))
                if ((c.name == QLatin1String("MNOZNIK") || c.name == QLatin1String("DOPUSZCZAZNAK")) && !c.defaultValue.isEmpty()
                    && !c.domainDefault)
                    WykonajCicho(b, QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 DROP DEFAULT").arg(t, c.name));
    }
    return true;
}

// ---- "4.1.0": BUF_ID last in the buffer copies of the expenditure report ---------------------------------

bool TAktualizacjaBazy::PrzeniesBufIdNaKoniec()
{
    db::Database &b = Baza();
    const QString id = QStringLiteral("BUF_ID");
    for (const QString &t : {QStringLiteral("BUF_JBW2"), QStringLiteral("BUF_W2"), QStringLiteral("BUF_JBW2SUM"), QStringLiteral("BUF_W2SUM")}) {
        // Each of the four tables has its own handler, so an error is logged and the loop
        // continues with the next table.
        try {
            const QStringList kolumny = b.structure().columnNames(t);
            // Only a table whose BUF_ID is not the last column is changed: a
            // table's changes of structure are counted by the server, and the
            // count is limited.
            if (kolumny.isEmpty() || !kolumny.contains(id) || kolumny.last() == id)
                continue;
            // The server counts column positions from 1, so the number of columns is the last
            // place: in a table of 30 columns BUF_ID goes to POSITION 30. The local storage has
            // its own helper for the same move.
            if (b.isServer())
                Wykonaj(b, QStringLiteral("ALTER TABLE %1 ALTER COLUMN BUF_ID POSITION %2").arg(t).arg(kolumny.size()));
            else
                dmMMutils::PrzeniesKolumneNaKoniec(b, t, id);
        } catch (...) {
            ZDutils::ZapiszBladWDzienniku(QStringLiteral("TAktualizacjaBazy.PrzeniesBufIdNaKoniec"));
        }
    }
    return true;
}

// ---- "4.1.01": balance positions 306 to 308 (server) ------------------------------------------------------

bool TAktualizacjaBazy::OdnowPozycjeBilansu2018()
{
    db::Database &b = Baza();
    if (!JestTabela(QStringLiteral("S_BILANSPOZ")))
        return true;
    // The earmarked funds (307) take the funds of the JST's kind under them.
    static const struct {
        int id;
        const char *nazwa;
        int kolej;
        const char *moznaDodac;
    } pozycje[] = {
        {306, "B. Fundusze placówek", 710, "N"},
        {307, "C. Państwowe fundusze celowe", 720, "T"},
        {308, "D. Zobowiazania i rezerwy na zobowiązania", 730, "N"},
    };
    // The start of validity shared by the three positions; it is both compared with the stored
    // rows and written to the new ones.
    const QDate od(2018, 1, 1);
    WJednejTransakcji(b, [&] {
        for (const auto &p : pozycje) {
            const QString nazwa = QString::fromUtf8(p.nazwa);
            // A row that holds these values already is left as it is (307's
            // mark of the funds under it is the every-start repair's).
            const QString moznaDodac = QString::fromLatin1(p.moznaDodac);
            // Counts rows equal in the listed columns. MOZNADODAC, MNOZNIK and DOPUSZCZAZNAK are
            // not compared, so a difference in those alone does not cause the row to be replaced.
            const int takieSame = db::scalar(b, QStringLiteral("SELECT COUNT(*) FROM S_BILANSPOZ WHERE ID_S_BILPOZ = ? AND TYP = 'P' AND NAZWA = ? "
                                                            "AND WIDOCZNE = 'T' AND KOLEJ = ? AND PARENT = 0 "
                                                            "AND TYPSPR = 'BILJ' AND DPOCZ = ? AND DKON = ?"),
                                          {p.id, nazwa, p.kolej, od, Otwarty})
                                      .toInt();
            const int wszystkie = db::scalar(b, QStringLiteral("SELECT COUNT(*) FROM S_BILANSPOZ WHERE ID_S_BILPOZ = ?"), {p.id}).toInt();
            // Both counts must be 1. One matching row and one stale row under the same number give
            // 1 and 2, so the position is renewed and the duplicate disappears with it.
            if (takieSame == 1 && wszystkie == 1)
                continue;
            // Removes every row with this number before the insert, so that exactly one is put
            // back. For a number not yet present it deletes nothing.
            WykonajCicho(b, QStringLiteral("DELETE FROM S_BILANSPOZ WHERE ID_S_BILPOZ = ?"), {p.id});
            // The multiplier and the sign's mark as every other position of
            // the dictionary has them (a new database's row has them too).
            WykonajCicho(b, QStringLiteral("INSERT INTO S_BILANSPOZ (ID_S_BILPOZ, TYP, NAZWA, MOZNADODAC, WIDOCZNE, KOLEJ, PARENT, TYPSPR, DPOCZ, DKON, "
                                           "MNOZNIK, DOPUSZCZAZNAK) VALUES (?, 'P', ?, ?, 'T', ?, 0, 'BILJ', ?, ?, 1, 0)"),
                         {p.id, nazwa, moznaDodac, p.kolej, od, Otwarty});
        }
    });
    return true;
}

// ---- every start: template versions of ZN2 and N21, Rb-33 periods ---------------------------------------

bool TAktualizacjaBazy::UzupelnijDaneRbN2010()
{
    db::Database &b = Baza();
    WJednejTransakcji(b, [&] {
        // The name in test is looked up, while obiekt and wersja are what gets added. They differ
        // for the older N21 layout: jb_frSprN21_1.frf is a version of the object jb_frSprN21.frf,
        // valid from 2004 to 2009, and the version bearing the object's own name takes over in
        // 2010.
        struct Wersja {
            const char *test;
            const char *obiekt;
            const char *wersja;
            QDate od, do_;
            bool tylkoWspolna;
        };
        const Wersja wersje[] = {
            {"jb_frSprZN2.frf", "jb_frSprZN2.frf", "jb_frSprZN2.frf", QDate(2010, 1, 1), Otwarty, false},
            {"jb_frSprN21_1.frf", "jb_frSprN21.frf", "jb_frSprN21_1.frf", QDate(2004, 1, 1), QDate(2009, 12, 31), false},
            {"jb_frSprN21.frf", "jb_frSprN21.frf", "jb_frSprN21.frf", QDate(2010, 1, 1), Otwarty, false},
            {"frSprZN2.frf", "frSprZN2.frf", "frSprZN2.frf", QDate(2010, 1, 1), Otwarty, true},
            {"frSprN21_1.frf", "frSprN21.frf", "frSprN21_1.frf", QDate(2004, 1, 1), QDate(2009, 12, 31), true},
            {"frSprN21.frf", "frSprN21.frf", "frSprN21.frf", QDate(2010, 1, 1), Otwarty, true},
        };
        // Versions marked tylkoWspolna are considered only in a shared installation. A version
        // already registered is not added again, and its dates are not corrected here.
        for (const Wersja &w : wersje)
            if ((!w.tylkoWspolna || WspolnaInstalacja()) && !IstniejeWersjaObiektu(QString::fromLatin1(w.test)))
                DodajWersjeObiektu(QString::fromLatin1(w.obiekt), QString::fromLatin1(w.wersja), w.od, w.do_);

        // Makes sure that Rb-33 has the period types 1 and 3. Each is checked separately, so a
        // database with one of them gets just the other, and existing settings are kept.
        for (const char *okres : {"1", "3"}) {
            if (!JestWiersz(b, QStringLiteral("SELECT 1 FROM JBS_TYPOKR WHERE TYPSPR = 'RB33' AND OKRES = ?"), {QString::fromLatin1(okres)}))
                WykonajCicho(b, QStringLiteral("INSERT INTO JBS_TYPOKR (TYPSPR, OKRES, OKRES2, GMPW, PRZEKAZ, OBOW, PRZEKPUSTE) "
                                               "VALUES ('RB33', ?, 0, 'GMPWZ', '1', '0', '1')"),
                             {QString::fromLatin1(okres)});
        }
        // The ZN period types are changed only where the sibling program shares the database; NULL
        // is named because the comparison with '1' would not catch it.
        if (WspolnaInstalacja())
            PoprawCicho(b, QStringLiteral("S_TYPOKR"), QStringLiteral("PRZEKPUSTE = '1'"),
                        QStringLiteral("WHERE TYPSPR = 'ZN' AND (PRZEKPUSTE IS NULL OR PRZEKPUSTE <> '1')"));
    });
    return true;
}
