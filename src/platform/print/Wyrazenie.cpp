/*
 * Parses expression text into a tree of nodes and computes that tree against a context of
 * variables, data sets and rows. The parser is a recursive descent, one method for each level of
 * precedence, over a shared position that only moves forward. The tree keeps names, so fields and
 * functions are looked up again at each evaluation. Syntax faults raise EBladSzablonu while
 * parsing, a missing data set or field only while evaluating. A separate splitter cuts template
 * text into literals and bracketed expressions without parsing them.
 */
#include "platform/print/Wyrazenie.h"

#include "platform/print/BladSzablonu.h"
#include "platform/print/FunkcjeWydruku.h"
#include "platform/print/KontekstWyrazen.h"
#include "platform/print/ZbiorDanych.h"

#include <algorithm>
#include <vector>

namespace druk {

// The rodzaj decides which fields count. The parser sets only stala for a constant, so Stala must
// remain the default.
struct WezelWyrazenia {
    enum class Rodzaj { Stala, Zmienna, Pole, Funkcja, Suma, Minus, Nie, Dwu };
    Rodzaj rodzaj = Rodzaj::Stala;
    QVariant stala;
    QString nazwa;      // variable, function, or the data set of a field
    QString pole;       // field
    QString op;         // binary operator
    int glebokosc = 1;  // of the tree under this node
    std::vector<std::shared_ptr<const WezelWyrazenia>> dzieci;
};

namespace {

using Wezel = std::shared_ptr<const WezelWyrazenia>;

bool liczbowy(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Null and text that is no number count as 0: "12.5" gives 12.5, "abc" gives 0.
double naLiczbe(const QVariant &v)
{
    if (v.isNull())
        return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0;
}

// Holds a reference to the text, which must outlive the parser. The position is not reset, so one
// parser reads one text.
class Parser {
public:
    // `funkcje`: unknown function names are refused (off for the reader's check).
    Parser(const QString &t, bool funkcje = true) : s(t), m_funkcje(funkcje) {}

    Wezel calosc()
    {
        Wezel w = lub();
        spacje();
        if (i < s.size())
            blad(QStringLiteral("nieoczekiwany znak \"%1\"").arg(s.at(i)));
        return w;
    }

private:
    const QString &s;
    bool m_funkcje;
    int i = 0;
    int m_poziom = 0;   // nesting of the descent

    [[noreturn]] void blad(const QString &co) const
    {
        // A very long expression is named by its beginning.
        const QString t = s.size() > 80 ? s.left(77) + QStringLiteral("...") : s;
        // The position is where reading stopped, counted from 1, and can lie past the fault: an
        // unknown function is reported after its closing parenthesis.
        throw EBladSzablonu(QStringLiteral("Błąd w wyrażeniu \"%1\" (pozycja %2): %3").arg(t).arg(i + 1).arg(co));
    }
    // One level of nesting for the life of the object.
    class Poziom {
    public:
        // Levels are taken where the descent re-enters itself: in lub (the whole text, a
        // parenthesis, a function argument), in not and in unary minus. "((1))" takes 3. This
        // bounds the stack used by parsing.
        explicit Poziom(Parser &p) : m_p(p)
        {
            if (++m_p.m_poziom > Wyrazenie::MaksZagniezdzenie)
                m_p.blad(QStringLiteral("wyrażenie jest zagnieżdżone zbyt głęboko (ponad %1 poziomów)")
                             .arg(Wyrazenie::MaksZagniezdzenie));
        }
        ~Poziom() { --m_p.m_poziom; }
        Poziom(const Poziom &) = delete;
        Poziom &operator=(const Poziom &) = delete;

    private:
        Parser &m_p;
    };
    // A node over its children, its depth checked: a long chain of operations
    // makes a deep tree without any nesting in the text.
    Wezel wezel(std::shared_ptr<WezelWyrazenia> w) const
    {
        // A leaf has depth 1, so "1+2+3" has depth 3, the second plus standing over the first. The
        // limit also bounds the recursion of oblicz and of the tree's release.
        for (const auto &d : w->dzieci)
            w->glebokosc = std::max(w->glebokosc, d->glebokosc + 1);
        if (w->glebokosc > Wyrazenie::MaksDzialan)
            blad(QStringLiteral("wyrażenie jest zbyt długie (ponad %1 działań w ciągu)").arg(Wyrazenie::MaksDzialan));
        return w;
    }
    void spacje()
    {
        while (i < s.size() && s.at(i).isSpace())
            ++i;
    }
    bool znak(const QString &z)
    {
        spacje();
        if (s.mid(i, z.size()) == z) {
            i += z.size();
            return true;
        }
        return false;
    }
    static bool literaNazwy(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }
    // A keyword: the word and no name character after it.
    bool slowo(const char *w)
    {
        spacje();
        const QString k = QString::fromLatin1(w);
        if (s.mid(i, k.size()).compare(k, Qt::CaseInsensitive) == 0
            && (i + k.size() >= s.size() || !literaNazwy(s.at(i + k.size())))) {
            i += k.size();
            return true;
        }
        return false;
    }
    Wezel dwa(const QString &op, Wezel a, Wezel b) const
    {
        auto w = std::make_shared<WezelWyrazenia>();
        w->rodzaj = WezelWyrazenia::Rodzaj::Dwu;
        w->op = op;
        w->dzieci = {std::move(a), std::move(b)};
        return wezel(std::move(w));
    }
    Wezel lub()
    {
        const Poziom poziom(*this);
        Wezel a = i_();
        // i_ has already gathered the "and" operations, so "a or b and c" is a or (b and c).
        while (slowo("or"))
            a = dwa(QStringLiteral("or"), a, i_());
        return a;
    }
    Wezel i_()
    {
        Wezel a = nie();
        while (slowo("and"))
            a = dwa(QStringLiteral("and"), a, nie());
        return a;
    }
    Wezel nie()
    {
        // Takes a whole comparison: "not a = b" means not (a = b).
        if (slowo("not")) {
            const Poziom poziom(*this);
            auto w = std::make_shared<WezelWyrazenia>();
            w->rodzaj = WezelWyrazenia::Rodzaj::Nie;
            w->dzieci = {nie()};
            return wezel(std::move(w));
        }
        return porownanie();
    }
    Wezel porownanie()
    {
        Wezel a = suma();
        // Two-character operators come first; with "<" ahead, "a <= b" would leave "=" where a
        // value is expected. At most one comparison is taken: in "1 < 2 < 3" the second "<" is
        // left over and refused by calosc.
        for (const char *op : {"<>", "<=", ">=", "=", "<", ">"}) {
            if (znak(QString::fromLatin1(op)))
                return dwa(QString::fromLatin1(op), a, suma());
        }
        return a;
    }
    Wezel suma()
    {
        Wezel a = iloczyn();
        // The loop groups to the left: "10 - 4 - 3" is (10 - 4) - 3 = 3. Recursion on the right
        // operand would give 9.
        for (;;) {
            if (znak(QStringLiteral("+")))
                a = dwa(QStringLiteral("+"), a, iloczyn());
            else if (znak(QStringLiteral("-")))
                a = dwa(QStringLiteral("-"), a, iloczyn());
            else
                return a;
        }
    }
    Wezel iloczyn()
    {
        Wezel a = jednoargumentowy();
        for (;;) {
            if (znak(QStringLiteral("*")))
                a = dwa(QStringLiteral("*"), a, jednoargumentowy());
            else if (znak(QStringLiteral("/")))
                a = dwa(QStringLiteral("/"), a, jednoargumentowy());
            else
                return a;
        }
    }
    Wezel jednoargumentowy()
    {
        if (znak(QStringLiteral("-"))) {
            const Poziom poziom(*this);
            auto w = std::make_shared<WezelWyrazenia>();
            w->rodzaj = WezelWyrazenia::Rodzaj::Minus;
            w->dzieci = {jednoargumentowy()};
            return wezel(std::move(w));
        }
        return podstawowy();
    }
    Wezel podstawowy()
    {
        spacje();
        if (i >= s.size())
            blad(QStringLiteral("brak wartości"));
        auto w = std::make_shared<WezelWyrazenia>();
        const QChar c = s.at(i);
        if (c == QLatin1Char('(')) {
            ++i;
            // Parentheses leave no node of their own, so SUMA((zbior.POLE)) still counts as a
            // plain field.
            Wezel wew = lub();
            if (!znak(QStringLiteral(")")))
                blad(QStringLiteral("brak nawiasu zamykającego"));
            return wew;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            ++i;
            QString t;
            for (;;) {
                if (i >= s.size())
                    blad(QStringLiteral("niezamknięty tekst"));
                if (s.at(i) == c) {
                    // A doubled quote stands for one: 'a''b' gives a'b. The other kind of quote
                    // needs no doubling, as only the opening character ends the text.
                    if (i + 1 < s.size() && s.at(i + 1) == c) {
                        t += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                t += s.at(i++);
            }
            w->stala = t;
            return w;
        }
        if (c.isDigit()) {
            const int od = i;
            while (i < s.size() && (s.at(i).isDigit() || s.at(i) == QLatin1Char('.')))
                ++i;
            bool ok = false;
            const double d = s.mid(od, i - od).toDouble(&ok);
            if (!ok)
                blad(QStringLiteral("zła liczba"));
            w->stala = d;
            return w;
        }
        if (!literaNazwy(c))
            blad(QStringLiteral("nieoczekiwany znak \"%1\"").arg(c));
        const int od = i;
        while (i < s.size() && literaNazwy(s.at(i)))
            ++i;
        const QString nazwa = s.mid(od, i - od);
        if (nazwa.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
            w->stala = true;
            return w;
        }
        if (nazwa.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
            w->stala = false;
            return w;
        }
        // The dot must touch both names. In "zbior .POLE" the first word becomes a variable and
        // the dot is refused later.
        if (i < s.size() && s.at(i) == QLatin1Char('.') && i + 1 < s.size() && literaNazwy(s.at(i + 1))) {
            ++i;
            const int odPola = i;
            while (i < s.size() && literaNazwy(s.at(i)))
                ++i;
            w->rodzaj = WezelWyrazenia::Rodzaj::Pole;
            w->nazwa = nazwa;
            w->pole = s.mid(odPola, i - odPola);
            return w;
        }
        if (znak(QStringLiteral("("))) {
            w->rodzaj = WezelWyrazenia::Rodzaj::Funkcja;
            w->nazwa = nazwa;
            if (!znak(QStringLiteral(")"))) {
                do {
                    w->dzieci.push_back(lub());
                } while (znak(QStringLiteral(",")));
                if (!znak(QStringLiteral(")")))
                    blad(QStringLiteral("brak nawiasu zamykającego"));
            }
            // SUMA needs the field itself, since evaluating the argument would give the value of
            // one row. The form is checked here even when function names are not, and oblicz
            // relies on the single field child.
            if (nazwa.compare(QLatin1String("SUMA"), Qt::CaseInsensitive) == 0) {
                if (w->dzieci.size() != 1 || w->dzieci.front()->rodzaj != WezelWyrazenia::Rodzaj::Pole)
                    blad(QStringLiteral("SUMA przyjmuje jedno pole: SUMA(zbior.POLE)"));
                w->rodzaj = WezelWyrazenia::Rodzaj::Suma;
            } else if (m_funkcje && nazwa.compare(QLatin1String("IIF"), Qt::CaseInsensitive) != 0
                       && nazwa.compare(QLatin1String("PUSTE"), Qt::CaseInsensitive) != 0
                       && !FunkcjeWydruku::instancja().znajdz(nazwa)) {
                // IIF and PUSTE are worked out in oblicz and need no entry; other functions must
                // be known to FunkcjeWydruku before the expression is parsed.
                blad(QStringLiteral("nieznana funkcja %1").arg(nazwa));
            }
            return wezel(std::move(w));
        }
        w->rodzaj = WezelWyrazenia::Rodzaj::Zmienna;
        w->nazwa = nazwa;
        return w;
    }
};

QVariant oblicz(const WezelWyrazenia &w, const KontekstWyrazen &k)
{
    using R = WezelWyrazenia::Rodzaj;
    switch (w.rodzaj) {
    case R::Stala:
        return w.stala;
    case R::Zmienna:
        return k.zmienna(w.nazwa);
    case R::Pole: {
        const ZbiorDanych *z = k.zbior(w.nazwa);
        if (!z)
            throw EBladSzablonu(QStringLiteral("Brak zbioru danych %1").arg(w.nazwa));
        const int kol = z->kolumna(w.pole);
        if (kol < 0)
            throw EBladSzablonu(QStringLiteral("Brak pola %1.%2").arg(w.nazwa, w.pole));
        const int wiersz = k.wierszZbioru(w.nazwa);
        // The names are checked first, so a wrong field raises even without a current row. A row
        // out of range gives null: in a set of 3 rows, -1 or 3.
        return wiersz >= 0 && wiersz < z->liczbaWierszy() ? z->wiersz(wiersz).at(kol) : QVariant();
    }
    case R::Suma: {
        const WezelWyrazenia &p = *w.dzieci.front();
        const ZbiorDanych *z = k.zbior(p.nazwa);
        if (!z)
            throw EBladSzablonu(QStringLiteral("Brak zbioru danych %1").arg(p.nazwa));
        const int kol = z->kolumna(p.pole);
        if (kol < 0)
            throw EBladSzablonu(QStringLiteral("Brak pola %1.%2").arg(p.nazwa, p.pole));
        double s = 0;
        // Goes over the whole set whatever its current row is; an empty set gives 0.
        for (int r = 0; r < z->liczbaWierszy(); ++r)
            s += naLiczbe(z->wiersz(r).at(kol));
        return s;
    }
    case R::Funkcja: {
        QVariantList arg;
        // Arguments are computed before the function is chosen, so IIF evaluates both results, and
        // a missing field raises even in the one not selected.
        for (const auto &d : w.dzieci)
            arg << oblicz(*d, k);
        if (w.nazwa.compare(QLatin1String("IIF"), Qt::CaseInsensitive) == 0) {
            if (arg.size() != 3)
                throw EBladSzablonu(QStringLiteral("IIF przyjmuje trzy argumenty"));
            return Wyrazenie::prawda(arg.at(0)) ? arg.at(1) : arg.at(2);
        }
        if (w.nazwa.compare(QLatin1String("PUSTE"), Qt::CaseInsensitive) == 0)
            return arg.isEmpty() || arg.at(0).isNull() || arg.at(0).toString().trimmed().isEmpty();
        const FunkcjeWydruku::Funkcja *f = FunkcjeWydruku::instancja().znajdz(w.nazwa);
        if (!f)
            throw EBladSzablonu(QStringLiteral("Nieznana funkcja %1").arg(w.nazwa));
        return (*f)(arg, k);
    }
    case R::Minus:
        return -naLiczbe(oblicz(*w.dzieci.front(), k));
    case R::Nie:
        return !Wyrazenie::prawda(oblicz(*w.dzieci.front(), k));
    case R::Dwu:
        break;
    }
    const QString &op = w.op;
    // The right side is evaluated only when the left does not settle the answer, so "and" and "or"
    // must stay ahead of the lines that evaluate both.
    if (op == QLatin1String("and"))
        return Wyrazenie::prawda(oblicz(*w.dzieci[0], k)) && Wyrazenie::prawda(oblicz(*w.dzieci[1], k));
    if (op == QLatin1String("or"))
        return Wyrazenie::prawda(oblicz(*w.dzieci[0], k)) || Wyrazenie::prawda(oblicz(*w.dzieci[1], k));
    const QVariant a = oblicz(*w.dzieci[0], k);
    const QVariant b = oblicz(*w.dzieci[1], k);
    // Null goes along with numbers: null + 5 gives 5 and null = 0 is true. One text operand turns
    // "+" and comparisons to text: "2" + 3 gives "23", while "2" - 3 still gives -1.
    const bool liczby = (liczbowy(a) || a.isNull()) && (liczbowy(b) || b.isNull());
    if (op == QLatin1String("+")) {
        if (liczby)
            return naLiczbe(a) + naLiczbe(b);
        return a.toString() + b.toString();
    }
    if (op == QLatin1String("-"))
        return naLiczbe(a) - naLiczbe(b);
    if (op == QLatin1String("*"))
        return naLiczbe(a) * naLiczbe(b);
    if (op == QLatin1String("/")) {
        const double d = naLiczbe(b);
        // A zero, null or non-numeric divisor gives 0 instead of an infinity or NaN.
        return d == 0 ? QVariant(0.0) : QVariant(naLiczbe(a) / d);
    }
    int por;
    if (liczby) {
        const double x = naLiczbe(a), y = naLiczbe(b);
        por = x < y ? -1 : (x > y ? 1 : 0);
    } else {
        // Compared as text, with letter case: "10" comes before "9", even when only one side is
        // text.
        por = QString::compare(a.toString(), b.toString());
    }
    if (op == QLatin1String("=")) return por == 0;
    if (op == QLatin1String("<>")) return por != 0;
    if (op == QLatin1String("<")) return por < 0;
    if (op == QLatin1String(">")) return por > 0;
    if (op == QLatin1String("<=")) return por <= 0;
    // Only ">=" is left; an operator added to the parser needs its own branch above, or it would
    // be computed as this one.
    return por >= 0;
}

} // namespace

// Parses at once, so syntax faults and unknown functions raise here, and the tree can then be
// evaluated repeatedly against different contexts.
Wyrazenie::Wyrazenie(const QString &tekst) : m_tekst(tekst)
{
    m_korzen = Parser(m_tekst).calosc();
}

// The tree is dropped; only the raising matters. Unknown functions pass, but syntax, the form of
// SUMA and both limits are checked.
void Wyrazenie::sprawdz(const QString &tekst)
{
    Parser(tekst, false).calosc();
}

QVector<Wyrazenie::CzescTekstu> Wyrazenie::podzielTekst(const QString &t)
{
    QVector<CzescTekstu> k;
    QString lit;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // Must be tested before the single bracket. "[[x]" gives the text "[x]": a "]" outside an
        // expression is ordinary text.
        if (c == QLatin1Char('[') && i + 1 < t.size() && t.at(i + 1) == QLatin1Char('[')) {
            lit += c;
            ++i;
        } else if (c == QLatin1Char('[')) {
            // The first "]" ends the expression, even within quotes. "Str. [STRONA]" gives the
            // literal "Str. " and the expression "STRONA".
            const int koniec = t.indexOf(QLatin1Char(']'), i + 1);
            if (koniec < 0)
                throw EBladSzablonu(QStringLiteral("Brak \"]\" w tekście \"%1\"").arg(t));
            if (!lit.isEmpty())
                k.push_back({lit, std::nullopt});
            lit.clear();
            k.push_back({{}, t.mid(i + 1, koniec - i - 1)});
            i = koniec;
        } else {
            lit += c;
        }
    }
    if (!lit.isEmpty())
        k.push_back({lit, std::nullopt});
    return k;
}

QVariant Wyrazenie::oblicz(const KontekstWyrazen &kontekst) const
{
    if (!m_korzen)
        return {};
    // Qualified because the plain name would find this member, not the function over nodes.
    return druk::oblicz(*m_korzen, kontekst);
}

bool Wyrazenie::prawda(const QVariant &v)
{
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (liczbowy(v))
        return v.toDouble() != 0;
    const QString t = v.toString().trimmed();
    // The tests are on the text, not its numeric value: "0" and " n " are false, but the text
    // "0.00" is true, while the number 0.00 is false.
    return !t.isEmpty() && t != QLatin1String("0") && t.compare(QLatin1String("F"), Qt::CaseInsensitive) != 0
        && t.compare(QLatin1String("N"), Qt::CaseInsensitive) != 0
        && t.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
}

} // namespace druk
