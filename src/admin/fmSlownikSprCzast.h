#pragma once
// The window "Słownik sprawozdań cząstkowych": the parts of the partial
// reports, their assignment to budget units, and the dictionary's exchange
// file. It exists only in partial-reports mode; without the management of
// the dictionary (CONF "CZS" other than 2) it shows everything read-only and
// refuses the import.
#include "admin/dmSlownikSprCzast.h"

#include <QDialog>
#include <QList>
#include <QVariantMap>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace fmSlownikSprCzast {
// False at once when partial reports are off; otherwise shows the window
// modally and answers whether it was closed with "Zamknij".
bool PokazSlownikSprCzast();
} // namespace fmSlownikSprCzast

class TfrmSlownikSprCzast : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSlownikSprCzast(QWidget *parent = nullptr);
    ~TfrmSlownikSprCzast() override;

    TdtmSlownikSprCzast &modul() { return *m_modul; }
    bool Zarzadzanie() const { return m_zarzadzanie; }

    // Reads the parts again and stands on `czast` (0: the first).
    void OdswiezCzastkowe(int czast = 0);
    void OdswiezJednostki();
    int BiezacaCzastka() const;

    void EksportujXML();
    void ImportujXML();
    void Przypisz();
    void UsunPrzypisanie();
    void ZastosujFiltr();
    void DodajCzastke();
    void ZapiszCzastke();
    void UsunCzastke();
    void ZamknijClick();

    QTableWidget *grdCzastki = nullptr;
    QLabel *lblNazwa = nullptr;
    QLineEdit *edSzukaj = nullptr;
    QPushButton *btnEksport = nullptr;
    QPushButton *btnImport = nullptr;
    QPushButton *btnZamknij = nullptr;
    QTabWidget *strony = nullptr;
    // "Cząstkowe"
    QLineEdit *edNazwa = nullptr;
    QLineEdit *edIdRachunku = nullptr;
    QLineEdit *edNumerRachunku = nullptr;
    QDateEdit *deDPOCZ = nullptr;
    QDateEdit *deDKON = nullptr;
    QPushButton *btnDodaj = nullptr;
    QPushButton *btnUsun = nullptr;
    QPushButton *btnZapisz = nullptr;
    // "Przypisanie do JB"
    QTableWidget *grdJednostki = nullptr;
    QLineEdit *edSzukajUrzad = nullptr;
    QLineEdit *edSzukajNazwaS = nullptr;
    QTableWidget *grdPrzypisane = nullptr;
    QPushButton *btnPrzypisz = nullptr;
    QPushButton *btnUsunPrzypisanie = nullptr;
    QGroupBox *gbFiltry = nullptr;
    QCheckBox *chkNazwa = nullptr;
    QLineEdit *edFiltrNazwa = nullptr;
    QCheckBox *chkNazwaS = nullptr;
    QLineEdit *edFiltrNazwaS = nullptr;
    QComboBox *cbPorzadek = nullptr;
    QPushButton *btnZastosuj = nullptr;

private:
    void pokazCzastke();
    void pokazPrzypisane();
    void przypisaneZmienione(int wiersz, int kolumna);
    void szukajCzastki(const QString &tekst);
    void szukajJednostki(const QString &pole, const QString &tekst);
    bool eventFilter(QObject *o, QEvent *e) override;

    std::unique_ptr<TdtmSlownikSprCzast> m_modul;
    bool m_zarzadzanie = false;
    QList<QVariantMap> m_czastki;
    QList<QVariantMap> m_jednostki;
    FiltrJednostekSC m_filtr;
    bool m_wypelnianie = false;
    bool m_nowa = false;   // "Dodaj" pressed, the new row not written yet
};
