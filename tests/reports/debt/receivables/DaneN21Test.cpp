// The data module of the receivables report from 2008 on both storages: the
// rows of a new report are the positions of the report's period, the sums of
// part A (the tree from 2010, the fixed sums of 2008 and 2009) and the column
// totals of both parts, the two-decimal check, rows made on loading a
// version without them, saving as one transaction, and a group's report
// summed from its members with the counts of the message.
#include "../SesjaPozycji.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"

namespace {

class DaneN21 : public SesjaPozycji {
protected:
    int idSpraw() const { return pole("IDSPRAW").toInt(); }
    QString symbol(db::DataSet &t, int id)
    {
        return naPozycji(t, id) ? t.fieldByName(QStringLiteral("JESTU")).asString() : QStringLiteral("<brak>");
    }
};

} // namespace

TEST_F(DaneN21, ANewReportHoldsThePositionsOfItsPeriodInOrder)
{
    // The form of 2010 on is the one valid today; a report of 2019 has it, and a
    // position that begins inside the quarter has no row.
    wykonaj(QStringLiteral("INSERT INTO S_SPRPOZ (ID_S_SPRPO, TYPSPR, NAZWA, PARENT, KOLEJ, DPOCZ, DKON) VALUES "
                           "(9901, 'NA', 'N9. od listopada', 0, 999000, ?, ?)"),
            {data(QDate(2019, 11, 1)), data(QDate(2080, 12, 31))});
    TdtmSprawJB_N21 *m = otworzN();
    ASSERT_TRUE(m) << komunikaty().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(m->MemN21->recordCount(), 17);
    EXPECT_EQ(m->MemN21B->recordCount(), 1);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBN21 WHERE IDSPRAW=?"), {idSpraw()}), 17);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBN21B WHERE IDSPRAW=?"), {idSpraw()}), 1);
    EXPECT_FALSE(naPozycji(*m->MemN21, 9901));
    m->MemN21->first();
    EXPECT_EQ(pozycja(*m->MemN21), kN1);
    m->MemN21->last();
    EXPECT_EQ(pozycja(*m->MemN21), kN53);
    // Zero amounts, the unit's codes, the symbols read from the names.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBN21 WHERE IDSPRAW=? AND (K_0<>0 OR KR<>0 OR ZF<>0 OR REGON<>'123456789')"),
                     {idSpraw()}),
              0);
    EXPECT_EQ(symbol(*m->MemN21, kN1), QStringLiteral("N1."));
    EXPECT_EQ(symbol(*m->MemN21, kN11), QStringLiteral("N1.1."));
    EXPECT_EQ(symbol(*m->MemN21B, kN6), QStringLiteral("N6."));
    zamknij(QStringLiteral("N"));

    // A report of 2009 gets the 18 positions of the form of 2008, not those valid today.
    okres2009();
    m = otworzN();
    ASSERT_TRUE(m) << komunikaty().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(m->MemN21->recordCount(), 18);
    m->MemN21->first();
    EXPECT_EQ(pozycja(*m->MemN21), kOgolem08);
    EXPECT_EQ(symbol(*m->MemN21, kOgolem08), QStringLiteral("N."));
    EXPECT_FALSE(naPozycji(*m->MemN21, kN1));
    zamknij(QStringLiteral("N"));
}

