// Readers of the annual debt reports Rb-UN and Rb-UZ: one buffer row per
// reported amount, its code naming the position of the S_UNZPOZ dictionary,
// completed from that dictionary.
#include "import/xml/EtykietyRaportow.h"
#include "import/xml/TabelaXml.h"
#include "import/xml/TdtmImport.h"
#include "platform/db/Database.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"

namespace import {

QHash<QString, QVariantList> TdtmImport::OtworzPozycjeUNZ(const QString &typ)
{
    // The positions valid on the period's last day, the first of each code in
    // the dictionary's order: ID_S_POZ, KOLEJ, NAZWA, PARENT.
    const QDate dzien = DataKoncaOkresu(m_rok, m_okres);
    QHash<QString, QVariantList> slownik;
    for (const QVariantList &r : db::selectRows(m_baza,
                                                QStringLiteral("SELECT KOD, ID_S_POZ, KOLEJ, NAZWA, PARENT FROM S_UNZPOZ WHERE TYPSPR=? "
                                                               "AND (DPOCZ IS NULL OR DPOCZ<=?) AND (DKON IS NULL OR DKON>=?) "
                                                               "ORDER BY KOLEJ, ID_S_POZ"),
                                                {typ, dzien, dzien})) {
        const QString kod = r.value(0).toString().trimmed();
        if (!slownik.contains(kod))
            slownik.insert(kod, r.mid(1));
    }
    return slownik;
}

void TdtmImport::wierszKodu(const QString &kod, Wiersz w, const ElementXml &pozycja, const QHash<QString, QVariantList> &slownik,
                            QStringList &bezPozycji)
{
    ustaw(w, QStringLiteral("KOD"), kod);
    const auto it = slownik.constFind(kod);
    if (it != slownik.cend()) {
        const char *kolumny[] = {"ID_S_POZ", "KOLEJ", "NAZWA", "PARENT"};
        for (int k = 0; k < 4; ++k)
            ustaw(w, QLatin1String(kolumny[k]), it->value(k));
    } else if (!bezPozycji.contains(kod)) {
        // Kept with its amounts, without a position: the buffer checks show it.
        bezPozycji << kod;
    }
    ustaw(w, QStringLiteral("POGRUB"), QVariant());
    ustaw(w, QStringLiteral("MNOZNIKSUM"), QVariant());
    wstawWiersz(w, pozycja);
}

void TdtmImport::zdarzenieBezPozycji(const QString &typ, const ElementXml &raport, const QStringList &bezPozycji)
{
    if (!bezPozycji.isEmpty())
        zdarzenie(typ,
                  QStringLiteral("kody %1 sprawozdania \"%2\" nie występują w słowniku pozycji tego okresu; ich wiersze zapisano bez pozycji.")
                      .arg(bezPozycji.join(QStringLiteral(", ")), raport.nazwa),
                  &raport);
}

void TdtmImport::pozycjeDlugow(const QString &t, const ElementXml &sekcja, int idSpraw, const QHash<QString, QVariantList> &slownik,
                               QStringList &bezPozycji)
{
    // Every position gives its sixteen code rows, each with one amount.
    for (const ElementXml *p : sekcja.dzieci()) {
        if (p->nazwa != QLatin1String("Pozycja"))
            continue;
        for (const auto &[kod, element] : KodyTytulowDluznych()) {
            Wiersz w = nowyWiersz(t, idSpraw);
            PrzepiszNazwana(*p, element, QStringLiteral("KWOTA1"), w);
            wierszKodu(kod, w, *p, slownik, bezPozycji);
        }
    }
}

void TdtmImport::WczytajKody(const ElementXml &raport, const OpisTypuSprawozdania &o)
{
    const QString &typ = o.kod;
    const QString t = tabelaWierszy(o.tabeleWierszy.value(0));
    if (!tabeleRaportu(raport, typ, {t}))
        return;
    const QHash<QString, QVariantList> slownik = OtworzPozycjeUNZ(typ);
    // The sections with columns (the currency structure and the four term
    // structures) by their declared columns; those without, the debt titles.
    QHash<QString, TTabelaXml> mapy;
    for (const OpisTypuSprawozdania::OdczytPaczki::Sekcja &s : o.odczytPaczki.sekcje)
        if (!s.kolumny.isEmpty())
            mapy[s.element].Dodaj(s.kolumny);
    const QStringList sekcje = elementySekcji(o);
    int idSpraw = 0;
    QStringList bezPozycji;
    for (const ElementXml *d : DzieciRaportu(raport)) {
        if (naglowekRaportu(raport, *d, typ, idSpraw))
            continue;
        if (!sekcje.contains(d->nazwa) || !idSpraw)
            continue;
        const auto mapa = mapy.constFind(d->nazwa);
        if (mapa == mapy.cend()) {
            pozycjeDlugow(t, *d, idSpraw, slownik, bezPozycji);
            continue;
        }
        // The currency structure's labels are codes; a term structure's a
        // whole number under the structure's own code.
        const bool waluty = d->nazwa == QLatin1String("StrukturaWalutowa");
        for (const ElementXml *p : d->dzieci()) {
            if (p->nazwa != QLatin1String("Pozycja"))
                continue;
            const QString symbol = tekstPotomka(*p, QStringLiteral("Symbol"));
            QString kod;
            if (waluty) {
                kod = KodStrukturyWalutowej(symbol);
            } else {
                const std::optional<QString> k = KodStrukturyTerminowej(d->nazwa, symbol);
                if (!k)
                    blad(p, QStringLiteral("symbol \"%1\" pozycji struktury terminowej nie jest liczbą całkowitą.").arg(symbol));
                kod = *k;
            }
            Wiersz w = nowyWiersz(t, idSpraw);
            PrzepiszWgMapy(*mapa, *p, w);
            wierszKodu(kod, w, *p, slownik, bezPozycji);
        }
    }
    zdarzenieBezPozycji(typ, raport, bezPozycji);
    if (!idSpraw)
        raportNiewczytany(typ, QStringLiteral("sprawozdanie \"%1\" bez nagłówka nie zostało wczytane.").arg(raport.nazwa), &raport);
}

} // namespace import
