// The profit and loss account's data module on both storages: the rows of a
// new report from the positions in force for the whole period, the shipped
// dictionary matching the subtotal layout of its period, the subtotals after
// a post by the layout of the report's own period, a dictionary shorter than
// the layout told once and never read past, the alignment with replaced and
// ended positions, the sign rule, the rounded view, and saving rows and
// remarks together (never over an approved version).
#include "SesjaZSFJ.h"

#include "reports/framework/drzewo/WidokZaokraglony.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"

namespace {

class DaneZS : public SesjaZSFJ {
protected:
    void uwaga(TdtmSprawJB &m, const QString &tekst)
    {
        m.MemUwagi->open();
        m.MemUwagi->emptyTable();
        m.MemUwagi->append();
        m.MemUwagi->fieldByName(QStringLiteral("IDU")).setValue(1);
        m.MemUwagi->fieldByName(QStringLiteral("UwagiM1")).setValue(tekst);
        m.MemUwagi->post();
    }
    QString zapisanaUwaga(int id)
    {
        return wartosc(QStringLiteral("SELECT UWAGIM1 FROM JBUWAGI WHERE IDSPRAW=?"), {id}).toString();
    }
};

} // namespace

TEST_F(DaneZS, ANewReportHoldsThePositionsInForceForTheWholePeriod)
{
    // A position that begins inside the quarter gets no row.
    wykonaj(QStringLiteral("INSERT INTO S_SPRPOZ (ID_S_SPRPO, TYPSPR, NAZWA, PARENT, ZASTAP, KOLEJ, DPOCZ, DKON) VALUES "
                           "(9901, 'ZS', 'Od listopada', 0, 0, 1500000, ?, ?)"),
            {data(QDate(2019, 11, 1)), data(QDate(2080, 12, 31))});
    TdtmSprawJB_ZS *m = otworzZS();
    ASSERT_TRUE(m) << komunikaty().join(QLatin1Char('|')).toStdString();
    const int id = idSpraw(*m);
    EXPECT_EQ(m->MemZS->recordCount(), 38);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBZS WHERE IDSPRAW=?"), {id}), 38);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBZS WHERE IDSPRAW=? AND (PREV<>0 OR CURR<>0)"), {id}), 0);
    EXPECT_FALSE(naPozycji(*m->MemZS, 9901));
    EXPECT_EQ(m->Uklad(), zsfj::UkladZS::A);
    zamknij(QStringLiteral("ZS"));
}

TEST_F(DaneZS, TheShippedDictionaryPutsTheLinesWhereTheLayoutAddressesThem)
{
    // Layout A addresses its rows by ordinal: for every year of that layout
    // the ordinals must fall on the statutory lines.
    struct Rok {
        const char *rok;
        int brutto, netto;
    };
    for (const Rok &r : {Rok{"19", 488, 491}, Rok{"18", 488, 491}, Rok{"17", 460, 44}, Rok{"16", 460, 44}}) {
        SCOPED_TRACE(r.rok);
        if (QLatin1String(r.rok) != kontekst.ROK)
            czwartyKwartal(QString::fromLatin1(r.rok));
        TdtmSprawJB_ZS *m = otworzZS();
        ASSERT_TRUE(m);
        ASSERT_EQ(m->MemZS->recordCount(), zsfj::WierszyUkladu(zsfj::UkladZS::A));
        const QList<QPair<int, int>> linie = {{1, 413}, {2, 414}, {8, 8},   {9, 9},   {18, 407}, {19, 420},
                                             {20, 21}, {24, 26}, {27, 29}, {28, 30}, {32, 34},  {35, r.brutto},
                                             {38, r.netto}};
        for (const auto &[wiersz, poz] : linie)
            EXPECT_EQ(pozycjaWiersza(*m->MemZS, wiersz), poz) << wiersz;
        // The two typed deductions are editable, the computed lines are not.
        m->MemZS->setRecNo(36);
        const int podatek = m->MemZS->fieldByName(QStringLiteral("ID_S_SPRPO")).asInteger();
        EXPECT_FALSE(m->Bilanse()->JestWyliczana(podatek));
        EXPECT_TRUE(m->Bilanse()->JestWyliczana(r.brutto));
        EXPECT_TRUE(m->Bilanse()->JestWyliczana(420));
        // A computed line without children is passed by like a sum row.
        EXPECT_TRUE(m->Bilanse()->JestBlokowana(r.brutto));
        EXPECT_TRUE(m->Bilanse()->JestBlokowana(420));
        EXPECT_TRUE(m->Bilanse()->JestPogrubiona(413));
        EXPECT_FALSE(m->Bilanse()->JestPogrubiona(414));
        zamknij(QStringLiteral("ZS"));
    }
    // From October 2012 to 2015 layout B: the extraordinary items stand
    // between the operating result and the gross result.
    {
        czwartyKwartal(QStringLiteral("15"));
        TdtmSprawJB_ZS *m = otworzZS();
        ASSERT_TRUE(m);
        ASSERT_EQ(m->MemZS->recordCount(), zsfj::WierszyUkladu(zsfj::UkladZS::B));
        const QList<QPair<int, int>> linie = {{1, 413}, {19, 420}, {27, 29}, {35, 37}, {36, 38},
                                             {37, 39},  {38, 40},  {39, 438}, {40, 42}, {42, 44}};
        for (const auto &[wiersz, poz] : linie)
            EXPECT_EQ(pozycjaWiersza(*m->MemZS, wiersz), poz) << wiersz;
        zamknij(QStringLiteral("ZS"));
    }
    // 2011 lacks one line of section A that no step names: fewer rows than
    // layout D addresses.
    czwartyKwartal(QStringLiteral("11"));
    TdtmSprawJB_ZS *m = otworzZS();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->MemZS->recordCount(), zsfj::WierszyUkladu(zsfj::UkladZS::D) - 1);
    zamknij(QStringLiteral("ZS"));
}

