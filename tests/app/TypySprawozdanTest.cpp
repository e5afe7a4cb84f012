// Every report type the program's families declare, as the program fills its
// services at start: the tables exist in the schema catalogue (with their
// buffer copies), the templates are shipped, the opener is registered and
// every launcher naming the type reaches it, the family is in the report
// session, and the memory tables the session and the verification bind are
// in the family's layout. A type declared ahead of its family fails here with
// what it is missing.
#include "app/uslugi/UslugiProgramu.h"
#include "admin/KonsolidacjaTypow.h"
#include "admin/dmZarzadzJB.h"
#include "core/RejestrOtwieraczy.h"
#include "core/StampCod.h"
#include "core/uBufor.h"
#include "core/uTypySpr.h"
#include "core/schema/SchemaCatalogue.h"
#include "core/schema/WersjaBazy.h"
#include "core/uTypySpr.h"
#include "dispatch/CzlonyArchiwum.h"
#include "import/bufor/BuforImportu.h"
#include "import/dopasowanie/DopasowanieJB.h"
#include "import/xml/TdtmImport.h"
#include "reports/framework/CzlonyArchiwumTypow.h"
#include "reports/framework/PaczkiTypow.h"
#include "reports/framework/BrakiTypu.h"
#include "reports/framework/RodzajeTypow.h"
#include "reports/framework/TypyTestowe.h"
#include "reports/plans/rb3x/InpRB30JB.h"
#include "reports/plans/rb3x/InpRB31JB.h"
#include "reports/plans/rb3x/InpRB33JB.h"
#include "reports/plans/rb3x/InpRB34JB.h"
#include "shell/OknoTypow.h"
#include "summaries/sumy-grupowe/SumyGrupSpr.h"
#include "shell/PrzyciskiGlowne.h"
#include "summaries/sumy-grupowe/SumyGrupSpr.h"
#include "summaries/sumy-grupowe/SumyGrupoweTypow.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/RodzajeTypow.h"
#include "reports/framework/sesja/UslugiSesjiSprawozdan.h"
#include "reports/framework/weryfikacja/bladDMJB.h"
#include "reports/statements/balance-sheet/dmSprawJB_Bil.h"
#include "support/TestDb.h"
#include "platform/base/Uslugi.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QHash>
#include <QRegularExpression>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <functional>
#include <tuple>
#include <gtest/gtest.h>

namespace {

class TypySprawozdan_ : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZarejestrujUslugiProgramu();
        for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
            if (!o.rodzina.isEmpty())
                rodzinyProgramu().insert(o.kod, o.rodzina);
    }
    void TearDown() override
    {
        RejestrOtwieraczy::WyczyscWszystkie();
        uslugi().wyczysc();
    }

    static QString opis(const OpisTypuSprawozdania &o)
    {
        return o.kod + QStringLiteral(" (") + o.od.toString(Qt::ISODate) + QStringLiteral("..")
               + o.do_.toString(Qt::ISODate) + QLatin1Char(')');
    }

    // The codes of the declarations in force, every period's.
    static QSet<QString> zadeklarowane()
    {
        QSet<QString> k;
        for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
            k.insert(o.kod);
        return k;
    }

    // The types declared when this file's tables of expected values were
    // written: those tables pin the shipped types' values. A type declared
    // since needs no row in them: the checks derived from the declarations
    // hold it, and so do the tests' copies of the declarations (each type's in
    // its family's test companion, przyklady-typow/KopieTypow.h, which
    // TypyTestowe.h, PaczkiTypow.h, CzlonyArchiwumTypow.h, OknoTypow.h and
    // SumyGrupoweTypow.h gather), whose checks below name the type, the
    // companion and what to add.
    static const QSet<QString> &typyTabel()
    {
        static const QSet<QString> t = {"D",    "W",    "P",    "U",    "ST",   "Z",    "N",    "ZN",  "PRBN", "PRBZ",
                                        "WS",   "NWS",  "UN",   "UZ",   "RB30", "RB31", "RB32", "RB33", "RB34", "RB50",
                                        "RBZZ", "NA",   "NB",   "N21",  "F",    "BILJ", "BILL", "ZS",   "FJ"};
        return t;
    }

    // The families of the program's types (its declarations' last seen in force).
    static QHash<QString, QString> &rodzinyProgramu()
    {
        static QHash<QString, QString> r;
        return r;
    }

    // What to add to the tests' declarations for a type they lack.
    static QString dodajDoTypowTestowych(const QString &kod)
    {
        for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
            if (!o.rodzina.isEmpty())
                rodzinyProgramu().insert(o.kod, o.rodzina);
        return QStringLiteral("add DodajTyp(t, <its place>, {.kod = s(\"%1\"), ...}) to %2 "
                              "(its tables, row codes, sources, symbol and kind as its family declares them)")
            .arg(kod, kopie_typow::GdzieRodziny(rodzinyProgramu().value(kod)));
    }

    // Two sets of codes (or declarations) are one, naming what each lacks
    // and, where `dodaj` is given, what to add for each missing one.
    static void teSame(const char *co, const QSet<QString> &oczekiwane, const QSet<QString> &sa,
                       const std::function<QString(const QString &)> &dodaj = {})
    {
        QStringList brak, nadmiar;
        for (const QString &k : oczekiwane)
            if (!sa.contains(k))
                brak << k;
        for (const QString &k : sa)
            if (!oczekiwane.contains(k))
                nadmiar << k;
        brak.sort();
        nadmiar.sort();
        QStringList jak;
        if (dodaj)
            for (const QString &k : std::as_const(brak))
                jak << k + QStringLiteral(": ") + dodaj(k);
        EXPECT_TRUE(brak.isEmpty() && nadmiar.isEmpty())
            << co << ": missing " << brak.join(QLatin1Char(' ')).toStdString() << "; extra "
            << nadmiar.join(QLatin1Char(' ')).toStdString()
            << (jak.isEmpty() ? std::string() : "\n" + jak.join(QLatin1Char('\n')).toStdString());
    }

    // A table of expected values by type names declared types only: a row of
    // a type renamed or dropped would never be compared.
    static void tylkoZadeklarowane(const char *tabela, const QStringList &kody)
    {
        const QSet<QString> k = zadeklarowane();
        for (const QString &kod : kody)
            EXPECT_TRUE(k.contains(kod)) << tabela << ": " << kod.toStdString() << " is not a declared type";
    }
    static void tylkoZadeklarowane(const char *tabela, const QSet<QString> &kody)
    {
        tylkoZadeklarowane(tabela, QStringList(kody.cbegin(), kody.cend()));
    }
};

} // namespace

// The program declares a type for every report the installation's dictionary
// of types names (S_TYPSPR), but the local government's own balance sheets,
// which the unit's balance sheet declares for the import to read; the codes
// it declares besides are the parts of a report stored with their rows,
// without a form: a row code or the family of a type. A type whose form
// changed with a period is declared once per period (Rb-N and Rb-Z before
// and from 2008).
TEST_F(TypySprawozdan_, TheProgramDeclaresTheTypesOfItsFamilies)
{
    tylkoZadeklarowane("typyTabel", typyTabel());
    const std::optional<db::schema::CsvData> slownik = SchemaSeed(QStringLiteral("S_TYPSPR"));
    ASSERT_TRUE(slownik);
    const int kolumna = slownik->header.indexOf(QStringLiteral("TYPSPR"));
    ASSERT_GE(kolumna, 0);
    QSet<QString> wSlowniku, zFormularzem, czesci;
    for (const QList<std::optional<QString>> &w : slownik->rows)
        wSlowniku.insert(w.value(kolumna).value_or(QString()));
    QStringList kody;
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie()) {
        kody << o.kod;
        (o.symbol.isEmpty() ? czesci : zFormularzem).insert(o.kod);
        for (const OpisTypuSprawozdania::Bilans &b : o.bilanse)
            if (b.jst)
                wSlowniku.remove(b.kod);
    }
    teSame("the dictionary of types", wSlowniku, zFormularzem);
    // The parts are the three of the receivables: their two tables' row codes
    // and their family's code.
    for (const QString &k : czesci) {
        SCOPED_TRACE(k.toStdString());
        bool czescTypu = false;
        for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
            if (o.kod != k) {
                czescTypu = czescTypu || o.rodzina == k;
                for (const KodWierszy &w : o.kody())
                    czescTypu = czescTypu || w.kod == k;
            }
        EXPECT_TRUE(czescTypu);
        EXPECT_FALSE(zFormularzem.contains(k));
    }
    EXPECT_EQ(czesci.size(), 3);
    QStringList wOkresach;
    for (const QString &k : std::as_const(kody))
        if (kody.count(k) > 1 && !wOkresach.contains(k))
            wOkresach << k;
    wOkresach.sort();
    EXPECT_EQ(wOkresach, (QStringList{"N", "Z"}));
    EXPECT_EQ(kody.size(), wSlowniku.size() + czesci.size() + wOkresach.size());
}

TEST_F(TypySprawozdan_, EveryTypeHasItsTablesTemplatesOpenerFamilyAndMemoryTables)
{
    const auto &katalog = SchemaCatalogue();
    const auto &rodziny = uslugi().daj<UslugiSesjiSprawozdan>().Rodziny;
    // The codes stored with rows but without a form of their own: the
    // surplus report, the receivables' parts and their family's own code.
    const QSet<QString> bezFormularza = {"F", "NA", "NB", "N21"};
    tylkoZadeklarowane("bezFormularza", bezFormularza);
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie()) {
        SCOPED_TRACE(opis(o).toStdString());
        for (const KodWierszy &k : o.kody()) {
            EXPECT_TRUE(o.tabeleWierszy.contains(k.tabela)) << k.kod.toStdString();
            EXPECT_TRUE(k.czesc.isEmpty() || katalog.tableAt(k.tabela, WersjaBazy()).value_or(db::schema::TableDef{}).columnIndex(QStringLiteral("PODTYPSPR")) >= 0)
                << k.kod.toStdString();
        }
        if (bezFormularza.contains(o.kod)) {
            EXPECT_FALSE(o.tabeleWierszy.isEmpty());
            EXPECT_TRUE(o.otwieracz.isEmpty());
            EXPECT_TRUE(o.rodzina.isEmpty() || rodziny.count(o.rodzina)) << o.rodzina.toStdString();
            continue;
        }
        EXPECT_FALSE(o.symbol.isEmpty());
        EXPECT_FALSE(o.tytul.isEmpty());

        EXPECT_FALSE(o.tabeleWierszy.isEmpty());
        for (const QString &t : o.tabeleWierszy + o.tabeleBufora())
            EXPECT_TRUE(katalog.tableAt(t, WersjaBazy()).has_value()) << t.toStdString();

        EXPECT_FALSE(o.szablony.isEmpty());
        for (const SzablonTypu &s : o.szablony) {
            EXPECT_TRUE(QFileInfo::exists(testing_support::sourceDir() + QStringLiteral("/szablony/") + s.plik))
                << s.plik.toStdString();
            EXPECT_TRUE(!s.od.isValid() || !s.do_.isValid() || s.od <= s.do_) << s.plik.toStdString();
        }

        EXPECT_FALSE(o.otwieracz.isEmpty());
        EXPECT_TRUE(RejestrOtwieraczy::Jest(o.otwieracz)) << o.otwieracz.toStdString();
        EXPECT_TRUE(rodziny.count(o.rodzina)) << o.rodzina.toStdString();

        ASSERT_TRUE(o.uklad);
        QSet<QString> pamiec;
        for (const RodzinaSprawozdan::Tabela &t : o.uklad())
            pamiec.insert(t.nazwa.toUpper());   // the session finds them ignoring case
        QStringList potrzebne = QStringList{o.tabelaGlowna} + o.tabeleDodatkowe + o.pusteRekordyDodatkowe;
        for (const ZrodloWeryfikacji &z : o.zrodlaWeryfikacji)
            potrzebne << z.tabela;
        for (const QString &t : potrzebne)
            EXPECT_TRUE(pamiec.contains(t.toUpper())) << t.toStdString();
    }
}

