// An installation that kept its reports on a Firebird server since the
// oldest version the upgrade knows: its database, made as of that version on
// a real server process (not the embedded engine) and holding the rows such
// an installation keeps, is started by the program as a workstation starts
// it, through its server connection. The start brings it to the program's
// version with the structure of the pre-built database and every row kept;
// two more starts change nothing, and the server's table formats do not grow.
//
// It needs a server: tools/test-server.sh runs it on the server it starts,
// naming a folder of that server in ORVENA_TEST_FB_FOLDER
// ("address/port:/folder") and the server's administrator in ISC_USER and
// ISC_PASSWORD, the credentials its administrator's command works with.
// Without them the test is skipped. The databases it makes stay in that
// folder, which the server test removes. The administrator's command
// (ORVENA_PROGRAM_BAZA, with the workstations' user ORVENA_TEST_UZYTKOWNIK)
// brings such a database up in one run.
#include "PomocTestow.h"

#include "core/ui/PokazModalnie.h"
#include "core/ZDutils/Baza.h"
#include "core/schema/SchemaCatalogue.h"
#include "core/schema/WersjaBazy.h"
#include "core/start/SesjaFixture.h"
#include "dbupgrade/AktualizacjaBazy.h"
#include "dbupgrade/BudowaBazy.h"
#include "dbupgrade/ProgiAktualizacji.h"
#include "platform/base/WersjaProgramu.h"
#include "platform/db/PolaczenieDoOdczytu.h"
#include "shell/StartProgramu.h"
#include "shell/UserPass.h"

#include <QCoreApplication>
#include <QProcess>
#include <QDateTime>
#include <algorithm>

using pomoc::tekst;
using pomoc::wiersze;

namespace {

// The oldest version the ladders bring up: just below their first threshold.
QString najstarszaWersja()
{
    QStringList progi;
    for (const auto *lista : {&aktualizacja::KrokiPierwszegoPrzebiegu(), &aktualizacja::KrokiDrabiny()})
        for (const aktualizacja::TKrok &k : *lista)
            if (!k.prog.isEmpty())
                progi << k.prog;
    const QString pierwszy = *std::min_element(progi.begin(), progi.end(),
                                               [](const QString &a, const QString &b) { return PorownajWersje(a, b) < 0; });
    return pierwszy.section(QLatin1Char('.'), 0, 1);
}

// The rows of an installation, each written with the columns its table had
// in the database's version and read back by the same columns.
class DaneInstalacji {
public:
    explicit DaneInstalacji(QString wersja) : m_wersja(std::move(wersja)) {}

    void wstaw(db::Database &d, const QString &tabela, const QList<QPair<QString, QVariant>> &pola)
    {
        const auto &katalog = SchemaCatalogue();
        const auto teraz = katalog.tableAt(tabela, WersjaBazy());
        const auto wtedy = katalog.tableAt(tabela, m_wersja);
        if (!teraz || !wtedy)
            throw std::runtime_error(qPrintable(QStringLiteral("%1: no such table as of %2").arg(tabela, m_wersja)));
        QStringList nazwy, znaki;
        QVariantList wartosci;
        QStringList &kolumny = m_kolumny[tabela];
        for (const auto &p : pola) {
            if (!teraz->column(p.first))
                throw std::runtime_error(qPrintable(QStringLiteral("%1.%2: no such column").arg(tabela, p.first)));
            if (!wtedy->column(p.first))
                continue;   // newer than the database
            nazwy << p.first;
            znaki << QStringLiteral("?");
            wartosci << p.second;
            if (!kolumny.contains(p.first))
                kolumny << p.first;
        }
        pomoc::wykonaj(d, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, nazwy.join(QStringLiteral(", ")),
                                                                                znaki.join(QStringLiteral(", "))),
                       wartosci);
    }

