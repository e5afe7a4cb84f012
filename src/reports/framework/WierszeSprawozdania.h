#pragma once
// The rows of a report version moving between a report table and a family's
// memory table by position (layout: TabeleSprawozdan::PolaPamieci, then the
// family's own fields).
//
// Loading: column i of the table goes into field i (the head's identifiers
// by name, since a few tables keep ID_JST before ID_JB; calculated fields and
// the buffer table's last column BUF_ID are skipped); JESTU is "U" for a row
// whose UWAGI is not empty; the position lists number LP in load order.
//
// Writing replaces the version's stored rows by the memory rows, as one
// transaction (joined when one is open): the delete, then one prepared insert
// for every row, where each value comes from is settled once per save. The
// head (IDSPRAW, ID_JST, ID_JB, the unit's codes of its JBOBS row, the period)
// comes from the save, the values the report's plan row decides from that
// row, everything from DAT_SKW on from the memory fields by position (an empty
// DAT_SKW takes the header's report date). The debt-by-title tables keep no
// WK, PK, GK, GT, take their PT from the plan row and store the full year.
//
// Failures raise; a writer that raises inside its own transaction has stored
// nothing.
#include "core/OkresSprawozdawczy.h"
#include "reports/framework/TrybOdczytu.h"

#include <QString>
#include <QVariant>

namespace db {
class DataSet;
class Database;
class MemTable;
} // namespace db

class WierszeSprawozdania {
public:
    // The values a report's plan row (JBSPRAWPLAN) imposes on its rows.
    struct Plan {
        bool jest = false;   // the plan stands on a row
        QVariant VAL1, VAL2, DZIAL, ROZDZIAL;
        // The current record of an open plan query; none when it is closed or empty.
        static Plan Z(const db::DataSet &plan);
    };
    struct Ustawienia {
        TrybOdczytu tryb;             // where the loaders read
        bool noweFormularzeN = true;  // "N" reads JBN21 (periods ending in 2008 or later), else JBN2
        Plan plan;                    // the plan row of the report being written
    };
    // One save of one table.
    struct Zapis {
        QString kod;                // the row code ("RB30", "ZNZ"...): decides what the plan row imposes
        int IDSPRAW = 0;
        KluczSprawozdania klucz;    // the unit, its JST and the period of the head
        QString tekstWstawiania;    // TabeleSprawozdan::TekstWstawiania of the table
        QString tekstUsuwania;      // TabeleSprawozdan::TekstUsuwania of the table
        bool LiczSume = false;      // the writer answers the sum of the amounts written

        // The save of the report table `tabela` (its statements from the catalogue).
        static Zapis Tabeli(const QString &kod, const QString &tabela, int IDSPRAW, const KluczSprawozdania &klucz,
                            bool LiczSume);
    };

    explicit WierszeSprawozdania(db::Database &baza);
    WierszeSprawozdania(db::Database &baza, Ustawienia ustawienia);

    // The load statement of a row code (empty for a code that names no table).
    QString zapytanie(const QString &kod) const;
    // The version's rows of the code into the memory table (emptied first),
    // standing on the first.
    void wczytaj(int IDSPRAW, db::MemTable &mem, const QString &kod) const;
    // The same, always exactly one record (an empty one when nothing is stored).
    void wczytajJedenRekord(int IDSPRAW, db::MemTable &mem, const QString &kod) const;

    // Each answers, with Zapis::LiczSume, the amounts written in cents (each
    // amount rounded to the cent; see GroszeWiersza), else 0.
    // Every memory row, for the tables from DAT_SKW on (insert parameter 12).
    qint64 zapiszWiersze(const Zapis &z, db::MemTable &mem) const;
    // The current memory record only (the head alone when there is none);
    // the memory table has exactly two fields more than the insert has parameters.
    qint64 zapiszJedenRekord(const Zapis &z, db::MemTable &mem) const;
    // The debt-by-title tables: every row, or the current record; the memory
    // table has exactly six fields more than the insert has parameters.
    qint64 zapiszWierszePRB(const Zapis &z, db::MemTable &mem) const;
    qint64 zapiszRekordPRB(const Zapis &z, db::MemTable &mem) const;

    // The amounts of a memory row (float, currency and BCD fields from
    // `odPola` up to JESTU), each rounded to the cent, in cents.
    static qint64 GroszeWiersza(const db::DataSet &mem, int wiersz, int odPola);

private:
    void wczytajWiersze(int IDSPRAW, db::MemTable &mem, const QString &kod, bool jedenRekord) const;
    qint64 zapisz(const Zapis &z, db::MemTable &mem, bool prb, bool jedenRekord) const;

    db::Database &m_baza;
    Ustawienia m_ustawienia;
};
