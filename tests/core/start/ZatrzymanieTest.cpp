// The fatal stop (one message, then silence, and never a return) and the
// single running program per user.
#include "core/ScriptedUi.h"
#include "core/JednaInstancja.h"
#include "core/Konfiguracja.h"
#include "core/Main.h"
#include "core/ZDutils/Zakladka.h"
#include "platform/base/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QMainWindow>
#include <gtest/gtest.h>

// Texts in failure messages as texts.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

class ZatrzymanieTest : public ScriptedUi {
protected:
    void SetUp() override
    {
        ScriptedUi::SetUp();
        // The stopped state is shared by the process and silences every later stop, so a test that
        // inherited it would see no message.
        Main::WyczyscZatrzymanie();
        // Addresses are collected in a list, so no browser opens during the tests.
        Main::UstawOtwieranieStrony([this](const QString &adres) { otwarte << adres; });
        Konfiguracja() = TKonfiguracja();
        Konfiguracja().PathActuHTTP = QStringLiteral("https://example.org/aktualizacje");
    }
    void TearDown() override
    {
        // The registered function holds this fixture's address, so it must be gone before the
        // fixture is destroyed.
        Main::UstawOtwieranieStrony(nullptr);
        Main::WyczyscZatrzymanie();
        ZDutils::UstawZatrzymanieProgramu(nullptr);
        Konfiguracja() = TKonfiguracja();
        ScriptedUi::TearDown();
    }
    QStringList otwarte;
};

TEST_F(ZatrzymanieTest, OneMessageEvenWhenTheStopIsCalledAgain)
{
    EXPECT_THROW(Main::ZatrzymajProgram(QStringLiteral("Błąd w odczycie konfiguracji systemu.")), EAbort);
    EXPECT_TRUE(Main::ProgramZatrzymany());
    // A second stop on the way out: nothing is shown, and it still does not return.
    EXPECT_THROW(Main::ZatrzymajProgram(QStringLiteral("Rezygnacja z użytkowania programu.")), EAbort);
    // The critical error of ZDutils reaches the stop only through this registered function; it
    // must end in the same silent EAbort.
    ZDutils::UstawZatrzymanieProgramu([](const QString &k) { Main::ZatrzymajProgram(k); });
    EXPECT_THROW(ZDutils::BladKrytycznyKonfiguracji(QStringLiteral("inny")), EAbort);

    // One message for three stops. The check is an ASSERT because first() must not be called on an
    // empty list.
    ASSERT_EQ(dialogs->messages().size(), 1);
    const ui::MessageRequest m = dialogs->messages().first();
    EXPECT_EQ(m.text, QStringLiteral("Błąd w odczycie konfiguracji systemu.\r\r Program zakończy teraz pracę!"));
    EXPECT_EQ(m.caption, QStringLiteral("OSTRZEŻENIE"));
    EXPECT_EQ(m.buttons, QList<ui::Button>{ui::Button::Ok});
}

TEST_F(ZatrzymanieTest, AnEmptyMessageShowsOnlyTheClosingLine)
{
    EXPECT_THROW(Main::ZatrzymajProgram(QString()), EAbort);
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_EQ(dialogs->messages().first().text, QStringLiteral("\r\r Program zakończy teraz pracę!"));
}

TEST_F(ZatrzymanieTest, AfterTheVersionGateTheStopOffersTheUpdatePage)
{
    Main::UstawBladWersjiBazy(true);
    // The answer is queued before the call, since the dialog is asked while the stop is running.
    dialogs->answer(ui::Button::Yes);
    EXPECT_THROW(Main::ZatrzymajProgram(QStringLiteral("BŁĄD!!!")), EAbort);
    ASSERT_EQ(dialogs->messages().size(), 1);
    const ui::MessageRequest m = dialogs->messages().first();
    // With the version error set, the closing line follows a single line break and the question
    // comes last, so the whole text differs from the ordinary stop.
    EXPECT_EQ(m.text, QStringLiteral("BŁĄD!!!\r Program zakończy teraz pracę!\r\rCzy chcesz sprawdzic dostepne aktualizacje?"));
    EXPECT_EQ(m.buttons, (QList<ui::Button>{ui::Button::Yes, ui::Button::No}));
    EXPECT_EQ(otwarte, QStringList{"https://example.org/aktualizacje"});

    // Without this the second stop would be silent and the answer No would never be asked for.
    Main::WyczyscZatrzymanie();
    Main::UstawBladWersjiBazy(true);
    dialogs->answer(ui::Button::No);
    EXPECT_THROW(Main::ZatrzymajProgram(QStringLiteral("BŁĄD!!!")), EAbort);
    // Still the one address from the answer Yes: No opens nothing.
    EXPECT_EQ(otwarte.size(), 1);
}

