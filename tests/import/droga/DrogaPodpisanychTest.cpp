// The road of a signed report, for every type the program signs or sends
// (taken from the declarations the program's families make, so that a new
// type joins by itself): a unit's installation A keys a report of the type
// with every column of its header and rows distinct, approves it and signs
// it with the program's signing module and a PKCS#12 certificate; a package
// carries the signed report elements A stored, in the current layout (the
// signature in "Podpisy") and in the older one (the unit a "Naglowek" of its
// JBOBS columns); the JST's installation B reads each package into its
// buffer, where every column of the header and of every row equals A's (the
// keys apart), the report approved and nothing told; B then matches the unit
// and loads it, and every column of its stored report equals A's again.
// The same package with one value changed under the signature loads as a
// working version with the reason; one with a row of another REGON, or an
// amount finer than a grosz, is refused, naming the file and the line. A
// report is read whole or not at all whatever the order of its children
// and the unit the package states, a negative report arrives negative with
// its plan, a part of a report signed in parts is not read alone, and the
// group's combined balance sheet is one report by package and by archive.
#include "../KluczePaczek.h"
#include "TekstyWierszy.h"
#include "app/uslugi/UslugiProgramu.h"
#include "core/RejestrOtwieraczy.h"
#include "core/schema/SchemaCatalogue.h"
#include "dispatch/ArchiwumEksportu.h"
#include "dispatch/CzlonyArchiwum.h"
#include "dispatch/PaczkaXml.h"
#include "dispatch/PodpisSprawozdania.h"
#include "import/archiwum/TdtmUnArchJB.h"
#include "import/bufor/BuforImportu.h"
#include "import/bufor/TypOdebrany.h"
#include "import/dopasowanie/DopasowanieJB.h"
#include "import/kreator/DyskWizJB.h"
#include "import/wczytanie/WczytanieDoBazy.h"
#include "import/xml/TdtmImport.h"
#include "import/xml/TdtmUnArchXJB.h"
#include "platform/base/Uslugi.h"
#include "platform/db/Database.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"
#include "platform/excel/ArchiwumZip.h"
#include "platform/sign/Podpisywanie.h"
#include "platform/ui/ScriptedDialogService.h"
#include "reports/framework/BazaWzorcowa.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "support/TestDb.h"

#include <QFile>
#include <climits>
#include <QRegularExpression>
#include <functional>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace import;
using db::schema::ColumnKind;

// A namespace of its own: the test program compiles its sources together.
namespace droga_podpisanych {

constexpr int kJst = 201011;
constexpr int kBuf = 9;
constexpr int kJbA = 11;   // the unit in its own installation
constexpr int kJbB = 31;   // the same unit in the JST's
const QString kRok = QStringLiteral("19"), kOkres = QStringLiteral("4");
const QDate kKoniec(2019, 12, 31);
const QString kRegon = QStringLiteral("123456789"), kRegon2 = QStringLiteral("00011");

// The unit's codes, which its rows carry.
const QList<QPair<QString, QString>> &kodyJednostki()
{
    static const QList<QPair<QString, QString>> k = {{"WK", "12"}, {"PK", "61"}, {"GK", "01"}, {"GT", "1"}, {"PT", "1"}};
    return k;
}

// Every type the program signs or sends (an archive or a package carries
// it), as declared for the period; each code once.
QList<const OpisTypuSprawozdania *> typyDrogi()
{
    QList<const OpisTypuSprawozdania *> t;
    QSet<QString> byly;
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie()) {
        if (byly.contains(o.kod) || TypySprawozdan::Opis(o.kod, kKoniec) != &o)
            continue;
        if (o.archiwum == OpisTypuSprawozdania::Archiwum::Brak && o.paczka.element.isEmpty())
            continue;
        byly.insert(o.kod);
        t << &o;
    }
    return t;
}

using droga::teksty;

class DrogaPodpisanychTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZarejestrujUslugiProgramu();
        dialogs = std::make_shared<ui::ScriptedDialogService>();
        m_override = std::make_unique<ui::DialogServiceOverride>(dialogs);
        ASSERT_TRUE(KluczePaczek::daj().blad.isEmpty()) << KluczePaczek::daj().blad.toStdString();
        podpis::podpisywacz().UstawFolderZaufanych(KluczePaczek::daj().sciezka(QStringLiteral("zaufane")));
        m_a = testing_support::otwartaKopiaBazyWzorcowej(m_dir.path(), QStringLiteral("a"), QStringLiteral("DB_A"));
        ASSERT_TRUE(m_a);
        jednostka(*m_a, kJbA);
    }
    void TearDown() override
    {
        m_override.reset();
        RejestrOtwieraczy::WyczyscWszystkie();
        uslugi().wyczysc();
    }

    static void zatwierdz(db::Database &b)
    {
        if (b.isServer() && b.inTransaction())
            b.commit();
    }
    static void jednostka(db::Database &b, int idJb)
    {
        b.execute(QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, NAZWA, REGON, REGON_2, WK, PK, GK, GT, PT) "
                                 "VALUES (?, ?, 0, ?, ?, ?, ?, ?, '12', '61', '01', '1', '1')"),
                  {kRok, kOkres, kJst, idJb, QStringLiteral("Szkoła O'Neilla"), kRegon, kRegon2});
        b.execute(QStringLiteral("INSERT INTO JBDOP (ID_JB, ID_JST, HISTORIA) VALUES (?, ?, 1)"), {idJb, kJst});
        zatwierdz(b);
    }

    // A distinct value of a column of its kind (the column's number and the
    // row's), fitting the column.
    static QVariant wartosc(const db::schema::ColumnDef &c, int j, int nr)
    {
        switch (c.kind) {
        case ColumnKind::VarChar:
        case ColumnKind::Char:
            return QStringLiteral("%1%2").arg(j).arg(nr).right(std::max(1, c.size > 0 ? c.size : 8));
        case ColumnKind::SmallInt:
        case ColumnKind::Integer:
        case ColumnKind::BigInt:
            return 100 * nr + j;
        case ColumnKind::Double:
        case ColumnKind::Numeric:
            return 1000.25 + j + 0.5 * nr;
        case ColumnKind::Date:
            return QDate(2019, 1 + (j + nr) % 12, 1 + (j + nr) % 28);
        case ColumnKind::Timestamp:
            return QDateTime(QDate(2019, 1 + (j + nr) % 12, 1 + (j + nr) % 28), QTime(8, j % 60, nr % 60));
        default:
            return QStringLiteral("Tekst %1/%2 – żółć").arg(j).arg(nr);
        }
    }

    // The report of the type in A, approved, with every column distinct;
    // a report signed in parts has rows of the parts `czesci` (empty: of each).
    void raport(const OpisTypuSprawozdania &o, int id, QStringList czesci = {})
    {
        if (czesci.isEmpty())
            czesci = o.czesciPodpisu;
        db::Database &a = *m_a;
        const QStringList tabele = tabeleRaportu(o);
        // The plan fields its rows hold (their plan row is theirs too): the
        // fields the rows take from the plan (a fixed one as fixed) and the
        // plan's key the type declares, whose row columns a row holding each
        // column's own name tells.
        QHash<QString, QVariant> planu;
        int podtyp = 0;
        if (WgPlanu(o)) {
            podtyp = 700 + id;
            QVariantMap plan = {{"PODTYP", podtyp}, {"ID_JST", kJst}, {"ID_JB", m_jb.id}, {"ROK", kRok}, {"KWARTAL", kOkres},
                                {"OKRES2", 0}, {"TYPSPR", o.kod}};
            static const char *const kKolumnyPlanu[] = {"VAL1", "VAL2", "DZIAL", "ROZDZIAL"};
            QMap<QString, QString> zWiersza;   // plan column -> row column
            for (const OpisTypuSprawozdania::PolePlanu &p : o.polaPlanu) {
                if (p.stala.isEmpty())
                    zWiersza.insert(QLatin1String(kKolumnyPlanu[int(p.z)]), p.pole.toUpper());
                else
                    planu.insert(p.pole.toUpper(), p.stala);
            }
            if (o.kluczPlanu) {
                QVariantMap nazwy;
                for (const QString &t : tabele)
                    for (const QString &c : SchemaCatalogue().tableAt(t)->columnNames())
                        nazwy.insert(c, c);
                for (const auto &c : o.kluczPlanu({{QStringLiteral("OKRES2"), 0}}, nazwy))
                    if (c.tekst && nazwy.contains(c.wartosc.toString()))
                        zWiersza.insert(c.kolumna, c.wartosc.toString());
            }
            // A budget part as the plan list gives it: one of the dictionary's,
            // with its identifier.
            int n = 0;
            for (auto it = zWiersza.cbegin(); it != zWiersza.cend(); ++it) {
                QString v = QStringLiteral("8%1").arg(++n);
                if (TdtmImport::KolumnaCzesciBudzetu(o, it.key())) {
                    const QList<QVariantList> c =
                        testing_support::wiersze(a, QStringLiteral("SELECT CZESCBUDZET, CZB_ID FROM S_CZESCIB ORDER BY CZB_ID"));
                    ASSERT_FALSE(c.isEmpty());
                    v = c.first().at(0).toString();
                    plan.insert(QStringLiteral("VAL3"), c.first().at(1).toString());
                }
                plan.insert(it.key(), v);
                planu.insert(it.value(), v);
            }
            // The field a plan entry is named by, where no row gives it (a budget part's identifier).
            if (!o.nazwaPlanu.polePlanu.isEmpty() && !plan.contains(o.nazwaPlanu.polePlanu))
                plan.insert(o.nazwaPlanu.polePlanu, QStringLiteral("2"));
            wstaw(a, QStringLiteral("JBSPRAWPLAN"), plan);
        }
        // Rows that name the unit's balance positions: a position every unit
        // shares and the unit's own one under it (B has its counterpart of
        // the shared one, instalacjaB).
        QList<int> pozycjeWierszy;
        if (o.wczytywanie.pozycjeBilansu) {
            pozycja(a, 5000 + id, 0, 0, kSlownikWspolnej, QStringLiteral("Aktywa trwałe"), "B", o.kod);
            pozycja(a, 6000 + id, m_jb.id, 5000 + id, 7000 + id, QStringLiteral("Własna – środki trwałe"), "I", o.kod);
            pozycjeWierszy = {5000 + id, 6000 + id};
        }
        // The header: every column the report's XML carries, distinct.
        QVariantMap h = {{"IDSPRAW", id}, {"ID_JB", m_jb.id}, {"ID_JST", kJst}, {"ROK", kRok}, {"OKRES", kOkres}, {"OKRES2", 0},
                         {"TYPSPR", o.kod}, {"PODTYP", podtyp}, {"WERSJA", 1}, {"CZAST", 0}, {"ZDARZIMP", 0}, {"AKTUALNE", 1},
                         {"DATAROZP", QDate(2020, 1, 2)}, {"DATAZAK", QDate(2020, 1, 10)}, {"DATAWYSLANIA", QVariant()},
                         {"STAMP", QStringLiteral("ST%1").arg(id)}, {"AUTOSUM", "N"}, {"NODATA", "N"}};
        const auto naglowek = SchemaCatalogue().tableAt(QStringLiteral("JBSPRAWOZD"));
        int j = 0;
        for (const auto &c : naglowek->columns) {
            ++j;
            if (!h.contains(c.name) && c.generator.isEmpty())
                h.insert(c.name, wartosc(c, j, id % 100));
        }
        wstaw(a, QStringLiteral("JBSPRAWOZD"), h);
        wstaw(a, QStringLiteral("JBSPRAWAKT"), {{"ID_JB", m_jb.id}, {"ID_JST", kJst}, {"ROK", kRok}, {"OKRES", kOkres}, {"OKRES2", 0},
                                                {"TYPSPR", o.kod}, {"PODTYP", podtyp}, {"WERSJA", 1}, {"IDSPRAW", id}, {"CZAST", 0}});
        // The rows: two of each table (one of a table of one row per report).
        for (const QString &t : tabele) {
            const auto def = SchemaCatalogue().tableAt(t);
            ASSERT_TRUE(def) << t.toStdString();
            bool jeden = false;
            for (const auto &k : o.tabeleKopii)
                jeden = jeden || (k.tabela == t && k.jedenWiersz);
            for (int nr = 0; nr < (jeden ? 1 : 2); ++nr) {
                QVariantMap w = {{"IDSPRAW", id}, {"ID_JB", m_jb.id}, {"ID_JST", kJst}, {"REGON", m_jb.regon}, {"REGON_2", m_jb.regon2},
                                 {"ROK", kRok}, {"KWARTAL", kOkres}, {"OKRES", kOkres}, {"OKRES2", 0}};
                for (const auto &[k, v] : kodyJednostki())
                    w.insert(k, v);
                for (auto it = planu.cbegin(); it != planu.cend(); ++it)
                    w.insert(it.key(), it.value());
                if (!pozycjeWierszy.isEmpty()) {
                    w.insert(QStringLiteral("ID_BILPOZ"), pozycjeWierszy.at(nr % 2));
                    w.insert(QStringLiteral("ID_S_BILPOZ"), nr % 2 ? 7000 + id : kSlownikWspolnej);
                }
                // A report signed in parts: a row of each part.
                if (!czesci.isEmpty())
                    w.insert(QStringLiteral("SYMBOL"), czesci.at(nr % czesci.size()));
                int k = 0;
                for (const auto &c : def->columns) {
                    ++k;
                    if (!w.contains(c.name) && c.generator.isEmpty())
                        w.insert(c.name, wartosc(c, k, nr + 1));
                }
                QVariantMap tylko;
                for (auto it = w.cbegin(); it != w.cend(); ++it)
                    if (def->column(it.key()))
                        tylko.insert(it.key(), it.value());
                wstaw(a, t, tylko);
            }
        }
    }

    // A balance position of the period.
    static constexpr int kSlownikWspolnej = 300;
    static void pozycja(db::Database &b, int id, int idJb, int rodzic, int slownik, const QString &nazwa, const char *status,
                        const QString &typ)
    {
        b.execute(QStringLiteral("INSERT INTO JBBILPOZ (ID_BILPOZ, ID_JST, ID_JB, ROK, OKRES, OKRES2, TYP, NAZWA, MOZNADODAC, "
                                 "WIDOCZNE, KOLEJ, PARENT, TYPSPR, DPOCZ, DKON, STATUS, MAP, ID_S_BILPOZ) VALUES "
                                 "(?, ?, ?, ?, ?, 0, 'A', ?, 'T', 'T', ?, ?, ?, ?, ?, ?, 'N', ?)"),
                  {id, kJst, idJb, kRok, kOkres, nazwa, rodzic ? 101 : 100, rodzic, typ, QDate(2019, 1, 1), QDate(2080, 12, 31),
                   QLatin1String(status), slownik});
        zatwierdz(b);
    }

    // The tables a report of the type keeps its rows in: those the import
    // copies, else the row tables of its forms.
    static QStringList tabeleRaportu(const OpisTypuSprawozdania &o)
    {
        QStringList t;
        for (const auto &k : o.tabeleKopii)
            t << k.tabela;
        return t.isEmpty() ? TabeleSprawozdan::TabeleTypu(o.kod, true) : t;
    }

    static void wstaw(db::Database &b, const QString &tabela, const QVariantMap &w)
    {
        QStringList k, z;
        QVariantList v;
        for (auto it = w.cbegin(); it != w.cend(); ++it) {
            k << it.key();
            z << QStringLiteral("?");
            v << it.value();
        }
        b.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, k.join(u','), z.join(u',')), v);
        zatwierdz(b);
    }

    // Signs the report in A as the signing window of many reports does.
    void podpisz(const OpisTypuSprawozdania &o, int id)
    {
        wysylka::TdtmPodpis modul(*m_a, m_dir.filePath(QStringLiteral("podpis.ini")));
        wysylka::WyborPodpisu w;
        w.profil = KluczePaczek::daj().profil(true);
        w.nazwa = QStringLiteral("Jan Żółkiewski");
        w.rola = QStringLiteral("Kierownik jednostki");
        w.pin = kPinPaczek;
        ASSERT_TRUE(modul.RozpocznijSesje(w)) << dialogs->texts().join(u'\n').toStdString();
        ASSERT_TRUE(modul.PodpiszSprawozdanieWSesji(id, w, o.kod)) << dialogs->texts().join(u'\n').toStdString();
    }

    // The report of the type keyed in A (raport) and signed there.
    void podpisanyRaport(const OpisTypuSprawozdania &o, int id, const QStringList &czesci = {})
    {
        raport(o, id, czesci);
        if (!HasFatalFailure())
            podpisz(o, id);
    }

    // The report elements and signatures A stored for the report.
    QString elementy(int id)
    {
        QString e;
        for (const QVariantList &r : testing_support::wiersze(
                 *m_a, QStringLiteral("SELECT WYEKSPORTOWANY_XML FROM JBSPRAWOZDXML WHERE IDSPRAW=? AND TYPPODPISU=0 ORDER BY ID_SPRAWXML"),
                 {id}))
            e += tekst(r.at(0)) + QLatin1Char('\n');
        return e;
    }
    QStringList podpisy(int id)
    {
        QStringList p;
        for (const QVariantList &r : testing_support::wiersze(
                 *m_a, QStringLiteral("SELECT DANE FROM JBSPRAWOZDEPODPIS WHERE IDSPRAW=? ORDER BY ID_EPODPIS"), {id}))
            p << tekst(r.at(0)) + QLatin1Char('\n');
        return p;
    }
    static QString tekst(const QVariant &v)
    {
        return v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
    }

    // The package of the current layout: the unit by its REGON and codes
    // (`bezJednostki`: by its name alone, no "Regon" and no codes).
    QString paczka(const QString &nazwa, const QString &raporty, const QString &podpisy, bool bezJednostki = false)
    {
        QString t = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PaczkaSprawozdan>\n<Okres><TypOkresu>Kwartal</TypOkresu>"
                                   "<Okres>4</Okres><Rok>2019</Rok></Okres>\n<Jednostki><Jednostka><Nazwa>Szkoła O'Neilla</Nazwa>"
                                   "<Typ>JB</Typ>");
        if (!bezJednostki) {
            t += QStringLiteral("<Regon>%1%2</Regon>").arg(m_jb.regon, m_jb.regon2);
            for (const auto &[k, v] : kodyJednostki())
                t += QStringLiteral("<%1>%2</%1>").arg(k, v);
        }
        t += QStringLiteral("\n<Sprawozdania>\n") + raporty + QStringLiteral("</Sprawozdania>\n<Podpisy>\n") + podpisy
             + QStringLiteral("</Podpisy>\n</Jednostka></Jednostki>\n</PaczkaSprawozdan>\n");
        return zapisz(nazwa, t);
    }
    // The package of the older layout: the unit a "Naglowek" of its JBOBS
    // columns (`bezJednostki`: its REGON, REGON_2 and codes empty).
    QString paczkaStara(const QString &nazwa, const QString &raporty, const QString &podpisy, bool bezJednostki = false)
    {
        QString t = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PaczkaSprawozdan>\n<Okres><Rok>19</Rok><Okres>4</Okres>"
                                   "</Okres>\n<Jednostki><Jednostka><Naglowek tabela=\"JBOBS\"><ROK>19</ROK><OKRES>4</OKRES>"
                                   "<OKRES2>0</OKRES2><ID_JST>%1</ID_JST><ID_JB>%2</ID_JB><NAZWA>Szkoła O'Neilla</NAZWA>"
                                   "<REGON>%3</REGON><REGON_2>%4</REGON_2>")
                        .arg(kJst)
                        .arg(m_jb.id)
                        .arg(bezJednostki ? QString() : m_jb.regon, bezJednostki ? QString() : m_jb.regon2);
        for (const auto &[k, v] : kodyJednostki())
            t += QStringLiteral("<%1>%2</%1>").arg(k, bezJednostki ? QString() : v);
        t += QStringLiteral("</Naglowek>\n<Sprawozdania>\n") + raporty + QStringLiteral("</Sprawozdania>\n<Podpisy>\n") + podpisy
             + QStringLiteral("</Podpisy>\n</Jednostka></Jednostki>\n</PaczkaSprawozdan>\n");
        return zapisz(nazwa, t);
    }
    QString zapisz(const QString &nazwa, const QString &tresc)
    {
        const QString p = m_dir.filePath(nazwa);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(tresc.toUtf8());
        return p;
    }

    // B: the JST's installation, the unit under its own identifier.
    db::Database &instalacjaB(const QString &nazwa)
    {
        m_b = testing_support::otwartaKopiaBazyWzorcowej(m_dir.path(), nazwa, QStringLiteral("DB_") + nazwa);
        EXPECT_TRUE(m_b);
        jednostka(*m_b, kJbB);
        return *m_b;
    }

    // The columns compared: all but the keys (this database's own) and, for
    // a planned report, its plan's identifier (its plan compared by planRaportu).
    static QSet<QString> bezKluczy(const OpisTypuSprawozdania &o)
    {
        QSet<QString> k = {"IDSPRAW", "IDD", "ID_JB", "ID_JST", "BUF_ID"};
        if (WgPlanu(o))
            k << QStringLiteral("PODTYP");
        return k;
    }
    // The plan entry's VAL1 (the grantor's budget part, the kind, the
    // symbol, the title group) of report `id` of `b` ("BUF_": in the
    // buffer), with the unit's other plan entries of the type.
    static QStringList planRaportu(db::Database &b, int id, const QString &przedrostek)
    {
        return teksty(b,
                      QStringLiteral("SELECT p.TYPSPR, p.VAL1 FROM %1JBSPRAWPLAN p JOIN %1JBSPRAWOZD h ON h.PODTYP=p.PODTYP AND "
                                     "h.TYPSPR=p.TYPSPR AND h.ID_JB=p.ID_JB WHERE h.IDSPRAW=?%2")
                          .arg(przedrostek, przedrostek.isEmpty() ? QString() : QStringLiteral(" AND h.BUF_ID=%1 AND p.BUF_ID=%1").arg(kBuf)),
                      {id});
    }

    // The report of A equals the report `idB` of `b` (`przedrostek` "BUF_"
    // with the buffer's rows of this workstation), header and every row.
    void porownaj(const OpisTypuSprawozdania &o, int idA, db::Database &b, int idB, const QString &przedrostek,
                  const QSet<QString> &takze = {})
    {
        const QString bufor = przedrostek.isEmpty() ? QString() : QStringLiteral(" AND BUF_ID=%1").arg(kBuf);
        QSet<QString> bez = bezKluczy(o) + takze;
        // The header's columns the report's XML carries.
        const QString xml = elementy(idA);
        const qsizetype p = xml.indexOf(QStringLiteral("<Naglowek tabela=\"SPRAWOZD\">")), k = xml.indexOf(QStringLiteral("</Naglowek>"));
        QStringList kolumnyXml;
        static const QRegularExpression kZnacznik(QStringLiteral("<([A-Za-z0-9_]+)/?>"));
        for (auto it = kZnacznik.globalMatch(xml.mid(p + 27, k - p - 27)); it.hasNext();) {
            const QString n = it.next().captured(1);
            if (n != QLatin1String("Typ1") && !kolumnyXml.contains(n))
                kolumnyXml << n;
        }
        ASSERT_GE(kolumnyXml.size(), 30);
        const QString kolumnyNaglowka = kolumnyXml.join(QStringLiteral(", "));
        EXPECT_EQ(teksty(b, QStringLiteral("SELECT %1 FROM %2JBSPRAWOZD WHERE IDSPRAW=?%3").arg(kolumnyNaglowka, przedrostek, bufor), {idB},
                         bez),
                  teksty(*m_a, QStringLiteral("SELECT %1 FROM JBSPRAWOZD WHERE IDSPRAW=?").arg(kolumnyNaglowka), {idA}, bez));
        int wiersze = 0;
        for (const QString &t : tabeleRaportu(o)) {
            SCOPED_TRACE(t.toStdString());
            const QString kolumny = SchemaCatalogue().tableAt(t)->columnNames().join(QStringLiteral(", "));
            const QStringList u = teksty(b, QStringLiteral("SELECT %1 FROM %2%3 WHERE IDSPRAW=?%4 ORDER BY IDD").arg(kolumny, przedrostek, t, bufor),
                                         {idB}, bez);
            wiersze += u.size();
            EXPECT_EQ(u, teksty(*m_a, QStringLiteral("SELECT %1 FROM %2 WHERE IDSPRAW=? ORDER BY IDD").arg(kolumny, t), {idA}, bez));
        }
        EXPECT_GT(wiersze, 0);
        if (WgPlanu(o))
            EXPECT_EQ(planRaportu(b, idB, przedrostek), planRaportu(*m_a, idA, QString()));
    }

    // A's archive unpacked in `folder` (its headers' member `x`) read whole
    // into B's buffer, every question answered.
    void wczytajArchiwum(db::Database &b, const QString &x, const QString &folder)
    {
        TdtmUnArchJB s(b, b, kBuf, kJst);
        odpowiadaj(4);
        ASSERT_TRUE(s.WczytajDoBufora(x, folder)) << dialogs->texts().join(u'\n').toStdString();
        dialogs->clear();
        zatwierdz(b);
    }

    // The buffered unit matched by its REGON, as the wizard matches it.
    static void dopasuj(db::Database &b)
    {
        DopasowanieJB d(b, b);
        d.BufId = kBuf;
        d.RokPliku = kRok;
        d.OkresPliku = kOkres;
        d.Dopas_PrzepiszJBDoMem();
        ASSERT_TRUE(d.WszystkieDopasowane());
        ASSERT_TRUE(d.ZatwierdzDopasowanie());
    }
    // The next n questions answered "Tak" where offered, else OK.
    void odpowiadaj(qsizetype n)
    {
        for (qsizetype i = 0; i < n; ++i)
            dialogs->answerWith([](const ui::MessageRequest &m) {
                return m.buttons.contains(ui::Button::Yes) ? ui::Button::Yes : ui::Button::Ok;
            });
    }

    // A package read by either layout's reader: its one report approved,
    // nothing told (the signed header states no unit, but every signed row
    // does) but the event `dozwolone`, every column in the buffer as A's.
    template <class Czytnik>
    void wczytanyWCalosci(const Czytnik &czytnik, const OpisTypuSprawozdania &o, int id, db::Database &b, const QString &dozwolone = {})
    {
        EXPECT_TRUE(czytnik.WersjeRobocze().isEmpty()) << czytnik.WersjeRobocze().values().join(u' ').toStdString();
        for (const ZdarzenieImportu &z : czytnik.Zdarzenia())
            if (dozwolone.isEmpty() || !z.opis.contains(dozwolone))
                ADD_FAILURE() << z.opis.toStdString();
        ASSERT_EQ(czytnik.Naglowki().size(), 1);
        porownaj(o, id, b, czytnik.Naglowki().first(), QStringLiteral("BUF_"));
    }

    // What a package's read left: the reader's answer, its reason, the
    // reports it wrote, its events and the reports to load as working versions.
    struct Odczyt {
        bool ok = false;
        QString blad;
        QList<int> naglowki;
        QList<ZdarzenieImportu> zdarzenia;
        QHash<int, QString> robocze;
        // The events of the reports left unread.
        QStringList niewczytane() const
        {
            QStringList n;
            for (const ZdarzenieImportu &z : zdarzenia)
                if (z.niewczytany)
                    n << z.opis;
            return n;
        }
    };
    // The package of the elements and signatures read into B's cleared
    // buffer by the reader of its layout (`stary`: the older one).
    Odczyt czytaj(db::Database &b, bool stary, const QString &nazwa, const QString &raporty, const QString &podpisy,
                  bool bezJednostki = false)
    {
        Odczyt o;
        if (stary) {
            TdtmUnArchXJB c(b, kBuf);
            o.ok = c.WczytajPlikXml(paczkaStara(nazwa, raporty, podpisy, bezJednostki));
            o.blad = c.Blad();
            o.naglowki = c.Naglowki();
            o.zdarzenia = c.Zdarzenia();
            o.robocze = c.WersjeRobocze();
        } else {
            CzyscBufor(b, kBuf);
            TdtmImport c(b, b, kBuf);
            o.ok = c.WczytajPaczke(paczka(nazwa, raporty, podpisy, bezJednostki));
            o.blad = c.Blad();
            o.naglowki = c.Naglowki();
            o.zdarzenia = c.Zdarzenia();
            o.robocze = c.WersjeRobocze();
        }
        zatwierdz(b);
        return o;
    }
    // A refused read: false, the reason naming the file and a line, and with
    // `powod`; nothing of it in the buffer.
    void odrzucona(db::Database &b, const Odczyt &o, const QString &nazwa, const QString &powod)
    {
        EXPECT_FALSE(o.ok) << nazwa.toStdString();
        EXPECT_TRUE(o.blad.startsWith(QStringLiteral("Plik %1, wiersz ").arg(nazwa)) && o.blad.contains(powod))
            << powod.toStdString() << " | " << o.blad.toStdString();
        EXPECT_EQ(testing_support::liczba(b, QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWOZD WHERE BUF_ID=?"), {kBuf}), 0);
    }
    // The report elements (one a line) with each one's header moved after its rows.
    static QString naglowekNaKoncu(const QString &raporty)
    {
        QStringList wynik;
        for (QString e : raporty.split(u'\n', Qt::SkipEmptyParts)) {
            const qsizetype p = e.indexOf(QStringLiteral("<Naglowek")), k = e.indexOf(QStringLiteral("</Naglowek>"), p) + 11;
            const QString n = e.mid(p, k - p);
            e.remove(p, k - p);
            e.insert(e.lastIndexOf(QStringLiteral("</")), n);
            wynik << e;
        }
        return wynik.join(u'\n') + u'\n';
    }
    // The text with the second occurrence of `z` made `na` (empty: no second one).
    static QString drugie(const QString &t, const QString &z, const QString &na)
    {
        const qsizetype i = t.indexOf(z, t.indexOf(z) + 1);
        if (t.indexOf(z) < 0 || i < 0)
            return {};
        QString w = t;
        return w.replace(i, z.size(), na);
    }
    // The plan row (of `b`, "BUF_": the buffer's) report `id` is under: its
    // key's and fields' columns and the unit's.
    static QStringList planZJednostka(db::Database &b, int id, const QString &przedrostek)
    {
        return teksty(b,
                      QStringLiteral("SELECT p.TYPSPR, p.VAL1, p.VAL2, p.DZIAL, p.ROZDZIAL, p.REGON, p.REGON_2, p.WK, p.PK, p.GK, p.GT, "
                                     "p.PT FROM %1JBSPRAWPLAN p JOIN %1JBSPRAWOZD h ON h.PODTYP=p.PODTYP AND h.TYPSPR=p.TYPSPR "
                                     "AND h.ID_JB=p.ID_JB WHERE h.IDSPRAW=?%2")
                          .arg(przedrostek, przedrostek.isEmpty() ? QString() : QStringLiteral(" AND h.BUF_ID=%1 AND p.BUF_ID=%1").arg(kBuf)),
                      {id});
    }
    // B's report of the type loaded from the buffer (the unit matched, every
    // question answered Yes): its IDSPRAW in JBSPRAWAKT, 0 when not there once.
    int zaladuj(db::Database &b, const OpisTypuSprawozdania &o, const QHash<int, QString> &robocze = {}, bool pelneArchiwum = false,
                const QSet<int> &jednostki = {kJbB})
    {
        dopasuj(b);
        if (::testing::Test::HasFatalFailure())
            return 0;
        odpowiadaj(20);
        WczytanieDoBazy w(b, kBuf);
        w.RokPliku = kRok;
        w.PelneArchiwum = pelneArchiwum;
        w.JednostkiDopasowane = jednostki;
        w.PowodyWersjiRoboczej = robocze;
        w.SprawdzHaslo = [] { return true; };
        w.HasloBezPytania = [] { return true; };
        EXPECT_TRUE(w.WczytajWszystkie()) << w.Wynik().Podsumowanie().toStdString();
        dialogs->clear();
        const QList<QVariantList> a = testing_support::wiersze(
            b, QStringLiteral("SELECT IDSPRAW FROM JBSPRAWAKT WHERE ID_JB IN (%1) AND TYPSPR=?")
                   .arg(QStringList(jednostkiTekst(jednostki)).join(u',')),
            {TypOdebrany(o.kod)});
        return a.size() == 1 ? a[0][0].toInt() : 0;
    }
    static QStringList jednostkiTekst(const QSet<int> &j)
    {
        QStringList t;
        for (int i : j)
            t << QString::number(i);
        return t;
    }

    // ---- the archives ----
    using Archiwum = OpisTypuSprawozdania::Archiwum;
    static wysylka::OkresArchiwum okresArchiwum()
    {
        wysylka::OkresArchiwum okres;
        okres.rok = kRok;
        okres.kod = kOkres;
        okres.okres = kOkres;
        okres.koniec = kKoniec;
        okres.wk = QStringLiteral("12");
        okres.pk = QStringLiteral("61");
        okres.gk = QStringLiteral("01");
        okres.gt = QStringLiteral("1");
        okres.typJst = QStringLiteral("G");
        okres.idJst = kJst;
        return okres;
    }
    static wysylka::TrybArchiwum trybArchiwum(Archiwum a)
    {
        return a == Archiwum::Planow ? wysylka::TrybArchiwum::Rb50Rbzz
               : a == Archiwum::Bilansowe ? wysylka::TrybArchiwum::Bilansowe
                                          : wysylka::TrybArchiwum::Podstawowe;
    }
    // The members of an archive.
    static QList<wysylka::CzlonArchiwum> czlonyArchiwum(Archiwum a)
    {
        return a == Archiwum::Prb ? wysylka::CzlonyArchiwumPRB() : wysylka::CzlonyArchiwum(trybArchiwum(a), okresArchiwum());
    }
    // The member of an archive that carries a table's rows.
    static const wysylka::CzlonArchiwum *czlonTabeli(const QList<wysylka::CzlonArchiwum> &c, const QString &t)
    {
        for (const wysylka::CzlonArchiwum &m : c)
            if (m.rodzaj == wysylka::RodzajCzlonu::Wiersze && m.tabela == t)
                return &m;
        return nullptr;
    }
    // The types by archive, each with its row tables carried, and the types
    // no archive carries.
    struct ArchiwaTypow {
        QMap<int, QList<const OpisTypuSprawozdania *>> wgArchiwow;
        QStringList nieniesione;
    };
    static ArchiwaTypow archiwaTypow()
    {
        ArchiwaTypow a;
        for (const OpisTypuSprawozdania *o : typyDrogi()) {
            // A unit group's type (the group's combined balance sheet) is the
            // unit's type in a unit's archive: it travels in its group's.
            bool niesiony = o->archiwum != Archiwum::Brak && !(o->kod == o->typGrupy && o->typJednostki != o->kod);
            if (niesiony) {
                const QList<wysylka::CzlonArchiwum> c = czlonyArchiwum(o->archiwum);
                for (const QString &t : tabeleRaportu(*o))
                    niesiony = niesiony && czlonTabeli(c, t);
            }
            if (niesiony)
                a.wgArchiwow[int(o->archiwum)] << o;
            else
                a.nieniesione << o->kod;
        }
        return a;
    }
    // A's archive of its reports marked to be passed on, of `wyslanych`
    // reports, unpacked into a folder of its own (`nazwa`): its headers'
    // member ("X", "PRB_X") in `x`, the folder in `folder`.
    void wyslijArchiwum(Archiwum archiwum, qsizetype wyslanych, const QString &nazwa, QString &folder, QString &x)
    {
        wysylka::UstawieniaArchiwum u;
        u.okres = okresArchiwum();
        u.folderRoboczy = m_dir.filePath(QStringLiteral("roboczy_") + nazwa);
        u.folderArchiwum = m_dir.filePath(QStringLiteral("archiwa_") + nazwa);
        wysylka::ArchiwumEksportu eksport(*m_a, u);
        const wysylka::WynikArchiwum w =
            archiwum == Archiwum::Prb ? eksport.EksportujPRB(wysylka::RodzajWysylki::Calosc, 2, QStringLiteral("987000111"), QStringLiteral("00000"))
                                      : eksport.Eksportuj(wysylka::RodzajWysylki::Calosc, trybArchiwum(archiwum));
        ASSERT_EQ(w.wyslane, wyslanych) << dialogs->texts().join(u'\n').toStdString();
        folder = m_dir.filePath(QStringLiteral("czlony_") + nazwa);
        QDir().mkpath(folder);
        for (const auto &[n, tresc] : excel::czytajArchiwumZip(w.archiwum, w.haslo)) {
            QFile f(QDir(folder).filePath(n));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(tresc);
            if (n.startsWith(QLatin1String("X"), Qt::CaseInsensitive) || n.startsWith(QLatin1String("PRB_X"), Qt::CaseInsensitive))
                x = n;
        }
        ASSERT_FALSE(x.isEmpty());
    }

    std::shared_ptr<ui::ScriptedDialogService> dialogs;
    std::unique_ptr<ui::DialogServiceOverride> m_override;
    QTemporaryDir m_dir;
    std::unique_ptr<db::Database> m_a, m_b;
    // The unit A keys its reports for (raport) and its packages carry.
    struct JednostkaRaportu {
        int id = kJbA;
        QString regon = kRegon, regon2 = kRegon2;
    } m_jb;

    // A change of the shape of a type's first report element and what it
    // must come to: refused (naming the file, the line and `powod`), told
    // as not read, or read exactly as written. A change that has nothing to
    // change in an element gives an empty text: where `kazdy`, every type
    // must have it.
    struct Przypadek {
        enum class Wynik { Odrzucona, Niewczytana, Wczytana };
        const char *opis;
        std::function<QString(QString)> zmiana;
        Wynik wynik;
        QString powod;
        bool kazdy = true;
    };
    // Each case for every type the program sends, unsigned (what the shape
    // allows is read as a working version, what it does not never), in
    // both layouts; every case applied to some type.
    void sprawdzPrzypadki(const QList<Przypadek> &przypadki, int id, const QString &przedrostekBazy)
    {
        using W = Przypadek::Wynik;
        QVector<int> zastosowane(przypadki.size());
        for (const OpisTypuSprawozdania *o : typyDrogi()) {
            ++id;
            SCOPED_TRACE(o->kod.toStdString());
            const QString raporty = podpisanyDlaB(*o, id, QStringLiteral("%1_%2").arg(przedrostekBazy, o->kod.toLower()));
            if (HasFatalFailure())
                return;
            db::Database &b = *m_b;
            for (const Przypadek &p : przypadki) {
                SCOPED_TRACE(p.opis);
                const qsizetype koniec = raporty.indexOf(u'\n');
                const QString pierwszy = p.zmiana(raporty.left(koniec));
                const QString zmienione = pierwszy.isEmpty() ? QString() : pierwszy + raporty.mid(koniec);
                if (zmienione.isEmpty()) {
                    EXPECT_FALSE(p.kazdy);
                    continue;
                }
                ++zastosowane[&p - przypadki.data()];
                for (const bool stary : {false, true}) {
                    SCOPED_TRACE(stary ? "older layout" : "current layout");
                    const QString nazwa = QStringLiteral("ksztalt_%1_%2.xml").arg(o->kod).arg(&p - przypadki.data());
                    const Odczyt w = czytaj(b, stary, nazwa, zmienione, QString());
                    switch (p.wynik) {
                    case W::Odrzucona:
                        odrzucona(b, w, nazwa, p.powod);
                        break;
                    case W::Niewczytana:
                        EXPECT_TRUE(w.ok) << w.blad.toStdString();
                        EXPECT_TRUE(w.naglowki.isEmpty());
                        ASSERT_FALSE(w.niewczytane().isEmpty());
                        EXPECT_TRUE(w.niewczytane().first().startsWith(QStringLiteral("Plik %1, wiersz ").arg(nazwa))
                                    && w.niewczytane().join(u' ').contains(p.powod))
                            << w.niewczytane().join(u'\n').toStdString();
                        EXPECT_EQ(testing_support::liczba(b, QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWOZD WHERE BUF_ID=?"), {kBuf}),
                                  0);
                        break;
                    case W::Wczytana:
                        EXPECT_TRUE(w.ok) << w.blad.toStdString();
                        EXPECT_EQ(w.naglowki.size(), 1);
                        EXPECT_TRUE(w.niewczytane().isEmpty()) << w.niewczytane().join(u'\n').toStdString();
                        if (w.naglowki.size() == 1)
                            porownaj(*o, id, b, w.naglowki.first(), QStringLiteral("BUF_"), {"ZDARZIMP"});
                        break;
                    }
                }
            }
            m_b.reset();
        }
        for (qsizetype i = 0; i < przypadki.size(); ++i)
            EXPECT_GT(zastosowane.at(i), 0) << przypadki.at(i).opis;
    }

    void szerokosciKolumn(int reszta);

    // The type's report signed in A (`id`) and its elements; B made for it
    // (`nazwaB`, m_b), with the shared balance position where its rows name one.
    QString podpisanyDlaB(const OpisTypuSprawozdania &o, int id, const QString &nazwaB)
    {
        podpisanyRaport(o, id);
        if (HasFatalFailure())
            return {};
        const QString raporty = elementy(id);
        db::Database &b = instalacjaB(nazwaB);
        if (o.wczytywanie.pozycjeBilansu)
            pozycja(b, 900, 0, 0, kSlownikWspolnej, QStringLiteral("Aktywa trwałe"), "B", o.kod);
        return raporty;
    }

    // The element's text from `od` to the end of the first `do_` after it (empty: none).
    static QString wycinek(const QString &e, const QString &od, const QString &do_, qsizetype start = 0)
    {
        const qsizetype p = e.indexOf(od, start), k = e.indexOf(do_, p);
        return p < 0 || k < 0 ? QString() : e.mid(p, k + do_.size() - p);
    }
    // The first child element of the element whose opening tag begins at
    // `p` (its text whole: "<X>v</X>" or "<X/>"), and where it begins (-1: none).
    static QPair<qsizetype, QString> pierwszeDziecko(const QString &e, qsizetype p)
    {
        const qsizetype s = e.indexOf(u'>', p) + 1;
        if (s <= 0 || s + 1 >= e.size() || e.at(s) != u'<' || e.at(s + 1) == u'/' || e.at(s - 2) == u'/')
            return {-1, QString()};
        const qsizetype k = e.indexOf(u'>', s);
        if (e.at(k - 1) == u'/')
            return {s, e.mid(s, k + 1 - s)};
        const QString nazwa = e.mid(s + 1, k - s - 1).section(u' ', 0, 0);
        const qsizetype z = e.indexOf(QStringLiteral("</%1>").arg(nazwa), k);
        return {s, e.mid(s, z + nazwa.size() + 3 - s)};
    }
    // `e` with `czesc` (found at `p`) moved to just before the first `przed` from `od` (as found after the removal).
    static QString przenies(QString e, qsizetype p, const QString &czesc, const QString &przed, qsizetype od = 0)
    {
        if (p < 0 || czesc.isEmpty())
            return QString();
        e.remove(p, czesc.size());
        const qsizetype k = e.indexOf(przed, od);
        return k < 0 ? QString() : e.insert(k, czesc);
    }

};

// The widths of every column (szerokosciKolumn), run 1 of three; the runs
// stand where the server storage's shards take alike time.
TEST_F(DrogaPodpisanychTest, SzerokoscKazdejKolumnyTypow1) { szerokosciKolumn(1); }

TEST_F(DrogaPodpisanychTest, KazdyTypPodpisanyWracaWCalosciWObuUkladach)
{
    const QList<const OpisTypuSprawozdania *> typy = typyDrogi();
    // Among them every type with a report of its own in the period (the
    // group's balance sheet too), as the families declare them.
    QStringList kody;
    for (const OpisTypuSprawozdania *o : typy)
        kody << o->kod;
    int zRaportem = 0;
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
        if (!o.symbol.isEmpty() && o.obowiazuje(kKoniec)) {
            ++zRaportem;
            EXPECT_TRUE(kody.contains(o.kod)) << o.kod.toStdString();
        }
    EXPECT_GT(zRaportem, 20);
    int id = 1000;
    for (const OpisTypuSprawozdania *o : typy) {
        ++id;
        SCOPED_TRACE(o->kod.toStdString());
        podpisanyRaport(*o, id);
        if (HasFatalFailure())
            return;
        const QString raporty = elementy(id), podpisyRaportu = podpisy(id).join(QString());
        ASSERT_FALSE(raporty.isEmpty());
        ASSERT_FALSE(podpisyRaportu.isEmpty());

        // The current layout: read into B's buffer, every column as A's, approved.
        db::Database &b = instalacjaB(QStringLiteral("b_%1").arg(o->kod.toLower()));
        // B's counterpart of the shared balance position, under its own id.
        if (o->wczytywanie.pozycjeBilansu)
            pozycja(b, 900, 0, 0, kSlownikWspolnej, QStringLiteral("Aktywa trwałe"), "B", o->kod);
        {
            SCOPED_TRACE("current layout");
            TdtmImport czytnik(b, b, kBuf);
            CzyscBufor(b, kBuf);
            const QString plik = paczka(QStringLiteral("paczka_%1.xml").arg(o->kod), raporty, podpisyRaportu);
            ASSERT_TRUE(czytnik.WczytajPaczke(plik)) << czytnik.Blad().toStdString();
            wczytanyWCalosci(czytnik, *o, id, b);
            if (HasFatalFailure())
                return;
            zatwierdz(b);

            // Matched by REGON and loaded: B's stored report is A's.
            dopasuj(b);
            if (HasFatalFailure())
                return;
            odpowiadaj(6);
            WczytanieDoBazy w(b, kBuf);
            w.RokPliku = kRok;
            w.JednostkiDopasowane = QSet<int>{kJbB};
            w.PowodyWersjiRoboczej = czytnik.WersjeRobocze();
            {
                EXPECT_TRUE(w.WczytajWszystkie()) << w.Wynik().Podsumowanie().toStdString();
                EXPECT_EQ(w.Wynik().odrzucone, 0) << w.Wynik().zdarzenia.join(u'\n').toStdString();
                const QList<QVariantList> wB = testing_support::wiersze(
                    b, QStringLiteral("SELECT IDSPRAW FROM JBSPRAWAKT WHERE ID_JB=? AND TYPSPR=?"), {kJbB, TypOdebrany(o->kod)});
                EXPECT_EQ(wB.size(), 1) << dialogs->texts().join(u'\n').toStdString();
                // The load marks the report as loaded (its source, its counts of saves).
                // Balance rows stand on B's positions (the shared one's
                // counterpart, the unit's own made under it with B's keys).
                // A group's combined sheet is received as the unit sheet of its pair.
                QSet<QString> bez = {"ZRODLODAN", "LASTMODIFY", "OPERATOR", "DATAROZP", "ZDARZIMP", "AKTUALNE", "COUNTB", "COUNTO", "COUNTI",
                                     "ID_BILPOZ", "ID_S_BILPOZ"};
                if (TypOdebrany(o->kod) != o->kod)
                    bez << QStringLiteral("TYPSPR");
                if (wB.size() == 1)
                    porownaj(*o, id, b, wB[0][0].toInt(), QString(), bez);
                if (wB.size() == 1 && o->wczytywanie.pozycjeBilansu)
                    EXPECT_EQ(teksty(b, QStringLiteral("SELECT p.NAZWA, p.ID_JB, p.PARENT FROM JBBILJ r JOIN JBBILPOZ p ON "
                                                       "p.ID_BILPOZ=r.ID_BILPOZ WHERE r.IDSPRAW=? ORDER BY r.IDD"),
                                     {wB[0][0]}),
                              (QStringList{QStringLiteral("ID_JB=0; NAZWA=Aktywa trwałe; PARENT=0"),
                                           QStringLiteral("ID_JB=%1; NAZWA=Własna – środki trwałe; PARENT=900").arg(kJbB)}));
            }
            dialogs->clear();
        }

        // The older layout: the same report elements under the unit's JBOBS columns.
        {
            SCOPED_TRACE("older layout");
            TdtmUnArchXJB czytnik(b, kBuf);
            const QString plik = paczkaStara(QStringLiteral("stara_%1.xml").arg(o->kod), raporty, podpisyRaportu);
            ASSERT_TRUE(czytnik.WczytajPlikXml(plik)) << czytnik.Blad().toStdString();
            wczytanyWCalosci(czytnik, *o, id, b);
        }

        // A value changed under the signature: read whole, never approved.
        {
            SCOPED_TRACE("changed under the signature");
            TdtmImport czytnik(b, b, kBuf);
            CzyscBufor(b, kBuf);
            QString zmienione = raporty;
            const QString stamp = QStringLiteral("<Stamp>ST%1</Stamp>").arg(id);
            ASSERT_TRUE(zmienione.contains(stamp));
            zmienione.replace(stamp, QStringLiteral("<Stamp>ST%1</Stamp>").arg(id + 1));
            ASSERT_TRUE(czytnik.WczytajPaczke(paczka(QStringLiteral("zmieniona_%1.xml").arg(o->kod), zmienione, podpisyRaportu)))
                << czytnik.Blad().toStdString();
            ASSERT_EQ(czytnik.WersjeRobocze().size(), 1);
            EXPECT_TRUE(czytnik.WersjeRobocze().values().first().contains(QStringLiteral("nie potwierdza jego danych")))
                << czytnik.WersjeRobocze().values().first().toStdString();
        }

        // A value its column cannot hold (an amount of a tenth of a grosz),
        // under a signature that checks out: never rounded in silence, the
        // package is refused, naming the file, the line and the element.
        {
            SCOPED_TRACE("signed as the rows cannot hold it");
            const qsizetype koniec = raporty.indexOf(u'\n');
            QString element = raporty.left(koniec);
            static const QRegularExpression kKwota(QStringLiteral(">([0-9]+\\.[0-9]{2})<"));
            const QRegularExpressionMatch m = kKwota.match(element, element.indexOf(QStringLiteral("<Pozycja>")));
            ASSERT_TRUE(m.hasMatch());
            element.insert(m.capturedEnd(1), u'5');
            const QString idElementu = element.section(QLatin1Char('"'), 1, 1);
            const auto odp =
                podpis::podpisywacz().PodpisFragmentu(KluczePaczek::daj().profil(true), kPinPaczek, element.toUtf8(), idElementu);
            ASSERT_TRUE(odp.has_value()) << podpis::podpisywacz().OpisBledu().toStdString();
            const QString nowy = wysylka::TdtmPodpis::WytnijPodpis(*odp);
            // The first signature is the first element's.
            QStringList inne = podpisy(id);
            inne[0] = nowy + QLatin1Char('\n');
            TdtmImport czytnik(b, b, kBuf);
            CzyscBufor(b, kBuf);
            EXPECT_FALSE(czytnik.WczytajPaczke(paczka(QStringLiteral("tysieczne_%1.xml").arg(o->kod), element + raporty.mid(koniec), inne.join(QString()))));
            EXPECT_TRUE(czytnik.Blad().startsWith(QStringLiteral("Plik tysieczne_%1.xml, wiersz ").arg(o->kod))
                        && czytnik.Blad().contains(QStringLiteral("\"%1\" w elemencie").arg(m.captured(1) + QStringLiteral("5")))
                        && czytnik.Blad().contains(QStringLiteral("więcej miejsc po przecinku")))
                << czytnik.Blad().toStdString();
            EXPECT_EQ(testing_support::liczba(b, QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWOZD WHERE BUF_ID=?"), {kBuf}), 0);
        }

        // A row stating another value of a field every row takes from the
        // plan than the row before it (another budget part, section, kind):
        // the report is under one plan row, so the package is refused,
        // naming the file and the line.
        for (const OpisTypuSprawozdania::PolePlanu &p : o->polaPlanu) {
            if (!p.stala.isEmpty())
                continue;
            SCOPED_TRACE(p.pole.toStdString());
            const QString znacznik = QStringLiteral("<%1>").arg(p.pole.toUpper());
            const qsizetype i = raporty.indexOf(znacznik, raporty.indexOf(znacznik) + 1) + znacznik.size();
            ASSERT_GT(i, znacznik.size());
            QString inna = raporty;
            inna[i] = inna.at(i) == u'8' ? u'9' : u'8';
            TdtmImport czytnik(b, b, kBuf);
            CzyscBufor(b, kBuf);
            EXPECT_FALSE(czytnik.WczytajPaczke(paczka(QStringLiteral("plan_%1.xml").arg(o->kod), inna, podpisyRaportu)));
            EXPECT_TRUE(czytnik.Blad().startsWith(QStringLiteral("Plik plan_%1.xml, wiersz ").arg(o->kod))
                        && czytnik.Blad().contains(QStringLiteral("jest prowadzone w jednym wierszu planu")))
                << czytnik.Blad().toStdString();
            EXPECT_EQ(testing_support::liczba(b, QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWOZD WHERE BUF_ID=?"), {kBuf}), 0);
        }

        // A row of another REGON: refused whole, naming the file, the line
        // and the REGON (a report whose only row states it is refused by its
        // signature, which names another unit than the package's).
        {
            SCOPED_TRACE("a row of another unit");
            TdtmImport czytnik(b, b, kBuf);
            CzyscBufor(b, kBuf);
            QString obce = raporty;
            const QString regon = QStringLiteral("<Pozycja><IDD>");
            const qsizetype i = obce.indexOf(QStringLiteral("<REGON>%1</REGON>").arg(kRegon), obce.indexOf(regon));
            ASSERT_GT(i, 0);
            obce.replace(i, 7 + kRegon.size(), QStringLiteral("<REGON>987654321"));
            EXPECT_FALSE(czytnik.WczytajPaczke(paczka(QStringLiteral("obca_%1.xml").arg(o->kod), obce, podpisyRaportu)));
            EXPECT_TRUE(czytnik.Blad().contains(QStringLiteral("obca_%1.xml, wiersz").arg(o->kod))
                        && czytnik.Blad().contains(QStringLiteral("987654321")))
                << czytnik.Blad().toStdString();
            EXPECT_EQ(testing_support::liczba(b, QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWOZD WHERE BUF_ID=?"), {kBuf}), 0);
        }
        m_b.reset();
    }
}

// Every element of a report's shape, for every type the program sends and
// in both layouts, missing, doubled, nested in a value, out of order or of a
// value its column cannot hold: each refused naming the file and the line,
// or told as not read, or read exactly as written; never a report with
// other rows, never one read in silence.
TEST_F(DrogaPodpisanychTest, KsztaltRaportuKazdegoTypuWObuUkladach)
{
    using W = Przypadek::Wynik;
    static const QRegularExpression kKwota(QStringLiteral(">([0-9]+\\.[0-9]{2})<"));
    // The first amount of the element's rows written as `na`.
    const auto kwota = [](QString e, const QString &na) {
        const QRegularExpressionMatch m = kKwota.match(e, e.indexOf(QStringLiteral("<Pozycja>")));
        return m.hasMatch() ? e.replace(m.capturedStart(1), m.capturedLength(1), na) : QString();
    };
    const auto naglowek = [&](const QString &e) { return wycinek(e, QStringLiteral("<Naglowek"), QStringLiteral("</Naglowek>")); };
    const QList<Przypadek> przypadki = {
        {"no header", [&](QString e) { return e.remove(naglowek(e)); }, W::Niewczytana,
         QStringLiteral("bez nagłówka nie zostało wczytane")},
        {"a second header after the rows", [&](QString e) { return e.insert(e.lastIndexOf(QStringLiteral("</")), naglowek(e)); },
         W::Odrzucona, QStringLiteral("ma drugi nagłówek")},
        {"an element inside an amount", [&](const QString &e) { return kwota(e, QStringLiteral("12<ID_JB>34</ID_JB>")); },
         W::Odrzucona, QStringLiteral("wewnątrz wartości")},
        {"a row twice",
         [&](QString e) {
             const QString w = wycinek(e, QStringLiteral("<Pozycja>"), QStringLiteral("</Pozycja>"));
             return w.isEmpty() ? QString() : e.insert(e.indexOf(w), w);
         },
         W::Odrzucona, QStringLiteral("powtarza pozycję")},
        {"a row of nothing but an empty remark",
         [](QString e) {
             const qsizetype p = e.indexOf(QStringLiteral("<Pozycja>"));
             return p < 0 ? QString() : e.insert(p, QStringLiteral("<Pozycja><UWAGI/></Pozycja>"));
         },
         W::Odrzucona, QStringLiteral("nie podaje żadnej wartości")},
        {"an amount with an exponent finer than a grosz", [&](const QString &e) { return kwota(e, QStringLiteral("6.8201E1")); },
         W::Odrzucona, QStringLiteral("więcej miejsc po przecinku")},
        {"an amount that is no number", [&](const QString &e) { return kwota(e, QStringLiteral("12a")); }, W::Odrzucona,
         QStringLiteral("nie jest kwotą")},
        {"negative with rows",
         [](QString e) {
             static const QRegularExpression kNoData(QStringLiteral("<(NODATA|NoData)>N<"));
             const QRegularExpressionMatch m = kNoData.match(e);
             return m.hasMatch() ? e.replace(m.capturedStart(), m.capturedLength(), QStringLiteral("<%1>T<").arg(m.captured(1)))
                                 : QString();
         },
         W::Odrzucona, QStringLiteral("negatywne"), false},
        {"the header after the rows", [](const QString &e) { return naglowekNaKoncu(e).trimmed(); }, W::Wczytana, QString()},
    };
    sprawdzPrzypadki(przypadki, 1300, QStringLiteral("k"));
}

// Every element of a report's shape out of its place, for every type the
// program sends and in both layouts: a column of the header or of a row
// elsewhere in its element, the sections in another order, read exactly as
// written; a row, a column or the header moved into another element, or a
// row out of its section, refused naming the file and the line, or the
// report told as not read. Never a report with other rows.
TEST_F(DrogaPodpisanychTest, KolejnoscKsztaltuKazdegoTypuWObuUkladach)
{
    using W = Przypadek::Wynik;
    const QString kNaglowek = QStringLiteral("<Naglowek"), kKoniecNaglowka = QStringLiteral("</Naglowek>"),
                  kPozycja = QStringLiteral("<Pozycja>"), kKoniecPozycji = QStringLiteral("</Pozycja>");
    // The first child of the first `element` moved to just before `przed`, searched from that element on (or from 0).
    const auto dzieckoDo = [](const QString &e, const QString &element, const QString &przed, bool odElementu) {
        const qsizetype p = e.indexOf(element);
        if (p < 0)
            return QString();
        const auto [d, tekst] = pierwszeDziecko(e, p);
        return przenies(e, d, tekst, przed, odElementu ? p : 0);
    };
    const auto pozycja = [&](const QString &e) { return wycinek(e, kPozycja, kKoniecPozycji); };
    const QList<Przypadek> przypadki = {
        {"the header's first column at its end", [&](const QString &e) { return dzieckoDo(e, kNaglowek, kKoniecNaglowka, true); },
         W::Wczytana, QString()},
        {"a row's first column at its end", [&](const QString &e) { return dzieckoDo(e, kPozycja, kKoniecPozycji, true); }, W::Wczytana,
         QString()},
        {"the sections in reverse order",
         [](const QString &e) {
             static const QRegularExpression kSekcja(QStringLiteral("<Pozycje [^>]*/>|<Pozycje [^>]*>.*?</Pozycje>"));
             QList<QRegularExpressionMatch> m;
             for (auto it = kSekcja.globalMatch(e); it.hasNext();)
                 m << it.next();
             if (m.size() < 2)
                 return QString();
             QString wynik = e.left(m.first().capturedStart());
             for (qsizetype i = m.size() - 1; i >= 0; --i)
                 wynik += m.at(i).captured();
             return wynik + e.mid(m.last().capturedEnd());
         },
         W::Wczytana, QString(), false},
        {"the header's version in the first row",
         [&](const QString &e) {
             const QString w = wycinek(e, QStringLiteral("<WERSJA>"), QStringLiteral("</WERSJA>"));
             return przenies(e, e.indexOf(w), w, kKoniecPozycji);
         },
         W::Odrzucona, QStringLiteral("WERSJA")},
        {"a row's first column in the header", [&](const QString &e) { return dzieckoDo(e, kPozycja, kKoniecNaglowka, false); },
         W::Odrzucona, QString()},
        {"a row in the header",
         [&](const QString &e) { return przenies(e, e.indexOf(pozycja(e)), pozycja(e), kKoniecNaglowka); }, W::Odrzucona, QString()},
        {"a row out of its section",
         [&](const QString &e) {
             const QString w = pozycja(e);
             QString bez = e;
             return w.isEmpty() ? QString() : bez.remove(e.indexOf(w), w.size()).insert(bez.lastIndexOf(QStringLiteral("</")), w);
         },
         W::Odrzucona, QString()},
        {"the header in the first section",
         [&](const QString &e) {
             const QString n = wycinek(e, kNaglowek, kKoniecNaglowka);
             return przenies(e, e.indexOf(n), n, kPozycja);
         },
         W::Niewczytana, QStringLiteral("nie zostało wczytane")},
    };
    sprawdzPrzypadki(przypadki, 1900, QStringLiteral("kk"));
}

// Every declared column of every type the program sends, where its element
// carries it (a column of the header, of each section's row, of the plan
// the header names), in both layouts: a value one character wider than the
// column holds (a text one character longer, a whole number one digit
// longer than its range, an amount one digit longer than the largest) is
// refused, naming the file, the line and the element (or the value); only the sender's
// own keys, which the buffer gives anew, are passed over and the report
// read as written. The types in three runs (`reszta` of the type's place
// by three), each a test of its own.
void DrogaPodpisanychTest::szerokosciKolumn(int reszta)
{
    static const QStringList kKluczeNadawcy = {"IDSPRAW", "IDD", "ID_JB", "ID_JST", "BUF_ID", "PODTYP"};
    const auto zaSzeroka = [](const db::schema::ColumnDef &c) -> QString {
        switch (c.kind) {
        case ColumnKind::VarChar:
        case ColumnKind::Char:
            return c.size > 0 ? QString(c.size + 1, u'7') : QString();
        case ColumnKind::SmallInt:
            return QString::number(SHRT_MAX) + u'0';
        case ColumnKind::Integer:
            return QString::number(INT_MAX) + u'0';
        case ColumnKind::BigInt:
            return QString::number(LLONG_MAX) + u'0';
        case ColumnKind::Double:
        case ColumnKind::Numeric:
            return QStringLiteral("1000000000000.00");
        default:
            return QString();
        }
    };
    int id = 2000 + 100 * reszta, kolumn = 0, nr = -1;
    for (const OpisTypuSprawozdania *o : typyDrogi()) {
        if (++nr % 3 != reszta)
            continue;
        ++id;
        SCOPED_TRACE(o->kod.toStdString());
        const QString raporty = podpisanyDlaB(*o, id, QStringLiteral("s_%1").arg(o->kod.toLower()));
        if (HasFatalFailure())
            return;
        db::Database &b = *m_b;
        const qsizetype koniec = raporty.indexOf(u'\n');
        const QString e = raporty.left(koniec);
        // The places: each child of the header and of each section's first
        // row with its column, and each plan attribute with the plan's.
        struct Miejsce {
            qsizetype od, dlugosc;
            QString element, wartosc;
        };
        QList<Miejsce> miejsca;
        const auto dzieci = [&](qsizetype p, const db::schema::TableDef &def) {
            for (auto [d, t] = pierwszeDziecko(e, p); d >= 0;) {
                const QString nazwa = t.mid(1, t.indexOf(QRegularExpression(QStringLiteral("[ />]")), 1) - 1);
                if (const auto *c = def.column(nazwa.toUpper()); c && !zaSzeroka(*c).isEmpty())
                    miejsca.append({d, t.size(), nazwa, QStringLiteral("<%1>%2</%1>").arg(nazwa, zaSzeroka(*c))});
                const qsizetype dalej = d + t.size();
                if (dalej >= e.size() || e.at(dalej) != u'<' || e.at(dalej + 1) == u'/')
                    break;
                // The next sibling: the child of a tag that ends where it begins.
                const auto n = pierwszeDziecko(QStringLiteral("<x>") + e.mid(dalej), 0);
                d = n.first < 0 ? -1 : dalej + n.first - 3;
                t = n.second;
            }
        };
        const qsizetype n = e.indexOf(QStringLiteral("<Naglowek"));
        ASSERT_GE(n, 0);
        dzieci(n, *SchemaCatalogue().tableAt(QStringLiteral("JBSPRAWOZD")));
        static const QRegularExpression kPlan(QStringLiteral(" plan([A-Z0-9]+)=\"([^\"]*)\""));
        const auto planu = SchemaCatalogue().tableAt(QStringLiteral("JBSPRAWPLAN"));
        for (auto it = kPlan.globalMatch(e.left(e.indexOf(u'>', n))); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (const auto *c = planu->column(m.captured(1)); c && !zaSzeroka(*c).isEmpty())
                miejsca.append({m.capturedStart(2), m.capturedLength(2), QStringLiteral("plan") + m.captured(1), zaSzeroka(*c)});
        }
        static const QRegularExpression kSekcja(QStringLiteral("<Pozycje tabela=\"([^\"]+)\">(<Pozycja>)"));
        for (auto it = kSekcja.globalMatch(e); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const auto def = SchemaCatalogue().tableAt(m.captured(1));
            ASSERT_TRUE(def) << m.captured(1).toStdString();
            dzieci(m.capturedStart(2), *def);
        }
        ASSERT_GT(miejsca.size(), 10);
        for (const Miejsce &m : std::as_const(miejsca)) {
            SCOPED_TRACE(m.element.toStdString());
            ++kolumn;
            QString szeroka = e;
            szeroka.replace(m.od, m.dlugosc, m.wartosc);
            szeroka += raporty.mid(koniec);
            for (const bool stary : {false, true}) {
                SCOPED_TRACE(stary ? "older layout" : "current layout");
                const QString nazwa = QStringLiteral("szeroka_%1_%2.xml").arg(o->kod, m.element);
                const Odczyt w = czytaj(b, stary, nazwa, szeroka, QString());
                if (kKluczeNadawcy.contains(m.element.toUpper()) && w.ok) {
                    ASSERT_EQ(w.naglowki.size(), 1);
                    porownaj(*o, id, b, w.naglowki.first(), QStringLiteral("BUF_"), {"ZDARZIMP"});
                    continue;
                }
                // Named by its element or by the value it refuses.
                const QString wartosc = m.wartosc.startsWith(u'<') ? m.wartosc.section(u'>', 1, 1).section(u'<', 0, 0) : m.wartosc;
                odrzucona(b, w, nazwa, w.blad.contains(wartosc) ? wartosc : m.element);
            }
        }
        m_b.reset();
    }
    RecordProperty("kolumn", kolumn);
    EXPECT_GT(kolumn, 0);
}

// A report signed in parts whose rows are all of one part: the element of
// the other part has none. Every type signed in parts, each part the one
// with the rows: read in both layouts, it is one report, approved, every
// column as A's, kept under the plan its rows name (the part without rows
// never begins a report of its own, nor is one withdrawn for want of rows
// whose rows the other part then loses).
TEST_F(DrogaPodpisanychTest, RaportWCzesciachZWierszamiJednejCzesci)
{
    int id = 1100, typow = 0;
    for (const OpisTypuSprawozdania *o : typyDrogi()) {
        if (o->czesciPodpisu.isEmpty())
            continue;
        ++typow;
        db::Database &b = instalacjaB(QStringLiteral("bc_%1").arg(o->kod.toLower()));
        for (const QString &czesc : o->czesciPodpisu) {
            ++id;
            SCOPED_TRACE(o->kod.toStdString() + " rows of part " + czesc.toStdString());
            // The same plan as the report of the part before, which is done with.
            m_a->execute(QStringLiteral("DELETE FROM JBSPRAWPLAN WHERE TYPSPR=?"), {o->kod});
            zatwierdz(*m_a);
            podpisanyRaport(*o, id, {czesc});
            if (HasFatalFailure())
                return;
            const QString raporty = elementy(id), podpisyRaportu = podpisy(id).join(QString());
            ASSERT_EQ(raporty.count(QStringLiteral("<Naglowek tabela=")), o->czesciPodpisu.size());
            // The signature of a part without rows signs no value of the
            // unit (its header states none): that, and only that, is told.
            QString bezWierszy;
            for (const QString &inna : o->czesciPodpisu)
                if (inna != czesc)
                    bezWierszy = QStringLiteral("podpis sprawozdania „Sprawozdanie-%1-%2” (%3) nie obejmuje jego jednostki:")
                                     .arg(id)
                                     .arg(inna, wysylka::TdtmArchX::ElementSprawozdania(o->kod));
            {
                TdtmImport czytnik(b, b, kBuf);
                CzyscBufor(b, kBuf);
                ASSERT_TRUE(czytnik.WczytajPaczke(paczka(QStringLiteral("czesci_%1.xml").arg(id), raporty, podpisyRaportu)))
                    << czytnik.Blad().toStdString();
                wczytanyWCalosci(czytnik, *o, id, b, bezWierszy);
            }
            {
                TdtmUnArchXJB czytnik(b, kBuf);
                ASSERT_TRUE(czytnik.WczytajPlikXml(paczkaStara(QStringLiteral("stare_czesci_%1.xml").arg(id), raporty, podpisyRaportu)))
                    << czytnik.Blad().toStdString();
                wczytanyWCalosci(czytnik, *o, id, b, bezWierszy);
            }
        }
        m_b.reset();
    }
    EXPECT_GT(typow, 0);
}

// The archive leg of the road: every type an archive carries (its declared
// archive and the members the writer builds from the declarations), keyed
// in A with every column distinct as far as its member can hold it (from
// the member's columns and field kinds: a moment as its day, a column no
// member carries empty or as the type's fix-ups give it, PAR and PAR4 apart
// only where the fix-ups split the joined paragraph back, the rows whose
// chapter sums the import checks paragraph rows of the classification the
// installation ships), approved, sent in its archive, read into B's buffer,
// matched and loaded: every column of the header the headers' member
// carries and of every row equals A's, and the plan the report is under.
// What the archive makes anew is named: the counts of errors passed on (the
// report's findings, none here), the dispatch date (the report's parameter
// DATA_EKPORT in B) and what the load marks. The types the declarations send
// in no archive, in one without their rows (Rb-NDS's empty member), or for
// a unit group (the group's balance sheet) are left out by the same
// declarations, and named in the test's property "bez_archiwum". The
// archive carries no signature: a value changed in a member is seen only by
// the archive's own checks (a revenue report's chapter sums, DrogaTest).
TEST_F(DrogaPodpisanychTest, KazdyTypWracaPrzezArchiwum)
{
    const ArchiwaTypow typy = archiwaTypow();
    const QMap<int, QList<const OpisTypuSprawozdania *>> &wgArchiwow = typy.wgArchiwow;
    const QStringList &nieniesione = typy.nieniesione;
    RecordProperty("bez_archiwum", nieniesione.join(u' ').toStdString());
    int id = 1200;
    for (auto a = wgArchiwow.cbegin(); a != wgArchiwow.cend(); ++a) {
        const Archiwum archiwum = Archiwum(a.key());
        SCOPED_TRACE(a.key());
        const QList<wysylka::CzlonArchiwum> c = czlonyArchiwum(archiwum);
        // The headers' member and the header columns it carries.
        QStringList kolumnyNaglowka;
        for (const wysylka::CzlonArchiwum &m : c)
            if (m.rodzaj == wysylka::RodzajCzlonu::Naglowki)
                for (const wysylka::KolumnaCzlonu &k : m.kolumny)
                    kolumnyNaglowka << k.wyrazenie;
        ASSERT_GE(kolumnyNaglowka.size(), 30);
        m_a->execute(QStringLiteral("DELETE FROM JBSPRAWAKT"));
        m_a->execute(QStringLiteral("DELETE FROM JBSPRAWOZD"));
        zatwierdz(*m_a);
        QList<QPair<const OpisTypuSprawozdania *, int>> raporty;
        for (const OpisTypuSprawozdania *o : a.value()) {
            ++id;
            SCOPED_TRACE(o->kod.toStdString());
            raport(*o, id);
            if (HasFatalFailure())
                return;
            raporty << qMakePair(o, id);
            // Marked to be passed on, as approval in the unit marks it.
            m_a->execute(QStringLiteral("UPDATE JBSPRAWAKT SET PRZEKAZ='1' WHERE IDSPRAW=?"), {id});
            // What the members can hold, from their fields: a moment as a day.
            const auto naglowek = SchemaCatalogue().tableAt(QStringLiteral("JBSPRAWOZD"));
            for (const auto &col : naglowek->columns)
                if (col.kind == ColumnKind::Timestamp && kolumnyNaglowka.contains(col.name) && col.name != QLatin1String("DATAWYSLANIA"))
                    m_a->execute(QStringLiteral("UPDATE JBSPRAWOZD SET %1=? WHERE IDSPRAW=?").arg(col.name),
                                 {QDateTime(QDate(2019, 3, 1 + id % 28), QTime(0, 0)), id});
            // Rows whose chapter sums the import rebuilds (and checks) are
            // paragraph rows of the classification the installation ships:
            // a chapter and paragraphs of both paragraph dictionaries valid
            // in the period, each row its own paragraph.
            if (!o->kwotyRozdzialow.isEmpty()) {
                const QList<QVariantList> rozdzial = testing_support::wiersze(
                    *m_a, QStringLiteral("SELECT DZIAL, ROZDZIAL FROM S_ROZDZ WHERE DPOCZ<=? AND DKON>=? ORDER BY DZIAL, ROZDZIAL"),
                    {kKoniec, kKoniec});
                const QList<QVariantList> paragrafy = testing_support::wiersze(
                    *m_a, QStringLiteral("SELECT d.PAR FROM S_PARD d JOIN S_PARW w ON w.PAR=d.PAR WHERE d.DPOCZ<=? AND d.DKON>=? "
                                         "AND w.DPOCZ<=? AND w.DKON>=? ORDER BY d.PAR"),
                    {kKoniec, kKoniec, kKoniec, kKoniec});
                ASSERT_FALSE(rozdzial.isEmpty());
                const QString t = o->tabeleKopii.first().tabela;
                int nr = 0;
                for (const QVariantList &w : testing_support::wiersze(*m_a, QStringLiteral("SELECT IDD FROM %1 WHERE IDSPRAW=? ORDER BY IDD").arg(t), {id})) {
                    ASSERT_LT(nr, paragrafy.size());
                    m_a->execute(QStringLiteral("UPDATE %1 SET STATUS='0', DZIAL=?, ROZDZIAL=?, PAR=?, PAR4=? WHERE IDD=?").arg(t),
                                 {rozdzial[0][0], rozdzial[0][1], paragrafy[nr][0].toString().trimmed(), QString::number(nr), w[0]});
                    ++nr;
                }
            }
            for (const QString &t : tabeleRaportu(*o)) {
                const wysylka::CzlonArchiwum *m = czlonTabeli(c, t);
                const auto def = SchemaCatalogue().tableAt(t);
                // The columns the member carries (the keys are the
                // receiver's), PAR and PAR4 where it joins them.
                QSet<QString> niesione = {QStringLiteral("IDD"), QStringLiteral("IDSPRAW"), QStringLiteral("ID_JST")};
                bool parRazem = false;
                for (const wysylka::KolumnaCzlonu &k : m->kolumny) {
                    if (def->column(k.wyrazenie))
                        niesione << k.wyrazenie;
                    else if (k.wyrazenie.contains(QLatin1String("PAR4")))
                        parRazem = true;
                }
                for (const QVariantMap &w : db::selectMaps(*m_a, QStringLiteral("SELECT * FROM %1 WHERE IDSPRAW=?").arg(t), {id})) {
                    // The row as the member gives it to the import, and the
                    // values the type's fix-ups add to it.
                    QVariantMap pola, poprawki;
                    for (auto it = w.cbegin(); it != w.cend(); ++it)
                        if (niesione.contains(it.key().toUpper()))
                            pola.insert(it.key().toUpper(), it.value().toString().trimmed());
                    const QString par = w.value(QStringLiteral("PAR")).toString().trimmed(), par4 = w.value(QStringLiteral("PAR4")).toString().trimmed();
                    if (parRazem)
                        pola.insert(QStringLiteral("PAR"), par + par4);
                    if (o->wczytywanie.poprawki)
                        o->wczytywanie.poprawki(pola, poprawki);
                    QStringList przypisania;
                    QVariantList wartosci;
                    for (const auto &col : def->columns) {
                        QVariant v;
                        if (parRazem && (col.name == QLatin1String("PAR") || col.name == QLatin1String("PAR4"))) {
                            // Apart only where the fix-ups split the joined paragraph.
                            if (poprawki.contains(QStringLiteral("PAR")))
                                v = poprawki.value(col.name);
                            else
                                v = col.name == QLatin1String("PAR") ? QVariant(par + par4) : poprawki.value(col.name);
                        } else if (!niesione.contains(col.name)) {
                            // A column no member carries: what the fix-ups give it, else none.
                            v = poprawki.value(col.name);
                        } else if (col.kind == ColumnKind::Timestamp && !w.value(col.name).isNull()) {
                            v = QDateTime(w.value(col.name).toDateTime().date(), QTime(0, 0));
                        } else {
                            continue;
                        }
                        przypisania << col.name + QStringLiteral("=?");
                        wartosci << v;
                    }
                    if (!przypisania.isEmpty())
                        m_a->execute(QStringLiteral("UPDATE %1 SET %2 WHERE IDD=?").arg(t, przypisania.join(QStringLiteral(", "))),
                                     wartosci + QVariantList{w.value(QStringLiteral("IDD"))});
                }
            }
            zatwierdz(*m_a);
        }
        if (HasFatalFailure())
            return;

        QString folder, x;
        wyslijArchiwum(archiwum, raporty.size(), QString::number(a.key()), folder, x);
        if (HasFatalFailure())
            return;

        db::Database &b = instalacjaB(QStringLiteral("ba_%1").arg(a.key()));
        // B's counterpart of the shared balance position, under its own id.
        for (const OpisTypuSprawozdania *o : a.value())
            if (o->wczytywanie.pozycjeBilansu) {
                pozycja(b, 900, 0, 0, kSlownikWspolnej, QStringLiteral("Aktywa trwałe"), "B", o->kod);
                break;
            }
        TdtmUnArchJB s(b, b, kBuf, kJst);
        odpowiadaj(4);
        ASSERT_TRUE(s.WczytajDoBufora(x, folder)) << dialogs->texts().join(u'\n').toStdString();
        dialogs->clear();
        zatwierdz(b);
        dopasuj(b);
        if (HasFatalFailure())
            return;
        odpowiadaj(3 * raporty.size() + 4);
        WczytanieDoBazy wcz(b, kBuf);
        wcz.RokPliku = kRok;
        wcz.PelneArchiwum = s.PelneArchiwum;
        wcz.JednostkiDopasowane = QSet<int>{kJbB};
        EXPECT_TRUE(wcz.WczytajWszystkie()) << wcz.Wynik().Podsumowanie().toStdString();
        EXPECT_EQ(wcz.Wynik().odrzucone, 0) << wcz.Wynik().Podsumowanie().toStdString();
        for (const auto &[o, idA] : std::as_const(raporty)) {
            SCOPED_TRACE(o->kod.toStdString());
            const QList<QVariantList> wB =
                testing_support::wiersze(b, QStringLiteral("SELECT IDSPRAW FROM JBSPRAWAKT WHERE ID_JB=? AND TYPSPR=?"), {kJbB, TypOdebrany(o->kod)});
            ASSERT_EQ(wB.size(), 1) << dialogs->texts().join(u'\n').toStdString();
            // The counts of errors passed on are the archive's count of the
            // report's findings; the rest as the package's load marks it.
            // (The sender's dispatch date, which the export gives the report,
            // arrives as its parameter, below.)
            const QSet<QString> bez = bezKluczy(*o) + QSet<QString>{"ZRODLODAN", "LASTMODIFY", "OPERATOR", "DATAROZP", "ZDARZIMP", "AKTUALNE",
                                                                     "COUNTB", "COUNTO", "COUNTI", "ID_BILPOZ", "ID_S_BILPOZ",
                                                                     "DATAWYSLANIA"};
            const QDateTime wyslanie = testing_support::wiersze(*m_a, QStringLiteral("SELECT DATAWYSLANIA FROM JBSPRAWOZD WHERE IDSPRAW=?"),
                                                                {idA})
                                           .value(0)
                                           .value(0)
                                           .toDateTime();
            EXPECT_TRUE(wyslanie.isValid());
            EXPECT_EQ(testing_support::wiersze(b, QStringLiteral("SELECT WARTOSC FROM JBSPRAWOZDPARAMS WHERE IDSPRAW=? AND NAZWA='DATA_EKPORT'"),
                                               {wB[0][0]})
                          .value(0)
                          .value(0)
                          .toString()
                          .trimmed()
                          .toDouble(),
                      double(QDate(1899, 12, 30).daysTo(wyslanie.date())));
            const QString k = kolumnyNaglowka.join(QStringLiteral(", "));
            EXPECT_EQ(teksty(b, QStringLiteral("SELECT %1 FROM JBSPRAWOZD WHERE IDSPRAW=?").arg(k), {wB[0][0]}, bez),
                      teksty(*m_a, QStringLiteral("SELECT %1 FROM JBSPRAWOZD WHERE IDSPRAW=?").arg(k), {idA}, bez));
            for (const QString &t : tabeleRaportu(*o)) {
                SCOPED_TRACE(t.toStdString());
                const QString kolumny = SchemaCatalogue().tableAt(t)->columnNames().join(QStringLiteral(", "));
                const QString zapytanie = QStringLiteral("SELECT %1 FROM %2 WHERE IDSPRAW=? ORDER BY IDD").arg(kolumny, t);
                const QStringList u = teksty(b, zapytanie, {wB[0][0]}, bez);
                EXPECT_FALSE(u.isEmpty());
                EXPECT_EQ(u, teksty(*m_a, zapytanie, {idA}, bez));
            }
            if (WgPlanu(*o))
                EXPECT_EQ(planRaportu(b, wB[0][0].toInt(), QString()), planRaportu(*m_a, idA, QString()));
        }
        m_b.reset();
    }
    EXPECT_GE(wgArchiwow.size(), 3);
}

// Whole or not at all, for every type the program signs or sends and in
// both package layouts, unsigned: rows written before their report's header
// are the report's (read whole, every column as A's); an amount finer than
// a grosz refuses the package, naming the file, the line and the element;
// under a unit that names no REGON and no codes, the unit is the one its
// rows state (the buffer's unit takes it, so the matching finds it) and a
// row of another REGON or WK refuses the package. Never a report with
// other rows than A's. The plan row of a planned report carries its unit.
TEST_F(DrogaPodpisanychTest, KazdyTypCalyWKazdymPorzadkuAlboOdrzucony)
{
    int id = 1400, dwaRegony = 0, dwaKody = 0;
    for (const OpisTypuSprawozdania *o : typyDrogi()) {
        ++id;
        SCOPED_TRACE(o->kod.toStdString());
        podpisanyRaport(*o, id);
        if (HasFatalFailure())
            return;
        const QString raporty = elementy(id);
        // The same elements signed with their header after their rows.
        QString podpisaneNaKoncu, podpisyNaKoncu;
        for (const QString &e : raporty.split(u'\n', Qt::SkipEmptyParts)) {
            const QString naKoncu = naglowekNaKoncu(e);
            const auto odp = podpis::podpisywacz().PodpisFragmentu(KluczePaczek::daj().profil(true), kPinPaczek, naKoncu.trimmed().toUtf8(),
                                                                   e.section(QLatin1Char('"'), 1, 1));
            ASSERT_TRUE(odp.has_value()) << podpis::podpisywacz().OpisBledu().toStdString();
            podpisaneNaKoncu += naKoncu;
            podpisyNaKoncu += wysylka::TdtmPodpis::WytnijPodpis(*odp) + u'\n';
        }
        db::Database &b = instalacjaB(QStringLiteral("bw_%1").arg(o->kod.toLower()));
        for (const bool stary : {false, true}) {
            SCOPED_TRACE(stary ? "older layout" : "current layout");
            const QString u = stary ? QStringLiteral("s_") : QStringLiteral("n_");
            // Signed so: read whole and approved (the rows read are those signed).
            {
                const Odczyt r = czytaj(b, stary, u + QStringLiteral("podpisane_na_koncu_%1.xml").arg(o->kod), podpisaneNaKoncu, podpisyNaKoncu);
                ASSERT_TRUE(r.ok) << r.blad.toStdString();
                EXPECT_TRUE(r.robocze.isEmpty()) << r.robocze.values().join(u' ').toStdString();
                ASSERT_EQ(r.naglowki.size(), 1);
                porownaj(*o, id, b, r.naglowki.first(), QStringLiteral("BUF_"));
            }
            // The header after the rows: read whole, its plan row of its unit.
            {
                const Odczyt r = czytaj(b, stary, u + QStringLiteral("koniec_%1.xml").arg(o->kod), naglowekNaKoncu(raporty), {});
                ASSERT_TRUE(r.ok) << r.blad.toStdString();
                EXPECT_TRUE(r.zdarzenia.isEmpty()) << r.zdarzenia.value(0).opis.toStdString();
                EXPECT_TRUE(r.robocze.isEmpty());
                ASSERT_EQ(r.naglowki.size(), 1);
                porownaj(*o, id, b, r.naglowki.first(), QStringLiteral("BUF_"));
                if (WgPlanu(*o)) {
                    const QString p = planZJednostka(b, r.naglowki.first(), QStringLiteral("BUF_")).value(0);
                    EXPECT_TRUE(p.contains(QStringLiteral("REGON=%1; REGON_2=%2").arg(kRegon, kRegon2))) << p.toStdString();
                    EXPECT_TRUE(p.contains(QStringLiteral("WK=12"))) << p.toStdString();
                }
            }
            // A tenth of a grosz: refused, nothing read.
            {
                static const QRegularExpression kKwota(QStringLiteral("<([A-Z0-9_]+)>([0-9]+\\.[0-9]{2})<"));
                const QRegularExpressionMatch m = kKwota.match(raporty, raporty.indexOf(QStringLiteral("<Pozycja>")));
                ASSERT_TRUE(m.hasMatch());
                QString t = raporty;
                t.insert(m.capturedEnd(2), u'5');
                const QString nazwa = u + QStringLiteral("grosz_%1.xml").arg(o->kod);
                odrzucona(b, czytaj(b, stary, nazwa, t, {}), nazwa,
                          QStringLiteral("\"%1\" w elemencie \"%2\" ma więcej miejsc po przecinku").arg(m.captured(2) + u'5', m.captured(1)));
            }
            // A unit that names no REGON and no codes: the one its rows name.
            {
                const Odczyt r = czytaj(b, stary, u + QStringLiteral("bez_%1.xml").arg(o->kod), raporty, {}, true);
                ASSERT_TRUE(r.ok) << r.blad.toStdString();
                ASSERT_EQ(r.naglowki.size(), 1);
                porownaj(*o, id, b, r.naglowki.first(), QStringLiteral("BUF_"));
                const QString j = teksty(b, QStringLiteral("SELECT REGON, REGON_2, WK, PK, GK, GT, PT FROM BUF_JBOBS WHERE BUF_ID=?"), {kBuf})
                                      .join(u'|');
                EXPECT_TRUE(j.contains(QStringLiteral("REGON=%1; REGON_2=%2").arg(kRegon, kRegon2))) << j.toStdString();
                for (const auto &[k, v] : kodyJednostki())
                    if (raporty.contains(QStringLiteral("<%1>%2</%1>").arg(k, v)))
                        EXPECT_TRUE(j.contains(QStringLiteral("%1=%2").arg(k, v))) << k.toStdString() << " " << j.toStdString();
            }
            for (const auto &[kolumna, inna] : {std::pair{QStringLiteral("REGON"), QStringLiteral("987654321")},
                                                 std::pair{QStringLiteral("WK"), QStringLiteral("14")}}) {
                const QString wartosc = kolumna == QLatin1String("REGON") ? kRegon : QStringLiteral("12");
                const QString t = drugie(raporty, QStringLiteral("<%1>%2</%1>").arg(kolumna, wartosc), QStringLiteral("<%1>%2</%1>").arg(kolumna, inna));
                if (t.isEmpty())
                    continue;   // one row states the unit: no second to differ
                (kolumna == QLatin1String("REGON") ? dwaRegony : dwaKody) += stary ? 0 : 1;
                const QString nazwa = u + QStringLiteral("dwie_%1_%2.xml").arg(kolumna, o->kod);
                odrzucona(b, czytaj(b, stary, nazwa, t, {}, true), nazwa, QStringLiteral("%1 \"%2\" pozycji nie jest jednostki").arg(kolumna, inna));
            }
        }
        m_b.reset();
    }
    EXPECT_GT(dwaRegony, 15);
    EXPECT_GT(dwaKody, 15);
}

// A part of a report signed in parts alone, after B has loaded the whole
// report: in both layouts it is not read (told, with the part it lacks, as
// a report left unread), and B's report keeps every row of both parts.
TEST_F(DrogaPodpisanychTest, CzescSamaPoCalymRaporcieNieJestWczytana)
{
    int id = 1700, typow = 0;
    for (const OpisTypuSprawozdania *o : typyDrogi()) {
        if (o->czesciPodpisu.isEmpty())
            continue;
        ++typow;
        ++id;
        SCOPED_TRACE(o->kod.toStdString());
        podpisanyRaport(*o, id);
        if (HasFatalFailure())
            return;
        const QString raporty = elementy(id), podpisyRaportu = podpisy(id).join(QString());
        db::Database &b = instalacjaB(QStringLiteral("bp_%1").arg(o->kod.toLower()));
        const Odczyt calosc = czytaj(b, false, QStringLiteral("calosc_%1.xml").arg(id), raporty, podpisyRaportu);
        ASSERT_TRUE(calosc.ok) << calosc.blad.toStdString();
        const int wB = zaladuj(b, *o, calosc.robocze);
        if (HasFatalFailure())
            return;
        ASSERT_NE(wB, 0);
        const QSet<QString> bez = {"ZRODLODAN", "LASTMODIFY", "OPERATOR", "DATAROZP", "ZDARZIMP", "AKTUALNE", "COUNTB", "COUNTO", "COUNTI"};
        porownaj(*o, id, b, wB, QString(), bez);
        for (const QString &czesc : o->czesciPodpisu) {
            QString element;
            for (const QString &e : raporty.split(u'\n', Qt::SkipEmptyParts))
                if (e.contains(QStringLiteral("Id=\"Sprawozdanie-%1-%2\"").arg(id).arg(czesc)))
                    element = e + u'\n';
            ASSERT_FALSE(element.isEmpty()) << czesc.toStdString();
            for (const bool stary : {false, true}) {
                SCOPED_TRACE(czesc.toStdString() + (stary ? " older layout" : " current layout"));
                const Odczyt r = czytaj(b, stary, QStringLiteral("czesc_%1_%2.xml").arg(czesc).arg(stary), element, podpisyRaportu);
                ASSERT_TRUE(r.ok) << r.blad.toStdString();
                EXPECT_TRUE(r.naglowki.isEmpty());
                ASSERT_EQ(r.niewczytane().size(), 1);
                EXPECT_TRUE(r.niewczytane().first().contains(QStringLiteral("a paczka nie zawiera jego części")))
                    << r.niewczytane().first().toStdString();
                EXPECT_EQ(testing_support::liczba(b, QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWOZD WHERE BUF_ID=?"), {kBuf}), 0);
                porownaj(*o, id, b, wB, QString(), bez);
            }
        }
        m_b.reset();
    }
    EXPECT_GT(typow, 0);
}

// A negative report (its header NoData "T", no rows) of every type the
// program signs or sends, signed: it arrives negative in both layouts,
// approved, with the plan it is kept under (the plan its header names: no
// row names it), and is loaded so; the wizard's completion of the headers
// keeps the NoData the element states. Every one its archive carries comes
// by archive negative with its plan too. A budget part its header names is
// one of the dictionary's, as the plan list gives it; one the dictionary
// does not have refuses the package.
TEST_F(DrogaPodpisanychTest, RaportNegatywnyPrzychodziZeSwoimPlanem)
{
    int id = 1600, zCzescia = 0;
    for (const OpisTypuSprawozdania *o : typyDrogi()) {
        ++id;
        SCOPED_TRACE(o->kod.toStdString());
        raport(*o, id);
        if (HasFatalFailure())
            return;
        for (const QString &t : tabeleRaportu(*o))
            m_a->execute(QStringLiteral("DELETE FROM %1 WHERE IDSPRAW=?").arg(t), {id});
        m_a->execute(QStringLiteral("UPDATE JBSPRAWOZD SET NODATA='T' WHERE IDSPRAW=?"), {id});
        zatwierdz(*m_a);
        podpisz(*o, id);
        if (HasFatalFailure())
            return;
        const QString raporty = elementy(id), podpisyRaportu = podpisy(id).join(QString());
        db::Database &b = instalacjaB(QStringLiteral("bn_%1").arg(o->kod.toLower()));
        for (const bool stary : {true, false}) {
            SCOPED_TRACE(stary ? "older layout" : "current layout");
            const Odczyt r = czytaj(b, stary, QStringLiteral("negatywne_%1_%2.xml").arg(o->kod).arg(stary), raporty, podpisyRaportu);
            ASSERT_TRUE(r.ok) << r.blad.toStdString();
            EXPECT_TRUE(r.niewczytane().isEmpty()) << r.niewczytane().join(u'\n').toStdString();
            EXPECT_TRUE(r.robocze.isEmpty()) << r.robocze.values().join(u' ').toStdString();
            ASSERT_EQ(r.naglowki.size(), 1);
            const int idB = r.naglowki.first();
            EXPECT_EQ(teksty(b, QStringLiteral("SELECT NODATA, WERSJA, STAMP FROM BUF_JBSPRAWOZD WHERE IDSPRAW=? AND BUF_ID=?"), {idB, kBuf}),
                      teksty(*m_a, QStringLiteral("SELECT NODATA, WERSJA, STAMP FROM JBSPRAWOZD WHERE IDSPRAW=?"), {id}));
            for (const QString &t : tabeleRaportu(*o))
                EXPECT_EQ(testing_support::liczba(b, QStringLiteral("SELECT COUNT(*) FROM BUF_%1 WHERE IDSPRAW=? AND BUF_ID=?").arg(t), {idB, kBuf}),
                          0)
                    << t.toStdString();
            if (WgPlanu(*o))
                EXPECT_EQ(planRaportu(b, idB, QStringLiteral("BUF_")), planRaportu(*m_a, id, QString()));
            if (stary)
                continue;
            // The wizard's completion keeps what the element states; the load stores it so.
            UzupelnijNaglowkiXml(b, kBuf, kJst);
            EXPECT_EQ(teksty(b, QStringLiteral("SELECT NODATA FROM BUF_JBSPRAWOZD WHERE IDSPRAW=? AND BUF_ID=?"), {idB, kBuf}),
                      QStringList{QStringLiteral("NODATA=T")});
            const int wB = zaladuj(b, *o, r.robocze);
            if (HasFatalFailure())
                return;
            ASSERT_NE(wB, 0) << dialogs->texts().join(u'\n').toStdString();
            EXPECT_EQ(teksty(b, QStringLiteral("SELECT NODATA, STAMP, DATAZAK FROM JBSPRAWOZD WHERE IDSPRAW=?"), {wB}),
                      teksty(*m_a, QStringLiteral("SELECT NODATA, STAMP, DATAZAK FROM JBSPRAWOZD WHERE IDSPRAW=?"), {id}));
            if (WgPlanu(*o))
                EXPECT_EQ(planRaportu(b, wB, QString()), planRaportu(*m_a, id, QString()));
        }
        // Its header naming a budget part the dictionary does not have (no
        // row names another): refused in both layouts, naming the file, the
        // line and the attribute; the plan's other attributes are held to
        // no dictionary.
        static const QRegularExpression kAtrybut(QStringLiteral(" (plan[A-Z0-9]+)=\"([^\"]*)\""));
        for (auto it = kAtrybut.globalMatch(raporty.left(raporty.indexOf(u'\n'))); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (!TdtmImport::KolumnaCzesciBudzetu(*o, m.captured(1).mid(4)))
                continue;
            SCOPED_TRACE(m.captured(1).toStdString());
            ++zCzescia;
            EXPECT_FALSE(m.captured(2).trimmed().isEmpty());
            QString obca = raporty;
            obca.replace(m.captured(0), QStringLiteral(" %1=\"99/99\"").arg(m.captured(1)));
            for (const bool stary : {true, false}) {
                const QString nazwa = QStringLiteral("czesc_obca_%1_%2.xml").arg(o->kod).arg(stary);
                odrzucona(b, czytaj(b, stary, nazwa, obca, QString()), nazwa,
                          QStringLiteral("w atrybucie %1 część budżetową \"99/99\", której nie ma w słowniku").arg(m.captured(1)));
            }
        }
        m_b.reset();
    }
    // Every type kept under a budget part names it in its header.
    int czesciowych = 0;
    for (const OpisTypuSprawozdania *o : typyDrogi())
        czesciowych += TdtmImport::KolumnaCzesciBudzetu(*o, QStringLiteral("VAL1")) ? 1 : 0;
    EXPECT_GT(czesciowych, 0);
    EXPECT_EQ(zCzescia, czesciowych);

    // The archive: every negative report its archive carries, in it.
    const ArchiwaTypow typy = archiwaTypow();
    for (auto a = typy.wgArchiwow.cbegin(); a != typy.wgArchiwow.cend(); ++a) {
        SCOPED_TRACE(a.key());
        m_a->execute(QStringLiteral("UPDATE JBSPRAWAKT SET PRZEKAZ='0'"));
        QHash<QString, int> idA;
        for (const OpisTypuSprawozdania *o : a.value()) {
            idA.insert(o->kod, testing_support::liczba(*m_a, QStringLiteral("SELECT MAX(IDSPRAW) FROM JBSPRAWOZD WHERE TYPSPR=?"), {o->kod}));
            m_a->execute(QStringLiteral("UPDATE JBSPRAWAKT SET PRZEKAZ='1' WHERE IDSPRAW=?"), {idA.value(o->kod)});
        }
        zatwierdz(*m_a);
        QString folder, x;
        wyslijArchiwum(Archiwum(a.key()), a.value().size(), QStringLiteral("negatywne_%1").arg(a.key()), folder, x);
        if (HasFatalFailure())
            return;
        db::Database &b = instalacjaB(QStringLiteral("bna_%1").arg(a.key()));
        wczytajArchiwum(b, x, folder);
        if (HasFatalFailure())
            return;
        // Loaded at once; then each type's report looked up.
        zaladuj(b, *a.value().first(), {}, true);
        if (HasFatalFailure())
            return;
        for (const OpisTypuSprawozdania *o : a.value()) {
            SCOPED_TRACE(o->kod.toStdString());
            const QList<QVariantList> r =
                testing_support::wiersze(b, QStringLiteral("SELECT IDSPRAW FROM JBSPRAWAKT WHERE ID_JB=? AND TYPSPR=?"), {kJbB, TypOdebrany(o->kod)});
            ASSERT_EQ(r.size(), 1);
            const int wB = r[0][0].toInt();
            EXPECT_EQ(teksty(b, QStringLiteral("SELECT NODATA, STAMP FROM JBSPRAWOZD WHERE IDSPRAW=?"), {wB}),
                      teksty(*m_a, QStringLiteral("SELECT NODATA, STAMP FROM JBSPRAWOZD WHERE IDSPRAW=?"), {idA.value(o->kod)}));
            if (WgPlanu(*o))
                EXPECT_EQ(planRaportu(b, wB, QString()), planRaportu(*m_a, idA.value(o->kod), QString()));
        }
        m_b.reset();
    }
}

// The widths of every column (szerokosciKolumn), run 2 of three; the runs
// stand where the server storage's shards take alike time.
TEST_F(DrogaPodpisanychTest, SzerokoscKazdejKolumnyTypow2) { szerokosciKolumn(2); }

// A unit's REGON corrected after its report's approval: the approved rows
// keep the REGON they were approved with, while the unit's list of the
// period, and so the package and the archive's units, state the new one.
// By package, in both layouts, and by archive, B (which knows the unit by
// its new REGON) reads the report whole under the one unit, every row of it
// with the report (no unit without an identifier), and loads it: every row
// under the unit with the unit's REGON. A report whose rows state two
// REGONs is still refused (KazdyTypCalyWKazdymPorzadkuAlboOdrzucony).
TEST_F(DrogaPodpisanychTest, RegonPoprawionyPoZatwierdzeniuNieRozdzielaSprawozdania)
{
    const OpisTypuSprawozdania *o = TypySprawozdan::Opis(QStringLiteral("D"), kKoniec);
    ASSERT_TRUE(o);
    constexpr int id = 1901;
    podpisanyRaport(*o, id);
    if (HasFatalFailure())
        return;
    m_a->execute(QStringLiteral("UPDATE JBSPRAWAKT SET PRZEKAZ='1' WHERE IDSPRAW=?"), {id});
    const QString raporty = elementy(id);
    const QString nowy = QStringLiteral("123456785");
    const int wierszy = testing_support::liczba(*m_a, QStringLiteral("SELECT COUNT(*) FROM JBD2 WHERE IDSPRAW=? AND REGON=?"), {id, kRegon});
    ASSERT_GT(wierszy, 0);
    // The correction in A: the unit's list of the period; the approved rows keep theirs.
    m_a->execute(QStringLiteral("UPDATE JBOBS SET REGON=? WHERE ID_JB=?"), {nowy, kJbA});
    zatwierdz(*m_a);
    m_jb.regon = nowy;
    QString folder, x;
    wyslijArchiwum(Archiwum::Sprawozdan, 1, QStringLiteral("regon"), folder, x);
    if (HasFatalFailure())
        return;
    for (const char *droga : {"current layout", "older layout", "archive"}) {
        SCOPED_TRACE(droga);
        const bool archiwum = QByteArray(droga) == "archive", stary = QByteArray(droga) == "older layout";
        db::Database &b = instalacjaB(QStringLiteral("rg_%1").arg(QString::fromLatin1(droga).left(3)));
        b.execute(QStringLiteral("UPDATE JBOBS SET REGON=? WHERE ID_JB=?"), {nowy, kJbB});
        zatwierdz(b);
        if (archiwum) {
            wczytajArchiwum(b, x, folder);
            if (HasFatalFailure())
                return;
        } else {
            const Odczyt r = czytaj(b, stary, QStringLiteral("regon_%1.xml").arg(stary), raporty, {});
            ASSERT_TRUE(r.ok) << r.blad.toStdString();
            EXPECT_TRUE(r.zdarzenia.isEmpty()) << r.zdarzenia.value(0).opis.toStdString();
        }
        // One unit, every row under its report's unit.
        EXPECT_EQ(teksty(b, QStringLiteral("SELECT REGON FROM BUF_JBOBS WHERE BUF_ID=?"), {kBuf}), QStringList{QStringLiteral("REGON=%1").arg(nowy)});
        EXPECT_EQ(testing_support::liczba(b, QStringLiteral("SELECT COUNT(*) FROM BUF_JBD2 r JOIN BUF_JBSPRAWOZD h ON h.IDSPRAW=r.IDSPRAW "
                                                            "AND h.BUF_ID=r.BUF_ID AND h.ID_JB=r.ID_JB WHERE r.BUF_ID=?"),
                                          {kBuf}),
                  wierszy);
        const int wB = zaladuj(b, *o, {}, archiwum);
        if (HasFatalFailure())
            return;
        ASSERT_NE(wB, 0);
        EXPECT_EQ(testing_support::liczba(b, QStringLiteral("SELECT COUNT(*) FROM JBD2 WHERE IDSPRAW=? AND ID_JB=? AND REGON=?"),
                                          {wB, kJbB, nowy}),
                  wierszy);
        EXPECT_EQ(testing_support::liczba(b, QStringLiteral("SELECT COUNT(*) FROM JBD2 WHERE IDSPRAW=?"), {wB}), wierszy);
        EXPECT_EQ(testing_support::liczba(b, QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE ID_JB<=0")), 0);
        m_b.reset();
    }
}

// The widths of every column (szerokosciKolumn), run 0 of three; the runs
// stand where the server storage's shards take alike time.
TEST_F(DrogaPodpisanychTest, SzerokoscKazdejKolumnyTypow0) { szerokosciKolumn(0); }

// The group's combined balance sheet (BILL of group 90000) of A, signed and
// approved, carried to B by package and by archive, in both orders, to a B
// that keeps its own combined sheet of the group: B holds it as one current
// unit sheet of the group (BILJ) with A's stamp and its remarks, the second
// road asking the reload question about the report the first stored, and
// its own combined sheet stays the group's current one.
TEST_F(DrogaPodpisanychTest, BilansLacznyGrupyPaczkaIArchiwumToJedenRaport)
{
    const OpisTypuSprawozdania *o = TypySprawozdan::Opis(QStringLiteral("BILL"), kKoniec);
    ASSERT_TRUE(o);
    ASSERT_EQ(o->kod, o->typGrupy);
    // The group in both installations (B under another identifier), found by its REGON.
    const auto grupa = [&](db::Database &d, int idJb) {
        d.execute(QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, NAZWA, REGON, REGON_2, WK, PK, GK, GT, PT, TYP_JB) "
                                 "VALUES (?, ?, 0, ?, ?, 'Grupa oświaty', '900000001', '00012', '12', '61', '01', '1', '1', 'G')"),
                  {kRok, kOkres, kJst, idJb});
        d.execute(QStringLiteral("INSERT INTO JBDOP (ID_JB, ID_JST, HISTORIA, TYP_JB) VALUES (?, ?, 1, 'G')"), {idJb, kJst});
        zatwierdz(d);
    };
    grupa(*m_a, 90000);
    m_jb = {90000, QStringLiteral("900000001"), QStringLiteral("00012")};
    constexpr int id = 1801;
    podpisanyRaport(*o, id);
    if (HasFatalFailure())
        return;
    m_a->execute(QStringLiteral("UPDATE JBSPRAWAKT SET PRZEKAZ='1' WHERE IDSPRAW=?"), {id});
    zatwierdz(*m_a);
    const QString raporty = elementy(id), podpisyRaportu = podpisy(id).join(QString());

    // The statements' archive of A's approved reports.
    QString folder, x;
    wyslijArchiwum(Archiwum::Bilansowe, 1, QStringLiteral("bill"), folder, x);
    if (HasFatalFailure())
        return;

    constexpr int kGrupaB = 90005;
    for (const bool archiwumNajpierw : {false, true}) {
        SCOPED_TRACE(archiwumNajpierw ? "archive, then package" : "package, then archive");
        db::Database &b = instalacjaB(QStringLiteral("bl_%1").arg(archiwumNajpierw));
        grupa(b, kGrupaB);
        pozycja(b, 900, 0, 0, kSlownikWspolnej, QStringLiteral("Aktywa trwałe"), "B", o->kod);
        // B's own combined sheet of the group, keyed and approved.
        constexpr int kWlasny = 1777;
        b.execute(QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ROK, OKRES, OKRES2, ID_JST, ID_JB, TYPSPR, PODTYP, CZAST, WERSJA, "
                                 "STAMP, ZRODLODAN, DATAZAK, NODATA) VALUES (?, ?, ?, 0, ?, ?, 'BILL', 0, 0, 1, 'WLASNY', 'M', ?, 'N')"),
                  {kWlasny, kRok, kOkres, kJst, kGrupaB, QDate(2020, 2, 1)});
        b.execute(QStringLiteral("INSERT INTO JBSPRAWAKT (ROK, OKRES, OKRES2, ID_JST, ID_JB, TYPSPR, PODTYP, CZAST, WERSJA, IDSPRAW) "
                                 "VALUES (?, ?, 0, ?, ?, 'BILL', 0, 0, 1, ?)"),
                  {kRok, kOkres, kJst, kGrupaB, kWlasny});
        zatwierdz(b);
        const QSet<int> jednostki = {kJbB, kGrupaB};
        QStringList pytania;
        for (const bool archiwum : {archiwumNajpierw, !archiwumNajpierw}) {
            if (archiwum) {
                wczytajArchiwum(b, x, folder);
                if (HasFatalFailure())
                    return;
                EXPECT_EQ(teksty(b, QStringLiteral("SELECT TYPSPR FROM BUF_JBSPRAWOZD WHERE BUF_ID=?"), {kBuf}),
                          QStringList{QStringLiteral("TYPSPR=BILJ")});
                dopasuj(b);
                if (HasFatalFailure())
                    return;
                odpowiadaj(20);
                WczytanieDoBazy wcz(b, kBuf);
                wcz.RokPliku = kRok;
                wcz.PelneArchiwum = true;
                wcz.JednostkiDopasowane = jednostki;
                wcz.SprawdzHaslo = [] { return true; };
                wcz.HasloBezPytania = [] { return true; };
                wcz.WczytajWszystkie();
            } else {
                const Odczyt r = czytaj(b, false, QStringLiteral("bill_%1.xml").arg(archiwumNajpierw), raporty, podpisyRaportu);
                ASSERT_TRUE(r.ok) << r.blad.toStdString();
                // As the wizard completes a package's headers: the working JST among them.
                UzupelnijNaglowkiXml(b, kBuf, kJst);
                dopasuj(b);
                if (HasFatalFailure())
                    return;
                odpowiadaj(20);
                WczytanieDoBazy wcz(b, kBuf);
                wcz.RokPliku = kRok;
                wcz.JednostkiDopasowane = jednostki;
                wcz.PowodyWersjiRoboczej = r.robocze;
                wcz.SprawdzHaslo = [] { return true; };
                wcz.HasloBezPytania = [] { return true; };
                wcz.WczytajWszystkie();
            }
            pytania << dialogs->texts();
            dialogs->clear();
        }
        // The group's unit sheet, one current report with A's stamp, beside
        // B's own combined sheet, still the group's current one.
        EXPECT_EQ(teksty(b, QStringLiteral("SELECT s.TYPSPR, s.STAMP FROM JBSPRAWAKT a JOIN JBSPRAWOZD s ON s.IDSPRAW=a.IDSPRAW "
                                           "WHERE a.ID_JB=? ORDER BY s.TYPSPR"),
                         {kGrupaB}),
                  (QStringList{QStringLiteral("STAMP=ST%1; TYPSPR=BILJ").arg(id), QStringLiteral("STAMP=WLASNY; TYPSPR=BILL")}));
        EXPECT_EQ(testing_support::liczba(b, QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE ID_JB=? AND TYPSPR='BILL'"), {kGrupaB}), 1);
        // Its remarks under its type, as many as A's.
        EXPECT_EQ(testing_support::liczba(b, QStringLiteral("SELECT COUNT(*) FROM JBUWAGI u JOIN JBSPRAWAKT a ON a.IDSPRAW=u.IDSPRAW "
                                                            "WHERE a.ID_JB=? AND a.TYPSPR='BILJ' AND u.TYPSPR='BILJ'"),
                                          {kGrupaB}),
                  testing_support::liczba(*m_a, QStringLiteral("SELECT COUNT(*) FROM JBUWAGI WHERE IDSPRAW=?"), {id}));
        EXPECT_EQ(testing_support::liczba(b, QStringLiteral("SELECT COUNT(*) FROM JBUWAGI WHERE TYPSPR='BILL'")), 0);
        // The second road saw the report the first stored.
        EXPECT_TRUE(pytania.join(u'\n').contains(QStringLiteral("ze znacznikiem ST%1 jest już wczytane").arg(id)))
            << pytania.join(u'\n').toStdString();
        m_b.reset();
    }
}

} // namespace droga_podpisanych