    // Every row of the tables written, as "TABLE: value|value|...".
    QStringList odczytaj(db::Database &d) const
    {
        QStringList out;
        for (auto t = m_kolumny.cbegin(); t != m_kolumny.cend(); ++t)
            for (const QVariantList &r : wiersze(d, QStringLiteral("SELECT %1 FROM %2").arg(t.value().join(QStringLiteral(", ")), t.key()))) {
                QStringList p;
                for (const QVariant &v : r)
                    p << tekst(v);
                out << t.key() + QStringLiteral(": ") + p.join(QLatin1Char('|'));
            }
        out.sort();
        return out;
    }

private:
    QString m_wersja;
    QMap<QString, QStringList> m_kolumny;
};

// The entries of `przed` that `po` lacks, each as often as it lacks it.
QStringList brakujace(const QStringList &przed, QStringList po)
{
    QStringList out;
    for (const QString &w : przed) {
        const qsizetype i = po.indexOf(w);
        if (i < 0)
            out << w;
        else
            po.removeAt(i);
    }
    return out;
}

// The entries of one list missing from the other, both ways, at most a few.
std::string roznice(const QStringList &oczekiwane, const QStringList &jest)
{
    QString out;
    for (const QString &e : brakujace(oczekiwane, jest).mid(0, 8))
        out += QStringLiteral("\n- ") + e.left(400);
    for (const QString &e : brakujace(jest, oczekiwane).mid(0, 8))
        out += QStringLiteral("\n+ ") + e.left(400);
    return out.toStdString();
}

// The server: how many formats each user table has gone through.
QMap<QString, int> liczbyFormatow(db::Database &d)
{
    QMap<QString, int> out;
    for (const QVariantList &r : wiersze(d, QStringLiteral("SELECT TRIM(R.RDB$RELATION_NAME), COUNT(F.RDB$FORMAT) FROM RDB$RELATIONS R "
                                                           "LEFT JOIN RDB$FORMATS F ON F.RDB$RELATION_ID = R.RDB$RELATION_ID "
                                                           "WHERE R.RDB$SYSTEM_FLAG = 0 AND R.RDB$VIEW_BLR IS NULL "
                                                           "GROUP BY R.RDB$RELATION_NAME")))
        out.insert(tekst(r.value(0)), r.value(1).toInt());
    return out;
}

// The tables whose count differs, as "TABLE: before -> after".
std::string zmianyLiczb(const QMap<QString, int> &przed, const QMap<QString, int> &po)
{
    QStringList out;
    QStringList tabele = przed.keys() + po.keys();
    tabele.removeDuplicates();
    for (const QString &t : std::as_const(tabele))
        if (przed.value(t, -1) != po.value(t, -1))
            out << QStringLiteral("%1: %2 -> %3").arg(t).arg(przed.value(t, -1)).arg(po.value(t, -1));
    return out.join(QStringLiteral(", ")).toStdString();
}

// The program's start without its main window; the login is answered by the test.
class StartStacji : public TStartProgramu {
public:
    using TStartProgramu::TStartProgramu;

protected:
    void przygotujOknoGlowne() override {}
    void poZalogowaniu() override {}
    bool otworzPierwszyOkres() override
    {
        ADD_FAILURE() << "the installation's periods were not found: the new-period wizard was asked for";
        return false;
    }
};

class MigracjaSerwera : public SesjaFixture {
protected:
    void SetUp() override
    {
        SesjaFixture::SetUp();
        m_folder = qEnvironmentVariable("ORVENA_TEST_FB_FOLDER");
        m_uzytkownik = qEnvironmentVariable("ISC_USER", QStringLiteral("SYSDBA"));
        m_haslo = qEnvironmentVariable("ISC_PASSWORD");
        if (m_folder.isEmpty() || m_haslo.isEmpty())
            GTEST_SKIP() << "no Firebird server: tools/test-server.sh runs this test on its own server "
                            "(ORVENA_TEST_FB_FOLDER, ISC_USER, ISC_PASSWORD)";
        while (m_folder.endsWith(QLatin1Char('/')))
            m_folder.chop(1);
        // The workstation reaches the database through the server.
        m_sciezka = sciezka(QStringLiteral("instalacja"));
        ini("configJB", "GDBPath", m_sciezka);
        ini("configJB", "UserInterbase", m_uzytkownik);
        ini("configJB", "PasswordInterbase", m_haslo);
        ini("configJB", "PathTemp", dir.filePath(QStringLiteral("Temp")));
        ini("configJB", "PathBufor", dir.filePath(QStringLiteral("Bufor")));
        // The login dialog, answered as the user logs in.
        UstawPokazywanieModalne([](QDialog &d) {
            if (!qobject_cast<TfrmUserPass *>(&d)) {
                ADD_FAILURE() << "unexpected window " << d.metaObject()->className();
                return int(QDialog::Rejected);
            }
            return int(QDialog::Accepted);
        });
    }

