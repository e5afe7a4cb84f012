// The Rb report module alone: its counted instance, loading and saving the
// rows of each type (what the plan row decides, the approved version, the
// failing save), the doubled classification of Rb-50.
#include "BazaRB.h"

#include "reports/plans/rb/RodzinaRB.h"
#include "support/TestDb.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"

namespace {

// nowyRaport() leaves the module on the new plan row and kluczRaportu() reads the PODTYP from
// there, so a key has to be taken before the next report is created.
class ModulRB : public BazaRB {
protected:
    // A report of the type on a new plan row, the module standing on the row.
    int nowyRaport(const QString &typ, const QString &val1, const QString &dzial = {}, const QString &rozdzial = {},
                   const QString &val2 = {})
    {
        const int podtyp = plan(typ, val1, dzial, rozdzial, 0, kJb, val2);
        naPlanie(*rb, typ, podtyp);
        return raport(typ, podtyp);
    }
    KluczSprawozdania kluczRaportu(const QString &typ)
    {
        return klucz(typ, kJb, 0, rb->rxqrJBSprawPlan->fieldByName(QStringLiteral("PODTYP")).asInteger());
    }
};

} // namespace

// Follows the counter through 1, 2, 1 and 0. The instance and the global dtmSprawJB() have to
// agree at each stage, because other code reaches the module through either.
TEST_F(ModulRB, TwoAcquiresAndOneReleaseKeepTheModuleTheSecondReleaseFreesIt)
{
    using Para = ModulSprawozdan<TdtmSprawJB_RB>;
    // The context has to be set before the first Acquire, which builds the module.
    Para::UstawKontekst(&kontekst);
    ASSERT_TRUE(ModulSprawozdan<TdtmSprawJB_RB>::Acquire());
    TdtmSprawJB_RB *m = ModulSprawozdan<TdtmSprawJB_RB>::Instancja();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(dtmSprawJB(), m);
    ASSERT_TRUE(ModulSprawozdan<TdtmSprawJB_RB>::Acquire());
    EXPECT_EQ(ModulSprawozdan<TdtmSprawJB_RB>::Instancja(), m);
    EXPECT_EQ(Para::Licznik(), 2);

    EXPECT_TRUE(ModulSprawozdan<TdtmSprawJB_RB>::Release());
    // The first release only lowers the counter from 2 to 1, so the second holder still has the
    // same object.
    EXPECT_EQ(ModulSprawozdan<TdtmSprawJB_RB>::Instancja(), m);
    EXPECT_EQ(dtmSprawJB(), m);
    EXPECT_TRUE(ModulSprawozdan<TdtmSprawJB_RB>::Release());
    EXPECT_EQ(ModulSprawozdan<TdtmSprawJB_RB>::Instancja(), nullptr);
    EXPECT_EQ(dtmSprawJB(), nullptr);
    // The context pointer outlives the test while kontekst does not, so it is taken back here.
    Para::UstawKontekst(nullptr);
}

// Compares field names in order, not as a set: a column added to a row table in the database has
// to be added to the memory table at the same place, before JESTU.
TEST_F(ModulRB, TheMemoryTablesFollowTheRowTablesWithTheRemarkMarkerLast)
{
    for (const QString &typ : RodzinaRB::Typy()) {
        SCOPED_TRACE(typ.toStdString());
        db::MemTable *m = rb->TabelaTypu(typ);
        ASSERT_NE(m, nullptr);
        QStringList pola;
        for (int i = 0; i < m->fieldCount(); ++i)
            pola << m->fields(i).fieldName().toUpper();
        EXPECT_EQ(pola, testing_support::kolumny(baza(), RodzinaRB::TabelaWierszy(typ)) + QStringList{"JESTU"});
        EXPECT_EQ(rb->ZrodloDanych(typ)->dataSet(), m);
    }
    EXPECT_EQ(rb->TabelaTypu(QStringLiteral("W")), nullptr);
    // Fixes DU at index 14, so a change of the column order that moves it fails here by name.
    EXPECT_EQ(rb->MemRBZZdu->fields(14).fieldName(), QStringLiteral("DU"));
    // The amounts are bounded.
    rb->MemRB30->append();
    // One above 100,000,000,000 is refused as soon as the field is set, before any post.
    EXPECT_THROW(rb->MemRB30->fieldByName(QStringLiteral("R1")).setAsFloat(100000000001.0), std::exception);
    // The refused value leaves the appended row open; cancelling drops it.
    rb->MemRB30->cancel();
}

