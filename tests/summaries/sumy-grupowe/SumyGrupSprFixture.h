#pragma once
// A pre-built database of the storage under test with the group 900 of the
// JST 1 in the fourth quarter of 2019 (the types' group sums declared as the
// families declare them) and helpers that put current reports of its members
// (and of others) into it, one row table at a time, or a report of each
// member from the sample rows of the types' test companion.
#include "../../reports/framework/BazaTestowa.h"
#include "../../reports/przyklady-typow/PrzykladyWszystkichTypow.h"
#include "SumyGrupoweTypow.h"

#include "platform/db/Field.h"
#include "platform/db/MemTable.h"
#include "summaries/sumy-grupowe/SumyGrupSpr.h"

#include <QVariantMap>
#include <iterator>
#include <optional>
#include <tuple>

class SumyGrupSprFixture : public BazaTestowa {
protected:
    static constexpr int kGrupa = 900;

    void SetUp() override
    {
        BazaTestowa::SetUp();
        ZadeklarujSumyGrupoweTypow();
        ZadeklarujPrzykladyTypow();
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
    void wiersz(const QString &tabela, int idspraw, int idJb, const QVariantMap &pola)
    {
        QStringList kolumny{"IDSPRAW", "ID_JB", "ID_JST", "ROK", "KWARTAL"};
        QVariantList wartosci{idspraw, idJb, kJst, QStringLiteral("19"), QStringLiteral("4")};
        for (auto it = pola.constBegin(); it != pola.constEnd(); ++it) {
            kolumny << it.key();
            wartosci << it.value();
        }
        wykonaj(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(tabela, kolumny.join(QLatin1Char(',')),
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

    using Wiersz = przyklady_typow::WierszPrzykladowy;

    // The rows a member's report of the summed type `typ` may have, from the
    // types' test companion (support/PrzykladyTypow.h) of the type it sums:
    // each member takes some of them (by index, in its order), each "K" an
    // amount of its own. None, with a failure naming the type, where the
    // companion has none.
    static QList<Wiersz> szablony(const QString &typ)
    {
        return wierszePrzykladow(typ, &przyklady_typow::PrzykladyTypu::wierszeCzlonkow, QStringLiteral("sum grupowych"));
    }

    // The rows `wiersze` of the companion of the type the summed type `typ`
    // sums; none, with a failure naming the type and where its rows go
    // (rows `jakich`), where it has none.
    static QList<Wiersz> wierszePrzykladow(const QString &typ, QList<Wiersz> przyklady_typow::PrzykladyTypu::*wiersze,
                                           const QString &jakich)
    {
        const OpisTypuSprawozdania *o = TSumyGrupSpr::Opis(typ);
        const QString kod = o ? o->kod : typ;
        const przyklady_typow::PrzykladyTypu *p = przyklady_typow::Przyklady(kod);
        if (!p || (p->*wiersze).isEmpty()) {
            ADD_FAILURE() << przyklady_typow::BrakWierszy(kod, o ? o->rodzina : QString(), jakich).toStdString();
            return {};
        }
        return p->*wiersze;
    }

    // Whether the members' reports of the summed type stand on a plan row (its group sums read the plan).
    static bool zPlanem(const QString &typ)
    {
        const OpisTypuSprawozdania *o = TSumyGrupSpr::Opis(typ);
        return o && o->sumaGrupowa.plan != OpisTypuSprawozdania::SumaGrupowa::Plan::Brak;
    }

    // Every member's report of the type (from the templates, in the order of
    // the members and their rows; amounts that do not add up exactly in
    // binary, some empty); the plan's PODTYP (0: none). Nothing, and no
    // value, where the type has no sample rows (a failure names it).
    std::optional<int> daneCzlonkow(const QString &typ)
    {
        static const double kwoty[] = {1234.5, 10.0, 0.1, 0.2, 0.7, 1.005, -3.33, 1000000.07, 2.675, 0.015, 0.3};
        const QList<Wiersz> w = szablony(typ);
        if (w.isEmpty())
            return std::nullopt;
        const struct {
            int jb;
            QList<int> wiersze;
        } czlonkowie[] = {{101, {1, 0}}, {102, {0, 2}}, {103, {2, 1, 1, 3}}, {104, {0}}};
        const bool plany = zPlanem(typ);
        // The reports are of the declared type (Rb-ST is summed as "RBST").
        const QString typSpr = TSumyGrupSpr::Opis(typ)->kod;
        int podtyp = 0, n = 0;
        for (const auto &c : czlonkowie) {
            const int p = plany ? plan(c.jb, typ, "S1", "801", "80101") : 0;
            if (!podtyp)
                podtyp = p;
            const int id = biezace(c.jb, typSpr, p);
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
