// The loader of the types kept under plan rows, the annexes read with a
// type's rows, and the unit's balance positions.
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

// The code of the unit's balance positions, a member of the balance sheets
// read with them and before them in a whole archive.
const QString kPozycjeBilansu = QStringLiteral("BILPOZ");

const QStringList kKluczRaportu = {"ROK", "KWARTAL", "REGON", "REGON_2", "ID_JB"};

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

int TdtmUnArchJB::planRow(const QString &typ, const KluczPlanu &klucz)
{
    QString sql = QStringLiteral("SELECT MIN(PODTYP) FROM BUF_JBSPRAWPLAN WHERE BUF_ID=? AND ID_JB=? AND ROK=? AND KWARTAL=? "
                                 "AND OKRES2=? AND TYPSPR=?");
    QVariantList p = {BufId, m_jedn.idJb, m_jedn.rok, m_jedn.okres, m_jedn.okres2, typ};
    for (const OpisTypuSprawozdania::CzescKluczaPlanu &c : klucz) {
        // Column names come from the declarations only; values are bound. A
        // blank text is compared as an empty text (bound as such, not as NULL).
        if (c.tekst) {
            sql += QStringLiteral(" AND COALESCE(%1,'')=?").arg(c.kolumna);
            const QString t = c.wartosc.toString();
            p << (t.isEmpty() ? QStringLiteral("") : t);
        } else {
            sql += QStringLiteral(" AND %1=?").arg(c.kolumna);
            p << c.wartosc;
        }
    }
    const QVariant v = db::scalar(m_bufor, sql, p);
    return v.isNull() ? 0 : v.toInt();
}

int TdtmUnArchJB::dodajPlan(const QString &typ, const KluczPlanu &klucz, bool czesc)
{
    // A plan row of the current buffer unit: the unit's period and ids, the
    // type and the key's values; the buffer gives its PODTYP.
    Wartosci p = wierszJednostki(typ, QStringLiteral("KWARTAL"));
    p.insert(QStringLiteral("VAL1"), QVariant());
    for (const OpisTypuSprawozdania::CzescKluczaPlanu &c : klucz)
        p.insert(c.kolumna, c.tekst ? tekstLubNull(c.wartosc.toString()) : c.wartosc);
    // A budget part's or a title group's row names the part's identifier.
    if (czesc)
        p.insert(QStringLiteral("VAL3"), tekstLubNull(IdCzesciBudzetowej(p.value(QStringLiteral("VAL1")).toString())));
    return wstaw(QStringLiteral("BUF_JBSPRAWPLAN"), p, QStringLiteral("PODTYP"));
}

QVariantMap TdtmUnArchJB::polaWiersza(const CzlonDbf &m, int w, const QHash<QString, QString> &nazwy)
{
    QVariantMap v;
    for (const db::DbfFieldDef &f : m.pola()) {
        const QString pole = f.name.toUpper();
        v.insert(nazwy.value(pole, pole), m.tekst(w, pole));
    }
    return v;
}

void TdtmUnArchJB::petlaPlanu(const CzytanyKod &k, const CzlonTypu &c, const CzlonDbf &m, bool zPoprawkami,
                              const std::function<void(int, int)> &poWierszu)
{
    const OpisTypuSprawozdania &o = *k.opis;
    const QString tabela = QStringLiteral("BUF_") + c.tabela;
    // The debt-by-title archive writes the year in four digits.
    const bool prb = o.archiwum == OpisTypuSprawozdania::Archiwum::Prb;
    const bool czesc = o.plan == OpisTypuSprawozdania::Plan::CzescBudzetu || o.plan == OpisTypuSprawozdania::Plan::Tytul;
    const auto &poprawki = o.wczytywanie.poprawki;
    // The member's fields by the columns they hold ("RODZ=SYMBOL").
    QHash<QString, QString> nazwy;
    for (const QString &k : c.kolumny)
        if (const qsizetype r = k.indexOf(QLatin1Char('=')); r > 0)
            nazwy.insert(k.left(r).toUpper(), k.mid(r + 1).toUpper());
    for (int w = 0; w < m.liczbaWierszy(); ++w) {
        // The row is read and checked before its unit, plan row and header
        // are found or made of its fields.
        przygotujWiersz(tabela, m, w);
        UstawJednostkeBufora(m, w, prb);
        const QVariantMap pola = polaWiersza(m, w, nazwy);
        const KluczPlanu klucz = o.kluczPlanu({{QStringLiteral("OKRES2"), m_jedn.okres2}}, pola);
        int podtyp = planRow(k.kod, klucz);
        if (!podtyp) {
            // A whole archive brings its plan rows: a row without one is not loaded.
            if (PelneArchiwum)
                continue;
            podtyp = dodajPlan(k.kod, klucz, czesc);
        }
        const int id = naglowek(k.kod, podtyp);
        Wartosci p;
        if (zPoprawkami && poprawki) {
            QVariantMap v;
            poprawki(pola, v);
            for (auto i = v.cbegin(); i != v.cend(); ++i)
                p.insert(i.key(), i.value());
        }
        wstawWiersz(tabela, m, w, id, false, p);
        if (poWierszu)
            poWierszu(w, id);
    }
}