// Loads one type after another into the same module. Each has its own memory table and some bring
// a second one, so the checks look at both after each load.
TEST_F(ModulRB, LoadingMarksRemarkedRowsAndBringsTheTypesOtherTables)
{
    const int id30 = nowyRaport(QStringLiteral("RB30"), QStringLiteral("1"), QStringLiteral("801"), QStringLiteral("80101"));
    wiersz(QStringLiteral("JBRB30"), id30, {{"KOD", "G"}, {"PAR", "083"}, {"PAR4", "0"}, {"R1", 10.0}, {"UWAGI", "uwaga"}});
    wiersz(QStringLiteral("JBRB30"), id30, {{"KOD", "G"}, {"PAR", "092"}, {"PAR4", "0"}, {"R1", 20.0}});
    // A doubled code is taken as it is (the form renames it).
    wiersz(QStringLiteral("JBRB30"), id30, {{"KOD", "G"}, {"PAR", "092"}, {"PAR4", "0"}, {"R1", 30.0}});
    ASSERT_TRUE(rb->Wczytaj(QStringLiteral("RB30"), id30)) << rb->OstatniBlad().toStdString();
    // The row with text in UWAGI gets "U" in JESTU and the others stay null. Both 092 rows are
    // there, with 20 and 30, so loading neither merges nor refuses duplicates.
    EXPECT_EQ(wiersze(*rb->MemRB30, {"PAR", "R1", "JESTU"}), (QStringList{"083|10|U", "092|20|<null>", "092|30|<null>"}));
    // Loading has to end in mode 1, the one in which a doubled row posted later is reported to the
    // user.
    EXPECT_EQ(rb->TrybBleduDopisania, 1);

    // Rb-34 without stored parameters gets the one default parameter.
    const int id34 = nowyRaport(QStringLiteral("RB34"), QStringLiteral("2"), QStringLiteral("801"), QStringLiteral("80101"),
                                QStringLiteral("85"));
    wiersz(QStringLiteral("JBRB34"), id34, {{"KOD", "G"}, {"PAR", "083"}, {"R1", 5.0}});
    ASSERT_TRUE(rb->Wczytaj(QStringLiteral("RB34"), id34)) << rb->OstatniBlad().toStdString();
    EXPECT_EQ(rb->MemRB34->recordCount(), 1);
    // No parameter was stored for this version, so SUMY_ROZP comes from the load itself.
    EXPECT_EQ(wiersze(*rb->MemSprawozdparams, {"NAZWA"}), QStringList{"SUMY_ROZP"});

    // Rb-27ZZ brings its DU rows.
    const int idzz = nowyRaport(QStringLiteral("RBZZ"), QStringLiteral("85"));
    wiersz(QStringLiteral("JBRBZZ"), idzz, {{"DZIAL", "801"}, {"PAR", "083"}, {"R1", 1.0}});
    wiersz(QStringLiteral("JBRBZZDU"), idzz, {{"DU", "A"}, {"DZIAL", "801"}, {"R2", 2.0}});
    wiersz(QStringLiteral("JBRBZZDU"), idzz, {{"DU", "B"}, {"DZIAL", "801"}, {"R2", 3.0}});
    ASSERT_TRUE(rb->Wczytaj(QStringLiteral("RBZZ"), idzz)) << rb->OstatniBlad().toStdString();
    EXPECT_EQ(rb->MemRBZZ->recordCount(), 1);
    EXPECT_EQ(wiersze(*rb->MemRBZZdu, {"DU", "R2"}), (QStringList{"A|2", "B|3"}));

    // A version whose main rows cannot be loaded (an amount out of range)
    // fails before its DU rows: those of the report loaded before stay.
    const int zly = raport(QStringLiteral("RBZZ"), rb->rxqrJBSprawPlan->fieldByName(QStringLiteral("PODTYP")).asInteger(),
                           kJb, 1);
    // Stored directly, 200,000,000,000 gets past the bound of the memory table's field and is met
    // only when the row is loaded.
    wiersz(QStringLiteral("JBRBZZ"), zly, {{"DZIAL", "801"}, {"PAR", "083"}, {"R1", 200000000000.0}});
    wiersz(QStringLiteral("JBRBZZDU"), zly, {{"DU", "C"}, {"DZIAL", "801"}, {"R2", 9.0}});
    EXPECT_FALSE(rb->Wczytaj(QStringLiteral("RBZZ"), zly));
    EXPECT_FALSE(rb->OstatniBlad().isEmpty());
    // The DU row "C" of the failed version is absent and A and B are still there, so after a
    // failed load this table belongs to the earlier report.
    EXPECT_EQ(wiersze(*rb->MemRBZZdu, {"DU", "R2"}), (QStringList{"A|2", "B|3"}));
    // The error mode has to be restored on the failing path too, or later duplicates would be
    // handled as in a bulk fill.
    EXPECT_EQ(rb->TrybBleduDopisania, 1);

    // Another type is not the module's.
    EXPECT_FALSE(rb->Wczytaj(QStringLiteral("W"), id30));
    EXPECT_FALSE(rb->OtworzSlownikiTypu(QStringLiteral("W")));
}

