// The Rb-33 form over a session of the real Rb family: the tabs, rows and
// labels of each period, the control number and the totals of A to D2, the
// D1/D2 total row stored with a blank code and read back blank, empty or
// null, the collective report by VAL2 with its recount with and without
// saving, the worksheet read back, the printout of the period's pages and
// the print module's sections and remarks from the report or the buffer.
#include "../../framework/rodzina/SuitaRodziny.h"
#include "SesjaRb3x.h"

#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/druk/TRaportJB.h"
#include "reports/plans/rb/dmSprawJB_RB.h"
#include "reports/plans/rb3x/InpRB33JB.h"
#include "reports/plans/rb3x/SekcjeRB3x.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "platform/print/RysowanieWydruku.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

const QString RB33 = QStringLiteral("RB33");

class FormularzRb33 : public SesjaRb3x {
protected:
    QStringList kody(TfrmInpRb3x &f, const QString &tabela)
    {
        QStringList r;
        db::MemTable *t = f.Tabela(tabela);
        for (int i = 0; i < t->recordCount(); ++i)
            r << t->rowValue(i, t->fieldByName(QStringLiteral("KOD")).index()).toString()
                     + t->rowValue(i, t->fieldByName(QStringLiteral("PAR")).index()).toString().trimmed();
        return r;
    }
    static bool kolumnaWidoczna(TfrmInpRb3x &f, const QString &siatka, const QString &pole)
    {
        db::DataGrid *g = f.findChild<db::DataGrid *>(siatka);
        const int c = g && g->dataModel() ? g->dataModel()->columnOf(pole) : -1;
        return c >= 0 && !g->isColumnHidden(c);
    }
    // The D1/D2 total row of a section table (blank code).
    static double suma(TfrmInpRb3x &f, const QString &tabela, const char *pole)
    {
        db::MemTable *t = f.Tabela(tabela);
        for (int i = 0; i < t->recordCount(); ++i)
            if (t->rowValue(i, t->fieldByName(QStringLiteral("PAR")).index()).toString().trimmed().isEmpty())
                return t->rowValue(i, t->fieldByName(QString::fromLatin1(pole)).index()).toDouble();
        ADD_FAILURE() << "no total row in " << tabela.toStdString();
        return -1;
    }
    // The stored total row (blank, empty or null code) of letter `kod`.
    QVariantList sumaZapisana(int id, const char *kod)
    {
        return {liczba(QStringLiteral("SELECT COUNT(*) FROM JBRB33 WHERE IDSPRAW=? AND KOD=? AND (PAR=' ' OR PAR='' OR PAR "
                                      "IS NULL)"),
                       {id, QString::fromLatin1(kod)}),
                wartosc(QStringLiteral("SELECT R4 FROM JBRB33 WHERE IDSPRAW=? AND KOD=? AND (PAR=' ' OR PAR='' OR PAR IS "
                                       "NULL)"),
                        {id, QString::fromLatin1(kod)})
                    .toDouble()};
    }
    void SetUp() override
    {
        SesjaRb3x::SetUp();
        for (const char *o : {"1", "2", "3", "4"})
            if (liczba(QStringLiteral("SELECT COUNT(*) FROM JBS_TYPOKR WHERE TYPSPR='RB33' AND OKRES=?"),
                       {QString::fromLatin1(o)})
                == 0)
                wykonaj(QStringLiteral("INSERT INTO JBS_TYPOKR (TYPSPR, OKRES, OKRES2, GMPW, PRZEKAZ, OBOW, PRZEKPUSTE) "
                                       "VALUES ('RB33', ?, 0, 'GMPWZ', 1, 0, 1)"),
                        {QString::fromLatin1(o)});
    }
};

} // namespace

