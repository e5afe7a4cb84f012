// The road from the forms a person keys to the JST's database, through the
// real windows of two installations. In installation A the revenue and
// expenditure reports (Rb-27S, Rb-28S) of two units (one with a REGON_2, one
// without) are keyed into their forms from the main window's launchers with
// key events, a row's remark with Polish letters written in its remarks
// window, verified and approved through the approval wizard (the printout
// asked for), and sent with the wizard "Eksport danych" at the keyboard.
// Installation B, where the units have other identifiers, imports the sent
// archive with the import wizard at the keyboard, and holds exactly what A
// approved: every header value (stamp, dates, counts), row, row remark and
// signatory. Once for a period of 2019 and once for 2024.
#include "DrogaInstalacji.h"
#include "../../klawiatura/OknaZatwierdzenia.h"

#include "reports/framework/formularz/UwagiJB.h"
#include "reports/framework/formularz/klasyfikacja/FormularzKlasyfikacji.h"
#include "reports/framework/sesja/fmWyborSprCzast.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/DataGrid.h"

#include <QPointer>

namespace {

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
        QPointer<QWidget> wybor;   // the partial-report chooser, answered once
        QStringList przebieg;
        const bool otwarty = otworzOkno(
            f.launcher,
            [&](QWidget *gora) -> QWidget * {
                if (auto *c = qobject_cast<TfrmWyborSprCzast *>(gora)) {
                    if (wybor != c) {
                        wybor = c;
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
                {
                    QStringList w;
                    const db::MemTable &m = *forma.Wiersze();
                    for (int r = 0; r < m.recordCount(); ++r)
                        for (const char *p : {"DZIAL", "ROZDZIAL", "PAR", "PAR4", "R1"})
                            w << m.rowValue(r, m.fieldByName(QLatin1String(p)).index()).toString();
                    w << QString::fromLatin1(QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "-");
                    w << QString::fromLatin1(QApplication::activeModalWidget() ? QApplication::activeModalWidget()->metaObject()->className() : "-");
                    w << odpowiedzi->nieoczekiwane();
                    ASSERT_EQ(m.recordCount(), 2) << w.join(QLatin1Char(' ')).toStdString() << " in " << forma.windowTitle().toStdString();
                }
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

    bool m_drukujPodpisy = Konfiguracja().DrukujPodpisy;
};

const FormularzDrogi kFormularzeDrogi[] = {
    {2, "D", "BtnInpD", "Rb-27S", "JBD2", {"069", "083"}},
    {1, "D", "BtnInpD", "Rb-27S", "JBD2", {"083", "097"}},
    {1, "W", "BtnInpW", "Rb-28S", "JBW2", {"401", "421"}},
    {2, "W", "BtnInpW", "Rb-28S", "JBW2", {"421", "430"}},
};

TEST_P(DrogaFormularzy, ReportsKeyedInTheFormsArriveInTheJstAsApproved)
{
    const QString rok = QString::fromLatin1(GetParam());

    // ---- installation A: the reports keyed, verified and approved ----
    instalacjaA(rok, {QStringLiteral("D"), QStringLiteral("W")});
    if (HasFatalFailure())
        return;
    sygnatariuszeFormularzy();
    QList<std::pair<RaportDrogi, QStringList>> wyslane;
    for (const FormularzDrogi &f : kFormularzeDrogi) {
        SCOPED_TRACE(std::to_string(f.idJb) + " " + f.typ);
        const int id = wpiszFormularz(f, rok, QStringLiteral("Uwaga – zażółć gęślą jaźń %1%2").arg(f.idJb).arg(QLatin1String(f.typ)));
        if (HasFatalFailure() || !id)
            return;
        const RaportDrogi r{id, f.typ, f.tabela, 0, f.idJb};
        wyslane.append({r, stanDrogi(r, id)});
        const QStringList &s = wyslane.constLast().second;
        EXPECT_TRUE(s.join(QLatin1Char('|')).contains(QStringLiteral("zażółć gęślą jaźń"))) << s.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(s.join(QLatin1Char('|')).contains(QStringLiteral("Żaneta Śliwińska-Łuć"))) << s.join(QLatin1Char('\n')).toStdString();
    }
    const int n = int(wyslane.size());
    const QString cel = m_foldery.filePath(QStringLiteral("wysylka"));
    const QString nazwa = wyslij(cel, n);
    ASSERT_FALSE(nazwa.isEmpty());

    // ---- installation B: the JST, where the units are 41 and 42 ----
    instalacjaB(rok);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(QFile::copy(QDir(cel).filePath(nazwa), QDir(Konfiguracja().PathArch).filePath(nazwa)));
    const QDate dzis = QDate::currentDate();
    importujArchiwum(nazwa, {41, 42}, n, dzis, true, [&](const QVariantMap &h) {
        EXPECT_FALSE(h.value(QStringLiteral("STAMP")).toString().trimmed().isEmpty());
        EXPECT_EQ(h.value(QStringLiteral("DATAZAK")).toDate(), dzis);
        EXPECT_FALSE(h.value(QStringLiteral("Nazwa_Jst")).toString().isEmpty());
    });
    for (const auto &[r, stan] : wyslane) {
        SCOPED_TRACE(std::to_string(r.idJb) + " " + r.typ);
        EXPECT_EQ(wczytanyDrogi(r, r.idJb + 40, rok), stan);
    }
    EXPECT_EQ(wierszeSesji(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE ID_JB NOT IN (41, 42)")).first().value(0).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Okresy, DrogaFormularzy, ::testing::Values("19", "24"),
                         [](const ::testing::TestParamInfo<const char *> &i) { return std::string("rok20") + i.param; });

} // namespace
