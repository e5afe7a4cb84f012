// The Rb-34 form: the control number in both counting modes, tab C by
// period, the lock of the partial reports, the sums button's cycle and the
// SUMY_ROZP defaults, the summary report loaded from the partial ones, the
// worksheet read back and the printout (only this workstation's buffer rows;
// pages 4 and 5 hidden only above four pages).
#include "../../framework/rodzina/SuitaRodziny.h"
#include "SesjaRb3x.h"

#include "core/uOkresy.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/WersjeWydrukowZBazy.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/plans/rb/dmSprawJB_RB.h"
#include "reports/plans/rb3x/InpRB34JB.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "platform/print/RysowanieWydruku.h"

#include <QFileInfo>
#include <QJsonObject>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

const QString RB34 = QStringLiteral("RB34");
constexpr int kCzastkowy = 705, kSumaryczny = 715;

KwotyWierszaRb3x g(const char *dzial, const char *rozdzial, const char *par, const char *par4)
{
    KwotyWierszaRb3x w;
    w.kod = QStringLiteral("G");
    w.dzial = QString::fromLatin1(dzial);
    w.rozdzial = QString::fromLatin1(rozdzial);
    w.par = QString::fromLatin1(par);
    w.par4 = QString::fromLatin1(par4);
    return w;
}

class FormularzRb34 : public SesjaRb3x {
protected:
    void SetUp() override
    {
        SesjaRb3x::SetUp();
        for (const char *o : {"1", "2", "3", "4"})
            if (liczba(QStringLiteral("SELECT COUNT(*) FROM JBS_TYPOKR WHERE TYPSPR='RB34' AND OKRES=?"),
                       {QString::fromLatin1(o)})
                == 0)
                wykonaj(QStringLiteral("INSERT INTO JBS_TYPOKR (TYPSPR, OKRES, OKRES2, GMPW, PRZEKAZ, OBOW, PRZEKPUSTE) "
                                       "VALUES ('RB34', ?, 0, 'GMPWZ', 1, 0, 1)"),
                        {QString::fromLatin1(o)});
        // A partial plan row (its symbol in VAL1) and the summary one.
        plan(RB34, kCzastkowy, 0, QStringLiteral("7"));
        wykonaj("INSERT INTO JBSPRAWPLAN (PODTYP, ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, DZIAL, ROZDZIAL, VAL1, VAL2, "
                "IVAL4) VALUES (?, ?, ?, ?, ?, 0, 'RB34', '0', '0', '0', '', 0)",
                {kSumaryczny, kJst, kJb, kontekst.ROK, kontekst.OKRES});
    }
    QString parametr(int id)
    {
        return wartosc("SELECT WARTOSC FROM JBSPRAWOZDPARAMS WHERE IDSPRAW=? AND NAZWA='SUMY_ROZP'", {id}).toString();
    }
    // A click on the sums button.
    static void klik(TfrmInpRB34JB &f) { f.btnSumy->click(); }
};

} // namespace

