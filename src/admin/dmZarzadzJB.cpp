/*
 * Maintains the unit versions kept in JBDOP and carries their changes into the reporting periods
 * of OKRESD. The lookups and checks read JBDOP directly. The writing routines first find the
 * version concerned, then the periods whose end date falls within its validity, and change the
 * rows of those periods in one transaction that is committed as the last step. Deletion gets its
 * tables from the schema catalogue, so a table that has the right columns is covered without being
 * named here. The methods share the main database, the identifier range and the single module
 * instance handed out by the functions at the end.
 */
#include "admin/dmZarzadzJB.h"

#include "admin/ModulWspolny.h"
#include "admin/TransakcjaJB.h"
#include "core/StanSesji.h"
#include "core/TREGON.h"
#include "core/PleaseWait.h"
#include "core/ZDutils/Komunikat.h"
#include "core/dmMainJB.h"
#include "core/schema/SchemaCatalogue.h"
#include "core/uOkresy.h"
#include "core/uTypySpr.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/ui/BusyCursor.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/TabeleSprawozdan.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSet>

#include <algorithm>

// Both ends of the range are inclusive. They are variables, so the range can be changed at run
// time, even to an empty one, which NowyIdJednostki answers with 0.
int TdtmZarzadzJB::NajnizszyId = 1;
int TdtmZarzadzJB::NajwyzszyId = 89999;

namespace {

// The main module's connection comes first and the session record's is used only when that module
// does not exist. The result may be null; baza() turns that into an exception, while the
// constructor merely skips its work.
db::Database *bazaGlownaZarzadzJB()
{
    if (TdtmMainJB *m = dmMainJB::dtmMainJB())
        return m->DB_JB.get();
    return StanSesji().DB_JB;
}

// Every row of a statement as column name → value.
QList<QVariantMap> mapyZarzadzJB(db::Database &baza, const QString &sql, const QVariantList &wartosci = {})
{
    return db::selectMaps(baza, sql, wartosci);
}

// NULL reads as 0, which also covers MAX over an empty table and a column missing from the map.
int liczbaZarzadzJB(const QVariant &v)
{
    return v.isNull() ? 0 : v.toInt();
}

QString tekstZarzadzJB(const QVariant &v)
{
    return v.toString().trimmed();
}

// An unset start counts as 1900-01-01 and an unset end, below, as 9999-12-31, so open-ended
// versions can be compared with plain <= and >=.
QDate poczatekWersji(const QVariantMap &w)
{
    const QDate d = w.value(QStringLiteral("DPOCZ")).toDate();
    return d.isValid() ? d : QDate(1900, 1, 1);
}

QDate koniecWersji(const QVariantMap &w)
{
    const QDate d = w.value(QStringLiteral("DKON")).toDate();
    return d.isValid() ? d : QDate(9999, 12, 31);
}

// A period row of OKRESD as the report tables address it: a month by its own
// code with OKRES2 0.
struct OkresUsuwania {
    QString ROK;
    QString OKRES;
    int OKRES2 = 0;
    // Kept beside the key because ZmienRegonWOkresach chooses the report tables by the period's
    // end date.
    QDate DKON;
};

// A period belongs to the interval when its last day does, both ends included; its first day is
// not looked at. For a version valid from 2020-02-15, the quarter ending 2020-03-31 is taken
// although it began earlier, and January is not.
QList<OkresUsuwania> okresyKonczaceSieW(db::Database &baza, const QDate &od, const QDate &doDnia)
{
    QList<OkresUsuwania> wynik;
    for (const QVariantMap &r : mapyZarzadzJB(baza, QStringLiteral("SELECT ROK, OKRES, OKRES2, DKON FROM OKRESD WHERE DKON>=? AND DKON<=? ORDER BY DKON"),
                                     {od, doDnia})) {
        // OKRESD may hold a month as a quarter with a non-zero OKRES2, whereas the report tables
        // use the month code. The code has to be translated first, because PodajOkres2 derives the
        // matching OKRES2 from the translated code.
        const QString kod = uOkresy::MiesiacZKwartalu(tekstZarzadzJB(r.value(QStringLiteral("OKRES"))), liczbaZarzadzJB(r.value(QStringLiteral("OKRES2"))));
        wynik << OkresUsuwania{tekstZarzadzJB(r.value(QStringLiteral("ROK"))), kod,
                               uOkresy::PodajOkres2(kod, liczbaZarzadzJB(r.value(QStringLiteral("OKRES2")))),
                               r.value(QStringLiteral("DKON")).toDate()};
    }
    return wynik;
}

// The tables of the catalogue (their derived buffer copies left out).
QList<const db::schema::TableDef *> tabeleKatalogu()
{
    QList<const db::schema::TableDef *> t;
    for (const db::schema::TableDef &d : SchemaCatalogue().tables())
        if (d.bufferOf.isEmpty() && !d.name.startsWith(QLatin1String("BUF_")))
            t << &d;
    return t;
}

// An unknown table answers false, just like a missing column, so callers can test optional tables
// without a separate check.
bool maKolumne(const QString &tabela, const char *kolumna)
{
    const db::schema::TableDef *d = SchemaCatalogue().find(tabela);
    return d && d->column(QLatin1String(kolumna));
}

// A table name to be put into a statement: only a table of the catalogue.
QString tabelaKatalogu(const QString &nazwa)
{
    // Table names cannot be bound as parameters and are joined into the SQL text. The name
    // returned is the catalogue's own spelling, and anything it does not know raises before a
    // statement is built.
    const db::schema::TableDef *d = SchemaCatalogue().find(nazwa);
    if (!d)
        throw EDatabaseError(QStringLiteral("Tabela spoza schematu bazy: %1").arg(nazwa));
    return d->name;
}

// Used as a subselect of the deletes by IDSPRAW; its named parameters are therefore filled from
// the same value map as the rest of the statement.
const QString TekstSprawozdanOkresu =
    QStringLiteral("SELECT IDSPRAW FROM JBSPRAWOZD WHERE ID_JST=:ID_JST AND ID_JB=:ID_JB AND ROK=:ROK AND OKRES=:OKRES AND OKRES2=:OKRES2");

// Binds only the parameters the statement really contains, so one map can serve statements that
// use different parts of it. The map's keys must be upper case, and a parameter without a key is
// bound as an empty value.
void wykonaj(db::Database &baza, const QString &sql, const QVariantMap &wartosci)
{
    db::Statement st(baza, sql);
    for (const QString &p : st.parameterNames())
        st.bind(p, wartosci.value(p.toUpper()));
    st.exec();
}

// The function-local static is made on first call, which keeps the holder independent of the
// initialisation order of other static objects.
ModulWspolny<TdtmZarzadzJB> &wspolnyZarzadzJB()
{
    static ModulWspolny<TdtmZarzadzJB> m;
    return m;
}

} // namespace

