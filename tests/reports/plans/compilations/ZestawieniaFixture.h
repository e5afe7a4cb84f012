/*
 * Seeds a test database and opens a program session on it, so that the statement tests run against
 * real tables. SetUp builds the base and registers the plan report families. A test then calls
 * wstawDane, adds its positions through pozycja and opens the session with sesjaZDanymi. bazaSesji
 * reads the main data module, so it needs that session to be open already.
 */
#pragma once
// A session over one installation's data (JST 7, the units 1, 2 and 3 and
// the group 90001 in 2019 Q4) with a helper for plan positions.
#include "core/start/SesjaFixture.h"

#include "core/dmMainJB.h"
#include "reports/plans/RejestracjaPlanow.h"

class ZestawieniaFixture : public SesjaFixture {
protected:
    void SetUp() override
    {
        SesjaFixture::SetUp();
        zbudujBaze();
        ZarejestrujRodzinyPlanow();
    }
    void wstawDane()
    {
        wstawParams();
        wstawOkresD("19", "4", 0, "B", QDate(2019, 10, 1), QDate(2019, 12, 31));
        sql("INSERT INTO JSTOBS (ROK, OKRES, OKRES2, ID_JST, NAZWA, TYPJST, GT) VALUES ('19', '4', 0, 7, 'Gmina Testowa', 'G', '1')");
        for (const auto &[id, typ] : {std::pair{1, "J"}, {2, "J"}, {3, "J"}, {90001, "G"}})
            sql("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, REGON, REGON_2, NAZWA, TYP_JB) "
                "VALUES ('19', '4', 0, 7, ?, '123456789', '00012', ?, ?)",
                {id, QStringLiteral("Jednostka %1").arg(id), QString::fromLatin1(typ)});
    }
    TdtmMainJB *sesjaZDanymi()
    {
        TdtmMainJB *s = otworzSesje();
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value; callers must check the pointer themselves.
        EXPECT_NE(s, nullptr);
        return s;
    }
    db::Database &bazaSesji() { return *dmMainJB::dtmMainJB()->DB_JB; }
    // A plan position of unit `jb` in 2019 Q4.
    void pozycja(int podtyp, int jb, const char *typ, const char *dzial, const char *rozdzial, const char *val1,
                 const char *val2 = "", int ival4 = 0)
    {
        sql("INSERT INTO JBSPRAWPLAN (PODTYP, ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, DZIAL, ROZDZIAL, VAL1, VAL2, IVAL4) "
            "VALUES (?, 7, ?, '19', '4', 0, ?, ?, ?, ?, ?, ?)",
            {podtyp, jb, QString::fromLatin1(typ), tekst(dzial), tekst(rozdzial), tekst(val1), tekst(val2), ival4});
    }
    // Empty text becomes a typed NULL, so a collective position has no DZIAL at all instead of an
    // empty one.
    static QVariant tekst(const char *t) { return *t ? QVariant(QString::fromUtf8(t)) : QVariant(QMetaType(QMetaType::QString)); }
};
