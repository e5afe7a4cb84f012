/*
 * Does the arithmetic and row handling of a unit's balance sheet without touching a window.
 * UzupelnijPozycje brings the report rows in step with the position tree, and
 * PrzeniesZPoprzedniegoRoku fills the two side tables from last year. LiczSumy and the dry run
 * ZastepowaneKwoty share obliczSumy, which works on a copy of the rows in integer ten-thousandths,
 * so both see the same sums. PrzeliczWidok rounds a side into a second table and then sums that
 * table with LiczSumy. ParujStrony lays the two sides next to each other for print.
 */
#include "reports/statements/balance-sheet/ObliczeniaBilansu.h"

#include "reports/framework/WylaczoneKontrolki.h"
#include "reports/framework/ZakresSum.h"
#include "reports/framework/drzewo/KwotyWierszy.h"
#include "reports/statements/ZastepowaneSumy.h"
#include "reports/statements/balance-sheet/dmSprLaczneJB.h"
#include "reports/statements/balance-positions/uPozycjeOkresu.h"
#include "platform/db/Database.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "core/ZDutils/Pomocnicze.h"
#include "core/ZDutils/PozycjeBilansu.h"
#include "platform/db/Statement.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace bilans {

namespace {

const QString kSPOCZ = QStringLiteral("SPOCZ");
const QString kSKON = QStringLiteral("SKON");

// Null counts as 0. The integer form keeps the additions exact: 12.345 becomes 123450, and no
// binary fraction builds up over a long column.
qint64 dziesieciotysieczne(const QVariant &v)
{
    return v.isNull() ? 0 : qint64(std::llround(v.toDouble() * 10000.0));
}

// Ten-thousandths rounded to the cent, an exact half to the even cent; in ten-thousandths.
qint64 doGrosza(qint64 v)
{
    // The sign is taken off first so that both signs round alike: 12350 has 123 whole cents and a
    // rest of 50, 123 is odd, so it gives 12400, and -12350 gives -12400. 12450 also gives 12400,
    // because 124 is already even.
    const qint64 bezZnaku = v < 0 ? -v : v;
    qint64 g = bezZnaku / 100;
    const qint64 reszta = bezZnaku % 100;
    if (reszta > 50 || (reszta == 50 && (g % 2) == 1))
        ++g;
    return (v < 0 ? -g : g) * 100;
}

bool maKwote(const db::Field &a, const db::Field &b)
{
    return std::llround((a.isNull() ? 0.0 : a.asFloat()) * 100.0) != 0
        || std::llround((b.isNull() ? 0.0 : b.asFloat()) * 100.0) != 0;
}

} // namespace

QString LiteraDokladnosci(int indeks)
{
    // Index 1 is "Z" and 2 is "T"; anything else, a combo box's -1 for no choice included, falls
    // back to "G".
    return indeks == 1 ? QStringLiteral("Z") : indeks == 2 ? QStringLiteral("T") : QStringLiteral("G");
}

// The first row carrying a precision letter decides for the whole table, with T tested before Z
// and Z before G inside that row. Rows flagged only "R", "S" or "RS" hold none of these letters
// and are passed over. No field, a closed table or no letter found gives 0.
int DokladnoscWierszy(const db::DataSet &wiersze)
{
    const db::Field *f = wiersze.findField(QStringLiteral("FLAG"));
    if (!f || !wiersze.active())
        return 0;
    for (int r = 0; r < wiersze.recordCount(); ++r) {
        const QString flaga = wiersze.rowValue(r, f->index()).toString();
        if (flaga.contains(QLatin1Char('T')))
            return 2;
        if (flaga.contains(QLatin1Char('Z')))
            return 1;
        if (flaga.contains(QLatin1Char('G')))
            return 0;
    }
    return 0;
}

// The flags "R", "S" and "RS" survive a save. Whatever else stood there is replaced by the letter
// of the chosen precision.
QString FlagaPoZapisie(const QString &flaga, int indeks)
{
    if (flaga == QLatin1String("R") || flaga == QLatin1String("S") || flaga == QLatin1String("RS"))
        return flaga;
    return LiteraDokladnosci(indeks);
}

bool JestSumaStrony(const QString &nazwa, int parent)
{
    const QString n = nazwa.trimmed();
    // Only a top-level row can be a total, and "suma" must be a whole word: "Suma aktywów" passes,
    // "Sumaryczne" does not. The size test comes before at(4), which would be out of range for the
    // bare word.
    return parent == 0 && n.startsWith(QLatin1String("suma"), Qt::CaseInsensitive) && (n.size() == 4 || n.at(4).isSpace());
}

