// Field transfer between the database, dBase archives and the import buffers:
// the archive format's names, logical fields, matching by name on the server
// and by position on the local storage, and failures stopping the caller.
#include "../ScriptedUi.h"
#include "support/StanSesjiTestu.h"
#include "core/Appex.h"
#include "core/ZDutils/Baza.h"
#include "core/ZDutils/TransferDBF.h"
#include "platform/base/Errors.h"
#include "platform/db/DbfTable.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "support/TestDb.h"

#include <QFile>
#include <QTemporaryDir>

using namespace ZDutils;
using db::FieldType;
using testing_support::TempDatabase;

namespace {

// Moves values one field at a time between memory tables, dBase files and database tables, then
// checks the stored records, the compared fields or the error log. The caller puts the target
// record into append or edit state, calls a transfer function for each field index and posts at
// the end. Session mode decides whether the counterpart is found by translated name or by
// position, and the session period decides the translation when no date is passed. Both outlive a
// single call, so tests set them first and the fixture resets them. A derived fixture repeats the
// transfers on real tables.
class TransferDbf : public ScriptedUi {
protected:
    void SetUp() override
    {
        ScriptedUi::SetUp();
        logger.setErrorLog(m_dir.filePath(QStringLiteral("except.log")));
        UstawAppException(&logger);
        // Clears the session's mode and period together. The name test relies on this: it expects
        // an exception while no period is set.
        UstawStanSesji({});
    }
    void TearDown() override
    {
        UstawStanSesji({});
        ScriptedUi::TearDown();
    }

    // A new dBase table in the test's folder, open, named "ARCH".
    std::unique_ptr<db::DbfTable> archiwum(const QString &plik, const QVector<db::DbfFieldDef> &pola)
    {
        // Loops ask for the same file name again, so the old file is deleted first and each table
        // starts empty.
        QFile::remove(m_dir.filePath(plik));
        auto t = std::make_unique<db::DbfTable>(nullptr, m_dir.filePath(plik));
        // Object names are what the log prints for a failed transfer, so the failure test depends
        // on "ARCH" here and "ZRODLO" below.
        t->setObjectName(QStringLiteral("ARCH"));
        t->createTable(pola);
        return t;
    }

    // A memory table with one row, named "ZRODLO".
    static std::unique_ptr<db::MemTable> wiersz(const QVector<db::FieldDef> &pola, const QVariantList &wartosci)
    {
        auto t = std::make_unique<db::MemTable>();
        t->setObjectName(QStringLiteral("ZRODLO"));
        t->addFieldDefs(pola);
        t->createTable();
        // Values go in by column position. An empty list still adds a record, which gives edit() a
        // row to work on.
        t->appendRecord(wartosci);
        return t;
    }

