// Opening a reporting period in the session module: the period rows, the
// JST's row, the units, the unit-group memberships and the report registry
// in one transaction; a second opening adds nothing; a failure in the middle
// leaves the database as it was; two workstations opening the same period.
#include "AdminFixture.h"

#include "core/uOkresy.h"
#include "core/uTypySpr.h"
#include "platform/db/OczekiwanieNaBlokade.h"
#include "platform/db/Statement.h"
#include "reports/framework/TypyTestowe.h"

#include <QFileInfo>

namespace {

class OtworzOkresTest : public AdminFixture {
protected:
    // The report types declared as the families declare them: those kept
    // under a plan row are registered from their plan list, not here.
    void SetUp() override
    {
        AdminFixture::SetUp();
        ZadeklarujTypyTestowe();
    }

    // Units of the installation's JST: a budget unit valid all along, an
    // establishment (TYP_JB "B") from the middle of the fourth quarter of
    // 2019, a unit closed in June 2019, and a unit group with members of the
    // third quarter.
    void jednostki()
    {
        const char *wstaw = "INSERT INTO JBDOP (ID_JB, ID_JST, HISTORIA, URZAD, NAZWA_S, REGON, WK, PK, GK, GT, PT, TYP_JB, "
                            "DPOCZ, DKON) VALUES (?, ?, 0, ?, ?, '023456789', '02', '01', '01', '1', '1', ?, ?, ?)";
        sql(wstaw, {101, jst, "Szkoła Podstawowa nr 1", "SP 1", "J", QDate(2003, 1, 1), QDate(2080, 12, 31)});
        sql(wstaw, {102, jst, "Zakład Gospodarki Komunalnej", "ZGK", "B", QDate(2019, 11, 15), QDate(2080, 12, 31)});
        sql(wstaw, {103, jst, "Przedszkole nr 2", "P 2", "J", QDate(2003, 1, 1), QDate(2019, 6, 30)});
        sql(wstaw, {90003, jst, "Grupa oświaty", "Oświata", "G", QDate(2019, 1, 1), QDate(2080, 12, 31)});
        for (int czlonek : {101, 103})
            sql("INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ROK, OKRES, OKRES2, ID_JST) VALUES (90003, ?, '19', '3', 0, ?)",
                {czlonek, jst});
    }

    // The types the opening of the fourth quarter of 2019 registers for the
    // units of jednostki(), by unit: every type a commune's unit owes that is
    // not kept in a plan, BILJ alone for the establishment, the combined
    // balance sheet for the group. The shipped types are named; a type
    // whose periods were shipped since (a code of JBS_TYPOKR not among
    // kTypyZOkresami) is registered as its row of the quarter says.
    QMap<int, QStringList> rejestrKwartalu()
    {
        static const QSet<QString> kTypyZOkresami = {"BILJ", "BILL", "D",    "FJ",   "N",    "NWS",  "P",    "PRBN", "PRBZ",
                                                      "RB30", "RB31", "RB32", "RB33", "RB34", "RB50", "RBZZ", "ST",   "U",
                                                      "UN",   "UZ",   "W",    "WS",   "Z",    "ZN",   "ZS"};
        QMap<int, QStringList> r = {{101, {"BILJ", "D", "FJ", "N", "NWS", "P", "ST", "UN", "UZ", "W", "WS", "Z", "ZS"}},
                                    {102, {"BILJ"}},
                                    {90003, {"BILL"}}};
        for (const auto &w : wiersze("SELECT TYPSPR, GMPW FROM JBS_TYPOKR WHERE OKRES='4' AND OKRES2=0")) {
            const QString typ = tekst(w[0]), gmpw = tekst(w[1]);
            if (kTypyZOkresami.contains(typ))
                continue;
            if (gmpw.contains(QLatin1Char('R')))
                r[90003] << typ;
            else if (gmpw.contains(QLatin1Char('G')) && !uTypySpr::JestZPlanu(typ)) {
                r[101] << typ;
                if (uTypySpr::JestDlaZakladow(typ))
                    r[102] << typ;
            }
        }
        for (QStringList &t : r)
            t.sort();
        return r;
    }
    // The number of reports the quarter's registry holds.
    int rejestrowane()
    {
        int razem = 0;
        for (const QStringList &t : rejestrKwartalu())
            razem += int(t.size());
        return razem;
    }
};

TEST_F(OtworzOkresTest, KwartalZJednostkamiGrupamiIRejestrem)
{
    TdtmMainJB *s = instalacja([this] { jednostki(); });
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->OtworzOkres("19", "4", false, false, 0, false));
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->texts().join(" | ").toStdString();