// What the session, the row writer and the error list do with each type as
// its family declares it: the financial statements may be begun for a unit
// whose reports are closed, the balance sheets begin without an empty
// record, the debt-by-title liabilities with one in their financial part
// too; the rows of the Rb types and Rb-ZN take their plan row's values; the
// error list shows a finding's classification for the budget execution
// reports (jumping to its row) and the Rb types; the rows of Rb-UN and Rb-UZ
// are numbered from 2 as they are loaded; Rb-WS and Rb-34 always list a
// parameter; the rules read the balance sheet's rows with their positions'
// names.
TEST_F(TypySprawozdan_, TheSessionTheRowWriterAndTheErrorListReadTheTypesDeclarations)
{
    using Panel = OpisTypuSprawozdania::PanelKlasyfikacji;
    const QSet<QString> edytowalne = {"BILJ", "BILL", "FJ", "ST", "ZS"}, bezPustego = {"BILJ", "BILL"};
    const QSet<QString> numerowaneOdDwoch = {"UN", "UZ"};
    const QHash<QString, QString> parametry = {
        {"WS", "ILOSC_JEDNOSTEK_SPRAWOZDANIA:Liczba sprawozdań jednostkowych objętych sprawozdaniem łącznym"},
        {"RB34", "SUMY_ROZP:sumy według rozporządzenia"}};
    // What a report begun takes over from its earlier one of a budget part.
    const QHash<QString, QString> kopie = {{"RB50", "KW1 PAR4 klasyfikacja"}, {"RBZZ", "R1"}};
    auto kopia = [](const OpisTypuSprawozdania &o) {
        const auto &k = o.kopiaPoprzedniego;
        return (QStringList{k.doKolumny} + k.dalsze + (k.klasyfikacjaPlanu ? QStringList{QStringLiteral("klasyfikacja")} : QStringList()))
            .join(QLatin1Char(' '))
            .trimmed();
    };
    QHash<QString, QString> parametryProgramu;
    auto nazwyPozycji = [](const OpisTypuSprawozdania &o) {
        const auto &n = o.nazwyPozycjiRegul;
        return n.slownik.isEmpty() ? QString() : n.slownik + QLatin1Char('.') + n.pole + QLatin1Char(' ') + n.kolumny.join(QLatin1Char(','));
    };
    const QHash<QString, QStringList> dodatkowe = {{"PRBZ", {"MEmPRBZF"}}};
    const QHash<QString, Panel> panele = {{"D", Panel::ZeSkokiem},    {"W", Panel::ZeSkokiem},    {"RB30", Panel::BezSkoku},
                                          {"RB31", Panel::BezSkoku},  {"RB32", Panel::BezSkoku},  {"RB33", Panel::BezSkoku},
                                          {"RB34", Panel::BezSkoku},  {"RB50", Panel::BezSkoku},  {"RBZZ", Panel::BezSkoku}};
    const QString rb3x = QStringLiteral("DZIAL=DZIAL ROZDZIAL=ROZDZIAL RODZ=VAL1"), czesc = QStringLiteral("CZESC=VAL1");
    const QHash<QString, QString> polaPlanu = {{"RB30", rb3x},   {"RB31", rb3x},   {"RB32", rb3x},
                                               {"RB33", rb3x},   {"RB50", czesc},  {"RBZZ", czesc},
                                               {"ZN", czesc},    {"RB34", "SYMBOL=VAL1 CZESC=VAL2 STATUS='0'"}};
    auto pola = [](const OpisTypuSprawozdania &o) {
        using Z = OpisTypuSprawozdania::PolePlanu::Z;
        QStringList l;
        for (const auto &p : o.polaPlanu)
            l << p.pole + QLatin1Char('=')
                    + (!p.stala.isEmpty()        ? QLatin1Char('\'') + p.stala + QLatin1Char('\'')
                           : p.z == Z::VAL1     ? QStringLiteral("VAL1")
                           : p.z == Z::VAL2     ? QStringLiteral("VAL2")
                           : p.z == Z::DZIAL    ? QStringLiteral("DZIAL")
                                                : QStringLiteral("ROZDZIAL"));
        return l.join(QLatin1Char(' '));
    };
    tylkoZadeklarowane("edytowalne", edytowalne);
    tylkoZadeklarowane("bezPustego", bezPustego);
    tylkoZadeklarowane("numerowaneOdDwoch", numerowaneOdDwoch);
    tylkoZadeklarowane("parametry", parametry.keys());
    tylkoZadeklarowane("kopie", kopie.keys());
    tylkoZadeklarowane("dodatkowe", dodatkowe.keys());
    tylkoZadeklarowane("panele", panele.keys());
    tylkoZadeklarowane("polaPlanu", polaPlanu.keys());
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie()) {
        SCOPED_TRACE(opis(o).toStdString());
        EXPECT_EQ(pola(o), polaPlanu.value(o.kod));
        EXPECT_EQ(o.edytowalnyWZamknietejJednostce, edytowalne.contains(o.kod));
        EXPECT_EQ(o.bezPustegoRekordu, bezPustego.contains(o.kod));
        EXPECT_EQ(o.pusteRekordyDodatkowe, dodatkowe.value(o.kod));
        EXPECT_EQ(o.panelKlasyfikacji, panele.value(o.kod, Panel::Ukryty));
        EXPECT_EQ(o.pierwszaLp, numerowaneOdDwoch.contains(o.kod) ? 2 : 0);
        EXPECT_EQ(nazwyPozycji(o), o.kod == QLatin1String("BILJ") ? QStringLiteral("S_BILANSPOZ.ID_S_BILPOZ NAZWA,TYP,PARENT") : QString());
        EXPECT_EQ(kopia(o), kopie.value(o.kod));
        // The parameter every report lists: Rb-WS's by the period's form, Rb-34's.
        const QString parametr = o.parametrStaly ? o.parametrStaly(QDate(2013, 12, 31)).nazwa + QLatin1Char(':')
                                                       + o.parametrStaly(QDate(2013, 12, 31)).opis
                                                 : QString();
        EXPECT_EQ(parametr, parametry.value(o.kod));
        if (o.kod == QLatin1String("WS"))
            EXPECT_EQ(o.parametrStaly(QDate(2014, 3, 31)).opis,
                      QStringLiteral("Liczba sprawozdań jednostkowych objętych sprawozdaniem skonsolidowanym zbiorczym"));
        for (const QDate &koniec : {QDate(2013, 12, 31), QDate(2014, 3, 31)})
            if (o.parametrStaly)
                parametryProgramu.insert(o.kod + koniec.toString(Qt::ISODate),
                                         o.parametrStaly(koniec).nazwa + QLatin1Char(':') + o.parametrStaly(koniec).opis);
    }
    // The row loader's numbering and the rules' position names, as the
    // framework's tests declare them.
    uslugi().wyczysc();
    ZadeklarujTypyTestowe();
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie()) {
        SCOPED_TRACE(opis(o).toStdString());
        EXPECT_EQ(o.pierwszaLp, numerowaneOdDwoch.contains(o.kod) ? 2 : 0);
        EXPECT_EQ(nazwyPozycji(o), o.kod == QLatin1String("BILJ") ? QStringLiteral("S_BILANSPOZ.ID_S_BILPOZ NAZWA,TYP,PARENT") : QString());
        EXPECT_EQ(kopia(o), kopie.value(o.kod));
        for (const QDate &koniec : {QDate(2013, 12, 31), QDate(2014, 3, 31)})
            EXPECT_EQ(o.parametrStaly ? o.parametrStaly(koniec).nazwa + QLatin1Char(':') + o.parametrStaly(koniec).opis : QString(),
                      parametryProgramu.value(o.kod + koniec.toString(Qt::ISODate)));
    }
}

// The saved rows the error recount binds while it verifies a stored report,
// as the families declare them: the row types' tables (the receivables of
// the older form only, the liabilities with their annex), the debt by
// title's (the liabilities' two parts joined, read by both sources); none for
// the rest. The framework's tests declare the same.
TEST_F(TypySprawozdan_, TheSavedRowsTheRecountReadsAreDeclaredByTheFamiliesAndSoByTheTests)
{
    auto zapisane = [](const OpisTypuSprawozdania &o) {
        QStringList l;
        for (const OpisTypuSprawozdania::ZrodlaZlaczone &z : o.zrodlaZapisanych)
            l << z.zrodla.join(QLatin1Char('+')) + QLatin1Char('=') + z.tabela
                    + (z.dolaczona.isEmpty() ? QString() : QLatin1Char('*') + z.dolaczona);
        return l.join(QLatin1Char(' '));
    };
    const QHash<QString, QString> znane = {{"Z (..)", "Z2=JBZ2 Z2KP=JBZ2KP"},
                                           {"N (..2007-12-31)", "N2=JBN2"},
                                           {"PRBN (..)", "PRBN=JBPRBN"},
                                           {"PRBZ (..)", "PRBZ+PRBZF=JBPRBZE*JBPRBZF"}};
    // Both forms of Rb-Z read the same.
    auto klucz = [](const OpisTypuSprawozdania &o) { return o.kod == QLatin1String("Z") ? QStringLiteral("Z (..)") : opis(o); };
    QHash<QString, QString> programu;
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie()) {
        SCOPED_TRACE(opis(o).toStdString());
        const QString k = klucz(o);
        EXPECT_EQ(zapisane(o), znane.value(k));
        programu.insert(k, zapisane(o));
    }
    for (const QString &k : znane.keys())
        EXPECT_TRUE(programu.contains(k)) << k.toStdString() << " is not a declaration of the families";
    uslugi().wyczysc();
    ZadeklarujTypyTestowe();
    int zZapisanymi = 0;
    QSet<QString> testowe;
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie()) {
        SCOPED_TRACE(opis(o).toStdString());
        const QString k = klucz(o);
        testowe.insert(k);
        if (programu.contains(k))
            EXPECT_EQ(zapisane(o), programu.value(k));
        zZapisanymi += o.zrodlaZapisanych.isEmpty() ? 0 : 1;
    }
    EXPECT_EQ(zZapisanymi, 4);
    const QList<QString> kluczeProgramu = programu.keys();
    teSame("the tests' declarations", QSet<QString>(kluczeProgramu.cbegin(), kluczeProgramu.cend()), testowe,
           [](const QString &k) { return dodajDoTypowTestowych(k.section(QLatin1Char(' '), 0, 0)); });
}

// The periods the types of the unit's plan list are made in (the launcher's,
// which the plan list's tabs and the carrying of plan rows into a new period
// read too) and the days a type's forms of 2005 and 2008 begin on where not
// the common ones are declared by the tests as by the families.
TEST_F(TypySprawozdan_, ThePeriodsOfThePlanTypesAreDeclaredByTheFamiliesAndSoByTheTests)
{
    QHash<QString, QPair<QDate, QDate>> programu;
    for (const QString &kod : TypySprawozdan::TypyPlanu()) {
        const OpisTypuSprawozdania *o = TypySprawozdan::Opis(kod);
        programu.insert(kod, {o->przyciskOd, o->przyciskDo});
    }
    EXPECT_EQ(programu.value(QStringLiteral("RB32")), qMakePair(QDate(), QDate(2005, 12, 31)));
    // The days the forms of 2005 and 2008 of a type begin on where not the
    // common ones, which core reads.
    QHash<QString, QPair<QDate, QDate>> poczatki;
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
        if (o.poczatekWzoru2005.isValid() || o.poczatekFormularzy2008.isValid())
            poczatki.insert(o.kod, {o.poczatekWzoru2005, o.poczatekFormularzy2008});
    const QHash<QString, QPair<QDate, QDate>> znanePoczatki = {{"RB34", {QDate(2005, 6, 30), QDate()}},
                                                               {"F", {QDate(), QDate(2007, 12, 31)}},
                                                               {"ST", {QDate(), QDate(2007, 12, 31)}}};
    EXPECT_EQ(poczatki, znanePoczatki);
    EXPECT_EQ(uslugi().daj<uTypySpr::PoczatkiWzorow>().wzor2005.value(QStringLiteral("RB34")), QDate(2005, 6, 30));
    EXPECT_EQ(programu.value(QStringLiteral("RB34")), qMakePair(QDate(2005, 6, 30), QDate()));
    uslugi().wyczysc();
    ZadeklarujTypyTestowe();
    QStringList testowe = TypySprawozdan::TypyPlanu();
    QStringList zProgramu = programu.keys();
    testowe.sort();
    zProgramu.sort();
    EXPECT_EQ(testowe, zProgramu);
    for (const QString &kod : testowe) {
        SCOPED_TRACE(kod.toStdString());
        const OpisTypuSprawozdania *o = TypySprawozdan::Opis(kod);
        EXPECT_EQ(qMakePair(o->przyciskOd, o->przyciskDo), programu.value(kod));
    }
    QHash<QString, QPair<QDate, QDate>> testowePoczatki;
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
        if (o.poczatekWzoru2005.isValid() || o.poczatekFormularzy2008.isValid())
            testowePoczatki.insert(o.kod, {o.poczatekWzoru2005, o.poczatekFormularzy2008});
    EXPECT_EQ(testowePoczatki, znanePoczatki);
}

