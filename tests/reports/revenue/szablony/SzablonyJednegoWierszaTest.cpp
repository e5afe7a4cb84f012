// Every template of the one-row reports, both plain and signed, laid out over
// one row of its table whose amounts are all different: the cells of the
// period's form show exactly their amounts, nothing leaves the paper, one page.
#include "../../../core/ScriptedUi.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "reports/framework/druk/FunkcjeSzablonow.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/TRaportJB.h"
#include "support/TestDb.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

// The template folder is static state: it is set before the test loads templates by bare file
// name, and emptied again so that later tests do not inherit it.
class SzablonyJednegoWiersza : public ScriptedUi {
protected:
    void SetUp() override
    {
        ScriptedUi::SetUp();
        SzablonyWydrukow::UstawFoldery({testing_support::sourceDir() + QStringLiteral("/szablony")});
        FunkcjeSzablonow::ZarejestrujFunkcjeFR();
    }
    void TearDown() override
    {
        SzablonyWydrukow::UstawFoldery({});
        ScriptedUi::TearDown();
    }
};

// Drops plain and no-break spaces, either of which may group digits or pad a cell: "1 234,50"
// becomes "1234,50". The text is taken by value because remove() changes it.
QString bezOdstepow(QString t)
{
    return t.remove(QLatin1Char(' ')).remove(QChar(0x00A0));
}

TEST_F(SzablonyJednegoWiersza, EachTemplatePrintsTheAmountsOfItsForm)
{
    // kwot is the number of amount cells expected on the page, and wzorST the value the template
    // gets for WZOR_ST. The same file jb_frSprST_1_2007 must print 5 amounts for "2007" and "2010"
    // but 4 for "2014".
    const struct {
        const char *plik, *zbior, *tabela;
        int kwot;
        const char *wzorST;
    } przypadki[] = {
        {"jb_frSprP_1", "frP", "JBP2", 27, ""},        {"jb_frSprP_3", "frP", "JBP2", 37, ""},
        {"jb_frSprP_5", "frP", "JBP2", 47, ""},        {"jb_frSprP_2014", "frP", "JBP2", 47, ""},
        {"jb_frSprP_2018", "frP", "JBP2", 57, ""},     {"jb_frSprU", "frU", "JBU2", 16, ""},
        {"jb_frSprU_1", "frU", "JBU2", 26, ""},        {"jb_frSprST", "frST", "JBRBST", 8, ""},
        {"jb_frSprST_1", "frST", "JBRBST", 8, ""},     {"jb_frSprST_2007", "frST", "JBRBST", 5, ""},
        {"jb_frSprST_2010", "frST", "JBRBST", 5, ""},  {"jb_frSprST_2014", "frST", "JBRBST", 4, ""},
        {"jb_frSprST_1_2007", "frST", "JBRBST", 5, "2007"}, {"jb_frSprST_1_2007", "frST", "JBRBST", 5, "2010"},
        {"jb_frSprST_1_2007", "frST", "JBRBST", 4, "2014"},
    };
    for (const auto &p : przypadki) {
        // The signed variant differs in its file name alone, as in jb_frSprU_epodpis.frf, and must
        // print as many amounts as the plain one.
        for (const char *wariant : {"", "_epodpis"}) {
            const QString plik = QString::fromLatin1(p.plik) + QString::fromLatin1(wariant) + QStringLiteral(".frf");
            // The trace includes wzorST because one file name occurs in three cases.
            SCOPED_TRACE((plik + QLatin1Char(' ') + QString::fromLatin1(p.wzorST)).toStdString());
            // A fresh report for each variant keeps data sets and handlers from carrying over.
            TRaportJB r;
            ASSERT_TRUE(r.WczytajWydruk(plik));
            // One row: every amount a whole number of its own, the rest empty.
            QStringList kolumny;
            QVector<QVariant> wiersz;
            QSet<QString> kwoty;
            int n = 0;
            // Names and values are appended in step, so they stay aligned by index. The first
            // Float field gets 101, the next 102; n is raised before the text is stored, so kwoty
            // holds the same numbers.
            for (const db::FieldDef &f : TabeleSprawozdan::PolaPamieci(QString::fromLatin1(p.tabela))) {
                kolumny << f.name;
                if (f.type == db::FieldType::Float) {
                    wiersz << QVariant(double(100 + ++n));
                    kwoty.insert(QString::number(100 + n));
                } else {
                    wiersz << QVariant();
                }
            }
            druk::ZbiorDanych z(kolumny);
            z.dodajWiersz(wiersz);
            r.Silnik.ustawZbior(QString::fromLatin1(p.zbior), z);
            // The remarks set has its column but no rows, so it adds no text that could be
            // counted.
            druk::ZbiorDanych uwagi({QStringLiteral("UWAGI")});
            r.Silnik.ustawZbior(QStringLiteral("qrUwagi"), uwagi);
            const QString wzor = QString::fromLatin1(p.wzorST);
            // True reports that the variable was given a value here; names other than these two
            // are answered with false.
            r.Silnik.ustawObslugeZmiennych([wzor](const QString &nazwa, QVariant &w) {
                if (nazwa.toUpper() == QLatin1String("WZOR_ST")) {
                    w = wzor;
                    return true;
                }
                if (nazwa.toUpper() == QLatin1String("JEDNOSTKA_KWOT")) {
                    w = QStringLiteral("zł");
                    return true;
                }
                return false;
            });
            const druk::PrzygotowanyWydruk w = r.Silnik.przygotuj();
            // Must be fatal, since the loop below takes the first page.
            ASSERT_EQ(w.strony.size(), 1);
            int wydrukowane = 0;
            for (const druk::ElementWydruku &e : w.strony.first().elementy) {
                EXPECT_GE(e.prostokat.left(), 0);
                // The 0.01 allows for rounding when an edge lies exactly on the border of the
                // paper.
                EXPECT_LE(e.prostokat.right(), w.szerokosc + 0.01) << e.tekst.toStdString();
                EXPECT_LE(e.prostokat.bottom(), w.wysokosc + 0.01) << e.tekst.toStdString();
                const QString t = bezOdstepow(e.tekst);
                // The whole cell has to equal the amount, as "101" or "101,00"; an amount inside a
                // longer text does not count.
                for (const QString &k : std::as_const(kwoty))
                    if (t == k + QStringLiteral(",00") || t == k)
                        ++wydrukowane;
            }
            // This counts cells, so an amount printed twice counts twice. The same JBP2 row must
            // give 27 on jb_frSprP_1 and 57 on jb_frSprP_2018, which shows whether a form prints
            // more or fewer columns than its own.
            EXPECT_EQ(wydrukowane, p.kwot);
        }
    }
}

} // namespace
