// The one-row revenue reports (the tax-income report P, the lost-income
// request U, Rb-ST) keyed as a person keys them: begun from the main
// window's launcher, a wrong amount refused on the real message box that
// names the field as the form labels it and typed again into the same field,
// amounts typed with Tab between them (one over the "0,00" a saved report
// shows), verified, approved through the wizard with the printout written to
// PDF, closed with "&Zamknij" and opened again to compare what the fields
// show with what the report's table holds.
#include "FormularzKlawiatury.h"
#include "OknaZatwierdzenia.h"

#include "reports/framework/formularz/wiersz/FormularzJednegoWiersza.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

struct FormularzWiersza {
    const char *typ;
    const char *launcher;
    const char *rok;      // the year of the report: the request U is made up to 2003 only
    const char *tabela;   // the report's table
    bool bledy;           // the amounts typed do not add up: the verification lists its findings
    const char *pola;     // how a finding names a field: as the form labels it
};

void PrintTo(const FormularzWiersza &f, std::ostream *os)
{
    *os << f.typ;
}

class KlawiaturaWiersza : public FormularzKlawiatury, public ::testing::WithParamInterface<FormularzWiersza> {
protected:
    static double kwota(const QLineEdit *e)
    {
        QString t = e->text();
        t.remove(QLatin1Char(' ')).remove(QChar(0x00A0)).replace(QLatin1Char(','), QLatin1Char('.'));
        return t.toDouble();
    }
    static QLineEdit *poleFokusu(const TFrmInpJednegoWiersza &f)
    {
        auto *e = qobject_cast<QLineEdit *>(klawiatura::fokus());
        return f.PolaKwot().contains(e) ? e : nullptr;
    }
    // What the report's table holds in `pole` for the current version of unit 1.
    QVariant zapisane(const QString &pole)
    {
        const FormularzWiersza &p = GetParam();
        const auto w = wierszeSesji(QStringLiteral("SELECT S.%1 FROM %2 S, JBSPRAWAKT A WHERE A.IDSPRAW = S.IDSPRAW AND "
                                                   "A.ID_JB = 1 AND A.TYPSPR = ? AND A.ROK = ?")
                                        .arg(pole, QLatin1String(p.tabela)),
                                    {QString::fromLatin1(p.typ), QString::fromLatin1(p.rok)});
        return w.size() == 1 ? w.at(0).value(0) : QVariant();
    }
    void przygotujFormularz()
    {
        const FormularzWiersza &p = GetParam();
        const QString typ = QString::fromLatin1(p.typ);
        // The report is among the reports of a fourth quarter (the request U is not by itself).
        sql("DELETE FROM JBS_TYPOKR WHERE TYPSPR = ? AND OKRES = '4'", {typ});
        sql("INSERT INTO JBS_TYPOKR (TYPSPR, OKRES, OKRES2, GMPW, PRZEKAZ, OBOW, PRZEKPUSTE) VALUES (?, '4', 0, 'GMPWZ', 1, 1, 1)",
            {typ});
        sql("INSERT INTO ADRESAT (ADRESAT, ADRES) VALUES ('RIO', 'Regionalna Izba Obrachunkowa')");
        if (QLatin1String(p.rok) == QLatin1String("19"))
            przygotuj({typ});
        else
            przygotujRok(p.rok, {typ});
    }
};

