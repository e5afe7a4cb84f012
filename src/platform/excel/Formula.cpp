/*
 * Rewrites formula text without a full parser. The walker przejdz splits a formula into quoted
 * text, sheet names and plain runs, and rebuilds it from the answers of two callbacks. Moving a
 * formula changes only the plain runs, renaming a sheet changes only the names, and the search for
 * a sheet uses the same walk but discards the rebuilt text. Text in double quotes reaches neither
 * callback, so a literal that looks like a cell or a sheet stays as it is.
 */
#include "platform/excel/Formula.h"

#include "platform/excel/Adres.h"

#include <QRegularExpression>
#include <functional>

namespace excel {

namespace {

// Walks a formula: text in double quotes is copied as it is, a sheet named
// before "!" (quoted or not) goes to `arkusz`, which gives its new spelling
// (the name with its quotes and the "!"), and every other run of text goes to
// `reszta`. Returns the formula rebuilt from the answers.
QString przejdz(const QString &f, const std::function<QString(const QString &nazwa, const QString &zapis)> &arkusz,
                const std::function<QString(const QString &tekst)> &reszta)
{
    // The lookbehind makes a match start at the beginning of a name, and the Unicode option lets
    // \w take letters such as "ł" in unquoted names.
    static const QRegularExpression nieujety(QStringLiteral("(?<![\\w.])([\\w.]+)!"),
                                             QRegularExpression::UseUnicodePropertiesOption);
    QString wynik;
    QString biezacy;   // plain text collected so far
    // Splits and empties the collected run. For SUM(Dane!A1) it passes "SUM(" to reszta, "Dane"
    // with "Dane!" to arkusz, then "A1)" to reszta.
    auto oddajBiezacy = [&] {
        // unquoted sheet names inside the plain text
        qsizetype od = 0;
        auto it = nieujety.globalMatch(biezacy);
        while (it.hasNext()) {
            const auto m = it.next();
            wynik += reszta(biezacy.mid(od, m.capturedStart() - od));
            wynik += arkusz(m.captured(1), m.captured(0));
            od = m.capturedEnd();
        }
        wynik += reszta(biezacy.mid(od));
        biezacy.clear();
    };
    qsizetype i = 0;
    while (i < f.size()) {
        const QChar c = f[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // a quoted run; a doubled quote stands for itself
            qsizetype j = i + 1;
            while (j < f.size()) {
                if (f[j] == c) {
                    if (j + 1 < f.size() && f[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // With no closing quote j stops at the end of the text, and qMin keeps the run inside
            // it, so the rest is copied unchanged.
            const qsizetype koniec = qMin(j + 1, f.size());
            const QString ujety = f.mid(i, koniec - i);
            // Only a single-quoted run directly before "!" is a sheet name. A character after the
            // run also proves the closing quote was found, so cutting one character from each end
            // is right.
            if (c == QLatin1Char('\'') && koniec < f.size() && f[koniec] == QLatin1Char('!')) {
                // Earlier plain text has to go out first, or the parts would change their order.
                oddajBiezacy();
                QString nazwa = ujety.mid(1, ujety.size() - 2);
                // The callback gets the real name, with doubled quotes made single: 'A''B'! is
                // passed as A'B, next to its original spelling.
                nazwa.replace(QStringLiteral("''"), QStringLiteral("'"));
                wynik += arkusz(nazwa, ujety + QLatin1Char('!'));
                i = koniec + 1;
                continue;
            }
            oddajBiezacy();
            wynik += ujety;
            i = koniec;
            continue;
        }
        biezacy += c;
        ++i;
    }
    oddajBiezacy();
    return wynik;
}

QString bezKsiazki(const QString &nazwa)
{
    // Turns "[Book.xlsx]Dane" into "Dane"; a name that does not start with "[" is returned
    // unchanged.
    const qsizetype k = nazwa.indexOf(QLatin1Char(']'));
    return nazwa.startsWith(QLatin1Char('[')) && k > 0 ? nazwa.mid(k + 1) : nazwa;
}

} // namespace

// Shifts relative coordinates by dw rows and dk columns and keeps those marked with "$": with dw 1
// and dk 1, SUM($A1:B2) becomes SUM($A2:C3).
QString przesunFormule(const QString &formula, int dw, int dk)
{
    if (dw == 0 && dk == 0)
        return formula;
    // a cell or a range of cells; whole columns; whole rows
    static const QRegularExpression odwolanie(
        QStringLiteral("(?<![A-Za-z0-9_.])(?:"
                       "(\\$?)([A-Za-z]{1,3})(\\$?)([0-9]+)(?::(\\$?)([A-Za-z]{1,3})(\\$?)([0-9]+))?"
                       "|(\\$?)([A-Za-z]{1,3}):(\\$?)([A-Za-z]{1,3})"
                       "|(\\$?)([0-9]+):(\\$?)([0-9]+)"
                       ")(?![A-Za-z0-9_(.!])"));
    auto przesunTekst = [&](const QString &tekst) {
        QString w;
        qsizetype od = 0;
        auto it = odwolanie.globalMatch(tekst);
        while (it.hasNext()) {
            const auto m = it.next();
            w += tekst.mid(od, m.capturedStart() - od);
            od = m.capturedEnd();
            // Set by either helper when a coordinate leaves the sheet; one such corner spoils the
            // whole reference.
            bool poza = false;
            auto wiersz = [&](const QString &dolar, const QString &liczba) {
                int n = liczba.toInt();
                if (dolar.isEmpty())
                    n += dw;
                // Checked for absolute rows too, although they are not shifted.
                if (n < 1 || n > MaksWierszy)
                    poza = true;
                return dolar + QString::number(n);
            };
            auto kolumna = [&](const QString &dolar, const QString &litery) {
                int n = kolumnaZLiter(litery);
                if (n == 0)
                    poza = true;
                if (dolar.isEmpty())
                    n += dk;
                if (n < 1 || n > MaksKolumn)
                    poza = true;
                return dolar + literyKolumny(n);
            };
            QString nowy;
            // A group that took no part in the match has length 0, so the letter groups tell which
            // alternative matched; whole rows are what remains.
            if (m.capturedLength(2)) {
                if (kolumnaZLiter(m.captured(2)) == 0) {   // letters beyond the last column: no reference
                    w += m.captured(0);
                    continue;
                }
                nowy = kolumna(m.captured(1), m.captured(2)) + wiersz(m.captured(3), m.captured(4));
                if (m.capturedLength(6))
                    nowy += QLatin1Char(':') + kolumna(m.captured(5), m.captured(6)) + wiersz(m.captured(7), m.captured(8));
            } else if (m.capturedLength(10)) {
                if (kolumnaZLiter(m.captured(10)) == 0 || kolumnaZLiter(m.captured(12)) == 0) {
                    w += m.captured(0);
                    continue;
                }
                nowy = kolumna(m.captured(9), m.captured(10)) + QLatin1Char(':') + kolumna(m.captured(11), m.captured(12));
            } else {
                nowy = wiersz(m.captured(13), m.captured(14)) + QLatin1Char(':') + wiersz(m.captured(15), m.captured(16));
            }
            // A range is replaced as a unit: A1:B2 moved by dw -1 would start in row 0, so all of
            // it becomes #REF!, though B2 alone could become B1.
            w += poza ? QStringLiteral("#REF!") : nowy;
        }
        return w + tekst.mid(od);
    };
    // Sheet names keep their spelling, while the references after them are shifted like the
    // others.
    return przejdz(formula, [](const QString &, const QString &zapis) { return zapis; }, przesunTekst);
}

QString zmienArkuszWFormule(const QString &formula, const QString &stara, const QString &nowa)
{
    return przejdz(
        formula,
        [&](const QString &nazwa, const QString &zapis) {
            // Names are compared without their book part and without regard to case; other sheets
            // get their original spelling back, quotes included.
            if (bezKsiazki(nazwa).compare(stara, Qt::CaseInsensitive) != 0)
                return zapis;
            // The "!" is added here because the spelling being replaced included it.
            return przedWykrzyknikiem(nowa) + QLatin1Char('!');
        },
        [](const QString &tekst) { return tekst; });
}

bool formulaNazywaArkusz(const QString &formula, const QString &arkusz)
{
    bool jest = false;
    // The walk serves only to visit the names; it runs to the end even after a hit, and its result
    // is dropped.
    przejdz(
        formula,
        [&](const QString &nazwa, const QString &zapis) {
            if (bezKsiazki(nazwa).compare(arkusz, Qt::CaseInsensitive) == 0)
                jest = true;
            return zapis;
        },
        [](const QString &tekst) { return tekst; });
    return jest;
}

} // namespace excel
