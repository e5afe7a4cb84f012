/*
 * Prepares and prints a collective statement: picks the layout file, reads the sums, hands them to
 * the print engine under the names the layout uses, and answers the layout's variables.
 * DrukujZestawienie runs the whole path of preparing, asking for the addressee, previewing and
 * detaching the data. TRBZestaw3xJB adds, for Rb-33, print functions that look up sums by code
 * while the statement is being printed. One shared module holds this state; its context, type and
 * dominant report must be set before printing.
 */
#include "reports/plans/compilations/dmRBZestawJB.h"

#include "core/ZDutils/Wzory.h"
#include "core/dmMainJB.h"
#include "core/uTypySpr.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"
#include "platform/print/Szablon.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/ZrodlaZmiennychWydruku.h"

#include <QFileInfo>

namespace {

// Gives the trimmed text of a field, or an empty text when the data set is missing, closed or
// empty or the field is absent or null.
QString pole(const db::DataSet *ds, const char *nazwa)
{
    if (!ds || !ds->active() || ds->isEmpty())
        return {};
    const db::Field *f = ds->findField(QString::fromLatin1(nazwa));
    return f && !f->isNull() ? f->asString().trimmed() : QString();
}

// Positions a data set on the first row whose columns equal the values; false
// (and the position kept) when none does.
bool ustaw(druk::ZbiorDanych &z, const QStringList &kolumny, const QStringList &wartosci)
{
    // Tries the rows in order and compares trimmed texts; a column without a matching value is
    // compared with an empty text.
    for (int i = 0; i < z.liczbaWierszy(); ++i) {
        bool zgodny = true;
        for (int k = 0; k < kolumny.size() && zgodny; ++k)
            zgodny = z.wartosc(i, kolumny.at(k)).toString().trimmed() == wartosci.value(k);
        if (zgodny) {
            z.ustawBiezacy(i);
            return true;
        }
    }
    return false;
}

// Gives a plain pointer that the session goes on owning; null without a session.
db::Database *bazaSesji(const KontekstSesji &k)
{
    TdtmMainJB *m = k.Glowny();
    return m ? m->DB_JB.get() : nullptr;
}

} // namespace

// ---- layout ----------------------------------------------------------------------------------------

namespace SzablonyZestawien {

// Chooses the layout by type and period. Rb-30 from 2014 uses "jbRB30Par_1.frf"; Rb-34 before 2014
// has two files, split by okresOd2006_06; what is left takes the common pattern, as
// "jb_RB31Par.frf" for Rb-31.
QString Szablon(const QString &typ, bool okresOd2014, bool okresOd2006_06)
{
    if (typ == QLatin1String("RB30") && okresOd2014)
        return QStringLiteral("jbRB30Par_1.frf");
    if (typ == QLatin1String("RB34") && !okresOd2014)
        return okresOd2006_06 ? QStringLiteral("jb_RB34Par_2013.frf") : QStringLiteral("jb_RB34Par_2006.frf");
    return QStringLiteral("jb_") + typ + QStringLiteral("Par.frf");
}

// Page numbers count from 0. Rb-30 and Rb-31 layouts hold each page in two forms side by side:
// with wzor2005 the pages 0, 2 and 4 are hidden and 1, 3 and 5 stay.
QVector<int> StronyUkryte(const QString &typ, bool wzor2005, bool wzor2010)
{
    if (typ == QLatin1String("RB30") || typ == QLatin1String("RB31"))
        return wzor2005 ? QVector<int>{0, 2, 4} : QVector<int>{1, 3, 5};
    if (typ == QLatin1String("RB33")) {
        // The 2010 form of Rb-33 takes precedence over the 2005 one and leaves the pages from 4
        // on. Otherwise 4 to 7 are hidden together with one page of each earlier pair: with
        // wzor2005 the pages 1 and 3 remain.
        if (wzor2010)
            return {0, 1, 2, 3};
        return wzor2005 ? QVector<int>{4, 5, 6, 7, 0, 2} : QVector<int>{4, 5, 6, 7, 1, 3};
    }
    return {};
}

void UstawStrony(druk::Szablon &szablon, const QVector<int> &ukryte)
{
    // Sets both states, not just the hidden one: a layout kept loaded from an earlier printout may
    // still have pages switched off.
    for (int i = 0; i < szablon.strony.size(); ++i)
        szablon.ustawWidocznoscStrony(i, !ukryte.contains(i));
}

} // namespace SzablonyZestawien