    const auto okresD = wiersze("SELECT TYPOKRESU, OPZAM, OPOTW, DPOCZ, DKON FROM OKRESD WHERE ROK='19' AND OKRES='4' AND OKRES2=0");
    ASSERT_EQ(okresD.size(), 1);
    EXPECT_EQ(tekst(okresD[0][0]), "K");
    EXPECT_EQ(tekst(okresD[0][1]), "4000");
    EXPECT_EQ(tekst(okresD[0][2]), "B");
    EXPECT_EQ(okresD[0][3].toDate(), QDate(2019, 10, 1));
    EXPECT_EQ(okresD[0][4].toDate(), QDate(2019, 12, 31));
    EXPECT_EQ(licz("OKRES", "ROK='19' AND OKRES='4' AND OKRES2=0 AND OPOTW='B' AND TYPOKRESU='K'"), 1);

    const auto jstObs = wiersze("SELECT NAZWA, TYPJST, GMINA, POWIAT, WOJEWODZTWO, WK, PK, GK, GT FROM JSTOBS "
                                "WHERE ROK='19' AND OKRES='4' AND OKRES2=0 AND ID_JST=?",
                                {jst});
    ASSERT_EQ(jstObs.size(), 1);
    EXPECT_EQ(tekst(jstObs[0][0]), "Bolesławiec");
    EXPECT_EQ(tekst(jstObs[0][1]), "G");
    EXPECT_EQ(tekst(jstObs[0][2]), "Bolesławiec");
    EXPECT_EQ(tekst(jstObs[0][3]), "bolesławiecki");
    EXPECT_EQ(tekst(jstObs[0][4]), "dolnośląskie");
    EXPECT_EQ(tekst(jstObs[0][5]) + tekst(jstObs[0][6]) + tekst(jstObs[0][7]) + tekst(jstObs[0][8]), "0201011");

    // The units valid on the period's last day, named by URZAD.
    QStringList jednostkiOkresu;
    for (const auto &w : wiersze("SELECT ID_JB, NAZWA, NAZWA_S FROM JBOBS WHERE ROK='19' AND OKRES='4' AND OKRES2=0 ORDER BY ID_JB"))
        jednostkiOkresu << QStringLiteral("%1 %2 (%3)").arg(w[0].toInt()).arg(tekst(w[1]), tekst(w[2]));
    EXPECT_EQ(jednostkiOkresu, (QStringList{"101 Szkoła Podstawowa nr 1 (SP 1)", "102 Zakład Gospodarki Komunalnej (ZGK)",
                                            "90003 Grupa oświaty (Oświata)"}));

    // The group keeps its member valid in the period; the closed unit is left out.
    EXPECT_EQ(licz("JBGRUPS", "ROK='19' AND OKRES='4' AND OKRES2=0 AND ID_GRUPY=90003 AND ID_JB=101 AND ID_JST=?", {jst}), 1);
    EXPECT_EQ(licz("JBGRUPS", "ROK='19' AND OKRES='4'"), 1);