bool ZawszeUjemna(int idSBilPoz)
{
    return idSBilPoz == 93 || idSBilPoz == 94 || idSBilPoz == 95 || idSBilPoz == 241;
}

double WymuszonyZnak(int idSBilPoz, double kwota)
{
    // Only a positive amount is turned, so a second pass changes nothing: for id 93, 120 becomes
    // -120 and then stays -120. Other ids keep the sign they came with.
    return ZawszeUjemna(idSBilPoz) && kwota > 0 ? -kwota : kwota;
}

namespace {

// One row of a side as the sums see it, in ten-thousandths.
struct WierszSumy {
    // wiersz is the record index in the table. The vector is re-sorted by KOLEJ, so results must
    // be written back through wiersz, not through the place in the vector.
    int wiersz, id, parent, kolej;
    qint64 spocz, skon;
    bool suma = false;   // the side's total
    // Set on each row whose amounts are computed, even when the result equals what was stored;
    // callers that want real differences must compare.
    bool zmieniony = false;
};

// The rows of a side with the sums computed (rows of changed amounts marked).
QVector<WierszSumy> obliczSumy(const db::MemTable &t)
{
    using W = WierszSumy;
    const int iId = t.fieldByName(QStringLiteral("ID_BILPOZ")).index();
    const int iParent = t.fieldByName(QStringLiteral("PARENT")).index();
    const int iKolej = t.fieldByName(QStringLiteral("KOLEJ")).index();
    const int iSpocz = t.fieldByName(kSPOCZ).index();
    const int iSkon = t.fieldByName(kSKON).index();
    const db::Field *nazwa = t.findField(QStringLiteral("NAZWA"));
    QVector<W> w;
    for (int r = 0; r < t.recordCount(); ++r) {
        const int parent = t.rowValue(r, iParent).toInt();
        w.append({r, t.rowValue(r, iId).toInt(), parent, t.rowValue(r, iKolej).toInt(),
                  dziesieciotysieczne(t.rowValue(r, iSpocz)), dziesieciotysieczne(t.rowValue(r, iSkon)),
                  nazwa && JestSumaStrony(t.rowValue(r, nazwa->index()).toString(), parent)});
    }
    // The bottom-up pass below relies on this order: a parent must have a lower KOLEJ than its
    // children, otherwise it would be passed upwards before they were added to it.
    std::stable_sort(w.begin(), w.end(), [](const W &a, const W &b) { return a.kolej < b.kolej; });
    QHash<int, int> gdzie;
    for (int i = 0; i < w.size(); ++i)
        gdzie.insert(w[i].id, i);
    // Parents start from 0; then every row, deepest (last) first, goes into its parent.
    for (int i = w.size() - 1; i >= 0; --i)
        if (w[i].parent != 0 && gdzie.contains(w[i].parent)) {
            W &p = w[gdzie.value(w[i].parent)];
            // Clearing needs its own full pass. Done in the adding loop, it would wipe out what
            // other children had already put in. What was typed into a parent row is dropped here.
            p.spocz = p.skon = 0;
            p.zmieniony = true;
        }
    // With 1 on top, 2 under 1 and 3 under 2, row 3 goes into 2 first and then 2, now complete,
    // into 1. A row whose parent is not in the table is added nowhere, not even to the side's
    // total.
    for (int i = w.size() - 1; i >= 0; --i)
        if (w[i].parent != 0 && gdzie.contains(w[i].parent)) {
            W &p = w[gdzie.value(w[i].parent)];
            // Rounded after every addition, not once at the end, and that affects the result: two
            // children of 1.005 give 1.00 and then 2.00, where a single final rounding would give
            // 2.01.
            p.spocz = doGrosza(p.spocz + w[i].spocz);
            p.skon = doGrosza(p.skon + w[i].skon);
        }
    qint64 spocz = 0, skon = 0;
    for (const W &x : std::as_const(w))
        if (x.parent == 0 && !x.suma) {
            spocz = doGrosza(spocz + x.spocz);
            skon = doGrosza(skon + x.skon);
        }
    for (W &x : w)
        if (x.suma) {
            x.spocz = spocz;
            x.skon = skon;
            x.zmieniony = true;
        }
    return w;
}

} // namespace