// ---- sums by fund symbol ---------------------------------------------------------------------------

TRBZestaw3xJB::TRBZestaw3xJB(TRaportJB &raport, db::Database &baza, const WierszeZestawien::Parametry &parametry)
    : m_raport(raport), m_baza(baza), m_parametry(parametry)
{
}

// OtworzSumy comes last because it builds the table name from m_tabela and queries with
// m_parametry, so what the steps before it set must already stand.
void TRBZestaw3xJB::Zainicjuj()
{
    PodlaczRaport();
    UstawTabele();
    UstawParametry();
    OtworzSumy();
}

TRBZestaw3xJB::~TRBZestaw3xJB()
{
    try {
        // OdlaczRaport matters most here: the registered functions hold a pointer to this object
        // and must not outlive it.
        ZamknijSumy();
        OdlaczRaport();
    } catch (...) {
        // A destructor must not raise; what the close leaves is dropped with the connection.
    }
}

// Reads the sums of the symbol once, so that the calls made during printing just search in memory.
void TRBZestaw3xJB::OtworzSumy()
{
    const QString tabela = QStringLiteral("JB") + m_tabela;
    m_kodParSum = WierszeZestawien::SumyWgSymbolu(m_baza, tabela, QStringLiteral("KODPAR"), m_parametry);
    m_kodSum = WierszeZestawien::SumyWgSymbolu(m_baza, tabela, QStringLiteral("KOD"), m_parametry);
}

void TRBZestaw3xJB::ZamknijSumy()
{
    m_kodParSum.wyczysc();
    m_kodSum.wyczysc();
}

// Answers a print function from the sums in memory. KODPAR("W", "010", "R1") finds the row with
// KOD W and PAR 010 and gives its R1; KOD("W", "R4") gives R4 of the whole section.
QVariant TRBZestaw3xJB::FunkcjaUzytkownika(const QString &nazwa, const QVariantList &a)
{
    const QString n = nazwa.toUpper();
    druk::ZbiorDanych *z = nullptr;
    bool jest = false;
    int argumentPola = 0;
    if (n == QLatin1String("KODPAR")) {
        z = &m_kodParSum;
        jest = ustaw(*z, {QStringLiteral("KOD"), QStringLiteral("PAR")},
                     {a.value(0).toString().trimmed(), a.value(1).toString().trimmed()});
        argumentPola = 2;
    } else if (n == QLatin1String("KOD")) {
        z = &m_kodSum;
        jest = ustaw(*z, {QStringLiteral("KOD")}, {a.value(0).toString().trimmed()});
        argumentPola = 1;
    }
    // The column name is the last argument needed, so KODPAR takes three and KOD two. An unknown
    // function or too few arguments give 0.
    if (!z || a.size() <= argumentPola)
        return 0;
    // A code without data prints nothing rather than another code's sums.
    return jest ? z->wartosc(z->biezacy(), a.at(argumentPola).toString().trimmed()) : QVariant();
}

