// Matching the buffered units with this database's units: the automatic
// search, the repetitions, the hand operations with their questions, and the
// apply and undo passes over the buffer tables (one transaction each) on both
// storages.
#include "../BazaImportu.h"
#include "import/dopasowanie/DopasowanieJB.h"

#include "platform/ui/ScriptedDialogService.h"

using namespace import;

namespace {

constexpr int kBufDopasowania = 7;
constexpr int kInny = 8;   // another workstation

class DopasowanieJBTest : public BazaImportu {
protected:
    void SetUp() override
    {
        BazaImportu::SetUp();
        dialogi = std::make_shared<ui::ScriptedDialogService>();
        zamiana = std::make_unique<ui::DialogServiceOverride>(dialogi);
        d = std::make_unique<DopasowanieJB>(baza(), baza());
        d->BufId = kBufDopasowania;
        d->RokPliku = QStringLiteral("19");
        d->OkresPliku = QStringLiteral("4");
    }

    static QVariant t(const char *s) { return s ? QVariant(QString::fromUtf8(s)) : QVariant(QMetaType(QMetaType::QString)); }

    void jednostka(int id, const char *regon, const char *regon2, const char *nazwa, const char *okres = "4",
                   const char *typ = nullptr)
    {
        sql(QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, REGON, REGON_2, NAZWA, TYP_JB) "
                           "VALUES ('19', ?, 0, ?, ?, ?, ?, ?, ?)"),
            {t(okres), kJst, id, t(regon), t(regon2), t(nazwa), t(typ)});
    }
    void wBuforze(int id, const char *regon, const char *regon2, const char *nazwa, int bufId = kBufDopasowania, int okres2 = 0)
    {
        sql(QStringLiteral("INSERT INTO BUF_JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, REGON, REGON_2, NAZWA, BUF_ID) "
                           "VALUES ('19', '4', ?, ?, ?, ?, ?, ?, ?)"),
            {okres2, kJst, id, t(regon), t(regon2), t(nazwa), bufId});
    }
    // A unit's report in the buffer: its header, a plan entry, a revenue row,
    // a remark and a balance position, each with the unit's id and REGON.
    void raport(int idSpraw, int idJb, const char *regon, const char *regon2, int bufId = kBufDopasowania, const char *typ = "D",
                int zdarzImp = 0)
    {
        const QVariantList k{idJb, kJst, t(regon), t(regon2)};
        sql(QStringLiteral("INSERT INTO BUF_JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, "
                           "CZAST, ZDARZIMP, BUF_ID) VALUES (?, ?, ?, '19', '4', 0, ?, 0, ?, 0, ?, ?)"),
            {idSpraw, idJb, kJst, t(typ), idSpraw, zdarzImp, bufId});
        sql(QStringLiteral("INSERT INTO BUF_JBSPRAWPLAN (PODTYP, ID_JB, ID_JST, REGON, REGON_2, ROK, KWARTAL, OKRES2, TYPSPR, "
                           "VAL1, BUF_ID) VALUES (?, ?, ?, ?, ?, '19', '4', 0, 'RB30', ?, ?)"),
            QVariantList{idSpraw} + k + QVariantList{QString::number(idSpraw), bufId});
        sql(QStringLiteral("INSERT INTO BUF_JBD2 (IDD, IDSPRAW, ID_JB, ID_JST, REGON, REGON_2, ROK, KWARTAL, DZIAL, BUF_ID) "
                           "VALUES (?, ?, ?, ?, ?, ?, '19', '4', '801', ?)"),
            QVariantList{idSpraw, idSpraw} + k + QVariantList{bufId});
        sql(QStringLiteral("INSERT INTO BUF_JBUWAGI (IDD, IDSPRAW, ID_JB, ID_JST, REGON, REGON_2, ROK, KWARTAL, BUF_ID) "
                           "VALUES (?, ?, ?, ?, ?, ?, '19', '4', ?)"),
            QVariantList{idSpraw, idSpraw} + k + QVariantList{bufId});
        sql(QStringLiteral("INSERT INTO BUF_JBBILPOZ (ID_BILPOZ, ID_JST, ID_JB, ROK, OKRES, OKRES2, NAZWA, BUF_ID) "
                           "VALUES (?, ?, ?, '19', '4', 0, 'A', ?)"),
            {idSpraw, kJst, idJb, bufId});
    }

    // Every unit column of the tables the passes rewrite, both workstations.
    QList<QVariantList> stan()
    {
        QList<QVariantList> w;
        const auto dopisz = [&](const char *nazwa, const QString &s) {
            for (QVariantList r : wiersze(s)) {
                r.prepend(QString::fromLatin1(nazwa));
                for (QVariant &v : r)   // NULL and '' alike: the storages differ
                    if (v.isNull())
                        v = QString();
                w << r;
            }
        };
        dopisz("OBS", QStringLiteral("SELECT BUF_ID, ID_JB, REGON, REGON_2, OKRES2, NAZWA FROM BUF_JBOBS ORDER BY BUF_ID, NAZWA"));
        dopisz("SPR", QStringLiteral("SELECT BUF_ID, IDSPRAW, ID_JB, OKRES2, ZDARZIMP FROM BUF_JBSPRAWOZD ORDER BY BUF_ID, IDSPRAW"));
        dopisz("PLAN", QStringLiteral("SELECT BUF_ID, PODTYP, ID_JB, REGON, REGON_2, OKRES2 FROM BUF_JBSPRAWPLAN ORDER BY BUF_ID, PODTYP"));
        dopisz("D2", QStringLiteral("SELECT BUF_ID, IDD, ID_JB, REGON, REGON_2 FROM BUF_JBD2 ORDER BY BUF_ID, IDD"));
        dopisz("UW", QStringLiteral("SELECT BUF_ID, IDD, ID_JB, REGON, REGON_2 FROM BUF_JBUWAGI ORDER BY BUF_ID, IDD"));
        dopisz("BIL", QStringLiteral("SELECT BUF_ID, ID_BILPOZ, ID_JB FROM BUF_JBBILPOZ ORDER BY BUF_ID, ID_BILPOZ"));
        return w;
    }
    // The unit id of a report's rows in every rewritten table of this workstation.
    QList<int> idRaportu(int idSpraw)
    {
        QList<int> w;
        for (const char *s : {"SELECT ID_JB FROM BUF_JBSPRAWOZD WHERE IDSPRAW=? AND BUF_ID=?",
                              "SELECT ID_JB FROM BUF_JBSPRAWPLAN WHERE PODTYP=? AND BUF_ID=?",
                              "SELECT ID_JB FROM BUF_JBD2 WHERE IDD=? AND BUF_ID=?",
                              "SELECT ID_JB FROM BUF_JBUWAGI WHERE IDD=? AND BUF_ID=?",
                              "SELECT ID_JB FROM BUF_JBBILPOZ WHERE ID_BILPOZ=? AND BUF_ID=?"})
            w << liczba(QString::fromLatin1(s), {idSpraw, kBufDopasowania});
        return w;
    }
    QStringList regonyRaportu(int idSpraw)
    {
        QStringList w;
        for (const char *s : {"SELECT REGON, REGON_2 FROM BUF_JBSPRAWPLAN WHERE PODTYP=? AND BUF_ID=?",
                              "SELECT REGON, REGON_2 FROM BUF_JBD2 WHERE IDD=? AND BUF_ID=?",
                              "SELECT REGON, REGON_2 FROM BUF_JBUWAGI WHERE IDD=? AND BUF_ID=?"}) {
            const auto r = wiersze(QString::fromLatin1(s), {idSpraw, kBufDopasowania});
            w << (r.isEmpty() ? QStringLiteral("?") : r.first().at(0).toString() + QLatin1Char('/') + r.first().at(1).toString());
        }
        return w;
    }
    const WierszDopasowania *wiersz(int idZPliku)
    {
        for (const WierszDopasowania &w : d->MemJB)
            if (w.ID_JB == idZPliku)
                return &w;
        return nullptr;
    }
    int indeks(int idZPliku)
    {
        for (int i = 0; i < d->MemJB.size(); ++i)
            if (d->MemJB.at(i).ID_JB == idZPliku)
                return i;
        return -1;
    }

    std::shared_ptr<ui::ScriptedDialogService> dialogi;
    std::unique_ptr<ui::DialogServiceOverride> zamiana;
    std::unique_ptr<DopasowanieJB> d;
};

