/*
 * Builds the table of report rows, sends text to a widget as key events, and gathers what Qt's
 * model tester reports. The tester reports by logging, so a message handler picks out its category
 * and hands other messages to the handler that was there before. The list, its lock and the
 * earlier handler are shared by the whole process, so the code works for one ModelRules at a time.
 */
#include "DbUiFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMutex>

using namespace db;

namespace dbui_test {

Pozycje::Pozycje()
{
    table.setObjectName(QStringLiteral("memPozycje"));
    table.addField(QStringLiteral("LP"), FieldType::Integer);
    table.addField(QStringLiteral("NAZWA"), FieldType::String, 40);
    table.addField(QStringLiteral("KWOTA"), FieldType::Float);
    table.addField(QStringLiteral("DATA"), FieldType::Date);
    table.addField(QStringLiteral("STATUS"), FieldType::String, 1);
    table.addField(QStringLiteral("KOD"), FieldType::String, 10);
    table.addField(QStringLiteral("UWAGI"), FieldType::Memo);
    table.addField(QStringLiteral("SUMA"), FieldType::Float, 0, FieldKind::Calculated);
    table.onCalcFields = [](DataSet &d) { d[QStringLiteral("SUMA")].setValue(2 * d[QStringLiteral("KWOTA")].asFloat()); };
    table.createTable();
    table[QStringLiteral("NAZWA")].setDisplayLabel(QStringLiteral("Nazwa jednostki"));
    table[QStringLiteral("KWOTA")].setDisplayFormat(QStringLiteral("#,##0.00"));
    table[QStringLiteral("KWOTA")].setEditFormat(QStringLiteral("0.00"));
    table[QStringLiteral("DATA")].setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
    table[QStringLiteral("KOD")].setReadOnly(true);
    table[QStringLiteral("UWAGI")].setVisible(false);
}

void Pozycje::addRow(int lp, const QString &nazwa, const QVariant &kwota, const QVariant &data, const QString &status)
{
    Field &kod = table[QStringLiteral("KOD")];
    kod.setReadOnly(false);
    // Values follow the order of addField(), with the calculated SUMA left out. KOD is writable
    // just for this call, as it gets a value too: "K3" for lp 3.
    table.appendRecord({lp, nazwa, kwota, data, status, QStringLiteral("K%1").arg(lp)});
    kod.setReadOnly(true);
}

QStringList Pozycje::column(const char *field)
{
    QStringList out;
    table.first();
    while (!table.eof()) {
        out << table.fieldByName(QLatin1String(field)).asString();
        table.next();
    }
    table.first();
    return out;
}

void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // For ASCII letters and digits the Qt key code equals the upper-case character, so 'a'
        // gives Key_A. A letter such as 'ł' goes as Key_unknown, and the event's text carries it.
        const int key = c.isLetterOrNumber() && c.unicode() < 128 ? c.toUpper().unicode() : (c == u' ' ? int(Qt::Key_Space) : int(Qt::Key_unknown));
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

namespace {

QMutex failuresLock;
QStringList *collected = nullptr;
QtMessageHandler previousHandler = nullptr;

void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        // The inner block frees the lock before the message is passed on, so the earlier handler
        // never runs under it.
        QMutexLocker lock(&failuresLock);
        if (collected && context.category && QLatin1String(context.category) == QLatin1String("qt.modeltest")
            && type != QtDebugMsg) {
            collected->append(message);
            return;
        }
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

ModelRules::ModelRules(QAbstractItemModel *model)
{
    {
        QMutexLocker lock(&failuresLock);
        // The list and the handler must be in place before the tester is made, since it checks the
        // model as soon as it is constructed.
        collected = new QStringList;
    }
    previousHandler = qInstallMessageHandler(collect);
    m_tester = std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::Warning);
}

ModelRules::~ModelRules()
{
    // Taken down in reverse: first the tester, so that nothing more is reported, then the handler,
    // then the list.
    m_tester.reset();
    qInstallMessageHandler(previousHandler);
    QMutexLocker lock(&failuresLock);
    delete collected;
    collected = nullptr;
}

QStringList ModelRules::failures() const
{
    QMutexLocker lock(&failuresLock);
    return collected ? *collected : QStringList();
}

} // namespace dbui_test
