/*
 * Plan rows of JBSPRAWPLAN are handled in two layers: free functions run SQL for a PozycjaPlanu
 * key, and a data module holds live views on the same table. The session record MemMain is the
 * views' master and also supplies the key when there is no current row. Module methods build the
 * key, call the matching free function and, after deleting or generating rows, read the views
 * again. VAL2 and IVAL4 carry the link between a collective row and its components.
 * DtmSprawPlanJBUtworz has to succeed before dtmSprawPlanJB() gives a module.
 */
#include "reports/plans/planned-reports/dmSprawPlanJB.h"

#include "core/ZDutils/Komunikat.h"
#include "core/dmMainJB.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Statement.h"
#include "platform/ui/BusyCursor.h"
#include "reports/framework/NaglowkiSprawozdan.h"
#include "reports/framework/TransakcjaSprawozdan.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSet>

namespace PlanSprawozdan {

namespace {

// Null, empty and blank values all come out as an empty string, and padding is cut ("801 " gives
// "801"), so comparisons and keys built from the result treat them alike.
QString tekst(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

// The rows of the unit, period and type that are not the collective one.
const QString kWarunekSkladnikow = QStringLiteral(
    "ROK=:ROK AND KWARTAL=:KWARTAL AND TYPSPR=:TYPSPR AND ID_JB=:ID_JB AND (VAL2 IS NULL OR VAL2<>:ZBIORCZE)");

// Binds the four key values shared by the statements on a position and returns the statement, so
// that the caller can chain its own parameters. ID_JST and OKRES2 are not bound here; a statement
// that needs them has to bind them itself.
db::Statement &wiazPozycje(db::Statement &st, const PozycjaPlanu &p)
{
    st.bind(QStringLiteral("ROK"), p.ROK)
        .bind(QStringLiteral("KWARTAL"), p.KWARTAL)
        .bind(QStringLiteral("TYPSPR"), p.TYPSPR)
        .bind(QStringLiteral("ID_JB"), p.ID_JB);
    // The name is looked up first, so a statement without the :ZBIORCZE parameter can use this
    // helper too.
    if (st.indexOf(QStringLiteral("ZBIORCZE")) >= 0)
        st.bind(QStringLiteral("ZBIORCZE"), Zbiorcze);
    return st;
}

} // namespace

// The rule of one collective row is not enforced here: if several exist, ORDER BY PODTYP makes the
// lowest number win. Callers test the result with > 0, so 0 can stand for "none".
int PodajSumaryczne(db::Database &baza, const PozycjaPlanu &p)
{
    db::Statement st(baza, QStringLiteral("SELECT PODTYP FROM JBSPRAWPLAN WHERE ROK=:ROK AND KWARTAL=:KWARTAL AND "
                                          "TYPSPR=:TYPSPR AND ID_JB=:ID_JB AND VAL2=:ZBIORCZE ORDER BY PODTYP"));
    const QVariant v = wiazPozycje(st, p).scalar();
    return v.isValid() && !v.isNull() ? v.toInt() : 0;
}

// IVAL4 has three meanings: -1 on a collective row, 0 on a report standing alone, and the PODTYP
// of the collective on a component. With podtyp 40, rows 41 and 42 of the key get IVAL4 40; a
// later call with 0 sets them back to 0.
void PowiazSkladniki(db::Database &baza, const PozycjaPlanu &p, int podtyp)
{
    TransakcjaSprawozdan t(&baza);
    // The condition tests VAL2 IS NULL separately because in SQL a null compared with <> is not
    // true; without that test, rows with no VAL2 would be left out of the update.
    db::Statement st(baza, QStringLiteral("UPDATE JBSPRAWPLAN SET VAL2=:PUSTE, IVAL4=:IVAL4 WHERE ") + kWarunekSkladnikow);
    wiazPozycje(st, p).bind(QStringLiteral("PUSTE"), QString()).bind(QStringLiteral("IVAL4"), podtyp);
    st.execute();
    t.zatwierdz();
}

// The collective row is looked for only when podZbiorczym is true, and finding none falls through
// to the period settings. A PRZEKAZ of "1" is returned as "1"; a null, a blank or a missing
// settings row gives "-1".
QString FlagaPrzekazania(db::Database &baza, const PozycjaPlanu &p, bool podZbiorczym)
{
    if (podZbiorczym && PodajSumaryczne(baza, p) > 0)
        return QStringLiteral("0");
    const QVariant v = db::scalar(baza, QStringLiteral("SELECT PRZEKAZ FROM JBS_TYPOKR WHERE OKRES=? AND OKRES2=? AND TYPSPR=?"),
                                  {p.KWARTAL, p.OKRES2, p.TYPSPR});
    const QString flaga = v.isValid() ? tekst(v) : QString();
    return flaga.isEmpty() ? QStringLiteral("-1") : flaga;
}

// The flag is worked out once and written to the registry rows of all the components, so they
// agree. It depends on whether the collective row exists at this moment, so that row has to be
// added or removed before the call.
QString UstawPrzekazywanie(db::Database &baza, const PozycjaPlanu &p, bool podZbiorczym)
{
    TransakcjaSprawozdan t(&baza);
    const QString flaga = FlagaPrzekazania(baza, p, podZbiorczym);
    // The registry has no unit or period in this condition; the subquery narrows it to the PODTYP
    // numbers of the key's non-collective rows. :TYPSPR stands in both the outer and the inner
    // condition and is bound once by name.
    db::Statement st(baza, QStringLiteral("UPDATE JBSPRAWAKT SET PRZEKAZ=:PRZEKAZ WHERE TYPSPR=:TYPSPR AND PODTYP IN "
                                          "(SELECT PODTYP FROM JBSPRAWPLAN WHERE ")
                               + kWarunekSkladnikow + QLatin1Char(')'));
    wiazPozycje(st, p).bind(QStringLiteral("PRZEKAZ"), flaga);
    st.execute();
    t.zatwierdz();
    return flaga;
}

// The three statements are built once and bound again for each number. A number with no plan row
// is skipped without an error, so one listed twice is simply passed over the second time. An
// exception on any number leaves before zatwierdz, and the earlier removals are not kept either.
void UsunPozycje(db::Database &baza, const QList<int> &podtypy, bool wierszeRb33)
{
    TransakcjaSprawozdan t(&baza);
    NaglowkiSprawozdan naglowki(baza);
    db::Statement pozycja(baza, QStringLiteral("SELECT TYPSPR, ID_JB, ID_JST, ROK, KWARTAL, VAL1, DZIAL, ROZDZIAL "
                                               "FROM JBSPRAWPLAN WHERE PODTYP=:PODTYP"));
    db::Statement rb33(baza, QStringLiteral("DELETE FROM JBRB33 WHERE ID_JB=:IDJB AND ID_JST=:IDJST AND ROK=:ROK AND "
                                            "KWARTAL=:OKRES AND RODZ=:RODZ AND DZIAL=:DZIAL AND ROZDZIAL=:ROZDZIAL"));
    db::Statement usun(baza, QStringLiteral("DELETE FROM JBSPRAWPLAN WHERE PODTYP=:PODTYP"));
    for (int podtyp : podtypy) {
        pozycja.bind(QStringLiteral("PODTYP"), podtyp).exec();
        if (!pozycja.next())
            continue;
        // The type and the key columns are copied out before the cursor is reset, because the
        // deletions below still need them after the row can no longer be read.
        const QString typ = tekst(pozycja.value(QStringLiteral("TYPSPR")));
        const QVariantList w = {pozycja.value(QStringLiteral("ID_JB")),   pozycja.value(QStringLiteral("ID_JST")),
                                pozycja.value(QStringLiteral("ROK")),     pozycja.value(QStringLiteral("KWARTAL")),
                                pozycja.value(QStringLiteral("VAL1")),    pozycja.value(QStringLiteral("DZIAL")),
                                pozycja.value(QStringLiteral("ROZDZIAL"))};
        pozycja.reset();
        // The reports go before their plan row, while the type read from that row is at hand; the
        // plan row is deleted last.
        naglowki.usunSprawozdaniaPozycji(podtyp, typ);
        // A database without the JBRB33 table is accepted: the Rb-33 rows are then skipped and the
        // position is still removed.
        if (wierszeRb33 && baza.tableExists(QStringLiteral("JBRB33"))) {
            rb33.bind(QStringLiteral("IDJB"), w.at(0))
                .bind(QStringLiteral("IDJST"), w.at(1))
                .bind(QStringLiteral("ROK"), w.at(2))
                .bind(QStringLiteral("OKRES"), w.at(3))
                .bind(QStringLiteral("RODZ"), w.at(4))
                .bind(QStringLiteral("DZIAL"), w.at(5))
                .bind(QStringLiteral("ROZDZIAL"), w.at(6));
            // These rows are matched by unit, period, symbol, chapter and section, not by PODTYP,
            // so another position with the same values would lose its Rb-33 rows as well.
            rb33.execute();
        }
        usun.bind(QStringLiteral("PODTYP"), podtyp).execute();
    }
    t.zatwierdz();
}

// Here p.ID_JB is the group itself, used both as ID_GRUPY to find the members and as the ID_JB of
// the new rows. Running it again adds only what is still absent, since positions the group already
// holds are filtered out by the query.
int GenerujZbiorcze(db::Database &baza, const PozycjaPlanu &p, const QVariantMap &kody)
{
    const bool rb50 = p.TYPSPR == QLatin1String("RB50");
    // The members' positions the group does not hold yet by type, chapter,
    // section and symbol; the members' collective rows only for Rb-50.
    const QString bezZbiorczych = rb50 ? QString() : QStringLiteral(" AND COALESCE(P.IVAL4, 0) >= 0");
    // COALESCE makes a null chapter, section or symbol equal to an empty one; a plain = would
    // never match nulls and the position would be added again at each run. Outside Rb-50 the
    // group's own collective row (IVAL4 -1) does not count as a position already held, just as the
    // members' collective rows are not taken.
    db::Statement zrodlo(
        baza, QStringLiteral("SELECT DISTINCT P.TYPSPR, P.DZIAL, P.ROZDZIAL, P.VAL1, P.VAL2, P.VAL3 FROM JBSPRAWPLAN P "
                             "WHERE P.ROK=:ROK AND P.KWARTAL=:KWARTAL AND P.ID_JST=:ID_JST AND P.TYPSPR=:TYPSPR")
                  + bezZbiorczych
                  + QStringLiteral(" AND P.ID_JB IN (SELECT G.ID_JB FROM JBGRUPS G WHERE G.ID_GRUPY=:GRUPA AND G.ROK=:ROK "
                                   "AND G.OKRES=:KWARTAL) AND NOT EXISTS (SELECT 1 FROM JBSPRAWPLAN S WHERE S.ID_JB=:GRUPA "
                                   "AND S.ROK=:ROK AND S.KWARTAL=:KWARTAL AND S.ID_JST=:ID_JST AND S.TYPSPR=P.TYPSPR")
                  + (rb50 ? QString() : QStringLiteral(" AND COALESCE(S.IVAL4, 0) >= 0"))
                  + QStringLiteral(" AND COALESCE(S.DZIAL, '')=COALESCE(P.DZIAL, '') AND COALESCE(S.ROZDZIAL, '')="
                                   "COALESCE(P.ROZDZIAL, '') AND COALESCE(S.VAL1, '')=COALESCE(P.VAL1, '')) "
                                   "ORDER BY P.DZIAL, P.ROZDZIAL, P.VAL1, P.VAL2"));
    zrodlo.bind(QStringLiteral("ROK"), p.ROK)
        .bind(QStringLiteral("KWARTAL"), p.KWARTAL)
        .bind(QStringLiteral("ID_JST"), p.ID_JST)
        .bind(QStringLiteral("TYPSPR"), p.TYPSPR)
        .bind(QStringLiteral("GRUPA"), p.ID_JB);
    zrodlo.exec();
    QVector<db::FieldDef> kolumny;
    // All source rows are fetched before the first insert, so the NOT EXISTS test is not affected
    // by rows this same run adds to the table it reads.
    const auto wiersze = zrodlo.rows(&kolumny);
    // Finds a column's place by name, ignoring case, so the copying does not depend on the order
    // of the SELECT list. An absent column raises before the transaction is opened.
    auto indeks = [&](const QString &nazwa) {
        for (int i = 0; i < kolumny.size(); ++i)
            if (kolumny.at(i).name.compare(nazwa, Qt::CaseInsensitive) == 0)
                return i;
        throw EDatabaseError(QStringLiteral("Brak kolumny %1 w wykazie sprawozdań.").arg(nazwa));
    };
    // The order matters further down: places 0 to 2 form the duplicate key and place 3 is VAL2,
    // which decides IVAL4.
    const QStringList kopiowane = {QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("VAL1"),
                                   QStringLiteral("VAL2"), QStringLiteral("VAL3")};
    QList<int> indeksy;
    for (const QString &k : kopiowane)
        indeksy << indeks(k);

    TransakcjaSprawozdan t(&baza);
    db::Statement wstaw(baza, QStringLiteral("INSERT INTO JBSPRAWPLAN (ID_JB, ID_JST, REGON, REGON_2, WK, PK, GK, GT, PT, ROK, "
                                             "KWARTAL, OKRES2, TYPSPR, DZIAL, ROZDZIAL, VAL1, VAL2, VAL3, IVAL4) VALUES "
                                             "(:ID_JB, :ID_JST, :REGON, :REGON_2, :WK, :PK, :GK, :GT, :PT, :ROK, :KWARTAL, "
                                             ":OKRES2, :TYPSPR, :DZIAL, :ROZDZIAL, :VAL1, :VAL2, :VAL3, :IVAL4)"));
    // Two members' rows of one position (differing in the rest) give one.
    QSet<QString> dodane;
    int ile = 0;
    for (const QVector<QVariant> &w : wiersze) {
        // DISTINCT works on all the selected columns, so rows that differ only in VAL2 or VAL3
        // both arrive here. Chapter 801, section 80101 and symbol 0970 give the key
        // "801|80101|0970"; the first such row is inserted and the next is skipped. As the rows
        // are sorted by VAL2 within a position, the one with the first VAL2 in that order is kept.
        const QString klucz = tekst(w.at(indeksy.at(0))) + QLatin1Char('|') + tekst(w.at(indeksy.at(1))) + QLatin1Char('|')
            + tekst(w.at(indeksy.at(2)));
        if (dodane.contains(klucz))
            continue;
        dodane.insert(klucz);
        wstaw.bind(QStringLiteral("ID_JB"), p.ID_JB)
            .bind(QStringLiteral("ID_JST"), p.ID_JST)
            .bind(QStringLiteral("ROK"), p.ROK)
            .bind(QStringLiteral("KWARTAL"), p.KWARTAL)
            .bind(QStringLiteral("OKRES2"), 0)
            .bind(QStringLiteral("TYPSPR"), p.TYPSPR);
        // A code absent from `kody` is bound as an invalid QVariant, not reported as an error, so
        // the caller has to fill in all seven.
        for (const char *k : {"REGON", "REGON_2", "WK", "PK", "GK", "GT", "PT"})
            wstaw.bind(QLatin1String(k), kody.value(QLatin1String(k)));
        for (int i = 0; i < kopiowane.size(); ++i)
            wstaw.bind(kopiowane.at(i), w.at(indeksy.at(i)));
        // A collective row stays one (VAL2 "Zbiorcze" goes with IVAL4 -1).
        wstaw.bind(QStringLiteral("IVAL4"), tekst(w.at(indeksy.at(3))) == Zbiorcze ? -1 : 0);
        wstaw.execute();
        ++ile;
    }
    t.zatwierdz();
    return ile;
}

} // namespace PlanSprawozdan

// ---- the module --------------------------------------------------------------------------------------

namespace {

// A QPointer turns null by itself when the module is destroyed, also when the application object
// that owns it deletes it, so dtmSprawPlanJB() does not return a dangling pointer.
QPointer<TdtmSprawPlanJB> s_modul;

// Turns the session pointer into a reference, or raises. It runs in the constructor's initialiser
// list, because m_sesja is a reference and must be bound before the body uses it.
TdtmMainJB &sesja(const KontekstSesji &k)
{
    TdtmMainJB *m = k.Glowny();
    if (!m)
        throw EDatabaseError(QStringLiteral("Brak sesji programu."));
    return *m;
}

} // namespace

// Builds the queries, attaches calculated fields and handlers, and only then opens everything, so
// that the handlers are in place for the first rows read. A failing open raises out of the
// constructor, and DtmSprawPlanJBUtworz turns that into a message and false.
TdtmSprawPlanJB::TdtmSprawPlanJB(const KontekstSesji &kontekst, QObject *owner)
    : ui::DataModule(owner), m_kontekst(kontekst), m_sesja(sesja(kontekst))
{
    setObjectName(QStringLiteral("dtmSprawPlanJB"));
    tblJBSprawPlanRb30 = widok("tblJBSprawPlanRb30", QStringLiteral("'RB30', 'RB31', 'RB32', 'RB33', 'RB34'"));
    tblJBSprawPlanRb50 = widok("tblJBSprawPlanRb50", QStringLiteral("'RB50', 'RBZZ', 'ZN'"));
    tblJBSprawPlanRbBP = widok("tblJBSprawPlanRbBP", QStringLiteral("'PRBN', 'PRBZ'"));
    srcSprawplanRb30 = new db::DataSource(this, tblJBSprawPlanRb30);
    srcSprawplanRb30->setObjectName(QStringLiteral("srcSprawplanRb30"));
    srcSprawplanRb50 = new db::DataSource(this, tblJBSprawPlanRb50);
    srcSprawplanRb50->setObjectName(QStringLiteral("srcSprawplanRb50"));
    srcSprawplanRbBP = new db::DataSource(this, tblJBSprawPlanRbBP);
    srcSprawplanRbBP->setObjectName(QStringLiteral("srcSprawplanRbBP"));

    tblS_CzesciBudz = slownik("tblS_CzesciBudz", QStringLiteral("SELECT * FROM S_CZESCIB ORDER BY CZESCBUDZET, CZB_ID"));
    tblS_CzesciBudz->addField(QStringLiteral("NAZWAF"), db::FieldType::String, 128, db::FieldKind::Calculated);
    // The joined text is cut to 128 characters, the size the field was declared with.
    tblS_CzesciBudz->onCalcFields = [](db::DataSet &ds) {
        ds.fieldByName(QStringLiteral("NAZWAF"))
            .setValue((ds.fieldByName(QStringLiteral("CZESCBUDZET")).asString().trimmed() + QLatin1Char(' ')
                       + ds.fieldByName(QStringLiteral("NAZWA")).asString().trimmed())
                          .left(128));
    };
    // A second query on the same dictionary serves the name lookups. locate moves the current row
    // of the query it is called on, so searching here leaves the position in tblS_CzesciBudz
    // alone.
    tbl_CzescBudzetNazwa = slownik("tbl_CzescBudzetNazwa", QStringLiteral("SELECT * FROM S_CZESCIB ORDER BY CZB_ID"));
    tblS_GrupyJedn = slownik("tblS_GrupyJedn", QStringLiteral("SELECT * FROM S_DDP ORDER BY PT"));
    tblS_GrupyJedn->addField(QStringLiteral("PTNazwa"), db::FieldType::String, 180, db::FieldKind::Calculated);
    tblS_GrupyJedn->onCalcFields = [](db::DataSet &ds) {
        ds.fieldByName(QStringLiteral("PTNazwa"))
            .setValue(ds.fieldByName(QStringLiteral("PT")).asString().trimmed() + QStringLiteral(" - ")
                      + ds.fieldByName(QStringLiteral("NAZWA")).asString().trimmed());
    };
    tbl_GrupyJednNazwa = slownik("tbl_GrupyJednNazwa", QStringLiteral("SELECT * FROM S_DDP ORDER BY PT"));
    rxqrRb3xSymb = slownik("rxqrRb3xSymb", QStringLiteral("SELECT * FROM S_RB3XSYMB WHERE TYPSPR=:TYPSPR ORDER BY SYMBOL"));
    // The parameter has to be set before the query is opened at the end of the constructor.
    rxqrRb3xSymb->paramByName(QStringLiteral("TYPSPR")).setAsString(QStringLiteral("RB33"));

    // The names of the budget parts and groups the rows name.
    tblJBSprawPlanRb50->addField(QStringLiteral("CZBNazwa"), db::FieldType::String, 252, db::FieldKind::Calculated);
    // VAL3 holds a CZB_ID as text: "12" is looked up as 12, while "12a" is not a number and counts
    // as a missing entry. The name is cleared first, so an empty VAL3 or a failed lookup leaves it
    // null.
    tblJBSprawPlanRb50->onCalcFields = [this](db::DataSet &ds) {
        db::Field &nazwa = ds.fieldByName(QStringLiteral("CZBNazwa"));
        nazwa.clear();
        const QString val3 = ds.fieldByName(QStringLiteral("VAL3")).asString().trimmed();
        if (val3.isEmpty())
            return;
        bool liczba = false;
        const int id = val3.toInt(&liczba);
        if (liczba && tbl_CzescBudzetNazwa->active() && tbl_CzescBudzetNazwa->locate(QStringLiteral("CZB_ID"), id))
            nazwa.setValue(tbl_CzescBudzetNazwa->fieldByName(QStringLiteral("NAZWA")).asString());
        else if (!m_brakujace.contains(QStringLiteral("CZB|") + val3)) {
            // The entry is recorded before the message is shown, so a recalculation while the
            // message is up does not raise a second one. The "CZB|" prefix keeps these apart from
            // the unit groups, which share the set: value 5 can be reported once for each
            // dictionary.
            m_brakujace.insert(QStringLiteral("CZB|") + val3);
            ZDutils::KomunikatX(QStringLiteral("Błąd słownika części budżetowych"), ZDutils::KomunikatFlaga::Blad);
        }
    };
    tblJBSprawPlanRbBP->addField(QStringLiteral("PTNazwa"), db::FieldType::String, 180, db::FieldKind::Calculated);
    // Works like the budget-part lookup, but VAL1 is compared as text with PT, so no conversion to
    // a number is needed.
    tblJBSprawPlanRbBP->onCalcFields = [this](db::DataSet &ds) {
        db::Field &nazwa = ds.fieldByName(QStringLiteral("PTNazwa"));
        nazwa.clear();
        const QString pt = ds.fieldByName(QStringLiteral("VAL1")).asString().trimmed();
        if (pt.isEmpty())
            return;
        if (tbl_GrupyJednNazwa->active() && tbl_GrupyJednNazwa->locate(QStringLiteral("PT"), pt))
            nazwa.setValue(tbl_GrupyJednNazwa->fieldByName(QStringLiteral("NAZWA")).asString());
        else if (!m_brakujace.contains(QStringLiteral("PT|") + pt)) {
            // Told once per missing entry, not at every repaint of the row.
            m_brakujace.insert(QStringLiteral("PT|") + pt);
            ZDutils::KomunikatX(QStringLiteral("Błąd słownika grup jednostek: brak grupy \"%1\".").arg(pt),
                                ZDutils::KomunikatFlaga::Blad);
        }
    };
    // A refused post keeps the row in edit, so that the user changes it or cancels.
    tblJBSprawPlanRb30->onPostError = [](db::DataSet &, const std::exception &, db::DataAction &akcja) {
        ZDutils::KomunikatX(BladZapisuRb3x(), ZDutils::KomunikatFlaga::Blad);
        akcja = db::DataAction::Abort;
    };
    for (db::Query *q : {tblJBSprawPlanRb50, tblJBSprawPlanRbBP})
        q->onPostError = [](db::DataSet &, const std::exception &, db::DataAction &akcja) {
            ZDutils::KomunikatX(BladZapisu(), ZDutils::KomunikatFlaga::Blad);
            akcja = db::DataAction::Abort;
        };

    // The dictionaries have to be open before the views. The views' calculated names search them,
    // and a dictionary that is not active is treated like a missing entry, which would bring up
    // error messages for good rows.
    for (db::Query *q : {tbl_CzescBudzetNazwa, tblS_CzesciBudz, tbl_GrupyJednNazwa, tblS_GrupyJedn, rxqrRb3xSymb})
        q->open();
    for (db::Query *q : {tblJBSprawPlanRb30, tblJBSprawPlanRb50, tblJBSprawPlanRbBP})
        q->open();
}

// The handlers capture `this` and use its members, which are destroyed before the base class
// releases the child queries. They are therefore removed here, and the views are detached from the
// session's master source, which belongs to the session module.
TdtmSprawPlanJB::~TdtmSprawPlanJB()
{
    for (db::Query *q : {tblJBSprawPlanRb30, tblJBSprawPlanRb50, tblJBSprawPlanRbBP}) {
        q->onCalcFields = nullptr;
        q->onNewRecord = nullptr;
        q->setMasterSource(nullptr);
    }
}

db::Database &TdtmSprawPlanJB::Baza() const
{
    return *m_sesja.DB_JB;
}

// `typy` is pasted into the IN list as SQL text, so it must be a ready list of quoted literals
// such as 'PRBN', 'PRBZ'. The SQL, key and master have to be set before the caller opens the
// query.
db::Query *TdtmSprawPlanJB::widok(const char *nazwa, const QString &typy)
{
    auto *q = new db::Query(this, m_sesja.DB_JB.get());
    q->setObjectName(QLatin1String(nazwa));
    // The unit and period come from the session record (master fields of the same names).
    q->setSql(QStringLiteral("SELECT * FROM JBSPRAWPLAN WHERE ID_JST=:ID_JST AND ID_JB=:ID_JB AND ROK=:ROK AND KWARTAL=:OKRES "
                             "AND TYPSPR IN (%1) ORDER BY ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, VAL1, DZIAL, ROZDZIAL, VAL2")
                  .arg(typy));
    // The view is editable: changes go to JBSPRAWPLAN, with PODTYP identifying the row.
    q->setRequestLive(true);
    q->setUpdateTable(QStringLiteral("JBSPRAWPLAN"));
    q->setKeyFields(QStringLiteral("PODTYP"));
    q->setMasterSource(m_sesja.srcMemMain);
    q->afterOpen = [this](db::DataSet &ds) { m_sesja.ZablokujPoleGeneratora(ds); };
    q->onNewRecord = [this](db::DataSet &ds) { ustawNowyWiersz(ds); };
    return q;
}

db::Query *TdtmSprawPlanJB::slownik(const char *nazwa, const QString &sql)
{
    auto *q = new db::Query(this, m_sesja.DB_JB.get());
    q->setObjectName(QLatin1String(nazwa));
    q->setSql(sql);
    q->afterOpen = [this](db::DataSet &ds) { m_sesja.ZablokujPoleGeneratora(ds); };
    return q;
}

// Fills the columns the view filters on, so that a new row still belongs to the view after a
// refresh. The session's OKRES goes into KWARTAL, as the two tables name the period differently.
// TYPSPR is left to whoever adds the row.
void TdtmSprawPlanJB::ustawNowyWiersz(db::DataSet &ds)
{
    const db::MemTable &m = *m_sesja.MemMain;
    ds.fieldByName(QStringLiteral("ID_JST")).setValue(m.fieldByName(QStringLiteral("ID_JST")).value());
    ds.fieldByName(QStringLiteral("ID_JB")).setValue(m.fieldByName(QStringLiteral("ID_JB")).value());
    ds.fieldByName(QStringLiteral("ROK")).setValue(m.fieldByName(QStringLiteral("ROK")).value());
    ds.fieldByName(QStringLiteral("KWARTAL")).setValue(m.fieldByName(QStringLiteral("OKRES")).value());
    ds.fieldByName(QStringLiteral("OKRES2")).setValue(0);
}

// The current row is used only if it has a ROK; a row without one is treated like an empty view.
// From the session record the period is read from OKRES and OKRES2 becomes 0, so an OKRES of "2"
// gives KWARTAL "2". The type is the caller's, not that of the row.
PlanSprawozdan::PozycjaPlanu TdtmSprawPlanJB::Pozycja(const QString &typ) const
{
    PlanSprawozdan::PozycjaPlanu p;
    const db::DataSet &w = *tblJBSprawPlanRb30;
    const bool zWiersza = w.active() && !w.isEmpty() && !w.fieldByName(QStringLiteral("ROK")).isNull();
    const db::DataSet &z = zWiersza ? w : static_cast<const db::DataSet &>(*m_sesja.MemMain);
    p.ID_JST = z.fieldByName(QStringLiteral("ID_JST")).asInteger();
    p.ID_JB = z.fieldByName(QStringLiteral("ID_JB")).asInteger();
    p.ROK = z.fieldByName(QStringLiteral("ROK")).asString().trimmed();
    p.KWARTAL = z.fieldByName(zWiersza ? QStringLiteral("KWARTAL") : QStringLiteral("OKRES")).asString().trimmed();
    p.OKRES2 = zWiersza ? z.fieldByName(QStringLiteral("OKRES2")).asInteger() : 0;
    p.TYPSPR = typ;
    return p;
}

bool TdtmSprawPlanJB::JestSumaryczne(const QString &typ, bool zKomunikatem)
{
    const bool jest = PlanSprawozdan::PodajSumaryczne(Baza(), Pozycja(typ)) > 0;
    if (jest && zKomunikatem)
        ZDutils::KomunikatX(QStringLiteral("UWAGA! Może być tylko jedno sprawozdanie sumaryczne"), ZDutils::KomunikatFlaga::Blad);
    return jest;
}

int TdtmSprawPlanJB::PodajSumaryczne(const QString &typ)
{
    return PlanSprawozdan::PodajSumaryczne(Baza(), Pozycja(typ));
}

// The type comes from the current row of the Rb-3x view, so the view has to be open and on a row
// of the wanted type. The view is not read again here; the new VAL2 and IVAL4 appear after
// Odswiez.
void TdtmSprawPlanJB::PowiazSkladniki(int podtyp)
{
    const QString typ = tblJBSprawPlanRb30->fieldByName(QStringLiteral("TYPSPR")).asString().trimmed();
    PlanSprawozdan::PowiazSkladniki(Baza(), Pozycja(typ), podtyp);
}

// Takes the type from the current Rb-3x row, like PowiazSkladniki. Only the registry is written,
// so the views need no refresh.
void TdtmSprawPlanJB::UstawPrzekazywanie(bool podZbiorczym)
{
    const QString typ = tblJBSprawPlanRb30->fieldByName(QStringLiteral("TYPSPR")).asString().trimmed();
    PlanSprawozdan::UstawPrzekazywanie(Baza(), Pozycja(typ), podZbiorczym);
}

// The key is taken from the session record and not through Pozycja, because the target is the
// group chosen in the session, whatever row is current. If the generation raises, the refresh is
// not reached.
int TdtmSprawPlanJB::GenerujZbiorcze(const QString &typ)
{
    const db::MemTable &m = *m_sesja.MemMain;
    PlanSprawozdan::PozycjaPlanu p;
    p.ID_JST = m.fieldByName(QStringLiteral("ID_JST")).asInteger();
    p.ID_JB = m.fieldByName(QStringLiteral("ID_JB")).asInteger();
    p.ROK = m.fieldByName(QStringLiteral("ROK")).asString().trimmed();
    p.KWARTAL = m.fieldByName(QStringLiteral("OKRES")).asString().trimmed();
    p.TYPSPR = typ;
    QVariantMap kody;
    for (const char *k : {"REGON", "REGON_2", "WK", "PK", "GK", "GT", "PT"})
        kody.insert(QLatin1String(k), m.fieldByName(QLatin1String(k)).value());
    const int ile = PlanSprawozdan::GenerujZbiorcze(Baza(), p, kody);
    tblJBSprawPlanRb30->refresh();
    tblJBSprawPlanRb50->refresh();
    return ile;
}

// With nothing to delete it returns quietly. For a collective row 40 with components 41 and 42,
// the components first get IVAL4 0, then row 40 is removed with its reports, and finally the
// registry flags of 41 and 42 are taken from the period settings.
void TdtmSprawPlanJB::UsunBiezaca(db::Query &widok)
{
    if (!widok.active() || widok.isEmpty())
        return;
    const int podtyp = widok.fieldByName(QStringLiteral("PODTYP")).asInteger();
    const bool zbiorcze = widok.fieldByName(QStringLiteral("VAL2")).asString().trimmed() == PlanSprawozdan::Zbiorcze;
    db::Database &b = Baza();
    {
        // The outer transaction makes the steps one unit: the routines called below join it, so a
        // failure in the last one also undoes the release and the removal. The block closes it
        // before Odswiez reads the views.
        TransakcjaSprawozdan t(&b);
        if (zbiorcze) {
            const PlanSprawozdan::PozycjaPlanu p = Pozycja(widok.fieldByName(QStringLiteral("TYPSPR")).asString().trimmed());
            PlanSprawozdan::PowiazSkladniki(b, p, 0);
            PlanSprawozdan::UsunPozycje(b, {podtyp});
            PlanSprawozdan::UstawPrzekazywanie(b, p, false);
        } else {
            PlanSprawozdan::UsunPozycje(b, {podtyp});
        }
        t.zatwierdz();
    }
    Odswiez();
}

void TdtmSprawPlanJB::UsunPozycje(const QList<int> &podtypy, bool wierszeRb33)
{
    PlanSprawozdan::UsunPozycje(Baza(), podtypy, wierszeRb33);
    Odswiez();
}

// The summary position is recognised by chapter "0" of type RB34. False means either that it
// already exists or that the new row was refused, and only the second case shows a message.
bool TdtmSprawPlanJB::UtworzSumaryczneRb34()
{
    db::Query &w = *tblJBSprawPlanRb30;
    const PlanSprawozdan::PozycjaPlanu p = Pozycja(QStringLiteral("RB34"));
    const QVariant jest = db::scalar(Baza(),
                                     QStringLiteral("SELECT COUNT(*) FROM JBSPRAWPLAN WHERE ID_JST=? AND ID_JB=? AND ROK=? AND "
                                                    "KWARTAL=? AND TYPSPR=? AND DZIAL=?"),
                                     {p.ID_JST, p.ID_JB, p.ROK, p.KWARTAL, QStringLiteral("RB34"), QStringLiteral("0")});
    if (jest.toInt() > 0)
        return false;
    const db::MemTable &m = *m_sesja.MemMain;
    w.append();
    // ROK and KWARTAL are not in this list because append has already run ustawNowyWiersz, which
    // sets them.
    for (const char *k : {"ID_JST", "WK", "PK", "GK", "GT", "PT", "REGON", "ID_JB"})
        w.fieldByName(QLatin1String(k)).setValue(m.fieldByName(QLatin1String(k)).value());
    w.fieldByName(QStringLiteral("OKRES2")).setValue(0);
    w.fieldByName(QStringLiteral("TYPSPR")).setValue(QStringLiteral("RB34"));
    for (const char *k : {"VAL1", "DZIAL", "ROZDZIAL"})
        w.fieldByName(QLatin1String(k)).setValue(QStringLiteral("0"));
    w.fieldByName(QStringLiteral("IVAL4")).setValue(0);
    w.post();
    // A refused post does not raise here: the view's onPostError shows the message and leaves the
    // row in edit. That state is the sign of failure, and the cancel drops the unfinished row so
    // that the view is not left editing.
    if (w.isEditing()) {
        w.cancel();
        return false;
    }
    return true;
}

// Views that are not open are skipped, so a refresh does not open them.
void TdtmSprawPlanJB::Odswiez()
{
    for (db::Query *q : {tblJBSprawPlanRb30, tblJBSprawPlanRb50, tblJBSprawPlanRbBP})
        if (q->active())
            q->refresh();
}

QString TdtmSprawPlanJB::BladZapisuRb3x()
{
    return QStringLiteral("Niepowodzenie przy zapisie do tabel bazy planów sprawozdań! Prawdopodobnie powtórzenie wartości "
                          "Symbol, Dział, Rozdział lub konflikt pracy w sieci! Zmień wartości w odpowiednich polach lub kliknij "
                          "przycisk \"Anuluj zmianę\".");
}

QString TdtmSprawPlanJB::BladZapisu()
{
    return QStringLiteral("Niepowodzenie przy zapisie do tabel bazy planów sprawozdań! Zmień wartości w odpowiednich polach "
                          "lub kliknij przycisk \"Anuluj zmianę\".");
}

namespace dmSprawPlanJB {

TdtmSprawPlanJB *dtmSprawPlanJB()
{
    return s_modul.data();
}

// The old module is deleted before the new one is built, so after a failure there is none at all,
// not the previous one. Pointers to the old module or its queries are invalid after this call. The
// application object becomes the owner and frees the module if DtmSprawPlanJBZwolnij is not
// called.
bool DtmSprawPlanJBUtworz(const KontekstSesji &kontekst)
{
    const ui::BusyCursor kursor;
    try {
        delete s_modul.data();
        s_modul = new TdtmSprawPlanJB(kontekst, QCoreApplication::instance());
        return true;
    } catch (const std::exception &) {
        ZDutils::KomunikatX(QStringLiteral("Niepowodzenie przy dostępie do tabel bazy planów sprawozdań!"), ZDutils::KomunikatFlaga::Blad);
        return false;
    }
}

// Calling it with no module is allowed: deleting a null pointer does nothing and the result is
// true.
bool DtmSprawPlanJBZwolnij()
{
    try {
        delete s_modul.data();
        s_modul.clear();
        return true;
    } catch (const std::exception &) {
        ZDutils::KomunikatX(QStringLiteral("Niepowodzenie przy zwalnianiu zasobów modułu planu sprawozdań"), ZDutils::KomunikatFlaga::Blad);
        return false;
    }
}

} // namespace dmSprawPlanJB
