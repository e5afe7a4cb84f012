/*
 * Turns a failure into a block of text, appends it to a log file and tells the user in a dialog
 * box. The logging routines gather the windows, modules and active control, add lines describing
 * the exception and pass the joined text to WriteErrorLog, which puts the time and the machine's
 * facts in front. A failed write throws from there, and the calling routine decides whether the
 * user hears of it. What is known of the windows comes through one shared set of callbacks, so
 * UstawOkna has to run before a block can name any form.
 */
#include "core/Appex.h"

#include "core/SygnalyProgramu.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "platform/base/Errors.h"
#include "platform/ui/Application.h"
#include "platform/ui/DataModule.h"
#include "platform/ui/DialogService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QSysInfo>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <sys/utsname.h>
#endif

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Falls back to the class name for an object without a name, so the list of modules has no blank
// entries; null gives an empty string.
QString nazwa(const QObject *o)
{
    if (!o)
        return {};
    const QString name = o->objectName();
    return name.isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : name;
}

Appex::Okna &okna()
{
    // Built on the first call, so it exists whenever UstawOkna or a logging routine first asks for
    // it. Everyone gets a reference to the same object.
    static Appex::Okna o;
    return o;
}

// Divides by 1024 * 1024 and keeps one decimal: 1610612736 bytes give 1536 with a zero after the
// locale's decimal sign. Without OmitGroupSeparator the thousands could be split by a separator.
QString megabajty(quint64 bytes)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(double(bytes) / 1048576.0, 'f', 1) + QStringLiteral(" MB");
}

// The system's short date and long time. Qt's long time format names the
// time zone; the log has the clock time only.
QString znacznikCzasu(const QDateTime &t)
{
    const QLocale locale;
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // Cuts the zone with the blanks around it: "HH:mm:ss t" becomes "HH:mm:ss". The next line does
    // the same for locales that put the zone first.
    timeFormat.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*$")));
    timeFormat.remove(QRegularExpression(QStringLiteral("^\\s*t+\\s*")));
    return locale.toString(t.date(), QLocale::ShortFormat) + QLatin1Char(' ') + locale.toString(t.time(), timeFormat);
}

// "Error.<class>: <message>" and, for a database engine error, "ErrorCode: <code>".
QStringList linieBledu(const ZDutils::OpisWyjatku &opis)
{
    QStringList lines;
    // An empty list adds no line to the block, so callers append the result without checking for
    // an exception.
    if (!opis.jest)
        return lines;
    lines << QStringLiteral("Error.") + opis.klasa + QStringLiteral(": ") + opis.tresc;
    if (opis.bladSilnika) {
        QString code = QStringLiteral("ErrorCode: ") + QString::number(opis.kod);
        // With kod 7 and kodNatywny "23505" the line reads "ErrorCode: 7 (23505)"; without a
        // native code the brackets are left out.
        if (!opis.kodNatywny.isEmpty())
            code += QStringLiteral(" (") + opis.kodNatywny + QLatin1Char(')');
        lines << code;
    }
    return lines;
}

QString trescBledu(const std::exception &e)
{
    // The cast on a pointer gives null for a foreign exception instead of throwing. The program's
    // own Exception hands over its QString as it is; what() holds bytes that must be decoded
    // first.
    if (const auto *own = dynamic_cast<const Exception *>(&e))
        return own->message();
    return QString::fromLocal8Bit(e.what());
}

// Used when the log itself could not be written, so it only shows the box and does not try to log
// again.
void pokazBladZapisu(const QString &text)
{
    ui::MessageRequest r;
    r.caption = QStringLiteral("BŁĄD");
    r.icon = ui::Icon::Error;
    r.text = text;
    r.buttons = {ui::Button::Ok};
    r.defaultButton = ui::Button::Ok;
    r.escapeButton = ui::Button::Ok;
    r.modality = ui::Modality::System;
    r.stayOnTop = true;
    ui::dialogs().messageBox(r);
}

} // namespace

// The starting name has no folder, so unless ErrorLog is set first, the first write places the
// file next to the program.
TAppException::TAppException(QObject *owner) : QObject(owner), m_errorLog(QStringLiteral("except.log")) {}

