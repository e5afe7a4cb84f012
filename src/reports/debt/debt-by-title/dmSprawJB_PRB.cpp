/*
 * Keeps the receivables (PRBN) and liabilities (PRBZ) reports in five memory tables and moves them
 * to and from the database. RodzinaPRB gives the layout of the tables and loads or saves those
 * that the type code selects: one for PRBN, four for PRBZ. The module hands this family to its
 * base class, then fetches the tables and their data sources by name and sets up their fields.
 * ZadeklarujTypyPRB describes both types to the rest of the program, using the same layout without
 * needing a module.
 */
#include "reports/debt/debt-by-title/dmSprawJB_PRB.h"

#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/debt/debt-by-title/PolaPRB.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "reports/framework/WierszeSprawozdania.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"

namespace {

// These names are used both in the layout and to fetch the tables in the constructor, so the mixed
// spelling "Mem" and "MEm" has to stay the same in both uses; sharing the constants ensures it.
const QString kPRBN = QStringLiteral("MemPRBN");
const QString kPRBZE = QStringLiteral("MemPRBZE");
const QString kPRBZF = QStringLiteral("MEmPRBZF");
const QString kPRBZK = QStringLiteral("MEmPRBZK");
const QString kPRBZP = QStringLiteral("MemPRBZP");

// One display format for the grids' amounts and for the nominal values KZN and PWN; KZP gets its
// own.
void kwota(db::Field &f)
{
    TdtmSprawJB_Dlugu::PoleKwoty(f, QStringLiteral("### ### ### ##0.00"));
}

// Shared by loading and saving, so a foreign type code is refused with the same words in both.
QString obcyTyp(const QString &typ)
{
    return QStringLiteral("Sprawozdanie typu %1 nie należy do modułu sprawozdań wg tytułów dłużnych.").arg(typ);
}

// The plan query standing on the report's own plan row: the rows take their
// unit-group code from it. A report whose plan row is gone is not saved
// rather than stored under no group or another one.
void ustawPlan(TdtmSprawJB &m, const KluczSprawozdania &k)
{
    db::Query &plan = *m.rxqrJBSprawPlan;
    // Tells whether the current plan row is the report's own. The closed and empty cases are ruled
    // out first, before a field is read. A PODTYP of 0 or less means that the subtype is unknown
    // and the type alone decides: with PODTYP 0 a PRBZ report accepts any PRBZ row.
    auto stoi = [&plan, &k] {
        return plan.active() && !plan.isEmpty() && plan.fieldByName(QStringLiteral("TYPSPR")).asString() == k.TYPSPR
            && (k.PODTYP <= 0 || plan.fieldByName(QStringLiteral("PODTYP")).asInteger() == k.PODTYP);
    };
    // When the cursor already stands on the right row it is not moved.
    if (stoi())
        return;
    // A successful locate leaves the cursor on the found row, which is what the save needs. It is
    // tried only with a real subtype, since the type alone could match the row of another group.
    if (plan.active() && k.PODTYP > 0 && plan.locate(QStringLiteral("TYPSPR;PODTYP"), QVariantList{k.TYPSPR, k.PODTYP}))
        return;
    // Raised before Zapisz writes its first row, so a report without its plan row leaves its
    // tables as they were.
    throw EAbstractError(QStringLiteral("Sprawozdanie nie ma swojej pozycji w wykazie sprawozdań (podtyp %1), więc nie wiadomo, "
                                        "której grupy jednostek dotyczy. Zmiany nie zostały zapisane.")
                             .arg(k.PODTYP));
}

} // namespace

// ---- the family: memory layout, loading and saving ------------------------------------------------------

class RodzinaPRB : public RodzinaSprawozdan {
public:
    // The one description of the memory tables, used by the module and by both declared types. A
    // table added here also needs its place in the constructor, Wczytaj, Zapisz and
    // TabeleKontrolek.
    QVector<Tabela> UkladPamieci() const override
    {
        // The source's name is the memory name with its first three letters replaced, so MemPRBN
        // gives SrcPRBN and MEmPRBZF gives SrcPRBZF, whichever way the prefix is spelled.
        auto tabela = [](const QString &mem, const char *tabela) {
            return Tabela{mem, TabeleSprawozdan::PolaPamieci(QString::fromLatin1(tabela)), QStringLiteral("Src") + mem.mid(3)};
        };
        return {tabela(kPRBN, "JBPRBN"), tabela(kPRBZE, "JBPRBZE"), tabela(kPRBZF, "JBPRBZF"), tabela(kPRBZK, "JBPRBZK"),
                tabela(kPRBZP, "JBPRBZP")};
    }