TEST_F(DaneN21, FromTwoThousandTenAParentHoldsTheSumOfItsChildrenInEverySumColumn)
{
    TdtmSprawJB_N21 *m = otworzN();
    ASSERT_TRUE(m);
    m->SumyWstrzymane = false;
    wpisz(*m->MemN21, kN11, "KR", 5);
    wpisz(*m->MemN21, kN12, "KR", 7);
    wpisz(*m->MemN21, kN12, "ZF", 0.5);
    const struct {
        int pozycja;
        const char *pole;
        double kwota;
    } oczekiwane[] = {
        {kN1, "KR", 12},  {kN1, "KF", 12},   {kN1, "KO", 12},  {kN1, "ZF", 0.5},  {kN1, "ZO", 0.5},
        {kN1, "K_0", 12.5}, {kN11, "KF", 5}, {kN11, "K_0", 5}, {kN12, "KO", 7},   {kN12, "K_0", 7.5},
        {kN2, "K_0", 0},
    };
    for (const auto &o : oczekiwane)
        EXPECT_DOUBLE_EQ(kwota(*m->MemN21, o.pozycja, o.pole), o.kwota) << o.pozycja << " " << o.pole;
    // Part B: its totals only.
    wpisz(*m->MemN21B, kN6, "R", 1.5);
    wpisz(*m->MemN21B, kN6, "Z", 2);
    EXPECT_DOUBLE_EQ(kwota(*m->MemN21B, kN6, "F"), 1.5);
    EXPECT_DOUBLE_EQ(kwota(*m->MemN21B, kN6, "K_0"), 3.5);
    // Held sums: a post changes nothing else.
    m->SumyWstrzymane = true;
    wpisz(*m->MemN21, kN11, "KR", 100);
    EXPECT_DOUBLE_EQ(kwota(*m->MemN21, kN1, "KR"), 12);
    zamknij(QStringLiteral("N"));
}

TEST_F(DaneN21, InTwoThousandNineTheFixedRowSumsOfTheFormRun)
{
    okres2009();
    TdtmSprawJB_N21 *m = otworzN();
    ASSERT_TRUE(m);
    ASSERT_EQ(m->MemN21->recordCount(), 18);
    EXPECT_FALSE(m->SumyDrzewem(0));
    m->SumyWstrzymane = false;
    // The detail rows of N1 and N5: N1 gets 3, N5 6, the total 9; KO and K_0 follow.
    wpisz(*m->MemN21, kN1_08 + 1, "KK", 1);
    wpisz(*m->MemN21, kN1_08 + 2, "KK", 2);
    wpisz(*m->MemN21, 199, "KK", 6);
    EXPECT_DOUBLE_EQ(kwota(*m->MemN21, kN1_08, "KK"), 3);
    EXPECT_DOUBLE_EQ(kwota(*m->MemN21, 196, "KK"), 6);
    EXPECT_DOUBLE_EQ(kwota(*m->MemN21, kOgolem08, "KK"), 9);
    EXPECT_DOUBLE_EQ(kwota(*m->MemN21, kOgolem08, "K_0"), 9);
    // The sum rows are the six targets of the form.
    const drzewo::SumyDrzewa sumy = m->SumyCzesci(0);
    for (int id : {182, 183, 186, 189, 193, 196})
        EXPECT_TRUE(sumy.JestSuma(id)) << id;
    EXPECT_FALSE(sumy.JestSuma(184));
    zamknij(QStringLiteral("N"));
}

TEST_F(DaneN21, AnAmountTakesTwoDecimalsAtMostAndAClearedOneIsZero)
{
    TdtmSprawJB_N21 *m = otworzN();
    ASSERT_TRUE(m);
    dtmInpJB()->KontrolaLiczb = true;
    ASSERT_TRUE(naPozycji(*m->MemN21, kN11));
    m->MemN21->edit();
    // Refused with the reason, told by whoever wrote the field (the grid, once it has finished with its editor).
    const qsizetype pokazane = komunikaty().size();
    QString odmowa;
    try {
        m->MemN21->fieldByName(QStringLiteral("KR")).setAsFloat(12.345);
    } catch (const EConvertError &e) {
        odmowa = e.message();
    }
    EXPECT_TRUE(odmowa.startsWith(QStringLiteral("Wprowadź tylko dwie cyfry po przecinku.\r\nW polu \"KR\" wpisano: 12")))
        << odmowa.toStdString();
    EXPECT_TRUE(odmowa.contains(QStringLiteral("345"))) << odmowa.toStdString();
    EXPECT_EQ(komunikaty().size(), pokazane) << "told from inside the field's check";
    m->MemN21->fieldByName(QStringLiteral("KR")).setAsFloat(12.5);
    m->MemN21->post();
    EXPECT_DOUBLE_EQ(kwota(*m->MemN21, kN11, "KR"), 12.5);
    m->MemN21->edit();
    m->MemN21->fieldByName(QStringLiteral("KR")).setValue(QVariant());
    m->MemN21->post();
    EXPECT_FALSE(m->MemN21->fieldByName(QStringLiteral("KR")).isNull());
    EXPECT_DOUBLE_EQ(kwota(*m->MemN21, kN11, "KR"), 0);
    zamknij(QStringLiteral("N"));
}

