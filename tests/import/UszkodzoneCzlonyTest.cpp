// Members of an archive are outside input: a dBase header that lies about its
// record count or field widths, a memo block past the end of the memo file,
// a truncated member, a missing memo file. Each load of such a member fails
// with a message naming the file, leaves the workstation's buffer empty and
// another workstation's rows as they were. Mutated members (the readers alone
// and whole loads) never crash or hang the program.
#include "ArchiwumImportu.h"

#include "import/bufor/BuforImportu.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "platform/base/Errors.h"
#include "support/Pomiar.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <fcntl.h>
#include <unistd.h>

using namespace import;
using wysylka::ArchiwumEksportu;
using wysylka::RodzajWysylki;
using wysylka::TrybArchiwum;

namespace {

class UszkodzoneCzlonyTest : public ArchiwumImportu {
protected:
    // An archive of one unit with D and W reports (texts in memo fields), unpacked.
    void SetUp() override
    {
        ArchiwumImportu::SetUp();
        jednostka(11, QStringLiteral("Alfa"));
        sprawozdanie({101, 11, QStringLiteral("D")});
        sprawozdanie({102, 11, QStringLiteral("W")});
        for (int i = 0; i < 6; ++i)
            wiersz(QStringLiteral("JBD2"), 101, 11,
                   {{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"STATUS", "0"}, {"PAR", QStringLiteral("0%1").arg(70 + i)}, {"PAR4", "0"}, {"R1", 1.25 * i},
                    {"UWAGI", QStringLiteral("Uwaga %1 – żółć").arg(i)}});
        wiersz(QStringLiteral("JBW2"), 102, 11,
               {{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"STATUS", "0"}, {"PAR", "401"}, {"PAR4", "0"}, {"R1", 6.0}});
        ArchiwumEksportu a(baza(), ustawienia());
        const wysylka::WynikArchiwum w = a.Eksportuj(RodzajWysylki::Calosc, TrybArchiwum::Podstawowe);
        m_wzor = rozpakujDoKatalogu(w.archiwum, w.haslo);
        m_baza = w.nazwa.mid(1, w.nazwa.size() - 5);
        sql(QStringLiteral("INSERT INTO BUF_JBD2 (BUF_ID, IDSPRAW, PAR) VALUES (8, 1, 'obcy')"));
    }

    // A fresh copy of the unpacked archive.
    QString kopia()
    {
        const QString k = katalog(QStringLiteral("kopia"));
        for (const QString &p : QDir(m_wzor).entryList(QDir::Files))
            QFile::copy(QDir(m_wzor).filePath(p), QDir(k).filePath(p));
        return k;
    }
    QString plik(const QString &folder, const QString &litera) const { return QDir(folder).filePath(litera + m_baza + ".DBF"); }
    QString naglowki() const { return QStringLiteral("X") + m_baza + QStringLiteral(".DBF"); }

    static QByteArray czytaj(const QString &p)
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void zapisz(const QString &p, const QByteArray &b)
    {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    }
    // The offset of a field in a record and its width, from the file's header.
    static std::pair<int, int> pole(const QByteArray &dbf, const char *nazwa)
    {
        int offset = 1;
        for (int i = 32; i + 32 <= dbf.size() && dbf.at(i) != '\r'; i += 32) {
            const int szer = quint8(dbf.at(i + 16));
            if (QByteArray(dbf.constData() + i).left(11) == QByteArray(nazwa))
                return {offset, szer};
            offset += szer;
        }
        return {-1, 0};
    }
    static int dlugoscNaglowka(const QByteArray &dbf) { return quint8(dbf.at(8)) | quint8(dbf.at(9)) << 8; }
    static int dlugoscRekordu(const QByteArray &dbf) { return quint8(dbf.at(10)) | quint8(dbf.at(11)) << 8; }
    // The text of a field in a record (0-based) replaced, cut to the field's
    // width and padded with blanks: a number's on the left, a text's on the right.
    static void wpiszPole(const QString &p, int rekord, const char *nazwa, const QByteArray &tekst, bool liczba)
    {
        QByteArray b = czytaj(p);
        const auto [off, szer] = pole(b, nazwa);
        ASSERT_GT(off, 0);
        b.replace(dlugoscNaglowka(b) + rekord * dlugoscRekordu(b) + off, szer,
                  liczba ? tekst.left(szer).rightJustified(szer, ' ') : tekst.left(szer).leftJustified(szer, ' '));
        zapisz(p, b);
    }
    static void wpiszLiczbe(const QString &p, int rekord, const char *nazwa, const QByteArray &tekst) { wpiszPole(p, rekord, nazwa, tekst, true); }
    static void wpiszKwote(const QString &p, int rekord, const QByteArray &tekst) { wpiszLiczbe(p, rekord, "R1", tekst); }
    static void wpiszTekst(const QString &p, int rekord, const char *nazwa, const QByteArray &tekst) { wpiszPole(p, rekord, nazwa, tekst, false); }

