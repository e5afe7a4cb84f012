// The budget classification the pre-built database is made with
// (seed/S_DZIAL.csv ... S_PARW4.csv, built by tools/klasyfikacja_budzetowa.py):
// how many codes each dictionary holds, names read back from the storage, and
// the validity the report forms see, asked as they ask it: the dictionaries
// valid on the last day of the period.
#include "PomocTestow.h"

#include "platform/db/Query.h"
#include "reports/framework/SlownikiKlasyfikacji.h"

using pomoc::liczba;
using pomoc::tekst;
using pomoc::wartosc;

class KlasyfikacjaStartowa : public TestAktualizacji {
protected:
    void SetUp() override
    {
        TestAktualizacji::SetUp();
        zbudujBaze();
    }

    // The codes a form lists for a period ending on `dzien`: działy, the
    // rozdziały of a dział, or the paragrafy of a JST kind ("D"/"W").
    QStringList kody(const QDate &dzien, const QString &co, const QString &wzgledem = {}, const QString &typJst = {})
    {
        SlownikiKlasyfikacji s(baza(), dzien, QStringLiteral("G"));
        db::Query q;
        QString pole;
        if (co == QLatin1String("DZIAL")) {
            s.otworzDzialy(q);
            pole = co;
        } else if (co == QLatin1String("ROZDZIAL")) {
            s.otworzRozdzialy(q, wzgledem);
            pole = co;
        } else {
            pole = QStringLiteral("PAR");
            if (co == QLatin1String("PARD"))
                s.otworzParagrafyDochodow(q, typJst);
            else
                s.otworzParagrafyWydatkow(q, typJst);
        }
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.fieldByName(pole).asString().trimmed();
        return out;
    }
    QString nazwa(const QDate &dzien, const QString &co, const QString &kod, const QString &wzgledem = {})
    {
        SlownikiKlasyfikacji s(baza(), dzien, QStringLiteral("G"));
        db::Query q;
        if (co == QLatin1String("DZIAL"))
            s.otworzDzialy(q);
        else
            s.otworzRozdzialy(q, wzgledem);
        return q.locate(co, kod) ? q.fieldByName(QStringLiteral("NAZWA")).asString() : QString();
    }
};

TEST_F(KlasyfikacjaStartowa, EveryDictionaryHoldsTheCodesOfTheRegulation)
{
    const struct {
        const char *tabela;
        const char *kod;
        int kodow;
        int wierszy;
    } przypadki[] = {
        {"S_DZIAL", "DZIAL", 34, 35},     // with the withdrawn 803 and the two versions of 730
        {"S_ROZDZ", "ROZDZIAL", 667, 667},
        {"S_PARD", "PAR", 219, 219},
        {"S_PARW", "PAR", 264, 264},
        {"S_PARD4", "PAR4", 10, 10},      // 0 and the nine listed digits
        {"S_PARW4", "PAR4", 10, 10},
    };
    for (const auto &p : przypadki) {
        const QString t = QString::fromLatin1(p.tabela);
        EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(DISTINCT %1) FROM %2").arg(QLatin1String(p.kod), t)), p.kodow) << p.tabela;
        EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)), p.wierszy) << p.tabela;
    }
    // Every rozdział belongs to a dział of the dictionary and starts with its code.
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM S_ROZDZ R WHERE NOT EXISTS (SELECT 1 FROM S_DZIAL D "
                                            "WHERE D.DZIAL = R.DZIAL) OR R.ROZDZIAL NOT LIKE R.DZIAL || '%'")),
              0);
}

TEST_F(KlasyfikacjaStartowa, NamesAndJstKindsAreThoseOfTheRegulation)
{
    const struct {
        const char *sql;
        const char *kod;
        const char *oczekiwane;
    } przypadki[] = {
        {"SELECT NAZWA FROM S_ROZDZ WHERE ROZDZIAL = ?", "75023", "Urzędy gmin (miast i miast na prawach powiatu)"},
        {"SELECT NAZWA FROM S_ROZDZ WHERE ROZDZIAL = ?", "75621", "Udziały gmin w podatkach stanowiących dochód budżetu państwa"},
        {"SELECT NAZWA FROM S_PARD WHERE PAR = ?", "001", "Wpływy z podatku dochodowego od osób fizycznych"},
        {"SELECT NAZWA FROM S_PARW WHERE PAR = ?", "401", "Wynagrodzenia osobowe pracowników"},
        // a name the extraction ran together with others in a column
        {"SELECT NAZWA FROM S_ROZDZ WHERE ROZDZIAL = ?", "75405", "Komendy powiatowe Policji"},
        // a space the extraction lost, restored
        {"SELECT NAZWA FROM S_PARW WHERE PAR = ?", "241",
         "Dotacja z budżetu jednostki samorządu terytorialnego dla samorządowego zakładu budżetowego na pierwsze "
         "wyposażenie w środki obrotowe"},
        // the withdrawn dział, named where the text quotes it
        {"SELECT NAZWA FROM S_DZIAL WHERE DZIAL = ?", "803", "Szkolnictwo wyższe"},
        {"SELECT NAZWA FROM S_PARD4 WHERE PAR4 = ?", "7", "Płatności w zakresie budżetu środków europejskich"},
        // JST kinds: every kind, except where the paragraph does not apply to local governments
        {"SELECT GPW FROM S_PARD WHERE PAR = ?", "031", "GPWZMS"},
        {"SELECT GPW FROM S_PARD WHERE PAR = ?", "014", ""},
    };
    for (const auto &p : przypadki)
        EXPECT_EQ(tekst(wartosc(baza(), QString::fromLatin1(p.sql), {QString::fromLatin1(p.kod)})), QString::fromUtf8(p.oczekiwane))
            << p.sql << " " << p.kod;

    // A name longer than the column is cut after a whole word.
    const QString dluga = tekst(wartosc(baza(), QStringLiteral("SELECT NAZWA FROM S_ROZDZ WHERE ROZDZIAL = '80152'")));
    EXPECT_LE(dluga.size(), 252);
    EXPECT_TRUE(dluga.startsWith(QStringLiteral("Realizacja zadań wymagających stosowania specjalnej organizacji nauki i metod pracy")));
    EXPECT_TRUE(dluga.endsWith(QStringLiteral("…"))) << dluga.toStdString();
}

