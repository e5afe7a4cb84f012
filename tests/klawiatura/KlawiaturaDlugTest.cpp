// The debt reports laid out as edit cells (Rb-Z, Rb-Z and Rb-N before 2008,
// the debt by titles: receivables and liabilities) keyed as a person keys
// them: begun from the main window's launcher, amounts typed into the cells
// from the keyboard and moved on with Enter, Tab and the arrows, one typed
// over the "0,00" of a clicked cell, a wrong amount told on the real message
// box and typed again, then closed (saved) and opened again to see what was
// stored.
#include "OknoDlugu.h"
#include "OknaZatwierdzenia.h"
#include "PierwszyWiersz.h"

#include "reports/debt/liabilities/InpZ21JB.h"
#include "reports/debt/liabilities/dmSprawJB_ZN.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/weryfikacja/TFrmBledyJB.h"
#include "reports/framework/weryfikacja/bladDMJB.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/dbui/DataGrid.h"
#include "core/Appex.h"
#include "core/ZDutils/ObslugaBledow.h"

#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

struct Forma {
    const char *nazwa;
    const char *typ;
    bool przed2008;
    const char *launcher;
    const char *tytul;
    const char *tabela;   // the table of the cells keyed first
    bool bledy;           // three amounts down the first column break the report's sums (typed by hand)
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
    static QString rok() { return QString::fromLatin1(GetParam().przed2008 ? "07" : "19"); }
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

TEST_P(KomorkiZKlawiatury, TypedAmountsGoIntoTheirCellsAndAreStored)
{
    przygotujForme();
    if (HasFatalFailure())
        return;
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));

    QHash<QString, double> wpisane;
    QString blednaKomorka, komunikat, nastepnaPoBlednej;
    otworzForme([&](TFrmKomorkiJB &f) {
        // Enter writes the amount and goes on to the next cell; the caption
        // marks the input not saved yet, as every form's does.
        QLineEdit *e = komorkaDoWpisania();
        ASSERT_NE(e, nullptr);
        EXPECT_FALSE(f.windowTitle().endsWith(QStringLiteral(" *"))) << f.windowTitle().toStdString();
        klawiatura::wpisz(QStringLiteral("5230,00\n"));
        wpisane.insert(pole(e), 5230);
        EXPECT_TRUE(f.windowTitle().endsWith(QStringLiteral(" *"))) << f.windowTitle().toStdString();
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
        for (auto it = przedBledem.begin(); it != przedBledem.end(); ++it) {
            if (it.key() != blednaKomorka && f.Komorka(it.key())->isEnabled() && !f.Komorka(it.key())->isReadOnly()) {
                EXPECT_EQ(poBledzie.value(it.key()), it.value()) << it.key().toStdString();
            }
        }
        for (auto it = wpisane.begin(); it != wpisane.end(); ++it)
            EXPECT_DOUBLE_EQ(kwota(f.Komorka(it.key())), it.value()) << it.key().toStdString();
        // Closed with its own button: saved.
        EXPECT_TRUE(klawiatura::kliknij(&f, QStringLiteral("Zamknij")));
    });
    ASSERT_FALSE(HasFailure());
    EXPECT_FALSE(komunikat.contains(QLatin1Char('\'') + blednaKomorka + QLatin1Char('\''))) << komunikat.toStdString();
    EXPECT_FALSE(komunikat.contains(QLatin1Char('"') + blednaKomorka + QLatin1Char('"'))) << komunikat.toStdString();
    EXPECT_TRUE(komunikat.contains(QStringLiteral("5230"))) << komunikat.toStdString();

    // Opened again: every amount typed is what the report holds, and a wrong
    // amount is told naming the cell as the form labels it in this window too.
    otworzForme([&](TFrmKomorkiJB &f) {
        for (auto it = wpisane.begin(); it != wpisane.end(); ++it)
            EXPECT_DOUBLE_EQ(kwota(f.Komorka(it.key())), it.value()) << it.key().toStdString();
        QLineEdit *e = komorkaDoWpisania();
        ASSERT_NE(e, nullptr);
        const QString tekst = e->text();
        odpowiedzi->dodaj(QStringLiteral("nie jest poprawną wartością"), QStringLiteral("OK"));
        klawiatura::wpisz(QStringLiteral("1,2,3\t"));
        ASSERT_TRUE(klawiatura::czekajNa([&] { return odpowiedzi->oczekujace() == 0; }));
        klawiatura::czekaj(50);
        const QString ponownie = odpowiedzi->pytania().constLast().tekst;
        EXPECT_FALSE(ponownie.contains(QLatin1Char('\'') + pole(e) + QLatin1Char('\''))) << ponownie.toStdString();
        EXPECT_EQ(komorka(), e);
        klawiatura::wpisz(tekst + QLatin1Char('\t'));
    });
}

