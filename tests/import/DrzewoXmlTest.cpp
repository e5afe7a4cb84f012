// A package file read into the element tree: what a file from outside may
// hold and the reader refuses with the file's name and line.
#include "import/xml/DrzewoXml.h"
#include "support/Pomiar.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QStringEncoder>

#include <sys/stat.h>
#include <gtest/gtest.h>

using namespace import;

namespace {

// A refusal is not caught here, so an EBladPaczki fails the calling test. The buffer is gone once
// this returns, so the tests use the tree without its source device.
DokumentXml czytaj(const QByteArray &b)
{
    QBuffer buf;
    buf.setData(b);
    buf.open(QIODevice::ReadOnly);
    return CzytajDokument(buf, QStringLiteral("paczka.xml"));
}

// Gives the refusal's message, or an empty string when the document is accepted; a caller looking
// for a fragment therefore fails on accepted input too. Any other exception type passes through.
QString bladCzytania(const QByteArray &b, const LimityXml &limity = {})
{
    QBuffer buf;
    buf.setData(b);
    buf.open(QIODevice::ReadOnly);
    try {
        CzytajDokument(buf, QStringLiteral("paczka.xml"), limity);
    } catch (const EBladPaczki &e) {
        return e.message();
    }
    return {};
}

// An endless text node: '<a>' and then the letter x, as many bytes as asked,
// made as they are read.
class DlugiTekst : public QIODevice {
public:
    explicit DlugiTekst(qint64 rozmiar) : m_rozmiar(rozmiar) { open(ReadOnly); }
    // A sequential device has no total size to ask for, so the reader can meet its limit only
    // while reading, not by a size check up front.
    bool isSequential() const override { return true; }
    // Counts the bytes handed to QIODevice, including those it buffers ahead, so the parser itself
    // may have used fewer.
    qint64 przeczytano() const { return m_pozycja; }

protected:
    qint64 readData(char *dane, qint64 ile) override
    {
        // For a sequential device -1 means the end of the data, while 0 would only mean that
        // nothing is there yet.
        if (m_pozycja >= m_rozmiar)
            return -1;
        const qint64 n = qMin(ile, m_rozmiar - m_pozycja);
        // The index is the place in the whole stream, not in this block, so the tag survives being
        // split: a first read of 2 bytes gives "<a", the next one starts with ">" and goes on with
        // x.
        for (qint64 i = 0; i < n; ++i)
            dane[i] = (m_pozycja + i) < 3 ? "<a>"[m_pozycja + i] : 'x';
        m_pozycja += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    qint64 m_rozmiar;
    qint64 m_pozycja = 0;
};

TEST(DrzewoXml, TekstPotomkowieIZapis)
{
    const DokumentXml d = czytaj("<?xml version=\"1.0\"?>\n<!-- k -->\n<P a=\"1\"><x:Q>ab<R>c</R>d</x:Q><R>e</R></P>");
    EXPECT_EQ(d.wezlyGlowne, (QList<QString>{"?xml", "!--", "P"}));
    EXPECT_EQ(d.korzen->tekst(), QStringLiteral("abcde"));
    EXPECT_EQ(d.korzen->potomek(QStringLiteral("R"))->tekst(), QStringLiteral("c"));   // depth first
    EXPECT_EQ(d.korzen->potomek(QStringLiteral("Q")), nullptr);                          // prefixes are part of the name
    EXPECT_EQ(d.korzen->atrybut(QStringLiteral("a")), QStringLiteral("1"));
    EXPECT_EQ(d.korzen->ostatnieDziecko()->nazwa, QStringLiteral("R"));
    EXPECT_EQ(d.korzen->jakoXml(), QStringLiteral("<P a=\"1\"><x:Q>ab<R>c</R>d</x:Q><R>e</R></P>"));
    EXPECT_EQ(d.korzen->potomek(QStringLiteral("R"))->wiersz, 3);
}

TEST(DrzewoXml, ZlyPlikNazwanyZWierszem)
{
    QByteArray gleboki;
    for (int i = 0; i < 5000; ++i)
        gleboki += "<a>";
    struct {
        const char *opis;
        QByteArray tresc;
        const char *wiersz;
    } przypadki[] = {
        {"niedomknięty element", "<P>\n<Q>\n</P>", "wiersz 3"},
        {"urwany plik", "<P>\n<Q>12", "wiersz 2"},
        {"zagnieżdżenie tysięcy poziomów", gleboki, "wiersz 1"},
        {"nieznane kodowanie", "<?xml version=\"1.0\" encoding=\"x-nieznane-42\"?>\n<P/>", "wiersz 1"},
        {"pusty plik", "", "wiersz"},
        {"śmieci", "\x01\x02\x03", "wiersz 1"},
        {"dwa korzenie", "<P/>\n<Q/>", "wiersz 2"},
    };
    for (const auto &p : przypadki) {
        const QString m = bladCzytania(p.tresc);
        EXPECT_TRUE(m.contains(QStringLiteral("paczka.xml")) && m.contains(QString::fromLatin1(p.wiersz))) << p.opis << ": " << m.toStdString();
    }
}

TEST(DrzewoXml, TekstDwochGigabajtowOdrzuconyBezCzytaniaWCalosci)
{
    // The ll suffix makes the product 64-bit; 2147483648 is one more than a 32-bit int holds.
    DlugiTekst zrodlo(2ll * 1024 * 1024 * 1024);
    QElapsedTimer t;
    t.start();
    QString m;
    try {
        CzytajDokument(zrodlo, QStringLiteral("duza.xml"));
    } catch (const EBladPaczki &e) {
        m = e.message();
    }
    EXPECT_TRUE(m.contains(QStringLiteral("duza.xml")) && m.contains(QStringLiteral("tekst dłuższy"))) << m.toStdString();
    // 64 MiB is a thirty-second of the source, so passing shows that the reader gave up early and
    // did not measure the text after taking it all in.
    EXPECT_LT(zrodlo.przeczytano(), 64ll * 1024 * 1024);
    EXPECT_LT(t.elapsed(), 20000);
}

TEST(DrzewoXml, ZaDuzyPlikOdrzuconyPrzedCzytaniem)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("rzadki.xml"));
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<a>");
    // Growing the file changes only its reported size; the start stays "<a>", so the content does
    // not look wrong from its first byte.
    ASSERT_TRUE(f.resize(2ll * 1024 * 1024 * 1024));   // sparse: takes no disk
    f.close();
    try {
        CzytajPlik(p);
        // Reached only when nothing was thrown; without it an accepted file would pass the test
        // silently.
        ADD_FAILURE() << "przyjęto plik 2 GB";
    } catch (const EBladPaczki &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("rzadki.xml")));
    }
}

