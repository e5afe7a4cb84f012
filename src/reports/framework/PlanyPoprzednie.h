#pragma once
// The earlier report of the same year from which a new report takes its plan
// figures, and the copy of those figures: for the revenue and expenditure
// reports (D, W, F) the latest current report of the unit, type, subtype and
// part in an earlier period of the year; for the planned types the plan row
// of an earlier period matching the current one (Rb-30 to Rb-33: section,
// chapter, symbol and kind; Rb-34: section and chapter; Rb-50, Rb-27ZZ: the
// budget part), walked from the latest back to the first whose report was
// begun or has no registry row.
//
// A copy writes the plan column of every source row (with its
// classification) into the target version, every other amount 0, the unit's
// codes of the period and the target's report date; a registered (-1)
// target is made version 0 first, and the copy counts as a save of the
// target version (its JBSPRAWOZD.ZMIANA one more). It is one transaction
// (joined when one is open). The classification check afterwards is informational: the copy
// stands and the caller tells the user.
//
// Dictionaries (DB_JB) and rows (DBi_JB) may be two databases.
#include "core/OkresSprawozdawczy.h"

#include <QDate>
#include <QString>

namespace db {
class Database;
}

class PlanyPoprzednie {
public:
    PlanyPoprzednie(db::Database &sprawozdania, db::Database &slowniki, QDate koniecOkresu, QString typJst)
        : m_baza(sprawozdania), m_slowniki(slowniki), m_dkon(koniecOkresu), m_typJst(std::move(typJst))
    {
    }

    // What the search found: the period code of the earlier report (empty
    // when the walk stopped on a plan row without a registry row), its
    // IDSPRAW (0 then) and, for the planned types, the earlier plan row.
    struct Znalezione {
        bool jest = false;
        QString OKRES;
        int IDSPRAW = 0;
        int PODTYP = 0;
    };
    // The earlier report of `klucz` (its PODTYP the current plan row for the
    // planned types). None for ZN and the types that keep no plan.
    Znalezione znajdzPoprzednie(const KluczSprawozdania &klucz);

    // What a copy did.
    struct Wynik {
        bool skopiowano = false;      // a source and a target were found and the copy ran
        int wiersze = 0;              // rows written
        bool bledaKlasyfikacja = false;   // copied rows with a classification not valid in the period
        QString ostrzezenie;          // the warning to show, empty when none
    };
    // Copies the plan of the earlier report into the current period's report
    // of `klucz` (raises on a storage failure, nothing written then).
    Wynik przepiszPlan(const KluczSprawozdania &klucz);

    // Classification checks of a version's rows against the dictionaries
    // valid at the period's end.
    bool blednaKlasyfikacjaD(int IDSPRAW);
    bool blednaKlasyfikacjaW(int IDSPRAW);
    bool blednaKlasyfikacjaRB3x(int IDSPRAW, const QString &typ);
    bool blednaKlasyfikacjaRB50(int IDSPRAW);

    // The name of a partial report (empty when there is none).
    static QString nazwaCzastki(db::Database &slowniki, int CZAST);

private:
    Znalezione poprzedniWgPlanu(const KluczSprawozdania &klucz);
    // The target's IDSPRAW of the current period (made version 0 when it was
    // registered only); 0 when there is none.
    int cel(const KluczSprawozdania &klucz);
    // Replaces the target's rows of `tabela` by the source's with the copied
    // columns, every other amount 0; the rows written.
    int kopiujTabele(const QString &tabela, const QStringList &kopiowane, int zrodlo, int cel,
                     const KluczSprawozdania &klucz, const QString &warunek = {});
    // Section, chapter and paragraph of every row chosen by `sql` valid in
    // the dictionaries (`slownikPar`, paragraphs of the GPW pattern).
    bool wszystkieWazne(const QString &sql, int IDSPRAW, const QString &slownikPar, const QString &wzorGpw,
                        bool bezDzialu = false);

    db::Database &m_baza;
    db::Database &m_slowniki;
    QDate m_dkon;
    QString m_typJst;
};
