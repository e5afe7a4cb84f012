/*
 * Sums column R4 of the income rows (JBD2) and the spending rows (JBW2) for the session's period
 * and, when one is set, an earlier period of the same year, and writes the results for other
 * programs as text, XML or dBase files. The work has two steps: a LiczSumy method reads the
 * database and returns rows that hold both periods' sums side by side, then a Zapisz method turns
 * such rows into files in the folder of the settings. The settings m_u steer both steps, so
 * period, year and unit must be the same in each. ZapiszSigid alone goes back to the database, for
 * the units' descriptions. The order of the rows matters to the text writer, which changes files
 * as czast changes.
 */
#include "dispatch/EksportObcy.h"

#include "dispatch/PaczkaXml.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/DbfTable.h"
#include "platform/db/Statement.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringEncoder>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace wysylka {

// Looks up two candidates for an earlier period by place in two 16-character tables. Number 5
// gives "C" and "1"; number 6 gives only "D", since "-" marks no second candidate; number 1 gives
// none. A number outside 1..16 returns an empty list before the tables are indexed.
QStringList KodyOkresowPoprzednich(int numer)
{
    static const QString poprzedni = QStringLiteral("LAB4CDE1FGH2IJK3");
    static const QString drugi = QStringLiteral("4-4B1-1E2-2H3-3L");
    QStringList kody;
    if (numer < 1 || numer > 16)
        return kody;
    const QChar k1 = poprzedni.at(numer - 1);
    // "L" and "4" are the last codes of a year. Standing here they would belong to the year
    // before, while the sums read both periods with one ROK, so they are left out.
    if (k1 != QLatin1Char('L') && k1 != QLatin1Char('4'))
        kody << QString(k1);
    const QChar k2 = drugi.at(numer - 1);
    if (k2 != QLatin1Char('-') && k2 != QLatin1Char('4'))
        kody << QString(k2);
    return kody;
}

double KwotaDoZapisu(double sesja, double poprzedni)
{
    double grosze = (sesja - poprzedni) * 100.0;
    // The binary noise of the subtraction taken off first, so that a half
    // cent stays a half cent.
    grosze = std::round(grosze * 1e6) / 1e6;
    // With floor the remainder lies in 0..1 for negative amounts too: -12.5 splits into -13 and
    // 0.5. fmod(-13, 2) is -1, so the parity test must compare with 0 and not with 1; the result
    // is -12, the mirror of the positive case.
    double calosc = std::floor(grosze);
    const double reszta = grosze - calosc;
    if (reszta > 0.5 || (reszta == 0.5 && std::fmod(calosc, 2.0) != 0.0))
        calosc += 1.0;
    const double wynik = calosc / 100.0;
    // A difference of pure noise can be a negative zero: 0.3 less the sum of 0.1 and 0.2 is about
    // -5.6e-17, which rounds to -0.0. It compares equal to 0.0 and is replaced by the positive
    // one.
    return wynik == 0.0 ? 0.0 : wynik;   // no "-0.00"
}

EksportObcy::EksportObcy(db::Database &baza, UstawieniaObcy u) : m_baza(baza), m_u(std::move(u)) {}

// QString::number ignores the user's locale, so the text has a decimal point, two decimals and no
// thousands separator: 1234.5 becomes "1234.50".
QString EksportObcy::TekstKwoty(double kwota)
{
    return QString::number(kwota, 'f', 2);
}

