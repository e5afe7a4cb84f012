// Reader of the liabilities report Rb-Z: the wide row of the debt titles and
// guarantees (Z2), the wide row of loans, supplementary data, short-term
// liabilities and interest (Z2KP), one row per concluded agreement (Z2ZB) and
// one per listed unit (Z2JEDNOSTKI).
#include "import/xml/EtykietyRaportow.h"
#include "import/xml/TabelaXml.h"
#include "import/xml/TdtmImport.h"
#include "platform/db/Schema.h"

namespace import {

void TdtmImport::PrzepiszZPrefiksem(const TTabelaXml &mapa, const QString &prefiks, Wiersz &w, const ElementXml &element)
{
    // The column is the label followed by the map's column of the value. The
    // label itself and a value the map does not name are not values of the
    // row: nothing is stored for them (the label's own column is the row's
    // total, which the report does not carry here).
    for (const ElementXml *d : element.dzieci()) {
        if (d->nazwa == QLatin1String("Symbol"))
            continue;
        const QString kolumna = mapa.PodajKolumne(d->nazwa);
        if (!kolumna.isEmpty())
            PrzepiszWartosc(*d, prefiks + kolumna, w);
    }
}

void TdtmImport::WczytajZobowiazania(const ElementXml &raport, const OpisTypuSprawozdania &o)
{
    const QString &typ = o.kod;
    // The report's row table is the package's first; its annexes are named after it.
    const QString tZ2 = tabelaWierszy(o.paczka.tabele.value(0));
    const QString tKP = tZ2 + QStringLiteral("KP");
    const QString tZB = tZ2 + QStringLiteral("ZB");
    const QString tJedn = tZ2 + QStringLiteral("JEDNOSTKI");
    if (!tabeleRaportu(raport, typ, {tZ2, tKP, tZB, tJedn}))
        return;
    const TTabelaXml *mapaZ = MapaTabeli(QStringLiteral("Z"));
    const TTabelaXml *mapaZF = MapaTabeli(QStringLiteral("ZF"));
    const TTabelaXml *mapaZB = MapaTabeli(QStringLiteral("ZB"));
    int idSpraw = 0;
    QList<Wiersz> szerokie;
    for (const ElementXml *d : DzieciRaportu(raport)) {
        if (naglowekRaportu(raport, *d, typ, idSpraw))
            continue;
        const QString &sekcja = d->nazwa;
        const bool tytuly = sekcja == QLatin1String("TytulyDluzne");
        const bool poreczenia = sekcja == QLatin1String("PoreczeniaGwarancje");
        const bool kredyty = sekcja == QLatin1String("KredytyPozyczki") || sekcja == QLatin1String("DaneUzupelniajace")
                             || sekcja == QLatin1String("ZobowiazaniaKrotkoterminowe") || sekcja == QLatin1String("Odsetki");
        const bool umowy = sekcja == QLatin1String("ZawarteUmowy");
        const bool jednostki = sekcja == QLatin1String("Jednostki");
        if (!(tytuly || poreczenia || kredyty || umowy || jednostki) || !idSpraw)
            continue;
        // The debt titles make the report's row even without positions.
        if (tytuly)
            szerokiWiersz(szerokie, tZ2, idSpraw);
        for (const ElementXml *p : d->dzieci()) {
            if (p->nazwa != QLatin1String("Pozycja"))
                continue;
            const QString symbol = tekstPotomka(*p, QStringLiteral("Symbol"));
            if (tytuly) {
                PrzepiszZPrefiksem(*mapaZ, EtykietaTytuluDluznego(symbol), szerokiWiersz(szerokie, tZ2, idSpraw), *p);
            } else if (poreczenia) {
                PrzepiszZPrefiksem(*mapaZF, EtykietaPoreczen(symbol), szerokiWiersz(szerokie, tZ2, idSpraw), *p);
            } else if (kredyty) {
                Wiersz &w = szerokiWiersz(szerokie, tKP, idSpraw);
                for (const auto &[element, kolumna] : KolumnyKredytow(sekcja, symbol))
                    PrzepiszNazwana(*p, element, kolumna, w);
            } else if (umowy) {
                // One row per agreement.
                Wiersz w = nowyWiersz(tZB, idSpraw);
                PrzepiszWgMapy(*mapaZB, *p, w);
                wstawWiersz(w, *p);
            } else {
                Wiersz w = nowyWiersz(tJedn, idSpraw);
                const QString regon = tekstPotomka(*p, QStringLiteral("REGON"));
                ustaw(w, QStringLiteral("JBREGON"), regon.left(9));
                ustaw(w, QStringLiteral("JBREGON_2"), regon.size() > 9 ? QVariant(regon.mid(9, 5)) : QVariant());
                PrzepiszNazwana(*p, QStringLiteral("LP"), QStringLiteral("LP"), w);
                if (const ElementXml *u = p->potomek(QStringLiteral("UWAGI")))
                    PrzepiszWartosc(*u, QStringLiteral("URZAD"), w);
                wstawWiersz(w, *p);
            }
        }
    }
    zapiszWiersze(szerokie, raport);
    if (!idSpraw)
        raportNiewczytany(typ, QStringLiteral("sprawozdanie \"%1\" bez nagłówka nie zostało wczytane.").arg(raport.nazwa), &raport);
}

} // namespace import