// Before the 2005 form three tabs, no I rows, "Należności" and the R5
// columns; from it the tabs D1 and D2; from 2017-12 the new labels of tab C,
// while the labels for exports stay those of the 2005 form.
TEST_F(FormularzRb33, ThePeriodEndDecidesTabsRowsAndLabels)
{
    struct Przypadek {
        const char *rok, *okres;
        int zakladki;
        bool r5;
        QStringList a1, c;
        const char *w020, *w022, *opis020;
    };
    const QStringList c2005{"W010", "W020", "W021", "W022", "W030", "W040", "W070"};
    for (const Przypadek &p :
         {Przypadek{"05", "2", 3, true, {"K100", "H0", "K110", "L190"}, {"W010", "W020", "W030", "W040", "W070"},
                    "Należności", nullptr, "Należności"},
          Przypadek{"06", "4", 5, false, {"I110", "K100", "H0", "K110", "L190"}, c2005, "Należności netto",
                    "Kwota odsetek od należności niezapłaconych w terminie", "Należności netto"},
          Przypadek{"17", "4", 5, false, {"I110", "K100", "H0", "K110", "L190"}, c2005,
                    "Należności netto (pomniejszone o odpis aktualizujący)",
                    "Odsetki od należności niezapłaconych w terminie (nieobjęte odpisem aktualizującym)", "Należności netto"}}) {
        SCOPED_TRACE(std::string(p.rok) + "/" + p.okres);
        okres(QString::fromLatin1(p.rok), QString::fromLatin1(p.okres));
        ASSERT_GT(nowy(RB33), 0) << komunikaty().join('|').toStdString();
        auto f = forma(RB33);
        EXPECT_EQ(f->PCtrl->count(), p.zakladki);
        EXPECT_EQ(kolumnaWidoczna(*f, "GridA", "R5"), p.r5);
        EXPECT_EQ(kolumnaWidoczna(*f, "GridB1", "R5"), p.r5);
        QStringList a1 = kody(*f, "TblA1");
        for (QString &k : a1)
            if (k.startsWith(QLatin1Char('H')))
                k = QStringLiteral("H0");
        EXPECT_EQ(a1, p.a1);
        EXPECT_EQ(kody(*f, "TblC"), p.c);
        EXPECT_EQ(komorka(*f, "TblC", "W", "020", "WYSZ").toString(), QString::fromUtf8(p.w020));
        if (p.w022)
            EXPECT_EQ(komorka(*f, "TblC", "W", "022", "WYSZ").toString(), QString::fromUtf8(p.w022));
        EXPECT_EQ(f->OpisPozycji("W", "020"), QString::fromUtf8(p.opis020));
        EXPECT_TRUE(f->OpisPozycji("G", "083").isEmpty());
        if (p.zakladki == 5) {
            EXPECT_EQ(kody(*f, "TblX1"), (QStringList{"X100", "X"}));
            EXPECT_EQ(kody(*f, "TblY1"), (QStringList{"Y100", "Y"}));
            EXPECT_EQ(f->PCtrl->tabText(3), QStringLiteral("D1. Należności"));
            EXPECT_FALSE(kolumnaWidoczna(*f, "GridX", "R5"));
            EXPECT_FALSE(kolumnaWidoczna(*f, "GridX1", "PAR4"));
            EXPECT_TRUE(kolumnaWidoczna(*f, "GridX", "PAR4"));
        }
        zamknijSesje(f, RB33);
    }
    // The labels for exports, period by period.
    EXPECT_EQ(InpRB33JB::OpisPozycji(OkresRb3x::Dla(QDate(2005, 6, 30)), "W", "020"), QStringLiteral("Należności"));
    EXPECT_TRUE(InpRB33JB::OpisPozycji(OkresRb3x::Dla(QDate(2005, 6, 30)), "W", "021").isEmpty());
    EXPECT_EQ(InpRB33JB::OpisPozycji(OkresRb3x::Dla(QDate(2019, 12, 31)), "W", "022"),
              QStringLiteral("Kwota odsetek od należności niezapłaconych w terminie"));
    EXPECT_EQ(InpRB33JB::OpisPozycji(OkresRb3x::Dla(QDate(2019, 12, 31)), "W", "010"),
              QStringLiteral("Środki pieniężne (w tym środki w kasie)"));
    EXPECT_TRUE(InpRB33JB::OpisPozycji(OkresRb3x::Dla(QDate(2019, 12, 31)), "X", "100").isEmpty());
}