// Tells beforehand which stored amounts LiczSumy would replace, by comparing the stored values
// with the computed ones; the table is left as it is. The side's total is not reported. An empty
// list means there is nothing to tell.
QStringList ZastepowaneKwoty(const db::MemTable &t)
{
    if (!t.active() || t.isEmpty())
        return {};
    const int iSpocz = t.fieldByName(kSPOCZ).index();
    const int iSkon = t.fieldByName(kSKON).index();
    const db::Field *nazwa = t.findField(QStringLiteral("NAZWA"));
    QStringList l;
    for (const WierszSumy &x : obliczSumy(t)) {
        if (!x.zmieniony || x.suma)
            continue;
        const QString opis = sumy::OpisZastapienia(
            nazwa ? t.rowValue(x.wiersz, nazwa->index()).toString() : QString(),
            {{QStringLiteral("stan na początek"), dziesieciotysieczne(t.rowValue(x.wiersz, iSpocz)), x.spocz},
             {QStringLiteral("stan na koniec"), dziesieciotysieczne(t.rowValue(x.wiersz, iSkon)), x.skon}});
        if (!opis.isEmpty())
            l << opis;
    }
    return l;
}

// Returns an empty text when the sums were written or there was nothing to sum, otherwise the
// refusal to show to the user. An edit in progress is posted first, so that its amounts enter the
// sums.
QString LiczSumy(db::MemTable &t)
{
    if (!t.active() || t.isEmpty())
        return {};
    if (t.isEditing())
        t.post();
    WylaczoneKontrolki wk(t);
    drzewo::KwotyWierszy kwoty(t, {kSPOCZ, kSKON});
    for (const WierszSumy &x : obliczSumy(t))
        if (x.zmieniony) {
            // The columns 0 and 1 follow the order of the list given to kwoty above. Leaf rows are
            // not set and so keep what was keyed in.
            kwoty.ustaw(x.wiersz, 0, x.spocz);
            kwoty.ustaw(x.wiersz, 1, x.skon);
        }
    // A sum its cell cannot hold writes none of them.
    if (t.findField(QStringLiteral("NAZWA")))
        if (QString odmowa = kwoty.odmowa(t, QStringLiteral("NAZWA")); !odmowa.isEmpty())
            return odmowa;
    kwoty.zapisz(t);
    return {};
}

// Parents in the view are summed from rounded children, not rounded from the source: children of
// 1.60 and 1.60 show as 2 and 2 with a parent of 4, though their exact sum is 3.20. The view's old
// rows are discarded on each call, and its read-only state is put back at the end.
void PrzeliczWidok(db::MemTable &zrodlo, db::MemTable &widok, int tryb)
{
    {
        WylaczoneKontrolki wk(widok);
        const bool tylkoOdczyt = widok.readOnly();
        widok.setReadOnly(false);
        if (!widok.active())
            widok.open();
        if (widok.isEditing())
            widok.cancel();
        widok.emptyTable();
        // Without this an edit still open in the source would not be settled before its rows are
        // read.
        if (zrodlo.isEditing())
            zrodlo.post();
        for (int r = 0; r < zrodlo.recordCount(); ++r) {
            widok.append();
            for (int i = 0; i < widok.fieldCount(); ++i) {
                db::Field &f = widok.fields(i);
                // Only stored fields can be filled; the others are left to the table. Fields match
                // by name, and one the source lacks stays as append() left it.
                if (f.fieldKind() != db::FieldKind::Data)
                    continue;
                const db::Field *z = zrodlo.findField(f.fieldName());
                if (!z)
                    continue;
                const QVariant v = zrodlo.rowValue(r, z->index());
                if (f.fieldName().compare(kSPOCZ, Qt::CaseInsensitive) == 0
                    || f.fieldName().compare(kSKON, Qt::CaseInsensitive) == 0) {
                    // A null amount is shown as 0 in the view.
                    const double x = v.isNull() ? 0.0 : v.toDouble();
                    f.setAsFloat(tryb == 2 ? uPozycjeOkresu::ZaokraglijDoTysiecy(x) : uPozycjeOkresu::ZaokraglijPolowkiOdZera(x));
                } else {
                    f.setValue(v);
                }
            }
            widok.post();
        }
        widok.first();
        widok.setReadOnly(tylkoOdczyt);
    }
    const bool tylkoOdczyt = widok.readOnly();
    // The block above has already restored the read-only state, so it must be lifted again before
    // the sums are written.
    widok.setReadOnly(false);
    LiczSumy(widok);
    widok.setReadOnly(tylkoOdczyt);
}