// What could stall the reader is refused from the bytes, before it is
// parsed: a document type (its entities), a start tag of too many attributes
// or too long; each with its own message, at once.
TEST(DrzewoXml, DoctypeIAtrybutyOdrzuconeZanimCzytnikJeRozwinie)
{
    // Each entity holds ten references to the one before, so a9 stands for 10^9 copies of "ha",
    // about 2 GB of text from less than a kilobyte of input. The refusal has to come before any
    // expansion.
    QByteArray smiech = "<?xml version=\"1.0\"?>\n<!DOCTYPE P [<!ENTITY a0 \"ha\">";
    for (int i = 1; i < 10; ++i)
        smiech += QStringLiteral("<!ENTITY a%1 \"%2\">").arg(i).arg(QStringLiteral("&a%1;").arg(i - 1).repeated(10)).toLatin1();
    smiech += "]>\n<P>&a9;</P>";
    QByteArray atrybuty = "<P>\n<Q";
    for (int i = 0; i < 200000; ++i)
        atrybuty += " a" + QByteArray::number(i) + "=\"1\"";
    atrybuty += "/></P>";
    QByteArray utf16;
    // A zero byte after each ASCII character makes UTF-16 little-endian, and the table puts the
    // matching byte-order mark in front. A plain byte search for "<!DOCTYPE" would miss it, so the
    // encoding has to be taken into account first.
    for (const char c : QByteArray("<!DOCTYPE P [<!ENTITY a \"b\">]><P>&a;</P>")) {
        utf16 += c;
        utf16 += '\0';
    }
    const struct {
        const char *opis;
        QByteArray tresc;
        // Part of the message that names the reason, so a refusal for some other cause does not
        // count as a pass.
        QString fragment;
    } przypadki[] = {
        {"entities nested", smiech, QStringLiteral("wiersz 2: plik zawiera deklarację typu dokumentu (DOCTYPE)")},
        {"an outside entity", "<!DOCTYPE P SYSTEM \"file:///etc/passwd\">\n<P/>", QStringLiteral("(DOCTYPE)")},
        {"DOCTYPE in UTF-16", "\xff\xfe" + utf16, QStringLiteral("(DOCTYPE)")},
        {"200,000 attributes", atrybuty, QStringLiteral("wiersz 2: element ma więcej niż 256 atrybutów")},
        {"one attribute of 1 MB", "<P a=\"" + QByteArray(1024 * 1024, 'x') + "\"/>", QStringLiteral("znacznik elementu dłuższy niż")},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        QElapsedTimer t;
        t.start();
        const QString m = bladCzytania(p.tresc);
        EXPECT_TRUE(m.contains(QStringLiteral("paczka.xml")) && m.contains(p.fragment)) << m.toStdString();
        testing_support::czasPonizej(p.opis, t.elapsed(), 2000);
    }
    // What a package holds stays readable: quotes, '>' and '=' in values,
    // comments and instructions with quotes, a signature's namespaces.
    const DokumentXml d = czytaj("<?xml version=\"1.0\"?>\n<!-- it's -->\n<P a='x>y=\"z' b=\"1\"><?pi don't?>"
                                 "<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"S\"/></P>");
    // Neither the '>' nor the double quote inside the single-quoted value may end the tag or the
    // value, and the apostrophes in "it's" and "don't" must not open one.
    EXPECT_EQ(d.korzen->atrybut(QStringLiteral("a")), QStringLiteral("x>y=\"z"));
    // The instruction stands before the signature, yet the first child is the signature: only
    // elements count here.
    EXPECT_EQ(d.korzen->pierwszeDziecko()->nazwa, QStringLiteral("ds:Signature"));
}

