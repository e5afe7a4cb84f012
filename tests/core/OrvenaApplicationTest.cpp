// No exception crosses the event loop: what escapes an event handler, a
// queued slot or a timer is logged and shown once, the silent abort is
// swallowed, and the application goes on delivering events.
#include "core/Appex.h"
#include "core/ui/OrvenaApplication.h"
#include "platform/base/Errors.h"
#include "platform/ui/ScriptedDialogService.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <clocale>
#include <stdexcept>
#include <gtest/gtest.h>

namespace {

// Throws what it is told to when it receives a user event.
class Rzucajacy : public QObject {
public:
    // While this is empty, event() skips the call, so a test assigns nullptr to send an event that
    // does no harm.
    std::function<void()> rzuc;
    // Raised before rzuc runs, so a delivery that ends in an exception is counted too.
    int odebrane = 0;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User) {
            ++odebrane;
            if (rzuc)
                rzuc();
            return true;
        }
        return QObject::event(e);
    }
};

class AplikacjaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dialog service is replaced before any event is sent, so each message is recorded
        // instead of waiting for a user.
        dialogs = std::make_shared<ui::ScriptedDialogService>();
        m_override = std::make_unique<ui::DialogServiceOverride>(dialogs);
        logger.setErrorLog(m_dir.filePath(QStringLiteral("except.log")));
        app()->setOnException(&logger);
        odbiorca.setObjectName(QStringLiteral("dtmRaporty"));
    }
    // The application lives in main() and outlasts the fixture, while logger is a member of it.
    // The pointer has to be cleared here or it would dangle once the fixture is destroyed.
    void TearDown() override { app()->setOnException(nullptr); }

    // The static_cast checks nothing: it holds because main() builds an OrvenaApplication before
    // the tests run.
    static OrvenaApplication *app() { return static_cast<OrvenaApplication *>(QCoreApplication::instance()); }
    QString log() const
    {
        // A log that was never written cannot be opened and reads as an empty string. The file is
        // opened without QIODevice::Text, so the \r\n pairs reach the comparisons unchanged.
        QFile f(logger.ErrorLog());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // sendEvent is synchronous: when it returns, the handler has run and its exception has been
    // dealt with, so a test can check the results at once. This is also why the event may live on
    // the stack.
    void dostarcz()
    {
        QEvent e(QEvent::User);
        QCoreApplication::sendEvent(&odbiorca, &e);
    }

    std::shared_ptr<ui::ScriptedDialogService> dialogs;
    TAppException logger;
    Rzucajacy odbiorca;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ui::DialogServiceOverride> m_override;
};

} // namespace

TEST_F(AplikacjaTest, ExceptionFromAnEventHandlerIsLoggedAndShownOnce)
{
    odbiorca.rzuc = [] { throw EDBEngineError(QStringLiteral("Konflikt blokad"), EDBEngineError::LockConflict); };
    dostarcz();
    EXPECT_TRUE(log().contains(QStringLiteral("Sender.Name: dtmRaporty\r\nError.EDBEngineError: Konflikt blokad\r\n"
                                              "ErrorCode: 10241\r\n--------------------")))
        << log().toStdString();
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_EQ(dialogs->messages().first().text, QStringLiteral("Konflikt blokad"));

    // Delivery goes on.
    odbiorca.rzuc = nullptr;
    dostarcz();
    // One delivery that threw and one that did not.
    EXPECT_EQ(odbiorca.odebrane, 2);
}

TEST_F(AplikacjaTest, SilentAbortAndItsDescendantsEndTheEventWithoutAWord)
{
    // A derived class shows that the silent abort is recognised by its base, not by its exact
    // type.
    class EPrzerwanoWydruk : public EAbort {};
    odbiorca.rzuc = [] { throw EAbort(); };
    dostarcz();
    odbiorca.rzuc = [] { throw EPrzerwanoWydruk(); };
    dostarcz();
    EXPECT_TRUE(dialogs->records().isEmpty());
    EXPECT_FALSE(QFile::exists(logger.ErrorLog()));
}

TEST_F(AplikacjaTest, ExceptionsFromQueuedSlotsAndTimersAreCaught)
{
    QObject::connect(&odbiorca, &QObject::objectNameChanged, &odbiorca,
                     [](const QString &) { throw std::runtime_error("slot"); }, Qt::QueuedConnection);
    // The queued connection only posts the slot call here; the throw comes later, inside
    // processEvents().
    odbiorca.setObjectName(QStringLiteral("dtmZmieniony"));
    QTimer::singleShot(0, &odbiorca, [] { throw EAbstractError(QStringLiteral("timer")); });
    QCoreApplication::processEvents();
    // The second pass keeps the checks from depending on one pass serving both the posted call and
    // the zero timer.
    QCoreApplication::processEvents();
    EXPECT_TRUE(log().contains(QStringLiteral("Error.std::runtime_error: slot"))) << log().toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("Error.EAbstractError: timer"))) << log().toStdString();
    EXPECT_EQ(dialogs->messages().size(), 2);
}

TEST_F(AplikacjaTest, WithoutAHandlerTheExceptionIsOnlyShown)
{
    // The logger still has its path from SetUp, so the missing file at the end shows that the
    // logger was not used.
    app()->setOnException(nullptr);
    odbiorca.rzuc = [] { throw EConvertError(QStringLiteral("Zła data")); };
    dostarcz();
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_EQ(dialogs->messages().first().text, QStringLiteral("Zła data"));
    EXPECT_EQ(dialogs->messages().first().icon, ui::Icon::Error);
    EXPECT_FALSE(QFile::exists(logger.ErrorLog()));
}

TEST(TekstyQt, StandardButtonsAndDialogsArePolish)
{
    ASSERT_TRUE(ZainstalujPolskieTekstyQt(*QCoreApplication::instance()));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Anuluj"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Open"), QStringLiteral("&Otwórz"));
}

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while the application object is built, so the variable must be
    // set before that. A value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // Static, so that the directory outlives this block and stays for the whole run.
        static QTemporaryDir runtime;
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    }
    OrvenaApplication app(argc, argv);
    // On Unix, Qt's application constructor takes the locale from the environment, so the numeric
    // part is put back to "C" only after it.
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
