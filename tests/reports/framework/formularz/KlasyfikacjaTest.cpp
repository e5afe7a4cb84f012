// Classification checks of report rows: the lookup of a classification cell,
// the check before posting, the completeness of Rb-3x reports, and the
// reported cells.
#include "reports/framework/formularz/BledneKomorki.h"
#include "reports/framework/formularz/KontrolaKlasyfikacji.h"
#include "reports/framework/formularz/OpisKlasyfikacji.h"
#include "reports/framework/formularz/TD2Sum.h"
#include "reports/framework/formularz/TW2Sum.h"
#include "reports/framework/TypyTestowe.h"

#include "core/ScriptedUi.h"
#include "core/ui/OknoCzekajObliczenia.h"
#include "platform/db/MemTable.h"

#include <QLabel>

#include <memory>
#include <stdexcept>

namespace {

using db::FieldType;

// Builds a dictionary in memory with a code column and a name column. A name is made from its
// code, so 600 becomes "Nazwa 600" and a description shows which entry it was taken from.
std::unique_ptr<db::MemTable> slownik(const QString &pole, const QStringList &kody)
{
    auto t = std::make_unique<db::MemTable>();
    t->addField(pole, FieldType::String, 5);
    t->addField(QStringLiteral("NAZWA"), FieldType::String, 60);
    t->createTable();
    for (const QString &k : kody)
        t->appendRecord({k, QStringLiteral("Nazwa ") + k});
    // Puts the cursor on the first code after the appending, so the lookups start from a known
    // place.
    t->first();
    return t;
}

// Owns the dictionaries and the row table that the checks reach through plain pointers, so they
// outlive every check a test creates. The revenue and expenditure paragraphs have no code in
// common, and the fourth digit 7 exists among expenditure ones alone, so a lookup in the wrong
// dictionary shows.
class KlasyfikacjaTest : public ScriptedUi {
protected:
    std::unique_ptr<db::MemTable> dzialy = slownik(QStringLiteral("DZIAL"), {"010", "600", "750"});
    std::unique_ptr<db::MemTable> rozdzialy = slownik(QStringLiteral("ROZDZIAL"), {"60016", "60017"});
    std::unique_ptr<db::MemTable> pard = slownik(QStringLiteral("PAR"), {"001", "069", "097"});
    std::unique_ptr<db::MemTable> pard4 = slownik(QStringLiteral("PAR4"), {"0", "1"});
    std::unique_ptr<db::MemTable> parw = slownik(QStringLiteral("PAR"), {"401", "421", "430"});
    std::unique_ptr<db::MemTable> parw4 = slownik(QStringLiteral("PAR4"), {"0", "1", "7"});
    db::MemTable wiersze;
    // Records the sections for which the chapters were asked to be opened, in the order of the
    // calls.
    QStringList otwarteRozdzialy;

    void SetUp() override
    {
        ScriptedUi::SetUp();
        // This order is also the order of the values passed to wiersz(), with the amount R1 last.
        for (const char *p : {"KOD", "DZIAL", "ROZDZIAL", "PAR", "PAR4"})
            wiersze.addField(QString::fromLatin1(p), FieldType::String, 5);
        wiersze.addField(QStringLiteral("R1"), FieldType::Float);
        wiersze.createTable();
    }

    KontrolaKlasyfikacji kontrola(bool od2004 = true)
    {
        SlownikiKlasyfikacjiWierszy s;
        s.S_DZIAL = dzialy.get();
        s.S_ROZDZ = rozdzialy.get();
        s.S_PARD = pard.get();
        s.S_PARD4 = pard4.get();
        s.S_PARW = parw.get();
        s.S_PARW4 = parw4.get();
        // Notes the section and leaves the chapter dictionary unfiltered, so tests can check the
        // request itself.
        s.otworzRozdzialy = [this](const QString &d) { otwarteRozdzialy << d; };
        return KontrolaKlasyfikacji(s, od2004);
    }

