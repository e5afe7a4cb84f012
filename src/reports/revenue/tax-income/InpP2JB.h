#pragma once
// The input form of the tax-income report Rb-PDP (type "P"): the table of
// the local government's basic tax incomes (rows A1 to A12) with their
// execution and the effects of lowered upper tax rates, of reliefs and of the
// tax authority's decisions, held as one row (MemP2 of TdtmSprawJB_PU).
//
// The table follows the period: the effects of lowered rates of the forest
// and transport taxes (U6, U7) are open from the year 2003 on; the decisions'
// column appears for periods ending on or after 2005-09-30 and is split into
// write-offs and instalments from 2006-06-01; from 2018 the column of amounts
// from earlier decisions on instalments and deferral follows. Below the table
// the justification of a correction ("UZASADNIENIE KOREKTY") is kept in the
// version's remarks record and saved with the report.
//
// The report can be filled from the unit's revenue report Rb-27S of the same
// period, and a unit group's open report from its members' reports (asked
// when the form opens); both only while the version may be edited.
#include "reports/framework/formularz/wiersz/FormularzJednegoWiersza.h"

class QFrame;
class QPlainTextEdit;
class QToolButton;
class TdtmSprawJB_PU;

class TFrmInpP2JB : public TFrmInpJednegoWiersza {
    Q_OBJECT
public:
    // The session of a "P" report is open on the family's module.
    explicit TFrmInpP2JB(SesjaSprawozdania &sesja, QWidget *wlasciciel = nullptr);

    // The period's layout.
    struct Uklad {
        bool od2003 = false;         // U6, U7 open (ROK "03" or later)
        bool decyzje = false;        // the decisions' column (period ends on or after 2005-09-30)
        bool decyzjeDzielone = false;// split into write-offs and instalments (from 2006-06-01)
        bool od2014 = false;
        bool od2018 = false;         // the column of earlier decisions
        static Uklad Okresu(const OkresSprawozdawczy &okres);
    };
    // The template of the printout of the period: plain (0) or signed (1).
    static QString Szablon(const OkresSprawozdawczy &okres, int wariant);
    QString SzablonWydruku(int wariant) const override;

    // The field of a row (1..12; 12 is A12) and a column ("A", "U", "UU",
    // "UUU", "Z", "R", "AA"); empty where the table has no cell.
    static QString PoleKomorki(int wiersz, const QString &kolumna);
    // The question of the recomputation, with its lines.
    static QString PytanieOPrzeliczenie();

    // "Wstaw sumy z sprawozdania o dochodach": asks, then fills the report
    // from the unit's revenue report.
    void ButtonSumClick();
    // A unit group's open report: asks whether to sum the members' reports.
    void PrzeliczGrupe();

    void ZatwierdzEdycje(bool zUwag) override;
    void PoPokazaniu() override;
    bool ZmiennaWydruku(const QString &nazwa, QVariant &wartosc) override;

    // Set by the opener: the session's unit is a unit group.
    bool Grupa = false;
    Uklad UkladOkresu;
    QFrame *pnlPDP = nullptr;                 // "pnlPDP1" from 2018
    QToolButton *ButtonSum = nullptr;
    QPlainTextEdit *MemoUzasadnienie = nullptr;

protected:
    void showEvent(QShowEvent *zdarzenie) override;
    void UstawEdycje(bool edytowalny) override;

private:
    TdtmSprawJB_PU *m_modul;
    QLineEdit *m_pierwsze = nullptr;
    bool m_pytanoOGrupe = false;
};

namespace InpP2JB {
// The opener: the period check ("2" and "4" only), the session of "P", the
// form shown modally (a unit group asked about its sums), the session ended.
void OtworzSprawozdanie(bool zBufora, int idBufora);
} // namespace InpP2JB
