// The family suite over the Rb-3x forms: for Rb-30 .. Rb-34 a report
// begun on its plan row, a paragraph row keyed into the form and saved by its
// frame, every template printed from the form, the form's xlsx workbook.
#include "../../framework/rodzina/SuitaRodziny.h"
#include "SesjaRb3x.h"

#include "reports/plans/rb/RejestracjaRB.h"
#include "reports/plans/rb/dmSprawJB_RB.h"
#include "reports/plans/rb3x/RejestracjaRb3x.h"

namespace {

template <const char *Typ>
class RodzinaRb3x : public SesjaRb3x {
protected:
    static QString typ() { return QString::fromLatin1(Typ); }
    void zadeklaruj() { ZadeklarujTypyRB(); }
    void zarejestruj()
    {
        ZarejestrujRodzineRB(&kontekst);
        ZarejestrujRodzineRb3x();
    }
    bool otworzTyp() { return otworzRb(typ()); }

    // A revenue paragraph row keyed into tab A and saved by the frame.
    QVariantMap wpisz()
    {
        std::unique_ptr<TfrmInpRb3x> f = forma(typ());
        wpiszWiersz(*f, QStringLiteral("TblA"), QStringLiteral("G"), QStringLiteral("083"),
                    {{"PAR4", "0"}, {"R1", 2000.0}, {"R4", 1234.56}});
        f->Sterownik().ZapiszDaneSprawozdania(false);
        return {{"KOD", "G"}, {"PAR", "083"}, {"R4", 1234.56}};
    }

    druk::PrzygotowanyWydruk wydrukuj(const QString &plik, int, QStringList &teksty)
    {
        std::unique_ptr<TfrmInpRb3x> f = forma(typ());
        const QList<druk::PrzygotowanyWydruk> podglady = podgladyFormularza(okno, *f, plik);
        teksty = {f->Uklad().symbol, QStringLiteral("1 234,56")};
        EXPECT_EQ(podglady.size(), 1) << komunikaty().join(QLatin1Char('|')).toStdString();
        return podglady.value(0);
    }

    void skoroszyt(const QString &plik)
    {
        std::unique_ptr<TfrmInpRb3x> f = forma(typ());
        f->SzablonXlsx = odczyt_xlsx::szablon();
        dialogs->answerFile(plik);
        EXPECT_EQ(f->EksportXlsx(), plik);
    }
};

constexpr char kRb30[] = "RB30";
constexpr char kRb31[] = "RB31";
constexpr char kRb32[] = "RB32";
constexpr char kRb33[] = "RB33";
constexpr char kRb34[] = "RB34";

using Rodzina30 = RodzinaRb3x<kRb30>;
using Rodzina31 = RodzinaRb3x<kRb31>;
using Rodzina33 = RodzinaRb3x<kRb33>;

// Rb-32 is reported for periods ending before 2006; it has no worksheet export.
class Rodzina32 : public RodzinaRb3x<kRb32> {
protected:
    static constexpr const char *bezSkoroszytu = "Rb-32 has no worksheet export";
    void SetUp() override
    {
        RodzinaRb3x<kRb32>::SetUp();
        okres(QStringLiteral("05"), QStringLiteral("4"));
    }
};

// Rb-34 on the unit's summary plan row (its rows carry their section and chapter).
class Rodzina34 : public RodzinaRb3x<kRb34> {
protected:
    void SetUp() override
    {
        RodzinaRb3x<kRb34>::SetUp();
        plan(typ(), podtyp(typ()), 0, QStringLiteral("0"));
    }
    QVariantMap wpisz()
    {
        std::unique_ptr<TfrmInpRb3x> f = forma(typ());
        wpiszWiersz(*f, QStringLiteral("TblA"), QStringLiteral("G"), QStringLiteral("083"),
                    {{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"PAR4", "0"}, {"R1", 2000.0}, {"R4", 1234.56}});
        f->Sterownik().ZapiszDaneSprawozdania(false);
        return {{"KOD", "G"}, {"PAR", "083"}, {"DZIAL", "801"}, {"R4", 1234.56}};
    }
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Rb30, SuitaRodziny, Rodzina30);
INSTANTIATE_TYPED_TEST_SUITE_P(Rb31, SuitaRodziny, Rodzina31);
INSTANTIATE_TYPED_TEST_SUITE_P(Rb32, SuitaRodziny, Rodzina32);
INSTANTIATE_TYPED_TEST_SUITE_P(Rb33, SuitaRodziny, Rodzina33);
INSTANTIATE_TYPED_TEST_SUITE_P(Rb34, SuitaRodziny, Rodzina34);
