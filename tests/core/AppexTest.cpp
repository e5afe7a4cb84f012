// The exception logger: the block it appends to "except.log", where the log
// goes when its folder is missing, what the user sees when it cannot be
// written, and which unhandled exceptions are logged; a crash on a fatal
// signal written to the log and told at the next start.
#include "ScriptedUi.h"
#include "core/Appex.h"
#include "core/SygnalyProgramu.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "platform/base/Errors.h"
#include "platform/ui/DataModule.h"
#include "platform/ui/ScriptedDialogService.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QTableView>
#include <QTemporaryDir>
#include <QWidget>
#include <csignal>
#include <functional>

namespace {

// Runs the logger with a fixed clock, invented system facts and a folder of its own, so that a log
// block can be compared character by character, down to the line ends spelled out here. The tests
// provoke a failure, let the logger or the ZDutils functions report it, then read the log back and
// look at the requests the scripted dialog service recorded. The crash tests at the end cannot
// work that way: a fatal signal ends the process, so they start this program a second time and
// examine what it left on disk.
const QString CRLF = QStringLiteral("\r\n");

// Everything a log block takes from its surroundings is pinned here: time, locale, memory and disk
// figures, program path. The strings built by naglowek() depend on the values set in SetUp(), so
// the two must be changed together.
class AppexTest : public ScriptedUi {
protected:
    void SetUp() override
    {
        ScriptedUi::SetUp();
        // QLocale() copies the current default. It is kept because the default is shared by the
        // whole process, and TearDown() has to give it back to the tests that follow.
        m_locale = QLocale();
        // The Polish locale gives the decimal comma in the expected figures, "1536,0 MB" and not
        // "1536.0 MB".
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        // The log's folder has to exist beforehand: with a missing folder the logger moves the log
        // next to the program, and the tests would then read the wrong path.
        QDir(m_dir.path()).mkpath(QStringLiteral("dane"));
        // Target of that move. The program file itself is not created; just its folder is needed.
        QDir(m_dir.path()).mkpath(QStringLiteral("bin"));
        logger.setErrorLog(sciezkaLogu());
        logger.setZegar([] { return QDateTime(QDate(2024, 3, 15), QTime(14, 5, 9)); });
        // Sizes are given in bytes and logged in megabytes of 1048576 bytes with one decimal:
        // 3670016 / 1048576 = 3.5 gives "3,5 MB", and 117737.57 is rounded to "117737,6 MB".
        logger.setInformacjeSystemu([this] {
            InformacjeSystemu info;
            info.system = QStringLiteral("Linux ver. 6.1 build 0-13-amd64 Debian GNU/Linux 12 (bookworm)");
            info.ramWolny = 1536ull * 1048576;
            info.ramCalkowity = 8192ull * 1048576;
            info.swapWolny = 3670016;          // 3.5 MB
            info.dyskWolny = 123456789012ull;  // 117737.57 MB
            info.program = program();
            return info;
        });
    }
    void TearDown() override
    {
        QLocale::setDefault(m_locale);
        ScriptedUi::TearDown();
    }

