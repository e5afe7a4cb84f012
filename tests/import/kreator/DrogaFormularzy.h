#pragma once
// Reports keyed on the road through the forms a person uses: in
// installation A the revenue and expenditure reports (Rb-27S, Rb-28S) of
// the units opened from the main window's launchers (the partial-report
// chooser, when partial reports are on, answered with the whole report),
// rows typed with key events, a row's remark written in its remarks window,
// verified and approved through the approval wizard with the printout; the
// Rb-30S and Rb-31S on their plan rows, a paragraph row typed into tab A and
// its remark written in the window of the toolbar's remarks button.
#include "DrogaInstalacji.h"
#include "../../klawiatura/OknaZatwierdzenia.h"

#include "core/UprawnieniaOkna.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "reports/plans/rb3x/FormularzRb3x.h"
#include "reports/framework/formularz/UwagiJB.h"
#include "reports/framework/formularz/klasyfikacja/FormularzKlasyfikacji.h"
#include "reports/framework/sesja/fmWyborSprCzast.h"

#include <QPointer>
#include <algorithm>
#include <functional>

// A report keyed on the road: its unit, the type, the form's launcher and
// title, the row table, the two paragraphs of its rows.
struct FormularzDrogi {
    int idJb;
    const char *typ;
    const char *launcher;
    const char *tytul;
    const char *tabela;
    const char *paragrafy[2];
};

class DrogaFormularzy : public DrogaDwochInstalacji {
protected:
    void TearDown() override
    {
        DrogaDwochInstalacji::TearDown();
        Konfiguracja().DrukujPodpisy = m_drukujPodpisy;
    }

