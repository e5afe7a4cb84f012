/*
 * Works out which rows of a balance report are sums, how deep they lie, how they are marked, and
 * what their amounts come to. TdtmBilanse caches the dictionary and the set of positions in force,
 * which depends on type and period end; its sum list feeds the locked rows and those feed the grey
 * ones. A group's report is filled from its members' current versions by SumujDlaGrupy. The free
 * functions at the end sum one report from its own rows, deepest level first, so that each parent
 * adds up finished subtotals.
 */
#include "reports/statements/balance-positions/BilanseDM.h"

#include "core/ZDutils/ObslugaBledow.h"
#include "core/uOkresy.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/Statement.h"
#include "reports/framework/drzewo/SumyDrzewa.h"
#include "reports/statements/ZastepowaneSumy.h"

#include <QRegularExpression>
#include <algorithm>
#include <cfenv>
#include <cmath>

namespace bilanse {

namespace {

const QString kPrev = QStringLiteral("PREV");
const QString kCurr = QStringLiteral("CURR");
const QString kPoz = QStringLiteral("ID_S_SPRPO");
const QString kIdd = QStringLiteral("IDD");

// A missing field and an empty one both read as zero, so the summing code needs no separate case
// for them.
db::Currency kwotaPola(const db::DataSet &d, const QString &pole)
{
    const db::Field *f = d.findField(pole);
    return f && !f->isNull() ? f->asCurrency() : db::Currency();
}

// Returns 0 for a missing or empty field, the same value that marks "no parent" in the dictionary.
int liczbaPola(const db::DataSet &d, const QString &pole)
{
    const db::Field *f = d.findField(pole);
    return f && !f->isNull() ? f->asInteger() : 0;
}

// The data set's current row found again by IDD after a walk.
class PozycjaWiersza {
public:
    // Remembers the key rather than the record number. Without an IDD field, or in an empty set,
    // the key stays invalid and the destructor leaves the cursor where the walk ended.
    explicit PozycjaWiersza(db::DataSet &d) : m_d(d)
    {
        if (d.findField(kIdd) && !d.isEmpty())
            m_idd = d.fieldByName(kIdd).value();
    }
    ~PozycjaWiersza()
    {
        try {
            if (m_idd.isValid() && m_d.active())
                m_d.locate(kIdd, m_idd);
        } catch (...) {
            // Only the position (or view) shown is lost; the rows are unchanged, and a destructor must not raise.
        }
    }

private:
    db::DataSet &m_d;
    QVariant m_idd;
};

} // namespace

// A missing, unreadable or zero multiplier counts as 1, so such a position enters its parent's sum
// unchanged; -1 subtracts it.
double MnoznikSumy(const QVariant &mnoznik)
{
    if (mnoznik.isNull() || !mnoznik.isValid())
        return 1.0;
    bool ok = false;
    const double m = mnoznik.toDouble(&ok);
    return !ok || m == 0.0 ? 1.0 : m;
}

bool MnoznikBezwzgledny(double mnoznik)
{
    // These two values are markers, not factors: UdzialWSumie takes the absolute amount for 999
    // and its negative for -999.
    return mnoznik == 999.0 || mnoznik == -999.0;
}

db::Currency ZnakKwoty(db::Currency kwota)
{
    // Gives 1 or -1 as a currency, whose scale is 10000 per unit; zero counts as positive.
    return db::Currency::fromScaled(kwota.scaled() >= 0 ? 10000 : -10000);
}

db::Currency UdzialWSumie(db::Currency kwota, const QVariant &mnoznik)
{
    const double m = MnoznikSumy(mnoznik);
    if (MnoznikBezwzgledny(m)) {
        // An amount of -50.00 gives 50.00 with the multiplier 999 and -50.00 with -999, whatever
        // sign it had.
        const qint64 abs = kwota.scaled() < 0 ? -kwota.scaled() : kwota.scaled();
        return db::Currency::fromScaled(m < 0 ? -abs : abs);
    }
    // Ties to even, whatever rounding mode the caller left.
    const int tryb = std::fegetround();
    std::fesetround(FE_TONEAREST);
    // Works on the scaled integer: 1.2345 is 12345, and with the multiplier 0.5 the product 6172.5
    // goes to the even 6172, which is 0.6172.
    const qint64 wynik = qint64(std::nearbyint(double(kwota.scaled()) * m));
    // The rounding mode outlives this call, so the caller's mode is put back.
    std::fesetround(tryb);
    return db::Currency::fromScaled(wynik);
}

QHash<int, PozycjaSlownika> WczytajSlownikPozycji(db::Database &baza)
{
    QHash<int, PozycjaSlownika> wynik;
    // All periods are read, without a date condition; OtworzPozycjeWOkresie applies the validity
    // dates afterwards.
    db::Statement q(baza, QStringLiteral("SELECT ID_S_SPRPO, PARENT, TYPSPR, POGRUB, MNOZNIKSUM, DPOCZ, DKON FROM S_SPRPOZ"));
    q.exec();
    while (q.next()) {
        PozycjaSlownika p;
        p.id = q.value(0).toInt();
        p.parent = q.value(1).isNull() ? 0 : q.value(1).toInt();
        p.typ = q.value(2).toString().trimmed();
        p.pogrub = q.value(3).toString().trimmed() == QLatin1String("T");
        // Kept as read, so that an empty multiplier can still be told from a number when
        // MnoznikSumy interprets it.
        p.mnoznik = q.value(4);
        p.dpocz = q.value(5).toDate();
        p.dkon = q.value(6).toDate();
        wynik.insert(p.id, p);
    }
    return wynik;
}

// Counts the ancestors up to the root: 0 for a position without a parent, 2 for one whose parent 5
// lies under the root position 2.
int Poziom(const QHash<int, PozycjaSlownika> &slownik, int parent)
{
    int poziom = 0;
    QSet<int> odwiedzone;
    // The visited set ends the walk when the dictionary's parents form a circle.
    while (parent != 0 && !odwiedzone.contains(parent)) {
        odwiedzone.insert(parent);
        ++poziom;
        const auto it = slownik.constFind(parent);
        // A parent absent from the dictionary is still counted as one level, but nothing above it
        // can be known.
        if (it == slownik.constEnd())
            break;
        parent = it->parent;
    }
    return poziom;
}

// ---- the engine ------------------------------------------------------------------------------------------

TdtmBilanse::TdtmBilanse(QObject *owner, const QString &tabela, const QString &typ, const KontekstSesji *kontekst)
    : QObject(owner), m_kontekst(kontekst)
{
    // Both setters may refuse their argument, in which case the member keeps its initial value.
    SetTabela(tabela);
    SetTypSpr(typ);
}

TdtmBilanse::~TdtmBilanse() = default;

db::Database *TdtmBilanse::baza() const
{
    // The given context is held by pointer, so it must outlive the engine.
    if (m_kontekst)
        return m_kontekst->DB_JB;
    // Without a given context the program's session is fetched at every call, so the engine
    // doesn't hold on to the database of an earlier fetch.
    const_cast<TdtmBilanse *>(this)->m_wlasny = KontekstSesjiProgramu();
    return m_wlasny.DB_JB;
}

void TdtmBilanse::SetTypSpr(const QString &typ)
{
    if (typ == m_typ)
        return;
    // A code longer than four characters is reported and the former type stays in force.
    if (typ.size() > 4) {
        try {
            // Thrown and caught on the spot, so that ObsluzBlad runs while an exception is being
            // handled.
            throw Exception(QStringLiteral("(Długość kodu typu sprawozdania większa niż dopuszczalna.)"));
        } catch (...) {
            ZDutils::ObsluzBlad(QStringLiteral("TdtmBilanse.SetTypSpr"), QStringLiteral("Błąd w trakcie wyboru typu sprawozdania."),
                                true, {}, true);
        }
        return;
    }
    m_typ = typ;
    // The positions in force were chosen for the former type and have to be selected again.
    m_wMocyOtwarte = false;
}

void TdtmBilanse::SetTabela(const QString &tabela)
{
    // Only a plain table name: it is written into the statements.
    const QString t = tabela.trimmed().toUpper();
    static const QRegularExpression nazwa(QStringLiteral("^[A-Z_][A-Z0-9_]*$"));
    // A refused name, for example one with a space inside, leaves the former table in place. An
    // empty name is accepted; otworzSumyGrupy then reads nothing and returns false.
    if (t == m_tabela || (!t.isEmpty() && !nazwa.match(t).hasMatch()))
        return;
    m_tabela = t;
}

bool TdtmBilanse::UstawOkres(const QString &rok, const QString &okres)
{
    try {
        // Only the first two characters of the year and the first of the period are kept, so any
        // comparison with m_rok and m_okres must cut its values in the same way.
        const QString r = rok.left(2), o = okres.left(1);
        if (r != m_rok || o != m_okres) {
            // The selection is dropped before the end date is computed, so it isn't reused even if
            // that computation throws.
            m_wMocyOtwarte = false;
            m_rok = r;
            m_okres = o;
            m_koniec = uOkresy::KoniecOkresu(m_rok, m_okres);
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool TdtmBilanse::OtworzPozycje()
{
    // The dictionary is read once and then reused. After a failure the flag stays unset, so the
    // next call tries again.
    if (m_slownikOtwarty)
        return true;
    try {
        db::Database *b = baza();
        if (!b)
            return false;
        m_slownik = WczytajSlownikPozycji(*b);
        m_slownikOtwarty = true;
        return true;
    } catch (...) {
        ZDutils::ObsluzBladKontekst(QStringLiteral("TdtmBilanse.OtworzPozycje"));
        return false;
    }
}

bool TdtmBilanse::OtworzPozycjeWOkresie(db::DataSet *raport)
{
    // The period set earlier applies unless the report's current row carries its own ROK or
    // KWARTAL, which then take precedence.
    QString rok = m_rok, okres = m_okres;
    if (raport && raport->active() && !raport->isEmpty()) {
        if (const db::Field *f = raport->findField(QStringLiteral("ROK")))
            rok = f->asString();
        if (const db::Field *f = raport->findField(QStringLiteral("KWARTAL")))
            okres = f->asString();
    }
    if (rok.left(2) != m_rok || okres.left(1) != m_okres)
        UstawOkres(rok, okres);
    // Compares what the cached selection was made for with what is wanted now, and reloads only on
    // a difference.
    if (m_wMocyOtwarte && (m_typWMocy != m_typ || m_koniecWMocy != m_koniec))
        m_wMocyOtwarte = false;
    if (!m_wMocyOtwarte) {
        if (!OtworzPozycje())
            return false;
        m_wMocy.clear();
        m_rodziceWMocy.clear();
        // "FJ" takes the positions of "FJ", "FJZ", "FJS" and "FJW".
        const bool dwaZnaki = m_typ == QLatin1String("FJ");
        for (const PozycjaSlownika &p : std::as_const(m_slownik)) {
            const bool typ = dwaZnaki ? p.typ.left(2) == m_typ : p.typ == m_typ;
            // A position without both validity dates is not in force, and without a valid period
            // end none is.
            if (!typ || !p.dpocz.isValid() || !p.dkon.isValid() || !m_koniec.isValid())
                continue;
            // The last day of the period decides: a position valid from 1 July counts for a period
            // ending on 31 December. Both limits are inclusive.
            if (p.dpocz <= m_koniec && p.dkon >= m_koniec) {
                m_wMocy.insert(p.id);
                // Gathered from children in force, so a position whose children have all expired
                // is not treated as a sum.
                if (p.parent != 0)
                    m_rodziceWMocy.insert(p.parent);
            }
        }
        m_typWMocy = m_typ;
        m_koniecWMocy = m_koniec;
        m_wMocyOtwarte = true;
    }
    return true;
}

void TdtmBilanse::WyczyscListyFormatowania()
{
    m_boldy.clear();
    m_blokowane.clear();
    m_szare.clear();
}

QList<TdtmBilanse::Suma> TdtmBilanse::Sumy() const
{
    QList<Suma> s = m_sumy;
    // Deepest first, so that subtotals come before the sums that contain them; levels 1, 3, 2 come
    // out as 3, 2, 1. The stable sort keeps the report's order within a level.
    std::stable_sort(s.begin(), s.end(), [](const Suma &a, const Suma &b) { return a.poziom > b.poziom; });
    return s;
}

bool TdtmBilanse::JestSuma(int pozycja) const
{
    return std::any_of(m_sumy.cbegin(), m_sumy.cend(), [pozycja](const Suma &s) { return s.pozycja == pozycja; });
}

// Records the current row as a sum if some position in force names it as parent; m_rodziceWMocy
// must therefore be filled before the walk starts.
void TdtmBilanse::DodajSume(db::DataSet &raport, int parent)
{
    const int pozycja = liczbaPola(raport, kPoz);
    if (!m_rodziceWMocy.contains(pozycja))
        return;
    // The level counted within the positions in force.
    int poziom = 0;
    QSet<int> odwiedzone;
    int p = parent;
    while (p != 0 && !odwiedzone.contains(p)) {
        odwiedzone.insert(p);
        ++poziom;
        const auto it = m_slownik.constFind(p);
        // The first ancestor that is unknown or not in force is still counted, but the climb ends
        // there.
        if (it == m_slownik.constEnd() || !m_wMocy.contains(p))
            break;
        p = it->parent;
    }
    m_sumy.append({liczbaPola(raport, kIdd), pozycja, poziom});
}

// Builds the sum list by walking the report. With `wyczysc` false the rows found are appended to
// the earlier ones, so several reports can share one list.
bool TdtmBilanse::WyznaczSumy(db::DataSet *raport, bool wyczysc)
{
    if (!raport || !raport->active())
        return false;
    try {
        if (wyczysc)
            m_sumy.clear();
        PozycjaWiersza pozycja(*raport);
        if (!OtworzPozycje() || !OtworzPozycjeWOkresie(raport))
            return false;
        raport->disableControls();
        // Turns the controls back on at every exit, also when the walk throws.
        struct Wlacz {
            db::DataSet &d;
            ~Wlacz() { d.enableControls(); }
        } wlacz{*raport};
        for (raport->first(); !raport->eof(); raport->next()) {
            const auto it = m_slownik.constFind(liczbaPola(*raport, kPoz));
            // A row whose position is not in the dictionary is passed with parent 0, hence at
            // level 0.
            DodajSume(*raport, it == m_slownik.constEnd() ? 0 : it->parent);
        }
        return true;
    } catch (...) {
        return false;
    }
}

void TdtmBilanse::DodajPogrubiona(db::DataSet &raport, const PozycjaSlownika &p)
{
    if (p.pogrub)
        m_boldy.insert(liczbaPola(raport, kPoz));
}

void TdtmBilanse::DodajBlokowana(db::DataSet &raport, const PozycjaSlownika &)
{
    const int pozycja = liczbaPola(raport, kPoz);
    // Relies on m_sumy, so the sums must be determined before the formatting; otherwise no row
    // would be locked.
    if (JestSuma(pozycja))
        m_blokowane.insert(pozycja);
}

void TdtmBilanse::DodajSzara(db::DataSet &raport, const PozycjaSlownika &)
{
    const int pozycja = liczbaPola(raport, kPoz);
    // Grey follows from locked, so this must run after DodajBlokowana for the same row.
    if (m_blokowane.contains(pozycja))
        m_szare.insert(pozycja);
}

bool TdtmBilanse::WyznaczFormatowanie(db::DataSet *raport, bool wyczysc)
{
    if (!raport || !raport->active())
        return false;
    try {
        if (wyczysc)
            WyczyscListyFormatowania();
        PozycjaWiersza pozycja(*raport);
        if (!OtworzPozycje())
            return false;
        for (raport->first(); !raport->eof(); raport->next()) {
            const auto it = m_slownik.constFind(liczbaPola(*raport, kPoz));
            // Rows unknown to the dictionary get no marking at all and stay open to editing.
            if (it == m_slownik.constEnd())
                continue;
            // The order of the last two calls is fixed, because DodajSzara reads the set that
            // DodajBlokowana fills.
            DodajPogrubiona(*raport, *it);
            DodajBlokowana(*raport, *it);
            DodajSzara(*raport, *it);
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool TdtmBilanse::PrzygotujListy(db::DataSet *raport, bool wyczysc)
{
    // The sums come first because locking looks them up; if they fail, the formatting is not
    // attempted.
    return WyznaczSumy(raport, wyczysc) && WyznaczFormatowanie(raport, wyczysc);
}

bool TdtmBilanse::BiezacaBlokowana(const db::DataSet &raport) const
{
    return !raport.isEmpty() && JestBlokowana(liczbaPola(raport, kPoz));
}

void TdtmBilanse::NastepnaOdblokowana(db::DataSet &raport) const
{
    // Ends on the last row even if that one is locked, so the caller has to check where it
    // stopped.
    while (raport.recNo() < raport.recordCount()) {
        raport.next();
        if (!BiezacaBlokowana(raport))
            return;
    }
}

void TdtmBilanse::PoprzedniaOdblokowana(db::DataSet &raport) const
{
    // The mirror of NastepnaOdblokowana: it may end on a locked first row.
    while (raport.recNo() > 1) {
        raport.prior();
        if (!BiezacaBlokowana(raport))
            return;
    }
}

void TdtmBilanse::PrzesunKursor(db::DataSet &raport, bool doPrzodu) const
{
    raport.disableControls();
    if (doPrzodu) {
        NastepnaOdblokowana(raport);
        // With no open row ahead, the search turns round. In three rows of which 2 and 3 are
        // locked, going forward from 2 reaches 3 and then returns to 1. When every row is locked,
        // the cursor ends on the first.
        if (BiezacaBlokowana(raport))
            PoprzedniaOdblokowana(raport);
    } else {
        PoprzedniaOdblokowana(raport);
        if (BiezacaBlokowana(raport))
            NastepnaOdblokowana(raport);
    }
    raport.enableControls();
}

void TdtmBilanse::ZejdzZBlokowanej(db::DataSet &raport, bool doPrzodu) const
{
    // An open row is left alone, so the cursor moves only when it stands on a locked one.
    if (BiezacaBlokowana(raport))
        PrzesunKursor(raport, doPrzodu);
}

bool TdtmBilanse::otworzSumyGrupy(int idJst, int idGrupy)
{
    // Emptied before anything can fail, so the sums of an earlier group cannot be taken for this
    // one's.
    m_grupPrev.clear();
    m_grupCurr.clear();
    m_absPrev.clear();
    m_absCurr.clear();
    db::Database *b = baza();
    if (!b || m_tabela.isEmpty())
        return false;
    // The members' current versions only (JBSPRAWAKT), never the group's own
    // report. A position whose multiplier is missing is a plain-sum position.
    const QString sql = QStringLiteral(
        "SELECT B.ID_S_SPRPO, S.MNOZNIKSUM, B.PREV, B.CURR FROM %1 B "
        "LEFT JOIN S_SPRPOZ S ON (B.ID_S_SPRPO = S.ID_S_SPRPO) "
        "INNER JOIN JBSPRAWAKT M ON (B.IDSPRAW = M.IDSPRAW) "
        "WHERE B.ROK = :ROK AND B.KWARTAL = :KWARTAL AND B.ID_JST = :ID_JST AND B.ID_JB <> :ID_GRUPY "
        "AND B.ID_JB IN (SELECT G.ID_JB FROM JBGRUPS G WHERE G.ROK = :ROK AND G.OKRES = :KWARTAL "
        "AND G.ID_JST = :ID_JST AND G.ID_GRUPY = :ID_GRUPY)")
                              .arg(m_tabela);
    // The members' amounts are read in one go; a failure leaves no sums at
    // all, so that no group total is written from part of its members.
    try {
        db::Statement q(*b, sql);
        // Period and ids are bound once by name although the statement uses each of them more than
        // once. The period comes from UstawOkres, which must have been called before.
        q.bind(QStringLiteral("ROK"), m_rok).bind(QStringLiteral("KWARTAL"), m_okres);
        q.bind(QStringLiteral("ID_JST"), idJst).bind(QStringLiteral("ID_GRUPY"), idGrupy);
        q.exec();
        auto kwota = [](const QVariant &v) { return v.isNull() ? db::Currency() : db::Currency::fromDouble(v.toDouble()); };
        auto abs = [](db::Currency c) { return db::Currency::fromScaled(c.scaled() < 0 ? -c.scaled() : c.scaled()); };
        while (q.next()) {
            const int id = q.value(0).toInt();
            const QVariant m = q.value(1);
            const db::Currency prev = kwota(q.value(2)), curr = kwota(q.value(3));
            // Absolute positions add up without signs: members with -100.00 and 40.00 give 140.00,
            // while any other position gives -60.00. An ordinary multiplier is not applied here,
            // since these are amounts of the same position.
            if (!m.isNull() && MnoznikBezwzgledny(m.toDouble())) {
                m_absPrev[id] += abs(prev);
                m_absCurr[id] += abs(curr);
            } else {
                m_grupPrev[id] += prev;
                m_grupCurr[id] += curr;
            }
        }
    } catch (...) {
        ZDutils::ObsluzBladLog(QString(),
                               QStringLiteral("Błąd w trakcie obliczania sum pochodzących z\r\njednostek budżetowych wchodzących "
                                              "w skład grupy."),
                               QStringLiteral("BilanseDM.TdtmBilanse.SumaAbsPrev"), false);
        m_grupPrev.clear();
        m_grupCurr.clear();
        m_absPrev.clear();
        m_absCurr.clear();
        return false;
    }
    return true;
}

// Overwrites PREV and CURR of every row known to the dictionary with the members' totals. The
// members are read completely before the first row is changed, so a failed query leaves the report
// as it was.
bool TdtmBilanse::SumujDlaGrupy(db::DataSet &raport)
{
    try {
        // Done before the handlers are held back, so a pending edit is posted with its usual
        // checks.
        if (raport.isEditing())
            raport.post();
    } catch (...) {
        ZDutils::ObsluzBladKontekst(QStringLiteral("BilanseDM.TdtmBilanse.SumujDlaGrupy"));
        return false;
    }
    PozycjaWiersza pozycja(raport);
    try {
        drzewo::WstrzymaneZdarzenia wstrzymane(raport, {kPrev, kCurr});
        if (raport.isEmpty())
            return true;
        if (!OtworzPozycje())
            return false;
        // Year, period, unit and group are taken from the current row and applied to the whole
        // report, so all its rows must belong to one report.
        UstawOkres(raport.fieldByName(QStringLiteral("ROK")).asString(), raport.fieldByName(QStringLiteral("KWARTAL")).asString());
        const int idJst = liczbaPola(raport, QStringLiteral("ID_JST"));
        const int idGrupy = liczbaPola(raport, QStringLiteral("ID_JB"));
        if (!otworzSumyGrupy(idJst, idGrupy))
            return false;
        for (raport.first(); !raport.eof(); raport.next()) {
            const auto it = m_slownik.constFind(liczbaPola(raport, kPoz));
            if (it == m_slownik.constEnd())
                continue;
            const double m = MnoznikSumy(it->mnoznik);
            const bool abs = MnoznikBezwzgledny(m);
            // A position that no member reports has no entry in the plain sums and is written as
            // zero, replacing what the row held.
            const db::Currency prev = abs ? SumaAbsPrev(it->id) : m_grupPrev.value(it->id);
            const db::Currency curr = abs ? SumaAbsCurr(it->id) : m_grupCurr.value(it->id);
            raport.edit();
            raport.fieldByName(kPrev).setValue(QVariant::fromValue(prev));
            raport.fieldByName(kCurr).setValue(QVariant::fromValue(curr));
            raport.post();
        }
        return true;
    } catch (...) {
        ZDutils::ObsluzBlad(QStringLiteral("BilanseDM.TdtmBilanse.SumujDlaGrupy"),
                            QStringLiteral("Błąd w trakcie uzupełniania sprawozdania sumami wartości\rpochodzącymi z jednostek "
                                           "budżetowych wchodzących w skład grupy"),
                            true, {}, true);
        // Only the row being edited is undone; rows posted earlier in the loop keep their new
        // totals.
        if (raport.isEditing())
            raport.cancel();
        return false;
    }
}

bool SumujDlaGrupy(db::DataSet &raport, const QString &typ, const QString &tabela, const KontekstSesji *kontekst)
{
    // The engine lives for this one call, so the dictionary is read afresh each time.
    TdtmBilanse silnik(nullptr, tabela, typ, kontekst);
    return silnik.SumujDlaGrupy(raport);
}

// ---- the sums of one report ------------------------------------------------------------------------------

QList<PoziomSumy> WyznaczPoziomy(db::DataSet &raport, const QHash<int, PozycjaSlownika> &slownik)
{
    // Parents come from the whole dictionary, whatever the validity dates, unlike in TdtmBilanse,
    // which looks only at positions in force.
    QSet<int> rodzice;
    for (const PozycjaSlownika &p : slownik)
        if (p.parent != 0)
            rodzice.insert(p.parent);
    QList<PoziomSumy> wynik;
    PozycjaWiersza pozycja(raport);
    for (raport.first(); !raport.eof(); raport.next()) {
        const int id = liczbaPola(raport, kPoz);
        if (!rodzice.contains(id))
            continue;
        const auto it = slownik.constFind(id);
        // A position with several rows is listed once per row.
        wynik.append({id, Poziom(slownik, it == slownik.constEnd() ? 0 : it->parent)});
    }
    // Deepest first: a parent summed before its own subtotals would add up their old amounts.
    std::stable_sort(wynik.begin(), wynik.end(), [](const PoziomSumy &a, const PoziomSumy &b) { return a.poziom > b.poziom; });
    return wynik;
}

namespace {

// One row of a report as the automatic sums see it.
struct KwotyWiersza {
    int recNo = 0;
    int pozycja = 0;
    db::Currency prev, curr;
    QString nazwa;
};

QVector<KwotyWiersza> kwotyWierszy(db::DataSet &raport)
{
    QVector<KwotyWiersza> w;
    // Leaves the cursor at the end of the report, so callers that care about the current row must
    // restore it.
    for (raport.first(); !raport.eof(); raport.next()) {
        const db::Field *nazwa = raport.findField(QStringLiteral("NAZWA"));
        w.append({raport.recNo(), liczbaPola(raport, kPoz), kwotaPola(raport, kPrev), kwotaPola(raport, kCurr),
                  nazwa ? nazwa->asString() : QString()});
    }
    return w;
}

// The sums of the children of `parent` among the rows (each amount taken with
// its multiplier) put into the parent's first row; its index, -1 without one.
int sumujDzieci(QVector<KwotyWiersza> &w, int parent, const QHash<int, PozycjaSlownika> &slownik)
{
    db::Currency prev, curr;
    int wiersz = -1;
    for (int i = 0; i < w.size(); ++i) {
        const int id = w.at(i).pozycja;
        if (id == parent && wiersz < 0)
            wiersz = i;
        const auto it = slownik.constFind(id);
        // The last test keeps a position that is its own parent out of its own sum.
        if (it == slownik.constEnd() || it->parent != parent || id == parent)
            continue;
        // Children of 100.00 with the multiplier 1 and 30.00 with -1 give the parent 70.00.
        prev += UdzialWSumie(w.at(i).prev, it->mnoznik);
        curr += UdzialWSumie(w.at(i).curr, it->mnoznik);
    }
    // The parent's amounts are replaced, not increased; when none of its children has a row, they
    // become zero.
    if (wiersz >= 0) {
        w[wiersz].prev = prev;
        w[wiersz].curr = curr;
    }
    return wiersz;
}

} // namespace

bool WstawSumeAuto(db::DataSet &raport, int parent, const QHash<int, PozycjaSlownika> &slownik)
{
    try {
        // The rows are read anew at each call, so the subtotals written by earlier calls for
        // deeper levels are included.
        QVector<KwotyWiersza> w = kwotyWierszy(raport);
        const int wiersz = sumujDzieci(w, parent, slownik);
        // A parent without a row is not an error, as there is nowhere to write its sum.
        if (wiersz < 0)
            return true;
        // The record number stays valid because no row is added or removed after the reading.
        raport.setRecNo(w.at(wiersz).recNo);
        raport.edit();
        raport.fieldByName(kPrev).setValue(QVariant::fromValue(w.at(wiersz).prev));
        raport.fieldByName(kCurr).setValue(QVariant::fromValue(w.at(wiersz).curr));
        raport.post();
        return true;
    } catch (...) {
        if (raport.isEditing())
            raport.cancel();
        ZDutils::ObsluzBlad(QStringLiteral("ZDutils.WstawSumeAuto(tds,iParent,self)"),
                            QStringLiteral("Błąd w trakcie obliczania sum automatycznych."), false, {}, true);
        return false;
    }
}

// A trial run of the automatic sums: it computes on a copy in memory and returns one description
// for each sum row that would lose an amount, leaving the report's rows unchanged.
QStringList ZastepowaneSumyAutomatyczne(db::DataSet &raport, db::Database &baza, const QString &etykietaPrev,
                                        const QString &etykietaCurr)
{
    if (!raport.active() || raport.isEmpty())
        return {};
    const QHash<int, PozycjaSlownika> slownik = WczytajSlownikPozycji(baza);
    PozycjaWiersza pozycja(raport);
    const QVector<KwotyWiersza> byly = kwotyWierszy(raport);
    QVector<KwotyWiersza> beda = byly;
    QList<int> sumowane;
    // Each pass works on the results of the deeper ones in `beda`, as the real summing does, so
    // the amounts announced for upper levels already contain the new subtotals.
    for (const PoziomSumy &p : WyznaczPoziomy(raport, slownik))
        if (const int wiersz = sumujDzieci(beda, p.pozycja, slownik); wiersz >= 0 && !sumowane.contains(wiersz))
            sumowane.append(wiersz);
    // Summing went by level; the user is shown the positions in the report's order.
    std::sort(sumowane.begin(), sumowane.end());
    QStringList wynik;
    for (int i : std::as_const(sumowane)) {
        const QString opis = sumy::OpisZastapienia(
            byly.at(i).nazwa, {{etykietaPrev, byly.at(i).prev.scaled(), beda.at(i).prev.scaled()},
                               {etykietaCurr, byly.at(i).curr.scaled(), beda.at(i).curr.scaled()}});
        if (!opis.isEmpty())
            wynik << opis;
    }
    return wynik;
}

// Sums the report in place, one parent at a time. A pending edit is posted and the dictionary
// loaded before any sum is written, so a failure in either leaves the sums untouched.
bool LiczSumyAutomatyczne(db::DataSet &raport, db::Database &baza, QList<PoziomSumy> *poziomy)
{
    if (!raport.active())
        return false;
    try {
        if (raport.isEditing())
            raport.post();
    } catch (...) {
        ZDutils::ObsluzBladKontekst(QStringLiteral("BilanseDM.LiczSumyAutomatyczne"));
        return false;
    }
    QHash<int, PozycjaSlownika> slownik;
    try {
        slownik = WczytajSlownikPozycji(baza);
    } catch (...) {
        ZDutils::ObsluzBladKontekst(QStringLiteral("BilanseDM.LiczSumyAutomatyczne"));
        return false;
    }
    PozycjaWiersza pozycja(raport);
    drzewo::WstrzymaneZdarzenia wstrzymane(raport, {kPrev, kCurr});
    const QList<PoziomSumy> lista = WyznaczPoziomy(raport, slownik);
    // Handed over before the summing, so the caller has the levels even if a later step fails.
    if (poziomy)
        *poziomy = lista;
    bool wynik = false;
    for (const PoziomSumy &p : lista) {
        wynik = WstawSumeAuto(raport, p.pozycja, slownik);
        // Stops at the first failure, as the levels above would be built on an unfinished
        // subtotal; sums already written stay.
        if (!wynik)
            break;
    }
    return wynik;
}

} // namespace bilanse
