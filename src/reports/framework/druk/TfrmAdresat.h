#pragma once
// The chooser of the addressee of a printout, with the dictionary's add,
// change and delete, and (when signatories are printed and a report is open)
// the report's two signatories.
#include "reports/framework/druk/AdresaciJB.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QWidget;
class TdtmSprawJB;

class TfrmAdresat : public QDialog {
    Q_OBJECT
public:
    // `modul`: the open report's module (signatories); nullptr: none.
    TfrmAdresat(AdresaciJB &adresaci, TdtmSprawJB *modul, bool drukujPodpisy, QWidget *parent = nullptr);

    QListWidget *dbgAdresat = nullptr;
    QPlainTextEdit *dbmAdres = nullptr;
    QWidget *PanelPodpisow = nullptr;
    QCheckBox *cbDrukujPodpisy = nullptr;
    QLineEdit *SKARBNIK = nullptr, *PRZEWZARZ = nullptr;
    // Shown while the dictionary is empty: the printout needs no addressee.
    QLabel *lblBrakAdresatow = nullptr;

    // The list again, on the row of that IDTF (the first row when absent).
    void Odswiez(int IDTF);
    // The current row's addressee; IDTF 0 when the list is empty.
    Adresat Biezacy() const;
    void Dodaj();
    void Zmien();
    void Usun();
    void OK();
    // The signatories may be edited: a report is open and not approved, the
    // user may modify, and "Drukuj podpisy" is ticked.
    void UstawDostepnosc();

private:
    AdresaciJB &m_adresaci;
    TdtmSprawJB *m_modul;
    QList<Adresat> m_lista;
    QList<QWidget *> m_podpisy;
};

namespace fmAdresat {
// 1 when an addressee was chosen (OstatniAdresat and TekstAdresata set), 2
// when the user cancelled.
int AdresatGet();
} // namespace fmAdresat

// The addressee of a printout: a quarterly report (period code beginning with
// a digit) gets the regional audit chamber without a question unless
// `zawszePytaj`; otherwise the chooser. 1: set; 2: cancelled.
int AdresatDomyslny(bool zawszePytaj);
int AdresatDomyslny(bool zawszePytaj, const QString &okres, AdresaciJB &adresaci, TdtmSprawJB *modul, bool drukujPodpisy);
