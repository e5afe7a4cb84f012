/*
 * Combines the current 'BILJ' balance sheets of a group's member units into one combined sheet,
 * held in memory tables, and reports on the state of those sheets. The queries share one member
 * condition and one parameter list built from the session. The listing, the counts and the
 * warnings only read, while SumujBilanse fills the tables of the module it is given. It runs only
 * after the process-wide flag has been set and clears the flag once it has finished. Rows of
 * different units meet through a text key built from the position tree.
 */
#include "reports/statements/balance-sheet/dmSprLaczneJB.h"

#include "reports/framework/NaglowkiSprawozdan.h"
#include "reports/framework/WylaczoneKontrolki.h"
#include "reports/statements/balance-sheet/dmSprawJB_Bil.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"
#include "platform/db/Statement.h"

#include <QSet>
#include <cmath>

namespace dmSprLaczneJB {

namespace {
// Starts off, so SumujBilanse does nothing until the flag is set. It is one value for the whole
// process, not one per group or module.
bool g_przelicz = false;
}

bool PrzeliczBilansLaczny()
{
    return g_przelicz;
}

void UstawPrzeliczBilansLaczny(bool przelicz)
{
    g_przelicz = przelicz;
}

} // namespace dmSprLaczneJB

namespace {

// The group's members of the session period (alias G), the group itself left out.
const QString kCzlonkowie = QStringLiteral(
    "G.ID_GRUPY = ? AND G.ID_JST = ? AND G.ROK = ? AND G.OKRES = ? AND G.OKRES2 = ? AND G.ID_JB <> ?");

// The parameters of kCzlonkowie.
QVariantList parametryCzlonkow(int idGrupy, const KontekstSesji &k)
{
    // The order follows the question marks of kCzlonkowie. The group id stands twice: first to
    // select the group, last to leave out the group's own unit row.
    return {idGrupy, k.ID_JST, k.ROK, k.OKRES, k.OKRES2, idGrupy};
}

// The members' current balance sheets of the period (alias A, members G); with the headers (alias S, NULL where
// the report is gone) when asked.
QList<QVariantList> biezaceBilanseCzlonkow(db::Database &baza, const QString &kolumny, bool zNaglowkami,
                                           const QVariantList &p)
{
    // Columns of alias S may be asked for only with zNaglowkami true, because otherwise S is not
    // joined and the statement fails. The values in p must be those of parametryCzlonkow.
    return db::selectRows(
        baza, QStringLiteral("SELECT ") + kolumny + QStringLiteral(" FROM JBSPRAWAKT A JOIN JBGRUPS G ON A.ID_JB = G.ID_JB ")
                  + (zNaglowkami ? QStringLiteral("LEFT JOIN JBSPRAWOZD S ON S.IDSPRAW = A.IDSPRAW ") : QString())
                  + QStringLiteral("WHERE ") + kCzlonkowie
                  + QStringLiteral(" AND A.ID_JST = G.ID_JST AND A.ROK = G.ROK AND A.OKRES = G.OKRES "
                                   "AND A.OKRES2 = G.OKRES2 AND A.TYPSPR = 'BILJ'"),
        p);
}

// Whole cents keep long sums free of binary fraction drift. Rounding is needed because 0.29 * 100
// gives slightly less than 29, which plain truncation would turn into 28. Null counts as zero.
qint64 grosze(const QVariant &v)
{
    return v.isNull() ? 0 : qint64(std::llround(v.toDouble() * 100.0));
}

// The smaller of two values of a column (a null value gives way).
QVariant mniejsza(const QVariant &a, const QVariant &b)
{
    if (a.isNull())
        return b;
    if (b.isNull())
        return a;
    // Values that cannot be ordered against each other leave a in place.
    return QVariant::compare(b, a) == QPartialOrdering::Less ? b : a;
}

} // namespace

