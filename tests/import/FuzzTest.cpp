// Mutated packages through the reader: every package is either read or
// refused with a message naming the file and the line, a refused one leaves
// nothing in the buffer, and the run neither crashes nor hangs.
#include "BazaImportu.h"
#include "support/Pomiar.h"
#include "import/xml/TdtmImport.h"
#include "import/xml/TdtmUnArchXJB.h"

#include <QElapsedTimer>
#include <QHash>
#include <QFile>
#include <QRandomGenerator>

using namespace import;

namespace {


// Works on its own copy of the package and makes one to three changes. The generator comes by
// reference, so each call continues the same sequence and gives a different package.
QByteArray zmutuj(QByteArray b, QRandomGenerator &los)
{
    // The order matters: the last case of the switch picks from index 9 to 12, "1,2.3" to
    // "2019-02-30". An entry added before those would shift that range. The list mixes broken
    // markup, malformed values and the bytes FF FE, which cannot occur in UTF-8.
    static const QByteArray wstawki[] = {"<", ">", "&", "\"", "'", "</Pozycja>", "<Pozycja>", "<Naglowek>", "</Naglowek>",
                                         "1,2.3", "-", "9999999999999999999999", "2019-02-30", "31.13.2019", "\xc4\x85",
                                         "\xff\xfe", "<![CDATA[x]]>", "&amp;", "&nieznana;", "<!-- -->", "\0", "e308"};
    const int ile = 1 + int(los.bounded(3));
    // Truncating at position 0 empties the package, and no position can be drawn from zero bytes,
    // so the loop ends early then.
    for (int k = 0; k < ile && !b.isEmpty(); ++k) {
        const int p = int(los.bounded(b.size()));
        switch (los.bounded(6)) {
        case 0:   // delete a piece
            // The length runs from 1 to the smaller of 40 and what is left, so the cut stays
            // inside the package. With 10 bytes and p = 7 it is 1 to 3.
            b.remove(p, 1 + int(los.bounded(qMin<qsizetype>(40, b.size() - p))));
            break;
        case 1:   // insert a piece of trouble
            b.insert(p, wstawki[los.bounded(int(std::size(wstawki)))]);
            break;
        case 2:   // duplicate a piece
            // The source is drawn independently of p, so the copy may land far from where it came.
            // mid() shortens a piece that would pass the end.
            b.insert(p, b.mid(int(los.bounded(b.size())), 1 + int(los.bounded(60))));
            break;
        case 3:   // truncate
            b.truncate(p);
            break;
        case 4:   // one byte changed
            b[p] = char(los.bounded(256));
            break;
        default: {   // a digit replaced by another value form
            // Finds the first occurrence at or after p of one randomly drawn digit. If that digit
            // does not occur there, this round changes nothing, so a package can come out
            // identical to its pattern.
            const int d = int(b.indexOf(QByteArray::number(int(los.bounded(10))), p));
            if (d >= 0)
                b.replace(d, 1, wstawki[9 + los.bounded(4)]);
        }
        }
    }
    return b;
}

// The mutation tests share one loop, mutacje, and supply the patterns, the seed, the first
// workstation id, the tables, a reader and a check of what was read. The test of crafted packages
// keeps its own loop, because there every package must be refused.
class FuzzTest : public BazaImportu {
protected:
    // What one reader makes of one file: read or not, and its message.
    struct Odczyt {
        bool ok = false;
        // Looked at only when ok is false.
        QString blad;
    };

