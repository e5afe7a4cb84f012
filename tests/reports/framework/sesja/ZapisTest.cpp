// Saving and verifying the open report: emptiness to the cent (annex tables
// included), the verification step by the rule set (its findings, a run that
// cannot be made) and its result message, posting a record safely, reloading
// the rows and the versions.
#include "SesjaTestowa.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "reports/framework/weryfikacja/TFrmBledyJB.h"
#include "reports/framework/weryfikacja/bladDMJB.h"
#include "support/TestDb.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"

#include <QApplication>
#include <QFile>

namespace {

using namespace uRTUtilsJB;

// Adds two helpers to the session fixture: one opens a Rb-ST report, the other writes a single
// field the way a form would, through an edit and a post.
class Zapis : public SesjaTestowa {
protected:
    // An open session on a begun Rb-ST report.
    void otworzST()
    {
        dodajWersje(QStringLiteral("ST"), 0);
        // ASSERT_TRUE leaves the function with a plain return, which is why this helper returns
        // void.
        ASSERT_TRUE(otworz(QStringLiteral("ST"))) << komunikaty().join(QLatin1Char('|')).toStdString();
    }
    void ustaw(db::DataSet *ds, const char *nazwa, const QVariant &v)
    {
        // Works on the current row and makes one first if the table has none. The post closes the
        // edit, so each call leaves the table browsing and a value can be checked straight away.
        if (ds->isEmpty())
            ds->append();
        else
            ds->edit();
        ds->fieldByName(QString::fromLatin1(nazwa)).setValue(v);
        ds->post();
    }
};

TEST_F(Zapis, AReportWithoutAnAmountToTheCentIsNegativeAndIsNotVerified)
{
    otworzST();
    const struct {
        QVariant kwota;
        bool puste;
    } przypadki[] = {{QVariant(), true}, {0.0, true}, {0.004, true}, {-0.004, true}, {0.005, false}, {-12.5, false}};
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.kwota.toString().toStdString());
        dialogs->clear();
        ustaw(modul()->Mem, "RJST", p.kwota);
        EXPECT_EQ(CzySprawozdaniePuste(QStringLiteral("ST")), p.puste);
        const bool wynik = WeryfikujSprawozdanie(false);
        EXPECT_EQ(pole("NoData").toString(), p.puste ? QStringLiteral("T") : QStringLiteral("N"));
        EXPECT_EQ(wartosc(QStringLiteral("SELECT NODATA FROM JBSPRAWOZD WHERE IDSPRAW=?"), {pole("IDSPRAW")}).toString(),
                  pole("NoData").toString());
        if (p.puste) {
            EXPECT_FALSE(wynik);
        }
        PokazWynikWeryfikacji(false);
        // The same false result could mean findings, so the message is what tells an empty report
        // from a faulty one.
        EXPECT_EQ(komunikaty().last(), p.puste ? QStringLiteral("Brak danych.") : QStringLiteral("Dane poprawne."));
    }
    zamknij(QStringLiteral("ST"));
}

// Any one of the three counters is enough to hold back the message that the data are correct, so
// each is tried alone.
TEST_F(Zapis, FindingsInTheHeaderOpenTheErrorListInsteadOfTheCorrectMessage)
{
    otworzST();
    ustaw(modul()->Mem, "RJST", 10.0);
    UstawBrakDanych();
    for (const char *licznik : {"CountB", "CountO", "CountI"}) {
        dialogs->clear();
        // All three counters are written in each round, which also clears the one set in the round
        // before.
        for (const char *l : {"CountB", "CountO", "CountI"})
            ustaw(modul()->MemSprawozd, l, QString::fromLatin1(l) == QString::fromLatin1(licznik) ? 1 : 0);
        PokazWynikWeryfikacji(false);
        EXPECT_FALSE(komunikaty().contains(QStringLiteral("Dane poprawne."))) << licznik;
    }
    zamknij(QStringLiteral("ST"));
}

