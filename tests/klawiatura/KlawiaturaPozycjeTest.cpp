// The position-list debt reports (Rb-N from 2008, Rb-ZN) keyed as a person
// keys them: begun from the main window's launcher, amounts typed over the
// "0,00" of the cells with Tab, Enter and the arrows between them, closed with
// "&Zamknij" and opened again to see what was stored; and the whole way of a
// report: keyed, a wrong amount told on the real message box and typed again,
// verified, approved through the wizard, printed to PDF, closed and opened
// again, on both storages.
#include "FormularzKlawiatury.h"
#include "OknaZatwierdzenia.h"

#include "reports/framework/formularz/pozycje/FormularzPozycji.h"
#include "platform/dbui/DataGrid.h"

#include <QScopeGuard>


namespace {

using namespace klawiatura;

struct FormularzPozycjiKlawiatury {
    const char *typ;
    const char *launcher;
    const char *tytul;     // what the form's title starts with
    const char *wiersze;   // the stored rows of part A: "<table> WHERE [condition AND]"
};

class KlawiaturaPozycji : public FormularzKlawiatury, public ::testing::WithParamInterface<FormularzPozycjiKlawiatury> {
protected:
    // The report of the type begun afresh; Rb-ZN is planned for the unit (its
    // budget part 85), as the plan of the period holds it.
    void przygotujForme()
    {
        if (QLatin1String(GetParam().typ) == QLatin1String("ZN"))
            sql("INSERT INTO JBSPRAWPLAN (PODTYP, ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, DZIAL, ROZDZIAL, VAL1, VAL2) "
                "VALUES (9, 7, 1, '19', '4', 0, 'ZN', '', '', '85', '')");
        przygotuj({QString::fromLatin1(GetParam().typ)});
    }
    // Part A's amount of the position (its dictionary row) in the field, as stored.
    QVariant zapisana(const QString &pozycja, const QString &pole)
    {
        const auto r = wierszeSesji(QStringLiteral("SELECT %1 FROM %2 ID_S_SPRPO = ? AND IDSPRAW = "
                                                   "(SELECT IDSPRAW FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = ?)")
                                        .arg(pole, QString::fromLatin1(GetParam().wiersze)),
                                    {pozycja.toInt(), QString::fromLatin1(GetParam().typ)});
        return r.size() == 1 ? r.at(0).at(0) : QVariant();
    }

    static QString symbolBiezacy(const db::DataSet &d) { return d.fieldByName(QStringLiteral("JESTU")).asString().trimmed(); }
    // The dictionary row of the current position: what the stored row is found by.
    static QString pozycjaBiezaca(const db::DataSet &d) { return d.fieldByName(QStringLiteral("ID_S_SPRPO")).asString().trimmed(); }
};

// Three cells of the first row that may be typed into: typed left to right,
// each amount replacing the "0,00" shown, Tab between the first two and
// Enter after the last; what is typed is what is stored.
TEST_P(KlawiaturaPozycji, AmountsTypedOverZeroAreStoredAsTyped)
{
    const FormularzPozycjiKlawiatury &p = GetParam();
    przygotujForme();
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    const QStringList pola = {QStringLiteral("KR"), QStringLiteral("KP"), QStringLiteral("KS")};
    const QList<double> kwoty = {5230.0, 12.5, 7};
    QString symbol;
    ASSERT_TRUE(otworzFormularz(p.launcher, [&](TFrmInpJB &f) {
        auto *forma = qobject_cast<TFrmInpPozycjiJB *>(&f);
        ASSERT_NE(forma, nullptr);
        EXPECT_TRUE(f.windowTitle().startsWith(QString::fromUtf8(p.tytul))) << f.windowTitle().toStdString();
        SiatkaPozycji &czesc = *forma->Czesci[0];
        ASSERT_TRUE(fokusNa(czesc.Siatka));
        klawiatura::czekaj(50);
        ASSERT_EQ(czesc.PoleBiezace(), pola.first()) << "the cursor does not stand on the first column to type into";
        const db::DataSet &d = *forma->Modul().Czesc(0);
        symbol = symbolBiezacy(d);
        ASSERT_FALSE(symbol.isEmpty());
        // The cell shows zero; what is typed replaces it.
        klawiatura::wpisz(QStringLiteral("5230,00\t12,5\t7\n"), 5);
        klawiatura::czekaj(50);
        for (int i = 0; i < pola.size(); ++i)
            EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("JESTU"), symbol, pola.at(i)).toDouble(), kwoty.at(i)) << pola.at(i).toStdString();
        zamknij(f);
    }));
    ASSERT_FALSE(symbol.isEmpty());
    // Opened again: the stored rows.
    ASSERT_TRUE(otworzFormularz(p.launcher, [&](TFrmInpJB &f) {
        auto *forma = qobject_cast<TFrmInpPozycjiJB *>(&f);
        ASSERT_NE(forma, nullptr);
        const db::DataSet &d = *forma->Modul().Czesc(0);
        for (int i = 0; i < pola.size(); ++i)
            EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("JESTU"), symbol, pola.at(i)).toDouble(), kwoty.at(i)) << pola.at(i).toStdString();
        zamknij(f);
    }));
}