// ---- KonsolidacjaJB ------------------------------------------------------------------------------

QStringList KonsolidacjaJB::KodySprawozdan()
{
    // A type declared per period is named once.
    QVector<const OpisTypuSprawozdania *> typy;
    // Types with a consolidation order of 0 or less take no part. For a code declared more than
    // once, the first declaration with a positive order is kept and its order decides the
    // position.
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
        if (o.kolejnoscKonsolidacji > 0
            && std::none_of(typy.cbegin(), typy.cend(), [&](const OpisTypuSprawozdania *t) { return t->kod == o.kod; }))
            typy.append(&o);
    // The sort is stable, so types with an equal order stay in the sequence of their declaration.
    std::stable_sort(typy.begin(), typy.end(), [](const OpisTypuSprawozdania *a, const OpisTypuSprawozdania *b) {
        return a->kolejnoscKonsolidacji < b->kolejnoscKonsolidacji;
    });
    QStringList kody;
    for (const OpisTypuSprawozdania *o : typy)
        kody << o->kod;
    return kody;
}

// Builds the text stored in JBKONS.SPRAWOZDANIA. The codes follow the order of KodySprawozdan, not
// that of the selection, and selected codes unknown there are dropped.
QString KonsolidacjaJB::ListaSprawozdan(const QStringList &wybrane)
{
    const QStringList kody = KodySprawozdan();
    QString lista;
    int ile = 0;
    for (const QString &k : kody)
        if (wybrane.contains(k)) {
            // Each code gets a semicolon in front and the list one more at the end: choosing A and
            // B out of three gives ";A;B;". Every code is thus enclosed on both sides, and a
            // search for ";A;" cannot hit a longer code.
            lista += QLatin1Char(';') + k;
            ++ile;
        }
    // Choosing nothing means the same as choosing everything, so an empty list is never produced.
    if (ile == 0 || ile == kody.size())
        return QStringLiteral("WSZYSTKIE");
    return lista + QLatin1Char(';');
}

// ---- the module ---------------------------------------------------------------------------------

TdtmZarzadzJB::TdtmZarzadzJB(QObject *owner) : ui::DataModule(owner)
{
    setObjectName(QStringLiteral("dtmZarzadzJB"));
    // A database from before the consolidation options gets their table
    // here, outside any transaction (the server uses a new table only after
    // the transaction that made it).
    db::Database *b = bazaGlownaZarzadzJB();
    // With no open connection, or inside a transaction, the step is skipped silently and the
    // module is still created.
    if (b && b->connected() && !b->inTransaction() && !b->tableExists(QStringLiteral("JBKONS")))
        for (const QString &ddl : db::schema::tableDdl(*SchemaCatalogue().find(QStringLiteral("JBKONS")), b->engine()))
            b->execute(ddl);
}

TdtmZarzadzJB::~TdtmZarzadzJB() = default;

db::Database &TdtmZarzadzJB::baza() const
{
    db::Database *b = bazaGlownaZarzadzJB();
    if (!b)
        throw EDatabaseError(QStringLiteral("Brak połączenia z bazą danych"));
    return *b;
}