// Lists the units of the session's period that have a JBDOP row as well; the join drops a unit
// without one. The sums by classification and by report take rows only for units found here.
QList<EksportObcy::Jednostka> EksportObcy::jednostki(bool regon14)
{
    QString sql = QStringLiteral(
        "SELECT JBOBS.ID_JB, JBDOP.ID_OBCY, JBOBS.REGON, JBOBS.REGON_2, JBDOP.URZAD FROM JBOBS, JBDOP "
        "WHERE JBOBS.OKRES = ? AND JBOBS.ROK = ? AND JBOBS.ID_JB = JBDOP.ID_JB");
    QVariantList w = {m_u.okres, m_u.rok};
    // Zero stands for all units; another value narrows the query to that one unit. The placeholder
    // goes last, so its value is appended after the period and the year.
    if (m_u.idJbAktualna != 0) {
        sql += QStringLiteral(" AND JBDOP.ID_JB = ?");
        w << m_u.idJbAktualna;
    }
    sql += QStringLiteral(" ORDER BY JBOBS.ID_JB, JBDOP.HISTORIA");
    db::Statement st(m_baza, sql);
    st.bindAll(w);
    st.exec();
    QList<Jednostka> lista;
    QSet<int> byly;
    while (st.next()) {
        const int id = st.value(0).toInt();
        // The query sorts a unit's rows by HISTORIA, so the row kept is the first in that order,
        // and ID_OBCY and URZAD come from it.
        if (byly.contains(id))   // one row per unit, whatever number of versions it has
            continue;
        byly.insert(id);
        Jednostka j;
        j.idJb = id;
        j.idObcy = st.value(1).toString().trimmed();
        j.regon = st.value(2).toString().trimmed() + st.value(3).toString().trimmed();
        // The last argument also cuts: a nine-digit REGON without a suffix gets five zeros, and a
        // text longer than 14 characters loses its end.
        if (regon14)
            j.regon = j.regon.leftJustified(14, QLatin1Char('0'), true);
        j.urzad = st.value(4).toString().trimmed();
        lista << j;
    }
    return lista;
}

// Adds up whole reports (CZAST = 0) by unit, division, chapter and paragraph. The query groups by
// report too, so several reports of a unit meet again in one row of the map.
QList<WierszObcy> EksportObcy::LiczSumyPK(bool regon14)
{
    QHash<int, Jednostka> lista;
    for (const Jednostka &j : jednostki(regon14))
        lista.insert(j.idJb, j);
    std::map<std::tuple<int, QString, QString, QString>, WierszObcy> sumy;
    // Four passes fill the same rows: income goes to sumd2 for the session and sumd1 for the
    // earlier period, spending to sumw2 and sumw1. Income of 150.00 now and 100.00 earlier leaves
    // sumd2 = 150.00 and sumd1 = 100.00 in one row.
    for (const bool dochody : {true, false}) {
        for (const bool sesja : {true, false}) {
            if (!sesja && m_u.okresPoprzedni.isEmpty())
                continue;
            const QString okres = sesja ? m_u.okres : m_u.okresPoprzedni;
            QString sql = QStringLiteral(
                              "SELECT ID_JB, IDSPRAW, SUM(R4), DZIAL, ROZDZIAL, PAR, PAR4 FROM %1 "
                              "WHERE ROK = ? AND KWARTAL = ? AND STATUS = '0' AND IDSPRAW IN "
                              "(SELECT IDSPRAW FROM JBSPRAWAKT WHERE ROK = ? AND OKRES = ? AND CZAST = 0")
                              .arg(dochody ? QStringLiteral("JBD2") : QStringLiteral("JBW2"));
            QVariantList w = {m_u.rok, okres, m_u.rok, okres};
            if (m_u.idJbAktualna != 0) {
                // The subselect is still open at this point, so the unit condition falls inside
                // it; the bracket that closes it comes with the GROUP BY.
                sql += QStringLiteral(" AND ID_JB = ?");
                w << m_u.idJbAktualna;
            }
            sql += QStringLiteral(") GROUP BY ID_JB, IDSPRAW, DZIAL, ROZDZIAL, PAR, PAR4");
            db::Statement st(m_baza, sql);
            st.bindAll(w);
            st.exec();
            while (st.next()) {
                const int id = st.value(0).toInt();
                // A unit absent from the session's list is skipped even if it has rows in the
                // earlier period, as there would be no identifiers to write for it.
                if (!lista.contains(id))
                    continue;
                const QString dzial = st.value(3).toString().trimmed();
                const QString rozdzial = st.value(4).toString().trimmed();
                const QString par = st.value(5).toString().trimmed() + st.value(6).toString().trimmed();
                // try_emplace returns the existing row when the key is known, so the descriptive
                // fields are set once while the amounts keep adding up.
                auto [it, nowy] = sumy.try_emplace({id, dzial, rozdzial, par});
                WierszObcy &r = it->second;
                if (nowy) {
                    const Jednostka &j = lista.value(id);
                    r.idJb = id;
                    r.idObcy = j.idObcy;
                    r.urzad = j.urzad;
                    r.regon = j.regon;
                    r.dzial = dzial;
                    r.rozdzial = rozdzial;
                    r.par = par;
                }
                const double kwota = st.value(2).toDouble();
                (dochody ? (sesja ? r.sumd2 : r.sumd1) : (sesja ? r.sumw2 : r.sumw1)) += kwota;
            }
        }
    }
    QList<WierszObcy> wynik;
    for (auto &[klucz, r] : sumy)
        wynik << r;
    // The map has already ordered each unit's rows by classification, and a stable sort by office
    // and unit keeps that order.
    std::stable_sort(wynik.begin(), wynik.end(), [](const WierszObcy &a, const WierszObcy &b) {
        return std::tie(a.urzad, a.idJb) < std::tie(b.urzad, b.idJb);
    });
    return wynik;
}

