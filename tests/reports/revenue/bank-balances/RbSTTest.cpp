// The bank balances report Rb-ST over a session of the real family, under
// the pl_PL locale: the total of the old form, the two-decimal check of typed
// amounts (through the form's own session), the rounded views (computed,
// shown, never typed into nor saved), the group sums with their counts, the
// templates by period and view, the workbook and one printout read back from
// its PDF.
#include "../SesjaRodzin.h"
#include "../../framework/formularz/OdczytXlsx.h"
#include "core/RejestrOtwieraczy.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/revenue/bank-balances/InpRbSTJB.h"
#include "reports/revenue/bank-balances/dmSprawJB_RbST.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "platform/db/MemTable.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QToolButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

namespace {

// Reaches the same report at three levels: the exact row (`st`), the rounded row (`str`) and the
// edit fields of the form (`pole`). A test first writes its report to the database, then calls
// `pokaz()`, and ends with `zamknijSesje()`.
class RbST : public SesjaRodzin {
protected:
    // Dereferences the module's current instance, so it may be called only while a session of the
    // family is open.
    TdtmSprawJB_RbST &m() { return *ModulSprawozdan<TdtmSprawJB_RbST>::Instancja(); }
    db::Field &st(const char *pole) { return m().MemST->fieldByName(QString::fromLatin1(pole)); }
    db::Field &str(const char *pole) { return m().MemSTR->fieldByName(QString::fromLatin1(pole)); }

