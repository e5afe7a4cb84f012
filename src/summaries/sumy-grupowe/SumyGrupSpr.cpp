#include "summaries/sumy-grupowe/SumyGrupSpr.h"

#include "platform/base/Errors.h"
#include "platform/db/Collation.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"
#include "platform/db/Statement.h"
#include "reports/framework/OpisTypuSprawozdania.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace {

using db::FieldType;

// A key column of a page: its name and how the tables declare it. A row
// without a value of a required key is refused: the computation ends there.
struct KolumnaSumGrup {
    QString nazwa;
    FieldType typ = FieldType::String;
    int rozmiar = 0;
    bool wymagana = true;
};

// Amounts are added as fixed-point values of four decimals.
qint64 naGrosze4(double v)
{
    return std::llround(v * 10000.0);
}

double zGroszy4(qint64 v)
{
    return double(v) / 10000.0;
}

QString kluczTekstem(const QVector<QVariant> &wartosci, const QVector<int> &ktore, QChar rodzaj)
{
    QString k(rodzaj);
    for (int i : ktore) {
        const QVariant &v = wartosci.at(i);
        k += QChar(0x1f);
        if (v.isNull())
            k += QChar(0x01);
        else
            k += v.toString();
    }
    return k;
}

// ---- the member condition and the common part of every statement ------------------------------------

// How a statement reaches the members' current reports: by a condition on
// the current reports (its rows come as the storage keeps them), or from the
// group's member list (each member's current reports by JBSPRAWAKT's key,
// each report's rows by an index of the row table: the rows of one key are a
// few looks per member, not a read of every member's rows, and no member is
// looked for in the list once per report) for a statement that orders its
// rows itself.
enum class DrogaDoCzlonkow { Warunek, OdListy };

// Group numbers repeat across local governments sharing a database: the
// membership is the group's of this JST (rows of older data without ID_JST
// still count).
const QString kCzlonkowieGrupySumGrup = QStringLiteral(
    "g.ID_JB FROM JBGRUPS g WHERE g.ID_GRUPY = :GRUPA AND g.ROK = :ROK AND g.OKRES = :OKRES"
    " AND (g.ID_JST = :ID_JST OR g.ID_JST IS NULL)");

// The rows of the members' current reports of the JST, year and period.
QString zrodlo(const QString &tabela, bool zPlanem, DrogaDoCzlonkow droga = DrogaDoCzlonkow::Warunek)
{
    QString s = droga == DrogaDoCzlonkow::OdListy
        ? QStringLiteral(" FROM (SELECT DISTINCT %1) c JOIN JBSPRAWAKT a ON a.ID_JB = c.ID_JB"
                         " JOIN %2 db ON db.IDSPRAW = a.IDSPRAW")
              .arg(kCzlonkowieGrupySumGrup, tabela)
        : QStringLiteral(" FROM %1 db JOIN JBSPRAWAKT a ON db.IDSPRAW = a.IDSPRAW").arg(tabela);
    if (zPlanem)
        s += QStringLiteral(" JOIN JBSPRAWPLAN sp ON sp.PODTYP = a.PODTYP");
    return s;
}

// `typSpr` not empty: only the current reports of that type (a row table
// holding the rows of two types).
QString warunekGrupy(const QString &typSpr, DrogaDoCzlonkow droga = DrogaDoCzlonkow::Warunek)
{
    // The members are looked up once per current report (JBSPRAWAKT), not once per row.
    QString w = QStringLiteral(" WHERE db.ID_JST = :ID_JST AND db.ROK = :ROK AND db.KWARTAL = :OKRES"
                               " AND a.ID_JST = :ID_JST AND a.ROK = :ROK AND a.OKRES = :OKRES AND db.ID_JB = a.ID_JB");
    if (droga == DrogaDoCzlonkow::Warunek)
        w += QStringLiteral(" AND a.ID_JB IN (SELECT %1)").arg(kCzlonkowieGrupySumGrup);
    if (!typSpr.isEmpty())
        w += QStringLiteral(" AND a.TYPSPR = :TYPSPR");
    return w;
}

void zwiazWspolne(db::Statement &s, const ParametrySumGrupowych &p, const QString &typSpr)
{
    s.bind(QStringLiteral("ID_JST"), p.ID_JST);
    s.bind(QStringLiteral("ROK"), p.ROK);
    s.bind(QStringLiteral("OKRES"), p.OKRES);
    s.bind(QStringLiteral("GRUPA"), p.idGrupy);
    if (!typSpr.isEmpty())
        s.bind(QStringLiteral("TYPSPR"), typSpr);
}

// The chosen plan's symbol, section and chapter (empty texts without a plan row).
struct Plan {
    QString VAL1, DZIAL, ROZDZIAL;
};

Plan czytajPlan(db::Database &baza, int podtyp)
{
    Plan p;
    db::Statement s(baza, QStringLiteral("SELECT DZIAL, ROZDZIAL, VAL1 FROM JBSPRAWPLAN WHERE PODTYP = :PODTYP"));
    s.bind(QStringLiteral("PODTYP"), podtyp).exec();
    if (s.next()) {
        p.DZIAL = s.value(0).toString().trimmed();
        p.ROZDZIAL = s.value(1).toString().trimmed();
        p.VAL1 = s.value(2).toString().trimmed();
    }
    s.reset();
    return p;
}

} // namespace

// ---- a page being summed ------------------------------------------------------------------------------

// A unit row is kept as its table will hold it: IDPOZ, ID_JB, NAZWA, the key
// values, the amounts (read straight into that form, moved into the table).
constexpr int kPierwszyKlucz = 3;

struct TSumyGrupSpr::Strona {
    QVector<KolumnaSumGrup> klucze;
    bool zOpisem = true;
    QStringList kwoty;

    struct WierszS {
        QVector<QVariant> klucz;
        QVariant opis;
        QVector<double> suma;
        QVector<bool> ma;   // some member gave the amount
    };
    std::vector<WierszS> s;
    QHash<QString, int> indeks;
    std::vector<QVector<QVariant>> j;
    // The source rows the page's sums were added up from.
    qint64 wierszy = 0;

    int kolumnaKwoty(const QString &nazwa) const { return int(kwoty.indexOf(nazwa)); }
    int pierwszaKwota() const { return kPierwszyKlucz + int(klucze.size()); }

    // A summary row with the key (and description); its index.
    int nowaSuma(const QVector<QVariant> &klucz, const QVariant &opis)
    {
        WierszS w;
        w.klucz = klucz;
        w.opis = opis;
        w.suma = QVector<double>(kwoty.size(), 0.0);
        w.ma = QVector<bool>(kwoty.size(), false);
        s.push_back(std::move(w));
        return int(s.size()) - 1;
    }
    // Both addends are taken to four decimals, the sum kept as it came.
    void dodajDoSumy(int i, int kolumna, const QVariant &v)
    {
        if (v.isNull())
            return;
        double &suma = s[i].suma[kolumna];
        suma = zGroszy4((s[i].ma[kolumna] ? naGrosze4(suma) : 0) + naGrosze4(v.toDouble()));
        s[i].ma[kolumna] = true;
    }
    // A row lacking a required key value ends the computation.
    void sprawdzKlucz(const QVector<QVariant> &wiersz) const
    {
        for (int c = 0; c < klucze.size(); ++c) {
            if (!klucze.at(c).wymagana)
                continue;
            const QVariant &v = wiersz.at(kPierwszyKlucz + c);
            if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()))
                throw EDatabaseError(QStringLiteral("Pole '%1' musi mieć wartość: wiersz sprawozdania jednostki %2 go nie ma.")
                                         .arg(klucze.at(c).nazwa)
                                         .arg(wiersz.at(1).toInt()));
        }
    }
    // One source row (in the unit row's form): the summary row found by `k`
    // or made with the row's key and `opis`, the amounts added, the row kept
    // as its unit row.
    void dodaj(const QString &k, QVector<QVariant> &&wiersz, const QVariant &opis = {})
    {
        sprawdzKlucz(wiersz);
        const int nk = int(klucze.size());
        auto it = indeks.constFind(k);
        int i;
        if (it != indeks.constEnd()) {
            i = *it;
            for (int c = 0; c < kwoty.size(); ++c)
                dodajDoSumy(i, c, wiersz.at(kPierwszyKlucz + nk + c));
        } else {
            // A new summary row takes the row's amounts as they are.
            i = nowaSuma(wiersz.mid(kPierwszyKlucz, nk), opis);
            indeks.insert(k, i);
            for (int c = 0; c < kwoty.size(); ++c) {
                const QVariant &v = wiersz.at(kPierwszyKlucz + nk + c);
                if (v.isNull())
                    continue;
                s[size_t(i)].suma[c] = v.toDouble();
                s[size_t(i)].ma[c] = true;
            }
        }
        wiersz[0] = i + 1;
        j.push_back(std::move(wiersz));
    }
    // A unit row accumulating (Rb-Z): found by its summary row and unit, or appended.
    void dodajDoJednostki(QHash<qint64, int> &jednostki, int i, int idjb, int kolumna, const QVariant &v)
    {
        const qint64 k = (qint64(i) << 32) | quint32(idjb);
        auto it = jednostki.constFind(k);
        int n;
        if (it == jednostki.constEnd()) {
            n = int(j.size());
            QVector<QVariant> w{i + 1, idjb, QVariant()};
            w += s[i].klucz;
            w.resize(pierwszaKwota() + kwoty.size());
            j.push_back(std::move(w));
            jednostki.insert(k, n);
        } else {
            n = *it;
        }
        if (v.isNull())
            return;
        QVariant &w = j[n][pierwszaKwota() + kolumna];
        w = zGroszy4((w.isNull() ? 0 : naGrosze4(w.toDouble())) + naGrosze4(v.toDouble()));
    }
};

