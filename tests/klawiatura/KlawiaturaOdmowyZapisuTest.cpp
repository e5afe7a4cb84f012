// A save refused because another workstation saved the same version since
// the form loaded it, with two workstations on one database (on the local
// storage the file under a second name, which the data layer opens as
// another connection): the form's way out. Each way of leaving the rows
// asks first; "Nie" keeps the form with them, "Tak" loads the stored
// version and shows the rows typed here that it lacks (to be copied and
// keyed again). "Zamknij bez zapisywania zmian" asks too.
#include "FormularzeKlasyfikacji.h"

#include "core/dmMainJB.h"
#include "reports/framework/NaglowkiSprawozdan.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QToolButton>

namespace {

using namespace klawiatura;

class OdmowaZapisu : public OknoKlasyfikacji {
protected:
    // The other workstation's connection to the same database.
    db::Database &drugaStacja()
    {
        if (!m_druga) {
            db::ConnectionSettings s = TdtmMainJB::UstawieniaPolaczenia();
            if (!serwer()) {
                const QString nazwa = QFileInfo(s.path).dir().filePath(QStringLiteral("druga_stacja.sqlite"));
                QFile::remove(nazwa);
                EXPECT_TRUE(QFile::link(QFileInfo(s.path).absoluteFilePath(), nazwa));
                s.path = nazwa;
            }
            m_druga = std::make_unique<db::Database>(QStringLiteral("DRUGA_STACJA"));
            m_druga->setSettings(s);
            m_druga->open();
        }
        return *m_druga;
    }
    void TearDown() override
    {
        m_druga.reset();
        OknoKlasyfikacji::TearDown();
    }
    // The other workstation saves unit 1's Rb-27S: its count of saves one
    // more, its rows one row of paragraph 069.
    void zapisDrugiejStacji()
    {
        db::Database &d = drugaStacja();
        const auto wersja = testing_support::wiersze(
            d, QStringLiteral("SELECT IDSPRAW, ID_JST FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = 'D'"));
        ASSERT_EQ(wersja.size(), 1);
        const QVariant id = wersja.at(0).at(0);
        d.startTransaction();
        d.execute(QStringLiteral("UPDATE JBSPRAWOZD SET ZMIANA = COALESCE(ZMIANA, 0) + 1 WHERE IDSPRAW = ?"), {id});
        d.execute(QStringLiteral("DELETE FROM JBD2 WHERE IDSPRAW = ?"), {id});
        d.execute(QStringLiteral("INSERT INTO JBD2 (IDD, IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, PAR, "
                                 "PAR4, R1, R2) VALUES (900001, ?, 1, ?, '19', '4', '801', '80101', '0', '069', '0', 100, 50)"),
                  {id, wersja.at(0).at(1)});
        d.commit();
    }
    // The paragraphs of the stored rows of unit 1's Rb-27S.
    QStringList zapisane()
    {
        QStringList p;
        for (const QVariantList &w :
             wiersze(QStringLiteral("SELECT R.PAR FROM JBD2 R JOIN JBSPRAWOZD S ON S.IDSPRAW = R.IDSPRAW "
                                    "WHERE R.STATUS = '0' AND S.ID_JB = 1 AND S.TYPSPR = 'D' ORDER BY R.PAR")))
            p << testing_support::tekst(w.at(0));
        return p;
    }
    static QStringList paragrafy(TfrmInpKlasyfikacji &f)
    {
        QStringList p;
        db::MemTable *w = f.Wiersze();
        for (int r = 0; r < w->recordCount(); ++r)
            p << w->rowValue(r, w->fieldByName(QStringLiteral("PAR")).index()).toString().trimmed();
        return p;
    }
    // The row 801/80101/083/0 keyed with 2500 and 2000, left being keyed.
    static void wpiszWiersz(TfrmInpKlasyfikacji &forma)
    {
        forma.Grid->setFocus();
        wpisz(QStringLiteral("801\t80101\t083\t0\t2500\t"));
        wpisz(QStringLiteral("2000"));
    }
    // The last box shown whose text has `fragment`.
    Pytanie pytanie(const QString &fragment) const
    {
        const QList<Pytanie> &p = odpowiedzi->pytania();
        for (auto it = p.crbegin(); it != p.crend(); ++it)
            if (it->tekst.contains(fragment))
                return *it;
        return {};
    }
    // The refusal and, after it, the question of the way out.
    static QString odmowa() { return NaglowkiSprawozdan::ZapisanaWTymCzasie(); }
    static QString wczytano() { return QStringLiteral("Wczytano wersję sprawozdania zapisaną w bazie danych."); }