// What kind of report each type is, as its family declares it: the plan
// its reports are kept under (a financial plan's classification for Rb-30 ..
// Rb-33, with the establishment's kind for Rb-30 .. Rb-32; an own-revenue
// account for Rb-34; a budget part for Rb-50, Rb-27ZZ and Rb-ZN; a debt title
// for PRBN and PRBZ), the Rb types' plan passed on from period to period, the
// forms reading the classification's dictionaries, the balance sheet's unit
// and group types, the unit statements' tabs in the summary of their
// verification; Rb-34's plan list carried without its partial rows from 2012
// and its paragraphs allowed twice; the debt by title verified over its saved
// version, its rows keeping the whole year. The framework's tests
// declare the same (TypyTestowe.h).
TEST_F(TypySprawozdan_, TheKindOfEveryTypeIsDeclaredByItsFamilyAndSoByTheTests)
{
    using Plan = OpisTypuSprawozdania::Plan;
    auto rodzaj = [](const OpisTypuSprawozdania &o) {
        static const char *const plany[] = {"-", "klasyfikacja", "dochody", "czesc", "tytul"};
        QStringList l{QString::fromLatin1(plany[int(o.plan)])};
        if (o.rodzajWPlanie)
            l << QStringLiteral("rodzaj");
        if (o.poprzedniWgPlanu)
            l << QStringLiteral("poprzedni");
        if (o.slownikiKlasyfikacji)
            l << QStringLiteral("slowniki");
        if (!o.typJednostki.isEmpty() || !o.typGrupy.isEmpty())
            l << o.typJednostki + QLatin1Char('/') + o.typGrupy;
        if (const auto &z = o.zestawienieWeryfikacji; z.kolejnosc != 0)
            l << QString::number(z.kolejnosc) + QLatin1Char(':') + z.zakladka.trimmed() + QLatin1Char(':') + z.tytulListy;
        if (o.czastkowePrzepisywaneDo.isValid())
            l << QStringLiteral("czastkowe-do:") + o.czastkowePrzepisywaneDo.toString(Qt::ISODate);
        if (o.paragrafPowtarzalny)
            l << QStringLiteral("paragraf-dwukrotnie");
        if (o.weryfikacjaZapisanej)
            l << QStringLiteral("weryfikacja-zapisanej");
        if (o.rokWierszyPelny)
            l << QStringLiteral("rok-pelny");
        return l.join(QLatin1Char(' '));
    };
    const QString rb3x = QStringLiteral("klasyfikacja rodzaj poprzedni slowniki");
    const QHash<QString, QString> rodzaje = {
        {"RB30", rb3x},
        {"RB31", rb3x},
        {"RB32", rb3x},
        {"RB33", "klasyfikacja poprzedni slowniki"},
        {"RB34", "dochody poprzedni slowniki czastkowe-do:2011-12-31 paragraf-dwukrotnie"},
        {"RB50", "czesc poprzedni slowniki"},
        {"RBZZ", "czesc poprzedni slowniki"},
        {"ZN", "czesc"},
        {"PRBN", "tytul weryfikacja-zapisanej rok-pelny"},
        {"PRBZ", "tytul weryfikacja-zapisanej rok-pelny"},
        {"D", "- slowniki"},
        {"W", "- slowniki"},
        {"NWS", "- slowniki"},
        {"BILJ", "- BILJ/BILL 1:&Bilanse:Bilanse jednostkowe"},
        {"ZS", "- 2:&Rachunek zysków i strat:Rachunki zysków i strat jednostek"},
        {"FJ", "- 3:Zmiany w &funduszu jednostki:Zmiany w funduszu jednostek"},
        {"BILL", "- BILJ/BILL"},
    };
    tylkoZadeklarowane("rodzaje", rodzaje.keys());
    QHash<QString, QString> programu;
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie()) {
        SCOPED_TRACE(opis(o).toStdString());
        // A type declared since is of the kind its declaration gives, which
        // the tests' declaration of it must give too (below).
        if (typyTabel().contains(o.kod))
            EXPECT_EQ(rodzaj(o), rodzaje.value(o.kod, QStringLiteral("-")));
        programu.insert(o.kod, rodzaj(o));
    }
    // The framework's tests declare every type the families do.
    const QSet<QString> kodyProgramu = zadeklarowane();
    uslugi().wyczysc();
    ZadeklarujTypyTestowe();
    teSame("the tests' declarations (TypyTestowe.h)", kodyProgramu, zadeklarowane(), dodajDoTypowTestowych);
    int wspolne = 0;
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
        if (programu.contains(o.kod)) {
            SCOPED_TRACE(opis(o).toStdString());
            EXPECT_EQ(rodzaj(o), programu.value(o.kod))
                << "the kind its DodajTyp in " << kopie_typow::GdzieTypu(o.kod, o.od, o.do_).toStdString() << " declares";
            ++wspolne;
        }
    EXPECT_GT(wspolne, 20);
    EXPECT_NE(TypySprawozdan::Opis(QStringLiteral("RB34")), nullptr);
    EXPECT_EQ(TypySprawozdan::Opis(QStringLiteral("RB34"))->plan, Plan::DochodyWlasne);
}

// A row code read by the declarations of one period is the same table,
// part and order whichever declaration names it (the receivables' parts are
// named by their own types and by the family's code).
TEST_F(TypySprawozdan_, ARowCodeMeansOneTableInEveryDeclarationOfAPeriod)
{
    int wspolne = 0;
    for (const bool nowe : {false, true}) {
        const QDate koniec = nowe ? TypySprawozdan::PoczatekFormularzy2008 : TypySprawozdan::PoczatekFormularzy2008.addDays(-1);
        QHash<QString, KodWierszy> kody;
        for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie()) {
            if (!o.obowiazuje(koniec))
                continue;
            for (const KodWierszy &k : o.kody()) {
                SCOPED_TRACE(opis(o).toStdString() + " " + k.kod.toStdString());
                if (!kody.contains(k.kod)) {
                    kody.insert(k.kod, k);
                    continue;
                }
                ++wspolne;
                const KodWierszy &p = kody.value(k.kod);
                EXPECT_EQ(p.tabela, k.tabela);
                EXPECT_EQ(p.czesc, k.czesc);
                EXPECT_EQ(p.wgKolej, k.wgKolej);
            }
        }
        const std::optional<KodWierszy> n = TypySprawozdan::Wiersze(QStringLiteral("N"), nowe);
        ASSERT_TRUE(n);
        EXPECT_EQ(n->tabela, nowe ? QStringLiteral("JBN21") : QStringLiteral("JBN2"));
    }
    EXPECT_EQ(wspolne, 4);   // "NA" and "NB" in both periods
}

TEST_F(TypySprawozdan_, DeclarationsOfOneTypeServeSeparatePeriods)
{
    const auto &typy = TypySprawozdan::Wszystkie();
    for (int i = 0; i < typy.size(); ++i)
        for (int j = i + 1; j < typy.size(); ++j) {
            const OpisTypuSprawozdania &a = typy.at(i), &b = typy.at(j);
            if (a.kod != b.kod)
                continue;
            const bool rozlaczne = (a.do_.isValid() && b.od.isValid() && a.do_ < b.od)
                || (b.do_.isValid() && a.od.isValid() && b.do_ < a.od);
            EXPECT_TRUE(rozlaczne) << opis(a).toStdString() << " " << opis(b).toStdString();
        }
}

