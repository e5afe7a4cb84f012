#pragma once
// The window "Eksport danych do innych systemów": the export of the executed
// amounts for other vendors' programs, one tab per target format, with the
// earlier period, the units, the file date and folder, and the grid of the
// sums the last run wrote.
#include "dispatch/EksportObcy.h"
#include "reports/framework/KontekstSesji.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace wysylka {

// The session a window works for.
struct SesjaObcy {
    QString rok, okres;       // the session period
    QString nazwaOkresu;      // "IV kwartał"
    int numer = 0;            // the period's number (1..16)
    QDate koniec;             // the period's last day
    int idJbAktualna = 0;     // the unit selected in the main window
    QString folder;           // the archive folder
    QString szablonTsoft;     // the template "Obroty.DBF"
};

class OknoEksportuObcego : public QDialog {
    Q_OBJECT
public:
    OknoEksportuObcego(db::Database &baza, SesjaObcy sesja, QWidget *parent = nullptr);

    // "Wykonaj" of the current tab.
    void wykonaj();
    const QList<WierszObcy> &wiersze() const { return m_wiersze; }

    QTabWidget *tabs = nullptr;
    QRadioButton *rbWszystkie = nullptr;
    QRadioButton *rbAktualna = nullptr;
    QLabel *lblAktualny = nullptr;
    QComboBox *cbPoprzedni = nullptr;
    QDateEdit *edData = nullptr;
    QLabel *lblData = nullptr;
    QLineEdit *edFolder = nullptr;
    QLineEdit *edKategoria = nullptr;
    QLineEdit *edNumer = nullptr;
    QLabel *lblDochody = nullptr;
    QLabel *lblWydatki = nullptr;
    QLabel *lblSumy = nullptr;
    QTableWidget *grid = nullptr;
    QPushButton *btnWykonaj = nullptr;
    QPushButton *btnZamknij = nullptr;
    QPushButton *btnJB = nullptr;       // Sigid: "FiltrJB"
    QLineEdit *edListaJB = nullptr;     // Sigid: the chosen units, "12,7"

    static const QString kTik;    // ✓
    static const QString kKrzyz;  // ✗

private:
    void zmianaZakladki();
    void pokazWiersze(bool stanPoczatkowy);

    db::Database &m_baza;
    SesjaObcy m_s;
    QList<WierszObcy> m_wiersze;
    QWidget *m_wynikBox = nullptr;
};

// The unit picker of the Sigid tab ("frmFiltrJB"): the session's units, a
// double click takes a unit in or out (chosen ones on lime); "OK" gives the
// chosen ID_JB in the order chosen joined with ",", "Anuluj" an empty text.
class OknoFiltruJB : public QDialog {
    Q_OBJECT
public:
    OknoFiltruJB(db::Database &baza, const QString &rok, const QString &okres, QWidget *parent = nullptr);
    QString wybrane() const;
    QTableWidget *grid = nullptr;

private:
    void przelacz(int wiersz);
    QStringList m_wybrane;
};

// Opens the window for the session modally.
void PokazEksportObcy(const KontekstSesji &k);

} // namespace wysylka
