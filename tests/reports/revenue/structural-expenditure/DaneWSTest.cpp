// The Rb-WS data module on both storages: a new report made of the
// dictionary's positions, a version's rows, remarks record and parameter
// saved together or not at all, an approved version left alone, amounts never
// empty, and a unit group's report filled from its members' current reports.
#include "SesjaWS.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "platform/base/Errors.h"
#include "support/TestDb.h"
#include "platform/db/MemTable.h"

namespace {

class DaneWS : public SesjaWS {
protected:
    int idSpraw() const { return pole("IDSPRAW").toInt(); }
    double zapisane(int id, int poz)
    {
        return wartosc(QStringLiteral("SELECT CURR FROM JBWS WHERE IDSPRAW=? AND ID_S_SPRPO=?"), {id, poz}).toDouble();
    }
};

} // namespace

TEST_F(DaneWS, ANewReportHoldsThePositionsValidOverTheWholePeriodInOrder)
{
    // A position that begins inside the quarter and one that ends inside it get no row.
    wykonaj(QStringLiteral("INSERT INTO S_SPRPOZ (ID_S_SPRPO, TYPSPR, NAZWA, PARENT, KOLEJ, DPOCZ, DKON) VALUES "
                           "(9901, 'WS', 'Od listopada', 8001, 999991, ?, ?)"),
            {data(QDate(2019, 11, 1)), data(QDate(2080, 12, 31))});
    wykonaj(QStringLiteral("INSERT INTO S_SPRPOZ (ID_S_SPRPO, TYPSPR, NAZWA, PARENT, KOLEJ, DPOCZ, DKON) VALUES "
                           "(9902, 'WS', 'Do listopada', 8001, 999992, ?, ?)"),
            {data(QDate(2008, 1, 1)), data(QDate(2019, 11, 30))});
    TdtmSprawJB_WS *m = otworzWS();
    ASSERT_TRUE(m) << komunikaty().join(QLatin1Char('|')).toStdString();
    const int w = liczba(QStringLiteral("SELECT COUNT(*) FROM S_SPRPOZ WHERE TYPSPR='WS' AND DPOCZ<=? AND DKON>=?"),
                         {data(QDate(2019, 10, 1)), data(QDate(2019, 12, 31))});
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBWS WHERE IDSPRAW=?"), {idSpraw()}), w);
    EXPECT_EQ(m->MemWS->recordCount(), w);
    EXPECT_EQ(m->MemS_SprPoz->recordCount(), w);
    EXPECT_FALSE(naPozycji(*m->MemWS, 9901));
    EXPECT_FALSE(naPozycji(*m->MemWS, 9902));
    // In KOLEJ order, numbered from 1, every amount 0, the unit's codes.
    m->MemWS->first();
    EXPECT_EQ(m->MemWS->fieldByName(QStringLiteral("ID_S_SPRPO")).asInteger(), kOgolem);
    EXPECT_EQ(m->MemWS->fieldByName(QStringLiteral("LP")).asInteger(), 1);
    m->MemWS->last();
    EXPECT_EQ(m->MemWS->fieldByName(QStringLiteral("LP")).asInteger(), w);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBWS WHERE IDSPRAW=? AND (CURR<>0 OR PREV<>0 OR REGON<>'123456789')"),
                     {idSpraw()}),
              0);
    // The parameter the report always has.
    ASSERT_EQ(m->MemSprawozdparams->recordCount(), 1);
    EXPECT_EQ(m->MemSprawozdparams->fieldByName(QStringLiteral("NAZWA")).asString(), TdtmSprawJB_WS::NazwaParametru());
    EXPECT_EQ(m->MemSprawozdparams->fieldByName(QStringLiteral("OPIS")).asString(),
              QStringLiteral("Liczba sprawozdań jednostkowych objętych sprawozdaniem skonsolidowanym zbiorczym"));
    zamknijWS();
}

TEST_F(DaneWS, APeriodWithoutPositionsGivesAReportWithoutRows)
{
    wykonaj(QStringLiteral("DELETE FROM S_SPRPOZ WHERE TYPSPR='WS'"));
    TdtmSprawJB_WS *m = otworzWS();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->MemWS->recordCount(), 0);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBWS WHERE IDSPRAW=?"), {idSpraw()}), 0);
    zamknijWS();
}

TEST_F(DaneWS, RowsRemarksAndTheParameterAreSavedTogetherOrNotAtAll)
{
    TdtmSprawJB_WS *m = otworzWS();
    ASSERT_TRUE(m);
    const int id = idSpraw();
    auto zmien = [&](double kwota, const QString &uwaga, const QString &ile) {
        m->SumyWstrzymane = true;
        wpisz(*m->MemWS, kKat01, kwota);
        m->MemUwagi->open();
        m->MemUwagi->emptyTable();
        m->MemUwagi->append();
        m->MemUwagi->fieldByName(QStringLiteral("IDU")).setValue(1);
        m->MemUwagi->fieldByName(QStringLiteral("UwagiA1")).setValue(uwaga);
        m->MemUwagi->post();
        m->MemSprawozdparams->edit();
        m->MemSprawozdparams->fieldByName(QStringLiteral("WARTOSC")).setValue(ile);
        m->MemSprawozdparams->post();
    };
    zmien(100.5, QStringLiteral("pierwsza"), QStringLiteral("3"));
    ASSERT_TRUE(m->ZapiszBiezace(QStringLiteral("WS"), false)) << m->OstatniBlad().toStdString();
    EXPECT_DOUBLE_EQ(zapisane(id, kKat01), 100.5);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT UWAGIA1 FROM JBUWAGI WHERE IDSPRAW=? AND TYPSPR='WS'"), {id}).toString(),
              QStringLiteral("pierwsza"));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT WARTOSC FROM JBSPRAWOZDPARAMS WHERE IDSPRAW=? AND NAZWA=?"),
                      {id, TdtmSprawJB_WS::NazwaParametru()})
                  .toString(),
              QStringLiteral("3"));

    // The parameter cannot be written: neither the rows nor the remarks change.
    zmien(200, QStringLiteral("druga"), QStringLiteral("4"));
    wykonaj(QStringLiteral("DROP TABLE JBSPRAWOZDPARAMS"));
    EXPECT_FALSE(m->ZapiszBiezace(QStringLiteral("WS"), false));
    EXPECT_FALSE(m->OstatniBlad().isEmpty());
    EXPECT_DOUBLE_EQ(zapisane(id, kKat01), 100.5);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT UWAGIA1 FROM JBUWAGI WHERE IDSPRAW=?"), {id}).toString(), QStringLiteral("pierwsza"));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBWS WHERE IDSPRAW=?"), {id}), m->MemWS->recordCount());
    zamknijWS();
}