// The archive members a type declares are tables the dispatch archives write
// (in some mode and period) and the buffer holds, and they are the members
// the dispatch and import tests add to their declarations (which run without
// the families).
TEST_F(TypySprawozdan_, ArchiveMembersAreWrittenByTheArchivesAndKnownToTheImportTests)
{
    QSet<QString> wysylane;
    wysylka::OkresArchiwum przed2008, od2008;
    przed2008.rok = QStringLiteral("07");
    przed2008.koniec = QDate(2007, 12, 31);
    od2008.rok = QStringLiteral("20");
    od2008.koniec = QDate(2020, 12, 31);
    for (const wysylka::TrybArchiwum tryb :
         {wysylka::TrybArchiwum::Podstawowe, wysylka::TrybArchiwum::Rb50Rbzz, wysylka::TrybArchiwum::Bilansowe})
        for (const wysylka::OkresArchiwum &okres : {przed2008, od2008})
            for (const wysylka::CzlonArchiwum &c : wysylka::CzlonyArchiwum(tryb, okres))
                wysylane.insert(c.tabela);
    for (const wysylka::CzlonArchiwum &c : wysylka::CzlonyArchiwumPRB())
        wysylane.insert(c.tabela);

    const auto &katalog = SchemaCatalogue();
    int zCzlonami = 0;
    QSet<QString> deklaracjeZCzlonami;
    // The copy (DodajCzlony) each declaration with members gives, and where it is added.
    QHash<QString, QString> wierszeCzlonow;
    const auto wierszCzlonow = [](const OpisTypuSprawozdania &o) {
        static const char *const etapy[] = {"E::Brak", "E::Sprawozdania", "E::PrzedPozycjami", "E::PoPozycjach"};
        static const char *const archiwa[] = {"A::Brak", "A::Sprawozdan", "A::Planow", "A::Bilansowe", "A::Prb"};
        const auto data = [](const QDate &d) {
            return d.isValid() ? QStringLiteral("QDate(%1, %2, %3)").arg(d.year()).arg(d.month()).arg(d.day()) : QStringLiteral("{}");
        };
        QStringList czlony;
        for (const OpisTypuSprawozdania::CzlonArchiwum &c : o.czlonyArchiwum)
            czlony << QStringLiteral("c(\"%1\", \"%2\", \"%3\", %4%5)")
                          .arg(c.tabela, c.kod, c.plik)
                          .arg(c.miejsce)
                          .arg(c.pole.isEmpty() ? QString() : QStringLiteral(", \"%1\"").arg(c.pole));
        return QStringLiteral("DodajCzlony(t, <its place>, \"%1\", {%2, %3, {%4}, <its reading>, %5, %6, %7, ...}) to %8")
            .arg(o.kod, data(o.od), data(o.do_), czlony.join(QStringLiteral(", ")),
                 QString::fromLatin1(etapy[std::clamp(int(o.etapArchiwum), 0, 3)]))
            .arg(o.kolejnoscArchiwum)
            .arg(QString::fromLatin1(archiwa[std::clamp(int(o.archiwum), 0, 4)]))
            .arg(kopie_typow::GdzieRodziny(o.rodzina));
    };
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie()) {
        SCOPED_TRACE(opis(o).toStdString());
        if (!o.czlonyArchiwum.isEmpty()) {
            ++zCzlonami;
            deklaracjeZCzlonami.insert(opis(o));
            wierszeCzlonow.insert(opis(o), wierszCzlonow(o));
        }
        // A type an archive carries is sent in one; each member has its file
        // name and place there.
        if (!o.czlonyArchiwum.isEmpty())
            EXPECT_NE(o.archiwum, OpisTypuSprawozdania::Archiwum::Brak);
        for (const OpisTypuSprawozdania::CzlonArchiwum &c : o.czlonyArchiwum) {
            EXPECT_FALSE(c.plik.isEmpty()) << c.tabela.toStdString();
            EXPECT_GT(c.miejsce, 0) << c.tabela.toStdString();
            if (c.tabela.isEmpty())
                continue;   // written without rows
            EXPECT_TRUE(wysylane.contains(c.tabela)) << c.tabela.toStdString();
            EXPECT_TRUE(katalog.tableAt(QStringLiteral("BUF_") + c.tabela, WersjaBazy()).has_value()) << c.tabela.toStdString();
        }
        // The type's own rows come first.
        if (!o.czlonyArchiwum.isEmpty() && !o.czlonyArchiwum.first().tabela.isEmpty())
            EXPECT_TRUE(o.tabeleWierszy.contains(o.czlonyArchiwum.first().tabela));
        // A buffered report is verified over its own rows.
        for (const OpisTypuSprawozdania::ZrodloBufora &z : o.zrodlaBufora) {
            EXPECT_FALSE(z.zrodlo.isEmpty());
            EXPECT_TRUE(o.tabeleWierszy.contains(z.tabela)) << z.tabela.toStdString();
        }
    }

    // The package layouts the dispatch and import tests declare are the
    // families' (every declaration of a code that gives one gives the same).
    QStringList paczki;
    // The copy (DodajPaczke) a package written by the families' declaration
    // gives, and the type's family's companion it is added to.
    QHash<QString, QString> wierszePaczek;
    const auto gdziePaczka = [](const QString &kod) {
        const QString g = kopie_typow::Gdzie<kopie_typow::Paczka>(kod);
        const OpisTypuSprawozdania *o = TypySprawozdan::Opis(kod);
        return g.isEmpty() ? kopie_typow::GdzieRodziny(o ? o->rodzina : QString()) : g;
    };
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
        if (!o.paczka.element.isEmpty()) {
            const QString p = o.kod + QLatin1Char(' ') + o.paczka.kod + QLatin1Char(' ') + o.paczka.element + QLatin1Char(' ')
                              + o.paczka.tabele.join(QLatin1Char(','));
            if (!paczki.contains(p))
                paczki << p;
            wierszePaczek.insert(p, QStringLiteral("DodajPaczke(t, <its place>, \"%1\", p(\"%2\", {\"%3\"}, \"%4\", {...}))")
                                        .arg(o.kod, o.paczka.element, o.paczka.tabele.join(QStringLiteral("\", \"")), o.paczka.kod));
            // The package carries the type's own rows.
            EXPECT_TRUE(o.tabeleWierszy.contains(o.paczka.tabele.value(0))) << p.toStdString();
        }
    QStringList znanePaczki;
    for (const PaczkaTypu &t : PaczkiTypow())
        if (!t.paczka.element.isEmpty())
            znanePaczki << QString::fromLatin1(t.kod) + QLatin1Char(' ') + t.paczka.kod + QLatin1Char(' ') + t.paczka.element
                               + QLatin1Char(' ') + t.paczka.tabele.join(QLatin1Char(','));
    paczki.sort();
    znanePaczki.sort();
    QStringList dodajPaczki;
    for (const QString &p : std::as_const(paczki))
        if (!znanePaczki.contains(p))
            dodajPaczki << p.section(QLatin1Char(' '), 0, 0) + QStringLiteral(": add ") + wierszePaczek.value(p) + QStringLiteral(" to ")
                               + gdziePaczka(p.section(QLatin1Char(' '), 0, 0));
    EXPECT_EQ(paczki, znanePaczki) << dodajPaczki.join(QLatin1Char('\n')).toStdString();
    // So is how the package readers read each type: every declaration of a
    // code that says it says the same, the test's, and the readers find each
    // section's table among the type's.
    QSet<QString> czytane;
    const QVector<PaczkaTypu> paczkiTypow = PaczkiTypow();
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie()) {
        if (o.odczytPaczki == OpisTypuSprawozdania::OdczytPaczki{})
            continue;
        SCOPED_TRACE(o.kod.toStdString());
        czytane.insert(o.kod);
        const PaczkaTypu *znany = nullptr;
        for (const PaczkaTypu &t : paczkiTypow)
            if (o.kod == QLatin1String(t.kod))
                znany = &t;
        ASSERT_NE(znany, nullptr) << o.kod.toStdString()
                                  << " is read from packages (odczytPaczki): add its DodajPaczke with its reading to "
                                  << gdziePaczka(o.kod).toStdString();
        EXPECT_TRUE(o.odczytPaczki == znany->odczyt)
            << o.kod.toStdString() << ": its reading in its DodajPaczke in " << gdziePaczka(o.kod).toStdString()
            << " is not its family's";
        for (const OpisTypuSprawozdania::OdczytPaczki::Sekcja &s : o.odczytPaczki.sekcje)
            EXPECT_TRUE(o.tabeleWierszy.contains(s.tabela)) << s.tabela.toStdString();
        // A package's element, or one of its own, is read as one type only.
        const QString element = o.paczka.element.isEmpty() ? o.odczytPaczki.element : o.paczka.element;
        if (!element.isEmpty()) {
            const OpisTypuSprawozdania *czytany = import::TypElementuPaczki(element);
            ASSERT_NE(czytany, nullptr);
            EXPECT_EQ(czytany->kod, o.kod);
        }
        // The older layout reads the type by the tables the package writes.
        if (o.odczytPaczki.staryUklad)
            EXPECT_FALSE(o.paczka.tabele.isEmpty());
    }
    QSet<QString> znaneCzytane;
    for (const PaczkaTypu &t : PaczkiTypow())
        if (!(t.odczyt == OpisTypuSprawozdania::OdczytPaczki{}))
            znaneCzytane.insert(QString::fromLatin1(t.kod));
    teSame("the readings of PaczkiTypow", znaneCzytane, czytane, [&](const QString &kod) {
        return QStringLiteral("its reading in its DodajPaczke in %1 is of a type whose family reads no package: remove it")
            .arg(gdziePaczka(kod));
    });
    // So are the parts the signing tests sign a report in.
    QStringList wCzesciach, znaneWCzesciach;
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
        if (!o.czesciPodpisu.isEmpty())
            wCzesciach << o.kod + QLatin1Char(' ') + o.czesciPodpisu.join(QLatin1Char(','));
    for (const CzesciPodpisuTypu &t : CzesciPodpisuTypow())
        znaneWCzesciach << QString::fromLatin1(t.kod) + QLatin1Char(' ') + t.czesci.join(QLatin1Char(','));
    EXPECT_EQ(wCzesciach, znaneWCzesciach);

    // How the import reads a type's rows, as a text: the annexes, the
    // positions renumbered and the balance positions, then the fix-ups the
    // type makes on rows of every kind its paragraph rows are told by.
    const QList<QVariantMap> wiersze = {
        {{"KOD", "M"}, {"PAR", "0970"}, {"STATUS", "1"}, {"SYMBOL", "5"}, {"DZIAL", "801"}},
        {{"KOD", "G"}, {"PAR", "097"}, {"STATUS", "0"}, {"SYMBOL", "0"}, {"DZIAL", "0"}, {"ROZDZIAL", ""}},
        {{"KOD", "X"}, {"PAR", "100"}, {"STATUS", "0"}},
        {{"KOD", "Y"}, {"PAR", "4010"}},
        {{"KOD", "S"}, {"PAR", "4010"}, {"STATUS", "2"}, {"SYMBOL", "0"}, {"DZIAL", "750"}, {"ROZDZIAL", "0"}},
    };
    const auto wczytywanie = [&](const OpisTypuSprawozdania::WczytywanieArchiwum &w) {
        QStringList l{QString::number(int(w.zalaczniki)), w.zalacznikiWymagane ? QStringLiteral("wymagane") : QString(),
                      QStringLiteral("%1-%2").arg(w.pozycje2010Od).arg(w.pozycje2010Do),
                      w.pozycjeBilansu ? QStringLiteral("pozycje") : QString(),
                      QStringList{w.klasyfikacja.pole, w.klasyfikacja.wartosc, w.klasyfikacja.dzial}.join(QLatin1Char('='))
                          + QLatin1Char('>') + w.klasyfikacja.podrzedne.join(QLatin1Char(','))};
        if (w.poprawki)
            for (const QVariantMap &r : wiersze) {
                QVariantMap p;
                w.poprawki(r, p);
                QStringList t;
                for (auto i = p.cbegin(); i != p.cend(); ++i)
                    t << i.key() + QLatin1Char('=') + (i.value().isNull() ? QStringLiteral("null") : i.value().toString());
                l << QLatin1Char('[') + t.join(QLatin1Char(' ')) + QLatin1Char(']');
            }
        return l.join(QLatin1Char(' '));
    };
    const QVector<CzlonyArchiwumTypu> testowe = CzlonyArchiwumTypow();
    EXPECT_EQ(zCzlonami, testowe.size()) << "the declarations with archive members and the copies of their members "
                                            "(DodajCzlony in the families' ZadeklarujPrzyklady<Family>())";
    // A row of the tests' table for every declaration with members, and none besides.
    QSet<QString> wierszeTestowe;
    for (const CzlonyArchiwumTypu &t : testowe)
        wierszeTestowe.insert(opis({.kod = QString::fromLatin1(t.kod), .od = t.od, .do_ = t.do_}));
    teSame("CzlonyArchiwumTypow", deklaracjeZCzlonami, wierszeTestowe, [&](const QString &d) {
        return QStringLiteral("add %1, its members, reading and archive as its family declares them").arg(wierszeCzlonow.value(d));
    });
    for (const CzlonyArchiwumTypu &t : testowe) {
        SCOPED_TRACE(std::string(t.kod) + ", its DodajCzlony in "
                     + kopie_typow::GdzieCzlonow(QString::fromLatin1(t.kod), t.od, t.do_).toStdString());
        const OpisTypuSprawozdania *o = TypySprawozdan::Opis(QString::fromLatin1(t.kod), t.od.isValid() ? t.od : t.do_);
        ASSERT_NE(o, nullptr);
        QStringList zadeklarowane, znane;
        const auto tekst = [](const OpisTypuSprawozdania::CzlonArchiwum &c) {
            return QStringList{c.tabela, c.kod, c.tylkoRoczne ? QStringLiteral("4") : QString(), c.plik, c.pole, c.plikDawny,
                               QString::number(c.miejsce), c.od.toString(Qt::ISODate), c.tylkoWlasne ? QStringLiteral("W") : QString(),
                               c.kolumny.join(QLatin1Char(',')), c.warunek, c.porzadek.join(QLatin1Char(','))}
                .join(QLatin1Char(':'));
        };
        for (const OpisTypuSprawozdania::CzlonArchiwum &c : o->czlonyArchiwum)
            zadeklarowane << tekst(c);
        for (const OpisTypuSprawozdania::CzlonArchiwum &c : t.czlony)
            znane << tekst(c);
        EXPECT_EQ(zadeklarowane, znane);
        EXPECT_EQ(wczytywanie(o->wczytywanie), wczytywanie(t.wczytywanie));
        EXPECT_EQ(o->etapArchiwum, t.etap);
        EXPECT_EQ(o->kolejnoscArchiwum, t.kolejnosc);
        EXPECT_EQ(o->archiwum, t.archiwum);
        EXPECT_EQ(o->wstrzymanyCzastkowy, t.wstrzymanyCzastkowy);
        EXPECT_EQ(o->opisKontroli, QString::fromUtf8(t.opisKontroli));
        EXPECT_EQ(o->zalacznikiTylkoZTypem, t.zalacznikiTylkoZTypem);
        // Only annexes of the type are read with it alone.
        for (const QString &k : o->zalacznikiTylkoZTypem)
            EXPECT_TRUE(std::any_of(o->czlonyArchiwum.cbegin() + 1, o->czlonyArchiwum.cend(),
                                    [&](const OpisTypuSprawozdania::CzlonArchiwum &c) { return c.kod == k; }))
                << k.toStdString();
    }
}

