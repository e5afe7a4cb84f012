// Exports of a prepared printout: CSV lines and fields, text columns, RTF
// read back, PDF pages, and a saved printout read back.
#include "platform/print/EksportWydruku.h"
#include "platform/print/RysowanieWydruku.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <cctype>
#include <gtest/gtest.h>
#include <optional>

using namespace druk;

namespace {

// Builds a text element 20 wide and 5 high with its top left corner at x, y. Vertical centring is
// added to whatever horizontal alignment is given; the remaining fields keep their defaults.
ElementWydruku tekst(double x, double y, const QString &t, Qt::Alignment a = Qt::AlignLeft)
{
    ElementWydruku e;
    e.prostokat = QRectF(x, y, 20, 5);
    e.tekst = t;
    e.wyrownanie = a | Qt::AlignVCenter;
    return e;
}

// The sample most tests here share. Plan comes before Dział although it stands to its right, and
// the tops differ slightly (10.3 and 10, 20.2 and 20), so an export must gather lines by height
// and sort them by x. The blank text at 30 must give no line. Tests reach elements by index, 3
// being the amount and the last one the line, so keep the order.
PrzygotowanyWydruk przyklad()
{
    PrzygotowanyWydruk w;
    w.tytul = QStringLiteral("Próba");
    StronaWydruku s1;
    s1.elementy << tekst(40, 10.3, QStringLiteral("Plan")) << tekst(10, 10, QStringLiteral("Dział"))
                << tekst(10, 20, QStringLiteral("801")) << tekst(40, 20.2, QStringLiteral("1 234,50"), Qt::AlignRight)
                << tekst(10, 30, QStringLiteral(" ")) << tekst(10, 40, QStringLiteral("a;b \"c\""));
    // A drawn line has no text: it must add nothing to the CSV, text or RTF, but must survive
    // saving.
    ElementWydruku linia;
    linia.rodzaj = ElementWydruku::Rodzaj::Linia;
    linia.prostokat = QRectF(10, 50, 100, 0);
    s1.elementy << linia;
    StronaWydruku s2;
    s2.elementy << tekst(10, 10, QStringLiteral("Strona 2"));
    w.strony << s1 << s2;
    return w;
}

// The text of an RTF document as a reader sees it: control words of groups
// beginning with \* or a destination (font table, info) skipped, \uN as the
// character (its fallback skipped), \tab, \line, \par and \page as a tab,
// a line break, a new line and a form feed. Anything it does not know fails.
std::optional<QString> czytajRtf(const QByteArray &b)
{
    QString wynik;
    // The number of open groups, and the depth of the group being skipped, or -1 when text is
    // being taken.
    int glebokosc = 0, pominGlebokosc = -1;
    int uc = 1;
    // The loop has no step of its own: each branch moves i past what it has read.
    for (qsizetype i = 0; i < b.size();) {
        const char c = b.at(i);
        const bool pomin = pominGlebokosc >= 0;
        // Braces are counted inside a skipped group too, otherwise its end could not be found.
        if (c == '{') {
            ++glebokosc;
            ++i;
            continue;
        }
        if (c == '}') {
            // Compared before the depth goes down. In {\rtf1{\fonttbl{\f0 X;}}a} skipping starts
            // at depth 2; the brace after X; closes depth 3 and changes nothing, the next one
            // closes depth 2, and the letter a is taken again.
            if (glebokosc == pominGlebokosc)
                pominGlebokosc = -1;
            --glebokosc;
            ++i;
            continue;
        }
        // Bare line breaks in RTF only wrap the source; the breaks of the text come from \line and
        // \par.
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c != '\\') {
            if (!pomin)
                wynik += QChar::fromLatin1(c);
            // Applies inside skipped groups as well, so a raw byte above 127 fails the document
            // wherever it stands.
            if (uchar(c) > 127)
                return std::nullopt;   // 7-bit only
            ++i;
            continue;
        }
        ++i;
        if (i >= b.size())
            return std::nullopt;
        const char n = b.at(i);
        // The three characters RTF reserves stand for themselves after a backslash.
        if (n == '\\' || n == '{' || n == '}') {
            if (!pomin)
                wynik += QChar::fromLatin1(n);
            ++i;
            continue;
        }
        if (n == '*') {
            pominGlebokosc = glebokosc;
            ++i;
            continue;
        }
        QByteArray slowo;
        while (i < b.size() && std::isalpha(uchar(b.at(i))))
            slowo += b.at(i++);
        QByteArray liczba;
        if (i < b.size() && (b.at(i) == '-' || std::isdigit(uchar(b.at(i)))))
            do
                liczba += b.at(i++);
            while (i < b.size() && std::isdigit(uchar(b.at(i))));
        // This one space belongs to the control word, so {\b Strona 2} yields "Strona 2"; a second
        // space would be text.
        if (i < b.size() && b.at(i) == ' ')
            ++i;
        // A backslash before anything but letters, a star or a reserved character ends the
        // reading, including escapes by hexadecimal code.
        if (slowo.isEmpty())
            return std::nullopt;
        if (slowo == "fonttbl" || slowo == "info") {
            // A destination nested in a skipped group must not replace the outer depth, or
            // skipping would end too early.
            if (pominGlebokosc < 0)
                pominGlebokosc = glebokosc;
        } else if (slowo == "uc") {
            uc = liczba.toInt();
        } else if (slowo == "u") {
            // RTF writes the number as signed 16 bits, so codes above 32767 are negative: -3913
            // becomes 61623.
            if (!pomin)
                wynik += QChar(ushort(qint16(liczba.toInt())));
            // The fallback is passed over even inside a skipped group. It is counted in bytes,
            // which suits a plain one such as a question mark.
            i += uc;
        } else if (!pomin) {
            // Other control words, such as \b or \paperw, are passed over without a failure.
            if (slowo == "tab")
                wynik += QLatin1Char('\t');
            else if (slowo == "line" || slowo == "par")
                wynik += QLatin1Char('\n');
            else if (slowo == "page")
                wynik += QLatin1Char('\f');
        }
    }
    // Groups left open mean a document cut short.
    if (glebokosc != 0)
        return std::nullopt;
    return wynik;
}

} // namespace

