/*
 * Supplies the fixed rules of the liabilities form: which sections a period has, which cells add
 * up to which, and which contract dates are compared. Dla derives the section flags from the
 * session's year, period code and last day. The functions of the namespace build their tables on
 * the first call and then hand out references to the same constant objects, which callers may
 * keep.
 */
#include "reports/debt/liabilities/UkladFormularzaZ.h"

#include "reports/debt/liabilities/PolaZN.h"
#include "reports/framework/KontekstSesji.h"

UkladOkresuZ UkladOkresuZ::Dla(const QString &rok, const QString &okres, const QDate &koniec)
{
    // An invalid end date counts as unknown: bezKPB1 is then true and the later sections stay off.
    // For period "4" ending 2013-12-31 every flag is true, so tab F is possible; an end of
    // 2013-09-30 still gives tab E but leaves od2013_10 false, so tab D keeps the contracts grid.
    UkladOkresuZ u;
    u.sekcjeCD = rok >= QLatin1String("05");
    const bool znany = koniec.isValid();
    u.bezKPB1 = !znany || koniec >= QDate(2006, 6, 1);
    u.zakladkaE = znany && koniec >= QDate(2010, 1, 1);
    u.od2013_10 = znany && koniec >= QDate(2013, 10, 1);
    u.roczne = okres == QLatin1String("4");
    return u;
}

UkladOkresuZ UkladOkresuZ::Dla(const KontekstSesji &k)
{
    return Dla(k.ROK, k.OKRES, k.DKON);
}

namespace UkladFormularzaZ {

const UkladSum &SumyA()
{
    static const UkladSum u = [] {
        UkladSum s;
        s.wiersze = PolaZN::WierszeE();
        s.kolumny = PolaZN::KolumnyE();
        // The sums refer to rows and columns by position, looked up here by exact name. A name
        // absent from the PolaZN lists would become -1, so renaming one there means changing it
        // here too.
        auto k = [&s](const char *sufiks) { return int(s.kolumny.indexOf(QString::fromLatin1(sufiks))); };
        auto w = [&s](const char *prefiks) { return int(s.wiersze.indexOf(QString::fromLatin1(prefiks))); };
        // Partial totals stand before the totals built on them: KF is a part of KO, and KO a part
        // of the nameless column. The rows keep the same order, with E last.
        s.sumyKolumn = {
            {k("KF"), {k("KR"), k("KP"), k("KS"), k("KU")}},
            {k("KO"), {k("KF"), k("KC"), k("KK"), k("KI"), k("KB"), k("KG"), k("KD")}},
            {k("ZO"), {k("ZZ"), k("ZF")}},
            {k(""), {k("KO"), k("ZO")}},
        };
        s.sumyWierszy = {
            {w("E1"), {w("E11"), w("E12")}},
            {w("E2"), {w("E21"), w("E22")}},
            {w("E4"), {w("E41"), w("E42")}},
            {w("E"), {w("E1"), w("E2"), w("E3"), w("E4")}},
        };
        return s;
    }();
    return u;
}

const UkladSum &SumyB()
{
    static const UkladSum u = [] {
        UkladSum s;
        s.wiersze = {QStringLiteral("F2"), QStringLiteral("F8"), QStringLiteral("F12")};
        s.kolumny = {QString(), QStringLiteral("F"), QStringLiteral("R"), QStringLiteral("P"),
                     QStringLiteral("S"), QStringLiteral("U"), QStringLiteral("I")};
        // The numbers are positions in kolumny: 1 is F, made of R, P, S and U at 2 to 5, and 0 is
        // the nameless total, made of F and I. With R 10, P 20, S 0, U 5 and I 7, F is 35 and the
        // total 42.
        s.sumyKolumn = {{1, {2, 3, 4, 5}}, {0, {1, 6}}};
        return s;
    }();
    return u;
}

const QVector<RegulaDat> &RegulyUmow()
{
    static const QString koniecPrzedStartem =
        QStringLiteral("Data zakończenia spłaty jest wcześniejsza od daty rozpoczęcia spłaty.");
    static const QString startPrzedZaciagnieciem =
        QStringLiteral("Data rozpoczęcia spłaty jest wcześniejsza od daty zaciągnięcia zobowiązania.");
    static const QString koniecPrzedZaciagnieciem =
        QStringLiteral("Data zakończenia spłaty jest wcześniejsza od daty zaciągnięcia zobowiązania.");
    // In each rule the first field holds the date that must not be later than the second, and the
    // third name repeats the second. Start and end are compared for both groups before either is
    // compared with the signing date.
    static const QVector<RegulaDat> r{
        {QStringLiteral("ZBAS"), QStringLiteral("ZBAZ"), QStringLiteral("ZBAZ"), koniecPrzedStartem},
        {QStringLiteral("ZBBS"), QStringLiteral("ZBBZ"), QStringLiteral("ZBBZ"), koniecPrzedStartem},
        {QStringLiteral("ZBAP"), QStringLiteral("ZBAS"), QStringLiteral("ZBAS"), startPrzedZaciagnieciem},
        {QStringLiteral("ZBAP"), QStringLiteral("ZBAZ"), QStringLiteral("ZBAZ"), koniecPrzedZaciagnieciem},
        {QStringLiteral("ZBBP"), QStringLiteral("ZBBS"), QStringLiteral("ZBBS"), startPrzedZaciagnieciem},
        {QStringLiteral("ZBBP"), QStringLiteral("ZBBZ"), QStringLiteral("ZBBZ"), koniecPrzedZaciagnieciem},
    };
    return r;
}

const QStringList &WierszeE2007()
{
    static const QStringList w{QStringLiteral("E"),  QStringLiteral("E1"),  QStringLiteral("E11"), QStringLiteral("E2"),
                               QStringLiteral("E21"), QStringLiteral("E3"), QStringLiteral("E4"),  QStringLiteral("E41")};
    return w;
}

const QStringList &WierszeF2007()
{
    static const QStringList w{QStringLiteral("F2"), QStringLiteral("F7"),  QStringLiteral("F8"), QStringLiteral("F9"),
                               QStringLiteral("F10"), QStringLiteral("F11"), QStringLiteral("F12")};
    return w;
}

const QStringList &KolumnyF2007()
{
    static const QStringList k{QString(), QStringLiteral("F"), QStringLiteral("R"), QStringLiteral("P"), QStringLiteral("S"),
                               QStringLiteral("U")};
    return k;
}

} // namespace UkladFormularzaZ