TEST_F(DaneN21, AVersionWithoutRowsGetsThemWhenLoadedButNotFromTheBuffer)
{
    const int id = dodajWersje(QStringLiteral("N"), 0);
    ASSERT_TRUE(otworzN(false));
    TdtmSprawJB_N21 *m = ModulSprawozdan<TdtmSprawJB_N21>::Instancja();
    EXPECT_EQ(pole("IDSPRAW").toInt(), id);
    EXPECT_EQ(m->MemN21->recordCount(), 17);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBN21 WHERE IDSPRAW=?"), {id}), 17);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBN21B WHERE IDSPRAW=?"), {id}), 1);

    // A version with rows of part A only is loaded as it is: part B stays empty.
    wykonaj(QStringLiteral("DELETE FROM JBN21B WHERE IDSPRAW=?"), {id});
    ASSERT_TRUE(m->Wczytaj(QStringLiteral("N"), id)) << m->OstatniBlad().toStdString();
    EXPECT_EQ(m->MemN21B->recordCount(), 0);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBN21B WHERE IDSPRAW=?"), {id}), 0);

    // The import buffer is only looked at: nothing is made.
    const int drugi = dodajWersje(QStringLiteral("N"), 1);
    m->TrybBufora = true;
    m->Wczytaj(QStringLiteral("N"), drugi);
    m->TrybBufora = false;
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBN21 WHERE IDSPRAW=?"), {drugi}), 0);
    // A registered report not begun yet (version -1) gets none either.
    const int roboczy = dodajWersje(QStringLiteral("N"), -1);
    ASSERT_TRUE(m->Wczytaj(QStringLiteral("N"), roboczy));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBN21 WHERE IDSPRAW=?"), {roboczy}), 0);
    zamknij(QStringLiteral("N"));
}

