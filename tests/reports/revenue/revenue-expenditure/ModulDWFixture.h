#pragma once
// The revenue and expenditure module on the pre-built database of the
// storage under test (unit 100 of JST 1, the fourth quarter of 2019), with
// the helpers that put report headers, registry rows, report rows and
// budget-classification dictionary rows into it.
#include "../../framework/BazaTestowa.h"
#include "reports/revenue/revenue-expenditure/dmSprawJB_DW.h"
#include "platform/db/MemTable.h"

#include <memory>

class ModulDWFixture : public BazaTestowa {
protected:
    void SetUp() override
    {
        BazaTestowa::SetUp();
        modul = std::make_unique<TdtmSprawJB_DW>(nullptr, &kontekst);
    }
    void TearDown() override
    {
        modul.reset();
        BazaTestowa::TearDown();
    }

    QVariant data(const QDate &d) const
    {
        return !d.isValid() ? QVariant() : m_serwer ? QVariant(d) : QVariant(d.toString(Qt::ISODate));
    }

    // A header of a report of unit `idJb`; `biezaca` makes it the current
    // version of its report (type, part) in the registry. Its IDSPRAW.
    int naglowek(int idJb, int wersja, bool biezaca = true, const QString &typ = QStringLiteral("D"), int czast = 0,
                 const QDate &zatwierdzona = {})
    {
        m_serwer = serwer();
        const int id = ++m_id;
        wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, "
                               "DATAZAK, DAT_SKW, NODATA, AUTOSUM, CZAST, COUNTB, COUNTO, COUNTI) VALUES (?, ?, ?, '19', '4', "
                               "0, ?, 0, ?, ?, ?, 'N', 'T', ?, 0, 0, 0)"),
                {id, idJb, kJst, typ, wersja, data(zatwierdzona), data(QDate(2019, 12, 31)), czast});
        if (biezaca) {
            wykonaj(QStringLiteral("DELETE FROM JBSPRAWAKT WHERE ID_JB=? AND TYPSPR=? AND CZAST=?"), {idJb, typ, czast});
            wykonaj(QStringLiteral("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, "
                                   "CZAST) VALUES (?, ?, '19', '4', 0, ?, 0, ?, ?, ?)"),
                    {idJb, kJst, typ, wersja, id, czast});
        }
        return id;
    }

    // A stored D row (STATUS "0" a classification row, "1" manual sums).
    void wierszD(int idSpraw, const char *dzial, const char *rozdzial, const QString &par, const QString &par4, double r4,
                 const QVariant &uwagi = {}, const char *status = "0", double r11r = 0)
    {
        wykonaj(QStringLiteral("INSERT INTO JBD2 (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, "
                               "UWAGI, R1, R2, R3, R4, R9, R10, R5, R6, R7, R8, R11, R11Z, R11R) VALUES (?, ?, ?, '19', '4', ?, "
                               "?, ?, ?, ?, ?, 0, 0, 0, ?, 0, 0, 0, 0, 0, 0, 0, 0, ?)"),
                {idSpraw, kJb, kJst, QString::fromLatin1(dzial), QString::fromLatin1(rozdzial), QString::fromLatin1(status),
                 par, par4, uwagi, r4, r11r});
    }
    // A stored W row; an empty paragraph with a group code is a group row.
    void wierszW(int idSpraw, const char *dzial, const char *rozdzial, const QString &grupa, const QString &par,
                 const QString &par4, double r1, double r4, double r14 = 0, const QVariant &uwagi = {})
    {
        wykonaj(QStringLiteral("INSERT INTO JBW2 (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, "
                               "UWAGI, R1, R10, R4, R11, R12, R9, R12U, R12B, R14, KOD_GRPAR) VALUES (?, ?, ?, '19', '4', ?, ?, "
                               "'0', ?, ?, ?, ?, 0, ?, 0, 0, 0, 0, 0, ?, ?)"),
                {idSpraw, kJb, kJst, QString::fromLatin1(dzial), QString::fromLatin1(rozdzial), par, par4, uwagi, r1, r4, r14,
                 grupa});
    }

    // The budget classification valid in the period: sections, chapters,
    // revenue paragraphs (of every JST kind) and their fourth digits.
    void slowniki()
    {
        m_serwer = serwer();
        const QVariant od = data(QDate(2000, 1, 1)), doDnia = data(QDate(2099, 12, 31));
        // The tests' own dictionary in place of the shipped classification.
        for (const char *t : {"S_DZIAL", "S_ROZDZ", "S_PARD", "S_PARD4"})
            wykonaj(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        for (const char *d : {"010", "600", "756"})
            wykonaj(QStringLiteral("INSERT INTO S_DZIAL (DZIAL, HISTORIA, NAZWA, DPOCZ, DKON) VALUES (?, 0, ?, ?, ?)"),
                    {QString::fromLatin1(d), QStringLiteral("Dział ") + QLatin1String(d), od, doDnia});
        for (const auto &[d, r] : {std::pair{"010", "01095"}, {"600", "60014"}, {"600", "60016"}, {"756", "75601"}})
            wykonaj(QStringLiteral("INSERT INTO S_ROZDZ (DZIAL, ROZDZIAL, HIST, NAZWA, DPOCZ, DKON) VALUES (?, ?, 0, ?, ?, ?)"),
                    {QString::fromLatin1(d), QString::fromLatin1(r), QStringLiteral("Rozdział ") + QLatin1String(r), od, doDnia});
        for (const char *p : {"069", "097", "431"})
            if (liczba(QStringLiteral("SELECT COUNT(*) FROM S_PARD WHERE PAR=?"), {QString::fromLatin1(p)}) == 0)
                wykonaj(QStringLiteral("INSERT INTO S_PARD (PAR, HIST, NAZWA, GPW, DPOCZ, DKON) VALUES (?, 0, ?, 'GMPW', ?, ?)"),
                        {QString::fromLatin1(p), QStringLiteral("Paragraf ") + QLatin1String(p), od, doDnia});
        for (const char *p : {"0", "2"})
            wykonaj(QStringLiteral("INSERT INTO S_PARD4 (PAR4, NAZWA) VALUES (?, ?)"),
                    {QString::fromLatin1(p), QStringLiteral("Cyfra ") + QLatin1String(p)});
        modul->OtworzDzialy();
        modul->OtworzParagrafyDochodow();
        modul->OtworzParagrafyDochodow4();
    }

    // The expenditure side of the classification: paragraphs 421 and 430 of
    // every JST kind, the fourth digits 0 and 2, and the groups 1400 and 1600
    // of the act besides the user's own group U1 (TYP_GRPAR 0).
    void slownikiW()
    {
        const QVariant od = data(QDate(2000, 1, 1)), doDnia = data(QDate(2099, 12, 31));
        for (const char *t : {"S_PARW", "S_PARW4", "S_GRPAR"})
            wykonaj(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        for (const char *p : {"421", "430"})
            wykonaj(QStringLiteral("INSERT INTO S_PARW (PAR, HIST, NAZWA, GPW, DPOCZ, DKON) VALUES (?, 0, ?, 'GMPW', ?, ?)"),
                    {QString::fromLatin1(p), QStringLiteral("Wydatek ") + QLatin1String(p), od, doDnia});
        for (const char *p : {"0", "2"})
            wykonaj(QStringLiteral("INSERT INTO S_PARW4 (PAR4, NAZWA) VALUES (?, ?)"),
                    {QString::fromLatin1(p), QStringLiteral("Cyfra wydatków ") + QLatin1String(p)});
        for (const auto &[kod, typ] : {std::pair{"1400", 1}, {"1600", 1}, {"U1", 0}})
            wykonaj(QStringLiteral("INSERT INTO S_GRPAR (PRZEPLYW, KOD_GRPAR, NAZWA, NAZWA_SKROT, TYP_GRPAR) VALUES "
                                   "('W', ?, ?, ?, ?)"),
                    {QString::fromLatin1(kod), QStringLiteral("Grupa ") + QLatin1String(kod),
                     QStringLiteral("Gr. ") + QLatin1String(kod), typ});
        modul->OtworzParagrafyWydatkow();
        modul->OtworzParagrafyWydatkow4();
        modul->OtworzGrupyParagrafow();
    }

    // Values of one field over the rows of a memory table, in its order.
    static QStringList kolumna(const db::DataSet &ds, const char *pole)
    {
        QStringList l;
        const int i = ds.fieldByName(QLatin1String(pole)).index();
        for (int r = 0; r < ds.recordCount(); ++r)
            l << ds.rowValue(r, i).toString().trimmed();
        return l;
    }

    std::unique_ptr<TdtmSprawJB_DW> modul;
    int m_id = 5000;

private:
    bool m_serwer = false;
};
