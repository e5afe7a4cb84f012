// The balance-sheet verification summary: which statements the pass verifies
// (delivered, current, with some amount, not of group units), which the list
// shows per tab (missing ones and those with findings, by the counts in their
// headers), stopping, the window's answers on empty and missing rows, and the
// printout of a tab's findings (as a PDF read back with pdftotext).
#include "../BazaTestowa.h"
#include "core/ui/PokazModalnie.h"
#include "platform/print/RysowanieWydruku.h"
#include "reports/framework/bilans/WeryfikacjaBilansowZestaw.h"
#include "reports/framework/bilans/WeryfikacjaBilansowZestawDM.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/TPodgladForm.h"
#include "platform/db/Field.h"
#include "support/TestDb.h"

#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// Runs the verification module and its window on the database of the BazaTestowa fixture. A test
// puts in statement headers, marks them current or not, and adds amount or finding rows. It then
// takes a module from modul() and either runs ProcesWeryfikacji with a verifier that only notes
// IDs, or opens the list with OtworzWynik and narrows it by type. The window works on that same
// module, so its tabs move the module's filter and the tests read both sides. Rows added after
// OtworzWynik call for opening it again, as the window test does.
class WeryfikacjaBilansow : public BazaTestowa {
protected:
    // A statement's header of the fixture's period; current unless told.
    // Returns its IDSPRAW.
    int sprawozdanie(int idJb, const QString &typ, int wersja, int countB = 0, int countI = 0, int countO = 0,
                     bool aktualne = true)
    {
        // Incremented before use, so the first statement gets 5001. googletest makes a new fixture
        // object for each test, so the numbers start over there.
        const int id = ++m_ostatnieId;
        // Year '19' and quarter '4' are the period modul() asks for. The three counts go into the
        // header as given; no finding rows are written to back them.
        wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, CZAST, WERSJA, "
                               "COUNTB, COUNTI, COUNTO) VALUES (?, ?, ?, '19', '4', 0, ?, 0, 0, ?, ?, ?, ?)"),
                {id, idJb, kJst, typ, wersja, countB, countI, countO});
        // Being current is a separate row in JBSPRAWAKT that points at the header's IDSPRAW.
        // Without it the header stays in JBSPRAWOZD, which is how the tests make a superseded
        // statement.
        if (aktualne)
            wykonaj(QStringLiteral("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, CZAST, WERSJA, IDSPRAW) "
                                   "VALUES (?, ?, '19', '4', 0, ?, 0, 0, ?, ?)"),
                    {idJb, kJst, typ, wersja, id});
        return id;
    }
    // A row of a profit and loss statement with its closing amount.
    void wierszZS(int idSpraw, double curr)
    {
        // The unit is fixed to kJb, so tests put in the rows of other units themselves. PREV is 0,
        // which leaves CURR as the only amount that can count.
        wykonaj(QStringLiteral("INSERT INTO JBZS (IDSPRAW, ID_JST, ID_JB, ROK, KWARTAL, PREV, CURR) VALUES (?, ?, ?, '19', '4', 0, ?)"),
                {idSpraw, kJst, kJb, curr});
    }

    TdmWeryfikacjaBilansowZestaw modul()
    {
        // Each call gives a new module on the same database, for the period that sprawozdanie()
        // writes.
        return TdmWeryfikacjaBilansowZestaw(baza(), OkresSprawozdawczy(Rok{QStringLiteral("19")}, KodOkresu{QStringLiteral("4")}),
                                            kJst, QStringLiteral("definicjaJB.pas"));
    }

    // The verifier of the tests: notes the statements and answers as told.
    TdmWeryfikacjaBilansowZestaw::Weryfikator notujacy(QList<int> &sprawdzone, QString blad = {})
    {
        // The list is captured by reference and must outlive the verifier; the error text is
        // copied. An empty text means success, any other text is handed out through b together
        // with false.
        return [&sprawdzone, blad](const SprawozdanieDoWeryfikacji &s, QString &b) {
            sprawdzone << s.IDSPRAW;
            b = blad;
            return blad.isEmpty();
        };
    }

    // "ID_JB TYPSPR STAN B/I/O" of the visible rows.
    static QStringList lista(db::DataSet &w)
    {
        QStringList out;
        // Walks the data set itself, so the cursor is left past the last row. A test that reads a
        // field afterwards has to call first() again.
        for (w.first(); !w.eof(); w.next())
            out << QStringLiteral("%1 %2 %3 %4/%5/%6")
                       .arg(w.fieldByName(QStringLiteral("ID_JB")).asInteger())
                       .arg(w.fieldByName(QStringLiteral("TYPSPR")).asString().trimmed(),
                            w.fieldByName(QStringLiteral("STAN")).asString())
                       .arg(w.fieldByName(QStringLiteral("COUNTB")).asInteger())
                       .arg(w.fieldByName(QStringLiteral("COUNTI")).asInteger())
                       .arg(w.fieldByName(QStringLiteral("COUNTO")).asInteger());
        return out;
    }

    QStringList komunikaty()
    {
        QStringList out;
        // Gathers every message since the dialogs were last cleared, oldest first, so a test can
        // check the order and also that nothing else was said.
        for (const ui::MessageRequest &m : dialogs->messages())
            out << m.text;
        return out;
    }

