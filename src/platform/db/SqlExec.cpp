#include "platform/db/SqlExec.h"

#include "platform/base/Errors.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlRecord>
#include <QSqlResult>
#include <sqlite3.h>

namespace db::detail {

namespace {

QDate fastIsoDate(const QString &s)
{
    if (s.size() >= 10 && s.at(4) == u'-' && s.at(7) == u'-') {
        const int y = QStringView(s).mid(0, 4).toInt(), m = QStringView(s).mid(5, 2).toInt(),
                  d = QStringView(s).mid(8, 2).toInt();
        return QDate(y, m, d);
    }
    return {};
}

QDateTime isoDateTime(const QString &s)
{
    const QDate d = fastIsoDate(s);
    if (!d.isValid())
        return {};
    if (s.size() >= 19) {
        QTime t = QTime::fromString(s.mid(11, 8), QStringLiteral("hh:mm:ss"));
        if (s.size() >= 23 && s.at(19) == u'.')
            t = t.addMSecs(QStringView(s).mid(20, 3).toInt());
        return QDateTime(d, t);
    }
    return d.startOfDay();
}

// SQLite declared type -> field type.
FieldDef fromDeclType(const QString &name, const QString &declRaw, bool *known)
{
    FieldDef fd;
    fd.name = name;
    const QString decl = declRaw.trimmed().toUpper();
    *known = true;
    auto sizeIn = [&](int which) {
        const qsizetype a = decl.indexOf(QLatin1Char('(')), b = decl.indexOf(QLatin1Char(')'));
        if (a < 0 || b < a)
            return 0;
        const QStringList parts = decl.mid(a + 1, b - a - 1).split(QLatin1Char(','));
        return parts.value(which).trimmed().toInt();
    };
    if (decl.startsWith(QLatin1String("VARCHAR")) || decl.startsWith(QLatin1String("CHARACTER VARYING"))) {
        fd.type = FieldType::String;
        fd.size = sizeIn(0);
    } else if (decl.startsWith(QLatin1String("CHAR"))) {
        fd.type = FieldType::FixedChar;
        fd.size = sizeIn(0);
    } else if (decl == QLatin1String("SMALLINT")) {
        fd.type = FieldType::SmallInt;
    } else if (decl == QLatin1String("INTEGER") || decl == QLatin1String("INT")) {
        fd.type = FieldType::Integer;
    } else if (decl == QLatin1String("BIGINT")) {
        fd.type = FieldType::LargeInt;
    } else if (decl.startsWith(QLatin1String("DOUBLE")) || decl == QLatin1String("FLOAT") || decl == QLatin1String("REAL")) {
        fd.type = FieldType::Float;
    } else if (decl.startsWith(QLatin1String("NUMERIC")) || decl.startsWith(QLatin1String("DECIMAL"))) {
        fd.type = FieldType::BCD;
        fd.precision = sizeIn(0);
        fd.size = sizeIn(1);
    } else if (decl == QLatin1String("DATE")) {
        fd.type = FieldType::Date;
    } else if (decl == QLatin1String("TIME")) {
        fd.type = FieldType::Time;
    } else if (decl == QLatin1String("TIMESTAMP") || decl == QLatin1String("DATETIME")) {
        fd.type = FieldType::DateTime;
    } else if (decl.startsWith(QLatin1String("BLOB SUB_TYPE TEXT")) || decl.startsWith(QLatin1String("BLOB SUB_TYPE 1"))
               || decl == QLatin1String("TEXT") || decl == QLatin1String("MEMO")) {
        fd.type = FieldType::Memo;
    } else if (decl.startsWith(QLatin1String("BLOB"))) {
        fd.type = FieldType::Blob;
    } else if (decl == QLatin1String("BOOLEAN")) {
        fd.type = FieldType::Boolean;
    } else {
        *known = false;
        fd.type = FieldType::String;
    }
    return fd;
}

// Firebird: from Qt's field description (typeID is the SQLDA type).
FieldDef fromIbField(const QSqlField &f)
{
    FieldDef fd;
    fd.name = f.name();
    const int t = f.typeID() & ~1;
    switch (t) {
    // Text lengths are described in bytes of the connection's character set
    // (UTF8: four bytes a character).
    case 452: fd.type = FieldType::FixedChar; fd.size = int(f.length()) / 4; break;   // SQL_TEXT
    case 448: fd.type = FieldType::String; fd.size = int(f.length()) / 4; break;      // SQL_VARYING
    case 500: fd.type = FieldType::SmallInt; break;                                   // SQL_SHORT
    case 496: fd.type = f.metaType().id() == QMetaType::Double ? FieldType::BCD : FieldType::Integer; break;
    case 580: fd.type = f.metaType().id() == QMetaType::Double ? FieldType::BCD : FieldType::LargeInt; break;
    case 480: case 482: case 530: fd.type = FieldType::Float; break;
    case 510: fd.type = FieldType::DateTime; break;
    case 570: fd.type = FieldType::Date; break;
    case 560: fd.type = FieldType::Time; break;
    case 520: fd.type = FieldType::Memo; break;   // text blobs come as UTF-8 bytes
    case 32764: fd.type = FieldType::Boolean; break;
    default:
        switch (f.metaType().id()) {
        case QMetaType::Int: fd.type = FieldType::Integer; break;
        case QMetaType::LongLong: fd.type = FieldType::LargeInt; break;
        case QMetaType::Double: fd.type = FieldType::Float; break;
        case QMetaType::QDate: fd.type = FieldType::Date; break;
        case QMetaType::QDateTime: fd.type = FieldType::DateTime; break;
        case QMetaType::QTime: fd.type = FieldType::Time; break;
        case QMetaType::QByteArray: fd.type = FieldType::Blob; break;
        default: fd.type = FieldType::String; fd.size = int(f.length()); break;
        }
    }
    if (fd.type == FieldType::BCD) {
        fd.size = int(f.precision());
        fd.precision = 18;
    }
    return fd;
}

} // namespace

QVariant toStorage(Engine engine, const QVariant &v, FieldType type)
{
    if (!v.isValid() || v.isNull()) {
        // A typed null keeps drivers from guessing.
        return QVariant();
    }
    if (v.userType() == qMetaTypeId<Currency>())
        return v.value<Currency>().toDouble();
    if (type == FieldType::Currency && (v.typeId() == QMetaType::LongLong))
        return Currency::fromScaled(v.toLongLong()).toDouble();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("T") : QStringLiteral("N");
    case QMetaType::QDate:
        if (engine == Engine::SQLite)
            return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        return v;
    case QMetaType::QDateTime:
        if (engine == Engine::SQLite) {
            const QDateTime d = v.toDateTime();
            return d.time().msec() ? d.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"))
                                   : d.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        }
        return v;
    case QMetaType::QTime:
        if (engine == Engine::SQLite)
            return v.toTime().toString(QStringLiteral("hh:mm:ss"));
        return v;
    default:
        return v;
    }
}