TEST(Eksport, RtfReadsBackAsTheLinesOfEachPage)
{
    PrzygotowanyWydruk w = przyklad();
    w.strony[1].elementy << tekst(10, 20, QStringLiteral("Zażółć gęślą jaźń {x} \\ ŁĘ"));
    w.strony[1].elementy[0].pogrubiony = true;
    const QString rtf = EksportWydruku::rtf(w);
    const QByteArray b = rtf.toLatin1();
    // toLatin1 replaces what Latin-1 lacks, so a raw Polish letter such as ł would make the two
    // differ. Bytes from 128 to 255 pass here and are refused by czytajRtf.
    ASSERT_EQ(QString::fromLatin1(b), rtf) << "not 7-bit";
    EXPECT_TRUE(b.startsWith("{\\rtf1\\ansi")) << b.constData();
    // A4 in twips, 1440 to the inch: 210 mm / 25.4 * 1440 is 11906 and 297 mm gives 16838.
    EXPECT_TRUE(b.contains("\\paperw11906\\paperh16838")) << b.constData();
    // A Polish letter as its \uN escape with a fallback.
    EXPECT_TRUE(b.contains("Za\\u380?\\u243?\\u322?\\u263?")) << b.constData();
    // The bold text has its own group, so the bold ends with it.
    EXPECT_TRUE(b.contains("{\\b Strona 2}")) << b.constData();
    const auto tresc = czytajRtf(b);
    ASSERT_TRUE(tresc.has_value()) << b.constData();
    // The form feed stands between pages and does not follow the last one.
    EXPECT_EQ(*tresc, QStringLiteral("Dział\tPlan\n801\t1 234,50\na;b \"c\"\n\fStrona 2\nZażółć gęślą jaźń {x} \\ ŁĘ\n"));

    // A text holding a line break or a tab keeps it; an empty printout is a
    // document still; a landscape page says so.
    PrzygotowanyWydruk p;
    // The sizes are set along with the orientation, the width being the longer side.
    p.orientacja = QPageLayout::Landscape;
    p.szerokosc = 297;
    p.wysokosc = 210;
    StronaWydruku s;
    s.elementy << tekst(10, 10, QStringLiteral("a\nb\tc"));
    p.strony << s;
    const QByteArray l = EksportWydruku::rtf(p).toLatin1();
    EXPECT_TRUE(l.contains("\\landscape")) << l.constData();
    // The "?" stands for a document czytajRtf refused, which keeps a refusal apart from the empty
    // text expected of an empty printout.
    EXPECT_EQ(czytajRtf(l).value_or(QStringLiteral("?")), QStringLiteral("a\nb\tc\n"));
    EXPECT_EQ(czytajRtf(EksportWydruku::rtf(PrzygotowanyWydruk()).toLatin1()).value_or(QStringLiteral("?")), QString());

    QTemporaryDir dir;
    const QString plik = dir.filePath(QStringLiteral("w.rtf"));
    ASSERT_TRUE(EksportWydruku::zapisz(rtf, plik));
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(czytajRtf(f.readAll()), tresc);
}