// Tab from any cell a person may type into writes what was typed and moves
// on (the last cell of a column and of a page too).
TEST_P(KomorkiZKlawiatury, TabFromEveryCellWritesItAndGoesOn)
{
    przygotujForme();
    if (HasFatalFailure())
        return;
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    int komorek = 0;
    otworzForme([&](TFrmKomorkiJB &f) {
        for (int g : f.Grupy())
            for (QLineEdit *e : f.Grupa(g)->polaWgKolejnosci()) {
                for (int i = 0; i < f.PCtrl->count(); ++i)
                    if (f.PCtrl->widget(i)->isAncestorOf(e) && f.PCtrl->isTabVisible(i))
                        f.PCtrl->setCurrentIndex(i);
                if (!e->isVisible() || e->isReadOnly() || !e->isEnabled())
                    continue;
                e->setFocus();
                klawiatura::czekaj(2);
                ASSERT_EQ(komorka(), e) << pole(e).toStdString();
                klawiatura::wpisz(QStringLiteral("7\t"));
                EXPECT_NE(komorka(), e) << "Tab stayed in " << pole(e).toStdString();
                EXPECT_DOUBLE_EQ(kwota(e), 7) << pole(e).toStdString() << ": " << e->text().toStdString();
                ++komorek;
            }
    });
    EXPECT_GT(komorek, 10);
}


TEST_P(KomorkiZKlawiatury, KeyedVerifiedApprovedPrintedAndOpenedAgain)
{
    POMIN_BEZ_PDFTOTEXT();
    przygotujForme();
    if (HasFatalFailure())
        return;
    sql("INSERT INTO ADRESAT (ADRESAT, ADRES) VALUES ('RIO', 'Regionalna Izba Obrachunkowa')");
    bladDMJB::UstawFolderRegul(testing_support::sourceDir() + QStringLiteral("/src/reports/framework/weryfikacja/reguly"));
    OknaZatwierdzenia okna;
    // The error list a person reads and closes.
    int listBledow = 0;
    QTimer bledy;
    bledy.setInterval(30);
    QObject::connect(&bledy, &QTimer::timeout, [&] {
        if (auto *l = qobject_cast<TFrmBledyJB *>(QApplication::activeModalWidget()); l && l->isVisible()) {
            ++listBledow;
            l->btnZamknij->click();
        }
    });
    bledy.start();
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
        // The verdict: the sums typed by hand break the rules, the others are right.
        if (!GetParam().bledy)
            odpowiedzi->dodaj(QStringLiteral("Dane poprawne."), QStringLiteral("OK"));
        ASSERT_TRUE(klawiatura::kliknij(&f, QStringLiteral("Weryfikacja")));
        klawiatura::czekaj(100);
        EXPECT_EQ(listBledow, GetParam().bledy ? 1 : 0);
        okna.okna.clear();
        // The wizard tells the verdict again on its way, and the end.
        if (!GetParam().bledy)
            odpowiedzi->dodaj(QStringLiteral("Dane poprawne."), QStringLiteral("OK"));
        odpowiedzi->dodaj(QStringLiteral("Zatwierdzanie zakończone."), QStringLiteral("OK"));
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
    const QString tekst = okna.tekst();
    for (const char *kwota : {"1 234,56", "78,00", "9,10"})
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(kwota))) << kwota << "\n" << tekst.toStdString();

    // Opened again: approved, with what was typed.
    otworzForme(
        [&](TFrmKomorkiJB &f) {
            EXPECT_EQ(f.BtnWeryfikuj->text(), QStringLiteral("Błędy"));
            for (auto it = wpisane.begin(); it != wpisane.end(); ++it)
                EXPECT_DOUBLE_EQ(kwota(f.Komorka(it.key())), it.value()) << it.key().toStdString();
        },
        false);
    const auto naglowek = wierszeSesji(
        QStringLiteral("SELECT DATAZAK, IDSPRAW FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = ? AND ROK = ?"),
        {QString::fromLatin1(GetParam().typ), rok()});
    ASSERT_EQ(naglowek.size(), 1);
    EXPECT_EQ(naglowek.at(0).at(0).toDate(), QDate::currentDate());
    // Stored as typed.
    for (auto it = wpisane.begin(); it != wpisane.end(); ++it) {
        const auto w = wierszeSesji(QStringLiteral("SELECT %1 FROM %2 WHERE IDSPRAW = ?")
                                        .arg(it.key(), QString::fromLatin1(GetParam().tabela)),
                                    {naglowek.at(0).at(1)});
        ASSERT_EQ(w.size(), 1) << it.key().toStdString();
        EXPECT_DOUBLE_EQ(w.at(0).at(0).toDouble(), it.value()) << it.key().toStdString();
    }
    bladDMJB::UstawFolderRegul(QString());
}