TEST_F(DopasowanieJBTest, SzukanieAutomatyczne)
{
    // The database's units of 19/4 (and one of another period).
    jednostka(11, "111111111", "00001", "Szkoła A");
    jednostka(12, "222222222", "", "Szkoła B");         // empty REGON_2
    jednostka(13, "222222222", "00007", "Szkoła B7");   // the same REGON, REGON_2 filled
    jednostka(14, "333333333", nullptr, "Przedszkole");  // NULL REGON_2
    jednostka(15, "444444444", "00001", "Żłobek Jeden");
    jednostka(16, "444444444", "00001", "Żłobek Dwa");
    jednostka(17, "555555555", "", "Dom Kultury");
    jednostka(18, "666666666", "", "Biblioteka");
    jednostka(19, "666666667", "", "Biblioteka");
    jednostka(21, "777777777", "", "Ośrodek", "3");
    jednostka(22, "888888888", "", "Grupa G", "4", "G");
    jednostka(23, nullptr, nullptr, "Świetlica");   // two units without a REGON
    jednostka(24, "", "", "Klub");

    struct Przypadek {
        int id;
        const char *regon, *regon2, *nazwa;
        int oczekiwany;   // 0: no match
        const char *opis;
    };
    const Przypadek przypadki[] = {
        {-1, "111111111", "00001", "inna nazwa", 11, "REGON and REGON_2"},
        {-2, "222222222", "", "Szkoła B", 12, "empty REGON_2 matches an empty one, not a filled one"},
        {-3, "333333333", nullptr, "x", 14, "a NULL REGON_2 matches a NULL one"},
        {-4, "444444444", "00001", "Żłobek Dwa", 16, "two units of one REGON pair: the name decides"},
        {-5, "444444444", "00001", "Żłobek Trzy", 0, "two units of one REGON pair, no name of theirs"},
        {17, "000000000", "", "Dom Kultury", 17, "the name once and the same identifier"},
        {20, "000000000", "", "Biblioteka", 0, "the name twice in the period"},
        {-6, "000000000", "", "Dom Kultury", 0, "the name once but another identifier"},
        {-7, "777777777", "", "Ośrodek", 0, "a unit of another period only"},
        {-8, "222222222", "00009", "Szkoła B9", 0, "REGON_2 filled, no unit with it"},
        {-9, "", "", "Klub", 24, "no REGON: of the units without one, the name decides"},
        {-10, nullptr, nullptr, "Świetlica nowa", 0, "no REGON, two units without one, no name of theirs"},
    };
    for (const Przypadek &p : przypadki)
        wBuforze(p.id, p.regon, p.regon2, p.nazwa);
    wBuforze(-1, "111111111", "00001", "obca", kInny);   // another workstation's
    d->Dopas_PrzepiszJBDoMem();

    ASSERT_EQ(d->MemJB.size(), int(std::size(przypadki)));
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.opis);
        const WierszDopasowania *w = wiersz(p.id);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->ID_JB_New, p.oczekiwany);
        EXPECT_EQ(w->ZMIANA, p.oczekiwany == 0);
        EXPECT_FALSE(w->ZMIANA_REGONU);
        if (p.oczekiwany)
            EXPECT_FALSE(w->NAZWA_New.isEmpty());
        else
            EXPECT_TRUE(w->NAZWA_New.isEmpty() && w->REGON_New.isEmpty() && w->REGON_2_New.isEmpty());
    }
    EXPECT_EQ(wiersz(-4)->NAZWA_New, QStringLiteral("Żłobek Dwa"));
    EXPECT_EQ(wiersz(-1)->REGON_2_New, QStringLiteral("00001"));
    EXPECT_FALSE(d->WszystkieDopasowane());
    EXPECT_EQ(d->IdJbNowy(-2), 12);
    EXPECT_EQ(d->IdJbNowy(-99), 0);
}