private:
    int m_ostatnieId = 5000;
};

// Seven statements go in and each of the six others lacks one condition, so a broken condition
// shows up as an extra ID in the noted list.
TEST_F(WeryfikacjaBilansow, ThePassVerifiesOnlyDeliveredCurrentStatementsWithAmountsOfNonGroupUnits)
{
    dodajJednostke(200, QStringLiteral("G"), QStringLiteral("G"));   // a unit group
    const int zDanymi = sprawozdanie(kJb, QStringLiteral("ZS"), 0);
    wierszZS(zDanymi, 12.5);
    // The header claims three findings, yet the statement is not verified: old finding counts do
    // not stand in for amounts.
    sprawozdanie(kJb, QStringLiteral("FJ"), 0, 3);   // no rows at all
    const int grosze = sprawozdanie(kJb, QStringLiteral("BILJ"), 1);
    // A row exists, but 0.004 is 0.00 to the cent and the other amount is NULL, so the statement
    // counts as having none.
    wykonaj(QStringLiteral("INSERT INTO JBBILJ (IDSPRAW, SPOCZ, SKON) VALUES (?, 0.004, NULL)"), {grosze});   // below a cent
    // Delivered and with an amount of 1: only the missing JBSPRAWAKT row keeps it out.
    const int stara = sprawozdanie(kJb, QStringLiteral("ZS"), 1, 0, 0, 0, false);
    wierszZS(stara, 1);
    // Not one of the three types BILJ, ZS and FJ, so it adds nothing to the progress maximum
    // either.
    sprawozdanie(kJb, QStringLiteral("RB27"), 0);
    dodajJednostke(300);
    sprawozdanie(300, QStringLiteral("ZS"), -1);   // never delivered
    // Delivered, current and with an amount of 5, so the unit's type G is the only reason to leave
    // it out.
    const int grupy = sprawozdanie(200, QStringLiteral("ZS"), 0);
    wykonaj(QStringLiteral("INSERT INTO JBZS (IDSPRAW, ID_JST, ID_JB, ROK, KWARTAL, CURR) VALUES (?, ?, 200, '19', '4', 5)"), {grupy});

    auto m = modul();
    QList<int> sprawdzone;
    // Starts at -1 so that a maximum that was never set cannot be taken for a real one.
    int kroki = 0, maks = -1;
    PostepWeryfikacji p;
    p.ustawMax = [&maks](int n) { maks = n; };
    // Returning true lets the pass go on; false would end it.
    p.krok = [&kroki] {
        ++kroki;
        return true;
    };
    EXPECT_TRUE(m.ProcesWeryfikacji(p, notujacy(sprawdzone)));
    EXPECT_EQ(sprawdzone, QList<int>({zDanymi}));
    // Every delivered current statement of the three types is gone through.
    EXPECT_EQ(maks, 3);
    // The statements without amounts, FJ and BILJ, take a step too, so the progress reaches its
    // maximum although only one statement was verified.
    EXPECT_EQ(kroki, 3);
}

