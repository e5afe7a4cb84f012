#pragma once
// One tab of a position-list form (Rb-N from 2008, Rb-ZN): the header block
// that repeats the statutory form (a caption per column, captions spanning a
// group of columns, the column numbers under them, "Wyszczególnienie" written
// upwards), the grid of the part's rows in a scroll box that shows it whole,
// and the name of the current row's position under it.
//
// The grid has no title row and no indicator column; its keys are the key
// table of SterownikPozycji, characters typed go through the report grid key
// filter and are dropped on a sum row. Read-only columns and sum rows are
// light yellow, a top position's sum row also underlined; neither opens a
// cell editor.
#include "reports/framework/formularz/FiltrKlawiszy.h"
#include "reports/framework/formularz/pozycje/SterownikPozycji.h"

#include <QWidget>
#include <memory>

class QLineEdit;
class QScrollArea;
namespace db {
class DataGrid;
class DataSource;
} // namespace db

// A column of the grid as the statutory form shows it.
struct KolumnaPozycji {
    QString pole;
    QString napis;               // "\r\n" breaks a line
    QString grupa;               // the caption spanning it and its neighbours with the same one
    bool tylkoDoOdczytu = false;
};

class NaglowekPozycji;

class SiatkaPozycji : public QWidget {
    Q_OBJECT
public:
    SiatkaPozycji(db::DataSource *zrodlo, QVector<KolumnaPozycji> kolumny, QWidget *rodzic = nullptr);
    ~SiatkaPozycji() override;

    db::DataGrid *Siatka = nullptr;
    QScrollArea *Przewijanie = nullptr;
    QLineEdit *Nazwa = nullptr;
    NaglowekPozycji *Naglowek = nullptr;

    // The filter context of a typed key; by default the current report module's.
    std::function<KontekstFiltra()> kontekst;

    SterownikPozycji &Sterownik() { return *m_sterownik; }
    const QVector<KolumnaPozycji> &Kolumny() const { return m_kolumny; }

    // The rows that hold sums (unset: none), read again whenever the rows change.
    void UstawSumy(std::function<drzewo::SumyDrzewa()> sumy);
    const drzewo::SumyDrzewa &Sumy() const { return m_sumy; }
    void OdswiezSumy();
    // A top position's sum row (PARENT 0) is underlined.
    bool podkreslGlowne = true;
    // A click moves down over sum rows.
    bool klikniecieZaSumy = true;

    void UstawTylkoDoOdczytu(bool tylkoDoOdczytu);
    // The grid as high as its rows, so that the scroll box shows all of them.
    void DopasujWysokosc();
    // The first row that may be typed into, in its first editable column.
    void NaPoczatek();
    // Puts the grid's cursor where the controller stands.
    void Synchronizuj();
    // The column the cursor stands on, by field name.
    QString PoleBiezace() const;

    // What a cell looks like (painting and editing).
    struct Wyglad {
        bool tlo = false;          // light yellow
        bool podkreslona = false;
        bool edytowalna = true;
    };
    Wyglad WygladKomorki(int wiersz, int kolumnaModelu) const;

protected:
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override;

private:
    void ustawKolumny();
    bool klawisz(QObject *obiekt, class QKeyEvent *k);

    QVector<KolumnaPozycji> m_kolumny;
    std::unique_ptr<SterownikPozycji> m_sterownik;
    std::function<drzewo::SumyDrzewa()> m_zrodloSum;
    drzewo::SumyDrzewa m_sumy;
};

// The header block over a grid: drawn in the grid's column positions.
class NaglowekPozycji : public QWidget {
    Q_OBJECT
public:
    NaglowekPozycji(SiatkaPozycji &siatka);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *zdarzenie) override;

private:
    int wysokoscNapisow() const;
    int wysokoscGrupy() const;
    SiatkaPozycji &m_siatka;
};