TEST_F(KlasyfikacjaStartowa, AFormSeesTheCodesValidOnThePeriodsLastDay)
{
    const QDate koniecGrudnia2021(2021, 12, 31), koniecStycznia2022(2022, 1, 31);
    const struct {
        const char *opis;
        QDate dzien;
        const char *co;
        const char *wzgledem;
        const char *kod;
        bool widoczny;
    } przypadki[] = {
        // withdrawn from 2022: the last report of 2021 still takes it, January 2022 does not
        {"01010 withdrawn, last day", koniecGrudnia2021, "ROZDZIAL", "010", "01010", true},
        {"01010 withdrawn, after", koniecStycznia2022, "ROZDZIAL", "010", "01010", false},
        {"803 withdrawn in 2019, 2018", QDate(2018, 12, 31), "DZIAL", "", "803", true},
        {"803 withdrawn in 2019, 2019", QDate(2019, 3, 31), "DZIAL", "", "803", false},
        // added from 2022
        {"01042 added, before", koniecGrudnia2021, "ROZDZIAL", "010", "01042", false},
        {"01042 added, from", koniecStycznia2022, "ROZDZIAL", "010", "01042", true},
        // added from 1 July 2021: a June report does not see it, a July one does
        {"75659 added mid-year, June", QDate(2021, 6, 30), "ROZDZIAL", "756", "75659", false},
        {"75659 added mid-year, July", QDate(2021, 7, 31), "ROZDZIAL", "756", "75659", true},
        // in force during 2020 but applied from the budget of 2021
        {"85146 applied from 2021, 2020", QDate(2020, 12, 31), "ROZDZIAL", "851", "85146", false},
        {"85146 applied from 2021, 2021", QDate(2021, 3, 31), "ROZDZIAL", "851", "85146", true},
        // a rozdział is never valid before its dział (855 from 2017)
        {"855 before the dział", QDate(2016, 12, 31), "ROZDZIAL", "855", "85501", false},
        {"855 dział before", QDate(2016, 12, 31), "DZIAL", "", "855", false},
        {"855 from the dział", QDate(2017, 1, 31), "ROZDZIAL", "855", "85501", true},
        // a code without a date serves every period
        {"undated, early", QDate(2000, 1, 31), "ROZDZIAL", "801", "80101", true},
        {"undated, open end", QDate(2080, 12, 31), "ROZDZIAL", "801", "80101", true},
        // paragrafy of a JST kind
        {"478 added 2022, 2021", koniecGrudnia2021, "PARW", "G", "478", false},
        {"478 added 2022, 2022", koniecStycznia2022, "PARW", "G", "478", true},
        {"014 not for a gmina", koniecGrudnia2021, "PARD", "G", "014", false},
        {"031 for a county", koniecGrudnia2021, "PARD", "P", "031", true},
        {"031 for the Rb-3x reports", koniecGrudnia2021, "PARD", "S", "031", true},
    };
    for (const auto &p : przypadki) {
        const QString co = QString::fromLatin1(p.co), wzgledem = QString::fromLatin1(p.wzgledem);
        const QStringList lista = co.startsWith(QLatin1String("PAR")) ? kody(p.dzien, co, {}, wzgledem) : kody(p.dzien, co, wzgledem);
        EXPECT_EQ(lista.contains(QString::fromLatin1(p.kod)), p.widoczny) << p.opis;
    }

    // The versions of one code: 730 is "Nauka" until 2018, renamed from 2019.
    EXPECT_EQ(nazwa(QDate(2018, 12, 31), QStringLiteral("DZIAL"), QStringLiteral("730")), QStringLiteral("Nauka"));
    EXPECT_EQ(nazwa(QDate(2019, 1, 31), QStringLiteral("DZIAL"), QStringLiteral("730")), QStringLiteral("Szkolnictwo wyższe i nauka"));
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM S_DZIAL A JOIN S_DZIAL B ON A.DZIAL = B.DZIAL AND "
                                            "A.HISTORIA < B.HISTORIA WHERE A.DKON >= B.DPOCZ")),
              0);
}