void TRBZestaw3xJB::PodlaczRaport()
{
    // A second registration would store this object's own functions as the previous ones, and they
    // could then never be put back.
    if (m_podlaczony)
        return;
    auto &f = druk::FunkcjeWydruku::instancja();
    // The earlier function is copied, since registering under the same name replaces the entry the
    // pointer leads to.
    if (const auto *p = f.znajdz(QStringLiteral("KOD")))
        m_poprzedniKod = *p;
    if (const auto *p = f.znajdz(QStringLiteral("KODPAR")))
        m_poprzedniKodPar = *p;
    f.zarejestruj(QStringLiteral("KOD"), [this](const QVariantList &a, const druk::KontekstWyrazen &) {
        return FunkcjaUzytkownika(QStringLiteral("KOD"), a);
    });
    f.zarejestruj(QStringLiteral("KODPAR"), [this](const QVariantList &a, const druk::KontekstWyrazen &) {
        return FunkcjaUzytkownika(QStringLiteral("KODPAR"), a);
    });
    m_podlaczony = true;
}

// Puts back the functions found by PodlaczRaport. The flag makes a repeated call harmless.
void TRBZestaw3xJB::OdlaczRaport()
{
    if (!m_podlaczony)
        return;
    auto &f = druk::FunkcjeWydruku::instancja();
    // No function of the name before: one that answers nothing.
    const druk::FunkcjeWydruku::Funkcja brak = [](const QVariantList &, const druk::KontekstWyrazen &) { return QVariant(); };
    f.zarejestruj(QStringLiteral("KOD"), m_poprzedniKod.value_or(brak));
    f.zarejestruj(QStringLiteral("KODPAR"), m_poprzedniKodPar.value_or(brak));
    m_podlaczony = false;
}

TRBZestaw33JB::TRBZestaw33JB(TRaportJB &raport, db::Database &baza, const WierszeZestawien::Parametry &parametry)
    : TRBZestaw3xJB(raport, baza, parametry)
{
    // From here on KOD and KODPAR answer from this object, until its destructor gives the names
    // back.
    Zainicjuj();
}

// Called by the module once the layout is loaded and the common page setting is done; it then sets
// the Rb-33 pages and adds the data of sections X and Y.
void TRBZestaw33JB::PoczatekWydruku(druk::Szablon &szablon)
{
    // A Wzor2010 or Wzor2005 function, when set, decides the form instead of the session's period.
    const bool wzor2010 = Wzor2010 ? Wzor2010() : ZDutils::JestWzor2010(QString());
    const bool wzor2005 = Wzor2005 ? Wzor2005() : dmMainJB::JestOkresWzoru2005(QStringLiteral("RB33"));
    SzablonyZestawien::UstawStrony(szablon, SzablonyZestawien::StronyUkryte(QStringLiteral("RB33"), wzor2005, wzor2010));
    const QString tabela = QStringLiteral("JB") + m_tabela;
    // The names srcKodXparSum and srcKodYparSum are repeated in PrzygotujZestawienie, which lists
    // them for detaching; change them in both places.
    m_raport.Silnik.ustawZbior(QStringLiteral("srcKodXparSum"),
                               WierszeZestawien::SumyWgSymbolu(m_baza, tabela, QStringLiteral("X"), m_parametry));
    m_raport.Silnik.ustawZbior(QStringLiteral("srcKodYparSum"),
                               WierszeZestawien::SumyWgSymbolu(m_baza, tabela, QStringLiteral("Y"), m_parametry));
}

// ---- the statements module ---------------------------------------------------------------------------

TdtmRBZestawJB::TdtmRBZestawJB() = default;
TdtmRBZestawJB::~TdtmRBZestawJB() = default;

