#pragma once
// The input form of the bank balances report Rb-ST (type "ST"): the balances
// of the local government's accounts at the end of the period, one row of
// MemST of TdtmSprawJB_RbST, in the layout of the period: the form before
// 2007-12-31 (eight amounts, the total ROG = RJST + RJB shown and never
// typed), the form from 2007-12-31 (four amounts of the main panel; the
// texts of 2010 for periods ending after 2009-12-31) and the form of 2014
// (the panel pNoweInfo over the main one).
//
// The amounts can be shown rounded to złoty or to thousands of złoty; those
// views are copies (MemSTR) that are only looked at and printed: their fields
// take no typing. A unit group's report is filled from its members' reports
// with the counts of reports summed, missing and unfinished. The report
// exports to xlsx (this report, or every unit's of the period).
#include "reports/revenue/bank-balances/LinieRbST.h"
#include "reports/framework/formularz/wiersz/FormularzJednegoWiersza.h"
#include "reports/revenue/bank-balances/dmSprawJB_RbST.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

class TFrmInpRbSTJB : public TFrmInpJednegoWiersza {
    Q_OBJECT
public:
    // The session of an "ST" report is open on the family's module.
    explicit TFrmInpRbSTJB(SesjaSprawozdania &sesja, QWidget *wlasciciel = nullptr);

    // The period's layout.
    struct Uklad : UkladRbST {
        static Uklad Okresu(const OkresSprawozdawczy &okres);
    };
    // The template of the printout: the period, whether a rounded view is
    // shown, plain (0) or signed (1).
    static QString Szablon(const OkresSprawozdawczy &okres, bool zaokraglona, int wariant);
    QString SzablonWydruku(int wariant) const override;

    // The representation chosen ("Zaokrąglenie do groszy", "... do złotych",
    // "... do tysięcy złotych"): the fields show MemST or its rounded copy.
    void RoundComboChange();
    TdtmSprawJB_RbST::Reprezentacja Reprezentacja() const;
    // "Sumy z JB grupy": asks, fills the row, tells the counts.
    void BtnGrupSumClick();
    // The xlsx items of the export button.
    void Eksportdoxlsx1Click();
    void Eksportwszystkichsprawozda1Click();

    void PrzedZapisem() override;
    void ZatwierdzEdycje(bool zUwag) override;
    void PoPokazaniu() override;
    void PokazStanWeryfikacji(StanPrzyciskowInpJB &stan) override;
    void EksportXlsxArkusz(TEksportXlsx &xlsx, const QString &nazwa) override;
    // The printout's own variables: "wzor_st" (the form of the period:
    // "2007", "2010", "2014", empty before 2007-12-31) and "jednostka_kwot"
    // ("zł", or "tys. zł" in the thousands view).
    bool ZmiennaWydruku(const QString &nazwa, QVariant &wartosc) override;

    // Set by the opener: the session's unit is a unit group; its report was
    // begun by this opening (its sums are offered when the form is shown).
    bool Grupa = false;
    bool SumujPoPokazaniu = false;
    Uklad UkladOkresu;
    QFrame *Panel7 = nullptr, *pNoweInfo = nullptr;
    QComboBox *RoundCombo = nullptr;
    QPushButton *BtnGrupSum = nullptr;
    QToolButton *btnXlsx = nullptr;

protected:
    void showEvent(QShowEvent *zdarzenie) override;
    void UstawEdycje(bool edytowalny) override;
    void WypelnijZbiorWydruku(TRaportJB &raport, int IDSPRAW) override;

private:
    TdtmSprawJB_RbST *m_modul;
    QLineEdit *m_pierwsze = nullptr;
};

namespace InpRbSTJB {
// The opener: the period check ("2" and "4" only), the session of "ST", a
// unit group's new report filled from its members at once (after the
// question), the form shown modally, the session ended.
void OtworzSprawozdanie(bool zBufora, int idBufora);
} // namespace InpRbSTJB