    // The registry: every type a commune's unit owes in the fourth quarter that
    // is not kept in a plan; BILJ alone for an establishment; the combined
    // balance sheet for the group. Each as a working version.
    QMap<int, QStringList> rejestr;
    for (const auto &w : wiersze("SELECT ID_JB, TYPSPR FROM JBSPRAWAKT WHERE ROK='19' AND OKRES='4' AND OKRES2=0 "
                                 "AND WERSJA=-1 ORDER BY ID_JB, TYPSPR"))
        rejestr[w[0].toInt()] << tekst(w[1]);
    const QMap<int, QStringList> oczekiwany = rejestrKwartalu();
    for (const int jb : {101, 102, 90003})
        EXPECT_EQ(rejestr.value(jb), oczekiwany.value(jb)) << jb;
    EXPECT_EQ(licz("JBSPRAWOZD", "ROK='19' AND OKRES='4' AND WERSJA=-1"), rejestrowane());

    // The period list stands on the new period, with the filter of this program's periods.
    EXPECT_TRUE(s->tblOkresD->filtered());
    EXPECT_EQ(s->tblOkresD->fieldByName("OPZAM").asString(), "4000");
}

// The lost-income request, in the period table of a new installation for the
// half-year and the year, is registered for a commune's units in 2003 and
// not from 2004 on, when no longer made; the tax-income report in both.
TEST_F(OtworzOkresTest, TheLostIncomeRequestIsRegisteredUpTo2003Only)
{
    TdtmMainJB *s = instalacja([this] { jednostki(); });
    ASSERT_TRUE(s);
    for (const char *rok : {"03", "04"})
        ASSERT_TRUE(s->OtworzOkres(QString::fromLatin1(rok), "2", false, false, 0, false)) << rok;
    EXPECT_EQ(licz("JBSPRAWAKT", "ROK='03' AND OKRES='2' AND ID_JB=101 AND TYPSPR='U'"), 1);
    EXPECT_EQ(licz("JBSPRAWAKT", "ROK='04' AND OKRES='2' AND TYPSPR='U'"), 0);
    for (const char *rok : {"03", "04"})
        EXPECT_EQ(licz("JBSPRAWAKT", QStringLiteral("ROK='%1' AND OKRES='2' AND ID_JB=101 AND TYPSPR='P'").arg(QLatin1String(rok))), 1)
            << rok;
}

TEST_F(OtworzOkresTest, DrugieOtwarcieNicNieDodaje)
{
    TdtmMainJB *s = instalacja([this] { jednostki(); });
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->OtworzOkres("19", "4", false, false, 0, false));
    const QMap<QString, int> poPierwszym = stanOkresow();
    ASSERT_TRUE(s->OtworzOkres("19", "4", false, false, 0, false));
    EXPECT_EQ(stanOkresow(), poPierwszym);
    EXPECT_EQ(tekst(wartosc("SELECT OPOTW FROM OKRESD WHERE ROK='19' AND OKRES='4' AND OKRES2=0")), "B");
    EXPECT_EQ(tekst(wartosc("SELECT OPOTW FROM OKRES WHERE ROK='19' AND OKRES='4' AND OKRES2=0")), "B");
}

