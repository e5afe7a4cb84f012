/*
 * Turns a prepared printout into CSV, plain text or RTF, and writes such a text to disk. The three
 * exports go page by page through linie(), which gathers the loosely placed texts back into
 * reading lines. They differ in how they carry position: by field order, by character column or by
 * tab stop. Each builds its whole result in memory and leaves the printout unchanged, and zapisz()
 * then stores the string.
 */
#include "platform/print/EksportWydruku.h"

#include <QFile>
#include <algorithm>

namespace druk {

namespace {

// The text elements of a page grouped into lines, each sorted left to right.
QVector<QVector<const ElementWydruku *>> linie(const StronaWydruku &s)
{
    // The result points into s.elementy, so it is usable only while the page lives and its element
    // list stays unchanged.
    QVector<const ElementWydruku *> el;
    for (const ElementWydruku &e : s.elementy)
        if (e.rodzaj == ElementWydruku::Rodzaj::Tekst)
            el << &e;
    std::stable_sort(el.begin(), el.end(), [](const ElementWydruku *a, const ElementWydruku *b) {
        return a->prostokat.top() < b->prostokat.top();
    });
    QVector<QVector<const ElementWydruku *>> wynik;
    double gora = -1e9;
    for (const ElementWydruku *e : el) {
        // gora stays at the top of the line's first text, so small differences cannot add up: with
        // tops 10.0, 10.4 and 10.6 the first two join, and the third starts a new line.
        if (wynik.isEmpty() || e->prostokat.top() - gora > 0.5) {
            wynik.push_back({});
            gora = e->prostokat.top();
        }
        wynik.last() << e;
    }
    for (auto &l : wynik)
        std::stable_sort(l.begin(), l.end(), [](const ElementWydruku *a, const ElementWydruku *b) {
            return a->prostokat.left() < b->prostokat.left();
        });
    return wynik;
}

QString poleCsv(QString t, QChar sep)
{
    // Quotes inside a quoted field are doubled, so with a semicolon as separator a;"b" becomes
    // "a;""b""".
    if (t.contains(sep) || t.contains(QLatin1Char('"')) || t.contains(QLatin1Char('\n'))) {
        t.replace(QLatin1String("\""), QLatin1String("\"\""));
        return QLatin1Char('"') + t + QLatin1Char('"');
    }
    return t;
}

// RTF text: the group and escape characters escaped, a tab and a line break
// as their control words, and every character beyond ASCII (a UTF-16 unit) as
// \uN with a question mark for readers that do not know it.
QString tekstRtf(const QString &t)
{
    QString r;
    r.reserve(t.size());
    for (const QChar c : t) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            r += QLatin1Char('\\') + c;
        else if (c == QLatin1Char('\t'))
            r += QLatin1String("\\tab ");
        else if (c == QLatin1Char('\n'))
            r += QLatin1String("\\line ");
        else if (c == QLatin1Char('\r'))
            continue;
        else if (u < 0x20)
            r += QLatin1Char(' ');
        else if (u < 0x80)
            r += c;
        else
            r += QStringLiteral("\\u%1?").arg(int(qint16(u)));
    }
    return r;
}

int twipy(double mm)
{
    // A twip is 1/1440 inch. Adding 0.5 rounds positive lengths to the nearest: 210 mm is 11905.51
    // and gives 11906.
    return int(mm * 1440.0 / 25.4 + 0.5);
}

} // namespace

QString EksportWydruku::csv(const PrzygotowanyWydruk &w, QChar separator)
{
    QString wynik;
    for (const StronaWydruku &s : w.strony) {
        for (const auto &l : linie(s)) {
            QStringList pola;
            // A blank field still takes its place in a line that has other text; the line is
            // dropped only when all its fields are blank.
            bool puste = true;
            for (const ElementWydruku *e : l) {
                pola << poleCsv(e->tekst, separator);
                if (!e->tekst.trimmed().isEmpty())
                    puste = false;
            }
            if (!puste)
                wynik += pola.join(separator) + QLatin1String("\r\n");
        }
    }
    return wynik;
}