// Typed rows with AutoSum on: PAR 401 with PAR4 1 adds 4011 to the control
// number, a code that is no number adds 0; H, L, N, S, W 070 (without W 021
// and W 022) and the D1/D2 totals (paragraphs and row 100, without R5) are
// formed, and saving stores the totals with their blank code.
TEST_F(FormularzRb33, TypedRowsFormTheControlNumbersAndTotals)
{
    const int id = nowy(RB33);
    ASSERT_GT(id, 0);
    auto f = forma(RB33);
    f->btnSumy->setChecked(true);
    wpiszWiersz(*f, "TblA", "G", "401", {{"PAR4", "1"}, {"R1", 100.0}, {"R4", 90.0}});
    wpiszWiersz(*f, "TblA1", "I", "110", {{"R1", 10.0}, {"R4", 20.0}});
    wpiszWiersz(*f, "TblA1", "K", "100", {{"R4", 1.0}});
    wpiszWiersz(*f, "TblA1", "K", "110", {{"R4", 5.0}});
    wpiszWiersz(*f, "TblB", "M", "430", {{"PAR4", "0"}, {"R4", 30.0}});
    wpiszWiersz(*f, "TblB1", "P", "130", {{"R4", 3.0}});
    wpiszWiersz(*f, "TblC", "W", "010", {{"R4", 10.0}});
    wpiszWiersz(*f, "TblC", "W", "021", {{"R4", 500.0}});
    wpiszWiersz(*f, "TblC", "W", "022", {{"R4", 700.0}});
    wpiszWiersz(*f, "TblC", "W", "040", {{"R4", 4.0}});
    wpiszWiersz(*f, "TblX", "X", "083", {{"PAR4", "0"}, {"R1", 1.0}, {"R4", 2.0}, {"R5", 99.0}});
    wpiszWiersz(*f, "TblX", "X", "092", {{"PAR4", "0"}, {"R4", 3.0}});
    wpiszWiersz(*f, "TblX1", "X", "100", {{"R1", 4.0}, {"R4", 5.0}});
    wpiszWiersz(*f, "TblY", "Y", "430", {{"PAR4", "0"}, {"R4", 7.0}});
    wpiszWiersz(*f, "TblY1", "Y", "100", {{"R4", 1.5}});
    const QString kontrolna = QString::number(12 + 700 + 70005 + 4011);
    EXPECT_EQ(komorka(*f, "TblA1", "H", "", "PAR").toString(), kontrolna);
    EXPECT_EQ(f->editH->text(), kontrolna);
    EXPECT_DOUBLE_EQ(komorka(*f, "TblA1", "H", "", "R4").toDouble(), 111);
    EXPECT_DOUBLE_EQ(komorka(*f, "TblA1", "L", "190", "R4").toDouble(), 116);
    EXPECT_EQ(komorka(*f, "TblB1", "N", "", "PAR").toString(), QString::number(12 + 700 + 70005 + 4300));
    EXPECT_DOUBLE_EQ(komorka(*f, "TblB1", "S", "190", "R4").toDouble(), 33);
    EXPECT_DOUBLE_EQ(komorka(*f, "TblC", "W", "070", "R4").toDouble(), 6);
    EXPECT_DOUBLE_EQ(suma(*f, "TblX1", "R4"), 10);
    EXPECT_DOUBLE_EQ(suma(*f, "TblX1", "R1"), 5);
    EXPECT_DOUBLE_EQ(suma(*f, "TblX1", "R5"), 0);
    EXPECT_DOUBLE_EQ(suma(*f, "TblY1", "R4"), 8.5);
    f->Sterownik().ZapiszWszystko();
    EXPECT_FALSE(f->Sterownik().Zmieniony());
    EXPECT_EQ(sumaZapisana(id, "X"), (QVariantList{1, 10.0}));
    EXPECT_EQ(sumaZapisana(id, "Y"), (QVariantList{1, 8.5}));
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM JBRB33 WHERE IDSPRAW=? AND KOD='X'", {id}), 4);
    zamknijSesje(f, RB33);
}

