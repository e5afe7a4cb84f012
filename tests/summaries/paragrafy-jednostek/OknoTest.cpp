// The summaries window without a person: its defaults, the choices kept per
// source, the radio pairs and the groups' box, the lists handed to the
// module in their order and the quick search of a grid.
#include "ParagrafyFixture.h"

#include "summaries/paragrafy-jednostek/TarvikFM.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace {

// Puts the paragraph dictionaries and the units into the database first and builds the window
// last, because the tests read its grids straight after construction. Rows inserted after that
// point would not be covered by the row numbers the tests use.
class OknoParagrafow : public ParagrafyFixture {
protected:
    void SetUp() override
    {
        ParagrafyFixture::SetUp();
        // A fatal assertion leaves just the function it fails in, so the base SetUp can return
        // here with no usable database.
        if (HasFatalFailure())
            return;
        sql("DELETE FROM S_PARD");
        sql("DELETE FROM S_PARW");
        for (const char *p : {"069", "083", "097"})
            sql("INSERT INTO S_PARD (PAR, HIST, NAZWA) VALUES (?, 0, ?)", {QString::fromLatin1(p), QStringLiteral("dochód %1").arg(p)});
        for (const char *p : {"401", "421"})
            sql("INSERT INTO S_PARW (PAR, HIST, NAZWA) VALUES (?, 0, ?)", {QString::fromLatin1(p), QStringLiteral("wydatek %1").arg(p)});
        // Its last day, 31 December 2018, lies before the period of 1 January to 31 March 2019.
        // The expenditure grid therefore shows 401 and 421 alone, which is the count of 2 in the
        // first test.
        sql("INSERT INTO S_PARW (PAR, HIST, NAZWA, DKON) VALUES ('300', 0, 'ended', ?)", {QDate(2018, 12, 31)});
        jednostka(10, "Żłobek");
        jednostka(2, "Przedszkole nr 2");
        // The same unit number with HISTORIA 1 and no dates, so both versions are valid in the
        // period and give two grid rows with one number. The toggling test depends on this pair.
        jednostka(2, "Przedszkole Samorządowe nr 2", "J", 7, 1);
        jednostka(90001, "Grupa oświatowa", "G");
        // Belongs to JST 8 while the period is for JST 7, so it must not reach the grid.
        jednostka(5, "Jednostka innej gminy", "J", 8);
        okno = std::make_unique<TTarvikOkno>(baza(), okres());
    }
    void TearDown() override
    {
        // The window was built on the database of the base fixture, so it goes before that fixture
        // is torn down.
        okno.reset();
        ParagrafyFixture::TearDown();
    }
    // Gives the first row whose cell has exactly this text, or -1 if there is none; empty grid
    // positions are skipped. Callers pass the result straight to Przelacz, so the code they look
    // for has to be in the grid of the current source.
    static int wiersz(const QTableWidget *t, const QString &tekst, int kolumna = 0)
    {
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, kolumna) && t->item(r, kolumna)->text() == tekst)
                return r;
        return -1;
    }
    std::unique_ptr<TTarvikOkno> okno;
};

} // namespace