QString EksportWydruku::tekst(const PrzygotowanyWydruk &w)
{
    QStringList strony;
    for (const StronaWydruku &s : w.strony) {
        QString strona;
        for (const auto &l : linie(s)) {
            QString linia;
            for (const ElementWydruku *e : l) {
                QString t = e->tekst;
                t.replace(QLatin1Char('\n'), QLatin1Char(' '));
                if (t.isEmpty())
                    continue;
                // Box and text are measured in 2 mm columns. A box at 20 mm, 40 mm wide, starts at
                // column 10 and spans 20, so a right-aligned text of 6 characters starts at 10 +
                // 14 = 24.
                const int szer = std::max(1, int(e->prostokat.width() / 2.0));
                int kol = int(e->prostokat.left() / 2.0);
                if (e->wyrownanie & Qt::AlignRight)
                    kol += szer - int(t.size());
                else if (e->wyrownanie & Qt::AlignHCenter)
                    kol += (szer - int(t.size())) / 2;
                // A text never starts before the end of the previous one plus a space, so a long
                // text pushes its neighbours right instead of being overwritten. For the first
                // text this also lifts a negative column to 0.
                kol = std::max(kol, int(linia.size()) + (linia.isEmpty() ? 0 : 1));
                linia = linia.leftJustified(kol, QLatin1Char(' ')) + t;
            }
            strona += linia + QLatin1Char('\n');
        }
        strony << strona;
    }
    return strony.join(QLatin1Char('\f'));
}

QString EksportWydruku::rtf(const PrzygotowanyWydruk &w)
{
    const double margines = 10.0;
    QString r = QStringLiteral("{\\rtf1\\ansi\\deff0\\uc1\n{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}\n");
    r += QStringLiteral("{\\info{\\title %1}}\n").arg(tekstRtf(w.tytul));
    r += QStringLiteral("\\paperw%1\\paperh%2\\margl%3\\margr%3\\margt%3\\margb%3")
             .arg(twipy(w.szerokosc))
             .arg(twipy(w.wysokosc))
             .arg(twipy(margines));
    if (w.orientacja == QPageLayout::Landscape)
        r += QLatin1String("\\landscape");
    r += QLatin1Char('\n');
    for (int i = 0; i < w.strony.size(); ++i) {
        if (i > 0)
            r += QLatin1String("\\page\n");
        for (const auto &l : linie(w.strony.at(i))) {
            QVector<const ElementWydruku *> el;
            for (const ElementWydruku *e : l)
                if (!e->tekst.trimmed().isEmpty())
                    el << e;
            if (el.isEmpty())
                continue;
            // The paragraph takes the largest font size of its texts. \fs counts half-points, so
            // 10.5 pt becomes 21.
            double rozmiar = 0;
            for (const ElementWydruku *e : el)
                rozmiar = std::max(rozmiar, e->rozmiar);
            r += QStringLiteral("\\pard\\plain\\f0\\fs%1").arg(std::max(2, int(rozmiar * 2 + 0.5)));
            // A tab stop where each later text begins; one that would not lie
            // beyond the previous stop is left to the default stops.
            int poprzedni = 0;
            // Tab positions count from the left margin, so the margin is taken off. Texts at 10,
            // 60 and 110 mm give stops at 2835 and 5669 twips; the first text needs none.
            for (int k = 1; k < el.size(); ++k) {
                const int x = twipy(el.at(k)->prostokat.left() - margines);
                if (x > poprzedni) {
                    r += QStringLiteral("\\tx%1").arg(x);
                    poprzedni = x;
                }
            }
            // This space ends the last control word and is not printed.
            r += QLatin1Char(' ');
            for (int k = 0; k < el.size(); ++k) {
                if (k > 0)
                    r += QLatin1String("\\tab ");
                const QString t = tekstRtf(el.at(k)->tekst);
                r += el.at(k)->pogrubiony ? QStringLiteral("{\\b %1}").arg(t) : t;
            }
            r += QLatin1String("\\par\n");
        }
    }
    return r + QLatin1String("}\n");
}

bool EksportWydruku::zapisz(const QString &tresc, const QString &plik)
{
    QFile f(plik);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray b = tresc.toUtf8();
    // The flush brings out errors that buffering would hide, such as a full disk. The old content
    // is already gone by then, so a failed write can leave a partial file.
    return f.write(b) == b.size() && f.flush();
}

} // namespace druk