// Makes one row per unit and part number, without classification: part 0 is the whole report, the
// others are partial reports with their accounts. Rows are created before the amounts are read, so
// a unit without amounts is in the result too.
QList<WierszObcy> EksportObcy::LiczSumyJB()
{
    QList<WierszObcy> wynik;
    QHash<QPair<int, int>, int> indeks;
    const QList<Jednostka> lista = jednostki(false);
    QHash<int, Jednostka> poId;
    for (const Jednostka &j : lista)
        poId.insert(j.idJb, j);
    // Finds or creates the row of a unit and part. The returned reference points into the list and
    // may be invalid after the next call that adds a row, so it must be used at once; for the same
    // reason the index holds positions and not addresses.
    auto wiersz = [&](const Jednostka &j, int czast, const QString &rachunek) -> WierszObcy & {
        const QPair<int, int> k(j.idJb, czast);
        if (!indeks.contains(k)) {
            WierszObcy r;
            r.idJb = j.idJb;
            r.idObcy = j.idObcy;
            r.urzad = j.urzad;
            r.regon = j.regon;
            r.czast = czast;
            r.idRachunku = rachunek;
            indeks.insert(k, int(wynik.size()));
            wynik << r;
        }
        return wynik[indeks.value(k)];
    };
    // The partial reports' accounts.
    QHash<int, QString> rachunki;
    {
        db::Statement st(m_baza, QStringLiteral("SELECT CZAST, ID_RACHUNKU FROM S_SPRCZAST"));
        st.exec();
        while (st.next())
            rachunki.insert(st.value(0).toInt(), st.value(1).toString().trimmed());
    }
    for (const Jednostka &j : lista) {
        wiersz(j, 0, QString());
        QString sql = QStringLiteral("SELECT DISTINCT CZAST FROM JBSPRAWAKT WHERE ID_JB = ? AND ROK = ? AND CZAST <> 0 "
                                     "AND (OKRES = ? OR OKRES = ?) ORDER BY CZAST");
        db::Statement st(m_baza, sql);
        // Without an earlier period the session's code is bound twice: the second OKRES condition
        // still gets a value and adds nothing to the result.
        st.bindAll({j.idJb, m_u.rok, m_u.okres, m_u.okresPoprzedni.isEmpty() ? m_u.okres : m_u.okresPoprzedni});
        st.exec();
        while (st.next()) {
            const int czast = st.value(0).toInt();
            wiersz(j, czast, rachunki.value(czast));
        }
    }
    for (const bool dochody : {true, false}) {
        for (const bool sesja : {true, false}) {
            if (!sesja && m_u.okresPoprzedni.isEmpty())
                continue;
            const QString okres = sesja ? m_u.okres : m_u.okresPoprzedni;
            QString sql = QStringLiteral("SELECT Q.ID_JB, Q.IDSPRAW, SUM(Q.R4), SA.CZAST FROM %1 Q INNER JOIN JBSPRAWAKT SA "
                                         "ON Q.IDSPRAW = SA.IDSPRAW WHERE Q.ROK = ? AND Q.KWARTAL = ? AND Q.STATUS = '0' "
                                         "AND SA.ROK = ? AND SA.OKRES = ?")
                              .arg(dochody ? QStringLiteral("JBD2") : QStringLiteral("JBW2"));
            QVariantList w = {m_u.rok, okres, m_u.rok, okres};
            if (m_u.idJbAktualna != 0) {
                sql += QStringLiteral(" AND SA.ID_JB = ?");
                w << m_u.idJbAktualna;
            }
            sql += QStringLiteral(" GROUP BY Q.ID_JB, Q.IDSPRAW, SA.CZAST");
            db::Statement st(m_baza, sql);
            st.bindAll(w);
            st.exec();
            while (st.next()) {
                const int id = st.value(0).toInt();
                if (!poId.contains(id))
                    continue;
                const int czast = st.value(3).toInt();
                // The account is used only if the row is new. Every unit's part 0 row already
                // exists with an empty account, so the lookup cannot change it.
                WierszObcy &r = wiersz(poId.value(id), czast, rachunki.value(czast));
                const double kwota = st.value(2).toDouble();
                (dochody ? (sesja ? r.sumd2 : r.sumd1) : (sesja ? r.sumw2 : r.sumw1)) += kwota;
            }
        }
    }
    // Part first, so that all rows of one part stand together: zapiszTekst opens a file whenever
    // the part changes, and coming back to a part would truncate the file written for it. This
    // sort also makes the positions in indeks stale, so it must follow the last use of wiersz.
    std::stable_sort(wynik.begin(), wynik.end(), [](const WierszObcy &a, const WierszObcy &b) {
        return std::tie(a.czast, a.urzad) < std::tie(b.czast, b.urzad);
    });
    return wynik;
}

