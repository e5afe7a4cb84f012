/*
 * Produces the data sets of grouped budget summaries from compact letter codes. Uklad picks the
 * queries of a layout, ZbudujSQL turns their letters into SQL, czytaj runs it and normalises the
 * values, and Otworz adds names from dictionaries loaded beforehand and stores each result under
 * the name from NazwaZbioru. Small letters stand for key columns, capitals for aggregated texts: J
 * the unit's name, G the group's name, K the group's code. Szablon, StronyWydruku and
 * NazwaUstawienia derive the template, the printed pages and the setting name from the same Opcje.
 */
#include "summaries/grupy-paragrafow/ZestawGrP.h"

#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"

#include <cmath>

namespace ZestawGrP {

namespace {

// The side becomes part of table names and the alias inside the SQL text, where no bound parameter
// can stand, so anything but D or W ends in an exception before text is built from it.
void sprawdzStrone(const QString &s)
{
    if (s != QLatin1String("D") && s != QLatin1String("W"))
        throw EAbstractError(QStringLiteral("Nieznana strona zestawienia: %1.").arg(s));
}

// Throws at the first letter outside the allowed set; kolumnaKlucza would return an empty name for
// it and leave a gap in the SQL list.
void sprawdzLitery(const QString &kody, const QString &dozwolone)
{
    for (const QChar c : kody)
        if (!dozwolone.contains(c))
            throw EAbstractError(QStringLiteral("Nieznany kod zestawienia: %1.").arg(c));
}

// The key column of a key letter, behind the side's alias.
QString kolumnaKlucza(QChar c, const QString &s)
{
    switch (c.unicode()) {
    case 'd': return s + QStringLiteral(".DZIAL");
    case 'r': return s + QStringLiteral(".ROZDZIAL");
    case 'j': return s + QStringLiteral(".ID_JB");
    // The group's key comes from the joined GP table, not from the side's own, so a query using
    // 'g' needs the group join that ZbudujSQL adds.
    case 'g': return QStringLiteral("GP.ID_GRPAR");
    case 'p': return s + QStringLiteral(".PAR");
    case '4': return s + QStringLiteral(".PAR4");
    default: return {};
    }
}

double grosze(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// The columns czytaj rounds, with null read as 0.0. One list serves both sides, so it also names
// columns that a given query lacks.
const QStringList &kolumnyKwot()
{
    static const QStringList k{QStringLiteral("R1"),  QStringLiteral("R4"),   QStringLiteral("R5"),
                               QStringLiteral("R6"),  QStringLiteral("R10"),  QStringLiteral("R11"),
                               QStringLiteral("R12U"), QStringLiteral("R12B")};
    return k;
}

} // namespace

// Each entry gives the set's name, then the letters to select, to group by and to sort by. A
// capital before its key letter sorts by text first and leaves the key as tie-breaker: "drJjp4"
// orders units by name within a chapter, and with bezJ it shrinks to "drjp4", which orders them by
// number.
QVector<Zapytanie> Uklad(int kolejnosc, bool bezJ, bool bezG)
{
    const QString J = bezJ ? QString() : QStringLiteral("J");
    const QString G = bezG ? QString() : QStringLiteral("G");
    switch (kolejnosc) {
    case 0:
        return {{QStringLiteral("1"), QStringLiteral("drjp4") + J, QStringLiteral("drjp4"), QStringLiteral("dr") + J + QStringLiteral("jp4")}};
    case 1:
        // Three levels in three depths: 1, 2, 3 within a chapter, D, DG, DGP within a section and
        // J, JG, JGP per unit over all sections. In each level the depth grows from unit to group
        // to paragraph.
        return {
            {QStringLiteral("1"), QStringLiteral("drj") + J, QStringLiteral("drj"), QStringLiteral("dr") + J + QStringLiteral("j")},
            {QStringLiteral("2"), QStringLiteral("drjg") + G + QStringLiteral("K"), QStringLiteral("drjg"),
             QStringLiteral("drjK") + G + QStringLiteral("g")},
            {QStringLiteral("3"), QStringLiteral("drjgp4"), QStringLiteral("drjgp4"), QStringLiteral("drjgp4")},
            {QStringLiteral("D"), QStringLiteral("dj") + J, QStringLiteral("dj"), QStringLiteral("d") + J + QStringLiteral("j")},
            {QStringLiteral("DG"), QStringLiteral("djg") + G + QStringLiteral("K"), QStringLiteral("djg"),
             QStringLiteral("djK") + G + QStringLiteral("g")},
            {QStringLiteral("DGP"), QStringLiteral("djgp4"), QStringLiteral("djgp4"), QStringLiteral("p4")},
            {QStringLiteral("J"), QStringLiteral("j") + J, QStringLiteral("j"), J + QStringLiteral("j")},
            {QStringLiteral("JG"), QStringLiteral("jg") + J + G + QStringLiteral("K"), QStringLiteral("jg"),
             J + QStringLiteral("jK") + G + QStringLiteral("g")},
            {QStringLiteral("JGP"), QStringLiteral("jgp4"), QStringLiteral("jgp4"), QStringLiteral("jp4")},
        };
    case 2:
        return {
            {QStringLiteral("1"), QStringLiteral("dj") + J, QStringLiteral("dj"), QStringLiteral("d") + J + QStringLiteral("j")},
            {QStringLiteral("2"), QStringLiteral("djg") + G + QStringLiteral("K") + J, QStringLiteral("djg"),
             QStringLiteral("d") + J + QStringLiteral("jK") + G + QStringLiteral("g")},
        };
    case 3:
        return {{QStringLiteral("1"), QStringLiteral("dj4") + J, QStringLiteral("dj4"), QStringLiteral("d") + J + QStringLiteral("j4")}};
    // An unknown order gives no queries, so Otworz then returns no data sets.
    default:
        return {};
    }
}

// Each key letter in `wybor` must also be in `grupowanie`, as it is selected without an aggregate.
// `serwer` switches between two SQL dialects: SUBSTRING with the aggregate repeated in the order
// by, or substr with sorting by the column alias.
QString ZbudujSQL(const Opcje &o, const QString &wybor, const QString &grupowanie, const QString &porzadek, bool serwer)
{
    const QString &s = o.strona;
    sprawdzStrone(s);
    sprawdzLitery(wybor, QStringLiteral("drjgp4JGK"));
    sprawdzLitery(grupowanie, QStringLiteral("drjgp4"));
    sprawdzLitery(porzadek, QStringLiteral("drjgp4JGK"));
    // True when the letter is selected and no option switches it off. K stays even with
    // bezNazwGrup, so groups can still be sorted by code.
    auto jest = [&](char c) {
        if (c == 'J' && o.bezNazwJednostek)
            return false;
        if (c == 'G' && o.bezNazwGrup)
            return false;
        return wybor.contains(QLatin1Char(c));
    };
    // Any group letter needs the GP join, while units need JB only for their name: 'j' itself is
    // read from the side's table.
    const bool grupy = jest('g') || jest('G') || jest('K');
    const bool jednostki = jest('J');

    QStringList l;
    l << QStringLiteral("select");
    // Keys come out in this fixed order whatever their order in `wybor`. Each can end in a comma
    // because sums always follow.
    for (const char c : {'d', 'r', 'j', 'g', 'p', '4'})
        if (jest(c))
            l << kolumnaKlucza(QLatin1Char(c), s) + QStringLiteral(", ");
    auto suma = [&](const char *kolumna, const char *jako) {
        return QStringLiteral("SUM(%1.%2) %3").arg(s, QLatin1String(kolumna), QLatin1String(jako));
    };
    // KW1 and KW2 of the Rb-50 table are renamed to R1 and R4, so czytaj recognises them as
    // amounts like the columns of the other tables.
    QStringList sumy;
    if (o.rb50)
        sumy << suma("KW1", "R1") << suma("KW2", "R4");
    else if (o.planWykonanie)
        sumy << suma("R1", "R1") << suma("R4", "R4");
    else if (s == QLatin1String("D"))
        sumy << suma("R1", "R1") << suma("R4", "R4") << suma("R6", "R6") << suma("R10", "R10") << suma("R5", "R5");
    else
        sumy << suma("R1", "R1") << suma("R4", "R4") << suma("R11", "R11") << suma("R12U", "R12U") << suma("R12B", "R12B");
    l << sumy.join(QStringLiteral(", "));
    // MIN is needed because the name is not among the grouping columns.
    if (jednostki)
        l << (serwer ? QStringLiteral(",SUBSTRING(MIN(JB.URZAD) from 1 for 40) as sNAZWA_JB")
                     : QStringLiteral(",substr(MIN(JB.URZAD), 1, 40) as sNAZWA_JB"));
    if (jest('G'))
        l << QStringLiteral(",MIN(GP.NAZWA) as sNAZWA_GRP");
    if (jest('K'))
        l << QStringLiteral(",MIN(GP.KOD_GRPAR) KOD_GRP");
    l << QStringLiteral("from");
    l << (o.rb50 ? QStringLiteral("JBRB50 ") : s == QLatin1String("D") ? QStringLiteral("JBD2 ") : QStringLiteral("JBW2 ")) + s;
    // A left join, so a paragraph outside every group is still summed, with a null group key that
    // czytaj turns into 0. A row fitting several groups is summed under each of them.
    if (grupy) {
        l << QStringLiteral("left join GRUPYPARS_GRPAR_%1 GP on (%1.PAR = GP.PAR").arg(s);
        l << QStringLiteral("and GP.PRZEPLYW = :PRZEPLYW");
        l << QStringLiteral("and (((GP.DPOCZ is null) or (GP.DPOCZ <= :DKON)) and");
        l << QStringLiteral("((GP.DKON is null)  or (GP.DKON >= :DPOCZ)))");
        // One alternative per fourth digit, each with its own flag column: a row with PAR4 '3'
        // belongs to the group when GP.PAR4_3 is 'T'. The lines for 0 to 8 end in "or" and the one
        // for 9 closes the chain.
        l << QStringLiteral("and ((%1.PAR4 = '0' and GP.PAR4_0 = 'T') or").arg(s);
        for (int c = 1; c <= 8; ++c)
            l << QStringLiteral("(%1.PAR4 = '%2' and GP.PAR4_%2 = 'T') or").arg(s).arg(c);
        l << QStringLiteral("(%1.PAR4 = '9' and GP.PAR4_9 = 'T')").arg(s);
        l << QStringLiteral(")");
        l << QStringLiteral(")");
    }
    if (jednostki) {
        // One version of the unit: the newest of those overlapping the period
        // (the one in force at its end when there is one), so that a unit
        // whose record changed within the period is summed once.
        l << QStringLiteral("left join JBDOP JB on (%1.ID_JB = JB.ID_JB").arg(s);
        l << QStringLiteral("and ((JB.DPOCZ is null) or (JB.DPOCZ <= :DKON)) and ((JB.DKON is null) or (JB.DKON >= :DPOCZ))");
        l << QStringLiteral("and not exists (select JB2.ID_JB from JBDOP JB2 where JB2.ID_JB = JB.ID_JB");
        l << QStringLiteral("and ((JB2.DPOCZ is null) or (JB2.DPOCZ <= :DKON)) and ((JB2.DKON is null) or (JB2.DKON >= :DPOCZ))");
        // A null DPOCZ ranks as the oldest. With one version lasting to 31 January without a start
        // date and another from 1 February, a period from January to March takes the second, whose
        // existence makes the first fail this test.
        l << QStringLiteral("and ((JB2.DPOCZ > JB.DPOCZ) or ((JB.DPOCZ is null) and (JB2.DPOCZ is not null)))))");
    }
    l << QStringLiteral("inner join JBSPRAWOZD S on (%1.IDSPRAW = S.IDSPRAW)").arg(s);
    l << QStringLiteral("  inner join JBSPRAWAKT SA on (S.IDSPRAW = SA.IDSPRAW)");
    l << QStringLiteral("where SA.WERSJA > -1");
    if (o.rb50) {
        l << QStringLiteral("and %1.SYMBOL = :SYMBOL ").arg(s);
        // With both flags only KODN G and P are summed; with neither, no condition is added and
        // rows of every KODN count.
        if (o.rb50Gmina && o.rb50Powiat)
            l << QStringLiteral("and ((%1.KODN = 'G') or (%1.KODN = 'P'))").arg(s);
        else if (o.rb50Gmina)
            l << QStringLiteral("and (%1.KODN = 'G')").arg(s);
        else if (o.rb50Powiat)
            l << QStringLiteral("and (%1.KODN = 'P')").arg(s);
    }
    l << QStringLiteral("and %1.ID_JST = :ID_JST and S.CZAST=0 ").arg(s);
    l << QStringLiteral("and S.ROK = :ROK");
    l << QStringLiteral("and S.OKRES = :OKRES");
    l << QStringLiteral("and S.OKRES2 = :OKRES2");
    l << QStringLiteral("and %1.STATUS = '0' ").arg(s);
    if (jednostki) {
        // A unit with versions, none of them in the period, is left out; one
        // without any version is summed without a name.
        l << QStringLiteral("and ((JB.ID_JB is not null) or not exists (select JB3.ID_JB from JBDOP JB3 where JB3.ID_JB = %1.ID_JB))")
                 .arg(s);
    }
    if (!grupowanie.isEmpty()) {
        l << QStringLiteral("group by");
        bool pierwszy = true;
        for (const QChar c : grupowanie) {
            l << (pierwszy ? QString() : QStringLiteral(",")) + kolumnaKlucza(c, s);
            pierwszy = false;
        }
    }
    if (!porzadek.isEmpty()) {
        QStringList pozycje;
        // Texts that were not selected are skipped, since their join or alias is absent. That can
        // leave nothing, as with `porzadek` "J" and unit names switched off, and then no order by
        // is written.
        for (const QChar c : porzadek) {
            if (c == QLatin1Char('J')) {
                if (o.bezNazwJednostek || !jednostki)
                    continue;
                pozycje << (serwer ? QStringLiteral(" SUBSTRING(MIN(JB.URZAD) from 1 for 40)") : QStringLiteral(" sNAZWA_JB"));
            } else if (c == QLatin1Char('G')) {
                if (o.bezNazwGrup || !jest('G'))
                    continue;
                pozycje << (serwer ? QStringLiteral("MIN(GP.NAZWA)") : QStringLiteral("sNAZWA_GRP"));
            } else if (c == QLatin1Char('K')) {
                if (!jest('K'))
                    continue;
                pozycje << (serwer ? QStringLiteral("MIN(GP.KOD_GRPAR)") : QStringLiteral("KOD_GRP"));
            } else {
                pozycje << kolumnaKlucza(c, s);
            }
        }
        if (!pozycje.isEmpty()) {
            l << QStringLiteral("order by");
            for (int i = 0; i < pozycje.size(); ++i)
                l << (i ? QStringLiteral(",") : QString()) + pozycje.at(i);
        }
    }
    return l.join(QLatin1Char('\n'));
}

// Only a one-digit name takes the side letter: "1" becomes "fdsD1" or "fdsW1", while "DG" gives
// "fdsDG". For Rb-50 the result is "fds1" on both sides, which share one template.
QString NazwaZbioru(const Opcje &o, const QString &zapytanie)
{
    const bool poziom = zapytanie.size() == 1 && zapytanie.at(0).isDigit();
    if (!poziom)
        return QStringLiteral("fds") + zapytanie;
    if (o.rb50)
        return QStringLiteral("fds") + zapytanie;
    return QStringLiteral("fds") + o.strona + zapytanie;
}

QString Szablon(const Opcje &o)
{
    if (o.rb50)
        return QStringLiteral("ZestawGrP_RB50.frf");
    return QStringLiteral("jb_") + QStringLiteral("ZestawGrP_") + o.strona + QStringLiteral(".frf");
}

// Gives one mark per template page, counted from 0. With kolejnosc 1, no planWykonanie and 14
// pages, pages 2, 3 and 4 get 1, the others up to 11 get 0, and 12 and 13 keep -1. For Rb-50 all
// pages start at 0.
QVector<int> StronyWydruku(const Opcje &o, int liczbaStron)
{
    static const QVector<QVector<int>> wszystkie{{0}, {2, 3, 4}, {8}, {10}};
    static const QVector<QVector<int>> planWyk{{1}, {5, 6, 7}, {9}, {11}};
    QVector<int> w(liczbaStron, o.rb50 ? 0 : -1);
    if (!o.rb50)
        for (int i = 0; i < qMin(12, liczbaStron); ++i)
            w[i] = 0;
    if (o.kolejnosc < 0 || o.kolejnosc > 3)
        return w;
    // Rb-50 shares the page table of planWykonanie. Page numbers the template does not reach are
    // passed over, which keeps the writes inside the vector.
    const QVector<int> &drukowane = (o.rb50 || o.planWykonanie ? planWyk : wszystkie).at(o.kolejnosc);
    for (int i : drukowane)
        if (i < liczbaStron)
            w[i] = 1;
    return w;
}

// Side D, kolejnosc 1 and planWykonanie give "Rb-27S_D_DRJGP_PW". An order outside 0 to 3 gives an
// empty name, which also keeps the array index in range.
QString NazwaUstawienia(const Opcje &o)
{
    static const char *uklady[] = {"DRJP", "DRJGP", "DG", "D4"};
    if (o.kolejnosc < 0 || o.kolejnosc > 3)
        return {};
    const QString u = QLatin1String(uklady[o.kolejnosc]);
    if (o.rb50) {
        // This one combination has JB in the middle of its name; side D in the same order gives
        // "Rb-50_D_DRJP_JB".
        if (o.strona == QLatin1String("W") && o.kolejnosc == 0)
            return QStringLiteral("Rb-50_JB_W_DRJP");
        return QStringLiteral("Rb-50_") + o.strona + QLatin1Char('_') + u + QStringLiteral("_JB");
    }
    const QString zrodlo = o.strona == QLatin1String("D") ? QStringLiteral("Rb-27S_D_") : QStringLiteral("Rb-28S_W_");
    return zrodlo + u + (o.planWykonanie ? QStringLiteral("_PW") : QString());
}

// Remembers the last digit so that a run of equal ones costs one search: after a 0, the digits 0,
// 0, 3 search once. The name is left in NazwaPAR4, and an unchanged key does not touch it.
bool TRelacjaS_PAR4::Odswiez(const QString &par4)
{
    const QString klucz = par4.left(1);
    m_zmiana = klucz != KluczPAR4;
    KluczPAR4 = klucz;
    if (!m_zmiana)
        return true;
    ++Wyszukania;
    // Without a dictionary this is a default iterator that must not be compared, so the next line
    // tests m_slownik first.
    const auto it = m_slownik ? m_slownik->constFind(klucz) : QHash<QString, QString>::const_iterator();
    m_wynik = m_slownik && it != m_slownik->cend();
    NazwaPAR4 = m_wynik ? it.value().left(252) : QString();
    return m_wynik;
}

namespace {

// One table of values serves all statements, and a value is bound only where the statement has
// that parameter: SYMBOL, for instance, occurs only in Rb-50 queries. PRZEPLYW and SYMBOL both
// carry the side letter.
void wiaz(db::Statement &st, const Opcje &o, const Okres &k)
{
    const QVector<QPair<QString, QVariant>> wartosci{
        {QStringLiteral("DPOCZ"), k.DPOCZ},   {QStringLiteral("DKON"), k.DKON},
        {QStringLiteral("ID_JST"), k.ID_JST}, {QStringLiteral("ROK"), k.ROK},
        {QStringLiteral("OKRES"), k.OKRES},   {QStringLiteral("OKRES2"), k.OKRES2},
        {QStringLiteral("PRZEPLYW"), o.strona}, {QStringLiteral("SYMBOL"), o.strona},
    };
    for (const auto &w : wartosci)
        if (st.indexOf(w.first) >= 0)
            st.bind(w.first, w.second);
}

druk::ZbiorDanych czytaj(db::Database &baza, const QString &sql, const Opcje &o, const Okres &k)
{
    db::Statement st(baza, sql);
    wiaz(st, o, k);
    QVector<db::FieldDef> kolumny;
    std::vector<QVector<QVariant>> wiersze = st.exec().rows(&kolumny);
    // Upper-casing makes the column lookups independent of the case the database reports; the
    // alias sNAZWA_JB becomes SNAZWA_JB.
    QStringList nazwy;
    for (const db::FieldDef &f : kolumny)
        nazwy << f.name.toUpper();
    druk::ZbiorDanych z(nazwy);
    for (QVector<QVariant> &w : wiersze) {
        for (int i = 0; i < w.size() && i < nazwy.size(); ++i) {
            const QString &n = nazwy.at(i);
            // Identifiers become int and amounts rounded doubles, with null as 0. Other texts are
            // trimmed because the dictionary keys are trimmed too, and a padded code would not
            // match them.
            if (n == QLatin1String("ID_JB") || n == QLatin1String("ID_GRPAR"))
                w[i] = w.at(i).isNull() ? 0 : w.at(i).toInt();
            else if (kolumnyKwot().contains(n))
                w[i] = w.at(i).isNull() ? 0.0 : grosze(w.at(i).toDouble());
            else if (w.at(i).typeId() == QMetaType::QString)
                w[i] = w.at(i).toString().trimmed();
        }
        z.dodajWiersz(std::move(w));
    }
    return z;
}

// The first `kluczy` columns, joined with '|', form the key and the next column is the name.
// Validity in the period is left to the query's where clause.
QHash<QString, QString> slownik(db::Database &baza, const QString &sql, int kluczy, const Opcje &o, const Okres &k)
{
    QHash<QString, QString> s;
    db::Statement st(baza, sql);
    wiaz(st, o, k);
    for (const QVector<QVariant> &w : st.exec().rows()) {
        QStringList klucz;
        for (int i = 0; i < kluczy; ++i)
            klucz << w.at(i).toString().trimmed();
        // Ordered so that the newest version comes last and holds.
        s.insert(klucz.join(QLatin1Char('|')), w.at(kluczy).toString().trimmed());
    }
    return s;
}

} // namespace

// Loads the dictionaries first, then runs the layout's queries in turn and finds names in memory
// rather than by a query per row. An exception from any step leaves the function without a partial
// result.
Dane Otworz(db::Database &baza, const Opcje &o, const Okres &okres, bool serwer, const std::function<void(const QString &)> &postep)
{
    sprawdzStrone(o.strona);
    const QString s = o.strona;
    // Two ranges overlap when each starts no later than the other ends, and null leaves an end
    // open. The text already contains the where, so the unit query below appends its own condition
    // with "and".
    const QString waznosc = QStringLiteral(" where ((DPOCZ is null) or (DPOCZ <= :DKON)) and ((DKON is null) or (DKON >= :DPOCZ))");
    const auto dzialy = slownik(baza, QStringLiteral("select DZIAL, NAZWA from S_DZIAL") + waznosc + QStringLiteral(" order by DPOCZ"), 1, o, okres);
    const auto rozdzialy = slownik(baza, QStringLiteral("select DZIAL, ROZDZIAL, NAZWA from S_ROZDZ") + waznosc + QStringLiteral(" order by DPOCZ"), 2, o, okres);
    // The side selects the table: S_PARD or S_PARW here, S_PARD4 or S_PARW4 for the fourth digits.
    const auto paragrafy = slownik(baza, QStringLiteral("select PAR, NAZWA from S_PAR") + s + waznosc + QStringLiteral(" order by DPOCZ"), 1, o, okres);
    const auto cyfry = slownik(baza, QStringLiteral("select PAR4, NAZWA from S_PAR") + s + QStringLiteral("4"), 1, o, okres);
    const auto jednostki = slownik(baza, QStringLiteral("select ID_JB, URZAD from JBDOP") + waznosc
                                             + QStringLiteral(" and ((ID_JST is null) or (ID_JST = :ID_JST)) order by DPOCZ"), 1, o, okres);
    const auto grupy = slownik(baza, QStringLiteral("select ID_GRPAR, NAZWA from S_GRPAR where (PRZEPLYW is null) or (PRZEPLYW = '') or (PRZEPLYW = :PRZEPLYW)"),
                               1, o, okres);
    // `postep` is optional. It gets "." once after the dictionaries and an empty text after each
    // query, so kolejnosc 2 makes three calls.
    if (postep)
        postep(QStringLiteral("."));

    Dane d;
    // Shared by all queries of the layout, so the remembered digit carries over from one to the
    // next. It works through a pointer to cyfry, which must outlive it.
    TRelacjaS_PAR4 relacja(&cyfry);
    for (const Zapytanie &z : Uklad(o.kolejnosc, o.bezNazwJednostek, o.bezNazwGrup)) {
        const druk::ZbiorDanych surowy = czytaj(baza, ZbudujSQL(o, z.wybor, z.grupowanie, z.porzadek, serwer), o, okres);
        QStringList kolumny = surowy.kolumny();
        const int cDz = surowy.kolumna(QStringLiteral("DZIAL")), cRo = surowy.kolumna(QStringLiteral("ROZDZIAL")),
                  cPa = surowy.kolumna(QStringLiteral("PAR")), cP4 = surowy.kolumna(QStringLiteral("PAR4")),
                  cJb = surowy.kolumna(QStringLiteral("ID_JB")), cGr = surowy.kolumna(QStringLiteral("ID_GRPAR"));
        // All six name columns are added to every set and stay empty where the query has no such
        // key, so the sets share the same name fields at each level.
        kolumny << QStringLiteral("NAZWA_DZIAL") << QStringLiteral("NAZWA_ROZDZ") << QStringLiteral("NAZWA_PAR")
                << QStringLiteral("NAZWA_PAR4") << QStringLiteral("NAZWA_JB") << QStringLiteral("NAZWA_GRPAR");
        druk::ZbiorDanych wynik(kolumny);
        for (int i = 0; i < surowy.liczbaWierszy(); ++i) {
            QVector<QVariant> w = surowy.wiersz(i);
            // Reads the row while names are being appended to it; the key indexes stay right
            // because new values go to the end.
            auto tekst = [&](int c) { return c >= 0 ? w.at(c).toString() : QString(); };
            w << (cDz >= 0 ? dzialy.value(tekst(cDz)) : QString());
            // A chapter is looked up together with its section, as in "600|60016", to match the
            // dictionary's two-column key.
            w << (cRo >= 0 ? rozdzialy.value(tekst(cDz) + QLatin1Char('|') + tekst(cRo)) : QString());
            w << (cPa >= 0 ? paragrafy.value(tekst(cPa)) : QString());
            if (cP4 >= 0)
                relacja.Odswiez(tekst(cP4));
            w << (cP4 >= 0 ? relacja.NazwaPAR4 : QString());
            w << (cJb >= 0 ? jednostki.value(tekst(cJb)) : QString());
            w << (cGr >= 0 ? grupy.value(tekst(cGr)) : QString());
            wynik.dodajWiersz(std::move(w));
        }
        d.zbiory.insert(NazwaZbioru(o, z.nazwa), std::move(wynik));
        if (postep)
            postep(QString());
    }
    return d;
}

} // namespace ZestawGrP