// The control number: by the regulation the section and chapter count once
// per run of rows with the same pair, by the ministry system for each row;
// "083" with an empty fourth digit adds 83, a doubled code adds 0.
TEST(KontrolnaRb34, BothCountingModes)
{
    const QVector<KwotyWierszaRb3x> dwa{g("600", "60016", "083", "0"), g("600", "60016", "092", "0")};
    EXPECT_EQ(UkladRb3x::LiczbaKontrolnaRb34(dwa, "G", true), 600 + 60016 + 830 + 920);
    EXPECT_EQ(UkladRb3x::LiczbaKontrolnaRb34(dwa, "G", false), 2 * (600 + 60016) + 830 + 920);
    const QVector<KwotyWierszaRb3x> inne{g("600", "60016", "083", ""), g("600", "60016", "083_1", "0"),
                                         g("700", "70005", "092", "0"), g("600", "60016", "097", "0")};
    // A pair that returns after another counts again.
    EXPECT_EQ(UkladRb3x::LiczbaKontrolnaRb34(inne, "G", true), 600 + 60016 + 83 + 700 + 70005 + 920 + 600 + 60016 + 970);
    EXPECT_EQ(UkladRb3x::LiczbaKontrolnaRb34({}, "G", true), 0);
    // A section or chapter that is no whole number stops the count; a blank
    // one (a row just begun) counts 0.
    for (const auto &[dzial, rozdzial] : {std::pair{"6a0", "60016"}, std::pair{"600", "6001 6"}, std::pair{"600", "x"}}) {
        SCOPED_TRACE(std::string(dzial) + "/" + rozdzial);
        EXPECT_THROW(UkladRb3x::LiczbaKontrolnaRb34({g(dzial, rozdzial, "083", "0")}, "G", true), EConvertError);
        EXPECT_THROW(UkladRb3x::LiczbaKontrolnaRb34({g(dzial, rozdzial, "083", "0")}, "G", false), EConvertError);
    }
    EXPECT_EQ(UkladRb3x::LiczbaKontrolnaRb34({g("", "", "083", "0")}, "G", true), 830);
    // Letters of other rows are not read.
    EXPECT_EQ(UkladRb3x::LiczbaKontrolnaRb34({g("6a0", "", "083", "0")}, "M", true), 0);
    // The layout forms H and L from it: an empty tab gives H "0" and L = K 150.
    UkladRb3x u = UkladRb3x::Dla("RB34", OkresRb3x::Dla(QDate(2019, 12, 31)));
    QVector<KwotyWierszaRb3x> w{g("", "", "", ""), {}, {}};
    w[0].kod = "H";
    w[1].kod = "K";
    w[1].par = "150";
    w[1].r[0] = 7;
    w[2].kod = "L";
    w[2].par = "190";
    u.Przelicz(w, {});
    EXPECT_EQ(w[0].par, "0");
    EXPECT_DOUBLE_EQ(w[2].r[0], 7);
}

// Tab C by period: W 021 and W 022 from 2006-06; the labels of 2014.
TEST(UkladRb34, TabCByPeriod)
{
    const auto kody = [](const QDate &d) {
        QStringList r;
        const UkladRb3x u = UkladRb3x::Dla("RB34", OkresRb3x::Dla(d));
        for (const WierszRb3x &w : u.Sekcja("TblC")->wiersze)
            r << w.par + "=" + w.etykieta;
        return r;
    };
    EXPECT_EQ(kody(QDate(2006, 3, 31)), (QStringList{"020=Należności", "040=Zobowiązania"}));
    EXPECT_EQ(kody(QDate(2013, 12, 31)),
              (QStringList{"020=Należności", "021=Kwota odpisu aktualizującego należności",
                           "022=Kwota odsetek od należności niezapłaconych w terminie", "040=Zobowiązania"}));
    EXPECT_EQ(kody(QDate(2014, 3, 31)).value(0), "020=Należności netto");
    EXPECT_EQ(kody(QDate(2014, 3, 31)).value(2),
              "022=Odsetki od należności niezapłaconych w terminie (nieobjęte odpisem aktualizującym)");
    EXPECT_EQ(InpRB34JB::OpisPozycji(OkresRb3x::Dla(QDate(2013, 12, 31)), "W", "020"), "Należności");
    EXPECT_TRUE(InpRB34JB::OpisPozycji(OkresRb3x::Dla(QDate(2006, 3, 31)), "W", "021").isEmpty());
    EXPECT_TRUE(InpRB34JB::OpisPozycji(OkresRb3x::Dla(QDate(2013, 12, 31)), "G", "083").isEmpty());
    // Pages 4 and 5 are hidden only above four pages.
    EXPECT_EQ(TfrmInpRB34JB::UkryteStronyRb34(4), QList<int>{});
    EXPECT_EQ(TfrmInpRB34JB::UkryteStronyRb34(5), (QList<int>{3, 4}));
    EXPECT_EQ(TfrmInpRB34JB::UkryteStronyRb34(7), (QList<int>{3, 4}));
}

