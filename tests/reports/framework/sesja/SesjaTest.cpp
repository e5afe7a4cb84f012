// The report session: opening a report of a family as a session (the last
// version, or a new one after the question; the plan row; the plan copied
// from an earlier report; the import buffer), the period in words and
// whether the open version may be edited.
#include "SesjaTestowa.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/framework/sesja/UslugiSesjiSprawozdan.h"
#include "reports/framework/weryfikacja/InpBledyJB.h"
#include "reports/framework/weryfikacja/TFrmBledyJB.h"
#include "reports/framework/weryfikacja/bladDMJB.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "platform/base/Errors.h"
#include "platform/base/Uslugi.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "support/TestDb.h"

#include <set>

namespace {

using namespace uRTUtilsJB;

// Opens and closes report sessions with the user's answers queued beforehand and the shown
// messages collected, then compares the current module, the session's input state and the stored
// rows. A report has a header in JBSPRAWOZD and a registry row in JBSPRAWAKT; version -1 in them
// means registered but not begun. Sessions stand on a stack and those of one family share a
// counted module, so a session left open would keep its module alive and stay current for the
// checks that follow.
class Sesja : public SesjaTestowa {};

// The approved version 0 is followed by an open version 1, and the later one is loaded. As a
// version exists, nothing is asked: no answer was queued and the message list must stay empty.
// Closing takes away the input state and the module, since nobody else holds them.
TEST_F(Sesja, AReportWithVersionsLoadsItsLastVersionWithoutAQuestion)
{
    dodajWersje(QStringLiteral("ST"), 0, QDate(2020, 1, 10));
    const int korekta = dodajWersje(QStringLiteral("ST"), 1);
    ASSERT_TRUE(otworz(QStringLiteral("ST"))) << komunikaty().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(pole("IDSPRAW").toInt(), korekta);
    EXPECT_EQ(pole("WERSJA").toInt(), 1);
    EXPECT_TRUE(komunikaty().isEmpty());
    ASSERT_TRUE(dtmInpJB());
    EXPECT_FALSE(dtmInpJB()->NoweSprawozdanie);
    zamknij(QStringLiteral("ST"));
    EXPECT_FALSE(dtmInpJB());
    EXPECT_FALSE(modul());
}

// The same registered report goes through both answers, No first. That pass must leave the row as
// it was, or the Yes pass would no longer start from version -1.
TEST_F(Sesja, ARegisteredReportIsBegunOnlyWhenTheUserSaysYes)
{
    for (const ui::Button odpowiedz : {ui::Button::No, ui::Button::Yes}) {
        SCOPED_TRACE(odpowiedz == ui::Button::Yes ? "Tak" : "Nie");
        dialogs->clear();
        const int id = liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD")) == 0
            ? dodajWersje(QStringLiteral("ST"), -1, {}, 0, 0, QStringLiteral("4"), QDate(2019, 11, 5))
            : liczba(QStringLiteral("SELECT MAX(IDSPRAW) FROM JBSPRAWOZD"));
        // Both flags are set to N beforehand so that the T written on beginning the report is a
        // visible change, and N in NODATA after a refusal shows that the row was not touched.
        wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET NODATA='N', AUTOSUM='N' WHERE IDSPRAW=?"), {id});
        dialogs->answer(odpowiedz);
        const bool otwarta = otworz(QStringLiteral("ST"));
        EXPECT_EQ(otwarta, odpowiedz == ui::Button::Yes);
        ASSERT_FALSE(komunikaty().isEmpty());
        EXPECT_EQ(komunikaty().front(), QStringLiteral("Czy chcesz zainicjować nowe sprawozdanie za 4 kwartał 2019 roku ?"));
        auto kolumna = [&](const char *k) {
            return wartosc(QStringLiteral("SELECT %1 FROM JBSPRAWOZD WHERE IDSPRAW=?").arg(QLatin1String(k)), {id});
        };
        if (odpowiedz == ui::Button::No) {
            EXPECT_EQ(kolumna("WERSJA").toInt(), -1);
            EXPECT_EQ(kolumna("NODATA").toString(), QStringLiteral("N"));
        } else {
            EXPECT_EQ(kolumna("WERSJA").toInt(), 0);
            EXPECT_EQ(kolumna("DAT_SKW").toDate(), QDate(2019, 12, 31));
            EXPECT_EQ(kolumna("NODATA").toString(), QStringLiteral("T"));
            EXPECT_EQ(kolumna("AUTOSUM").toString(), QStringLiteral("T"));
            EXPECT_EQ(wartosc(QStringLiteral("SELECT WERSJA FROM JBSPRAWAKT WHERE IDSPRAW=?"), {id}).toInt(), 0);
            EXPECT_EQ(pole("WERSJA").toInt(), 0);
            ASSERT_TRUE(dtmInpJB());
            EXPECT_TRUE(dtmInpJB()->NoweSprawozdanie);
        }
        zamknij(QStringLiteral("ST"));
    }
}

// A registry row of a report never begun whose header is gone (as a new
// period's list of reports leaves it): the report is begun through the same
// question, never opened as an empty version nobody began.
TEST_F(Sesja, ARegistryRowWithoutAVersionIsBegunThroughTheQuestion)
{
    // The registry row stands alone, with version -1 and no header for its IDSPRAW 9501, so
    // beginning the report has to supply the header as well.
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWAKT (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, "
                           "CZAST) VALUES (9501, ?, ?, '19', '4', 0, 'ST', 0, -1, 0)"),
            {kJb, kJst});
    auto wersje = [&] {
        return liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE TYPSPR='ST' AND WERSJA >= 0"));
    };
    for (const ui::Button odpowiedz : {ui::Button::No, ui::Button::Yes}) {
        SCOPED_TRACE(odpowiedz == ui::Button::Yes ? "Tak" : "Nie");
        dialogs->clear();
        dialogs->answer(odpowiedz);
        EXPECT_EQ(otworz(QStringLiteral("ST")), odpowiedz == ui::Button::Yes);
        EXPECT_EQ(komunikaty().value(0), QStringLiteral("Czy chcesz zainicjować nowe sprawozdanie za 4 kwartał 2019 roku ?"));
        if (odpowiedz == ui::Button::No) {
            EXPECT_EQ(wersje(), 0);
            EXPECT_EQ(liczba(QStringLiteral("SELECT WERSJA FROM JBSPRAWAKT WHERE TYPSPR='ST'")), -1);
        } else {
            EXPECT_EQ(wersje(), 1);
            const int id = liczba(QStringLiteral("SELECT IDSPRAW FROM JBSPRAWOZD WHERE TYPSPR='ST' AND WERSJA=0"));
            EXPECT_EQ(pole("IDSPRAW").toInt(), id);
            EXPECT_EQ(pole("WERSJA").toInt(), 0);
            EXPECT_EQ(wartosc(QStringLiteral("SELECT WERSJA FROM JBSPRAWAKT WHERE IDSPRAW=?"), {id}).toInt(), 0);
            EXPECT_EQ(wartosc(QStringLiteral("SELECT DAT_SKW FROM JBSPRAWOZD WHERE IDSPRAW=?"), {id}).toDate(), QDate(2019, 12, 31));
            ASSERT_TRUE(dtmInpJB());
            EXPECT_TRUE(dtmInpJB()->NoweSprawozdanie);
        }
        zamknij(QStringLiteral("ST"));
    }
    // One registry row is left at the end, so the begun report took the place of the old entry
    // instead of standing beside it.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWAKT WHERE TYPSPR='ST'")), 1);
}

