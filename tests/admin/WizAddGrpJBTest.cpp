// The group wizard and the group management window worked as a user would:
// adding a group (its identifier typed over the proposal), members of the
// session period only, cancelling, the members-only mode, renaming, deleting,
// and closing the window after any change.
#include "JednostkiFixture.h"

#include "admin/dmZarzGrpJB.h"
#include "admin/fmWizAddGrpJB.h"
#include "admin/fmZarzGrpJB.h"
#include "core/ui/WizardNotebook.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

// End date for versions with no end in sight. It lies far beyond both quarters used here, so such
// a version is valid to the end of each.
const QDate bezKonca(2080, 12, 31);

// przygotuj builds the periods, groups and units; kreator registers the work to be done in the
// wizard and must come before the EdytujGrupe call that shows it; czlonkowie then reads from
// JBGRUPS what was saved. Tests that open the management window call prowadz themselves, since two
// kinds of dialog reach their handler.
class WizAddGrpJBTest : public JednostkiFixture {
protected:
    void TearDown() override
    {
        // Freeing is repeated until no module is returned, as one call need not be enough, and it
        // comes before the base class takes down its own part.
        while (dmZarzGrpJB::dtmZarzGrpJB())
            dmZarzGrpJB::FreeDmZarzGrpJB();
        JednostkiFixture::TearDown();
    }
    // 2019 Q1 and Q2 (the session's), the pseudo-units, three units of Q2's list.
    void przygotuj()
    {
        ASSERT_TRUE(modul([this] {
            wstawOkresD("19", "1", 0, "B", QDate(2019, 1, 1), QDate(2019, 3, 31));
            wstawOkresD("19", "2", 0, "B", QDate(2019, 4, 1), QDate(2019, 6, 30));
        }));
        // These take the lowest numbers of the group range 90000 to 99999, so the wizard's first
        // proposal is 90003.
        for (int id : {90000, 90001, 90002})
            jednostka(id, 0, QDate(2003, 1, 1), bezKonca, "G");
        // The units are valid from January but are listed for the second quarter alone, the one
        // whose members the wizard edits.
        for (int id : {1, 2, 3}) {
            jednostka(id, 0, QDate(2019, 1, 1), bezKonca);
            naLiscie(id, "19", "2");
        }
    }
    void kreator(std::function<void(TfrmWizAddGrpJB &)> f)
    {
        // f is copied into the handler because the handler runs after kreator has returned. Locals
        // that f itself captures by reference must live until the wizard closes.
        prowadz([f](QDialog &d) {
            auto *w = qobject_cast<TfrmWizAddGrpJB *>(&d);
            EXPECT_TRUE(w);
            // The lambda returns int, where a gtest ASSERT can't be used, so a wrong dialog is
            // left by hand. The cast on Rejected keeps both return types the same.
            if (!w)
                return int(QDialog::Rejected);
            f(*w);
            return d.result();
        });
    }
    static void wybierz(QTableWidget *t, const char *id)
    {
        // Compares the identifier text in column 0. Without a match the selection stays as it was.
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, 0)->text() == QLatin1String(id))
                t->setCurrentCell(r, 0);
    }
    QList<int> czlonkowie(int grupa, const char *okres)
    {
        QList<int> l;
        // The year is fixed to '19' and the period varies; the ordering lets the result be
        // compared with a plain list.
        for (const auto &w : testing_support::wiersze(b(), "SELECT ID_JB FROM JBGRUPS WHERE ID_GRUPY=? AND ROK='19' AND OKRES=? ORDER BY ID_JB",
                                                      {grupa, QString::fromLatin1(okres)}))
            l << w[0].toInt();
        return l;
    }
};

