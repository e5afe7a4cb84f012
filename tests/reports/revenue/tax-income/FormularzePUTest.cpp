// The forms of Rb-PDP and of the lost-income request over a session of the
// real family: the openers' period check, the layouts and templates by
// period, the correction of a request, the refilling of Rb-PDP only while it
// is open, a group's question when its report opens, and one printout of
// each form read back from its PDF.
#include "../SesjaRodzin.h"
#include "core/RejestrOtwieraczy.h"
#include "reports/framework/formularz/OtwarcieFormularza.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/revenue/tax-income/InpP2JB.h"
#include "reports/revenue/tax-income/InpU2JB.h"
#include "reports/revenue/tax-income/dmSprawJB_PU.h"
#include "platform/db/MemTable.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>
#include <memory>

namespace {

// Two ways to a form live here: pokaz() goes through otworz() and the current session, as a user's
// opening would, and shows the form; utworz() builds a hidden form on a session the fixture owns.
// Tests of layout use the second, tests of messages, saving and printing the first.
class FormularzePU : public SesjaRodzin {
protected:
    // Dereferences the instance unchecked, so it may be called only while a session or an Acquire
    // holds the module; after the last one goes, Instancja() is nullptr.
    TdtmSprawJB_PU &m() { return *ModulSprawozdan<TdtmSprawJB_PU>::Instancja(); }

