/*
 * Recognises script rules that merely compare two columns row by row, and evaluates them natively
 * with the script's own number and text conventions. Rozpoznaj reads the script text and picks the
 * rules that can be taken over; Sprawdz later compares the columns and appends a finding for each
 * failing row. Pamiec keeps the converted columns, so rules over the same data share them.
 * Whatever can't be judged with certainty is declined, through an empty result, a null column or
 * false.
 */
#include "reports/framework/weryfikacja/PorownanieKolumn.h"

#include "platform/db/DataSet.h"
#include "reports/framework/weryfikacja/WartoscSkryptu.h"

#include <QRegularExpression>
#include <QSet>
#include <cmath>

namespace PorownaniaKolumn {

namespace {

// The names the library's path of such a rule goes through, global objects
// of the module and the built-ins it uses: a script that assigns or defines
// any of them keeps its rules on the engine.
const QSet<QString> &nazwyBiblioteki()
{
    // Built at the first call and shared afterwards.
    static const QSet<QString> n = [] {
        QSet<QString> s;
        for (const char *t : {"sprawdzWiersze", "kolumnaKwot", "kolumna", "kwota", "liczba", "porownanieKwot",
                              "wierszZrodla", "wiersze", "zglos", "kontekst", "spelnia", "__kolumny", "__przebiegKol",
                              "__wiersze", "__przebieg", "__global", "__wywolaj", "ZAPYTANIA_ZRODEL", "WstawBledy",
                              "SystemTable", "SystemDS", "DataModule1JB", "Dodaj", "Math", "round", "Number",
                              "String", "isNaN", "Array", "Object", "eval", "Function", "prototype"})
            s.insert(QString::fromLatin1(t));
        return s;
    }();
    return n;
}

// Math.round: the nearest integer, halves towards +infinity, the sign of a zero kept.
double zaokraglijJs(double x)
{
    // Adding 0.5 and flooring would round the largest double below 0.5 up to 1; comparing the
    // remainder avoids that. 2.5 gives 3 and -2.5 gives -2. For -0.3 the floor is -1 and the
    // remainder 0.7, so the result is zero with the minus sign put back.
    if (!std::isfinite(x))
        return x;
    double r = std::floor(x);
    if (x - r >= 0.5)
        r += 1.0;
    if (r == 0.0)
        r = std::copysign(0.0, x);
    return r;
}

// The positions of the rows where "l relacja p" fails.
template <typename Spelnia>
void niespelnione(const std::vector<double> &L, const std::vector<double> &P, Spelnia spelnia, std::vector<int> &zle)
{
    for (size_t j = 0; j < L.size(); ++j)
        if (!spelnia(L[j], P[j]))
            zle.push_back(int(j));
}

} // namespace

// Whatever isn't listed falls through to "greater or equal". Rules from Rozpoznaj can get there
// only with ">=", because its pattern admits just the eight spellings handled here.
Relacja RelacjaZTekstu(const QString &relacja)
{
    if (relacja == QLatin1String("=") || relacja == QLatin1String("=="))
        return Relacja::Rowne;
    if (relacja == QLatin1String("<>") || relacja == QLatin1String("!="))
        return Relacja::Rozne;
    if (relacja == QLatin1String("<"))
        return Relacja::Mniejsze;
    if (relacja == QLatin1String("<="))
        return Relacja::NieWieksze;
    if (relacja == QLatin1String(">"))
        return Relacja::Wieksze;
    return Relacja::NieMniejsze;
}


// Amounts are rounded to two decimals, NaN becoming 0, which makes exact comparison usable: 0.1 +
// 0.2 and 0.3 both end as 0.3. The product is rounded as it comes out in binary, so 1.005 gives 1
// and not 1.01.
double KwotaJs(double v) { return zaokraglijJs((v == v ? v : 0.0) * 100.0) / 100.0; }

// Follows JavaScript truth: null, false, 0, NaN and empty text are false, while the text "0" is
// true.
bool PrawdziwaJs(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return false;
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool();
    if (v.metaType().id() == QMetaType::Double) {
        const double d = v.toDouble();
        return d == d && d != 0.0;
    }
    return !v.toString().isEmpty();
}

// The script's `v || ''`: a number 0 becomes empty text, and a true value keeps its type.
QVariant LubPustyJs(const QVariant &v) { return PrawdziwaJs(v) ? v : QVariant(QString()); }

QString NapisJs(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (v.metaType().id() == QMetaType::Double)
        return LiczbaJakoTekstSkryptu(v.toDouble());
    return v.toString();
}

QString TekstJs(const QVariant &v) { return PrawdziwaJs(v) ? NapisJs(v) : QString(); }

NazwySkryptu Nazwy(const QString &tekst)
{
    // Takes plain and compound assignments such as `a = 1` and `a += 1`, but the lookahead rejects
    // `==` and `=>`. The match runs over raw text, so property names, comments and string contents
    // count as well; the surplus can only send more rules back to the engine.
    static const QRegularExpression przypisanie(
        QStringLiteral(R"(([A-Za-z_$][\w$]*)\s*(?:[-+*/%&|^]|\*\*|<<|>>>?|&&|\|\||\?\?)?=(?![=>]))"));
    static const QRegularExpression deklaracja(QStringLiteral(R"(\b(?:var|let|const|class)\s+([A-Za-z_$][\w$]*))"));
    static const QRegularExpression definicja(QStringLiteral(R"(\bfunction\s+([A-Za-z_$][\w$]*))"));
    NazwySkryptu n;
    for (const QRegularExpression *re : {&przypisanie, &deklaracja}) {
        auto it = re->globalMatch(tekst);
        while (it.hasNext())
            ++n.przypisane[it.next().captured(1)];
    }
    auto d = definicja.globalMatch(tekst);
    // Definitions are counted because a later function of the same name replaces the earlier one
    // in the script.
    while (d.hasNext())
        ++n.definicje[d.next().captured(1)];
    return n;
}

// One touched name is enough, since a changed helper could alter the outcome of every rule.
bool ZmieniaBiblioteke(const NazwySkryptu &n)
{
    for (const QString &x : nazwyBiblioteki())
        if (n.przypisane.contains(x) || n.definicje.contains(x))
            return true;
    return false;
}

QHash<QString, PorownanieKolumn> Rozpoznaj(const QString &tekst)
{
    QHash<QString, PorownanieKolumn> wynik;
    // The body may hold nothing but the call. `function R1() { return sprawdzWiersze(Z, "A", "<=",
    // "B"); }` gives R1 the source Z, columns A and B and the relation "<=". Groups 3, 5 and 7
    // hold the opening quotes, which the closing ones must repeat, so the useful groups are 1, 2,
    // 4, 6 and 8.
    static const QRegularExpression regula(QStringLiteral(
        R"(\bfunction\s+([A-Za-z_$][\w$]*)\s*\(\s*\)\s*\{\s*(?:return\s+)?sprawdzWiersze\s*\(\s*([A-Za-z_$][\w$]*)\s*,)"
        R"(\s*(["'])(\w+)\3\s*,\s*(["'])(==|=|<>|!=|<=|<|>=|>)\5\s*,\s*(["'])(\w+)\7\s*\)\s*;?\s*\})"));
    // The names the script assigns or declares, and how many times it
    // defines each function.
    const NazwySkryptu nazwy = Nazwy(tekst);
    if (ZmieniaBiblioteke(nazwy))
        return wynik;
    const auto &przypisane = nazwy.przypisane;
    const auto &definicje = nazwy.definicje;

    auto it = regula.globalMatch(tekst);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString funkcja = m.captured(1), zrodlo = m.captured(2);
        // Defined once and never assigned, over a source the script leaves alone.
        if (definicje.value(funkcja) != 1 || przypisane.contains(funkcja) || przypisane.contains(zrodlo)
            || definicje.contains(zrodlo))
            continue;
        wynik.insert(funkcja, {zrodlo, m.captured(4), m.captured(6), m.captured(8)});
    }
    return wynik;
}