// A statement is listed when its version is -1 or when one of its three counts is above zero,
// provided it is current and its unit is not a group.
TEST_F(WeryfikacjaBilansow, TheListShowsMissingStatementsAndThoseWithFindingsPerType)
{
    dodajJednostke(200, QStringLiteral("G"), QStringLiteral("G"));
    dodajJednostke(300);
    sprawozdanie(kJb, QStringLiteral("BILJ"), -1);
    sprawozdanie(kJb, QStringLiteral("ZS"), 0);              // clean: not listed
    sprawozdanie(kJb, QStringLiteral("FJ"), 2, 0, 0, 4);
    sprawozdanie(300, QStringLiteral("BILJ"), 0, 1, 2, 0);
    // Closes every statement unit 300 has at this point, which is only the BILJ one, and so turns
    // its state into "Zatwierdzone". The date is bound as a date on the server and as ISO text
    // otherwise.
    wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET DATAZAK = ? WHERE ID_JB = 300"),
            {serwer() ? QVariant(QDate(2020, 2, 1)) : QVariant(QStringLiteral("2020-02-01"))});
    // It has a finding, so only its not being current keeps it off the ZS tab.
    sprawozdanie(300, QStringLiteral("ZS"), 0, 0, 1, 0, false);   // not current
    sprawozdanie(200, QStringLiteral("BILJ"), -1);           // a group's
    auto m = modul();
    ASSERT_TRUE(m.OtworzWynik());
    const struct {
        const char *typ;
        QStringList wiersze;
    } przypadki[] = {
        {"BILJ", {"100 BILJ Brak 0/0/0", "300 BILJ Zatwierdzone 1/2/0"}},
        {"ZS", {}},
        {"FJ", {"100 FJ Otwarte 0/0/4"}},
    };
    // The list is opened once; changing the filter alone must bring up the rows of each type.
    for (const auto &p : przypadki) {
        ASSERT_TRUE(m.UstawFiltr(QString::fromLatin1(p.typ)));
        EXPECT_EQ(lista(m.Wynik()), p.wiersze) << p.typ;
    }
    // lista() left the cursor at the end. The filter is still FJ, so the first row is the
    // statement of kJb.
    m.Wynik().first();
    EXPECT_EQ(m.Wynik().fieldByName(QStringLiteral("REGONpelny")).asString(), QStringLiteral("12345678900001"));
}

TEST_F(WeryfikacjaBilansow, StoppingOrAFailedVerificationEndsThePass)
{
    for (int jb : {300, 400})
        dodajJednostke(jb);
    QList<int> ids;
    for (int jb : {kJb, 300, 400}) {
        ids << sprawozdanie(jb, QStringLiteral("ZS"), 0);
        // Every unit gets an amount, so all three statements qualify and a pass that failed to
        // stop would note three IDs.
        wykonaj(QStringLiteral("INSERT INTO JBZS (IDSPRAW, ID_JST, ID_JB, CURR) VALUES (?, ?, ?, 1)"), {ids.last(), kJst, jb});
    }
    auto m = modul();
    {
        // Stopped before the first statement.
        QList<int> sprawdzone;
        PostepWeryfikacji p;
        // Asked before any verification, hence the empty list.
        p.przerwano = [] { return true; };
        EXPECT_FALSE(m.ProcesWeryfikacji(p, notujacy(sprawdzone)));
        EXPECT_TRUE(sprawdzone.isEmpty());
    }
    {
        // Stopped at the first step.
        QList<int> sprawdzone;
        PostepWeryfikacji p;
        // The step is reported after the statement has been verified, so one ID is already noted
        // when the false ends the pass.
        p.krok = [] { return false; };
        EXPECT_FALSE(m.ProcesWeryfikacji(p, notujacy(sprawdzone)));
        EXPECT_EQ(sprawdzone.size(), 1);
    }
    {
        QList<int> sprawdzone;
        // No callback is set here: the pass has to work without progress reporting. The verifier
        // fails on the first statement and the other two are not tried.
        EXPECT_FALSE(m.ProcesWeryfikacji({}, notujacy(sprawdzone, QStringLiteral("brak skryptu"))));
        EXPECT_EQ(sprawdzone.size(), 1);
        // The messages of the whole test are counted, so this also shows that the two stopped
        // passes above ended without a message.
        ASSERT_EQ(dialogs->messages().size(), 1);
        EXPECT_TRUE(komunikaty().first().startsWith(QStringLiteral("Błąd procedury weryfikacji błędów sprawozdań bilansowych.")))
            << komunikaty().first().toStdString();
    }
}

