#pragma once
// The shipped templates laid out over a fixture that fills every field and
// every variable they print: the templates of the program's folder (which
// hold every template a report type declares and every version the
// template lookup picks for a period: the declarations' and the version
// steps' tests hold them to shipped files), data sets of two rows with the
// amounts asked for, the variants of the fields and variables their
// conditions test, the common variables of a full unit, JST, session and
// report header and each family's own; and how a laid-out text is judged
// to fit its box.
#include "../../../core/ScriptedUi.h"
#include "core/schema/SchemaCatalogue.h"
#include "platform/print/CzytnikSzablonu.h"
#include "platform/print/FunkcjeWydruku.h"
#include "platform/print/RysowanieWydruku.h"
#include "platform/print/SilnikWydruku.h"
#include "platform/db/MemTable.h"
#include "reports/framework/druk/FunkcjeSzablonow.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "support/TestDb.h"

#include <QDate>
#include <QDir>
#include <QRegularExpression>
#include <QSet>

namespace szablony_testowe {


// The data sets filled straight from a report table: they offer that table's
// columns and nothing else.
inline const QHash<QString, QString> &tabeleZbiorow()
{
    static const QHash<QString, QString> t{
        {QStringLiteral("FRSUMD"), QStringLiteral("JBD2")},   {QStringLiteral("FRD"), QStringLiteral("JBD2")},
        {QStringLiteral("FRSUMW"), QStringLiteral("JBW2")},   {QStringLiteral("FRW"), QStringLiteral("JBW2")},
        {QStringLiteral("FRP"), QStringLiteral("JBP2")},      {QStringLiteral("FRZ"), QStringLiteral("JBZ2")},
        {QStringLiteral("FRZPW"), QStringLiteral("JBZ2PW")},  {QStringLiteral("FRZKZ"), QStringLiteral("JBZ2KZ")},
        {QStringLiteral("FRZKP"), QStringLiteral("JBZ2KP")},  {QStringLiteral("FRZZB"), QStringLiteral("JBZ2ZB")},
        {QStringLiteral("FRZJEDNOSTKI"), QStringLiteral("JBZ2JEDNOSTKI")},
        {QStringLiteral("FRN"), QStringLiteral("JBN2")},      {QStringLiteral("FRU"), QStringLiteral("JBU2")},
        {QStringLiteral("FND"), QStringLiteral("JBPRBN")},    {QStringLiteral("TBLPRBZE"), QStringLiteral("JBPRBZE")},
        {QStringLiteral("TBLPRBZF"), QStringLiteral("JBPRBZF")}, {QStringLiteral("TBLPRBZK"), QStringLiteral("JBPRBZK")},
        {QStringLiteral("TBLPRBZP"), QStringLiteral("JBPRBZP")}, {QStringLiteral("FRST"), QStringLiteral("JBRBST")},
        {QStringLiteral("TBL_JBDOP"), QStringLiteral("JBDOP")}, {QStringLiteral("TBLJBDOP"), QStringLiteral("JBDOP")},
        {QStringLiteral("QRBLEDY"), QStringLiteral("JBBLEDY")},
    };
    return t;
}

// The variables a family's form answers besides the common ones, by the
// beginning of the template's file name.
inline const QList<QPair<QString, QStringList>> &zmienneRodzin()
{
    static const QList<QPair<QString, QStringList>> z{
        {QStringLiteral("jb_UN"), {"ZAOKRAGLENIE", "ZAOKRAGLENIE_TEKST", "CZYSAUWAGI", "OKRES"}},
        {QStringLiteral("jb_UZ"), {"ZAOKRAGLENIE", "ZAOKRAGLENIE_TEKST", "CZYSAUWAGI", "OKRES"}},
        {QStringLiteral("jb_frSprWS"), {"ZAOKRAGLENIE", "ZAOKRAGLENIE_TEKST", "CZYSAUWAGI", "ILEJEDNOSTEK"}},
        {QStringLiteral("jb_frSprP_"), {"UZASADNIENIEKOREKTY"}},
        {QStringLiteral("jb_frSprST"), {"wzor_st", "jednostka_kwot"}},
        {QStringLiteral("jb_frSprZ_2007"), {"BEZ_KPB1"}},
        {QStringLiteral("jb_frErr"), {"tytul", "stopka", "poczta"}},
        {QStringLiteral("jb_BilansWeryfikacja"),
         {"gv_NAZWA_SPRAWOZDANIA", "gv_NAZWA_OKRESU", "gv_PLEASEWAIT_OFF", "gv_FILTR_TYPSPR", "gv_FILTR_NAZWA"}},
        {QStringLiteral("jb_frSprD"), {"SKRESLAJ_NIEPOTRZEBNE"}},
        {QStringLiteral("jb_frSprW"), {"SKRESLAJ_NIEPOTRZEBNE"}},
        {QStringLiteral("jb_RB3"), {"czesc", "dzial", "rozdzial"}},
        {QStringLiteral("jbRB30Par"), {"czesc", "dzial", "rozdzial"}},
        {QStringLiteral("jb_frSprZS"), {"ZAOKRAGLENIE", "ZAOKRAGLENIE_TEKST", "ZDATA"}},
        {QStringLiteral("jb_frSprFJ"), {"ZAOKRAGLENIE", "ZAOKRAGLENIE_TEKST", "JESTOD2008KW4", "_TESTGRID"}},
        {QStringLiteral("sumyjed"), {"grupa_sumy", "rok_sumy", "okres_sumy"}},
        {QStringLiteral("frWysylka"), {"KWARTAL"}},
        {QStringLiteral("jb_WEK"), {"OKRESDZIENMIESIAC", "OKRESROK", "DW"}},
        {QStringLiteral("jb_Porownanie"),
         {"LOkres", "ROkres", "LAutoSum", "RAutoSum", "typspr", "stronazrazem", "filtrczastek", "ukryjzerowa"}},
        {QStringLiteral("jb_ZestawGrP_"), {"STRONA_NAZWA", "ZRODLO_NAZWA", "DATA1", "ROK1", "NAZWAPAR_DW", "PARAGRAFY_DW"}},
        {QStringLiteral("jb_ZestawKolumnParW"), {"GV_NAZWA_OKRESU", "GV_CZYFILTR", "GV_PLEASEWAIT_OFF"}},
        {QStringLiteral("ZestawGrP_RB50"), {"STRONA_NAZWA", "ZRODLO_NAZWA", "DATA1", "ROK1", "NAZWAPAR_DW", "PARAGRAFY_DW"}},
    };
    return z;
}

inline const QString Tekst = QStringLiteral("Przykładowa treść pola");

// A value of a field as a report fills it: codes, the amount `kwota` for a
// number, texts.
inline QVariant wartoscPola(const QString &pole, bool liczba, const QVariant &kwota)
{
    static const QHash<QString, QVariant> kody{
        {QStringLiteral("DZIAL"), QStringLiteral("801")}, {QStringLiteral("ROZDZIAL"), QStringLiteral("80101")},
        {QStringLiteral("PAR"), QStringLiteral("421")},   {QStringLiteral("PAR4"), QStringLiteral("0")},
        {QStringLiteral("KOD_GRPAR"), QStringLiteral("4a")}, {QStringLiteral("STATUS"), QStringLiteral("0")},
        {QStringLiteral("JESTSUMA"), true},               {QStringLiteral("JESTBOLD"), true},
        {QStringLiteral("LP"), 12},                       {QStringLiteral("KOLEJ"), 12},
        {QStringLiteral("JESTU"), QStringLiteral("U")},   {QStringLiteral("KOD"), QStringLiteral("A1")},
        {QStringLiteral("REGON"), QStringLiteral("123456789")}, {QStringLiteral("REGON_2"), QStringLiteral("00012")},
        {QStringLiteral("KODPOCZ"), QStringLiteral("59-700")}, {QStringLiteral("TYP_JB"), QStringLiteral("J")},
        {QStringLiteral("POLE"), QStringLiteral("R4")},   {QStringLiteral("ID_JB"), 90012},
        {QStringLiteral("IDSPRAW"), 1234},                {QStringLiteral("KOLEJN"), 12},
        {QStringLiteral("WERSJA"), 2},                    {QStringLiteral("COUNTB"), 3},
        {QStringLiteral("COUNTI"), 3},                    {QStringLiteral("COUNTO"), 3},
        {QStringLiteral("ID_GRUPY"), 7},                  {QStringLiteral("WARTOSC"), QStringLiteral("12")},
        {QStringLiteral("DPOCZ"), QDate(2019, 1, 1)},     {QStringLiteral("DKON"), QDate(2019, 12, 31)},
        {QStringLiteral("KODN"), QStringLiteral("G")},    {QStringLiteral("SYMBOL"), QStringLiteral("D")},
        {QStringLiteral("DU"), QStringLiteral("A")},      {QStringLiteral("TYP"), QStringLiteral("A")},
    };
    if (kody.contains(pole))
        return kody.value(pole);
    if (liczba)
        return kwota;
    return Tekst;
}

struct Zbiory {
    QHash<QString, QSet<QString>> pola;   // data set (upper case) -> fields the template reads
    QSet<QString> liczbowe;               // "ZBIOR.POLE" printed as an amount or percent
};

// Fields of a data set with a value of their own there: the columns the print
// module adds to a table-backed set, or a field whose name means something
// else in that set (the unit lists' "!" marks of a wrong REGON).
inline const QHash<QString, QVector<QPair<QString, QVariant>>> &polaZbioru()
{
    static const QVector<QPair<QString, QVariant>> znaczniki{{QStringLiteral("R1"), QStringLiteral("!")},
                                                            {QStringLiteral("R2"), QStringLiteral("!")}};
    static const QHash<QString, QVector<QPair<QString, QVariant>>> d{
        {QStringLiteral("TBL_JBDOP"), znaczniki},
        {QStringLiteral("TBLJBGRUPS"), znaczniki},
        {QStringLiteral("TBLJBDOP"), {{QStringLiteral("ID_GRUPY"), 7}}},
        {QStringLiteral("TBLJBSPRAWAKT"), {{QStringLiteral("BDOPOPR"), QStringLiteral("Tak")}, {QStringLiteral("BUWAGA"), QStringLiteral("U")}}},
    };
    return d;
}

// The data sets and fields of a template's expressions and conditions.
inline Zbiory czytaneZbiory(const druk::Szablon &s)
{
    static const QRegularExpression wyrazenie(QStringLiteral("\\[([^\\[\\]]*)\\]"));
    static const QRegularExpression pole(QStringLiteral("([A-Za-z_][A-Za-z0-9_]*)\\s*\\.\\s*([A-Za-z_][A-Za-z0-9_]*)"));
    static const QRegularExpression napis(QStringLiteral("'[^']*'|\"[^\"]*\""));
    Zbiory z;
    const auto czytaj = [&](QString w, bool liczba = false) {
        w.remove(napis);
        for (auto it = pole.globalMatch(w); it.hasNext();) {
            const auto m = it.next();
            if (m.captured(1).at(0).isDigit())
                continue;
            z.pola[m.captured(1).toUpper()].insert(m.captured(2).toUpper());
            if (liczba)
                z.liczbowe.insert(m.captured(1).toUpper() + QLatin1Char('.') + m.captured(2).toUpper());
        }
    };
    for (const druk::StronaSzablonu &st : s.strony)
        for (const druk::PasmoSzablonu &p : st.pasma) {
            if (!p.zbior.isEmpty())
                z.pola[p.zbior.toUpper()];
            czytaj(p.warunek);
            for (const QString &k : p.klucz) {
                z.pola[p.zbior.toUpper()].insert(k.toUpper());
                z.pola[p.master.toUpper()].insert(k.toUpper());
            }
            for (const druk::ObiektSzablonu &o : p.obiekty) {
                czytaj(o.warunek);
                const bool liczba = o.format == druk::ObiektSzablonu::Format::Kwota
                    || o.format == druk::ObiektSzablonu::Format::Kwota0 || o.format == druk::ObiektSzablonu::Format::Procent;
                for (auto it = wyrazenie.globalMatch(o.tekst); it.hasNext();)
                    czytaj(it.next().captured(1), liczba);
            }
        }
    return z;
}

// The values of the fields a template's conditions test, by data set and
// field (upper case), and the values of its variables so tested (see
// warianty()).
struct Warianty {
    QHash<QString, QHash<QString, QVariantList>> pola;
    QHash<QString, QVariantList> zmienne;
    // Row r of a data set takes value (r + przesuniecie) of each such field.
    int przesuniecie = 0;
};

// The values a template's conditions (of its pages, bands and objects) tell
// apart, by the variable or field they test: each literal it is compared
// with (and one more when there is one), or true and false for a name
// tested by itself.
inline Warianty warianty(const druk::Szablon &s)
{
    static const QRegularExpression porownanie(QStringLiteral(
        "(?<![\\w.])([A-Za-z_]\\w*)(?:\\s*\\.\\s*([A-Za-z_]\\w*))?\\s*(?:=|<>|<=|>=|<|>)\\s*(?:'([^']*)'|\"([^\"]*)\"|(-?\\d+(?:\\.\\d+)?))"));
    static const QRegularExpression nazwa(QStringLiteral("(?<![\\w.])([A-Za-z_]\\w*)(?:\\s*\\.\\s*([A-Za-z_]\\w*))?(?!\\s*[\\w(.])"));
    static const QRegularExpression napis(QStringLiteral("'[^']*'|\"[^\"]*\""));
    static const QSet<QString> slowa{"AND", "OR", "NOT", "TRUE", "FALSE", "STRONA", "STRON"};
    QHash<QString, QVariantList> wartosci;   // "ZBIOR.POLE" or a variable
    QSet<QString> porownane;
    const auto klucz = [](const QRegularExpressionMatch &m) {
        return m.captured(2).isEmpty() ? m.captured(1) : m.captured(1).toUpper() + QLatin1Char('.') + m.captured(2).toUpper();
    };
    QStringList warunki;
    for (const druk::StronaSzablonu &st : s.strony) {
        warunki << st.warunek;
        for (const druk::PasmoSzablonu &p : st.pasma) {
            warunki << p.warunek;
            for (const druk::ObiektSzablonu &o : p.obiekty)
                warunki << o.warunek;
        }
    }
    warunki.removeAll(QString());
    for (const QString &warunek : warunki)
        for (auto it = porownanie.globalMatch(warunek); it.hasNext();) {
            const auto m = it.next();
            const QString k = klucz(m);
            const QVariant w = !m.captured(5).isEmpty() ? QVariant(m.captured(5).toDouble())
                                                         : QVariant(m.captured(3) + m.captured(4));
            porownane.insert(k);
            if (!wartosci[k].contains(w))
                wartosci[k] << w;
        }
    for (const QString &warunek : warunki) {
        QString bezNapisow = warunek;
        bezNapisow.replace(napis, QStringLiteral("''"));
        for (auto it = nazwa.globalMatch(bezNapisow); it.hasNext();) {
            const auto m = it.next();
            const QString k = klucz(m);
            if (!porownane.contains(k) && !slowa.contains(m.captured(1).toUpper()) && !wartosci.contains(k))
                wartosci[k] = {true, false};
        }
    }
    Warianty w;
    for (auto it = wartosci.begin(); it != wartosci.end(); ++it) {
        QVariantList &v = it.value();
        if (v.size() == 1)
            v << (v.first().typeId() == QMetaType::Double ? QVariant(v.first().toDouble() + 1) : QVariant(QString()));
        const int kropka = int(it.key().indexOf(QLatin1Char('.')));
        if (kropka < 0)
            w.zmienne.insert(it.key(), v);
        else
            w.pola[it.key().left(kropka)].insert(it.key().mid(kropka + 1), v);
    }
    return w;
}

inline bool jestLiczba(db::schema::ColumnKind k)
{
    using K = db::schema::ColumnKind;
    return k == K::Double || k == K::Numeric || k == K::Integer || k == K::SmallInt || k == K::BigInt;
}

// A data set of two rows, the amounts of the first `kwota` and of the
// second `kwota2`: the table's columns (a table-backed set) or the fields the
// template reads; the fields its conditions test take their values from
// `warianty`.
inline druk::ZbiorDanych zbiorTestowy(const QString &nazwa, const QSet<QString> &czytane, const QSet<QString> &liczbowe,
                               const QVariant &kwota, const QVariant &kwota2, const Warianty &warianty = {})
{
    QStringList kolumny;
    QVector<QVariant> wiersz, wiersz2;
    if (const QString tabela = tabeleZbiorow().value(nazwa); !tabela.isEmpty()) {
        const db::schema::TableDef *t = SchemaCatalogue().find(tabela);
        EXPECT_NE(t, nullptr) << tabela.toStdString();
        if (t)
            for (const db::schema::ColumnDef &c : t->columns) {
                kolumny << c.name;
                const bool data = c.kind == db::schema::ColumnKind::Date || c.kind == db::schema::ColumnKind::Timestamp;
                wiersz << (data ? QVariant(QDate(2019, 12, 31)) : wartoscPola(c.name, jestLiczba(c.kind), kwota));
                wiersz2 << (data ? QVariant(QDate(2019, 12, 31)) : wartoscPola(c.name, jestLiczba(c.kind), kwota2));
            }
    } else {
        for (const QString &p : czytane) {
            kolumny << p;
            wiersz << wartoscPola(p, liczbowe.contains(nazwa + QLatin1Char('.') + p), kwota);
            wiersz2 << wartoscPola(p, liczbowe.contains(nazwa + QLatin1Char('.') + p), kwota2);
        }
    }
    for (const auto &[p, w] : polaZbioru().value(nazwa)) {
        const int i = int(kolumny.indexOf(p));
        if (i >= 0) {
            wiersz[i] = w;
            wiersz2[i] = w;
        } else {
            kolumny << p;
            wiersz << w;
            wiersz2 << w;
        }
    }
    const QHash<QString, QVariantList> pola = warianty.pola.value(nazwa);
    for (int i = 0; i < kolumny.size(); ++i)
        if (const auto it = pola.constFind(kolumny.at(i).toUpper()); it != pola.constEnd()) {
            wiersz[i] = it->at(warianty.przesuniecie % it->size());
            wiersz2[i] = it->at((warianty.przesuniecie + 1) % it->size());
        }
    druk::ZbiorDanych z(kolumny);
    z.dodajWiersz(wiersz);
    z.dodajWiersz(wiersz2);
    return z;
}

inline std::string opis(const QString &plik, const druk::ElementWydruku &e)
{
    return QStringLiteral("%1: \"%2\" at x=%3 y=%4 w=%5 h=%6, %7 pt%8")
        .arg(plik, e.tekst)
        .arg(e.prostokat.x(), 0, 'f', 1)
        .arg(e.prostokat.y(), 0, 'f', 1)
        .arg(e.prostokat.width(), 0, 'f', 1)
        .arg(e.prostokat.height(), 0, 'f', 1)
        .arg(e.rozmiar)
        .arg(e.drugaLinia > 0 ? QStringLiteral(" on two lines") : QString())
        .toStdString();
}

// A text runs out of its box when its lines take more than the room the
// painting gives it (a hundredth of a millimetre of measuring slack).
inline bool miesciSie(const druk::ElementWydruku &e)
{
    const QRectF miejsce = druk::RysowanieWydruku::miejsceNaTekst(e).adjusted(-0.01, -0.01, 0.01, 0.01);
    return miejsce.contains(druk::RysowanieWydruku::obszarTekstu(e));
}

// Every shipped template over the common variables of a full unit, JST,
// session and report header and its family's own variables.
class SzablonyDostarczane : public ScriptedUi {
protected:
    void SetUp() override
    {
        ScriptedUi::SetUp();
        FunkcjeSzablonow::ZarejestrujFunkcjeFR();
        naglowek.addFieldDefs({{"TYPSPR", db::FieldType::String, 4}, {"Stamp", db::FieldType::String, 20},
                               {"WERSJA", db::FieldType::Integer}, {"NoData", db::FieldType::String, 1},
                               {"ROK", db::FieldType::String, 2}, {"OKRES", db::FieldType::String, 1},
                               {"DAT_SKW", db::FieldType::Date}, {"CZAST", db::FieldType::Integer}});
        naglowek.createTable();
        naglowek.appendRecord({"D", "2020-01-15 10:30:12", 2, "T", "19", "4", QDate(2020, 1, 20), 1});
        jbObs.addFieldDefs({{"NAZWA", db::FieldType::String, 100}, {"REGON", db::FieldType::String, 9},
                            {"REGON_2", db::FieldType::String, 5}});
        jbObs.createTable();
        jbObs.appendRecord({QStringLiteral("Zespół Szkolno-Przedszkolny nr 2 im. Marii Konopnickiej w Bolesławcu"), "123456789",
                            "00012"});
        jbDop.addFieldDefs({{"RODZ_JEDN", db::FieldType::String, 2}, {"RODZ_JEDN_OPIS", db::FieldType::String, 24},
                            {"TELEFON", db::FieldType::String, 20}, {"MIEJSC", db::FieldType::String, 40},
                            {"ULICA", db::FieldType::String, 40}, {"KODPOCZ", db::FieldType::String, 6},
                            {"POCZTA", db::FieldType::String, 40}});
        jbDop.createTable();
        jbDop.appendRecord({"JB", QStringLiteral("jednostka budżetowa"), "75 612 00 00", QStringLiteral("Bolesławiec"),
                            QStringLiteral("ul. Marii Konopnickiej 12a"), "59-700", QStringLiteral("Bolesławiec")});
        jst.addFieldDefs({{"Wojewodztwo", db::FieldType::String, 40}, {"Powiat", db::FieldType::String, 40},
                          {"Gmina", db::FieldType::String, 40}});
        jst.createTable();
        jst.appendRecord({QStringLiteral("dolnośląskie"), QStringLiteral("bolesławiecki"), QStringLiteral("Bolesławiec")});
        sesja.addFieldDefs({{"WK", db::FieldType::String, 2}, {"PK", db::FieldType::String, 2}, {"GK", db::FieldType::String, 2},
                            {"GT", db::FieldType::String, 1}});
        sesja.createTable();
        sesja.appendRecord({"02", "01", "01", "1"});
        plan.addFieldDefs({{"VAL1", db::FieldType::String, 40}, {"VAL2", db::FieldType::String, 40}});
        plan.createTable();
        plan.appendRecord({QStringLiteral("Zakład budżetowy"), QStringLiteral("85")});
        z.Naglowek = &naglowek;
        z.JBObs = &jbObs;
        z.JBDopAkt = &jbDop;
        z.JstObs = &jst;
        z.MemMain = &sesja;
        z.Plan = &plan;
        z.PokazTelefon = true;
        z.DrukujPodpisy = false;
        z.TekstAdresata = QStringLiteral("Regionalna Izba Obrachunkowa\rw Jeleniej Górze");
        z.RokOd2004 = true;
        z.Wzor2010 = true;
        z.NazwaCzastki = [](int) { return QStringLiteral("Część 1"); };
    }