// A stored total row comes back blank, empty or null depending on the
// storage: whichever it is, the form takes it as the total (never as a
// paragraph row) and the worksheet writes it.
TEST_F(FormularzRb33, TheTotalRowIsFoundBlankEmptyOrNull)
{
    for (const QVariant &par : {QVariant(QStringLiteral(" ")), QVariant(QString()), QVariant()}) {
        SCOPED_TRACE(par.isNull() ? "null" : par.toString().isEmpty() ? "empty" : "blank");
        const int id = nowy(RB33);
        ASSERT_GT(id, 0);
        zamknij(RB33);
        wiersz("RB33", id, "X", "083", 1, 2, 0, "0");
        wiersz("RB33", id, "X", "100", 3, 4);
        wykonaj("INSERT INTO JBRB33 (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, KOD, PAR, R1, R4) VALUES (?, ?, ?, ?, ?, 'X', ?, ?, ?)",
                {id, kJb, kJst, kontekst.ROK, kontekst.OKRES, par, 4.0, 6.0});
        ASSERT_TRUE(otworzRb(RB33));
        auto f = forma(RB33);
        EXPECT_EQ(kody(*f, "TblX"), QStringList{"X083"});
        EXPECT_EQ(kody(*f, "TblX1"), (QStringList{"X100", "X"}));
        EXPECT_DOUBLE_EQ(suma(*f, "TblX1", "R4"), 6);
        QTemporaryDir dir;
        const QString plik = dir.filePath("rb33.xlsx");
        f->SzablonXlsx = odczyt_xlsx::szablon();
        dialogs->answerFile(plik);
        ASSERT_EQ(f->EksportXlsx(), plik);
        const QJsonObject o = odczyt_xlsx::komorki(plik);
        ASSERT_FALSE(o.contains("blad")) << o.value("blad").toString().toStdString();
        QList<double> liczby;
        for (const QJsonValue &a : o.value("komorki").toObject())
            for (const QJsonValue &k : a.toObject())
                if (k.isDouble())
                    liczby << k.toDouble();
        EXPECT_TRUE(liczby.contains(6.0));
        EXPECT_TRUE(liczby.contains(4.0));
        zamknijSesje(f, RB33);
        wykonaj("DELETE FROM JBRB33 WHERE IDSPRAW=?", {id});
        wykonaj("DELETE FROM JBSPRAWAKT WHERE IDSPRAW=?", {id});
        wykonaj("DELETE FROM JBSPRAWOZD WHERE IDSPRAW=?", {id});
    }
}

// The worksheet: every tab's title, D1 and D2 also before the 2005 form (title
// and header only), the labels of the 2005 form, R1 and R4 as numbers.
TEST_F(FormularzRb33, TheWorksheetReadsBack)
{
    for (const bool stary : {false, true}) {
        SCOPED_TRACE(stary ? "old form" : "2017 period");
        if (stary)
            okres(QStringLiteral("05"), QStringLiteral("2"));
        const int id = nowy(RB33);
        ASSERT_GT(id, 0);
        auto f = forma(RB33);
        wpiszWiersz(*f, "TblA", "G", "083", {{"PAR4", "1"}, {"R1", 1234.5}, {"R4", 99.25}, {"R5", 77.0}});
        wpiszWiersz(*f, "TblC", "W", "020", {{"R4", 50.0}});
        f->Sterownik().ZapiszWszystko();
        QTemporaryDir dir;
        const QString plik = dir.filePath("rb33.xlsx");
        f->SzablonXlsx = odczyt_xlsx::szablon();
        dialogs->answerFile(plik);
        ASSERT_EQ(f->EksportXlsx(), plik);
        const QJsonObject o = odczyt_xlsx::komorki(plik);
        ASSERT_FALSE(o.contains("blad")) << o.value("blad").toString().toStdString();
        QStringList teksty;
        QList<double> liczby;
        for (const QJsonValue &a : o.value("komorki").toObject())
            for (const QJsonValue &k : a.toObject()) {
                if (k.isDouble())
                    liczby << k.toDouble();
                else
                    teksty << k.toString();
            }
        for (const char *t : {"METRYKA", "A.Przychody", "B.Koszty", "C.Stan", "D1.Należności", "D2.Zobowiązania",
                              "Stan na początek okresu"})
            EXPECT_TRUE(teksty.contains(QString::fromUtf8(t))) << t << " in " << teksty.join('|').toStdString();
        EXPECT_TRUE(teksty.contains(stary ? QStringLiteral("Należności") : QStringLiteral("Należności netto")));
        EXPECT_FALSE(teksty.contains(QStringLiteral("Należności netto (pomniejszone o odpis aktualizujący)")));
        EXPECT_TRUE(liczby.contains(1234.5));
        EXPECT_TRUE(liczby.contains(50.0));
        EXPECT_FALSE(liczby.contains(77.0));
        zamknijSesje(f, RB33);
    }
}

