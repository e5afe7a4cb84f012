// The printouts and workbooks of the Rb-N and Rb-ZN forms on both storages:
// each template of a form printed to PDF and read back as text, the version
// of the Rb-N template by the period, and the workbooks read back by a
// spreadsheet reader.
#include "../framework/formularz/OdczytXlsx.h"
#include "SesjaPozycji.h"
#include "core/uOkresy.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "platform/db/MemTable.h"
#include "platform/print/PodgladWydruku.h"
#include "platform/print/RysowanieWydruku.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Adds to the position fixture what printing needs: a lookup of template versions, the print
// module, and a window handler that collects each previewed printout in `podglady` for reading
// back as text.
class WydrukPozycji : public SesjaPozycji {
protected:
    void SetUp() override
    {
        SesjaPozycji::SetUp();
        // The skip ends SetUp here, yet the test framework still runs TearDown, which then
        // releases a print module that was never made.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        // The template versions as the session looks them up, on the fixture's database.
        SzablonyWydrukow::UstawWyszukiwanieWersji([this](const QString &obiekt, const QString &rok, const QString &okres,
                                                         const QDate &) {
            // The period is reduced to its end date, bound twice below: a version applies when it
            // starts on or before that day and ends on or after it.
            const QDate koniec = uOkresy::KoniecOkresu(rok, okres);
            const QVariant w = wartosc(QStringLiteral("SELECT NAZWAWERSJIOBIEKTU FROM S_OBIEKTYWERSJE WHERE NAZWAOBIEKTU=? "
                                                      "AND DATAOD<=? AND DATADO>=?"),
                                       {obiekt, data(koniec), data(koniec)});
            // An object with no version row for the date keeps its own name.
            return w.isNull() || w.toString().isEmpty() ? obiekt : w.toString();
        });
        // The session's print module: the remarks of the printout.
        ASSERT_TRUE(dmDrukJB::DtmDrukJBUtworz(&baza()));
        // The addressee chosen, the preview closed; the printout kept.
        okno = [this](QDialog &d) {
            // Every window is accepted, but only previews are kept, so the addressee window does
            // not disturb the count of printouts.
            if (auto *p = qobject_cast<druk::PodgladWydruku *>(&d))
                podglady << p->wydruk();
            return int(QDialog::Accepted);
        };
    }
    void TearDown() override
    {
        // The print module works on the fixture's database, so it goes before the base teardown.
        dmDrukJB::DtmDrukJBZwolnij();
        // The lookup captured this test object and would outlive it if it stayed registered.
        SzablonyWydrukow::UstawWyszukiwanieWersji(nullptr);
        SesjaPozycji::TearDown();
    }
    QList<druk::PrzygotowanyWydruk> podglady;
    // Turns a printout into searchable text: it is drawn to a PDF in a temporary folder, and
    // pdftotext writes the text to standard output, with -layout keeping the cells of a row on one
    // line. A failed PDF gives a marker text, so the caller's comparison fails and shows why.
    static QString tekstStron(const druk::PrzygotowanyWydruk &w)
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("n.pdf"));
        if (!druk::RysowanieWydruku::zapiszPdf(w, pdf))
            return QStringLiteral("<no pdf>");
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(60000);
        // Ligatures ("ﬁ") as their letters.
        return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    }
    // Every text is in the printout.
    static void zawiera(const QString &tekst, const QStringList &napisy)
    {
        // Expectations rather than assertions, so one run reports all missing texts.
        for (const QString &n : napisy)
            EXPECT_TRUE(tekst.contains(n)) << n.toStdString() << "\n" << tekst.toStdString();
    }
};

} // namespace