    std::unique_ptr<TFrmInpRbSTJB> pokaz()
    {
        // The session has to be open before the form is built, because the form's constructor
        // takes the current one by reference.
        EXPECT_TRUE(otworz(QStringLiteral("ST"))) << komunikaty().join(QLatin1Char('|')).toStdString();
        auto f = std::make_unique<TFrmInpRbSTJB>(*SesjaSprawozdania::Biezaca());
        f->show();
        QApplication::processEvents();
        return f;
    }
    void zamknijSesje(std::unique_ptr<TFrmInpRbSTJB> &f)
    {
        // The form goes before its session, as it works on that session by reference.
        f.reset();
        zamknij(QStringLiteral("ST"));
    }
    QLineEdit *pole(TFrmInpRbSTJB &f, const char *nazwa)
    {
        // Looks the field up by its Qt object name, which differs from the column's: "Ed_JST"
        // edits RJST.
        QLineEdit *e = f.findChild<QLineEdit *>(QString::fromLatin1(nazwa));
        EXPECT_NE(e, nullptr) << nazwa;
        return e;
    }
    // Strips both the plain and the no-break space, so a comparison does not depend on which one
    // groups the thousands.
    static QString bezOdstepow(QString t) { return t.remove(QLatin1Char(' ')).remove(QChar(0x00A0)); }
    // Typing into a field and leaving it.
    static void wpisz(QLineEdit *e, const QString &tekst) { wpiszDoPola(*e, tekst); }
};

// The report is opened with no row of amounts in JBRBST; the header alone is enough to show the
// form.
TEST_F(RbST, TheCaptionIsTheFormsOwnTitle)
{
    raport(QStringLiteral("ST"), kJb, 0, true);
    auto f = pokaz();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Roczne sprawozdanie o stanie środków na rachunkach bankowych"));
    EXPECT_EQ(f->btnView->text(), QStringLiteral("&Drukuj"));
    zamknijSesje(f);
}

TEST_F(RbST, TheTotalOfTheOldFormIsTheBudgetAccountPlusTheUnitsAccounts)
{
    // Comes before `raport()`, which copies the period and its end date into the header.
    okres(QStringLiteral("06"), QStringLiteral("4"));
    const int id = raport(QStringLiteral("ST"), kJb, 0, true);
    // A row dated apart from its header.
    wiersz(QStringLiteral("JBRBST"), id, kJb, {{QStringLiteral("DAT_SKW"), data(QDate(2006, 6, 30))}});
    auto f = pokaz();
    ASSERT_TRUE(f->Edytowalny());
    QLineEdit *ROG = pole(*f, "Ed_ROG");
    // The total is computed from other fields, so its own field is closed to typing.
    EXPECT_FALSE(ROG->isEnabled());
    wpisz(pole(*f, "Ed_RJST"), QStringLiteral("100"));
    // RN must stay out of the total: 100 + 50.25 gives 150.25, where counting the 7 would give
    // 157.25.
    wpisz(pole(*f, "Ed_RN"), QStringLiteral("7"));
    wpisz(pole(*f, "Ed_RJB"), QStringLiteral("50,25"));
    EXPECT_DOUBLE_EQ(st("ROG").asFloat(), 150.25);
    EXPECT_EQ(ROG->text(), QStringLiteral("150,25"));
    // Whichever part changes, the total follows.
    wpisz(pole(*f, "Ed_RJST"), QStringLiteral("0,1"));
    // 0.1 + 50.25, so the total is worked out afresh from both parts.
    EXPECT_DOUBLE_EQ(st("ROG").asFloat(), 50.35);
    // Closing the form is what saves the row; the database is read after that, with the session
    // still open.
    f->close();
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(wartosc(QStringLiteral("SELECT ROG FROM JBRBST")).toDouble(), 50.35);
    // The row is saved with its header's report date.
    EXPECT_EQ(wartosc(QStringLiteral("SELECT DAT_SKW FROM JBRBST")).toDate(), QDate(2006, 12, 31));
    zamknijSesje(f);
}

// Covers both ways an amount reaches the row: typed text is checked for its decimals, a stored
// amount is not.
TEST_F(RbST, AnAmountWithMoreThanTwoDecimalsIsRefused)
{
    raport(QStringLiteral("ST"), kJb, 0, true);
    auto f = pokaz();
    QLineEdit *e = pole(*f, "Ed_JST");
    // The cases run in order on one field, and `kwota` is the row's amount after each. A refused
    // text leaves the previous amount: "1,234" leaves the initial 0, and "1.239" leaves the 1.23
    // accepted just before it. Both the comma and the point are read as the decimal mark, and a
    // space may group thousands.
    const struct {
        const char *tekst;
        bool przyjete;
        double kwota;
    } przypadki[] = {{"1,234", false, 0}, {"1,23", true, 1.23}, {"1.239", false, 1.23}, {"12 345,6", true, 12345.6}};
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.tekst);
        // Empties the message list, so that each case counts its own messages only.
        dialogs->clear();
        wpisz(e, QString::fromUtf8(p.tekst));
        // The refusal is told once the key or focus change that brought it is handled.
        QCoreApplication::processEvents();
        if (p.przyjete) {
            EXPECT_TRUE(komunikaty().isEmpty()) << komunikaty().join(QLatin1Char('|')).toStdString();
        } else {
            ASSERT_EQ(komunikaty().size(), 1);
            // The field named by its caption on the form, not by its column.
            const QString napis = f->Wiersz()->fieldByName(QStringLiteral("RJST")).displayLabel();
            EXPECT_TRUE(napis.contains(QStringLiteral("Stan środków na rachunku"))) << napis.toStdString();
            // The message quotes the text with a decimal comma ("1.239" is told as "1,239"), while
            // the field keeps what was typed.
            EXPECT_EQ(komunikaty().first(),
                      QStringLiteral("Wprowadź tylko dwie cyfry po przecinku.\r\nW polu \"%1\" wpisano: %2.")
                          .arg(napis, QString::fromUtf8(p.tekst).replace(QLatin1Char('.'), QLatin1Char(','))));
            // The text stays to be mended.
            EXPECT_EQ(e->text(), QString::fromUtf8(p.tekst));
        }
        EXPECT_DOUBLE_EQ(st("RJST").asFloat(), p.kwota);
    }
    // A stored amount is loaded as it is, while the check of typed amounts is on.
    const int inna = raport(QStringLiteral("ST"), kJb, 1, false);
    // 1.234 would be refused if typed. The version is added as not current and loaded by its
    // number, and the check has to be on both before and after the load.
    wiersz(QStringLiteral("JBRBST"), inna, kJb, {{QStringLiteral("RJST"), 1.234}});
    ASSERT_TRUE(dtmInpJB()->KontrolaLiczb);
    EXPECT_TRUE(m().Wczytaj(QStringLiteral("ST"), inna)) << m().OstatniBlad().toStdString();
    EXPECT_DOUBLE_EQ(st("RJST").asFloat(), 1.234);
    EXPECT_TRUE(dtmInpJB()->KontrolaLiczb);
    zamknijSesje(f);
}

