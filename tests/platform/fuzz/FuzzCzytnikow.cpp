// Mutated inputs for every reader of outside files. An input passes when it
// is read, or refused with the program's own error (Exception) whose message
// names the file; any other exception fails, and so does an input that takes
// longer than a few seconds. A crash or a hang ends the test (ctest's time
// limit). The inputs are the same on every run (ORVENA_FUZZ_SEED gives
// others); one that fails is kept in a folder the failure names.
#include "core/TProfile.h"
#include "platform/base/Errors.h"
#include "platform/db/DbfTable.h"
#include "platform/excel/Pakiet.h"
#include "platform/excel/Skoroszyt.h"
#include "platform/print/CzytnikSzablonu.h"
#include "reports/framework/weryfikacja/SkryptJS.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

// Compared after the reader has returned, so it reports a slow input but cannot interrupt one.
constexpr qint64 MaksCzasWejscia = 5000;   // ms for one input

// The flag set by toUInt decides, not the number, so a seed of 0 is accepted. A variable that is
// unset or is not an unsigned number gives the fixed seed.
unsigned ziarno()
{
    bool ok = false;
    const unsigned z = qEnvironmentVariable("ORVENA_FUZZ_SEED").toUInt(&ok);
    return ok ? z : 20240601u;
}

// Byte-level mutations: bits flipped, bytes set to edge values, ranges cut,
// repeated or swapped, runs of tokens that stress parsers, the end cut off.
class Mutator {
public:
    explicit Mutator(unsigned z) : m_los(z) {}

    // Works on a copy, so the seed stays intact for later inputs. Between one and four changes are
    // made, each on top of the result of the one before.
    QByteArray mutuj(const QByteArray &wzor)
    {
        QByteArray d = wzor;
        const int ile = 1 + int(los(4));
        for (int i = 0; i < ile; ++i)
            jedna(d);
        return d;
    }

    // Gives 0 to n - 1, and 0 for n = 0, where n - 1 would wrap round to the largest quint32. It
    // is public because przepusc picks the seed with the same generator. A seed repeats its
    // numbers with the same standard library; another one may map the distribution differently.
    quint32 los(quint32 n) { return n == 0 ? 0 : std::uniform_int_distribution<quint32>(0, n - 1)(m_los); }

private:
    // Makes one change in place, one of eight kinds with equal chance. The kinds that index a byte
    // check the size first, because los(0) returns 0 and an empty array has no byte 0. An empty
    // input can therefore change only by the insertion of tokens.
    void jedna(QByteArray &d)
    {
        // One byte per entry, so sizeof is the number of entries; a wider element type would need
        // the division used for the tokens.
        static const char graniczne[] = {'\0', '\xFF', '\x7F', '\x80', '\xC4', '(', '[', '"', '\n', '9', '-', '*', ' ', '<'};
        static const char *const tokeny[] = {"(", "not ", "-", "[", "]", "1+", "99999999999", "\xC4", "\"", "<a>", "</a>",
                                             "&amp;", "for(;;){}", "=", "[configJB]\n"};
        const quint32 n = quint32(d.size());
        switch (los(8)) {
        case 0:
            if (n)
                d[int(los(n))] = char(d[int(los(n))] ^ char(1 << los(8)));
            break;
        case 1:
            if (n)
                d[int(los(n))] = graniczne[los(sizeof graniczne)];
            break;
        case 2:
            if (n) {
                // The length is 1 to 64 bytes and stays within the data: with n = 100 and od = 90
                // the smaller of 10 and 64 is 10, so 1 to 10 bytes are cut.
                const quint32 od = los(n);
                d.remove(od, los(std::min<quint32>(n - od, 64)) + 1);
            }
            break;
        case 3:
            if (n) {
                // Copies 1 to 256 bytes to another place, with the length bounded by the end of
                // the data as in the cut above.
                const quint32 od = los(n);
                d.insert(los(n), d.mid(od, los(std::min<quint32>(n - od, 256)) + 1));
            }
            break;
        case 4: {
            const QByteArray t(tokeny[los(sizeof tokeny / sizeof *tokeny)]);
            // In half of the cases los(2) is 0 and the token goes in once; otherwise it is
            // repeated 1 to 3000 times, which gives deep nesting or very long numbers. The
            // position may be n itself, so the token can also land at the end or in an empty
            // input.
            d.insert(los(n + 1), t.repeated(1 + int(los(2)) * int(los(3000))));
            break;
        }
        case 5:
            // The new length is anything from 0 to n: 0 leaves an empty file, n leaves the input
            // as it was.
            d.truncate(int(los(n + 1)));
            break;
        case 6:
            if (n >= 8) {
                // The starts run from 0 to n - 5, so both four-byte ranges lie within the data.
                // They may overlap.
                const quint32 a = los(n - 4), b = los(n - 4);
                // Kept aside because the next replace overwrites these bytes. Four bytes replace
                // four, so the length does not change and b stays valid.
                const QByteArray x = d.mid(a, 4);
                d.replace(a, 4, d.mid(b, 4));
                d.replace(b, 4, x);
            }
            break;
        default:
            if (n >= 4) {   // a number at a random place set to an edge value
                static const quint32 liczby[] = {0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFF, 0x8000};
                const quint32 v = liczby[los(sizeof liczby / sizeof *liczby)];
                // From 0 to n - 4, so the four bytes written below fit; with n = 4 the only place
                // is 0.
                const quint32 p = los(n - 3);
                // The lowest byte goes first: 0x80000000 is written as 00 00 00 80. This is the
                // byte order of the numbers in zip and dBase headers.
                for (int i = 0; i < 4; ++i)
                    d[int(p) + i] = char((v >> (8 * i)) & 0xFF);
            }
        }
    }

