// Every shipped printout of the revenue and expenditure reports, one report
// each, written to PDF and read back with pdftotext (the CSV layouts as the
// CSV export writes them): the statutory columns of each form, the rows and
// sums, and what each variant adds. The partial reports' printout through the
// form's command.
#include "SesjaDW.h"

#include "reports/framework/druk/TPodgladForm.h"
#include "reports/framework/druk/TfrmAdresat.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "platform/print/EksportWydruku.h"

#include <QFileInfo>


namespace {

class WydrukiDW : public SesjaDW {
protected:
    void SetUp() override
    {
        SesjaDW::SetUp();
        if (!jestPdftotext())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        // A revenue and an expenditure report with their rozdział sums (STATUS "1").
        d = raport(QStringLiteral("D"));
        const QVariantMap kwotyD{{"R1", 1000.0}, {"R4", 400.5}, {"R11", 11.0}, {"R11Z", 12.0}, {"R11R", 13.0}};
        wiersz(QStringLiteral("D"), d, "75615", QStringLiteral("031"), kwotyD);
        wiersz(QStringLiteral("D"), d, "75615", QStringLiteral("0"), kwotyD, {}, QStringLiteral("1"));
        w = raport(QStringLiteral("W"));
        wiersz(QStringLiteral("W"), w, "80101", QStringLiteral("421"),
               {{"R1", 2000.0}, {"R4", 1500.25}, {"R12", 6.0}, {"R12U", 7.0}, {"R14", 10.0}});
        wiersz(QStringLiteral("W"), w, "80101", QString(), {{"R1", 500.0}}, QStringLiteral("1400"));
        wiersz(QStringLiteral("W"), w, "80101", QStringLiteral("0"),
               {{"R1", 2500.0}, {"R4", 1500.25}, {"R12", 6.0}, {"R12U", 7.0}, {"R14", 10.0}}, {}, QStringLiteral("1"));
    }

    // The template laid out over the report's data sets (as PDF text, or as CSV lines).
    QString tekst(const QString &plik, bool csv)
    {
        const bool dochody = plik.startsWith(QLatin1String("jb_frSprD"));
        TRaportJB r;
        EXPECT_TRUE(r.WczytajWydruk(plik)) << plik.toStdString();
        dochody ? dmDrukJB::DtmDrukJB()->UwagiD2(r, d) : dmDrukJB::DtmDrukJB()->UwagiW2(r, w);
        const QString typ = dochody ? QStringLiteral("D") : QStringLiteral("W");
        r.Silnik.ustawObslugeZmiennych(
            [typ](const QString &n, QVariant &v) { return uRTUtilsJB::PodajZmiennaWydruku(n, v, typ); });
        if (csv) {
            r.Silnik.ustawBezPodzialuStron(true);
            return druk::EksportWydruku::csv(r.Silnik.przygotuj());
        }
        const QString pdf = m_pdf.filePath(plik + QStringLiteral(".pdf"));
        EXPECT_TRUE(druk::RysowanieWydruku::zapiszPdf(r.Silnik.przygotuj(), pdf));
        return pdfNaTekst(pdf);
    }

    int d = 0, w = 0;

private:
    QTemporaryDir m_pdf;
};

} // namespace