// "Weryfikacja" checks what is stored: the rows typed are written before
// the rules run, while the form stays open.
TEST_P(KlawiaturaPozycji, VerificationStoresTheRowsItChecks)
{
    const FormularzPozycjiKlawiatury &p = GetParam();
    przygotujForme();
    if (HasFatalFailure())
        return;
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    ASSERT_TRUE(otworzFormularz(p.launcher, [&](TFrmInpJB &f) {
        auto *forma = qobject_cast<TFrmInpPozycjiJB *>(&f);
        ASSERT_NE(forma, nullptr);
        SiatkaPozycji &czesc = *forma->Czesci[0];
        ASSERT_TRUE(fokusNa(czesc.Siatka));
        klawiatura::czekaj(50);
        const QString pozycja = pozycjaBiezaca(*forma->Modul().Czesc(0)), pole = czesc.PoleBiezace();
        klawiatura::wpisz(QStringLiteral("1234,56\t"), 5);
        klawiatura::czekaj(30);
        odpowiedzi->dodaj(QStringLiteral("Dane poprawne."), QStringLiteral("OK"));
        ASSERT_TRUE(klawiatura::kliknij(&f, QStringLiteral("Weryfikacja")));
        ASSERT_TRUE(klawiatura::czekajNa([&] { return odpowiedzi->oczekujace() == 0; }, 10000));
        klawiatura::czekaj(50);
        EXPECT_DOUBLE_EQ(zapisana(pozycja, pole).toDouble(), 1234.56) << "checked, yet not stored";
        zamknij(f);
    }));
}

