/*
 * Moves the signatories, parameters, remarks and electronic signatures of one report version
 * between the database and tables the caller owns. A load empties the memory table, builds its
 * SELECT through m_tryb and copies the rows in; loading signatories may also store a first row. A
 * save names the report tables directly and runs in a TransakcjaSprawozdan that has to reach
 * zatwierdz(). Parameters and remarks are saved by deleting the version's rows and inserting the
 * records again, signatories by updating or adding one row. Parameters and remarks are loaded by
 * column position, so their layouts must follow the stored order.
 */
#include "reports/framework/DodatkiSprawozdania.h"

#include "core/uTypySpr.h"
#include "reports/framework/NaglowkiSprawozdan.h"

#include "reports/framework/RodzajeTypow.h"
#include "reports/framework/SqlSprawozdan.h"
#include "reports/framework/TransakcjaSprawozdan.h"
#include "reports/framework/WylaczoneKontrolki.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Statement.h"

using namespace SqlSprawozdan;

namespace {

// Empties a memory table (opening it first), dropping a pending edit.
void oproznij(db::MemTable &mem)
{
    if (!mem.active())
        mem.open();
    // Cancelled rather than posted, because the record being typed is about to be removed with all
    // the others.
    if (mem.isEditing())
        mem.cancel();
    mem.emptyTable();
}

// Signatories are kept for a version that is still open.
bool otwarta(const QDate &dataZak)
{
    // Zatwierdzona() takes a date before 1 January 1999 as no approval, so a null DATAZAK and
    // 1998-12-31 both leave the version open.
    return !NaglowkiSprawozdan::Zatwierdzona(dataZak);
}

} // namespace

// wczytajPodpisy() fills these fields by name and zapiszPodpisy() reads the two signatory fields
// by name, so a renamed field has to change in all three places.
QVector<db::FieldDef> DodatkiSprawozdania::PolaPodpisow()
{
    using FT = db::FieldType;
    return {{QStringLiteral("ID"), FT::Integer},
            {QStringLiteral("IDSPRAW"), FT::Integer},
            {QStringLiteral("PRZEWZARZ"), FT::String, 40},
            {QStringLiteral("SKARBNIK"), FT::String, 40}};
}

// wczytajParametry() copies up to five stored columns into these fields by index, so the order
// here must be the column order of JBSPRAWOZDPARAMS, key first.
QVector<db::FieldDef> DodatkiSprawozdania::PolaParametrow()
{
    using FT = db::FieldType;
    return {{QStringLiteral("IDSPRAWOZDPARAMS"), FT::Integer},
            {QStringLiteral("IDSPRAWOZD"), FT::Integer},
            {QStringLiteral("NAZWA"), FT::String, 60},
            {QStringLiteral("WARTOSC"), FT::String, 255},
            {QStringLiteral("OPIS"), FT::String, 255}};
}

// IDU divides this layout. The thirteen fields before it, IDSPRAW to TYPSPR, are filled anew from
// the key and JBOBS when zapiszUwagi() saves; IDU and the fifteen remark fields after it are taken
// from the record. A new remark field therefore belongs after IDU, at its stored position, since
// loading goes by position.
QVector<db::FieldDef> DodatkiSprawozdania::PolaUwag()
{
    using FT = db::FieldType;
    QVector<db::FieldDef> p;
    for (const char *n : {"IDSPRAW", "ID_JB", "ID_JST"})
        p.append({QString::fromLatin1(n), FT::Integer});
    p.append({QStringLiteral("REGON"), FT::String, 9});
    p.append({QStringLiteral("REGON_2"), FT::String, 5});
    for (const char *n : {"WK", "PK", "GK"})
        p.append({QString::fromLatin1(n), FT::String, 2});
    p.append({QStringLiteral("GT"), FT::String, 1});
    p.append({QStringLiteral("PT"), FT::String, 2});
    p.append({QStringLiteral("ROK"), FT::String, 4});
    p.append({QStringLiteral("KWARTAL"), FT::String, 1});
    p.append({QStringLiteral("TYPSPR"), FT::String, 4});
    p.append({QStringLiteral("IDU"), FT::Integer});
    // The stored column order: A1..A4, M1, F1..F4, then A5, F5, A6, F6, A7, F7.
    for (int i = 1; i <= 4; ++i)
        p.append({QStringLiteral("UwagiA%1").arg(i), FT::String, 255});
    p.append({QStringLiteral("UwagiM1"), FT::Memo});
    for (int i = 1; i <= 4; ++i)
        p.append({QStringLiteral("UwagiF%1").arg(i), FT::Float});
    for (int i = 5; i <= 7; ++i) {
        p.append({QStringLiteral("UwagiA%1").arg(i), FT::String, 255});
        p.append({QStringLiteral("UwagiF%1").arg(i), FT::Float});
    }
    return p;
}

