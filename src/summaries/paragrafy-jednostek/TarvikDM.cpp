/*
 * Computes sums per paragraph column for three nestings of unit, division and chapter, and
 * delivers them as a printout, a clipboard copy or an Excel workbook. OtworzQuery is the centre:
 * from the source letter, the filter lists and RodzajGrupowania it builds the SQL, runs a fixed
 * set of key and sum queries and stores the results by name. The workbook export then walks the
 * key sets and looks up the sums by key. RodzajGrupowania and the filters must be set before
 * opening, as later changes do not reach data already read. ZamknijQuery drops the data but keeps
 * the settings.
 */
#include "summaries/paragrafy-jednostek/TarvikDM.h"

#include "core/Konfiguracja.h"
#include "core/ZDutils/Excel.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/uTypySpr.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/print/Szablon.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "summaries/paragrafy-jednostek/TarvikDoSchowka.h"
#include "reports/framework/druk/FunkcjeSzablonow.h"
#include "reports/framework/druk/TRaportJB.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace paragrafy {

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Appends one "in" condition with a named placeholder per value and puts the values in the map, so
// list entries do not become part of the SQL text. For PAR with 401 and 402 the text is "and
// (B.PAR in (:PAR_0,:PAR_1))". An empty list adds nothing, which means no restriction on that
// column.
void dodajListe(QString &t, QVariantMap *p, const QStringList &lista, const char *kolumna, bool liczby)
{
    if (lista.isEmpty())
        return;
    QStringList nazwy;
    for (int i = 0; i < lista.size(); ++i) {
        const QString n = QStringLiteral("%1_%2").arg(QLatin1String(kolumna)).arg(i);
        nazwy << QLatin1Char(':') + n;
        // With liczby set, text that is not a whole number is bound as 0. The map may be null when
        // just the text is wanted.
        if (p)
            p->insert(n, liczby ? QVariant(lista.at(i).trimmed().toInt()) : QVariant(lista.at(i)));
    }
    t += CRLF + QStringLiteral("and (B.%1 in (").arg(QLatin1String(kolumna)) + nazwy.join(QLatin1Char(','))
       + QStringLiteral("))");
}

// A code compared as text, an identifier as a number.
QString kluczWartosci(const QVariant &v)
{
    // Null and empty text give the same key, so a null field matches an empty wanted value.
    if (v.isNull())
        return {};
    bool liczba = false;
    const qlonglong n = v.toLongLong(&liczba);
    // Numbers of different integer types compare equal by their digits, but a string stays text
    // even if it looks numeric, so "010" keeps its leading zero and differs from "10".
    if (liczba && v.typeId() != QMetaType::QString)
        return QString::number(n);
    return v.toString().trimmed();
}

} // namespace

QString WarunkiFiltrow(const FiltryZestawienia &f, QVariantMap *parametry)
{
    QString t;
    dodajListe(t, parametry, f.PAR, "PAR", false);
    dodajListe(t, parametry, f.PAR4, "PAR4", false);
    dodajListe(t, parametry, f.ID_JB, "ID_JB", true);
    dodajListe(t, parametry, f.DZIAL, "DZIAL", false);
    dodajListe(t, parametry, f.ROZDZIAL, "ROZDZIAL", false);
    return t.isEmpty() ? QStringLiteral(" ") : t;
}

// Runs a query and returns its rows in a normal form: column names in capitals, R1 and R4 rounded
// to cents, text trimmed. The lookups depend on this, since they ask for columns in capitals and
// compare codes without padding.
druk::ZbiorDanych Wykonaj(db::Database &baza, const QString &sql, const QVariantMap &parametry)
{
    db::Statement st(baza, sql);
    // Binding goes by the names found in the statement, so the map may hold more than the query
    // uses, as wczytajSlowniki does with ID_JST. A name missing from the map is bound as an
    // invalid QVariant.
    for (const QString &n : st.parameterNames())
        st.bind(n, parametry.value(n));
    QVector<db::FieldDef> kolumny;
    st.exec();
    auto wiersze = st.rows(&kolumny);
    QStringList nazwy;
    for (const db::FieldDef &k : kolumny)
        nazwy << k.name.toUpper();
    druk::ZbiorDanych z(nazwy);
    // An index is -1 when the query has no such column, and then no cell takes the rounding branch
    // for it.
    const int r1 = nazwy.indexOf(QStringLiteral("R1")), r4 = nazwy.indexOf(QStringLiteral("R4"));
    for (auto &w : wiersze) {
        for (int i = 0; i < w.size(); ++i) {
            QVariant &v = w[i];
            if (v.isNull())
                continue;
            // Going through whole cents removes binary noise: 0.30000000000000004 becomes 30 and
            // then 0.3. Null amounts were skipped above and stay null.
            if (i == r1 || i == r4)
                v = double(std::llround(v.toDouble() * 100.0)) / 100.0;
            else if (v.typeId() == QMetaType::QString)
                v = v.toString().trimmed();
        }
        z.dodajWiersz(std::move(w));
    }
    return z;
}

// Scans the whole set and returns the matching row numbers in ascending order, which keeps the
// sorting of the query. The wanted values are turned into keys once, before the scan. An empty
// column list matches every row.
QVector<int> Wiersze(const druk::ZbiorDanych &z, const QStringList &kolumny, const QVariantList &wartosci)
{
    QVector<int> idx;
    for (const QString &k : kolumny)
        idx << z.kolumna(k);
    QStringList szukane;
    for (const QVariant &v : wartosci)
        szukane << kluczWartosci(v);
    QVector<int> wynik;
    for (int r = 0; r < z.liczbaWierszy(); ++r) {
        bool zgodny = true;
        // A column that the set lacks makes the row fail instead of being ignored. A value missing
        // at the end of the list is compared as empty text.
        for (int i = 0; i < idx.size() && zgodny; ++i)
            zgodny = idx.at(i) >= 0 && kluczWartosci(z.wiersz(r).at(idx.at(i))) == szukane.value(i);
        if (zgodny)
            wynik << r;
    }
    return wynik;
}

int Znajdz(const druk::ZbiorDanych &z, const QStringList &kolumny, const QVariantList &wartosci)
{
    const QVector<int> w = Wiersze(z, kolumny, wartosci);
    return w.isEmpty() ? -1 : w.first();
}