namespace {

using Strona = TSumyGrupSpr::Strona;

// Reads a statement's rows, reporting progress every few thousand.
class Czytnik {
public:
    Czytnik(db::Statement &s, const std::function<void(const QString &)> &postep) : m_s(s), m_postep(postep) {}
    bool next()
    {
        if (!m_s.next())
            return false;
        if (++m_n % 5000 == 0 && m_postep)
            m_postep(QStringLiteral("Wczytano wierszy: %1").arg(m_n));
        return true;
    }
    QVariant operator()(int i) const { return m_s.value(i); }

private:
    db::Statement &m_s;
    const std::function<void(const QString &)> &m_postep;
    int m_n = 0;
};

// The positions of key columns in a unit row.
QVector<int> klucze(std::initializer_list<int> ktore)
{
    QVector<int> v;
    for (int k : ktore)
        v << kPierwszyKlucz + k;
    return v;
}

QVector<int> wszystkie(int n)
{
    QVector<int> v(n);
    std::iota(v.begin(), v.end(), kPierwszyKlucz);
    return v;
}

// ---- one statement over a row table, keyed summing ---------------------------------------------------

using SumaGrupowa = OpisTypuSprawozdania::SumaGrupowa;
using RodzajPlanu = SumaGrupowa::Plan;

struct OpisProsty {
    QString tabela;
    QVector<KolumnaSumGrup> klucze;
    QStringList kwoty;
    bool zOpisem = false;           // the page has OPIS ...
    QString opis{};                 // ... taken from this expression (empty: blank)
    QString warunek{};              // further conditions
    QString porzadek{};             // ORDER BY terms (empty: none)
    RodzajPlanu plan = RodzajPlanu::Brak;
    QString zlaczenie{};            // a further join
    QStringList wyrazeniaKluczy{};  // select expressions of the keys (empty: db.<name>)
    QString typSpr{};               // only the current reports of this type (empty: of any)
};

Strona stronaZ(const OpisProsty &o)
{
    Strona s;
    s.klucze = o.klucze;
    s.zOpisem = o.zOpisem;
    s.kwoty = o.kwoty;
    return s;
}

// The select expression of key column `i`.
QString wyrazenieKlucza(const OpisProsty &o, int i)
{
    return !o.wyrazeniaKluczy.value(i).isEmpty() ? o.wyrazeniaKluczy.at(i) : QStringLiteral("db.") + o.klucze.at(i).nazwa;
}

// FROM and WHERE of the statement (`warunek`: a further condition).
QString zrodloIWarunek(const OpisProsty &o, const QString &warunek = {}, DrogaDoCzlonkow droga = DrogaDoCzlonkow::Warunek)
{
    QString sql = zrodlo(o.tabela, o.plan != RodzajPlanu::Brak, droga) + o.zlaczenie + warunekGrupy(o.typSpr, droga) + o.warunek;
    if (o.plan != RodzajPlanu::Brak)
        sql += QStringLiteral(" AND sp.VAL1 = :VAL1");
    if (o.plan == RodzajPlanu::SymbolDzialRozdzial)
        sql += QStringLiteral(" AND sp.DZIAL = :DZIAL AND db.ROZDZIAL = :ROZDZIAL");
    return sql + warunek;
}

// The order the rows are read in: the page's, rows of equal place as stored.
QString porzadekWierszy(const OpisProsty &o)
{
    return o.porzadek.isEmpty() ? QStringLiteral("db.IDD") : o.porzadek + QStringLiteral(", db.IDD");
}

QString tekstZapytania(const OpisProsty &o, const QString &warunek = {}, DrogaDoCzlonkow droga = DrogaDoCzlonkow::Warunek)
{
    QStringList kolumny{QStringLiteral("db.ID_JB")};
    for (int i = 0; i < o.klucze.size(); ++i)
        kolumny << wyrazenieKlucza(o, i);
    if (!o.opis.isEmpty())
        kolumny << o.opis;
    for (const QString &k : o.kwoty)
        kolumny << QStringLiteral("db.") + k;
    // Without an order of its own the rows come as stored (no sort before the first row).
    return QStringLiteral("SELECT ") + kolumny.join(QStringLiteral(", ")) + zrodloIWarunek(o, warunek, droga)
        + (o.porzadek.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + porzadekWierszy(o));
}

void zwiazPlan(db::Statement &s, const Plan &plan, RodzajPlanu rodzaj)
{
    if (rodzaj == RodzajPlanu::Brak)
        return;
    s.bind(QStringLiteral("VAL1"), plan.VAL1);
    if (rodzaj == RodzajPlanu::SymbolDzialRozdzial) {
        s.bind(QStringLiteral("DZIAL"), plan.DZIAL);
        s.bind(QStringLiteral("ROZDZIAL"), plan.ROZDZIAL);
    }
}

// A source row as read: its unit row (IDPOZ and NAZWA empty) and description.
struct WierszZrodla {
    QVector<QVariant> r;
    QVariant opis;
    const QVariant &klucz(int i) const { return r.at(kPierwszyKlucz + i); }
    QString kod(int i) const { return r.at(kPierwszyKlucz + i).toString().trimmed(); }
};

// The rows of the type's statement one by one, each as its unit row.
class CzytnikWierszy {
public:
    CzytnikWierszy(db::Database &baza, const OpisProsty &o, const ParametrySumGrupowych &p, const Plan &plan,
                   const std::function<void(db::Statement &)> &zwiaz, const std::function<void(const QString &)> &postep,
                   const QString &warunek = {}, const std::function<void(db::Statement &)> &zwiazWarunek = {},
                   DrogaDoCzlonkow droga = DrogaDoCzlonkow::Warunek)
        : m_s(baza, tekstZapytania(o, warunek, droga)), m_c(m_s, m_postep), m_postep(postep), m_nk(int(o.klucze.size())),
          m_opis(!o.opis.isEmpty()), m_kwot(int(o.kwoty.size()))
    {
        zwiazWspolne(m_s, p, o.typSpr);
        zwiazPlan(m_s, plan, o.plan);
        if (zwiaz)
            zwiaz(m_s);
        if (zwiazWarunek)
            zwiazWarunek(m_s);
        m_s.exec();
    }
    bool nastepny(WierszZrodla &w)
    {
        if (!m_c.next())
            return false;
        const int pierwszaKwota = 1 + m_nk + (m_opis ? 1 : 0);
        w.r = QVector<QVariant>(kPierwszyKlucz + m_nk + m_kwot);
        w.r[1] = m_c(0).toInt();
        for (int i = 0; i < m_nk; ++i)
            w.r[kPierwszyKlucz + i] = m_c(1 + i);
        w.opis = m_opis ? m_c(1 + m_nk) : QVariant();
        for (int i = 0; i < m_kwot; ++i)
            w.r[kPierwszyKlucz + m_nk + i] = m_c(pierwszaKwota + i);
        return true;
    }

private:
    db::Statement m_s;
    Czytnik m_c;
    std::function<void(const QString &)> m_postep;
    int m_nk;
    bool m_opis;
    int m_kwot;
};

// Every row of the type's statement.
std::vector<WierszZrodla> czytajSumyGrup(db::Database &baza, const OpisProsty &o, const ParametrySumGrupowych &p,
                                 const Plan &plan, const std::function<void(db::Statement &)> &zwiaz,
                                 const std::function<void(const QString &)> &postep, const QString &warunek = {},
                                 const std::function<void(db::Statement &)> &zwiazWarunek = {},
                                 DrogaDoCzlonkow droga = DrogaDoCzlonkow::Warunek)
{
    CzytnikWierszy c(baza, o, p, plan, zwiaz, postep, warunek, zwiazWarunek, droga);
    std::vector<WierszZrodla> wynik;
    WierszZrodla w;
    while (c.nastepny(w))
        wynik.push_back(std::move(w));
    return wynik;
}

void sumuj(Strona &s, std::vector<WierszZrodla> &&wiersze, const QVector<int> &klucz, QChar rodzaj = QLatin1Char('P'))
{
    for (WierszZrodla &w : wiersze)
        s.dodaj(kluczTekstem(w.r, klucz, rodzaj), std::move(w.r), w.opis);
}

const KolumnaSumGrup kDzial{"DZIAL", FieldType::String, 3};
const KolumnaSumGrup kRozdzial{"ROZDZIAL", FieldType::String, 5};
const KolumnaSumGrup kParOpcja{"PAR", FieldType::String, 4, false};
const KolumnaSumGrup kPar4{"PAR4", FieldType::String, 1, false};

// The conditions every statement of the type takes: the rows of status "0",
// the reports of the chosen part.
QString warunekTypu(const SumaGrupowa &sg)
{
    QString w;
    if (sg.status0)
        w += QStringLiteral(" AND db.STATUS = :STATUS");
    if (sg.czesci)
        w += QStringLiteral(" AND a.CZAST = :CZAST");
    return w;
}

std::function<void(db::Statement &)> zwiazTypu(const SumaGrupowa &sg, const ParametrySumGrupowych &p)
{
    if (!sg.status0 && !sg.czesci)
        return {};
    const bool status = sg.status0, czesci = sg.czesci;
    const int czast = p.czast;
    return [status, czesci, czast](db::Statement &s) {
        if (status)
            s.bind(QStringLiteral("STATUS"), QStringLiteral("0"));
        if (czesci)
            s.bind(QStringLiteral("CZAST"), czast);
    };
}

// The statement of a page the type declares.
OpisProsty opisStrony(const SumaGrupowa &sg, const SumaGrupowa::Strona &st)
{
    OpisProsty o{.tabela = st.tabela,
                 .kwoty = st.kwoty,
                 .zOpisem = st.zOpisem,
                 .opis = st.opis,
                 .warunek = warunekTypu(sg),
                 .porzadek = st.porzadek,
                 .plan = sg.plan,
                 .zlaczenie = st.zlaczenie.isEmpty() ? QString() : QLatin1Char(' ') + st.zlaczenie};
    for (const SumaGrupowa::Kolumna &k : st.klucze) {
        o.klucze << KolumnaSumGrup{k.nazwa, k.rozmiar > 0 ? FieldType::String : FieldType::Integer, k.rozmiar};
        o.wyrazeniaKluczy << k.wyrazenie;
    }
    return o;
}

// ---- Rb-30 .. Rb-34: passes by section ------------------------------------------------------------------

struct Przebieg {
    char kod;
    const char *par;   // nullptr: any row code; ">100": above "100"
    bool scalony;      // the key without PAR and PAR4
    bool wgPar;        // ordered by PAR
};

const Przebieg kPrzebiegiRB3x[] = {
    {'G', nullptr, false, false}, {'I', "110", false, false}, {'K', "100", false, false}, {'H', nullptr, true, false},
    {'K', "150", false, false},   {'L', "190", false, false}, {'M', nullptr, false, false}, {'J', "100", false, false},
    {'I', "100", false, false},   {'P', "100", false, false}, {'N', nullptr, true, false},  {'P', ">100", false, true},
    {'S', nullptr, false, true},  {'Q', nullptr, false, true}, {'R', nullptr, false, true}, {'T', nullptr, false, true},
    {'W', nullptr, false, true},  {'U', nullptr, false, true}, {'Z', nullptr, false, true}, {'X', nullptr, false, true},
    {'Y', nullptr, false, true},
};

bool wPrzebiegu(const Przebieg &p, const QString &kod, const QString &par)
{
    if (kod != QLatin1Char(p.kod))
        return false;
    if (!p.par)
        return true;
    if (p.par[0] == '>')
        return par > QLatin1String(p.par + 1);
    return par == QLatin1String(p.par);
}

// Rows of a pass in the order the pass reads them.
std::vector<const WierszZrodla *> wierszePrzebiegu(const std::vector<WierszZrodla> &wiersze, int kolKod, int kolPar,
                                                   const std::function<bool(const WierszZrodla &)> &nalezy, bool wgPar)
{
    std::vector<const WierszZrodla *> w;
    for (const WierszZrodla &r : wiersze)
        if (nalezy(r))
            w.push_back(&r);
    Q_UNUSED(kolKod);
    if (wgPar)
        std::stable_sort(w.begin(), w.end(), [kolPar](const WierszZrodla *a, const WierszZrodla *b) {
            return db::polishCompare(a->klucz(kolPar).toString(), b->klucz(kolPar).toString()) < 0;
        });
    return w;
}

} // namespace