    // A session of `typ` on its newest version and its form shown.
    template <class F>
    std::unique_ptr<F> pokaz(const QString &typ)
    {
        // A failed opening is reported together with the messages it raised, since those carry the
        // reason.
        EXPECT_TRUE(otworz(typ)) << komunikaty().join(QLatin1Char('|')).toStdString();
        return pokazany(std::make_unique<F>(*SesjaSprawozdania::Biezaca()));
    }
    // The form of the module made for the fixture's period, not shown, on a
    // session that only took the module (the previous one ended first, so
    // that a released module goes).
    template <class F>
    std::unique_ptr<F> utworz()
    {
        m_sesja.reset();
        // The hold taken here is given back by the calling test with Release(), after it has
        // destroyed the form. A caller that skips this keeps the old period's module alive for the
        // next utworz().
        EXPECT_TRUE(ModulSprawozdan<TdtmSprawJB_PU>::Acquire());
        m_sesja = std::make_unique<SesjaSprawozdania>(QStringLiteral("P"), kontekst);
        EXPECT_TRUE(m_sesja->PobierzModul());
        return std::make_unique<F>(*m_sesja);
    }
    void TearDown() override
    {
        // The fixture's members are destroyed only after TearDown has returned, so without this
        // reset the session would outlive what the base class takes down.
        m_sesja.reset();
        SesjaRodzin::TearDown();
    }

private:
    // Stays null in tests that use pokaz(). The form from utworz() is built on a reference to this
    // session, so it must be destroyed before the next utworz() or TearDown resets the pointer.
    std::unique_ptr<SesjaSprawozdania> m_sesja;
};

TEST_F(FormularzePU, TheOpenersTakeOnlyTheHalfYearAndYearEndPeriods)
{
    // Of the six codes just "2" and "4" open a form; the others must end in the period message.
    const struct {
        const char *kod;
        bool otwiera;
    } okresy[] = {{"1", false}, {"2", true}, {"3", false}, {"4", true}, {"A", false}, {"L", false}};
    const struct {
        const char *otwieracz, *typ, *forma;
    } otwieracze[] = {{"InpP2JB.OtworzSprawozdanie", "P", "FrmInpP2JB"},
                      {"InpU2JB.OtworzSprawozdanie", "U", "FrmInpU2JB"},
                      {"InpRbSTJB.OtworzSprawozdanie", "ST", "FrmInpRbSTJB"}};
    for (const auto &o : okresy) {
        okres(QStringLiteral("19"), QString::fromLatin1(o.kod));
        for (const auto &w : otwieracze) {
            SCOPED_TRACE(std::string(w.typ) + " " + o.kod);
            // A report is needed just where the form is expected to open; a refused period must be
            // turned away before any report matters.
            if (o.otwiera)
                raport(QString::fromLatin1(w.typ), kJb, 0, true);
            // Drops the messages of the previous opener, because the refusal below is compared
            // with the whole list and not searched for in it.
            dialogs->clear();
            QString pokazana;
            // Stands in for the user: it notes which dialog came up and rejects it at once, so
            // that the opener's call can return.
            okno = [&pokazana](QDialog &d) {
                pokazana = d.objectName();
                return int(QDialog::Rejected);
            };
            RejestrOtwieraczy::Otworz(QString::fromLatin1(w.otwieracz));
            // The handler holds a reference to pokazana, which dies at the end of this pass, so it
            // must not stay installed.
            okno = nullptr;
            if (o.otwiera) {
                EXPECT_EQ(pokazana, QString::fromLatin1(w.forma));
                EXPECT_FALSE(komunikaty().contains(OtwarcieFormularza::KomunikatOkresu()));
            } else {
                EXPECT_TRUE(pokazana.isEmpty());
                // Equality with a one-element list also proves that the message came once and that
                // nothing else was said.
                EXPECT_EQ(komunikaty(), QStringList{OtwarcieFormularza::KomunikatOkresu()});
            }
            // The session is over either way: nothing of it stays.
            EXPECT_EQ(ModulSprawozdan<TdtmSprawJB_PU>::Instancja(), nullptr);
            EXPECT_EQ(dtmSprawJB(), nullptr);
        }
    }
    // The whole code has to match: an empty one is refused, and so are "24" and "02", although
    // they contain accepted digits.
    for (const char *kod : {"", "24", "02"})
        EXPECT_FALSE(OtwarcieFormularza::OkresPolrocznyLubRoczny(QString::fromLatin1(kod))) << kod;
}

TEST_F(FormularzePU, TheRequestHasTheLayoutAndTemplateOfItsYear)
{
    // 2002 still has three parts with fields named Ed_G to Ed_K; 2003 and 2005 share the two-part
    // layout with Ed_1G to Ed_1J, which puts the change at 2003.
    const struct {
        const char *rok;
        QStringList zakladki;
        const char *pierwsze, *ostatnie, *szablon;
    } lata[] = {
        {"02", {"Część I", "Część II", "Część III"}, "Ed_G", "Ed_K", "jb_frSprU_1.frf"},
        {"03", {"Część I (G)", "Część II (H I J)"}, "Ed_1G", "Ed_1J", "jb_frSprU.frf"},
        {"05", {"Część I (G)", "Część II (H I J)"}, "Ed_1G", "Ed_1J", "jb_frSprU.frf"},
    };
    for (const auto &l : lata) {
        SCOPED_TRACE(l.rok);
        okres(QString::fromLatin1(l.rok), QStringLiteral("4"));
        auto f = utworz<TFrmInpU2JB>();
        QStringList zakladki;
        for (int i = 0; i < f->PageControl1->count(); ++i)
            zakladki << f->PageControl1->tabText(i);
        EXPECT_EQ(zakladki, l.zakladki);
        EXPECT_NE(f->findChild<QLineEdit *>(QString::fromLatin1(l.pierwsze)), nullptr);
        EXPECT_NE(f->findChild<QLineEdit *>(QString::fromLatin1(l.ostatnie)), nullptr);
        EXPECT_EQ(f->SzablonWydruku(0), QString::fromLatin1(l.szablon));
        // Enter on the last field of a part goes on to the next part.
        QLineEdit *koniec = f->findChild<QLineEdit *>(l.rok == QLatin1String("02") ? QStringLiteral("Ed_G8") : QStringLiteral("Ed_1G9"));
        // Stops here if the field is absent, as the key event below needs a receiver.
        ASSERT_NE(koniec, nullptr);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // The event goes straight to the field and is handled before sendEvent returns, so neither
        // focus nor a shown window is needed and the page can be checked on the next line.
        QCoreApplication::sendEvent(koniec, &enter);
        EXPECT_EQ(f->PageControl1->currentIndex(), 1);
        // The form goes before the hold on the module is released, since it works on that module's
        // data.
        f.reset();
        ModulSprawozdan<TdtmSprawJB_PU>::Release();
    }
    // The second argument picks the variant: 0 is the plain printout, 1 the e-signed one, whose
    // file name gains "_epodpis" in both layouts.
    EXPECT_EQ(TFrmInpU2JB::Szablon(QStringLiteral("05"), 1), QStringLiteral("jb_frSprU_epodpis.frf"));
    EXPECT_EQ(TFrmInpU2JB::Szablon(QStringLiteral("02"), 1), QStringLiteral("jb_frSprU_1_epodpis.frf"));
}

TEST_F(FormularzePU, ACorrectionOfARequestOf2003OnClearsTheOldLayoutAndEmptyAmountsAreSavedAsZero)
{
    // A request of 2003, when the request was still made (the period table of
    // the pre-built database lists it for the communes; here for every kind).
    okres(QStringLiteral("03"), QStringLiteral("4"));
    wykonaj(QStringLiteral("UPDATE JBS_TYPOKR SET GMPW = 'GMPWZ' WHERE TYPSPR = 'U' AND OKRES = '4'"));
    // The approval date is what closes this version: the form opens read-only, and a correction is
    // the way to go on.
    const int pierwotna = raport(QStringLiteral("U"), kJb, 0, true, QDate(2004, 1, 20));
    // G1 is left out on purpose and stays null in the stored row; the end of the test compares it
    // with the 0 saved in the correction.
    QVariantMap kwoty{{QStringLiteral("G"), 100.0}, {QStringLiteral("I1"), 3.0}};
    // Each old-layout field gets a nonzero amount, so a field the correction fails to clear shows
    // up by name.
    for (const QString &p : TFrmInpU2JB::PolaStaregoUkladu())
        kwoty[p] = 5.0;
    wiersz(QStringLiteral("JBU2"), pierwotna, kJb, kwoty);
    auto f = pokaz<TFrmInpU2JB>(QStringLiteral("U"));
    EXPECT_FALSE(f->Edytowalny());
    // Messages from the opening are dropped, so that the first one in the list is the correction's
    // question. The answer is set before the click because the question is asked inside that call.
    dialogs->clear();
    dialogs->answer(ui::Button::Yes);
    f->BtnKorClick();
    // value(0) yields an empty string when nothing was asked, so the check fails cleanly where
    // first() would be invalid on an empty list.
    ASSERT_TRUE(komunikaty().value(0).startsWith(QStringLiteral("Generowanie sprawozdania korygującego")));
    // After the correction the header describes the new version, so its id has to differ from the
    // approved one. If it did not, the checks below would be reading the original.
    const int korekta = naglowek("IDSPRAW").toInt();
    ASSERT_NE(korekta, pierwotna) << komunikaty().join(QLatin1Char('|')).toStdString() << dtmSprawJB()->OstatniBlad().toStdString();
    EXPECT_TRUE(f->Edytowalny());
    db::MemTable &w = *m().MemU2;
    for (const QString &p : TFrmInpU2JB::PolaStaregoUkladu())
        EXPECT_DOUBLE_EQ(w.fieldByName(p).asFloat(), 0.0) << p.toStdString();
    // G and I1 belong to the layout still in use, so the correction carries them over unchanged
    // while the old fields drop from 5 to 0.
    EXPECT_DOUBLE_EQ(w.fieldByName(QStringLiteral("G")).asFloat(), 100.0);
    EXPECT_DOUBLE_EQ(w.fieldByName(QStringLiteral("I1")).asFloat(), 3.0);

    // Closing saves: the amounts never typed are stored as 0, not empty.
    f->close();
    QApplication::processEvents();
    // The column name is placed in the SQL text because a parameter can stand for a value but not
    // for a column; the id is bound.
    const auto zapisane = [&](const char *pole, int id) {
        return wartosc(QStringLiteral("SELECT %1 FROM JBU2 WHERE IDSPRAW=?").arg(QLatin1String(pole)), {id});
    };
    EXPECT_DOUBLE_EQ(zapisane("K", korekta).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(zapisane("G", korekta).toDouble(), 100.0);
    // The null check is needed next to the amount: a null QVariant also converts to 0.0, so the
    // comparison with 0 alone would pass for an empty column.
    EXPECT_FALSE(zapisane("G1", korekta).isNull());
    EXPECT_DOUBLE_EQ(zapisane("G1", korekta).toDouble(), 0.0);
    // The approved request keeps what it had.
    EXPECT_DOUBLE_EQ(zapisane("K", pierwotna).toDouble(), 5.0);
    EXPECT_TRUE(zapisane("G1", pierwotna).isNull());
    zamknijSesje(f, QStringLiteral("U"));
}

TEST_F(FormularzePU, TheTaxIncomeTableAndTemplateFollowThePeriod)
{
    // The rows sit on both sides of the changes. Ed_UUU4 exists in 05/4 alone, the split PZ and R
    // cells appear from 06/2, and the W cells of earlier decisions with the second panel from
    // 18/2. The template changes at other points too: 17/4 has its own file but the same cells as
    // 13/4.
    const struct {
        const char *rok, *okres, *panel;
        bool decyzja, dzielone, wczesniejsze;
        const char *szablon;
    } okresy[] = {
        {"02", "4", "pnlPDP", false, false, false, "jb_frSprP_1.frf"},
        {"05", "2", "pnlPDP", false, false, false, "jb_frSprP_1.frf"},
        {"05", "4", "pnlPDP", true, false, false, "jb_frSprP_3.frf"},
        {"06", "2", "pnlPDP", false, true, false, "jb_frSprP_5.frf"},
        {"13", "4", "pnlPDP", false, true, false, "jb_frSprP_5.frf"},
        {"17", "4", "pnlPDP", false, true, false, "jb_frSprP_2014.frf"},
        {"18", "2", "pnlPDP1", false, true, true, "jb_frSprP_2018.frf"},
    };
    for (const auto &o : okresy) {
        SCOPED_TRACE(std::string(o.rok) + "/" + o.okres);
        okres(QString::fromLatin1(o.rok), QString::fromLatin1(o.okres));
        EXPECT_EQ(TFrmInpP2JB::Szablon(kontekst.okres(), 0), QString::fromLatin1(o.szablon));
        auto f = utworz<TFrmInpP2JB>();
        // The member pnlPDP points to the panel in use, so its object name, not the member's name,
        // tells which table was built: "pnlPDP1" for 18/2.
        EXPECT_EQ(f->pnlPDP->objectName(), QString::fromLatin1(o.panel));
        // Comparing presence with the flag tests both directions: a missing cell fails where the
        // flag is true, a surplus one where it is false.
        EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("Ed_UUU4")) != nullptr, o.decyzja);
        EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("Ed_UUU1PZ")) != nullptr, o.dzielone);
        EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("Ed_UUU111R")) != nullptr, o.dzielone);
        EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("Ed_AA111W")) != nullptr, o.wczesniejsze);
        // Rows 8 to 12 have no lowered-rates cell, rows 2 and 3 only the execution.
        EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("Ed_U8")), nullptr);
        EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("Ed_UU2")), nullptr);
        EXPECT_NE(f->findChild<QLineEdit *>(QStringLiteral("Ed_A111W")), nullptr);
        f.reset();
        ModulSprawozdan<TdtmSprawJB_PU>::Release();
    }
    okres(QStringLiteral("18"), QStringLiteral("4"));
    EXPECT_EQ(TFrmInpP2JB::Szablon(kontekst.okres(), 1), QStringLiteral("jb_frSprP_2018_epodpis.frf"));
}

