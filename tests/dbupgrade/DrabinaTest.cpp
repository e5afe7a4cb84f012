// The engine of the two upgrade ladders: which steps run for a recorded
// version and a database kind, the version record, the failure classes, the
// restart stop and the refusal of a database that needs a step this program
// does not carry; then the program's own ladders on the pre-built database.
#include "PomocTestow.h"

#include "core/Appex.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/ui/OknoCzekajObliczenia.h"
#include "core/schema/WersjaBazy.h"
#include "dbupgrade/AktualizacjaBazy.h"
#include "dbupgrade/BudowaBazy.h"
#include "platform/base/Errors.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

using aktualizacja::Porazka;
using aktualizacja::Rodzaj;
using aktualizacja::TKrok;
using pomoc::liczba;
using pomoc::tekst;
using pomoc::wartosc;
using pomoc::wykonaj;

namespace {

// Builds one ladder row from its parts, so the tests below can put a whole ladder in a list
// literal. The failure text is optional; it matters for the failure classes that show a message of
// their own.
TKrok krok(const char *prog, const QString &nazwa, Rodzaj r, Porazka p, std::function<bool(TAktualizacjaBazy &)> f,
           const QString &komunikat = {})
{
    TKrok k;
    k.prog = QString::fromLatin1(prog);
    k.nazwa = nazwa;
    k.rodzaj = r;
    k.porazka = p;
    // The routine is taken by value and moved in, so the row owns its callable. Whatever a lambda
    // captured by reference must still outlive the ladder.
    k.krok = std::move(f);
    k.komunikat = komunikat;
    return k;
}

// Fake ladders whose steps write down that they ran.
struct Zapis {
    // Names of the steps in the order they ran. Comparing this list with an expected one checks
    // the choice of steps and their order at once.
    QStringList kroki;
    // Makes a step body that appends the given name and reports success. The lambda keeps the
    // address of this object, so the Zapis must stay in place and outlive the ladders built from
    // it.
    std::function<bool(TAktualizacjaBazy &)> zapisz(const QString &nazwa)
    {
        return [this, nazwa](TAktualizacjaBazy &) {
            kroki << nazwa;
            return true;
        };
    }
};

// The three lists in the order one start goes through them: first pass, main ladder, repairs.
struct Drabiny {
    QList<TKrok> pierwszy, drabina, naprawy;
};

// Builds the fake ladders whose steps all write into z. The caller has to declare z before the
// ladders and the upgrader, because the step bodies point into it.
Drabiny drabinyZapisujace(Zapis &z)
{
    // One-letter aliases keep the table of thresholds narrow: O is both kinds, L the local
    // storage, S the server.
    const auto O = Rodzaj::Obie, L = Rodzaj::Lokalna, S = Rodzaj::Serwer;
    const auto I = Porazka::Ignorowana;
    Drabiny d;
    d.pierwszy = {krok("3.7", QStringLiteral("p3.7"), O, I, z.zapisz(QStringLiteral("p3.7"))),
                  krok("3.8.9", QStringLiteral("p3.8.9"), S, I, z.zapisz(QStringLiteral("p3.8.9")))};
    // The thresholds of the main ladder in running order, each with the database kind it applies
    // to. An empty threshold marks a row for every start. "3.4" stands twice, once per kind, so
    // the two rows can be told apart by name.
    QList<std::tuple<const char *, Rodzaj>> progi = {{"", S},     {"2.6.1", O},  {"3.4", L},    {"3.4", S},    {"3.5", O},
                                                    {"3.51", L}, {"3.6", O},    {"3.9.8", O},  {"3.9.83", O}, {"4.0.9", O},
                                                    {"4.0.90", O}, {"4.0.91", O}, {"4.1.0", O}, {"4.1.01", S}, {"", O}};
    // Numbers the rows without a threshold, which would otherwise have no name. The server-only
    // row at the head becomes "start1" and the row for both kinds at the end becomes "start2".
    int kazdy = 0;
    for (const auto &[prog, rodzaj] : progi) {
        // A row is named after its threshold plus a letter for a single kind: "3.4" for the local
        // storage gives "3.4L", "4.1.01" for the server gives "4.1.01S", and "3.5" for both kinds
        // stays "3.5". The expected lists in the tests use these names.
        const QString nazwa = QString::fromLatin1(prog).isEmpty()
            ? QStringLiteral("start%1").arg(++kazdy)
            : QString::fromLatin1(prog) + (rodzaj == L ? QStringLiteral("L") : rodzaj == S ? QStringLiteral("S") : QString());
        d.drabina << krok(prog, nazwa, rodzaj, I, z.zapisz(nazwa));
    }
    // The repair has no threshold either, so it shows up at the end of each expected list,
    // whatever version was recorded.
    d.naprawy = {krok("", QStringLiteral("naprawa"), O, I, z.zapisz(QStringLiteral("naprawa")))};
    return d;
}

} // namespace

// Fixture for all the ladder tests. It gives each test a freshly built database and wraps one
// program start, so that a test sets the recorded version, runs the start and looks at the stop
// message, the rows of CONF and the dialogs.
class Drabina : public TestAktualizacji {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, and the database is built on top of it.
        TestAktualizacji::SetUp();
        zbudujBaze();
    }

    // Context of an upgrade on the test database. The flag says whether the program is installed
    // together with its sibling; the default is an installation on its own.
    TKontekstAktualizacji kontekst(bool wspolna = false)
    {
        TKontekstAktualizacji k;
        // Only the address is handed over, so the fixture's database has to outlive the upgrader
        // made from this context.
        k.DB_JB = &baza();
        k.WspolnaInstalacja = wspolna;
        return k;
    }

    // One start: the first pass and the main ladder; the stop's message, if any.
    QString start(TAktualizacjaBazy &a, QString &wersja)
    {
        // The stop that would end the program arrives here as an exception and is turned into its
        // message. Other exceptions are not caught, which lets the test of the failure classes see
        // an error that leaves the ladder.
        try {
            // Both passes share the version variable by reference. After a start that ran to its
            // end the tests expect it to hold the program's version.
            a.UpgradeDATAInterbase(wersja);
            a.UpgradeDATA(wersja);
        } catch (const ZatrzymanieTestowe &z) {
            return z.komunikat;
        }
        // A null string means that no stop happened. It compares equal to an empty one, so the
        // tests check against QString().
        return {};
    }

    // Sets a version record and clears its date, so a date found later must have been written by
    // the start under test. This is a plain UPDATE: when the row is missing it changes nothing and
    // does not add one.
    void zapiszWersje(const QString &kod, const QString &wersja)
    {
        wykonaj(baza(), QStringLiteral("UPDATE CONF SET PARSTR = ?, PARDAT = NULL WHERE KOD = ?"), {wersja, kod});
    }
    // The recorded version as text. A database NULL comes back as the marker "<null>", not as an
    // empty string.
    QString wersja(const QString &kod)
    {
        return tekst(wartosc(baza(), QStringLiteral("SELECT PARSTR FROM CONF WHERE KOD = ?"), {kod}));
    }
    // The day of the record without any time part. An ISO date such as 2014-01-31 takes exactly
    // ten characters, and the marker "<null>" is shorter than that, so the cut leaves it whole.
    QString data(const QString &kod)
    {
        return tekst(wartosc(baza(), QStringLiteral("SELECT PARDAT FROM CONF WHERE KOD = ?"), {kod})).left(10);
    }
};

