#include "dispatch/CzlonyArchiwum.h"

#include "core/schema/SchemaCatalogue.h"
#include "core/schema/WersjaBazy.h"
#include "core/uOkresy.h"
#include "core/uTypySpr.h"
#include "platform/base/Errors.h"
#include "platform/db/PlikMemo.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/RodzajeTypow.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <tuple>

namespace wysylka {

using db::schema::ColumnKind;

namespace {

// The database's "T"/"N" flags that the members carry as dBase logicals.
bool jestFlaga(const QString &tabela, const QString &kolumna)
{
    if (tabela == QLatin1String("JBSPRAWOZD"))
        return kolumna == QLatin1String("NODATA") || kolumna == QLatin1String("AUTOSUM");
    if (tabela == QLatin1String("JBBILPOZ"))
        return kolumna == QLatin1String("MAP");
    return false;
}

db::schema::TableDef definicja(const QString &tabela)
{
    const auto t = SchemaCatalogue().tableAt(tabela, WersjaBazy());
    if (!t)
        throw EDatabaseError(QStringLiteral("Brak opisu tabeli %1 w katalogu bazy.").arg(tabela));
    return *t;
}

const db::schema::ColumnDef &kolumnaTabeli(const db::schema::TableDef &t, const QString &nazwa)
{
    const db::schema::ColumnDef *c = t.column(nazwa);
    if (!c)
        throw EDatabaseError(QStringLiteral("Tabela %1 nie ma kolumny %2 potrzebnej w archiwum.").arg(t.name, nazwa));
    return *c;
}

// The dBase field of a database column: texts up to 254 characters as text
// fields, longer ones and memos as memo fields, integers and amounts as
// numbers, dates and moments as dates, flags as logicals.
db::DbfFieldDef poleZKolumny(const db::schema::ColumnDef &c, const QString &nazwa, bool logiczna)
{
    db::DbfFieldDef p;
    p.name = nazwa;
    if (logiczna) {
        p.type = db::FieldType::Boolean;
        return p;
    }
    switch (c.kind) {
    case ColumnKind::VarChar:
    case ColumnKind::Char:
        if (c.size <= 254) {
            p.type = db::FieldType::String;
            p.width = std::max(1, c.size);
        } else {
            p.type = db::FieldType::Memo;
        }
        break;
    case ColumnKind::Memo:
    case ColumnKind::Blob:
        p.type = db::FieldType::Memo;
        break;
    case ColumnKind::SmallInt:
        p.type = db::FieldType::Integer;
        p.width = 6;
        break;
    case ColumnKind::Integer:
        p.type = db::FieldType::LargeInt;
        p.width = 11;
        break;
    case ColumnKind::BigInt:
        p.type = db::FieldType::LargeInt;
        p.width = 20;
        break;
    case ColumnKind::Double:
        p.type = db::FieldType::Float;
        p.width = 20;
        p.decimals = 4;
        break;
    case ColumnKind::Numeric:
        p.type = c.scale > 0 ? db::FieldType::Float : db::FieldType::LargeInt;
        p.width = std::min(20, std::max(c.size + 2, 3));
        p.decimals = c.scale;
        break;
    case ColumnKind::Date:
    case ColumnKind::Timestamp:
        p.type = db::FieldType::Date;
        break;
    case ColumnKind::Time:
        p.type = db::FieldType::String;
        p.width = 8;
        break;
    }
    return p;
}

KolumnaCzlonu kolumna(const db::schema::TableDef &t, const QString &nazwa)
{
    const db::schema::ColumnDef &c = kolumnaTabeli(t, nazwa);
    const bool logiczna = jestFlaga(t.name, c.name);
    return {poleZKolumny(c, NazwaPolaDbf(c.name), logiczna), c.name, logiczna};
}

// PAR and PAR4 joined into one text column PAR.
KolumnaCzlonu parPolaczony(const db::schema::TableDef &t)
{
    const int szer = kolumnaTabeli(t, QStringLiteral("PAR")).size + kolumnaTabeli(t, QStringLiteral("PAR4")).size;
    db::DbfFieldDef p;
    p.name = QStringLiteral("PAR");
    p.type = db::FieldType::String;
    p.width = szer;
    return {p, QStringLiteral("COALESCE(PAR,'') || COALESCE(PAR4,'')"), false};
}

const QStringList &kolumnyWspolne()
{
    static const QStringList k = {"REGON", "REGON_2", "WK", "PK", "GK", "GT", "PT", "ROK", "KWARTAL", "DAT_SKW", "UWAGI"};
    return k;
}

// ID_JB of the row, then the source's columns from the fifth on, or the
// columns the member picks (OpisTypuSprawozdania::CzlonArchiwum::kolumny):
// the common ones and its own, or, from REGON on, all of them.
QList<KolumnaCzlonu> kolumnyWierszy(const db::schema::TableDef &t, const QStringList &wybrane)
{
    QList<KolumnaCzlonu> k;
    k << kolumna(t, QStringLiteral("ID_JB"));
    if (wybrane.isEmpty()) {
        for (int i = 4; i < t.columns.size(); ++i)
            k << kolumna(t, t.columns[i].name);
        return k;
    }
    const QStringList wszystkie = wybrane.first() == QLatin1String("REGON") ? wybrane : kolumnyWspolne() + wybrane;
    for (const QString &n : wszystkie) {
        if (n == QLatin1String("PAR")) {
            k << parPolaczony(t);
        } else if (n.contains(QLatin1Char('='))) {
            KolumnaCzlonu c = kolumna(t, n.section(QLatin1Char('='), 1));
            c.pole.name = n.section(QLatin1Char('='), 0, 0);
            k << c;
        } else {
            k << kolumna(t, n);
        }
    }
    return k;
}

CzlonArchiwum czlon(const QString &litera, const QString &plik, const QString &tabela, RodzajCzlonu rodzaj,
                    const QString &kod = {}, const QStringList &kolumny = {}, const QString &warunek = {})
{
    CzlonArchiwum c;
    c.litera = litera;
    c.plikRoboczy = plik;
    c.tabela = tabela;
    c.kod = kod;
    c.rodzaj = rodzaj;
    if (rodzaj == RodzajCzlonu::Pusta) {
        // A table of the common columns, never filled.
        const db::schema::TableDef t = definicja(QStringLiteral("JBD2"));
        c.kolumny << kolumna(t, QStringLiteral("ID_JB"));
        for (const QString &n : kolumnyWspolne())
            c.kolumny << kolumna(t, n);
        c.tabela.clear();
        return c;
    }
    const db::schema::TableDef t = definicja(tabela);
    switch (rodzaj) {
    case RodzajCzlonu::Wiersze:
        c.kolumny = kolumnyWierszy(t, kolumny);
        c.warunek = warunek;
        break;
    case RodzajCzlonu::Uwagi:
        c.kolumny << kolumna(t, QStringLiteral("ID_JB"));
        for (int i = 4; i < t.columns.size(); ++i)
            c.kolumny << kolumna(t, t.columns[i].name);
        break;
    case RodzajCzlonu::Naglowki:
        // The header's first 37 columns, IDSPRAW .. WERPROG.
        for (const auto &col : t.columns) {
            c.kolumny << kolumna(t, col.name);
            if (col.name == QLatin1String("WERPROG"))
                break;
        }
        break;
    case RodzajCzlonu::Podpisy:
        for (const char *n : {"ID", "IDSPRAW", "PRZEWZARZ", "SKARBNIK"})
            c.kolumny << kolumna(t, QLatin1String(n));
        break;
    case RodzajCzlonu::CalaTabela:
        for (const auto &col : t.columns)
            c.kolumny << kolumna(t, col.name);
        break;
    case RodzajCzlonu::Pusta:
        break;
    }
    return c;
}

// The members every archive ends with.
QList<CzlonArchiwum> czlonyWspolne(bool prb)
{
    const QString p = prb ? QStringLiteral("PRB_") : QString();
    return {czlon(p + QStringLiteral("X"), QStringLiteral("JBSprawozd.dbf"), QStringLiteral("JBSPRAWOZD"), RodzajCzlonu::Naglowki),
            czlon(QStringLiteral("0"), QStringLiteral("JBSprawozdPodpisy.dbf"), QStringLiteral("JBSPRAWOZDPODPISY"),
                  RodzajCzlonu::Podpisy),
            czlon(p + QStringLiteral("Q"), QStringLiteral("JBSprawPlan.dbf"), QStringLiteral("JBSPRAWPLAN"), RodzajCzlonu::CalaTabela),
            czlon(p + QStringLiteral("J"), QStringLiteral("JbObs.dbf"), QStringLiteral("JBOBS"), RodzajCzlonu::CalaTabela),
            czlon(p + QStringLiteral("I"), QStringLiteral("JbDop.dbf"), QStringLiteral("JBDOP"), RodzajCzlonu::CalaTabela),
            czlon(p + QStringLiteral("Y"), QStringLiteral("JBBledy.dbf"), QStringLiteral("JBBLEDY"), RodzajCzlonu::CalaTabela)};
}

CzlonArchiwum czlonConf()
{
    return czlon({}, QStringLiteral("conf.dbf"), QStringLiteral("CONF"), RodzajCzlonu::CalaTabela);
}

using Archiwum = OpisTypuSprawozdania::Archiwum;

// The names of the debt-by-title archive and of its members begin with it.
const QString kPrefiksPRB = QStringLiteral("PRB");

// The types whose reports the mode's archive sends.
Archiwum archiwumTrybu(TrybArchiwum tryb)
{
    switch (tryb) {
    case TrybArchiwum::Podstawowe: return Archiwum::Sprawozdan;
    case TrybArchiwum::Rb50Rbzz: return Archiwum::Planow;
    case TrybArchiwum::Bilansowe: return Archiwum::Bilansowe;
    }
    return Archiwum::Brak;
}

// The letters a declared member's file name begins with: its letters, or its
// whole name without ".dbf"; upper case.
QString poczatekNazwy(const QString &plik)
{
    const QString p = plik.toUpper();
    return p.endsWith(QLatin1String(".DBF")) ? p.chopped(4) : p;
}

// What the writer does with a declared member: the report rows of its table;
// a member without a table written empty; the statements' remarks; the
// unit's balance positions, whole.
RodzajCzlonu rodzajCzlonu(const OpisTypuSprawozdania::CzlonArchiwum &c)
{
    if (c.tabela.isEmpty())
        return RodzajCzlonu::Pusta;
    if (c.tabela == QLatin1String("JBUWAGI"))
        return RodzajCzlonu::Uwagi;
    if (c.tabela == QLatin1String("JBBILPOZ"))
        return RodzajCzlonu::CalaTabela;
    return RodzajCzlonu::Wiersze;
}

// The members the types sent in `archiwum` declare for the period ending on
// `koniec` (an invalid date: the debt by title's, of every period), in their
// places' order; the Rb-50 and Rb-27ZZ archive carries those of the reports'
// archive besides its own, but for the ones only the reports' own carries. A
// member several types declare (the statements' remarks) is written once.
QList<CzlonArchiwum> czlonyTypow(Archiwum archiwum, const QDate &koniec)
{
    QVector<const OpisTypuSprawozdania::CzlonArchiwum *> zadeklarowane;
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie()) {
        const bool wlasne = o.archiwum == archiwum;
        if (!o.obowiazuje(koniec) || !(wlasne || (archiwum == Archiwum::Planow && o.archiwum == Archiwum::Sprawozdan)))
            continue;
        for (const OpisTypuSprawozdania::CzlonArchiwum &c : o.czlonyArchiwum) {
            if (c.plik.isEmpty() || (c.tylkoWlasne && !wlasne) || (c.od.isValid() && koniec.isValid() && koniec < c.od))
                continue;
            const bool jest = std::any_of(zadeklarowane.cbegin(), zadeklarowane.cend(), [&](const auto *z) {
                return z->tabela == c.tabela && z->plik == c.plik;
            });
            if (!jest)
                zadeklarowane << &c;
        }
    }
    std::stable_sort(zadeklarowane.begin(), zadeklarowane.end(),
                     [](const auto *a, const auto *b) { return a->miejsce < b->miejsce; });
    QList<CzlonArchiwum> wynik;
    for (const OpisTypuSprawozdania::CzlonArchiwum *c : std::as_const(zadeklarowane)) {
        const bool calaNazwa = c->plik.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive);
        const QString roboczy = calaNazwa || c->tabela.isEmpty() ? c->plik : c->tabela + QStringLiteral(".dbf");
        wynik << czlon(calaNazwa ? QString() : c->plik, roboczy, c->tabela, rodzajCzlonu(*c), c->kod, c->kolumny, c->warunek);
    }
    return wynik;
}

} // namespace