TEST_F(DopasowanieJBTest, PowtorzeniaZostajaPrzyPierwszejJednostce)
{
    jednostka(11, "111111111", "00001", "Szkoła A");
    // Both match unit 11; the buffer's key order puts -2 first.
    wBuforze(-1, "111111111", "00001", "Szkoła A");
    wBuforze(-2, "111111111", "00001", "Szkoła A bis");
    wBuforze(-2, "111111111", "00001", "Szkoła A bis", kBufDopasowania, 1);   // the same unit twice: one row
    d->Dopas_PrzepiszJBDoMem();
    ASSERT_EQ(d->MemJB.size(), 2);
    EXPECT_EQ(d->MemJB.at(0).ID_JB, -2);
    EXPECT_EQ(d->MemJB.at(0).ID_JB_New, 11);
    EXPECT_FALSE(d->MemJB.at(0).ZMIANA);
    EXPECT_EQ(d->MemJB.at(1).ID_JB_New, 0);
    EXPECT_TRUE(d->MemJB.at(1).ZMIANA);
    EXPECT_TRUE(d->MemJB.at(1).NAZWA_New.isEmpty());
    EXPECT_FALSE(d->UsunPowtorzoneDopasowania());   // nothing left to clear
    EXPECT_FALSE(d->WszystkieDopasowane());

    DopasowanieJB puste(baza(), baza());
    puste.BufId = kBufDopasowania + 100;
    puste.Dopas_PrzepiszJBDoMem();
    EXPECT_TRUE(puste.MemJB.isEmpty());
    EXPECT_TRUE(puste.WszystkieDopasowane());
}