// Runs the fake ladders from several recorded versions and compares the exact list of steps. Each
// version has one row for the local storage and one for the server; a run of the test uses the
// rows of the storage it works on.
TEST_F(Drabina, RunsTheStepsAboveTheRecordedVersionOnTheKindsTheyName)
{
    // The steps of the fake ladders (drabinyZapisujace) each recorded version
    // runs, in running order: the first pass, the main ladder, the repairs.
    // Versions compare by their numeric parts: "4.0.9" runs "4.0.90" but not
    // itself, "4.0.10" lies between "4.0.9" and "4.0.90", "3.9.8" runs "3.9.83",
    // "3.4" runs "3.51" and "3.6". Every-start rows run always.
    const struct {
        // The version found in the database; empty stands for a database without one, which runs
        // all steps of its kind.
        const char *zapisana;
        bool serwer;
        // The names that must have been written down, in order. For "3.4" on the local storage the
        // list begins with p3.7, leaves out 2.6.1 and 3.4L as already passed, and goes on with
        // 3.5.
        QStringList kroki;
    } przypadki[] = {
        {"", false, {"p3.7", "2.6.1", "3.4L", "3.5", "3.51L", "3.6", "3.9.8", "3.9.83", "4.0.9", "4.0.90", "4.0.91", "4.1.0", "start2", "naprawa"}},
        {"", true, {"p3.7", "p3.8.9", "start1", "2.6.1", "3.4S", "3.5", "3.6", "3.9.8", "3.9.83", "4.0.9", "4.0.90", "4.0.91", "4.1.0",
                    "4.1.01S", "start2", "naprawa"}},
        {"3.4", false, {"p3.7", "3.5", "3.51L", "3.6", "3.9.8", "3.9.83", "4.0.9", "4.0.90", "4.0.91", "4.1.0", "start2", "naprawa"}},
        {"3.4", true, {"p3.7", "p3.8.9", "start1", "3.5", "3.6", "3.9.8", "3.9.83", "4.0.9", "4.0.90", "4.0.91", "4.1.0", "4.1.01S",
                       "start2", "naprawa"}},
        {"3.9.8", false, {"3.9.83", "4.0.9", "4.0.90", "4.0.91", "4.1.0", "start2", "naprawa"}},
        {"3.9.8", true, {"start1", "3.9.83", "4.0.9", "4.0.90", "4.0.91", "4.1.0", "4.1.01S", "start2", "naprawa"}},
        {"4.0.9", false, {"4.0.90", "4.0.91", "4.1.0", "start2", "naprawa"}},
        {"4.0.9", true, {"start1", "4.0.90", "4.0.91", "4.1.0", "4.1.01S", "start2", "naprawa"}},
        {"4.0.10", false, {"4.0.90", "4.0.91", "4.1.0", "start2", "naprawa"}},
        {"4.0.10", true, {"start1", "4.0.90", "4.0.91", "4.1.0", "4.1.01S", "start2", "naprawa"}},
        {"4.0.91", false, {"4.1.0", "start2", "naprawa"}},
        {"4.0.91", true, {"start1", "4.1.0", "4.1.01S", "start2", "naprawa"}},
    };
    for (const auto &p : przypadki) {
        // The storage is fixed for the whole run, so the rows of the other kind are passed over.
        if (p.serwer != pomoc::serwer())
            continue;
        const QString zapisana = QString::fromLatin1(p.zapisana);
        // The same list is expected for both kinds of installation: a shared installation does not
        // change the choice of steps, only what some steps do.
        for (const bool wspolna : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(zapisana, wspolna ? QStringLiteral("wspólna") : QStringLiteral("sama")).toStdString());
            // The version is put into the table as well as into the variable passed to the start,
            // so that both agree as they do when the program opens a database.
            zapiszWersje(QStringLiteral("WerPl"), zapisana);
            // Declared before the ladders and the upgrader, so it is destroyed after them and the
            // captured address stays valid while steps run.
            Zapis z;
            const Drabiny d = drabinyZapisujace(z);
            TAktualizacjaBazy a(kontekst(wspolna), d.pierwszy, d.drabina, d.naprawy);
            QString w = zapisana;
            EXPECT_EQ(start(a, w), QString());
            EXPECT_EQ(z.kroki, p.kroki);
            // The variable and the row must both have moved to the program's version, also when
            // the start had only the every-start steps to run.
            EXPECT_EQ(w, WersjaBazy());
            EXPECT_EQ(wersja(QStringLiteral("WerPl")), WersjaBazy());
        }
    }
}

// Checks the version record alone, with empty ladders. WerPl belongs to this program; WerP is
// shared with the sibling and may only be raised, never lowered or created.
TEST_F(Drabina, RecordsTheProgramsVersionInWerPlAndInALowerWerP)
{
    const QString biezaca = WersjaBazy();
    const struct {
        // The version in WerPl before the start, which is also the version handed to the start.
        QString werPl;
        const char *werP;        // nullptr: no row
        QString werPlPotem;
        QString werPPotem;       // null: still no row
        bool zapis;              // the date is written
    } przypadki[] = {
        {QStringLiteral("4.0.9"), "4.0.9", biezaca, biezaca, true},
        {QStringLiteral("4.0.9"), "9.1.5", biezaca, QStringLiteral("9.1.5"), true},   // the sibling program is newer
        {QStringLiteral("4.0.9"), nullptr, biezaca, QString(), true},
        {biezaca, "3.9.8", biezaca, QStringLiteral("3.9.8"), false},   // nothing is written at the program's version
        {QString::fromLatin1(""), "", biezaca, biezaca, true},
    };
    for (const auto &p : przypadki) {
        // Both rows are removed first, because the cases differ in whether WerP exists at all and
        // the previous case has left its own rows.
        wykonaj(baza(), QStringLiteral("DELETE FROM CONF WHERE KOD IN ('WerPl', 'WerP')"));
        wykonaj(baza(), QStringLiteral("INSERT INTO CONF (KOD, OPIS, PARSTR) VALUES ('WerPl', 'Wersja bazy Marvesa', ?)"),
                {p.werPl});
        // A null pointer leaves the row out, while an empty string adds a row with an empty
        // version. The two cases end differently: no row stays no row, an empty version is raised.
        if (p.werP)
            wykonaj(baza(), QStringLiteral("INSERT INTO CONF (KOD, OPIS, PARSTR) VALUES ('WerP', 'Wersja bazy', ?)"),
                    {QString::fromLatin1(p.werP)});
        // With all three ladders empty nothing but the recording itself can touch the rows.
        TAktualizacjaBazy a(kontekst(), {}, {}, {});
        QString w = p.werPl;
        EXPECT_EQ(start(a, w), QString());
        EXPECT_EQ(w, WersjaBazy());
        EXPECT_EQ(wersja(QStringLiteral("WerPl")), p.werPlPotem) << p.werPl.toStdString();
        // The rows were inserted without a date. A date therefore proves that the record was
        // written, and "<null>" proves that a start at the program's own version left the row
        // alone.
        EXPECT_EQ(data(QStringLiteral("WerPl")), p.zapis ? DataWersjiBazy().toString(Qt::ISODate) : QStringLiteral("<null>"))
            << p.werPl.toStdString();
        // Null and empty are kept apart here: a null expectation means that the row must still be
        // missing, so the rows are counted instead of reading a value.
        if (!p.werPPotem.isNull())
            EXPECT_EQ(wersja(QStringLiteral("WerP")), p.werPPotem) << p.werPl.toStdString() << " / " << p.werP;
        else
            EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM CONF WHERE KOD = 'WerP'")), 0);
    }
    // A missing "WerPl" row is added with the record.
    wykonaj(baza(), QStringLiteral("DELETE FROM CONF WHERE KOD = 'WerPl'"));
    TAktualizacjaBazy a(kontekst(), {}, {}, {});
    // The variable still names an old version although its row is gone, so the start has something
    // to record.
    QString w = QStringLiteral("4.0.9");
    start(a, w);
    EXPECT_EQ(wersja(QStringLiteral("WerPl")), WersjaBazy());
    // The description was deleted together with the row, so finding it again shows that the
    // recording adds a complete row and not just the version.
    EXPECT_EQ(tekst(wartosc(baza(), QStringLiteral("SELECT OPIS FROM CONF WHERE KOD = 'WerPl'"))), QStringLiteral("Wersja bazy Marvesa"));
}