    // Each draw advances this one generator, so adding, removing or reordering a draw changes the
    // inputs that follow for the same seed.
    std::mt19937 m_los;
};

// GoogleTest makes a new fixture object for each test, so tests do not share the temporary folder,
// and it is removed with the object. Tests prepare their seeds and hand them with a reader to
// przepusc, which does the judging.
class Fuzz : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    // A file that cannot be opened gives the same empty array as an empty file. Where the
    // difference matters, the caller has to check it.
    static QByteArray bajty(const QString &plik)
    {
        QFile f(plik);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Returns void because ASSERT_TRUE needs that; a failed assertion leaves this function, and
    // the caller goes on. The file is closed on return, so the data is on disk before a reader
    // opens it.
    static void zapisz(const QString &plik, const QByteArray &dane)
    {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(dane);
    }

    // Feeds `ile` mutations of the seeds to `czytaj` through the file `plik`;
    // `przygotuj` turns a mutated input into the file (by default: writes it).
    void przepusc(const char *czytnik, const QList<QByteArray> &wzory, int ile, const QString &plik,
                  const std::function<void(const QString &)> &czytaj,
                  const std::function<void(const QString &, const QByteArray &)> &przygotuj = {})
    {
        // The reader's name is mixed into the seed, so each reader has its own sequence, and
        // changing the number of inputs of one does not shift those of another.
        Mutator m(ziarno() ^ qHash(QByteArray(czytnik)));
        int odrzucone = 0;
        for (int i = 0; i < ile; ++i) {
            // The list must hold at least one seed, even where `przygotuj` ignores the input.
            const QByteArray wejscie = m.mutuj(wzory.at(int(m.los(quint32(wzory.size())))));
            // The same path is used for each input, so the preparation must replace the whole
            // file. It runs outside the try block and before the timer: an exception of its own is
            // not taken for a refusal, and its time is not counted.
            if (przygotuj)
                przygotuj(plik, wejscie);
            else
                zapisz(plik, wejscie);
            QString blad;
            QElapsedTimer czas;
            czas.start();
            // The program's own error is caught first so that it can count as a refusal; the
            // handlers after it turn anything else into a failure.
            try {
                czytaj(plik);
            } catch (const Exception &e) {
                // Counted before the message is checked, so a refusal with a poor message is in
                // the count too.
                ++odrzucone;
                if (!e.message().contains(QDir::toNativeSeparators(plik)) && !e.message().contains(QFileInfo(plik).fileName()))
                    blad = QStringLiteral("the message does not name the file: ") + e.message();
            } catch (const std::exception &e) {
                blad = QStringLiteral("a foreign exception: ") + QString::fromLocal8Bit(e.what());
            } catch (...) {
                blad = QStringLiteral("an unknown exception");
            }
            if (czas.elapsed() > MaksCzasWejscia)
                blad = QStringLiteral("took %1 ms").arg(czas.elapsed());
            // An empty text means that the input passed, whether it was read or properly refused.
            if (!blad.isEmpty()) {
                QTemporaryDir kept(QDir::temp().filePath(QStringLiteral("fuzz-XXXXXX")));
                // The folder must outlive the test: the next input overwrites the file, and
                // m_folder is deleted at the end.
                kept.setAutoRemove(false);
                const QString zachowany = kept.filePath(QFileInfo(plik).fileName());
                QFile::copy(plik, zachowany);
                // The failure is not fatal, so the remaining inputs still run. The seed printed is
                // the one from ziarno(), before the reader's name is mixed in, and can be given
                // back through ORVENA_FUZZ_SEED as it stands.
                ADD_FAILURE() << czytnik << " input " << i << " (seed " << ziarno() << "): " << blad.toStdString()
                              << "\n  kept as " << zachowany.toStdString();
            }
        }
        // The mutations must reach past the first checks.
        RecordProperty(czytnik, QStringLiteral("%1 of %2 refused").arg(odrzucone).arg(ile).toStdString());
    }

    QString sciezka(const char *nazwa) const { return m_folder.filePath(QString::fromLatin1(nazwa)); }

    QTemporaryDir m_folder;
};