TEST_P(KlawiaturaWiersza, KeyedRefusedVerifiedApprovedPrintedAndOpenedAgain)
{
    POMIN_BEZ_PDFTOTEXT();
    const FormularzWiersza &p = GetParam();
    przygotujFormularz();
    if (HasFatalFailure())
        return;
    OknaZatwierdzenia okna;
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));

    QHash<QString, double> wpisane;   // by the row's field
    QString komunikat, napisy;
    QStringList przebieg;
    ASSERT_TRUE(otworzFormularz(p.launcher, [&](TFrmInpJB &f) {
        auto *forma = qobject_cast<TFrmInpJednegoWiersza *>(&f);
        ASSERT_NE(forma, nullptr);
        ASSERT_TRUE(klawiatura::czekajNa([&] { return poleFokusu(*forma) != nullptr; })) << "no amount field has the focus";
        for (const QLabel *l : forma->findChildren<QLabel *>())
            napisy += l->text().simplified() + QLatin1Char('\n');

        // A wrong amount: refused on the message box, which names the field as
        // the form labels it; after OK the same field has the focus with its
        // text selected, and what is typed again goes into it.
        QLineEdit *bledne = poleFokusu(*forma);
        odpowiedzi->dodaj(QStringLiteral("dwie cyfry"), QStringLiteral("OK"));
        klawiatura::wpisz(QStringLiteral("1,234\t"), 5);
        ASSERT_TRUE(klawiatura::czekajNa([&] { return odpowiedzi->oczekujace() == 0 && bledne->hasFocus(); }))
            << "focus: " << (klawiatura::fokus() ? klawiatura::fokus()->objectName().toStdString() : "none") << " typed: "
            << bledne->text().toStdString() << " in " << bledne->objectName().toStdString() ;
        klawiatura::czekaj(50);
        ASSERT_FALSE(odpowiedzi->pytania().isEmpty());
        komunikat = odpowiedzi->pytania().constLast().tekst;
        EXPECT_EQ(poleFokusu(*forma), bledne);
        EXPECT_EQ(bledne->selectedText(), bledne->text());
        klawiatura::wpisz(QStringLiteral("1234,5\t"), 5);
        wpisane.insert(forma->PoleKwoty(bledne), 1234.5);
        EXPECT_DOUBLE_EQ(kwota(bledne), 1234.5) << bledne->text().toStdString();
        EXPECT_NE(poleFokusu(*forma), bledne) << "Tab stayed in " << bledne->objectName().toStdString();

        // The next field, Tab on.
        QLineEdit *e = poleFokusu(*forma);
        ASSERT_NE(e, nullptr);
        klawiatura::wpisz(QStringLiteral("5230,00\t"), 5);
        wpisane.insert(forma->PoleKwoty(e), 5230);

        // Verified: saved (the amounts left empty are 0 from now on), the
        // findings listed or the data found correct.
        if (!p.bledy)
            odpowiedzi->dodaj(QStringLiteral("Dane poprawne"), QStringLiteral("OK"));
        ASSERT_TRUE(klawiatura::kliknij(&f, QStringLiteral("Weryfikacja")));
        klawiatura::czekaj(100);
        EXPECT_EQ(okna.okna.contains(QStringLiteral("TFrmBledyJB")), p.bledy) << okna.okna.join(QLatin1Char(',')).toStdString();
        // The findings name each field as the form shows it (P: its row and
        // column, "A1 kol.3", never the table's column "U1"; U: its row's
        // caption, "G. Skutki ...", never the bare field "G").
        for (const QString &pole : std::as_const(okna.polaBledow))
            EXPECT_TRUE(QRegularExpression(QString::fromLatin1(p.pola)).match(pole).hasMatch()) << pole.toStdString();
        EXPECT_EQ(okna.polaBledow.isEmpty(), !p.bledy) << okna.polaBledow.join(QLatin1Char('|')).toStdString();
        // Nor do their descriptions begin with the table's column ("U1;").
        for (const QVariantList &w : wierszeSesji(QStringLiteral("SELECT B.OPIS FROM JBBLEDY B, JBSPRAWOZD S WHERE "
                                                                 "B.IDSPRAW = S.IDSPRAW AND S.ID_JB = 1 AND S.TYPSPR = ?"),
                                                  {QString::fromLatin1(p.typ)}))
            EXPECT_FALSE(QRegularExpression(QStringLiteral("^(AA|A|UUU|UU|U)\\d+[A-Z]*;")).match(w.value(0).toString()).hasMatch())
                << w.value(0).toString().toStdString();
        // Back to the field after the last one typed: it shows "0,00", and what is typed replaces it.
        QLineEdit *zero = nullptr;
        for (QLineEdit *k : forma->PolaKwot())
            if (k->isEnabled() && !wpisane.contains(forma->PoleKwoty(k)) && forma->PolaKwot().indexOf(k) > forma->PolaKwot().indexOf(e)) {
                zero = k;
                break;
            }
        ASSERT_NE(zero, nullptr);
        EXPECT_EQ(zero->text(), QStringLiteral("0,00"));
        ASSERT_TRUE(fokusNa(zero));
        klawiatura::czekaj(30);
        EXPECT_EQ(zero->selectedText(), zero->text());
        klawiatura::wpisz(QStringLiteral("7\t"), 5);
        wpisane.insert(forma->PoleKwoty(zero), 7);
        for (QLineEdit *k : forma->PolaKwot()) {
            if (wpisane.contains(forma->PoleKwoty(k))) {
                EXPECT_DOUBLE_EQ(kwota(k), wpisane.value(forma->PoleKwoty(k))) << k->objectName().toStdString();
            }
        }

        // Approved through the wizard, the printout asked for.
        QStringList komunikaty = {QStringLiteral("Zatwierdzanie zakończone")};
        if (!p.bledy)
            komunikaty.prepend(QStringLiteral("Dane poprawne"));
        EXPECT_TRUE(okna.zatwierdz(f, *odpowiedzi, komunikaty));
        przebieg << okna.okna;
        // Approved: the fields are closed to typing, the verification shows the errors.
        EXPECT_EQ(f.BtnWeryfikuj->text(), QStringLiteral("Błędy"));
        for (QLineEdit *k : forma->PolaKwot())
            EXPECT_FALSE(k->isEnabled() && !k->isReadOnly()) << k->objectName().toStdString();
        zamknij(f);
    }));
    ASSERT_FALSE(HasFailure()) << przebieg.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(wpisane.size(), 3);

    // The message names the field by its labels, never by a column.
    EXPECT_TRUE(komunikat.contains(QStringLiteral("dwie cyfry"))) << komunikat.toStdString();
    EXPECT_FALSE(komunikat.contains(QRegularExpression(QStringLiteral("\"[A-Z0-9_]+\"")))) << komunikat.toStdString();
    const QRegularExpressionMatch nazwa = QRegularExpression(QStringLiteral("\"([^\"]+)\"")).match(komunikat);
    ASSERT_TRUE(nazwa.hasMatch()) << komunikat.toStdString();
    EXPECT_TRUE(napisy.contains(nazwa.captured(1).section(QStringLiteral(", "), 0, 0)))
        << nazwa.captured(1).toStdString() << " is not a label of the form";

    // The printout holds what was typed.
    EXPECT_TRUE(okna.pdfZapisany) << przebieg.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(przebieg.contains(QStringLiteral("TfrmZatwWizJB"))) << przebieg.join(QLatin1Char(',')).toStdString();
    const QString tekst = okna.tekst();
    EXPECT_TRUE(tekst.contains(QStringLiteral("5 230,00"))) << tekst.toStdString();

    // Opened again: approved, the fields show what was typed, and the table holds it.
    ASSERT_TRUE(otworzFormularz(p.launcher, [&](TFrmInpJB &f) {
        auto *forma = qobject_cast<TFrmInpJednegoWiersza *>(&f);
        ASSERT_NE(forma, nullptr);
        EXPECT_EQ(f.BtnWeryfikuj->text(), QStringLiteral("Błędy"));
        int pokazane = 0;
        for (QLineEdit *k : forma->PolaKwot())
            if (wpisane.contains(forma->PoleKwoty(k))) {
                ++pokazane;
                EXPECT_DOUBLE_EQ(kwota(k), wpisane.value(forma->PoleKwoty(k))) << k->objectName().toStdString();
            }
        EXPECT_EQ(pokazane, wpisane.size());
        zamknij(f);
    }));
    for (auto it = wpisane.begin(); it != wpisane.end(); ++it)
        EXPECT_DOUBLE_EQ(zapisane(it.key()).toDouble(), it.value()) << it.key().toStdString();
}