    // SetUp() creates the folder but not the file, so a test may take the file's existence as
    // proof that something was logged.
    QString sciezkaLogu() const { return m_dir.filePath(QStringLiteral("dane/except.log")); }
    QString program() const { return m_dir.filePath(QStringLiteral("bin/orvena-jb")); }
    // Opened without text mode, so the CR of each line end stays in the result. A file that cannot
    // be opened reads as an empty string, which makes a check that some text is absent pass as
    // well; pair such a check with one for text that must be there.
    static QString odczytaj(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // The part common to the blocks compared in full. It starts with a line end, so a block is set
    // off from the one before it by an empty line.
    QString naglowek() const
    {
        return CRLF + QStringLiteral("15.03.2024 14:05:09") + CRLF
            + QStringLiteral("O/S: Linux ver. 6.1 build 0-13-amd64 Debian GNU/Linux 12 (bookworm)") + CRLF
            + QStringLiteral("RAM: 1536,0 MB/8192,0 MB") + CRLF + QStringLiteral("SWAP: 3,5 MB") + CRLF
            + QStringLiteral("HDD: 117737,6 MB") + CRLF + CRLF + QStringLiteral("Program: ") + program() + CRLF;
    }

    TAppException logger;

private:
    // Removed with its contents when the fixture goes, so each test starts without a log.
    QTemporaryDir m_dir;
    QLocale m_locale;
};

// Calls report from inside the catch block, while the exception is still the current one. The
// ZDutils functions get no exception as an argument, so they can learn of it just there. If raise
// does not throw, report is never called.
void wObsludzeAppex(const std::function<void()> &raise, const std::function<void()> &report)
{
    try {
        raise();
    } catch (...) {
        report();
    }
}

} // namespace

TEST_F(AppexTest, BlockOfAFailedQueryOpeningLineByLine)
{
    // The form and the module are never shown, merely alive and named; that is enough for the
    // "Created forms" and "Created modules" lines. They must outlive the logging call.
    QWidget forma;
    forma.setObjectName(QStringLiteral("frmSprawozdanie"));
    ui::DataModule modul;
    modul.setObjectName(QStringLiteral("dtmMainJB"));
    logger.setUserName(QStringLiteral("JKOWALSKI"));
    logger.setComment(QStringLiteral("Stanowisko 3"));
    // The ZDutils functions are free functions and reach the logger through this registration, not
    // through a parameter.
    ZDutils::UstawAppException(&logger);

    wObsludzeAppex([] { throw EDBEngineError(QStringLiteral("Tabela JBSPRAWOZD nie istnieje"), 10024, QStringLiteral("SQLITE_ERROR")); },
              [] {
                  // The three texts go different ways: the function name and the SQL are for the
                  // log, while the middle one opens the message to the user. The SQL must not turn
                  // up in the dialog.
                  ZDutils::ObsluzBladKomunikatLog(QStringLiteral("ZDutils.OtworzTabele(DB_JB.SYSDBA.JBSPRAWOZD)"),
                                                  QStringLiteral("Błąd otwarcia tabeli."),
                                                  QStringLiteral("SQL: SELECT * FROM JBSPRAWOZD WHERE ROK=:ROK; ROK=2024"));
              });

    // The user's text, an empty line, the exception's own message, then the code with its name in
    // brackets. The same string is expected in the dialog and, in quotes, in the log.
    const QString komunikat = QStringLiteral("Błąd otwarcia tabeli.\r\n\r\nTabela JBSPRAWOZD nie istnieje\r\n"
                                             "Error code: 10024 (SQLITE_ERROR)");
    const QString blok = naglowek() + QStringLiteral("Info: Stanowisko 3") + CRLF + QStringLiteral("User: JKOWALSKI")
        + CRLF + QStringLiteral("Created forms: frmSprawozdanie") + CRLF + QStringLiteral("Created modules: dtmMainJB")
        + CRLF + CRLF /* no active control */
        + QStringLiteral("Function: ZDutils.OtworzTabele(DB_JB.SYSDBA.JBSPRAWOZD)") + CRLF
        + QStringLiteral("Error.EDBEngineError: Tabela JBSPRAWOZD nie istnieje") + CRLF
        + QStringLiteral("ErrorCode: 10024 (SQLITE_ERROR)") + CRLF
        + QStringLiteral("(SQL: SELECT * FROM JBSPRAWOZD WHERE ROK=:ROK; ROK=2024)") + CRLF
        + QStringLiteral("MessageDlg: ") + CRLF + QLatin1Char('"') + komunikat + QLatin1Char('"') + CRLF
        + QStringLiteral("--------------------") + CRLF;
    // Compares the whole file, not a fragment, so an additional, missing or reordered line fails
    // here.
    EXPECT_EQ(odczytaj(sciezkaLogu()), blok);

    ASSERT_EQ(dialogs->messages().size(), 1);
    const ui::MessageRequest shown = dialogs->messages().first();
    EXPECT_EQ(shown.kind, ui::DialogKind::Error);
    EXPECT_EQ(shown.text, komunikat);
    EXPECT_EQ(shown.buttons, QList<ui::Button>{ui::Button::Ok});

    // The next failure is appended.
    ZDutils::ObsluzBladKontekst(QStringLiteral("TBZnaBO.Destroy"));
    EXPECT_TRUE(odczytaj(sciezkaLogu()).startsWith(blok));
    // This call is made outside any catch block, so the function name is followed directly by the
    // closing line, with no "Error." line between them.
    EXPECT_TRUE(odczytaj(sciezkaLogu()).endsWith(QStringLiteral("Function: TBZnaBO.Destroy\r\n--------------------\r\n")));
}

TEST_F(AppexTest, WithoutMessageOnlyLogsAndInactiveOnlyShows)
{
    // The arguments are the log's remark, the user's message, the function name and the exception.
    // An empty message means no dialog, and a null exception means no "Error." line.
    logger.LogFunctionError(QStringLiteral("*** ERROR RAISED ***"), QString(), QStringLiteral("K"), nullptr);
    const QString log = odczytaj(sciezkaLogu());
    EXPECT_TRUE(log.endsWith(QStringLiteral("Function: K\r\n(*** ERROR RAISED ***)\r\n--------------------\r\n")))
        << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Error.")));
    // No user name was set in this test, and the line is then left out altogether, not written
    // empty.
    EXPECT_FALSE(log.contains(QStringLiteral("User: ")));
    EXPECT_TRUE(dialogs->messages().isEmpty());

    // The first half has written the log; without removing it the existence check below would
    // prove nothing about the inactive logger.
    QFile::remove(sciezkaLogu());
    // Switching the logger off stops the writing but not the message: the user still has to learn
    // that the work failed.
    logger.setActive(false);
    logger.LogFunctionError(QStringLiteral("L"), QStringLiteral("Nie zapisano zmian."), QStringLiteral("K"), nullptr);
    EXPECT_FALSE(QFile::exists(sciezkaLogu()));
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_EQ(dialogs->messages().first().text, QStringLiteral("Nie zapisano zmian."));
}

// A failure the work goes on past: the block in the log with the exception,
// nothing shown, nothing raised, also when the log cannot be written or no
// logger is registered.
TEST_F(AppexTest, LogOnlyEntryShowsNothingAndNeverRaises)
{
    ZDutils::UstawAppException(&logger);
    // Used three times, with a writable log, a blocked one and no logger, so that the one thing
    // that differs is where the entry could go.
    const auto zapisz = [] {
        wObsludzeAppex([] { throw EDatabaseError(QStringLiteral("Pole 'UWAGI' nie istnieje")); },
                       [] { ZDutils::ZapiszBladWDzienniku(QStringLiteral("TfrmWizDodajJB.PrzygotujTryb"), QStringLiteral("uwagi JSTDOP")); });
    };
    zapisz();
    const QString log = odczytaj(sciezkaLogu());
    EXPECT_TRUE(log.endsWith(QStringLiteral("Function: TfrmWizDodajJB.PrzygotujTryb") + CRLF
                             + QStringLiteral("Error.EDatabaseError: Pole 'UWAGI' nie istnieje") + CRLF
                             + QStringLiteral("(uwagi JSTDOP)") + CRLF + QStringLiteral("--------------------") + CRLF))
        << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("MessageDlg")));
    EXPECT_TRUE(dialogs->messages().isEmpty());

    // A folder where the file should be: the entry is lost, still nothing shown.
    QFile::remove(sciezkaLogu());
    // mkpath makes a directory that bears the log's name, so opening it as a file fails.
    QDir().mkpath(sciezkaLogu());
    // The helper swallows the database error itself; what this would catch is a second exception
    // leaving the logging call inside the handler.
    EXPECT_NO_THROW(zapisz());
    EXPECT_TRUE(dialogs->messages().isEmpty());

    ZDutils::UstawAppException(nullptr);
    EXPECT_NO_THROW(zapisz());
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