QVariant fromStorage(const QVariant &raw, FieldType type)
{
    if (!raw.isValid() || raw.isNull())
        return {};
    switch (type) {
    case FieldType::String:
        if (raw.typeId() == QMetaType::QByteArray)
            return QString::fromUtf8(raw.toByteArray());
        return raw.toString();
    case FieldType::FixedChar: {
        QString s = raw.toString();
        qsizetype e = s.size();
        while (e > 0 && s.at(e - 1) == u' ')
            --e;
        s.truncate(e);
        return s;
    }
    case FieldType::Memo:
        if (raw.typeId() == QMetaType::QByteArray)
            return QString::fromUtf8(raw.toByteArray());
        return raw.toString();
    case FieldType::SmallInt: case FieldType::Integer: case FieldType::Word: case FieldType::AutoInc:
        return raw.toInt();
    case FieldType::LargeInt:
        return raw.toLongLong();
    case FieldType::Float: case FieldType::BCD:
        return raw.toDouble();
    case FieldType::Currency:
        return QVariant::fromValue<qint64>(Currency::fromDouble(raw.toDouble()).scaled());
    case FieldType::Boolean: {
        if (raw.typeId() == QMetaType::QString) {
            const QString s = raw.toString().trimmed().toUpper();
            return s == QLatin1String("T") || s == QLatin1String("TRUE") || s == QLatin1String("1");
        }
        return raw.toBool();
    }
    case FieldType::Date:
        if (raw.typeId() == QMetaType::QDate)
            return raw;
        if (raw.typeId() == QMetaType::QDateTime)
            return raw.toDateTime().date();
        {
            const QDate d = fastIsoDate(raw.toString());
            return d.isValid() ? QVariant(d) : QVariant();
        }
    case FieldType::DateTime:
        if (raw.typeId() == QMetaType::QDateTime)
            return raw;
        if (raw.typeId() == QMetaType::QDate)
            return raw.toDate().startOfDay();
        {
            const QDateTime d = isoDateTime(raw.toString());
            return d.isValid() ? QVariant(d) : QVariant();
        }
    case FieldType::Time:
        if (raw.typeId() == QMetaType::QTime)
            return raw;
        return QTime::fromString(raw.toString().left(8), QStringLiteral("hh:mm:ss"));
    case FieldType::Blob:
        return raw.toByteArray();
    default:
        return raw;
    }
}