TEST_F(DopasowanieJBTest, ZastosowanieIWycofanie)
{
    // Archive-like ids: 7 and 8 are matched crosswise (each new id is the
    // other's old one), -1 of an XML package matched to 5, -4 matched by hand
    // to a unit of another REGON pair, -2 and -3 without a match; another
    // workstation holds the same ids.
    jednostka(5, "555555555", "00005", "Pięć");
    jednostka(9, "909090909", "00009", "Dziewięć");
    jednostka(7, "777777777", "", "Siedem");
    jednostka(8, "888888888", "", "Osiem");
    wBuforze(7, "888888888", "", "Osiem w pliku");
    wBuforze(8, "777777777", "", "Siedem w pliku");
    wBuforze(-1, "555555555", "00005", "Pięć w pliku");
    wBuforze(-2, "121212121", "", "Bez pary");
    wBuforze(-3, "131313131", "00003", "Bez pary 3");
    wBuforze(-4, "343434343", "", "Inny REGON");
    raport(101, 7, "888888888", "");
    raport(102, 8, "777777777", "");
    raport(103, -1, "555555555", "00005");
    raport(104, -2, "121212121", "");
    raport(105, -3, "131313131", "00003");
    raport(106, -4, "343434343", "");
    wBuforze(7, "888888888", "", "obca", kInny);
    raport(201, 7, "888888888", "", kInny);
    raport(202, -1, "555555555", "00005", kInny);
    const QList<QVariantList> przed = stan();

    d->Dopas_PrzepiszJBDoMem();
    ASSERT_EQ(d->IdJbNowy(7), 8);
    ASSERT_EQ(d->IdJbNowy(8), 7);
    ASSERT_EQ(d->IdJbNowy(-1), 5);
    for (WierszDopasowania &w : d->MemJB) {
        if (w.ID_JB == -4) {
            w.ID_JB_New = 9;
            w.REGON_New = QStringLiteral("909090909");
            w.REGON_2_New = QStringLiteral("00009");
        }
    }
    dialogi->answer(ui::Button::Yes);   // not every unit matched: go on
    ASSERT_TRUE(d->ZatwierdzDopasowanie());
    ASSERT_EQ(dialogi->messages().size(), 1);
    EXPECT_EQ(dialogi->messages().at(0).text,
              QStringLiteral("Nie wszystkie jednostki mają dopasowane odpowiedniki! Czy kontynuować?"));

    struct Oczekiwany {
        int idSpraw, idJb;
    };
    for (const Oczekiwany &o : {Oczekiwany{101, 8}, Oczekiwany{102, 7}, Oczekiwany{103, 5}, Oczekiwany{104, -2},
                                Oczekiwany{105, -1}, Oczekiwany{106, 9}}) {
        SCOPED_TRACE(o.idSpraw);
        EXPECT_EQ(idRaportu(o.idSpraw), QList<int>(5, o.idJb));
    }
    // The temporary ids go in the order of the buffer's key (-3 before -2).
    // The matched units take this database's REGON pair (not in the header
    // and balance-position tables, which have none to take); the unmatched
    // keep theirs.
    EXPECT_EQ(regonyRaportu(106), QStringList(3, QStringLiteral("909090909/00009")));
    EXPECT_EQ(regonyRaportu(101), QStringList(3, QStringLiteral("888888888/")));
    EXPECT_EQ(regonyRaportu(103), QStringList(3, QStringLiteral("555555555/00005")));
    EXPECT_EQ(regonyRaportu(105), QStringList(3, QStringLiteral("131313131/00003")));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBOBS WHERE BUF_ID=? AND ID_JB=9 AND REGON='909090909' AND REGON_2='00009'"), {kBufDopasowania}), 1);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBOBS WHERE BUF_ID=? AND ID_JB=-1 AND REGON='131313131'"), {kBufDopasowania}), 1);
    for (const char *s : {"SELECT COUNT(*) FROM BUF_JBOBS WHERE OKRES2<>0", "SELECT COUNT(*) FROM BUF_JBSPRAWOZD WHERE OKRES2<>0",
                          "SELECT COUNT(*) FROM BUF_JBSPRAWPLAN WHERE OKRES2<>0"})
        EXPECT_EQ(liczba(QString::fromLatin1(s)), 0) << s;
    // The other workstation's rows are as they were.
    QList<QVariantList> obce, obcePrzed;
    for (const QVariantList &r : stan())
        if (r.at(1).toInt() == kInny)
            obce << r;
    for (const QVariantList &r : przed)
        if (r.at(1).toInt() == kInny)
            obcePrzed << r;
    EXPECT_EQ(obce, obcePrzed);

    // Back: everything as read; on again, changing nothing: the same ids.
    ASSERT_TRUE(d->CofnijDopasowanie());
    EXPECT_EQ(stan(), przed);
    EXPECT_EQ(d->IdJbNowy(-2), 0);   // the temporary ids were the buffer's only: unmatched again
    EXPECT_EQ(d->IdJbNowy(-3), 0);
    EXPECT_EQ(d->IdJbNowy(-4), 9);
    ASSERT_TRUE(d->ZatwierdzDopasowanie());
    EXPECT_EQ(idRaportu(104), QList<int>(5, -2));
    EXPECT_EQ(idRaportu(105), QList<int>(5, -1));
    EXPECT_EQ(idRaportu(106), QList<int>(5, 9));
    // A second undo in a row, or an apply twice, changes nothing more.
    ASSERT_TRUE(d->CofnijDopasowanie());
    ASSERT_TRUE(d->CofnijDopasowanie());
    EXPECT_EQ(stan(), przed);
}

