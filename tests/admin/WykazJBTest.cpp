// The printouts of the management windows: "Wykaz jednostek" and "Wykaz
// grup" from their buttons, laid out with the shipped templates, written to
// PDF and read back with pdftotext; a template missing from the folders.
#include "JednostkiFixture.h"

#include "admin/dmZarzGrpJB.h"
#include "admin/fmZarzGrpJB.h"
#include "admin/fmZarzadzJB.h"
#include "platform/print/RysowanieWydruku.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/TPodgladForm.h"

#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Open end of validity; the unit list prints it too, as the 2080-12-31 the first test looks for.
const QDate bezKonca(2080, 12, 31);

class WykazJB : public JednostkiFixture {
protected:
    void SetUp() override
    {
        JednostkiFixture::SetUp();
        // GTEST_SKIP returns from SetUp, so the test body is not run but TearDown still is, with
        // template folders that were never set.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: tools/deps.sh --tests";
        // The folders are a static setting of SzablonyWydrukow, which is why TearDown empties them
        // again.
        SzablonyWydrukow::UstawFoldery({testing_support::sourceDir() + QStringLiteral("/szablony")});
    }
    void TearDown() override
    {
        // Frees until the accessor yields null, so that no groups module outlives the base
        // fixture's TearDown.
        while (dmZarzGrpJB::dtmZarzGrpJB())
            dmZarzGrpJB::FreeDmZarzGrpJB();
        SzablonyWydrukow::UstawFoldery({});
        JednostkiFixture::TearDown();
    }

    // The installation in the second quarter of 2019 with two units (one
    // with a wrong REGON and a short continuation) and a group of both.
    void przygotuj()
    {
        // A failed ASSERT here leaves przygotuj alone, not the test that called it.
        ASSERT_TRUE(modul([this] { wstawOkresD("19", "2", 0, "B", QDate(2019, 4, 1), QDate(2019, 6, 30)); }));
        // The check digit holds: the weights 8, 9, 2, 3, 4, 5, 6, 7 over 01234567 sum to 148, and
        // 148 mod 11 is 5, the ninth digit.
        jednostka(1, 0, QDate(2019, 1, 1), bezKonca, "J", "T", QStringLiteral("012345675"), QStringLiteral("00001"),
                  QStringLiteral("Szkoła Podstawowa nr 1 w Łodzi"));
        // Both numbers are wrong: the weighted sum of 12345678 is 192, 192 mod 11 is 5 and not 9,
        // and the continuation has two characters instead of five.
        jednostka(2, 0, QDate(2019, 1, 1), bezKonca, "B", "T", QStringLiteral("123456789"), QStringLiteral("12"),
                  QStringLiteral("Przedszkole Miejskie nr 3"));
        // Unit 3 belongs in the unit list, but its one membership, of the first quarter, keeps it
        // out of the group list.
        jednostka(3, 0, QDate(2019, 1, 1), bezKonca, "J", "T", QStringLiteral("012345675"), {},
                  QStringLiteral("Żłobek Miejski poza grupą"));
        jednostka(90001, 0, QDate(2019, 1, 1), bezKonca, "G", "T", QStringLiteral("987654321"), {},
                  QStringLiteral("Grupa oświatowa"));
        for (int id : {1, 2})
            wykonaj(QStringLiteral("INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ROK, OKRES, OKRES2, ID_JST) VALUES (90001, ?, '19', '2', 0, ?)"),
                    {id, jst});
        // A membership of another period is not printed.
        wykonaj(QStringLiteral("INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ROK, OKRES, OKRES2, ID_JST) VALUES (90001, 3, '19', '1', 0, ?)"),
                {jst});
    }