QString TekstKwoty(const QVariant &kwota)
{
    if (!kwota.isValid() || kwota.isNull())
        return {};
    return QString::number(kwota.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString TekstWskaznika(const QVariant &r1, const QVariant &r4)
{
    // Both amounts to four decimals, then the quotient in ten-thousandths,
    // rounded exactly with halves to even.
    const qint64 plan = std::llround((r1.isNull() ? 0.0 : r1.toDouble()) * 10000.0);
    const qint64 wyk = std::llround((r4.isNull() ? 0.0 : r4.toDouble()) * 10000.0);
    // The test is on the rounded amount, so a plan smaller than 0.00005 in size also counts as
    // zero, and the division below has a divisor other than zero.
    if (plan == 0)
        return QStringLiteral("0");
    // Both amounts already carry a factor of 10000, and this adds another for the four decimals of
    // the result. For an amount of 100 billion the product is 10^19, beyond a signed 64-bit
    // integer, hence the 128-bit type.
    __int128 licznik = __int128(wyk) * 10000;
    __int128 mianownik = plan;
    // The sign is taken off here and put back at the end, so the rounding works on magnitudes and
    // treats negative and positive quotients alike.
    const bool ujemny = (licznik < 0) != (mianownik < 0);
    if (licznik < 0)
        licznik = -licznik;
    if (mianownik < 0)
        mianownik = -mianownik;
    __int128 q = licznik / mianownik;
    const __int128 reszta = licznik % mianownik;
    // Plan 3 and execution 2 give 200000000 / 30000 = 6666 with remainder 20000; twice that
    // exceeds the divisor, so the result is 6667, shown as "0,6667". Ties: plan 800 with execution
    // 0.12 gives 1 and exactly half, and the odd 1 goes up to 2; with execution 0.04 it gives 0
    // and exactly half, and the even 0 stays.
    if (2 * reszta > mianownik || (2 * reszta == mianownik && (q % 2) != 0))
        ++q;
    const double wynik = double(ujemny ? -q : q) / 10000.0;
    return TekstKwoty(wynik);
}

} // namespace paragrafy

using namespace paragrafy;

namespace {

// The queries of the module: the key queries ("select distinct", ordered by
// their key), the sum queries (grouped and ordered by their key) and the
// rows of a unit (DRJP, ordered). The names of the dictionaries come apart.
struct OpisZapytania {
    // Also the key under which OtworzQuery stores the result and Zbior finds it.
    const char *nazwa;
    enum { Klucze, Sumy, Wiersze } rodzaj;
    const char *kolumny;
    // Serves both "group by" and "order by", so in a sum query it has to list every column that is
    // not summed.
    const char *klucz;
};

// The column order matters beyond the SQL: PrzygotujWydruk reads the codes of the key sets by
// position, for example index 2 as the unit in DRJ. A column inserted in front would shift those
// positions.
const OpisZapytania Zapytania[] = {
    {"P", OpisZapytania::Klucze, "B.PAR PAR, B.PAR4 PAR4", "B.PAR, B.PAR4"},
    {"Ps", OpisZapytania::Sumy, "B.PAR PAR, B.PAR4 PAR4, Sum(B.R1) R1, Sum(B.R4) R4", "B.PAR, B.PAR4"},
    {"D", OpisZapytania::Klucze, "B.DZIAL DZIAL", "B.DZIAL"},
    {"DPs", OpisZapytania::Sumy, "B.DZIAL DZIAL, B.PAR PAR, B.PAR4 PAR4, Sum(B.R1) R1, Sum(B.R4) R4", "B.DZIAL, B.PAR, B.PAR4"},
    {"DR", OpisZapytania::Klucze, "B.DZIAL DZIAL, B.ROZDZIAL ROZDZIAL", "B.DZIAL, B.ROZDZIAL"},
    {"DRPs", OpisZapytania::Sumy,
     "B.DZIAL DZIAL, B.ROZDZIAL ROZDZIAL, B.PAR PAR, B.PAR4 PAR4, Sum(B.R1) R1, Sum(B.R4) R4",
     "B.DZIAL, B.ROZDZIAL, B.PAR, B.PAR4"},
    {"DRJ", OpisZapytania::Klucze, "B.DZIAL DZIAL, B.ROZDZIAL ROZDZIAL, B.ID_JB ID_JB", "B.DZIAL, B.ROZDZIAL, B.ID_JB"},
    {"DRJP", OpisZapytania::Wiersze,
     "B.DZIAL DZIAL, B.ROZDZIAL ROZDZIAL, B.ID_JB ID_JB, B.PAR PAR, B.PAR4 PAR4, B.R1 R1, B.R4 R4",
     "B.DZIAL, B.ROZDZIAL, B.ID_JB, B.PAR, B.PAR4"},
    {"J", OpisZapytania::Klucze, "B.ID_JB ID_JB", "B.ID_JB"},
    {"JPs", OpisZapytania::Sumy, "B.ID_JB ID_JB, B.PAR PAR, B.PAR4 PAR4, Sum(B.R1) R1, Sum(B.R4) R4", "B.ID_JB, B.PAR, B.PAR4"},
    {"JD", OpisZapytania::Klucze, "B.ID_JB ID_JB, B.DZIAL DZIAL", "B.ID_JB, B.DZIAL"},
    {"JDPs", OpisZapytania::Sumy,
     "B.ID_JB ID_JB, B.DZIAL DZIAL, B.PAR PAR, B.PAR4 PAR4, Sum(B.R1) R1, Sum(B.R4) R4",
     "B.ID_JB, B.DZIAL, B.PAR, B.PAR4"},
    {"JDR", OpisZapytania::Klucze, "B.ID_JB ID_JB, B.DZIAL DZIAL, B.ROZDZIAL ROZDZIAL", "B.ID_JB, B.DZIAL, B.ROZDZIAL"},
    {"JDRPs", OpisZapytania::Sumy,
     "B.ID_JB ID_JB, B.DZIAL DZIAL, B.ROZDZIAL ROZDZIAL, B.PAR PAR, B.PAR4 PAR4, Sum(B.R1) R1, Sum(B.R4) R4",
     "B.ID_JB, B.DZIAL, B.ROZDZIAL, B.PAR, B.PAR4"},
};

const OpisZapytania *opis(const QString &nazwa)
{
    for (const OpisZapytania &z : Zapytania)
        if (nazwa == QLatin1String(z.nazwa))
            return &z;
    return nullptr;
}

// Names the queries one grouping needs: 0 nests unit, division, chapter; 1 nests division,
// chapter, unit; 2 stops at the chapter. P and Ps belong to each of them, for the paragraph
// columns and the totals row. A set that is not listed reads as empty through Zbior.
QStringList zestawZapytan(int rodzaj)
{
    switch (rodzaj) {
    case 0:
        return {"P", "Ps", "J", "JPs", "JD", "JDPs", "JDR", "JDRPs"};
    case 1:
        return {"P", "Ps", "D", "DPs", "DR", "DRPs", "DRJ", "DRJP"};
    default:
        return {"P", "Ps", "D", "DPs", "DR", "DRPs"};
    }
}

// One shared empty set, so that Zbior can return a reference even for a name that was not opened.
const druk::ZbiorDanych &pusty()
{
    static const druk::ZbiorDanych z;
    return z;
}

} // namespace

TTarvikDane::TTarvikDane(db::Database &baza, const OkresZestawienia &okres, const KontekstSesji &kontekst)
    : Rok(okres.Rok), Okres(okres.Okres), DataPocz(okres.DataPocz), DataKon(okres.DataKon), IdJst(okres.IdJst),
      Zrodlo(QStringLiteral("D")), m_baza(baza), m_ustawienia(kontekst.Ustawienia)
{
}

TTarvikDane::~TTarvikDane() = default;

// The lists are passed by position, so their order has to follow the fields of FiltryZestawienia;
// a swap of two lists would put codes under the wrong column.
FiltryZestawienia TTarvikDane::Filtry() const
{
    return {ListaPAR, ListaPAR4, ListaID_JB, ListaDZIAL, ListaROZDZIAL};
}

// The table name becomes part of the SQL text, so it is chosen from two fixed names and not copied
// from Zrodlo. Another source letter returns false, and OtworzQuery then stops with nothing open.
bool TTarvikDane::UstawTabele()
{
    if (Zrodlo == QLatin1String("D"))
        MakroTabela = QStringLiteral("JBD2");
    else if (Zrodlo == QLatin1String("W"))
        MakroTabela = QStringLiteral("JBW2");
    else {
        MakroTabela = QStringLiteral(" ");
        return false;
    }
    return true;
}

// Parameters of an earlier run are cleared first, as a shorter filter list would otherwise leave
// old entries behind. Without groups the condition WarunekBezGrup is added after the filter
// conditions.
void TTarvikDane::UstawFiltry()
{
    ParametryFiltrow.clear();
    const QString warunki = WarunkiFiltrow(Filtry(), &ParametryFiltrow);
    if (ZGrupami()) {
        MakroFiltry = warunki;
        MakroJoiny = QStringLiteral(" ");
    } else {
        MakroFiltry = warunki + QStringLiteral("\r\n") + WarunekBezGrup;
        MakroJoiny.clear();
    }
}

// Assembles the SQL from the table entry and the macros, so UstawTabele and UstawFiltry have to
// run first. Year and quarter remain the placeholders :ROK and :KWARTAL, which OtworzQuery fills.
// For "Ps" on source D it reads from JBD2 and ends with "group by" and "order by" on B.PAR,
// B.PAR4. An unknown name gives empty text.
QString TTarvikDane::TekstZapytania(const QString &nazwa) const
{
    const OpisZapytania *o = opis(nazwa);
    if (!o)
        return {};
    QStringList l;
    l << (o->rodzaj == OpisZapytania::Klucze ? QStringLiteral("select distinct") : QStringLiteral("select"))
      << QString::fromLatin1(o->kolumny) << QStringLiteral("from") << MakroTabela + QStringLiteral(" B")
      << QStringLiteral("inner join JBSPRAWAKT SA on (B.IDSPRAW = SA.IDSPRAW)") << MakroJoiny << QStringLiteral("where")
      << QStringLiteral("B.STATUS = '0' AND SA.CZAST=0") << QStringLiteral("and B.ROK = :ROK")
      << QStringLiteral("and B.KWARTAL = :KWARTAL") << MakroFiltry;
    if (o->rodzaj == OpisZapytania::Sumy)
        l << QStringLiteral("group by") << QString::fromLatin1(o->klucz);
    l << QStringLiteral("order by") << QString::fromLatin1(o->klucz);
    return l.join(QLatin1Char('\n'));
}

// This and the next two methods differ only in the grouping they set. RodzajGrupowania stays
// changed afterwards and also steers later printing, copying and plain OtworzQuery calls.
bool TTarvikDane::OtworzQueryDRJ()
{
    RodzajGrupowania = 1;
    return OtworzQuery();
}

bool TTarvikDane::OtworzQueryDR()
{
    RodzajGrupowania = 2;
    return OtworzQuery();
}

bool TTarvikDane::OtworzQueryJDR()
{
    RodzajGrupowania = 0;
    return OtworzQuery();
}

// Old results are dropped first, so sets of another grouping do not linger. m_otwarte is raised
// last: if a query throws halfway, the object does not count as open, and a step counter would
// open it again.
bool TTarvikDane::OtworzQuery()
{
    ZamknijQuery();
    if (!UstawTabele())
        return false;
    UstawFiltry();
    QVariantMap p = ParametryFiltrow;
    p.insert(QStringLiteral("ROK"), Rok);
    p.insert(QStringLiteral("KWARTAL"), Okres);
    for (const QString &n : zestawZapytan(RodzajGrupowania))
        m_zbiory.insert(n, Wykonaj(m_baza, TekstZapytania(n), p));
    wczytajSlowniki();
    m_otwarte = true;
    return true;
}

void TTarvikDane::ZamknijQuery()
{
    m_zbiory.clear();
    m_dzialy.clear();
    m_rozdzialy.clear();
    m_jednostki.clear();
    m_otwarte = false;
}

void TTarvikDane::wczytajSlowniki()
{
    // The dictionary rows valid in the period; of two valid rows of a code
    // the first one names it.
    const QString waznosc = QStringLiteral(" where ((DPOCZ is null) or (DPOCZ <= :DKON)) and ((DKON is null) or (DKON >= :DPOCZ))");
    QVariantMap p{{QStringLiteral("DPOCZ"), DataPocz}, {QStringLiteral("DKON"), DataKon}, {QStringLiteral("ID_JST"), IdJst}};
    // DPOCZ in the sort makes "first" mean the earliest start among dated rows; without it, the
    // name kept for a code with several valid rows would be left to the database.
    const druk::ZbiorDanych d = Wykonaj(m_baza, QStringLiteral("select DZIAL, NAZWA from S_DZIAL") + waznosc
                                                    + QStringLiteral(" order by DZIAL, DPOCZ"), p);
    for (int r = 0; r < d.liczbaWierszy(); ++r)
        if (!m_dzialy.contains(d.wiersz(r).at(0).toString()))
            m_dzialy.insert(d.wiersz(r).at(0).toString(), d.wiersz(r).at(1).toString());
    const druk::ZbiorDanych rz = Wykonaj(m_baza, QStringLiteral("select DZIAL, ROZDZIAL, NAZWA from S_ROZDZ") + waznosc
                                                     + QStringLiteral(" order by DZIAL, ROZDZIAL, DPOCZ"), p);
    for (int r = 0; r < rz.liczbaWierszy(); ++r) {
        // A chapter is identified together with its division, as in "801|80101"; NazwaRozdzialu
        // has to build its key in the same form.
        const QString k = rz.wiersz(r).at(0).toString() + QLatin1Char('|') + rz.wiersz(r).at(1).toString();
        if (!m_rozdzialy.contains(k))
            m_rozdzialy.insert(k, rz.wiersz(r).at(2).toString());
    }
    // Grouping 2 has no unit level, so the unit names are not read and NazwaJednostki gives empty
    // text for it.
    if (RodzajGrupowania != 2) {
        const druk::ZbiorDanych j = Wykonaj(m_baza, QStringLiteral("select ID_JB, URZAD from JBDOP") + waznosc
                                                        + QStringLiteral(" and ((ID_JST is null) or (ID_JST = :ID_JST))"
                                                                         " order by ID_JB, DPOCZ"), p);
        for (int r = 0; r < j.liczbaWierszy(); ++r)
            if (!m_jednostki.contains(j.wiersz(r).at(0).toInt()))
                m_jednostki.insert(j.wiersz(r).at(0).toInt(), j.wiersz(r).at(1).toString());
    }
}

// Returns a reference into the stored results, which must not be kept across OtworzQuery or
// ZamknijQuery, as both clear them. A set that was not opened reads as one without rows, so loops
// over it do nothing.
const druk::ZbiorDanych &TTarvikDane::Zbior(const QString &nazwa) const
{
    const auto it = m_zbiory.constFind(nazwa);
    return it == m_zbiory.constEnd() ? pusty() : *it;
}

// Unlike Zbior, this inserts an empty set under an unknown name, as operator[] does.
druk::ZbiorDanych &TTarvikDane::ZbiorDoZmiany(const QString &nazwa)
{
    return m_zbiory[nazwa];
}

// The code is trimmed to match the trimmed keys stored by wczytajSlowniki; an unknown code gives
// empty text.
QString TTarvikDane::NazwaDzialu(const QString &dzial) const
{
    return m_dzialy.value(dzial.trimmed());
}

QString TTarvikDane::NazwaRozdzialu(const QString &dzial, const QString &rozdzial) const
{
    return m_rozdzialy.value(dzial.trimmed() + QLatin1Char('|') + rozdzial.trimmed());
}

QString TTarvikDane::NazwaJednostki(int idJb) const
{
    return m_jednostki.value(idJb);
}

// Counts the progress steps of zapiszWiersze, which takes one per paragraph in each row it writes;
// the separate p is the totals row. With 4 paragraphs, 2 divisions, 3 chapters and 5 unit rows it
// is 4 + 4 * 10 = 44. Sets already open are used as they are, whatever their grouping.
int TTarvikDane::LiczbaKrokowDRJ()
{
    if (!m_otwarte && !OtworzQueryDRJ())
        return 0;
    const int p = Zbior("P").liczbaWierszy();
    return p + p * (Zbior("D").liczbaWierszy() + Zbior("DR").liczbaWierszy() + Zbior("DRJ").liczbaWierszy());
}

int TTarvikDane::LiczbaKrokowDR()
{
    if (!m_otwarte && !OtworzQueryDR())
        return 0;
    const int p = Zbior("P").liczbaWierszy();
    return p + p * Zbior("D").liczbaWierszy() + p * Zbior("DR").liczbaWierszy();
}

int TTarvikDane::LiczbaKrokowJDR()
{
    if (!m_otwarte && !OtworzQueryJDR())
        return 0;
    const int p = Zbior("P").liczbaWierszy();
    return p + p * (Zbior("J").liczbaWierszy() + Zbior("JD").liczbaWierszy() + Zbior("JDR").liczbaWierszy());
}

bool TTarvikDane::ustawZbior(const QString &nazwa, const QStringList &klucz, const QVariantList &wartosci)
{
    druk::ZbiorDanych &z = ZbiorDoZmiany(nazwa);
    const int r = Znajdz(z, klucz, wartosci);
    // No row of that key: no row at all, never the row of another group.
    z.ustawBiezacy(r);
    return r >= 0;
}

// Answers a variable of the template; true means the name is known. The USTAW_ names are commands
// rather than values: asking for one moves a sum set to the row of the current keys, and the value
// given back is empty text. Names are compared in capitals and without surrounding blanks.
bool TTarvikDane::WydrukGetValue(const QString &nazwa, QVariant &wartosc)
{
    const QString n = nazwa.trimmed().toUpper();
    // Reads from the current row of a stored set, so the keys used below depend on where those
    // sets stand.
    auto pole = [this](const char *zbior, const char *kolumna) {
        const druk::ZbiorDanych &z = Zbior(QString::fromLatin1(zbior));
        return z.wartosc(z.biezacy(), QString::fromLatin1(kolumna));
    };
    if (n == QLatin1String("OKRESDZIENMIESIAC")) {
        wartosc = uTypySpr::DzienKoncaOkresu(Rok, Okres);
        return true;
    }
    if (n == QLatin1String("OKRESROK")) {
        wartosc = QStringLiteral("20") + Rok;
        return true;
    }
    if (n == QLatin1String("DW")) {
        wartosc = Zrodlo;
        return true;
    }
    const QStringList parPar4{QStringLiteral("PAR"), QStringLiteral("PAR4")};
    const QVariant par = pole("P", "PAR"), par4 = pole("P", "PAR4");
    struct Pozycja {
        const char *zmienna, *zbior;
        QStringList klucz;
        QVariantList wartosci;
    };
    // Built anew on each call, because its values come from the current rows. For USTAW_DPS with
    // division 801, paragraph 401 and fourth digit 0, the set DPs is searched by DZIAL, PAR and
    // PAR4 for 801, 401 and 0.
    const Pozycja pozycje[] = {
        {"USTAW_PS", "Ps", {}, {}},
        {"USTAW_DPS", "DPs", {"DZIAL"}, {pole("D", "DZIAL")}},
        {"USTAW_DRPS", "DRPs", {"DZIAL", "ROZDZIAL"}, {pole("DR", "DZIAL"), pole("DR", "ROZDZIAL")}},
        {"USTAW_DRJP", "DRJP", {"DZIAL", "ROZDZIAL", "ID_JB"}, {pole("DRJ", "DZIAL"), pole("DRJ", "ROZDZIAL"), pole("DRJ", "ID_JB")}},
        {"USTAW_JPS", "JPs", {"ID_JB"}, {pole("J", "ID_JB")}},
        {"USTAW_JDPS", "JDPs", {"ID_JB", "DZIAL"}, {pole("JD", "ID_JB"), pole("JD", "DZIAL")}},
        {"USTAW_JDRPS", "JDRPs", {"ID_JB", "DZIAL", "ROZDZIAL"}, {pole("JDR", "ID_JB"), pole("JDR", "DZIAL"), pole("JDR", "ROZDZIAL")}},
    };
    for (const Pozycja &p : pozycje) {
        if (n != QLatin1String(p.zmienna))
            continue;
        // The paragraph columns and values are appended at the same end of both lists, since
        // Wiersze pairs them by position. The result is not used: a missing row simply leaves the
        // set without a current one.
        ustawZbior(QString::fromLatin1(p.zbior), p.klucz + parPar4, p.wartosci + QVariantList{par, par4});
        wartosc = QString();
        return true;
    }
    return false;
}

// ---- the printout ------------------------------------------------------------------------------------

TRaportJB &TTarvikDane::Wydruk()
{
    // Created on first use; later printouts get the same report object.
    if (!m_wydruk)
        m_wydruk = std::make_unique<TRaportJB>();
    return *m_wydruk;
}

bool TTarvikDane::UkryjStronyWydruku(TRaportJB &raport)
{
    try {
        druk::Szablon &s = raport.Silnik.szablon();
        // The page index equals the grouping number, so with fewer than three pages some grouping
        // would have none to show. The exception thrown here is caught below in this method. Pages
        // beyond the third are hidden along with the two not chosen.
        if (s.strony.size() < 3)
            throw Exception(QStringLiteral("Szablon wydruku nie ma trzech stron."));
        for (int i = 0; i < s.strony.size(); ++i)
            s.ustawWidocznoscStrony(i, i == RodzajGrupowania);
        return true;
    } catch (...) {
        ZDutils::ObsluzBlad(QStringLiteral("TTarvikDane.UkryjStronyWydruku"),
                            QStringLiteral("Błąd w trakcie konfigurowania szablonu wydruku."), true, QString(), true);
        return false;
    }
}

// Returns true when the report is ready and false when the template was not loaded or its pages
// could not be set; an unknown source ends in an exception instead. The sets are left open in
// these cases, and Drukuj closes them.
bool TTarvikDane::PrzygotujWydruk(TRaportJB &raport)
{
    Postep.komentarz(QStringLiteral("Tworzenie zestawu danych dla wydruku..."));
    if (!OtworzQuery())
        throw Exception(QStringLiteral("Nieznane źródło zestawienia: \"%1\".").arg(Zrodlo));
    Postep.komentarz(QStringLiteral("Przygotowanie podglądu wydruku..."));
    FunkcjeSzablonow::ZarejestrujFunkcjeFR();
    if (!raport.WczytajWydruk(QStringLiteral("jb_WEK.frf")))
        return false;
    // Has to follow the loading, as it changes the pages of the template just read.
    if (!UkryjStronyWydruku(raport))
        return false;

    // The key sets with the names of their dictionaries, and the sums.
    auto zNazwa = [this](const QString &nazwa, const char *kolumna, const std::function<QString(const QVector<QVariant> &)> &f) {
        // Copies a key set and adds a column at the end with the name looked up for each row. The
        // function f sees the row before the addition, so its indexes are those of the query's
        // columns.
        const druk::ZbiorDanych &z = Zbior(nazwa);
        QStringList k = z.kolumny();
        k << QString::fromLatin1(kolumna);
        druk::ZbiorDanych w(k);
        for (int r = 0; r < z.liczbaWierszy(); ++r) {
            QVector<QVariant> wiersz = z.wiersz(r);
            wiersz << f(wiersz);
            w.dodajWiersz(std::move(wiersz));
        }
        return w;
    };
    druk::SilnikWydruku &s = raport.Silnik;
    // Every set of the template, empty for the pages of the other orders.
    for (const char *n : {"fsrJ", "fsrJD", "fsrJDR", "JPs", "JDPs", "JDRPs", "fsrD", "fsrDR", "fsrDRJ", "DPs", "DRPs", "DRJP"})
        s.ustawZbior(QString::fromLatin1(n), druk::ZbiorDanych());
    s.ustawZbior(QStringLiteral("fsrP"), Zbior("P"));
    s.ustawZbior(QStringLiteral("Ps"), Zbior("Ps"));
    // The caller gives the position of the division, which is 1 in JD, behind the unit, and 0 in
    // D.
    const auto dzial = [this](const QVector<QVariant> &w, int i) { return NazwaDzialu(w.at(i).toString()); };
    if (RodzajGrupowania == 0) {
        s.ustawZbior(QStringLiteral("fsrJ"), zNazwa("J", "URZAD", [this](const auto &w) { return NazwaJednostki(w.at(0).toInt()); }));
        s.ustawZbior(QStringLiteral("fsrJD"), zNazwa("JD", "NAZWA", [&](const auto &w) { return dzial(w, 1); }));
        s.ustawZbior(QStringLiteral("fsrJDR"), zNazwa("JDR", "NAZWA", [this](const auto &w) {
                         return NazwaRozdzialu(w.at(1).toString(), w.at(2).toString());
                     }));
        for (const char *n : {"JPs", "JDPs", "JDRPs"})
            s.ustawZbior(QString::fromLatin1(n), Zbior(QString::fromLatin1(n)));
    } else {
        s.ustawZbior(QStringLiteral("fsrD"), zNazwa("D", "NAZWA", [&](const auto &w) { return dzial(w, 0); }));
        s.ustawZbior(QStringLiteral("fsrDR"), zNazwa("DR", "NAZWA", [this](const auto &w) {
                         return NazwaRozdzialu(w.at(0).toString(), w.at(1).toString());
                     }));
        for (const char *n : {"DPs", "DRPs"})
            s.ustawZbior(QString::fromLatin1(n), Zbior(QString::fromLatin1(n)));
        if (RodzajGrupowania == 1) {
            s.ustawZbior(QStringLiteral("fsrDRJ"), zNazwa("DRJ", "URZAD", [this](const auto &w) { return NazwaJednostki(w.at(2).toInt()); }));
            s.ustawZbior(QStringLiteral("DRJP"), Zbior("DRJP"));
        }
    }
    // The handler holds this, so the report must not ask for variables once this object is gone.
    s.ustawObslugeZmiennych([this](const QString &nazwa, QVariant &wartosc) { return WydrukGetValue(nazwa, wartosc); });
    return true;
}

void TTarvikDane::Drukuj(bool projekt)
{
    // Declared outside the try, the guard closes the sets however the method ends, and not before
    // Podglad has returned, so the preview can still read them while it runs.
    struct Zamknij {
        TTarvikDane &m;
        ~Zamknij() { m.ZamknijQuery(); }
    } zamknij{*this};
    try {
        TRaportJB &raport = Wydruk();
        if (!PrzygotujWydruk(raport))
            return;
        // Podglad is optional; without it the report is prepared but not shown.
        if (Podglad)
            Podglad(raport, projekt);
    } catch (...) {
        ZDutils::ObsluzBlad(QStringLiteral("TTarvikDane.Drukuj"), QStringLiteral("Błąd w trakcie tworzenia podglądu wydruku."),
                            true, QString(), true);
    }
}

// ---- the clipboard -------------------------------------------------------------------------------------

void TTarvikDane::SkopiujDoSchowka()
{
    // Declared outside both try blocks, so that the copier is released in the second one, apart
    // from the copying itself.
    std::unique_ptr<TTarvikDoSchowka> k;
    try {
        switch (RodzajGrupowania) {
        case 0:
            k = std::make_unique<TTarvikDoSchowkaJDR>(*this);
            break;
        case 1:
            k = std::make_unique<TTarvikDoSchowkaDRJ>(*this);
            break;
        default:
            k = std::make_unique<TTarvikDoSchowkaDR>(*this);
            break;
        }
        k->Skopiuj();
    } catch (...) {
        ZDutils::ObsluzBlad(QStringLiteral("9872DDBF-796F-473E-B7E6-372EFE4C7E9F"),
                            QStringLiteral("Błąd (logowany) w trakcie kopiowania zestawienia do schowka windowsowego."), true,
                            QString(), true);
    }
    try {
        k.reset();
    } catch (...) {
        // Releasing the copier after the copy (its failure told above), in a scope that must end.
    }
}

// ---- the workbook ----------------------------------------------------------------------------------------

namespace {

struct UkladXls {
    const char *szablon, *arkusz, *prefiks;
    int etykiety;   // label columns; the first paragraph block follows them
};

// Indexed by the grouping number; a value outside 0 to 2 is treated as 2, in line with the default
// branch of zestawZapytan. With 5 label columns the first paragraph block starts at column 6, with
// 3 at column 4.
const UkladXls &ukladXls(int rodzaj)
{
    static const UkladXls uklady[] = {
        {"jb_WEK_JDR.xls", "JEDNOSTKI-DZIAŁY-ROZDZIAŁY", "KolumnyParagrafow-JDR_", 5},
        {"jb_WEK_DRJ.xls", "DZIAŁY-ROZDZIAŁY-JEDNOSTKI", "KolumnyParagrafow-DRJ_", 3},
        {"jb_WEK_DR.xls", "DZIAŁY-ROZDZIAŁY", "KolumnyParagrafow-DR_", 3},
    };
    return uklady[rodzaj < 0 || rodzaj > 2 ? 2 : rodzaj];
}

// This sheet of the template supplies the model cells: titles in rows 1 and 2, the period line in
// row 3 and the row formats in rows 7, 9, 11 and 13. It is removed before the result is saved.
const QString FormatowanieArkusz = QStringLiteral("FORMATOWANIE");

} // namespace

// The quotes keep "godz" and "min" from being read as format letters: at 14:07 the name ends in
// "_godz14_min07.xlsx". Two exports within the same minute are offered the same name.
QString TTarvikDane::NazwaWyniku(int rodzajGrupowania, const QDateTime &czas)
{
    return QString::fromLatin1(ukladXls(rodzajGrupowania).prefiks) + czas.toString(QStringLiteral("yyyy-MM-dd_'godz'hh_'min'mm"))
         + QStringLiteral(".xlsx");
}

// The unit-first layout has its own entry in ZapisDoXLS_JDR, so any grouping other than 1 is
// written here as 2, and zapiszXls stores that number back in RodzajGrupowania.
void TTarvikDane::ZapisDoXLS()
{
    zapiszXls(RodzajGrupowania == 1 ? 1 : 2);
}

void TTarvikDane::ZapisDoXLS_JDR()
{
    zapiszXls(0);
}

void TTarvikDane::zapiszNaglowek(TzdExcel &x, const QString &szablon, const QString &wynik, const QString &formaty)
{
    // The title of the source and the period line, both with their formats.
    x.UstawNaArkuszu(szablon, formaty, true);
    // Copying and pasting act on the sheet made current last, so a switch comes before each copy
    // from the format sheet and before each paste into the result. Title row 2 belongs to source
    // W, row 1 to the other.
    const int tytul = Zrodlo == QLatin1String("W") ? 2 : 1;
    x.KopiujZakres(tytul, 1, tytul, 1, true);
    x.UstawNaArkuszu(szablon, wynik, true);
    x.Wklej(1, 3, true);
    x.UstawNaArkuszu(szablon, formaty, true);
    QStringList linia;
    // The first two cells of row 3 hold the fixed words of the period line; the end day follows
    // the first and the full year the second. A cell that cannot be selected aborts the export,
    // and zapiszXls catches it.
    if (!x.SelectCell(3, 1))
        throw EAbort();
    linia << x.GetSelectionValue().trimmed() << uTypySpr::DzienKoncaOkresu(Rok, Okres);
    if (!x.SelectCell(3, 2))
        throw EAbort();
    linia << x.GetSelectionValue().trimmed() << QStringLiteral("20") + Rok;
    // Empty parts are removed before joining, so a blank template cell does not leave a double
    // space in the line.
    linia.removeAll(QString());
    x.KopiujZakres(3, 1, 3, 1, true);
    x.UstawNaArkuszu(szablon, wynik, true);
    x.Wklej(2, 3, true);
    x.WpiszWartosc(2, 3, linia.join(QLatin1Char(' ')), true);
}

// Expects the sets of the same grouping to be open and the result sheet to be current, as
// zapiszNaglowek leaves it, because the paragraph headers are written before the first switch of
// sheets here.
void TTarvikDane::zapiszWiersze(TzdExcel &x, const QString &szablon, const QString &wynik, const QString &formaty, int rodzaj)
{
    const UkladXls &u = ukladXls(rodzaj);
    const int pierwsza = u.etykiety + 1;
    const druk::ZbiorDanych &p = Zbior("P");

    // The paragraph headers: a block of three columns per paragraph, the
    // template carrying the first one.
    Postep.komentarz(QStringLiteral("Zapis nagłówków paragrafów w arkuszu MS-Excel..."));
    QVector<int> kolumny;
    for (int n = 0; n < p.liczbaWierszy(); ++n) {
        // A block is three columns wide: after 5 label columns the blocks start at 6, 9, 12, and
        // after 3 at 4, 7, 10.
        const int c = 3 * n + pierwsza;
        kolumny << c;
        if (n > 0) {
            x.KopiujZakres(4, pierwsza, 6, pierwsza + 2, true);
            x.Wklej(4, c, true);
            for (int k = 0; k < 3; ++k) {
                x.IdzDoKomorki(6, c + k, true);
                x.SzerokoscKolumny(k < 2 ? 14 : 8);
                // Puts the column's own number in row 6, since the paste has brought the contents
                // of the first block there.
                x.WpiszLiczbe(6, c + k, c + k);
            }
        }
        // The two parts of the code are joined without a gap, so PAR 401 and PAR4 0 give "§ 4010".
        x.WpiszFormule(4, c, QStringLiteral("§ ") + p.wartosc(n, QStringLiteral("PAR")).toString()
                                 + p.wartosc(n, QStringLiteral("PAR4")).toString(), true);
    }

    // The rows: each group's labels and its paragraph blocks, level by level.
    Postep.komentarz(QStringLiteral("Zapis zestawienia w arkuszu MS-Excel..."));
    // Rows 1 to 6 are the heading; wiersz increments first, so the data start in row 7. lp numbers
    // the rows of the lowest level through the whole sheet and does not restart within a group.
    int nr = 6, lp = 0;
    // One index per sum set, built on first use, replaces a scan of the set for each block. It is
    // cached under the set's name alone, so within a run a set has to be asked for with the same
    // key columns each time.
    QHash<QString, QHash<QString, int>> indeksy;
    auto klucz = [](const QVariantList &w) {
        // The separator 0x1f keeps different keys apart: without it, "1" and "23" would join to
        // the same text as "12" and "3".
        QStringList k;
        for (const QVariant &v : w)
            k << (v.isNull() ? QString() : v.toString().trimmed());
        return k.join(QChar(0x1f));
    };
    auto znajdz = [&](const QString &sumy, const QStringList &kol, const QVariantList &wart) {
        auto it = indeksy.find(sumy);
        if (it == indeksy.end()) {
            QHash<QString, int> ind;
            const druk::ZbiorDanych &z = Zbior(sumy);
            for (int r = z.liczbaWierszy() - 1; r >= 0; --r) {
                QVariantList w;
                for (const QString &k : kol)
                    w << z.wartosc(r, k);
                ind.insert(klucz(w), r);   // the first row of a key wins
            }
            it = indeksy.insert(sumy, ind);
        }
        return it->value(klucz(wart), -1);
    };
    struct Etykieta {
        int kolumna;
        QString tekst;
        bool kod;   // codes, numbers and captions as formulas, names as values
    };
    auto wiersz = [&](int f, const QVector<Etykieta> &etykiety, const QString &sumy, const QStringList &kol, const QVariantList &wart) {
        // Writes one sheet row: the label cells are copied from row f of the format sheet and
        // pasted, the labels are written over them, and then the paragraph blocks follow in the
        // same way.
        ++nr;
        x.UstawNaArkuszu(szablon, formaty, true);
        x.KopiujZakres(f, 1, f, u.etykiety, true);
        x.UstawNaArkuszu(szablon, wynik, true);
        x.Wklej(nr, 1, true);
        for (const Etykieta &e : etykiety) {
            if (e.kod)
                x.WpiszFormule(nr, e.kolumna, e.tekst, true);
            else
                x.WpiszWartosc(nr, e.kolumna, e.tekst, true);
        }
        // Without paragraphs there are no blocks and the labels stand alone. No progress step is
        // taken either, which agrees with a step count of 0.
        if (p.liczbaWierszy() == 0)
            return;
        x.UstawNaArkuszu(szablon, formaty, true);
        // The block is copied once and pasted again for each paragraph in the loop, so the copied
        // range has to stay available between the writes.
        x.KopiujZakres(f, pierwsza, f, pierwsza + 2, true);
        x.UstawNaArkuszu(szablon, wynik, true);
        const QStringList kolSum = kol + QStringList{QStringLiteral("PAR"), QStringLiteral("PAR4")};
        const druk::ZbiorDanych &z = Zbior(sumy);
        for (int n = 0; n < p.liczbaWierszy(); ++n) {
            const int c = kolumny.at(n);
            x.Wklej(nr, c, true);
            const int w = znajdz(sumy, kolSum, wart + QVariantList{p.wartosc(n, QStringLiteral("PAR")), p.wartosc(n, QStringLiteral("PAR4"))});
            // The paragraph list covers the whole report, so a group may have no sum for some of
            // them. Then the third cell of the block is emptied; otherwise it keeps what the
            // format row brought.
            if (w >= 0) {
                x.WpiszWartosc(nr, c, TekstKwoty(z.wartosc(w, QStringLiteral("R1"))), true);
                x.WpiszWartosc(nr, c + 1, TekstKwoty(z.wartosc(w, QStringLiteral("R4"))), true);
            } else {
                x.WpiszFormule(nr, c + 2, QString(), true);
            }
            // A step that returns false stops the export; the exception goes up to zapiszXls,
            // which closes the workbook.
            if (!Postep.krok())
                throw EAbort(QStringLiteral("Przerwano zapis zestawienia."));
        }
    };
    auto pole = [this](const char *zbior, int r, const char *kolumna) {
        return Zbior(QString::fromLatin1(zbior)).wartosc(r, QString::fromLatin1(kolumna));
    };
    const QStringList kD{QStringLiteral("DZIAL")}, kDR{QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL")},
        kJ{QStringLiteral("ID_JB")}, kJD{QStringLiteral("ID_JB"), QStringLiteral("DZIAL")},
        kJDR{QStringLiteral("ID_JB"), QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL")};
    if (rodzaj == 0) {
        // Each level walks the rows whose leading key equals that of its parent, in the order of
        // the query, so the sheet follows the sorting of the sets. The row formats go by level: 7
        // for the unit, 9 for the division and 11 for the chapter.
        for (int j = 0; j < Zbior("J").liczbaWierszy(); ++j) {
            const QVariant id = pole("J", j, "ID_JB");
            wiersz(7, {{2, NazwaJednostki(id.toInt()), false}}, QStringLiteral("JPs"), kJ, {id});
            for (int d : Wiersze(Zbior("JD"), kJ, {id})) {
                const QVariant dz = pole("JD", d, "DZIAL");
                wiersz(9, {{3, dz.toString(), true}, {5, NazwaDzialu(dz.toString()), false}}, QStringLiteral("JDPs"), kJD, {id, dz});
                for (int r : Wiersze(Zbior("JDR"), kJD, {id, dz})) {
                    const QVariant rz = pole("JDR", r, "ROZDZIAL");
                    wiersz(11, {{1, QString::number(++lp), true}, {4, rz.toString(), true},
                                {5, NazwaRozdzialu(dz.toString(), rz.toString()), false}},
                           QStringLiteral("JDRPs"), kJDR, {id, dz, rz});
                }
            }
        }
        // With no group columns the key is the paragraph alone, so this last row takes its totals
        // from Ps.
        wiersz(13, {{5, QStringLiteral("RAZEM PARAGRAF:"), true}}, QStringLiteral("Ps"), {}, {});
        return;
    }
    for (int d = 0; d < Zbior("D").liczbaWierszy(); ++d) {
        const QVariant dz = pole("D", d, "DZIAL");
        wiersz(7, {{2, dz.toString(), true}, {3, NazwaDzialu(dz.toString()), false}}, QStringLiteral("DPs"), kD, {dz});
        for (int r : Wiersze(Zbior("DR"), kD, {dz})) {
            const QVariant rz = pole("DR", r, "ROZDZIAL");
            QVector<Etykieta> e{{2, rz.toString(), true}, {3, NazwaRozdzialu(dz.toString(), rz.toString()), false}};
            // The running number belongs to the lowest level: the chapter row in grouping 2, the
            // unit row further down in grouping 1.
            if (rodzaj == 2)
                e.prepend({1, QString::number(++lp), true});
            wiersz(9, e, QStringLiteral("DRPs"), kDR, {dz, rz});
            if (rodzaj != 1)
                continue;
            for (int j : Wiersze(Zbior("DRJ"), kDR, {dz, rz})) {
                const QVariant id = pole("DRJ", j, "ID_JB");
                wiersz(11, {{1, QString::number(++lp), true}, {2, NazwaJednostki(id.toInt()), false}}, QStringLiteral("DRJP"),
                       kDR + kJ, {dz, rz, id});
            }
        }
    }
    wiersz(13, {{3, QStringLiteral("RAZEM PARAGRAF:"), true}}, QStringLiteral("Ps"), {}, {});
}

// Works in a fixed order: find the template, start the spreadsheet, check the sheets, read the
// data, write, then ask for the file name. The database is not queried until the workbook has
// turned out usable.
void TTarvikDane::zapiszXls(int rodzaj)
{
    const UkladXls &u = ukladXls(rodzaj);
    const QString kontekst = rodzaj == 0 ? QStringLiteral("TTarvikDane.ZapisDoXLS_JDR") : QStringLiteral("TTarvikDane.ZapisDoXLS");
    // Set before the queries, because OtworzQuery picks its sets by this number.
    RodzajGrupowania = rodzaj;
    // Stays empty unless the save succeeds, so a caller can tell from it whether a file was made.
    PlikWyniku.clear();
    ui::BusyCursor kursor;
    std::unique_ptr<TzdExcel> x;
    bool otwarty = false;
    // Whatever happens the run's workbook is closed and the spreadsheet left.
    auto zwolnij = [&] {
        // May be called more than once: after the first call x is empty and it returns. Errors
        // while closing go to the log, so it can run inside the catch below without replacing the
        // error reported there.
        if (!x)
            return;
        try {
            if (otwarty)
                x->ZamknijBiezacyPlik(false);
            x->ZamknijExcel(true);
        } catch (...) {
            ZDutils::ZapiszBladWDzienniku(QStringLiteral("TTarvikDane.zapiszXls"),
                                          QStringLiteral("zamknięcie arkusza"));
        }
        x.reset();
    };
    try {
        QString szablon = SzablonyWydrukow::Sciezka(QString::fromLatin1(u.szablon));
        if (szablon.isEmpty()) {
            ui::FileRequest r;
            r.caption = QStringLiteral("Podaj plik-szablon zapisu zestawienia do pliku");
            r.directory = SzablonyWydrukow::Foldery().value(0);
            r.fileName = QString::fromLatin1(u.szablon);
            r.filter = QStringLiteral("Arkusz Excel (*.xls *.xlsx)");
            const auto wybrany = ui::dialogs().openFileName(r);
            // Cancelling the choice ends the export without a message, before the spreadsheet is
            // started.
            if (!wybrany)
                return;
            szablon = *wybrany;
        }
        const QString nazwa = NazwaWyniku(rodzaj, Zegar ? Zegar() : QDateTime::currentDateTime());

        x = std::make_unique<TzdExcel>();
        if (!x->ConnectExcel(true)) {
            zwolnij();
            return;
        }
        if (!x->OtworzPlik(szablon, true,
                           QStringLiteral("Nie udało się otworzyć arkusza wzoru formularzy dla zapisu zestawienia.\r\n"
                                          "(Proszę zamknąć program \"MS-Excel\" i spróbować ponownie)"))) {
            zwolnij();
            return;
        }
        // From here on zwolnij has a workbook to close as well, not just the spreadsheet to leave.
        otwarty = true;
        const QString wynik = x->IsSheet(szablon, QString::fromUtf8(u.arkusz), false);
        const QString formaty = x->IsSheet(szablon, FormatowanieArkusz, false);
        // Both sheets are needed, one to receive the rows and the other to supply the formats; an
        // empty name means the file cannot serve as the template.
        if (wynik.isEmpty() || formaty.isEmpty()) {
            ui::dialogs().messageDialog(ui::DialogKind::Error,
                                        QStringLiteral("Podany arkusz nie został rozpoznany jako wzór formularzy dla zapisu zestawienia.\r\n"
                                                       "(Proszę zamknąć program \"MS-Excel\" i powtórnie spróbować uruchomić opcję "
                                                       "zapisu zestawienia)"));
            zwolnij();
            return;
        }
        x->UstawNaArkuszu(szablon, wynik, true);
        if (!x->SetR1C1format()) {
            ZDutils::ObsluzBlad(kontekst,
                                QStringLiteral("Nie rozpoznano formatu adresowania stosowanego w używanej wersji programu Ms-Excel. "
                                               "Eksport nie jest możliwy."),
                                false, QStringLiteral("(SetR1C1format zwrocil false)"), false);
            zwolnij();
            return;
        }

        Postep.komentarz(QStringLiteral("Tworzenie zestawu danych do zapisu..."));
        if (!OtworzQuery())
            throw Exception(QStringLiteral("Nieznane źródło zestawienia: \"%1\".").arg(Zrodlo));
        // The sets are already open, so the counters just multiply row counts, and the maximum
        // equals the number of steps zapiszWiersze will take.
        Postep.ustawMax(rodzaj == 0 ? LiczbaKrokowJDR() : rodzaj == 1 ? LiczbaKrokowDRJ() : LiczbaKrokowDR());
        zapiszNaglowek(*x, szablon, wynik, formaty);
        zapiszWiersze(*x, szablon, wynik, formaty, rodzaj);
        x->SelectCell(1, 1);
        // Removed only after the last row is pasted, since the copies are taken from this sheet.
        x->UsunArkusz(formaty, true);
        ZamknijQuery();
        Postep.ukryj();

        bool zapisany = false;
        // Repeats only when the chosen file is open in the spreadsheet. Cancelling or a single
        // attempt to save ends the loop, and a failed attempt leads to the same warning as a
        // cancelled one.
        for (;;) {
            ui::FileRequest r;
            r.caption = QStringLiteral("Zapisz zestawienie do pliku");
            r.directory = m_ustawienia->PathData;
            r.fileName = nazwa;
            r.filter = QStringLiteral("Skoroszyt programu Excel (*.xlsx)");
            r.defaultSuffix = QStringLiteral("xlsx");
            const auto plik = ui::dialogs().saveFileName(r);
            if (!plik)
                break;
            if (x->JestOtwarty(*plik)) {
                const QString n = QFileInfo(*plik).fileName();
                ui::dialogs().messageDialog(
                    ui::DialogKind::Error,
                    QStringLiteral("Plik o nazwie \"") + n + QStringLiteral("\" jest otwarty w programie Ms-Excel.\r\n"
                                                                           "Zapis wyniku eksportu do pliku już otwartego w programie Ms-Excel nie jest możliwy.\r\n"
                                                                           "Proszę samodzielnie w programie Ms-Excel zapisać wynik eksportu pod inną nazwą lub zamknąć plik ")
                        + n + QStringLiteral(" i powtórzyć eksport."));
                continue;
            }
            zapisany = x->ZapiszPlikJako(*plik, true);
            if (zapisany)
                PlikWyniku = *plik;
            break;
        }
        // The workbook is closed before the user is told the outcome.
        zwolnij();
        if (zapisany)
            ui::dialogs().messageDialog(ui::DialogKind::Information,
                                        QStringLiteral("Dane wyeksportowano do arkusza Ms-Excel:\r\n\r\n") + QDir::toNativeSeparators(PlikWyniku));
        else
            ui::dialogs().messageDialog(ui::DialogKind::Warning, QStringLiteral("Wyeksportowane dane nie zostały zapisane."));
    } catch (...) {
        // Data, progress display and workbook are let go before the error is reported.
        // ZamknijQuery and zwolnij can run here even if nothing was opened yet.
        ZamknijQuery();
        Postep.ukryj();
        zwolnij();
        ZDutils::ObsluzBlad(kontekst, QStringLiteral("Błąd w trakcie eksportu zestawienia do arkusza programu Ms-Excel."), false,
                            QString(), false);
    }
}
