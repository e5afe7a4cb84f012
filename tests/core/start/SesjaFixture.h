#pragma once
// A program start in a temporary folder on the storage under test: the
// locator and the program's INI file, a fixed adapter address, the fatal
// stop, the exception log, the session's services as the program fills them
// (the local database built on the first start), and helpers to put rows
// into the database before the session opens it.
#include "core/ScriptedUi.h"
#include "core/Appex.h"
#include "core/Konfiguracja.h"
#include "core/Main.h"
#include "core/TProfile.h"
#include "core/UslugiSesji.h"
#include "core/ZDutils/Zakladka.h"
#include "core/dmMainJB.h"
#include "core/uMACAddress.h"
#include "dbupgrade/BudowaBazy.h"
#include "dbupgrade/UslugiBazy.h"
#include "platform/base/Uslugi.h"
#include "platform/db/Database.h"
#include "support/TestDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Texts in failure messages as texts.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

class SesjaFixture : public ScriptedUi {
protected:
    void SetUp() override
    {
        ScriptedUi::SetUp();
        QStandardPaths::setTestModeEnabled(true);
        qputenv("ORVENA_WELMORA_INI", dir.filePath("welmora.ini").toUtf8());
        uMACAddress::UstawZrodloAdresu([this] { return adres; });
        Konfiguracja() = TKonfiguracja();
        Konfiguracja().NazwaProgramu = QStringLiteral("orvena-jb");
        Konfiguracja().PathExe = dir.path();
        Main::WyczyscZatrzymanie();
        Main::UstawOtwieranieStrony([](const QString &) {});
        ZDutils::UstawZatrzymanieProgramu([](const QString &k) { Main::ZatrzymajProgram(k); });
        ZarejestrujUslugiBazy();
        logger = std::make_unique<TAppException>();
        // Where the program's main() puts the log before the start knows the
        // data folder (the user's own folder).
        logger->setErrorLog(dir.filePath("except.log"));

        TProfile::ZapiszWartosc(dir.filePath("welmora.ini"), "WELMORA", "orvena-jb", plikIni());
        ini("configJB", "PathData", folderDanych());
        if (serwer()) {
            ini("configJB", "GDBPath", QDir(folderDanych()).filePath("baza.fdb"));
            ini("configJB", "UserInterbase", "SYSDBA");
            ini("configJB", "PasswordInterbase", "masterkey");
        }
    }

    void TearDown() override
    {
        dmMainJB::ZwolnijDtmMainJB();
        m_pomocnicza.reset();
        ZDutils::UstawZatrzymanieProgramu(nullptr);
        Main::UstawOtwieranieStrony(nullptr);
        Main::WyczyscZatrzymanie();
        uMACAddress::UstawZrodloAdresu(nullptr);
        qunsetenv("ORVENA_WELMORA_INI");
        Konfiguracja() = TKonfiguracja();
        ZDutils::UstawAppException(nullptr);
        logger.reset();
        ScriptedUi::TearDown();
    }

    static bool serwer() { return testing_support::engineUnderTest() == db::Engine::Firebird; }
    QString plikIni() const { return dir.filePath("jb.ini"); }
    QString folderDanych() const { return dir.filePath("dane"); }
    void ini(const char *sekcja, const char *klucz, const QString &wartosc)
    {
        ASSERT_TRUE(TProfile::ZapiszWartosc(plikIni(), QString::fromLatin1(sekcja), QString::fromLatin1(klucz), wartosc));
    }
    QString ini(const char *sekcja, const char *klucz) const
    {
        return TProfile::CzytajWartosc(plikIni(), QString::fromLatin1(sekcja), QString::fromLatin1(klucz), "<brak>");
    }

    // The database of the program's layout at the configured place (what the
    // first start of a local installation builds, or what the installer of a
    // server puts on it).
    // The builder runs once per test program; each test gets a copy.
    void zbudujBaze()
    {
        Konfiguracja().CzytajKonfiguracje();
        QDir().mkpath(folderDanych());
        const db::ConnectionSettings s = TdtmMainJB::UstawieniaPolaczenia();
        if (QFileInfo::exists(s.path))
            return;
        // The suite's pre-built database where it is of the same storage and
        // owner (the server's administrator); else one of the program's own.
        QString wzorzec;
        if (s.engine == testing_support::engineUnderTest() &&
            (s.engine == db::Engine::SQLite || s.userName.compare(QLatin1String("SYSDBA"), Qt::CaseInsensitive) == 0)) {
            wzorzec = testing_support::plikBazyWzorcowej([](const db::ConnectionSettings &u) { BudowaBazy().utworzBaze(u); });
        } else {
            static QTemporaryDir wzorce;
            db::ConnectionSettings w = s;
            w.path = wzorce.filePath(QFileInfo(s.path).fileName());
            if (!QFileInfo::exists(w.path))
                BudowaBazy().utworzBaze(w);
            wzorzec = w.path;
        }
        ASSERT_TRUE(QFile::copy(wzorzec, s.path));
        QFile::setPermissions(s.path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // A connection of the test's own on the same database.
    db::Database &baza()
    {
        if (!m_pomocnicza) {
            m_pomocnicza = std::make_unique<db::Database>(QStringLiteral("TEST_POMOCNICZA"));
            m_pomocnicza->setSettings(TdtmMainJB::UstawieniaPolaczenia());
            m_pomocnicza->open();
        }
        return *m_pomocnicza;
    }
    void sql(const QString &polecenie, const QVariantList &parametry = {})
    {
        baza().execute(polecenie, parametry);
        if (serwer() && baza().inTransaction())
            baza().commit();
    }
    QList<QVariantList> wiersze(const QString &zapytanie, const QVariantList &parametry = {})
    {
        return testing_support::wiersze(baza(), zapytanie, parametry);
    }
    // Closes the test's connection (before the session on embedded Firebird
    // needs the file to itself, and to see the session's committed rows).
    void zamknijPomocnicza() { m_pomocnicza.reset(); }

    void wstawParams()
    {
        sql("INSERT INTO PARAMS (TYPUZYTK, IDJST, TYPJST, JEDB, NAZWA, RIOW) VALUES ('J', 7, 'G', 'T', 'Gmina Testowa', 'RIO Testowe')");
    }
    void wstawOkresD(const char *rok, const char *okres, int okres2, const char *opotw, const QDate &od, const QDate &doDnia,
                     const char *tabela = "OKRESD")
    {
        sql(QStringLiteral("INSERT INTO %1 (ROK, OKRES, OKRES2, TYPOKRESU, OPZAM, OPOTW, DPOCZ, DKON) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(QLatin1String(tabela)),
            {QString::fromLatin1(rok), QString::fromLatin1(okres), okres2, okres2 == 0 ? "K" : "M", "xxxx",
             QString::fromLatin1(opotw), od, doDnia});
    }

    // Opens the session as the start does (CreateDtmMainIB after the configuration).
    TdtmMainJB *otworzSesje()
    {
        Konfiguracja().CzytajKonfiguracje();
        zamknijPomocnicza();
        try {
            dmMainJB::CreateDtmMainIB();
        } catch (...) {
        }
        return dmMainJB::dtmMainJB();
    }

    QTemporaryDir dir;
    QString adres = QStringLiteral("525400123456");
    std::unique_ptr<TAppException> logger;

private:
    std::unique_ptr<db::Database> m_pomocnicza;
};