QString NazwaPolaDbf(const QString &kolumna)
{
    const QString k = kolumna.toUpper();
    if (k == QLatin1String("DATAWYSLANIA"))
        return QStringLiteral("DATAWYSLAN");
    if (k == QLatin1String("ID_S_BILPOZ"))
        return QStringLiteral("ID_S_BILPO");
    if (k == QLatin1String("WOJEWODZTWO"))
        return QStringLiteral("WOJEWODZTW");
    return k.left(10);
}

QString NazwaBazowa(const OkresArchiwum &okres, const QString &regonJednostki)
{
    QString n = okres.rok.right(1) + okres.kod + uTypySpr::ZnakWojewodztwa(okres.wk);
    const QChar typ = okres.typJst.isEmpty() ? QChar() : okres.typJst.at(0).toUpper();
    if (typ == QLatin1Char('G'))
        n += okres.pk + okres.gk;
    else if (typ == QLatin1Char('M') || typ == QLatin1Char('P'))
        n += okres.pk + QStringLiteral("00");
    else if (typ == QLatin1Char('W'))
        n += QStringLiteral("0000");
    else if (typ == QLatin1Char('Z'))
        n += QStringLiteral("Z") + okres.zwk.mid(1, 3);
    n += QStringLiteral("JB") + regonJednostki;
    return n;
}

