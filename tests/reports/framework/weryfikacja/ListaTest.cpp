// The error list (what it shows, where it jumps), the extra functions' list
// and the main window's recount of findings.
#include "WeryfikacjaTestowa.h"

#include "core/ui/PokazModalnie.h"
#include "platform/base/Errors.h"
#include "platform/base/Uslugi.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/TPodgladForm.h"
#include "reports/framework/druk/UslugiDrukuProgramu.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/weryfikacja/FunSpec.h"
#include "reports/framework/weryfikacja/InpBledyJB.h"
#include "reports/framework/weryfikacja/ListaBledow.h"
#include "reports/framework/weryfikacja/PrzeliczanieBledow.h"
#include "reports/framework/weryfikacja/SesjaListyBledow.h"
#include "reports/framework/weryfikacja/TFrmBledyJB.h"
#include "reports/framework/weryfikacja/UslugiListyBledow.h"
#include "support/StanSesjiTestu.h"
#include "support/TestDb.h"

#include <QListWidget>
#include <QPushButton>

namespace {

// The report session as the error list sees it: the open forms it answers.
class SesjaListy : public SesjaListyBledow {
public:
    // Unset by default, and an empty std::function throws std::bad_function_call when called. A
    // test that expects the list to ask for a form must therefore fill it first.
    std::function<FormularzSkoku(const QString &typ)> formularz;
    FormularzSkoku FormularzBledow(const QString &typ) const override { return formularz(typ); }
};

// Builds a finding with only its classification set; the other fields keep their defaults. PAR may
// hold three characters or four, where the fourth is what the rows keep separately in PAR4.
BladWeryfikacji blad(const char *dzial, const char *rozdzial, const char *par)
{
    BladWeryfikacji b;
    b.DZIAL = QString::fromLatin1(dzial);
    b.ROZDZIAL = QString::fromLatin1(rozdzial);
    b.PAR = QString::fromLatin1(par);
    return b;
}

} // namespace

// The handler for modal windows and the approval callback are set through free functions, so they
// outlive a single test. The fixture clears both after each test, and its helper installs a
// handler of its own.
class Lista : public WeryfikacjaTestowa {
protected:
    // The fields the error list of report `id` of type `typ` shows, in its order.
    static QStringList polaListy(const QString &typ, int id)
    {
        QStringList pola;
        // The handler stands in for the user: it gets the dialog, reads it and returns the result
        // the dialog should end with. It writes to the local pola, so it is good only until this
        // function returns; whoever shows a dialog later installs another.
        UstawPokazywanieModalne([&](QDialog &okno) {
            // The cast to a reference throws std::bad_cast for a different dialog, so a wrong
            // window fails the test instead of being read as a list.
            auto &lista = dynamic_cast<TFrmBledyJB &>(okno);
            for (int i = 0; i < lista.lstPola->count(); ++i)
                pola << lista.lstPola->item(i)->text();
            return int(QDialog::Rejected);
        });
        SesjaListy sesja;
        // The second argument is the mode: 1 opens the list without its jump button, 0 with it.
        // The session here has no form lookup, which is enough because the list is closed as
        // rejected.
        InpBledyJB::PokazListeBledow(typ, 1, id, false, &sesja);
        return pola;
    }

    // Test bodies install lambdas that refer to their own locals, which are gone by now. Both
    // hooks are cleared before the base class tears down, so nothing can call them later.
    void TearDown() override
    {
        UstawPokazywanieModalne(nullptr);
        InpBledyJB::UstawPrzerwanieZatwierdzania({});
        WeryfikacjaTestowa::TearDown();
    }
};