TEST_F(ZatrzymanieTest, TheMainWindowClosesWithTheStop)
{
    QMainWindow okno;
    // The window has to be visible first, or the check after the stop would prove nothing.
    okno.show();
    ui::setMainWindow(&okno);
    EXPECT_THROW(Main::ZatrzymajProgram(QStringLiteral("x")), EAbort);
    EXPECT_FALSE(okno.isVisible());
    // The window lives on the stack, so its registration is removed before it goes out of scope.
    ui::setMainWindow(nullptr);
}

TEST(JednaInstancja, ASecondStartAsksTheFirstToComeToTheFront)
{
    // The process id in the key keeps test runs that overlap from meeting each other.
    const QString klucz = QStringLiteral("Welmora Orvena test %1").arg(QCoreApplication::applicationPid());
    TJednaInstancja pierwsza(klucz);
    ASSERT_TRUE(pierwsza.Pierwsza());
    // The socket is the user's alone.
    const QFileInfo gniazdo(QDir(QDir::tempPath()).filePath(pierwsza.Nazwa()));
    // Masks the rights of the group and of others; none of these bits may be set.
    EXPECT_EQ(gniazdo.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
    int aktywacje = 0;
    QObject::connect(&pierwsza, &TJednaInstancja::aktywuj, [&] { ++aktywacje; });
    {
        // The second instance is gone before any event is handled, so its request has to outlive
        // it.
        TJednaInstancja druga(klucz);
        EXPECT_FALSE(druga.Pierwsza());
    }
    QElapsedTimer t;
    t.start();
    // The signal arrives through the event loop, which the test has to run itself. It leaves at
    // the first activation or after three seconds.
    while (aktywacje == 0 && t.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(aktywacje, 1);
}

TEST(JednaInstancja, TheNextStartAfterTheEndIsTheFirstAgain)
{
    const QString klucz = QStringLiteral("Welmora Orvena test2 %1").arg(QCoreApplication::applicationPid());
    {
        // The inner block destroys the first instance, which must give up its claim before b asks.
        TJednaInstancja a(klucz);
        ASSERT_TRUE(a.Pierwsza());
    }
    TJednaInstancja b(klucz);
    EXPECT_TRUE(b.Pierwsza());
}

TEST(JednaInstancja, WhatAKilledProgramLeftDoesNotBlockTheNextStart)
{
    const QString klucz = QStringLiteral("Welmora Orvena test3 %1").arg(QCoreApplication::applicationPid());
    // The lock of a program that no longer runs ...
    QProcess zakonczony;
    zakonczony.start(QStringLiteral("/bin/true"), {});
    ASSERT_TRUE(zakonczony.waitForFinished());
    // Qt gives the process id 0 when no process is running, so the fallback number is used in that
    // case.
    const qint64 martwyPid = zakonczony.processId() ? zakonczony.processId() : 999999;
    QString gniazdo, plikBlokady;
    {
        // Lock file and socket names come from an instance itself, so one is created with the same
        // key and destroyed before the leftovers are planted.
        TJednaInstancja sprawdz(klucz);   // learns the names, then gives them up
        ASSERT_TRUE(sprawdz.Pierwsza());
        gniazdo = QDir(QDir::tempPath()).filePath(sprawdz.Nazwa());
        plikBlokady = sprawdz.PlikBlokady();
    }
    {
        QFile f(plikBlokady);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The host name goes along because a process id only says something on the machine that
        // gave it out.
        f.write(QByteArray::number(martwyPid) + "\ntrue\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    // ... and the socket of a program killed while it listened.
    QProcess zabity;
    // The script binds the socket, listens, and only then prints its line, so that output tells
    // the test the socket is ready.
    zabity.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral("import socket,sys,time\n"
                                                       "s=socket.socket(socket.AF_UNIX)\ns.bind(sys.argv[1])\ns.listen()\n"
                                                       "print('ok',flush=True)\ntime.sleep(60)"),
                  gniazdo});
    // Waits for that line; killing earlier could leave no socket file behind.
    ASSERT_TRUE(zabity.waitForReadyRead(5000));
    // A killed process runs no cleanup, so its socket file stays on disk.
    zabity.kill();
    zabity.waitForFinished();
    // Checks the precondition: without the leftover file the start below would prove nothing.
    ASSERT_TRUE(QFileInfo::exists(gniazdo));

    // Meets the stale lock and the dead socket together and must still become the first instance.
    TJednaInstancja nowa(klucz);
    EXPECT_TRUE(nowa.Pierwsza());
    // It listens: a further start is a second one.
    TJednaInstancja druga(klucz);
    EXPECT_FALSE(druga.Pierwsza());
}

} // namespace
