#pragma once
// The input form of the request for the part of the subsidy that makes good
// the incomes a local government lost through statutory tax reliefs and
// exemptions (type "U"): one row of amounts (MemU2 of TdtmSprawJB_PU) in edit
// fields on tabs. The request of a year up to 2002 has the three parts of
// its old layout ("Część I", "Część II", "Część III"), a later one the two
// parts of the form of 2003 ("Część I (G)", "Część II (H I J)"). The sums
// written in the captions are checked by the verification rules, not
// computed here.
#include "reports/framework/formularz/wiersz/FormularzJednegoWiersza.h"

#include "reports/revenue/tax-income/PolaU2.h"

class QTabWidget;
class TdtmSprawJB_PU;

class TFrmInpU2JB : public TFrmInpJednegoWiersza {
    Q_OBJECT
public:
    // The session of a "U" report is open on the family's module.
    explicit TFrmInpU2JB(SesjaSprawozdania &sesja, QWidget *wlasciciel = nullptr);

    // The layout of 2003 applies to the year (two-digit text, compared as text).
    static bool UkladOd2003(const QString &rok);
    // The template of the printout of the year: plain (0) or signed (1).
    static QString Szablon(const QString &rok, int wariant);
    QString SzablonWydruku(int wariant) const override;

    // Fields of the old layout that the form of 2003 does not have; a
    // correction of a request of 2003 or later sets them to 0.
    static const QStringList &PolaStaregoUkladu();

    void BtnKorClick() override;
    void PoPokazaniu() override;

    QTabWidget *PageControl1 = nullptr;
    bool Od2003 = false;

protected:
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override;

private:
    // A tab of fields (PolaU2.h).
    void dodajZakladke(const QString &tytul, const std::vector<PoleU2> &pola, bool ostatnia);

    TdtmSprawJB_PU *m_modul;
    QList<QLineEdit *> m_koniecZakladki;   // the last edit of each tab but the last
    QLineEdit *m_pierwsze = nullptr;
};

namespace InpU2JB {
// The opener: the period check ("2" and "4" only), the session of "U", the
// form shown modally, the session ended.
void OtworzSprawozdanie(bool zBufora, int idBufora);
} // namespace InpU2JB
