// The catalogue by version: what a database "as of" a version holds (what
// appeared after it left out, what a step dropped by then left out too), the
// refusal of a dropping version that is not after the appearing one, and
// names of indexes and the other objects unique in each layout the program's
// catalogue describes, with the names the upgrade gives the old per-table
// index names.
#include "core/schema/SchemaCatalogue.h"
#include "core/schema/WersjaBazy.h"
#include "dbupgrade/ProgiAktualizacji.h"
#include "dbupgrade/StrukturaBazy.h"
#include "platform/base/Errors.h"
#include "platform/db/Schema.h"

#include <gtest/gtest.h>

#include <QSet>

using db::schema::Catalogue;

namespace {

const char *const Katalog = R"(
table T since 3.0
    ID      INTEGER
    A       INTEGER     since 3.5
    B       INTEGER     until 3.9.2
    C       INTEGER     since 3.5 until 4.0.5
    primary key (ID)
    index T_A (A)
    index T_B (B) until 3.7.8
    index T_ID (ID) since 3.7.8
end

table STARA until 3.8.5
    ID      INTEGER
end

view W_T since 3.6 until 4.0.0
    SELECT ID FROM T
end

trigger T_TRIG on T until 3.9.2
@sqlite
    CREATE TRIGGER T_TRIG AFTER INSERT ON T BEGIN SELECT 1; END
end
)";

QStringList obiekty(const Catalogue &k, const QString &wersja)
{
    QStringList out;
    for (const db::schema::TableDef &t : k.layout(wersja)) {
        out << QStringLiteral("tabela ") + t.name;
        for (const db::schema::ColumnDef &c : t.columns)
            out << t.name + QLatin1Char('.') + c.name;
        for (const db::schema::IndexDef &ix : t.indexes)
            out << QStringLiteral("indeks ") + ix.name + QLatin1Char('(') + ix.columns.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    for (const db::schema::ViewDef &v : k.viewsAt(wersja))
        out << QStringLiteral("widok ") + v.name;
    for (const db::schema::TriggerDef &w : k.triggersAt(wersja))
        out << QStringLiteral("wyzwalacz ") + w.name;
    return out;
}

} // namespace

TEST(KatalogWersji, ADatabaseAsOfAVersionHoldsWhatAppearedByThenAndWasNotDroppedYet)
{
    const Catalogue k = Catalogue::parse(QString::fromUtf8(Katalog), QStringLiteral("test"));
    const struct {
        const char *wersja;
        QStringList oczekiwane;
    } przypadki[] = {
        {"2.9", {"tabela STARA", "STARA.ID"}},
        // The old decimal numbering: "3.51" lies between "3.5" and "3.6".
        {"3.0", {"tabela T", "T.ID", "T.B", "indeks T_B(B)", "wyzwalacz T_TRIG", "tabela STARA", "STARA.ID"}},
        {"3.51", {"tabela T", "T.ID", "T.A", "T.B", "T.C", "indeks T_A(A)", "indeks T_B(B)", "wyzwalacz T_TRIG", "tabela STARA", "STARA.ID"}},
        {"3.7.8", {"tabela T", "T.ID", "T.A", "T.B", "T.C", "indeks T_A(A)", "indeks T_ID(ID)", "widok W_T", "wyzwalacz T_TRIG",
                   "tabela STARA", "STARA.ID"}},
        {"3.9.2", {"tabela T", "T.ID", "T.A", "T.C", "indeks T_A(A)", "indeks T_ID(ID)", "widok W_T"}},
        {"4.0.5", {"tabela T", "T.ID", "T.A", "indeks T_A(A)", "indeks T_ID(ID)"}},
        // The newest layout has nothing that a step dropped.
        {"", {"tabela T", "T.ID", "T.A", "indeks T_A(A)", "indeks T_ID(ID)"}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.wersja);
        QStringList jest = obiekty(k, QString::fromLatin1(p.wersja)), oczekiwane = p.oczekiwane;
        jest.sort();
        oczekiwane.sort();
        EXPECT_EQ(jest.join(QStringLiteral("; ")).toStdString(), oczekiwane.join(QStringLiteral("; ")).toStdString());
    }
    // One table of a layout by its name, as the builder and the steps ask for it.
    EXPECT_FALSE(k.tableAt(QStringLiteral("STARA")));
    EXPECT_TRUE(k.tableAt(QStringLiteral("STARA"), QStringLiteral("3.8.4")));
    EXPECT_FALSE(k.tableAt(QStringLiteral("STARA"), QStringLiteral("3.8.5")));
}

TEST(KatalogWersji, ADroppingVersionNotAfterTheAppearingOneIsRefusedWithTheLine)
{
    const char *const zle[] = {
        "table T\n    ID INTEGER\n    A INTEGER since 3.5 until 3.5\nend\n",
        "table T\n    ID INTEGER\n    A INTEGER since 3.6 until 3.51\nend\n",
        "table T\n    ID INTEGER\n    A INTEGER until wczoraj\nend\n",
    };
    for (const char *tekst : zle) {
        SCOPED_TRACE(tekst);
        try {
            Catalogue::parse(QString::fromLatin1(tekst), QStringLiteral("zly.schema"));
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError &e) {
            EXPECT_TRUE(e.message().contains(QLatin1String("zly.schema"))) << e.message().toStdString();
        }
    }
}

