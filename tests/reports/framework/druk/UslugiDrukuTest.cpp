// What the program registers of the print module for the libraries below it:
// the report session's print module with its buffer mode, the long report
// names of the error list, and the partial report's name the templates print.
#include "../BazaTestowa.h"
#include "../TypyTestowe.h"
#include "platform/base/Uslugi.h"
#include "reports/framework/druk/UslugiDrukuProgramu.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/sesja/UslugiSesjiSprawozdan.h"
#include "reports/framework/weryfikacja/UslugiListyBledow.h"
#include "support/StanSesjiTestu.h"

class UslugiDruku : public BazaTestowa {
protected:
    void SetUp() override
    {
        BazaTestowa::SetUp();
        ZarejestrujUslugiDruku();
        ZadeklarujTypyTestowe();
    }
    void TearDown() override
    {
        dmDrukJB::DtmDrukJBZwolnij();
        UstawDtmSprawJB(nullptr);
        UstawStanSesji(TStanSesji());
        BazaTestowa::TearDown();
    }
};

TEST_F(UslugiDruku, TheSessionsPrintModuleTakesTheBufferModeOfEachOpening)
{
    const auto &u = uslugi().daj<UslugiSesjiSprawozdan>();
    ASSERT_TRUE(u.UtworzModulDruku && u.ZwolnijModulDruku);

    // Without a session database: the module's own message, and false.
    EXPECT_FALSE(u.UtworzModulDruku(false, 0));
    EXPECT_EQ(dmDrukJB::DtmDrukJB(), nullptr);
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Niepowodzenie przy dostępie do wydruków sprawozdań!")});

    UstawBazySesji(&baza(), &baza());
    ASSERT_TRUE(u.UtworzModulDruku(true, 7));
    TdtmDrukJB *modul = dmDrukJB::DtmDrukJB();
    ASSERT_NE(modul, nullptr);
    EXPECT_TRUE(modul->TrybBufora);
    EXPECT_EQ(modul->BufId, 7);
    // A report of the database opened after one of the buffer: the same module, out of buffer mode.
    ASSERT_TRUE(u.UtworzModulDruku(false, 0));
    EXPECT_EQ(dmDrukJB::DtmDrukJB(), modul);
    EXPECT_FALSE(modul->TrybBufora);
    EXPECT_EQ(modul->BufId, 0);
    EXPECT_TRUE(u.ZwolnijModulDruku());
    EXPECT_EQ(dmDrukJB::DtmDrukJB(), nullptr);
}

TEST_F(UslugiDruku, TheErrorListIsHeadedByTheReportsLongName)
{
    const auto &nazwa = uslugi().daj<UslugiListyBledow>().NazwaSprawozdania;
    ASSERT_TRUE(nazwa);
    EXPECT_EQ(nazwa(QStringLiteral("W")), uRTUtilsJB::TytulSprawozdania(QStringLiteral("W")));
    EXPECT_FALSE(nazwa(QStringLiteral("W")).isEmpty());
    EXPECT_EQ(nazwa(QStringLiteral("XYZ")), QStringLiteral("XYZ"));   // a type without a name keeps its code
}

TEST_F(UslugiDruku, TemplatesPrintThePartialReportsNameOfTheOpenReport)
{
    wykonaj(QStringLiteral("INSERT INTO S_SPRCZAST (NAZWA, KOD) VALUES ('Szkoła filialna', 'SF')"));
    const int czast = liczba(QStringLiteral("SELECT MAX(CZAST) FROM S_SPRCZAST"));
    TdtmSprawJB modul(nullptr, &kontekst);
    UstawDtmSprawJB(&modul);
    db::MemTable &naglowek = *modul.MemSprawozd;
    if (!naglowek.active())
        naglowek.open();
    struct Przypadek {
        int czast;
        const char *nazwa;
    } przypadki[] = {{czast, "Szkoła filialna"}, {czast + 1, ""}};
    for (const auto &p : przypadki) {
        naglowek.emptyTable();
        naglowek.append();
        naglowek.fieldByName(QStringLiteral("CZAST")).setValue(p.czast);
        naglowek.post();
        QVariant w;
        EXPECT_TRUE(uRTUtilsJB::PodajZmiennaWydruku(QStringLiteral("CzastToStr"), w));
        EXPECT_EQ(w.toString(), QString::fromUtf8(p.nazwa)) << p.czast;
    }
}
