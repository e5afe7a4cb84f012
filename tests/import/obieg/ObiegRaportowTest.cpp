// The export wizard's package of the one-row, liabilities, Rb-30 and
// debt-code reports read back by the import: every header and every row of
// every table of a type equals, in the buffer, the database's row it came from
// (the identifiers apart); an Rb-30 report finds its plan again by its
// symbol, section and chapter; a type whose tables this database does not
// keep is refused with an event.
#include "ObiegBazy.h"
#include "core/schema/SchemaCatalogue.h"
#include "dispatch/PaczkaXml.h"
#include "import/xml/TdtmUnArchXJB.h"
#include "platform/db/Database.h"
#include "platform/db/Schema.h"
#include "reports/framework/BazaWzorcowa.h"
#include "support/TestDb.h"

#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace import;

namespace {

// kBuf and kJb happen to be equal but are unrelated: one is the buffer's BUF_ID, the other the
// unit's ID_JB in the main tables. In the buffer the unit has another number, which the reader
// returns in Jednostki.
constexpr int kJst = 201011;
constexpr int kBuf = 11;
constexpr int kJb = 11;

// Gives the text in which a main value and a buffered one are compared. NULL and a string that is
// empty or all spaces both become "NULL", so this test does not tell them apart.
QString normalna(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::Double: {
        // Rounded to the cent and then printed with two decimals: 1234.56 stays "1234.56" and -0.1
        // becomes "-0.10". A minus zero left by the rounding is replaced, or it would print as
        // "-0.00".
        const double x = std::round(v.toDouble() * 100.0) / 100.0;
        return QString::number(x == 0.0 ? 0.0 : x, 'f', 2);
    }
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    // Qt::ISODate stops at whole seconds, so fractions of a second are not compared.
    case QMetaType::QDateTime:
        return v.toDateTime().toString(Qt::ISODate);
    // Strings and whole numbers come here. Trailing spaces are removed because a fixed-width
    // column pads its values.
    default: {
        QString s = v.toString();
        while (s.endsWith(u' '))
            s.chop(1);
        return s.isEmpty() ? QStringLiteral("NULL") : s;
    }
    }
}

class ObiegRaportowTest : public ObiegBazy {
protected:
    void SetUp() override
    {
        ObiegBazy::SetUp();
        // The base SetUp may have returned early through its ASSERT with no database open, and the
        // insert below would then use a null pointer.
        if (HasFatalFailure())
            return;
        wstaw(QStringLiteral("JBOBS"), {{"ROK", "19"}, {"OKRES", "4"}, {"OKRES2", 0}, {"ID_JST", kJst}, {"ID_JB", kJb},
                                        {"NAZWA", QStringLiteral("Zespół Szkół – Łąka")}, {"REGON", "111111111"},
                                        {"REGON_2", "00011"}, {"WK", "12"}, {"PK", "61"}, {"GK", "01"}, {"GT", "1"}, {"PT", "1"}});
    }


    // For an RB30 report podtyp must be the number of a row written by plan. The other types keep
    // the default 0.
    void sprawozdanie(int id, const char *typ, int podtyp = 0)
    {
        wstaw(QStringLiteral("JBSPRAWOZD"),
              {{"IDSPRAW", id}, {"ID_JB", kJb}, {"ID_JST", kJst}, {"ROK", "19"}, {"OKRES", "4"}, {"OKRES2", 0}, {"TYPSPR", typ},
               {"PODTYP", podtyp}, {"WERSJA", 3}, {"DATAROZP", QDate(2020, 1, 2)}, {"DATAZAK", QDate(2020, 1, 10)},
               {"DAT_SKW", QDate(2020, 1, 9)}, {"OPERATOR", "ADM"}, {"AUTOSUM", "T"}, {"COUNTO", 1}, {"AKTUALNE", 1},
               {"STAMP", QStringLiteral("ST%1").arg(id)}, {"UWAGI", QStringLiteral("Uwagi %1: źdźbło").arg(id)}, {"CZAST", 0}});
        // Repeats the header's key and points to it by IDSPRAW, so the two inserts have to be
        // changed together.
        wstaw(QStringLiteral("JBSPRAWAKT"), {{"ID_JB", kJb}, {"ID_JST", kJst}, {"ROK", "19"}, {"OKRES", "4"}, {"OKRES2", 0},
                                             {"TYPSPR", typ}, {"PODTYP", podtyp}, {"WERSJA", 3}, {"IDSPRAW", id}, {"CZAST", 0}});
    }
    // Adds to the caller's columns what every row of the unit has in common. These values win over
    // the same names in wartosci.
    void wiersz(const char *tabela, int idSpr, const QVariantMap &wartosci)
    {
        QVariantMap w = wartosci;
        w.insert(QStringLiteral("IDSPRAW"), idSpr);
        w.insert(QStringLiteral("ID_JB"), kJb);
        w.insert(QStringLiteral("ID_JST"), kJst);
        w.insert(QStringLiteral("REGON"), "111111111");
        w.insert(QStringLiteral("REGON_2"), "00011");
        // The unit's codes, as the program writes its rows.
        for (const auto &[k, v] : {std::pair{"WK", "12"}, {"PK", "61"}, {"GK", "01"}, {"GT", "1"}, {"PT", "1"}})
            w.insert(QLatin1String(k), QLatin1String(v));
        w.insert(QStringLiteral("ROK"), "19");
        w.insert(QStringLiteral("KWARTAL"), "4");
        wstaw(QString::fromLatin1(tabela), w);
    }
    // The symbol goes to VAL1. Together with the section and chapter it must match RODZ, DZIAL and
    // ROZDZIAL in the rows of the report that uses this plan, since the package's plan is found
    // again by these three.
    void plan(int podtyp, const char *symbol, const char *dzial, const char *rozdzial)
    {
        wstaw(QStringLiteral("JBSPRAWPLAN"), {{"PODTYP", podtyp}, {"ID_JST", kJst}, {"ID_JB", kJb}, {"ROK", "19"}, {"KWARTAL", "4"},
                                              {"OKRES2", 0}, {"TYPSPR", "RB30"}, {"VAL1", symbol}, {"DZIAL", dzial},
                                              {"ROZDZIAL", rozdzial}});
    }