    void TearDown() override
    {
        UstawPokazywanieModalne(nullptr);
        UserPass::ZwolnijFormularz();
        SesjaFixture::TearDown();
    }

    // A database of this run in the server's folder.
    QString sciezka(const QString &nazwa) const
    {
        return QStringLiteral("%1/%2-%3-%4.fdb")
            .arg(m_folder, nazwa)
            .arg(QCoreApplication::applicationPid())
            .arg(QDateTime::currentMSecsSinceEpoch());
    }

    db::ConnectionSettings ustawienia(const QString &sciezkaBazy) const
    {
        db::ConnectionSettings s;
        s.engine = db::Engine::Firebird;
        s.path = sciezkaBazy;
        s.userName = m_uzytkownik;
        s.password = m_haslo;
        return s;
    }

    // One start of the program at a workstation, ended when it has logged in
    // (or stopped); true when it got to the login. Its messages in `komunikaty`.
    bool uruchom(QStringList *komunikaty)
    {
        dmMainJB::ZwolnijDtmMainJB();
        zamknijPomocnicza();
        dialogs->clear();
        bool udany = false;
        {
            StartStacji start(logger.get());
            udany = start.Uruchom();
            trybSerwera = ZDutils::JestInterBase();
        }
        UserPass::ZwolnijFormularz();
        dmMainJB::ZwolnijDtmMainJB();
        komunikaty->clear();
        for (const ui::MessageRequest &m : dialogs->messages())
            *komunikaty << m.text;
        return udany;
    }

    QString m_folder, m_uzytkownik, m_haslo, m_sciezka;
    bool trybSerwera = false;   // the last start worked in server mode
};