// Puts a failing step between two good ones and checks, for each failure class, whether the ladder
// goes on, what the user sees, what is recorded and what happens to the changes made before the
// failure.
TEST_F(Drabina, TreatsAFailingStepAsItsRowSays)
{
    // The general message of the fatal stop. The step's own text, where the class shows one, comes
    // as a separate message before it.
    const QString ogolny = aktualizacja::KomunikatNiepowodzenia();
    const struct {
        Porazka porazka;
        bool rzuca;             // the step raises (else it answers false)
        bool dalej;             // the step after it runs
        bool zapisano;          // the version is recorded
        bool zatrzymanie;       // the fatal stop with the general message
        bool wyjatekWychodzi;   // the error leaves the ladder
        QStringList pokazane;   // messages shown, in order
    } przypadki[] = {
        {Porazka::Ignorowana, true, true, true, false, false, {}},
        {Porazka::Ignorowana, false, true, true, false, false, {}},
        {Porazka::Krytyczna, false, false, false, true, false, {}},
        {Porazka::Krytyczna, true, false, false, true, false, {}},
        {Porazka::KomunikatKrytyczna, false, false, false, true, false, {QStringLiteral("Nie dodano pola.")}},
        {Porazka::Raport, false, true, true, false, false, {QStringLiteral("Nie dodano pola.")}},
        {Porazka::RaportKrytyczna, true, false, false, true, false, {QStringLiteral("Nie dodano pola.")}},
        {Porazka::Otwarta, true, false, false, false, true, {}},
        {Porazka::WedlugKroku, false, true, true, false, false, {}},
    };
    for (const auto &p : przypadki) {
        // The trace number joins the class and the kind of failure: the class number times ten,
        // plus one when the step raises.
        SCOPED_TRACE(int(p.porazka) * 10 + int(p.rzuca));
        zapiszWersje(QStringLiteral("WerPl"), QStringLiteral("4.0.9"));
        // A case that reached the recording leaves its trial row behind, which would spoil the
        // count at the end of the next case.
        wykonaj(baza(), QStringLiteral("DELETE FROM CONF WHERE KOD = 'Probny'"));
        dialogs->clear();
        QStringList kroki;
        const bool rzuca = p.rzuca;
        // All three thresholds lie above 4.0.9, so each step is due and only the failure in the
        // middle can keep the last one from running.
        QList<TKrok> drabina = {
            krok("4.0.90", QStringLiteral("przed"), Rodzaj::Obie, Porazka::Otwarta,
                 [&kroki](TAktualizacjaBazy &a) {
                     kroki << QStringLiteral("przed");
                     // A data change made before the failure. Its fate shows whether the ladder
                     // kept or rolled back the work of the earlier step.
                     a.Baza().execute(QStringLiteral("INSERT INTO CONF (KOD, OPIS) VALUES ('Probny', 'przed')"));
                     return true;
                 }),
            krok("4.0.91", QStringLiteral("blad"), Rodzaj::Obie, p.porazka,
                 [&kroki, rzuca](TAktualizacjaBazy &) -> bool {
                     kroki << QStringLiteral("blad");
                     // The two ways a step can fail. Ignorowana and Krytyczna are tried with both,
                     // because their outcome must not depend on which one happened.
                     if (rzuca)
                         throw EAbstractError(QStringLiteral("Tabela w użyciu."));
                     return false;
                 },
                 QStringLiteral("Nie dodano pola.")),
            krok("4.1.0", QStringLiteral("po"), Rodzaj::Obie, Porazka::Otwarta, [&kroki](TAktualizacjaBazy &) {
                kroki << QStringLiteral("po");
                return true;
            }),
        };
        TAktualizacjaBazy a(kontekst(), {}, drabina, {});
        QString w = QStringLiteral("4.0.9");
        QString stop;
        bool wyszedl = false;
        // The helper turns the fatal stop into text but lets other errors through. With the class
        // Otwarta the step's own error arrives here, and its message must be unchanged.
        try {
            stop = start(a, w);
        } catch (const EAbstractError &e) {
            wyszedl = true;
            EXPECT_EQ(e.message(), QStringLiteral("Tabela w użyciu."));
        }
        EXPECT_EQ(wyszedl, p.wyjatekWychodzi);
        EXPECT_EQ(stop, p.zatrzymanie ? ogolny : QString());
        // The name of the last step in the list is the sign that the ladder went on past the
        // failure.
        EXPECT_EQ(kroki.contains(QStringLiteral("po")), p.dalej);
        // When the ladder is cut short the old version stays, so the next start will try the same
        // steps again.
        EXPECT_EQ(wersja(QStringLiteral("WerPl")), p.zapisano ? WersjaBazy() : QStringLiteral("4.0.9"));
        QStringList pokazane;
        // Only the first line of each message is compared, since further lines may follow the
        // step's text after a line break.
        for (const ui::MessageRequest &m : dialogs->messages())
            pokazane << m.text.split(QStringLiteral("\r\n")).first();
        EXPECT_EQ(pokazane, p.pokazane);
        // A ladder that ends before recording leaves no row it changed
        // behind (on the server: none since the last change of structure).
        const int zostalo = liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM CONF WHERE KOD = 'Probny'"));
        // The two outcomes go together: either the version is recorded and the earlier row stays,
        // or neither is there. An ignored failure must not undo the work of the step before it.
        EXPECT_EQ(zostalo, p.zapisano ? 1 : 0);
    }
}

