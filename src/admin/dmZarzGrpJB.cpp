/*
 * Manages unit groups: a group is a JBDOP row with TYP_JB 'G', and JBGRUPS ties it to its units
 * per period and ID_JST. Editing a membership goes through the in-memory list m_wybor: OtworzWybor
 * loads it for one group, the add and remove methods change it, the two list methods filter units
 * by it, and ZapiszJednostkiGrupy writes it for the period in OkresSesji. OtworzWybor therefore
 * has to run before the others whenever the group changes. Other methods carry groups into a
 * period, delete a group version, or bring the per-period unit data up to date.
 */
#include "admin/dmZarzGrpJB.h"

#include "admin/ModulWspolny.h"
#include "admin/TransakcjaJB.h"
#include "admin/dmZarzadzJB.h"
#include "platform/base/Errors.h"
#include "platform/db/Statement.h"

#include "core/StanSesji.h"

#include "core/PleaseWait.h"
#include "core/ZDutils/Komunikat.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/dmMainJB.h"
#include "core/uOkresy.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/BusyCursor.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSet>

namespace {

// The main module's connection wins whenever that module exists; the session's is used only
// without it. The result can be null, which bazaZarzGrp turns into an exception.
db::Database *bazaGlownaZarzGrp()
{
    if (TdtmMainJB *m = dmMainJB::dtmMainJB())
        return m->DB_JB.get();
    return StanSesji().DB_JB;
}

// A version of the unit (ID_JB, ID_JST) overlaps the period. The query is
// ordered by ID_JB, ID_JST, DPOCZ, DKON.
bool wersjaWOkresie(db::Query &q, int idJb, int idJst, const QDate &poczatek, const QDate &koniec)
{
    if (!q.locate(QStringLiteral("ID_JB;ID_JST"), QVariantList{idJb, idJst}))
        return false;
    for (; !q.eof(); q.next()) {
        // The ordering keeps all versions of one pair together, so the first row of another pair
        // ends the search.
        if (q.fieldByName(QStringLiteral("ID_JB")).asInteger() != idJb
            || q.fieldByName(QStringLiteral("ID_JST")).asInteger() != idJst)
            return false;
        const db::Field &dp = q.fieldByName(QStringLiteral("DPOCZ"));
        const db::Field &dk = q.fieldByName(QStringLiteral("DKON"));
        // Both ends are inclusive and a null date is an open end. For the period 2024-01-01 to
        // 2024-03-31, a version starting on 2024-03-31 without DKON counts, while one ending on
        // 2023-12-31 does not.
        if ((dp.isNull() || dp.asDate() <= koniec) && (dk.isNull() || dk.asDate() >= poczatek))
            return true;
    }
    return false;
}

ModulWspolny<TdtmZarzGrpJB> &wspolnyZarzGrp()
{
    // A function-local static is built on the first call, so creating, freeing and reading the
    // module all work on the same holder.
    static ModulWspolny<TdtmZarzGrpJB> m;
    return m;
}

} // namespace

TdtmZarzGrpJB::TdtmZarzGrpJB(QObject *owner) : ui::DataModule(owner)
{
    setObjectName(QStringLiteral("dtmZarzGrpJB"));
    rxqrJBDop = new db::Query(this, bazaGlownaZarzGrp());
    rxqrJBDop->setObjectName(QStringLiteral("rxqrJBDop"));
    rxqrJBDop->setSql(QStringLiteral("SELECT * FROM JBDop "));
    // The selection and membership methods take their period from this member and not from the
    // session, so a period changed in the session later does not reach them by itself.
    OkresSesji = StanSesji().okres;
}

TdtmZarzGrpJB::~TdtmZarzGrpJB() = default;

// Prefers a positive ID_JST from the open main record; a null or non-positive one falls through to
// PARAMS. An empty PARAMS gives 0.
int TdtmZarzGrpJB::JstSesji()
{
    TdtmMainJB *m = dmMainJB::dtmMainJB();
    if (m && m->MemMain->active() && !m->MemMain->isEmpty()) {
        const db::Field &f = m->MemMain->fieldByName(QStringLiteral("ID_JST"));
        if (!f.isNull() && f.asInteger() > 0)
            return f.asInteger();
    }
    db::Query q(nullptr, bazaGlownaZarzGrp());
    q.setSql(QStringLiteral("SELECT IDJST FROM PARAMS"));
    q.open();
    return q.isEmpty() ? 0 : q.fields(0).asInteger();
}