TEST_F(WydrukiDW, EachPrintoutShowsItsFormsColumnsAndTheReport)
{
    const QStringList dochody{"SPRAWOZDANIE Rb-27S", "o dochodach budżetowych", "75615", "0310", "1 000,00", "400,50",
                              "Razem", "Strona 1 z 1"};
    const QStringList wydatki{"SPRAWOZDANIE Rb-28S", "o wydatkach budżetowych", "80101", "4210", "2 000,00", "1 500,25",
                              "Zaangażowanie", "Razem", "Strona 1 z 1"};
    // Single words of the column headers (a header wraps within its column).
    const QStringList przed2006D{"Ordynacji", "11,00"};
    const QStringList od2006D{"Umorzenie", "12,00", "13,00"};
    const QStringList przed2006W{"6,00"};
    const QStringList od2006W{"ubiegłych", "7,00"};
    const QStringList fundusz{"sołeckiego", "10,00"};
    const QStringList grupy{"Grupa", "1400"};
    const QStringList podpisy{"(kierownik jednostki)", "(główny księgowy / skarbnik)"};
    const QStringList ePodpisy{"Kierownik jednostki", "Główny księgowy / Skarbnik"};
    const QStringList paragrafy{"Zestawienie według paragrafów", "Razem wg paragrafów"};
    const QStringList procent{"wykonania", "40,05"};
    const QStringList procentW{"wykonania", "75,01"};
    const struct {
        const char *plik;
        QStringList sa, brak;
    } przypadki[] = {
        {"jb_frSprD_2005.frf", dochody + przed2006D + podpisy, od2006D},
        {"jb_frSprD.frf", dochody + od2006D + podpisy, przed2006D},
        {"jb_frSprD_epodpis.frf", dochody + od2006D + ePodpisy, podpisy},
        {"jb_frSprD_par_2005.frf", dochody + przed2006D + paragrafy, od2006D},
        {"jb_frSprD_par.frf", dochody + od2006D + paragrafy, przed2006D},
        {"jb_frSprD_R_2005.frf", dochody + przed2006D + procent, od2006D},
        {"jb_frSprD_R.frf", dochody + od2006D + procent, przed2006D},
        {"jb_frSprW_2005.frf", wydatki + przed2006W + podpisy, od2006W + fundusz + grupy},
        {"jb_frSprW.frf", wydatki + od2006W + podpisy, przed2006W + fundusz + grupy},
        {"jb_frSprW_2008.frf", wydatki + od2006W + podpisy, przed2006W + fundusz + grupy},
        {"jb_frSprW_2010.frf", wydatki + od2006W + fundusz + podpisy, przed2006W + grupy},
        {"jb_frSprW_2019.frf", wydatki + od2006W + fundusz + grupy + podpisy, przed2006W},
        {"jb_frSprW_epodpis.frf", wydatki + od2006W + fundusz + ePodpisy, grupy + podpisy},
        {"jb_frSprW_2019_epodpis.frf", wydatki + od2006W + fundusz + grupy + ePodpisy, podpisy},
        {"jb_frSprW_par_2005.frf", wydatki + przed2006W + paragrafy, od2006W},
        {"jb_frSprW_par_2009.frf", wydatki + od2006W + paragrafy, przed2006W + fundusz},
        {"jb_frSprW_par.frf", wydatki + od2006W + fundusz + grupy + paragrafy, przed2006W},
        {"jb_frSprW_R_2005.frf", wydatki + przed2006W + procentW, od2006W},
        {"jb_frSprW_R.frf", wydatki + od2006W + procentW, fundusz},
        {"jb_frSprW_R_2008.frf", wydatki + od2006W + procentW, fundusz},
        {"jb_frSprW_R_2010.frf", wydatki + od2006W + fundusz + grupy + procentW, przed2006W},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.plik);
        const QString t = tekst(QString::fromLatin1(p.plik), false);
        for (const QString &s : p.sa)
            EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << t.toStdString();
        for (const QString &s : p.brak)
            EXPECT_FALSE(t.contains(s)) << s.toStdString();
    }
}

