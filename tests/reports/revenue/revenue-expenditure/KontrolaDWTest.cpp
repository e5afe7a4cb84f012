// The revenue form's checks of classification cells and rows, on the
// module's dictionaries of the period: padding, unknown codes and their
// message, the dictionary list to open, the negative-report dialogs, the
// row check before a post.
#include "ModulDWFixture.h"

#include "reports/revenue/revenue-expenditure/KontrolaKomorekDW.h"
#include "platform/db/Query.h"
#include "platform/base/Errors.h"

namespace {

// Shown whenever a typed code is missing from the dictionary that applies to its cell.
const QString kNieMa = QStringLiteral("Nie ma takiej podziałki klasyfikacyjnej.");

// Sets up the checks on the small dictionary of the base fixture: sections 010, 600 and 756,
// paragraphs 069, 097 and 431, fourth digits 0 and 2. Tests write codes straight into the module's
// table and call the check themselves, without a form or grid, then look at the cell, the dialogs
// and the returned hints.
class KontrolaD2 : public ModulDWFixture {
protected:
    void SetUp() override
    {
        ModulDWFixture::SetUp();
        // Fills the dictionary tables and opens them on the module that the base SetUp has just
        // created, so it has to stand between the two.
        slowniki();
        kontrola = std::make_unique<KontrolaKomorekDW>(*modul, QStringLiteral("D"), stan, true);
    }
    db::MemTable &mem() { return *modul->MemD2; }
    // A row being typed with these codes.
    void wpisz(const QString &dzial, const QString &rozdzial = {}, const QString &par = {}, const QString &par4 = {})
    {
        // A row already being typed is reused, so a second call overwrites its codes instead of
        // starting another row.
        if (!mem().isEditing())
            mem().append();
        // An empty code is stored as null, the way an untouched cell looks, not as an empty
        // string.
        for (const auto &[pole, kod] : {std::pair{"DZIAL", dzial}, {"ROZDZIAL", rozdzial}, {"PAR", par}, {"PAR4", par4}})
            mem().fieldByName(QLatin1String(pole)).setValue(kod.isEmpty() ? QVariant() : QVariant(kod));
    }
    QString pole(const char *nazwa) { return mem().fieldByName(QLatin1String(nazwa)).asString(); }

    // Shared with the checks, which change it: in these tests 1 makes an empty cell ask whether
    // the report stays empty, 2 means it was left empty and 0 that it has data. Declared before
    // kontrola, so it outlives the object that refers to it.
    int stan = 0;
    std::unique_ptr<KontrolaKomorekDW> kontrola;
};

} // namespace

// A short code is first padded with zeros to three digits and then looked up: "10" becomes "010"
// and is found, while "99" becomes "099", is unknown and gives way to 069, the first paragraph.
// Chapters are looked up within the row's section, so 75601 is refused under 600 and replaced by
// 60014. An unknown fourth digit stays in the cell.
TEST_F(KontrolaD2, CodesArePaddedLookedUpAndAnUnknownOneGetsTheFirstEntry)
{
    const struct {
        const char *pole;
        QString wpisany;
        bool wymus;          // F5
        QString wynik;       // the cell afterwards
        bool komunikat;      // "Nie ma takiej podziałki klasyfikacyjnej."
        bool lista;          // the dictionary list opens
    } przypadki[] = {
        {"DZIAL", QStringLiteral("10"), false, QStringLiteral("010"), false, false},
        {"DZIAL", QStringLiteral("7"), true, QStringLiteral("010"), true, true},    // "007" is no dział: the first one
        {"DZIAL", QStringLiteral("600"), true, QStringLiteral("600"), false, true}, // F5 opens the list on a known code
        {"PAR", QStringLiteral("97"), false, QStringLiteral("097"), false, false},
        {"PAR", QStringLiteral("99"), false, QStringLiteral("069"), true, true},    // "099" is unknown
        {"PAR", QStringLiteral("431_1"), false, QStringLiteral("069"), true, true}, // a suffixed doubled row must be corrected
        {"ROZDZIAL", QStringLiteral("60016"), false, QStringLiteral("60016"), false, false},
        {"ROZDZIAL", QStringLiteral("75601"), false, QStringLiteral("60014"), true, true},   // not a chapter of dział 600
        {"PAR4", QStringLiteral("2"), false, QStringLiteral("2"), false, false},
        {"PAR4", QStringLiteral("7"), false, QStringLiteral("7"), true, true},      // kept until a digit is chosen
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(std::string(p.pole) + " " + p.wpisany.toStdString() + (p.wymus ? " F5" : ""));
        dialogs->clear();
        // Drops the row of the previous case, so that wpisz begins a fresh one.
        mem().cancel();
        // Starts from a row that is valid throughout, so whatever the check reports comes from the
        // one cell changed next.
        wpisz(QStringLiteral("600"), QStringLiteral("60014"), QStringLiteral("097"), QStringLiteral("0"));
        mem().fieldByName(QLatin1String(p.pole)).setValue(p.wpisany);
        const KontrolaKomorekDW::WynikKomorki w = kontrola->SprawdzKomorke(QLatin1String(p.pole), p.wymus);
        EXPECT_EQ(pole(p.pole), p.wynik);
        // The whole list is compared, so an extra dialog fails the case just as a missing one
        // does.
        EXPECT_EQ(dialogs->texts(), p.komunikat ? QStringList{kNieMa} : QStringList{});
        EXPECT_EQ(w.lista.pokazListe, p.lista);
        if (p.lista) {
            EXPECT_EQ(w.lista.pole, QLatin1String(p.pole));
            // The list shows the code column followed by the name, for example "PAR;NAZWA".
            EXPECT_EQ(w.lista.polaWyswietlane, QLatin1String(p.pole) + QStringLiteral(";NAZWA"));
        }
    }
}