// Each step of the program's ladders that has a text of its own shows it:
// its wait caption while it runs, and, made to fail (the whole step, or one
// guarded block inside it), its own failure text, logged with the step's
// name; then the program ends with the general message or, for a block whose
// failure is only shown, the ladder goes on and records the version.
TEST_F(Drabina, EachStepMadeToFailShowsItsOwnTextAndTheLogNamesTheStep)
{
    const QString ogolny = aktualizacja::KomunikatNiepowodzenia();
    // This caption belongs to two steps, so the table names it by the mark "@par4" and it is put
    // in when the case runs.
    const QString par4 = QStringLiteral("Aktualizacja struktur dla filtrowania 4 cyfry paragrafu w zestawieniach wg. opisówek...");
    const struct {
        const char *prog;
        const char *krok;        // a part of the step's name
        const char *komunikat;   // the failure text
        const char *napis;       // the wait caption, when the step has one
        bool zatrzymanie;        // the fatal stop follows
    } przypadki[] = {
        {"2.6.5", "RODZ_JEDN", "Nie dodano wymaganych pól do tabeli JBDop.", nullptr, true},
        {"2.7.0", "ID_S_BILPOZ", "Nie dodano pola ID_BILPOZ do tabeli JBBilJ.", nullptr, true},
        {"2.7.0", "ID_S_BILPOZ", "Nie dokonano aktualizacji pola ID_S_BILPOZ w tabeli JBBILPOZ.", nullptr, true},
        {"2.7.0", "ID_S_BILPOZ", "Nie dokonano aktualizacji pola ID_S_BILPOZ w tabeli JBBilJ.", nullptr, true},
        {"2.7.5", "PAR4", "Nie dodano pola PAR4 do sprawozdania D.", nullptr, true},
        {"2.7.5", "PAR4", "Nie udało się zmienić indexu w tabeli JBD2.", nullptr, true},
        {"2.7.5", "PAR4", "Nie dodano pola PAR4 do sprawozdania RBZZ.", nullptr, true},
        {"2.7.5", "PAR4", "Nie udało się zmienić indexu w tabeli JBRBZZ.", nullptr, true},
        {"2.7.5", "PAR4", "Nie dodano pola TYPSPR do tabeli UWAGI.", nullptr, true},
        {"2.7.5", "PAR4", "Aktualizacja pola PAR4 w sprawozdaniu D nie powiodła się.", nullptr, true},
        {"2.7.5", "PAR4", "Aktualizacja pola PAR4 w sprawozdaniu RB33 nie powiodła się.", nullptr, true},
        {"3.0.1", "ID_GrpPar", "Nie dodano pola ID_GrpPar do tabeli S_PARD.", nullptr, true},
        {"3.0.1", "ID_GrpPar", "Nie dodano pola ID_GrpPar do tabeli S_PARW.", nullptr, true},
        {"3.0.2", "IVAL4", "Nie dodano pola IVAL4 do tabeli JBSPRAWPLAN.", nullptr, true},
        {"3.2.0", "PDP", "Nie dodano nowych pól do sprawozdania PDP.", nullptr, true},
        {"3.5", "UwagiA3", "Nie dodano pola Uwagi3,4 do tabeli UWAGI.", nullptr, true},
        {"3.51", "JBRB50", "Nie poprawiono danych grupy w RB50.", nullptr, true},
        {"3.53", "BILS", "Nie dodano nowych pól (WN,MA) do sprawozdania bilansu skonsolidowanego dla programu Delvano.", nullptr, true},
        {"3.6", "UwagiA5", "Nie dodano pola Uwagi5 do tabeli UWAGI.", nullptr, true},
        {"3.6", "WpiszWeryfikacjeBilansowychWSlowniki", "Nie dodano funkcji weryfikacji sprawozdań bilansowych do tabel słowników błędów.",
         nullptr, true},
        {"3.6", "DodajPolaMnoznikowWBilansach", "Nie dodano pól dla poprawnej weryfikacji i sumowań sprawozdań bilansowych.", nullptr,
         true},
        {"3.6", "sprawozdania Z 2008", "Nie dodano nowych pól do sprawozdania o zobowiązaniach.\r[Z2 2008]", nullptr, true},
        {"3.6", "sprawozdania Z 2008", "Nie zdezaktywowano definicji błędów do sprawozdania o zobowiązaniach.\r[bl Z2 2008]", nullptr, false},
        {"3.6", "sprawozdania Z 2008", "Nie zaktualizowano definicji błędów do sprawozdań FJ/BILJ.\r[bl FJ/BILJ 2008]", nullptr, false},
        {"3.61", "Rb-N", "Nie naprawiono źle zaimportowanych sprawozdań Rb-N.\r[N2 2008]", nullptr, true},
        {"3.62", "ProcentUdzialu", "Nie dodano pola dla określania procentu udziałów jednostki.", nullptr, true},
        {"3.63", "FJ2008kw4", "Nie dodano pól dla określania sumowań w zmianach w funduszu jednostki.", nullptr, true},
        {"3.64", "2008kw4", "Nie dodano funkcji weryfikacji sprawozdań bilansowych (od 4 kwartału 2008r.) do tabel słowników błędów.",
         "Aktualizacja weryfikacji błędów (bilansowe z 2008r.)", true},
        {"3.65", "WpiszStareBilansoweWSlowniki",
         "Nie dodano funkcji weryfikacji sprawozdań bilansowych (przed 4 kwartałem 2008r.) do tabel słowników błędów.",
         "Korekta weryfikacji błędów (bilansowe z 2007r.)", true},
        {"3.65", "PowtorzDezaktualizacje2007sprZ",
         "Nie zdezaktywowano starych definicji błędów do sprawozdania o zobowiązaniach dla sprawozdań z 2007r. i wcześniejszych", nullptr,
         true},
        {"3.65", "WeryfikacjaBledowDlaZobowiazan2008",
         "Nie zaktualizowano definicji błędów dla sprawozdań o zobowiązaniach z 2008r. i późniejszych",
         "Aktualizacja weryfikacji błędów (\"Z\" z 2008r. i późniejsze)", true},
        {"3.7.3", "W_R14_NowePole", "Nie dodano wymaganego pola R14 do tabeli JBW2", nullptr, true},
        {"3.7.4", "Wsum_AR14_NowePole", "Nie dodano wymaganego pola AR14 do tabeli JBW2SUM", nullptr, true},
        {"3.7.5", "F_A1P_A2W", "Nie dodano wymaganych pól dla sprawozdań o nadwyżce/deficycie", nullptr, true},
        {"3.7.7", "RbN2010", "Nie wprowadzono zmian w slowniku pozycji sprawozdania Rb-N.\r[N2 2010]", nullptr, true},
        {"3.7.8", "RokOkrJSTTyp", "Nie wprowadzono aktualizacji do wersji bazy 3.7.8", nullptr, true},
        {"3.7.9", "S_GRPAR_PAR4_n", "Nie zmieniono struktury tabel dla filtrowania 4 cyfry paragrafu w zestawieniach wg. opisówek.",
         "@par4", true},
        {"3.8.0", "GRUPYPAR_PAR4_widok",
         "Nie zmieniono struktury widoku i tabel dla filtrowania 4 cyfry paragrafu w zestawieniach wg. opisówek.", "@par4", true},
        {"3.8.0", "SBledy_W_R10iR4iR11_vs_R1",
         "Nie dodano weryfikacji sumy pól \"R10\", \"R4\" i \"R11\" względem pola \"R1\" w sprawozdaniach Rb-28S",
         "Aktualizacja weryfikacji sumy pól \"R10\", \"R4\" i \"R11\" względem pola \"R1\" w sprawozdaniach Rb-28S...", true},
        {"3.8.0", "sObiektyWersje_2010_02_03_uzupelnienie",
         "Błąd w trakcie aktualizacji listy prawidłowych wzorców eksportu do excela sprawozdań o wydatkach na rok 2010 i późniejsze.",
         "Aktualizacja listy prawidłowych wzorców eksportu do excela sprawozdań o wydatkach na rok 2010 i późniejsze...", true},
        // The rows of the consolidation printouts, written after the first
        // rows: the updater tells its own text and the step stops.
        {"3.8.0", "sObiektyWersje_2010_02_03_uzupelnienie",
         "Błąd w trakcie aktualizacji listy szablonów wydruku w konsolidacji sprawozdań o wydatkach na rok 2010 i późniejsze.",
         "Aktualizacja listy prawidłowych wzorców eksportu do excela sprawozdań o wydatkach na rok 2010 i późniejsze...", true},
        // The renamed printout of 2006 and earlier: told, and the step goes on.
        {"3.8.0", "sObiektyWersje_2010_02_03_uzupelnienie",
         "Błąd w trakcie aktualizacji nazwy szablonu wydruku „Raporty Analityczne - rozdziały dla wybranego działu” w konsolidacji "
         "sprawozdań o wydatkach na rok 2006 i wcześniejsze.",
         "Aktualizacja listy prawidłowych wzorców eksportu do excela sprawozdań o wydatkach na rok 2010 i późniejsze...", false},
        {"3.8.0", "RB30_33_34", "Błąd w trakcie aktualizacji listy wydruków RB30, RB33, Rb34 na rok 2009, 2010 i późniejsze.",
         "Aktualizacja listy wydruków RB30, RB33, Rb34 na rok 2009, 2010 i późniejsze....", true},
        {"3.8.2", "SBledy_ST_SUM_III_nieaktualne", "Nie poprawiono weryfikacji sprawozdań Rb-ST: dezaktualizacja reguły \"III = I + II\"",
         "Deaktualizacja reguły \"III = I + II\" w weryfikacji Rb-ST...", true},
        {"3.8.2", "SBledy_P_UUU5R", "Nie dodano reguły weryfikacji sprawozdań Rb-PDP: \"UUU5R=Suma(D, [75615, 75616], 031, R11R)\"",
         "Dodanie reguły \"UUU5R=Suma(D, [75615, 75616], 031, R11R)\" w weryfikacji Rb-PDP...", true},
        {"3.8.6", "WeryfikacjaBledowDlaZobowiazan2008",
         "Nie zaktualizowano definicji błędów dla sprawozdań o zobowiązaniach z 2008r. i późniejszych",
         "Aktualizacja weryfikacji błędów (\"Z\" z 2008r. i późniejsze)", true},
        {"3.8.9", "WpiszBilansoweWSlowniki2008kw4_IB",
         "Nie dodano funkcji weryfikacji sprawozdań bilansowych (obowiązujących od 4 kwartału 2008r.) do \"firebird-owych\" tabel "
         "słowników błędów.",
         "Aktualizacja weryfikacji błędów (bilansowe od 2008r.)", true},
        {"3.8.9", "WpiszStareBilansoweWSlowniki",
         "Nie dodano funkcji weryfikacji sprawozdań bilansowych (przed 4 kwartałem 2008r.) do tabel słowników błędów.",
         "Korekta weryfikacji błędów (bilansowe z 2007r.)", true},
        {"3.9.2", "UwagiA6", "Nie dodano pola Uwagi6 do  tabeli UWAGI.", nullptr, false},
        {"3.9.85", "SBledy_R30_A", "Nie dodano reguły weryfikacji sprawozdań RB30 \"K110W=W070P\"",
         "Dodanie reguły \"K110=W070P\" w weryfikacji RB30...", true},
        {"3.9.87", "DodajTabelePodpisElektroniczny", "Błąd w trakcie dodawania struktur dla podpisu elektronicznego.",
         "Dodawanie struktur dla podpisu elektronicznego...", true},
        {"3.9.89", "AktualizujTabelePodpisElektroniczny", "Błąd w trakcie aktualizacji struktur podpisu elektronicznego.",
         "Aktualizacja struktur dla podpisu elektronicznego...", true},
        {"3.9.90", "AktualizujPodpisElektroniczny2", "Błąd w trakcie aktualizacji 3.9.90 (struktur podpisu elektronicznego).",
         "Aktualizacja 3.9.90 (struktur dla podpisu elektronicznego)...", true},
        // Inside the signature steps each table has its own text.
        {"3.9.87", "DodajTabelePodpisElektroniczny", "Błąd w trakcie dodawania struktur dla podpisu elektronicznego (S_EPODPIS_WERYFIKAC).",
         "Dodawanie struktur dla podpisu elektronicznego...", true},
        {"3.9.87", "DodajTabelePodpisElektroniczny", "Błąd w trakcie dodawania struktur dla podpisu elektronicznego (BUF_JBSPRAWOZDXML).",
         "Dodawanie struktur dla podpisu elektronicznego...", true},
        {"3.9.89", "AktualizujTabelePodpisElektroniczny",
         "Błąd w trakcie aktualizacji struktur dla podpisu elektronicznego (\"JBSPRAWOZDXML\").",
         "Aktualizacja struktur dla podpisu elektronicznego...", true},
        {"3.9.89", "AktualizujTabelePodpisElektroniczny",
         "Błąd w trakcie aktualizacji struktur dla podpisu elektronicznego (\"BUF_JBSPRAWOZDEPODPIS\").",
         "Aktualizacja struktur dla podpisu elektronicznego...", true},
        {"3.9.90", "AktualizujPodpisElektroniczny2",
         "Błąd w trakcie aktualizacji struktur dla podpisu elektronicznego (\"JBSPRAWOZDEPODPIS\").",
         "Aktualizacja 3.9.90 (struktur dla podpisu elektronicznego)...", true},
    };
    // Holds the log file and is removed with it at the end. It is declared before the log, so the
    // folder is still there as long as the log object lives.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TAppException log;
    log.setErrorLog(folder.filePath(QStringLiteral("except.log")));
    // Registers the test's log for the whole process, so the errors that the ladder reports go to
    // the file read below. The pointer refers to a local object and has to be withdrawn before
    // that object dies.
    ZDutils::UstawAppException(&log);
    // Withdraws both process-wide hooks in a destructor, because a failed ASSERT returns from the
    // middle of the test. It is declared after the log, so it runs before the log is destroyed.
    struct Sprzatanie {
        ~Sprzatanie()
        {
            aktualizacja::UstawAwarieProbna({});
            ZDutils::UstawAppException(nullptr);
        }
    } sprzatanie;
    const bool serwer = baza().engine() != db::Engine::SQLite;
    // Counts the cases really tried, since rows without a matching step on this storage are
    // skipped silently.
    int sprawdzone = 0;
    for (const auto &p : przypadki) {
        const QString komunikat = QString::fromUtf8(p.komunikat);
        SCOPED_TRACE(QStringLiteral("%1: %2").arg(QLatin1String(p.prog), komunikat).toStdString());
        // The step of the program's ladders that runs on this storage.
        std::optional<TKrok> wiersz;
        // Looks through the first pass and then the main ladder and keeps the first row that fits
        // the threshold, the part of the name and the storage. Once a row is found the later ones
        // are ignored.
        for (const auto *lista : {&aktualizacja::KrokiPierwszegoPrzebiegu(), &aktualizacja::KrokiDrabiny()})
            for (const TKrok &k : *lista)
                if (!wiersz && k.prog == QLatin1String(p.prog) && k.nazwa.contains(QString::fromUtf8(p.krok)) && k.naRodzaju(serwer))
                    wiersz = k;
        // Some steps exist for one kind of storage only. Such a case is skipped here and is tried
        // when the tests run on the other storage.
        if (!wiersz)
            continue;
        ++sprawdzone;
        const QString napis = !p.napis ? QString() : QLatin1String(p.napis) == QLatin1String("@par4") ? par4 : QString::fromUtf8(p.napis);
        // Each case starts without a log file, so the entries read afterwards can come from this
        // case alone.
        QFile::remove(log.ErrorLog());
        // Version 2.6 lies below all thresholds in the table, the lowest being 2.6.5, so the
        // chosen step is always due.
        zapiszWersje(QStringLiteral("WerPl"), QStringLiteral("2.6"));
        dialogs->clear();
        QString napisPrzyAwarii;
        int awarie = 0;
        // The steps ask this hook at their guarded places, passing the failure text of the place;
        // the answer true makes that place fail. For other texts the answer is false, so the real
        // step runs on up to the place under test.
        aktualizacja::UstawAwarieProbna([&](const QString &k) {
            if (k != komunikat)
                return false;
            ++awarie;
            // The caption has to be read at the moment of the failure, while the step is still
            // running. Without a visible window the text stays empty and the comparison below
            // fails for a step that should show one.
            if (TfrmCzekajObliczenia *okno = fmCzekajObliczenia::frmCzekajObliczenia(); okno && okno->isVisible())
                napisPrzyAwarii = okno->lbl()->text();
            return true;
        });
        // The step runs alone in the main ladder, even when it was found in the first pass. No
        // other step can then add messages or log entries.
        TAktualizacjaBazy a(kontekst(), {}, {*wiersz}, {});
        QString w = QStringLiteral("2.6");
        const QString stop = start(a, w);
        // The hook refers to local variables of this pass of the loop, so it is taken back before
        // they go out of scope.
        aktualizacja::UstawAwarieProbna({});
        // Exactly one hit is wanted. Zero means that the text was never asked for, and more than
        // one that the step went on to ask for it again.
        EXPECT_EQ(awarie, 1) << "the text is not the step's, or the step did not reach it";
        EXPECT_EQ(stop, p.zatrzymanie ? ogolny : QString());
        // A fatal stop leaves 2.6 in place; a failure that is merely shown lets the ladder reach
        // the recording.
        EXPECT_EQ(wersja(QStringLiteral("WerPl")), p.zatrzymanie ? QStringLiteral("2.6") : WersjaBazy());
        // Ends the test here when nothing was shown, because the next check reads the first
        // message.
        ASSERT_FALSE(dialogs->messages().isEmpty());
        // Only the beginning has to match, as details of the error may follow the step's own text.
        EXPECT_TRUE(dialogs->messages().first().text.startsWith(komunikat)) << dialogs->messages().first().text.toStdString();
        if (!napis.isEmpty())
            EXPECT_EQ(napisPrzyAwarii, napis);
        QFile plik(log.ErrorLog());
        ASSERT_TRUE(plik.open(QIODevice::ReadOnly));
        const QString zapis = QString::fromUtf8(plik.readAll());
        // The log names the step as threshold, colon and full step name, so an entry can be traced
        // back to its ladder row.
        EXPECT_TRUE(zapis.contains(QStringLiteral("%1: %2").arg(wiersz->prog, wiersz->nazwa))) << zapis.toStdString();
        // Some texts carry a second part after a carriage return, such as "[Z2 2008]". Only the
        // part before it is looked for in the log.
        EXPECT_TRUE(zapis.contains(komunikat.section(QLatin1Char('\r'), 0, 0))) << zapis.toStdString();
    }
    // A lower bound on the cases tried. Without it a renamed step or a changed threshold would
    // drop out of the test unnoticed.
    EXPECT_GT(sprawdzone, 30);
}

