#pragma once
// The cell matrix of a report laid out as edit fields: one edit per field,
// named "Ed_" + row prefix + column suffix, laid out in a grid, with the tab
// order down the columns or across the rows and the field table that drives
// the keyboard navigation. The edits filter their keys (decimal separator,
// no letters) and move by Enter, arrows and Ctrl+Home/End.
#include "reports/framework/formularz/TabelaPol.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <functional>

class QGridLayout;
class QLineEdit;
class QWidget;

// The names and tab orders of a matrix, without widgets.
struct UkladMacierzy {
    QStringList wiersze;    // row prefixes
    QStringList kolumny;    // column suffixes
    bool wKolumnach = true; // tab order runs down the columns
    // The fields by row and column where a field's name is not the row
    // prefix followed by the column suffix; an empty name leaves the cell
    // out (no edit, no place in the tab order). Empty: every cell by its
    // prefix and suffix.
    QList<QStringList> pola;

    static QString NazwaPola(const QString &wiersz, const QString &kolumna)
    {
        return QStringLiteral("Ed_") + wiersz + kolumna;
    }
    // The edit's name of cell (w, k); empty for a cell left out.
    QString Nazwa(int w, int k) const;
    int liczbaPol() const { return int(wiersze.size() * kolumny.size()); }
    // The tab order of cell (w, k).
    int kolejnosc(int w, int k) const;
    // The layout code of the field row: the column height, or minus the row length.
    int kodUkladu() const;
};

class MacierzPol : public QObject {
    Q_OBJECT
public:
    // Creates the edits as children of `rodzic`, placed in `siatka` (a grid
    // layout of `rodzic`) from (pierwszyWiersz, pierwszaKolumna) on. The
    // field table names them by their place among the parent's children:
    // children are only added to that parent while the matrix lives.
    MacierzPol(const UkladMacierzy &uklad, QWidget *rodzic, QGridLayout *siatka, int pierwszyWiersz = 0,
               int pierwszaKolumna = 0);

    const TabelaPol &tabela() const { return m_tabela; }
    int wierszTabeli() const { return m_wiersz; }
    QLineEdit *pole(const QString &wiersz, const QString &kolumna) const;
    QLineEdit *pole(const QString &nazwa) const { return m_pola.value(nazwa); }
    const QList<QLineEdit *> &polaWgKolejnosci() const { return m_wgKolejnosci; }

    // The decimal flag of the edits' key filter (or-ed with the period's forms).
    bool dziesietne = true;
    // Messages at the first and last field.
    bool cichy = false;
    // Read-only edits are passed over by the arrows.
    bool pomijajTylkoDoOdczytu = true;
    // A key that asked to go before the first field (1) or beyond the last (2).
    std::function<void(QLineEdit *pole, int wynik)> naKrawedzi;

protected:
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override;

private:
    UkladMacierzy m_uklad;
    TabelaPol m_tabela;
    int m_wiersz = 0;
    QHash<QString, QLineEdit *> m_pola;
    QList<QLineEdit *> m_wgKolejnosci;
};
