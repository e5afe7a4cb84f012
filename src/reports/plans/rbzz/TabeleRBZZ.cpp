/*
 * Sets up the Rb-27ZZ row table on top of TabeleRozdzialow, which gets the field list, the DZIAL
 * and ROZDZIAL grouping and the amount names through its constructor. The constructor here then
 * adds the indexes and amount limits. Kwoty() is the one list behind the amount fields, the base's
 * amounts and the limits, so an amount added there reaches all three.
 */
#include "reports/plans/rbzz/TabeleRBZZ.h"

#include "reports/plans/rbzz/SzablonyRBZZ.h"
#include "platform/db/MemTable.h"

namespace {

using FT = db::FieldType;

QVector<db::FieldDef> polaWierszyRBZZ()
{
    QVector<db::FieldDef> p{{QStringLiteral("UWAGI"), FT::Memo},         {QStringLiteral("CZESC"), FT::String, 5},
                            {QStringLiteral("DZIAL"), FT::String, 3},    {QStringLiteral("ROZDZIAL"), FT::String, 5},
                            {QStringLiteral("STATUS"), FT::String, 1},   {QStringLiteral("PAR"), FT::String, 7},
                            {QStringLiteral("PAR4"), FT::String, 1}};
    for (const QString &k : TabeleRBZZ::Kwoty())
        p.append({k, FT::Float});
    p.append({QStringLiteral("JESTU"), FT::String, 1});
    return p;
}

} // namespace

const QStringList &TabeleRBZZ::Kwoty()
{
    // Built on first call, because the constructor already needs it while preparing the base's
    // arguments. The order is that of the columns, not of the numbers.
    static const QStringList k{QStringLiteral("R1"),  QStringLiteral("R2"),  QStringLiteral("R4"), QStringLiteral("R11"),
                               QStringLiteral("R12"), QStringLiteral("R10"), QStringLiteral("R5"), QStringLiteral("R6")};
    return k;
}

TabeleRBZZ::TabeleRBZZ(bool od2004, QObject *wlasciciel)
    : TabeleRozdzialow(od2004, QStringLiteral("InpRBZZ"), polaWierszyRBZZ(), {QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL")},
                       Kwoty(), wlasciciel)
{
    // Second names for the base's own objects, not further tables: a change through either name
    // shows in both.
    InpRBZZ = Wiersze;
    InpRBZZSUM = Sumy;
    DSInpRBZZ = DSWiersze;
    DSInpRBZZSUM = DSSumy;
    m_przeliczajPuste = false;
    // Without PAR4 in the key, two rows differing only in PAR4 collide; from 2004 PAR "097" may
    // stand once with "0" and once with "7".
    const QStringList prim = od2004 ? QStringList{QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("PAR"),
                                                  QStringLiteral("PAR4"), QStringLiteral("STATUS")}
                                    : QStringList{QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("PAR"),
                                                  QStringLiteral("STATUS")};
    const QStringList par = od2004 ? QStringList{QStringLiteral("PAR"), QStringLiteral("PAR4"), QStringLiteral("DZIAL"),
                                                 QStringLiteral("ROZDZIAL"), QStringLiteral("STATUS")}
                                   : QStringList{QStringLiteral("PAR"), QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"),
                                                 QStringLiteral("STATUS")};
    // Both indexes hold the same fields, so they refuse the same duplicates and differ only in
    // sort order.
    UtworzWiersze({{.name = QStringLiteral("PrimIndex"), .fields = prim, .primary = true, .unique = true},
                   {.name = QStringLiteral("ParIndex"), .fields = par, .unique = true}});
    // The limits are set here on the data rows only, not on the sum table.
    for (const QString &k : Kwoty()) {
        db::Field &f = InpRBZZ->fieldByName(k);
        f.setMinValue(-1000000000.0);
        f.setMaxValue(1000000000.0);
    }
}

TabeleRBZZ::~TabeleRBZZ() = default;

qint64 TabeleRBZZ::kontrolnaWiersza(const Rekord &r) const
{
    // Empty codes start the sum because DZIAL and ROZDZIAL belong to the rozdział, not to a single
    // row.
    LiczbaKontrolnaRBZZ l{QString(), QString()};
    l.Dodaj(tekst(r, QStringLiteral("PAR")), tekst(r, QStringLiteral("PAR4")));
    return l.Wartosc();
}
