/*
 * Keeps in memory which unit balance positions feed which consolidated ones, and loads and stores
 * those pairs. WczytajPozycjeIMapowanie is the entry: it fills in missing consolidated positions
 * from the dictionary, reads both position lists, then the stored pairs or, if there are none, the
 * default ones. The defaults and Przypisz look positions up in those lists, so the lists must be
 * loaded first. Edits change only m_przypisania, which ZapiszMapowanie writes to BILMAP. Rok,
 * Okres and IdJst select the data and must be set before loading.
 */
#include "reports/statements/balance-positions/dmBilMapJB.h"

#include "core/ZDutils/ObslugaBledow.h"
#include "core/uOkresy.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include <QHash>

#include <algorithm>

namespace bilanse {

TdtmBilMapJB::TdtmBilMapJB(const KontekstSesji *kontekst) : m_kontekst(kontekst) {}

db::Database *TdtmBilMapJB::baza() const
{
    // Without a context passed in, the program's own is copied into m_wlasny at each call. Methods
    // that read m_wlasny afterwards, such as wczytajPozycje, rely on having called baza() first.
    if (m_kontekst)
        return m_kontekst->DB_JB;
    m_wlasny = KontekstSesjiProgramu();
    return m_wlasny.DB_JB;
}

QList<PozycjaMapowania> TdtmBilMapJB::wczytajPozycje(const QString &tabela, const QString &typSpr, bool zJednostka) const
{
    QList<PozycjaMapowania> wynik;
    db::Database *b = baza();
    if (!b)
        return wynik;
    const KontekstSesji &k = m_kontekst ? *m_kontekst : m_wlasny;
    // Period dates set in the context win; otherwise they follow from Rok and Okres.
    const QDate poczatek = k.DPOCZ.isValid() ? k.DPOCZ : uOkresy::PoczatekOkresu(Rok, Okres);
    const QDate koniec = k.DKON.isValid() ? k.DKON : uOkresy::KoniecOkresu(Rok, Okres);
    // BILPOZ is read with a constant 0 in place of ID_JB, which keeps the column numbers below the
    // same for both tables.
    db::Statement q(*b, QStringLiteral("SELECT ID_BILPOZ, %1, TYP, NAZWA, KOLEJ, DPOCZ, DKON, MAP, ID_S_BILPOZ FROM %2 WHERE TYPSPR=? AND ROK=? "
                                       "AND OKRES=? AND OKRES2=0 AND ID_JST=?")
                            .arg(zJednostka ? QStringLiteral("ID_JB") : QStringLiteral("0"), tabela));
    q.bindAll({typSpr, Rok, Okres, IdJst});
    for (const auto &w : q.exec().rows()) {
        PozycjaMapowania p;
        p.ID_BILPOZ = w.value(0).toInt();
        p.ID_JB = w.value(1).toInt();
        p.TYP = w.value(2).toString().trimmed();
        p.NAZWA = w.value(3).toString();
        p.KOLEJ = w.value(4).toInt();
        p.DPOCZ = w.value(5).toDate();
        p.DKON = w.value(6).toDate();
        p.MAP = w.value(7).toString().trimmed() == QLatin1String("T");
        p.ID_S_BILPOZ = w.value(8).toInt();
        // Only the positions in force for the whole period.
        if (p.DPOCZ.isValid() && p.DKON.isValid() && p.DPOCZ <= poczatek && p.DKON >= koniec && p.DKON >= p.DPOCZ)
            wynik << p;
    }
    // The side comes first, then the order number, so A rows stand before P rows; equal numbers
    // keep the order in which they were read.
    std::stable_sort(wynik.begin(), wynik.end(), [](const PozycjaMapowania &a, const PozycjaMapowania &b) {
        return a.TYP != b.TYP ? a.TYP < b.TYP : a.KOLEJ < b.KOLEJ;
    });
    return wynik;
}

// Copies the dictionary in two passes: first the rows with PARENT 0, while nowe collects the new
// ids, then the parents translated through nowe. The result is also 0 when there is no database or
// no dictionary row in force at the period's end. A failure is passed on to the caller as an
// exception.
int TdtmBilMapJB::UzupelnijPozycjeSkonsolidowane()
{
    db::Database *b = baza();
    if (!b)
        return 0;
    const QVariant jest = db::scalar(*b, QStringLiteral("SELECT COUNT(*) FROM BILPOZ WHERE TYPSPR='BILS' AND ROK=? AND OKRES=? "
                                                        "AND OKRES2=0 AND ID_JST=?"),
                                     {Rok, Okres, IdJst});
    // One consolidated row of the period is enough to leave the JST's set as it is; a partial set
    // is not topped up.
    if (jest.toInt() > 0)
        return 0;
    const KontekstSesji &k = m_kontekst ? *m_kontekst : m_wlasny;
    const QDate koniec = k.DKON.isValid() ? k.DKON : uOkresy::KoniecOkresu(Rok, Okres);
    const QList<QVariantList> slownik = db::selectRows(
        *b, QStringLiteral("SELECT ID_S_BILPOZ, TYP, NAZWA, MOZNADODAC, WIDOCZNE, KOLEJ, PARENT, DPOCZ, DKON, MNOZNIK, "
                           "DOPUSZCZAZNAK, HINTEDYCJI FROM S_BILANSPOZ WHERE TYPSPR='BILS' AND DPOCZ <= ? AND DKON >= ? "
                           "ORDER BY KOLEJ"),
        {koniec, koniec});
    if (slownik.isEmpty())
        return 0;
    // A transaction already open belongs to the caller, who then also commits it or rolls it back.
    const bool wlasna = !b->inTransaction();
    if (wlasna)
        b->startTransaction();
    try {
        QHash<int, int> nowe;   // dictionary id -> the JST's position
        db::Statement wstaw(*b, QStringLiteral("INSERT INTO BILPOZ (ID_JST, ROK, OKRES, OKRES2, TYP, NAZWA, MOZNADODAC, WIDOCZNE, "
                                               "KOLEJ, PARENT, TYPSPR, DPOCZ, DKON, STATUS, MAP, ID_S_BILPOZ, MNOZNIK, "
                                               "DOPUSZCZAZNAK, HINTEDYCJI) VALUES (?, ?, ?, 0, ?, ?, ?, ?, ?, 0, 'BILS', ?, ?, ?, "
                                               "'T', ?, ?, ?, ?)"));
        wstaw.returning({QStringLiteral("ID_BILPOZ")}, QStringLiteral("BILPOZ"));
        for (const QVariantList &s : slownik) {
            const QString widoczne = s.value(4).toString().trimmed();
            // A position the dictionary hides (WIDOCZNE N) gets STATUS D, the others B.
            wstaw.bindAll({IdJst, Rok, Okres, s.value(1), s.value(2), s.value(3), s.value(4), s.value(5), s.value(7), s.value(8),
                           widoczne == QLatin1String("N") ? QStringLiteral("D") : QStringLiteral("B"), s.value(0), s.value(9),
                           s.value(10), s.value(11)});
            wstaw.exec();
            nowe.insert(s.value(0).toInt(), wstaw.generatedKey().value(0).toInt());
        }
        db::Statement rodzic(*b, QStringLiteral("UPDATE BILPOZ SET PARENT=? WHERE ID_BILPOZ=? AND ID_JST=? AND ROK=? AND OKRES=? "
                                                "AND OKRES2=0"));
        for (const QVariantList &s : slownik) {
            const int parent = s.value(6).toInt();
            // A parent outside the copied rows, or a row naming itself, leaves PARENT at 0. With
            // nowe holding 12 -> 801 and 15 -> 804, dictionary row 15 under 12 becomes row 804
            // with PARENT 801.
            if (parent != 0 && nowe.contains(parent) && parent != s.value(0).toInt())
                rodzic.bindAll({nowe.value(parent), nowe.value(s.value(0).toInt()), IdJst, Rok, Okres}).exec();
        }
        if (wlasna)
            b->commit();
        return int(nowe.size());
    } catch (...) {
        if (wlasna)
            b->rollback();
        throw;
    }
}

void TdtmBilMapJB::WczytajPozycjeIMapowanie()
{
    try {
        UzupelnijPozycjeSkonsolidowane();
    } catch (...) {
        ZDutils::ObsluzBlad(QStringLiteral("TdtmBilMapJB.UzupelnijPozycjeSkonsolidowane"),
                            QStringLiteral("Nie uzupełniono pozycji bilansu skonsolidowanego ze słownika."), true, QString(), true);
    }
    m_jednostkowe = wczytajPozycje(QStringLiteral("JBBILPOZ"), QStringLiteral("BILJ"), true);
    m_skonsolidowane = wczytajPozycje(QStringLiteral("BILPOZ"), QStringLiteral("BILS"), false);
    // The window opens with what the user stored; the defaults only for a JST
    // that has stored nothing for the year.
    PobierzAktualne();
    // A mapping saved without any pair leaves no rows in BILMAP, so it too opens with the
    // defaults.
    if (m_przypisania.isEmpty())
        WczytajDomyslne();
}

void TdtmBilMapJB::PobierzAktualne()
{
    m_przypisania.clear();
    db::Database *b = baza();
    if (!b)
        return;
    db::Statement q(*b, QStringLiteral("SELECT ID_JST, ID_JB, ROK, OKRES, OKRES2, POLE1, POLE2, CZESC FROM BILMAP WHERE ROK=? AND "
                                       "OKRES=? AND OKRES2=0 AND ID_JST=? ORDER BY POLE1, POLE2"));
    q.bindAll({Rok, Okres, IdJst});
    // An empty CZESC is read as the full share, 100.
    for (const auto &w : q.exec().rows())
        m_przypisania << Przypisanie{w.value(0).toInt(), w.value(1).toInt(), w.value(2).toString().trimmed(),
                                     w.value(3).toString().trimmed(), w.value(4).toInt(), w.value(5).toInt(), w.value(6).toInt(),
                                     w.value(7).isNull() ? 100.0 : w.value(7).toDouble()};
}

// Turns each dictionary pair into pairs of the JST's own positions, matched by ID_S_BILPOZ. If the
// pair is 5 and 9, three units hold a position 5 and the JST has one position 9, three assignments
// result. The earlier list is dropped, but nothing is stored until ZapiszMapowanie.
void TdtmBilMapJB::WczytajDomyslne()
{
    m_przypisania.clear();
    db::Database *b = baza();
    if (!b)
        return;
    db::Statement q(*b, QStringLiteral("SELECT POLE1, POLE2, CZESC FROM S_BILANSMAP ORDER BY POLE1, POLE2"));
    for (const auto &w : q.exec().rows()) {
        const int slownik1 = w.value(0).toInt(), slownik2 = w.value(1).toInt();
        const double czesc = w.value(2).isNull() ? 100.0 : w.value(2).toDouble();
        for (const PozycjaMapowania &s : std::as_const(m_skonsolidowane)) {
            if (s.ID_S_BILPOZ != slownik2)
                continue;
            // Every unit's position of that dictionary id (or the common one).
            for (const PozycjaMapowania &j : std::as_const(m_jednostkowe)) {
                if (j.ID_S_BILPOZ != slownik1)
                    continue;
                // A pair already made is not added again, so the first CZESC read for it stands.
                const bool jest = std::any_of(m_przypisania.cbegin(), m_przypisania.cend(), [&](const Przypisanie &p) {
                    return p.POLE1 == j.ID_BILPOZ && p.POLE2 == s.ID_BILPOZ;
                });
                if (!jest)
                    m_przypisania << Przypisanie{IdJst, j.ID_JB, Rok, QStringLiteral("4"), 0, j.ID_BILPOZ, s.ID_BILPOZ, czesc};
            }
        }
    }
}

// Both ids must be in the loaded lists, so a position not in force for the whole period cannot be
// assigned. A new pair takes its ID_JB from the unit position and the share 100. The answer is
// also true for a pair that was already there.
bool TdtmBilMapJB::Przypisz(int pole1, int pole2)
{
    const auto j = std::find_if(m_jednostkowe.cbegin(), m_jednostkowe.cend(), [&](const PozycjaMapowania &p) { return p.ID_BILPOZ == pole1; });
    const auto s = std::find_if(m_skonsolidowane.cbegin(), m_skonsolidowane.cend(),
                                [&](const PozycjaMapowania &p) { return p.ID_BILPOZ == pole2; });
    if (j == m_jednostkowe.cend() || s == m_skonsolidowane.cend())
        return false;
    const bool jest = std::any_of(m_przypisania.cbegin(), m_przypisania.cend(),
                                  [&](const Przypisanie &p) { return p.POLE1 == pole1 && p.POLE2 == pole2; });
    if (!jest)
        m_przypisania << Przypisanie{IdJst, j->ID_JB, Rok, QStringLiteral("4"), 0, pole1, pole2, 100.0};
    return true;
}

// Changes the list in memory only; the row in BILMAP goes at the next ZapiszMapowanie.
bool TdtmBilMapJB::UsunPrzypisanie(int pole1, int pole2)
{
    for (int i = 0; i < m_przypisania.size(); ++i)
        if (m_przypisania.at(i).POLE1 == pole1 && m_przypisania.at(i).POLE2 == pole2) {
            m_przypisania.removeAt(i);
            return true;
        }
    return false;
}

// Deletes the period's rows and then inserts the whole list, so both must stand in one
// transaction: a failed insert would otherwise leave the JST without its mapping. In a caller's
// transaction the rollback is left to the caller, who learns of the failure from the false result.
bool TdtmBilMapJB::ZapiszMapowanie()
{
    db::Database *b = baza();
    if (!b)
        return false;
    const bool wlasna = !b->inTransaction();
    try {
        if (wlasna)
            b->startTransaction();
        db::Statement(*b, QStringLiteral("DELETE FROM BILMAP WHERE ROK=? AND OKRES=? AND OKRES2=0 AND ID_JST=?"))
            .bindAll({Rok, Okres, IdJst})
            .execute();
        db::Statement wstaw(*b, QStringLiteral("INSERT INTO BILMAP (ID_JST, ID_JB, ROK, OKRES, OKRES2, POLE1, POLE2, CZESC) "
                                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        for (const Przypisanie &p : std::as_const(m_przypisania))
            wstaw.bindAll({p.ID_JST, p.ID_JB, p.ROK, p.OKRES, p.OKRES2, p.POLE1, p.POLE2, p.CZESC}).execute();
        if (wlasna)
            b->commit();
        return true;
    } catch (...) {
        if (wlasna && b->inTransaction())
            b->rollback();
        ZDutils::ObsluzBlad(QStringLiteral("TdtmBilMapJB.ZapiszMapowanie"), QStringLiteral("Nie zapisano mapowania pozycji bilansu."),
                            true, {}, false);
        return false;
    }
}

// Searches the loaded list, so a stored pair whose position is not in force for the whole period
// has an empty name.
QString TdtmBilMapJB::Nazwa1(const Przypisanie &p) const
{
    for (const PozycjaMapowania &q : m_jednostkowe)
        if (q.ID_BILPOZ == p.POLE1)
            return q.NAZWA;
    return {};
}

QString TdtmBilMapJB::Nazwa2(const Przypisanie &p) const
{
    for (const PozycjaMapowania &q : m_skonsolidowane)
        if (q.ID_BILPOZ == p.POLE2)
            return q.NAZWA;
    return {};
}

QList<int> TdtmBilMapJB::PrzypisaneDoJednostkowej(int pole1) const
{
    QList<int> w;
    for (const Przypisanie &p : m_przypisania)
        if (p.POLE1 == pole1)
            w << p.POLE2;
    return w;
}

QList<int> TdtmBilMapJB::PrzypisaneDoSkonsolidowanej(int pole2) const
{
    QList<int> w;
    for (const Przypisanie &p : m_przypisania)
        if (p.POLE2 == pole2)
            w << p.POLE1;
    return w;
}

// Unit 0 marks a position common to the units and needs no query. For another unit the first name
// by HISTORIA is taken.
QString TdtmBilMapJB::NazwaJednostki(int idJb) const
{
    if (idJb == 0)
        return QStringLiteral("Wszystkie");
    db::Database *b = baza();
    if (!b)
        return {};
    return db::Statement(*b, QStringLiteral("SELECT URZAD FROM JBDOP WHERE ID_JB=? ORDER BY HISTORIA")).bindAll({idJb}).scalar().toString().trimmed();
}

} // namespace bilanse
