// The core's rules as plain functions: rights checks and the help pages of
// topics.
#include "core/Users.h"
#include "core/ui/uPomoc.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Checks two sets of rules by tables of cases, without a dialog or a database. Rights are looked
// up in a set built in memory from rows of group, option and value, and each case goes through
// both rights functions, so that their one difference stands out. Help topics are turned into page
// names, first as plain text and then against the real files, so the last test needs the help
// folder in place.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

using Users::TPrawaUzytkownika;

// Each row is a group, an option and a value, in that order.
TPrawaUzytkownika prawa(std::initializer_list<std::tuple<const char *, const char *, const char *>> wiersze)
{
    TPrawaUzytkownika p;
    for (const auto &[g, o, v] : wiersze)
        p.Ustaw(QString::fromUtf8(g), QString::fromUtf8(o), QString::fromUtf8(v));
    return p;
}

// The two functions part in one case, a set with no "Wszystkie sprawozdania" row and no row for
// the type: WartoscUprawnienia then goes by the right alone and says true, while MaUprawnienie
// refuses.
TEST(Uprawnienia, WartoscUprawnieniaAgainstMaUprawnienie)
{
    // Only the exact "Tak" grants; "tak" works as a refusal in the right, in the type and in the
    // all-types row. The right itself must be granted first. The type's own row then decides when
    // not all types are granted, and an empty type skips that test.
    const struct {
        const char *opis;
        TPrawaUzytkownika prawa;
        const char *typ;
        bool wartosc, ma;
    } przypadki[] = {
        {"type granted while not all types", prawa({{"Uprawnienia", "Wszystkie sprawozdania", "Nie"}, {"Sprawozdania", "D", "Tak"},
                                                    {"Uprawnienia", "Modyfikacja", "Tak"}}),
         "D", true, true},
        {"type not granted while not all types", prawa({{"Uprawnienia", "Wszystkie sprawozdania", "Nie"}, {"Sprawozdania", "D", "Tak"},
                                                        {"Uprawnienia", "Modyfikacja", "Tak"}}),
         "W", false, false},
        {"no all-types row and no type rows", prawa({{"Uprawnienia", "Modyfikacja", "Tak"}}), "W", true, false},
        {"all types granted", prawa({{"Uprawnienia", "Wszystkie sprawozdania", "Tak"}, {"Uprawnienia", "Modyfikacja", "Tak"}}), "W",
         true, true},
        {"no type asked", prawa({{"Uprawnienia", "Wszystkie sprawozdania", "Nie"}, {"Uprawnienia", "Modyfikacja", "Tak"}}), "", true,
         true},
        {"lower-case tak grants nothing", prawa({{"Uprawnienia", "Wszystkie sprawozdania", "Tak"}, {"Uprawnienia", "Modyfikacja", "tak"}}),
         "", false, false},
        {"lower-case tak of the type grants nothing",
         prawa({{"Uprawnienia", "Wszystkie sprawozdania", "Nie"}, {"Sprawozdania", "D", "tak"}, {"Uprawnienia", "Modyfikacja", "Tak"}}),
         "D", false, false},
        {"all-types row lower-case: not all types",
         prawa({{"Uprawnienia", "Wszystkie sprawozdania", "tak"}, {"Uprawnienia", "Modyfikacja", "Tak"}}), "D", false, false},
        {"right missing", prawa({{"Uprawnienia", "Wszystkie sprawozdania", "Tak"}}), "D", false, false},
        {"right refused", prawa({{"Uprawnienia", "Modyfikacja", "Nie"}, {"Uprawnienia", "Wszystkie sprawozdania", "Tak"}}), "D", false,
         false},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QString typ = QString::fromLatin1(p.typ);
        EXPECT_EQ(Users::WartoscUprawnienia(p.prawa, "Uprawnienia", "Modyfikacja", typ), p.wartosc);
        EXPECT_EQ(Users::MaUprawnienie(p.prawa, "Uprawnienia", "Modyfikacja", typ), p.ma);
    }
}