// ---- the engine ----------------------------------------------------------------------------------------

TSumyGrupSpr::TSumyGrupSpr(QObject *wlasciciel) : QObject(wlasciciel)
{
    auto tabela = [this](const char *nazwa) {
        auto *t = new db::MemTable(this);
        t->setObjectName(QLatin1String(nazwa));
        return t;
    };
    tblSprS = tabela("tblSprS");
    tblSprJed = tabela("tblSprJed");
    TblSprS1 = tabela("TblSprS1");
    TblSprJed1 = tabela("TblSprJed1");
    TblSprS2 = tabela("TblSprS2");
    TblSprJed2 = tabela("TblSprJed2");
    tblJedWiersza[0] = tabela("tblJedWiersza");
    tblJedWiersza[1] = tabela("tblJedWiersza1");
    tblJedWiersza[2] = tabela("tblJedWiersza2");
}


namespace {

QString kodSum(const OpisTypuSprawozdania &o)
{
    return o.sumaGrupowa.kodSumy.isEmpty() ? o.kod : o.sumaGrupowa.kodSumy;
}

} // namespace

const OpisTypuSprawozdania *TSumyGrupSpr::Opis(const QString &typ)
{
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
        if (o.sumaGrupowa.krok != SumaGrupowa::Krok::Brak && kodSum(o) == typ)
            return &o;
    return nullptr;
}

QStringList TSumyGrupSpr::Typy()
{
    QVector<const OpisTypuSprawozdania *> sumowane;
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
        if (o.sumaGrupowa.krok != SumaGrupowa::Krok::Brak)
            sumowane << &o;
    std::stable_sort(sumowane.begin(), sumowane.end(), [](const OpisTypuSprawozdania *a, const OpisTypuSprawozdania *b) {
        return a->sumaGrupowa.kolejnosc < b->sumaGrupowa.kolejnosc;
    });
    QStringList t;
    for (const OpisTypuSprawozdania *o : std::as_const(sumowane))
        if (!t.contains(kodSum(*o)))
            t << kodSum(*o);
    return t;
}

QString TSumyGrupSpr::Pozycja(const QString &typ)
{
    const OpisTypuSprawozdania *o = Opis(typ);
    return o && !o->sumaGrupowa.pozycja.isEmpty() ? o->sumaGrupowa.pozycja : typ;
}

bool TSumyGrupSpr::ZCzesciami(const QString &typ)
{
    const OpisTypuSprawozdania *o = Opis(typ);
    return o && o->sumaGrupowa.czesci;
}

QStringList TSumyGrupSpr::StronyTypu(const QString &typ)
{
    QStringList t;
    if (const OpisTypuSprawozdania *o = Opis(typ); o && o->sumaGrupowa.strony.size() > 1)
        for (const SumaGrupowa::Strona &s : o->sumaGrupowa.strony)
            t << s.tytul;
    return t;
}

db::MemTable *TSumyGrupSpr::Suma(int strona) const
{
    return strona == 0 ? tblSprS : strona == 1 ? TblSprS1 : strona == 2 ? TblSprS2 : nullptr;
}

db::MemTable *TSumyGrupSpr::tabelaJednostek(int strona) const
{
    return strona == 0 ? tblSprJed : strona == 1 ? TblSprJed1 : strona == 2 ? TblSprJed2 : nullptr;
}

db::MemTable *TSumyGrupSpr::Jednostki(int strona) const
{
    if (strona >= 0 && strona < 3 && m_czekajace[strona])
        const_cast<TSumyGrupSpr *>(this)->wczytajJednostki();
    return tabelaJednostek(strona);
}

db::MemTable *TSumyGrupSpr::JednostkiWiersza(int strona) const
{
    return strona >= 0 && strona < 3 ? tblJedWiersza[strona] : nullptr;
}

bool TSumyGrupSpr::JednostkiWczytane(int strona) const
{
    return strona >= 0 && strona < 3 && !m_czekajace[strona];
}

QString TSumyGrupSpr::RozdzielKod(QString &kod)
{
    QString cyfry, reszta;
    for (const QChar c : std::as_const(kod))
        (c.isDigit() ? cyfry : reszta) += c;
    kod = cyfry;
    return reszta;
}

namespace {

// What every step of one computation reads: the database, the type's declaration, the
// group and period, and where progress goes.
struct Liczenie {
    db::Database &baza;
    const OpisTypuSprawozdania &opis;
    const ParametrySumGrupowych &p;
    const std::function<void(const QString &)> &postep;