TEST_F(AppexTest, LogWhoseFolderIsMissingMovesForGoodNextToTheProgram)
{
    const QString bin = QFileInfo(program()).absolutePath();
    // Two ways to have no usable folder: a path through a directory that does not exist, and a
    // bare file name with no directory at all.
    for (const QString &sciezka : {QFileInfo(sciezkaLogu()).absolutePath() + QStringLiteral("/brak/except.log"),
                                   QStringLiteral("except.log")}) {
        SCOPED_TRACE(sciezka.toStdString());
        // Both rounds end in the same file. Without the removal the second would find the text
        // written by the first.
        QFile::remove(bin + QStringLiteral("/except.log"));
        logger.setErrorLog(sciezka);
        logger.WriteErrorLog(QStringLiteral("pierwszy"));
        // The logger's own path has changed, not just the target of this one write, so later
        // entries go to the new place too. The folder comes from the program path given in
        // SetUp(), not from the running test program.
        EXPECT_EQ(logger.ErrorLog(), bin + QStringLiteral("/except.log"));
        EXPECT_TRUE(odczytaj(logger.ErrorLog()).contains(QStringLiteral("pierwszy")));
    }
}

TEST_F(AppexTest, LogThatCannotBeWrittenIsReportedInPlaceOfTheMessage)
{
    // A folder where the file should be: it cannot be opened for appending.
    QDir().mkpath(sciezkaLogu());
    // Just the beginning of the reason is fixed; the checks below use startsWith and contains,
    // which leave open what follows it.
    const QString bladZapisu = QStringLiteral("z powodu błędu: ") + CRLF + QStringLiteral("Nie można otworzyć pliku do zapisu");

    logger.LogFunctionError(QString(), QStringLiteral("Nie zapisano."), QStringLiteral("K"), nullptr);
    // One box, not two: the report of the failed write carries the user's message within it, so
    // neither is lost.
    ASSERT_EQ(dialogs->messages().size(), 1);
    ui::MessageRequest r = dialogs->messages().first();
    EXPECT_TRUE(r.text.startsWith(QStringLiteral("Uwaga: nie powiodła się próba zapisu treści wyjątku/błędu: ") + CRLF
                                  + QStringLiteral("Nie zapisano.") + CRLF + CRLF + QStringLiteral("do pliku: ") + CRLF
                                  + sciezkaLogu() + CRLF + CRLF + bladZapisu))
        << r.text.toStdString();
    EXPECT_EQ(r.caption, QStringLiteral("BŁĄD"));
    EXPECT_EQ(r.icon, ui::Icon::Error);
    EXPECT_EQ(r.modality, ui::Modality::System);
    // The ordinary error message in the first test has a kind; this box has none and is described
    // by its caption, icon and modality instead.
    EXPECT_FALSE(r.kind.has_value());

    dialogs->clear();
    // With no message to carry, the wording changes to the short form that names just the file.
    logger.LogFunctionError(QString(), QString(), QStringLiteral("K"), nullptr);
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->messages().first().text.startsWith(
        QStringLiteral("Uwaga: nie powiodła się próba zapisu treści wyjątku/błędu do pliku: ") + CRLF + sciezkaLogu()));

    // An unhandled exception: the block itself is shown instead of the exception box.
    dialogs->clear();
    QObject nadawca;
    nadawca.setObjectName(QStringLiteral("btnZapisz"));
    logger.HandleAppException(&nadawca, std::make_exception_ptr(EAbstractError(QStringLiteral("Zły stan"))));
    ASSERT_EQ(dialogs->messages().size(), 1);
    r = dialogs->messages().first();
    // The text shown begins at "Created forms:", so the header with the time and the system facts
    // is left out of the box.
    EXPECT_TRUE(r.text.startsWith(QStringLiteral("Wystąpił błąd: ") + CRLF + QStringLiteral("Created forms:")));
    EXPECT_TRUE(r.text.contains(QStringLiteral("Sender.Name: btnZapisz") + CRLF + QStringLiteral("Error.EAbstractError: Zły stan")
                                + CRLF + CRLF + QStringLiteral("Uwaga: nie powiodła się próba zapisu treści tego błędu do pliku: ")
                                + CRLF + sciezkaLogu() + CRLF + CRLF + bladZapisu));
    EXPECT_EQ(r.caption, QStringLiteral("BŁĄD"));
}