void TAppException::setErrorLog(const QString &path)
{
    const QString value = path.isEmpty() ? QStringLiteral("except.log") : path;
    // An unchanged path, including an empty one while the default is in force, does not touch the
    // crash log's setting.
    if (value != m_errorLog) {
        m_errorLog = value;
        // A crash is written where the failures are (when the program writes crashes).
        SygnalyProgramu::UstawDziennikAwarii(value);
    }
}

void TAppException::setUserName(const QString &name)
{
    if (name != m_userName)
        m_userName = name;
}

void TAppException::setComment(const QString &comment)
{
    if (comment != m_comment)
        m_comment = comment;
}

void TAppException::setActive(bool active)
{
    if (active != m_active)
        m_active = active;
}

// An empty function brings back the system clock, because WriteErrorLog tests it before each call.
void TAppException::setZegar(std::function<QDateTime()> zegar) { m_zegar = std::move(zegar); }

// As with the clock, an empty function means the real machine is asked.
void TAppException::setInformacjeSystemu(std::function<InformacjeSystemu()> zrodlo) { m_informacje = std::move(zrodlo); }

void TAppException::LogFunctionError(const QString &logText, const QString &message, const QString &context,
                                     const std::exception_ptr &exception)
{
    // The block is built inside the try as well, so a failure while gathering its text is handled
    // like a failed write.
    try {
        if (m_active)
            WriteErrorLog(blokBledu(logText, message, context, exception));
    } catch (const std::exception &e) {
        // The original message goes into the same box as the reason for the failed write, so the
        // user still reads it although the log has no entry.
        QString text = QStringLiteral("Uwaga: nie powiodła się próba zapisu treści wyjątku/błędu");
        if (!message.isEmpty())
            text += QStringLiteral(": ") + CRLF + message + CRLF + CRLF;
        else
            text += QLatin1Char(' ');
        text += QStringLiteral("do pliku: ") + CRLF + m_errorLog + CRLF + CRLF + QStringLiteral("z powodu błędu: ")
            + CRLF + trescBledu(e);
        pokazBladZapisu(text);
        // Leaves here because the box above already contained the message; going on would show it
        // a second time.
        return;
    } catch (...) {
        return;
    }
    // Reached with logging switched off too: m_active governs the file, not the dialog.
    if (!message.isEmpty())
        ui::dialogs().messageDialog(ui::DialogKind::Error, message, ui::Button::Ok);
}

void TAppException::LogError(const QString &logText, const QString &context, const std::exception_ptr &exception)
{
    try {
        if (m_active)
            WriteErrorLog(blokBledu(logText, QString(), context, exception));
    } catch (...) {
        // Nobody waits for this entry: a log that cannot be written loses it alone.
    }
}

QString TAppException::blokBledu(const QString &logText, const QString &message, const QString &context,
                                 const std::exception_ptr &exception) const
{
    QStringList lines;
    // ActiveControlInfo may be empty, which leaves a blank line in the block rather than removing
    // the line.
    lines << Appex::CreatedFormsAndModules() << Appex::ActiveControlInfo();
    if (!context.isEmpty())
        lines << QStringLiteral("Function: ") + context;
    lines << linieBledu(ZDutils::OpiszWyjatek(exception));
    if (!logText.isEmpty())
        lines << QLatin1Char('(') + logText + QLatin1Char(')');
    if (!message.isEmpty())
        lines << QStringLiteral("MessageDlg: ") + CRLF + QLatin1Char('"') + message + QLatin1Char('"');
    return lines.join(CRLF);
}

void TAppException::HandleAppException(QObject *sender, const std::exception_ptr &exception)
{
    // Declared outside the try so that the handler below can show the text that did not reach the
    // file.
    QString block;
    try {
        // Only the logging is skipped for data controls; control still falls through to
        // ShowException.
        if (m_active && !JestKontrolkaDanych(sender)) {
            QStringList lines;
            lines << Appex::CreatedFormsAndModules() << Appex::ActiveControlInfo();
            if (sender) {
                // The object name is preferred since it points to one control; the class name is
                // the substitute when none was set.
                if (!sender->objectName().isEmpty())
                    lines << QStringLiteral("Sender.Name: ") + sender->objectName();
                else
                    lines << QStringLiteral("Sender.ClassName: ") + QString::fromLatin1(sender->metaObject()->className());
            }
            lines << linieBledu(ZDutils::OpiszWyjatek(exception));
            block = lines.join(CRLF);
            WriteErrorLog(block);
        }
    } catch (const std::exception &e) {
        pokazBladZapisu(QStringLiteral("Wystąpił błąd: ") + CRLF + block + CRLF + CRLF
                        + QStringLiteral("Uwaga: nie powiodła się próba zapisu treści tego błędu do pliku: ") + CRLF
                        + m_errorLog + CRLF + CRLF + QStringLiteral("z powodu błędu: ") + CRLF + trescBledu(e));
        // The box above replaces the standard one, so the user does not get two for the same
        // failure.
        return;
    } catch (...) {
        // Not an std::exception: nothing to describe; the exception is still shown below.
    }
    Appex::ShowException(exception);
}