// The lock: a partial report (any VAL1 but "0", empty included) while in force.
TEST(UkladRb34, TheLockMatrix)
{
    struct P {
        const char *VAL1;
        bool blokada, zablokowane;
    };
    for (const P &p : {P{"12", true, true}, P{"", true, true}, P{"0", true, false}, P{"12", false, false},
                       P{"0", false, false}})
        EXPECT_EQ(InpRB34JB::Zablokowane(QString::fromLatin1(p.VAL1), p.blokada), p.zablokowane)
            << p.VAL1 << " " << p.blokada;
}

// The sums button cycles off -> by the ministry system -> by the regulation
// -> off and writes SUMY_ROZP; a new report counts by the ministry system,
// an approved one without the parameter by the regulation.
TEST_F(FormularzRb34, TheSumsButtonCycleAndTheDefaults)
{
    const int id = nowy(RB34, kSumaryczny);
    ASSERT_GT(id, 0);
    auto f = forma(RB34);
    auto &r = static_cast<TfrmInpRB34JB &>(*f);
    EXPECT_FALSE(r.WgRozporzadzenia);
    EXPECT_TRUE(r.Sumaryczne);
    EXPECT_EQ(f->Modul()->MemSprawozdparams->locate("NAZWA", "SUMY_ROZP") ? f->Modul()->MemSprawozdparams->fieldByName("WARTOSC").asString()
                                                                          : QString(),
              "0");
    // To "off" first, whatever the header said.
    while (f->AutoSum)
        klik(r);
    EXPECT_EQ(f->btnSumy->text(), "sumy nie liczone");
    EXPECT_FALSE(f->btnSumy->isChecked());
    klik(r);
    EXPECT_EQ(f->btnSumy->text(), "sumy według bestii");
    EXPECT_TRUE(f->AutoSum);
    EXPECT_FALSE(r.WgRozporzadzenia);
    EXPECT_TRUE(f->btnSumy->isChecked());
    klik(r);
    EXPECT_EQ(f->btnSumy->text(), "sumy według rozp");
    EXPECT_TRUE(r.WgRozporzadzenia);
    klik(r);
    EXPECT_EQ(f->btnSumy->text(), "sumy nie liczone");
    EXPECT_FALSE(f->AutoSum);
    EXPECT_TRUE(f->Sterownik().Zmieniony());
    f->Sterownik().ZapiszWszystko();
    EXPECT_EQ(parametr(id), "1");
    EXPECT_EQ(wartosc("SELECT AUTOSUM FROM JBSPRAWOZD WHERE IDSPRAW=?", {id}).toString(), "N");
    zamknijSesje(f, RB34);

    // Approved without the parameter: by the regulation.
    wykonaj("DELETE FROM JBSPRAWOZDPARAMS WHERE IDSPRAW=?", {id});
    wykonaj("UPDATE JBSPRAWOZD SET DATAZAK=?, AUTOSUM='T' WHERE IDSPRAW=?", {data(QDate(2020, 1, 10)), id});
    ASSERT_TRUE(otworzRb(RB34, kSumaryczny));
    auto a = forma(RB34);
    EXPECT_TRUE(static_cast<TfrmInpRB34JB &>(*a).WgRozporzadzenia);
    EXPECT_EQ(a->btnSumy->text(), "sumy według rozp");
    EXPECT_FALSE(a->btnSumy->isEnabled());
    zamknijSesje(a, RB34);
}

