#pragma once
// Fixture of the report-module tests: a pre-built database of the storage
// under test (built once per test program, copied for every test), the two
// logical databases on it, a session context of the unit 100 of JST 1 in the
// fourth quarter of 2019, a scripted dialog service, and the test family:
// the rows of one report table in one memory table.
#include "../../core/ScriptedUi.h"
#include "reports/framework/KontekstSesji.h"
#include "reports/framework/RodzinaSprawozdan.h"
#include "reports/framework/dmSprawJB.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"

#include <QTemporaryDir>
#include <QVariant>
#include <memory>

// The test family, in the shape of every family: its layout is one memory
// table "Mem" + row code with the fields of `tabela`; it loads and saves that
// table with the module's row loader and writer (the one-record ones for
// `jedenRekord`, the debt-by-title ones for a JBPRB table) and counts the
// amounts when asked; its type's dictionaries are the chapters of the section
// of its current row; it holds back its table's controls.
class RodzinaTestowa : public RodzinaSprawozdan {
public:
    RodzinaTestowa(QString tabela, QString kod, bool jedenRekord = false);

    QVector<Tabela> UkladPamieci() const override;
    void Wczytaj(TdtmSprawJB &modul, const QString &typ, int IDSPRAW) override;
    void Zapisz(TdtmSprawJB &modul, int IDSPRAW, bool LiczSume, const KluczSprawozdania &klucz) override;
    void OtworzSlownikiTypu(TdtmSprawJB &modul, const QString &typ) override;
    void WstrzymajKontrolki(TdtmSprawJB &modul) override;
    void WznowKontrolki(TdtmSprawJB &modul) override;
    int AktualizujPozycje(TdtmSprawJB &modul, const QString &typ, const OkresSprawozdawczy &okres) override;

    QString nazwaPamieci() const { return QStringLiteral("Mem") + m_kod; }

    // What the tests watch and steer.
    int wywolaniaZapisz = 0;
    bool zawiedzPoZapisie = false;   // the next save writes its rows, then fails
    int zmianyPozycji = 0;           // what a new version's alignment reports

private:
    db::MemTable &pamiec(TdtmSprawJB &modul) const;

    QString m_tabela, m_kod;
    bool m_jedenRekord;
};

// A report module of the test family.
class ModulTestowy : public TdtmSprawJB {
    Q_OBJECT
public:
    ModulTestowy(const KontekstSesji *k, const QString &tabela, const QString &kod, bool jedenRekord = false);

    RodzinaTestowa &rodzina() const { return static_cast<RodzinaTestowa &>(*Rodzina()); }
    db::MemTable *Mem;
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