INSTANTIATE_TEST_SUITE_P(KlawiaturaDlug, KomorkiZKlawiatury,
                         // (The forms that compute no sums: the total typed beside its
                         // first item breaks the rule of the total's caption. The
                         // year 2007 is verified by the rules in force the day after
                         // it: the liabilities' of 2008, and for both the program's
                         // sums of the captions of the forms until 2007.)
                         ::testing::Values(Forma{"Z", "Z", false, "BtnInpZ", "Rb-Z", "JBZ2", false},
                                           Forma{"ZPrzed2008", "Z", true, "BtnInpZ", "Rb-Z", "JBZ2", true},
                                           Forma{"NPrzed2008", "N", true, "BtnInpN", "Rb-N", "JBN2", true},
                                           Forma{"PRBN", "PRBN", false, "BtnInpPRBN", "Należności (BP)", "JBPRBN", true},
                                           Forma{"PRBZ", "PRBZ", false, "BtnInpPRBZ", "Zobowiązania (BP)", "JBPRBZE", true}),
                         [](const auto &i) { return std::string(i.param.nazwa); });

// A total of Rb-Z past the range of its cell (two items of a sum, each in
// range, 99 999 999 999,99 and 1): told once on the real box naming the total's cell as the form
// labels it, no total written (the sums keep what they held), nothing in
// except.log; an amount back in range lets the totals follow again and the
// report is saved with them. Both tabs that sum their cells.
class SumyZPozaZakresem : public OknoDlugu,
                         public ::testing::WithParamInterface<std::tuple<const char *, const char *, const char *>> {};

