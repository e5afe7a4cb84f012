// The unit picker worked at the keyboard: "Dopasuj JB" on a row shows the
// real picker; the unit is chosen with the arrow keys and Enter, the
// confirmation answered on the real message box; a unit another row holds is
// refused on the real notice; Esc and "&Anuluj" leave the row as it was.
#include "../BazaImportu.h"
#include "import/dopasowanie/StronaDopasowaniaJB.h"
#include "import/dopasowanie/TfrmWybierzJB.h"
#include "support/Klawiatura.h"

#include "platform/widgets/QtDialogService.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <QTableWidget>

using namespace import;
using namespace klawiatura;

namespace {

class KlawiaturaWyboruJB : public BazaImportu {
protected:
    void SetUp() override
    {
        BazaImportu::SetUp();
        m_qt = std::make_unique<ui::DialogServiceOverride>(std::make_shared<ui::QtDialogService>());
        for (const auto &[id, regon, nazwa, typ] :
             {std::tuple{11, "111111111", "Szkoła A", ""}, std::tuple{12, "222222222", "Szkoła B", ""},
              std::tuple{13, "", "Grupa szkół", "G"}, std::tuple{14, "444444444", "Żłobek", ""}})
            sql(QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, REGON, REGON_2, NAZWA, TYP_JB) "
                               "VALUES ('19', '4', 0, ?, ?, ?, '', ?, ?)"),
                {kJst, id, QString::fromUtf8(regon), QString::fromUtf8(nazwa), QString::fromUtf8(typ)});
        for (const auto &[id, regon, nazwa] : {std::tuple{-1, "111111111", "Szkoła A"}, std::tuple{-2, "999999999", "Nowa"}})
            sql(QStringLiteral("INSERT INTO BUF_JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, REGON, REGON_2, NAZWA, BUF_ID) "
                               "VALUES ('19', '4', 0, ?, ?, ?, '', ?, 7)"),
                {kJst, id, QString::fromUtf8(regon), QString::fromUtf8(nazwa)});
        d = std::make_unique<DopasowanieJB>(baza(), baza());
        d->BufId = 7;
        d->RokPliku = QStringLiteral("19");
        d->OkresPliku = QStringLiteral("4");
        d->Dopas_PrzepiszJBDoMem();
        ASSERT_EQ(d->MemJB.size(), 2);
        ASSERT_EQ(d->MemJB.at(0).ID_JB, -2);   // the buffer's key order
        ASSERT_EQ(d->MemJB.at(0).ID_JB_New, 0);
        ASSERT_EQ(d->MemJB.at(1).ID_JB_New, 11);
    }
    void TearDown() override
    {
        // Nothing left open, whatever failed.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *o = qobject_cast<QDialog *>(w); o && o->isVisible())
                o->reject();
        m_qt.reset();
    }

    // "Dopasuj JB" on the row. The picker's keys run from a timer as soon as
    // the picker is the modal window (after any question before it); a
    // picker still open after ten seconds is closed, so that a fault ends
    // the test instead of hanging it.
    bool dopasuj(int wiersz, const std::function<void(TfrmWybierzJB &)> &klawisze)
    {
        bool wynik = false;
        zWyborem(klawisze, [&] { wynik = d->DopasujJB(wiersz, fmWybierzJB::Wybor(baza())); });
        return wynik;
    }
    void zWyborem(const std::function<void(TfrmWybierzJB &)> &klawisze, const std::function<void()> &akcja)
    {
        bool pokazany = false;
        QTimer zegar;
        zegar.setInterval(20);
        QObject::connect(&zegar, &QTimer::timeout, [&] {
            auto *okno = qobject_cast<TfrmWybierzJB *>(QApplication::activeModalWidget());
            if (!okno || !okno->isVisible())
                return;
            zegar.stop();
            pokazany = true;
            EXPECT_EQ(okno->windowTitle(), QStringLiteral("Wybierz JB"));
            EXPECT_TRUE(czekajNa([&] { return fokus() == okno->dbgWybJB; }));
            klawisze(*okno);
        });
        zegar.start();
        QTimer straz;
        straz.setSingleShot(true);
        QObject::connect(&straz, &QTimer::timeout, [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *o = qobject_cast<TfrmWybierzJB *>(w); o && o->isVisible()) {
                    ADD_FAILURE() << "okno wyboru nie zostało zamknięte";
                    o->reject();
                }
        });
        straz.start(10000);
        akcja();
        EXPECT_TRUE(pokazany);
    }

    // The window activated and the widget given the focus, until it has it.
    static bool fokusNa(QWidget *w)
    {
        return czekajNa([w] {
            w->window()->activateWindow();
            w->setFocus(Qt::OtherFocusReason);
            return fokus() == w;
        });
    }

    std::unique_ptr<ui::DialogServiceOverride> m_qt;
    std::unique_ptr<DopasowanieJB> d;
};

