/*
 * Converts cell addresses between text and Obszar rectangles, in A1 and in R1C1 notation, and
 * splits or builds the sheet part before "!". Both readers go through czytaj, which cuts the text
 * at the colon, hands each half to a corner reader (rogA1 or rogRC) and lets obszar join the
 * corners. Inside, 0 stands for a row or column that was not given, so valid numbers start at 1.
 * Text that is no address comes out as nullopt or 0, without an exception.
 */
#include "platform/excel/Adres.h"

#include <utility>

namespace excel {

namespace {

// One corner of an address: a row, a column, or both (0 when not given).
struct Rog {
    int w = 0;
    int k = 0;
};

// Compares with the ASCII digits because liczbaOd subtracts '0' from the character; QChar::isDigit
// also accepts digits of other scripts, which would give wrong values.
bool cyfra(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool litera(QChar c) { return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')); }

// Decimal digits from position i; 0 when none, the limit exceeded or a leading zero.
int liczbaOd(QStringView t, qsizetype &i, int limit)
{
    const qsizetype start = i;
    qint64 v = 0;
    while (i < t.size() && cyfra(t[i])) {
        v = v * 10 + (t[i].unicode() - '0');
        // Checked after each digit, so v stays near the limit and a long run of digits cannot
        // overflow it.
        if (v > limit)
            return 0;
        ++i;
    }
    if (i == start || t[start] == QLatin1Char('0'))
        return 0;
    return int(v);
}

// "$A$1", "A", "$1" -> the corner; nullopt when it is none of them.
std::optional<Rog> rogA1(QStringView t)
{
    Rog r;
    qsizetype i = 0;
    // This "$" may belong to the column or to the row: in "$1" no letters follow, so the text goes
    // on as row 1.
    if (i < t.size() && t[i] == QLatin1Char('$'))
        ++i;
    const qsizetype startLiter = i;
    while (i < t.size() && litera(t[i]))
        ++i;
    if (i > startLiter) {
        r.k = kolumnaZLiter(t.mid(startLiter, i - startLiter));
        if (r.k == 0)
            return std::nullopt;
        if (i == t.size())
            return r;   // a column alone
        // After this "$" a row must follow: "A$" is refused because liczbaOd finds no digit.
        if (t[i] == QLatin1Char('$'))
            ++i;
    }
    r.w = liczbaOd(t, i, MaksWierszy);
    if (r.w == 0 || i != t.size())
        return std::nullopt;
    return r;
}

// "W5K3", "R5", "C3" (either letter pair, any case) -> the corner.
std::optional<Rog> rogRC(QStringView t)
{
    Rog r;
    qsizetype i = 0;
    // At most one row and one column are read. "W5K3" gives w = 5 in the first pass and k = 3 in
    // the second; "K3W5" is refused because a row may not follow a column, and anything left over
    // fails the check after the loop.
    for (int n = 0; n < 2 && i < t.size(); ++n) {
        const QChar l = t[i].toUpper();
        ++i;
        if (l == QLatin1Char('R') || l == QLatin1Char('W')) {
            if (r.w != 0 || r.k != 0)
                return std::nullopt;   // the row comes first, once
            r.w = liczbaOd(t, i, MaksWierszy);
            if (r.w == 0)
                return std::nullopt;
        } else if (l == QLatin1Char('C') || l == QLatin1Char('K')) {
            if (r.k != 0)
                return std::nullopt;
            r.k = liczbaOd(t, i, MaksKolumn);
            if (r.k == 0)
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (i != t.size() || (r.w == 0 && r.k == 0))
        return std::nullopt;
    return r;
}

// Two corners (the second optional) -> the range they span.
std::optional<Obszar> obszar(const Rog &a, const std::optional<Rog> &b)
{
    if (!b) {
        if (a.w && a.k)
            return Obszar::komorka(a.w, a.k);
        if (a.w)
            return Obszar{a.w, 1, a.w, MaksKolumn};
        return Obszar{1, a.k, MaksWierszy, a.k};
    }
    // Both corners must be of the same kind: "A1:B2", "A:C" and "1:5" pass, while "A1:B" has a row
    // on one side only and is refused.
    if (bool(a.w) != bool(b->w) || bool(a.k) != bool(b->k))
        return std::nullopt;
    Obszar o;
    // A missing row in both corners means whole columns: "C:A" gives columns 1 to 3 and rows 1 to
    // MaksWierszy.
    o.w1 = a.w ? std::min(a.w, b->w) : 1;
    o.w2 = a.w ? std::max(a.w, b->w) : MaksWierszy;
    o.k1 = a.k ? std::min(a.k, b->k) : 1;
    o.k2 = a.k ? std::max(a.k, b->k) : MaksKolumn;
    return o;
}

template <class Czytnik>
std::optional<Obszar> czytaj(QStringView tekst, Czytnik rog)
{
    const QStringView t = tekst.trimmed();
    const qsizetype dwukropek = t.indexOf(QLatin1Char(':'));
    const auto a = rog(dwukropek < 0 ? t : t.left(dwukropek));
    if (!a)
        return std::nullopt;
    if (dwukropek < 0)
        return obszar(*a, std::nullopt);
    // A second colon stays in this half, where neither corner reader accepts it, so "A1:B2:C3" is
    // refused.
    const auto b = rog(t.mid(dwukropek + 1));
    if (!b)
        return std::nullopt;
    return obszar(*a, b);
}

} // namespace

QString literyKolumny(int kolumna)
{
    QString w;
    // There is no zero digit in column letters, hence the k - 1 in both places. For 28, 27 % 26 =
    // 1 gives "B" and 27 / 26 = 1 gives "A", so "AB"; 0 or less gives an empty text.
    for (int k = kolumna; k > 0; k = (k - 1) / 26)
        w.prepend(QChar(u'A' + (k - 1) % 26));
    return w;
}

int kolumnaZLiter(QStringView litery)
{
    if (litery.isEmpty() || litery.size() > 3)
        return 0;
    // Base 26 with A = 1 to Z = 26: "XFD" is 24 * 676 + 6 * 26 + 4 = 16384, the last column, and
    // "XFE" already returns 0.
    int k = 0;
    for (const QChar c : litery) {
        if (!litera(c))
            return 0;
        k = k * 26 + (c.toUpper().unicode() - 'A' + 1);
    }
    return k <= MaksKolumn ? k : 0;
}

QString adresA1(int wiersz, int kolumna, bool bezwzgledny)
{
    const QString d = bezwzgledny ? QStringLiteral("$") : QString();
    return d + literyKolumny(kolumna) + d + QString::number(wiersz);
}

QString adresA1(const Obszar &o, bool bezwzgledny)
{
    const QString d = bezwzgledny ? QStringLiteral("$") : QString();
    // Whole rows are tested first, so the whole sheet, which is both, is written as "1:1048576".
    if (o.caleWiersze())
        return d + QString::number(o.w1) + QLatin1Char(':') + d + QString::number(o.w2);
    if (o.caleKolumny())
        return d + literyKolumny(o.k1) + QLatin1Char(':') + d + literyKolumny(o.k2);
    if (o.w1 == o.w2 && o.k1 == o.k2)
        return adresA1(o.w1, o.k1, bezwzgledny);
    return adresA1(o.w1, o.k1, bezwzgledny) + QLatin1Char(':') + adresA1(o.w2, o.k2, bezwzgledny);
}

std::optional<Obszar> czytajA1(QStringView tekst) { return czytaj(tekst, rogA1); }

std::optional<Obszar> czytajRC(QStringView tekst) { return czytaj(tekst, rogRC); }

QString adresRC(const Obszar &o, const QString &literaWiersza, const QString &literaKolumny)
{
    auto w = [&](int n) { return literaWiersza + QString::number(n); };
    auto k = [&](int n) { return literaKolumny + QString::number(n); };
    if (o.caleWiersze())
        return o.w1 == o.w2 ? w(o.w1) : w(o.w1) + QLatin1Char(':') + w(o.w2);
    if (o.caleKolumny())
        return o.k1 == o.k2 ? k(o.k1) : k(o.k1) + QLatin1Char(':') + k(o.k2);
    if (o.w1 == o.w2 && o.k1 == o.k2)
        return w(o.w1) + k(o.k1);
    return w(o.w1) + k(o.k1) + QLatin1Char(':') + w(o.w2) + k(o.k2);
}

Odwolanie rozbijOdwolanie(const QString &tekst)
{
    Odwolanie o;
    // the last "!" outside apostrophes
    qsizetype wykrzyknik = -1;
    bool wCudzyslowie = false;
    for (qsizetype i = 0; i < tekst.size(); ++i) {
        if (tekst[i] == QLatin1Char('\''))
            wCudzyslowie = !wCudzyslowie;   // a doubled apostrophe toggles twice
        else if (tekst[i] == QLatin1Char('!') && !wCudzyslowie)
            wykrzyknik = i;
    }
    if (wykrzyknik < 0) {
        o.adres = tekst.trimmed();
        return o;
    }
    o.adres = tekst.mid(wykrzyknik + 1).trimmed();
    QString przed = tekst.left(wykrzyknik).trimmed();
    // Quotes come off before the bracket is looked for, since they enclose workbook and sheet
    // together: "'[Zeszyt 1.xlsx]Jan''s'" becomes "[Zeszyt 1.xlsx]Jan's".
    if (przed.size() >= 2 && przed.startsWith(QLatin1Char('\'')) && przed.endsWith(QLatin1Char('\'')))
        przed = przed.mid(1, przed.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    if (przed.startsWith(QLatin1Char('['))) {
        const qsizetype koniec = przed.indexOf(QLatin1Char(']'));
        if (koniec > 0) {
            o.skoroszyt = przed.mid(1, koniec - 1);
            przed = przed.mid(koniec + 1);
        }
    }
    o.arkusz = przed;
    return o;
}

QString przedWykrzyknikiem(const QString &arkusz, const QString &skoroszyt)
{
    const QString calosc = skoroszyt.isEmpty() ? arkusz : QLatin1Char('[') + skoroszyt + QLatin1Char(']') + arkusz;
    // A sheet name that is empty or starts with a digit is quoted even when its characters are
    // plain: "2024" becomes "'2024'".
    bool prosta = !arkusz.isEmpty() && !cyfra(arkusz.front());
    for (const QChar c : calosc)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.') || c == QLatin1Char('[')
              || c == QLatin1Char(']')))
            prosta = false;
    if (prosta)
        return calosc;
    QString q = calosc;
    q.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

} // namespace excel
