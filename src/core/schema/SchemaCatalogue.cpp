#include "core/schema/SchemaCatalogue.h"

#include "platform/base/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The resources live in a static library: they are registered once, before
// the first read (outside any namespace, as the registration requires).
static void initSchemaResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(schema);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

QString readResource(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EConvertError(QStringLiteral("Brak zasobu %1.").arg(path));
    return QString::fromUtf8(f.readAll());
}

QString seedPath(const QString &table)
{
    return QStringLiteral(":/schema/seed/%1.csv").arg(db::Database::storageTableName(table));
}

} // namespace

const db::schema::Catalogue &SchemaCatalogue()
{
    static const db::schema::Catalogue catalogue = [] {
        initSchemaResources();
        db::schema::Catalogue c;
        const QStringList files = QDir(QStringLiteral(":/schema"))
                                      .entryList({QStringLiteral("*.schema")}, QDir::Files, QDir::Name);
        for (const QString &f : files)
            c.load(readResource(QStringLiteral(":/schema/") + f), f);
        return c;
    }();
    return catalogue;
}

std::optional<db::schema::CsvData> SchemaSeed(const QString &table)
{
    initSchemaResources();
    const QString path = seedPath(table);
    if (!QFile::exists(path))
        return std::nullopt;
    return db::schema::readCsv(readResource(path), QFileInfo(path).fileName());
}

QStringList SchemaSeedTables()
{
    initSchemaResources();
    QStringList out;
    const QStringList files = QDir(QStringLiteral(":/schema/seed")).entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name);
    for (const QString &f : files)
        out << f.chopped(4);
    return out;
}
