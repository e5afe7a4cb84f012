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
        // The findings name each field as the form shows it (its row and
        // column: "A1 kol.3"), never by the table's column ("U1").
        for (const QString &pole : std::as_const(okna.polaBledow))
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^A\\d+ kol\\.\\d$")).match(pole).hasMatch()) << pole.toStdString();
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
                         ::testing::Values(FormularzWiersza{"P", "BtnInpP", "19", "JBP2", true},
                                           FormularzWiersza{"U", "BtnInpU", "03", "JBU2", false},
                                           FormularzWiersza{"ST", "BtnInpRbST", "19", "JBRBST", false}),
                         [](const auto &i) { return std::string(i.param.typ); });

} // namespace
