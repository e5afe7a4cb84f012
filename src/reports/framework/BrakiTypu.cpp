#include "reports/framework/BrakiTypu.h"

#include "core/schema/SchemaCatalogue.h"
#include "core/schema/WersjaBazy.h"
#include "platform/base/WersjaProgramu.h"
#include "platform/base/Uslugi.h"
#include "platform/db/Schema.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <algorithm>
#include <optional>

namespace TypySprawozdan {

// The helpers in a namespace of their own: the unity build compiles this
// file with others of the library.
namespace braki {

using Czlon = OpisTypuSprawozdania::CzlonArchiwum;

// The rows of a shipped data file: from the folder given, else the program's.
std::optional<db::schema::CsvData> daneTabeli(const QString &folder, const QString &tabela)
{
    if (folder.isEmpty())
        return SchemaSeed(tabela);
    QFile f(QDir(folder).filePath(tabela + QStringLiteral(".csv")));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return db::schema::readCsv(QString::fromUtf8(f.readAll()), f.fileName());
}

// Whether a row of the data has the values given by column.
bool maWiersz(const std::optional<db::schema::CsvData> &dane, const QList<std::pair<QString, QString>> &wartosci)
{
    if (!dane)
        return false;
    QList<std::pair<qsizetype, QString>> kolumny;
    for (const auto &[kolumna, wartosc] : wartosci) {
        const qsizetype i = dane->header.indexOf(kolumna);
        if (i < 0)
            return false;
        kolumny.append({i, wartosc});
    }
    for (const auto &w : dane->rows)
        if (std::all_of(kolumny.cbegin(), kolumny.cend(),
                        [&w](const auto &k) { return w.value(k.first).value_or(QString()).trimmed() == k.second; }))
            return true;
    return false;
}

// The periods a member is written in: from the later of the type's first
// day and its own, to the type's last (invalid: open).
struct Okresy {
    QDate od, do_;
};
Okresy okresyCzlonu(const OpisTypuSprawozdania &o, const Czlon &c)
{
    return {!c.od.isValid() || (o.od.isValid() && o.od > c.od) ? o.od : c.od, o.do_};
}
bool nakladajaSie(const Okresy &a, const Okresy &b)
{
    return (!a.od.isValid() || !b.do_.isValid() || a.od <= b.do_) && (!b.od.isValid() || !a.do_.isValid() || b.od <= a.do_);
}

// The letters of two members meet: one file name, or a name beginning with
// the other's letters followed by a digit (the archive's base name begins
// with the year's digit), which the reading takes for the longer letters.
bool literySieSpotykaja(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QString x = a.toUpper(), y = b.toUpper();
    if (x == y)
        return true;
    const QString &krotsze = x.size() < y.size() ? x : y, &dluzsze = x.size() < y.size() ? y : x;
    return !krotsze.endsWith(QStringLiteral(".DBF")) && dluzsze.startsWith(krotsze) && dluzsze.at(krotsze.size()).isDigit();
}

// Whether an archive carries both members: the archive of each type, the
// Rb-50 and Rb-27ZZ one with the reports' members but those of a type's own
// archive alone.
bool jednoArchiwum(const OpisTypuSprawozdania &o, const Czlon &c, const OpisTypuSprawozdania &p, const Czlon &d)
{
    using A = OpisTypuSprawozdania::Archiwum;
    if (o.archiwum == p.archiwum)
        return o.archiwum != A::Brak;
    const auto niesiony = [](const OpisTypuSprawozdania &t, const Czlon &m, const OpisTypuSprawozdania &drugi) {
        return t.archiwum == A::Sprawozdan && drugi.archiwum == A::Planow && !m.tylkoWlasne;
    };
    return niesiony(o, c, p) || niesiony(p, d, o);
}

bool tenSam(const Czlon &a, const Czlon &b)
{
    return a.kod == b.kod && a.tabela == b.tabela && a.plik.compare(b.plik, Qt::CaseInsensitive) == 0 && a.pole == b.pole;
}

QString opisCzlonu(const Czlon &c)
{
    return QStringLiteral("„%1”%2").arg(c.plik.isEmpty() ? c.kod : c.plik,
                                          c.tabela.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(c.tabela));
}

// The shipped rows of a type that an existing database must get as a new
// one has them: its periods, the right to its reports and its line in the
// dictionary of types, each picked by a column and its value.
struct WierszeTypu {
    const char *tabela;
    const char *kolumna;   // the column wiersze_od_wersji.csv picks them by
    const char *modul;     // RIGHPAT: the module of the right
};
constexpr WierszeTypu wierszeTypu[] = {
    {"JBS_TYPOKR", "TYPSPR", nullptr},
    {"RIGHPAT", "OPCJA", "Sprawozdania"},
    {"S_TYPSPR", "TYPSPR", nullptr},
};

// The version wiersze_od_wersji.csv lists a seed row with (empty: not listed).
QString wersjaWiersza(const QList<SeedRowsSince> &lista, const QString &tabela, const db::schema::CsvData &dane,
                      const QList<std::optional<QString>> &wiersz)
{
    for (const SeedRowsSince &r : lista) {
        if (r.table.compare(tabela, Qt::CaseInsensitive) != 0)
            continue;
        if (r.column.isEmpty())
            return r.since;
        const qsizetype k = dane.header.indexOf(r.column);
        if (k >= 0 && SeedRowsMatch(r, wiersz.value(k).value_or(QString()).trimmed()))
            return r.since;
    }
    return {};
}

} // namespace braki

using namespace braki;

QStringList BrakiTypu(const OpisTypuSprawozdania &o, const ZrodlaBrakowTypu &z)
{
    const db::schema::Catalogue &katalog = z.katalog ? *z.katalog : SchemaCatalogue();
    const QVector<OpisTypuSprawozdania> &deklaracje = z.deklaracje ? *z.deklaracje : Wszystkie();
    const QList<SeedRowsSince> &wierszeOdWersji = z.wierszeOdWersji ? *z.wierszeOdWersji : SchemaSeedRowsSince();
    // The layout version the program would have with these sources.
    const QString wersjaUkladu = z.katalog || z.wierszeOdWersji ? WersjaUkladu(katalog, wierszeOdWersji) : WersjaBazy();
    // The thresholds of the ladders' steps, asked for once.
    std::optional<QStringList> progi;
    if (z.progiAktualizacji)
        progi = *z.progiAktualizacji;
    else if (const auto &dajProgi = uslugi().daj<UslugiBrakowTypu>().ProgiAktualizacji)
        progi = dajProgi();
    const QString bezProgow = QStringLiteral("progi kroków drabiny aktualizacji (src/dbupgrade/ProgiAktualizacji.cpp) są nieznane "
                                             "(usługi programu niewypełnione): nie można sprawdzić, czy istniejące bazy dostaną ");
    const QString typ = QStringLiteral("Typ %1: ").arg(o.kod);
    QStringList braki;

    for (const OpisTypuSprawozdania::UkladTypow &u : o.UkladyTypow())
        if (!u.typy.contains(o.kod))
            braki << typ + QStringLiteral("układ %1 jest napisany dla kolumn i podpisów typu %2; typ %3 ich nie ma, "
                                          "potrzebuje układu czytającego jego deklarację.")
                               .arg(u.uklad, u.typy.join(QStringLiteral(", ")), o.kod);

    // Every table the type names, once.
    QStringList tabele = o.tabeleWierszy + o.tabeleBufora();
    for (const KodWierszy &k : o.kodyWierszy)
        tabele << k.tabela;
    for (const Czlon &c : o.czlonyArchiwum)
        tabele << c.tabela;
    for (const auto &k : o.tabeleKopii)
        tabele << k.tabela;
    tabele.removeAll(QString());
    tabele.removeDuplicates();
    const QStringList &najstarsze = SchemaOldestTables();
    for (const QString &t : std::as_const(tabele)) {
        const auto def = katalog.tableAt(t);
        if (!def) {
            braki << typ + QStringLiteral("tabeli %1 nie ma w schemacie bazy.").arg(t);
            continue;
        }
        const QString glowna = def->bufferOf.isEmpty() ? def->name : def->bufferOf;
        const auto wersja = def->bufferOf.isEmpty() ? def : katalog.tableAt(glowna);
        if (wersja && wersja->since.isEmpty() && !najstarsze.contains(glowna.toUpper()))
            braki << typ + QStringLiteral("tabela %1 nie ma w schemacie wersji kroku aktualizacji, który ją tworzy (since); "
                                          "istniejące bazy jej nie dostaną.")
                               .arg(t);
        // A database recorded at any version below `since` gets the table
        // only from the step of that threshold.
        if (wersja && !wersja->since.isEmpty()) {
            if (!progi)
                braki << typ + bezProgow + QStringLiteral("tabelę %1.").arg(glowna);
            else if (!progi->contains(wersja->since))
                braki << typ + QStringLiteral("tabela %1 ma w schemacie wersję %2 (since), a drabina aktualizacji nie ma kroku "
                                              "o progu %2 (wersja układu bazy, WersjaBazy(): %3): istniejące bazy jej nie "
                                              "dostaną. Dopisz w src/dbupgrade/ProgiAktualizacji.cpp (KrokiDrabiny) krok o "
                                              "progu %2, który ją tworzy.")
                                   .arg(glowna, wersja->since, wersjaUkladu);
        }
    }

    // A type that came after the oldest layout (the tables of its rows all
    // came with steps) brings rows that existing databases get only from a
    // step: each is listed in wiersze_od_wersji.csv with that step's
    // version, so that the database of an older version is built without
    // them and the comparison of the upgraded and the pre-built database
    // proves that the step writes them.
    QString wersjaTypu;
    bool nowyTyp = !o.tabeleWierszy.isEmpty();
    for (const QString &t : o.tabeleWierszy) {
        const auto def = katalog.tableAt(t);
        const auto glowna = def && !def->bufferOf.isEmpty() ? katalog.tableAt(def->bufferOf) : def;
        if (!glowna || glowna->since.isEmpty()) {
            nowyTyp = false;
            break;
        }
        if (wersjaTypu.isEmpty() || PorownajWersje(glowna->since, wersjaTypu) > 0)
            wersjaTypu = glowna->since;
    }
    if (nowyTyp) {
        for (const WierszeTypu &w : wierszeTypu) {
            const QString tabela = QString::fromLatin1(w.tabela), kolumna = QString::fromLatin1(w.kolumna);
            const auto dane = daneTabeli(z.folderDanych, tabela);
            if (!dane)
                continue;
            const qsizetype k = dane->header.indexOf(kolumna), m = dane->header.indexOf(QStringLiteral("MODUL"));
            if (k < 0 || (w.modul && m < 0))
                continue;
            QStringList nieWymienione;
            QMap<QString, QStringList> bezKroku;   // by the version listed
            for (qsizetype i = 0; i < dane->rows.size(); ++i) {
                const auto &r = dane->rows.at(i);
                if (r.value(k).value_or(QString()).trimmed() != o.kod
                    || (w.modul && r.value(m).value_or(QString()).trimmed() != QLatin1String(w.modul)))
                    continue;
                const QString linia = QString::number(dane->lines.value(i));
                const QString od = wersjaWiersza(wierszeOdWersji, tabela, *dane, r);
                if (od.isEmpty())
                    nieWymienione << linia;
                else if (progi && !progi->contains(od))
                    bezKroku[od] << linia;
                else if (!progi)
                    braki << typ + bezProgow + QStringLiteral("wierszy %1.csv.").arg(tabela);
            }
            if (!nieWymienione.isEmpty())
                braki << typ + QStringLiteral("wiersze %1.csv (linie %2) nie dojdą do istniejących baz: typ przyszedł z tabelą "
                                              "wersji %3, a src/core/schema/wiersze_od_wersji.csv ich nie wymienia. Dopisz tam "
                                              "wiersz „%1;%3;%4;%5;<krok, który je wstawia>” i INSERT tych wierszy w kroku o "
                                              "progu %3 (src/dbupgrade/ProgiAktualizacji.cpp).")
                                   .arg(tabela, nieWymienione.join(QStringLiteral(", ")), wersjaTypu, kolumna, o.kod);
            for (auto it = bezKroku.cbegin(); it != bezKroku.cend(); ++it)
                braki << typ + QStringLiteral("wiersze %1.csv (linie %2) wymienia src/core/schema/wiersze_od_wersji.csv z wersją "
                                              "%3, a drabina aktualizacji nie ma kroku o progu %3: istniejące bazy ich nie "
                                              "dostaną. Dopisz w src/dbupgrade/ProgiAktualizacji.cpp krok o progu %3 z INSERT "
                                              "tych wierszy.")
                                   .arg(tabela, it.value().join(QStringLiteral(", ")), it.key());
        }
    }

    // The archive's members against every other type's.
    const bool prb = o.archiwum == OpisTypuSprawozdania::Archiwum::Prb;
    for (const Czlon &c : o.czlonyArchiwum) {
        if (c.plik.isEmpty() && !c.tabela.isEmpty())
            braki << typ + QStringLiteral("człon archiwum %1 (tabela %2) nie ma pliku (plik): archiwum go nie zapisze, "
                                          "a czytanie go nie rozpozna.")
                               .arg(c.kod, c.tabela);
        QStringList zapisy, odczyty;
        for (const OpisTypuSprawozdania &p : deklaracje) {
            if (p.kod == o.kod)
                continue;   // the type itself, or its declaration of other periods
            // A member under another type's code, even as that type declares
            // it, brings that type's rows: the reading takes its file for
            // that type. But a type stored without archive members of its
            // own (the receivables' parts) lends its code to the member of
            // its rows, and a unit group's combined balance sheet is read as
            // the unit's (typJednostki), through the unit's member.
            const bool wspolny = std::any_of(p.czlonyArchiwum.cbegin(), p.czlonyArchiwum.cend(),
                                             [&c](const Czlon &d) { return tenSam(c, d); });
            const bool jednostki = wspolny && !o.typJednostki.isEmpty() && o.typJednostki == p.kod;
            if (!c.kod.isEmpty() && c.kod == p.kod && !p.czlonyArchiwum.isEmpty() && !jednostki)
                braki << typ + QStringLiteral("człon archiwum %1 ma kod %2, kod typu %2; czytanie archiwum wzięłoby jego plik "
                                              "za człon tamtego typu.")
                                   .arg(opisCzlonu(c), c.kod);
            if (wspolny)
                continue;   // a member the types share (the statements' remarks)
            if ((p.archiwum == OpisTypuSprawozdania::Archiwum::Prb) != prb)
                continue;   // the debt by title's archive names its files apart
            for (const Czlon &d : p.czlonyArchiwum) {
                if (!c.kod.isEmpty() && c.kod == d.kod)
                    braki << typ + QStringLiteral("człon archiwum %1 ma kod %2 członu %3 typu %4.")
                                       .arg(opisCzlonu(c), c.kod, opisCzlonu(d), p.kod);
                if (!nakladajaSie(okresyCzlonu(o, c), okresyCzlonu(p, d)))
                    continue;
                // One archive writes both under one name ...
                const bool zapis = jednoArchiwum(o, c, p, d) && !c.plik.isEmpty()
                                   && c.plik.compare(d.plik, Qt::CaseInsensitive) == 0;
                // ... or the reading, which tells members of one letters by
                // the field the one has and the other has not, cannot.
                const bool odczyt = c.pole == d.pole
                                    && (literySieSpotykaja(c.plik, d.plik) || literySieSpotykaja(c.plik, d.plikDawny)
                                        || literySieSpotykaja(c.plikDawny, d.plik));
                if (zapis)
                    zapisy << QStringLiteral("%1 typu %2").arg(opisCzlonu(d), p.kod);
                else if (odczyt)
                    odczyty << QStringLiteral("%1 typu %2").arg(opisCzlonu(d), p.kod);
            }
        }
        zapisy.removeDuplicates();
        odczyty.removeDuplicates();
        if (!zapisy.isEmpty())
            braki << typ + QStringLiteral("archiwum zapisałoby plik członu %1 pod nazwą pliku członu %2.")
                               .arg(opisCzlonu(c), zapisy.join(QStringLiteral(", ")));
        if (!odczyty.isEmpty())
            braki << typ + QStringLiteral("czytanie archiwum nie odróżni pliku członu %1 od pliku członu %2 (te same litery, "
                                          "żadne pole ich nie rozróżnia).")
                               .arg(opisCzlonu(c), odczyty.join(QStringLiteral(", ")));
    }

    // A launcher's rule needs the type's periods and the user's right.
    if (!o.przycisk.isEmpty()) {
        if (!maWiersz(daneTabeli(z.folderDanych, QStringLiteral("JBS_TYPOKR")), {{QStringLiteral("TYPSPR"), o.kod}}))
            braki << typ + QStringLiteral("w danych JBS_TYPOKR.csv nie ma jego okresów (TYPSPR %1); przycisk %2 "
                                          "pozostałby wyłączony.")
                               .arg(o.kod, o.przycisk);
        if (!maWiersz(daneTabeli(z.folderDanych, QStringLiteral("RIGHPAT")),
                      {{QStringLiteral("MODUL"), QStringLiteral("Sprawozdania")}, {QStringLiteral("OPCJA"), o.kod}}))
            braki << typ + QStringLiteral("w danych RIGHPAT.csv nie ma prawa do jego sprawozdań (Sprawozdania, %1); "
                                          "przycisk %2 pozostałby wyłączony.")
                               .arg(o.kod, o.przycisk);
    }
    braki.removeDuplicates();
    return braki;
}

} // namespace TypySprawozdan