// Checks both the answer and the row the cursor is left on, since a caller sees the result of the
// search through the cursor.
TEST_F(Lista, JumpFindsTheRowOfTheClassification)
{
    db::MemTable w;
    w.addField(QStringLiteral("DZIAL"), db::FieldType::String, 3);
    w.addField(QStringLiteral("ROZDZIAL"), db::FieldType::String, 5);
    w.addField(QStringLiteral("PAR"), db::FieldType::String, 3);
    w.addField(QStringLiteral("PAR4"), db::FieldType::String, 1);
    w.createTable();
    // Rows 1 and 2 differ only in PAR4, row 3 differs from them in the chapter, and row 4 in the
    // division. Each level of the classification thus decides at least one case.
    w.appendRecord({QStringLiteral("801"), QStringLiteral("80101"), QStringLiteral("401"), QStringLiteral("0")});
    w.appendRecord({QStringLiteral("801"), QStringLiteral("80101"), QStringLiteral("401"), QStringLiteral("7")});
    w.appendRecord({QStringLiteral("801"), QStringLiteral("80104"), QStringLiteral("421"), QStringLiteral("0")});
    w.appendRecord({QStringLiteral("852"), QStringLiteral("85201"), QStringLiteral("401"), QStringLiteral("0")});
    // An empty part of the classification matches any value: "801", "80104" with no PAR stops at
    // row 3. "4017" is compared as PAR "401" with PAR4 "7", giving row 2 for expenditure; without
    // wydatki the fourth character is ignored and row 1 already matches.
    struct Przypadek {
        BladWeryfikacji b;
        bool wydatki, znaleziony;
        int wiersz;
    } przypadki[] = {
        {blad("852", "", ""), true, true, 4},
        {blad("801", "80104", ""), true, true, 3},
        {blad("801", "80101", "4017"), true, true, 2},
        {blad("801", "80101", "401"), true, true, 1},   // three characters: any PAR4
        {blad("801", "80101", "4017"), false, true, 1},  // revenue: no PAR4
        {blad("801", "80101", "4019"), true, false, 1},
        {blad("900", "", ""), true, false, 1},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.b.DZIAL.toStdString() + " " + p.b.ROZDZIAL.toStdString() + " " + p.b.PAR.toStdString());
        // Starting from the last row shows that the search does not depend on where the cursor
        // stood. It also makes a miss visible: "4019" must leave the cursor on row 1, not on row 4
        // where it began.
        w.last();
        EXPECT_EQ(ListaBledow::SzukajPozycji(w, p.b, p.wydatki), p.znaleziony);
        EXPECT_EQ(w.recNo(), p.wiersz);
    }
}

TEST_F(Lista, PanelAndResultFollowTheTypeAndTheFinding)
{
    using ListaBledow::Panel;
    // Only "D" and "W" of these types get the panel with a jump. A type can still have the panel
    // without one, or no panel at all, so the three values are not interchangeable with a yes or
    // no.
    for (const auto &[typ, panel] : std::initializer_list<std::pair<const char *, Panel>>{
             {"D", Panel::ZeSkokiem}, {"W", Panel::ZeSkokiem}, {"RB31", Panel::BezSkoku}, {"RB34", Panel::BezSkoku},
             {"RB50", Panel::BezSkoku}, {"RBZZ", Panel::BezSkoku}, {"ZS", Panel::Ukryty}, {"F", Panel::Ukryty}})
        EXPECT_EQ(ListaBledow::PanelKlasyfikacji(QString::fromLatin1(typ)), panel) << typ;
    BladWeryfikacji b;
    // The result is hidden only for the operators "0" and "!". An empty operator still shows it,
    // so empty must not be treated like "0".
    for (const auto &[op, widoczny] : std::initializer_list<std::pair<const char *, bool>>{
             {"0", false}, {"!", false}, {"", true}, {"=", true}}) {
        b.OPERATOR = QString::fromLatin1(op);
        EXPECT_EQ(ListaBledow::WynikWidoczny(b), widoczny) << op;
    }
    // STATUS "1" bars the jump and "2" allows it. A finding stored with no STATUS can be jumped to
    // as well, as the list test below shows.
    b.STATUS = QStringLiteral("1");
    EXPECT_FALSE(ListaBledow::SkokDozwolony(b));
    b.STATUS = QStringLiteral("2");
    EXPECT_TRUE(ListaBledow::SkokDozwolony(b));
}

