#pragma once
// An outside program a test runs in a folder of its own (openssl, xmlsec1,
// pkcs11-tool...): its exit code (-1 when it did not start, did not end within
// a minute or crashed) and its merged output.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace testing_support {

struct WynikProgramu {
    int kod = -1;
    QString wyjscie;
};

inline WynikProgramu uruchomWFolderze(const QString &program, const QStringList &argumenty, const QString &folder)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, argumenty);
    if (!p.waitForStarted(10000))
        return {-1, program + QStringLiteral(": nie uruchomiono")};
    if (!p.waitForFinished(60000))
        return {-1, program + QStringLiteral(": nie zakończył się")};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAll())};
}

} // namespace testing_support