TdtmSprLaczne::TdtmSprLaczne(db::Database &baza, const KontekstSesji &kontekst, int idGrupy)
    : IdGrupy(idGrupy), m_baza(baza), m_kontekst(kontekst)
{
}

// Gives one entry per member, ordered by unit id. A member without a name or a report stays in the
// list with the defaults.
QVector<CzlonekGrupy> TdtmSprLaczne::Czlonkowie() const
{
    const QVariantList p = parametryCzlonkow(IdGrupy, m_kontekst);
    QVector<CzlonekGrupy> wynik;
    const QList<QVariantList> czlonkowie = db::selectRows(
        m_baza, QStringLiteral("SELECT DISTINCT G.ID_JB FROM JBGRUPS G WHERE ") + kCzlonkowie + QStringLiteral(" ORDER BY G.ID_JB"), p);
    for (const QVariantList &c : czlonkowie) {
        CzlonekGrupy m;
        m.ID_JB = c.value(0).toInt();
        // "Brak" remains when there is no current report, when its header is gone, or when the
        // header's version is null or negative.
        m.Stan = m.WersjaSl = QStringLiteral("Brak");
        const QList<QVariantList> nazwa = db::selectRows(
            m_baza, QStringLiteral("SELECT NAZWA FROM JBOBS WHERE ROK = ? AND OKRES = ? AND ID_JB = ?"),
            {m_kontekst.ROK, m_kontekst.OKRES, m.ID_JB});
        if (!nazwa.isEmpty())
            m.NazwaJB = nazwa.first().value(0).toString();
        const QList<QVariantList> akt = db::selectRows(
            m_baza, QStringLiteral("SELECT A.IDSPRAW, S.TYPSPR, S.WERSJA, S.DATAZAK, S.IDSPRAW FROM JBSPRAWAKT A "
                                   "LEFT JOIN JBSPRAWOZD S ON S.IDSPRAW = A.IDSPRAW "
                                   "WHERE A.ID_JB = ? AND A.ID_JST = ? AND A.ROK = ? AND A.OKRES = ? AND A.OKRES2 = ? "
                                   "AND A.TYPSPR = 'BILJ'"),
            {m.ID_JB, m_kontekst.ID_JST, m_kontekst.ROK, m_kontekst.OKRES, m_kontekst.OKRES2});
        if (!akt.isEmpty()) {
            const QVariantList &a = akt.first();
            // The report number is kept even when its header is gone, so an entry can have a
            // number and still show "Brak".
            m.IDSPRAW = a.value(0);
            // Column 4 is the header's own id from the left join; null there means that no header
            // row was found.
            if (!a.value(4).isNull()) {
                m.TypSpr = a.value(1).toString();
                const int wersja = a.value(2).toInt();
                // The null test matters because toInt turns null into 0, which would read as
                // "Pierwotne". Version 0 is the original and version 2 gives "Korekta 2".
                if (!a.value(2).isNull() && wersja >= 0) {
                    m.WersjaSl = wersja == 0 ? QStringLiteral("Pierwotne") : QStringLiteral("Korekta %1").arg(wersja);
                    m.Stan = NaglowkiSprawozdan::Zatwierdzona(a.value(3).toDate()) ? QStringLiteral("Zatwierdzone")
                                                                                    : QStringLiteral("Otwarte");
                }
            }
        }
        wynik.append(m);
    }
    return wynik;
}

// Reports with versions 0 (open), 1 (closed) and null give 3 in total, 1 missing and 1 open. A
// report with a valid version but no header counts only in the total.
TdtmSprLaczne::Liczby TdtmSprLaczne::PoliczSprawozdania() const
{
    Liczby l;
    const QList<QVariantList> w = biezaceBilanseCzlonkow(m_baza, QStringLiteral("A.WERSJA, S.IDSPRAW, S.DATAZAK"), true,
                                                         parametryCzlonkow(IdGrupy, m_kontekst));
    for (const QVariantList &r : w) {
        ++l.wszystkie;
        // Null becomes -1 so that it is counted as missing and not taken for version 0.
        const int wersja = r.value(0).isNull() ? -1 : r.value(0).toInt();
        if (wersja < 0)
            ++l.brakujace;
        else if (!r.value(1).isNull() && !NaglowkiSprawozdan::Zatwierdzona(r.value(2).toDate()))
            ++l.otwarte;
    }
    return l;
}