    // Installation B, the JST, takes the archive `nazwa` that A sent into
    // `cel` and holds every sent report as A approved it (stamp, closing
    // date, and the JST's name when `nazwaJst`), each under its unit's id
    // plus 40 (a unit group under its own id) or under `jednostkaB` when
    // given, and no other report.
    // `przed` prepares B before the import.
    void odbierzWB(const QString &cel, const QString &nazwa, const QString &rok,
                   const QList<std::pair<RaportDrogi, QStringList>> &wyslane, bool nazwaJst, int jednostkaB = 0,
                   const std::function<void()> &przed = {})
    {
        instalacjaB(rok);
        if (HasFatalFailure())
            return;
        if (przed)
            przed();
        ASSERT_TRUE(QFile::copy(QDir(cel).filePath(nazwa), QDir(Konfiguracja().PathArch).filePath(nazwa)));
        const auto jednostkaWB = [jednostkaB](const RaportDrogi &r) { return jednostkaB ? jednostkaB : r.idJb >= 90000 ? r.idJb : r.idJb + 40; };
        QList<int> jednostki;
        for (const auto &[r, stan] : wyslane)
            if (!jednostki.contains(jednostkaWB(r)))
                jednostki << jednostkaWB(r);
        std::sort(jednostki.begin(), jednostki.end());
        const QDate dzis = QDate::currentDate();
        importujArchiwum(nazwa, jednostki, int(wyslane.size()), dzis, true, [&](const QVariantMap &h) {
            EXPECT_FALSE(h.value(QStringLiteral("STAMP")).toString().trimmed().isEmpty());
            EXPECT_EQ(h.value(QStringLiteral("DATAZAK")).toDate(), dzis);
            if (nazwaJst) {
                EXPECT_FALSE(h.value(QStringLiteral("Nazwa_Jst")).toString().isEmpty());
            }
        });
        for (const auto &[r, stan] : wyslane) {
            SCOPED_TRACE(std::to_string(r.idJb) + " " + r.typ);
            EXPECT_EQ(wczytanyDrogi(r, jednostkaWB(r), rok), stan);
        }
        QStringList lista;
        for (const int j : jednostki)
            lista << QString::number(j);
        EXPECT_EQ(wierszeSesji(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE ID_JB NOT IN (%1)").arg(lista.join(u','))).first().value(0).toInt(), 0);
    }

    // Both units open to editing, with the signatories their data give new
    // reports (Polish letters in them), which the approval shows and stores;
    // an addressee for the printouts of the approvals.
    void przygotujFormularze()
    {
        sqlSesji(QStringLiteral("UPDATE JBDOP SET PRZEWZARZ = ?, SKARNIK = ?, EDYCJA = 'T' WHERE ID_JB IN (1, 2)"),
                 {QStringLiteral("Żaneta Śliwińska-Łuć"), QStringLiteral("Grzegorz Ćwiąkała")});
        Konfiguracja().DrukujPodpisy = true;
        sqlSesji(QStringLiteral("INSERT INTO ADRESAT (ADRESAT, ADRES) VALUES ('RIO', 'Regionalna Izba Obrachunkowa')"));
    }

    // The report `f` keyed into its form opened from the main window for
    // its unit: two rows typed with Tab (the first amount typed over the
    // "0,00" of a posted row), the second row's remark written in its
    // remarks window, verified and approved through the wizard, closed.
    // Its IDSPRAW (0 when it was not stored once, approved).
    int wpiszFormularz(const FormularzDrogi &f, const QString &rok, const QString &uwaga)
    {
        using namespace klawiatura;
        lista().refresh();
        if (!lista().locate(QStringLiteral("ID_JB"), f.idJb)) {
            ADD_FAILURE() << "unit " << f.idJb << " not on the main window's list";
            return 0;
        }
        OknaZatwierdzenia okna;
        odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
        QPointer<QWidget> wybor;   // the partial-report chooser, answered once (counted in `wyborow`)
        QStringList przebieg;
        const bool otwarty = otworzOkno(
            f.launcher,
            [&](QWidget *gora) -> QWidget * {
                if (auto *c = qobject_cast<TfrmWyborSprCzast *>(gora)) {
                    if (wybor != c) {
                        wybor = c;
                        ++wyborow;
                        // The whole report, the chooser's first entry.
                        QTimer::singleShot(0, c, [c = QPointer<TfrmWyborSprCzast>(c)] {
                            if (c && c->memCzastki->recordCount() > 0)
                                QTest::mouseClick(c->OKBtn, Qt::LeftButton);
                        });
                    }
                    return nullptr;
                }
                return gora->windowTitle().contains(QLatin1String(f.tytul)) ? gora : nullptr;
            },
            [&](QWidget &w) {
                auto &forma = *qobject_cast<TfrmInpKlasyfikacji *>(&w);
                ASSERT_NO_FATAL_FAILURE(doSiatki(forma, forma.Grid));
                wpisz(QStringLiteral("801\t80101\t%1\t0\t1234,56\t").arg(QLatin1String(f.paragrafy[0])));
                wpisz(QStringLiteral("250,25"));
                nacisnij(Qt::Key_Down);
                wpisz(QStringLiteral("801\t80104\t%1\t0\t%2\t").arg(QLatin1String(f.paragrafy[1])).arg(f.idJb * 1000 + 7));
                wpisz(QStringLiteral("0,99"));
                // The rows as the form holds them, for a failure's message.
                QStringList wiersze;
                const db::MemTable &m = *forma.Wiersze();
                for (int r = 0; r < m.recordCount(); ++r) {
                    QStringList pola;
                    for (const char *p : {"DZIAL", "ROZDZIAL", "PAR", "PAR4", "R1"})
                        pola << m.rowValue(r, m.fieldByName(QLatin1String(p)).index()).toString();
                    wiersze << pola.join(QLatin1Char('/'));
                }
                ASSERT_EQ(m.recordCount(), 2) << wiersze.join(QLatin1Char(' ')).toStdString() << " in "
                                              << forma.windowTitle().toStdString();
                // The second row's remark, typed into its window.
                QString tytul;
                pozniej([&] {
                    auto *u = czekajNaOkno<TFrmUwagiJB>();
                    if (!u)
                        return;
                    tytul = u->windowTitle();
                    u->activateWindow();
                    u->MemoUwagi->setFocus(Qt::OtherFocusReason);
                    czekajNa([u] { return u->MemoUwagi->hasFocus(); }, 3000);
                    czekaj(30);
                    wpisz(uwaga);
                    u->BtnZamknij->click();
                });
                QTest::mouseClick(forma.BtnU, Qt::LeftButton);
                czekaj(50);
                EXPECT_TRUE(tytul.startsWith(QStringLiteral("Uwaga do dz. 801, rozdz. 80104"))) << tytul.toStdString();
                EXPECT_TRUE(odpowiedzi->nieoczekiwane().isEmpty());
                EXPECT_TRUE(okna.zweryfikujIZatwierdz(forma, *odpowiedzi));
                przebieg << okna.okna;
                EXPECT_TRUE(kliknij(&forma, QStringLiteral("&Zamknij")));
                czekaj(200);
            });
        EXPECT_TRUE(otwarty) << f.typ << " of unit " << f.idJb;
        EXPECT_TRUE(okna.pdfZapisany) << przebieg.join(QLatin1Char(',')).toStdString();
        const QList<QVariantList> n = wierszeSesji(
            QStringLiteral("SELECT IDSPRAW FROM JBSPRAWOZD WHERE ID_JB = ? AND ROK = ? AND OKRES = '4' AND TYPSPR = ? "
                           "AND DATAZAK IS NOT NULL AND DATAZAK > ?"),
            {f.idJb, rok, QLatin1String(f.typ), QDate(2000, 1, 1)});
        EXPECT_EQ(n.size(), 1) << f.typ << " of unit " << f.idJb << " approved: " << przebieg.join(QLatin1Char(',')).toStdString();
        return n.size() == 1 ? n[0][0].toInt() : 0;
    }

    // The unit `idJb`'s report `typ` of the Rb-3x forms (RB30, RB31) in the
    // year `rok` keyed into its form, begun on its plan row `podtyp` (VAL1
    // 12, 700 70005) from the main window's launcher `launcher`: in tab A a
    // revenue paragraph row (Insert, the paragraph, its fourth digit, the
    // plan and the amount), its remark `uwaga` typed into the window of the
    // toolbar's remarks button, verified and approved through the wizard
    // (the remark printed), closed. Its IDSPRAW (0 when it was not stored
    // once, approved).
    int wpiszRb3x(const char *typ, const char *launcher, int idJb, int podtyp, const QString &rok, const QString &uwaga)
    {
        using namespace klawiatura;
        const QString t = QString::fromLatin1(typ);
        sqlSesji(QStringLiteral("DELETE FROM JBS_TYPOKR WHERE TYPSPR = ?"), {t});
        for (const char *o : {"1", "2", "3", "4"})
            sqlSesji(QStringLiteral("INSERT INTO JBS_TYPOKR (TYPSPR, OKRES, OKRES2, GMPW, PRZEKAZ, OBOW, PRZEKPUSTE) "
                                    "VALUES (?, ?, 0, 'GMPWZ', 1, 0, 1)"),
                     {t, QString::fromLatin1(o)});
        sqlSesji(QStringLiteral("DELETE FROM JBSPRAWPLAN WHERE ID_JB = ? AND TYPSPR = ?"), {idJb, t});
        sqlSesji(QStringLiteral("INSERT INTO JBSPRAWPLAN (PODTYP, ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, DZIAL, ROZDZIAL, VAL1, "
                                "VAL2, IVAL4) VALUES (?, 7, ?, ?, '4', 0, ?, '700', '70005', '12', '', 0)"),
                 {podtyp, idJb, rok, t});
        for (const char *tabela : {"JBSPRAWAKT", "JBSPRAWOZD"})
            sqlSesji(QStringLiteral("DELETE FROM %1 WHERE ID_JB = ? AND TYPSPR = ?").arg(QLatin1String(tabela)), {idJb, t});
        UprawnieniaOkna::ZapomnijTypyOkresu();
        oknoGlowne().AktualizujAkcje();
        lista().refresh();
        if (!lista().locate(QStringLiteral("ID_JB"), idJb)) {
            ADD_FAILURE() << "unit " << idJb << " not on the main window's list";
            return 0;
        }
        OknaZatwierdzenia okna;
        odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
        QStringList przebieg;
        const bool otwarty = otworzForme<TFrmInpJB>(launcher, [&](TFrmInpJB &w) {
            auto *f = qobject_cast<TfrmInpRb3x *>(&w);
            ASSERT_NE(f, nullptr);
            db::DataGrid *g = f->Siatka(QStringLiteral("TblA"));
            f->activateWindow();
            g->setFocus(Qt::OtherFocusReason);
            ASSERT_TRUE(czekajNa([g] { return g->hasFocus() || g->isAncestorOf(QApplication::focusWidget()); }, 3000));
            czekaj(30);
            nacisnij(Qt::Key_Insert);
            czekaj(30);
            db::DataSetModel *m = g->dataModel();
            g->setCurrentIndex(m->index(m->currentRow(), m->columnOf(QStringLiteral("PAR"))));
            wpisz(QStringLiteral("083\t0\t1500\t1234,56\n"), 5);
            czekaj(50);
            // A click on the fixed rows below posts the row.
            db::DataGrid *pod = f->Siatka(QStringLiteral("TblA1"));
            QTest::mouseClick(pod->viewport(), Qt::LeftButton, {},
                              pod->visualRect(pod->dataModel()->index(0, pod->dataModel()->columnOf(QStringLiteral("R1")))).center());
            ASSERT_TRUE(czekajNa([&] { return !f->Tabela(QStringLiteral("TblA"))->isEditing(); }, 2000));
            // The row's remark, typed into the window of the toolbar's button.
            pozniej([&] {
                auto *u = czekajNaOkno<TFrmUwagiJB>();
                if (!u)
                    return;
                u->activateWindow();
                u->MemoUwagi->setFocus(Qt::OtherFocusReason);
                czekajNa([u] { return u->MemoUwagi->hasFocus(); }, 3000);
                czekaj(30);
                wpisz(uwaga);
                u->BtnZamknij->click();
            });
            QTest::mouseClick(f->ButtonUwagi, Qt::LeftButton);
            czekaj(50);
            EXPECT_TRUE(odpowiedzi->nieoczekiwane().isEmpty());
            EXPECT_TRUE(okna.zweryfikujIZatwierdz(*f, *odpowiedzi));
            przebieg << okna.okna;
            f->ToolbarButton971->click();
            czekajNa([f] { return !f->isVisible(); }, 5000);
        });
        EXPECT_TRUE(otwarty) << typ << " of unit " << idJb;
        EXPECT_TRUE(okna.pdfZapisany) << przebieg.join(QLatin1Char(',')).toStdString();
        const QList<QVariantList> n = wierszeSesji(
            QStringLiteral("SELECT IDSPRAW FROM JBSPRAWOZD WHERE ID_JB = ? AND ROK = ? AND OKRES = '4' AND TYPSPR = ? "
                           "AND DATAZAK IS NOT NULL AND DATAZAK > ?"),
            {idJb, rok, t, QDate(2000, 1, 1)});
        EXPECT_EQ(n.size(), 1) << typ << " of unit " << idJb << " approved: " << przebieg.join(QLatin1Char(',')).toStdString();
        return n.size() == 1 ? n[0][0].toInt() : 0;
    }

    // The grid given the keyboard, as a click would: the window active, the
    // grid focused (on a desktop the activation comes after the showing).
    static void doSiatki(QWidget &forma, QWidget *siatka)
    {
        forma.activateWindow();
        siatka->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(klawiatura::czekajNa(
            [siatka] { return siatka->hasFocus() || siatka->isAncestorOf(QApplication::focusWidget()); }, 3000));
        klawiatura::czekaj(30);
    }

    // How many times the partial-report chooser was answered.
    int wyborow = 0;

private:
    bool m_drukujPodpisy = Konfiguracja().DrukujPodpisy;
};

inline const FormularzDrogi kFormularzeDrogi[] = {
    {2, "D", "BtnInpD", "Rb-27S", "JBD2", {"069", "083"}},
    {1, "D", "BtnInpD", "Rb-27S", "JBD2", {"083", "097"}},
    {1, "W", "BtnInpW", "Rb-28S", "JBW2", {"401", "421"}},
    {2, "W", "BtnInpW", "Rb-28S", "JBW2", {"421", "430"}},
};