TEST_F(DopasowanieJBTest, ZmianaRegonuZostawiaRegonZPliku)
{
    jednostka(5, "555555555", "00005", "Pięć");
    wBuforze(-1, "999999999", "", "Pięć");   // another REGON, and not the identifier of "Pięć"
    d->Dopas_PrzepiszJBDoMem();
    ASSERT_EQ(d->MemJB.size(), 1);
    ASSERT_EQ(d->MemJB.at(0).ID_JB_New, 0);
    // Matched by hand, then the REGON change answered Yes.
    dialogi->answer(ui::Button::Yes);
    ASSERT_TRUE(d->DopasujJB(0, [](const QString &, const QString &) {
        return std::optional<JednostkaBazy>(JednostkaBazy{5, kJst, QStringLiteral("Pięć"), QStringLiteral("555555555"),
                                                          QStringLiteral("00005")});
    }));
    dialogi->answer(ui::Button::Yes);
    d->UstawZmianeRegonu(0);
    EXPECT_TRUE(d->MemJB.at(0).ZMIANA_REGONU);
    raport(103, -1, "999999999", "");
    ASSERT_TRUE(d->ZatwierdzDopasowanie());
    EXPECT_EQ(idRaportu(103), QList<int>(5, 5));
    EXPECT_EQ(regonyRaportu(103), QStringList(3, QStringLiteral("999999999/")));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBOBS WHERE BUF_ID=? AND ID_JB=5 AND REGON='999999999'"), {kBufDopasowania}), 1);
    ASSERT_TRUE(d->CofnijDopasowanie());
    // No answers to a No: the change back only in the report.
    dialogi->answer(ui::Button::No);
    d->UstawZmianeRegonu(0);
    EXPECT_FALSE(d->MemJB.at(0).ZMIANA_REGONU);
    EXPECT_EQ(dialogi->messages().last().text,
              QStringLiteral("Czy zamienić REGON w bazie?\r\nOdpowiedź NIE oznacza zmiany tylko w sprawozdaniu"));
}

