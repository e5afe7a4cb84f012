// The road of the budget-part reports keyed into their forms: in
// installation A unit 1 (with a REGON_2) keys an Rb-50 on its plan row, a
// revenue row on the gmina's revenue tab and an expenditure row on its
// expenditure tab, and unit 2 (without one) an Rb-27ZZ with two rows of its
// part A; each row remark with Polish letters written in its remarks
// window, each verified and approved through the approval wizard with the
// printout, and both sent in the wizard "Eksport danych" as the group
// "Sprawozdania RB50 i RBZZ". Installation B imports that archive through
// the import wizard at the keyboard and holds exactly what A approved: every
// header value, row (the part A rows too), remark, signatory and plan entry.
// Once for a period of 2019 and once for 2024.
#include "DrogaFormularzy.h"

#include "reports/plans/rb50/InpRB50JB.h"
#include "reports/plans/rbzz/InpRBZZJB.h"

#include <QPlainTextEdit>
#include <QTabBar>

namespace {

class DrogaCzesciBudzetowej : public DrogaFormularzy {
protected:
    // The unit's plan row `podtyp` of `typ` (budget part "85") in the year, the
    // type reported in each quarter, no report of it yet.
    void planCzesci(const QString &typ, int idJb, int podtyp, const QString &rok)
    {
        sqlSesji(QStringLiteral("DELETE FROM JBS_TYPOKR WHERE TYPSPR = ?"), {typ});
        for (const char *o : {"1", "2", "3", "4"})
            sqlSesji(QStringLiteral("INSERT INTO JBS_TYPOKR (TYPSPR, OKRES, OKRES2, GMPW, PRZEKAZ, OBOW, PRZEKPUSTE) "
                                    "VALUES (?, ?, 0, 'GMPW', 1, 0, 1)"),
                     {typ, QString::fromLatin1(o)});
        sqlSesji(QStringLiteral("DELETE FROM JBSPRAWPLAN WHERE ID_JB = ? AND TYPSPR = ?"), {idJb, typ});
        sqlSesji(QStringLiteral("INSERT INTO JBSPRAWPLAN (PODTYP, ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, VAL1) "
                                "VALUES (?, 7, ?, ?, '4', 0, ?, '85')"),
                 {podtyp, idJb, rok, typ});
        for (const char *tabela : {"JBSPRAWAKT", "JBSPRAWOZD"})
            sqlSesji(QStringLiteral("DELETE FROM %1 WHERE ID_JB = ? AND TYPSPR = ?").arg(QLatin1String(tabela)), {idJb, typ});
    }

    // The remark of the form's current row typed into the window its button `przycisk` opens.
    void uwagaWiersza(QAbstractButton *przycisk, const QString &uwaga)
    {
        using namespace klawiatura;
        bool napisana = false;
        pozniej([&] {
            auto *u = czekajNaOkno<TFrmUwagiJB>();
            if (!u)
                return;
            // The window takes the keyboard before the typing (on a desktop its activation comes later).
            u->activateWindow();
            u->MemoUwagi->setFocus(Qt::OtherFocusReason);
            czekajNa([u] { return u->MemoUwagi->hasFocus(); }, 3000);
            czekaj(30);
            wpisz(uwaga);
            napisana = czekajNa([&] { return u->MemoUwagi->toPlainText() == uwaga; }, 3000);
            u->BtnZamknij->click();
        });
        QTest::mouseClick(przycisk, Qt::LeftButton);
        czekaj(50);
        EXPECT_TRUE(napisana) << uwaga.toStdString();
    }

    static void zakladka(QTabBar *zakladki, int indeks)
    {
        QTest::mouseClick(zakladki, Qt::LeftButton, Qt::NoModifier, zakladki->tabRect(indeks).center());
        klawiatura::czekaj(50);
    }

    // The approved report `typ` of the unit in the year: its IDSPRAW, 0 when not there once.
    int zatwierdzonyCzesci(int idJb, const QString &typ, const QString &rok)
    {
        const QList<QVariantList> n = wierszeSesji(
            QStringLiteral("SELECT IDSPRAW FROM JBSPRAWOZD WHERE ID_JB = ? AND ROK = ? AND OKRES = '4' AND TYPSPR = ? "
                           "AND DATAZAK IS NOT NULL AND DATAZAK > ?"),
            {idJb, rok, typ, QDate(2000, 1, 1)});
        EXPECT_EQ(n.size(), 1) << typ.toStdString() << " of unit " << idJb << " approved";
        return n.size() == 1 ? n[0][0].toInt() : 0;
    }