// ---- help -------------------------------------------------------------------------------------------------

TEST(Pomoc, PageOfATopic)
{
    // With usun the leading number and the blanks after it go. A slash or a quotation mark becomes
    // a blank, and blanks are not merged: the blank and the quotation mark before "danych" give
    // two. When nothing is left of the topic, the page is index.html.
    const struct {
        const char *temat;
        bool usun;
        const char *strona;
    } przypadki[] = {
        {"2.1.2.2  Dane o użytkowniku", true, "Dane o użytkowniku.html"},
        {"3.3 Dodawanie użytkowników i ustawianie uprawnień", true, "Dodawanie użytkowników i ustawianie uprawnień.html"},
        {"4.2.5.2 Kontrola pliku Zip", false, "4.2.5.2 Kontrola pliku Zip.html"},
        {"2.5 Wysyłanie/odbiór \"danych\"", true, "Wysyłanie odbiór  danych .html"},
        {"1.2.3 ", true, "index.html"},
        {"", true, "index.html"},
    };
    for (const auto &p : przypadki)
        EXPECT_EQ(uPomoc::StronaTematu(QString::fromUtf8(p.temat), p.usun), QString::fromUtf8(p.strona)) << p.temat;
}

// Every topic a screen asks for has a page of its own, headed by the topic.
TEST(Pomoc, EveryScreensTopicHasItsOwnPage)
{
    const char *tematy[] = {
        "2.3.1.2 Opis formularza sprawozdań",
        "2.3.4 Weryfikacja danych w sprawozdaniu",
        "2.3.6 Zatwierdzanie sprawozdań i korekt okresu sprawozdawczego",
        "2.2.1 Dodawanie i inicjalizacja okresu sprawozdawczego",
        "2.4.1 Wczytanie danych z pliku (import danych)",
        "2.5 Wysyłanie danych z programu (eksport danych)",
        "3.3 Dodawanie użytkowników i ustawianie uprawnień",
        "2.1.2.2  Dane o użytkowniku",
        "3.1 Zasady korzystania z klasyfikacji budżetowej",
        "4.2.5.2 Kontrola pliku Zip",
        "4.2.3.1 Wykaz sprawozdań",
        "2.1.1 Pierwsze uruchomienie programu",
    };
    // The path from PlikPomocy() is used as a folder, with the start page and the topics' pages
    // directly in it.
    const QDir folder(uPomoc::PlikPomocy());
    QFile start(folder.filePath(QStringLiteral("index.html")));
    ASSERT_TRUE(start.open(QIODevice::ReadOnly));
    const QString spis = QString::fromUtf8(start.readAll());
    QSet<QString> tresci;
    for (const char *t : tematy) {
        const QString temat = QString::fromUtf8(t);
        const QString strona = uPomoc::StronaTematu(temat, true);
        // index.html is the fallback for a topic without a name. It exists, so the open below
        // would succeed without proving that the topic has a page.
        ASSERT_NE(strona, QStringLiteral("index.html")) << t;
        QFile f(folder.filePath(strona));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << t;
        const QString html = QString::fromUtf8(f.readAll());
        // Cuts off ".html", five characters: "Dane o użytkowniku.html" must be headed "Dane o
        // użytkowniku", without the topic's number.
        const QString tytul = strona.chopped(5);
        EXPECT_TRUE(html.contains(QStringLiteral("<h1>") + tytul + QStringLiteral("</h1>"))) << t;
        // More than a heading: what the window is for and how to use it.
        EXPECT_GT(html.count(QStringLiteral("<li>")), 3) << t;
        // Two topics that lead to the same file would read the same text and fail here.
        EXPECT_FALSE(tresci.contains(html)) << t;
        tresci.insert(html);
        // The start page lists it.
        EXPECT_TRUE(spis.contains(QStringLiteral("href=\"") + strona + QLatin1Char('"'))) << t;
    }
}

} // namespace