// A type the unit does not make in the period: the user says yes to the
// question and is told why no report was begun; nothing is stored.
TEST_F(Sesja, AReportNotMadeInThePeriodIsRefusedWithItsReason)
{
    // Without this row the type is not due from the unit in the period. That is found out after
    // the question, so the user first says Yes and then reads the refusal, and neither table may
    // gain a row from the attempt.
    wykonaj(QStringLiteral("DELETE FROM JBS_TYPOKR WHERE TYPSPR='ST'"));
    dialogs->answer(ui::Button::Yes);
    EXPECT_FALSE(otworz(QStringLiteral("ST")));
    EXPECT_EQ(komunikaty(), (QStringList{QStringLiteral("Czy chcesz zainicjować nowe sprawozdanie za 4 kwartał 2019 roku ?"),
                                         QStringLiteral("Sprawozdanie ST nie jest składane w tym okresie przez tę jednostkę.")}));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE TYPSPR='ST'")), 0);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWAKT WHERE TYPSPR='ST'")), 0);
    zamknij(QStringLiteral("ST"));
}

// Positions are written by a callback of the family. When it throws, neither header nor registry
// may be left off version -1, so that the same report can be begun on a second try.
TEST_F(Sesja, AFailedWriteOfThePositionsLeavesTheReportNotBegun)
{
    const int id = dodajWersje(QStringLiteral("ST"), -1, {}, 0, 0, QStringLiteral("4"), QDate(2019, 11, 5));
    // A reference into the services and not a copy: the callbacks set below must reach the session
    // that otworz opens.
    auto &rodzina = uslugi().daj<UslugiSesjiSprawozdan>().Rodziny[QStringLiteral("RbST")];
    rodzina.UtworzPozycje = [](TdtmSprawJB &, const QString &, const KluczSprawozdania &, int) {
        throw EDatabaseError(QStringLiteral("dysk pełny"));
    };
    dialogs->answer(ui::Button::Yes);
    EXPECT_FALSE(otworz(QStringLiteral("ST")));
    EXPECT_EQ(komunikaty().back(), QStringLiteral("Nie udało się utworzyć pozycji nowego sprawozdania.\r\ndysk pełny"));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT WERSJA FROM JBSPRAWOZD WHERE IDSPRAW=?"), {id}).toInt(), -1);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT WERSJA FROM JBSPRAWAKT WHERE IDSPRAW=?"), {id}).toInt(), -1);
    zamknij(QStringLiteral("ST"));

    // Once the positions can be written, the same report is begun; they are
    // made by the session's own module, under the new version.
    TdtmSprawJB *modulPozycji = nullptr;
    int idPozycji = 0;
    // Records what the callback is given. The module must be the one of the running session, and
    // IDSPRAW that of the header registered at the start, so the positions land under the report
    // just begun.
    rodzina.UtworzPozycje = [&](TdtmSprawJB &m, const QString &, const KluczSprawozdania &, int IDSPRAW) {
        modulPozycji = &m;
        idPozycji = IDSPRAW;
    };
    dialogs->clear();
    dialogs->answer(ui::Button::Yes);
    EXPECT_TRUE(otworz(QStringLiteral("ST")));
    ASSERT_NE(SesjaSprawozdania::Biezaca(), nullptr);
    EXPECT_EQ(modulPozycji, SesjaSprawozdania::Biezaca()->Modul());
    EXPECT_EQ(idPozycji, id);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT WERSJA FROM JBSPRAWAKT WHERE IDSPRAW=?"), {id}).toInt(), 0);
    zamknij(QStringLiteral("ST"));
}

