// The bare Qt program of the start benchmark, linked to Qt alone: it opens
// the database with a connection of its own, reads the installation's row
// (as any program that works on the database must) and shows a dialog of
// the login dialog's size.
//   app_start_goly sqlite|firebird <path>
#include "GoleOkno.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "sqlite") != 0 && std::strcmp(argv[1], "firebird") != 0)) {
        std::fprintf(stderr, "app_start_goly sqlite|firebird <path>\n");
        return 2;
    }
    QApplication app(argc, argv);
    const bool firebird = std::strcmp(argv[1], "firebird") == 0;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(firebird ? QStringLiteral("QIBASE") : QStringLiteral("QSQLITE"),
                                                   QStringLiteral("GOLY"));
        d.setDatabaseName(QString::fromLocal8Bit(argv[2]));
        if (firebird) {
            d.setUserName(QStringLiteral("SYSDBA"));
            d.setPassword(QStringLiteral("masterkey"));
            d.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        }
        if (!d.open()) {
            std::fprintf(stderr, "%s\n", d.lastError().text().toLocal8Bit().constData());
            return 1;
        }
        QSqlQuery q(d);
        if (!q.exec(QStringLiteral("SELECT NAZWA FROM PARAMS")) || !q.next()) {
            std::fprintf(stderr, "%s\n", q.lastError().text().toLocal8Bit().constData());
            return 1;
        }
    }
    return pokazOknoGolego(app);
}