// Follows one rule through its whole path: the script's answer, the row in JBBLEDY, the count in
// the header and in the database, and the list shown to the user.
TEST_F(Zapis, FindingsOfTheRuleSetMakeTheVerificationFalseAndOpenTheErrorList)
{
    regula(QStringLiteral("ST"), QStringLiteral("ST_LIMIT"), QStringLiteral("B"));
    // A rule answers with an empty text when it is satisfied, otherwise with left side, right side
    // and relation joined by '#'. For 150 it returns 150#100#<=, which is stored with LEWA 150; 50
    // and the limit 100 itself give no finding.
    skryptRegul(QStringLiteral("function ST_LIMIT(a) { var r = ST.pole('RJST'); return r > 100 ? r + '#100#<=' : ''; }"));
    otworzST();
    // The key is taken from the header, not from the row, whose own IDSPRAW is emptied next.
    const int id = pole("IDSPRAW").toInt();
    // The row as typed into the form: none of the version's identifiers yet.
    for (const char *p : {"IDSPRAW", "ROK", "KWARTAL"})
        ustaw(modul()->Mem, p, QVariant());
    // The correct amount after the faulty one shows that a new run removes the old finding and
    // sets the count back to 0.
    const struct {
        double kwota;
        bool poprawne;
    } przypadki[] = {{50, true}, {150, false}, {100, true}};
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.kwota);
        dialogs->clear();
        pokazaneListy = 0;
        ustaw(modul()->Mem, "RJST", p.kwota);
        EXPECT_EQ(WeryfikujSprawozdanie(false), p.poprawne);
        EXPECT_EQ(pole("CountB").toInt(), p.poprawne ? 0 : 1);
        EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNTB FROM JBSPRAWOZD WHERE IDSPRAW=?"), {id}).toInt(), p.poprawne ? 0 : 1);
        const auto bledy = testing_support::wiersze(baza(), QStringLiteral("SELECT LEWA, PRAWA FROM JBBLEDY WHERE IDSPRAW=?"), {id});
        // Must be an ASSERT, as the next check reads the first row of the result.
        ASSERT_EQ(bledy.size(), p.poprawne ? 0 : 1);
        if (!p.poprawne) {
            EXPECT_DOUBLE_EQ(bledy[0][0].toDouble(), p.kwota);
        }
        // Stays -1 if the error list is never opened, which is what a correct report expects.
        int pokazane = -1;
        listaBledow = [&](TFrmBledyJB &l) {
            pokazane = int(l.Bledy().size());
            return int(QDialog::Rejected);
        };
        PokazWynikWeryfikacji(false);
        EXPECT_EQ(pokazaneListy, p.poprawne ? 0 : 1);
        EXPECT_EQ(pokazane, p.poprawne ? -1 : 1);
        EXPECT_EQ(komunikaty().contains(QStringLiteral("Dane poprawne.")), p.poprawne);
    }
    // The form's row is left as it was.
    EXPECT_TRUE(modul()->Mem->fieldByName(QStringLiteral("IDSPRAW")).isNull());
    zamknij(QStringLiteral("ST"));
}