TEST_F(DopasowanieJBTest, DopasowanieRecznePytaIOdmawia)
{
    jednostka(11, "111111111", "", "Szkoła A");
    jednostka(12, "222222222", "", "Szkoła B");
    wBuforze(-1, "111111111", "", "Szkoła A");
    wBuforze(-2, "000000000", "", "Nieznana");
    d->Dopas_PrzepiszJBDoMem();
    int pytan = 0;
    JednostkaBazy wybrana{11, kJst, QStringLiteral("Szkoła A"), QStringLiteral("111111111"), {}};
    const WyborJednostki wybor = [&](const QString &rok, const QString &okres) {
        ++pytan;
        EXPECT_EQ(rok, QStringLiteral("19"));
        EXPECT_EQ(okres, QStringLiteral("4"));
        return std::optional<JednostkaBazy>(wybrana);
    };
    const int a = indeks(-1), b = indeks(-2);

    // A found match: No to the question leaves it and shows no picker.
    dialogi->answer(ui::Button::No);
    EXPECT_FALSE(d->DopasujJB(a, wybor));
    EXPECT_EQ(pytan, 0);
    EXPECT_EQ(dialogi->messages().last().text, QStringLiteral("Przypisanie poprawne. Czy chcesz je zmienić ?"));

    // Unit 11 is held by the other row: refused with the notice naming it.
    EXPECT_FALSE(d->DopasujJB(b, wybor));
    EXPECT_EQ(dialogi->messages().last().text,
              QStringLiteral("Dopasowanie nie jest możliwe!\r\nIstnieją już dopasowania z 11 Szkoła A!"));
    EXPECT_EQ(d->MemJB.at(b).ID_JB_New, 0);
    EXPECT_EQ(d->MemJB.at(a).ID_JB_New, 11);

    // Unit 12: asked, No keeps the row, Yes matches it.
    wybrana = JednostkaBazy{12, kJst, QStringLiteral("Szkoła B"), QStringLiteral("222222222"), {}};
    dialogi->answer(ui::Button::No);
    EXPECT_FALSE(d->DopasujJB(b, wybor));
    EXPECT_EQ(dialogi->messages().last().text,
              QStringLiteral("Czy na pewno przypisać do jednostki -2 Nieznana\r\njednostkę 12 Szkoła B?"));
    EXPECT_EQ(d->MemJB.at(b).ID_JB_New, 0);
    dialogi->answer(ui::Button::Yes);
    EXPECT_TRUE(d->DopasujJB(b, wybor));
    EXPECT_EQ(d->MemJB.at(b).ID_JB_New, 12);
    EXPECT_EQ(d->MemJB.at(b).NAZWA_New, QStringLiteral("Szkoła B"));
    EXPECT_TRUE(d->MemJB.at(b).ZMIANA);
    // The row may choose the unit it already holds.
    dialogi->answer(ui::Button::Yes);
    EXPECT_TRUE(d->DopasujJB(b, wybor));
    EXPECT_TRUE(d->WszystkieDopasowane());

    // A cancelled picker changes nothing.
    dialogi->answer(ui::Button::Yes);
    EXPECT_FALSE(d->DopasujJB(a, [](const QString &, const QString &) { return std::optional<JednostkaBazy>(); }));
    EXPECT_EQ(d->MemJB.at(a).ID_JB_New, 11);

    // Removing the match: asked; Yes clears it.
    dialogi->answer(ui::Button::Yes);
    d->UsunDopasowanieJB(a);
    EXPECT_EQ(dialogi->messages().last().text, QStringLiteral("Czy usunąć dopasowanie jednostki ?"));
    EXPECT_EQ(d->MemJB.at(a).ID_JB_New, 0);
    EXPECT_TRUE(d->MemJB.at(a).ZMIANA);
    EXPECT_EQ(d->MemJB.size(), 2);
    EXPECT_EQ(dialogi->unscripted(), 1);   // the notice, answered OK
}

TEST_F(DopasowanieJBTest, UsunietaJednostkaNieDostajeCudzegoId)
{
    // An archive's unit 11 is unknown here, but this database has a unit 11
    // of its own: removed from the table, its reports must not end up under it.
    jednostka(11, "111111111", "", "Nasza jedenastka");
    jednostka(12, "222222222", "", "Dwunastka");
    wBuforze(11, "999999999", "", "Obca jedenastka");
    wBuforze(13, "222222222", "", "Dwunastka");
    raport(101, 11, "999999999", "");
    raport(102, 13, "222222222", "");
    const QList<QVariantList> przed = stan();
    d->Dopas_PrzepiszJBDoMem();
    ASSERT_EQ(d->IdJbNowy(11), 0);
    dialogi->answer(ui::Button::No);
    d->UsunDopasowanieJB(indeks(11));
    EXPECT_EQ(d->MemJB.size(), 2);
    dialogi->answer(ui::Button::Yes);
    d->UsunDopasowanieJB(indeks(11));
    EXPECT_EQ(dialogi->messages().last().text,
              QStringLiteral("Czy usunąć dopasowanie jednostki z tabeli dopasowań ?\r\nSprawozdania nie będą zaimportowane!"));
    ASSERT_EQ(d->MemJB.size(), 1);
    ASSERT_EQ(d->Usuniete().size(), 1);
    EXPECT_TRUE(d->WszystkieDopasowane());

    ASSERT_TRUE(d->ZatwierdzDopasowanie());
    EXPECT_EQ(idRaportu(102), QList<int>(5, 12));
    const QList<int> usunieta = idRaportu(101);
    EXPECT_LT(usunieta.first(), 0);
    EXPECT_EQ(usunieta, QList<int>(5, usunieta.first()));
    EXPECT_EQ(regonyRaportu(101), QStringList(3, QStringLiteral("999999999/")));
    ASSERT_TRUE(d->CofnijDopasowanie());
    EXPECT_EQ(stan(), przed);
}

