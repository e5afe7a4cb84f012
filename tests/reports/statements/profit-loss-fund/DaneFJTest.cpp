// The fund statement's data module on both storages: the rows of a new
// report with the dictionary's bold marks and multipliers, the part views
// and the unit's own rows (their numbering after the line they break down,
// closing the gap on a deletion, their way back into the report; the lines
// they land under on a new and on an upgraded database), the alignment that
// leaves them alone, and the hard-wired sums of the statement before 2008-10.
#include "SesjaZSFJ.h"
#include "reports/framework/BazaWzorcowa.h"

#include "core/ZDutils/Zakladka.h"
#include "core/schema/WersjaBazy.h"
#include "dbupgrade/AktualizacjaBazy.h"
#include "dbupgrade/BudowaBazy.h"
#include "dbupgrade/ProgiAktualizacji.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"
#include "platform/db/Statement.h"
#include "support/StanSesjiTestu.h"
#include "support/TestDb.h"

#include <stdexcept>

namespace {

class DaneFJ : public SesjaZSFJ {
protected:
    // A row of the unit's own typed into a view and posted.
    static void dodajWlasny(db::MemTable &widok, const QString &nazwa, double kwota)
    {
        widok.append();
        widok.fieldByName(QStringLiteral("NAZWA")).setValue(nazwa);
        widok.fieldByName(QStringLiteral("CURR")).setAsFloat(kwota);
        widok.post();
    }
    // The KOLEJ of the rows of a position in MemFJ, in order.
    static QList<int> kolejnosc(db::MemTable &t, int poz)
    {
        QList<int> k;
        for (t.first(); !t.eof(); t.next())
            if (t.fieldByName(QStringLiteral("ID_S_SPRPO")).asInteger() == poz)
                k << t.fieldByName(QStringLiteral("KOLEJ")).asInteger();
        return k;
    }
};

} // namespace

TEST_F(DaneFJ, ANewReportHoldsThePositionsOfTheFourTypesWithTheirMarks)
{
    wykonaj(QStringLiteral("UPDATE S_SPRPOZ SET POGRUB=NULL WHERE ID_S_SPRPO=383"));
    TdtmSprawJB_FJ *m = otworzFJ();
    ASSERT_TRUE(m) << komunikaty().join(QLatin1Char('|')).toStdString();
    const int id = idSpraw(*m);
    // The form of 2018: I, 1 and 1.1-1.10, 2 and 2.1-2.9, II, III and its three lines, IV.
    EXPECT_EQ(m->MemFJ->recordCount(), 28);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBFJ WHERE IDSPRAW=?"), {id}), 28);
    EXPECT_FALSE(naPozycji(*m->MemFJ, 381));   // the fund line of 2011 ended with 2017
    EXPECT_TRUE(naPozycji(*m->MemFJ, 493));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT POGRUB FROM JBFJ WHERE IDSPRAW=? AND ID_S_SPRPO=412"), {id}).toString(),
              QStringLiteral("T"));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT POGRUB FROM JBFJ WHERE IDSPRAW=? AND ID_S_SPRPO=383"), {id}).toString(),
              QStringLiteral("N"));
    EXPECT_DOUBLE_EQ(zapisane("JBFJ", id, 404, "MNOZNIKSUM"), -999);
    EXPECT_DOUBLE_EQ(zapisane("JBFJ", id, 427, "MNOZNIKSUM"), -1);
    EXPECT_EQ(m->TypPozycji(383), QStringLiteral("FJZ"));
    zamknij(QStringLiteral("FJ"));
}

TEST_F(DaneFJ, ThePartViewsShowTheirRowsAndTheirEditsReachTheReport)
{
    TdtmSprawJB_FJ *m = otworzFJ();
    ASSERT_TRUE(m);
    struct Widok {
        db::MemTable *t;
        int wierszy;
    };
    for (const Widok &w : {Widok{m->MemFJZ, 11}, Widok{m->MemFJS, 10}, Widok{m->MemFJW, 3}, Widok{m->MemFJZI, 0}}) {
        m->WypelnijWidok(*w.t);
        EXPECT_EQ(w.t->recordCount(), w.wierszy) << w.t->objectName().toStdString();
    }
    m->Synchronizacja = false;
    wpisz(*m->MemFJZ, 384, "CURR", 50.5);
    EXPECT_DOUBLE_EQ(kwota(*m->MemFJ, 384, "CURR"), 50.5);
    wpisz(*m->MemFJW, 403, "PREV", 7);
    EXPECT_DOUBLE_EQ(kwota(*m->MemFJ, 403, "PREV"), 7);
    // While the form fills the views nothing flows back.
    m->Synchronizacja = true;
    wpisz(*m->MemFJZ, 384, "CURR", 1);
    EXPECT_DOUBLE_EQ(kwota(*m->MemFJ, 384, "CURR"), 50.5);
    zamknij(QStringLiteral("FJ"));
}