// Proposes one above the highest identifier and searches for a gap only when that leaves the
// range. Unit groups live in JBDOP too: with a group 90005 present the proposal is 90006, above
// 89999, so the search runs. The result is 0 when the range is full.
int TdtmZarzadzJB::NowyIdJednostki() const
{
    const int max = liczbaZarzadzJB(db::scalar(baza(), QStringLiteral("SELECT MAX(ID_JB) FROM JBDOP")));
    const int propozycja = max > 0 ? max + 1 : NajnizszyId;
    if (CzyIdWZakresie(propozycja))
        return propozycja;
    // The first identifier of the range no row uses: an unfinished row (a
    // wizard open on another workstation) holds its identifier too, or the
    // new row would collide with its key.
    if (NajnizszyId > NajwyzszyId)
        return 0;
    db::Statement st(baza(), QStringLiteral("SELECT DISTINCT ID_JB FROM JBDOP WHERE ID_JB>=? AND ID_JB<=? ORDER BY ID_JB"));
    st.bindAll({NajnizszyId, NajwyzszyId});
    st.exec();
    // Walks the used identifiers in ascending order, with kolejny as the lowest one not yet seen
    // used. For 1, 2, 4 it goes 1, 2, 3, then meets 4 > 3 and answers 3. DISTINCT matters here,
    // because a unit has one row per version.
    int kolejny = NajnizszyId;
    while (st.next()) {
        const int zajety = st.value(0).toInt();
        if (zajety > kolejny) {
            // The loop is left with rows still unread, so the statement is reset before returning.
            st.reset();
            return kolejny;
        }
        kolejny = zajety + 1;
    }
    // Reached when the used identifiers have no gap between them: the next one is free unless the
    // last used was NajwyzszyId itself.
    return kolejny <= NajwyzszyId ? kolejny : 0;
}

bool TdtmZarzadzJB::CzyIdWZakresie(int id)
{
    return id >= NajnizszyId && id <= NajwyzszyId;
}

// Only completed rows, those with EDYCJA set, make an identifier taken here, whereas
// NowyIdJednostki also avoids the unfinished ones. The range is not checked; that is the task of
// CzyIdWZakresie.
bool TdtmZarzadzJB::CzyWolnyIdJednostki(int id) const
{
    return liczbaZarzadzJB(db::scalar(baza(), QStringLiteral("SELECT COUNT(*) FROM JBDOP WHERE ID_JB=? AND EDYCJA IS NOT NULL"), {id})) == 0;
}

// With a REGON_2 the pair must be unique; without one, only rows that also lack it compete. A
// REGON may therefore repeat under different REGON_2 values. Rows of ID_JB itself are left out,
// since the versions of one unit normally share their REGON, and unfinished rows do not count.
bool TdtmZarzadzJB::CzyUnikalnyRegon(const QString &REGON, const QString &REGON_2, int ID_JB) const
{
    const QString r2 = REGON_2.trimmed();
    if (!r2.isEmpty())
        return liczbaZarzadzJB(db::scalar(baza(),
                                 QStringLiteral("SELECT COUNT(*) FROM JBDOP WHERE REGON=? AND REGON_2=? AND EDYCJA IS NOT NULL AND ID_JB<>?"),
                                 {REGON.trimmed(), r2, ID_JB}))
               == 0;
    return liczbaZarzadzJB(db::scalar(baza(),
                             QStringLiteral("SELECT COUNT(*) FROM JBDOP WHERE REGON=? AND (REGON_2 IS NULL OR REGON_2='') "
                                            "AND EDYCJA IS NOT NULL AND ID_JB<>?"),
                             {REGON.trimmed(), ID_JB}))
           == 0;
}

// Answers 0 for a number that passes, otherwise the code set by TREGON, which KomunikatRegon turns
// into text.
int TdtmZarzadzJB::SprawdzRegon(const QString &REGON)
{
    int kod = 0;
    return TREGON(REGON.trimmed()).Sprawdz(kod) ? 0 : kod;
}

// Code 2 is worded as a warning and the others as errors. Any code other than 0, 2 and 3 gets the
// length message, so a new code in TREGON would need its own case here.
QString TdtmZarzadzJB::KomunikatRegon(int kod)
{
    switch (kod) {
    case 0: return {};
    case 2: return QStringLiteral("Ostrzeżenie - druga cyfra kodu REGON (kod województwa) nie jest nieparzysta");
    case 3: return QStringLiteral("Błąd - niepoprawna suma kontrolna w kodzie REGON");
    default: return QStringLiteral("Błąd - niepoprawna długość kodu REGON");
    }
}

// Checks the length only: empty or exactly five characters after trimming, whatever the characters
// are.
bool TdtmZarzadzJB::SprawdzRegon2(const QString &REGON_2)
{
    const QString r = REGON_2.trimmed();
    return r.isEmpty() || r.size() == 5;
}

// ---- versions ------------------------------------------------------------------------------------