// What an installation of that time kept: its JST, budget units (one of them
// in two dated versions), the units of two periods, users, report headers of
// several types in versions with the register of current ones, their rows,
// the plans of the Rb-3x and Rb-50 reports and balance-sheet positions.
void wypelnij(db::Database &d, DaneInstalacji &dane)
{
    const QString jst = QStringLiteral("Gmina Żółkiewka");
    d.startTransaction();
    dane.wstaw(d, QStringLiteral("PARAMS"), {{"TYPUZYTK", "J"}, {"IDJST", 1061}, {"TYPJST", "G"}, {"JEDB", "T"}, {"WK", "06"},
                                            {"PK", "15"}, {"GK", "09"}, {"GT", "2"}, {"PT", "1"}, {"NAZWA", jst},
                                            {"WOJEWODZTWO", QStringLiteral("lubelskie")}, {"POWIAT", QStringLiteral("krasnostawski")},
                                            {"GMINA", QStringLiteral("Żółkiewka")}, {"RIOW", QStringLiteral("RIO w Lublinie")}});
    // Two quarters this program opened ("B"), each marked with its quarter and "000".
    const struct {
        const char *rok, *okres;
        QDate od, doDnia;
    } okresy[] = {{"05", "4", {2005, 10, 1}, {2005, 12, 31}}, {"06", "2", {2006, 4, 1}, {2006, 6, 30}}};
    for (const auto &o : okresy)
        dane.wstaw(d, QStringLiteral("OKRESD"), {{"ROK", o.rok}, {"OKRES", o.okres}, {"OKRES2", 0}, {"TYPOKRESU", "K"},
                                                {"OPERATOR", "ADM"}, {"OPZAM", QString::fromLatin1(o.okres) + QStringLiteral("000")},
                                                {"OPOTW", "B"}, {"DPOCZ", o.od}, {"DKON", o.doDnia}});
    const struct {
        int id, historia;
        const char *nazwa, *typ;
        QDate od, doDnia;
    } jednostki[] = {
        {1, 0, "Szkoła Podstawowa nr 1 w Żółkiewce", "J", {2002, 12, 31}, {2005, 12, 31}},
        {1, 1, "Zespół Szkół w Żółkiewce", "J", {2006, 1, 1}, {2080, 12, 31}},
        {2, 0, "Gminny Ośrodek Pomocy Społecznej", "J", {2002, 12, 31}, {2080, 12, 31}},
        {3, 0, "Zakład Gospodarki Komunalnej", "Z", {2003, 1, 1}, {2080, 12, 31}},
    };
    for (const auto &j : jednostki)
        dane.wstaw(d, QStringLiteral("JBDOP"), {{"ID_JB", j.id}, {"ID_JST", 1061}, {"HISTORIA", j.historia},
                                               {"URZAD", QString::fromUtf8(j.nazwa)}, {"MIEJSC", QStringLiteral("Żółkiewka")},
                                               {"KODPOCZ", "22-335"}, {"REGON", "000123456"}, {"TYP_JB", j.typ}, {"OBSLUG", "T"},
                                               {"OPERATOR", "ADM"}, {"DPOCZ", j.od}, {"DKON", j.doDnia}});
    for (const auto &o : okresy)
        for (const auto &j : jednostki)
            if (j.od <= o.doDnia && j.doDnia >= o.doDnia)
                dane.wstaw(d, QStringLiteral("JBOBS"), {{"ROK", o.rok}, {"OKRES", o.okres}, {"OKRES2", 0}, {"ID_JST", 1061},
                                                       {"ID_JB", j.id}, {"NAZWA", QString::fromUtf8(j.nazwa)}, {"TYP_JB", j.typ},
                                                       {"OPERATOR", "ADM"}});
    dane.wstaw(d, QStringLiteral("USER_"), {{"USERID", "JKO"}, {"USER_", QStringLiteral("Janina Kowalczyk")}, {"RIGHTS", "U"},
                                           {"POSITION_", QStringLiteral("Skarbnik")}, {"OPERATOR", "ADM"}, {"PTYPE", 0},
                                           {"IMIE", QStringLiteral("Janina")}, {"NAZWISKO", QStringLiteral("Kowalczyk")}});

    // Headers: unit, period, type, version, approved on; the register points at the last version.
    const struct {
        int idspraw, jb;
        const char *rok, *okres, *typ;
        int wersja;
        QDate zatwierdzone;
    } naglowki[] = {
        {1, 1, "05", "4", "D", 0, {2006, 1, 20}}, {2, 1, "05", "4", "D", 1, {2006, 2, 3}}, {3, 1, "05", "4", "W", 0, {}},
        {4, 1, "05", "4", "Z", 0, {2006, 1, 25}}, {5, 1, "05", "4", "N", 0, {}},           {6, 1, "05", "4", "RB33", 0, {}},
        {7, 1, "05", "4", "RB34", 0, {}},         {8, 3, "05", "4", "RB50", 0, {}},         {9, 1, "05", "4", "BILJ", 0, {2006, 3, 31}},
        {10, 2, "06", "2", "W", 0, {}},
    };
    for (const auto &n : naglowki) {
        dane.wstaw(d, QStringLiteral("JBSPRAWOZD"), {{"IDSPRAW", n.idspraw}, {"ID_JB", n.jb}, {"ID_JST", 1061}, {"ROK", n.rok},
                                                    {"OKRES", n.okres}, {"OKRES2", 0}, {"TYPSPR", n.typ}, {"PODTYP", 0},
                                                    {"WERSJA", n.wersja}, {"DATAROZP", QDate(2006, 1, 10)},
                                                    {"DATAZAK", n.zatwierdzone.isValid() ? QVariant(n.zatwierdzone) : QVariant()},
                                                    {"OPERATOR", "JKO"}, {"KTO", QStringLiteral("Janina Kowalczyk")}});
        const bool ostatnia = std::none_of(std::begin(naglowki), std::end(naglowki), [&](const auto &m) {
            return m.jb == n.jb && qstrcmp(m.rok, n.rok) == 0 && qstrcmp(m.okres, n.okres) == 0 && qstrcmp(m.typ, n.typ) == 0
                && m.wersja > n.wersja;
        });
        if (ostatnia)
            dane.wstaw(d, QStringLiteral("JBSPRAWAKT"), {{"ID_JB", n.jb}, {"ID_JST", 1061}, {"ROK", n.rok}, {"OKRES", n.okres},
                                                        {"OKRES2", 0}, {"TYPSPR", n.typ}, {"PODTYP", 0}, {"WERSJA", n.wersja},
                                                        {"IDSPRAW", n.idspraw}, {"PRZEKAZ", "1"}, {"OBOW", "1"}});
    }
    const auto wiersz = [](int idspraw, int jb, const char *rok, const char *kwartal, QList<QPair<QString, QVariant>> pola) {
        pola.prepend({"KWARTAL", kwartal});
        pola.prepend({"ROK", rok});
        pola.prepend({"ID_JST", 1061});
        pola.prepend({"ID_JB", jb});
        pola.prepend({"IDSPRAW", idspraw});
        return pola;
    };
    for (int idspraw : {1, 2}) {
        dane.wstaw(d, QStringLiteral("JBD2"), wiersz(idspraw, 1, "05", "4", {{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"PAR", "0830"},
                                                                           {"R1", 1250.5}, {"R4", 1200.25 + idspraw}, {"R5", 0.01}}));
        dane.wstaw(d, QStringLiteral("JBD2"), wiersz(idspraw, 1, "05", "4", {{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"PAR", "0920"},
                                                                           {"R1", 40.0}, {"R4", 38.17}}));
    }
    dane.wstaw(d, QStringLiteral("JBW2"), wiersz(3, 1, "05", "4", {{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"PAR", "4010"},
                                                                 {"R1", 98000.0}, {"R4", 97500.75}, {"R9", 499.25}}));
    dane.wstaw(d, QStringLiteral("JBW2"), wiersz(10, 2, "06", "2", {{"DZIAL", "852"}, {"ROZDZIAL", "85219"}, {"PAR", "4210"},
                                                                  {"R1", 5000.0}, {"R4", 1234.56}}));
    dane.wstaw(d, QStringLiteral("JBZ2"), wiersz(4, 1, "05", "4", {{"E", 15000.0}, {"EKO", 12000.0}, {"E1", 3000.0}}));
    dane.wstaw(d, QStringLiteral("JBN2"), wiersz(5, 1, "05", "4", {{"N", 820.4}, {"NKO", 820.4}}));
    dane.wstaw(d, QStringLiteral("JBRB33"), wiersz(6, 1, "05", "4", {{"RODZ", "P"}, {"DZIAL", "900"}, {"ROZDZIAL", "90011"},
                                                                   {"KOD", "1"}, {"PAR", "0970"}, {"R1", 300.0}, {"R4", 275.5}}));
    dane.wstaw(d, QStringLiteral("JBRB34"), wiersz(7, 1, "05", "4", {{"CZESC", "A"}, {"SYMBOL", "80101"}, {"KOD", "1"}, {"DZIAL", "801"},
                                                                   {"ROZDZIAL", "80101"}, {"PAR", "0830"}, {"R1", 700.0}, {"R4", 650.0}}));
    dane.wstaw(d, QStringLiteral("JBRB50"), wiersz(8, 3, "05", "4", {{"CZESC", "A"}, {"SYMBOL", "1"}, {"KODN", "1"}, {"KOD", "1"},
                                                                   {"DZIAL", "750"}, {"ROZDZIAL", "75011"}, {"PAR", "2010"}, {"KW1", 1800.0},
                                                                   {"KW2", 1750.0}}));
    // Balance-sheet positions of the unit: the position, opening and closing balances.
    const struct {
        int pozycja;
        double pocz, kon;
    } bilans[] = {{1, 125000.0, 131250.5}, {2, 98000.0, 99500.0}, {30, 27000.0, 31750.5}};
    for (const auto &b : bilans)
        dane.wstaw(d, QStringLiteral("JBBILJ"), wiersz(9, 1, "05", "4", {{"ID_BILPOZ", b.pozycja}, {"ZESTAW", "A"}, {"SPOCZ", b.pocz},
                                                                       {"SKON", b.kon}, {"DAT_SPR", QDate(2006, 3, 31)}}));
    const struct {
        const char *typ, *dzial, *rozdzial;
    } plany[] = {{"RB33", "900", "90011"}, {"RB34", "801", "80101"}, {"RB50", "750", "75011"}};
    int podtyp = 0;
    for (const auto &p : plany)
        dane.wstaw(d, QStringLiteral("JBSPRAWPLAN"), {{"PODTYP", ++podtyp}, {"ID_JST", 1061}, {"ID_JB", 1}, {"ROK", "05"},
                                                     {"KWARTAL", "4"}, {"OKRES2", 0}, {"TYPSPR", p.typ}, {"DZIAL", p.dzial},
                                                     {"ROZDZIAL", p.rozdzial}, {"VAL1", QStringLiteral("Plan %1").arg(p.typ)},
                                                     {"VAL2", "01"}, {"TYMCZ", "N"}});
    d.commit();
}