// Adds the rows up in code instead of in SQL, because each one also brings its report's date and
// version. PAR and PAR4 stay separate here, and the unit closes the key, so the result runs by
// classification first.
SumySigid EksportObcy::LiczSumySigid()
{
    QHash<int, QString> regony;
    for (const Jednostka &j : jednostki(true))
        regony.insert(j.idJb, j.regon);
    SumySigid wynik;
    std::map<std::tuple<QString, QString, QString, QString, int>, SumaSigid> sumy;
    for (const bool dochody : {true, false}) {
        for (const bool sesja : {true, false}) {
            if (!sesja && m_u.okresPoprzedni.isEmpty())
                continue;
            const QString okres = sesja ? m_u.okres : m_u.okresPoprzedni;
            // Whole reports only: a partial report's rows are part of its whole report already.
            QString sql = QStringLiteral("SELECT Q.R4, S.ID_JB, Q.DZIAL, Q.ROZDZIAL, Q.PAR, Q.PAR4, S.DAT_SKW, S.WERSJA FROM %1 Q "
                                         "INNER JOIN JBSPRAWAKT S ON Q.IDSPRAW = S.IDSPRAW WHERE Q.STATUS = '0' "
                                         "AND S.ROK = ? AND S.OKRES = ? AND S.CZAST = 0")
                              .arg(dochody ? QStringLiteral("JBD2") : QStringLiteral("JBW2"));
            QVariantList w = {m_u.rok, okres};
            if (m_u.idJbAktualna != 0) {
                sql += QStringLiteral(" AND S.ID_JB = ?");
                w << m_u.idJbAktualna;
            }
            db::Statement st(m_baza, sql);
            st.bindAll(w);
            st.exec();
            while (st.next()) {
                const int id = st.value(1).toInt();
                const QString dzial = st.value(2).toString().trimmed(), rozdzial = st.value(3).toString().trimmed(),
                              par = st.value(4).toString().trimmed(), par4 = st.value(5).toString().trimmed();
                auto [it, nowy] = sumy.try_emplace({dzial, rozdzial, par, par4, id});
                SumaSigid &r = it->second;
                if (nowy) {
                    r.idJb = id;
                    r.dzial = dzial;
                    r.rozdzial = rozdzial;
                    r.par = par;
                    r.par4 = par4;
                    // A unit missing from the list keeps its row here, with an empty REGON, where
                    // the other two sums would skip it.
                    r.regon = regony.value(id);
                }
                const double kwota = st.value(0).toDouble();
                (dochody ? (sesja ? r.sumd2 : r.sumd1) : (sesja ? r.sumw2 : r.sumw1)) += kwota;
                // Dates and versions describe the session's reports only; the earlier period lends
                // just its amounts. Each row read overwrites them, so with several reports of a
                // unit the last row read decides.
                if (sesja) {
                    DatySprawozdanSigid &d = wynik.daty[id];
                    (dochody ? d.dataD : d.dataW) = st.value(6).toDate();
                    (dochody ? d.wersjaD : d.wersjaW) = st.value(7);
                }
            }
        }
    }
    for (auto &[klucz, r] : sumy)
        wynik.wiersze << r;
    return wynik;
}