INSTANTIATE_TEST_SUITE_P(KlawiaturaWiersz, KlawiaturaWiersza,
                         // (P's row A1 is the total the form computes of the rows typed: they add up.)
                         ::testing::Values(FormularzWiersza{"P", "BtnInpP", "19", "JBP2", false, ""},
                                           // (G typed alone, beside its first item: G = G1 + ... + G9 fails.)
                                           FormularzWiersza{"U", "BtnInpU", "03", "JBU2", true, "^G\\. Skutki ustawowych ulg "},
                                           FormularzWiersza{"ST", "BtnInpRbST", "19", "JBRBST", false, ""}),
                         [](const auto &i) { return std::string(i.param.typ); });

} // namespace

// ---- the totals of the lost-income request's captions ----------------------------------------------

namespace {

struct KwotaU {
    const char *pole, *kwota;   // a field of the row and what is typed into it
};
struct SumaU {
    const char *funkcja, *suma, *skladnik;   // the rule, the total it checks and an item of that total alone
};
struct UkladU {
    const char *rok;
    std::vector<KwotaU> zgodne;   // a request whose every total holds
    std::vector<SumaU> sumy;
};

void PrintTo(const UkladU &u, std::ostream *os)
{
    *os << u.rok;
}

class SumyWnioskuU : public FormularzKlawiatury, public ::testing::WithParamInterface<UkladU> {
protected:
    // Types `kwota` into the field of the row `pole` (its tab shown first, as a click on it does).
    void wpiszPole(TFrmInpJednegoWiersza &f, const QString &pole, const QString &kwota)
    {
        QLineEdit *e = nullptr;
        for (QLineEdit *k : f.PolaKwot())
            if (f.PoleKwoty(k) == pole)
                e = k;
        ASSERT_NE(e, nullptr) << pole.toStdString();
        auto *zakladki = f.findChild<QTabWidget *>();
        ASSERT_NE(zakladki, nullptr);
        for (int i = 0; i < zakladki->count(); ++i)
            if (zakladki->widget(i)->isAncestorOf(e))
                zakladki->setCurrentIndex(i);
        ASSERT_TRUE(fokusNa(e)) << pole.toStdString();
        klawiatura::czekaj(20);
        klawiatura::wpisz(kwota + QLatin1Char('\t'), 5);
        klawiatura::czekaj(20);
    }
    // "Weryfikacja" clicked: the findings of the request (rule, left, right,
    // description); with none, "Dane poprawne." answered.
    QList<QVariantList> zweryfikuj(TFrmInpJB &f, bool poprawne)
    {
        OknaZatwierdzenia okna;
        EXPECT_TRUE(okna.zweryfikuj(f, *odpowiedzi, poprawne));
        return wierszeSesji(QStringLiteral("SELECT B.FUNKCJA, B.LEWA, B.PRAWA, B.OPIS FROM JBBLEDY B JOIN JBSPRAWAKT A ON "
                                           "A.IDSPRAW = B.IDSPRAW WHERE A.ID_JB = 1 AND A.ROK = ? AND A.TYPSPR = 'U' ORDER BY 1"),
                            {QString::fromLatin1(GetParam().rok)});
    }
};

} // namespace

