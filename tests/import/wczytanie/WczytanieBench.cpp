// A county's quarter loaded from the import buffer: units, each with a
// revenue report (Rb-27S) and an expenditure report (Rb-28S) in the buffer
// tables, loaded by the program (the version choice, the copy, the chapter
// sums, the registry), and then loaded again over the reports it loaded (a
// county's resend, "Yes to all"), by a user without a password and once more
// by a user with one (logged in, asked the password for each report it
// reopens, the prompts answered by the scripted dialog and checked by the
// program's own check), each against a yardstick that does the same work in
// bare Qt SQL on its own connection and nothing more (see the yardstick
// below). The values each side wrote are compared row by row. The two run in
// turns, five times each on emptied tables, and the medians are compared.
// The first load is compared besides with the floor of its steps: the same
// yardstick without a step of its own, every key numbered by it (or given
// back by the server) rather than looked up.
// Prints the times and their ratios (a measurement, not a limit: a loaded
// machine moves it).
//
// The same fixture, small, in the normal run: the progress names the unit,
// the report and the count, and a cancel between reports leaves every
// finished report loaded whole and nothing of the others.
//
// The read half: the county's revenue and expenditure members (the writer's
// layouts, the units' rows in one member of its type, or in several when the
// units' records pass the bound of one member) read into the buffer by the
// engine against a bare shapelib loop with prepared inserts.
//
// The benchmark's size: ORVENA_BENCH_JEDNOSTKI units (300 unless set; 100,
// 300 and 1,000 show how the times grow); its short run in the normal suite:
// 3 units, one turn.
#include "support/GolePolaczenie.h"
#include "support/Pomiar.h"
#include "../ArchiwumImportu.h"
#include "../BazaImportu.h"
#include "core/HasloUzytkownika.h"
#include "core/Users.h"
#include "core/dmMainJB.h"
#include "core/schema/SchemaCatalogue.h"
#include "import/bufor/BuforImportu.h"
#include "import/wczytanie/KopiaSprawozdania.h"
#include "import/wczytanie/WczytanieDoBazy.h"

#include "platform/db/Introspection.h"
#include "platform/db/Statement.h"
#include "platform/ui/ScriptedDialogService.h"
#include "support/TestDb.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <shapefil.h>

using namespace import;
using ui::Button;

namespace {

constexpr int kBuf = 7;
constexpr int kPierwszaJb = 1000;

int liczbaJednostek()
{
    const int n = qEnvironmentVariableIntValue("ORVENA_BENCH_JEDNOSTKI");
    return n > 0 ? n : testing_support::wielkoscPomiaru(300, 3);
}

// Turns of each side.
int rund()
{
    return testing_support::wielkoscPomiaru(5, 1);
}

double mediana(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

QString lista(const QList<double> &v)
{
    QStringList t;
    for (double x : v)
        t << QString::number(x, 'f', 0);
    return t.join(QLatin1Char('/'));
}

// What a load left in the database, as text, for the value check: of each
// table the rows of each report (named by its unit and type, not by the
// keys the storage gave), in the order of the table's key, every column but
// the keys.
QStringList obrazTabeli(db::Database &b, const QString &tabela)
{
    const QStringList kolumny = b.structure().columnNames(tabela);
    const QString klucz = kolumny.value(0).toUpper();
    const bool naglowek = tabela == QLatin1String("JBSPRAWOZD");
    const QString sql = QStringLiteral("SELECT h.ID_JB, h.TYPSPR, t.* FROM %1 t JOIN JBSPRAWOZD h ON h.IDSPRAW=t.IDSPRAW "
                                       "ORDER BY h.ID_JB, h.TYPSPR, %2")
                            .arg(tabela, naglowek ? QStringLiteral("t.WERSJA")
                                         : tabela == QLatin1String("JBSPRAWAKT") ? QStringLiteral("t.WERSJA")
                                         : tabela == QLatin1String("JBSPRAWOZDPARAMS") ? QStringLiteral("t.NAZWA")
                                                                                       : QStringLiteral("t.") + klucz);
    db::Statement s(b, sql);
    s.exec();
    QVector<db::FieldDef> pola;
    const auto w = s.rows(&pola);
    QStringList obraz;
    for (const auto &r : w) {
        QStringList t = {tabela, r[0].toString().trimmed(), r[1].toString().trimmed()};
        for (int i = 2; i < pola.size(); ++i) {
            const QString n = pola.at(i).name.toUpper();
            if (n == QLatin1String("IDSPRAW") || (!naglowek && n == klucz) || n == QLatin1String("IDSPRAWOZDPARAMS"))
                continue;
            const QVariant &v = r[i];
            const QString wartosc = v.isNull() ? QStringLiteral("NULL")
                : v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 15)
                                                  : v.toString().trimmed();
            t << n + QLatin1Char('=') + wartosc;
        }
        obraz << t.join(QLatin1Char('|'));
    }
    return obraz;
}

const QStringList kTabeleWczytania = {QStringLiteral("JBSPRAWOZD"), QStringLiteral("JBSPRAWAKT"), QStringLiteral("JBSPRAWOZDPARAMS"),
                                      QStringLiteral("JBD2"),       QStringLiteral("JBW2"),       QStringLiteral("JBD2SUM"),
                                      QStringLiteral("JBW2SUM")};

QStringList obrazWczytania(db::Database &b)
{
    QStringList o;
    for (const QString &t : kTabeleWczytania)
        o << obrazTabeli(b, t);
    return o;
}

// The rows where two pictures differ (the first few), empty when they agree.
QStringList roznice(const QStringList &program, const QStringList &miara)
{
    QStringList r;
    for (int i = 0; i < std::max(program.size(), miara.size()) && r.size() < 6; ++i)
        if (program.value(i) != miara.value(i))
            r << QStringLiteral("program: %1\nmiara:   %2").arg(program.value(i, QStringLiteral("(brak)")),
                                                           miara.value(i, QStringLiteral("(brak)")));
    return r;
}

// The program's load broken on purpose, one table at a time (its result
// changed in a transaction rolled back afterwards): the value check must
// tell each from the yardstick's. The short run checks it after its turn.
struct Zepsucie {
    QString tabela, sql;
};
QList<Zepsucie> zepsucia(db::Database &b)
{
    const auto pierwszy = [&b](const QString &t) {
        return QStringLiteral("%1=(SELECT MIN(%1) FROM %2)").arg(b.structure().columnNames(t).value(0), t);
    };
    return {
        {QStringLiteral("JBSPRAWOZD"), QStringLiteral("UPDATE JBSPRAWOZD SET ZDARZIMP=0 WHERE ") + pierwszy(QStringLiteral("JBSPRAWOZD"))},
        {QStringLiteral("JBSPRAWAKT"), QStringLiteral("UPDATE JBSPRAWAKT SET IDSPRAW=NULL WHERE IDSPRAW=(SELECT MAX(IDSPRAW) FROM JBSPRAWAKT)")},
        {QStringLiteral("JBSPRAWOZDPARAMS"),
         QStringLiteral("DELETE FROM JBSPRAWOZDPARAMS WHERE IDSPRAWOZDPARAMS=(SELECT MAX(IDSPRAWOZDPARAMS) FROM JBSPRAWOZDPARAMS)")},
        {QStringLiteral("JBD2"), QStringLiteral("UPDATE JBD2 SET R4=R4+0.01 WHERE ") + pierwszy(QStringLiteral("JBD2"))},
        // Two rows of a report in the other's place: the order of the rows.
        {QStringLiteral("JBW2"), QStringLiteral("UPDATE JBW2 SET PAR=CASE WHEN PAR='400' THEN '410' ELSE '400' END "
                                                "WHERE %1 IN (SELECT MIN(%1) FROM JBW2 UNION SELECT MIN(%1)+1 FROM JBW2)")
                                     .arg(b.structure().columnNames(QStringLiteral("JBW2")).value(0))},
        {QStringLiteral("JBD2SUM"), QStringLiteral("UPDATE JBD2SUM SET AR1=AR1+0.01 WHERE ") + pierwszy(QStringLiteral("JBD2SUM"))},
        {QStringLiteral("JBW2SUM"), QStringLiteral("UPDATE JBW2SUM SET APAR='0' WHERE ") + pierwszy(QStringLiteral("JBW2SUM"))},
    };
}

class WczytanieBench : public BazaImportu {
protected:
    void SetUp() override
    {
        BazaImportu::SetUp();
        dialogi = std::make_shared<ui::ScriptedDialogService>();
        zamiana = std::make_unique<ui::DialogServiceOverride>(dialogi);
    }