QVariantMap TdtmZarzadzJB::Wersja(const KluczWersjiJB &k) const
{
    // The three columns identify one version, so at most the first row matters; an empty map tells
    // the callers that the version does not exist.
    const auto w = mapyZarzadzJB(baza(), QStringLiteral("SELECT * FROM JBDOP WHERE ID_JST=? AND ID_JB=? AND HISTORIA=?"),
                        {k.ID_JST, k.ID_JB, k.HISTORIA});
    return w.isEmpty() ? QVariantMap() : w.first();
}

// The sort field only selects one of two fixed ORDER BY texts and never enters the SQL itself;
// anything but URZAD sorts by identifier.
QList<QVariantMap> TdtmZarzadzJB::ListaJednostek(const QString &poleSortowania) const
{
    const QString porzadek = poleSortowania.compare(QLatin1String("URZAD"), Qt::CaseInsensitive) == 0
                                 ? QStringLiteral("URZAD, ID_JB, DPOCZ")
                                 : QStringLiteral("ID_JB, DPOCZ, HISTORIA");
    // Groups are left out. The NULL test is needed because TYP_JB<>'G' is not true for NULL in
    // SQL, and units without a type would vanish from the list.
    return mapyZarzadzJB(baza(), QStringLiteral("SELECT * FROM JBDOP WHERE TYP_JB<>'G' OR TYP_JB IS NULL ORDER BY ") + porzadek);
}

QVariantMap TdtmZarzadzJB::OstatniaWersja(int ID_JST, int ID_JB) const
{
    const auto w = mapyZarzadzJB(baza(), QStringLiteral("SELECT * FROM JBDOP WHERE ID_JB=? AND ID_JST=? ORDER BY DKON DESC, HISTORIA DESC"),
                        {ID_JB, ID_JST});
    return w.isEmpty() ? QVariantMap() : w.first();
}