// Joins the sums with the units' descriptions and writes one XML file for income and one for
// spending, returning their names without the folder. An empty wybrane selects every unit of the
// period; otherwise it narrows the unit list, while the sums and dates are handed over whole.
QStringList EksportObcy::ZapiszSigid(const SumySigid &sumy, const QList<int> &wybrane)
{
    QString sql = QStringLiteral("SELECT ID_JB, NAZWA, REGON, REGON_2, WK, PK, GT, PT FROM JBOBS WHERE ROK = ? AND OKRES = ?");
    QVariantList w = {m_u.rok, m_u.okres};
    if (m_u.idJbAktualna != 0) {
        sql += QStringLiteral(" AND ID_JB = ?");
        w << m_u.idJbAktualna;
    }
    if (!wybrane.isEmpty()) {
        QStringList znaki;
        // One placeholder per chosen unit, "?,?,?" for three, with the values appended in step;
        // they must follow the optional idJbAktualna, whose placeholder comes earlier in the text.
        for (const int id : wybrane) {
            znaki << QStringLiteral("?");
            w << id;
        }
        sql += QStringLiteral(" AND ID_JB IN (%1)").arg(znaki.join(QLatin1Char(',')));
    }
    sql += QStringLiteral(" ORDER BY ID_JB");
    QList<JednostkaSigid> jednostki;
    QSet<int> byly;
    db::Statement st(m_baza, sql);
    st.bindAll(w);
    st.exec();
    while (st.next()) {
        const int id = st.value(0).toInt();
        if (byly.contains(id))
            continue;   // a unit once, whatever rows of the period it has
        byly.insert(id);
        // The REGON with its suffix, padded with "0" to 14 characters.
        const QString regon = (st.value(2).toString().trimmed() + st.value(3).toString().trimmed())
                                  .leftJustified(14, QLatin1Char('0'));
        jednostki << JednostkaSigid{id,
                                    st.value(1).toString().trimmed(),
                                    regon,
                                    QString(),
                                    st.value(4).toString().trimmed(),
                                    st.value(5).toString().trimmed(),
                                    st.value(6).toString().trimmed(),
                                    st.value(7).toString().trimmed()};
    }
    QList<WierszSigid> wiersze;
    // The earlier period is subtracted only now, after all addends are in, so each amount is
    // rounded once. Rows whose difference is 0 are passed on as well.
    for (const SumaSigid &s : sumy.wiersze)
        wiersze << WierszSigid{s.idJb, s.dzial, s.rozdzial, s.par, s.par4, KwotaDoZapisu(s.sumd2, s.sumd1),
                               KwotaDoZapisu(s.sumw2, s.sumw1)};
    QHash<int, DatySigid> daty;
    for (auto it = sumy.daty.cbegin(); it != sumy.daty.cend(); ++it)
        daty.insert(it.key(), DatySigid{it->dataD, it->dataW, it->wersjaD.toString(), it->wersjaW.toString()});
    const QString data = m_u.data.toString(QStringLiteral("ddMMyy"));
    QStringList nazwy;
    for (const QString &czesc : {QStringLiteral("D"), QStringLiteral("W")}) {
        const QString nazwa = czesc + data + QStringLiteral(".xml");
        TdtmArchX::ZapiszPaczkeSigid(wiersze, QDir(m_u.folder).filePath(nazwa), m_u.okres, m_u.rok, czesc, jednostki, daty);
        nazwy << nazwa;
    }
    return nazwy;
}