// The control number of typed rows in both modes; a partial report's new
// row takes the plan row's section and chapter, which the grid does not show.
TEST_F(FormularzRb34, TypedRowsFormTheControlNumberInBothModes)
{
    ASSERT_GT(nowy(RB34, kSumaryczny), 0);
    auto f = forma(RB34);
    auto &r = static_cast<TfrmInpRB34JB &>(*f);
    while (f->AutoSum)
        klik(r);
    klik(r);   // by the ministry system
    wpiszWiersz(*f, "TblA", "G", "083", {{"DZIAL", "600"}, {"ROZDZIAL", "60016"}, {"PAR4", "0"}, {"R4", 10.0}});
    wpiszWiersz(*f, "TblA", "G", "092", {{"DZIAL", "600"}, {"ROZDZIAL", "60016"}, {"PAR4", "0"}, {"R4", 5.5}});
    wpiszWiersz(*f, "TblA1", "K", "150", {{"R4", 1.0}});
    EXPECT_EQ(komorka(*f, "TblA1", "H", "", "PAR").toString(), QString::number(2 * (600 + 60016) + 830 + 920));
    EXPECT_DOUBLE_EQ(komorka(*f, "TblA1", "H", "", "R4").toDouble(), 15.5);
    EXPECT_DOUBLE_EQ(komorka(*f, "TblA1", "L", "190", "R4").toDouble(), 16.5);
    klik(r);   // by the regulation
    EXPECT_EQ(komorka(*f, "TblA1", "H", "", "PAR").toString(), QString::number(600 + 60016 + 830 + 920));
    EXPECT_EQ(f->editH->text(), QString::number(600 + 60016 + 830 + 920));
    zamknijSesje(f, RB34);

    ASSERT_GT(nowy(RB34, kCzastkowy), 0);
    auto c = forma(RB34);
    EXPECT_FALSE(static_cast<TfrmInpRB34JB &>(*c).Sumaryczne);
    wpiszWiersz(*c, "TblB", "M", "430", {{"PAR4", "0"}, {"R4", 2.0}});
    EXPECT_EQ(komorka(*c, "TblB", "M", "430", "DZIAL").toString(), "700");
    EXPECT_EQ(komorka(*c, "TblB", "M", "430", "ROZDZIAL").toString(), "70005");
    db::DataGrid *gb = c->Siatka("TblB");
    EXPECT_TRUE(gb->isColumnHidden(gb->dataModel()->columnOf("DZIAL")));
    EXPECT_FALSE(static_cast<TfrmInpRB34JB &>(*c).btnSumaryczne->isVisibleTo(c.get()));
    zamknijSesje(c, RB34);
}

// A section typed as no whole number: the conversion error is shown, the
// control rows keep what they had, and the form goes on.
TEST_F(FormularzRb34, ANonNumericSectionStopsTheCountWithAConversionError)
{
    ASSERT_GT(nowy(RB34, kSumaryczny), 0);
    auto f = forma(RB34);
    auto &r = static_cast<TfrmInpRB34JB &>(*f);
    while (!f->AutoSum)
        klik(r);
    wpiszWiersz(*f, "TblA", "G", "083", {{"DZIAL", "600"}, {"ROZDZIAL", "60016"}, {"PAR4", "0"}, {"R4", 10.0}});
    const QString przed = komorka(*f, "TblA1", "H", "", "PAR").toString();
    ASSERT_FALSE(przed.isEmpty());
    dialogs->clear();
    wpiszWiersz(*f, "TblA", "G", "092", {{"DZIAL", "6a0"}, {"ROZDZIAL", "60016"}, {"PAR4", "0"}, {"R4", 5.5}});
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("'6a0' nie jest poprawną liczbą całkowitą")))
        << komunikaty().join('|').toStdString();
    EXPECT_EQ(komorka(*f, "TblA1", "H", "", "PAR").toString(), przed);
    EXPECT_DOUBLE_EQ(komorka(*f, "TblA1", "H", "", "R4").toDouble(), 10.0);
    zamknijSesje(f, RB34);
}