TEST_F(AppexTest, UnhandledExceptionsAreShownAndLoggedExceptThoseOfDataGrids)
{
    QWidget forma;
    auto *edycja = new QLineEdit(&forma);
    edycja->setObjectName(QStringLiteral("edKwota"));
    auto *siatka = new QTableView(&forma);
    siatka->setObjectName(QStringLiteral("dbgWiersze"));
    // Its parent is the viewport, itself a child of the grid, so the grid is two steps up. Looking
    // at the direct parent alone would miss it.
    auto *edytorWSiatce = new QLineEdit(siatka->viewport());
    auto *edycjaDanych = new QLineEdit(&forma);
    // A data-aware editor outside a grid is recognised by this property, not by its class: edycja
    // above is a QLineEdit too, and its exception is logged.
    edycjaDanych->setProperty("kontrolkaDanych", true);
    QObject bezNazwy;

    // For a logged case, linia is the text that must stand directly before the "Error." line. With
    // no sender that is the modules line and the empty active-control line, which shows that no
    // "Sender." line was written.
    struct Case {
        const char *nazwa;
        QObject *nadawca;
        QString linia;   // empty: not logged
    };
    const Case cases[] = {
        {"named control", edycja, QStringLiteral("Sender.Name: edKwota")},
        {"unnamed object", &bezNazwy, QStringLiteral("Sender.ClassName: QObject")},
        {"no sender", nullptr, QStringLiteral("Created modules:\r\n")},   // then the empty active-control line
        {"data grid", siatka, QString()},
        {"editor inside a data grid", edytorWSiatce, QString()},
        {"data-aware editor", edycjaDanych, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nazwa);
        // Done for each case, so that the file's existence tells about this sender and not about
        // an earlier one.
        QFile::remove(sciezkaLogu());
        dialogs->clear();
        logger.HandleAppException(c.nadawca, std::make_exception_ptr(EConvertError(QStringLiteral("'12,3x' nie jest liczbą"))));
        if (c.linia.isEmpty()) {
            EXPECT_FALSE(QFile::exists(sciezkaLogu()));
        } else {
            const QString log = odczytaj(sciezkaLogu());
            EXPECT_TRUE(log.contains(c.linia + CRLF + QStringLiteral("Error.EConvertError: '12,3x' nie jest liczbą") + CRLF
                                     + QStringLiteral("--------------------")))
                << log.toStdString();
        }
        // Checked for all six cases: leaving an exception out of the log does not hide it from the
        // user. The box holds the bare message under the application's title, without the class
        // name.
        ASSERT_EQ(dialogs->messages().size(), 1);
        const ui::MessageRequest r = dialogs->messages().first();
        EXPECT_EQ(r.caption, tytulAplikacji());
        EXPECT_EQ(r.icon, ui::Icon::Error);
        EXPECT_EQ(r.text, QStringLiteral("'12,3x' nie jest liczbą"));
    }
}

