#pragma once
// Element-to-column maps of the package's report elements, and the label
// lookups that find a position of the position dictionary by the label a
// report row carries ("III.1", "A.II", "B2").
#include <QList>
#include <QString>
#include <QStringList>

namespace import {

struct TTabelaXmlRec {
    QString element;
    QString kolumna;   // empty: the element is known and skipped
};

class TTabelaXml {
public:
    // Pairs from a flat list element, column, element, column, ...; an odd last entry is ignored.
    void Dodaj(const QStringList &pary);
    // The column of the first pair whose element name equals the name exactly; empty when none.
    QString PodajKolumne(const QString &element) const;
    const QList<TTabelaXmlRec> &pary() const { return m_pary; }

private:
    QList<TTabelaXmlRec> m_pary;
};

// The map of the rows of a reader that keeps its own: Rb-Z's ("Z", its annexes'
// "ZB" and "ZF") and the balance sheets' ("BIL"); nullptr for any other code.
// The other readers read the columns their type declares
// (OpisTypuSprawozdania::odczytPaczki). The maps are built once and shared.
const TTabelaXml *MapaTabeli(const QString &kod);
// The map of a section of an Rb-30..Rb-34 report (a code beginning "RB3");
// nullptr for any other combination.
const TTabelaXml *MapaSekcji(const QString &kod, const QString &sekcja);

// Label lookups over the position names of the dictionary, in the query's
// order: the index of the first matching name, -1 when none matches.
int ZnajdzPozycje(const QStringList &nazwy, const QString &etykieta);
int ZnajdzPozycjeWS(const QStringList &nazwy, const QString &etykieta);
int ZnajdzPozycjeFJ(const QStringList &nazwy, const QString &etykieta);
int ZnajdzPozycjeZS(const QStringList &nazwy, const QString &etykieta);

} // namespace import