    void Wczytaj(TdtmSprawJB &modul, const QString &typ, int IDSPRAW) override
    {
        // The cast is unchecked; it holds because the constructor of TdtmSprawJB_PRB creates this
        // family for itself.
        auto &m = static_cast<TdtmSprawJB_PRB &>(modul);
        {
            // Lives just for the inner block, so it has ended before PoWczytaniu is called, also
            // when a load throws.
            TdtmSprawJB_Dlugu::Wczytywanie w(m);
            // The last argument is true for a table that holds one record and false for a list of
            // rows.
            auto wczytaj = [&](db::MemTable *mem, const char *kod, bool jeden) { m.WczytajTabele(IDSPRAW, *mem, kod, jeden); };
            if (typ == QLatin1String("PRBN")) {
                wczytaj(m.MemPRBN, "PRBN", true);
            } else if (typ == QLatin1String("PRBZ")) {
                wczytaj(m.MemPRBZE, "PRBZE", true);
                wczytaj(m.MEmPRBZF, "PRBZF", true);
                // The credits and the securities are lists, with as many rows as the user entered.
                wczytaj(m.MEmPRBZK, "PRBZK", false);
                wczytaj(m.MemPRBZP, "PRBZP", false);
            } else {
                // The exception leaves the method, so PoWczytaniu is not called for a type that
                // was not loaded.
                throw EAbstractError(obcyTyp(typ));
            }
        }
        // The callback is optional. It runs after all tables of the report are loaded, so it can
        // read them together.
        if (m.PoWczytaniu)
            m.PoWczytaniu();
    }

    void Zapisz(TdtmSprawJB &modul, int IDSPRAW, bool LiczSume, const KluczSprawozdania &klucz) override
    {
        auto &m = static_cast<TdtmSprawJB_PRB &>(modul);
        // Reset before the checks, so a refused save does not leave the sum of an earlier one
        // behind.
        m.SumaKwot = 0;
        // Without this check a foreign type would fall into the else branch below and be stored as
        // liabilities.
        if (klucz.TYPSPR != QLatin1String("PRBN") && klucz.TYPSPR != QLatin1String("PRBZ"))
            throw EAbstractError(obcyTyp(klucz.TYPSPR));
        // Has to come before the rows are written, because they take their group code from the
        // current plan row.
        ustawPlan(m, klucz);
        const WierszeSprawozdania wiersze = m.Wiersze();
        // Binds what the parts have in common (report id, key, summing flag), so that each call
        // below names only its row code and table.
        auto zapis = [&](const char *kod, const char *tabela) {
            return WierszeSprawozdania::Zapis::Tabeli(QString::fromLatin1(kod), QString::fromLatin1(tabela), IDSPRAW, klucz,
                                                      LiczSume);
        };
        // The parts are added up as whole numbers, free of rounding errors, and passed on in one
        // step at the end.
        qint64 grosze = 0;
        if (klucz.TYPSPR == QLatin1String("PRBN")) {
            grosze += wiersze.zapiszRekordPRB(zapis("PRBN", "JBPRBN"), *m.MemPRBN);
        } else {
            // The single records go through zapiszRekordPRB and the two lists through
            // zapiszWierszePRB, matching the one-record flag in Wczytaj.
            grosze += wiersze.zapiszRekordPRB(zapis("PRBZE", "JBPRBZE"), *m.MemPRBZE);
            grosze += wiersze.zapiszRekordPRB(zapis("PRBZF", "JBPRBZF"), *m.MEmPRBZF);
            grosze += wiersze.zapiszWierszePRB(zapis("PRBZK", "JBPRBZK"), *m.MEmPRBZK);
            grosze += wiersze.zapiszWierszePRB(zapis("PRBZP", "JBPRBZP"), *m.MemPRBZP);
        }
        // Without LiczSume SumaKwot stays at the 0 set above.
        if (LiczSume)
            m.DodajDoSumyKwot(grosze);
    }

