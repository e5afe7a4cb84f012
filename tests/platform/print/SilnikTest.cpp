// Laying templates out: page breaks with page headers, repeated table
// headers and footers, page numbers, master and detail rows, conditions,
// the number formats, and numbers sized to fit their boxes and painted
// uncut.
#include "platform/print/BladSzablonu.h"
#include "platform/print/CzytnikSzablonu.h"
#include "platform/print/RysowanieWydruku.h"
#include "platform/print/SilnikWydruku.h"
#include "support/Pomiar.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace druk;

namespace {

// Texts of one printed page, top to bottom.
QStringList teksty(const StronaWydruku &s)
{
    QStringList t;
    for (const ElementWydruku &e : s.elementy)
        if (e.rodzaj == ElementWydruku::Rodzaj::Tekst)
            t << e.tekst;
    return t;
}

ZbiorDanych wiersze(int ile)
{
    ZbiorDanych z({QStringLiteral("NR"), QStringLiteral("KWOTA")});
    for (int i = 1; i <= ile; ++i)
        z.dodajWiersz({i, i * 1000.5});
    return z;
}

// A portrait page with 10 mm margins: 277 mm of height, of it 10 for the
// page header, 8 for the table header and 9 for the footer: 250 mm, 50 rows
// of 5 mm.
const char *Lista =
    "szablon marginesy=10,10,10,10\n"
    "strona\n"
    "pasmo naglowek_strony wysokosc=10\n"
    " tekst w=100 h=5 | Nagłówek strony\n"
    "pasmo tytul wysokosc=20\n"
    " tekst w=100 h=5 | Tytuł\n"
    "pasmo naglowek_tabeli wysokosc=8 powtarzaj\n"
    " tekst w=100 h=5 | Kolumny\n"
    "pasmo dane zbior=lista wysokosc=5\n"
    " tekst w=20 h=5 | [lista.NR]\n"
    " tekst x=20 w=40 h=5 format=kwota | [lista.KWOTA]\n"
    "pasmo podsumowanie wysokosc=10\n"
    " tekst w=100 h=5 format=kwota | Razem [SUMA(lista.KWOTA)]\n"
    "pasmo stopka_strony wysokosc=9\n"
    " tekst w=100 h=5 | Strona [STRONA] z [STRON]\n";

PrzygotowanyWydruk uloz(const char *szablon, ZbiorDanych z)
{
    SilnikWydruku s;
    s.ustawSzablon(CzytnikSzablonu::czytajTekst(QString::fromUtf8(szablon)));
    s.ustawZbior(QStringLiteral("lista"), std::move(z));
    return s.przygotuj();
}

} // namespace

TEST(Silnik, RowsRunOverPagesWithHeadersFootersAndPageNumbers)
{
    // First page: 250 - 20 (title) = 230 mm: 46 rows; then 50 per page. The
    // summary needs 10 mm; on a page of its own it gets no table header.
    const struct {
        int wierszy;
        int stron;
        int kolumnyNaOstatniej;
    } przypadki[] = {{0, 1, 1}, {44, 1, 1}, {45, 2, 0}, {46, 2, 0}, {94, 2, 1}, {96, 3, 0}};
    for (const auto &p : przypadki) {
        const PrzygotowanyWydruk w = uloz(Lista, wiersze(p.wierszy));
        ASSERT_EQ(w.strony.size(), p.stron) << p.wierszy;
        for (int i = 0; i < w.strony.size(); ++i) {
            const QStringList t = teksty(w.strony[i]);
            EXPECT_EQ(t.first(), "Nagłówek strony");
            EXPECT_EQ(t.count(QStringLiteral("Kolumny")), i + 1 < w.strony.size() ? 1 : p.kolumnyNaOstatniej)
                << p.wierszy << " rows, page " << i;
            EXPECT_EQ(t.last(), QStringLiteral("Strona %1 z %2").arg(i + 1).arg(p.stron));
            EXPECT_EQ(t.count(QStringLiteral("Tytuł")), i == 0 ? 1 : 0);
        }
    }
    // 44 rows leave exactly the summary's 10 mm on the first page.
    const QStringList t = teksty(uloz(Lista, wiersze(44)).strony[0]);
    EXPECT_TRUE(t.contains(QStringLiteral("Razem 990 495,00")));
}

