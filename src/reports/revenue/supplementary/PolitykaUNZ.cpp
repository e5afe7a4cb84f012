/*
 * Supplies the paged tree form with what differs between Rb-UN and Rb-UZ. The factory picks a
 * policy by type, and both policies work on the module passed in by reference, so the module must
 * outlive them. Rb-UN answers with the module's own rows for whatever page is asked. Rb-UZ owns a
 * set of page tables built over MemUNZ and forwards the page work to it: Rozdziel follows a load
 * and Scal precedes a save. The group fill is common to both types and works on MemUNZ.
 */
#include "reports/revenue/supplementary/PolitykaUNZ.h"

#include "reports/revenue/supplementary/OknoSumowaniaUNZ.h"
#include "reports/revenue/supplementary/dmSprawJB_UNZ.h"
#include "reports/revenue/supplementary/dmUZ.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"

#include <QDate>

namespace {

const QString kNazwa = QStringLiteral("NAZWA");

// The numbers in the captions run one ahead of the field names: the name is column 1 and the total
// KWOTA1 column 2, so KWOTA2 is headed "3.". KWOTA6 and KWOTA7 are listed here regardless of the
// period; TytulKolumny and KolumnaWidoczna adjust them to it.
QVector<KolumnaStrony> kolumnyWalut()
{
    return {{kNazwa, QStringLiteral("Wyszczególnienie")},
            {QStringLiteral("KWOTA1"), QStringLiteral("ogółem (kol.3+4+5+6+7)"), true},
            {QStringLiteral("KWOTA2"), QStringLiteral("3. PLZ")},
            {QStringLiteral("KWOTA3"), QStringLiteral("4. EUR")},
            {QStringLiteral("KWOTA4"), QStringLiteral("5. USD")},
            {QStringLiteral("KWOTA5"), QStringLiteral("6. CHF")},
            {QStringLiteral("KWOTA6"), QStringLiteral("Pozostałe waluty wg średniego kursu NBP")},
            {QStringLiteral("KWOTA7"), QStringLiteral("Pozostałe waluty wg średniej arytmetycznej")}};
}

// One set of amounts serves C1 to C4, and only the heading of the name column is passed in. The
// captions' ranges are open on the left and closed on the right: a term of exactly 1 belongs to
// KWOTA2, one of exactly 5 to KWOTA3.
QVector<KolumnaStrony> kolumnyTerminow(const QString &wierzyciele)
{
    return {{kNazwa, wierzyciele},
            {QStringLiteral("KWOTA1"), QStringLiteral("łącznie (kol. 3+4+5)"), true},
            {QStringLiteral("KWOTA2"), QStringLiteral("3. zapadalność - (0;1>")},
            {QStringLiteral("KWOTA3"), QStringLiteral("4. zapadalność - (1;5>")},
            {QStringLiteral("KWOTA4"), QStringLiteral("5. zapadalność - pow. 5")}};
}

} // namespace

// ---- common -------------------------------------------------------------------------------------------

std::unique_ptr<PolitykaUNZ> PolitykaUNZ::Dla(const QString &typ, TdtmSprawJB_UNZ &modul)
{
    // The comparison is exact, so "un" in small letters ends in nullptr too; a caller has to test
    // the result before using it.
    if (typ == QLatin1String("UN"))
        return std::make_unique<PolitykaUN>(modul);
    if (typ == QLatin1String("UZ"))
        return std::make_unique<PolitykaUZ>(modul);
    return nullptr;
}

QStringList PolitykaUNZ::PolaKwot() const
{
    // Seven amounts for UZ and six for UN, though the page of Rb-UN shows KWOTA1 alone.
    return RodzinaUNZ::PolaKwot(Typ());
}

QString PolitykaUNZ::ZbiorUwag() const
{
    return QStringLiteral("frUNZUwagi");
}

db::MemTable &PolitykaUNZ::Wiersze() const
{
    return *m_modul.MemUNZ;
}

db::MemTable &PolitykaUNZ::WierszeZaokraglone() const
{
    return *m_modul.MemUNZR;
}

bool &PolitykaUNZ::SumyWstrzymane() const
{
    // The module's own flag, not a copy: setting it through this reference also silences the hook
    // that runs after each post of MemUNZ.
    return m_modul.SumyWstrzymane;
}

bool PolitykaUNZ::SumujGrupe(const KontekstSesji &k)
{
    // The session's unit is the group itself; its id goes in as ID_GRUPY so that its own report is
    // left out of the sums. False means the fill did not complete.
    return m_modul.SumujJBwGrupie({.tabela = RodzinaUNZ::TabelaTypu(Typ()),
                                   .ROK = k.ROK,
                                   .KWARTAL = k.OKRES,
                                   .ID_JST = k.ID_JST,
                                   .ID_GRUPY = k.ID_JB,
                                   .postep = OknoSumowaniaUNZ()});
}