TEST_F(Lista, ShowsTheReportsFindingsAndStopsTheApprovalWhenAsked)
{
    naglowek(501, QStringLiteral("W"));
    wykonaj(QStringLiteral("INSERT INTO JBBLEDY (FORM, POLE, KOLEJN, IDSPRAW, POLEOPIS, OPERATOR, STATUS, DZIAL) "
                           "VALUES ('W', 'R4', 1, 501, 'R4', '<=', '1', '801')"));
    wykonaj(QStringLiteral("INSERT INTO JBBLEDY (FORM, POLE, KOLEJN, IDSPRAW, POLEOPIS, OPERATOR, DZIAL) "
                           "VALUES ('W', 'DZIAL', 1, 501, 'DZIAL', '!', '852')"));
    // This finding belongs to report 502. The list of 501 must count two findings, so a query that
    // forgot the report's identifier would show three and fail.
    wykonaj(QStringLiteral("INSERT INTO JBBLEDY (FORM, POLE, KOLEJN, IDSPRAW, POLEOPIS) VALUES ('W', 'X', 1, 502, 'X')"));
    int przerwania = 0;
    int skoki = 0;
    SesjaListy sesja;
    // Counts how often the list asks for a form and answers with an empty one. The count is the
    // evidence that no jump was tried.
    sesja.formularz = [&](const QString &) {
        ++skoki;
        return FormularzSkoku{};
    };
    // Approval is offered for interruption only when a callback is installed. Under approval both
    // Przerwij and Skok call it once, while a plain Rejected leaves it alone.
    struct Przypadek {
        int tryb;
        bool zatwierdzanie;
        int wynik;
        int przerwan, skokow;
    } przypadki[] = {
        {0, false, QDialog::Rejected, 0, 0},
        {0, true, TFrmBledyJB::Przerwij, 1, 0},
        {0, true, TFrmBledyJB::Skok, 1, 0},   // a report named by its identifier: no jump
        {1, false, QDialog::Rejected, 0, 0},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.wynik);
        przerwania = 0;
        skoki = 0;
        // Both branches are spelled out as std::function because a lambda and an empty value have
        // no common type for the conditional operator. The empty function means that no approval
        // is running, which hides the cancel button.
        InpBledyJB::UstawPrzerwanieZatwierdzania(p.zatwierdzanie ? std::function<void()>([&] { ++przerwania; })
                                                                 : std::function<void()>());
        UstawPokazywanieModalne([&](QDialog &okno) {
            auto &lista = dynamic_cast<TFrmBledyJB &>(okno);
            EXPECT_EQ(lista.Bledy().size(), 2);
            EXPECT_EQ(lista.lstPola->count(), 2);
            EXPECT_EQ(lista.windowTitle(), QStringLiteral("Lista błędów"));
            // isHidden tells whether the widget itself was hidden, whatever the state of its
            // window. isVisible would also depend on the dialog being on screen.
            EXPECT_EQ(lista.btnAnulujZatwierdzanie->isHidden(), !p.zatwierdzanie);
            EXPECT_EQ(lista.btnSkocz->isHidden(), p.tryb == 1);
            EXPECT_TRUE(lista.btnPodglad->isEnabled());
            // Ordered by POLE: "DZIAL" hides its result ("!"); "R4" has STATUS "1": no jump.
            EXPECT_TRUE(lista.btnSkocz->isEnabled());
            EXPECT_TRUE(lista.pnlWynik->isHidden());
            // Moves from "DZIAL" to "R4", whose operator is "<=", so the result panel appears
            // while the jump button goes grey. Both must follow the current finding and not just
            // the first one.
            lista.UstawBiezacy(1);
            EXPECT_FALSE(lista.btnSkocz->isEnabled());
            EXPECT_FALSE(lista.pnlWynik->isHidden());
            // Becomes the result of the dialog, as if the user had closed it with that button. No
            // button is clicked, so Skok is returned here even though the current finding does not
            // allow a jump.
            return p.wynik;
        });
        InpBledyJB::PokazListeBledow(QStringLiteral("W"), p.tryb, 501, false, &sesja);
        EXPECT_EQ(przerwania, p.przerwan);
        EXPECT_EQ(skoki, p.skokow);
    }
}

// A finding stored with the field as its table names it (by an older version,
// or come with a unit's report) is listed as the form names the field.
TEST_F(Lista, AFindingStoredWithTheTablesFieldIsListedAsTheFormNamesIt)
{
    naglowek(503, QStringLiteral("FJ"));
    // POLEOPIS holds the bare column name too, so the titles expected below cannot come from the
    // stored row; they have to be looked up for the form. CURR comes before PREV both by POLE and
    // by KOLEJN.
    wykonaj(QStringLiteral("INSERT INTO JBBLEDY (FORM, POLE, KOLEJN, IDSPRAW, POLEOPIS) VALUES ('FJ', 'CURR', 1, 503, 'CURR')"));
    wykonaj(QStringLiteral("INSERT INTO JBBLEDY (FORM, POLE, KOLEJN, IDSPRAW, POLEOPIS) VALUES ('FJ', 'PREV', 2, 503, 'PREV')"));
    EXPECT_EQ(polaListy(QStringLiteral("FJ"), 503), (QStringList{QStringLiteral("Stan na koniec roku bieżącego"), QStringLiteral("Stan na koniec roku poprzedniego")}));
}