    QString m_wzor, m_baza;
};

TEST_F(UszkodzoneCzlonyTest, ADamagedMemberStopsTheLoadNamingItsFileWithNothingWritten)
{
    struct Przypadek {
        const char *opis;
        const char *litera;      // the damaged member
        std::function<void(const QString &dbf)> psuj;
        const char *wKomunikacie = nullptr;   // besides the file's name
    } przypadki[] = {
        {"headers claim more records than the file holds", "X",
         [](const QString &p) {
             QByteArray b = czytaj(p);
             b[4] = char(0x10);
             b[5] = char(0x27);
             zapisz(p, b);
         }},
        {"a record count of four billion", "D",
         [](const QString &p) {
             QByteArray b = czytaj(p);
             for (int i = 4; i < 8; ++i)
                 b[i] = char(0xFF);
             zapisz(p, b);
         }},
        {"a field wider than the records", "D",
         [](const QString &p) {
             QByteArray b = czytaj(p);
             b[32 + 16] = char(quint8(b[32 + 16]) + 40);
             zapisz(p, b);
         }},
        {"a header length past the end of the file", "W",
         [](const QString &p) {
             QByteArray b = czytaj(p);
             b[8] = char(0xF0);
             b[9] = char(0xFF);
             zapisz(p, b);
         }},
        {"a memo block past the end of the memo file", "D",
         [](const QString &p) {
             QByteArray b = czytaj(p);
             const auto [off, szer] = pole(b, "UWAGI");
             ASSERT_GT(off, 0);
             const QByteArray blok = QByteArray("999999").rightJustified(szer, ' ');
             b.replace(dlugoscNaglowka(b) + off, szer, blok);
             zapisz(p, b);
         }},
        {"a memo text without its end mark", "D",
         [](const QString &p) {
             const QString dbt = p.left(p.size() - 4) + QStringLiteral(".DBT");
             QByteArray m = czytaj(dbt);
             m.replace(char(0x1A), 'x');
             zapisz(dbt, m);
         }},
        {"a memo file that is missing", "D",
         [](const QString &p) { QFile::remove(p.left(p.size() - 4) + QStringLiteral(".DBT")); }},
        {"a member cut in the middle of a record", "D",
         [](const QString &p) {
             QByteArray b = czytaj(p);
             zapisz(p, b.left(dlugoscNaglowka(b) + (b.size() - dlugoscNaglowka(b)) / 2));
         }},
        {"a member cut inside its header", "X", [](const QString &p) { zapisz(p, czytaj(p).left(40)); }},
        {"records pointing at one long memo text over and over", "D",
         [](const QString &p) {
             // A text of 1 MB at the end of the memo file, and 80 records pointing at it.
             const QString dbt = p.left(p.size() - 4) + QStringLiteral(".DBT");
             QByteArray m = czytaj(dbt);
             m.resize((m.size() + 511) / 512 * 512, '\0');
             const int blok = int(m.size() / 512);
             m += QByteArray(1024 * 1024, 'a') + "\x1a\x1a";
             zapisz(dbt, m);
             QByteArray b = czytaj(p);
             const int h = dlugoscNaglowka(b);
             const int r = quint8(b.at(10)) | quint8(b.at(11)) << 8;
             const auto [off, szer] = pole(b, "UWAGI");
             QByteArray rekord = b.mid(h, r);
             rekord.replace(off, szer, QByteArray::number(blok).rightJustified(szer, ' '));
             QByteArray nowy = b.left(h);
             for (int i = 0; i < 80; ++i)
                 nowy += rekord;
             nowy[4] = char(80);
             nowy[5] = nowy[6] = nowy[7] = char(0);
             zapisz(p, nowy);
         }},
        {"a number field holding letters", "D",
         [](const QString &p) {
             QByteArray b = czytaj(p);
             const auto [off, szer] = pole(b, "R1");
             b.replace(dlugoscNaglowka(b) + off, szer, QByteArray("abc").rightJustified(szer, ' '));
             zapisz(p, b);
         }},
        // Amounts beyond what a package may give are refused the same way.
        {"an amount of 1e300", "D", [](const QString &p) { wpiszKwote(p, 2, "1e300"); }, "rekord 3, pole 'R1'"},
        {"an amount field full of nines", "D", [](const QString &p) { wpiszKwote(p, 1, QByteArray(40, '9')); },
         "rekord 2, pole 'R1'"},
        {"an amount one cent beyond the limit, negative", "W", [](const QString &p) { wpiszKwote(p, 0, "-1000000000000.00"); },
         "poza zakresem kwot"},
        {"a REGON holding a byte code page 1250 does not define", "D",
         [](const QString &p) {
             QByteArray b = czytaj(p);
             const auto [off, szer] = pole(b, "REGON");
             ASSERT_GT(off, 0);
             b.replace(dlugoscNaglowka(b) + dlugoscRekordu(b) + off, szer, QByteArray("1234\x98" "6789").leftJustified(szer, ' '));
             zapisz(p, b);
         },
         "rekord 2, pole 'REGON': bajt 0x98"},
        {"an amount field of a memo-less member holding \"inf\"", "W", [](const QString &p) { wpiszKwote(p, 0, "inf"); },
         "pole 'R1'"},
        // The value is told as the file holds it, not as the nearest number shown.
        {"an amount a hundredth of a cent beyond the limit", "D", [](const QString &p) { wpiszKwote(p, 3, "999999999999.9901"); },
         "rekord 4, pole 'R1': wartość \"999999999999.9901\" jest poza zakresem kwot"},
        // A report's version below 0 or with a fraction is refused as the XML packages' reader refuses it.
        {"a header with the version -1", "X", [](const QString &p) { wpiszLiczbe(p, 0, "WERSJA", "-1"); },
         "rekord 1, pole 'WERSJA': wersja sprawozdania \"-1\" jest ujemna"},
        {"a header with the version -99999999", "X", [](const QString &p) { wpiszLiczbe(p, 1, "WERSJA", "-99999999"); },
         "rekord 2, pole 'WERSJA': wersja sprawozdania \"-99999999\" jest ujemna"},
        {"a header with the version 1.5", "X", [](const QString &p) { wpiszLiczbe(p, 0, "WERSJA", "1.5"); },
         "rekord 1, pole 'WERSJA': liczba \"1.5\" ma część ułamkową"},
        // A text with a NUL inside it, told by the member's own field (the
        // paragraph the fix-ups split by its PAR, not PAR4).
        {"a REGON with a NUL inside it", "D", [](const QString &p) { wpiszTekst(p, 1, "REGON", QByteArray("1234\0" "6789", 9)); },
         "rekord 2, pole 'REGON': tekst zawiera bajt 0x00"},
        {"a paragraph with a NUL inside it", "D", [](const QString &p) { wpiszTekst(p, 0, "PAR", QByteArray("08\0" "3", 4)); },
         "rekord 1, pole 'PAR': tekst zawiera bajt 0x00"},
        {"a record flag neither blank nor an asterisk", "D",
         [](const QString &p) {
             QByteArray b = czytaj(p);
             b[dlugoscNaglowka(b) + dlugoscRekordu(b)] = 'X';
             zapisz(p, b);
         },
         "rekord 2, znacznik usunięcia: bajt 0x58"},
        // An amount finer than its field declares (the writer's four places) is never rounded to the field.
        {"an amount finer than its field keeps", "D", [](const QString &p) { wpiszKwote(p, 0, "0.00001"); },
         "rekord 1, pole 'R1': \"0.00001\" ma więcej miejsc po przecinku, niż przechowuje pole (4)"},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The buffer holds the good archive first.
        auto s = silnik();
        const QString dobra = kopia();
        ASSERT_TRUE(s->WczytajDoBufora(naglowki(), dobra));
        ASSERT_GT(bufor(QStringLiteral("BUF_JBD2")), 0);

        const QString k = kopia();
        const QString zly = plik(k, QLatin1String(p.litera));
        p.psuj(zly);
        dialogs->clear();
        QElapsedTimer czas;
        czas.start();
        EXPECT_FALSE(s->WczytajDoBufora(naglowki(), k));
        testing_support::czasPonizej(p.opis, czas.elapsed(), 20000);
        ASSERT_EQ(dialogs->messages().size(), 1);
        EXPECT_EQ(dialogs->messages().at(0).kind, ui::DialogKind::Error);
        EXPECT_TRUE(dialogs->texts().at(0).contains(QFileInfo(zly).fileName())) << dialogs->texts().at(0).toStdString();
        if (p.wKomunikacie)
            EXPECT_TRUE(dialogs->texts().at(0).contains(QString::fromUtf8(p.wKomunikacie))) << dialogs->texts().at(0).toStdString();
        EXPECT_TRUE(dialogs->texts().at(0).startsWith(QStringLiteral("Wczytanie pliku %1 do bufora nie powiodło się").arg(naglowki())));
        for (const char *t : {"BUF_JBSPRAWOZD", "BUF_JBD2", "BUF_JBW2", "BUF_JBOBS", "BUF_JBSPRAWPLAN", "BUF_JBBLEDY"})
            EXPECT_EQ(bufor(QLatin1String(t)), 0) << t;
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBD2 WHERE BUF_ID=8")), 1);

        // The damaged member chosen alone: the same.
        if (QLatin1String(p.litera) != QLatin1String("X")) {
            dialogs->clear();
            EXPECT_FALSE(s->WczytajDoBufora(QFileInfo(zly).fileName(), k));
            ASSERT_EQ(dialogs->texts().size(), 1);
            EXPECT_TRUE(dialogs->texts().at(0).contains(QFileInfo(zly).fileName()));
        }
    }
}

// The members of the types whose declarations hold their paragraph rows to
// naming their section (the revenue and expenditure rows), each read alone
// and in a whole archive: a paragraph row naming a chapter or a paragraph
// with its section blank, without the section's field or with that field
// zero characters wide is refused naming the file, the record and the
// field, with nothing written; a chapter sum without a section loads, and
// every amount the chapter sums add, a tenth of a grosz or four places,
// arrives in the buffer exactly as the member states it.
TEST_F(UszkodzoneCzlonyTest, ParagraphRowsNameTheirSectionAndAmountsArriveAsStated)
{
    QStringList typy;
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
        if (!o.wczytywanie.klasyfikacja.dzial.isEmpty() && !typy.contains(o.kod))
            typy << o.kod;
    ASSERT_EQ(typy, (QStringList{"D", "W"}));
    struct Przypadek {
        QString opis;
        int rekord;              // the record changed (1-based)
        QVariantMap zmiany;      // its fields so
        QString bezPola;         // a field the member is written without
        bool zeroweDzialy = false;   // the section's field zero characters wide
        QString wKomunikacie;    // empty: loaded
    };
    int sprawdzone = 0;
    for (const QString &kod : std::as_const(typy)) {
        const OpisTypuSprawozdania &o = *TypySprawozdan::Opis(kod);
        const auto &kl = o.wczytywanie.klasyfikacja;
        QList<Przypadek> przypadki = {
            {"a paragraph row without its section", 2, {{kl.dzial, ""}}, {}, false, "rekord 2, pole 'DZIAL'"},
            {"a paragraph row naming its paragraph alone", 3, {{kl.dzial, ""}, {"ROZDZIAL", ""}}, {}, false,
             "rekord 3, pole 'DZIAL'"},
            {"a member without the section's field", 0, {}, kl.dzial, false, "rekord 1, pole 'DZIAL'"},
            {"a section field zero characters wide", 0, {}, {}, true, "pole 'DZIAL'"},
            {"a chapter sum without its section", 4, {{kl.dzial, ""}, {"ROZDZIAL", ""}}, {}, false, {}},
            {"an amount in grosze written with four places", 2, {{o.kwotyRozdzialow.first(), 0.01}}, {}, false, {}},
        };
        // The members' amounts have four places, and the buffer's (and the
        // database's) columns are DOUBLE PRECISION: the value goes in as the
        // member states it, the sums and checks taking it to the grosz.
        for (const QString &kwota : o.kwotyRozdzialow)
            przypadki.append({QStringLiteral("a tenth of a grosz in %1").arg(kwota), 3, {{kwota, 0.001}}, {}, false, {}});
        przypadki.append({"a negative amount of four places", 1, {{o.kwotyRozdzialow.last(), -1234.5678}}, {}, false, {}});
        for (const Przypadek &p : std::as_const(przypadki)) {
            SCOPED_TRACE((kod + QStringLiteral(": ") + p.opis).toStdString());
            // Three paragraph rows of a chapter and the chapter's sum.
            QList<QVariantMap> rekordy;
            for (int r = 0; r < 4; ++r) {
                QVariantMap w = wspolne({{kl.dzial, "801"}, {"ROZDZIAL", "80101"}, {kl.pole, r < 3 ? kl.wartosc : QStringLiteral("1")},
                                         {"PAR", r < 3 ? QStringLiteral("097%1").arg(r) : QStringLiteral("240303")}});
                for (const QString &k : o.kwotyRozdzialow)
                    w.insert(k, 1.25);
                if (r + 1 == p.rekord)
                    for (auto it = p.zmiany.cbegin(); it != p.zmiany.cend(); ++it)
                        w.insert(it.key(), it.value());
                w.remove(p.bezPola);
                rekordy << w;
            }
            QVector<db::DbfFieldDef> pola = polaCzlonu(kod);
            if (!p.bezPola.isEmpty())
                pola = bez(pola, {p.bezPola});
            const QString k = kopia();
            const QString sciezka = plik(k, kod);
            QFile::remove(sciezka);
            QFile::remove(sciezka.left(sciezka.size() - 4) + QStringLiteral(".DBT"));
            czlon(k, QFileInfo(sciezka).fileName(), pola, rekordy);
            if (p.zeroweDzialy) {
                // The section's field (one blank character in every record) declared zero wide.
                QByteArray b = czytaj(sciezka);
                const auto [off, szer] = pole(b, "DZIAL");
                ASSERT_GT(off, 0);
                ASSERT_EQ(szer, 3);
                const int h = dlugoscNaglowka(b), r = dlugoscRekordu(b);
                int opis = 32;
                while (QByteArray(b.constData() + opis).left(11) != QByteArray("DZIAL"))
                    opis += 32;
                QByteArray nowy = b.left(h);
                nowy[opis + 16] = char(0);
                const int dlugosc = r - szer;
                nowy[10] = char(dlugosc & 0xFF);
                nowy[11] = char(dlugosc >> 8);
                for (int i = h; i + r <= b.size(); i += r)
                    nowy += b.mid(i, off) + b.mid(i + off + szer, r - off - szer);
                nowy += b.mid(h + (b.size() - h) / r * r);
                zapisz(sciezka, nowy);
            }
            const QString tabela = TabeleSprawozdan::TabelaBuforaTypu(kod);
            for (const bool cale : {false, true}) {
                SCOPED_TRACE(cale ? "a whole archive" : "the member alone");
                ++sprawdzone;
                CzyscBufor(baza(), kBuf);
                auto s = silnik();
                dialogs->clear();
                const bool wczytane = s->WczytajDoBufora(cale ? naglowki() : QFileInfo(sciezka).fileName(), k);
                if (!p.wKomunikacie.isEmpty()) {
                    EXPECT_FALSE(wczytane);
                    ASSERT_EQ(dialogs->texts().size(), 1) << dialogs->texts().join(u'\n').toStdString();
                    const QString t = dialogs->texts().at(0);
                    EXPECT_EQ(dialogs->messages().at(0).kind, ui::DialogKind::Error);
                    EXPECT_TRUE(t.contains(QStringLiteral("Plik %1").arg(QFileInfo(sciezka).fileName()))) << t.toStdString();
                    EXPECT_TRUE(t.contains(p.wKomunikacie)) << t.toStdString();
                    for (const QString &b : {QStringLiteral("BUF_JBSPRAWOZD"), QStringLiteral("BUF_JBOBS"), tabela})
                        EXPECT_EQ(bufor(b), 0) << b.toStdString();
                    continue;
                }
                ASSERT_TRUE(wczytane) << dialogs->texts().join(u'\n').toStdString();
                EXPECT_EQ(bufor(tabela, QStringLiteral("IDSPRAW IN (SELECT IDSPRAW FROM BUF_JBSPRAWOZD WHERE BUF_ID=? AND "
                                                       "TYPSPR=?)"),
                                {kBuf, kod}),
                          4);
                for (auto it = p.zmiany.cbegin(); it != p.zmiany.cend(); ++it)
                    if (o.kwotyRozdzialow.contains(it.key()))
                        EXPECT_EQ(bufor(tabela, it.key() + QStringLiteral("=?"), {it.value()}), 1) << it.key().toStdString();
                EXPECT_EQ(bufor(tabela, QStringLiteral("STATUS='1' AND DZIAL IS NULL")), p.rekord == 4 ? 1 : 0);
            }
        }
    }
    EXPECT_GT(sprawdzone, 40);
}

// Every whole-number field of the headers' member (X) and of the revenue
// member (D), widened so that any number fits it, given a value at or past
// the limits of whole numbers in its first record: the archive is loaded
// with that number in the field's buffer column, or refused naming the
// file, the record and the field with nothing written. Never stored as
// nothing, wrapped round or read from an exponent ("1e3" is no whole number
// as a package writes it either); a blank version is refused as a package's.
TEST_F(UszkodzoneCzlonyTest, WholeNumbersAtAndPastTheLimitsAreStoredExactlyOrRefused)
{
    // What the load sets itself: the keys (the sender's are only matched)
    // and the mark of the checks after the load.
    const QStringList klucze = {QStringLiteral("IDSPRAW"), QStringLiteral("IDD"), QStringLiteral("BUF_ID"), QStringLiteral("ZDARZIMP")};
    const QByteArray liczby[] = {"2147483647", "-2147483648", "2147483648", "-2147483649", "10000000000", "32768", "-32769",
                                 "9223372036854775807", "1e10", "1e3", "1.0", ""};
    int przypadkow = 0;
    for (const char *litera : {"X", "D"}) {
        const QString tabela = QLatin1String(litera) == QLatin1String("X") ? QStringLiteral("BUF_JBSPRAWOZD") : QStringLiteral("BUF_JBD2");
        // The member again with each whole-number field twenty characters wide.
        const QString szeroki = kopia();
        const QString sciezka = plik(szeroki, QLatin1String(litera));
        QStringList pola;
        {
            const CzlonDbf m = CzlonDbf::Czytaj(sciezka);
            QVector<db::DbfFieldDef> definicje = m.pola();
            for (db::DbfFieldDef &d : definicje)
                if (d.nativeType == 'N' && d.decimals == 0) {
                    d.width = 20;
                    d.type = db::FieldType::LargeInt;
                    pola << d.name;
                }
            przepiszPolami(sciezka, definicje);
        }
        ASSERT_FALSE(pola.isEmpty());
        for (const QString &pole : std::as_const(pola))
            for (const QByteArray &liczba : liczby) {
                if (liczba.isEmpty() && pole != QLatin1String("WERSJA"))
                    continue;
                SCOPED_TRACE(QStringLiteral("%1 %2 = \"%3\"").arg(QLatin1String(litera), pole, QString::fromLatin1(liczba)).toStdString());
                ++przypadkow;
                CzyscBufor(baza(), kBuf);
                const QString k = katalog(QStringLiteral("przypadek"));
                for (const QString &p : QDir(szeroki).entryList(QDir::Files))
                    QFile::copy(QDir(szeroki).filePath(p), QDir(k).filePath(p));
                wpiszLiczbe(plik(k, QLatin1String(litera)), 0, pole.toLatin1().constData(), liczba);
                auto s = silnik();
                dialogs->clear();
                if (!s->WczytajDoBufora(naglowki(), k)) {
                    ASSERT_EQ(dialogs->texts().size(), 1);
                    const QString t = dialogs->texts().at(0);
                    EXPECT_TRUE(t.contains(QFileInfo(plik(k, QLatin1String(litera))).fileName())) << t.toStdString();
                    EXPECT_TRUE(t.contains(QStringLiteral("rekord 1, pole '%1'").arg(pole))) << t.toStdString();
                    for (const char *b : {"BUF_JBSPRAWOZD", "BUF_JBD2", "BUF_JBOBS"})
                        EXPECT_EQ(bufor(QLatin1String(b)), 0) << b;
                    continue;
                }
                EXPECT_EQ(dialogs->messages().size(), 0) << dialogs->texts().join(QLatin1Char('\n')).toStdString();
                bool jestLiczba = false;
                const qint64 n = liczba.toLongLong(&jestLiczba);
                // "1e3" and the like are never a number the load takes, nor a blank version.
                EXPECT_TRUE(jestLiczba) << "taken";
                if (!jestLiczba || klucze.contains(pole))
                    continue;
                EXPECT_EQ(bufor(tabela, pole + QStringLiteral("=?"), {n}), 1) << "not stored as the file holds it";
            }
    }
    EXPECT_GT(przypadkow, 100);
}

// The highest resident memory of the process since the last reset (kB); the
// reset makes the figure the peak of what follows it.
long czlonyPikPamieci(bool zeruj)
{
    if (zeruj) {
        const int c = ::open("/proc/self/clear_refs", O_WRONLY);
        if (c >= 0) {
            [[maybe_unused]] const ssize_t n = ::write(c, "5", 1);
            ::close(c);
        }
    }
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

TEST_F(UszkodzoneCzlonyTest, LargeMembersAreReadInBoundedMemoryAndRowCountBombsAreRefusedAtOnce)
{
    // Members made of the D member's first record repeated, each with its own
    // R1; the biggest are sparse files (only the header is written).
    const QByteArray d = czytaj(plik(m_wzor, "D"));
    const int h = dlugoscNaglowka(d);
    const int r = quint8(d.at(10)) | quint8(d.at(11)) << 8;
    const auto [offPola, szerPola] = pole(d, "R1");
    const auto offR1 = offPola;
    const auto szerR1 = szerPola;
    ASSERT_GT(offR1, 0);
    const QString k = katalog(QStringLiteral("duze"));
    const auto czlonZRekordow = [&](qint64 ile, bool zapiszRekordy) {
        const QString p = plik(k, "D");
        QFile::copy(plik(m_wzor, "D").left(plik(m_wzor, "D").size() - 4) + ".DBT", p.left(p.size() - 4) + ".DBT");
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return p;
        QByteArray naglowek = d.left(h);
        for (int i = 0; i < 4; ++i)
            naglowek[4 + i] = char((ile >> (8 * i)) & 0xFF);
        f.write(naglowek);
        if (zapiszRekordy) {
            QByteArray blok;
            for (qint64 i = 0; i < ile; ++i) {
                QByteArray rekord = d.mid(h, r);
                rekord.replace(offR1, szerR1, QByteArray::number(i).rightJustified(szerR1, ' '));
                blok += rekord;
                if (blok.size() > (1 << 20)) {
                    f.write(blok);
                    blok.clear();
                }
            }
            f.write(blok);
        } else if (ile < 0xFFFFFFFFLL) {
            f.resize(h + ile * r);
        }
        return p;
    };
    const qint64 limit = CzlonDbf::LimitRekordow;
    const struct {
        const char *opis;
        qint64 rekordy;
        bool zapisane;
        bool czytany;
        long pamiecKb;   // ceiling of the peak growth
        qint64 czasMs;
    } przypadki[] = {
        {"150,000 rows", 150000, true, true, 32 * 1024, 20000},
        {"one record above the limit", limit + 1, false, false, 8 * 1024, 2000},
        {"a million rows", 1000000, false, false, 8 * 1024, 2000},
        {"four billion rows the file does not hold", 0xFFFFFFFFLL, false, false, 8 * 1024, 2000},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QString sciezka = czlonZRekordow(p.rekordy, p.zapisane);
        if (!p.zapisane && p.rekordy != 0xFFFFFFFFLL) {
            // A sparse member of blank records: the file holds what the header says.
            ASSERT_EQ(QFileInfo(sciezka).size(), h + p.rekordy * r);
        }
        const long przed = czlonyPikPamieci(true);
        QElapsedTimer czas;
        czas.start();
        try {
            const CzlonDbf c = CzlonDbf::Czytaj(sciezka);
            EXPECT_TRUE(p.czytany);
            ASSERT_EQ(c.liczbaWierszy(), p.rekordy);
            EXPECT_EQ(c.tekst(int(p.rekordy - 1), QStringLiteral("R1")), QString::number(p.rekordy - 1));
            EXPECT_EQ(c.tekst(0, QStringLiteral("R1")), QStringLiteral("0"));
        } catch (const EDatabaseError &e) {
            EXPECT_FALSE(p.czytany) << e.message().toStdString();
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Nie można odczytać pliku ") + QFileInfo(sciezka).fileName()))
                << e.message().toStdString();
            if (p.rekordy > limit && p.rekordy < 0xFFFFFFFFLL)
                EXPECT_TRUE(e.message().contains(QString::number(limit))) << e.message().toStdString();
        }
        const long wzrost = czlonyPikPamieci(false) - przed;
        testing_support::czasPonizej(p.opis, czas.elapsed(), p.czasMs);
        if (przed > 0)
            EXPECT_LT(wzrost, p.pamiecKb);
        std::cout << "[ members  ] " << p.opis << ": " << czas.elapsed() << " ms, peak +" << wzrost << " kB\n";
    }
}

TEST_F(UszkodzoneCzlonyTest, AMemberWithEveryRecordStoredTwiceIsRefused)
{
    // Records of the D member: A B C; the member written as the rows given.
    const QByteArray d = czytaj(plik(m_wzor, "D"));
    const int h = dlugoscNaglowka(d);
    const int r = quint8(d.at(10)) | quint8(d.at(11)) << 8;
    const int n = int((d.size() - h) / r);
    ASSERT_GE(n, 3);
    const struct {
        const char *opis;
        QVector<int> rekordy;
        bool czytany;
    } przypadki[] = {
        {"each once", {0, 1, 2}, true},
        {"the whole member twice", {0, 1, 2, 0, 1, 2}, false},
        {"each record repeated at once", {0, 0, 1, 1, 2, 2}, false},
        {"one record twice among others", {0, 1, 2, 2}, true},
        {"one record three times, another once", {0, 0, 0, 1}, true},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QString k = kopia();
        const QString sciezka = plik(k, "D");
        QByteArray b = d.left(h);
        for (const int i : p.rekordy)
            b += d.mid(h + i * r, r);
        const qint64 ile = p.rekordy.size();
        for (int i = 0; i < 4; ++i)
            b[4 + i] = char((ile >> (8 * i)) & 0xFF);
        zapisz(sciezka, b);
        try {
            const CzlonDbf c = CzlonDbf::Czytaj(sciezka);
            EXPECT_TRUE(p.czytany);
            EXPECT_EQ(c.liczbaWierszy(), ile);
        } catch (const EDatabaseError &e) {
            EXPECT_FALSE(p.czytany) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("dwa razy"))) << e.message().toStdString();
        }
        // The whole load says it once, naming the member, and keeps nothing.
        if (!p.czytany) {
            auto s = silnik();
            dialogs->clear();
            EXPECT_FALSE(s->WczytajDoBufora(naglowki(), k));
            ASSERT_EQ(dialogs->texts().size(), 1);
            EXPECT_TRUE(dialogs->texts().at(0).contains(QFileInfo(sciezka).fileName()));
            EXPECT_EQ(bufor(QStringLiteral("BUF_JBD2")), 0);
        }
    }
}