// The built-in template packs quoted and doubled quotes, conditions, bands, a nested expression
// and an unclosed bracket into a few lines, so that small mutations hit many parts of the syntax.
TEST_F(Fuzz, PrintTemplates)
{
    QList<QByteArray> wzory{
        "szablon tytul=\"Rb \"\"X\"\"\" orientacja=pozioma marginesy=5,6,7,8 rozmiar=9\n"
        "strona nazwa=A jesli=\"a = 1 and not (b <> 'x')\"\n"
        "pasmo naglowek_tabeli wysokosc=12.5 powtarzaj\n"
        "  tekst x=1 y=2 w=30 h=4 ramka=LD wyrownanie=prawo format=kwota | Plan [IIF(a > -1, SUMA(frW.R1), 0)] [[x\n"
        "pasmo dane zbior=frW master=frS klucz=DZIAL,ROZDZIAL biezacy jesli=\"PUSTE(frW.R2) or frW.R1 * 2 / 3 >= 1\"\n"
        "  linia x=0 y=1 w=10 h=0 grubosc=0.5\n"};
    // Every shipped template reads as it is, and seeds the mutations.
    const QDir szablony(qEnvironmentVariable("ORVENA_SOURCE_DIR") + QStringLiteral("/szablony"));
    // Without ORVENA_SOURCE_DIR the path is /szablony; if that does not exist, the built-in text
    // is the only seed. The number of seeds enters the draw, so adding a template changes the
    // inputs of this test.
    for (const QString &n : szablony.entryList({QStringLiteral("*.frf")}, QDir::Files)) {
        EXPECT_NO_THROW(druk::CzytnikSzablonu::czytajPlik(szablony.filePath(n))) << n.toStdString();
        wzory << bajty(szablony.filePath(n));
    }
    przepusc("template", wzory, 600, sciezka("szablon.frf"),
             [](const QString &p) { druk::CzytnikSzablonu::czytajPlik(p); });
}

