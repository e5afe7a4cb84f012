// A new Rb-27S, Rb-28S and Rb28 - NWS keyed from the keyboard only, as a
// person keys it: codes and amounts left to right with Tab, a code typed at
// an ordinary pace, the dictionary list opened with F5 and left with Enter
// and with Esc, a wrong code, an amount typed over "0,00"; then saved with
// "Zamknij", reopened from the launcher, and what is stored and shown
// compared with what was typed.
#include "FormularzeKlasyfikacji.h"
#include "OknaZatwierdzenia.h"
#include "support/Pomiar.h"
#include "PierwszyWiersz.h"

#include <QHash>
#include <QLineEdit>


namespace {

using namespace klawiatura;

class Klasyfikacja : public OknoKlasyfikacji, public ::testing::WithParamInterface<FormaKlasyfikacji> {
protected:
    // A report of three hundred rows over ten sections and thirty chapters,
    // stored straight in the report's table (the classification added to the
    // dictionaries); the number of rows, 0 on a failure.
    int dlugiRaport()
    {
        const FormaKlasyfikacji &f = GetParam();
        Klasyfikacja &t = *this;
        const QString typ = QString::fromLatin1(f.typ);
        t.slowniki();
        t.przygotuj({typ});
        if (::testing::Test::HasFatalFailure())
            return 0;
        t.sql("INSERT INTO ADRESAT (ADRESAT, ADRES) VALUES ('RIO', 'Regionalna Izba Obrachunkowa')");
        // The classification of the rows, beside the test's own.
        const char *const dzialy[] = {"010", "020", "050", "100", "150", "600", "700", "750", "851", "853"};
        const char *const rozdzialy[] = {"01", "02", "95"};
        const QString tabelaParagrafow = typ == QLatin1String("D") ? QStringLiteral("S_PARD") : QStringLiteral("S_PARW");
        const auto paragraf = [&](int i) { return QString::number((typ == QLatin1String("D") ? 10 : 400) + 2 * i).rightJustified(3, QLatin1Char('0')); };
        for (const char *dzial : dzialy) {
            t.sql("INSERT INTO S_DZIAL (DZIAL, HISTORIA, NAZWA, DPOCZ, DKON) VALUES (?, 0, ?, ?, ?)",
                  {QString::fromLatin1(dzial), QStringLiteral("Dział ") + QLatin1String(dzial), QDate(2000, 1, 1), QDate(2099, 12, 31)});
            for (const char *r : rozdzialy)
                t.sql("INSERT INTO S_ROZDZ (DZIAL, ROZDZIAL, HIST, NAZWA, DPOCZ, DKON) VALUES (?, ?, 0, ?, ?, ?)",
                      {QString::fromLatin1(dzial), QLatin1String(dzial) + QLatin1String(r),
                       QStringLiteral("Rozdział ") + QLatin1String(dzial) + QLatin1String(r), QDate(2000, 1, 1), QDate(2099, 12, 31)});
        }
        for (int i = 0; i < 10; ++i)
            if (t.wiersze(QStringLiteral("SELECT PAR FROM %1 WHERE PAR = ?").arg(tabelaParagrafow), {paragraf(i)}).isEmpty())
                t.sql(QStringLiteral("INSERT INTO %1 (PAR, HIST, NAZWA, GPW, DPOCZ, DKON) VALUES (?, 0, ?, 'GMPW', ?, ?)").arg(tabelaParagrafow),
                      {paragraf(i), QStringLiteral("Paragraf ") + paragraf(i), QDate(2000, 1, 1), QDate(2099, 12, 31)});
        t.odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
        EXPECT_TRUE(t.otworz(f.launcher, QString::fromLatin1(f.tytul), [&](QWidget &w) {
            EXPECT_TRUE(kliknij(&OknoKlasyfikacji::forma(w), QStringLiteral("&Zamknij")));
            czekaj(100);
        }));
        const auto id = t.wierszeSesji(QStringLiteral("SELECT IDSPRAW FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = ?"), {typ});
        EXPECT_EQ(id.size(), 1);
        if (id.size() != 1)
            return 0;
        const QString tabela = QString::fromLatin1(f.tabela).section(QLatin1Char(' '), 0, 0);
        const QString status = tabela == QLatin1String("JBNWS") ? QString() : QStringLiteral(", STATUS");
        int n = 0;
        for (const char *dzial : dzialy)
            for (const char *rozdzial : rozdzialy)
                for (int par = 0; par < 10; ++par) {
                    ++n;
                    t.sqlSesji(QStringLiteral("INSERT INTO %1 (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, DZIAL, ROZDZIAL, PAR, PAR4, R1, R4%2) "
                                              "VALUES (?, 1, 7, '19', '4', ?, ?, ?, '0', ?, ?%3)")
                                   .arg(tabela, status, status.isEmpty() ? QString() : QStringLiteral(", '0'")),
                               {id.at(0).at(0), QString::fromLatin1(dzial), QString::fromLatin1(dzial) + QString::fromLatin1(rozdzial),
                                paragraf(par), 1000.0 + n, 250.5 + n});
                }
        return n;
    }
};

TEST_P(Klasyfikacja, KeyedSavedAndReopenedGivesWhatWasTyped)
{
    const FormaKlasyfikacji &f = GetParam();
    const QString typ = QString::fromLatin1(f.typ);
    const auto par = [&](int i) { return QString::fromLatin1(f.paragrafy[i]); };
    slowniki();
    przygotuj({typ});
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    QString kwota2;   // the amount column after R1
    QList<QStringList> wpisane;
    ASSERT_TRUE(otworz(f.launcher, QString::fromLatin1(f.tytul), [&](QWidget &w) {
        TfrmInpKlasyfikacji &forma = OknoKlasyfikacji::forma(w);
        forma.Grid->setFocus();

        // Row 1: left to right with Tab, the paragraph typed at an ordinary pace.
        wpisz(QStringLiteral("801\t80101\t"));
        ASSERT_EQ(forma.Komorki().pole(), QStringLiteral("PAR"));
        wpisz(par(1), 150);
        wpisz(QStringLiteral("\t0\t1000\t"));
        kwota2 = forma.Komorki().pole();
        wpisz(QStringLiteral("250"));
        EXPECT_FALSE(forma.Lista->isVisible());
        EXPECT_EQ(odpowiedzi->pytania().size(), 1) << "typing known codes asked something";
        nacisnij(Qt::Key_Down);   // the row posted, a new one begun in the first column
        ASSERT_EQ(forma.Wiersze()->recordCount(), 1);
        EXPECT_EQ(forma.Komorki().pole(), QStringLiteral("DZIAL"));
        wpisane << QStringList{QStringLiteral("801"), QStringLiteral("80101"), par(1), QStringLiteral("0"),
                               QStringLiteral("1000.00"), QStringLiteral("250.00")};

        // Row 2: F5 opens the section list on the typed code, Enter takes it.
        wpisz(QStringLiteral("852"));
        nacisnij(Qt::Key_F5);
        ASSERT_TRUE(forma.Lista->isVisible());
        EXPECT_EQ(fokus(), forma.Lista);
        // As wide as its entries, within the form.
        EXPECT_LE(forma.Lista->geometry().right(), forma.width());
        nacisnij(Qt::Key_Return);
        EXPECT_FALSE(forma.Lista->isVisible());
        EXPECT_EQ(forma.focusWidget(), forma.Grid);
        EXPECT_EQ(pole(forma, "DZIAL"), QStringLiteral("852"));
        wpisz(QStringLiteral("\t85214"));
        // F5 on the chapter and Esc: the code typed stays, nothing chosen.
        nacisnij(Qt::Key_F5);
        ASSERT_TRUE(forma.Lista->isVisible());
        nacisnij(Qt::Key_Down);
        EXPECT_TRUE(forma.Lista->isVisible()) << "moving in the list chose an entry";
        nacisnij(Qt::Key_Escape);
        EXPECT_FALSE(forma.Lista->isVisible());
        EXPECT_EQ(forma.focusWidget(), forma.Grid);
        EXPECT_EQ(pole(forma, "ROZDZIAL"), QStringLiteral("85214"));
        // Esc goes back to the column the cursor came from (the revenue form
        // remembers the column left, the expenditure form the column entered).
        if (forma.Komorki().pole() == QLatin1String("DZIAL"))
            nacisnij(Qt::Key_Tab);
        EXPECT_EQ(forma.Komorki().pole(), QStringLiteral("ROZDZIAL"));
        nacisnij(Qt::Key_Tab);
        // A wrong paragraph: the message, then the list on its first entry; Down and Enter take the second.
        EXPECT_EQ(forma.Komorki().pole(), QStringLiteral("PAR"));
        wpisz(QStringLiteral("999"));
        odpowiedzi->dodaj(QStringLiteral("Nie ma takiej podziałki klasyfikacyjnej."), QStringLiteral("OK"));
        nacisnij(Qt::Key_Tab);
        czekaj(100);
        EXPECT_EQ(odpowiedzi->oczekujace(), 0);
        ASSERT_TRUE(forma.Lista->isVisible());
        EXPECT_EQ(forma.Lista->currentData().toString(), par(0));
        nacisnij(Qt::Key_Down);
        nacisnij(Qt::Key_Return);
        EXPECT_FALSE(forma.Lista->isVisible());
        EXPECT_EQ(pole(forma, "PAR"), par(1));
        EXPECT_EQ(forma.Komorki().pole(), QStringLiteral("PAR"));
        wpisz(QStringLiteral("\t1\t2000,5\t"));
        EXPECT_EQ(forma.Komorki().pole(), kwota2);
        nacisnij(Qt::Key_Down);
        wpisane << QStringList{QStringLiteral("852"), QStringLiteral("85214"), par(1), QStringLiteral("1"),
                               QStringLiteral("2000.50"), QStringLiteral("0.00")};

        // Row 3: the amount after R1 left empty, the row posted (its empty amounts become 0),
        // then typed over: what is typed replaces "0,00".
        wpisz(QStringLiteral("801\t80104\t") + par(2) + QStringLiteral("\t0\t300\t"));
        nacisnij(Qt::Key_Up);
        nacisnij(Qt::Key_Down);
        EXPECT_EQ(forma.Komorki().pole(), kwota2);
        EXPECT_EQ(forma.Wiersze()->fieldByName(kwota2).asFloat(), 0.0);
        wpisz(QStringLiteral("75\t"));
        // (Tab out of the row's last cell went on: the row is read by its chapter.)
        const db::MemTable &m = *forma.Wiersze();
        double wpisana = -1;
        for (int r = 0; r < m.recordCount(); ++r)
            if (m.rowValue(r, m.fieldByName(QStringLiteral("ROZDZIAL")).index()).toString().trimmed() == QLatin1String("80104"))
                wpisana = m.rowValue(r, m.fieldByName(kwota2).index()).toDouble();
        EXPECT_EQ(wpisana, 75.0);
        wpisane << QStringList{QStringLiteral("801"), QStringLiteral("80104"), par(2), QStringLiteral("0"),
                               QStringLiteral("300.00"), QStringLiteral("75.00")};

        EXPECT_TRUE(odpowiedzi->nieoczekiwane().isEmpty());
        // Saved by closing the form.
        EXPECT_TRUE(kliknij(&forma, QStringLiteral("&Zamknij")));
        czekaj(200);
    }));
    ASSERT_FALSE(kwota2.isEmpty());

    // What is stored: the rows as typed.
    const auto naglowek = wiersze("SELECT IDSPRAW FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = ?", {typ});
    ASSERT_EQ(naglowek.size(), 1);
    const auto zapisane = wiersze(QStringLiteral("SELECT DZIAL, ROZDZIAL, PAR, PAR4, R1, %1 FROM %2 IDSPRAW = ? "
                                                 "ORDER BY DZIAL, ROZDZIAL, PAR")
                                      .arg(kwota2, QLatin1String(f.tabela)),
                                  {naglowek.at(0).at(0)});
    QList<QStringList> odczytane;
    for (const QVariantList &r : zapisane)
        odczytane << QStringList{r.at(0).toString().trimmed(), r.at(1).toString().trimmed(), r.at(2).toString().trimmed(),
                                 r.at(3).toString().trimmed(), QString::number(r.at(4).toDouble(), 'f', 2),
                                 QString::number(r.at(5).toDouble(), 'f', 2)};
    std::sort(wpisane.begin(), wpisane.end());
    EXPECT_EQ(odczytane, wpisane);

    // Reopened from the launcher: the form shows them.
    QList<QStringList> pokazane;
    ASSERT_TRUE(otworz(f.launcher, QString::fromLatin1(f.tytul), [&](QWidget &w) {
        TfrmInpKlasyfikacji &forma = OknoKlasyfikacji::forma(w);
        for (int r = 0; r < forma.Wiersze()->recordCount(); ++r)
            pokazane << wiersz(forma, r, kwota2);
    }));
    std::sort(pokazane.begin(), pokazane.end());
    EXPECT_EQ(pokazane, wpisane);
}

// An amount of three decimals typed into the plan's column is refused with
// the column named as the header over the grid names it, never by the
// grid's numbered title ("4 (R1)"); the cell keeps the cursor, and Esc gives
// it back its amount.
TEST_P(Klasyfikacja, ARefusedAmountNamesItsColumnAsTheHeaderDoes)
{
    const FormaKlasyfikacji &f = GetParam();
    const QString typ = QString::fromLatin1(f.typ);
    const QHash<QString, QString> naglowki{{QStringLiteral("D"), QStringLiteral("Plan")},
                                           {QStringLiteral("W"), QStringLiteral("Plan (po zmianach)")},
                                           {QStringLiteral("NWS"), QStringLiteral("PLAN")}};
    slowniki();
    przygotuj({typ});
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    ASSERT_TRUE(otworz(f.launcher, QString::fromLatin1(f.tytul), [&](QWidget &w) {
        TfrmInpKlasyfikacji &forma = OknoKlasyfikacji::forma(w);
        forma.Grid->setFocus();
        wpisz(QStringLiteral("801\t80101\t") + QString::fromLatin1(f.paragrafy[1]) + QStringLiteral("\t0\t"));
        ASSERT_EQ(forma.Komorki().pole(), QStringLiteral("R1"));
        odpowiedzi->dodaj(QStringLiteral("dwie cyfry po przecinku"), QStringLiteral("OK"));
        wpisz(QStringLiteral("12,345\t"));
        czekaj(100);
        EXPECT_EQ(odpowiedzi->oczekujace(), 0);
        QStringList odmowy;
        for (const Pytanie &p : odpowiedzi->pytania())
            if (p.tekst.contains(QStringLiteral("dwie cyfry po przecinku")))
                odmowy << p.tekst;
        ASSERT_EQ(odmowy.size(), 1);
        EXPECT_TRUE(odmowy.at(0).contains(QStringLiteral("W polu \"%1\" wpisano: 12,345.").arg(naglowki.value(typ))))
            << odmowy.at(0).toStdString();
        EXPECT_FALSE(odmowy.at(0).contains(QStringLiteral("(R1)"))) << odmowy.at(0).toStdString();
        EXPECT_EQ(forma.Komorki().pole(), QStringLiteral("R1"));
        nacisnij(Qt::Key_Escape);
        EXPECT_NE(forma.Wiersze()->fieldByName(QStringLiteral("R1")).asFloat(), 12.345);
        forma.Sterownik().ZapisujPrzyZamknieciu = false;
        nacisnij(Qt::Key_Escape);
        EXPECT_TRUE(kliknij(&forma, QStringLiteral("&Zamknij")));
        czekaj(200);
    }));
}

// The whole way of a report typed by a person: three rows keyed with Tab,
// one amount typed over "0,00", "Weryfikacja", "Zatwierdź" through the
// approval wizard with the printout asked for and written to PDF, closed, and
// opened again from the launcher: approved, showing and holding what was typed.
TEST_P(Klasyfikacja, KeyedVerifiedApprovedPrintedAndOpenedAgain)
{
    POMIN_BEZ_PDFTOTEXT();
    const FormaKlasyfikacji &f = GetParam();
    const QString typ = QString::fromLatin1(f.typ);
    const auto par = [&](int i) { return QString::fromLatin1(f.paragrafy[i]); };
    slowniki();
    przygotuj({typ});
    if (HasFatalFailure())
        return;
    sql("INSERT INTO ADRESAT (ADRESAT, ADRES) VALUES ('RIO', 'Regionalna Izba Obrachunkowa')");
    OknaZatwierdzenia okna;
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));

    QString kwota2;
    QList<QStringList> wpisane;
    QStringList przebieg;
    ASSERT_TRUE(otworz(f.launcher, QString::fromLatin1(f.tytul), [&](QWidget &w) {
        TfrmInpKlasyfikacji &forma = OknoKlasyfikacji::forma(w);
        forma.Grid->setFocus();
        wpisz(QStringLiteral("801\t80101\t") + par(1) + QStringLiteral("\t0\t1234,56\t"));
        kwota2 = forma.Komorki().pole();
        wpisz(QStringLiteral("250"));
        nacisnij(Qt::Key_Down);
        wpisz(QStringLiteral("852\t85214\t") + par(0) + QStringLiteral("\t1\t2000,5\t"));
        nacisnij(Qt::Key_Down);
        // The third row's second amount typed over the "0,00" it got when posted.
        wpisz(QStringLiteral("801\t80104\t") + par(2) + QStringLiteral("\t0\t300\t"));
        nacisnij(Qt::Key_Up);
        nacisnij(Qt::Key_Down);
        EXPECT_EQ(forma.Komorki().pole(), kwota2);
        wpisz(QStringLiteral("75\t"));
        EXPECT_EQ(forma.Wiersze()->recordCount(), 3);
        wpisane << QStringList{QStringLiteral("801"), QStringLiteral("80101"), par(1), QStringLiteral("0"),
                               QStringLiteral("1234.56"), QStringLiteral("250.00")}
                << QStringList{QStringLiteral("852"), QStringLiteral("85214"), par(0), QStringLiteral("1"),
                               QStringLiteral("2000.50"), QStringLiteral("0.00")}
                << QStringList{QStringLiteral("801"), QStringLiteral("80104"), par(2), QStringLiteral("0"),
                               QStringLiteral("300.00"), QStringLiteral("75.00")};
        EXPECT_TRUE(odpowiedzi->nieoczekiwane().isEmpty());

        // Verified, then approved through the wizard (which verifies again
        // and tells the end); the printout asked for.
        EXPECT_TRUE(okna.zweryfikujIZatwierdz(forma, *odpowiedzi));
        przebieg << okna.okna;
        EXPECT_EQ(forma.BtnWeryfikuj->text(), QStringLiteral("Błędy"));
        EXPECT_TRUE(kliknij(&forma, QStringLiteral("&Zamknij")));
        czekaj(200);
    }));
    ASSERT_FALSE(HasFailure()) << przebieg.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(okna.pdfZapisany) << przebieg.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(przebieg.contains(QStringLiteral("TfrmZatwWizJB"))) << przebieg.join(QLatin1Char(',')).toStdString();
    const QString tekst = okna.tekst();
    EXPECT_TRUE(tekst.contains(QStringLiteral("1 234,56"))) << tekst.toStdString();

    // What is stored: the rows as typed, the report approved today.
    const auto naglowek = wiersze("SELECT IDSPRAW, DATAZAK FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = ?", {typ});
    ASSERT_EQ(naglowek.size(), 1);
    EXPECT_EQ(naglowek.at(0).at(1).toDate(), QDate::currentDate());
    QList<QStringList> odczytane;
    for (const QVariantList &r : wiersze(QStringLiteral("SELECT DZIAL, ROZDZIAL, PAR, PAR4, R1, %1 FROM %2 IDSPRAW = ?")
                                             .arg(kwota2, QLatin1String(f.tabela)),
                                         {naglowek.at(0).at(0)}))
        odczytane << QStringList{r.at(0).toString().trimmed(), r.at(1).toString().trimmed(), r.at(2).toString().trimmed(),
                                 r.at(3).toString().trimmed(), QString::number(r.at(4).toDouble(), 'f', 2),
                                 QString::number(r.at(5).toDouble(), 'f', 2)};
    std::sort(wpisane.begin(), wpisane.end());
    std::sort(odczytane.begin(), odczytane.end());
    EXPECT_EQ(odczytane, wpisane);

    // Opened again from the launcher: approved, showing them.
    QList<QStringList> pokazane;
    ASSERT_TRUE(otworz(f.launcher, QString::fromLatin1(f.tytul), [&](QWidget &w) {
        TfrmInpKlasyfikacji &forma = OknoKlasyfikacji::forma(w);
        EXPECT_EQ(forma.BtnWeryfikuj->text(), QStringLiteral("Błędy"));
        for (int r = 0; r < forma.Wiersze()->recordCount(); ++r)
            pokazane << wiersz(forma, r, kwota2);
    }));
    std::sort(pokazane.begin(), pokazane.end());
    EXPECT_EQ(pokazane, wpisane);
}