// Tells the form's own session from the current one: with two open, `dtmInpJB()` returns the input
// state of the later, so a form that relied on it would check nothing here.
TEST_F(RbST, TheFormChecksTypedAmountsThroughItsOwnSessionWhileALaterOneIsOpen)
{
    raport(QStringLiteral("ST"), kJb, 0, true);
    auto f = pokaz();
    SesjaSprawozdania &wlasna = f->Sesja();
    ASSERT_EQ(&wlasna, SesjaSprawozdania::Biezaca());
    ASSERT_TRUE(wlasna.Wprowadzanie());
    {
        // A later session with its own input state, checking no amounts,
        // stands on top and is the current one.
        SesjaSprawozdania pozniejsza(QStringLiteral("ST"));
        // Gives the later session an input state of its own; its `KontrolaLiczb` is expected to
        // stay off throughout.
        ASSERT_TRUE(pozniejsza.UtworzWprowadzanie());
        ASSERT_EQ(dtmInpJB(), pozniejsza.Wprowadzanie());
        // Refreshing the form's state must switch the check on in the form's session and leave the
        // later one alone.
        f->Sterownik().OdswiezStan();
        EXPECT_TRUE(wlasna.Wprowadzanie()->KontrolaLiczb);
        EXPECT_FALSE(pozniejsza.Wprowadzanie()->KontrolaLiczb);
        dialogs->clear();
        wpisz(pole(*f, "Ed_JST"), QStringLiteral("1,234"));
        QCoreApplication::processEvents();
        // One message and an amount still at 0 show that the refusal came from the form's own
        // session. The inner block then ends, so the later session is gone before the form's is
        // closed.
        EXPECT_EQ(komunikaty().size(), 1) << komunikaty().join(QLatin1Char('|')).toStdString();
        EXPECT_DOUBLE_EQ(st("RJST").asFloat(), 0);
    }
    zamknijSesje(f);
}

// Checks the rounding itself, then that typing in a rounded view changes neither row, then that
// saving from such a view stores the exact amount.
TEST_F(RbST, TheRoundedViewsAreComputedShownAndNeverTypedIntoNorSaved)
{
    const int id = raport(QStringLiteral("ST"), kJb, 0, true);
    wiersz(QStringLiteral("JBRBST"), id, kJb,
           {{QStringLiteral("RJST"), 1234567.89}, {QStringLiteral("RN"), -0.5}, {QStringLiteral("RD"), 2.5},
            {QStringLiteral("RR"), 1499.49}, {QStringLiteral("RJB"), 499.5}, {QStringLiteral("RFP"), 1499999.99}});
    auto f = pokaz();
    // Halves round away from zero: -0.5 gives -1 and 2.5 gives 3. Thousands are rounded from the
    // exact amount, not from the rounded złoty: 499.5 gives 0, where 500 would give 1. The total
    // adds the rounded parts: 1234568 + 500 = 1235068, although the exact sum 1235067.39 would
    // round to 1235067. The -0 compares equal to 0.
    const struct {
        const char *pole;
        double zlote, tysiace;
    } kwoty[] = {{"RJST", 1234568, 1235}, {"RN", -1, -0}, {"RD", 3, 0},      {"RR", 1499, 1},
                 {"RJB", 500, 0},         {"ROG", 1235068, 1235}, {"RFP", 1500000, 1500}};
    // Index 1 of the combo is whole złoty, 2 is thousands, and 0, used further down, is the exact
    // view.
    for (const int widok : {1, 2}) {
        SCOPED_TRACE(widok);
        f->RoundCombo->setCurrentIndex(widok);
        for (const auto &k : kwoty)
            EXPECT_DOUBLE_EQ(str(k.pole).asFloat(), widok == 1 ? k.zlote : k.tysiace) << k.pole;
        // Shown, whole numbers, and closed to typing.
        QLineEdit *e = pole(*f, "Ed_JST");
        EXPECT_EQ(bezOdstepow(e->text()), widok == 1 ? QStringLiteral("1234568") : QStringLiteral("1235"));
        EXPECT_FALSE(e->isEnabled());
        // The helper emits the edit signals itself, so they arrive even though the field is
        // disabled; both rows must still hold their amounts.
        wpisz(e, QStringLiteral("5"));
        EXPECT_DOUBLE_EQ(str("RJST").asFloat(), widok == 1 ? 1234568.0 : 1235.0);
        EXPECT_DOUBLE_EQ(st("RJST").asFloat(), 1234567.89);
    }
    f->RoundCombo->setCurrentIndex(0);
    EXPECT_TRUE(pole(*f, "Ed_JST")->isEnabled());
    EXPECT_EQ(bezOdstepow(pole(*f, "Ed_JST")->text()), QStringLiteral("1234567,89"));
    // What is saved is the report's row.
    f->RoundCombo->setCurrentIndex(2);
    // Closed with the thousands view on, the case in which 1235 could be saved by mistake.
    f->close();
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(wartosc(QStringLiteral("SELECT RJST FROM JBRBST WHERE IDSPRAW=?"), {id}).toDouble(), 1234567.89);
    zamknijSesje(f);
}