// A row whose totals go past the range of their cells (±100 000 000 000,00):
// told once, in amounts written as amounts, while every key after it moves
// on; no part is left in edit and no amount typed is lost; once the amounts
// are back in range the totals of the row and of its parents follow at once,
// and the stored report holds them.
TEST_P(KlawiaturaPozycji, TotalsPastTheirRangeAreToldOnceAndFollowAgainOnceBackInRange)
{
    const FormularzPozycjiKlawiatury &p = GetParam();
    przygotujForme();
    if (HasFatalFailure())
        return;
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    QString komunikat, pozycja, symbol, kolumna;
    ASSERT_TRUE(otworzFormularz(p.launcher, [&](TFrmInpJB &f) {
        auto *forma = qobject_cast<TFrmInpPozycjiJB *>(&f);
        ASSERT_NE(forma, nullptr);
        SiatkaPozycji &czesc = *forma->Czesci[0];
        const db::DataSet &a = *forma->Modul().Czesc(0);
        const db::DataSet &b = *forma->Modul().Czesc(1);
        ASSERT_TRUE(fokusNa(czesc.Siatka));
        czekaj(50);
        ASSERT_EQ(czesc.PoleBiezace(), QStringLiteral("KR"));
        pozycja = pozycjaBiezaca(a);
        symbol = symbolBiezacy(a);
        kolumna = a.fieldByName(QStringLiteral("K_0")).displayLabel();
        const auto kwota = [&](const char *pole) {
            return wartosc(a, QStringLiteral("ID_S_SPRPO"), pozycja, QString::fromLatin1(pole)).toDouble();
        };
        const auto naglowek = [&] {
            // Part A's first row: a top position, the sum of the rows under it.
            return a.rowValue(0, a.fieldByName(QStringLiteral("K_0")).index()).toDouble();
        };
        wpisz(QStringLiteral("99999999999,99\t"), 5);
        czekaj(50);
        EXPECT_DOUBLE_EQ(kwota("K_0"), 99999999999.99);
        // The next amount puts the row's totals past the range: told, once.
        odpowiedzi->dodaj(QStringLiteral("wychodzi poza zakres"), QStringLiteral("OK"));
        const qsizetype bylo = odpowiedzi->pytania().size();
        wpisz(QStringLiteral("20000\t"), 5);
        ASSERT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; }, 3000)) << "the total past its range went unsaid";
        czekaj(50);
        komunikat = odpowiedzi->pytania().value(bylo).tekst;
        EXPECT_FALSE(a.isEditing()) << "part A left in edit";
        EXPECT_FALSE(b.isEditing()) << "part B left in edit";
        EXPECT_DOUBLE_EQ(kwota("KR"), 99999999999.99);
        EXPECT_DOUBLE_EQ(kwota("KP"), 20000.0);
        // The keys after it move on and tell nothing more.
        for (Qt::Key k : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Down, Qt::Key_Up, Qt::Key_Left, Qt::Key_Left}) {
            nacisnij(k);
            czekaj(30);
        }
        EXPECT_FALSE(a.isEditing()) << "part A left in edit";
        EXPECT_EQ(pozycjaBiezaca(a), pozycja);
        ASSERT_EQ(czesc.PoleBiezace(), QStringLiteral("KR"));
        // Back in range: the totals follow at once, the parents' as well.
        wpisz(QStringLiteral("50000000000\t"), 5);
        czekaj(50);
        EXPECT_TRUE(czekajNa([&] { return kwota("K_0") == 50000020000.0; }, 2000))
            << "K_0 stands at " << std::fixed << kwota("K_0");
        EXPECT_DOUBLE_EQ(kwota("KF"), 50000020000.0);
        EXPECT_DOUBLE_EQ(kwota("KO"), 50000020000.0);
        EXPECT_DOUBLE_EQ(naglowek(), 50000020000.0);
        EXPECT_FALSE(a.isEditing()) << "part A left in edit";
        EXPECT_EQ(int(odpowiedzi->pytania().size()), bylo + 1) << "told more than once";
        zamknij(f);
    }));
    EXPECT_TRUE(komunikat.contains(QStringLiteral("100\u00A0000\u00A0019\u00A0999,99"))) << komunikat.toStdString();
    EXPECT_TRUE(komunikat.contains(QStringLiteral("100\u00A0000\u00A0000\u00A0000,00"))) << komunikat.toStdString();
    EXPECT_FALSE(komunikat.contains(QStringLiteral("e+"))) << komunikat.toStdString();
    // The row typed into, and the column as its header names it.
    EXPECT_TRUE(komunikat.contains(QStringLiteral("w wierszu %1,").arg(symbol))) << komunikat.toStdString();
    EXPECT_TRUE(komunikat.contains(QStringLiteral("\"%1\"").arg(kolumna))) << komunikat.toStdString();
    EXPECT_TRUE(kolumna.endsWith(QStringLiteral("(kol. 2)"))) << kolumna.toStdString();
    // The stored report: what was typed last and its totals.
    EXPECT_DOUBLE_EQ(zapisana(pozycja, QStringLiteral("KR")).toDouble(), 50000000000.0);
    EXPECT_DOUBLE_EQ(zapisana(pozycja, QStringLiteral("KP")).toDouble(), 20000.0);
    EXPECT_DOUBLE_EQ(zapisana(pozycja, QStringLiteral("K_0")).toDouble(), 50000020000.0);
}