// On a new installation's rules: a request whose totals all hold is found
// correct; each total off by a cent is found by its rule alone, naming the
// total and its items, with the amounts as typed; G = 123,45 beside nine
// items of 99 999 999,99 is found too.
TEST_P(SumyWnioskuU, EachTotalOfTheCaptionsIsCheckedByTheShippedRules)
{
    const UkladU &u = GetParam();
    sql("DELETE FROM JBS_TYPOKR WHERE TYPSPR = 'U' AND OKRES = '4'");
    sql("INSERT INTO JBS_TYPOKR (TYPSPR, OKRES, OKRES2, GMPW, PRZEKAZ, OBOW, PRZEKPUSTE) VALUES ('U', '4', 0, 'GMPWZ', 1, 1, 1)");
    przygotujRok(u.rok, {QStringLiteral("U")});
    if (HasFatalFailure())
        return;
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    ASSERT_TRUE(otworzFormularz("BtnInpU", [&](TFrmInpJB &f0) {
        auto *f = qobject_cast<TFrmInpJednegoWiersza *>(&f0);
        ASSERT_NE(f, nullptr);
        klawiatura::czekaj(50);
        if (QLatin1String(u.rok) == QLatin1String("03")) {
            // The amounts of the example: the total far from its items.
            for (int i = 1; i <= 9; ++i)
                ASSERT_NO_FATAL_FAILURE(wpiszPole(*f, QStringLiteral("G%1").arg(i), QStringLiteral("99999999,99")));
            ASSERT_NO_FATAL_FAILURE(wpiszPole(*f, QStringLiteral("G"), QStringLiteral("123,45")));
            const QList<QVariantList> b = zweryfikuj(f0, false);
            ASSERT_EQ(b.size(), 1);
            EXPECT_EQ(b[0][0].toString().trimmed(), QStringLiteral("U_G_SUMA"));
            EXPECT_DOUBLE_EQ(b[0][1].toDouble(), 123.45);
            EXPECT_DOUBLE_EQ(b[0][2].toDouble(), 899999999.91);
            EXPECT_TRUE(b[0][3].toString().contains(QStringLiteral("G=G1+G2+G3+G4+G5+G6+G7+G8+G9"))) << b[0][3].toString().toStdString();
        }
        for (const KwotaU &k : u.zgodne)
            ASSERT_NO_FATAL_FAILURE(wpiszPole(*f, QString::fromLatin1(k.pole), QString::fromLatin1(k.kwota)));
        EXPECT_TRUE(zweryfikuj(f0, true).isEmpty());
        const auto kwota = [&](const char *pole) {
            for (const KwotaU &k : u.zgodne)
                if (qstrcmp(pole, k.pole) == 0)
                    return QString::fromLatin1(k.kwota);
            return QString();
        };
        const auto liczba = [](QString t) { return t.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(); };
        for (const SumaU &s : u.sumy) {
            SCOPED_TRACE(s.funkcja);
            // An item a cent up: its total no longer holds.
            const QString zgodna = kwota(s.skladnik);
            ASSERT_FALSE(zgodna.isEmpty());
            ASSERT_NO_FATAL_FAILURE(wpiszPole(*f, QString::fromLatin1(s.skladnik),
                                              QString::number(liczba(zgodna) + 0.01, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','))));
            const QList<QVariantList> b = zweryfikuj(f0, false);
            ASSERT_EQ(b.size(), 1);
            EXPECT_EQ(b[0][0].toString().trimmed(), QString::fromLatin1(s.funkcja));
            EXPECT_NEAR(b[0][1].toDouble(), liczba(kwota(s.suma)), 0.001);
            EXPECT_NEAR(b[0][2].toDouble(), liczba(kwota(s.suma)) + 0.01, 0.001);
            EXPECT_TRUE(b[0][3].toString().contains(QStringLiteral("Kwota %1 (").arg(QLatin1String(s.suma))))
                << b[0][3].toString().toStdString();
            EXPECT_TRUE(b[0][3].toString().contains(QLatin1String(s.skladnik))) << b[0][3].toString().toStdString();
            ASSERT_NO_FATAL_FAILURE(wpiszPole(*f, QString::fromLatin1(s.skladnik), zgodna));
        }
        EXPECT_TRUE(zweryfikuj(f0, true).isEmpty());
        zamknij(f0);
    }));
}

