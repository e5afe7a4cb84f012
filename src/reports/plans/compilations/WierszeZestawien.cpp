/*
 * Builds and runs the sum queries behind the collective statements. The table kWiersze says which
 * rows a statement prints; KodyWierszy turns it into row codes, Zapytanie makes the SQL of one
 * code, and Sumy binds the values and reads the result. SumyWgSymbolu is a separate path for the
 * sums of one fund symbol. Both paths share the same joins, the same exclusion of the collective
 * position and the same reader, so a change there reaches each statement.
 */
#include "reports/plans/compilations/WierszeZestawien.h"

#include "platform/db/DataSet.h"
#include "platform/db/Statement.h"

#include <cmath>

namespace WierszeZestawien {

namespace {

// What each statement prints: a section letter, then after ":" the row
// numbers separated by ","; "*" a section by paragraph, "+" its total.
const char *const kWiersze[][2] = {
    {"RB30", "G:* H:+ I:100,110 J:100 K:100,110 L:190 M:* N:+ P:100,110,120,130 S:190 T:140 "
             "U:100,200,201,202,203,204,300,301,302,303 "
             "W:010,020,021,022,023,030,040,041,042,043,044,050,051,052,053,070,080,081,090,091,092,093,094 "
             "Z:100,101,102"},
    {"RB31", "G:* H:+ I:100,110 K:100 M:* N:+ P:100 Q:110,111,120 R:100,110,200,210 S:100 T:100,120,130,140,200,210 "
             "W:010,020,021,022,030,040,070,080,081,090,091,092,093,094 Z:100,101,102"},
    {"RB32", "G:* H:+ K:110,150 L:190 M:* N:+ P:120,150 S:190 W:020,021,022,040"},
    {"RB33", "G:* H:+ I:100,110 K:100,110 L:190 M:* N:+ P:100,130 S:190 W:010,020,021,022,030,040,070"},
};

QString kolumnyKwot(const QString &typZapytan)
{
    // The Rb-32 rows (and the Rb-34 rows read through them) have no R5.
    return typZapytan == QLatin1String("RB32") ? QStringLiteral("SUM(B.R1) R1, SUM(B.R4) R4")
                                               : QStringLiteral("SUM(B.R1) R1, SUM(B.R4) R4, SUM(B.R5) R5");
}

// Components kept without a collective link (IVAL4 empty) count as well.
const QLatin1String kBezZbiorczego(" AND COALESCE(P.IVAL4, 0) <> -1");

QString zrodlo(const QString &tabela)
{
    // The join to JBSPRAWAKT keeps just the rows whose IDSPRAW is listed there, and the report's
    // PODTYP leads on to its plan position. The four parameters named here are the ones czytaj
    // binds for each query.
    return QStringLiteral(" FROM %1 B JOIN JBSPRAWAKT A ON A.IDSPRAW = B.IDSPRAW JOIN JBSPRAWPLAN P ON P.PODTYP = A.PODTYP "
                          "WHERE B.ROK = :ROK AND B.KWARTAL = :OKRES AND B.ID_JST = :ID_JST AND B.ID_JB = :ID_JB")
        .arg(tabela);
}

double grosze(const QVariant &v)
{
    // Removes the binary remainder of summed amounts: 0.30000000000000004 becomes 30 after the
    // multiplication and rounding, then 0.3. Halves go away from zero.
    return std::round(v.toDouble() * 100.0) / 100.0;
}

// Runs a query and copies its rows into a printable data set. The names in dodatkowe must match
// the placeholders that the SQL adds to the four common ones.
druk::ZbiorDanych czytaj(db::Database &baza, const QString &sql, const Parametry &p, const QVariantMap &dodatkowe)
{
    db::Statement st(baza, sql);
    st.bind(QStringLiteral("ROK"), p.ROK);
    st.bind(QStringLiteral("OKRES"), p.OKRES);
    st.bind(QStringLiteral("ID_JST"), p.ID_JST);
    st.bind(QStringLiteral("ID_JB"), p.ID_JB);
    for (auto w = dodatkowe.cbegin(); w != dodatkowe.cend(); ++w)
        st.bind(w.key(), w.value());
    st.exec();
    QVector<db::FieldDef> kolumny;
    std::vector<QVector<QVariant>> wiersze = st.rows(&kolumny);
    QStringList nazwy;
    // Upper case makes the comparison with R1, R4 and R5 below independent of how the database
    // spells column names.
    for (const db::FieldDef &f : kolumny)
        nazwy << f.name.toUpper();
    druk::ZbiorDanych z(nazwy);
    for (QVector<QVariant> &w : wiersze) {
        for (int i = 0; i < w.size() && i < nazwy.size(); ++i) {
            const QString &n = nazwy.at(i);
            // An empty sum stays null instead of turning into 0, so a missing amount can be told
            // from a zero one.
            if (n == QLatin1String("R1") || n == QLatin1String("R4") || n == QLatin1String("R5"))
                w[i] = w.at(i).isNull() ? QVariant() : QVariant(grosze(w.at(i)));
            else if (w.at(i).typeId() == QMetaType::QString)
                w[i] = w.at(i).toString().trimmed();   // the server pads fixed-width text
        }
        z.dodajWiersz(std::move(w));
    }
    return z;
}

} // namespace

QString KodWiersza::nazwa(const QString &typZapytan) const
{
    // Type "RB32", section L and row 190 give "qryRB32ParL190"; a band or total has an empty par
    // and ends with the letter.
    return QStringLiteral("qry") + typZapytan + QStringLiteral("Par") + kod + par;
}

bool JestTypem(const QString &typ)
{
    return !TabelaWierszy(typ).isEmpty();
}

QString TypZapytan(const QString &typ)
{
    return typ == QLatin1String("RB34") ? QStringLiteral("RB32") : typ;
}

QString TabelaWierszy(const QString &typ)
{
    static const QStringList typy{"RB30", "RB31", "RB32", "RB33", "RB34"};
    // The result goes straight into the SQL text, so a type outside the list yields no table name.
    return typy.contains(typ) ? QStringLiteral("JB") + typ : QString();
}

QList<KodWiersza> KodyWierszy(const QString &typ)
{
    // Rb-34 has no entry of its own in the table and finds the one of Rb-32.
    const QString szukany = TypZapytan(typ);
    QList<KodWiersza> wynik;
    for (const auto &w : kWiersze) {
        if (szukany != QLatin1String(w[0]))
            continue;
        // A section such as "K:110,150" gives two single rows, K 110 and K 150, while "G:*" gives
        // one band and "H:+" one total.
        for (const QString &sekcja : QString::fromLatin1(w[1]).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString kod = sekcja.section(QLatin1Char(':'), 0, 0);
            const QString wiersze = sekcja.section(QLatin1Char(':'), 1);
            if (wiersze == QLatin1String("*"))
                wynik.append({kod, {}, Rodzaj::Pasmo});
            else if (wiersze == QLatin1String("+"))
                wynik.append({kod, {}, Rodzaj::Suma});
            else
                for (const QString &nr : wiersze.split(QLatin1Char(',')))
                    wynik.append({kod, nr, Rodzaj::Wiersz});
        }
    }
    return wynik;
}

QString Zapytanie(const QString &typ, const KodWiersza &k)
{
    // Two types are at work: the query type decides the amount columns and the symbol filter, the
    // statement type decides the table. "RB34" thus reads JBRB34 with the columns R1 and R4.
    const QString typZapytan = TypZapytan(typ);
    QString sql = QStringLiteral("SELECT B.ID_JST, B.ROK, B.KWARTAL, B.KOD, ");
    QString grupy;
    // The grouping list must name each selected column that is not aggregated, so a column added
    // to one has to be added to the other.
    switch (k.rodzaj) {
    case Rodzaj::Wiersz:
        sql += QStringLiteral("B.PAR, ");
        grupy = QStringLiteral("B.ID_JST, B.ROK, B.KWARTAL, B.KOD, B.PAR");
        break;
    case Rodzaj::Pasmo:
        sql += QStringLiteral("B.PAR, B.PAR4, ");
        grupy = QStringLiteral("B.ID_JST, B.ROK, B.KWARTAL, B.KOD, B.PAR, B.PAR4");
        break;
    case Rodzaj::Suma:
        grupy = QStringLiteral("B.ID_JST, B.ROK, B.KWARTAL, B.KOD");
        break;
    }
    sql += kolumnyKwot(typZapytan) + QStringLiteral(", MAX(B.DAT_SKW) MDATA") + zrodlo(TabelaWierszy(typ))
         + QStringLiteral(" AND B.KOD = :KOD");
    if (k.rodzaj == Rodzaj::Wiersz)
        sql += QStringLiteral(" AND B.PAR = :PAR");
    if (typZapytan == QLatin1String("RB33"))
        sql += QStringLiteral(" AND P.VAL1 = :VAL1");
    sql += kBezZbiorczego;
    // Sorting by the grouping columns puts band rows in paragraph order for the printout.
    return sql + QStringLiteral(" GROUP BY ") + grupy + QStringLiteral(" ORDER BY ") + grupy;
}

druk::ZbiorDanych Sumy(db::Database &baza, const QString &typ, const KodWiersza &k, const Parametry &p)
{
    // These conditions mirror those of Zapytanie: PAR is bound for a single row and VAL1 for
    // Rb-33, exactly where the SQL has the placeholder.
    QVariantMap w{{QStringLiteral("KOD"), k.kod}};
    if (k.rodzaj == Rodzaj::Wiersz)
        w.insert(QStringLiteral("PAR"), k.par);
    if (TypZapytan(typ) == QLatin1String("RB33"))
        w.insert(QStringLiteral("VAL1"), p.VAL1);
    return czytaj(baza, Zapytanie(typ, k), p, w);
}

druk::ZbiorDanych SumyWgSymbolu(db::Database &baza, const QString &tabela, const QString &grupa, const Parametry &p)
{
    QString kolumny, warunek, grupy;
    QVariantMap w{{QStringLiteral("VAL1"), p.VAL1}};
    // The group decides how fine the sums are: by code and paragraph, by code alone, or by
    // paragraph within one section.
    if (grupa == QLatin1String("KODPAR")) {
        kolumny = QStringLiteral("B.KOD, B.PAR");
        grupy = kolumny;
    } else if (grupa == QLatin1String("KOD")) {
        kolumny = QStringLiteral("B.KOD");
        grupy = kolumny;
    } else {
        // Any other group is itself the section letter: "G" is bound as KOD and its rows come by
        // PAR and PAR4.
        kolumny = QStringLiteral("B.PAR, B.PAR4");
        grupy = kolumny;
        warunek = QStringLiteral(" AND B.KOD = :KOD");
        // In SQL a comparison with null is not true, so rows with a null paragraph drop out here
        // too.
        if (grupa == QLatin1String("X") || grupa == QLatin1String("Y"))
            warunek += QStringLiteral(" AND B.PAR <> '100' AND B.PAR <> ''");
        w.insert(QStringLiteral("KOD"), grupa);
    }
    // The amounts always include R5, so the table passed in must have that column.
    const QString sql = QStringLiteral("SELECT %1, SUM(B.R1) R1, SUM(B.R4) R4, SUM(B.R5) R5").arg(kolumny) + zrodlo(tabela)
                      + QStringLiteral(" AND P.VAL1 = :VAL1") + warunek + kBezZbiorczego + QStringLiteral(" GROUP BY ")
                      + grupy + QStringLiteral(" ORDER BY ") + grupy;
    return czytaj(baza, sql, p, w);
}

} // namespace WierszeZestawien
