// Convergence of the ladders: a database as of just below each threshold of
// the two ladders, with a few representative rows, brought up by the ladder
// must end as the pre-built database is (structure, dictionaries, the seed
// rows), its own rows kept; two starts after that change nothing. A threshold
// whose steps this program does not carry yet is skipped with the step's
// name, so that its case turns on by itself once the step is built.
//
// Also a database made by an earlier build of this program: the builder's
// database stamped with an older version record and holding rows of its own.
#include "PomocTestow.h"

#include "core/schema/SchemaCatalogue.h"
#include "core/schema/WersjaBazy.h"
#include "dbupgrade/AktualizacjaBazy.h"
#include "dbupgrade/BudowaBazy.h"
#include "dbupgrade/uUpgradeData.h"
#include "platform/base/WersjaProgramu.h"
#include "platform/db/Introspection.h"
#include "support/Pomiar.h"
#include "support/StanSesjiTestu.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDateTime>
#include <QFileInfo>
#include <QSaveFile>
#include <QElapsedTimer>
#include <QFile>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <sys/types.h>

using pomoc::liczba;
using pomoc::struktura;
using pomoc::tekst;
using pomoc::wiersze;
using pomoc::wykonaj;

namespace {

// Every threshold of both ladders, oldest first, each once, up to the first
// one above the program's version (the later ones run at every start).
QStringList progi()
{
    QStringList out;
    for (const auto *lista : {&aktualizacja::KrokiPierwszegoPrzebiegu(), &aktualizacja::KrokiDrabiny()})
        for (const aktualizacja::TKrok &k : *lista)
            if (!k.prog.isEmpty() && !out.contains(k.prog))
                out << k.prog;
    std::sort(out.begin(), out.end(), [](const QString &a, const QString &b) { return PorownajWersje(a, b) < 0; });
    const auto powyzej = std::find_if(out.begin(), out.end(), [](const QString &p) { return PorownajWersje(p, WersjaBazy()) > 0; });
    if (powyzej != out.end())
        out.erase(powyzej + 1, out.end());
    return out;
}

// The version just below a threshold: the threshold before it (the oldest
// one's own first parts, "2.6" for "2.6.1").
QString tuzPonizej(const QString &prog)
{
    const QStringList p = progi();
    const qsizetype i = p.indexOf(prog);
    if (i > 0)
        return PorownajWersje(prog, WersjaBazy()) > 0 ? WersjaBazy() : p.at(i - 1);
    return prog.section(QLatin1Char('.'), 0, 1);
}

// What differs legitimately after a real upgrade, as "kind:name" entries of
// the comparison below: kept short on purpose.
const QStringList &dozwoloneRoznice()
{
    static const QStringList lista = {
        // CONF holds what the installation's starts wrote (the version date
        // stays the builder's only in a database that the builder made).
        QStringLiteral("wiersze:CONF"),
        // The counters of the generators (SQLite keeps them as rows): they
        // follow the installation's own rows; the generators themselves are
        // compared with the structure.
        QStringLiteral("wiersze:GEN_VALUES"),
        // The day a rule row was written: a step writes the day of the
        // upgrade, the builder's seed rows the day they were prepared.
        QStringLiteral("kolumna:JBS_BLEDY.DATA_MOD"),
        QStringLiteral("kolumna:JBS_BLEDYPL.DATA_MOD"),
    };
    return lista;
}

// Known gaps: rows that a database brought up from below a version ends
// with otherwise than the pre-built one, each for its reason. The rows are
// picked as the seed rows of a version are (a column and its values, see
// SchemaCatalogue.h); they are left out of the comparison of a database that
// starts below the version named.
struct LukaZbieznosci {
    const char *ponizej;
    const char *tabela;
    const char *kolumna;
    const char *wartosci;
    const char *roznica;
};
// A new installation holds what the whole ladder leaves; a gap here says,
// beside it, why the two must differ.
const LukaZbieznosci lukiZbieznosci[] = {
    {"3.9.7", "USER_", "USERID", "ADM",
     "the login step gives every user of a database made before logins existed its identifier as login, so the first "
     "administrator of such a database logs in as ADM; the pre-built database's administrator logs in as ADMIN"},
};

// The gaps of a database brought up from `wersja`, as rows to leave out.
QList<SeedRowsSince> lukiDla(const QString &wersja)
{
    QList<SeedRowsSince> out;
    for (const LukaZbieznosci &l : lukiZbieznosci)
        if (PorownajWersje(wersja, QString::fromLatin1(l.ponizej)) < 0)
            out << SeedRowsSince{QString::fromLatin1(l.tabela), QString::fromLatin1(l.ponizej), QString::fromLatin1(l.kolumna),
                                 QString::fromLatin1(l.wartosci).split(QLatin1Char(' '), Qt::SkipEmptyParts), QString::fromUtf8(l.roznica)};
    return out;
}

// The tables whose rows the test writes as the installation's own (checked
// by wierszeInstalacji): every other table of the database is compared row
// by row, the seeded dictionaries and what the steps write alike.
const QStringList &tabeleInstalacji()
{
    static const QStringList lista = {QStringLiteral("JBDOP"),      QStringLiteral("JBOBS"), QStringLiteral("JBSPRAWOZD"),
                                      QStringLiteral("JBSPRAWAKT"), QStringLiteral("JBD2"),  QStringLiteral("JBW2"),
                                      QStringLiteral("JBRB34")};
    return lista;
}

// The rows of every table but the installation's own, sorted, as text; the
// rows of the gaps left out.
QStringList slowniki(db::Database &d, const QList<SeedRowsSince> &luki = {})
{
    const db::StructureSnapshot migawka(d);
    QStringList out;
    QStringList tabele = d.structure().tables();
    for (QString &t : tabele)
        t = t.toUpper();
    tabele.sort();
    for (const QString &t : std::as_const(tabele)) {
        if (tabeleInstalacji().contains(t) || dozwoloneRoznice().contains(QStringLiteral("wiersze:") + t))
            continue;
        QStringList kolumny;
        for (const db::ColumnInfo &c : d.structure().columns(t))
            if (!dozwoloneRoznice().contains(QStringLiteral("kolumna:%1.%2").arg(t, c.name.toUpper())))
                kolumny << c.name.toUpper();
        QList<QPair<qsizetype, SeedRowsSince>> lukiTabeli;
        for (const SeedRowsSince &l : luki)
            if (l.table == t)
                lukiTabeli.append({kolumny.indexOf(l.column), l});
        QStringList w;
        for (const QVariantList &r : wiersze(d, QStringLiteral("SELECT %1 FROM %2").arg(kolumny.join(QStringLiteral(", ")), t))) {
            if (std::any_of(lukiTabeli.cbegin(), lukiTabeli.cend(),
                            [&](const auto &l) { return l.first < 0 || SeedRowsMatch(l.second, tekst(r.value(l.first))); }))
                continue;
            QStringList p;
            for (const QVariant &v : r)
                p << tekst(v);
            w << t + QLatin1Char(':') + p.join(QLatin1Char('|'));
        }
        w.sort();
        out << w;
    }
    return out;
}

// The entries of one list missing from the other, both ways, at most a few.
std::string roznice(const QStringList &oczekiwane, const QStringList &jest)
{
    QStringList brak, nadmiar;
    for (const QString &e : oczekiwane)
        if (!jest.contains(e))
            brak << e;
    for (const QString &e : jest)
        if (!oczekiwane.contains(e))
            nadmiar << e;
    QString out;
    for (const QString &e : brak.mid(0, 8))
        out += QStringLiteral("\n- ") + e.left(400);
    for (const QString &e : nadmiar.mid(0, 8))
        out += QStringLiteral("\n+ ") + e.left(400);
    return out.toStdString();
}

// A unit, a JST period of it and a few reports with rows: what an
// installation's database holds, named only by columns of that layout.
void wypelnijReprezentatywnie(db::Database &d, const QString &wersja)
{
    const auto &katalog = SchemaCatalogue();
    auto wstaw = [&](const QString &tabela, const QList<QPair<QString, QVariant>> &pola) {
        const auto t = katalog.tableAt(tabela, wersja);
        if (!t)
            return;
        QStringList nazwy, znaki;
        QVariantList wartosci;
        for (const auto &p : pola) {
            if (!t->column(p.first))
                continue;
            nazwy << p.first;
            znaki << QStringLiteral("?");
            wartosci << p.second;
        }
        wykonaj(d, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, nazwy.join(QStringLiteral(", ")), znaki.join(QStringLiteral(", "))),
                wartosci);
    };
    d.startTransaction();
    wstaw(QStringLiteral("JBDOP"), {{"ID_JB", 1}, {"ID_JST", 1061}, {"HISTORIA", 0}, {"URZAD", QStringLiteral("Szkoła Podstawowa nr 1")},
                                    {"TYP_JB", QStringLiteral("J")}, {"DPOCZ", QDate(2002, 12, 31)}, {"DKON", QDate(2080, 12, 31)}});
    wstaw(QStringLiteral("JBOBS"), {{"ROK", QStringLiteral("19")}, {"OKRES", QStringLiteral("4")}, {"OKRES2", 0}, {"ID_JST", 1061},
                                    {"ID_JB", 1}, {"NAZWA", QStringLiteral("Szkoła Podstawowa nr 1")}, {"TYP_JB", QStringLiteral("J")}});
    int idspraw = 0;
    for (const char *typ : {"D", "W", "RB34"}) {
        ++idspraw;
        wstaw(QStringLiteral("JBSPRAWOZD"), {{"IDSPRAW", idspraw}, {"ID_JB", 1}, {"ID_JST", 1061}, {"ROK", QStringLiteral("19")},
                                             {"OKRES", QStringLiteral("4")}, {"OKRES2", 0}, {"TYPSPR", QString::fromLatin1(typ)},
                                             {"PODTYP", 0}, {"WERSJA", 0}, {"CZAST", 0}});
        wstaw(QStringLiteral("JBSPRAWAKT"), {{"IDSPRAW", idspraw}, {"ID_JB", 1}, {"ID_JST", 1061}, {"ROK", QStringLiteral("19")},
                                             {"OKRES", QStringLiteral("4")}, {"OKRES2", 0}, {"TYPSPR", QString::fromLatin1(typ)},
                                             {"PODTYP", 0}, {"WERSJA", 0}, {"CZAST", 0}});
    }
    wstaw(QStringLiteral("JBD2"), {{"IDSPRAW", 1}, {"ID_JB", 1}, {"ID_JST", 1061}, {"ROK", QStringLiteral("19")}, {"KWARTAL", QStringLiteral("4")},
                                   {"DZIAL", QStringLiteral("801")}, {"ROZDZIAL", QStringLiteral("80101")}, {"PAR", QStringLiteral("083")},
                                   {"R1", 1250.5}, {"R4", 1200.25}});
    wstaw(QStringLiteral("JBW2"), {{"IDSPRAW", 2}, {"ID_JB", 1}, {"ID_JST", 1061}, {"ROK", QStringLiteral("19")}, {"KWARTAL", QStringLiteral("4")},
                                   {"DZIAL", QStringLiteral("801")}, {"ROZDZIAL", QStringLiteral("80101")}, {"PAR", QStringLiteral("401")},
                                   {"R1", 98000.0}, {"R4", 97500.75}});
    wstaw(QStringLiteral("JBRB34"), {{"IDSPRAW", 3}, {"ROK", QStringLiteral("19")}, {"DZIAL", QStringLiteral("801")},
                                     {"ROZDZIAL", QStringLiteral("80101")}});
    d.commit();
}