    // Unit 1's Rb-50 keyed from the main window's launcher (the plan row
    // taken by the chooser): a revenue row of the gmina and an expenditure
    // row, each with its code, the expenditure row's remark `uwaga`;
    // verified, approved, closed. Its IDSPRAW.
    int wpiszRb50(const QString &rok, const QString &uwaga)
    {
        using namespace klawiatura;
        planCzesci(QStringLiteral("RB50"), 1, 40, rok);
        UprawnieniaOkna::ZapomnijTypyOkresu();
        oknoGlowne().AktualizujAkcje();
        lista().refresh();
        if (!lista().locate(QStringLiteral("ID_JB"), 1)) {
            ADD_FAILURE() << "unit 1 not on the main window's list";
            return 0;
        }
        OknaZatwierdzenia okna;
        odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
        QStringList przebieg;
        const auto kod = [](TfrmInpRB50JB &forma, const QString &k) {
            for (int i = 0; i < 6 && forma.Komorki().pole() != QLatin1String("KOD"); ++i)
                nacisnij(Qt::Key_Backtab);
            EXPECT_EQ(forma.Komorki().pole(), QStringLiteral("KOD"));
            wpisz(k);
        };
        const bool otwarty = otworzForme<TfrmInpRB50JB>("BtnInpRb50", [&](TfrmInpRB50JB &forma) {
            ASSERT_EQ(forma.PCtrl->count(), 4);
            ASSERT_NO_FATAL_FAILURE(doSiatki(forma, forma.Grid));
            nacisnij(Qt::Key_Down);
            wpisz(QStringLiteral("801\t80101\t201\t0\t100\t90"));
            kod(forma, QStringLiteral("1"));
            nacisnij(Qt::Key_Up);
            ASSERT_EQ(forma.Wiersze()->recordCount(), 1);
            if (forma.Wiersze()->isEditing())
                odpowiedzi->dodaj(QStringLiteral("Nie zakończyłeś edycji pozycji sprawozdania."), QStringLiteral("Tak"));
            zakladka(forma.PCtrl, 1);
            ASSERT_EQ(forma.Tabele().Symbol(), QStringLiteral("W"));
            ASSERT_NO_FATAL_FAILURE(doSiatki(forma, forma.Grid));
            nacisnij(Qt::Key_Down);
            wpisz(QStringLiteral("801\t80101\t201\t0\t1234,56\t250,25"));
            kod(forma, QStringLiteral("2"));
            nacisnij(Qt::Key_Up);
            ASSERT_EQ(forma.Wiersze()->recordCount(), 1);
            uwagaWiersza(forma.BtnU, uwaga);
            EXPECT_TRUE(odpowiedzi->nieoczekiwane().isEmpty()) << odpowiedzi->nieoczekiwane().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(okna.zweryfikujIZatwierdz(forma, *odpowiedzi));
            przebieg << okna.okna;
            EXPECT_TRUE(kliknij(&forma, QStringLiteral("&Zamknij")));
            czekaj(200);
        });
        EXPECT_TRUE(otwarty);
        EXPECT_TRUE(okna.pdfZapisany) << przebieg.join(QLatin1Char(',')).toStdString();
        return zatwierdzonyCzesci(1, QStringLiteral("RB50"), rok);
    }