// ---- signatories ------------------------------------------------------------------------------------

void DodatkiSprawozdania::wczytajPodpisy(int IDSPRAW, db::MemTable &podpisy, const PrawoZmiany &mozeZmienic)
{
    // The same list also serves the header query below, which has no :BUF_ID, so the binding has
    // to accept a name that the statement does not use.
    const Parametry id{{QStringLiteral("IDSPRAW"), IDSPRAW}, {QStringLiteral("BUF_ID"), m_tryb.bufId}};
    QVariantList zapisane;   // ID, IDSPRAW, PRZEWZARZ, SKARBNIK of the first stored row
    {
        // The reading statement ends with this block, so no cursor on JBSPRAWOZDPODPISY is left
        // open when a row is inserted into that table below.
        db::Statement st(m_baza, m_tryb.zapytanie(QStringLiteral("JBSPRAWOZDPODPISY"), QStringLiteral("IDSPRAW = :IDSPRAW")));
        wiaz(st, id);
        st.exec();
        if (st.next())
            for (const char *n : {"ID", "IDSPRAW", "PRZEWZARZ", "SKARBNIK"})
                zapisane << st.value(QString::fromLatin1(n));
        st.reset();
    }
    // Any stored row counts, even one whose two names are empty: signatories the user has cleared
    // are not filled in again from the unit at the next load.
    if (zapisane.isEmpty() && !m_tryb.bufor) {
        // A new, open report of a unit the user may edit takes the unit's
        // signatories of the last day of the report's period.
        const QVariantList h = pierwszyWiersz(
            m_baza, QStringLiteral("SELECT DATAZAK, ID_JB, ID_JST, ROK, OKRES, TYPSPR FROM JBSPRAWOZD WHERE IDSPRAW=:IDSPRAW"),
            id);
        // An unset mozeZmienic counts as a refusal and is tested before the call, because calling
        // an empty std::function throws. Column 5 is TYPSPR and column 1 is ID_JB.
        if (!h.isEmpty() && otwarta(h.at(0).toDate()) && mozeZmienic
            && mozeZmienic(h.at(5).toString(), h.at(1).toInt())) {
            const OkresSprawozdawczy okres(Rok{h.at(3).toString()}, KodOkresu{h.at(4).toString()});
            // A null DPOCZ or DKON leaves that end of the validity open, and both ends are
            // inclusive: for a period ending 31 March, a row valid from 1 January to 31 March
            // still matches. When several rows cover the day, the first by descending HISTORIA is
            // taken.
            const QVariantList dane = pierwszyWiersz(
                m_baza,
                QStringLiteral("SELECT PRZEWZARZ, SKARNIK FROM JBDOP WHERE ID_JST=:ID_JST AND ID_JB=:ID_JB AND (DPOCZ IS "
                               "NULL OR DPOCZ<=:DZIEN) AND (DKON IS NULL OR DKON>=:DZIEN) ORDER BY HISTORIA DESC"),
                {{QStringLiteral("ID_JST"), h.at(2)}, {QStringLiteral("ID_JB"), h.at(1)}, {QStringLiteral("DZIEN"), okres.koniec()}});
            if (!dane.isEmpty()) {
                TransakcjaSprawozdan t(&m_baza);
                db::Statement wstaw(m_baza, QStringLiteral("INSERT INTO JBSPRAWOZDPODPISY (IDSPRAW, PRZEWZARZ, SKARBNIK) "
                                                           "VALUES (:IDSPRAW, :PRZEWZARZ, :SKARBNIK)"));
                wstaw.returning({QStringLiteral("ID")}, QStringLiteral("JBSPRAWOZDPODPISY"));
                wstaw.bind(0, IDSPRAW).bind(1, dane.at(0)).bind(2, dane.at(1));
                wstaw.exec();
                // The same four values in the same order as a row read above, with the key the
                // storage gave, so the record is filled one way for found and newly stored
                // signatories.
                zapisane = {wstaw.generatedKey().value(0), IDSPRAW, dane.at(0), dane.at(1)};
                t.zatwierdz();
            }
        }
    }
    oproznij(podpisy);
    podpisy.append();
    if (!zapisane.isEmpty()) {
        int i = 0;
        for (const char *n : {"ID", "IDSPRAW", "PRZEWZARZ", "SKARBNIK"})
            podpisy.fieldByName(QString::fromLatin1(n)).setValue(zapisane.at(i++));
    }
    podpisy.post();
}

