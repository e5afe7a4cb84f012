#pragma once
// The window "Zestawienia paragrafów w jednostkach": the source (revenue or
// expenditure), the grouping order and the filters on paragraphs and their
// fourth digits, units, działy and rozdziały; then the printout, the
// workbook or the copy to the clipboard. The window owns its summaries
// module and hands it the choices at each click.
#include "summaries/paragrafy-jednostek/TarvikDM.h"

#include <QDialog>
#include <QStringList>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTabWidget;
class QTableWidget;

class TTarvikOkno : public QDialog {
    Q_OBJECT
public:
    // `kontekst`: the session (its period list names the period; by default
    // none, the period shown by its code).
    TTarvikOkno(db::Database &baza, const paragrafy::OkresZestawienia &okres, const KontekstSesji &kontekst = {},
                QWidget *parent = nullptr);
    ~TTarvikOkno() override;

    // Unit groups stay in the summary: units chosen one by one, or the box ticked.
    bool CzyZGrupami() const;
    // Hands the source and the filter lists to the module.
    void PrzekazFiltry();
    void Drukuj(bool projekt);
    void ZapisDoXLS();
    virtual void SkopiujDoSchowka();

    TTarvikDane &Dane() { return *m_dane; }

    QLineEdit *dbeRok = nullptr, *dbeOkres = nullptr;
    QPushButton *btnZamknij = nullptr;
    QGroupBox *DW = nullptr, *Grupowanie = nullptr;
    QRadioButton *DWDochody = nullptr, *DWWydatki = nullptr;
    QRadioButton *GrupowanieJDR = nullptr, *GrupowanieDRJ = nullptr, *GrupowanieDR = nullptr;
    QTabWidget *PageControlFiltrowania = nullptr;
    QPushButton *Wydruk = nullptr, *WydrukDesign = nullptr, *Zapis = nullptr, *SchowekKlawisz = nullptr;
    QStatusBar *StatusBarGlowny = nullptr;
    QCheckBox *CzyGrupyJBcheckbox = nullptr;

    // One filter page: its radio pair and, per grid, the grid, the text
    // field of the chosen codes and the clear button.
    struct Wybor {
        QString nazwa;                 // "PAR", "PAR4", "ID_JB", "DZIAL", "ROZDZIAL"
        QTableWidget *siatka = nullptr;
        QLineEdit *pole = nullptr;
        QPushButton *wyczysc = nullptr;
        int kolumnaKlucza = 0;
        bool liczbowy = false;
        QStringList wybrane, wybraneW;   // the chosen codes (paragraphs: revenue, expenditure)
    };
    struct Strona {
        QRadioButton *wszystkie = nullptr, *wybrane = nullptr;
        QList<Wybor *> wybory;
    };
    Wybor wPAR, wPAR4, wID_JB, wDZIAL, wROZDZIAL;
    Strona sParagrafy, sJednostki, sDzialy, sRozdzialy;

    // The chosen codes of a grid for the current source.
    QStringList &Wybrane(Wybor &w);
    // Toggles the code of the grid's row (a unit listed twice toggles once).
    void Przelacz(Wybor &w, int wiersz);
    // F3: the quick search over the grid's current column.
    void SzukajWSiatce(Wybor &w);

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QWidget *stronaFiltru(Strona &s, const QList<Wybor *> &wybory, const QString &wszystkie, QWidget *dodatek = nullptr);
    void zbudujSiatke(Wybor &w, const QString &nazwa, const QStringList &naglowki, const QString &podpowiedz);
    void wypelnij(Wybor &w, const druk::ZbiorDanych &z, const QStringList &kolumny, int kolumnaTypu = -1);
    void odswiez(Wybor &w);
    void ustawStrone(Strona &s, bool wybrane);
    void zmienZrodlo();
    bool wybraneNaStronie(const Wybor &w) const;
    template <typename F>
    void wynik(const QString &kontekst, const QString &komunikat, bool procenty, F &&f);

    std::unique_ptr<TTarvikDane> m_dane;
    druk::ZbiorDanych m_parD, m_parW, m_par4D, m_par4W;
};

namespace TarvikFM {
// The opener of the main window's "Zestawienia paragrafów": the window for
// the period of the session `k`, shown modally and freed.
void TarvikWE(const KontekstSesji &k);
} // namespace TarvikFM