QSqlQuery prepare(Database &db, const QString &statement, const Params &params)
{
    auto valueOf = [&](const QString &name) {
        const Param *p = params.findParam(name);
        return p ? toStorage(db.engine(), p->typedValue(), p->dataType()) : QVariant();
    };
    // The server driver writes 0 for a NULL bound where the statement's column
    // is NOT NULL; a NULL written as such is refused (or compared) as it should be.
    const bool nullsAsText = db.isServer();
    QStringList occ;
    const QString pos = sql::positional(statement, &occ, [&](const QString &name) {
        return nullsAsText && valueOf(name).isNull() ? QStringLiteral("NULL") : QStringLiteral("?");
    });
    QSqlQuery q(db.qdb());
    q.setForwardOnly(true);
    if (!q.prepare(pos))
        db.throwError(q.lastError(), statement);
    int bound = 0;
    for (const QString &name : occ) {
        const QVariant v = valueOf(name);
        if (nullsAsText && v.isNull())
            continue;
        q.bindValue(bound++, v);
    }
    return q;
}

int rowsAffected(const Database &db, const QSqlQuery &q, const QString &statement)
{
    static const QRegularExpression ddl(QStringLiteral("^\\s*(CREATE|ALTER|DROP|SET|RECREATE|COMMENT|GRANT)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    if (db.isServer() && ddl.match(statement).hasMatch())
        return 0;
    return q.numRowsAffected();
}

void exec(Database &db, QSqlQuery &q, const QString &statement)
{
    if (!q.exec())
        db.throwError(q.lastError(), statement);
}

void readResult(Database &db, QSqlQuery &q, QVector<FieldDef> &cols, std::vector<QVector<QVariant>> &rows)
{
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    cols.clear();
    cols.reserve(n);
    QVector<bool> known(n, true);
    if (db.engine() == Engine::SQLite) {
        sqlite3_stmt *stmt = nullptr;
        const QVariant h = q.result()->handle();
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0)
            stmt = *static_cast<sqlite3_stmt *const *>(h.data());
        for (int i = 0; i < n; ++i) {
            const char *decl = stmt ? sqlite3_column_decltype(stmt, i) : nullptr;
            bool k = false;
            FieldDef fd = fromDeclType(rec.fieldName(i), decl ? QString::fromUtf8(decl) : QString(), &k);
            known[i] = k;
            cols.push_back(fd);
        }
    } else {
        for (int i = 0; i < n; ++i)
            cols.push_back(fromIbField(rec.field(i)));
    }
    // Raw rows first: columns of expressions get their type from the values.
    std::vector<QVector<QVariant>> raw;
    while (q.next()) {
        QVector<QVariant> r(n);
        for (int i = 0; i < n; ++i)
            r[i] = q.value(i);
        raw.push_back(std::move(r));
    }
    if (q.lastError().isValid())
        db.throwError(q.lastError(), q.lastQuery());
    for (int i = 0; i < n; ++i) {
        if (known[i])
            continue;
        bool anyDouble = false, anyText = false, anyInt = false, big = false;
        for (const auto &r : raw) {
            const QVariant &v = r[i];
            if (v.isNull())
                continue;
            switch (v.typeId()) {
            case QMetaType::Double: anyDouble = true; break;
            case QMetaType::LongLong: case QMetaType::Int:
                anyInt = true;
                if (v.toLongLong() > INT_MAX || v.toLongLong() < INT_MIN)
                    big = true;
                break;
            default: anyText = true;
            }
        }
        if (anyText || (!anyDouble && !anyInt))
            cols[i].type = FieldType::String;
        else if (anyDouble)
            cols[i].type = FieldType::Float;
        else
            cols[i].type = big ? FieldType::LargeInt : FieldType::Integer;
        cols[i].size = 0;
    }
    rows.reserve(raw.size());
    for (auto &r : raw) {
        for (int i = 0; i < n; ++i)
            r[i] = fromStorage(r[i], cols[i].type);
        rows.push_back(std::move(r));
    }
}

QVector<FieldDef> tableColumns(Database &db, const QString &table)
{
    Params none;
    QSqlQuery q = prepare(db, QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(table), none);
    exec(db, q, table);
    QVector<FieldDef> cols;
    std::vector<QVector<QVariant>> rows;
    readResult(db, q, cols, rows);
    return cols;
}

QStringList primaryKey(Database &db, const QString &table)
{
    const QSqlIndex idx = db.qdb().primaryIndex(table);
    QStringList out;
    for (int i = 0; i < idx.count(); ++i)
        out << idx.fieldName(i).toUpper();
    return out;
}

// ---- RowWriter ----------------------------------------------------------------------

RowWriter::RowWriter(Database &db, QString table, QStringList keyFields)
    : m_db(db), m_table(std::move(table)), m_keys(std::move(keyFields))
{
}

QString RowWriter::whereClause(const DataSet &ds, const QVector<QVariant> &row, QVariantList &binds) const
{
    QStringList parts;
    const QStringList keys = m_keys;
    auto addCond = [&](const Field &f) {
        const QVariant &v = row.at(f.index());
        if (v.isNull()) {
            parts << QStringLiteral("%1 IS NULL").arg(f.fieldName());
        } else {
            parts << QStringLiteral("%1 = ?").arg(f.fieldName());
            binds << toStorage(m_db.engine(), v, f.dataType());
        }
    };
    if (!keys.isEmpty()) {
        for (const QString &k : keys)
            addCond(ds.fieldByName(k));
    } else {
        for (const auto &f : ds.fieldList())
            if (f->fieldKind() == FieldKind::Data && f->dataType() != FieldType::Memo && f->dataType() != FieldType::Blob
                && f->dataType() != FieldType::Float && f->dataType() != FieldType::BCD && f->dataType() != FieldType::Currency)
                addCond(*f);
    }
    return parts.join(QStringLiteral(" AND "));
}

void RowWriter::insert(const DataSet &ds, QVector<QVariant> &values)
{
    QStringList cols, marks;
    QVariantList binds;
    for (const auto &f : ds.fieldList()) {
        if (f->fieldKind() != FieldKind::Data)
            continue;
        const QVariant &v = values.at(f->index());
        if (v.isNull())
            continue;   // the storage fills defaults and generated keys
        cols << f->fieldName();
        marks << QStringLiteral("?");
        binds << toStorage(m_db.engine(), v, f->dataType());
    }
    QString sqlText = cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_table)
                                     : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(m_table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    const bool readBack = !m_keys.isEmpty();
    if (readBack && m_db.isServer())
        sqlText += QStringLiteral(" RETURNING ") + m_keys.join(QStringLiteral(", "));
    QSqlQuery q(m_db.qdb());
    if (!q.prepare(sqlText))
        m_db.throwError(q.lastError(), sqlText);
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds[i]);
    if (!q.exec())
        m_db.throwError(q.lastError(), sqlText);
    if (!readBack)
        return;
    QVariantList keyValues;
    if (m_db.isServer()) {
        if (!q.next())
            return;
        for (int i = 0; i < m_keys.size(); ++i)
            keyValues << q.value(i);
    } else {
        const QVariant rowid = q.lastInsertId();
        const QString sel = QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(m_keys.join(QStringLiteral(", ")), m_table);
        QSqlQuery back(m_db.qdb());
        back.prepare(sel);
        back.bindValue(0, rowid);
        if (!back.exec())
            m_db.throwError(back.lastError(), sel);
        if (!back.next())
            return;
        for (int i = 0; i < m_keys.size(); ++i)
            keyValues << back.value(i);
    }
    for (int i = 0; i < m_keys.size(); ++i) {
        const Field &f = ds.fieldByName(m_keys[i]);
        values[f.index()] = fromStorage(keyValues[i], f.dataType());
    }
}