TEST_F(DopasowanieJBTest, BladPrzebieguNieZostawiaNiczegoWPolowie)
{
    jednostka(5, "555555555", "", "Pięć");
    wBuforze(-1, "555555555", "", "Pięć");
    // The same unit with a second OKRES2: the pass's closing mark would give
    // both rows the same key, after every other table was rewritten.
    wBuforze(-1, "555555555", "", "Pięć", kBufDopasowania, 1);
    raport(101, -1, "555555555", "");
    const QList<QVariantList> przed = stan();
    d->Dopas_PrzepiszJBDoMem();
    EXPECT_FALSE(d->ZatwierdzDopasowanie());
    EXPECT_FALSE(d->Zastosowane());
    ASSERT_FALSE(dialogi->messages().isEmpty());
    EXPECT_TRUE(dialogi->messages().last().text.startsWith(QStringLiteral("Operacja dopasowania nie powiodła się !")));
    EXPECT_EQ(stan(), przed);
    // Back from there undoes nothing that was not done.
    EXPECT_TRUE(d->CofnijDopasowanie());
    EXPECT_EQ(stan(), przed);
}

TEST_F(DopasowanieJBTest, NieWszystkieDopasowaneNieIdzieDalej)
{
    jednostka(5, "555555555", "", "Pięć");
    wBuforze(-1, "555555555", "", "Pięć");
    wBuforze(-2, "121212121", "", "Bez pary");
    raport(101, -1, "555555555", "");
    raport(102, -2, "121212121", "");
    const QList<QVariantList> przed = stan();
    d->Dopas_PrzepiszJBDoMem();
    dialogi->answer(ui::Button::No);
    EXPECT_FALSE(d->ZatwierdzDopasowanie());
    EXPECT_EQ(dialogi->messages().last().kind, ui::DialogKind::Warning);
    EXPECT_EQ(stan(), przed);
    EXPECT_FALSE(d->Zastosowane());
}

// With no unit matched nothing could load: no question whether to go on (the
// wizard tells why nothing loads), and the matching undone leaves the table
// as before, without temporary ids.
TEST_F(DopasowanieJBTest, ZadnaDopasowanaBezPytania)
{
    wBuforze(-1, "555555555", "", "Pięć");
    raport(101, -1, "555555555", "");
    const QList<QVariantList> przed = stan();
    d->Dopas_PrzepiszJBDoMem();
    EXPECT_TRUE(d->ZatwierdzDopasowanie());
    EXPECT_TRUE(dialogi->messages().isEmpty());
    ASSERT_TRUE(d->CofnijDopasowanie());
    EXPECT_EQ(stan(), przed);
    EXPECT_EQ(d->IdJbNowy(-1), 0);
}

TEST_F(DopasowanieJBTest, PlanyZbiorczeObnizajaIPodnosza)
{
    jednostka(5, "555555555", "", "Pięć");
    jednostka(6, "666666666", "", "Sześć");
    // Unit 5 has a collective Rb-30 of 19/4; unit 6 only an ordinary one.
    sql(QStringLiteral("INSERT INTO JBSPRAWPLAN (PODTYP, ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, IVAL4) "
                       "VALUES (9001, ?, 5, '19', '4', 0, 'RB30', -1)"),
        {kJst});
    sql(QStringLiteral("INSERT INTO JBSPRAWPLAN (PODTYP, ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, IVAL4) "
                       "VALUES (9002, ?, 6, '19', '4', 0, 'RB30', 0)"),
        {kJst});
    wBuforze(-1, "555555555", "", "Pięć");
    wBuforze(-2, "666666666", "", "Sześć");
    struct Naglowek {
        int idSpraw, idJb;
        const char *typ;
        int zdarzImp, poOznaczeniu;
    };
    const Naglowek naglowki[] = {
        {101, -1, "RB30", 0, -10},   // collective plan of its unit
        {102, -1, "RB30", -1, -11},  // refused by the checks, and a collective plan
        {103, -1, "D", 0, 0},        // not a plan report
        {104, -2, "RB30", -1, -1},   // no collective plan
        {105, -2, "RB30", 1, 1},
    };
    for (const Naglowek &n : naglowki)
        raport(n.idSpraw, n.idJb, "x", "", kBufDopasowania, n.typ, n.zdarzImp);
    d->Dopas_PrzepiszJBDoMem();
    ASSERT_TRUE(d->ZatwierdzDopasowanie());
    for (const Naglowek &n : naglowki)
        EXPECT_EQ(liczba(QStringLiteral("SELECT ZDARZIMP FROM BUF_JBSPRAWOZD WHERE IDSPRAW=?"), {n.idSpraw}), n.poOznaczeniu)
            << n.idSpraw;
    ASSERT_TRUE(d->CofnijDopasowanie());
    for (const Naglowek &n : naglowki)
        EXPECT_EQ(liczba(QStringLiteral("SELECT ZDARZIMP FROM BUF_JBSPRAWOZD WHERE IDSPRAW=?"), {n.idSpraw}), n.zdarzImp)
            << n.idSpraw;

    EXPECT_TRUE(JestPlanZbiorczy(baza(), QStringLiteral("RB30"), QStringLiteral("19"), 0, QStringLiteral("4")));
    EXPECT_FALSE(JestPlanZbiorczy(baza(), QStringLiteral("RB30"), QStringLiteral("19"), 6, QStringLiteral("4")));
    EXPECT_FALSE(JestPlanZbiorczy(baza(), QStringLiteral("RB30"), QStringLiteral("19"), 5, QStringLiteral("3")));
    EXPECT_FALSE(JestPlanZbiorczy(baza(), QStringLiteral("D"), QStringLiteral("19"), 5, QStringLiteral("4")));
}

