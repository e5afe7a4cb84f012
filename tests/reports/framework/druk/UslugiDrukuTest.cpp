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

TEST_F(UslugiDruku, EachSessionGetsAPrintModuleOfItsOwnInTheBufferModeOfItsReport)
{
    const auto &u = uslugi().daj<UslugiSesjiSprawozdan>();
    ASSERT_TRUE(u.UtworzModulDruku);

    // Without a session database: the module's own message, and false.
    ModulDrukuSesji brak;
    EXPECT_FALSE(u.UtworzModulDruku(false, 0, brak));
    EXPECT_FALSE(brak);
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Niepowodzenie przy dostępie do wydruków sprawozdań!")});

    UstawBazySesji(&baza(), &baza());
    ModulDrukuSesji zBufora, zBazy;
    ASSERT_TRUE(u.UtworzModulDruku(true, 7, zBufora));
    ASSERT_TRUE(zBufora);
    EXPECT_TRUE(zBufora->TrybBufora);
    EXPECT_EQ(zBufora->BufId, 7);
    // A report of the database opened beside one of the buffer: a module of
    // its own, out of buffer mode, the other one left as it was.
    ASSERT_TRUE(u.UtworzModulDruku(false, 0, zBazy));
    ASSERT_TRUE(zBazy);
    EXPECT_NE(zBazy.get(), zBufora.get());
    EXPECT_FALSE(zBazy->TrybBufora);
    EXPECT_EQ(zBazy->BufId, 0);
    EXPECT_TRUE(zBufora->TrybBufora);
    EXPECT_EQ(zBufora->BufId, 7);
    // The program's own module is not touched.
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