QString LiteraArchiwum(TrybArchiwum tryb)
{
    switch (tryb) {
    case TrybArchiwum::Podstawowe: return QStringLiteral("R");
    case TrybArchiwum::Rb50Rbzz: return QStringLiteral("M");
    case TrybArchiwum::Bilansowe: return QStringLiteral("B");
    }
    return {};
}

QString NazwaArchiwum(TrybArchiwum tryb, const QString &bazowa)
{
    return (LiteraArchiwum(tryb) + bazowa + QStringLiteral(".ZIP")).toUpper();
}

QString TypZdarzenia(TrybArchiwum tryb)
{
    switch (tryb) {
    case TrybArchiwum::Rb50Rbzz: return QStringLiteral("ExZZ");
    case TrybArchiwum::Bilansowe: return QStringLiteral("ExBJ");
    case TrybArchiwum::Podstawowe: break;
    }
    return QStringLiteral("Eksp");
}

QStringList TypySprawozdanTrybu(TrybArchiwum tryb)
{
    QStringList typy;
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
        if (o.archiwum == archiwumTrybu(tryb) && !typy.contains(o.kod))
            typy << o.kod;
    return typy;
}

QStringList TypySprawozdanPRB()
{
    QStringList typy;
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
        if (o.archiwum == Archiwum::Prb && !typy.contains(o.kod))
            typy << o.kod;
    return typy;
}