TEST_F(KlawiaturaWyboruJB, WyborStrzalkamiIEnterem)
{
    Odpowiedzi odp;
    odp.dodaj(QStringLiteral("Czy na pewno przypisać do jednostki -2 Nowa\njednostkę 14 Żłobek?"), QStringLiteral("Tak"));
    const bool wynik = dopasuj(0, [](TfrmWybierzJB &okno) {
        // The units without the group, by identifier: 11, 12, 14.
        ASSERT_EQ(okno.dbgWybJB->rowCount(), 3);
        EXPECT_EQ(komorka(okno.dbgWybJB, 2, 0), QStringLiteral("14"));
        EXPECT_EQ(komorka(okno.dbgWybJB, 2, 2), QStringLiteral("Żłobek"));
        nacisnij(Qt::Key_Down);
        nacisnij(Qt::Key_Down);
        nacisnij(Qt::Key_Return);
    });
    EXPECT_TRUE(wynik);
    EXPECT_EQ(d->MemJB.at(0).ID_JB_New, 14);
    EXPECT_EQ(d->MemJB.at(0).NAZWA_New, QStringLiteral("Żłobek"));
    EXPECT_EQ(d->MemJB.at(0).REGON_New, QStringLiteral("444444444"));
    EXPECT_TRUE(d->MemJB.at(0).ZMIANA);
    EXPECT_EQ(odp.oczekujace(), 0);
    EXPECT_TRUE(odp.nieoczekiwane().isEmpty()) << odp.nieoczekiwane().join(QLatin1Char('|')).toStdString();
}

TEST_F(KlawiaturaWyboruJB, ZajetaJednostkaOdmowionaNaKomunikacie)
{
    Odpowiedzi odp;
    odp.dodaj(QStringLiteral("Istnieją już dopasowania z 11 Szkoła A!"), QStringLiteral("OK"));
    // The first row is unit 11, held by the other row; Alt+O is "&OK".
    EXPECT_FALSE(dopasuj(0, [](TfrmWybierzJB &) { nacisnij(Qt::Key_O, Qt::AltModifier); }));
    EXPECT_EQ(d->MemJB.at(0).ID_JB_New, 0);
    EXPECT_EQ(d->MemJB.at(1).ID_JB_New, 11);
    ASSERT_EQ(odp.pytania().size(), 1);
    EXPECT_EQ(odp.pytania().at(0).tekst, QStringLiteral("Dopasowanie nie jest możliwe!\nIstnieją już dopasowania z 11 Szkoła A!"));
    EXPECT_TRUE(odp.nieoczekiwane().isEmpty());
}