// ---- Rb-UN --------------------------------------------------------------------------------------------

QString PolitykaUN::TytulOkna() const
{
    return QStringLiteral("Rb-UN ROCZNE SPRAWOZDANIE UZUPEŁNIAJĄCE O STANIE NALEŻNOŚCI");
}

QString PolitykaUN::Szablon(bool epodpis) const
{
    return epodpis ? QStringLiteral("jb_UN_epodpis.frf") : QStringLiteral("jb_UN.frf");
}

const QVector<OpisStrony> &PolitykaUN::Strony() const
{
    // Built on the first call and shared by all instances, so the returned reference stays valid
    // after the policy is gone.
    static const QVector<OpisStrony> strony = {
        {QStringLiteral("Str1A"), QStringLiteral(" Str.1 &A "),
         QStringLiteral(" A. Należności z tytułu papierów wartościowych wg wartości księgowej"), QStringLiteral("GridStr1A"),
         QStringLiteral("frds1A"),
         {{kNazwa, QStringLiteral("Wyszczególnienie")}, {QStringLiteral("KWOTA1"), QStringLiteral("papiery wartościowe")}}}};
    return strony;
}

db::MemTable &PolitykaUN::Dokladne(int) const
{
    // The page number is ignored: the single page edits the module's rows directly, and this
    // policy overrides neither Rozdziel nor Scal.
    return *m_modul.MemUNZ;
}

db::MemTable &PolitykaUN::Zaokraglone(int) const
{
    return *m_modul.MemUNZR;
}

db::DataSource *PolitykaUN::Zrodlo(int) const
{
    return m_modul.SrcUNZ;
}

db::DataSource *PolitykaUN::ZrodloR(int) const
{
    return m_modul.SrcUNZR;
}

void PolitykaUN::UstawPoZapisie(std::function<void(int strona)> f)
{
    // An empty function must clear the hook and not be wrapped. The lambda around it would count
    // as set, pass the module's test and throw std::bad_function_call at the next post. The one
    // page is reported as number 0.
    if (f)
        m_modul.PoZapisieWiersza = [f] { f(0); };
    else
        m_modul.PoZapisieWiersza = nullptr;
}

// ---- Rb-UZ --------------------------------------------------------------------------------------------

PolitykaUZ::PolitykaUZ(TdtmSprawJB_UNZ &modul) : PolitykaUNZ(modul), m_uz(std::make_unique<TdtmUZ>(*modul.MemUNZ))
{
    // Only the pages are typed into on this form.
    for (const QString &k : PolaKwot())
        m_modul.MemUNZ->fieldByName(k).onValidate = nullptr;
}

// Defined here because the header only forward-declares TdtmUZ, and unique_ptr needs the complete
// type to delete it.
PolitykaUZ::~PolitykaUZ() = default;

QString PolitykaUZ::TytulOkna() const
{
    return QStringLiteral("Rb-UZ ROCZNE SPRAWOZDANIE UZUPEŁNIAJĄCE O STANIE ZOBOWIĄZAŃ WEDŁUG TYTUŁÓW DŁUŻNYCH");
}

QString PolitykaUZ::Szablon(bool epodpis) const
{
    return epodpis ? QStringLiteral("jb_UZ_epodpis.frf") : QStringLiteral("jb_UZ.frf");
}

