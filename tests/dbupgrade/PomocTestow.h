#pragma once
// What the upgrade tests share: a fresh database of the storage under test
// (DB_JB, optionally built as the pre-built one), a scripted dialog service,
// a fatal stop that raises instead of ending the program, reading rows and a
// text dump of a whole database (rows and structure) for comparisons.
#include "../core/ScriptedUi.h"
#include "core/ZDutils/Zakladka.h"
#include "dbupgrade/AktualizacjaBazy.h"
#include "platform/db/Database.h"
#include "support/TestDb.h"

#include <QString>
#include <QStringList>
#include <QMap>
#include <QVariant>
#include <memory>

// Raised by the fatal stop registered for the tests.
struct ZatrzymanieTestowe {
    QString komunikat;
};

namespace pomoc {

using testing_support::kolumny;
using testing_support::liczba;
using testing_support::tekst;
using testing_support::wartosc;
using testing_support::wiersze;
using testing_support::wykonaj;
// Every table's rows (sorted; CONF without the record of the quick start) and
// the structure: tables, columns, indexes, triggers, views and generators.
QString zrzut(db::Database &d);
// The structure of a database as comparable text, one entry per line:
// columns in their order with their declared types, indexes, triggers,
// views and generators (names upper case; the server's own domain names left out).
// Read whole at once (a snapshot), or table by table.
QStringList struktura(db::Database &d, bool wMigawce = true);
// Server: the format number of every user table.
QMap<QString, int> formatyTabel(db::Database &d);
bool serwer();

} // namespace pomoc

class TestAktualizacji : public ScriptedUi {
protected:
    void SetUp() override;
    void TearDown() override;

    // The pre-built database of the program in DB_JB.
    void zbudujBaze();
    db::Database &baza() { return m_baza->db(); }
    // The version CONF "WerPl" records.
    QString wersjaZapisana();
    // A new upgrade on DB_JB (of a shared installation or not), kept until the next.
    TAktualizacjaBazy &aktualizacja(bool wspolna = false);
    // The rows as texts joined by "|", dates without their time.
    QStringList tekstem(const QString &sql, const QVariantList &w = {});

    std::unique_ptr<testing_support::TempDatabase> m_baza;
    std::unique_ptr<TAktualizacjaBazy> m_aktualizacja;
};