// The rows of the installation that no upgrade may lose.
QStringList wierszeInstalacji(db::Database &d)
{
    QStringList out;
    for (const char *sql : {"SELECT ID_JB, URZAD FROM JBDOP WHERE ID_JB < 90000", "SELECT IDSPRAW, TYPSPR, WERSJA FROM JBSPRAWOZD",
                            "SELECT IDSPRAW, TYPSPR FROM JBSPRAWAKT", "SELECT IDSPRAW, DZIAL, ROZDZIAL, PAR, R1, R4 FROM JBD2",
                            "SELECT IDSPRAW, DZIAL, ROZDZIAL, PAR, R1, R4 FROM JBW2", "SELECT IDSPRAW, ROZDZIAL FROM JBRB34"}) {
        QStringList w;
        for (const QVariantList &r : wiersze(d, QString::fromLatin1(sql))) {
            QStringList p;
            for (const QVariant &v : r)
                p << tekst(v);
            w << p.join(QLatin1Char('|'));
        }
        w.sort();
        out << QString::fromLatin1(sql) + QStringLiteral(": ") + w.join(QStringLiteral("; "));
    }
    return out;
}

} // namespace

class Zbieznosc : public TestAktualizacji, public ::testing::WithParamInterface<QString> {
protected:
    TKontekstAktualizacji kontekst()
    {
        TKontekstAktualizacji k;
        k.DB_JB = &baza();
        return k;
    }
    // One start; the stop's message, if any.
    QString start(QString wersja)
    {
        TAktualizacjaBazy a(kontekst());
        try {
            a.UpgradeDATAInterbase(wersja);
            a.UpgradeDATA(wersja);
        } catch (const ZatrzymanieTestowe &z) {
            return z.komunikat;
        }
        return {};
    }
    // The pre-built database as the comparison reads it, read once per set of
    // gaps (the database is the same for every case of the run).
    struct Wzor {
        QStringList struktura, slowniki;
    };
    const Wzor &wzor(const QList<SeedRowsSince> &pominiete)
    {
        static QMap<QString, Wzor> odczytane;
        QString klucz;
        for (const SeedRowsSince &l : pominiete)
            klucz += l.table + QLatin1Char('/') + l.since + QLatin1Char(';');
        if (!odczytane.contains(klucz)) {
            const QString plik =
                testing_support::plikBazyWzorcowej([](const db::ConnectionSettings &s) { BudowaBazy().utworzBaze(s); });
            Wzor w;
            if (!czytajZapisanyWzor(plik, klucz, w)) {
                testing_support::TempDatabase baza(QStringLiteral("DB_WZOR"));
                baza.zastap(plik);
                w = Wzor{struktura(baza.db()), slowniki(baza.db(), pominiete)};
                UstawBazySesji(&this->baza());
                zapiszWzor(plik, klucz, w);
            }
            odczytane.insert(klucz, w);
        }
        return odczytane[klucz];
    }
    // The pre-built database's reading is kept beside it for the other
    // processes of the run (the shards read the same database): a file per
    // set of gaps, naming the database's size and time, so that a database
    // built again is read again.
    static QString plikOdczytu(const QString &wzorzec, const QString &klucz)
    {
        const QByteArray skrot = QCryptographicHash::hash(klucz.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
        return wzorzec + QStringLiteral(".odczyt-") + QString::fromLatin1(skrot);
    }
    static QString stempelWzorca(const QString &wzorzec)
    {
        const QFileInfo f(wzorzec);
        return QStringLiteral("%1|%2|%3").arg(f.size()).arg(f.lastModified().toMSecsSinceEpoch()).arg(f.canonicalFilePath());
    }
    static bool czytajZapisanyWzor(const QString &wzorzec, const QString &klucz, Wzor &w)
    {
        QFile f(plikOdczytu(wzorzec, klucz));
        if (!f.open(QIODevice::ReadOnly))
            return false;
        QDataStream in(&f);
        QString stempel, zapisanyKlucz;
        Wzor z;
        in >> stempel >> zapisanyKlucz >> z.struktura >> z.slowniki;
        if (in.status() != QDataStream::Ok || stempel != stempelWzorca(wzorzec) || zapisanyKlucz != klucz)
            return false;
        w = std::move(z);
        return true;
    }
    static void zapiszWzor(const QString &wzorzec, const QString &klucz, const Wzor &w)
    {
        QSaveFile f(plikOdczytu(wzorzec, klucz));
        if (!f.open(QIODevice::WriteOnly))
            return;
        QDataStream out(&f);
        out << stempelWzorca(wzorzec) << klucz << w.struktura << w.slowniki;
        f.commit();
    }
    // The database brought up from `wersja` ends as the pre-built one, and
    // the next two starts change nothing.
    void sprawdzZbieznosc(const QString &wersja, const QStringList &wierszePrzed)
    {
        const QList<SeedRowsSince> pominiete = lukiDla(wersja);
        for (const SeedRowsSince &l : pominiete)
            std::printf("[  GAP     ] from %s: %s (%s): %s\n", qPrintable(wersja), qPrintable(l.table), qPrintable(l.column),
                        qPrintable(l.step));
        // The ladder may end with the restart stop after recording; the next
        // start then runs the repairs.
        const QString komunikat = start(wersja);
        if (!komunikat.isEmpty()) {
            ASSERT_EQ(komunikat, aktualizacja::KomunikatRestartu());
            ASSERT_EQ(start(WersjaBazy()), QString());
        }
        ASSERT_EQ(wersjaZapisana(), WersjaBazy());

        const Wzor &w = wzor(pominiete);
        const QStringList &oczekiwanaStruktura = w.struktura, &oczekiwaneSlowniki = w.slowniki;

        const QStringList jest = struktura(baza());
        EXPECT_TRUE(jest == oczekiwanaStruktura) << "structure:" << roznice(oczekiwanaStruktura, jest);
        const QStringList slownikiPo = slowniki(baza(), pominiete);
        EXPECT_TRUE(slownikiPo == oczekiwaneSlowniki) << "dictionaries:" << roznice(oczekiwaneSlowniki, slownikiPo);
        EXPECT_EQ(wierszeInstalacji(baza()), wierszePrzed);

        const QString po = pomoc::zrzut(baza());
        const QMap<QString, int> formaty = pomoc::serwer() ? pomoc::formatyTabel(baza()) : QMap<QString, int>();
        for (int n = 1; n <= 2; ++n) {
            EXPECT_EQ(start(WersjaBazy()), QString()) << "start " << n;
            EXPECT_TRUE(pomoc::zrzut(baza()) == po) << "start " << n << " changed the database";
            if (pomoc::serwer()) {
                EXPECT_EQ(pomoc::formatyTabel(baza()), formaty) << "start " << n;
            }
        }
    }
};

TEST_P(Zbieznosc, ADatabaseJustBelowTheThresholdEndsAsThePreBuiltOne)
{
    const QString prog = GetParam();
    const QString wersja = tuzPonizej(prog);
    {
        TAktualizacjaBazy a(kontekst());
        const QList<aktualizacja::TKrok> brak = a.BrakujaceKroki(wersja);
        if (!brak.isEmpty())
            GTEST_SKIP() << "from " << wersja.toStdString() << ": step not built yet: \"" << brak.first().prog.toStdString() << ": "
                         << brak.first().nazwa.toStdString() << "\" (" << brak.size() << " missing)";
    }
    BudowaBazy b;
    b.ustawWersje(wersja);
    b.zbuduj(baza());
    wypelnijReprezentatywnie(baza(), wersja);
    sprawdzZbieznosc(wersja, wierszeInstalacji(baza()));
    // The balance dictionaries of 2011 and 2012 tell the user to correct
    // the balance sheets of that year; nothing else is said.
    QStringList komunikaty;
    for (const ui::MessageRequest &m : dialogs->messages())
        if (!m.text.startsWith(QStringLiteral("Uaktualniono pozycje bilansu dla roku 201")))
            komunikaty << m.text;
    EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Progi, Zbieznosc, ::testing::ValuesIn(progi()), [](const ::testing::TestParamInfo<QString> &i) {
    return QStringLiteral("prog_%1").arg(i.param).replace(QLatin1Char('.'), QLatin1Char('_')).toStdString();
});

// A database made by this program's own earlier build: the builder's
// database, rows of the installation, and the version record an earlier
// build wrote (with its date), its record of the quick start of another build.
TEST_F(Zbieznosc, ADatabaseOfAnEarlierBuildOfThisProgramIsBroughtUpKeepingItsRows)
{
    const struct {
        QString wersja;
        QDate data;
    } wczesniejsze[] = {{QStringLiteral("3.9.8"), QDate(2013, 6, 28)}, {QStringLiteral("4.0.9"), QDate(2018, 11, 5)},
                        {QStringLiteral("4.0.90"), QDate(2018, 12, 20)},
                        // the program's version, recorded by a build whose every-start steps were fewer
                        {WersjaBazy(), DataWersjiBazy()}};
    for (const auto &w : wczesniejsze) {
        SCOPED_TRACE(w.wersja.toStdString());
        const QString &wersja = w.wersja;
        m_baza = std::make_unique<testing_support::TempDatabase>(QStringLiteral("DB_JB"));
        UstawBazySesji(&baza());
        {
            TAktualizacjaBazy a(kontekst());
            const QList<aktualizacja::TKrok> brak = a.BrakujaceKroki(wersja);
            if (!brak.isEmpty()) {
                std::printf("[  SKIP    ] from %s: step not built yet: \"%s: %s\"\n", qPrintable(w.wersja), qPrintable(brak.first().prog),
                            qPrintable(brak.first().nazwa));
                continue;
            }
        }
        zbudujBaze();
        wypelnijReprezentatywnie(baza(), QString());
        wykonaj(baza(), QStringLiteral("UPDATE CONF SET PARSTR = ?, PARDAT = ? WHERE KOD IN ('WerPl', 'WerP')"),
                {wersja, w.data});
        wykonaj(baza(), QStringLiteral("UPDATE CONF SET PARSTR = 'x|y|z' WHERE KOD = ?"), {TAktualizacjaBazy::KodSzybkiegoStartu()});
        sprawdzZbieznosc(wersja, wierszeInstalacji(baza()));
        EXPECT_EQ(tekst(pomoc::wartosc(baza(), QStringLiteral("SELECT PARDAT FROM CONF WHERE KOD = 'WerPl'"))).left(10),
                  DataWersjiBazy().toString(Qt::ISODate));
    }
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

// The profit and loss account, the fund statement and the budget-result
// report (Rb-NDS) pick their lines from the position dictionary by the
// period (the positions in force for the whole period, in KOLEJ order): a
// report keyed on a new installation and one keyed on a database brought up
// from the oldest version must land under the same positions (ids, names,
// order, parents) in every period. That the lines of each period fit the
// layout of its sums is the forms' own test.
TEST_F(Zbieznosc, TheProfitAndLossAndFundLinesOfANewAndOfAnUpgradedDatabaseAreTheSame)
{
    const QList<int> lata = {2011, 2012, 2013, 2015, 2016, 2017, 2018, 2019};
    const QList<QPair<QString, QList<int>>> rodzaje = {
        {QStringLiteral("'ZS'"), lata},
        {QStringLiteral("'FJ', 'FJZ', 'FJS', 'FJW'"), lata},
        // The budget result: sections E and F of 2014, renumbered in 2015, the form of 2018.
        {QStringLiteral("'F'"), {2014, 2015, 2017, 2018, 2019}}};
    auto linie = [&](db::Database &d) {
        QMap<QString, QStringList> out;
        for (const auto &[typy, lataTypu] : rodzaje)
            for (int rok : lataTypu) {
                // The last quarter of the year, as the forms of a year-end report ask.
                QStringList l;
                for (const QVariantList &r : wiersze(d,
                                                     QStringLiteral("SELECT ID_S_SPRPO, KOLEJ, PARENT, POGRUB, NAZWA FROM S_SPRPOZ WHERE TYPSPR IN (%1) "
                                                                    "AND DPOCZ <= ? AND DKON >= ? ORDER BY KOLEJ, ID_S_SPRPO")
                                                         .arg(typy),
                                                     {QDate(rok, 10, 1), QDate(rok, 12, 31)})) {
                    QStringList p;
                    for (const QVariant &v : r)
                        p << tekst(v);
                    l << p.join(QLatin1Char('|'));
                }
                out.insert(QStringLiteral("%1/%2").arg(typy).arg(rok), l);
            }
        return out;
    };

    BudowaBazy b;
    b.ustawWersje(QStringLiteral("2.6"));
    b.zbuduj(baza());
    const QString komunikat = start(QStringLiteral("2.6"));
    if (!komunikat.isEmpty()) {
        ASSERT_EQ(komunikat, aktualizacja::KomunikatRestartu());
        ASSERT_EQ(start(WersjaBazy()), QString());
    }
    const QMap<QString, QStringList> poAktualizacji = linie(baza());

    m_baza = std::make_unique<testing_support::TempDatabase>(QStringLiteral("DB_JB"));
    UstawBazySesji(&baza());
    zbudujBaze();
    const QMap<QString, QStringList> nowa = linie(baza());

    for (auto it = nowa.cbegin(); it != nowa.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_FALSE(it.value().isEmpty());
        EXPECT_EQ(it.value(), poAktualizacji.value(it.key()));
    }
    // The budget result's lines of each form, as the ladder leaves them: 2014's
    // E and F3 ended with the year and continued from 2015, D14 and D15 both
    // there in 2018 under their own ids, the final names with their footnotes.
    const QStringList f2014 = nowa.value(QStringLiteral("'F'/2014")), f2015 = nowa.value(QStringLiteral("'F'/2015")),
                      f2018 = nowa.value(QStringLiteral("'F'/2018"));
    EXPECT_EQ(f2014.size(), 14);
    EXPECT_EQ(f2015.size(), 14);
    EXPECT_EQ(f2018.size(), 14 + 27);
    EXPECT_TRUE(f2014.contains(QStringLiteral("439|10|10|N|E. FINANSOWANIE DEFICYTU 5) (E1+E2+E3+E4+E5) z tego:")));
    EXPECT_TRUE(f2015.contains(QStringLiteral("454|10|10|N|E. FINANSOWANIE DEFICYTU 5) (E1+E2+E3+E4+E5) z tego:")));
    EXPECT_TRUE(f2015.contains(QStringLiteral(
        "453|400|0|N|F3. Kwota związana z realizacją wydatków bieżących, o których mowa w art. 242 ust. 3 ustawy o finansach publicznych 8)")));
    EXPECT_TRUE(f2018.contains(QStringLiteral("475|150|470|N|D14. prywatyzacja majątku JST")));
    EXPECT_TRUE(f2018.contains(
        QStringLiteral("486|160|470|N|D15. wolne środki, o których mowa w art. 217 ust.2 pkt 6 ustawy o finansach publicznych")));
    EXPECT_TRUE(f2018.contains(QStringLiteral("476|170|470|N|D16. inne źródła")));
}

// ---- a combined installation ----------------------------------------------------------------------
// The database shared with the sibling program holds its tables too: its
// rule table, the budget-result tables, its profit and loss account and
// Rb-PDP, its signed XML and its signatures (the columns the steps name). Brought up by this
// program, every step that writes into one of them when it is there does
// so; the same database without them goes up without a word.
namespace {

struct TabelaSiostry {
    const char *tabela;
    const char *utworz;                  // %1: the storage's floating type
    QList<const char *> wiersze;         // inserts of the rows the sibling holds
    const char *sprawdz;                 // what the steps leave
    QStringList oczekiwane;
    QStringList kolumny;                 // the table's columns afterwards, in order (empty: not checked)
    // What the local storage's steps leave where it differs (empty: the same).
    QStringList oczekiwaneLokalnie = {};
};

const QList<TabelaSiostry> &tabeleSiostry()
{
    static const QList<TabelaSiostry> t = {
        {"S_BLEDY",
         "CREATE TABLE S_BLEDY (TYPSPR VARCHAR(5), POLE VARCHAR(15), KOLEJN INTEGER, FUNKCJA VARCHAR(20), POLEOPIS VARCHAR(12), "
         "TRESC VARCHAR(255), WYRAZENIE VARCHAR(120), ZAZNACZ VARCHAR(80), SPRAWOZDAN VARCHAR(5), WARTOSC CHAR(1), LICZBA CHAR(1), "
         "FORMULARZ VARCHAR(8), TYP CHAR(1), ONLINE CHAR(1), DATA_MOD DATE, PRZEKAZ CHAR(1), ZRODLO VARCHAR(5), DPOCZ DATE, DKON DATE, "
         "MOZNAEDYTOWAC CHAR(1), BYLOEDYTOWANE CHAR(1), S_UWAGI VARCHAR(255))",
         {"INSERT INTO S_BLEDY (TYPSPR, POLE, KOLEJN, FUNKCJA, TRESC, DPOCZ, DKON) VALUES ('Z', 'E', 1, 'Z_A_1', 'własna Z', '2001-01-01', '2080-12-31')",
          "INSERT INTO S_BLEDY (TYPSPR, POLE, KOLEJN, FUNKCJA, TRESC, DPOCZ, DKON) VALUES ('Z', 'E', 2, 'Z_E_1', 'zostaje', '2004-01-01', '2080-12-31')",
          "INSERT INTO S_BLEDY (TYPSPR, POLE, KOLEJN, FUNKCJA, TRESC, DPOCZ, DKON) VALUES ('N', 'N1', 1, 'N_N1_1', 'własna N', '2004-01-01', '2080-12-31')",
          "INSERT INTO S_BLEDY (TYPSPR, POLE, KOLEJN, FUNKCJA, TRESC, DPOCZ, DKON) VALUES ('FJ', 'CURR', 1, 'FJ_I_BILJ_A_I', 'stara FJ', '2007-01-01', '2080-12-31')",
          // The budget result's own rules before its form of 2018: one of each
          // kind of change, and F_B1W_4 of the old form, whose name the new
          // rule of field B1W takes for a while.
          "INSERT INTO S_BLEDY (TYPSPR, POLE, KOLEJN, FUNKCJA, POLEOPIS, TRESC, WYRAZENIE, ZAZNACZ, DPOCZ, DKON) VALUES "
          "('F', 'B1W', 600, 'F_B1W_4', 'B1W', 'B1W;majątkowe', 'B1W=Suma(W,{601-699,R4)', 'B1W', '2010-01-01', '2080-12-31')",
          "INSERT INTO S_BLEDY (TYPSPR, POLE, KOLEJN, FUNKCJA, POLEOPIS, TRESC, WYRAZENIE, ZAZNACZ, DPOCZ, DKON) VALUES "
          "('F', 'B3W', 700, 'F_B3W_1', 'B3W', 'B3W;bieżące', 'B3W>0', 'B3W', '2010-01-01', '2080-12-31')",
          "INSERT INTO S_BLEDY (TYPSPR, POLE, KOLEJN, FUNKCJA, POLEOPIS, TRESC, WYRAZENIE, ZAZNACZ, DPOCZ, DKON) VALUES "
          "('F', 'D1P', 800, 'F_D1P_1', 'D1P', 'D1P;suma', 'D1P=D11P+D12P+D13P+D14P+D16P+D17P', 'D1P', '2010-01-01', '2080-12-31')",
          "INSERT INTO S_BLEDY (TYPSPR, POLE, KOLEJN, FUNKCJA, POLEOPIS, TRESC, WYRAZENIE, ZAZNACZ, DPOCZ, DKON) VALUES "
          "('F', 'D131P', 900, 'F_D131P_1', 'D131P', 'D131P;nieujemna', 'D131P>=0', 'D131P', '2010-01-01', '2080-12-31')",
          "INSERT INTO S_BLEDY (TYPSPR, POLE, KOLEJN, FUNKCJA, POLEOPIS, TRESC, WYRAZENIE, ZAZNACZ, DPOCZ, DKON) VALUES "
          "('F', 'DP', 950, 'F_DP_1', 'DP', 'DP;wynik', 'DP=D1P-D2P', 'DP D1P D2P', '2010-01-01', '2080-12-31')"},
         "SELECT TYPSPR, FUNKCJA, DKON, MOZNAEDYTOWAC FROM S_BLEDY WHERE FUNKCJA NOT LIKE 'Z9%' ORDER BY TYPSPR, FUNKCJA",
         {"F|F_A2P|2017-12-31|N", "F|F_A2P_2|2080-12-31|N", "F|F_A2W|2017-12-31|N", "F|F_A2W_2|2080-12-31|N",
          "F|F_AP_2010|2017-12-31|N", "F|F_AP_5|2080-12-31|N", "F|F_AW_2010|2017-12-31|N", "F|F_AW_5|2080-12-31|N",
          "F|F_B1W_4|2017-12-31|<null>", "F|F_B1W_5|2080-12-31|<null>", "F|F_B2W_2|2080-12-31|<null>", "F|F_B3W_1|2017-12-31|<null>",
          "F|F_D131P_1|2017-12-31|<null>", "F|F_D1P_1|2017-12-31|<null>", "F|F_D1P_3|2080-12-31|<null>", "F|F_DP_1|2017-12-31|<null>",
          "F|F_DP_2|2080-12-31|<null>", "F|F_EP_1|2080-12-31|N", "F|F_EW_1|2080-12-31|N",
          "FJ|FJ8_III_CURR_SUM|2080-12-31|N", "FJ|FJ8_III_PREV_SUM|2080-12-31|N", "FJ|FJ8_II_CURR_SUM|2080-12-31|N",
          "FJ|FJ8_II_PREV_SUM|2080-12-31|N", "FJ|FJ8_IV_CURR_SUM|2080-12-31|N", "FJ|FJ8_IV_PREV_SUM|2080-12-31|N",
          "FJ|FJ8_VII_CURR_SUM|2080-12-31|N", "FJ|FJ8_VII_PREV_SUM|2080-12-31|N", "FJ|FJ_I_BILJ_A_I|2008-09-30|<null>",
          "N|N_N1_1|2080-12-31|<null>", "P|P_UUU5Z_1|2080-12-31|<null>",
          "Z|Z_A_1|2007-12-31|<null>", "Z|Z_E_1|2080-12-31|<null>"},
         {},
         // Only the local ladder ends the rules of the receivables report with 2007.
         {"F|F_A2P|2017-12-31|N", "F|F_A2P_2|2080-12-31|N", "F|F_A2W|2017-12-31|N", "F|F_A2W_2|2080-12-31|N",
          "F|F_AP_2010|2017-12-31|N", "F|F_AP_5|2080-12-31|N", "F|F_AW_2010|2017-12-31|N", "F|F_AW_5|2080-12-31|N",
          "F|F_B1W_4|2017-12-31|<null>", "F|F_B1W_5|2080-12-31|<null>", "F|F_B2W_2|2080-12-31|<null>", "F|F_B3W_1|2017-12-31|<null>",
          "F|F_D131P_1|2017-12-31|<null>", "F|F_D1P_1|2017-12-31|<null>", "F|F_D1P_3|2080-12-31|<null>", "F|F_DP_1|2017-12-31|<null>",
          "F|F_DP_2|2080-12-31|<null>", "F|F_EP_1|2080-12-31|N", "F|F_EW_1|2080-12-31|N",
          "FJ|FJ8_III_CURR_SUM|2080-12-31|N", "FJ|FJ8_III_PREV_SUM|2080-12-31|N", "FJ|FJ8_II_CURR_SUM|2080-12-31|N",
          "FJ|FJ8_II_PREV_SUM|2080-12-31|N", "FJ|FJ8_IV_CURR_SUM|2080-12-31|N", "FJ|FJ8_IV_PREV_SUM|2080-12-31|N",
          "FJ|FJ8_VII_CURR_SUM|2080-12-31|N", "FJ|FJ8_VII_PREV_SUM|2080-12-31|N", "FJ|FJ_I_BILJ_A_I|2008-09-30|<null>",
          "N|N_N1_1|2007-12-31|<null>", "P|P_UUU5Z_1|2080-12-31|<null>",
          "Z|Z_A_1|2007-12-31|<null>", "Z|Z_E_1|2080-12-31|<null>"}},
        // Positions of the supplement of 2014 and 2015: the one of 2015 moves to the successor of 2015.
        {"F2UZUPELNIENIE",
         "CREATE TABLE F2UZUPELNIENIE (IDD INTEGER NOT NULL PRIMARY KEY, IDSPRAW INTEGER, ID_JST INTEGER, REGON VARCHAR(9), WK CHAR(2), "
         "PK CHAR(2), GK CHAR(2), GT CHAR(1), PT CHAR(1), ROK CHAR(2), KWARTAL CHAR(2), DAT_SKW DATE, UWAGI VARCHAR(255), "
         "ID_S_SPRPO INTEGER, NAZWA VARCHAR(255), R1 %1, R4 %1, KOLEJ INTEGER, PARENT INTEGER, POGRUB CHAR(1), MNOZNIKSUM %1)",
         {"INSERT INTO F2UZUPELNIENIE (IDD, IDSPRAW, ROK, ID_S_SPRPO, NAZWA, R1, R4, KOLEJ, PARENT, POGRUB, MNOZNIKSUM) "
          "VALUES (1, 1, '14', 451, 'F3. stara', 10, 20, 400, 0, 'N', 1)",
          "INSERT INTO F2UZUPELNIENIE (IDD, IDSPRAW, ROK, ID_S_SPRPO, NAZWA, R1, R4, KOLEJ, PARENT, POGRUB, MNOZNIKSUM) "
          "VALUES (2, 2, '15', 440, 'E1. stara', 30, 40, 20, 439, 'N', 1)"},
         "SELECT ROK, ID_S_SPRPO, KOLEJ, PARENT, R1, R4 FROM F2UZUPELNIENIE ORDER BY IDD",
         {"14|451|400|0|10|20", "15|455|20|454|30|40"},
         {}},
        // The profit and loss account of 2016: the ended position's row goes,
        // 438 becomes 460, its amounts those of 29 + 30 - 34; 2015 stays.
        {"ZS",
         "CREATE TABLE ZS (IDD INTEGER NOT NULL PRIMARY KEY, IDSPRAW INTEGER, ROK CHAR(2), ID_S_SPRPO INTEGER, NAZWA VARCHAR(255), "
         "PREV %1, CURR %1, KOLEJ INTEGER, PARENT INTEGER)",
         {"INSERT INTO ZS (IDD, IDSPRAW, ROK, ID_S_SPRPO, PREV, CURR) VALUES (1, 1, '16', 29, 1, 10)",
          "INSERT INTO ZS (IDD, IDSPRAW, ROK, ID_S_SPRPO, PREV, CURR) VALUES (2, 1, '16', 30, 2, 20)",
          "INSERT INTO ZS (IDD, IDSPRAW, ROK, ID_S_SPRPO, PREV, CURR) VALUES (3, 1, '16', 34, 0.5, 5)",
          "INSERT INTO ZS (IDD, IDSPRAW, ROK, ID_S_SPRPO, PREV, CURR) VALUES (4, 1, '16', 37, 9, 9)",
          "INSERT INTO ZS (IDD, IDSPRAW, ROK, ID_S_SPRPO, PREV, CURR) VALUES (5, 1, '16', 438, 7, 7)",
          "INSERT INTO ZS (IDD, IDSPRAW, ROK, ID_S_SPRPO, PREV, CURR) VALUES (6, 2, '15', 37, 3, 3)"},
         "SELECT ROK, ID_S_SPRPO, PREV, CURR FROM ZS ORDER BY ROK, ID_S_SPRPO",
         {"15|37|3|3", "16|29|1|10", "16|30|2|20", "16|34|0.5|5", "16|460|2.5|25"},
         {}},
        // The Rb-PDP amounts of 2018: the new columns, zero in the sibling's rows, empty in its buffer.
        {"P2", "CREATE TABLE P2 (IDD INTEGER NOT NULL PRIMARY KEY, IDSPRAW INTEGER, A1WP %1)",
         {"INSERT INTO P2 (IDD, IDSPRAW, A1WP) VALUES (1, 5, 12.5)"},
         "SELECT IDSPRAW, A1WP, AA1WP, AA111W FROM P2",
         {"5|12.5|0|0"},
         {}},
        {"BUF_P2", "CREATE TABLE BUF_P2 (IDD INTEGER NOT NULL PRIMARY KEY, IDSPRAW INTEGER, A1WP %1, BUF_ID INTEGER)",
         {"INSERT INTO BUF_P2 (IDD, IDSPRAW, A1WP, BUF_ID) VALUES (1, 5, 12.5, 3)"},
         "SELECT IDSPRAW, AA1WP, AA111W, BUF_ID FROM BUF_P2",
         {"5|<null>|<null>|3"},
         {}},
        // No step writes into the amounts of the budget result: they stay.
        {"F2H",
         "CREATE TABLE F2H (IDD INTEGER NOT NULL PRIMARY KEY, IDSPRAW INTEGER, ID_JST INTEGER, REGON VARCHAR(9), WK CHAR(2), PK CHAR(2), "
         "GK CHAR(2), GT CHAR(1), PT CHAR(1), ROK CHAR(2), KWARTAL CHAR(2), DAT_SKW DATE, UWAGI VARCHAR(255), ID_S_SPRPO INTEGER, "
         "NAZWA VARCHAR(255), KOD VARCHAR(10), KZ %1, KZ1 %1, KZ2 %1, KZP %1, KOLEJ INTEGER, PARENT INTEGER, POGRUB CHAR(1), MNOZNIKSUM %1)",
         {"INSERT INTO F2H (IDD, IDSPRAW, ROK, ID_S_SPRPO, NAZWA, KOD, KZ, KZ1, KZ2, KZP, KOLEJ, PARENT) "
          "VALUES (1, 3, '17', 451, 'F3', 'F3', 1.5, 2.5, 3.5, 4.5, 400, 0)"},
         "SELECT IDD, IDSPRAW, ROK, ID_S_SPRPO, KOD, KZ, KZ1, KZ2, KZP FROM F2H",
         {"1|3|17|451|F3|1.5|2.5|3.5|4.5"},
         {"IDD", "IDSPRAW", "ID_JST", "REGON", "WK", "PK", "GK", "GT", "PT", "ROK", "KWARTAL", "DAT_SKW", "UWAGI", "ID_S_SPRPO", "NAZWA",
          "KOD", "KZ", "KZ1", "KZ2", "KZP", "KOLEJ", "PARENT", "POGRUB", "MNOZNIKSUM"}},
        // Their copies in the import buffer: no step writes into them either.
        {"BUF_F2H",
         "CREATE TABLE BUF_F2H (IDD INTEGER NOT NULL PRIMARY KEY, IDSPRAW INTEGER, ID_JST INTEGER, REGON VARCHAR(9), WK CHAR(2), "
         "PK CHAR(2), GK CHAR(2), GT CHAR(1), PT CHAR(1), ROK CHAR(2), KWARTAL CHAR(2), DAT_SKW DATE, UWAGI VARCHAR(255), "
         "ID_S_SPRPO INTEGER, NAZWA VARCHAR(255), KOD VARCHAR(10), KZ %1, KZ1 %1, KZ2 %1, KZP %1, KOLEJ INTEGER, PARENT INTEGER, "
         "POGRUB CHAR(1), MNOZNIKSUM %1, BUF_ID INTEGER)",
         {"INSERT INTO BUF_F2H (IDD, IDSPRAW, ROK, ID_S_SPRPO, KOD, KZ, BUF_ID) VALUES (1, 3, '17', 451, 'F3', 1.5, 3)"},
         "SELECT IDD, IDSPRAW, ROK, ID_S_SPRPO, KOD, KZ, BUF_ID FROM BUF_F2H",
         {"1|3|17|451|F3|1.5|3"},
         {}},
        {"BUF_F2UZUPELNIENIE",
         "CREATE TABLE BUF_F2UZUPELNIENIE (IDD INTEGER NOT NULL PRIMARY KEY, IDSPRAW INTEGER, ID_JST INTEGER, REGON VARCHAR(9), "
         "WK CHAR(2), PK CHAR(2), GK CHAR(2), GT CHAR(1), PT CHAR(1), ROK CHAR(2), KWARTAL CHAR(2), DAT_SKW DATE, UWAGI VARCHAR(255), "
         "ID_S_SPRPO INTEGER, NAZWA VARCHAR(255), R1 %1, R4 %1, KOLEJ INTEGER, PARENT INTEGER, POGRUB CHAR(1), MNOZNIKSUM %1, "
         "BUF_ID INTEGER)",
         {"INSERT INTO BUF_F2UZUPELNIENIE (IDD, IDSPRAW, ROK, ID_S_SPRPO, NAZWA, R1, R4, BUF_ID) VALUES (1, 2, '15', 440, 'E1. bufor', 3, 4, 3)"},
         "SELECT IDD, ROK, ID_S_SPRPO, NAZWA, R1, R4, BUF_ID FROM BUF_F2UZUPELNIENIE",
         {"1|15|440|E1. bufor|3|4|3"},
         {}},
        // Two XML of one report: the signature is tied to the newer one.
        {"SPRAWOZDXML",
         "CREATE TABLE SPRAWOZDXML (ID_SPRAWXML INTEGER NOT NULL PRIMARY KEY, IDSPRAW INTEGER NOT NULL, TYP CHAR(6), "
         "CZY_EPODPISANE INTEGER, CZY_EPODPISWIAZACYPRAWNIE INTEGER, WYEKSPORTOWANY_XML VARCHAR(200), XMLELEMENTID VARCHAR(50))",
         {"INSERT INTO SPRAWOZDXML (ID_SPRAWXML, IDSPRAW, TYP, XMLELEMENTID) VALUES (7, 5, 'D', 'e7')",
          "INSERT INTO SPRAWOZDXML (ID_SPRAWXML, IDSPRAW, TYP, XMLELEMENTID) VALUES (9, 5, 'D', 'e9')"},
         "SELECT ID_SPRAWXML, XMLELEMENTID, TYPPODPISU FROM SPRAWOZDXML ORDER BY ID_SPRAWXML",
         {"7|e7|0", "9|e9|0"},
         {"ID_SPRAWXML", "IDSPRAW", "TYP", "CZY_EPODPISANE", "CZY_EPODPISWIAZACYPRAWNIE", "WYEKSPORTOWANY_XML", "XMLELEMENTID", "TYPPODPISU"}},
        {"BUF_SPRAWOZDXML",
         "CREATE TABLE BUF_SPRAWOZDXML (ID_SPRAWXML INTEGER NOT NULL PRIMARY KEY, IDSPRAW INTEGER NOT NULL, TYP CHAR(6), "
         "CZY_EPODPISANE INTEGER, CZY_EPODPISWIAZACYPRAWNIE INTEGER, WYEKSPORTOWANY_XML VARCHAR(200), XMLELEMENTID VARCHAR(50), BUF_ID INTEGER)",
         {"INSERT INTO BUF_SPRAWOZDXML (ID_SPRAWXML, IDSPRAW, TYP, BUF_ID) VALUES (1, 5, 'D', 3)"},
         "SELECT ID_SPRAWXML, IDSPRAW, BUF_ID FROM BUF_SPRAWOZDXML",
         {"1|5|3"},
         {"ID_SPRAWXML", "IDSPRAW", "TYP", "CZY_EPODPISANE", "CZY_EPODPISWIAZACYPRAWNIE", "WYEKSPORTOWANY_XML", "XMLELEMENTID", "TYPPODPISU",
          "BUF_ID"},
        },
        {"SPRAWOZDEPODPIS",
         "CREATE TABLE SPRAWOZDEPODPIS (ID_EPODPIS INTEGER NOT NULL PRIMARY KEY, IDSPRAW INTEGER NOT NULL, TYP CHAR(6), NAZWA VARCHAR(150), "
         "DANE VARCHAR(200), DANE_WERYFIKAC VARCHAR(200), ROLA VARCHAR(128), PODPISUJACY VARCHAR(128), DATA_WAZNOSCI DATE NOT NULL, "
         "WYSTAWCA VARCHAR(255), CZY_KWALIFIKOWANY INTEGER, ID_WERYFIKACJA INTEGER)",
         {"INSERT INTO SPRAWOZDEPODPIS (ID_EPODPIS, IDSPRAW, TYP, PODPISUJACY, DATA_WAZNOSCI) VALUES (1, 5, 'D', 'Skarbnik', '2020-12-31')"},
         "SELECT ID_EPODPIS, PODPISUJACY, ID_SPRAWXML, CZY_KWALIFIKOWANY, ZUPOWAZNIENIA FROM SPRAWOZDEPODPIS",
         {"1|Skarbnik|9|1|<null>"},
         {}},
        {"BUF_SPRAWOZDEPODPIS",
         "CREATE TABLE BUF_SPRAWOZDEPODPIS (ID_EPODPIS INTEGER NOT NULL PRIMARY KEY, IDSPRAW INTEGER NOT NULL, TYP CHAR(6), "
         "NAZWA VARCHAR(150), DANE VARCHAR(200), DANE_WERYFIKAC VARCHAR(200), ROLA VARCHAR(128), PODPISUJACY VARCHAR(128), "
         "DATA_WAZNOSCI DATE NOT NULL, WYSTAWCA VARCHAR(255), CZY_KWALIFIKOWANY INTEGER, ID_WERYFIKACJA INTEGER, BUF_ID INTEGER)",
         {"INSERT INTO BUF_SPRAWOZDEPODPIS (ID_EPODPIS, IDSPRAW, DATA_WAZNOSCI, BUF_ID) VALUES (1, 5, '2020-12-31', 3)"},
         "SELECT ID_EPODPIS, IDSPRAW, BUF_ID FROM BUF_SPRAWOZDEPODPIS",
         {"1|5|3"},
         {"ID_EPODPIS", "IDSPRAW", "TYP", "NAZWA", "DANE", "DANE_WERYFIKAC", "ROLA", "PODPISUJACY", "DATA_WAZNOSCI", "WYSTAWCA",
          "CZY_KWALIFIKOWANY", "ID_WERYFIKACJA", "ID_SPRAWXML", "ZUPOWAZNIENIA", "BUF_ID"}},
    };
    return t;
}

// Starts of a combined installation until the program stops asking for a
// restart; the stop's message, if any.
QString startyWspolnej(db::Database &d, QString wersja)
{
    for (int n = 0; n < 4; ++n) {
        TKontekstAktualizacji k;
        k.DB_JB = &d;
        k.WspolnaInstalacja = true;
        TAktualizacjaBazy a(k);
        try {
            a.UpgradeDATAInterbase(wersja);
            a.UpgradeDATA(wersja);
            return {};
        } catch (const ZatrzymanieTestowe &z) {
            if (z.komunikat != aktualizacja::KomunikatRestartu())
                return z.komunikat;
        }
        wersja = WersjaBazy();
    }
    return QStringLiteral("the start asks for a restart again and again");
}

} // namespace

class ZbieznoscWspolna : public Zbieznosc {
protected:
    void sprawdzWspolna(bool zTabelami);
};

// Two cases, so that the shards of the run share them.
TEST_F(ZbieznoscWspolna, ACombinedInstallationsSiblingTablesAreWrittenByTheStepsWhereTheyExist)
{
    sprawdzWspolna(true);
}

TEST_F(ZbieznoscWspolna, ACombinedInstallationWithoutTheSiblingsTablesIsBroughtUpWithoutAWord)
{
    sprawdzWspolna(false);
}

void ZbieznoscWspolna::sprawdzWspolna(bool zTabelami)
{
    // The oldest version a combined installation is brought up from by this
    // program (below it the sibling program must go first).
    const QString wersja = QStringLiteral("2.6.1");
    {
        BudowaBazy b;
        b.ustawWersje(wersja);
        b.zbuduj(baza());
        if (zTabelami) {
            const QString typDouble = pomoc::serwer() ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL");
            for (const TabelaSiostry &t : tabeleSiostry()) {
                const QString utworz = QString::fromLatin1(t.utworz);
                wykonaj(baza(), utworz.contains(QLatin1String("%1")) ? utworz.arg(typDouble) : utworz);
                for (const char *w : t.wiersze)
                    wykonaj(baza(), QString::fromUtf8(w));
            }
            // The sibling's positions of the budget-result supplement of 2014.
            for (const auto &[id, nazwa, parent, kolej] : {std::tuple{451, "F3. stara", 0, 400}, std::tuple{439, "E. stara", 10, 10},
                                                           std::tuple{440, "E1. stara", 439, 20}})
                wykonaj(baza(), QStringLiteral("INSERT INTO S_SPRPOZ (ID_S_SPRPO, TYPSPR, NAZWA, PARENT, ZASTAP, KOLEJ, DPOCZ, DKON, POGRUB, "
                                               "MNOZNIKSUM) VALUES (?, 'F', ?, ?, 0, ?, ?, ?, 'N', 1)"),
                        {id, QString::fromLatin1(nazwa), parent, kolej, QDate(2014, 1, 1), QDate(2080, 12, 31)});
        }
        ASSERT_EQ(startyWspolnej(baza(), wersja), QString());
        EXPECT_EQ(tekst(pomoc::wartosc(baza(), QStringLiteral("SELECT PARSTR FROM CONF WHERE KOD = 'WerPl'"))).trimmed(), WersjaBazy());
        QStringList komunikaty;
        for (const ui::MessageRequest &m : dialogs->messages())
            if (!m.text.startsWith(QStringLiteral("Uaktualniono pozycje bilansu dla roku 201")))
                komunikaty << m.text;
        EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join(QLatin1Char('\n')).toStdString();
        for (const TabelaSiostry &t : tabeleSiostry()) {
            const QString tabela = QString::fromLatin1(t.tabela);
            SCOPED_TRACE(t.tabela);
            // Of the sibling's tables the server database gets the budget-result ones.
            const bool wynikuJst = pomoc::serwer() && QStringList({QStringLiteral("F2H"), QStringLiteral("BUF_F2H"),
                                                                   QStringLiteral("F2UZUPELNIENIE"), QStringLiteral("BUF_F2UZUPELNIENIE")})
                                                          .contains(tabela);
            EXPECT_EQ(uUpgradeData::TabelaIstnieje(baza(), tabela), zTabelami || wynikuJst)
                << "the program makes no other table of the sibling's";
            if (!zTabelami)
                continue;
            const bool lokalnie = !pomoc::serwer();
            EXPECT_EQ(tekstem(QString::fromLatin1(t.sprawdz)), lokalnie && !t.oczekiwaneLokalnie.isEmpty() ? t.oczekiwaneLokalnie : t.oczekiwane);
            if (!t.kolumny.isEmpty()) {
                EXPECT_EQ(baza().structure().columnNames(tabela), t.kolumny);
            }
        }
        // The rules of the liabilities report of 2008, in both rule tables.
        if (zTabelami) {
            const int z9 = liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM JBS_BLEDY WHERE TYPSPR = 'Z' AND FUNKCJA LIKE 'Z9%'"));
            EXPECT_GT(z9, 100);
            EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM S_BLEDY WHERE TYPSPR = 'Z' AND FUNKCJA LIKE 'Z9%' "
                                                    "AND MOZNAEDYTOWAC = 'N' AND DPOCZ = ?"),
                             {QDate(2008, 1, 1)}),
                      z9);
        }
        // The budget result's rules of 2018 as the steps leave them: the
        // successors begin in 2018 with the old rule's order number, the
        // new rule of field B1W has a name of its own while the old F_B1W_4
        // stays ended, the revenue sum counts D15.
        if (zTabelami) {
            EXPECT_EQ(tekstem(QStringLiteral("SELECT FUNKCJA, POLE, POLEOPIS, KOLEJN, WYRAZENIE, ZAZNACZ, DPOCZ, DKON, TRESC FROM S_BLEDY "
                                             "WHERE TYPSPR = 'F' AND FUNKCJA IN ('F_B1W_4', 'F_B1W_5', 'F_B2W_2', 'F_D1P_3', 'F_DP_2', "
                                             "'F_EP_1') ORDER BY FUNKCJA, DPOCZ")),
                      (QStringList{
                          QStringLiteral("F_B1W_4|B1W|B1W|600|B1W=Suma(W,{601-699,R4)|B1W|2010-01-01|2017-12-31|B1W;majątkowe"),
                          QStringLiteral("F_B1W_5|B1W|B1W|700|B1W>0|B1W|2018-01-01|2080-12-31|B1Wykonanie;Kwota wykonanych wydatków "
                                         "bieżących powinna być większa od zera: B1W>0"),
                          QStringLiteral("F_B2W_2|B2W|B2W|600|B2W=Suma(W,{601-699,R4)|B2W|2018-01-01|2080-12-31|B2Wykonanie;Kwota "
                                         "wykonanych wydatków majątkowych musi być sumą pola R4 (wykonanie) sprawozd. o wydatkach dla "
                                         "paragrafów 601 - 699"),
                          QStringLiteral("F_D1P_3|D1P|D1P|800|D1P=D11P+D12P+D13P+D14P+D15+D16P|D1P D11P D12P D13P D14P D15P D16P|"
                                         "2018-01-01|2080-12-31|D1P;Planowana kwota przychodów ogółem musi być sumą:  "
                                         "D1P=D11P+D12P+D13P+D14P+D15+D16P"),
                          QStringLiteral("F_DP_2|DP|DP|950|DP=D1P-D2P|DP D1P D2P|2018-01-01|2080-12-31|DP;wynik"),
                          QStringLiteral("F_EP_1|EP|EP|1700|EP=E1P+E2P+E3P+E4P+E5P|EP E1P E2P E3P E4P E5P|2018-01-01|2080-12-31|"
                                         "EP;Planowana kwota ogółem musi być sumą:  EP=E1P+E2P+E3P+E4P+E5P")}));
        }
        // A second start changes nothing in them.
        if (zTabelami) {
            QMap<QString, QStringList> przed;
            for (const TabelaSiostry &t : tabeleSiostry())
                przed.insert(QString::fromLatin1(t.tabela), tekstem(QString::fromLatin1(t.sprawdz)));
            przed.insert(QStringLiteral("Z9"), tekstem(QStringLiteral("SELECT FUNKCJA, DKON FROM S_BLEDY ORDER BY FUNKCJA")));
            ASSERT_EQ(startyWspolnej(baza(), WersjaBazy()), QString());
            for (const TabelaSiostry &t : tabeleSiostry())
                EXPECT_EQ(tekstem(QString::fromLatin1(t.sprawdz)), przed.value(QString::fromLatin1(t.tabela))) << t.tabela;
            EXPECT_EQ(tekstem(QStringLiteral("SELECT FUNKCJA, DKON FROM S_BLEDY ORDER BY FUNKCJA")), przed.value(QStringLiteral("Z9")));
        }
    }
}

