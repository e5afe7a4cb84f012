// What the batch-signing window lists and ticks: the tick rules and the
// three selection buttons as a table over one set of units and reports, the
// loading of a period (unit groups closed in their newest version left out,
// part "W" signatures of Rb-50 not counted), the export list.
#include "ArchiwumFixture.h"

#include "dispatch/WyborDoPodpisu.h"

using namespace wysylka;

namespace {

// Unit 1: approved unsigned, approved signed once, approved signed twice,
// not approved. Unit 2: approved signed twice only. Unit 3: not approved only.
WyborDoPodpisu zestaw()
{
    WyborDoPodpisu w;
    for (int j : {1, 2, 3}) {
        JednostkaWyboru u;
        u.idJb = j;
        u.nazwa = QStringLiteral("J%1").arg(j);
        w.jednostki << u;
    }
    auto spr = [&](int id, int idJb, bool zatwierdzone, int podpisy) {
        SprawozdanieWyboru s;
        s.idSpraw = id;
        s.idJb = idJb;
        s.dataZak = zatwierdzone ? QDate(2020, 1, 10) : QDate();
        s.podpis = podpisy;
        w.sprawozdania << s;
    };
    spr(10, 1, true, 0);
    spr(11, 1, true, 1);
    spr(12, 1, true, 2);
    spr(13, 1, false, 0);
    spr(20, 2, true, 2);
    spr(30, 3, false, 0);
    return w;
}

QString stan(const WyborDoPodpisu &w)
{
    QString s;
    for (const JednostkaWyboru &j : w.jednostki)
        s += j.zaznaczona ? QLatin1Char('X') : QLatin1Char('.');
    s += QLatin1Char('|');
    for (const SprawozdanieWyboru &r : w.sprawozdania)
        s += r.zaznaczone ? QLatin1Char('x') : QLatin1Char('.');
    return s;
}

// Each button from two starting points: nothing ticked, and every unit
// ticked with every report ticked (the unapproved ones by force).
TEST(WyborDoPodpisu, SelectionButtons)
{
    using Przycisk = void (WyborDoPodpisu::*)();
    const struct {
        const char *nazwa;
        Przycisk przycisk;
        const char *zNiczego;
        const char *zWszystkiego;
    } przypadki[] = {
        {"Wybierz wszystkie sprawozdania", &WyborDoPodpisu::WybierzWszystkie, "XX.|xxx.x.", "XX.|xxx.x."},
        {"Wybierz niepodpisane sprawozdania", &WyborDoPodpisu::WybierzNiepodpisane, "X..|x.....", "X..|x.....",},
        {"Wybierz sprawozdania z najwyżej jednym podpisem", &WyborDoPodpisu::WybierzZNajwyzejJednymPodpisem, "X..|xx....",
         "XXX|xx....",},
        {"Usuń zaznaczenie", &WyborDoPodpisu::UsunZaznaczenie, "...|......", "...|......"},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        WyborDoPodpisu w = zestaw();
        (w.*p.przycisk)();
        EXPECT_EQ(stan(w), QString::fromLatin1(p.zNiczego));

        WyborDoPodpisu pelny = zestaw();
        for (JednostkaWyboru &j : pelny.jednostki)
            j.zaznaczona = true;
        for (SprawozdanieWyboru &s : pelny.sprawozdania)
            s.zaznaczone = true;
        (pelny.*p.przycisk)();
        // Unapproved reports keep the tick they had under the first three.
        QString oczekiwany = QString::fromLatin1(p.zWszystkiego);
        if (p.przycisk != &WyborDoPodpisu::UsunZaznaczenie) {
            oczekiwany[4 + 3] = QLatin1Char('x');
            oczekiwany[4 + 5] = QLatin1Char('x');
        }
        EXPECT_EQ(stan(pelny), oczekiwany);
    }
}

// The tick rules by hand.
TEST(WyborDoPodpisu, TickRules)
{
    WyborDoPodpisu w = zestaw();
    w.ZaznaczSprawozdanie(3, true);   // not approved: stays unticked
    EXPECT_EQ(stan(w), QStringLiteral("...|......"));
    w.ZaznaczSprawozdanie(1, true);
    EXPECT_EQ(stan(w), QStringLiteral("...|.x...."));
    w.ZaznaczJednostke(0, true);      // its approved reports
    EXPECT_EQ(stan(w), QStringLiteral("X..|xxx..."));
    w.ZaznaczSprawozdanie(0, false);
    w.ZaznaczJednostke(0, false);     // unticking changes nothing else
    EXPECT_EQ(stan(w), QStringLiteral("...|.xx..."));
    w.KliknietoJednostke(0);          // an unticked unit: nothing
    EXPECT_EQ(stan(w), QStringLiteral("...|.xx..."));
    w.jednostki[0].zaznaczona = true;
    w.KliknietoJednostke(0);          // a ticked unit: its approved reports again
    EXPECT_EQ(stan(w), QStringLiteral("X..|xxx..."));
    w.ZaznaczJednostke(2, true);      // nothing approved there
    EXPECT_EQ(stan(w), QStringLiteral("X.X|xxx..."));
    EXPECT_EQ(w.ListaEksportu(), QStringLiteral("10,11,12,"));
    w.UsunZaznaczenie();
    EXPECT_EQ(w.ListaEksportu(), QString());
}

class WyborDoPodpisuBazaTest : public ArchiwumFixture {};

// A period as the window loads it.
TEST_F(WyborDoPodpisuBazaTest, LoadingAPeriod)
{
    jednostka(11, QStringLiteral("Szkoła"));
    jednostka(12, QStringLiteral("Grupa zamknięta"));
    jednostka(13, QStringLiteral("Grupa otwarta"));
    sql(QStringLiteral("UPDATE JBOBS SET TYP_JB='G' WHERE ID_JB IN (12, 13)"));
    sql(QStringLiteral("UPDATE JBDOP SET STATUS='R' WHERE ID_JB=12 AND HISTORIA=2"));
    sql(QStringLiteral("UPDATE JBDOP SET STATUS='R' WHERE ID_JB=13 AND HISTORIA=1"));
    sprawozdanie({101, 11, QStringLiteral("D")});
    sprawozdanie({102, 11, QStringLiteral("W"), false});
    sprawozdanie({150, 11, QStringLiteral("RB50")});
    sprawozdanie({121, 12, QStringLiteral("D")});
    sprawozdanie({131, 13, QStringLiteral("D")});
    sql(QStringLiteral("INSERT INTO JBSPRAWOZDXML (ID_SPRAWXML, IDSPRAW, TYPPODPISU) VALUES (1, 150, 0)"));
    int id = 0;
    auto podpis = [&](int spr, const QVariant &typ, const QString &kto) {
        sql(QStringLiteral("INSERT INTO JBSPRAWOZDEPODPIS (ID_EPODPIS, IDSPRAW, TYP, ROLA, PODPISUJACY, DATA_WAZNOSCI, "
                           "ID_SPRAWXML) VALUES (?, ?, ?, 'Kierownik', ?, ?, 1)"),
            {++id, spr, typ, kto, QDate(2020, 1, 12)});
    };
    podpis(150, QStringLiteral("D"), QStringLiteral("Jan"));
    podpis(150, QStringLiteral("W"), QStringLiteral("Jan"));
    podpis(150, QStringLiteral("D"), QStringLiteral("Anna"));
    podpis(150, QStringLiteral("W"), QStringLiteral("Anna"));
    podpis(101, QVariant(), QStringLiteral("Jan"));

    WyborDoPodpisu w;
    w.Wczytaj(baza(), okres.rok, okres.okres);
    ASSERT_EQ(w.jednostki.size(), 2);
    EXPECT_EQ(w.jednostki[0].idJb, 11);
    EXPECT_EQ(w.jednostki[1].idJb, 13);   // its newest version is open
    EXPECT_EQ(w.jednostki[0].wszystkie, 3);
    EXPECT_EQ(w.jednostki[0].zakonczone, 2);
    EXPECT_EQ(w.jednostki[0].podpisane, 2);
    const QList<int> j = w.SprawozdaniaJednostki(11);
    ASSERT_EQ(j.size(), 3);
    const SprawozdanieWyboru &d = w.sprawozdania[j[0]], &wyd = w.sprawozdania[j[1]], &rb = w.sprawozdania[j[2]];
    EXPECT_EQ(d.status, QStringLiteral("Zatwierdzone"));
    EXPECT_EQ(wyd.status, QStringLiteral("Otwarte"));
    EXPECT_EQ(d.podpis, 1);
    EXPECT_EQ(rb.podpis, 2);
    EXPECT_EQ(rb.podpisy, QStringLiteral("Jan;Anna"));
    EXPECT_FALSE(d.nazwaSpr.isEmpty());
    w.WybierzWszystkie();
    EXPECT_EQ(w.ListaEksportu(), QStringLiteral("101,150,131,"));
}

} // namespace
