/*
 * Builds the ground that the export tests stand on: a fresh database copy, one reporting period,
 * and a temporary directory that holds the database and the export folders. Tests first insert
 * units, then reports, report rows and plan rows, which are linked by plain numeric ids that the
 * helpers don't check. They then take the export settings, which carry the current period, and run
 * the export. The resulting archive is unpacked by the external unzip and its members parsed by a
 * Python script, so the exporter is not checked with its own code. The period is shared state: the
 * inserts and the settings read it at the time of the call.
 */
#pragma once
// A database of the program's layout on the storage under test, a period
// ("19", fourth quarter) and helpers that put units, reports and their rows
// into it; the work and archive folders of one workstation; unzip and the
// independent reader of the members (czytaj_dbf.py).
#include "dispatch/ArchiwumEksportu.h"
#include "platform/db/Database.h"
#include "reports/framework/BazaWzorcowa.h"
#include "reports/framework/TypyTestowe.h"
#include "reports/framework/CzlonyArchiwumTypow.h"
#include "reports/framework/PaczkiTypow.h"
#include "support/TestDb.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class ArchiwumFixture : public ::testing::Test {
protected:
    static constexpr int kJst = 201011;

    void SetUp() override
    {
        ZadeklarujTypyTestowe();   // the row tables of the types written
        // The archives write the members the types declare.
        ZadeklarujCzlonyArchiwum();
        // ... and the packages the layouts they declare.
        ZadeklarujPaczkiTypow();
        // The copy lies in this test's own directory, so a test may change or drop tables without
        // touching another's data. A null result is fatal here, because baza() dereferences the
        // pointer unchecked.
        m_baza = testing_support::otwartaKopiaBazyWzorcowej(m_dir.path(), QStringLiteral("baza"), QStringLiteral("DB_JB"));
        ASSERT_TRUE(m_baza);

        // A test that moves to another period must change kod, okres and koniec together, before
        // it calls any helper.
        okres.rok = QStringLiteral("19");
        okres.kod = QStringLiteral("4");
        okres.okres = QStringLiteral("4");
        okres.okres2 = 0;
        okres.koniec = QDate(2019, 12, 31);
        okres.wk = QStringLiteral("12");
        okres.pk = QStringLiteral("61");
        okres.gk = QStringLiteral("01");
        okres.gt = QStringLiteral("1");
        okres.typJst = QStringLiteral("G");
        okres.idJst = kJst;
    }

    db::Database &baza() { return *m_baza; }

    // The period is copied in at the call, so later changes to okres don't reach settings already
    // taken. The folders are only named here, not created; the tests use this to put a file in the
    // place of one.
    wysylka::UstawieniaArchiwum ustawienia(const QString &roboczy = QStringLiteral("temp"))
    {
        wysylka::UstawieniaArchiwum u;
        u.okres = okres;
        u.folderRoboczy = m_dir.filePath(roboczy);
        u.folderArchiwum = m_dir.filePath(QStringLiteral("arch"));
        return u;
    }

    // On a server engine an open transaction is committed at once, so no setup work is still
    // pending when an export starts. For the same reason, don't call this inside a transaction
    // that is meant to be rolled back.
    void sql(const QString &s, const QVariantList &w = {})
    {
        baza().execute(s, w);
        if (baza().isServer() && baza().inTransaction())
            baza().commit();
    }
    QList<QVariantList> wiersze(const QString &s, const QVariantList &w = {})
    {
        return testing_support::wiersze(baza(), s, w);
    }
    int liczba(const QString &s, const QVariantList &w = {}) { return testing_support::liczba(baza(), s, w); }

    void jednostka(int idJb, const QString &nazwa, const QString &regon = QStringLiteral("123456789"),
                   const QString &regon2 = QStringLiteral("00000"))
    {
        sql(QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, NAZWA, REGON, REGON_2, WK, PK, GK, GT, PT) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '12', '61', '01', '1', '1')"),
            {okres.rok, okres.okres, okres.okres2, kJst, idJb, nazwa, regon, regon2});
        // HISTORIA 2 goes in before 1, so an export that took the first inserted row instead of
        // the lowest HISTORIA would show up.
        for (int h : {2, 1})
            sql(QStringLiteral("INSERT INTO JBDOP (ID_JB, ID_JST, HISTORIA, URZAD, UWAGI) VALUES (?, ?, ?, ?, ?)"),
                {idJb, kJst, h, QStringLiteral("Urząd %1 wersja %2").arg(nazwa).arg(h), QStringLiteral("Dane – ąę %1").arg(h)});
    }

    // Tests fill this by position, as in {102, 11, "W", false}, so a new field belongs at the end.
    struct Spr {
        int id;
        int idJb;
        QString typ;
        bool zatwierdzone = true;
        // Written to JBSPRAWAKT only; a report with "0" is expected to stay out of the selection.
        QString przekaz = QStringLiteral("1");
        bool wyslane = false;
        // Links the report to the JBSPRAWPLAN row with the same PODTYP, as made by planRb().
        int podtyp = 0;
        int czast = 0;
    };
    void sprawozdanie(const Spr &s)
    {
        // Approval is a filled DATAZAK and dispatch a filled DATAWYSLANIA; otherwise they stay
        // null. NODATA is deliberately lower case with a trailing blank, which the export must
        // still read as true.
        sql(QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, "
                           "DATAROZP, DATAZAK, DATAWYSLANIA, DAT_SKW, NODATA, AUTOSUM, UWAGI, CZAST, WERPROG) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, 't ', 'N', ?, ?, '4.1')"),
            {s.id, s.idJb, kJst, okres.rok, okres.okres, okres.okres2, s.typ, s.podtyp, QDate(2020, 1, 2),
             s.zatwierdzone ? QVariant(QDate(2020, 1, 10)) : QVariant(), s.wyslane ? QVariant(QDateTime(QDate(2020, 1, 11), QTime(8, 0))) : QVariant(),
             QDate(2020, 1, 9), QStringLiteral("Uwagi nagłówka %1: żółć").arg(s.id), s.czast});
        sql(QStringLiteral("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, "
                           "PRZEKAZ, CZAST) VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?)"),
            {s.idJb, kJst, okres.rok, okres.okres, okres.okres2, s.typ, s.podtyp, s.id, s.przekaz, s.czast});
    }

    // A row of a report table with the common columns and the given values.
    void wiersz(const QString &tabela, int idSpr, int idJb, const QVariantMap &wartosci)
    {
        // Names and values grow in the same loop, so they stay paired, and the question marks are
        // counted from the values: two extra columns give nine of each. An empty map writes the
        // seven common columns alone. A key must not repeat one of those seven.
        QStringList kolumny = {"IDSPRAW", "ID_JB", "ID_JST", "REGON", "REGON_2", "ROK", "KWARTAL"};
        QVariantList w = {idSpr, idJb, kJst, QStringLiteral("123456789"), QStringLiteral("00000"), okres.rok, okres.okres};
        for (auto it = wartosci.cbegin(); it != wartosci.cend(); ++it) {
            kolumny << it.key();
            w << it.value();
        }
        sql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(tabela, kolumny.join(QLatin1Char(',')), QStringList(QList<QString>(w.size(), QStringLiteral("?"))).join(QLatin1Char(','))),
            w);
    }

    void planRb(int podtyp, int idJb, const QString &typ, const QString &val1, const QVariant &ival4 = {})
    {
        sql(QStringLiteral("INSERT INTO JBSPRAWPLAN (PODTYP, ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, VAL1, VAL2, DZIAL, ROZDZIAL, IVAL4) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '801', '80101', ?)"),
            {podtyp, kJst, idJb, okres.rok, okres.okres, okres.okres2, typ, val1, QString::number(podtyp), ival4});
    }

    // The members of an archive unpacked by unzip (with the password when given).
    QString rozpakuj(const QString &zip, const QString &haslo, QString *bledy = nullptr)
    {
        // The counter gives each call its own folder, so files left by one attempt can't pass for
        // the result of the next on the same archive.
        const QString cel = m_dir.filePath(QStringLiteral("rozpakowane_") + QFileInfo(zip).fileName() + QString::number(++m_rozpakowania));
        QDir().mkpath(cel);
        QProcess p;
        QStringList arg = {QStringLiteral("-o"), QStringLiteral("-q")};
        if (!haslo.isEmpty())
            arg << QStringLiteral("-P") << haslo;
        arg << zip << QStringLiteral("-d") << cel;
        p.start(QStringLiteral("unzip"), arg);
        p.waitForFinished(60000);
        if (bledy)
            *bledy = QString::fromLocal8Bit(p.readAllStandardError() + p.readAllStandardOutput());
        return p.exitCode() == 0 ? cel : QString();
    }

    // A member read by the independent reader: its fields and rows.
    static QJsonObject czytajCzlon(const QString &plik)
    {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {QDir(testing_support::sourceDir()).filePath(QStringLiteral("tests/dispatch/czytaj_dbf.py")), plik});
        p.waitForFinished(60000);
        const QByteArray wyjscie = p.readAllStandardOutput();
        // A failed reader is reported but the call goes on; output that can't be parsed gives an
        // empty object, which then counts as zero rows.
        EXPECT_EQ(p.exitCode(), 0) << plik.toStdString() << ": " << p.readAllStandardError().toStdString();
        return QJsonDocument::fromJson(wyjscie).object();
    }
    static QStringList nazwyPol(const QJsonObject &czlon)
    {
        QStringList n;
        for (const QJsonValue &p : czlon.value(QStringLiteral("pola")).toArray())
            n << p.toArray().at(0).toString();
        return n;
    }
    static QJsonArray wierszeCzlonu(const QJsonObject &czlon) { return czlon.value(QStringLiteral("wiersze")).toArray(); }
    static QJsonValue pole(const QJsonObject &czlon, int wiersz, const QString &nazwa)
    {
        // Rows are arrays in the order of the field list. An unknown field or row gives an
        // undefined value, whose toInt() is 0 and toString() empty.
        return wierszeCzlonu(czlon).at(wiersz).toArray().at(nazwyPol(czlon).indexOf(nazwa));
    }

    wysylka::OkresArchiwum okres;
    // Declared before m_baza, so that the database is closed before its directory is removed.
    QTemporaryDir m_dir;

private:
    std::unique_ptr<db::Database> m_baza;
    int m_rozpakowania = 0;
};