TEST_F(DaneZS, APostRecomputesTheSubtotalsOfTheLayout)
{
    TdtmSprawJB_ZS *m = otworzZS();
    ASSERT_TRUE(m);
    m->PrzeliczanieWstrzymane = false;
    wpisz(*m->MemZS, 414, "CURR", 100);
    wpisz(*m->MemZS, 9, "CURR", 30.25);
    wpisz(*m->MemZS, 489, "CURR", 5);
    wpisz(*m->MemZS, 414, "PREV", 7);
    EXPECT_DOUBLE_EQ(kwota(*m->MemZS, 413, "CURR"), 100);
    EXPECT_DOUBLE_EQ(kwota(*m->MemZS, 8, "CURR"), 30.25);
    EXPECT_DOUBLE_EQ(kwota(*m->MemZS, 420, "CURR"), 69.75);
    EXPECT_DOUBLE_EQ(kwota(*m->MemZS, 488, "CURR"), 69.75);
    EXPECT_DOUBLE_EQ(kwota(*m->MemZS, 491, "CURR"), 64.75);
    EXPECT_DOUBLE_EQ(kwota(*m->MemZS, 491, "PREV"), 7);
    // Suspended (a version that may not be edited): nothing is recomputed.
    m->PrzeliczanieWstrzymane = true;
    wpisz(*m->MemZS, 414, "CURR", 1);
    EXPECT_DOUBLE_EQ(kwota(*m->MemZS, 413, "CURR"), 100);
    zamknij(QStringLiteral("ZS"));
}

TEST_F(DaneZS, TheLayoutFollowsTheReportsOwnPeriodAndAShortDictionaryIsToldOnce)
{
    TdtmSprawJB_ZS *m = otworzZS();
    ASSERT_TRUE(m);
    // A version of 2014 shown in a session of 2019 (from the import buffer, a
    // correction): its own layout B, which needs 42 rows; the 38 held are left alone.
    m->MemSprawozd->edit();
    m->MemSprawozd->fieldByName(QStringLiteral("ROK")).setValue(QStringLiteral("14"));
    m->MemSprawozd->post();
    EXPECT_EQ(m->Uklad(), zsfj::UkladZS::B);
    m->PrzeliczanieWstrzymane = false;
    const int przed = komunikaty().size();
    wpisz(*m->MemZS, 414, "CURR", 100);
    EXPECT_DOUBLE_EQ(kwota(*m->MemZS, 413, "CURR"), 0);
    ASSERT_EQ(komunikaty().size(), przed + 1);
    EXPECT_TRUE(komunikaty().last().contains(QStringLiteral("co najmniej 42"))) << komunikaty().last().toStdString();
    wpisz(*m->MemZS, 415, "CURR", 10);
    EXPECT_EQ(komunikaty().size(), przed + 1);
    zamknij(QStringLiteral("ZS"));
}