    const SumaGrupowa &sg() const { return opis.sumaGrupowa; }
    // The type's first row table, which the steps but Wiersze read.
    QString tabela() const { return opis.tabeleWierszy.value(0); }
    // The type whose reports alone are summed, where the declaration asks for it (empty: any).
    QString typSpr() const { return sg().tylkoTegoTypu ? opis.kod : QString(); }
    Plan plan() const { return sg().plan != RodzajPlanu::Brak ? czytajPlan(baza, p.podtyp) : Plan{}; }
};

// The members' names of the period, the JST's own reports under the JST's name.
QHash<int, QString> nazwyJednostek(db::Database &baza, const ParametrySumGrupowych &p)
{
    QHash<int, QString> nazwy;
    db::Statement s(baza, QStringLiteral("SELECT ID_JB, NAZWA FROM JBOBS WHERE ROK = :ROK AND OKRES = :OKRES ORDER BY ID_JB"));
    s.bind(QStringLiteral("ROK"), p.ROK).bind(QStringLiteral("OKRES"), p.OKRES).exec();
    while (s.next()) {
        const int id = s.value(0).toInt();
        if (!nazwy.contains(id))
            nazwy.insert(id, s.value(1).toString().trimmed());
    }
    return nazwy;
}

// One statement summed by all its key columns onto one page.
Strona stronaProsta(const Liczenie &l, const OpisProsty &o, const Plan &plan, const std::function<void(db::Statement &)> &zwiaz)
{
    Strona s = stronaZ(o);
    sumuj(s, czytajSumyGrup(l.baza, o, l.p, plan, zwiaz, l.postep), wszystkie(int(o.klucze.size())));
    return s;
}

// The statement of page `strona` the type declares.
OpisProsty opisStronyTypu(const Liczenie &l, int strona)
{
    OpisProsty o = opisStrony(l.sg(), l.sg().strony.at(strona));
    o.typSpr = l.typSpr();
    return o;
}

// A page's amount summed in the statement as the rows' summing adds it up
// (Strona::dodaj): a single value as it is; several values each taken to
// four decimals, added as whole ten-thousandths (exact in a double far beyond
// any budget) and brought back; no value: empty. SQLite has it as the
// program's aggregate SUMA4.
QString sumaKwoty(const QString &x, db::Engine silnik)
{
    if (silnik == db::Engine::SQLite)
        return QStringLiteral("SUMA4(%1)").arg(x);
    return QStringLiteral("CASE WHEN COUNT(%1) = 1 THEN MAX(%1) ELSE SUM(ROUND(%1 * 10000, 0)) / 10000 END").arg(x);
}

// The statement of a page's sums: a row per key (its key columns, the place
// its first row has among the rows read in their order, that row's OPIS
// text where the page has one, the amounts summed, the number of its rows),
// in the order the keys first appear.
QString tekstSum(const OpisProsty &o, db::Engine silnik)
{
    const int nk = int(o.klucze.size());
    QStringList klucze, sumy;
    if (o.porzadek.isEmpty() && o.opis.isEmpty()) {
        // The rows' order is the stored one: a key's place is its first row's IDD.
        for (int i = 0; i < nk; ++i)
            klucze << wyrazenieKlucza(o, i);
        for (const QString &k : o.kwoty)
            sumy << sumaKwoty(QStringLiteral("db.") + k, silnik);
        return QStringLiteral("SELECT ")
            + (klucze + QStringList{QStringLiteral("MIN(db.IDD)")} + sumy + QStringList{QStringLiteral("COUNT(*)")})
                  .join(QStringLiteral(", "))
            + zrodloIWarunek(o, {}, DrogaDoCzlonkow::OdListy) + QStringLiteral(" GROUP BY ") + klucze.join(QStringLiteral(", "))
            + QStringLiteral(" ORDER BY ") + QString::number(nk + 1);
    }
    // The rows numbered in their order; each key's first row gives its place and description.
    QStringList wiersze{QStringLiteral("ROW_NUMBER() OVER (ORDER BY %1) AS N_").arg(porzadekWierszy(o))}, kolumnyK, kwoty;
    for (int i = 0; i < nk; ++i) {
        kolumnyK << QStringLiteral("K%1_").arg(i);
        wiersze << wyrazenieKlucza(o, i) + QStringLiteral(" AS K%1_").arg(i);
    }
    if (!o.opis.isEmpty())
        wiersze << o.opis + QStringLiteral(" AS OPIS_");
    for (int i = 0; i < o.kwoty.size(); ++i) {
        wiersze << QStringLiteral("db.%1 AS A%2_").arg(o.kwoty.at(i)).arg(i);
        sumy << sumaKwoty(QStringLiteral("A%1_").arg(i), silnik) + QStringLiteral(" AS A%1_").arg(i);
        kwoty << QStringLiteral("G.A%1_").arg(i);
    }
    QStringList wynik;
    for (const QString &k : std::as_const(kolumnyK))
        wynik << QStringLiteral("G.") + k;
    wynik << QStringLiteral("G.N_");
    if (!o.opis.isEmpty())
        wynik << QStringLiteral("(SELECT T.OPIS_ FROM T WHERE T.N_ = G.N_)");
    return QStringLiteral("WITH T AS (SELECT ") + wiersze.join(QStringLiteral(", "))
        + zrodloIWarunek(o, {}, DrogaDoCzlonkow::OdListy) + QStringLiteral("), G AS (SELECT ")
        + (kolumnyK + QStringList{QStringLiteral("MIN(N_) AS N_")} + sumy + QStringList{QStringLiteral("COUNT(*) AS ILE_")})
              .join(QStringLiteral(", "))
        + QStringLiteral(" FROM T GROUP BY ") + kolumnyK.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ")
        + (wynik + kwoty + QStringList{QStringLiteral("G.ILE_")}).join(QStringLiteral(", "))
        + QStringLiteral(" FROM G ORDER BY G.N_");
}

// A page's sums read by one statement; its unit rows are left to be read
// when asked for (the sums of a row lacking a required key are not taken:
// false, the rows are to be read one by one, which tells which row it is).
bool sumyStrony(const Liczenie &l, const OpisProsty &o, const Plan &plan, const std::function<void(db::Statement &)> &zwiaz,
                Strona &s)
{
    s = stronaZ(o);
    const int nk = int(o.klucze.size());
    const bool opis = !o.opis.isEmpty();
    db::Statement st(l.baza, tekstSum(o, l.baza.engine()));
    zwiazWspolne(st, l.p, o.typSpr);
    zwiazPlan(st, plan, o.plan);
    if (zwiaz)
        zwiaz(st);
    st.exec();
    const int pierwszaKwota = nk + 1 + (opis ? 1 : 0);
    while (st.next()) {
        QVector<QVariant> klucz(nk);
        for (int i = 0; i < nk; ++i) {
            klucz[i] = st.value(i);
            const QVariant &v = klucz.at(i);
            if (o.klucze.at(i).wymagana && (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()))) {
                st.reset();
                return false;
            }
        }
        const int i = s.nowaSuma(klucz, opis ? st.value(nk + 1) : QVariant());
        for (int c = 0; c < o.kwoty.size(); ++c) {
            const QVariant v = st.value(pierwszaKwota + c);
            if (v.isNull())
                continue;
            s.s[size_t(i)].suma[c] = v.toDouble();
            s.s[size_t(i)].ma[c] = true;
        }
        s.wierszy += st.value(pierwszaKwota + int(o.kwoty.size())).toLongLong();
    }
    return true;
}

// The pages the type declares, their sums only.
std::vector<Strona> sumyWierszyBezJednostek(const Liczenie &l)
{
    const Plan plan = l.plan();
    const auto zwiaz = zwiazTypu(l.sg(), l.p);
    std::vector<Strona> strony;
    for (int i = 0; i < l.sg().strony.size(); ++i) {
        const OpisProsty o = opisStronyTypu(l, i);
        Strona s;
        if (!sumyStrony(l, o, plan, zwiaz, s))
            s = stronaProsta(l, o, plan, zwiaz);   // raises, naming the row
        strony.push_back(std::move(s));
    }
    return strony;
}

// The unit rows of one summary row of a page the type declares (its key's
// values `klucz`), with `idpoz` as theirs.
std::vector<QVector<QVariant>> jednostkiKlucza(const Liczenie &l, int strona, const QVector<QVariant> &klucz, int idpoz)
{
    const OpisProsty o = opisStronyTypu(l, strona);
    QString warunek;
    for (int i = 0; i < o.klucze.size(); ++i)
        warunek += klucz.value(i).isNull() ? QStringLiteral(" AND %1 IS NULL").arg(wyrazenieKlucza(o, i))
                                           : QStringLiteral(" AND %1 = :KLUCZ%2").arg(wyrazenieKlucza(o, i)).arg(i);
    std::vector<WierszZrodla> wiersze =
        czytajSumyGrup(l.baza, o, l.p, l.plan(), zwiazTypu(l.sg(), l.p), {}, warunek, [&klucz](db::Statement &st) {
            for (int i = 0; i < klucz.size(); ++i)
                if (!klucz.at(i).isNull())
                    st.bind(QStringLiteral("KLUCZ%1").arg(i), klucz.at(i));
        }, DrogaDoCzlonkow::OdListy);
    std::vector<QVector<QVariant>> j;
    j.reserve(wiersze.size());
    for (WierszZrodla &w : wiersze) {
        w.r[0] = idpoz;
        j.push_back(std::move(w.r));
    }
    return j;
}