// Fills a group's report in two ways, by the question asked when a new report is opened and by the
// button on an open one, and expects the same sums and counts from both.
TEST_F(RbST, AGroupIsFilledFromItsMembersAndToldTheCounts)
{
    grupaJakoJednostka();
    // The group is also listed as its own member; the count of 3 expected below shows that it is
    // left out.
    for (int jb : {101, 102, 103, kGrupa})
        czlonek(kGrupa, jb);
    // 101 approved (an earlier version superseded), 102 open, 103 none; 104 no member.
    wiersz(QStringLiteral("JBRBST"), raport(QStringLiteral("ST"), 101, 0, false, QDate(2020, 1, 5)), 101,
           {{QStringLiteral("RJST"), 1000.0}});
    wiersz(QStringLiteral("JBRBST"), raport(QStringLiteral("ST"), 101, 1, true, QDate(2020, 1, 10)), 101,
           {{QStringLiteral("RJST"), 100.0}, {QStringLiteral("RFP"), 1.5}});
    wiersz(QStringLiteral("JBRBST"), raport(QStringLiteral("ST"), 102, 0, true), 102,
           {{QStringLiteral("RJST"), 50.5}, {QStringLiteral("ROG"), 50.5}});
    wiersz(QStringLiteral("JBRBST"), raport(QStringLiteral("ST"), 104, 0, true), 104, {{QStringLiteral("RJST"), 9999.0}});

    // A group's report begun by the opening is offered its members' sums at once.
    dialogs->answer(ui::Button::Yes);   // begin the report
    // Answers are used up in the order given, so this one belongs to the second question.
    dialogs->answer(ui::Button::Yes);   // fill it
    double pokazane = -1;
    // Stands in for the user at the modal form: reads the amount already filled in, then rejects
    // the dialog so that the opener returns. The -1 would remain if no window were shown.
    okno = [&](QDialog &d) {
        d.show();
        QApplication::processEvents();
        pokazane = m().MemST->fieldByName(QStringLiteral("RJST")).asFloat();
        return int(QDialog::Rejected);
    };
    RejestrOtwieraczy::Otworz(QStringLiteral("InpRbSTJB.OtworzSprawozdanie"));
    // The handler belongs to the fixture and refers to a local variable of this test, so it is
    // cleared once used.
    okno = nullptr;
    const QStringList k = komunikaty();
    ASSERT_EQ(k.size(), 3) << k.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(k.at(0).startsWith(QStringLiteral("Czy chcesz zainicjować nowe sprawozdanie")));
    EXPECT_EQ(k.at(1), QStringLiteral("Czy uzupełnić sprawozdanie sumami wartości pochodzącymi\r\nz jednostek budżetowych "
                                      "wchodzących w skład grupy?"));
    // Three members: 103 has no report and 102 has one without an approval date.
    EXPECT_EQ(k.at(2), QStringLiteral("Ilość sprawozdań - 3, brakujących - 1, nie zakończonych - 1"));
    // 100 + 50.5. The superseded 1000 of unit 101 and the 9999 of unit 104, no member, are not
    // added.
    EXPECT_DOUBLE_EQ(pokazane, 150.5);

    // The group's open report again: "No" changes nothing, "Yes" fills it.
    auto f = pokaz();
    // Set by hand, because this form was built by the test and not by the opener.
    f->Grupa = true;
    f->Sterownik().OdswiezStan();
    ASSERT_TRUE(f->BtnGrupSum->isEnabled());
    db::MemTable &w = *m().MemST;
    w.edit();
    // An amount unlike the sum, so that both a refusal (1 stays) and a refill (150.5 returns) can
    // be seen.
    w.fieldByName(QStringLiteral("RJST")).setAsFloat(1);
    w.post();
    dialogs->clear();
    dialogs->answer(ui::Button::No);
    f->BtnGrupSumClick();
    EXPECT_DOUBLE_EQ(st("RJST").asFloat(), 1.0);
    dialogs->answer(ui::Button::Yes);
    f->BtnGrupSumClick();
    EXPECT_DOUBLE_EQ(st("RJST").asFloat(), 150.5);
    EXPECT_DOUBLE_EQ(st("RFP").asFloat(), 1.5);
    // Only unit 102 stored a ROG, so the sum is 50.5: the column is added up as stored, not
    // recomputed from the summed parts.
    EXPECT_DOUBLE_EQ(st("ROG").asFloat(), 50.5);
    // An amount that no member gives stays null and does not become 0.
    EXPECT_TRUE(st("RDW").isNull());
    EXPECT_EQ(komunikaty().last(), QStringLiteral("Ilość sprawozdań - 3, brakujących - 1, nie zakończonych - 1"));
    zamknijSesje(f);
}

