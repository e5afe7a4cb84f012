// Exports of a prepared printout: CSV lines and fields, text columns, PDF
// pages, and a saved printout read back.
#include "platform/print/EksportWydruku.h"
#include "platform/print/RysowanieWydruku.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace druk;

namespace {

ElementWydruku tekst(double x, double y, const QString &t, Qt::Alignment a = Qt::AlignLeft)
{
    ElementWydruku e;
    e.prostokat = QRectF(x, y, 20, 5);
    e.tekst = t;
    e.wyrownanie = a | Qt::AlignVCenter;
    return e;
}

PrzygotowanyWydruk przyklad()
{
    PrzygotowanyWydruk w;
    w.tytul = QStringLiteral("Próba");
    StronaWydruku s1;
    s1.elementy << tekst(40, 10.3, QStringLiteral("Plan")) << tekst(10, 10, QStringLiteral("Dział"))
                << tekst(10, 20, QStringLiteral("801")) << tekst(40, 20.2, QStringLiteral("1 234,50"), Qt::AlignRight)
                << tekst(10, 30, QStringLiteral(" ")) << tekst(10, 40, QStringLiteral("a;b \"c\""));
    ElementWydruku linia;
    linia.rodzaj = ElementWydruku::Rodzaj::Linia;
    linia.prostokat = QRectF(10, 50, 100, 0);
    s1.elementy << linia;
    StronaWydruku s2;
    s2.elementy << tekst(10, 10, QStringLiteral("Strona 2"));
    w.strony << s1 << s2;
    return w;
}

} // namespace

TEST(Eksport, CsvJoinsTheTextsOfALineLeftToRight)
{
    EXPECT_EQ(EksportWydruku::csv(przyklad()),
              "Dział;Plan\r\n801;1 234,50\r\n\"a;b \"\"c\"\"\"\r\nStrona 2\r\n");
}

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

    const QString owd = dir.filePath(QStringLiteral("w.owd"));
    ASSERT_TRUE(przyklad().zapiszPlik(owd));
    const auto w = PrzygotowanyWydruk::wczytajPlik(owd);
    ASSERT_TRUE(w.has_value());
    EXPECT_EQ(w->tytul, "Próba");
    EXPECT_EQ(w->teksty(), przyklad().teksty());
    EXPECT_EQ(w->strony[0].elementy.last().rodzaj, ElementWydruku::Rodzaj::Linia);
    // Not a saved printout, or cut short.
    EXPECT_FALSE(PrzygotowanyWydruk::wczytajPlik(pdf).has_value());
    QFile::resize(owd, 30);
    EXPECT_FALSE(PrzygotowanyWydruk::wczytajPlik(owd).has_value());
    EXPECT_FALSE(RysowanieWydruku::zapiszPdf(przyklad(), dir.filePath(QStringLiteral("brak/w.pdf"))));
}
