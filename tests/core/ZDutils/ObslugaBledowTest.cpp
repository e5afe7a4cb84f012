// The error reporter: which failures it passes over, what it shows without a
// logger, what it hands to the logger, and that it clears the wait windows
// away first.
#include "../ScriptedUi.h"
#include "core/Appex.h"
#include "core/ui/OknoPleaseWait.h"
#include "core/ui/PleaseWait2.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "platform/base/Errors.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <stdexcept>

namespace {

// Checks the error reporter by throwing real exceptions and calling it from inside the catch
// block, since it reads the exception being handled instead of receiving it. wObsludze arranges
// this. What the user would see is taken from the scripted dialogs, and what is logged from a
// temporary except.log. This descendant of EAbort carries a text and a class name of its own, and
// shows that ignoring aborts covers EAbort itself but not this derived type.
class EAnulowanoWczytywanie : public EAbort {
public:
    EAnulowanoWczytywanie() : EAbort(QStringLiteral("Wczytywanie przerwane")) {}
    QString className() const override { return QStringLiteral("EAnulowanoWczytywanie"); }
};

// Runs `report` inside a handler of the exception `raise` throws.
void wObsludze(const std::function<void()> &raise, const std::function<void()> &report)
{
    // If raise throws nothing, report is not called at all.
    try {
        raise();
    } catch (...) {
        // The exception is current only within this block; afterwards it is swallowed and the test
        // goes on.
        report();
    }
}

// The fixture has the same name as the routine, so tests must write ZDutils::ObsluzBlad;
// unqualified, the name means this class.
class ObsluzBlad : public ScriptedUi {};

} // namespace

TEST_F(ObsluzBlad, PassesOverExactlyTheSilentAbortWhenAskedAndClosesNothingThen)
{
    struct Case {
        const char *nazwa;
        std::function<void()> raise;
        bool ignoreAbort;
        bool zgloszony;
    };
    // Only the first case is passed over: a plain EAbort with ignoreAbort set. The same exception
    // without the flag is reported, and so are the other two types with it.
    const Case cases[] = {
        {"EAbort, ignoreAbort", [] { throw EAbort(); }, true, false},
        {"EAbort, not ignored", [] { throw EAbort(); }, false, true},
        {"descendant of EAbort", [] { throw EAnulowanoWczytywanie(); }, true, true},
        {"database error", [] { throw EDatabaseError(QStringLiteral("Brak pola")); }, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nazwa);
        dialogs->clear();
        // The wait window serves as a second witness: a reported failure closes it, while an
        // ignored abort must leave it open.
        PleaseWait::PleaseWaitPokaz(true);
        wObsludze(c.raise, [&] {
            ZDutils::ObsluzBlad(QStringLiteral("Test.Kontekst"), QStringLiteral("Komunikat"), true, QString(),
                                c.ignoreAbort);
        });
        EXPECT_EQ(dialogs->messages().size(), c.zgloszony ? 1 : 0);
        // Both sides are true when the failure was reported, and both false when it was passed
        // over.
        EXPECT_EQ(PleaseWait::PleaseWaitFrm() == nullptr, c.zgloszony);
        // Removes the window that an ignored abort left, so the next case starts alike.
        PleaseWait::PleaseWaitPokaz(false);
    }
}