TEST_F(UszkodzoneCzlonyTest, ARowTheBufferRefusesIsToldInWordsNamingItsFileAndRecord)
{
    // A field the buffer requires left blank in every record of the units' member.
    for (const char *nazwaPola : {"ROK", "OKRES"}) {
        SCOPED_TRACE(nazwaPola);
        const QString k = kopia();
        const QString j = plik(k, "J");
        QByteArray b = czytaj(j);
        const int h = dlugoscNaglowka(b);
        const int r = quint8(b.at(10)) | quint8(b.at(11)) << 8;
        const auto [off, szer] = pole(b, nazwaPola);
        ASSERT_GT(off, 0);
        for (int i = h; i + r <= b.size(); i += r)
            b.replace(i + off, szer, QByteArray(szer, ' '));
        zapisz(j, b);
        auto s = silnik();
        dialogs->clear();
        EXPECT_FALSE(s->WczytajDoBufora(naglowki(), k));
        ASSERT_EQ(dialogs->texts().size(), 1);
        const QString t = dialogs->texts().at(0);
        EXPECT_TRUE(t.contains(QStringLiteral("Plik %1: rekord 1, pole '%2' jest puste")
                                   .arg(QFileInfo(j).fileName(), QLatin1String(nazwaPola))))
            << t.toStdString();
        for (const char *surowe : {"INSERT", "constraint", "validation", "NULL"})
            EXPECT_FALSE(t.contains(QLatin1String(surowe), Qt::CaseInsensitive)) << t.toStdString();
        EXPECT_EQ(bufor(QStringLiteral("BUF_JBOBS")), 0);
    }
}

