// The debt reports laid out as edit cells (Rb-Z, Rb-Z and Rb-N before 2008,
// the debt by titles: receivables and liabilities) keyed as a person keys
// them: begun from the main window's launcher, amounts typed into the cells
// from the keyboard and moved on with Enter, Tab and the arrows, one typed
// over the "0,00" of a clicked cell, a wrong amount told on the real message
// box and typed again, then closed (saved) and opened again to see what was
// stored.
#include "support/TekstPdf.h"
#include "OknoDlugu.h"
#include "OknaZatwierdzenia.h"

#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/weryfikacja/bladDMJB.h"

#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

struct Forma {
    const char *nazwa;
    const char *typ;
    bool przed2008;
    const char *launcher;
    const char *tytul;
};

void PrintTo(const Forma &f, std::ostream *os)
{
    *os << f.nazwa;
}

class KomorkiZKlawiatury : public OknoDlugu, public ::testing::WithParamInterface<Forma> {
protected:
    void przygotujForme()
    {
        const Forma &f = GetParam();
        if (f.przed2008) {
            przygotuj2007({QString::fromLatin1(f.typ)});
        } else {
            if (QLatin1String(f.typ) == QLatin1String("PRBZ"))
                planPRBZ();
            przygotuj({QString::fromLatin1(f.typ)});
        }
    }
    // Opens the report from its launcher and runs the step in its form (an
    // open report has the focus in its first cell).
    void otworzForme(const std::function<void(TFrmKomorkiJB &)> &krok, bool otwarte = true)
    {
        const Forma &f = GetParam();
        bool otwarta = otworzFormularz(f.launcher, [&](TFrmKomorkiJB &forma) {
            EXPECT_TRUE(forma.windowTitle().startsWith(QString::fromUtf8(f.tytul))) << forma.windowTitle().toStdString();
            // The form puts the focus into its first cell.
            ASSERT_TRUE(!otwarte || klawiatura::czekajNa([] { return komorka() != nullptr; }))
                << (klawiatura::fokus() ? klawiatura::fokus()->objectName().toStdString() : "no focus");
            krok(forma);
        });
        ASSERT_TRUE(otwarta) << "no form from " << f.launcher;
    }
};

