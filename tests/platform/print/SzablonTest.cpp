// Reading the template text: what each line sets, and the faults named with
// their line.
#include "platform/print/BladSzablonu.h"
#include "platform/print/CzytnikSzablonu.h"
#include "platform/print/Wyrazenie.h"
#include "support/Potok.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using druk::CzytnikSzablonu;
using druk::ObiektSzablonu;
using druk::PasmoSzablonu;

// One template sets attributes on each level. A band belongs to the page opened last and an object
// to the band opened last, so the order of the lines alone builds the tree checked below.
TEST(Szablon, ReadsPaperPagesBandsAndObjects)
{
    // Inside a quoted value a doubled quote stands for one quote and does not end the value: "Rb
    // ""X""" is read as Rb "X".
    const druk::Szablon s = CzytnikSzablonu::czytajTekst(QStringLiteral(
        "# komentarz\n"
        "szablon tytul=\"Rb \"\"X\"\"\" orientacja=pozioma marginesy=5,6,7,8 czcionka=\"DejaVu Serif\" rozmiar=9\n"
        "strona nazwa=Pierwsza jesli=\"a = 1\"\n"
        "pasmo naglowek_tabeli wysokosc=12.5 powtarzaj\n"
        "  tekst nazwa=Kol1 x=1 y=2 w=30 h=4 ramka=LD wyrownanie=prawo format=kwota rozmiar=6 pogrubiony zawijaj | Plan [a] | b\n"
        "pasmo dane zbior=frSumW wysokosc=4\n"
        "pasmo dane zbior=frW master=frSumW klucz=DZIAL,ROZDZIAL biezacy\n"
        "  linia x=0 y=1 w=10 h=0 grubosc=0.5 jesli=SKRESLAJ\n"
        "strona\n"));
    EXPECT_EQ(s.tytul, "Rb \"X\"");
    EXPECT_EQ(s.orientacja, QPageLayout::Landscape);
    // No paper size is given in the text; 297 is the long side of A4, which becomes the width
    // because the page is landscape.
    EXPECT_EQ(s.szerokoscPapieru(), 297.0);
    EXPECT_EQ(s.marginesLewy, 5.0);
    EXPECT_EQ(s.marginesDolny, 8.0);
    EXPECT_EQ(s.czcionka, "DejaVu Serif");
    // The last page has no bands at all and still counts as a page.
    ASSERT_EQ(s.strony.size(), 2);
    EXPECT_EQ(s.strony[0].warunek, "a = 1");
    ASSERT_EQ(s.strony[0].pasma.size(), 3);
    const PasmoSzablonu &n = s.strony[0].pasma[0];
    EXPECT_EQ(n.rodzaj, PasmoSzablonu::Rodzaj::NaglowekTabeli);
    EXPECT_TRUE(n.powtarzaj);
    EXPECT_EQ(n.wysokosc, 12.5);
    const ObiektSzablonu &o = n.obiekty.at(0);
    EXPECT_EQ(o.nazwa, "Kol1");
    EXPECT_EQ(o.tekst, "Plan [a] | b");   // the first "|" starts the content; the rest is text
    // The letters of ramka are flags joined with OR: L gives Lewa and D gives Dol.
    EXPECT_EQ(o.ramka, unsigned(ObiektSzablonu::Lewa | ObiektSzablonu::Dol));
    EXPECT_EQ(o.format, ObiektSzablonu::Format::Kwota);
    // Tested as a bit, since the value may hold a vertical alignment as well.
    EXPECT_TRUE(o.wyrownanie & Qt::AlignRight);
    EXPECT_TRUE(o.pogrubiony && o.zawijaj);
    // Index 2, because the frSumW band between the header and this one is a band of its own,
    // though it has no objects.
    const PasmoSzablonu &d = s.strony[0].pasma[2];
    EXPECT_EQ(d.master, "frSumW");
    EXPECT_EQ(d.klucz, (QStringList{"DZIAL", "ROZDZIAL"}));
    EXPECT_TRUE(d.biezacyRekord);
    EXPECT_EQ(d.obiekty.at(0).rodzaj, ObiektSzablonu::Rodzaj::Linia);
    EXPECT_EQ(d.obiekty.at(0).warunek, "SKRESLAJ");
    // Object names are found whatever their letter case: Kol1 answers to kol1.
    EXPECT_NE(s.znajdzObiekt(QStringLiteral("kol1")), nullptr);
    EXPECT_EQ(s.znajdzObiekt(QStringLiteral("Kol2")), nullptr);
}