TEST_F(OtworzOkresTest, MiesiacIOkresOtwartyPrzezProgramSiostrzany)
{
    const struct {
        const char *opis;
        int okres2;
        bool istnieja;
        const char *opotwPrzed;   // nullptr: no row before
        const char *opzam, *typ, *opotw, *kod;
        QDate dpocz, dkon;
        int wierszeOkres, wierszeJst;
    } przypadki[] = {
        {"październik", -200, false, nullptr, "4200", "M", "B", "J", {2019, 10, 1}, {2019, 10, 31}, 0, 1},
        {"grudzień", -50, false, nullptr, "4050", "M", "B", "L", {2019, 12, 1}, {2019, 12, 31}, 0, 1},
        // The sibling program's row keeps what it holds (no opening time):
        // only the mark "B" goes in.
        {"kwartał programu siostrzanego", 0, true, "D", "4000", "K", "DB", "4", {2019, 10, 1}, {2019, 12, 31}, 1, 0},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        TdtmMainJB *s = instalacja([&] {
            if (p.opotwPrzed)
                wstawOkresD("19", "4", p.okres2, p.opotwPrzed, p.dpocz, p.dkon);
        });
        ASSERT_TRUE(s);
        ASSERT_TRUE(s->OtworzOkres("19", "4", false, false, p.okres2, p.istnieja));
        const auto w = wiersze("SELECT OPZAM, TYPOKRESU, OPOTW, DPOCZ, DKON, OTWARCIE FROM OKRESD WHERE ROK='19' AND OKRES='4' "
                               "AND OKRES2=?",
                               {p.okres2});
        ASSERT_EQ(w.size(), 1);
        EXPECT_EQ(tekst(w[0][0]), p.opzam);
        EXPECT_EQ(tekst(w[0][1]), p.typ);
        EXPECT_EQ(tekst(w[0][2]), p.opotw);
        EXPECT_EQ(w[0][3].toDate(), p.dpocz);
        EXPECT_EQ(w[0][4].toDate(), p.dkon);
        EXPECT_EQ(w[0][5].isNull(), p.istnieja);
        zamknijPomocnicza();
        EXPECT_EQ(licz("OKRES"), p.wierszeOkres);
        // A month's JST row is kept under the month's own code.
        EXPECT_EQ(licz("JSTOBS", "ROK='19' AND OKRES=? AND OKRES2=0", {QString::fromLatin1(p.kod)}), p.wierszeJst);
        dmMainJB::ZwolnijDtmMainJB();
        QFile::remove(TdtmMainJB::UstawieniaPolaczenia().path);
    }
}

TEST_F(OtworzOkresTest, BladWTrakcieNieZostawiaNiczego)
{
    TdtmMainJB *s = instalacja([this] { jednostki(); });
    ASSERT_TRUE(s);
    const QMap<QString, int> przed = stanOkresow();
    // The registry fails at its fifth report, after the period rows, the JST,
    // the units, the group member and four reports were written.
    int wywolania = 0;
    uslugi().daj<UslugiSesji>().ZarejestrujSprawozdanie = [&](db::Database &baza, const KluczSprawozdania &klucz) {
        if (++wywolania == 5)
            throw EDatabaseError(QStringLiteral("Awaria zapisu rejestru"));
        return ZarejestrujSprawozdanieWOkresie(baza, klucz);
    };
    EXPECT_FALSE(s->OtworzOkres("19", "4", false, false, 0, false));
    EXPECT_EQ(wywolania, 5);
    EXPECT_EQ(stanOkresow(), przed);
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->messages().first().text.contains("Nie udało się otworzyć okresu sprawozdawczego IV kwartał roku 2019"));
    EXPECT_TRUE(dialogs->messages().first().text.contains("Awaria zapisu rejestru"));
    EXPECT_FALSE(s->DB_JB->inTransaction());

    // The same period opens afterwards.
    uslugi().daj<UslugiSesji>().ZarejestrujSprawozdanie = ZarejestrujSprawozdanieWOkresie;
    EXPECT_TRUE(s->OtworzOkres("19", "4", false, false, 0, false));
    EXPECT_EQ(licz("JBSPRAWAKT", "ROK='19' AND OKRES='4'"), rejestrowane());
}

TEST_F(OtworzOkresTest, ZablokowanaBazaIZlyOkres)
{
    TdtmMainJB *s = instalacja();
    ASSERT_TRUE(s);
    s->DB_JB->startTransaction();
    EXPECT_FALSE(s->OtworzOkres("19", "4", false, false, 0, false));
    s->DB_JB->rollback();
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->messages().first().text.startsWith("Błąd w trakcie blokowania dostępu do danych."));
    EXPECT_FALSE(s->OtworzOkres("19", "5", false, false, 0, false));
    EXPECT_FALSE(s->OtworzOkres("19", "4", false, false, -30, false));
    EXPECT_EQ(licz("OKRESD"), 0);
}