// Only regular files are read: a FIFO or a device is refused at once.
TEST(DrzewoXml, TylkoZwyklePliki)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("kolejka.xml"));
    // Nothing ever writes to this FIFO, and a plain blocking open for reading would wait for a
    // writer, so the kind of file must be checked before it is opened.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // /dev/zero never ends, and the directory stands for a path that exists but holds no byte
    // stream.
    for (const QString &p : {fifo, QStringLiteral("/dev/zero"), dir.path()}) {
        SCOPED_TRACE(p.toStdString());
        QElapsedTimer t;
        t.start();
        QString m;
        try {
            CzytajPlik(p);
        } catch (const EBladPaczki &e) {
            m = e.message();
        }
        EXPECT_TRUE(m.contains(QStringLiteral("nie jest zwykłym plikiem"))) << m.toStdString();
        testing_support::czasPonizej(qPrintable(p), t.elapsed(), 2000);
    }
}

// An element as the file holds it: its whitespace, line ends, references,
// sections and comments kept, whatever precedes it (a byte-order mark, a
// declaration, another encoding).
TEST(DrzewoXml, ElementJakWPliku)
{
    QTemporaryDir dir;
    // Parsing turns CR LF into LF, resolves the references and drops the choice of quotes, so this
    // text cannot be rebuilt from parsed values; it has to be cut from the source.
    const QByteArray raport = "<R Id=\"D1\" a='1'>\r\n  <N>ą &amp; &#x41;<![CDATA[<x>]]></N><!-- k -->\r\n  <E/>\r\n</R>";
    const struct {
        const char *opis;
        QByteArray przed, po;
        const char *kodowanie;
    } przypadki[] = {
        {"no declaration", "<P>", "</P>", nullptr},
        {"declaration and BOM, CR LF", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<P>\r\n  ", "\r\n</P>\r\n", nullptr},
        {"windows-1250", "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<P x=\"ł\">", "</P>", "windows-1250"},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        QByteArray b = p.przed + raport + p.po;
        // The literals are UTF-8, so they are decoded and encoded again. In windows-1250 "ą" takes
        // one byte instead of two, which moves the byte offsets of all that follows, while the
        // expected text stays the same.
        if (p.kodowanie) {
            QStringEncoder e(p.kodowanie);
            ASSERT_TRUE(e.isValid());
            b = e.encode(QString::fromUtf8(b));
        }
        const QString plik = dir.filePath(QStringLiteral("p.xml"));
        QFile f(plik);
        // Every case reuses one file name, so Truncate keeps a longer earlier case from leaving
        // its tail behind.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
        f.close();
        const DokumentXml d = CzytajPlik(plik);
        const ElementXml *r = d.korzen->pierwszeDziecko();
        ASSERT_TRUE(r);
        EXPECT_EQ(TekstZrodlowy(TekstDokumentu(plik, d), *r), QString::fromUtf8(raport));
        // E lies after line ends, a two-byte letter, references and a CDATA section; a position
        // miscounted over any of them would shift this four-character cut.
        EXPECT_EQ(TekstZrodlowy(TekstDokumentu(plik, d), *r->potomek(QStringLiteral("E"))), QStringLiteral("<E/>"));
    }
}

} // namespace
