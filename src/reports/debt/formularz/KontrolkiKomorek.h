#pragma once
// Small widget pieces the debt report forms lay their pages out with: the
// captions of the cell matrices, named pages of the page control, pages that
// scroll, the grids' columns chosen by field name, and a drop-down laid over
// a grid cell that writes the chosen code into the row.
#include <QComboBox>
#include <QStyledItemDelegate>
#include <functional>
#include <QPointer>
#include <QString>
#include <QStringList>

class QLabel;
class QTabWidget;
class QWidget;
namespace db {
class DataGrid;
class DataSet;
} // namespace db

namespace KontrolkiKomorek {

// A caption: a raised, centred column heading, or a row caption on the left.
QLabel *Napis(QWidget *rodzic, const QString &tekst, bool naglowek = true);
// A page of the page control, named.
QWidget *NowaStrona(QTabWidget *strony, const char *nazwa, const QString &tytul);
// Lays `tresc` on `strona` in a scroll area (for windows smaller than the cells); `tresc`.
QWidget *Przewijana(QWidget *strona, QWidget *tresc);
// Shows the grid's columns of `pola` in that order and hides the others.
void Kolumny(db::DataGrid *siatka, const QStringList &pola);
// The grid's column of a field (letter case ignored); -1 when there is none.
int KolumnaPola(const db::DataGrid *siatka, const QString &pole);
// The field of the grid's current column; empty when none.
QString PoleKolumny(const db::DataGrid *siatka, int kolumna);
// The row of the dataset's current record (the record being inserted
// included), 0-based; the grid's current row when the model has none.
int BiezacyWiersz(const db::DataGrid *siatka);
// Moves the grid's current cell to the field's column of the current row.
void UstawKolumne(db::DataGrid *siatka, const QString &pole);

} // namespace KontrolkiKomorek

// A grid column of a yes/no field drawn as a check box: it opens no text
// editor; a click on it toggles the box through `przelacz` (the form decides
// whether the row may be changed).
class KolumnaWyboru : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit KolumnaWyboru(QObject *rodzic = nullptr) : QStyledItemDelegate(rodzic) {}

    std::function<void(const QModelIndex &komorka)> przelacz;
    // The box of a cell as the model shows the field ("True").
    static bool Zaznaczona(const QModelIndex &komorka);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override { return nullptr; }
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
};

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

protected:
    void focusOutEvent(QFocusEvent *zdarzenie) override;

private:
    QPointer<db::DataGrid> m_siatka;
    QPointer<db::DataSet> m_wiersze;
    QString m_pole;
};
