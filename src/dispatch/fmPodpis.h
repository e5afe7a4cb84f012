#pragma once
// The window "Podpis elektroniczny": the electronic signatures of one report,
// signing it, showing a signature's certificate and deleting signatures. An
// Rb-50 report shows the signatures of the whole report and of part "D"
// (each signer signs both parts at once).
#include "dispatch/PodpisSprawozdania.h"
#include "reports/framework/KontekstSesji.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace wysylka {

class TfrmPodpis : public QDialog {
    Q_OBJECT
public:
    TfrmPodpis(TdtmPodpis &modul, int idSpraw, QWidget *parent = nullptr);

    // Signatures made before the date are drawn grey, unless the grey display is off.
    void UstawDateGraniczna(const QDate &data);
    void UstawBezWyszarzania(bool bez);
    // "brak", "pierwotne", "korekta n"; "zatwierdzone" for an approved version.
    static QString OpisWersji(int wersja, const QDate &dataZak);

    // Reads the signatures again (part "D" of an Rb-50 report).
    void Odswiez();
    const QList<EPodpis> &podpisy() const { return m_podpisy; }

    // The buttons' work.
    void Podpisz();
    void PokazCertyfikat();
    void UsunPodpis();

    QLabel *lblSprawozdanie = nullptr, *lblOkres = nullptr, *lblDzien = nullptr, *lblWersja = nullptr;
    QTableWidget *grid = nullptr;
    QPushButton *btnWeryfikuj = nullptr, *btnPodpisz = nullptr, *btnCertyfikat = nullptr, *btnUsun = nullptr,
                *btnZamknij = nullptr;

    enum Kolumna { KNazwa, KRola, KPodpisujacy, KKwalifikowany, KUpowaznienie, KData, KStatus, KWystawca };

private:
    void pokazNaglowek();
    int biezacy() const;

    TdtmPodpis &m_modul;
    int m_idSpraw = 0;
    QString m_typ;
    QDate m_granica;
    bool m_bezWyszarzania = false;
    QList<EPodpis> m_podpisy;
};

namespace fmPodpis {
// Opens the window for a report (the main window's current report); true
// when it was shown. The type is not used: it is read from the header.
bool OknoEPodpis(const KontekstSesji &k, int idSpraw, const QString &typ = {}, bool bezWyszarzania = false,
                 const QDate &granica = {});
}

} // namespace wysylka