    // `jednostek` units of the database and their D and W reports in the
    // buffer: unit j's D is IDSPRAW 2j, its W 2j+1.
    void bufor(int jednostek, int wierszyD, int wierszyW)
    {
        db::Database &b = baza();
        b.startTransaction();
        db::Statement jb(b, QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, REGON, REGON_2, NAZWA) "
                                           "VALUES ('19', '4', 0, ?, ?, ?, '00000', ?)"));
        db::Statement nag(b, QStringLiteral("INSERT INTO BUF_JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, "
                                            "PODTYP, WERSJA, CZAST, STAMP, DATAZAK, DAT_SKW, ZDARZIMP, OPERATOR, BUF_ID) "
                                            "VALUES (?, ?, ?, '19', '4', 0, ?, 0, 0, 0, ?, ?, ?, 0, 'IMP', ?)"));
        const QString wiersz = QStringLiteral(
            "INSERT INTO BUF_%1 (IDD, IDSPRAW, ID_JB, ID_JST, REGON, REGON_2, ROK, KWARTAL, DAT_SKW, DZIAL, ROZDZIAL, STATUS, "
            "PAR, PAR4, R1, R4, R9, R10, BUF_ID) VALUES (?, ?, ?, ?, ?, '00000', '19', '4', ?, ?, ?, '0', ?, '0', ?, ?, ?, ?, ?)");
        db::Statement wd(b, wiersz.arg(QStringLiteral("JBD2")));
        db::Statement ww(b, wiersz.arg(QStringLiteral("JBW2")));
        const QDate zak(2020, 1, 20), skw(2020, 1, 15);
        int idd = 1;
        for (int j = 0; j < jednostek; ++j) {
            const int idJb = kPierwszaJb + j;
            const QString regon = QStringLiteral("%1").arg(100000000 + j, 9, 10, QLatin1Char('0'));
            jb.bindAll({kJst, idJb, regon, QStringLiteral("Jednostka %1").arg(j + 1, 3, 10, QLatin1Char('0'))}).execute();
            for (const auto &[typ, id, liczba, st] : {std::tuple{QStringLiteral("D"), 2 * idJb, wierszyD, &wd},
                                                       std::tuple{QStringLiteral("W"), 2 * idJb + 1, wierszyW, &ww}}) {
                nag.bindAll({id, idJb, kJst, typ, QStringLiteral("S%1").arg(id), zak, skw, kBuf}).execute();
                for (int r = 0; r < liczba; ++r) {
                    // Rows spread over chapters, a few per paragraph, amounts with cents.
                    st->bindAll({idd++, id, idJb, kJst, regon, skw, QStringLiteral("%1").arg(600 + r / 40),
                                 QStringLiteral("%1").arg(60000 + r / 4),
                                 QStringLiteral("%1").arg(r % 4 * 10 + 400, 4, 10, QLatin1Char('0')), (j * 7 + r * 13) / 100.0,
                                 (j + r) / 100.0, r / 4.0, 0.01 * (r % 3), kBuf})
                        .execute();
                }
            }
        }
        b.commit();
    }

    WczytanieDoBazy silnik()
    {
        WczytanieDoBazy w(baza(), kBuf);
        w.Dzisiaj = QDate(2020, 2, 10);
        w.SprawdzHaslo = [] { return true; };
        return w;
    }

    // The rows of a table that belong to each database report, as
    // (unit, type) -> count of rows in force.
    QMap<QString, int> wierszeRaportow(const QString &tabela)
    {
        QMap<QString, int> m;
        for (const QVariantList &r :
             wiersze(QStringLiteral("SELECT s.ID_JB, s.TYPSPR, COUNT(*) FROM %1 w JOIN JBSPRAWOZD s ON s.IDSPRAW=w.IDSPRAW "
                                    "WHERE w.STATUS='0' GROUP BY s.ID_JB, s.TYPSPR")
                         .arg(tabela)))
            m.insert(r[0].toString() + r[1].toString(), r[2].toInt());
        return m;
    }

    std::shared_ptr<ui::ScriptedDialogService> dialogi;
    std::unique_ptr<ui::DialogServiceOverride> zamiana;
};

// Progress before each report with the unit's name, the report and the count;
// the cancel answered before the sixth report leaves the first five whole
// (rows and chapter sums with them) and nothing of the rest, and the buffer
// as it was.
TEST_F(WczytanieBench, PostepIPrzerwanieMiedzySprawozdaniami)
{
    bufor(5, 3, 4);
    dialogi->answer(Button::Yes);
    dialogi->answer(Button::Ok);
    WczytanieDoBazy w = silnik();
    QStringList postep;
    w.Postep = [&](const PostepWczytania &p) {
        postep << QStringLiteral("%1|%2|%3/%4").arg(p.jednostka, p.sprawozdanie).arg(p.numer).arg(p.liczba);
        return p.numer < 6;
    };
    EXPECT_FALSE(w.WczytajWszystkie());
    EXPECT_EQ(postep, (QStringList{QStringLiteral("Jednostka 001|Rb-27S wersja 0|1/10"), QStringLiteral("Jednostka 001|Rb-28S wersja 0|2/10"),
                                   QStringLiteral("Jednostka 002|Rb-27S wersja 0|3/10"), QStringLiteral("Jednostka 002|Rb-28S wersja 0|4/10"),
                                   QStringLiteral("Jednostka 003|Rb-27S wersja 0|5/10"), QStringLiteral("Jednostka 003|Rb-28S wersja 0|6/10")}));
    EXPECT_TRUE(w.Wynik().przerwane);
    EXPECT_EQ(w.Wynik().wczytane, 5);
    EXPECT_EQ(w.Wynik().odrzucone, 0);
    EXPECT_TRUE(dialogi->messages().last().text.startsWith(QStringLiteral("Wczytywanie zakończone (przerwane).\nWczytano sprawozdań: 5")))
        << dialogi->messages().last().text.toStdString();

    const QString j1 = QString::number(kPierwszaJb), j2 = QString::number(kPierwszaJb + 1),
                  j3 = QString::number(kPierwszaJb + 2);
    EXPECT_EQ(wierszeRaportow(QStringLiteral("JBD2")), (QMap<QString, int>{{j1 + "D", 3}, {j2 + "D", 3}, {j3 + "D", 3}}));
    EXPECT_EQ(wierszeRaportow(QStringLiteral("JBW2")), (QMap<QString, int>{{j1 + "W", 4}, {j2 + "W", 4}}));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD")), 5);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWAKT")), 5);
    // Every loaded report has its chapter sums; no row or sum points at a header that is not there.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(DISTINCT IDSPRAW) FROM JBD2SUM")), 3);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(DISTINCT IDSPRAW) FROM JBW2SUM")), 2);
    for (const QString &t : {QStringLiteral("JBD2"), QStringLiteral("JBW2"), QStringLiteral("JBD2SUM"), QStringLiteral("JBW2SUM")})
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDSPRAW NOT IN (SELECT IDSPRAW FROM JBSPRAWOZD)").arg(t)), 0)
            << t.toStdString();
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWOZD WHERE BUF_ID=?"), {kBuf}), 10);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBW2 WHERE BUF_ID=?"), {kBuf}), 20);
}