bool DodatkiSprawozdania::zapiszPodpisy(int IDSPRAW, db::MemTable &podpisy, const PrawoZmiany &mozeZmienic)
{
    if (!podpisy.active() || m_tryb.bufor)
        return false;
    const Parametry id{{QStringLiteral("IDSPRAW"), IDSPRAW}};
    const QVariantList h = pierwszyWiersz(
        m_baza, QStringLiteral("SELECT DATAZAK, TYPSPR, ID_JB FROM JBSPRAWOZD WHERE IDSPRAW = :IDSPRAW"), id);
    // Each refusal returns before the pending edit is posted and before the transaction starts, so
    // a refused save leaves the caller's record as it was, still being edited.
    if (h.isEmpty() || !otwarta(h.at(0).toDate()) || !mozeZmienic
        || !mozeZmienic(h.at(1).toString(), h.at(2).toInt()))
        return false;
    if (podpisy.isEditing())
        podpisy.post();
    // An open table without records saves null names: the stored row is overwritten with nulls, or
    // a row with nulls is added.
    const bool pusta = podpisy.isEmpty();
    auto wartosc = [&](const char *n) {
        return pusta ? QVariant() : podpisy.fieldByName(QString::fromLatin1(n)).value();
    };
    TransakcjaSprawozdan t(&m_baza);
    // Qualified because the lambda above hides the function of the same name. The ID found here
    // decides between changing the stored row and adding one.
    const QVariant jest =
        SqlSprawozdan::wartosc(m_baza, QStringLiteral("SELECT ID FROM JBSPRAWOZDPODPISY WHERE IDSPRAW = :IDSPRAW"), id);
    if (jest.isValid())
        wykonaj(m_baza, QStringLiteral("UPDATE JBSPRAWOZDPODPISY SET PRZEWZARZ=:PRZEWZARZ, SKARBNIK=:SKARBNIK WHERE ID=:ID"),
                {{QStringLiteral("PRZEWZARZ"), wartosc("PRZEWZARZ")},
                 {QStringLiteral("SKARBNIK"), wartosc("SKARBNIK")},
                 {QStringLiteral("ID"), jest}});
    else
        wykonaj(m_baza,
                QStringLiteral("INSERT INTO JBSPRAWOZDPODPISY (IDSPRAW, PRZEWZARZ, SKARBNIK) VALUES (:IDSPRAW, "
                               ":PRZEWZARZ, :SKARBNIK)"),
                id + Parametry{{QStringLiteral("PRZEWZARZ"), wartosc("PRZEWZARZ")},
                               {QStringLiteral("SKARBNIK"), wartosc("SKARBNIK")}});
    t.zatwierdz();
    return true;
}