// The summary report loaded from the partial ones: the question, the sums,
// modified; nothing stored until saved.
TEST_F(FormularzRb34, TheSummaryReportLoadsThePartialOnes)
{
    const int czastkowy = nowy(RB34, kCzastkowy);
    ASSERT_GT(czastkowy, 0);
    {
        auto c = forma(RB34);
        EXPECT_NO_THROW(wpiszWiersz(*c, "TblA", "G", "083", {{"PAR4", "0"}, {"R4", 40.0}}));
        EXPECT_NO_THROW(c->Sterownik().ZapiszWszystko()) << komunikaty().join('|').toStdString();
        zamknijSesje(c, RB34);
    }
    const int id = nowy(RB34, kSumaryczny);
    ASSERT_GT(id, 0);
    auto f = forma(RB34);
    auto &r = static_cast<TfrmInpRB34JB &>(*f);
    dialogs->clear();
    dialogs->answer(ui::Button::No);
    EXPECT_NO_THROW(r.btnSumaryczneClick());
    EXPECT_TRUE(f->Tabela("TblA")->isEmpty());
    dialogs->clear();
    dialogs->answer(ui::Button::Yes);
    EXPECT_NO_THROW(r.btnSumaryczneClick()) << komunikaty().join('|').toStdString();
    EXPECT_EQ(komunikaty().value(0), "Czy chcesz wczytać dane ze sprawozdań cząstkowych?");
    EXPECT_DOUBLE_EQ(komorka(*f, "TblA", "G", "083", "R4").toDouble(), 40);
    EXPECT_EQ(komorka(*f, "TblA", "G", "083", "DZIAL").toString(), "700");
    EXPECT_TRUE(f->Sterownik().Zmieniony());
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM JBRB34 WHERE IDSPRAW=?", {id}), 0);
    dialogs->clear();
    try {
        f->Sterownik().ZapiszWszystko();
    } catch (const std::exception &) {
        ADD_FAILURE() << "the save was refused: " << komunikaty().join('|').toStdString();
    }
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM JBRB34 WHERE IDSPRAW=? AND KOD='G'", {id}), 1);
    zamknijSesje(f, RB34);
}

// A partial report whose plan row names a symbol of more than one character
// (the planned-report list keeps up to 16) is saved with that symbol in each
// of its rows, and the summary report sums it, on both storages.
TEST_F(FormularzRb34, APartialReportWithALongerSymbolIsSavedAndSummed)
{
    int podtyp = 725;
    for (const auto &[symbol, par, r4] : {std::tuple{QStringLiteral("12"), "083", 40.0},
                                         std::tuple{QStringLiteral("1234567890ABCDEF"), "092", 5.5}}) {
        SCOPED_TRACE(symbol.toStdString());
        plan(RB34, ++podtyp, 0, symbol);
        const int id = nowy(RB34, podtyp);
        ASSERT_GT(id, 0);
        auto f = forma(RB34);
        wpiszWiersz(*f, "TblA", "G", par, {{"PAR4", "0"}, {"R4", r4}});
        dialogs->clear();
        try {
            f->Sterownik().ZapiszWszystko();
        } catch (const std::exception &) {
            ADD_FAILURE() << "the save was refused: " << komunikaty().join('|').toStdString();
        }
        EXPECT_GT(liczba("SELECT COUNT(*) FROM JBRB34 WHERE IDSPRAW=?", {id}), 0);
        EXPECT_EQ(liczba("SELECT COUNT(*) FROM JBRB34 WHERE IDSPRAW=? AND (SYMBOL <> ? OR SYMBOL IS NULL)", {id, symbol}), 0);
        zamknijSesje(f, RB34);
    }
    ASSERT_GT(nowy(RB34, kSumaryczny), 0);
    auto f = forma(RB34);
    dialogs->clear();
    dialogs->answer(ui::Button::Yes);
    EXPECT_NO_THROW(static_cast<TfrmInpRB34JB &>(*f).btnSumaryczneClick()) << komunikaty().join('|').toStdString();
    EXPECT_DOUBLE_EQ(komorka(*f, "TblA", "G", "083", "R4").toDouble(), 40);
    EXPECT_DOUBLE_EQ(komorka(*f, "TblA", "G", "092", "R4").toDouble(), 5.5);
    zamknijSesje(f, RB34);
}

