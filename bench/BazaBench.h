#pragma once
// What both benchmark programs stand on: a pre-built database of one storage
// (SQLite, or embedded Firebird) in a temporary folder, holding the unit 100
// of JST 1 in the fourth quarter of 2019 and one registered expenditure
// report of it; a memory table of expenditure rows (the JBW2 layout); and,
// for the bare Qt SQL baselines, a connection of their own to the same file
// with the same settings.
#include "RaportIlorazow.h"
#include "dbupgrade/BudowaBazy.h"
#include "reports/framework/KontekstSesji.h"
#include "reports/framework/NaglowkiSprawozdan.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bench {

inline const char *nazwaSilnika(db::Engine e)
{
    return e == db::Engine::Firebird ? "firebird" : "sqlite";
}

inline KluczSprawozdania kluczW()
{
    return {.ID_JST = 1,
            .ID_JB = 100,
            .okres = OkresSprawozdawczy(Rok{QStringLiteral("19")}, KodOkresu{QStringLiteral("4")}),
            .TYPSPR = QStringLiteral("W"),
            .PODTYP = 0,
            .CZAST = 0};
}

// The session of the benchmarks: unit 100 of JST 1, the fourth quarter of
// 2019, both databases the one pre-built file.
inline KontekstSesji kontekst(db::Database &baza)
{
    KontekstSesji k;
    k.DBi_JB = &baza;
    k.DB_JB = &baza;
    k.ROK = QStringLiteral("19");
    k.OKRES = QStringLiteral("4");
    k.DKON = QDate(2019, 12, 31);
    k.ID_JB = 100;
    k.ID_JST = 1;
    return k;
}

class Baza {
public:
    explicit Baza(db::Engine silnik) : m_polaczenie(QStringLiteral("gole_%1").arg(QLatin1String(nazwaSilnika(silnik))))
    {
        db::ConnectionSettings s;
        s.engine = silnik;
        if (silnik == db::Engine::Firebird) {
            s.path = m_katalog.filePath(QStringLiteral("bench.fdb"));
            s.userName = QStringLiteral("SYSDBA");
            s.password = QStringLiteral("masterkey");
            db::createFirebirdDatabase(s);
        } else {
            s.path = m_katalog.filePath(QStringLiteral("bench.sqlite"));
        }
        baza.setSettings(s);
        baza.open();
        BudowaBazy().zbuduj(baza);
        baza.execute(QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, REGON, REGON_2, WK, PK, GK, "
                                    "GT, PT, TYPJST, TYP_JB) VALUES ('19','4',0,1,100,'123456789','00001','02','61','01',"
                                    "'1','2','G','B')"));
        idSpraw = NaglowkiSprawozdan(baza).dodajNaglowek(kluczW(), false);

        QSqlDatabase gola = QSqlDatabase::addDatabase(
            silnik == db::Engine::Firebird ? QStringLiteral("QIBASE") : QStringLiteral("QSQLITE"), m_polaczenie);
        gola.setDatabaseName(s.path);
        gola.setUserName(s.userName);
        gola.setPassword(s.password);
        gola.open();
    }
    ~Baza() { QSqlDatabase::removeDatabase(m_polaczenie); }
    Baza(const Baza &) = delete;
    Baza &operator=(const Baza &) = delete;

    // The bare baselines' own connection.
    QSqlDatabase gola() const { return QSqlDatabase::database(m_polaczenie, false); }

    db::Database baza{QStringLiteral("DBi_JB")};
    int idSpraw = 0;

private:
    QTemporaryDir m_katalog;
    QString m_polaczenie;
};

// Expenditure rows in a memory table of the JBW2 layout: sections, chapters,
// paragraphs, nine amounts, a remark on every fiftieth row.
inline void wypelnijW2(db::MemTable &m, int wierszy)
{
    if (m.fieldCount() == 0)
        m.addFieldDefs(TabeleSprawozdan::PolaPamieci(QStringLiteral("JBW2")));
    if (!m.active())
        m.open();
    m.emptyTable();
    for (int i = 0; i < wierszy; ++i) {
        m.append();
        m.fieldByName(QStringLiteral("DZIAL")).setValue(QString::number(600 + i % 150));
        m.fieldByName(QStringLiteral("ROZDZIAL")).setValue(QString::number(60000 + i % 1000));
        m.fieldByName(QStringLiteral("STATUS")).setValue(QStringLiteral("0"));
        m.fieldByName(QStringLiteral("PAR")).setValue(QString::number(i).rightJustified(3, u'0'));
        m.fieldByName(QStringLiteral("PAR4")).setValue(QString::number(i % 10));
        int k = 0;
        for (const char *n : {"R1", "R10", "R4", "R11", "R12", "R9", "R12U", "R12B", "R14"})
            m.fieldByName(QString::fromLatin1(n)).setValue(i * 10.25 + ++k);
        if (i % 50 == 0)
            m.fieldByName(QStringLiteral("UWAGI")).setValue(QStringLiteral("uwaga do wiersza %1").arg(i));
        m.post();
    }
}

