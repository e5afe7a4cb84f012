// A fresh installation from the first start to the login: the pre-built
// database (built by the start on the local storage), the first-run wizard
// choosing the JST, the parameters window, the new-period wizard opening the
// first period, and the session standing on that period and JST. A first
// start ended by SIGTERM in the parameters window asks for them again at the
// next start; F1 there and in the new-period wizard shows what "Pomoc" shows,
// in the first-run wizard that wizard's own page.
#include "AdminFixture.h"

#include "admin/NowyOkres.h"
#include "admin/Param.h"
#include "admin/StartWiz.h"
#include "shell/StartProgramu.h"
#include "shell/UserPass.h"
#include "core/SygnalyProgramu.h"
#include "core/ui/WizardNotebook.h"
#include "support/Klawiatura.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QProcess>
#include <QSpinBox>
#include <csignal>
#include <cstdio>

namespace {

class PierwszyStartTest : public AdminFixture {
protected:
    // The first-run wizard as a person finishes it: the urban commune Bolesławiec.
    void wybierzBoleslawiec(TfrmStartWiz &f)
    {
        f.rgTypJst->button(StartWiz::Gmina)->click();
        f.wzrdStart->NextClick();
        for (const char *nazwa : {"dolnośląskie", "bolesławiecki", "Bolesławiec"}) {
            QTableWidget *t = f.wzrdStart->currentWidget()->findChild<QTableWidget *>();
            t->setCurrentCell(wierszListy(t, QString::fromUtf8(nazwa)), 0);   // the first "Bolesławiec": the town
            f.wzrdStart->NextClick();
        }
        dialogs->answer(ui::Button::Yes);
        f.wzrdStart->NextClick();
    }

    // The installation's address typed and the window closed with "Zamknij".
    static void wpiszAdres(TFrmParam &f)
    {
        wypelnijAdres(f);
        f.BtnClose->click();
    }
    // The first period, 2019 Q4, through the new-period wizard.
    static void otworzIVKwartal2019(TfrmNowyOkres &f)
    {
        f.eRok->setValue(2019);
        f.cOkres->setCurrentText("IV kwartał");
        f.wzrdNowyOkres->NextClick();
        f.wzrdNowyOkres->NextClick();
    }

    // The window in front, as a person has it.
    static void wFrontcie(QDialog &okno)
    {
        okno.activateWindow();
        klawiatura::czekajNa([&okno] { return QApplication::activeWindow() == &okno; });
    }
    // The title of the help page shown (and closed).
    static QString pokazanaStrona()
    {
        klawiatura::czekajNa([] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("frmPomoc") && w->isVisible())
                    return true;
            return false;
        });
        return stronaPomocy();
    }
    // The page F1 shows in the window (a real key in the active window).
    static QString stronaF1(QDialog &okno)
    {
        wFrontcie(okno);
        klawiatura::nacisnij(Qt::Key_F1);
        const QString strona = pokazanaStrona();
        wFrontcie(okno);
        return strona;
    }
    // The page F1 shows against the page the window's "Pomoc" button shows:
    // "ta sama" or what differs.
    static QString pomocF1(QDialog &okno, QPushButton *pomoc)
    {
        const QString poF1 = stronaF1(okno);
        pomoc->click();
        const QString zPrzycisku = pokazanaStrona();
        wFrontcie(okno);
        return !poF1.isEmpty() && poF1 == zPrzycisku ? QStringLiteral("ta sama")
                                                     : QStringLiteral("F1: \"%1\", Pomoc: \"%2\"").arg(poF1, zPrzycisku);
    }

    // One start of the program in a process of its own (this test's program
    // running this case as the start, ORVENA_PIERWSZY_START=tryb) on this
    // installation: the steps it reports. With `przerwij`, SIGTERM once it
    // waits in the parameters window.
    QStringList startWProcesie(const char *tryb, bool przerwij)
    {
        zamknijPomocnicza();
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        env.insert(QStringLiteral("ORVENA_PIERWSZY_START"), QString::fromLatin1(tryb));
        env.insert(QStringLiteral("ORVENA_PIERWSZY_START_FOLDER"), dir.path());
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=PierwszyStartTest.PrzerwanyWOknieParametrowPytaONiePonownie")});
        EXPECT_TRUE(p.waitForStarted(10000));
        QStringList kroki;
        QString wyjscie;
        QElapsedTimer t;
        t.start();
        // A deadline far above the work (two starts take seconds).
        while (p.state() != QProcess::NotRunning && t.elapsed() < 240000) {
            p.waitForReadyRead(200);
            while (p.canReadLine()) {
                const QString linia = QString::fromUtf8(p.readLine()).trimmed();
                wyjscie += linia + QLatin1Char('\n');
                if (!linia.startsWith(QLatin1String("KROK ")))
                    continue;
                kroki << linia.mid(5);
                if (przerwij && kroki.constLast() == QLatin1String("czekam"))
                    ::kill(pid_t(p.processId()), SIGTERM);
            }
        }
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "the start did not end: " << wyjscie.toStdString();
        }
        wyjscie += QString::fromUtf8(p.readAll());
        EXPECT_EQ(p.exitCode(), 0) << wyjscie.toStdString();
        return kroki;
    }

    // The start of startWProcesie, run in that process.
    void startPomocnika(const QByteArray &tryb)
    {
        qputenv("ORVENA_WELMORA_INI", QDir(qEnvironmentVariable("ORVENA_PIERWSZY_START_FOLDER")).filePath("welmora.ini").toUtf8());
        const auto krok = [](const QString &k) {
            std::printf("KROK %s\n", k.toUtf8().constData());
            std::fflush(stdout);
        };
        // SIGTERM ends the program's windows as it ends them in the program.
        SygnalyProgramu::ZakonczNaSygnal();
        prowadz([&](QDialog &d) {
            if (SygnalyProgramu::SygnalZakonczenia())
                return int(QDialog::Rejected);
            if (auto *f = qobject_cast<TfrmStartWiz *>(&d)) {
                krok("kreator");
                // The wizard has no "Pomoc" button: F1 shows its own page.
                klawiatura::pozniej([&, f] {
                    krok(QStringLiteral("F1 ") + stronaF1(*f));
                    wybierzBoleslawiec(*f);
                });
                return d.exec();
            }
            if (auto *f = qobject_cast<TFrmParam *>(&d)) {
                krok("parametry");
                klawiatura::pozniej([&, f] {
                    krok(QStringLiteral("F1 ") + pomocF1(*f, f->SpeedButton1));
                    if (tryb == "przerwij") {
                        f->dbeULICA->setText("Rynek 41");   // typed, never stored
                        krok("czekam");
                        return;
                    }
                    wpiszAdres(*f);
                });
                return d.exec();
            }
            if (auto *f = qobject_cast<TfrmNowyOkres *>(&d)) {
                krok("okres");
                klawiatura::pozniej([&, f] {
                    krok(QStringLiteral("F1 ") + pomocF1(*f, f->SpeedButton1));
                    otworzIVKwartal2019(*f);
                });
                return d.exec();
            }
            if (auto *f = qobject_cast<TfrmUserPass *>(&d)) {
                krok("logowanie");
                f->eUser->setText(QStringLiteral("admin"));
                d.accept();
                return d.result();
            }
            krok(QStringLiteral("okno ") + d.metaObject()->className());
            return int(QDialog::Rejected);
        });
        TStartProgramu start(logger.get());
        const bool uruchomiony = start.Uruchom();
        krok(uruchomiony ? "uruchomiony" : "zatrzymany");
    }
};