TEST_F(WydrukiDW, TheCsvLayoutsWriteAHeaderAndAFieldPerColumnOnEveryLine)
{
    const struct {
        const char *plik;
        const char *naglowek;
        const char *wiersz;
        int pol;
    } przypadki[] = {
        {"jb_frSprD_csv_2005.frf", "Dział;Rozdział;Paragraf;Plan;", "756;75615;0310;1 000,00;", 14},
        {"jb_frSprD_csv.frf", "Dział;Rozdział;Paragraf;Plan;", "756;75615;0310;1 000,00;", 15},
        {"jb_frSprW_csv_2005.frf", "Dział;Rozdział;Paragraf;Plan (po zmianach);", "801;80101;4210;2 000,00;", 9},
        {"jb_frSprW_csv_2009.frf", "Dział;Rozdział;Paragraf;Plan (po zmianach);", "801;80101;4210;2 000,00;", 10},
        {"jb_frSprW_csv.frf", "Dział;Rozdział;Grupa;Paragraf;Plan (po zmianach);", "801;80101;;4210;2 000,00;", 12},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.plik);
        const QStringList linie = tekst(QString::fromLatin1(p.plik), true).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_GE(linie.size(), 4);
        EXPECT_TRUE(linie.first().startsWith(QString::fromUtf8(p.naglowek))) << linie.first().toStdString();
        const QString wiersz = QString::fromUtf8(p.wiersz);
        EXPECT_TRUE(std::any_of(linie.begin(), linie.end(), [&wiersz](const QString &l) { return l.startsWith(wiersz); }))
            << linie.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(linie.last().startsWith(QStringLiteral("Razem;")));
        for (const QString &l : linie)
            EXPECT_EQ(l.count(QLatin1Char(';')) + 1, p.pol) << l.toStdString();
    }
}