// Each text has one fault, and the message must hold both the number of its line, counted from 1,
// and the name the caller gave for the text.
TEST(Szablon, FaultsNameTheLine)
{
    const struct {
        const char *tekst;
        const char *wiersz;
    } przypadki[] = {
        {"strona\npasmo stopka\n", "wiersz 2"},
        {"strona\npasmo dane wysokosc=4\n", "wiersz 2"},                       // a data band without its data set
        {"strona\npasmo dane zbior=a master=b\n", "wiersz 2"},                 // a detail without its key
        {"pasmo tytul\n", "wiersz 1"},                                         // a band before any page
        {"strona\ntekst x=1 | a\n", "wiersz 2"},                               // an object outside a band
        {"strona\npasmo tytul\n tekst x=a | a\n", "wiersz 3"},                 // not a number
        {"strona\npasmo tytul\n tekst format=waluta | a\n", "wiersz 3"},
        {"szablon orientacja=skosna\nstrona\n", "wiersz 1"},
        {"szablon tytul=\"bez konca\nstrona\n", "wiersz 1"},
        {"strona\nobrazek\n", "wiersz 2"},
        {"strona jesli=\"(a\"\n", "wiersz 1"},                                // expressions are read with the file
        {"strona\npasmo tytul jesli=\"1 +\"\n", "wiersz 2"},
        {"strona\npasmo tytul\n tekst | Plan [a\n", "wiersz 3"},
        {"strona\npasmo tytul\n tekst jesli=\"a b\" | x\n", "wiersz 3"},
        {"strona\npasmo tytul\n tekst | [a] i [1 $ 2]\n", "wiersz 3"},
    };
    for (const auto &p : przypadki) {
        try {
            // The template comes from memory; x.frf is only the name the message has to repeat.
            CzytnikSzablonu::czytajTekst(QString::fromUtf8(p.tekst), QStringLiteral("x.frf"));
            // Reached only when the reader accepted a faulty text; the text is printed to tell
            // which row it was.
            ADD_FAILURE() << p.tekst;
        } catch (const EBladSzablonu &e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(p.wiersz))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QLatin1String("x.frf")));
        }
    }
    // A text with nothing but a comment has no page, which is a fault too; a file that does not
    // exist ends in the same exception type.
    EXPECT_THROW(CzytnikSzablonu::czytajTekst(QStringLiteral("# nic\n")), EBladSzablonu);
    EXPECT_THROW(CzytnikSzablonu::czytajPlik(QStringLiteral("/nie/ma/takiego.frf")), EBladSzablonu);
}