INSTANTIATE_TEST_SUITE_P(
    KlawiaturaWiersz, SumyWnioskuU,
    ::testing::Values(UkladU{"03",
                             {{"G1", "99999999,99"}, {"G2", "99999999,99"}, {"G3", "99999999,99"}, {"G4", "99999999,99"},
                              {"G5", "99999999,99"}, {"G6", "99999999,99"}, {"G7", "99999999,99"}, {"G8", "99999999,99"},
                              {"G9", "99999999,99"}, {"G", "899999999,91"}, {"I1", "1,01"}, {"I2", "2,02"}, {"I3", "3,03"},
                              {"I", "6,06"}, {"J", "10"}, {"H", "16,06"}},
                             {{"U_G_SUMA", "G", "G9"}, {"U_H_IJ", "H", "J"}, {"U_I_SUMA", "I", "I1"}}},
                      UkladU{"02",
                             {{"G1", "0,01"}, {"G2", "0,02"}, {"G3", "0,03"}, {"G4", "0,04"}, {"G5", "0,05"}, {"G6", "0,06"},
                              {"G7", "0,07"}, {"G8", "99999999,99"}, {"G", "100000000,27"}, {"H1A", "1,10"}, {"H1B", "2,20"},
                              {"H2A", "3,30"}, {"H2B", "4,40"}, {"H", "11"}, {"I1", "1"}, {"I2", "2"}, {"I3", "3"}, {"I4", "4"},
                              {"I", "10"}, {"J1", "0,10"}, {"J2", "0,20"}, {"J3", "0,30"}, {"J4", "0,40"}, {"J", "1"},
                              {"K", "5,55"}, {"L", "16,55"}},
                             {{"U1_G_SUMA", "G", "G8"}, {"U1_H_SUMA", "H", "H1A"}, {"U1_L_IJK", "L", "K"}, {"U1_I_SUMA", "I", "I1"},
                              {"U1_J_SUMA", "J", "J1"}}}),
    [](const auto &i) { return std::string("rok") + i.param.rok; });