TEST_P(KomorkiZKlawiatury, DISABLED_TypedAmountsGoIntoTheirCellsAndAreStored)
{
    przygotujForme();
    if (HasFatalFailure())
        return;
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));

    QHash<QString, double> wpisane;
    QString blednaKomorka, komunikat, nastepnaPoBlednej;
    otworzForme([&](TFrmKomorkiJB &f) {
        // Enter writes the amount and goes on to the next cell.
        QLineEdit *e = komorkaDoWpisania();
        ASSERT_NE(e, nullptr);
        klawiatura::wpisz(QStringLiteral("5230,00\n"));
        wpisane.insert(pole(e), 5230);
        ASSERT_NE(komorka(), nullptr);
        EXPECT_NE(komorka(), e) << "Enter stayed in " << pole(e).toStdString();

        // Tab writes it too: the cell left shows the amount at once.
        e = komorkaDoWpisania();
        ASSERT_NE(e, nullptr);
        klawiatura::wpisz(QStringLiteral("17,5\t"));
        wpisane.insert(pole(e), 17.5);
        EXPECT_NE(komorka(), e) << "Tab stayed in " << pole(e).toStdString();
        EXPECT_DOUBLE_EQ(kwota(e), 17.5) << e->text().toStdString();

        // An arrow moves without writing anything; the cell reached takes the amount.
        QLineEdit *przed = komorka();
        klawiatura::nacisnij(Qt::Key_Down);
        e = komorkaDoWpisania();
        ASSERT_NE(e, nullptr);
        EXPECT_NE(e, przed);
        klawiatura::wpisz(QStringLiteral("3\n"));
        wpisane.insert(pole(e), 3);

        // A cell showing "0,00" clicked at its left end: what is typed replaces it.
        klawiatura::nacisnij(Qt::Key_Down);
        QLineEdit *klikana = komorkaDoWpisania();
        ASSERT_NE(klikana, nullptr);
        f.setFocus();   // out of the cells, so that the click enters one
        klawiatura::czekaj(20);
        EXPECT_EQ(kwota(klikana), 0.0) << klikana->text().toStdString();
        kliknijKomorke(klikana);
        ASSERT_EQ(komorka(), klikana);
        klawiatura::wpisz(QStringLiteral("5230,00\t"));
        wpisane.insert(pole(klikana), 5230);
        EXPECT_DOUBLE_EQ(kwota(klikana), 5230) << klikana->text().toStdString();

        // A wrong amount: told on the real box, naming the cell as the form
        // labels it; after OK the same cell has the focus with the text
        // selected, and what is typed again goes into it.
        QLineEdit *bledna = komorkaDoWpisania();
        ASSERT_NE(bledna, nullptr);
        blednaKomorka = pole(bledna);
        const QHash<QString, double> przedBledem = kwoty(f);
        odpowiedzi->dodaj(QStringLiteral("5230"), QStringLiteral("OK"));
        klawiatura::wpisz(QStringLiteral("5230,000,00\t"));
        ASSERT_TRUE(klawiatura::czekajNa([&] { return odpowiedzi->oczekujace() == 0; }))
            << "typed: " << bledna->text().toStdString() << " focus: "
            << (klawiatura::fokus() ? klawiatura::fokus()->metaObject()->className() : "none") << " "
            << (klawiatura::fokus() ? klawiatura::fokus()->objectName().toStdString() : "") << " modal: "
            << (QApplication::activeModalWidget() ? QApplication::activeModalWidget()->metaObject()->className() : "none");
        klawiatura::czekaj(50);
        ASSERT_FALSE(odpowiedzi->pytania().isEmpty());
        komunikat = odpowiedzi->pytania().constLast().tekst;
        EXPECT_EQ(komorka(), bledna) << "focus in " << pole(komorka()).toStdString();
        EXPECT_EQ(bledna->selectedText(), bledna->text());
        klawiatura::wpisz(QStringLiteral("12\n"));
        wpisane.insert(blednaKomorka, 12);
        EXPECT_DOUBLE_EQ(kwota(bledna), 12) << bledna->text().toStdString();
        // Nothing else changed but the sums of the form.
        const QHash<QString, double> poBledzie = kwoty(f);
        for (auto it = przedBledem.begin(); it != przedBledem.end(); ++it)
            if (it.key() != blednaKomorka && f.Komorka(it.key())->isEnabled() && !f.Komorka(it.key())->isReadOnly())
                EXPECT_EQ(poBledzie.value(it.key()), it.value()) << it.key().toStdString();
        for (auto it = wpisane.begin(); it != wpisane.end(); ++it)
            EXPECT_DOUBLE_EQ(kwota(f.Komorka(it.key())), it.value()) << it.key().toStdString();
        // Closed with its own button: saved.
        EXPECT_TRUE(klawiatura::kliknij(&f, QStringLiteral("Zamknij")));
    });
    ASSERT_FALSE(HasFailure());
    EXPECT_FALSE(komunikat.contains(QLatin1Char('\'') + blednaKomorka + QLatin1Char('\''))) << komunikat.toStdString();
    EXPECT_FALSE(komunikat.contains(QLatin1Char('"') + blednaKomorka + QLatin1Char('"'))) << komunikat.toStdString();
    EXPECT_TRUE(komunikat.contains(QStringLiteral("5230"))) << komunikat.toStdString();

    // Opened again: every amount typed is what the report holds.
    otworzForme([&](TFrmKomorkiJB &f) {
        for (auto it = wpisane.begin(); it != wpisane.end(); ++it)
            EXPECT_DOUBLE_EQ(kwota(f.Komorka(it.key())), it.value()) << it.key().toStdString();
    });
}

using testing_support::tekstPdf;