// Mutations of a member: bytes overwritten// Mutations of a member: bytes overwritten, inserted or removed, the file cut,
// the memo file changed the same way.
QByteArray mutuj(QByteArray b, QRandomGenerator &los)
{
    if (b.isEmpty())
        return b;
    const int rodzaj = int(los.bounded(10));
    const int n = 1 + int(los.bounded(8));
    for (int i = 0; i < n; ++i) {
        // The header is hit more often than the records.
        const int gdzie = los.bounded(3) == 0 ? int(los.bounded(std::min<qsizetype>(b.size(), 200))) : int(los.bounded(b.size()));
        switch (rodzaj) {
        case 0:
            b = b.left(gdzie);
            return b;
        case 1:
            b.insert(gdzie, char(los.bounded(256)));
            break;
        case 2:
            b.remove(gdzie, 1);
            break;
        case 3:
            b[gdzie] = char(los.bounded(2) ? 0xFF : 0x00);
            break;
        default:
            b[gdzie] = char(los.bounded(256));
        }
        if (b.isEmpty())
            return b;
    }
    return b;
}

TEST_F(UszkodzoneCzlonyTest, AmountsUpToTheLimitAreReadAsWritten)
{
    const QString k = kopia();
    const QString d = plik(k, "D");
    const std::pair<int, QByteArray> kwoty[] = {{0, "999999999999.99"}, {1, "-999999999999.99"}, {2, "0.01"}};
    for (const auto &[rekord, tekst] : kwoty)
        wpiszKwote(d, rekord, tekst);
    const CzlonDbf c = CzlonDbf::Czytaj(d);
    ASSERT_EQ(c.liczbaWierszy(), 6);
    for (const auto &[rekord, tekst] : kwoty)
        EXPECT_EQ(c.wartosc(rekord, QStringLiteral("R1")).toDouble(), tekst.toDouble()) << tekst.constData();
}