// The two budget-result rule steps of a combined installation: while each
// runs the wait window names it, and a rule the sibling's table refuses is
// told with the step's own text; the rules of 2010 stop the program (the
// ladder records nothing), those of 2012 let it go on.
TEST_F(Drabina, TheBudgetResultRuleStepsShowTheirWaitTextAndTellARuleNotWritten)
{
    // The rule table belongs to the sibling program, so the test creates it itself. It stays
    // empty, as the check below makes the database refuse the rules that these two steps want to
    // insert.
    wykonaj(baza(), QStringLiteral("CREATE TABLE S_BLEDY (TYPSPR VARCHAR(5), POLE VARCHAR(15), KOLEJN INTEGER, FUNKCJA VARCHAR(20), "
                                   "POLEOPIS VARCHAR(12), TRESC VARCHAR(255), WYRAZENIE VARCHAR(120), ZAZNACZ VARCHAR(80), "
                                   "SPRAWOZDAN VARCHAR(5), WARTOSC CHAR(1), LICZBA CHAR(1), FORMULARZ VARCHAR(8), TYP CHAR(1), "
                                   "ONLINE CHAR(1), DATA_MOD DATE, PRZEKAZ CHAR(1), ZRODLO VARCHAR(5), DPOCZ DATE, DKON DATE, "
                                   "MOZNAEDYTOWAC CHAR(1), BYLOEDYTOWANE CHAR(1), S_UWAGI VARCHAR(255))"));
    // The table refuses every rule of the budget-result report.
    if (pomoc::serwer())
        wykonaj(baza(), QStringLiteral("ALTER TABLE S_BLEDY ADD CONSTRAINT CHK_S_BLEDY_TEST CHECK (TYPSPR <> 'F')"));
    else
        wykonaj(baza(), QStringLiteral("CREATE TRIGGER S_BLEDY_TEST BEFORE INSERT ON S_BLEDY WHEN NEW.TYPSPR = 'F' "
                                       "BEGIN SELECT RAISE(ABORT, 'odrzucona'); END"));
    // Selects the ladder rows for this storage, in the same way as the refusal above was chosen: a
    // constraint on the server, a trigger on the local storage.
    const bool serwer = pomoc::serwer();
    const struct {
        const char *prog, *krok, *napis, *komunikat;
        bool zatrzymanie;
    } przypadki[] = {
        {"3.8.0", "SBledy_F_A1P_A2W_2010_02_03",
         "Aktualizacja weryfikacji pól \"A1\" i \"A2\" w sprawozdaniach o nadwyżce/deficycie na rok 2010 i późniejsze...",
         "Nie dodano weryfikacji pól \"A1\" i \"A2\" w sprawozdaniach o nadwyżce/deficycie na rok 2010 i późniejsze.", true},
        {"3.9.0", "SBledy_F_A2P", "Dodanie reguły \"A2P=Suma(D, [majątkowe], R1)\" w weryfikacji NDS...",
         "Nie dodano reguły weryfikacji sprawozdań NDS: \"A2P=Suma(D, [majątkowe], R1)\"", false},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.krok);
        // The step of the ladder (the first pass on the server) that runs on this storage.
        std::optional<TKrok> wiersz;
        // Remembers which list the step came from, so that it can be run in the pass it belongs
        // to.
        bool pierwszy = false;
        for (const auto *lista : {&aktualizacja::KrokiPierwszegoPrzebiegu(), &aktualizacja::KrokiDrabiny()})
            for (const TKrok &k : *lista)
                if (!wiersz && k.prog == QLatin1String(p.prog) && k.nazwa.contains(QLatin1String(p.krok)) && k.naRodzaju(serwer)) {
                    wiersz = k;
                    pierwszy = lista == &aktualizacja::KrokiPierwszegoPrzebiegu();
                }
        // Unlike in the previous test a missing step is an error here: both steps must exist on
        // either storage.
        ASSERT_TRUE(wiersz);
        zapiszWersje(QStringLiteral("WerPl"), QStringLiteral("2.6"));
        dialogs->clear();
        QString napis;
        // The failure here is a real one from the database, so the caption is read when the
        // message comes up. The step has not finished by then and its wait window should still be
        // visible.
        dialogs->answerWith([&](const ui::MessageRequest &) {
            if (TfrmCzekajObliczenia *okno = fmCzekajObliczenia::frmCzekajObliczenia(); okno && okno->isVisible())
                napis = okno->lbl()->text();
            return ui::Button::Ok;
        });
        // Runs the single step in its own pass and leaves the other one empty. The context is that
        // of a combined installation, since the rules go into the sibling's table.
        TAktualizacjaBazy a(kontekst(true), pierwszy ? QList<TKrok>{*wiersz} : QList<TKrok>{},
                            pierwszy ? QList<TKrok>{} : QList<TKrok>{*wiersz}, {});
        QString w = QStringLiteral("2.6");
        EXPECT_EQ(start(a, w), p.zatrzymanie ? aktualizacja::KomunikatNiepowodzenia() : QString());
        // The fatal rule step keeps the old version; the other one tells its failure and the start
        // still records the program's version.
        EXPECT_EQ(wersja(QStringLiteral("WerPl")), p.zatrzymanie ? QStringLiteral("2.6") : WersjaBazy());
        ASSERT_FALSE(dialogs->messages().isEmpty());
        EXPECT_TRUE(dialogs->messages().first().text.startsWith(QString::fromUtf8(p.komunikat)))
            << dialogs->messages().first().text.toStdString();
        EXPECT_EQ(napis, QString::fromUtf8(p.napis));
        // The table is shared by both cases, so it must be empty after each of them: no rule got
        // past the refusal.
        EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM S_BLEDY")), 0);
    }
}