QString TdtmSprLaczne::KomunikatLiczb(const Liczby &l)
{
    return QStringLiteral("Ilość sprawozdań - %1, brakujących - %2, nie zakończonych - %3")
        .arg(l.wszystkie)
        .arg(l.brakujace)
        .arg(l.otwarte);
}

// Compares the composition saved with the combined report, unit id to report id, with the members'
// current reports. The two warnings are independent, and an empty list means neither condition was
// met.
QStringList TdtmSprLaczne::SprawdzListe(const TdtmSprawJB_Bil &modul, int IDSPRAW) const
{
    const QMap<int, int> zapisany = modul.ZapisanySklad(IDSPRAW);
    bool zmiana = false, otwarte = false;
    const QList<QVariantList> w = biezaceBilanseCzlonkow(
        m_baza, QStringLiteral("A.ID_JB, A.IDSPRAW, A.WERSJA, S.IDSPRAW, S.DATAZAK"), true, parametryCzlonkow(IdGrupy, m_kontekst));
    for (const QVariantList &r : w) {
        // A unit absent from the saved composition yields 0, which differs from any real report
        // number. With 5→40 saved, a current 5→41 or a new unit 7→52 both set the flag.
        if (zapisany.value(r.value(0).toInt(), 0) != r.value(1).toInt())
            zmiana = true;
        if (!r.value(2).isNull() && r.value(2).toInt() >= 0 && !r.value(3).isNull()
            && !NaglowkiSprawozdan::Zatwierdzona(r.value(4).toDate()))
            otwarte = true;
    }
    QStringList ostrzezenia;
    if (zmiana)
        ostrzezenia << QStringLiteral("Uwaga!!! Lista sprawozdań jednostkowych uległa zmianie. Zawartość sprawozdań "
                                      "jednostkowych może nie być zgodna z dotychczasowymi danymi bilansu łącznego. ");
    if (otwarte)
        ostrzezenia << QStringLiteral("Uwaga !! W systemie są otwarte sprawozdania, które mogły ulec zmianie. Zawartość "
                                      "sprawozdań jednostkowych może nie być zgodna z dotychczasowymi danymi bilansu łącznego. ");
    return ostrzezenia;
}

// Loads the positions of all units at once, so that KluczPozycji can climb the parents without a
// query per step.
QMap<int, TdtmSprLaczne::Pozycja> TdtmSprLaczne::PozycjeRoku() const
{
    QMap<int, Pozycja> pozycje;
    for (const QVariantList &r : db::selectRows(
             m_baza, QStringLiteral("SELECT ID_BILPOZ, ID_JB, PARENT, NAZWA FROM JBBILPOZ WHERE ID_JST = ? AND ROK = ? "
                                    "AND TYPSPR = 'BILJ'"),
             {m_kontekst.ID_JST, m_kontekst.ROK}))
        pozycje.insert(r.value(0).toInt(), {r.value(1).toInt(), r.value(2).toInt(), r.value(3).toString()});
    return pozycje;
}