TEST_F(DaneWS, AnApprovedVersionIsNotWritten)
{
    TdtmSprawJB_WS *m = otworzWS();
    ASSERT_TRUE(m);
    const int id = idSpraw();
    wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET DATAZAK=? WHERE IDSPRAW=?"), {data(QDate(2020, 2, 1)), id});
    m->SumyWstrzymane = true;
    wpisz(*m->MemWS, kKat01, 55);
    EXPECT_FALSE(m->ZapiszWTransakcji(id, false, klucz(QStringLiteral("WS"))));
    EXPECT_DOUBLE_EQ(zapisane(id, kKat01), 0);
    zamknijWS();
}

TEST_F(DaneWS, AClearedAmountIsZeroAndAnAmountWithThreeDecimalsIsRefused)
{
    TdtmSprawJB_WS *m = otworzWS();
    ASSERT_TRUE(m);
    m->SumyWstrzymane = true;
    wpisz(*m->MemWS, kKat01, 12.5);
    m->MemWS->edit();
    m->MemWS->fieldByName(QStringLiteral("CURR")).setValue(QVariant());
    m->MemWS->post();
    EXPECT_FALSE(m->MemWS->fieldByName(QStringLiteral("CURR")).isNull());
    EXPECT_EQ(m->MemWS->fieldByName(QStringLiteral("CURR")).asFloat(), 0);
    ASSERT_TRUE(m->ZapiszBiezace(QStringLiteral("WS"), false));
    const QVariant zapisana = wartosc(QStringLiteral("SELECT CURR FROM JBWS WHERE IDSPRAW=? AND ID_S_SPRPO=?"), {idSpraw(), kKat01});
    EXPECT_FALSE(zapisana.isNull());
    EXPECT_EQ(zapisana.toDouble(), 0);

    // While the form checks the amounts, more than two decimals are refused with the field's label.
    dtmInpJB()->KontrolaLiczb = true;
    m->MemWS->edit();
    // The refusal carries its message to the grid that tells it.
    QString odmowa;
    try {
        m->MemWS->fieldByName(QStringLiteral("CURR")).setAsFloat(1.234);
    } catch (const EConvertError &e) {
        odmowa = e.message();
    }
    m->MemWS->cancel();
    EXPECT_TRUE(odmowa.startsWith(QStringLiteral("Wprowadź tylko dwie cyfry po przecinku.")));
    EXPECT_TRUE(odmowa.contains(QStringLiteral("\"Kwota wydatków\""))) << odmowa.toStdString();
    zamknijWS();
}

TEST_F(DaneWS, AGroupsReportSumsTheCurrentReportsOfItsMembers)
{
    const int grupa = 900;
    dodajJednostke(grupa, QStringLiteral("G"), QStringLiteral("G"));
    kontekst.ID_JB = grupa;
    for (int czlonek : {201, 202, 203, grupa})
        wykonaj(QStringLiteral("INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ID_JST, ROK, OKRES, OKRES2) VALUES (?, ?, ?, '19', '4', 0)"),
                {grupa, czlonek, kJst});
    // 201: its earlier version does not count; 202: a second member; 203 has
    // no report; 204 is not a member.
    raportJednostki(201, 0, false, {{kKat01, 1000, 0}});
    raportJednostki(201, 1, true, {{kKat01, 10.1, 1.5}, {kKat10, 5, 0}});
    raportJednostki(202, 0, true, {{kKat01, 0.2, 7}});
    raportJednostki(204, 0, true, {{kKat01, 333, 0}});

    TdtmSprawJB_WS *m = otworzWS();
    ASSERT_TRUE(m);
    // The group's own stored report lists it as a member of itself: it adds nothing.
    wykonaj(QStringLiteral("UPDATE JBWS SET CURR=500 WHERE IDSPRAW=? AND ID_S_SPRPO=?"), {idSpraw(), kKat01});
    m->SumyWstrzymane = true;
    wpisz(*m->MemWS, kKat02, 42);   // a position no member reported keeps its value
    ASSERT_TRUE(m->GrupSumuj());
    EXPECT_DOUBLE_EQ(kwota(*m->MemWS, kKat01), 10.3);
    EXPECT_DOUBLE_EQ(kwota(*m->MemWS, kKat01, "PREV"), 8.5);
    EXPECT_DOUBLE_EQ(kwota(*m->MemWS, kKat10), 5);
    EXPECT_DOUBLE_EQ(kwota(*m->MemWS, kKat02), 42);
    zamknijWS();
}