// A template of the shared folder is read by every workstation: an
// expression nested or chained without end must be a fault of its line, not
// a stack overflow of the program.
TEST(Szablon, ExpressionsTooDeepAreFaultsOfTheirFileAndLine)
{
    // Has to stay above both the nesting limit and the limit of operations, or the rows below
    // would be read without a fault.
    const int n = 10000;
    // The first four rows grow in depth, the last two stay on one level and grow in length, 10,000
    // operators in a row, so each kind meets its own limit. The IIF row never closes its
    // parentheses: the depth must be refused before the missing ends are noticed.
    const struct {
        QString wyrazenie;
        const char *powod;
    } przypadki[] = {
        {QString(n, QLatin1Char('(')) + QStringLiteral("1") + QString(n, QLatin1Char(')')), "zagnieżdżone zbyt głęboko"},
        {QStringLiteral("not ").repeated(n) + QStringLiteral("true"), "zagnieżdżone zbyt głęboko"},
        {QString(n, QLatin1Char('-')) + QStringLiteral("1"), "zagnieżdżone zbyt głęboko"},
        {QStringLiteral("IIF(").repeated(n) + QStringLiteral("1"), "zagnieżdżone zbyt głęboko"},
        {QStringLiteral("1") + QStringLiteral(" + 1").repeated(n), "zbyt długie"},
        {QStringLiteral("a") + QStringLiteral(" and a").repeated(n), "zbyt długie"},
    };
    QTemporaryDir folder;
    const QString plik = folder.filePath(QStringLiteral("wspolny.frf"));
    for (const auto &p : przypadki) {
        // Each expression is tried in both places a template can hold one here, a condition and
        // the brackets of a text, since both must be guarded.
        for (const QString &linia : {QStringLiteral(" tekst jesli=\"%1\" | x").arg(p.wyrazenie),
                                     QStringLiteral(" tekst | Razem: [%1]").arg(p.wyrazenie)}) {
            SCOPED_TRACE(linia.left(40).toStdString());
            QFile f(plik);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Two lines stand before the tested one, hence "wiersz 3" in the expected message.
            f.write("strona\npasmo tytul\n" + linia.toUtf8() + "\n");
            f.close();
            try {
                CzytnikSzablonu::czytajPlik(plik);
                ADD_FAILURE() << "read";
            } catch (const EBladSzablonu &e) {
                EXPECT_TRUE(e.message().contains(plik + QStringLiteral(", wiersz 3"))) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(QString::fromUtf8(p.powod))) << e.message().toStdString();
                // The expressions have 10,000 characters or more, so a message quoting one whole
                // would fail here.
                EXPECT_LT(e.message().size(), 400);   // the expression named by its beginning
            }
        }
    }
    // Up to the limits the expression is read and computed.
    const int m = druk::Wyrazenie::MaksZagniezdzenie - 1;
    // One pair of parentheses fewer than MaksZagniezdzenie.
    const QString gleboki = QString(m, QLatin1Char('(')) + QStringLiteral("2") + QString(m, QLatin1Char(')'));
    // MaksDzialan - 1 additions, with one number more than there are additions.
    const QString dlugi = QStringLiteral("1") + QStringLiteral(" + 1").repeated(druk::Wyrazenie::MaksDzialan - 1);
    const druk::Szablon s = CzytnikSzablonu::czytajTekst(
        QStringLiteral("strona jesli=\"%1\"\npasmo tytul\n tekst | [%2]\n").arg(gleboki, dlugi));
    // The condition is kept as the text it was written in, with all its parentheses.
    EXPECT_EQ(s.strony.at(0).warunek, gleboki);
}