TEST_F(DaneZS, AlignmentMovesAReplacedPositionsAmountsAndDropsAnEndedOne)
{
    TdtmSprawJB_ZS *m = otworzZS();
    ASSERT_TRUE(m);
    m->PrzeliczanieWstrzymane = true;
    wpisz(*m->MemZS, 414, "CURR", 12);
    wpisz(*m->MemZS, 414, "PREV", 11);
    wpisz(*m->MemZS, 36, "CURR", 5);
    // Already in line: nothing to do.
    EXPECT_EQ(m->AktualizujPozycjeZS(kontekst.okres()), 0);

    // Line A.I ends inside the quarter and 9902 replaces it; line H.II ends without a replacement.
    wykonaj(QStringLiteral("UPDATE S_SPRPOZ SET DKON=? WHERE ID_S_SPRPO IN (414, 36)"), {data(QDate(2019, 11, 30))});
    wykonaj(QStringLiteral("INSERT INTO S_SPRPOZ (ID_S_SPRPO, TYPSPR, NAZWA, PARENT, ZASTAP, KOLEJ, DPOCZ, DKON) VALUES "
                           "(9902, 'ZS', 'I. Przychody nowe', 413, 414, 101000, ?, ?)"),
            {data(QDate(2019, 1, 1)), data(QDate(2080, 12, 31))});
    EXPECT_EQ(m->AktualizujPozycjeZS(kontekst.okres()), 3);
    EXPECT_EQ(m->MemZS->recordCount(), 37);
    EXPECT_FALSE(naPozycji(*m->MemZS, 414));
    EXPECT_FALSE(naPozycji(*m->MemZS, 36));
    EXPECT_DOUBLE_EQ(kwota(*m->MemZS, 9902, "CURR"), 12);
    EXPECT_DOUBLE_EQ(kwota(*m->MemZS, 9902, "PREV"), 11);
    EXPECT_EQ(pozycjaWiersza(*m->MemZS, 2), 9902);
    EXPECT_EQ(m->AktualizujPozycjeZS(kontekst.okres()), 0);
    zamknij(QStringLiteral("ZS"));
}

TEST_F(DaneZS, ThePositionsSignRuleRefusesThePostWhileTheGridChecksIt)
{
    wykonaj(QStringLiteral("UPDATE S_SPRPOZ SET DOPUSZCZAZNAK=1 WHERE ID_S_SPRPO=414"));
    wykonaj(QStringLiteral("UPDATE S_SPRPOZ SET DOPUSZCZAZNAK=-1 WHERE ID_S_SPRPO=415"));
    TdtmSprawJB_ZS *m = otworzZS();
    ASSERT_TRUE(m);
    struct Przypadek {
        int poz;
        const char *pole;
        double kwota;
        const char *ostrzezenie;   // nullptr: posted
    } przypadki[] = {
        {414, "CURR", -5, "Kwota wprowadzona w polu \"Stan na koniec roku bieżącego\" powinna być dodatnia."},
        {414, "PREV", -0.01, "Kwota wprowadzona w polu \"Stan na koniec roku poprzedniego\" powinna być dodatnia."},
        {415, "CURR", 4, "Kwota wprowadzona w polu \"Stan na koniec roku bieżącego\" powinna być ujemna."},
        {414, "CURR", 5, nullptr},
        {415, "CURR", -4, nullptr},
        {416, "CURR", -4, nullptr},
    };
    m->SprawdzanieZnaku = true;
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.poz);
        m->PoleZnaku = QString::fromLatin1(p.pole);
        ASSERT_TRUE(naPozycji(*m->MemZS, p.poz));
        m->MemZS->edit();
        m->MemZS->fieldByName(QString::fromLatin1(p.pole)).setAsFloat(p.kwota);
        const int przed = komunikaty().size();
        if (p.ostrzezenie) {
            EXPECT_THROW(m->MemZS->post(), EAbort);
            EXPECT_TRUE(m->MemZS->isEditing());
            ASSERT_EQ(komunikaty().size(), przed + 1);
            EXPECT_EQ(komunikaty().last(), QString::fromUtf8(p.ostrzezenie));
            m->MemZS->cancel();
        } else {
            m->MemZS->post();
            EXPECT_EQ(komunikaty().size(), przed);
        }
    }
    // Outside the grid the rule is not enforced.
    m->SprawdzanieZnaku = false;
    wpisz(*m->MemZS, 414, "CURR", -5);
    EXPECT_DOUBLE_EQ(kwota(*m->MemZS, 414, "CURR"), -5);
    zamknij(QStringLiteral("ZS"));
}