// Findings of the same field without a classification (the balance sheet's
// checks of its positions) are told apart by the expression each checked,
// which names the row; a field met once, or with its classification, is
// listed as before.
TEST_F(Lista, FindingsOfOneFieldWithoutClassificationNameTheirRows)
{
    naglowek(504, QStringLiteral("BILJ"));
    const char *koniec = "Stan na koniec roku", *poczatek = "Stan na początek roku";
    // The first element names the tuple type, which the braced ones then take over. All six rows
    // share POLE "SKON", yet row 4 is listed without its expression because its title occurs once.
    // So the comparison goes by the title shown, not by POLE. Row 5 has no expression to add and
    // stays bare, and row 6 shows its division 801 instead of "X=Y".
    for (const auto &[kolejn, opis, wyrazenie, dzial] :
         {std::tuple{1, koniec, "A.I.=II.", ""}, {2, koniec, "A.II.1.1=3.a)", ""}, {3, koniec, "A.II.1.2=3.b)", ""},
          {4, poczatek, "A.I.=I.", ""}, {5, koniec, "", ""}, {6, koniec, "X=Y", "801"}})
        wykonaj(QStringLiteral("INSERT INTO JBBLEDY (FORM, POLE, KOLEJN, IDSPRAW, POLEOPIS, ALGORYTM, DZIAL) "
                               "VALUES ('BILJ', 'SKON', ?, 504, ?, ?, ?)"),
                {kolejn, QString::fromUtf8(opis),
                 *wyrazenie ? QVariant(QString::fromLatin1(wyrazenie)) : QVariant(),
                 *dzial ? QVariant(QString::fromLatin1(dzial)) : QVariant()});
    QStringList pola = polaListy(QStringLiteral("BILJ"), 504);
    // Sorted so that the test checks the texts alone and not the order of the list.
    pola.sort();
    EXPECT_EQ(pola, (QStringList{QStringLiteral("Stan na koniec roku"), QStringLiteral("Stan na koniec roku (801)"),
                                 QStringLiteral("Stan na koniec roku (A.I.=II.)"), QStringLiteral("Stan na koniec roku (A.II.1.1=3.a))"),
                                 QStringLiteral("Stan na koniec roku (A.II.1.2=3.b))"), QStringLiteral("Stan na początek roku")}));
}

