// The unit wizard and the management window worked as a user would: adding
// (and cancelling) a unit, the checks of the first page, correcting a unit
// with its corrections pushed into the periods, a refused type change, a
// transformation, and the window's deletion and closing.
#include "JednostkiFixture.h"

#include "admin/fmWizDodajJB.h"
#include "admin/fmZarzadzJB.h"
#include "core/ui/WizardNotebook.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

// End date of versions that simply go on, and also the end the wizard proposes for a new unit, as
// the adding test checks.
const QDate bezKoncaDodawania(2080, 12, 31);

// A test prepares the periods with przygotuj, registers its work with kreator and then calls
// EdytujJednostke, which shows the wizard and returns whether it was completed. Results are read
// from the tables: JBDOP for the versions of a unit, JBOBS for the lists of the periods, JBKONS
// for consolidation. dalej and wypelnij shorten the steps that recur.
class WizDodajJBTest : public JednostkiFixture {
protected:
    // The installation with the first two quarters of 2019 open (the second is the session's).
    TdtmZarzadzJB *przygotuj()
    {
        // The module is returned so that a test can assert it was created before going on.
        return modul([this] {
            wstawOkresD("19", "1", 0, "B", QDate(2019, 1, 1), QDate(2019, 3, 31));
            wstawOkresD("19", "2", 0, "B", QDate(2019, 4, 1), QDate(2019, 6, 30));
        });
    }
    // The wizard shown gets `f`; its result is the dialog's.
    void kreator(std::function<void(TfrmWizDodajJB &)> f)
    {
        // The handler keeps its own copy of f, because it runs later, when EdytujJednostke shows
        // the dialog.
        prowadz([f](QDialog &d) {
            auto *w = qobject_cast<TfrmWizDodajJB *>(&d);
            EXPECT_TRUE(w);
            if (!w)
                return int(QDialog::Rejected);
            f(*w);
            return d.result();
        });
    }
    // From the first page this runs the checks and moves on if they pass; from the second it
    // completes the wizard. A full run therefore calls it twice.
    static void dalej(TfrmWizDodajJB &w) { w.wzrdDodajJB->NextClick(); }
    // Sets the two texts the first page refuses to leave empty.
    static void wypelnij(TfrmWizDodajJB &w, const QString &nazwa, const QString &regon)
    {
        w.edURZAD->setText(nazwa);
        w.edREGON->setText(regon);
    }
};

