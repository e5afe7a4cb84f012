// Mutated packages through the reader: every package is either read or
// refused with a message naming the file and the line, a refused one leaves
// nothing in the buffer, and the run neither crashes nor hangs.
#include "BazaImportu.h"
#include "import/xml/TdtmImport.h"
#include "import/xml/TdtmUnArchXJB.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

using namespace import;

namespace {

class FuzzTest : public BazaImportu {};

QByteArray zmutuj(QByteArray b, QRandomGenerator &los)
{
    static const QByteArray wstawki[] = {"<", ">", "&", "\"", "'", "</Pozycja>", "<Pozycja>", "<Naglowek>", "</Naglowek>",
                                         "1,2.3", "-", "9999999999999999999999", "2019-02-30", "31.13.2019", "\xc4\x85",
                                         "\xff\xfe", "<![CDATA[x]]>", "&amp;", "&nieznana;", "<!-- -->", "\0", "e308"};
    const int ile = 1 + int(los.bounded(3));
    for (int k = 0; k < ile && !b.isEmpty(); ++k) {
        const int p = int(los.bounded(b.size()));
        switch (los.bounded(6)) {
        case 0:   // delete a piece
            b.remove(p, 1 + int(los.bounded(qMin<qsizetype>(40, b.size() - p))));
            break;
        case 1:   // insert a piece of trouble
            b.insert(p, wstawki[los.bounded(int(std::size(wstawki)))]);
            break;
        case 2:   // duplicate a piece
            b.insert(p, b.mid(int(los.bounded(b.size())), 1 + int(los.bounded(60))));
            break;
        case 3:   // truncate
            b.truncate(p);
            break;
        case 4:   // one byte changed
            b[p] = char(los.bounded(256));
            break;
        default: {   // a digit replaced by another value form
            const int d = int(b.indexOf(QByteArray::number(int(los.bounded(10))), p));
            if (d >= 0)
                b.replace(d, 1, wstawki[9 + los.bounded(4)]);
        }
        }
    }
    return b;
}

TEST_F(FuzzTest, ZmutowanePaczki)
{
    const QByteArray podpisy =
        "<SprawozdaniaRozwiniecie><R Sprawozdanie=\"#D1\"><STAMP>s</STAMP><DATAZAK>2020-01-20</DATAZAK><P>1</P></R>"
        "</SprawozdaniaRozwiniecie>\n<Podpisy><ds:Signature><ds:SignedInfo><ds:Reference URI=\"#W1\"/></ds:SignedInfo>"
        "<xades:SigningTime>2019-02-20T10:11:12Z</xades:SigningTime></ds:Signature>"
        "<SignatureRozwiniecie><Podpisujacy>J</Podpisujacy><Rola>K</Rola></SignatureRozwiniecie></Podpisy>\n";
    const QList<QByteArray> wzorce = {paczka(), paczka(paczkaRaporty(), podpisy, "12345678901234")};
    const bool serwer = baza().isServer();
    const int ile = serwer ? 1500 : 3000;
    const QStringList tabele = {"BUF_JBSPRAWOZD", "BUF_JBD2", "BUF_JBW2", "BUF_JBOBS", "BUF_JBSPRAWOZDXML",
                                "BUF_JBSPRAWOZDEPODPIS", "BUF_JBSPRAWOZDPARAMS"};
    QRandomGenerator los(20191231);
    QElapsedTimer czas;
    czas.start();
    int przeczytane = 0, odrzucone = 0;
    for (int i = 0; i < ile; ++i) {
        const int bufId = 1000 + i;
        const QByteArray tresc = zmutuj(wzorce.at(i % wzorce.size()), los);
        const QString plik = zapisz(QStringLiteral("fuzz.xml"), tresc);
        TdtmImport czytnik(baza(), baza(), bufId);
        QElapsedTimer jeden;
        jeden.start();
        const bool ok = czytnik.WczytajPaczke(plik);
        ASSERT_LT(jeden.elapsed(), 5000) << "paczka " << i;
        if (ok) {
            ++przeczytane;
            continue;
        }
        ++odrzucone;
        ASSERT_TRUE(czytnik.Blad().contains(QStringLiteral("fuzz.xml"))) << i << ": " << czytnik.Blad().toStdString();
        for (const QString &t : tabele)
            ASSERT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BUF_ID=?").arg(t), {bufId}), 0)
                << "paczka " << i << " zostawiła wiersze w " << t.toStdString() << ": " << czytnik.Blad().toStdString();
    }
    EXPECT_GT(przeczytane, 0);
    EXPECT_GT(odrzucone, 0);
    EXPECT_LT(czas.elapsed(), 240000);
}

// The same for the reader of the older layout, from a package of two units.
TEST_F(FuzzTest, ZmutowanePaczkiStarszegoUkladu)
{
    const QList<QByteArray> wzorce = {paczkaStara(), paczkaStara(jednostkaStara("111111111", "11") + jednostkaStara("222222222", "12"))};
    const int ile = baza().isServer() ? 1000 : 2000;
    const QStringList tabele = {"BUF_JBSPRAWOZD", "BUF_JBD2", "BUF_JBW2", "BUF_JBOBS"};
    QRandomGenerator los(20200131);
    QElapsedTimer czas;
    czas.start();
    int przeczytane = 0, odrzucone = 0;
    for (int i = 0; i < ile; ++i) {
        const int bufId = 5000 + i;
        const QString plik = zapisz(QStringLiteral("fuzz_stary.xml"), zmutuj(wzorce.at(i % wzorce.size()), los));
        TdtmUnArchXJB czytnik(baza(), bufId);
        QElapsedTimer jeden;
        jeden.start();
        const bool ok = czytnik.WczytajPlikXml(plik);
        ASSERT_LT(jeden.elapsed(), 5000) << "paczka " << i;
        if (ok) {
            ++przeczytane;
            // Every row read belongs to a header and a unit of this package.
            for (const QString &t : {QStringLiteral("BUF_JBD2"), QStringLiteral("BUF_JBW2")})
                ASSERT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM %1 R WHERE R.BUF_ID=? AND NOT EXISTS (SELECT 1 FROM BUF_JBSPRAWOZD S "
                                                "JOIN BUF_JBOBS O ON O.ID_JB=S.ID_JB AND O.BUF_ID=S.BUF_ID "
                                                "WHERE S.IDSPRAW=R.IDSPRAW AND S.BUF_ID=R.BUF_ID AND S.ID_JB=R.ID_JB)").arg(t),
                                 {bufId}),
                          0)
                    << "paczka " << i;
            continue;
        }
        ++odrzucone;
        ASSERT_TRUE(czytnik.Blad().contains(QStringLiteral("fuzz_stary.xml"))) << i << ": " << czytnik.Blad().toStdString();
        for (const QString &t : tabele)
            ASSERT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BUF_ID=?").arg(t), {bufId}), 0)
                << "paczka " << i << " zostawiła wiersze w " << t.toStdString() << ": " << czytnik.Blad().toStdString();
    }
    EXPECT_GT(przeczytane, 0);
    EXPECT_GT(odrzucone, 0);
    EXPECT_LT(czas.elapsed(), 240000);
}

} // namespace