// The environments of a benchmark program, one per storage: made on first
// use, cleared by main before the application object goes.
template <class Srodowisko>
std::map<db::Engine, std::unique_ptr<Srodowisko>> &srodowiska()
{
    static std::map<db::Engine, std::unique_ptr<Srodowisko>> s;
    return s;
}

template <class Srodowisko>
Srodowisko &srodowisko(db::Engine silnik)
{
    auto &e = srodowiska<Srodowisko>()[silnik];
    if (!e)
        e = std::make_unique<Srodowisko>(silnik);
    return *e;
}

// The bare baselines' reading: every row of the version's expenditure rows
// into plain vectors, as a hand-written loop would.
inline std::vector<QVector<QVariant>> czytajGolo(QSqlDatabase polaczenie, int idSpraw, int oczekiwane)
{
    QSqlQuery q(polaczenie);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT * FROM JBW2 WHERE IDSPRAW=? ORDER BY IDD"));
    q.addBindValue(idSpraw);
    q.exec();
    const int n = q.record().count();
    std::vector<QVector<QVariant>> wiersze;
    wiersze.reserve(size_t(oczekiwane));
    while (q.next()) {
        QVector<QVariant> w(n);
        for (int i = 0; i < n; ++i)
            w[i] = q.value(i);
        wiersze.push_back(std::move(w));
    }
    return wiersze;
}

using FunkcjaBench = void (*)(benchmark::State &, db::Engine);

// A ratio of the program, for each storage: "<storage>[ <label>]".
struct Iloraz {
    std::string etykieta, licznik, mianownik;
};

// Registers each benchmark for each storage ("<name>/sqlite",
// "<name>/firebird") in interleaved turns (zarejestrujTurami), runs them and
// prints the ratios `ilorazy` of each storage, and at the end all in one
// line; then clears the program's environments while the application object
// still lives. Reads the programs' own options (--krotko, --silnik=...).
// Fails when a benchmark stopped with an error or a ratio is missing.
template <class Srodowisko>
int uruchom(int &argc, char **argv, std::initializer_list<std::pair<const char *, FunkcjaBench>> benchmarki,
            const std::vector<Iloraz> &ilorazy, const std::string &opis)
{
    krotko() = wyjmijOpcje(argc, argv, "krotko").has_value();
    const std::string wybrany = wyjmijOpcje(argc, argv, "silnik").value_or(std::string());
    std::vector<db::Engine> silniki;
    for (db::Engine silnik : {db::Engine::SQLite, db::Engine::Firebird})
        if (wybrany.empty() || wybrany == nazwaSilnika(silnik))
            silniki.push_back(silnik);
    if (silniki.empty()) {
        std::fprintf(stderr, "--silnik: sqlite or firebird, not %s\n", wybrany.c_str());
        return 2;
    }
    std::vector<Pomiar> pomiary;
    std::vector<RaportIlorazow::Para> pary;
    for (db::Engine silnik : silniki) {
        const std::string s = nazwaSilnika(silnik);
        for (const auto &[nazwa, fn] : benchmarki)
            pomiary.push_back({nazwa + ("/" + s), [fn = fn, silnik](benchmark::State &st) { fn(st, silnik); }});
        for (const Iloraz &i : ilorazy)
            pary.push_back({i.etykieta.empty() ? s : s + " " + i.etykieta, i.licznik + "/" + s, i.mianownik + "/" + s});
    }
    zarejestrujTurami(pomiary);
    RaportIlorazow raport(argc, argv, std::move(pary), opisIlorazow(opis));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&raport);
    srodowiska<Srodowisko>().clear();
    return raport.bledy() ? 1 : 0;
}

// One ratio per storage, `licznik` / `mianownik`.
template <class Srodowisko>
int uruchom(int &argc, char **argv, std::initializer_list<std::pair<const char *, FunkcjaBench>> benchmarki,
            const std::string &licznik, const std::string &mianownik)
{
    return uruchom<Srodowisko>(argc, argv, benchmarki, {{"", licznik, mianownik}}, licznik + " / " + mianownik);
}

} // namespace bench