// ---- parameters -----------------------------------------------------------------------------------------

void DodatkiSprawozdania::wczytajParametry(int IDSPRAW, const QString &typ, const QDate &koniecOkresu,
                                           db::MemTable &parametry)
{
    oproznij(parametry);
    WylaczoneKontrolki wk(parametry);
    db::Statement st(m_baza, m_tryb.zapytanie(QStringLiteral("JBSPRAWOZDPARAMS"), QStringLiteral("IDSPRAW=:IDSPRAW"),
                                              QStringLiteral("IDSPRAWOZDPARAMS")));
    wiaz(st, {{QStringLiteral("IDSPRAW"), IDSPRAW}, {QStringLiteral("BUF_ID"), m_tryb.bufId}});
    st.exec();
    QVector<db::FieldDef> kolumny;
    const auto wiersze = st.rows(&kolumny);
    bool jest = false;
    QString domyslna, opis;
    // Opis() can answer nullptr and a type can have no parametrStaly; domyslna then stays empty,
    // which switches off both the search for the default and its adding.
    if (const OpisTypuSprawozdania *o = TypySprawozdan::Opis(typ); o && o->parametrStaly) {
        const OpisTypuSprawozdania::ParametrStaly p = o->parametrStaly(koniecOkresu);
        domyslna = p.nazwa;
        opis = p.opis;
    }
    // The limit of five is the size of PolaParametrow(). A result of seven columns gives 5, so the
    // extra ones are left out; a result of four gives 4 and the last field stays unset.
    const int kolumn = std::min<int>(5, int(kolumny.size()));
    const int pNazwa = parametry.fieldByName(QStringLiteral("NAZWA")).index();
    for (const auto &w : wiersze) {
        parametry.append();
        for (int i = 0; i < kolumn; ++i)
            parametry.fields(i).setValue(w.at(i));
        // The name must match exactly, letter case included; a stored parameter under a slightly
        // different name does not keep the default from being added.
        if (!domyslna.isEmpty() && parametry.fields(pNazwa).asString() == domyslna)
            jest = true;
        parametry.post();
    }
    // The default is added in memory only, without a key and without WARTOSC. It reaches the
    // database when zapiszParametry() writes the records.
    if (!domyslna.isEmpty() && !jest) {
        parametry.append();
        parametry.fieldByName(QStringLiteral("IDSPRAWOZD")).setValue(IDSPRAW);
        parametry.fields(pNazwa).setValue(domyslna);
        parametry.fieldByName(QStringLiteral("OPIS")).setValue(opis);
        parametry.post();
    }
    parametry.first();
}

void DodatkiSprawozdania::zapiszParametry(int IDSPRAW, db::MemTable &parametry)
{
    TransakcjaSprawozdan t(&m_baza);
    if (parametry.isEditing())
        parametry.post();
    // The stored parameters are deleted before the table is looked at, so a closed or empty
    // parametry leaves the version with none. This differs from zapiszUwagi(), where an empty
    // table changes nothing.
    wykonaj(m_baza, QStringLiteral("DELETE FROM JBSPRAWOZDPARAMS WHERE IDSPRAW=:IDSPRAW"),
            {{QStringLiteral("IDSPRAW"), IDSPRAW}});
    if (parametry.active()) {
        const int pNazwa = parametry.fieldByName(QStringLiteral("NAZWA")).index();
        const int pWartosc = parametry.fieldByName(QStringLiteral("WARTOSC")).index();
        const int pOpis = parametry.fieldByName(QStringLiteral("OPIS")).index();
        // IDSPRAWOZDPARAMS is not among the columns, so the keys held in memory are not written
        // back and cannot be used to find the rows after a save.
        db::Statement wstaw(m_baza, QStringLiteral("INSERT INTO JBSPRAWOZDPARAMS (IDSPRAW,NAZWA,WARTOSC,OPIS) VALUES "
                                                   "(:IDSPRAW,:NAZWA,:WARTOSC,:OPIS)"));
        for (int r = 0; r < parametry.recordCount(); ++r) {
            wstaw.bind(0, IDSPRAW)
                .bind(1, parametry.rowValue(r, pNazwa))
                .bind(2, parametry.rowValue(r, pWartosc))
                .bind(3, parametry.rowValue(r, pOpis));
            wstaw.exec();
        }
    }
    t.zatwierdz();
}