// Rows are paired by place, not by meaning, and the totals are taken out to stand level at the
// bottom. Five asset rows and three liability rows, each side with a total, give five pairs, the
// last two with an empty right half, then a blank row and the totals: seven rows. Two empty sides
// still give the last two rows.
QVector<WierszWydruku> ParujStrony(const QVector<WierszStrony> &aktywa, const QVector<WierszStrony> &pasywa)
{
    const auto dziel = [](const QVector<WierszStrony> &strona, QVector<WierszStrony> &wiersze, const WierszStrony *&suma) {
        for (const WierszStrony &s : strona) {
            // Only the first total of a side is pulled out; a further one stays among the ordinary
            // rows. The pointer refers into the caller's vector, which outlives its use here.
            if (!suma && JestSumaStrony(s.nazwa.toString(), s.parent.toInt()))
                suma = &s;
            else
                wiersze.append(s);
        }
    };
    QVector<WierszStrony> a, p;
    const WierszStrony *sumaA = nullptr, *sumaP = nullptr;
    dziel(aktywa, a, sumaA);
    dziel(pasywa, p, sumaP);
    const auto lewa = [](WierszWydruku &w, const WierszStrony &s) {
        w.idA = s.id, w.nazwaA = s.nazwa, w.spoczA = s.spocz, w.skonA = s.skon, w.kolejA = s.kolej, w.parentA = s.parent;
        w.flag = s.flag;
    };
    const auto prawa = [](WierszWydruku &w, const WierszStrony &s) {
        w.idP = s.id, w.nazwaP = s.nazwa, w.spoczP = s.spocz, w.skonP = s.skon, w.kolejP = s.kolej, w.parentP = s.parent;
    };
    QVector<WierszWydruku> wynik;
    for (int i = 0; i < std::max(a.size(), p.size()); ++i) {
        WierszWydruku w;
        if (i < a.size())
            lewa(w, a[i]);
        if (i < p.size()) {
            prawa(w, p[i]);
            // In a paired row the liabilities' flag wins over the one lewa has set. In the totals
            // row the calls run the other way round, so there the assets' flag wins.
            w.flag = p[i].flag;
        }
        wynik.append(w);
    }
    wynik.append(WierszWydruku{});
    WierszWydruku sumy;
    if (sumaP) {
        prawa(sumy, *sumaP);
        sumy.flag = sumaP->flag;
    }
    if (sumaA)
        lewa(sumy, *sumaA);
    wynik.append(sumy);
    return wynik;
}