// Rb-30 .. Rb-34: one read of the plan's rows; the passes take theirs from
// it in their order, and the rows get the labels the report's form gives them.
Strona sumyRB3x(const Liczenie &l)
{
    const OpisProsty o{.tabela = l.tabela(),
                       .klucze = {{"KOD", FieldType::String, 1}, kDzial, kRozdzial, kParOpcja, kPar4},
                       .kwoty = {"R1", "R4"},
                       .zOpisem = true,
                       .warunek = warunekTypu(l.sg()),
                       .plan = l.sg().plan,
                       .typSpr = l.typSpr()};
    std::vector<WierszZrodla> wiersze = czytajSumyGrup(l.baza, o, l.p, l.plan(), zwiazTypu(l.sg(), l.p), l.postep);
    Strona s = stronaZ(o);
    const QVector<int> pelny = klucze({1, 2, 3, 4, 0}), scalony = klucze({1, 2, 0});
    for (const Przebieg &pr : kPrzebiegiRB3x) {
        const auto w = wierszePrzebiegu(
            wiersze, 0, 3, [&](const WierszZrodla &r) { return !r.r.isEmpty() && wPrzebiegu(pr, r.kod(0), r.kod(3)); },
            pr.wgPar);
        // Each row belongs to one pass at most: it is moved into its unit row.
        for (const WierszZrodla *r : w) {
            auto &wiersz = const_cast<WierszZrodla *>(r)->r;
            const QString k = kluczTekstem(wiersz, pr.scalony ? scalony : pelny, pr.scalony ? QLatin1Char('M') : QLatin1Char('P'));
            s.dodaj(k, std::move(wiersz), QString());
        }
    }
    const auto &opis = l.opis.opisPozycjiSumy;
    if (opis)
        for (Strona::WierszS &w : s.s) {
            const QString t = opis(w.klucz.at(0).toString().trimmed(), w.klucz.at(3).toString().trimmed());
            if (!t.isEmpty())
                w.opis = t;
        }
    return s;
}

// Rb-50: the rows of each pair of KODN and SYMBOL in the pairs' order.
Strona sumyRB50(const Liczenie &l)
{
    const OpisProsty o{.tabela = l.tabela(),
                       .klucze = {{"KODN", FieldType::String, 1}, {"SYMBOL", FieldType::String, 1}, kDzial, kRozdzial,
                                  kParOpcja, kPar4, {"KOD", FieldType::String, 1, false}},
                       .kwoty = {"KW1", "KW2"},
                       .zOpisem = true,
                       .warunek = warunekTypu(l.sg()),
                       .plan = l.sg().plan,
                       .typSpr = l.typSpr()};
    std::vector<WierszZrodla> wiersze = czytajSumyGrup(l.baza, o, l.p, l.plan(), zwiazTypu(l.sg(), l.p), l.postep);
    Strona s = stronaZ(o);
    static const char *const pary[][2] = {{"P", "D"}, {"P", "W"}, {"G", "D"}, {"G", "W"}, {"W", "D"}, {"W", "W"},
                                          {"P", "A"}, {"P", "B"}, {"G", "A"}, {"G", "B"}, {"W", "A"}, {"W", "B"}};
    const QVector<int> klucz = klucze({2, 3, 4, 5, 0, 1, 6});
    for (const auto &para : pary)
        for (WierszZrodla &r : wiersze)
            if (!r.r.isEmpty() && r.kod(0) == QLatin1String(para[0]) && r.kod(1) == QLatin1String(para[1])) {
                const QString k = kluczTekstem(r.r, klucz, QLatin1Char('P'));
                s.dodaj(k, std::move(r.r), QString());
            }
    return s;
}

// Rb-27ZZ: the main rows under a blank DU, then the lists "A" and "B".
Strona sumyRBZZ(const Liczenie &l)
{
    const Plan plan = l.plan();
    const OpisProsty o{.tabela = l.tabela(),
                       .klucze = {kDzial, kRozdzial, kParOpcja, kPar4},
                       .kwoty = {"R1", "R2", "R4", "R11", "R10", "R5", "R6"},
                       .zOpisem = true,
                       .warunek = warunekTypu(l.sg()),
                       .porzadek = QStringLiteral("db.DZIAL, db.ROZDZIAL, db.PAR, db.PAR4"),
                       .plan = l.sg().plan,
                       .typSpr = l.typSpr()};
    const auto zwiaz = zwiazTypu(l.sg(), l.p);
    std::vector<WierszZrodla> glowne = czytajSumyGrup(l.baza, o, l.p, plan, zwiaz, l.postep);
    Strona s = stronaZ(o);
    s.klucze.prepend(KolumnaSumGrup{"DU", FieldType::String, 1, false});
    const QVector<int> klucz = wszystkie(5);
    for (WierszZrodla &w : glowne) {
        w.r.insert(kPierwszyKlucz, QStringLiteral(" "));
        const QString k = kluczTekstem(w.r, klucz, QLatin1Char('P'));
        s.dodaj(k, std::move(w.r), QString());
    }
    // The lists of receivables: R2, R5 and R6 only, blanks as PAR and PAR4.
    const OpisProsty du{.tabela = QStringLiteral("JBRBZZDU"),
                        .klucze = {{"DU", FieldType::String, 1}, kDzial, kRozdzial},
                        .kwoty = {"R2", "R5", "R6"},
                        .zOpisem = true,
                        .warunek = warunekTypu(l.sg()) + QStringLiteral(" AND db.DU IN (:DUA, :DUB)"),
                        .porzadek = QStringLiteral("db.DU, db.DZIAL, db.ROZDZIAL"),
                        .plan = l.sg().plan,
                        .typSpr = l.typSpr()};
    const std::vector<WierszZrodla> listy = czytajSumyGrup(
        l.baza, du, l.p, plan,
        [&zwiaz](db::Statement &st) {
            if (zwiaz)
                zwiaz(st);
            st.bind(QStringLiteral("DUA"), QStringLiteral("A"));
            st.bind(QStringLiteral("DUB"), QStringLiteral("B"));
        },
        l.postep);
    for (const WierszZrodla &w : listy) {
        // DU, DZIAL, ROZDZIAL, blank PAR and PAR4; R1, R2, R4, R11, R10, R5, R6 of which R2, R5, R6.
        QVector<QVariant> r{QVariant(), w.r.at(1), QVariant(), w.kod(0), w.klucz(1), w.klucz(2), QStringLiteral(" "),
                            QStringLiteral(" "), QVariant(), w.r.at(6), QVariant(), QVariant(), QVariant(), w.r.at(7), w.r.at(8)};
        const QString k = kluczTekstem(r, klucz, QLatin1Char('P'));
        s.dodaj(k, std::move(r), QString());
    }
    return s;
}

// Rb-ST: each of the four balances of a row is a position of its own.
Strona sumyRBST(const Liczenie &l)
{
    const OpisProsty o{.tabela = l.tabela(), .kwoty = {"RJST", "RN", "RD", "RFP"}, .typSpr = l.typSpr()};
    const std::vector<WierszZrodla> wiersze = czytajSumyGrup(l.baza, o, l.p, {}, {}, l.postep);
    Strona s;
    s.klucze = {{"KOD", FieldType::String, 4}};
    s.kwoty = {QStringLiteral("ILE")};
    static const char *const pozycje[][2] = {
        {"RJST", " Stan środków na rachunku budżetu jednostki samorządu terytorialnego"},
        {"RN", "1. środki niewykorzystanych dotacji w roku budżetowym"},
        {"RD", "2. środki dotacji i subwencji przekazane w grudniu na styczeń następnego roku"},
        {"RFP", "1. stan środków na rachunku wydatków niewygasających"}};
    for (const WierszZrodla &w : wiersze)
        for (int i = 0; i < 4; ++i) {
            QVector<QVariant> r{QVariant(), w.r.at(1), QVariant(), QString::fromLatin1(pozycje[i][0]), w.r.at(kPierwszyKlucz + i)};
            s.dodaj(QString::fromLatin1(pozycje[i][0]), std::move(r), QString::fromUtf8(pozycje[i][1]));
        }
    return s;
}

// Rb-UZ: one read; sections A, B and C of the code are the three pages.
std::vector<Strona> sumyUZ(const Liczenie &l)
{
    const OpisProsty o{.tabela = l.tabela(),
                       .klucze = {{"KOD", FieldType::String, 5}},
                       .kwoty = {"KWOTA1", "KWOTA2", "KWOTA3", "KWOTA4", "KWOTA5", "KWOTA6", "KWOTA7"},
                       .zOpisem = true,
                       .opis = QStringLiteral("db.NAZWA"),
                       .porzadek = QStringLiteral("db.KOLEJ"),
                       .typSpr = l.typSpr()};
    const std::vector<WierszZrodla> wiersze = czytajSumyGrup(l.baza, o, l.p, {}, {}, l.postep);
    const int ile[] = {1, 7, 4};
    const QChar sekcje[] = {QLatin1Char('A'), QLatin1Char('B'), QLatin1Char('C')};
    std::vector<Strona> strony;
    for (int n = 0; n < 3; ++n) {
        Strona s = stronaZ(o);
        s.kwoty = s.kwoty.mid(0, ile[n]);
        for (const WierszZrodla &w : wiersze)
            if (w.kod(0).startsWith(sekcje[n]))
                s.dodaj(kluczTekstem(w.r, klucze({0}), QLatin1Char('P')), w.r.mid(0, kPierwszyKlucz + 1 + ile[n]), w.opis);
        strony.push_back(std::move(s));
    }
    return strony;
}

// ---- Rb-Z: the columns of blocks E and F are the positions of two pages -----------------------------------

// Where an amount column of JBZ2 goes: the page (nullptr: not summed), its
// row and amount column.
struct CelKolumny {
    Strona *strona;
    int wiersz;
    int kolumna;
};

