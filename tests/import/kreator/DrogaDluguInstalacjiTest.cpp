// The road of the debt reports keyed into their forms: in installation A
// unit 1 (with a REGON_2) keys its Rb-Z into the form's cells and unit 2
// (without one) its Rb-N into the first position of part A, each verified
// and approved through the approval wizard with the printout, both sent in
// the basic archive by the wizard "Eksport danych". Installation B imports
// that archive through the import wizard at the keyboard and holds exactly
// what A approved: every header value, row of every table, and signatory.
// The debt by titles (PRBZ, PRBN) likewise in the PRB group's archive.
// Once for a period of 2019 and once for 2024.
#include "DrogaFormularzy.h"

#include "reports/framework/formularz/komorki/FormularzKomorek.h"
#include "reports/framework/formularz/pozycje/FormularzPozycji.h"

#include <QLineEdit>

namespace {

class DrogaDlugu : public DrogaFormularzy {
protected:
    // Opens the report of the unit from the launcher, runs `krok` in its
    // form, and gives the approved report's IDSPRAW (0 when it is not there once).
    template <class Forma>
    int wpiszDlug(int idJb, const char *typ, const char *launcher, const QString &rok,
                  const std::function<void(Forma &, OknaZatwierdzenia &)> &krok)
    {
        lista().refresh();
        if (!lista().locate(QStringLiteral("ID_JB"), idJb)) {
            ADD_FAILURE() << "unit " << idJb << " not on the main window's list";
            return 0;
        }
        OknaZatwierdzenia okna;
        odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
        const bool otwarty = otworzForme<Forma>(launcher, [&](Forma &f) { krok(f, okna); });
        EXPECT_TRUE(otwarty) << typ << " of unit " << idJb;
        EXPECT_TRUE(okna.pdfZapisany) << okna.okna.join(QLatin1Char(',')).toStdString();
        const QList<QVariantList> n = wierszeSesji(
            QStringLiteral("SELECT IDSPRAW FROM JBSPRAWOZD WHERE ID_JB = ? AND ROK = ? AND OKRES = '4' AND TYPSPR = ? "
                           "AND DATAZAK IS NOT NULL AND DATAZAK > ?"),
            {idJb, rok, QLatin1String(typ), QDate(2000, 1, 1)});
        EXPECT_EQ(n.size(), 1) << typ << " of unit " << idJb << " approved";
        return n.size() == 1 ? n[0][0].toInt() : 0;
    }