// The remission rule of the tax-income report in a combined installation:
// the real ladder from just below 4.0.0 writes it into the sibling's rule
// table with the values the local government's rule carries there, ends
// the older relief rule on 2003-01-01 there, and does the same in this
// program's own rule table, by which its P reports are verified.
TEST_F(ZbieznoscWspolna, TheRemissionRuleOf2007GoesIntoBothRuleTablesOfACombinedInstallation)
{
    const QString wersja = QStringLiteral("3.9.999");
    BudowaBazy b;
    b.ustawWersje(wersja);
    b.zbuduj(baza());
    wykonaj(baza(), QString::fromLatin1(tabeleSiostry().first().utworz));
    // The sibling's rules: the older relief rule still open, one F rule of the
    // form of 2017 and the remission rule of 2010 (the same name, its own order).
    for (const char *w :
         {"INSERT INTO S_BLEDY (TYPSPR, POLE, KOLEJN, FUNKCJA, POLEOPIS, TRESC, WYRAZENIE, ZAZNACZ, SPRAWOZDAN, WARTOSC, LICZBA, "
          "TYP, ONLINE, DATA_MOD, PRZEKAZ, ZRODLO, DPOCZ, DKON, MOZNAEDYTOWAC, BYLOEDYTOWANE) VALUES ('P', 'U1', 5200, 'P_U1_2', 'U1', "
          "'U1;stara', 'U1=U4+U5+U6', 'U1', 'GM', 'T', 'T', 'B', 'N', '2002-05-06', '1', 'MF', '2000-01-01', '2080-12-31', 'N', 'N')",
          "INSERT INTO S_BLEDY (TYPSPR, POLE, KOLEJN, FUNKCJA, POLEOPIS, TRESC, WYRAZENIE, ZAZNACZ, DPOCZ, DKON) VALUES "
          "('F', 'DP', 950, 'F_DP_1', 'DP', 'DP;wynik', 'DP=D1P-D2P', 'DP D1P D2P', '2010-01-01', '2080-12-31')",
          "INSERT INTO S_BLEDY (TYPSPR, POLE, KOLEJN, FUNKCJA, POLEOPIS, TRESC, WYRAZENIE, ZAZNACZ, SPRAWOZDAN, DPOCZ, DKON) VALUES "
          "('P', 'UUU5Z', 5810, 'P_UUU5Z_1', 'UUU5Z', 'UUU5Z;nieujemna', 'UUU5Z>=0', 'UUU5Z', 'GM', '2010-01-01', '2080-12-31')"})
        wykonaj(baza(), QString::fromLatin1(w));
    wykonaj(baza(), QStringLiteral("DELETE FROM JBS_BLEDY WHERE FUNKCJA IN ('P_UUU5Z_1', 'P_U1_2')"));
    wykonaj(baza(), QStringLiteral("INSERT INTO JBS_BLEDY (TYPSPR, POLE, KOLEJN, FUNKCJA, POLEOPIS, TRESC, WYRAZENIE, SPRAWOZDAN, "
                                   "WARTOSC, LICZBA, ONLINE, TYP, PRZEKAZ, ZRODLO, DPOCZ, DKON) VALUES ('P', 'U1', 5200, 'P_U1_2', "
                                   "'U1', 'U1;stara', 'U1=U4+U5+U6', 'GM', 'T', 'T', 'N', 'B', '1', 'MF', ?, ?)"),
            {QDate(2000, 1, 1), QDate(2080, 12, 31)});
    ASSERT_EQ(startyWspolnej(baza(), wersja), QString());

    const QString dzis = QDate::currentDate().toString(Qt::ISODate);
    const QString kolumny = QStringLiteral("TYPSPR, POLE, KOLEJN, FUNKCJA, POLEOPIS, TRESC, WYRAZENIE, ZAZNACZ, SPRAWOZDAN, WARTOSC, "
                                           "LICZBA, FORMULARZ, TYP, ONLINE, DATA_MOD, PRZEKAZ, ZRODLO, DPOCZ, DKON");
    const QString umorzenie = QStringLiteral("P|UUU5Z|5460|P_UUU5Z_1|UUU5Z|UUU5Z;Umorzenie (kolumna 5) wiersz A5 powinno być = RB-27s kol "
                                             "14(R11Z) (Suma par031) 75615 i 75616|UUU5Z=Suma(D, [75615, 75616], 031, R11Z)|UUU5Z|GM|T|T|"
                                             "<null>|B|N|%1|1|MF|2007-01-01|2080-12-31");
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        EXPECT_EQ(tekstem(QStringLiteral("SELECT %1, S_UWAGI, MOZNAEDYTOWAC, BYLOEDYTOWANE FROM S_BLEDY WHERE TYPSPR = 'P' "
                                         "ORDER BY FUNKCJA, KOLEJN")
                              .arg(kolumny)),
                  (QStringList{QStringLiteral("P|U1|5200|P_U1_2|U1|U1;stara|U1=U4+U5+U6|U1|GM|T|T|<null>|B|N|2002-05-06|1|MF|2000-01-01|"
                                              "2003-01-01|<null>|N|N"),
                               umorzenie.arg(dzis) + QStringLiteral("|<null>|<null>|<null>"),
                               QStringLiteral("P|UUU5Z|5810|P_UUU5Z_1|UUU5Z|UUU5Z;nieujemna|UUU5Z>=0|UUU5Z|GM|<null>|<null>|<null>|<null>|"
                                              "<null>|<null>|<null>|<null>|2010-01-01|2080-12-31|<null>|<null>|<null>")}));
        // This program's own table: the rule as delivered, the older rule ended the same day.
        QStringList jb = tekstem(QStringLiteral("SELECT %1 FROM JBS_BLEDY WHERE FUNKCJA IN ('P_UUU5Z_1', 'P_U1_2') AND KOLEJN IN (5200, 5460) "
                                                "ORDER BY FUNKCJA")
                                     .arg(kolumny));
        ASSERT_EQ(jb.size(), 2);
        EXPECT_TRUE(jb.at(0).startsWith(QStringLiteral("P|U1|5200|P_U1_2|"))) << jb.at(0).toStdString();
        EXPECT_TRUE(jb.at(0).endsWith(QStringLiteral("|2000-01-01|2003-01-01"))) << jb.at(0).toStdString();
        EXPECT_TRUE(jb.at(1).startsWith(umorzenie.section(QStringLiteral("|B|N|"), 0, 0))) << jb.at(1).toStdString();
        EXPECT_TRUE(jb.at(1).endsWith(QStringLiteral("|1|MF|2007-01-01|2080-12-31"))) << jb.at(1).toStdString();
        // The F rules of 2018 went in beside it.
        EXPECT_EQ(tekstem(QStringLiteral("SELECT FUNKCJA, DKON FROM S_BLEDY WHERE TYPSPR = 'F' ORDER BY FUNKCJA")),
                  (QStringList{QStringLiteral("F_DP_1|2017-12-31"), QStringLiteral("F_DP_2|2080-12-31"), QStringLiteral("F_EP_1|2080-12-31"),
                               QStringLiteral("F_EW_1|2080-12-31")}));
        // A second start writes nothing more.
        ASSERT_EQ(startyWspolnej(baza(), WersjaBazy()), QString());
    }
}