// Pages E and F with their fixed rows; the columns of JBZ2 that fill them,
// in their order, and where each goes.
void przygotujBlokiZ(Strona &e, Strona &f, QStringList &kolumny, QVector<CelKolumny> &cele)
{
    static const char *const pozycjeE[][2] = {
        {"", "E ZOBOWIĄZANIA WG TYTUŁÓW DŁUŻNYCH (E1+E2+E3+E4)"},
        {"1", "E 1 papiery wartościowe (E1.1+E1.2)"},
        {"11", "E 1.1 krótkotermionowe"},
        {"12", "E 1.2 długotermionowe"},
        {"2", "E 2 kredyty i pożyczki (E2.1+E2.2)"},
        {"21", "E 2.1 krótkotermionowe"},
        {"22", "E 2.2 długotermionowe"},
        {"3", "E 3 przyjęte depozyty"},
        {"4", "E 4 wymagalne zobowiązania (E4.1+E4.2)"},
        {"41", "E 4.1 z tytułu dostaw towarów i usług"},
        {"42", "E 4.2 pozostałe"}};
    static const char *const pozycjeF[][2] = {
        {"2", "F 1 wartość nominalna niewymagalnych zobowiązań z tytułu udzielonych poręczeń i gwarancji na koniec "
              "okresu sprawozdawczego)"},
        {"8", "F 2 wartość nominalna wymagalnych zobowiązań z tytułu udzielonych poręczeń i gwarancji na koniec okresu "
              "sprawozdawczego"},
        {"12", "F 3 wartość poręczeń i gwarancji udzielonych w okresie sprawozdawczym"}};
    static const char *const przyrostkiE[] = {"", "KO", "KF", "KR", "KP", "KS", "KU", "KC", "KK", "KI", "KB", "KG", "KD", "ZO", "ZZ", "ZF"};
    static const char *const przyrostkiF[] = {"", "F", "R", "P", "S", "U", "I"};
    static const char *const pozycjeBlokuF[] = {"2", "7", "8", "9", "10", "11", "12"};

    // The first fixed row (the block's total) has an empty code.
    e.klucze = f.klucze = {{"KOD", FieldType::String, 4, false}};
    e.kwoty = {"E", "EKO", "EKF", "EKR", "EKP", "EKS", "EKU", "EKC", "EKK", "EKI", "EKB", "EKD", "EKG", "EZO", "EZZ", "EZF"};
    f.kwoty = {"F", "FF", "FP", "FR", "FS", "FU", "FI"};
    QHash<QString, int> wierszE, wierszF;
    for (const auto &poz : pozycjeE)
        wierszE.insert(QLatin1String(poz[0]), e.nowaSuma({QString::fromLatin1(poz[0])}, QString::fromUtf8(poz[1])));
    for (const auto &poz : pozycjeF)
        wierszF.insert(QLatin1String(poz[0]), f.nowaSuma({QString::fromLatin1(poz[0])}, QString::fromUtf8(poz[1])));

    auto cel = [&](Strona &s, QHash<QString, int> &wiersze, const QString &kolumna) {
        QString kod = kolumna.mid(1, 5);
        const QString przyrostek = TSumyGrupSpr::RozdzielKod(kod);
        kolumny << kolumna;
        const int w = wiersze.value(kod, -1);
        cele << CelKolumny{w < 0 ? nullptr : &s, w, s.kolumnaKwoty(kolumna.left(1) + przyrostek)};
    };
    for (const auto &poz : pozycjeE)
        for (const char *prz : przyrostkiE)
            cel(e, wierszE, QStringLiteral("E") + QLatin1String(poz[0]) + QLatin1String(prz));
    for (const char *poz : pozycjeBlokuF)
        for (const char *prz : przyrostkiF) {
            const QString pozycja = QLatin1String(poz);
            if (*prz == 'I' && pozycja != QLatin1String("2") && pozycja != QLatin1String("8") && pozycja != QLatin1String("12"))
                continue;
            cel(f, wierszF, QStringLiteral("F") + pozycja + QLatin1String(prz));
        }
}

// The JBZ2 rows of the members into pages E and F, each unit's amounts
// accumulating in its unit row.
void czytajBlokiZ(const Liczenie &l, Strona &e, const QStringList &kolumny, const QVector<CelKolumny> &cele)
{
    QStringList wybor{QStringLiteral("db.ID_JB")};
    for (const QString &k : kolumny)
        wybor << QStringLiteral("db.") + k;
    db::Statement s(l.baza, QStringLiteral("SELECT ") + wybor.join(QStringLiteral(", ")) + zrodlo(l.tabela(), false)
                                + warunekGrupy(l.typSpr()) + QStringLiteral(" ORDER BY db.IDD"));
    zwiazWspolne(s, l.p, l.typSpr());
    s.exec();
    Czytnik c(s, l.postep);
    QHash<qint64, int> jednE, jednF;
    while (c.next()) {
        const int idjb = c(0).toInt();
        for (int i = 0; i < cele.size(); ++i) {
            const CelKolumny &k = cele.at(i);
            if (!k.strona)
                continue;   // positions 7, 9, 10 and 11 of block F are not summed
            const QVariant v = c(1 + i);
            k.strona->dodajDoSumy(k.wiersz, k.kolumna, v);
            k.strona->dodajDoJednostki(k.strona == &e ? jednE : jednF, k.wiersz, idjb, k.kolumna, v);
        }
    }
}

// The annex of credits and loans (JBZ2KP): one summary row of its columns.
Strona sumyKredytowZ(const Liczenie &l)
{
    Strona kp;
    kp.kwoty = {"KPB", "KPBD", "KPI", "KPID", "KPB1", "KPB1D", "KPI1", "KPI1D", "KP_C1", "KP_C2",
                "KP_C3", "KP_C4", "KP_C5", "KP_C6", "KP_C7", "KP_D1", "KP_D2", "KPB2", "KPB2D", "KPI2"};
    kp.nowaSuma({}, QString());
    QStringList wybor{QStringLiteral("db.ID_JB")};
    for (const QString &k : std::as_const(kp.kwoty))
        wybor << QStringLiteral("db.") + k;
    db::Statement s(l.baza, QStringLiteral("SELECT ") + wybor.join(QStringLiteral(", ")) + zrodlo(QStringLiteral("JBZ2KP"), false)
                                + warunekGrupy(l.typSpr()) + QStringLiteral(" ORDER BY db.IDD"));
    zwiazWspolne(s, l.p, l.typSpr());
    s.exec();
    Czytnik c(s, l.postep);
    QHash<qint64, int> jedn;
    while (c.next()) {
        const int idjb = c(0).toInt();
        for (int i = 0; i < kp.kwoty.size(); ++i) {
            const QVariant v = c(1 + i);
            kp.dodajDoSumy(0, i, v);
            kp.dodajDoJednostki(jedn, 0, idjb, i, v);
        }
    }
    return kp;
}

// Rb-Z: the pages E and F of the main table and the credits' annex.
std::vector<Strona> sumyZ(const Liczenie &l)
{
    std::vector<Strona> strony(2);
    Strona &e = strony[0], &f = strony[1];
    QStringList kolumny;
    QVector<CelKolumny> cele;
    przygotujBlokiZ(e, f, kolumny, cele);
    czytajBlokiZ(l, e, kolumny, cele);
    strony.push_back(sumyKredytowZ(l));
    return strony;
}

} // namespace

void TSumyGrupSpr::Licz(db::Database &baza, const QString &typ, const ParametrySumGrupowych &p)
{
    const OpisTypuSprawozdania *opis = Opis(typ);
    if (!opis)
        throw Exception(QStringLiteral("Nieznany typ sprawozdania: %1").arg(typ));
    try {
        licz(baza, *opis, typ, p);
    } catch (...) {
        // No sums of the computation that failed, nor the previous
        // computation's under the new one's choice.
        oproznij();
        throw;
    }
}

void TSumyGrupSpr::oproznij()
{
    m_doczytywanie.reset();
    m_stanJednostek = {};
    for (int strona = 0; strona < 3; ++strona) {
        m_czekajace[strona] = false;
        m_idpozWiersza[strona] = 0;
        for (db::MemTable *t : {Suma(strona), tabelaJednostek(strona), JednostkiWiersza(strona)}) {
            t->setFiltered(false);
            t->setOnFilterRecord(nullptr);
            t->setIndexFieldNames(QString());
            t->close();
            t->clearFields();
        }
    }
    m_stron = 0;
}

const QHash<int, QString> &TSumyGrupSpr::nazwy()
{
    if (!m_nazwy)
        m_nazwy = nazwyJednostek(*m_baza, m_p);
    return *m_nazwy;
}

