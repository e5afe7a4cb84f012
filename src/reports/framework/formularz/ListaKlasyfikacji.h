#pragma once
// The lookup list of a classification cell: a combo box laid over the cell,
// listing the dictionary's codes with their names; a choice writes the code
// into the row's field.
#include "reports/framework/formularz/KontrolaKlasyfikacji.h"

#include <QComboBox>
#include <QPointer>

namespace db {
class DataGrid;
class DataSet;
} // namespace db

class ListaKlasyfikacji : public QComboBox {
    Q_OBJECT
public:
    explicit ListaKlasyfikacji(QWidget *rodzic = nullptr);

    // Fills the list from the choice and stands on the row's code. The
    // grid's column 1 or 2 clears the former bindings first.
    void Pokaz(const WyborKlasyfikacji &wybor, db::DataSet *wiersze);
    // Drops the bindings and hides the list.
    void Wyczysc();
    const QString &pole() const { return m_pole; }
    void showPopup() override;

private:
    void wybrano(int indeks);

    QString m_pole;
    QPointer<db::DataSet> m_wiersze;
};