    // Runs `ile` mutations of the patterns through `czytaj` (file, workstation
    // id), each under its own workstation id from `pierwszyBufId`: a refused
    // one names the file and leaves no row of its workstation in `tabele`
    // (checked for all of them after the run); a read one is handed to
    // `poOdczycie`. Both outcomes occur. The benchmark run holds each file
    // to 5 s and the whole run to 4 minutes.
    template <typename Czytaj, typename PoOdczycie>
    void mutacje(const QList<QByteArray> &wzorce, int ile, quint32 ziarno, const QString &nazwa, int pierwszyBufId,
                 const QStringList &tabele, Czytaj czytaj, PoOdczycie poOdczycie)
    {
        // A fixed seed makes the run repeatable, but package i depends on every draw before it.
        // Repeating one failure means running from i = 0, and changing a pattern or the list of
        // insertions changes the packages that follow.
        QRandomGenerator los(ziarno);
        QElapsedTimer czas;
        czas.start();
        int przeczytane = 0, odrzucone = 0;
        qint64 najdluzej = 0;
        // Only refused packages are entered, so the check after the loop can tell their rows from
        // the rows a successful read may leave.
        QHash<int, std::pair<int, QString>> odrzuconeBledy;   // workstation id: the package's number and message
        for (int i = 0; i < ile; ++i) {
            const int bufId = pierwszyBufId + i;
            // The patterns take turns: with two of them, even numbers mutate the first and odd
            // numbers the second.
            const QString plik = zapisz(nazwa, zmutuj(wzorce.at(i % wzorce.size()), los));
            QElapsedTimer jeden;
            jeden.start();
            const Odczyt o = czytaj(plik, bufId);
            najdluzej = qMax(najdluzej, jeden.elapsed());
            if (o.ok) {
                ++przeczytane;
                // An ASSERT inside the callback returns only from the callback. This wrapper makes
                // such a failure end the whole run, so the first bad package is the one reported.
                ASSERT_NO_FATAL_FAILURE(poOdczycie(bufId, i));
                continue;
            }
            ++odrzucone;
            // Fatal too: a refusal that does not name the file stops the run before the tables are
            // checked.
            ASSERT_TRUE(o.blad.contains(nazwa)) << i << ": " << o.blad.toStdString();
            odrzuconeBledy.insert(bufId, {i, o.blad});
        }
        // Every refused package's workstation id, each with its own, stands in
        // no table: one query per table over the whole run.
        for (const QString &t : tabele)
            for (const QVariantList &w : wiersze(QStringLiteral("SELECT DISTINCT BUF_ID FROM %1 WHERE BUF_ID BETWEEN ? AND ?").arg(t),
                                                 {pierwszyBufId, pierwszyBufId + ile - 1})) {
                // The range query also returns ids of packages that were read. They are missing
                // from the hash and are passed over; an id that is found there is a refused
                // package that left rows behind.
                const auto it = odrzuconeBledy.constFind(w.value(0).toInt());
                if (it != odrzuconeBledy.cend())
                    ADD_FAILURE() << "paczka " << it->first << " zostawiła wiersze w " << t.toStdString() << ": "
                                  << it->second.toStdString();
            }
        // Guards against a run that proves nothing. Without a read package the callback would not
        // have run, and without a refused one the table check would have had nothing to find.
        EXPECT_GT(przeczytane, 0);
        EXPECT_GT(odrzucone, 0);
        testing_support::czasPonizej(qPrintable(nazwa + QStringLiteral(": the longest file")), najdluzej, 5000);
        testing_support::czasPonizej(qPrintable(nazwa), czas.elapsed(), 240000);
    }
};

TEST_F(FuzzTest, ZmutowanePaczki)
{
    // The extra section R points to report D1 and the signature to W1, so mutations also reach the
    // references between parts of the package.
    const QByteArray podpisy =
        "<SprawozdaniaRozwiniecie><R Sprawozdanie=\"#D1\"><STAMP>s</STAMP><DATAZAK>2020-01-20</DATAZAK><P>1</P></R>"
        "</SprawozdaniaRozwiniecie>\n<Podpisy><ds:Signature><ds:SignedInfo><ds:Reference URI=\"#W1\"/></ds:SignedInfo>"
        "<xades:SigningTime>2019-02-20T10:11:12Z</xades:SigningTime></ds:Signature>"
        "<SignatureRozwiniecie><Podpisujacy>J</Podpisujacy><Rola>K</Rola></SignatureRozwiniecie></Podpisy>\n";
    // The first pattern is the plain default package; the second adds the signatures and passes a
    // third argument.
    const QList<QByteArray> wzorce = {paczka(), paczka(paczkaRaporty(), podpisy, "12345678901234")};
    // The count also sets the range of workstation ids: 1000 to 2499 on a server, 1000 to 3999
    // otherwise.
    const int ile = baza().isServer() ? 1500 : 3000;
    const QStringList tabele = {"BUF_JBSPRAWOZD", "BUF_JBD2", "BUF_JBW2", "BUF_JBOBS", "BUF_JBSPRAWOZDXML",
                                "BUF_JBSPRAWOZDEPODPIS", "BUF_JBSPRAWOZDPARAMS"};
    mutacje(wzorce, ile, 20191231, QStringLiteral("fuzz.xml"), 1000, tabele,
            [&](const QString &plik, int bufId) {
                // A new reader for each package, so no state or message is carried over from the
                // one before.
                TdtmImport czytnik(baza(), baza(), bufId);
                const bool ok = czytnik.WczytajPaczke(plik);
                return Odczyt{ok, czytnik.Blad()};
            },
            [](int, int) {});
}

// The peak of this process's resident memory since the last reset, in MB
// (0 where the system does not say).
qint64 szczytPamieciMb()
{
    // Linux reports the peak resident size here as a line such as "VmHWM:   204800 kB". Where the
    // file cannot be opened the result is 0, which passes any upper limit.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // mid(6) drops the six characters of "VmHWM:", and the first word after trimming is the number
    // in kB: 204800 gives 200. The division rounds down.
    for (const QByteArray &w : f.readAll().split('\n'))
        if (w.startsWith("VmHWM:"))
            return w.mid(6).trimmed().split(' ').value(0).toLongLong() / 1024;
    return 0;
}

// Writing 5 to clear_refs makes Linux set the peak back to the current resident size, not to zero,
// so whatever the test already holds still counts. If the file cannot be opened the old peak stays
// and later readings include it.
void zerujSzczytPamieci()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// Crafted packages: entity and attribute blow-ups and signatures wrapped
// around a copy of the signed report. Each is refused, naming the file and
// leaving nothing, within 5 s and under 400 MB of resident memory.
TEST_F(FuzzTest, PodpisyOwinieteIEncjeIAtrybuty)
{
    // All the packages are built first and stay in memory during the loop, so their size is part
    // of the resident memory measured there. There are 66: three with entities, two with
    // attributes, sixty with a copied report and one with a moved id.
    QList<QPair<QByteArray, QByteArray>> wejscia;   // the package, what the message names
    // Entities: nested ("billion laughs"), one large entity used many times, an outside file.
    QByteArray dtd = "<!DOCTYPE PaczkaSprawozdan [<!ENTITY l0 \"ha\">";
    // Each level refers ten times to the one below, so l9 stands for 10^9 copies of "ha", about 2
    // GB, from a few hundred bytes of declarations.
    for (int i = 1; i < 10; ++i)
        dtd += QStringLiteral("<!ENTITY l%1 \"%2\">").arg(i).arg(QStringLiteral("&l%1;").arg(i - 1).repeated(10)).toLatin1();
    dtd += "]>\n";
    QByteArray smiech = paczka();
    // A document type declaration has to stand before the root element, hence the insertion right
    // in front of it.
    smiech.insert(smiech.indexOf("<PaczkaSprawozdan>"), dtd);
    // Puts the entity to use in the text, so that expanding it would really cost the memory.
    smiech.replace("<Nazwa>Szkoła im. O'Neilla</Nazwa>", "<Nazwa>&l9;</Nazwa>");
    wejscia.append({smiech, "DOCTYPE"});
    QByteArray kwadrat = paczka();
    // One flat entity without nesting: 100,000 bytes used 10,000 times would grow to 10^9 bytes,
    // while the file gains only some 130 kB. A limit on nesting depth alone would not stop it.
    kwadrat.insert(kwadrat.indexOf("<PaczkaSprawozdan>"), "<!DOCTYPE P [<!ENTITY a \"" + QByteArray(100000, 'a') + "\">]>\n");
    kwadrat.replace("<Nazwa>Szkoła im. O'Neilla</Nazwa>", "<Nazwa>" + QByteArray("&a;").repeated(10000) + "</Nazwa>");
    wejscia.append({kwadrat, "DOCTYPE"});
    QByteArray zewnetrzna = paczka();
    // The entity names a file outside the package. The expected message speaks of DOCTYPE, so the
    // refusal must come from the declaration and not from what the file holds.
    zewnetrzna.insert(zewnetrzna.indexOf("<PaczkaSprawozdan>"), "<!DOCTYPE P [<!ENTITY z SYSTEM \"file:///etc/passwd\">]>\n");
    zewnetrzna.replace("<Nazwa>Szkoła im. O'Neilla</Nazwa>", "<Nazwa>&z;</Nazwa>");
    wejscia.append({zewnetrzna, "DOCTYPE"});
    // Attributes: 200,000 on one element, one of 10 MB.
    QByteArray atrybuty;
    // The names a0 to a199999 all differ, because XML forbids repeating an attribute on one
    // element. With repeated names the package would be malformed for another reason than the
    // number of attributes.
    for (int i = 0; i < 200000; ++i)
        atrybuty += " a" + QByteArray::number(i) + "=\"1\"";
    QByteArray wiele = paczka();
    wiele.replace("<Rb-27s Id=\"D1\">", "<Rb-27s Id=\"D1\"" + atrybuty + ">");
    wejscia.append({wiele, "atrybutów"});
    QByteArray dlugi = paczka();
    // One start tag of more than 10 MB with a single added attribute, so a limit on the number of
    // attributes would not catch it; the message has to speak of the tag.
    dlugi.replace("<Rb-27s Id=\"D1\">", "<Rb-27s Id=\"D1\" x=\"" + QByteArray(10 * 1024 * 1024, 'x') + "\">");
    wejscia.append({dlugi, "znacznik"});
    // Signature wrapping: a copy of the signed report (the id as Id, ID or id)
    // put where the reader looks at nothing, inside another report, beside
    // the signature or among the reports.
    const QByteArray podpis = "<Podpisy><ds:Signature><ds:SignedInfo><ds:Reference URI=\"#D1\"/></ds:SignedInfo>"
                              "<xades:SigningTime>2019-02-20T10:11:12Z</xades:SigningTime></ds:Signature></Podpisy>\n";
    const QByteArray wzor = paczka(paczkaRaporty(), podpis);
    // The 9 is the length of "</Rb-27s>", so the copy ends just after the closing tag of the first
    // such report.
    const QByteArray kopia = paczkaRaporty().left(paczkaRaporty().indexOf("</Rb-27s>") + 9);
    QRandomGenerator los(20260214);
    // The copy goes right after the first occurrence of the marker drawn. The line break in the
    // last one keeps it apart from an "</Okres>" followed directly by another tag.
    const QByteArray miejsca[] = {"<Okres>", "</Jednostka>", "<Podpisy>", "<Pozycje>", "<Naglowek>", "</Okres>\n"};
    const QByteArray nazwyId[] = {"Id", "ID", "id"};
    for (int i = 0; i < 60; ++i) {
        QByteArray k = kopia;
        // XML names are case-sensitive, so the three spellings are three different attributes. A
        // reader that looked only for Id would miss the second element bearing D1.
        k.replace("Id=\"D1\"", nazwyId[los.bounded(3)] + QByteArray("=\"D1\""));
        // The new amount always ends in .00, so it cannot equal the 1234.56 it replaces; a copy
        // taken for the signed report would carry a different figure.
        k.replace("1234.56", QByteArray::number(los.bounded(1000000)) + ".00");
        QByteArray b = wzor;
        const QByteArray &gdzie = miejsca[los.bounded(int(std::size(miejsca)))];
        b.insert(b.indexOf(gdzie) + gdzie.size(), k);
        wejscia.append({b, "D1"});
    }
    // The signed id moved off the reports to where no report stands.
    QByteArray przeniesiony = wzor;
    // The signature still refers to #D1, which now belongs to no report. The next step gives that
    // id to an element standing after the period, so the reference finds something, but not a
    // report, and the message must say so.
    przeniesiony.replace("<Rb-27s Id=\"D1\">", "<Rb-27s>");
    przeniesiony.replace("<Rok>2019</Rok></Okres>", "<Rok>2019</Rok></Okres><Inne Id=\"D1\"/>");
    wejscia.append({przeniesiony, "nie jest sprawozdaniem"});

    const QStringList tabele = {"BUF_JBSPRAWOZD", "BUF_JBD2", "BUF_JBW2", "BUF_JBOBS", "BUF_JBSPRAWOZDXML", "BUF_JBSPRAWOZDEPODPIS"};
    QElapsedTimer calosc;
    // Covers the whole loop, including writing the files and counting rows, whereas the timer
    // inside covers only the reader.
    calosc.start();
    qint64 najwiekszyCzas = 0, najwiekszaPamiec = 0;
    for (int i = 0; i < wejscia.size(); ++i) {
        SCOPED_TRACE(i);
        // A separate workstation id for each package, 7000 to 7065, so the count of rows below
        // concerns this package alone.
        const int bufId = 7000 + i;
        const QString plik = zapisz(QStringLiteral("owiniety.xml"), wejscia[i].first);
        // Comes after the file is written and before the reader is created, so the peak belongs to
        // this reading and not to an earlier, larger one.
        zerujSzczytPamieci();
        QElapsedTimer jeden;
        jeden.start();
        TdtmImport czytnik(baza(), baza(), bufId);
        const bool ok = czytnik.WczytajPaczke(plik);
        najwiekszyCzas = qMax(najwiekszyCzas, jeden.elapsed());
        najwiekszaPamiec = qMax(najwiekszaPamiec, szczytPamieciMb());
        EXPECT_LT(szczytPamieciMb(), 400);
        // Every package here must be refused; one that is read ends the test, since the checks of
        // the message and of the tables assume a refusal.
        ASSERT_FALSE(ok);
        // The message must contain both the file name and the word stored with the package, so a
        // refusal for an unrelated reason fails. It is cut to 300 characters in the output, since
        // it might quote part of a very long input.
        EXPECT_TRUE(czytnik.Blad().contains(QStringLiteral("owiniety.xml")) && czytnik.Blad().contains(QString::fromUtf8(wejscia[i].second)))
            << czytnik.Blad().left(300).toStdString();
        for (const QString &t : tabele)
            ASSERT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BUF_ID=?").arg(t), {bufId}), 0) << t.toStdString();
    }
    // The casts match the sizes to %lld, because the integer types behind qsizetype and qint64
    // differ between platforms.
    std::printf("[ pomiar   ] %lld paczek: najdłużej %lld ms, szczyt pamięci %lld MB\n", static_cast<long long>(wejscia.size()),
                static_cast<long long>(najwiekszyCzas), static_cast<long long>(najwiekszaPamiec));
    testing_support::czasPonizej("owinięte podpisy i blow-upy: najdłuższa paczka", najwiekszyCzas, 5000);
    testing_support::czasPonizej("owinięte podpisy i blow-upy", calosc.elapsed(), 60000);
}

// The readers of the one-row, liabilities, plan and debt-code reports: every
// row read belongs to a header of its package.
TEST_F(FuzzTest, ZmutowanePaczkiRaportowJednowierszowychPlanowIKodow)
{
    // Several rows are irregular on purpose of coverage: a Rb-ST row and the interest row have no
    // Symbol, and Rb-34, Rb-50D and Rb-UZ have no Id. The mutations therefore start from optional
    // parts both present and absent.
    const QByteArray raporty =
        "<Rb-PDP Id=\"P1\"><Naglowek><WERSJA>1</WERSJA></Naglowek><Pozycje><Pozycja><Symbol>A1</Symbol><W>1</W><O>2.5</O><U>3</U>"
        "<P>4</P><R>5</R></Pozycja><Pozycja><Symbol>A9</Symbol><W>9</W></Pozycja></Pozycje></Rb-PDP>\n"
        "<Rb-ST Id=\"S1\"><Naglowek><WERSJA>1</WERSJA></Naglowek><Stan><Pozycja><K>1</K></Pozycja><Pozycja><Symbol>1.</Symbol>"
        "<K>2</K></Pozycja></Stan><Informacje><Pozycja><Symbol>1.</Symbol><K>3</K></Pozycja></Informacje></Rb-ST>\n"
        "<Rb-Z Id=\"Z1\"><Naglowek><WERSJA>1</WERSJA></Naglowek><TytulyDluzne><Pozycja><Symbol>E1.1</Symbol><KO>5</KO><KFP>7</KFP>"
        "</Pozycja></TytulyDluzne><PoreczeniaGwarancje><Pozycja><Symbol>F1</Symbol><FP>1</FP></Pozycja></PoreczeniaGwarancje>"
        "<KredytyPozyczki><Pozycja><Symbol>1</Symbol><BPO>1</BPO></Pozycja></KredytyPozyczki><Odsetki><Pozycja><ZO>1</ZO></Pozycja>"
        "</Odsetki><ZawarteUmowy><Pozycja><LP>1</LP><BWN>10</BWN><BDZ>2020-05-31</BDZ></Pozycja></ZawarteUmowy>"
        "<Jednostki><Pozycja><LP>1</LP><REGON>98765432100017</REGON><UWAGI>U</UWAGI></Pozycja></Jednostki></Rb-Z>\n"
        "<Rb-30 Id=\"R30\"><Naglowek><WERSJA>1</WERSJA><Dzial>801</Dzial><Rozdzial>80101</Rozdzial><SymbolPozabudzetowy>A1"
        "</SymbolPozabudzetowy></Naglowek><DochodyPozycje><Pozycja><Paragraf>0830</Paragraf><P>100</P><W>90</W></Pozycja>"
        "</DochodyPozycje><ZobowiazaniaPozycje><Pozycja><Symbol>1</Symbol><W>4</W></Pozycja></ZobowiazaniaPozycje></Rb-30>\n"
        "<Rb-34><Naglowek><WERSJA>1</WERSJA></Naglowek><NaleznosciPozycje><Pozycja><P>1</P></Pozycja></NaleznosciPozycje></Rb-34>\n"
        "<Rb-50 Id=\"S50\"><Naglowek><WERSJA>1</WERSJA><DysponentDotacji>85/02</DysponentDotacji></Naglowek><Pozycje><Pozycja>"
        "<Paragraf>2010</Paragraf><P>1</P></Pozycja></Pozycje></Rb-50>\n"
        "<Rb-50D><Naglowek><WERSJA>1</WERSJA><DysponentDotacji>85/02</DysponentDotacji></Naglowek><WydatkiB><Pozycja><W>2</W>"
        "</Pozycja></WydatkiB></Rb-50D>\n"
        "<Rb-UN Id=\"UN\"><Naglowek><WERSJA>1</WERSJA></Naglowek><Naleznosci><Pozycja><N>1</N><KBC>2</KBC></Pozycja></Naleznosci>"
        "</Rb-UN>\n"
        "<Rb-UZ><Naglowek><WERSJA>1</WERSJA></Naglowek><StrukturaWalutowa><Pozycja><Symbol>B1</Symbol><EUR>1</EUR></Pozycja>"
        "</StrukturaWalutowa><StrukturaTerminowaC2><Pozycja><Symbol>3</Symbol><KWL>1</KWL></Pozycja></StrukturaTerminowaC2></Rb-UZ>\n";
    // Refers to the Rb-Z report by its Id, so a mutation of either end breaks the link between
    // them.
    const QByteArray rozwiniecie = "<SprawozdaniaRozwiniecie><R Sprawozdanie=\"#Z1\"><STAMP>s</STAMP><INFORMACJE_DODATKOWE>x"
                                   "</INFORMACJE_DODATKOWE></R></SprawozdaniaRozwiniecie>\n";
    const QList<QByteArray> wzorce = {paczka(raporty), paczka(raporty, rozwiniecie, "12345678901234")};
    const int ile = baza().isServer() ? 300 : 1600;
    // Row tables are kept apart from the header tables because the callback checks each of them
    // against BUF_JBSPRAWOZD. In this test the name hides the query helper wiersze(); mutacje,
    // having its own scope, still calls the helper.
    const QStringList wiersze = {"BUF_JBP2", "BUF_JBRBST", "BUF_JBZ2", "BUF_JBZ2KP", "BUF_JBZ2ZB", "BUF_JBZ2JEDNOSTKI",
                                 "BUF_JBRB30", "BUF_JBRB34", "BUF_JBRB50", "BUF_JBUN", "BUF_JBUZ"};
    // A refused package must leave nothing in the header tables either, so they are joined with
    // the row tables for that check. A new row table added to the list above enters both checks.
    const QStringList tabele = QStringList{"BUF_JBSPRAWOZD", "BUF_JBSPRAWPLAN", "BUF_JBOBS", "BUF_JBSPRAWOZDXML"} + wiersze;
    mutacje(wzorce, ile, 20201231, QStringLiteral("fuzz_jednowierszowe.xml"), 9000, tabele,
            [&](const QString &plik, int bufId) {
                TdtmImport czytnik(baza(), baza(), bufId);
                const bool ok = czytnik.WczytajPaczke(plik);
                return Odczyt{ok, czytnik.Blad()};
            },
            [&](int bufId, int i) {
                // Counts rows with no header of the same report id and workstation id, so 0 means
                // that none is orphaned. Comparing BUF_ID as well keeps a header of another
                // package from hiding an orphan. The table name goes in through arg(), since SQL
                // placeholders stand for values only.
                for (const QString &t : wiersze)
                    ASSERT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM %1 R WHERE R.BUF_ID=? AND NOT EXISTS (SELECT 1 FROM "
                                                    "BUF_JBSPRAWOZD S WHERE S.IDSPRAW=R.IDSPRAW AND S.BUF_ID=R.BUF_ID)").arg(t),
                                     {bufId}),
                              0)
                        << "paczka " << i << " " << t.toStdString();
                // Every plan report's header carries a plan row of its package.
                ASSERT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWOZD S WHERE S.BUF_ID=? AND S.TYPSPR IN "
                                                "('RB30', 'RB34', 'RB50') AND NOT EXISTS (SELECT 1 FROM BUF_JBSPRAWPLAN P "
                                                "WHERE P.PODTYP=S.PODTYP AND P.BUF_ID=S.BUF_ID AND P.TYPSPR=S.TYPSPR)"),
                                 {bufId}),
                          0)
                    << "paczka " << i;
            });
}