TEST_F(OknoParagrafow, DefaultsOfTheWindow)
{
    TTarvikOkno &o = *okno;
    EXPECT_EQ(o.windowTitle(), QStringLiteral("Zestawienia paragrafów w jednostkach"));
    EXPECT_GE(o.minimumWidth(), 780);
    EXPECT_GE(o.minimumHeight(), 560);
    EXPECT_TRUE(o.DWDochody->isChecked());
    EXPECT_TRUE(o.GrupowanieJDR->isChecked());
    EXPECT_TRUE(o.WydrukDesign->isHidden()) << "without the switch frf";
    for (QTableWidget *t : {o.wPAR.siatka, o.wPAR4.siatka, o.wID_JB.siatka, o.wDZIAL.siatka, o.wROZDZIAL.siatka})
        EXPECT_FALSE(t->isEnabled()) << t->objectName().toStdString();
    // the units of the JST valid in the period, units before groups, by name; group rows in italics
    QStringList nazwy;
    for (int r = 0; r < o.wID_JB.siatka->rowCount(); ++r)
        nazwy << o.wID_JB.siatka->item(r, 1)->text();
    // By name alone "Grupa oświatowa" would come first; its last place shows that the type is
    // compared before the name.
    EXPECT_EQ(nazwy, (QStringList{"Przedszkole nr 2", "Przedszkole Samorządowe nr 2", "Żłobek", "Grupa oświatowa"}));
    EXPECT_TRUE(o.wID_JB.siatka->item(3, 1)->font().italic());
    EXPECT_FALSE(o.wID_JB.siatka->item(0, 1)->font().italic());
    // revenue paragraphs first; only the rows valid in the period
    EXPECT_EQ(o.wPAR.siatka->rowCount(), 3);
    o.DWWydatki->setChecked(true);
    EXPECT_EQ(o.wPAR.siatka->rowCount(), 2);

    o.PrzekazFiltry();
    EXPECT_EQ(o.Dane().Zrodlo, QStringLiteral("W"));
    EXPECT_EQ(o.Dane().RodzajGrupowania, 0);
    // GrupowanieJDR is already checked at the start, so it is tried last: the value then really
    // has to return from 2 to 0.
    for (const auto &[radio, rodzaj] : {std::pair{o.GrupowanieDRJ, 1}, {o.GrupowanieDR, 2}, {o.GrupowanieJDR, 0}}) {
        radio->setChecked(true);
        o.PrzekazFiltry();
        EXPECT_EQ(o.Dane().RodzajGrupowania, rodzaj);
    }
}

TEST_F(OknoParagrafow, GroupsStayWhenUnitsAreChosenOrTheBoxIsTicked)
{
    TTarvikOkno &o = *okno;
    // Groups count when either flag is set, and the box can be used just while all units are
    // taken.
    const struct {
        bool wybrane, pole, zGrupami, poleWlaczone;
    } przypadki[] = {
        {false, false, false, true},
        {false, true, true, true},
        {true, false, true, false},
        {true, true, true, false},   // the tick stays, the box is off
    };
    for (const auto &p : przypadki) {
        (p.wybrane ? o.sJednostki.wybrane : o.sJednostki.wszystkie)->setChecked(true);
        // A disabled box still accepts setChecked, so the tick can be set in the last row although
        // choosing units has switched the box off.
        o.CzyGrupyJBcheckbox->setChecked(p.pole);
        EXPECT_EQ(o.CzyZGrupami(), p.zGrupami) << p.wybrane << p.pole;
        EXPECT_EQ(o.CzyGrupyJBcheckbox->isEnabled(), p.poleWlaczone) << p.wybrane << p.pole;
        EXPECT_EQ(o.wID_JB.siatka->isEnabled(), p.wybrane);
        EXPECT_EQ(o.sJednostki.wybrane->font().bold(), p.wybrane);
    }
}