    // The columns of a main table its buffer copy shares, the identifiers apart.
    static QStringList wspolne(const QString &tabela, const QStringList &bez = {})
    {
        const auto glowna = SchemaCatalogue().tableAt(tabela);
        const auto bufor = SchemaCatalogue().tableAt(QStringLiteral("BUF_") + tabela);
        QStringList k;
        // The names in bez are left out as well as the three identifiers. The order stays that of
        // the main table, so the lists of both sides line up.
        for (const auto &c : glowna->columns)
            if (bufor->column(c.name) && !QStringList{"IDSPRAW", "ID_JB", "IDD"}.contains(c.name) && !bez.contains(c.name))
                k << c.name;
        return k;
    }
    // The rows of a select, each as "COLUMN=value; ...", so that a difference names its column.
    QStringList teksty(const QString &tabela, const QStringList &kolumny, const QString &warunek, const QVariantList &w)
    {
        QStringList r;
        for (const QVariantList &x : testing_support::wiersze(
                 baza(), QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(kolumny.join(u','), tabela, warunek), w)) {
            QStringList pola;
            // kolumny is the very list the select was built from, so position i names the value at
            // i.
            for (int i = 0; i < x.size(); ++i)
                pola << kolumny.at(i) + u'=' + normalna(x.at(i));
            r << pola.join(QStringLiteral("; "));
        }
        return r;
    }

    // What the database holds of a report, and the same of the buffered one.
    struct Raport {
        // Normally a single text, the header. It is a list so that a header that is missing or
        // doubled shows up as a difference in length.
        QStringList naglowek;
        // The key is the main table's name, for the buffer as well, so that both sides can be
        // looked up alike.
        QHash<QString, QStringList> wiersze;
    };
    Raport zBazy(int id, const QString &typ)
    {
        Raport r;
        // PODTYP is left out for RB30 because the buffer has plan rows of its own. The test checks
        // that link through a join instead.
        const QStringList bez = typ == QLatin1String("RB30") ? QStringList{"PODTYP"} : QStringList{};
        r.naglowek = teksty(QStringLiteral("JBSPRAWOZD"), wspolne(QStringLiteral("JBSPRAWOZD"), bez), QStringLiteral("IDSPRAW=?"), {id});
        for (const QString &t : wysylka::TdtmArchX::TabeleTypu(typ))
            r.wiersze.insert(t, teksty(t, wspolne(t), QStringLiteral("IDSPRAW=? ORDER BY IDD"), {id}));
        return r;
    }
    // The id is the buffer's IDSPRAW as listed by Naglowki, not the report's number in the main
    // table.
    Raport zBufora(int id, const QString &typ)
    {
        Raport r;
        const QStringList bez = typ == QLatin1String("RB30") ? QStringList{"PODTYP"} : QStringList{};
        // The column list is made from the main table's name, exactly as in zBazy. The texts would
        // not match if the two lists were built differently.
        r.naglowek = teksty(QStringLiteral("BUF_JBSPRAWOZD"), wspolne(QStringLiteral("JBSPRAWOZD"), bez),
                            QStringLiteral("IDSPRAW=? AND BUF_ID=?"), {id, kBuf});
        for (const QString &t : wysylka::TdtmArchX::TabeleTypu(typ))
            r.wiersze.insert(t, teksty(QStringLiteral("BUF_") + t, wspolne(t), QStringLiteral("IDSPRAW=? AND BUF_ID=? ORDER BY IDD"),
                                       {id, kBuf}));
        return r;
    }

};