// "Drukuj" on a report of three hundred rows over ten sections and thirty
// chapters: the person waits for the preview no longer than on a short one
// (timed from the click, the addressee's window left out).
TEST_P(Klasyfikacja, ThePrintPreviewOfALongReportComesWithoutAWait)
{
    const FormaKlasyfikacji &f = GetParam();
    const int n = dlugiRaport();
    if (HasFailure() || n == 0)
        return;
    qint64 czas = -1;
    int stron = 0;
    ASSERT_TRUE(otworz(f.launcher, QString::fromLatin1(f.tytul), [&](QWidget &w) {
        TfrmInpKlasyfikacji &forma = OknoKlasyfikacji::forma(w);
        EXPECT_EQ(forma.Wiersze()->recordCount(), n);
        // One amount changed, as a person would before printing.
        forma.Wiersze()->first();
        forma.Wiersze()->edit();
        forma.Wiersze()->fieldByName(QStringLiteral("R1")).setAsFloat(5000);
        forma.Wiersze()->post();
        czas = czasDrukujDoPodgladu(*forma.tbtnDrukuj, &stron);
        EXPECT_TRUE(kliknij(&forma, QStringLiteral("&Zamknij")));
        czekaj(100);
    }));
    ASSERT_GE(czas, 0) << "no addressee asked or no preview";
    EXPECT_GT(stron, 1);
    testing_support::czasPonizej((std::string("preview of ") + f.typ + ", " + std::to_string(n) + " rows, " + std::to_string(stron)
                                  + " pages")
                                     .c_str(),
                                 czas, 400);
}

