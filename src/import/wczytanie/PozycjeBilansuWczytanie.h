#pragma once
// Balance rows of a loaded balance sheet on this database's positions. A
// balance row names its position by the sender's id; the position is found
// here by its dictionary id (a position every unit shares) or, for a unit's
// own position, by its name under the counterpart of its parent, and added
// under that parent when the unit has no such position yet (an own position
// is reused at every later load, never added twice).
//
// A row whose position has no counterpart and cannot be added (a shared
// position the database lacks, an own position without a parent, under a
// parent that takes no children or already has 99) refuses the whole report:
// nothing is stored under the sender's id. Runs in the caller's transaction.
#include "reports/framework/OpisTypuSprawozdania.h"

#include <QHash>
#include <QString>
#include <QVariantMap>

namespace db {
class Database;
}

namespace import {

class PozycjeBilansuWczytanie {
public:
    PozycjeBilansuWczytanie(db::Database &baza, int bufId);

    // The balance rows of buffered report `b` replace those of database
    // header `n`. Raises EAbstractError (a Polish reason) on a refusal.
    void PrzepiszBilans(const QString &typ, int n, int b);

    // Database position for buffered position `idBufora` (added when it is an
    // own position the unit lacks).
    int PozycjaBazy(int idBufora);

    // The receiving units' positions opened for the year and period: for each
    // JST and report type of this workstation's buffered headers that has no
    // position of the year, the balance positions' synchronisation with the
    // dictionary (the program's service, UslugiWczytania) runs and is
    // written. Positions a JST keeps are never rewritten by an import. True.
    bool AktualizujPozycjeJednostek(const QString &rok, const QString &okres);
    // AktualizujPozycjeJednostek, then KlasyfikujPozycjeBilansu (the wizard,
    // when it reaches the balance page). True.
    bool PrzygotujPozycjeBilansu(const QString &rok, const QString &okres);

    // Classifies this workstation's buffered positions of the year and period
    // against the database's (STATUS): "B" dictionary positions stay "B" when
    // the database has their dictionary id, else "D"; the unit's own
    // positions ("I") stay "I" when they match a visible position of the unit
    // under the counterpart of their parent, or can be added there (their
    // parent is itself to be added, or takes children), else "N". With no
    // database position for the period every position but "B" becomes "I".
    // Fills the map of matched positions. One transaction.
    void KlasyfikujPozycjeBilansu(const QString &rok, const QString &okres);
    // Whether the buffer holds own positions to be added (the wizard's page
    // "Niezgodne pozycje bilansu").
    bool SaNowePozycjeBilansu();
    // Buffered ID_BILPOZ -> database ID_BILPOZ of the last classification.
    const QHash<int, int> &Slownik() const { return m_slownik; }

    // Positions added by the last PrzepiszBilans.
    int Dodane() const { return m_dodane; }

private:
    // The dictionary's positions of the year opened for the JST where the
    // database has none of the type for it (the program's service); false
    // when they could not be written.
    bool otworzPozycje(const QString &typ, const QString &rok, const QString &okres, int idJst);
    // The same for the database header's year and JST, for the report's type
    // and the types of the buffered shared positions; raises EAbstractError.
    void otworzPozycjeNaglowka(const QString &typ);
    // PrzepiszBilans of the JST's own balance sheets (Bilans::jst), on its
    // declared tables.
    void przepiszBilansJst(const OpisTypuSprawozdania::Bilans &bilans, int n, int b);

    db::Database &m_baza;
    int m_bufId;
    QVariantMap m_naglowek;        // the database header's unit and period
    QHash<int, int> m_mapa;        // buffered ID_BILPOZ -> database ID_BILPOZ
    QHash<int, int> m_slownik;     // the same, of the last classification
    int m_dodane = 0;
};

} // namespace import