    // Returns all five tables whichever report is open, so a caller also gets those of the other
    // type.
    QList<db::DataSet *> TabeleKontrolek(TdtmSprawJB &modul) const override
    {
        auto &m = static_cast<TdtmSprawJB_PRB &>(modul);
        return {m.MemPRBN, m.MemPRBZE, m.MEmPRBZF, m.MEmPRBZK, m.MemPRBZP};
    }
};

// ---- the module --------------------------------------------------------------------------------------------

TdtmSprawJB_PRB::TdtmSprawJB_PRB(QObject *owner, const KontekstSesji *kontekst)
    : TdtmSprawJB_Dlugu(owner, std::make_unique<RodzinaPRB>(), kontekst)
{
    setObjectName(QStringLiteral("dtmSprawJB_PRB"));
    // The base class has received the family, and with it the layout, before this body runs, so
    // the tables can be fetched by name. The pointers have to be set before przygotujTabele, which
    // uses them.
    MemPRBN = Pamiec(kPRBN);
    MemPRBZE = Pamiec(kPRBZE);
    MEmPRBZF = Pamiec(kPRBZF);
    MEmPRBZK = Pamiec(kPRBZK);
    MemPRBZP = Pamiec(kPRBZP);
    SrcPRBN = ZrodloPamieci(kPRBN);
    SrcPRBZE = ZrodloPamieci(kPRBZE);
    SrcPRBZF = ZrodloPamieci(kPRBZF);
    SrcPRBZK = ZrodloPamieci(kPRBZK);
    SrcPRBZP = ZrodloPamieci(kPRBZP);
    przygotujTabele();
}

// Sets formats, limits and labels by field name and opens the tables last. The names come from
// PolaPRB, so a name changed there has to match a field of the table here.
void TdtmSprawJB_PRB::przygotujTabele()
{
    for (const QString &p : PolaPRB::PolaN())
        kwota(MemPRBN->fieldByName(p));
    for (const QString &p : PolaPRB::PolaE())
        kwota(MemPRBZE->fieldByName(p));
    for (const QString &p : PolaPRB::PolaF())
        kwota(MEmPRBZF->fieldByName(p));

    kwota(MEmPRBZK->fieldByName(QStringLiteral("KZN")));
    // A percentage with limits of its own: 0 and 99.999 are the ends of the range, so 100 lies
    // outside it.
    db::Field &kzp = MEmPRBZK->fieldByName(QStringLiteral("KZP"));
    kzp.setDisplayFormat(QStringLiteral("0.00"));
    kzp.setMinValue(0);
    kzp.setMaxValue(99.999);
    for (const char *p : {"KDZ", "KDS"})
        PoleDaty(MEmPRBZK->fieldByName(QString::fromLatin1(p)));
    kwota(MemPRBZP->fieldByName(QStringLiteral("PWN")));
    for (const char *p : {"PDE", "PDW"})
        PoleDaty(MemPRBZP->fieldByName(QString::fromLatin1(p)));
    // The titles come from the same list as the grid's columns, so a field has one name wherever
    // its label is shown.
    for (const PolaPRB::KolumnaListy &k : PolaPRB::KolumnyPapierow())
        MemPRBZP->fieldByName(k.pole).setDisplayLabel(k.tytul);
    for (const PolaPRB::KolumnaListy &k : PolaPRB::KolumnyKredytow())
        MEmPRBZK->fieldByName(k.pole).setDisplayLabel(k.tytul);

    // Both reports' tables are opened, although a loaded report fills only its own.
    for (db::MemTable *t : {MemPRBN, MemPRBZE, MEmPRBZF, MEmPRBZK, MemPRBZP})
        t->open();
}