// The print menu's 2009 item prints the form of 2009 (no version in the database).
TEST_F(FormularzRb34, The2009ItemTakesTheFormOf2009)
{
    SzablonyWydrukow::UstawWyszukiwanieWersji([](const QString &obiekt, const QString &, const QString &, const QDate &) {
        return obiekt;
    });
    struct Przywroc {
        ~Przywroc() { SzablonyWydrukow::UstawWyszukiwanieWersji(nullptr); }
    } przywroc;
    ASSERT_GT(nowy(RB34, kSumaryczny), 0);
    auto f = forma(RB34);
    EXPECT_EQ(f->PlikWydruku(f->SzablonWydruku(2), QStringLiteral("09"), QStringLiteral("4")),
              QStringLiteral("jb_frSprRB34_2009.frf"));
    EXPECT_EQ(f->PlikWydruku(f->SzablonWydruku(0), kontekst.ROK, kontekst.OKRES), QStringLiteral("jb_frSprRB34.frf"));
    zamknijSesje(f, RB34);
}

// The worksheet: section and chapter of the paragraph rows, the labels of tab C.
TEST_F(FormularzRb34, TheWorksheetReadsBack)
{
    ASSERT_GT(nowy(RB34, kSumaryczny), 0);
    auto f = forma(RB34);
    wpiszWiersz(*f, "TblA", "G", "083", {{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"PAR4", "0"}, {"R1", 12.5}, {"R4", 99.25}});
    wpiszWiersz(*f, "TblC", "W", "040", {{"R4", 50.0}});
    f->Sterownik().ZapiszWszystko();
    QTemporaryDir dir;
    const QString plik = dir.filePath("rb34.xlsx");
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
    for (const char *t : {"A.Przychody", "B.Koszty", "C.Stan", "801", "80101", "Zobowiązania", "Dział"})
        EXPECT_TRUE(teksty.contains(QString::fromUtf8(t))) << t << " in " << teksty.join('|').toStdString();
    EXPECT_TRUE(liczby.contains(99.25));
    EXPECT_TRUE(liczby.contains(50.0));
    zamknijSesje(f, RB34);
}

// The printout reads the report's rows, or from the import buffer only this
// workstation's copy; W 021 and W 022 only from 2006-06.
TEST_F(FormularzRb34, ThePrintoutReadsItsOwnRows)
{
    const int id = nowy(RB34, kSumaryczny);
    ASSERT_GT(id, 0);
    auto f = forma(RB34);
    wpiszWiersz(*f, "TblA", "G", "083", {{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"PAR4", "0"}, {"R4", 4321.5}});
    f->Sterownik().ZapiszWszystko();
    ASSERT_TRUE(f->frReport1.WczytajWydruk(QStringLiteral("jb_frSprRB34.frf")));
    f->PrzygotujWydruk();
    const auto wiersze = [&](const char *zbior) {
        const druk::ZbiorDanych *z = f->frReport1.Silnik.zbior(QString::fromLatin1(zbior));
        return z ? z->liczbaWierszy() : -1;
    };
    EXPECT_EQ(wiersze("frdsRB34G"), 1);
    EXPECT_EQ(wiersze("frdsRB34G_1"), 0);
    EXPECT_EQ(wiersze("frdsRB34W21"), 1);
    EXPECT_EQ(wiersze("frdsRB34H"), 1);
    // Only the remarks that say something are printed.
    for (const auto &[uwaga, drukowane] : {std::pair{"   ", 0}, {"Zwrot dotacji", 1}}) {
        wykonaj("UPDATE JBRB34 SET UWAGI = ? WHERE IDSPRAW = ? AND KOD = 'G' AND PAR = '083'", {QString::fromUtf8(uwaga), id});
        ASSERT_TRUE(f->frReport1.WczytajWydruk(QStringLiteral("jb_frSprRB34.frf")));
        f->PrzygotujWydruk();
        EXPECT_EQ(wiersze("frdsUwagi"), drukowane) << uwaga;
    }
    wykonaj("UPDATE JBRB34 SET UWAGI = NULL WHERE IDSPRAW = ?", {id});

    // The buffer: this workstation's copy (7) and another's (8).
    for (const int buf : {7, 8})
        wykonaj("INSERT INTO BUF_JBRB34 (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, KOD, PAR, PAR4, DZIAL, ROZDZIAL, STATUS, R1, R4, "
                "BUF_ID) VALUES (?, ?, ?, ?, ?, 'G', ?, '0', '801', '80101', '0', 0, ?, ?)",
                {id, kJb, kJst, kontekst.ROK, kontekst.OKRES, buf == 7 ? QStringLiteral("097") : QStringLiteral("069"),
                 buf * 1.0, buf});
    TdtmDrukJB *druk = SesjaSprawozdania::Biezaca()->ModulDruku();
    ASSERT_NE(druk, nullptr);
    druk->TrybBufora = true;
    druk->BufId = 7;
    ASSERT_TRUE(f->frReport1.WczytajWydruk(QStringLiteral("jb_frSprRB34.frf")));
    f->PrzygotujWydruk();
    druk->TrybBufora = false;
    druk->BufId = 0;
    const druk::ZbiorDanych *b = f->frReport1.Silnik.zbior(QStringLiteral("frdsRB34G"));
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->liczbaWierszy(), 1);
    EXPECT_EQ(b->wartosc(0, QStringLiteral("PAR")).toString(), "097");

    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        const QList<druk::PrzygotowanyWydruk> podglady = podgladyFormularza(okno, *f, QStringLiteral("jb_frSprRB34.frf"));
        ASSERT_EQ(podglady.size(), 1);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("rb34.pdf");
        ASSERT_TRUE(druk::RysowanieWydruku::zapiszPdf(podglady.first(), pdf));
        const QString tekst = UruchomProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(tekst.contains("4 321,50")) << tekst.toStdString();
        EXPECT_TRUE(tekst.contains("Rb-34"));
        EXPECT_TRUE(tekst.contains("W 021"));
    }
    zamknijSesje(f, RB34);
}

