/*
 * Builds the Rb-50 row and sum tables on the shared chapter tables and supplies what is particular
 * to this report: the control number of a row, the PAR4 of early revenue rows and the rows a tab
 * shows. SYMBOL and KODN belong to the chapter key, so the same chapter on two tabs has two sum
 * rows. Switching tabs only changes the filter; the base lifts it whenever it walks the rows.
 */
#include "reports/plans/rb50/TabeleRB50.h"

#include "platform/db/MemTable.h"

namespace {

using FT = db::FieldType;

QVector<db::FieldDef> polaWierszyRB50()
{
    // Records are held as vectors in this order, and the sum table takes the same fields before
    // its computed ones.
    return {{QStringLiteral("UWAGI"), FT::Memo},         {QStringLiteral("CZESC"), FT::String, 5},
            {QStringLiteral("SYMBOL"), FT::String, 1},   {QStringLiteral("KODN"), FT::String, 1},
            {QStringLiteral("KOD"), FT::String, 1},      {QStringLiteral("DZIAL"), FT::String, 3},
            {QStringLiteral("ROZDZIAL"), FT::String, 5}, {QStringLiteral("STATUS"), FT::String, 1},
            {QStringLiteral("PAR"), FT::String, 7},      {QStringLiteral("KW1"), FT::Float},
            {QStringLiteral("KW2"), FT::Float},          {QStringLiteral("PAR4"), FT::String, 1},
            {QStringLiteral("JESTU"), FT::String, 1}};
}

} // namespace

TabeleRB50::TabeleRB50(bool od2004, QObject *wlasciciel)
    : TabeleRozdzialow(od2004, QStringLiteral("InpRB50"), polaWierszyRB50(),
                       {QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("SYMBOL"), QStringLiteral("KODN")},
                       {QStringLiteral("KW1"), QStringLiteral("KW2")}, wlasciciel)
{
    InpRB50 = Wiersze;
    InpRB50SUM = Sumy;
    DSInpRB50 = DSWiersze;
    DSInpRB50SUM = DSSumy;
    // The base activates "PrimIndex" by name, so the list must contain it. Its leading four fields
    // are the chapter key, which keeps the rows of a chapter together for the summing.
    UtworzWiersze({{.name = QStringLiteral("PrimIndex"),
                    .fields = {QStringLiteral("SYMBOL"), QStringLiteral("KODN"), QStringLiteral("DZIAL"),
                               QStringLiteral("ROZDZIAL"), QStringLiteral("PAR"), QStringLiteral("PAR4")},
                    .primary = true,
                    .unique = true},
                   {.name = QStringLiteral("ParIndex"),
                    .fields = {QStringLiteral("SYMBOL"), QStringLiteral("KODN"), QStringLiteral("PAR"),
                               QStringLiteral("PAR4"), QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL")},
                    .unique = true}});
    // The limit applies to the data rows only; the sum table gets none here.
    for (const char *kwota : {"KW1", "KW2"}) {
        db::Field &f = InpRB50->fieldByName(QLatin1String(kwota));
        f.setMinValue(-100000000000.0);
        f.setMaxValue(100000000000.0);
    }
    // A row is shown on its own tab only.
    InpRB50->setOnFilterRecord([this](db::DataSet &d, bool &przyjmij) {
        przyjmij = WierszeRozdzialow::Tekst(d, QStringLiteral("SYMBOL")) == m_symbol
            && WierszeRozdzialow::Tekst(d, QStringLiteral("KODN")) == m_kodn;
    });
    InpRB50->setFiltered(true);
}

TabeleRB50::~TabeleRB50() = default;

void TabeleRB50::UstawZakladke(const QString &SYMBOL, const QString &KODN)
{
    if (SYMBOL == m_symbol && KODN == m_kodn)
        return;
    // The edited row is posted while the old symbols still hold, because the filter reads them;
    // later it would be judged against the new tab.
    if (InpRB50->isEditing())
        InpRB50->post();
    m_symbol = SYMBOL;
    m_kodn = KODN;
    // The filter is applied again with the new tab.
    InpRB50->setFiltered(false);
    InpRB50->setFiltered(true);
    InpRB50->first();
}

bool TabeleRB50::wczesnyDochod(const Rekord &r) const
{
    return !Od2004() && tekst(r, QStringLiteral("SYMBOL")) == QLatin1String("D");
}

QString TabeleRB50::par4Wczytany(const Rekord &r) const
{
    // Undone by par4Zapisany on saving: a "D" row of 2003 with an empty PAR4 shows "0" and is
    // stored empty again.
    return wczesnyDochod(r) ? QStringLiteral("0") : tekst(r, QStringLiteral("PAR4"));
}

QString TabeleRB50::par4Zapisany(const Rekord &r) const
{
    // The "0" shown in PAR4 of an early revenue row is not stored.
    return wczesnyDochod(r) ? QString() : tekst(r, QStringLiteral("PAR4"));
}

qint64 TabeleRB50::kontrolnaWiersza(const Rekord &r) const
{
    // Section and chapter are left empty because the base adds them once per chapter. PAR "401"
    // with PAR4 "0" gives 4010, or 401 for a revenue row before 2004.
    LiczbaKontrolnaRB50 l{QString(), QString()};
    l.Dodaj(tekst(r, QStringLiteral("PAR")), tekst(r, QStringLiteral("PAR4")), ZCzwartaCyfra(tekst(r, QStringLiteral("SYMBOL"))));
    return l.Wartosc();
}

void TabeleRB50::PrzeliczRozdzial(const QString &DZIAL, const QString &ROZDZIAL, bool automatyczne)
{
    // The values must stand in the order of the key fields given to the base constructor; a swap
    // would compile and address another chapter.
    PrzeliczRozdzialu({DZIAL, ROZDZIAL, m_symbol, m_kodn}, automatyczne);
}

bool TabeleRB50::DoSumy(const QString &SYMBOL, const QString &KODN, const QString &DZIAL, const QString &ROZDZIAL)
{
    return DoSumyRozdzialu({DZIAL, ROZDZIAL, SYMBOL, KODN});
}