    QString log() const
    {
        QFile f(logger.ErrorLog());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    TAppException logger;
    QTemporaryDir m_dir;
};

TEST_F(TransferDbf, NamesOfTheArchiveFormat)
{
    // The first two dates lie on either side of a layout change: for 30 June 2005 B1P keeps its
    // name in F2, for 30 September 2005 it becomes B2P.
    const QDate przed(2005, 6, 30), od(2005, 9, 30), pozniej(2019, 12, 31);
    struct Przypadek {
        bool doDbf;
        const char *nazwa;
        const char *tabela;
        QDate koniec;
        const char *wynik;
    };
    // Names are upper-cased and cut to ten characters, so DATAWYSLANIA becomes DATAWYSLAN, and the
    // way back restores the full name. Other renames depend on the table: D112P changes in
    // F2_19.DBF but not in RB28S.DBF, and OKRES changes in KONTR.DBF but not in KONTR2.DBF. Table
    // names match in either case.
    const Przypadek przypadki[] = {
        {true, "DATAWYSLANIA", "RB27S.DBF", pozniej, "DATAWYSLAN"},
        {true, "ID_S_BILPOZ", "F2.DBF", pozniej, "ID_S_BILPO"},
        {true, "wojewodztwo", "X.DBF", pozniej, "WOJEWODZTW"},
        {true, "D112P", "F2_19.DBF", pozniej, "D1111P"},
        {true, "D212W", "f2.dbf", pozniej, "D2111W"},
        {true, "D112P", "RB28S.DBF", pozniej, "D112P"},
        {true, "B1P", "F2.DBF", od, "B2P"},
        {true, "B1W", "F2.DBF", od, "B2W"},
        {true, "B1P", "F2.DBF", przed, "B1P"},
        {true, "B1P", "RB.DBF", pozniej, "B1P"},
        {true, "OKRES", "KONTR.DBF", pozniej, "KWARTAL"},
        {true, "OKRES", "kontr.dbf", pozniej, "KWARTAL"},
        {true, "OKRES", "KONTR2.DBF", pozniej, "OKRES"},
        {false, "DATAWYSLAN", "RB27S.DBF", pozniej, "DATAWYSLANIA"},
        {false, "D1111W", "F2X.DBF", pozniej, "D112W"},
        {false, "B2P", "F2.DBF", od, "B1P"},
        {false, "B2P", "F2.DBF", przed, "B2P"},
        {false, "KWARTAL", "KONTR.DBF", pozniej, "OKRES"},
        {false, "KWARTAL", "F2.DBF", pozniej, "KWARTAL"},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(std::string(p.nazwa) + " " + p.tabela);
        const QString n = QString::fromLatin1(p.nazwa), t = QString::fromLatin1(p.tabela);
        EXPECT_EQ(p.doDbf ? NazwaPolaDbf(n, t, p.koniec) : NazwaPolaBazy(n, t, p.koniec), QLatin1String(p.wynik));
    }

    // Without a date the session's period decides; it is asked only when needed.
    EXPECT_EQ(NazwaPolaDbf(QStringLiteral("NAZWA"), QStringLiteral("F2.DBF")), QStringLiteral("NAZWA"));
    // B1P in F2 needs a period and SetUp left none, so the lookup throws; NAZWA above never gets
    // that far.
    EXPECT_THROW(NazwaPolaDbf(QStringLiteral("B1P"), QStringLiteral("F2.DBF")), Exception);
    UstawOkresSesji(QDate(2006, 3, 31));
    EXPECT_EQ(NazwaPolaDbf(QStringLiteral("B1P"), QStringLiteral("F2.DBF")), QStringLiteral("B2P"));
}

TEST_F(TransferDbf, OnTheServerDbaseFieldsTakeTheTranslatedNameElseThePosition)
{
    UstawSerwerSesji(true);
    // Values are distinct so that the result reveals the field it came from: OKRES holds 3 against
    // 9 in KWARTAL, and B2P holds 2.0 against 1.0 in B1P. NAZWA stands at index 4, the same index
    // as INNA in the archive.
    const auto zrodlo = wiersz({{"OKRES", FieldType::String, 1}, {"DATAWYSLANIA", FieldType::Date},
                                {"B2P", FieldType::Float}, {"B1P", FieldType::Float},
                                {"NAZWA", FieldType::String, 20}, {"ZATW", FieldType::String, 3},
                                {"KWARTAL", FieldType::String, 1}},
                               {"3", QDate(2006, 1, 20), 2.0, 1.0, QStringLiteral("Gmina Łódź"), " t ", "9"});
    struct Przypadek {
        const char *tabela;
        QDate koniec;
        const char *kwartal;
        double b2p;
    };
    const Przypadek przypadki[] = {
        {"KONTR.DBF", QDate(2006, 3, 31), "3", 2.0},   // KWARTAL <- OKRES
        {"F2.DBF", QDate(2005, 9, 30), "9", 1.0},      // B2P <- B1P from the 2005 layout on
        {"F2.DBF", QDate(2005, 6, 30), "9", 2.0},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(std::string(p.tabela) + " " + p.koniec.toString().toStdString());
        // The file name matters here, since the translation rules are chosen by the table's name.
        auto dbf = archiwum(QString::fromLatin1(p.tabela),
                            {{"DATAWYSLAN", FieldType::Date}, {"KWARTAL", FieldType::String, 1},
                             {"B2P", FieldType::Float, 8, 2}, {"ZATW", FieldType::Boolean},
                             {"INNA", FieldType::String, 20}});
        // Through the session's period as well as with the date given.
        UstawOkresSesji(p.koniec);
        // The second pass hands over an invalid date, which makes the session's period decide;
        // both passes must give the same record.
        for (const QDate &data : {p.koniec, QDate()}) {
            dbf->append();
            for (int i = 0; i < dbf->fieldCount(); ++i)
                PrzypiszDoDBF(dbf.get(), i, zrodlo.get(), -1, data);
            dbf->post();
            EXPECT_EQ(dbf->fieldByName("DATAWYSLAN").asDate(), QDate(2006, 1, 20));
            EXPECT_EQ(dbf->fieldByName("KWARTAL").asString(), QLatin1String(p.kwartal));
            EXPECT_DOUBLE_EQ(dbf->fieldByName("B2P").asFloat(), p.b2p);
            // The source text is " t ", so blanks and case do not count.
            EXPECT_TRUE(dbf->fieldByName("ZATW").asBoolean());
            // No field of that name: the one at the same position.
            EXPECT_EQ(dbf->fieldByName("INNA").asString(), QStringLiteral("Gmina Łódź"));
        }
    }
}

TEST_F(TransferDbf, LogicalFieldsAreTheTextsTAndNOnBothStorages)
{
    struct Przypadek {
        QVariant tekst;
        bool logiczna;
    };
    // After trimming, the whole text must be T in either case: " t " gives true, while "TAK" gives
    // false although it begins with T.
    const Przypadek przypadki[] = {
        {" t ", true}, {"T", true}, {"t", true}, {"N", false}, {"X", false}, {"TAK", false}, {"", false}, {QVariant(), false},
    };
    for (const bool serwer : {true, false}) {
        UstawSerwerSesji(serwer);
        for (const Przypadek &p : przypadki) {
            SCOPED_TRACE((serwer ? "serwer " : "lokalnie ") + p.tekst.toString().toStdString());
            const auto zrodlo = wiersz({{"ZATW", FieldType::String, 5}}, {p.tekst});
            auto dbf = archiwum(QStringLiteral("L.DBF"), {{"ZATW", FieldType::Boolean}});
            dbf->append();
            PrzypiszDoDBF(dbf.get(), 0, zrodlo.get());
            dbf->post();
            // An empty or NULL source text is written as a definite false and does not leave the
            // logical field empty.
            EXPECT_FALSE(dbf->fieldByName("ZATW").isNull());
            EXPECT_EQ(dbf->fieldByName("ZATW").asBoolean(), p.logiczna);
        }
        // And back, driven by either side; a NULL logical becomes "N".
        auto dbf = archiwum(QStringLiteral("L.DBF"), {{"ZATW", FieldType::Boolean}});
        // One record each for true, false and NULL, in the order of the expected pairs below.
        for (const QVariant &v : {QVariant(true), QVariant(false), QVariant()})
            dbf->appendRecord({v});
        QStringList wynik;
        for (dbf->first(); !dbf->eof(); dbf->next()) {
            const auto cel = wiersz({{"ZATW", FieldType::String, 1}}, {});
            cel->edit();
            Dbf2Db_PoPolachDB(cel.get(), 0, dbf.get());
            QString para = cel->fieldByName("ZATW").asString();
            // Clearing the field keeps the first function's letter from passing as the result of
            // the second.
            cel->fieldByName("ZATW").clear();
            Dbf2Db_PoPolachDBF(cel.get(), 0, dbf.get(), 0);
            cel->post();
            // The first letter comes from Dbf2Db_PoPolachDB and the second from
            // Dbf2Db_PoPolachDBF, so "TT" means that both wrote T.
            wynik << para + cel->fieldByName("ZATW").asString();
        }
        EXPECT_EQ(wynik, QStringList({"TT", "NN", "NN"})) << (serwer ? "serwer" : "lokalnie");
    }
}

TEST_F(TransferDbf, OnTheLocalStorageFieldsAreTakenByPosition)
{
    // The archive templates have the tables' column order; names are not looked at.
    const auto zrodlo = wiersz({{"ID", FieldType::Integer}, {"NAZWA", FieldType::String, 10}}, {7, "abc"});
    // The columns are deliberately in reverse order to the source, so that position and name lead
    // to different fields.
    auto dbf = archiwum(QStringLiteral("P.DBF"), {{"NAZWA", FieldType::String, 10}, {"ID", FieldType::Integer, 4}});
    dbf->append();
    // With no position given, field 0 takes source field 0, which is ID, and the number 7 lands in
    // NAZWA as text.
    PrzypiszDoDBF(dbf.get(), 0, zrodlo.get());
    EXPECT_EQ(dbf->fieldByName("NAZWA").asString(), QStringLiteral("7"));
    // An explicit source position overrides the equal index: NAZWA takes field 1 and ID takes
    // field 0.
    PrzypiszDoDBF(dbf.get(), 0, zrodlo.get(), 1);
    PrzypiszDoDBF(dbf.get(), 1, zrodlo.get(), 0);
    dbf->post();
    EXPECT_EQ(dbf->fieldByName("NAZWA").asString(), QStringLiteral("abc"));
    EXPECT_EQ(dbf->fieldByName("ID").asInteger(), 7);

    UstawSerwerSesji(true);   // the server matches the names
    dbf->append();
    // The same calls without positions now cross over correctly, because NAZWA at index 0 finds
    // its namesake at index 1.
    PrzypiszDoDBF(dbf.get(), 0, zrodlo.get());
    PrzypiszDoDBF(dbf.get(), 1, zrodlo.get());
    dbf->post();
    EXPECT_EQ(dbf->fieldByName("NAZWA").asString(), QStringLiteral("abc"));
    EXPECT_EQ(dbf->fieldByName("ID").asInteger(), 7);
}

TEST_F(TransferDbf, AFailureIsLoggedWithBothNamesAndRaisedAgain)
{
    auto dbf = archiwum(QStringLiteral("E.DBF"), {{"A", FieldType::String, 5}});
    // The archive and the table are put into append and edit state, so that the failures come from
    // the bad index or the null dataset and not from a record closed for writing.
    dbf->append();
    const auto tabela = wiersz({{"A", FieldType::String, 5}}, {"x"});
    tabela->edit();
    auto bufor = wiersz({{"A", FieldType::String, 5}}, {"y"});
    bufor->setObjectName(QStringLiteral("BUFOR"));

    struct Przypadek {
        const char *kontekst;
        const char *nazwy;
        std::function<void()> wywolanie;
    };
    // Each dataset has a single field, so indexes 2 to 6 are out of range. The log names the
    // archive or buffer first and the database side second, whatever the argument order; a null
    // dataset leaves its place empty, as in "BUFOR,".
    const Przypadek przypadki[] = {
        {"ZDutils.PrzypiszDoDBF", "ARCH,ZRODLO", [&] { PrzypiszDoDBF(dbf.get(), 3, tabela.get()); }},
        {"ZDutils.Dbf2Db_PoPolachDB", "ARCH,ZRODLO", [&] { Dbf2Db_PoPolachDB(tabela.get(), 0, dbf.get(), 4); }},
        {"ZDutils.Dbf2Db_PoPolachDBF", "ARCH,ZRODLO", [&] { Dbf2Db_PoPolachDBF(tabela.get(), 0, dbf.get(), 5); }},
        {"ZDutils.Bufor2Db_PoPolachDB", "BUFOR,ZRODLO", [&] { Bufor2Db_PoPolachDB(tabela.get(), 2, bufor.get()); }},
        {"ZDutils.BUFvsDB_PoPolachBUF", "BUFOR,ZRODLO", [&] { BUFvsDB_PoPolachBUF(bufor.get(), 0, tabela.get(), 6); }},
        {"ZDutils.BUFvsDB_PoPolachBUF", "BUFOR,", [&] { BUFvsDB_PoPolachBUF(bufor.get(), 0, nullptr); }},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.kontekst);
        QFile::remove(logger.ErrorLog());
        // The exception must reach the caller after logging, otherwise a loop over fields would go
        // on and post a half-filled record.
        EXPECT_THROW(p.wywolanie(), EDatabaseError);
        EXPECT_TRUE(log().contains(QStringLiteral("Function: ") + QLatin1String(p.kontekst)));
        EXPECT_TRUE(log().contains(QStringLiteral("(%1;raised)").arg(QLatin1String(p.nazwy))));
    }
    // The transfer functions only log and raise; telling the user is left to the caller.
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

// ---- on the storage under test ---------------------------------------------------------

class TransferNaBazie : public TransferDbf {
protected:
    void SetUp() override
    {
        TransferDbf::SetUp();
        // One column list serves all four tables, so their positions agree, apart from the
        // buffer's extra BUF_ID in front.
        const QString kolumny = QStringLiteral("ID INTEGER NOT NULL, NAZWA VARCHAR(30), KWOTA DOUBLE PRECISION, "
                                               "DATAWYSLANIA DATE, ZATW CHAR(1)");
        for (const char *t : {"JBARCH", "JBARCH2", "JBARCH3"})
            baza().execute(QStringLiteral("CREATE TABLE %1 (%2, PRIMARY KEY (ID))").arg(QLatin1String(t), kolumny));
        baza().execute(QStringLiteral("CREATE TABLE BUF_JBARCH (BUF_ID INTEGER NOT NULL, %1, PRIMARY KEY (BUF_ID, ID))")
                           .arg(kolumny));
        // SQLite gets dates as ISO text, while a server gets the date value itself; NULL dates
        // pass unchanged on both.
        const bool sqlite = baza().engine() == db::Engine::SQLite;
        // Row 1 has Polish letters and a third decimal place, which the archive cannot keep. Row 2
        // has NULLs and a negative amount below one.
        const QVariantList wiersze[] = {
            {1, QStringLiteral("Żłobek „Pszczółka”"), 1234.565, QDate(2019, 4, 15), "T"},
            {2, QVariant(), -0.5, QVariant(), "N"},
        };
        for (const QVariantList &w : wiersze)
            baza().execute(QStringLiteral("INSERT INTO JBARCH (ID, NAZWA, KWOTA, DATAWYSLANIA, ZATW) VALUES (?, ?, ?, ?, ?)"),
                           {w[0], w[1], w[2], w[3].isNull() || !sqlite ? w[3] : QVariant(w[3].toDate().toString(Qt::ISODate)),
                            w[4]});
    }
    void TearDown() override
    {
        // The database goes first, while the session and the scripted UI set up by the base
        // fixture still exist.
        m_tdb.reset();
        TransferDbf::TearDown();
    }
    db::Database &baza() { return m_tdb->db(); }
    bool serwer() { return baza().isServer(); }

