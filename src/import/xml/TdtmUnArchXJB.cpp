/*
 * Loads one older-layout XML package into the workstation's import buffer. WczytajPlikXml finds
 * the package's period first, then passes each unit through WczytajJednostke, which writes the
 * unit's row before its reports because they need the ID_JB it returns. WczytajSprawozdania leaves
 * the reading of report rows and signatures to m_podpisy, which works on the same buffer and must
 * be told the current unit before each report. A problem that makes the package ambiguous or
 * unusable is thrown through blad() and ends the whole read, while a part that can be left out
 * becomes an event and the reading goes on.
 */
#include "import/xml/TdtmUnArchXJB.h"

#include "core/schema/SchemaCatalogue.h"
#include "import/bufor/BuforImportu.h"
#include "platform/db/Database.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"
#include "reports/framework/SqlSprawozdan.h"
#include "reports/framework/TransakcjaSprawozdan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace import {

namespace {

// Only an absent or null value counts as empty here; a zero or an empty text that is not null is a
// value.
bool pustaWartosc(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

} // namespace

bool StaryFormatGlowy(const QByteArray &glowa)
{
    // The cut holds for a caller that passes more than the head, so both callers' data are judged
    // on the same 500 bytes.
    const QByteArray g = glowa.left(kGlowaPaczki);
    const qsizetype i = g.indexOf("<Rok>");
    // 5 is the length of "<Rok>" and 2 that of the year. With "<Rok>19</Rok>" at position 100, the
    // six bytes from 107 are "</Rok>" and the layout is the older one; with "<Rok>2019</Rok>" they
    // are "19</Ro" and it is not. Near the end of the data mid() returns fewer bytes, which
    // compare unequal.
    return i >= 0 && g.mid(i + 5 + 2, 6) == "</Rok>";
}

bool StaryFormatPaczki(const QString &plik)
{
    // Only a regular file is opened (a pipe would hold the open up): anything
    // else is left to the reader, which refuses it naming the file.
    if (!QFileInfo(plik).isFile())
        return false;
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return StaryFormatGlowy(f.read(kGlowaPaczki));
}

// The same database is given to m_tabele and, twice, to m_podpisy, so the rows each of them writes
// belong to the one transaction that WczytajPlikXml opens.
TdtmUnArchXJB::TdtmUnArchXJB(db::Database &bufor, int bufId)
    : m_bufor(bufor), m_bufId(bufId), m_tabele(bufor), m_podpisy(bufor, bufor, bufId)
{
}

void TdtmUnArchXJB::blad(const ElementXml *e, const QString &opis) const
{
    throw EBladPaczki(QStringLiteral("Plik %1, wiersz %2: %3").arg(m_plik).arg(e ? e->wiersz : 0).arg(opis));
}

void TdtmUnArchXJB::zdarzenie(const QString &typ, const QString &opis, const ElementXml *e)
{
    m_zdarzenia.append({typ, 0, QStringLiteral("Plik %1, wiersz %2: %3").arg(m_plik).arg(e ? e->wiersz : 0).arg(opis)});
}

void TdtmUnArchXJB::raportNiewczytany(const QString &typ, const QString &opis, const ElementXml *e)
{
    zdarzenie(typ, opis, e);
    // Marks the event that zdarzenie() has just appended, so nothing may be added to the list
    // between the two lines.
    m_zdarzenia.last().niewczytany = true;
}

const db::schema::TableDef &TdtmUnArchXJB::opis(const QString &t)
{
    return m_tabele.opis(t);
}

bool TdtmUnArchXJB::WczytajPlikXml(const QString &plikPodany, const QString &folder, bool czyscBufor)
{
    // The results of the previous call go first, so that the getters describe this package only,
    // whichever way the call ends.
    m_rok.clear();
    m_okres.clear();
    m_jednostki.clear();
    m_naglowki.clear();
    m_robocze.clear();
    m_blad.clear();
    m_zdarzenia.clear();
    // QDir::filePath returns an absolute file name unchanged, so `folder` matters only for a
    // relative one.
    const QString sciezka = folder.isEmpty() ? plikPodany : QDir(folder).filePath(plikPodany);
    m_plik = QFileInfo(sciezka).fileName();
    try {
        // Every package starts from this workstation's empty buffer, also
        // one that turns out unreadable (but one of several files of an
        // archive, which joins what the files before it brought).
        if (czyscBufor)
            CzyscBufor(m_bufor, m_bufId);
        // The elements used below are plain pointers into this document, so it has to outlive the
        // whole reading of the units.
        const DokumentXml dok = CzytajPlik(sciezka);
        // Besides having the right name, the root may stand no later than second in wezlyGlowne
        // (position 0 or 1).
        const bool paczka = dok.korzen->nazwa == QLatin1String("PaczkaSprawozdan")
                            && dok.wezlyGlowne.indexOf(dok.korzen->nazwa) <= 1;
        if (!paczka) {
            m_blad = QStringLiteral("Plik %1 nie jest paczką sprawozdań (brak elementu \"PaczkaSprawozdan\").").arg(m_plik);
            return false;
        }
        // Opened after the buffer was cleared, so giving up the package does not bring back the
        // rows that were there before. Only zatwierdz() at the end keeps what is written from here
        // on.
        TransakcjaSprawozdan t(&m_bufor);
        const ElementXml &p = *dok.korzen;
        const ElementXml *elementOkresu = nullptr;
        QHash<QString, const ElementXml *> bylyPaczki;
        // The period is collected in a pass of its own, before any unit is read, since the rows of
        // every unit are checked against it or filled from it.
        for (const ElementXml *d : p.dzieci()) {
            if (d->nazwa != QLatin1String("Okres"))
                continue;
            powtorzony(bylyPaczki, *d, d->nazwa);
            elementOkresu = d;
            // A new map for each parent element: a name is a repeat only among siblings. The outer
            // "Okres" and the "Okres" inside it share a name and must not collide.
            QHash<QString, const ElementXml *> bylyOkresu;
            for (const ElementXml *o : d->dzieci()) {
                if (o->nazwa == QLatin1String("Okres")) {
                    powtorzony(bylyOkresu, *o, o->nazwa);
                    m_okres = o->tekst().trimmed();
                } else if (o->nazwa == QLatin1String("Rok")) {
                    powtorzony(bylyOkresu, *o, o->nazwa);
                    m_rok = o->tekst().trimmed();
                }
            }
        }
        // Only the last child can hold the units. "Jednostki" standing anywhere else is not read,
        // and the branch below refuses the package.
        const ElementXml *jednostki = p.ostatnieDziecko();
        if (jednostki && jednostki->nazwa == QLatin1String("Jednostki")) {
            // The year must be exactly two digits, so "19" passes while "2019", "9" and "1a" do
            // not. DataKoncaOkresu is asked only after that, and rejects a period code that gives
            // no valid end date for the year.
            bool cyfry = m_rok.size() == 2;
            for (const QChar c : m_rok)
                cyfry = cyfry && c.isDigit();
            if (!cyfry || !DataKoncaOkresu(m_rok, m_okres).isValid())
                blad(elementOkresu ? elementOkresu : &p,
                     QStringLiteral("paczka nie podaje poprawnego okresu sprawozdawczego (\"Rok\" \"%1\", \"Okres\" \"%2\").")
                         .arg(m_rok, m_okres));
            // The order of the calls on m_podpisy matters: the document and the period are given
            // before the first unit, the file's signatures are read after the last one, and the
            // reports are checked once m_naglowki is complete. The working versions and the events
            // are fetched last, so they include what those steps found.
            m_podpisy.PoczatekPodpisow(sciezka, dok, m_rok, m_okres);
            for (const ElementXml *j : jednostki->dzieci()) {
                if (j->nazwa == QLatin1String("Jednostka"))
                    WczytajJednostke(*j);
                else
                    zdarzenie(QString(), QStringLiteral("element \"%1\" w \"Jednostki\" został pominięty.").arg(j->nazwa), j);
            }
            m_podpisy.PodpisyPliku();
            m_podpisy.SprawdzRaporty(m_naglowki);
            m_robocze = m_podpisy.WersjeRobocze();
            // These events are appended after this class's own, so the list is not in the order of
            // the lines of the file.
            m_zdarzenia << m_podpisy.Zdarzenia();
        } else {
            // A package of which no unit is read reads nothing: it is not
            // told as read.
            bool sa = false;
            for (const ElementXml *d : p.dzieci())
                sa = sa || d->nazwa == QLatin1String("Jednostki");
            // blad() does not return, so a package without readable units never reaches the commit
            // below.
            blad(jednostki ? jednostki : &p,
                 sa ? QStringLiteral("jednostki nie zostały wczytane: \"Jednostki\" nie jest ostatnim elementem paczki; z paczki nic "
                                     "nie wczytano.")
                    : QStringLiteral("paczka nie zawiera elementu \"Jednostki\" (ostatni jej element to \"%1\"); z paczki nic nie "
                                     "wczytano.")
                          .arg(jednostki ? jednostki->nazwa : QString()));
        }
        t.zatwierdz();
        return true;
    } catch (const Exception &e) {
        // Messages made by blad() already name the file; an error raised elsewhere, such as by the
        // database, gets the name added here.
        m_blad = e.message();
        if (!m_blad.contains(m_plik))
            m_blad = QStringLiteral("Plik %1: %2").arg(m_plik, m_blad);
    } catch (const std::exception &e) {
        m_blad = QStringLiteral("Plik %1: %2").arg(m_plik, QString::fromLocal8Bit(e.what()));
    }
    // Reached only after an exception. The identifiers collected so far belong to rows that were
    // not committed, so they are dropped, while the period and the events gathered before the
    // failure stay readable.
    m_jednostki.clear();
    m_naglowki.clear();
    m_robocze.clear();
    return false;
}

void TdtmUnArchXJB::WczytajJednostke(const ElementXml &jednostka)
{
    // The unit's row comes first wherever its "Naglowek" stands: its reports
    // carry its identifier.
    const ElementXml *naglowek = nullptr;
    for (const ElementXml *d : jednostka.dzieci()) {
        if (d->nazwa != QLatin1String("Naglowek"))
            continue;
        // The first header wins; a later one is only reported and its values are not looked at.
        if (naglowek)
            zdarzenie(QString(), QStringLiteral("drugi nagłówek jednostki został pominięty."), d);
        else
            naglowek = d;
    }
    if (!naglowek) {
        zdarzenie(QString(), QStringLiteral("jednostka bez nagłówka: jej sprawozdania nie zostały wczytane."), &jednostka);
        // Every report of the skipped unit gets its own event, so that the list names each one
        // that is missing from the buffer.
        for (const ElementXml *d : jednostka.dzieci())
            if (d->nazwa == QLatin1String("Sprawozdania"))
                for (const ElementXml *r : d->dzieci())
                    raportNiewczytany(QString(),
                                      QStringLiteral("sprawozdanie \"%1\" nie zostało wczytane: jego jednostka nie ma nagłówka.").arg(r->nazwa),
                                      r);
        // Returning instead of throwing lets the remaining units of the package be read.
        return;
    }
    const int idJb = ZapiszJednostke(*naglowek);
    const ElementXml *regon = naglowek->potomek(QStringLiteral("REGON"));
    const ElementXml *regon2 = naglowek->potomek(QStringLiteral("REGON_2"));
    // REGON is padded with spaces to nine characters so that REGON_2 always starts at the tenth:
    // "1234567" and "55" give "1234567", two spaces, "55". A missing REGON gives nine spaces, and
    // a longer one is not cut.
    const QString regonJednostki = (regon ? regon->tekst().trimmed() : QString()).leftJustified(9, QLatin1Char(' '))
                                   + (regon2 ? regon2->tekst().trimmed() : QString());
    // Signatures are taken only once the unit's reports have been read, so the order of the two
    // elements in the file decides. A "Podpisy" that comes first is reported and left out.
    bool sprawozdania = false;
    for (const ElementXml *d : jednostka.dzieci()) {
        if (d->nazwa == QLatin1String("Sprawozdania")) {
            WczytajSprawozdania(*d, idJb, regonJednostki);
            sprawozdania = true;
        } else if (d->nazwa == QLatin1String("Podpisy")) {
            if (sprawozdania)
                m_podpisy.PodpisyJednostki(*d, idJb);
            else
                zdarzenie(QString(), QStringLiteral("podpisy przed sprawozdaniami zostały pominięte."), d);
        }
    }
}

// Returns the ID_JB the unit's reports are to carry, either of a new row or of a row already
// holding the same unit.
int TdtmUnArchXJB::ZapiszJednostke(const ElementXml &naglowek)
{
    Wiersz w{QStringLiteral("BUF_JBOBS"), {}};
    // An ID_JB given in the file is ignored, because the buffer numbers its units itself further
    // down.
    PrzepiszWprost(naglowek, w, QStringLiteral("ID_JB"));
    // Runs after the copy, since it checks the year and period the header gave and fills in those
    // it did not.
    okresZgodny(w, QStringLiteral("OKRES"), naglowek);
    // Columns the header leaves empty are stored as 0 rather than null.
    for (const char *k : {"OKRES2", "ID_JST"})
        if (pustaWartosc(w.wartosci.value(QLatin1String(k))))
            w.wartosci.insert(QLatin1String(k), 0);
    // The same unit twice in one package keeps one row and one identifier.
    SqlSprawozdan::Parametry klucz;
    // Builds one comparison per column, each ending in "AND " so that the BUF_ID condition can
    // follow directly. COALESCE on both sides makes null equal to an empty text: a unit without
    // REGON_2 matches a stored row whose REGON_2 is null, which a plain "=" would not.
    QString warunek;
    for (const char *k : {"ROK", "OKRES", "WK", "PK", "GK", "GT", "PT", "REGON", "REGON_2"}) {
        const QString n = QLatin1String(k);
        warunek += QStringLiteral("COALESCE(%1, '')=COALESCE(CAST(:%1 AS VARCHAR(20)), '') AND ").arg(n);
        klucz << QPair<QString, QVariant>(n, w.wartosci.value(n).toString());
    }
    klucz << QPair<QString, QVariant>(QStringLiteral("BUF_ID"), m_bufId);
    const QVariant jest = SqlSprawozdan::wartosc(
        m_bufor, QStringLiteral("SELECT ID_JB FROM BUF_JBOBS WHERE %1BUF_ID=:BUF_ID ORDER BY ID_JB DESC").arg(warunek), klucz);
    // For a known unit only the identifier is reused: the values of the second header are not
    // written, and m_jednostki does not get the number again.
    if (!pustaWartosc(jest)) {
        zdarzenie(QString(), QStringLiteral("ta sama jednostka występuje w paczce drugi raz; jej sprawozdania wczytano do tej samej jednostki."),
                  &naglowek);
        return jest.toInt();
    }
    // MIN over no rows is null, which toInt() turns into 0, so the first unit gets -1. With -3 as
    // the lowest it gives -4, and if only positive numbers were stored, qMin brings it back to -1.
    // The result is always negative and below every number in use for this BUF_ID.
    const int najnizszy = SqlSprawozdan::wartosc(m_bufor, QStringLiteral("SELECT MIN(ID_JB) FROM BUF_JBOBS WHERE BUF_ID=:BUF_ID"),
                                                 {{QStringLiteral("BUF_ID"), m_bufId}})
                              .toInt();
    const int idJb = qMin(najnizszy, 0) - 1;
    w.wartosci.insert(QStringLiteral("ID_JB"), idJb);
    w.wartosci.insert(QStringLiteral("BUF_ID"), m_bufId);
    wstaw(naglowek, w);
    m_jednostki << idJb;
    return idJb;
}

// Works in two passes: the first sorts out the elements and checks their shape, the second writes
// the rows of those that passed.
void TdtmUnArchXJB::WczytajSprawozdania(const ElementXml &sprawozdania, int idJb, const QString &regon)
{
    // Every report element of this layout is the program's own: read by its
    // columns, as the type its header names declares it, by the one reader
    // of that shape (the newer reader's), held to this unit and period.
    // The unit as the buffer holds it now: the values an earlier report's
    // rows gave where the unit's header left them empty.
    const auto ustawJednostke = [&] {
        // The columns are matched to the names in `kolumny` by position, so the query, the array
        // and the count of 8 must be changed together. If the row is not found, the map stays
        // empty and ID_JST is passed on as 0.
        const QList<QVariantList> j = db::selectRows(
            m_bufor, QStringLiteral("SELECT ID_JST, REGON, REGON_2, WK, PK, GK, GT, PT FROM BUF_JBOBS WHERE ID_JB=? AND BUF_ID=?"),
            {idJb, m_bufId});
        QVariantMap jednostka;
        const char *kolumny[] = {"ID_JST", "REGON", "REGON_2", "WK", "PK", "GK", "GT", "PT"};
        for (int i = 0; i < 8 && !j.isEmpty(); ++i)
            jednostka.insert(QLatin1String(kolumny[i]), j[0].value(i));
        m_podpisy.UstawJednostke(idJb, jednostka.value(QStringLiteral("ID_JST")).toInt(), jednostka);
    };
    // Every report element of the unit is held to its shape before any of
    // its rows is read (the unit its first row states given to all of them).
    QList<QPair<const ElementXml *, TypRaportuPaczki>> czytane;
    ustawJednostke();
    for (const ElementXml *r : sprawozdania.dzieci()) {
        const TypRaportuPaczki typ = TypElementuWlasnego(*r, m_rok, m_okres);
        // Without a type description there are two outcomes: an element that contradicts itself
        // refuses the whole package, while one that is simply unknown is listed as unread and the
        // next is tried.
        if (!typ.opis) {
            if (const QString sprzecznosc = SprzecznyTypWlasny(*r, m_rok, m_okres); !sprzecznosc.isEmpty())
                blad(r, sprzecznosc);
            raportNiewczytany(QString(), QStringLiteral("sprawozdanie \"%1\" nie zostało wczytane (nieznany element).").arg(r->nazwa), r);
            continue;
        }
        if (m_podpisy.SprawdzKsztalt(*r, typ.opis, typ.kod, true))
            czytane.append({r, typ});
    }
    m_podpisy.ZapiszJednostkeZWierszy();
    for (const auto &[r, typ] : std::as_const(czytane)) {
        // Read again before every report, because ZapiszJednostkeZWierszy may have changed the
        // unit's row after the previous one.
        ustawJednostke();
        const int idSpraw = m_podpisy.WczytajRaportWlasny(*r, *typ.opis, typ.kod);
        m_podpisy.ZapiszJednostkeZWierszy();
        // A zero identifier means there is no header to attach anything to, so neither the list
        // nor the stored XML gets an entry.
        if (!idSpraw)
            continue;
        // Several elements may yield the same header, which is listed once, at its first place.
        if (!m_naglowki.contains(idSpraw))
            m_naglowki << idSpraw;
        m_podpisy.ZapiszXmlRaportu(*r, idSpraw, idJb, regon);
    }
}

// Holds a row to the package's period. In a package of year "19" a missing ROK becomes "19", "19"
// is accepted and "18" refuses the package. A header's "2019" passes too, as PrzepiszWprost has
// already shortened it for a two-character column.
void TdtmUnArchXJB::okresZgodny(Wiersz &w, const QString &kolumnaOkresu, const ElementXml &element)
{
    const auto &def = opis(w.tabela);
    for (const auto &[kolumna, wartosc] : {std::pair{QStringLiteral("ROK"), m_rok}, std::pair{kolumnaOkresu, m_okres}}) {
        // A table without the column has nothing to fill or compare.
        if (!def.column(kolumna))
            continue;
        const QVariant v = w.wartosci.value(kolumna);
        if (pustaWartosc(v))
            w.wartosci.insert(kolumna, wartosc);
        else if (v.toString().trimmed() != wartosc)
            blad(&element, QStringLiteral("%1 \"%2\" nie zgadza się z okresem paczki (rok \"%3\", okres \"%4\").")
                               .arg(kolumna, v.toString().trimmed(), m_rok, m_okres));
    }
}

// The caller decides by the map what counts as siblings, passing a fresh one for each parent. The
// map keeps pointers to the elements, so it must not outlive the document.
void TdtmUnArchXJB::powtorzony(QHash<QString, const ElementXml *> &byly, const ElementXml &d, const QString &klucz) const
{
    // A value given twice could be either: refused rather than the last
    // taken in silence.
    const auto it = byly.constFind(klucz);
    if (it != byly.cend())
        blad(&d, QStringLiteral("element \"%1\" występuje w \"%2\" dwa razy (wiersze %3 i %4); nie wiadomo, która wartość "
                                "obowiązuje.")
                     .arg(d.nazwa, d.rodzic ? d.rodzic->nazwa : QString())
                     .arg((*it)->wiersz)
                     .arg(d.wiersz));
    byly.insert(klucz, &d);
}

// Copies each child element into the column of the same name; w.tabela must be set beforehand,
// since it decides which names are columns. An element that matches no column is passed over
// without an event.
void TdtmUnArchXJB::PrzepiszWprost(const ElementXml &element, Wiersz &w, const QString &pominiety)
{
    const auto &def = opis(w.tabela);
    QHash<QString, const ElementXml *> byly;
    for (const ElementXml *d : element.dzieci()) {
        // BUF_ID is never taken from the file: it tells whose buffer the row belongs to and is set
        // by the caller.
        if (d->nazwa == pominiety || d->nazwa.compare(QLatin1String("BUF_ID"), Qt::CaseInsensitive) == 0)
            continue;
        const auto *c = def.column(d->nazwa);
        if (!c)
            continue;
        // The key is the column's name rather than the tag's, so two tags that lead to one column
        // count as a repeat.
        powtorzony(byly, *d, c->name.toUpper());
        // The year of four digits where the column keeps two ("2019" of the
        // year "19"): the year as the column keeps it, compared with the
        // package's period as any year is.
        const QString t = d->tekst().trimmed();
        // Only years from 2000 to 2099 are shortened: "2019" becomes "19", while "1999" goes on to
        // the ordinary conversion instead of being mistaken for "99".
        if (c->name.compare(QLatin1String("ROK"), Qt::CaseInsensitive) == 0 && c->isText() && c->size == 2 && t.size() == 4
            && t.startsWith(QLatin1String("20"))) {
            w.wartosci.insert(c->name, t.mid(2));
            continue;
        }
        // When no value comes back the column stays out of the row, and the later steps treat it
        // as empty and may fill it.
        if (const auto v = WartoscKolumny(*d, *c, m_plik))
            w.wartosci.insert(c->name, *v);
    }
}

int TdtmUnArchXJB::wstaw(const ElementXml &element, const Wiersz &w, const QString &kluczGeneratora)
{
    // A row the database refuses is told with the line of the element it came from.
    try {
        return wstaw(w, kluczGeneratora);
    } catch (const EBladPaczki &) {
        // An error of this kind goes on as it is, so that its text is not wrapped in a second
        // message.
        throw;
    } catch (const Exception &e) {
        // blad() never returns, which is why no value is returned after the handlers.
        blad(&element, QStringLiteral("wiersz tabeli %1 nie został zapisany: %2").arg(w.tabela, e.message()));
    }
}

int TdtmUnArchXJB::wstaw(const Wiersz &w, const QString &kluczGeneratora)
{
    return m_tabele.wstaw(w, kluczGeneratora);
}

} // namespace import