TEST_F(Fuzz, RuleScripts)
{
    // The limits are static, shared by all scripts in the process, so the earlier ones are kept
    // and put back at the end.
    const SkryptJS::Limity dawne = SkryptJS::limity();
    // The mutator can insert an endless loop, for(;;){}. A limit of 200 ms lies far below the 5000
    // ms allowed for one input.
    SkryptJS::UstawLimity({.czasMs = 200, .pamiec = 64LL * 1024 * 1024});
    const QList<QByteArray> wzory{
        "var n = 0;\n"
        "function F_R1(a) { n++; return porownaj(kwota('12,5'), '<=', 12.49, 'RIO'); }\n"
        "function F_R2(a) { var s = 0; for (var i = 0; i < 10; ++i) s += i; return s > 40 ? ' ' : '1#2#='; }\n"
        "function START_F() { return JSON.stringify({a: [1, 2, {b: 'x'}]}); }\n",
        "function W_R1() { var t = []; for (var k in {a: 1, b: 2}) t.push(k); return t.join(','); }\n"
        "function F_R1(a) { try { throw new Error('x'); } catch (e) { return String(e); } }\n"};
    przepusc("rule script", wzory, 200, sciezka("definicjaJB.pas"), [](const QString &p) {
        SkryptJS s;
        // The source is given the file's name, so that an error in compiling can name the file as
        // przepusc demands.
        s.UstawZrodlo(QString::fromUtf8(bajty(p)), QFileInfo(p).fileName());
        s.Kompiluj();
        for (const char *f : {"F_R1", "F_R2", "START_F", "W_R1"}) {
            // A mutation may have removed or renamed a function, and neither seed defines all
            // four: W_R1 is in the second alone, F_R2 and START_F in the first.
            if (!s.MaFunkcje(QString::fromLatin1(f)))
                continue;
            // An error from a call is judged here, because it names the function and not the file.
            // One that does is swallowed and the next function is called; one that does not is
            // thrown on as a std::runtime_error, which przepusc reports as foreign.
            try {
                s.Wywolaj(QString::fromLatin1(f), {WartoscSkryptu(QStringLiteral(" "))});
            } catch (const EAbstractError &e) {
                // the error of a call names its function
                if (!e.message().contains(QString::fromLatin1(f)))
                    throw std::runtime_error(e.message().toStdString());
            }
        }
    });
    // This line is reached even when readers fail, since przepusc catches what they throw.
    SkryptJS::UstawLimity(dawne);
}

TEST_F(Fuzz, Workbooks)
{
    const QString wzor = sciezka("wzor.xlsx");
    {
        // The seed is made by the program's own writer, with a text, a number, a date, a formula
        // and a logical value typed in, plus a merged range. The row comes before the column: (2,
        // 1) is the A2 that the formula sums.
        excel::Skoroszyt s;
        excel::Arkusz &a = *s.arkusze.front();
        s.wpisz(a, 1, 1, QStringLiteral("Zażółć"));
        s.wpisz(a, 2, 1, QStringLiteral("1 234,56"));
        s.wpisz(a, 2, 2, QStringLiteral("31.03.2024"));
        s.wpisz(a, 3, 1, QStringLiteral("=SUM(A2:A2)*2"));
        s.wpisz(a, 3, 2, QStringLiteral("prawda"));
        a.scalenia.append(excel::Obszar{1, 1, 1, 3});
        s.zapisz(wzor);
    }
    // The parts of the seed, to mutate one of them and pack them again.
    QList<std::pair<QString, QByteArray>> czesci;
    {
        excel::CzytnikPakietu p(wzor);
        for (const char *n : {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                              "xl/styles.xml", "xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"})
            czesci.append({QString::fromLatin1(n), p.czesc(QString::fromLatin1(n))});
    }
    // The last part is the sheet itself. If it were empty, the mutations would have no cells to
    // work on.
    ASSERT_FALSE(czesci.last().second.isEmpty());
    // A generator apart from the one in przepusc, which passes only the mutated bytes to the
    // preparation and not its Mutator.
    Mutator wybor(ziarno());
    const auto czytaj = [](const QString &p) {
        // What was accepted is also saved again, so the writer meets the odd values the reader let
        // through. The copy's name begins with the input's full path, so an error naming the copy
        // names the input as well.
        const auto s = excel::Skoroszyt::wczytaj(p);
        s->zapisz(p + QStringLiteral(".kopia.xlsx"));
    };
    // whole files mutated: mostly refused by the zip layer
    przepusc("workbook file", {bajty(wzor)}, 150, sciezka("zeszyt.xlsx"), czytaj);
    // one part mutated and packed again: the XML reading
    przepusc("workbook part", {QByteArray()}, 400, sciezka("czesc.xlsx"), czytaj,
             [&](const QString &plik, const QByteArray &) {
                 // A fresh copy of the parts for each input, so the damage of one does not carry
                 // over to the next.
                 QList<std::pair<QString, QByteArray>> c = czesci;
                 const int i = int(wybor.los(quint32(c.size())));
                 c[i].second = wybor.mutuj(c[i].second);
                 // Packing after the mutation gives a well-formed zip around a damaged part, so
                 // the input gets past the zip layer.
                 excel::zapiszPakiet(plik, c);
             });
}

