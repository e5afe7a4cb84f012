// The reader of the lists of sections: the rows of a section's table
// (Rb-28nws, Rb-27ZZ) or one row per position of a report dictionary
// (S_SPRPOZ: the fund changes, the profit and loss account, Rb-WS, Rb-N and
// Rb-ZN); and the frame the balance-sheet reader shares with it.
#include "import/bufor/BuforImportu.h"
#include "import/xml/TabelaXml.h"
#include "import/xml/TdtmImport.h"
#include "reports/framework/RodzajeTypow.h"

#include "platform/db/Database.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"

namespace import {

namespace {

// The text of the first descendant of the name; an empty (not null) text
// without it: an empty label or budget part is stored as '', which the load's
// plan lookup (VAL1=?) matches and NULL would not. Named apart from the
// member TdtmImport::tekstPotomka (null without the element), which would
// otherwise be found first inside the members below.
QString tekstLubPusty(const ElementXml &e, const QString &nazwa)
{
    const ElementXml *d = e.potomek(nazwa);
    const QString t = d ? d->tekst().trimmed() : QString();
    return t.isNull() ? QStringLiteral("") : t;
}

} // namespace

// Walks the report's children once, handing the header to naglowek and the sections named in
// sekcje to sekcja together with the report's id. Other elements are passed over. The result is
// the id naglowek gave, or 0 when the report had no header, so a caller can tell that nothing was
// read.
int TdtmImport::CzytajRaport(const ElementXml &raport, const QString &typ, const QStringList &sekcje,
                             const std::function<int(const ElementXml &)> &naglowek,
                             const std::function<void(const ElementXml &, int)> &sekcja)
{
    // Zero stands for "no header yet", so naglowek has to return a nonzero id for the sections to
    // be read.
    int idSpraw = 0;
    for (const ElementXml *d : DzieciRaportu(raport)) {
        if (d->nazwa == QLatin1String("Naglowek")) {
            // The first header stays in force: the sections after a second one still go to the
            // first report's id.
            if (idSpraw) {
                zdarzenie(typ, QStringLiteral("drugi nagłówek sprawozdania \"%1\" został pominięty.").arg(raport.nazwa), d);
                continue;
            }
            idSpraw = naglowek(*d);
        } else if (sekcje.contains(d->nazwa)) {
            // The header is read first wherever it stands: a section
            // without one is of a report without a header, not read.
            if (!idSpraw)
                continue;
            sekcja(*d, idSpraw);
        }
    }
    return idSpraw;
}

// Gives the positions valid on the last day of the period, in the order KOLEJ, ID_S_SPRPO. With
// rodzaje the type is a prefix: "FJ" becomes the pattern "FJ%" and brings in the kinds as well. A
// position with a NULL DPOCZ or DKON fails the comparison and is left out, unlike in
// OtworzPozycjeUNZ.
QList<TdtmImport::PozycjaSlownika> TdtmImport::OtworzPozycje(const QString &typ, bool rodzaje)
{
    const QDate koniec = DataKoncaOkresu(m_rok, m_okres);
    // Every kind of the dictionary's positions (the fund changes' FJ, FJZ, FJS, FJW).
    const QString warunek = rodzaje ? QStringLiteral("TYPSPR LIKE ?") : QStringLiteral("TYPSPR=?");
    const QString wartosc = rodzaje ? typ + u'%' : typ;
    QList<PozycjaSlownika> wynik;
    for (const QVariantList &r : db::selectRows(m_baza,
                                                QStringLiteral("SELECT ID_S_SPRPO, NAZWA, KOLEJ, PARENT, MNOZNIKSUM, POGRUB FROM S_SPRPOZ "
                                                               "WHERE %1 AND DPOCZ<=? AND DKON>=? ORDER BY KOLEJ, ID_S_SPRPO")
                                                    .arg(warunek),
                                                {wartosc, koniec, koniec})) {
        PozycjaSlownika p;
        // The indexes follow the column order of the SELECT above, so the two must be changed
        // together.
        p.id = r.at(0).toInt();
        p.nazwa = tekstBazy(r.at(1));
        p.kolej = r.at(2).toInt();
        p.parent = r.at(3).toInt();
        p.mnozniksum = r.at(4);
        // A NULL stays a null value here instead of becoming an empty text, so the row written
        // from it can tell the two apart.
        p.pogrub = r.at(5).isNull() ? QVariant() : QVariant(tekstBazy(r.at(5)));
        wynik << p;
    }
    return wynik;
}

// Looks for the plan row kept under a budget part alone: DZIAL and ROZDZIAL must be empty, and
// NULL counts as empty in all three key columns. The result is the lowest matching PODTYP, or 0
// when there is none, which NaglowekCzesci takes as the sign to write a new plan.
int TdtmImport::ZnajdzPlan(const QString &typ, const QString &czesc)
{
    QString sql = QStringLiteral("SELECT MIN(PODTYP) FROM %1 WHERE BUF_ID=? AND TYPSPR=? AND ID_JST=? AND ROK=? AND KWARTAL=? "
                                 "AND COALESCE(DZIAL, '')='' AND COALESCE(ROZDZIAL, '')='' AND COALESCE(VAL1, '')=?")
                      .arg(tabela(QStringLiteral("SPRAWPLAN")));
    QVariantList w = {m_bufId, typ, m_idJst, m_rok, m_okres, czesc.left(16)};
    // The condition on ID_JB applies just to a negative m_idJb. Its value has to be appended last,
    // as its placeholder ends the statement.
    if (m_idJb < 0) {
        sql += QStringLiteral(" AND ID_JB=?");
        w << m_idJb;
    }
    const QVariant p = db::scalar(m_bufor, sql, w);
    return p.isNull() ? 0 : p.toInt();
}

// Writes the plan row that the two-argument ZnajdzPlan looks for and returns its PODTYP. DZIAL and
// ROZDZIAL are not set here. An empty part gets VAL3 "0" without asking the dictionary; another
// part gets the id found by PodajIdCzesci.
int TdtmImport::ZapiszPlan(const QString &typ, const QString &czesc)
{
    Wiersz p{tabela(QStringLiteral("SPRAWPLAN")), {}};
    ustaw(p, QStringLiteral("TYPSPR"), typ);
    ustaw(p, QStringLiteral("VAL1"), czesc);
    ustaw(p, QStringLiteral("VAL3"), czesc.isEmpty() ? QStringLiteral("0") : PodajIdCzesci(czesc));
    ustaw(p, QStringLiteral("OKRES2"), 0);
    UstawPolaWspolne(p);
    return wstaw(p, QStringLiteral("PODTYP"));
}

// Turns a table name of a type's description into the buffer's one: a leading "JB" is cut off
// before tabela() is asked, so "JBABC" is looked up as "ABC" and "ABC" as it stands.
QString TdtmImport::tabelaWierszy(const QString &tabelaBazy) const
{
    return tabela(tabelaBazy.startsWith(QLatin1String("JB")) ? tabelaBazy.mid(2) : tabelaBazy);
}

// Writes a row for each Pozycja of the section, tied to the dictionary through its label, then,
// where the type asks for it, zero rows for the positions not yet present. The caller must have
// the report's header written, since idSpraw goes into the rows.
void TdtmImport::WczytajSekcjePozycji(const ElementXml &sekcja, int idSpraw, const OpisTypuSprawozdania &o,
                                      const OpisTypuSprawozdania::OdczytPaczki::Sekcja &opisSekcji,
                                      const QHash<QString, QVariant> &dodatkowe)
{
    using Etykieta = OpisTypuSprawozdania::OdczytPaczki::Etykieta;
    const OpisTypuSprawozdania::OdczytPaczki &odczyt = o.odczytPaczki;
    const QString &typ = o.kod;
    TTabelaXml mapa;
    mapa.Dodaj(opisSekcji.kolumny);
    QHash<QString, QVariant> stale = dodatkowe;
    // The list holds column and value in turn. A last name without a value is ignored: of five
    // entries the pairs 0-1 and 2-3 are taken. A pair here replaces an entry of dodatkowe with the
    // same column.
    for (qsizetype i = 0; i + 1 < opisSekcji.wartosci.size(); i += 2)
        stale.insert(opisSekcji.wartosci.at(i), opisSekcji.wartosci.at(i + 1));
    const QString dane = tabelaWierszy(opisSekcji.tabela);
    const QList<PozycjaSlownika> slownik = OtworzPozycje(opisSekcji.slownik, odczyt.slownikRodzajow);
    // Kept parallel to slownik: the index a finder returns for nazwy is used directly on slownik,
    // so neither list may be sorted or filtered alone.
    QStringList nazwy;
    for (const PozycjaSlownika &p : slownik)
        nazwy << p.nazwa;
    // The ids are remembered per report and table, beyond this call, so that sections writing to
    // one table know which positions already have a row. It is a reference, and the inserts below
    // change the member itself.
    QSet<int> &obecne = m_pozycjeRaportu[idSpraw][dane];
    const auto polozenie = [&](Wiersz &w, const PozycjaSlownika &p) {
        ustaw(w, QStringLiteral("ID_S_SPRPO"), p.id);
        ustaw(w, QStringLiteral("KOLEJ"), p.kolej);
        ustaw(w, QStringLiteral("PARENT"), p.parent);
        ustaw(w, QStringLiteral("NAZWA"), p.nazwa);
        // These two columns are written just for types whose dictionary is read by kinds; for the
        // others the row is left without them.
        if (odczyt.slownikRodzajow) {
            ustaw(w, QStringLiteral("MNOZNIKSUM"), p.mnozniksum);
            ustaw(w, QStringLiteral("POGRUB"), p.pogrub);
        }
    };
    for (const ElementXml *poz : sekcja.dzieci()) {
        if (poz->nazwa != QLatin1String("Pozycja"))
            continue;
        Wiersz w{dane, {}};
        w.wartosci.insert(QStringLiteral("BUF_ID"), m_bufId);
        PrzepiszWgMapy(mapa, *poz, w);
        // Set after the mapping, like the common fields and the fixed values below, so that a
        // column taken from the XML does not decide which report the row belongs to.
        w.wartosci.insert(QStringLiteral("IDSPRAW"), idSpraw);
        UstawPolaWspolne(w);
        for (auto it = stale.cbegin(); it != stale.cend(); ++it)
            ustaw(w, it.key(), it.value());
        const QString etykieta = tekstLubPusty(*poz, QStringLiteral("Symbol"));
        int i = -1;
        // The type's description decides how a label is compared with the dictionary names. A
        // negative index means no match, and it is also what remains if no case applies.
        switch (odczyt.etykieta) {
        case Etykieta::Fundusz:
            i = ZnajdzPozycjeFJ(nazwy, etykieta);
            break;
        case Etykieta::Wynik:
            i = ZnajdzPozycjeZS(nazwy, etykieta);
            break;
        case Etykieta::Poczatek:
            i = ZnajdzPozycjeWS(nazwy, etykieta);
            break;
        case Etykieta::Slowo:
            i = ZnajdzPozycje(nazwy, etykieta);
            break;
        }
        if (i >= 0) {
            polozenie(w, slownik.at(i));
            // The set serves the filling below and does not stop duplicates: two elements with the
            // same label give two rows, and the id is held once.
            obecne.insert(slownik.at(i).id);
        } else {
            // Kept with its label and no position, and told: never put under
            // the position read before it.
            ustaw(w, QStringLiteral("NAZWA"), etykieta);
            zdarzenie(typ,
                      QStringLiteral("pozycja o symbolu \"%1\" sekcji \"%2\" nie występuje w słowniku pozycji sprawozdania na ten okres; "
                                     "zapisano ją bez powiązania ze słownikiem.")
                          .arg(etykieta, sekcja.nazwa),
                      poz);
        }
        // Has to follow the mapping, when the amounts given in the report are already in the row.
        zeroweKwoty(w);
        wstaw(w);
    }
    if (!odczyt.uzupelnij)
        return;
    // Every dictionary position the report leaves out gets a row of zeros.
    for (const PozycjaSlownika &p : slownik) {
        // For a dictionary with ids 1, 2 and 3 and a report giving just 2, rows are added for 1
        // and 3.
        if (obecne.contains(p.id))
            continue;
        Wiersz w{dane, {}};
        w.wartosci.insert(QStringLiteral("BUF_ID"), m_bufId);
        w.wartosci.insert(QStringLiteral("IDSPRAW"), idSpraw);
        UstawPolaWspolne(w);
        for (auto it = stale.cbegin(); it != stale.cend(); ++it)
            ustaw(w, it.key(), it.value());
        polozenie(w, p);
        zeroweKwoty(w);
        wstaw(w);
        // Recorded so that a later section of the same report and table does not add this zero row
        // again.
        obecne.insert(p.id);
    }
}

// Puts the additional notes into UWAGI of rows already written, so it must run after the sections
// are read. The position's id comes from the element's name, and a note that changes no row is
// reported as an event.
void TdtmImport::InformacjeDodatkowePozycji(const OpisTypuSprawozdania &o, const ElementXml &informacje, int idSpraw)
{
    const QList<const ElementXml *> dzieci = informacje.dzieci();
    // Starts at 1: the first child is not treated as a note.
    for (qsizetype i = 1; i < dzieci.size(); ++i) {
        const ElementXml &d = *dzieci.at(i);
        bool ok = false;
        // The id is what follows the first eight characters: eight letters and then "12" give 12.
        // If nothing or no whole number follows, ok is false and no update is tried.
        const int pozycja = d.nazwa.mid(8).toInt(&ok);
        int zmienione = 0;
        if (ok) {
            // The element does not tell its section, so the tables of all sections are tried. A
            // table named by two sections is updated twice with the same text; the count matters
            // just as zero or not zero.
            for (const OpisTypuSprawozdania::OdczytPaczki::Sekcja &s : o.odczytPaczki.sekcje) {
                Wiersz w{tabelaWierszy(s.tabela), {}};
                PrzepiszWartosc(d, QStringLiteral("UWAGI"), w);
                zmienione += m_bufor.execute(QStringLiteral("UPDATE %1 SET UWAGI=? WHERE IDSPRAW=? AND BUF_ID=? AND ID_S_SPRPO=?").arg(w.tabela),
                                             {w.wartosci.value(QStringLiteral("UWAGI")), idSpraw, m_bufId, pozycja});
            }
        }
        if (!zmienione)
            zdarzenie(o.kod,
                      QStringLiteral("informacja dodatkowa \"%1\" nie wskazuje pozycji sprawozdania; pominięto ją.").arg(d.nazwa), &d);
    }
}

// Names of the section elements in declared order, each once, though several sections may share an
// element.
QStringList TdtmImport::elementySekcji(const OpisTypuSprawozdania &o)
{
    QStringList e;
    for (const OpisTypuSprawozdania::OdczytPaczki::Sekcja &s : o.odczytPaczki.sekcje)
        if (!e.contains(s.element))
            e << s.element;
    return e;
}

// The first section declared for the element, or nullptr. The pointer leads into o and lives no
// longer than it does.
const OpisTypuSprawozdania::OdczytPaczki::Sekcja *TdtmImport::sekcjaTypu(const OpisTypuSprawozdania &o, const QString &element)
{
    for (const OpisTypuSprawozdania::OdczytPaczki::Sekcja &s : o.odczytPaczki.sekcje)
        if (s.element == element)
            return &s;
    return nullptr;
}

// Supplies CzytajRaport with the two steps that depend on the type's shape. They share czesc by
// reference: the header step fills it and the section step reads it, which works because no
// section is handed over before a header. Returns the report's id, or 0 without a header.
int TdtmImport::WczytajListe(const ElementXml &raport, const OpisTypuSprawozdania &o)
{
    using Ksztalt = OpisTypuSprawozdania::OdczytPaczki::Wiersze;
    const QString &typ = o.kod;
    const Ksztalt ksztalt = o.odczytPaczki.wiersze;
    // A report kept under its grantor's budget part: every row takes the part.
    const bool wgCzesci = ksztalt == Ksztalt::ListaCzesci || ksztalt == Ksztalt::CzesciLaczone;
    QString czesc = QStringLiteral("");
    return CzytajRaport(
        raport, typ, elementySekcji(o),
        [&](const ElementXml &n) {
            if (ksztalt == Ksztalt::ListaCzesci)
                return NaglowekCzesci(n, typ, czesc);
            if (ksztalt == Ksztalt::CzesciLaczone)
                return NaglowekCzesciLaczonej(raport, n, typ, czesc);
            return ZapiszNaglowek(n, typ, 0);
        },
        [&](const ElementXml &s, int id) {
            // Not null here: CzytajRaport passes on just the names from elementySekcji(o), taken
            // from the same list that sekcjaTypu searches.
            const OpisTypuSprawozdania::OdczytPaczki::Sekcja &opisSekcji = *sekcjaTypu(o, s.nazwa);
            if (!opisSekcji.slownik.isEmpty()) {
                QHash<QString, QVariant> dodatkowe;
                if (wgCzesci)
                    dodatkowe.insert(QStringLiteral("CZESC"), czesc);
                WczytajSekcjePozycji(s, id, o, opisSekcji, dodatkowe);
                return;
            }
            // Rows of the section's table by its columns, with its fixed
            // values (the part of an Rb-27ZZ's DU row).
            TTabelaXml mapa;
            mapa.Dodaj(opisSekcji.kolumny);
            const QString dane = tabelaWierszy(opisSekcji.tabela);
            for (const ElementXml *p : s.dzieci()) {
                if (p->nazwa != QLatin1String("Pozycja"))
                    continue;
                Wiersz w{dane, {}};
                // Set before the mapping, the reverse of WczytajSekcjePozycji, where the fixed
                // values come last.
                for (qsizetype i = 0; i + 1 < opisSekcji.wartosci.size(); i += 2)
                    ustaw(w, opisSekcji.wartosci.at(i), opisSekcji.wartosci.at(i + 1));
                w.wartosci.insert(QStringLiteral("BUF_ID"), m_bufId);
                PrzepiszWgMapy(mapa, *p, w);
                w.wartosci.insert(QStringLiteral("IDSPRAW"), id);
                if (ksztalt == Ksztalt::CzesciLaczone) {
                    const QString rozdzial = w.wartosci.value(QStringLiteral("ROZDZIAL")).toString().trimmed();
                    // A missing section is derived from the chapter's first three digits: ROZDZIAL
                    // "75011" gives DZIAL "750". A section that was given is kept, and with both
                    // empty nothing is derived.
                    if (w.wartosci.value(QStringLiteral("DZIAL")).toString().trimmed().isEmpty() && !rozdzial.isEmpty())
                        ustaw(w, QStringLiteral("DZIAL"), rozdzial.left(3));
                    ustaw(w, QStringLiteral("CZESC"), czesc);
                    ustaw(w, QStringLiteral("STATUS"), QStringLiteral("0"));
                } else if (wgCzesci) {
                    ustaw(w, QStringLiteral("CZESC"), czesc);
                }
                UstawPolaWspolne(w);
                zeroweKwoty(w);
                wstaw(w);
            }
        });
}

// Finds the plan of the grantor, refuses a version already in the buffer, writes the header and
// links it to the plan. The part is handed back through czesc, which the rows read afterwards
// depend on.
int TdtmImport::NaglowekCzesci(const ElementXml &n, const QString &typ, QString &czesc)
{
    czesc = tekstLubPusty(n, QStringLiteral("DysponentDotacji"));
    // The plan row of the unit and grantor gives the report its subtype; the
    // buffer (as the database) holds one such row, which a further version
    // of the report shares.
    int podtyp = ZnajdzPlan(typ, czesc);
    // Without a plan row there is no subtype to compare, so the duplicate check is left out.
    if (podtyp) {
        bool ok = false;
        // A missing or unreadable WERSJA counts as version 0, both in the query and in the
        // message.
        const int wersja = tekstPotomka(n, QStringLiteral("WERSJA")).toInt(&ok);
        QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BUF_ID=? AND ROK=? AND OKRES=? AND ID_JST=? AND TYPSPR=? "
                                     "AND PODTYP=? AND CZAST=0 AND WERSJA=?")
                          .arg(tabela(QStringLiteral("SPRAWOZD")));
        QVariantList w = {m_bufId, m_rok, m_okres, m_idJst, typ, podtyp, ok ? wersja : 0};
        // The same condition as in ZnajdzPlan, so that the plan and its reports are sought for the
        // same unit.
        if (m_idJb < 0) {
            sql += QStringLiteral(" AND ID_JB=?");
            w << m_idJb;
        }
        if (db::scalar(m_bufor, sql, w).toInt())
            blad(&n, QStringLiteral("sprawozdanie typu %1 (dysponent \"%2\", wersja %3) tej jednostki za ten okres jest już w buforze.")
                         .arg(typ, czesc)
                         .arg(ok ? wersja : 0));
    }
    const int id = ZapiszNaglowek(n, typ, 0);
    if (!podtyp)
        podtyp = ZapiszPlan(typ, czesc);
    // The header is written before its subtype is settled, so PODTYP is filled in afterwards,
    // whether the plan was found or has just been created.
    m_bufor.execute(QStringLiteral("UPDATE %1 SET PODTYP=? WHERE IDSPRAW=? AND BUF_ID=?").arg(tabela(QStringLiteral("SPRAWOZD"))),
                    {podtyp, id, m_bufId});
    return id;
}

} // namespace import