// Gathers the distinct memberships of all periods and adds to the target period those it lacks,
// provided that the group and the unit both have a version overlapping it. Existing rows are left
// alone, so a second run for the same period adds no duplicates.
void TdtmZarzGrpJB::PrzepiszGrupyDoOkresu(const QString &ROK, const QString &OKRES, int OKRES2)
{
    // The dates, the existence test and the insert all work from kod and okres2 instead of the raw
    // arguments, so the test looks for exactly the key that would be inserted.
    const QString kod = uOkresy::MiesiacZKwartalu(OKRES, OKRES2);
    const int okres2 = uOkresy::PodajOkres2(kod, OKRES2);
    const QDate poczatek = uOkresy::PoczatekOkresu(ROK, kod);
    const QDate koniec = uOkresy::KoniecOkresu(ROK, kod);
    const int idJst = JstSesji();
    db::Database *baza = bazaGlownaZarzGrp();

    db::Query zrodlo(nullptr, baza);
    zrodlo.setObjectName(QStringLiteral("rxqrSelect"));
    zrodlo.setSql(QStringLiteral("select distinct ID_GRUPY, ID_JB, ID_JST from JBGRUPS order by ID_GRUPY, ID_JB, ID_JST"));
    zrodlo.open();
    if (zrodlo.isEmpty())
        return;

    // The unit versions for the validity test; the query's own statement and
    // state come back afterwards.
    const QStringList dawnySql = rxqrJBDop->sql();
    const bool byloOtwarte = rxqrJBDop->active();
    // The destructor puts the shared query back on every way out, exceptions included. It is
    // declared before the query is closed and changed below, so a failure there is covered as
    // well.
    struct Przywroc {
        db::Query *q;
        QStringList sql;
        bool otwarte;
        ~Przywroc()
        {
            PleaseWait::PleaseWaitPokaz(false);
            try {
                q->close();
                q->setSql(sql);
                if (otwarte)
                    q->open();
            } catch (...) {
                // The error is logged and goes no further: an exception leaving a destructor would
                // terminate the program.
                ZDutils::ZapiszBladWDzienniku(QStringLiteral("TdtmZarzGrpJB.PrzepiszGrupyDoOkresu"),
                                              QStringLiteral("przywrócenie zapytania"));
            }
        }
    } przywroc{rxqrJBDop, dawnySql, byloOtwarte};
    rxqrJBDop->close();
    rxqrJBDop->setSql(QStringLiteral("select * from JBDop order by ID_JB, ID_JST, DPOCZ, DKON"));
    rxqrJBDop->open();

    PleaseWait::PleaseWaitPokaz(true, zrodlo.recordCount());
    PleaseWait::PleaseWaitInfo(QStringLiteral("Przepisuję grupy jednostek do nowego okresu..."), true);

    db::Query jest(nullptr, baza);
    jest.setSql(QStringLiteral("SELECT COUNT(*) FROM JBGRUPS WHERE ID_GRUPY=:ID_GRUPY AND ID_JB=:ID_JB AND ROK=:ROK "
                               "AND OKRES=:OKRES AND OKRES2=:OKRES2 AND ID_JST=:ID_JST"));
    db::Query dopisz(nullptr, baza);
    dopisz.setSql(QStringLiteral("INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ROK, OKRES, OKRES2, ID_JST) "
                                 "VALUES (:ID_GRUPY, :ID_JB, :ROK, :OKRES, :OKRES2, :ID_JST)"));
    // These four values are the same for every row, so they are bound once; the loop sets only the
    // group and the unit.
    for (db::Query *q : {&jest, &dopisz}) {
        q->paramByName(QStringLiteral("ROK")).setAsString(ROK);
        q->paramByName(QStringLiteral("OKRES")).setAsString(kod);
        q->paramByName(QStringLiteral("OKRES2")).setAsInteger(okres2);
        q->paramByName(QStringLiteral("ID_JST")).setAsInteger(idJst);
    }
    for (zrodlo.first(); !zrodlo.eof(); zrodlo.next()) {
        const int grupa = zrodlo.fields(0).asInteger();
        const int jednostka = zrodlo.fields(1).asInteger();
        // The count has to be run again for each pair, so the query is closed before its
        // parameters change.
        jest.close();
        jest.paramByName(QStringLiteral("ID_GRUPY")).setAsInteger(grupa);
        jest.paramByName(QStringLiteral("ID_JB")).setAsInteger(jednostka);
        jest.open();
        const bool juzJest = jest.fields(0).asInteger() > 0;
        // A group is itself a JBDOP unit with versions, so it is tested like its member: a group
        // that ended before the period gets no rows in it. The count comes first and spares both
        // searches when the row exists.
        if (!juzJest && wersjaWOkresie(*rxqrJBDop, grupa, idJst, poczatek, koniec)
            && wersjaWOkresie(*rxqrJBDop, jednostka, idJst, poczatek, koniec)) {
            dopisz.paramByName(QStringLiteral("ID_GRUPY")).setAsInteger(grupa);
            dopisz.paramByName(QStringLiteral("ID_JB")).setAsInteger(jednostka);
            dopisz.execSQL();
        }
        PleaseWait::PleaseWaitKrok(false);
    }
}