// The older layout's liabilities, Rb-30 and debt-code reports: every row read
// belongs to a header of its package, every Rb-30 header to a plan row.
TEST_F(FuzzTest, ZmutowanePaczkiStarszegoUkladuRaportowPlanowIKodow)
{
    // The same header text serves all three reports, so they agree in year, period and PODTYP and
    // differ only in the enclosing element.
    const QByteArray naglowek = "<Naglowek tabela=\"SPRAWOZD\"><ROK>19</ROK><OKRES>4</OKRES><OKRES2>0</OKRES2><PODTYP>7</PODTYP>"
                                "<WERSJA>1</WERSJA><DATAZAK>2020-01-10</DATAZAK><CZAST>0</CZAST></Naglowek>";
    // In this layout the blocks of one report are all called Pozycje and only the tabela attribute
    // tells them apart. Columns are written out, E11KO, where the newer pattern has the symbol
    // E1.1 and a KO element. A mutated attribute or column name thus strikes at where a value
    // belongs.
    const QByteArray sprawozdania =
        "<Rb-Z>" + naglowek + "<Pozycje tabela=\"JBZ2\"><Pozycja><E11KO>5.00</E11KO><F2F>1.50</F2F></Pozycja></Pozycje>"
        "<Pozycje tabela=\"JBZ2ZB\"><Pozycja><LP>1</LP><ZBAN>10.00</ZBAN><ZBAP>2020-05-31</ZBAP></Pozycja>"
        "<Pozycja><LP>2</LP><ZBBN>2.00</ZBBN></Pozycja></Pozycje>"
        "<Pozycje tabela=\"JBZ2KP\"><Pozycja><KPB>1.00</KPB></Pozycja></Pozycje></Rb-Z>\n"
        "<Rb-30>" + naglowek + "<Pozycje tabela=\"JBRB30\"><Pozycja><RODZ>A1</RODZ><DZIAL>801</DZIAL><ROZDZIAL>80101</ROZDZIAL>"
        "<KOD>G</KOD><PAR>0830</PAR><R1>100.00</R1></Pozycja><Pozycja><RODZ>A1</RODZ><KOD>X</KOD><PAR>100</PAR><R4>3.00</R4>"
        "</Pozycja></Pozycje></Rb-30>\n"
        "<Rb-UN>" + naglowek + "<Pozycje tabela=\"JBUN\"><Pozycja><KOD>A02</KOD><KWOTA1>12.50</KWOTA1></Pozycja></Pozycje></Rb-UN>\n";
    // One pattern with one unit, so every package is a mutation of the same text.
    const QList<QByteArray> wzorce = {paczkaStara(jednostkaStara("111111111", "11", sprawozdania))};
    const int ile = baza().isServer() ? 150 : 800;
    const QStringList wiersze = {"BUF_JBZ2", "BUF_JBZ2ZB", "BUF_JBZ2KP", "BUF_JBRB30", "BUF_JBUN"};
    const QStringList tabele = QStringList{"BUF_JBSPRAWOZD", "BUF_JBSPRAWPLAN", "BUF_JBOBS"} + wiersze;
    mutacje(wzorce, ile, 20210131, QStringLiteral("fuzz_stary_raporty.xml"), 12000, tabele,
            [&](const QString &plik, int bufId) {
                // The older layout has its own reader, which takes one database and is started
                // with WczytajPlikXml; the rest of the loop is the same.
                TdtmUnArchXJB czytnik(baza(), bufId);
                const bool ok = czytnik.WczytajPlikXml(plik);
                return Odczyt{ok, czytnik.Blad()};
            },
            [&](int bufId, int i) {
                // Here the header must also agree in ID_JB, so a row attached to the right report
                // number but to another unit counts as orphaned.
                for (const QString &t : wiersze)
                    ASSERT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM %1 R WHERE R.BUF_ID=? AND NOT EXISTS (SELECT 1 FROM "
                                                    "BUF_JBSPRAWOZD S WHERE S.IDSPRAW=R.IDSPRAW AND S.BUF_ID=R.BUF_ID "
                                                    "AND S.ID_JB=R.ID_JB)").arg(t),
                                     {bufId}),
                              0)
                        << "paczka " << i << " " << t.toStdString();
                // Rb-30 is the only plan report in this pattern, so one type is enough. The plan
                // row is matched by PODTYP, workstation id and type together.
                ASSERT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWOZD S WHERE S.BUF_ID=? AND S.TYPSPR='RB30' AND NOT "
                                                "EXISTS (SELECT 1 FROM BUF_JBSPRAWPLAN P WHERE P.PODTYP=S.PODTYP AND P.BUF_ID=S.BUF_ID "
                                                "AND P.TYPSPR=S.TYPSPR)"),
                                 {bufId}),
                          0)
                    << "paczka " << i;
            });
}

