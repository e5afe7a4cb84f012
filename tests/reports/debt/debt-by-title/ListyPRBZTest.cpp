// The securities and foreign-credit lists of the liabilities-by-title report
// without the form: the checks of a row in their order and their messages, a
// refused post, the defaults and numbers of new rows, renumbering, the
// instrument check, the currency menu, and the saves posting a row being
// edited through its checks.
#include "BazaPRB.h"
#include "reports/debt/debt-by-title/ListyPRBZ.h"
#include "reports/framework/formularz/komorki/KontrolaDat.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"

namespace {

// Builds the text expected for a required field left empty. The tests compare it with the shown
// message character for character, so wording, quotes and full stop all count. The name goes
// through fromUtf8 because the callers pass Polish letters in plain literals.
QString wprowadz(const char *pole)
{
    return QStringLiteral("Proszę wprowadzić wartość w pole \"%1\".").arg(QString::fromUtf8(pole));
}

// Fixture holding one loaded PRBZ report and the two lists attached to its tables. The tests drive
// the tables directly by append, edit, post and delete, and the attached lists react. What the
// form would do on screen is replaced by callbacks that record their calls.
class ListyPRB : public BazaPRB {
protected:
    void SetUp() override
    {
        BazaPRB::SetUp();
        const int podtyp = plan(QStringLiteral("PRBZ"), QStringLiteral("G1"));
        m_id = raport(QStringLiteral("PRBZ"), podtyp);
        ASSERT_TRUE(prb->OtworzPlanBiezacy(QStringLiteral("PRBZ")));
        // The report is loaded before Podlacz, so the lists do not take part in this first load. A
        // test that needs their reaction to a load calls Wczytaj again.
        ASSERT_TRUE(prb->Wczytaj(QStringLiteral("PRBZ"), m_id));
        listy = std::make_unique<ListyPRBZ>(*prb);
        listy->Pokazany = true;
        // With this on, an appended row gets its defaults, which papier() and kredyt() depend on
        // for the currency.
        listy->UzytkownikEdytuje = true;
        listy->Zapisywalne = true;
        // Both callbacks record the column with an empty message, so expected values in these two
        // lists end in {}. The message itself is looked for in the dialogs.
        listy->PokazKolumne = [this](ListaPRBZ l, int k) { pokazane << OdmowaWiersza{l, k, {}}; };
        listy->UstawKolumne = [this](ListaPRBZ l, int k) { ustawione << OdmowaWiersza{l, k, {}}; };
        listy->PokazWyborInstrumentu = [this] { ++wybory; };
        listy->Podlacz();
    }
    void TearDown() override
    {
        // The lists were built on *prb, so they go before the base fixture takes down its own
        // state.
        listy.reset();
        BazaPRB::TearDown();
    }
    db::MemTable &papiery() { return *prb->MemPRBZP; }
    db::MemTable &kredyty() { return *prb->MEmPRBZK; }
    // Writes values into the row being edited; the table must already be in append or edit.
    // QVariantMap iterates by key, so fields are set in alphabetical order, not in the order
    // written at the call.
    static void ustaw(db::MemTable &t, const QVariantMap &wartosci)
    {
        for (auto it = wartosci.cbegin(); it != wartosci.cend(); ++it)
            t.fieldByName(it.key()).setValue(it.value());
    }
    // A valid row appended and posted.
    void papier(const QVariantMap &inne = {})
    {
        // PWE is not given here: the row passes its checks only because the attached list fills in
        // the currency on append. Values in inne are written second and so replace the ones above.
        papiery().append();
        ustaw(papiery(), {{"PRI", QStringLiteral("s")}, {"PWN", 10.0}, {"PDE", QDate(2019, 1, 1)}, {"PDW", QDate(2020, 1, 1)}});
        ustaw(papiery(), inne);
        papiery().post();
    }
    // Only the amount varies, so tests can use KZN to tell which row is which after a delete or a
    // reload.
    void kredyt(double kwota)
    {
        kredyty().append();
        ustaw(kredyty(), {{"KZN", kwota}, {"KDZ", QDate(2015, 6, 1)}, {"KDS", QDate(2016, 6, 1)}});
        kredyty().post();
    }
    // Reads one field of every row, top to bottom, as text. It moves the cursor and leaves it at
    // the end, so a caller must position the table again before editing or deleting a particular
    // row.
    QStringList numery(db::MemTable &t, const char *pole = "LP")
    {
        QStringList n;
        for (t.first(); !t.eof(); t.next())
            n << t.fieldByName(QString::fromLatin1(pole)).asString();
        return n;
    }

