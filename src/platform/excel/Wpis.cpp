/*
 * Turns typed text into a cell value and converts between dates, serial numbers and text.
 * czytajWpis tries the readings in a fixed order and the first that fits wins, so moving a test
 * changes what ambiguous text becomes. It hands numbers to czytajLiczbe, which checks digit groups
 * with bezGrup, and dates to numerDnia. dataZNumeru and tekstLiczby go the other way, from a
 * number to a date or a text. No state is kept between calls.
 */
#include "platform/excel/Wpis.h"

#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace excel {

namespace {

bool odstep(QChar c) { return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F); }

// Digits with group separators `grupa` (groups of three after the first),
// checked and stripped; nullopt when the grouping is wrong.
std::optional<QString> bezGrup(const QString &calkowita, const QString &grupy)
{
    // An empty whole part is allowed here, so that ",5" can be read; the caller rejects a text
    // with no digits at all.
    if (calkowita.isEmpty())
        return QString();
    QString w;
    int wGrupie = 0;
    bool pierwsza = true;
    for (const QChar c : calkowita) {
        // isDigit also accepts digits of other scripts, hence the ASCII limit.
        if (c.isDigit() && c.unicode() < 128) {
            w += c;
            ++wGrupie;
        } else if (grupy.contains(c)) {
            // The first group may have one to three digits, later ones exactly three: "1 234 567"
            // passes, "1234 567" fails at the blank.
            if (wGrupie == 0 || (!pierwsza && wGrupie != 3) || (pierwsza && wGrupie > 3))
                return std::nullopt;
            pierwsza = false;
            wGrupie = 0;
        } else {
            return std::nullopt;
        }
    }
    // The last group has no separator after it and is checked here: "12 34" fails. Without
    // separators the length is free.
    if (!pierwsza && wGrupie != 3)
        return std::nullopt;
    return w;
}

} // namespace