// Adds a zero row for each position that has none, removes rows without a position when they hold
// no amount, and returns the names of those kept because they do. Rows already present are not
// refreshed. An empty list means rows and positions agree.
QStringList UzupelnijPozycje(db::Database &baza, const KontekstSesji &k, const QString &typ, int idGrupy,
                             const Naglowek &naglowek, db::MemTable &wiersze)
{
    const bool laczny = typ == QLatin1String("BILL");
    // The visible positions in force of the unit (of the group's members), by KOLEJ.
    QString sql = QStringLiteral(
        "SELECT ID_BILPOZ, ID_JST, ROK, OKRES, ID_S_BILPOZ, KOLEJ FROM JBBILPOZ WHERE ID_JST = ? AND ROK = ? "
        "AND TYPSPR = 'BILJ' AND (WIDOCZNE IS NULL OR WIDOCZNE <> 'N') AND (STATUS IS NULL OR STATUS <> 'D') AND ");
    // The values are bound by place, so the order of additions to p must follow the question marks
    // as sql grows.
    QVariantList p{k.ID_JST, k.ROK};
    if (laczny) {
        sql += QStringLiteral("(ID_JB = 0 OR ID_JB IN (SELECT G.ID_JB FROM JBGRUPS G WHERE G.ID_GRUPY = ? AND G.ID_JST = ? "
                              "AND G.ROK = ? AND G.OKRES = ? AND G.OKRES2 = ?))");
        p << idGrupy << k.ID_JST << k.ROK << k.OKRES << k.OKRES2;
    } else {
        sql += QStringLiteral("(ID_JB = 0 OR ID_JB = ?)");
        p << k.ID_JB;
    }
    sql += QStringLiteral(" ORDER BY KOLEJ, ID_BILPOZ");
    QList<QVariantList> pozycje = db::selectRows(baza, sql, p);
    if (laczny) {
        // One per position: the smallest id of the members' same position.
        TdtmSprLaczne laczne(baza, k, idGrupy);
        const QMap<int, TdtmSprLaczne::Pozycja> wszystkie = laczne.PozycjeRoku();
        QHash<QString, int> najmniejsza;
        for (const QVariantList &r : std::as_const(pozycje)) {
            const QString klucz = TdtmSprLaczne::KluczPozycji(wszystkie, r.value(0).toInt());
            const int id = r.value(0).toInt();
            // Members' copies of one position share a key: of ids 120 and 87, 87 stays.
            if (!najmniejsza.contains(klucz) || id < najmniejsza.value(klucz))
                najmniejsza.insert(klucz, id);
        }
        QList<QVariantList> jedne;
        const QList<int> wybrane = najmniejsza.values();
        // Filtering the original list keeps its KOLEJ order, which the values of a hash would
        // lose.
        for (const QVariantList &r : std::as_const(pozycje))
            if (wybrane.contains(r.value(0).toInt()))
                jedne << r;
        pozycje = jedne;
    }
    // Collected after the reduction, so in a combined sheet a row standing on a dropped duplicate
    // counts as a row without a position.
    QSet<int> ids;
    for (const QVariantList &r : std::as_const(pozycje))
        ids.insert(r.value(0).toInt());

    if (!wiersze.active())
        wiersze.open();
    if (wiersze.isEditing())
        wiersze.post();
    WylaczoneKontrolki wk(wiersze);
    QSet<int> obecne;
    const int iId = wiersze.fieldByName(QStringLiteral("ID_BILPOZ")).index();
    for (int r = 0; r < wiersze.recordCount(); ++r)
        obecne.insert(wiersze.rowValue(r, iId).toInt());
    for (const QVariantList &r : std::as_const(pozycje)) {
        if (obecne.contains(r.value(0).toInt()))
            continue;
        const auto f = [&wiersze](const char *n) -> db::Field & { return wiersze.fieldByName(QString::fromLatin1(n)); };
        wiersze.append();
        f("IDSPRAW").setValue(naglowek.IDSPRAW);
        f("ID_JST").setValue(r.value(1));
        f("REGON").setValue(naglowek.REGON);
        f("ROK").setValue(r.value(2));
        f("KWARTAL").setValue(r.value(3));
        f("DAT_SKW").setValue(naglowek.DAT_SKW);
        // The year is held as an offset from 2000: "24" gives 31 December 2024.
        f("DAT_SPR").setValue(QDate(2000 + r.value(2).toString().toInt(), 12, 31));
        f("ID_BILPOZ").setValue(r.value(0));
        f("SPOCZ").setAsFloat(0);
        f("SKON").setAsFloat(0);
        f("ID_S_BILPOZ").setValue(r.value(4));
        wiersze.post();
    }

    // Rows of positions withdrawn, hidden or gone: without amounts they go;
    // with amounts they stay, and the user is told which.
    QHash<int, QString> nazwy;
    // Read without the visibility and status conditions, so that hidden and withdrawn positions
    // can still be named. One that is gone altogether appears as "pozycja nr 57".
    for (const QVariantList &r : db::selectRows(baza, QStringLiteral("SELECT ID_BILPOZ, NAZWA FROM JBBILPOZ WHERE ID_JST = ? AND ROK = ? "
                                                                     "AND TYPSPR = 'BILJ'"),
                                                {k.ID_JST, k.ROK}))
        nazwy.insert(r.value(0).toInt(), r.value(1).toString().trimmed());
    QStringList zachowane;
    wiersze.first();
    while (!wiersze.eof()) {
        const int id = wiersze.fieldByName(QStringLiteral("ID_BILPOZ")).asInteger();
        if (ids.contains(id)) {
            wiersze.next();
            continue;
        }
        if (!maKwote(wiersze.fieldByName(QStringLiteral("SPOCZ")), wiersze.fieldByName(QStringLiteral("SKON")))) {
            // The loop relies on the delete leaving the cursor on the following row; a next() here
            // would skip that row unchecked.
            wiersze.deleteRecord();
            continue;
        }
        zachowane << (nazwy.contains(id) ? nazwy.value(id) : QStringLiteral("pozycja nr %1").arg(id));
        wiersze.next();
    }
    wiersze.first();
    return zachowane;
}

