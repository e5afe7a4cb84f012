#pragma once
// The window "Zestawienie analityczno-porównawcze": two lists of the
// program's periods side by side and the printouts that compare the revenue
// or expenditure of the two periods, of the current unit or, by partial
// report, of every unit.
#include "reports/framework/KontekstSesji.h"
#include "reports/framework/druk/TRaportJB.h"
#include "summaries/porownanie/PorownanieOkresow.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class QTableWidget;
class QWidget;

// The options of the partial-report printout.
class TPorownajOkresyCzastForm : public QDialog {
    Q_OBJECT
public:
    // `kontekst`: the session whose report database lists the partial reports.
    explicit TPorownajOkresyCzastForm(const KontekstSesji &kontekst, QWidget *parent = nullptr);
    // The first and the last day of both periods; the list of partial reports
    // is read again with them each time the dialog shows.
    void UstawOkresy(const PorownanieOkresow::Okres &lewy, const PorownanieOkresow::Okres &prawy);
    bool OtworzWyborCzast();
    PorownanieOkresow::OpcjeCzastkowe Opcje() const;
    // Shown modally with the partial reports of the periods of the moment.
    int Pokaz();

    QCheckBox *CheckBoxDRPJ, *CheckBoxDRJ, *CheckBoxDJ, *CheckBoxJ, *UkryjZeraCheckBox, *WyborCzastCheckBox;
    QTableWidget *WyborCzastGrid;
    QPushButton *buttonOK, *buttonAnuluj;
    int WybranaCzast = -1;

private:
    void buttonOKClick();
    KontekstSesji m_kontekst;
    QDate m_dpoczL, m_dkonL, m_dpoczP, m_dkonP;
    bool m_pokazany = false;
};

class TPorownajOkresyForm : public QDialog {
    Q_OBJECT
public:
    // `kontekst`: the session whose period, unit and databases are compared.
    explicit TPorownajOkresyForm(const KontekstSesji &kontekst, QWidget *parent = nullptr);
    ~TPorownajOkresyForm() override;

    QTableWidget *dbgOkresLeft, *dbgOkresRight;
    QPushButton *btnDochody, *btnWydatki, *btnZamknij, *PorCzast_Dochody_btn, *PorCzast_Wydatki_btn;
    QWidget *CzastkowePanel;
    TPorownajOkresyCzastForm *Dialog;
    TRaportJB frWydruk;

    // The plain comparison of the current unit ("D" or "W").
    void Porownaj(const QString &typ);
    // The comparison of the partial reports of every unit.
    void PorownajCzastkowe(const QString &typ);
    // The periods the two lists stand on.
    PorownanieOkresow::Okres OkresLewy() const;
    PorownanieOkresow::Okres OkresPrawy() const;
    // The layout variant of the last printout.
    int Wariant = 0;
    QVariant frWydrukGetValue(const QString &nazwa) const;

private:
    bool sprawdzWybor();
    KontekstSesji m_kontekst;
    QString m_typ;
    QString m_lAutoSum = QStringLiteral("T"), m_pAutoSum = QStringLiteral("T");
    PorownanieOkresow::OpcjeCzastkowe m_opcje;
};

namespace PorownajOkresyJB {
// The main window's "Zestawienia porównawcze": the revenue and expenditure
// module held while the window shows, given back however the window ends;
// the periods and unit of the session `k`.
void PokazPorownajOkresy(const KontekstSesji &k);
} // namespace PorownajOkresyJB