TEST(Silnik, TheFooterSitsAtTheBottomAndRowsFollowEachOther)
{
    const PrzygotowanyWydruk w = uloz(Lista, wiersze(2));
    const auto &el = w.strony[0].elementy;
    const auto znajdz = [&](const QString &t) {
        for (const ElementWydruku &e : el)
            if (e.tekst == t)
                return e.prostokat;
        return QRectF();
    };
    EXPECT_DOUBLE_EQ(znajdz(QStringLiteral("1")).top(), 10 + 10 + 20 + 8);
    EXPECT_DOUBLE_EQ(znajdz(QStringLiteral("2")).top(), 10 + 10 + 20 + 8 + 5);
    EXPECT_DOUBLE_EQ(znajdz(QStringLiteral("Strona 1 z 1")).top(), 297 - 10 - 9);
    EXPECT_DOUBLE_EQ(znajdz(QStringLiteral("1")).left(), 10);
}

TEST(Silnik, DetailRowsFollowTheirMasterRow)
{
    SilnikWydruku s;
    s.ustawSzablon(CzytnikSzablonu::czytajTekst(QStringLiteral(
        "strona\n"
        "pasmo dane zbior=sumy wysokosc=5\n tekst w=50 h=5 | R [sumy.DZIAL]/[sumy.ROZDZIAL]\n"
        "pasmo dane zbior=pozycje master=sumy klucz=DZIAL,ROZDZIAL wysokosc=5\n tekst w=50 h=5 | P [pozycje.PAR]\n")));
    ZbiorDanych sumy({QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL")});
    sumy.dodajWiersz({QStringLiteral("801"), QStringLiteral("80101")});
    sumy.dodajWiersz({QStringLiteral("801"), QStringLiteral("80104")});
    ZbiorDanych poz({QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("PAR")});
    poz.dodajWiersz({QStringLiteral("801"), QStringLiteral("80104"), QStringLiteral("401")});
    poz.dodajWiersz({QStringLiteral("801"), QStringLiteral("80101"), QStringLiteral("421")});
    poz.dodajWiersz({QStringLiteral("801"), QStringLiteral("80101"), QStringLiteral("430")});
    poz.dodajWiersz({QStringLiteral("852"), QStringLiteral("80101"), QStringLiteral("999")});
    s.ustawZbior(QStringLiteral("sumy"), sumy);
    s.ustawZbior(QStringLiteral("pozycje"), poz);
    EXPECT_EQ(teksty(s.przygotuj().strony[0]),
              (QStringList{"R 801/80101", "P 421", "P 430", "R 801/80104", "P 401"}));
}

// Detail rows by their key: keys of several columns whose texts joined would
// be alike stay apart, rows keep their order, a band condition reading the
// detail set is tested on each row, one reading only the master skips the
// master's rows, and a detail band of the current record prints it alone.
TEST(Silnik, DetailRowsAreFoundByTheWholeKeyAndTheirConditions)
{
    ZbiorDanych sumy({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("POKAZ")});
    sumy.dodajWiersz({QStringLiteral("1"), QStringLiteral("23"), true});
    sumy.dodajWiersz({QStringLiteral("12"), QStringLiteral("3"), true});
    sumy.dodajWiersz({QStringLiteral("1:2"), QString(), false});
    sumy.dodajWiersz({QStringLiteral("1"), QStringLiteral("23"), false});
    ZbiorDanych poz({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("N")});
    poz.dodajWiersz({QStringLiteral("12"), QStringLiteral("3"), 1});
    poz.dodajWiersz({QStringLiteral("1"), QStringLiteral("23"), 2});
    poz.dodajWiersz({QStringLiteral("1:2"), QString(), 3});
    poz.dodajWiersz({QStringLiteral("1"), QStringLiteral("23"), -4});
    poz.dodajWiersz({QStringLiteral("12"), QStringLiteral("3"), 5});
    poz.ustawBiezacy(4);
    const struct {
        const char *pasmo;    // the detail band's attributes
        QStringList teksty;   // the printed texts
    } przypadki[] = {
        {"klucz=A,B", {"S 1/23", "P 2", "P -4", "S 12/3", "P 1", "P 5", "S 1:2/", "P 3", "S 1/23", "P 2", "P -4"}},
        {"klucz=A,B jesli=sumy.POKAZ", {"S 1/23", "P 2", "P -4", "S 12/3", "P 1", "P 5", "S 1:2/", "S 1/23"}},
        {"klucz=A,B jesli=\"pozycje.N > 0\"", {"S 1/23", "P 2", "S 12/3", "P 1", "P 5", "S 1:2/", "P 3", "S 1/23", "P 2"}},
        {"klucz=A jesli=\"sumy.POKAZ and pozycje.N <> 1\"", {"S 1/23", "P 2", "P -4", "S 12/3", "P 5", "S 1:2/", "S 1/23"}},
        {"klucz=A,B biezacy", {"S 1/23", "S 12/3", "P 5", "S 1:2/", "S 1/23"}},
    };
    for (const auto &p : przypadki) {
        SilnikWydruku s;
        s.ustawSzablon(CzytnikSzablonu::czytajTekst(
            QStringLiteral("strona\npasmo dane zbior=sumy wysokosc=5\n tekst w=50 h=5 | S [sumy.A]/[sumy.B]\n"
                           "pasmo dane zbior=pozycje master=sumy %1 wysokosc=5\n tekst w=50 h=5 | P [pozycje.N]\n")
                .arg(QLatin1String(p.pasmo))));
        s.ustawZbior(QStringLiteral("sumy"), sumy);
        s.ustawZbior(QStringLiteral("pozycje"), poz);
        EXPECT_EQ(teksty(s.przygotuj().strony[0]), p.teksty) << p.pasmo;
    }
}

// The layout tells its progress in data rows of about the rows of its data
// bands' sets, growing, at the end all of them; an answer false stops it
// with the silent abort.
TEST(Silnik, TheLayoutTellsItsProgressAndStopsWhenAsked)
{
    SilnikWydruku s;
    s.ustawSzablon(CzytnikSzablonu::czytajTekst(QString::fromUtf8(Lista)));
    s.ustawZbior(QStringLiteral("lista"), wiersze(1000));
    QList<std::pair<qint64, qint64>> kroki;
    s.ustawPostep([&](qint64 zrobione, qint64 wszystkie) {
        kroki << std::pair{zrobione, wszystkie};
        return true;
    });
    const PrzygotowanyWydruk w = s.przygotuj();
    EXPECT_EQ(w.strony.size(), 21);
    ASSERT_GE(kroki.size(), 10);
    for (int i = 1; i < kroki.size(); ++i) {
        EXPECT_GT(kroki.at(i).first, kroki.at(i - 1).first);
        EXPECT_EQ(kroki.at(i).second, 1000);
    }
    EXPECT_EQ(kroki.last(), (std::pair<qint64, qint64>{1000, 1000}));

    int po = 0;
    s.ustawPostep([&](qint64 zrobione, qint64) {
        ++po;
        return zrobione < 300;
    });
    EXPECT_THROW(s.przygotuj(), EAbort);
    EXPECT_EQ(po, 5) << "the layout went on after it was stopped";
}

// 300 master rows over 200,000 detail rows, three of them expanded: the
// detail rows are grouped by their key once, not looked through for each
// master row.
TEST(Silnik, DetailRowsOfManyMastersAreLaidOutInLinearTime)
{
    ZbiorDanych sumy({QStringLiteral("IDPOZ"), QStringLiteral("ROZWIN")});
    for (int i = 1; i <= 300; ++i)
        sumy.dodajWiersz({i, i % 100 == 0});
    ZbiorDanych jedn({QStringLiteral("IDPOZ"), QStringLiteral("KWOTA")});
    for (int r = 0; r < 200000; ++r)
        jedn.dodajWiersz({r % 300 + 1, r / 100.0});
    SilnikWydruku s;
    s.ustawSzablon(CzytnikSzablonu::czytajTekst(QStringLiteral(
        "strona\npasmo dane zbior=sumy wysokosc=5\n tekst w=50 h=5 | [sumy.IDPOZ]\n"
        "pasmo dane zbior=jedn master=sumy klucz=IDPOZ jesli=sumy.ROZWIN wysokosc=5\n tekst w=50 h=5 format=kwota | [jedn.KWOTA]\n")));
    s.ustawZbior(QStringLiteral("sumy"), sumy);
    s.ustawZbior(QStringLiteral("jedn"), jedn);
    QElapsedTimer t;
    t.start();
    const PrzygotowanyWydruk w = s.przygotuj();
    testing_support::czasPonizej("300 master rows over 200,000 detail rows laid out", t.elapsed(), 3000);
    int teksty = 0;
    for (const StronaWydruku &st : w.strony)
        teksty += int(st.elementy.size());
    EXPECT_EQ(teksty, 300 + 3 * 667 - 1);
}

TEST(Silnik, ConditionsPagesAndTheCurrentRecord)
{
    SilnikWydruku s;
    s.ustawSzablon(CzytnikSzablonu::czytajTekst(QStringLiteral(
        "strona\n"
        "pasmo tytul wysokosc=5\n tekst w=50 h=5 jesli=SKRESL | skreślone\n tekst w=50 h=5 | zawsze\n"
        "pasmo tytul wysokosc=5 jesli=\"not SKRESL\"\n tekst w=50 h=5 | bez skreśleń\n"
        "pasmo dane zbior=lista biezacy wysokosc=5\n tekst w=50 h=5 | [lista.NR]\n"
        "strona jesli=\"DRUGA = 'T'\"\n"
        "pasmo tytul\n tekst w=50 h=5 | druga\n"
        "strona\n"
        "pasmo tytul\n tekst w=50 h=5 | trzecia\n")));
    ZbiorDanych z = wiersze(3);
    z.ustawBiezacy(1);
    s.ustawZbior(QStringLiteral("lista"), z);
    bool skresl = false;
    s.ustawObslugeZmiennych([&](const QString &n, QVariant &w) {
        if (n == QLatin1String("SKRESL")) { w = skresl; return true; }
        if (n == QLatin1String("DRUGA")) { w = QStringLiteral("N"); return true; }
        return false;
    });
    PrzygotowanyWydruk w = s.przygotuj();
    ASSERT_EQ(w.strony.size(), 2);
    EXPECT_EQ(teksty(w.strony[0]), (QStringList{"zawsze", "bez skreśleń", "2"}));
    skresl = true;
    s.szablon().ustawWidocznoscStrony(2, false);
    w = s.przygotuj();
    ASSERT_EQ(w.strony.size(), 1);
    EXPECT_EQ(teksty(w.strony[0]), (QStringList{"skreślone", "zawsze", "2"}));
}

TEST(Silnik, WithoutPageBreaksEverythingIsOnOnePage)
{
    SilnikWydruku s;
    s.ustawSzablon(CzytnikSzablonu::czytajTekst(QString::fromUtf8(Lista)));
    s.ustawZbior(QStringLiteral("lista"), wiersze(200));
    s.ustawBezPodzialuStron(true);
    const PrzygotowanyWydruk w = s.przygotuj();
    ASSERT_EQ(w.strony.size(), 1);
    const QStringList t = teksty(w.strony[0]);
    EXPECT_EQ(t.count(QStringLiteral("Kolumny")), 1);
    EXPECT_FALSE(t.contains(QStringLiteral("Nagłówek strony")));
    EXPECT_EQ(t.size(), 1 + 1 + 400 + 1);
}

TEST(Silnik, MissingDataSetsAndFieldsAreTemplateFaults)
{
    SilnikWydruku s;
    s.ustawSzablon(CzytnikSzablonu::czytajTekst(QString::fromUtf8(Lista)));
    EXPECT_THROW(s.przygotuj(), EBladSzablonu);
    s.ustawSzablon(CzytnikSzablonu::czytajTekst(QStringLiteral("strona\npasmo tytul\n tekst | [lista.BRAK]\n")));
    s.ustawZbior(QStringLiteral("lista"), wiersze(1));
    EXPECT_THROW(s.przygotuj(), EBladSzablonu);
}

TEST(Silnik, NumberFormats)
{
    const struct {
        double v;
        int miejsc;
        const char *tekst;
    } przypadki[] = {
        {0, 2, "0,00"},
        {1234567.891, 2, "1 234 567,89"},
        {-1234.5, 2, "-1 234,50"},
        {-0.004, 2, "0,00"},       // no "-0,00"
        {999.999, 2, "1 000,00"},
        {100000000000.0, 2, "100 000 000 000,00"},
        {1234.5, 0, "1 235"},
        {12, 0, "12"},
    };
    for (const auto &p : przypadki)
        EXPECT_EQ(formatujLiczbe(p.v, p.miejsc), QString::fromUtf8(p.tekst)) << p.v;
}

// A number wider than its box is laid out whole in the largest smaller font
// (by tenths of a point) at which it fits the room the painting gives it; one
// that fits, and any text that is not a number, keeps the template's font.
TEST(Silnik, ANumberTooWideForItsBoxIsLaidOutWholeInASmallerFont)
{
    const struct {
        const char *obiekt;
        double wartosc;
        const char *tekst;
        bool liczba;
        bool mniejszy;
    } przypadki[] = {
        {"w=30 h=5 format=kwota wyrownanie=prawo", 1234.5, "1 234,50", true, false},
        {"w=20 h=5 format=kwota wyrownanie=prawo", -99999999999.99, "-99 999 999 999,99", true, true},
        {"w=20 h=5 format=kwota wyrownanie=prawo pogrubiony", 99999999999.99, "99 999 999 999,99", true, true},
        {"w=20 h=5 format=kwota wyrownanie=srodek", -99999999999.99, "-99 999 999 999,99", true, true},
        {"w=12 h=5 format=kwota0", 99999999999.99, "100 000 000 000", true, true},
        {"w=10 h=5 format=procent", 123456.789, "123 456,79", true, true},
        // Too low for its line: made smaller too.
        {"w=40 h=1.5 format=kwota", 1.5, "1,50", true, true},
        {"w=30 h=5 format=kwota | Razem: ", -99999999999.99, "Razem: -99 999 999 999,99", true, true},
        // Not a number: as the template says, even when too wide.
        {"w=10 h=5", -99999999999.99, "-99999999999,99", false, false},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.obiekt);
        QString obiekt = QString::fromUtf8(p.obiekt);
        if (!obiekt.contains(QLatin1Char('|')))
            obiekt += QStringLiteral(" | ");
        ZbiorDanych z({QStringLiteral("KWOTA")});
        z.dodajWiersz({p.wartosc});
        SilnikWydruku silnik;
        silnik.ustawSzablon(CzytnikSzablonu::czytajTekst(
            QStringLiteral("szablon rozmiar=8\nstrona\npasmo dane zbior=lista wysokosc=5\n tekst x=0 %1[lista.KWOTA]\n").arg(obiekt)));
        silnik.ustawZbior(QStringLiteral("lista"), z);
        const PrzygotowanyWydruk w = silnik.przygotuj();
        ASSERT_EQ(w.strony.size(), 1);
        ASSERT_EQ(w.strony[0].elementy.size(), 1);
        const ElementWydruku &e = w.strony[0].elementy[0];
        EXPECT_EQ(e.tekst, QString::fromUtf8(p.tekst));
        EXPECT_EQ(e.liczba, p.liczba);
        if (!p.mniejszy) {
            EXPECT_EQ(e.rozmiar, 8);
            continue;
        }
        EXPECT_LT(e.rozmiar, 8);
        const QRectF miejsce = RysowanieWydruku::miejsceNaTekst(e);
        EXPECT_TRUE(miejsce.adjusted(-0.01, -0.01, 0.01, 0.01).contains(RysowanieWydruku::obszarTekstu(e)))
            << e.rozmiar << " pt: " << RysowanieWydruku::obszarTekstu(e).width() << " mm in " << miejsce.width();
        // Not much smaller than it needs.
        ElementWydruku wiekszy = e;
        wiekszy.rozmiar = e.rozmiar + 0.5;
        EXPECT_FALSE(miejsce.adjusted(-0.01, -0.01, 0.01, 0.01).contains(RysowanieWydruku::obszarTekstu(wiekszy))) << e.rozmiar;
        EXPECT_EQ(RysowanieWydruku::rozmiarMieszczacy(e), e.rozmiar);
    }
}

// A number that would be too small to read on one line of its box (below
// 5 pt) takes two lines of it, broken after the space between two digit
// groups that gives it the largest size, as a hand fills a narrow box; its
// text stays whole. Where two lines give it no more (a box too low for
// them), or one line reads well, it keeps one line.
TEST(Silnik, ANumberTooSmallToReadOnOneLineTakesTwoLinesOfItsBox)
{
    const struct {
        const char *obiekt;
        double rozmiar;   // the object's own size
        double wartosc;
        bool dwieLinie;
        bool czytelna;   // laid out at 5 pt or more
    } przypadki[] = {
        {"w=13.94 h=5.5 format=kwota wyrownanie=prawo", 5, -99999999999.99, true, true},
        {"w=13.94 h=5.5 format=kwota wyrownanie=prawo pogrubiony", 5, 1234567890.12, true, true},
        {"w=16 h=5.5 format=kwota wyrownanie=prawo", 7, 1234567890.12, true, true},
        {"w=14 h=8 format=kwota wyrownanie=srodek", 8, -99999999999.99, true, true},
        // One line reads well: kept.
        {"w=17.25 h=6 format=kwota0 wyrownanie=srodek", 5.5, 99999999999.99, false, true},
        {"w=30 h=5.5 format=kwota wyrownanie=prawo", 5, -99999999999.99, false, true},
        // Too low for two lines: the best it can on one.
        {"w=13.94 h=2 format=kwota wyrownanie=prawo", 5, -99999999999.99, false, false},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.obiekt);
        ZbiorDanych z({QStringLiteral("KWOTA")});
        z.dodajWiersz({p.wartosc});
        SilnikWydruku silnik;
        silnik.ustawSzablon(CzytnikSzablonu::czytajTekst(
            QStringLiteral("szablon rozmiar=8\nstrona\npasmo dane zbior=lista wysokosc=8\n tekst x=0 %1 rozmiar=%2 | [lista.KWOTA]\n")
                .arg(QString::fromUtf8(p.obiekt))
                .arg(p.rozmiar)));
        silnik.ustawZbior(QStringLiteral("lista"), z);
        const PrzygotowanyWydruk w = silnik.przygotuj();
        ASSERT_EQ(w.strony.size(), 1);
        ASSERT_EQ(w.strony[0].elementy.size(), 1);
        const ElementWydruku &e = w.strony[0].elementy[0];
        const bool zGroszami = !QString::fromUtf8(p.obiekt).contains(QLatin1String("kwota0"));
        EXPECT_EQ(e.tekst, formatujLiczbe(p.wartosc, zGroszami ? 2 : 0));
        EXPECT_EQ(e.drugaLinia > 0, p.dwieLinie) << e.rozmiar << " pt";
        EXPECT_EQ(e.rozmiar >= RysowanieWydruku::NajmniejszyCzytelny, p.czytelna) << e.rozmiar << " pt";
        const QRectF miejsce = RysowanieWydruku::miejsceNaTekst(e).adjusted(-0.01, -0.01, 0.01, 0.01);
        EXPECT_TRUE(miejsce.contains(RysowanieWydruku::obszarTekstu(e))) << e.rozmiar << " pt";
        // Not much smaller than it needs (on one line or on two).
        if (e.rozmiar < p.rozmiar) {
            ElementWydruku wiekszy = e;
            wiekszy.rozmiar = e.rozmiar + 0.5;
            EXPECT_FALSE(miejsce.contains(RysowanieWydruku::obszarTekstu(wiekszy))) << e.rozmiar;
        }
        if (e.drugaLinia <= 0)
            continue;
        // Broken between two digit groups.
        EXPECT_TRUE(e.tekst.at(e.drugaLinia - 1).isSpace() && e.tekst.at(e.drugaLinia - 2).isDigit()
                    && e.tekst.at(e.drugaLinia).isDigit());
        const QStringList linie = RysowanieWydruku::tekstRysowany(e).split(QLatin1Char('\n'));
        ASSERT_EQ(linie.size(), 2);
        EXPECT_EQ(QString(linie.at(0) + QLatin1Char(' ') + linie.at(1)), e.tekst);
    }
}