// The same report approved through the wizard, the printout asked for at its
// end ("Czy chcesz wydrukować sprawozdanie ?"): the preview comes as soon
// (timed from the click on "Tak", the addressee's window left out), and
// holds every section.
TEST_P(Klasyfikacja, ThePrintPreviewAfterTheApprovalComesWithoutAWait)
{
    const FormaKlasyfikacji &f = GetParam();
    const int n = dlugiRaport();
    if (HasFailure() || n == 0)
        return;
    qint64 czas = -1;
    int stron = 0;
    ASSERT_TRUE(otworz(f.launcher, QString::fromLatin1(f.tytul), [&](QWidget &w) {
        TfrmInpKlasyfikacji &forma = OknoKlasyfikacji::forma(w);
        EXPECT_EQ(forma.Wiersze()->recordCount(), n);
        czas = czasZatwierdzDoPodgladu(forma, *odpowiedzi, {QStringLiteral("Zatwierdzanie zakończone.")}, &stron);
        EXPECT_EQ(forma.BtnWeryfikuj->text(), QStringLiteral("Błędy")) << "not approved";
        EXPECT_TRUE(kliknij(&forma, QStringLiteral("&Zamknij")));
        czekaj(100);
    }));
    ASSERT_GE(czas, 0) << "no printout asked, no addressee asked or no preview: "
                       << odpowiedzi->nieoczekiwane().join(QLatin1Char('|')).toStdString();
    EXPECT_GT(stron, 1);
    testing_support::czasPonizej((std::string("preview after the approval of ") + f.typ + ", " + std::to_string(n) + " rows, "
                                  + std::to_string(stron) + " pages")
                                     .c_str(),
                                 czas, 400);
}

