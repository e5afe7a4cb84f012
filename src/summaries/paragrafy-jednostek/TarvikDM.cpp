#include "summaries/paragrafy-jednostek/TarvikDM.h"

#include "core/ZDutils/ObslugaBledow.h"
#include "core/uTypySpr.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/print/Szablon.h"
#include "platform/ui/BusyCursor.h"
#include "summaries/paragrafy-jednostek/TarvikDoSchowka.h"
#include "reports/framework/druk/FunkcjeSzablonow.h"
#include "reports/framework/druk/TRaportJB.h"

#include <QDateTime>
#include <cmath>

namespace paragrafy {

namespace {

const QString CRLF = QStringLiteral("\r\n");

void dodajListe(QString &t, QVariantMap *p, const QStringList &lista, const char *kolumna, bool liczby)
{
    if (lista.isEmpty())
        return;
    QStringList nazwy;
    for (int i = 0; i < lista.size(); ++i) {
        const QString n = QStringLiteral("%1_%2").arg(QLatin1String(kolumna)).arg(i);
        nazwy << QLatin1Char(':') + n;
        if (p)
            p->insert(n, liczby ? QVariant(lista.at(i).trimmed().toInt()) : QVariant(lista.at(i)));
    }
    t += CRLF + QStringLiteral("and (B.%1 in (").arg(QLatin1String(kolumna)) + nazwy.join(QLatin1Char(','))
       + QStringLiteral("))");
}

// A code compared as text, an identifier as a number.
QString kluczWartosci(const QVariant &v)
{
    if (v.isNull())
        return {};
    bool liczba = false;
    const qlonglong n = v.toLongLong(&liczba);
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

druk::ZbiorDanych Wykonaj(db::Database &baza, const QString &sql, const QVariantMap &parametry)
{
    db::Statement st(baza, sql);
    for (const QString &n : st.parameterNames())
        st.bind(n, parametry.value(n));
    QVector<db::FieldDef> kolumny;
    st.exec();
    auto wiersze = st.rows(&kolumny);
    QStringList nazwy;
    for (const db::FieldDef &k : kolumny)
        nazwy << k.name.toUpper();
    druk::ZbiorDanych z(nazwy);
    const int r1 = nazwy.indexOf(QStringLiteral("R1")), r4 = nazwy.indexOf(QStringLiteral("R4"));
    for (auto &w : wiersze) {
        for (int i = 0; i < w.size(); ++i) {
            QVariant &v = w[i];
            if (v.isNull())
                continue;
            if (i == r1 || i == r4)
                v = double(std::llround(v.toDouble() * 100.0)) / 100.0;
            else if (v.typeId() == QMetaType::QString)
                v = v.toString().trimmed();
        }
        z.dodajWiersz(std::move(w));
    }
    return z;
}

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
    if (plan == 0)
        return QStringLiteral("0");
    __int128 licznik = __int128(wyk) * 10000;
    __int128 mianownik = plan;
    const bool ujemny = (licznik < 0) != (mianownik < 0);
    if (licznik < 0)
        licznik = -licznik;
    if (mianownik < 0)
        mianownik = -mianownik;
    __int128 q = licznik / mianownik;
    const __int128 reszta = licznik % mianownik;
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
    const char *nazwa;
    enum { Klucze, Sumy, Wiersze } rodzaj;
    const char *kolumny;
    const char *klucz;
};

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

const druk::ZbiorDanych &pusty()
{
    static const druk::ZbiorDanych z;
    return z;
}

} // namespace

TTarvikDane::TTarvikDane(db::Database &baza, const OkresZestawienia &okres)
    : Rok(okres.Rok), Okres(okres.Okres), DataPocz(okres.DataPocz), DataKon(okres.DataKon), IdJst(okres.IdJst),
      Zrodlo(QStringLiteral("D")), m_baza(baza)
{
}

TTarvikDane::~TTarvikDane() = default;

FiltryZestawienia TTarvikDane::Filtry() const
{
    return {ListaPAR, ListaPAR4, ListaID_JB, ListaDZIAL, ListaROZDZIAL};
}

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
    const druk::ZbiorDanych d = Wykonaj(m_baza, QStringLiteral("select DZIAL, NAZWA from S_DZIAL") + waznosc
                                                    + QStringLiteral(" order by DZIAL, DPOCZ"), p);
    for (int r = 0; r < d.liczbaWierszy(); ++r)
        if (!m_dzialy.contains(d.wiersz(r).at(0).toString()))
            m_dzialy.insert(d.wiersz(r).at(0).toString(), d.wiersz(r).at(1).toString());
    const druk::ZbiorDanych rz = Wykonaj(m_baza, QStringLiteral("select DZIAL, ROZDZIAL, NAZWA from S_ROZDZ") + waznosc
                                                     + QStringLiteral(" order by DZIAL, ROZDZIAL, DPOCZ"), p);
    for (int r = 0; r < rz.liczbaWierszy(); ++r) {
        const QString k = rz.wiersz(r).at(0).toString() + QLatin1Char('|') + rz.wiersz(r).at(1).toString();
        if (!m_rozdzialy.contains(k))
            m_rozdzialy.insert(k, rz.wiersz(r).at(2).toString());
    }
    if (RodzajGrupowania != 2) {
        const druk::ZbiorDanych j = Wykonaj(m_baza, QStringLiteral("select ID_JB, URZAD from JBDOP") + waznosc
                                                        + QStringLiteral(" and ((ID_JST is null) or (ID_JST = :ID_JST))"
                                                                         " order by ID_JB, DPOCZ"), p);
        for (int r = 0; r < j.liczbaWierszy(); ++r)
            if (!m_jednostki.contains(j.wiersz(r).at(0).toInt()))
                m_jednostki.insert(j.wiersz(r).at(0).toInt(), j.wiersz(r).at(1).toString());
    }
}