TEST_F(AppexTest, ActiveControlNamesItsFormAndParents)
{
    // Nothing has the focus yet, and the answer is then an empty string, not a label without a
    // name.
    EXPECT_EQ(::Appex::ActiveControlInfo(), QString());

    QWidget forma;
    forma.setObjectName(QStringLiteral("frmInpD"));
    auto *panel = new QWidget(&forma);
    panel->setObjectName(QStringLiteral("pnlDane"));
    auto *edycja = new QLineEdit(panel);
    edycja->setObjectName(QStringLiteral("Ed_Kwota"));
    // Focus needs a visible, active window, and the change arrives through events; hence show,
    // activate, set the focus and process events, in this order.
    forma.show();
    forma.activateWindow();
    QApplication::setActiveWindow(&forma);
    edycja->setFocus();
    QCoreApplication::processEvents();
    // Some platforms never hand out focus. That says nothing about the logger, so the test is
    // skipped and not failed.
    if (QApplication::focusWidget() != edycja)
        GTEST_SKIP() << "the platform gives no focus";
    // The form's name comes first, then the parent's. A comma and a blank follow each name,
    // including the last, so the one before the bracket belongs to the format.
    EXPECT_EQ(::Appex::ActiveControlInfo(), QStringLiteral("Active control: Ed_Kwota (owner/parent: frmInpD, pnlDane, )"));
}

