#pragma once
// The window "Edycja pozycji bilansu": the balance positions of the JST's
// year on two pages (assets, liabilities), for all units or one unit, with
// the editing operations of the positions module. Every change stays in the
// module until "Zamknij" answered Yes writes it in one transaction; No
// leaves the database as it was, the synchronisation at opening included.
// The picker "Wybierz pozycję" chooses a new parent.
#include "reports/statements/balance-positions/dmBilPozJB.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace bilanse {

class TfrmBilPozJB : public QDialog {
    Q_OBJECT
public:
    TfrmBilPozJB(TdtmBilPozJB &modul, QWidget *parent = nullptr);

    TdtmBilPozJB &Modul() { return m_modul; }
    // The active page's side ("A" or "P") and its current row's id (0: none).
    QString AktywnyTyp() const;
    int BiezacaPozycja() const;
    QTableWidget *Siatka(const QString &typ) const;
    // Shows the rows again, keeping the current one.
    void Odswiez(int naPozycji = 0);

    void UstawWidok();
    void UstawPrzyciski();
    void Wstaw();
    void Usun();
    void Zmien();
    void WstawFundusze();
    void Synchronizuj();
    void UstawJakWSlowniku();
    void AnulujZmiany();
    void Importuj();
    void Zamknij();

    // The grids' pop-up menu: "&Wstaw", "&Usuń", "Do &góry", "Do &dołu", "Koniec".
    QList<QAction *> MenuSiatki() const;
    // The unit navigator beside the unit list: first, prior, next, last, refresh.
    QWidget *NawigatorJednostek() const { return m_nawigator; }

protected:
    void reject() override;

private:
    struct Strona {
        QTableWidget *siatka = nullptr;
        QLineEdit *nazwa = nullptr;
        QDateEdit *od = nullptr;
        QDateEdit *do_ = nullptr;
        QLabel *rodzic = nullptr;
    };
    QWidget *strona(const QString &typ, Strona &s);
    Strona &s(const QString &typ) { return typ == QLatin1String("A") ? m_aktywa : m_pasywa; }
    void pokazBiezacy();
    void zapiszNazwe();
    void zapiszDaty();

    TdtmBilPozJB &m_modul;
    bool m_zamykanie = false;
    bool m_wypelnianie = false;
    Strona m_aktywa, m_pasywa;
    QTabWidget *m_strony = nullptr;
    QCheckBox *m_wszystkie = nullptr;
    QComboBox *m_jednostka = nullptr;
    QRadioButton *m_radioWszystkie = nullptr;
    QRadioButton *m_radioWspolne = nullptr;
    QWidget *m_pozycje = nullptr;
    QLabel *m_widok = nullptr;
    QPushButton *m_wstaw = nullptr, *m_usun = nullptr, *m_gora = nullptr, *m_dol = nullptr, *m_zmien = nullptr,
                *m_fundusze = nullptr;
    QAction *m_menuWstaw = nullptr, *m_menuUsun = nullptr, *m_menuGora = nullptr, *m_menuDol = nullptr,
            *m_menuKreska = nullptr, *m_menuKoniec = nullptr;
    QWidget *m_nawigator = nullptr;
};

// The picker: the rows of one side; the chosen row's id, or 0 when cancelled.
class TfrmBilPozParentJB : public QDialog {
    Q_OBJECT
public:
    TfrmBilPozParentJB(const TdtmBilPozJB &modul, const QString &typ, int przesuwana, QWidget *parent = nullptr);
    int Wybrana() const;
    QTableWidget *Siatka() const { return m_siatka; }

private:
    QTableWidget *m_siatka = nullptr;
};

// The opener of the main window: the positions of the session's year for the
// report type (main window: "BILJ"). True when closed with anything but Cancel.
bool EdytujPozycjeBilansu(const QString &typ);
// The parent the picker gives (-1: none).
int WybierzPozycjeNadrzedna(const TdtmBilPozJB &modul, const QString &typ, int przesuwana, QWidget *parent = nullptr);

} // namespace bilanse
