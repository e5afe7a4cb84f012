/*
 * Cuts a script into statements at the lines holding a lone "/", gathers the parameter names of
 * them all into one shared set, and runs a single statement by its position. The text must be set
 * before a position can be asked for or run.
 */
#include "platform/db/SqlScript.h"

#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"

#include <QRegularExpression>

namespace db {

void SqlScript::setText(const QString &text)
{
    setText(text.split(QLatin1Char('\n')));
}

void SqlScript::setText(const QStringList &lines)
{
    m_lines = lines;
    m_statements.clear();
    QStringList cur;
    QStringList allParams;
    auto flush = [&] {
        const QString st = cur.join(QLatin1Char('\n'));
        m_statements << st;
        // Names differing only in case count as one parameter; the first spelling met is kept.
        for (const QString &p : sql::paramNames(st))
            if (!allParams.contains(p, Qt::CaseInsensitive))
                allParams << p;
        cur.clear();
    };
    for (QString l : lines) {
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        if (l.trimmed() == QLatin1String("/")) {
            flush();
            continue;
        }
        cur << l;
    }
    // The last statement needs no closing "/". Empty positions are kept so later numbers don't
    // shift: "A", "/", "/", "B" gives A at 0, an empty text at 1 and B at 2.
    flush();
    m_params.updateNames(allParams);
}

QString SqlScript::statement(int n) const
{
    if (n < 0 || n >= m_statements.size())
        throw EDatabaseError(QStringLiteral("Brak instrukcji nr %1 w skrypcie SQL").arg(n));
    return m_statements[n];
}

void SqlScript::execute(int n)
{
    if (!m_db)
        throw EDatabaseError(QStringLiteral("Skrypt SQL bez bazy danych"));
    const QString st = statement(n);
    // A position that holds only comments or blanks is empty.
    QString probe = st;
    // The dot must match newlines for block comments spanning lines, hence [^\n] to stop a "--"
    // comment at its line's end.
    static const QRegularExpression comments(QStringLiteral("/\\*.*?\\*/|--[^\\n]*"),
                                             QRegularExpression::DotMatchesEverythingOption);
    probe.remove(comments);
    if (probe.trimmed().isEmpty())
        return;
    // Runs the untouched text, comments included; only the probe was stripped.
    Statement(*m_db, st).bind(m_params).exec();
}

} // namespace db