TEST_F(WydrukiDW, ThePartialReportsPrintoutListsEachPartsRows)
{
    kontekst.Czastkowe = true;
    const QVariant od = data(QDate(2019, 1, 1)), doDnia = data(QDate(2019, 12, 31));
    wykonaj(QStringLiteral("INSERT INTO S_SPRCZAST (CZAST, NAZWA, DPOCZ, DKON) VALUES (1, 'Szkoła', ?, ?)"), {od, doDnia});
    wykonaj(QStringLiteral("INSERT INTO S_SPRCZAST (CZAST, NAZWA, DPOCZ, DKON) VALUES (2, 'Przedszkole', ?, ?)"), {od, doDnia});
    for (const int czast : {1, 2}) {
        const int id = raport(QStringLiteral("W"), kJb, 0, {}, QStringLiteral("T"), czast);
        wiersz(QStringLiteral("W"), id, "80101", QStringLiteral("421"), {{"R1", 100.0 * czast}, {"R4", 10.0 * czast}});
    }
    std::unique_ptr<TfrmInpW2JB> f = forma<TfrmInpW2JB>(QStringLiteral("W"));
    const QString t = wydruk([&f] { f->RaportCzastkowychClick(); });
    for (const char *s : {"Raport sprawozdań cząstkowych", "SPRAWOZDANIE Rb-28S", "Szkoła", "Przedszkole", "80101", "4210",
                          "Zakup materiałów i wyposażenia", "100,00", "200,00", "300,00", "Razem"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    // The form's own template stays loaded.
    EXPECT_TRUE(f->frReport1.PlikZaladowany().endsWith(QStringLiteral("jb_frSprW_2019.frf")));
    f->Sterownik().ZapisujPrzyZamknieciu = false;
    f.reset();
    zamknij(QStringLiteral("W"));
}

// Each version of the revenue and expenditure printouts that a new
// installation's database names, printed from a saved report of a period
// within the version's dates through the form's own command: the version's
// file is the one laid out, and the report's amounts are on it. A CSV layout:
// the file the export takes for that period, laid out over the report.
TEST_F(WydrukiDW, EachVersionANewInstallationNamesPrintsASavedReportOfItsPeriod)
{
    struct WersjaWydruku {
        QString obiekt, plik;
        QDate od, do_;
    };
    QList<WersjaWydruku> wersje;
    for (const QVariantList &r : testing_support::wiersze(baza(), QStringLiteral("SELECT NAZWAOBIEKTU, NAZWAWERSJIOBIEKTU, DATAOD, DATADO "
                                                                              "FROM S_OBIEKTYWERSJE WHERE NAZWAOBIEKTU LIKE 'jb_frSprD%' OR "
                                                                              "(NAZWAOBIEKTU LIKE 'jb_frSprW%' AND NAZWAOBIEKTU NOT LIKE "
                                                                              "'jb_frSprWS%') ORDER BY NAZWAOBIEKTU, DATAOD")))
        wersje.append({r.value(0).toString().trimmed(), r.value(1).toString().trimmed(), r.value(2).toDate(), r.value(3).toDate()});
    // Every layout of both reports that changed with the regulations.
    ASSERT_GE(wersje.size(), 18);
    int n = 0;
    for (const WersjaWydruku &v : wersje) {
        SCOPED_TRACE((v.obiekt + QStringLiteral(" -> ") + v.plik).toStdString());
        EXPECT_FALSE(SzablonyWydrukow::Sciezka(v.plik).isEmpty()) << "not shipped";
        // The first quarter that ends within the version's dates.
        const QDate koniec = QDate(v.od.year(), (v.od.month() - 1) / 3 * 3 + 1, 1).addMonths(3).addDays(-1);
        ASSERT_LE(koniec, v.do_);
        okres(QString::number(koniec.year() % 100).rightJustified(2, QLatin1Char('0')), QString::number(koniec.month() / 3));
        const bool dochody = v.obiekt.startsWith(QLatin1String("jb_frSprD"));
        const QString typ = dochody ? QStringLiteral("D") : QStringLiteral("W");
        const bool ePodpis = v.obiekt.contains(QLatin1String("_epodpis"));
        // An amount of this report alone.
        const int grosze = 100000 + 11111 * ++n;
        const QString kwota = QStringLiteral("%1 %2,%3")
                                  .arg(grosze / 100000)
                                  .arg(grosze / 100 % 1000, 3, 10, QLatin1Char('0'))
                                  .arg(grosze % 100, 2, 10, QLatin1Char('0'));
        // A version of its own: a period may hold the report of an earlier case.
        const int id = raport(typ, kJb, n, ePodpis ? koniec.addDays(20) : QDate());
        (dochody ? d : w) = id;
        const char *rozdzial = dochody ? "75615" : "80101";
        const QVariantMap kwoty{{"R1", grosze / 100.0}, {"R4", 400.5}};
        wiersz(typ, id, rozdzial, dochody ? QStringLiteral("031") : QStringLiteral("421"), kwoty);
        wiersz(typ, id, rozdzial, QStringLiteral("0"), kwoty, {}, QStringLiteral("1"));
        if (ePodpis) {
            // The approved report's signature, as the e-signed printout shows it.
            Konfiguracja().Podpis = 0;
            wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZDEPODPIS (ID_EPODPIS, IDSPRAW, ROLA, ZUPOWAZNIENIA, PODPISUJACY, DATA_WAZNOSCI, "
                                   "ID_SPRAWXML) VALUES (?, ?, 'Kierownik jednostki', 0, 'Jan Kowalski', ?, 1)"),
                    {n, id, data(koniec.addDays(20))});
        }

        std::unique_ptr<TfrmInpDW> f;
        if (dochody)
            f = forma<TfrmInpD2JB>(typ, false);
        else
            f = forma<TfrmInpW2JB>(typ, false);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->Klasyfikacja().PlikSzablonu(v.obiekt), v.plik);
        QString tekstWydruku, zaladowany;
        if (v.obiekt.contains(QLatin1String("_csv"))) {
            tekstWydruku = tekst(f->Klasyfikacja().PlikSzablonu(v.obiekt), true);
            zaladowany = f->Klasyfikacja().PlikSzablonu(v.obiekt);
        } else {
            QTemporaryDir katalog;
            const QString pdf = katalog.filePath(QStringLiteral("wersja.pdf"));
            bool pokazany = false;
            okno = [&](QDialog &dlg) {
                if (qobject_cast<TfrmAdresat *>(&dlg))
                    return int(QDialog::Accepted);
                if (auto *podglad = qobject_cast<TPodgladForm *>(&dlg)) {
                    zaladowany = QFileInfo(f->frReport1.PlikZaladowany()).fileName();
                    pokazany = druk::RysowanieWydruku::zapiszPdf(podglad->wydruk(), pdf);
                }
                return int(QDialog::Rejected);
            };
            if (v.obiekt.contains(QLatin1String("_par")))
                f->DrukujParClick();
            else if (v.obiekt.contains(QLatin1String("_R")))
                f->DrukujRClick();
            else if (ePodpis)
                f->EPodpisClick();
            else
                f->DrukujClick();
            okno = nullptr;
            tekstWydruku = pokazany ? pdfNaTekst(pdf) : QString();
        }
        EXPECT_EQ(zaladowany, v.plik) << komunikaty().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(tekstWydruku.contains(kwota)) << kwota.toStdString() << "\n" << tekstWydruku.toStdString();
        f->Sterownik().ZapisujPrzyZamknieciu = false;
        f.reset();
        zamknij(typ);
    }
}