TEST_P(SumyZPozaZakresem, IsToldNamingItsCellAndNothingIsWritten)
{
    const char *pierwsza = std::get<0>(GetParam()), *druga = std::get<1>(GetParam()), *suma = std::get<2>(GetParam());
    przygotuj({QStringLiteral("Z")});
    if (HasFatalFailure())
        return;
    QTemporaryDir folder;
    TAppException dziennik;
    dziennik.setErrorLog(folder.filePath(QStringLiteral("except.log")));
    ZDutils::UstawAppException(&dziennik);
    const auto bezDziennika = qScopeGuard([] { ZDutils::UstawAppException(nullptr); });
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    QString komunikat, etykieta;
    ASSERT_TRUE(otworzFormularz("BtnInpZ", [&](TFrmKomorkiJB &f) {
        auto *z = qobject_cast<TFrmInpZ21JB *>(&f);
        ASSERT_NE(z, nullptr);
        etykieta = z->Logika().Modul().MemZ2->fieldByName(QString::fromLatin1(suma)).displayLabel();
        const auto wpisz = [&](const char *nazwa, const QString &tekst) {
            QLineEdit *e = f.Komorka(QString::fromLatin1(nazwa));
            ASSERT_NE(e, nullptr) << nazwa;
            for (int i = 0; i < f.PCtrl->count(); ++i)
                if (f.PCtrl->widget(i)->isAncestorOf(e))
                    f.PCtrl->setCurrentIndex(i);
            e->setFocus();
            klawiatura::czekaj(5);
            ASSERT_EQ(komorka(), e) << nazwa;
            klawiatura::wpisz(tekst);
            klawiatura::czekaj(30);
        };
        QLineEdit *sumaE = f.Komorka(QString::fromLatin1(suma));
        ASSERT_NE(sumaE, nullptr);
        wpisz(pierwsza, QStringLiteral("99999999999,99\t"));
        EXPECT_DOUBLE_EQ(kwota(sumaE), 99999999999.99) << sumaE->text().toStdString();
        odpowiedzi->dodaj(QStringLiteral("wychodzi poza zakres"), QStringLiteral("OK"));
        wpisz(druga, QStringLiteral("1\t"));
        ASSERT_TRUE(klawiatura::czekajNa([&] { return odpowiedzi->oczekujace() == 0; }))
            << odpowiedzi->nieoczekiwane().join(QLatin1Char('|')).toStdString();
        komunikat = odpowiedzi->pytania().constLast().tekst;
        // Nothing written: the total keeps what it held, the item what was typed.
        EXPECT_DOUBLE_EQ(kwota(sumaE), 99999999999.99) << sumaE->text().toStdString();
        EXPECT_DOUBLE_EQ(kwota(f.Komorka(QString::fromLatin1(druga))), 1);
        // Told once while the same stays: another cell left asks nothing.
        const auto pytan = odpowiedzi->pytania().size();
        wpisz(pierwsza, QStringLiteral("99999999999,99\t"));
        klawiatura::czekaj(50);
        EXPECT_EQ(odpowiedzi->pytania().size(), pytan) << odpowiedzi->pytania().constLast().tekst.toStdString();
        // Back in range: the totals follow again.
        wpisz(pierwsza, QStringLiteral("100\t"));
        EXPECT_DOUBLE_EQ(kwota(sumaE), 101) << sumaE->text().toStdString();
        EXPECT_TRUE(klawiatura::kliknij(&f, QStringLiteral("Zamknij")));
    }));
    EXPECT_FALSE(etykieta.isEmpty());
    EXPECT_NE(etykieta, QString::fromLatin1(suma));
    EXPECT_TRUE(komunikat.contains(QStringLiteral("\"%1\"").arg(etykieta))) << komunikat.toStdString();
    EXPECT_TRUE(QString(komunikat).replace(QChar(0x00A0), QLatin1Char(' ')).contains(QStringLiteral("100 000 000 000,99")))
        << komunikat.toStdString();
    EXPECT_FALSE(komunikat.contains(QString::fromLatin1(suma))) << komunikat.toStdString();
    EXPECT_FALSE(komunikat.startsWith(QStringLiteral("Wartość"))) << komunikat.toStdString();
    EXPECT_FALSE(QFile::exists(dziennik.ErrorLog())) << dziennik.ErrorLog().toStdString();
    const auto zapisane = wierszeSesji(QStringLiteral("SELECT Z.%1 FROM JBZ2 Z, JBSPRAWOZD S WHERE S.IDSPRAW = Z.IDSPRAW "
                                                      "AND S.ID_JB = 1 AND S.TYPSPR = 'Z'")
                                           .arg(QString::fromLatin1(suma)));
    ASSERT_EQ(zapisane.size(), 1);
    EXPECT_DOUBLE_EQ(zapisane.at(0).at(0).toDouble(), 101);
}

INSTANTIATE_TEST_SUITE_P(KlawiaturaDlug, SumyZPozaZakresem,
                         ::testing::Values(std::tuple{"E3KR", "E3KP", "E3KF"}, std::tuple{"F2R", "F2P", "F2F"}),
                         [](const auto &i) { return std::string(std::get<2>(i.param)); });

// A row of a list whose dates are out of order, left with a key: the check
// refuses it, and the box is told once the key has been handled (never from
// inside the grid's key or row change), with the grid back on the row and
// the column to mend selected; the row stays to be mended.
struct ListaDat {
    const char *nazwa;
    const char *typ;
    bool przed2008;
    const char *launcher;
    const char *strona;
    const char *siatka;
    const char *kolumna;
    const char *komunikat;
};

void PrintTo(const ListaDat &l, std::ostream *os)
{
    *os << l.nazwa;
}

class DatyListy : public OknoDlugu, public ::testing::WithParamInterface<ListaDat> {};

