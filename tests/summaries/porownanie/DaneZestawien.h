#pragma once
// The installation of OknoFixture (JST 7, 2019 Q4, units 1 to 3, unit 2
// with two versions of its record in force together) with reports to sum:
// revenue, expenditure and Rb-50 rows of the current versions of units 1, 2
// and 3, and beside them what must never be summed (an old version, a
// partial report, a chapter's sum row); the paragraph groups of both flows.
#include "../../shell/OknoFixture.h"
#include "platform/print/ZbiorDanych.h"

#include <QDate>

template <class Baza>
class DaneZestawienT : public Baza {
protected:
    using Baza::sql;

    // The rows of a data set whose columns equal the values (texts compared trimmed).
    static QList<int> wierszeZbioru(const druk::ZbiorDanych &z, const QList<QPair<QString, QVariant>> &warunki)
    {
        QList<int> w;
        for (int i = 0; i < z.liczbaWierszy(); ++i) {
            bool zgodny = true;
            for (const auto &[k, v] : warunki)
                zgodny = zgodny && z.wartosc(i, k).toString().trimmed() == v.toString();
            if (zgodny)
                w << i;
        }
        return w;
    }

    // A report header of JST 7 (current when `biezacy`).
    void raport(int id, int jb, const char *typ, int wersja = 0, bool biezacy = true, int czast = 0, const char *rok = "19",
                const char *okres = "4")
    {
        sql("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST) "
            "VALUES (?, ?, 7, ?, ?, 0, ?, 0, ?, ?)",
            {id, jb, QString::fromLatin1(rok), QString::fromLatin1(okres), QString::fromLatin1(typ), wersja, czast});
        if (biezacy)
            sql("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, PRZEKAZ, CZAST) "
                "VALUES (?, 7, ?, ?, 0, ?, 0, ?, ?, '1', ?)",
                {jb, QString::fromLatin1(rok), QString::fromLatin1(okres), QString::fromLatin1(typ), wersja, id, czast});
    }
    void wiersz(const char *tabela, int idSpraw, int jb, const char *dzial, const char *rozdzial, const char *par,
                const char *par4, double r1, double r4, const char *status = "0", const char *rok = "19", const char *okres = "4")
    {
        sql(QStringLiteral("INSERT INTO %1 (IDSPRAW, ID_JB, ID_JST, STATUS, DZIAL, ROZDZIAL, PAR, PAR4, R1, R4, ROK, KWARTAL) "
                           "VALUES (?, ?, 7, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(QLatin1String(tabela)),
            {idSpraw, jb, QString::fromLatin1(status), QString::fromLatin1(dzial), QString::fromLatin1(rozdzial),
             QString::fromLatin1(par), QString::fromLatin1(par4), r1, r4, QString::fromLatin1(rok), QString::fromLatin1(okres)});
    }
    void wierszRb50(int idSpraw, int jb, const char *symbol, const char *kodn, const char *dzial, const char *rozdzial,
                    const char *par, double kw1, double kw2)
    {
        sql("INSERT INTO JBRB50 (IDSPRAW, ID_JB, ID_JST, STATUS, SYMBOL, KODN, DZIAL, ROZDZIAL, PAR, PAR4, KW1, KW2) "
            "VALUES (?, ?, 7, '0', ?, ?, ?, ?, ?, '0', ?, ?)",
            {idSpraw, jb, QString::fromLatin1(symbol), QString::fromLatin1(kodn), QString::fromLatin1(dzial),
             QString::fromLatin1(rozdzial), QString::fromLatin1(par), kw1, kw2});
    }
    void grupa(int id, const char *przeplyw, const char *kod, const QString &nazwa, const char *flagaCyfry1 = "T")
    {
        sql("INSERT INTO S_GRPAR (ID_GRPAR, PRZEPLYW, KOD_GRPAR, NAZWA, PAR4_0, PAR4_1, PAR4_2, PAR4_3, PAR4_4, PAR4_5, "
            "PAR4_6, PAR4_7, PAR4_8, PAR4_9, TYP_GRPAR) VALUES (?, ?, ?, ?, 'T', ?, 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 0)",
            {id, QString::fromLatin1(przeplyw), QString::fromLatin1(kod), nazwa, QString::fromLatin1(flagaCyfry1)});
    }
    void wGrupie(const char *par, int grupa)
    {
        sql("INSERT INTO GRUPYPAR (PAR, HIST, ID_GRPAR) VALUES (?, 0, ?)", {QString::fromLatin1(par), grupa});
    }

    // The rows summed by the tests, on the data of OknoFixture.
    void daneZestawien()
    {
        // The groups are the tests' own: the paragraphs of the act's groups
        // that a new database delivers are left out.
        sql("DELETE FROM GRUPYPAR");
        this->wstawDane();
        wstawZestawienia();
    }

    void wstawZestawienia()
    {
        sql("DELETE FROM JBSPRAWAKT WHERE ID_JB = 1 AND TYPSPR IN ('D', 'W')");
        sql("DELETE FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR IN ('D', 'W')");
        // Unit 4: its only version ended in 2010; unit 5: no version at all.
        sql("INSERT INTO JBDOP (ID_JB, ID_JST, HISTORIA, URZAD, EDYCJA, TYP_JB, DPOCZ, DKON) "
            "VALUES (4, 7, 0, 'Dawny zakład', 'T', 'J', ?, ?)",
            {QDate(2000, 1, 1), QDate(2010, 12, 31)});
        // Expenditure.
        raport(501, 1, "W", 3);
        wiersz("JBW2", 501, 1, "801", "80101", "421", "0", 100, 50);
        wiersz("JBW2", 501, 1, "801", "80101", "421", "1", 10, 5);
        wiersz("JBW2", 501, 1, "801", "80101", "426", "0", 200, 150);
        wiersz("JBW2", 501, 1, "801", "80101", "430", "0", 7, 7);
        wiersz("JBW2", 501, 1, "801", "80101", "", "", 317, 212, "1");   // the chapter's sum row
        raport(502, 2, "W");
        wiersz("JBW2", 502, 2, "801", "80101", "421", "0", 1000.004, 999.996);
        raport(503, 1, "W", 2, false);                                    // an older version
        wiersz("JBW2", 503, 1, "801", "80101", "421", "0", 5000, 5000);
        raport(504, 1, "W", 0, true, 1);                                 // a partial report
        wiersz("JBW2", 504, 1, "801", "80101", "421", "0", 7000, 7000);
        raport(507, 3, "W");
        wiersz("JBW2", 507, 3, "921", "92116", "421", "0", 40, 30);
        raport(508, 4, "W");
        wiersz("JBW2", 508, 4, "801", "80101", "421", "0", 3, 3);
        raport(509, 5, "W");
        wiersz("JBW2", 509, 5, "801", "80101", "421", "0", 4, 4);
        // Revenue.
        raport(506, 1, "D", 1);
        wiersz("JBD2", 506, 1, "756", "75615", "031", "0", 500, 400);
        sql("UPDATE JBD2 SET R5 = 1, R6 = 2, R10 = 3 WHERE IDSPRAW = 506");
        // Rb-50 of unit 1.
        raport(505, 1, "RB50");
        wierszRb50(505, 1, "W", "G", "801", "80101", "421", 11, 12);
        wierszRb50(505, 1, "W", "P", "801", "80101", "421", 22, 23);
        wierszRb50(505, 1, "D", "G", "900", "90001", "069", 33, 34);
        // Paragraph groups: 421 in two expenditure groups (the first without
        // the fourth digit 1) and in a revenue group; 426 in the second; 430 in none.
        grupa(9001, "W", "G1", QStringLiteral("Materiały"), "N");
        grupa(9002, "W", "G2", QStringLiteral("Wszystkie zakupy"));
        grupa(9003, "D", "G3", QStringLiteral("Grupa dochodów"));
        wGrupie("421", 9001);
        wGrupie("421", 9002);
        wGrupie("426", 9002);
        wGrupie("421", 9003);

        // Unit 1's expenditure of 2018 Q4: 421 on both sides, 436 on the left only
        // (426 is on the right only); a chapter's sum row on each side.
        raport(510, 1, "W", 0, true, 0, "18", "4");
        wiersz("JBW2", 510, 1, "801", "80101", "421", "0", 80, 40, "0", "18", "4");
        wiersz("JBW2", 510, 1, "801", "80101", "436", "0", 5, 5, "0", "18", "4");
        wiersz("JBW2", 510, 1, "801", "80101", "", "", 85, 45, "1", "18", "4");
        // Revenue of 2003 and 2005 (fourth digits 0, 1 and 0, 2 of one paragraph), and 2004.
        raport(511, 1, "D", 0, true, 0, "03", "4");
        wiersz("JBD2", 511, 1, "756", "75615", "031", "0", 10, 10, "0", "03", "4");
        wiersz("JBD2", 511, 1, "756", "75615", "031", "1", 20, 20, "0", "03", "4");
        raport(512, 1, "D", 0, true, 0, "05", "4");
        wiersz("JBD2", 512, 1, "756", "75615", "031", "0", 1, 1, "0", "05", "4");
        wiersz("JBD2", 512, 1, "756", "75615", "031", "2", 2, 2, "0", "05", "4");
        raport(515, 1, "D", 0, true, 0, "04", "4");
        wiersz("JBD2", 515, 1, "756", "75615", "031", "2", 4, 4, "0", "04", "4");
        // Partial reports: program A valid throughout, program B from 2019 Q4 on,
        // an old program ended in 2010; unit 2's program A in 2018 Q4, unit 5's
        // (no unit version) program B in 2019 Q4 (unit 1's program A is 504).
        sql("INSERT INTO S_SPRCZAST (CZAST, NAZWA, DPOCZ, DKON, ID_RACHUNKU, NUMER_RACHUNKU) VALUES (1, 'Program A', NULL, NULL, 'RA', '11')");
        sql("INSERT INTO S_SPRCZAST (CZAST, NAZWA, DPOCZ, DKON, ID_RACHUNKU, NUMER_RACHUNKU) VALUES (2, 'Program B', ?, NULL, 'RB', '22')",
            {QDate(2019, 10, 1)});
        sql("INSERT INTO S_SPRCZAST (CZAST, NAZWA, DPOCZ, DKON, ID_RACHUNKU, NUMER_RACHUNKU) VALUES (3, 'Program dawny', NULL, ?, 'RC', '33')",
            {QDate(2010, 12, 31)});
        raport(513, 2, "W", 0, true, 1, "18", "4");
        wiersz("JBW2", 513, 2, "801", "80101", "421", "0", 300, 200, "0", "18", "4");
        raport(514, 5, "W", 0, true, 2);
        wiersz("JBW2", 514, 5, "801", "80101", "421", "0", 50, 50);

        // Unit groups of 2019 Q4: "Grupa oświaty" (90001) with units 1 and 2,
        // "Grupa kultury" (90002) with units 2 and 3.
        sql("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, REGON, REGON_2, NAZWA, NAZWA_S, TYP_JB) "
            "VALUES ('19', '4', 0, 7, 90002, '900000002', '00012', 'Grupa kultury', 'GRK', 'G')");
        sql("INSERT INTO JBDOP (ID_JB, ID_JST, HISTORIA, URZAD, EDYCJA, TYP_JB, DPOCZ, DKON) VALUES (90002, 7, 0, 'Grupa kultury', 'T', 'G', ?, ?)",
            {QDate(2000, 1, 1), QDate(2099, 12, 31)});
        for (const auto &[g, jb] : {std::pair{90001, 1}, {90001, 2}, {90002, 2}, {90002, 3}})
            sql("INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ROK, OKRES, OKRES2, ID_JST) VALUES (?, ?, '19', '4', 0, 7)", {g, jb});
    }
};

using DaneZestawien = DaneZestawienT<OknoFixture>;