// Gives a column as rounded amounts, one per row in row order, or null when it holds a value that
// is neither a number, a logical value nor null. A column already kept is returned as it was read,
// without looking at the rows again.
const std::vector<double> *Pamiec::kolumna(db::DataSet &dane, const QString &nazwa)
{
    auto &kolumny = m_kolumny[&dane];
    auto it = kolumny.find(nazwa);
    if (it != kolumny.end())
        return &it.value();
    // Unsuitable columns are remembered too, which saves scanning them for each further rule.
    if (m_tekstowe[&dane].value(nazwa))
        return nullptr;
    // The rows as the scripts read them (a record being edited posted
    // first), read in place.
    dane.checkBrowseMode();
    std::vector<double> k;
    const int n = dane.recordCount();
    k.reserve(size_t(n));
    const db::Field *f = dane.findField(nazwa);
    // A missing field compares as zero in every row, the same amount a null gets.
    if (!f) {
        k.assign(size_t(n), 0.0);
        return &kolumny.insert(nazwa, std::move(k)).value();
    }
    bool tekst = false;
    for (int i = 0; i < n && !tekst; ++i) {
        const QVariant &v = dane.rowValueRef(i, f->index());
        double x = 0.0;
        switch (v.isNull() ? QMetaType::UnknownType : v.metaType().id()) {
        case QMetaType::UnknownType:
            break;
        case QMetaType::Double:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Float:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            x = v.toDouble();   // as the scripts get numbers (PoleDlaSkryptu)
            break;
        case QMetaType::Bool:
            x = v.toBool() ? 1.0 : 0.0;
            break;
        // Text, dates and other types would need the script's own conversion, so the first such
        // value ends the scan and the partly filled vector is discarded.
        default:
            tekst = true;
        }
        k.push_back(KwotaJs(x));
    }
    if (tekst) {
        m_tekstowe[&dane].insert(nazwa, true);
        return nullptr;
    }
    return &kolumny.insert(nazwa, std::move(k)).value();
}