const QVector<OpisStrony> &PolitykaUZ::Strony() const
{
    static const QString papiery = QStringLiteral("papiery wartościowe - wierzyciele");
    static const QString kredyty = QStringLiteral("kredyty i pożyczki - wierzyciele");
    // C1 and C2 cover securities, C3 and C4 loans; within each pair the first goes by the original
    // term and the second by the remaining one.
    static const QVector<OpisStrony> strony = {
        {QStringLiteral("Str1A"), QStringLiteral(" Str.1 &A "),
         QStringLiteral(" A. Zobowiązania z tytułu papierów wartościowych wg wartości księgowej"), QStringLiteral("GridStr1A"),
         QStringLiteral("frds1A"),
         {{kNazwa, QStringLiteral("Wyszczególnienie")}, {QStringLiteral("KWOTA1"), QStringLiteral("papiery wartościowe")}}},
        {QStringLiteral("Str1B"), QStringLiteral(" Str.1 &B "),
         QStringLiteral(" B. Struktura walutowa zobowiązań z tytułu zaciągniętych kredytów, pożyczek oraz wyemitowanych "
                        "papierów wartościowych wg w. nominalnej"),
         QStringLiteral("GridStr1B"), QStringLiteral("frds1B"), kolumnyWalut()},
        {QStringLiteral("Str2C1"), QStringLiteral(" Str.2 C&1 "),
         QStringLiteral(" C1 wg pierwotnego terminu zapadalności - stan na koniec okresu sprawozdawczego (wg w. nominalnej)"),
         QStringLiteral("GridStr2C1"), QStringLiteral("frds2C1"), kolumnyTerminow(papiery)},
        {QStringLiteral("Str2C2"), QStringLiteral(" Str.2 C&2 "),
         QStringLiteral(" C2 wg pozostałego terminu zapadalności - stan na koniec okresu sprawozdawczego  (wg w. nominalnej)"),
         QStringLiteral("GridStr2C2"), QStringLiteral("frds2C2"), kolumnyTerminow(papiery)},
        {QStringLiteral("Str2C3"), QStringLiteral(" Str.2 C&3 "),
         QStringLiteral(" C3 wg pierwotnego terminu zapadalności  - stan na koniec okresu sprawozdawczego  (wg w. nominalnej)"),
         QStringLiteral("GridStr2C3"), QStringLiteral("frds2C3"), kolumnyTerminow(kredyty)},
        {QStringLiteral("Str2C4"), QStringLiteral(" Str.2 C&4 "),
         QStringLiteral(" C4 wg pozostałego terminu zapadalności  - stan na koniec okresu sprawozdawczego  (wg w. nominalnej)"),
         QStringLiteral("GridStr2C4"), QStringLiteral("frds2C4"), kolumnyTerminow(kredyty)},
    };
    return strony;
}

db::MemTable &PolitykaUZ::Dokladne(int strona) const
{
    return m_uz->Tabela(strona);
}

db::MemTable &PolitykaUZ::Zaokraglone(int strona) const
{
    return m_uz->TabelaR(strona);
}

db::DataSource *PolitykaUZ::Zrodlo(int strona) const
{
    return m_uz->Zrodlo(strona);
}

db::DataSource *PolitykaUZ::ZrodloR(int strona) const
{
    return m_uz->ZrodloR(strona);
}

bool PolitykaUZ::Od2013_10(const KontekstSesji &k)
{
    // The end of the period decides: the third quarter of 2013 ends on 30 September and gives
    // false, the fourth gives true.
    return k.okres().odDnia(QDate(2013, 10, 1));
}

bool PolitykaUZ::KolumnaWidoczna(int strona, const QString &pole, const KontekstSesji &k) const
{
    // Other currencies at the arithmetic mean: a column of the form of 2013.
    if (strona == TdtmUZ::Str1B && pole == QLatin1String("KWOTA7"))
        return Od2013_10(k);
    // Hiding affects the display only. PolaKwot lists KWOTA7 for any period, so the group fill
    // still sums it.
    return true;
}

QString PolitykaUZ::TytulKolumny(int strona, const KolumnaStrony &kolumna, const KontekstSesji &k) const
{
    // While KWOTA7 is hidden, KWOTA6 is the one column for other currencies, so its caption drops
    // the mention of the NBP rate.
    if (strona == TdtmUZ::Str1B && kolumna.pole == QLatin1String("KWOTA6") && !Od2013_10(k))
        return QStringLiteral("Pozostałe waluty");
    return kolumna.tytul;
}

void PolitykaUZ::Rozdziel()
{
    m_uz->RozdzielStrony();
}

void PolitykaUZ::Scal()
{
    // Needed before a save, because RodzinaUNZ::Zapisz writes from MemUNZ and does not look at the
    // page tables.
    m_uz->ScalStrony();
}

void PolitykaUZ::ZatwierdzEdycje()
{
    // Edits open in a page table need this call; the group fill itself posts only a pending edit
    // of MemUNZ.
    m_uz->ZatwierdzEdycje();
}

void PolitykaUZ::WstrzymajKontrolki()
{
    // RodzinaUNZ::WstrzymajKontrolki does not cover the page tables, so they are paused here. Each
    // pause has to be matched by WznowKontrolki.
    m_uz->WstrzymajKontrolki();
}

void PolitykaUZ::WznowKontrolki()
{
    m_uz->WznowKontrolki();
}

QString PolitykaUZ::PrzeliczWiersze(db::DataSet &dane)
{
    return TdtmUZ::PrzeliczWiersze(dane);
}

void PolitykaUZ::UstawPoZapisie(std::function<void(int strona)> f)
{
    // No wrapper is needed as in Rb-UN, since this callback already takes the page number.
    m_uz->PoZapisieStrony = std::move(f);
}