// Each one-row form's caption and print button as its own: the title of the
// form, "&Drukuj" with its menu (the e-signed printout) and the frame's
// other buttons per state.
TEST_F(FormularzePU, TheCaptionsAndPrintButtonsAreTheFormsOwn)
{
    okres(QStringLiteral("19"), QStringLiteral("4"));
    const struct {
        const char *typ, *tytul;
    } formy[] = {{"P", "Sprawozdanie z wykonania podstawowych dochodów podatkowych j.org."},
                 {"U", "Wnioski o przyznanie części subwencji rekompensującej utracone dochody j.o."}};
    for (const auto &w : formy) {
        const QString typ = QString::fromLatin1(w.typ);
        SCOPED_TRACE(w.typ);
        raport(typ, kJb, 0, true);
        // The base class pointer lets one set of checks serve both forms; the concrete type is
        // needed only to build them.
        std::unique_ptr<TFrmInpJednegoWiersza> f;
        if (typ == QLatin1String("P"))
            f = pokaz<TFrmInpP2JB>(typ);
        else
            f = pokaz<TFrmInpU2JB>(typ);
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8(w.tytul));
        EXPECT_EQ(f->btnView->text(), QStringLiteral("&Drukuj"));
        ASSERT_TRUE(f->btnView->menu());
        // value(0) gives a null action for an empty menu, so the comparison fails instead of
        // reading past the end.
        EXPECT_EQ(f->btnView->menu()->actions().value(0), f->ActionPodpis);
        EXPECT_EQ(f->BtnWeryfikuj->text(), QStringLiteral("Weryfikacja"));
        // isVisibleTo asks whether the button would show inside the form, whatever the state of
        // the window itself.
        EXPECT_TRUE(f->BtnZakoncz->isVisibleTo(f.get()));
        zamknijSesje(f, typ);
    }
}