    int m_id = 0;
    std::unique_ptr<ListyPRBZ> listy;
    // Columns shown on a refusal and columns set for a new row, kept apart because different
    // callbacks report them.
    QList<OdmowaWiersza> pokazane, ustawione;
    int wybory = 0;
};

// ---- the checks -------------------------------------------------------------------------------------------

TEST_F(ListyPRB, TheChecksOfARowComeInTheirOrderWithTheirColumnAndMessage)
{
    // Day zero of the Delphi and OLE date count. The cases expect it to be refused just like a
    // null date, with the same column and message.
    const QDate d1899(1899, 12, 30);
    // Cases with several bad fields fix the order of the checks: only the first fault may be
    // reported. With PRI "x" and PWN 0, column 1 is expected and not 2, and with an empty message,
    // since an unknown kind is refused without text of its own. An amount of 0.004 counts as
    // missing, while equal dates pass.
    const struct {
        ListaPRBZ lista;
        QVariantMap zmiany;   // over a valid row
        int kolumna;          // -1: the row passes
        QString komunikat;
    } przypadki[] = {
        {ListaPRBZ::Papiery, {}, -1, {}},
        {ListaPRBZ::Papiery, {{"PRI", QStringLiteral("i")}}, -1, {}},   // stored by older versions
        {ListaPRBZ::Papiery, {{"PRI", QStringLiteral("x")}, {"PWN", 0.0}}, 1, {}},
        {ListaPRBZ::Papiery, {{"PWN", 0.0}, {"PWE", QString()}, {"PDE", QVariant()}}, 2, wprowadz("Wartość nominalna")},
        {ListaPRBZ::Papiery, {{"PWN", 0.004}}, 2, wprowadz("Wartość nominalna")},
        {ListaPRBZ::Papiery, {{"PWE", QStringLiteral("  ")}, {"PDE", QVariant()}}, 3, wprowadz("Waluta emisji")},
        {ListaPRBZ::Papiery, {{"PDE", QVariant()}, {"PDW", QVariant()}}, 4, wprowadz("Data emisji")},
        {ListaPRBZ::Papiery, {{"PDE", d1899}}, 4, wprowadz("Data emisji")},
        {ListaPRBZ::Papiery, {{"PDW", d1899}}, 5, wprowadz("Data wykupu")},
        {ListaPRBZ::Papiery, {{"PDE", QDate(2020, 6, 30)}, {"PDW", QDate(2020, 6, 1)}}, 5,
         QStringLiteral("Data wykupu jest wcześniejsza od daty emisji.")},
        {ListaPRBZ::Papiery, {{"PDE", QDate(2020, 6, 1)}, {"PDW", QDate(2020, 6, 1)}}, -1, {}},
        {ListaPRBZ::Kredyty, {}, -1, {}},
        {ListaPRBZ::Kredyty, {{"KZN", QVariant()}, {"KZW", QString()}}, 1, wprowadz("Wartość nominalna")},
        {ListaPRBZ::Kredyty, {{"KZW", QString()}, {"KDZ", QVariant()}}, 2, wprowadz("Waluta")},
        {ListaPRBZ::Kredyty, {{"KDZ", d1899}, {"KDS", QVariant()}}, 5, wprowadz("Data zaciągnięcia")},
        {ListaPRBZ::Kredyty, {{"KDS", QVariant()}}, 6, wprowadz("Data spłaty")},
        {ListaPRBZ::Kredyty, {{"KDZ", QDate(2015, 6, 30)}, {"KDS", QDate(2015, 6, 1)}}, 6,
         QStringLiteral("Data spłaty kredytu jest wcześniejsza od daty jego zaciągnięcia.")},
        {ListaPRBZ::Kredyty, {{"KDZ", QDate(2015, 6, 30)}, {"KDS", QDate(2015, 6, 30)}}, -1, {}},
    };
    listy->Odlacz();   // the checks alone, on rows being edited
    int nr = 0;
    for (const auto &p : przypadki) {
        const bool pw = p.lista == ListaPRBZ::Papiery;
        db::MemTable &t = pw ? papiery() : kredyty();
        t.append();
        // Every field the checks look at is given here, the currency too, because a detached list
        // is not relied on for defaults. The case's changes then go over this valid row.
        if (pw)
            ustaw(t, {{"PRI", QStringLiteral("s")}, {"PWN", 10.0}, {"PWE", QStringLiteral("PLN")},
                      {"PDE", QDate(2019, 1, 1)}, {"PDW", QDate(2020, 1, 1)}});
        else
            ustaw(t, {{"KZN", 100.0}, {"KZW", QStringLiteral("EUR")}, {"KDZ", QDate(2015, 6, 1)}, {"KDS", QDate(2016, 1, 1)}});
        ustaw(t, p.zmiany);
        // The checks return an empty result for a good row, otherwise the list, column and message
        // of the first fault.
        const auto o = pw ? ListyPRBZ::SprawdzPapier(t) : ListyPRBZ::SprawdzKredyt(t);
        if (p.kolumna < 0) {
            // The message after << is evaluated only when the expectation fails, which is when o
            // holds a value, so reading it there is valid.
            EXPECT_FALSE(o) << "case " << nr << ": " << o->komunikat.toStdString();
        } else {
            // ASSERT rather than EXPECT, because the next line dereferences the result.
            ASSERT_TRUE(o) << "case " << nr;
            EXPECT_EQ(*o, (OdmowaWiersza{p.lista, p.kolumna, p.komunikat})) << "case " << nr << ": " << o->komunikat.toStdString();
        }
        // The row is dropped without a post, so no case leaves data behind for the next.
        t.cancel();
        ++nr;
    }
}

TEST_F(ListyPRB, ARefusedPostShowsItsColumnAndMessageAndKeepsTheRow)
{
    dialogs->clear();
    kredyty().append();
    ustaw(kredyty(), {{"KZN", 1000.0}, {"KDZ", QDate(2015, 6, 30)}, {"KDS", QDate(2015, 6, 1)}});
    // The refusal leaves post() as an exception, after the message was shown. The row stays in
    // edit so that what was typed can be mended.
    EXPECT_THROW(kredyty().post(), EAbort);
    EXPECT_TRUE(kredyty().isEditing());
    ASSERT_EQ(dialogs->records().size(), 1);
    const auto &m = dialogs->records().at(0).message;
    EXPECT_EQ(m.caption, KontrolaDat::TytulKomunikatu());
    EXPECT_EQ(m.icon, ui::Icon::Warning);
    EXPECT_EQ(m.text, QStringLiteral("Data spłaty kredytu jest wcześniejsza od daty jego zaciągnięcia."));
    ASSERT_FALSE(pokazane.isEmpty());
    EXPECT_EQ(pokazane.last(), (OdmowaWiersza{ListaPRBZ::Kredyty, 6, {}}));

    // Mended, it is posted with its empty amounts 0.
    kredyty().fieldByName(QStringLiteral("KDS")).setAsDate(QDate(2015, 6, 30));
    kredyty().post();
    EXPECT_FALSE(kredyty().isEditing());
    // Null is asked about separately, since 0.0 alone would not tell a stored zero from a null
    // read as a number.
    EXPECT_FALSE(kredyty().fieldByName(QStringLiteral("KZP")).isNull());
    EXPECT_DOUBLE_EQ(kredyty().fieldByName(QStringLiteral("KZP")).asFloat(), 0.0);
}

// ---- new rows and numbers ---------------------------------------------------------------------------------

TEST_F(ListyPRB, NewRowsGetTheirDefaultsAndTheListsStayNumberedOneToN)
{
    // The number of a new row first comes from the grid, here 5. Posting renumbers the list, so
    // the same row is expected to be 1 further down.
    listy->WierszSiatki = [](ListaPRBZ) { return 5; };
    papiery().append();
    EXPECT_EQ(papiery().fieldByName(QStringLiteral("PWE")).asString(), QStringLiteral("PLN"));
    EXPECT_EQ(papiery().fieldByName(QStringLiteral("LP")).asInteger(), 5);
    ASSERT_FALSE(ustawione.isEmpty());
    EXPECT_EQ(ustawione.last(), (OdmowaWiersza{ListaPRBZ::Papiery, 1, {}}));   // into the kind of instrument
    ustaw(papiery(), {{"PRI", QStringLiteral("z")}, {"PWN", 3.0}, {"PDE", QDate(2019, 1, 1)}, {"PDW", QDate(2020, 1, 1)}});
    papiery().post();
    papier();
    EXPECT_EQ(numery(papiery()), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));