    // Every template in the program's folder of templates.
    static QStringList pliki()
    {
        const QStringList p = folder().entryList({QStringLiteral("*.frf")});
        EXPECT_GT(p.size(), 50);
        return p;
    }
    static QDir folder() { return QDir(testing_support::sourceDir() + QStringLiteral("/szablony")); }

    // The template `plik` in `silnik` with data sets of two rows, every
    // amount of the first `kwota`, of the second `kwota2`; the collective
    // statements' sums by code (and paragraph) are `kwota` too.
    static void wczytaj(druk::SilnikWydruku &silnik, const QString &plik, const QVariant &kwota, const QVariant &kwota2,
                        const Warianty &warianty = {})
    {
        for (const char *f : {"KOD", "KODPAR"})
            druk::FunkcjeWydruku::instancja().zarejestruj(QString::fromLatin1(f), [kwota](const QVariantList &, const druk::KontekstWyrazen &) { return kwota; });
        silnik.ustawSzablon(druk::CzytnikSzablonu::czytajPlik(folder().filePath(plik)));
        const Zbiory zbiory = czytaneZbiory(silnik.szablon());
        for (auto it = zbiory.pola.cbegin(); it != zbiory.pola.cend(); ++it)
            silnik.ustawZbior(it.key(), zbiorTestowy(it.key(), it.value(), zbiory.liczbowe, kwota, kwota2, warianty));
    }