// Updates the version found under the old key, or inserts a new one when there is none. The values
// may carry a new key, which is how a version's ID_JB or HISTORIA is changed.
void TdtmZarzadzJB::ZapiszWersje(const KluczWersjiJB &stary, const QVariantMap &wartosci)
{
    const db::schema::TableDef *d = SchemaCatalogue().find(QStringLiteral("JBDOP"));
    QVariantMap w;
    // Keys that are not JBDOP columns are dropped, so a caller may pass a wider map. This also
    // guarantees that the column lookups used for binding below find their column, and that only
    // known names reach the SQL text.
    for (auto it = wartosci.cbegin(); it != wartosci.cend(); ++it)
        if (d->column(it.key()))
            w.insert(it.key().toUpper(), it.value());
    // A share that was given but left blank is stored as 100 percent, for updates and inserts
    // alike.
    if (w.contains(QStringLiteral("PROCENTUDZIALU")) && w.value(QStringLiteral("PROCENTUDZIALU")).toString().trimmed().isEmpty())
        w.insert(QStringLiteral("PROCENTUDZIALU"), 100.0);

    db::Database &b = baza();
    TransakcjaJB t(b);
    const bool jest = !Wersja(stary).isEmpty();
    if (jest) {
        QStringList przypisania;
        for (auto it = w.cbegin(); it != w.cend(); ++it)
            przypisania << it.key() + QStringLiteral("=:") + it.key();
        db::Statement st(b, QStringLiteral("UPDATE JBDOP SET ") + przypisania.join(QStringLiteral(", "))
                                + QStringLiteral(" WHERE ID_JST=:K_ID_JST AND ID_JB=:K_ID_JB AND HISTORIA=:K_HISTORIA"));
        for (auto it = w.cbegin(); it != w.cend(); ++it)
            st.bind(it.key(), it.value(), d->column(it.key())->fieldType());
        // The K_ prefix keeps the old key apart from the new values: ID_JB may appear both in SET
        // and in WHERE, with different numbers.
        st.bind(QStringLiteral("K_ID_JST"), stary.ID_JST);
        st.bind(QStringLiteral("K_ID_JB"), stary.ID_JB);
        st.bind(QStringLiteral("K_HISTORIA"), stary.HISTORIA);
        st.exec();
    } else {
        // Only an insert fills in a share that was not passed at all; an update without it leaves
        // the stored value alone.
        if (!w.contains(QStringLiteral("PROCENTUDZIALU")))
            w.insert(QStringLiteral("PROCENTUDZIALU"), 100.0);
        const QStringList kolumny = w.keys();
        db::Statement st(b, QStringLiteral("INSERT INTO JBDOP (") + kolumny.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (:")
                                + kolumny.join(QStringLiteral(", :")) + QStringLiteral(")"));
        for (auto it = w.cbegin(); it != w.cend(); ++it)
            st.bind(it.key(), it.value(), d->column(it.key())->fieldType());
        st.exec();
    }
    t.commit();
}

// Tells whether the dates overlap another version of the same unit in the same JST. Neither k
// itself nor pomin counts, so a version whose key is being changed does not collide with its own
// stored row.
bool TdtmZarzadzJB::NachodziNaInnaWersje(const KluczWersjiJB &k, const QDate &DPOCZ, const QDate &DKON,
                                         const KluczWersjiJB &pomin) const
{
    const QDate od = DPOCZ.isValid() ? DPOCZ : QDate(1900, 1, 1);
    const QDate doDnia = DKON.isValid() ? DKON : QDate(9999, 12, 31);
    for (const QVariantMap &w : mapyZarzadzJB(baza(), QStringLiteral("SELECT ID_JST, ID_JB, HISTORIA, DPOCZ, DKON FROM JBDOP WHERE ID_JST=? AND ID_JB=?"),
                                     {k.ID_JST, k.ID_JB})) {
        const int h = liczbaZarzadzJB(w.value(QStringLiteral("HISTORIA")));
        if (h == k.HISTORIA || (pomin.ID_JB == k.ID_JB && pomin.ID_JST == k.ID_JST && h == pomin.HISTORIA))
            continue;
        // Both ends are inclusive. Against a version ending 2020-06-30, a start on 2020-06-30
        // overlaps and one on 2020-07-01 does not.
        if (poczatekWersji(w) <= doDnia && koniecWersji(w) >= od)
            return true;
    }
    return false;
}

// DKON only picks the latest period; the date returned is computed from its ROK and OKRES. Without
// any period the result is an invalid date, which callers must test for.
QDate TdtmZarzadzJB::KoniecOstatniegoOkresu() const
{
    const auto w = mapyZarzadzJB(baza(), QStringLiteral("SELECT ROK, OKRES FROM OKRESD ORDER BY DKON DESC"));
    if (w.isEmpty())
        return {};
    return uOkresy::KoniecOkresu(tekstZarzadzJB(w.first().value(QStringLiteral("ROK"))), tekstZarzadzJB(w.first().value(QStringLiteral("OKRES"))));
}

// ---- deleting a version ------------------------------------------------------------------------------

QStringList TdtmZarzadzJB::TabeleWedlugIdSpraw()
{
    // JBSPRAWOZD is left out because the deletes that use this list look up their IDSPRAW values
    // in it.
    QStringList t;
    for (const db::schema::TableDef *d : tabeleKatalogu())
        if (d->column(QStringLiteral("IDSPRAW")) && d->name != QLatin1String("JBSPRAWOZD") && d->name != QLatin1String("JBSPRAWAKT"))
            t << d->name;
    return t;
}

QStringList TdtmZarzadzJB::TabeleWedlugKwartalu()
{
    QStringList t;
    for (const db::schema::TableDef *d : tabeleKatalogu())
        if (d->column(QStringLiteral("ID_JB")) && d->column(QStringLiteral("ROK")) && d->column(QStringLiteral("KWARTAL")))
            t << d->name;
    return t;
}

QStringList TdtmZarzadzJB::TabeleWedlugOkresu()
{
    QStringList t;
    for (const db::schema::TableDef *d : tabeleKatalogu())
        if (d->name != QLatin1String("JBSPRAWOZD") && d->column(QStringLiteral("ID_JB")) && d->column(QStringLiteral("ROK"))
            && d->column(QStringLiteral("OKRES")) && d->column(QStringLiteral("OKRES2")))
            t << d->name;
    // Left out of the loop and appended here so that it comes last: its rows are the ones that
    // lead to the detail rows by IDSPRAW.
    t << QStringLiteral("JBSPRAWOZD");
    return t;
}

// Deletes the reports of every period ending within the version's validity. It opens no
// transaction of its own, so the caller must hold one, or a failure midway leaves some periods
// cleared and others not.
void TdtmZarzadzJB::UsunSprawozdaniaWersji(db::Database &b, const QVariantMap &wersja,
                                           const std::function<void(const OkresSprawozdawczy &)> &dodatkowo)
{
    const int idJst = liczbaZarzadzJB(wersja.value(QStringLiteral("ID_JST")));
    const int idJb = liczbaZarzadzJB(wersja.value(QStringLiteral("ID_JB")));
    for (const OkresUsuwania &o : okresyKonczaceSieW(b, poczatekWersji(wersja), koniecWersji(wersja))) {
        const QVariantMap wartosci = {{QStringLiteral("ID_JST"), idJst}, {QStringLiteral("ID_JB"), idJb},
                                      {QStringLiteral("ROK"), o.ROK},    {QStringLiteral("OKRES"), o.OKRES},
                                      {QStringLiteral("OKRES2"), o.OKRES2}};
        // These deletes must come first. They find the reports through JBSPRAWOZD, which the last
        // loop empties for the period; afterwards the subselect would return nothing and the
        // detail rows would stay behind.
        for (const QString &tab : TabeleWedlugIdSpraw())
            wykonaj(b, QStringLiteral("DELETE FROM ") + tabelaKatalogu(tab) + QStringLiteral(" WHERE IDSPRAW IN (") + TekstSprawozdanOkresu
                           + QLatin1Char(')'),
                    wartosci);
        // KWARTAL holds the translated period code here, hence the comparison with :OKRES. The JST
        // condition is added only where the table has that column, as in the next loop.
        for (const QString &tab : TabeleWedlugKwartalu())
            wykonaj(b, QStringLiteral("DELETE FROM ") + tabelaKatalogu(tab) + QStringLiteral(" WHERE ID_JB=:ID_JB AND ROK=:ROK AND KWARTAL=:OKRES")
                           + (maKolumne(tab, "ID_JST") ? QStringLiteral(" AND ID_JST=:ID_JST") : QString()),
                    wartosci);
        for (const QString &tab : TabeleWedlugOkresu())
            wykonaj(b, QStringLiteral("DELETE FROM ") + tabelaKatalogu(tab)
                           + QStringLiteral(" WHERE ID_JB=:ID_JB AND ROK=:ROK AND OKRES=:OKRES AND OKRES2=:OKRES2")
                           + (maKolumne(tab, "ID_JST") ? QStringLiteral(" AND ID_JST=:ID_JST") : QString()),
                    wartosci);
        // The optional callback runs after each period's own deletes, with the period in its
        // translated form, and lets a caller remove further rows of that period.
        if (dodatkowo)
            dodatkowo(OkresSprawozdawczy(Rok{o.ROK}, KodOkresu{o.OKRES}, o.OKRES2));
    }
}

void TdtmZarzadzJB::UsunJednostke(const KluczWersjiJB &k)
{
    db::Database &b = baza();
    // The version must be read before anything is deleted, because its dates determine which
    // periods are cleared.
    const QVariantMap w = Wersja(k);
    if (w.isEmpty())
        throw EDatabaseError(QStringLiteral("Brak wersji jednostki %1 do usunięcia").arg(k.ID_JB));
    TransakcjaJB t(b);
    UsunSprawozdaniaWersji(b, w);
    // The options are stored per version, so the full key is used and the unit's other versions
    // keep theirs.
    db::execute(b, QStringLiteral("DELETE FROM JBKONS WHERE ID_JB=? AND ID_JST=? AND HISTORIA=?"), {k.ID_JB, k.ID_JST, k.HISTORIA});
    db::execute(b, QStringLiteral("DELETE FROM JBDOP WHERE ID_JST=? AND ID_JB=? AND HISTORIA=?"), {k.ID_JST, k.ID_JB, k.HISTORIA});
    t.commit();
}

// ---- corrections pushed into periods ----------------------------------------------------------------

namespace {

// The unit's version valid on the day; empty when none.
QVariantMap wersjaWaznaW(db::Database &b, int ID_JB, const QDate &data)
{
    // The dates are compared here and not in SQL so that unset ones get the same open-ended
    // meaning as elsewhere. If several versions cover the day, the first by DPOCZ is taken.
    for (const QVariantMap &w : mapyZarzadzJB(b, QStringLiteral("SELECT * FROM JBDOP WHERE ID_JB=? ORDER BY DPOCZ"), {ID_JB}))
        if (poczatekWersji(w) <= data && data <= koniecWersji(w))
            return w;
    return {};
}

} // namespace

// Writes the new REGON into the periods of the version valid on the given day, including those
// that ended before that day. Answers false, with nothing changed, when the identifier is below 1
// or no version covers the day.
bool TdtmZarzadzJB::ZmienRegonWOkresach(int ID_JB, const QString &REGON, const QString &REGON_2, const QDate &data)
{
    if (ID_JB < 1)
        return false;
    db::Database &b = baza();
    const QVariantMap w = wersjaWaznaW(b, ID_JB, data);
    if (w.isEmpty())
        return false;
    // Approved reports keep the REGON they were approved with.
    const QDate zatwierdzoneOd(1999, 1, 1);
    TransakcjaJB t(b);
    for (const OkresUsuwania &o : okresyKonczaceSieW(b, poczatekWersji(w), koniecWersji(w))) {
        const QVariantMap v = {{QStringLiteral("REGON"), REGON},   {QStringLiteral("REGON_2"), REGON_2},
                               {QStringLiteral("ID_JB"), ID_JB},   {QStringLiteral("ROK"), o.ROK},
                               {QStringLiteral("OKRES"), o.OKRES}, {QStringLiteral("OKRES2"), o.OKRES2}};
        wykonaj(b, QStringLiteral("UPDATE JBSPRAWPLAN SET REGON=:REGON, REGON_2=:REGON_2 WHERE ID_JB=:ID_JB AND ROK=:ROK AND KWARTAL=:OKRES "
                                  "AND OKRES2=:OKRES2"),
                v);
        for (const char *tab : {"JBOBS", "JBKONTR"})
            if (SchemaCatalogue().find(QLatin1String(tab)))
                wykonaj(b, QStringLiteral("UPDATE ") + QLatin1String(tab)
                               + QStringLiteral(" SET REGON=:REGON, REGON_2=:REGON_2 WHERE ID_JB=:ID_JB AND ROK=:ROK AND OKRES=:OKRES "
                                                "AND OKRES2=:OKRES2"),
                        v);
        // Selects which set of report tables TabeleTypu names: a period ending 2007-12-31 gets the
        // older one, a period ending 2008-01-31 the newer one.
        const bool noweN = o.DKON >= QDate(2008, 1, 1);
        // A report counts as approved only with a DATAZAK of 1999-01-01 or later. One dated
        // 1998-12-31, or without a date, is still updated.
        for (const QVariantMap &s : mapyZarzadzJB(b,
                                         QStringLiteral("SELECT IDSPRAW, TYPSPR FROM JBSPRAWOZD WHERE ID_JB=? AND ROK=? AND OKRES=? AND OKRES2=? "
                                                        "AND (DATAZAK IS NULL OR DATAZAK<?)"),
                                         {ID_JB, o.ROK, o.OKRES, o.OKRES2, zatwierdzoneOd})) {
            QStringList tabele = TabeleSprawozdan::TabeleTypu(tekstZarzadzJB(s.value(QStringLiteral("TYPSPR"))), noweN);
            tabele << QStringLiteral("JBUWAGI");
            // The list for a report type may contain tables without these columns, and an UPDATE
            // on such a table would fail and break off the whole change.
            for (const QString &tab : tabele)
                if (maKolumne(tab, "REGON") && maKolumne(tab, "REGON_2"))
                    db::execute(b, QStringLiteral("UPDATE ") + tabelaKatalogu(tab) + QStringLiteral(" SET REGON=?, REGON_2=? WHERE IDSPRAW=?"),
                                {REGON, REGON_2, s.value(QStringLiteral("IDSPRAW"))});
        }
    }
    t.commit();
    return true;
}

// Works like ZmienRegonWOkresach, but the name is changed in JBOBS alone, whether or not the
// period's reports are approved.
bool TdtmZarzadzJB::ZmienNazweWOkresach(int ID_JB, const QString &NAZWA, const QDate &data)
{
    if (ID_JB < 1)
        return false;
    db::Database &b = baza();
    const QVariantMap w = wersjaWaznaW(b, ID_JB, data);
    if (w.isEmpty())
        return false;
    TransakcjaJB t(b);
    for (const OkresUsuwania &o : okresyKonczaceSieW(b, poczatekWersji(w), koniecWersji(w)))
        db::execute(b, QStringLiteral("UPDATE JBOBS SET NAZWA=? WHERE ID_JB=? AND ROK=? AND OKRES=? AND OKRES2=?"),
                    {NAZWA, ID_JB, o.ROK, o.OKRES, o.OKRES2});
    t.commit();
    return true;
}

QString TdtmZarzadzJB::KomunikatZmianyTypu()
{
    return QStringLiteral("W aktualnym lub późniejszych okresach są zainicjowane sprawozdania. Zmiana typu jednostki nie może być "
                          "przeprowadzona. Należy usunąć wszystkie sprawozdania z aktualnego i późniejszych okresów a następnie ponowić "
                          "próbę zmiany typu jednostki.");
}

// Looks only at periods ending between the given day and the end of the version valid on it;
// earlier periods never block. An unknown unit or a day without a version answers false.
bool TdtmZarzadzJB::CzyZmianaTypuZablokowana(int ID_JB, const QDate &data) const
{
    if (ID_JB < 1)
        return false;
    db::Database &b = baza();
    const QVariantMap w = wersjaWaznaW(b, ID_JB, data);
    if (w.isEmpty())
        return false;
    for (const OkresUsuwania &o : okresyKonczaceSieW(b, data, koniecWersji(w)))
        if (liczbaZarzadzJB(db::scalar(b, QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE ROK=? AND OKRES=? AND OKRES2=? AND WERSJA>=0"),
                              {o.ROK, o.OKRES, o.OKRES2}))
            > 0)
            return true;
    return false;
}

// False means only that existing reports block the change, the case KomunikatZmianyTypu explains.
// When there is nothing to change, the answer is true.
bool TdtmZarzadzJB::ZmienTypWOkresach(int ID_JB, const QString &TYP_JB, const QDate &data)
{
    if (ID_JB < 1)
        return true;
    db::Database &b = baza();
    const QVariantMap w = wersjaWaznaW(b, ID_JB, data);
    if (w.isEmpty())
        return true;
    if (CzyZmianaTypuZablokowana(ID_JB, data))
        return false;
    TransakcjaJB t(b);
    // Starts at the given day and not at the version's beginning, unlike the REGON and name
    // changes, so earlier periods keep the type they were reported with. It must cover the same
    // periods as the check above.
    for (const OkresUsuwania &o : okresyKonczaceSieW(b, data, koniecWersji(w)))
        db::execute(b, QStringLiteral("UPDATE JBOBS SET TYP_JB=? WHERE ID_JB=? AND ROK=? AND OKRES=? AND OKRES2=?"),
                    {TYP_JB, ID_JB, o.ROK, o.OKRES, o.OKRES2});
    t.commit();
    return true;
}

// ---- consolidation -------------------------------------------------------------------------------------

KonsolidacjaJB TdtmZarzadzJB::WczytajKonsolidacje(const KluczWersjiJB &k) const
{
    const auto w = mapyZarzadzJB(baza(), QStringLiteral("SELECT KONSOLIDACJA, SPRAWOZDANIA FROM JBKONS WHERE ID_JB=? AND ID_JST=? AND HISTORIA=?"),
                        {k.ID_JB, k.ID_JST, k.HISTORIA});
    KonsolidacjaJB kons;
    if (!w.isEmpty()) {
        // Anything but "N" reads as consolidated, an empty column included. A missing row or an
        // empty report list leaves the defaults of KonsolidacjaJB in place.
        kons.KONSOLIDACJA = tekstZarzadzJB(w.first().value(QStringLiteral("KONSOLIDACJA"))) != QLatin1String("N");
        const QString s = tekstZarzadzJB(w.first().value(QStringLiteral("SPRAWOZDANIA")));
        if (!s.isEmpty())
            kons.SPRAWOZDANIA = s;
    }
    return kons;
}

// Separates stored options from defaults, which WczytajKonsolidacje returns alike.
bool TdtmZarzadzJB::ZnajdzKonsolidacje(const KluczWersjiJB &k) const
{
    return liczbaZarzadzJB(db::scalar(baza(), QStringLiteral("SELECT COUNT(*) FROM JBKONS WHERE ID_JB=? AND ID_JST=? AND HISTORIA=?"),
                             {k.ID_JB, k.ID_JST, k.HISTORIA}))
           > 0;
}

void TdtmZarzadzJB::ZapiszKonsolidacje(const KluczWersjiJB &k, const KonsolidacjaJB &kons)
{
    db::Database &b = baza();
    TransakcjaJB t(b);
    // Deleting first lets the same code serve new and existing options and leaves one row per
    // version; the shared transaction keeps the old row if the insert fails.
    db::execute(b, QStringLiteral("DELETE FROM JBKONS WHERE ID_JB=? AND ID_JST=? AND HISTORIA=?"), {k.ID_JB, k.ID_JST, k.HISTORIA});
    db::execute(b, QStringLiteral("INSERT INTO JBKONS (ID_JB, ID_JST, HISTORIA, KONSOLIDACJA, SPRAWOZDANIA) VALUES (?, ?, ?, ?, ?)"),
                {k.ID_JB, k.ID_JST, k.HISTORIA, kons.KONSOLIDACJA ? QStringLiteral("T") : QStringLiteral("N"), kons.SPRAWOZDANIA});
    t.commit();
}

// ---- after changes ---------------------------------------------------------------------------------------

void TdtmZarzadzJB::PrzepiszZmienioneJednostki(const QList<int> &jednostki)
{
    TdtmMainJB *m = dmMainJB::dtmMainJB();
    if (!m)
        throw EDatabaseError(QStringLiteral("Brak sesji programu"));
    db::Database &b = baza();
    const auto okresy = mapyZarzadzJB(b, QStringLiteral("SELECT ROK, OKRES, OKRES2, DKON FROM OKRESD"));
    // The wait window of every period's stages goes with this call, however it ends.
    const PleaseWait::Zakres czekanie;
    TransakcjaJB t(b);
    for (const QVariantMap &r : okresy) {
        // The same translation as in okresyKonczaceSieW: the month code first, then the OKRES2
        // that belongs to it.
        const QString kod = uOkresy::MiesiacZKwartalu(tekstZarzadzJB(r.value(QStringLiteral("OKRES"))), liczbaZarzadzJB(r.value(QStringLiteral("OKRES2"))));
        m->PrzepiszDoNowegoOkresu(tekstZarzadzJB(r.value(QStringLiteral("ROK"))), kod, jednostki, false, false,
                                  r.value(QStringLiteral("DKON")).toDate(),
                                  uOkresy::PodajOkres2(kod, liczbaZarzadzJB(r.value(QStringLiteral("OKRES2")))));
    }
    t.commit();
}

// ---- lifetime ------------------------------------------------------------------------------------------------

namespace dmZarzadzJB {

// Each successful call should be paired with one of FreeDmZarzadzJB, since the holder is shared by
// all users of the module.
bool CreateDmZarzadzJB()
{
    return wspolnyZarzadzJB().Utworz(QStringLiteral("Niepowodzenie przy dostępie do modułu zarządzania JB!"));
}

bool FreeDmZarzadzJB()
{
    return wspolnyZarzadzJB().Zwolnij(QStringLiteral("Niepowodzenie przy zwalnianiu zasobów modułu zarządzania JB"));
}

TdtmZarzadzJB *dtmZarzadzJB()
{
    return wspolnyZarzadzJB().modul();
}

} // namespace dmZarzadzJB
