// The paragraph groups: the views the summaries read, the rules of writing
// and deleting a group, the fourth digits, the paragraph filter and the
// one-time insertion of the statutory groups with its data file.
#include "AdminFixture.h"

#include "admin/dmGrupyP.h"

#include <QTemporaryDir>

namespace {

// Joins the fields of each row with "|" into one string, so a whole result compares with a
// QStringList in one assertion. The expected lists show the form: a NULL reads "<null>" and a date
// reads as in "X01|0|...|2000-01-01|2018-12-31".
QStringList jakoTekst(const QList<QVariantList> &w)
{
    QStringList out;
    for (const QVariantList &r : w) {
        QStringList p;
        for (const QVariant &v : r)
            p << testing_support::tekst(v);
        out << p.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace

// SetUp opens the installation, adds the X paragraphs and creates the groups module over them, so
// each test starts with `m` ready and the last quarter of 2019 as its period. The tests then write
// through the module and read back by plain SQL, while `dialogs` records the messages and supplies
// the answers.
class GrupyParagrafow : public AdminFixture {
protected:
    void SetUp() override
    {
        AdminFixture::SetUp();
        // Comes before the inserts because it builds the database and opens the session. A fatal
        // failure in SetUp makes GoogleTest skip the test body, so no test runs with `m` still
        // null; TearDown runs all the same.
        ASSERT_NE(instalacja(), nullptr);
        // Own paragraph codes, apart from the dictionary's: X01 in two
        // versions (0 up to 2018, 1 from 2019), X02 always, X03 only from 2030.
        for (const char *t : {"S_PARD", "S_PARW"}) {
            const QString tab = QLatin1String(t);
            // The two versions of X01 meet without a gap or an overlap: version 0 ends on
            // 2018-12-31 and version 1 begins the next day. The same rows go into both
            // dictionaries, so a test can use X codes in either flow.
            sql(QStringLiteral("INSERT INTO %1 (PAR, HIST, NAZWA, DPOCZ, DKON) VALUES ('X01', 0, 'Stara', ?, ?)").arg(tab),
                {QDate(2000, 1, 1), QDate(2018, 12, 31)});
            sql(QStringLiteral("INSERT INTO %1 (PAR, HIST, NAZWA, DPOCZ, DKON) VALUES ('X01', 1, 'Nowa', ?, NULL)").arg(tab),
                {QDate(2019, 1, 1)});
            sql(QStringLiteral("INSERT INTO %1 (PAR, HIST, NAZWA, DPOCZ, DKON) VALUES ('X02', 0, 'Zawsze', NULL, NULL)").arg(tab));
            sql(QStringLiteral("INSERT INTO %1 (PAR, HIST, NAZWA, DPOCZ, DKON) VALUES ('X03', 0, 'Przyszła', ?, NULL)").arg(tab),
                {QDate(2030, 1, 1)});
        }
        zamknijPomocnicza();
        ASSERT_TRUE(dmGrupyP::CreateDmGrupyP());
        m = dmGrupyP::dtmGrupyP();
        // In this quarter X01/1 and X02/0 are valid, X01/0 has ended and X03/0 has not begun.
        // Tests that need another period overwrite these two fields of the module.
        m->PoczatekOkresu = QDate(2019, 10, 1);
        m->KoniecOkresu = QDate(2019, 12, 31);
    }
    void TearDown() override
    {
        // The module goes before the base fixture's TearDown, in the reverse order of SetUp.
        dmGrupyP::FreeDmGrupyP();
        AdminFixture::TearDown();
    }

    // Turns a list of digits into the ten marks ZapiszGrupe takes: "98" sets elements 8 and 9.
    // Order and repeats make no difference. Pass digits alone, since each character less '0' is
    // used as an index without a check.
    static std::array<bool, 10> cyfry(const char *ktore)
    {
        std::array<bool, 10> c{};
        for (const char *p = ktore; *p; ++p)
            c[std::size_t(*p - '0')] = true;
        return c;
    }
    // Writes a group through the module. An `id` of 0 asks for a new group, an existing id
    // rewrites that group; the result is the group's id, or 0 when the module refuses. Left out,
    // `ktore` marks all ten fourth digits.
    int zapisz(const QString &przeplyw, const QString &kod, const char *ktore = "0123456789", int id = 0,
               const QString &nazwa = QStringLiteral("Grupa"))
    {
        return m->ZapiszGrupe({{QStringLiteral("ID_GRPAR"), id}, {QStringLiteral("PRZEPLYW"), przeplyw},
                               {QStringLiteral("KOD_GRPAR"), kod}, {QStringLiteral("NAZWA"), nazwa}},
                              cyfry(ktore));
    }
    // The texts in the order shown. Questions are among them, so a confirmed action counts its own
    // question too.
    QStringList komunikaty() const
    {
        QStringList out;
        for (const auto &k : dialogs->messages())
            out << k.text;
        return out;
    }
    // Gives each row as code/version, for instance "X01/1". When the field is PAR, rows whose code
    // does not begin with X are dropped, which keeps the dictionary's own paragraphs out of the
    // comparison; for another field the second condition holds and each row is kept.
    QStringList kody(const QList<QVariantMap> &w, const char *pole = "PAR")
    {
        QStringList out;
        for (const QVariantMap &r : w)
            if (r.value(QLatin1String(pole)).toString().startsWith(QLatin1Char('X')) || qstrcmp(pole, "PAR") != 0)
                out << r.value(QLatin1String(pole)).toString().trimmed() + QLatin1Char('/')
                           + r.value(QStringLiteral("HIST")).toString();
        return out;
    }

    // Belongs to dmGrupyP: fetched after CreateDmGrupyP in SetUp and gone after FreeDmGrupyP in
    // TearDown, so tests must not delete it.
    TdtmGrupyP *m = nullptr;
};

TEST_F(GrupyParagrafow, TheViewsJoinEachGroupParagraphWithItsVersionAndItsGroupOnBothStorages)
{
    // A group of a 30-character name, inserted without its flags: every flag is "T".
    sql("INSERT INTO S_GRPAR (PRZEPLYW, KOD_GRPAR, NAZWA) VALUES ('W', 'G1', 'Nazwa grupy o trzydziestu zn.')");
    // The plain insert gives no id, so the one the storage assigned is read back by the code.
    const int w = wartosc("SELECT ID_GRPAR FROM S_GRPAR WHERE KOD_GRPAR = 'G1'").toInt();
    ASSERT_GT(w, 0);
    // The second group lies in the other flow and has the digits 8 and 9 alone, so its row must
    // show eight "N" and then two "T".
    const int d = zapisz(QStringLiteral("D"), QStringLiteral("G2"), "89");
    ASSERT_GT(d, 0);
    sql("INSERT INTO GRUPYPAR (PAR, HIST, ID_GRPAR) VALUES ('X01', 1, ?)", {w});
    sql("INSERT INTO GRUPYPAR (PAR, HIST, ID_GRPAR) VALUES ('Y99', 0, ?)", {w});   // no such paragraph
    sql("INSERT INTO GRUPYPAR (PAR, HIST, ID_GRPAR) VALUES ('X01', 0, ?)", {d});

    const QString kolumny = QStringLiteral("PAR, HIST, ID_GRPAR, DPOCZ, DKON, PRZEPLYW, KOD_GRPAR, NAZWA, PAR4_0, PAR4_1, PAR4_2, "
                                           "PAR4_3, PAR4_4, PAR4_5, PAR4_6, PAR4_7, PAR4_8, PAR4_9");
    // Compares the order of the view's columns as well as their names.
    EXPECT_EQ(testing_support::kolumny(baza(), QStringLiteral("GRUPYPARS_GRPAR_W")), kolumny.split(QStringLiteral(", ")));
    // The view cuts the name to its first 20 characters, here "Nazwa grupy o trzydz". The row of
    // Y99 must stay, with empty dates: an assignment without a dictionary entry may not vanish
    // from the view.
    EXPECT_EQ(jakoTekst(wiersze(QStringLiteral("SELECT %1 FROM GRUPYPARS_GRPAR_W WHERE ID_GRPAR = ? ORDER BY PAR").arg(kolumny), {w})),
              (QStringList{QStringLiteral("X01|1|%1|2019-01-01|<null>|W|G1|Nazwa grupy o trzydz|T|T|T|T|T|T|T|T|T|T").arg(w),
                           QStringLiteral("Y99|0|%1|<null>|<null>|W|G1|Nazwa grupy o trzydz|T|T|T|T|T|T|T|T|T|T").arg(w)}));
    // The group holds version 0 of X01, so the dates must be 2000 to 2018. A join on the code
    // alone would bring the dates of version 1 as well.
    EXPECT_EQ(jakoTekst(wiersze(QStringLiteral("SELECT %1 FROM GRUPYPARS_GRPAR_D WHERE ID_GRPAR = ?").arg(kolumny), {d})),
              QStringList{QStringLiteral("X01|0|%1|2000-01-01|2018-12-31|D|G2|Grupa|N|N|N|N|N|N|N|N|T|T").arg(d)});
}

// A flag written empty, by an insert or an update, comes back "T" on both
// storages: no group loses a fourth digit to a NULL.
TEST_F(GrupyParagrafow, AFlagWrittenEmptyBecomesT)
{
    // Covers three ways of writing a flag: PAR4_0 and PAR4_9 as NULL, PAR4_1 left out, and PAR4_5
    // as an explicit "N", which has to survive.
    sql("INSERT INTO S_GRPAR (PRZEPLYW, KOD_GRPAR, NAZWA, PAR4_0, PAR4_5, PAR4_9) VALUES ('W', 'G3', 'Puste', NULL, 'N', NULL)");
    const int g = wartosc("SELECT ID_GRPAR FROM S_GRPAR WHERE KOD_GRPAR = 'G3'").toInt();
    ASSERT_GT(g, 0);
    const QString flagi = QStringLiteral("SELECT PAR4_0, PAR4_1, PAR4_5, PAR4_9 FROM S_GRPAR WHERE ID_GRPAR = ?");
    EXPECT_EQ(jakoTekst(wiersze(flagi, {g})), QStringList{QStringLiteral("T|T|N|T")});
    // PAR4_5 held "N" before: an update to NULL gives "T" and does not keep the old value. The "N"
    // written to PAR4_9 stays, so the replacement touches empty flags alone.
    sql("UPDATE S_GRPAR SET PAR4_1 = NULL, PAR4_5 = NULL, PAR4_9 = 'N' WHERE ID_GRPAR = ?", {g});
    EXPECT_EQ(jakoTekst(wiersze(flagi, {g})), QStringList{QStringLiteral("T|T|T|N")});
}

TEST_F(GrupyParagrafow, ACodeIsUniqueWithinItsFlowAndAGroupNeedsACodeAndAFourthDigit)
{
    // The group the cases collide with; the case with id -1 rewrites it.
    const int b110 = zapisz(QStringLiteral("W"), QStringLiteral("B110"));
    ASSERT_GT(b110, 0);
    EXPECT_TRUE(dialogs->messages().isEmpty());

    struct Przypadek {
        const char *opis;
        const char *przeplyw;
        const char *kod;
        const char *cyfry;
        int id;            // -1: the B110 above
        const char *komunikat;   // nullptr: written
    } przypadki[] = {
        {"the same code in the flow", "W", "B110", "0123456789", 0, "Proszę wprowadzić unikalny KOD."},
        {"the same code padded", "W", " B110 ", "0123456789", 0, "(Kod \"B110\" już jest wprowadzony dla danego typu danych)."},
        {"the same code in the other flow", "D", "B110", "0123456789", 0, nullptr},
        {"the group itself written again", "W", "B110", "5", -1, nullptr},
        {"no fourth digit", "W", "B999", "", 0, "Proszę zaznaczyć przynajmniej jedną 4-tą cyfrę paragrafu"},
        {"no code", "W", "   ", "0", 0, "Proszę wprowadzić KOD."},
        {"a code too long", "W", "B12345", "0", 0, "Kod grupy może mieć najwyżej 5 znaków."},
    };
    // The cases share one database and run in the order listed, so what one case writes is there
    // for the next. The B110 written into flow "D" must not disturb the one in "W".
    for (const auto &p : przypadki) {
        // Forgets the messages of the previous case, as the checks below count those of this case
        // alone.
        dialogs->clear();
        const int przed = licz(QStringLiteral("S_GRPAR"));
        const int id = zapisz(QLatin1String(p.przeplyw), QString::fromUtf8(p.kod), p.cyfry, p.id < 0 ? b110 : p.id);
        // A refusal has to show in three ways: the id 0, exactly one message and an unchanged
        // number of groups. The text is searched for a part, because the padded code is checked by
        // the second half of its message, where the code appears trimmed.
        if (p.komunikat) {
            EXPECT_EQ(id, 0) << p.opis;
            ASSERT_EQ(dialogs->messages().size(), 1) << p.opis;
            EXPECT_TRUE(dialogs->messages().first().text.contains(QString::fromUtf8(p.komunikat))) << p.opis;
            EXPECT_EQ(licz(QStringLiteral("S_GRPAR")), przed) << p.opis;
        } else {
            EXPECT_GT(id, 0) << p.opis;
            EXPECT_TRUE(dialogs->messages().isEmpty()) << p.opis << komunikaty().join(" | ").toStdString();
        }
    }
    // The rewrite with the digit 5 replaced the original ten digits, and the refused cases after
    // it left the group as it was.
    EXPECT_EQ(tekst(wartosc("SELECT PAR4G FROM S_GRPAR WHERE ID_GRPAR = ?", {b110})), QStringLiteral("5"));
}

TEST_F(GrupyParagrafow, TheFourthDigitsGiveTheTextAndTheFlags)
{
    // The digits go in as `cyfry` and come out twice: PAR4G lists them in ascending order, and the
    // flags hold "T" at the position of each. Thus "98" gives "89" and "NNNNNNNNTT".
    struct {
        const char *kod;
        const char *cyfry;
        const char *par4g;
        const char *flagi;
    } przypadki[] = {
        {"B400", "123456789", "123456789", "NTTTTTTTTT"},
        {"M110", "987654321", "123456789", "NTTTTTTTTT"},
        {"DM10", "98", "89", "NNNNNNNNTT"},
        {"B000", "0123456789", "0123456789", "TTTTTTTTTT"},
    };
    for (const auto &p : przypadki) {
        const int id = zapisz(QStringLiteral("W"), QLatin1String(p.kod), p.cyfry);
        ASSERT_GT(id, 0);
        const auto w = wiersze("SELECT PAR4G, PAR4_0, PAR4_1, PAR4_2, PAR4_3, PAR4_4, PAR4_5, PAR4_6, PAR4_7, PAR4_8, PAR4_9 "
                               "FROM S_GRPAR WHERE ID_GRPAR = ?",
                               {id});
        ASSERT_EQ(w.size(), 1);
        QString flagi;
        // Column 0 is PAR4G, so the flag of digit d stands in column d + 1 and the loop runs from
        // 1 to 10.
        for (int n = 1; n <= 10; ++n)
            flagi += tekst(w.first().at(n));
        EXPECT_EQ(tekst(w.first().first()), QLatin1String(p.par4g)) << p.kod;
        EXPECT_EQ(flagi, QLatin1String(p.flagi)) << p.kod;
    }
    zamknijPomocnicza();
}

TEST_F(GrupyParagrafow, DeletingAGroupWithParagraphsAsksAndThenTakesBothOrNeither)
{
    // Both groups get X02, so that a deletion by paragraph instead of by group would show in the
    // last count, where B300 must keep its row.
    const int id = zapisz(QStringLiteral("W"), QStringLiteral("B200"));
    const int inna = zapisz(QStringLiteral("W"), QStringLiteral("B300"));
    ASSERT_TRUE(m->DodajPrzypisanie(QStringLiteral("X01"), 1, id));
    ASSERT_TRUE(m->DodajPrzypisanie(QStringLiteral("X02"), 0, id));
    ASSERT_TRUE(m->DodajPrzypisanie(QStringLiteral("X02"), 0, inna));
    EXPECT_FALSE(m->DodajPrzypisanie(QStringLiteral("X02"), 0, id));   // there already

    // The answer is set before the call, because the question is asked inside UsunGrupe.
    dialogs->answer(ui::Button::No);
    EXPECT_FALSE(m->UsunGrupe(id));
    ASSERT_EQ(dialogs->messages().size(), 1);
    // The message breaks its lines with CR LF; they are reduced to LF so that the expected text
    // can be written plainly.
    EXPECT_EQ(dialogs->messages().first().text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
              QStringLiteral("Dla grupy \"B200\" istnieją przypisane paragrafy!\nUsunąć WSZYSTKIE przypisania paragrafów dla tej grupy?"));
    EXPECT_EQ(licz(QStringLiteral("S_GRPAR"), QStringLiteral("ID_GRPAR = ?"), {id}), 1);
    EXPECT_EQ(licz(QStringLiteral("GRUPYPAR"), QStringLiteral("ID_GRPAR = ?"), {id}), 2);

    dialogs->clear();
    dialogs->answer(ui::Button::Yes);
    // Takes the group and its two assignments together. A group deleted alone would leave rows in
    // GRUPYPAR that point at no group.
    EXPECT_TRUE(m->UsunGrupe(id));
    EXPECT_EQ(licz(QStringLiteral("S_GRPAR"), QStringLiteral("ID_GRPAR = ?"), {id}), 0);
    EXPECT_EQ(licz(QStringLiteral("GRUPYPAR"), QStringLiteral("ID_GRPAR = ?"), {id}), 0);
    EXPECT_EQ(licz(QStringLiteral("GRUPYPAR"), QStringLiteral("ID_GRPAR = ?"), {inna}), 1);

    // A group without paragraphs goes without a question.
    dialogs->clear();
    const int pusta = zapisz(QStringLiteral("W"), QStringLiteral("B500"));
    EXPECT_TRUE(m->UsunGrupe(pusta));
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

TEST_F(GrupyParagrafow, TheParagraphListFollowsTheFilterMode)
{
    // Mode 0 lists each version whatever its dates, mode 1 those valid in the period of the
    // module, and mode 2 those valid on DataFiltru. On 2018-06-30 mode 2 therefore gives X01/0,
    // while mode 1, looking at the end of 2019, gives X01/1.
    m->Przeplyw = QStringLiteral("W");
    m->DataFiltru = QDate(2018, 6, 30);
    EXPECT_EQ(kody(m->Paragrafy(0)), (QStringList{"X01/0", "X01/1", "X02/0", "X03/0"}));
    EXPECT_EQ(kody(m->Paragrafy(1)), (QStringList{"X01/1", "X02/0"}));
    EXPECT_EQ(kody(m->Paragrafy(2)), (QStringList{"X01/0", "X02/0"}));
    // The last day of a version still counts; the period's end counts for a version that begins on it.
    m->DataFiltru = QDate(2018, 12, 31);
    EXPECT_EQ(kody(m->Paragrafy(2)), (QStringList{"X01/0", "X02/0"}));
    // Stretching the period to 2030-01-01 takes in X03, which begins on that very day. X01/0 stays
    // out, since the period still starts in October 2019.
    m->KoniecOkresu = QDate(2030, 1, 1);
    EXPECT_EQ(kody(m->Paragrafy(1)), (QStringList{"X01/1", "X02/0", "X03/0"}));
    // The period is now 2019-10-01 to 2030-01-01. A version that begins one day after its end, or
    // ended one day before its start, is inactive; an empty date sets no limit on its side.
    EXPECT_TRUE(m->NieaktywnyWOkresie(QDate(2030, 1, 2), QVariant()));
    EXPECT_TRUE(m->NieaktywnyWOkresie(QVariant(), QDate(2019, 9, 30)));
    EXPECT_FALSE(m->NieaktywnyWOkresie(QVariant(), QVariant()));
}

// Needs no database, hence the plain TEST. The parser goes by position and not by separator: it
// reads up to three characters at positions 1, 6, 11 and so on, which is why ";;" serves as well
// as ", ".
TEST(GrupyParagrafowPlik, ALineHoldsCodesAtEveryFifthPosition)
{
    const struct {
        const char *linia;
        QStringList kody;
    } przypadki[] = {
        {"", {}},
        {"401", {"401"}},
        {"401, 402, 403,", {"401", "402", "403"}},   // 14 characters: positions 1, 6 and 11
        {"401;;402;;403", {"401", "402", "403"}},
        {"401,      403", {"401", "403"}},
        {"40", {"40"}},
        {"401, 402, 4", {"401", "402"}},   // position 11 is not before the end of an 11-character line
        {"401, 402, 40", {"401", "402", "40"}},
    };
    // A blank field yields no code, as in the line with 401 and 403 alone. A short last code is
    // kept as it is: "40" at position 11 is read from a line of 12 characters.
    for (const auto &p : przypadki)
        EXPECT_EQ(dmGrupyP::KodyWiersza(QString::fromLatin1(p.linia)), p.kody) << p.linia;
}

TEST_F(GrupyParagrafow, TheStatutoryListsTakeTheVersionOfThePeriodElseTheHighest)
{
    EXPECT_EQ(m->WersjaParagrafu(QStringLiteral("W"), QStringLiteral("X01")), 1);
    // In the first quarter of 2018 version 0 of X01 is the valid one, so the choice follows the
    // period and not simply the highest number.
    m->PoczatekOkresu = QDate(2018, 1, 1);
    m->KoniecOkresu = QDate(2018, 3, 31);
    EXPECT_EQ(m->WersjaParagrafu(QStringLiteral("W"), QStringLiteral("X01")), 0);
    EXPECT_EQ(m->WersjaParagrafu(QStringLiteral("D"), QStringLiteral("X03")), 0);   // none valid: the highest
    // Ends both versions of X01 in 2010, so neither is valid in the 2018 period and the highest,
    // 1, is taken.
    sql("UPDATE S_PARW SET DKON = ? WHERE PAR = 'X01'", {QDate(2010, 12, 31)});
    zamknijPomocnicza();
    EXPECT_EQ(m->WersjaParagrafu(QStringLiteral("W"), QStringLiteral("X01")), 1);
    // An unknown code gives -1, because 0 is a real version number.
    EXPECT_EQ(m->WersjaParagrafu(QStringLiteral("W"), QStringLiteral("ZZZ")), -1);
}

TEST_F(GrupyParagrafow, TheStatutoryGroupsAreInsertedOnceAndAnExistingGroupOnlyGetsItsMissingParagraphs)
{
    QTemporaryDir katalog;
    const QString plik = katalog.filePath(QStringLiteral("GrPar2010.dat"));
    {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // B000, B100 (twice the same code, one unknown), then nothing for the rest but DM10.
        QByteArray dane = "X01, X02\r\nX02, ZZZ, X02\r\n";
        // A line belongs to a group by its place in the file, so groups without paragraphs still
        // need their empty line. Two lines above, thirteen here and one below make sixteen, and
        // the last one is for DM10.
        for (int i = 3; i <= 15; ++i)
            dane += "\r\n";
        dane += "X03, X01\r\n";
        f.write(dane);
    }
    // Only the assignments this test makes are compared: the act's groups of
    // 2019 that a new database delivers with their paragraphs are left out.
    sql(QStringLiteral("DELETE FROM GRUPYPAR"));
    // B000 is there already, without paragraphs.
    const int b000 = zapisz(QStringLiteral("W"), QStringLiteral("B000"), "0");
    ASSERT_GT(b000, 0);

    // Refused: nothing happens.
    dialogs->answer(ui::Button::No);
    // A refusal gives false, the same result as a failure.
    EXPECT_FALSE(m->DopiszGrupyUstawowe(plik));
    EXPECT_EQ(licz(QStringLiteral("S_GRPAR"), QStringLiteral("KOD_GRPAR = 'B100'")), 0);

    dialogs->clear();
    dialogs->answer(ui::Button::Yes);
    EXPECT_TRUE(m->DopiszGrupyUstawowe(plik));
    const QStringList k = komunikaty();
    // The three are the question, the warning about B000 and the closing notice. The repeated X02
    // and the unknown ZZZ in the second line are passed over without a message.
    ASSERT_EQ(k.size(), 3) << k.join(" | ").toStdString();
    EXPECT_TRUE(k.at(0).startsWith(QStringLiteral("Czy dodać do słownika grupy paragrafów wynikające z ustawy z dnia 27 sierpnia 2009 r.")));
    EXPECT_EQ(k.at(1), QStringLiteral("Grupa o kodzie B000 już istnieje!"));
    EXPECT_EQ(QString(k.at(2)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
              QStringLiteral("Dodano do słownika grupy paragrafów\nwynikające z ustawy z dnia 27 sierpnia 2009 r.\no finansach "
                             "publicznych (Dz. U. z dnia 24 września 2009 r.)"));
    // This entry records that the insertion was done; it is written after a success.
    EXPECT_EQ(ini("Settings", "GrPar2010"), QStringLiteral("OK"));

    // Groups with an empty line in the file are created as well, so the full sixteen are expected.
    EXPECT_EQ(licz(QStringLiteral("S_GRPAR"), QStringLiteral("KOD_GRPAR IN ('B000','B100','B110','B120','B200','B300','B400','B500','B600',"
                                                             "'M000','M100','M110','M120','DB00','DM00','DM10')")),
              16);
    EXPECT_EQ(jakoTekst(wiersze("SELECT KOD_GRPAR, NAZWA, PAR4G, PAR4_0, PAR4_8 FROM S_GRPAR WHERE KOD_GRPAR IN ('B500', 'B400', 'DM10') "
                                "ORDER BY KOD_GRPAR")),
              (QStringList{QStringLiteral("B400|wydatki na programy finansowane z udziałem środków, o których mowa w art. 5 ust. 1 pkt 2 i 3|"
                                          "123456789|N|T"),
                           QStringLiteral("B500|wypłaty z tytułu poręczeń i gwarancji|0123456789|T|T"),
                           QStringLiteral("DM10|z dotacji i środków na finansow. wydatków na realizację zadań finansowanych z udziałem "
                                          "środków z art. 5 ust. 1 pkt 2 i 3|89|N|T")}));
    // The name keeps its trailing blank.
    EXPECT_EQ(wartosc("SELECT NAZWA FROM S_GRPAR WHERE KOD_GRPAR = 'B500'").toString(), QStringLiteral("wypłaty z tytułu poręczeń i gwarancji "));
    // B000 kept its own digit and got its paragraphs; the versions of the period.
    EXPECT_EQ(tekst(wartosc("SELECT PAR4G FROM S_GRPAR WHERE ID_GRPAR = ?", {b000})), QStringLiteral("0"));
    const QString przypisania = QStringLiteral("SELECT G.KOD_GRPAR, P.PAR, P.HIST FROM GRUPYPAR P JOIN S_GRPAR G ON G.ID_GRPAR = P.ID_GRPAR "
                                               "ORDER BY G.KOD_GRPAR, P.PAR");
    // X01 comes in version 1, valid in the last quarter of 2019. X03 is not valid before 2030 and
    // comes in version 0 by the rule of the highest one. X02 stands once under B100 although its
    // line names it twice.
    const QStringList oczekiwane{"B000|X01|1", "B000|X02|0", "B100|X02|0", "DM10|X01|1", "DM10|X03|0"};
    EXPECT_EQ(jakoTekst(wiersze(przypisania)), oczekiwane);
    zamknijPomocnicza();

    // Run again (another INI file): every group and every list warned about, nothing added twice.
    dialogs->clear();
    dialogs->answer(ui::Button::Yes);
    // The call does its work again although the entry in the INI file already reads "OK", so it
    // relies on what the tables hold to avoid duplicates.
    EXPECT_TRUE(m->DopiszGrupyUstawowe(plik));
    const QStringList drugi = komunikaty();
    EXPECT_EQ(drugi.filter(QStringLiteral("już istnieje!")).size(), 16);
    // The second warning is for groups that already have assignments. B110 and the others with
    // empty lines have none and get the first warning alone.
    EXPECT_EQ(drugi.filter(QStringLiteral("już istnieją wpisy!")), (QStringList{"Dla grupy o kodzie B000 już istnieją wpisy!",
                                                                                "Dla grupy o kodzie B100 już istnieją wpisy!",
                                                                                "Dla grupy o kodzie DM10 już istnieją wpisy!"}));
    EXPECT_EQ(jakoTekst(wiersze(przypisania)), oczekiwane);
    EXPECT_EQ(licz(QStringLiteral("S_GRPAR"), QStringLiteral("KOD_GRPAR = 'B110'")), 1);
}

TEST_F(GrupyParagrafow, AStatutoryInsertionThatFailsWritesNothingAndKeepsTheOffer)
{
    // Answers Yes, so that the false result comes from the file that cannot be read and not from a
    // refusal.
    dialogs->answer(ui::Button::Yes);
    EXPECT_FALSE(m->DopiszGrupyUstawowe(QStringLiteral("/nie/ma/takiego/GrPar2010.dat")));
    EXPECT_EQ(licz(QStringLiteral("S_GRPAR"), QStringLiteral("KOD_GRPAR = 'B000'")), 0);
    EXPECT_NE(ini("Settings", "GrPar2010"), QStringLiteral("OK"));
}

// The data file shipped beside the print templates: a line per group, each
// code of three digits; the totals hold their parts; on the pre-built
// dictionary every code but the three the dictionary lacks is assigned.
TEST_F(GrupyParagrafow, TheShippedDataFileGivesEveryGroupItsParagraphs)
{
    const QString plik = testing_support::sourceDir() + QStringLiteral("/szablony/GrPar2010.dat");
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A line break at the end of the file leaves an empty last part, which is dropped before the
    // lines are counted. An empty line elsewhere stays and fails the check for codes below.
    QStringList linie = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    if (linie.last().isEmpty())
        linie.removeLast();
    ASSERT_EQ(linie.size(), 16);
    QList<QSet<QString>> grupy;
    for (const QString &l : std::as_const(linie)) {
        const QStringList kody = dmGrupyP::KodyWiersza(l);
        EXPECT_FALSE(kody.isEmpty());
        // toInt gives 0 for text that is not a number, so the comparison also rejects letters.
        for (const QString &k : kody)
            EXPECT_TRUE(k.size() == 3 && k.toInt() > 0) << k.toStdString();
        // A set drops repeated codes, so its size can be compared with the number of assignments,
        // where a paragraph occurs once per group.
        grupy << QSet<QString>(kody.begin(), kody.end());
    }
    // B000 > B100 > B110, B120; B000 > B200, B300, B500, B600; M000 > M100 > M120 apart; DB00 and DM00 apart.
    for (const auto &[calosc, czesc] : {std::pair{0, 1}, {1, 2}, {1, 3}, {0, 4}, {0, 5}, {0, 7}, {0, 8}, {9, 10}, {9, 12}, {14, 15}})
        EXPECT_TRUE(grupy.at(calosc).contains(grupy.at(czesc))) << calosc << " " << czesc;
    // Positions follow the order of the groups in the file, counted from 0: 0 is B000, 9 is M000,
    // 13 is DB00 and 14 is DM00.
    EXPECT_FALSE(grupy.at(13).intersects(grupy.at(14)));
    EXPECT_FALSE(grupy.at(0).intersects(grupy.at(9)));

    dialogs->answer(ui::Button::Yes);
    ASSERT_TRUE(m->DopiszGrupyUstawowe(plik));
    // Counts the assignments of a group by its code, since the insertion does not hand back the
    // new ids.
    const auto ile = [&](const char *kod) {
        return licz(QStringLiteral("GRUPYPAR P JOIN S_GRPAR G ON G.ID_GRPAR = P.ID_GRPAR"), QStringLiteral("G.KOD_GRPAR = ?"),
                    {QLatin1String(kod)});
    };
    // The codes missing from the dictionary get no row, so they are subtracted from the size of
    // the set. B120 is a part of B000 and lacks two of the same three.
    EXPECT_EQ(ile("B000"), grupy.at(0).size() - 3);   // 238, 253 and 494 are not in the dictionary
    EXPECT_EQ(ile("B120"), grupy.at(3).size() - 2);   // 238 and 494
    EXPECT_EQ(ile("B110"), grupy.at(2).size());
    EXPECT_EQ(ile("DM10"), grupy.at(15).size());
    EXPECT_EQ(ile("M120"), 2);
}