// What beginning a report does is the type's declaration: whether a unit
// whose reports are closed in the period may begin it (the financial
// statements may), and whether the new report gets its empty record.
TEST_F(Sesja, BeginningAReportFollowsTheTypesDeclaration)
{
    const QString odmowa = QStringLiteral("Brak sprawozdania za 4 kwartał 2019 roku.\r\nSprawozdania tej jednostki nie "
                                          "podlegają edycji.\r\nNowe sprawozdanie nie zostanie utworzone.");
    const QString pytanie = QStringLiteral("Czy chcesz zainicjować nowe sprawozdanie za 4 kwartał 2019 roku ?");
    // The records of the type's memory table once begun (-1: not looked at;
    // the test family keeps the table of its module from one session to the
    // next, so each type's first session counts them).
    const struct {
        const char *typ;
        // In an open unit both ST and P are begun, and bezPustegoRekordu decides between one empty
        // record and none. In a closed unit edytowalnyWZamknietej decides whether the report is
        // begun: ST and W are both accepted with it and refused without it.
        bool zamknieta, edytowalnyWZamknietej, bezPustegoRekordu;
        bool zaczety;
        int rekordow;
    } przypadki[] = {
        {"ST", false, false, false, true, 1},  {"P", false, false, true, true, 0},
        {"ST", true, true, false, true, -1},   {"ST", true, false, false, false, -1},
        {"W", true, false, false, false, -1},  {"W", true, true, true, true, 0},
    };
    for (const auto &p : przypadki) {
        const QString typ = QString::fromLatin1(p.typ);
        SCOPED_TRACE(std::string(p.typ) + (p.zamknieta ? " zamknięta" : " otwarta")
                     + (p.edytowalnyWZamknietej ? " edytowalny" : "") + (p.bezPustegoRekordu ? " bez pustego" : ""));
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWAKT"));
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWOZD"));
        wykonaj(QStringLiteral("DELETE FROM JBDOP"));
        // The entry runs from 2019-01-01 to 2030-12-31 and so covers the fourth quarter of 2019;
        // EDYCJA N is what closes the unit's reports to editing.
        if (p.zamknieta) {
            auto d = [this](const char *t) {
                return serwer() ? QVariant(QDate::fromString(QLatin1String(t), Qt::ISODate)) : QVariant(QLatin1String(t));
            };
            wykonaj(QStringLiteral("INSERT INTO JBDOP (ID_JB, ID_JST, HISTORIA, DPOCZ, DKON, EDYCJA) VALUES (?, ?, 1, ?, ?, 'N')"),
                    {kJb, kJst, d("2019-01-01"), d("2030-12-31")});
        }
        // A copy of the type's description with two flags replaced, so the rest of the declaration
        // stays as it is. Both flags are set in each pass, because a declaration made for an
        // earlier case of the same type would otherwise carry over.
        OpisTypuSprawozdania opis = *TypySprawozdan::Opis(typ);
        opis.edytowalnyWZamknietejJednostce = p.edytowalnyWZamknietej;
        opis.bezPustegoRekordu = p.bezPustegoRekordu;
        TypySprawozdan::Zadeklaruj(opis);
        dialogs->clear();
        dialogs->answer(ui::Button::Yes);
        EXPECT_EQ(otworz(typ), p.zaczety);
        // Where the unit is closed and the type may not be begun there, the refusal is the first
        // message, in place of the question.
        EXPECT_EQ(komunikaty().value(0), p.zaczety ? pytanie : odmowa);
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE WERSJA >= 0")), p.zaczety ? 1 : 0);
        if (p.zaczety && p.rekordow >= 0) {
            db::DataSet *wiersze = KomponentSprawozdania(typ);
            ASSERT_TRUE(wiersze);
            EXPECT_EQ(wiersze->active() ? wiersze->recordCount() : 0, p.rekordow);
        }
        zamknij(typ);
    }
}

// The report is registered and waits to be begun, but is opened without the right to modify. No
// answer is queued, and the list must hold just the refusal: a question would offer something the
// user may not do.
TEST_F(Sesja, AUserWithoutTheRightToModifyIsToldThereIsNoReport)
{
    const int id = dodajWersje(QStringLiteral("ST"), -1);
    EXPECT_FALSE(otworz(QStringLiteral("ST"), 0, false));
    EXPECT_EQ(komunikaty(), QStringList{QStringLiteral("Brak sprawozdania za 4 kwartał 2019 roku.\r\nNie posiadasz "
                                                       "uprawnień do modyfikacji sprawozdań.\r\nNowe sprawozdanie nie "
                                                       "zostanie utworzone.")});
    EXPECT_EQ(wartosc(QStringLiteral("SELECT WERSJA FROM JBSPRAWOZD WHERE IDSPRAW=?"), {id}).toInt(), -1);
    zamknij(QStringLiteral("ST"));
}

// Three ways a report kept by plan stops before a version exists: no plan row at all, a subtype
// that is not in the plan, and a chooser closed without a choice. The first two are explained to
// the user, while the last is silent because the user ended it.
TEST_F(Sesja, APlanKeptReportNeedsItsPlanRow)
{
    // No plan at all: the plan message.
    EXPECT_FALSE(otworz(QStringLiteral("RB30")));
    ASSERT_EQ(komunikaty().size(), 1);
    EXPECT_TRUE(komunikaty().front().startsWith(QStringLiteral("Jeśli chcesz wypełnić formularz tego sprawozdania")));
    zamknij(QStringLiteral("RB30"));

    // A subtype not in the plan.
    dialogs->clear();
    dodajPlan(QStringLiteral("RB30"), QStringLiteral("S1"), {}, QStringLiteral("801"), QStringLiteral("80101"));
    EXPECT_FALSE(otworz(QStringLiteral("RB30"), 77));
    EXPECT_EQ(komunikaty(), QStringList{QStringLiteral("Nie znaleziono podtypu 77 w wykazie sprawozdań.")});
    zamknij(QStringLiteral("RB30"));

    // The chooser cancelled: stopped without a word.
    dialogs->clear();
    EXPECT_FALSE(otworz(QStringLiteral("RB30")));
    EXPECT_TRUE(komunikaty().isEmpty());
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE TYPSPR='RB30'")), 0);
    zamknij(QStringLiteral("RB30"));
}

