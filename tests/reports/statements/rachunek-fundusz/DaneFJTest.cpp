// The fund statement's data module on both storages: the rows of a new
// report with the dictionary's bold marks and multipliers, the part views
// and the unit's own rows (their numbering after the line they break down,
// closing the gap on a deletion, their way back into the report), the
// alignment that leaves them alone, and the hard-wired sums of the statement
// before 2008-10.
#include "SesjaZSFJ.h"

#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"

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
    EXPECT_EQ(kolejnosc(*m->MemFJ, -1), (QList<int>{119001, 119002}));
    EXPECT_EQ(kolejnosc(*m->MemFJ, -2), (QList<int>{130001}));
    ASSERT_TRUE(m->MemFJ->locate(QStringLiteral("NAZWA"), QStringLiteral("Darowizna")));
    EXPECT_EQ(m->MemFJ->fieldByName(QStringLiteral("PARENT")).asInteger(), 325);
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
    EXPECT_EQ(m->MemFJ->fieldByName(QStringLiteral("PARENT")).asInteger(), 336);

    // The alignment leaves them alone and does not count them.
    EXPECT_EQ(m->AktualizujPozycjeFJ(kontekst.okres()), 0);
    EXPECT_EQ(kolejnosc(*m->MemFJ, -1).size(), 2);

    // Deleting the first: the second takes its number, in the view and in the report.
    ASSERT_TRUE(m->MemFJZI->locate(QStringLiteral("NAZWA"), QStringLiteral("Darowizna")));
    m->MemFJZI->deleteRecord();
    EXPECT_EQ(m->MemFJZI->recordCount(), 1);
    EXPECT_EQ(m->MemFJZI->fieldByName(QStringLiteral("KOLEJ")).asInteger(), 119001);
    EXPECT_EQ(kolejnosc(*m->MemFJ, -1), (QList<int>{119001}));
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
