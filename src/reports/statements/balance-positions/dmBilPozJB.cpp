/*
 * Edits a JST's balance positions of one year in memory and writes the differences to JBBILPOZ in
 * one transaction. Wczytaj fills m_wiersze and keeps a copy in m_odczytane, against which changes
 * are counted and saved; the dictionary synchronisation, adding, deleting, moving and the import
 * from last year change only the memory. A row not stored yet has a negative id, which Zapisz
 * replaces with the generated one, also where it stands as a parent. Rok, Okres, TypSpr and IdJst
 * must be set before loading. The free functions for order numbers work straight on the table.
 */
#include "reports/statements/balance-positions/dmBilPozJB.h"

#include "core/ZDutils/Komunikat.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/ZDutils/Pomocnicze.h"
#include "core/uOkresy.h"
#include "platform/db/Database.h"
#include "platform/db/Introspection.h"
#include "platform/db/Statement.h"
#include "platform/ui/DialogService.h"
#include "reports/framework/NaglowkiSprawozdan.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <climits>

namespace bilanse {

namespace {

// The order of these columns is relied on in three other places: zWiersza reads them by number,
// and wartosci and the UPDATE in Zapisz list them again from ID_JST on. A new column has to be
// added to all of them, and to the count of placeholders in the INSERT.
const QString kKolumny = QStringLiteral(
    "ID_BILPOZ, ID_JST, ID_JB, ROK, OKRES, OKRES2, TYP, NAZWA, MOZNADODAC, WIDOCZNE, KOLEJ, PARENT, TYPSPR, DPOCZ, DKON, "
    "STATUS, MAP, ID_S_BILPOZ, MNOZNIK, DOPUSZCZAZNAK, HINTEDYCJI");

QString tekst(const QVariant &v)
{
    return v.toString().trimmed();
}

PozycjaBilansu zWiersza(const QVector<QVariant> &w)
{
    PozycjaBilansu p;
    p.ID_BILPOZ = w.value(0).toInt();
    p.ID_JST = w.value(1).toInt();
    p.ID_JB = w.value(2).toInt();
    p.ROK = tekst(w.value(3));
    p.OKRES = tekst(w.value(4));
    p.OKRES2 = w.value(5).toInt();
    p.TYP = tekst(w.value(6));
    p.NAZWA = w.value(7).toString();
    p.MOZNADODAC = tekst(w.value(8));
    p.WIDOCZNE = tekst(w.value(9));
    p.KOLEJ = w.value(10).toInt();
    p.PARENT = w.value(11).toInt();
    p.TYPSPR = tekst(w.value(12));
    p.DPOCZ = w.value(13).toDate();
    p.DKON = w.value(14).toDate();
    p.STATUS = tekst(w.value(15));
    p.MAP = tekst(w.value(16)) == QLatin1String("T");
    p.ID_S_BILPOZ = w.value(17).toInt();
    p.MNOZNIK = w.value(18);
    p.DOPUSZCZAZNAK = w.value(19);
    p.HINTEDYCJI = w.value(20);
    return p;
}

// The values of a row from ID_JST on, in the order of kKolumny.
QVariantList wartosci(const PozycjaBilansu &p, int parent, int idS)
{
    // An empty number is bound as a typed null, so that "not set" does not turn into 0 in the
    // table.
    auto liczba = [](const QVariant &v) { return v.isNull() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(v.toInt()); };
    // The parent and the dictionary id come as arguments and not from p, because at the first
    // insert the parent's final id may not be known yet.
    return {p.ID_JST,    p.ID_JB,   p.ROK,  p.OKRES,  p.OKRES2,   p.TYP,      p.NAZWA,
            p.MOZNADODAC, p.WIDOCZNE, p.KOLEJ, parent, p.TYPSPR, p.DPOCZ,    p.DKON,
            p.STATUS,    p.MAP ? QStringLiteral("T") : QStringLiteral("N"), idS, liczba(p.MNOZNIK),
            liczba(p.DOPUSZCZAZNAK), p.HINTEDYCJI.isNull() ? QVariant(QMetaType(QMetaType::QString)) : p.HINTEDYCJI};
}

void informuj(const QString &tekst)
{
    ui::dialogs().messageDialog(ui::DialogKind::Information, tekst, ui::Button::Ok);
}

// The form of 2018 hangs the liabilities and their provisions under its new
// position "D. Zobowiazania i rezerwy na zobowiązania" (308); before it they
// stood under "C. Zobowiązania i rezerwy na zobowiązania" (243), whose place
// it takes. A position whose dictionary parent is not in force in the period
// hangs under the position that parent continues.
const std::pair<int, int> poprzednicyRodzicow[] = {{308, 243}};

// The id of the position that the given parent continues, or 0 when it continues none; callers
// take 0 as "no such parent".
int poprzednikRodzica(int idS)
{
    for (const auto &[rodzic, poprzednik] : poprzednicyRodzicow)
        if (rodzic == idS)
            return poprzednik;
    return 0;
}

} // namespace

// Tells whether the dictionary in force on the day forms a whole tree: each parent is itself in
// force, or its predecessor is, and stands on the same side, and both sides A and P have rows. An
// empty dictionary therefore gives false.
bool SlownikBilansuPelny(db::Database &baza, const QString &typSpr, const QDate &dzien)
{
    QHash<int, std::pair<QString, int>> pozycje;   // id: side, parent
    for (const QVariantList &w : db::selectRows(baza,
                                                QStringLiteral("SELECT ID_S_BILPOZ, TYP, PARENT FROM S_BILANSPOZ "
                                                               "WHERE TYPSPR=? AND DPOCZ <= ? AND DKON >= ?"),
                                                {typSpr, dzien, dzien}))
        pozycje.insert(w.value(0).toInt(), {w.value(1).toString().trimmed(), w.value(2).toInt()});
    QSet<QString> strony;
    for (auto it = pozycje.cbegin(); it != pozycje.cend(); ++it) {
        const auto &[strona, parent] = it.value();
        strony.insert(strona);
        if (parent == 0)
            continue;
        // If 308 is not in force on the day but 243 is, a row with PARENT 308 is checked against
        // 243 and passes when the sides agree.
        const auto rodzic = pozycje.constFind(pozycje.contains(parent) ? parent : poprzednikRodzica(parent));
        if (rodzic == pozycje.cend() || rodzic->first != strona)
            return false;
    }
    return strony.contains(QStringLiteral("A")) && strony.contains(QStringLiteral("P"));
}

QString KomunikatNiepelnegoSlownika(const QDate &dzien)
{
    return QStringLiteral("Słownik pozycji bilansu nie ma pełnego układu bilansu jednostki obowiązującego na dzień %1: bilansu "
                          "za ten okres nie można sporządzić w programie.")
        .arg(dzien.toString(QStringLiteral("dd.MM.yyyy")));
}

// The end date given to positions the user adds, which stay in force with no planned end.
QDate DataOtwarta()
{
    return QDate(2080, 12, 31);
}

// Takes a dictionary row on the P side either by its id 98, whatever its name, or by its name when
// it stands at the root. The pattern allows any ending, so "Fundusze celowe" and "FUNDUSZ CELOWY"
// both match.
bool PozycjaFunduszyCelowych(const PozycjaBilansu &p)
{
    if (!p.slownikowa() || p.TYP != QLatin1String("P"))
        return false;
    static const QRegularExpression nazwa(QStringLiteral("fundusz\\w*\\s+celow"), QRegularExpression::CaseInsensitiveOption);
    return p.ID_S_BILPOZ == 98 || (p.PARENT == 0 && nazwa.match(p.NAZWA).hasMatch());
}

// Children of a position numbered k use the numbers k+1 to k+99. The next one is the highest in
// use plus 1; when k+99 is already taken but there are fewer than 99 children, the gaps are to be
// closed first. For k = 100 and children 101 and 199, przenumeruj is set and the result is 103,
// right only once the two have become 101 and 102. With 99 children the result is -1.
int NastepnaKolej(const QList<int> &kolejeDzieci, int k, bool *przenumeruj)
{
    if (przenumeruj)
        *przenumeruj = false;
    const int n = int(kolejeDzieci.size());
    if (n >= 99)
        return -1;
    int m = kolejeDzieci.isEmpty() ? 0 : *std::max_element(kolejeDzieci.cbegin(), kolejeDzieci.cend());
    // Numbers below the parent's own do not count, so the first child gets at least k+1.
    if (m < k)
        m = k;
    if (m > k + 98) {
        if (przenumeruj)
            *przenumeruj = true;
        m = k + n;
    }
    return m > k + 98 ? -1 : m + 1;
}

// Gives the children of one unit the numbers k+1, k+2 and so on in their present order: with k =
// 200, the numbers 205, 207 and 299 become 201, 202 and 203. A k of 0 means the parent's own
// number is read from the table; false when the parent has none.
bool PrzenumerujPodrzedne(db::Database &baza, int p, int k, int idJb)
{
    if (k == 0) {
        const QVariant v = db::Statement(baza, QStringLiteral("SELECT KOLEJ FROM JBBILPOZ WHERE ID_BILPOZ=:ID_BILPOZ"))
                               .bind(QStringLiteral("ID_BILPOZ"), p)
                               .scalar();
        if (!v.isValid() || v.isNull())
            return false;
        k = v.toInt();
    }
    db::Statement dzieci(baza, QStringLiteral("SELECT ID_BILPOZ,KOLEJ FROM JBBILPOZ WHERE PARENT=:PARENT AND ID_JB=:ID_JB ORDER BY KOLEJ"));
    dzieci.bind(QStringLiteral("PARENT"), p).bind(QStringLiteral("ID_JB"), idJb);
    const auto wiersze = dzieci.exec().rows();
    db::Statement zmien(baza, QStringLiteral("UPDATE JBBILPOZ SET KOLEJ=:KOLEJ WHERE ID_BILPOZ=:ID_BILPOZ"));
    int numer = k;
    for (const auto &w : wiersze) {
        // The hundredth child has no number left. The first 99 are already updated by then, so a
        // caller who gets false must not keep the changes as complete.
        if (++numer > k + 99)
            return false;
        zmien.bind(QStringLiteral("KOLEJ"), numer).bind(QStringLiteral("ID_BILPOZ"), w.value(0)).execute();
    }
    return true;
}

// Works out the next number from the table, as nastepnaKolej does from the rows in memory. A k of
// 0 is replaced by the parent's own KOLEJ.
int PodajNastepnaKolej(db::Database &baza, int p, int k, int idJb)
{
    if (k == 0)
        k = db::Statement(baza, QStringLiteral("SELECT KOLEJ FROM JBBILPOZ WHERE ID_BILPOZ=:ID_BILPOZ"))
                .bind(QStringLiteral("ID_BILPOZ"), p)
                .scalar()
                .toInt();
    db::Statement q(baza, QStringLiteral("SELECT KOLEJ FROM JBBILPOZ WHERE PARENT=:PARENT AND ID_JB=:ID_JB"));
    q.bind(QStringLiteral("PARENT"), p).bind(QStringLiteral("ID_JB"), idJb);
    QList<int> koleje;
    for (const auto &w : q.exec().rows())
        koleje << w.value(0).toInt();
    bool przenumeruj = false;
    const int wynik = NastepnaKolej(koleje, k, &przenumeruj);
    // The number was worked out as if the children were already renumbered, so it is of no use
    // when the renumbering fails.
    if (przenumeruj && !PrzenumerujPodrzedne(baza, p, k, idJb))
        return -1;
    return wynik;
}

// ---- the module ---------------------------------------------------------------------------------------

TdtmBilPozJB::TdtmBilPozJB(const KontekstSesji *kontekst, QObject *owner) : QObject(owner), m_kontekst(kontekst) {}

TdtmBilPozJB::~TdtmBilPozJB() = default;

const KontekstSesji &TdtmBilPozJB::k() const
{
    // With no context passed in, the program's own is fetched at each call. The reference then
    // points at m_wlasny, which the next call overwrites, so take values from it at once and do
    // not hold it.
    if (m_kontekst)
        return *m_kontekst;
    m_wlasny = KontekstSesjiProgramu();
    return m_wlasny;
}

db::Database *TdtmBilPozJB::baza() const
{
    return k().DB_JB;
}

QDate TdtmBilPozJB::poczatekOkresu() const
{
    // A period start set in the context wins over the one that follows from Rok and Okres;
    // koniecOkresu does the same for the end.
    return k().DPOCZ.isValid() ? k().DPOCZ : uOkresy::PoczatekOkresu(Rok, Okres);
}

QDate TdtmBilPozJB::koniecOkresu() const
{
    return k().DKON.isValid() ? k().DKON : uOkresy::KoniecOkresu(Rok, Okres);
}

// Drops unsaved changes, deletions included, and reads the rows of the period again.
void TdtmBilPozJB::Wczytaj()
{
    m_wiersze.clear();
    m_usuniete.clear();
    // New rows are numbered -1, -2 and so on, so they cannot clash with the ids from the table,
    // and the sign alone tells a new row from a stored one.
    m_nastepnyNowy = -1;
    db::Database *b = baza();
    if (!b)
        return;
    db::Statement q(*b, QStringLiteral("SELECT %1 FROM JBBILPOZ WHERE TYPSPR=:TYPSPR AND ROK=:ROK AND OKRES=:OKRES AND OKRES2=0 "
                                       "AND ID_JST=:ID_JST ORDER BY ID_BILPOZ")
                            .arg(kKolumny));
    q.bind(QStringLiteral("TYPSPR"), TypSpr).bind(QStringLiteral("ROK"), Rok).bind(QStringLiteral("OKRES"), Okres);
    q.bind(QStringLiteral("ID_JST"), IdJst);
    for (const auto &w : q.exec().rows())
        m_wiersze << zWiersza(w);
    // The state of the table, kept for LiczbaZmian and for Zapisz, which skips the rows that still
    // equal it.
    m_odczytane = m_wiersze;
}

bool TdtmBilPozJB::Zmieniony() const
{
    return LiczbaZmian() > 0;
}

// A second point of comparison beside m_odczytane. Changes made before this call, for example by
// the synchronisation, still count in Zmieniony but not in ZmienionyOdOtwarcia.
void TdtmBilPozJB::ZapamietajOtwarcie()
{
    m_otwarte = m_wiersze;
    m_usunieteOtwarte = m_usuniete;
}

bool TdtmBilPozJB::ZmienionyOdOtwarcia() const
{
    return m_wiersze != m_otwarte || m_usuniete != m_usunieteOtwarte;
}

// Counts deleted stored rows, new rows and stored rows that differ from m_odczytane: two deleted,
// one new and one renamed make 4. A row added and deleted again counts for nothing, since
// UsunPozycje records only positive ids.
int TdtmBilPozJB::LiczbaZmian() const
{
    int n = int(m_usuniete.size());
    for (const PozycjaBilansu &p : m_wiersze) {
        if (p.ID_BILPOZ < 0) {
            ++n;
            continue;
        }
        const auto it = std::find_if(m_odczytane.cbegin(), m_odczytane.cend(),
                                     [&](const PozycjaBilansu &o) { return o.ID_BILPOZ == p.ID_BILPOZ; });
        if (it == m_odczytane.cend() || !(*it == p))
            ++n;
    }
    return n;
}

// The pointer leads into m_wiersze and holds only until a row is added or removed.
PozycjaBilansu *TdtmBilPozJB::wiersz(int id)
{
    for (PozycjaBilansu &p : m_wiersze)
        if (p.ID_BILPOZ == id)
            return &p;
    return nullptr;
}

const PozycjaBilansu *TdtmBilPozJB::Pozycja(int id) const
{
    return const_cast<TdtmBilPozJB *>(this)->wiersz(id);
}

QString TdtmBilPozJB::NazwaRodzica(int id) const
{
    // The name is empty for a row at the root, for a parent not in the list and for a parent on
    // the other side.
    const PozycjaBilansu *p = Pozycja(id);
    const PozycjaBilansu *r = p && p->PARENT != 0 ? Pozycja(p->PARENT) : nullptr;
    return r && r->TYP == p->TYP ? r->NAZWA : QString();
}

bool TdtmBilPozJB::widoczny(const PozycjaBilansu &p) const
{
    // With one unit chosen, its own rows and the common ones (ID_JB 0) are shown; with IdJb 7 that
    // means units 0 and 7. With all units shown, TylkoWspolne narrows the view to the common rows.
    if (!WszystkieJednostki)
        return p.ID_JB == 0 || p.ID_JB == IdJb;
    return !TylkoWspolne || p.ID_JB == 0;
}

// Returns copies sorted by KOLEJ, with equal numbers in the order of m_wiersze. Changing them has
// no effect on the module; changes go through wiersz().
QList<PozycjaBilansu> TdtmBilPozJB::Widok(const QString &typ) const
{
    QList<PozycjaBilansu> w;
    for (const PozycjaBilansu &p : m_wiersze)
        if (p.TYP == typ && widoczny(p))
            w << p;
    std::stable_sort(w.begin(), w.end(), [](const PozycjaBilansu &a, const PozycjaBilansu &b) { return a.KOLEJ < b.KOLEJ; });
    return w;
}

// Gives the row its temporary negative id and returns it. Adding may move the list in memory, so
// pointers and iterators into m_wiersze must not be used after this call.
int TdtmBilPozJB::dodajWiersz(PozycjaBilansu p)
{
    p.ID_BILPOZ = m_nastepnyNowy--;
    m_wiersze << p;
    return p.ID_BILPOZ;
}

// ---- the synchronisation with the dictionary ----------------------------------------------------------

void TdtmBilPozJB::AktualizujBilPoz()
{
    // Starts from the stored rows, so unsaved edits are lost here. The result of the
    // synchronisation stays in memory until Zapisz.
    Wczytaj();
    db::Database *b = baza();
    if (!b)
        return;
    for (const QString &typ : {QStringLiteral("A"), QStringLiteral("P")})
        synchronizuj(typ);
}

// Brings the common rows of one side in line with the dictionary rows in force at the period's
// end: a row with the same ID_S_BILPOZ is updated, a missing one is added. Meanwhile PARENT holds
// the dictionary's id, and zeSlownika remembers which rows are in that state. User rows are
// touched only in their order numbers, when a parent's number changes.
void TdtmBilPozJB::synchronizuj(const QString &typ)
{
    db::Database &b = *baza();
    const QDate poczatek = poczatekOkresu(), koniec = koniecOkresu();
    db::Statement q(b, QStringLiteral("SELECT ID_S_BILPOZ, TYP, NAZWA, MOZNADODAC, WIDOCZNE, KOLEJ, PARENT, TYPSPR, DPOCZ, DKON, "
                                      "MNOZNIK, DOPUSZCZAZNAK, HINTEDYCJI FROM S_BILANSPOZ "
                                      "WHERE TYP=? AND TYPSPR=? AND DPOCZ <= ? AND DKON >= ? ORDER BY KOLEJ"));
    q.bindAll({typ, TypSpr, koniec, koniec});
    QSet<int> zeSlownika;
    const auto slownik = q.exec().rows();
    for (const auto &s : slownik) {
        // A row that cannot be taken over is told and the next one goes on.
        bool istniejaca = false;
        try {
            const int idS = s.value(0).toInt();
            const QDate dpocz = s.value(8).toDate(), dkon = s.value(9).toDate();
            auto it = std::find_if(m_wiersze.begin(), m_wiersze.end(), [&](const PozycjaBilansu &p) {
                return p.TYP == typ && p.ID_JB == 0 && p.ID_S_BILPOZ == idS;
            });
            istniejaca = it != m_wiersze.end();
            // A dictionary row that begins and ends within the period withdraws the position.
            if (dpocz >= poczatek && dkon <= koniec && dkon <= dpocz) {
                // The query lets through only rows that start no later than the period's end and
                // end no earlier, so this case is a row whose two dates both equal that day, such
                // as 31.12 to 31.12 in a year ending then. A position used in a report is hidden
                // instead of removed.
                if (it != m_wiersze.end())
                    UsunLubWycofaj(it->ID_BILPOZ, false);
                // The call above may have removed the row, which leaves `it` pointing at nothing
                // usable; the loop has to go on without touching it.
                continue;
            }
            PozycjaBilansu nowa;
            // Starting from the present row keeps what the dictionary does not give: the id, the
            // unit, STATUS and MAP.
            if (it != m_wiersze.end())
                nowa = *it;
            const int kolejPrzed = nowa.KOLEJ;
            nowa.TYP = tekst(s.value(1));
            nowa.NAZWA = s.value(2).toString();
            nowa.MOZNADODAC = tekst(s.value(3));
            nowa.WIDOCZNE = tekst(s.value(4));
            nowa.KOLEJ = s.value(5).toInt();
            // For now this is an id of S_BILANSPOZ and not of JBBILPOZ; ustalRodzicow translates
            // it at the end.
            nowa.PARENT = s.value(6).toInt();
            nowa.TYPSPR = tekst(s.value(7));
            nowa.DPOCZ = dpocz;
            nowa.DKON = dkon;
            nowa.MNOZNIK = s.value(10);
            nowa.DOPUSZCZAZNAK = s.value(11);
            nowa.HINTEDYCJI = s.value(12);
            if (it != m_wiersze.end()) {
                *it = nowa;
                zeSlownika.insert(it->ID_BILPOZ);
                // The user's children follow a new number of their parent.
                if (kolejPrzed != nowa.KOLEJ)
                    przenumeruj(it->ID_BILPOZ, nowa.KOLEJ, -1);
            } else {
                nowa.ID_S_BILPOZ = idS;
                nowa.ROK = Rok;
                nowa.OKRES = QStringLiteral("4");
                nowa.OKRES2 = 0;
                // A row the dictionary hides starts as D, others as B; rows with STATUS B cannot
                // be moved, renamed or given new dates.
                nowa.STATUS = nowa.WIDOCZNE == QLatin1String("N") ? QStringLiteral("D") : QStringLiteral("B");
                nowa.ID_JST = IdJst;
                nowa.MAP = true;
                nowa.ID_JB = 0;
                zeSlownika.insert(dodajWiersz(nowa));
            }
        } catch (...) {
            ZDutils::ObsluzBladLog(QString(), QStringLiteral("Błąd w trakcie aktualizacji pozycji bilansu zgodnie ze słownikiem."),
                                   istniejaca ? QStringLiteral("TdtmBilPozJB.Wpisz_W_BilPoz_Z_SBilPoz")
                                              : QStringLiteral("TdtmBilPozJB.Dopisz_W_BilPoz_Z_SBilPoz"),
                                   false);
        }
        if (PostepKrok)
            PostepKrok();
    }
    // Run after the loop, because a parent may be added later than its child.
    ustalRodzicow(typ, zeSlownika);
}

void TdtmBilPozJB::ustalRodzicow(const QString &typ, const QSet<int> &zeSlownika)
{
    // Only the rows just written from the dictionary hold a dictionary id in
    // PARENT; a parent that is not found leaves the row at the root, and a
    // row is never its own parent.
    for (PozycjaBilansu &p : m_wiersze) {
        if (p.TYP != typ || !zeSlownika.contains(p.ID_BILPOZ) || p.PARENT == 0)
            continue;
        // Looks for the common row with the dictionary id on the same side, leaving out the row
        // being set.
        auto znajdz = [&](int idS) {
            return std::find_if(m_wiersze.cbegin(), m_wiersze.cend(), [&](const PozycjaBilansu &r) {
                return r.TYP == typ && r.ID_JB == 0 && r.ID_S_BILPOZ == idS && r.ID_BILPOZ != p.ID_BILPOZ;
            });
        };
        auto rodzic = znajdz(p.PARENT);
        // The newer parent has precedence: a child of 308 goes under 243 only when no row for 308
        // is in the list.
        if (rodzic == m_wiersze.cend() && poprzednikRodzica(p.PARENT))
            rodzic = znajdz(poprzednikRodzica(p.PARENT));
        p.PARENT = rodzic == m_wiersze.cend() ? 0 : rodzic->ID_BILPOZ;
    }
}

// ---- order numbers ------------------------------------------------------------------------------------

int TdtmBilPozJB::nastepnaKolej(int parent, int idJb)
{
    // The next free number under a parent, counted apart for each unit, so two units may use the
    // same number under one position. Gives -1 when the parent is not in the list or has no number
    // left.
    const PozycjaBilansu *r = Pozycja(parent);
    if (!r)
        return -1;
    QList<int> koleje;
    for (const PozycjaBilansu &p : std::as_const(m_wiersze))
        if (p.PARENT == parent && p.ID_JB == idJb)
            koleje << p.KOLEJ;
    bool numeruj = false;
    const int k = r->KOLEJ;
    const int wynik = NastepnaKolej(koleje, k, &numeruj);
    // The number in wynik already assumes closed gaps, so the children in memory have to be
    // renumbered now.
    if (numeruj)
        przenumeruj(parent, k, idJb);
    return wynik;
}

void TdtmBilPozJB::przenumeruj(int parent, int k, int idJb)
{
    // idJb -1: the children of every unit, each unit's numbered apart.
    QList<PozycjaBilansu *> dzieci;
    // With idJb below 0 only user rows are taken, as dictionary rows get their numbers from the
    // dictionary itself.
    for (PozycjaBilansu &p : m_wiersze)
        if (p.PARENT == parent && p.ID_BILPOZ != parent && (idJb < 0 ? !p.slownikowa() : p.ID_JB == idJb))
            dzieci << &p;
    std::stable_sort(dzieci.begin(), dzieci.end(), [](const PozycjaBilansu *a, const PozycjaBilansu *b) {
        return a->ID_JB != b->ID_JB ? a->ID_JB < b->ID_JB : a->KOLEJ < b->KOLEJ;
    });
    // INT_MIN is the number of no unit, so the first child always starts a new count.
    int numer = k, jednostka = INT_MIN;
    for (PozycjaBilansu *p : dzieci) {
        // Each unit starts again from the parent's number: with k = 300 and two children each in
        // units 3 and 5, both units get 301 and 302.
        if (p->ID_JB != jednostka) {
            jednostka = p->ID_JB;
            numer = k;
        }
        if (++numer > k + 99)
            break;
        p->KOLEJ = numer;
    }
}

// ---- adding -------------------------------------------------------------------------------------------

QList<int> TdtmBilPozJB::jednostki() const
{
    QList<int> wynik;
    db::Database *b = baza();
    if (!b)
        return wynik;
    // Only units in force for the whole period, from its first day to its last, and with an id
    // below 90000.
    db::Statement q(*b, QStringLiteral("SELECT DISTINCT ID_JB FROM JBDOP WHERE DPOCZ <= :DPOCZ AND DKON >= :DKON AND ID_JST=:ID_JST "
                                       "AND ID_JB < :MAX ORDER BY ID_JB"));
    q.bind(QStringLiteral("DPOCZ"), poczatekOkresu()).bind(QStringLiteral("DKON"), koniecOkresu());
    q.bind(QStringLiteral("ID_JST"), IdJst).bind(QStringLiteral("MAX"), 90000);
    for (const auto &w : q.exec().rows())
        wynik << w.value(0).toInt();
    return wynik;
}

// Counts rows with exactly the same name under the same parent, side and unit. Only visible rows
// in force at the period's end count, so a withdrawn position does not stop its name from being
// used again.
int TdtmBilPozJB::liczDuplikaty(int idJb, const QString &typ, const QString &nazwa, int parent) const
{
    const QDate koniec = koniecOkresu();
    int n = 0;
    for (const PozycjaBilansu &p : m_wiersze)
        if (p.ID_JB == idJb && p.TYP == typ && p.NAZWA == nazwa && p.WIDOCZNE == QLatin1String("T") && p.PARENT == parent
            && p.TYPSPR == TypSpr && p.DPOCZ <= koniec && p.DKON >= koniec)
            ++n;
    return n;
}

// Adds a user position for the chosen unit or, with IdJb 0, one for each unit from jednostki().
// Returns -1 when there is nothing to add to, otherwise the number of units passed over because
// they already have that name; 0 also follows the message that the position takes no children. The
// temporary ids of the added rows go to nowe.
int TdtmBilPozJB::DodajPozycje(int id, const QString &nazwa, QList<int> *nowe)
{
    const PozycjaBilansu *biezacy = Pozycja(id);
    // No row, or no unit to add for (a negative unit id: none chosen).
    if (!biezacy || IdJb < 0)
        return -1;
    if (biezacy->MOZNADODAC == QLatin1String("N")) {
        ui::dialogs().messageDialog(ui::DialogKind::Information, QStringLiteral("Do tej pozycji nie można dodać nowej podpozycji."),
                                    ui::Button::Ok);
        return 0;
    }
    // Under a dictionary row, beside a user row.
    const int parent = biezacy->slownikowa() ? biezacy->ID_BILPOZ : biezacy->PARENT;
    // The parent and the side are copied before the loop, since dodajWiersz can move the rows that
    // biezacy points into.
    const QString typ = biezacy->TYP;
    const QList<int> cele = IdJb != 0 ? QList<int>{IdJb} : jednostki();
    int pominiete = 0;
    for (int u : cele) {
        const int kolej = nastepnaKolej(parent, u);
        // A unit with no free number under this parent is passed over and is not counted in the
        // result.
        if (kolej <= 0)
            continue;
        if (liczDuplikaty(u, typ, nazwa, parent) > 0) {
            ++pominiete;
            // A message only when one unit is chosen; with all units there could be one for each,
            // so they are just counted.
            if (IdJb != 0)
                ZDutils::KomunikatX(QStringLiteral("Istnieje już pozycja podrzędna o nazwie \"%1\".").arg(nazwa),
                                    ZDutils::KomunikatFlaga::Ostrzezenie | ZDutils::KomunikatFlaga::Ok);
            continue;
        }
        PozycjaBilansu p;
        p.ROK = Rok;
        p.OKRES = QStringLiteral("4");
        p.OKRES2 = 0;
        p.TYP = typ;
        p.TYPSPR = TypSpr;
        p.STATUS = QStringLiteral("U");
        // In force from the start of the context's period, and from that of Rok or Okres where the
        // context leaves the year or period empty.
        p.DPOCZ = uOkresy::PoczatekOkresu(k().ROK.isEmpty() ? Rok : k().ROK, k().OKRES.isEmpty() ? Okres : k().OKRES);
        p.DKON = DataOtwarta();
        p.KOLEJ = kolej;
        p.ID_JST = IdJst;
        p.ID_JB = u;
        p.PARENT = parent;
        p.MAP = false;
        p.MOZNADODAC = QStringLiteral("T");
        p.WIDOCZNE = QStringLiteral("T");
        p.NAZWA = nazwa;
        const int nowy = dodajWiersz(p);
        // Its own id + 10000, set when the id is known (at the save).
        wiersz(nowy)->ID_S_BILPOZ = 0;
        if (nowe)
            *nowe << nowy;
    }
    return pominiete;
}

// ---- deleting and withdrawing -------------------------------------------------------------------------

bool TdtmBilPozJB::MoznaUsunac(int id, bool komunikaty)
{
    // Goes from the cheap tests to the queries: the kind of report, whether the row is stored,
    // then its use in reports. A position is kept if a report holds a non-zero amount for it or if
    // such a report is approved, even with zeros. komunikaty decides whether the user is told the
    // reason.
    const PozycjaBilansu *p = Pozycja(id);
    if (!p)
        return false;
    // The unit balance sheets keep their rows in JBBILJ; the budget-execution
    // and consolidated positions have no report rows in this program.
    if (p->TYPSPR == QLatin1String("BILB") || p->TYPSPR == QLatin1String("BILS"))
        return true;
    if (p->TYPSPR != QLatin1String("BILJ"))
        return false;
    const QString tabela = QStringLiteral("JBBILJ");
    // A row not saved yet is in no report.
    if (id < 0)
        return true;
    db::Database &b = *baza();
    // Without the table of report rows, no report can use the position.
    if (!b.structure().tableExists(tabela))
        return true;
    db::Statement q(b, QStringLiteral("SELECT DISTINCT IDSPRAW, SPOCZ, SKON FROM %1 WHERE ID_JST=:ID_JST AND ROK=:ROK AND "
                                      "KWARTAL=:OKRES AND ID_BILPOZ=:ID_BILPOZ")
                           .arg(tabela));
    q.bind(QStringLiteral("ID_JST"), IdJst).bind(QStringLiteral("ROK"), Rok).bind(QStringLiteral("OKRES"), QStringLiteral("4"));
    q.bind(QStringLiteral("ID_BILPOZ"), id);
    const auto wiersze = q.exec().rows();
    for (const auto &w : wiersze) {
        // Amounts compared as the cents they are.
        const auto zero = [](const QVariant &v) { return v.isNull() || qRound64(v.toDouble() * 100.0) == 0; };
        if (!zero(w.value(1)) || !zero(w.value(2))) {
            if (komunikaty)
                informuj(QStringLiteral("Nie można usunąć pozycji, dla której wprowadzono w sprawozdaniu \r\nniezerową wartość!"));
            return false;
        }
        const QDate dataZak = db::Statement(b, QStringLiteral("SELECT DATAZAK FROM JBSPRAWOZD WHERE IDSPRAW=:IDSPRAW"))
                                  .bind(QStringLiteral("IDSPRAW"), w.value(0))
                                  .scalar()
                                  .toDate();
        if (NaglowkiSprawozdan::Zatwierdzona(dataZak)) {
            if (komunikaty)
                informuj(QStringLiteral("Nie można usunąć pozycji, znajdującej się w zatwierdzonym sprawozdaniu!"));
            return false;
        }
    }
    // Rows with zeros in reports not yet approved do not stand in the way.
    return true;
}

void TdtmBilPozJB::UsunPozycje(int id)
{
    for (int i = 0; i < m_wiersze.size(); ++i)
        if (m_wiersze.at(i).ID_BILPOZ == id) {
            // Only a stored row needs a DELETE at the save; a new one just leaves the list.
            if (id > 0)
                m_usuniete.insert(id);
            m_wiersze.removeAt(i);
            return;
        }
}

// Hides the position but keeps its row, so that report rows which refer to its id still find it.
// With STATUS D it no longer counts as a user row in UstawJakWSlowniku.
void TdtmBilPozJB::WycofajPozycje(int id)
{
    if (PozycjaBilansu *p = wiersz(id)) {
        p->STATUS = QStringLiteral("D");
        p->WIDOCZNE = QStringLiteral("N");
    }
}

// True when the position was removed, false when it was only hidden or is not in the list.
bool TdtmBilPozJB::UsunLubWycofaj(int id, bool komunikaty)
{
    if (MoznaUsunac(id, komunikaty)) {
        UsunPozycje(id);
        return true;
    }
    WycofajPozycje(id);
    return false;
}

// ---- moving -------------------------------------------------------------------------------------------

bool TdtmBilPozJB::PrzesunWDol(int id)
{
    // Swaps the order numbers with the next row of the current view, so 101 above 102 becomes 102
    // and 101. Rows with STATUS B neither move nor let another row pass them.
    const PozycjaBilansu *p = Pozycja(id);
    if (!p || p->STATUS == QLatin1String("B"))
        return false;
    const QList<PozycjaBilansu> w = Widok(p->TYP);
    for (int i = 0; i < w.size(); ++i)
        if (w.at(i).ID_BILPOZ == id) {
            if (i + 1 >= w.size() || w.at(i + 1).STATUS == QLatin1String("B"))
                return false;
            // The view holds copies, so both rows are looked up again in m_wiersze before the
            // swap.
            PozycjaBilansu *a = wiersz(id), *b = wiersz(w.at(i + 1).ID_BILPOZ);
            std::swap(a->KOLEJ, b->KOLEJ);
            return true;
        }
    return false;
}

bool TdtmBilPozJB::PrzesunWGore(int id)
{
    const PozycjaBilansu *p = Pozycja(id);
    if (!p || p->STATUS == QLatin1String("B"))
        return false;
    const QList<PozycjaBilansu> w = Widok(p->TYP);
    for (int i = 0; i < w.size(); ++i)
        if (w.at(i).ID_BILPOZ == id) {
            // The same rule as for moving down, with the row above: the first row and a row under
            // one with STATUS B stay where they are.
            if (i == 0 || w.at(i - 1).STATUS == QLatin1String("B"))
                return false;
            PozycjaBilansu *a = wiersz(id), *b = wiersz(w.at(i - 1).ID_BILPOZ);
            std::swap(a->KOLEJ, b->KOLEJ);
            return true;
        }
    return false;
}

bool TdtmBilPozJB::ZmienRodzica(int id, int parent)
{
    PozycjaBilansu *p = wiersz(id);
    // A parent below 1 is refused, which rules out the root and also a new row whose id is still
    // negative.
    if (!p || parent < 1 || parent == id || !Pozycja(parent))
        return false;
    // Never under itself: the new parent may not be one of its descendants.
    QSet<int> odwiedzone;
    // Climbs from the new parent to the root. If 30 lies under 20 and 20 under 10, moving 10 under
    // 30 meets 30, 20 and then 10 itself, and is refused. The set of visited ids ends the climb if
    // the stored parents already form a loop.
    for (int r = parent; r != 0 && !odwiedzone.contains(r);) {
        if (r == id)
            return false;
        odwiedzone.insert(r);
        const PozycjaBilansu *q = Pozycja(r);
        r = q ? q->PARENT : 0;
    }
    // Only the parent changes; the row keeps its KOLEJ.
    p->PARENT = parent;
    return true;
}

// Which parent a choice in the list means: a dictionary row itself, or the parent of a user row,
// as in DodajPozycje. Gives -1 unless the chosen row has MOZNADODAC T.
int TdtmBilPozJB::RodzicZWybranej(int wybrana) const
{
    const PozycjaBilansu *p = Pozycja(wybrana);
    if (!p || p->MOZNADODAC != QLatin1String("T"))
        return -1;
    return p->slownikowa() ? p->ID_BILPOZ : p->PARENT;
}

bool TdtmBilPozJB::UstawNazwe(int id, const QString &nazwa)
{
    PozycjaBilansu *p = wiersz(id);
    if (!p || p->STATUS == QLatin1String("B"))
        return false;
    // A longer name is cut to 252 characters without a message.
    p->NAZWA = nazwa.left(252);
    return true;
}

bool TdtmBilPozJB::UstawDaty(int id, const QDate &dpocz, const QDate &dkon)
{
    PozycjaBilansu *p = wiersz(id);
    if (!p || p->STATUS == QLatin1String("B"))
        return false;
    // Equal dates are accepted, and when either date is missing the order is not checked.
    if (dpocz.isValid() && dkon.isValid() && dpocz > dkon) {
        informuj(QStringLiteral("Data końca obowiązywania wpisu nie może być wcześniejsza niż data początku obowiązywania."));
        return false;
    }
    p->DPOCZ = dpocz;
    p->DKON = dkon;
    return true;
}

// ---- as in the dictionary, earmarked funds, last year's positions ------------------------------------

void TdtmBilPozJB::UstawJakWSlowniku()
{
    // The ids are collected first, because the deletions below change m_wiersze. Widok limits them
    // to the rows shown at the moment, so the unit and view settings decide whose positions go.
    QList<int> uzytkownika;
    for (const QString &typ : {QStringLiteral("A"), QStringLiteral("P")})
        for (const PozycjaBilansu &p : Widok(typ))
            if (p.STATUS == QLatin1String("U"))
                uzytkownika << p.ID_BILPOZ;
    for (int id : uzytkownika) {
        UsunLubWycofaj(id, false);
        if (PostepKrok)
            PostepKrok();
    }
    db::Database *b = baza();
    if (!b)
        return;
    // Unlike AktualizujBilPoz this does not read the table again, so the deletions made above are
    // kept.
    for (const QString &typ : {QStringLiteral("A"), QStringLiteral("P")})
        synchronizuj(typ);
}

// Adds the funds in force at the period's end as children of the given position, through
// DodajPozycje and so for the unit or units chosen there. Nothing is added when the position
// already has visible children on the P side. True means that funds were found, not that each one
// was added.
bool TdtmBilPozJB::WstawFunduszeCelowe(int id, const QString &typJst)
{
    const bool maDzieci = std::any_of(m_wiersze.cbegin(), m_wiersze.cend(), [&](const PozycjaBilansu &p) {
        return p.PARENT == id && p.TYP == QLatin1String("P") && widoczny(p);
    });
    if (maDzieci) {
        ZDutils::KomunikatX(QStringLiteral("Fundusze celowe mają już wprowadzone pozycje podrzędne, pozycje podrzędne ze słownika "
                                           "funduszy celowych nie zostaną dodane."),
                            ZDutils::KomunikatFlaga::Ostrzezenie | ZDutils::KomunikatFlaga::Ok);
        return false;
    }
    db::Statement q(*baza(), QStringLiteral("SELECT NAZWA FROM S_FUNDCELOW WHERE GMPW LIKE :TYPJST AND DATA_OD <= :DATAKON "
                                            "AND DATA_DO >= :DATAKON ORDER BY LP, NAZWA"));
    // GMPW may hold several letters, and the pattern finds the kind anywhere among them: G matches
    // "GM". An empty kind gives "%%", which puts no limit on the letters.
    q.bind(QStringLiteral("TYPJST"), QStringLiteral("%") + typJst.trimmed() + QStringLiteral("%"));
    q.bind(QStringLiteral("DATAKON"), koniecOkresu());
    const auto fundusze = q.exec().rows();
    if (fundusze.empty()) {
        // Nothing to add for this kind of JST: said, with the kinds the
        // dictionary's funds in force are for.
        ZDutils::KomunikatX(BrakFunduszyCelowych(typJst), ZDutils::KomunikatFlaga::Informacja | ZDutils::KomunikatFlaga::Ok);
        return false;
    }
    for (const auto &w : fundusze)
        DodajPozycje(id, w.value(0).toString());
    return true;
}

// Builds the message in two parts: the kind of this JST, and the kinds that funds in force do
// exist for. The second part is left out when there are none.
QString TdtmBilPozJB::BrakFunduszyCelowych(const QString &typJst)
{
    // The kinds of JST by their letters, as the dictionary marks its funds.
    static const QList<QPair<QChar, QString>> rodzaje{{QLatin1Char('G'), QStringLiteral("gmin")},
                                                      {QLatin1Char('P'), QStringLiteral("powiatów")},
                                                      {QLatin1Char('M'), QStringLiteral("miast na prawach powiatu")},
                                                      {QLatin1Char('W'), QStringLiteral("województw")}};
    const auto nazwa = [](QChar litera) {
        for (const auto &[l, n] : rodzaje)
            if (l == litera.toUpper())
                return n;
        // A letter outside the list is shown as it is.
        return QString(litera);
    };
    QSet<QChar> litery;
    db::Statement q(*baza(), QStringLiteral("SELECT GMPW FROM S_FUNDCELOW WHERE DATA_OD <= :DATAKON AND DATA_DO >= :DATAKON"));
    q.bind(QStringLiteral("DATAKON"), koniecOkresu());
    for (const auto &w : q.exec().rows())
        for (const QChar c : w.value(0).toString().trimmed())
            litery.insert(c.toUpper());
    QStringList dla;
    // Going through rodzaje and not the set gives a fixed order and leaves out unknown letters.
    for (const auto &[l, n] : rodzaje)
        if (litery.contains(l))
            dla << n;
    // Only the first letter of the kind is used for the name.
    const QString jst = typJst.trimmed().isEmpty() ? QStringLiteral("tego rodzaju JST") : nazwa(typJst.trimmed().at(0));
    QString tekst = QStringLiteral("Słownik funduszy celowych nie ma funduszy dla %1 w tym okresie: nie dodano żadnej pozycji.").arg(jst);
    if (!dla.isEmpty()) {
        // Three kinds read "gmin, powiatów i województw"; a single one stands alone.
        const QString lista = dla.size() == 1 ? dla.first() : dla.mid(0, dla.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" i ") + dla.last();
        tekst += QStringLiteral("\r\nFundusze tego słownika są przeznaczone dla %1.").arg(lista);
    }
    return tekst;
}

// Brings this year's positions back to the dictionary and then adds last year's user positions
// under the matching parents, all in memory until Zapisz. False when the user declines or an error
// ends the import; rows changed before the error stay changed.
bool TdtmBilPozJB::ImportujZPoprzedniegoRoku()
{
    m_pominiete = 0;
    if (ZDutils::KomunikatX(QStringLiteral("Przepisać pozycje bilansu z poprzedniego roku?\r\n\r\n(Zostaną wpisane aktualne pozycje "
                                           "słownika na\r\n ten rok i pozycje dopisane przez użytkownika w\r\n poprzednim roku.\r\n\r\n "
                                           "Ewentualne dotychczasowe pozycje bilansu\r\n zostaną przedtem usunięte!)"),
                            ZDutils::KomunikatFlaga::Potwierdzenie | ZDutils::KomunikatFlaga::TakNie
                                | ZDutils::KomunikatFlaga::Domyslny2)
        != ZDutils::KomunikatWynik::Tak)
        return false;
    // Set before UstawJakWSlowniku, which removes only the user positions in view; otherwise those
    // of other units would stay beside the imported ones. The settings are not put back
    // afterwards.
    WszystkieJednostki = true;
    TylkoWspolne = false;
    try {
        db::Database &b = *baza();
        const QString poprzedni = ZDutils::PoprzedniRok(Rok);
        // Ids above kPozycjaUzytkownika mark the positions added by users; the dictionary ones
        // come from this year's dictionary instead.
        db::Statement q(b, QStringLiteral("SELECT %1 FROM JBBILPOZ WHERE TYPSPR=:TYPSPR AND ROK=:ROK AND OKRES='4' AND OKRES2=0 "
                                          "AND ID_JST=:ID_JST AND ID_S_BILPOZ > :BILPOZ_NIE_SLOWNIK ORDER BY KOLEJ, ID_BILPOZ")
                               .arg(kKolumny));
        q.bind(QStringLiteral("TYPSPR"), TypSpr).bind(QStringLiteral("ROK"), poprzedni).bind(QStringLiteral("ID_JST"), IdJst);
        q.bind(QStringLiteral("BILPOZ_NIE_SLOWNIK"), kPozycjaUzytkownika);
        QList<PozycjaBilansu> stare;
        for (const auto &w : q.exec().rows())
            stare << zWiersza(w);
        // The parents of last year, for a parent that is itself the user's.
        QHash<int, int> rodzicSlownikowy;   // last year's ID_BILPOZ -> its ID_S_BILPOZ
        db::Statement r(b, QStringLiteral("SELECT ID_BILPOZ, ID_S_BILPOZ FROM JBBILPOZ WHERE TYPSPR=:TYPSPR AND ROK=:ROK AND "
                                          "OKRES='4' AND OKRES2=0 AND ID_JST=:ID_JST"));
        r.bind(QStringLiteral("TYPSPR"), TypSpr).bind(QStringLiteral("ROK"), poprzedni).bind(QStringLiteral("ID_JST"), IdJst);
        for (const auto &w : r.exec().rows())
            rodzicSlownikowy.insert(w.value(0).toInt(), w.value(1).toInt());

        // The total is an estimate, as the steps also depend on the size of the dictionary.
        if (PostepPoczatek)
            PostepPoczatek(int(m_wiersze.size() + stare.size()));
        UstawJakWSlowniku();
        for (const PozycjaBilansu &s : std::as_const(stare)) {
            // The parent of this year: the dictionary position the old parent was.
            const int idS = rodzicSlownikowy.value(s.PARENT, 0);
            const auto rodzic = std::find_if(m_wiersze.cbegin(), m_wiersze.cend(), [&](const PozycjaBilansu &p) {
                return idS > 0 && idS <= kPozycjaUzytkownika && p.ID_S_BILPOZ == idS && p.ID_JB == 0 && p.TYP == s.TYP;
            });
            if (rodzic == m_wiersze.cend()) {
                // No match: the parent was itself a user position, is gone from this year's list,
                // or was not found last year. The position is left out and counted.
                ++m_pominiete;
            } else {
                // The name, order number, unit, status and end date are taken over from last year;
                // the fields below belong to this year.
                PozycjaBilansu p = s;
                p.ROK = Rok;
                p.OKRES = QStringLiteral("4");
                p.OKRES2 = 0;
                p.TYPSPR = TypSpr;
                p.ID_JST = IdJst;
                p.PARENT = rodzic->ID_BILPOZ;
                p.MOZNADODAC = QStringLiteral("T");
                p.DPOCZ = uOkresy::PoczatekOkresu(k().ROK.isEmpty() ? Rok : k().ROK, k().OKRES.isEmpty() ? Okres : k().OKRES);
                // Cleared so that Zapisz derives it from the new id and not from last year's.
                p.ID_S_BILPOZ = 0;
                dodajWiersz(p);
            }
            if (PostepKrok)
                PostepKrok();
        }
        if (PostepKoniec)
            PostepKoniec();
        if (m_pominiete == 0)
            informuj(QStringLiteral("Import został zakończony."));
        else
            informuj(QStringLiteral("Ilość pozycji dopisanych przez użytkownika w poprzednim roku,\r\npominiętych w trakcie importu "
                                    "(brak właściwej pozycji nadrzędnej): \r\n%1/%2")
                         .arg(m_pominiete)
                         .arg(stare.size()));
        return true;
    } catch (...) {
        // The progress display is closed before the error is told.
        if (PostepKoniec)
            PostepKoniec();
        ZDutils::ObsluzBlad(QStringLiteral("TdtmBilPozJB.ImportujZPoprzedniegoRoku"), QStringLiteral("Import został zakończony z błędem."),
                            true, {}, true);
        return false;
    }
}

// ---- the save -----------------------------------------------------------------------------------------

bool TdtmBilPozJB::Zapisz()
{
    // Deletes, inserts, then updates, in that order, in one transaction. The new rows are inserted
    // before any parent is written, because a parent may itself be new. On success the list is
    // read again, and the temporary ids handed out earlier are no longer valid.
    db::Database *b = baza();
    if (!b)
        return false;
    const bool wlasna = !b->inTransaction();
    try {
        if (wlasna)
            b->startTransaction();
        // Deleted rows and their mapping rows.
        db::Statement usunMap(*b, QStringLiteral("DELETE FROM BILMAP WHERE ID_JST=:ID_JST AND ROK=:ROK AND OKRES='4' AND POLE1=:POLE1"));
        db::Statement usun(*b, QStringLiteral("DELETE FROM JBBILPOZ WHERE ID_BILPOZ=:ID_BILPOZ"));
        for (int id : std::as_const(m_usuniete)) {
            usunMap.bind(QStringLiteral("ID_JST"), IdJst).bind(QStringLiteral("ROK"), Rok).bind(QStringLiteral("POLE1"), id).execute();
            usun.bind(QStringLiteral("ID_BILPOZ"), id).execute();
        }
        // New rows get their ids; parents and user ids follow.
        QHash<int, int> ids;
        // The column list without its first name leaves 20 columns, matched by 20 placeholders;
        // chopped(1) takes off the last comma.
        db::Statement wstaw(*b, QStringLiteral("INSERT INTO JBBILPOZ (%1) VALUES (%2)")
                                    .arg(QString(kKolumny).remove(QStringLiteral("ID_BILPOZ, ")),
                                         QStringLiteral("?,").repeated(20).chopped(1)));
        wstaw.returning({QStringLiteral("ID_BILPOZ")}, QStringLiteral("JBBILPOZ"));
        for (const PozycjaBilansu &p : std::as_const(m_wiersze))
            if (p.ID_BILPOZ < 0) {
                // The parent is written as 0 for now, since its row may come later in the list;
                // the update below sets it.
                wstaw.bindAll(wartosci(p, 0, p.ID_S_BILPOZ)).exec();
                ids.insert(p.ID_BILPOZ, wstaw.generatedKey().value(0).toInt());
            }
        // A negative id becomes the generated one, while 0 and stored ids pass unchanged. A new
        // parent deleted before the save is not in ids, which gives 0 and puts its child at the
        // root.
        auto id = [&](int i) { return i < 0 ? ids.value(i) : i; };
        db::Statement zmien(*b, QStringLiteral("UPDATE JBBILPOZ SET ID_JST=?, ID_JB=?, ROK=?, OKRES=?, OKRES2=?, TYP=?, NAZWA=?, "
                                               "MOZNADODAC=?, WIDOCZNE=?, KOLEJ=?, PARENT=?, TYPSPR=?, DPOCZ=?, DKON=?, STATUS=?, "
                                               "MAP=?, ID_S_BILPOZ=?, MNOZNIK=?, DOPUSZCZAZNAK=?, HINTEDYCJI=? WHERE ID_BILPOZ=?"));
        for (const PozycjaBilansu &p : std::as_const(m_wiersze)) {
            const int wlasne = id(p.ID_BILPOZ);
            // A user position carries its own id raised by kPozycjaUzytkownika, so row 512 gets
            // 512 + kPozycjaUzytkownika, which keeps it apart from the dictionary ids. An id
            // already set is left alone.
            const int idS = p.ID_S_BILPOZ > 0 ? p.ID_S_BILPOZ : wlasne + kPozycjaUzytkownika;
            PozycjaBilansu zapisana = p;
            zapisana.ID_BILPOZ = wlasne;
            zapisana.PARENT = id(p.PARENT);
            zapisana.ID_S_BILPOZ = idS;
            if (p.ID_BILPOZ > 0) {
                const auto it = std::find_if(m_odczytane.cbegin(), m_odczytane.cend(),
                                             [&](const PozycjaBilansu &o) { return o.ID_BILPOZ == p.ID_BILPOZ; });
                // Stored rows that did not change are skipped. New rows always go through the
                // update, which gives them their parent and their ID_S_BILPOZ.
                if (it != m_odczytane.cend() && *it == zapisana)
                    continue;
            }
            // The values follow the order of the SET list, with the key added last for the WHERE.
            QVariantList w = wartosci(zapisana, zapisana.PARENT, idS);
            w << wlasne;
            zmien.bindAll(w).execute();
        }
        if (wlasna)
            b->commit();
    } catch (...) {
        // Inside a caller's transaction nobody is asked or told anything while
        // it holds its locks: the owner of the transaction rolls it back and
        // tells the user.
        if (!wlasna)
            throw;
        // The start of the transaction may itself have failed, in which case there is nothing to
        // roll back.
        if (b->inTransaction())
            b->rollback();
        ZDutils::ObsluzBlad(QStringLiteral("TdtmBilPozJB.Zapisz"), QStringLiteral("Nie zapisano pozycji bilansu."), true, {}, false);
        return false;
    }
    // Brings in the generated ids, clears the list of deletions and makes the saved state the new
    // m_odczytane.
    Wczytaj();
    return true;
}

} // namespace bilanse