// ---- the management window's operations ---------------------------------------------------

namespace {

db::Database &bazaZarzGrp()
{
    db::Database *b = bazaGlownaZarzGrp();
    if (!b)
        throw EDatabaseError(QStringLiteral("Brak połączenia z bazą danych"));
    return *b;
}

QList<QVariantMap> mapyZarzGrp(const QString &sql, const QVariantList &wartosci = {})
{
    return db::selectMaps(bazaZarzGrp(), sql, wartosci);
}

// Covers SQL aggregates too: MAX over no rows yields null, which becomes 0 here.
int liczbaZ(const QVariant &v)
{
    return v.isNull() ? 0 : v.toInt();
}

} // namespace

// Proposes one more than the highest number strictly between the two limits, and falls back to the
// lowest free number when that is taken or there is none. With only PierwszyIdGrupy in use, the
// maximum is null, the proposal is 0 and the loop returns PierwszyIdGrupy + 1. A full range gives
// 0, which callers must treat as no number.
int TdtmZarzGrpJB::NowyIdGrupy() const
{
    db::Database &b = bazaZarzGrp();
    const int max = liczbaZ(db::scalar(b, QStringLiteral("SELECT MAX(ID_JB) FROM JBDOP WHERE ID_JB>? AND ID_JB<?"),
                                       {PierwszyIdGrupy, OstatniIdGrupy}));
    const int propozycja = max > 0 ? max + 1 : 0;
    // Every identifier a row carries, finished or not, is taken.
    QSet<int> zajete;
    for (const QVariantList &r : db::selectRows(b, QStringLiteral("SELECT DISTINCT ID_JB FROM JBDOP WHERE ID_JB>=? AND ID_JB<=?"),
                                                {PierwszyIdGrupy, OstatniIdGrupy}))
        zajete.insert(r.value(0).toInt());
    if (propozycja >= PierwszyIdGrupy && propozycja <= OstatniIdGrupy && !zajete.contains(propozycja))
        return propozycja;
    for (int id = PierwszyIdGrupy; id <= OstatniIdGrupy; ++id)
        if (!zajete.contains(id))
            return id;
    return 0;
}

// A number is acceptable when it lies within the limits, both included, and no row with a filled
// EDYCJA uses it. Rows whose EDYCJA is null do not block it here, although NowyIdGrupy avoids
// their numbers as well.
bool TdtmZarzGrpJB::CzyPoprawnyIdGrupy(int id) const
{
    if (id < PierwszyIdGrupy || id > OstatniIdGrupy)
        return false;
    return liczbaZ(db::scalar(bazaZarzGrp(), QStringLiteral("SELECT COUNT(*) FROM JBDOP WHERE ID_JB=? AND EDYCJA IS NOT NULL"), {id})) <= 0;
}

QList<QVariantMap> TdtmZarzGrpJB::Grupy() const
{
    // Returns a row per version, so a group with three versions appears three times, side by side;
    // callers wanting each group once must compare ID_JB.
    return mapyZarzGrp(QStringLiteral("SELECT * FROM JBDOP WHERE TYP_JB='G' ORDER BY ID_JB, DPOCZ"));
}