// Makes sure the layout is loaded and returns false when it cannot be; a missing file is reported
// to the user here.
bool TdtmRBZestawJB::ZaladujSzablon(TRaportJB &raport, const QString &plik)
{
    const QString sciezka = SzablonyWydrukow::Sciezka(plik);
    // The loaded layout is kept when its file name matches and the search finds the same file or
    // none. The path is compared too, because a file of the same name may now be found in another
    // folder.
    if (!raport.PlikZaladowany().isEmpty() && QFileInfo(raport.PlikZaladowany()).fileName() == plik
        && (sciezka.isEmpty() || QFileInfo(sciezka) == QFileInfo(raport.PlikZaladowany())))
        return true;
    if (sciezka.isEmpty()) {
        // The message names the first layout folder, or none when the list is empty.
        const QString folder = SzablonyWydrukow::Foldery().value(0);
        ui::dialogs().messageDialog(ui::DialogKind::Error, QStringLiteral("Brak pliku definiującego wydruk zestawienia\r(")
                                                               + folder + QLatin1Char('/') + plik + QLatin1Char(')'));
        return false;
    }
    return raport.WczytajWydruk(plik);
}

// The symbol becomes VAL1 of the queries in PrzygotujZestawienie.
void TdtmRBZestawJB::UstawSymbolRB33(const QString &symbol)
{
    m_symbol33 = symbol;
}

// Rb-32 and Rb-34 share their queries, so this setting tells them apart by table.
void TdtmRBZestawJB::UstawTabeleRB32(const QString &typ)
{
    m_tabela32 = typ == QLatin1String("RB34") ? QStringLiteral("RB34") : QStringLiteral("RB32");
}

// Replaces each data set handed to the engine by an empty one and forgets the names. It relies on
// m_zbiory listing each name that was set.
void TdtmRBZestawJB::ZamknijZapytania()
{
    try {
        for (const QString &z : std::as_const(m_zbiory))
            frRBzestaw.Silnik.ustawZbior(z, druk::ZbiorDanych());
    } catch (...) {
        // Detaching the printout's data sets only; the printout goes with the module.
    }
    m_zbiory.clear();
}

// Brings the printout to the point where it can be shown. The layout is settled first, then the
// sums are read and attached, and the page visibility comes last. False means there is nothing to
// print.
bool TdtmRBZestawJB::PrzygotujZestawienie(const QString &szablon)
{
    QString plik = szablon;
    // For Rb-30 the name passed in is not used; the period alone decides.
    if (Typ == QLatin1String("RB30"))
        plik = SzablonyZestawien::Szablon(Typ, dmMainJB::JestOkresOd2014());
    else if (Typ == QLatin1String("RB34")) {
        // A version of the dictionary holds; without one, the file of the period's form.
        plik = dmMainJB::PodajWersjeObiektu(szablon);
        if (plik.compare(szablon, Qt::CaseInsensitive) == 0)
            plik = SzablonyZestawien::Szablon(Typ, dmMainJB::JestOkresOd2014(), dmMainJB::JestOkresOd2006_06());
    }
    if (Typ == QLatin1String("RB33"))
        UstawSymbolRB33(Dominujace.czesc);
    if (Typ == QLatin1String("RB32") || Typ == QLatin1String("RB34"))
        UstawTabeleRB32(Typ);
    // Loaded before the sums, so a missing layout ends the work without a query, and the page
    // settings below have a layout to work on.
    if (!ZaladujSzablon(frRBzestaw, plik))
        return false;
    db::Database *baza = bazaSesji(Kontekst);
    if (!baza)
        return false;

    WierszeZestawien::Parametry p = dmRBZestawJB::ParametrySesji(Kontekst);
    // Set for each type, but Sumy binds it for Rb-33 alone, so a symbol left from an earlier
    // statement does not affect the others.
    p.VAL1 = m_symbol33;
    // Rb-34 is read through the Rb-32 queries from the table chosen above.
    const QString typDanych = WierszeZestawien::TypZapytan(Typ) == QLatin1String("RB32") ? m_tabela32 : Typ;
    // Data and names go by different types. For Rb-34 the row K 110 is read from JBRB34 but
    // attached as "qryRB32ParK110", the name formed from the query type.
    const QString typZapytan = WierszeZestawien::TypZapytan(Typ);
    m_zbiory.clear();
    for (const WierszeZestawien::KodWiersza &k : WierszeZestawien::KodyWierszy(Typ)) {
        druk::ZbiorDanych z = WierszeZestawien::Sumy(*baza, typDanych, k, p);
        const QString nazwa = k.nazwa(typZapytan);
        // A band is attached under two names, for section G of Rb-30 "frdsRB30ParG" and
        // "qryRB30ParG". The first call must get a copy, because the second one moves the data
        // away.
        if (k.rodzaj == WierszeZestawien::Rodzaj::Pasmo) {
            const QString pasmo = QStringLiteral("frds") + typZapytan + QStringLiteral("Par") + k.kod;
            frRBzestaw.Silnik.ustawZbior(pasmo, z);
            m_zbiory << pasmo;
        }
        frRBzestaw.Silnik.ustawZbior(nazwa, std::move(z));
        m_zbiory << nazwa;
    }
    // An empty text is a valid value and counts as answered; just an unknown name gives an invalid
    // one and returns false. The values are fetched when the engine asks, so they may change after
    // this point.
    frRBzestaw.Silnik.ustawObslugeZmiennych([this](const QString &nazwa, QVariant &wartosc) {
        wartosc = PodajZmienna(nazwa);
        return wartosc.isValid();
    });

    if (Typ == QLatin1String("RB30") || Typ == QLatin1String("RB31"))
        SzablonyZestawien::UstawStrony(frRBzestaw.Silnik.szablon(),
                                       SzablonyZestawien::StronyUkryte(Typ, dmMainJB::JestOkresWzoru2005(Typ), false));
    else
        SzablonyZestawien::UstawStrony(frRBzestaw.Silnik.szablon(), {});
    // Has to follow the page setting above, which shows each page for Rb-33; the other way round
    // it would undo the choice made here.
    if (Zestaw33) {
        Zestaw33->PoczatekWydruku(frRBzestaw.Silnik.szablon());
        m_zbiory << QStringLiteral("srcKodXparSum") << QStringLiteral("srcKodYparSum");
    }
    return true;
}

