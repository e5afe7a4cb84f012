/*
 * Gives a shell test a filled database, declared report types and, when asked for, the main
 * window. SetUp() clears the state shared by the test program, declares the types and builds the
 * database; the test then inserts its rows and opens the session. The accessors and the SQL
 * helpers for the session go through dtmMainJB(), so they need that session to be open, while the
 * insert helpers run before it. The window is created on first use and taken down before the base
 * fixture ends.
 */
#pragma once
// A session on the storage under test with one installation's data: the JST
// 7 (a commune), the periods 2019 Q1 (with its February), 2019 Q4 and 2018
// Q4, three budget units and a unit group, the current reports of the first
// unit in 2019 Q4 with their headers and plan rows, and users besides the
// initial administrator ("ADMIN", no password, every right).
#include "core/start/SesjaFixture.h"

#include "core/HasloUzytkownika.h"
#include "shell/ListaJednostek.h"
#include "shell/MainForm.h"
#include "shell/OknoTypow.h"
#include "core/ui/PokazModalnie.h"
#include "core/RejestrOtwieraczy.h"
#include "core/UprawnieniaOkna.h"
#include "core/Users.h"
#include "core/ui/uPomoc.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/base/Errors.h"

#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <memory>

// A test either calls sesjaZDanymi() for the whole set of data or combines single insert helpers
// with otworzSesje(), as the benchmark of the unit list does with its own units.
class OknoFixture : public SesjaFixture {
protected:
    // Clearing comes before declaring, since an earlier test of the same program may have left a
    // user, openers or period types behind.
    void SetUp() override
    {
        SesjaFixture::SetUp();
        wyczysc();
        zadeklarujTypy();
        zbudujBaze();
    }

    // The window goes first, while the session it shows still exists. Left to the destructor of
    // the member, it would be destroyed only after the base TearDown() had run.
    void TearDown() override
    {
        okno.reset();
        wyczysc();
        SesjaFixture::TearDown();
    }

    // The report types of the launchers with the openers their families
    // declare (the receivables and liabilities once per form) and the main
    // window's members.
    static void zadeklarujTypy()
    {
        // The older forms of Z and N end on the day before the newer ones begin, so the two
        // entries of a type neither overlap nor leave a day uncovered. An empty date marks an end
        // without a limit.
        const QDate od2008 = TypySprawozdan::PoczatekFormularzy2008, do2007 = od2008.addDays(-1);
        // A code may appear twice with different openers, as Z and N do, and two codes may share
        // one opener, as BILJ and BILL do. The date range is what separates entries of the same
        // code.
        const struct {
            const char *kod, *otwieracz;
            QDate od, do_;
        } typy[] = {
            {"D", "InpD2JB.OtworzSprawozdanie", {}, {}},       {"W", "InpW2JB.OtworzSprawozdanie", {}, {}},
            {"Z", "InpZ2JB.OtworzSprawozdanie", {}, do2007},   {"Z", "InpZ21JB.OtworzSprawozdanie", od2008, {}},
            {"N", "InpN2JB.OtworzSprawozdanie", {}, do2007},   {"N", "InpN21JB.OtworzSprawozdanie", od2008, {}},
            {"P", "InpP2JB.OtworzSprawozdanie", {}, {}},       {"U", "InpU2JB.OtworzSprawozdanie", {}, {}},
            {"WS", "InpWS.OtworzSprawozdanie", {}, {}},        {"ST", "InpRbSTJB.OtworzSprawozdanie", {}, {}},
            {"UN", "UN.OtworzSprawozdanie", {}, {}},           {"UZ", "UZ.OtworzSprawozdanie", {}, {}},
            {"NWS", "InpNWSJB.OtworzSprawozdanie", {}, {}},    {"ZN", "InpZN2JB.OtworzSprawozdanie", {}, {}},
            {"PRBZ", "InpPRBZJB.OtworzSprawozdanie", {}, {}},  {"PRBN", "InpPRBNJB.OtworzSprawozdanie", {}, {}},
            {"RB30", "InpRB30JB.OtworzSprawozdanie", {}, {}},  {"RB31", "InpRB31JB.OtworzSprawozdanie", {}, {}},
            {"RB32", "InpRB32JB.OtworzSprawozdanie", {}, {}},  {"RB33", "InpRB33JB.OtworzSprawozdanie", {}, {}},
            {"RB34", "InpRB34JB.OtworzSprawozdanie", {}, {}},  {"RB50", "InpRB50JB.OtworzSprawozdanie", {}, {}},
            {"RBZZ", "InpRBZZJB.OtworzSprawozdanie", {}, {}},  {"BILJ", "InpBilJJB.OtworzSprawozdanie", {}, {}},
            {"BILL", "InpBilJJB.OtworzSprawozdanie", {}, {}},  {"ZS", "InpZSJB.OtworzSprawozdanie", {}, {}},
            {"FJ", "InpFJJB.OtworzSprawozdanie", {}, {}},
        };
        for (const auto &t : typy) {
            OpisTypuSprawozdania o{.kod = QString::fromLatin1(t.kod), .od = t.od, .do_ = t.do_,
                                   .otwieracz = QString::fromLatin1(t.otwieracz)};
            // The window's part of the description is filled in before the declaration, so that
            // the declared type already carries it.
            UzupelnijOknoTypu(o);
            TypySprawozdan::Zadeklaruj(o);
        }
    }