TEST_F(WeryfikacjaBilansow, TheStateOfAStatement)
{
    // Version -1 gives "Brak" whatever the date. For delivered statements 1 January 1999 still
    // counts as no closing date, just like an empty one, and the day after it is the first that
    // closes.
    const struct {
        int wersja;
        QDate dataZak;
        const char *stan;
    } przypadki[] = {
        {-1, QDate(2020, 1, 1), "Brak"},
        {0, QDate(), "Otwarte"},
        {0, QDate(1999, 1, 1), "Otwarte"},
        {1, QDate(1999, 1, 2), "Zatwierdzone"},
    };
    for (const auto &p : przypadki)
        EXPECT_EQ(TdmWeryfikacjaBilansowZestaw::Stan(p.wersja, p.dataZak), QString::fromLatin1(p.stan)) << p.wersja;
}

TEST_F(WeryfikacjaBilansow, TheWindowAnswersForAnEmptyListAndForAMissingStatement)
{
    auto m = modul();
    ASSERT_TRUE(m.OtworzWynik());
    {
        // This window lives only in the inner block, so it is gone before rows are added and the
        // list is opened again.
        TfmWeryfikacjaBilansowZestaw okno(m, QStringLiteral("2019"), QStringLiteral("IV kwartał"));
        EXPECT_EQ(okno.PrzyciskListyBledow()->text(), QStringLiteral("Lista błędów w\nwybranym sprawozdaniu"));
        okno.ListaBledow();
    }
    sprawozdanie(kJb, QStringLiteral("BILJ"), 0, 1);
    sprawozdanie(kJb, QStringLiteral("ZS"), -1);
    // Opened again to bring in the two statements just added.
    ASSERT_TRUE(m.OtworzWynik());
    TfmWeryfikacjaBilansowZestaw okno(m, QStringLiteral("2019"), QStringLiteral("IV kwartał"));
    // Tab 1 stands for ZS, where the only row is a missing statement: there are no findings to
    // show, and the window says so.
    okno.UstawZakladke(1);
    EXPECT_EQ(m.Filtr(), QStringLiteral("ZS"));
    okno.ListaBledow();
    // Tab 2 is FJ and has no rows, so the answer is the one for an empty list.
    okno.UstawZakladke(2);
    okno.ListaBledow();
    // The first text comes from the earlier window; the dialogs are not cleared in between.
    EXPECT_EQ(komunikaty(), QStringList({QStringLiteral("Brak sprawozdań brakujących lub z błędami."),
                                         QStringLiteral("Lista błędów w wybranym sprawozdaniu - brak sprawozdania."),
                                         QStringLiteral("Brak sprawozdań brakujących lub z błędami.")}));
    // Going back to the first tab must bring its row back, with the count of 1 that was stored in
    // the header.
    okno.UstawZakladke(0);
    EXPECT_EQ(lista(m.Wynik()), QStringList({"100 BILJ Otwarte 1/0/0"}));
}

