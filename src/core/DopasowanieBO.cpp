/*
 * Finds a row of last year's list by linear scan, on one of two paths chosen by the sign of the
 * identifier. One compares identifier and normalised name; the other first resolves the identifier
 * through m_slownik and then compares it alone. Nothing changes after construction, so a returned
 * index stays good for wiersz().
 */
#include "core/DopasowanieBO.h"

#include <QSet>

DopasowanieBO::DopasowanieBO(QList<Wiersz> poprzednie, QHash<int, Pozycja> slownik, const QDate &poczatekPoprzedniego,
                             const QDate &koniecPoprzedniego)
    : m_poprzednie(std::move(poprzednie)), m_slownik(std::move(slownik)), m_poczatek(poczatekPoprzedniego),
      m_koniec(koniecPoprzedniego)
{
}

// "  zakup   usług " becomes "ZAKUP USŁUG"; odstep remembers that the current run already gave its
// one blank.
QString DopasowanieBO::NormalizujNazwe(const QString &nazwa)
{
    // Blanks only (not tabs or line ends), as typed into a position's name.
    QString out;
    bool odstep = false;
    for (const QChar c : nazwa.trimmed().toUpper()) {
        if (c == QLatin1Char(' ')) {
            if (!odstep)
                out += c;
            odstep = true;
        } else {
            out += c;
            odstep = false;
        }
    }
    return out;
}

bool DopasowanieBO::obowiazuje(const Pozycja &p) const
{
    // Bounds are inclusive: a position ending on the period's first day still counts.
    if (p.DPOCZ.isValid() && m_koniec.isValid() && p.DPOCZ > m_koniec)
        return false;
    if (p.DKON.isValid() && m_poczatek.isValid() && p.DKON < m_poczatek)
        return false;
    return true;
}

int DopasowanieBO::Znajdz(int idSSprPo, const QString &nazwa) const
{
    if (idSSprPo <= 0) {
        const QString n = NormalizujNazwe(nazwa);
        int znaleziony = -1;
        for (int i = 0; i < m_poprzednie.size(); ++i) {
            const Wiersz &w = m_poprzednie.at(i);
            if (w.ID_S_SPRPO != idSSprPo || NormalizujNazwe(w.NAZWA) != n)
                continue;
            if (znaleziony >= 0)
                return -1;   // ambiguous
            znaleziony = i;
        }
        return znaleziony;
    }
    int id = idSSprPo;
    // With 5 replaced by 7 and 7 by 5, the third lookup meets 5 again and gives up.
    QSet<int> odwiedzone;
    for (;;) {
        const auto p = m_slownik.constFind(id);
        if (p == m_slownik.constEnd() || odwiedzone.contains(id))
            return -1;
        odwiedzone.insert(id);
        if (obowiazuje(*p))
            break;
        id = p->ZASTAP;
    }
    // The first row wins here; duplicates are not treated as ambiguous.
    for (int i = 0; i < m_poprzednie.size(); ++i)
        if (m_poprzednie.at(i).ID_S_SPRPO == id)
            return i;
    return -1;
}
