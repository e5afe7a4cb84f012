// A report module given no context works in the program's session: the
// session module's databases, the period and unit of its session record as
// they stand at each call.
#include "BazaTestowa.h"
#include "core/Konfiguracja.h"
#include "core/dmMainJB.h"
#include "platform/db/MemTable.h"

namespace {

class SesjaBezKontekstu : public BazaTestowa {
protected:
    void SetUp() override
    {
        BazaTestowa::SetUp();
        sesja = std::make_unique<TdtmMainJB>();
        for (db::Database *d : {sesja->DB_JB.get(), sesja->DBi_JB.get()}) {
            d->setSettings(baza().settings());
            d->open();
        }
        sesja->OtworzMemMain();
        rekord(QStringLiteral("19"), QStringLiteral("4"), kJb);
        dmMainJB::UstawDtmMainJB(sesja.get());
    }
    void TearDown() override
    {
        dmMainJB::UstawDtmMainJB(nullptr);
        sesja.reset();
        BazaTestowa::TearDown();
    }
    void rekord(const QString &rok, const QString &okres, int idJb)
    {
        db::MemTable *m = sesja->MemMain;
        m->edit();
        m->fieldByName(QStringLiteral("ROK")).setValue(rok);
        m->fieldByName(QStringLiteral("OKRES")).setValue(okres);
        m->fieldByName(QStringLiteral("Okres2")).setValue(0);
        m->fieldByName(QStringLiteral("DKON")).setValue(QDate(2019, 12, 31));
        m->fieldByName(QStringLiteral("ID_JST")).setValue(kJst);
        m->fieldByName(QStringLiteral("ID_JB")).setValue(idJb);
        m->fieldByName(QStringLiteral("TYPJST")).setValue(QStringLiteral("G"));
        m->post();
    }

    std::unique_ptr<TdtmMainJB> sesja;
};

TEST_F(SesjaBezKontekstu, AModuleWithoutAContextFollowsTheSessionRecordAtEveryCall)
{
    dodajJednostke(200);
    TdtmSprawJB m(nullptr);
    EXPECT_EQ(m.BazaSprawozdan(), sesja->DBi_JB.get());
    EXPECT_EQ(m.BazaSlownikow(), sesja->DB_JB.get());

    for (const int jb : {kJb, 200}) {
        rekord(QStringLiteral("19"), QStringLiteral("4"), jb);
        ASSERT_EQ(m.OtworzWersje(QStringLiteral("ST"), 0), 1) << m.OstatniBlad().toStdString();
        EXPECT_EQ(m.MemSprawozd->fieldByName(QStringLiteral("ID_JB")).asInteger(), jb);
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWAKT WHERE TYPSPR='ST' AND ID_JB=? AND ROK='19' "
                                        "AND OKRES='4'"),
                         {jb}),
                  1);
    }
    // Without the session module there is no database to work on.
    dmMainJB::UstawDtmMainJB(nullptr);
    EXPECT_EQ(m.BazaSprawozdan(), nullptr);
    EXPECT_EQ(m.OtworzWersje(QStringLiteral("ST"), 0), -1);
    EXPECT_EQ(m.OstatniBlad(), QStringLiteral("Brak bazy danych sprawozdań."));
}

// The program's context answers the session module as it stands at each
// call (a window that keeps the context follows a module made or freed
// meanwhile) and the program's configuration; a context made by hand has the
// configuration and no session module.
TEST_F(SesjaBezKontekstu, TheProgramsContextGivesTheSessionModuleAtEveryCallAndTheConfiguration)
{
    const KontekstSesji k = KontekstSesjiProgramu();
    EXPECT_EQ(k.Glowny(), sesja.get());
    EXPECT_EQ(k.Ustawienia, &Konfiguracja());
    dmMainJB::UstawDtmMainJB(nullptr);
    EXPECT_EQ(k.Glowny(), nullptr);
    EXPECT_EQ(KontekstSesjiProgramu().Glowny(), nullptr);
    EXPECT_EQ(KontekstSesjiProgramu().Ustawienia, &Konfiguracja());
    dmMainJB::UstawDtmMainJB(sesja.get());
    EXPECT_EQ(k.Glowny(), sesja.get());

    const KontekstSesji wlasny;
    EXPECT_EQ(wlasny.Glowny(), nullptr);
    EXPECT_EQ(wlasny.Ustawienia, &Konfiguracja());
}

} // namespace