TEST_F(WczytanieBench, PowiatZaKwartalWobecGolegoKopiowania)
{
    if (!testing_support::pomiarCzasu() && !testing_support::krotkiPomiar())
        GTEST_SKIP() << "benchmark: set ORVENA_BENCH=1 (the bench label does)";
    const int jednostek = liczbaJednostek();
    constexpr int wierszyD = 200, wierszyW = 400;
    bufor(jednostek, wierszyD, wierszyW);
    const int wierszy = jednostek * (wierszyD + wierszyW);
    db::Database &b = baza();
    const bool serwer = b.isServer();

    // What the yardstick knows before its time starts, as a program written
    // for this one load would: the columns shared with the buffer, the keys'
    // generators, the chapter sums' amounts.
    KopiaSprawozdania kopia(b, kBuf);
    PamiecStruktury struktura(b);
    struct Tabela {
        QString nazwa, klucz, generator;
        QStringList kolumny;
    };
    QMap<QString, Tabela> tabele;
    for (const QString &t : {QStringLiteral("JBD2"), QStringLiteral("JBW2"), QStringLiteral("JBD2SUM"), QStringLiteral("JBW2SUM")}) {
        Tabela &o = tabele[t];
        o.nazwa = t;
        o.klucz = struktura.kolumny(t).value(0).toUpper();
        o.generator = serwer ? QString() : struktura.generatorKlucza(t);
        if (!t.endsWith(QLatin1String("SUM")))
            o.kolumny = kopia.WspolneKolumny(QStringLiteral("BUF_") + t, t, {o.klucz, QStringLiteral("IDSPRAW")});
    }
    const QStringList kolNag = kopia.WspolneKolumny(QStringLiteral("BUF_JBSPRAWOZD"), QStringLiteral("JBSPRAWOZD"),
                                                    {QStringLiteral("IDSPRAW"), QStringLiteral("DATAWYSLANIA"), QStringLiteral("ZMIANA")});
    const QDate dzisiaj(2020, 2, 10), koniecOkresu(2019, 12, 31);

    // The tables emptied before each turn, and read once (outside the
    // time), so that Firebird collects the deleted rows then and not in the
    // middle of whichever side reads them first.
    const auto wyczysc = [&] {
        for (const QString &tab : {QStringLiteral("JBD2SUM"), QStringLiteral("JBW2SUM"), QStringLiteral("JBD2"), QStringLiteral("JBW2"),
                                   QStringLiteral("JBSPRAWAKT"), QStringLiteral("JBSPRAWOZDPARAMS"), QStringLiteral("JBSPRAWOZD")})
            if (b.tableExists(tab)) {
                sql(QStringLiteral("DELETE FROM %1").arg(tab));
                liczba(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tab));
            }
    };

    // The user with a password, logged in as the program logs in (the
    // users' checks read the session's database: a connection of its own
    // on the same database, as the program's session has).
    TdtmMainJB sesja;
    sesja.DB_JB->setSettings(b.settings());
    sesja.DB_JB->open();
    dmMainJB::UstawDtmMainJB(&sesja);
    struct KoniecSesji {
        ~KoniecSesji()
        {
            Users::WyczyscUzytkownika();
            dmMainJB::UstawDtmMainJB(nullptr);
        }
    } koniecSesji;
    const QString hasloUzytkownika = QStringLiteral("Hasło powiatu 2026");
    sql(QStringLiteral("DELETE FROM USER_ WHERE USERID='POW'"));
    sql(QStringLiteral("INSERT INTO USER_ (USERID, USER_, RIGHTS, OPERATOR, PTYPE, PAS, LOGIN) VALUES ('POW', 'Powiat', 'U', "
                       "'ADM', 1, ?, 'POWIAT')"),
        {HasloUzytkownika::Skrot(hasloUzytkownika)});
    dialogi->answerText(hasloUzytkownika);
    ASSERT_TRUE(Users::ZalogujUzytkownika(QStringLiteral("POWIAT")));
    dialogi->clear();

    // The program, with its progress window's callback: the first load, or
    // the same buffer loaded again over what it loaded ("Yes to all" to the
    // reload question) by a user without a password or by the user with one.
    enum Wczytanie { Pierwsze, Ponowne, PonowneZHaslem };
    const auto wczytaj = [&](Wczytanie co) -> double {
        dialogi->clear();
        dialogi->answer(Button::Yes);
        if (co != Pierwsze)
            dialogi->answer(Button::YesToAll);
        dialogi->answer(Button::Ok);
        if (co == PonowneZHaslem)
            for (int i = 0; i < 2 * jednostek; ++i)
                dialogi->answerText(hasloUzytkownika);
        WczytanieDoBazy w(baza(), kBuf);
        w.Dzisiaj = QDate(2020, 2, 10);
        if (co != PonowneZHaslem) {
            w.SprawdzHaslo = [] { return true; };
            w.HasloBezPytania = [] { return true; };
        }
        int zgloszen = 0;
        w.Postep = [&](const PostepWczytania &) {
            ++zgloszen;
            return true;
        };
        QElapsedTimer t;
        t.start();
        const bool ok = w.WczytajWszystkie();
        const double ms = t.nsecsElapsed() / 1e6;
        EXPECT_TRUE(ok) << w.Wynik().Podsumowanie().toStdString();
        EXPECT_EQ(w.Wynik().wczytane, 2 * jednostek);
        EXPECT_EQ(zgloszen, 2 * jednostek);
        // The password asked for each report it reopened, each answer the user's.
        int hasel = 0;
        for (const auto &r : dialogi->records())
            hasel += r.shown == ui::ScriptedDialogService::Shown::TextPrompt;
        EXPECT_EQ(hasel, co == PonowneZHaslem ? 2 * jednostek : 0);
        EXPECT_EQ(dialogi->unscripted(), 0);
        return ms;
    };

    // The yardstick: the same work in bare Qt SQL on a connection of its
    // own, in one transaction, each value read once. For each buffered
    // report (read with the load's other lookups at the start) in a savepoint
    // of its own: the header with the buffer's columns and the load's marks
    // (start date, import mark, data source, count of saves), the
    // current-version row with the period's flags, the export and import
    // dates, the rows in the buffer's key order, and the chapter sums from
    // the rows just written (codes trimmed, a code counted by its number
    // only when it is digits alone, each amount rounded to the cent before
    // it is summed). On SQLite the rows' and sums' keys are numbered in the
    // statement, the generator moved once at the end (the per-row key
    // triggers left idle, as the program leaves them). The reload does the
    // same over the reports it finds by their current-version rows: the
    // header updated, the parameters, findings, remarks, rows and sums of the
    // report deleted and written anew.
    const db::ConnectionSettings ustawienia = b.settings();
    const auto liczbaZKodu = [serwer](const QString &w) {
        return QStringLiteral("CASE WHEN %1 %2 THEN CAST(%1 AS INTEGER) ELSE 0 END")
            .arg(w, serwer ? QStringLiteral("SIMILAR TO '[0-9]+'") : QStringLiteral("NOT GLOB '*[^0-9]*'"));
    };
    const auto tekstSum = [&](const QString &wiersze) {
        const Tabela &s = tabele[wiersze + QStringLiteral("SUM")];
        const QStringList kwoty = import::KwotyTabelRozdzialow().value(QStringLiteral("BUF_") + wiersze);
        QStringList cel = {"IDSPRAW", "ID_JB", "ID_JST", "ROK", "KWARTAL", "DZIAL", "ROZDZIAL", "STATUS", "APAR"};
        QStringList wyr = {"CAST(? AS INTEGER)", "MAX(ID_JB)", "MAX(ID_JST)", "MAX(ROK)", "MAX(KWARTAL)", "DZ", "RO", "'1'",
                           QStringLiteral("CAST(%1+%2+SUM(PN) AS VARCHAR(20))").arg(liczbaZKodu("DZ"), liczbaZKodu("RO"))};
        QStringList x = {"COALESCE(TRIM(DZIAL),'') AS DZ", "COALESCE(TRIM(ROZDZIAL),'') AS RO", "ID_JB", "ID_JST", "ROK", "KWARTAL",
                         liczbaZKodu("COALESCE(TRIM(PAR),'')||COALESCE(TRIM(PAR4),'')") + " AS PN"};
        for (int i = 0; i < kwoty.size(); ++i) {
            cel << QStringLiteral("A") + kwoty.at(i);
            wyr << QStringLiteral("COALESCE(SUM(K%1),0)/CAST(100 AS DOUBLE PRECISION)").arg(i);
            x << QStringLiteral("ROUND(%1*100,0) AS K%2").arg(kwoty.at(i)).arg(i);
        }
        const QString porzadek = serwer ? QStringLiteral("DZ, RO") : QStringLiteral("DZ COLLATE BINARY, RO COLLATE BINARY");
        if (!serwer) {
            cel.prepend(s.klucz);
            wyr.prepend(QStringLiteral("?+ROW_NUMBER() OVER (ORDER BY %1)").arg(porzadek));
        }
        return QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM (SELECT %4 FROM %5 WHERE IDSPRAW=? AND STATUS='0') X "
                              "GROUP BY DZ, RO ORDER BY %6")
            .arg(s.nazwa, cel.join(QLatin1Char(',')), wyr.join(QLatin1Char(',')), x.join(QLatin1Char(',')), wiersze, porzadek);
    };
    const auto tekstWierszy = [&](const Tabela &t) {
        const QString lista = t.kolumny.join(QLatin1Char(','));
        if (serwer)
            return QStringLiteral("INSERT INTO %1 (%2,IDSPRAW) SELECT %2,CAST(? AS INTEGER) FROM BUF_%1 WHERE IDSPRAW=? AND BUF_ID=? "
                                  "ORDER BY %3")
                .arg(t.nazwa, lista, t.klucz);
        return QStringLiteral("INSERT INTO %1 (%3,%2,IDSPRAW) SELECT ?+ROW_NUMBER() OVER (ORDER BY %3),%2,CAST(? AS INTEGER) "
                              "FROM BUF_%1 WHERE IDSPRAW=? AND BUF_ID=? ORDER BY %3")
            .arg(t.nazwa, lista, t.klucz);
    };
    // A buffered report's key (ROK, OKRES, OKRES2, ID_JST, ID_JB, TYPSPR,
    // PODTYP, CZAST), and its header's columns (kolNag) as the buffer gives
    // them, with the load's marks.
    const auto kluczBufora = [](const QSqlRecord &B) {
        return QVariantList{B.value(QStringLiteral("ROK")),    B.value(QStringLiteral("OKRES")),
                            B.value(QStringLiteral("OKRES2")), B.value(QStringLiteral("ID_JST")),
                            B.value(QStringLiteral("ID_JB")),  B.value(QStringLiteral("TYPSPR")).toString().trimmed(),
                            B.value(QStringLiteral("PODTYP")), B.value(QStringLiteral("CZAST"))};
    };
    const auto wartosciNaglowka = [&](const QSqlRecord &B) {
        QVariantList naglowek;
        for (const QString &k : kolNag) {
            const QVariant v = B.value(k);
            const QString t = v.toString().trimmed();
            naglowek << (k == QLatin1String("DATAROZP") ? (v.isNull() ? QVariant(dzisiaj) : v)
                         : k == QLatin1String("ZDARZIMP")  ? QVariant(2)
                         : k == QLatin1String("ZRODLODAN") ? QVariant(t.isEmpty() ? QStringLiteral("D") : t)
                                                           : v);
        }
        return naglowek;
    };
    // `kroki`: the first load's floor of every step, the same work with
    // nothing of a yardstick's own: besides the rows' and the sums' keys, the
    // headers' and the parameters' numbered by it as well on SQLite (their
    // generators read once and moved once, the storage's per-row triggers
    // left idle), on the server the header's key given back by its INSERT,
    // instead of the header looked up by its key after it is written.
    const auto miara = [&](bool ponownie, bool kroki = false) -> double {
        double ms = 0;
        {
            QSqlDatabase d = testing_support::golePolaczenie(ustawienia, QStringLiteral("GOLE_KOPIOWANIE"));
            EXPECT_TRUE(d.open()) << d.lastError().text().toStdString();
            QElapsedTimer t;
            t.start();
            EXPECT_TRUE(d.transaction()) << d.lastError().text().toStdString();
            QHash<QString, std::shared_ptr<QSqlQuery>> przygotowane;
            const auto wykonaj = [&](const QString &sql, const QVariantList &w = {}) -> QSqlQuery & {
                auto &q = przygotowane[sql];
                if (!q) {
                    q = std::make_shared<QSqlQuery>(d);
                    q->setForwardOnly(true);
                    EXPECT_TRUE(q->prepare(sql)) << q->lastError().text().toStdString() << "\n" << sql.toStdString();
                }
                for (int i = 0; i < w.size(); ++i)
                    q->bindValue(i, w.at(i));
                EXPECT_TRUE(q->exec()) << q->lastError().text().toStdString() << "\n" << sql.toStdString();
                return *q;
            };
            // The keys' generators, read once and moved once (SQLite).
            QMap<QString, qint64> klucze;
            for (const Tabela &tab : tabele)
                if (!tab.generator.isEmpty()) {
                    wykonaj(QStringLiteral("INSERT OR IGNORE INTO GEN_VALUES (NAME, VAL) VALUES (?, 0)"), {tab.generator});
                    QSqlQuery &q = wykonaj(QStringLiteral("SELECT VAL FROM GEN_VALUES WHERE NAME=?"), {tab.generator});
                    EXPECT_TRUE(q.next());
                    klucze[tab.nazwa] = q.value(0).toLongLong();
                    q.finish();
                }
            const QString genNaglowka = serwer ? QString() : struktura.generatorKlucza(QStringLiteral("JBSPRAWOZD"));
            const QString genParametru = serwer ? QString() : struktura.generatorKlucza(QStringLiteral("JBSPRAWOZDPARAMS"));
            QMap<QString, qint64> kluczeKrokow;
            if (kroki)
                for (const QString &g : {genNaglowka, genParametru})
                    if (!g.isEmpty()) {
                        wykonaj(QStringLiteral("INSERT OR IGNORE INTO GEN_VALUES (NAME, VAL) VALUES (?, 0)"), {g});
                        QSqlQuery &q = wykonaj(QStringLiteral("SELECT VAL FROM GEN_VALUES WHERE NAME=?"), {g});
                        EXPECT_TRUE(q.next());
                        kluczeKrokow[g] = q.value(0).toLongLong();
                        q.finish();
                    }
            // The buffered headers and the period's flags of each type.
            QList<QSqlRecord> naglowki;
            {
                QSqlQuery &q = wykonaj(QStringLiteral("SELECT * FROM BUF_JBSPRAWOZD WHERE BUF_ID=? ORDER BY IDSPRAW"), {kBuf});
                while (q.next())
                    naglowki << q.record();
                q.finish();
            }
            QHash<QString, QVariantList> flagi;
            for (const QString &typ : {QStringLiteral("D"), QStringLiteral("W")}) {
                QSqlQuery &q = wykonaj(QStringLiteral("SELECT PRZEKAZ, OBOW, PRZEKPUSTE FROM JBS_TYPOKR WHERE TYPSPR=? AND OKRES=? AND OKRES2=?"),
                                       {typ, QStringLiteral("4"), 0});
                flagi[typ] = q.next() ? QVariantList{q.value(0), q.value(1), q.value(2)} : QVariantList{QVariant(), QVariant(), QVariant()};
                q.finish();
            }
            const QString kluczRaportu = QStringLiteral("ROK=? AND OKRES=? AND OKRES2=? AND ID_JST=? AND ID_JB=? AND TYPSPR=? AND PODTYP=? AND CZAST=?");
            // The reload leaves the report's type, subtype and version as they are.
            const QStringList staleKolumny = {QStringLiteral("TYPSPR"), QStringLiteral("PODTYP"), QStringLiteral("WERSJA")};
            QStringList znaki(kolNag.size(), QStringLiteral("?")), przypisania;
            for (const QString &k : kolNag)
                if (!staleKolumny.contains(k))
                    przypisania << k + QStringLiteral("=?");
            for (const QSqlRecord &B : naglowki) {
                const QString typ = B.value(QStringLiteral("TYPSPR")).toString().trimmed();
                const QString wiersze = QStringLiteral("JB") + typ + QStringLiteral("2");
                const QVariantList klucz = kluczBufora(B);
                const QVariantList naglowek = wartosciNaglowka(B);
                QVariantList zmiana;
                for (int i = 0; i < kolNag.size(); ++i)
                    if (!staleKolumny.contains(kolNag.at(i)))
                        zmiana << naglowek.at(i);
                wykonaj(QStringLiteral("SAVEPOINT RAPORT"));
                int n = 0;
                if (kroki && serwer) {
                    QSqlQuery &q = wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZD (%1,ZMIANA) VALUES (%2,1) RETURNING IDSPRAW")
                                               .arg(kolNag.join(QLatin1Char(',')), znaki.join(QLatin1Char(','))),
                                           naglowek);
                    EXPECT_TRUE(q.next());
                    n = q.value(0).toInt();
                    q.finish();
                } else if (kroki) {
                    n = int(++kluczeKrokow[genNaglowka]);
                    wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW,%1,ZMIANA) VALUES (?,%2,1)")
                                .arg(kolNag.join(QLatin1Char(',')), znaki.join(QLatin1Char(','))),
                            QVariantList{n} + naglowek);
                }
                if (kroki) {
                    wykonaj(QStringLiteral("INSERT INTO JBSPRAWAKT (ROK,OKRES,OKRES2,ID_JST,ID_JB,TYPSPR,PODTYP,CZAST,WERSJA,IDSPRAW,"
                                           "DAT_SKW,PRZEKAZ,OBOW,PRZEKPUSTE) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                            klucz + QVariantList{B.value(QStringLiteral("WERSJA")), n, koniecOkresu} + flagi.value(typ));
                } else if (!ponownie) {
                    wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZD (%1,ZMIANA) VALUES (%2,1)").arg(kolNag.join(QLatin1Char(',')), znaki.join(QLatin1Char(','))),
                            naglowek);
                    QSqlQuery &q = wykonaj(QStringLiteral("SELECT IDSPRAW FROM JBSPRAWOZD WHERE ") + kluczRaportu + QStringLiteral(" AND WERSJA=?"),
                                           klucz + QVariantList{B.value(QStringLiteral("WERSJA"))});
                    EXPECT_TRUE(q.next());
                    n = q.value(0).toInt();
                    q.finish();
                    wykonaj(QStringLiteral("INSERT INTO JBSPRAWAKT (ROK,OKRES,OKRES2,ID_JST,ID_JB,TYPSPR,PODTYP,CZAST,WERSJA,IDSPRAW,"
                                           "DAT_SKW,PRZEKAZ,OBOW,PRZEKPUSTE) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                            klucz + QVariantList{B.value(QStringLiteral("WERSJA")), n, koniecOkresu} + flagi.value(typ));
                } else {
                    QSqlQuery &q = wykonaj(QStringLiteral("SELECT IDSPRAW FROM JBSPRAWAKT WHERE ") + kluczRaportu, klucz);
                    EXPECT_TRUE(q.next());
                    n = q.value(0).toInt();
                    q.finish();
                    wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET %1,ZMIANA=COALESCE(ZMIANA,0)+1 WHERE IDSPRAW=?").arg(przypisania.join(QLatin1Char(','))),
                            zmiana + QVariantList{n});
                    for (const QString &tab : {QStringLiteral("JBSPRAWOZDPARAMS"), QStringLiteral("JBBLEDY"), wiersze,
                                               wiersze + QStringLiteral("SUM"), QStringLiteral("JBUWAGI")})
                        wykonaj(QStringLiteral("DELETE FROM %1 WHERE IDSPRAW=?").arg(tab), {n});
                }
                const bool kluczParametru = kroki && !genParametru.isEmpty();
                const QString parametr = kluczParametru
                    ? QStringLiteral("INSERT INTO JBSPRAWOZDPARAMS (IDSPRAWOZDPARAMS,IDSPRAW,NAZWA,WARTOSC,OPIS) VALUES (?,?,?,?,?)")
                    : QStringLiteral("INSERT INTO JBSPRAWOZDPARAMS (IDSPRAW,NAZWA,WARTOSC,OPIS) VALUES (?,?,?,?)");
                const auto wstawParametr = [&](const QVariantList &w) {
                    wykonaj(parametr, kluczParametru ? QVariantList{++kluczeKrokow[genParametru]} + w : w);
                };
                const QVariant wyslanie = B.value(QStringLiteral("DATAWYSLANIA"));
                wstawParametr({n, QStringLiteral("DATA_EKPORT"), DataJakoLiczba(wyslanie.isNull() ? QDateTime() : wyslanie.toDateTime()),
                               QStringLiteral("Data eksportu sprawozdania z jednostki")});
                wstawParametr({n, QStringLiteral("DATA_IMPORT"), DataJakoLiczba(QDateTime(dzisiaj, QTime(0, 0))),
                               QStringLiteral("Data importu  sprawozdania")});
                const QVariant idB = B.value(QStringLiteral("IDSPRAW"));
                for (const QString &tab : {wiersze, wiersze + QStringLiteral("SUM")}) {
                    const bool sumy = tab.endsWith(QLatin1String("SUM"));
                    QVariantList w = sumy ? QVariantList{n, n} : QVariantList{n, idB, kBuf};
                    if (!serwer)
                        w.prepend(klucze.value(tab));
                    const int wstawione = wykonaj(sumy ? tekstSum(wiersze) : tekstWierszy(tabele[tab]), w).numRowsAffected();
                    klucze[tab] += wstawione;
                }
                wykonaj(QStringLiteral("RELEASE SAVEPOINT RAPORT"));
            }
            for (const Tabela &tab : tabele)
                if (!tab.generator.isEmpty())
                    wykonaj(QStringLiteral("UPDATE GEN_VALUES SET VAL=? WHERE NAME=?"), {klucze.value(tab.nazwa), tab.generator});
            for (auto g = kluczeKrokow.cbegin(); g != kluczeKrokow.cend(); ++g)
                wykonaj(QStringLiteral("UPDATE GEN_VALUES SET VAL=? WHERE NAME=?"), {g.value(), g.key()});
            EXPECT_EQ(naglowki.size(), 2 * jednostek);
            przygotowane.clear();
            EXPECT_TRUE(d.commit()) << d.lastError().text().toStdString();
            ms = t.nsecsElapsed() / 1e6;
        }
        QSqlDatabase::removeDatabase(QStringLiteral("GOLE_KOPIOWANIE"));
        return ms;
    };

    // The value check: what the program wrote against what the yardstick
    // wrote, table by table, row by row; and in the short run, the program's
    // result broken on purpose in each table must be told apart.
    const auto sprawdz = [&](const QStringList &program, const QStringList &wynikMiary, const QString &co) {
        EXPECT_EQ(program.filter(QRegularExpression(QStringLiteral("^JB[DW]2\\|"))).size(), wierszy) << co.toStdString();
        EXPECT_EQ(program.filter(QRegularExpression(QStringLiteral("^JBSPRAWOZD\\|"))).size(), 2 * jednostek) << co.toStdString();
        const QStringList r = roznice(program, wynikMiary);
        EXPECT_TRUE(r.isEmpty()) << co.toStdString() << ": the program and the yardstick differ\n"
                                 << r.join(QLatin1Char('\n')).toStdString();
    };
    QList<QPair<QString, QStringList>> zepsute;
    const auto zepsuj = [&] {
        for (const Zepsucie &z : zepsucia(b)) {
            b.startTransaction();
            b.execute(z.sql);
            zepsute.append({z.tabela, obrazWczytania(b)});
            b.rollback();
        }
    };

    // Both in turns on the same emptied tables, so that both meet the
    // machine as it is at the time; each turn's program and yardstick are a
    // pair, and the median of the pairs' ratios is printed. A turn is a
    // first load and the reload over it. The yardsticks of the first load
    // (the same work, and the floor of its steps) run before the program's
    // first load in every other turn and after it in the others.
    const int rundy = rund();
    QList<double> wczytania, kopie, ponowne, ponowneKopie, zHaslem, zHaslemKopie, krokiKopie;
    for (int r = 0; r < rundy; ++r) {
        QStringList obrazKrokow, obrazKopii;
        if (r % 2) {
            wyczysc();
            krokiKopie << miara(false, true);
            obrazKrokow = obrazWczytania(b);
            wyczysc();
            kopie << miara(false);
            obrazKopii = obrazWczytania(b);
        }
        wyczysc();
        wczytania << wczytaj(Pierwsze);
        const QStringList programPierwsze = obrazWczytania(b);
        if (r % 2)
            sprawdz(programPierwsze, obrazKrokow, QStringLiteral("the first load against the floor of its steps"));
        if (testing_support::krotkiPomiar() && r == 0)
            zepsuj();
        ponowne << wczytaj(Ponowne);
        const QStringList programPonowne = obrazWczytania(b);
        zHaslem << wczytaj(PonowneZHaslem);
        const QStringList programZHaslem = obrazWczytania(b);
        if (HasFailure())
            return;
        wyczysc();
        // The yardstick's first load, timed in the turns where it comes after
        // the program's; in the others the state the reloads start from.
        const double kopia = miara(false);
        if (r % 2 == 0) {
            kopie << kopia;
            obrazKopii = obrazWczytania(b);
        }
        sprawdz(programPierwsze, obrazKopii, QStringLiteral("the first load"));
        for (const auto &[tabela, obraz] : zepsute) {
            const QStringList r2 = roznice(obraz, obrazKopii);
            EXPECT_FALSE(r2.isEmpty()) << "the program broken in " << tabela.toStdString() << " passes the value check";
            EXPECT_TRUE(r2.join(QLatin1Char('\n')).contains(QStringLiteral("program: ") + tabela + QLatin1Char('|'))
                        || r2.join(QLatin1Char('\n')).contains(QStringLiteral("miara:   ") + tabela + QLatin1Char('|')))
                << tabela.toStdString() << "\n" << r2.join(QLatin1Char('\n')).toStdString();
        }
        zepsute.clear();
        ponowneKopie << miara(true);
        sprawdz(programPonowne, obrazWczytania(b), QStringLiteral("the reload"));
        zHaslemKopie << miara(true);
        sprawdz(programZHaslem, obrazWczytania(b), QStringLiteral("the reload by a user with a password"));
        if (r % 2 == 0) {
            wyczysc();
            krokiKopie << miara(false, true);
            sprawdz(programPierwsze, obrazWczytania(b), QStringLiteral("the first load against the floor of its steps"));
        }
        if (HasFailure())
            return;
    }
    const auto wiersz = [&](const char *co, const QList<double> &p, const QList<double> &m) {
        const double ms = mediana(p), mg = mediana(m);
        QList<qint64> pn, mn;
        for (const double x : p)
            pn << qint64(x * 1e6);
        for (const double x : m)
            mn << qint64(x * 1e6);
        std::printf("[ bench    ] bench_import_wczytanie: %s %s ratio %.2f (%d units, %d reports, %d rows: the program %.0f ms / "
                    "the same work in bare SQL %.0f ms (medians), values checked, the median of the ratios of %d pairs of "
                    "turns: %s / %s ms)\n",
                    co, testing_support::engineName().toUtf8().constData(), testing_support::medianaIlorazow(pn, mn), jednostek,
                    2 * jednostek, wierszy, ms, mg, rundy, lista(p).toUtf8().constData(), lista(m).toUtf8().constData());
    };
    wiersz("load", wczytania, kopie);
    wiersz("load against the floor of its steps", wczytania, krokiKopie);
    wiersz("reload", ponowne, ponowneKopie);
    wiersz("reload by a user with a password", zHaslem, zHaslemKopie);
}