// The two declarations differ mainly in their parts: PRBN is one table with one record, PRBZ a
// main record with a guarantees record and two lists. They share the layout, the plan naming and
// the plan key defined first.
void ZadeklarujTypyPRB()
{
    // Builds a temporary family just to ask for its layout, so a type can be described before any
    // module exists.
    const auto uklad = [] { return RodzinaPRB().UkladPamieci(); };
    // Both reports are verified through the receivables' source.
    const QVector<ZrodloWeryfikacji> zrodla = {{QStringLiteral("PRBN"), kPRBN}};
    // A plan row is named after its group (VAL1).
    const OpisTypuSprawozdania::NazwaPlanu nazwaPlanu{.slownik = QStringLiteral("SELECT PT,NAZWASKROT FROM S_DDP"),
                                                      .klucz = QStringLiteral("PT"),
                                                      .polePlanu = QStringLiteral("VAL1"),
                                                      .symbol = QStringLiteral("PT"),
                                                      .nazwa = QStringLiteral("NAZWASKROT")};
    // A buffered report is kept under the plan row of its group.
    const auto kluczPlanu = [](const QVariantMap &, const QVariantMap &wiersz) {
        // Takes PT of the given row as the plan's VAL1, the same pairing that nazwaPlanu uses to
        // find the group's name. A row without PT gives an invalid value.
        return QVector<OpisTypuSprawozdania::CzescKluczaPlanu>{{QStringLiteral("VAL1"), wiersz.value(QStringLiteral("PT"))}};
    };
    // Designated initialisers must follow the order in which the description type declares its
    // members, and those not named keep their defaults. The order numbers are set against those of
    // PRBZ: archive 1 and 2, consolidation 11 and 12, error recount 13 and 14.
    TypySprawozdan::Zadeklaruj({
        .kod = QStringLiteral("PRBN"),
        .rodzina = QStringLiteral("PRB"),
        .tabelaGlowna = kPRBN,
        .tabeleWierszy = {QStringLiteral("JBPRBN")},
        .uklad = uklad,
        .zrodlaWeryfikacji = zrodla,
        .zrodloWierszy = QStringLiteral("PRBN"),
        .zrodlaZapisanych = {{.zrodla = {QStringLiteral("PRBN")}, .tabela = QStringLiteral("JBPRBN")}},
        .weryfikacjaZapisanej = true,
        .rokWierszyPelny = true,
        .symbol = QStringLiteral("Należności (BP)"),
        .tytul = QStringLiteral("Sprawozdanie o stanie należności (BP)"),
        .szablony = {{.plik = QStringLiteral("jb_frSprPRBN.frf")}, {.plik = QStringLiteral("jb_frSprPRBN_epodpis.frf")}},
        .otwieracz = QStringLiteral("InpPRBNJB.OtworzSprawozdanie"),
        .nazwaPlanu = nazwaPlanu,
        .czlonyArchiwum = {{.tabela = QStringLiteral("JBPRBN"), .kod = QStringLiteral("PRBN"), .plik = QStringLiteral("PRBN"), .miejsce = 5}},
        .etapArchiwum = OpisTypuSprawozdania::EtapArchiwum::PrzedPozycjami,
        .kolejnoscArchiwum = 1,
        .zrodlaBufora = {{QStringLiteral("PRBN"), QStringLiteral("JBPRBN")}},
        .archiwum = OpisTypuSprawozdania::Archiwum::Prb,
        .opisKontroli = QStringLiteral("  Sprawozdanie o stanie należności (BP) JB "),
        .tabeleKopii = {{QStringLiteral("JBPRBN"), true}},
        .kluczPlanu = kluczPlanu,
        .plan = OpisTypuSprawozdania::Plan::Tytul,
        .przycisk = QStringLiteral("BtnInpPRBN"),
        .jednostki = OpisTypuSprawozdania::Jednostki::BezGrup,
        .otwieraWykazPlanow = true,
        .przeliczanieBledow = {{.pole = QStringLiteral("ChkPRBN"), .napis = QStringLiteral("należności (DDP)"), .kolejnosc = 13}},
        .kolejnoscKonsolidacji = 11,
        .nazwaPolaBledu = PolaPRB::NazwaKomorkiN,
    });
    // The main part goes by two codes: its rows are stored as "PRBZE", while as a rule source and
    // archive member it is "PRBZ", the type's own code. The other three parts use one code
    // throughout, such as "PRBZF". Archive places 1 to 4 belong to these parts; the receivables'
    // member has place 5.
    TypySprawozdan::Zadeklaruj({
        .kod = QStringLiteral("PRBZ"),
        .rodzina = QStringLiteral("PRB"),
        .tabelaGlowna = kPRBZE,
        .tabeleWierszy = {QStringLiteral("JBPRBZE"), QStringLiteral("JBPRBZF"), QStringLiteral("JBPRBZK"),
                          QStringLiteral("JBPRBZP")},
        // Each table by its part's code ("PRBZE" ...), none by the type's.
        .kodyWierszy = [] {
            // Called on the spot, so the member receives the finished list. The letter E gives
            // code PRBZE with table JBPRBZE, and P gives PRBZP with JBPRBZP; the letters have to
            // cover the tables listed in tabeleWierszy.
            QVector<KodWierszy> k;
            for (const char *s : {"E", "F", "K", "P"})
                k.append({.kod = QStringLiteral("PRBZ") + QLatin1String(s), .tabela = QStringLiteral("JBPRBZ") + QLatin1String(s)});
            return k;
        }(),
        .tabeleDodatkowe = {kPRBZF, kPRBZK, kPRBZP},
        .uklad = uklad,
        .zrodlaWeryfikacji = zrodla,
        .zrodloWierszy = QStringLiteral("PRBZ"),
        // The rules read the two parts as one row, as of a buffered report.
        .zrodlaZapisanych = {{.zrodla = {QStringLiteral("PRBZ"), QStringLiteral("PRBZF")},
                              .tabela = QStringLiteral("JBPRBZE"),
                              .dolaczona = QStringLiteral("JBPRBZF")}},
        .weryfikacjaZapisanej = true,
        .rokWierszyPelny = true,
        .symbol = QStringLiteral("Zobowiązania (BP)"),
        .tytul = QStringLiteral("Sprawozdanie o stanie zobowiązań wg tytułów dłużnych, gwarancji i poręczeń (BP)"),
        .szablony = {{.plik = QStringLiteral("jb_frSprPRBZ.frf")}, {.plik = QStringLiteral("jb_frSprPRBZ_epodpis.frf")}},
        .otwieracz = QStringLiteral("InpPRBZJB.OtworzSprawozdanie"),
        .nazwaPlanu = nazwaPlanu,
        // A report begun gets its empty record of the financial part too.
        .pusteRekordyDodatkowe = {kPRBZF},
        // Each part's member named by its row code.
        .czlonyArchiwum = {{.tabela = QStringLiteral("JBPRBZE"), .kod = QStringLiteral("PRBZ"), .plik = QStringLiteral("PRBZE"), .miejsce = 1},
                           {.tabela = QStringLiteral("JBPRBZF"), .kod = QStringLiteral("PRBZF"), .plik = QStringLiteral("PRBZF"), .miejsce = 2},
                           {.tabela = QStringLiteral("JBPRBZK"), .kod = QStringLiteral("PRBZK"), .plik = QStringLiteral("PRBZK"), .miejsce = 3},
                           {.tabela = QStringLiteral("JBPRBZP"), .kod = QStringLiteral("PRBZP"), .plik = QStringLiteral("PRBZP"), .miejsce = 4}},
        // Each report's parts read after its row, none without all of them.
        .wczytywanie = {.zalacznikiWymagane = true},
        .etapArchiwum = OpisTypuSprawozdania::EtapArchiwum::PrzedPozycjami,
        .kolejnoscArchiwum = 2,
        // A part's file alone is no report: read with the report's own only.
        .zalacznikiTylkoZTypem = {QStringLiteral("PRBZF"), QStringLiteral("PRBZK"), QStringLiteral("PRBZP")},
        .archiwum = OpisTypuSprawozdania::Archiwum::Prb,
        .opisKontroli = QStringLiteral("  Sprawozdanie o stanie zobowiązań wg tytułów dłużnych, gwarancji i poręczeń (BP) JB "),
        // The report's own part and the financial part one row each.
        .tabeleKopii = {{QStringLiteral("JBPRBZE"), true}, {QStringLiteral("JBPRBZF"), true}, {QStringLiteral("JBPRBZK")},
                        {QStringLiteral("JBPRBZP")}},
        .kluczPlanu = kluczPlanu,
        // A buffered report's rules read the two parts as one row.
        .zrodlaBuforaZlaczone = {.zrodla = {QStringLiteral("PRBZ"), QStringLiteral("PRBZF")},
                                 .tabela = QStringLiteral("JBPRBZE"),
                                 .dolaczona = QStringLiteral("JBPRBZF")},
        .plan = OpisTypuSprawozdania::Plan::Tytul,
        .przycisk = QStringLiteral("BtnInpPRBZ"),
        .jednostki = OpisTypuSprawozdania::Jednostki::BezGrup,
        .otwieraWykazPlanow = true,
        .przeliczanieBledow = {{.pole = QStringLiteral("ChkPRBZ"), .napis = QStringLiteral("zobowiązania (DDP)"), .kolejnosc = 14}},
        .kolejnoscKonsolidacji = 12,
        .numerZnacznika = 13,
        .nazwaPolaBledu = PolaPRB::NazwaKomorkiE,
    });
}