// A total past the range of its cell never reaches the database beside rows
// it disagrees with: "Weryfikacja" and "&Zamknij" each refuse the
// save with the total named (the form stays open, what was typed kept in
// it), and the stored report stays as it was, its totals the sums of its
// rows; once the amount is back in range "&Zamknij" stores the rows and
// their totals.
TEST_P(KlawiaturaPozycji, ASaveWithATotalPastItsRangeIsRefusedAndTheTypedRowsKept)
{
    const FormularzPozycjiKlawiatury &p = GetParam();
    przygotujForme();
    if (HasFatalFailure())
        return;
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    QString pozycja;
    ASSERT_TRUE(otworzFormularz(p.launcher, [&](TFrmInpJB &f) {
        auto *forma = qobject_cast<TFrmInpPozycjiJB *>(&f);
        ASSERT_NE(forma, nullptr);
        SiatkaPozycji &czesc = *forma->Czesci[0];
        const db::DataSet &a = *forma->Modul().Czesc(0);
        // A form a failed step leaves with a total past its range is let go
        // without saving, so that the test ends rather than waits on it.
        const auto wypusc = qScopeGuard([&] {
            if (f.isVisible() && HasFailure())
                f.QDialog::done(QDialog::Rejected);
        });
        ASSERT_TRUE(fokusNa(czesc.Siatka));
        czekaj(50);
        ASSERT_EQ(czesc.PoleBiezace(), QStringLiteral("KR"));
        pozycja = pozycjaBiezaca(a);
        const auto kwota = [&](const char *pole) {
            return wartosc(a, QStringLiteral("ID_S_SPRPO"), pozycja, QString::fromLatin1(pole)).toDouble();
        };
        odpowiedzi->dodaj(QStringLiteral("wychodzi poza zakres"), QStringLiteral("OK"));
        wpisz(QStringLiteral("99999999999,99\t20000\t"), 5);
        ASSERT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; }, 3000)) << "the total past its range went unsaid";
        czekaj(50);
        const struct {
            const char *co;
            std::function<void()> klik;
        } drogi[] = {
            {"Weryfikacja", [&] { EXPECT_TRUE(kliknij(&f, QStringLiteral("Weryfikacja"))); }},
            {"&Zamknij", [&] { f.ToolbarButton971->click(); }},
        };
        for (const auto &d : drogi) {
            SCOPED_TRACE(d.co);
            const QString tekst = odmowaZapisu(f, d.klik);
            EXPECT_TRUE(tekst.contains(QStringLiteral("wychodzi poza zakres"))) << tekst.toStdString();
            EXPECT_DOUBLE_EQ(kwota("KR"), 99999999999.99) << "the typed amount was lost";
            EXPECT_DOUBLE_EQ(kwota("KP"), 20000.0) << "the typed amount was lost";
            // Nothing of it stored: the stored row as the report was begun.
            for (const char *pole : {"KR", "KP", "K_0"})
                EXPECT_DOUBLE_EQ(zapisana(pozycja, QString::fromLatin1(pole)).toDouble(), 0.0) << pole;
        }
        // Back in range: closed and stored.
        ASSERT_TRUE(fokusNa(czesc.Siatka));
        for (int i = 0; i < 4 && czesc.PoleBiezace() != QLatin1String("KR"); ++i) {
            nacisnij(Qt::Key_Left);
            czekaj(30);
        }
        ASSERT_EQ(czesc.PoleBiezace(), QStringLiteral("KR"));
        ASSERT_EQ(pozycjaBiezaca(a), pozycja);
        wpisz(QStringLiteral("50000000000\t"), 5);
        czekaj(50);
        zamknij(f);
    }));
    EXPECT_DOUBLE_EQ(zapisana(pozycja, QStringLiteral("KR")).toDouble(), 50000000000.0);
    EXPECT_DOUBLE_EQ(zapisana(pozycja, QStringLiteral("KP")).toDouble(), 20000.0);
    EXPECT_DOUBLE_EQ(zapisana(pozycja, QStringLiteral("K_0")).toDouble(), 50000020000.0);
}