TEST_F(DaneFJ, TheUnitsOwnRowsAreNumberedAfterTheirLineAndCloseTheGapOnDeletion)
{
    TdtmSprawJB_FJ *m = otworzFJ();
    ASSERT_TRUE(m);
    const int id = idSpraw(*m);
    m->WypelnijWidok(*m->MemFJZI);
    m->WypelnijWidok(*m->MemFJSI);
    m->Synchronizacja = false;
    dodajWlasny(*m->MemFJZI, QStringLiteral("Darowizna"), 10);
    dodajWlasny(*m->MemFJZI, QStringLiteral("Spadek"), 20);
    dodajWlasny(*m->MemFJSI, QStringLiteral("Kradzież"), 3);
    // The form of 2019: after and under "1.10. Inne zwiększenia" (392, KOLEJ
    // 120000) and "2.9. Inne zmniejszenia" (436, KOLEJ 139000).
    EXPECT_EQ(kolejnosc(*m->MemFJ, -1), (QList<int>{120001, 120002}));
    EXPECT_EQ(kolejnosc(*m->MemFJ, -2), (QList<int>{139001}));
    ASSERT_TRUE(m->MemFJ->locate(QStringLiteral("NAZWA"), QStringLiteral("Darowizna")));
    EXPECT_EQ(m->MemFJ->fieldByName(QStringLiteral("PARENT")).asInteger(), 392);
    EXPECT_EQ(m->MemFJ->fieldByName(QStringLiteral("IDSPRAW")).asInteger(), id);
    // Its identifier is none of the rows held (the counter was taken before
    // the new report's rows were written): no position row is overwritten.
    EXPECT_GT(m->MemFJ->fieldByName(QStringLiteral("IDD")).asInteger(),
              liczba(QStringLiteral("SELECT MAX(IDD) FROM JBFJ WHERE IDSPRAW=?"), {id}));
    EXPECT_EQ(m->MemFJ->recordCount(), 28 + 3);
    ASSERT_TRUE(naPozycji(*m->MemFJ, 412));
    EXPECT_EQ(m->MemFJ->fieldByName(QStringLiteral("NAZWA")).asString(),
              QStringLiteral("I. Fundusz jednostki na początek okresu (BO)"));
    ASSERT_TRUE(m->MemFJ->locate(QStringLiteral("NAZWA"), QStringLiteral("Kradzież")));
    EXPECT_EQ(m->MemFJ->fieldByName(QStringLiteral("PARENT")).asInteger(), 436);

    // The alignment leaves them alone and does not count them.
    EXPECT_EQ(m->AktualizujPozycjeFJ(kontekst.okres()), 0);
    EXPECT_EQ(kolejnosc(*m->MemFJ, -1).size(), 2);

    // Deleting the first: the second takes its number, in the view and in the report.
    ASSERT_TRUE(m->MemFJZI->locate(QStringLiteral("NAZWA"), QStringLiteral("Darowizna")));
    m->MemFJZI->deleteRecord();
    EXPECT_EQ(m->MemFJZI->recordCount(), 1);
    EXPECT_EQ(m->MemFJZI->fieldByName(QStringLiteral("KOLEJ")).asInteger(), 120001);
    EXPECT_EQ(kolejnosc(*m->MemFJ, -1), (QList<int>{120001}));
    EXPECT_FALSE(m->MemFJ->locate(QStringLiteral("NAZWA"), QStringLiteral("Darowizna")));

    // Saved with the others; loaded again they are back.
    ASSERT_TRUE(m->ZapiszBiezace(QStringLiteral("FJ"), false)) << m->OstatniBlad().toStdString();
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBFJ WHERE IDSPRAW=? AND ID_S_SPRPO=-1"), {id}), 1);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT NAZWA FROM JBFJ WHERE IDSPRAW=? AND ID_S_SPRPO=-1"), {id}).toString(),
              QStringLiteral("Spadek"));
    ASSERT_TRUE(m->Wczytaj(QStringLiteral("FJ"), id));
    EXPECT_DOUBLE_EQ(kwota(*m->MemFJ, -1, "CURR"), 20);
    EXPECT_DOUBLE_EQ(kwota(*m->MemFJ, -2, "CURR"), 3);
    zamknij(QStringLiteral("FJ"));
}