std::function<void(const CzlonDbf &, int, int)> TdtmUnArchJB::zalacznikiRaportu(const CzytanyKod &k, bool *brak)
{
    // The annexes whose files are at hand; one missing stops the type where
    // its annexes are required.
    using Z = OpisTypuSprawozdania::WczytywanieArchiwum::Zalaczniki;
    *brak = false;
    QVector<const CzlonTypu *> zalaczniki;
    for (const CzlonTypu *c : zalacznikiTypu(k.opis)) {
        if (const CzlonDbf *a = czlon(*c)) {
            zalaczniki << c;
            // An annex row is read with the report of its unit's fields: every
            // row is checked first, those of no report too, and one without
            // them (it would be left out without a word) refuses the file.
            if (!m_sprawdzoneCale.contains(a)) {
                m_sprawdzoneCale << a;
                for (int r = 0; r < a->liczbaWierszy(); ++r) {
                    sprawdzPolaJednostki(*a, r, false, true);
                    przygotujWiersz(QStringLiteral("BUF_") + c->tabela, *a, r);
                }
            }
        } else if (k.opis->wczytywanie.zalacznikiWymagane)
            *brak = true;
    }
    if (zalaczniki.isEmpty() || k.opis->wczytywanie.zalaczniki == Z::Osobno)
        return {};
    const bool raz = k.opis->wczytywanie.zalaczniki == Z::PoRaporcie;
    // The first row of each report read, where a report's annexes are read once.
    auto raporty = std::make_shared<QList<int>>();
    return [this, zalaczniki, raz, raporty](const CzlonDbf &m, int w, int id) {
        if (raz) {
            for (const int r : std::as_const(*raporty))
                if (zgodny(m, r, m, w))
                    return;
            raporty->append(w);
        }
        for (const CzlonTypu *c : zalaczniki)
            zalacznik(*c, m, w, id);
    };
}

void TdtmUnArchJB::wczytajWgPlanu(const CzytanyKod &k, const CzlonDbf &m)
{
    bool brak = false;
    const auto zalaczniki = zalacznikiRaportu(k, &brak);
    if (brak)
        return;
    std::function<void(int, int)> poWierszu;
    if (zalaczniki)
        poWierszu = [&](int w, int id) { zalaczniki(m, w, id); };
    petlaPlanu(k, *k.czlon, m, true, poWierszu);
    // Annexes read as the type's own member, each under its plan rows.
    if (k.opis->wczytywanie.zalaczniki == OpisTypuSprawozdania::WczytywanieArchiwum::Zalaczniki::Osobno)
        for (const CzlonTypu *c : zalacznikiTypu(k.opis))
            if (const CzlonDbf *a = czlon(*c))
                petlaPlanu(k, *c, *a, false, {});
    if (const auto &w = k.opis->wczytywanie; w.pozycje2010Od)
        przenumerujPozycje2010(QStringLiteral("BUF_") + k.czlon->tabela, w.pozycje2010Od, w.pozycje2010Do);
}

bool TdtmUnArchJB::saPozycjeBilansu()
{
    const CzytanyKod pozycje = rozpoznaj(kPozycjeBilansu);
    return pozycje.czlon && !SciezkaCzlonu(pozycje.czlon->tabela).isEmpty();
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
        // Every position is checked, those of other periods too: one without
        // its period is no other period's.
        Wartosci v = kopiujWgNazw(*m, w, QStringLiteral("BUF_JBBILPOZ"), {QStringLiteral("ID_BILPOZ"), QStringLiteral("BUF_ID")}, true);
        if (!RokPliku.isEmpty() && (m->tekst(w, "ROK") != RokPliku || m->tekst(w, "OKRES") != OkresPliku))
            continue;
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

} // namespace import