// A file that is no regular file or no UTF-8 is refused naming it: a pipe in
// the template folder would hold the printout up, a file in another code
// page would print replacement characters.
TEST(Szablon, OnlyRegularUtf8FilesAreRead)
{
    QTemporaryDir folder;
    const QString obcy = folder.filePath(QStringLiteral("cp1250.frf"));
    QFile f(obcy);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The literal is split after \xb9 because "d" is a hex digit and would be taken into the
    // escape. The byte B9 after a plain letter is no valid UTF-8: it can only continue a sequence,
    // and none was begun.
    f.write("strona\npasmo tytul\n tekst | Urz\xb9" "d\n");
    f.close();
    const QString potok = folder.filePath(QStringLiteral("potok.frf"));
    ASSERT_TRUE(testing_support::utworzPotok(potok));
    const struct {
        QString plik;
        const char *powod;
    } przypadki[] = {
        {obcy, "nie jest zapisany w kodowaniu UTF-8"},
        {potok, "to nie jest zwykły plik"},
        {folder.path(), "to nie jest zwykły plik"},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.powod);
        QString komunikat;
        // Opening a pipe that nobody writes to can wait forever, so the reading runs under a time
        // limit. The message comes out by reference; if no fault is thrown it stays empty and the
        // checks after it fail.
        const bool wCzasie = testing_support::wCzasie(
            [&] {
                try {
                    CzytnikSzablonu::czytajPlik(p.plik);
                } catch (const EBladSzablonu &e) {
                    komunikat = e.message();
                }
            },
            potok);
        EXPECT_TRUE(wCzasie);
        EXPECT_TRUE(komunikat.contains(p.plik)) << komunikat.toStdString();
        EXPECT_TRUE(komunikat.contains(QString::fromUtf8(p.powod))) << komunikat.toStdString();
    }
    // With a byte-order mark it is read.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The mark must be dropped before the first word is read, or the line would not begin with
    // "strona".
    f.write("\xEF\xBB\xBFstrona\npasmo tytul\n tekst | Urząd\n");
    f.close();
    EXPECT_EQ(CzytnikSzablonu::czytajPlik(obcy).strony.at(0).pasma.at(0).obiekty.at(0).tekst, QStringLiteral("Urząd"));
}

// A file read again is the file as it is now: changed to the same size (in
// the same second), made faulty, or read after a caller switched a page of
// what it was given the time before.
TEST(Szablon, AFileReadAgainIsReadAsItIsNow)
{
    QTemporaryDir folder;
    const QString plik = folder.filePath(QStringLiteral("wzor.frf"));
    // The file is closed when f goes out of scope, so the text is on the disk before the next
    // reading. A failed ASSERT leaves only this lambda, not the test.
    const auto zapisz = [&](const QByteArray &tekst) {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(tekst);
    };
    zapisz("szablon tytul=aa\nstrona\nstrona\n");
    druk::Szablon s = CzytnikSzablonu::czytajPlik(plik);
    EXPECT_EQ(s.tytul, QStringLiteral("aa"));
    // Changes only the caller's template; the next reading must give the page visible again.
    EXPECT_TRUE(s.ustawWidocznoscStrony(1, false));
    const druk::Szablon znow = CzytnikSzablonu::czytajPlik(plik);
    EXPECT_EQ(znow.tytul, QStringLiteral("aa"));
    ASSERT_EQ(znow.strony.size(), 2);
    EXPECT_TRUE(znow.strony.at(1).widoczna) << "a page switched off by the caller before";

    // Differs from the first text in two letters only, so neither the size nor a time in whole
    // seconds shows the change.
    zapisz("szablon tytul=bb\nstrona\nstrona\n");
    EXPECT_EQ(CzytnikSzablonu::czytajPlik(plik).tytul, QStringLiteral("bb"));
    zapisz("szablon tytul=bb\n");
    EXPECT_THROW(CzytnikSzablonu::czytajPlik(plik), EBladSzablonu);
    // Back to the first text after a faulty one: neither the fault nor the title bb may linger.
    zapisz("szablon tytul=aa\nstrona\nstrona\n");
    EXPECT_EQ(CzytnikSzablonu::czytajPlik(plik).tytul, QStringLiteral("aa"));
}

TEST(Szablon, PagesAreSwitchedByIndex)
{
    druk::Szablon s = CzytnikSzablonu::czytajTekst(QStringLiteral("strona\nstrona\n"));
    EXPECT_TRUE(s.ustawWidocznoscStrony(1, false));
    EXPECT_FALSE(s.strony[1].widoczna);
    // Two pages have the indexes 0 and 1; an index past either end is answered with false.
    EXPECT_FALSE(s.ustawWidocznoscStrony(2, false));
    EXPECT_FALSE(s.ustawWidocznoscStrony(-1, false));
}