// The chapter dictionary depends on the row the module stands on, so a report with a row in
// section 801 is loaded before the dictionary is opened.
TEST_F(ModulRB, TheTypesDictionaryIsTheChaptersOfTheCurrentRowsSection)
{
    const int id = nowyRaport(QStringLiteral("RB31"), QStringLiteral("1"), QStringLiteral("801"), QStringLiteral("80101"));
    wiersz(QStringLiteral("JBRB31"), id, {{"KOD", "G"}, {"PAR", "083"}, {"DZIAL", "801"}, {"ROZDZIAL", "80101"}});
    ASSERT_TRUE(rb->Wczytaj(QStringLiteral("RB31"), id));
    ASSERT_TRUE(rb->OtworzSlownikiTypu(QStringLiteral("RB31"))) << rb->OstatniBlad().toStdString();
    db::Query &rozdzialy = *rb->rxqrS_Rozdz;
    ASSERT_TRUE(rozdzialy.active());
    // On an empty dictionary the loop below would check nothing and pass.
    ASSERT_FALSE(rozdzialy.isEmpty());
    // The code is trimmed because a fixed-width column may come back padded with spaces.
    for (rozdzialy.first(); !rozdzialy.eof(); rozdzialy.next())
        EXPECT_EQ(rozdzialy.fieldByName(QStringLiteral("DZIAL")).asString().trimmed(), QStringLiteral("801"));
}

// Each case enters values that contradict the plan row or leaves them out, then reads back what
// was stored. Columns the plan row does not decide have to keep what was entered.
TEST_F(ModulRB, TheSavedRowsTakeWhatThePlanRowDecides)
{
    struct Przypadek {
        const char *typ, *val1, *val2, *dzial, *rozdzial;
        QVariantMap wiersz;
        const char *kolumny, *oczekiwane;
    };
    // In the RB30 case RODZ 9 and 600/60016 are entered, but 1 and 801/80101 of the plan row are
    // stored. RB34 takes SYMBOL from VAL1, CZESC from VAL2 and STATUS 0. RB50 and RBZZ get CZESC
    // 85 instead of 99 and keep the entered DZIAL, since their plan rows have none.
    const Przypadek przypadki[] = {
        {"RB30", "1", "", "801", "80101", {{"KOD", "G"}, {"PAR", "083"}, {"RODZ", "9"}, {"DZIAL", "600"}, {"ROZDZIAL", "60016"}, {"R1", 1.5}},
         "RODZ, DZIAL, ROZDZIAL, KOD, PAR, R1", "1|801|80101|G|083|1.5"},
        {"RB33", "3", "", "900", "90011", {{"KOD", "M"}, {"PAR", "401"}, {"PAR4", "0"}, {"R4", 2.0}},
         "RODZ, DZIAL, ROZDZIAL, KOD, PAR, R4", "3|900|90011|M|401|2"},
        {"RB34", "2", "85", "801", "80101", {{"KOD", "G"}, {"PAR", "083"}, {"SYMBOL", "7"}, {"STATUS", "1"}, {"R1", 3.0}},
         "SYMBOL, CZESC, STATUS, KOD, R1", "2|85|0|G|3"},
        {"RB50", "85", "", "", "", {{"KOD", "G"}, {"PAR", "083"}, {"CZESC", "99"}, {"DZIAL", "801"}, {"STATUS", "0"}, {"KW1", 4.0}},
         "CZESC, DZIAL, KOD, KW1", "85|801|G|4"},
        {"RBZZ", "85", "", "", "", {{"DZIAL", "801"}, {"PAR", "083"}, {"CZESC", "99"}, {"R12", 5.0}},
         "CZESC, DZIAL, PAR, R12", "85|801|083|5"},
    };
    for (const Przypadek &p : przypadki) {
        const QString typ = QString::fromLatin1(p.typ);
        SCOPED_TRACE(typ.toStdString());
        const int id = nowyRaport(typ, p.val1, p.dzial, p.rozdzial, p.val2);
        ASSERT_TRUE(rb->Wczytaj(typ, id));
        dopisz(*rb->TabelaTypu(typ), p.wiersz);
        // Cleared so that the positive sum checked below comes from this save and not from the
        // previous case.
        rb->SumaKwot = 0;
        ASSERT_TRUE(rb->ZapiszWTransakcji(id, true, kluczRaportu(typ))) << rb->OstatniBlad().toStdString();
        EXPECT_EQ(zapisane(RodzinaRB::TabelaWierszy(typ), id, QString::fromLatin1(p.kolumny)),
                  QStringList{QString::fromLatin1(p.oczekiwane)});
        // The unit's codes come from its row of the period.
        EXPECT_EQ(zapisane(RodzinaRB::TabelaWierszy(typ), id, QStringLiteral("REGON, WK, KWARTAL")),
                  QStringList{QStringLiteral("123456789|02|4")});
        EXPECT_GT(rb->SumaKwot, 0);
    }
}

