#pragma once
// Fixture of the report-module tests: a pre-built database of the storage
// under test (built once per test program, copied for every test), the two
// logical databases on it, a session context of the unit 100 of JST 1 in the
// fourth quarter of 2019, a scripted dialog service, and a test family that
// keeps the rows of one report table in one memory table.
#include "../../core/ScriptedUi.h"
#include "reports/framework/KontekstSesji.h"
#include "reports/framework/dmSprawJB.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"

#include <QTemporaryDir>
#include <QVariant>
#include <memory>

// A family with one row table: Wczytaj and Zapisz use the base's loaders and
// writers for `tabela` under the row code `kod`.
class ModulTestowy : public TdtmSprawJB {
    Q_OBJECT
public:
    ModulTestowy(const KontekstSesji *k, const QString &tabela, const QString &kod, bool jedenRekord = false);

    bool Wczytaj(const QString &typ, int IDSPRAW) override;
    bool Zapisz(const QString &typ, int IDSPRAW, bool LiczSume, int OKRES2, const QString &OKRES, const QString &ROK,
                int ID_JB, int ID_JST) override;

    db::MemTable *Mem;
    QString tabela, kod;
    bool jedenRekord;
    int wywolaniaZapisz = 0;
    // Makes the next Zapisz write its rows and then fail (returns false).
    bool zawiedzPoZapisie = false;
};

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

    // The unit's row of the period (JBOBS) and its version row (JBDOP).
    void dodajJednostke(int idJb, const QString &typJst = QStringLiteral("G"), const QString &typJb = QStringLiteral("B"));
    void dodajDaneJednostki(int idJb, const QVariant &dpocz, const QVariant &dkon, const QString &przew,
                            const QString &skarbnik, int historia = 1);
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