TEST_F(DopasowanieJBTest, WieluJednostekPrzepisanychRazem)
{
    // More units than one statement takes: every other one matched (unit
    // -k to k, so new ids meet old ones of no other unit), the rest numbered
    // -1, -2, ... in key order, where they meet the old ids of other units.
    constexpr int n = 450;
    baza().startTransaction();
    for (int k = 1; k <= n; ++k) {
        const QString regon = QStringLiteral("%1").arg(100000000 + k);
        if (k % 2 == 0)
            sql(QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, REGON, REGON_2, NAZWA) "
                               "VALUES ('19', '4', 0, ?, ?, ?, '', ?)"),
                {kJst, k, regon, QStringLiteral("J%1").arg(k)});
        sql(QStringLiteral("INSERT INTO BUF_JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, REGON, REGON_2, NAZWA, BUF_ID) "
                           "VALUES ('19', '4', 0, ?, ?, ?, '', ?, ?)"),
            {kJst, -k, regon, QStringLiteral("B%1").arg(k), kBufDopasowania});
        sql(QStringLiteral("INSERT INTO BUF_JBD2 (IDD, IDSPRAW, ID_JB, ID_JST, REGON, REGON_2, ROK, KWARTAL, BUF_ID) "
                            "VALUES (?, ?, ?, ?, ?, '', '19', '4', ?)"),
            {k, k, -k, kJst, regon, kBufDopasowania});
    }
    baza().commit();
    const QList<QVariantList> przed = stan();
    d->Dopas_PrzepiszJBDoMem();
    ASSERT_EQ(d->MemJB.size(), n);
    dialogi->answer(ui::Button::Yes);
    ASSERT_TRUE(d->ZatwierdzDopasowanie());
    // Key order is -450 ... -1: the unmatched odd units -449, -447, ... -1
    // get -1, -2, ... -225.
    QList<int> oczekiwane(n + 1, 0);
    int tymczasowy = -1;
    for (int k = n; k >= 1; --k)
        oczekiwane[k] = k % 2 == 0 ? k : tymczasowy--;
    const auto wynik = wiersze(QStringLiteral("SELECT IDD, ID_JB FROM BUF_JBD2 WHERE BUF_ID=? ORDER BY IDD"), {kBufDopasowania});
    ASSERT_EQ(wynik.size(), n);
    int zle = 0;
    for (const QVariantList &r : wynik)
        zle += r.at(1).toInt() != oczekiwane.at(r.at(0).toInt());
    EXPECT_EQ(zle, 0);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(DISTINCT ID_JB) FROM BUF_JBOBS WHERE BUF_ID=?"), {kBufDopasowania}), n);
    ASSERT_TRUE(d->CofnijDopasowanie());
    EXPECT_EQ(stan(), przed);
}

// The picker offers the units of a type: a group ("G") and a unit whose type
// is NULL are none of them.
TEST_F(DopasowanieJBTest, PickerListsUnitsWithoutGroups)
{
    jednostka(12, "222222222", "", "B", "4", "B");
    jednostka(11, "111111111", "00001", "A", "4", "J");
    jednostka(13, nullptr, nullptr, "Grupa", "4", "G");
    jednostka(14, "444444444", "", "Inny okres", "3", "J");
    jednostka(15, "555555555", "", "Bez typu");
    const QList<JednostkaBazy> j = JednostkiDoWyboru(baza(), QStringLiteral("19"), QStringLiteral("4"));
    ASSERT_EQ(j.size(), 2);
    EXPECT_EQ(j.at(0).ID_JB, 11);
    EXPECT_EQ(j.at(0).NAZWA, QStringLiteral("A"));
    EXPECT_EQ(j.at(0).REGON, QStringLiteral("111111111"));
    EXPECT_EQ(j.at(0).REGON_2, QStringLiteral("00001"));
    EXPECT_EQ(j.at(1).ID_JB, 12);
    EXPECT_EQ(j.at(1).NAZWA, QStringLiteral("B"));
}

} // namespace