TEST_F(ObsluzBlad, WithoutLoggerShowsMessageAndContextInAnErrorBox)
{
    struct Case {
        const char *nazwa;
        std::function<void()> raise;   // nullptr: called outside any handler
        QString message, context;
        bool append;
        QString pokazane;              // empty: nothing shown
    };
    // The text is built as message, exception text, then the context in brackets, with a blank
    // line between parts. The brackets stay even when the context is empty. Appending outside a
    // handler adds an empty exception text, so "M" and "(K)" end up four line breaks apart. With
    // no message, the exception text comes first, without a leading gap. An engine error adds its
    // code and, in brackets, the native one: 9729 (2067).
    const Case cases[] = {
        {"nothing to say", nullptr, "", "", false, ""},
        {"message only", nullptr, "Błąd zapisu", "", false, "Błąd zapisu\r\n\r\n()"},
        {"appending outside a handler", nullptr, "M", "K", true, "M\r\n\r\n\r\n\r\n(K)"},
        {"engine error appended", [] { throw EDBEngineError(QStringLiteral("Naruszenie klucza"), 9729, QStringLiteral("2067")); },
         "Nie zapisano.", "dmMainJB.Zapisz", true,
         "Nie zapisano.\r\n\r\nNaruszenie klucza\r\nError code: 9729 (2067)\r\n\r\n(dmMainJB.Zapisz)"},
        {"context and exception, no message", [] { throw std::runtime_error("boom"); }, "", "X.Y", true,
         "boom\r\n\r\n(X.Y)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nazwa);
        dialogs->clear();
        // The log text is passed in every case, yet appears in no expected message: it is meant
        // for the log alone, and by itself it does not cause a box.
        const auto report = [&] { ZDutils::ObsluzBlad(c.context, c.message, c.append, QStringLiteral("SQL: x"), true); };
        // A case built with nullptr holds an empty function, which tests false here and must not
        // be called.
        if (c.raise)
            wObsludze(c.raise, report);
        else
            report();
        if (c.pokazane.isEmpty()) {
            EXPECT_TRUE(dialogs->messages().isEmpty());
            continue;
        }
        ASSERT_EQ(dialogs->messages().size(), 1);
        const ui::MessageRequest r = dialogs->messages().first();
        EXPECT_EQ(r.text, c.pokazane);
        EXPECT_EQ(r.caption, QStringLiteral("BŁĄD"));
        EXPECT_EQ(r.icon, ui::Icon::Error);
    }

    // Over the main window the box is system-modal.
    QWidget glowne;
    ui::setMainWindow(&glowne);
    // The window has to be visible as well as registered for the box to be shown over it.
    glowne.show();
    dialogs->clear();
    ZDutils::ObsluzBlad(QStringLiteral("K"), QStringLiteral("M"), false, QString(), true);
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_EQ(dialogs->messages().first().modality, ui::Modality::System);
}

TEST_F(ObsluzBlad, ClosesBothWaitWindowsAndGivesTheOwnerItsControlsBack)
{
    QWidget forma;
    auto *przycisk = new QPushButton(QStringLiteral("Zapisz"), &forma);
    PleaseWait::PleaseWaitPokaz(true);
    // Creating this window for the form disables the form's controls.
    PleaseWait2::PleaseWait2Utworz(nullptr, &forma);
    // Without this check, finding the button enabled at the end would prove nothing.
    ASSERT_FALSE(przycisk->isEnabled());

    // One report has to clear both kinds of wait window.
    wObsludze([] { throw EAbstractError(QStringLiteral("x")); },
              [] { ZDutils::ObsluzBladKomunikat(QStringLiteral("T"), QStringLiteral("Błąd")); });

    EXPECT_EQ(PleaseWait::PleaseWaitFrm(), nullptr);
    EXPECT_EQ(PleaseWait2::PleaseWait2Frm(), nullptr);
    EXPECT_TRUE(przycisk->isEnabled());
}

// The shorthand routines, by what reaches the log.
TEST_F(ObsluzBlad, ShorthandRoutinesPassTheirArgumentsInTheirPlaces)
{
    QTemporaryDir dir;
    TAppException logger;
    logger.setErrorLog(dir.filePath(QStringLiteral("except.log")));
    ZDutils::UstawAppException(&logger);

    struct Case {
        const char *nazwa;
        std::function<void()> call;
        QString oczekiwane;   // the block's lines from "Function: " on
        bool ignorujeAbort;
    };
    // The logged block runs: context, exception class and text, the extra log text in brackets if
    // given, then the message shown. ObsluzBladLog takes the context third, the others first. The
    // false arguments differ too: in ObsluzBladLog it stops the exception text being appended, so
    // "M" stands alone, whereas in ObsluzBladAbort and ObsluzBladPelny it makes a plain EAbort get
    // reported.
    const Case cases[] = {
        {"ObsluzBladLog", [] { ZDutils::ObsluzBladLog("L", "M", "K", false); },
         "Function: K\r\nError.EAbstractError: E\r\n(L)\r\nMessageDlg: \r\n\"M\"", true},
        {"ObsluzBladKontekst", [] { ZDutils::ObsluzBladKontekst("K"); },
         "Function: K\r\nError.EAbstractError: E\r\nMessageDlg: \r\n\"E\"", true},
        {"ObsluzBladAbort", [] { ZDutils::ObsluzBladAbort("K", false); },
         "Function: K\r\nError.EAbstractError: E\r\nMessageDlg: \r\n\"E\"", false},
        {"ObsluzBladKomunikat", [] { ZDutils::ObsluzBladKomunikat("K", "M"); },
         "Function: K\r\nError.EAbstractError: E\r\nMessageDlg: \r\n\"M\r\n\r\nE\"", true},
        {"ObsluzBladKomunikatLog", [] { ZDutils::ObsluzBladKomunikatLog("K", "M", "L"); },
         "Function: K\r\nError.EAbstractError: E\r\n(L)\r\nMessageDlg: \r\n\"M\r\n\r\nE\"", true},
        {"ObsluzBladPelny", [] { ZDutils::ObsluzBladPelny("K", "M", false, "L"); },
         "Function: K\r\nError.EAbstractError: E\r\n(L)\r\nMessageDlg: \r\n\"M\r\n\r\nE\"", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nazwa);
        // Starts each case without a log, so a match can come only from this call.
        QFile::remove(logger.ErrorLog());
        wObsludze([] { throw EAbstractError(QStringLiteral("E")); }, c.call);
        QFile log(logger.ErrorLog());
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QString tresc = QString::fromUtf8(log.readAll());
        // Including the separator line proves that nothing more follows the message in the block.
        EXPECT_TRUE(tresc.contains(c.oczekiwane + QStringLiteral("\r\n--------------------\r\n"))) << tresc.toStdString();
        // Closed before the removal below, since some platforms refuse to delete an open file.
        log.close();

        QFile::remove(logger.ErrorLog());
        wObsludze([] { throw EAbort(); }, c.call);
        // With the log removed, its mere existence tells whether the abort was reported.
        EXPECT_EQ(QFile::exists(logger.ErrorLog()), !c.ignorujeAbort);
    }
}

TEST(TekstWyjatku, MessageOfTheExceptionBeingHandled)
{
    // Outside a handler there is no current exception, and the text is empty.
    EXPECT_EQ(ZDutils::TekstWyjatku(), QString());
    try {
        try {
            throw EDatabaseError(QStringLiteral("Pole KWOTA nie istnieje"));
        } catch (EDatabaseError &e) {
            // Changes the caught object itself. It must be caught by reference and passed on with
            // a bare throw, or the outer handler would see the text without the added line.
            ZDutils::DopiszDoWyjatku(e, QStringLiteral("Tabela JBD2"));
            throw;
        }
    } catch (...) {
        EXPECT_EQ(ZDutils::TekstWyjatku(), QStringLiteral("Pole KWOTA nie istnieje\r\nTabela JBD2"));
    }
    try {
        throw EDBEngineError(QStringLiteral("Tabela nie istnieje"), EDBEngineError::TableNotFound);
    } catch (...) {
        // No native code was given, so the bracketed part is left out, unlike in "9729 (2067)".
        EXPECT_EQ(ZDutils::TekstWyjatku(), QStringLiteral("Tabela nie istnieje\r\nError code: 10024"));
    }
    const std::runtime_error obcy("brak pamięci");
    // The standard exception stays unchanged; the joined text is returned instead.
    EXPECT_EQ(ZDutils::KomunikatWyjatkuZDopiskiem(obcy, QStringLiteral("Wczytywanie")),
              QStringLiteral("brak pamięci\r\nWczytywanie"));
    // An exception can also be described from a pointer, with no handler active; the class name
    // includes its namespace.
    EXPECT_EQ(ZDutils::OpiszWyjatek(std::make_exception_ptr(obcy)).klasa, QStringLiteral("std::runtime_error"));
}
