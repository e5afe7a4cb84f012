#pragma once
// A pre-built database of the storage under test with the group 900 of the
// JST 1 in the fourth quarter of 2019 (the types' group sums declared as the
// families declare them) and helpers that put current reports of its members
// (and of others) into it, one row table at a time.
#include "../../reports/framework/BazaTestowa.h"
#include "SumyGrupoweTypow.h"

#include "platform/db/Field.h"
#include "platform/db/MemTable.h"
#include "summaries/sumy-grupowe/SumyGrupSpr.h"

#include <QVariantMap>
#include <iterator>
#include <tuple>

class SumyGrupSprFixture : public BazaTestowa {
protected:
    static constexpr int kGrupa = 900;

    void SetUp() override
    {
        BazaTestowa::SetUp();
        ZadeklarujSumyGrupoweTypow();
        jednostka(kGrupa, QStringLiteral("Grupa szkół"), QStringLiteral("G"));
    }

    // The unit's row of the period (JBOBS) with its name.
    void jednostka(int idJb, const QString &nazwa, const QString &typJb = QStringLiteral("B"))
    {
        wykonaj(QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, REGON, REGON_2, TYP_JB, NAZWA) "
                               "VALUES ('19', '4', 0, ?, ?, '123456789', '00001', ?, ?)"),
                {kJst, idJb, typJb, nazwa});
    }
    void czlonek(int idJb, int grupa = kGrupa)
    {
        wykonaj(QStringLiteral("INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ID_JST, ROK, OKRES, OKRES2) VALUES (?, ?, ?, '19', '4', 0)"),
                {grupa, idJb, kJst});
    }
    // A current report of the unit (its JBSPRAWAKT row); its IDSPRAW.
    int biezace(int idJb, const QString &typ, int podtyp = 0, int czast = 0)
    {
        const int id = ++m_id;
        wykonaj(QStringLiteral("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
                               "VALUES (?, ?, '19', '4', 0, ?, ?, 1, ?, ?)"),
                {idJb, kJst, typ, podtyp, id, czast});
        return id;
    }
    // A report version that is not the current one.
    int niebiezace() { return ++m_id; }
    // A row of `tabela` of the report `idspraw` of unit `idJb` in the period.
    void wiersz(const char *tabela, int idspraw, int idJb, const QVariantMap &pola)
    {
        QStringList kolumny{"IDSPRAW", "ID_JB", "ID_JST", "ROK", "KWARTAL"};
        QVariantList wartosci{idspraw, idJb, kJst, QStringLiteral("19"), QStringLiteral("4")};
        for (auto it = pola.constBegin(); it != pola.constEnd(); ++it) {
            kolumny << it.key();
            wartosci << it.value();
        }
        wykonaj(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(QLatin1String(tabela), kolumny.join(QLatin1Char(',')),
                         QStringList(QList<QString>(kolumny.size(), QStringLiteral("?"))).join(QLatin1Char(','))),
                wartosci);
    }
    // A plan row of the period for unit `idJb`; its PODTYP.
    int plan(int idJb, const QString &typ, const QString &val1, const QString &dzial = {}, const QString &rozdzial = {})
    {
        wykonaj(QStringLiteral("INSERT INTO JBSPRAWPLAN (ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, VAL1, DZIAL, ROZDZIAL) "
                               "VALUES (?, ?, '19', '4', 0, ?, ?, ?, ?)"),
                {kJst, idJb, typ, val1, dzial, rozdzial});
        return liczba(QStringLiteral("SELECT MAX(PODTYP) FROM JBSPRAWPLAN"));
    }

    // The members 101 to 104 of the group (101 "Szkoła nr 1", 102
    // "Przedszkole nr 2", 103 "Żłobek miejski", 104 not among the period's
    // units) and the balance sheet's positions their rows need; `od`: the
    // first of them not yet there.
    void czlonkowieWzorca(int od = 101)
    {
        const char *const nazwy[] = {"Szkoła nr 1", "Przedszkole nr 2", "Żłobek miejski"};
        for (int jb = od; jb <= 104; ++jb) {
            if (jb <= 103)
                jednostka(jb, QString::fromUtf8(nazwy[jb - 101]));
            czlonek(jb);
        }
        for (const auto &[id, typ, kolej, nazwa] : {std::tuple{7001, "A", 1, "Aktywa trwałe"}, std::tuple{7002, "P", 1, "Fundusz"},
                                                    std::tuple{7003, "A", 2, "Aktywa obrotowe"}})
            wykonaj(QStringLiteral("INSERT INTO JBBILPOZ (ID_BILPOZ, ID_JST, ID_JB, ROK, OKRES, OKRES2, TYP, KOLEJ, NAZWA) "
                                   "VALUES (?, ?, 0, '19', '4', 0, ?, ?, ?)"),
                    {id, kJst, QString::fromLatin1(typ), kolej, QString::fromUtf8(nazwa)});
    }

    struct Wiersz {
        const char *tabela;
        QVariantMap pola;
    };

    // The rows a member's report may have: each member takes some of them
    // (by index, in its order), each "K" an amount of its own.
    static QList<Wiersz> szablony(const QString &typ)
    {
        const QVariantMap k{{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"PAR", "083"}, {"PAR4", "0"}};
        auto z = [](QVariantMap m, const QVariantMap &d) {
            for (auto it = d.constBegin(); it != d.constEnd(); ++it)
                m.insert(it.key(), it.value());
            return m;
        };
        const QVariantMap s0 = z(k, {{"STATUS", "0"}});
        const QHash<QString, QList<Wiersz>> typy{
            {"D", {{"JBD2", z(s0, {{"R1", "K"}, {"R2", "K"}, {"R11Z", "K"}})},
                   {"JBD2", z(s0, {{"ROZDZIAL", "80104"}, {"R1", "K"}, {"R2", "K"}, {"R11R", "K"}})},
                   {"JBD2", z(s0, {{"PAR", "069"}, {"PAR4", "1"}, {"R1", "K"}, {"R8", "K"}})},
                   {"JBD2", z(k, {{"STATUS", "1"}, {"R1", "K"}})}}},
            {"W", {{"JBW2", z(s0, {{"R1", "K"}, {"R4", "K"}, {"R14", "K"}})},
                   {"JBW2", z(s0, {{"ROZDZIAL", "80104"}, {"PAR", "401"}, {"R1", "K"}, {"R9", "K"}})},
                   {"JBW2", z(s0, {{"PAR", "421"}, {"R1", "K"}, {"R4", "K"}})},
                   {"JBW2", z(k, {{"STATUS", "1"}, {"R1", "K"}})}}},
            {"RB30", {{"JBRB30", z(k, {{"KOD", "G"}, {"R1", "K"}, {"R4", "K"}})},
                      {"JBRB30", z(k, {{"KOD", "H"}, {"PAR", "084"}, {"R1", "K"}, {"R4", "K"}})},
                      {"JBRB30", z(k, {{"KOD", "P"}, {"PAR", "110"}, {"R1", "K"}})}}},
            {"RB31", {{"JBRB31", z(k, {{"KOD", "G"}, {"R1", "K"}, {"R4", "K"}})},
                      {"JBRB31", z(k, {{"KOD", "H"}, {"PAR", "084"}, {"R1", "K"}, {"R4", "K"}})},
                      {"JBRB31", z(k, {{"KOD", "S"}, {"PAR", "110"}, {"R1", "K"}})}}},
            {"RB33", {{"JBRB33", z(k, {{"KOD", "G"}, {"R1", "K"}, {"R4", "K"}})},
                      {"JBRB33", z(k, {{"KOD", "N"}, {"PAR", "084"}, {"R1", "K"}, {"R4", "K"}})},
                      {"JBRB33", z(k, {{"KOD", "M"}, {"PAR", "110"}, {"R1", "K"}})}}},
            {"RB34", {{"JBRB34", z(s0, {{"KOD", "G"}, {"R1", "K"}, {"R4", "K"}})},
                      {"JBRB34", z(s0, {{"KOD", "H"}, {"PAR", "084"}, {"R1", "K"}, {"R4", "K"}})},
                      {"JBRB34", z(s0, {{"KOD", "P"}, {"PAR", "120"}, {"R1", "K"}})}}},
            {"RB50", {{"JBRB50", z(s0, {{"KODN", "G"}, {"SYMBOL", "D"}, {"KOD", "1"}, {"KW1", "K"}, {"KW2", "K"}})},
                      {"JBRB50", z(s0, {{"KODN", "P"}, {"SYMBOL", "W"}, {"KOD", "1"}, {"KW1", "K"}})},
                      {"JBRB50", z(s0, {{"KODN", "G"}, {"SYMBOL", "D"}, {"PAR", "084"}, {"KW2", "K"}})}}},
            {"RBZZ", {{"JBRBZZ", z(s0, {{"R1", "K"}, {"R5", "K"}})},
                      {"JBRBZZ", z(s0, {{"PAR", "084"}, {"R2", "K"}, {"R6", "K"}})},
                      {"JBRBZZDU", {{"DU", "A"}, {"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"STATUS", "0"}, {"R2", "K"}, {"R5", "K"}}}}},
            {"RBST", {{"JBRBST", {{"RJST", "K"}, {"RN", "K"}, {"RFP", "K"}}}, {"JBRBST", {{"RD", "K"}, {"RN", "K"}}}}},
            {"WS", {{"JBWS", {{"ID_S_SPRPO", 5}, {"NAZWA", "Wydatki strukturalne"}, {"CURR", "K"}, {"KOLEJ", 2}}},
                    {"JBWS", {{"ID_S_SPRPO", 6}, {"NAZWA", "Inne"}, {"CURR", "K"}, {"KOLEJ", 1}}}}},
            {"NWS", {{"JBNWS", z(k, {{"PAR", "605"}, {"R1", "K"}, {"R4", "K"}})}, {"JBNWS", z(k, {{"PAR", "606"}, {"R1", "K"}})},
                     {"JBNWS", z(k, {{"ROZDZIAL", "80104"}, {"R4", "K"}})}}},
            {"BILJ", {{"JBBILJ", {{"ID_BILPOZ", 7003}, {"SPOCZ", "K"}, {"SKON", "K"}}},
                      {"JBBILJ", {{"ID_BILPOZ", 7001}, {"SKON", "K"}}},
                      {"JBBILJ", {{"ID_BILPOZ", 7002}, {"SPOCZ", "K"}}}}},
            {"FJ", {{"JBFJ", {{"ID_S_SPRPO", 5}, {"NAZWA", "Fundusz na początek"}, {"PREV", "K"}, {"CURR", "K"}, {"KOLEJ", 1}}},
                    {"JBFJ", {{"ID_S_SPRPO", 7}, {"NAZWA", "Zwiększenia"}, {"CURR", "K"}, {"KOLEJ", 2}}}}},
            {"ZS", {{"JBZS", {{"ID_S_SPRPO", 5}, {"NAZWA", "Przychody netto"}, {"PREV", "K"}, {"KOLEJ", 1}}},
                    {"JBZS", {{"ID_S_SPRPO", 8}, {"NAZWA", "Koszty"}, {"CURR", "K"}, {"KOLEJ", 3}}}}},
            {"UN", {{"JBUN", {{"KOD", "A01"}, {"NAZWA", "Należności"}, {"KWOTA1", "K"}, {"KOLEJ", 1}}},
                    {"JBUN", {{"KOD", "B02"}, {"NAZWA", "Inne należności"}, {"KWOTA1", "K"}, {"KOLEJ", 2}}}}},
            {"ZN", {{"JBZN2", {{"ID_S_SPRPO", 5}, {"NAZWA", "Zobowiązania"}, {"K_0", "K"}, {"KO", "K"}}},
                    {"JBZN2", {{"ID_S_SPRPO", 9}, {"NAZWA", "Inne"}, {"ZF", "K"}}}}},
            {"Z", {{"JBZ2", {{"E", "K"}, {"E11", "K"}, {"F2", "K"}, {"F8R", "K"}, {"F7", "K"}}},
                   {"JBZ2KP", {{"KPB", "K"}, {"KP_C1", "K"}}},
                   {"JBZ2", {{"E42ZF", "K"}, {"F12I", "K"}}}}},
            {"N", {{"JBN21", {{"ID_S_SPRPO", 5}, {"NAZWA", "Należności"}, {"K_0", "K"}, {"KD", "K"}, {"KOLEJ", 1}}},
                   {"JBN21B", {{"ID_S_SPRPO", 6}, {"NAZWA", "Poręczenia"}, {"K_0", "K"}, {"Z", "K"}, {"KOLEJ", 1}}},
                   {"JBN21", {{"ID_S_SPRPO", 7}, {"NAZWA", "Inne"}, {"ZF", "K"}, {"KOLEJ", 2}}}}},
            {"UZ", {{"JBUZ", {{"KOD", "A01"}, {"NAZWA", "Papiery"}, {"KWOTA1", "K"}, {"KOLEJ", 1}}},
                    {"JBUZ", {{"KOD", "B01"}, {"NAZWA", "Kredyty"}, {"KWOTA1", "K"}, {"KWOTA7", "K"}, {"KOLEJ", 2}}},
                    {"JBUZ", {{"KOD", "C01"}, {"NAZWA", "Do roku"}, {"KWOTA4", "K"}, {"KOLEJ", 3}}},
                    {"JBUZ", {{"KOD", "D01"}, {"NAZWA", "Poza stronami"}, {"KWOTA1", "K"}, {"KOLEJ", 4}}}}},
        };
        return typy.value(typ);
    }

    // Every member's report of the type (from the templates, in the order of
    // the members and their rows; amounts that do not add up exactly in
    // binary, some empty); the plan's PODTYP (0: none).
    int daneCzlonkow(const QString &typ)
    {
        static const double kwoty[] = {1234.5, 10.0, 0.1, 0.2, 0.7, 1.005, -3.33, 1000000.07, 2.675, 0.015, 0.3};
        const QList<Wiersz> w = szablony(typ);
        const struct {
            int jb;
            QList<int> wiersze;
        } czlonkowie[] = {{101, {1, 0}}, {102, {0, 2}}, {103, {2, 1, 1, 3}}, {104, {0}}};
        const bool zPlanem = typ.startsWith(QLatin1String("RB3")) || typ == QLatin1String("RB50") || typ == QLatin1String("RBZZ")
            || typ == QLatin1String("ZN");
        int podtyp = 0, n = 0;
        for (const auto &c : czlonkowie) {
            const int p = zPlanem ? plan(c.jb, typ, "S1", "801", "80101") : 0;
            if (!podtyp)
                podtyp = p;
            const int id = biezace(c.jb, typ == QLatin1String("RBST") ? QStringLiteral("ST") : typ, p);
            for (int i : c.wiersze) {
                Wiersz r = w.at(i % w.size());
                for (auto it = r.pola.begin(); it != r.pola.end(); ++it)
                    if (it.value() == QVariant(QStringLiteral("K"))) {
                        ++n;
                        it.value() = n % 13 == 0 ? QVariant() : QVariant(kwoty[n % std::size(kwoty)] * (1 + c.jb % 3));
                    }
                wiersz(r.tabela, id, c.jb, r.pola);
            }
        }
        return podtyp;
    }

    ParametrySumGrupowych parametry(int czast = 0, int podtyp = 0) const
    {
        ParametrySumGrupowych p;
        p.ROK = QStringLiteral("19");
        p.OKRES = QStringLiteral("4");
        p.ID_JST = kJst;
        p.idGrupy = kGrupa;
        p.czast = czast;
        p.podtyp = podtyp;
        p.nazwaJst = QStringLiteral("Gmina Testowa");
        return p;
    }

    // The rows of a table as texts of the named columns joined by "|" (amounts with four decimals).
    static QStringList wiersze(db::MemTable &t, const QStringList &kolumny)
    {
        QStringList w;
        for (int r = 0; r < t.recordCount(); ++r) {
            QStringList pola;
            for (const QString &k : kolumny) {
                const db::Field &f = t.fieldByName(k);
                const QVariant v = t.rowValue(r, f.index());
                if (v.isNull())
                    pola << QString();
                else if (f.dataType() == db::FieldType::Float)
                    pola << QString::number(v.toDouble(), 'f', 4);
                else
                    pola << v.toString();
            }
            w << pola.join(QLatin1Char('|'));
        }
        return w;
    }

    int m_id = 5000;
};