// A report saved by an earlier build, its own rows under the lines of 2008
// (325, 336) before the lines of the form: opened again, they go under and
// after the period's lines in their order, uncounted, and a row added then
// follows them.
TEST_F(DaneFJ, OwnRowsSavedUnderTheLinesOf2008GoUnderThePeriodsLinesWhenTheReportIsOpened)
{
    TdtmSprawJB_FJ *m = otworzFJ();
    ASSERT_TRUE(m);
    const int id = idSpraw(*m);
    ASSERT_TRUE(m->ZapiszBiezace(QStringLiteral("FJ"), false)) << m->OstatniBlad().toStdString();
    const int idd = liczba(QStringLiteral("SELECT MAX(IDD) FROM JBFJ"));
    const struct {
        int poz, kolej, parent;
        const char *nazwa;
    } stare[] = {{-1, 119002, 325, "Spadek"}, {-1, 119001, 325, "Darowizna"}, {-2, 130001, 336, "Kradzież"}};
    int n = 0;
    for (const auto &w : stare)
        wykonaj(QStringLiteral("INSERT INTO JBFJ (IDD, IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, ID_S_SPRPO, NAZWA, PREV, CURR, KOLEJ, PARENT, "
                               "POGRUB, MNOZNIKSUM) SELECT ?, IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, ?, ?, 0, 5, ?, ?, 'N', 1 FROM JBFJ "
                               "WHERE IDSPRAW=? AND ID_S_SPRPO=412"),
                {idd + ++n, w.poz, QString::fromUtf8(w.nazwa), w.kolej, w.parent, id});
    ASSERT_TRUE(m->Wczytaj(QStringLiteral("FJ"), id));
    EXPECT_EQ(m->AktualizujPozycjeFJ(kontekst.okres()), 0);
    auto miejsce = [&](const char *nazwa) {
        if (!m->MemFJ->locate(QStringLiteral("NAZWA"), QString::fromUtf8(nazwa)))
            return QString();
        return QStringLiteral("%1/%2").arg(m->MemFJ->fieldByName(QStringLiteral("PARENT")).asInteger())
            .arg(m->MemFJ->fieldByName(QStringLiteral("KOLEJ")).asInteger());
    };
    EXPECT_EQ(miejsce("Darowizna"), QStringLiteral("392/120001"));
    EXPECT_EQ(miejsce("Spadek"), QStringLiteral("392/120002"));
    EXPECT_EQ(miejsce("Kradzież"), QStringLiteral("436/139001"));
    // A second alignment leaves them.
    EXPECT_EQ(m->AktualizujPozycjeFJ(kontekst.okres()), 0);
    EXPECT_EQ(miejsce("Spadek"), QStringLiteral("392/120002"));
    m->WypelnijWidok(*m->MemFJZI);
    m->Synchronizacja = false;
    dodajWlasny(*m->MemFJZI, QStringLiteral("Zapis"), 1);
    EXPECT_EQ(miejsce("Zapis"), QStringLiteral("392/120003"));
    zamknij(QStringLiteral("FJ"));
}

namespace {

// The rows of the position dictionary, every column, of a database recorded
// as 2.6 and brought up by the program's upgrade (started again while it
// asks for a restart).
std::vector<QVector<QVariant>> slownikPozycjiPoAktualizacjiFJ()
{
    testing_support::TempDatabase stara(QStringLiteral("DB_STARA"));
    testing_support::bazaPodniesionaZWersji(stara.db(), QStringLiteral("2.6"));
    db::Statement st(stara.db(), QStringLiteral("SELECT * FROM S_SPRPOZ"));
    std::vector<QVector<QVariant>> wynik;
    for (const QVector<QVariant> &w : st.exec().rows())
        wynik.push_back(w);
    return wynik;
}

} // namespace

