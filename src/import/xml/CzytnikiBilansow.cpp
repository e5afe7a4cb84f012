// The reader of the balance sheets of a package, as the balance-sheet family
// declares them (OpisTypuSprawozdania::bilanse): the unit's (B-Jed) and the
// JST's own two (B-Skon, B-Wyk). A position is named by
// the ministry's balance symbol and its side; it becomes a position of the
// buffer made from the database's position of that symbol, with the amounts
// and the report's remarks record beside it.
#include "import/bufor/BuforImportu.h"
#include "import/xml/TabelaXml.h"
#include "import/xml/TdtmImport.h"

#include "platform/db/Database.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"

namespace import {

// Loads one balance sheet of a package into three buffer tables: positions, amounts and a single
// remarks row. WczytajBilans reads the database's valid positions as patterns, then has
// CzytajRaport hand it the sections one at a time. A position in the assets or liabilities finds
// its pattern by symbol and side, gets a buffer position, and only then an amounts row, which
// needs that position's key. The supplement sections collect into one remarks row, written after
// the walk. TekstUwagiBilansu cuts the sender's label off a remark.
QString TekstUwagiBilansu(const QString &tekst, int od)
{
    // The parameter od counts from 1 and marks where the remark proper begins, so 0 or 1 means
    // there is no label to cut. With od 10, a text of 10 characters or fewer is returned whole.
    if (od <= 1 || tekst.size() <= od)
        return tekst;
    // The label the sender writes ends with a colon (blanks may follow it).
    const QString glowa = tekst.left(od - 1).trimmed();
    // With od 10 the first nine characters are tested, so "Uwagi:" followed by three blanks passes
    // as a label. Without the colon those characters are the sender's own words, and cutting them
    // would lose text.
    if (!glowa.endsWith(u':'))
        return tekst;
    // Continues the example: mid(9) turns "Uwagi:   abc" into "abc". The result is not trimmed
    // again.
    return tekst.mid(od - 1);
}

// Returns the id CzytajRaport gives for the report, or 0 when one of the three buffer tables is
// missing. The lambdas below share the pattern list and the remarks row, so both must outlive the
// CzytajRaport call.
int TdtmImport::WczytajBilans(const ElementXml &raport, const OpisTypuSprawozdania::Bilans &bilans)
{
    const QString &typ = bilans.kod;
    const QString tPoz = QStringLiteral("BUF_") + bilans.pozycje, tKwot = QStringLiteral("BUF_") + bilans.kwoty,
                  tUwag = QStringLiteral("BUF_") + bilans.uwagi;
    // Checked ahead of CzytajRaport, whose callback stores the header, so a refused balance sheet
    // leaves no header without rows.
    for (const QString &t : {tPoz, tKwot, tUwag})
        if (!m_bufor.tableExists(t)) {
            raportNiewczytany(typ,
                      QStringLiteral("bilans \"%1\" nie został wczytany: baza nie ma tabeli %2 (to sprawozdanie własne JST).")
                          .arg(raport.nazwa, t),
                      &raport);
            return 0;
        }

    // The database's positions of the type valid at the period's end, each
    // with its balance symbol; the first of a symbol and side is its pattern.
    const QDate koniec = DataKoncaOkresu(m_rok, m_okres);
    // Filled once here and not changed afterwards: szablon hands out pointers into this list, and
    // another append could move its elements.
    QList<QVariantMap> szablony;
    QHash<int, int> wgId;   // the database's ID_BILPOZ -> index in szablony
    for (const QVariantMap &m : db::selectMaps(m_baza,
                                               QStringLiteral("SELECT P.*, B.SYMBOL AS SYMBOL_BILANSU FROM %1 P "
                                                              "JOIN S_BILANSPOZ S ON S.ID_S_BILPOZ=P.ID_S_BILPOZ "
                                                              "JOIN S_BILBESTIA B ON B.ID_BILBESTIA=S.ID_BILBESTIA "
                                                              "WHERE B.TYPSPR=? AND B.DPOCZ<=? AND B.DKON>=? ORDER BY P.ID_BILPOZ")
                                                   .arg(bilans.pozycje),
                                               {typ, koniec, koniec})) {
        szablony << wielkimi(m);
        // An index is kept, not a pointer, because the list is still growing. It lets standardowa
        // climb from a position's PARENT to the parent's pattern.
        wgId.insert(szablony.last().value(QStringLiteral("ID_BILPOZ")).toInt(), int(szablony.size() - 1));
    }
    // The search runs in ID_BILPOZ order, so of several positions with the same symbol and side
    // the lowest id wins. Symbols are compared trimmed on both sides, which lets a blank symbol
    // match a blank one. Null means there is no pattern for this period.
    const auto szablon = [&](const QString &symbol, const QString &strona) -> const QVariantMap * {
        for (const QVariantMap &s : szablony)
            if (tekstBazy(s.value(QStringLiteral("SYMBOL_BILANSU"))).trimmed() == symbol.trimmed()
                && tekstBazy(s.value(QStringLiteral("TYP"))) == strona)
                return &s;
        return nullptr;
    };
    const auto &defPoz = opis(tPoz);
    // Not every positions table has a unit column. Without it the lookup below must not mention
    // ID_JB, or the query would fail; ustaw skips the missing column by itself.
    const bool zJednostka = defPoz.column(QStringLiteral("ID_JB")) != nullptr;

    // A position row of the buffer copied from a pattern (its own key apart).
    const auto kopia = [&](const QVariantMap &s) {
        Wiersz w{tPoz, {}};
        // Only columns the buffer table also has are taken, and nulls are left out. The two keys
        // are skipped because the new row gets its own.
        for (const auto &c : defPoz.columns)
            if (c.name != QLatin1String("ID_BILPOZ") && c.name != QLatin1String("BUF_ID") && s.contains(c.name)
                && !s.value(c.name).isNull())
                ustaw(w, c.name, c.isText() ? QVariant(tekstBazy(s.value(c.name))) : s.value(c.name));
        w.wartosci.insert(QStringLiteral("BUF_ID"), m_bufId);
        // These follow the copying loop on purpose: they replace the unit and period that came
        // along with the pattern.
        ustaw(w, QStringLiteral("ID_JST"), m_idJst);
        ustaw(w, QStringLiteral("ROK"), m_rok);
        ustaw(w, QStringLiteral("OKRES"), m_okres);
        ustaw(w, QStringLiteral("OKRES2"), 0);
        return w;
    };
    // The buffer's standard position of a pattern: made once per dictionary
    // position (with the positions above it, so that the tree holds), shared
    // by every unit (ID_JB 0), found again by later balance sheets.
    std::function<int(const QVariantMap &, int)> standardowa = [&](const QVariantMap &s, int glebokosc) -> int {
        const QVariant idS = s.value(QStringLiteral("ID_S_BILPOZ"));
        // A unit's own sub-position carries the same ID_S_BILPOZ as its standard position, so rows
        // with STATUS 'I' are excluded here; otherwise one of them could be taken for the standard
        // position. MIN over no rows gives null, which means the position has not been made yet.
        QString sql = QStringLiteral("SELECT MIN(ID_BILPOZ) FROM %1 WHERE BUF_ID=? AND ID_S_BILPOZ=? AND ROK=? AND OKRES=? "
                                     "AND TYPSPR=? AND (STATUS IS NULL OR STATUS<>'I')")
                          .arg(tPoz);
        QVariantList wart = {m_bufId, idS, m_rok, m_okres, typ};
        if (zJednostka)
            sql += QStringLiteral(" AND ID_JB=0");
        const QVariant jest = db::scalar(m_bufor, sql, wart);
        if (!jest.isNull())
            return jest.toInt();
        int rodzic = 0;
        const int idRodzica = s.value(QStringLiteral("PARENT")).toInt();
        // The parent is made first, because its buffer key is needed for PARENT. For C under B
        // under A, the rows go in as A, B, C. The depth limit ends a loop in the PARENT links,
        // which the lookup above could not do, since a row is stored only after its parents. A
        // parent that is not among the valid patterns leaves this position at the top, with PARENT
        // 0.
        if (idRodzica && glebokosc < 32 && wgId.contains(idRodzica))
            rodzic = standardowa(szablony.at(wgId.value(idRodzica)), glebokosc + 1);
        Wiersz w = kopia(s);
        ustaw(w, QStringLiteral("TYPSPR"), typ);
        // The copied PARENT is a key of the database's table and means nothing in the buffer, so
        // it must be replaced.
        ustaw(w, QStringLiteral("PARENT"), rodzic);
        ustaw(w, QStringLiteral("ID_JB"), 0);
        return wstaw(w, QStringLiteral("ID_BILPOZ"));
    };

    const TTabelaXml *mapa = MapaTabeli(QStringLiteral("BIL"));
    // One row serves both supplement sections, so it is filled during the walk and inserted only
    // after it.
    Wiersz uwagi{tUwag, {}};
    bool saUwagi = false;
    const int idSpraw = CzytajRaport(
        raport, typ,
        {QStringLiteral("Aktywa"), QStringLiteral("Pasywa"), QStringLiteral("UzupelnienieStale"), QStringLiteral("Uzupelnienie")},
        [&](const ElementXml &n) { return ZapiszNaglowek(n, typ, 0); },
        [&](const ElementXml &sekcja, int id) {
            // A balance sheet declared without the fixed supplement passes over that section
            // without a message.
            if (sekcja.nazwa == QLatin1String("UzupelnienieStale") && !bilans.uzupelnienieStale)
                return;
            const bool kwoty = sekcja.nazwa == QLatin1String("Aktywa") || sekcja.nazwa == QLatin1String("Pasywa");
            for (const ElementXml *p : sekcja.dzieci()) {
                if (p->nazwa != QLatin1String("Pozycja"))
                    continue;
                const ElementXml *sym = p->potomek(QStringLiteral("Symbol"));
                // The supplement needs a symbol to know its column. For amounts a missing symbol
                // is allowed and handled further down.
                if (!kwoty) {
                    // The report's remarks record, value by value.
                    if (!sym) {
                        zdarzenie(typ, QStringLiteral("uzupełnienie bilansu bez symbolu zostało pominięte."), p);
                        continue;
                    }
                    const QString symbol = sym->tekst().trimmed();
                    bool znany = false;
                    if (sekcja.nazwa == QLatin1String("UzupelnienieStale")) {
                        bool ok = false;
                        const int n = symbol.toInt(&ok);
                        // Only the plain digits 1 to 7 are accepted: "07" and "+7" convert to 7
                        // but differ from "7" when written back. Symbol "3" fills UWAGIA3 from
                        // Uwagi and UWAGIF3 from Wartosc, each only if the element is there.
                        if (ok && n >= 1 && n <= 7 && QString::number(n) == symbol) {
                            znany = true;
                            if (const ElementXml *u = p->potomek(QStringLiteral("Uwagi")))
                                PrzepiszWartosc(*u, QStringLiteral("UWAGIA%1").arg(n), uwagi);
                            if (const ElementXml *v = p->potomek(QStringLiteral("Wartosc")))
                                PrzepiszWartosc(*v, QStringLiteral("UWAGIF%1").arg(n), uwagi);
                        }
                    } else {
                        // The loop does not stop at the first match, because one symbol may be
                        // declared several times with different elements and columns.
                        for (const OpisTypuSprawozdania::Bilans::Uwaga &u : bilans.uwagiPaczki) {
                            if (symbol != u.symbol)
                                continue;
                            // Set before the element is looked for, so that a known symbol lacking
                            // its element is not also told as unknown.
                            znany = true;
                            const ElementXml *zrodlo = p->potomek(u.element);
                            if (!zrodlo) {
                                // A missing element is told only for entries whose text has a
                                // label to cut; for the others it is simply left out.
                                if (u.od)
                                    zdarzenie(typ,
                                              QStringLiteral("uzupełnienie bilansu o symbolu \"%1\" nie ma elementu \"%2\"; pominięto je.")
                                                  .arg(symbol, u.element),
                                              p);
                                continue;
                            }
                            // A nonzero od marks a labelled text, which is cut and stored through
                            // ustaw; other values go through PrzepiszWartosc.
                            if (u.od)
                                ustaw(uwagi, u.kolumna, TekstUwagiBilansu(zrodlo->tekst().trimmed(), u.od));
                            else
                                PrzepiszWartosc(*zrodlo, u.kolumna, uwagi);
                        }
                    }
                    if (!znany)
                        zdarzenie(typ,
                                  QStringLiteral("uzupełnienie bilansu o symbolu \"%1\" w sekcji \"%2\" nie jest znane; pominięto je.")
                                      .arg(symbol, sekcja.nazwa),
                                  p);
                    // A supplement position with a Symbol element is enough for the remarks row to
                    // be written, even when no value was taken from it.
                    saUwagi = true;
                    continue;
                }
                const QString strona = sekcja.nazwa == QLatin1String("Aktywa") ? QStringLiteral("A") : QStringLiteral("P");
                // A missing or empty symbol becomes one blank, and szablon then looks for the
                // position of this side whose symbol is blank in the database.
                const QString symbol = sym && !sym->tekst().trimmed().isEmpty() ? sym->tekst().trimmed() : QStringLiteral(" ");
                const ElementXml *nazwaEl = p->potomek(QStringLiteral("Nazwa"));
                const QString nazwa = nazwaEl ? nazwaEl->tekst().trimmed() : QString();
                const QVariantMap *s = szablon(symbol, strona);
                if (!s) {
                    // Told, never written under the position read before it.
                    QStringList kw;
                    // Gathers the amounts that are being left out, so that the message shows them,
                    // for example " (P = 120.00, K = 95.50)".
                    for (const char *e : {"P", "K"})
                        if (const ElementXml *k = p->potomek(QLatin1String(e)))
                            kw << QStringLiteral("%1 = %2").arg(QLatin1String(e), k->tekst().trimmed());
                    zdarzenie(typ,
                              QStringLiteral("pozycja bilansu o symbolu \"%1\" (%2) nie występuje wśród pozycji bilansu na ten okres; "
                                             "nie wczytano jej%3.")
                                  .arg(symbol.trimmed(), strona == QLatin1String("A") ? QStringLiteral("aktywa") : QStringLiteral("pasywa"),
                                       kw.isEmpty() ? QString() : QStringLiteral(" (") + kw.join(QStringLiteral(", ")) + u')'),
                              p);
                    continue;
                }
                int pozycja = 0;
                // A name decides the kind of position. A named one gets a new row each time, even
                // if the name repeats; an unnamed one shares the standard position.
                if (!nazwa.isEmpty()) {
                    // The unit's own sub-position, under the standard position
                    // of the symbol, after the positions already under it.
                    const int rodzic = standardowa(*s, 0);
                    const QVariant kolejRodzica =
                        db::scalar(m_bufor, QStringLiteral("SELECT KOLEJ FROM %1 WHERE ID_BILPOZ=? AND BUF_ID=?").arg(tPoz), {rodzic, m_bufId});
                    // Steps of ten from the parent's own KOLEJ until a free one is found. With the
                    // parent at 100 and children at 110 and 120, the new position gets 130. A null
                    // KOLEJ of the parent counts as 0.
                    int kolej = kolejRodzica.toInt() + 10;
                    while (db::scalar(m_bufor,
                                      QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BUF_ID=? AND PARENT=? AND KOLEJ=?").arg(tPoz),
                                      {m_bufId, rodzic, kolej})
                               .toInt())
                        kolej += 10;
                    Wiersz w = kopia(*s);
                    ustaw(w, QStringLiteral("TYPSPR"), typ);
                    // This mark keeps the row out of the lookup in standardowa, so later positions
                    // of the same symbol do not attach their amounts to it.
                    ustaw(w, QStringLiteral("STATUS"), QStringLiteral("I"));
                    ustaw(w, QStringLiteral("PARENT"), rodzic);
                    ustaw(w, QStringLiteral("KOLEJ"), kolej);
                    ustaw(w, QStringLiteral("NAZWA"), nazwa);
                    // The sub-position belongs to this unit, whereas standard positions carry
                    // ID_JB 0.
                    if (zJednostka)
                        ustaw(w, QStringLiteral("ID_JB"), m_idJb);
                    pozycja = wstaw(w, QStringLiteral("ID_BILPOZ"));
                } else {
                    pozycja = standardowa(*s, 0);
                }
                Wiersz w{tKwot, {}};
                // The buffer's key, not the pattern's ID_BILPOZ, ties the amounts to their
                // position.
                ustaw(w, QStringLiteral("ID_BILPOZ"), pozycja);
                ustaw(w, QStringLiteral("ID_S_BILPOZ"), s->value(QStringLiteral("ID_S_BILPOZ")));
                w.wartosci.insert(QStringLiteral("BUF_ID"), m_bufId);
                PrzepiszWgMapy(*mapa, *p, w);
                w.wartosci.insert(QStringLiteral("IDSPRAW"), id);
                UstawPolaWspolne(w);
                zeroweKwoty(w);
                wstaw(w);
            }
        });
    // Without a header there is no report id to tie the remarks to, and without supplement
    // positions there is nothing to store.
    if (idSpraw && saUwagi) {
        uwagi.wartosci.insert(QStringLiteral("BUF_ID"), m_bufId);
        uwagi.wartosci.insert(QStringLiteral("IDSPRAW"), idSpraw);
        ustaw(uwagi, QStringLiteral("TYPSPR"), typ);
        ustaw(uwagi, QStringLiteral("IDU"), 0);
        UstawPolaWspolne(uwagi);
        wstaw(uwagi);
    }
    return idSpraw;
}

} // namespace import