    kredyt(1.0);
    EXPECT_EQ(kredyty().fieldByName(QStringLiteral("KZW")).asString(), QStringLiteral("PLN"));
    kredyt(2.0);
    kredyt(3.0);
    EXPECT_EQ(numery(kredyty()), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    // numery() left the cursor at the end, so it is taken back to the second row, the one with KZN
    // 2.
    kredyty().first();
    kredyty().next();
    kredyty().deleteRecord();
    EXPECT_EQ(numery(kredyty()), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // The amounts 1 and 3 show that the middle row went and that the old third row moved up to
    // number 2.
    EXPECT_EQ(numery(kredyty(), "KZN"), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));

    // Rows the form itself adds (user editing off) get no defaults.
    listy->UzytkownikEdytuje = false;
    kredyty().append();
    EXPECT_TRUE(kredyty().fieldByName(QStringLiteral("KZW")).isNull());
    kredyty().cancel();
}

TEST_F(ListyPRB, AReloadNumbersEachListInTheOrderItsRowsWereRead)
{
    // The stored numbers run 5, 3, against the order of insertion, so numbering by order read can
    // be told from sorting by LP.
    wiersz(QStringLiteral("JBPRBZK"), m_id, {{"LP", 5}, {"KZN", 1.0}});
    wiersz(QStringLiteral("JBPRBZK"), m_id, {{"LP", 3}, {"KZN", 2.0}});
    listy->Odlacz();
    ASSERT_TRUE(prb->Wczytaj(QStringLiteral("PRBZ"), m_id));
    EXPECT_EQ(numery(kredyty()), (QStringList{QStringLiteral("5"), QStringLiteral("3")}));   // as stored
    listy->Podlacz();
    ASSERT_TRUE(prb->Wczytaj(QStringLiteral("PRBZ"), m_id));
    EXPECT_EQ(numery(kredyty()), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // The row stored as 5 is now 1 and still comes first. Had the list been sorted by LP, the
    // amounts would read 2, 1.
    EXPECT_EQ(numery(kredyty(), "KZN"), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

// ---- the instrument check and the currency menu ---------------------------------------------------------

TEST_F(ListyPRB, TheInstrumentCheckSetsTheFirstKindAndOpensTheChooser)
{
    papier({{"PRI", QStringLiteral("z")}});
    const struct {
        const char *pri;
        // A forced check replaces even a known kind and gives no message: "z" becomes "s".
        // Unforced, it acts only on a kind the chooser lacks, and then says so.
        bool wymuszona;
        int kolumna;
        bool zapisywalne;
        // One flag stands for three results that go together: the returned value, PRI set to "s"
        // and the chooser opened once.
        bool dziala;
        bool komunikat;
    } przypadki[] = {
        {"z", true, 1, true, true, false},    // F5 in the instrument column
        {"x", false, 1, true, true, true},    // leaving the column with an unknown kind
        {"i", false, 1, true, true, true},    // the chooser does not offer it
        {"s", false, 1, true, false, false},
        {"x", false, 2, true, false, false},  // another column
        {"x", true, 1, false, false, false},  // an approved version
    };
    for (const auto &p : przypadki) {
        const std::string opis = std::string(p.pri) + (p.wymuszona ? " F5" : "") + " " + std::to_string(p.kolumna);
        papiery().edit();
        papiery().fieldByName(QStringLiteral("PRI")).setAsString(QString::fromLatin1(p.pri));
        listy->Zapisywalne = p.zapisywalne;
        dialogs->clear();
        wybory = 0;
        // This check is stricter than SprawdzPapier: "i" passes there when a row is posted, but
        // here it is replaced.
        EXPECT_EQ(listy->KontrolaInstrumentu(p.wymuszona, p.kolumna), p.dziala) << opis;
        EXPECT_EQ(papiery().fieldByName(QStringLiteral("PRI")).asString(),
                  p.dziala ? QStringLiteral("s") : QString::fromLatin1(p.pri))
            << opis;
        EXPECT_EQ(wybory, p.dziala ? 1 : 0) << opis;
        EXPECT_EQ(komunikaty(), p.komunikat ? QStringList{QStringLiteral("Podaj wartość ze słownika.")} : QStringList()) << opis;
        // Takes the row back to its posted "z", so each case starts from the same row.
        papiery().cancel();
    }
}

TEST_F(ListyPRB, AnUnknownKindOfInstrumentIsNeverPostedAndAnExistingRowGoesBack)
{
    papier();
    papiery().edit();
    papiery().fieldByName(QStringLiteral("PRI")).setAsString(QStringLiteral("x"));
    // A second field is changed as well, to show that the refusal undoes the whole edit and not
    // just the kind.
    papiery().fieldByName(QStringLiteral("PWN")).setAsFloat(99.0);
    EXPECT_THROW(papiery().post(), EAbort);
    // Unlike a refusal for a missing amount or date in a credit, an unknown kind ends the edit of
    // an existing row and brings back its posted values.
    EXPECT_FALSE(papiery().isEditing());
    EXPECT_EQ(papiery().fieldByName(QStringLiteral("PRI")).asString(), QStringLiteral("s"));
    EXPECT_DOUBLE_EQ(papiery().fieldByName(QStringLiteral("PWN")).asFloat(), 10.0);
    EXPECT_EQ(wybory, 1);
    EXPECT_EQ(pokazane.last(), (OdmowaWiersza{ListaPRBZ::Papiery, 1, {}}));

    // A new row stays, given the first kind, for the user to go on.
    papiery().append();
    EXPECT_THROW(papiery().post(), EAbort);
    // Cancelling an insert would remove the row altogether, so here only the kind is filled in and
    // the insert goes on.
    EXPECT_EQ(papiery().state(), db::DataSetState::Insert);
    EXPECT_EQ(papiery().fieldByName(QStringLiteral("PRI")).asString(), QStringLiteral("s"));
    papiery().cancel();
}

TEST_F(ListyPRB, ACurrencyFromTheMenuGoesIntoTheRowUnlessTheListIsLocked)
{
    kredyt(1.0);
    // Only the code before the dash is stored from the menu text. The row was already posted, so
    // the choice has to open it for editing itself.
    listy->WybierzWalute(ListaPRBZ::Kredyty, QStringLiteral("CHF - Szwajcaria"));
    EXPECT_TRUE(kredyty().isEditing());
    EXPECT_EQ(kredyty().fieldByName(QStringLiteral("KZW")).asString(), QStringLiteral("CHF"));
    kredyty().post();
    listy->WybierzWalute(ListaPRBZ::Papiery, QStringLiteral("PLN"));   // an empty list gets a row
    EXPECT_EQ(papiery().fieldByName(QStringLiteral("PWE")).asString(), QStringLiteral("PLN"));
    papiery().cancel();

    // A read-only table must be left alone: no edit is started and the earlier CHF stays.
    kredyty().setReadOnly(true);
    listy->WybierzWalute(ListaPRBZ::Kredyty, QStringLiteral("EUR - Euro"));
    EXPECT_FALSE(kredyty().isEditing());
    EXPECT_EQ(kredyty().fieldByName(QStringLiteral("KZW")).asString(), QStringLiteral("CHF"));
}

// ---- saving -------------------------------------------------------------------------------------------------

TEST_F(ListyPRB, TheSavesPostARowBeingEditedThroughItsChecks)
{
    // A credit typed but not left: refused with its message, kept in edit.
    kredyty().append();
    ustaw(kredyty(), {{"KZN", 5.0}, {"KDZ", QDate(2015, 1, 1)}});
    dialogs->clear();
    // The exception passes out through ZatwierdzWiersze, so a save that calls it first does not go
    // on with a refused row.
    EXPECT_THROW(listy->ZatwierdzWiersze(), EAbort);
    EXPECT_EQ(komunikaty(), QStringList{wprowadz("Data spłaty")});
    EXPECT_TRUE(kredyty().isEditing());
    // Mended, it is posted.
    kredyty().fieldByName(QStringLiteral("KDS")).setAsDate(QDate(2016, 1, 1));
    listy->ZatwierdzWiersze();
    EXPECT_FALSE(kredyty().isEditing());
    EXPECT_EQ(kredyty().recordCount(), 1);

    // A new row nothing was typed into is dropped, not refused.
    papiery().append();
    kredyty().append();
    dialogs->clear();
    // Both new rows already hold a default currency, yet they count as untouched: defaults are not
    // taken for typing. Without this, a stray empty row would block the save with a message.
    listy->ZatwierdzWiersze();
    EXPECT_TRUE(komunikaty().isEmpty());
    EXPECT_EQ(papiery().recordCount(), 0);
    // The credit posted earlier remains; only the untouched row was dropped.
    EXPECT_EQ(kredyty().recordCount(), 1);
}

} // namespace