// A step may ask for a restart. The test fixes the order: the version is recorded first, then the
// program stops, and the repairs are left out of that start.
TEST_F(Drabina, StopsForARestartOnlyAfterRecordingAndWithoutTheRepairs)
{
    zapiszWersje(QStringLiteral("WerPl"), QStringLiteral("2.6"));
    bool naprawa = false;
    // The step succeeds and merely sets the request; it does not stop anything itself, which is
    // why the recording can still follow.
    QList<TKrok> drabina = {krok("2.6.1", QStringLiteral("restart"), Rodzaj::Obie, Porazka::Otwarta, [](TAktualizacjaBazy &a) {
        a.UstawRestart();
        return true;
    })};
    QList<TKrok> naprawy = {krok("", QStringLiteral("naprawa"), Rodzaj::Obie, Porazka::Otwarta, [&naprawa](TAktualizacjaBazy &) {
        naprawa = true;
        return true;
    })};
    TAktualizacjaBazy a(kontekst(), {}, drabina, naprawy);
    QString w = QStringLiteral("2.6");
    EXPECT_EQ(start(a, w), aktualizacja::KomunikatRestartu());
    // The record must be there already at the stop. Otherwise the start after the restart would
    // run the same step and ask for a restart again.
    EXPECT_EQ(wersja(QStringLiteral("WerPl")), WersjaBazy());
    EXPECT_FALSE(naprawa);
}