TEST_F(KlawiaturaWyboruJB, EscIAnulujNiczegoNieZmieniaja)
{
    Odpowiedzi odp;
    // A found match: the question first, then the picker left with Esc.
    odp.dodaj(QStringLiteral("Przypisanie poprawne. Czy chcesz je zmienić ?"), QStringLiteral("Tak"));
    EXPECT_FALSE(dopasuj(1, [](TfrmWybierzJB &) {
        nacisnij(Qt::Key_Down);
        nacisnij(Qt::Key_Escape);
    }));
    EXPECT_EQ(d->MemJB.at(1).ID_JB_New, 11);
    EXPECT_FALSE(d->MemJB.at(1).ZMIANA);
    // "&Anuluj" from the keyboard: Alt+A.
    EXPECT_FALSE(dopasuj(0, [](TfrmWybierzJB &) {
        nacisnij(Qt::Key_Down);
        nacisnij(Qt::Key_A, Qt::AltModifier);
    }));
    EXPECT_EQ(d->MemJB.at(0).ID_JB_New, 0);
    EXPECT_EQ(odp.oczekujace(), 0);
    EXPECT_TRUE(odp.nieoczekiwane().isEmpty());
}

TEST_F(KlawiaturaWyboruJB, StronaDopasowania)
{
    StronaDopasowaniaJB strona(*d, baza());
    strona.resize(900, 400);
    strona.show();
    ASSERT_TRUE(fokusNa(strona.RxDBGrid1));
    const QColor aqua(0, 255, 255);
    auto kolor = [&](int w) { return strona.RxDBGrid1->item(w, 0)->background().color(); };
    ASSERT_EQ(strona.RxDBGrid1->rowCount(), 2);
    EXPECT_EQ(kolor(0), aqua);
    EXPECT_NE(kolor(1), aqua);
    EXPECT_EQ(komorka(strona.RxDBGrid1, 1, 4), QStringLiteral("11"));
    EXPECT_EQ(komorka(strona.RxDBGrid1, 0, 4), QString());
    EXPECT_FALSE(strona.cbIsImpJBDop->isChecked());

    Odpowiedzi odp;
    // The second row's match removed: Down, Tab to "Usuń dopasowanie JB", Space.
    odp.dodaj(QStringLiteral("Czy usunąć dopasowanie jednostki ?"), QStringLiteral("Tak"));
    nacisnij(Qt::Key_Down);
    nacisnij(Qt::Key_Tab);
    nacisnij(Qt::Key_Tab);
    ASSERT_EQ(fokus(), strona.brnUsunDopasJB);
    nacisnij(Qt::Key_Space);
    EXPECT_EQ(d->MemJB.at(1).ID_JB_New, 0);
    EXPECT_EQ(kolor(1), aqua);
    EXPECT_EQ(komorka(strona.RxDBGrid1, 1, 5), QString());

    // The first row matched by hand to unit 12 through "Dopasuj JB".
    odp.dodaj(QStringLiteral("jednostkę 12 Szkoła B?"), QStringLiteral("Tak"));
    ASSERT_TRUE(fokusNa(strona.RxDBGrid1));
    nacisnij(Qt::Key_Up);
    nacisnij(Qt::Key_Tab);
    ASSERT_EQ(fokus(), strona.btnDopasujJB);
    zWyborem([](TfrmWybierzJB &) {
        nacisnij(Qt::Key_Down);
        nacisnij(Qt::Key_Return);
    }, [] { nacisnij(Qt::Key_Space); });
    EXPECT_EQ(d->MemJB.at(0).ID_JB_New, 12);
    EXPECT_NE(kolor(0), aqua);
    EXPECT_EQ(komorka(strona.RxDBGrid1, 0, 5), QStringLiteral("Szkoła B"));

    // The check box the load reads.
    ASSERT_TRUE(fokusNa(strona.cbIsImpJBDop));
    nacisnij(Qt::Key_Space);
    EXPECT_TRUE(strona.cbIsImpJBDop->isChecked());
    EXPECT_TRUE(d->PrzepiszDaneZJB);
    EXPECT_EQ(odp.oczekujace(), 0);
    EXPECT_TRUE(odp.nieoczekiwane().isEmpty()) << odp.nieoczekiwane().join(QLatin1Char('|')).toStdString();
}

} // namespace
