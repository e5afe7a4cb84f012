// The report module's lifetime: counted acquire/release pairs and the current
// report module reference; the family data sources by type; the abstract
// operations of the base.
#include "../../core/ScriptedUi.h"
#include "reports/framework/dmSprawJB.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"

namespace {

class Rodzina : public TdtmSprawJB {
public:
    explicit Rodzina(QObject *owner) : TdtmSprawJB(owner)
    {
        for (const char *n : {"SrcD2", "SrcRB30", "SrcPRBZE"}) {
            auto *s = new db::DataSource(this);
            s->setObjectName(QString::fromLatin1(n));
        }
    }
};

class Wadliwa : public TdtmSprawJB {
public:
    explicit Wadliwa(QObject *owner) : TdtmSprawJB(owner) { throw EDatabaseError(QStringLiteral("brak tabel")); }
};

using Modul = ScriptedUi;

TEST_F(Modul, AcquireCountsUsersAndReleasingTheLastFreesItAndClearsTheCurrentModule)
{
    ASSERT_TRUE(ModulSprawozdan<Rodzina>::Acquire());
    TdtmSprawJB *m = ModulSprawozdan<Rodzina>::Instancja();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(dtmSprawJB(), m);
    EXPECT_EQ(m->parent(), QCoreApplication::instance());
    ASSERT_TRUE(ModulSprawozdan<Rodzina>::Acquire());
    EXPECT_EQ(ModulSprawozdan<Rodzina>::Instancja(), m);
    EXPECT_EQ(ModulSprawozdan<Rodzina>::Licznik(), 2);

    ASSERT_TRUE(ModulSprawozdan<Rodzina>::Release());
    EXPECT_EQ(dtmSprawJB(), m);
    ASSERT_TRUE(ModulSprawozdan<Rodzina>::Release());
    EXPECT_EQ(ModulSprawozdan<Rodzina>::Instancja(), nullptr);
    EXPECT_EQ(dtmSprawJB(), nullptr);
    EXPECT_TRUE(ModulSprawozdan<Rodzina>::Release());   // nothing left to release
    EXPECT_EQ(ModulSprawozdan<Rodzina>::Licznik(), 0);
}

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

TEST_F(Modul, AModuleThatCannotBeCreatedIsReportedAndNotCounted)
{
    EXPECT_FALSE(ModulSprawozdan<Wadliwa>::Acquire());
    EXPECT_EQ(ModulSprawozdan<Wadliwa>::Licznik(), 0);
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_EQ(dialogs->messages().at(0).text, QStringLiteral("Niepowodzenie przy dostępie do tabel bazy sprawozdań!"));
}

TEST_F(Modul, DataSourcesAreFoundByTypeCode)
{
    Rodzina r(nullptr);
    struct {
        const char *typ, *zrodlo;
    } const przypadki[] = {{"D", "SrcD2"}, {"RB30", "SrcRB30"}, {"PRBZ", "SrcPRBZE"}, {"W", nullptr}, {"ZS", nullptr}};
    for (const auto &p : przypadki) {
        db::DataSource *s = r.ZrodloDanych(QString::fromLatin1(p.typ));
        if (p.zrodlo)
            EXPECT_EQ(s ? s->objectName() : QString(), QString::fromLatin1(p.zrodlo)) << p.typ;
        else
            EXPECT_EQ(s, nullptr) << p.typ;
    }
}

TEST_F(Modul, TheBaseLeavesRowsToTheFamiliesAndTitlesAHeaderWithoutPlanByItsSymbol)
{
    TdtmSprawJB m(nullptr);
    EXPECT_THROW(m.Wczytaj(QStringLiteral("D"), 1), EAbstractError);
    EXPECT_THROW(m.Zapisz(QStringLiteral("D"), 1, false, 0, QStringLiteral("4"), QStringLiteral("19"), 1, 1),
                 EAbstractError);
    EXPECT_THROW(m.OtworzSlownikiTypu(QStringLiteral("D")), EAbstractError);

    SymbolSprawozdania = [](const QString &typ) { return typ == QLatin1String("RB30") ? QStringLiteral("Rb-30S") : typ; };
    m.MemSprawozd->append();
    m.MemSprawozd->fieldByName(QStringLiteral("TYPSPR")).setValue(QStringLiteral("RB30"));
    m.MemSprawozd->fieldByName(QStringLiteral("PODTYP")).setValue(0);
    m.MemSprawozd->post();
    QString tytul;
    m.TytulSprawozdania(tytul);
    EXPECT_EQ(tytul, QStringLiteral("Rb-30S"));
    SymbolSprawozdania = nullptr;
    EXPECT_EQ(TypyPlanu(), QStringList({"RB30", "RB31", "RB32", "RB33", "RB34", "RB50", "RBZZ", "ZN"}));
}

} // namespace