// Calls the static choice of template directly, so it needs neither a report nor an open session.
TEST_F(RbST, TheTemplateFollowsThePeriodAndTheView)
{
    const struct {
        const char *rok;
        bool zaokraglona;
        int wariant;
        const char *szablon;
    } przypadki[] = {
        {"06", false, 0, "jb_frSprST.frf"},       {"06", true, 0, "jb_frSprST_1.frf"},
        {"07", false, 0, "jb_frSprST_2007.frf"},  {"07", true, 0, "jb_frSprST_1_2007.frf"},
        {"09", false, 0, "jb_frSprST_2007.frf"},  {"10", false, 0, "jb_frSprST_2010.frf"},
        {"15", false, 0, "jb_frSprST_2014.frf"},  {"15", true, 0, "jb_frSprST_1_2007.frf"},
        {"15", false, 1, "jb_frSprST_2014_epodpis.frf"}, {"15", true, 1, "jb_frSprST_1_2007_epodpis.frf"},
    };
    // The exact form changes its template between the listed years, while the rounded one keeps
    // that of 2007 even in "15"; variant 1 adds "_epodpis" to either name.
    for (const auto &p : przypadki)
        EXPECT_EQ(TFrmInpRbSTJB::Szablon(OkresSprawozdawczy(Rok{QString::fromLatin1(p.rok)}, KodOkresu{QStringLiteral("4")}),
                                         p.zaokraglona, p.wariant),
                  QString::fromLatin1(p.szablon))
            << p.rok << " " << p.zaokraglona;
}