    // Resets what lives outside the fixture object and would otherwise pass from one test to the
    // next. The period types matter most for the data: they are kept after the first read, so a
    // new database would be answered with the types of the former one. Called on both sides of a
    // test, so it has to work when there is nothing to clear.
    static void wyczysc()
    {
        UstawPokazywanieModalne(nullptr);
        RejestrOtwieraczy::WyczyscWszystkie();
        Users::WyczyscUzytkownika();
        UprawnieniaOkna::ZapomnijTypyOkresu();
        uPomoc::ZamknijPomoc();
    }

    // ---- data -----------------------------------------------------------------------------------
    void wstawJst(const char *rok, const char *okres)
    {
        // The identifier 7 and the kind 'G' are fixed, and the other helpers write the same 7 into
        // their rows. Each period needs a row of its own, so the helper is called once per year
        // and period.
        sql("INSERT INTO JSTOBS (ROK, OKRES, OKRES2, ID_JST, NAZWA, TYPJST, GT, WOJEWODZTWO, POWIAT, GMINA) "
            "VALUES (?, ?, 0, 7, 'Gmina Testowa', 'G', '1', 'dolnośląskie', 'bolesławiecki', 'Bolesławiec')",
            {QString::fromLatin1(rok), QString::fromLatin1(okres)});
    }
    void wstawJednostke(const char *rok, const char *okres, int id, const QString &nazwa, const QString &skrot, const char *typ,
                        const char *regon = "123456789")
    {
        // REGON_2 is the same for every unit, so units differ in the first nine digits only. Codes
        // are taken as Latin-1, while the names come as QString because they hold Polish letters.
        sql("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, REGON, REGON_2, NAZWA, NAZWA_S, TYP_JB) "
            "VALUES (?, ?, 0, 7, ?, ?, '00012', ?, ?, ?)",
            {QString::fromLatin1(rok), QString::fromLatin1(okres), id, QString::fromLatin1(regon), nazwa, skrot,
             QString::fromLatin1(typ)});
    }
    // Adds one version of a unit's details. The start date follows the version number, so version
    // 1 begins on 1 January 2001, and the end date is the same for each version. The periods
    // therefore overlap, and HISTORIA tells which version is the latest.
    void wstawWersjeJednostki(int id, int historia, const QString &nazwa, const char *edycja, const char *typ = "J")
    {
        sql("INSERT INTO JBDOP (ID_JB, ID_JST, HISTORIA, URZAD, EDYCJA, TYP_JB, DPOCZ, DKON) VALUES (?, 7, ?, ?, ?, ?, ?, ?)",
            {id, historia, nazwa, QString::fromLatin1(edycja), QString::fromLatin1(typ), QDate(2000 + historia, 1, 1),
             QDate(2099, 12, 31)});
    }
    // A current report of unit 1 in 2019 Q4 and its header (none when wersja is null).
    void wstawSprawozdanie(int idSpraw, const char *typ, int podtyp, std::optional<int> wersja, const QDate &zamkniete = {},
                           const QDateTime &wyslane = {}, const QString &uwagi = {}, const char *doPopr = "N",
                           const char *przekaz = "1")
    {
        // A report without a header still gets its registry row, with -1 as the version. Passing
        // -1 itself is a different case: it writes the header too, as report 107 does.
        sql("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, DAT_SKW, PRZEKAZ, CZAST) "
            "VALUES (1, 7, '19', '4', 0, ?, ?, ?, ?, ?, ?, 0)",
            {QString::fromLatin1(typ), podtyp, wersja.value_or(-1), idSpraw, QDateTime(QDate(2020, 1, 15), QTime(0, 0)),
             QString::fromLatin1(przekaz)});
        if (!wersja)
            return;
        // A report that is not closed gets the date 30 December 1899 and not a null, while a
        // missing sending date is bound as a null of the date-time type. The counts are remainders
        // of the report number, so 104 gives 104 % 7 = 6, 104 % 5 = 4 and 104 % 3 = 2, and a test
        // can work out what to expect.
        sql("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, DATAZAK, DATAWYSLANIA, "
            "COUNTB, COUNTO, COUNTI, UWAGI, DOPOPR, CZAST) VALUES (?, 1, 7, '19', '4', 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)",
            {idSpraw, QString::fromLatin1(typ), podtyp, *wersja, zamkniete.isValid() ? QVariant(zamkniete) : QVariant(QDate(1899, 12, 30)),
             wyslane.isValid() ? QVariant(wyslane) : QVariant(QMetaType(QMetaType::QDateTime)), idSpraw % 7, idSpraw % 5,
             idSpraw % 3, uwagi, QString::fromLatin1(doPopr)});
    }
    // PTYPE is 0 for an empty password and 1 otherwise. PAS holds the hash, also for an empty
    // password, unless the caller asks for the text itself, which stands for an old record. The
    // login is written to both USER_ and LOGIN.
    void wstawUzytkownika(const char *id, const char *login, const QString &haslo = {}, bool hasloJakoTekst = false)
    {
        sql("INSERT INTO USER_ (USERID, USER_, RIGHTS, OPERATOR, PTYPE, PAS, LOGIN) VALUES (?, ?, 'U', 'ADM', ?, ?, ?)",
            {QString::fromLatin1(id), QString::fromLatin1(login), haslo.isEmpty() ? 0 : 1,
             hasloJakoTekst ? haslo : skrotHasla(haslo), QString::fromLatin1(login)});
    }
    // A password's hash, made once per test program: a new hash takes what a
    // login waits for.
    static QString skrotHasla(const QString &haslo)
    {
        // Shared by the tests of the program, so a given password keeps the same hash from one
        // test to the next. The entry depends on nothing in the database and wyczysc() leaves it
        // alone.
        static QHash<QString, QString> skroty;
        auto it = skroty.constFind(haslo);
        if (it == skroty.cend())
            it = skroty.insert(haslo, HasloUzytkownika::Skrot(haslo));
        return *it;
    }
    void wstawPrawo(const char *id, const char *grupa, const char *opcja, const char *wartosc)
    {
        sql("INSERT INTO RIGHTS (USERID, GRUPA, OPCJA, VAL1, OPERATOR) VALUES (?, ?, ?, ?, 'ADM')",
            {QString::fromLatin1(id), QString::fromUtf8(grupa), QString::fromUtf8(opcja), QString::fromUtf8(wartosc)});
    }
    // The pattern's rights for a user, with some of them changed.
    void prawaJakWzor(const char *id, std::initializer_list<std::pair<const char *, const char *>> zmiany = {})
    {
        // Firebird cannot tell the type of a bare parameter in a select list, hence the casts.
        // They also set the limit for a user's code: four characters, as in "NOWA".
        sql("INSERT INTO RIGHTS (USERID, GRUPA, OPCJA, VAL1, OPERATOR) SELECT CAST(? AS VARCHAR(4)), MODUL, OPCJA, VAL1, "
            "CAST('ADM' AS VARCHAR(4)) FROM RIGHPAT",
            {QString::fromLatin1(id)});
        // The changes reach the group 'Uprawnienia' only, and an UPDATE adds no row. An option
        // that the pattern lacks is therefore skipped without a failure.
        for (const auto &[opcja, wartosc] : zmiany)
            sql("UPDATE RIGHTS SET VAL1 = ? WHERE USERID = ? AND GRUPA = 'Uprawnienia' AND OPCJA = ?",
                {QString::fromUtf8(wartosc), QString::fromLatin1(id), QString::fromUtf8(opcja)});
    }

