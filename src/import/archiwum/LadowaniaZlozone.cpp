// The loaders of the report families that are not copied row by row: Rb-Z
// with its annexes, Rb-N with part B, the plan-based reports (Rb-30..34,
// Rb-50, Rb-27ZZ with its annex, Rb-ZN, debt by title) and the balance sheet
// with the unit's balance positions.
#include "import/archiwum/TdtmUnArchJB.h"

#include "core/uTypySpr.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"

#include <QFileInfo>

namespace import {

namespace {

const QStringList kKluczRaportu = {"ROK", "KWARTAL", "REGON", "REGON_2", "ID_JB"};

// The code of the unit's balance positions, a member of the balance sheets
// read with them and before them in a whole archive.
const QString kPozycjeBilansu = QStringLiteral("BILPOZ");

bool zgodny(const CzlonDbf &a, int wa, const CzlonDbf &b, int wb)
{
    for (const QString &k : kKluczRaportu)
        if (a.tekst(wa, k) != b.tekst(wb, k))
            return false;
    return true;
}

// A type's annexes: its declared members after its own rows (those filed
// under a code, with a table), as the declaration of the code read gives them.
QVector<const OpisTypuSprawozdania::CzlonArchiwum *> zalacznikiTypu(const OpisTypuSprawozdania *o)
{
    QVector<const OpisTypuSprawozdania::CzlonArchiwum *> z;
    if (o)
        for (qsizetype i = 1; i < o->czlonyArchiwum.size(); ++i)
            if (const auto &c = o->czlonyArchiwum.at(i); !c.kod.isEmpty() && !c.tabela.isEmpty())
                z << &c;
    return z;
}

QVariant tekstLubNull(const QString &t)
{
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// PAR "0970" as PAR "097" and PAR4 "0".
void rozdzielPar(const CzlonDbf &m, int w, QHash<QString, QVariant> &p)
{
    const QString par = m.tekst(w, QStringLiteral("PAR"));
    p.insert(QStringLiteral("PAR"), tekstLubNull(par.left(3)));
    p.insert(QStringLiteral("PAR4"), tekstLubNull(par.mid(3)));
}

} // namespace

void TdtmUnArchJB::zalacznik(const CzlonTypu &c, const CzlonDbf &glowny, int wiersz, int idSpraw)
{
    const CzlonDbf *a = czlon(c);
    if (!a)
        return;
    const QString tabela = QStringLiteral("BUF_") + c.tabela;
    const bool jednostka = a->ma(QStringLiteral("ID_JEDNOST"));
    for (int r = 0; r < a->liczbaWierszy(); ++r) {
        if (!zgodny(*a, r, glowny, wiersz))
            continue;
        Wartosci p;
        if (jednostka)
            p.insert(QStringLiteral("ID_JEDNOSTKI"), a->wartosc(r, QStringLiteral("ID_JEDNOST")));
        wierszRaportu(tabela, *a, r, idSpraw, false, p);
    }
}

void TdtmUnArchJB::WczytajZ(const CzytanyKod &k, const CzlonDbf &z)
{
    const QString tabela = QStringLiteral("BUF_") + k.czlon->tabela;
    const auto zalaczniki = zalacznikiTypu(k.opis);
    for (int w = 0; w < z.liczbaWierszy(); ++w) {
        UstawJednostkeBufora(z, w);
        const int id = naglowek(k.kod, 0);
        wierszRaportu(tabela, z, w, id, false);
        // The annexes of this report: the rows of its unit and period only.
        for (const CzlonTypu *c : zalaczniki)
            zalacznik(*c, z, w, id);
    }
}

void TdtmUnArchJB::WczytajN(const CzytanyKod &k, const CzlonDbf &n)
{
    const QString tabela = QStringLiteral("BUF_") + k.czlon->tabela;
    QList<int> raporty;   // the first row of each report read
    const auto czescB = zalacznikiTypu(k.opis);
    for (int w = 0; w < n.liczbaWierszy(); ++w) {
        UstawJednostkeBufora(n, w);
        const int id = naglowek(k.kod, 0);
        wierszRaportu(tabela, n, w, id, false);
        bool nowy = true;
        for (const int r : std::as_const(raporty))
            nowy = nowy && !zgodny(n, r, n, w);
        if (nowy) {
            raporty << w;
            // Part B of this report, copied once under its header and unit.
            for (const CzlonTypu *c : czescB)
                zalacznik(*c, n, w, id);
        }
    }
    if (tabela == QLatin1String("BUF_JBN21"))
        przenumerujPozycje2010(tabela, 344, 360);
}

void TdtmUnArchJB::przenumerujPozycje2010(const QString &tabela, int od, int doo)
{
    // Positions of 2010 take the identifier and parent of the dictionary
    // position of the same name.
    const QString sql = QStringLiteral("UPDATE %1 SET ID_S_SPRPO=?, PARENT=(SELECT PARENT FROM S_SPRPOZ WHERE ID_S_SPRPO=?) "
                                       "WHERE BUF_ID=? AND ROK='10' AND ID_S_SPRPO>343 AND "
                                       "NAZWA=(SELECT NAZWA FROM S_SPRPOZ WHERE ID_S_SPRPO=?)")
                            .arg(tabela);
    for (int i = od; i <= doo; ++i)
        m_bufor.execute(sql, {i, i, BufId, i});
}

int TdtmUnArchJB::planRow(const QString &typ, const QStringList &pola, const QStringList &wartosci)
{
    QString sql = QStringLiteral("SELECT MIN(PODTYP) FROM BUF_JBSPRAWPLAN WHERE BUF_ID=? AND ID_JB=? AND ROK=? AND KWARTAL=? "
                                 "AND OKRES2=? AND TYPSPR=?");
    QVariantList p = {BufId, m_jedn.idJb, m_jedn.rok, m_jedn.okres, m_jedn.okres2, typ};
    for (int i = 0; i < pola.size(); ++i) {
        // Column names come from this code only; values are bound. A blank
        // field is compared as an empty text (bound as such, not as NULL).
        sql += QStringLiteral(" AND COALESCE(%1,'')=?").arg(pola.at(i));
        p << (wartosci.at(i).isEmpty() ? QStringLiteral("") : wartosci.at(i));
    }
    const QVariant v = db::scalar(m_bufor, sql, p);
    return v.isNull() ? 0 : v.toInt();
}

// A plan row of the current buffer unit: the unit's period and ids, the type
// and VAL1; the buffer gives its PODTYP.
static QHash<QString, QVariant> wierszPlanu(int bufId, const QString &rok, const QString &okres, const QVariant &okres2,
                                          const QVariant &idJst, const QVariant &idJb, const QString &typ, const QVariant &val1)
{
    QHash<QString, QVariant> p;
    p.insert(QStringLiteral("BUF_ID"), bufId);
    p.insert(QStringLiteral("ROK"), rok);
    p.insert(QStringLiteral("KWARTAL"), okres);
    p.insert(QStringLiteral("OKRES2"), okres2);
    p.insert(QStringLiteral("ID_JST"), idJst);
    p.insert(QStringLiteral("ID_JB"), idJb);
    p.insert(QStringLiteral("TYPSPR"), typ);
    p.insert(QStringLiteral("VAL1"), val1);
    return p;
}

int TdtmUnArchJB::DodajPlanRB(const QString &typ, const QString &val1, const QString &dzial, const QString &rozdzial)
{
    Wartosci p = wierszPlanu(BufId, m_jedn.rok, m_jedn.okres, m_jedn.okres2, m_jedn.idJst, m_jedn.idJb, typ, tekstLubNull(val1));
    p.insert(QStringLiteral("DZIAL"), tekstLubNull(dzial));
    p.insert(QStringLiteral("ROZDZIAL"), tekstLubNull(rozdzial));
    return wstaw(QStringLiteral("BUF_JBSPRAWPLAN"), p, QStringLiteral("PODTYP"));
}

int TdtmUnArchJB::DodajPlanCzesci(const QString &typ, const QString &val1)
{
    Wartosci p = wierszPlanu(BufId, m_jedn.rok, m_jedn.okres, m_jedn.okres2, m_jedn.idJst, m_jedn.idJb, typ, tekstLubNull(val1));
    p.insert(QStringLiteral("VAL3"), tekstLubNull(IdCzesciBudzetowej(val1)));
    return wstaw(QStringLiteral("BUF_JBSPRAWPLAN"), p, QStringLiteral("PODTYP"));
}

void TdtmUnArchJB::petlaPlanu(const CzlonDbf &m, const QString &typ, const QString &tabela, bool prb,
                              const std::function<std::pair<QStringList, QStringList>(int)> &klucz,
                              const std::function<int(int)> &dodaj, const std::function<void(int, Wartosci &)> &poprawki,
                              const std::function<void(int, int)> &poWierszu)
{
    for (int w = 0; w < m.liczbaWierszy(); ++w) {
        UstawJednostkeBufora(m, w, prb);
        const auto k = klucz(w);
        int podtyp = planRow(typ, k.first, k.second);
        if (!podtyp) {
            // A whole archive brings its plan rows: a row without one is not loaded.
            if (PelneArchiwum)
                continue;
            podtyp = dodaj(w);
        }
        const int id = naglowek(typ, podtyp);
        Wartosci p;
        if (poprawki)
            poprawki(w, p);
        wierszRaportu(tabela, m, w, id, false, p);
        if (poWierszu)
            poWierszu(w, id);
    }
}

void TdtmUnArchJB::WczytajRB(const CzytanyKod &k, const CzlonDbf &m)
{
    // By what the type's plan rows list: a financial plan's classification
    // (Rb-30 .. Rb-33), an own-revenue account (Rb-34), else a budget part
    // (Rb-50 and Rb-27ZZ: each member of the type, its own rows first).
    using Plan = OpisTypuSprawozdania::Plan;
    const Plan plan = k.opis ? k.opis->plan : Plan::Brak;
    if (plan == Plan::Klasyfikacja)
        WczytajRB30do33(k, m);
    else if (plan == Plan::DochodyWlasne)
        WczytajRB34(k, m);
    else if (k.opis)
        for (const CzlonTypu &c : k.opis->czlonyArchiwum)
            if (!c.tabela.isEmpty())
                WczytajRB50RBZZ(c, k.kod);
}

void TdtmUnArchJB::WczytajRB30do33(const CzytanyKod &k, const CzlonDbf &czytany)
{
    const CzlonDbf *m = &czytany;
    const QString &kod = k.kod;
    const QStringList pola = {"VAL1", "DZIAL", "ROZDZIAL"};
    petlaPlanu(
        *m, kod, QStringLiteral("BUF_") + k.czlon->tabela, false,
        [&](int w) {
            return std::make_pair(pola, QStringList{m->tekst(w, "RODZ"), m->tekst(w, "DZIAL"), m->tekst(w, "ROZDZIAL")});
        },
        [&](int w) { return DodajPlanRB(kod, m->tekst(w, "RODZ"), m->tekst(w, "DZIAL"), m->tekst(w, "ROZDZIAL")); },
        [&](int w, Wartosci &p) {
            const QString k = m->tekst(w, "KOD");
            const QString par = m->tekst(w, "PAR");
            if (k == QLatin1String("M") || k == QLatin1String("G")
                || ((k == QLatin1String("X") || k == QLatin1String("Y")) && !(par.isEmpty() || par == QLatin1String("100"))))
                rozdzielPar(*m, w, p);
        });
}

void TdtmUnArchJB::WczytajRB34(const CzytanyKod &k, const CzlonDbf &czytany)
{
    const CzlonDbf *m = &czytany;
    const QString &typ = k.kod;
    auto suma = [&](int w) { return m->tekst(w, "RODZ") == QLatin1String("0"); };
    petlaPlanu(
        *m, typ, QStringLiteral("BUF_") + k.czlon->tabela, false,
        [&](int w) {
            if (suma(w))
                return std::make_pair(QStringList{"VAL1", "DZIAL", "ROZDZIAL"}, QStringList{"0", "0", "0"});
            return std::make_pair(QStringList{"DZIAL", "ROZDZIAL"}, QStringList{m->tekst(w, "DZIAL"), m->tekst(w, "ROZDZIAL")});
        },
        [&](int w) {
            // The plan row is created with the key it is found by, so that the
            // next row of the same report finds it.
            if (suma(w))
                return DodajPlanRB(typ, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"));
            return DodajPlanRB(typ, QString(), m->tekst(w, "DZIAL"), m->tekst(w, "ROZDZIAL"));
        },
        [&](int w, Wartosci &p) {
            const QString symbol = m->tekst(w, "RODZ");
            p.insert(QStringLiteral("SYMBOL"), tekstLubNull(symbol));
            p.insert(QStringLiteral("STATUS"), QStringLiteral("0"));
            const QString k = m->tekst(w, "KOD");
            if (k == QLatin1String("M") || k == QLatin1String("G"))
                rozdzielPar(*m, w, p);
            if (symbol == QLatin1String("0")) {
                for (const char *pole : {"DZIAL", "ROZDZIAL"}) {
                    const QString t = m->tekst(w, QLatin1String(pole));
                    if (t.isEmpty() || t == QLatin1String("0"))
                        p.insert(QLatin1String(pole), QVariant());
                }
            }
        });
}

void TdtmUnArchJB::WczytajRB50RBZZ(const CzlonTypu &c, const QString &typ)
{
    const CzlonDbf *m = czlon(c);
    if (!m)
        return;
    // A further member (the supplementary DU rows of Rb-27ZZ) keeps its paragraphs as they came.
    const bool du = c.kod != typ;
    petlaPlanu(
        *m, typ, QStringLiteral("BUF_") + c.tabela, false,
        [&](int w) { return std::make_pair(QStringList{"VAL1"}, QStringList{m->tekst(w, "CZESC")}); },
        [&](int w) { return DodajPlanCzesci(typ, m->tekst(w, "CZESC")); },
        [&](int w, Wartosci &p) {
            if (!du && m->tekst(w, "STATUS") == QLatin1String("0"))
                rozdzielPar(*m, w, p);
        });
}

void TdtmUnArchJB::WczytajZN(const CzytanyKod &k, const CzlonDbf &m)
{
    const QString &typ = k.kod;
    const QString tabela = QStringLiteral("BUF_") + k.czlon->tabela;
    petlaPlanu(
        m, typ, tabela, false,
        [&](int w) { return std::make_pair(QStringList{"VAL1"}, QStringList{m.tekst(w, "CZESC")}); },
        [&](int w) { return DodajPlanCzesci(typ, m.tekst(w, "CZESC")); }, {});
    przenumerujPozycje2010(tabela, 361, 377);
}

void TdtmUnArchJB::WczytajPRB(const CzytanyKod &k)
{
    const CzlonDbf *m = k.czlon ? czlon(*k.czlon) : nullptr;
    if (!m)
        return;
    const QString &kod = k.kod;
    if (KodyPliku && RekordyNiezgodnePRB(m->nazwaPliku(), QFileInfo(m->plik()).absolutePath(), KodyPliku->okres, KodyPliku->rok))
        RekordyNiezgodne = true;
    // The type's own member, each report under the plan row of its group,
    // and its further parts, the rows of the report's unit and period under
    // its header; with a part missing nothing is read. A code no family
    // declares is read as the receivables' rows.
    QString tabela = QStringLiteral("BUF_JBPRBN");
    QList<std::pair<const CzlonDbf *, QString>> czesci;
    if (const OpisTypuSprawozdania *o = k.opis; o && !o->czlonyArchiwum.isEmpty()) {
        tabela = QStringLiteral("BUF_") + o->czlonyArchiwum.first().tabela;
        for (qsizetype i = 1; i < o->czlonyArchiwum.size(); ++i) {
            const CzlonDbf *c = czlon(o->czlonyArchiwum.at(i));
            if (!c)
                return;
            czesci.append({c, QStringLiteral("BUF_") + o->czlonyArchiwum.at(i).tabela});
        }
    }
    std::function<void(int, int)> poWierszu;
    if (!czesci.isEmpty())
        poWierszu = [&](int w, int id) {
            for (const auto &[czlon, t] : std::as_const(czesci))
                for (int r = 0; r < czlon->liczbaWierszy(); ++r)
                    if (zgodny(*czlon, r, *m, w))
                        wierszRaportu(t, *czlon, r, id, false);
        };
    petlaPlanu(
        *m, kod, tabela, true,
        [&](int w) { return std::make_pair(QStringList{"VAL1"}, QStringList{m->tekst(w, "PT")}); },
        [&](int w) { return DodajPlanCzesci(kod, m->tekst(w, "PT")); }, {}, poWierszu);
}

bool TdtmUnArchJB::WczytajPozycjeBilansu()
{
    const CzlonDbf *m = TabelaDbf(kPozycjeBilansu);
    if (!m)
        return false;
    m_slownikBilPoz.clear();
    struct Nowa {
        int id;
        int rodzic;
    };
    QList<Nowa> nowe;
    for (int w = 0; w < m->liczbaWierszy(); ++w) {
        if (!RokPliku.isEmpty() && (m->tekst(w, "ROK") != RokPliku || m->tekst(w, "OKRES") != OkresPliku))
            continue;
        Wartosci v = kopiujWgNazw(*m, w, QStringLiteral("BUF_JBBILPOZ"), {QStringLiteral("ID_BILPOZ"), QStringLiteral("BUF_ID")}, true);
        v.insert(QStringLiteral("BUF_ID"), BufId);
        // The identifier the buffer gives the position is taken when it is
        // inserted: a position is never looked up again by its name.
        const int id = wstaw(QStringLiteral("BUF_JBBILPOZ"), v, QStringLiteral("ID_BILPOZ"));
        const QVariant stary = m->wartosc(w, QStringLiteral("ID_BILPOZ"));
        if (!stary.isNull())
            m_slownikBilPoz.insert(int(stary.toDouble()), id);
        const QVariant rodzic = m->wartosc(w, QStringLiteral("PARENT"));
        nowe.append({id, rodzic.isNull() ? 0 : int(rodzic.toDouble())});
    }
    for (const Nowa &n : std::as_const(nowe))
        if (n.rodzic != 0 && m_slownikBilPoz.contains(n.rodzic))
            m_bufor.execute(QStringLiteral("UPDATE BUF_JBBILPOZ SET PARENT=? WHERE ID_BILPOZ=? AND BUF_ID=?"),
                            {m_slownikBilPoz.value(n.rodzic), n.id, BufId});
    return true;
}

void TdtmUnArchJB::WczytajBilans(const CzytanyKod &k, const CzlonDbf &czytany)
{
    const CzlonDbf *o = &czytany;
    // Read with the unit's balance positions only.
    const CzytanyKod pozycje = rozpoznaj(kPozycjeBilansu);
    if (!pozycje.czlon || SciezkaCzlonu(pozycje.czlon->tabela).isEmpty())
        return;
    // The rows are a unit's balance sheet, a group's combined one read as it.
    const QString &typ = k.typ;
    const QString tabela = QStringLiteral("BUF_") + k.czlon->tabela;
    for (int w = 0; w < o->liczbaWierszy(); ++w) {
        UstawJednostkeBufora(*o, w);
        const int id = naglowek(typ, 0);
        Wartosci p;
        const QVariant pozycja = o->wartosc(w, QStringLiteral("ID_BILPOZ"));
        if (!pozycja.isNull() && m_slownikBilPoz.contains(int(pozycja.toDouble())))
            p.insert(QStringLiteral("ID_BILPOZ"), m_slownikBilPoz.value(int(pozycja.toDouble())));
        wierszRaportu(tabela, *o, w, id, false, p);
        ladujUwagi(*o, w, k, id);
    }
}

} // namespace import
