// A family's registration by its types' declarations: the session part goes
// under the declared family name, the opener under the declared opener name
// of the period asked for, and a type not declared in full is refused aloud
// with nothing registered.
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/sesja/RejestracjaRodziny.h"
#include "platform/base/Uslugi.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

class RejestracjaRodziny_ : public ::testing::Test {
protected:
    // N is declared twice with periods that meet without overlapping: the first ends the day
    // before od2008, the second starts on it. BEZOTW lacks an opener name and BEZROD a family
    // name, one for each kind of refusal.
    void SetUp() override
    {
        const QDate od2008 = TypySprawozdan::PoczatekFormularzy2008;
        TypySprawozdan::Zadeklaruj({.kod = QStringLiteral("N"), .do_ = od2008.addDays(-1),
                                    .rodzina = QStringLiteral("stara"), .otwieracz = QStringLiteral("Stary.Otworz")});
        TypySprawozdan::Zadeklaruj({.kod = QStringLiteral("N"), .od = od2008, .rodzina = QStringLiteral("nowa"),
                                    .otwieracz = QStringLiteral("Nowy.Otworz")});
        TypySprawozdan::Zadeklaruj({.kod = QStringLiteral("BEZOTW"), .rodzina = QStringLiteral("bez")});
        TypySprawozdan::Zadeklaruj({.kod = QStringLiteral("BEZROD"), .otwieracz = QStringLiteral("BezRodziny.Otworz")});
    }
    // Openers and services are shared by the whole process, so what one test registers would
    // otherwise be seen by the next.
    void TearDown() override
    {
        RejestrOtwieraczy::WyczyscWszystkie();
        uslugi().wyczysc();
    }

    static const std::map<QString, RodzinaSesji> &rodziny() { return uslugi().daj<UslugiSesjiSprawozdan>().Rodziny; }
};

// The messages logged while a refusal is made.
QStringList *zapisane = nullptr;
// Qt takes a plain function as its message handler, which cannot capture anything, hence the list
// reached through a global pointer. Only critical messages are kept; others are dropped while it
// is installed.
void zapisz(QtMsgType typ, const QMessageLogContext &, const QString &tekst)
{
    if (zapisane && typ == QtCriticalMsg)
        zapisane->append(tekst);
}

} // namespace

TEST_F(RejestracjaRodziny_, TheNamesComeFromTheDeclarationOfThePeriod)
{
    const QDate od2008 = TypySprawozdan::PoczatekFormularzy2008;
    QString otwarty;
    // Makes an opener that leaves its mark in otwarty. It keeps a reference to that local
    // variable, so it may be called only while this test runs.
    auto otwieracz = [&otwarty](const char *nazwa) {
        return [&otwarty, nazwa](const ArgumentyOtwarcia &) { otwarty = QString::fromLatin1(nazwa); };
    };
    EXPECT_TRUE(RejestracjaRodziny::Rodzina(QStringLiteral("N"), RodzinaSesji{}, od2008.addDays(-1)));
    EXPECT_TRUE(RejestracjaRodziny::Rodzina(QStringLiteral("N"), RodzinaSesji{}));   // no period: the latest
    EXPECT_TRUE(RejestracjaRodziny::Otwieracz(QStringLiteral("N"), otwieracz("stary"), od2008.addDays(-1)));
    EXPECT_TRUE(RejestracjaRodziny::Otwieracz(QStringLiteral("N"), otwieracz("nowy"), od2008));

    // One code registered for two periods gives two entries, because the key is the declared
    // family name and not the code.
    EXPECT_EQ(rodziny().size(), 2u);
    EXPECT_TRUE(rodziny().count(QStringLiteral("stara")));
    EXPECT_TRUE(rodziny().count(QStringLiteral("nowa")));
    // Opened by the declared names: this shows that each opener was put under the name of its own
    // period and that the second did not replace the first.
    RejestrOtwieraczy::Otworz(QStringLiteral("Stary.Otworz"));
    EXPECT_EQ(otwarty, QStringLiteral("stary"));
    RejestrOtwieraczy::Otworz(QStringLiteral("Nowy.Otworz"));
    EXPECT_EQ(otwarty, QStringLiteral("nowy"));
}

// Every case asks for exactly one of the two registrations, so BEZROD is refused as a family and
// BEZOTW as an opener, though each declares the other name.
TEST_F(RejestracjaRodziny_, ATypeNotDeclaredInFullIsRefusedAloud)
{
    const struct {
        const char *kod;
        bool otwieracz;   // false: the family
    } przypadki[] = {
        {"Q", false},      {"Q", true},            // declared by nobody
        {"RB30", false},   {"RB30", true},         // only in the framework's list of types without a family
        {"n", true},                               // codes are exact
        {"BEZROD", false}, {"BEZOTW", true},       // declared without the name asked for
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(std::string(p.kod) + (p.otwieracz ? " otwieracz" : " rodzina"));
        const QString kod = QString::fromLatin1(p.kod);
        auto rejestruj = [&] {
            return p.otwieracz ? RejestracjaRodziny::Otwieracz(kod, [](const ArgumentyOtwarcia &) {})
                               : RejestracjaRodziny::Rodzina(kod, RodzinaSesji{});
        };
#ifdef QT_NO_DEBUG
        // With QT_NO_DEBUG the refusal is a critical message and a false result; without it the
        // call is expected to end the process.
        QStringList komunikaty;
        zapisane = &komunikaty;
        const QtMessageHandler poprzedni = qInstallMessageHandler(zapisz);
        const bool wynik = rejestruj();
        // The previous handler is restored and the pointer cleared before the checks: their own
        // output then goes the usual way, and zapisane does not outlive the local list.
        qInstallMessageHandler(poprzedni);
        zapisane = nullptr;
        EXPECT_FALSE(wynik);
        ASSERT_EQ(komunikaty.size(), 1);
        // The message must name the code in quotes, such as "Q", so that the reader knows which
        // declaration to complete.
        EXPECT_TRUE(komunikaty.first().contains(QLatin1Char('"') + kod + QLatin1Char('"'))) << komunikaty.first().toStdString();
#else
        // The call runs in a child process, and the text is matched against what that process
        // writes to standard error.
        EXPECT_DEATH(rejestruj(), "RejestracjaRodziny");
#endif
        // Checked after each case, so a partial registration is reported under the case that made
        // it.
        EXPECT_TRUE(rodziny().empty());
        for (const char *n : {"Stary.Otworz", "Nowy.Otworz", "BezRodziny.Otworz"})
            EXPECT_FALSE(RejestrOtwieraczy::Jest(QString::fromLatin1(n))) << n;
    }
}