// Follows stan through the answers: from 1, Yes leads to 2 and discards the row, while No or a
// typed section leads to 0. The steps build on one another, so each sets stan and clears the
// dialogs before its own check.
TEST_F(KontrolaD2, AReportThatMustBeSentEmptyAsksBeforeItStaysEmpty)
{
    kontrola->PrzekazujPuste = true;
    const QString pytanie = QStringLiteral("Dział pusty! Czy chcesz pozostawić sprawozdanie pustym?");
    // Yes: the report stays without rows.
    stan = 1;
    dialogs->answer(ui::Button::Yes);
    // No row has been typed yet, so the section cell is empty and the question is due.
    KontrolaKomorekDW::WynikKomorki w = kontrola->SprawdzKomorke(QStringLiteral("DZIAL"), false);
    EXPECT_EQ(dialogs->texts(), QStringList{pytanie});
    // Tells the caller to stop at this point, since the report now has no row to go on with.
    EXPECT_TRUE(w.zatrzymano);
    EXPECT_EQ(stan, 2);
    EXPECT_TRUE(mem().isEmpty());
    EXPECT_FALSE(mem().isEditing());
    // F5 on a report left empty asks whether to edit it; either answer goes on.
    dialogs->clear();
    dialogs->answer(ui::Button::No);
    kontrola->SprawdzKomorke(QStringLiteral("DZIAL"), true);
    EXPECT_EQ(dialogs->texts().value(0), QStringLiteral("Sprawozdanie negatywne! Czy na pewno chcesz edytować?"));
    // Answering No to the question about editing leaves the state at "left empty".
    EXPECT_EQ(stan, 2);

    // No: data will be entered; the row takes the first dział.
    stan = 1;
    dialogs->clear();
    dialogs->answer(ui::Button::No);
    w = kontrola->SprawdzKomorke(QStringLiteral("DZIAL"), false);
    EXPECT_EQ(dialogs->texts(), QStringList{pytanie});
    EXPECT_EQ(stan, 0);
    // 010 is the first section of the dictionary; the list opens as well, so that another one can
    // be chosen.
    EXPECT_EQ(pole("DZIAL"), "010");
    EXPECT_TRUE(w.lista.pokazListe);

    // An empty paragraph of the only row being typed asks the same.
    mem().cancel();
    stan = 1;
    dialogs->clear();
    dialogs->answer(ui::Button::Yes);
    // The section and chapter are given but no paragraph, and this is the only row, so an empty
    // paragraph would leave the report without data.
    wpisz(QStringLiteral("600"), QStringLiteral("60014"));
    w = kontrola->SprawdzKomorke(QStringLiteral("PAR"), false);
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Paragraf pusty! Czy chcesz pozostawić sprawozdanie pustym?")});
    EXPECT_EQ(stan, 2);
    EXPECT_TRUE(mem().isEmpty());

    // Typing a dział means data.
    stan = 1;
    dialogs->clear();
    wpisz(QStringLiteral("600"));
    kontrola->SprawdzKomorke(QStringLiteral("DZIAL"), false);
    EXPECT_EQ(stan, 0);
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

// The verdict depends on the column the cursor is in as well as on the codes. Unknown paragraph
// 099 is refused with a message from column 2, its own, but the same row passes from column 0.
TEST_F(KontrolaD2, TheRowCheckBeforeAPost)
{
    const struct {
        const char *opis;
        QStringList kody;   // DZIAL, ROZDZIAL, PAR, PAR4
        // Counted from 0: the four codes take columns 0 to 3, so 4 and 5 lie to the right of them.
        int kolumna;
        bool zapisz;
        // An unfinished new row is held back without a message; an unknown code found by the check
        // is reported.
        bool komunikat;
        // True when the cursor is to return to the first column; an error found in the code's own
        // column leaves it there.
        bool doPierwszej;
    } przypadki[] = {
        {"complete", {"600", "60014", "097", "0"}, 4, true, false, false},
        {"new row without its fourth digit", {"600", "60014", "097", ""}, 4, false, false, true},
        {"new row without a paragraph", {"600", "60014", "", ""}, 1, false, false, true},
        {"unknown chapter, right of the codes", {"600", "75601", "097", "0"}, 5, false, true, true},
        {"unknown paragraph in its column", {"600", "60014", "099", "0"}, 2, false, true, false},
        {"unknown paragraph from the first column", {"600", "60014", "099", "0"}, 0, true, false, false},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        dialogs->clear();
        mem().cancel();
        wpisz(p.kody.at(0), p.kody.at(1), p.kody.at(2), p.kody.at(3));
        const KontrolaKomorekDW::WynikWiersza w = kontrola->SprawdzWiersz(p.kolumna);
        EXPECT_EQ(w.zapisz, p.zapisz);
        EXPECT_EQ(w.doPierwszejKolumny, p.doPierwszej);
        EXPECT_EQ(dialogs->texts(),
                  p.komunikat ? QStringList{QStringLiteral("Niepełne dane\r- błędna podziałka klasyfikacyjna -\rpopraw")}
                              : QStringList{});
    }
    // A row that passes has its empty amounts set to 0.
    mem().cancel();
    wpisz(QStringLiteral("600"), QStringLiteral("60014"), QStringLiteral("097"), QStringLiteral("0"));
    // The check itself fills in the amounts: wpisz sets codes only, so R7 is still null before
    // this call.
    ASSERT_TRUE(kontrola->SprawdzWiersz(3).zapisz);
    EXPECT_FALSE(mem().fieldByName(QStringLiteral("R7")).isNull());
    EXPECT_EQ(mem().fieldByName(QStringLiteral("R7")).asFloat(), 0.0);
}

// ---- the expenditure report ------------------------------------------------------------------------------------

namespace {

// The same checks for the expenditure report, whose rows have a fifth code, the paragraph group,
// between the chapter and the paragraph.
class KontrolaW2 : public ModulDWFixture {
protected:
    void SetUp() override
    {
        ModulDWFixture::SetUp();
        slowniki();
        // Must follow slowniki(), which records the kind of storage that data() consults to decide
        // whether dates are bound as dates or as ISO text.
        slownikiW();
        kontrola = std::make_unique<KontrolaKomorekDW>(*modul, QStringLiteral("W"), stan, true);
    }
    db::MemTable &mem() { return *modul->MemW2; }
    void wpisz(const QString &dzial, const QString &rozdzial, const QString &grupa, const QString &par, const QString &par4)
    {
        // As in the revenue fixture, an open row is overwritten and a new one is begun only when
        // none is being typed.
        if (!mem().isEditing())
            mem().append();
        for (const auto &[pole, kod] :
             {std::pair{"DZIAL", dzial}, {"ROZDZIAL", rozdzial}, {"KOD_GRPAR", grupa}, {"PAR", par}, {"PAR4", par4}})
            mem().fieldByName(QLatin1String(pole)).setValue(kod.isEmpty() ? QVariant() : QVariant(kod));
    }
    QString pole(const char *nazwa) { return mem().fieldByName(QLatin1String(nazwa)).asString(); }

    int stan = 0;
    std::unique_ptr<KontrolaKomorekDW> kontrola;
};

} // namespace

// An unknown paragraph is replaced by the first one: "69" becomes "069", which only the revenue
// dictionary has, and the cell ends up with 421. An unknown group stays as typed apart from the
// upper case. U1 is refused although it is in the table, because it is the user's own group and
// not one of the act.
TEST_F(KontrolaW2, ExpenditureParagraphsAndGroupsOfTheActAreLookedUp)
{
    const struct {
        const char *pole;
        QString wpisany;
        QString wynik;
        bool komunikat;
        bool lista;
        const char *wyswietlane;
    } przypadki[] = {
        {"PAR", QStringLiteral("421"), QStringLiteral("421"), false, false, ""},
        // A revenue paragraph is no expenditure one.
        {"PAR", QStringLiteral("69"), QStringLiteral("421"), true, true, "PAR;NAZWA"},
        {"PAR4", QStringLiteral("2"), QStringLiteral("2"), false, false, ""},
        {"PAR4", QStringLiteral("7"), QStringLiteral("7"), true, true, "PAR4;NAZWA"},
        // A group code is upper-cased; only the groups of the act count.
        {"KOD_GRPAR", QStringLiteral("1600"), QStringLiteral("1600"), false, false, ""},
        {"KOD_GRPAR", QStringLiteral("u1"), QStringLiteral("U1"), true, true, "KOD_GRPAR;NAZWA_SKROT"},
        {"KOD_GRPAR", QStringLiteral("b9"), QStringLiteral("B9"), true, true, "KOD_GRPAR;NAZWA_SKROT"},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(std::string(p.pole) + " " + p.wpisany.toStdString());
        dialogs->clear();
        mem().cancel();
        // The row starts with paragraph 430, so a 421 found afterwards was put there by the case
        // or by the check and was not left over.
        wpisz(QStringLiteral("600"), QStringLiteral("60014"), QString(), QStringLiteral("430"), QStringLiteral("0"));
        mem().fieldByName(QLatin1String(p.pole)).setValue(p.wpisany);
        const KontrolaKomorekDW::WynikKomorki w = kontrola->SprawdzKomorke(QLatin1String(p.pole), false);
        EXPECT_EQ(pole(p.pole), p.wynik);
        EXPECT_EQ(dialogs->texts(), p.komunikat ? QStringList{kNieMa} : QStringList{});
        EXPECT_EQ(w.lista.pokazListe, p.lista);
        if (p.lista) {
            EXPECT_EQ(w.lista.polaWyswietlane, QLatin1String(p.wyswietlane));
            // When the list opens on a group or fourth-digit cell, the result must also ask for
            // the down key; for the paragraph the flag is left open.
            EXPECT_TRUE(w.klawiszWDol || QLatin1String(p.pole) == QLatin1String("PAR"));
        }
    }
    // The group list shows the groups of the act only, in code order.
    const QStringList grupy = kolumna(*modul->rxqrS_GRPAR, "KOD_GRPAR");
    // The table also holds U1, so its absence here shows that the query filters by the kind of
    // group.
    EXPECT_EQ(grupy, (QStringList{"1400", "1600"}));
}

// A row is complete with either a paragraph and its fourth digit or a group alone. Unlike the
// revenue check, a row with a missing code gets the message here as well.
TEST_F(KontrolaW2, TheRowCheckTakesAGroupRowWithoutAParagraph)
{
    const QString niepelne = QStringLiteral("Niepełne dane\r- błędna podziałka klasyfikacyjna -\rpopraw");
    const struct {
        const char *opis;
        QStringList kody;   // DZIAL, ROZDZIAL, KOD_GRPAR, PAR, PAR4
        // Counted from 0 with the group at 2, so the paragraph is at 3, the fourth digit at 4 and
        // the amounts start at 5.
        int kolumna;
        bool zapisz;
        bool komunikat;
        bool doPierwszej;
    } przypadki[] = {
        {"a paragraph row", {"600", "60014", "", "421", "0"}, 5, true, false, false},
        {"a group row", {"600", "60014", "1400", "", ""}, 5, true, false, false},
        {"a row with neither", {"600", "60014", "", "", ""}, 5, false, true, true},
        {"a row without its fourth digit", {"600", "60014", "", "421", ""}, 3, false, true, true},
        {"a revenue paragraph, right of the codes", {"600", "60014", "", "097", "0"}, 6, false, true, true},
        {"a revenue paragraph in its column", {"600", "60014", "", "097", "0"}, 3, false, true, false},
        {"an unknown chapter of a group row", {"600", "75601", "1400", "", ""}, 2, false, true, false},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        dialogs->clear();
        mem().cancel();
        wpisz(p.kody.at(0), p.kody.at(1), p.kody.at(2), p.kody.at(3), p.kody.at(4));
        const KontrolaKomorekDW::WynikWiersza w = kontrola->SprawdzWiersz(p.kolumna);
        EXPECT_EQ(w.zapisz, p.zapisz);
        // An error in the cursor's own column keeps the cursor there: revenue paragraph 097
        // checked from column 3 does not jump, from column 6 it does.
        EXPECT_EQ(w.doPierwszejKolumny, p.doPierwszej);
        EXPECT_EQ(dialogs->texts(), p.komunikat ? QStringList{niepelne} : QStringList{});
    }
}