// Both types keep data in a second table, which has to be written by the same save call as the
// main rows.
TEST_F(ModulRB, Rb34SavesItsParametersAndRb27ZZItsDURowsWithTheRows)
{
    const int id34 = nowyRaport(QStringLiteral("RB34"), QStringLiteral("2"), QStringLiteral("801"), QStringLiteral("80101"),
                                QStringLiteral("85"));
    ASSERT_TRUE(rb->Wczytaj(QStringLiteral("RB34"), id34));
    dopisz(*rb->MemRB34, {{"KOD", "G"}, {"PAR", "083"}, {"R1", 1.0}});
    // The parameter was never stored; Wczytaj put it into the memory table, so this depends on the
    // load above.
    ASSERT_TRUE(rb->MemSprawozdparams->locate(QStringLiteral("NAZWA"), QStringLiteral("SUMY_ROZP")));
    rb->MemSprawozdparams->edit();
    rb->MemSprawozdparams->fieldByName(QStringLiteral("WARTOSC")).setValue(QStringLiteral("T"));
    rb->MemSprawozdparams->post();
    ASSERT_TRUE(rb->ZapiszWTransakcji(id34, false, kluczRaportu(QStringLiteral("RB34")))) << rb->OstatniBlad().toStdString();
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZDPARAMS WHERE IDSPRAW=? AND NAZWA='SUMY_ROZP' AND "
                                    "WARTOSC='T'"),
                     {id34}),
              1);

    const int idzz = nowyRaport(QStringLiteral("RBZZ"), QStringLiteral("85"));
    ASSERT_TRUE(rb->Wczytaj(QStringLiteral("RBZZ"), idzz));
    dopisz(*rb->MemRBZZ, {{"DZIAL", "801"}, {"PAR", "083"}, {"R1", 1.0}});
    dopisz(*rb->MemRBZZdu, {{"DU", "A"}, {"DZIAL", "801"}, {"R5", 2.0}});
    ASSERT_TRUE(rb->ZapiszWTransakcji(idzz, false, kluczRaportu(QStringLiteral("RBZZ")))) << rb->OstatniBlad().toStdString();
    // The DU row was entered without CZESC; 85 comes from VAL1 of the plan row, as for the main
    // rows.
    EXPECT_EQ(zapisane(QStringLiteral("JBRBZZDU"), idzz, QStringLiteral("DU, CZESC, R5")), QStringList{"A|85|2"});
}