// The same for the reader of the older layout, from a package of two units.
TEST_F(FuzzTest, ZmutowanePaczkiStarszegoUkladu)
{
    // With two units in the second pattern, a mutation can damage one and leave the other whole,
    // which is where rows could end up under the wrong unit.
    const QList<QByteArray> wzorce = {paczkaStara(), paczkaStara(jednostkaStara("111111111", "11") + jednostkaStara("222222222", "12"))};
    const int ile = baza().isServer() ? 1000 : 2000;
    const QStringList tabele = {"BUF_JBSPRAWOZD", "BUF_JBD2", "BUF_JBW2", "BUF_JBOBS"};
    // The ids run from 5000 to at most 6999, right below the 7000 where the crafted packages
    // start; a larger count would run into them.
    mutacje(wzorce, ile, 20200131, QStringLiteral("fuzz_stary.xml"), 5000, tabele,
            [&](const QString &plik, int bufId) {
                TdtmUnArchXJB czytnik(baza(), bufId);
                const bool ok = czytnik.WczytajPlikXml(plik);
                return Odczyt{ok, czytnik.Blad()};
            },
            [&](int bufId, int i) {
                // Every row read belongs to a header and a unit of this package.
                for (const QString &t : {QStringLiteral("BUF_JBD2"), QStringLiteral("BUF_JBW2")})
                    ASSERT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM %1 R WHERE R.BUF_ID=? AND NOT EXISTS (SELECT 1 FROM BUF_JBSPRAWOZD S "
                                                    "JOIN BUF_JBOBS O ON O.ID_JB=S.ID_JB AND O.BUF_ID=S.BUF_ID "
                                                    "WHERE S.IDSPRAW=R.IDSPRAW AND S.BUF_ID=R.BUF_ID AND S.ID_JB=R.ID_JB)").arg(t),
                                     {bufId}),
                              0)
                        << "paczka " << i;
            });
}

