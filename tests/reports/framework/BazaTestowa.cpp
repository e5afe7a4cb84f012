/*
 * Gives each test a database of its own by copying a pre-built file instead of building the schema
 * again. The fixture opens the copy twice, as DBi_JB and DB_JB, fills the session context with the
 * fourth quarter of 2019 and adds the row of unit 100. The helpers then write rows for that period
 * through DBi_JB. A separate function builds a database of an older version and runs the upgrade
 * on it, replacing the session state and the program stop while it works.
 */
#include "BazaTestowa.h"
#include "BazaWzorcowa.h"
#include "TypyTestowe.h"

#include "core/ZDutils/Zakladka.h"
#include "core/schema/WersjaBazy.h"
#include "dbupgrade/AktualizacjaBazy.h"
#include "dbupgrade/BudowaBazy.h"
#include "dbupgrade/ProgiAktualizacji.h"
#include "platform/ui/ScriptedDialogService.h"
#include "support/StanSesjiTestu.h"
#include "support/TestDb.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace {

// The path is kept in a static local, so the pre-built file is asked for once per program, on
// first use. If that throws, the static stays unset and the next call tries again.
const QString &wzorzec()
{
    static const QString plik =
        testing_support::plikBazyWzorcowej([](const db::ConnectionSettings &s) { BudowaBazy().utworzBaze(s); });
    return plik;
}

} // namespace

// Builds the database as of `wersja`, then upgrades it. An upgrade may stop the program and ask
// for a restart; here the stop becomes an exception and the restart another pass of the loop, at
// most four in all.
void testing_support::bazaPodniesionaZWersji(db::Database &baza, const QString &wersja)
{
    ui::DialogServiceOverride dialogi(std::make_shared<ui::ScriptedDialogService>());
    // Taken before the session's databases are replaced, so that both ways out can put the earlier
    // state back.
    const TStanSesji stan = StanSesji();
    ZDutils::UstawZatrzymanieProgramu([](const QString &k) { throw std::runtime_error(k.toStdString()); });
    UstawBazySesji(&baza);
    try {
        BudowaBazy b;
        b.ustawWersje(wersja);
        b.zbuduj(baza);
        QString zapisana = wersja;
        for (int n = 0; n < 4; ++n) {
            // Each pass gets a fresh context and upgrade object, as a restarted program would.
            TKontekstAktualizacji k;
            k.DB_JB = &baza;
            TAktualizacjaBazy a(k);
            try {
                a.UpgradeDATAInterbase(zapisana);
                a.UpgradeDATA(zapisana);
                break;
            } catch (const std::runtime_error &e) {
                // Only the restart message leads to another pass. Any other error goes on to the
                // outer handler, which cleans up and passes it to the caller.
                if (QString::fromStdString(e.what()) != aktualizacja::KomunikatRestartu())
                    throw;
                // The next pass starts from the version read anew, not from the one the build
                // began with.
                zapisana = WersjaBazy();
            }
        }
    } catch (...) {
        // The stop handler and the session state outlive this function, so they are reset on
        // failure just as at the normal end; otherwise later tests would run with this database
        // and this handler.
        ZDutils::UstawZatrzymanieProgramu({});
        UstawStanSesji(stan);
        throw;
    }
    ZDutils::UstawZatrzymanieProgramu({});
    UstawStanSesji(stan);
}

// A failed copy gives default settings; the caller below recognises this by the empty path and
// returns null.
db::ConnectionSettings testing_support::kopiaBazyWzorcowej(const QString &katalog, const QString &nazwa)
{
    const QString plik = QDir(katalog).filePath(nazwa + testing_support::rozszerzenieBazy());
    if (!testing_support::kopiujPlikBazy(wzorzec(), plik))
        return {};
    return testing_support::ustawieniaPliku(plik);
}

std::unique_ptr<db::Database> testing_support::otwartaKopiaBazyWzorcowej(const QString &katalog, const QString &nazwa,
                                                                        const QString &polaczenie)
{
    const db::ConnectionSettings s = kopiaBazyWzorcowej(katalog, nazwa);
    if (s.path.isEmpty())
        return nullptr;
    auto d = std::make_unique<db::Database>(polaczenie);
    d->setSettings(s);
    d->open();
    return d;
}

// ---- fixture --------------------------------------------------------------------------------------------------

void BazaTestowa::SetUp()
{
    ScriptedUi::SetUp();
    ZadeklarujTypyTestowe();
    // If this fails, the assertion ends SetUp and the test body is not run; TearDown still is, and
    // resetting the empty pointers does no harm.
    m_dbi = testing_support::otwartaKopiaBazyWzorcowej(m_dir.path(), QStringLiteral("baza"), QStringLiteral("DBi_JB"));
    ASSERT_TRUE(m_dbi);
    // A second connection with the settings of the first, so both logical databases work on the
    // same copy.
    m_db = std::make_unique<db::Database>(QStringLiteral("DB_JB"));
    m_db->setSettings(m_dbi->settings());
    m_db->open();

    // Starts from a default context, so a field not set below keeps no value from elsewhere. The
    // two raw pointers stay owned by the fixture.
    kontekst = KontekstSesji();
    kontekst.DBi_JB = m_dbi.get();
    kontekst.DB_JB = m_db.get();
    kontekst.ROK = QStringLiteral("19");
    kontekst.OKRES = QStringLiteral("4");
    kontekst.OKRES2 = 0;
    kontekst.DPOCZ = QDate(2019, 10, 1);
    kontekst.DKON = QDate(2019, 12, 31);
    kontekst.ID_JB = kJb;
    kontekst.ID_JST = kJst;
    kontekst.TYPJST = QStringLiteral("G");
    kontekst.MaUprawnienie = [](const QString &, const QString &) { return true; };
    kontekst.MaDostepDoJB = [](int) { return true; };
    // Comes last because it writes through the opened m_dbi.
    dodajJednostke(kJb);
}