// Units' own positions have different ids, so they are matched by name below a shared ancestor.
// Position 812 "Inne " of one unit and 930 "inne" of another, both under common position 40, get
// the same key: "#40" followed by "INNE". A common position's key is just its id.
QString TdtmSprLaczne::KluczPozycji(const QMap<int, Pozycja> &pozycje, int idBilPoz)
{
    // Up the parents to a common position: its id, then the names down.
    QStringList nazwy;
    QSet<int> odwiedzone;
    int id = idBilPoz;
    while (true) {
        const auto it = pozycje.constFind(id);
        // The climb ends at a common position (ID_JB 0), at an id not in the map, or at an id
        // already visited. The last case keeps a loop among the parents from running forever.
        if (it == pozycje.cend() || it->ID_JB == 0 || odwiedzone.contains(id))
            break;
        odwiedzone.insert(id);
        nazwy.prepend(it->NAZWA.trimmed().toUpper());
        id = it->PARENT;
    }
    nazwy.prepend(QStringLiteral("#%1").arg(id));
    // The control character 0x1F separates the names, so that "A", "BC" and "AB", "C" do not yield
    // the same key.
    return nazwy.join(QChar(0x1F));
}

// Returns true only after both tables and the composition are filled. A false answer leaves the
// module's tables as they were.
bool TdtmSprLaczne::SumujBilanse(TdtmSprawJB_Bil &modul)
{
    if (!dmSprLaczneJB::PrzeliczBilansLaczny())
        return false;
    const QVariantList p = parametryCzlonkow(IdGrupy, m_kontekst);
    // The order has an effect: the first row met under a key supplies ROK and KWARTAL and fixes
    // the place of the combined row.
    const QList<QVariantMap> wiersze = db::selectMaps(
        m_baza, QStringLiteral("SELECT T.* FROM JBBILJ T JOIN JBSPRAWAKT A ON A.IDSPRAW = T.IDSPRAW "
                               "JOIN JBGRUPS G ON (T.ID_JB = G.ID_JB AND T.ROK = G.ROK AND T.KWARTAL = G.OKRES "
                               "AND T.ID_JST = G.ID_JST) WHERE ")
                    + kCzlonkowie + QStringLiteral(" AND A.TYPSPR = 'BILJ' ORDER BY T.ID_JB, T.ID_BILPOZ"),
        p);
    const QMap<int, Pozycja> pozycje = PozycjeRoku();

    // One combined row per position.
    struct Suma {
        QVariantMap wiersz;
        qint64 spocz = 0, skon = 0;
    };
    QMap<QString, Suma> sumy;
    // The map sorts by key text, where "#10" comes before "#9", so the order of first appearance
    // is kept separately.
    QStringList kolejnosc;
    for (const QVariantMap &w : wiersze) {
        const int id = w.value(QStringLiteral("ID_BILPOZ")).toInt();
        if (!pozycje.contains(id))
            continue;   // a row without its position is not summed
        const QString klucz = KluczPozycji(pozycje, id);
        auto it = sumy.find(klucz);
        if (it == sumy.end()) {
            // The sums start at zero even for the first row, because the additions below run for
            // it as well.
            it = sumy.insert(klucz, {w, 0, 0});
            kolejnosc << klucz;
        } else {
            // Each column takes its smallest non-null value on its own, so the values of one
            // combined row may come from different units.
            for (const char *k : {"DAT_SKW", "DAT_SPR", "IDKLASYF", "ID_BILPOZ", "ZESTAW", "FLAG", "ID_S_BILPOZ"}) {
                const QString n = QString::fromLatin1(k);
                it->wiersz.insert(n, mniejsza(it->wiersz.value(n), w.value(n)));
            }
        }
        // Amounts of 10.10 and 0.25 add up as 1010 + 25 = 1035, written later as 10.35.
        it->spocz += grosze(w.value(QStringLiteral("SPOCZ")));
        it->skon += grosze(w.value(QStringLiteral("SKON")));
    }
    // Leaves before any table is touched, with the flag still set, so a later call tries again.
    if (sumy.isEmpty())
        return false;

    QMap<int, int> sklad;
    for (const QVariantList &r : biezaceBilanseCzlonkow(m_baza, QStringLiteral("A.ID_JB, A.IDSPRAW"), false, p))
        sklad.insert(r.value(0).toInt(), r.value(1).toInt());
    // The order by unit and then IDU decides the order in which the remark texts are joined.
    const QList<QVariantMap> uwagi = db::selectMaps(
        m_baza, QStringLiteral("SELECT U.* FROM JBUWAGI U JOIN JBSPRAWAKT A ON A.IDSPRAW = U.IDSPRAW "
                               "JOIN JBGRUPS G ON (A.ID_JB = G.ID_JB AND A.ROK = G.ROK AND A.OKRES = G.OKRES "
                               "AND A.OKRES2 = G.OKRES2 AND A.ID_JST = G.ID_JST) WHERE ")
                    + kCzlonkowie + QStringLiteral(" AND A.TYPSPR = 'BILJ' ORDER BY A.ID_JB, U.IDU"),
        p);

    // The rows.
    db::MemTable &mem = *modul.MemBILL;
    {
        WylaczoneKontrolki wk(mem);
        if (!mem.active())
            mem.open();
        // A pending edit is dropped, since all rows are about to be replaced; the remark table
        // below posts its edit instead.
        if (mem.isEditing())
            mem.cancel();
        mem.emptyTable();
        const QStringList kolumny{QStringLiteral("ROK"),    QStringLiteral("KWARTAL"),   QStringLiteral("DAT_SKW"),
                                  QStringLiteral("DAT_SPR"), QStringLiteral("IDKLASYF"), QStringLiteral("ID_BILPOZ"),
                                  QStringLiteral("ZESTAW"), QStringLiteral("FLAG"),      QStringLiteral("ID_S_BILPOZ")};
        for (const QString &k : std::as_const(kolejnosc)) {
            const Suma &s = sumy[k];
            mem.append();
            for (const QString &n : kolumny)
                mem.fieldByName(n).setValue(s.wiersz.value(n));
            mem.fieldByName(QStringLiteral("UWAGI")).setValue(QString());
            mem.fieldByName(QStringLiteral("SPOCZ")).setAsFloat(double(s.spocz) / 100.0);
            mem.fieldByName(QStringLiteral("SKON")).setAsFloat(double(s.skon) / 100.0);
            mem.post();
        }
        mem.first();
    }

    // The remark block: the members' texts joined, their amounts summed.
    db::MemTable &u = *modul.MemUwagi;
    {
        WylaczoneKontrolki wk(u);
        if (!u.active())
            u.open();
        if (u.isEditing())
            u.post();
        // An existing last row is reused, so repeated summing does not add further remark rows.
        if (u.isEmpty()) {
            u.append();
        } else {
            u.last();
            u.edit();
        }
        QStringList teksty, kwoty;
        for (int i = 1; i <= 7; ++i) {
            teksty << QStringLiteral("UWAGIA%1").arg(i);
            kwoty << QStringLiteral("UWAGIF%1").arg(i);
        }
        teksty << QStringLiteral("UWAGIM1");
        QMap<QString, QString> tekst;
        QMap<QString, qint64> suma;
        for (const QVariantMap &r : uwagi) {
            for (const QString &n : std::as_const(kwoty))
                suma[n] += grosze(r.value(n));
            for (const QString &n : std::as_const(teksty)) {
                const QString t = r.value(n).toString();
                // Each non-empty text brings its own leading space, so "abc" and "def" become "
                // abc def", and empty texts leave no gap.
                if (!t.isEmpty())
                    tekst[n] += QLatin1Char(' ') + t;
            }
        }
        // A field for which no member has text is written empty, which clears what an earlier run
        // left there.
        for (const QString &n : std::as_const(teksty))
            u.fieldByName(n).setValue(tekst.value(n));
        for (const QString &n : std::as_const(kwoty))
            u.fieldByName(n).setAsFloat(double(suma.value(n)) / 100.0);
        u.post();
    }
    modul.SkladBILL = sklad;
    // Cleared last, so a failure thrown earlier keeps the request standing. Another summing needs
    // the flag set again.
    dmSprLaczneJB::UstawPrzeliczBilansLaczny(false);
    return true;
}
