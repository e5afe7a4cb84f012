#pragma once
// The output of an outside program the printout tests read a PDF with
// (pdftotext, pdfinfo); a text naming the failure when it did not run.
#include <QProcess>
#include <QString>
#include <QStringList>

inline QString UruchomProgram(const QString &program, const QStringList &argumenty)
{
    QProcess p;
    p.start(program, argumenty);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}