// A run that breaks down must differ from one that finds errors: it throws EAbort, gives the
// reason in one message and leaves the results of the last complete run untouched.
TEST_F(Zapis, AVerificationThatCannotRunIsNoFindingSaysWhyAndCleansUp)
{
    // The three ways to fail are a rule file that is not there, a script that does not compile and
    // a rule that throws while running.
    const struct {
        const char *opis;
        QString skrypt;   // null: no rule script
        QString powod;
    } przypadki[] = {
        {"brak skryptu", QString(), QStringLiteral("definicjaJB.pas")},
        {"błąd składni", QStringLiteral("function ST_R(a) { return ("), QStringLiteral("Wystąpił błąd w kompilacji funkcji!")},
        {"wyjątek reguły", QStringLiteral("function ST_R(a) { throw new Error('reguła zepsuta'); }"),
         QStringLiteral("reguła zepsuta")},
    };
    regula(QStringLiteral("ST"), QStringLiteral("ST_R"), QStringLiteral("B"));
    otworzST();
    const int id = pole("IDSPRAW").toInt();
    ustaw(modul()->Mem, "RJST", 10.0);
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        // A run that ran, with its finding.
        skryptRegul(QStringLiteral("function ST_R(a) { return '10#5#<='; }"));
        // The module keeps the script it has read, so it is released after each change of the
        // file; otherwise the run would still use the rules of the round before.
        bladDMJB::DataModule1JBZwolnij();
        // This good run leaves one finding and a count of 1, so the checks after the failure can
        // tell kept results from wiped ones.
        ASSERT_FALSE(WeryfikujSprawozdanie(false));
        ASSERT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBBLEDY WHERE IDSPRAW=?"), {id}), 1);
        dialogs->clear();
        // The rule script is read again by a new verification module.
        bladDMJB::DataModule1JBZwolnij();
        // A null script, unlike an empty one, means that the file itself is removed.
        if (p.skrypt.isNull())
            QFile::remove(bladDMJB::PlikRegul(QStringLiteral("definicjaJB.pas")));
        else
            skryptRegul(p.skrypt);

        EXPECT_THROW(WeryfikujSprawozdanie(false), EAbort);
        // Exactly one message is expected, and front() below needs the list not to be empty.
        ASSERT_EQ(komunikaty().size(), 1);
        EXPECT_TRUE(komunikaty().front().startsWith(QStringLiteral("Nie udało się przeprowadzić weryfikacji sprawozdania.\n")));
        EXPECT_TRUE(komunikaty().front().contains(p.powod)) << komunikaty().front().toStdString();
        // The earlier finding and counts stand.
        EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNTB FROM JBSPRAWOZD WHERE IDSPRAW=?"), {id}).toInt(), 1);
        EXPECT_EQ(pole("CountB").toInt(), 1);
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBBLEDY WHERE IDSPRAW=?"), {id}), 1);
        // The form's controls come back and the progress window is gone.
        EXPECT_FALSE(modul()->Mem->controlsDisabled());
        // The window is looked for by its class name among all top-level widgets, since the test
        // holds no pointer to it.
        for (QWidget *okno : QApplication::topLevelWidgets())
            EXPECT_FALSE(okno->inherits("TfrmProgress") && okno->isVisible());
    }
    // The mended rule script, read by a new verification module, runs.
    skryptRegul(QStringLiteral("function ST_R(a) { return ''; }"));
    bladDMJB::DataModule1JBZwolnij();
    dialogs->clear();
    // A complete run does replace the old results: the finding that survived the failures is gone
    // and the count is 0.
    EXPECT_TRUE(WeryfikujSprawozdanie(false));
    EXPECT_TRUE(komunikaty().isEmpty());
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBBLEDY WHERE IDSPRAW=?"), {id}), 0);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNTB FROM JBSPRAWOZD WHERE IDSPRAW=?"), {id}).toInt(), 0);
    zamknij(QStringLiteral("ST"));
}

// The rows come from JBPRBN and are not typed into the form. Of N = 150 and N = 40 only the first
// exceeds 100, so exactly one finding with LEWA 150 shows that the rule was run on the saved rows
// one by one.
TEST_F(Zapis, ADebtByTitleReportIsVerifiedOnItsSavedRows)
{
    regula(QStringLiteral("PRBN"), QStringLiteral("PRBN_R"), QStringLiteral("B"), QStringLiteral("N"));
    skryptRegul(QStringLiteral("function PRBN_R(a) { var n = PRBN.pole('N'); return n > 100 ? n + '#100#<=' : ''; }"));
    const int podtyp = dodajPlan(QStringLiteral("PRBN"), QStringLiteral("1"));
    const int id = dodajWersje(QStringLiteral("PRBN"), 0, {}, podtyp);
    // The year of these rows has four digits.
    wykonaj(QStringLiteral("INSERT INTO JBPRBN (IDSPRAW, ROK, KWARTAL, N) VALUES (?, '2019', '4', 150)"), {id});
    wykonaj(QStringLiteral("INSERT INTO JBPRBN (IDSPRAW, ROK, KWARTAL, N) VALUES (?, '2019', '4', 40)"), {id});
    ASSERT_TRUE(otworz(QStringLiteral("PRBN"), podtyp)) << komunikaty().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(WeryfikujSprawozdanie(false)) << komunikaty().join(QLatin1Char('|')).toStdString();
    const auto bledy = testing_support::wiersze(baza(), QStringLiteral("SELECT LEWA FROM JBBLEDY WHERE IDSPRAW=?"), {id});
    ASSERT_EQ(bledy.size(), 1);
    EXPECT_DOUBLE_EQ(bledy[0][0].toDouble(), 150);
    EXPECT_EQ(pole("CountB").toInt(), 1);
    // A second run binds the rows again.
    EXPECT_FALSE(WeryfikujSprawozdanie(false));
    // Still one and not two: the second run replaces the finding of the first.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBBLEDY WHERE IDSPRAW=?"), {id}), 1);
    zamknij(QStringLiteral("PRBN"));
}

