/*
 * Gives tests databases of their own on the engine that the environment chooses, and short ways to
 * query them. ustawieniaPliku() turns a file path into connection settings, and TempDatabase, the
 * template and the empty server database all start from it. The last two are made at most once per
 * process, in static temporary folders that last until it exits. zwyklySqlite() goes round the
 * data layer and calls the SQLite library directly.
 */
#include "support/TestDb.h"

#include "platform/db/Introspection.h"
#include "platform/db/PolaczenieDoOdczytu.h"
#include "platform/db/Statement.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>
#include <QFileInfo>
#include <QProcess>
#include <stdexcept>

namespace testing_support {

// Only "firebird", in any letter case, chooses the server; an unset variable or any other text
// means SQLite.
db::Engine engineUnderTest()
{
    return qEnvironmentVariable("ORVENA_TEST_ENGINE").compare(QLatin1String("firebird"), Qt::CaseInsensitive) == 0
        ? db::Engine::Firebird
        : db::Engine::SQLite;
}

QString engineName()
{
    return engineUnderTest() == db::Engine::Firebird ? QStringLiteral("firebird") : QStringLiteral("sqlite");
}

namespace {

// An empty database of the server's storage, made once per test program:
// the engine takes far longer to make one than a copy of the file takes.
QString pustaBazaSerwera()
{
    static QTemporaryDir katalog;
    // The initializer runs on the first call only. If making the database throws, the static stays
    // uninitialized and the next call tries again.
    static const QString plik = [] {
        const QString p = katalog.filePath(QStringLiteral("pusta.fdb"));
        db::createFirebirdDatabase(ustawieniaPliku(p));
        return p;
    }();
    return plik;
}

} // namespace

TempDatabase::TempDatabase(const QString &name)
{
    m_settings = ustawieniaPliku(m_dir.filePath(QStringLiteral("test") + rozszerzenieBazy()));
    // Only the server's engine starts from a copied file; for SQLite the path goes to open() as it
    // is.
    if (m_settings.engine == db::Engine::Firebird && !kopiujPlikBazy(pustaBazaSerwera(), m_settings.path))
        throw std::runtime_error("no copy of the empty database in " + m_dir.path().toStdString());
    m_db = std::make_unique<db::Database>(name);
    m_db->setSettings(m_settings);
    m_db->open();
}

TempDatabase::~TempDatabase()
{
    // Drops the connection before the members are destroyed, m_dir with the database file among
    // them, in whatever order they are declared.
    m_db.reset();
}

// Puts a copy of another file in place of the database under the same path and the same Database
// object, so pointers to that object stay good. When the copy fails, the old file is already gone
// and the connection stays closed.
void TempDatabase::zastap(const QString &plik)
{
    m_db->close();
    // QFile::copy() does not overwrite, so the old file has to go first.
    QFile::remove(m_settings.path);
    if (!kopiujPlikBazy(plik, m_settings.path))
        throw std::runtime_error("no copy of " + plik.toStdString());
    m_db->open();
}

std::unique_ptr<db::Database> TempDatabase::second(const QString &name) const
{
    auto d = std::make_unique<db::Database>(name);
    d->setSettings(m_settings);
    d->open();
    return d;
}

QString sourceDir()
{
    const QString env = qEnvironmentVariable("ORVENA_SOURCE_DIR");
    return env.isEmpty() ? QDir::currentPath() : env;
}

QString bazaZabitejAktualizacji(const QString &folder)
{
    const QString gz = sourceDir() + QStringLiteral("/tests/dbupgrade/bazy/zabita-aktualizacja-3.7.7.fdb.gz");
    const QString plik = QDir(folder).filePath(QStringLiteral("zabita-aktualizacja.fdb"));
    QProcess gzip;
    gzip.setStandardOutputFile(plik);
    gzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), gz});
    // waitForFinished() is false also when gzip did not start, so a missing program ends in the
    // same exception as a damaged archive.
    if (!gzip.waitForFinished(60000) || gzip.exitStatus() != QProcess::NormalExit || gzip.exitCode() != 0)
        throw std::runtime_error("gzip -dc " + gz.toStdString() + " failed");
    QFile::setPermissions(plik, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return plik;
}

db::ConnectionSettings ustawieniaPliku(const QString &plik)
{
    db::ConnectionSettings s;
    s.engine = engineUnderTest();
    s.path = plik;
    if (s.engine == db::Engine::Firebird) {
        s.userName = QStringLiteral("SYSDBA");
        s.password = QStringLiteral("masterkey");
    }
    return s;
}

QString rozszerzenieBazy()
{
    return engineUnderTest() == db::Engine::Firebird ? QStringLiteral(".fdb") : QStringLiteral(".sqlite");
}