// ---- remarks ----------------------------------------------------------------------------------------------

void DodatkiSprawozdania::wczytajUwagi(int IDSPRAW, db::MemTable &uwagi)
{
    oproznij(uwagi);
    WylaczoneKontrolki wk(uwagi);
    db::Statement st(m_baza, m_tryb.zapytanie(QStringLiteral("JBUWAGI"), QStringLiteral("IDSPRAW= :IDSPRAW"),
                                              QStringLiteral("IDU")));
    wiaz(st, {{QStringLiteral("IDSPRAW"), IDSPRAW}, {QStringLiteral("BUF_ID"), m_tryb.bufId}});
    st.exec();
    QVector<db::FieldDef> kolumny;
    auto wiersze = st.rows(&kolumny);
    // Field k takes column k + 1: the stored key comes first.
    const int pol = std::min(uwagi.fieldCount(), int(kolumny.size()) - 1);
    // With the 29 fields of PolaUwag() and a result of 31 columns, pol is min(29, 30) = 29: the
    // key goes first, then resize() cuts off the last column. With 26 columns pol is 25, and the
    // last four fields get no value from the query.
    for (QVector<QVariant> &w : wiersze) {
        w.remove(0);
        w.resize(pol);
    }
    uwagi.appendRows(std::move(wiersze));
}