TEST_F(Lista, PreviewPrintsTheFindingsUnderTheTitleOfWhereTheListWasOpened)
{
    // The report of the fourth quarter, a correction; the session stands on the third quarter.
    naglowek(501, QStringLiteral("W"));
    naglowek(502, QStringLiteral("W"));
    // The version feeds the footer: 2 prints "Korekta Nr 2" after the stamp, while 0 prints the
    // stamp alone.
    wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET STAMP = '2020-01-15 10:30', WERSJA = 2 WHERE IDSPRAW = 501"));
    wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET STAMP = '2020-01-16 08:00', WERSJA = 0 WHERE IDSPRAW = 502"));
    // The unit's name is stored for the third quarter, the session's period, while the first and
    // third titles below name the report's fourth quarter.
    wykonaj(QStringLiteral("INSERT INTO JSTOBS (ROK, OKRES, OKRES2, ID_JST, NAZWA) VALUES ('19', '3', 0, ?, 'Gmina Testowa')"),
            {kJst});
    wykonaj(QStringLiteral("INSERT INTO JBBLEDY (FORM, POLE, KOLEJN, IDSPRAW, POLEOPIS, OPIS, OPERATOR, STATUS, DZIAL, ROZNICA) "
                           "VALUES ('W', 'R4', 1, 501, 'R4', 'Wykonanie ponad plan', '<=', '1', '801', 1234.5)"));
    wykonaj(QStringLiteral("INSERT INTO JBBLEDY (FORM, POLE, KOLEJN, IDSPRAW, POLEOPIS, OPIS, OPERATOR, DZIAL) "
                           "VALUES ('W', 'DZIAL', 2, 501, 'DZIAL', 'Nieznany dział', '!', '852')"));
    UstawOkresSesji(QDate(2019, 9, 30));
    // Changed on a copy and set back whole. It is read after the period has been set, so the other
    // session values are carried over unchanged.
    TStanSesji stan = StanSesji();
    stan.ID_JST = kJst;
    UstawStanSesji(stan);
    // The list reaches the report's title and the preview through these registered services.
    // Without the second, the click on btnPodglad would not lead to the printing module used here.
    uslugi().daj<UslugiListyBledow>().NazwaSprawozdania = [](const QString &typ) {
        return typ == QLatin1String("W") ? QStringLiteral("Rb-28S sprawozdanie z wydatków") : typ;
    };
    uslugi().daj<UslugiListyBledow>().PodgladBledow = dmDrukJB::PodgladBledow;
    SzablonyWydrukow::UstawFoldery({testing_support::sourceDir() + QStringLiteral("/szablony")});
    // Asserted, not just expected: the cases below need the print module. It is released again at
    // the end of the test.
    ASSERT_TRUE(dmDrukJB::DtmDrukJBUtworz(&baza()));

    // biezacy is the index in the list ordered by POLE, so 0 is "DZIAL" and 1 is "R4". With
    // zZestawienia the title takes the session's third quarter, and "wersja 1" comes from STATUS
    // "1" of "R4". The value -1 stands for a list with nothing to select.
    struct Przypadek {
        int idSpraw;
        bool zZestawienia;
        int biezacy;
        const char *tytul, *stopka, *bledy;
    } przypadki[] = {
        {501, false, 0, "Rb-28S sprawozdanie z wydatków za 4 kwartał 2019 roku.\nRaport błędów dla JST Gmina Testowa",
         "2020-01-15 10:30 Korekta Nr 2", "Nieznany dział"},
        // The current finding's status joins the title; the summary names the unit and its own period.
        {501, true, 1, "Rb-28S sprawozdanie z wydatków za 3 kwartał 2019 roku, wersja 1.\nRaport błędów dla JB Szkoła Podstawowa nr 1",
         "2020-01-15 10:30 Korekta Nr 2", "Wykonanie ponad plan"},
        // No findings: the title and the empty report.
        {502, false, -1, "Rb-28S sprawozdanie z wydatków za 4 kwartał 2019 roku.\nRaport błędów dla JST Gmina Testowa",
         "2020-01-16 08:00", "Nie stwierdzono błędów."},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.tytul);
        QStringList teksty;
        int podglady = 0;
        // One handler serves two windows. The list comes first; clicking btnPodglad opens the
        // preview, which enters this handler again before click() returns. The pointer cast tells
        // them apart, as it gives null for the list.
        UstawPokazywanieModalne([&](QDialog &okno) {
            if (auto *podglad = dynamic_cast<TPodgladForm *>(&okno)) {
                ++podglady;
                // The texts are copied out while the preview is still open, because the dialog and
                // its printout need not exist once the list has closed.
                teksty = podglad->wydruk().teksty();
                return int(QDialog::Accepted);
            }
            auto &lista = dynamic_cast<TFrmBledyJB &>(okno);
            // Holds for report 502 too: a list without findings can still be previewed and prints
            // its empty report.
            EXPECT_TRUE(lista.btnPodglad->isEnabled());
            if (p.biezacy >= 0)
                lista.UstawBiezacy(p.biezacy);
            lista.btnPodglad->click();
            return int(QDialog::Rejected);
        });
        InpBledyJB::PokazListeBledow(QStringLiteral("W"), p.zZestawienia ? 1 : 0, p.idSpraw, p.zZestawienia);
        // Guards the checks below: with no preview opened teksty would be empty, and with two it
        // would hold only the last one.
        EXPECT_EQ(podglady, 1);
        for (const char *t : {p.tytul, p.stopka, p.bledy})
            EXPECT_TRUE(teksty.contains(QString::fromUtf8(t))) << t << "\n" << teksty.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(teksty.contains(QStringLiteral("Korekta Nr 0")));
    }
    dmDrukJB::DtmDrukJBZwolnij();
    SzablonyWydrukow::UstawFoldery({});
}