void TdtmRBZestawJB::DrukujZestawienie(const QString &szablon)
{
    ui::BusyCursor kursor;
    // Detaches the data on each way out, also after a refusal or an exception. The preview must
    // therefore be finished with the data when Podglad returns.
    struct Zamknij {
        TdtmRBZestawJB &m;
        ~Zamknij() { m.ZamknijZapytania(); }
    } zamknij{*this};
    if (!PrzygotujZestawienie(szablon))
        return;
    // The addressee can be asked for after the preparation because PodajZmienna reads
    // TekstAdresata at printing time. An answer other than 1 cancels; with no function set the
    // question is skipped.
    if (WyborAdresata && WyborAdresata(TekstAdresata) != 1)
        return;
    if (Podglad)
        Podglad(frRBzestaw);
}

// Gives the value of a layout variable from the session's data sets, the dominant report or fixed
// texts. Names are case-sensitive except the last one tested.
QVariant TdtmRBZestawJB::PodajZmienna(const QString &nazwa) const
{
    const ZrodlaZmiennychWydruku z = ZrodlaSesji();
    const db::DataSet *mem = z.MemMain;
    if (nazwa == QLatin1String("nazwa_woj"))
        return pole(z.JstObs, "Wojewodztwo");
    if (nazwa == QLatin1String("nazwa_powiatu"))
        return pole(z.JstObs, "Powiat");
    if (nazwa == QLatin1String("nazwa_gminy"))
        return pole(z.JstObs, "Gmina");
    // The number is kept in two fields and printed as one.
    if (nazwa == QLatin1String("regon"))
        return pole(z.JBObs, "REGON") + pole(z.JBObs, "REGON_2");
    if (nazwa == QLatin1String("typ_gminy"))
        return pole(mem, "GT");
    if (nazwa == QLatin1String("typ_powiatu"))
        return pole(mem, "PK");
    if (nazwa == QLatin1String("typ_jst"))
        return pole(mem, "TYPJST") == QLatin1String("B") ? QStringLiteral("jednostki budżetowej")
                                                         : QStringLiteral("jednostki samorządu terytorialnego");
    if (nazwa == QLatin1String("data1")) {
        // Without a year there is no period to take the last day of, so the date stays empty.
        const QString rok = pole(mem, "ROK");
        return rok.isEmpty() ? QString() : uTypySpr::DzienKoncaOkresu(rok, pole(mem, "OKRES"));
    }
    // The session keeps the year as two digits: "14" gives "2014".
    if (nazwa == QLatin1String("rok1"))
        return QStringLiteral("20") + pole(mem, "ROK");
    if (nazwa == QLatin1String("woj"))
        return pole(mem, "WK");
    if (nazwa == QLatin1String("gmina"))
        return pole(mem, "GK");
    // A space counts as an answer, so the engine does not take these names for unknown variables.
    if (nazwa == QLatin1String("zwiazek_jst") || nazwa == QLatin1String("typ_zw"))
        return QStringLiteral(" ");
    if (nazwa == QLatin1String("adresatJB"))
        return TekstAdresata;
    if (nazwa == QLatin1String("czesc"))
        return Dominujace.czesc;
    if (nazwa == QLatin1String("dzial"))
        return Dominujace.dzial;
    if (nazwa == QLatin1String("rozdzial"))
        return Dominujace.rozdzial;
    if (nazwa == QLatin1String("nazwa_jb"))
        return pole(z.JBObs, "NAZWA");
    // The phone is printed only when the session's sources say so; otherwise the variable is known
    // but empty.
    if (nazwa == QLatin1String("telefon"))
        return z.PokazTelefon ? pole(z.JBDopAkt, "TELEFON") : QString();
    if (nazwa.toUpper() == QLatin1String("JESTROZP_2010_02_03"))
        return ZDutils::JestWzor2010(QString());
    // The invalid value tells the handler set in PrzygotujZestawienie that the name is not one of
    // these.
    return {};
}