TEST(KatalogWersji, EveryLayoutOfTheProgramsCatalogueNamesEachObjectOnce)
{
    // The layouts of the thresholds of both ladders and the newest one.
    QStringList wersje = {QString()};
    for (const auto *lista : {&aktualizacja::KrokiPierwszegoPrzebiegu(), &aktualizacja::KrokiDrabiny()})
        for (const aktualizacja::TKrok &k : *lista)
            if (!k.prog.isEmpty() && !wersje.contains(k.prog))
                wersje << k.prog;
    // Names the old local tables gave an index in several tables at once.
    const QStringList lokalne = {QStringLiteral("NDXDR"), QStringLiteral("ROKOKRJSTTYP"), QStringLiteral("PLANSPRAWOZD"),
                                 QStringLiteral("PRIMARY")};
    const Catalogue &k = SchemaCatalogue();
    for (const QString &w : std::as_const(wersje)) {
        SCOPED_TRACE(w.toStdString());
        QSet<QString> nazwy;
        auto dodaj = [&](const QString &n) {
            EXPECT_FALSE(nazwy.contains(n.toUpper())) << n.toStdString() << " twice";
            nazwy.insert(n.toUpper());
        };
        for (const db::schema::TableDef &t : k.layout(w)) {
            dodaj(t.name);
            if (!t.primaryKey.isEmpty())
                dodaj(t.primaryKeyName);
            for (const db::schema::IndexDef &ix : t.indexes) {
                dodaj(ix.name);
                EXPECT_FALSE(lokalne.contains(ix.name.toUpper())) << t.name.toStdString() << ": " << ix.name.toStdString();
            }
            if (!t.generatorColumns().isEmpty())
                dodaj(t.generatorTriggerName());
        }
        for (const db::schema::ViewDef &v : k.viewsAt(w))
            dodaj(v.name);
        for (const db::schema::TriggerDef &t : k.triggersAt(w))
            dodaj(t.name);
    }
}

TEST(KatalogWersji, TheOldPerTableIndexNamesBecomeNamesOfTheirTable)
{
    Catalogue k = Catalogue::parse(QStringLiteral("table JBD2 buffer\n    IDSPRAW INTEGER\n    DZIAL VARCHAR(3)\n"
                                                  "    index JBD2_DZIAL (IDSPRAW, DZIAL)\nend\n"));
    const struct {
        const char *tabela;
        QStringList kolumny;
        const char *lokalna;
        const char *nazwa;
    } przypadki[] = {
        {"JBD2", {"IDSPRAW", "DZIAL"}, "ndxDR", "JBD2_DZIAL"},            // the catalogue's own index
        {"jbd2.db", {"idspraw", "dzial"}, "ndxDR", "JBD2_DZIAL"},         // any name of the table
        {"BUF_JBD2", {"IDSPRAW", "DZIAL"}, "ndxDR", "BUF_JBD2_DZIAL"},    // the buffer copy's
        {"JBD2", {"DZIAL"}, "ndxDR", "JBD2_NDXDR"},                       // unknown to the catalogue
        {"JBRBZZ", {"IDSPRAW"}, "ndxDR", "JBRBZZ_NDXDR"},
        {"JBSPRAWOZD", {"ROK"}, "JBSPRAWOZD_ROKOKRJSTTYP", "JBSPRAWOZD_ROKOKRJSTTYP"},   // already the table's
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.tabela);
        EXPECT_EQ(aktualizacja::NazwaIndeksu(k, QString::fromLatin1(p.tabela), p.kolumny, QString::fromLatin1(p.lokalna)),
                  QString::fromLatin1(p.nazwa));
    }
}

// A table without the version of the step that creates it is one the oldest
// database already has: the list of the oldest layout's tables names each
// such table and no other, so a new table written without `since` (which no
// step would create in an existing database) fails here; a table with one
// names a threshold of the ladders, whose step creates it.
TEST(KatalogWersji, ATableWithoutItsStepsVersionIsATableOfTheOldestLayout)
{
    QStringList progi;
    for (const auto *lista : {&aktualizacja::KrokiPierwszegoPrzebiegu(), &aktualizacja::KrokiDrabiny()})
        for (const aktualizacja::TKrok &k : *lista)
            progi << k.prog;
    QStringList bezWersji;
    for (const db::schema::TableDef &t : SchemaCatalogue().tables()) {
        if (t.since.isEmpty())
            bezWersji << t.name.toUpper();
        else
            EXPECT_TRUE(progi.contains(t.since)) << t.name.toStdString() << " since " << t.since.toStdString();
    }
    bezWersji.sort();
    QStringList najstarsze = SchemaOldestTables();
    najstarsze.sort();
    EXPECT_EQ(bezWersji, najstarsze);
}
