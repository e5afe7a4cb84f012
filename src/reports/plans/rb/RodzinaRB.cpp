/*
 * Moves the rows of the Rb reports between the module's memory tables and their stored row tables.
 * A type code is checked against one fixed list, and table names are built from it by prefix, so
 * loading, saving and the memory layout agree on them. Loading and saving both work through the
 * row helper the module hands out; saving first needs the plan query on the report's own row.
 * Failures leave as exceptions, including those the module reports as false.
 */
#include "reports/plans/rb/RodzinaRB.h"

#include "reports/framework/DodatkiSprawozdania.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "reports/framework/WierszeSprawozdania.h"
#include "reports/plans/rb/dmSprawJB_RB.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"

namespace {

QString obcyTyp(const QString &typ)
{
    return QStringLiteral("Sprawozdanie typu %1 nie należy do modułu sprawozdań Rb.").arg(typ);
}

// Turns a missing table into an exception, so callers can use the reference without a null check.
db::MemTable &pamiec(TdtmSprawJB &modul, const QString &nazwa)
{
    db::MemTable *m = modul.Pamiec(nazwa);
    if (!m)
        throw EAbstractError(QStringLiteral("Brak tabeli %1 w module sprawozdań Rb.").arg(nazwa));
    return *m;
}

// The plan query stands on the report's own plan row: the rows take their
// symbol, section, chapter or budget part from it. A report whose plan row
// cannot be found is not saved rather than stored under another one.
void ustawPlan(TdtmSprawJB &m, const KluczSprawozdania &k)
{
    db::Query &plan = *m.rxqrJBSprawPlan;
    // A PODTYP of 0 or less accepts any current row of the right type; with PODTYP 3 the row must
    // match both type and 3.
    auto stoi = [&plan, &k] {
        return plan.active() && !plan.isEmpty() && plan.fieldByName(QStringLiteral("TYPSPR")).asString() == k.TYPSPR
            && (k.PODTYP <= 0 || plan.fieldByName(QStringLiteral("PODTYP")).asInteger() == k.PODTYP);
    };
    if (stoi())
        return;
    // Without a positive PODTYP there is no key to search by, so a plan query not already on a row
    // of the type ends in the exception below.
    if (k.PODTYP > 0) {
        // The rows already open are searched first; the plan is reopened for the key only when
        // they lack it. A successful locate leaves the cursor on the row, which is the result
        // callers rely on.
        if (plan.active() && plan.locate(QStringLiteral("TYPSPR;PODTYP"), QVariantList{k.TYPSPR, k.PODTYP}))
            return;
        if (m.OtworzPlan(k) && plan.locate(QStringLiteral("TYPSPR;PODTYP"), QVariantList{k.TYPSPR, k.PODTYP}))
            return;
    }
    throw EAbstractError(QStringLiteral("Sprawozdanie nie ma swojej pozycji w wykazie sprawozdań (podtyp %1). "
                                        "Zmiany nie zostały zapisane.")
                             .arg(k.PODTYP));
}

} // namespace

const QStringList &RodzinaRB::Typy()
{
    // This order also decides the order of the tables in UkladPamieci and TabeleKontrolek.
    static const QStringList typy{QStringLiteral("RB30"), QStringLiteral("RB31"), QStringLiteral("RB32"),
                                  QStringLiteral("RB33"), QStringLiteral("RB34"), QStringLiteral("RB50"),
                                  QStringLiteral("RBZZ")};
    return typy;
}

QString RodzinaRB::TabelaPamieci(const QString &typ)
{
    // "RBZZDU" is not in Typy(), so it gets an empty name here; the DU rows' tables are named
    // literally where they are used.
    return Typy().contains(typ) ? QStringLiteral("Mem") + typ : QString();
}

QString RodzinaRB::TabelaWierszy(const QString &typ)
{
    return Typy().contains(typ) ? QStringLiteral("JB") + typ : QString();
}

// Unlike the table name lookups, this also answers for the row code "RBZZDU". An unknown code
// gives an empty list.
QStringList RodzinaRB::Kwoty(const QString &typ)
{
    if (typ == QLatin1String("RB32") || typ == QLatin1String("RB34"))
        return {QStringLiteral("R1"), QStringLiteral("R4")};
    if (typ == QLatin1String("RB30") || typ == QLatin1String("RB31") || typ == QLatin1String("RB33"))
        return {QStringLiteral("R1"), QStringLiteral("R4"), QStringLiteral("R5")};
    if (typ == QLatin1String("RB50"))
        return {QStringLiteral("KW1"), QStringLiteral("KW2")};
    if (typ == QLatin1String("RBZZ"))
        return {QStringLiteral("R1"),  QStringLiteral("R2"),  QStringLiteral("R4"), QStringLiteral("R11"),
                QStringLiteral("R12"), QStringLiteral("R10"), QStringLiteral("R5"), QStringLiteral("R6")};
    if (typ == QLatin1String("RBZZDU"))
        return {QStringLiteral("R2"), QStringLiteral("R5"), QStringLiteral("R6")};
    return {};
}

