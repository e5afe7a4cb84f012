#pragma once
// Small widget pieces the debt report forms lay their pages out with, beside
// the frame's own (TFrmKomorkiJB: pages, scrolling, captions, a grid's
// columns): the heading tables and row captions of the cell matrices, the
// grids' current cell by field name, and a drop-down laid over a grid cell
// that writes the chosen code into the row.
#include <QComboBox>
#include <QPointer>
#include <QString>
#include <QStringList>

class QGridLayout;
class QWidget;
namespace db {
class DataGrid;
class DataSet;
} // namespace db

namespace KontrolkiKomorek {

// A heading over the cells: UTF-8 text over the rows w .. w+wysokosc-1 and
// the columns k .. k+szerokosc-1 of the page's grid layout.
struct NaglowekKomorek {
    const char *napis;
    int w, k, wysokosc = 1, szerokosc = 1;
};
void Naglowki(QWidget *rodzic, QGridLayout *siatka, std::initializer_list<NaglowekKomorek> naglowki);
// Row captions (UTF-8) in column 0 from the row w0 on, each at least `szerokosc` pixels wide.
void OpisyWierszy(QWidget *rodzic, QGridLayout *siatka, int w0, std::initializer_list<const char *> opisy, int szerokosc);
// The field of the grid's current column; empty when none.
QString PoleKolumny(const db::DataGrid *siatka, int kolumna);
// The row of the dataset's current record (the record being inserted
// included), 0-based; the grid's current row when the model has none.
int BiezacyWiersz(const db::DataGrid *siatka);
// Moves the grid's current cell to the field's column of the current row.
void UstawKolumne(db::DataGrid *siatka, const QString &pole);

} // namespace KontrolkiKomorek

// A list of codes with their names laid over the current cell of a grid:
// the code chosen is written into the field of the row (put in edit first);
// choosing or leaving the list hides it and gives the focus back to the grid.
class WyborKodu : public QComboBox {
    Q_OBJECT
public:
    explicit WyborKodu(QWidget *rodzic = nullptr);

    // The items: code and name, shown as "code;name" is chosen.
    void UstawPozycje(const QList<QPair<QString, QString>> &pozycje);
    // Lays the list over the grid's current cell of `pole`, stands on the
    // row's code and opens it.
    void Pokaz(db::DataGrid *siatka, db::DataSet *wiersze, const QString &pole);
    // The code chosen written into the row; the list hidden (closing it: RXLook...CloseUp).
    void Wybierz(int indeks);
    void Zamknij();
    void showPopup() override;
    void hidePopup() override;

protected:
    void focusOutEvent(QFocusEvent *zdarzenie) override;
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override;

private:
    QPointer<db::DataGrid> m_siatka;
    QPointer<db::DataSet> m_wiersze;
    QString m_pole;
    bool m_doOtwarcia = false;   // the list is to drop once the current event is handled
};