// False means that the rule couldn't be judged here and `wyniki` is untouched. True means that it
// was judged, and each failing row has been appended; a rule that holds everywhere also gives
// true.
bool Sprawdz(const PorownanieKolumn &p, db::DataSet &dane, const QVariant &idSpraw, Pamiec &pamiec,
             QList<QVariantMap> &wyniki)
{
    const std::vector<double> *L = pamiec.kolumna(dane, p.lewa);
    const std::vector<double> *P = L ? pamiec.kolumna(dane, p.prawa) : nullptr;
    if (!L || !P || L->size() != P->size())
        return false;
    std::vector<int> zle;
    // The lambdas state the relation that should hold, and niespelnione collects the positions
    // where it doesn't.
    switch (RelacjaZTekstu(p.relacja)) {
    case Relacja::Rowne:
        niespelnione(*L, *P, [](double l, double r) { return l == r; }, zle);
        break;
    case Relacja::Rozne:
        niespelnione(*L, *P, [](double l, double r) { return l != r; }, zle);
        break;
    case Relacja::Mniejsze:
        niespelnione(*L, *P, [](double l, double r) { return l < r; }, zle);
        break;
    case Relacja::NieWieksze:
        niespelnione(*L, *P, [](double l, double r) { return l <= r; }, zle);
        break;
    case Relacja::Wieksze:
        niespelnione(*L, *P, [](double l, double r) { return l > r; }, zle);
        break;
    case Relacja::NieMniejsze:
        niespelnione(*L, *P, [](double l, double r) { return l >= r; }, zle);
        break;
    }
    // Leaves before the current record is touched, so a rule that holds costs no movement in the
    // data set.
    if (zle.empty())
        return true;

    // The classification of the failing rows, read as the script reads a row
    // (the last field of an upper-case name wins).
    const int biezacy = dane.recNo();
    dane.disableControls();
    for (int j : zle) {
        // Positions in `zle` start at 0 and record numbers at 1.
        dane.setRecNo(j + 1);
        QVariantMap w;
        for (const auto &f : dane.fieldList()) {
            const QString n = f->fieldName().toUpper();
            if (n == QLatin1String("DZIAL") || n == QLatin1String("ROZDZIAL") || n == QLatin1String("PAR")
                || n == QLatin1String("PAR4") || n == QLatin1String("STATUS"))
                w.insert(n, PoleDlaSkryptu(f->value()));
        }
        QVariantMap b;
        b.insert(QStringLiteral("IDSPRAW"), idSpraw);
        b.insert(QStringLiteral("LEWA"), KwotaJs((*L)[size_t(j)]));
        b.insert(QStringLiteral("PRAWA"), KwotaJs((*P)[size_t(j)]));
        b.insert(QStringLiteral("OPERATOR"), p.relacja);
        b.insert(QStringLiteral("STATUS"), LubPustyJs(w.value(QStringLiteral("STATUS"))));
        b.insert(QStringLiteral("DZIAL"), LubPustyJs(w.value(QStringLiteral("DZIAL"))));
        b.insert(QStringLiteral("ROZDZIAL"), LubPustyJs(w.value(QStringLiteral("ROZDZIAL"))));
        // PAR and PAR4 are joined into one text: "421" and "0" give "4210". A missing part adds
        // nothing.
        b.insert(QStringLiteral("PAR"), LubPustyJs(TekstJs(w.value(QStringLiteral("PAR"))) + TekstJs(w.value(QStringLiteral("PAR4")))));
        b.insert(QStringLiteral("OPISE"), QString());
        wyniki.append(b);
    }
    // The caller's record is restored before the controls are enabled again; with no current
    // record at the start there is nothing to return to.
    if (biezacy > 0)
        dane.setRecNo(biezacy);
    dane.enableControls();
    return true;
}

} // namespace PorownaniaKolumn