TEST_F(RbST, TheWorkbookHoldsTheAmountsOfTheReportWhateverTheView)
{
    const int id = raport(QStringLiteral("ST"), kJb, 0, true);
    wiersz(QStringLiteral("JBRBST"), id, kJb,
           {{QStringLiteral("RJST"), 1234567.89}, {QStringLiteral("RN"), 10.0}, {QStringLiteral("RD"), 20.5},
            {QStringLiteral("RFP"), 30.0}});
    auto f = pokaz();
    // The thousands view is on during the export, yet the cells below must hold the exact amounts:
    // 10 would be 0 in thousands.
    f->RoundCombo->setCurrentIndex(2);
    f->SzablonXlsx = odczyt_xlsx::szablon();
    QTemporaryDir folder;
    const QString cel = folder.path() + QStringLiteral("/rbst.xlsx");
    // Queued before the export, which asks for the target file and returns its path.
    dialogs->answerFile(cel);
    EXPECT_EQ(f->EksportXlsx(), cel);
    const QJsonObject wynik = odczyt_xlsx::komorki(cel);
    ASSERT_FALSE(wynik.contains(QStringLiteral("blad"))) << wynik.value(QStringLiteral("blad")).toString().toStdString();
    const QJsonArray arkusze = wynik.value(QStringLiteral("arkusze")).toArray();
    ASSERT_EQ(arkusze.size(), 1);
    const QJsonObject k = wynik.value(QStringLiteral("komorki")).toObject().value(arkusze.at(0).toString()).toObject();
    EXPECT_EQ(k.value(QStringLiteral("A1")).toString(), QStringLiteral("METRYKA"));
    const struct {
        const char *komorka;
        QVariant wartosc;
    } oczekiwane[] = {
        {"A8", QStringLiteral(" Stan środków na rachunku budżetu jednostki samorządu terytorialnego w tym:")},
        {"B8", 1234567.89},
        {"A9", QStringLiteral("1. środki niewykorzystanych dotacji w roku budżetowym")},
        {"B9", 10.0},
        {"B10", 20.5},
        {"A11", QStringLiteral("Informacja o stanie środków na rachunkach bankowych jednostki samorządu terytorialnego")},
        {"A12", QStringLiteral("1. stan środków na rachunku wydatków niewygasających (art. 263 ust. 6 ustawy o finansach "
                               "publicznych)")},
        {"B12", 30.0},
    };
    // The type held by the expected value picks the comparison: numbers as doubles, captions as
    // text.
    for (const auto &o : oczekiwane) {
        const QJsonValue v = k.value(QString::fromLatin1(o.komorka));
        if (o.wartosc.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(v.toDouble(), o.wartosc.toDouble()) << o.komorka;
        else
            EXPECT_EQ(v.toString(), o.wartosc.toString()) << o.komorka;
    }
    // Row 11 is a heading, so it has a caption in A11 but no amount beside it.
    EXPECT_FALSE(k.contains(QStringLiteral("B11")));
    zamknijSesje(f);
}

TEST_F(RbST, ThePrintoutOf2019InGroszeAndInThousands)
{
    // Checked before anything is opened, since GTEST_SKIP returns from the test at once.
    if (!jestPdftotext())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: tools/deps.sh --tests";
    const int id = raport(QStringLiteral("ST"), kJb, 0, true);
    wiersz(QStringLiteral("JBRBST"), id, kJb,
           {{QStringLiteral("RJST"), 1234567.89}, {QStringLiteral("RN"), 10.0}, {QStringLiteral("RD"), 20.5},
            {QStringLiteral("RFP"), 30.0}});
    auto f = pokaz();
    QString szablon;
    const QString tekst = wydruk(*f, 0, &szablon);
    EXPECT_EQ(szablon, QStringLiteral("jb_frSprST_2014.frf"));
    for (const char *t : {"SPRAWOZDANIE Rb-ST", "o stanie środków na rachunkach bankowych",
                          "Stan środków na rachunku budżetu jednostki samorządu terytorialnego", "1 234 567,89", "20,50",
                          "art. 263 ust. 6", "Stan środków w zł", "(kierownik jednostki)",
                          "Strona 1 z 1"})
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(t))) << t << "\n" << tekst.toStdString();

    // The same form is printed again, so the view alone accounts for the other template and for 1
    // 235 in place of 1 234 567,89.
    f->RoundCombo->setCurrentIndex(2);
    const QString tysiace = wydruk(*f, 0, &szablon);
    EXPECT_EQ(szablon, QStringLiteral("jb_frSprST_1_2007.frf"));
    EXPECT_TRUE(tysiace.contains(QStringLiteral("Stan środków w tys. zł"))) << tysiace.toStdString();
    EXPECT_TRUE(tysiace.contains(QStringLiteral("1 235"))) << tysiace.toStdString();
    EXPECT_FALSE(tysiace.contains(QStringLiteral("1 234 567,89")));
    // The form of 2014 is printed, not that of 2007.
    EXPECT_TRUE(tysiace.contains(QStringLiteral("art. 263 ust. 6"))) << tysiace.toStdString();
    EXPECT_FALSE(tysiace.contains(QStringLiteral("funduszy pomocowych")));
    zamknijSesje(f);
}

} // namespace