// A database as of `wersja` made on the server and filled as an installation
// of that time kept it; its rows as text.
QStringList zbudujInstalacje(const db::ConnectionSettings &s, const QString &wersja, DaneInstalacji &dane)
{
    {
        BudowaBazy b;
        b.ustawWersje(wersja);
        b.utworzBaze(s);
    }
    db::Database baza(QStringLiteral("DB_INSTALACJA"));
    baza.setSettings(s);
    baza.open();
    // Through the server, not the embedded engine: the server names this connection's own process.
    EXPECT_EQ(tekst(pomoc::wartosc(baza, QStringLiteral("SELECT RDB$GET_CONTEXT('SYSTEM', 'NETWORK_PROTOCOL') FROM RDB$DATABASE"))),
              QStringLiteral("TCPv4"));
    EXPECT_EQ(tekst(pomoc::wartosc(baza, QStringLiteral("SELECT PARSTR FROM CONF WHERE KOD = 'WerPl'"))), wersja);
    wypelnij(baza, dane);
    return dane.odczytaj(baza);
}

} // namespace

TEST_F(MigracjaSerwera, ADatabaseOfTheOldestVersionIsBroughtUpThroughTheServerAndTwoMoreStartsChangeNothing)
{
    const QString wersja = najstarszaWersja();
    const db::ConnectionSettings s = ustawienia(m_sciezka);
    ASSERT_TRUE(s.path.contains(QLatin1Char(':'))) << "not a server path: " << s.path.toStdString();
    DaneInstalacji dane(wersja);
    const QStringList przed = zbudujInstalacje(s, wersja, dane);

    // The first start brings the database up and, as the oldest databases
    // need, ends asking for a restart; the next one gets to the login.
    // The balance dictionaries of 2011 and 2012 tell the user to correct the
    // balance sheets of those years; nothing else is said.
    QStringList komunikaty;
    const bool pierwszy = uruchom(&komunikaty);
    komunikaty.removeIf([](const QString &k) { return k.startsWith(QStringLiteral("Uaktualniono pozycje bilansu dla roku 201")); });
    EXPECT_FALSE(pierwszy);
    ASSERT_EQ(komunikaty.size(), 1) << komunikaty.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(komunikaty.first().startsWith(aktualizacja::KomunikatRestartu())) << komunikaty.first().toStdString();
    ASSERT_TRUE(uruchom(&komunikaty)) << komunikaty.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(trybSerwera);
    EXPECT_EQ(Konfiguracja().WersjaBazy, WersjaBazy());

    db::Database &b = baza();
    for (const char *kod : {"WerPl", "WerP"}) {
        const QList<QVariantList> w = pomoc::wiersze(b, QStringLiteral("SELECT PARSTR, PARDAT FROM CONF WHERE KOD = ?"), {QString::fromLatin1(kod)});
        ASSERT_EQ(w.size(), 1) << kod;
        EXPECT_EQ(tekst(w[0][0]), WersjaBazy()) << kod;
        EXPECT_EQ(w[0][1].toDate(), DataWersjiBazy()) << kod;
    }
    {
        // The pre-built database of the program, made on the same server.
        const db::ConnectionSettings wzor = ustawienia(sciezka(QStringLiteral("wzor")));
        BudowaBazy().utworzBaze(wzor);
        db::Database w(QStringLiteral("DB_WZOR"));
        w.setSettings(wzor);
        w.open();
        const QStringList oczekiwana = pomoc::struktura(w), jest = pomoc::struktura(b);
        EXPECT_TRUE(jest == oczekiwana) << "structure:" << roznice(oczekiwana, jest);
    }
    const QStringList po = dane.odczytaj(b);
    const QStringList utracone = brakujace(przed, po);
    EXPECT_TRUE(utracone.isEmpty()) << utracone.size() << " rows lost or changed:\n" << utracone.join(QLatin1Char('\n')).toStdString()
                                    << roznice(przed, po);

    // Two more starts: nothing changes, and no table gets a new format.
    const QString zrzut = pomoc::zrzut(b);
    const QMap<QString, int> formaty = pomoc::formatyTabel(b), liczby = liczbyFormatow(b);
    zamknijPomocnicza();
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(uruchom(&komunikaty));
        EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join(QLatin1Char('\n')).toStdString();
        db::Database &d = baza();
        const QString teraz = pomoc::zrzut(d);
        EXPECT_TRUE(teraz == zrzut) << "the start changed the database:"
                                    << roznice(zrzut.split(QLatin1Char('\n')), teraz.split(QLatin1Char('\n')));
        const QMap<QString, int> formatyTeraz = pomoc::formatyTabel(d), liczbyTeraz = liczbyFormatow(d);
        EXPECT_TRUE(formatyTeraz == formaty) << "format numbers: " << zmianyLiczb(formaty, formatyTeraz);
        EXPECT_TRUE(liczbyTeraz == liczby) << "formats: " << zmianyLiczb(liczby, liczbyTeraz);
        zamknijPomocnicza();
    }
}