TEST_F(Sesja, TheChosenPlanRowIsTheReportOpened)
{
    dodajPlan(QStringLiteral("RB30"), QStringLiteral("S1"), {}, QStringLiteral("801"), QStringLiteral("80101"));
    const int drugi =
        dodajPlan(QStringLiteral("RB30"), QStringLiteral("S2"), {}, QStringLiteral("801"), QStringLiteral("80104"));
    // The only version belongs to the second plan row. Had the choice been lost and the first row
    // taken, there would be no version to load.
    const int id = dodajWersje(QStringLiteral("RB30"), 0, {}, drugi);
    // Stands in for the user: it moves the plan query to its last row, S2, and accepts. The choice
    // is passed on by nothing but the row the cursor stands on.
    okno = [](QDialog &d) {
        dtmSprawJB()->rxqrJBSprawPlan->last();
        d.accept();
        return d.result();
    };
    ASSERT_TRUE(otworz(QStringLiteral("RB30"))) << komunikaty().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(pole("IDSPRAW").toInt(), id);
    EXPECT_EQ(pole("PODTYP").toInt(), drugi);
    zamknij(QStringLiteral("RB30"));
}

TEST_F(Sesja, ANewReportOffersThePlanOfTheEarlierPeriod)
{
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWPLAN (ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, VAL1, DZIAL, ROZDZIAL) "
                           "VALUES (?, ?, '19', '2', 0, 'RB34', 'A', '801', '80101')"),
            {kJst, kJb});
    const int stary = liczba(QStringLiteral("SELECT MAX(PODTYP) FROM JBSPRAWPLAN"));
    const int zrodlo = dodajWersje(QStringLiteral("RB34"), 0, QDate(2019, 7, 10), stary, 0, QStringLiteral("2"));
    wykonaj(QStringLiteral("INSERT INTO JBRB34 (IDSPRAW, DZIAL, ROZDZIAL, PAR, R1, R4) VALUES (?, '801', '80101', "
                           "'0830', 1500.5, 700)"),
            {zrodlo});
    // VAL1 is B here and A in the quarter 2 row, yet the earlier plan is offered: for RB34 the
    // same section and chapter, 801 and 80101, are enough.
    const int podtyp = dodajPlan(QStringLiteral("RB34"), QStringLiteral("B"), {}, QStringLiteral("801"),
                                 QStringLiteral("80101"));

    for (const ui::Button odpowiedz : {ui::Button::No, ui::Button::Yes}) {
        SCOPED_TRACE(odpowiedz == ui::Button::Yes ? "Tak" : "Nie");
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWAKT WHERE PODTYP=?"), {podtyp});
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWOZD WHERE PODTYP=?"), {podtyp});
        dialogs->clear();
        // Two answers are queued in the order of the questions: Yes begins the report, and the
        // second decides whether the quarter 2 plan is copied.
        dialogs->answer(ui::Button::Yes);
        dialogs->answer(odpowiedz);
        ASSERT_TRUE(otworz(QStringLiteral("RB34"), podtyp)) << komunikaty().join(QLatin1Char('|')).toStdString();
        ASSERT_GE(komunikaty().size(), 2);
        EXPECT_EQ(komunikaty().at(1), QStringLiteral("Czy chcesz przepisać plan ze sprawozdania za 2 kwartał ?"));
        const int nowy = pole("IDSPRAW").toInt();
        const int wiersze = liczba(QStringLiteral("SELECT COUNT(*) FROM JBRB34 WHERE IDSPRAW=?"), {nowy});
        if (odpowiedz == ui::Button::No) {
            EXPECT_EQ(wiersze, 0);
        } else {
            ASSERT_EQ(wiersze, 1);
            EXPECT_DOUBLE_EQ(wartosc(QStringLiteral("SELECT R1 FROM JBRB34 WHERE IDSPRAW=?"), {nowy}).toDouble(), 1500.5);
            EXPECT_DOUBLE_EQ(wartosc(QStringLiteral("SELECT R4 FROM JBRB34 WHERE IDSPRAW=?"), {nowy}).toDouble(), 0);
            // The copied row has to be in the memory table too, or the open session would show no
            // rows for a report that has one stored.
            EXPECT_EQ(modul()->Mem->recordCount(), 1);
        }
        zamknij(QStringLiteral("RB34"));
    }
}

TEST_F(Sesja, ABufferPreviewNeverBeginsAReportAndLeavesNoBufferModeBehind)
{
    // Held by another user, the module outlives the preview.
    ASSERT_TRUE(uslugi().daj<UslugiSesjiSprawozdan>().Rodziny[QStringLiteral("RbST")].Pobierz(QStringLiteral("ST")));
    // The preview ends in EAbort without a message, and the flag is still set on the module until
    // the session is closed.
    EXPECT_THROW(PrzygotujSprawozdanieZBufora(5, false, QStringLiteral("ST"), 0, 0), EAbort);
    EXPECT_TRUE(komunikaty().isEmpty());
    EXPECT_TRUE(modul()->TrybBufora);
    zamknij(QStringLiteral("ST"));

    // The module that was in buffer mode is used again here, because the extra hold kept it alive.
    // A flag left on it would turn an ordinary opening into a buffer one.
    dodajWersje(QStringLiteral("ST"), 0);
    ASSERT_TRUE(otworz(QStringLiteral("ST")));
    EXPECT_FALSE(modul()->TrybBufora);
    EXPECT_EQ(pole("WERSJA").toInt(), 0);
    zamknij(QStringLiteral("ST"));
}