void TAppException::WriteErrorLog(const QString &text)
{
    // Asked afresh for every block, so the memory and disk figures are those at the time of the
    // failure.
    const InformacjeSystemu info = m_informacje ? m_informacje() : Appex::BiezaceInformacjeSystemu();
    const QDateTime teraz = m_zegar ? m_zegar() : QDateTime::currentDateTime();

    // A log whose folder is gone (or that names no folder) moves for good
    // next to the program.
    const QFileInfo log(m_errorLog);
    const bool bezFolderu = !m_errorLog.contains(QLatin1Char('/'));
    // With "/data/logs/except.log", no folder /data/logs and the program at /opt/app/prog, the
    // path becomes "/opt/app/except.log". Only the folder changes, and ErrorLog() returns the new
    // path from then on.
    if (bezFolderu || !log.dir().exists())
        m_errorLog = QFileInfo(info.program).absolutePath() + QLatin1Char('/') + log.fileName();

    QStringList lines;
    // The leading empty string separates this block from the previous one with a blank line.
    lines << QString() << znacznikCzasu(teraz) << QStringLiteral("O/S: ") + info.system
          << QStringLiteral("RAM: ") + megabajty(info.ramWolny) + QLatin1Char('/') + megabajty(info.ramCalkowity)
          << QStringLiteral("SWAP: ") + megabajty(info.swapWolny)
          << QStringLiteral("HDD: ") + megabajty(info.dyskWolny) << QString()
          << QStringLiteral("Program: ") + info.program;
    if (!m_comment.isEmpty())
        lines << QStringLiteral("Info: ") + m_comment;
    if (!m_userName.isEmpty())
        lines << QStringLiteral("User: ") + m_userName;
    lines << text << QString(20, QLatin1Char('-'));
    // The last CR LF ends the line of hyphens, so the next block starts on a line of its own.
    const QByteArray bytes = (lines.join(CRLF) + CRLF).toUtf8();

    // Several workstations may append to one shared file: the block goes out
    // in one write and the file is closed at once.
    QFile file(m_errorLog);
    // Opened without QIODevice::Text, which on Windows would turn the LF of each CR LF into
    // another CR LF. Append keeps the earlier blocks.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw Exception(QStringLiteral("Nie można otworzyć pliku do zapisu (%1).").arg(file.errorString()));
    // QFile buffers its output, so a full disk may show only at the flush; a short write counts as
    // a failure as well. On a throw the file is closed by its destructor.
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw Exception(QStringLiteral("Nie można zapisać pliku (%1).").arg(file.errorString()));
    file.close();
}

bool TAppException::JestKontrolkaDanych(const QObject *object)
{
    // Climbs from the object through its parents: a cell editor reaches its item view by way of
    // the viewport. Null skips the loop and gives false.
    for (const QObject *o = object; o; o = o->parent()) {
        if (o->inherits("QAbstractItemView"))
            return true;
        // A property that was never set reads as an invalid QVariant, which converts to false.
        if (o->property("kontrolkaDanych").toBool())
            return true;
        // Tested last, so a window that is itself marked still counts, but whatever owns the
        // window does not. If jestOknem was not supplied, the climb ends at the topmost parent.
        if (o->isWidgetType() && okna().jestOknem && okna().jestOknem(o))
            break;
    }
    return false;
}