    // Unit 2's Rb-27ZZ keyed from the launcher: a row of tax revenue with the
    // remark `uwaga`, two rozdziały of part A, the second with the remark
    // `uwagaA`; verified, approved, closed. Its IDSPRAW.
    int wpiszRbzz(const QString &rok, const QString &uwaga, const QString &uwagaA)
    {
        using namespace klawiatura;
        planCzesci(QStringLiteral("RBZZ"), 2, 41, rok);
        UprawnieniaOkna::ZapomnijTypyOkresu();
        oknoGlowne().AktualizujAkcje();
        lista().refresh();
        if (!lista().locate(QStringLiteral("ID_JB"), 2)) {
            ADD_FAILURE() << "unit 2 not on the main window's list";
            return 0;
        }
        OknaZatwierdzenia okna;
        odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
        QStringList przebieg;
        const bool otwarty = otworzForme<TfrmInpRBZZJB>("BtnInpRb27ZZ", [&](TfrmInpRBZZJB &forma) {
            ASSERT_EQ(forma.pc->count(), 3);
            ASSERT_NO_FATAL_FAILURE(doSiatki(forma, forma.Grid));
            nacisnij(Qt::Key_Down);
            wpisz(QStringLiteral("756\t75615\t031\t0\t1234,56\t0\t1000\t0\t0\t0\t0\t0"));
            nacisnij(Qt::Key_Down);
            forma.Wiersze()->cancel();
            nacisnij(Qt::Key_Up);
            ASSERT_EQ(forma.Wiersze()->recordCount(), 1);
            uwagaWiersza(forma.BtnU, uwaga);
            zakladka(forma.pc, 1);
            ASSERT_TRUE(forma.GridPDA->isVisible());
            ASSERT_NO_FATAL_FAILURE(doSiatki(forma, forma.GridPDA));
            nacisnij(Qt::Key_Down);
            wpisz(QStringLiteral("756\t75601\t10"));
            nacisnij(Qt::Key_Down);
            wpisz(QStringLiteral("756\t75615\t20,5"));
            nacisnij(Qt::Key_Up);
            db::MemTable &a = *forma.DaneUzupelniajace().mtbDUA;
            EXPECT_EQ(a.recordCount(), 2);
            a.locate(QStringLiteral("DZIAL;ROZDZIAL"), QVariantList{QStringLiteral("756"), QStringLiteral("75615")});
            uwagaWiersza(forma.btnIsUDUA, uwagaA);
            zakladka(forma.pc, 0);
            EXPECT_TRUE(odpowiedzi->nieoczekiwane().isEmpty()) << odpowiedzi->nieoczekiwane().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(okna.zweryfikujIZatwierdz(forma, *odpowiedzi));
            przebieg << okna.okna;
            EXPECT_TRUE(kliknij(&forma, QStringLiteral("&Zamknij")));
            czekaj(200);
        });
        EXPECT_TRUE(otwarty);
        EXPECT_TRUE(okna.pdfZapisany) << przebieg.join(QLatin1Char(',')).toStdString();
        return zatwierdzonyCzesci(2, QStringLiteral("RBZZ"), rok);
    }
};

TEST_P(DrogaCzesciBudzetowej, Rb50AndRb27ZZKeyedInTheFormsArriveInTheJstAsApproved)
{
    const QString rok = QString::fromLatin1(GetParam());

    // ---- installation A: the reports keyed, verified and approved ----
    instalacjaA(rok);
    if (HasFatalFailure())
        return;
    przygotujFormularze();
    QList<std::pair<RaportDrogi, QStringList>> wyslane;
    const QString uwaga50 = QStringLiteral("Uwaga – zażółć gęślą jaźń RB50");
    const QString uwagaZZ = QStringLiteral("Uwaga – źdźbło ŻÓŁĆ RBZZ");
    const QString uwagaA = QStringLiteral("Część A – łąka Ęą");
    {
        SCOPED_TRACE("RB50");
        const int id = wpiszRb50(rok, uwaga50);
        if (HasFatalFailure() || !id)
            return;
        const RaportDrogi r{id, "RB50", "JBRB50", 40, 1};
        wyslane.append({r, stanDrogi(r, id)});
    }
    {
        SCOPED_TRACE("RBZZ");
        const int id = wpiszRbzz(rok, uwagaZZ, uwagaA);
        if (HasFatalFailure() || !id)
            return;
        const RaportDrogi r{id, "RBZZ", "JBRBZZ", 41, 2, "JBRBZZDU"};
        wyslane.append({r, stanDrogi(r, id)});
    }
    // What was typed is in A as keyed: the remarks, the signatories, the plan row, the amounts.
    for (const auto &[r, stan] : wyslane) {
        SCOPED_TRACE(r.typ);
        const QString s = stan.join(QLatin1Char('|'));
        EXPECT_TRUE(s.contains(QStringLiteral("Żaneta Śliwińska-Łuć"))) << s.toStdString();
        EXPECT_TRUE(s.contains(QStringLiteral("VAL1=85"))) << s.toStdString();
        EXPECT_TRUE(s.contains(QStringLiteral("1234.56"))) << s.toStdString();
        EXPECT_TRUE(s.contains(QLatin1String(r.typ) == QLatin1String("RB50") ? uwaga50 : uwagaZZ)) << s.toStdString();
        if (r.tabelaDalsza)
            EXPECT_TRUE(s.contains(uwagaA)) << s.toStdString();
    }
    const QString cel = m_foldery.filePath(QStringLiteral("wysylka"));
    const QString nazwa = wyslij(cel, int(wyslane.size()), 1);   // "Sprawozdania RB50 i RBZZ"
    ASSERT_FALSE(nazwa.isEmpty());
    EXPECT_TRUE(nazwa.startsWith(QLatin1Char('M'))) << nazwa.toStdString();

    // ---- installation B: the JST, where the units are 41 and 42 ----
    odbierzWB(cel, nazwa, rok, wyslane, true);
}

INSTANTIATE_TEST_SUITE_P(Okresy, DrogaCzesciBudzetowej, ::testing::Values("19", "24"),
                         [](const ::testing::TestParamInfo<const char *> &i) { return std::string("rok20") + i.param; });

} // namespace