TEST_F(Fuzz, DBaseTables)
{
    const QString wzor = sciezka("WZOR.DBF");
    {
        // The block ends the life of the table before bajty reads the file below.
        db::DbfTable t(nullptr, wzor);
        t.createTable({{QStringLiteral("NAZWA"), db::FieldType::String, 20, 0},
                       {QStringLiteral("KWOTA"), db::FieldType::Float, 12, 2},
                       {QStringLiteral("ILOSC"), db::FieldType::Integer, 5, 0},
                       {QStringLiteral("ID"), db::FieldType::LargeInt, 20, 0},
                       {QStringLiteral("DATA"), db::FieldType::Date},
                       {QStringLiteral("ZATW"), db::FieldType::Boolean}});
        t.appendRecord({QStringLiteral("Łódź"), 1234.5, 42, qint64(9876543210LL), QDate(2024, 2, 29), true});
        t.appendRecord({QStringLiteral("b"), -0.5, -7, qint64(0), QDate(1999, 12, 31), false});
        // A record of nulls, so that the seed also holds empty fields of each type.
        t.appendRecord({QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    }
    przepusc("dBase table", {bajty(wzor)}, 600, sciezka("DANE.DBF"), [](const QString &p) {
        db::DbfTable t(nullptr, p);
        t.open();
        // The values are dropped; asking for each as text runs the conversion of its type on
        // damaged bytes. Only eof() ends the loop, so a damaged record count shows up as time.
        for (t.first(); !t.eof(); t.next())
            for (int i = 0; i < t.fieldCount(); ++i)
                (void)t.fields(i).asString();
    });
}

TEST_F(Fuzz, IniFiles)
{
    // The seed mixes a byte order mark, a comment, CRLF line ends, spaces round an equals sign, a
    // quoted value and letters beyond ASCII.
    const QByteArray wzor = "\xEF\xBB\xBF; komentarz\r\n[configJB]\r\nGDBPath = serwer:/bazy/jb.fdb\r\n"
                            "PasswordInterbase=\"tajne\"\r\n\r\n[WELMORA]\r\norvena-jb=/home/jb.ini\r\nOpis=Urząd\r\n";
    przepusc("INI file", {wzor}, 600, sciezka("program.ini"), [](const QString &p) {
        // The bytes and the state are taken before the write below, which goes to the same file.
        const QByteArray przed = bajty(p);
        const TProfile::StanPliku stan = TProfile::Stan(p);
        // In the unmutated seed, orvena-jb stands in another section and Brak nowhere, so both
        // take the path of the default value.
        for (const char *k : {"GDBPath", "PasswordInterbase", "orvena-jb", "Brak"})
            (void)TProfile::CzytajWartosc(p, QStringLiteral("configJB"), QString::fromLatin1(k), QStringLiteral("d"));
        const bool zapisany = TProfile::ZapiszWartosc(p, QStringLiteral("configJB"), QStringLiteral("GDBPath"),
                                                      QStringLiteral("nowy:/baza.fdb"));
        // A file that cannot be decoded stays as it was; one that can reads
        // back what was written.
        if (stan != TProfile::StanPliku::Czytelny) {
            // Both must hold for an unreadable file: the write reports failure, and the bytes are
            // the same as before.
            if (zapisany || bajty(p) != przed)
                throw std::runtime_error("an undecoded file was written");
        } else if (!zapisany || TProfile::CzytajWartosc(p, QStringLiteral("configJB"), QStringLiteral("GDBPath"))
                                    != QStringLiteral("nowy:/baza.fdb")) {
            // A std::runtime_error is not the program's own error, so przepusc reports it as a
            // failure and never as a refusal.
            throw std::runtime_error("the value written does not read back");
        }
    });
}

} // namespace