TEST_F(WizAddGrpJBTest, DodanieGrupyZCzlonkami)
{
    przygotuj();
    QString proponowany;
    QStringList komunikaty;
    int dostepne = -1;
    kreator([&](TfrmWizAddGrpJB &w) {
        proponowany = w.edID_JB->text();
        // The row exists as soon as the wizard is open. An empty EDYCJA marks it as unfinished,
        // and finishing turns it into 'T', as checked at the end.
        EXPECT_EQ(ile("JBDOP", "ID_JB=90003 AND EDYCJA IS NULL AND TYP_JB='G'"), 1);
        // Below the range: refused, the former identifier returns.
        w.edID_JB->setText("89999");
        // QLineEdit::setText does not emit editingFinished, so the check that follows typing is
        // called directly.
        w.ZmienIdentyfikator();
        EXPECT_EQ(w.edID_JB->text(), "90003");
        // A free one: the new group moves there at once.
        w.edID_JB->setText("90010");
        w.ZmienIdentyfikator();
        EXPECT_EQ(ile("JBDOP", "ID_JB=90010"), 1);
        EXPECT_EQ(ile("JBDOP", "ID_JB=90003"), 0);
        // Taken at this point, the list holds just the refusal of 89999; the move to 90010 was
        // silent.
        komunikaty = dialogs->texts();
        w.edURZAD->setText("Grupa oświaty");
        w.chkRobocza->setChecked(true);
        w.wzrdGrupa->NextClick();
        EXPECT_EQ(w.wzrdGrupa->currentIndex(), 1);
        EXPECT_EQ(w.lblNaglowek->text(), "Jednostki należące do grupy");
        dostepne = w.grdDostepne->rowCount();
        wybierz(w.grdDostepne, "2");
        w.btnDodaj->click();
        w.wzrdGrupa->NextClick();
    });
    EXPECT_TRUE(fmWizAddGrpJB::EdytujGrupe(fmWizAddGrpJB::Dodanie));
    EXPECT_EQ(proponowany, "90003");
    EXPECT_EQ(komunikaty, QStringList{"Niewłaściwa wartość pola \"Identyfikator grupy\". Wartość pola nie mieści się w zakresie od 90000 do "
                                      "99999 lub taka warość istnieje już w bazie"});
    EXPECT_EQ(dostepne, 3);
    // DPOCZ was not typed: the wizard proposed 2019-04-01, the first day of the session's quarter.
    EXPECT_EQ(ile("JBDOP", "ID_JB=90010 AND EDYCJA='T' AND STATUS='R' AND URZAD='Grupa oświaty' AND DPOCZ=?", {QDate(2019, 4, 1)}), 1);
    EXPECT_EQ(czlonkowie(90010, "2"), QList<int>{2});
    EXPECT_TRUE(czlonkowie(90010, "1").isEmpty());
}

TEST_F(WizAddGrpJBTest, KontroleIAnulowanie)
{
    przygotuj();
    kreator([&](TfrmWizAddGrpJB &w) {
        // The empty name is reported first. The next attempt has a name but equal dates, which is
        // refused too: the end must be later than the start, not the same day.
        w.wzrdGrupa->NextClick();   // no name
        w.edURZAD->setText("G");
        w.deDKON->setDate(w.deDPOCZ->date());
        w.wzrdGrupa->NextClick();
        EXPECT_EQ(w.wzrdGrupa->currentIndex(), 0);
        w.deDKON->setDate(bezKonca);
        w.wzrdGrupa->NextClick();
        EXPECT_EQ(w.wzrdGrupa->currentIndex(), 1);
        w.btnCancel->click();
    });
    EXPECT_FALSE(fmWizAddGrpJB::EdytujGrupe(fmWizAddGrpJB::Dodanie));
    EXPECT_EQ(dialogs->texts(), (QStringList{"Nazwa nie może być pusta.", "Data końcowa musi być późniejsza od daty początkowej"}));
    // The row made on opening is gone after the cancel, although the first page had already been
    // passed; the three groups of przygotuj remain.
    EXPECT_EQ(ile("JBDOP", "ID_JB>90002"), 0);
}