void TSumyGrupSpr::licz(db::Database &baza, const OpisTypuSprawozdania &opis, const QString &typ,
                        const ParametrySumGrupowych &p)
{
    m_doczytywanie.reset();
    m_stanJednostek = {};
    for (bool &c : m_czekajace)
        c = false;
    m_baza = &baza;
    m_opis = std::make_unique<OpisTypuSprawozdania>(opis);
    m_p = p;
    m_nazwy.reset();
    if (Postep)
        Postep(QStringLiteral("Sumowanie sprawozdań %1").arg(typ));

    const Liczenie l{baza, *m_opis, m_p, Postep};
    std::vector<Strona> strony;
    bool bezJednostek = false;
    switch (opis.sumaGrupowa.krok) {
    case SumaGrupowa::Krok::PrzebiegiPlanu:
        strony.push_back(sumyRB3x(l));
        break;
    case SumaGrupowa::Krok::ParyKodow:
        strony.push_back(sumyRB50(l));
        break;
    case SumaGrupowa::Krok::ZListami:
        strony.push_back(sumyRBZZ(l));
        break;
    case SumaGrupowa::Krok::Salda:
        strony.push_back(sumyRBST(l));
        break;
    case SumaGrupowa::Krok::Sekcje:
        strony = sumyUZ(l);
        break;
    case SumaGrupowa::Krok::BlokiKolumn:
        strony = sumyZ(l);
        break;
    case SumaGrupowa::Krok::Wiersze:
    case SumaGrupowa::Krok::Brak:
        strony = sumyWierszyBezJednostek(l);
        bezJednostek = true;
        break;
    }

    for (Strona &s : strony)
        for (QVector<QVariant> &j : s.j) {
            const int idjb = j.at(1).toInt();
            j[2] = idjb == 0 ? p.nazwaJst : nazwy().value(idjb);
        }
    for (int i = 0; i < int(strony.size()); ++i) {
        zapisz(strony[size_t(i)], i);
        m_czekajace[i] = bezJednostek;
        if (bezJednostek)
            m_stanJednostek.wszystkie += strony[size_t(i)].wierszy;
    }
    m_typ = typ;
    m_stron = int(strony.size());
}

namespace {

// Unit rows ordered by unit name (rows of one name in reading order): the
// names are few, so each is ranked once and the rows follow their rank.
std::vector<QVector<QVariant>> wgNazw(std::vector<QVector<QVariant>> &&j)
{
    QHash<int, QString> imiona;   // ID_JB -> name
    for (const QVector<QVariant> &w : j) {
        const int id = w.at(1).toInt();
        if (!imiona.contains(id))
            imiona.insert(id, w.at(2).toString());
    }
    QList<int> jednostkiWgNazwy = imiona.keys();
    std::sort(jednostkiWgNazwy.begin(), jednostkiWgNazwy.end(), [&](int a, int b) {
        const int r = db::polishCompare(imiona.value(a), imiona.value(b));
        return r != 0 ? r < 0 : a < b;
    });
    QHash<int, int> ranga;
    for (int i = 0; i < jednostkiWgNazwy.size(); ++i)
        ranga.insert(jednostkiWgNazwy.at(i), i);
    std::vector<int> rangi(j.size());
    for (size_t i = 0; i < j.size(); ++i)
        rangi[i] = ranga.value(j[i].at(1).toInt());
    std::vector<int> porzadek(j.size());
    std::iota(porzadek.begin(), porzadek.end(), 0);
    std::stable_sort(porzadek.begin(), porzadek.end(), [&](int a, int b) { return rangi[size_t(a)] < rangi[size_t(b)]; });
    std::vector<QVector<QVariant>> wynik;
    wynik.reserve(j.size());
    for (int n : porzadek)
        wynik.push_back(std::move(j[size_t(n)]));
    return wynik;
}

// A summary row's key as the rows' summing knows it.
QString kluczWiersza(const Strona &s, const Strona::WierszS &w)
{
    QVector<QVariant> r(kPierwszyKlucz);
    r += w.klucz;
    return kluczTekstem(r, wszystkie(int(s.klucze.size())), QLatin1Char('P'));
}

} // namespace

// The unit rows of the pages still waiting, read a part at a time: the page
// being read, its statement and what its rows gave so far.
struct TSumyGrupSpr::Czytanie {
    int strona = -1;
    Strona s;
    std::unique_ptr<CzytnikWierszy> czytnik;
};

TSumyGrupSpr::~TSumyGrupSpr() = default;

bool TSumyGrupSpr::DoczytajJednostki(int ms)
{
    QElapsedTimer czas;
    czas.start();
    for (;;) {
        if (!m_doczytywanie || !m_doczytywanie->czytnik) {
            int i = m_doczytywanie ? m_doczytywanie->strona + 1 : 0;
            while (i < 3 && !m_czekajace[i])
                ++i;
            if (i >= 3 || !m_opis) {
                m_doczytywanie.reset();
                return true;
            }
            // The page's statement, its rows summed again as they come.
            const Liczenie l{*m_baza, *m_opis, m_p, {}};
            const OpisProsty o = opisStronyTypu(l, i);
            if (!m_doczytywanie)
                m_doczytywanie = std::make_unique<Czytanie>();
            m_doczytywanie->strona = i;
            m_doczytywanie->s = stronaZ(o);
            m_doczytywanie->czytnik = std::make_unique<CzytnikWierszy>(*m_baza, o, m_p, l.plan(), zwiazTypu(l.sg(), m_p),
                                                                       std::function<void(const QString &)>());
        }
        Czytanie &d = *m_doczytywanie;
        const QVector<int> klucz = wszystkie(int(d.s.klucze.size()));
        WierszZrodla w;
        int n = 0;
        bool jest = true;
        while ((jest = d.czytnik->nastepny(w))) {
            d.s.dodaj(kluczTekstem(w.r, klucz, QLatin1Char('P')), std::move(w.r), w.opis);
            ++m_stanJednostek.wczytane;
            if (++n % 256 == 0 && czas.elapsed() >= ms)
                break;
        }
        if (!jest) {
            d.czytnik.reset();
            zakonczStrone(d.s, d.strona);
        }
        if (czas.elapsed() >= ms)
            return std::none_of(std::begin(m_czekajace), std::end(m_czekajace), [](bool c) { return c; });
    }
}

void TSumyGrupSpr::wczytajJednostki()
{
    while (!DoczytajJednostki(std::numeric_limits<int>::max())) {
    }
}

void TSumyGrupSpr::zakonczStrone(Strona &s, int i)
{
    for (QVector<QVariant> &j : s.j) {
        const int idjb = j.at(1).toInt();
        j[2] = idjb == 0 ? m_p.nazwaJst : nazwy().value(idjb);
    }
    // The sums shown, key by key, as the rows read give them? Then the unit
    // rows go under the summary rows of their keys. Else the summary table
    // is rebuilt from those rows, its marks kept by key.
    db::MemTable *sumy = Suma(i);
    const int pierwszaKwota = sumy->fieldCount() - int(s.kwoty.size());
    const int pierwszyKlucz = pierwszaKwota - int(s.klucze.size());
    const int kRozwin = sumy->fieldByName(QStringLiteral("ROZWIN")).index();
    QHash<QString, int> wiersze;   // key -> the summary table's row
    for (int r = 0; r < sumy->recordCount(); ++r) {
        Strona::WierszS w;
        for (int k = 0; k < s.klucze.size(); ++k)
            w.klucz << sumy->rowValue(r, pierwszyKlucz + k);
        wiersze.insert(kluczWiersza(s, w), r);
    }
    bool zgodne = wiersze.size() == sumy->recordCount() && sumy->recordCount() == int(s.s.size());
    QVector<int> idpoz(int(s.s.size()));
    for (int n = 0; zgodne && n < int(s.s.size()); ++n) {
        const Strona::WierszS &w = s.s[size_t(n)];
        const int r = wiersze.value(kluczWiersza(s, w), -1);
        zgodne = r >= 0;
        for (int c = 0; zgodne && c < w.suma.size(); ++c) {
            const QVariant v = sumy->rowValue(r, pierwszaKwota + c);
            zgodne = w.ma.at(c) ? !v.isNull() && v.toDouble() == w.suma.at(c) : v.isNull();
        }
        if (zgodne)
            idpoz[n] = sumy->rowValue(r, 0).toInt();
    }
    m_czekajace[i] = false;
    if (zgodne) {
        for (QVector<QVariant> &j : s.j)
            j[0] = idpoz.at(j.at(0).toInt() - 1);
        jednostkiStrony(s, i);
        return;
    }
    QHash<QString, bool> rozwin;
    for (auto it = wiersze.constBegin(); it != wiersze.constEnd(); ++it)
        rozwin.insert(it.key(), sumy->rowValue(it.value(), kRozwin).toBool());
    const std::vector<Strona::WierszS> nowe = s.s;
    zapisz(s, i);
    db::Field &f = sumy->fields(kRozwin);
    int r = 0;
    for (sumy->first(); !sumy->eof(); sumy->next(), ++r)
        if (rozwin.value(kluczWiersza(s, nowe[size_t(r)]))) {
            sumy->edit();
            f.setAsBoolean(true);
            sumy->post();
        }
    sumy->first();
}

void TSumyGrupSpr::PokazJednostkiWiersza(int strona)
{
    db::MemTable *sumy = Suma(strona), *t = JednostkiWiersza(strona);
    if (!sumy || !t || !t->active())
        return;
    const db::Field *idpozS = sumy->active() && !sumy->isEmpty() ? sumy->findField(QStringLiteral("IDPOZ")) : nullptr;
    const int idpoz = idpozS ? idpozS->asInteger() : 0;
    if (idpoz == m_idpozWiersza[strona])
        return;
    std::vector<QVector<QVariant>> j;
    if (idpoz > 0 && m_czekajace[strona] && m_opis) {
        // The unit rows of this summary row alone, read by its key.
        QVector<QVariant> klucz;
        for (const int k : kolumnyKlucza(strona))
            klucz << sumy->fields(k).value();
        j = jednostkiKlucza(strona, klucz, idpoz);
    } else if (idpoz > 0) {
        j = zTabeliJednostek(strona, {idpoz});
    }
    t->emptyTable();
    t->appendRows(std::move(j));
    m_idpozWiersza[strona] = idpoz;
}