// The emptiness check must look at the annex table as well as the main one, with the same
// threshold of a grosz.
TEST_F(Zapis, AnAnnexAmountMakesTheReportNotEmpty)
{
    // Set before the session is opened, so that the annex is there when the report loads.
    zZalacznikiem = true;
    const int podtyp = dodajPlan(QStringLiteral("RBZZ"), QStringLiteral("13"));
    dodajWersje(QStringLiteral("RBZZ"), 0, {}, podtyp);
    ASSERT_TRUE(otworz(QStringLiteral("RBZZ"), podtyp)) << komunikaty().join(QLatin1Char('|')).toStdString();
    db::MemTable *zalacznik = modul()->findChild<db::MemTable *>(QStringLiteral("MemRBZZdu"));
    ASSERT_TRUE(zalacznik);
    zalacznik->open();
    // With the main table emptied, only the annex can make the report count as not empty.
    modul()->Mem->emptyTable();
    EXPECT_TRUE(CzySprawozdaniePuste(QStringLiteral("RBZZ")));
    // Takes the first floating-point field of the annex, so the test depends on no particular
    // column name. The ASSERT after it stops the test if there is none.
    const QString kwota = [&] {
        for (const auto &f : zalacznik->fieldList())
            if (f->dataType() == db::FieldType::Float)
                return f->fieldName();
        return QString();
    }();
    ASSERT_FALSE(kwota.isEmpty());
    ustaw(zalacznik, kwota.toLatin1().constData(), 0.001);
    EXPECT_TRUE(CzySprawozdaniePuste(QStringLiteral("RBZZ")));
    ustaw(zalacznik, kwota.toLatin1().constData(), 250.0);
    EXPECT_FALSE(CzySprawozdaniePuste(QStringLiteral("RBZZ")));
    // Text, integer and date fields never count.
    ustaw(zalacznik, kwota.toLatin1().constData(), 0.0);
    // PAR is text that looks like a number; with the annex amount back at 0 the report must still
    // count as empty.
    ustaw(modul()->Mem, "PAR", QStringLiteral("0830"));
    EXPECT_TRUE(CzySprawozdaniePuste(QStringLiteral("RBZZ")));
    zamknij(QStringLiteral("RBZZ"));
}

// Only the Float field is filled with 0. Integer, text and also Currency fields stay null.
TEST_F(Zapis, EmptyAmountsBecomeZeroOnlyInFloatingPointFields)
{
    db::MemTable t;
    t.addFieldDefs({{QStringLiteral("KWOTA"), db::FieldType::Float},
                    {QStringLiteral("LICZBA"), db::FieldType::Integer},
                    {QStringLiteral("PIENIADZE"), db::FieldType::Currency},
                    {QStringLiteral("TEKST"), db::FieldType::String, 10}});
    t.open();
    ZerujPustePola(&t);   // not in edit: nothing
    // The table has no row yet, so this call also creates one. The second call below finds it and
    // must not add another.
    UzupelnijRekord(&t);
    ASSERT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.fieldByName(QStringLiteral("KWOTA")).value(), QVariant(0.0));
    EXPECT_TRUE(t.fieldByName(QStringLiteral("LICZBA")).isNull());
    EXPECT_TRUE(t.fieldByName(QStringLiteral("PIENIADZE")).isNull());
    EXPECT_TRUE(t.fieldByName(QStringLiteral("TEKST")).isNull());
    UzupelnijRekord(&t);
    EXPECT_EQ(t.recordCount(), 1);
}