// The administrator's command brings a database of the oldest version up in
// one run: where a workstation would be asked to start again, the command
// connects anew and goes on to the repairs of every start and the rights.
TEST_F(MigracjaSerwera, TheAdministratorsCommandBringsAnOldestDatabaseUpInOneRun)
{
    const QString program = qEnvironmentVariable("ORVENA_PROGRAM_BAZA");
    const QString uzytkownik = qEnvironmentVariable("ORVENA_TEST_UZYTKOWNIK");
    if (program.isEmpty() || uzytkownik.isEmpty())
        GTEST_SKIP() << "tools/test-server.sh names the command (ORVENA_PROGRAM_BAZA) and the workstations' user";
    const QString wersja = najstarszaWersja();
    const db::ConnectionSettings s = ustawienia(sciezka(QStringLiteral("polecenie")));
    DaneInstalacji dane(wersja);
    const QStringList przed = zbudujInstalacje(s, wersja, dane);
    const auto uruchomPolecenie = [&](QString *wyjscie) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ISC_USER"), m_uzytkownik);
        env.insert(QStringLiteral("ISC_PASSWORD"), m_haslo);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, {s.path, uzytkownik});
        p.closeWriteChannel();
        if (!p.waitForFinished(600000)) {
            p.kill();
            p.waitForFinished();
            return -1;
        }
        QStringList linie = QString::fromUtf8(p.readAll()).split(QLatin1Char('\n'));
        linie.removeIf([](const QString &l) { return l.contains(QStringLiteral("numRowsAffected")); });
        *wyjscie = linie.join(QLatin1Char('\n'));
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    QString wyjscie;
    ASSERT_EQ(uruchomPolecenie(&wyjscie), 0) << wyjscie.toStdString();
    EXPECT_TRUE(wyjscie.contains(QStringLiteral("jest w wersji %1 (była %2)").arg(WersjaBazy(), wersja))) << wyjscie.toStdString();
    EXPECT_FALSE(wyjscie.contains(QStringLiteral("Program zakończy teraz pracę"))) << wyjscie.toStdString();
    EXPECT_TRUE(wyjscie.contains(QStringLiteral("Użytkownik %1 ma prawa").arg(uzytkownik))) << wyjscie.toStdString();

    db::Database b(QStringLiteral("DB_PO_POLECENIU"));
    b.setSettings(s);
    b.open();
    EXPECT_EQ(tekst(pomoc::wartosc(b, QStringLiteral("SELECT PARSTR FROM CONF WHERE KOD = 'WerPl'"))), WersjaBazy());
    // The repairs of every start ran: their record is there.
    EXPECT_EQ(pomoc::wiersze(b, QStringLiteral("SELECT KOD FROM CONF WHERE KOD = ?"), {TAktualizacjaBazy::KodSzybkiegoStartu()}).size(), 1)
        << wyjscie.toStdString();
    const QStringList utracone = brakujace(przed, dane.odczytaj(b));
    EXPECT_TRUE(utracone.isEmpty()) << utracone.join(QLatin1Char('\n')).toStdString();
    // The workstations' user may read every table and view and take values
    // of every generator: (what lacks the right, as the server lists it)
    const struct {
        const char *co;
        const char *sql;
    } prawa[] = {
        {"tables and views", "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                             "AND RDB$RELATION_NAME NOT IN (SELECT RDB$RELATION_NAME FROM RDB$USER_PRIVILEGES "
                             "WHERE RDB$USER = ? AND RDB$PRIVILEGE = 'S')"},
        {"generators", "SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                       "AND RDB$GENERATOR_NAME NOT IN (SELECT RDB$RELATION_NAME FROM RDB$USER_PRIVILEGES "
                       "WHERE RDB$USER = ? AND RDB$PRIVILEGE = 'G')"},
    };
    for (const auto &p : prawa) {
        QStringList bez;
        for (const QVariantList &w : pomoc::wiersze(b, QString::fromLatin1(p.sql), {uzytkownik}))
            bez << w.value(0).toString();
        EXPECT_TRUE(bez.isEmpty()) << p.co << ": " << bez.join(QLatin1Char(' ')).toStdString();
    }
    EXPECT_GT(pomoc::wartosc(b, QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")).toInt(), 0);
    // Its reader, as which the workstations run the rule scripts' queries,
    // may read every table but the users' one and nothing else.
    const QString czytelnik = db::PolaczenieDoOdczytu::uzytkownikOdczytu(uzytkownik);
    QStringList bezOdczytu;
    for (const QVariantList &w : pomoc::wiersze(
             b, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                               "AND RDB$VIEW_BLR IS NULL AND RDB$RELATION_NAME NOT IN (SELECT RDB$RELATION_NAME FROM "
                               "RDB$USER_PRIVILEGES WHERE RDB$USER = ? AND RDB$PRIVILEGE = 'S')"),
             {czytelnik}))
        bezOdczytu << w.value(0).toString();
    EXPECT_EQ(bezOdczytu, QStringList{QStringLiteral("USER_")});
    EXPECT_EQ(pomoc::wartosc(b, QStringLiteral("SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = ? AND RDB$PRIVILEGE <> 'S'"),
                             {czytelnik})
                  .toInt(),
              0);
    const QString zrzut = pomoc::zrzut(b);
    b.close();

    // A second run finds nothing to do.
    ASSERT_EQ(uruchomPolecenie(&wyjscie), 0) << wyjscie.toStdString();
    EXPECT_TRUE(wyjscie.contains(QStringLiteral("(była %1)").arg(WersjaBazy()))) << wyjscie.toStdString();
    b.open();
    EXPECT_TRUE(pomoc::zrzut(b) == zrzut);
}