TEST_F(PierwszyStartTest, OdPustejBazyDoLogowania)
{
    QDir(folderDanych()).removeRecursively();
    if (serwer())
        zbudujBaze();
    QStringList kroki;
    prowadz([&](QDialog &d) {
        if (auto *f = qobject_cast<TfrmStartWiz *>(&d)) {
            kroki << "kreator";
            wybierzBoleslawiec(*f);
        } else if (auto *f = qobject_cast<TFrmParam *>(&d)) {
            kroki << "parametry";
            EXPECT_TRUE(f->Edytowalne()) << "the installation's data can be entered before anyone logs in";
            wpiszAdres(*f);
        } else if (auto *f = qobject_cast<TfrmNowyOkres *>(&d)) {
            kroki << "okres";
            EXPECT_TRUE(f->ChkPrzepiszPlan->isHidden());
            otworzIVKwartal2019(*f);
        } else if (auto *f = qobject_cast<TfrmUserPass *>(&d)) {
            kroki << "logowanie";
            f->eUser->setText(QStringLiteral("admin"));
            d.accept();
        } else {
            ADD_FAILURE() << "nieoczekiwane okno " << d.metaObject()->className();
            d.reject();
        }
        return d.result();
    });
    TStartProgramu start(logger.get());
    ASSERT_TRUE(start.Uruchom()) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(kroki, (QStringList{"kreator", "parametry", "okres", "logowanie"}));

    TdtmMainJB *s = dmMainJB::dtmMainJB();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->MemMain->fieldByName("ROK").asString(), "19");
    EXPECT_EQ(s->MemMain->fieldByName("OKRES").asString(), "4");
    EXPECT_EQ(s->MemMain->fieldByName("ID_JST").asInteger(), jst);
    EXPECT_EQ(s->MemMain->fieldByName("NAZWA").asString(), "Bolesławiec");
    EXPECT_EQ(s->MemMain->fieldByName("Wojewodztwo").asString(), "dolnośląskie");

    dmMainJB::ZwolnijDtmMainJB();
    const auto p = wiersze("SELECT IDJST, TYPJST, TYPGMINY FROM PARAMS");
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0][0].toInt(), jst);
    EXPECT_EQ(tekst(p[0][1]), "G");
    EXPECT_EQ(tekst(p[0][2]), "gmina miejska");
    zamknijPomocnicza();
    EXPECT_EQ(tekst(wartosc("SELECT ULICA FROM JSTDOP WHERE ID_JST=? AND OBSLUG='T'", {jst})), "Rynek 41");
    EXPECT_EQ(licz("OKRESD", "ROK='19' AND OKRES='4' AND OKRES2=0 AND OPOTW='B'"), 1);
    EXPECT_EQ(licz("JSTOBS", "ROK='19' AND OKRES='4' AND ID_JST=?", {jst}), 1);

    // The installation's pseudo-units, the same on both storages: in the unit
    // versions, and in the first period's unit list.
    QStringList pozorne;
    for (const QVariantList &w : wiersze("SELECT ID_JB, ID_JST, URZAD, TYP_JB, EDYCJA, DPOCZ, DKON FROM JBDOP WHERE ID_JB >= 90000 "
                                         "ORDER BY ID_JB"))
        pozorne << QStringList{tekst(w[0]), tekst(w[1]), tekst(w[2]), tekst(w[3]), tekst(w[4]),
                               w[5].toDate().toString(Qt::ISODate), w[6].toDate().toString(Qt::ISODate)}
                       .join('|');
    const QString j = QString::number(jst);
    EXPECT_EQ(pozorne, (QStringList{"90000|" + j + "|jednostki budżetowe|G|T|2002-12-31|2080-12-31",
                                    "90001|" + j + "|zakłady budżetowe|G|T|2002-12-31|2080-12-31",
                                    "90002|" + j + "|gospodarstwa pomocnicze jednostek budżetowych|G|T|2002-12-31|2080-12-31"}));
    QStringList wOkresie;
    for (const QVariantList &w : wiersze("SELECT ID_JB, NAZWA, TYP_JB FROM JBOBS WHERE ROK='19' AND OKRES='4' AND ID_JST=? ORDER BY ID_JB",
                                         {jst}))
        wOkresie << tekst(w[0]) + '|' + tekst(w[1]) + '|' + tekst(w[2]);
    EXPECT_EQ(wOkresie, (QStringList{"90000|jednostki budżetowe|G", "90001|zakłady budżetowe|G",
                                     "90002|gospodarstwa pomocnicze jednostek budżetowych|G"}));
    zamknijPomocnicza();
}