TEST_F(WizDodajJBTest, DodanieJednostki)
{
    ASSERT_TRUE(przygotuj());
    // Group 90000 lies outside the unit range 1 to 89999 and so has no effect on the proposal:
    // with unit 1 taken, the wizard offers 2.
    jednostka(90000, 0, QDate(2003, 1, 1), bezKoncaDodawania, "G");
    jednostka(1, 0, QDate(2019, 1, 1), bezKoncaDodawania);
    QString proponowany;
    int wierszeWTrakcie = -1;
    kreator([&](TfrmWizDodajJB &w) {
        proponowany = w.edID_JB->text();
        // The row is there already, unfinished.
        wierszeWTrakcie = ile("JBDOP", "ID_JB=2 AND EDYCJA IS NULL");
        EXPECT_EQ(w.lblNaglowek->text(), "Podstawowe informacje o jednostce organizacyjnej");
        wypelnij(w, "Szkoła Podstawowa nr 1", "012345675");
        w.edNAZWA_S->setText("SP1");
        dalej(w);
        EXPECT_EQ(w.wzrdDodajJB->currentIndex(), 1);
        w.edMIEJSC->setText("Bolesławiec");
        dalej(w);
    });
    KluczWersjiJB k;
    EXPECT_TRUE(fmWizDodajJB::EdytujJednostke(fmWizDodajJB::Dodanie, {}, &k));
    EXPECT_EQ(proponowany, "2");
    EXPECT_EQ(wierszeWTrakcie, 1);
    // The key handed back through the third argument: installation, unit 2 and history number 0,
    // the first version.
    EXPECT_EQ(k, (KluczWersjiJB{jst, 2, 0}));
    const QVariantMap w = dmZarzadzJB::dtmZarzadzJB()->Wersja(k);
    ASSERT_FALSE(w.isEmpty());
    EXPECT_EQ(tekst(w["URZAD"]), "Szkoła Podstawowa nr 1");
    EXPECT_EQ(tekst(w["EDYCJA"]), "T");
    // Neither the type nor the values from here down to the percentage were typed, except MIEJSC;
    // the wizard filled them in. DPOCZ is the first day of the session's quarter, so the unit
    // starts on 2019-04-01.
    EXPECT_EQ(tekst(w["TYP_JB"]), "J");
    EXPECT_EQ(tekst(w["RODZ_JEDN"]), "JB");
    EXPECT_EQ(tekst(w["WK"]), "02");
    EXPECT_EQ(tekst(w["MIEJSC"]), "Bolesławiec");
    EXPECT_EQ(w["DPOCZ"].toDate(), QDate(2019, 4, 1));
    EXPECT_EQ(w["DKON"].toDate(), bezKoncaDodawania);
    EXPECT_DOUBLE_EQ(w["PROCENTUDZIALU"].toDouble(), 100.0);
    // A consolidation entry is made along with the version, even though the test never touched
    // those settings.
    EXPECT_TRUE(dmZarzadzJB::dtmZarzadzJB()->ZnajdzKonsolidacje(k));
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

TEST_F(WizDodajJBTest, AnulowanieNieZostawiaWiersza)
{
    ASSERT_TRUE(przygotuj());
    // Cancels once from each page. The unfinished row is written when the wizard opens, so both
    // ways out have to remove it, and JBKONS must stay empty too.
    for (int strona : {0, 1}) {
        SCOPED_TRACE(strona);
        kreator([&](TfrmWizDodajJB &w) {
            wypelnij(w, "Przedszkole", "012345675");
            if (strona == 1)
                dalej(w);
            w.btnCancel->click();
        });
        EXPECT_FALSE(fmWizDodajJB::EdytujJednostke(fmWizDodajJB::Dodanie));
        EXPECT_EQ(ile("JBDOP"), 0);
        EXPECT_EQ(ile("JBKONS"), 0);
    }
}

TEST_F(WizDodajJBTest, BrakWolnegoIdentyfikatora)
{
    ASSERT_TRUE(przygotuj());
    // Narrows the range to the single number 1, which the unit below takes, so no identifier is
    // left to propose.
    TdtmZarzadzJB::NajnizszyId = 1;
    TdtmZarzadzJB::NajwyzszyId = 1;
    jednostka(1, 0, QDate(2019, 1, 1), bezKoncaDodawania);
    // A handler that fails the test if a dialog appears: the refusal has to come before the wizard
    // is shown.
    prowadz([](QDialog &) {
        ADD_FAILURE() << "the wizard must not be shown";
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(fmWizDodajJB::EdytujJednostke(fmWizDodajJB::Dodanie));
    EXPECT_EQ(dialogs->texts(), QStringList{"Nie można dodać nowej JB. Brak wolnych \"identyfikatorów jednostki\"."});
    EXPECT_EQ(ile("JBDOP"), 1);
}

TEST_F(WizDodajJBTest, KontroleStronyPierwszej)
{
    ASSERT_TRUE(przygotuj());
    // This one unit serves two cases: its identifier 1 is the taken one, and its REGON is the one
    // that may not be repeated.
    jednostka(1, 0, QDate(2019, 1, 1), bezKoncaDodawania, "J", "T", "190000001");
    // Each case spoils one field and leaves the others valid. strona is the page reached after
    // dalej: 0 when the check refuses, 1 when it merely warns, as for 021234569, whose second
    // digit, 2, is even.
    const struct {
        const char *opis;
        const char *id, *nazwa, *regon;
        QDate od, doDnia;
        int strona;
        const char *komunikat;
    } przypadki[] = {
        {"pusty identyfikator", "", "A", "012345675", QDate(2019, 4, 1), bezKoncaDodawania, 0, "Pole \"Identyfikator jednostki\" nie może być puste."},
        {"poza zakresem", "90005", "A", "012345675", QDate(2019, 4, 1), bezKoncaDodawania, 0,
         "Pole \"Identyfikator jednostki\" musi mieć wartość z zakresu 1 - 89999"},
        {"zajęty", "1", "A", "012345675", QDate(2019, 4, 1), bezKoncaDodawania, 0, "Pole \"Identyfikator jednostki\" musi mieć unikalną wartość."},
        {"pusta nazwa", "2", "", "012345675", QDate(2019, 4, 1), bezKoncaDodawania, 0, "Nazwa nie może być pusta."},
        {"pusty REGON", "2", "A", "", QDate(2019, 4, 1), bezKoncaDodawania, 0, "REGON nie może być pusty."},
        {"REGON innej jednostki", "2", "A", "190000001", QDate(2019, 4, 1), bezKoncaDodawania, 0,
         "Pole REGON nie może mieć takiej samej wartości dla dwóch JB."},
        {"koniec przed początkiem", "2", "A", "012345675", QDate(2019, 4, 1), QDate(2019, 4, 1), 0,
         "Data końcowa musi być późniejsza od daty początkowej"},
        {"REGON z błędem tylko ostrzega", "2", "A", "021234569", QDate(2019, 4, 1), bezKoncaDodawania, 1,
         "Ostrzeżenie - druga cyfra kodu REGON (kod województwa) nie jest nieparzysta"},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        dialogs->clear();
        int strona = -1;
        kreator([&](TfrmWizDodajJB &w) {
            // Unlike in the group wizard tests, no separate call follows the typing: the
            // identifier is checked together with the other fields when dalej is called.
            w.edID_JB->setText(QString::fromLatin1(p.id));
            wypelnij(w, QString::fromUtf8(p.nazwa), QString::fromLatin1(p.regon));
            w.deDPOCZ->setDate(p.od);
            w.deDKON->setDate(p.doDnia);
            dalej(w);
            strona = w.wzrdDodajJB->currentIndex();
            // The warning case has reached the second page by now, so it too must be cancelled to
            // leave the table as it was for the next case.
            w.btnCancel->click();
        });
        EXPECT_FALSE(fmWizDodajJB::EdytujJednostke(fmWizDodajJB::Dodanie));
        EXPECT_EQ(strona, p.strona);
        EXPECT_EQ(dialogs->texts(), QStringList{QString::fromUtf8(p.komunikat)});
        // Unit 1 alone remains after every case, so the identifiers 2 used below are free again
        // each time.
        EXPECT_EQ(ile("JBDOP"), 1);
    }
}

// Two corrections of one unit. In the first a report exists, so the name and REGON are saved but
// the type is not; in the second the reports are gone and the type changes as well.
TEST_F(WizDodajJBTest, ZmianaDanychTrafiaDoOkresow)
{
    ASSERT_TRUE(przygotuj());
    jednostka(5, 0, QDate(2019, 1, 1), bezKoncaDodawania, "J", "T", "190000001", {}, "Stara nazwa");
    naLiscie(5, "19", "1");
    naLiscie(5, "19", "2");
    const int s = sprawozdanie(5, "19", "2", "D");
    // The report's own row carries a copy of the REGON, which the correction is expected to
    // replace along with the one in the lists.
    wykonaj("INSERT INTO JBD2 (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, REGON) VALUES (?, 5, ?, '19', '2', '190000001')", {s, jst});
    kreator([&](TfrmWizDodajJB &w) {
        EXPECT_TRUE(w.edID_JB->isReadOnly());
        EXPECT_TRUE(w.chkEdycja->isChecked());
        wypelnij(w, "Nowa nazwa", "012345675");
        // A type change while reports exist is refused.
        w.chkEdycja->click();
        EXPECT_TRUE(w.chkBilansowe->isChecked());
        dalej(w);
        dalej(w);
    });
    EXPECT_TRUE(fmWizDodajJB::EdytujJednostke(fmWizDodajJB::Zmiana, {jst, 5, 0}));
    EXPECT_EQ(dialogs->texts(), QStringList{TdtmZarzadzJB::KomunikatZmianyTypu()});
    // Both quarters list the unit, hence two rows, each with the new name and REGON but still of
    // type J.
    EXPECT_EQ(ile("JBOBS", "ID_JB=5 AND NAZWA='Nowa nazwa' AND REGON='012345675' AND TYP_JB='J'"), 2);
    EXPECT_EQ(tekst(jedna("SELECT REGON FROM JBD2 WHERE IDSPRAW=?", {s})), "012345675");
    // The version keeps its type.
    EXPECT_EQ(ile("JBDOP", "ID_JB=5 AND TYP_JB='J' AND EDYCJA='T' AND URZAD='Nowa nazwa'"), 1);

    // Without reports the type changes, in the version and in the periods.
    wykonaj("DELETE FROM JBD2");
    wykonaj("DELETE FROM JBSPRAWOZD");
    dialogs->clear();
    kreator([&](TfrmWizDodajJB &w) {
        // A unit whose reports are edited is made balance-only by clearing "Sprawozdania podlegają edycji".
        EXPECT_FALSE(w.chkBilansowe->isEnabled());
        w.chkEdycja->click();
        EXPECT_TRUE(w.chkBilansowe->isChecked());
        dalej(w);
        dalej(w);
    });
    EXPECT_TRUE(fmWizDodajJB::EdytujJednostke(fmWizDodajJB::Zmiana, {jst, 5, 0}));
    EXPECT_TRUE(dialogs->texts().isEmpty());
    // Type B goes together with EDYCJA='N': the one click on chkEdycja changed both.
    EXPECT_EQ(ile("JBDOP", "ID_JB=5 AND TYP_JB='B' AND EDYCJA='N'"), 1);
    EXPECT_EQ(ile("JBOBS", "ID_JB=5 AND TYP_JB='B'"), 2);
}

// A transformation closes the current version and opens the next one under the same identifier,
// with a history number higher by one.
TEST_F(WizDodajJBTest, PrzeksztalcenieZaczynaSiePoPoprzedniejWersji)
{
    ASSERT_TRUE(przygotuj());
    jednostka(5, 0, QDate(2018, 1, 1), bezKoncaDodawania, "J", "T", "190000001", {}, "Przed");
    // Settings stored for version 0, so that the end of the test can tell whether version 1 took
    // them over.
    dmZarzadzJB::dtmZarzadzJB()->ZapiszKonsolidacje({jst, 5, 0}, {false, ";D;"});
    // Cancelling writes nothing.
    kreator([&](TfrmWizDodajJB &w) { w.btnCancel->click(); });
    EXPECT_FALSE(fmWizDodajJB::EdytujJednostke(fmWizDodajJB::Przeksztalcenie, {jst, 5, 0}));
    EXPECT_EQ(ile("JBDOP", "ID_JB=5"), 1);

    QDate start;
    kreator([&](TfrmWizDodajJB &w) {
        // The proposed start is kept so that it can be put back after the refused date.
        start = w.deDPOCZ->date();
        EXPECT_EQ(w.edURZAD->text(), "Przed");
        w.edURZAD->setText("Po");
        // A start not after the previous version's start is refused.
        w.deDPOCZ->setDate(QDate(2018, 1, 1));
        dalej(w);
        EXPECT_EQ(w.wzrdDodajJB->currentIndex(), 0);
        w.deDPOCZ->setDate(start);
        dalej(w);
        dalej(w);
    });
    KluczWersjiJB k;
    EXPECT_TRUE(fmWizDodajJB::EdytujJednostke(fmWizDodajJB::Przeksztalcenie, {jst, 5, 0}, &k));
    EXPECT_EQ(start, QDate(2019, 4, 1));
    EXPECT_EQ(k, (KluczWersjiJB{jst, 5, 1}));
    // The old version now ends the day before the new one starts: 2019-04-01 gives 2019-03-31,
    // with no gap and no shared day.
    EXPECT_EQ(jedna("SELECT DKON FROM JBDOP WHERE ID_JB=5 AND HISTORIA=0").toDate(), QDate(2019, 3, 31));
    EXPECT_EQ(tekst(jedna("SELECT URZAD FROM JBDOP WHERE ID_JB=5 AND HISTORIA=1")), "Po");
    EXPECT_EQ(jedna("SELECT DPOCZ FROM JBDOP WHERE ID_JB=5 AND HISTORIA=1").toDate(), QDate(2019, 4, 1));
    EXPECT_EQ(dmZarzadzJB::dtmZarzadzJB()->WczytajKonsolidacje(k), (KonsolidacjaJB{false, ";D;"}));
    // Asks about version 0 with its new dates. Ending on 31 March, it does not touch version 1,
    // which starts on 1 April.
    EXPECT_FALSE(dmZarzadzJB::dtmZarzadzJB()->NachodziNaInnaWersje({jst, 5, 0}, QDate(2018, 1, 1), QDate(2019, 3, 31)));
}

// Liquidation keeps the same version and brings its end forward from 2080 to the last day of the
// latest period, 2019-06-30.
TEST_F(WizDodajJBTest, LikwidacjaKonczyWersjeNaOstatnimOkresie)
{
    ASSERT_TRUE(przygotuj());
    jednostka(5, 0, QDate(2018, 1, 1), bezKoncaDodawania, "B", "N", "190000001");
    naLiscie(5, "19", "2", "B");
    kreator([&](TfrmWizDodajJB &w) {
        EXPECT_EQ(w.deDKON->date(), QDate(2019, 6, 30));
        // What identifies the unit is locked, as is its start date. The end date stays open to
        // change, and so does the contact saved below.
        for (QLineEdit *e : {w.edID_JB, w.edREGON, w.edREGON_2, w.edURZAD})
            EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
        EXPECT_TRUE(w.deDPOCZ->isReadOnly());
        EXPECT_FALSE(w.deDKON->isReadOnly());
        EXPECT_TRUE(w.chkBilansowe->isChecked());
        w.edKONTAKT->setText("Jan Kowalski");
        dalej(w);
        dalej(w);
    });
    EXPECT_TRUE(fmWizDodajJB::EdytujJednostke(fmWizDodajJB::Likwidacja, {jst, 5, 0}));
    EXPECT_TRUE(dialogs->texts().isEmpty());
    EXPECT_EQ(ile("JBDOP", "ID_JB=5 AND DKON=? AND TYP_JB='B' AND EDYCJA='N' AND KONTAKT='Jan Kowalski'", {QDate(2019, 6, 30)}), 1);
    // The unit keeps its place in the second quarter's list, since its version is still valid on
    // the quarter's last day.
    EXPECT_EQ(ile("JBOBS", "ID_JB=5"), 1);
}

TEST_F(WizDodajJBTest, OknoDodajeUsuwaIPrzepisujeJednostkiDoOkresow)
{
    ASSERT_TRUE(przygotuj());
    // Unit 7 is listed and has a report, so deleting it has more to clear than its version.
    jednostka(7, 0, QDate(2019, 1, 1), bezKoncaDodawania, "J", "T", "190000001", {}, "Do usunięcia");
    naLiscie(7, "19", "2");
    sprawozdanie(7, "19", "2", "D");
    jednostka(90000, 0, QDate(2003, 1, 1), bezKoncaDodawania, "G");
    int wierszeOkna = -1;
    bool wykazWlaczony = false;
    prowadz([&](QDialog &d) {
        // The window's btnDodaj opens the wizard inside the window's own run, and this handler is
        // called for both. The wizard is completed here as unit 8, then control returns to the
        // window.
        if (auto *w = qobject_cast<TfrmWizDodajJB *>(&d)) {
            w->edID_JB->setText("8");
            wypelnij(*w, "Nowa jednostka", "012345675");
            dalej(*w);
            dalej(*w);
            return d.result();
        }
        auto *o = qobject_cast<TfrmZarzadzJB *>(&d);
        EXPECT_TRUE(o);
        if (!o)
            return int(QDialog::Rejected);
        // Read before adding, when unit 7 is the only one to show.
        wierszeOkna = o->grdJednostki->rowCount();
        wykazWlaczony = o->btnWykaz->isEnabled();
        o->btnDodaj->click();
        // Unit 7 is looked up after the adding, because the table may have changed. The check on
        // Biezaca then makes sure that the right unit is about to be deleted.
        for (int r = 0; r < o->grdJednostki->rowCount(); ++r)
            if (o->grdJednostki->item(r, 0)->text() == "7")
                o->grdJednostki->setCurrentCell(r, 0);
        EXPECT_EQ(o->Biezaca().ID_JB, 7);
        // Done while unit 7 is current; the CONF entry counted at the end holds its number in
        // PARNUM.
        o->btnUstawJb->click();
        // Queued before the click, as btnUsun asks its question before it deletes.
        dialogs->answer(ui::Button::Yes);
        o->btnUsun->click();
        o->btnZamknij->click();
        return d.result();
    });
    EXPECT_TRUE(fmZarzadzJB::ZarzadzanieJednostkami());
    EXPECT_EQ(wierszeOkna, 1);   // groups are not listed
    EXPECT_TRUE(wykazWlaczony);
    // The deletion question is the one text recorded, so adding unit 8 and closing the window
    // raised none.
    EXPECT_EQ(dialogs->texts(),
              QStringList{"Czy chcesz usunąć jednostkę Do usunięcia? Spowoduje to usunięcie wszystkich sprawozdań dla jednostki."});
    EXPECT_EQ(ile("JBDOP", "ID_JB=7"), 0);
    EXPECT_EQ(ile("JBSPRAWOZD", "ID_JB=7"), 0);
    EXPECT_EQ(ile("CONF", "KOD='ID_JB_' AND PARNUM=7"), 1);
    // Closing brought the new unit into the lists of the periods it is valid in.
    EXPECT_EQ(ile("JBOBS", "ID_JB=8 AND ROK='19' AND OKRES='2'"), 1);
    // Unit 8 kept the proposed start of 2019-04-01, a day after the first quarter ended, so it is
    // missing from that quarter's list.
    EXPECT_EQ(ile("JBOBS", "ID_JB=8 AND ROK='19' AND OKRES='1'"), 0);
}

} // namespace
