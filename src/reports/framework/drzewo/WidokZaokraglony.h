#pragma once
// The representation switch of the tree forms (Rb-WS, Rb-UN, Rb-UZ): the
// rows as stored, edited in grosze, or a copy rounded to whole złoty or to
// whole thousands of złoty for viewing only. The copy lives in a memory table
// of the same fields; it is rebuilt from the exact rows whenever a rounded
// representation is chosen, and it refuses every edit with the information
// that the representation is for viewing.
//
// With the sums of the form given, the parents of a rounded copy are the sums
// of their rounded children (the printout's columns then add up); without
// them each parent is its own exact sum rounded.
//
// No widgets: the form shows Pokazywane() and feeds the choice of its
// drop-down (NazwyReprezentacji) to Wybierz.
#include "reports/framework/drzewo/SumyDrzewa.h"

namespace db {
class DataSet;
class MemTable;
} // namespace db

namespace drzewo {

class WidokZaokraglony {
public:
    // `pola`: the amounts rounded; the other fields are copied as they are.
    WidokZaokraglony(db::MemTable &dokladne, db::MemTable &zaokraglone, QStringList pola);

    // The sums of the form (nullptr: parents not summed again).
    void UstawSumy(const SumyDrzewa *sumy) { m_sumy = sumy; }

    Reprezentacja Biezaca() const { return m_biezaca; }
    bool Zaokraglona() const { return m_biezaca != Reprezentacja::Grosze; }
    // The table the form shows now.
    db::MemTable &Pokazywane() const;
    db::MemTable &Dokladne() const { return m_dokladne; }
    db::MemTable &Zaokraglone() const { return m_zaokraglone; }

    // Switches to the representation; a rounded one is built again from the
    // exact rows. The exact rows keep their current row.
    void Wybierz(Reprezentacja r);
    // Builds the rounded copy again when a rounded representation is shown
    // (after a load, a group fill).
    void Odswiez();

    // "Aktualnie wybrana reprezentacja danych służy tylko do przeglądu ..."
    static const QString &KomunikatTylkoPodglad();
    // The refusal of an edit of a rounded copy: the silent cancellation, the
    // information told from the event loop. Set as the copy's before-edit
    // and before-insert handler.
    static void OdmowEdycji(db::DataSet &);

    // Fills `cel` (fields by name) with the rows of `zrodlo`, the amounts
    // `pola` rounded as `r` shows them; with `sumy`, the parents are then the
    // sums of the rounded children. The handlers of `cel` are held back meanwhile.
    static void WypelnijZaokraglone(const db::DataSet &zrodlo, db::MemTable &cel, Reprezentacja r, const QStringList &pola,
                                    const SumyDrzewa *sumy);

private:
    db::MemTable &m_dokladne;
    db::MemTable &m_zaokraglone;
    QStringList m_pola;
    const SumyDrzewa *m_sumy = nullptr;
    Reprezentacja m_biezaca = Reprezentacja::Grosze;
};

} // namespace drzewo