// Prints one filled form through three templates. The texts in `wspolne` must appear in each
// printout, while `napisy` and `brak` hold what a single template must show or must leave out.
TEST_F(WydrukPozycji, EachReceivablesTemplatePrintsTheFormWithItsRows)
{
    TdtmSprawJB_N21 *m = otworzN();
    ASSERT_TRUE(m);
    auto f = pokazN();
    // The two amounts lie in different rows and columns of N1: 1234.5 + 0.25 = 1234.75. That sum
    // is typed nowhere, so finding "1 234,75" proves that the computed totals reach the paper.
    wpisz(*m->MemN21, kN11, "KR", 1234.5);
    wpisz(*m->MemN21, kN12, "ZF", 0.25);
    wpisz(*m->MemN21B, kN6, "Z", 77);
    // The remark belongs to a single row, so the cursor must stand on N1.2 before the edit.
    ASSERT_TRUE(naPozycji(*m->MemN21, kN12));
    m->MemN21->edit();
    m->MemN21->fieldByName(QStringLiteral("UWAGI")).setValue(QStringLiteral("pożyczka dla spółki komunalnej"));
    m->MemN21->post();
    const QStringList wspolne{QStringLiteral("SPRAWOZDANIE Rb-N"), QStringLiteral("A. Należności oraz wybrane aktywa finansowe"),
                              QStringLiteral("N1.1. krótkoterminowe"), QStringLiteral("1 234,50"), QStringLiteral("1 234,75"),
                              QStringLiteral("dłużnicy zagraniczni"), QStringLiteral("B. Należności z tytułu udzielonych poręczeń"),
                              QStringLiteral("N6. należności z tytułu udzielonych"), QStringLiteral("77,00")};
    // The comparison is case-sensitive, so "Kierownik jednostki" of the signed template is not
    // mistaken for "(kierownik jednostki)" of the other two.
    const struct {
        const char *opis;
        std::function<void()> drukuj;
        QStringList napisy, brak;
    } warianty[] = {
        {"plain", [&] { f->BtnViewClick(); },
         {QStringLiteral("(kierownik jednostki)"), QStringLiteral("Adresat"), QStringLiteral("pożyczka dla spółki komunalnej")},
         {}},
        {"simplified header", [&] { f->UproszczonyNaglowek->trigger(); }, {QStringLiteral("(kierownik jednostki)")},
         {QStringLiteral("Adresat"), QStringLiteral("Nazwa i adres jednostki sprawozdawczej")}},
        {"e-signed", [&] { f->Drukuj(TFrmInpN21JB::NazwaSzablonu(2), true); }, {QStringLiteral("Kierownik jednostki")},
         {QStringLiteral("(kierownik jednostki)")}},
    };
    for (const auto &w : warianty) {
        SCOPED_TRACE(w.opis);
        // Exactly one new preview is required, which makes podglady.last() the printout of this
        // variant and not a leftover of the previous one.
        const int przed = int(podglady.size());
        w.drukuj();
        ASSERT_EQ(int(podglady.size()), przed + 1) << komunikaty().join(QLatin1Char('|')).toStdString();
        const QString tekst = tekstStron(podglady.last());
        zawiera(tekst, wspolne + w.napisy);
        for (const QString &n : w.brak)
            EXPECT_FALSE(tekst.contains(n)) << n.toStdString();
    }
    // The form was built on references to the session and its module, so it must be destroyed
    // before the session closes.
    f.reset();
    zamknij(QStringLiteral("N"));
}

TEST_F(WydrukPozycji, TheReceivablesTemplateOf2009IsTheFormOf2008)
{
    // The lookup is checked alone first: the fourth quarter of "09" gives the file with the suffix
    // _1, the same quarter of "10" the plain one.
    for (const auto &[rok, plik] : {std::pair{"09", "jb_frSprN21_1.frf"}, std::pair{"10", "jb_frSprN21.frf"}})
        EXPECT_EQ(SzablonyWydrukow::PlikSzablonu(QStringLiteral("jb_frSprN21.frf"), QString::fromLatin1(rok), QStringLiteral("4")),
                  QString::fromLatin1(plik));
    // The period has to change before the session opens, because the opened report and its
    // positions depend on it.
    okres2009();
    TdtmSprawJB_N21 *m = otworzN();
    ASSERT_TRUE(m);
    auto f = pokazN();
    // Position 183 + 1 = 184 is the row after N1 in the older dictionary; the 10 typed there must
    // come back as "10,00".
    wpisz(*m->MemN21, kN1_08 + 1, "KK", 10);
    f->BtnViewClick();
    ASSERT_EQ(podglady.size(), 1) << komunikaty().join(QLatin1Char('|')).toStdString();
    zawiera(tekstStron(podglady.first()),
            {QStringLiteral("SPRAWOZDANIE Rb-N"), QStringLiteral("N. należności ogółem (N1.+N2.+N3.+N4.+N5.)"), QStringLiteral("10,00")});
    f.reset();
    zamknij(QStringLiteral("N"));
}