    std::unique_ptr<db::Database> m_druga;
};

// The refused save, left in each way a person leaves it: "Zamknij", the
// window's close (Alt+F4 and the title bar's button) and "↻". Every way asks
// what to do with the rows; "Nie" keeps the form with them, "Tak" shows the
// stored version (the other workstation's row) and lists the row typed here.
TEST_F(OdmowaZapisu, ARefusedSaveAsksBeforeItsRowsAreLeftAndShowsThemWithTheStoredVersion)
{
    const FormaKlasyfikacji &f = kFormyKlasyfikacji[0];
    const struct {
        const char *nazwa;
        std::function<void(TfrmInpKlasyfikacji &)> wyjscie;
        const char *pytanie;   // the question after the refusal
        bool zamyka;           // "Tak" closes the form
    } sposoby[] = {
        {"Zamknij", [](TfrmInpKlasyfikacji &forma) { kliknij(&forma, QStringLiteral("&Zamknij")); },
         "Zamknąć formularz bez zapisywania zmian z tej stacji?", true},
        {"the window's close", [](TfrmInpKlasyfikacji &forma) { forma.close(); },
         "Zamknąć formularz bez zapisywania zmian z tej stacji?", true},
        {"↻", [](TfrmInpKlasyfikacji &forma) { forma.findChild<QToolButton *>(QStringLiteral("NavRefresh"))->click(); },
         "Wczytać wersję sprawozdania zapisaną w bazie danych?", false},
    };
    slowniki();
    przygotuj({QStringLiteral("D")});
    if (HasFatalFailure())
        return;
    for (const auto &s : sposoby) {
        SCOPED_TRACE(s.nazwa);
        // The report not begun again.
        sql("DELETE FROM JBD2 WHERE IDSPRAW IN (SELECT IDSPRAW FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = 'D')");
        sql("DELETE FROM JBSPRAWAKT WHERE ID_JB = 1 AND TYPSPR = 'D'");
        sql("DELETE FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = 'D'");
        bool otwarty = false, zamkniety = false;
        QStringList poWczytaniu;
        ASSERT_TRUE(otworzNowy(f, [&](TfrmInpKlasyfikacji &forma) {
            wpiszWiersz(forma);
            zapisDrugiejStacji();
            // "Nie": the form stays with the row typed here.
            odpowiedzi->dodaj(QString::fromUtf8(s.pytanie), QStringLiteral("Nie"));
            s.wyjscie(forma);
            czekaj(300);
            otwarty = forma.isVisible();
            EXPECT_EQ(paragrafy(forma), QStringList({QStringLiteral("083")}));
            // "Tak": the stored version, and the row typed here listed.
            odpowiedzi->dodaj(QString::fromUtf8(s.pytanie), QStringLiteral("Tak"));
            odpowiedzi->dodaj(wczytano(), QStringLiteral("OK"));
            s.wyjscie(forma);
            czekajNa([&] { return odpowiedzi->oczekujace() == 0; });
            czekaj(300);
            zamkniety = !forma.isVisible();
            poWczytaniu = paragrafy(forma);
            if (!zamkniety) {
                // Saved as loaded: nothing refused any more, nothing asked.
                EXPECT_TRUE(kliknij(&forma, QStringLiteral("&Zamknij")));
                czekaj(300);
                EXPECT_FALSE(forma.isVisible()) << "the form did not close after the stored version was loaded";
            }
        }));
        EXPECT_TRUE(otwarty) << "\"Nie\" closed the form";
        EXPECT_EQ(zamkniety, s.zamyka);
        EXPECT_EQ(poWczytaniu, QStringList({QStringLiteral("069")})) << "the stored version is not the one shown";
        const Pytanie p = pytanie(QString::fromUtf8(s.pytanie));
        EXPECT_TRUE(p.tekst.startsWith(odmowa())) << p.tekst.toStdString();
        const QString lista = pytanie(wczytano()).tekst;
        EXPECT_TRUE(lista.contains(QStringLiteral("083")) && lista.contains(QStringLiteral("2500,00"))
                    && lista.contains(QStringLiteral("2000,00")) && !lista.contains(QStringLiteral("069")))
            << lista.toStdString();
        // Nothing of this workstation's row was stored over the other's.
        EXPECT_EQ(zapisane(), QStringList({QStringLiteral("069")}));
    }
}

// "Zamknij bez zapisywania zmian" with a row typed: asked first; "Nie" keeps
// the form with the row, "Tak" closes it and nothing is stored.
TEST_F(OdmowaZapisu, ClosingWithoutSavingAsksFirst)
{
    const FormaKlasyfikacji &f = kFormyKlasyfikacji[0];
    slowniki();
    przygotuj({QStringLiteral("D")});
    if (HasFatalFailure())
        return;
    const QString pytanieZamkniecia = QStringLiteral("Zamknąć formularz bez zapisywania zmian?");
    bool otwarty = false, zamkniety = false;
    ASSERT_TRUE(otworzNowy(f, [&](TfrmInpKlasyfikacji &forma) {
        wpiszWiersz(forma);
        QAction *bezZapisu = nullptr;
        for (QAction *a : forma.findChild<QMenu *>(QStringLiteral("MenuZamykania"))->actions())
            if (a->text() == QLatin1String("Zamknij bez zapisywania zmian"))
                bezZapisu = a;
        ASSERT_NE(bezZapisu, nullptr);
        odpowiedzi->dodaj(pytanieZamkniecia, QStringLiteral("Nie"));
        bezZapisu->trigger();
        czekaj(300);
        otwarty = forma.isVisible();
        EXPECT_EQ(paragrafy(forma), QStringList({QStringLiteral("083")}));
        odpowiedzi->dodaj(pytanieZamkniecia, QStringLiteral("Tak"));
        bezZapisu->trigger();
        czekajNa([&] { return odpowiedzi->oczekujace() == 0; });
        czekaj(300);
        zamkniety = !forma.isVisible();
    }));
    EXPECT_TRUE(otwarty) << "\"Nie\" closed the form";
    EXPECT_TRUE(zamkniety) << "\"Tak\" left the form open";
    EXPECT_TRUE(zapisane().isEmpty());
}

} // namespace