// A collective Rb-33 (VAL2 "Zbiorcze") is keyed in like any other, shows the
// recount instead of the correction, asks nothing when shown and is approved
// without its members; its recount without saving leaves it unmodified and
// unsaved, with saving stores the members' sums.
TEST_F(FormularzRb33, ACollectiveReportByVal2)
{
    wykonaj("INSERT INTO JBSPRAWPLAN (PODTYP, ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, DZIAL, ROZDZIAL, VAL1, VAL2, IVAL4) "
            "VALUES (811, ?, ?, ?, ?, 0, 'RB33', '700', '70005', '13', 'Zbiorcze', 0)",
            {kJst, kJb, kontekst.ROK, kontekst.OKRES});
    plan(RB33, 812, 811, QStringLiteral("14"));
    const int czlonek = nowy(RB33, 812);
    ASSERT_GT(czlonek, 0);
    zamknij(RB33);
    wiersz("RB33", czlonek, "G", "083", 100, 80, 0, "0");
    const int id = nowy(RB33, 811);
    ASSERT_GT(id, 0) << komunikaty().join('|').toStdString();
    dialogs->clear();
    auto f = forma(RB33);
    EXPECT_FALSE(komunikaty().join('|').contains("czy przeliczyć")) << komunikaty().join('|').toStdString();
    ASSERT_TRUE(f->Zbiorcze);
    EXPECT_FALSE(f->Skladnik);
    EXPECT_TRUE(f->MozeEdytowac());
    EXPECT_FALSE(f->Siatka("TblA")->readOnly());
    EXPECT_TRUE(f->BtnPrzelZ->isVisibleTo(f.get()));
    EXPECT_TRUE(f->BtnPrzelZ->isEnabled());
    EXPECT_FALSE(f->BtnKor->isVisibleTo(f.get()));
    f->Przelicz_Zbiorcze(false);
    EXPECT_EQ(kody(*f, "TblA"), QStringList{"G083"});
    EXPECT_DOUBLE_EQ(komorka(*f, "TblA1", "H", "", "R4").toDouble(), 80);
    EXPECT_FALSE(f->Sterownik().Zmieniony());
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM JBRB33 WHERE IDSPRAW=? AND KOD='G'", {id}), 0);
    f->Przelicz_Zbiorcze(true);
    EXPECT_FALSE(f->Sterownik().Zmieniony());
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM JBRB33 WHERE IDSPRAW=? AND KOD='G'", {id}), 1);
    dialogs->clear();
    EXPECT_TRUE(f->MoznaZatwierdzic());
    EXPECT_TRUE(komunikaty().isEmpty()) << komunikaty().join('|').toStdString();
    zamknijSesje(f, RB33);
}