TEST_F(Lista, ExtraFunctionsOfTheJstTypeInForce)
{
    // Clears the table of rules so that the rows added below are the only ones it contributes.
    wykonaj(QStringLiteral("DELETE FROM JBS_BLEDY"));
    // The table name is put into the text because SQL cannot bind one as a parameter; the values
    // themselves are bound. The start date is the same for every row, so only the type letters and
    // the end date decide.
    auto funkcja = [&](const char *tabela, const char *nazwa, const char *spr, const char *kon, const char *opis) {
        wykonaj(QStringLiteral("INSERT INTO %1 (TYPSPR, POLE, KOLEJN, FUNKCJA, POLEOPIS, TRESC, SPRAWOZDAN, DPOCZ, DKON) "
                               "VALUES ('ZZZZ', 'X', 1, ?, ?, ?, ?, ?, ?)")
                    .arg(QString::fromLatin1(tabela)),
                {QString::fromLatin1(nazwa), QString::fromLatin1(opis), QString::fromLatin1(opis), QString::fromLatin1(spr),
                 QDate(2001, 1, 1), QDate::fromString(QString::fromLatin1(kon), Qt::ISODate)});
    };
    // Asked for type "G" on 2019-12-31, the letters "GMPW" and "GM" match and "P" does not.
    // F_STARA ended on 2019-12-30, one day too early. The two that remain come from different
    // tables and must be merged into one list.
    funkcja("JBS_BLEDY", "F_B", "GMPW", "2080-12-31", "B");
    funkcja("JBS_BLEDYPL", "F_A", "GM", "2080-12-31", "A");
    funkcja("JBS_BLEDY", "F_POWIAT", "P", "2080-12-31", "C");
    funkcja("JBS_BLEDY", "F_STARA", "GMPW", "2019-12-30", "D");
    const auto lista = FunSpec::FunkcjeDodatkowe(baza(), QStringLiteral("G"), QDate(2019, 12, 31));
    QStringList nazwy;
    for (const auto &f : lista)
        nazwy << f.FUNKCJA.trimmed();
    // On a server the order is left open and only the set of names is compared. Otherwise the
    // order itself is checked: F_A comes first although it was added second.
    if (serwer())
        nazwy.sort();
    EXPECT_EQ(nazwy, QStringList({QStringLiteral("F_A"), QStringLiteral("F_B")}));
    // No row carries the letter "Z", so the result is an empty list and not an error.
    EXPECT_TRUE(FunSpec::FunkcjeDodatkowe(baza(), QStringLiteral("Z"), QDate(2019, 12, 31)).isEmpty());
}

TEST_F(Lista, RecountAddsTheCountsOfTheReportsFoundAndTheMissingOnes)
{
    EXPECT_EQ(LicznikiPrzeliczenia().Komunikat(),
              QStringLiteral("Nie przeliczono żadnego sprawozdania.\r\nBrak 0 sprawozdań zaznaczonych typów."));
    // Adds a row of current reports. Version -1 with identifier 0 marks a report that is expected
    // but absent, which the recount counts as missing.
    auto aktualne = [&](const char *typ, int podtyp, int wersja, int id) {
        wykonaj(QStringLiteral("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
                               "VALUES (?, ?, '19', '4', 0, ?, ?, ?, ?, 0)"),
                {kJb, kJst, QString::fromLatin1(typ), podtyp, wersja, id});
    };
    naglowek(501, QStringLiteral("W"));
    aktualne("W", 0, 0, 501);
    aktualne("W", 1, -1, 0);
    aktualne("D", 0, -1, 0);
    regula({.TYPSPR = QStringLiteral("W"), .FUNKCJA = QStringLiteral("W_B")});
    regula({.TYPSPR = QStringLiteral("W"), .POLE = QStringLiteral("R2"), .FUNKCJA = QStringLiteral("W_K"), .TYP = QStringLiteral("K")});
    // W_B reports two failed comparisons and W_K one. Their rules differ in TYP, and "K" sends its
    // finding to the critical count: 2 errors and 1 critical.
    const QString plik = skrypty(QStringLiteral("function W_B() { zglos(1, '=', 2); zglos(2, '=', 3); }\n"
                                                "function W_K() { zglos(1, '=', 2); }"));
    PrzeliczanieBledow p(baza(), *modul, OkresSprawozdawczy(Rok(QStringLiteral("19")), KodOkresu(QStringLiteral("4"))), kJb, kJst,
                         QStringLiteral("G"), plik);
    // The same counters go through every call and are only added to. "D" brings the missing
    // reports to 1, and "W" then adds one recounted report and a second missing one, giving 2.
    LicznikiPrzeliczenia l;
    p.PrzeliczBledyTypu(QStringLiteral("D"), l);
    EXPECT_EQ(l.Komunikat(), QStringLiteral("Nie przeliczono żadnego sprawozdania.\r\nBrak 1 sprawozdań zaznaczonych typów."));
    p.PrzeliczBledyTypu(QStringLiteral("W"), l);
    p.PrzeliczBledyTypu(QStringLiteral("RB30"), l);   // no current-reports row: nothing
    EXPECT_EQ(l.Komunikat(), QStringLiteral("Przeliczono 1 sprawozdań i wykryto: \r\n2 błędów, \r\n1 błędów krytycznych\r\n0 "
                                            "ostrzeżeń.\r\nBrak 2 sprawozdań zaznaczonych typów."));
    EXPECT_EQ(bledy(501).size(), 3);

    // A verification that fails stops the recount with its reason; the counts so far stay.
    skrypty(QStringLiteral("}"));
    // The script file now holds a lone brace, which does not parse. A separate module is used so
    // that the second recount does not start from what the first one had loaded.
    TDataModule1JB inny;
    PrzeliczanieBledow p2(baza(), inny, OkresSprawozdawczy(Rok(QStringLiteral("19")), KodOkresu(QStringLiteral("4"))), kJb, kJst,
                          QStringLiteral("G"), plik);
    EXPECT_THROW(p2.PrzeliczBledyTypu(QStringLiteral("W"), l), EAbstractError);
    EXPECT_EQ(l.przeliczone, 1);
    // The three findings saved earlier are still there, so a failed verification must not have
    // removed them before giving up.
    EXPECT_EQ(bledy(501).size(), 3);
}

