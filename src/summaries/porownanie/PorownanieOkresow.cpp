/*
 * Reads the figures behind the period comparison and shapes them into data sets for the templates.
 * The single-report comparison and the partial-report comparison work alike: each side is summed
 * by SQL, the rows meet in a sorted map under a text key, and side 0 (left) or 1 (right) decides
 * which columns a row fills, so a key found on one side only still gives a line. Another function
 * lists the partial reports valid in the chosen periods. Nothing is kept between calls, and
 * exceptions are left to the caller.
 */
#include "summaries/porownanie/PorownanieOkresow.h"

#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"

#include <QCollator>
#include <QLocale>
#include <QMap>
#include <algorithm>
#include <cmath>

namespace PorownanieOkresow {

namespace {

// Gives the table of a report type, "D" giving JBD2. The name goes into the SQL text, where a
// parameter cannot stand, so any type other than "D" and "W" throws before a query is built.
QString tabela(const QString &typ)
{
    if (typ != QLatin1String("D") && typ != QLatin1String("W"))
        throw EAbstractError(QStringLiteral("Nieznany typ sprawozdania: %1.").arg(typ));
    return QStringLiteral("JB") + typ + QStringLiteral("2");
}

// Rounds an amount to two decimals, 12.346 becoming 12.35, and turns null into 0. This removes the
// small remainders of floating-point sums, on which the later tests against zero depend.
double grosze(const QVariant &v)
{
    return v.isNull() ? 0.0 : std::round(v.toDouble() * 100.0) / 100.0;
}

// Trimmed because these texts become map keys: trailing blanks on one side would otherwise split
// one line into two.
QString tekst(const QVariant &v)
{
    return v.toString().trimmed();
}

// Runs a query and returns all its rows. Values whose name does not occur in the statement are
// passed over, which lets DaneCzastkowe use one map for both sides although each query names only
// its own year and period.
std::vector<QVector<QVariant>> czytaj(db::Database &baza, const QString &sql, const QVariantMap &wartosci)
{
    db::Statement st(baza, sql);
    for (auto it = wartosci.cbegin(); it != wartosci.cend(); ++it)
        if (st.indexOf(it.key()) >= 0)
            st.bind(it.key(), it.value());
    return st.exec().rows();
}

} // namespace

// Compares year and code only, not the displayed text. Two empty periods count as the same.
bool TenSamOkres(const Okres &lewy, const Okres &prawy)
{
    return lewy.ROK.trimmed() == prawy.ROK.trimmed() && lewy.OKRES.trimmed() == prawy.OKRES.trimmed();
}

// Picks the layout: always 3 for "W"; otherwise 0 when both years sort before "04", 2 when neither
// does and 1 when they differ. The years are compared as text, so an empty year counts as early:
// the "początkowy" period against "05" gives 1. Linie separates the fourth digit from variant 2
// upwards.
int Wariant(const QString &typ, const QString &rokL, const QString &rokP)
{
    if (typ == QLatin1String("W"))
        return 3;
    const bool lStare = rokL < QLatin1String("04"), pStare = rokP < QLatin1String("04");
    if (lStare && pStare)
        return 0;
    if (!lStare && !pStare)
        return 2;
    return 1;
}

// Finds the current report of one unit for a period, taking only CZAST = 0, that is, no partial
// report. When nothing is found the result goes back default-made, and callers look for a negative
// IDSPRAW.
Sprawozdanie Biezace(db::Database &baza, int idJst, int idJb, const Okres &o, const QString &typ)
{
    Sprawozdanie s;
    if (o.pusty())
        return s;
    const auto w = czytaj(baza,
                          QStringLiteral("select A.IDSPRAW, A.WERSJA, S.AUTOSUM from JBSPRAWAKT A left join JBSPRAWOZD S on "
                                         "(S.IDSPRAW = A.IDSPRAW) where A.ID_JST = :ID_JST and A.ID_JB = :ID_JB and A.CZAST = 0 "
                                         "and A.ROK = :ROK and A.OKRES = :OKRES and A.TYPSPR = :TYPSPR"),
                          {{QStringLiteral("ID_JST"), idJst}, {QStringLiteral("ID_JB"), idJb}, {QStringLiteral("ROK"), o.ROK},
                           {QStringLiteral("OKRES"), o.OKRES}, {QStringLiteral("TYPSPR"), typ}});
    // A null or negative version counts as no report, just like a missing row.
    if (w.empty() || w.front().at(1).isNull() || w.front().at(1).toInt() < 0)
        return s;
    s.IDSPRAW = w.front().at(0).toInt();
    const QString autoSum = tekst(w.front().at(2));
    // AUTOSUM is also empty when the left join finds no JBSPRAWOZD row; "T" is used in both cases.
    s.AutoSum = autoSum.isEmpty() ? QStringLiteral("T") : autoSum;
    return s;
}

// Builds the line and chapter sets for two reports. A negative identifier leaves that side's
// amounts empty; with both negative the sets have their columns but no rows.
QHash<QString, druk::ZbiorDanych> Linie(db::Database &baza, const QString &typ, int wariant, int idL, int idP)
{
    const QString t = tabela(typ);
    // Variants 0 and 1 add up all fourth digits of a paragraph: amounts of 100 and 50 under two
    // digits become one line of 150. From variant 2 on they remain separate lines.
    const bool zCyfra = wariant >= 2;
    const QStringList kwoty{QStringLiteral("R1"), QStringLiteral("R4"), QStringLiteral("R9")};
    // Each side's rows in force, summed by line (over the fourth digit where
    // the variant does not match it); the lines of both sides merged.
    QMap<QString, QVector<QVariant>> linie;
    QMap<QString, QVector<QVariant>> rozdzialy;
    const int ids[2] = {idL, idP};
    for (int strona = 0; strona < 2; ++strona) {
        if (ids[strona] < 0)
            continue;
        const QString cyfra = zCyfra ? QStringLiteral("PAR4") : QStringLiteral("''");
        // Without the digit an empty constant takes its place in the select list, so the amounts
        // begin at column 4 in either case.
        const auto wiersze = czytaj(
            baza,
            QStringLiteral("select DZIAL, ROZDZIAL, PAR, %1 as PAR4, Sum(R1) as R1, Sum(R4) as R4, Sum(R9) as R9 from %2 "
                           "where STATUS = '0' and IDSPRAW = :IDSPRAW group by DZIAL, ROZDZIAL, PAR%3")
                .arg(zCyfra ? QStringLiteral("PAR4") : QStringLiteral("CAST('' AS VARCHAR(1))"), t,
                     zCyfra ? QStringLiteral(", PAR4") : QString()),
            {{QStringLiteral("IDSPRAW"), ids[strona]}});
        Q_UNUSED(cyfra);
        for (const auto &w : wiersze) {
            // The map sorts by this key, which gives the lines their order in the report.
            const QString klucz = tekst(w.at(0)) + QLatin1Char('|') + tekst(w.at(1)) + QLatin1Char('|') + tekst(w.at(2))
                                + QLatin1Char('|') + tekst(w.at(3));
            QVector<QVariant> &l = linie[klucz];
            if (l.isEmpty())
                l = {tekst(w.at(0)), tekst(w.at(1)), tekst(w.at(2)), tekst(w.at(3)), {}, {}, {}, {}, {}, {}};
            // Columns 4 to 6 hold the left R1, R4 and R9, columns 7 to 9 the right ones. The left
            // R4 is thus column 5 and the right one 8, the two numbers passed to zmiana below.
            for (int k = 0; k < 3; ++k)
                l[4 + strona * 3 + k] = grosze(w.at(4 + k));
        }
        // Chapter figures come from the STATUS '1' rows of the table and are not added up from the
        // lines above.
        const auto sumy = czytaj(baza,
                                 QStringLiteral("select DZIAL, ROZDZIAL, Sum(R1) as R1, Sum(R4) as R4, Sum(R9) as R9 from %1 "
                                                "where STATUS = '1' and IDSPRAW = :IDSPRAW group by DZIAL, ROZDZIAL")
                                     .arg(t),
                                 {{QStringLiteral("IDSPRAW"), ids[strona]}});
        for (const auto &w : sumy) {
            QVector<QVariant> &r = rozdzialy[tekst(w.at(0)) + QLatin1Char('|') + tekst(w.at(1))];
            if (r.isEmpty())
                r = {tekst(w.at(0)), tekst(w.at(1)), {}, {}, {}, {}, {}, {}};
            // With two key columns the left R4 falls on 3 and the right one on 6, as zmiana is
            // told for the chapters.
            for (int k = 0; k < 3; ++k)
                r[2 + strona * 3 + k] = grosze(w.at(2 + k));
        }
    }
    // The change of execution and its ratio (none when the earlier execution is 0).
    auto zmiana = [](QVector<QVariant> w, int l4, int p4) {
        // An amount that was never filled reads as 0. Left 200 and right 250 give a difference of
        // 50 and a ratio of 125; left 0 gives an empty ratio instead of a division by zero. The
        // row is taken by value, so the map keeps its rows without the two extra columns.
        const double l = w.at(l4).toDouble(), p = w.at(p4).toDouble();
        w << std::round((p - l) * 100.0) / 100.0;
        w << (l != 0.0 ? QVariant(p / l * 100.0) : QVariant());
        return w;
    };
    druk::ZbiorDanych par({QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("PAR"), QStringLiteral("PAR4"),
                           QStringLiteral("L_R1"), QStringLiteral("L_R4"), QStringLiteral("L_R9"), QStringLiteral("P_R1"),
                           QStringLiteral("P_R4"), QStringLiteral("P_R9"), QStringLiteral("ROZNICA"), QStringLiteral("DYNAMIKA")});
    for (auto it = linie.cbegin(); it != linie.cend(); ++it) {
        par.dodajWiersz(zmiana(it.value(), 5, 8));
        const QString rk = it.value().at(0).toString() + QLatin1Char('|') + it.value().at(1).toString();
        // A chapter that has lines but no row of its own is added with empty amounts, so each line
        // finds its chapter in the second set. The chapters must therefore be written out after
        // this loop.
        if (!rozdzialy.contains(rk))
            rozdzialy[rk] = {it.value().at(0), it.value().at(1), {}, {}, {}, {}, {}, {}};
    }
    druk::ZbiorDanych roz({QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("L_R1"), QStringLiteral("L_R4"),
                           QStringLiteral("L_R9"), QStringLiteral("P_R1"), QStringLiteral("P_R4"), QStringLiteral("P_R9"),
                           QStringLiteral("ROZNICA"), QStringLiteral("DYNAMIKA")});
    for (auto it = rozdzialy.cbegin(); it != rozdzialy.cend(); ++it)
        roz.dodajWiersz(zmiana(it.value(), 3, 6));
    Q_UNUSED(kwoty);
    return {{QStringLiteral("fdsParagrafy"), par}, {QStringLiteral("fdsRozdzialy"), roz}};
}

// Gives the number of the last ticked page, counted from 1: paragraphs and divisions ticked give
// 3, nothing ticked gives -1. The order must match the page array in PorownajCzastkowe.
int OstatniaStrona(const OpcjeCzastkowe &o)
{
    int s = -1;
    const bool strony[] = {o.paragrafy, o.rozdzialy, o.dzialy, o.jednostki};
    for (int i = 0; i < 4; ++i)
        if (strony[i])
            s = i + 1;
    return s;
}

QHash<QString, druk::ZbiorDanych> DaneCzastkowe(db::Database &baza, const QString &typ, const Okres &lewy, const Okres &prawy,
                                                const OpcjeCzastkowe &o)
{
    const QString t = tabela(typ);
    // Without a chosen program all numbers above 0 are taken, which leaves out the ordinary
    // reports stored under 0.
    const QString czast = o.czast >= 0 ? QStringLiteral("A.CZAST = :CZAST and ") : QStringLiteral("A.CZAST > 0 and ");
    const QVariantMap wartosci{{QStringLiteral("TYPSPR"), typ},     {QStringLiteral("CZAST"), o.czast},
                               {QStringLiteral("RokL"), lewy.ROK},  {QStringLiteral("OkresL"), lewy.OKRES},
                               {QStringLiteral("RokP"), prawy.ROK}, {QStringLiteral("OkresP"), prawy.OKRES}};
    // The newest version of each unit names it.
    QHash<int, QString> urzedy;
    // The rows run from the newest date down and only the first name of each unit is kept.
    for (const auto &w : czytaj(baza, QStringLiteral("select ID_JB, URZAD, DPOCZ from JBDOP order by DPOCZ desc"), {}))
        if (!urzedy.contains(w.at(0).toInt()))
            urzedy.insert(w.at(0).toInt(), tekst(w.at(1)));

    // One level: the sums of both periods by its keys, merged, in key order
    // (units by name); lines with every value zero left out when asked.
    auto poziom = [&](const QStringList &klucze) {
        // The same key list drives the select list, the grouping, the map key and the leading
        // columns, so its order decides all four. ID_JB, if present, must stand last, because the
        // name handling below takes the last key as the unit.
        QStringList kolumny = klucze;
        kolumny << QStringLiteral("L_R1") << QStringLiteral("L_R4") << QStringLiteral("P_R1") << QStringLiteral("P_R4");
        const bool jednostki = klucze.contains(QStringLiteral("ID_JB"));
        if (jednostki)
            kolumny << QStringLiteral("URZAD");
        QStringList wyrazenia;
        for (const QString &k : klucze)
            wyrazenia << (k == QLatin1String("CZAST") ? QStringLiteral("A.CZAST") : QStringLiteral("P.") + k);
        QMap<QString, QVector<QVariant>> wiersze;
        for (int strona = 0; strona < 2; ++strona) {
            const Okres &ok = strona ? prawy : lewy;
            // An empty period is not queried; its columns keep the zeros set when a row is
            // created.
            if (ok.pusty())
                continue;
            // The conditions mirror Biezace: versions below 0 are ignored, as are rows of a STATUS
            // other than '0'. One arg call fills every marker in a single pass, so inserted text
            // is not searched for markers again.
            const QString sql = QStringLiteral("select %1, Sum(P.R1) as R1, Sum(P.R4) as R4 from %2 P inner join JBSPRAWAKT A on "
                                               "(P.IDSPRAW = A.IDSPRAW) where %3A.WERSJA > -1 and P.STATUS = '0' and "
                                               "A.TYPSPR = :TYPSPR and A.ROK = :%4 and A.OKRES = :%5 group by %1")
                                    .arg(wyrazenia.join(QStringLiteral(", ")), t, czast,
                                         strona ? QStringLiteral("RokP") : QStringLiteral("RokL"),
                                         strona ? QStringLiteral("OkresP") : QStringLiteral("OkresL"));
            for (const auto &w : czytaj(baza, sql, wartosci)) {
                QStringList klucz;
                QVector<QVariant> k;
                for (int i = 0; i < klucze.size(); ++i) {
                    const QVariant v = klucze.at(i) == QLatin1String("CZAST") || klucze.at(i) == QLatin1String("ID_JB")
                                           ? QVariant(w.at(i).toInt())
                                           : QVariant(tekst(w.at(i)));
                    k << v;
                    klucz << v.toString();
                }
                QString sortuj = klucz.join(QLatin1Char('|'));
                // For unit levels the name goes in front of the number: keys 5 and 801 with unit
                // 12 named "X" sort under "5|801|X|12". The number at the end keeps units of the
                // same name apart.
                if (jednostki) {
                    // Ordered by the unit's name within its parent.
                    klucz.removeLast();
                    sortuj = klucz.join(QLatin1Char('|')) + QLatin1Char('|') + urzedy.value(k.last().toInt()) + QLatin1Char('|')
                           + k.last().toString();
                }
                QVector<QVariant> &r = wiersze[sortuj];
                if (r.isEmpty()) {
                    r = k;
                    // Amounts start at 0, so a side without data prints as zero here, whereas
                    // Linie leaves it empty.
                    r << 0.0 << 0.0 << 0.0 << 0.0;
                    if (jednostki)
                        r << urzedy.value(k.last().toInt());
                }
                // With two keys the left R1 and R4 go to columns 2 and 3, the right ones to 4 and
                // 5.
                r[klucze.size() + strona * 2] = grosze(w.at(klucze.size()));
                r[klucze.size() + strona * 2 + 1] = grosze(w.at(klucze.size() + 1));
            }
        }
        druk::ZbiorDanych z(kolumny);
        for (auto it = wiersze.cbegin(); it != wiersze.cend(); ++it) {
            const QVector<QVariant> &r = it.value();
            // The line counts as zero only if all four rounded amounts are 0; 10 on one side and
            // -10 on the other keep it.
            bool zero = true;
            for (int i = 0; i < 4; ++i)
                zero = zero && r.at(klucze.size() + i).toDouble() == 0.0;
            if (o.ukryjZerowe && zero)
                continue;
            z.dodajWiersz(r);
        }
        return z;
    };

    QHash<QString, druk::ZbiorDanych> d;
    // The partial reports with a current report in either period, by name.
    {
        // The option to hide zero lines works here too, so a partial report whose four sums are 0
        // drops out of this list.
        const druk::ZbiorDanych sumy = poziom({QStringLiteral("CZAST")});
        QHash<int, QString> nazwy;
        for (const auto &w : czytaj(baza, QStringLiteral("select CZAST, NAZWA from S_SPRCZAST"), {}))
            nazwy.insert(w.at(0).toInt(), tekst(w.at(1)));
        // Sorted by upper-cased name, with the number appended so that two partial reports of one
        // name do not overwrite each other. The name is inserted at position 1 to match the NAZWA
        // column of the set below.
        QMap<QString, QVector<QVariant>> wgNazwy;
        for (int i = 0; i < sumy.liczbaWierszy(); ++i) {
            const int c = sumy.wartosc(i, QStringLiteral("CZAST")).toInt();
            QVector<QVariant> r = sumy.wiersz(i);
            r.insert(1, nazwy.value(c));
            wgNazwy.insert(nazwy.value(c).toUpper() + QLatin1Char('|') + QString::number(c), r);
        }
        druk::ZbiorDanych cz({QStringLiteral("CZAST"), QStringLiteral("NAZWA"), QStringLiteral("L_R1"), QStringLiteral("L_R4"),
                              QStringLiteral("P_R1"), QStringLiteral("P_R4")});
        for (const auto &r : std::as_const(wgNazwy))
            cz.dodajWiersz(r);
        d.insert(QStringLiteral("fdsCzastki"), cz);
    }
    const QString C = QStringLiteral("CZAST"), Dz = QStringLiteral("DZIAL"), R = QStringLiteral("ROZDZIAL"),
                  P = QStringLiteral("PAR"), P4 = QStringLiteral("PAR4"), J = QStringLiteral("ID_JB");
    // The levels not ticked are not read: their data sets stay empty.
    auto wstaw = [&](bool czytaj, const char *nazwa, const QStringList &klucze) {
        // An unticked level still gets a set with the same columns as a filled one, so the
        // template finds every name and field it refers to. Keep this column list in step with the
        // one in poziom.
        if (czytaj) {
            d.insert(QString::fromLatin1(nazwa), poziom(klucze));
            return;
        }
        QStringList kolumny = klucze;
        kolumny << QStringLiteral("L_R1") << QStringLiteral("L_R4") << QStringLiteral("P_R1") << QStringLiteral("P_R4");
        if (klucze.contains(QStringLiteral("ID_JB")))
            kolumny << QStringLiteral("URZAD");
        d.insert(QString::fromLatin1(nazwa), druk::ZbiorDanych(kolumny));
    };
    // Each of the first three options fills two sets, the level itself and its split by unit; the
    // last option has only the split by unit.
    wstaw(o.paragrafy, "fdsParagrafy", {C, Dz, R, P, P4});
    wstaw(o.paragrafy, "fdsJednostkiP", {C, Dz, R, P, P4, J});
    wstaw(o.rozdzialy, "fdsRozdzialy", {C, Dz, R});
    wstaw(o.rozdzialy, "fdsJednostkiR", {C, Dz, R, J});
    wstaw(o.dzialy, "fdsDzialy", {C, Dz});
    wstaw(o.dzialy, "fdsJednostkiD", {C, Dz, J});
    wstaw(o.jednostki, "fdsJednostki", {C, J});
    return d;
}

// Lists the partial reports whose validity overlaps at least one of the two periods, in Polish
// name order.
druk::ZbiorDanych CzastkiOkresow(db::Database &baza, const QDate &dpoczL, const QDate &dkonL, const QDate &dpoczP, const QDate &dkonP)
{
    // The dictionary is small: read whole, its validity tested here.
    auto wazna = [](const QDate &od, const QDate &do_, const QDate &poczatek, const QDate &koniec) {
        // Two ranges overlap when each begins no later than the other ends. An invalid date counts
        // as an open end. An entry valid from January to June matches a period from April to
        // September, but not one that starts in July.
        return (!od.isValid() || !koniec.isValid() || od <= koniec) && (!do_.isValid() || !poczatek.isValid() || do_ >= poczatek);
    };
    QList<QVector<QVariant>> wybrane;
    for (const auto &r : czytaj(baza, QStringLiteral("select CZAST, NAZWA, ID_RACHUNKU, NUMER_RACHUNKU, DPOCZ, DKON from S_SPRCZAST"), {})) {
        const QDate od = r.at(4).toDate(), do_ = r.at(5).toDate();
        if (wazna(od, do_, dpoczL, dkonL) || wazna(od, do_, dpoczP, dkonP))
            wybrane << QVector<QVariant>{r.at(0).toInt(), tekst(r.at(1)), tekst(r.at(2)), tekst(r.at(3))};
    }
    // Plain comparison by character code would put the Polish letters after Z; the collator gives
    // them their place in the alphabet. The stable sort keeps entries of equal name in the order
    // they were read.
    QCollator porzadek{QLocale(QLocale::Polish, QLocale::Poland)};
    porzadek.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(wybrane.begin(), wybrane.end(), [&](const QVector<QVariant> &a, const QVector<QVariant> &b) {
        return porzadek.compare(a.at(1).toString().toUpper(), b.at(1).toString().toUpper()) < 0;
    });
    druk::ZbiorDanych z({QStringLiteral("CZAST"), QStringLiteral("NAZWA"), QStringLiteral("ID_RACHUNKU"),
                         QStringLiteral("NUMER_RACHUNKU")});
    // The rows are moved out, so wybrane must not be read after this loop.
    for (auto &w : wybrane)
        z.dodajWiersz(std::move(w));
    return z;
}

} // namespace PorownanieOkresow
