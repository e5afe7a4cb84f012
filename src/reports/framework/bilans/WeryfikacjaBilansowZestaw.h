#pragma once
// The window of the balance-sheet verification summary: the session period,
// one tab per statement type with the units whose statement is missing or has
// findings, the error list of the chosen statement and the printout.
#include <QDialog>
#include <QHash>
#include <QList>

#include "platform/db/DataSet.h"

class QLineEdit;
class QTabWidget;
class QPushButton;
class TdmWeryfikacjaBilansowZestaw;
namespace db {
class DataGrid;
class DataSource;
} // namespace db

class TfmWeryfikacjaBilansowZestaw : public QDialog {
    Q_OBJECT
public:
    TfmWeryfikacjaBilansowZestaw(TdmWeryfikacjaBilansowZestaw &dane, const QString &rokPelny, const QString &okresTekst,
                                 QWidget *parent = nullptr);

    // "Lista błędów w wybranym sprawozdaniu": the error list of the current
    // row, or the information why there is none.
    void ListaBledow();
    // "&Podgląd wydruku": the printout of the shown tab's findings, or the
    // information that the list is empty.
    void PodgladWydruku();
    // Makes tab `i` current (its type's rows, its kept row).
    void UstawZakladke(int i);

    // The first unit whose name begins with the text (any case) becomes
    // current; false when none does.
    bool SzukajJednostki(const QString &poczatekNazwy);

    QTabWidget *Zakladki() const { return m_zakladki; }
    QPushButton *PrzyciskListyBledow() const { return m_lista; }
    QPushButton *PrzyciskPodgladu() const { return m_podglad; }

    // A caption split into two lines at the blank nearest its middle.
    static QString PodzielNaDwieLinie(const QString &tekst);

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void zakladkaZmieniona(int i);
    void rozmiescKolumny();
    void pokazSzukanie(db::DataGrid *siatka);
    void ukryjSzukanie();

    TdmWeryfikacjaBilansowZestaw &m_dane;
    QTabWidget *m_zakladki = nullptr;
    QPushButton *m_lista = nullptr;
    QPushButton *m_podglad = nullptr;
    QLineEdit *m_szukaj = nullptr;
    db::DataSource *m_zrodlo = nullptr;
    QList<db::DataGrid *> m_siatki;
    QHash<int, db::Bookmark> m_zakladkiWierszy;
    int m_biezaca = 0;
};
