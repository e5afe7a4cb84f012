/*
 * Prepares a database with empty dictionaries, offers helpers that each insert one row, and builds
 * a summaries module over the result. A test fills the tables, with typoweDane or row by row,
 * calls modul and runs an output on the reference it gets. The module reaches back through two
 * callbacks: it asks whether groups count, and it hands over the text meant for the clipboard,
 * which lands in a field instead. Both callbacks capture the fixture, so the module is dropped
 * first in TearDown.
 */
#pragma once
// A database of the program's layout on the storage under test with the
// revenue and expenditure reports of a few units in 2019 Q1 (JST 7), the
// dictionaries of their działy, rozdziały and units, and a summaries module
// over it.
#include "core/start/SesjaFixture.h"
#include "summaries/paragrafy-jednostek/TarvikDM.h"

#include <QDate>
#include <memory>

class ParagrafyFixture : public SesjaFixture {
protected:
    void SetUp() override
    {
        SesjaFixture::SetUp();
        zbudujBaze();
        if (HasFatalFailure())
            return;
        // The dictionaries of the tests' own codes only.
        sql("DELETE FROM S_DZIAL");
        sql("DELETE FROM S_ROZDZ");
        sql("DELETE FROM JBDOP");
    }
    void TearDown() override
    {
        dane.reset();
        SesjaFixture::TearDown();
    }

    // The arguments change just the year and quarter codes; the dates stay 1 January to 31 March
    // 2019 and the JST stays 7.
    static paragrafy::OkresZestawienia okres(const char *rok = "19", const char *kod = "1")
    {
        return {QString::fromLatin1(rok), QString::fromLatin1(kod), QDate(2019, 1, 1), QDate(2019, 3, 31), 7};
    }

    // Replaces the previous module, so a reference from an earlier call is no longer valid. The
    // order `rodzaj` is 0 for unit, dział, rozdział, 1 for dział, rozdział, unit and 2 for dział,
    // rozdział. The copied text and its counter are not reset here.
    TTarvikDane &modul(const char *zrodlo = "D", int rodzaj = 2, bool zGrupami = false)
    {
        dane = std::make_unique<TTarvikDane>(baza(), okres());
        dane->Zrodlo = QString::fromLatin1(zrodlo);
        dane->RodzajGrupowania = rodzaj;
        // Reads the field at the time of the call, so setting `grupy` on the next line is early
        // enough.
        dane->CzyZGrupami = [this] { return grupy; };
        grupy = zGrupami;
        dane->Schowek = [this](const QString &t) { schowek = t; ++wstawienia; };
        return *dane;
    }

    // `hist` tells versions of one code apart. A date left out is stored as NULL, which leaves
    // that end of the validity open.
    void dzial(const char *kod, const char *nazwa, int hist = 0, QDate od = {}, QDate doDnia = {})
    {
        sql("INSERT INTO S_DZIAL (DZIAL, HISTORIA, NAZWA, DPOCZ, DKON) VALUES (?, ?, ?, ?, ?)",
            {QString::fromLatin1(kod), hist, QString::fromUtf8(nazwa), data(od), data(doDnia)});
    }
    void rozdzial(const char *dz, const char *kod, const char *nazwa, int hist = 0, QDate od = {}, QDate doDnia = {})
    {
        sql("INSERT INTO S_ROZDZ (DZIAL, ROZDZIAL, HIST, NAZWA, DPOCZ, DKON) VALUES (?, ?, ?, ?, ?, ?)",
            {QString::fromLatin1(dz), QString::fromLatin1(kod), hist, QString::fromUtf8(nazwa), data(od), data(doDnia)});
    }
    void jednostka(int id, const char *nazwa, const char *typ = "J", int jst = 7, int hist = 0, QDate od = {}, QDate doDnia = {})
    {
        sql("INSERT INTO JBDOP (ID_JB, ID_JST, HISTORIA, URZAD, TYP_JB, DPOCZ, DKON) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {id, jst, hist, QString::fromUtf8(nazwa), QString::fromLatin1(typ), data(od), data(doDnia)});
    }
    // A report of the unit; listed in JBSPRAWAKT when it is the current version.
    void raport(int idSpraw, int idJb, const char *typ = "D", bool aktualny = true, int czast = 0, const char *kwartal = "1")
    {
        // With `aktualny` false nothing is inserted, so rows written for that report number have
        // no entry in JBSPRAWAKT.
        if (aktualny)
            sql("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
                "VALUES (?, 7, '19', ?, 0, ?, ?, 0, ?, ?)",
                {idJb, QString::fromLatin1(kwartal), QString::fromLatin1(typ), idSpraw, idSpraw, czast});
    }
    // R1 is the plan and R4 the execution. The first letter of `typ` picks the table: D gives
    // JBD2, anything else JBW2.
    void wiersz(int idSpraw, int idJb, const char *dz, const char *rozdz, const char *par, const char *par4, QVariant r1,
                QVariant r4, const char *typ = "D", const char *status = "0", const char *kwartal = "1")
    {
        // A table name cannot be a bound parameter, so it is put into the text from two fixed
        // choices.
        sql(QStringLiteral("INSERT INTO JB%1 (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, R1, R4) "
                           "VALUES (?, ?, 7, '19', ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(QLatin1String(*typ == 'D' ? "D2" : "W2")),
            {idSpraw, idJb, QString::fromLatin1(kwartal), QString::fromLatin1(dz), QString::fromLatin1(rozdz),
             QString::fromLatin1(status), QString::fromLatin1(par), QString::fromLatin1(par4), r1, r4});
    }
    // A null that still carries its type, so the column is bound as an empty date; brak does the
    // same for an amount.
    static QVariant data(const QDate &d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate)); }
    static QVariant brak() { return QVariant(QMetaType(QMetaType::Double)); }

    // The usual picture: two units of dział 801 in two rozdziały, a group, a dział 900.
    void typoweDane()
    {
        dzial("801", "Oświata i wychowanie");
        dzial("900", "Gospodarka komunalna");
        rozdzial("801", "80101", "Szkoły podstawowe");
        rozdzial("801", "80104", "Przedszkola");
        rozdzial("900", "90001", "Gospodarka ściekowa");
        jednostka(1, "Szkoła Podstawowa nr 1");
        jednostka(2, "Przedszkole nr 2");
        jednostka(90001, "Grupa oświatowa", "G");
        raport(11, 1);
        raport(12, 2);
        raport(13, 90001);
        // Without groups, dział 801 has 200 + 100 = 300 planned and 150 + 100 = 250 executed in §
        // 083, a ratio of 0,8333. The group's 1000 is large enough to show at once if it slips
        // into a sum.
        wiersz(11, 1, "801", "80101", "083", "0", 200.0, 150.0);
        wiersz(11, 1, "801", "80101", "097", "0", 3.0, 1.0);
        wiersz(12, 2, "801", "80104", "083", "0", 100.0, 100.0);
        wiersz(12, 2, "900", "90001", "069", "0", 50.0, 25.5);
        wiersz(13, 90001, "801", "80101", "083", "0", 1000.0, 1000.0);
    }

    std::unique_ptr<TTarvikDane> dane;
    bool grupy = false;
    QString schowek;
    // Counts the hand-overs, so a test can tell "nothing copied" from "empty text copied".
    int wstawienia = 0;
};