// The first row of a new report begun every way a person begins it (the
// navigator's "+", Down, Insert, a click into the empty grid and typing,
// typing at once): no crash, no question before typing, the row keyed in the
// first column, stored by "Zamknij" and shown again on reopening.
TEST_P(Klasyfikacja, FirstRowBegunEveryWayIsKeyedSavedAndShownAgain)
{
    const FormaKlasyfikacji &f = GetParam();
    const QString typ = QString::fromLatin1(f.typ);
    slowniki();
    // A type that need not be sent empty: for one that must, leaving the empty
    // first row's section asks whether to leave the report empty, as it should.
    sql("UPDATE JBS_TYPOKR SET PRZEKPUSTE = 0 WHERE TYPSPR = ?", {typ});
    przygotuj({typ});
    const QString par = QString::fromLatin1(f.paragrafy[1]);
    // The rows of the form's table (sum rows too), of no report or of the unit's.
    const QString tabela = QString::fromLatin1(f.tabela).section(QLatin1Char(' '), 0, 0);
    for (const SposobPoczatku &s : kSposobyPoczatku) {
        SCOPED_TRACE(s.nazwa);
        // The report of the way before gone, as never begun (and no rows left without a report).
        sql(QStringLiteral("DELETE FROM %1 WHERE IDSPRAW IN (SELECT IDSPRAW FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = ?) "
                           "OR IDSPRAW NOT IN (SELECT IDSPRAW FROM JBSPRAWOZD)")
                .arg(tabela),
            {typ});
        sql("DELETE FROM JBSPRAWAKT WHERE ID_JB = 1 AND TYPSPR = ?", {typ});
        sql("DELETE FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = ?", {typ});
        odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
        QString kwota2;
        ASSERT_TRUE(otworz(f.launcher, QString::fromLatin1(f.tytul), [&](QWidget &w) {
            TfrmInpKlasyfikacji &forma = OknoKlasyfikacji::forma(w);
            // A new report: no row, or one blank row the form shows for it.
            const db::MemTable &m = *forma.Wiersze();
            ASSERT_TRUE(m.isEmpty() || (m.recordCount() == 1 && pole(forma, "DZIAL").isEmpty() && pole(forma, "PAR").isEmpty()))
                << m.recordCount() << " rows in a new report";
            const int pytan = int(odpowiedzi->pytania().size());
            zacznijPierwszyWiersz(forma, s.sposob);
            EXPECT_EQ(int(odpowiedzi->pytania().size()), pytan) << "a question before anything was typed";
            // Begun by a key: in editing (the blank row of a new report, or a new one), in the first column.
            if (s.przedPisaniem()) {
                EXPECT_TRUE(forma.Wiersze()->isEditing());
                EXPECT_EQ(forma.Komorki().pole(), QStringLiteral("DZIAL"));
            }
            wpisz(QStringLiteral("801\t80101\t") + par + QStringLiteral("\t1\t1000,5\t"));
            kwota2 = forma.Komorki().pole();
            wpisz(QStringLiteral("250"));
            EXPECT_EQ(int(odpowiedzi->pytania().size()), pytan) << "a question while the row was typed";
            nacisnij(Qt::Key_Up);
            EXPECT_EQ(forma.Wiersze()->recordCount(), 1);
            EXPECT_TRUE(kliknij(&forma, QStringLiteral("&Zamknij")));
            czekaj(100);
        }));
        ASSERT_FALSE(kwota2.isEmpty());
        const QStringList wpisany{QStringLiteral("801"), QStringLiteral("80101"), par, QStringLiteral("1"),
                                  QStringLiteral("1000.50"), QStringLiteral("250.00")};
        const auto naglowek = wiersze("SELECT IDSPRAW FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = ?", {typ});
        ASSERT_EQ(naglowek.size(), 1);
        const auto zapisane = wiersze(
            QStringLiteral("SELECT DZIAL, ROZDZIAL, PAR, PAR4, R1, %1 FROM %2 IDSPRAW = ?").arg(kwota2, QLatin1String(f.tabela)),
            {naglowek.at(0).at(0)});
        ASSERT_EQ(zapisane.size(), 1);
        const QVariantList &r = zapisane.at(0);
        EXPECT_EQ((QStringList{r.at(0).toString().trimmed(), r.at(1).toString().trimmed(), r.at(2).toString().trimmed(),
                               r.at(3).toString().trimmed(), QString::number(r.at(4).toDouble(), 'f', 2),
                               QString::number(r.at(5).toDouble(), 'f', 2)}),
                  wpisany);
        ASSERT_TRUE(otworz(f.launcher, QString::fromLatin1(f.tytul), [&](QWidget &w) {
            TfrmInpKlasyfikacji &forma = OknoKlasyfikacji::forma(w);
            ASSERT_EQ(forma.Wiersze()->recordCount(), 1);
            EXPECT_EQ(wiersz(forma, 0, kwota2), wpisany);
        }));
    }

    // Begun, clicked into (the cell check proposes a section for the blank
    // row) and closed with nothing typed: the report holds no row.
    sql(QStringLiteral("DELETE FROM %1").arg(tabela));
    sql("DELETE FROM JBSPRAWAKT WHERE ID_JB = 1 AND TYPSPR = ?", {typ});
    sql("DELETE FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = ?", {typ});
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    ASSERT_TRUE(otworz(f.launcher, QString::fromLatin1(f.tytul), [&](QWidget &w) {
        TfrmInpKlasyfikacji &forma = OknoKlasyfikacji::forma(w);
        zacznijPierwszyWiersz(forma, PoczatekWiersza::Klikniecie);
        EXPECT_TRUE(kliknij(&forma, QStringLiteral("&Zamknij")));
        czekaj(100);
    }));
    EXPECT_TRUE(odpowiedzi->nieoczekiwane().isEmpty());
    const auto zostaly = wiersze(QStringLiteral("SELECT DZIAL, ROZDZIAL, PAR FROM %1").arg(tabela));
    EXPECT_TRUE(zostaly.isEmpty()) << zostaly.size() << " rows, the first in " << zostaly.value(0).value(0).toString().toStdString();
}