// Rb-33's approve button: enabled exactly for an open version that the user
// may edit and holds the right to close.
TEST_F(FormularzRb33, TheApproveButtonNeedsAnOpenEditableReportAndTheCloseRight)
{
    struct Przypadek {
        const char *nazwa;
        bool zatwierdzone, edytowalny, zamykanie, aktywny;
    };
    const QVector<Przypadek> przypadki{
        {"open, both rights", false, true, true, true},
        {"no close right", false, true, false, false},
        {"not editable", false, false, true, false},
        {"approved", true, true, true, false},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const int id = nowy(RB33);
        ASSERT_GT(id, 0);
        if (p.zatwierdzone) {
            zamknij(RB33);
            wykonaj("UPDATE JBSPRAWOZD SET DATAZAK=? WHERE IDSPRAW=?", {data(QDate(2020, 1, 10)), id});
            ASSERT_TRUE(otworzRb(RB33));
        }
        auto f = forma(RB33);
        UprawnieniaInpJB u = f->Sterownik().Uprawnienia;
        u.Edytowalny = p.edytowalny;
        u.MozeZamykac = p.zamykanie;
        u.MozeUsuwac = true;
        f->Sterownik().Uprawnienia = u;
        f->Sterownik().OdswiezStan();
        EXPECT_EQ(f->BtnZakoncz->isEnabled(), p.aktywny);
        zamknijSesje(f, RB33);
        wykonaj("DELETE FROM JBSPRAWAKT");
        wykonaj("DELETE FROM JBSPRAWOZD");
    }
}

// The printout shows the pages of the period's form: D1 and D2 with their
// total from the 2005 form on, the older form without them.
TEST_F(FormularzRb33, ThePrintoutShowsThePagesOfThePeriodsForm)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    for (const bool stary : {false, true}) {
        SCOPED_TRACE(stary ? "old form" : "2005 form");
        if (stary)
            okres(QStringLiteral("05"), QStringLiteral("2"));
        ASSERT_GT(nowy(RB33), 0);
        auto f = forma(RB33);
        f->btnSumy->setChecked(true);
        wpiszWiersz(*f, "TblC", "W", "010", {{"R4", 4321.5}});
        if (!stary) {
            wpiszWiersz(*f, "TblX", "X", "083", {{"PAR4", "0"}, {"R4", 1500.25}});
            wpiszWiersz(*f, "TblX1", "X", "100", {{"R4", 1000.0}});
        }
        const QList<druk::PrzygotowanyWydruk> podglady = podgladyFormularza(okno, *f, QStringLiteral("jb_frSprRB33.frf"));
        ASSERT_EQ(podglady.size(), 1);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("rb33.pdf");
        ASSERT_TRUE(druk::RysowanieWydruku::zapiszPdf(podglady.first(), pdf));
        const QString tekst = UruchomProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(tekst.contains("4 321,50")) << tekst.toStdString();
        EXPECT_TRUE(tekst.contains("Rb-33"));
        EXPECT_EQ(tekst.contains("D1. Należności"), !stary);
        EXPECT_EQ(tekst.contains("I 110"), !stary);
        if (!stary)
            EXPECT_TRUE(tekst.contains("2 500,25")) << tekst.toStdString();
        zamknijSesje(f, RB33);
    }
}