// A number is painted whole even where a device lays it out wider than its
// box (a screen's fonts round to its pixels); any other text is cut at the
// box's edge.
TEST(Silnik, ANumberIsPaintedUncutOnAnyDevice)
{
    for (const bool liczba : {true, false}) {
        ElementWydruku e;
        e.prostokat = QRectF(50, 10, 20, 5);
        e.tekst = QStringLiteral("-99 999 999 999,99");
        e.czcionka = QStringLiteral("DejaVu Sans");
        e.wyrownanie = Qt::AlignRight | Qt::AlignVCenter;
        e.liczba = liczba;
        PrzygotowanyWydruk w;
        w.strony.push_back({{e}});
        QImage obraz(int(120 * 72 / 25.4), int(30 * 72 / 25.4), QImage::Format_RGB32);
        obraz.setDotsPerMeterX(int(72 / 0.0254 + 0.5));
        obraz.setDotsPerMeterY(int(72 / 0.0254 + 0.5));
        obraz.fill(Qt::white);
        {
            QPainter p(&obraz);
            RysowanieWydruku::rysujStrone(p, w, 0);
        }
        int lewy = obraz.width();
        for (int y = 0; y < obraz.height(); ++y)
            for (int x = 0; x < obraz.width(); ++x)
                if (qGray(obraz.pixel(x, y)) < 250)
                    lewy = std::min(lewy, x);
        // The text is some 28 mm at 8 pt: its ink runs out of the room's left edge only when not cut.
        const double lewyMm = lewy * 25.4 / 72;
        if (liczba)
            EXPECT_LT(lewyMm, 48) << lewyMm;
        else
            EXPECT_GE(lewyMm, 50) << lewyMm;
    }
}