TEST_F(Sesja, ASessionHoldsThePartsMadeForItAndGivesBackWhatItTookOnEveryPath)
{
    // Another user holds the family's module all along: every way out leaves
    // it with exactly that one user.
    auto &u = uslugi().daj<UslugiSesjiSprawozdan>();
    RodzinaSesji &rodzina = u.Rodziny[QStringLiteral("RbST")];
    const RodzinaSesji zwykla = rodzina;
    ASSERT_TRUE(rodzina.Pobierz(QStringLiteral("ST")));
    // The module held from outside. It has to be the same object after every case: a session that
    // released once too often would destroy it.
    TdtmSprawJB *innego = modul();
    int modulyDruku = 0;
    bool drukSieUdaje = true;
    // Counts live print modules: up when one is made, down in the deleter, so the number returns
    // to 0 once the sessions have given theirs back. With drukSieUdaje false the factory refuses
    // before it makes anything.
    u.UtworzModulDruku = [&](bool, int, ModulDrukuSesji &modul) {
        if (!drukSieUdaje)
            return false;
        ++modulyDruku;
        modul = ModulDrukuSesji(new TdtmDrukJB(baza()), [&](TdtmDrukJB *m) {
            delete m;
            --modulyDruku;
        });
        return true;
    };

    enum class Krok { Brak, Rodzina, Druk };
    // The family's module is taken before the print module, so a refusal of the first leaves
    // neither, and a refusal of the second leaves the family's module to be given back. Declining
    // to begin a report comes later still, with both already taken.
    const struct {
        const char *opis;
        bool jestWersja;
        bool edytowalne;
        Krok odmowa;             // the part that refuses
        bool otwarta;            // the opening succeeds
        bool zModulem, zDrukiem; // the parts taken before the end
    } przypadki[] = {
        {"opened on its last version", true, true, Krok::Brak, true, true, true},
        {"the family refuses its module", true, true, Krok::Rodzina, false, false, false},
        {"the print module refuses", true, true, Krok::Druk, false, true, false},
        {"the user does not begin the report", false, true, Krok::Brak, false, true, true},
        {"no report and no right to begin one", false, false, Krok::Brak, false, true, true},
    };
    for (const auto &c : przypadki) {
        SCOPED_TRACE(c.opis);
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWAKT"));
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWOZD"));
        dialogs->clear();
        // An answer is queued only where a question is due. Without the right to begin a report
        // nothing is asked, and the check of pending answers after the session would expose a
        // leftover.
        if (c.jestWersja)
            dodajWersje(QStringLiteral("ST"), 0);
        else if (c.edytowalne)
            dialogs->answer(ui::Button::No);
        rodzina = zwykla;
        if (c.odmowa == Krok::Rodzina)
            rodzina.Pobierz = [](const QString &) { return false; };
        drukSieUdaje = c.odmowa != Krok::Druk;
        {
            // The session lives in a block of its own, so it is first ended by Zakoncz and then
            // destroyed. The checks after the block cover both steps: the destructor must not give
            // anything back a second time.
            SesjaSprawozdania s(QStringLiteral("ST"), kontekst);
            EXPECT_EQ(SesjaSprawozdania::Biezaca(), &s);
            bool otwarta = true;
            try {
                Przygotuj(s, c.edytowalne, 0, 0);
            } catch (const EAbort &) {
                otwarta = false;
            }
            EXPECT_EQ(otwarta, c.otwarta);
            EXPECT_EQ(s.Modul(), c.zModulem ? innego : nullptr);
            // The input state is there even when the family refuses its module.
            ASSERT_TRUE(s.Wprowadzanie());
            EXPECT_EQ(dtmInpJB(), s.Wprowadzanie());
            EXPECT_EQ(modulyDruku, c.zDrukiem ? 1 : 0);
            // The verification module comes with the print module; when printing refuses there is
            // neither.
            if (c.zDrukiem) {
                ASSERT_TRUE(s.Weryfikacja());
                EXPECT_EQ(s.Weryfikacja(), bladDMJB::DataModule1JB());
            } else {
                EXPECT_FALSE(s.Weryfikacja());
            }
            if (c.otwarta) {
                EXPECT_FALSE(s.Wprowadzanie()->NoweSprawozdanie);
            }
            s.Zakoncz();
            EXPECT_TRUE(s.Zakonczona());
            EXPECT_EQ(SesjaSprawozdania::Biezaca(), nullptr);
            EXPECT_FALSE(s.Wprowadzanie());
            EXPECT_FALSE(s.Weryfikacja());
        }
        EXPECT_EQ(modulyDruku, 0);
        EXPECT_FALSE(bladDMJB::DataModule1JB());
        EXPECT_FALSE(dtmInpJB());
        EXPECT_EQ(modul(), innego) << "the other user's module stays";
        EXPECT_EQ(dialogs->pendingAnswers(), 0);
    }
    rodzina = zwykla;
    // The outside hold is now the last, so Zwolnij returns true and the module goes. Had a session
    // kept a hold, the module would still be there.
    ASSERT_TRUE(rodzina.Zwolnij());
    EXPECT_FALSE(modul()) << "the other user was the last one";
}