TEST_F(WeryfikacjaBilansow, TheSearchFindsTheFirstUnitWhoseNameBeginsWithTheText)
{
    dodajJednostke(300);
    wykonaj(QStringLiteral("UPDATE JBOBS SET NAZWA = 'Przedszkole nr 3' WHERE ID_JB = 300"));
    sprawozdanie(kJb, QStringLiteral("BILJ"), -1);
    sprawozdanie(300, QStringLiteral("BILJ"), -1);
    auto m = modul();
    ASSERT_TRUE(m.OtworzWynik());
    TfmWeryfikacjaBilansowZestaw okno(m, QStringLiteral("2019"), QStringLiteral("IV kwartał"));
    // The cases run in order on one window, since a failed search must leave the row found before:
    // "Zzz" and the empty text both stay on 300. "szko" also occurs inside "Przedszkole", so a
    // search in the middle of names could stop at the wrong unit. The case of letters does not
    // matter.
    const struct {
        const char *tekst;
        bool znaleziona;
        int idJb;   // the current row afterwards
    } przypadki[] = {
        {"szko", true, kJb},
        {"PRZEDSZKOLE", true, 300},
        {"Zzz", false, 300},
        {"", false, 300},
    };
    for (const auto &p : przypadki) {
        EXPECT_EQ(okno.SzukajJednostki(QString::fromUtf8(p.tekst)), p.znaleziona) << p.tekst;
        EXPECT_EQ(m.Wynik().fieldByName(QStringLiteral("ID_JB")).asInteger(), p.idJb) << p.tekst;
    }
}

} // namespace