// The unit's own increases and decreases go under, and right after, the
// line they break down in the period's form: "1.10. Inne zwiększenia" and
// "2.9. Inne zmniejszenia" as the dictionary continues the lines of 2008.
// A report keyed on the pre-built database and one keyed on the dictionary
// of a database brought up from 2.6 land the same.
TEST_F(DaneFJ, TheUnitsOwnRowsLandUnderTheSameLinesOnANewAndOnAnUpgradedDatabase)
{
    const struct {
        const char *rok;
        const char *zwiekszenia, *zmniejszenia;
    } okresy[] = {{"11", "392|120001|1.10. Inne zwiększenia", "402|139001|2.9. Inne zmniejszenia"},
                  {"12", "392|120001|1.10. Inne zwiększenia", "436|139001|2.9. Inne zmniejszenia"},
                  {"19", "392|120001|1.10. Inne zwiększenia", "436|139001|2.9. Inne zmniejszenia"}};
    auto klucz = [](const char *rok) { return QString::fromLatin1(rok); };
    // Each period keyed anew: its own rows as "id|parent|kolej|the parent line's name" and the whole report's order.
    auto wpiszWlasne = [&](bool pierwszy) {
        QMap<QString, QStringList> wynik;
        for (const auto &o : okresy) {
            const QString rok = klucz(o.rok);
            SCOPED_TRACE(rok.toStdString());
            if (pierwszy && rok != QLatin1String("19")) {
                czwartyKwartal(rok);
            } else {
                kontekst.ROK = rok;
                kontekst.DPOCZ = QDate(2000 + rok.toInt(), 10, 1);
                kontekst.DKON = QDate(2000 + rok.toInt(), 12, 31);
            }
            TdtmSprawJB_FJ *m = otworzFJ();
            if (!m) {
                ADD_FAILURE() << komunikaty().join(QLatin1Char('|')).toStdString();
                return wynik;
            }
            const int id = idSpraw(*m);
            m->WypelnijWidok(*m->MemFJZI);
            m->WypelnijWidok(*m->MemFJSI);
            m->Synchronizacja = false;
            dodajWlasny(*m->MemFJZI, QStringLiteral("Darowizna"), 10);
            dodajWlasny(*m->MemFJSI, QStringLiteral("Kradzież"), 3);
            EXPECT_TRUE(m->ZapiszBiezace(QStringLiteral("FJ"), false)) << m->OstatniBlad().toStdString();
            QStringList l;
            for (const int poz : {-1, -2}) {
                const int parent = liczba(QStringLiteral("SELECT PARENT FROM JBFJ WHERE IDSPRAW=? AND ID_S_SPRPO=?"), {id, poz});
                l << QStringLiteral("%1|%2|%3").arg(parent)
                         .arg(liczba(QStringLiteral("SELECT KOLEJ FROM JBFJ WHERE IDSPRAW=? AND ID_S_SPRPO=?"), {id, poz}))
                         .arg(wartosc(QStringLiteral("SELECT NAZWA FROM JBFJ WHERE IDSPRAW=? AND ID_S_SPRPO=?"), {id, parent})
                                  .toString());
            }
            QStringList kolejnosc;
            db::Statement st(baza(), QStringLiteral("SELECT ID_S_SPRPO, PARENT FROM JBFJ WHERE IDSPRAW=? ORDER BY KOLEJ"));
            st.bind(0, id);
            for (const QVector<QVariant> &w : st.exec().rows())
                kolejnosc << w.value(0).toString() + QLatin1Char('/') + w.value(1).toString();
            l << kolejnosc.join(QLatin1Char(' '));
            zamknij(QStringLiteral("FJ"));
            EXPECT_EQ(l.value(0), QString::fromUtf8(o.zwiekszenia));
            EXPECT_EQ(l.value(1), QString::fromUtf8(o.zmniejszenia));
            wynik.insert(rok, l);
        }
        return wynik;
    };
    const QMap<QString, QStringList> nowa = wpiszWlasne(true);

    // The same reports keyed again over the dictionary an upgraded database holds.
    const std::vector<QVector<QVariant>> slownik = slownikPozycjiPoAktualizacjiFJ();
    ASSERT_FALSE(slownik.empty());
    wykonaj(QStringLiteral("DELETE FROM JBFJ"));
    wykonaj(QStringLiteral("DELETE FROM JBSPRAWAKT WHERE TYPSPR='FJ'"));
    wykonaj(QStringLiteral("DELETE FROM JBSPRAWOZD WHERE TYPSPR='FJ'"));
    wykonaj(QStringLiteral("DELETE FROM S_SPRPOZ"));
    const int kolumn = slownik.front().size();
    QStringList znaki;
    for (int i = 0; i < kolumn; ++i)
        znaki << QStringLiteral("?");
    for (const QVector<QVariant> &w : slownik)
        wykonaj(QStringLiteral("INSERT INTO S_SPRPOZ VALUES (%1)").arg(znaki.join(QLatin1Char(','))), QVariantList(w.begin(), w.end()));
    const QMap<QString, QStringList> poAktualizacji = wpiszWlasne(false);
    EXPECT_EQ(nowa, poAktualizacji);
}