// Fields are joined with semicolons and lines end with CRLF, with nothing between pages. A field
// holding a semicolon or a quote is wrapped in quotes and its own quotes are doubled.
TEST(Eksport, CsvJoinsTheTextsOfALineLeftToRight)
{
    EXPECT_EQ(EksportWydruku::csv(przyklad()),
              "Dział;Plan\r\n801;1 234,50\r\n\"a;b \"\"c\"\"\"\r\nStrona 2\r\n");
}

// A column here is 2 units of x: Dział at 10 starts in column 5, Plan at 40 in column 20. The
// amount is aligned right in a box from 40 to 60, so its 8 characters end at column 30 and start
// at 22.
TEST(Eksport, TextSetsTextsAtTheirColumns)
{
    const QStringList strony = EksportWydruku::tekst(przyklad()).split(QLatin1Char('\f'));
    ASSERT_EQ(strony.size(), 2);
    const QStringList linie = strony[0].split(QLatin1Char('\n'));
    EXPECT_EQ(linie[0], QStringLiteral("     Dział          Plan"));
    EXPECT_EQ(linie[1], QStringLiteral("     801              1 234,50"));
}

TEST(Eksport, PdfAndSavedPrintout)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("w.pdf"));
    ASSERT_TRUE(RysowanieWydruku::zapiszPdf(przyklad(), pdf));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    EXPECT_TRUE(b.startsWith("%PDF"));

    // A number laid out in a smaller font keeps its size and its mark.
    PrzygotowanyWydruk zLiczba = przyklad();
    // Set on the amount alone; element 2 is checked later to show that the mark does not spread to
    // its neighbours.
    zLiczba.strony[0].elementy[3].liczba = true;
    zLiczba.strony[0].elementy[3].rozmiar = 5.3;
    zLiczba.strony[0].elementy[3].drugaLinia = 2;
    const QString owd = dir.filePath(QStringLiteral("w.owd"));
    ASSERT_TRUE(zLiczba.zapiszPlik(owd));
    const auto w = PrzygotowanyWydruk::wczytajPlik(owd);
    ASSERT_TRUE(w.has_value());
    EXPECT_EQ(w->tytul, "Próba");
    // Compared with a fresh sample, as the changes above touch no text.
    EXPECT_EQ(w->teksty(), przyklad().teksty());
    EXPECT_EQ(w->strony[0].elementy.last().rodzaj, ElementWydruku::Rodzaj::Linia);
    EXPECT_TRUE(w->strony[0].elementy[3].liczba);
    EXPECT_EQ(w->strony[0].elementy[3].rozmiar, 5.3);
    EXPECT_EQ(w->strony[0].elementy[3].drugaLinia, 2);
    EXPECT_FALSE(w->strony[0].elementy[2].liczba);

    // A printout saved before numbers were marked reads as it was.
    const QString stary = dir.filePath(QStringLiteral("stary.owd"));
    {
        // The inner block closes the file, so the bytes are written before wczytajPlik opens it.
        QFile f(stary);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QDataStream d(&f);
        // A fixed stream version keeps the encoding of strings, rectangles and the other Qt types
        // the same under a newer Qt.
        d.setVersion(QDataStream::Qt_6_4);
        d << quint32(0x4f574431) << QStringLiteral("Dawny") << int(QPageLayout::Portrait) << 210.0 << 297.0 << qint32(1) << qint32(1);
        const ElementWydruku e = tekst(40, 20, QStringLiteral("1 234,50"), Qt::AlignRight);
        // Written by hand in the order of the older layout, which stops at gruboscLinii. The order
        // and the integer widths are the format: a reader must still accept them and leave liczba
        // false.
        d << int(e.rodzaj) << e.prostokat << e.tekst << e.czcionka << e.rozmiar << e.pogrubiony << e.kursywa << e.zawijaj
          << e.tlo << int(e.wyrownanie) << e.ramka << e.gruboscLinii;
    }
    const auto dawny = PrzygotowanyWydruk::wczytajPlik(stary);
    ASSERT_TRUE(dawny.has_value());
    EXPECT_EQ(dawny->teksty(), QStringList{QStringLiteral("1 234,50")});
    EXPECT_FALSE(dawny->strony[0].elementy[0].liczba);
    // Not a saved printout, or cut short.
    EXPECT_FALSE(PrzygotowanyWydruk::wczytajPlik(pdf).has_value());
    // Thirty bytes end in the middle of the data, and a partial printout must not be returned.
    QFile::resize(owd, 30);
    EXPECT_FALSE(PrzygotowanyWydruk::wczytajPlik(owd).has_value());
    // The folder brak does not exist and is not created, so the export must report failure.
    EXPECT_FALSE(RysowanieWydruku::zapiszPdf(przyklad(), dir.filePath(QStringLiteral("brak/w.pdf"))));
}