TEST_P(DatyListy, ARefusedRowIsToldAfterTheKeyWithItsColumnSelected)
{
    const ListaDat &p = GetParam();
    if (p.przed2008) {
        przygotuj2007({QString::fromLatin1(p.typ)});
    } else {
        planPRBZ();
        przygotuj({QString::fromLatin1(p.typ)});
    }
    if (HasFatalFailure())
        return;
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    bool wKlawiszu = false, pokazany = false, pokazanyWKlawiszu = false;
    QString tekst;
    // The box, answered as a person answers it, noting whether the key was still being handled.
    QTimer zegar;
    zegar.setInterval(5);
    QObject::connect(&zegar, &QTimer::timeout, [&] {
        auto *b = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!b || !b->isVisible() || pokazany)
            return;
        pokazany = true;
        pokazanyWKlawiszu = wKlawiszu;
        tekst = b->text();
        QTimer::singleShot(0, b, [b = QPointer<QMessageBox>(b)] { klawiatura::kliknij(b, QStringLiteral("OK")); });
    });
    const bool otwarta = otworzFormularz(p.launcher, [&](TFrmKomorkiJB &f) {
        auto *g = f.findChild<db::DataGrid *>(QString::fromLatin1(p.siatka));
        ASSERT_NE(g, nullptr);
        f.PCtrl->setCurrentWidget(f.findChild<QWidget *>(QString::fromLatin1(p.strona)));
        g->setFocus();
        klawiatura::czekaj(20);
        db::DataSet &ds = *g->dataSource()->dataSet();
        ds.append();
        if (QLatin1String(p.typ) == QLatin1String("PRBZ")) {
            ds.fieldByName(QStringLiteral("KZN")).setValue(1000.0);
            ds.fieldByName(QStringLiteral("KZW")).setAsString(QStringLiteral("PLN"));
            ds.fieldByName(QStringLiteral("KDZ")).setAsDate(QDate(2020, 3, 1));
            ds.fieldByName(QStringLiteral("KDS")).setAsDate(QDate(2019, 3, 1));
        } else {
            ds.fieldByName(QStringLiteral("ZBAS")).setAsDate(QDate(2009, 3, 1));
            ds.fieldByName(QStringLiteral("ZBAZ")).setAsDate(QDate(2008, 3, 1));
        }
        klawiatura::czekaj(20);
        zegar.start();
        // The key itself, delivered to the grid; the events it posts run afterwards.
        wKlawiszu = true;
        QTest::keyClick(g, Qt::Key_Down);
        wKlawiszu = false;
        ASSERT_TRUE(klawiatura::czekajNa([&] { return pokazany; }));
        klawiatura::czekaj(50);
        zegar.stop();
        EXPECT_FALSE(pokazanyWKlawiszu) << "told from inside the key";
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(p.komunikat))) << tekst.toStdString();
        EXPECT_TRUE(ds.isEditing());
        EXPECT_EQ(klawiatura::fokus(), g);
        EXPECT_EQ(g->currentIndex().column(), TFrmKomorkiJB::KolumnaPola(g, QString::fromLatin1(p.kolumna)));
        ds.cancel();
    });
    ASSERT_TRUE(otwarta);
}

INSTANTIATE_TEST_SUITE_P(KlawiaturaDlug, DatyListy,
                         ::testing::Values(ListaDat{"ZPrzed2008", "Z", true, "BtnInpZ", "TsCzesc5", "GridZB", "ZBAZ",
                                                    "Data zakończenia spłaty jest wcześniejsza od daty rozpoczęcia spłaty."},
                                           ListaDat{"PRBZ", "PRBZ", false, "BtnInpPRBZ", "TabKZ", "GridKZ", "KDS",
                                                    "Data spłaty kredytu jest wcześniejsza od daty jego zaciągnięcia."}),
                         [](const auto &i) { return std::string(i.param.nazwa); });

// The first row of a debt list begun every way a person begins it (Down,
// Insert, a click into the empty list and typing, typing at once; these
// forms' navigator has no "+"): no question before typing, the row keyed
// from the list's first column a person types into, stored by "Zamknij" and
// shown again on reopening. The securities take their instrument typed, or
// from the instrument chooser with keys (F5 opens it on "s", Down and Enter
// choose, Esc keeps "s"), or after a code the chooser does not offer has been
// told.
struct PierwszyWierszListy {
    const char *nazwa;
    const char *typ;
    bool przed2008;
    const char *launcher;
    const char *strona;
    const char *siatka;
    const char *tabela;     // where the list's rows are stored
    const char *klawisze;   // typed from the first column the row is keyed in
    const char *pola;       // the fields compared, "A;B"
    const char *wartosci;   // what they hold: amounts with two decimals, dates yyyy-MM-dd
    const char *pytanie = nullptr;   // a box told while the row is keyed, answered "OK"
};

