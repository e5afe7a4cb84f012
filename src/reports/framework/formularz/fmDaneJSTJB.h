#pragma once
// The read-only view of the reporting unit's data behind the input forms'
// "Informacje o j.s.t." button: voivodeship and county from the session's
// JST list row, the rest from the unit's address row valid at the period end.
#include <QDialog>
#include <QHash>

class QLineEdit;
class TdtmSprawJB;

namespace db {
class DataSet;
} // namespace db

class TfrmDaneJSTJB : public QDialog {
    Q_OBJECT
public:
    TfrmDaneJSTJB(db::DataSet *listaJst, db::DataSet *adres, QWidget *wlasciciel = nullptr);

    // The shown text of a field ("Wojewodztwo", "MIEJSC"...); the Kod GUS
    // fields are one each.
    QString Tekst(const QString &pole) const;

private:
    QHash<QString, QLineEdit *> m_pola;
};

namespace fmDaneJSTJB {

// Shows the view when the JST list is open and not empty. An address query
// that was closed is opened for the view and closed after it; one that was
// open stays open. Failures are passed over.
void ShowUnitData(db::DataSet *listaJst, db::DataSet *adres);
// The same on the session's JST list and the unit row of the report module
// `modul` (none: no unit row).
void ShowUnitData(const TdtmSprawJB *modul);

} // namespace fmDaneJSTJB
