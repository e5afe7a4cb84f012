#pragma once
// Quick search in a grid column: F3 opens a small edit over the current
// column; what is typed is looked up at once in that column's field, as a
// prefix in any letter case, and the grid follows the found row. Enter or
// Escape closes the box.
#include "reports/framework/formularz/UkladSiatki.h"

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QObject;

namespace db {
class DataGrid;
class DataSet;
} // namespace db

// The decisions, without widgets.
class SzybkieSzukanie {
public:
    // A search needs a dataset, a grid that selects cells (not whole rows), a
    // current column with a data field that is not a memo or blob.
    static bool MoznaSzukac(const UkladSiatki &siatka);
    // Goes to the first row whose field begins with the text (trimmed), in
    // any letter case; false (and the row kept) when none does.
    static bool Szukaj(db::DataSet &dane, const QString &pole, const QString &tekst);
};

class TFrmSzybkieSzukanie : public QDialog {
    Q_OBJECT
public:
    TFrmSzybkieSzukanie(QWidget *wlasciciel, db::DataGrid *siatka);

    QLineEdit *MaskEditSzukane = nullptr;

    bool MoznaSzukac() const;
    // One lookup of the edit's text.
    void Szukaj();
    // Places the box over the grid's current column.
    void UstawPolozenie();

protected:
    void showEvent(QShowEvent *zdarzenie) override;
    void keyPressEvent(QKeyEvent *zdarzenie) override;

private:
    QPointer<db::DataGrid> m_siatka;
    UkladSiatki m_uklad;
    QString m_pole;
};

namespace SzybkieSzukanieFM {

// F3 in a data grid that does not select whole rows: the key is taken, the
// search runs and the answer is true; otherwise false and the key untouched.
bool SzybkieSzukanieKlawisz(QWidget *formularz, QObject *nadawca, int &klawisz);
// Opens the search box over the grid's current column (modal). A failure is
// shown as "Błąd w opcji wyszukiwania danych w kolumnie tabeli".
void SzybkieSzukanie(QWidget *formularz, db::DataGrid *siatka);

} // namespace SzybkieSzukanieFM