QVector<int> TSumyGrupSpr::kolumnyKlucza(int strona) const
{
    // The unit table's fields between NAZWA and the amounts, in the summary table.
    const db::MemTable *sumy = Suma(strona), *t = tabelaJednostek(strona);
    QVector<int> k;
    for (int i = kPierwszyKlucz; i < t->fieldCount() && t->fields(i).dataType() != FieldType::Float; ++i)
        k << sumy->fieldByName(t->fields(i).fieldName()).index();
    return k;
}

std::vector<QVector<QVariant>> TSumyGrupSpr::jednostkiKlucza(int strona, const QVector<QVariant> &klucz, int idpoz)
{
    const Liczenie l{*m_baza, *m_opis, m_p, Postep};
    std::vector<QVector<QVariant>> j = ::jednostkiKlucza(l, strona, klucz, idpoz);
    for (QVector<QVariant> &w : j) {
        const int idjb = w.at(1).toInt();
        w[2] = idjb == 0 ? m_p.nazwaJst : nazwy().value(idjb);
    }
    return wgNazw(std::move(j));
}

std::vector<QVector<QVariant>> TSumyGrupSpr::zTabeliJednostek(int strona, const QSet<int> &idpoz) const
{
    // In the table's order (by name).
    std::vector<QVector<QVariant>> j;
    db::MemTable *wszystkie = tabelaJednostek(strona);
    const bool filtr = wszystkie->filtered();
    if (filtr)
        wszystkie->setFiltered(false);
    const int n = wszystkie->fieldCount();
    for (int r = 0; r < wszystkie->recordCount(); ++r)
        if (idpoz.contains(wszystkie->rowValue(r, 0).toInt())) {
            QVector<QVariant> w(n);
            for (int c = 0; c < n; ++c)
                w[c] = wszystkie->rowValue(r, c);
            j.push_back(std::move(w));
        }
    if (filtr)
        wszystkie->setFiltered(true);
    return j;
}

bool TSumyGrupSpr::DoczytajWszystkie(const std::function<bool(qint64, qint64)> &postep)
{
    for (;;) {
        if (postep && !postep(m_stanJednostek.wczytane, m_stanJednostek.wszystkie))
            return false;
        if (DoczytajJednostki(50))
            return true;
    }
}

std::optional<std::vector<QVector<QVariant>>> TSumyGrupSpr::JednostkiRozwinietych(int strona,
                                                                                 const std::function<bool(qint64, qint64)> &postep)
{
    db::MemTable *sumy = Suma(strona);
    if (strona >= m_stron || !sumy->active())
        return std::vector<QVector<QVariant>>();
    const auto rozwiniete = [sumy] {
        QVector<std::pair<int, int>> w;   // (row, IDPOZ)
        const int idpoz = sumy->fieldByName(QStringLiteral("IDPOZ")).index();
        const int rozwin = sumy->fieldByName(QStringLiteral("ROZWIN")).index();
        for (int r = 0; r < sumy->recordCount(); ++r)
            if (sumy->rowValue(r, rozwin).toBool())
                w.push_back({r, sumy->rowValue(r, idpoz).toInt()});
        return w;
    };
    QVector<std::pair<int, int>> wiersze = rozwiniete();
    if (m_czekajace[strona] && m_opis && wiersze.size() * 4 <= sumy->recordCount()) {
        // A few of them: each read by its key, its values in the unit table's form.
        const db::MemTable *t = tabelaJednostek(strona);
        const QVector<int> kolumny = kolumnyKlucza(strona);
        std::vector<QVector<QVariant>> wynik;
        qint64 n = 0;
        for (const auto &[r, idpoz] : std::as_const(wiersze)) {
            if (postep && !postep(n++, wiersze.size()))
                return std::nullopt;
            QVector<QVariant> klucz;
            for (const int k : kolumny)
                klucz << sumy->rowValue(r, k);
            for (QVector<QVariant> &w : jednostkiKlucza(strona, klucz, idpoz)) {
                for (int c = 0; c < w.size() && c < t->fieldCount(); ++c)
                    w[c] = w.at(c).isNull() ? QVariant() : t->fields(c).convert(w.at(c));
                wynik.push_back(std::move(w));
            }
        }
        if (postep && !postep(n, wiersze.size()))
            return std::nullopt;
        return wynik;
    }
    if (m_czekajace[strona]) {
        // Many of them: the whole unit table read (which may bring the sums up to date).
        if (!DoczytajWszystkie(postep))
            return std::nullopt;
        wiersze = rozwiniete();
    }
    QSet<int> idpoz;
    for (const auto &w : std::as_const(wiersze))
        idpoz.insert(w.second);
    return zTabeliJednostek(strona, idpoz);
}

void TSumyGrupSpr::zapisz(Strona &s, int strona)
{
    db::MemTable *sumy = Suma(strona), *jedn = tabelaJednostek(strona), *wiersza = JednostkiWiersza(strona);
    QVector<db::FieldDef> polaS{{QStringLiteral("IDPOZ"), FieldType::Integer}, {QStringLiteral("ROZWIN"), FieldType::Boolean}};
    QVector<db::FieldDef> polaJ{{QStringLiteral("IDPOZ"), FieldType::Integer},
                                {QStringLiteral("ID_JB"), FieldType::Integer},
                                {QStringLiteral("NAZWA"), FieldType::String, 250}};
    if (s.zOpisem)
        polaS << db::FieldDef{QStringLiteral("OPIS"), FieldType::String, 250};
    for (const KolumnaSumGrup &k : std::as_const(s.klucze)) {
        polaS << db::FieldDef{k.nazwa, k.typ, k.rozmiar, k.wymagana};
        polaJ << db::FieldDef{k.nazwa, k.typ, k.rozmiar, k.wymagana};
    }
    for (const QString &k : std::as_const(s.kwoty)) {
        polaS << db::FieldDef{k, FieldType::Float};
        polaJ << db::FieldDef{k, FieldType::Float};
    }
    for (db::MemTable *t : {sumy, jedn, wiersza}) {
        t->setFiltered(false);
        t->setOnFilterRecord(nullptr);
        t->setIndexFieldNames(QString());
        t->close();
        t->clearFields();
    }
    sumy->addFieldDefs(polaS);
    jedn->addFieldDefs(polaJ);
    wiersza->addFieldDefs(polaJ);
    sumy->open();
    jedn->open();
    wiersza->open();
    m_idpozWiersza[strona] = 0;

    std::vector<QVector<QVariant>> wiersze;
    wiersze.reserve(s.s.size());
    for (int i = 0; i < int(s.s.size()); ++i) {
        const Strona::WierszS &w = s.s[size_t(i)];
        QVector<QVariant> r{i + 1, false};
        if (s.zOpisem)
            r << (w.opis.isNull() ? QVariant(QString()) : QVariant(w.opis.toString()));
        for (const QVariant &k : w.klucz)
            r << k;
        for (int c = 0; c < w.suma.size(); ++c)
            r << (w.ma.at(c) ? QVariant(w.suma.at(c)) : QVariant());
        wiersze.push_back(std::move(r));
    }
    sumy->appendRows(std::move(wiersze));
    jednostkiStrony(s, strona);

    // What the grids show: IDPOZ hidden, the flag titled and shown as "Tak"
    // or "Nie", the amounts as money ("240 000,10"), only the flag editable.
    // A field kept from an earlier computation of another type takes this
    // one's requirement.
    for (db::MemTable *t : {sumy, jedn, wiersza})
        for (int i = 0; i < t->fieldCount(); ++i) {
            db::Field &f = t->fields(i);
            f.setReadOnly(true);
            f.setRequired((t == sumy ? polaS : polaJ).at(i).required);
            if (f.dataType() == FieldType::Float)
                f.setDisplayFormat(QStringLiteral("#,##0.00"));
        }
    for (db::MemTable *t : {sumy, jedn, wiersza})
        t->fieldByName(QStringLiteral("IDPOZ")).setVisible(false);
    db::Field &rozwin = sumy->fieldByName(QStringLiteral("ROZWIN"));
    rozwin.setReadOnly(false);
    rozwin.setDisplayLabel(QStringLiteral("ROZWIŃ"));
    rozwin.setDisplayFormat(QStringLiteral("Tak;Nie"));
    rozwin.setDisplayWidth(3);
    if (db::Field *opis = sumy->findField(QStringLiteral("OPIS")))
        opis->setDisplayWidth(80);
    for (db::MemTable *t : {jedn, wiersza}) {
        t->fieldByName(QStringLiteral("NAZWA")).setDisplayWidth(80);
        t->fieldByName(QStringLiteral("ID_JB")).setDisplayLabel(QStringLiteral("ID JB"));
    }
    sumy->first();
}

void TSumyGrupSpr::jednostkiStrony(Strona &s, int strona)
{
    db::MemTable *jedn = tabelaJednostek(strona);
    jedn->emptyTable();
    jedn->appendRows(wgNazw(std::move(s.j)));
    s.j.clear();
    jedn->first();
}