QString CzlonArchiwum::nazwaPliku(const QString &bazowa) const
{
    return litera.isEmpty() ? plikRoboczy : litera + bazowa + QStringLiteral(".DBF");
}

bool CzlonArchiwum::maMemo() const
{
    for (const KolumnaCzlonu &k : kolumny)
        if (k.pole.type == db::FieldType::Memo)
            return true;
    return false;
}

QVector<db::DbfFieldDef> CzlonArchiwum::polaDbf() const
{
    QVector<db::DbfFieldDef> p;
    for (const KolumnaCzlonu &k : kolumny)
        p << k.pole;
    return p;
}

QString CzlonArchiwum::zapytanie() const
{
    QStringList w;
    for (const KolumnaCzlonu &k : kolumny)
        w << (k.wyrazenie == k.pole.name || k.wyrazenie.isEmpty() ? k.wyrazenie : k.wyrazenie + QStringLiteral(" AS ") + k.pole.name);
    w.removeAll(QString());
    return QStringLiteral("SELECT ") + w.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + tabela;
}

QList<CzlonArchiwum> CzlonyArchiwum(TrybArchiwum tryb, const OkresArchiwum &okres)
{
    // The period's last day; an archive of a period without one takes it from the year and code.
    const QDate koniec = okres.koniec.isValid() ? okres.koniec : uOkresy::KoniecOkresu(okres.rok, okres.kod);
    QList<CzlonArchiwum> c;
    c << czlonConf() << czlonyTypow(archiwumTrybu(tryb), koniec) << czlonyWspolne(false);
    c << czlon({}, "JbSprawozdParams.dbf", "JBSPRAWOZDPARAMS", RodzajCzlonu::CalaTabela);
    return c;
}