// The version of the Rb-34 printout that a new installation's database
// names (the form of June 2006 to 2009), printed from a saved report of the
// fourth quarter of 2009: the form's print button takes the version's file
// (looked up as the session does), and the report's amount is on the printout.
TEST_F(FormularzRb34, TheVersionANewInstallationNamesPrintsASavedReportOfItsPeriod)
{
    const WersjeWydrukowZBazy wersjeZBazy(baza());
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const auto wersje = testing_support::wiersze(baza(), QStringLiteral("SELECT NAZWAWERSJIOBIEKTU, DATAOD, DATADO FROM S_OBIEKTYWERSJE "
                                                                       "WHERE NAZWAOBIEKTU = 'jb_frSprRB34.frf'"));
    ASSERT_EQ(wersje.size(), 1);
    const QString plik = wersje.first().value(0).toString().trimmed();
    ASSERT_LE(wersje.first().value(1).toDate(), QDate(2009, 12, 31));
    ASSERT_GE(wersje.first().value(2).toDate(), QDate(2009, 12, 31));
    okres(QStringLiteral("09"), QStringLiteral("4"));
    ASSERT_GT(nowy(RB34, kSumaryczny), 0) << komunikaty().join('|').toStdString();
    auto f = forma(RB34);
    wpiszWiersz(*f, "TblA", "G", "083", {{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"PAR4", "0"}, {"R4", 4321.5}});
    f->Sterownik().ZapiszWszystko();
    f->BtnViewClick();
    EXPECT_EQ(QFileInfo(f->frReport1.PlikZaladowany()).fileName(), plik);
    const QList<druk::PrzygotowanyWydruk> podglady = podgladyFormularza(okno, *f, f->frReport1.PlikZaladowany());
    ASSERT_EQ(podglady.size(), 1) << komunikaty().join('|').toStdString();
    const QString tekst = podglad_testowy::TekstStron(podglady.first());
    EXPECT_TRUE(tekst.contains(QStringLiteral("4 321,50"))) << tekst.toStdString();
    zamknijSesje(f, RB34);
}
