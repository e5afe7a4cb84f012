// Readers of the reports kept as one wide row per report: Rb-NDS (before
// 2018; from 2018 its positions are rows of the supplement), Rb-PDP and
// Rb-ST; and what the readers of the other families of this kind share
// (the header of a report element, the wide row, the named values).
#include "core/schema/SchemaCatalogue.h"
#include "import/xml/EtykietyRaportow.h"
#include "import/xml/TabelaXml.h"
#include "import/xml/TdtmImport.h"
#include "platform/db/Database.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"

namespace import {

// Loads reports kept as one wide row, and holds the row helpers other readers use too. The readers
// take the same path: tabeleRaportu checks the tables, naglowekRaportu stores the header and
// yields the report id, szerokiWiersz collects values in memory, and zapiszWiersze inserts the
// collected rows at the end. The header must come before the sections, since a section met without
// a report id is passed over. InformacjeDodatkowe works differently: it updates rows that are
// already in the buffer.
QString TdtmImport::tekstPotomka(const ElementXml &e, const QString &nazwa)
{
    const ElementXml *p = e.potomek(nazwa);
    // A missing child and an empty one both give an empty string; a caller that must tell them
    // apart has to use potomek itself.
    return p ? p->tekst().trimmed() : QString();
}

// Stores a value only if the table's definition has the column; otherwise it is dropped without a
// message. Callers rely on this to set columns that not every database has, so a mistyped column
// name goes unnoticed too.
void TdtmImport::ustaw(Wiersz &w, const QString &kolumna, const QVariant &wartosc)
{
    const auto *c = opis(w.tabela).column(kolumna);
    if (!c)
        return;
    QVariant v = wartosc;
    // Text is cut to the column's length: with size 9, a 14-character value keeps its first 9. A
    // null is left alone so that it stays null and does not become text, and a size of 0 means no
    // cutting.
    if (c->isText() && c->size > 0 && !v.isNull())
        v = v.toString().left(c->size);
    // The key is the definition's spelling of the name, not the caller's.
    w.wartosci.insert(c->name, v);
}

// Returns the result of wstaw. The last handler has no return value, so it relies on blad leaving
// by an exception.
int TdtmImport::wstawWiersz(const Wiersz &w, const ElementXml &zrodlo, const QString &kluczGeneratora)
{
    // A row the database refuses is told with the line of the element it came from.
    try {
        // An error of the package itself goes up unchanged. Its handler has to stand before the
        // general one, which would wrap it in a second message.
        return wstaw(w, kluczGeneratora);
    } catch (const EBladPaczki &) {
        throw;
    } catch (const Exception &e) {
        blad(&zrodlo, QStringLiteral("wiersz tabeli %1 nie został zapisany: %2").arg(w.tabela, e.message()));
    }
}

// False means the report has already been told as not loaded, so the caller only has to return.
// The check stops at the first missing table.
bool TdtmImport::tabeleRaportu(const ElementXml &raport, const QString &typ, const QStringList &tabele)
{
    // A report whose tables this database does not keep is refused before
    // anything of it is written: a header without its rows would load as an
    // empty report.
    for (const QString &t : tabele) {
        // There is no separate test for a table here: opis throws for one the database does not
        // have, and that serves as the answer.
        try {
            opis(t);
        } catch (const Exception &) {
            raportNiewczytany(typ,
                      QStringLiteral("sprawozdanie \"%1\" nie zostało wczytane: baza nie ma tabeli %2.").arg(raport.nazwa, t), &raport);
            return false;
        }
    }
    return true;
}

// True means the element was a header and is dealt with, so the caller moves on to the next one.
// idSpraw is both read and written: 0 stands for no header yet.
bool TdtmImport::naglowekRaportu(const ElementXml &raport, const ElementXml &naglowek, const QString &typ, int &idSpraw)
{
    if (naglowek.nazwa != QLatin1String("Naglowek"))
        return false;
    // The first header stays in force. Storing another would change the id halfway and split the
    // report's rows between two reports.
    if (idSpraw)
        zdarzenie(typ, QStringLiteral("drugi nagłówek sprawozdania \"%1\" został pominięty.").arg(raport.nazwa), &naglowek);
    else
        idSpraw = ZapiszNaglowek(naglowek, typ, 0);
    return true;
}

// The row exists only in memory until wstawWiersz or zapiszWiersze inserts it.
TdtmImport::Wiersz TdtmImport::nowyWiersz(const QString &tabela, int idSpraw)
{
    // A new row: its amounts 0 until the report gives them, the report and
    // this workstation's unit and period.
    Wiersz w{tabela, {}};
    w.wartosci.insert(QStringLiteral("BUF_ID"), m_bufId);
    w.wartosci.insert(QStringLiteral("IDSPRAW"), idSpraw);
    UstawPolaWspolne(w);
    zeroweKwoty(w);
    return w;
}

// Gives the one row kept for a table, making it on first use; a later call ignores idSpraw. The
// reference points into the list, so use it before asking for another table's row, as an append
// may move the elements.
TdtmImport::Wiersz &TdtmImport::szerokiWiersz(QList<Wiersz> &wiersze, const QString &tabela, int idSpraw)
{
    for (Wiersz &w : wiersze)
        if (w.tabela == tabela)
            return w;
    wiersze.append(nowyWiersz(tabela, idSpraw));
    return wiersze.last();
}

// Inserts in the order the rows were begun, and an empty list writes nothing. A wide row gathers
// values from many positions, so a refusal is told at the report element.
void TdtmImport::zapiszWiersze(const QList<Wiersz> &wiersze, const ElementXml &raport)
{
    for (const Wiersz &w : wiersze)
        wstawWiersz(w, raport);
}

// The null replaces the 0 that nowyWiersz put in the amounts. A column no position refers to
// therefore stays 0, while one whose position lacks the value ends up null. If two positions lead
// to the same column, the later one wins.
void TdtmImport::PrzepiszNazwana(const ElementXml &pozycja, const QString &element, const QString &kolumna, Wiersz &w)
{
    // A value the position does not carry is stored empty, not 0.
    if (const ElementXml *e = pozycja.potomek(element))
        PrzepiszWartosc(*e, kolumna, w);
    else
        ustaw(w, kolumna, QVariant());
}

// Chooses between two layouts. Before 2018 the section Pozycje fills the wide row; from 2018 its
// positions become rows of the supplement table. The sections FinansowanieDeficytu and
// DaneUzupelniajace go to the supplement in either case.
void TdtmImport::WczytajWierszNadwyzki(const ElementXml &raport, const OpisTypuSprawozdania &o)
{
    const QString &typ = o.kod;
    // The wide row's table is the package's; the positions' its supplement.
    const QString tWiersz = tabelaWierszy(o.paczka.tabele.value(0));
    const QString tPozycje = tWiersz + QStringLiteral("UZUPELNIENIE");
    // Both tables are required for every year, even when the report ends up using just one.
    if (!tabeleRaportu(raport, typ, {tWiersz, tPozycje}))
        return;
    int idSpraw = 0;
    QList<Wiersz> szerokie;
    // The position dictionary of the report, valid at the period's end, in its order.
    std::optional<QList<QVariantList>> slownik;
    QStringList nazwy;
    for (const ElementXml *d : DzieciRaportu(raport)) {
        if (naglowekRaportu(raport, *d, typ, idSpraw))
            continue;
        const bool pozycje = d->nazwa == QLatin1String("Pozycje");
        const bool uzupelnienie = d->nazwa == QLatin1String("FinansowanieDeficytu") || d->nazwa == QLatin1String("DaneUzupelniajace");
        if ((!pozycje && !uzupelnienie) || !idSpraw)
            continue;
        if (pozycje && !m_od2018) {
            for (const ElementXml *p : d->dzieci()) {
                if (p->nazwa != QLatin1String("Pozycja"))
                    continue;
                Wiersz &w = szerokiWiersz(szerokie, tWiersz, idSpraw);
                const QString etykieta = EtykietaNDS(tekstPotomka(*p, QStringLiteral("Symbol")));
                // One position fills two columns: a label X gives XW from element W and XP from
                // element P.
                PrzepiszNazwana(*p, QStringLiteral("W"), etykieta + QLatin1Char('W'), w);
                PrzepiszNazwana(*p, QStringLiteral("P"), etykieta + QLatin1Char('P'), w);
            }
            continue;
        }
        // Read on first need and once per report. An empty result still sets the optional, so the
        // query is not repeated.
        if (!slownik) {
            const QDate dzien = DataKoncaOkresu(m_rok, m_okres);
            slownik = db::selectRows(m_baza,
                                     QStringLiteral("SELECT NAZWA, MNOZNIKSUM, POGRUB, ID_S_SPRPO, KOLEJ, PARENT FROM S_SPRPOZ "
                                                    "WHERE TYPSPR=? AND (DPOCZ IS NULL OR DPOCZ<=?) AND (DKON IS NULL OR DKON>=?) "
                                                    "ORDER BY KOLEJ, ID_S_SPRPO"),
                                     {typ, dzien, dzien});
            // Kept in step with slownik, so that an index found among the names also picks the
            // dictionary row.
            for (const QVariantList &r : *slownik)
                nazwy << r.value(0).toString();
        }
        for (const ElementXml *p : d->dzieci()) {
            if (p->nazwa != QLatin1String("Pozycja"))
                continue;
            Wiersz w = nowyWiersz(tPozycje, idSpraw);
            const int i = ZnajdzPozycje(nazwy, tekstPotomka(*p, QStringLiteral("Symbol")));
            // A symbol the dictionary does not know still gives a row with its amounts, only
            // without the dictionary columns.
            if (i >= 0) {
                const QVariantList &r = slownik->at(i);
                // The names must keep the order of the SELECT above, because the values are taken
                // by index.
                const char *kolumny[] = {"NAZWA", "MNOZNIKSUM", "POGRUB", "ID_S_SPRPO", "KOLEJ", "PARENT"};
                for (int k = 0; k < 6; ++k)
                    ustaw(w, QLatin1String(kolumny[k]), r.value(k));
            }
            // The supplement has fixed columns in place of labels: W goes to R4 and P to R1.
            PrzepiszNazwana(*p, QStringLiteral("W"), QStringLiteral("R4"), w);
            PrzepiszNazwana(*p, QStringLiteral("P"), QStringLiteral("R1"), w);
            // Inserted at once, unlike the wide row, so a refusal points at this very position.
            wstawWiersz(w, *p);
        }
    }
    // Only now is the wide row complete, since each position of the loop could still add to it.
    // From 2018 the list is empty here.
    zapiszWiersze(szerokie, raport);
    if (!idSpraw)
        raportNiewczytany(typ, QStringLiteral("sprawozdanie \"%1\" bez nagłówka nie zostało wczytane.").arg(raport.nazwa), &raport);
}

// The shared walk for reports with a single wide row. The callback is run for each position of the
// listed sections and gets the same row every time, so it only has to choose columns. A report
// without positions stores its header but no row.
void TdtmImport::WczytajJedenWiersz(const ElementXml &raport, const QString &typ, const QString &t,
                                    const QStringList &sekcje,
                                    const std::function<void(const ElementXml &sekcja, const ElementXml &pozycja, Wiersz &w)> &pozycja)
{
    if (!tabeleRaportu(raport, typ, {t}))
        return;
    int idSpraw = 0;
    QList<Wiersz> szerokie;
    for (const ElementXml *d : DzieciRaportu(raport)) {
        if (naglowekRaportu(raport, *d, typ, idSpraw))
            continue;
        // Sections outside the list are passed over without a message, as are those met before the
        // header.
        if (!sekcje.contains(d->nazwa) || !idSpraw)
            continue;
        for (const ElementXml *p : d->dzieci())
            if (p->nazwa == QLatin1String("Pozycja"))
                pozycja(*d, *p, szerokiWiersz(szerokie, t, idSpraw));
    }
    zapiszWiersze(szerokie, raport);
    if (!idSpraw)
        raportNiewczytany(typ, QStringLiteral("sprawozdanie \"%1\" bez nagłówka nie zostało wczytane.").arg(raport.nazwa), &raport);
}

void TdtmImport::WczytajWierszEtykiet(const ElementXml &raport, const OpisTypuSprawozdania &o)
{
    WczytajJedenWiersz(raport, o.kod, tabelaWierszy(o.paczka.tabele.value(0)), {QStringLiteral("Pozycje")},
                       [this](const ElementXml &, const ElementXml &p, Wiersz &w) {
                           // A symbol can lead to several element and column pairs, and each of
                           // them is written to the same row.
                           for (const auto &[element, kolumna] : KolumnyPDP(tekstPotomka(p, QStringLiteral("Symbol"))))
                               PrzepiszNazwana(p, element, kolumna, w);
                       });
}

void TdtmImport::WczytajWierszSekcji(const ElementXml &raport, const OpisTypuSprawozdania &o)
{
    WczytajJedenWiersz(raport, o.kod, tabelaWierszy(o.tabeleWierszy.value(0)), {QStringLiteral("Stan"), QStringLiteral("Informacje")},
                       [this](const ElementXml &sekcja, const ElementXml &p, Wiersz &w) {
                           // The column depends on the section as well as the symbol. An empty
                           // name means there is no column for the pair, and the value is left
                           // out.
                           const QString kolumna = KolumnaRbST(sekcja.nazwa, tekstPotomka(p, QStringLiteral("Symbol")));
                           if (!kolumna.isEmpty())
                               PrzepiszNazwana(p, QStringLiteral("K"), kolumna, w);
                       });
}

// The report's rows must be in the buffer before this runs, because the remarks are written by
// UPDATE and a remark that finds no row is only told.
void TdtmImport::InformacjeDodatkowe(const QString &typ, int idSpraw, const ElementXml &informacje)
{
    // The additional information of an extension: the remark of the report's
    // row (Rb-Z, Rb-ST), of its rows by code (Rb-UN, Rb-UZ), one child per
    // code, or of its positions (Rb-N); told where the type has no place for it.
    using Informacje = OpisTypuSprawozdania::OdczytPaczki::Informacje;
    const OpisTypuSprawozdania *o = TypySprawozdan::Opis(typ);
    // An unknown type falls into the branch that returns first, so the branches further down can
    // use o without testing it.
    const Informacje gdzie = o ? o->odczytPaczki.informacje : Informacje::Nieczytane;
    const QVariantList klucz = {idSpraw, m_bufId};
    switch (gdzie) {
    case Informacje::Nieczytane:
        zdarzenie(typ, QStringLiteral("informacje dodatkowe sprawozdania typu %1 nie są wczytywane; pominięto je.").arg(typ), &informacje);
        return;
    case Informacje::Brak:
        zdarzenie(typ, QStringLiteral("sprawozdanie typu %1 nie ma informacji dodatkowych; pominięto je.").arg(typ), &informacje);
        return;
    case Informacje::UwagiPozycji:
        InformacjeDodatkowePozycji(*o, informacje, idSpraw);
        return;
    case Informacje::UwagaRaportu: {
        const QString t = tabelaWierszy(o->tabeleWierszy.value(0));
        // Only the row with the lowest IDD gets the remark: of rows 41, 42 and 43 it is 41.
        // Without rows MIN gives null, nothing matches, and the zero count leads to the message
        // below.
        const int n = m_bufor.execute(QStringLiteral("UPDATE %1 SET UWAGI=? WHERE BUF_ID=? AND IDD=(SELECT MIN(IDD) FROM %1 "
                                                     "WHERE IDSPRAW=? AND BUF_ID=?)").arg(t),
                                      {informacje.tekst().trimmed(), m_bufId, idSpraw, m_bufId});
        if (!n)
            zdarzenie(typ, QStringLiteral("informacje dodatkowe sprawozdania bez wierszy zostały pominięte."), &informacje);
        return;
    }
    // The only case that goes on to the loop after the switch; the others return.
    case Informacje::UwagiKodow:
        break;
    }
    // Every child names its code; a code the report does not have is told.
    const QString t = tabelaWierszy(o->tabeleWierszy.value(0));
    for (const ElementXml *d : informacje.dzieci()) {
        // A name longer than five characters counts as no match without asking the database.
        // Otherwise the values are bound in the order remark, code, report, buffer, and every row
        // of the report with that code gets the remark.
        const int n = d->nazwa.size() > 5 ? 0
                      : m_bufor.execute(QStringLiteral("UPDATE %1 SET UWAGI=? WHERE KOD=? AND IDSPRAW=? AND BUF_ID=?").arg(t),
                                        QVariantList{d->tekst().trimmed(), d->nazwa} + klucz);
        if (!n)
            zdarzenie(typ, QStringLiteral("informacja dodatkowa \"%1\" nie odpowiada żadnemu wierszowi sprawozdania; pominięto ją.")
                               .arg(d->nazwa),
                      d);
    }
}

} // namespace import
