#pragma once
// Copies the values of the current row of one dataset into the current row of
// another, field by field matched by name (case-insensitive): report rows
// moving between main tables, buffer tables and export tables. The caller
// positions both datasets and edits and posts the destination.
//
// The fields of the iterated dataset (the source, or the destination when
// iterating over it) from the first to the last index are gone through; a
// field whose upper-cased name is excluded, that has no namesake in the other
// dataset, or whose destination field is calculated or a lookup, is left
// alone. NULL values are copied as NULL.
#include <QSet>
#include <QString>

namespace db {
class DataSet;
} // namespace db

namespace ZDutils {

class TPrzypiszPolaWgNazw {
public:
    // Errors are reported (context "ZDutils.TPrzypiszPolaWgNazw.Create") and raised again.
    TPrzypiszPolaWgNazw(db::DataSet *zrodlo, bool iterujPoCelu, db::DataSet *cel);

    // Another dataset resets the first index to 0 and the exclusions; when it
    // is the iterated one, the last index becomes its last field.
    void UstawZrodlo(db::DataSet *zrodlo);
    void Pomin(const QString &nazwaPola);

    int PierwszyIndeks = 0;
    int OstatniIndeks = -1;

    // Errors are reported (context "ZDutils.TPrzypiszPolaWgNazw.PrzypiszPola") and raised again.
    bool PrzypiszPola();

private:
    db::DataSet *iterowany() const { return m_iterujPoCelu ? m_cel : m_zrodlo; }
    void zresetuj(bool iterowanyZmieniony);

    db::DataSet *m_zrodlo = nullptr;
    db::DataSet *m_cel = nullptr;
    bool m_iterujPoCelu = false;
    QSet<QString> m_pominiete;
};

// False when either dataset is missing; otherwise copies (with the first and
// last index when they are not -1) and answers true. A failure is reported
// ("Błąd w trakcie przetwarzania danych.", context "ZDutils.PrzypiszPolaWgNazw")
// and answers false.
bool PrzypiszPolaWgNazw(db::DataSet *zrodlo, db::DataSet *cel, bool iterujPoCelu, int pierwszyIndeks = -1,
                        int ostatniIndeks = -1);

} // namespace ZDutils
