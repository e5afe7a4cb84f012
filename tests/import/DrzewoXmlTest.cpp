// A package file read into the element tree: what a file from outside may
// hold and the reader refuses with the file's name and line.
#include "import/xml/DrzewoXml.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace import;

namespace {

DokumentXml czytaj(const QByteArray &b)
{
    QBuffer buf;
    buf.setData(b);
    buf.open(QIODevice::ReadOnly);
    return CzytajDokument(buf, QStringLiteral("paczka.xml"));
}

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
    bool isSequential() const override { return true; }
    qint64 przeczytano() const { return m_pozycja; }

protected:
    qint64 readData(char *dane, qint64 ile) override
    {
        if (m_pozycja >= m_rozmiar)
            return -1;
        const qint64 n = qMin(ile, m_rozmiar - m_pozycja);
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
    ASSERT_TRUE(f.resize(2ll * 1024 * 1024 * 1024));   // sparse: takes no disk
    f.close();
    try {
        CzytajPlik(p);
        ADD_FAILURE() << "przyjęto plik 2 GB";
    } catch (const EBladPaczki &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("rzadki.xml")));
    }
}

} // namespace