// The whole way of a report typed by a person: amounts over "0,00" with Tab,
// Enter and Down between them, a wrong amount told on the real box naming the
// cell as the form's header labels it and typed again in the same cell, Down
// on the last row, "Weryfikacja", "Zatwierdź" through the approval wizard with
// the printout asked for and written to PDF, closed, and opened again from the
// launcher: approved, showing and holding what was typed.
TEST_P(KlawiaturaPozycji, KeyedVerifiedApprovedPrintedAndOpenedAgain)
{
    POMIN_BEZ_PDFTOTEXT();
    const FormularzPozycjiKlawiatury &p = GetParam();
    przygotujForme();
    if (HasFatalFailure())
        return;
    sql("INSERT INTO ADRESAT (ADRESAT, ADRES) VALUES ('RIO', 'Regionalna Izba Obrachunkowa')");
    OknaZatwierdzenia okna;
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));

    QMap<QPair<QString, QString>, double> wpisane;   // (position's dictionary row, field) -> amount
    QString komunikat;
    QStringList przebieg;
    ASSERT_TRUE(otworzFormularz(p.launcher, [&](TFrmInpJB &f) {
        auto *forma = qobject_cast<TFrmInpPozycjiJB *>(&f);
        ASSERT_NE(forma, nullptr);
        SiatkaPozycji &czesc = *forma->Czesci[0];
        const db::DataSet &d = *forma->Modul().Czesc(0);
        ASSERT_TRUE(fokusNa(czesc.Siatka));
        czekaj(50);
        const auto wpisz1 = [&](const QString &tekst, double kwota) {
            wpisane.insert({pozycjaBiezaca(d), czesc.PoleBiezace()}, kwota);
            wpisz(tekst, 5);
            czekaj(30);
        };
        // Tab, then Enter: the next column of the row.
        wpisz1(QStringLiteral("1234,56\t"), 1234.56);
        EXPECT_EQ(czesc.PoleBiezace(), QStringLiteral("KP"));
        wpisz1(QStringLiteral("78\n"), 78);
        EXPECT_EQ(czesc.PoleBiezace(), QStringLiteral("KS"));
        // Down: the same column of the next position that is typed into.
        const QString pierwszy = pozycjaBiezaca(d);
        nacisnij(Qt::Key_Down);
        czekaj(30);
        EXPECT_NE(pozycjaBiezaca(d), pierwszy);
        EXPECT_EQ(czesc.PoleBiezace(), QStringLiteral("KS"));
        // A wrong amount: told on the real box, naming the cell as the
        // header labels it; the same cell is typed into again.
        const QString blednyWiersz = pozycjaBiezaca(d);
        odpowiedzi->dodaj(QStringLiteral("dwie cyfry po przecinku"), QStringLiteral("OK"));
        wpisz(QStringLiteral("12,345\t"), 5);
        ASSERT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; })) << "the wrong amount was taken";
        czekaj(50);
        komunikat = odpowiedzi->pytania().constLast().tekst;
        EXPECT_EQ(pozycjaBiezaca(d), blednyWiersz);
        EXPECT_EQ(czesc.PoleBiezace(), QStringLiteral("KS"));
        // The cell's editor is open again on what was typed.
        QLineEdit *edytor = nullptr;
        for (QLineEdit *e : czesc.Siatka->viewport()->findChildren<QLineEdit *>())
            if (e->isVisible())
                edytor = e;
        ASSERT_NE(edytor, nullptr) << "no cell editor after the refusal";
        EXPECT_EQ(QString(edytor->text()).replace(QLatin1Char('.'), QLatin1Char(',')), QStringLiteral("12,345"));
        nacisnij(Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(fokus(), edytor);
        wpisz1(QStringLiteral("9,1\n"), 9.1);
        EXPECT_EQ(odpowiedzi->pytania().size(), 2) << "typing again asked something";

        // Down on the last row stays there (Rb-ZN says so on a box).
        nacisnij(Qt::Key_PageDown);
        czekaj(30);
        const QString ostatni = pozycjaBiezaca(d);
        const bool mowi = QLatin1String(p.typ) == QLatin1String("ZN");
        if (mowi)
            odpowiedzi->dodaj(QStringLiteral("To już ostatnie pole tej tabeli sprawozdania."), QStringLiteral("OK"));
        nacisnij(Qt::Key_Down);
        czekajNa([&] { return odpowiedzi->oczekujace() == 0; }, 2000);
        czekaj(50);
        EXPECT_EQ(pozycjaBiezaca(d), ostatni);
        wpisz1(QStringLiteral("5\t"), 5);

        for (auto it = wpisane.begin(); it != wpisane.end(); ++it)
            EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("ID_S_SPRPO"), it.key().first, it.key().second).toDouble(), it.value())
                << it.key().first.toStdString() << " " << it.key().second.toStdString();

        // Verified, then approved through the wizard (which verifies again
        // and tells the end); the printout asked for.
        EXPECT_TRUE(okna.zweryfikujIZatwierdz(f, *odpowiedzi));
        przebieg << okna.okna;
        EXPECT_TRUE(czesc.Siatka->readOnly()) << "an approved report may still be typed into";
        zamknij(f);
    }));
    ASSERT_FALSE(HasFailure()) << przebieg.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(komunikat.contains(QStringLiteral("grupa III (kol. 7)"))) << komunikat.toStdString();
    EXPECT_FALSE(komunikat.contains(QStringLiteral("'KS'"))) << komunikat.toStdString();
    EXPECT_TRUE(okna.pdfZapisany) << przebieg.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(przebieg.contains(QStringLiteral("TfrmZatwWizJB"))) << przebieg.join(QLatin1Char(',')).toStdString();
    const QString tekst = okna.tekst();
    EXPECT_TRUE(tekst.contains(QStringLiteral("1 234,56"))) << tekst.toStdString();

    // What is stored, and what the form shows when opened again.
    for (auto it = wpisane.begin(); it != wpisane.end(); ++it)
        EXPECT_DOUBLE_EQ(zapisana(it.key().first, it.key().second).toDouble(), it.value())
            << it.key().first.toStdString() << " " << it.key().second.toStdString();
    ASSERT_TRUE(otworzFormularz(p.launcher, [&](TFrmInpJB &f) {
        auto *forma = qobject_cast<TFrmInpPozycjiJB *>(&f);
        ASSERT_NE(forma, nullptr);
        EXPECT_EQ(f.BtnWeryfikuj->text(), QStringLiteral("Błędy"));
        const db::DataSet &d = *forma->Modul().Czesc(0);
        for (auto it = wpisane.begin(); it != wpisane.end(); ++it)
            EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("ID_S_SPRPO"), it.key().first, it.key().second).toDouble(), it.value())
                << it.key().first.toStdString() << " " << it.key().second.toStdString();
        zamknij(f);
    }));
    const auto naglowek = wierszeSesji(QStringLiteral("SELECT DATAZAK FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = ?"),
                                       {QString::fromLatin1(p.typ)});
    ASSERT_EQ(naglowek.size(), 1);
    EXPECT_EQ(naglowek.at(0).at(0).toDate(), QDate::currentDate());
}

INSTANTIATE_TEST_SUITE_P(KlawiaturaPozycje, KlawiaturaPozycji,
                         ::testing::Values(FormularzPozycjiKlawiatury{"N", "BtnInpN", "Sprawozdanie o stanie należności wg tytułów - ", "JBN21 WHERE"},
                                           FormularzPozycjiKlawiatury{"ZN", "BtnInpZN", "Sprawozdanie o stanie zobowiązań oraz należności Skarbu Państwa",
                                                                      "JBZN2 WHERE PODTYPSPR = 'ZNZ' AND"}),
                         [](const auto &i) { return std::string(i.param.typ); });

} // namespace