// Gives one row per member for the period in OkresSesji, filled from the first of the unit's
// versions by DPOCZ, however many it has.
QList<QVariantMap> TdtmZarzGrpJB::JednostkiGrupy(int grupa) const
{
    QList<QVariantMap> wynik;
    for (const QVariantMap &g : mapyZarzGrp(QStringLiteral("SELECT ID_JB FROM JBGRUPS WHERE ID_GRUPY=? AND ID_JST=? AND ROK=? AND OKRES=? AND OKRES2=? "
                                                    "ORDER BY ID_JB"),
                                     {grupa, JstSesji(), OkresSesji.ROK, OkresSesji.OKRES, OkresSesji.OKRES2})) {
        const int id = liczbaZ(g.value(QStringLiteral("ID_JB")));
        const auto j = mapyZarzGrp(QStringLiteral("SELECT * FROM JBDOP WHERE ID_JB=? ORDER BY DPOCZ"), {id});
        QVariantMap w = j.isEmpty() ? QVariantMap() : j.first();
        // Set even when JBDOP has no row for the unit, so the member stays in the list and
        // OtworzWybor can still pick up its number.
        w.insert(QStringLiteral("ID_JB"), id);
        if (!j.isEmpty())
            w.insert(QStringLiteral("NAZWA"), w.value(QStringLiteral("URZAD")));
        wynik << w;
    }
    return wynik;
}

void TdtmZarzGrpJB::OtworzWybor(int grupa)
{
    // The previous selection is dropped, including changes not yet written.
    m_wybor.clear();
    for (const QVariantMap &w : JednostkiGrupy(grupa))
        m_wybor << liczbaZ(w.value(QStringLiteral("ID_JB")));
}

// Offers non-group units that have a JBOBS row in the session period and are not yet selected. A
// unit appears once per version, and all its versions vanish together when its number is selected.
QList<QVariantMap> TdtmZarzGrpJB::JednostkiDostepne() const
{
    QList<QVariantMap> wynik;
    // The IS NULL branch is needed because in SQL a null TYP_JB compared with 'G' is not true, and
    // such units would drop out.
    for (const QVariantMap &w : mapyZarzGrp(QStringLiteral("SELECT * FROM JBDOP WHERE (TYP_JB<>'G' OR TYP_JB IS NULL) AND ID_JB IN "
                                                    "(SELECT ID_JB FROM JBOBS WHERE ROK=? AND OKRES=?) ORDER BY ID_JB, DPOCZ"),
                                     {OkresSesji.ROK, OkresSesji.OKRES}))
        if (!m_wybor.contains(liczbaZ(w.value(QStringLiteral("ID_JB")))))
            wynik << w;
    return wynik;
}

QList<QVariantMap> TdtmZarzGrpJB::JednostkiWybrane() const
{
    QList<QVariantMap> wynik;
    // No period condition here, unlike in JednostkiDostepne: a selected unit stays visible even if
    // it has no JBOBS row in the session period.
    for (const QVariantMap &w : mapyZarzGrp(QStringLiteral("SELECT * FROM JBDOP WHERE TYP_JB<>'G' OR TYP_JB IS NULL ORDER BY ID_JB, DPOCZ")))
        if (m_wybor.contains(liczbaZ(w.value(QStringLiteral("ID_JB")))))
            wynik << w;
    return wynik;
}

void TdtmZarzGrpJB::DodajJednostkeDoWyboru(int id)
{
    // Keeping each number once matters on saving, where every entry of m_wybor becomes one
    // inserted row.
    if (id > 0 && !m_wybor.contains(id))
        m_wybor << id;
}

void TdtmZarzGrpJB::UsunJednostkeZWyboru(int id)
{
    m_wybor.removeAll(id);
}

// Adds the found members to the current selection without clearing it; nothing reaches the
// database until ZapiszJednostkiGrupy.
void TdtmZarzGrpJB::DodajZPoprzedniegoOkresu(int grupa)
{
    // The latest other period with members, by year and the period's number;
    // the memberships of the session's local government (a group number is
    // its own: another government's group of that number has other members;
    // rows of older versions name none).
    const int idJst = JstSesji();
    int najlepszy = -1;
    QString rok, okres;
    // The left join keeps periods that have no S_OKRESNR row; their number then counts as 0.
    for (const QVariantMap &w : mapyZarzGrp(QStringLiteral("SELECT DISTINCT G.ROK, G.OKRES, N.NUMER FROM JBGRUPS G LEFT JOIN S_OKRESNR N ON N.OKRES=G.OKRES "
                                                    "WHERE G.ID_GRUPY=? AND (G.ID_JST=? OR G.ID_JST IS NULL)"),
                                     {grupa, idJst})) {
        const QString r = w.value(QStringLiteral("ROK")).toString().trimmed();
        const QString o = w.value(QStringLiteral("OKRES")).toString().trimmed();
        // Both sides are trimmed, so that padding cannot make the session's own period pass for
        // another one.
        if (r == OkresSesji.ROK.trimmed() && o == OkresSesji.OKRES.trimmed())
            continue;
        // Year and number form one sortable key: 2023 with NUMER 12 gives 202312 and 2024 with
        // NUMER 1 gives 202401, so the later year wins. This holds while NUMER stays below 100.
        const int klucz = r.toInt() * 100 + liczbaZ(w.value(QStringLiteral("NUMER")));
        if (klucz > najlepszy) {
            najlepszy = klucz;
            rok = r;
            okres = o;
        }
    }
    // No other period has members, so the selection stays as it was.
    if (najlepszy < 0)
        return;
    // OKRES2 is not part of the condition, so a unit may come back more than once;
    // DodajJednostkeDoWyboru drops the repeats.
    for (const QVariantList &r : db::selectRows(bazaZarzGrp(), QStringLiteral("SELECT ID_JB FROM JBGRUPS WHERE ID_GRUPY=? AND (ID_JST=? OR ID_JST IS NULL) "
                                                                             "AND ROK=? AND OKRES=? ORDER BY ID_JB"),
                                                {grupa, idJst, rok, okres}))
        DodajJednostkeDoWyboru(r.value(0).toInt());
}