TEST_F(UszkodzoneCzlonyTest, MutatedMembersAreReadOrRefusedWithoutACrash)
{
    // The readers alone, many times; every failure is a Polish message naming the file.
    QRandomGenerator los(20261213);
    const QString k = katalog(QStringLiteral("fuzz"));
    const QStringList wzory = {plik(m_wzor, "D"), plik(m_wzor, "X"), plik(m_wzor, "Q"), plik(m_wzor, "J"), plik(m_wzor, "W")};
    int przeczytane = 0, odrzucone = 0;
    QElapsedTimer czas;
    czas.start();
    for (int i = 0; i < 4000 && czas.elapsed() < 60000; ++i) {
        const QString wzor = wzory.at(i % wzory.size());
        const QString cel = QDir(k).filePath(QFileInfo(wzor).fileName());
        QByteArray dbf = czytaj(wzor);
        const QString dbtWzor = wzor.left(wzor.size() - 4) + QStringLiteral(".DBT");
        const bool memo = QFile::exists(dbtWzor);
        QByteArray dbt = memo ? czytaj(dbtWzor) : QByteArray();
        if (memo && los.bounded(3) == 0)
            dbt = mutuj(dbt, los);
        else
            dbf = mutuj(dbf, los);
        zapisz(cel, dbf);
        // Now and then an amount at or beyond the limit in a report's member.
        static const QByteArray kwoty[] = {"1e300", QByteArray(20, '9'), "-1e13", "999999999999.99", "1e12", "nan"};
        if (QFileInfo(wzor).fileName().startsWith(u'D') && los.bounded(4) == 0 && dbf.size() > 12
            && dlugoscRekordu(dbf) > 0 && dlugoscNaglowka(dbf) + 6 * dlugoscRekordu(dbf) <= dbf.size()
            && pole(dbf, "R1").first > 0)
            wpiszKwote(cel, int(los.bounded(6)), kwoty[los.bounded(int(std::size(kwoty)))]);
        if (memo)
            zapisz(cel.left(cel.size() - 4) + QStringLiteral(".DBT"), dbt);
        try {
            const CzlonDbf c = CzlonDbf::Czytaj(cel);
            EXPECT_LE(c.liczbaWierszy(), dbf.size());
            // No amount beyond the limit is ever read.
            for (int w = 0; w < c.liczbaWierszy(); ++w)
                for (int f = 0; f < c.pola().size(); ++f)
                    if (c.pola().at(f).nativeType == 'N' || c.pola().at(f).nativeType == 'F') {
                        const QVariant v = c.wiersz(w).at(f);
                        EXPECT_TRUE(v.isNull() || std::fabs(v.toDouble()) <= 999999999999.99) << v.toDouble();
                    }
            ++przeczytane;
        } catch (const EDatabaseError &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Nie można odczytać pliku ") + QFileInfo(cel).fileName()))
                << e.message().toStdString();
            ++odrzucone;
        }
    }
    EXPECT_GT(odrzucone, 100);
    EXPECT_GT(przeczytane, 100);
    std::cout << "[ fuzz     ] " << przeczytane << " read, " << odrzucone << " refused in " << czas.elapsed() << " ms\n";
}