// Two sessions of one family: the module is shared and counted, the input state is not. gorna ends
// by leaving its block, which makes dolna current again with its own input state, and the module
// survives until dolna gives up the last hold.
TEST_F(Sesja, SessionsStandOneOnAnotherTheNewestCurrent)
{
    dodajWersje(QStringLiteral("ST"), 0);
    SesjaSprawozdania dolna(QStringLiteral("ST"), kontekst);
    Przygotuj(dolna, true, 0, 0);
    {
        SesjaSprawozdania gorna(QStringLiteral("ST"), kontekst);
        Przygotuj(gorna, true, 0, 0);
        EXPECT_EQ(SesjaSprawozdania::Biezaca(), &gorna);
        EXPECT_EQ(dtmInpJB(), gorna.Wprowadzanie());
        EXPECT_NE(gorna.Wprowadzanie(), dolna.Wprowadzanie()) << "each session its own input state";
        EXPECT_EQ(gorna.Modul(), dolna.Modul()) << "one counted module of the family";
    }
    EXPECT_EQ(SesjaSprawozdania::Biezaca(), &dolna);
    EXPECT_EQ(dtmInpJB(), dolna.Wprowadzanie());
    ASSERT_TRUE(modul());
    EXPECT_EQ(dtmSprawJB(), dolna.Modul());
    dolna.Zakoncz();
    EXPECT_FALSE(modul());
    EXPECT_FALSE(dtmInpJB());
}

TEST_F(Sesja, StackedSessionsOfTwoFamiliesVerifyAndPrintEachWithModulesOfTheirOwn)
{
    // The expenditure report's family holds a module of its own beside the
    // one of Rb-ST; each session makes its print module, counted while alive.
    auto &u = uslugi().daj<UslugiSesjiSprawozdan>();
    // The family's module and its count live in the test. QPointer turns null when the object is
    // deleted, which is how the release is seen later.
    QPointer<TdtmSprawJB> modulW;
    int licznikW = 0;
    u.Rodziny[QStringLiteral("DW")] = RodzinaSesji{
        .Pobierz =
            [&](const QString &) {
                return ModulSprawozdanSzczegoly::Acquire(modulW, licznikW, [&]() -> TdtmSprawJB * {
                    const QString tabela = TabeleSprawozdan::TabelaKodu(QStringLiteral("W"), true);
                    return new ModulTestowy(&kontekst, tabela, QStringLiteral("W"), false,
                                            {{QStringLiteral("MemW2"), TabeleSprawozdan::PolaPamieci(tabela), {}}});
                });
            },
        .Zwolnij = [&] { return ModulSprawozdanSzczegoly::Release(modulW, licznikW); },
        .UtworzPozycje = {}};
    // The print modules alive at the moment: entered when made, removed by the deleter, so the set
    // tells whose module is gone and not just how many.
    std::set<TdtmDrukJB *> wydruki;
    u.UtworzModulDruku = [&](bool, int, ModulDrukuSesji &m) {
        auto *d = new TdtmDrukJB(baza());
        wydruki.insert(d);
        m = ModulDrukuSesji(d, [&](TdtmDrukJB *x) {
            wydruki.erase(x);
            delete x;
        });
        return true;
    };
    // The Rb-ST report's rule finds an amount over 100.
    regula(QStringLiteral("ST"), QStringLiteral("ST_LIMIT"), QStringLiteral("B"));
    // The rule reads RJST of the report. 150 gives 150#100#<=, that is the left side, the right
    // side and the relation that fails, while 100 or less gives an empty string and no error.
    skryptRegul(QStringLiteral("function ST_LIMIT(a) { var r = ST.pole('RJST'); return r > 100 ? r + '#100#<=' : ''; }"));
    const int idST = dodajWersje(QStringLiteral("ST"), 0);
    dodajWersje(QStringLiteral("W"), 0);

    // Rb-ST is verified while the other session is gone: whichever of the two
    // ended first, the sessions may close in any order.
    for (const bool stNaDole : {true, false}) {
        SCOPED_TRACE(stNaDole ? "Rb-ST below, the upper session ends" : "Rb-ST above, the lower session ends");
        wykonaj(QStringLiteral("DELETE FROM JBBLEDY"));
        auto dolna = std::make_unique<SesjaSprawozdania>(stNaDole ? QStringLiteral("ST") : QStringLiteral("W"), kontekst);
        Przygotuj(*dolna, true, 0, 0);
        auto gorna = std::make_unique<SesjaSprawozdania>(stNaDole ? QStringLiteral("W") : QStringLiteral("ST"), kontekst);
        Przygotuj(*gorna, true, 0, 0);
        // st is the session that stays, druga the one that ends first. druga refers to the owning
        // pointer and not to the session, so resetting it below ends the session.
        SesjaSprawozdania &st = stNaDole ? *dolna : *gorna;
        std::unique_ptr<SesjaSprawozdania> &druga = stNaDole ? gorna : dolna;
        ASSERT_TRUE(st.Modul() && druga->Modul());
        ASSERT_NE(st.Modul(), druga->Modul()) << "two families, two modules";

        // Each its own verification and print module; the entry points give the current session's.
        TDataModule1JB *weryfikacjaST = st.Weryfikacja();
        ASSERT_TRUE(weryfikacjaST && druga->Weryfikacja());
        EXPECT_NE(weryfikacjaST, druga->Weryfikacja());
        EXPECT_EQ(bladDMJB::DataModule1JB(), gorna->Weryfikacja());
        ASSERT_TRUE(st.ModulDruku() && druga->ModulDruku());
        EXPECT_NE(st.ModulDruku(), druga->ModulDruku());
        EXPECT_EQ(dmDrukJB::DtmDrukJB(), gorna->ModulDruku());
        EXPECT_EQ(wydruki.size(), 2u);

        // The other session ends: its modules go, Rb-ST keeps its own.
        TdtmDrukJB *drukST = st.ModulDruku();
        // With stNaDole false this ends the session at the bottom of the stack while Rb-ST above
        // it is current, and Biezaca must not move. In the other pass the upper session goes and
        // Biezaca must step back to Rb-ST.
        druga.reset();
        EXPECT_EQ(SesjaSprawozdania::Biezaca(), &st);
        EXPECT_EQ(wydruki, std::set<TdtmDrukJB *>{drukST});
        EXPECT_EQ(st.ModulDruku(), drukST);
        EXPECT_EQ(dmDrukJB::DtmDrukJB(), drukST);
        EXPECT_EQ(st.Weryfikacja(), weryfikacjaST);
        EXPECT_EQ(bladDMJB::DataModule1JB(), weryfikacjaST);
        EXPECT_FALSE(modulW) << "the expenditure family's module is released";

        // ... and verifies its own report from its own table.
        ASSERT_EQ(dtmSprawJB(), st.Modul());
        ModulTestowy &m = *static_cast<ModulTestowy *>(st.Modul());
        m.Mem->edit();
        m.Mem->fieldByName(QStringLiteral("RJST")).setValue(150.0);
        m.Mem->post();
        // False because 150 is over the limit of 100. The single stored error must carry idST and
        // 150 as its left side, so the rule read the table of the surviving session.
        EXPECT_FALSE(WeryfikujSprawozdanie(false));
        EXPECT_EQ(bladDMJB::DataModule1JB(), weryfikacjaST) << "verified by the session's own module";
        const auto bledy = testing_support::wiersze(baza(), QStringLiteral("SELECT IDSPRAW, LEWA FROM JBBLEDY"));
        ASSERT_EQ(bledy.size(), 1);
        EXPECT_EQ(bledy[0][0].toInt(), idST);
        EXPECT_DOUBLE_EQ(bledy[0][1].toDouble(), 150.0);

        // Rb-ST ends: nothing of either session is left.
        (stNaDole ? dolna : gorna).reset();
        EXPECT_EQ(SesjaSprawozdania::Biezaca(), nullptr);
        EXPECT_TRUE(wydruki.empty());
        EXPECT_FALSE(bladDMJB::DataModule1JB());
        EXPECT_FALSE(dmDrukJB::DtmDrukJB());
        EXPECT_FALSE(modul());
    }
}