TEST_F(DaneFJ, TheStatementBefore2008SumsItsLinesAndToldWhenLines16And28AreNotBrokenDown)
{
    // A dictionary of the statement before 2008-10: 23 lines, line 1.6 the
    // 8th and line 2.8 the 17th.
    czwartyKwartal(QStringLiteral("07"));
    for (int n = 1; n <= 23; ++n) {
        const int kolej = n <= 8 ? 108000 + n * 1000 : n <= 17 ? 119000 + (n - 8) * 1000 : 140000 + n * 1000;
        wykonaj(QStringLiteral("INSERT INTO S_SPRPOZ (ID_S_SPRPO, TYPSPR, NAZWA, PARENT, ZASTAP, KOLEJ, DPOCZ, DKON, POGRUB, "
                               "MNOZNIKSUM) VALUES (?, ?, ?, 0, 0, ?, ?, ?, 'N', 1)"),
                {9000 + n, n <= 8 ? QStringLiteral("FJZ") : QStringLiteral("FJ"), QStringLiteral("Linia %1").arg(n), kolej,
                 data(QDate(2006, 1, 1)), data(QDate(2008, 9, 30))});
    }
    TdtmSprawJB_FJ *m = otworzFJ();
    ASSERT_TRUE(m);
    ASSERT_EQ(m->MemFJ->recordCount(), 23);
    EXPECT_FALSE(m->OkresOd2008_10());
    m->Synchronizacja = true;
    wpisz(*m->MemFJ, 9003, "CURR", 1);
    wpisz(*m->MemFJ, 9008, "CURR", 4);
    wpisz(*m->MemFJ, 9020, "CURR", -30);   // the loss, typed negative
    wpisz(*m->MemFJ, 9019, "CURR", 100);
    const int przed = komunikaty().size();
    m->PrzeliczSumyFJ(*m->MemFJ);
    ASSERT_EQ(komunikaty().size(), przed + 2);
    EXPECT_TRUE(komunikaty().at(przed).startsWith(QStringLiteral("Pozycja 1.6. nie jest rozpisana")));
    EXPECT_TRUE(komunikaty().at(przed + 1).startsWith(QStringLiteral("Pozycja 2.8. nie jest rozpisana")));
    EXPECT_DOUBLE_EQ(kwota(*m->MemFJ, 9002, "CURR"), 5);
    EXPECT_DOUBLE_EQ(kwota(*m->MemFJ, 9020, "CURR"), 30);
    EXPECT_DOUBLE_EQ(kwota(*m->MemFJ, 9018, "CURR"), 70);

    // An other increase of its own: numbered after line 1.6 under the old
    // parent, summed into line 1.6, and no more information about it.
    m->WypelnijWidok(*m->MemFJZI);
    m->Synchronizacja = false;
    dodajWlasny(*m->MemFJZI, QStringLiteral("Własne"), 2.5);
    m->Synchronizacja = true;
    EXPECT_EQ(kolejnosc(*m->MemFJ, -1), (QList<int>{116001}));
    ASSERT_TRUE(m->MemFJ->locate(QStringLiteral("ID_S_SPRPO"), -1));
    EXPECT_EQ(m->MemFJ->fieldByName(QStringLiteral("PARENT")).asInteger(), 52);
    EXPECT_EQ(pozycjaWiersza(*m->MemFJ, 9), -1);
    m->PrzeliczSumyFJ(*m->MemFJ);
    EXPECT_EQ(komunikaty().size(), przed + 3);   // only line 2.8 is still told
    EXPECT_DOUBLE_EQ(kwota(*m->MemFJ, 9008, "CURR"), 2.5);
    EXPECT_DOUBLE_EQ(kwota(*m->MemFJ, 9002, "CURR"), 3.5);
    zamknij(QStringLiteral("FJ"));
}