TEST_F(WeryfikacjaBilansow, ThePrintoutListsTheShownTabsStatementsWithTheirFindings)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: tools/deps.sh --tests";
    dodajJednostke(300);
    wykonaj(QStringLiteral("UPDATE JBOBS SET NAZWA = 'Przedszkole Miejskie nr 3' WHERE ID_JB = 300"));
    sprawozdanie(kJb, QStringLiteral("BILJ"), -1);
    // The count of 2 puts the statement on the list; the text of its findings comes from the
    // JBBLEDY rows below, tied to it by IDSPRAW.
    const int bil = sprawozdanie(300, QStringLiteral("BILJ"), 0, 2);
    const int zs = sprawozdanie(kJb, QStringLiteral("ZS"), 0, 1);
    const auto blad = [&](int id, const char *pole, const char *opis, double roznica) {
        wykonaj(QStringLiteral("INSERT INTO JBBLEDY (FORM, POLE, KOLEJN, IDSPRAW, OPIS, ROZNICA) VALUES ('B', ?, 1, ?, ?, ?)"),
                {QString::fromLatin1(pole), id, QString::fromUtf8(opis), roznica});
    };
    blad(bil, "A_I", "Suma aktywów różna od sumy pasywów", 1234.5);
    blad(bil, "P_II", "Fundusz jednostki ujemny", 0);
    blad(zs, "ZS_A", "Przychody netto niezgodne", 10);
    // The folders are a static setting shared by the whole program, so they are set back near the
    // end of the test.
    SzablonyWydrukow::UstawFoldery({testing_support::sourceDir() + QStringLiteral("/szablony")});
    auto m = modul();
    ASSERT_TRUE(m.OtworzWynik());
    TfmWeryfikacjaBilansowZestaw okno(m, QStringLiteral("2019"), QStringLiteral("IV kwartał"));
    EXPECT_EQ(okno.PrzyciskPodgladu()->text(), QStringLiteral("&Podgląd wydruku"));

    QTemporaryDir dir;
    int podglady = 0;
    // Clicks the preview button and returns the text of the resulting PDF. An empty string means
    // that no preview opened, and "<no pdf>" that the file could not be written, so the two
    // failures can be told apart.
    const auto drukuj = [&]() -> QString {
        druk::PrzygotowanyWydruk wydruk;
        // The counter runs through the whole test; comparing it with its value before the click
        // tells whether this click opened a preview.
        const int przed = podglady;
        // Stands in for showing a dialog, so nothing waits for a user. Any dialog is accepted, but
        // only a preview is counted and has its printout copied for use after the click.
        UstawPokazywanieModalne([&](QDialog &d) {
            if (auto *p = dynamic_cast<TPodgladForm *>(&d)) {
                ++podglady;
                wydruk = p->wydruk();
            }
            return int(QDialog::Accepted);
        });
        okno.PrzyciskPodgladu()->click();
        UstawPokazywanieModalne(nullptr);
        if (podglady == przed)
            return {};
        const QString pdf = dir.filePath(QStringLiteral("zestawienie.pdf"));
        if (!druk::RysowanieWydruku::zapiszPdf(wydruk, pdf))
            return QStringLiteral("<no pdf>");
        QProcess p;
        // "-layout" keeps the columns side by side as on the page, and the final "-" sends the
        // text to standard output, where it is read below.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };

    // No tab has been chosen yet, so this prints the one the window opens on, BILJ.
    const QString bilanse = drukuj();
    // The amount 1234.5 is expected as "1 234,50", with a space between thousands and a decimal
    // comma.
    for (const char *t : {"błędów sprawozdań od jednostek",   // pdftotext gives "fi" as a ligature
                          "Bilanse jednostkowe (Bilans jednostki) za 4 kwartał 2019 roku", "Szkoła Podstawowa nr 1", "Brak sprawozdania",
                          "Przedszkole Miejskie nr 3", "Suma aktywów różna od sumy pasywów", "1 234,50",
                          "Fundusz jednostki ujemny", "12345678900001", "Strona 1 z 1"})
        EXPECT_TRUE(bilanse.contains(QString::fromUtf8(t))) << t << "\n" << bilanse.toStdString();
    EXPECT_FALSE(bilanse.contains(QStringLiteral("Przychody netto niezgodne")));   // another tab's
    // Ordered by unit name: the school's missing statement after the kindergarten's findings.
    EXPECT_LT(bilanse.indexOf(QStringLiteral("Fundusz jednostki ujemny")), bilanse.indexOf(QStringLiteral("Brak sprawozdania")));

    // The same window prints the other tab: title and findings have to follow the filter.
    okno.UstawZakladke(1);
    const QString zyski = drukuj();
    EXPECT_TRUE(zyski.contains(QStringLiteral("Rachunki zysków i strat jednostek (Rachunek zysków i strat)"))) << zyski.toStdString();
    EXPECT_TRUE(zyski.contains(QStringLiteral("Przychody netto niezgodne")));
    EXPECT_FALSE(zyski.contains(QStringLiteral("Fundusz jednostki ujemny")));
    EXPECT_EQ(podglady, 2);

    // An empty tab prints nothing; nor does a template missing from the template files.
    okno.UstawZakladke(2);
    // Nothing is listed under FJ, so the click ends in a message and the preview counter stays at
    // 2.
    EXPECT_EQ(drukuj(), QString());
    okno.UstawZakladke(0);
    QTemporaryDir pusty;
    // An empty folder leaves the program without templates, although tab 0 has rows to print.
    SzablonyWydrukow::UstawFoldery({pusty.path()});
    EXPECT_EQ(drukuj(), QString());
    SzablonyWydrukow::UstawFoldery({});
    EXPECT_EQ(podglady, 2);
    const QStringList k = komunikaty();
    // Exactly two messages: one for the empty tab and one for the missing template. The two
    // successful printouts gave none.
    ASSERT_EQ(k.size(), 2);
    EXPECT_EQ(k.at(0), QStringLiteral("Brak sprawozdań brakujących lub z błędami."));
    EXPECT_TRUE(k.at(1).contains(QStringLiteral("Słownik plików wydruków jest niekompletny, konieczna jest aktualizacja bazy do "
                                                "nowszej wersji.")))
        << k.at(1).toStdString();
}