    // Tests count on exact numbers, orders and texts from these rows, so a change here has to be
    // checked against their expectations. The rows go in before the session is opened.
    void wstawDane()
    {
        wstawParams();
        wstawOkresD("18", "4", 0, "B", QDate(2018, 10, 1), QDate(2018, 12, 31));
        // The February row shares year and quarter with the row below and differs by OKRES2, here
        // -100 against 0 for the quarter itself.
        wstawOkresD("19", "1", -100, "B", QDate(2019, 2, 1), QDate(2019, 2, 28));
        wstawOkresD("19", "1", 0, "B", QDate(2019, 1, 1), QDate(2019, 3, 31));
        wstawOkresD("19", "4", 0, "B", QDate(2019, 10, 1), QDate(2019, 12, 31));
        for (const auto &[rok, okres] : {std::pair{"18", "4"}, {"19", "1"}, {"19", "B"}, {"19", "4"}})
            wstawJst(rok, okres);
        // The periods hold different units on purpose of comparison: four in 2019 Q4, units 1 and
        // 2 under "B", and unit 2 alone in 2018. A list that ignored the period would show.
        wstawJednostke("19", "4", 1, QStringLiteral("Szkoła Podstawowa nr 1"), QStringLiteral("SP1"), "J", "111111111");
        wstawJednostke("19", "4", 2, QStringLiteral("Zespół Szkół 'Orły'"), QStringLiteral("ZS"), "J", "222222222");
        wstawJednostke("19", "4", 3, QStringLiteral("Biblioteka Publiczna"), QStringLiteral("BIB"), "B", "333333333");
        wstawJednostke("19", "4", 90001, QStringLiteral("Grupa oświaty"), QStringLiteral("GRO"), "G", "900000001");
        wstawJednostke("19", "B", 1, QStringLiteral("Szkoła Podstawowa nr 1"), QStringLiteral("SP1"), "J", "111111111");
        wstawJednostke("19", "B", 2, QStringLiteral("Zespół Szkół 'Orły'"), QStringLiteral("ZS"), "J", "222222222");
        wstawJednostke("18", "4", 2, QStringLiteral("Zespół Szkół 'Orły'"), QStringLiteral("ZS"), "J", "222222222");
        wstawWersjeJednostki(1, 0, QStringLiteral("Szkoła Podstawowa nr 1"), "T");
        // Unit 2 has two versions, an older one with 'T' and a newer one with 'N' and the full
        // name, so a reader that takes the wrong version gives a different answer on editing.
        wstawWersjeJednostki(2, 0, QStringLiteral("Zespół Szkół"), "T");
        wstawWersjeJednostki(2, 1, QStringLiteral("Zespół Szkół 'Orły'"), "N");
        wstawWersjeJednostki(3, 0, QStringLiteral("Biblioteka Publiczna"), "T", "B");
        wstawWersjeJednostki(90001, 0, QStringLiteral("Grupa oświaty"), "T", "G");

        // An open first version whose remark is nothing but spaces, for the column that marks a
        // remark.
        wstawSprawozdanie(101, "D", 0, 0, {}, {}, QStringLiteral("  "));
        // The report with the most filled in: second correction, closed, sent, with a remark and
        // marked for correction. Most of the computed columns are checked on it.
        wstawSprawozdanie(102, "W", 0, 2, QDate(2020, 1, 10), QDateTime(QDate(2020, 1, 11), QTime(10, 30)),
                          QStringLiteral("Do sprawdzenia"), "T");
        wstawSprawozdanie(103, "RB34", 5, 0);
        // Closed but with PRZEKAZ '0', so its sending state reads as not applicable instead of not
        // sent.
        wstawSprawozdanie(104, "BILJ", 0, 0, QDate(2020, 2, 1), {}, {}, "N", "0");
        wstawSprawozdanie(105, "ZS", 0, 1);
        wstawSprawozdanie(106, "PRBN", 6, 0);
        wstawSprawozdanie(107, "N", 0, -1);
        wstawSprawozdanie(108, "RB31", 7, 0);
        wstawSprawozdanie(109, "Z", 0, std::nullopt);   // a registry row without its header
        wstawSprawozdanie(110, "BILL", 0, 0);
        // PODTYP ties a plan row to its report: 5 belongs to report 103, 6 to 106 and 7 to 108.
        // Reports with PODTYP 0 have no plan row.
        for (const auto &[podtyp, typ, dzial, rozdzial, val1, val2] :
             {std::tuple{5, "RB34", "801", "80101", "S1", "85"}, {6, "PRBN", "", "", "3", ""}, {7, "RB31", "900", "90001", "G", "x"}})
            sql("INSERT INTO JBSPRAWPLAN (PODTYP, ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, DZIAL, ROZDZIAL, VAL1, VAL2) "
                "VALUES (?, 7, 1, '19', '4', 0, ?, ?, ?, ?, ?)",
                {podtyp, QString::fromLatin1(typ), QString::fromLatin1(dzial), QString::fromLatin1(rozdzial),
                 QString::fromLatin1(val1), QString::fromLatin1(val2)});

        // NOWAK: a password; kowal: an old plain-text password, only unit 2,
        // only revenue reports; jan: lower-case login, no password, no rights.
        wstawUzytkownika("NOWA", "NOWAK", QStringLiteral("haslo"));
        prawaJakWzor("NOWA");
        wstawUzytkownika("kowa", "kowal", QStringLiteral("stare"), true);
        // The pattern is copied first and then narrowed. The two changes take away the rights to
        // all units and all reports, the UPDATE after them refuses the report options other than
        // 'D', and the RIGHTJB row names the one unit that is left.
        prawaJakWzor("kowa", {{"Wszystkie JB", "Nie"}, {"Wszystkie sprawozdania", "Nie"}});
        sql("UPDATE RIGHTS SET VAL1 = 'Nie' WHERE USERID = 'kowa' AND GRUPA = 'Sprawozdania' AND OPCJA <> 'D'");
        sql("INSERT INTO RIGHTJB (USERID, ID_JB) VALUES ('kowa', 2)");
        wstawUzytkownika("jan", "jan");
    }