namespace Appex {

QString CreatedFormsAndModules()
{
    // Both texts start outside the try, so an exception midway still returns the labels and the
    // names collected so far.
    QString forms = QStringLiteral("Created forms:");
    QString modules = QStringLiteral("Created modules:");
    try {
        if (okna().formularze) {
            QStringList names = okna().formularze();
            // Qt keeps no creation order of windows; the names are sorted so
            // that blocks compare.
            std::sort(names.begin(), names.end());
            for (qsizetype i = 0; i < names.size(); ++i)
                forms += (i == 0 ? QStringLiteral(" ") : QStringLiteral(", ")) + names[i];
        }
        const QList<ui::DataModule *> created = ui::DataModule::created();
        for (qsizetype i = 0; i < created.size(); ++i)
            modules += (i == 0 ? QStringLiteral(" ") : QStringLiteral(", ")) + nazwa(created[i]);
    } catch (...) {
        // The head lines are a help; the block is written without the windows' names.
    }
    return forms + CRLF + modules;
}

QString ActiveControlInfo()
{
    try {
        if (okna().aktywnaKontrolka)
            return okna().aktywnaKontrolka();
    } catch (...) {
        // The head lines are a help; the block is written without the active control.
    }
    return {};
}

// Replaces the whole set: a callback left empty in the new one is no longer available, and its
// readers test for that.
void UstawOkna(Okna o) { okna() = std::move(o); }

InformacjeSystemu BiezaceInformacjeSystemu()
{
    // Figures that cannot be read below stay at 0 and are logged as such.
    InformacjeSystemu info;
    QString sysname = QSysInfo::kernelType();
    QString release = QSysInfo::kernelVersion();
#ifdef Q_OS_UNIX
    struct utsname u {};
    if (uname(&u) == 0) {
        sysname = QString::fromLocal8Bit(u.sysname);
        release = QString::fromLocal8Bit(u.release);
    }
#endif
    // "6.1.0-13-amd64": version 6.1, build "0-13-amd64".
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^(\\d+)\\.(\\d+)(?:[.\\-](.*))?$")).match(release);
    // Used when the release does not start with two numbers: "custom" is logged as "ver. 0.0 build
    // custom".
    QString major = QStringLiteral("0"), minor = QStringLiteral("0"), build = release;
    if (m.hasMatch()) {
        major = m.captured(1);
        minor = m.captured(2);
        build = m.captured(3);
    }
    info.system = sysname + QStringLiteral(" ver. ") + major + QLatin1Char('.') + minor + QStringLiteral(" build ")
        + build + QLatin1Char(' ') + QSysInfo::prettyProductName();

    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (meminfo.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // Files under /proc report a size of 0, so the content is read in one go instead of
        // looping until atEnd().
        const QStringList lines = QString::fromLatin1(meminfo.readAll()).split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            // The columns are padded with blanks; simplified() reduces each run to one, so the
            // number is always the second part.
            const QStringList parts = line.simplified().split(QLatin1Char(' '));
            if (parts.size() < 2)
                continue;
            // "SwapFree: 2048 kB" gives 2048 * 1024 = 2097152 bytes, which the log prints as 2 MB
            // with one decimal.
            const quint64 bytes = parts[1].toULongLong() * 1024;   // the file counts kB
            if (parts[0] == QLatin1String("MemAvailable:"))
                info.ramWolny = bytes;
            else if (parts[0] == QLatin1String("MemTotal:"))
                info.ramCalkowity = bytes;
            else if (parts[0] == QLatin1String("SwapFree:"))
                info.swapWolny = bytes;
        }
    }
    const QStorageInfo disk(QDir::currentPath());
    // The clamp matters because bytesAvailable() is signed: -1 cast to quint64 would appear as an
    // enormous free space.
    if (disk.isValid())
        info.dyskWolny = quint64(std::max<qint64>(0, disk.bytesAvailable()));
    info.program = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    return info;
}

// Shows without logging; HandleAppException does its logging before it calls this.
void ShowException(const std::exception_ptr &exception)
{
    const ZDutils::OpisWyjatku opis = ZDutils::OpiszWyjatek(exception);
    ui::MessageRequest r;
    r.caption = ui::applicationTitle();
    r.icon = ui::Icon::Error;
    r.text = opis.tresc;
    r.buttons = {ui::Button::Ok};
    r.defaultButton = ui::Button::Ok;
    r.escapeButton = ui::Button::Ok;
    ui::dialogs().messageBox(r);
}

} // namespace Appex
