/*
 * Chooses the print tables of a report and fills them from the database. SekcjeRB3x turns the type
 * and two period flags into a list of section and row pairs, and PrzygotujWydrukRB3x runs one
 * query for each pair and hands the rows to the print engine under the name built by nazwaTabeli.
 * The names and the selection must agree with the print template, since a table is found there by
 * its name.
 */
#include "reports/plans/rb3x/SekcjeRB3x.h"

#include "reports/framework/druk/TRaportJB.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/plans/rb/UwagiRb3x.h"

#include <QStringList>

// For the code "RB33" and section X the three kinds give "frRB33X" (special, no row), "frRB33X100"
// (plain row) and "frRB33XRAZEM" (special total). A special entry with another row code would lose
// that code from its name.
QString SekcjaRB3x::nazwaTabeli(const QString &kod) const
{
    if (specjalna)
        return QStringLiteral("fr") + kod + sekcja + (wiersz == QLatin1String("RAZEM") ? wiersz : QString());
    return QStringLiteral("fr") + kod + sekcja + wiersz;
}

namespace {

// "G; I 110 (p)" style lists: each entry a section and its rows, with the
// condition under which it is filled.
struct Pozycja {
    const char *sekcja;
    const char *wiersze;  // blank-separated; empty: the whole section
    enum Warunek { Zawsze, Wzor, BezWzoru, Od2014, WzorOd2014 } warunek = Zawsze;
};

// Expands the list in its given order. {"W", "021 022", Wzor} adds two entries, W 021 and W 022,
// when wzor is set and none otherwise.
void dodaj(QVector<SekcjaRB3x> &w, const QVector<Pozycja> &lista, bool wzor, bool od2014)
{
    for (const Pozycja &p : lista) {
        const bool tak = p.warunek == Pozycja::Zawsze || (p.warunek == Pozycja::Wzor && wzor)
            || (p.warunek == Pozycja::BezWzoru && !wzor) || (p.warunek == Pozycja::Od2014 && od2014)
            || (p.warunek == Pozycja::WzorOd2014 && wzor && od2014);
        if (!tak)
            continue;
        const QStringList wiersze = QString::fromLatin1(p.wiersze).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // An empty row list gives one entry with an empty row code, which the print query reads as
        // the whole section. The loop below then has nothing to add.
        if (wiersze.isEmpty())
            w.push_back({QString::fromLatin1(p.sekcja), QString(), false});
        for (const QString &r : wiersze)
            w.push_back({QString::fromLatin1(p.sekcja), r, false});
    }
}

} // namespace

QVector<SekcjaRB3x> SekcjeRB3x(const QString &typ, bool wzor, bool od2014)
{
    using P = Pozycja;
    QVector<SekcjaRB3x> w;
    if (typ == QLatin1String("RB30")) {
        dodaj(w, {{"G", ""}, {"I", "110", P::Wzor}, {"K", "100"}, {"H", ""}, {"K", "110"}, {"L", "190"}, {"M", ""},
                  {"J", "100", P::Wzor}, {"I", "100", P::Wzor}, {"P", "100"}, {"N", ""}, {"P", "110"}, {"P", "120"},
                  {"P", "130"}, {"S", "190"}, {"T", "140", P::Od2014}, {"W", "010"}, {"W", "020"},
                  {"W", "023", P::Od2014}, {"W", "021 022", P::Wzor}, {"W", "030"}, {"W", "040 041 042 043", P::Wzor},
                  {"W", "044", P::WzorOd2014}, {"W", "050 051 052 053", P::BezWzoru}, {"W", "070"},
                  {"W", "080 081 090 091 092 093 094", P::Wzor}, {"U", "100 200 201 202 203 204 300 301 302 303"},
                  {"Z", "100"}, {"Z", "101"}, {"Z", "102", P::Wzor}},
              wzor, od2014);
    } else if (typ == QLatin1String("RB31")) {
        dodaj(w, {{"G", ""}, {"I", "110", P::Wzor}, {"K", "100"}, {"H", ""}, {"M", ""}, {"I", "100", P::Wzor},
                  {"P", "100"}, {"N", ""}, {"S", "100"}, {"Q", "110 111 120"}, {"R", "200 210 100 110"},
                  {"T", "100 200 120 130 140 210"}, {"W", "010 020"}, {"W", "021 022", P::Wzor}, {"W", "030 040 070"},
                  {"W", "080 081 090 091 092 093 094", P::Wzor}, {"Z", "100 101"}, {"Z", "102", P::Wzor}},
              wzor, od2014);
    } else if (typ == QLatin1String("RB32")) {
        dodaj(w, {{"G", ""}, {"H", ""}, {"K", "110"}, {"L", "190"}, {"M", ""}, {"N", ""}, {"P", "120"}, {"S", "190"},
                  {"W", "020"}, {"W", "040"}},
              wzor, od2014);
    } else if (typ == QLatin1String("RB33")) {
        dodaj(w, {{"G", ""}, {"I", "110", P::Wzor}, {"K", "100"}, {"H", ""}, {"K", "110"}, {"L", "190"}, {"M", ""},
                  {"I", "100", P::Wzor}, {"P", "100"}, {"N", ""}, {"P", "130"}, {"S", "190"}, {"W", "010 020"},
                  {"W", "021 022", P::Wzor}, {"W", "030 040 070"}},
              wzor, od2014);
        // X and Y each split into three tables, because the template takes the paragraph rows, row
        // 100 and the total separately. The special flag selects the query condition as well as
        // the table name.
        if (wzor) {
            for (const char *s : {"X", "Y"}) {
                w.push_back({QString::fromLatin1(s), QString(), true});
                w.push_back({QString::fromLatin1(s), QStringLiteral("100"), false});
                w.push_back({QString::fromLatin1(s), QStringLiteral("RAZEM"), true});
            }
        }
    }
    return w;
}

