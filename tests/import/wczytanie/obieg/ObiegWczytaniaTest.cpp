// The whole road of a package: a unit's database approves its reports and
// writes them with the export wizard's package writer; another database reads
// the package into its buffer, ties the units to its own (by REGON, as the
// matching does) and loads everything. Every header value the sender set and
// every row equals the sender's, under the receiver's own unit ids.
#include "dispatch/PaczkaXml.h"
#include "import/wczytanie/WczytanieDoBazy.h"
#include "import/xml/TdtmUnArchXJB.h"
#include "platform/db/Database.h"
#include "platform/ui/ScriptedDialogService.h"
#include "reports/framework/BazaWzorcowa.h"
#include "reports/framework/PaczkiTypow.h"
#include "reports/framework/TypyTestowe.h"
#include "support/TestDb.h"

#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace import;

namespace {

// Both databases use this same ID_JST, so it can be compared column for column below, while ID_JB
// differs between them.
constexpr int kJst = 201011;
// The reader, the matching updates and the load must all be given this one buffer number, or they
// work on different buffered rows.
constexpr int kBufObiegu = 4;

// Turns a value into text so that rows of two databases compare by content. NULL becomes the word
// "NULL" and so stays distinct from an empty string.
QString normalna(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::Double) {
        // Rounds to the grosz, so binary noise does not count as a difference: -0.1 becomes -10
        // after scaling and rounding and is shown as "-0.10".
        const double x = std::round(v.toDouble() * 100.0) / 100.0;
        // A tiny negative such as -0.001 rounds to minus zero, which would print as "-0.00"; it
        // equals 0.0 and is replaced by plain zero.
        return QString::number(x == 0.0 ? 0.0 : x, 'f', 2);
    }
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    // A date with a time keeps its time part in the text, so it never equals a bare date of the
    // same day.
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(Qt::ISODate);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    QString s = v.toString();
    // Strips the blanks that pad fixed-width text columns: "D  " and "D" compare equal. Leading
    // blanks still count.
    while (s.endsWith(u' '))
        s.chop(1);
    return s;
}

class ObiegWczytaniaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZadeklarujTypyTestowe();   // the row tables of the types sent and stored
        ZadeklarujPaczkiTypow();   // and the tables a package carries of each
        // The pairs hold pointers to the members, so each opened copy lands in the fixture itself.
        // A copy that fails to open ends SetUp and the test body is not run.
        for (auto [baza, nazwa] : {std::pair{&m_nadawca, "nadawca"}, std::pair{&m_odbiorca, "odbiorca"}}) {
            *baza = testing_support::otwartaKopiaBazyWzorcowej(m_dir.path(), QString::fromLatin1(nazwa),
                                                               QStringLiteral("DB_%1").arg(QString::fromLatin1(nazwa)));
            ASSERT_TRUE(*baza);
        }
        dialogi = std::make_shared<ui::ScriptedDialogService>();
        zamiana = std::make_unique<ui::DialogServiceOverride>(dialogi);
    }

    // Inserts one row given as column and value pairs. Columns left out of the map get whatever
    // the table defaults to.
    static void wstaw(db::Database &b, const QString &tabela, const QVariantMap &w)
    {
        QStringList znaki(w.size(), QStringLiteral("?"));
        // The map gives its keys and its values in the same sorted order, so the n-th "?" is bound
        // to the n-th column: {A: 1, B: 2} gives (A,B) VALUES (?,?) with 1, 2.
        b.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, w.keys().join(u','), znaki.join(u',')), w.values());
        if (b.isServer() && b.inTransaction())
            b.commit();
    }
    static void jednostka(db::Database &b, int idJb, const char *regon)
    {
        wstaw(b, QStringLiteral("JBOBS"),
              {{"ROK", "19"}, {"OKRES", "4"}, {"OKRES2", 0}, {"ID_JST", kJst}, {"ID_JB", idJb}, {"NAZWA", QStringLiteral("Szkoła %1").arg(regon)},
               {"REGON", regon}, {"WK", "12"}, {"PK", "61"}, {"GK", "01"}, {"GT", "1"}, {"PT", "1"}, {"TYP_JB", "S"}});
    }
    QList<QVariantList> wiersze(db::Database &b, const QString &s, const QVariantList &w = {})
    {
        return testing_support::wiersze(b, s, w);
    }
    // Gives one string per row, its values joined with "; ". No rows give an empty list, so
    // comparing two such lists also passes when both queries find nothing.
    QStringList tekst(db::Database &b, const QString &s, const QVariantList &w)
    {
        QStringList r;
        for (const QVariantList &x : wiersze(b, s, w)) {
            QStringList p;
            for (const QVariant &v : x)
                p << normalna(v);
            r << p.join(QStringLiteral("; "));
        }
        return r;
    }

    // Declared first and so destroyed last: the databases held below it are closed before their
    // directory is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<db::Database> m_nadawca, m_odbiorca;
    std::shared_ptr<ui::ScriptedDialogService> dialogi;
    std::unique_ptr<ui::DialogServiceOverride> zamiana;
};