TEST_F(Sesja, TheErrorListJumpsToTheFormOpenInTheReportsSessionAndToNothingOnceItClosed)
{
    const int id = dodajWersje(QStringLiteral("W"), 0);
    // The error names paragraph 4217 in one piece, while the table below splits it into PAR 421
    // and PAR4 7. The two rows there differ only in PAR4, so a jump that compared PAR alone would
    // stop at row 1.
    wykonaj(QStringLiteral("INSERT INTO JBBLEDY (FORM, POLE, KOLEJN, IDSPRAW, POLEOPIS, DZIAL, ROZDZIAL, PAR) "
                           "VALUES ('W', 'R4', 1, ?, 'R4', '801', '80101', '4217')"),
            {id});
    SesjaSprawozdania sesja(QStringLiteral("W"), kontekst);
    Przygotuj(sesja, true, 0, 0);
    db::MemTable w;
    for (const char *pole : {"DZIAL", "ROZDZIAL", "PAR", "PAR4"})
        w.addField(QString::fromLatin1(pole), db::FieldType::String, 5);
    w.createTable();
    w.appendRecord({QStringLiteral("801"), QStringLiteral("80101"), QStringLiteral("421"), QStringLiteral("0")});
    w.appendRecord({QStringLiteral("801"), QStringLiteral("80101"), QStringLiteral("421"), QStringLiteral("7")});
    QStringList kolumny;
    // A bare QObject in place of a form: the registration follows its lifetime and needs nothing
    // else from it.
    auto forma = std::make_unique<QObject>();
    // The two ways the jump reaches a form: the rows it moves through and the column it selects.
    // Column names are collected so that the selection can be checked.
    auto skok = [&w, &kolumny] {
        return FormularzSkoku{.Wiersze = [&w] { return static_cast<db::DataSet *>(&w); },
                              .UstawKolumne = [&kolumny](const QString &pole) { kolumny << pole; }};
    };
    sesja.Zarejestruj(QStringLiteral("W"), *forma, skok());
    listaBledow = [](TFrmBledyJB &) { return int(TFrmBledyJB::Skok); };

    // The list of the open report, from its session: the jump reaches the form.
    w.first();
    InpBledyJB::PokazListeBledow(QStringLiteral("W"), 0, 0, false, &sesja);
    EXPECT_EQ(pokazaneListy, 1);
    EXPECT_EQ(w.recNo(), 2);
    EXPECT_EQ(kolumny, QStringList{QStringLiteral("R4")});
    EXPECT_FALSE(sesja.FormularzBledow(QStringLiteral("D")).Wiersze) << "no form of the type";

    // Unregistered, and registered again.
    sesja.Wyrejestruj(*forma);
    EXPECT_FALSE(InpBledyJB::SkoczDoPozycji(QStringLiteral("W"), &sesja));
    sesja.Zarejestruj(QStringLiteral("W"), *forma, skok());
    w.first();
    EXPECT_TRUE(InpBledyJB::SkoczDoPozycji(QStringLiteral("W"), &sesja));
    EXPECT_EQ(w.recNo(), 2);

    // The form closed: the list still shows, the jump finds nothing.
    forma.reset();
    kolumny.clear();
    w.first();
    InpBledyJB::PokazListeBledow(QStringLiteral("W"), 0, 0, false, &sesja);
    EXPECT_EQ(pokazaneListy, 2);
    // forma was destroyed without Wyrejestruj, so the session must drop the entry by itself;
    // otherwise the jump would use callbacks of a closed form. The cursor stays on row 1 and no
    // column is chosen.
    EXPECT_EQ(w.recNo(), 1);
    EXPECT_TRUE(kolumny.isEmpty());
    EXPECT_FALSE(sesja.FormularzBledow(QStringLiteral("W")).Wiersze);

    // A session that ended answers no form.
    auto druga = std::make_unique<QObject>();
    sesja.Zarejestruj(QStringLiteral("W"), *druga, skok());
    sesja.Zakoncz();
    EXPECT_FALSE(sesja.FormularzBledow(QStringLiteral("W")).Wiersze);
    druga.reset();
}