// The recount binds the saved rows the type's rules read: the liabilities'
// rows and their annex, each under its source; the debt-by-title
// liabilities' own part joined with their financial part, read by both
// sources as the form's verification reads them.
TEST_F(Lista, RecountBindsTheSavedRowsEverySourceOfTheTypeReads)
{
    // Each function returns left#right#operator#source. For "Z" that is "7#5#=#1": 7 = 5 fails, so
    // there is one finding, and the last part is the row count of Z2KP. For "PRBZ" it is
    // "7#5#=#5", where F1 is read once through PRBZ and once through PRBZF, so both must see the
    // joined row.
    struct Przypadek {
        const char *typ;
        int id;
        const char *wiersze[2];
        const char *funkcja;
        double lewa, prawa;
        const char *zrodlo;
    } przypadki[] = {
        {"Z", 601, {"INSERT INTO JBZ2 (IDSPRAW, ROK, KWARTAL, E) VALUES (601, '19', '4', 7)",
                    "INSERT INTO JBZ2KP (IDSPRAW, ROK, KWARTAL, KPB) VALUES (601, '19', '4', 5)"},
         "function Z_R() { return Z2.pole('E') + '#' + Z2KP.pole('KPB') + '#=#' + Z2KP.RecordCount(); }", 7, 5, "1"},
        {"PRBZ", 602, {"INSERT INTO JBPRBZE (IDSPRAW, ROK, KWARTAL, E) VALUES (602, '2019', '4', 7)",
                       "INSERT INTO JBPRBZF (IDSPRAW, ROK, KWARTAL, F1) VALUES (602, '2019', '4', 5)"},
         "function PRBZ_R() { return PRBZ.pole('E') + '#' + PRBZ.pole('F1') + '#=#' + PRBZF.pole('F1'); }", 7, 5, "5"},
    };
    for (const Przypadek &p : przypadki) {
        const QString typ = QString::fromLatin1(p.typ);
        SCOPED_TRACE(p.typ);
        // Leaves only this case's rule in the table, which keeps the expected count at exactly one
        // finding.
        wykonaj(QStringLiteral("DELETE FROM JBS_BLEDY"));
        naglowek(p.id, typ);
        wykonaj(QStringLiteral("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
                               "VALUES (?, ?, '19', '4', 0, ?, 1, 0, ?, 0)"),
                {kJb, kJst, typ, p.id});
        for (const char *w : p.wiersze)
            wykonaj(QString::fromLatin1(w));
        // The rule's function name is built from the type and must match the name in the case's
        // script, for example "Z_R".
        regula({.TYPSPR = typ, .FUNKCJA = typ + QStringLiteral("_R")});
        const QString plik = skrypty(QString::fromLatin1(p.funkcja));
        TDataModule1JB m;
        PrzeliczanieBledow przeliczanie(baza(), m, OkresSprawozdawczy(Rok(QStringLiteral("19")), KodOkresu(QStringLiteral("4"))),
                                        kJb, kJst, QStringLiteral("G"), plik);
        LicznikiPrzeliczenia l;
        przeliczanie.PrzeliczBledyTypu(typ, l);
        EXPECT_EQ(l.przeliczone, 1);
        EXPECT_EQ(l.bledy, 1);
        const auto b = bledy(p.id);
        // Stops here when the count is wrong, because the lines below read the first row.
        ASSERT_EQ(b.size(), 1);
        EXPECT_DOUBLE_EQ(b[0].value(1).toDouble(), p.lewa);
        EXPECT_DOUBLE_EQ(b[0].value(2).toDouble(), p.prawa);
        EXPECT_EQ(b[0].value(5).toString().trimmed(), QString::fromLatin1(p.zrodlo));
    }
}

