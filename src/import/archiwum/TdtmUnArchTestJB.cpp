/*
 * Reads the rows an import left in one workstation's buffer tables, finds those that break the
 * checks, and turns each finding into an in-memory event with row details. The free functions at
 * the end choose the report types and run the check methods on one checker object. A typical check
 * gathers distinct codes or groups by SQL, tests them, and passes the failing rows to Zglos, which
 * adds the event, copies the details and marks the reports. When the reader supplies knowledge of
 * the rows it wrote, the checks use that instead of the matching queries. The chapter sum check
 * has entry points of its own and needs no dictionary.
 */
#include "import/archiwum/TdtmUnArchTestJB.h"

#include "core/uOkresy.h"
#include "core/uTypySpr.h"
#include "import/bufor/BuforImportu.h"
#include "reports/framework/RodzajeTypow.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "reports/framework/TransakcjaSprawozdan.h"
#include "reports/framework/formularz/SumyKomorek.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <functional>

namespace import {

namespace {

const QString kNiezgodnosc = QStringLiteral("Niezgodność ze słown. klas. budżetowej");
const QString kOtwarte = QStringLiteral("Sprawozdanie zostanie zaczytane jako otwarte");
const QString kPodwojneKlas = QStringLiteral(" - podwójne rekordy z tej samej podziałki klas.");
const QString kPozostanieOtwarte = QStringLiteral("Sprawozdanie po zaczytaniu z bufora pozostanie otwarte do edycji.");
const QString kNowaLinia = QStringLiteral("\r\n");

// A column the row lacks reads as an empty text, so one detail routine can serve queries with
// different column lists. Trimming lets codes padded in one table match unpadded ones in another.
QString tekstKolumny(const QVariantMap &w, const char *kolumna)
{
    return w.value(QString::fromLatin1(kolumna)).toString().trimmed();
}

// A missing, null or non-numeric column gives 0.
int liczbaKolumny(const QVariantMap &w, const char *kolumna)
{
    return w.value(QString::fromLatin1(kolumna)).toInt();
}

// A date of the dictionary is an open end when empty.
bool wazna(const QDate &dpocz, const QDate &dkon, const QDate &dzien)
{
    // Both ends are inclusive: a version ending on 31 March is still valid for a period whose last
    // day is 31 March.
    return (!dpocz.isValid() || dpocz <= dzien) && (!dkon.isValid() || dkon >= dzien);
}

// A chapter's key in the dictionary and in the rows: section and chapter, trimmed.
QString kodRozdzialu(const QVariantMap &w)
{
    // The separator keeps the two codes apart, so different splits of the same digits cannot give
    // one key. The dictionary side and the row side must both build their keys here, or no chapter
    // would be found.
    return tekstKolumny(w, "DZIAL") + u'|' + tekstKolumny(w, "ROZDZIAL");
}

// The grouping of the doubled-rows check of the revenue and expenditure rows:
// one report's rows (IDSPRAW) of one classification line.
const QString kGrupaDW = QStringLiteral("ID_JB, ROK, KWARTAL, WK, PK, GK, GT, IDSPRAW, DZIAL, ROZDZIAL, PAR, PAR4");

} // namespace

// ---- events ---------------------------------------------------------------------------------

int ZdarzeniaBufora::Dodaj(const QString &typSpr, const QString &opis, int podtyp)
{
    // The number is taken before the counter moves, so the first event gets 1. Callers need the
    // returned number to attach details afterwards.
    ZdarzenieBufora z;
    z.IdZd = m_nastepny++;
    z.TypSpr = typSpr.left(6);
    z.Podtyp = podtyp;
    z.Opis = opis;
    m_lista.append(z);
    return z.IdZd;
}

// Searches the list for the event with this number and appends one detail to it; an unknown number
// adds nothing. Texts are cut to fixed widths after trimming, so padding does not use up the
// width.
void ZdarzeniaBufora::DopiszSzczegol(const QVariantMap &w, int idZd, bool zPar4)
{
    for (ZdarzenieBufora &z : m_lista) {
        if (z.IdZd != idZd)
            continue;
        SzczegolZdarzenia s;
        s.NazwaJST = tekstKolumny(w, "NAZWAJST").left(40);
        s.ID_JST = liczbaKolumny(w, "ID_JST");
        s.REGON = tekstKolumny(w, "REGON").left(9);
        s.ROK = tekstKolumny(w, "ROK").left(2);
        s.KWARTAL = tekstKolumny(w, "KWARTAL").left(1);
        s.idspraw = liczbaKolumny(w, "IDSPRAW");
        s.ILE = liczbaKolumny(w, "ILE");
        s.WK = tekstKolumny(w, "WK").left(2);
        s.PK = tekstKolumny(w, "PK").left(2);
        s.GK = tekstKolumny(w, "GK").left(2);
        s.GT = tekstKolumny(w, "GT").left(1);
        s.PT = tekstKolumny(w, "PT").left(1);
        s.ZWK = tekstKolumny(w, "ZWK").left(4);
        s.DZIAL = tekstKolumny(w, "DZIAL").left(3);
        s.ROZDZIAL = tekstKolumny(w, "ROZDZIAL").left(5);
        // Each part is trimmed before joining, so PAR "302" and PAR4 "0" give "3020" even when PAR
        // is stored with trailing spaces.
        s.PAR = (zPar4 ? tekstKolumny(w, "PAR") + tekstKolumny(w, "PAR4") : tekstKolumny(w, "PAR")).left(10);
        s.KOD = tekstKolumny(w, "KOD").left(1);
        z.Szczegoly.append(s);
        return;
    }
}

void ZdarzeniaBufora::DopiszSzczegoly(const QList<QVariantMap> &wiersze, int idZd, bool zPar4)
{
    for (const QVariantMap &w : wiersze)
        DopiszSzczegol(w, idZd, zPar4);
}

// Numbering restarts with the list, so event numbers obtained before this call must not be used
// for details afterwards: they may come to name other events.
void ZdarzeniaBufora::Wyczysc()
{
    m_lista.clear();
    m_nastepny = 1;
}

// ---- the checks ----------------------------------------------------------------------------

TdtmUnArchTestJB::TdtmUnArchTestJB(db::Database &slowniki, db::Database &bufor, int bufId,
                                   ZdarzeniaBufora &zdarzenia, const QString &typJst)
    : m_slowniki(slowniki), m_bufor(bufor), m_bufId(bufId), m_zdarzenia(zdarzenia), m_typJst(typJst.trimmed())
{
    // Every buffer query is limited by this id, so a zero or negative one is refused here, before
    // a statement can run with it.
    if (m_bufId <= 0)
        throw EAbstractError(QStringLiteral("Brak identyfikatora bufora importu: bufor nie został sprawdzony."));
}

// Null has three causes: the reader passed nothing, it has no entry for this table, or the entry
// is flagged as not known. Callers treat them alike and query the database. The pointer leads into
// the reader's own object, which must outlive the checks.
const ZnaneWierszeDW *TdtmUnArchTestJB::znane(const QString &tabela) const
{
    if (!m_znane)
        return nullptr;
    const auto it = m_znane->constFind(tabela);
    if (it == m_znane->cend())
        return nullptr;
    return it->znane ? &it.value() : nullptr;
}

// The statement must hold exactly one placeholder, the one for BUF_ID, because a single value is
// bound.
QList<QVariantMap> TdtmUnArchTestJB::Wiersze(const QString &sql)
{
    return db::selectMaps(m_bufor, sql, {m_bufId});
}

// Loads all versions of the dictionary with one query, grouped by trimmed code, then tests each
// code in memory. One version must meet both conditions at once: a version valid on the day with
// GPW "GP" passes for the letter "G" but not for "S". A code the dictionary does not hold has an
// empty version list and so fails. The table name goes into the SQL text unbound, so pass only
// fixed names.
QSet<QString> TdtmUnArchTestJB::BledneParagrafy(const QSet<QString> &kody, const QString &slownik, const QDate &dzien,
                                                const QString &litera)
{
    QHash<QString, QList<WersjaSlownika>> wersje;
    for (const QVariantMap &w :
         db::selectMaps(m_slowniki, QStringLiteral("SELECT PAR, DPOCZ, DKON, GPW FROM %1 ORDER BY PAR, HIST").arg(slownik)))
        wersje[tekstKolumny(w, "PAR")].append({w.value(QStringLiteral("DPOCZ")).toDate(), w.value(QStringLiteral("DKON")).toDate(),
                                        tekstKolumny(w, "GPW")});
    QSet<QString> bledne;
    for (const QString &kod : kody) {
        bool jest = false;
        for (const WersjaSlownika &v : wersje.value(kod))
            if (wazna(v.dpocz, v.dkon, dzien) && v.gpw.contains(litera)) {
                jest = true;
                break;
            }
        if (!jest)
            bledne.insert(kod);
    }
    return bledne;
}

// Reduces the rows to their distinct codes, has the other overload test those, then filters the
// rows. A paragraph used in a thousand rows is therefore tested once, and the result keeps the
// order of the input.
QList<QVariantMap> TdtmUnArchTestJB::BledneParagrafy(const QList<QVariantMap> &wiersze, const QString &slownik,
                                                     const QDate &dzien, const QString &litera)
{
    QSet<QString> kody;
    for (const QVariantMap &w : wiersze)
        kody.insert(tekstKolumny(w, "PAR"));
    const QSet<QString> bledne = BledneParagrafy(kody, slownik, dzien, litera);
    QList<QVariantMap> wynik;
    for (const QVariantMap &w : wiersze)
        if (bledne.contains(tekstKolumny(w, "PAR")))
            wynik.append(w);
    return wynik;
}

// Works like the paragraph test but on section and chapter together and by dates alone; the GPW
// field of the versions stays empty and is not consulted.
QSet<QString> TdtmUnArchTestJB::BledneRozdzialy(const QSet<QString> &kody, const QDate &dzien)
{
    QHash<QString, QList<WersjaSlownika>> wersje;
    for (const QVariantMap &w :
         db::selectMaps(m_slowniki, QStringLiteral("SELECT DZIAL, ROZDZIAL, DPOCZ, DKON FROM S_ROZDZ ORDER BY DZIAL, ROZDZIAL, HIST")))
        wersje[kodRozdzialu(w)].append({w.value(QStringLiteral("DPOCZ")).toDate(), w.value(QStringLiteral("DKON")).toDate(), {}});
    QSet<QString> bledne;
    for (const QString &kod : kody) {
        bool jest = false;
        for (const WersjaSlownika &v : wersje.value(kod))
            if (wazna(v.dpocz, v.dkon, dzien)) {
                jest = true;
                break;
            }
        if (!jest)
            bledne.insert(kod);
    }
    return bledne;
}

// Several failing rows often belong to one report, so the set of ids already handled limits this
// to one UPDATE per report.
void TdtmUnArchTestJB::Oznacz(const QList<QVariantMap> &wiersze)
{
    QSet<int> oznaczone;
    for (const QVariantMap &w : wiersze) {
        const int id = liczbaKolumny(w, "IDSPRAW");
        if (oznaczone.contains(id))
            continue;
        oznaczone.insert(id);
        m_bufor.execute(QStringLiteral("UPDATE BUF_JBSPRAWOZD SET ZDARZIMP=? WHERE IDSPRAW=? AND BUF_ID=?"),
                        {1, id, m_bufId});
    }
}

// The early return keeps events without details out of the list and leaves the reports unmarked.
// The event has to be added first, since its number ties the details to it. The marks go into
// whatever transaction the calling check has opened; the events are held in memory, outside it.
void TdtmUnArchTestJB::Zglos(const QString &typ, const QString &opis, const QList<QVariantMap> &wiersze, bool zPar4)
{
    if (wiersze.isEmpty())
        return;
    const int id = m_zdarzenia.Dodaj(typ, opis);
    m_zdarzenia.DopiszSzczegoly(wiersze, id, zPar4);
    Oznacz(wiersze);
}

// Produces up to three events for a type: wrong paragraphs, wrong chapters and doubled lines.
// Codes are judged on the last day of the period, not on the day of import. A type whose buffer
// table does not exist is skipped.
void TdtmUnArchTestJB::SprawdzWierszeRozdzialow(const OpisTypuSprawozdania &opis, const QString &rok, const QString &okres)
{
    const QString &typ = opis.kod;
    const bool dochody = typ == QLatin1String("D");
    const QString tabela = QStringLiteral("BUF_") + TabeleSumRozdzialow(opis).first;
    if (!m_bufor.tableExists(tabela))
        return;
    const QDate dzien = uOkresy::KoniecOkresu(rok, okres);
    const QString nazwa = QStringLiteral("Sprawozdanie o ") + opis.oCzym;
    const QString koniec = dochody ? kNowaLinia + kOtwarte : QString();

    TransakcjaSprawozdan t(&m_bufor);
    // Each code is looked up once: the distinct paragraphs and chapters of
    // the rows in force. The rows themselves are read only when a code
    // fails (all their columns, for the events' details), in report order.
    // The reader that has just written the rows knows the codes.
    const ZnaneWierszeDW *znaneWiersze = znane(tabela);
    QSet<QString> paragrafy, rozdzialy;
    if (znaneWiersze) {
        paragrafy = znaneWiersze->paragrafy;
        rozdzialy = znaneWiersze->rozdzialy;
    } else {
        // STATUS '0' leaves out the chapter sum rows, which carry STATUS '1' and are compared
        // separately in SprawdzSumyRozdzialow.
        for (const QVariantMap &w : Wiersze(QStringLiteral("SELECT DISTINCT PAR FROM %1 WHERE STATUS='0' AND BUF_ID=?").arg(tabela)))
            paragrafy.insert(tekstKolumny(w, "PAR"));
        for (const QVariantMap &w :
             Wiersze(QStringLiteral("SELECT DISTINCT DZIAL, ROZDZIAL FROM %1 WHERE STATUS='0' AND BUF_ID=?").arg(tabela)))
            rozdzialy.insert(kodRozdzialu(w));
    }
    // Revenue and expenditure paragraphs have separate dictionaries, and the letter sought in GPW
    // is that of the working unit's kind, unlike the fixed "S" in SprawdzRB3.
    const QSet<QString> bledneParagrafy =
        BledneParagrafy(paragrafy, dochody ? QStringLiteral("S_PARD") : QStringLiteral("S_PARW"), dzien, m_typJst);
    const QSet<QString> bledneRozdzialy = BledneRozdzialy(rozdzialy, dzien);
    QList<QVariantMap> zlyParagraf, zlyRozdzial;
    // One pass fills both lists, so a row with a bad paragraph and a bad chapter appears in both
    // events.
    if (!bledneParagrafy.isEmpty() || !bledneRozdzialy.isEmpty())
        for (const QVariantMap &w :
             Wiersze(QStringLiteral("SELECT * FROM %1 WHERE STATUS='0' AND BUF_ID=? ORDER BY IDSPRAW, IDD").arg(tabela))) {
            if (bledneParagrafy.contains(tekstKolumny(w, "PAR")))
                zlyParagraf.append(w);
            if (bledneRozdzialy.contains(kodRozdzialu(w)))
                zlyRozdzial.append(w);
        }
    Zglos(typ, kNiezgodnosc + kNowaLinia + nazwa + QStringLiteral(" - błędne paragrafy.") + koniec, zlyParagraf, false);
    Zglos(typ, kNiezgodnosc + kNowaLinia + nazwa + QStringLiteral(" - błędne rozdziały.") + koniec, zlyRozdzial, false);

    // Rows doubled in the whole line are doubled in its classification
    // within the report: that narrower grouping, much cheaper, finds none in
    // a sound file, and the whole one is then not needed.
    QList<QVariantMap> podwojne;
    bool mozliwe = false;
    if (znaneWiersze) {
        mozliwe = znaneWiersze->mozliwePodwojne;
    } else {
        // Only the existence of a group matters here, so one fetched row answers the question.
        // There is no STATUS condition, unlike in the code lookups above, so sum rows are grouped
        // as well.
        db::Statement st(m_bufor, QStringLiteral("SELECT IDSPRAW FROM %1 WHERE BUF_ID=? GROUP BY IDSPRAW, DZIAL, ROZDZIAL, PAR, PAR4 "
                                                 "HAVING COUNT(*) > 1")
                                      .arg(tabela));
        st.bindAll({m_bufId});
        st.exec();
        mozliwe = st.next();
        st.reset();
    }
    // The narrow test can give a false alarm: two rows of a report alike in section, chapter, PAR
    // and PAR4 but different in WK pass it, and this full grouping then returns nothing. ID_JST is
    // not a grouping column, so MAX supplies one value for the event's detail.
    if (mozliwe)
        podwojne = Wiersze(QStringLiteral("SELECT %1, COUNT(*) AS ILE, MAX(ID_JST) AS ID_JST FROM %2 WHERE BUF_ID=? GROUP BY %1 "
                                          "HAVING COUNT(*) > 1 ORDER BY %1")
                               .arg(kGrupaDW, tabela));
    Zglos(typ,
          (dochody ? QStringLiteral("BŁĄD! Spr. o doch. ") : QStringLiteral("BŁĄD! Spr. o wyd. ")) + kPodwojneKlas
              + kNowaLinia + kPozostanieOtwarte,
          podwojne, !dochody);
    t.zatwierdz();
}

// Checks the revenue rows (KOD 'G') against S_PARD, the expenditure rows (KOD 'M') against S_PARW,
// then doubled lines. The plan test at the top matters because the single-type SprawdzBufor sends
// every type here that its other branches did not take.
void TdtmUnArchTestJB::SprawdzRB3(const OpisTypuSprawozdania &opis, const QString &rok, const QString &okres)
{
    // The types kept under a plan naming the section and chapter.
    if (!TypySprawozdan::PlanZDzialem(opis))
        return;
    const QString &typ = opis.kod;
    const QString tabela = TabeleSprawozdan::TabelaBuforaTypu(typ);
    if (!m_bufor.tableExists(tabela))
        return;
    const QDate dzien = uOkresy::KoniecOkresu(rok, okres);
    // These columns feed the event details; those not listed, such as REGON or NAZWAJST, come out
    // empty there.
    const QString kolumny = QStringLiteral("IDD, ROK, KWARTAL, IDSPRAW, WK, PK, GK, GT, PT, DZIAL, ROZDZIAL, PAR, KOD");

    TransakcjaSprawozdan t(&m_bufor);
    // The Rb-3x rows are the budget's own paragraphs: the kind sought is "S".
    const QList<QVariantMap> dochody =
        Wiersze(QStringLiteral("SELECT %1 FROM %2 WHERE KOD='G' AND BUF_ID=? ORDER BY IDSPRAW, IDD").arg(kolumny, tabela));
    Zglos(typ,
          kNiezgodnosc + kNowaLinia + QStringLiteral("Sprawozdanie ") + typ + QStringLiteral(" - błędne paragrafy dochodowe.")
              + kNowaLinia + kOtwarte,
          BledneParagrafy(dochody, QStringLiteral("S_PARD"), dzien, QStringLiteral("S")), false);
    const QList<QVariantMap> wydatki =
        Wiersze(QStringLiteral("SELECT %1 FROM %2 WHERE KOD='M' AND BUF_ID=? ORDER BY IDSPRAW, IDD").arg(kolumny, tabela));
    Zglos(typ,
          kNiezgodnosc + kNowaLinia + QStringLiteral("Sprawozdanie ") + typ + QStringLiteral(" - błędne paragrafy wydatkowe.")
              + kNowaLinia + kOtwarte,
          BledneParagrafy(wydatki, QStringLiteral("S_PARW"), dzien, QStringLiteral("S")), false);

    // KOD is part of the grouping, so the same paragraph on a 'G' row and an 'M' row is not a
    // doubled line.
    const QString grupa = QStringLiteral("ROK, KWARTAL, WK, PK, GK, GT, DZIAL, ROZDZIAL, PAR, PAR4, KOD, IDSPRAW");
    const QList<QVariantMap> podwojne =
        Wiersze(QStringLiteral("SELECT %1, COUNT(*) AS ILE, MAX(ID_JST) AS ID_JST FROM %2 WHERE BUF_ID=? GROUP BY %1 "
                               "HAVING COUNT(*) > 1 ORDER BY %1")
                    .arg(grupa, tabela));
    Zglos(typ, QStringLiteral("BŁĄD! Spr. ") + typ + kPodwojneKlas + kNowaLinia + kPozostanieOtwarte, podwojne, true);
    t.zatwierdz();
}

// For types where a report should have one row: a second row with the same header columns is a
// finding whatever its other contents, as the grouping holds no classification columns.
void TdtmUnArchTestJB::SprawdzPodwojne(const OpisTypuSprawozdania &opis)
{
    // The table of the forms the declaration serves (Rb-N is checked only on
    // the forms before 2008, JBN2), whatever the session's period.
    const QString &typ = opis.kod;
    const QString tabela =
        QStringLiteral("BUF_") + TabeleSprawozdan::TabelaTypu(typ, opis.obowiazuje(TypySprawozdan::PoczatekFormularzy2008));
    // A bare prefix means the type has no table for these forms, so there is nothing to check.
    if (tabela == QLatin1String("BUF_") || !m_bufor.tableExists(tabela))
        return;
    const QString grupa = QStringLiteral("ROK, KWARTAL, WK, PK, GK, GT, IDSPRAW");
    TransakcjaSprawozdan t(&m_bufor);
    const QList<QVariantMap> podwojne =
        Wiersze(QStringLiteral("SELECT %1, COUNT(*) AS ILE, MAX(ID_JST) AS ID_JST FROM %2 WHERE BUF_ID=? GROUP BY %1 "
                               "HAVING COUNT(*) > 1 ORDER BY %1")
                    .arg(grupa, tabela));
    // Nothing has been written at this point, so leaving without zatwierdz loses nothing.
    if (podwojne.isEmpty())
        return;
    // Zglos is not used because it would set the import mark, while here the report's header row
    // is deleted instead.
    const int id = m_zdarzenia.Dodaj(typ, opis.prefiksBleduImportu + QStringLiteral(" - podwójne rekordy dla tego samego spraw."));
    m_zdarzenia.DopiszSzczegoly(podwojne, id, false);
    // The report leaves the buffer list; its rows stay and are never loaded.
    QSet<int> usuniete;
    // One report can show up in several groups, for instance when its rows differ in GT, so the
    // set keeps it to one DELETE.
    for (const QVariantMap &w : podwojne) {
        const int idSpraw = liczbaKolumny(w, "IDSPRAW");
        if (usuniete.contains(idSpraw))
            continue;
        usuniete.insert(idSpraw);
        m_bufor.execute(QStringLiteral("DELETE FROM BUF_JBSPRAWOZD WHERE IDSPRAW=? AND BUF_ID=?"), {idSpraw, m_bufId});
    }
    t.zatwierdz();
}

void TdtmUnArchTestJB::SprawdzSumyRozdzialow(const OpisTypuSprawozdania &opis)
{
    const QString &typ = opis.kod;
    const bool dochody = typ == QLatin1String("D");
    const QString tabela = QStringLiteral("BUF_") + TabeleSumRozdzialow(opis).first;
    if (!m_bufor.tableExists(tabela))
        return;
    const QStringList &kwoty = opis.kwotyRozdzialow;
    // Per report and chapter: the rows' amounts summed in cents (each row
    // rounded first), and the sum rows as they came. The rows are summed by
    // the database, per report and chapter as stored, each amount rounded to
    // the cent exactly as Grosze rounds it (half away from zero: the whole
    // part, plus one when the fraction is a half or more; the fraction of a
    // double is exact); the groups are then joined here by the trimmed codes,
    // as the chapters are compared. The sum rows are read one by one (only the
    // columns the sums need); a sum row that disagrees is read whole
    // afterwards, for the event's details.
    struct SumaBufora {
        QVariant idd;
        QString klucz;
        QVector<qint64> kwoty;
    };
    // Makes keys such as "12|801|80101". The totals supplied by the reader are looked up with
    // these same keys, so a change of format here must be made there too.
    const auto kluczSumy = [](const QVariant &idSpraw, const QVariant &dzial, const QVariant &rozdzial) {
        return QString::number(idSpraw.toInt()) + u'|' + dzial.toString().trimmed() + u'|' + rozdzial.toString().trimmed();
    };
    // Both forms cut a non-negative number to its whole part; which one is used depends on the
    // kind of database.
    const QString calosc = m_bufor.isServer() ? QStringLiteral("FLOOR(ABS(%1*100))") : QStringLiteral("CAST(ABS(%1*100) AS INTEGER)");
    QStringList grosze;
    for (const QString &k : kwoty) {
        const QString c = calosc.arg(k);
        // The sign is set aside and put back after rounding: -0.125 gives 12.5 in absolute cents,
        // whole part 12, plus one for the half, so -13. Plain rounding of the signed value could
        // treat negative halves differently from Grosze and report sums that agree.
        grosze << QStringLiteral("SUM(CASE WHEN %1*100 < 0 THEN -1 ELSE 1 END * (%2 + CASE WHEN ABS(%1*100) - %2 >= 0.5 "
                                 "THEN 1 ELSE 0 END))")
                      .arg(k, c);
    }
    // The amounts follow the three grouping columns in the SELECT below; change this together with
    // that list.
    constexpr int kPierwszaKwota = 3;
    // The reader that has just written the rows knows their sums; without a
    // sum row there is nothing to compare.
    const ZnaneWierszeDW *znaneWiersze = znane(tabela);
    if (znaneWiersze && !znaneWiersze->saWierszeSum)
        return;
    QHash<QString, QVector<qint64>> wiersze;
    if (znaneWiersze) {
        wiersze = znaneWiersze->sumy;
    } else {
        db::Statement st(m_bufor, QStringLiteral("SELECT IDSPRAW, DZIAL, ROZDZIAL, %1 FROM %2 WHERE STATUS='0' AND BUF_ID=? "
                                                 "GROUP BY IDSPRAW, DZIAL, ROZDZIAL")
                                      .arg(grosze.join(QStringLiteral(", ")), tabela));
        st.bindAll({m_bufId});
        st.exec();
        while (st.next()) {
            // The database may return "801" and "801" with trailing spaces as separate groups.
            // Their trimmed keys coincide, so the amounts are added to what the key already holds.
            // A new entry is filled with zeros by resize, and an existing one keeps its values.
            QVector<qint64> &s = wiersze[kluczSumy(st.value(0), st.value(1), st.value(2))];
            s.resize(kwoty.size());
            for (int i = 0; i < kwoty.size(); ++i)
                s[i] += st.value(kPierwszaKwota + i).toLongLong();
        }
    }
    QList<SumaBufora> sumy;
    {
        db::Statement st(m_bufor, QStringLiteral("SELECT IDD, IDSPRAW, DZIAL, ROZDZIAL, %1 FROM %2 WHERE STATUS='1' AND BUF_ID=? "
                                                 "ORDER BY IDSPRAW, IDD")
                                      .arg(kwoty.join(QStringLiteral(", ")), tabela));
        st.bindAll({m_bufId});
        st.exec();
        while (st.next()) {
            SumaBufora s{st.value(0), kluczSumy(st.value(1), st.value(2), st.value(3)), QVector<qint64>(kwoty.size())};
            // The amounts start at column 4 here, one further than in the query above, because IDD
            // comes first.
            for (int i = 0; i < kwoty.size(); ++i)
                s.kwoty[i] = SumyKomorek::Grosze(st.value(4 + i));
            sumy.append(std::move(s));
        }
    }
    QList<QVariantMap> niezgodne;
    for (const SumaBufora &suma : std::as_const(sumy)) {
        // A sum row whose chapter has no rows gets an empty vector, which resize turns into zeros:
        // it agrees when all its amounts are zero and is reported otherwise. Without the resize
        // the lengths would differ and even a zero sum row would fail.
        QVector<qint64> s = wiersze.value(suma.klucz);
        s.resize(kwoty.size());
        if (s == suma.kwoty)
            continue;
        niezgodne << db::selectMaps(m_bufor, QStringLiteral("SELECT * FROM %1 WHERE IDD=? AND BUF_ID=?").arg(tabela),
                                    {suma.idd, m_bufId});
    }
    if (niezgodne.isEmpty())
        return;
    // Opened only now, since everything before it merely reads and most of the work is done
    // without a mark to write.
    TransakcjaSprawozdan t(&m_bufor);
    Zglos(typ,
          (QStringLiteral("Sprawozdanie o ") + opis.oCzym)
              + QStringLiteral(" - sumy rozdziałów niezgodne z wierszami sprawozdania.") + kNowaLinia + kOtwarte,
          niezgodne, !dochody);
    t.zatwierdz();
}

namespace {

// The types whose chapter sums the import rebuilds, in the archive's order.
QVector<const OpisTypuSprawozdania *> typyRozdzialow()
{
    return TypySprawozdan::OpisyWKolejnosciArchiwum(
        [](const OpisTypuSprawozdania &o) { return !o.kwotyRozdzialow.isEmpty(); });
}

} // namespace

// The sum check reads no dictionary and uses no unit letter, so the buffer database stands in for
// both and the letter is left empty. The reader's knowledge must be set before the first check
// runs.
void SprawdzSumyBufora(db::Database &bufor, int bufId, ZdarzeniaBufora &zdarzenia, const ZnaneWiersze *znane)
{
    TdtmUnArchTestJB t(bufor, bufor, bufId, zdarzenia, QString());
    t.UzyjZnanychWierszy(znane);
    for (const OpisTypuSprawozdania *o : typyRozdzialow())
        t.SprawdzSumyRozdzialow(*o);
}

void SprawdzSumyBufora(db::Database &bufor, int bufId, const OpisTypuSprawozdania &typ, ZdarzeniaBufora &zdarzenia,
                       const ZnaneWiersze *znane)
{
    // Without amount columns there is nothing to compare, and the SELECT lists built from them
    // would end in a stray comma.
    if (typ.kwotyRozdzialow.isEmpty())
        return;
    TdtmUnArchTestJB t(bufor, bufor, bufId, zdarzenia, QString());
    t.UzyjZnanychWierszy(znane);
    t.SprawdzSumyRozdzialow(typ);
}

// Runs the checks of a whole archive in three groups: types with chapter sums, single-row types,
// then types planned by classification. It does not compare chapter sums; SprawdzSumyBufora does.
void SprawdzBufor(db::Database &slowniki, db::Database &bufor, int bufId, const QString &rok, const QString &okres,
                  const QString &typJst, ZdarzeniaBufora &zdarzenia, const ZnaneWiersze *znane)
{
    TdtmUnArchTestJB t(slowniki, bufor, bufId, zdarzenia, typJst);
    t.UzyjZnanychWierszy(znane);
    for (const OpisTypuSprawozdania *o : typyRozdzialow())
        t.SprawdzWierszeRozdzialow(*o, rok, okres);
    // The types checked for doubled rows, by their declarations serving the
    // file's period (Rb-N has single-row reports only on the forms before
    // 2008), then those kept under a financial plan's classification, each in
    // the archive's order.
    const QDate koniec = uOkresy::KoniecOkresu(rok, okres);
    // Reduces the period to one of two probe dates: the day before the 2008 forms begin, or the
    // day they begin. A period ending in 2007 takes the first, a later one the second, and so does
    // a period whose end cannot be determined.
    const QDate formularze = koniec.isValid() && koniec < TypySprawozdan::PoczatekFormularzy2008
        ? TypySprawozdan::PoczatekFormularzy2008.addDays(-1)
        : TypySprawozdan::PoczatekFormularzy2008;
    for (const OpisTypuSprawozdania *o : TypySprawozdan::OpisyWKolejnosciArchiwum([&](const OpisTypuSprawozdania &o) {
             return o.obowiazuje(formularze) && o.podwojneWiersze == OpisTypuSprawozdania::PodwojneWiersze::ZBuforem;
         }))
        t.SprawdzPodwojne(*o);
    for (const OpisTypuSprawozdania *o : TypySprawozdan::OpisyWKolejnosciArchiwum(
             [](const OpisTypuSprawozdania &o) { return o.plan == OpisTypuSprawozdania::Plan::Klasyfikacja; }))
        t.SprawdzRB3(*o, rok, okres);
}

// Exactly one branch runs, and chapter sums take precedence. The last one also receives types that
// need no check at all, for which SprawdzRB3 returns at once.
void SprawdzBufor(db::Database &slowniki, db::Database &bufor, int bufId, const OpisTypuSprawozdania &typ,
                  const QString &rok, const QString &okres, const QString &typJst, ZdarzeniaBufora &zdarzenia,
                  const ZnaneWiersze *znane)
{
    TdtmUnArchTestJB t(slowniki, bufor, bufId, zdarzenia, typJst);
    t.UzyjZnanychWierszy(znane);
    if (!typ.kwotyRozdzialow.isEmpty())
        t.SprawdzWierszeRozdzialow(typ, rok, okres);
    else if (typ.podwojneWiersze != OpisTypuSprawozdania::PodwojneWiersze::Brak)
        t.SprawdzPodwojne(typ);
    else
        t.SprawdzRB3(typ, rok, okres);
}

} // namespace import