TEST_F(ObiegWczytaniaTest, PaczkaJednostkiWczytanaDoInnejBazy)
{
    db::Database &a = *m_nadawca;
    db::Database &b = *m_odbiorca;
    jednostka(a, 11, "111111111");
    jednostka(a, 12, "222222222");
    // The receiver knows the same units under its own ids.
    jednostka(b, 31, "222222222");
    // The order is crossed on purpose: the sender's 11 is 32 here and 12 is 31, so pairing units
    // by position or by id would fail.
    jednostka(b, 32, "111111111");
    // Unit 11 has a report of each type and unit 12 only "D", so one package carries two units and
    // the other one.
    const QList<std::tuple<int, int, const char *>> raporty = {{101, 11, "D"}, {102, 11, "W"}, {103, 12, "D"}};
    for (const auto &[id, jb, typ] : raporty) {
        wstaw(a, QStringLiteral("JBSPRAWOZD"),
              {{"IDSPRAW", id}, {"ID_JB", jb}, {"ID_JST", kJst}, {"ROK", "19"}, {"OKRES", "4"}, {"OKRES2", 0}, {"TYPSPR", typ},
               {"PODTYP", 0}, {"WERSJA", 1}, {"DATAROZP", QDate(2020, 1, 2)}, {"DATAZAK", QDate(2020, 1, 10)},
               {"DAT_SKW", QDate(2020, 1, 9)}, {"OPERATOR", "ADM"}, {"STAMP", QStringLiteral("ST%1").arg(id)},
               {"UWAGI", QStringLiteral("Uwagi %1: żółć").arg(id)}, {"COUNTO", 2}, {"CZAST", 0}});
        wstaw(a, QStringLiteral("JBSPRAWAKT"), {{"ID_JB", jb}, {"ID_JST", kJst}, {"ROK", "19"}, {"OKRES", "4"}, {"OKRES2", 0},
                                               {"TYPSPR", typ}, {"PODTYP", 0}, {"WERSJA", 1}, {"IDSPRAW", id}, {"CZAST", 0}});
    }
    const auto wiersz = [&](const char *t, int id, int jb, const char *dzial, const char *rozdz, const char *par, double r1,
                            double r4) {
        wstaw(a, QString::fromLatin1(t),
              {{"IDSPRAW", id}, {"ID_JB", jb}, {"ID_JST", kJst}, {"ROK", "19"}, {"KWARTAL", "4"}, {"DZIAL", dzial},
               {"ROZDZIAL", rozdz}, {"PAR", par}, {"PAR4", "0"}, {"STATUS", "0"}, {"R1", r1}, {"R4", r4},
               {"DAT_SKW", QDate(2019, 12, 31)}});
    };
    wiersz("JBD2", 101, 11, "801", "80101", "083", 1234.56, -0.1);
    // Section 750 is inserted after 801, so the comparison ordered by IDD is not simply an order
    // by section.
    wiersz("JBD2", 101, 11, "750", "75023", "069", 10.0, 0.0);
    wiersz("JBW2", 102, 11, "801", "80101", "401", 50000.0, 8123.45);
    // 1000000000.01 needs twelve significant digits, so an amount passed through single precision
    // would lose its grosz.
    wiersz("JBD2", 103, 12, "801", "80104", "083", 99.99, 1e9 + 0.01);

    wysylka::TdtmArchX eksport(a, m_dir.filePath(QStringLiteral("temp")));
    TdtmUnArchXJB czytnik(b, kBufObiegu);
    const QString plikD = m_dir.filePath(QStringLiteral("temp/d.xml"));
    const QString plikW = m_dir.filePath(QStringLiteral("temp/w.xml"));
    ASSERT_EQ(eksport.ZapiszPaczke(plikD, QStringLiteral("D"), QStringLiteral("19"), QStringLiteral("4"), 0).zapisane,
              (QList<int>{101, 103}));
    ASSERT_EQ(eksport.ZapiszPaczke(plikW, QStringLiteral("W"), QStringLiteral("19"), QStringLiteral("4"), 0).zapisane,
              (QList<int>{102}));

    // Each package is matched and loaded before the next is read, since both go through the same
    // buffer.
    for (const QString &plik : {plikD, plikW}) {
        SCOPED_TRACE(plik.toStdString());
        ASSERT_TRUE(czytnik.WczytajPlikXml(plik)) << czytnik.Blad().toStdString();
        // The matching: each buffered unit tied to the receiver's unit of its REGON.
        for (const QVariantList &j : wiersze(b, QStringLiteral("SELECT ID_JB, REGON FROM BUF_JBOBS WHERE BUF_ID=?"), {kBufObiegu})) {
            // An unknown REGON gives no row, which the defaulted value() calls turn into 0, and
            // the assertion below then stops the test.
            const int nowy = wiersze(b, QStringLiteral("SELECT ID_JB FROM JBOBS WHERE REGON=?"), {j[1]}).value(0).value(0).toInt();
            ASSERT_GT(nowy, 0);
            // The header, report and row tables must move to the new id together. Units are
            // renumbered one after another, so overlapping ids would merge them: 1→2 followed by
            // 2→1 leaves both at 1.
            for (const char *t : {"BUF_JBOBS", "BUF_JBSPRAWOZD", "BUF_JBD2", "BUF_JBW2"})
                b.execute(QStringLiteral("UPDATE %1 SET ID_JB=? WHERE ID_JB=? AND BUF_ID=?").arg(QString::fromLatin1(t)),
                          {nowy, j[0], kBufObiegu});
        }
        // The answers are queued before the load starts, a fresh pair for each package.
        dialogi->answer(ui::Button::Yes);
        dialogi->answer(ui::Button::Ok);
        WczytanieDoBazy w(b, kBufObiegu);
        EXPECT_TRUE(w.WczytajWszystkie()) << w.Wynik().Podsumowanie().toStdString();
    }

    // IDSPRAW and ID_JB are left out because each database has its own.
    const QString kolNag = QStringLiteral("ROK, OKRES, OKRES2, ID_JST, TYPSPR, PODTYP, WERSJA, DATAZAK, DAT_SKW, OPERATOR, STAMP, "
                                          "UWAGI, COUNTO, CZAST");
    const QString kolW = QStringLiteral("ID_JST, ROK, KWARTAL, DZIAL, ROZDZIAL, PAR, PAR4, STATUS, R1, R4, DAT_SKW");
    for (const auto &[id, jb, typ] : raporty) {
        SCOPED_TRACE(id);
        const QString regon = wiersze(a, QStringLiteral("SELECT REGON FROM JBOBS WHERE ID_JB=?"), {jb}).value(0).value(0).toString();
        const int jbB = wiersze(b, QStringLiteral("SELECT ID_JB FROM JBOBS WHERE REGON=?"), {regon}).value(0).value(0).toInt();
        // The receiver's report number is looked up by unit and type, a pair that occurs once in
        // the list above. For 101 the unit is 32.
        const QList<QVariantList> nB = wiersze(b, QStringLiteral("SELECT IDSPRAW FROM JBSPRAWOZD WHERE ID_JB=? AND TYPSPR=?"),
                                               {jbB, QString::fromLatin1(typ)});
        ASSERT_EQ(nB.size(), 1);
        const int n = nB[0][0].toInt();
        EXPECT_EQ(tekst(b, QStringLiteral("SELECT %1 FROM JBSPRAWOZD WHERE IDSPRAW=?").arg(kolNag), {n}),
                  tekst(a, QStringLiteral("SELECT %1 FROM JBSPRAWOZD WHERE IDSPRAW=?").arg(kolNag), {id}));
        const QString t = QString::fromLatin1(typ) == QLatin1String("D") ? QStringLiteral("JBD2") : QStringLiteral("JBW2");
        const QStringList wierszeB = tekst(b, QStringLiteral("SELECT %1 FROM %2 WHERE IDSPRAW=? ORDER BY IDD").arg(kolW, t), {n});
        // The fixed count keeps the next comparison from passing on two empty lists.
        EXPECT_EQ(wierszeB.size(), id == 101 ? 2 : 1);
        EXPECT_EQ(wierszeB,
                  tekst(a, QStringLiteral("SELECT %1 FROM %2 WHERE IDSPRAW=? ORDER BY IDD").arg(kolW, t), {id}));
        // ID_JB is not among the compared columns, so rows under another unit's id are counted
        // here.
        EXPECT_EQ(wiersze(b, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDSPRAW=? AND ID_JB<>?").arg(t), {n, jbB}).value(0).value(0).toInt(), 0);
        // There must be exactly one current entry, pointing at the receiver's number and not the
        // sender's.
        EXPECT_EQ(wiersze(b, QStringLiteral("SELECT WERSJA, IDSPRAW FROM JBSPRAWAKT WHERE ID_JB=? AND TYPSPR=?"), {jbB, QString::fromLatin1(typ)}),
                  (QList<QVariantList>{{1, n}}));
    }
}

} // namespace