// How the group sums add up a type is its family's declaration, made once
// (in one period's declaration) and equal to what the engine's tests declare
// without the families; the window offers the types in its order, under
// their items, with the parts where the rows are the chosen part's.
TEST_F(TypySprawozdan_, GroupSumsAreTheFamiliesDeclarationsAndTheEnginesTestsDeclareTheSame)
{
    using Krok = OpisTypuSprawozdania::SumaGrupowa::Krok;
    QHash<QString, OpisTypuSprawozdania::SumaGrupowa> znane;
    for (const SumaGrupowaTypu &t : SumyGrupoweTypow())
        znane.insert(QString::fromLatin1(t.kod), t.suma);
    QStringList zadeklarowane;
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie()) {
        if (o.sumaGrupowa.krok == Krok::Brak)
            continue;
        SCOPED_TRACE(opis(o).toStdString());
        zadeklarowane << o.kod;
        ASSERT_TRUE(znane.contains(o.kod))
            << o.kod.toStdString() << " is summed by the group sums: add DodajSumeGrupowa(t, \"" << o.kod.toStdString()
            << "\", ...) with its sumaGrupowa as its family declares it to "
            << kopie_typow::GdzieRodziny(o.rodzina).toStdString();
        EXPECT_TRUE(o.sumaGrupowa == znane.value(o.kod))
            << o.kod.toStdString() << ": its DodajSumeGrupowa in "
            << kopie_typow::Gdzie<kopie_typow::SumaGrupowa>(o.kod).toStdString() << " is not its family's sumaGrupowa";
        // The declaration the engine finds is the one of the latest periods.
        EXPECT_EQ(TSumyGrupSpr::Opis(o.sumaGrupowa.kodSumy.isEmpty() ? o.kod : o.sumaGrupowa.kodSumy), TypySprawozdan::Opis(o.kod));
        // A step but the rows' own reads the type's first row table; the rows' own read their pages'.
        EXPECT_FALSE(o.tabeleWierszy.isEmpty());
        for (const OpisTypuSprawozdania::SumaGrupowa::Strona &s : o.sumaGrupowa.strony)
            EXPECT_TRUE(o.sumaGrupowa.krok != Krok::Wiersze || o.tabeleWierszy.contains(s.tabela)) << s.tabela.toStdString();
    }
    EXPECT_EQ(zadeklarowane.size(), znane.size());
    const QList<QString> znaneKody = znane.keys();
    teSame("SumyGrupoweTypow", QSet<QString>(znaneKody.cbegin(), znaneKody.cend()),
           QSet<QString>(zadeklarowane.cbegin(), zadeklarowane.cend()), [](const QString &kod) {
               return QStringLiteral("remove its DodajSumeGrupowa from %1").arg(kopie_typow::Gdzie<kopie_typow::SumaGrupowa>(kod));
           });

    // The window's types in their order: the shipped ones as listed here; a
    // type declared since among them, under its own code or its sums' code.
    const QStringList typy{"D",  "W",    "RB30", "RB31", "RB33", "RB34", "RB50", "RBZZ", "RBST", "WS",
                           "NWS", "BILJ", "FJ",  "ZS",   "Z",    "N",    "ZN",   "UN",   "UZ"};
    QStringList wOknie = TSumyGrupSpr::Typy();
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
        if (o.sumaGrupowa.krok != Krok::Brak && !typyTabel().contains(o.kod)) {
            const QString kod = o.sumaGrupowa.kodSumy.isEmpty() ? o.kod : o.sumaGrupowa.kodSumy;
            EXPECT_TRUE(wOknie.contains(kod)) << kod.toStdString() << " is not offered by the group sums' window";
            wOknie.removeAll(kod);
        }
    EXPECT_EQ(wOknie, typy);
    QStringList pozycje, zCzesciami, wielostronicowe, arkusze;
    for (const QString &t : typy) {
        pozycje << TSumyGrupSpr::Pozycja(t);
        if (TSumyGrupSpr::ZCzesciami(t))
            zCzesciami << t;
        if (!TSumyGrupSpr::StronyTypu(t).isEmpty())
            wielostronicowe << t + QLatin1Char(':') + QString::number(TSumyGrupSpr::StronyTypu(t).size());
        if (TSumyGrupSpr::Opis(t)->sumaGrupowa.arkusze > 1)
            arkusze << t;
    }
    EXPECT_EQ(pozycje, QStringList({"RB27s - Dochody", "RB28 - Wydatki"}) + typy.mid(2));
    EXPECT_EQ(zCzesciami, QStringList({"D", "W"}));
    EXPECT_EQ(wielostronicowe, QStringList({"Z:3", "N:2", "UZ:3"}));
    EXPECT_EQ(arkusze, QStringList({"Z", "N"}));   // the workbook's second sheet: page B
    EXPECT_EQ(TSumyGrupSpr::Opis(QStringLiteral("ST")), nullptr);   // summed as "RBST" only
}

// What the import copies of a buffered report of each type: every row table
// of the type but the sums it rebuilds, its own rows first (the plan row
// and the unchanged content are read from them); the balance sheets and the
// receivables' parts copy none. The plan row a report is kept under is
// found by the parts the family gives, and a report verified over its joined
// tables in the buffer joins two of its own. The import tests' declarations
// say the same.
TEST_F(TypySprawozdan_, TheImportCopiesEveryRowTableOfATypeAndFindsItsPlanRowAsTheTestsDeclare)
{
    const auto &katalog = SchemaCatalogue();
    // The copy, the sums and the plan key parts of one declaration as a text.
    const QVariantMap naglowek = {{"OKRES2", 3}};
    const QList<QVariantMap> pierwszeWiersze = {
        {{"RODZ", "A1"}, {"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"SYMBOL", "5"}, {"CZESC", "85"}, {"PT", "12"}},
        {{"SYMBOL", " 0 "}, {"DZIAL", "801"}}};
    auto kopia = [&](const OpisTypuSprawozdania &o) {
        QStringList l;
        for (const OpisTypuSprawozdania::TabelaKopii &t : o.tabeleKopii)
            l << t.tabela + (t.jedenWiersz ? QStringLiteral(":1") : QString());
        if (o.przeliczaSumyRozdzialow)
            l << QStringLiteral("+sumy");
        // The check of a buffered report for two rows of one report.
        if (o.podwojneWiersze != OpisTypuSprawozdania::PodwojneWiersze::Brak)
            l << QStringLiteral("podwojne:%1:%2").arg(int(o.podwojneWiersze)).arg(o.prefiksBleduImportu);
        const OpisTypuSprawozdania::ZrodlaZlaczone &z = o.zrodlaBuforaZlaczone;
        if (!z.zrodla.isEmpty() || !z.tabela.isEmpty() || !z.dolaczona.isEmpty())
            l << z.zrodla.join(QLatin1Char(',')) + QLatin1Char('=') + z.tabela + QLatin1Char('+') + z.dolaczona;
        if (o.kluczPlanu)
            for (const QVariantMap &w : pierwszeWiersze) {
                QStringList k;
                for (const OpisTypuSprawozdania::CzescKluczaPlanu &c : o.kluczPlanu(naglowek, w))
                    k << c.kolumna + (c.tekst ? QStringLiteral("~") : QStringLiteral("=")) + c.wartosc.toString();
                l << QLatin1Char('[') + k.join(QLatin1Char(' ')) + QLatin1Char(']');
            }
        return l.join(QLatin1Char(' '));
    };
    QStringList bezKopii;
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie()) {
        SCOPED_TRACE(opis(o).toStdString());
        // A report verified over its joined tables has no other buffered sources.
        if (!o.zrodlaBuforaZlaczone.zrodla.isEmpty()) {
            EXPECT_TRUE(o.zrodlaBufora.isEmpty());
            EXPECT_TRUE(o.tabeleWierszy.contains(o.zrodlaBuforaZlaczone.tabela));
            EXPECT_TRUE(o.tabeleWierszy.contains(o.zrodlaBuforaZlaczone.dolaczona));
        }
        if (o.tabeleKopii.isEmpty()) {
            if (typyTabel().contains(o.kod))
                bezKopii << o.kod;
            EXPECT_FALSE(o.przeliczaSumyRozdzialow);
            EXPECT_FALSE(o.kluczPlanu);
            continue;
        }
        EXPECT_EQ(o.tabeleKopii.first().tabela, o.tabeleWierszy.first());
        QStringList kopiowane;
        for (const OpisTypuSprawozdania::TabelaKopii &t : o.tabeleKopii) {
            kopiowane << t.tabela;
            EXPECT_TRUE(katalog.tableAt(QStringLiteral("BUF_") + t.tabela, WersjaBazy()).has_value()) << t.tabela.toStdString();
        }
        EXPECT_EQ(kopiowane.size(), QSet<QString>(kopiowane.cbegin(), kopiowane.cend()).size());
        // Only the sums rebuilt are left out.
        QStringList pominiete;
        for (const QString &t : o.tabeleWierszy)
            if (!kopiowane.contains(t))
                pominiete << t;
        EXPECT_EQ(pominiete.size(), o.przeliczaSumyRozdzialow ? 1 : 0) << pominiete.join(QLatin1Char(',')).toStdString();
    }
    bezKopii.sort();
    EXPECT_EQ(bezKopii, (QStringList{"BILJ", "BILL", "N21", "NA", "NB"}));

    // The declarations in force in either form period, by code.
    auto wOkresach = [&] {
        QMap<QString, QString> m;
        for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
            for (const bool nowe : {false, true})
                if (const OpisTypuSprawozdania *w = TypySprawozdan::Opis(o.kod, nowe))
                    m.insert(o.kod + (nowe ? QStringLiteral(" od 2008") : QStringLiteral(" przed 2008")), kopia(*w));
        return m;
    };
    const QMap<QString, QString> programu = wOkresach();
    uslugi().daj<RejestrTypowSprawozdan>().opisy.clear();
    ZadeklarujTypyTestowe();
    const QMap<QString, QString> testowe = wOkresach();
    QStringList brakTestowych;
    for (const QString &k : programu.keys())
        if (!testowe.contains(k))
            brakTestowych << dodajDoTypowTestowych(k.section(QLatin1Char(' '), 0, 0));
    brakTestowych.removeDuplicates();
    EXPECT_EQ(testowe.keys(), programu.keys()) << brakTestowych.join(QLatin1Char('\n')).toStdString();
    for (auto it = programu.cbegin(); it != programu.cend(); ++it)
        EXPECT_EQ(testowe.value(it.key()), it.value()) << it.key().toStdString();
}

// A launcher naming a type calls the opener its family declares for the
// session's period; a type not declared or an opener not registered would
// leave the launcher disabled.
TEST_F(TypySprawozdan_, EveryReportLauncherReachesARegisteredOpenerInBothFormPeriods)
{
    int typowe = 0;
    QSet<QString> raportowe, nazwane;
    for (const PrzyciskiGlowne::Przycisk &p : PrzyciskiGlowne::Przyciski()) {
        if (!p.raportowy)
            continue;
        ++typowe;
        raportowe.insert(p.kontrolka);
        for (const bool nowe : {false, true}) {
            SCOPED_TRACE(p.kontrolka.toStdString() + (nowe ? " od 2008" : " przed 2008"));
            const QString n = PrzyciskiGlowne::Otwieracz(p, nowe);
            EXPECT_FALSE(n.isEmpty());
            EXPECT_TRUE(RejestrOtwieraczy::Jest(n)) << n.toStdString();
        }
    }
    // Every report launcher: one of the main window's for each launcher the
    // declarations name (twenty-five shipped), each once.
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
        if (!o.przycisk.isEmpty())
            nazwane.insert(o.przycisk);
    teSame("the report launchers of shell/PrzyciskiGlowne.cpp and those the declarations name", nazwane, raportowe,
           [](const QString &) { return QStringLiteral("add its raportTypu (or raportPlanu) to shell/PrzyciskiGlowne.cpp"); });
    EXPECT_EQ(typowe, nazwane.size());
    EXPECT_GE(typowe, 25);
    // The receivables and liabilities launchers open the form of the period.
    const PrzyciskiGlowne::Przycisk *n = PrzyciskiGlowne::Znajdz(QStringLiteral("BtnInpN"));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(PrzyciskiGlowne::Otwieracz(*n, false), QStringLiteral("InpN2JB.OtworzSprawozdanie"));
    EXPECT_EQ(PrzyciskiGlowne::Otwieracz(*n, true), QStringLiteral("InpN21JB.OtworzSprawozdanie"));
}

// The main window's members of the families' declarations are the ones the
// shell's tests declare (shell/OknoTypow.h), in every declaration of a type;
// no other type names a launcher or a recount box, and every report launcher
// is named by one type.
TEST_F(TypySprawozdan_, TheMainWindowsPartIsTheOneTheShellTestsDeclare)
{
    QSet<QString> wTabeli;
    for (const OpisTypuSprawozdania &t : OknoTypow()) {
        wTabeli.insert(t.kod);
        SCOPED_TRACE(QStringLiteral("its DodajOkno in %1").arg(kopie_typow::Gdzie<kopie_typow::Okno>(t.kod)).toStdString());
        int ile = 0;
        for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie()) {
            if (o.kod != t.kod)
                continue;
            ++ile;
            SCOPED_TRACE(opis(o).toStdString());
            EXPECT_EQ(o.przycisk, t.przycisk);
            EXPECT_EQ(o.jednostki, t.jednostki);
            EXPECT_EQ(o.przyciskOd, t.przyciskOd);
            EXPECT_EQ(o.przyciskDo, t.przyciskDo);
            EXPECT_EQ(o.otwieraWykazPlanow, t.otwieraWykazPlanow);
            ASSERT_EQ(o.przeliczanieBledow.has_value(), t.przeliczanieBledow.has_value());
            if (t.przeliczanieBledow) {
                EXPECT_EQ(o.przeliczanieBledow->pole, t.przeliczanieBledow->pole);
                EXPECT_EQ(o.przeliczanieBledow->napis, t.przeliczanieBledow->napis);
                EXPECT_EQ(o.przeliczanieBledow->widoczne, t.przeliczanieBledow->widoczne);
                EXPECT_EQ(o.przeliczanieBledow->kolejnosc, t.przeliczanieBledow->kolejnosc);
            }
        }
        EXPECT_GE(ile, 1) << t.kod.toStdString() << ": a DodajOkno in " << kopie_typow::Gdzie<kopie_typow::Okno>(t.kod).toStdString()
                          << " of a type no family declares";
    }
    // The row of OknoTypow() a declaration gives.
    const auto wierszOkna = [](const OpisTypuSprawozdania &o) {
        using J = OpisTypuSprawozdania::Jednostki;
        const auto data = [](const QDate &d) {
            return d.isValid() ? QStringLiteral("QDate(%1, %2, %3)").arg(d.year()).arg(d.month()).arg(d.day()) : QStringLiteral("{}");
        };
        QString w = QStringLiteral("typ(\"%1\", \"%2\"%3)")
                        .arg(o.kod, o.przycisk,
                             o.jednostki == J::BezGrup      ? QStringLiteral(", J::BezGrup")
                             : o.jednostki == J::TylkoGrupy ? QStringLiteral(", J::TylkoGrupy")
                                                            : QString());
        if (o.przyciskOd.isValid() || o.przyciskDo.isValid())
            w = QStringLiteral("okres(%1, %2, %3)").arg(w, data(o.przyciskOd), data(o.przyciskDo));
        if (const auto &p = o.przeliczanieBledow)
            w = QStringLiteral("pole(%1, \"%2\", \"%3\", %4%5)")
                    .arg(w, p->pole, p->napis)
                    .arg(p->kolejnosc)
                    .arg(p->widoczne ? QString() : QStringLiteral(", false"));
        if (o.otwieraWykazPlanow)
            w = QStringLiteral("wykaz(%1)").arg(w);
        return QStringLiteral("it names the main window's members: add DodajOkno(t, <its place>, %1) to %2")
            .arg(w, kopie_typow::GdzieRodziny(o.rodzina));
    };
    QSet<QString> przyciski;
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie()) {
        if (!wTabeli.contains(o.kod)) {
            EXPECT_TRUE(o.przycisk.isEmpty()) << opis(o).toStdString() << ": " << wierszOkna(o).toStdString();
            EXPECT_FALSE(o.przeliczanieBledow) << opis(o).toStdString() << ": " << wierszOkna(o).toStdString();
            EXPECT_FALSE(o.otwieraWykazPlanow) << opis(o).toStdString() << ": " << wierszOkna(o).toStdString();
        }
        if (!o.przycisk.isEmpty())
            przyciski.insert(o.przycisk);
    }
    for (const PrzyciskiGlowne::Przycisk &p : PrzyciskiGlowne::Przyciski())
        EXPECT_EQ(przyciski.contains(p.kontrolka), p.raportowy) << p.kontrolka.toStdString();
}