// The paragraph list, dropped down with Alt+Down after F5, shows each name
// whole: two paragraphs whose names differ only at their ends (as the
// taxes on persons and on companies do) can be told apart.
TEST_P(Klasyfikacja, TheDroppedDownListShowsEveryNameWhole)
{
    const FormaKlasyfikacji &f = GetParam();
    const QString typ = QString::fromLatin1(f.typ);
    slowniki();
    const QString tabela = typ == QLatin1String("D") ? QStringLiteral("S_PARD") : QStringLiteral("S_PARW");
    for (const auto &[par, nazwa] :
         {std::pair{"001", "Wpływy z podatku dochodowego od osób fizycznych opłacanego w formie karty podatkowej"},
          {"003", "Wpływy ze zryczałtowanego podatku dochodowego od osób fizycznych opłacanego w formie karty podatkowej"}})
        sql(QStringLiteral("INSERT INTO %1 (PAR, HIST, NAZWA, GPW, DPOCZ, DKON) VALUES (?, 0, ?, 'GMPW', ?, ?)").arg(tabela),
            {QString::fromLatin1(par), QString::fromUtf8(nazwa), QDate(2000, 1, 1), QDate(2099, 12, 31)});
    przygotuj({typ});
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    ASSERT_TRUE(otworz(f.launcher, QString::fromLatin1(f.tytul), [&](QWidget &w) {
        TfrmInpKlasyfikacji &forma = OknoKlasyfikacji::forma(w);
        forma.Grid->setFocus();
        wpisz(QStringLiteral("801\t80101\t"));
        ASSERT_EQ(forma.Komorki().pole(), QStringLiteral("PAR"));
        nacisnij(Qt::Key_F5);
        EXPECT_TRUE(forma.Lista->isVisible());
        EXPECT_GE(forma.Lista->findText(QStringLiteral("001"), Qt::MatchStartsWith), 0);
        nacisnij(Qt::Key_Down, Qt::AltModifier);
        EXPECT_TRUE(czekajNa([&] { return forma.Lista->view()->isVisible(); }));
        czekaj(50);
        EXPECT_EQ(obcietaLista(*forma.Lista), QString());
        // The first entry taken, the row finished and the report closed.
        nacisnij(Qt::Key_Home);
        nacisnij(Qt::Key_Return);
        czekaj(50);
        EXPECT_FALSE(forma.Lista->isVisible());
        EXPECT_EQ(pole(forma, "PAR"), QStringLiteral("001"));
        wpisz(QStringLiteral("\t0\t1000\t"));
        EXPECT_TRUE(kliknij(&forma, QStringLiteral("&Zamknij")));
        czekaj(100);
    }));
}