// The print module's section tables of an Rb-33 report (the X and Y
// sections: the rows apart from 100, row 100, and the total row) and its
// remarks under their row's code, read from the report or, in buffer mode,
// from this workstation's copies in the import buffer under the report's
// table names.
TEST_F(FormularzRb33, ThePrintSectionsAndRemarksFromTheReportOrTheBuffer)
{
    const int id = 990001;   // rows without a header: the print module reads by IDSPRAW alone
    wiersz(RB33, id, "X", "100", 1, 0, 1);
    wiersz(RB33, id, "X", "200", 2, 0, 1, "", QStringLiteral("uwaga"));
    wiersz(RB33, id, "X", "", 3, 0, 1);
    wiersz(RB33, id, "G", "0970", 4, 0, 1);
    // The buffer holds every workstation's copies: this one is 7, another's 8.
    const auto bufor = [&](int stanowisko, const char *par, double r1, const QVariant &uwagi) {
        wykonaj(QStringLiteral("INSERT INTO BUF_JBRB33 (BUF_ID, IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, KOD, PAR, PAR4, R1, "
                               "R4, R5, UWAGI) VALUES (?, ?, ?, ?, ?, ?, 'G', ?, '', ?, 0, 1, ?)"),
                {stanowisko, id, kJb, kJst, kontekst.ROK, kontekst.OKRES, QString::fromLatin1(par), r1, uwagi});
    };
    bufor(7, "0830", 5, {});
    bufor(8, "0690", 6, QStringLiteral("cudza uwaga"));

    TdtmDrukJB m(baza());
    TRaportJB r;
    PrzygotujWydrukRB3x(m, r, RB33, id, true, true);
    EXPECT_EQ(m.NazwaTabeli, "JBRB33");
    const auto kwoty = [&](TRaportJB &raport, const char *zbior) {
        QStringList k;
        const druk::ZbiorDanych *z = raport.Silnik.zbior(QString::fromLatin1(zbior));
        for (int i = 0; z && i < z->liczbaWierszy(); ++i)
            k << z->wartosc(i, QStringLiteral("PAR")).toString().trimmed() + QLatin1Char('=')
                    + QString::number(z->wartosc(i, QStringLiteral("R1")).toDouble());
        return k;
    };
    EXPECT_EQ(kwoty(r, "frRB33X"), QStringList{"200=2"});
    EXPECT_EQ(kwoty(r, "frRB33X100"), QStringList{"100=1"});
    EXPECT_EQ(kwoty(r, "frRB33XRAZEM"), QStringList{"=3"});
    EXPECT_EQ(kwoty(r, "frRB33G"), QStringList{"0970=4"});
    EXPECT_TRUE(kwoty(r, "frRB33Y").isEmpty());
    ASSERT_NE(r.Silnik.zbior(QStringLiteral("frRB33G")), nullptr);
    EXPECT_GE(r.Silnik.zbior(QStringLiteral("frRB33G"))->kolumna(QStringLiteral("R5")), 0);
    ASSERT_NE(r.Silnik.zbior(QStringLiteral("qrUwagi")), nullptr);
    EXPECT_EQ(r.Silnik.zbior(QStringLiteral("qrUwagi"))->liczbaWierszy(), 1);
    // The form's printing then sets the remarks of any report: the Rb types
    // declare theirs, which keep the code the template prints them under.
    TRaportJB u;
    m.UwagiSprawozdania(u, RB33, id);
    ASSERT_NE(u.Silnik.zbior(QStringLiteral("qrUwagi")), nullptr);
    EXPECT_EQ(u.Silnik.zbior(QStringLiteral("qrUwagi"))->liczbaWierszy(), 1);
    EXPECT_GE(u.Silnik.zbior(QStringLiteral("qrUwagi"))->kolumna(QStringLiteral("KOD")), 0);

    m.TrybBufora = true;
    m.BufId = 7;
    TRaportJB b;
    PrzygotujWydrukRB3x(m, b, RB33, id, true, true);
    EXPECT_EQ(m.NazwaTabeli, "BUF_JBRB33");
    EXPECT_EQ(kwoty(b, "frRB33G"), QStringList{"0830=5"});   // the report's names, the buffer's rows
    ASSERT_NE(b.Silnik.zbior(QStringLiteral("qrUwagi")), nullptr);
    EXPECT_EQ(b.Silnik.zbior(QStringLiteral("qrUwagi"))->liczbaWierszy(), 0);
    m.UwagiSprawozdania(b, RB33, id);
    EXPECT_EQ(b.Silnik.zbior(QStringLiteral("qrUwagi"))->liczbaWierszy(), 0);   // another workstation's remark
    EXPECT_GE(b.Silnik.zbior(QStringLiteral("qrUwagi"))->kolumna(QStringLiteral("KOD")), 0);
}