QList<CzlonArchiwum> CzlonyArchiwumPRB()
{
    QList<CzlonArchiwum> c;
    c << czlonConf() << czlonyTypow(Archiwum::Prb, {}) << czlonyWspolne(true);
    return c;
}

QString TypZNazwyPliku(const QString &nazwaPliku, const QString &folder)
{
    const QString nazwa = nazwaPliku.toUpper();
    // The members whose letters begin the name, the longest letters only.
    struct Kandydat {
        const OpisTypuSprawozdania::CzlonArchiwum *czlon;
        Archiwum archiwum;
    };
    QVector<Kandydat> kandydaci;
    qsizetype dlugosc = 0;
    // The debt-by-title archive's names begin with its prefix; no other archive's do.
    const bool prb = nazwa.startsWith(kPrefiksPRB);
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie()) {
        if ((o.archiwum == Archiwum::Prb) != prb)
            continue;
        for (const OpisTypuSprawozdania::CzlonArchiwum &c : o.czlonyArchiwum)
            for (const QString &plik : {c.plik, c.plikDawny}) {
                const QString poczatek = poczatekNazwy(plik);
                if (poczatek.isEmpty() || poczatek.size() < dlugosc || !nazwa.startsWith(poczatek))
                    continue;
                if (poczatek.size() > dlugosc) {
                    kandydaci.clear();
                    dlugosc = poczatek.size();
                }
                kandydaci.append({&c, o.archiwum});
            }
    }
    // The members told by a field first, the reports' archive's before the
    // others', then the member its letters alone name.
    std::stable_sort(kandydaci.begin(), kandydaci.end(), [](const Kandydat &a, const Kandydat &b) {
        return std::tuple(a.czlon->pole.isEmpty(), a.archiwum, a.czlon->miejsce)
               < std::tuple(b.czlon->pole.isEmpty(), b.archiwum, b.czlon->miejsce);
    });
    std::unique_ptr<db::DbfTable> tabela;
    for (const Kandydat &k : std::as_const(kandydaci)) {
        if (!k.czlon->pole.isEmpty()) {
            if (!tabela) {
                const QString sciezka = QDir(folder).filePath(nazwaPliku);
                if (!QFileInfo::exists(sciezka))
                    return {};
                tabela = std::make_unique<db::DbfTable>(nullptr, sciezka);
                tabela->open();
            }
            if (!tabela->findField(k.czlon->pole))
                continue;
        }
        // A member of several types (the statements' remarks) read alone is
        // read as the own balance sheet of the old layout: the unit's balance
        // positions with it.
        return k.czlon->kod.isEmpty() ? TypySprawozdan::BilansCzlonuUwag() : k.czlon->kod;
    }
    return {};
}

} // namespace wysylka
