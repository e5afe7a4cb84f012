#pragma once
// A strip of widgets laid along a data grid's columns: every widget stands
// over (or under) the columns of its fields, as wide as they are together,
// and follows them when they are resized, moved, hidden or scrolled. The
// header cells above a report grid and the sum boxes below it are such strips.
#include <QPointer>
#include <QStringList>
#include <QVector>
#include <QWidget>

class QLabel;
namespace db {
class DataGrid;
} // namespace db

class PasekKolumn : public QWidget {
    Q_OBJECT
public:
    // `wysokoscWiersza`: the height of one line of the strip (pixels).
    PasekKolumn(db::DataGrid *siatka, int wierszy, QWidget *rodzic = nullptr, int wysokoscWiersza = 0);

    // Puts `w` (made a child of the strip) over the shown columns among
    // `pola`, in lines `wiersz` to `wiersz + wierszy - 1`. A widget none of
    // whose columns is shown is hidden.
    void Dodaj(QWidget *w, const QStringList &pola, int wiersz = 0, int wierszy = 1);
    // A framed, centred, wrapped text cell (a header cell).
    QLabel *DodajNapis(const QString &tekst, const QStringList &pola, int wiersz = 0, int wierszy = 1);
    // Lays the widgets out again (the grid's columns changed).
    void Uloz();
    // A widget's own visibility, apart from its columns being shown.
    void UstawWidoczny(QWidget *w, bool widoczny);

protected:
    bool event(QEvent *zdarzenie) override;
    void resizeEvent(QResizeEvent *zdarzenie) override;
    void showEvent(QShowEvent *zdarzenie) override;

private:
    struct Element {
        QPointer<QWidget> widget;
        QStringList pola;
        int wiersz = 0;
        int wierszy = 1;
        bool widoczny = true;
    };
    // Lays one widget out; false when it widened a column (the strip is then
    // laid out again on the column's resize).
    bool uloz(Element &e);

    QPointer<db::DataGrid> m_siatka;
    QVector<Element> m_elementy;
    int m_wierszy;
    int m_wysokosc;
};