void PrintTo(const PierwszyWierszListy &l, std::ostream *os)
{
    *os << l.nazwa;
}

// A stored or shown value as the table of cases writes it.
QString wartoscListyDlugu(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return v.toDateTime().date().toString(Qt::ISODate);
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(v.toDouble(), 'f', 2);
    default:
        return v.toString().trimmed();
    }
}

class PierwszyWierszDlugu : public OknoDlugu, public ::testing::WithParamInterface<PierwszyWierszListy> {};

TEST_P(PierwszyWierszDlugu, FirstRowBegunEveryWayIsKeyedSavedAndShownAgain)
{
    const PierwszyWierszListy &p = GetParam();
    const QString typ = QString::fromLatin1(p.typ);
    if (p.przed2008) {
        przygotuj2007({typ});
    } else {
        if (typ == QLatin1String("PRBZ"))
            planPRBZ();
        przygotuj({typ});
    }
    if (HasFatalFailure())
        return;
    const QStringList pola = QString::fromLatin1(p.pola).split(QLatin1Char(';'));
    const QStringList oczekiwane = QString::fromUtf8(p.wartosci).split(QLatin1Char(';'));
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    for (const SposobPoczatku &s : kSposobyPoczatku) {
        if (s.sposob == PoczatekWiersza::Nawigator)
            continue;
        // F5 works on the row the list stands on: an empty list has none
        // until Down or Insert begins it.
        if (!s.przedPisaniem() && QString::fromUtf8(p.klawisze).startsWith(QLatin1String("{F5}")))
            continue;
        SCOPED_TRACE(s.nazwa);
        // The list of the way before emptied (the report stays).
        sql(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(p.tabela)));
        const bool otwarta = otworzFormularz(p.launcher, [&](TFrmKomorkiJB &f) {
            auto *g = f.findChild<db::DataGrid *>(QString::fromLatin1(p.siatka));
            ASSERT_NE(g, nullptr);
            f.PCtrl->setCurrentWidget(f.findChild<QWidget *>(QString::fromLatin1(p.strona)));
            g->setFocus();
            klawiatura::czekaj(30);
            db::DataSet &ds = *g->dataSource()->dataSet();
            ASSERT_TRUE(ds.isEmpty());
            const int pytan = int(odpowiedzi->pytania().size());
            zacznijPierwszyWiersz(g, nullptr, s.sposob);
            EXPECT_EQ(int(odpowiedzi->pytania().size()), pytan) << "a question before anything was typed";
            if (s.przedPisaniem())
                EXPECT_TRUE(ds.isEditing());
            if (p.pytanie)
                odpowiedzi->dodaj(QString::fromUtf8(p.pytanie), QStringLiteral("OK"));
            wpiszKlawisze(QString::fromUtf8(p.klawisze));
            klawiatura::nacisnij(Qt::Key_Up);
            klawiatura::czekaj(50);
            EXPECT_EQ(int(odpowiedzi->pytania().size()), pytan + (p.pytanie ? 1 : 0)) << "questions while the row was typed: "
                                                                << [&] {
                                                                       QStringList t;
                                                                       for (const auto &q : odpowiedzi->pytania())
                                                                           t << q.tekst;
                                                                       return t.join(QLatin1String(" | ")).toStdString();
                                                                   }();
            // One row shown (the first row stays being keyed: Up does not leave it).
            EXPECT_EQ(g->model()->rowCount(), 1);
            EXPECT_TRUE(klawiatura::kliknij(&f, QStringLiteral("&Zamknij")));
            klawiatura::czekaj(100);
        });
        ASSERT_TRUE(otwarta);
        EXPECT_TRUE(odpowiedzi->nieoczekiwane().isEmpty());
        const auto zapisane = wiersze(QStringLiteral("SELECT %1 FROM %2 WHERE IDSPRAW IN (SELECT IDSPRAW FROM JBSPRAWOZD "
                                                     "WHERE ID_JB = 1 AND TYPSPR = ?)")
                                          .arg(pola.join(QLatin1String(", ")), QString::fromLatin1(p.tabela)),
                                      {typ});
        ASSERT_EQ(zapisane.size(), 1);
        QStringList odczytane;
        for (const QVariant &v : zapisane.at(0))
            odczytane << wartoscListyDlugu(v);
        EXPECT_EQ(odczytane, oczekiwane);
        ASSERT_TRUE(otworzFormularz(p.launcher, [&](TFrmKomorkiJB &f) {
            auto *g = f.findChild<db::DataGrid *>(QString::fromLatin1(p.siatka));
            ASSERT_NE(g, nullptr);
            const db::DataSet &ds = *g->dataSource()->dataSet();
            ASSERT_EQ(ds.recordCount(), 1);
            QStringList pokazane;
            for (const QString &pole : pola)
                pokazane << wartoscListyDlugu(ds.rowValue(0, ds.fieldByName(pole).index()));
            EXPECT_EQ(pokazane, oczekiwane);
            EXPECT_TRUE(klawiatura::kliknij(&f, QStringLiteral("&Zamknij")));
            klawiatura::czekaj(50);
        }));
    }
}