    // Values go in by position and may stop early: {"M", "600", "60016"} fills the kind, section
    // and chapter and leaves the paragraph, its fourth digit and R1 empty.
    void wiersz(const QVariantList &v) { wiersze.appendRecord(v); }
};

TEST_F(KlasyfikacjaTest, ClassificationCellIsPaddedAndLookedUp)
{
    KontrolaKlasyfikacji k = kontrola();
    wiersze.append();
    wiersze.fieldByName(QStringLiteral("DZIAL")).setAsString(QStringLiteral("10"));
    // a known code typed short: padded, nothing else
    WyborKlasyfikacji w = k.UstawKlasyfikacjeKolumny(&wiersze, QStringLiteral("dzial"), 0, false, QString());
    // The column name was given in small letters and still matched. The typed "10" became "010",
    // which is in the dictionary, so there is no list and no message.
    EXPECT_FALSE(w.pokazListe);
    EXPECT_EQ(wiersze.fieldByName(QStringLiteral("DZIAL")).asString(), QStringLiteral("010"));
    EXPECT_TRUE(dialogs->texts().isEmpty());
    // forced: the list opens on it
    w = k.UstawKlasyfikacjeKolumny(&wiersze, QStringLiteral("DZIAL"), 1, true, QString());
    EXPECT_TRUE(w.pokazListe);
    // This flag is set when the list was forced open on a known code, and not set further down,
    // where the list opens because the code was refused.
    EXPECT_TRUE(w.wyczyscListe);
    EXPECT_EQ(w.slownik, dzialy.get());
    EXPECT_EQ(w.polaWyswietlane, QStringLiteral("DZIAL;NAZWA"));
    EXPECT_EQ(wiersze.fieldByName(QStringLiteral("DZIAL")).asString(), QStringLiteral("010"));
    // "1" is "001", no section: refused, and the first section taken with the list open
    wiersze.fieldByName(QStringLiteral("DZIAL")).setAsString(QStringLiteral("1"));
    // Moves the dictionary off its first entry. If the lookup took the current entry instead of
    // the first, the field would get "750" and not "010".
    dzialy->last();
    w = k.UstawKlasyfikacjeKolumny(&wiersze, QStringLiteral("DZIAL"), 3, false, QString());
    EXPECT_TRUE(w.pokazListe);
    EXPECT_FALSE(w.wyczyscListe);
    EXPECT_EQ(wiersze.fieldByName(QStringLiteral("DZIAL")).asString(), QStringLiteral("010"));
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Nie ma takiej podziałki klasyfikacyjnej.")});
    EXPECT_EQ(dialogs->messages()[0].kind, ui::DialogKind::Error);
}

TEST_F(KlasyfikacjaTest, ParagraphDictionaryFollowsTheKind)
{
    KontrolaKlasyfikacji k = kontrola();
    // Paragraph 421 and digit 7 exist just in the expenditure dictionaries, so the answers below
    // depend on which dictionary the kind selects.
    wiersz({"M", "600", "60016", "421", "7"});
    // expenditure paragraph known as "W", unknown among revenue ones
    EXPECT_FALSE(k.UstawKlasyfikacjeKolumny(&wiersze, QStringLiteral("PAR"), 3, false, QStringLiteral("W")).pokazListe);
    EXPECT_TRUE(dialogs->texts().isEmpty());
    // The next lookup does not find 421 among revenue paragraphs and writes the first one, 001,
    // into the row, so the row is put into editing first.
    wiersze.edit();
    const WyborKlasyfikacji w = k.UstawKlasyfikacjeKolumny(&wiersze, QStringLiteral("PAR"), 3, false, QString());
    EXPECT_EQ(w.slownik, pard.get());
    EXPECT_EQ(wiersze.fieldByName(QStringLiteral("PAR")).asString(), QStringLiteral("001"));
    // Drops the 001 just written and brings 421 back for the checks that follow.
    wiersze.cancel();
    // the fourth digit: "D" among revenue ones, any other kind among expenditure ones
    EXPECT_FALSE(k.UstawKlasyfikacjeKolumny(&wiersze, QStringLiteral("PAR4"), 4, false, QStringLiteral("X")).pokazListe);
    EXPECT_EQ(k.UstawKlasyfikacjeKolumny(&wiersze, QStringLiteral("PAR4"), 4, true, QStringLiteral("D")).slownik, pard4.get());
    // chapters are reopened for the row's section; other columns are not looked up
    k.UstawKlasyfikacjeKolumny(&wiersze, QStringLiteral("ROZDZIAL"), 2, false, QString());
    // One entry after all the lookups so far: the paragraph columns did not reopen the chapters,
    // and the section passed on is the row's own 600.
    EXPECT_EQ(otwarteRozdzialy, QStringList{QStringLiteral("600")});
    // Even when forced, a column that is no classification column offers no list, and neither does
    // a missing table.
    EXPECT_FALSE(k.UstawKlasyfikacjeKolumny(&wiersze, QStringLiteral("R1"), 5, true, QString()).pokazListe);
    EXPECT_FALSE(k.UstawKlasyfikacjeKolumny(nullptr, QStringLiteral("PAR"), 5, true, QString()).pokazListe);
}

TEST_F(KlasyfikacjaTest, RowIsCheckedBeforePosting)
{
    struct Przypadek {
        const char *opis;
        // The year matters for revenue rows: 069 without a fourth digit passes when this is false
        // and is refused when it is true.
        bool od2004;
        bool wydatki;
        QVariant par, par4;
        bool wstawiany;
        // The cursor's column decides how an incomplete row is treated. Paragraph 421 without its
        // fourth digit is refused in column 3 and sent back to the first column, refused in column
        // 2 without being sent back, and accepted silently in column 1.
        int kolumna;
        bool zapisz, doPierwszej, komunikat;
    } przypadki[] = {
        {"expenditure without the fourth digit", true, true, "421", QVariant(), false, 3, false, true, true},
        {"expenditure, cursor in column 2", true, true, "421", QVariant(), false, 2, false, false, true},
        {"expenditure, cursor in column 1", true, true, "421", QVariant(), false, 1, true, false, false},
        {"expenditure complete", true, true, "421", "7", false, 3, true, false, false},
        {"unknown fourth digit", true, true, "421", "5", false, 3, false, true, true},
        {"revenue in 2003 without the fourth digit", false, false, "069", QVariant(), false, 3, true, false, false},
        {"revenue in 2004 without the fourth digit", true, false, "069", QVariant(), false, 3, false, true, true},
        {"revenue paragraph is not an expenditure one", false, true, "069", "1", false, 3, false, true, true},
        {"new row with the fourth digit missing", true, true, "421", QVariant(), true, 3, false, true, true},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        dialogs->clear();
        wiersze.emptyTable();
        // A new row and an edited one take different paths: the first has only the paragraph
        // fields set, the second already has its kind, section and chapter.
        if (p.wstawiany)
            wiersze.append();
        else {
            wiersz({"M", "600", "60016"});
            wiersze.edit();
        }
        // An empty QVariant leaves the field without a value, which is how a digit not filled in
        // looks to the check.
        wiersze.fieldByName(QStringLiteral("PAR")).setValue(p.par);
        wiersze.fieldByName(QStringLiteral("PAR4")).setValue(p.par4);
        const auto w = kontrola(p.od2004).SprawdzParagrafWiersza(wiersze, p.wydatki, p.kolumna);
        EXPECT_EQ(w.zapisz, p.zapisz);
        EXPECT_EQ(w.doPierwszejKolumny, p.doPierwszej);
        EXPECT_EQ(dialogs->texts().size(), p.komunikat ? 1 : 0);
        if (p.komunikat) {
            // The carriage returns are part of the message and separate its lines.
            EXPECT_EQ(dialogs->texts().value(0), QStringLiteral("Niepełne dane\r- błędna podziałka klasyfikacyjna -\rpopraw"));
        }
        if (p.zapisz) {
            EXPECT_DOUBLE_EQ(wiersze.fieldByName(QStringLiteral("R1")).asFloat(), 0.0);   // empty amounts become 0
            EXPECT_FALSE(wiersze.fieldByName(QStringLiteral("R1")).isNull());
        }
        // Leaves the edit whatever the verdict was, so that the next case can empty the table and
        // begin afresh.
        wiersze.cancel();
    }
    // a new row without a paragraph is dropped without a word
    dialogs->clear();
    wiersze.emptyTable();
    wiersze.append();
    const auto w = kontrola().SprawdzParagrafWiersza(wiersze, true, 3);
    // zapisz is false here as well, but for another reason: the check has itself cancelled the
    // empty new row, so the table is back to browsing with nothing in it, and the caller has
    // nothing to post.
    EXPECT_FALSE(w.zapisz);
    EXPECT_EQ(wiersze.state(), db::DataSetState::Browse);
    EXPECT_TRUE(wiersze.isEmpty());
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_F(KlasyfikacjaTest, Rb3xCompleteness)
{
    // The own-revenue report is told by its declared plan.
    ZadeklarujTypyTestowe();
    // The cases cover both outcomes for the kinds G and M. In the complete report the X row
    // carries 999, which is in no dictionary, and still passes, so that kind is not looked up. A
    // doubled paragraph is a fault in RB30 but allowed in RB34.
    struct Przypadek {
        const char *opis;
        const char *typ;
        QList<QVariantList> wiersze;
        bool wynik;
        QString komunikat;
        int wiersz;   // the row the rows stand on after a failed check (1-based), 0: where they stood
    } przypadki[] = {
        {"complete", "RB30", {{"G", "", "", "069", "0"}, {"M", "", "", "421", "1"}, {"X", "", "", "999", ""}}, true, {}, 0},
        {"missing paragraph", "RB30", {{"G", "", "", "069", "0"}, {"M", "", "", "", ""}}, false,
         "Uzupełnij paragraf dla kodu M.", 0},
        {"missing fourth digit from 2004", "RB31", {{"G", "", "", "069", ""}}, false, "Uzupełnij paragraf dla kodu G.", 0},
        {"unknown revenue paragraph", "RB30", {{"G", "", "", "421", "0"}}, false,
         "Nie ma takiej podziałki klasyfikacyjnej.", 0},
        {"unknown fourth digit", "RB30", {{"M", "", "", "421", "5"}}, false, "Nie ma takiej podziałki klasyfikacyjnej.", 0},
        {"doubled paragraph", "RB30", {{"G", "", "", "069", "0"}, {"M", "", "", "421", "1"}, {"M", "", "", "421", "1"}},
         false, "Paragraf 4211 dla kodu M jest wprowadzony dwukrotnie.", 0},
        {"doubled paragraph in an Rb-34", "RB34", {{"M", "", "", "421", "1"}, {"M", "", "", "421", "1"}}, true, {}, 0},
        {"other report types are not checked", "N21", {{"M", "", "", "", ""}}, true, {}, 0},
        {"empty report", "RB30", {}, true, {}, 0},
    };
    // The wait window's text while a finding is told.
    auto napisOkna = [] {
        // The window may not exist at all, so a missing and a hidden one both read as an empty
        // text.
        TfrmCzekajObliczenia *okno = fmCzekajObliczenia::frmCzekajObliczenia();
        return okno && okno->isVisible() ? okno->lbl()->text() : QString();
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        dialogs->clear();
        QString napis;
        if (!p.komunikat.isEmpty())
            dialogs->answerWith([&](const ui::MessageRequest &) {
                // The text is read while the message is being answered, the one moment at which
                // the wait window can be seen together with the finding.
                napis = napisOkna();
                return ui::Button::Ok;
            });
        wiersze.emptyTable();
        for (const QVariantList &w : p.wiersze)
            wiersz(w);
        // An empty table has no row 1 to stand on, so it is skipped here and in the check of the
        // position below.
        if (!wiersze.isEmpty())
            wiersze.setRecNo(1);
        EXPECT_EQ(kontrola().SprawdzKompletnoscPozycji(QString::fromLatin1(p.typ), &wiersze), p.wynik);
        EXPECT_EQ(dialogs->texts(), p.komunikat.isEmpty() ? QStringList() : QStringList{p.komunikat});
        if (!p.komunikat.isEmpty())
            EXPECT_EQ(napis, QStringLiteral("Proszę czekać - sprawdzanie sprawozdania"));
        EXPECT_EQ(napisOkna(), QString()) << "the wait window is closed afterwards";
        // The check walks through the rows, so it must give the controls back after a failed run
        // too.
        EXPECT_FALSE(wiersze.controlsDisabled());
        if (!wiersze.isEmpty()) {
            EXPECT_EQ(wiersze.recNo(), 1);   // back where it stood
        }
    }
    dialogs->clear();
    wiersz({"M", "", "", "421", "1"});
    // An open edit stops the check before it looks at the rows: this row is complete and would
    // pass, yet the answer is false and the message asks to finish editing.
    wiersze.edit();
    EXPECT_FALSE(kontrola().SprawdzKompletnoscPozycji(QStringLiteral("RB30"), &wiersze));
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Zakończ edycję sprawozdania.")});
    wiersze.cancel();
}

TEST_F(KlasyfikacjaTest, SingleChecksStandOnTheWrongRow)
{
    KontrolaKlasyfikacji k = kontrola();
    wiersz({"G", "", "", "069", "0"});
    wiersz({"M", "", "", "421", ""});
    wiersz({"M", "", "", "421", "1"});
    // These single checks answer true when they find a fault, the opposite of
    // SprawdzKompletnoscPozycji. They also leave the cursor on the faulty row, here the second,
    // whose fourth digit is empty.
    EXPECT_TRUE(k.SprawdzBrakParagrafu(&wiersze));
    EXPECT_EQ(wiersze.recNo(), 2);
    EXPECT_TRUE(k.SprawdzParagrafyPozycji(&wiersze));
    EXPECT_EQ(wiersze.recNo(), 2);
    EXPECT_EQ(dialogs->texts().last(), QStringLiteral("Pusta 4 cyfra paragrafu!"));
    wiersze.setRecNo(1);
    // The combination M, 421, 1 occurs once, in row 3, so it is not doubled. An empty digit or an
    // empty kind also gives false.
    EXPECT_FALSE(k.JestPodwojonaPozycja(wiersze, QStringLiteral("M"), QStringLiteral("421"), QStringLiteral("1")));
    EXPECT_FALSE(k.JestPodwojonaPozycja(wiersze, QStringLiteral("M"), QStringLiteral("421"), QString()));
    EXPECT_FALSE(k.JestPodwojonaPozycja(wiersze, QString(), QStringLiteral("421"), QStringLiteral("1")));
    wiersze.setRecNo(2);
    wiersze.edit();
    // Makes row 2 equal to row 3, so the combination now occurs twice.
    wiersze.fieldByName(QStringLiteral("PAR4")).setAsString(QStringLiteral("1"));
    EXPECT_TRUE(k.JestPodwojonaPozycja(wiersze, QStringLiteral("M"), QStringLiteral("421"), QStringLiteral("1")));
    EXPECT_EQ(wiersze.state(), db::DataSetState::Browse);   // the edit was posted first
    // The search went over the rows and came back to the one being edited.
    EXPECT_EQ(wiersze.recNo(), 2);
    wiersze.edit();
    // With the paragraph empty the check must speak of the paragraph and not of the fourth digit,
    // so the paragraph is looked at first.
    wiersze.fieldByName(QStringLiteral("PAR")).clear();
    wiersze.post();
    dialogs->clear();
    EXPECT_TRUE(k.SprawdzParagrafPozycji(wiersze));
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Pusty paragraf!")});
}

TEST_F(KlasyfikacjaTest, ReportedCellsAreColouredAndExplained)
{
    db::MemTable bledy;
    for (const char *p : {"DZIAL", "ROZDZIAL", "PAR", "POLE", "OPIS"})
        bledy.addField(QString::fromLatin1(p), FieldType::String, 60);
    bledy.createTable();
    // A finding is tied to a section, chapter, paragraph and field name; the kind and the fourth
    // digit are not part of it.
    bledy.appendRecord({"600", "60016", "421", "R1", "Plan mniejszy od wykonania"});
    bledy.first();
    wiersz({"M", "600", "60016", "421", "1"});
    // Differs from the reported row in its chapter alone, which is enough for the finding not to
    // apply.
    wiersz({"M", "600", "60017", "421", "1"});
    wiersze.setRecNo(1);
    const BledneKomorki b(&bledy);
    EXPECT_EQ(b.Kolor(wiersze, QStringLiteral("R1"), false), QColor(0, 255, 255));
    // The last argument asks for the other colour of the same cell: cyan without it, dark green
    // with it.
    EXPECT_EQ(b.Kolor(wiersze, QStringLiteral("R1"), true), QColor(0, 128, 0));
    // The row matches, but the finding names R1, so the row's other cells stay uncoloured.
    EXPECT_FALSE(b.Kolor(wiersze, QStringLiteral("PAR"), false));
    EXPECT_EQ(b.OpisBleduPola(wiersze, QStringLiteral("R1")), QStringLiteral("Plan mniejszy od wykonania"));
    wiersze.setRecNo(2);
    // The same object is asked again after the cursor moved, so it judges the current row at the
    // time of the call.
    EXPECT_FALSE(b.Kolor(wiersze, QStringLiteral("R1"), false));
    EXPECT_TRUE(b.OpisBleduPola(wiersze, QStringLiteral("R1")).isEmpty());
    bledy.close();
    // A closed or missing list of findings means no reported cells, not an error.
    EXPECT_FALSE(BledneKomorki(&bledy).Kolor(wiersze, QStringLiteral("R1"), false));
    EXPECT_FALSE(BledneKomorki(nullptr).Bledna(wiersze, QStringLiteral("R1")));
}

TEST_F(KlasyfikacjaTest, DescriptionOfAClassification)
{
    // The fixture's chapters have no section column, so this test brings its own table, with a
    // name that cannot be mistaken for a generated one.
    auto rozdz = std::make_unique<db::MemTable>();
    rozdz->addField(QStringLiteral("DZIAL"), FieldType::String, 3);
    rozdz->addField(QStringLiteral("ROZDZIAL"), FieldType::String, 5);
    rozdz->addField(QStringLiteral("NAZWA"), FieldType::String, 60);
    rozdz->createTable();
    rozdz->appendRecord({"600", "60016", "Drogi publiczne gminne"});
    SlownikiKlasyfikacjiWierszy s;
    s.S_DZIAL = dzialy.get();
    s.S_ROZDZ = rozdz.get();
    s.S_PARD = pard.get();
    s.S_PARD4 = pard4.get();
    auto teksty = [](const QList<LiniaOpisu> &l) {
        QStringList t;
        // Headings get an asterisk, so one comparison of plain strings checks the texts together
        // with their kind.
        for (const LiniaOpisu &x : l)
            t << (x.naglowek ? QStringLiteral("*") : QString()) + x.tekst;
        return t;
    };
    // A heading and its name make up a block, with an empty line between blocks. The paragraph's
    // heading joins 069 and 0 into 0690, and its block has two names, one for the paragraph and
    // one for the digit.
    EXPECT_EQ(teksty(uMMUtilsJB::LinieOpisuKlasyfikacji(s, "600", "60016", "069", "0")),
              QStringList({"*Dział 600", "Nazwa 600", "", "*Rozdział 60016", "Drogi publiczne gminne", "",
                           "*Paragraf 0690", "Nazwa 069", "Nazwa 0"}));
    // chapters that cannot be opened: the section and the paragraph are still described
    s.otworzRozdzialy = [](const QString &) { throw std::runtime_error("no chapters"); };
    // The failure is not passed on: the chapter keeps its heading and its place with an empty
    // name, so the list has as many lines as before.
    EXPECT_EQ(teksty(uMMUtilsJB::LinieOpisuKlasyfikacji(s, "600", "60016", "069", "0")),
              QStringList({"*Dział 600", "Nazwa 600", "", "*Rozdział 60016", "", "", "*Paragraf 0690", "Nazwa 069",
                           "Nazwa 0"}));
}

TEST(SumyRozdzialowTest, KeyAndReset)
{
    TD2Sum d(QStringLiteral("600"), QStringLiteral("60016"));
    // The key is the sum of the section and the chapter read as numbers: 600 + 60016 = 60616.
    EXPECT_EQ(d.klucz, 600 + 60016);
    d.sumy[12] = 5.0;
    // A section that is no number adds 0 to the key, which leaves 75023, while its text is kept as
    // given. The sums start again from zero.
    d.Reset(QStringLiteral("x"), QStringLiteral("75023"));
    EXPECT_EQ(d.klucz, 75023);
    EXPECT_EQ(d.DZIAL, QStringLiteral("x"));
    EXPECT_DOUBLE_EQ(d.sumy[12], 0.0);
    // An empty chapter also counts as 0, so the key is the section's 750.
    TW2Sum w(QStringLiteral("750"), QString());
    EXPECT_EQ(w.klucz, 750);
    EXPECT_EQ(w.sumy.size(), 9u);
}

TEST(CutBetweenMarkersTest, Cases)
{
    using AI_String::CutBetweenMarkers;
    // Without either marker the text comes back unchanged.
    EXPECT_EQ(CutBetweenMarkers("abc", "<", ">"), QStringLiteral("abc"));
    // With both markers present, the markers go together with what they enclose.
    EXPECT_EQ(CutBetweenMarkers("ab<x>cd", "<", ">"), QStringLiteral("abcd"));
    // A marker without its partner cuts to the edge of the text: a lone opening one removes
    // everything after it, a lone closing one everything before it.
    EXPECT_EQ(CutBetweenMarkers("ab<xcd", "<", ">"), QStringLiteral("ab"));
    EXPECT_EQ(CutBetweenMarkers("abx>cd", "<", ">"), QStringLiteral("cd"));
    // Markers may be longer than one character and are removed whole.
    EXPECT_EQ(CutBetweenMarkers("a[[b]]c", "[[", "]]"), QStringLiteral("ac"));
}

} // namespace