// The readers of balance sheets, Rb-27ZZ, Rb-28nws and the position lists
// under the same mutations, the unit balance sheet on positions of the
// database; every row read belongs to a header of its package, every amount
// of a balance sheet to a position of the buffer.
TEST_F(FuzzTest, ZmutowaneBilanseIListyPozycji)
{
    // Removes rows with these two ids first, so that the inserts below do not meet ones already
    // there.
    sql(QStringLiteral("DELETE FROM S_BILBESTIA WHERE ID_BILBESTIA IN (80, 81)"));
    sql(QStringLiteral("INSERT INTO S_BILBESTIA (ID_BILBESTIA, RODZAJ, NAZWA, TYPSPR, SYMBOL, DPOCZ, DKON) VALUES "
                       "(80, 'A', 'a', 'BILJ', 'A.II.1', '2018-01-01', '2080-12-31')"));
    // The symbol A.II.1.1 lies one level below the A.II.1 of row 80.
    sql(QStringLiteral("INSERT INTO S_BILBESTIA (ID_BILBESTIA, RODZAJ, NAZWA, TYPSPR, SYMBOL, DPOCZ, DKON) VALUES "
                       "(81, 'A', 'b', 'BILJ', 'A.II.1.1', '2018-01-01', '2080-12-31')"));
    // The values are not bound in the order of the list: the second one goes last, as ID_S_BILPOZ.
    // Position 504 thus gets KOLEJ 1000 and PARENT 0, and 505 gets KOLEJ 1010 and PARENT 504,
    // making it a child of the first. The parent is inserted before the child.
    for (const QVariantList &p : {QVariantList{504, 4, 1000, 0}, QVariantList{505, 5, 1010, 504}})
        sql(QStringLiteral("INSERT INTO JBBILPOZ (ID_BILPOZ, ID_JST, ID_JB, ROK, OKRES, OKRES2, TYP, NAZWA, MOZNADODAC, WIDOCZNE, "
                           "KOLEJ, PARENT, TYPSPR, DPOCZ, DKON, STATUS, MAP, ID_S_BILPOZ) VALUES (?, ?, 0, '19', '4', 0, 'A', "
                           "'poz', 'T', 'T', ?, ?, 'BILJ', '2018-01-01', '2080-12-31', 'B', 'N', ?)"),
            {p.at(0), kJst, p.at(2), p.at(3), p.at(1)});
    // The row for A.II.1.1 comes before the one for A.II.1, the symbol Z is neither of the two set
    // up above, and the Pasywa row has no symbol. Amounts use both a point and a comma.
    const QByteArray bilans =
        "<B-Jed Id=\"B1\"><Naglowek><WERSJA>1</WERSJA></Naglowek><Aktywa><Pozycja><Symbol>A.II.1.1</Symbol><P>1.5</P><K>2,5</K></Pozycja>"
        "<Pozycja><Symbol>A.II.1</Symbol><Nazwa>Wlasna</Nazwa><K>3</K></Pozycja><Pozycja><Symbol>Z</Symbol><K>1</K></Pozycja></Aktywa>"
        "<Pasywa><Pozycja><P>4</P></Pozycja></Pasywa><UzupelnienieStale><Pozycja><Symbol>1</Symbol><Uwagi>u</Uwagi>"
        "<Wartosc>12.5</Wartosc></Pozycja></UzupelnienieStale><Uzupelnienie><Pozycja><Symbol>8</Symbol><Opis>o</Opis></Pozycja>"
        "</Uzupelnienie></B-Jed>\n";
    // Some reports have an empty Naglowek and some a filled one, so both forms of header are
    // mutated.
    const QByteArray listy =
        "<Rb-27ZZ Id=\"Z1\"><Naglowek><WERSJA>1</WERSJA><DysponentDotacji>85/02</DysponentDotacji></Naglowek><Pozycje><Pozycja>"
        "<Rozdzial>75011</Rozdzial><Paragraf>2350</Paragraf><PL>100</PL><DW>50,5</DW></Pozycja></Pozycje><NaleznosciA><Pozycja>"
        "<Rozdzial>85203</Rozdzial><NA>7</NA></Pozycja></NaleznosciA></Rb-27ZZ>\n"
        "<Rb-28nws Id=\"W1\"><Naglowek><WERSJA>1</WERSJA></Naglowek><Pozycje><Pozycja><Dzial>801</Dzial><Paragraf>605</Paragraf>"
        "<P4>9</P4><P>1000</P><W>250.25</W></Pozycja></Pozycje></Rb-28nws>\n"
        "<F-Zzf Id=\"F1\"><Naglowek><WERSJA>1</WERSJA></Naglowek><Pozycje><Pozycja><Symbol>I.1</Symbol><P>1</P><B>2</B></Pozycja>"
        "</Pozycje></F-Zzf>\n<F-Rzs Id=\"F2\"><Naglowek/><Pozycje><Pozycja><Symbol>A.II</Symbol><B>3</B></Pozycja></Pozycje></F-Rzs>\n"
        "<Rb-WS Id=\"S1\"><Naglowek/><Pozycje><Pozycja><Symbol>02</Symbol><B>4</B></Pozycja></Pozycje></Rb-WS>\n"
        "<Rb-N Id=\"N1\"><Naglowek/><Naleznosci><Pozycja><Symbol>N1.1</Symbol><N>5</N></Pozycja></Naleznosci>"
        "<PoreczeniaGwarancje><Pozycja><Symbol>X</Symbol><O>6</O></Pozycja></PoreczeniaGwarancje></Rb-N>\n"
        "<Rb-ZN Id=\"Z2\"><Naglowek><DysponentDotacji>85/02</DysponentDotacji></Naglowek><TytulyDluzne><Pozycja><Symbol>E2.1"
        "</Symbol><Z>10</Z></Pozycja></TytulyDluzne><Naleznosci><Pozycja><Symbol>N4</Symbol><Z>20</Z></Pozycja></Naleznosci></Rb-ZN>\n";
    // The third pattern joins both sets in one package; the report ids do not repeat between them,
    // so the joined package has no duplicate ids before mutation.
    const QList<QByteArray> wzorce = {paczka(bilans), paczka(listy), paczka(bilans + listy, {}, "12345678901234")};
    const int ile = baza().isServer() ? 600 : 1500;
    // The order is part of the test: the callback skips the first five tables, which hold headers,
    // units and positions, and checks those from BUF_JBBILJ on. A table whose rows have no report
    // id belongs in the first group, and the number in mid() must then change with it.
    const QStringList tabele = {"BUF_JBSPRAWOZD", "BUF_JBOBS", "BUF_JBSPRAWOZDXML", "BUF_JBSPRAWPLAN", "BUF_JBBILPOZ",
                                "BUF_JBBILJ", "BUF_JBUWAGI", "BUF_JBRBZZ", "BUF_JBRBZZDU", "BUF_JBNWS", "BUF_JBFJ",
                                "BUF_JBZS", "BUF_JBWS", "BUF_JBN21", "BUF_JBN21B", "BUF_JBZN2"};
    mutacje(wzorce, ile, 20200229, QStringLiteral("fuzz_listy.xml"), 9000, tabele,
            [&](const QString &plik, int bufId) {
                TdtmImport czytnik(baza(), baza(), bufId);
                const bool ok = czytnik.WczytajPaczke(plik);
                return Odczyt{ok, czytnik.Blad()};
            },
            [&](int bufId, int i) {
                // Leaves the eleven tables from BUF_JBBILJ to BUF_JBZN2, whose rows carry an
                // IDSPRAW to compare with a header.
                for (const QString &t : tabele.mid(5))
                    ASSERT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM %1 R WHERE R.BUF_ID=? AND NOT EXISTS (SELECT 1 FROM "
                                                    "BUF_JBSPRAWOZD S WHERE S.IDSPRAW=R.IDSPRAW AND S.BUF_ID=R.BUF_ID)").arg(t),
                                     {bufId}),
                              0)
                        << "paczka " << i << " " << t.toStdString();
                // The position must stand in the buffer under the same workstation id. One that
                // exists only in JBBILPOZ, such as 504 inserted above, does not count, so an
                // amount whose position was not brought into the buffer is caught.
                ASSERT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBBILJ K WHERE K.BUF_ID=? AND NOT EXISTS (SELECT 1 FROM "
                                                "BUF_JBBILPOZ P WHERE P.ID_BILPOZ=K.ID_BILPOZ AND P.BUF_ID=K.BUF_ID)"),
                                 {bufId}),
                          0)
                    << "paczka " << i;
            });
}

} // namespace