// Another workstation opens the same period while this one is opening it
// (after this one's transaction began, before it wrote the period): on the
// server the two meet on the period's key, and this one is told in words
// that another workstation opened the period and that nothing was changed;
// on the local file the other waits for this one's transaction (which holds
// the write from its beginning) and, its wait cut short here, is refused as
// busy, while this one goes in.
TEST_F(OtworzOkresTest, DwieStacjeOtwierajaTenSamOkres)
{
    TdtmMainJB *s = instalacja([this] { jednostki(); });
    ASSERT_TRUE(s);
    db::ConnectionSettings ustawieniaB = TdtmMainJB::UstawieniaPolaczenia();
    if (!s->DB_JB->isServer()) {
        // The file under a second name: a connection of its own.
        const QString nazwa = QFileInfo(ustawieniaB.path).absoluteDir().filePath(QStringLiteral("stacja_b.sqlite"));
        ASSERT_TRUE(QFile::link(ustawieniaB.path, nazwa));
        ustawieniaB.path = nazwa;
    }
    db::Database stacjaB(QStringLiteral("DB_JB_B"));
    stacjaB.setSettings(ustawieniaB);
    stacjaB.open();
    const int czekanie = db::sqliteLockWaitMs();
    db::sqliteLockWaitMs() = 300;
    QString bladB;
    auto &grupy = uslugi().daj<UslugiSesji>().PrzepiszGrupyDoOkresu;
    grupy = [&, dalej = grupy](const OkresSprawozdawczy &okres) {
        try {
            stacjaB.startTransaction();
            db::execute(stacjaB, QStringLiteral("INSERT INTO OKRESD (ROK, OKRES, OKRES2, TYPOKRESU, OPZAM, OPOTW, DPOCZ, DKON) "
                                                "VALUES ('19', '4', 0, 'K', '4000', 'B', ?, ?)"),
                        {QDate(2019, 10, 1), QDate(2019, 12, 31)});
            stacjaB.commit();
        } catch (const EDBEngineError &e) {
            bladB = e.message();
            if (stacjaB.inTransaction())
                stacjaB.rollback();
        }
        if (dalej)
            dalej(okres);
    };
    const QMap<QString, int> przed = stanOkresow();
    const bool otwarty = s->OtworzOkres("19", "4", false, false, 0, false);
    db::sqliteLockWaitMs() = czekanie;
    if (s->DB_JB->isServer()) {
        EXPECT_TRUE(bladB.isEmpty()) << bladB.toStdString();
        EXPECT_FALSE(otwarty);
        ASSERT_EQ(dialogs->messages().size(), 1);
        const QString tekst = dialogs->messages().first().text;
        EXPECT_TRUE(tekst.startsWith(QStringLiteral("Inna stacja robocza otwiera albo otworzyła w tym czasie okres "
                                                    "sprawozdawczy IV kwartał roku 2019. Baza danych pozostała bez zmian")))
            << tekst.toStdString();
        EXPECT_FALSE(tekst.contains(QStringLiteral("violation"), Qt::CaseInsensitive)) << tekst.toStdString();
        // Only the other workstation's period row is there.
        QMap<QString, int> poB = przed;
        poB[QStringLiteral("OKRESD")] += 1;
        EXPECT_EQ(stanOkresow(), poB);
    } else {
        EXPECT_TRUE(bladB.startsWith(QStringLiteral("Baza danych jest zajęta"))) << bladB.toStdString();
        EXPECT_TRUE(otwarty);
        EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->texts().join(" | ").toStdString();
        EXPECT_EQ(licz("OKRESD", "ROK='19' AND OKRES='4' AND OKRES2=0"), 1);
    }
    EXPECT_FALSE(s->DB_JB->inTransaction());
}

} // namespace
