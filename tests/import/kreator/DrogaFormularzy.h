#pragma once
// Reports keyed on the road through the forms a person uses: in
// installation A the revenue and expenditure reports (Rb-27S, Rb-28S) of
// the units opened from the main window's launchers (the partial-report
// chooser, when partial reports are on, answered with the whole report),
// rows typed with key events, a row's remark written in its remarks window,
// verified and approved through the approval wizard with the printout.
#include "DrogaInstalacji.h"
#include "../../klawiatura/OknaZatwierdzenia.h"

#include "platform/db/MemTable.h"
#include "platform/dbui/DataGrid.h"
#include "reports/framework/formularz/UwagiJB.h"
#include "reports/framework/formularz/klasyfikacja/FormularzKlasyfikacji.h"
#include "reports/framework/sesja/fmWyborSprCzast.h"

#include <QPointer>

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

    // Both units open to editing, with the signatories their data give new
    // reports (Polish letters in them), which the approval shows and stores.
    void sygnatariuszeFormularzy()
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
                forma.Grid->setFocus();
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
                    u->MemoUwagi->setFocus();
                    czekaj(50);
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