// NWS's "Podsumowanie rozdziału" follows the chapter's rows as soon as a
// row is posted: the second row of a chapter left by Tab out of its last cell.
class PodsumowanieNWS : public OknoKlasyfikacji {};

TEST_F(PodsumowanieNWS, TheChaptersSumsFollowTabOutOfTheLastCell)
{
    slowniki();
    przygotuj({QStringLiteral("NWS")});
    if (HasFatalFailure())
        return;
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    QStringList panel;
    ASSERT_TRUE(otworz("btnInpnws", QStringLiteral("Rb28 - NWS"), [&](QWidget &w) {
        TfrmInpKlasyfikacji &forma = OknoKlasyfikacji::forma(w);
        forma.Grid->setFocus();
        wpisz(QStringLiteral("801\t80101\t401\t0\t1000\t250"));
        nacisnij(Qt::Key_Down);
        ASSERT_EQ(forma.Wiersze()->recordCount(), 1);
        wpisz(QStringLiteral("801\t80101\t421\t0\t500,5\t100,25\t"));
        ASSERT_TRUE(czekajNa([&] { return !forma.Wiersze()->isEditing(); }));
        czekaj(50);
        EXPECT_EQ(forma.Wiersze()->recordCount(), 2);
        for (const char *p : {"EdSDZIAL", "EdSROZDZIAL", "EdSR1", "EdSR4"}) {
            const auto *e = forma.findChild<QLineEdit *>(QLatin1String(p));
            panel << (e ? e->text().remove(QLatin1Char(' ')).remove(QChar(0x00A0)) : QStringLiteral("?"));
        }
        EXPECT_TRUE(odpowiedzi->nieoczekiwane().isEmpty()) << odpowiedzi->nieoczekiwane().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(kliknij(&forma, QStringLiteral("&Zamknij")));
        czekaj(100);
    }));
    EXPECT_EQ(panel, (QStringList{QStringLiteral("801"), QStringLiteral("80101"), QStringLiteral("1500,50"),
                                  QStringLiteral("350,25")}));
}