TEST_F(DaneN21, BothPartsAndTheRemarksAreSavedTogetherOrNotAtAll)
{
    TdtmSprawJB_N21 *m = otworzN();
    ASSERT_TRUE(m);
    const int id = idSpraw();
    auto zmien = [&](double kwotaA, double kwotaB, const QString &uwaga) {
        wpisz(*m->MemN21, kN11, "KR", kwotaA);
        wpisz(*m->MemN21B, kN6, "R", kwotaB);
        m->MemUwagi->open();
        m->MemUwagi->emptyTable();
        m->MemUwagi->append();
        m->MemUwagi->fieldByName(QStringLiteral("IDU")).setValue(1);
        m->MemUwagi->fieldByName(QStringLiteral("UwagiA1")).setValue(uwaga);
        m->MemUwagi->post();
    };
    auto zapisane = [&](const char *tabela, const char *pole, int poz) {
        return wartosc(QStringLiteral("SELECT %1 FROM %2 WHERE IDSPRAW=? AND ID_S_SPRPO=?")
                           .arg(QString::fromLatin1(pole), QString::fromLatin1(tabela)),
                       {id, poz})
            .toDouble();
    };
    zmien(10.5, 3, QStringLiteral("pierwsza"));
    ASSERT_TRUE(m->ZapiszBiezace(QStringLiteral("N"), false)) << m->OstatniBlad().toStdString();
    EXPECT_DOUBLE_EQ(zapisane("JBN21", "KR", kN11), 10.5);
    EXPECT_DOUBLE_EQ(zapisane("JBN21B", "R", kN6), 3);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT UWAGIA1 FROM JBUWAGI WHERE IDSPRAW=? AND TYPSPR='N'"), {id}).toString(),
              QStringLiteral("pierwsza"));

    // The remarks cannot be written: neither part changes.
    zmien(20, 4, QStringLiteral("druga"));
    wykonaj(QStringLiteral("DROP TABLE JBUWAGI"));
    EXPECT_FALSE(m->ZapiszBiezace(QStringLiteral("N"), false));
    EXPECT_FALSE(m->OstatniBlad().isEmpty());
    EXPECT_DOUBLE_EQ(zapisane("JBN21", "KR", kN11), 10.5);
    EXPECT_DOUBLE_EQ(zapisane("JBN21B", "R", kN6), 3);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBN21 WHERE IDSPRAW=?"), {id}), 17);

    // An approved version is never written.
    wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET DATAZAK=? WHERE IDSPRAW=?"), {data(QDate(2020, 2, 1)), id});
    EXPECT_FALSE(m->ZapiszWTransakcji(id, false, klucz(QStringLiteral("N"))));
    EXPECT_DOUBLE_EQ(zapisane("JBN21", "KR", kN11), 10.5);
    zamknij(QStringLiteral("N"));
}

TEST_F(DaneN21, AGroupsReportSumsItsMembersCurrentReportsOfThePeriod)
{
    const int idGrupy = 900;
    grupa(idGrupy, {201, 202, 203, idGrupy});
    // 201: approved, its earlier version and its report of another quarter do
    // not count; 202: open; 203: no report; 204 is not a member.
    raportJednostki(QStringLiteral("N"), 201, 0, false, {{"JBN21", kN11, "", "KR", 1000}}, QDate(2020, 1, 5));
    raportJednostki(QStringLiteral("N"), 201, 1, true, {{"JBN21", kN11, "", "KR", 10.1}, {"JBN21B", kN6, "", "R", 2}},
                    QDate(2020, 2, 5));
    raportJednostki(QStringLiteral("N"), 201, 0, true, {{"JBN21", kN11, "", "KR", 500}}, QDate(2019, 8, 5), QStringLiteral("3"));
    raportJednostki(QStringLiteral("N"), 202, 0, true, {{"JBN21", kN11, "", "KR", 0.2}, {"JBN21", kN21, "", "KR", 3}});
    raportJednostki(QStringLiteral("N"), 204, 0, true, {{"JBN21", kN11, "", "KR", 333}});

    TdtmSprawJB_N21 *m = otworzN();
    ASSERT_TRUE(m);
    // The group's own stored report lists it as a member of itself: it adds nothing.
    wykonaj(QStringLiteral("UPDATE JBN21 SET KR=77 WHERE IDSPRAW=? AND ID_S_SPRPO=?"), {idSpraw(), kN11});
    wpisz(*m->MemN21, kN12, "KR", 42);   // a position no member has becomes 0
    SumyGrupowe::Liczniki l;
    ASSERT_TRUE(m->LiczZbiorczeN21(l)) << m->OstatniBlad().toStdString();
    EXPECT_DOUBLE_EQ(kwota(*m->MemN21, kN11, "KR"), 10.3);
    EXPECT_DOUBLE_EQ(kwota(*m->MemN21, kN21, "KR"), 3);
    EXPECT_DOUBLE_EQ(kwota(*m->MemN21, kN12, "KR"), 0);
    EXPECT_DOUBLE_EQ(kwota(*m->MemN21B, kN6, "R"), 2);
    EXPECT_EQ(KomunikatLicznikow(l), QStringLiteral("Ilość sprawozdań - 3, brakujących - 1, nie zakończonych - 1"));
    zamknij(QStringLiteral("N"));
}