void DodatkiSprawozdania::zapiszUwagi(int IDSPRAW, const KluczSprawozdania &klucz, db::MemTable &uwagi)
{
    if (uwagi.isEditing())
        uwagi.post();
    // No record in memory (none was loaded, nobody typed one): what is stored stays.
    if (!uwagi.active() || uwagi.isEmpty())
        return;
    TransakcjaSprawozdan t(&m_baza);
    // The unit's codes are those of the report's own period. If JBOBS has no such row, obs is
    // empty and obs.value(i) below yields an invalid QVariant for each of the seven codes instead
    // of failing.
    const QVariantList obs = pierwszyWiersz(m_baza,
                                            QStringLiteral("SELECT REGON,REGON_2,WK,PK,GK,GT,PT FROM JBOBS WHERE ROK=:ROK "
                                                           "AND OKRES=:OKRES AND OKRES2=:OKRES2 AND ID_JST=:ID_JST AND "
                                                           "ID_JB=:ID_JB"),
                                            kluczOkresu(klucz));
    // The deletion shares the transaction with the inserts below, so a record that fails to insert
    // does not cost the version its stored remarks.
    wykonaj(m_baza, QStringLiteral("DELETE FROM JBUWAGI WHERE IDSPRAW=:IDSPRAW"), {{QStringLiteral("IDSPRAW"), IDSPRAW}});
    {
        QVariantList glowa{IDSPRAW, klucz.ID_JB, klucz.ID_JST};
        for (int i = 0; i < 7; ++i)
            glowa << obs.value(i);
        // glowa has to follow the order of the first thirteen names in kolumny, because both are
        // matched by position: three identifiers, seven codes, then year, period and type. The
        // period code goes into the column KWARTAL.
        glowa << klucz.okres.ROK << klucz.okres.OKRES << klucz.TYPSPR;
        // The record's own columns: IDU and the remarks.
        const int odPola = uwagi.fieldByName(QStringLiteral("IDU")).index();
        QStringList kolumny{QStringLiteral("IDSPRAW"), QStringLiteral("ID_JB"),   QStringLiteral("ID_JST"),
                            QStringLiteral("REGON"),   QStringLiteral("REGON_2"), QStringLiteral("WK"),
                            QStringLiteral("PK"),      QStringLiteral("GK"),      QStringLiteral("GT"),
                            QStringLiteral("PT"),      QStringLiteral("ROK"),     QStringLiteral("KWARTAL"),
                            QStringLiteral("TYPSPR")};
        // Upper case turns a field such as UwagiA1 into the column and parameter UWAGIA1. Fields
        // added to the layout after IDU are picked up here without further change.
        for (int i = odPola; i < uwagi.fieldCount(); ++i)
            kolumny << uwagi.fields(i).fieldName().toUpper();
        QStringList parametry;
        for (const QString &k : std::as_const(kolumny))
            parametry << QLatin1Char(':') + k;
        db::Statement wstaw(m_baza, QStringLiteral("INSERT INTO JBUWAGI (%1) VALUES (%2)")
                                        .arg(kolumny.join(QLatin1Char(',')), parametry.join(QLatin1Char(','))));
        for (int r = 0; r < uwagi.recordCount(); ++r) {
            // With PolaUwag() the statement has 13 + 16 = 29 parameters: positions 0 to 12 take
            // glowa, the same for each record, and 13 to 28 take the record's fields from IDU on.
            int k = 0;
            for (const QVariant &v : std::as_const(glowa))
                wstaw.bind(k++, v);
            for (int i = odPola; i < uwagi.fieldCount(); ++i)
                wstaw.bind(k++, uwagi.rowValue(r, i));
            wstaw.exec();
        }
    }
    t.zatwierdz();
}

// ---- electronic signatures ---------------------------------------------------------------------------------

bool DodatkiSprawozdania::otworzEPodpisy(int IDSPRAW, db::Query &epodpisy)
{
    epodpisy.close();
    const QString tabela = QStringLiteral("JBSPRAWOZDEPODPIS");
    // The test uses the name m_tryb maps the table to, which is the one the query will read, not
    // the plain report table.
    if (!m_baza.tableExists(m_tryb.tabela(tabela)))
        return false;   // no signing set up: no signatures
    otworz(epodpisy, m_baza, m_tryb.zapytanie(tabela, QStringLiteral("IDSPRAW = :IDSPRAW")),
           {{QStringLiteral("IDSPRAW"), IDSPRAW}, {QStringLiteral("BUF_ID"), m_tryb.bufId}});
    return true;
}

bool DodatkiSprawozdania::jestEPodpis(int IDSPRAW, db::Query &epodpisy)
{
    if (epodpisy.active())
        return !epodpisy.isEmpty();
    if (!otworzEPodpisy(IDSPRAW, epodpisy))
        return false;
    // The query was opened only to answer this question. Left open, it would send the next call
    // for another version into the branch above, which would answer for this one.
    const bool jest = !epodpisy.isEmpty();
    epodpisy.close();
    return jest;
}

int DodatkiSprawozdania::liczbaEPodpisow(int IDSPRAW)
{
    // Counts in the report table whatever the mode, unlike otworzEPodpisy(), which follows m_tryb.
    // The table is looked for first because the SELECT would fail where it does not exist.
    if (!m_baza.tableExists(QStringLiteral("JBSPRAWOZDEPODPIS")))
        return 0;
    return wartosc(m_baza, QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZDEPODPIS WHERE IDSPRAW=:IDSPRAW"),
                   {{QStringLiteral("IDSPRAW"), IDSPRAW}})
        .toInt();
}
