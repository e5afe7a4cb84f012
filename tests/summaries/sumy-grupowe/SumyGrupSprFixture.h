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