// Splits the text into sign, whole part, fraction and exponent and rebuilds it in C notation.
// "-1.234,5e2" has both separators, so the comma is decimal and the dot groups; "-1234.5e2" is
// converted, giving -123450.
std::optional<double> czytajLiczbe(const QString &tekstWejsciowy)
{
    QString t = tekstWejsciowy;
    while (!t.isEmpty() && odstep(t.front()))
        t.remove(0, 1);
    while (!t.isEmpty() && odstep(t.back()))
        t.chop(1);
    if (t.isEmpty())
        return std::nullopt;
    QString znak;
    if (t.front() == QLatin1Char('-') || t.front() == QLatin1Char('+')) {
        znak = t.front() == QLatin1Char('-') ? QStringLiteral("-") : QString();
        // Blanks were trimmed before the sign was taken, so "- 5" keeps one in front of the digit
        // and bezGrup rejects it.
        t.remove(0, 1);
    }
    // the exponent
    QString wykladnik;
    static const QRegularExpression e(QStringLiteral("[eE]([+-]?[0-9]+)$"));
    if (const auto m = e.match(t); m.hasMatch()) {
        wykladnik = QLatin1Char('e') + m.captured(1);
        t.chop(m.capturedLength(0));
    }
    if (t.isEmpty())
        return std::nullopt;
    const qsizetype ostPrzecinek = t.lastIndexOf(QLatin1Char(','));
    const qsizetype ostKropka = t.lastIndexOf(QLatin1Char('.'));
    const qsizetype ilePrzecinkow = t.count(QLatin1Char(','));
    const qsizetype ileKropek = t.count(QLatin1Char('.'));
    QString grupy = QStringLiteral(" \u00A0\u202F");
    qsizetype dziesietny = -1;
    if (ilePrzecinkow && ileKropek) {
        dziesietny = qMax(ostPrzecinek, ostKropka);
        grupy += t[dziesietny] == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
        // The decimal separator may occur once: "1.234,5,6" is no number.
        if (t.count(t[dziesietny]) != 1)
            return std::nullopt;
    } else if (ilePrzecinkow == 1 || ileKropek == 1) {
        // A lone separator is decimal even before three digits: "1.234" is 1.234, whereas
        // "1.234.567" is 1234567.
        dziesietny = qMax(ostPrzecinek, ostKropka);
    } else if (ilePrzecinkow > 1) {
        grupy += QLatin1Char(',');
    } else if (ileKropek > 1) {
        grupy += QLatin1Char('.');
    }
    const QString calkowita = dziesietny < 0 ? t : t.left(dziesietny);
    const QString ulamek = dziesietny < 0 ? QString() : t.mid(dziesietny + 1);
    const auto cyfry = bezGrup(calkowita, grupy);
    if (!cyfry)
        return std::nullopt;
    for (const QChar c : ulamek)
        if (!(c.isDigit() && c.unicode() < 128))
            return std::nullopt;
    if (cyfry->isEmpty() && ulamek.isEmpty())
        return std::nullopt;
    bool ok = false;
    // A missing side is filled with 0, so ",5" becomes "0.5" and "5," becomes "5.0".
    const double v = (znak + (cyfry->isEmpty() ? QStringLiteral("0") : *cyfry) + QLatin1Char('.')
                      + (ulamek.isEmpty() ? QStringLiteral("0") : ulamek) + wykladnik)
                         .toDouble(&ok);
    // A number too large for a double, such as 1e999, is refused.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// In the 1900 system 28 February 1900 is 59 and 1 March, really the 60th day, becomes 61. The 1904
// system starts at 0.
double numerDnia(const QDate &data, bool system1904)
{
    if (system1904)
        return double(QDate(1904, 1, 1).daysTo(data));
    const qint64 n = QDate(1899, 12, 31).daysTo(data);
    return double(n >= 60 ? n + 1 : n);   // the phantom 29 February 1900
}

// Drops the time of day. Number 60, the day that did not exist, gives 1 March 1900, the same as
// 61.
QDate dataZNumeru(double numer, bool system1904)
{
    const qint64 n = qint64(std::floor(numer));
    if (system1904)
        return QDate(1904, 1, 1).addDays(n);
    return QDate(1899, 12, 31).addDays(n > 60 ? n - 1 : n);
}

// Fifteen digits hide binary rounding: 0.1 + 0.2 shows as 0,3.
QString tekstLiczby(double v)
{
    if (!std::isfinite(v))
        return QStringLiteral("#LICZBA!");
    QString t = QString::number(v, 'g', 15);
    if (t.contains(QLatin1Char('e'))) {
        // the spreadsheet writes large and tiny numbers as 1,5E+20
        const qsizetype e = t.indexOf(QLatin1Char('e'));
        QString mantysa = t.left(e);
        QString wyk = t.mid(e + 1);
        const bool minus = wyk.startsWith(QLatin1Char('-'));
        wyk.remove(QLatin1Char('+')).remove(QLatin1Char('-'));
        // The exponent gets at least two digits, with further leading zeros removed.
        while (wyk.size() > 2 && wyk.startsWith(QLatin1Char('0')))
            wyk.remove(0, 1);
        if (wyk.size() < 2)
            wyk.prepend(QLatin1Char('0'));
        t = mantysa + QStringLiteral("E") + (minus ? QStringLiteral("-") : QStringLiteral("+")) + wyk;
    }
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

Wpis czytajWpis(const QString &tekst, bool komorkaTekstowa, bool system1904)
{
    Wpis w;
    if (tekst.isEmpty())
        return w;
    // Tested before the apostrophe and "=", which therefore stay in the text of such a cell.
    if (komorkaTekstowa) {
        w.rodzaj = Wpis::Rodzaj::Tekst;
        w.tekst = tekst;
        return w;
    }
    if (tekst.startsWith(QLatin1Char('\''))) {
        w.rodzaj = Wpis::Rodzaj::Tekst;
        w.tekst = tekst.mid(1);
        return w;
    }
    // A lone "=" is no formula and ends up as text.
    if (tekst.startsWith(QLatin1Char('=')) && tekst.size() > 1) {
        w.rodzaj = Wpis::Rodzaj::Formula;
        w.tekst = tekst.mid(1);
        return w;
    }
    const QString t = tekst.trimmed();
    const QString duze = t.toUpper();
    if (duze == QLatin1String("TRUE") || duze == QStringLiteral("PRAWDA")
        || duze == QLatin1String("FALSE") || duze == QStringLiteral("FAŁSZ")) {
        w.rodzaj = Wpis::Rodzaj::Logiczna;
        w.liczba = (duze == QLatin1String("TRUE") || duze == QStringLiteral("PRAWDA")) ? 1 : 0;
        return w;
    }
    // Numbers go before dates: "12.2024" is a number, while "31.03.2024" fails as one because its
    // group "03" has two digits, and is then read as a date.
    if (const auto v = czytajLiczbe(tekst)) {
        w.rodzaj = Wpis::Rodzaj::Liczba;
        w.liczba = *v;
        return w;
    }
    // The back reference \2 demands the same separator twice, so "31.03-2024" stays text.
    static const QRegularExpression rokNajpierw(QStringLiteral("^(\\d{4})([-.])(\\d{1,2})\\2(\\d{1,2})$"));
    static const QRegularExpression dzienNajpierw(QStringLiteral("^(\\d{1,2})([-./])(\\d{1,2})\\2(\\d{4})$"));
    QDate data;
    if (const auto m = rokNajpierw.match(t); m.hasMatch())
        data = QDate(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    else if (const auto m2 = dzienNajpierw.match(t); m2.hasMatch())
        data = QDate(m2.captured(4).toInt(), m2.captured(3).toInt(), m2.captured(1).toInt());
    // Impossible dates such as 31.02.2024 and years before 1900 fall through to text.
    if (data.isValid() && data.year() >= 1900) {
        w.rodzaj = Wpis::Rodzaj::Data;
        w.liczba = numerDnia(data, system1904);
        return w;
    }
    w.rodzaj = Wpis::Rodzaj::Tekst;
    w.tekst = tekst;
    return w;
}

} // namespace excel