    // Clicks the window's print button and keeps the preview's printout.
    template <typename Okno>
    int drukuj(bool sortujWgNazwy = false)
    {
        // Counts the previews, which tells a printout that was shown from a print that stopped at
        // a message.
        int podglady = 0;
        // One handler serves both dialogs: the management window comes first, and the click on its
        // button brings the preview back here before the window is closed.
        prowadz([&](QDialog &d) {
            if (auto *p = dynamic_cast<TPodgladForm *>(&d)) {
                ++podglady;
                wydruk = p->wydruk();
                return int(QDialog::Accepted);
            }
            auto *o = qobject_cast<Okno *>(&d);
            EXPECT_TRUE(o);
            if (!o)
                return int(QDialog::Rejected);
            EXPECT_TRUE(o->btnWykaz->isEnabled());
            // Compiled for the unit window alone, so the group window needs no rbNazwa. The order
            // is chosen before the click because the printout follows the window.
            if constexpr (std::is_same_v<Okno, TfrmZarzadzJB>)
                if (sortujWgNazwy)
                    o->rbNazwa->click();
            o->btnWykaz->click();
            return int(QDialog::Rejected);
        });
        if constexpr (std::is_same_v<Okno, TfrmZarzadzJB>)
            fmZarzadzJB::ZarzadzanieJednostkami();
        else
            fmZarzGrpJB::ZarzadzanieGrupami();
        return podglady;
    }

    // Gives the PDF's text, or a bracketed placeholder on a failure, which then shows up in the
    // messages of the failed checks.
    QString tekstPdf()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("wykaz.pdf"));
        if (!druk::RysowanieWydruku::zapiszPdf(wydruk, pdf))
            return QStringLiteral("<no pdf>");
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return QStringLiteral("<pdftotext failed>");
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // Filled by drukuj from the preview and read by tekstPdf, so a test has to print first.
    druk::PrzygotowanyWydruk wydruk;
};

TEST_F(WykazJB, TheUnitListPrintsTheUnitsInTheWindowsOrderWithTheirRegonMarks)
{
    przygotuj();
    ASSERT_EQ(drukuj<TfrmZarzadzJB>(true), 1);
    const QString t = tekstPdf();
    for (const char *s : {"Wykaz jednostek sprawozdawczych", "Szkoła Podstawowa nr 1 w Łodzi", "Przedszkole Miejskie nr 3",
                          "Nazwa jednostki sprawozdawczej", "123456789 !", "12 !", "2019-01-01", "2080-12-31", "Strona 1 z 1"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    // A valid number and a five-character continuation carry no mark; groups are not units.
    EXPECT_FALSE(t.contains(QStringLiteral("012345675 !")));
    EXPECT_FALSE(t.contains(QStringLiteral("00001 !")));
    EXPECT_FALSE(t.contains(QStringLiteral("Grupa oświatowa")));
    // Sorted by name, as the window shows them.
    EXPECT_LT(t.indexOf(QStringLiteral("Przedszkole")), t.indexOf(QStringLiteral("Szkoła Podstawowa")));
    // By number the order would be Szkoła (1), Przedszkole (2), Żłobek (3); with Przedszkole in
    // front the checks tell sorting by name from sorting by number.
    EXPECT_LT(t.indexOf(QStringLiteral("Szkoła Podstawowa")), t.indexOf(QString::fromUtf8("Żłobek")));
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(WykazJB, TheGroupListPrintsEachGroupWithItsMembersOfTheSessionPeriod)
{
    przygotuj();
    ASSERT_EQ(drukuj<TfrmZarzGrpJB>(), 1);
    const QString t = tekstPdf();
    for (const char *s : {"Wykaz grup jednostek", "Grupa 90001: Grupa oświatowa", "Szkoła Podstawowa nr 1 w Łodzi",
                          "Przedszkole Miejskie nr 3", "123456789 !", "12 !"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains(QString::fromUtf8("Żłobek")));   // a member of another period only
    EXPECT_FALSE(t.contains(QStringLiteral("012345675 !")));
    EXPECT_LT(t.indexOf(QStringLiteral("Grupa 90001")), t.indexOf(QStringLiteral("Szkoła Podstawowa")));
}

TEST_F(WykazJB, AMissingTemplateIsNamedAndNothingIsShown)
{
    przygotuj();
    QTemporaryDir pusty;
    // Replaces the folder set in SetUp with one that exists but is empty, so neither template is
    // found.
    SzablonyWydrukow::UstawFoldery({pusty.path()});
    EXPECT_EQ(drukuj<TfrmZarzadzJB>(), 0);
    EXPECT_EQ(drukuj<TfrmZarzGrpJB>(), 0);
    // One message per window, in the order of the two calls; the \r is part of the expected text.
    EXPECT_EQ(dialogs->texts(), (QStringList{QStringLiteral("Brak pliku definiującego wydruk \r(frWykazJB.frf)"),
                                             QStringLiteral("Brak pliku definiującego wydruk \r(frWykazGrupJB.frf)")}));
}

} // namespace