TEST_F(Lista, JumpGoesToTheFindingCurrentWhenTheListClosed)
{
    naglowek(501, QStringLiteral("W"));
    wykonaj(QStringLiteral("INSERT INTO JBBLEDY (FORM, POLE, KOLEJN, IDSPRAW, POLEOPIS, DZIAL, ROZDZIAL, PAR) "
                           "VALUES ('W', 'R4', 1, 501, 'R4', '801', '80101', '4217')"));
    wykonaj(QStringLiteral("INSERT INTO JBBLEDY (FORM, POLE, KOLEJN, IDSPRAW, POLEOPIS, DZIAL) VALUES ('W', 'DZIAL', 1, 501, 'DZIAL', '900')"));
    // Both rows have PAR "421" and differ in PAR4, so "4217" has to reach row 2; stopping at the
    // first "421" would be wrong.
    db::MemTable w;
    w.addField(QStringLiteral("DZIAL"), db::FieldType::String, 3);
    w.addField(QStringLiteral("ROZDZIAL"), db::FieldType::String, 5);
    w.addField(QStringLiteral("PAR"), db::FieldType::String, 3);
    w.addField(QStringLiteral("PAR4"), db::FieldType::String, 1);
    w.createTable();
    w.appendRecord({QStringLiteral("801"), QStringLiteral("80101"), QStringLiteral("421"), QStringLiteral("0")});
    w.appendRecord({QStringLiteral("801"), QStringLiteral("80101"), QStringLiteral("421"), QStringLiteral("7")});
    QStringList kolumny;
    SesjaListy sesja;
    sesja.formularz = [&](const QString &typ) {
        if (typ != QLatin1String("W"))
            return FormularzSkoku{};
        // The form hands out its rows through a function and takes the column to select through
        // another. The cast makes the lambda return the base class pointer; w stays owned by the
        // test and must outlive the session's use of it.
        return FormularzSkoku{.Wiersze = [&w] { return static_cast<db::DataSet *>(&w); },
                              .UstawKolumne = [&kolumny](const QString &pole) { kolumny << pole; }};
    };

    // Ordered by POLE, index 1 is "R4" and index 0 is "DZIAL". Division 900 is in no row, so that
    // jump fails, leaves the cursor on row 1 and selects no column.
    for (const auto &[biezacy, znaleziony, wiersz] : std::initializer_list<std::tuple<int, bool, int>>{{1, true, 2}, {0, false, 1}}) {
        SCOPED_TRACE(biezacy);
        // The copy gives the lambda an ordinary variable, since capturing a structured binding
        // directly is not allowed before C++20.
        UstawPokazywanieModalne([&, b = biezacy](QDialog &okno) {
            dynamic_cast<TFrmBledyJB &>(okno).UstawBiezacy(b);
            return int(QDialog::Rejected);
        });
        // The list is opened without a session and closed as rejected, yet the finding that was
        // current is remembered. SkoczDoPozycji then works from it, so the list has to be shown
        // first.
        InpBledyJB::PokazListeBledow(QStringLiteral("W"), 0, 501, false);
        kolumny.clear();
        EXPECT_EQ(InpBledyJB::SkoczDoPozycji(QStringLiteral("W"), &sesja), znaleziony);
        EXPECT_EQ(w.recNo(), wiersz);
        EXPECT_EQ(kolumny, znaleziony ? QStringList({QStringLiteral("R4")}) : QStringList());
    }
    // No form open: nothing to jump in; no session: nowhere to ask.
    EXPECT_FALSE(InpBledyJB::SkoczDoPozycji(QStringLiteral("D"), &sesja));
    EXPECT_FALSE(InpBledyJB::SkoczDoPozycji(QStringLiteral("W"), nullptr));
}