void PrzygotujWydrukRB3x(TdtmDrukJB &modul, TRaportJB &raport, const QString &typ, int IdSpraw, bool wzor2005,
                         bool od2014)
{
    modul.NazwaTabeli = modul.TabelaTypu(typ);
    QString kod = modul.NazwaTabeli;
    // The print table names carry the report code without the prefix of the database table, so a
    // table JBRB30 and its buffer table BUF_JBRB30 both lead to "RB30". The comparison ignores
    // case, and only one prefix is cut off.
    for (const char *p : {"BUF_JB", "JB"})
        if (kod.startsWith(QLatin1String(p), Qt::CaseInsensitive)) {
            kod = kod.mid(int(qstrlen(p)));
            break;
        }
    for (const SekcjaRB3x &s : SekcjeRB3x(typ, wzor2005, od2014)) {
        QString warunek;
        // The values are bound by position. Each condition added to the query text below must
        // append its value in the same order: report, section, then row, then buffer.
        QVariantList w{IdSpraw, s.sekcja};
        if (s.specjalna && s.wiersz == QLatin1String("RAZEM"))
            warunek = QStringLiteral(" AND (PAR = ' ' OR PAR = '' OR PAR IS NULL)");
        else if (s.specjalna)
            warunek = QStringLiteral(" AND PAR <> '100' AND PAR <> ' ' AND PAR <> '' AND NOT PAR IS NULL");
        else if (!s.wiersz.isEmpty()) {
            warunek = QStringLiteral(" AND PAR = ?");
            w << s.wiersz;
        }
        // The import buffer holds the copies of every workstation: only this one's are printed.
        if (modul.TrybBufora) {
            warunek += QStringLiteral(" AND BUF_ID = ?");
            w << modul.BufId;
        }
        const druk::ZbiorDanych wiersze = modul.Zbior(
            QStringLiteral("SELECT * FROM %1 WHERE IDSPRAW = ? AND KOD = ?%2 ORDER BY PAR, PAR4").arg(modul.NazwaTabeli, warunek), w);
        QStringList kolumny{QStringLiteral("KOD"), QStringLiteral("PAR"), QStringLiteral("PAR4"), QStringLiteral("R1"),
                            QStringLiteral("R4")};
        // The column is looked for in the result itself, so a table without R5 is printed with the
        // other five columns instead of failing.
        const bool r5 = wiersze.kolumna(QStringLiteral("R5")) >= 0;
        if (r5)
            kolumny << QStringLiteral("R5");
        druk::ZbiorDanych cel(kolumny);
        for (int i = 0; i < wiersze.liczbaWierszy(); ++i) {
            QVector<QVariant> r;
            for (const QString &k : kolumny)
                r << wiersze.wartosc(i, k);
            cel.dodajWiersz(r);
        }
        // The table is set even when the query gave no rows, so the template finds it with its
        // columns and no data.
        raport.Silnik.ustawZbior(s.nazwaTabeli(kod), std::move(cel));
    }
    UwagiRb3x::Wypelnij(modul, raport, IdSpraw);
}