TEST_F(DaneFJ, ThePositionsSignRuleRefusesAnAmountTypedIntoTheReportOrAPartViewAndTheReportKeepsItsOwn)
{
    wykonaj(QStringLiteral("UPDATE S_SPRPOZ SET DOPUSZCZAZNAK=1 WHERE ID_S_SPRPO=384"));
    wykonaj(QStringLiteral("UPDATE S_SPRPOZ SET DOPUSZCZAZNAK=-1 WHERE ID_S_SPRPO=403"));
    TdtmSprawJB_FJ *m = otworzFJ();
    ASSERT_TRUE(m);
    struct Przypadek {
        db::MemTable *tabela;   // the report itself or the part view showing the line
        int poz;
        const char *pole;
        double kwota;
        const char *ostrzezenie;   // nullptr: posted
    } przypadki[] = {
        {m->MemFJ, 384, "CURR", -5, "Kwota wprowadzona w polu \"Stan na koniec roku bieżącego\" powinna być dodatnia."},
        {m->MemFJZ, 384, "PREV", -0.01, "Kwota wprowadzona w polu \"Stan na koniec roku poprzedniego\" powinna być dodatnia."},
        {m->MemFJW, 403, "CURR", 4, "Kwota wprowadzona w polu \"Stan na koniec roku bieżącego\" powinna być ujemna."},
        {m->MemFJZ, 384, "CURR", 5, nullptr},
        {m->MemFJW, 403, "PREV", -4, nullptr},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(testing::Message() << p.tabela->objectName().toStdString() << " " << p.poz << " " << p.pole);
        const QString pole = QString::fromLatin1(p.pole);
        if (p.tabela != m->MemFJ) {
            m->Synchronizacja = true;
            m->WypelnijWidok(*p.tabela);
            m->Synchronizacja = false;
        }
        const double przedKwota = kwota(*m->MemFJ, p.poz, p.pole);
        m->SprawdzanieZnaku = true;
        m->PoleZnaku = pole;
        ASSERT_TRUE(naPozycji(*p.tabela, p.poz));
        p.tabela->edit();
        p.tabela->fieldByName(pole).setAsFloat(p.kwota);
        const int przed = komunikaty().size();
        if (p.ostrzezenie) {
            EXPECT_THROW(p.tabela->post(), EAbort);
            EXPECT_TRUE(p.tabela->isEditing());
            ASSERT_EQ(komunikaty().size(), przed + 1);
            EXPECT_EQ(komunikaty().last(), QString::fromUtf8(p.ostrzezenie));
            p.tabela->cancel();
            // The refused amount reaches the report neither.
            m->SprawdzanieZnaku = false;
            EXPECT_FALSE(m->MemFJ->isEditing());
            EXPECT_DOUBLE_EQ(kwota(*m->MemFJ, p.poz, p.pole), przedKwota);
        } else {
            p.tabela->post();
            EXPECT_EQ(komunikaty().size(), przed);
            m->SprawdzanieZnaku = false;
            EXPECT_DOUBLE_EQ(kwota(*m->MemFJ, p.poz, p.pole), p.kwota);
        }
    }
    m->Synchronizacja = true;
    zamknij(QStringLiteral("FJ"));
}

TEST_F(DaneFJ, TheRoundedCopyShowsEachAmountAsItsRepresentationDoesAndTakesNoTyping)
{
    TdtmSprawJB_FJ *m = otworzFJ();
    ASSERT_TRUE(m);
    m->Synchronizacja = true;
    wpisz(*m->MemFJ, 384, "CURR", 1234.50);
    wpisz(*m->MemFJ, 383, "CURR", -1233.50);
    wpisz(*m->MemFJ, 386, "PREV", 12499.99);
    wpisz(*m->MemFJ, 403, "PREV", 12500);
    struct Przypadek {
        int reprezentacja;
        int poz;
        const char *pole;
        double widac;
    } przypadki[] = {
        {1, 384, "CURR", 1235},   // halves away from zero
        {1, 383, "CURR", -1234},
        {1, 386, "PREV", 12500},
        {2, 384, "CURR", 1000},
        {2, 386, "PREV", 12000},
        {2, 403, "PREV", 13000},
        {2, 383, "CURR", -1000},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(testing::Message() << p.reprezentacja << " " << p.poz << " " << p.pole);
        m->ZbudujZaokraglone(p.reprezentacja);
        EXPECT_EQ(m->MemFJR->recordCount(), m->MemFJ->recordCount());
        EXPECT_DOUBLE_EQ(kwota(*m->MemFJR, p.poz, p.pole), p.widac);
    }
    // The exact rows are untouched; the copy refuses to be typed into.
    EXPECT_DOUBLE_EQ(kwota(*m->MemFJ, 384, "CURR"), 1234.50);
    ASSERT_TRUE(naPozycji(*m->MemFJR, 384));
    EXPECT_THROW(m->MemFJR->edit(), EAbort);
    EXPECT_FALSE(m->MemFJR->isEditing());
    zamknij(QStringLiteral("FJ"));
}