TEST_F(Drabina, TheFirstStepOfTheOldestDatabasesStopsACombinedInstallationAndAsksOthersForARestart)
{
    // This ladder holds the program's real first step, passed as a pointer to a member function
    // and called on the upgrader.
    const QList<TKrok> drabina = {krok("2.6.1", QStringLiteral("2.6.1"), Rodzaj::Obie, Porazka::Otwarta, &TAktualizacjaBazy::Aktualizacja261)};
    // Two periods of one year, the first with marks in OPOTW and the second without a value there.
    // The first one is read back at the end to see whether the step changed it.
    wykonaj(baza(), QStringLiteral("INSERT INTO OKRESD (ROK, OKRES, OKRES2, OPOTW) VALUES ('03', '1', 0, 'AD')"));
    wykonaj(baza(), QStringLiteral("INSERT INTO OKRESD (ROK, OKRES, OKRES2) VALUES ('03', '2', 0)"));

    // A null version stands for the oldest databases, which have none recorded. It reads back as
    // "<null>".
    zapiszWersje(QStringLiteral("WerPl"), QString());
    {
        // A combined installation is stopped by the step itself with its own text, and the version
        // stays unrecorded. The block ends the life of this upgrader before the second one is made
        // on the same database.
        TAktualizacjaBazy a(kontekst(true), {}, drabina, {});
        QString w;
        EXPECT_TRUE(start(a, w).startsWith(QStringLiteral("Program został zainstalowany wspólnie z programem i bazą Delvano.")));
        EXPECT_EQ(wersja(QStringLiteral("WerPl")), QStringLiteral("<null>"));
    }
    // The same database is started again, now as an installation on its own. This works because
    // the stopped start recorded nothing, so the step is still due.
    TAktualizacjaBazy a(kontekst(false), {}, drabina, {});
    QString w;
    EXPECT_EQ(start(a, w), aktualizacja::KomunikatRestartu());
    EXPECT_EQ(wersja(QStringLiteral("WerPl")), WersjaBazy());
    // The period marks are a change of the old local tables only.
    const QString otwarte = tekst(wartosc(baza(), QStringLiteral("SELECT OPOTW FROM OKRESD WHERE OKRES = '1'")));
    // On the local storage the step turns the marks "AD" into "ADB"; on the server they stay as
    // they were inserted.
    EXPECT_EQ(otwarte, pomoc::serwer() ? QStringLiteral("AD") : QStringLiteral("ADB"));
}

// A ladder row without a routine stands for a step that the program knows of but cannot perform. A
// database that needs it is refused with a message, while one already past it is upgraded
// normally.
TEST_F(Drabina, RefusesADatabaseThatNeedsAStepThisProgramDoesNotCarryBeforeChangingAnything)
{
    bool pierwszy = false;
    const QList<TKrok> pp = {krok("3.9", QStringLiteral("pierwszy"), Rodzaj::Obie, Porazka::Otwarta, [&pierwszy](TAktualizacjaBazy &) {
        pierwszy = true;
        return true;
    })};
    // The row gets a threshold and a name but no routine, and the empty callable is what marks it
    // as missing.
    TKrok brak;
    brak.prog = QStringLiteral("3.9.83");
    brak.nazwa = QStringLiteral("TdtmMainJB.AktualizujSlowniki2014");
    const QList<TKrok> drabina = {brak};

    zapiszWersje(QStringLiteral("WerPl"), QStringLiteral("3.9.8"));
    {
        TAktualizacjaBazy a(kontekst(), pp, drabina, {});
        // The list of missing steps depends on the version asked about: with 3.9.8 recorded the
        // threshold 3.9.83 is still ahead, so the row counts.
        ASSERT_EQ(a.BrakujaceKroki(QStringLiteral("3.9.8")).size(), 1);
        QString w = QStringLiteral("3.9.8");
        const QString stop = start(a, w);
        // The message has to name the missing step by threshold and name, and also the version of
        // the database, so that the user can tell which upgrade is needed.
        EXPECT_TRUE(stop.contains(QStringLiteral("3.9.83: TdtmMainJB.AktualizujSlowniki2014"))) << stop.toStdString();
        EXPECT_TRUE(stop.contains(QStringLiteral("3.9.8")));
        EXPECT_FALSE(pierwszy);
        // The refused database keeps its version, so a program that has the step can still take it
        // up from there.
        EXPECT_EQ(wersja(QStringLiteral("WerPl")), QStringLiteral("3.9.8"));
    }
    // A database past that threshold does not need the step.
    zapiszWersje(QStringLiteral("WerPl"), QStringLiteral("3.9.83"));
    TAktualizacjaBazy a(kontekst(), pp, drabina, {});
    QString w = QStringLiteral("3.9.83");
    // The recorded version equals the threshold. Steps run only above the recorded version, so the
    // row without a routine is not needed and the start goes through to the recording.
    EXPECT_EQ(start(a, w), QString());
    EXPECT_EQ(wersja(QStringLiteral("WerPl")), WersjaBazy());
}