    // The data has to be in place before the session opens on it. The function returns a value, so
    // it can only note a failure with EXPECT and hand back the null; a caller that goes on to use
    // the session checks the result itself.
    TdtmMainJB *sesjaZDanymi()
    {
        wstawDane();
        TdtmMainJB *s = otworzSesje();
        EXPECT_NE(s, nullptr);
        return s;
    }

    // ---- the window --------------------------------------------------------------------------------
    TMainForm &oknoGlowne()
    {
        // Built on the first call, so tests that work on the data alone do not pay for a window.
        // PrzygotujPoStarcie() runs once, right after the construction, and later calls return the
        // same window.
        if (!okno) {
            okno = std::make_unique<TMainForm>();
            okno->PrzygotujPoStarcie();
        }
        return *okno;
    }
    // Logs in from the header as a user would; true when logged in.
    bool zaloguj(const QString &login)
    {
        // A real click checks the button before its handler runs, so the helper sets the state
        // first and then calls the handler. Whether the login was accepted is read from the state
        // the handler leaves.
        TMainForm &o = oknoGlowne();
        o.ActiveUser->setText(login);
        o.SetUser->setChecked(true);
        o.SetUserClick();
        return o.SetUser->isChecked();
    }
    QPushButton *przycisk(const char *nazwa) { return oknoGlowne().przycisk(QLatin1String(nazwa)); }