// One approval predicate: a version dated 1999-01-01 or later is approved
// and never written again.
TEST_F(ModulRB, AnApprovedVersionIsNeverWrittenAgain)
{
    const struct {
        QDate datazak;
        bool zapisana;
    } przypadki[] = {
        {QDate(), true},
        {QDate(1998, 12, 31), true},
        {QDate(1999, 1, 1), false},
        {QDate(1999, 1, 2), false},
    };
    // A new symbol gives each case a plan row of its own, so no case meets the versions of
    // another.
    int symbol = 0;
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.datazak.toString(Qt::ISODate).toStdString());
        const int id = nowyRaport(QStringLiteral("RB30"), QString::number(++symbol), QStringLiteral("801"), QStringLiteral("80101"));
        wiersz(QStringLiteral("JBRB30"), id, {{"KOD", "G"}, {"PAR", "083"}, {"R1", 1.0}});
        ASSERT_TRUE(rb->Wczytaj(QStringLiteral("RB30"), id));
        // The date is set after loading, so a save that relied on the state seen at load time
        // would write over the approved version.
        wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET DATAZAK=? WHERE IDSPRAW=?"), {data(p.datazak), id});
        dopisz(*rb->MemRB30, {{"KOD", "G"}, {"PAR", "092"}, {"R1", 2.0}});
        EXPECT_EQ(rb->ZapiszWTransakcji(id, false, kluczRaportu(QStringLiteral("RB30"))), p.zapisana);
        // The loaded row plus the added one make 2 when the save goes through; a refused save
        // leaves the 1 that was stored.
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBRB30 WHERE IDSPRAW=?"), {id}), p.zapisana ? 2 : 1);
    }
}

// A save is one transaction: an insert failing half-way leaves the version's
// stored rows as they were and the save answers false with the reason.
TEST_F(ModulRB, ASaveFailingHalfWayStoresNothing)
{
    if (serwer()) {
        wykonaj(QStringLiteral("CREATE EXCEPTION E_RB30_BLAD 'wiersz odrzucony'"));
        // The condition on PAR lets the other rows in, so the failure comes in the middle of the
        // inserts and not at the first.
        wykonaj(QStringLiteral("CREATE TRIGGER T_RB30_BLAD FOR JBRB30 BEFORE INSERT AS BEGIN IF (NEW.PAR = '999') THEN "
                               "EXCEPTION E_RB30_BLAD; END"));
        wykonaj(QStringLiteral("CREATE TRIGGER T_RB34P_BLAD FOR JBSPRAWOZDPARAMS BEFORE INSERT AS BEGIN IF (NEW.WARTOSC = "
                               "'X') THEN EXCEPTION E_RB30_BLAD; END"));
    } else {
        wykonaj(QStringLiteral("CREATE TRIGGER T_RB30_BLAD BEFORE INSERT ON JBRB30 WHEN NEW.PAR = '999' BEGIN "
                               "SELECT RAISE(ABORT, 'wiersz odrzucony'); END"));
        wykonaj(QStringLiteral("CREATE TRIGGER T_RB34P_BLAD BEFORE INSERT ON JBSPRAWOZDPARAMS WHEN NEW.WARTOSC = 'X' BEGIN "
                               "SELECT RAISE(ABORT, 'wiersz odrzucony'); END"));
    }
    // The rows: the third insert fails.
    const int id = nowyRaport(QStringLiteral("RB30"), QStringLiteral("1"), QStringLiteral("801"), QStringLiteral("80101"));
    wiersz(QStringLiteral("JBRB30"), id, {{"KOD", "G"}, {"PAR", "083"}, {"R1", 1.0}});
    ASSERT_TRUE(rb->Wczytaj(QStringLiteral("RB30"), id));
    // Remembered to show below that a failed save is not counted as a change of the version.
    const int zmiana = liczba(QStringLiteral("SELECT COALESCE(ZMIANA, 0) FROM JBSPRAWOZD WHERE IDSPRAW=?"), {id});
    dopisz(*rb->MemRB30, {{"KOD", "G"}, {"PAR", "092"}, {"R1", 2.0}});
    dopisz(*rb->MemRB30, {{"KOD", "G"}, {"PAR", "999"}, {"R1", 3.0}});
    EXPECT_FALSE(rb->ZapiszWTransakcji(id, false, kluczRaportu(QStringLiteral("RB30"))));
    EXPECT_FALSE(rb->OstatniBlad().isEmpty());
    // 083 was loaded and 092 passed the trigger before 999 was refused. Just 083 remaining means
    // that the accepted insert was undone as well.
    EXPECT_EQ(zapisane(QStringLiteral("JBRB30"), id, QStringLiteral("PAR, R1")), QStringList{"083|1"});
    EXPECT_EQ(liczba(QStringLiteral("SELECT COALESCE(ZMIANA, 0) FROM JBSPRAWOZD WHERE IDSPRAW=?"), {id}), zmiana);

    // Rb-34: the rows are written, the parameter fails: neither is kept.
    const int id34 = nowyRaport(QStringLiteral("RB34"), QStringLiteral("2"), QStringLiteral("801"), QStringLiteral("80101"),
                                QStringLiteral("85"));
    ASSERT_TRUE(rb->Wczytaj(QStringLiteral("RB34"), id34));
    dopisz(*rb->MemRB34, {{"KOD", "G"}, {"PAR", "083"}, {"R1", 1.0}});
    ASSERT_TRUE(rb->MemSprawozdparams->locate(QStringLiteral("NAZWA"), QStringLiteral("SUMY_ROZP")));
    rb->MemSprawozdparams->edit();
    rb->MemSprawozdparams->fieldByName(QStringLiteral("WARTOSC")).setValue(QStringLiteral("X"));
    rb->MemSprawozdparams->post();
    EXPECT_FALSE(rb->ZapiszWTransakcji(id34, false, kluczRaportu(QStringLiteral("RB34"))));
    // The Rb-34 row itself broke no rule; it is missing because the parameter "X" failed in the
    // same transaction.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBRB34 WHERE IDSPRAW=?"), {id34}), 0);
    // Both failed saves have to end their transaction, or the next save would start inside it.
    EXPECT_FALSE(baza().inTransaction());
}