void RowWriter::update(const DataSet &ds, const QVector<QVariant> &values, const QVector<QVariant> &old)
{
    QStringList sets;
    QVariantList binds;
    for (const auto &f : ds.fieldList()) {
        if (f->fieldKind() != FieldKind::Data)
            continue;
        const QVariant &nv = values.at(f->index());
        const QVariant &ov = old.value(f->index());
        if (nv == ov && nv.isNull() == ov.isNull())
            continue;
        if (nv.isNull()) {
            sets << QStringLiteral("%1 = NULL").arg(f->fieldName());   // see prepare()
            continue;
        }
        sets << QStringLiteral("%1 = ?").arg(f->fieldName());
        binds << toStorage(m_db.engine(), nv, f->dataType());
    }
    if (sets.isEmpty())
        return;
    QVariantList whereBinds;
    const QString where = whereClause(ds, old, whereBinds);
    const QString sqlText = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(m_table, sets.join(QStringLiteral(", ")), where);
    QSqlQuery q(m_db.qdb());
    if (!q.prepare(sqlText))
        m_db.throwError(q.lastError(), sqlText);
    int i = 0;
    for (const QVariant &b : binds)
        q.bindValue(i++, b);
    for (const QVariant &b : whereBinds)
        q.bindValue(i++, b);
    if (!q.exec())
        m_db.throwError(q.lastError(), sqlText);
    if (q.numRowsAffected() == 0)
        throw EDatabaseError(QStringLiteral("Rekord został zmieniony lub usunięty przez innego użytkownika (%1).").arg(m_table));
}

void RowWriter::remove(const DataSet &ds, const QVector<QVariant> &values)
{
    QVariantList binds;
    const QString where = whereClause(ds, values, binds);
    const QString sqlText = QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_table, where);
    QSqlQuery q(m_db.qdb());
    if (!q.prepare(sqlText))
        m_db.throwError(q.lastError(), sqlText);
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds[i]);
    if (!q.exec())
        m_db.throwError(q.lastError(), sqlText);
}

} // namespace db::detail