// The consolidation options name the types the administration's tests
// declare, in their order.
TEST_F(TypySprawozdan_, TheConsolidationListIsTheOneTheAdministrationTestsDeclare)
{
    EXPECT_EQ(KonsolidacjaJB::KodySprawozdan(), KodyKonsolidacjiTypow());
}

// The balance sheets the import reads are declared by the unit's balance
// sheet alone, as the import tests declare them: the unit's and the group's
// on tables of the schema (with the buffer's copies), the JST's own two read
// only; the remarks member read alone stands for the JST's sheet of the old
// layout. The unit's balance sheet alone is given to establishments.
TEST_F(TypySprawozdan_, TheBalanceSheetsTheImportReadsAreTheUnitSheetsAndTheTestsDeclareTheSame)
{
    const auto &katalog = SchemaCatalogue();
    QStringList zBilansami, zakladow;
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie()) {
        if (!o.bilanse.isEmpty())
            zBilansami << o.kod;
        if (o.dlaZakladow)
            zakladow << o.kod;
        for (const OpisTypuSprawozdania::Bilans &b : o.bilanse) {
            SCOPED_TRACE(b.kod.toStdString());
            EXPECT_EQ(TypySprawozdan::Bilans(b.kod), &b);
            EXPECT_EQ(TypySprawozdan::Opis(b.kod) == nullptr, b.jst);
            if (!b.element.isEmpty())
                EXPECT_EQ(TypySprawozdan::BilansElementu(b.element), &b);
            if (b.jst)
                continue;
            for (const QString &t : {b.pozycje, b.kwoty, b.uwagi})
                for (const QString &tabela : {t, QStringLiteral("BUF_") + t})
                    EXPECT_TRUE(katalog.tableAt(tabela, WersjaBazy()).has_value()) << tabela.toStdString();
        }
    }
    EXPECT_EQ(zBilansami, QStringList{"BILJ"});
    EXPECT_EQ(zakladow, QStringList{"BILJ"});
    EXPECT_TRUE(uTypySpr::JestDlaZakladow(QStringLiteral("BILJ")));
    EXPECT_FALSE(uTypySpr::JestDlaZakladow(QStringLiteral("BILL")));
    EXPECT_TRUE(TypySprawozdan::Opis(QStringLiteral("BILJ"))->bilanse == BilanseTestowe());
    EXPECT_EQ(TypySprawozdan::BilansCzlonuUwag(), QStringLiteral("BILB"));
    for (const char *nie : {"", "ZS", "BIL", "bilj"})
        EXPECT_EQ(TypySprawozdan::Bilans(QString::fromLatin1(nie)), nullptr) << nie;
    EXPECT_EQ(TypySprawozdan::BilansElementu(QString()), nullptr);

    uslugi().wyczysc();
    ZadeklarujTypyTestowe();
    EXPECT_TRUE(uTypySpr::JestDlaZakladow(QStringLiteral("BILJ")));
    for (const OpisTypuSprawozdania::Bilans &b : BilanseTestowe())
        EXPECT_NE(TypySprawozdan::Bilans(b.kod), nullptr) << b.kod.toStdString();
    EXPECT_EQ(TypySprawozdan::BilansCzlonuUwag(), QStringLiteral("BILB"));
}

// The group sums label the rows of Rb-30, Rb-31, Rb-33 and Rb-34 as those
// forms do, through the types' declarations; other types' rows have no label.
TEST_F(TypySprawozdan_, TheGroupSumsLabelTheRowsAsTheTypesFormsDo)
{
    auto opis = [](const QString &typ, const QString &kod, const QString &par) {
        const OpisTypuSprawozdania *o = TypySprawozdan::Opis(typ);
        return o && o->opisPozycjiSumy ? o->opisPozycjiSumy(kod, par) : QString();
    };
    const struct {
        const char *typ;
        std::function<QString(const QString &, const QString &)> formularz;
    } typy[] = {
        {"RB30", [](const QString &k, const QString &p) { QString t; InpRB30JB::PodajOpisPozycji(k, p, t); return t; }},
        {"RB31", InpRB31JB::PodajOpisPozycji},
        {"RB33", InpRB33JB::PodajOpisPozycji},
        {"RB34", [](const QString &k, const QString &p) { QString t; InpRB34JB::PodajOpisPozycji(k, p, t); return t; }},
    };
    const QStringList kody = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "P", "R", "S", "T", "W", "X"};
    QStringList paragrafy;
    for (int i = 0; i <= 300; i += 2)
        paragrafy << QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
    // The types with labels are those of the table, the rest have none.
    QSet<QString> zOpisami, bezOpisow = zadeklarowane();
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
        if (o.opisPozycjiSumy)
            zOpisami.insert(o.kod);
    for (const auto &t : typy)
        bezOpisow.remove(QString::fromLatin1(t.typ));
    teSame("the types with the forms' labels", QSet<QString>(zadeklarowane() - bezOpisow), zOpisami);
    bezOpisow.insert(QStringLiteral("XX"));   // and a code no family declares
    for (const auto &t : typy) {
        SCOPED_TRACE(t.typ);
        int opisane = 0;
        for (const QString &k : kody)
            for (const QString &p : paragrafy) {
                const QString wlasny = t.formularz(k, p);
                EXPECT_EQ(opis(QString::fromLatin1(t.typ), k, p), wlasny) << k.toStdString() << ' ' << p.toStdString();
                opisane += wlasny.isEmpty() ? 0 : 1;
            }
        EXPECT_GT(opisane, 0);
    }
    for (const QString &typ : std::as_const(bezOpisow))
        for (const QString &k : kody)
            EXPECT_TRUE(opis(typ, k, QStringLiteral("0")).isEmpty()) << typ.toStdString();
}

// A rule or a preview reading a buffered report's table reads its buffer
// copy: every table a type declares for its rows, for the import's copy or
// for its balance sheets is redirected, and the import clears its copy.
TEST_F(TypySprawozdan_, TheBufferRedirectsEveryTableATypeDeclares)
{
    const QStringList czyszczone = import::TabeleCzyszczoneBufora();
    QStringList tabele;
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie()) {
        tabele << o.tabeleWierszy;
        for (const OpisTypuSprawozdania::TabelaKopii &k : o.tabeleKopii)
            tabele << k.tabela;
        for (const OpisTypuSprawozdania::Bilans &b : o.bilanse)
            if (!b.jst)
                tabele << b.pozycje << b.kwoty << b.uwagi;
    }
    tabele.removeDuplicates();
    // The surplus report's rows and supplement, named here so that a
    // declaration dropping them shows.
    EXPECT_TRUE(tabele.contains(QStringLiteral("JBF2")));
    EXPECT_TRUE(tabele.contains(QStringLiteral("JBF2UZUPELNIENIE")));
    struct {
        const char *sql, *wBuforze;
    } const przypadki[] = {
        {"SELECT * FROM %1 WHERE IDSPRAW=:IDSPRAW", "SELECT * FROM BUF_%1 WHERE IDSPRAW=:IDSPRAW"},
        {"select t.IDD from %1 t, jbsprawozd h where t.idspraw=h.idspraw",
         "SELECT T.IDD FROM BUF_%1 T, BUF_JBSPRAWOZD H WHERE T.IDSPRAW=H.IDSPRAW"},
        {"SELECT %1.IDD FROM %1 WHERE %1.IDSPRAW=1", "SELECT BUF_%1.IDD FROM BUF_%1 WHERE BUF_%1.IDSPRAW=1"},
        {"SELECT MAX(IDD) FROM %1", "SELECT MAX(IDD) FROM BUF_%1"},
    };
    for (const QString &t : tabele) {
        SCOPED_TRACE(t.toStdString());
        EXPECT_TRUE(czyszczone.contains(QStringLiteral("BUF_") + t));
        for (const auto &p : przypadki)
            EXPECT_EQ(uBufor::BufferizeSql(QString::fromLatin1(p.sql).arg(t)), QString::fromLatin1(p.wBuforze).arg(t));
    }
}