// Replaces the group's whole membership for one period and ID_JST with m_wybor; an empty selection
// simply clears it. The delete uses the same key values as the inserts, so other periods are
// untouched.
void TdtmZarzGrpJB::ZapiszJednostkiGrupy(int grupa)
{
    db::Database &b = bazaZarzGrp();
    const int idJst = JstSesji();
    TransakcjaJB t(b);
    db::execute(b, QStringLiteral("DELETE FROM JBGRUPS WHERE ID_GRUPY=? AND ID_JST=? AND ROK=? AND OKRES=? AND OKRES2=?"),
                {grupa, idJst, OkresSesji.ROK, OkresSesji.OKRES, OkresSesji.OKRES2});
    db::Statement dopisz(b, QStringLiteral("INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ID_JST, ROK, OKRES, OKRES2) VALUES (?, ?, ?, ?, ?, ?)"));
    for (int id : m_wybor) {
        dopisz.bindAll({grupa, id, idJst, OkresSesji.ROK, OkresSesji.OKRES, OkresSesji.OKRES2});
        dopisz.exec();
    }
    // Reached only after every insert has succeeded; an exception earlier leaves the deletion
    // uncommitted by this method.
    t.commit();
}

// Copies the URZAD of the given version into JBOBS.NAZWA for the periods that end within the date
// range found below. A version that does not exist changes nothing.
void TdtmZarzGrpJB::OdswiezNazweGrupyWOkresach(int ID_JST, int ID_JB, int HISTORIA)
{
    const auto biezaca = mapyZarzGrp(QStringLiteral("SELECT * FROM JBDOP WHERE ID_JST=? AND ID_JB=? AND HISTORIA=?"), {ID_JST, ID_JB, HISTORIA});
    if (biezaca.isEmpty())
        return;
    const QDate dpocz = biezaca.first().value(QStringLiteral("DPOCZ")).toDate();
    const QString nazwa = biezaca.first().value(QStringLiteral("URZAD")).toString();
    QDate od, doDnia;
    for (const QVariantMap &w : mapyZarzGrp(QStringLiteral("SELECT * FROM JBDOP WHERE ID_JB=? AND TYP_JB='G' ORDER BY DPOCZ"), {ID_JB})) {
        const QDate p = w.value(QStringLiteral("DPOCZ")).toDate();
        const QDate k = w.value(QStringLiteral("DKON")).toDate();
        // The range comes from the first version of the group, by DPOCZ, that has both dates and
        // contains the start date of the given one.
        if (p.isValid() && k.isValid() && p <= dpocz && k >= dpocz) {
            od = p;
            doDnia = k;
            break;
        }
    }
    if (!od.isValid())
        return;
    db::Database &b = bazaZarzGrp();
    TransakcjaJB t(b);
    // A period is judged by its last day alone: for a range of 2024-01-01 to 2024-06-30, one
    // ending on 2024-03-31 is renamed and one ending on 2024-07-31 is not.
    for (const QVariantMap &r : mapyZarzGrp(QStringLiteral("SELECT ROK, OKRES, OKRES2 FROM OKRESD WHERE DKON>=? AND DKON<=?"), {od, doDnia})) {
        const QString kod = uOkresy::MiesiacZKwartalu(r.value(QStringLiteral("OKRES")).toString().trimmed(), liczbaZ(r.value(QStringLiteral("OKRES2"))));
        db::execute(b, QStringLiteral("UPDATE JBOBS SET NAZWA=? WHERE ID_JB=? AND ROK=? AND OKRES=? AND OKRES2=?"),
                    {nazwa, ID_JB, r.value(QStringLiteral("ROK")).toString().trimmed(), kod,
                     uOkresy::PodajOkres2(kod, liczbaZ(r.value(QStringLiteral("OKRES2"))))});
    }
    t.commit();
}

