#pragma once
// Fixture of the report-module tests: a pre-built database of the storage
// under test (built once per test program, copied for every test), the two
// logical databases on it, a session context of the unit 100 of JST 1 in the
// fourth quarter of 2019 and a scripted dialog service. The modules under
// test are of the test family (ModulTestowy).
#include "../../core/ScriptedUi.h"
#include "ModulTestowy.h"
#include "reports/framework/KontekstSesji.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"

#include <QTemporaryDir>
#include <QVariant>
#include <memory>

class BazaTestowa : public ScriptedUi {
protected:
    void SetUp() override;
    void TearDown() override;

    db::Database &baza() { return *m_dbi; }
    bool serwer() const { return m_dbi->isServer(); }

    // One statement; the value of the first column of the first row of a select.
    void wykonaj(const QString &sql, const QVariantList &p = {});
    QVariant wartosc(const QString &sql, const QVariantList &p = {});
    int liczba(const QString &sql, const QVariantList &p = {}) { return wartosc(sql, p).toInt(); }

    // The unit's row of the period (JBOBS; the fourth quarter of `rok`) and its version row (JBDOP).
    void dodajJednostke(int idJb, const QString &typJst = QStringLiteral("G"), const QString &typJb = QStringLiteral("B"),
                        const QString &rok = QStringLiteral("19"));
    // The session moved to the fourth quarter of `rok` ("07"), the unit's row of that year added.
    void czwartyKwartal(const QString &rok);
    // The session's unit becomes the unit group `idGrupy` of the fixture's
    // period with the members `czlonkowie` (JBGRUPS).
    void grupa(int idGrupy, const QList<int> &czlonkowie);
    void dodajDaneJednostki(int idJb, const QVariant &dpocz, const QVariant &dkon, const QString &przew,
                            const QString &skarbnik, int historia = 1);
    // The key of a report of the fixture's period (year "19", fourth quarter).
    static KluczSprawozdania klucz(const QString &typ, int idJb = kJb, int czast = 0, int podtyp = 0);
    // Another pre-built database of the storage under test, in a file of its own.
    std::unique_ptr<db::Database> innaBaza(const QString &nazwa);
    // A plan row; returns its PODTYP.
    int dodajPlan(const QString &typ, const QString &val1, const QString &val2 = {}, const QString &dzial = {},
                  const QString &rozdzial = {});

    KontekstSesji kontekst;
    static constexpr int kJb = 100;
    static constexpr int kJst = 1;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<db::Database> m_dbi, m_db;
};