// The second argument of ZapiszRekord decides whether the table's beforePost handler runs. In both
// cases the record is posted and the handler is still in place afterwards.
TEST_F(Zapis, ARecordIsPostedWithItsBeforePostHandlerHeldBackOnRequest)
{
    db::MemTable t;
    t.addFieldDefs({{QStringLiteral("KWOTA"), db::FieldType::Float}});
    t.open();
    int wywolania = 0;
    t.beforePost = [&wywolania](db::DataSet &) { ++wywolania; };
    // The counter is not reset between the rounds, so the order matters: 0 calls after the round
    // with false, 1 after the round with true.
    for (const bool zachowaj : {false, true}) {
        t.append();
        t.fieldByName(QStringLiteral("KWOTA")).setAsFloat(1);
        ZapiszRekord(&t, zachowaj, true);
        EXPECT_FALSE(t.isEditing());
        EXPECT_EQ(wywolania, zachowaj ? 1 : 0);
        EXPECT_TRUE(bool(t.beforePost));
    }
    // A refused post still gives the handler back.
    t.append();
    t.beforePost = [](db::DataSet &) { throw EAbstractError(QStringLiteral("nie")); };
    // The handler is allowed to run here and throws. The exception must reach the caller, and the
    // handler must still be set, or later posts would go through without their check.
    EXPECT_THROW(ZapiszRekord(&t, true, false), EAbstractError);
    EXPECT_TRUE(bool(t.beforePost));
}

// 10 is saved and 99 only typed, so the reload has to bring back 10. It does this on a table set
// to read-only and with the number check on, and both settings must be found unchanged.
TEST_F(Zapis, ReloadingDropsUnsavedRowsAndKeepsTheChecksAndReadOnlyState)
{
    otworzST();
    ustaw(modul()->Mem, "RJST", 10.0);
    ASSERT_TRUE(modul()->ZapiszBiezace(QStringLiteral("ST"), false)) << modul()->OstatniBlad().toStdString();
    ustaw(modul()->Mem, "RJST", 99.0);
    dtmInpJB()->KontrolaLiczb = true;
    // Comes after the last `ustaw`, which needs a table that can be edited.
    modul()->Mem->setReadOnly(true);
    WczytajPonownie();
    EXPECT_DOUBLE_EQ(modul()->Mem->fieldByName(QStringLiteral("RJST")).asFloat(), 10.0);
    EXPECT_TRUE(dtmInpJB()->KontrolaLiczb);
    EXPECT_TRUE(modul()->Mem->readOnly());
    zamknij(QStringLiteral("ST"));
}

TEST_F(Zapis, RefreshingTheVersionsStaysOnTheSameVersionOrSaysItIsGone)
{
    const int pierwsza = dodajWersje(QStringLiteral("ST"), 0, QDate(2020, 1, 10));
    dodajWersje(QStringLiteral("ST"), 1);
    ASSERT_TRUE(otworz(QStringLiteral("ST")));
    // The session is placed on the older version on purpose, so that the refresh has a position to
    // keep that is not simply the last row.
    ASSERT_TRUE(modul()->MemSprawozd->locate(QStringLiteral("IDSPRAW"), pierwsza));
    // The function returns the number of versions found, 2 here and 1 after the deletion.
    EXPECT_EQ(OdswiezNaglowki(QStringLiteral("ST"), 0), 2);
    EXPECT_EQ(pole("IDSPRAW").toInt(), pierwsza);
    EXPECT_TRUE(komunikaty().isEmpty());

    // Deleted directly in the database, so the open session learns of it only through the refresh.
    wykonaj(QStringLiteral("DELETE FROM JBSPRAWOZD WHERE IDSPRAW=?"), {pierwsza});
    EXPECT_EQ(OdswiezNaglowki(QStringLiteral("ST"), 0), 1);
    EXPECT_EQ(komunikaty(), QStringList{QStringLiteral("Nie znaleziono nagłówka sprawozdania (IDSPRAW=%1).").arg(pierwsza)});
    zamknij(QStringLiteral("ST"));
}

