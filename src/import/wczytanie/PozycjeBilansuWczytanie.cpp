/*
 * Copies the balance rows of a buffered report into the database, swapping each buffered position
 * id for a database one, and can classify the buffered positions beforehand.
 * PrzygotujPozycjeBilansu opens missing positions, then records the outcome in the buffer's STATUS
 * and in m_slownik. PrzepiszBilans reads the database header into m_naglowek, empties m_mapa, and
 * either hands over to przepiszBilansJst or resolves each row through PozycjaBazy. The two paths
 * share no results: PozycjaBazy reads neither STATUS nor m_slownik, but searches the database
 * afresh. It does need m_naglowek, so PrzepiszBilans must have run first.
 */
#include "import/wczytanie/PozycjeBilansuWczytanie.h"

#include "import/bufor/BuforImportu.h"
#include "core/OkresSprawozdawczy.h"
#include "import/wczytanie/KopiaSprawozdania.h"
#include "import/wczytanie/UslugiWczytania.h"
#include "platform/base/Uslugi.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Introspection.h"
#include "platform/db/Statement.h"
#include "reports/framework/RodzajeTypow.h"
#include "reports/framework/TransakcjaSprawozdan.h"

namespace import {

namespace {

// Null and blank both come out as an empty string, and padding is cut off, so names, types and
// flags can be compared directly whichever table they come from.
QString tekst(const QVariant &v) { return v.isNull() ? QString() : v.toString().trimmed(); }

constexpr int kNajwiecejDzieci = 99;

} // namespace

// The database is held by reference, so it must outlive this object. Buffer queries here filter on
// bufId, which keeps rows of other buffers out.
PozycjeBilansuWczytanie::PozycjeBilansuWczytanie(db::Database &baza, int bufId) : m_baza(baza), m_bufId(bufId) {}

// Works recursively: an own position first resolves its parent, so a missing chain is created from
// the top down. For a buffered chain 7 (shared) > 40 > 41, asking for 41 resolves 7, then finds or
// adds 40 under it, then 41 under 40.
int PozycjeBilansuWczytanie::PozycjaBazy(int idBufora)
{
    // Several rows and several children can lead to the same position; the map spares them the
    // repeated queries. It holds only finished results, because the insert at the end is not
    // reached when a refusal is thrown.
    const auto znana = m_mapa.constFind(idBufora);
    if (znana != m_mapa.constEnd())
        return znana.value();
    const QList<QVariantMap> pp = db::selectMaps(
        m_baza, QStringLiteral("SELECT * FROM BUF_JBBILPOZ WHERE ID_BILPOZ=? AND BUF_ID=?"), {idBufora, m_bufId});
    if (pp.isEmpty())
        throw EAbstractError(
            QStringLiteral("Pozycji bilansu %1 nie ma w buforze - sprawozdanie nie może być wczytane.").arg(idBufora));
    const QVariantMap P = wielkimi(pp.first());
    const QString nazwa = tekst(P.value(QStringLiteral("NAZWA")));
    const QVariant rok = m_naglowek.value(QStringLiteral("ROK")), okres = m_naglowek.value(QStringLiteral("OKRES"));
    const int idJb = m_naglowek.value(QStringLiteral("ID_JB")).toInt();
    int wynik = 0;

    // ID_JB of the buffered row only decides which case applies. The searches below use the unit,
    // year and period of the database header, since the rows are being stored for that header.
    if (P.value(QStringLiteral("ID_JB")).toInt() == 0) {
        // A position every unit shares: by its dictionary id.
        const QVariant id = db::scalar(m_baza,
                                       QStringLiteral("SELECT MIN(ID_BILPOZ) FROM JBBILPOZ WHERE ROK=? AND OKRES=? AND "
                                                      "TYPSPR=? AND ID_S_BILPOZ=? AND ID_JB=0"),
                                       {rok, okres, tekst(P.value(QStringLiteral("TYPSPR"))), P.value(QStringLiteral("ID_S_BILPOZ"))});
        // MIN without GROUP BY returns one row even when nothing matches, so a missing counterpart
        // shows up as a null value and not as an empty result.
        if (id.isNull() || !id.isValid())
            throw EAbstractError(QStringLiteral("Pozycja bilansu \"%1\" nie ma odpowiednika w bazie - sprawozdanie nie może "
                                                "być wczytane.")
                                     .arg(nazwa));
        wynik = id.toInt();
    } else {
        // The unit's own position: under the counterpart of its parent.
        const int rodzicBufora = P.value(QStringLiteral("PARENT")).toInt();
        if (rodzicBufora == 0)
            throw EAbstractError(QStringLiteral("Pozycja bilansu \"%1\" nie ma pozycji nadrzędnej - sprawozdanie nie może "
                                                "być wczytane.")
                                     .arg(nazwa));
        const int p = PozycjaBazy(rodzicBufora);
        // Looking by name before adding is what makes a second load reuse the position. The search
        // is confined to the resolved parent, so the same name under another parent is a different
        // position. With duplicates the lowest id wins.
        const QVariant istniejaca = db::scalar(m_baza,
                                               QStringLiteral("SELECT MIN(ID_BILPOZ) FROM JBBILPOZ WHERE PARENT=? AND NAZWA=? "
                                                              "AND ID_JB=? AND ROK=? AND OKRES=?"),
                                               {p, nazwa, idJb, rok, okres});
        if (!istniejaca.isNull() && istniejaca.isValid()) {
            wynik = istniejaca.toInt();
        } else {
            const QVariantMap R = wielkimi(
                db::selectMaps(m_baza, QStringLiteral("SELECT KOLEJ, MOZNADODAC, STATUS FROM JBBILPOZ WHERE ID_BILPOZ=?"), {p})
                    .value(0));
            // A parent added a moment ago passes this test because the INSERT below gives it
            // MOZNADODAC 'T', so nested own positions can be added in one load. If the parent row
            // is not found, the flag is empty and the position is refused.
            if (tekst(R.value(QStringLiteral("MOZNADODAC"))) != QLatin1String("T"))
                throw EAbstractError(QStringLiteral("Do pozycji nadrzędnej pozycji bilansu \"%1\" nie można dodawać pozycji - "
                                                    "sprawozdanie nie może być wczytane.")
                                         .arg(nazwa));
            // Children of the shared set and of this unit count together; those of other units do
            // not, so one unit cannot use up another's places.
            const QVariantList dzieci = db::selectRows(m_baza,
                                                       QStringLiteral("SELECT COUNT(*), MAX(KOLEJ) FROM JBBILPOZ WHERE PARENT=? "
                                                                      "AND ROK=? AND OKRES=? AND (ID_JB=0 OR ID_JB=?)"),
                                                       {p, rok, okres, idJb})
                                            .value(0);
            // With 98 children the new one becomes the 99th and is accepted; with 99 the report is
            // refused.
            if (dzieci.value(0).toInt() >= kNajwiecejDzieci)
                throw EAbstractError(QStringLiteral("Pozycja nadrzędna pozycji bilansu \"%1\" ma już %2 pozycji podrzędnych - "
                                                    "sprawozdanie nie może być wczytane.")
                                         .arg(nazwa)
                                         .arg(kNajwiecejDzieci));
            // Puts the new position after its parent and after its present siblings. Parent KOLEJ
            // 500 without children gives 501, as a null MAX reads as 0; with children up to 507 it
            // gives 508. A child thus always gets a higher KOLEJ than its parent, which the
            // classification order relies on.
            const int kolej = qMax(R.value(QStringLiteral("KOLEJ")).toInt(), dzieci.value(1).toInt()) + 1;
            // The id is drawn before the INSERT because the same statement also derives
            // ID_S_BILPOZ from it: id 1234 is stored with 11234. Children added later need it as
            // their PARENT too.
            wynik = int(m_baza.generatorNext(QStringLiteral("GEN_JBBILPOZ")));
            const OkresSprawozdawczy o(Rok(tekst(rok)), KodOkresu(tekst(okres)),
                                       m_naglowek.value(QStringLiteral("OKRES2")).toInt());
            // Four columns (MOZNADODAC, WIDOCZNE, STATUS, MAP) are literals inside VALUES, so the
            // 14 bound values skip them. Keep the list in column order when adding a column.
            // WIDOCZNE 'T' matters later: the classification matches visible positions only.
            m_baza.execute(QStringLiteral("INSERT INTO JBBILPOZ (ID_BILPOZ, ID_JST, ID_JB, ROK, OKRES, OKRES2, TYP, NAZWA, "
                                          "MOZNADODAC, WIDOCZNE, KOLEJ, PARENT, TYPSPR, DPOCZ, DKON, STATUS, MAP, ID_S_BILPOZ) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'T', 'T', ?, ?, ?, ?, ?, 'U', 'N', ?)"),
                           {wynik, m_naglowek.value(QStringLiteral("ID_JST")), idJb, rok, okres, o.OKRES2,
                            tekst(P.value(QStringLiteral("TYP"))), nazwa, kolej, p, tekst(P.value(QStringLiteral("TYPSPR"))),
                            o.poczatek(), QDate(2080, 12, 31), wynik + 10000});
            ++m_dodane;
        }
    }
    m_mapa.insert(idBufora, wynik);
    return wynik;
}

bool PozycjeBilansuWczytanie::otworzPozycje(const QString &typ, const QString &rok, const QString &okres, int idJst)
{
    // Positions the JST keeps for the year are left as they are: an import
    // never rewrites them. A JST that has not opened them has none of the
    // dictionary's: they are opened as the balance-sheet window opens them.
    const auto &aktualizuj = uslugi().daj<UslugiWczytania>().AktualizujPozycjeBilansu;
    // An absent service counts as success, so the load goes on with whatever positions the
    // database has; a missing one is then refused at its row.
    if (!aktualizuj)
        return true;
    // Only shared positions (ID_JB=0) are counted. A JST that has nothing but units' own positions
    // for the type still gets the dictionary's opened.
    const int jest = db::scalar(m_baza,
                                QStringLiteral("SELECT COUNT(*) FROM JBBILPOZ WHERE ROK=? AND OKRES=? AND TYPSPR=? AND ID_JST=? AND ID_JB=0"),
                                {rok, okres, typ, idJst})
                         .toInt();
    // The short circuit keeps the service from running when even one shared position exists, which
    // is how existing positions stay untouched.
    return jest > 0 || aktualizuj(m_baza, typ, rok, okres, idJst);
}

void PozycjeBilansuWczytanie::otworzPozycjeNaglowka(const QString &typ)
{
    // The report's type and those of the buffered shared positions, for the
    // report's JST, in the report's savepoint (a refused report leaves none).
    const QString rok = tekst(m_naglowek.value(QStringLiteral("ROK"))), okres = tekst(m_naglowek.value(QStringLiteral("OKRES")));
    // PozycjaBazy looks up a shared position by that position's own TYPSPR, which may differ from
    // the report's type, so those types must be opened as well. For type X and buffered types X, Y
    // and blank, the list becomes X, Y.
    QStringList typy{typ};
    for (const QVariantList &r : db::selectRows(
             m_baza, QStringLiteral("SELECT DISTINCT TYPSPR FROM BUF_JBBILPOZ WHERE BUF_ID=? AND ROK=? AND OKRES=? AND ID_JB=0"),
             {m_bufId, rok, okres}))
        if (!typy.contains(tekst(r.value(0))) && !tekst(r.value(0)).isEmpty())
            typy << tekst(r.value(0));
    // The first failure refuses the report. ROK holds the last two digits of the year, hence the
    // 20 in the message: 24 reads as 2024.
    for (const QString &t : std::as_const(typy))
        if (!otworzPozycje(t, rok, okres, m_naglowek.value(QStringLiteral("ID_JST")).toInt()))
            throw EAbstractError(QStringLiteral("Nie udało się otworzyć pozycji bilansu roku 20%1 - sprawozdanie nie może być wczytane.")
                                     .arg(rok));
}

// Each pair of JST and type is handled once, however many buffered headers share it. The year and
// period come from the caller, not from those headers. A failed opening does not stop the
// remaining pairs.
bool PozycjeBilansuWczytanie::AktualizujPozycjeJednostek(const QString &rok, const QString &okres)
{
    for (const QVariantList &r : db::selectRows(
             m_baza, QStringLiteral("SELECT ID_JST, TYPSPR FROM BUF_JBSPRAWOZD WHERE BUF_ID=? GROUP BY ID_JST, TYPSPR ORDER BY ID_JST, TYPSPR"),
             {m_bufId}))
        otworzPozycje(tekst(r.value(1)), rok, okres, r.value(0).toInt());
    return true;
}

bool PozycjeBilansuWczytanie::PrzygotujPozycjeBilansu(const QString &rok, const QString &okres)
{
    // Opening has to come first: the classification compares against JBBILPOZ, and shared
    // positions not yet opened there would be marked "D", with their own children turned to "N".
    AktualizujPozycjeJednostek(rok, okres);
    KlasyfikujPozycjeBilansu(rok, okres);
    return true;
}

bool PozycjeBilansuWczytanie::SaNowePozycjeBilansu()
{
    return db::scalar(m_baza, QStringLiteral("SELECT COUNT(*) FROM BUF_JBBILPOZ WHERE STATUS='I' AND BUF_ID=?"), {m_bufId}).toInt()
        > 0;
}

// Works in two passes over one snapshot of the buffer: shared positions first, then own ones,
// which need their parents' pairings from m_slownik. Both ways out confirm the transaction.
void PozycjeBilansuWczytanie::KlasyfikujPozycjeBilansu(const QString &rok, const QString &okres)
{
    m_slownik.clear();
    TransakcjaSprawozdan t(&m_baza);
    // Changes the buffer table only. The rows already read into bufor keep their old STATUS, so
    // later steps depend on m_slownik and statusy to learn what was decided.
    const auto ustaw = [this](int id, const char *status) {
        m_baza.execute(QStringLiteral("UPDATE BUF_JBBILPOZ SET STATUS=? WHERE ID_BILPOZ=? AND BUF_ID=?"),
                       {QString::fromLatin1(status), id, m_bufId});
    };
    // Ordered by id so that the first match found in the loops is the lowest id, the same choice
    // MIN makes in PozycjaBazy.
    QList<QVariantMap> bazy;
    for (const QVariantMap &m :
         db::selectMaps(m_baza, QStringLiteral("SELECT * FROM JBBILPOZ WHERE ROK=? AND OKRES=? ORDER BY ID_BILPOZ"), {rok, okres}))
        bazy << wielkimi(m);
    // The order is part of the algorithm: the second pass judges a child by what is already known
    // of its parent, so a child met earlier would be judged on an unresolved one.
    QList<QVariantMap> bufor;
    for (const QVariantMap &m : db::selectMaps(
             m_baza,
             QStringLiteral("SELECT * FROM BUF_JBBILPOZ WHERE BUF_ID=? AND ROK=? AND OKRES=? ORDER BY ROK, OKRES, OKRES2, "
                            "TYPSPR, TYP, KOLEJ, ID_BILPOZ"),
             {m_bufId, rok, okres}))
        bufor << wielkimi(m);
    const auto status = [](const QVariantMap &p) { return tekst(p.value(QStringLiteral("STATUS"))); };
    const auto id = [](const QVariantMap &p) { return p.value(QStringLiteral("ID_BILPOZ")).toInt(); };

    // With nothing to compare against, m_slownik stays empty and no position is marked "D" or "N".
    if (bazy.isEmpty()) {
        for (const QVariantMap &p : bufor)
            if (status(p) != QLatin1String("B"))
                ustaw(id(p), "I");
        t.zatwierdz();
        return;
    }
    // Dictionary positions by their dictionary id.
    for (const QVariantMap &p : bufor) {
        if (status(p) != QLatin1String("B"))
            continue;
        bool jest = false;
        // The null check is needed because two null ids would compare equal and pair unrelated
        // positions.
        for (const QVariantMap &d : bazy)
            if (d.value(QStringLiteral("ID_S_BILPOZ")) == p.value(QStringLiteral("ID_S_BILPOZ"))
                && !p.value(QStringLiteral("ID_S_BILPOZ")).isNull()) {
                m_slownik.insert(id(p), id(d));
                jest = true;
                break;
            }
        // A position marked "D" gets no entry in m_slownik, and that absence is what later turns
        // its own children to "N".
        if (!jest)
            ustaw(id(p), "D");
    }
    // The unit's own positions, parents before children (KOLEJ order).
    QHash<int, QString> statusy;
    // Holds the STATUS as read, so a shared parent just marked "D" still appears here as "B"; the
    // m_slownik test below tells the two apart.
    for (const QVariantMap &p : bufor)
        statusy.insert(id(p), status(p));
    for (const QVariantMap &p : bufor) {
        if (status(p) != QLatin1String("I"))
            continue;
        const int rodzic = p.value(QStringLiteral("PARENT")).toInt();
        bool dopasowana = false;
        // The parent's pairing leads to the candidates. If buffered 40 has parent 7 and 7 is
        // paired with 1200, a match must have PARENT 1200 besides the same name and unit and be
        // visible. A parent without a pairing cannot yield a match.
        if (rodzic != 0 && m_slownik.contains(rodzic)) {
            for (const QVariantMap &d : bazy)
                if (tekst(d.value(QStringLiteral("NAZWA"))) == tekst(p.value(QStringLiteral("NAZWA")))
                    && d.value(QStringLiteral("PARENT")).toInt() != 0
                    && d.value(QStringLiteral("PARENT")).toInt() == m_slownik.value(rodzic)
                    && d.value(QStringLiteral("ID_JB")).toInt() == p.value(QStringLiteral("ID_JB")).toInt()
                    && tekst(d.value(QStringLiteral("WIDOCZNE"))) == QLatin1String("T")) {
                    // Recorded at once so that this position's own children can be matched under
                    // it. Its STATUS stays "I"; the entry in m_slownik is what distinguishes it
                    // from a position with no match.
                    m_slownik.insert(id(p), id(d));
                    dopasowana = true;
                    break;
                }
        }
        if (dopasowana)
            continue;
        // "N" is the starting verdict, so a position with no parent, or with a parent outside this
        // year's buffered set, keeps it.
        const char *nowy = "N";
        if (rodzic != 0 && statusy.contains(rodzic)) {
            // A parent that is "I" carries its children with it. A parent already turned to "N"
            // fails both branches, so the verdict spreads down: if 40 is "N", its child 41 becomes
            // "N" too.
            if (statusy.value(rodzic) == QLatin1String("I")) {
                nowy = "I";
            } else if (m_slownik.contains(rodzic)) {
                const QList<QVariantList> r = db::selectRows(
                    m_baza, QStringLiteral("SELECT MOZNADODAC FROM JBBILPOZ WHERE ID_BILPOZ=?"), {m_slownik.value(rodzic)});
                if (r.isEmpty() || tekst(r.first().value(0)) == QLatin1String("T"))
                    nowy = "I";
            }
        }
        // Rows reaching this point already have "I" in the buffer, so only a change is written.
        // The verdict still goes into statusy for the children that follow.
        if (QLatin1String(nowy) != QLatin1String("I"))
            ustaw(id(p), nowy);
        statusy.insert(id(p), QString::fromLatin1(nowy));
    }
    t.zatwierdz();
}

void PozycjeBilansuWczytanie::PrzepiszBilans(const QString &typ, int n, int b)
{
    // Cached ids are valid for one header only: another unit or year has other positions. Clearing
    // here lets one object load several reports in turn.
    m_mapa.clear();
    m_dodane = 0;
    m_naglowek = wielkimi(
        db::selectMaps(m_baza, QStringLiteral("SELECT ID_JB, ID_JST, ROK, OKRES, OKRES2 FROM JBSPRAWOZD WHERE IDSPRAW=?"), {n})
            .value(0));
    if (m_naglowek.isEmpty())
        throw EAbstractError(QStringLiteral("Brak nagłówka sprawozdania w bazie."));
    // The header is read before this branch because the JST path takes its JST, year and period
    // from it. That path adds no positions, so Dodane() stays 0. A type without a balance
    // description takes the unit path below.
    if (const OpisTypuSprawozdania::Bilans *bilans = TypySprawozdan::Bilans(typ); bilans && bilans->jst) {
        przepiszBilansJst(*bilans, n, b);
        return;
    }
    // Must precede the row loop: PozycjaBazy refuses a shared position that the database does not
    // yet have.
    otworzPozycjeNaglowka(typ);
    // The old rows go before the new ones are resolved. A refusal further down therefore leaves
    // the header without them until the caller rolls back.
    m_baza.execute(QStringLiteral("DELETE FROM JBBILJ WHERE IDSPRAW=?"), {n});
    // IDSPRAW, ID_BILPOZ and ID_S_BILPOZ are named separately because the statement below supplies
    // them itself. The buffer's IDD only selects the source row and is not copied.
    const QStringList kolumny =
        KopiaSprawozdania(m_baza, m_bufId)
            .WspolneKolumny(QStringLiteral("BUF_JBBILJ"), QStringLiteral("JBBILJ"),
                            {QStringLiteral("IDD"), QStringLiteral("IDSPRAW"), QStringLiteral("ID_BILPOZ"),
                             QStringLiteral("ID_S_BILPOZ")});
    // The column is optional in this table, so the statement and its bound values are both built
    // to fit; the two must change together.
    const bool zeSlownikiem = m_baza.structure().hasColumn(QStringLiteral("JBBILJ"), QStringLiteral("ID_S_BILPOZ"));
    const QString lista = kolumny.isEmpty() ? QString() : kolumny.join(QLatin1Char(',')) + QLatin1Char(',');
    // For common columns A and B with the dictionary column, this becomes INSERT INTO JBBILJ
    // (A,B,IDSPRAW,ID_BILPOZ,ID_S_BILPOZ) SELECT A,B and three casts. The casts give the
    // parameters a type, which a select list does not provide. The comma belongs to lista, so an
    // empty column list still gives valid SQL.
    const QString sql = QStringLiteral("INSERT INTO JBBILJ (%1IDSPRAW,ID_BILPOZ%2) SELECT %1CAST(? AS INTEGER),CAST(? AS INTEGER)%3 "
                                       "FROM BUF_JBBILJ WHERE IDD=? AND BUF_ID=?")
                            .arg(lista, zeSlownikiem ? QStringLiteral(",ID_S_BILPOZ") : QString(),
                                 zeSlownikiem ? QStringLiteral(",CAST(? AS INTEGER)") : QString());
    for (const QVariantList &w : db::selectRows(
             m_baza, QStringLiteral("SELECT IDD, ID_BILPOZ FROM BUF_JBBILJ WHERE IDSPRAW=? AND BUF_ID=? ORDER BY IDD"),
             {b, m_bufId})) {
        const int poz = PozycjaBazy(w.value(1).toInt());
        QVariantList v = {n, poz};
        // Taken from the database position and not from the buffer, because an own position added
        // here has an ID_S_BILPOZ derived from its new id. The value must be appended before IDD
        // and BUF_ID to follow the order of the placeholders.
        if (zeSlownikiem)
            v << db::scalar(m_baza, QStringLiteral("SELECT ID_S_BILPOZ FROM JBBILPOZ WHERE ID_BILPOZ=?"), {poz});
        v << w.value(0) << m_bufId;
        m_baza.execute(sql, v);
    }
}

void PozycjeBilansuWczytanie::przepiszBilansJst(const OpisTypuSprawozdania::Bilans &bilans, int n, int b)
{
    // The JST's own balance sheet: each row on the JST's position of the
    // year with the buffered position's dictionary id. The JST's own
    // sub-positions are not added here: such a report is refused whole.
    const QString &typ = bilans.kod;
    // Table names come from the type's description and are put into the SQL text, since
    // identifiers cannot be bound as parameters. The buffer tables have the same names with BUF_
    // in front.
    const QString &tabela = bilans.kwoty;
    m_baza.execute(QStringLiteral("DELETE FROM %1 WHERE IDSPRAW=?").arg(tabela), {n});
    const QStringList kolumny = KopiaSprawozdania(m_baza, m_bufId)
                                    .WspolneKolumny(QStringLiteral("BUF_") + tabela, tabela,
                                                    {QStringLiteral("IDD"), QStringLiteral("IDSPRAW"), QStringLiteral("ID_BILPOZ"),
                                                     QStringLiteral("ID_S_BILPOZ")});
    const QString lista = kolumny.isEmpty() ? QString() : kolumny.join(QLatin1Char(',')) + QLatin1Char(',');
    // Unlike the unit path, ID_S_BILPOZ is always written, so the declared amounts table must have
    // that column.
    const QString sql = QStringLiteral("INSERT INTO %1 (%2IDSPRAW,ID_BILPOZ,ID_S_BILPOZ) SELECT %2CAST(? AS INTEGER),"
                                       "CAST(? AS INTEGER),CAST(? AS INTEGER) FROM BUF_%1 WHERE IDD=? AND BUF_ID=?")
                            .arg(tabela, lista);
    for (const QVariantList &w : db::selectRows(
             m_baza, QStringLiteral("SELECT IDD, ID_BILPOZ FROM BUF_%1 WHERE IDSPRAW=? AND BUF_ID=? ORDER BY IDD").arg(tabela),
             {b, m_bufId})) {
        const QVariantMap P = wielkimi(db::selectMaps(m_baza,
                                                      QStringLiteral("SELECT ID_S_BILPOZ, STATUS, NAZWA FROM BUF_%1 "
                                                                     "WHERE ID_BILPOZ=? AND BUF_ID=?")
                                                          .arg(bilans.pozycje),
                                                      {w.value(1), m_bufId})
                                           .value(0));
        const QString nazwa = tekst(P.value(QStringLiteral("NAZWA")));
        // A row whose position is absent from the buffer gives an empty map and is refused here
        // too, with an empty name in the message.
        if (P.isEmpty() || tekst(P.value(QStringLiteral("STATUS"))) == QLatin1String("I"))
            throw EAbstractError(QStringLiteral("Pozycji bilansu „%1” nie można przenieść do bazy: program nie dodaje własnych "
                                                "pozycji bilansów jednostki samorządu terytorialnego.")
                                     .arg(nazwa));
        const QVariant idS = P.value(QStringLiteral("ID_S_BILPOZ"));
        // The search is by JST and report type as well as dictionary id, so another JST's position
        // cannot be picked. A null idS equals nothing in SQL, so it ends in the refusal below.
        const QVariant poz = db::scalar(m_baza,
                                        QStringLiteral("SELECT MIN(ID_BILPOZ) FROM %1 WHERE ID_JST=? AND ROK=? AND OKRES=? "
                                                       "AND TYPSPR=? AND ID_S_BILPOZ=?")
                                            .arg(bilans.pozycje),
                                        {m_naglowek.value(QStringLiteral("ID_JST")), m_naglowek.value(QStringLiteral("ROK")),
                                         m_naglowek.value(QStringLiteral("OKRES")), typ, idS});
        if (poz.isNull())
            throw EAbstractError(QStringLiteral("Pozycji bilansu „%1” nie można przenieść do bazy: baza nie ma tej pozycji "
                                                "w bilansie jednostki samorządu terytorialnego na ten rok.")
                                     .arg(nazwa));
        // Bound in placeholder order: three values for the new row, then IDD and BUF_ID to pick
        // the buffered row whose common columns are copied.
        m_baza.execute(sql, {n, poz, idS, w.value(0), m_bufId});
    }
}

} // namespace import