TEST_F(WizAddGrpJBTest, TylkoCzlonkowieIZmianaNazwy)
{
    przygotuj();
    jednostka(90005, 0, QDate(2019, 1, 1), bezKonca, "G", "T", {}, {}, "Grupa");
    naLiscie(90005, "19", "1", "G", "Grupa");
    naLiscie(90005, "19", "2", "G", "Grupa");
    // The group starts with one member, unit 1, in the first quarter and none in the second. That
    // gives btnPoprzedni something to bring over.
    wykonaj("INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ROK, OKRES, OKRES2, ID_JST) VALUES (90005, 1, '19', '1', 0, ?)", {jst});
    const QVariantMap grupa{{"ID_JST", jst}, {"ID_JB", 90005}, {"HISTORIA", 0}};
    kreator([&](TfrmWizAddGrpJB &w) {
        // The members-only mode opens on page 1, which is also its last: the next button carries
        // the finishing text and BackClick stays put.
        EXPECT_EQ(w.wzrdGrupa->currentIndex(), 1);
        EXPECT_EQ(w.btnNext->text(), TWizardNotebook::TekstZakoncz());
        EXPECT_EQ(w.lblInfo->text(), "Wybierz jednostki należące do grupy");
        w.wzrdGrupa->BackClick();
        EXPECT_EQ(w.wzrdGrupa->currentIndex(), 1);
        // Brings in the previous period's members, here unit 1. With unit 3 added the second
        // quarter ends with 1 and 3, while the first keeps its 1.
        w.btnPoprzedni->click();
        EXPECT_EQ(w.grdWybrane->rowCount(), 1);
        wybierz(w.grdDostepne, "3");
        w.btnDodaj->click();
        w.wzrdGrupa->NextClick();
    });
    EXPECT_TRUE(fmWizAddGrpJB::EdytujGrupe(fmWizAddGrpJB::Czlonkowie, grupa)) << dialogs->texts().join("|").toStdString();
    EXPECT_EQ(czlonkowie(90005, "2"), (QList<int>{1, 3}));
    EXPECT_EQ(czlonkowie(90005, "1"), QList<int>{1});

    // The second run edits the same group in full, starting on the name page with the identifier
    // locked. Removing unit 1 leaves 3.
    kreator([&](TfrmWizAddGrpJB &w) {
        EXPECT_TRUE(w.edID_JB->isReadOnly());
        w.edURZAD->setText("Grupa kultury");
        w.wzrdGrupa->NextClick();
        wybierz(w.grdWybrane, "1");
        w.btnUsun->click();
        w.wzrdGrupa->NextClick();
    });
    EXPECT_TRUE(fmWizAddGrpJB::EdytujGrupe(fmWizAddGrpJB::Zmiana, grupa));
    // Two rows, one for each quarter's list: the new name reaches both periods and not just the
    // session's.
    EXPECT_EQ(ile("JBOBS", "ID_JB=90005 AND NAZWA='Grupa kultury'"), 2);
    EXPECT_EQ(czlonkowie(90005, "2"), QList<int>{3});
}

TEST_F(WizAddGrpJBTest, OknoUsuwaIOdswiezaListyPoAnulowanymDodaniu)
{
    przygotuj();
    jednostka(90005, 0, QDate(2019, 1, 1), bezKonca, "G", "T", {}, {}, "Do usunięcia");
    jednostka(4, 0, QDate(2019, 1, 1), bezKonca);   // missing from the periods' lists
    int grupyWOknie = -1;
    prowadz([&](QDialog &d) {
        // btnDodaj, clicked further down, opens the wizard while the window is still being worked,
        // and both dialogs come to this handler. The cast tells them apart; the wizard is
        // cancelled at once.
        if (auto *w = qobject_cast<TfrmWizAddGrpJB *>(&d)) {
            w->btnCancel->click();
            return d.result();
        }
        auto *o = qobject_cast<TfrmZarzGrpJB *>(&d);
        EXPECT_TRUE(o);
        if (!o)
            return int(QDialog::Rejected);
        // Counted before anything is changed: 90000, 90001, 90002 and 90005. After the deletion
        // three groups are left.
        grupyWOknie = o->grdGrupy->rowCount();
        EXPECT_TRUE(o->btnWykaz->isEnabled());
        o->btnDodaj->click();
        wybierz(o->grdGrupy, "90005");
        dialogs->answer(ui::Button::Yes);
        o->btnUsun->click();
        o->btnZamknij->click();
        return d.result();
    });
    // True although the adding was cancelled, since a group was deleted in the same visit.
    EXPECT_TRUE(fmZarzGrpJB::ZarzadzanieGrupami());
    EXPECT_EQ(grupyWOknie, 4);
    EXPECT_EQ(dialogs->texts(), QStringList{"Czy chcesz usunąć grupę Do usunięcia? Spowoduje to usunięcie wszystkich sprawozdań zbiorczych "
                                            "dla danej grupy."});
    EXPECT_EQ(ile("JBDOP", "TYP_JB='G'"), 3);
    // Unit 4 is valid from 2019-01-01, so after the window closes it is listed in both quarters,
    // which makes two rows.
    EXPECT_EQ(ile("JBOBS", "ID_JB=4"), 2);
}

} // namespace
