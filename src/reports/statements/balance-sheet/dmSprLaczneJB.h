#pragma once
// The combined balance sheet "BILL" of a unit group: the position-by-position
// sum of the current unit balance sheets ("BILJ") of the group's members in
// the session period. TdtmSprLaczne knows the members of the open group and
// the state of each member's report, counts the members' reports, warns when
// they may no longer match the combined sheet, and rebuilds the combined rows
// and remark block from them into the balance-sheet module's MemBILL and
// MemUwagi (saving them is the report's normal save).
//
// Members' positions are matched by the position: a position common to all
// units (ID_JB 0) by its id, a unit's own position by its name under its
// matched parent. Same-named own positions of two members under the same
// parent make one combined row; under different parents they stay apart.
//
// The group itself never counts as its own member. Nothing here asks the
// user anything.
#include "reports/framework/KontekstSesji.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace db {
class Database;
class MemTable;
} // namespace db

class TdtmSprawJB_Bil;

namespace dmSprLaczneJB {

// Set whenever the combined rows must be rebuilt from the members (a
// prepared "BILL" session, "Przelicz"); a completed rebuild clears it.
bool PrzeliczBilansLaczny();
void UstawPrzeliczBilansLaczny(bool przelicz);

} // namespace dmSprLaczneJB

// One member of the group as the member list shows it.
struct CzlonekGrupy {
    int ID_JB = 0;
    QString NazwaJB;
    QString TypSpr;     // empty without a report
    QString Stan;       // "Brak", "Otwarte", "Zatwierdzone"
    QString WersjaSl;   // "Brak", "Pierwotne", "Korekta n"
    QVariant IDSPRAW;   // the member's current report; null without one
};

class TdtmSprLaczne {
public:
    // `baza`: the report database; `kontekst`: the session (JST and period).
    TdtmSprLaczne(db::Database &baza, const KontekstSesji &kontekst, int idGrupy);

    int IdGrupy = 0;

    // The members of the group in the session period, by ID_JB.
    QVector<CzlonekGrupy> Czlonkowie() const;

    // The members' current unit balance sheets: all of them, those expected
    // but not made (version below 0) and those not approved yet.
    struct Liczby {
        int wszystkie = 0;
        int brakujace = 0;
        int otwarte = 0;
    };
    Liczby PoliczSprawozdania() const;
    // "Ilość sprawozdań - 2, brakujących - 0, nie zakończonych - 1"
    static QString KomunikatLiczb(const Liczby &l);

    // The warnings for a combined sheet (version IDSPRAW) that is not
    // rebuilt: a member's current report is not the one the sheet was built
    // from; a member's current report is open. At most one of each, in
    // that order.
    QStringList SprawdzListe(const TdtmSprawJB_Bil &modul, int IDSPRAW) const;

    // Rebuilds the combined rows (MemBILL) and the remark block (MemUwagi)
    // of the module from the members' current reports and notes which
    // reports they were (SkladBILL). Only while PrzeliczBilansLaczny is set;
    // when no member has a row nothing changes and the flag stays. True when
    // rebuilt. Raises on a database failure (nothing changed then).
    bool SumujBilanse(TdtmSprawJB_Bil &modul);

    // The key under which a position of the JST's year is summed (positions
    // by id: ID_BILPOZ -> its ID_JB, PARENT and NAZWA).
    struct Pozycja {
        int ID_JB = 0;
        int PARENT = 0;
        QString NAZWA;
    };
    static QString KluczPozycji(const QMap<int, Pozycja> &pozycje, int idBilPoz);
    // The JST's balance positions of the session year.
    QMap<int, Pozycja> PozycjeRoku() const;

private:
    db::Database &m_baza;
    KontekstSesji m_kontekst;
};
