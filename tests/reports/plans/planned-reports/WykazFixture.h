#pragma once
// A session over one installation's data (JST 7, the units 1, 2 and 3 and
// the group 90001 in 2019 Q4) with helpers for plan positions, their
// reports and the rows kept for a report version.
#include "core/start/SesjaFixture.h"

#include "core/dmMainJB.h"
#include "reports/plans/RejestracjaPlanow.h"
#include "reports/plans/planned-reports/dmSprawPlanJB.h"

// Values in failure messages as their type and text.
inline void PrintTo(const QVariant &v, std::ostream *os)
{
    *os << (v.isNull() ? "NULL" : (QString::fromLatin1(v.typeName()) + QLatin1Char(':') + v.toString()).toStdString());
}

class WykazFixture : public SesjaFixture {
protected:
    void SetUp() override
    {
        SesjaFixture::SetUp();
        zbudujBaze();
        // The plan report types as the program declares them (their row tables).
        ZarejestrujRodzinyPlanow();
    }

    // The installation's data, then the session opened on it.
    void wstawDane()
    {
        wstawParams();
        wstawOkresD("19", "4", 0, "B", QDate(2019, 10, 1), QDate(2019, 12, 31));
        sql("INSERT INTO JSTOBS (ROK, OKRES, OKRES2, ID_JST, NAZWA, TYPJST, GT) VALUES ('19', '4', 0, 7, 'Gmina Testowa', 'G', '1')");
        for (const auto &[id, typ] : {std::pair{1, "J"}, {2, "J"}, {3, "J"}, {90001, "G"}})
            sql("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, REGON, REGON_2, NAZWA, TYP_JB) "
                "VALUES ('19', '4', 0, 7, ?, '123456789', '00012', ?, ?)",
                {id, QStringLiteral("Jednostka %1").arg(id), QString::fromLatin1(typ)});
        // A report of a type kept without a plan.
        wersja(101, "D", 0, 0, true);
    }
    TdtmMainJB *sesjaZDanymi()
    {
        TdtmMainJB *s = otworzSesje();
        EXPECT_NE(s, nullptr);
        return s;
    }
    void sqlSesji(const QString &polecenie, const QVariantList &parametry = {})
    {
        dmMainJB::dtmMainJB()->DB_JB->execute(polecenie, parametry);
    }
    QList<QVariantList> wierszeSesji(const QString &zapytanie, const QVariantList &parametry = {})
    {
        return testing_support::wiersze(*dmMainJB::dtmMainJB()->DB_JB, zapytanie, parametry);
    }
    // A plan position of unit `jb` in 2019 Q4.
    void pozycja(int podtyp, int jb, const char *typ, const char *dzial, const char *rozdzial, const char *val1,
                 const char *val2 = "", int ival4 = 0, const char *val3 = "")
    {
        sql("INSERT INTO JBSPRAWPLAN (PODTYP, ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, DZIAL, ROZDZIAL, VAL1, VAL2, VAL3, "
            "IVAL4) VALUES (?, 7, ?, '19', '4', 0, ?, ?, ?, ?, ?, ?, ?)",
            {podtyp, jb, QString::fromLatin1(typ), tekst(dzial), tekst(rozdzial), tekst(val1), tekst(val2), tekst(val3), ival4});
    }
    static QVariant tekst(const char *t) { return *t ? QVariant(QString::fromUtf8(t)) : QVariant(QMetaType(QMetaType::QString)); }

    // A version of unit 1's report of a position, with its registry row when `biezaca`.
    void wersja(int idSpraw, const char *typ, int podtyp, int nr, bool biezaca, const char *przekaz = "1")
    {
        sql("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST) "
            "VALUES (?, 1, 7, '19', '4', 0, ?, ?, ?, 0)",
            {idSpraw, QString::fromLatin1(typ), podtyp, nr});
        if (biezaca)
            sql("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, PRZEKAZ, CZAST) "
                "VALUES (1, 7, '19', '4', 0, ?, ?, ?, ?, ?, 0)",
                {QString::fromLatin1(typ), podtyp, nr, idSpraw, QString::fromLatin1(przekaz)});
    }
    // One row in each table that keeps something of a version.
    void wszystkoWersji(int idSpraw, const char *tabelaWierszy)
    {
        sql(QStringLiteral("INSERT INTO %1 (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, DZIAL, ROZDZIAL) "
                           "VALUES (?, 1, 7, '19', '4', '801', '80101')")
                .arg(QLatin1String(tabelaWierszy)),
            {idSpraw});
        sql("INSERT INTO JBBLEDY (IDSPRAW, OPIS) VALUES (?, 'błąd')", {idSpraw});
        sql("INSERT INTO JBSPRAWOZDPODPISY (IDSPRAW, PRZEWZARZ, SKARBNIK) VALUES (?, 'Kierownik', 'Skarbnik')", {idSpraw});
        sql("INSERT INTO JBSPRAWOZDPARAMS (IDSPRAW, NAZWA, WARTOSC) VALUES (?, 'P', 'W')", {idSpraw});
        sql("INSERT INTO JBUWAGI (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, TYPSPR) VALUES (?, 1, 7, '19', '4', 'X')", {idSpraw});
    }
    // How many rows of the version each of these tables holds, joined by ",".
    QString ileWersji(int idSpraw, const QStringList &tabele)
    {
        QStringList l;
        for (const QString &t : tabele)
            l << wierszeSesji(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDSPRAW = ?").arg(t), {idSpraw})
                     .value(0)
                     .value(0)
                     .toString();
        return l.join(QLatin1Char(','));
    }
    db::Database &bazaSesji() { return *dmMainJB::dtmMainJB()->DB_JB; }
    QVariant wartosc(const QString &zapytanie, const QVariantList &p = {})
    {
        return wierszeSesji(zapytanie, p).value(0).value(0);
    }
    static PlanSprawozdan::PozycjaPlanu klucz(const char *typ, int jb = 1)
    {
        return {.ID_JST = 7, .ID_JB = jb, .ROK = QStringLiteral("19"), .KWARTAL = QStringLiteral("4"), .OKRES2 = 0,
                .TYPSPR = QString::fromLatin1(typ)};
    }
};