// ---- the one module --------------------------------------------------------------------------------

namespace dmRBZestawJB {

namespace {
// The single owner of the module, empty until UtworzRBZestaw fills it; the functions below go
// through it.
std::unique_ptr<TdtmRBZestawJB> &modul()
{
    static std::unique_ptr<TdtmRBZestawJB> m;
    return m;
}
} // namespace

bool UtworzRBZestaw(const KontekstSesji &k)
{
    ui::BusyCursor kursor;
    // An existing module is kept with its loaded layout and settings, and just its context is
    // replaced.
    if (!modul()) {
        modul() = std::make_unique<TdtmRBZestawJB>();
        UstawDtmSprawJB(nullptr);
    }
    modul()->Kontekst = k;
    return modul() != nullptr;
}

// Pointers obtained from dtmRBZestawJB are invalid afterwards; calling this without a module does
// nothing.
void ZwolnijRBZestaw()
{
    modul().reset();
}

// Null before UtworzRBZestaw and after ZwolnijRBZestaw, so callers check it.
TdtmRBZestawJB *dtmRBZestawJB()
{
    return modul().get();
}

// Takes period and unit from the session record; without one they stay empty and zero. VAL1 is
// left for the caller to fill.
WierszeZestawien::Parametry ParametrySesji(const KontekstSesji &k)
{
    WierszeZestawien::Parametry p;
    TdtmMainJB *m = k.Glowny();
    if (!m || !m->MemMain)
        return p;
    const db::DataSet *mem = m->MemMain;
    p.ROK = pole(mem, "ROK");
    p.OKRES = pole(mem, "OKRES");
    p.ID_JST = pole(mem, "ID_JST").toInt();
    p.ID_JB = pole(mem, "ID_JB").toInt();
    return p;
}

} // namespace dmRBZestawJB
