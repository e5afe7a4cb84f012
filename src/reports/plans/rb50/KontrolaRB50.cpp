#include "reports/plans/rb50/KontrolaRB50.h"

#include "reports/framework/dmSprawJB.h"
#include "reports/plans/rb50/TabeleRB50.h"

KontrolaKomorekKlasyfikacji::WynikKomorki KontrolaPodzialekCzesci::SprawdzKomorke(const QString &pole, bool wymus)
{
    WynikKomorki w = KontrolaPodzialek::SprawdzKomorke(pole, wymus);
    w.klawiszWDol = w.lista.pokazListe;
    return w;
}

KontrolaRB50::KontrolaRB50(TdtmSprawJB &modul, TabeleRB50 &tabele, int &stanNegatywny) : m_tabele(tabele)
{
    m_dochody = std::make_unique<KontrolaPodzialekCzesci>(modul, *tabele.InpRB50, modul.rxqrS_ParD, modul.rxqrS_ParD4,
                                                    stanNegatywny, tabele.Od2004());
    m_wydatki = std::make_unique<KontrolaPodzialekCzesci>(modul, *tabele.InpRB50, modul.rxqrS_ParW, modul.rxqrS_ParW4,
                                                    stanNegatywny, true);
}

KontrolaPodzialek &KontrolaRB50::biezaca()
{
    return m_tabele.Symbol() == QLatin1String("D") ? *m_dochody : *m_wydatki;
}

KontrolaKomorekKlasyfikacji::WynikKomorki KontrolaRB50::SprawdzKomorke(const QString &pole, bool wymus)
{
    if (pole.compare(QLatin1String("KOD"), Qt::CaseInsensitive) == 0)
        return {};
    KontrolaPodzialek &k = biezaca();
    k.PrzekazujPuste = PrzekazujPuste;
    return k.SprawdzKomorke(pole, wymus);
}

KontrolaKomorekKlasyfikacji::WynikWiersza KontrolaRB50::SprawdzWiersz(int kolumna)
{
    // The classification's own columns start after KOD.
    return biezaca().SprawdzWiersz(qMax(kolumna - 1, 0));
}
