// The family suite over the Rb types on the report module alone: their
// forms come with their own families, so the rows are keyed through the
// module's memory tables and saved as the forms save them (rows, then the
// header), on a plan row of the unit.
#include "../../framework/rodzina/SuitaRodziny.h"
#include "BazaRB.h"

#include "reports/framework/sesja/uRTUtilsJB.h"
#include "reports/plans/rb/RejestracjaRB.h"

namespace {

constexpr const char *kFormaPozniej = "the form comes with its family";

template <const char *Typ>
class RodzinaRbTypu : public BazaRB {
public:
    static constexpr const char *bezWydruku = kFormaPozniej;
    static constexpr const char *bezSkoroszytu = kFormaPozniej;
    static constexpr const char *bezOtwieracza = kFormaPozniej;

protected:
    static QString typ() { return QString::fromLatin1(Typ); }
    void zadeklaruj() { ZadeklarujTypyRB(); }
    void zarejestruj() { ZarejestrujRodzineRB(&kontekst); }
    // The report of the unit's plan row, as the opener chooses it.
    bool otworzTyp()
    {
        if (!m_podtyp) {
            const QString t = typ();
            // Every type reported by the unit's JST kind in the fourth quarter.
            wykonaj(QStringLiteral("DELETE FROM JBS_TYPOKR WHERE TYPSPR=? AND OKRES='4' AND OKRES2=0"), {t});
            wykonaj(QStringLiteral("INSERT INTO JBS_TYPOKR (TYPSPR, OKRES, OKRES2, GMPW, PRZEKAZ, OBOW, PRZEKPUSTE) "
                                   "VALUES (?, '4', 0, 'GMPW', '1', '1', '1')"),
                    {t});
            if (t == QLatin1String("RB34"))
                m_podtyp = plan(t, QStringLiteral("2"), QStringLiteral("801"), QStringLiteral("80101"), 0, kJb,
                                QStringLiteral("85"));
            else if (t == QLatin1String("RB50") || t == QLatin1String("RBZZ"))
                m_podtyp = plan(t, QStringLiteral("85"));
            else
                m_podtyp = plan(t, QStringLiteral("1"), QStringLiteral("801"), QStringLiteral("80101"));
        }
        return otworz(typ(), m_podtyp);
    }

    // One row of the type (Rb-27ZZ also a DU row, Rb-34 its parameter)
    // keyed into the module and saved as the form saves: rows, then the header.
    QVariantMap wpisz()
    {
        TdtmSprawJB_RB *m = sesyjny();
        EXPECT_NE(m, nullptr);
        if (!m)
            return {};
        const QString t = typ();
        QVariantMap w;
        if (t == QLatin1String("RB50"))
            w = {{QStringLiteral("KODN"), QStringLiteral("D")}, {QStringLiteral("SYMBOL"), QStringLiteral("D")},
                 {QStringLiteral("KOD"), QStringLiteral("G")},  {QStringLiteral("DZIAL"), QStringLiteral("801")},
                 {QStringLiteral("ROZDZIAL"), QStringLiteral("80101")}, {QStringLiteral("STATUS"), QStringLiteral("0")},
                 {QStringLiteral("PAR"), QStringLiteral("083")}, {QStringLiteral("PAR4"), QStringLiteral("0")},
                 {QStringLiteral("KW1"), 1234.5},              {QStringLiteral("KW2"), 77.25}};
        else if (t == QLatin1String("RBZZ"))
            w = {{QStringLiteral("DZIAL"), QStringLiteral("801")}, {QStringLiteral("ROZDZIAL"), QStringLiteral("80101")},
                 {QStringLiteral("STATUS"), QStringLiteral("0")},  {QStringLiteral("PAR"), QStringLiteral("083")},
                 {QStringLiteral("PAR4"), QStringLiteral("0")},    {QStringLiteral("R1"), 1234.5},
                 {QStringLiteral("R4"), 77.25},                    {QStringLiteral("R6"), 3.0}};
        else {
            w = {{QStringLiteral("KOD"), QStringLiteral("G")}, {QStringLiteral("PAR"), QStringLiteral("083")},
                 {QStringLiteral("PAR4"), QStringLiteral("0")}, {QStringLiteral("R1"), 1234.5},
                 {QStringLiteral("R4"), 77.25}};
            if (t != QLatin1String("RB32") && t != QLatin1String("RB34"))
                w.insert(QStringLiteral("R5"), 3.0);
        }
        db::MemTable *mem = m->TabelaTypu(t);
        EXPECT_NE(mem, nullptr);
        if (!mem)
            return {};
        dopisz(*mem, w);
        if (t == QLatin1String("RBZZ"))
            dopisz(*m->MemRBZZdu, {{QStringLiteral("DU"), QStringLiteral("A")},
                                   {QStringLiteral("DZIAL"), QStringLiteral("801")},
                                   {QStringLiteral("ROZDZIAL"), QStringLiteral("80101")},
                                   {QStringLiteral("STATUS"), QStringLiteral("0")},
                                   {QStringLiteral("R2"), 12.5}});
        EXPECT_TRUE(m->ZapiszBiezace(t, false)) << m->OstatniBlad().toStdString();
        uRTUtilsJB::ZapiszSprawozdanie();
        return w;
    }

private:
    int m_podtyp = 0;
};

constexpr char kRB30[] = "RB30", kRB31[] = "RB31", kRB32[] = "RB32",
               kRB50[] = "RB50", kRBZZ[] = "RBZZ";
using RodzinaRB30 = RodzinaRbTypu<kRB30>;
using RodzinaRB31 = RodzinaRbTypu<kRB31>;
using RodzinaRB32 = RodzinaRbTypu<kRB32>;
using RodzinaRB50 = RodzinaRbTypu<kRB50>;
using RodzinaRBZZ = RodzinaRbTypu<kRBZZ>;

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(RB30, SuitaRodziny, RodzinaRB30);
INSTANTIATE_TYPED_TEST_SUITE_P(RB31, SuitaRodziny, RodzinaRB31);
INSTANTIATE_TYPED_TEST_SUITE_P(RB32, SuitaRodziny, RodzinaRB32);
INSTANTIATE_TYPED_TEST_SUITE_P(RB50, SuitaRodziny, RodzinaRB50);
INSTANTIATE_TYPED_TEST_SUITE_P(RBZZ, SuitaRodziny, RodzinaRBZZ);
