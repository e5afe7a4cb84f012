/*
 * Loads reports from the import buffer (the BUF_ tables of one BUF_ID) into the database's own
 * tables. For each report it settles the subtype and the version to write, asks the user where
 * that choice is open, and hands the copying to KopiaSprawozdania. Reports are written in groups:
 * one transaction holds several of them, each behind its own savepoint, and a report counts as
 * loaded once its group is committed. A question that comes up inside such a transaction is thrown
 * as an exception, asked after the commit, and the choice is then made again with the answer
 * remembered. A bulk load copies the plan rows first, shares its lookups through m_pamiec, gathers
 * answers ahead of the writing and copies the units' data last.
 */
#include "import/wczytanie/WczytanieDoBazy.h"

#include "import/bufor/BuforImportu.h"
#include "import/bufor/TypOdebrany.h"
#include "core/Users.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "import/wczytanie/PozycjeBilansuWczytanie.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Introspection.h"
#include "platform/db/Statement.h"
#include "reports/framework/NaglowkiSprawozdan.h"
#include "reports/framework/PlanPozaZbiorowka.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "reports/framework/TransakcjaSprawozdan.h"

#include <cmath>
#include <utility>

namespace import {

namespace {

// A stamp with this text marks a working version, so two reports that both carry it are not taken
// for the same report.
const QString kStatusRoboczy = QStringLiteral("wersja robocza");
const QChar kCudz = QLatin1Char('"');

// Null and blank buffer values both come out as an empty text, so callers can test with isEmpty()
// alone.
QString tekstBufora(const QVariant &v) { return v.isNull() ? QString() : v.toString().trimmed(); }

// The buffered report's type as its user knows it ("Rb-27S" for "D").
QString nazwaTypu(const QVariantMap &B)
{
    // A code that is not described, or is described without a symbol, is returned as it stands, so
    // messages still name the type.
    const QString kod = tekstBufora(B.value(QStringLiteral("TYPSPR")));
    const OpisTypuSprawozdania *o = kod.isEmpty() ? nullptr : TypySprawozdan::Opis(kod);
    return o && !o->symbol.isEmpty() ? o->symbol : kod;
}
// Zero is not empty here: its text is "0". A text of spaces is.
bool pustaWartoscBufora(const QVariant &v) { return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty(); }

// Accepts a date, a timestamp or a text, because the value's type depends on where it was read. Of
// a text the first ten characters count, so "2024-03-31 12:00:00" gives 31 March 2024. Anything
// else gives an invalid date, which callers have to test for.
QDate data(const QVariant &v)
{
    if (pustaWartoscBufora(v))
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString t = v.toString().trimmed();
    QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    return d;
}

// An unreadable date gives an empty text, so the question in UstalWersjeDocelowa simply shows
// nothing in its place.
QString tekstDaty(const QVariant &v)
{
    const QDate d = data(v);
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

// The report key of a buffered header with the subtype settled.
QVariantList klucz(const QVariantMap &B, int podtyp)
{
    // The order of these eight values is fixed: kWarunekKlucza and both INSERT texts bind them by
    // position, and PodtypZnacznika picks them out by index (PODTYP is 6, CZAST is 7).
    return {tekstBufora(B.value(QStringLiteral("ROK"))),      tekstBufora(B.value(QStringLiteral("OKRES"))),
            B.value(QStringLiteral("OKRES2")).toInt(),  B.value(QStringLiteral("ID_JST")).toInt(),
            B.value(QStringLiteral("ID_JB")).toInt(),   tekstBufora(B.value(QStringLiteral("TYPSPR"))),
            podtyp,                                      B.value(QStringLiteral("CZAST")).toInt()};
}
// The question marks follow the order of klucz(), so its result can be bound as it is.
const QString kWarunekKlucza = QStringLiteral(
    " WHERE ROK=? AND OKRES=? AND OKRES2=? AND ID_JST=? AND ID_JB=? AND TYPSPR=? AND PODTYP=? AND CZAST=?");
// A new current-version row (version 0) and a new header, by the report's key.
const QString kWstawRejestr = QStringLiteral("INSERT INTO JBSPRAWAKT (ROK,OKRES,OKRES2,ID_JST,ID_JB,TYPSPR,PODTYP,CZAST,WERSJA,"
                                             "DAT_SKW,PRZEKAZ,OBOW,PRZEKPUSTE) VALUES (?,?,?,?,?,?,?,?,0,?,?,?,?)");
// The values to bind are the key followed by WERSJA, DATAROZP and DAT_SKW. NODATA starts as 'T',
// the same value that a reopened header is given in PorownajZWersjaBazy.
const QString kWstawNaglowek = QStringLiteral("INSERT INTO JBSPRAWOZD (ROK,OKRES,OKRES2,ID_JST,ID_JB,TYPSPR,PODTYP,CZAST,WERSJA,"
                                              "DATAROZP,DAT_SKW,NODATA) VALUES (?,?,?,?,?,?,?,?,?,?,?,'T')");

// Compared values: amounts to the cent, empty texts as none.
bool rowne(const QVariant &a, const QVariant &b)
{
    // An empty value equals another empty one and nothing else, so an empty amount differs from 0.
    if (pustaWartoscBufora(a) || pustaWartoscBufora(b))
        return pustaWartoscBufora(a) && pustaWartoscBufora(b);
    // One numeric side is enough to compare as numbers, since the buffer may hold as text what the
    // database holds as a number: "12.50" and 12.5 both become 1250. If the text does not convert,
    // the comparison falls through to dates and then to texts.
    const auto liczba = [](const QVariant &v) {
        const int t = v.typeId();
        return t == QMetaType::Double || t == QMetaType::Float || t == QMetaType::Int || t == QMetaType::LongLong
            || t == QMetaType::UInt || t == QMetaType::ULongLong;
    };
    if (liczba(a) || liczba(b)) {
        bool ok1 = false, ok2 = false;
        const double x = a.toDouble(&ok1), y = b.toDouble(&ok2);
        if (ok1 && ok2)
            return std::llround(x * 100.0) == std::llround(y * 100.0);
    }
    // Dates are compared by day, so a timestamp equals a plain date of the same day.
    const QDate da = data(a), db_ = data(b);
    if (da.isValid() && db_.isValid())
        return da == db_;
    return a.toString().trimmed() == b.toString().trimmed();
}

} // namespace

// The rejected count is shown even when it is 0, while working versions and items not read from
// the file appear only when there are some. The events follow one per line, in the order they were
// recorded.
QString WynikWczytania::Podsumowanie() const
{
    QString t = QStringLiteral("Wczytywanie zakończone") + (przerwane ? QStringLiteral(" (przerwane)") : QString())
        + QStringLiteral(".\nWczytano sprawozdań: %1").arg(wczytane);
    if (robocze > 0)
        t += QStringLiteral(" (w tym jako wersje robocze, niezatwierdzone: %1)").arg(robocze);
    t += QStringLiteral(", odrzucono: %1").arg(odrzucone);
    if (!niewczytane.isEmpty())
        t += QStringLiteral(", nie wczytano z pliku: %1").arg(niewczytane.size());
    t += QLatin1Char('.');
    if (!zdarzenia.isEmpty())
        t += QLatin1Char('\n') + zdarzenia.join(QLatin1Char('\n'));
    if (!niewczytane.isEmpty())
        t += QStringLiteral("\nNie wczytano z pliku:\n") + niewczytane.join(QLatin1Char('\n'));
    return t;
}

// The password hooks default to the current user's check and can be replaced or left empty; an
// empty SprawdzHaslo counts as a refused password. The structure and statement caches are shared
// pointers because each KopiaSprawozdania receives them too.
WczytanieDoBazy::WczytanieDoBazy(db::Database &baza, int bufId)
    : Dzisiaj(QDate::currentDate()), SprawdzHaslo([] { return Users::SprawdzHasloUzytkownika(); }),
      HasloBezPytania([] { return Users::UzytkownikBezHasla(); }), m_baza(baza), m_bufId(bufId),
      m_struktura(std::make_shared<PamiecStruktury>(baza)), m_instrukcje(std::make_shared<InstrukcjeGrupy>(baza))
{
    // On the server a commit costs far more and a group holds only the rows
    // it writes (on SQLite the whole database): longer groups there.
    if (baza.isServer()) {
        // Whichever limit is reached first closes the group: 500 reports, or 5000 ms since its
        // transaction was opened.
        RaportowWGrupie = 500;
        CzasGrupyMs = 5000;
    }
}

namespace {

// A report goes back to its savepoint to have a question asked with no
// transaction open (the question waits in m_pytanie).
struct PytanieCzeka {};

// One name serves every report, which works because each savepoint is released before the next
// report sets its own.
const QString kPunktRaportu = QStringLiteral("WCZYTANIE_SPRAWOZDANIA");

} // namespace

// True while a transaction opened by this class, for a group or for gathering answers, would be
// held during a dialog. In a caller's transaction it is false: this class cannot commit that one,
// so the question is asked in place.
bool WczytanieDoBazy::pytanieOdlozone() const
{
    return (m_grupa.wlasna || m_zbieranie) && m_baza.inTransaction();
}

// The kind is part of the key, so the same text asked as a warning and as a confirmation has two
// separate answers. PorownajZWersjaBazy builds the same key to see whether its question was
// answered already.
QString WczytanieDoBazy::kluczPytania(ui::DialogKind rodzaj, const QString &tekst)
{
    return QString::number(int(rodzaj)) + QLatin1Char('|') + tekst;
}

// Returns a remembered answer, or asks at once, or throws PytanieCzeka when a transaction of this
// class is open. Code that calls it must therefore be ready to be left halfway and run again from
// the start.
ui::Button WczytanieDoBazy::zapytaj(ui::DialogKind rodzaj, const QString &tekst, ui::Buttons przyciski)
{
    // A report chosen again (after its question, or after another
    // workstation's version got in first) is not asked about twice.
    const QString kluczPytania = WczytanieDoBazy::kluczPytania(rodzaj, tekst);
    const auto it = m_odpowiedzi.constFind(kluczPytania);
    if (it != m_odpowiedzi.constEnd())
        return ui::Button(it.value());
    if (pytanieOdlozone()) {
        // The exception carries nothing, so the question has to be stored before the throw; the
        // handler takes it from m_pytanie.
        m_pytanie = Pytanie{false, rodzaj, tekst, przyciski};
        throw PytanieCzeka{};
    }
    const ui::Button b = ui::dialogs().messageDialog(rodzaj, tekst, przyciski);
    m_odpowiedzi.insert(kluczPytania, unsigned(b));
    return b;
}

// The result is kept in m_haslo for the current report, so a repeated choice does not ask again. A
// password that had to be typed stays with its report, while a check made without a prompt is
// shared by the whole bulk load.
bool WczytanieDoBazy::haslo()
{
    if (m_haslo)
        return *m_haslo;
    // A check that asks nothing is made in place (in the group's
    // transaction), once for a bulk load.
    if (m_pamiec && m_pamiec->haslo)
        return *(m_haslo = m_pamiec->haslo);
    // Whether the user can be checked without a prompt is found out once per bulk load and then
    // read from m_pamiec.
    std::optional<bool> bezPytania = m_pamiec ? m_pamiec->bezPytania : std::nullopt;
    if (!bezPytania) {
        bezPytania = HasloBezPytania && HasloBezPytania();
        if (m_pamiec)
            m_pamiec->bezPytania = bezPytania;
    }
    if (*bezPytania) {
        m_haslo = SprawdzHaslo && SprawdzHaslo();
        if (m_pamiec)
            m_pamiec->haslo = m_haslo;
        return *m_haslo;
    }
    if (pytanieOdlozone()) {
        // Only the password flag matters in this question; the kind, text and buttons are not used
        // when it is set.
        m_pytanie = Pytanie{true, ui::DialogKind::Information, {}, {}};
        throw PytanieCzeka{};
    }
    m_haslo = SprawdzHaslo && SprawdzHaslo();
    return *m_haslo;
}

// Commits the open group before the dialog, so no locks are held while the user reads it. Unlike
// zapytaj, it keeps no answer and never sends the report back. If that commit fails, the group's
// reports are recorded as rejected by zatwierdzGrupe.
ui::Button WczytanieDoBazy::pokaz(ui::DialogKind rodzaj, const QString &tekst, ui::Buttons przyciski)
{
    if (m_grupa.wlasna)
        zatwierdzGrupe();
    return ui::dialogs().messageDialog(rodzaj, tekst, przyciski);
}

// Does nothing when a transaction is already open, be it the current group's or a caller's.
// m_grupa.wlasna tells the two apart later and decides who may commit.
void WczytanieDoBazy::otworzGrupe()
{
    if (m_baza.inTransaction())
        return;
    m_baza.startTransaction();
    m_instrukcje->zachowuj(true);
    m_grupa.wlasna = true;
    m_grupa.zepsuta = false;
    m_grupa.czas.start();
}

// In a caller's transaction the clock was not started, so only the number of reports counts.
bool WczytanieDoBazy::grupaPelna() const
{
    return m_grupa.zapisane.size() >= RaportowWGrupie || (m_grupa.czas.isValid() && m_grupa.czas.elapsed() >= CzasGrupyMs);
}

// Ends the current group and only here adds its reports to the loaded count. Returns false when
// the commit failed and the whole group was undone. It may be called with no group open: the list
// is then empty and nothing is counted.
bool WczytanieDoBazy::zatwierdzGrupe()
{
    // The list is emptied first, so a second call cannot count or reject the same reports again.
    const QList<QVariantMap> zapisane = std::exchange(m_grupa.zapisane, {});
    // Statements prepared in the transaction go before it ends.
    m_instrukcje->zachowuj(false);
    if (!m_grupa.wlasna || !m_baza.inTransaction()) {
        // A caller's transaction: its owner commits it.
        m_grupa.wlasna = false;
        m_wynik.wczytane += zapisane.size();
        policzRobocze(zapisane);
        return true;
    }
    // Ownership is given up before the commit, so whatever happens below, the next otworzGrupe
    // starts from a closed group.
    m_grupa.wlasna = false;
    m_grupa.czas.invalidate();
    QString blad;
    try {
        // Thrown inside the try so that a group with a failed savepoint rollback takes the same
        // path as a failed commit: rollback, then rejection of each report.
        if (m_grupa.zepsuta)
            throw EDatabaseError(QStringLiteral("Nie udało się wycofać nieudanego sprawozdania."));
        // An exception from this hook also stops the commit and undoes the group.
        if (PrzedZatwierdzeniemGrupy)
            PrzedZatwierdzeniemGrupy();
        m_baza.commit();
        m_wynik.wczytane += zapisane.size();
        policzRobocze(zapisane);
        return true;
    } catch (const Exception &e) {
        blad = e.message();
    } catch (const std::exception &e) {
        blad = QString::fromLocal8Bit(e.what());
    }
    // A failed commit can leave the transaction open, and the next group could not start its own
    // on top of it.
    try {
        if (m_baza.inTransaction())
            m_baza.rollback();
    } catch (...) {
        // The group's failure is told below; a rollback that fails too leaves the transaction to the engine.
    }
    // Nothing of the group stays: each of its reports is refused.
    for (const QVariantMap &B : zapisane) {
        // These reports were reported as loaded by wczytajJedno, so they are counted as rejected
        // here for the first time. With three reports in a failed group, odrzucone grows by 3 and
        // wczytane does not change.
        zdarzenie(B, QStringLiteral("Błąd zatwierdzenia zapisu - nic nie zapisano: ") + blad);
        ++m_wynik.odrzucone;
    }
    return false;
}

// Adds one line to the result that Podsumowanie prints. The unit's description is read from the
// buffer on each call, so this costs a query.
void WczytanieDoBazy::zdarzenie(const QVariantMap &B, const QString &powod)
{
    m_wynik.zdarzenia << QStringLiteral("Sprawozdanie %1 (%2, wersja %3): %4")
                             .arg(tekstBufora(B.value(QStringLiteral("TYPSPR"))), opisJednostki(B), tekstBufora(B.value(QStringLiteral("WERSJA"))),
                                  powod);
}

// Uses the unit's row of the latest period in this buffer. A failed query is logged and treated
// like a missing row, because this text goes into messages about other errors and must not replace
// them with its own.
QString WczytanieDoBazy::opisJednostki(const QVariantMap &B)
{
    // The unit as the file gives it: an identifier of the sender's, or of no
    // unit here, tells the user nothing.
    const QVariant idJb = B.value(QStringLiteral("ID_JB"));
    QList<QVariantList> r;
    try {
        r = db::selectRows(m_baza,
                           QStringLiteral("SELECT NAZWA, REGON, REGON_2 FROM BUF_JBOBS WHERE ID_JB=? AND BUF_ID=? "
                                          "ORDER BY ROK DESC, OKRES DESC, OKRES2 DESC"),
                           {idJb, m_bufId});
    } catch (const Exception &) {
        ZDutils::ZapiszBladWDzienniku(QStringLiteral("WczytanieDoBazy.opisJednostki"));
    }
    if (r.isEmpty())
        return QStringLiteral("jednostka %1").arg(tekstBufora(idJb));
    const QString nazwa = tekstBufora(r[0][0]);
    // The number is held in two columns and shown joined; if both are empty, the text says that
    // there is none.
    const QString regon = tekstBufora(r[0][1]) + tekstBufora(r[0][2]);
    const QString numer = regon.isEmpty() ? QStringLiteral("bez numeru REGON") : QStringLiteral("REGON ") + regon;
    return nazwa.isEmpty() ? QStringLiteral("jednostka, ") + numer : QStringLiteral("jednostka „%1”, %2").arg(nazwa, numer);
}

// Called once the reports are counted as loaded, so the working versions are a part of wczytane
// and not an addition to it. ZDARZIMP equal to 1 marks them; the reason is looked up by the
// report's number in the buffer.
void WczytanieDoBazy::policzRobocze(const QList<QVariantMap> &zapisane)
{
    for (const QVariantMap &B : zapisane) {
        if (B.value(QStringLiteral("ZDARZIMP")).toInt() != 1)
            continue;
        ++m_wynik.robocze;
        const QString powod = PowodyWersjiRoboczej.value(B.value(QStringLiteral("IDSPRAW")).toInt());
        zdarzenie(B, QStringLiteral("wczytano jako wersję roboczą, niezatwierdzoną: ")
                         + (powod.isEmpty() ? QStringLiteral("przy wczytywaniu pliku wykryto w nim błędy (opisuje je strona zdarzeń importu).")
                                            : powod));
    }
}

// Finds the database's subtype for a buffered report. The buffer numbers its plan rows on its own,
// so the row is matched by its content: the unit, the period, the type and the key parts that the
// type's description names. Returns -1 when the type has no plan or no row matches; callers then
// keep the header's own PODTYP.
int WczytanieDoBazy::PodajPodtyp(const QVariantMap &B)
{
    const QString typ = tekstBufora(B.value(QStringLiteral("TYPSPR")));
    const OpisTypuSprawozdania *opis = TypySprawozdan::Opis(typ, true);
    if (!opis || !opis->kluczPlanu || opis->tabeleKopii.isEmpty())
        return -1;
    const QString tabela = opis->tabeleKopii.first().tabela;
    if (!m_struktura->jest(QStringLiteral("BUF_") + tabela))
        return -1;
    const QList<QVariantMap> w = db::selectMaps(
        m_baza, QStringLiteral("SELECT * FROM BUF_%1 WHERE IDSPRAW=? AND BUF_ID=? ORDER BY IDD").arg(tabela),
        {B.value(QStringLiteral("IDSPRAW")), m_bufId});
    QVector<OpisTypuSprawozdania::CzescKluczaPlanu> czesci;
    // The first row by IDD is enough to build the key, so the rows of one report are taken to
    // share it.
    if (!w.isEmpty()) {
        czesci = opis->kluczPlanu(B, wielkimi(w.first()));
    } else {
        // A report without rows (a negative one) is kept under the buffer's
        // plan row it names: the database's row of the same key.
        const QList<QVariantMap> p = db::selectMaps(m_baza, QStringLiteral("SELECT * FROM BUF_JBSPRAWPLAN WHERE PODTYP=? AND BUF_ID=?"),
                                                    {B.value(QStringLiteral("PODTYP")), m_bufId});
        if (p.isEmpty())
            return -1;
        const QVariantMap plan = wielkimi(p.first());
        static const QStringList kKolumnyPlanu = {QStringLiteral("VAL1"), QStringLiteral("VAL2"), QStringLiteral("DZIAL"),
                                                  QStringLiteral("ROZDZIAL")};
        // With no data row the description still names the key's columns. The values of the four
        // plan columns are then taken from the buffer's plan row, and the other parts stay as the
        // description gave them.
        for (OpisTypuSprawozdania::CzescKluczaPlanu c : opis->kluczPlanu(B, {})) {
            if (kKolumnyPlanu.contains(c.kolumna))
                c.wartosc = plan.value(c.kolumna);
            czesci.append(c);
        }
    }
    if (czesci.isEmpty())
        return -1;
    // The plan keeps the period under KWARTAL, so the header's OKRES is bound to it.
    QString sql = QStringLiteral("SELECT PODTYP FROM JBSPRAWPLAN WHERE ID_JST=? AND ID_JB=? AND ROK=? AND KWARTAL=? AND TYPSPR=?");
    QVariantList v = {B.value(QStringLiteral("ID_JST")), B.value(QStringLiteral("ID_JB")), tekstBufora(B.value(QStringLiteral("ROK"))),
                      tekstBufora(B.value(QStringLiteral("OKRES"))), typ};
    for (const OpisTypuSprawozdania::CzescKluczaPlanu &c : czesci) {
        // Parts that are not texts are compared directly, without the empty-for-NULL treatment
        // that follows.
        if (!c.tekst) {
            sql += QStringLiteral(" AND %1=?").arg(c.kolumna);
            v << c.wartosc;
            continue;
        }
        // A key part left empty is stored as NULL by one writer and as an
        // empty text by another: both sides are compared as texts, empty for
        // none.
        const QString wartosc = tekstBufora(c.wartosc);
        sql += QStringLiteral(" AND COALESCE(%1,'')=?").arg(c.kolumna);
        v << (wartosc.isEmpty() ? QStringLiteral("") : wartosc);
    }
    const QVariant p = db::scalar(m_baza, sql, v);
    return pustaWartoscBufora(p) ? -1 : p.toInt();
}

// Returns the header unchanged unless its type is received under another code; then a copy with
// the new TYPSPR is returned and the buffer's row stays as it was.
QVariantMap WczytanieDoBazy::TypWczytywany(const QVariantMap &B)
{
    // A group's combined balance sheet is stored as the group's unit sheet,
    // whichever road buffered it (an older build's buffer kept its type).
    const QString typ = tekstBufora(B.value(QStringLiteral("TYPSPR")));
    const QString odebrany = TypOdebrany(typ);
    if (odebrany == typ)
        return B;
    QVariantMap T = B;
    T.insert(QStringLiteral("TYPSPR"), odebrany);
    return T;
}

// Looks for an approved report with the same stamp, unit, period and type under another subtype.
// If there is one, its subtype is used, so that the version choice meets the report already loaded
// instead of storing it a second time. Without a real stamp, or for a type without a plan, the
// given subtype stands.
int WczytanieDoBazy::PodtypZnacznika(const QVariantMap &B, int podtyp)
{
    const QString stamp = tekstBufora(B.value(QStringLiteral("STAMP")));
    if (stamp.isEmpty() || stamp == kStatusRoboczy)
        return podtyp;
    const OpisTypuSprawozdania *opis = TypySprawozdan::Opis(tekstBufora(B.value(QStringLiteral("TYPSPR"))), true);
    if (!opis || !opis->kluczPlanu)
        return podtyp;
    const QVariantList k = klucz(B, podtyp);
    // PODTYP, index 6 of the key, is left out because it must differ here: the values are the
    // first six, then CZAST, the subtype to avoid and the stamp.
    const QList<QVariantMap> inne = m_instrukcje->mapy(
        QStringLiteral("SELECT PODTYP, DATAZAK FROM JBSPRAWOZD WHERE ROK=? AND OKRES=? AND OKRES2=? AND ID_JST=? AND ID_JB=? "
                       "AND TYPSPR=? AND CZAST=? AND PODTYP<>? AND TRIM(STAMP)=? ORDER BY WERSJA DESC"),
        k.mid(0, 6) + QVariantList{k.value(7), podtyp, stamp});
    for (const QVariantMap &m : inne) {
        const QVariantMap V = wielkimi(m);
        // The rows come with the highest version first, so the newest approved one decides.
        if (NaglowkiSprawozdan::Zatwierdzona(data(V.value(QStringLiteral("DATAZAK")))))
            return V.value(QStringLiteral("PODTYP")).toInt();
    }
    return podtyp;
}

// Adds the buffer's plan rows that the database lacks and leaves existing ones untouched, so
// running it again inserts nothing new. An empty type means all types. It has to run before
// PodajPodtyp, which finds subtypes only among the database's plan rows.
void WczytanieDoBazy::PrzepiszPlan(const QString &typ)
{
    if (!m_baza.tableExists(QStringLiteral("BUF_JBSPRAWPLAN")))
        return;
    QString sql = QStringLiteral("SELECT * FROM BUF_JBSPRAWPLAN WHERE BUF_ID=? AND ID_JB>0");
    QVariantList v = {m_bufId};
    if (!typ.isEmpty()) {
        sql += QStringLiteral(" AND TYPSPR=?");
        v << typ;
    }
    const QStringList kolumny = KopiaSprawozdania(m_baza, m_bufId)
                                    .WspolneKolumny(QStringLiteral("BUF_JBSPRAWPLAN"), QStringLiteral("JBSPRAWPLAN"),
                                                    {QStringLiteral("PODTYP"), QStringLiteral("IVAL4"), QStringLiteral("VAL2")});
    for (const QVariantMap &m : db::selectMaps(m_baza, sql + QStringLiteral(" ORDER BY PODTYP"), v)) {
        const QVariantMap e = wielkimi(m);
        // These nine columns decide whether a plan row is already there. An empty one matches both
        // NULL and an empty text and binds no value, so the list of values may be shorter than the
        // list of conditions.
        static const char *const kl[] = {"ID_JST", "ID_JB", "ROK", "KWARTAL", "OKRES2", "TYPSPR", "VAL1", "DZIAL", "ROZDZIAL"};
        QStringList war;
        QVariantList wv;
        for (const char *k : kl) {
            const QString n = QString::fromLatin1(k);
            if (pustaWartoscBufora(e.value(n))) {
                war << QStringLiteral("(%1 IS NULL OR %1='')").arg(n);
            } else {
                war << n + QStringLiteral("=?");
                wv << e.value(n);
            }
        }
        if (db::scalar(m_baza, QStringLiteral("SELECT COUNT(*) FROM JBSPRAWPLAN WHERE ") + war.join(QStringLiteral(" AND ")), wv)
                .toInt()
            > 0)
            continue;
        QStringList znaki;
        QVariantList wart;
        for (const QString &k : kolumny) {
            znaki << QStringLiteral("?");
            wart << e.value(k);
        }
        // IVAL4 is set to 0 whatever the buffer holds. The column names and the values come from
        // the same list, so their positions agree.
        m_baza.execute(QStringLiteral("INSERT INTO JBSPRAWPLAN (%1,IVAL4) VALUES (%2,0)")
                           .arg(kolumny.join(QLatin1Char(',')), znaki.join(QLatin1Char(','))),
                       wart);
    }
}

// Updates the units' data from the buffer when PrzepiszDaneJB is set. It changes existing rows and
// inserts none: a unit without a JBDOP row is passed over by the UPDATE itself.
void WczytanieDoBazy::PrzepiszDaneJednostek()
{
    if (!PrzepiszDaneJB || !m_baza.tableExists(QStringLiteral("BUF_JBDOP")))
        return;
    const QStringList bufor = m_baza.structure().columnNames(QStringLiteral("BUF_JBDOP"));
    const QStringList baza = m_baza.structure().columnNames(QStringLiteral("JBDOP"));
    TransakcjaSprawozdan t(&m_baza);
    for (const QVariantMap &m :
         db::selectMaps(m_baza, QStringLiteral("SELECT * FROM BUF_JBDOP WHERE BUF_ID=? AND ID_JB>0"), {m_bufId})) {
        const QVariantMap r = wielkimi(m);
        QStringList przyp;
        QVariantList v;
        // The first five buffer columns are skipped by position, so this relies on the column
        // order of BUF_JBDOP.
        for (int i = 5; i < bufor.size(); ++i) {
            const QString k = bufor.at(i).toUpper();
            // An empty value in the buffer does not erase what the database holds. HISTORIA is
            // left out because it selects the row being updated.
            if (k == QLatin1String("BUF_ID") || k == QLatin1String("HISTORIA") || !baza.contains(k, Qt::CaseInsensitive) || pustaWartoscBufora(r.value(k)))
                continue;
            przyp << k + QStringLiteral("=?");
            v << r.value(k);
        }
        // With no column to set, the UPDATE would have an empty SET list and fail.
        if (przyp.isEmpty())
            continue;
        // The unit's current version only: its earlier versions keep their history.
        v << r.value(QStringLiteral("ID_JST")) << r.value(QStringLiteral("ID_JB")) << r.value(QStringLiteral("ID_JST"))
          << r.value(QStringLiteral("ID_JB"));
        m_baza.execute(QStringLiteral("UPDATE JBDOP SET %1 WHERE ID_JST=? AND ID_JB=? AND HISTORIA=(SELECT MAX(HISTORIA) "
                                      "FROM JBDOP WHERE ID_JST=? AND ID_JB=?)")
                           .arg(przyp.join(QLatin1Char(','))),
                       v);
    }
    t.zatwierdz();
}

// Compares the rows of the type's first copied table, ordered by their first column, in the buffer
// and in the database. True also when there is no such table to compare, so a type without rows of
// its own counts as identical and the stamps decide.
bool WczytanieDoBazy::TrescIdentyczna(const QVariantMap &B, int idSprawBazy)
{
    const QString typ = tekstBufora(B.value(QStringLiteral("TYPSPR")));
    const QVector<OpisTypuSprawozdania::TabelaKopii> kopiowane = KopiaSprawozdania::TabeleKopii(typ, true);
    if (kopiowane.isEmpty())
        return true;
    const QString tabela = kopiowane.first().tabela;
    if (tabela.isEmpty() || !m_struktura->jest(tabela) || !m_struktura->jest(QStringLiteral("BUF_") + tabela))
        return true;
    QVector<db::FieldDef> kb, kd;
    db::Statement sb(m_baza, QStringLiteral("SELECT * FROM BUF_%1 WHERE IDSPRAW=? AND BUF_ID=? ORDER BY 1").arg(tabela));
    sb.bindAll({B.value(QStringLiteral("IDSPRAW")), m_bufId});
    sb.exec();
    const auto wb = sb.rows(&kb);
    db::Statement sd(m_baza, QStringLiteral("SELECT * FROM %1 WHERE IDSPRAW=? ORDER BY 1").arg(tabela));
    sd.bindAll({idSprawBazy});
    sd.exec();
    const auto wd = sd.rows(&kd);
    if (wb.size() != wd.size())
        return false;
    // Columns are paired by name, because the two tables need not list them in the same order.
    QHash<QString, int> poz;
    for (int i = 0; i < kd.size(); ++i)
        poz.insert(kd.at(i).name.toUpper(), i);
    for (size_t r = 0; r < wb.size(); ++r) {
        // The first two buffer columns are skipped by position and take no part in the comparison.
        for (int c = 2; c < kb.size(); ++c) {
            const QString n = kb.at(c).name.toUpper();
            // The unit is the matched one in the buffer; BUF_ID is the buffer's own.
            if (n == QLatin1String("BUF_ID") || n == QLatin1String("ID_JB"))
                continue;
            const int d = poz.value(n, -1);
            // A buffer column that the database table lacks cannot differ.
            if (d < 0)
                continue;
            if (!rowne(wb[r][c], wd[r][d]))
                return false;
        }
    }
    return true;
}

// True when the header announces rows (NODATA "N") but none of the type's buffer tables holds one
// for this report. odmowa uses it to stop such a report before it can replace a filled one with
// nothing.
bool WczytanieDoBazy::BrakWierszy(const QVariantMap &B)
{
    // An XML package's reports are given NODATA "N" when they are read, rows or not.
    if (tekstBufora(B.value(QStringLiteral("NODATA"))) != QLatin1String("N") || tekstBufora(B.value(QStringLiteral("ZRODLODAN"))) == QLatin1String("X"))
        return false;
    const QVector<OpisTypuSprawozdania::TabelaKopii> kopiowane =
        KopiaSprawozdania::TabeleKopii(tekstBufora(B.value(QStringLiteral("TYPSPR"))), true);
    // Stays false when none of the type's tables exists in the buffer: nothing was checked, so the
    // report is not refused for it.
    bool sprawdzone = false;
    for (const OpisTypuSprawozdania::TabelaKopii &t : kopiowane) {
        if (t.tabela.isEmpty() || !m_struktura->jest(QStringLiteral("BUF_") + t.tabela))
            continue;
        sprawdzone = true;
        if (db::scalar(m_baza, QStringLiteral("SELECT COUNT(*) FROM BUF_%1 WHERE IDSPRAW=? AND BUF_ID=?").arg(t.tabela),
                       {B.value(QStringLiteral("IDSPRAW")), m_bufId})
                .toInt()
            > 0)
            return false;
    }
    return sprawdzone;
}

// Compares the buffered report with one database version, first by stamp, then by content. True
// means that loading stops and the database is left as it is; false means that this version is no
// obstacle. It may throw PytanieCzeka at any of its questions, so it has to give the same course
// when repeated with the answers known.
bool WczytanieDoBazy::PorownajZWersjaBazy(const QVariantMap &B, const QVariantMap &V, bool isNewest)
{
    const QString typ = nazwaTypu(B);
    const QString stampB = tekstBufora(B.value(QStringLiteral("STAMP")));
    const QString stampV = tekstBufora(V.value(QStringLiteral("STAMP")));
    if (stampB != kStatusRoboczy && stampB == stampV) {
        const QString T = QStringLiteral("Sprawozdanie ") + kCudz + typ + kCudz + QStringLiteral(" ze znacznikiem ") + stampB
            + QStringLiteral(" jest już wczytane.");
        // The stamp belongs to an older version, so there is nothing to choose: the user is told
        // and the report is dropped.
        if (!isNewest) {
            zapytaj(ui::DialogKind::Error, T, ui::Button::Ok);
            return true;
        }
        // A report asked before a later one answered "to all" (its answer
        // gathered ahead of its load) keeps its own answer.
        const QString pytanie = T + QStringLiteral(" Czy wczytać ponownie ?");
        const bool odpowiedziano = m_odpowiedzi.contains(kluczPytania(ui::DialogKind::Warning, pytanie));
        if (NieDlaWszystkich && !odpowiedziano)
            return true;
        bool ponownie = TakDlaWszystkich && !odpowiedziano;
        if (!ponownie) {
            const ui::Button o = zapytaj(ui::DialogKind::Warning, pytanie,
                                         ui::Button::Yes | ui::Button::No | ui::Button::NoToAll | ui::Button::YesToAll);
            ponownie = o == ui::Button::Yes || o == ui::Button::YesToAll;
            // Both flags are set from the same answer and hold for the following reports with a
            // known stamp: after "yes to all" they are reloaded, after "no to all" dropped,
            // without a question.
            TakDlaWszystkich = o == ui::Button::YesToAll;
            NieDlaWszystkich = o == ui::Button::NoToAll;
        }
        if (!ponownie)
            return true;
        // The approved version is reopened and overwritten: the user has said
        // so; only the password confirms it.
        m_instrukcje->wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET DATAZAK=NULL, NODATA='T' WHERE IDSPRAW=?"),
                       {V.value(QStringLiteral("IDSPRAW"))});
        // The UPDATE runs before the password is given. If the password is refused, the caller
        // rolls back to the report's savepoint and the approval date returns. The number kept here
        // tells UstalWersjeDocelowa to ask for the password and not for leave to overwrite.
        m_ponownieOtwarta = V.value(QStringLiteral("IDSPRAW")).toInt();
        return false;
    }
    // Different content under a different stamp is an ordinary new version; the questions about it
    // come later in UstalWersjeDocelowa.
    if (!TrescIdentyczna(B, V.value(QStringLiteral("IDSPRAW")).toInt()))
        return false;
    if (stampB != stampV) {
        const ui::Button o = zapytaj(ui::DialogKind::Warning,
                                     QStringLiteral("Czy zaczytać sprawozdanie ") + typ + QStringLiteral(" ze znacznikiem ")
                                         + stampB
                                         + QStringLiteral("? W bazie istnieje już takie sprawozdanie lecz ze znacznikiem ")
                                         + stampV,
                                     ui::Button::Yes | ui::Button::No);
        // A "yes" lets the report through. A "no" about an older version goes on to the last
        // question, whether to make the same data current.
        if (o == ui::Button::Yes)
            return false;
        // "Nie" with the newest version: the user keeps it; the report in the
        // database has another stamp, so it is not "already loaded".
        if (isNewest)
            return true;
    }
    if (isNewest) {
        zapytaj(ui::DialogKind::Error,
                QStringLiteral("Sprawozdanie ") + kCudz + typ + kCudz
                    + QStringLiteral(" z danymi, takimi jak w buforze, jest już wczytane jako aktualne. Wczytywanie zaniechane"),
                ui::Button::Ok);
        return true;
    }
    const ui::Button o = zapytaj(ui::DialogKind::Confirmation,
                                 QStringLiteral("Sprawozdanie ") + kCudz + typ
                                     + QStringLiteral(" z danymi, takimi jak w buforze, jest już w bazie danych, ale nie jako "
                                                      "wersja aktualna. Czy wczytać sprawozdanie jako aktualne?"),
                                 ui::Button::Yes | ui::Button::No);
    return o != ui::Button::Yes;
}

// Creates a new header above every known version, points the JBSPRAWAKT row at it and returns its
// IDSPRAW. m_jestRejestr must have been set by UstalWersjeDocelowa in the same transaction, since
// it decides whether that row is read or inserted.
int WczytanieDoBazy::DodajWersjeBazy(const QVariantMap &B, int podtyp, std::optional<int> najwyzszaZnana)
{
    const QVariantList k = klucz(B, podtyp);
    const QString typ = tekstBufora(B.value(QStringLiteral("TYPSPR")));
    // JBSPRAWAKT's key order: ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, CZAST.
    const QString warAkt = QStringLiteral(
        " WHERE ROK=? AND OKRES=? AND OKRES2=? AND ID_JST=? AND ID_JB=? AND TYPSPR=? AND PODTYP=? AND CZAST=?");
    // No current-version row was there for the transaction to hold: none to read.
    const QList<QVariantMap> akt = m_jestRejestr
        ? m_instrukcje->mapy(QStringLiteral("SELECT WERSJA, DAT_SKW FROM JBSPRAWAKT") + warAkt, k)
        : QList<QVariantMap>();
    int wersja = 0;
    QVariant datSkw;
    // The next version follows the current one and keeps its DAT_SKW: from a row with version 2
    // comes 3.
    if (!akt.isEmpty()) {
        const QVariantMap a = wielkimi(akt.first());
        wersja = a.value(QStringLiteral("WERSJA")).toInt() + 1;
        datSkw = data(a.value(QStringLiteral("DAT_SKW")));
    } else {
        const QVariantList rejestr = WartosciRejestru(B, podtyp);
        datSkw = rejestr.value(0);
        m_instrukcje->wykonaj(kWstawRejestr, k + rejestr);
    }
    // Never below a version the headers already hold (the caller has read them
    // in this transaction).
    if (najwyzszaZnana && *najwyzszaZnana >= wersja)
        wersja = *najwyzszaZnana + 1;
    const QVariantList wartosci = k + QVariantList{wersja, Dzisiaj, datSkw};
    // The new header's key: on the server the INSERT gives it back (no
    // further round trip); on SQLite it is looked up by the report's key.
    QVariant idSpraw;
    if (m_baza.isServer())
        idSpraw = m_instrukcje->wstawZKluczem(kWstawNaglowek, wartosci, QStringLiteral("IDSPRAW"), QStringLiteral("JBSPRAWOZD"));
    else
        m_instrukcje->wykonaj(kWstawNaglowek, wartosci);
    // This lookup also serves the server when the INSERT gave no key back.
    if (pustaWartoscBufora(idSpraw))
        idSpraw = m_instrukcje->skalar(QStringLiteral("SELECT IDSPRAW FROM JBSPRAWOZD") + kWarunekKlucza + QStringLiteral(" AND WERSJA=?"),
                                       k + QVariantList{wersja});
    const int n = idSpraw.toInt();
    // From here the new header is the current version. Before this step a newly inserted row has
    // version 0 and no IDSPRAW set.
    m_instrukcje->wykonaj(QStringLiteral("UPDATE JBSPRAWAKT SET WERSJA=?, IDSPRAW=?") + warAkt, QVariantList{wersja, n} + k);
    // wczytajJedno passes this on as NowyNaglowek, so the copying knows that the header was
    // created in this round.
    m_utworzony = true;
    m_naglowekBazy = {{QStringLiteral("WERSJA"), wersja}, {QStringLiteral("TYPSPR"), typ}, {QStringLiteral("DAT_SKW"), datSkw}};
    return n;
}

// Gives DAT_SKW, PRZEKAZ, OBOW and PRZEKPUSTE in the order in which kWstawRejestr binds them after
// the key. The date is the end of the reporting period; the flags come from the settings of the
// type and period and are null if there are none.
QVariantList WczytanieDoBazy::WartosciRejestru(const QVariantMap &B, int podtyp)
{
    const QString typ = tekstBufora(B.value(QStringLiteral("TYPSPR")));
    const OkresSprawozdawczy okres(Rok(tekstBufora(B.value(QStringLiteral("ROK")))), KodOkresu(tekstBufora(B.value(QStringLiteral("OKRES")))),
                                   B.value(QStringLiteral("OKRES2")).toInt());
    const QString kluczFlag = typ + QLatin1Char('|') + okres.OKRES + QLatin1Char('|') + QString::number(okres.OKRES2);
    QVariantList flagi;
    // During a bulk load the flags are read once per type and period. A missing setting is
    // remembered too, as an empty list.
    if (m_pamiec && m_pamiec->flagiOkresu.contains(kluczFlag)) {
        flagi = m_pamiec->flagiOkresu.value(kluczFlag);
    } else {
        flagi = m_instrukcje->wiersze(QStringLiteral("SELECT PRZEKAZ, OBOW, PRZEKPUSTE FROM JBS_TYPOKR "
                                                     "WHERE TYPSPR=? AND OKRES=? AND OKRES2=?"),
                                      {typ, okres.OKRES, okres.OKRES2})
                    .value(0);
        if (m_pamiec)
            m_pamiec->flagiOkresu.insert(kluczFlag, flagi);
    }
    QVariant przekaz = flagi.value(0), obow = flagi.value(1), puste = flagi.value(2);
    // Done after the cache is filled, because it depends on the subtype, which is not part of the
    // cache's key.
    if (!uPlanZbiorowki::PlanPozaZbiorowka(m_baza, typ, podtyp))
        przekaz = QStringLiteral("0");
    return {QVariant(okres.koniec()), przekaz, obow, puste};
}

std::optional<int> WczytanieDoBazy::PierwszaWersjaWBloku(const QVariantMap &B, int podtyp)
{
    // The statements the choice and DodajWersjeBazy would send for a report
    // met the first time, in their order, with the same values; a report
    // with versions stops after taking the current-version row's lock.
    const QVariantList k = klucz(B, podtyp);
    const QVariantList rejestr = WartosciRejestru(B, podtyp);
    const auto typy = &InstrukcjeGrupy::typyKolumn;
    const QStringList kolKlucza = {QStringLiteral("ROK"),    QStringLiteral("OKRES"),  QStringLiteral("OKRES2"),
                                   QStringLiteral("ID_JST"), QStringLiteral("ID_JB"),  QStringLiteral("TYPSPR"),
                                   QStringLiteral("PODTYP"), QStringLiteral("CZAST")};
    const QStringList kluczAkt = typy(QStringLiteral("JBSPRAWAKT"), kolKlucza);
    const QStringList kluczNag = typy(QStringLiteral("JBSPRAWOZD"), kolKlucza);
    QList<InstrukcjeGrupy::Zebrana> blok;
    // Setting WERSJA to itself changes no value but locks the row, and the number of rows it
    // touched tells the next statement whether the row exists.
    blok.append({QStringLiteral("UPDATE JBSPRAWAKT SET WERSJA=WERSJA") + kWarunekKlucza, k, kluczAkt});
    // STAN is 1 when the current-version row exists, 2 when only a header does, and 0 when both
    // were created here. The values follow the question marks: the key for EXISTS (8), the row's
    // key and flags (12), the header's key and three values (11) and the key for the last UPDATE
    // (8), 39 in all. The list of column types must have the same length and order.
    blok.append({QStringLiteral("IF (ROW_COUNT > 0) THEN STAN = 1; ELSE IF (EXISTS (SELECT 1 FROM JBSPRAWOZD") + kWarunekKlucza
                     + QStringLiteral(")) THEN STAN = 2; ELSE BEGIN\n") + kWstawRejestr + QStringLiteral(";\n")
                     + kWstawNaglowek + QStringLiteral(" RETURNING IDSPRAW INTO :\"NOWY\";\nUPDATE JBSPRAWAKT SET WERSJA=0, "
                                                       "IDSPRAW=:\"NOWY\"")
                     + kWarunekKlucza + QStringLiteral(";\nSTAN = 0; END"),
                 k + k + rejestr + k + QVariantList{0, Dzisiaj, rejestr.value(0)} + k,
                 kluczNag + kluczAkt
                     + typy(QStringLiteral("JBSPRAWAKT"),
                            {QStringLiteral("DAT_SKW"), QStringLiteral("PRZEKAZ"), QStringLiteral("OBOW"), QStringLiteral("PRZEKPUSTE")})
                     + kluczNag
                     + typy(QStringLiteral("JBSPRAWOZD"), {QStringLiteral("WERSJA"), QStringLiteral("DATAROZP"), QStringLiteral("DAT_SKW")})
                     + kluczAkt});
    // Hands STAN and NOWY back as a row; without it the block would return none.
    blok.append({QStringLiteral("SUSPEND"), {}, {}});
    const QVariantMap w = m_instrukcje->wierszBloku(blok, QStringLiteral("STAN INTEGER, NOWY INTEGER"));
    const int stan = w.value(QStringLiteral("STAN")).toInt();
    if (stan != 0 || pustaWartoscBufora(w.value(QStringLiteral("NOWY")))) {
        // With STAN 2 there are headers but no current-version row, so DodajWersjeBazy will insert
        // one instead of reading it.
        m_jestRejestr = stan == 1;
        return std::nullopt;
    }
    // The same state that DodajWersjeBazy leaves behind, so the caller need not know which of the
    // two created the header.
    m_utworzony = true;
    m_naglowekBazy = {{QStringLiteral("WERSJA"), 0}, {QStringLiteral("TYPSPR"), tekstBufora(B.value(QStringLiteral("TYPSPR")))},
                      {QStringLiteral("DAT_SKW"), rejestr.value(0)}};
    return w.value(QStringLiteral("NOWY")).toInt();
}

// Returns the IDSPRAW of the header to write into, or nullopt when the user's answers keep the
// database as it is. A report with no header yet gets version 0 or the next after the
// current-version row; otherwise the stamp, the content, the date and the version are checked, and
// the newest header is overwritten or followed by a correction. It writes along the way, so it
// needs the report's savepoint around it.
std::optional<int> WczytanieDoBazy::UstalWersjeDocelowa(const QVariantMap &B, int podtyp)
{
    m_ponownieOtwarta = 0;
    const QVariantList k = klucz(B, podtyp);
    const QString typ = nazwaTypu(B);
    // The current-version row is written first, so that another workstation
    // choosing a version of the same report waits for this transaction. On
    // the server a report met the first time is created in the same
    // statement.
    if (m_baza.isServer()) {
        if (const std::optional<int> n = PierwszaWersjaWBloku(B, podtyp))
            return n;
    } else {
        // The number of changed rows tells whether the current-version row exists.
        m_jestRejestr = m_instrukcje->wykonaj(QStringLiteral("UPDATE JBSPRAWAKT SET WERSJA=WERSJA") + kWarunekKlucza, k) > 0;
    }
    QList<QVariantMap> wersje;
    for (const QVariantMap &m :
         m_instrukcje->mapy(
                        QStringLiteral("SELECT IDSPRAW, WERSJA, DAT_SKW, STAMP, DATAZAK FROM JBSPRAWOZD") + kWarunekKlucza
                            + QStringLiteral(" ORDER BY WERSJA"),
                        k))
        wersje << wielkimi(m);
    // No header stands under this key, so there is nothing to compare or overwrite and no question
    // is needed.
    if (wersje.isEmpty())
        return DodajWersjeBazy(B, podtyp, std::nullopt);

    // Stamp and content, from the newest down.
    for (int i = wersje.size() - 1; i >= 0; --i)
        if (PorownajZWersjaBazy(B, wersje.at(i), i == wersje.size() - 1))
            return std::nullopt;
    // The stamp test may have reopened the newest version.
    QVariantMap H = wielkimi(m_instrukcje->mapy(QStringLiteral("SELECT IDSPRAW, WERSJA, DAT_SKW, STAMP, DATAZAK, TYPSPR "
                                                                   "FROM JBSPRAWOZD WHERE IDSPRAW=?"),
                                            {wersje.last().value(QStringLiteral("IDSPRAW"))})
                                 .value(0));

    // Date and version: asked once, about the lowest version concerned.
    const QDate datB = data(B.value(QStringLiteral("DAT_SKW")));
    const int wersjaB = B.value(QStringLiteral("WERSJA")).toInt();
    for (const QVariantMap &V : wersje) {
        const int w = V.value(QStringLiteral("WERSJA")).toInt();
        if (w < 0)
            continue;
        const QDate d = data(V.value(QStringLiteral("DAT_SKW")));
        // Either condition is enough. With the same date, version 2 in the database and version 1
        // in the buffer, the question is asked. A missing date on either side leaves the decision
        // to the version numbers.
        if ((d.isValid() && datB.isValid() && d > datB) || w > wersjaB) {
            const QString M = QStringLiteral("Sprawozdanie ") + kCudz + typ + kCudz + QStringLiteral(" ze znacznikiem ")
                + tekstBufora(B.value(QStringLiteral("STAMP"))) + QStringLiteral(" ma datę lub wersję sprawozdania ")
                + QStringLiteral("wcześniejszą niż sprawozdania w bazie programu") + QStringLiteral(" (obecna data i wersja ")
                + tekstDaty(V.value(QStringLiteral("DAT_SKW"))) + QLatin1Char(' ') + QString::number(w)
                + QStringLiteral(", nowa data i wersja ") + tekstDaty(B.value(QStringLiteral("DAT_SKW"))) + QLatin1Char(' ')
                + QString::number(wersjaB) + QStringLiteral("). ");
            if (zapytaj(ui::DialogKind::Confirmation, M + QStringLiteral("Czy wpisać sprawozdanie jako aktualne?"),
                        ui::Button::Yes | ui::Button::No)
                != ui::Button::Yes)
                return std::nullopt;
            // One "yes" covers the higher versions too, so they are not asked about.
            break;
        }
    }

    const int n = H.value(QStringLiteral("IDSPRAW")).toInt();
    // The copying receives this header as the state of the database's report; a new version
    // replaces it in DodajWersjeBazy.
    m_naglowekBazy = H;
    // A header with a negative version is written into without the questions about overwriting and
    // without the password.
    if (H.value(QStringLiteral("WERSJA")).toInt() < 0)
        return n;
    // Reloading was already agreed to in PorownajZWersjaBazy, so only the password remains.
    if (n != 0 && n == m_ponownieOtwarta) {
        m_ponownieOtwarta = 0;
        if (!haslo())
            return std::nullopt;
        return n;
    }
    // A header that is not approved is overwritten in place, keeping its version, after both a
    // "yes" and the password.
    if (!NaglowkiSprawozdan::Zatwierdzona(data(H.value(QStringLiteral("DATAZAK"))))) {
        if (zapytaj(ui::DialogKind::Confirmation,
                    QStringLiteral("Czy nadpisać wprowadzone lecz nie zatwierdzone sprawozdanie ") + kCudz + typ + kCudz
                        + QStringLiteral("? UWAGA! Nadpisanie sprawozdania musi być potwierdzone ponownym wpisaniem hasła."),
                    ui::Button::Yes | ui::Button::No)
            != ui::Button::Yes)
            return std::nullopt;
        if (!haslo())
            return std::nullopt;
        return n;
    }
    if (zapytaj(ui::DialogKind::Confirmation,
                QStringLiteral("Ostatnio wprowadzone sprawozdanie jest zamknięte. Czy wprowadzić importowane sprawozdanie jako "
                               "korektę?"),
                ui::Button::Yes | ui::Button::No)
        != ui::Button::Yes)
        return std::nullopt;
    // The newest header is approved, so it stays as it is and the import becomes the version after
    // it. No password is asked, because nothing is overwritten.
    return DodajWersjeBazy(B, podtyp, wersje.last().value(QStringLiteral("WERSJA")).toInt());
}

namespace {

// A report's savepoint in the group's transaction: rolled back to unless
// released. A savepoint that cannot be rolled back to leaves the group in an
// unknown state (`zepsuta`): the group is then rolled back whole.
class PunktRaportu {
public:
    PunktRaportu(InstrukcjeGrupy &baza, bool &zepsuta) : m_baza(baza), m_zepsuta(zepsuta)
    {
        // If this fails the constructor throws, no object exists and nothing is rolled back to.
        m_baza.wykonaj(QStringLiteral("SAVEPOINT ") + kPunktRaportu);
        m_czynny = true;
    }
    ~PunktRaportu() { wycofaj(); }
    PunktRaportu(const PunktRaportu &) = delete;
    PunktRaportu &operator=(const PunktRaportu &) = delete;
    // Keeps the report's writes as part of the group's transaction; they become permanent with the
    // group's commit.
    void zwolnij()
    {
        m_baza.wykonaj(QStringLiteral("RELEASE SAVEPOINT ") + kPunktRaportu);
        // Cleared after the statement, so that a failed release still lets the destructor roll the
        // report back.
        m_czynny = false;
    }
    // Undoes the report at most once and lets no exception out, because the destructor calls it
    // while another exception may be on its way. A failure is noted in m_zepsuta, and
    // zatwierdzGrupe then refuses the whole group.
    void wycofaj()
    {
        if (!m_czynny)
            return;
        m_czynny = false;
        try {
            m_baza.wykonaj(QStringLiteral("ROLLBACK TO SAVEPOINT ") + kPunktRaportu);
            // Rolling back to a savepoint leaves the savepoint itself in place, so it is released
            // as well before the name is used again.
            m_baza.wykonaj(QStringLiteral("RELEASE SAVEPOINT ") + kPunktRaportu);
        } catch (...) {
            m_zepsuta = true;
        }
    }

private:
    InstrukcjeGrupy &m_baza;
    bool &m_zepsuta;
    bool m_czynny = false;
};

} // namespace

// Gives the reason why a report cannot be loaded at all, or nullopt when the version choice may
// begin. It changes nothing, and sprobuj and wczytajJedno both call it, so they judge a report
// alike. The flag in the third result makes its message appear during a bulk load too.
std::optional<WczytanieDoBazy::Odmowa> WczytanieDoBazy::odmowa(const QVariantMap &B)
{
    const QString typ = tekstBufora(B.value(QStringLiteral("TYPSPR")));
    const int idJb = B.value(QStringLiteral("ID_JB")).toInt();
    if (typ.isEmpty())
        return Odmowa{QStringLiteral("brak typu sprawozdania - nie można wczytać do bazy")};
    // A unit the matching did not tie to a unit of this database.
    bool dopasowana = idJb > 0 && (!JednostkiDopasowane || JednostkiDopasowane->contains(idJb));
    // A bulk load has looked up the known units beforehand, while a single report queries JBDOP
    // and then JBOBS; one of them is enough.
    if (dopasowana && m_pamiec)
        dopasowana = m_pamiec->jednostki.contains(idJb);
    else if (dopasowana)
        dopasowana = db::scalar(m_baza, QStringLiteral("SELECT COUNT(*) FROM JBDOP WHERE ID_JB=?"), {idJb}).toInt() > 0
            || db::scalar(m_baza, QStringLiteral("SELECT COUNT(*) FROM JBOBS WHERE ID_JB=?"), {idJb}).toInt() > 0;
    if (!dopasowana)
        return Odmowa{QStringLiteral("Jednostka sprawozdania nie jest dopasowana do jednostki bazy - nie można wczytać do bazy")};
    // Negative values bar the report: -1 for errors, any other for non-standard reports. The value
    // 1 passes here and is later counted as a working version.
    const int zdarzImp = B.value(QStringLiteral("ZDARZIMP")).toInt();
    if (zdarzImp < 0)
        return Odmowa{zdarzImp == -1 ? QStringLiteral("Sprawozdanie z błędami - nie można wczytać do bazy")
                                     : QStringLiteral("Dla danego typu sprawozdania i jednostki istnieją sprawozdania "
                                                      "niestandardowe - nie można wczytać do bazy"),
                      true};
    if (BrakWierszy(B))
        return Odmowa{QStringLiteral("Sprawozdanie ma według nagłówka wiersze z danymi, a w pliku nie ma żadnego jego "
                                     "wiersza (plik mógł pochodzić od innej jednostki) - nie można wczytać do bazy; "
                                     "sprawozdania w bazie nie zmieniono")};
    return std::nullopt;
}

// Asks one question for report b and adds the answer to those already gathered for it. It is meant
// to run with the gathering transaction closed: with it open, zapytaj and haslo would throw
// instead of asking.
void WczytanieDoBazy::odpowiedz(int b, const Pytanie &p)
{
    const Odpowiedzi z = m_zebrane.take(b);
    m_odpowiedzi = z.pytania;
    m_haslo = z.haslo;
    if (p.haslo)
        haslo();
    else
        zapytaj(p.rodzaj, p.tekst, p.przyciski);
    m_zebrane.insert(b, Odpowiedzi{m_odpowiedzi, m_haslo});
}

// Runs a report's version choice as a rehearsal and undoes it, to learn which question it would
// ask next. Gotowe means that none is left, Pytanie and Haslo that one waits, and Koniec that
// gathering must stop at this report.
WczytanieDoBazy::Proba WczytanieDoBazy::sprobuj(int b)
{
    const QVariantMap B = m_pamiec->naglowki.value(b);
    if (B.isEmpty())
        return Proba::Gotowe;
    // A refusal shown during a bulk load goes through pokaz, which commits the group, so the
    // gathering ends before it.
    if (const std::optional<Odmowa> o = odmowa(B))
        return o->wBloku ? Proba::Koniec : Proba::Gotowe;
    const Odpowiedzi z = m_zebrane.value(b);
    m_odpowiedzi = z.pytania;
    m_haslo = z.haslo;
    m_pytanie.reset();
    try {
        PunktRaportu punkt(*m_instrukcje, m_grupa.zepsuta);
        int podtyp = PodajPodtyp(B);
        if (podtyp < 0)
            podtyp = B.value(QStringLiteral("PODTYP")).toInt();
        m_utworzony = false;
        m_naglowekBazy.clear();
        // The chosen header is of no interest here; what matters is whether a question is thrown
        // on the way.
        UstalWersjeDocelowa(B, podtyp);
        punkt.wycofaj();
        return Proba::Gotowe;
    } catch (const PytanieCzeka &) {
        // The savepoint was rolled back as the exception left the try block, and the question is
        // still in m_pytanie.
        return m_pytanie->haslo ? Proba::Haslo : Proba::Pytanie;
    } catch (const Exception &) {
        return Proba::Koniec;   // the report's own load meets the failure again and tells it
    } catch (const std::exception &) {
        return Proba::Koniec;   // the report's own load meets the failure again and tells it
    }
}

// Asks ahead the questions of report b and of those after it, up to one group's length, so that
// the reports can then be written in one transaction without stopping. The answers go to
// m_zebrane, where wczytajJedno picks them up. Everything tried in the database is rolled back. It
// does nothing outside a bulk load or inside an open transaction.
void WczytanieDoBazy::zbierzOdpowiedzi(int b)
{
    if (!m_pamiec || m_baza.inTransaction())
        return;
    const QList<int> &lista = m_pamiec->lista;
    const qsizetype od = lista.indexOf(b);
    if (od < 0)
        return;
    // From place 10 in a list of 800 with groups of 500, places 10 to 509 are covered. At least
    // one report is taken even if the group size is zero or less.
    const qsizetype koniec = std::min<qsizetype>(lista.size(), od + std::max(1, RaportowWGrupie));
    // The passwords the reports tried wait, in the reports' order, until
    // another question or the end: an answer to them changes nothing that a
    // later report's choice reads.
    QList<int> hasla;
    // Keys of the reports already tried. A second report with the same key would be compared with
    // what the first one writes, and that is not there yet, so gathering stops in front of it.
    QSet<QString> klucze;
    bool otwarta = false;
    // Safe to repeat: it acts only while the gathering transaction is open. It clears m_zbieranie,
    // so the questions that follow are asked and not thrown.
    const auto wycofaj = [&] {
        if (!otwarta)
            return;
        otwarta = false;
        m_zbieranie = false;
        m_instrukcje->zachowuj(false);
        try {
            if (m_baza.inTransaction())
                m_baza.rollback();
        } catch (...) {
            ZDutils::ZapiszBladWDzienniku(QStringLiteral("WczytanieDoBazy.zbierzOdpowiedzi"));
        }
    };
    const auto zapytajOHasla = [&] {
        // The list is emptied before the first prompt, so no password is asked twice.
        for (int h : std::exchange(hasla, {}))
            odpowiedz(h, Pytanie{true, ui::DialogKind::Information, {}, {}});
    };
    // Nothing tried stays, also when a question or the database fails.
    struct Wycofanie {
        std::function<void()> f;
        ~Wycofanie() { f(); }
    } wycofanie{wycofaj};
    // The step to the next report stands at the end of the body: after an answered question the
    // same report is tried again, because the answer may lead to another question.
    for (qsizetype j = od; j < koniec;) {
        const int id = lista.at(j);
        const QVariantMap B = m_pamiec->naglowki.value(id);
        QStringList czesci;
        for (const QVariant &v : klucz(B, B.value(QStringLiteral("PODTYP")).toInt()))
            czesci << v.toString();
        const QString kluczRaportu = czesci.join(QLatin1Char('|'));
        if (klucze.contains(kluczRaportu))
            break;
        if (!otwarta) {
            m_baza.startTransaction();
            m_instrukcje->zachowuj(true);
            m_zbieranie = true;
            otwarta = true;
        }
        const Proba p = sprobuj(id);
        if (p == Proba::Koniec)
            break;
        if (p == Proba::Pytanie) {
            // Asked with nothing held: the passwords before it first, then it.
            const Pytanie pytanie = *std::exchange(m_pytanie, std::nullopt);
            wycofaj();
            zapytajOHasla();
            odpowiedz(id, pytanie);
            continue;
        }
        // The password is the last thing UstalWersjeDocelowa asks, so the report counts as
        // finished and its prompt can wait.
        if (p == Proba::Haslo)
            hasla << id;
        klucze.insert(kluczRaportu);
        ++j;
    }
    wycofaj();
    zapytajOHasla();
}

// Loads one buffered report into the open group. With asPart the report belongs to a bulk load: no
// confirmation, fewer messages, and the plan rows are expected to be there already. Wczytane means
// written but not yet committed, so the group can still be refused later; Odrzucone is left for
// the caller to count.
WczytanieDoBazy::Skutek WczytanieDoBazy::wczytajJedno(int b, bool asPart)
{
    {
        // Answers gathered ahead of the report's load, if any.
        const Odpowiedzi z = m_zebrane.take(b);
        // Taken out of m_zebrane and not merged with the previous report's answers, which must not
        // serve this one.
        m_odpowiedzi = z.pytania;
        m_haslo = z.haslo;
    }
    m_pytanie.reset();
    QVariantMap B;
    if (m_pamiec) {
        B = m_pamiec->naglowki.value(b);
    } else {
        const QList<QVariantMap> bh =
            db::selectMaps(m_baza, QStringLiteral("SELECT * FROM BUF_JBSPRAWOZD WHERE IDSPRAW=? AND BUF_ID=?"), {b, m_bufId});
        if (!bh.isEmpty())
            B = wielkimi(bh.first());
    }
    if (B.isEmpty()) {
        m_wynik.zdarzenia << QStringLiteral("Sprawozdania %1 nie ma w buforze.").arg(b);
        return Skutek::Odrzucone;
    }
    B = TypWczytywany(B);
    const QString typ = tekstBufora(B.value(QStringLiteral("TYPSPR")));
    if (const std::optional<Odmowa> o = odmowa(B)) {
        // A report without a type is passed over in silence.
        if ((o->wBloku || !asPart) && !typ.isEmpty())
            pokaz(ui::DialogKind::Error, o->powod);
        zdarzenie(B, o->powod);
        return Skutek::Odrzucone;
    }
    if (!asPart
        && pokaz(ui::DialogKind::Confirmation, QStringLiteral("Czy jesteś pewien, że chcesz wczytać sprawozdanie?"),
                 ui::Button::Yes | ui::Button::No)
            != ui::Button::Yes)
        return Skutek::Odrzucone;

    QString blad;
    int konflikty = 0;
    // Rounds: each question sends the report back once; each conflict with
    // another workstation once more, up to five.
    for (int runda = 0; runda < 64; ++runda) {
        otworzGrupe();
        try {
            // Declared inside the try, so on an exception it is rolled back before the handler
            // runs. The handlers can then commit the group, which holds only the finished reports
            // before this one.
            PunktRaportu punkt(*m_instrukcje, m_grupa.zepsuta);
            // In a bulk load the plan rows were copied and committed before the first report.
            if (!asPart)
                PrzepiszPlan(PelneArchiwum ? QString() : typ);
            int podtyp = PodajPodtyp(B);
            if (podtyp < 0)
                podtyp = B.value(QStringLiteral("PODTYP")).toInt();   // a type without a plan keeps its own
            podtyp = PodtypZnacznika(B, podtyp);
            m_utworzony = false;
            m_naglowekBazy.clear();
            const std::optional<int> n = UstalWersjeDocelowa(B, podtyp);
            if (!n) {
                // Also takes back a header reopened by the stamp question, so a declined report
                // leaves no trace.
                punkt.wycofaj();
                zdarzenie(B, QStringLiteral("nie wczytano"));
                // WczytajSprawozdanie reads this to tell the user that the report in the database
                // was left unchanged.
                m_pozostawione = nazwaTypu(B);
                return Skutek::Odrzucone;
            }
            if (PoWyborzeWersji)
                PoWyborzeWersji(*n);
            KopiaSprawozdania kopia(m_baza, m_bufId);
            kopia.Struktura = m_struktura;
            kopia.Instrukcje = m_instrukcje;
            kopia.Zawartosc = m_pamiec ? m_pamiec->zawartosc : nullptr;
            // Tells the copying whether it fills a header made a moment ago or replaces the
            // content of an existing one.
            kopia.NowyNaglowek = m_utworzony;
            kopia.PelneArchiwum = PelneArchiwum;
            kopia.RokPliku = RokPliku.isEmpty() ? tekstBufora(B.value(QStringLiteral("ROK"))) : RokPliku;
            kopia.Dzisiaj = Dzisiaj;
            const OkresSprawozdawczy okres(Rok(tekstBufora(B.value(QStringLiteral("ROK")))),
                                           KodOkresu(tekstBufora(B.value(QStringLiteral("OKRES")))));
            kopia.NoweFormularzeN = okres.odDnia(QDate(2008, 1, 1));
            kopia.Bilans = Bilans ? Bilans : [this](const QString &typB, int nB, int bB) {
                PozycjeBilansuWczytanie(m_baza, m_bufId).PrzepiszBilans(typB, nB, bB);
            };
            kopia.PrzepiszSprawozdanie(*n, b, B, m_naglowekBazy);
            punkt.zwolnij();
            // Added after the release, so the list holds only reports whose writes stay in the
            // group.
            m_grupa.zapisane << B;
            return Skutek::Wczytane;
        } catch (const PytanieCzeka &) {
            // Back at the savepoint: the group before the report is
            // committed, the question asked with no transaction open, and
            // the report chosen again with the answer.
            zatwierdzGrupe();
            const Pytanie p = *std::exchange(m_pytanie, std::nullopt);
            // The commit has closed the group's transaction, so this time the question is shown;
            // its answer is in memory for the next round.
            if (p.haslo)
                haslo();
            else
                zapytaj(p.rodzaj, p.tekst, p.przyciski);
            // The questions of this report and of the next ones gathered
            // before any is written (a bulk load).
            if (asPart && m_pamiec) {
                // Put where sprobuj looks, so the rehearsal starts with this report and does not
                // repeat the question just answered. Afterwards the full set is taken back for the
                // next round.
                m_zebrane.insert(b, Odpowiedzi{m_odpowiedzi, m_haslo});
                zbierzOdpowiedzi(b);
                const Odpowiedzi z = m_zebrane.take(b);
                m_odpowiedzi = z.pytania;
                m_haslo = z.haslo;
            }
            continue;
        } catch (const EDBEngineError &e) {
            // Another workstation wrote the same version meanwhile: the
            // group is committed and the report chosen again in a new
            // transaction, which sees that version.
            if ((e.isKeyViolation() || e.errorCode() == EDBEngineError::LockConflict) && ++konflikty < 5) {
                zatwierdzGrupe();
                continue;
            }
            blad = e.message();
            break;
        } catch (const Exception &e) {
            blad = e.message();
            break;
        } catch (const std::exception &e) {
            blad = QString::fromLocal8Bit(e.what());
            break;
        }
    }
    // No error message means that all 64 rounds were used up by questions.
    if (blad.isEmpty())
        blad = QStringLiteral("zbyt wiele pytań o jedno sprawozdanie");
    const QString t = QStringLiteral("Błąd wczytywania sprawozdania - nic nie zapisano: ") + blad;
    zdarzenie(B, t);
    if (!asPart)
        pokaz(ui::DialogKind::Error, t);
    return Skutek::Odrzucone;
}

// Loads a single report and commits it straight away. Returns true only when the report was both
// written and counted by zatwierdzGrupe. The result is not cleared here, so counts and events add
// to those already in m_wynik.
bool WczytanieDoBazy::WczytajSprawozdanie(int idSprawBufora, bool asPart)
{
    if (!asPart)
        m_struktura = std::make_shared<PamiecStruktury>(m_baza);
    const int przed = m_wynik.wczytane;
    m_pozostawione.clear();
    const Skutek s = wczytajJedno(idSprawBufora, asPart);
    // A report alone is its own group.
    zatwierdzGrupe();
    // The comparison with the earlier count catches a report that was written but lost in a failed
    // commit.
    const bool zapisane = s == Skutek::Wczytane && m_wynik.wczytane > przed;
    // A report lost in the commit was counted as rejected by zatwierdzGrupe, so only the other
    // refusals are added here; for the lost one the last event is shown.
    if (s != Skutek::Wczytane)
        ++m_wynik.odrzucone;
    else if (!zapisane && !asPart)
        ui::dialogs().messageDialog(ui::DialogKind::Error, m_wynik.zdarzenia.value(m_wynik.zdarzenia.size() - 1));
    // Left as the database holds it after the answers to the questions: the
    // user is told, so that the end of the load is not taken for a success.
    if (s != Skutek::Wczytane && !asPart && !m_pozostawione.isEmpty())
        ui::dialogs().messageDialog(ui::DialogKind::Information,
                                    QStringLiteral("Sprawozdanie ") + kCudz + m_pozostawione + kCudz
                                        + QStringLiteral(" nie zostało wczytane; sprawozdanie w bazie pozostało bez zmian."));
    if (zapisane && !asPart)
        PrzepiszDaneJednostek();
    return zapisane;
}

// Loads the listed reports in order, group by group, and ends with the summary. The caller must
// have asked for confirmation and copied the plan rows. While m_pamiec exists the class works in
// bulk mode: headers, known units, flags and an unprompted password check are read from it.
bool WczytanieDoBazy::wczytajListe(const QList<int> &lista)
{
    m_wynik = {};
    m_wynik.niewczytane = NiewczytaneZPliku;
    m_struktura = std::make_shared<PamiecStruktury>(m_baza);
    // What every report of the load needs, looked up at once.
    m_pamiec = std::make_unique<PamiecWczytania>();
    for (const QVariantMap &m :
         db::selectMaps(m_baza, QStringLiteral("SELECT * FROM BUF_JBSPRAWOZD WHERE BUF_ID=?"), {m_bufId})) {
        // Stored under the received type, so that gathering the answers and the loading itself
        // build the same key.
        const QVariantMap B = TypWczytywany(wielkimi(m));
        m_pamiec->naglowki.insert(B.value(QStringLiteral("IDSPRAW")).toInt(), B);
    }
    for (const QVariantList &r : db::selectRows(
             m_baza, QStringLiteral("SELECT DISTINCT s.ID_JB FROM BUF_JBSPRAWOZD s WHERE s.BUF_ID=? AND s.ID_JB>0 AND "
                                    "(EXISTS (SELECT 1 FROM JBDOP d WHERE d.ID_JB=s.ID_JB) OR "
                                    "EXISTS (SELECT 1 FROM JBOBS o WHERE o.ID_JB=s.ID_JB))"),
             {m_bufId}))
        m_pamiec->jednostki.insert(r.value(0).toInt());
    // The units' names serve only the progress display; if a report has more than one, the first
    // is kept.
    if (Postep)
        for (const QVariantList &r : db::selectRows(
                 m_baza, QStringLiteral("SELECT s.IDSPRAW, o.NAZWA FROM BUF_JBSPRAWOZD s JOIN JBOBS o ON o.ID_JB=s.ID_JB AND "
                                        "o.ROK=s.ROK AND o.OKRES=s.OKRES AND o.OKRES2=s.OKRES2 WHERE s.BUF_ID=?"),
                 {m_bufId}))
            if (!m_pamiec->nazwy.contains(r.value(0).toInt()))
                m_pamiec->nazwy.insert(r.value(0).toInt(), tekstBufora(r.value(1)));
    m_pamiec->zawartosc = std::make_shared<ZawartoscBufora>(m_baza, m_bufId);
    m_pamiec->lista = lista;
    m_zebrane.clear();
    struct Koniec {
        WczytanieDoBazy &w;
        ~Koniec()
        {
            // An exception out of the loop: what the group holds is not kept
            // half-counted.
            if (w.m_grupa.wlasna && w.m_baza.inTransaction())
                w.zatwierdzGrupe();
            w.m_pamiec.reset();
            w.m_zebrane.clear();
        }
    } koniec{*this};
    for (int i = 0; i < lista.size(); ++i) {
        if (Postep) {
            const QVariantMap B = m_pamiec->naglowki.value(lista.at(i));
            const QString nazwa = m_pamiec->nazwy.value(lista.at(i));
            PostepWczytania p;
            p.jednostka = nazwa.isEmpty() ? tekstBufora(B.value(QStringLiteral("ID_JB"))) : nazwa;
            p.sprawozdanie = nazwaTypu(B) + QStringLiteral(" wersja ") + tekstBufora(B.value(QStringLiteral("WERSJA")));
            p.numer = i + 1;
            p.liczba = lista.size();
            // True before the first report and after a commit, false while a group is open, when a
            // dialog would keep its locks.
            p.mozePytac = !pytanieOdlozone();
            if (!Postep(p)) {
                // Reports not reached are not counted as rejected; the summary says that the load
                // was interrupted.
                m_wynik.przerwane = true;
                break;
            }
        }
        // Only refusals known now are counted; those from a failed commit are added by
        // zatwierdzGrupe.
        if (wczytajJedno(lista.at(i), true) != Skutek::Wczytane)
            ++m_wynik.odrzucone;
        if (grupaPelna())
            zatwierdzGrupe();
    }
    // The last group, or the finished reports of a cancelled load.
    zatwierdzGrupe();
    // Runs after the last group is closed, so a failure here does not undo the reports.
    PrzepiszDaneJednostek();
    ui::dialogs().messageDialog(m_wynik.odrzucone > 0 || m_wynik.robocze > 0 || m_wynik.przerwane || !m_wynik.niewczytane.isEmpty()
                                    ? ui::DialogKind::Warning
                                    : ui::DialogKind::Information,
                                m_wynik.Podsumowanie());
    // Working versions and items not read from the file turn the summary into a warning but do not
    // make the result false.
    return m_wynik.odrzucone == 0 && !m_wynik.przerwane;
}

// Loads the whole buffer in the order of IDSPRAW. False may mean an empty buffer, a declined
// confirmation, a rejected report or an interrupted load.
bool WczytanieDoBazy::WczytajWszystkie()
{
    QList<int> lista;
    for (const QVariantList &r : db::selectRows(
             m_baza, QStringLiteral("SELECT IDSPRAW FROM BUF_JBSPRAWOZD WHERE BUF_ID=? ORDER BY IDSPRAW"), {m_bufId}))
        lista << r.value(0).toInt();
    if (lista.isEmpty()) {
        ui::dialogs().messageDialog(ui::DialogKind::Warning, QStringLiteral("Brak sprawozdań w buforze."), ui::Button::Yes);
        return false;
    }
    if (ui::dialogs().messageDialog(ui::DialogKind::Confirmation,
                                    QStringLiteral("Czy jesteś pewien, że chcesz wczytać sprawozdania?"),
                                    ui::Button::Yes | ui::Button::No)
        != ui::Button::Yes)
        return false;
    {
        // The plan rows get a transaction of their own, finished before the first group opens, so
        // undoing a group does not remove them.
        TransakcjaSprawozdan t(&m_baza);
        PrzepiszPlan(QString());
        t.zatwierdz();
    }
    return wczytajListe(lista);
}

// Loads the chosen reports in the order given, which is also the order in which their questions
// appear.
bool WczytanieDoBazy::WczytajWybrane(const QList<int> &idSprawBufora)
{
    if (ui::dialogs().messageDialog(ui::DialogKind::Confirmation,
                                    QStringLiteral("Czy jesteś pewien, że chcesz wczytać sprawozdania?"),
                                    ui::Button::Yes | ui::Button::No)
        != ui::Button::Yes)
        return false;
    {
        // The plan entries of the selected reports' types (all of them after a whole archive).
        TransakcjaSprawozdan t(&m_baza);
        if (PelneArchiwum) {
            PrzepiszPlan(QString());
        } else {
            QStringList typy;
            for (int id : idSprawBufora)
                typy << tekstBufora(db::scalar(m_baza, QStringLiteral("SELECT TYPSPR FROM BUF_JBSPRAWOZD WHERE IDSPRAW=? AND BUF_ID=?"),
                                         {id, m_bufId}));
            // Several reports often share a type, and one pass over the plan rows of a type is
            // enough.
            typy.removeDuplicates();
            for (const QString &t2 : typy)
                if (!t2.isEmpty())
                    PrzepiszPlan(t2);
        }
        t.zatwierdz();
    }
    return wczytajListe(idSprawBufora);
}

} // namespace import