TEST_F(DaneZS, TheRoundedViewRoundsHalvesAwayFromZeroAndSumsTheRoundedItems)
{
    TdtmSprawJB_ZS *m = otworzZS();
    ASSERT_TRUE(m);
    m->PrzeliczanieWstrzymane = true;
    wpisz(*m->MemZS, 414, "CURR", 1234.50);
    wpisz(*m->MemZS, 415, "CURR", 1233.50);
    wpisz(*m->MemZS, 416, "CURR", 0.5);
    wpisz(*m->MemZS, 417, "CURR", 0.5);
    wpisz(*m->MemZS, 9, "CURR", 12499.99);
    wpisz(*m->MemZS, 10, "CURR", 12500.00);
    m->ZbudujZaokraglone(1, true);
    EXPECT_DOUBLE_EQ(kwota(*m->MemZSR, 414, "CURR"), 1235);
    EXPECT_DOUBLE_EQ(kwota(*m->MemZSR, 415, "CURR"), 1234);
    // The subtotal of the rounded items, not the rounded subtotal (2469).
    EXPECT_DOUBLE_EQ(kwota(*m->MemZSR, 413, "CURR"), 1235 + 1234 + 1 + 1);
    m->ZbudujZaokraglone(2, true);
    EXPECT_DOUBLE_EQ(kwota(*m->MemZSR, 9, "CURR"), 12000);
    EXPECT_DOUBLE_EQ(kwota(*m->MemZSR, 10, "CURR"), 13000);
    EXPECT_DOUBLE_EQ(kwota(*m->MemZSR, 8, "CURR"), 25000);
    // The exact rows are untouched; the copy refuses to be typed into.
    EXPECT_DOUBLE_EQ(kwota(*m->MemZS, 414, "CURR"), 1234.50);
    m->PrzeliczanieWstrzymane = false;
    ASSERT_TRUE(naPozycji(*m->MemZSR, 414));
    EXPECT_THROW(m->MemZSR->edit(), EAbort);
    EXPECT_FALSE(m->MemZSR->isEditing());
    EXPECT_DOUBLE_EQ(kwota(*m->MemZSR, 414, "CURR"), 1000);
    zamknij(QStringLiteral("ZS"));
}

TEST_F(DaneZS, RowsAndRemarksAreSavedTogetherAndNeverOverAnApprovedVersion)
{
    TdtmSprawJB_ZS *m = otworzZS();
    ASSERT_TRUE(m);
    const int id = idSpraw(*m);
    m->PrzeliczanieWstrzymane = true;
    wpisz(*m->MemZS, 414, "CURR", 100.5);
    uwaga(*m, QStringLiteral("pierwsza"));
    ASSERT_TRUE(m->ZapiszBiezace(QStringLiteral("ZS"), false)) << m->OstatniBlad().toStdString();
    EXPECT_DOUBLE_EQ(zapisane("JBZS", id, 414), 100.5);
    EXPECT_EQ(zapisanaUwaga(id), QStringLiteral("pierwsza"));

    // Approved in the database meanwhile: refused, rows and remarks kept.
    wpisz(*m->MemZS, 414, "CURR", 200);
    uwaga(*m, QStringLiteral("druga"));
    wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET DATAZAK=? WHERE IDSPRAW=?"), {data(QDate(2020, 2, 1)), id});
    EXPECT_FALSE(m->ZapiszWTransakcji(id, false, klucz(QStringLiteral("ZS"))));
    EXPECT_DOUBLE_EQ(zapisane("JBZS", id, 414), 100.5);
    EXPECT_EQ(zapisanaUwaga(id), QStringLiteral("pierwsza"));

    // Open again, the remarks cannot be written: the rows stay as stored too.
    wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET DATAZAK=NULL WHERE IDSPRAW=?"), {id});
    wykonaj(QStringLiteral("DROP TABLE JBUWAGI"));
    EXPECT_FALSE(m->ZapiszWTransakcji(id, false, klucz(QStringLiteral("ZS"))));
    EXPECT_DOUBLE_EQ(zapisane("JBZS", id, 414), 100.5);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBZS WHERE IDSPRAW=?"), {id}), 38);
    zamknij(QStringLiteral("ZS"));
}