bool kopiujPlikBazy(const QString &zrodlo, const QString &cel)
{
    // Fails when the target exists. The copy takes over the source's permissions, so a read-only
    // source would give a database that cannot be written; the next step gives the owner both
    // rights.
    if (!QFile::copy(zrodlo, cel))
        return false;
    return QFile::setPermissions(cel, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

// Returns the template's path, found or made on the first call; later calls get the remembered
// path and do not run their `utworz`. A ready file in the shared folder, "wzorzec.sqlite" for
// SQLite, goes before making one.
QString plikBazyWzorcowej(const TworzenieBazy &utworz)
{
    static QTemporaryDir wlasny;
    static QString plik;
    if (!plik.isEmpty())
        return plik;
    const QString nazwa = QStringLiteral("wzorzec") + rozszerzenieBazy();
    const QString wspolny = qEnvironmentVariable("ORVENA_WZORZEC_DIR");
    if (!wspolny.isEmpty() && QFileInfo::exists(QDir(wspolny).filePath(nazwa)))
        return plik = QDir(wspolny).filePath(nazwa);
    // `plik` is set only after both steps, so an exception from either leaves it empty and the
    // next call starts over.
    utworz(ustawieniaPliku(wlasny.filePath(nazwa)));
    czytelnikBazy(ustawieniaPliku(wlasny.filePath(nazwa)));
    return plik = wlasny.filePath(nazwa);
}

void czytelnikBazy(const db::ConnectionSettings &s)
{
    if (s.engine != db::Engine::Firebird)
        return;
    db::Database baza(QStringLiteral("DB_JB"));
    baza.setSettings(s);
    baza.open();
    // The reader's name is derived from the user in the settings, so the grants fit connections
    // made with the same user.
    db::PolaczenieDoOdczytu::nadajPrawaOdczytu(baza, db::PolaczenieDoOdczytu::uzytkownikOdczytu(s.userName));
    // The versions of the system tables' rows the grants left behind are
    // collected now, not by the first test that reads them (whose count
    // of transactions the server's collecting would change).
    for (const char *tabela : {"RDB$RELATIONS", "RDB$USER_PRIVILEGES", "RDB$SECURITY_CLASSES", "RDB$RELATION_FIELDS"})
        db::scalar(baza, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela)));
}

QList<QVariantList> wiersze(db::Database &d, const QString &sql, const QVariantList &wartosci)
{
    return db::selectRows(d, sql, wartosci);
}

QVariant wartosc(db::Database &d, const QString &sql, const QVariantList &wartosci)
{
    return db::scalar(d, sql, wartosci);
}

// A null, or a value that is not a number, comes out as 0, so a missing row cannot be told from a
// real zero here.
int liczba(db::Database &d, const QString &sql, const QVariantList &wartosci)
{
    return wartosc(d, sql, wartosci).toInt();
}

int wykonaj(db::Database &d, const QString &sql, const QVariantList &wartosci)
{
    return db::execute(d, sql, wartosci);
}

QStringList kolumny(db::Database &d, const QString &tabela)
{
    return d.structure().columnNames(tabela);
}

// One text form for values of different types, so that tests can compare them as strings. Dates
// come out in ISO form, and trailing blanks are cut from the other values: "AB  " gives "AB". Byte
// arrays are read as UTF-8 and keep their blanks.
QString tekst(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("<null>");
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(Qt::ISODate);
    QString s = v.toString();
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

// Runs every statement of `sql` in turn until one fails, and returns the rows of them all in one
// list: "SELECT 1, NULL; SELECT 'a'" gives "1|<null>" and "a". Rows read before an error are still
// returned, so `blad`, which must not be null, is what tells success.
QStringList zwyklySqlite(const QString &plik, const QString &sql, QString *blad)
{
    QStringList out;
    blad->clear();
    sqlite3 *h = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(plik).constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        *blad = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QStringLiteral("sqlite3_open_v2");
        sqlite3_close(h);
        return out;
    }
    const QByteArray tekstSql = sql.toUtf8();
    const char *reszta = tekstSql.constData();
    while (blad->isEmpty() && reszta && *reszta) {
        sqlite3_stmt *st = nullptr;
        // Compiles one statement and moves `reszta` to the text after it, which is how the loop
        // goes forward.
        if (sqlite3_prepare_v2(h, reszta, -1, &st, &reszta) != SQLITE_OK) {
            *blad = QString::fromUtf8(sqlite3_errmsg(h));
            break;
        }
        if (!st)
            break;   // only blanks or a comment left
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList wiersz;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const auto *t = sqlite3_column_text(st, i);
                wiersz << (t ? QString::fromUtf8(reinterpret_cast<const char *>(t)) : QStringLiteral("<null>"));
            }
            out << wiersz.join(QLatin1Char('|'));
        }
        // The stepping loop also ends on an error, and only SQLITE_DONE means that the statement
        // ran to its end.
        if (rc != SQLITE_DONE)
            *blad = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    return out;
}

} // namespace testing_support

// GoogleTest finds this by the argument's type, so it stands in the global namespace with QString;
// failed comparisons then show readable text.
void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