class OdczytBench : public ArchiwumImportu {};

// The county's revenue and expenditure members read into the buffer by the
// engine (the members read, units and headers made, the rows written, the
// buffer checks) against a bare program on its own connection: the same
// members read by a loop over shapelib and their rows, with a unit and a
// header for each unit, inserted by prepared statements, one transaction
// per member. The buffer is emptied before each member for both, outside the
// time; both run in turns, five times each, and the medians are compared.
TEST_F(OdczytBench, PowiatZaKwartalWczytanyDoBufora)
{
    if (!testing_support::pomiarCzasu() && !testing_support::krotkiPomiar())
        GTEST_SKIP() << "benchmark: set ORVENA_BENCH=1 (the bench label does)";
    const int jednostek = liczbaJednostek();
    // The rows' classification is the dictionaries' (the checks find nothing to report).
    db::Database &b = baza();
    b.startTransaction();
    for (int dz = 600; dz < 610; ++dz)
        for (int ro = 60000; ro < 60100; ++ro) {
            b.execute(QStringLiteral("DELETE FROM S_ROZDZ WHERE DZIAL=? AND ROZDZIAL=?"), {QString::number(dz), QString::number(ro)});
            b.execute(QStringLiteral("INSERT INTO S_ROZDZ (DZIAL, ROZDZIAL, HIST, DPOCZ, DKON) VALUES (?, ?, 0, ?, NULL)"),
                      {QString::number(dz), QString::number(ro), QDate(2000, 1, 1)});
        }
    for (const QString &slownik : {QStringLiteral("S_PARD"), QStringLiteral("S_PARW")})
        for (const QString &par : {QStringLiteral("400"), QStringLiteral("401"), QStringLiteral("402"), QStringLiteral("403")}) {
            b.execute(QStringLiteral("DELETE FROM %1 WHERE PAR=?").arg(slownik), {par});
            b.execute(QStringLiteral("INSERT INTO %1 (PAR, HIST, DPOCZ, DKON, GPW) VALUES (?, 0, ?, NULL, 'GMPW')").arg(slownik),
                      {par, QDate(2000, 1, 1)});
        }
    b.commit();
    // A member holds at most CzlonDbf::LimitRekordow records: a larger
    // county's units come in several archives (groups of units), each read
    // into the buffer on its own, as the engine reads any file.
    struct Czlon {
        QString typ, katalog, plik, tabela;
        int jednostek, wierszy;
    };
    QList<Czlon> czlony;
    for (const auto &[typ, naJednostke] : {std::pair{QStringLiteral("D"), 200}, std::pair{QStringLiteral("W"), 400}}) {
        const int wGrupie = int(import::CzlonDbf::LimitRekordow / naJednostke);
        for (int od = 0, grupa = 1; od < jednostek; od += wGrupie, ++grupa) {
            const int doJ = std::min(jednostek, od + wGrupie);
            QList<QVariantMap> rekordy;
            for (int j = od; j < doJ; ++j) {
                const QString regon = QStringLiteral("%1").arg(100000000 + j, 9, 10, QLatin1Char('0'));
                for (int r = 0; r < naJednostke; ++r)
                    rekordy << wspolne({{"DZIAL", QStringLiteral("%1").arg(600 + r / 40)},
                                        {"ROZDZIAL", QStringLiteral("%1").arg(60000 + r / 4)},
                                        {"STATUS", "0"}, {"PAR", QStringLiteral("%1").arg(r % 4 * 10 + 4000, 4, 10, QLatin1Char('0'))},
                                        {"R1", (j * 7 + r * 13) / 100.0}, {"R4", (j + r) / 100.0}},
                                       kPierwszaJb + j, regon);
            }
            const QString k = katalog(QStringLiteral("powiat_%1_%2").arg(typ).arg(grupa));
            const QString plik = typ + QStringLiteral("9456101JB.DBF");
            czlon(k, plik, polaCzlonu(typ), rekordy);
            czlony.append({typ, k, plik, QStringLiteral("BUF_JB") + typ + QStringLiteral("2"), doJ - od, int(rekordy.size())});
        }
    }

    // The buffer emptied before each member, outside the time of both. The
    // rows deleted are collected by Firebird at the next read of their
    // tables: that is the emptying's cost, not the reading's, and the bare
    // program reads nothing, so the emptied tables are read here and both
    // start from a collected buffer. The collection's time is printed apart.
    QList<double> sprzatania;
    const auto oproznij = [&] {
        import::CzyscBufor(baza(), kBuf);
        QElapsedTimer t;
        t.start();
        for (const QString &tabela : import::TabeleCzyszczoneBufora())
            if (baza().tableExists(tabela))
                liczba(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BUF_ID=%2").arg(tabela).arg(kBuf));
        sprzatania << t.nsecsElapsed() / 1e6;
    };

    // The engine, one member after another.
    const auto wczytaj = [&](const Czlon &c) -> double {
        oproznij();
        auto s = silnik();
        QElapsedTimer t;
        t.start();
        EXPECT_TRUE(s->WczytajDoBufora(c.plik, c.katalog)) << dialogs->texts().join(u'\n').toStdString();
        const double ms = t.nsecsElapsed() / 1e6;
        EXPECT_EQ(bufor(c.tabela), c.wierszy);
        EXPECT_EQ(bufor(QStringLiteral("BUF_JBSPRAWOZD")), c.jednostek);
        EXPECT_TRUE(s->Zdarzenia.Lista().isEmpty()) << s->Zdarzenia.Lista().value(0).Opis.toStdString();
        return ms;
    };

    // The bare program: a record loop over shapelib, each field of the
    // member that the buffer table has bound by its type (the member's PAR
    // split into PAR and PAR4); a unit row and a header when the unit changes.
    const db::ConnectionSettings ustawienia = baza().settings();
    const auto gole = [&](const Czlon &c) -> double {
        oproznij();
        double ms = 0;
        {
            QSqlDatabase d = testing_support::golePolaczenie(ustawienia, QStringLiteral("GOLE_CZYTANIE"));
            EXPECT_TRUE(d.open()) << d.lastError().text().toStdString();
            QStringList kolumnyTabeli;
            const QSqlRecord opis = d.record(c.tabela);
            for (int i = 0; i < opis.count(); ++i)
                kolumnyTabeli << opis.fieldName(i).toUpper();
            QElapsedTimer t;
            t.start();
            DBFHandle h = DBFOpen(QFile::encodeName(QDir(c.katalog).filePath(c.plik)).constData(), "rb");
            EXPECT_TRUE(h);
            if (!h)
                return 0;
            struct Pole {
                int indeks;
                DBFFieldType typ;
            };
            QList<Pole> pola;
            QStringList kolumny = {QStringLiteral("BUF_ID"), QStringLiteral("IDSPRAW"), QStringLiteral("ID_JB"), QStringLiteral("ID_JST")};
            int poleJb = -1, poleRok = -1, poleKwartal = -1, poleRegon = -1, polePar = -1;
            const auto def = SchemaCatalogue().tableAt(c.tabela);
            const auto generowane = def ? def->generatorColumns() : decltype(def->generatorColumns()){};
            const QString kluczGeneratora = generowane.size() == 1 ? generowane.first()->name.toUpper() : QString();
            for (int i = 0; i < DBFGetFieldCount(h); ++i) {
                char nazwa[XBASE_FLDNAME_LEN_READ + 1] = {};
                const DBFFieldType typ = DBFGetFieldInfo(h, i, nazwa, nullptr, nullptr);
                const QString n = QString::fromLatin1(nazwa).toUpper();
                poleJb = n == QLatin1String("ID_JB") ? i : poleJb;
                poleRok = n == QLatin1String("ROK") ? i : poleRok;
                poleKwartal = n == QLatin1String("KWARTAL") ? i : poleKwartal;
                poleRegon = n == QLatin1String("REGON") ? i : poleRegon;
                if (n == QLatin1String("PAR")) {
                    polePar = i;
                    continue;
                }
                if (kolumny.contains(n) || !kolumnyTabeli.contains(n) || n == kluczGeneratora)
                    continue;
                kolumny << n;
                pola.append({i, typ});
            }
            if (polePar >= 0)
                kolumny << QStringLiteral("PAR") << QStringLiteral("PAR4");
            EXPECT_TRUE(d.transaction()) << d.lastError().text().toStdString();
            // The rows' keys taken from the table's generator in one step,
            // as the engine takes them.
            qint64 klucz = 0;
            if (generowane.size() == 1) {
                const QString gen = generowane.first()->generator.toUpper();
                QSqlQuery g(d);
                if (baza().isServer()) {
                    EXPECT_TRUE(g.exec(QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(gen).arg(c.wierszy)) && g.next());
                } else {
                    EXPECT_TRUE(g.prepare(QStringLiteral("UPDATE GEN_VALUES SET VAL = VAL + ? WHERE NAME = ?")));
                    g.addBindValue(c.wierszy);
                    g.addBindValue(gen);
                    EXPECT_TRUE(g.exec() && g.numRowsAffected() == 1) << "generator " << gen.toStdString();
                    EXPECT_TRUE(g.prepare(QStringLiteral("SELECT VAL FROM GEN_VALUES WHERE NAME = ?")));
                    g.addBindValue(gen);
                    EXPECT_TRUE(g.exec() && g.next());
                }
                klucz = g.value(0).toLongLong() - c.wierszy + 1;
                kolumny.prepend(kluczGeneratora);
            }
            QSqlQuery jb(d), nag(d), wiersz(d);
            EXPECT_TRUE(jb.prepare(QStringLiteral("INSERT INTO BUF_JBOBS (BUF_ID, ID_JB, ID_JST, ROK, OKRES, OKRES2, REGON) "
                                                  "VALUES (?, ?, ?, ?, ?, 0, ?)")));
            EXPECT_TRUE(nag.prepare(QStringLiteral("INSERT INTO BUF_JBSPRAWOZD (IDSPRAW, BUF_ID, ID_JB, ID_JST, ROK, OKRES, OKRES2, "
                                                   "TYPSPR, PODTYP, WERSJA, CZAST) VALUES (?, ?, ?, ?, ?, ?, 0, ?, 0, 0, 0)")));
            EXPECT_TRUE(wiersz.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                           .arg(c.tabela, kolumny.join(QLatin1Char(',')),
                                                QStringList(kolumny.size(), QStringLiteral("?")).join(QLatin1Char(',')))))
                << wiersz.lastError().text().toStdString();
            const auto tekst = [h](int r, int p) { return QString::fromLatin1(DBFReadStringAttribute(h, r, p)).trimmed(); };
            int ostatniaJb = 0, idSpraw = 0;
            for (int r = 0; r < DBFGetRecordCount(h); ++r) {
                if (DBFIsRecordDeleted(h, r))
                    continue;
                const int idJb = DBFReadIntegerAttribute(h, r, poleJb);
                if (idJb != ostatniaJb) {
                    ostatniaJb = idJb;
                    ++idSpraw;
                    const QString rok = tekst(r, poleRok), okres = tekst(r, poleKwartal);
                    for (const QVariant &v : QVariantList{kBuf, idJb, kJst, rok, okres, tekst(r, poleRegon)})
                        jb.addBindValue(v);
                    EXPECT_TRUE(jb.exec()) << jb.lastError().text().toStdString();
                    for (const QVariant &v : QVariantList{idSpraw, kBuf, idJb, kJst, rok, okres, c.typ})
                        nag.addBindValue(v);
                    EXPECT_TRUE(nag.exec()) << nag.lastError().text().toStdString();
                }
                if (klucz)
                    wiersz.addBindValue(klucz++);
                wiersz.addBindValue(kBuf);
                wiersz.addBindValue(idSpraw);
                wiersz.addBindValue(idJb);
                wiersz.addBindValue(kJst);
                for (const Pole &p : pola) {
                    if (DBFIsAttributeNULL(h, r, p.indeks)) {
                        wiersz.addBindValue(QVariant());
                        continue;
                    }
                    switch (p.typ) {
                    case FTDouble:
                        wiersz.addBindValue(DBFReadDoubleAttribute(h, r, p.indeks));
                        break;
                    case FTInteger:
                        wiersz.addBindValue(DBFReadIntegerAttribute(h, r, p.indeks));
                        break;
                    case FTDate:
                        wiersz.addBindValue(QDate::fromString(tekst(r, p.indeks), QStringLiteral("yyyyMMdd")));
                        break;
                    default:
                        wiersz.addBindValue(tekst(r, p.indeks));
                    }
                }
                if (polePar >= 0) {
                    const QString par = tekst(r, polePar);
                    wiersz.addBindValue(par.left(3));
                    wiersz.addBindValue(par.mid(3));
                }
                EXPECT_TRUE(wiersz.exec()) << wiersz.lastError().text().toStdString();
            }
            DBFClose(h);
            EXPECT_TRUE(d.commit()) << d.lastError().text().toStdString();
            ms = t.nsecsElapsed() / 1e6;
        }
        QSqlDatabase::removeDatabase(QStringLiteral("GOLE_CZYTANIE"));
        EXPECT_EQ(bufor(c.tabela), c.wierszy);
        EXPECT_EQ(bufor(QStringLiteral("BUF_JBSPRAWOZD")), c.jednostek);
        return ms;
    };

    const int rundy = rund();
    QList<double> wczytania, gola;
    QMap<QString, QList<double>> czlonow;
    for (int r = 0; r < rundy; ++r) {
        double w = 0, g = 0;
        for (const Czlon &c : czlony) {
            const double ms = wczytaj(c);
            czlonow[c.katalog] << ms;
            w += ms;
            if (HasFailure())
                return;
            g += gole(c);
            if (HasFailure())
                return;
        }
        wczytania << w;
        gola << g;
    }
    int wierszy = 0;
    for (const Czlon &c : czlony) {
        wierszy += c.wierszy;
        std::printf("[ bench    ] bench_import_wczytanie: read %s member %s of %s, %d units, %d rows: %.0f ms (median)\n",
                    testing_support::engineName().toUtf8().constData(), c.typ.toUtf8().constData(),
                    QFileInfo(c.katalog).fileName().toUtf8().constData(), c.jednostek, c.wierszy, mediana(czlonow.value(c.katalog)));
    }
    std::printf("[ bench    ] bench_import_wczytanie: read %s, the emptied buffer read once before each member: %.0f ms "
                "(median, outside both times)\n",
                testing_support::engineName().toUtf8().constData(), mediana(sprzatania));
    const double ms = mediana(wczytania), mg = mediana(gola);
    std::printf("[ bench    ] bench_import_wczytanie: read %s ratio %.2f (%d units, %d members, %d rows: the engine %.0f ms / "
                "bare shapelib loop and prepared inserts %.0f ms, medians of %d turns: %s / %s ms)\n",
                testing_support::engineName().toUtf8().constData(), ms / mg, jednostek, int(czlony.size()), wierszy, ms,
                mg, rundy, lista(wczytania).toUtf8().constData(), lista(gola).toUtf8().constData());
}

} // namespace