    // The cell that has the focus, the first one down from it that may be typed into.
    static QLineEdit *komorkaDlugu()
    {
        auto *e = qobject_cast<QLineEdit *>(klawiatura::fokus());
        return e && e->objectName().startsWith(QLatin1String("Ed_")) ? e : nullptr;
    }
    static QLineEdit *komorkaDoWpisaniaDlugu()
    {
        for (int i = 0; i < 40; ++i) {
            QLineEdit *e = komorkaDlugu();
            if (e && !e->isReadOnly() && e->isEnabled())
                return e;
            klawiatura::nacisnij(Qt::Key_Down);
        }
        return nullptr;
    }
};

TEST_P(DrogaDlugu, DebtReportsKeyedInTheFormsArriveInTheJstAsApproved)
{
    using namespace klawiatura;
    const QString rok = QString::fromLatin1(GetParam());

    // ---- installation A: the reports keyed, verified and approved ----
    instalacjaA(rok, {QStringLiteral("D"), QStringLiteral("W"), QStringLiteral("Z"), QStringLiteral("N")});
    if (HasFatalFailure())
        return;
    przygotujFormularze();
    QList<std::pair<RaportDrogi, QStringList>> wyslane;
    {
        SCOPED_TRACE("Z");
        QStringList wpisane;
        const int id = wpiszDlug<TFrmKomorkiJB>(1, "Z", "BtnInpZ", rok, [&](TFrmKomorkiJB &f, OknaZatwierdzenia &okna) {
            ASSERT_TRUE(czekajNa([] { return komorkaDlugu() != nullptr; })) << "no cell has the focus";
            for (const QString &liczba : {QStringLiteral("1234,56"), QStringLiteral("78"), QStringLiteral("9,1")}) {
                QLineEdit *e = komorkaDoWpisaniaDlugu();
                ASSERT_NE(e, nullptr);
                wpisane << e->objectName();
                wpisz(liczba + QLatin1Char('\n'));
            }
            EXPECT_TRUE(odpowiedzi->nieoczekiwane().isEmpty()) << odpowiedzi->nieoczekiwane().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(okna.zweryfikujIZatwierdz(f, *odpowiedzi)) << okna.okna.join(QLatin1Char(',')).toStdString();
            EXPECT_TRUE(kliknij(&f, QStringLiteral("Zamknij")));
        });
        if (HasFatalFailure() || !id)
            return;
        const RaportDrogi r{id, "Z", "JBZ2", 0, 1, "JBZ2KZ,JBZ2PW,JBZ2KP,JBZ2ZB"};
        wyslane.append({r, stanDrogi(r, id)});
        EXPECT_EQ(wpisane.size(), 3);
    }
    {
        SCOPED_TRACE("N");
        const int id = wpiszDlug<TFrmInpJB>(2, "N", "BtnInpN", rok, [&](TFrmInpJB &f, OknaZatwierdzenia &okna) {
            auto *forma = qobject_cast<TFrmInpPozycjiJB *>(&f);
            ASSERT_NE(forma, nullptr);
            SiatkaPozycji &czesc = *forma->Czesci[0];
            ASSERT_TRUE(czekajNa([&] { return czesc.Siatka->hasFocus() || czesc.Siatka->isAncestorOf(fokus()); }, 3000));
            czekaj(50);
            wpisz(QStringLiteral("1234,56\t"), 5);
            wpisz(QStringLiteral("78\n"), 5);
            czekaj(30);
            EXPECT_TRUE(odpowiedzi->nieoczekiwane().isEmpty()) << odpowiedzi->nieoczekiwane().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(okna.zweryfikujIZatwierdz(f, *odpowiedzi)) << okna.okna.join(QLatin1Char(',')).toStdString();
            forma->ToolbarButton971->click();   // "&Zamknij"
            czekajNa([forma] { return !forma->isVisible(); }, 5000);
        });
        if (HasFatalFailure() || !id)
            return;
        const RaportDrogi r{id, "N", "JBN21", 0, 2, "JBN21B"};
        // The position-list form's verification runs no rules and writes no
        // counts: the approved header keeps them empty, which the JST stores as 0.
        QStringList stan = stanDrogi(r, id);
        for (const char *c : {"COUNTB", "COUNTO", "COUNTI"})
            stan[0].replace(QLatin1String(c) + QStringLiteral("=∅"), QLatin1String(c) + QStringLiteral("=0"));
        wyslane.append({r, stan});
    }
    for (const auto &[r, stan] : wyslane) {
        SCOPED_TRACE(r.typ);
        const QString s = stan.join(QLatin1Char('|'));
        EXPECT_TRUE(s.contains(QStringLiteral("1234.56"))) << s.toStdString();
        EXPECT_TRUE(s.contains(QStringLiteral("Żaneta Śliwińska-Łuć"))) << s.toStdString();
    }
    const QString cel = m_foldery.filePath(QStringLiteral("wysylka"));
    const QString nazwa = wyslij(cel, int(wyslane.size()));
    ASSERT_FALSE(nazwa.isEmpty());

    // ---- installation B: the JST, where the units are 41 and 42 ----
    odbierzWB(cel, nazwa, rok, wyslane, true);
}

// The debt by titles on the same road, in the PRB group's archive ("Sprawozdania
// PRBZ i PRBN - pliki ZIP"): unit 1 keys its liabilities (PRBZ, on its plan
// row) and unit 2 its receivables (PRBN), three amounts each into the form's
// cells; B holds both as A approved them, with every member table of PRBZ.
TEST_P(DrogaDlugu, DebtByTitlesKeyedInTheFormsArrivesInTheJstAsApproved)
{
    using namespace klawiatura;
    const QString rok = QString::fromLatin1(GetParam());

    // ---- installation A: both reports keyed, verified and approved ----
    instalacjaA(rok, {QStringLiteral("PRBZ"), QStringLiteral("PRBN")});
    if (HasFatalFailure())
        return;
    przygotujFormularze();
    for (const char *t : {"JBSPRAWAKT", "JBSPRAWOZD"})
        sqlSesji(QStringLiteral("DELETE FROM %1 WHERE ID_JB IN (1, 2) AND TYPSPR IN ('PRBZ', 'PRBN')").arg(QLatin1String(t)));
    // Each on its unit's list of reports ("wykaz sprawozdań").
    sqlSesji(QStringLiteral("DELETE FROM JBSPRAWPLAN WHERE TYPSPR IN ('PRBZ', 'PRBN')"));
    for (const auto &[podtyp, idJb, typ] : {std::tuple{8, 1, "PRBZ"}, {9, 2, "PRBN"}})
        sqlSesji(QStringLiteral("INSERT INTO JBSPRAWPLAN (PODTYP, ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, DZIAL, ROZDZIAL, VAL1, "
                                "VAL2) VALUES (?, 7, ?, ?, '4', 0, ?, '', '', '3', '')"),
                 {podtyp, idJb, rok, QLatin1String(typ)});
    UprawnieniaOkna::ZapomnijTypyOkresu();
    oknoGlowne().AktualizujAkcje();
    // The total, its first item (the total of the caption holds: N = N1 + ...,
    // E = E1 + ...) and a part of that item.
    const auto trzyKwoty = [&](TFrmKomorkiJB &f, OknaZatwierdzenia &okna) {
        ASSERT_TRUE(czekajNa([] { return komorkaDlugu() != nullptr; })) << "no cell has the focus";
        for (const QString &liczba : {QStringLiteral("1234,56"), QStringLiteral("1234,56"), QStringLiteral("9,1")}) {
            QLineEdit *e = komorkaDoWpisaniaDlugu();
            ASSERT_NE(e, nullptr);
            wpisz(liczba + QLatin1Char('\n'));
        }
        EXPECT_TRUE(odpowiedzi->nieoczekiwane().isEmpty()) << odpowiedzi->nieoczekiwane().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(okna.zweryfikujIZatwierdz(f, *odpowiedzi)) << okna.okna.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(kliknij(&f, QStringLiteral("Zamknij")));
    };
    QList<std::pair<RaportDrogi, QStringList>> wyslane;
    const RaportDrogi prb[] = {{0, "PRBZ", "JBPRBZE", 8, 1, "JBPRBZF,JBPRBZK,JBPRBZP"}, {0, "PRBN", "JBPRBN", 9, 2}};
    for (const RaportDrogi &wzor : prb) {
        SCOPED_TRACE(wzor.typ);
        const int id = wpiszDlug<TFrmKomorkiJB>(wzor.idJb, wzor.typ, wzor.typ[3] == 'Z' ? "BtnInpPRBZ" : "BtnInpPRBN", rok, trzyKwoty);
        if (HasFatalFailure() || !id)
            return;
        RaportDrogi r = wzor;
        r.id = id;
        wyslane.append({r, stanDrogi(r, id)});
        const QString s = wyslane.last().second.join(QLatin1Char('|'));
        EXPECT_TRUE(s.contains(QStringLiteral("1234.56"))) << s.toStdString();
        EXPECT_TRUE(s.contains(QStringLiteral("Żaneta Śliwińska-Łuć"))) << s.toStdString();
    }
    const QString cel = m_foldery.filePath(QStringLiteral("wysylka"));
    const QString nazwa = wyslij(cel, int(wyslane.size()), 2);   // "Sprawozdania PRBZ i PRBN - pliki ZIP"
    ASSERT_FALSE(nazwa.isEmpty());

    // ---- installation B: the JST, where the units are 41 and 42 ----
    odbierzWB(cel, nazwa, rok, wyslane, false);
}

INSTANTIATE_TEST_SUITE_P(Okresy, DrogaDlugu, ::testing::Values("19", "24"),
                         [](const ::testing::TestParamInfo<const char *> &i) { return std::string("rok20") + i.param; });

} // namespace