// Sets last year's closing amount as the opening one, clears the closing amount and takes over the
// remark. Rows that last year's report does not reach keep their contents. Parent rows receive
// their own amounts of last year, as nothing is summed here.
Przeniesienie PrzeniesZPoprzedniegoRoku(db::Database &baza, const KontekstSesji &k, db::MemTable &aktywa,
                                        db::MemTable &pasywa, const std::function<void(int)> &postep)
{
    Przeniesienie wynik;
    const QString rok = ZDutils::PoprzedniRok(k.ROK);
    // Only last year's current version: the rows of earlier versions never count.
    const QList<QVariantMap> zeszloroczne = db::selectMaps(
        baza, QStringLiteral("SELECT T.ID_BILPOZ, T.SKON, T.UWAGI FROM JBBILJ T JOIN JBSPRAWAKT A ON A.IDSPRAW = T.IDSPRAW "
                             "WHERE T.ID_JST = ? AND T.ID_JB = ? AND T.ROK = ? AND T.KWARTAL = '4' AND A.TYPSPR = 'BILJ' "
                             "AND A.ID_JB = T.ID_JB ORDER BY T.ID_BILPOZ"),
        {k.ID_JST, k.ID_JB, rok});
    db::Query pozycje(nullptr, &baza);
    // There is no condition on the year, because the search for a counterpart starts from last
    // year's id and ends at this year's position. The side lookup below takes only this year's
    // rows.
    pozycje.setSql(QStringLiteral("SELECT * FROM JBBILPOZ WHERE ID_JST = :ID_JST AND (ID_JB = 0 OR ID_JB = :ID_JB) "
                                  "AND TYPSPR = 'BILJ' AND OKRES = '4' AND OKRES2 = 0"));
    pozycje.paramByName(QStringLiteral("ID_JST")).setAsInteger(k.ID_JST);
    pozycje.paramByName(QStringLiteral("ID_JB")).setAsInteger(k.ID_JB);
    pozycje.open();
    QHash<int, QString> typy;
    for (pozycje.first(); !pozycje.eof(); pozycje.next())
        if (pozycje.fieldByName(QStringLiteral("ROK")).asString() == k.ROK)
            typy.insert(pozycje.fieldByName(QStringLiteral("ID_BILPOZ")).asInteger(),
                        pozycje.fieldByName(QStringLiteral("TYP")).asString());
    wynik.wierszy = zeszloroczne.size();
    int zrobione = 0;
    for (const QVariantMap &w : zeszloroczne) {
        const int cel = ZDutils::ZnajdzPozycjeBilansu(&pozycje, w.value(QStringLiteral("ID_BILPOZ")).toInt(), k.ROK, false);
        db::MemTable &t = typy.value(cel) == QLatin1String("A") ? aktywa : pasywa;
        // A target of 0 or less means no counterpart. A type other than "A", an unknown one
        // included, is looked for among the liabilities, and if it is not there the row is counted
        // as not found. A successful locate() also places the cursor for the edit below.
        if (cel <= 0 || !t.locate(QStringLiteral("ID_BILPOZ"), cel)) {
            ++wynik.nieZnalezionych;
        } else {
            const QString uwagi = w.value(QStringLiteral("UWAGI")).toString();
            // Last year's closing amount is carried whole.
            ZakresSum::BezZakresu bezZakresu(t);
            t.edit();
            t.fieldByName(QStringLiteral("SPOCZ")).setAsFloat(w.value(QStringLiteral("SKON")).toDouble());
            t.fieldByName(QStringLiteral("SKON")).setAsFloat(0);
            t.fieldByName(QStringLiteral("UWAGI")).setValue(uwagi);
            // JESTU is kept in step with the remark: "U" when it has text, empty when it is blank
            // or only spaces.
            t.fieldByName(QStringLiteral("JESTU")).setValue(uwagi.trimmed().isEmpty() ? QString() : QStringLiteral("U"));
            t.post();
        }
        if (postep)
            postep(++zrobione);
    }
    return wynik;
}

// The counts appear only when something was not found, as "3 / 120": three of 120 rows read. With
// no rows at all last year the short text is returned too.
QString KomunikatPrzeniesienia(const Przeniesienie &p)
{
    if (p.nieZnalezionych == 0)
        return QStringLiteral("Import został zakończony.");
    return QStringLiteral("Import został zakończony.\r\nIlość pozycji w poprzednim roku nie znalezionych w bieżącym roku: "
                          "%1 / %2\r\n(Wykonanie importu \"Pozycji bilansu\" z poprzedniego roku może zmniejszyć ilość "
                          "nie znalezionych pozycji)")
        .arg(p.nieZnalezionych)
        .arg(p.wierszy);
}

} // namespace bilans
