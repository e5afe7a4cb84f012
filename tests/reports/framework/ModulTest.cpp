// The report module's lifetime: counted acquire/release pairs and the current
// report module reference; the family's memory tables and data sources; what
// a module without a family refuses.
#include "../../core/ScriptedUi.h"
#include "reports/framework/RodzinaSprawozdan.h"
#include "reports/framework/UslugiSprawozdan.h"
#include "reports/framework/dmSprawJB.h"
#include "platform/base/Errors.h"
#include "platform/base/Uslugi.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"

namespace {

// A family whose rows are never read: only its layout counts here.
class UkladTrzechTabel : public RodzinaSprawozdan {
public:
    // Three of the four tables name a data source; MemPomocnicza leaves it empty, and the tests
    // below expect no source to be found for it.
    QVector<Tabela> UkladPamieci() const override
    {
        const QVector<db::FieldDef> pola{{QStringLiteral("IDD"), db::FieldType::Integer}};
        return {{QStringLiteral("MemD2"), pola, QStringLiteral("SrcD2")},
                {QStringLiteral("MemRB30"), pola, QStringLiteral("SrcRB30")},
                {QStringLiteral("MemPRBZE"), pola, QStringLiteral("SrcPRBZE")},
                {QStringLiteral("MemPomocnicza"), pola, QString()}};
    }
    void Wczytaj(TdtmSprawJB &, const QString &, int) override {}
    void Zapisz(TdtmSprawJB &, int, bool, const KluczSprawozdania &) override {}
};

class Rodzina : public TdtmSprawJB {
public:
    explicit Rodzina(QObject *owner) : TdtmSprawJB(owner, std::make_unique<UkladTrzechTabel>()) {}
};

// The base is already built when the body throws, so C++ runs its destructor during unwinding and
// no object comes to exist for Acquire() to keep.
class Wadliwa : public TdtmSprawJB {
public:
    explicit Wadliwa(QObject *owner) : TdtmSprawJB(owner) { throw EDatabaseError(QStringLiteral("brak tabel")); }
};

// A family module made on a session context, as the families' modules are.
class ZKontekstem : public TdtmSprawJB {
public:
    ZKontekstem(QObject *owner, const KontekstSesji *k) : TdtmSprawJB(owner, k) {}
};

using Modul = ScriptedUi;

// The count belongs to the class given to the template: the second Acquire() returns the same
// object and makes it 2, the first Release() leaves the module alive and current, and the second
// frees it.
TEST_F(Modul, AcquireCountsUsersAndReleasingTheLastFreesItAndClearsTheCurrentModule)
{
    ASSERT_TRUE(ModulSprawozdan<Rodzina>::Acquire());
    TdtmSprawJB *m = ModulSprawozdan<Rodzina>::Instancja();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(dtmSprawJB(), m);
    // Parented to the application object, the module would be deleted with it under Qt's ownership
    // rules if a Release() were missed.
    EXPECT_EQ(m->parent(), QCoreApplication::instance());
    ASSERT_TRUE(ModulSprawozdan<Rodzina>::Acquire());
    EXPECT_EQ(ModulSprawozdan<Rodzina>::Instancja(), m);
    EXPECT_EQ(ModulSprawozdan<Rodzina>::Licznik(), 2);

    ASSERT_TRUE(ModulSprawozdan<Rodzina>::Release());
    EXPECT_EQ(dtmSprawJB(), m);
    ASSERT_TRUE(ModulSprawozdan<Rodzina>::Release());
    EXPECT_EQ(ModulSprawozdan<Rodzina>::Instancja(), nullptr);
    EXPECT_EQ(dtmSprawJB(), nullptr);
    // A surplus Release() reports success and keeps the count at 0; a fall to -1 would make the
    // next Acquire() count wrongly.
    EXPECT_TRUE(ModulSprawozdan<Rodzina>::Release());   // nothing left to release
    EXPECT_EQ(ModulSprawozdan<Rodzina>::Licznik(), 0);
}

// The order matters: DtmSprawJBUtworz() runs after Acquire() and so replaces the family's module
// as the current one. Release() may clear the current reference only when it points at the module
// being freed.
TEST_F(Modul, ReleasingAModuleThatIsNotCurrentLeavesTheCurrentOne)
{
    ASSERT_TRUE(ModulSprawozdan<Rodzina>::Acquire());
    ASSERT_TRUE(DtmSprawJBUtworz());
    TdtmSprawJB *bazowy = dtmSprawJB();
    EXPECT_NE(bazowy, ModulSprawozdan<Rodzina>::Instancja());
    ASSERT_TRUE(ModulSprawozdan<Rodzina>::Release());
    EXPECT_EQ(dtmSprawJB(), bazowy);
    ASSERT_TRUE(DtmSprawJBZwolnij());
    EXPECT_EQ(dtmSprawJB(), nullptr);
}

// InstancjaLubBiezacy() gives the pair's own instance while one is acquired; with none it gives
// the current module if that is of the requested class, otherwise null.
TEST_F(Modul, AModuleIsMadeOnTheContextSetForItsClassAndAForeignCurrentModuleStandsInOnlyForItsOwnClass)
{
    KontekstSesji k;
    k.ROK = QStringLiteral("2019");
    k.OKRES = QStringLiteral("4");
    ModulSprawozdan<ZKontekstem>::UstawKontekst(&k);
    EXPECT_EQ(ModulSprawozdan<ZKontekstem>::Kontekst().ROK, QStringLiteral("2019"));
    ASSERT_TRUE(ModulSprawozdan<ZKontekstem>::Acquire());
    EXPECT_EQ(ModulSprawozdan<ZKontekstem>::Instancja()->Kontekst().ROK, QStringLiteral("2019"));
    EXPECT_EQ(ModulSprawozdan<ZKontekstem>::InstancjaLubBiezacy(), ModulSprawozdan<ZKontekstem>::Instancja());
    ASSERT_TRUE(ModulSprawozdan<ZKontekstem>::Release());
    // k is a local variable, so the class-wide setting is taken back before the test ends and no
    // later test starts from this context.
    ModulSprawozdan<ZKontekstem>::UstawKontekst(nullptr);

    // No instance of the pair: a module of the class another owner made and
    // made current is the family's; one of another class is not.
    ZKontekstem obcy(nullptr, &k);
    // obcy lives on the stack and no count covers it; the current reference is set back to null at
    // the end, before obcy is destroyed, so that it does not dangle.
    UstawDtmSprawJB(&obcy);
    EXPECT_EQ(ModulSprawozdan<ZKontekstem>::InstancjaLubBiezacy(), &obcy);
    EXPECT_EQ(ModulSprawozdan<Rodzina>::InstancjaLubBiezacy(), nullptr);
    UstawDtmSprawJB(nullptr);
}

// Acquire() turns the constructor's EDatabaseError into a false result and one dialog with a fixed
// text; the exception's own words do not appear in it.
TEST_F(Modul, AModuleThatCannotBeCreatedIsReportedAndNotCounted)
{
    EXPECT_FALSE(ModulSprawozdan<Wadliwa>::Acquire());
    EXPECT_EQ(ModulSprawozdan<Wadliwa>::Licznik(), 0);
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_EQ(dialogs->messages().at(0).text, QStringLiteral("Niepowodzenie przy dostępie do tabel bazy sprawozdań!"));
}

TEST_F(Modul, TheFamilysMemoryTablesAndDataSourcesAreFoundByName)
{
    Rodzina r(nullptr);
    // A type code need not match the table's name: D leads to SrcD2 and PRBZ to SrcPRBZE. W and ZS
    // have no table in the layout, so null is expected.
    struct {
        const char *typ, *zrodlo;
    } const przypadki[] = {{"D", "SrcD2"}, {"RB30", "SrcRB30"}, {"PRBZ", "SrcPRBZE"}, {"W", nullptr}, {"ZS", nullptr}};
    for (const auto &p : przypadki) {
        db::DataSource *s = r.ZrodloDanych(QString::fromLatin1(p.typ));
        // The null check turns a missing source into an empty name, so the case fails with its
        // code printed instead of dereferencing null.
        if (p.zrodlo)
            EXPECT_EQ(s ? s->objectName() : QString(), QString::fromLatin1(p.zrodlo)) << p.typ;
        else
            EXPECT_EQ(s, nullptr) << p.typ;
    }
    db::MemTable *d2 = r.Pamiec(QStringLiteral("MemD2"));
    ASSERT_NE(d2, nullptr);
    EXPECT_EQ(r.ZrodloDanych(QStringLiteral("D"))->dataSet(), d2);
    EXPECT_EQ(d2->fieldDefs().size(), 1);
    EXPECT_NE(r.Pamiec(QStringLiteral("MemPomocnicza")), nullptr);
    EXPECT_EQ(r.Pamiec(QStringLiteral("MemW2")), nullptr);
    // The name as the layout writes it; the session's lookup ignores case.
    EXPECT_EQ(r.Pamiec(QStringLiteral("memd2")), nullptr);
    EXPECT_EQ(r.PamiecBezWielkosciLiter(QStringLiteral("memd2")), d2);
    EXPECT_EQ(r.PamiecBezWielkosciLiter(QStringLiteral("MEMW2")), nullptr);
    // The module's own tables are no family's.
    EXPECT_NE(r.MemSprawozd, nullptr);
    EXPECT_EQ(r.Pamiec(QStringLiteral("MemSprawozd")), nullptr);
    EXPECT_EQ(r.PamiecBezWielkosciLiter(QStringLiteral("MemSprawozd")), nullptr);
    EXPECT_EQ(r.ZrodloDanych(QStringLiteral("Spraw")), nullptr);
}

// r and inna have equally named tables, so a match by name would wrongly give a source for inna's
// table; the expected null shows that the table's identity decides.
TEST_F(Modul, AFamilyTableGivesTheDataSourceMadeForItAndNoOther)
{
    Rodzina r(nullptr);
    Rodzina inna(nullptr);
    db::MemTable obca;
    struct {
        db::MemTable *tabela;
        const char *zrodlo;   // nullptr: none
    } const przypadki[] = {
        {r.Pamiec(QStringLiteral("MemD2")), "SrcD2"},
        {r.Pamiec(QStringLiteral("MemPRBZE")), "SrcPRBZE"},
        {r.Pamiec(QStringLiteral("MemPomocnicza")), nullptr},   // the layout gives it none
        {inna.Pamiec(QStringLiteral("MemD2")), nullptr},        // another module's table
        {&obca, nullptr},
        {nullptr, nullptr},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.zrodlo ? p.zrodlo : "none");
        db::DataSource *s = r.Zrodlo(p.tabela);
        if (!p.zrodlo) {
            EXPECT_EQ(s, nullptr);
            continue;
        }
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->objectName(), QString::fromLatin1(p.zrodlo));
        // The name alone would not prove the link, so the source must also point back at the very
        // table asked about.
        EXPECT_EQ(s->dataSet(), p.tabela);
    }
}

