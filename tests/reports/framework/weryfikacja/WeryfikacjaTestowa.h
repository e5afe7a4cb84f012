#pragma once
// Fixture of the verification tests: the report fixture's database as the
// session's, a verification module for the fourth quarter of 2019, rule
// scripts written into a folder of their own, rules and report headers
// added by the test, and a memory table of report rows.
#include "../BazaTestowa.h"
#include "platform/db/MemTable.h"
#include "reports/framework/weryfikacja/bladDMJB.h"

#include <QTemporaryDir>
#include <memory>

class WeryfikacjaTestowa : public BazaTestowa {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the rule script (and the family script when given); the path of
    // the rule script, as callers pass it.
    QString skrypty(const QString &regul, const QString &rodziny = QString());

    struct Regula {
        QString TYPSPR = QStringLiteral("F");
        QString POLE = QStringLiteral("R1");
        int KOLEJN = 1;
        QString FUNKCJA;
        QString TYP = QStringLiteral("B");
        QString SPRAWOZDAN = QStringLiteral("GMPW");
        QDate DPOCZ = QDate(2001, 1, 1);
        QDate DKON = QDate(2080, 12, 31);
        QString ZRODLO = QStringLiteral("MF");
        QString tabela = QStringLiteral("JBS_BLEDY");
    };
    void regula(const Regula &r);

    // A report header of the fixture's unit and period.
    void naglowek(int idSpraw, const QString &typ, int countB = 0, int countO = 0, int countI = 0);
    // (COUNTB, COUNTO, COUNTI) of a header.
    QList<int> ilosci(int idSpraw, const QString &tabela = QStringLiteral("JBSPRAWOZD"));
    // Findings of a report: (POLE, LEWA, PRAWA, OPERATOR, ROZNICA, ZRODLO, DZIAL, OPIS), ordered.
    QList<QVariantList> bledy(int idSpraw, const QString &tabela = QStringLiteral("JBBLEDY"));
    // A finding row as a previous run would have left it.
    void staryBlad(int idSpraw);

    // Rows of a report: IDSPRAW, ROK, KWARTAL, DZIAL, ROZDZIAL, PAR, R1, R4.
    void wiersz(int idSpraw, const QString &dzial, double r1, double r4, const QString &rozdzial = QString(),
                const QString &par = QString());

    bool sprawdz(int idSpraw, const QString &typ, const QString &plik, const QString &typJst = QStringLiteral("G"));

    std::unique_ptr<TDataModule1JB> modul;
    db::MemTable dane;
    QTemporaryDir katalog;
};
