/*
 * Lets a test fill the session's database with units, periods and reports and count what the units
 * module makes of them. A test calls modul() first: it opens the session, stores it in `sesja` and
 * creates the module. The helpers below it reach the database through b(), which needs that
 * session. The id limits of the module are static, so they are saved before each test and put back
 * after it.
 */
#pragma once
// An installation with its session open and helpers that put units, groups,
// periods and reports into the session's database and count rows there.
#include "AdminFixture.h"

#include "admin/dmZarzadzJB.h"
#include "reports/framework/TypyTestowe.h"
#include "core/dmMainJB.h"
#include "platform/db/Statement.h"
#include "support/TestDb.h"

class JednostkiFixture : public AdminFixture {
protected:
    void SetUp() override
    {
        AdminFixture::SetUp();
        ZadeklarujTypyTestowe();
        // A test may change these limits; without the copies the change would reach the tests that
        // run later in the same process.
        najnizszy = TdtmZarzadzJB::NajnizszyId;
        najwyzszy = TdtmZarzadzJB::NajwyzszyId;
    }
    void TearDown() override
    {
        // Repeats until no module is left, so a test that created it more than once is cleared up
        // too.
        while (dmZarzadzJB::dtmZarzadzJB())
            dmZarzadzJB::FreeDmZarzadzJB();
        TdtmZarzadzJB::NajnizszyId = najnizszy;
        TdtmZarzadzJB::NajwyzszyId = najwyzszy;
        AdminFixture::TearDown();
    }

    // The installation with the session open and the units module in use.
    TdtmZarzadzJB *modul(const std::function<void()> &przedSesja = {})
    {
        // `przedSesja` runs after the database is built and before the session opens, for rows the
        // session has to find on opening.
        sesja = instalacja(przedSesja);
        if (!sesja)
            return nullptr;
        EXPECT_TRUE(dmZarzadzJB::CreateDmZarzadzJB());
        return dmZarzadzJB::dtmZarzadzJB();
    }

    // Dereferences `sesja` without a check, so it is valid only after modul() has returned a
    // module.
    db::Database &b() { return *sesja->DB_JB; }
    int ile(const QString &tabela, const QString &warunek = {}, const QVariantList &p = {})
    {
        return testing_support::liczba(b(), QStringLiteral("SELECT COUNT(*) FROM ") + tabela
                                                + (warunek.isEmpty() ? QString() : QStringLiteral(" WHERE ") + warunek),
                                       p);
    }
    QVariant jedna(const QString &sql, const QVariantList &p = {}) { return testing_support::wartosc(b(), sql, p); }
    void wykonaj(const QString &sql, const QVariantList &p = {}) { testing_support::wykonaj(b(), sql, p); }

    // A unit version; an empty `edycja` leaves the row unfinished.
    void jednostka(int id, int historia, const QDate &od, const QDate &doDnia, const char *typ = "J", const char *edycja = "T",
                   const QString &regon = {}, const QString &regon2 = {}, const QString &nazwa = {})
    {
        // Empty texts for `edycja` and the two REGON numbers are stored as NULL, while an empty
        // name becomes "Jednostka 7" for the id 7.
        wykonaj(QStringLiteral("INSERT INTO JBDOP (ID_JB, ID_JST, HISTORIA, URZAD, REGON, REGON_2, TYP_JB, EDYCJA, DPOCZ, DKON, WK, PK, GK, "
                               "GT, PT, PROCENTUDZIALU) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '02', '01', '01', '1', '1', 100)"),
                {id, jst, historia, nazwa.isEmpty() ? QStringLiteral("Jednostka %1").arg(id) : nazwa,
                 regon.isEmpty() ? QVariant() : QVariant(regon), regon2.isEmpty() ? QVariant() : QVariant(regon2),
                 QString::fromLatin1(typ), *edycja ? QVariant(QString::fromLatin1(edycja)) : QVariant(), od, doDnia});
    }
    void okres(const char *rok, const char *okres, int okres2, const QDate &od, const QDate &doDnia)
    {
        // The period type follows from `okres2`: 0 writes "K", another number "M".
        wykonaj(QStringLiteral("INSERT INTO OKRESD (ROK, OKRES, OKRES2, TYPOKRESU, OPZAM, OPOTW, DPOCZ, DKON) VALUES (?, ?, ?, ?, 'xxxx', 'B', ?, ?)"),
                {QString::fromLatin1(rok), QString::fromLatin1(okres), okres2, okres2 == 0 ? "K" : "M", od, doDnia});
    }
    // A unit's row of a period's unit list.
    void naLiscie(int id, const char *rok, const char *okres, const char *typ = "J", const QString &nazwa = {})
    {
        wykonaj(QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, NAZWA, TYP_JB, REGON) VALUES (?, ?, 0, ?, ?, ?, ?, '000000000')"),
                {QString::fromLatin1(rok), QString::fromLatin1(okres), jst, id,
                 nazwa.isEmpty() ? QStringLiteral("Jednostka %1").arg(id) : nazwa, QString::fromLatin1(typ)});
    }
    // A report header; its IDSPRAW.
    int sprawozdanie(int id, const char *rok, const char *okres, const char *typ, const QVariant &datazak = {})
    {
        // Raised before use, so the first header of a test gets 1001. GoogleTest builds a new
        // fixture object for each test, and the numbers start again.
        const int idSpraw = ++m_idSpraw;
        wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, DATAZAK, CZAST) "
                               "VALUES (?, ?, ?, ?, ?, 0, ?, 0, 0, ?, 0)"),
                {idSpraw, id, jst, QString::fromLatin1(rok), QString::fromLatin1(okres), QString::fromLatin1(typ), datazak});
        return idSpraw;
    }

    TdtmMainJB *sesja = nullptr;
    int najnizszy = 0;
    int najwyzszy = 0;

private:
    int m_idSpraw = 1000;
};