TEST_F(Modul, AModuleWithoutAFamilyRefusesItsRowsAndTitlesAHeaderWithoutPlanByItsSymbol)
{
    TdtmSprawJB m(nullptr);
    struct {
        std::function<bool()> operacja;
        const char *powod;
    } const odmowy[] = {
        {[&] { return m.Wczytaj(QStringLiteral("D"), 1); },
         "Wczytywanie wierszy nie jest określone dla tego modułu sprawozdań."},
        {[&] { return m.ZapiszWTransakcji(1, false, KluczSprawozdania{}); },
         "Zapis wierszy nie jest określony dla tego modułu sprawozdań."},
        {[&] { return m.OtworzSlownikiTypu(QStringLiteral("D")); },
         "Słowniki typu nie są określone dla tego modułu sprawozdań."},
    };
    for (const auto &o : odmowy) {
        // A refusal is a false result with the reason left in OstatniBlad(), not an exception.
        EXPECT_FALSE(o.operacja()) << o.powod;
        EXPECT_EQ(m.OstatniBlad(), QString::fromUtf8(o.powod));
    }

    uslugi().daj<UslugiSprawozdan>().SymbolSprawozdania = [](const QString &typ) {
        return typ == QLatin1String("RB30") ? QStringLiteral("Rb-30S") : typ;
    };
    m.MemSprawozd->append();
    m.MemSprawozd->fieldByName(QStringLiteral("TYPSPR")).setValue(QStringLiteral("RB30"));
    m.MemSprawozd->fieldByName(QStringLiteral("PODTYP")).setValue(0);
    m.MemSprawozd->post();
    QString tytul;
    m.TytulSprawozdania(tytul);
    EXPECT_EQ(tytul, QStringLiteral("Rb-30S"));
    // With no hook set, the title falls back to the bare code in TYPSPR, here RB30. Clearing it
    // also keeps the lambda from serving later users of the shared services object.
    uslugi().daj<UslugiSprawozdan>().SymbolSprawozdania = nullptr;
    m.TytulSprawozdania(tytul);
    EXPECT_EQ(tytul, QStringLiteral("RB30"));
}

} // namespace