// Stores reports of six types, sends five through export and import in a loop, and keeps the
// sixth, F, for the case of a missing buffer table at the end.
TEST_F(ObiegRaportowTest, PaczkaKreatoraWracaJakoWierszeBazy)
{
    sprawozdanie(201, "P");
    wiersz("JBP2", 201, {{"A1WP", 1234.56}, {"U1", -0.1}, {"UUU111R", 7.0}, {"DAT_SKW", QDate(2019, 12, 31)},
                         {"UWAGI", QStringLiteral("żółw <&> \"cytat\"")}});
    // Type Z is spread over five tables, and JBZ2ZB has two rows. A row read into the wrong table
    // would be missing from one list and surplus in another.
    sprawozdanie(202, "Z");
    wiersz("JBZ2", 202, {{"E11KO", 5.0}, {"E11KF", 7.0}, {"F2F", 11.0}, {"F12I", 0.07}});
    wiersz("JBZ2KP", 202, {{"KPB", 1.0}, {"KP_C6", 3.0}, {"KP_D2", 42.0}});
    wiersz("JBZ2ZB", 202, {{"LP", 1}, {"ZBAN", 1000.0}, {"ZBAP", QDate(2020, 5, 31)}, {"ZBAU", 1}});
    wiersz("JBZ2ZB", 202, {{"LP", 2}, {"ZBBN", 20.0}, {"ZBBZ", QDate(2021, 12, 31)}});
    wiersz("JBZ2KZ", 202, {{"LP", 1}, {"KZN", 50.0}, {"KZW", "EUR"}, {"KDZ", QDate(2019, 3, 1)}});
    wiersz("JBZ2PW", 202, {{"LP", 1}, {"PI", "O"}, {"PWN", 10.0}, {"PWE", "PLN"}});
    // Two Rb-30 plans, the later report with the lower plan identifier.
    plan(2, "A1", "801", "80101");
    plan(1, "B2", "750", "75023");
    // 203 uses plan 2 and 207 uses plan 1, so pairing the reports and plans by ascending number
    // would give each report the wrong plan.
    sprawozdanie(203, "RB30", 2);
    wiersz("JBRB30", 203, {{"RODZ", "A1"}, {"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"KOD", "G"}, {"PAR", "0830"}, {"R1", 100.0},
                           {"R4", 90.0}, {"R5", 5.0}});
    wiersz("JBRB30", 203, {{"RODZ", "A1"}, {"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"KOD", "X"}, {"PAR", "100"}, {"R1", 3.0}});
    sprawozdanie(207, "RB30", 1);
    wiersz("JBRB30", 207, {{"RODZ", "B2"}, {"DZIAL", "750"}, {"ROZDZIAL", "75023"}, {"KOD", "M"}, {"PAR", "4010"}, {"PAR4", "1"},
                           {"R4", 1.5}});
    sprawozdanie(204, "UN");
    wiersz("JBUN", 204, {{"KOD", "A02"}, {"ID_S_POZ", 101}, {"KOLEJ", 200}, {"NAZWA", QStringLiteral("A. Należności ogółem")},
                         {"KWOTA1", 12.5}, {"UWAGI", QStringLiteral("uwaga")}});
    wiersz("JBUN", 204, {{"KOD", "A09"}, {"ID_S_POZ", 108}, {"KOLEJ", 221}, {"PARENT", "A03"}, {"KWOTA1", 3.0}});
    sprawozdanie(205, "UZ");
    wiersz("JBUZ", 205, {{"KOD", "C307"}, {"KOLEJ", 300}, {"KWOTA1", 1.0}, {"KWOTA4", 4.0}, {"KWOTA7", 7.0}});
    // A header without rows, which is all the refusal at the end needs.
    sprawozdanie(206, "F");

    struct Przypadek {
        const char *typ;
        QList<int> raporty;
    };
    // The ids stand in the order the export must return them. The loop also relies on that order
    // to pair them with the buffered headers.
    const Przypadek przypadki[] = {{"P", {201}}, {"Z", {202}}, {"RB30", {203, 207}}, {"UN", {204}}, {"UZ", {205}}};
    wysylka::TdtmArchX eksport(baza(), m_dir.filePath(QStringLiteral("temp")));
    TdtmUnArchXJB czytnik(baza(), kBuf);
    for (const Przypadek &p : przypadki) {
        const QString typ = QLatin1String(p.typ);
        // Filled before the export runs, so that its changes to the headers do not reach the
        // expected values. The underscore keeps the name apart from the method baza().
        QHash<int, Raport> baza_;
        for (int id : p.raporty)
            baza_.insert(id, zBazy(id, typ));
        const QString plik = eksport.NazwaPlikuXml(typ, QStringLiteral("19"), QStringLiteral("4"), kJb);
        ASSERT_EQ(eksport.ZapiszPaczke(plik, typ, QStringLiteral("19"), QStringLiteral("4"), kJb).zapisane, p.raporty) << p.typ;
        ASSERT_TRUE(StaryFormatPaczki(plik));
        ASSERT_TRUE(czytnik.WczytajPlikXml(plik)) << czytnik.Blad().toStdString();
        EXPECT_TRUE(czytnik.Zdarzenia().isEmpty()) << p.typ << ": " << czytnik.Zdarzenia().value(0).opis.toStdString();
        // Must hold before the loop, which takes the header at each position of raporty.
        ASSERT_EQ(czytnik.Naglowki().size(), p.raporty.size()) << p.typ;
        for (int i = 0; i < p.raporty.size(); ++i) {
            const Raport b = baza_.value(p.raporty.at(i));
            // Paired by position: for RB30 the first buffered header is compared with 203 and the
            // second with 207.
            const Raport r = zBufora(czytnik.Naglowki().at(i), typ);
            EXPECT_EQ(r.naglowek, b.naglowek) << p.typ;
            // Both sides were filled from the same list of tables. A table without rows gives an
            // empty list on each side, so an unexpected row in the buffer is found too.
            for (auto it = b.wiersze.cbegin(); it != b.wiersze.cend(); ++it)
                EXPECT_EQ(r.wiersze.value(it.key()), it.value()) << it.key().toStdString();
        }
        // Each Rb-30 report has a plan row of its own key in the buffer (every
        // package starts from an empty buffer).
        if (typ != QLatin1String("RB30"))
            continue;
        // Goes from the plan to the header through the buffer's PODTYP. The order by the header's
        // IDSPRAW puts the plan of 203 first and that of 207 second.
        const auto plany = testing_support::wiersze(
            baza(),
            QStringLiteral("SELECT P.VAL1, P.DZIAL, P.ROZDZIAL, P.ID_JB, P.ID_JST, P.KWARTAL FROM BUF_JBSPRAWPLAN P JOIN BUF_JBSPRAWOZD S "
                           "ON S.PODTYP=P.PODTYP AND S.BUF_ID=P.BUF_ID WHERE P.BUF_ID=? AND P.TYPSPR='RB30' ORDER BY S.IDSPRAW"),
            {kBuf});
        ASSERT_EQ(plany.size(), 2);
        // Symbol, section and chapter joined: "A1", "801" and "80101" give A180180101. Had both
        // reports been tied to one plan, this line or the next would fail.
        EXPECT_EQ(normalna(plany.at(0).at(0)) + normalna(plany.at(0).at(1)) + normalna(plany.at(0).at(2)), QStringLiteral("A180180101"));
        EXPECT_EQ(normalna(plany.at(1).at(0)) + normalna(plany.at(1).at(1)) + normalna(plany.at(1).at(2)), QStringLiteral("B275075023"));
        // The plan has to stand under the temporary unit number the reader assigned, while ID_JST
        // keeps its value from the main table.
        EXPECT_EQ(plany.at(0).at(3).toInt(), czytnik.Jednostki().value(0));
        EXPECT_EQ(plany.at(0).at(4).toInt(), kJst);
    }

    // Rb-NDS in a database without the table for its rows: neither is a header left without them.
    testing_support::wykonaj(baza(), QStringLiteral("DROP TABLE BUF_JBF2"));
    const QString f = eksport.NazwaPlikuXml(QStringLiteral("F"), QStringLiteral("19"), QStringLiteral("4"), kJb);
    // The export does not depend on the dropped table, which belongs to the buffer, so 206 is
    // still written.
    ASSERT_EQ(eksport.ZapiszPaczke(f, QStringLiteral("F"), QStringLiteral("19"), QStringLiteral("4"), kJb).zapisane, QList<int>{206});
    // Reading succeeds as a whole although the report is refused. The refusal is reported only
    // through the event, so a caller that looks at the result alone would miss it.
    ASSERT_TRUE(czytnik.WczytajPlikXml(f)) << czytnik.Blad().toStdString();
    // The report must leave no header behind, as it would stand in the buffer without a place for
    // its rows.
    EXPECT_TRUE(czytnik.Naglowki().isEmpty());
    ASSERT_EQ(czytnik.Zdarzenia().size(), 1);
    // The text must name both the report and the table that is lacking.
    EXPECT_TRUE(czytnik.Zdarzenia().at(0).opis.contains(QStringLiteral("\"Rb-NDS\" nie zostało wczytane: baza nie ma tabeli BUF_JBF2")))
        << czytnik.Zdarzenia().at(0).opis.toStdString();
}

} // namespace