// The lists the buffer, the import and the stamp read are the declarations':
// what each held while it was written out by hand, with the surplus report's
// two tables (which the redirection lacked) and nothing else but what a type
// declared since names, both from the program's families and from the tests'
// declarations of the same types.
TEST_F(TypySprawozdan_, TheBufferImportAndStampListsAreDerivedFromTheDeclarations)
{
    auto s = [](std::initializer_list<const char *> l) {
        QStringList w;
        for (const char *t : l)
            w << QString::fromLatin1(t);
        return w;
    };
    auto bufor = [](QStringList l) {
        for (QString &t : l)
            t.prepend(QStringLiteral("BUF_"));
        return l;
    };
    const QStringList redirected = s({"JBD2", "JBD2SUM", "JBW2", "JBW2SUM", "JBZ2", "JBZ2KZ", "JBZ2PW", "JBN2", "JBP2",
                                      "JBU2", "JBRB30", "JBRB31", "JBRB32", "JBRB33", "JBRB50", "JBRBZZ", "JBBILJ", "JBBILPOZ",
                                      "JBUWAGI", "JBSPRAWOZD", "JBSPRAWPLAN", "JBOBS", "JBDOP", "JBBLEDY", "JBPRBN", "JBPRBZE",
                                      "JBPRBZF", "JBPRBZK", "JBPRBZP", "JBZ2KP", "JBZ2ZB", "JBRB34", "JBRBZZDU", "JBRBST", "JBZS",
                                      "JBFJ", "JBWS", "JBUN", "JBUZ", "JBSPRAWOZDPODPISY", "JBN21", "JBN21B", "JBZN2", "JBNWS",
                                      "JBZ2JEDNOSTKI"});
    const QStringList dopasowane = s({"JBOBS", "JBSPRAWOZD", "JBSPRAWPLAN", "JBD2", "JBW2", "JBN2", "JBN21", "JBN21B", "JBNWS",
                                      "JBP2", "JBU2", "JBRBST", "JBZS", "JBFJ", "JBWS", "JBZ2", "JBZ2KZ", "JBZ2PW", "JBZ2KP",
                                      "JBZ2JEDNOSTKI", "JBZ2ZB", "JBUN", "JBUZ", "JBZN2", "JBRB30", "JBRB31", "JBRB32", "JBRB33",
                                      "JBRB34", "JBRB50", "JBRBZZ", "JBRBZZDU", "JBPRBZK", "JBPRBN", "JBPRBZE", "JBPRBZF",
                                      "JBPRBZP", "JBBILJ", "JBBILPOZ", "JBUWAGI", "JBF2", "JBF2UZUPELNIENIE"});
    const QStringList jbf2 = s({"JBF2", "JBF2UZUPELNIENIE"});
    const QStringList czyszczone =
        bufor(redirected + jbf2
              + s({"JBSPRAWOZDPARAMS", "JBSPRAWOZDXML", "JBSPRAWOZDEPODPIS", "SPRAWOZD", "SPRAWPLAN", "SPRAWOZDPARAMS",
                   "SPRAWOZDXML", "SPRAWOZDEPODPIS", "BILPOZ", "BILS", "BILB", "UWAGI", "D2", "W2"}));
    const QStringList numery = s({"D=1", "W=2", "F=3", "Z=4", "P=5", "U=6", "N=7", "RB30=8", "RB31=9", "RB32=10", "RB33=11",
                                  "RB34=12", "PRBZ=13", "RB50=14", "RBZZ=15"});

    // What the buffer, the import and the stamp use, under the declarations made.
    auto uzywane = [] {
        QMap<QString, QStringList> m;
        for (const auto &[tabela, kopia] : uBufor::TabeleBufora()) {
            EXPECT_EQ(kopia, QStringLiteral("BUF_") + tabela);
            m[QStringLiteral("TabeleBufora")] << tabela;
        }
        m[QStringLiteral("TabeleCzyszczoneBufora")] = import::TabeleCzyszczoneBufora();
        m[QStringLiteral("TabeleDopasowania")] = import::DopasowanieJB::TabeleDopasowania();
        for (int n = 0; n <= StampCod::kMaxNumerTypu + 1; ++n)
            if (const QString typ = StampCod::TypZNumeru(n); !typ.isEmpty()) {
                EXPECT_EQ(StampCod::NumerTypu(typ), n) << typ.toStdString();
                m[QStringLiteral("NumerTypu")] << typ + QLatin1Char('=') + QString::number(n);
            }
        return m;
    };
    const QMap<QString, QStringList> wydane = {{QStringLiteral("TabeleBufora"), redirected + jbf2},
                                                {QStringLiteral("TabeleCzyszczoneBufora"), czyszczone},
                                                {QStringLiteral("TabeleDopasowania"), bufor(dopasowane)},
                                                {QStringLiteral("NumerTypu"), numery}};
    // The lists as written out, with what a type declared since adds to
    // each by its declaration: its row tables, the tables the import copies
    // and its balance sheets' to the redirection (the local government's own
    // balance sheets' to the cleared ones only), the copied ones and the
    // balance sheets' to the matching, its stamp number.
    auto oczekiwane = [&] {
        QMap<QString, QStringList> m = wydane;
        auto dodaj = [&](const char *lista, const QString &t) {
            if (!t.isEmpty() && t != QLatin1String("BUF_") && !m[QLatin1String(lista)].contains(t))
                m[QLatin1String(lista)] << t;
        };
        for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie()) {
            if (typyTabel().contains(o.kod))
                continue;
            QStringList kopie;
            for (const OpisTypuSprawozdania::TabelaKopii &k : o.tabeleKopii)
                kopie << k.tabela;
            QStringList bilanse, bilanseJst;
            for (const OpisTypuSprawozdania::Bilans &b : o.bilanse)
                (b.jst ? bilanseJst : bilanse) << b.pozycje << b.kwoty << b.uwagi;
            for (const QString &t : o.tabeleWierszy + kopie + bilanse) {
                dodaj("TabeleBufora", t);
                dodaj("TabeleCzyszczoneBufora", QStringLiteral("BUF_") + t);
            }
            for (const QString &t : bilanseJst)
                dodaj("TabeleCzyszczoneBufora", QStringLiteral("BUF_") + t);
            for (const QString &t : kopie + bilanse)
                dodaj("TabeleDopasowania", QStringLiteral("BUF_") + t);
            if (o.numerZnacznika != 0)
                dodaj("NumerTypu", o.kod + QLatin1Char('=') + QString::number(o.numerZnacznika));
        }
        return m;
    };
    auto porownaj = [&](const char *deklaracje) {
        SCOPED_TRACE(deklaracje);
        const QMap<QString, QStringList> teraz = uzywane(), dawne = oczekiwane();
        ASSERT_EQ(teraz.keys(), dawne.keys());
        for (auto it = dawne.cbegin(); it != dawne.cend(); ++it) {
            const QStringList &lista = teraz.value(it.key());
            EXPECT_EQ(lista.size(), QSet<QString>(lista.cbegin(), lista.cend()).size()) << it.key().toStdString();
            QStringList brak, nadmiar;
            for (const QString &t : it.value())
                if (!lista.contains(t))
                    brak << t;
            for (const QString &t : lista)
                if (!it.value().contains(t))
                    nadmiar << t;
            EXPECT_TRUE(brak.isEmpty() && nadmiar.isEmpty())
                << it.key().toStdString() << ": missing " << brak.join(QLatin1Char(' ')).toStdString() << "; extra "
                << nadmiar.join(QLatin1Char(' ')).toStdString();
        }
        // The matching's passes mark the units, headers and plan entries first.
        EXPECT_EQ(teraz.value(QStringLiteral("TabeleDopasowania")).mid(0, 3), bufor(dopasowane.mid(0, 3)));
    };
    porownaj("the program's families");
    uslugi().daj<RejestrTypowSprawozdan>().opisy.clear();
    uslugi().daj<StampCod::NumeryTypow>().numery.clear();
    ZadeklarujTypyTestowe();
    porownaj("the tests' declarations");
}

// Every declared type has what it needs besides its declaration: its layouts
// are written for it, its tables reach existing databases, its archive
// members clash with no other type's, and a type with a launcher has its
// periods and the right to its reports among the shipped rows.
TEST_F(TypySprawozdan_, EveryDeclaredTypeHasThePiecesItsDeclarationNeeds)
{
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie()) {
        SCOPED_TRACE(opis(o).toStdString());
        EXPECT_EQ(TypySprawozdan::BrakiTypu(o), QStringList());
    }
}

// A newcomer's type "QX" made as a copy of Rb-ST's declaration under a new
// code with a table of its own, which an upgrade step of a new version
// "9.1.02" creates and whose periods and rights it writes: the check names
// each piece it lacks (a layout of Rb-ST's columns, Rb-ST's archive member, a
// table without the version of its upgrade step or with a version no step of
// the ladders has, no periods, no rights, shipped rows that
// wiersze_od_wersji.csv does not list or lists with a version no step has)
// and is silent once the piece is given.
TEST_F(TypySprawozdan_, ANewTypeIsToldEachPieceItLacksAndPassesWithThemAll)
{
    const OpisTypuSprawozdania *st = TypySprawozdan::Opis(QStringLiteral("ST"));
    ASSERT_TRUE(st);
    const QString seed = testing_support::sourceDir() + QStringLiteral("/src/core/schema/seed/");
    auto tabelaQX = [](bool zWersja) {
        return QStringLiteral("table JBQX%1 buffer\n    IDD INTEGER\n    IDSPRAW INTEGER\n    UWAGI VARCHAR(250)\n"
                              "    primary key JBQX_PRIMARY (IDD)\nend\n")
            .arg(zWersja ? QStringLiteral(" since 9.1.02") : QString());
    };
    // The ladders' thresholds and the rows of later steps, with the new step's.
    const auto &dajProgi = uslugi().daj<TypySprawozdan::UslugiBrakowTypu>().ProgiAktualizacji;
    ASSERT_TRUE(dajProgi);
    const QStringList progiProgramu = dajProgi();
    ASSERT_FALSE(progiProgramu.contains(QStringLiteral("9.1.02")));
    struct Przypadek {
        const char *brak;
        std::function<void(OpisTypuSprawozdania &)> deklaracja;
        bool bezWersji = false, bezOkresow = false, bezPraw = false;
        QStringList slowa;   // what the message names besides the type
        bool bezKroku = false;              // the ladders lack the step of 9.1.02
        const char *wersjaWierszy = "9.1.02";   // of the type's rows in wiersze_od_wersji.csv; nullptr: not listed
    };
    using W = OpisTypuSprawozdania::OdczytPaczki::Wiersze;
    using K = OpisTypuSprawozdania::SumaGrupowa::Krok;
    const OpisTypuSprawozdania::CzlonArchiwum czlonST = st->czlonyArchiwum.value(0);
    const QVector<Przypadek> przypadki = {
        {"nothing", {}, false, false, false, {}},
        {"the package's row shape of Rb-ST", [](OpisTypuSprawozdania &o) { o.odczytPaczki.wiersze = W::WierszSekcji; }, false,
         false, false, {"odczytPaczki.wiersze WierszSekcji", "typu ST"}},
        {"the group sums' step of Rb-ST", [](OpisTypuSprawozdania &o) { o.sumaGrupowa.krok = K::Salda; }, false, false, false,
         {"sumaGrupowa.krok Salda", "typu ST"}},
        {"the archive member of Rb-ST under the type's table",
         [&](OpisTypuSprawozdania &o) {
             o.czlonyArchiwum = {czlonST};
             o.czlonyArchiwum[0].tabela = QStringLiteral("JBQX");
         },
         false, false, false, {"„T” (JBQX) ma kod ST", "pod nazwą pliku członu „T” (JBRBST) typu ST"}},
        {"a member under Rb-ST's letters",
         [](OpisTypuSprawozdania &o) { o.czlonyArchiwum[0].plik = QStringLiteral("T"); }, false, false, false,
         {"archiwum zapisałoby plik członu „T” (JBQX) pod nazwą pliku członu „T” (JBRBST) typu ST",
          "nie odróżni pliku członu „T” (JBQX) od pliku członu „1” (JBUWAGI) typu ZS"}},
        {"letters another member's followed by a digit, the archive's base name's first",
         [](OpisTypuSprawozdania &o) { o.czlonyArchiwum[0].plik = QStringLiteral("D1"); }, false, false, false,
         {"nie odróżni pliku członu „D1” (JBQX) od pliku członu „D” (JBD2) typu D"}},
        {"a member's file", [](OpisTypuSprawozdania &o) { o.czlonyArchiwum[0].plik.clear(); }, false, false, false,
         {"człon archiwum QX (tabela JBQX) nie ma pliku"}},
        {"a member of a table the schema lacks",
         [](OpisTypuSprawozdania &o) { o.czlonyArchiwum[0].tabela = QStringLiteral("JBQXX"); }, false, false, false,
         {"tabeli JBQXX nie ma"}},
        {"the version of the table's upgrade step", {}, true, false, false, {"tabela JBQX nie ma", "since", "tabela BUF_JBQX"}},
        {"the periods", {}, false, true, false, {"JBS_TYPOKR.csv", "BtnInpQX"}},
        {"the rights", {}, false, false, true, {"RIGHPAT.csv", "BtnInpQX"}},
        {"the step of the table's version", {}, false, false, false,
         {"tabela JBQX ma w schemacie wersję 9.1.02 (since)", "nie ma kroku o progu 9.1.02", "WersjaBazy(): 9.1.02",
          "ProgiAktualizacji.cpp"},
         true},
        {"the lines of the shipped rows in wiersze_od_wersji.csv", {}, false, false, false,
         {"wiersze JBS_TYPOKR.csv (linie ", "„JBS_TYPOKR;9.1.02;TYPSPR;QX;", "wiersze RIGHPAT.csv (linie ",
          "„RIGHPAT;9.1.02;OPCJA;QX;", "src/core/schema/wiersze_od_wersji.csv ich nie wymienia", "INSERT tych wierszy w kroku o progu 9.1.02"},
         false, nullptr},
        {"the step of the version the shipped rows are listed with", {}, false, false, false,
         {"wiersze JBS_TYPOKR.csv (linie ", "wiersze RIGHPAT.csv (linie ", "z wersją 9.1.03",
          "nie ma kroku o progu 9.1.03"},
         false, "9.1.03"},
        {"all of them, as Rb-ST's declaration was copied",
         [&](OpisTypuSprawozdania &o) {
             o.odczytPaczki = st->odczytPaczki;
             o.sumaGrupowa = st->sumaGrupowa;
             o.czlonyArchiwum = {czlonST};
         },
         true, true, true,
         {"WierszSekcji", "Salda", "„T” (JBRBST) ma kod ST", "since", "JBS_TYPOKR.csv", "RIGHPAT.csv"}},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.brak);
        // The type with every piece given, then the case's taken away.
        OpisTypuSprawozdania qx = *st;
        qx.kod = QStringLiteral("QX");
        qx.tabeleWierszy = {QStringLiteral("JBQX")};
        qx.zrodlaBufora = {{QStringLiteral("QX"), QStringLiteral("JBQX")}};
        qx.tabeleKopii = {{QStringLiteral("JBQX"), true}};
        qx.czlonyArchiwum = {{.tabela = QStringLiteral("JBQX"), .kod = QStringLiteral("QX"), .plik = QStringLiteral("Q"), .miejsce = 30}};
        qx.odczytPaczki.wiersze = W::Sekcje;
        qx.sumaGrupowa = {.krok = K::Wiersze, .strony = {{.tabela = QStringLiteral("JBQX"), .kwoty = {QStringLiteral("IDD")}}}};
        qx.przycisk = QStringLiteral("BtnInpQX");
        if (p.deklaracja)
            p.deklaracja(qx);
        db::schema::Catalogue katalog = SchemaCatalogue();
        katalog.load(tabelaQX(!p.bezWersji), QStringLiteral("qx.schema"));
        QStringList progi = progiProgramu;
        if (!p.bezKroku)
            progi << QStringLiteral("9.1.02");
        QList<SeedRowsSince> wierszeOdWersji = SchemaSeedRowsSince();
        if (p.wersjaWierszy)
            for (const auto &[tabela, kolumna] : {std::pair{"JBS_TYPOKR", "TYPSPR"}, std::pair{"RIGHPAT", "OPCJA"}})
                wierszeOdWersji << SeedRowsSince{QString::fromLatin1(tabela), QString::fromLatin1(p.wersjaWierszy),
                                                 QString::fromLatin1(kolumna), {QStringLiteral("QX")}, QStringLiteral("typ QX")};
        QTemporaryDir dane;
        ASSERT_TRUE(dane.isValid());
        for (const auto &[plik, wiersz, bez] : {std::tuple{"JBS_TYPOKR.csv", "QX;4;0;GMPWZ;1;0;1", p.bezOkresow},
                                                std::tuple{"RIGHPAT.csv", "Sprawozdania;QX;Tak", p.bezPraw}}) {
            QFile z(seed + QLatin1String(plik)), do_(dane.filePath(QLatin1String(plik)));
            ASSERT_TRUE(z.open(QIODevice::ReadOnly) && do_.open(QIODevice::WriteOnly));
            QByteArray tekst = z.readAll();
            if (!bez)
                tekst += QByteArray(wiersz) + '\n';
            do_.write(tekst);
        }
        const QStringList braki = TypySprawozdan::BrakiTypu(
            qx, {.katalog = &katalog, .folderDanych = dane.path(), .wierszeOdWersji = &wierszeOdWersji, .progiAktualizacji = &progi});
        if (p.slowa.isEmpty()) {
            EXPECT_EQ(braki, QStringList());
            continue;
        }
        // Every case is told, not only the first one the check misses.
        EXPECT_FALSE(braki.isEmpty()) << "nothing said of the missing piece";
        const QString wszystkie = braki.join(QLatin1Char('\n'));
        for (const QString &b : braki)
            EXPECT_TRUE(b.startsWith(QLatin1String("Typ QX: "))) << b.toStdString();
        for (const QString &s : p.slowa)
            EXPECT_TRUE(wszystkie.contains(s)) << s.toStdString() << " not in:\n" << wszystkie.toStdString();
    }
}