TEST_F(FormularzePU, TheLoweredRatesOfForestAndTransportTaxesAreClosedBefore2003)
{
    for (const char *rok : {"02", "03"}) {
        SCOPED_TRACE(rok);
        okres(QString::fromLatin1(rok), QStringLiteral("4"));
        raport(QStringLiteral("P"), kJb, 0, true);
        auto f = pokaz<TFrmInpP2JB>(QStringLiteral("P"));
        // An editable report is a precondition: on a closed one the fields could be disabled for
        // that reason, and the 2002 case would prove nothing.
        ASSERT_TRUE(f->Edytowalny());
        const bool od2003 = rok == QLatin1String("03");
        for (const char *pole : {"Ed_U6", "Ed_U7"})
            EXPECT_EQ(f->findChild<QLineEdit *>(QString::fromLatin1(pole))->isEnabled(), od2003) << pole;
        // U5 is the control: it stays enabled in both years, so the closing touches rows 6 and 7
        // and not the whole column.
        EXPECT_TRUE(f->findChild<QLineEdit *>(QStringLiteral("Ed_U5"))->isEnabled());
        zamknijSesje(f, QStringLiteral("P"));
    }
}

TEST_F(FormularzePU, TheReportIsRefilledFromTheRevenueReportOnlyWhileItIsOpen)
{
    const int d = raport(QStringLiteral("D"), kJb, 0, true);
    // Paragraph 002 of chapter 75621 feeds A2W, so a refill would put 1000 there. The approved
    // report below holds 5, which makes an unwanted refill visible.
    wierszD(d, "75621", "002", {{QStringLiteral("R4"), 1000.0}});
    const int zatwierdzona = raport(QStringLiteral("P"), kJb, 0, true, QDate(2020, 1, 10));
    wiersz(QStringLiteral("JBP2"), zatwierdzona, kJb, {{QStringLiteral("A2W"), 5.0}});
    {
        auto f = pokaz<TFrmInpP2JB>(QStringLiteral("P"));
        EXPECT_FALSE(f->ButtonSum->isEnabled());
        dialogs->clear();
        // Calling the handler directly gets past the disabled button, so this tests the method's
        // own refusal: no question is asked and A2W keeps its 5.
        f->ButtonSumClick();
        EXPECT_TRUE(komunikaty().isEmpty());
        EXPECT_DOUBLE_EQ(m().MemP2->fieldByName(QStringLiteral("A2W")).asFloat(), 5.0);
        zamknijSesje(f, QStringLiteral("P"));
    }
    // A newer version without an approval date is what pokaz() opens next, and it is open for
    // refilling.
    raport(QStringLiteral("P"), kJb, 1, true);
    auto f = pokaz<TFrmInpP2JB>(QStringLiteral("P"));
    EXPECT_TRUE(f->ButtonSum->isEnabled());
    // No has to come before Yes. The new version has no amounts, so a refused refill reads 0; once
    // Yes has put 1000 there, a refusal could no longer be told from a refill.
    for (const ui::Button odpowiedz : {ui::Button::No, ui::Button::Yes}) {
        dialogs->clear();
        dialogs->answer(odpowiedz);
        f->ButtonSumClick();
        ASSERT_EQ(komunikaty().size(), 1);
        EXPECT_EQ(komunikaty().first(), TFrmInpP2JB::PytanieOPrzeliczenie());
        EXPECT_TRUE(komunikaty().first().contains(QStringLiteral("\r\nA4=Suma par 032\r\n")));
        // The shares the recount replaces are named too.
        EXPECT_TRUE(komunikaty().first().contains(QStringLiteral("\r\nA2=Suma par 002 rozdz. 75621\r\n"
                                                                 "A3=Suma par 001 rozdz. 75621\r\n")));
        EXPECT_DOUBLE_EQ(m().MemP2->fieldByName(QStringLiteral("A2W")).asFloat(), odpowiedz == ui::Button::Yes ? 1000.0 : 0.0);
    }
    zamknijSesje(f, QStringLiteral("P"));
}