// Rows keyed on after the navigator's "+" in Rb28 - NWS, on the
// installation's classification: the row begun with "+" is posted by Tab out
// of its last cell and moves to its place among the others, the cursor with
// it; Down then begins a new row (never the row that follows it in the
// order), so that the whole row keyed next is a row of its own, codes and
// amounts, and the row below keeps its execution. Stored as typed and shown
// so again.
class WierszePoPlusieNWS : public OknoKlasyfikacji {};

TEST_F(WierszePoPlusieNWS, DownAfterARowBegunWithPlusBeginsANewRow)
{
    przygotuj({QStringLiteral("NWS")});
    if (HasFatalFailure())
        return;
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    const QList<QStringList> wpisane{{"801", "80101", "401", "0", "2000.00", "250.00"},
                                     {"801", "80104", "430", "0", "300.00", "120.00"},
                                     {"852", "85228", "421", "0", "1000.00", "400.40"},
                                     {"852", "85228", "430", "0", "100.00", "90.00"}};
    ASSERT_TRUE(otworz("btnInpnws", QStringLiteral("Rb28 - NWS"), [&](QWidget &w) {
        TfrmInpKlasyfikacji &forma = OknoKlasyfikacji::forma(w);
        forma.Grid->setFocus();
        wpisz(QStringLiteral("801\t80101\t401\t0\t2000\t250"), 5);
        nacisnij(Qt::Key_Down);
        wpisz(QStringLiteral("852\t85228\t421\t0\t1000\t400,40"), 5);
        nacisnij(Qt::Key_Up);
        ASSERT_EQ(forma.Wiersze()->recordCount(), 2);
        ASSERT_EQ(pole(forma, "PAR"), QStringLiteral("401"));
        // Inserted before the first row, it goes after it once posted.
        wierszePoPlusie(forma, QStringLiteral("801\t80104\t430\t0\t300\t120"), QStringLiteral("852\t85228\t430\t0\t100\t90"));
        EXPECT_EQ(wierszeFormularza(forma, QStringLiteral("R4")), wpisane);
        EXPECT_EQ(int(odpowiedzi->pytania().size()), 1) << "a question while the rows were keyed";
        EXPECT_TRUE(kliknij(&forma, QStringLiteral("&Zamknij")));
        czekaj(100);
    }));
    const auto naglowek = wierszeSesji(QStringLiteral("SELECT IDSPRAW FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = 'NWS'"));
    ASSERT_EQ(naglowek.size(), 1);
    QList<QStringList> zapisane;
    for (const QVariantList &r : wierszeSesji(QStringLiteral("SELECT DZIAL, ROZDZIAL, PAR, PAR4, R1, R4 FROM JBNWS WHERE IDSPRAW = ? "
                                                              "ORDER BY DZIAL, ROZDZIAL, PAR"),
                                              {naglowek.at(0).at(0)}))
        zapisane << QStringList{r.at(0).toString().trimmed(), r.at(1).toString().trimmed(), r.at(2).toString().trimmed(),
                                r.at(3).toString().trimmed(), QString::number(r.at(4).toDouble(), 'f', 2),
                                QString::number(r.at(5).toDouble(), 'f', 2)};
    EXPECT_EQ(zapisane, wpisane);
    ASSERT_TRUE(otworz("btnInpnws", QStringLiteral("Rb28 - NWS"), [&](QWidget &w) {
        EXPECT_EQ(wierszeFormularza(OknoKlasyfikacji::forma(w), QStringLiteral("R4")), wpisane);
    }));
}

INSTANTIATE_TEST_SUITE_P(KlawiaturaKlasyfikacji, Klasyfikacja, ::testing::ValuesIn(kFormyKlasyfikacji),
                         [](const auto &i) { return std::string(i.param.typ); });

} // namespace