namespace {

// Converts one text to the single-byte code page. The encoder is created anew for each call, so
// hasError speaks of this text alone; a character outside the page, such as a Cyrillic letter,
// stops the export instead of leaving a substitute in the file.
QByteArray naStronyKodowa(const QString &tekst, const QString &plik)
{
    QStringEncoder e("windows-1250", QStringConverter::Flag::Stateless);
    const QByteArray b = e.encode(tekst);
    if (e.hasError())
        throw Exception(QStringLiteral("Nie można zapisać pliku \"%1\": tekst zawiera znak spoza strony kodowej 1250 (%2).")
                            .arg(QDir::toNativeSeparators(plik), tekst));
    return b;
}

class PlikTekstowy {
public:
    // Closes the file in use before opening the next, so a write error of the former is reported
    // first. Truncate discards what a file of the same name held.
    void otworz(const QString &sciezka)
    {
        zamknij();
        m_plik.setFileName(sciezka);
        if (!m_plik.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw Exception(QStringLiteral("Nie można utworzyć pliku \"%1\": %2")
                                .arg(QDir::toNativeSeparators(sciezka), m_plik.errorString()));
    }
    void pisz(const QString &linia)
    {
        // The file is opened without the Text flag, so the line end is written out here and is CR
        // LF on every platform.
        const QByteArray b = naStronyKodowa(linia, m_plik.fileName()) + "\r\n";
        if (m_plik.write(b) != b.size())
            throw Exception(QStringLiteral("Nie można zapisać pliku \"%1\": %2")
                                .arg(QDir::toNativeSeparators(m_plik.fileName()), m_plik.errorString()));
    }
    void zamknij()
    {
        if (m_plik.isOpen()) {
            // Lines may wait in the buffer until the close, so the error state is read after it.
            // The destructor would close the file too, but without reporting a failure, hence the
            // explicit call after the last line.
            m_plik.close();
            if (m_plik.error() != QFileDevice::NoError)
                throw Exception(QStringLiteral("Nie można zapisać pliku \"%1\".").arg(QDir::toNativeSeparators(m_plik.fileName())));
        }
    }

private:
    QFile m_plik;
};

} // namespace

// Writes tab-separated lines to one base file per half and to further files for partial reports.
// The rows must come grouped by czast. The returned names are the common beginnings, such as "D",
// six date digits and "_", without account or extension.
QStringList EksportObcy::zapiszTekst(const QList<WierszObcy> &wiersze, bool otago)
{
    QStringList nazwy;
    const QString tab = QStringLiteral("\t");
    for (const bool dochody : {true, false}) {
        const QString nazwa = (dochody ? QStringLiteral("D") : QStringLiteral("W")) + m_u.data.toString(QStringLiteral("ddMMyy"))
                              + QStringLiteral("_");
        nazwy << nazwa;
        PlikTekstowy plik;
        // The base file is created before any row is looked at, so it exists, empty, even when no
        // amount is to be written.
        plik.otworz(QDir(m_u.folder).filePath(nazwa + QStringLiteral(".txt")));
        int czast = 0;
        int n = 0;
        for (const WierszObcy &r : wiersze) {
            const double kwota = dochody ? r.dochody() : r.wydatki();
            // A skipped row takes no number and opens no file, so a part with only zero amounts
            // leaves none behind.
            if (kwota == 0.0)
                continue;
            if (r.czast != czast) {
                czast = r.czast;
                plik.otworz(QDir(m_u.folder).filePath(nazwa + r.idRachunku + QStringLiteral(".txt")));
            }
            ++n;
            QString linia = QString::number(n);
            // Both layouts put "#" before every field except the line number. The first ends with
            // the currency, the second with a tab after the amount, for example 1, #7, the REGON,
            // #801, #80101, #0970, #250.00.
            if (otago)
                linia += tab + QStringLiteral("#") + r.idObcy + tab + QStringLiteral("#") + m_u.kategoria + tab
                         + QStringLiteral("#") + m_u.numerDowodu + tab + QStringLiteral("#") + TekstKwoty(kwota) + tab
                         + QStringLiteral("#PLN");
            else
                linia += tab + QStringLiteral("#") + QString::number(r.idJb) + tab + QStringLiteral("#") + r.regon + tab
                         + QStringLiteral("#") + r.dzial + tab + QStringLiteral("#") + r.rozdzial + tab + QStringLiteral("#")
                         + r.par + tab + QStringLiteral("#") + TekstKwoty(kwota) + tab;
            plik.pisz(linia);
        }
        plik.zamknij();
    }
    return nazwy;
}

QStringList EksportObcy::ZapiszOTAGO(const QList<WierszObcy> &wiersze) { return zapiszTekst(wiersze, true); }
QStringList EksportObcy::ZapiszPK(const QList<WierszObcy> &wiersze) { return zapiszTekst(wiersze, false); }

// Fills two copies of a template table, which must have the fields KO and KW. Its absence is
// reported before any earlier result is deleted. Unlike the text export, rows with a zero amount
// are written too.
QStringList EksportObcy::ZapiszTSOFT(const QList<WierszObcy> &wiersze, const QString &szablon)
{
    if (!QFile::exists(szablon))
        throw Exception(QStringLiteral("Brak pliku wzorcowego \"%1\".").arg(QDir::toNativeSeparators(szablon)));
    QStringList nazwy;
    for (const bool dochody : {true, false}) {
        const QString nazwa = (dochody ? QStringLiteral("D") : QStringLiteral("W")) + m_u.okres + QStringLiteral("_Obroty.DBF");
        const QString cel = QDir(m_u.folder).filePath(nazwa);
        // QFile::copy does not overwrite, so the earlier file of the same period goes first; if it
        // cannot be removed, the copy fails and reports it.
        QFile::remove(cel);
        if (!QFile::copy(szablon, cel))
            throw Exception(QStringLiteral("Nie można skopiować pliku \"%1\" do \"%2\".")
                                .arg(QDir::toNativeSeparators(szablon), QDir::toNativeSeparators(cel)));
        // The copy takes over the template's permissions; a read-only template would otherwise
        // give a table that cannot be written.
        QFile::setPermissions(cel, QFile::permissions(cel) | QFile::WriteOwner | QFile::WriteUser);
        nazwy << nazwa;
        db::DbfTable t(nullptr, cel);
        t.open();
        for (const WierszObcy &r : wiersze) {
            t.append();
            // KO is a fixed-width key of 29 characters: 3 for the half, then 14, 3, 5 and 4. Short
            // parts are padded with spaces to keep the later ones in place; a longer part is not
            // cut and would shift them.
            t.fieldByName(QStringLiteral("KO")).setValue((dochody ? QStringLiteral("991") : QStringLiteral("992"))
                                                         + r.regon.leftJustified(14, QLatin1Char(' '))
                                                         + r.dzial.leftJustified(3, QLatin1Char(' '))
                                                         + r.rozdzial.leftJustified(5, QLatin1Char(' '))
                                                         + r.par.leftJustified(4, QLatin1Char(' ')));
            t.fieldByName(QStringLiteral("KW")).setValue(dochody ? r.dochody() : r.wydatki());
            t.post();
        }
        t.close();
    }
    return nazwy;
}

} // namespace wysylka