// A report stored with its rows but without the rozdział sum rows (read in
// without them, or written by another program): the printout still lists
// every row under its rozdział with the rozdział's sums, whether the report
// is open (nothing changed, so nothing saved before printing) or approved; a
// stored sum row is printed as it is.
TEST_F(WydrukiDW, RowsStoredWithoutTheirRozdzialSumsArePrintedUnderSumsMadeFromThem)
{
    const struct {
        const char *typ;
        bool zatwierdzony;
        const char *bezSum1, *bezSum2, *zSuma;   // the rozdziały
        const char *par;
    } przypadki[] = {
        {"D", false, "75615", "75616", "75618", "031"},
        {"D", true, "75615", "75616", "75618", "031"},
        {"W", false, "80101", "80104", "80110", "421"},
        {"W", true, "80101", "80104", "80110", "421"},
    };
    for (const auto &p : przypadki) {
        const QString typ = QString::fromLatin1(p.typ);
        SCOPED_TRACE(typ.toStdString() + (p.zatwierdzony ? " approved" : " open"));
        const int id = raport(typ, kJb, 10 + (p.zatwierdzony ? 1 : 0), p.zatwierdzony ? kontekst.DKON : QDate());
        const QString par = QString::fromLatin1(p.par);
        // Two rows in the first rozdział, one in the second, none with its sum row.
        wiersz(typ, id, p.bezSum1, par, {{"R1", 1111.11}, {"R4", 100.01}});
        wiersz(typ, id, p.bezSum1, typ == QLatin1String("D") ? QStringLiteral("069") : QStringLiteral("430"),
               {{"R1", 2222.0}, {"R4", 200.02}});
        wiersz(typ, id, p.bezSum2, par, {{"R1", 3000.5}, {"R4", 50.05}});
        // The third with its stored sum row, printed as stored.
        wiersz(typ, id, p.zSuma, par, {{"R1", 4444.44}, {"R4", 400.04}});
        wiersz(typ, id, p.zSuma, QStringLiteral("0"), {{"R1", 5555.55}, {"R4", 400.04}}, {}, QStringLiteral("1"));

        std::unique_ptr<TfrmInpDW> f;
        if (typ == QLatin1String("D"))
            f = forma<TfrmInpD2JB>(typ, !p.zatwierdzony);
        else
            f = forma<TfrmInpW2JB>(typ, !p.zatwierdzony);
        ASSERT_TRUE(f);
        const QString t = wydruk([&f] { f->Drukuj(); });
        // The rows; the sums of the rozdziały made from them; the stored
        // sum; the totals of the sums.
        for (const char *s : {"1 111,11", "2 222,00", "3 000,50", "4 444,44", "3 333,11", "300,03", "50,05", "5 555,55",
                              "11 889,16", "750,12", p.bezSum1, p.bezSum2, p.zSuma})
            EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
        // An approved report is printed as it is stored: nothing is written.
        if (p.zatwierdzony)
            EXPECT_EQ(testing_support::wiersze(baza(), QStringLiteral("SELECT COUNT(*) FROM JB%1 WHERE IDSPRAW = ? AND STATUS = '1'")
                                                           .arg(typ + QLatin1Char('2')),
                                               {id})
                          .value(0)
                          .value(0)
                          .toInt(),
                      1);
        f->Sterownik().ZapisujPrzyZamknieciu = false;
        f.reset();
        zamknij(typ);
    }
}