    // Answers the common variables, the family's own of `plik` and `data1`,
    // `nadpisane` before them all; a name without an answer goes into
    // `bezOdpowiedzi`.
    void ustawZmienne(druk::SilnikWydruku &silnik, const QString &plik, const QString &data1, QSet<QString> &bezOdpowiedzi,
                      const QHash<QString, QVariant> &nadpisane = {})
    {
        QStringList wlasne;
        for (const auto &r : zmienneRodzin())
            if (plik.startsWith(r.first))
                wlasne << r.second;
        silnik.ustawObslugeZmiennych([this, wlasne, data1, nadpisane, &bezOdpowiedzi](const QString &n, QVariant &w) {
            if (const auto it = nadpisane.constFind(n); it != nadpisane.constEnd()) {
                w = *it;
                return true;
            }
            if (n == QLatin1String("data1")) {
                w = data1;
                return true;
            }
            if (wlasne.contains(n.trimmed(), Qt::CaseInsensitive)) {
                w = n.contains(QLatin1String("SKRESLAJ"), Qt::CaseInsensitive) ? QVariant(true)
                    : n.startsWith(QLatin1String("ZAOKRAGLENIE_T"), Qt::CaseInsensitive) ? QVariant(QStringLiteral("w złotych"))
                    : n.compare(QLatin1String("ZAOKRAGLENIE"), Qt::CaseInsensitive) == 0 ? QVariant(0)
                    : QVariant(Tekst);
                return true;
            }
            if (uRTUtilsJB::PodajZmiennaWydruku(n, w, QStringLiteral("D"), z))
                return true;
            bezOdpowiedzi.insert(n);
            return false;
        });
    }

    db::MemTable naglowek, jbObs, jbDop, jst, sesja, plan;
    ZrodlaZmiennychWydruku z;
};

} // namespace szablony_testowe