const druk::ZbiorDanych &TTarvikDane::Zbior(const QString &nazwa) const
{
    const auto it = m_zbiory.constFind(nazwa);
    return it == m_zbiory.constEnd() ? pusty() : *it;
}

druk::ZbiorDanych &TTarvikDane::ZbiorDoZmiany(const QString &nazwa)
{
    return m_zbiory[nazwa];
}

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

bool TTarvikDane::WydrukGetValue(const QString &nazwa, QVariant &wartosc)
{
    const QString n = nazwa.trimmed().toUpper();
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
        ustawZbior(QString::fromLatin1(p.zbior), p.klucz + parPar4, p.wartosci + QVariantList{par, par4});
        wartosc = QString();
        return true;
    }
    return false;
}

// ---- the printout ------------------------------------------------------------------------------------

TRaportJB &TTarvikDane::Wydruk()
{
    if (!m_wydruk)
        m_wydruk = std::make_unique<TRaportJB>();
    return *m_wydruk;
}

bool TTarvikDane::UkryjStronyWydruku(TRaportJB &raport)
{
    try {
        druk::Szablon &s = raport.Silnik.szablon();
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

bool TTarvikDane::PrzygotujWydruk(TRaportJB &raport)
{
    Postep.komentarz(QStringLiteral("Tworzenie zestawu danych dla wydruku..."));
    if (!OtworzQuery())
        throw Exception(QStringLiteral("Nieznane źródło zestawienia: \"%1\".").arg(Zrodlo));
    Postep.komentarz(QStringLiteral("Przygotowanie podglądu wydruku..."));
    FunkcjeSzablonow::ZarejestrujFunkcjeFR();
    if (!raport.WczytajWydruk(QStringLiteral("jb_WEK.frf")))
        return false;
    if (!UkryjStronyWydruku(raport))
        return false;

    // The key sets with the names of their dictionaries, and the sums.
    auto zNazwa = [this](const QString &nazwa, const char *kolumna, const std::function<QString(const QVector<QVariant> &)> &f) {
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
    s.ustawObslugeZmiennych([this](const QString &nazwa, QVariant &wartosc) { return WydrukGetValue(nazwa, wartosc); });
    return true;
}

void TTarvikDane::Drukuj(bool projekt)
{
    struct Zamknij {
        TTarvikDane &m;
        ~Zamknij() { m.ZamknijQuery(); }
    } zamknij{*this};
    try {
        TRaportJB &raport = Wydruk();
        if (!PrzygotujWydruk(raport))
            return;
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
    }
}
