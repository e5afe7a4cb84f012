#pragma once
// The logic of the liabilities form of periods before 2008, without widgets:
// besides the handlers both liabilities forms share (SterownikZ), those of
// the lists of issued securities and foreign credits: a new row takes its
// number and the currency "PLN", a row is checked before it is posted
// (KontrolaList), the instrument check of a securities row, and a currency
// chosen from the menu. The form binds it to its grids; the tests drive it
// headless.
#include "reports/framework/formularz/komorki/KontrolaList.h"
#include "reports/debt/liabilities/SterownikZ.h"
#include "reports/debt/liabilities/UkladFormularzaZ.h"

class SterownikZ2 : public SterownikZ {
public:
    explicit SterownikZ2(TdtmSprawJB_ZN &modul);
    ~SterownikZ2() override;

    // The pages of the session period (settled at creation): pages 4 and 5
    // from the year "05", KPB1 and KPB1D not keyed from 2006-06-01.
    const UkladOkresuZ &Okres() const { return m_okres; }

    // The instrument field of the securities and its chooser's entries.
    static QString PoleInstrumentu() { return QStringLiteral("PI"); }
    static QList<QPair<QString, QString>> Instrumenty() { return KontrolaList::Instrumenty(true); }

    // ---- what the form does for the handlers ----------------------------------------------------
    // The grids' current row numbers, for the number of a new row.
    std::function<int()> WierszPapieru, WierszKredytu;
    // A new securities row: the grid goes to the instrument column.
    std::function<void()> NowyPapier;
    // A row refused: the form shows its list's page, focuses the grid and
    // selects the column; a message (not empty) it tells in the box
    // captioned KontrolaDat::TytulKomunikatu().
    std::function<void(const db::DataSet &lista, const NaruszenieListy &)> OdrzuconyWiersz;
    // The instrument chooser opened on the current securities row.
    std::function<void()> OtworzWyborInstrumentu;

    void Podlacz() override;
    void Odlacz() override;

    // The instrument check of the current securities row (leaving its
    // instrument column, F5 there), for a version that may be changed: an
    // instrument not on the list is told ("Podaj wartość ze słownika.")
    // when something was typed and not `wymus`; then, or always with
    // `wymus`, the row takes "s" and the chooser opens. True when it opened.
    bool SprawdzInstrument(bool wymus);
    // A currency item of the menu into the current row of a list that may be changed.
    static void UstawWalute(db::DataSet &lista, const QString &pozycja);

private:
    void przedZapisemPapieru(db::DataSet &ds);
    void przedZapisemKredytu(db::DataSet &ds);

    UkladOkresuZ m_okres;
};