TEST_F(OknoParagrafow, EachSourceKeepsItsOwnParagraphChoice)
{
    TTarvikOkno &o = *okno;
    o.sParagrafy.wybrane->setChecked(true);
    o.Przelacz(o.wPAR, wiersz(o.wPAR.siatka, QStringLiteral("097")));
    o.Przelacz(o.wPAR, wiersz(o.wPAR.siatka, QStringLiteral("069")));
    // Picked as 097 and then 069, but listed in code order.
    EXPECT_EQ(o.wPAR.pole->text(), QStringLiteral("069, 097"));
    EXPECT_EQ(o.wPAR.siatka->item(wiersz(o.wPAR.siatka, QStringLiteral("069")), 0)->background().color(), QColor(0, 255, 0));
    o.DWWydatki->setChecked(true);
    // The grid now holds the other dictionary, and the field shows that source's choice, still
    // empty. The two revenue codes are kept aside and come back further down.
    EXPECT_EQ(o.wPAR.pole->text(), QString());
    o.Przelacz(o.wPAR, wiersz(o.wPAR.siatka, QStringLiteral("421")));
    o.PrzekazFiltry();
    EXPECT_EQ(o.Dane().ListaPAR, QStringList{"421"});
    o.DWDochody->setChecked(true);
    EXPECT_EQ(o.wPAR.pole->text(), QStringLiteral("069, 097"));
    o.PrzekazFiltry();
    EXPECT_EQ(o.Dane().Zrodlo, QStringLiteral("D"));
    EXPECT_EQ(o.Dane().ListaPAR, (QStringList{"069", "097"}));
    // toggling again takes the code off
    o.Przelacz(o.wPAR, wiersz(o.wPAR.siatka, QStringLiteral("069")));
    EXPECT_EQ(o.wPAR.pole->text(), QStringLiteral("097"));
    // "wszystkie" empties the current source's choice only
    o.sParagrafy.wszystkie->setChecked(true);
    o.PrzekazFiltry();
    EXPECT_TRUE(o.Dane().ListaPAR.isEmpty());
    o.sParagrafy.wybrane->setChecked(true);
    // Going back to "wybrane" does not restore 097, since "wszystkie" dropped it for good.
    EXPECT_EQ(o.wPAR.pole->text(), QString());
    o.DWWydatki->setChecked(true);
    EXPECT_EQ(o.wPAR.pole->text(), QStringLiteral("421"));
}

TEST_F(OknoParagrafow, UnitsListedTwiceToggleOnceAndGoInNumberOrder)
{
    TTarvikOkno &o = *okno;
    o.sJednostki.wybrane->setChecked(true);
    QTableWidget *t = o.wID_JB.siatka;
    // Row numbers follow the order by name checked in the first test: rows 0 and 1 are unit 2, row
    // 2 is unit 10.
    o.Przelacz(o.wID_JB, 2);   // Żłobek, 10
    o.Przelacz(o.wID_JB, 1);   // the second version of unit 2
    // Sorted as numbers; as text "10" would stand before "2".
    EXPECT_EQ(o.wID_JB.pole->text(), QStringLiteral("2, 10"));
    // Row 1 was toggled, yet row 0 is green too: the choice is kept by unit number and not by row.
    EXPECT_EQ(t->item(0, 0)->background().color(), QColor(0, 255, 0));
    o.Przelacz(o.wID_JB, 0);   // the first version of unit 2: off for both rows
    EXPECT_EQ(o.wID_JB.pole->text(), QStringLiteral("10"));
    EXPECT_NE(t->item(1, 0)->background().color(), QColor(0, 255, 0));
    o.Przelacz(o.wID_JB, 0);
    o.PrzekazFiltry();
    EXPECT_EQ(o.Dane().ListaID_JB, (QStringList{"2", "10"}));
    // "Wyczyść" empties the page's choice
    o.wID_JB.wyczysc->click();
    EXPECT_EQ(o.wID_JB.pole->text(), QString());
    o.PrzekazFiltry();
    EXPECT_TRUE(o.Dane().ListaID_JB.isEmpty());
}

TEST_F(OknoParagrafow, QuickSearchGoesToTheFirstRowBeginningWithTheText)
{
    TTarvikOkno &o = *okno;
    o.sJednostki.wybrane->setChecked(true);
    QTableWidget *t = o.wID_JB.siatka;
    t->setCurrentCell(0, 1);
    // The answer has to be queued before the search asks for it. Its mixed case checks that "żŁO"
    // finds "Żłobek" with the Polish letters folded as well.
    dialogs->answerText(QStringLiteral("żŁO"));
    o.SzukajWSiatce(o.wID_JB);
    EXPECT_EQ(t->currentRow(), 2);
    dialogs->answerText(QStringLiteral("nic takiego"));
    o.SzukajWSiatce(o.wID_JB);
    // Without a match the current row stays where the previous search left it.
    EXPECT_EQ(t->currentRow(), 2);
}