TEST_F(FormularzePU, AGroupOpeningItsOpenReportIsAskedAboutItsMembersSums)
{
    grupaJakoJednostka();
    czlonek(kGrupa, 101);
    // One member with a single amount makes the expected group sum plain: A5W must become 321.
    wiersz(QStringLiteral("JBP2"), raport(QStringLiteral("P"), 101, 0, true), 101, {{QStringLiteral("A5W"), 321.0}});
    const QString pytanie = QStringLiteral("Otwarte sprawozdanie sumaryczne - czy przeliczyć?");
    for (const bool zatwierdzona : {true, false}) {
        SCOPED_TRACE(zatwierdzona ? "approved" : "open");
        // The approved pass creates version 0 and the open pass version 1, so the second opening
        // finds the newer, open report.
        raport(QStringLiteral("P"), kGrupa, zatwierdzona ? 0 : 1, true, zatwierdzona ? QDate(2020, 1, 10) : QDate());
        dialogs->clear();
        dialogs->answer(ui::Button::Yes);
        ASSERT_TRUE(otworz(QStringLiteral("P")));
        // Built by hand and not with pokaz(), because Grupa has to be set before the form is
        // shown; the question is asked on showing.
        auto f = std::make_unique<TFrmInpP2JB>(*SesjaSprawozdania::Biezaca());
        f->Grupa = true;
        f->show();
        QApplication::processEvents();
        EXPECT_EQ(komunikaty().contains(pytanie), !zatwierdzona);
        // Yes is prepared in both passes, yet the approved report stays at 0: it neither asks nor
        // sums.
        EXPECT_DOUBLE_EQ(m().MemP2->fieldByName(QStringLiteral("A5W")).asFloat(), zatwierdzona ? 0.0 : 321.0);
        if (!zatwierdzona) {
            // Saved on closing: the sums, and 0 for every amount no member had.
            const int id = naglowek("IDSPRAW").toInt();
            f->close();
            QApplication::processEvents();
            const auto zapisane = [&](const char *pole) {
                return wartosc(QStringLiteral("SELECT %1 FROM JBP2 WHERE IDSPRAW=?").arg(QLatin1String(pole)), {id});
            };
            EXPECT_DOUBLE_EQ(zapisane("A5W").toDouble(), 321.0);
            for (const char *pole : {"A2W", "UUU111R", "AA5W"}) {
                EXPECT_FALSE(zapisane(pole).isNull()) << pole;
                EXPECT_DOUBLE_EQ(zapisane(pole).toDouble(), 0.0) << pole;
            }
        }
        zamknijSesje(f, QStringLiteral("P"));
    }
}

