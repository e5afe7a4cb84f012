#pragma once
// The text of a PDF file as pdftotext lays it out (poppler-utils), for tests
// that read a printout back.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace testing_support {

inline QString tekstPdf(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace testing_support
