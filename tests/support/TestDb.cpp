#include "support/TestDb.h"

#include "platform/db/Introspection.h"
#include "platform/db/Statement.h"

#include <QDir>
#include <QFileInfo>

namespace testing_support {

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

TempDatabase::TempDatabase(const QString &name)
{
    m_settings.engine = engineUnderTest();
    if (m_settings.engine == db::Engine::Firebird) {
        m_settings.path = m_dir.filePath(QStringLiteral("test.fdb"));
        m_settings.userName = QStringLiteral("SYSDBA");
        m_settings.password = QStringLiteral("masterkey");
        db::createFirebirdDatabase(m_settings);
    } else {
        m_settings.path = m_dir.filePath(QStringLiteral("test.sqlite"));
    }
    m_db = std::make_unique<db::Database>(name);
    m_db->setSettings(m_settings);
    m_db->open();
}

TempDatabase::~TempDatabase()
{
    m_db.reset();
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

QList<QVariantList> wiersze(db::Database &d, const QString &sql, const QVariantList &wartosci)
{
    return db::selectRows(d, sql, wartosci);
}

QVariant wartosc(db::Database &d, const QString &sql, const QVariantList &wartosci)
{
    return db::scalar(d, sql, wartosci);
}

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

} // namespace testing_support

void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