// ---- the program's ladders -----------------------------------------------------------------

TEST_F(Drabina, TheProgramCarriesEveryStepThatADatabaseOfItsVersionRuns)
{
    // Checked for both kinds of installation, as the context is part of what the upgrader is built
    // from.
    for (const bool wspolna : {false, true}) {
        // Built from the context alone, the upgrader uses the program's own ladders and not lists
        // made by a test.
        TAktualizacjaBazy a(kontekst(wspolna));
        QStringList brak;
        // A database at the program's version still runs the rows without a threshold, so these
        // are what could turn up here. They are labelled in the failure text because their version
        // is empty.
        for (const TKrok &k : a.BrakujaceKroki(WersjaBazy()))
            brak << (k.prog.isEmpty() ? QStringLiteral("(każdy start)") : k.prog) + QStringLiteral(" ") + k.nazwa;
        EXPECT_TRUE(brak.isEmpty()) << brak.join(QLatin1Char('\n')).toStdString();
    }
    // So does the oldest database the ladders know: every row of both ladders
    // has its routine (the refusal of a row without one is tested above with
    // a ladder of the test's own).
    TAktualizacjaBazy a(kontekst());
    // Asking with a version below the thresholds brings all later rows into question. Each missing
    // routine is reported on its own, so one run shows the whole list.
    for (const TKrok &k : a.BrakujaceKroki(QStringLiteral("2.6")))
        ADD_FAILURE() << k.prog.toStdString() << " " << k.nazwa.toStdString();
}

// A database built at the program's version must come through a start untouched. The second start
// would show a change that appears only once the first has run.
TEST_F(Drabina, TwoStartsOnThePreBuiltDatabaseChangeNothing)
{
    // A text dump of the whole database, taken before any start, against which both starts are
    // compared.
    const QString przed = pomoc::zrzut(baza());
    // The table formats are compared on the server only; on the local storage the map stays empty
    // and is not used.
    const QMap<QString, int> formaty = pomoc::serwer() ? pomoc::formatyTabel(baza()) : QMap<QString, int>();
    for (int n = 1; n <= 2; ++n) {
        // The version is read from the database and not assumed, which also checks that the
        // pre-built database carries the program's version and that the first start has left it
        // so.
        QString w = wersjaZapisana();
        ASSERT_EQ(w, WersjaBazy());
        TAktualizacjaBazy a(kontekst());
        EXPECT_EQ(start(a, w), QString());
        EXPECT_EQ(w, WersjaBazy());
        const QString po = pomoc::zrzut(baza());
        if (po != przed) {
            const QStringList a1 = przed.split(QLatin1Char('\n')), b1 = po.split(QLatin1Char('\n'));
            // The dumps may differ in length. Reading past the end of a list through value() gives
            // an empty string, so added or missing lines at the end show up as a difference too.
            for (int i = 0; i < std::max(a1.size(), b1.size()); ++i)
                if (a1.value(i) != b1.value(i)) {
                    ADD_FAILURE() << "start " << n << ", line " << i << ":\n- " << a1.value(i).toStdString() << "\n+ "
                                  << b1.value(i).toStdString();
                    // Only the first differing line is reported, since one inserted line would
                    // make all the following ones differ.
                    break;
                }
        }
        if (pomoc::serwer()) {
            EXPECT_EQ(pomoc::formatyTabel(baza()), formaty);
        }
    }
    // Neither start may have shown anything to the user; the messages of both are still collected
    // here.
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

// Starts from version 3.4 with different progress records and checks where the ladders take up the
// work, and whether the record is cleared afterwards.
TEST_F(Drabina, AServerStartGoesOnWhereAnInterruptedStartOfTheSameVersionCommittedItsLastStep)
{
    // The record "version|list|n" a commit of an interrupted start left: the
    // first n steps of that list (and, for the main ladder "D", the whole
    // first pass) are done. A record of another version or a malformed one
    // is left out; the record goes with the version record. The local
    // storage upgrades in one transaction and never reads it.
    const QStringList wszystkie = {"p3.7", "p3.8.9", "start1", "3.5", "3.6", "3.9.8", "3.9.83", "4.0.9", "4.0.90", "4.0.91", "4.1.0",
                                   "4.1.01S", "start2", "naprawa"};
    // The local list for 3.4 without the server rows. It is expected in all cases there, whatever
    // the progress record says.
    const QStringList wszystkieLokalnie = {"p3.7", "3.5", "3.51L", "3.6", "3.9.8", "3.9.83", "4.0.9", "4.0.90", "4.0.91", "4.1.0",
                                           "start2", "naprawa"};
    const struct {
        // The number counts rows of the list, including those that did not apply. With "3.4|D|4"
        // the first pass is done and four main rows are skipped; of these only start1 was due for
        // 3.4 on the server, so three names drop out and the run goes on with 3.5.
        const char *postep;
        QStringList kroki;   // on the server
    } przypadki[] = {
        {"3.4|P|1", wszystkie.mid(1)},
        {"3.4|P|2", wszystkie.mid(2)},
        // start1, 2.6.1, 3.4L and 3.4S are the main ladder's first four
        {"3.4|D|4", wszystkie.mid(3)},
        {"3.4|D|0", wszystkie.mid(2)},
        {"3.9.8|D|9", wszystkie},
        {"3.4|X|3", wszystkie},
        {"3.4|D|-1", wszystkie},
        {"3.4|D", wszystkie},
        {"", wszystkie},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.postep);
        zapiszWersje(QStringLiteral("WerPl"), QStringLiteral("3.4"));
        // On the local storage a start leaves the progress row in place, so it has to be removed
        // before the next case inserts its own.
        wykonaj(baza(), QStringLiteral("DELETE FROM CONF WHERE KOD = ?"), {TAktualizacjaBazy::KodPostepu()});
        wykonaj(baza(), QStringLiteral("INSERT INTO CONF (KOD, OPIS, PARSTR) VALUES (?, 'postęp', ?)"),
                {TAktualizacjaBazy::KodPostepu(), QString::fromLatin1(p.postep)});
        Zapis z;
        const Drabiny d = drabinyZapisujace(z);
        // A new upgrader for each case, as after a restart of the program: what it knows of the
        // interrupted start can come only from the row in CONF.
        TAktualizacjaBazy a(kontekst(), d.pierwszy, d.drabina, d.naprawy);
        QString w = QStringLiteral("3.4");
        EXPECT_EQ(start(a, w), QString());
        // The repairs and the every-start row at the end are in each expected list, because a
        // resumed start still has to finish the rest of the work.
        EXPECT_EQ(z.kroki, pomoc::serwer() ? p.kroki : wszystkieLokalnie);
        EXPECT_EQ(wersja(QStringLiteral("WerPl")), WersjaBazy());
        // On the server the row is gone after a complete start, also when its content could not be
        // used. On the local storage it is neither read nor deleted, so one row remains.
        EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM CONF WHERE KOD = ?"), {TAktualizacjaBazy::KodPostepu()}),
                  pomoc::serwer() ? 0 : 1);
    }
}
