// The workstation's buffer identifier and the clearing of its buffer rows.
#include "BazaImportu.h"
#include "core/schema/SchemaCatalogue.h"
#include "import/bufor/BuforImportu.h"

#include "platform/base/Errors.h"

#include <QSettings>

using namespace import;

namespace {

class BuforTest : public BazaImportu {};

TEST_F(BuforTest, IdentyfikatorStanowiskaZapisanyIUzywanyPonownie)
{
    const QString plikA = QDir(folder()).filePath(QStringLiteral("uzytkownikA/bufor.ini"));
    const QString plikB = QDir(folder()).filePath(QStringLiteral("uzytkownikB/bufor.ini"));

    // A new user: a new GUID and a new row; the computer's name as given, cut to 15.
    const int a = PodajBufId(baza(), plikA, QStringLiteral("KOMPUTER-O'BRIEN-DLUGI"));
    const QString guidA = CzytajGuid(plikA, NazwaWpisuGuid());
    EXPECT_EQ(guidA.size(), 38);
    EXPECT_TRUE(guidA.startsWith(u'{') && guidA.endsWith(u'}') && guidA == guidA.toUpper());
    EXPECT_EQ(wiersze(QStringLiteral("SELECT GUID, NAZWA_KOMP FROM BUF_MAN WHERE BUF_ID=?"), {a}),
              (QList<QVariantList>{{guidA, QStringLiteral("KOMPUTER-O'BRIE")}}));

    // Two calls: the same id, no second row; a renamed computer changes nothing.
    EXPECT_EQ(PodajBufId(baza(), plikA, QStringLiteral("INNA-NAZWA")), a);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_MAN")), 1);
    EXPECT_EQ(wiersze(QStringLiteral("SELECT NAZWA_KOMP FROM BUF_MAN")).at(0).at(0).toString(), QStringLiteral("KOMPUTER-O'BRIE"));

    // Another user on the same computer: another GUID and another id.
    const int b = PodajBufId(baza(), plikB, QStringLiteral("KOMPUTER"));
    EXPECT_NE(b, a);
    EXPECT_GT(b, 0);
    EXPECT_NE(CzytajGuid(plikB, NazwaWpisuGuid()), guidA);

    // A GUID the database has not seen (a new database): a row with that GUID,
    // the configuration unchanged.
    const QString plikC = QDir(folder()).filePath(QStringLiteral("uzytkownikC/bufor.ini"));
    {
        QDir().mkpath(QFileInfo(plikC).absolutePath());
        QSettings s(plikC, QSettings::IniFormat);
        s.setValue(QStringLiteral("Bufor/") + NazwaWpisuGuid(), QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
    }
    const int c = PodajBufId(baza(), plikC, QStringLiteral("K"));
    EXPECT_EQ(wiersze(QStringLiteral("SELECT GUID FROM BUF_MAN WHERE BUF_ID=?"), {c}).at(0).at(0).toString(),
              QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
    EXPECT_EQ(CzytajGuid(plikC, NazwaWpisuGuid()), QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_MAN")), 3);
}

TEST_F(BuforTest, CzyszczenieTylkoWierszyTegoStanowiska)
{
    // Every buffer table of the list that the database has gets a row of
    // workstation 7 and one of workstation 8 (the columns that must be filled
    // given, the rest left to their defaults).
    QStringList tabele;
    for (const QString &t : TabeleCzyszczoneBufora()) {
        if (!baza().tableExists(t))
            continue;
        tabele << t;
        for (int bufId : {7, 8}) {
            QStringList kol;
            QVariantList w;
            const auto def = SchemaCatalogue().tableAt(t);
            ASSERT_TRUE(def.has_value()) << t.toStdString();
            for (const auto &c : def->columns) {
                if (!c.generator.isEmpty())
                    continue;
                const bool klucz = c.name == QLatin1String("BUF_ID") || c.name == QLatin1String("ID_JB")
                                   || c.name == QLatin1String("IDSPRAW") || c.notNull;
                if (!klucz)
                    continue;
                kol << c.name;
                if (c.name == QLatin1String("ID_JB"))
                    w << -bufId;
                else if (c.isText())
                    w << QStringLiteral("4").left(c.size > 0 ? c.size : 1);
                else if (c.kind == db::schema::ColumnKind::Date)
                    w << QDate(2019, 12, 31);
                else if (c.kind == db::schema::ColumnKind::Timestamp)
                    w << QDateTime(QDate(2019, 12, 31), QTime(0, 0));
                else
                    w << bufId;
            }
            sql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t, kol.join(u','), QStringList(kol.size(), QStringLiteral("?")).join(u',')), w);
        }
    }
    for (const char *t : {"BUF_JBZN2", "BUF_JBNWS", "BUF_JBZ2JEDNOSTKI", "BUF_JBSPRAWOZDXML", "BUF_JBSPRAWOZDEPODPIS"})
        EXPECT_TRUE(tabele.contains(QString::fromLatin1(t))) << t;
    CzyscBufor(baza(), 7);
    for (const QString &t : tabele) {
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BUF_ID=7").arg(t)), 0) << t.toStdString();
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BUF_ID=8").arg(t)), 1) << t.toStdString();
    }
    EXPECT_THROW(CzyscBufor(baza(), 0), Exception);
}

} // namespace