QVector<RodzinaSprawozdan::Tabela> RodzinaRB::UkladPamieci() const
{
    QVector<Tabela> t;
    for (const QString &typ : Typy())
        t.append({TabelaPamieci(typ), TabeleSprawozdan::PolaPamieci(TabelaWierszy(typ)), QStringLiteral("Src") + typ});
    // Added by hand because the loop covers only the codes of Typy().
    t.append({QStringLiteral("MemRBZZdu"), TabeleSprawozdan::PolaPamieci(QStringLiteral("JBRBZZDU")),
              QStringLiteral("SrcRBZZdu")});
    using FT = db::FieldType;
    // The fields are spelled out here instead of being taken from a row table's columns.
    t.append({QStringLiteral("memRB3xZbior"),
              {{QStringLiteral("ID_JST"), FT::Integer},
               {QStringLiteral("ROK"), FT::String, 2},
               {QStringLiteral("KWARTAL"), FT::String, 1},
               {QStringLiteral("UWAGI"), FT::Memo},
               {QStringLiteral("KOD"), FT::String, 1},
               {QStringLiteral("PAR"), FT::String, 7},
               {QStringLiteral("R1"), FT::Float},
               {QStringLiteral("R4"), FT::Float},
               {QStringLiteral("R5"), FT::Float},
               {QStringLiteral("PAR4"), FT::String, 1},
               {QStringLiteral("DZIAL"), FT::String, 3},
               {QStringLiteral("ROZDZIAL"), FT::String, 5}},
              QStringLiteral("srcRB3xZbior")});
    return t;
}

void RodzinaRB::Wczytaj(TdtmSprawJB &modul, const QString &typ, int IDSPRAW)
{
    if (!Typy().contains(typ))
        throw EAbstractError(obcyTyp(typ));
    // Rows are read in bulk fill mode; the user edits in the interactive one.
    if (auto *rb = dynamic_cast<TdtmSprawJB_RB *>(&modul))
        rb->ZnalezionoDuplikaty = false;
    // Mode 1 has to come back on both ways out: after a full load and before the rethrow in the
    // catch block.
    modul.TrybBleduDopisania = 2;
    try {
        const WierszeSprawozdania w = modul.Wiersze();
        w.wczytaj(IDSPRAW, pamiec(modul, TabelaPamieci(typ)), typ);
        if (typ == QLatin1String("RB34")) {
            // A false answer becomes an exception here, so failed parameters fail the whole load.
            if (!modul.WczytajParametry(IDSPRAW, typ))
                throw EDatabaseError(modul.OstatniBlad());
        } else if (typ == QLatin1String("RBZZ")) {
            w.wczytaj(IDSPRAW, pamiec(modul, QStringLiteral("MemRBZZdu")), QStringLiteral("RBZZDU"));
        }
    } catch (...) {
        modul.TrybBleduDopisania = 1;
        throw;
    }
    modul.TrybBleduDopisania = 1;
}

void RodzinaRB::Zapisz(TdtmSprawJB &modul, int IDSPRAW, bool LiczSume, const KluczSprawozdania &klucz)
{
    const QString &typ = klucz.TYPSPR;
    if (!Typy().contains(typ))
        throw EAbstractError(obcyTyp(typ));
    // Without LiczSume the earlier total is not reset.
    if (LiczSume)
        modul.SumaKwot = 0;
    // Must come before the first zapisz call: a report without its plan row throws here, before
    // any row is written.
    ustawPlan(modul, klucz);
    const WierszeSprawozdania w = modul.Wiersze();
    // Both row codes of RBZZ share the same IDSPRAW and klucz, so the DU rows are saved under the
    // main rows' plan key; only the code and the tables differ.
    auto zapisz = [&](const QString &kod, const QString &tabela, const QString &mem) {
        modul.DodajDoSumyKwot(
            w.zapiszWiersze(WierszeSprawozdania::Zapis::Tabeli(kod, tabela, IDSPRAW, klucz, LiczSume), pamiec(modul, mem)));
    };
    zapisz(typ, TabelaWierszy(typ), TabelaPamieci(typ));
    if (typ == QLatin1String("RB34")) {
        // The parameters go with the rows, in the same transaction (a module
        // that never loaded them keeps the stored ones).
        if (modul.MemSprawozdparams->active())
            modul.Dodatki().zapiszParametry(IDSPRAW, *modul.MemSprawozdparams);
    } else if (typ == QLatin1String("RBZZ")) {
        zapisz(QStringLiteral("RBZZDU"), QStringLiteral("JBRBZZDU"), QStringLiteral("MemRBZZdu"));
    }
}

void RodzinaRB::OtworzSlownikiTypu(TdtmSprawJB &modul, const QString &typ)
{
    if (!Typy().contains(typ))
        throw EAbstractError(obcyTyp(typ));
    db::MemTable &mem = pamiec(modul, TabelaPamieci(typ));
    // The section comes from the row the table's cursor is on; a closed or empty table passes an
    // empty section.
    const QString dzial = mem.active() && !mem.isEmpty() ? mem.fieldByName(QStringLiteral("DZIAL")).asString() : QString();
    if (!modul.OtworzRozdzialy(dzial))
        throw EDatabaseError(modul.OstatniBlad());
}

QList<db::DataSet *> RodzinaRB::TabeleKontrolek(TdtmSprawJB &modul) const
{
    QList<db::DataSet *> t;
    // A table the module lacks is skipped, not raised as in pamiec. MemRBZZdu and memRB3xZbior are
    // not in the list, since only the names derived from Typy() are asked for.
    for (const QString &typ : Typy())
        if (db::MemTable *m = modul.Pamiec(TabelaPamieci(typ)))
            t << m;
    return t;
}