// The year and the quarter are fixed: after czwartyKwartal("07") the key still names year "19".
KluczSprawozdania BazaTestowa::klucz(const QString &typ, int idJb, int czast, int podtyp)
{
    return {.ID_JST = kJst,
            .ID_JB = idJb,
            .okres = OkresSprawozdawczy(Rok{QStringLiteral("19")}, KodOkresu{QStringLiteral("4")}),
            .TYPSPR = typ,
            .PODTYP = podtyp,
            .CZAST = czast};
}

// The name serves as both the file name and the connection name. It must not be "baza", which is
// the file of the fixture's own database.
std::unique_ptr<db::Database> BazaTestowa::innaBaza(const QString &nazwa)
{
    return testing_support::otwartaKopiaBazyWzorcowej(m_dir.path(), nazwa, nazwa);
}

void BazaTestowa::TearDown()
{
    // The connections are closed in the reverse order of opening, before the base class takes its
    // part down.
    m_db.reset();
    m_dbi.reset();
    ScriptedUi::TearDown();
}

void BazaTestowa::wykonaj(const QString &sql, const QVariantList &p)
{
    m_dbi->execute(sql, p);
}

QVariant BazaTestowa::wartosc(const QString &sql, const QVariantList &p)
{
    return testing_support::wartosc(*m_dbi, sql, p);
}

void BazaTestowa::dodajJednostke(int idJb, const QString &typJst, const QString &typJb, const QString &rok)
{
    wykonaj(QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, REGON, REGON_2, WK, PK, GK, GT, PT, "
                           "TYPJST, TYP_JB, NAZWA, NAZWA_S) VALUES (?, '4', 0, ?, ?, '123456789', '00001', '02', "
                           "'61', '01', '1', '2', ?, ?, 'Szkoła Podstawowa nr 1', 'SP 1')"),
            {rok, kJst, idJb, typJst, typJb});
}

// Expects two digits of a year from 2000 on: "07" gives 2007 and the dates 2007-10-01 to
// 2007-12-31. OKRES stays "4" from SetUp. For "19" the unit's row would be added a second time.
void BazaTestowa::czwartyKwartal(const QString &rok)
{
    const int r = 2000 + rok.toInt();
    kontekst.ROK = rok;
    kontekst.DPOCZ = QDate(r, 10, 1);
    kontekst.DKON = QDate(r, 12, 31);
    dodajJednostke(kJb, QStringLiteral("G"), QStringLiteral("B"), rok);
}

// Adds the group's own row and its links to the members. The members' rows in JBOBS are not added
// here, and the links are always of year '19', whatever czwartyKwartal has set.
void BazaTestowa::grupa(int idGrupy, const QList<int> &czlonkowie)
{
    dodajJednostke(idGrupy, QStringLiteral("G"), QStringLiteral("G"));
    kontekst.ID_JB = idGrupy;
    for (int czlonek : czlonkowie)
        wykonaj(QStringLiteral("INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ID_JST, ROK, OKRES, OKRES2) VALUES (?, ?, ?, '19', '4', 0)"),
                {idGrupy, czlonek, kJst});
}

void BazaTestowa::dodajDaneJednostki(int idJb, const QVariant &dpocz, const QVariant &dkon, const QString &przew,
                                     const QString &skarbnik, int historia)
{
    // A missing date stays NULL. The server storage gets the value as it is, the other one ISO
    // text such as 2019-10-01.
    auto data = [this](const QVariant &d) {
        if (d.isNull())
            return QVariant();
        return serwer() ? d : QVariant(d.toDate().toString(Qt::ISODate));
    };
    wykonaj(QStringLiteral("INSERT INTO JBDOP (ID_JB, ID_JST, HISTORIA, PRZEWZARZ, SKARNIK, DPOCZ, DKON) VALUES "
                           "(?, ?, ?, ?, ?, ?, ?)"),
            {idJb, kJst, historia, przew, skarbnik, data(dpocz), data(dkon)});
}

int BazaTestowa::dodajPlan(const QString &typ, const QString &val1, const QString &val2, const QString &dzial,
                           const QString &rozdzial)
{
    // PODTYP is not given, so the storage assigns it. Empty optional texts are written as NULL,
    // while `val1` goes in unchanged.
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWPLAN (ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, VAL1, VAL2, DZIAL, "
                           "ROZDZIAL) VALUES (?, ?, '19', '4', 0, ?, ?, ?, ?, ?)"),
            {kJst, kJb, typ, val1, val2.isEmpty() ? QVariant() : QVariant(val2),
             dzial.isEmpty() ? QVariant() : QVariant(dzial), rozdzial.isEmpty() ? QVariant() : QVariant(rozdzial)});
    // The highest PODTYP is that of the row just added as long as the assigned numbers rise.
    return liczba(QStringLiteral("SELECT MAX(PODTYP) FROM JBSPRAWPLAN"));
}