// ---- an upgrade killed at any moment -------------------------------------------------------------
// The kill loop: a database of the oldest version, with the installation's
// rows, is upgraded by a helper process (this test program, told the file in
// ORVENA_PRZERWIJ_PLIK) killed with SIGKILL at a random moment of the
// upgrade; the next start is a helper again, killed again at a random moment,
// until one runs to its end (or a round has had its kills). A start of the
// program here then must end with the structure and the dictionaries of the
// pre-built database and every row of the installation kept.
// ORVENA_PETLA_PRZERWAN gives the number of rounds (the ctest tests
// "petla_przerwan.*", label bench, run it; their short run
// "petla_przerwan_krotko.firebird" one round); ORVENA_PETLA_ZIARNO fixes the random
// moments (the run prints the one it used). Without either the case is
// skipped.
namespace {

QString startNaBazie(db::Database &d, const QString &wersja)
{
    TKontekstAktualizacji k;
    k.DB_JB = &d;
    TAktualizacjaBazy a(k);
    QString w = wersja;
    try {
        a.UpgradeDATAInterbase(w);
        a.UpgradeDATA(w);
    } catch (const ZatrzymanieTestowe &z) {
        return z.komunikat;
    }
    return {};
}

// Starts until the program stops asking for a restart (at most a few times).
QString startyDoKonca(db::Database &d)
{
    QString wersja = tekst(pomoc::wartosc(d, QStringLiteral("SELECT PARSTR FROM CONF WHERE KOD = 'WerPl'")));
    for (int n = 0; n < 4; ++n) {
        const QString komunikat = startNaBazie(d, wersja);
        if (komunikat.isEmpty())
            return {};
        if (komunikat != aktualizacja::KomunikatRestartu())
            return komunikat;
        wersja = WersjaBazy();
    }
    return QStringLiteral("the start asks for a restart again and again");
}

// How a helper's start ended.
enum class KoniecStartu { DoKonca, Zabity, Nieudany };

} // namespace