// Both templates must show the same content: the liabilities of part A, the assets of part B and
// the budget part "85", which planZN stored as VAL1 of the plan row.
TEST_F(WydrukPozycji, TheStateTreasuryTemplatesPrintBothPartsAndTheBudgetPart)
{
    TdtmSprawJB_ZN2 *m = otworzZN();
    ASSERT_TRUE(m) << komunikaty().join(QLatin1Char('|')).toStdString();
    auto f = pokazZN();
    // The two rows under E2 add up to 100 + 50 = 150, a figure that exists only as the computed
    // "150,00". The 3.5 belongs to part B and is printed as "3,50".
    wpisz(*m->MemZN2, kE21, "KK", 100);
    wpisz(*m->MemZN2, kE22, "KK", 50);
    wpisz(*m->MemZN2N, kN31, "ZZ", 3.5);
    // The loop value also serves as the count of earlier previews: 0 before the button's print and
    // 1 before the direct one.
    for (int wariant : {0, 1}) {
        SCOPED_TRACE(wariant);
        wariant == 0 ? f->BtnViewClick() : f->Drukuj(TFrmInpZN2JB::NazwaSzablonu(1), false);
        ASSERT_EQ(int(podglady.size()), wariant + 1) << komunikaty().join(QLatin1Char('|')).toStdString();
        zawiera(tekstStron(podglady.last()),
                {QStringLiteral("SPRAWOZDANIE Rb-ZN"), QStringLiteral("Skarbu Państwa"), QStringLiteral("Część budżetowa: 85"),
                 QStringLiteral("A. Zobowiązania według tytułów dłużnych"), QStringLiteral("wierzyciele krajowi"),
                 QStringLiteral("E2. kredyty i pożyczki"), QStringLiteral("150,00"),
                 QStringLiteral("B. Należności oraz wybrane aktywa finansowe"), QStringLiteral("N3.1 gotówka"), QStringLiteral("3,50")});
    }
    f.reset();
    zamknij(QStringLiteral("ZN"));
}