// The error list's "Pole" names the field a finding is about as the type's
// form shows it, never by its table's field ("R4", "Stan kon", "NKO"): every
// field a shipped rule of a declared type describes.
TEST_F(TypySprawozdan_, TheErrorListNamesEveryRulesFieldAsTheTypesFormShowsIt)
{
    QSet<QString> zadeklarowane;
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
        zadeklarowane.insert(o.kod);
    // A field's name: capitals and digits ("R4", "SPOCZ", "L 190", "H").
    static const QRegularExpression nazwaPola(QStringLiteral("^[A-Z0-9_ ]+$"));
    QSet<QString> typyRegul;
    std::vector<db::schema::CsvData> slowniki;
    for (const char *tabela : {"JBS_BLEDY", "JBS_BLEDYPL"}) {
        std::optional<db::schema::CsvData> slownik = SchemaSeed(QLatin1String(tabela));
        ASSERT_TRUE(slownik) << tabela;
        slowniki.push_back(std::move(*slownik));
    }
    // The cells the rules' own texts begin with ("E4; ...", "F3 kol.2; ..."),
    // by type: the liabilities' row symbols, which their fields share.
    QSet<QString> poczatkiTresci, komorkiTresci;   // "E4; ...", "F3 kol.2; ..."
    for (const db::schema::CsvData &slownik : slowniki) {
        const int typ = slownik.header.indexOf(QStringLiteral("TYPSPR")), tresc = slownik.header.indexOf(QStringLiteral("TRESC"));
        static const QRegularExpression poczatek(QStringLiteral("^([^;]+?)( kol\\.[0-9]+)?;"));
        for (const QList<std::optional<QString>> &w : slownik.rows)
            if (const QRegularExpressionMatch m = poczatek.match(w.value(tresc).value_or(QString())); m.hasMatch())
                (m.captured(2).isEmpty() ? poczatkiTresci : komorkiTresci)
                    .insert(w.value(typ).value_or(QString()).trimmed() + QLatin1Char('|') + m.captured(1).trimmed());
    }
    for (const db::schema::CsvData &s : slowniki) {
        const db::schema::CsvData *slownik = &s;
        const char *tabela = slownik == &slowniki.front() ? "JBS_BLEDY" : "JBS_BLEDYPL";
        const int typ = slownik->header.indexOf(QStringLiteral("TYPSPR")), pole = slownik->header.indexOf(QStringLiteral("POLE")),
                  opis = slownik->header.indexOf(QStringLiteral("POLEOPIS")), tresc = slownik->header.indexOf(QStringLiteral("TRESC"));
        ASSERT_TRUE(typ >= 0 && pole >= 0 && opis >= 0 && tresc >= 0);
        for (const QList<std::optional<QString>> &w : slownik->rows) {
            const QString t = w.value(typ).value_or(QString()).trimmed();
            const QString p = w.value(pole).value_or(QString()).trimmed();
            const QString o = w.value(opis).value_or(QString()).trimmed();
            if (p == QLatin1String("SPR") || t == QLatin1String("ZZZZ"))
                continue;
            EXPECT_TRUE(zadeklarowane.contains(t)) << tabela << ": rules of an undeclared type " << t.toStdString();
            typyRegul.insert(t);
            const QString nazwa = bladDMJB::OpisPolaReguly(t, o);
            SCOPED_TRACE((t + QLatin1Char(' ') + p + QStringLiteral(" \"") + o + QStringLiteral("\": ") + nazwa).toStdString());
            EXPECT_FALSE(nazwa.trimmed().isEmpty());
            // A bare symbol only where the rules' texts name a cell of the
            // form by it ("F3 kol.2; ..."), or begin with it and the type's
            // form names the cell so ("E4; ...").
            const QString klucz = t + QLatin1Char('|') + nazwa;
            const OpisTypuSprawozdania *deklaracja = TypySprawozdan::Opis(t);
            if (komorkiTresci.contains(klucz)
                || (poczatkiTresci.contains(klucz) && deklaracja && deklaracja->nazwaPolaBledu
                    && deklaracja->nazwaPolaBledu(nazwa) == nazwa))
                continue;
            QString bezOdstepow = nazwa;
            bezOdstepow.remove(QLatin1Char(' '));
            EXPECT_NE(bezOdstepow.toUpper(), p.toUpper());
            EXPECT_FALSE(nazwaPola.match(nazwa).hasMatch());
        }
    }
    EXPECT_GE(typyRegul.size(), 15);

    // The names the forms show: the balance sheet's columns, the grids'
    // headers, the cells of the receivables and liabilities by title, the
    // captions of the single-row forms, the Rb-3x rows, columns and tabs.
    struct Przypadek {
        const char *typ, *opis, *nazwa;
    };
    const QStringList bilans{PodpisyKwotBilansu().at(0).podpis, PodpisyKwotBilansu().at(1).podpis};
    EXPECT_EQ(bilans, (QStringList{QStringLiteral("Stan na początek roku"), QStringLiteral("Stan na koniec roku")}));
    for (const Przypadek &c : {Przypadek{"BILJ", "Stan pocz", "Stan na początek roku"},
                               Przypadek{"BILJ", "Stan kon", "Stan na koniec roku"},
                               Przypadek{"BILJ", "SPOCZ", "Stan na początek roku"},
                               Przypadek{"D", "R4", "Dochody wykonane"},
                               Przypadek{"D", "DZIAL", "Dział"},
                               Przypadek{"D", "ROZDZ", "Rozdział"},
                               Przypadek{"D", "PAR", "Paragraf"},
                               Przypadek{"D", "Suma rozdz.", "Suma rozdziału"},
                               Przypadek{"W", "R4", "Wydatki wykonane"},
                               Przypadek{"W", "R1", "Plan (po zmianach)"},
                               Przypadek{"FJ", "CURR", "Stan na koniec roku bieżącego"},
                               Przypadek{"FJ", "PREV", "Stan na koniec roku poprzedniego"},
                               Przypadek{"PRBN", "N", "N, Kwota należności ogółem"},
                               Przypadek{"PRBN", "NKO", "N, z tego od dłużników krajowych, ogółem"},
                               Przypadek{"PRBN", "NKR", "N, z tego od jednostek należących do grupy I"},
                               Przypadek{"N", "NZZ", "N, w tym od rządów i agend rządowych"},
                               Przypadek{"PRBZ", "EKP", "E, w tym wobec Skarbu Państwa"},
                               Przypadek{"ST", "ROG", "III. OGÓŁEM (I+II)"},
                               Przypadek{"RB30", "L 190", "Wiersz L 190"},
                               Przypadek{"RB30", "H", "Wiersz H"},
                               Przypadek{"RB30", "R4", "Wykonanie (R4)"},
                               Przypadek{"RB31", "R 200", "Wiersz R 200"},
                               Przypadek{"RB33", "D1", "D1. Należności"},
                               Przypadek{"Z", "E22KF", "E2.2 kol.4"},
                               Przypadek{"P", "UUU12R", "A12 kol.6"}}) {
        SCOPED_TRACE((QLatin1String(c.typ) + QLatin1Char(' ') + QString::fromUtf8(c.opis)).toStdString());
        EXPECT_EQ(bladDMJB::OpisPolaReguly(QLatin1String(c.typ), QString::fromUtf8(c.opis)), QString::fromUtf8(c.nazwa));
    }
    // The tax relief requests: a row by its caption on the form.
    EXPECT_TRUE(bladDMJB::OpisPolaReguly(QStringLiteral("U"), QStringLiteral("G")).startsWith(QStringLiteral("G. Skutki ustawowych ulg")));
    EXPECT_TRUE(bladDMJB::OpisPolaReguly(QStringLiteral("U"), QStringLiteral("L")).startsWith(QStringLiteral("L. Ogółem")));
    // A description of nothing on the form is shown as it is.
    EXPECT_EQ(bladDMJB::OpisPolaReguly(QStringLiteral("RBZZ"), QStringLiteral("Suma działu")), QStringLiteral("Suma działu"));
    EXPECT_EQ(bladDMJB::OpisPolaReguly(QStringLiteral("D"), QStringLiteral("Stan pocz")), QStringLiteral("Stan pocz"));
}