    // The dataset is looked up anew at each call and dereferenced without a check, so a call
    // before the session is open has nothing to point to. The same holds for the two accessors
    // below.
    db::Query &lista() { return *dmMainJB::dtmMainJB()->rxqrJBObs; }
    db::Table &biezace() { return *dmMainJB::dtmMainJB()->tblJBSprawAkt; }
    db::MemTable &sesjaRekord() { return *dmMainJB::dtmMainJB()->MemMain; }
    // Values of one field over the rows a dataset shows.
    static QStringList kolumna(const db::DataSet &ds, const char *pole)
    {
        // Rows are read by number and the cursor stays where it is. That matters for the unit
        // list, where moving the cursor can change the session unit and with it the current
        // reports. A null value comes out as an empty text.
        QStringList l;
        const int i = ds.fieldByName(QLatin1String(pole)).index();
        for (int r = 0; r < ds.recordCount(); ++r)
            l << ds.rowValue(r, i).toString();
        return l;
    }
    // SQL on the session's own connection (after the session is open).
    void sqlSesji(const QString &polecenie, const QVariantList &parametry = {})
    {
        // Datasets that are already open keep their rows, so a test refreshes or rebuilds them
        // before it looks for the change.
        dmMainJB::dtmMainJB()->DB_JB->execute(polecenie, parametry);
    }
    QList<QVariantList> wierszeSesji(const QString &zapytanie, const QVariantList &parametry = {})
    {
        return testing_support::wiersze(*dmMainJB::dtmMainJB()->DB_JB, zapytanie, parametry);
    }

    // Null until oknoGlowne() is first called, and emptied in TearDown().
    std::unique_ptr<TMainForm> okno;
};