TEST_F(FormularzePU, TheTaxIncomePrintoutOf2019)
{
    // The printouts are checked through the text pdftotext extracts, so without that tool the test
    // is skipped and not failed.
    if (!jestPdftotext())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: tools/deps.sh --tests";
    const int id = raport(QStringLiteral("P"), kJb, 1, true);
    // The amounts are chosen for their printed form: 1234567.89 must come out as "1 234 567,89"
    // with grouped thousands, and 12.5 as "12,50" with two decimals.
    wiersz(QStringLiteral("JBP2"), id, kJb,
           {{QStringLiteral("A1WP"), 1234567.89}, {QStringLiteral("A5W"), 1234567.89}, {QStringLiteral("U5"), 12.5},
            {QStringLiteral("AA5W"), 3.0}});
    auto f = pokaz<TFrmInpP2JB>(QStringLiteral("P"));
    // The text is put only into the form's editor. Finding it in JBUWAGI later therefore proves
    // that printing saved the form first.
    f->MemoUzasadnienie->setPlainText(QStringLiteral("Korekta kwoty podatku od nieruchomości"));
    QString szablon;
    const QString tekst = wydruk(*f, 0, &szablon);
    EXPECT_EQ(szablon, QStringLiteral("jb_frSprP_2018.frf"));
    for (const char *t : {"SPRAWOZDANIE Rb-PDP", "z wykonania podstawowych dochodów podatkowych", "Wyszczególnienie",
                          "Skutki decyzji wydanych przez organ podatkowy", "podatek od nieruchomości",
                          "od przedsiębiorstwa górniczego", "1 234 567,89", "12,50", "UZASADNIENIE KOREKTY",
                          "Korekta kwoty podatku od nieruchomości", "(kierownik jednostki)", "Strona 1 z 1"})
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(t))) << t << "\n" << tekst.toStdString();
    // The justification typed on the form was saved with the report before it was printed.
    EXPECT_EQ(wartosc(QStringLiteral("SELECT UWAGIM1 FROM JBUWAGI WHERE IDSPRAW=?"), {id}).toString(),
              QStringLiteral("Korekta kwoty podatku od nieruchomości"));
    // The signed printout.
    const QString podpisany = wydruk(*f, 1, &szablon);
    // The signed variant is recognised by its file and by "Kierownik jednostki" with a capital K,
    // which the plain printout's "(kierownik jednostki)" would not match.
    EXPECT_EQ(szablon, QStringLiteral("jb_frSprP_2018_epodpis.frf"));
    EXPECT_TRUE(podpisany.contains(QStringLiteral("Kierownik jednostki")));
    zamknijSesje(f, QStringLiteral("P"));
}