INSTANTIATE_TEST_SUITE_P(KlawiaturaDlug, PierwszyWierszDlugu,
                         ::testing::Values(PierwszyWierszListy{"PRBZKredyty", "PRBZ", false, "BtnInpPRBZ", "TabKZ", "GridKZ",
                                                               "JBPRBZK", "1\t1000,5\t\ts\t2,5\t01.03.2019\t01.03.2020\t",
                                                               "LP;KZN;KZW;KZO;KZP;KDZ;KDS",
                                                               "1;1000.50;PLN;s;2.50;2019-03-01;2020-03-01"},
                                           PierwszyWierszListy{"ZPrzed2008Umowy", "Z", true, "BtnInpZ", "TsCzesc5", "GridZB",
                                                               "JBZ2ZB", "1000\t01.02.2007\t01.03.2008\t01.03.2009\t",
                                                               "LP;ZBAN;ZBAP;ZBAS;ZBAZ",
                                                               "1;1000.00;2007-02-01;2008-03-01;2009-03-01"},
                                           PierwszyWierszListy{"PRBZPapieryWpisane", "PRBZ", false, "BtnInpPRBZ", "TabPW",
                                                               "GridPW", "JBPRBZP", "z\t1000,5\t\t01.03.2019\t01.03.2020\t",
                                                               "LP;PRI;PWN;PWE;PDE;PDW",
                                                               "1;z;1000.50;PLN;2019-03-01;2020-03-01"},
                                           PierwszyWierszListy{"PRBZPapieryZListyF5", "PRBZ", false, "BtnInpPRBZ", "TabPW",
                                                               "GridPW", "JBPRBZP",
                                                               "{F5}{Down}{Enter}\t1000,5\t\t01.03.2019\t01.03.2020\t",
                                                               "LP;PRI;PWN;PWE;PDE;PDW",
                                                               "1;z;1000.50;PLN;2019-03-01;2020-03-01"},
                                           PierwszyWierszListy{"PRBZPapieryNieznanyKod", "PRBZ", false, "BtnInpPRBZ", "TabPW",
                                                               "GridPW", "JBPRBZP",
                                                               "x\t{Down}{Enter}1000,5\t\t01.03.2019\t01.03.2020\t",
                                                               "LP;PRI;PWN;PWE;PDE;PDW",
                                                               "1;z;1000.50;PLN;2019-03-01;2020-03-01",
                                                               "Podaj wartość ze słownika."},
                                           PierwszyWierszListy{"ZPrzed2008PapieryZListyF5", "Z", true, "BtnInpZ", "TsPapiery",
                                                               "GridPW", "JBZ2PW",
                                                               "{F5}{Down}{Down}{Enter}\t1000\t\t01.02.2007\t01.03.2008\t",
                                                               "LP;PI;PWN;PWE;PDE;PDW",
                                                               "1;i;1000.00;PLN;2007-02-01;2008-03-01"},
                                           PierwszyWierszListy{"ZPrzed2008PapieryNieznanyKod", "Z", true, "BtnInpZ", "TsPapiery",
                                                               "GridPW", "JBZ2PW",
                                                               "x\t{Esc}1000\t\t01.02.2007\t01.03.2008\t",
                                                               "LP;PI;PWN;PWE;PDE;PDW",
                                                               "1;s;1000.00;PLN;2007-02-01;2008-03-01",
                                                               "Podaj wartość ze słownika."}),
                         [](const auto &i) { return std::string(i.param.nazwa); });

} // namespace