// The same classification is posted in each of the three error modes. The post fails in all of
// them; what differs is whether the user is told.
TEST_F(ModulRB, ARb50ClassificationPostedTwiceIsRefusedWithItsMessage)
{
    const int id = nowyRaport(QStringLiteral("RB50"), QStringLiteral("85"));
    ASSERT_TRUE(rb->Wczytaj(QStringLiteral("RB50"), id));
    const QVariantMap w{{"KODN", "D"}, {"SYMBOL", "D"}, {"KOD", "G"},    {"DZIAL", "801"},
                        {"ROZDZIAL", "80101"}, {"STATUS", "0"}, {"PAR", "083"}, {"PAR4", "0"}};
    dopisz(*rb->MemRB50, w);
    // Drops earlier messages, so the list compared below holds just those of the refused post.
    dialogs->clear();
    // Written out instead of calling dopisz(), so that the exception is expected from post() alone
    // and not from setting a field.
    rb->MemRB50->append();
    for (auto it = w.cbegin(); it != w.cend(); ++it)
        rb->MemRB50->fieldByName(it.key()).setValue(it.value());
    EXPECT_ANY_THROW(rb->MemRB50->post());
    // A refused post can leave the row in editing. Cancelling discards it, which keeps the count
    // at 1 and lets the next append start afresh.
    if (rb->MemRB50->isEditing())
        rb->MemRB50->cancel();
    EXPECT_EQ(komunikaty(), QStringList{QStringLiteral("Taka klasyfikacja budżetowa już jest wprowadzona!")});
    EXPECT_EQ(rb->MemRB50->recordCount(), 1);

    // Quietly while a lookup is bound (0); the post fails in a bulk fill (2).
    dialogs->clear();
    for (const int tryb : {0, 2}) {
        // Set anew for each pass; mode 1, left by the load, is the one that showed the message
        // above.
        rb->TrybBleduDopisania = tryb;
        rb->MemRB50->append();
        for (auto it = w.cbegin(); it != w.cend(); ++it)
            rb->MemRB50->fieldByName(it.key()).setValue(it.value());
        EXPECT_ANY_THROW(rb->MemRB50->post());
        if (rb->MemRB50->isEditing())
            rb->MemRB50->cancel();
    }
    EXPECT_TRUE(komunikaty().isEmpty());
    EXPECT_EQ(rb->MemRB50->recordCount(), 1);
    // With no message shown, this flag still records that duplicates were met.
    EXPECT_TRUE(rb->ZnalezionoDuplikaty);
}