TEST_F(FormularzePU, TheRequestPrintoutOf2019)
{
    if (!jestPdftotext())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: tools/deps.sh --tests";
    const int id = raport(QStringLiteral("U"), kJb, 0, true);
    // 2500.5 must be printed as "2 500,50" and 40 as "40,00".
    wiersz(QStringLiteral("JBU2"), id, kJb, {{QStringLiteral("G"), 2500.5}, {QStringLiteral("I2"), 40.0}});
    auto f = pokaz<TFrmInpU2JB>(QStringLiteral("U"));
    QString szablon;
    const QString tekst = wydruk(*f, 0, &szablon);
    // The request of 2019 is laid out by the same file as that of 2003; unlike Rb-PDP it has no
    // template of its own for later years.
    EXPECT_EQ(szablon, QStringLiteral("jb_frSprU.frf"));
    for (const char *t : {"WNIOSEK", "o przyznanie części subwencji rekompensującej",
                          "o podatku rolnym", "użytki ekologiczne", "2 500,50", "40,00", "Strona 1 z 1"})
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(t))) << t << "\n" << tekst.toStdString();
    zamknijSesje(f, QStringLiteral("U"));
}

} // namespace

// Each version of the Rb-PDP printout that a new installation's database
// names, printed from a saved report of a period within the version's dates
// (the first half-year that ends in them) through the form's own print
// command: the version's file is the one laid out, and the report's amount
// is on it.
TEST_F(FormularzePU, EachVersionANewInstallationNamesPrintsASavedReportOfItsPeriod)
{
    if (!jestPdftotext())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: tools/deps.sh --tests";
    const auto wersje = testing_support::wiersze(baza(), QStringLiteral("SELECT NAZWAWERSJIOBIEKTU, DATAOD, DATADO FROM S_OBIEKTYWERSJE "
                                                                       "WHERE NAZWAOBIEKTU = 'jb_frSprP.frf' ORDER BY DATAOD"));
    // The forms of 2010, March 2014 and 2018.
    ASSERT_GE(wersje.size(), 3);
    int n = 0;
    for (const QVariantList &v : wersje) {
        // Trimmed because the name is later compared exactly with the template's file name, and
        // padding from the database would break that.
        const QString plik = v.value(0).toString().trimmed();
        const QDate od = v.value(1).toDate(), doDnia = v.value(2).toDate();
        SCOPED_TRACE(plik.toStdString());
        const QDate polrocze(od.year(), 6, 30);
        // Picks the first half-year end not before the start date. A version from 1 March 2014
        // gives 30 June 2014, so period "2" of year "14"; one from 1 July would give 31 December
        // and period "4".
        const QDate koniec = polrocze >= od ? polrocze : QDate(od.year(), 12, 31);
        // The chosen day must also fall before the version ends, or another version's file would
        // rightly be printed.
        ASSERT_LE(koniec, doDnia);
        okres(QString::number(koniec.year() % 100).rightJustified(2, QLatin1Char('0')),
              koniec.month() == 6 ? QStringLiteral("2") : QStringLiteral("4"));
        // An amount of this report alone.
        const int grosze = 123456789 + 1111111 * ++n;
        // Builds the expected text from whole grosze, without rounding. For n = 1 the amount is
        // 124567900 grosze, which splits into 1, 245, 679 and 00 and reads "1 245 679,00". The
        // groups after the first are padded with zeros, as a group of 45 has to print as "045".
        const QString kwota = QStringLiteral("%1 %2 %3,%4")
                                  .arg(grosze / 100000000)
                                  .arg(grosze / 100000 % 1000, 3, 10, QLatin1Char('0'))
                                  .arg(grosze / 100 % 1000, 3, 10, QLatin1Char('0'))
                                  .arg(grosze % 100, 2, 10, QLatin1Char('0'));
        // n also serves as the version number, so the reports of successive passes differ in both
        // version and amount.
        const int id = raport(QStringLiteral("P"), kJb, n, true);
        wiersz(QStringLiteral("JBP2"), id, kJb, {{QStringLiteral("A1WP"), grosze / 100.0}, {QStringLiteral("A5W"), grosze / 100.0}});
        auto f = pokaz<TFrmInpP2JB>(QStringLiteral("P"));
        QString szablon;
        const QString tekst = wydruk(*f, 0, &szablon);
        // The file laid out must be the one this database row names, which ties the form's choice
        // by period to the table's dates.
        EXPECT_EQ(szablon, plik);
        EXPECT_TRUE(tekst.contains(kwota)) << kwota.toStdString() << "\n" << tekst.toStdString();
        // Ends the session before the next pass changes the period, so that the next form is
        // opened on a new one.
        zamknijSesje(f, QStringLiteral("P"));
    }
}