// A digit is a quarter and a letter a month counted from A as 1, so C is 3 and L is 12; the
// two-digit year gets 20 in front. Thus L with 18 gives 12 2018 roku, while 4 with 18 gives 4
// kwartał 2018 roku. An empty period gives an empty text although the year is known.
TEST_F(Sesja, ThePeriodInWords)
{
    const struct {
        const char *okres, *rok, *slownie;
    } przypadki[] = {{"L", "18", "12 2018 roku"},       {"4", "18", "4 kwartał 2018 roku"},
                     {"3", "19", "3 kwartał 2019 roku"}, {"C", "19", "3 2019 roku"},
                     {"A", "20", "1 2020 roku"},         {"", "19", ""}};
    for (const auto &p : przypadki)
        EXPECT_EQ(OkresSlownie(QString::fromUtf8(p.okres), QString::fromUtf8(p.rok)), QString::fromUtf8(p.slownie))
            << p.okres;
}

// What makes a plan row complete depends on the type: RB34 and RB30 are not editable with the
// chapter missing, while RB50 is editable with section and chapter both empty. Completeness is not
// enough on its own: the last case repeats the editable RB50 row with an approved version and is
// refused.
TEST_F(Sesja, AnOpenVersionIsEditableOnlyWithACompletePlanRow)
{
    const struct {
        const char *typ, *val1, *dzial, *rozdzial;
        bool zatwierdzona, edytowalna;
    } przypadki[] = {
        {"RB34", "A", "801", "", false, false}, {"RB34", "A", "801", "80101", false, true},
        {"RB50", "12", "", "", false, true},    {"RB30", "S1", "801", "", false, false},
        {"RB50", "12", "", "", true, false},
    };
    for (const auto &p : przypadki) {
        const QString typ = QString::fromLatin1(p.typ);
        SCOPED_TRACE(std::string(p.typ) + " " + p.dzial + " " + p.rozdzial);
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWPLAN"));
        const int podtyp = dodajPlan(typ, QString::fromLatin1(p.val1), {}, QString::fromLatin1(p.dzial),
                                     QString::fromLatin1(p.rozdzial));
        dodajWersje(typ, 0, p.zatwierdzona ? QDate(2020, 1, 10) : QDate(), podtyp);
        ASSERT_TRUE(otworz(typ, podtyp)) << komunikaty().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(CzyEdycjaMozliwa(), p.edytowalna);
        zamknij(typ);
    }
}

// The module carries five tables, and the type codes need not equal their names: ZN leads to
// MemZN2, PRBZ to MemPRBZE, and UN and UZ share MemUNZ. An unknown code such as XX gives a null
// pointer and not some default table.
TEST_F(Sesja, TheMainTableOfEveryTypeIsFoundByTheSameNames)
{
    QVector<RodzinaSprawozdan::Tabela> uklad;
    for (const char *nazwa : {"MemZN2", "MemUNZ", "MemPRBZE", "MemD2", "MemRB34"})
        uklad.append({QString::fromLatin1(nazwa), {}, {}});
    ModulTestowy m(&kontekst, QStringLiteral("JBD2"), QStringLiteral("Inna"), false, uklad);
    // Puts a module that lives on the stack behind the global entry point used by the two lookups.
    // It is taken away again at the end, before m is destroyed, so that no dangling pointer stays.
    UstawDtmSprawJB(&m);
    auto tabela = [&m](const char *nazwa) { return m.Pamiec(QString::fromLatin1(nazwa)); };
    const struct {
        const char *typ;
        db::MemTable *tabela;
    } przypadki[] = {{"ZN", tabela("MemZN2")},   {"UN", tabela("MemUNZ")}, {"UZ", nullptr},
                     {"PRBZ", tabela("MemPRBZE")}, {"D", tabela("MemD2")},  {"RB34", tabela("MemRB34")}};
    for (const auto &p : przypadki) {
        ASSERT_TRUE(!p.tabela || p.tabela->parent() == &m) << p.typ;
        db::MemTable *oczekiwana = p.tabela ? p.tabela : m.Pamiec(QStringLiteral("MemUNZ"));
        EXPECT_EQ(TabelaSprawozdania(QString::fromLatin1(p.typ)), oczekiwana) << p.typ;
        EXPECT_EQ(KomponentSprawozdania(QString::fromLatin1(p.typ)), oczekiwana) << p.typ;
    }
    EXPECT_EQ(TabelaSprawozdania(QStringLiteral("XX")), nullptr);
    UstawDtmSprawJB(nullptr);
}

} // namespace
