/*
 * Checks the classification codes of a budget part's grid, cell by cell and row by row, against
 * the section and chapter dictionaries of the report module. A row check reads the codes of the
 * current row, looks up the section, then the chapter within it, and turns the outcome into "save"
 * or "refuse". The Rb-50 checker keeps two such checkers over the same row table, one per
 * paragraph dictionary, and picks one at each call by the symbol of the active tab, so the tab has
 * to be set before a check.
 */
#include "reports/plans/rb50/KontrolaRB50.h"

#include "reports/framework/dmSprawJB.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "reports/plans/rb50/TabeleRB50.h"
#include "platform/db/MemTable.h"
#include "platform/ui/DialogService.h"

KontrolaPodzialekCzesci::KontrolaPodzialekCzesci(TdtmSprawJB &modul, db::MemTable &wiersze, db::Query *paragrafy,
                                                 db::Query *czwarteCyfry, int &stanNegatywny, bool czwartaCyfra,
                                                 int kolumnaWyjatku, std::function<bool()> czwartaWymagana)
    : KontrolaPodzialek(modul, wiersze, paragrafy, czwarteCyfry, stanNegatywny, czwartaCyfra),
      m_kolumnaWyjatku(kolumnaWyjatku),
      m_czwartaWymagana(std::move(czwartaWymagana))
{
}

KontrolaKomorekKlasyfikacji::WynikKomorki KontrolaPodzialekCzesci::SprawdzKomorke(const QString &pole, bool wymus)
{
    WynikKomorki w = KontrolaPodzialek::SprawdzKomorke(pole, wymus);
    w.klawiszWDol = w.lista.pokazListe;
    return w;
}

KontrolaPodzialekCzesci::Podzialka KontrolaPodzialekCzesci::SprawdzPodzialke()
{
    db::MemTable &mem = tabelaWierszy();
    const auto kod = [&mem](const char *pole) {
        const db::Field &f = mem.fieldByName(QLatin1String(pole));
        return f.isNull() ? QString() : f.asString().trimmed();
    };
    const QString dzial = kod("DZIAL"), rozdzial = kod("ROZDZIAL");
    // A missing code is settled before any lookup, so a row with an unknown section and no PAR
    // counts as incomplete, and the exempt column does not let it pass.
    if (dzial.isEmpty() || rozdzial.isEmpty() || kod("PAR").isEmpty()
        || (m_czwartaWymagana && m_czwartaWymagana() && kod("PAR4").isEmpty()))
        return Niepelna;
    modul().OtworzDzialy();
    if (!Znany(QStringLiteral("DZIAL"), dzial))
        return NieznanyDzial;
    modul().OtworzRozdzialy(dzial);
    if (!Znany(QStringLiteral("ROZDZIAL"), rozdzial))
        return NieznanyRozdzial;
    return Poprawna;
}

KontrolaKomorekKlasyfikacji::WynikWiersza KontrolaPodzialekCzesci::SprawdzWiersz(int kolumna)
{
    WynikWiersza w;
    db::MemTable &mem = tabelaWierszy();
    // A row that is not being edited passes unchecked.
    if (!mem.isEditing())
        return w;
    const Podzialka p = SprawdzPodzialke();
    if (p == Poprawna) {
        uRTUtilsJB::ZerujPustePola(&mem);
        return w;
    }
    // From the exempt column a section or chapter the dictionaries lack does
    // not hold the row back (its cell is checked when it is left).
    if (kolumna == m_kolumnaWyjatku && p != Niepelna)
        return w;
    ui::dialogs().messageDialog(ui::DialogKind::Error,
                                QStringLiteral("Niepełne dane\r- błędna podziałka klasyfikacyjna -\rpopraw"), ui::Button::Ok);
    w.zapisz = false;
    return w;
}

KontrolaRB50::KontrolaRB50(TdtmSprawJB &modul, TabeleRB50 &tabele, int &stanNegatywny) : m_tabele(tabele)
{
    // The fourth digit is required from 2004 and on the expenditure tab (not on its parts A and B).
    const auto czwarta = [&tabele] { return tabele.Od2004() || tabele.Symbol() == QLatin1String("W"); };
    // The predicate reads the active symbol at the moment of the check, through a reference, so
    // the tables must outlive this object.
    m_dochody = std::make_unique<KontrolaPodzialekCzesci>(modul, *tabele.InpRB50, modul.rxqrS_ParD, modul.rxqrS_ParD4,
                                                          stanNegatywny, tabele.Od2004(), 1, czwarta);
    m_wydatki = std::make_unique<KontrolaPodzialekCzesci>(modul, *tabele.InpRB50, modul.rxqrS_ParW, modul.rxqrS_ParW4,
                                                          stanNegatywny, true, 1, czwarta);
}

KontrolaPodzialekCzesci &KontrolaRB50::biezaca()
{
    // Anything other than "D" goes to the expenditure checker, also the empty symbol in force
    // before the first tab is set.
    return m_tabele.Symbol() == QLatin1String("D") ? *m_dochody : *m_wydatki;
}

KontrolaKomorekKlasyfikacji::WynikKomorki KontrolaRB50::SprawdzKomorke(const QString &pole, bool wymus)
{
    if (pole.compare(QLatin1String("KOD"), Qt::CaseInsensitive) == 0)
        return {};
    KontrolaPodzialek &k = biezaca();
    // The flag is set on this object but used by the inner checker, so it is copied at each call;
    // the other checker may have served the last one.
    k.PrzekazujPuste = PrzekazujPuste;
    return k.SprawdzKomorke(pole, wymus);
}

KontrolaKomorekKlasyfikacji::WynikWiersza KontrolaRB50::SprawdzWiersz(int kolumna)
{
    return biezaca().SprawdzWiersz(kolumna);
}