    // Turns each row into one line of text, with NULL as an empty part between bars. ORDER BY
    // makes the lines comparable as a list.
    QStringList wiersze(const QString &tabela)
    {
        db::Query q(nullptr, &baza());
        q.setSql(QStringLiteral("SELECT ID, NAZWA, KWOTA, DATAWYSLANIA, ZATW FROM %1 ORDER BY ID").arg(tabela));
        q.open();
        QStringList out;
        for (; !q.eof(); q.next()) {
            QStringList w;
            for (int i = 0; i < q.fieldCount(); ++i)
                w << q.fields(i).asString();
            out << w.join(QLatin1Char('|'));
        }
        return out;
    }

private:
    // Created with the fixture object, so it is there before SetUp starts creating tables.
    std::unique_ptr<TempDatabase> m_tdb = std::make_unique<TempDatabase>();
};

TEST_F(TransferNaBazie, AnArchiveIsWrittenFromAQueryAndReadBackIntoATable)
{
    // The template has the table's column order and the archive's names.
    auto dbf = archiwum(QStringLiteral("RB.DBF"),
                        {{"ID", FieldType::Integer, 6}, {"NAZWA", FieldType::String, 30}, {"KWOTA", FieldType::Float, 14, 2},
                         {"DATAWYSLAN", FieldType::Date}, {"ZATW", FieldType::Boolean}});
    db::Query q(nullptr, &baza());
    q.setObjectName(QStringLiteral("ZRODLO"));
    q.setSql(QStringLiteral("SELECT * FROM JBARCH ORDER BY ID"));
    q.open();
    for (; !q.eof(); q.next()) {
        dbf->append();
        // No position is passed: the server finds DATAWYSLANIA through the translated name, the
        // local storage through the equal column order.
        for (int i = 0; i < dbf->fieldCount(); ++i)
            PrzypiszDoDBF(dbf.get(), i, &q);
        dbf->post();
    }
    dbf->close();
    dbf->open();
    ASSERT_EQ(dbf->recordCount(), 2);
    EXPECT_TRUE(dbf->fieldByName("ZATW").asBoolean());
    // The archive field has two decimals, so 1234.565 comes back as 1234.57.
    EXPECT_DOUBLE_EQ(dbf->fieldByName("KWOTA").asFloat(), 1234.57);

    // Back, driven by the table's fields and by the archive's.
    db::Table t2(nullptr, &baza(), QStringLiteral("JBARCH2"));
    db::Table t3(nullptr, &baza(), QStringLiteral("JBARCH3"));
    t2.open();
    t3.open();
    // A single pass over the archive fills both tables, one function per table, so the two results
    // can be held against the same expected rows.
    for (dbf->first(); !dbf->eof(); dbf->next()) {
        t2.append();
        for (int i = 0; i < t2.fieldCount(); ++i)
            Dbf2Db_PoPolachDB(&t2, i, dbf.get());
        t2.post();
        t3.append();
        for (int i = 0; i < dbf->fieldCount(); ++i)
            Dbf2Db_PoPolachDBF(&t3, i, dbf.get(), i);
        t3.post();
    }
    // The rounded 1234,57 stays, since the third decimal was lost in the archive, while the NULL
    // name and date of row 2 come back as NULL.
    const QStringList oczekiwane{QStringLiteral("1|Żłobek „Pszczółka”|1234,57|2019-04-15|T"), QStringLiteral("2||-0,5||N")};
    EXPECT_EQ(wiersze(QStringLiteral("JBARCH2")), oczekiwane);
    EXPECT_EQ(wiersze(QStringLiteral("JBARCH3")), oczekiwane);
}

TEST_F(TransferNaBazie, TheImportBufferIsCopiedAndComparedOnTheStorage)
{
    // KWOTA is the one copied column that is changed, so it is the one difference the comparison
    // may report.
    baza().execute(QStringLiteral("INSERT INTO BUF_JBARCH (BUF_ID, ID, NAZWA, KWOTA, DATAWYSLANIA, ZATW) "
                                  "SELECT 5, ID, NAZWA, KWOTA + 1, DATAWYSLANIA, ZATW FROM JBARCH"));
    db::Query bufor(nullptr, &baza());
    bufor.setObjectName(QStringLiteral("BUFOR"));
    bufor.setSql(QStringLiteral("SELECT * FROM BUF_JBARCH WHERE BUF_ID = 5 ORDER BY ID"));
    bufor.open();
    db::Table tabela(nullptr, &baza(), QStringLiteral("JBARCH"));
    tabela.open();

    // BUF_ID comes first in the buffer: the caller gives the other position.
    QStringList rozne;
    // Starts at 1 to skip BUF_ID, and i - 1 undoes the shift: buffer field 1 and table field 0 are
    // both ID.
    for (int i = 1; i < bufor.fieldCount(); ++i)
        if (BUFvsDB_PoPolachBUF(&bufor, i, &tabela, i - 1))
            rozne << bufor.fields(i).fieldName();
    EXPECT_EQ(rozne, QStringList({"KWOTA"}));
    // Both cursors move together, because the comparison looks at their current records and does
    // not match rows by ID.
    bufor.next();
    tabela.next();
    rozne.clear();
    for (int i = 1; i < bufor.fieldCount(); ++i)
        if (BUFvsDB_PoPolachBUF(&bufor, i, &tabela, i - 1))   // NULL against NULL is no difference
            rozne << bufor.fields(i).fieldName();
    EXPECT_EQ(rozne, QStringList({"KWOTA"}));
    // Without it the server still matches the names; the local storage takes
    // the same position, which here is another column.
    EXPECT_EQ(BUFvsDB_PoPolachBUF(&bufor, 1, &tabela), !serwer());

    // Back to the row with ID 1, as the comparison left the buffer on the second one.
    bufor.first();
    db::Table cel(nullptr, &baza(), QStringLiteral("JBARCH2"));
    cel.open();
    cel.append();
    // Here the shift runs the other way: table field 0 takes buffer field 1, so BUF_ID is never
    // copied.
    for (int i = 0; i < cel.fieldCount(); ++i)
        Bufor2Db_PoPolachDB(&cel, i, &bufor, i + 1);
    cel.post();
    // The amount is 1234,565 plus the 1 added in the buffer. All three decimals survive because no
    // dBase field lies between.
    EXPECT_EQ(wiersze(QStringLiteral("JBARCH2")), QStringList({QStringLiteral("1|Żłobek „Pszczółka”|1235,565|2019-04-15|T")}));
}

} // namespace