TEST(AppexSystem, RunningSystemFactsOnLinux)
{
    // Asks the real system, so the checks are limited to what holds on any Linux machine: the
    // shape of the text, and free memory not above the total.
    const InformacjeSystemu info = ::Appex::BiezaceInformacjeSystemu();
#ifdef Q_OS_LINUX
    EXPECT_TRUE(info.system.startsWith(QStringLiteral("Linux ver. "))) << info.system.toStdString();
    EXPECT_TRUE(info.system.contains(QStringLiteral(" build "))) << info.system.toStdString();
    EXPECT_GT(info.ramCalkowity, 0u);
    EXPECT_LE(info.ramWolny, info.ramCalkowity);
#endif
    EXPECT_EQ(info.program, QCoreApplication::applicationFilePath());
}

// ---- a crash: the fatal signals ---------------------------------------------------------------------

namespace {

// The crashing program: this test program again, run by the test below with
// the log, the mark and the way to crash in its environment.
const char *const kAwariaDziennik = "ORVENA_AWARIA_DZIENNIK";

} // namespace

TEST(Awaria, Program)
{
    // In an ordinary run the variable is not set and the test is skipped; without this guard the
    // whole test program would end here.
    if (qEnvironmentVariableIsEmpty(kAwariaDziennik))
        GTEST_SKIP() << "the crashing program of Awaria.ZapisWDziennikuIKomunikatPrzyNastepnymStarcie";
    // The log given first is provisional. The switch to the data folder comes before the crash,
    // and the parent checks that the provisional file stayed empty.
    SygnalyProgramu::ZapisujAwarie(qEnvironmentVariable("ORVENA_AWARIA_POCZATKOWY"), qEnvironmentVariable("ORVENA_AWARIA_ZNACZNIK"));
    // The configuration names the data folder: the log follows it.
    SygnalyProgramu::UstawDziennikAwarii(qEnvironmentVariable(kAwariaDziennik));
    QWidget okno;
    okno.setWindowTitle(QStringLiteral("Sprawozdanie Rb-27S – wersja robocza"));
    okno.show();
    okno.activateWindow();
    // Waits until the window has the focus, because the log is to name the active window. There
    // are at most 100 rounds of up to 10 ms, about one second, after which the crash goes ahead
    // regardless.
    for (int i = 0; i < 100 && QGuiApplication::focusWindow() != okno.windowHandle(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const QByteArray sposob = qgetenv("ORVENA_AWARIA_SPOSOB");
    if (sposob == "NULL") {
        // An address of 0 the compiler cannot see: a real invalid write.
        volatile int *nic = reinterpret_cast<volatile int *>(quintptr(qEnvironmentVariableIntValue("ORVENA_AWARIA_ADRES")));
        *nic = 1;
    }
    // For "6" this raises signal 6. "NULL" would convert to 0, which sends no signal, so if the
    // write above did not kill the program it would end normally and the parent would notice.
    std::raise(sposob.toInt());
}

// A fatal signal, raised or met: the program ends by it after writing to its
// log the signal, the time, the active window and a backtrace, and leaves the
// mark of the crash, which the next start turns into one message.
TEST(Awaria, ZapisWDziennikuIKomunikatPrzyNastepnymStarcie)
{
    // sposob travels to the child as text and is raised as a number there, so it has to equal the
    // constant beside it: 7 is SIGBUS on Linux. "NULL" asks for a real invalid write, which must
    // end in SIGSEGV.
    const struct {
        const char *sposob;
        int sygnal;
        const char *nazwa;
    } przypadki[] = {{"NULL", SIGSEGV, "SIGSEGV"}, {"6", SIGABRT, "SIGABRT"}, {"7", SIGBUS, "SIGBUS"},
                     {"8", SIGFPE, "SIGFPE"},      {"4", SIGILL, "SIGILL"}};
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        QTemporaryDir dir;
        const QString dziennik = dir.filePath(QStringLiteral("dane/except.log"));
        const QString znacznik = dir.filePath(QStringLiteral("stan/awaria"));
        // Just the log's folder is made. The mark lies in "stan", which does not exist, so the
        // crashing program has to create that folder itself.
        QDir(dir.path()).mkpath(QStringLiteral("dane"));
        QProcess program;
        // Starts from the parent's environment, so the child keeps settings such as the Qt
        // platform it is to run on.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kAwariaDziennik), dziennik);
        env.insert(QStringLiteral("ORVENA_AWARIA_POCZATKOWY"), dir.filePath(QStringLiteral("except.log")));
        env.insert(QStringLiteral("ORVENA_AWARIA_ZNACZNIK"), znacznik);
        env.insert(QStringLiteral("ORVENA_AWARIA_SPOSOB"), QString::fromLatin1(p.sposob));
        program.setProcessEnvironment(env);
        // The filter keeps the child to the crashing test; otherwise it would run the whole suite,
        // this test included.
        program.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=Awaria.Program")});
        ASSERT_TRUE(program.waitForFinished(30000));
        // CrashExit means that the signal itself ended the process. A handler that wrote the log
        // and then left through a normal exit would fail here.
        EXPECT_EQ(program.exitStatus(), QProcess::CrashExit) << program.readAllStandardOutput().toStdString();

        QFile log(dziennik);
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QString zapis = QString::fromUtf8(log.readAll());
        EXPECT_TRUE(zapis.contains(QStringLiteral("Błąd krytyczny: sygnał %1 (%2)").arg(p.sygnal).arg(QLatin1String(p.nazwa))))
            << zapis.toStdString();
        EXPECT_TRUE(zapis.contains(QStringLiteral("Active form: Sprawozdanie Rb-27S – wersja robocza\r\n"))) << zapis.toStdString();
        EXPECT_TRUE(zapis.contains(QStringLiteral("Program: ") + QCoreApplication::applicationFilePath())) << zapis.toStdString();
        // Just the shape of the time is checked, since the child runs on the real clock. The form
        // is year first, unlike the day-first time of ordinary blocks.
        EXPECT_TRUE(zapis.contains(QRegularExpression(QStringLiteral("\\r\\n\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\r\\n"))))
            << zapis.toStdString();
        // The backtrace names the frames of this program, the block ends as every block does.
        EXPECT_TRUE(zapis.contains(QStringLiteral("Backtrace:\r\n")));
        // The "Program:" line accounts for one occurrence of the file name, so a count of 2 needs
        // at least one backtrace frame that names it.
        EXPECT_GE(zapis.count(QFileInfo(QCoreApplication::applicationFilePath()).fileName()), 2) << zapis.toStdString();
        EXPECT_TRUE(zapis.endsWith(QStringLiteral("--------------------\r\n")));
        // Nothing went to the log the program had before the data folder was named.
        EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("except.log"))).size(), 0);

        // The next start tells it once, through the dialog service, naming the log.
        auto dialogi = std::make_shared<ui::ScriptedDialogService>();
        ui::DialogServiceOverride nadpisanie(dialogi);
        EXPECT_TRUE(SygnalyProgramu::ZglosPoprzedniaAwarie(znacznik));
        ASSERT_EQ(dialogi->messages().size(), 1);
        EXPECT_TRUE(dialogi->messages().first().text.startsWith(QStringLiteral("Program zakończył poprzednio pracę nieprawidłowo")));
        // The function was given just the mark's path, and this process never named a log for
        // crashes, so the log's path has to come from the mark.
        EXPECT_TRUE(dialogi->messages().first().text.contains(dziennik));
        // The first call used the mark up: the second reports nothing and adds no message.
        EXPECT_FALSE(SygnalyProgramu::ZglosPoprzedniaAwarie(znacznik));
        EXPECT_EQ(dialogi->messages().size(), 1);
    }
}