// The first start ended by SIGTERM while "Dane o użytkowniku i parametry
// systemu" is open: the JST is kept, its address typed there is not; the next
// start asks for them again before the first period, until they are stored,
// and the start after that goes straight to the login. F1 in the first-run
// wizard shows its own page, in the parameters and in the new-period wizard
// the page their "Pomoc" shows. Each start
// is a process of its own, signalled as the program is.
TEST_F(PierwszyStartTest, PrzerwanyWOknieParametrowPytaONiePonownie)
{
    if (const QByteArray tryb = qgetenv("ORVENA_PIERWSZY_START"); !tryb.isEmpty()) {
        startPomocnika(tryb);
        return;
    }
    QDir(folderDanych()).removeRecursively();
    // The test's own look at the database goes where the starts put it.
    Konfiguracja().CzytajKonfiguracje();
    if (serwer())
        zbudujBaze();

    EXPECT_EQ(startWProcesie("przerwij", true),
              (QStringList{"kreator", "F1 Pierwsze uruchomienie programu", "parametry", "F1 ta sama", "czekam", "zatrzymany"}));
    EXPECT_EQ(licz("PARAMS", "IDJST = ?", {jst}), 1);
    EXPECT_TRUE(tekst(wartosc("SELECT ULICA FROM JSTDOP WHERE ID_JST = ?", {jst})).isEmpty());
    EXPECT_EQ(licz("OKRESD"), 0);

    EXPECT_EQ(startWProcesie("ponow", false),
              (QStringList{"parametry", "F1 ta sama", "okres", "F1 ta sama", "logowanie", "uruchomiony"}));
    EXPECT_EQ(tekst(wartosc("SELECT ULICA FROM JSTDOP WHERE ID_JST = ?", {jst})), "Rynek 41");
    EXPECT_EQ(tekst(wartosc("SELECT URZAD FROM JSTDOP WHERE ID_JST = ?", {jst})), "Urząd Miasta Bolesławiec");
    EXPECT_EQ(licz("OKRESD", "ROK='19' AND OKRES='4' AND OKRES2=0"), 1);

    // Stored: the next start asks nothing of them.
    QStringList kroki;
    prowadz([&](QDialog &d) {
        kroki << d.metaObject()->className();
        if (auto *f = qobject_cast<TfrmUserPass *>(&d)) {
            f->eUser->setText(QStringLiteral("admin"));
            d.accept();
        } else {
            d.reject();
        }
        return d.result();
    });
    zamknijPomocnicza();
    TStartProgramu start(logger.get());
    EXPECT_TRUE(start.Uruchom()) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(kroki, QStringList{"TfrmUserPass"});
}

} // namespace