TEST_P(KomorkiZKlawiatury, DISABLED_KeyedVerifiedApprovedPrintedAndOpenedAgain)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: tools/deps.sh --tests";
    przygotujForme();
    if (HasFatalFailure())
        return;
    sql("INSERT INTO ADRESAT (ADRESAT, ADRES) VALUES ('RIO', 'Regionalna Izba Obrachunkowa')");
    bladDMJB::UstawFolderRegul(testing_support::sourceDir() + QStringLiteral("/src/reports/framework/weryfikacja/rules"));
    QTemporaryDir katalog;
    const QString pdf = katalog.filePath(QStringLiteral("wydruk.pdf"));
    OknaZatwierdzenia okna(pdf);
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));

    QHash<QString, double> wpisane;
    QStringList przebieg;
    otworzForme([&](TFrmKomorkiJB &f) {
        for (const QString &liczba : {QStringLiteral("1234,56"), QStringLiteral("78"), QStringLiteral("9,1")}) {
            QLineEdit *e = komorkaDoWpisania();
            ASSERT_NE(e, nullptr);
            klawiatura::wpisz(liczba + QLatin1Char('\n'));
            wpisane.insert(pole(e), QString(liczba).replace(QLatin1Char(','), QLatin1Char('.')).toDouble());
        }
        // Verified, then approved through the wizard; the printout asked for.
        odpowiedzi->dodaj(QString(), QStringLiteral("OK"));   // the verification's verdict
        ASSERT_TRUE(klawiatura::kliknij(&f, QStringLiteral("Weryfikacja")));
        klawiatura::czekaj(100);
        okna.okna.clear();
        odpowiedzi->dodaj(QStringLiteral("Czy chcesz wydrukować"), QStringLiteral("Tak"));
        ASSERT_TRUE(klawiatura::kliknij(&f, QStringLiteral("Zatwierdź")));
        klawiatura::czekajNa([&] { return okna.pdfZapisany; }, 15000);
        klawiatura::czekaj(100);
        przebieg << okna.okna;
        // Approved: the cells are read-only, the verification shows the errors.
        EXPECT_EQ(f.BtnWeryfikuj->text(), QStringLiteral("Błędy"));
        for (auto it = wpisane.begin(); it != wpisane.end(); ++it)
            EXPECT_TRUE(f.Komorka(it.key())->isReadOnly() || !f.Komorka(it.key())->isEnabled()) << it.key().toStdString();
        EXPECT_TRUE(klawiatura::kliknij(&f, QStringLiteral("Zamknij")));
    });
    ASSERT_FALSE(HasFailure()) << przebieg.join(QLatin1Char(',')).toStdString() << " | "
                               << odpowiedzi->nieoczekiwane().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(okna.pdfZapisany) << przebieg.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(przebieg.contains(QStringLiteral("TfrmZatwWizJB"))) << przebieg.join(QLatin1Char(',')).toStdString();
    const QString tekst = tekstPdf(pdf);
    EXPECT_TRUE(tekst.contains(QStringLiteral("1 234,56"))) << tekst.toStdString();

    // Opened again: approved, with what was typed.
    otworzForme(
        [&](TFrmKomorkiJB &f) {
            EXPECT_EQ(f.BtnWeryfikuj->text(), QStringLiteral("Błędy"));
            for (auto it = wpisane.begin(); it != wpisane.end(); ++it)
                EXPECT_DOUBLE_EQ(kwota(f.Komorka(it.key())), it.value()) << it.key().toStdString();
        },
        false);
    const auto naglowek = wierszeSesji(QStringLiteral("SELECT DATAZAK FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = ?"),
                                       {QString::fromLatin1(GetParam().typ)});
    ASSERT_EQ(naglowek.size(), 1);
    EXPECT_EQ(naglowek.at(0).at(0).toDate(), QDate::currentDate());
    bladDMJB::UstawFolderRegul(QString());
}

INSTANTIATE_TEST_SUITE_P(KlawiaturaDlug, KomorkiZKlawiatury,
                         ::testing::Values(Forma{"Z", "Z", false, "BtnInpZ", "Rb-Z"},
                                           Forma{"ZPrzed2008", "Z", true, "BtnInpZ", "Rb-Z"},
                                           Forma{"NPrzed2008", "N", true, "BtnInpN", "Rb-N"},
                                           Forma{"PRBN", "PRBN", false, "BtnInpPRBN", "Należności (BP)"},
                                           Forma{"PRBZ", "PRBZ", false, "BtnInpPRBZ", "Zobowiązania (BP)"}),
                         [](const auto &i) { return std::string(i.param.nazwa); });

} // namespace