// Verification returns true in both rounds, so the result alone cannot show whether the rules were
// run. The presence of the verification module tells the two apart.
TEST_F(Zapis, AnExpenditureReportUnderTheParagraphGroupRulesIsSavedButNotVerified)
{
    for (const bool grupowanie : {false, true}) {
        SCOPED_TRACE(grupowanie ? "grupowanie paragrafów" : "bez grupowania");
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWAKT"));
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWOZD"));
        // The switch is a function in the context; it holds its own copy of the round's value.
        kontekst.GrupowanieOd2019 = [grupowanie] { return grupowanie; };
        const int id = dodajWersje(QStringLiteral("W"), 0);
        ASSERT_TRUE(otworz(QStringLiteral("W"))) << komunikaty().join(QLatin1Char('|')).toStdString();
        db::DataSet *w2 = KomponentSprawozdania(QStringLiteral("W"));
        ASSERT_TRUE(w2);
        w2->open();   // the test family loads its own table, not this one
        // Without an amount the report would be empty and the verification false for that reason
        // alone.
        ustaw(w2, "R4", 321.0);
        // The verification module comes back only when the rule set runs.
        bladDMJB::DataModule1JBZwolnij();
        EXPECT_TRUE(WeryfikujSprawozdanie(false));
        EXPECT_EQ(bladDMJB::DataModule1JB() != nullptr, !grupowanie);
        // The mark for missing data is written even when the rules are left out.
        EXPECT_EQ(wartosc(QStringLiteral("SELECT NODATA FROM JBSPRAWOZD WHERE IDSPRAW=?"), {id}).toString(),
                  QStringLiteral("N"));
        zamknij(QStringLiteral("W"));
    }
}

// Entries are added one by one and the highest HISTORIA number among those covering the period
// decides. With no entry at all the reports may be edited.
TEST_F(Zapis, TheUnitsLatestHistoryEntryOfThePeriodDecidesWhetherItsReportsAreEdited)
{
    dodajWersje(QStringLiteral("ST"), 0);
    ASSERT_TRUE(otworz(QStringLiteral("ST")));
    EXPECT_TRUE(JednostkaEdytowalnaWOkresie(false));
    auto historia = [this](int nr, const char *dpocz, const char *dkon, const char *edycja) {
        auto d = [this](const char *t) {
            return serwer() ? QVariant(QDate::fromString(QLatin1String(t), Qt::ISODate)) : QVariant(QLatin1String(t));
        };
        wykonaj(QStringLiteral("INSERT INTO JBDOP (ID_JB, ID_JST, HISTORIA, DPOCZ, DKON, EDYCJA) VALUES (?, ?, ?, ?, ?, ?)"),
                {kJb, kJst, nr, d(dpocz), d(dkon), QString::fromLatin1(edycja)});
    };
    historia(1, "2018-01-01", "2030-12-31", "T");
    EXPECT_TRUE(JednostkaEdytowalnaWOkresie(false));
    historia(2, "2019-01-01", "2030-12-31", "N");
    EXPECT_FALSE(JednostkaEdytowalnaWOkresie(false));
    // Passing true lets the same unit through in spite of the entry with 'N'.
    EXPECT_TRUE(JednostkaEdytowalnaWOkresie(true));
    // An entry that does not cover the whole period does not count.
    historia(3, "2019-11-01", "2030-12-31", "T");
    // Entry 3 has the highest number and says 'T', but it starts on 1 November, after the quarter
    // began, so entry 2 still decides.
    EXPECT_FALSE(JednostkaEdytowalnaWOkresie(false));
    zamknij(QStringLiteral("ST"));
}

} // namespace