TEST_F(Zbieznosc, AnUpgradeKilledAtAnyMomentEndsAtTheNextStartAsThePreBuiltDatabase)
{
    const QString plikPomocnika = qEnvironmentVariable("ORVENA_PRZERWIJ_PLIK");
    if (!plikPomocnika.isEmpty()) {
        // The helper: the upgrade on the file, to its end or its kill.
        db::Database d(QStringLiteral("DB_PRZERWANA"));
        d.setSettings(testing_support::ustawieniaPliku(plikPomocnika));
        d.open();
        UstawBazySesji(&d);
        EXPECT_EQ(startyDoKonca(d), QString());
        UstawBazySesji(&baza());
        return;
    }
    const int rundy = testing_support::krotkiPomiar() ? 1 : qEnvironmentVariableIntValue("ORVENA_PETLA_PRZERWAN");
    if (rundy <= 0)
        GTEST_SKIP() << "the kill loop runs with ORVENA_PETLA_PRZERWAN (ctest: petla_przerwan.*, label bench)";
    // The kills of one round at most: the starts after them each go a step further.
    constexpr int zabiciaRundy = 4;

    const QString najstarsza = QStringLiteral("2.6");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString wzorzec = folder.filePath(QStringLiteral("najstarsza") + testing_support::rozszerzenieBazy());
    const QString plik = folder.filePath(QStringLiteral("przerwana") + testing_support::rozszerzenieBazy());
    QStringList wierszePrzed;
    {
        const db::ConnectionSettings s = testing_support::ustawieniaPliku(wzorzec);
        if (s.engine == db::Engine::Firebird)
            db::createFirebirdDatabase(s);
        db::Database d(QStringLiteral("DB_NAJSTARSZA"));
        d.setSettings(s);
        d.open();
        BudowaBazy b;
        b.ustawWersje(najstarsza);
        b.zbuduj(d);
        wypelnijReprezentatywnie(d, najstarsza);
        wierszePrzed = wierszeInstalacji(d);
    }
    const QList<SeedRowsSince> pominiete = lukiDla(najstarsza);
    const Wzor &oczekiwane = wzor(pominiete);

    // A start of the helper on the file, killed after `zabijPoMs` (never: -1).
    auto pomocnik = [&](int zabijPoMs) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        env.remove(QStringLiteral("ORVENA_PETLA_PRZERWAN"));
        env.remove(QStringLiteral("ORVENA_BENCH_KROTKO"));
        env.insert(QStringLiteral("ORVENA_PRZERWIJ_PLIK"), plik);
        // A helper killed keeps no temporary folder of its own behind: its
        // folders are made in this test's, which goes with the test.
        QDir(folder.path()).mkpath(QStringLiteral("tmp"));
        env.insert(QStringLiteral("TMPDIR"), folder.filePath(QStringLiteral("tmp")));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=Zbieznosc.AnUpgradeKilledAtAnyMomentEndsAtTheNextStartAsThePreBuiltDatabase")});
        EXPECT_TRUE(p.waitForStarted(10000));
        QElapsedTimer t;
        t.start();
        bool zabity = false;
        if (zabijPoMs >= 0 && !p.waitForFinished(zabijPoMs)) {
            ::kill(pid_t(p.processId()), SIGKILL);
            zabity = true;
        }
        p.waitForFinished(120000);
        const KoniecStartu koniec = zabity && p.exitStatus() == QProcess::CrashExit ? KoniecStartu::Zabity
            : p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0          ? KoniecStartu::DoKonca
                                                                                   : KoniecStartu::Nieudany;
        return std::pair{t.elapsed(), koniec};
    };

    // One whole upgrade, to know how long one takes.
    ASSERT_TRUE(testing_support::kopiujPlikBazy(wzorzec, plik));
    auto [calosc, udana] = pomocnik(-1);
    ASSERT_EQ(udana, KoniecStartu::DoKonca) << "the upgrade without a kill failed";
    QFile::remove(plik);

    const quint32 ziarno = quint32(qEnvironmentVariableIntValue("ORVENA_PETLA_ZIARNO")) ?: QRandomGenerator::global()->generate();
    QRandomGenerator los(ziarno);
    int zabicia = 0, zbiezne = 0, przebyte = 0;
    for (int r = 0; r < rundy; ++r) {
        ++przebyte;
        ASSERT_TRUE(testing_support::kopiujPlikBazy(wzorzec, plik));
        QStringList chwile;
        int ponowienia = 0;
        for (int z = 0; z < zabiciaRundy; ++z) {
            const int po = int(los.bounded(qint64(calosc)));
            const auto [czas, koniec] = pomocnik(po);
            // A whole upgrade that ended before its moment took less than the
            // first one (a machine less busy): the moments after it are drawn
            // within the time it took, and the round starts again on a new
            // copy (a round has a kill).
            if (z == 0 && koniec == KoniecStartu::DoKonca) {
                calosc = std::max<qint64>(czas, 1);
                if (ponowienia++ < 3) {
                    // The copy the whole upgrade ran on gives way to a new one.
                    ASSERT_TRUE(QFile::remove(plik));
                    ASSERT_TRUE(testing_support::kopiujPlikBazy(wzorzec, plik));
                    z = -1;
                    continue;
                }
            }
            if (koniec != KoniecStartu::Zabity) {
                // A start that ends by itself must end well.
                EXPECT_EQ(koniec, KoniecStartu::DoKonca) << "round " << r << ": the start after the kills at "
                                                         << chwile.join(QStringLiteral(", ")).toStdString() << " ms failed";
                break;
            }
            ++zabicia;
            chwile << QString::number(po);
        }
        SCOPED_TRACE(QStringLiteral("round %1, killed after %2 ms of %3 (seed %4)")
                         .arg(r)
                         .arg(chwile.isEmpty() ? QStringLiteral("no") : chwile.join(QStringLiteral(", ")))
                         .arg(calosc)
                         .arg(ziarno)
                         .toStdString());
        {
            db::Database d(QStringLiteral("DB_PO_PRZERWANIU"));
            d.setSettings(testing_support::ustawieniaPliku(plik));
            d.open();
            UstawBazySesji(&d);
            EXPECT_EQ(startyDoKonca(d), QString());
            EXPECT_EQ(tekst(pomoc::wartosc(d, QStringLiteral("SELECT PARSTR FROM CONF WHERE KOD = 'WerPl'"))), WersjaBazy());
            const QStringList jest = struktura(d);
            EXPECT_TRUE(jest == oczekiwane.struktura) << "structure:" << roznice(oczekiwane.struktura, jest);
            const QStringList slownikiPo = slowniki(d, pominiete);
            EXPECT_TRUE(slownikiPo == oczekiwane.slowniki) << "dictionaries:" << roznice(oczekiwane.slowniki, slownikiPo);
            EXPECT_EQ(wierszeInstalacji(d), wierszePrzed);
            // The loop stops at the first round that fails.
            if (!HasFailure())
                ++zbiezne;
            UstawBazySesji(&baza());
        }
        QFile::remove(plik);
        if (HasFailure())
            break;
    }
    std::printf("[  KILLS   ] %d kills in %d rounds, %d of %d rounds converged to the pre-built database "
                "(one upgrade takes %lld ms, seed %u)\n",
                zabicia, przebyte, zbiezne, przebyte, qint64(calosc), ziarno);
}