// Exports a workbook from each form and compares cells by address. One amount is typed per form,
// so each further cell holding it shows a total that was computed.
TEST_F(WydrukPozycji, TheWorkbooksHoldBothPartsNamesForRbNSymbolsForRbZN)
{
    TdtmSprawJB_N21 *m = otworzN();
    ASSERT_TRUE(m);
    auto f = pokazN();
    f->SzablonXlsx = odczyt_xlsx::szablon();
    wpisz(*m->MemN21, kN11, "KR", 100.5);
    QTemporaryDir folder;
    const QString plikN = folder.path() + QStringLiteral("/n.xlsx");
    // The file name must be queued before the export, which asks for it.
    dialogs->answerFile(plikN);
    ASSERT_EQ(f->EksportXlsx(), plikN);
    QJsonObject w = odczyt_xlsx::komorki(plikN);
    // A missing cell would read as an empty text or 0, so a reader's error is ruled out before any
    // cell is compared.
    ASSERT_FALSE(w.contains(QStringLiteral("blad"))) << w.value(QStringLiteral("blad")).toString().toStdString();
    QString arkusz = w.value(QStringLiteral("arkusze")).toArray().at(0).toString();
    QJsonObject k = w.value(QStringLiteral("komorki")).toObject().value(arkusz).toObject();
    // Part A has its title in row 8, column headings in row 9 and positions from row 10. The 100.5
    // typed into KR of N1.1 stands in E10 as the KR subtotal of N1, and in B11 as the total across
    // the columns of N1.1.
    EXPECT_EQ(k.value(QStringLiteral("A8")).toString(), QStringLiteral("A. Należności oraz wybrane aktywa finansowe"));
    EXPECT_EQ(k.value(QStringLiteral("A9")).toString(), QStringLiteral("NAZWA"));
    EXPECT_EQ(k.value(QStringLiteral("E9")).toString(), QStringLiteral("KR"));
    EXPECT_EQ(k.value(QStringLiteral("A10")).toString(), QStringLiteral("N1. papiery wartościowe (N1.1.+N1.2.)"));
    EXPECT_DOUBLE_EQ(k.value(QStringLiteral("E10")).toDouble(), 100.5);
    EXPECT_DOUBLE_EQ(k.value(QStringLiteral("B11")).toDouble(), 100.5);
    // Part B repeats the pattern below part A: title in row 27, headings in row 28, its position
    // in row 29.
    EXPECT_EQ(k.value(QStringLiteral("A27")).toString(), QStringLiteral("B. Należności z tytułu udzielonych poręczeń i gwarancji "));
    EXPECT_EQ(k.value(QStringLiteral("C28")).toString(), QStringLiteral("F"));
    EXPECT_EQ(k.value(QStringLiteral("A29")).toString(), QStringLiteral("N6. należności z tytułu udzielonych poręczeń i gwarancji"));
    // The first form and session are ended before the ZN session is opened.
    f.reset();
    zamknij(QStringLiteral("N"));

    TdtmSprawJB_ZN2 *z = otworzZN();
    ASSERT_TRUE(z);
    auto g = pokazZN();
    g->SzablonXlsx = odczyt_xlsx::szablon();
    wpisz(*z->MemZN2, kE21, "KK", 7);
    const QString plikZN = folder.path() + QStringLiteral("/zn.xlsx");
    dialogs->answerFile(plikZN);
    ASSERT_EQ(g->EksportXlsx(), plikZN);
    w = odczyt_xlsx::komorki(plikZN);
    ASSERT_FALSE(w.contains(QStringLiteral("blad"))) << w.value(QStringLiteral("blad")).toString().toStdString();
    arkusz = w.value(QStringLiteral("arkusze")).toArray().at(0).toString();
    k = w.value(QStringLiteral("komorki")).toObject().value(arkusz).toObject();
    // Here column A holds symbols instead of names. The 7 typed for E2.1 is in J11, and J10, one
    // row up, repeats it as the subtotal of E2.
    EXPECT_EQ(k.value(QStringLiteral("A8")).toString(), QStringLiteral("A. Zobowiązania według tytułów dłużnych"));
    EXPECT_EQ(k.value(QStringLiteral("A9")).toString(), QStringLiteral("JESTU"));
    EXPECT_EQ(k.value(QStringLiteral("A11")).toString(), QStringLiteral("E2.1."));
    EXPECT_DOUBLE_EQ(k.value(QStringLiteral("J11")).toDouble(), 7);
    EXPECT_DOUBLE_EQ(k.value(QStringLiteral("J10")).toDouble(), 7);
    EXPECT_EQ(k.value(QStringLiteral("A16")).toString(), QStringLiteral("B. Należności oraz wybrane aktywa finansowe"));
    EXPECT_EQ(k.value(QStringLiteral("A18")).toString(), QStringLiteral("N3"));
    EXPECT_TRUE(odczyt_xlsx::czesc(plikZN, QStringLiteral("xl/worksheets/sheet1.xml")).contains(QStringLiteral("<dimension ref=\"A1:E19\"")));
    g.reset();
    zamknij(QStringLiteral("ZN"));
}