void TdtmZarzGrpJB::UsunGrupe(int ID_JST, int ID_JB, int HISTORIA)
{
    // The TYP_JB condition keeps an ordinary unit from being deleted through this method; a
    // missing group throws before any change is made.
    const auto w = mapyZarzGrp(QStringLiteral("SELECT * FROM JBDOP WHERE ID_JST=? AND ID_JB=? AND HISTORIA=? AND TYP_JB='G'"), {ID_JST, ID_JB, HISTORIA});
    if (w.isEmpty())
        throw EDatabaseError(QStringLiteral("Brak grupy %1 do usunięcia").arg(ID_JB));
    db::Database &b = bazaZarzGrp();
    TransakcjaJB t(b);
    // The callback removes the group's memberships for each period it is handed, within the same
    // transaction as the version's other data.
    TdtmZarzadzJB::UsunSprawozdaniaWersji(b, w.first(), [&](const OkresSprawozdawczy &o) {
        db::execute(b, QStringLiteral("DELETE FROM JBGRUPS WHERE ID_GRUPY=? AND ROK=? AND OKRES=? AND OKRES2=?"), {ID_JB, o.ROK, o.OKRES, o.OKRES2});
    });
    // HISTORIA limits this to the one version; the group's other versions stay.
    db::execute(b, QStringLiteral("DELETE FROM JBDOP WHERE ID_JST=? AND ID_JB=? AND HISTORIA=?"), {ID_JST, ID_JB, HISTORIA});
    t.commit();
}

// Runs the main module's PrzepiszDoNowegoOkresu for every OKRESD period starting on or after
// 2003-01-01, all within one transaction. It needs the main module itself, so a session connection
// alone is not enough and it throws.
void TdtmZarzGrpJB::OdswiezJednostkiWOkresach()
{
    TdtmMainJB *m = dmMainJB::dtmMainJB();
    if (!m)
        throw EDatabaseError(QStringLiteral("Brak sesji programu"));
    db::Database &b = bazaZarzGrp();
    // The periods are read into a list before the transaction starts, so the loop does not depend
    // on an open query while the tables are being written.
    const auto okresy = mapyZarzGrp(QStringLiteral("SELECT ROK, OKRES, OKRES2, DKON FROM OKRESD"));
    TransakcjaJB t(b);
    for (const QVariantMap &r : okresy) {
        const QString rok = r.value(QStringLiteral("ROK")).toString().trimmed();
        const QString kod = uOkresy::MiesiacZKwartalu(r.value(QStringLiteral("OKRES")).toString().trimmed(), liczbaZ(r.value(QStringLiteral("OKRES2"))));
        // The limit itself is included: a period starting on 2002-12-01 is skipped, one starting
        // on 2003-01-01 is processed.
        if (uOkresy::PoczatekOkresu(rok, kod) < QDate(2003, 1, 1))
            continue;
        m->PrzepiszDoNowegoOkresu(rok, kod, {}, false, false, r.value(QStringLiteral("DKON")).toDate(),
                                  uOkresy::PodajOkres2(kod, liczbaZ(r.value(QStringLiteral("OKRES2")))));
    }
    t.commit();
}

namespace dmZarzGrpJB {

// Creating, freeing and fetching the module all go through the one holder; the text given here and
// in FreeDmZarzGrpJB is its message for a failure.
bool CreateDmZarzGrpJB()
{
    return wspolnyZarzGrp().Utworz(QStringLiteral("Niepowodzenie przy dostępie do modułu zarządzania grupami JB!"));
}

bool FreeDmZarzGrpJB()
{
    return wspolnyZarzGrp().Zwolnij(QStringLiteral("Niepowodzenie przy zwalnianiu zasobów modułu zarządzania grupami JB"));
}

TdtmZarzGrpJB *dtmZarzGrpJB()
{
    return wspolnyZarzGrp().modul();
}

} // namespace dmZarzGrpJB