// What a server start interrupted between two commits may leave half made:
// the start after it completes the structure as the catalogue lays it out
// (the kill loop above meets these at random; here each once).
TEST_F(Zbieznosc, AServerDatabaseLeftHalfMadeIsCompletedAsTheCatalogueLaysItOut)
{
    if (!pomoc::serwer())
        GTEST_SKIP() << "the local storage upgrades in one transaction: nothing is left half made";
    const QString przerwana = QStringLiteral("4.0.9");
    const Wzor &oczekiwane = wzor(lukiDla(przerwana));
    const struct {
        const char *opis;
        const char *polecenie;
    } przypadki[] = {
        {"a table without its trigger", "DROP TRIGGER S_SPRCZAST_STAMP"},
        {"a column out of its place", "ALTER TABLE BUF_JBUWAGI ALTER COLUMN IDSPRAW POSITION 1"},
        {"a column missing", "ALTER TABLE BUF_BILPOZ DROP MAP"},
        {"an index missing", "DROP INDEX S_GRPAR_KOD"},
        {"a view missing", "DROP VIEW GRUPYPARS_GRPAR_D"},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        m_baza = std::make_unique<testing_support::TempDatabase>(QStringLiteral("DB_JB"));
        UstawBazySesji(&baza());
        zbudujBaze();
        wykonaj(baza(), QString::fromLatin1(p.polecenie));
        wykonaj(baza(), QStringLiteral("UPDATE CONF SET PARSTR = ? WHERE KOD IN ('WerPl', 'WerP')"), {przerwana});
        ASSERT_NE(struktura(baza()), oczekiwane.struktura) << "the change did not break the structure";
        EXPECT_EQ(start(przerwana), QString());
        const QStringList jest = struktura(baza());
        EXPECT_TRUE(jest == oczekiwane.struktura) << "structure:" << roznice(oczekiwane.struktura, jest);
        // The next start finds nothing to complete.
        const QString po = pomoc::zrzut(baza());
        EXPECT_EQ(start(WersjaBazy()), QString());
        EXPECT_TRUE(pomoc::zrzut(baza()) == po);
    }
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

// A server database of the oldest version whose upgrade was killed while
// the step of 3.7.7 made its first table (testing_support::
// bazaZabitejAktualizacji): every later start stopped at that table. The
// next start brings it to the program's version as a new database is.
TEST_F(Zbieznosc, AServerDatabaseKilledWhileItsUpgradeMadeATableIsBroughtUpAtTheNextStart)
{
    if (!pomoc::serwer())
        GTEST_SKIP() << "a database file of the server";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    m_baza->zastap(testing_support::bazaZabitejAktualizacji(folder.path()));
    EXPECT_EQ(startyDoKonca(baza()), QString());
    EXPECT_EQ(wersjaZapisana(), WersjaBazy());
    const QList<SeedRowsSince> luki = lukiDla(QStringLiteral("2.6"));
    const Wzor &oczekiwane = wzor(luki);
    const QStringList jest = struktura(baza());
    EXPECT_TRUE(jest == oczekiwane.struktura) << "structure:" << roznice(oczekiwane.struktura, jest);
    const QStringList slownikiPo = slowniki(baza(), luki);
    EXPECT_TRUE(slownikiPo == oczekiwane.slowniki) << "dictionaries:" << roznice(oczekiwane.slowniki, slownikiPo);
    // The table the kill interrupted takes rows.
    wykonaj(baza(), QStringLiteral("INSERT INTO JBZN2 (IDSPRAW, ROK) VALUES (1, '19')"));
    EXPECT_EQ(pomoc::liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM JBZN2 WHERE IDD > 0")), 1);
}