TEST_F(UszkodzoneCzlonyTest, MutatedArchivesLoadWholeOrLeaveNothing)
{
    // Whole loads of an archive with one mutated member: either the load
    // succeeds, or it says why once and the buffer holds nothing.
    QRandomGenerator los(1213);
    const int ile = baza().isServer() ? 60 : 120;
    int udane = 0, nieudane = 0;
    QElapsedTimer czas;
    czas.start();
    auto s = silnik();
    for (int i = 0; i < ile && czas.elapsed() < 30000; ++i) {
        const QString k = kopia();
        const QStringList litery = {"X", "D", "W", "Q", "J", "I", "Y"};
        const QString p = plik(k, litery.at(int(los.bounded(litery.size()))));
        if (!QFile::exists(p))
            continue;
        zapisz(p, mutuj(czytaj(p), los));
        dialogs->clear();
        if (s->WczytajDoBufora(naglowki(), k)) {
            ++udane;
            EXPECT_TRUE(dialogs->messages().isEmpty() || dialogs->messages().at(0).kind != ui::DialogKind::Error
                        || dialogs->texts().at(0).contains(QStringLiteral("niezgodne")));
        } else {
            ++nieudane;
            ASSERT_EQ(dialogs->messages().size(), 1);
            EXPECT_TRUE(dialogs->texts().at(0).contains(QFileInfo(p).fileName()) || dialogs->texts().at(0).contains(naglowki()))
                << dialogs->texts().at(0).toStdString();
            EXPECT_EQ(bufor(QStringLiteral("BUF_JBSPRAWOZD")) + bufor(QStringLiteral("BUF_JBD2")) + bufor(QStringLiteral("BUF_JBOBS"))
                          + bufor(QStringLiteral("BUF_JBSPRAWPLAN")),
                      0);
        }
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBD2 WHERE BUF_ID=8")), 1);
    }
    EXPECT_GT(nieudane, 10);
    std::cout << "[ fuzz     ] " << udane << " loaded, " << nieudane << " refused in " << czas.elapsed() << " ms\n";
}

} // namespace
