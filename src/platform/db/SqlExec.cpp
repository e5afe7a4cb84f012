/*
 * Carries values between datasets and the two storages, SQLite and Firebird. On reading,
 * resultColumns describes the fields of a result, and fromSqlite or fromStorage turns a cell into
 * the form its field keeps. On writing, RowWriter builds an INSERT, UPDATE or DELETE from a row,
 * takes a Statement from its small cache and binds the values in the order of the question marks.
 * toStorage and fromStorage mirror each other, so a form written by one has to stay readable by
 * the other.
 */
#include "platform/db/SqlExec_p.h"

#include "platform/base/Errors.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlRecord>
#include <QSqlResult>
#include <sqlite3.h>

#include <climits>
#include <cstring>

namespace db::detail {

namespace {

// Cuts the date out by position, without a format parser: "2019-02-20 13:45:00" gives 2019, 2 and
// 20, and whatever follows the tenth character is ignored. Parts that are not numbers become 0,
// which QDate refuses, so bad text ends as an invalid date just as text without the two dashes
// does.
QDate fastIsoDate(const QString &s)
{
    if (s.size() >= 10 && s.at(4) == u'-' && s.at(7) == u'-') {
        const int y = QStringView(s).mid(0, 4).toInt(), m = QStringView(s).mid(5, 2).toInt(),
                  d = QStringView(s).mid(8, 2).toInt();
        return QDate(y, m, d);
    }
    return {};
}

// Accepts the two forms toStorage writes for a date-time and a bare date as well. An invalid date
// part makes the whole result invalid, which fromStorage turns into a null.
QDateTime isoDateTime(const QString &s)
{
    const QDate d = fastIsoDate(s);
    if (!d.isValid())
        return {};
    if (s.size() >= 19) {
        QTime t = QTime::fromString(s.mid(11, 8), QStringLiteral("hh:mm:ss"));
        // Milliseconds stand in positions 20 to 22 after the dot: "2019-02-20 13:45:00.250" has 23
        // characters and adds 250.
        if (s.size() >= 23 && s.at(19) == u'.')
            t = t.addMSecs(QStringView(s).mid(20, 3).toInt());
        return QDateTime(d, t);
    }
    return d.startOfDay();
}

// Firebird: from Qt's field description (typeID is the SQLDA type).
FieldDef fromIbField(const QSqlField &f)
{
    FieldDef fd;
    fd.name = f.name();
    // In Firebird's type codes the lowest bit only says that the column may be null; clearing it
    // lets one case serve both, so 448 and 449 are the same text type.
    const int t = f.typeID() & ~1;
    switch (t) {
    // Text lengths are described in bytes of the connection's character set
    // (UTF8: four bytes a character).
    case 452: fd.type = FieldType::FixedChar; fd.size = int(f.length()) / 4; break;   // SQL_TEXT
    case 448: fd.type = FieldType::String; fd.size = int(f.length()) / 4; break;      // SQL_VARYING
    case 500: fd.type = FieldType::SmallInt; break;                                   // SQL_SHORT
    // An integer type that the driver hands over as a double is a scaled NUMERIC, hence BCD; the
    // same test serves the 64-bit type below.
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
    // For BCD the field's size holds the number of decimals, as fieldOfDeclaredType also sets it.
    if (fd.type == FieldType::BCD) {
        fd.size = int(f.precision());
        fd.precision = 18;
    }
    return fd;
}

} // namespace

// Gives a value the form in which it is bound. SQLite has no date or time type, so those go in as
// ISO texts there, while the other engine receives the Qt value unchanged. The texts have to stay
// in one format, because RowWriter finds rows by comparing them for equality.
QVariant toStorage(Engine engine, const QVariant &v, FieldType type)
{
    if (!v.isValid() || v.isNull()) {
        // A typed null keeps drivers from guessing.
        return QVariant();
    }
    if (v.userType() == qMetaTypeId<Currency>())
        return v.value<Currency>().toDouble();
    // A currency field keeps its amount as a scaled 64-bit integer (see fromStorage), which looks
    // like any other integer; only the field type tells that it must be scaled back before it is
    // bound.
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
            // The fraction is written only when there is one, so a whole second stays 19
            // characters long; isoDateTime tells the two forms apart by length and the dot.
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

// Turns a raw storage value into the form a field of this type keeps. The first switch returns
// values that already have that form, and the second converts the rest. A null of whatever type
// becomes an invalid variant, and so does a date or date-time that cannot be read.
QVariant fromStorage(QVariant raw, FieldType type)
{
    if (!raw.isValid() || raw.isNull())
        return {};
    // A value the storage gave in the form the field keeps is kept as it came.
    const int typ = raw.typeId();
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
        if (typ == QMetaType::QString)
            return raw;
        break;
    case FieldType::FixedChar:
        if (typ == QMetaType::QString) {
            // Looks at the text inside the variant without copying it; only a text ending in a
            // blank needs the trimming below.
            const QString &s = *static_cast<const QString *>(raw.constData());
            if (s.isEmpty() || s.back() != u' ')
                return raw;
        }
        break;
    case FieldType::SmallInt: case FieldType::Integer: case FieldType::Word: case FieldType::AutoInc:
        if (typ == QMetaType::Int)
            return raw;
        break;
    case FieldType::Float: case FieldType::BCD:
        if (typ == QMetaType::Double)
            return raw;
        break;
    default:
        break;
    }
    switch (type) {
    case FieldType::String:
        if (raw.typeId() == QMetaType::QByteArray)
            return QString::fromUtf8(raw.toByteArray());
        return raw.toString();
    case FieldType::FixedChar: {
        QString s = raw.toString();
        qsizetype e = s.size();
        // CHAR values may come padded to their full length, so trailing blanks are cut: "AB    "
        // becomes "AB". Leading blanks belong to the value and stay.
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
        // Kept as a scaled integer, so that amounts compare exactly; toStorage undoes this by the
        // field type.
        return QVariant::fromValue<qint64>(Currency::fromDouble(raw.toDouble()).scaled());
    case FieldType::Boolean: {
        if (raw.typeId() == QMetaType::QString) {
            // Booleans are stored as "T" or "N"; "TRUE" and "1" are accepted too, in either case
            // of letters and with blanks around them. Any other text counts as false.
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
        // Only the first eight characters are read, so "13:45:00.5000" gives 13:45:00.
        return QTime::fromString(raw.toString().left(8), QStringLiteral("hh:mm:ss"));
    case FieldType::Blob:
        return raw.toByteArray();
    default:
        return raw;
    }
}

// The SQLite driver's handle is a variant holding the statement pointer itself, so its data is the
// address of that pointer. The type name is checked before the cast, since another driver's handle
// holds something else; the answer is then nullptr. The query keeps ownership of the statement.
sqlite3_stmt *sqliteStatement(const QSqlQuery &q)
{
    const QVariant h = q.result() ? q.result()->handle() : QVariant();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0)
        return *static_cast<sqlite3_stmt *const *>(h.data());
    return nullptr;
}

namespace {

// Tests eight bytes at a time for a set top bit, which every byte of a non-ASCII UTF-8 character
// has, then the remainder one by one: 11 bytes take one step of eight and three single ones.
bool ascii(const unsigned char *s, int n)
{
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 osiem;
        // Copied rather than cast, because the text need not be aligned to eight bytes.
        memcpy(&osiem, s + i, 8);
        if (osiem & 0x8080808080808080ULL)
            return false;
    }
    for (; i < n; ++i)
        if (s[i] & 0x80)
            return false;
    return true;
}

// A text value, decoded once. ASCII (codes, statuses, most amounts' texts)
// is widened as it is; any other text is decoded by SQLite into UTF-16, as
// the driver decodes it, so that a malformed byte comes out alike.
QString sqliteText(sqlite3_stmt *st, int i)
{
    const unsigned char *u = sqlite3_column_text(st, i);
    // The length is asked for after the text: it counts the bytes of the UTF-8 form that the call
    // above has just produced.
    const int n = sqlite3_column_bytes(st, i);
    if (u && ascii(u, n))
        return QString::fromLatin1(reinterpret_cast<const char *>(u), n);
    // The length comes in bytes and QString wants UTF-16 units: a text of four Polish letters is 8
    // bytes, so 4 units.
    return QString(reinterpret_cast<const QChar *>(sqlite3_column_text16(st, i)),
                   sqlite3_column_bytes16(st, i) / qsizetype(sizeof(QChar)));
}

} // namespace

// Returns a cell as SQLite holds it, without regard to the field's type. Texts and blobs are
// copied out, because the library's own buffers last only until the statement moves on. A null
// comes back as a null of text type.
QVariant sqliteRaw(sqlite3_stmt *st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        return sqlite3_column_double(st, i);
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    default:
        return sqliteText(st, i);
    }
}

// Chooses by the class of the value in this very cell, since a SQLite column may hold an integer
// in one row and a text in the next. Common pairs of class and field type are answered directly;
// every other pair leaves the switch and takes the general way through sqliteRaw and fromStorage
// at the end. For the Unknown type the value stays as stored.
QVariant fromSqlite(sqlite3_stmt *st, int i, FieldType type, LastText *last)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
        return type == FieldType::Unknown ? QVariant(QMetaType::fromType<QString>()) : QVariant();
    case SQLITE_INTEGER:
        switch (type) {
        case FieldType::SmallInt: case FieldType::Integer: case FieldType::Word: case FieldType::AutoInc: {
            const sqlite3_int64 v = sqlite3_column_int64(st, i);
            // The cell holds 64 bits and the field keeps an int, so the short way is taken only
            // for values that fit.
            if (v >= INT_MIN && v <= INT_MAX)
                return int(v);
            break;
        }
        case FieldType::LargeInt: case FieldType::Unknown:
            return QVariant(qlonglong(sqlite3_column_int64(st, i)));
        case FieldType::Float: case FieldType::BCD:
            return double(sqlite3_column_int64(st, i));
        default:
            break;
        }
        break;
    case SQLITE_FLOAT:
        if (type == FieldType::Float || type == FieldType::BCD || type == FieldType::Unknown)
            return sqlite3_column_double(st, i);
        break;
    case SQLITE_TEXT: {
        if (last) {
            // Compared as stored; the text is copied before it is decoded
            // (decoding may move the library's copy of it).
            const char *u = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
            const size_t n = size_t(sqlite3_column_bytes(st, i));
            // A column often repeats its previous text, and then the decoded value is handed out
            // again. The type is not compared, so one LastText must serve a single column read as
            // a single type.
            if (u && last->valid && last->bytes.size() == n && memcmp(last->bytes.data(), u, n) == 0)
                return last->value;
            // Cleared before the bytes change, so that new bytes are never paired with the old
            // value if the code leaves before the end.
            last->valid = false;
            if (!u)
                break;
            last->bytes.assign(u, n);
        }
        // Plain text fields take the decoded text as it is; other types, such as dates or CHAR
        // with its trailing blanks, still need fromStorage.
        QVariant v = type == FieldType::String || type == FieldType::Memo || type == FieldType::Unknown
            ? QVariant(sqliteText(st, i))
            : fromStorage(sqliteText(st, i), type);
        if (last) {
            last->value = v;
            last->valid = true;
        }
        return v;
    }
    default:
        break;
    }
    return type == FieldType::Unknown ? sqliteRaw(st, i) : fromStorage(sqliteRaw(st, i), type);
}

// Builds the error for a failed step and leaves the statement reset in either case. The message
// belongs to the connection and describes its latest call, so it is read at the moment when it
// fits the code: after the reset for the two plain codes, before it for the others.
QSqlError sqliteStepError(sqlite3_stmt *st, int rc)
{
    // The plain codes SQLITE_ERROR and SQLITE_CONSTRAINT say what they were
    // at the reset; other codes are said before it.
    const bool przyResecie = rc == SQLITE_ERROR || rc == SQLITE_CONSTRAINT;
    if (przyResecie)
        rc = sqlite3_reset(st);
    QSqlError e(QCoreApplication::translate("QSQLiteResult", "Unable to fetch row"),
                QString(reinterpret_cast<const QChar *>(sqlite3_errmsg16(sqlite3_db_handle(st)))), QSqlError::ConnectionError,
                QString::number(rc));
    if (!przyResecie)
        sqlite3_reset(st);
    return e;
}

// Describes the columns of a result. On SQLite the type comes from the column's declaration; a
// computed column such as COUNT(*) has none, so it is reported as text and marked in `known` as
// not known. On the other engine the driver describes each column, and `known` stays true
// throughout.
QVector<FieldDef> resultColumns(Engine engine, const QSqlQuery &q, QVector<bool> *known)
{
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    QVector<FieldDef> cols;
    cols.reserve(n);
    // With a size given, fill also resizes the list, so the caller may pass an empty one.
    if (known)
        known->fill(true, n);
    if (engine == Engine::SQLite) {
        sqlite3_stmt *stmt = sqliteStatement(q);
        for (int i = 0; i < n; ++i) {
            const char *decl = stmt ? sqlite3_column_decltype(stmt, i) : nullptr;
            // A local flag, because fieldOfDeclaredType writes through its pointer while the
            // caller may have passed no `known`.
            bool k = false;
            cols.push_back(fieldOfDeclaredType(rec.fieldName(i), decl ? QString::fromUtf8(decl) : QString(), &k));
            if (known)
                (*known)[i] = k;
        }
        return cols;
    }
    for (int i = 0; i < n; ++i)
        cols.push_back(fromIbField(rec.field(i)));
    return cols;
}

// Finds the narrowest type that holds every value of the column. One text makes it String,
// otherwise one double makes it Float, otherwise one integer beyond 32 bits makes it LargeInt: 1
// and 2.5 give Float, 1 and 3000000000 give LargeInt. Nulls have no say, and a column of nothing
// but nulls, or of no rows, is String.
FieldType typeFromValues(const std::vector<QVector<QVariant>> &rows, int column)
{
    bool anyDouble = false, anyText = false, anyInt = false, big = false;
    for (const auto &r : rows) {
        const QVariant &v = r[column];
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
        return FieldType::String;
    if (anyDouble)
        return FieldType::Float;
    return big ? FieldType::LargeInt : FieldType::Integer;
}

// ---- RowWriter ----------------------------------------------------------------------

RowWriter::RowWriter(Database &db, QString table, QStringList keyFields)
    : m_db(db), m_table(std::move(table)), m_keys(std::move(keyFields))
{
}

// Finds a statement by its exact text or makes it. `readBack` counts only when the statement is
// made, which is enough because the keys of a writer do not change. The cache holds pointers, so a
// returned reference survives the cache's growth, though not the removal of its own entry; use it
// before asking for another.
Statement &RowWriter::statement(const QString &sql, bool readBack)
{
    for (auto &[text, st] : m_cache)
        if (text == sql)
            return *st;
    // A handful of shapes repeat (one insert, one delete, the updates of the
    // columns a form edits); the oldest goes when the cache is full.
    if (m_cache.size() >= 16)
        m_cache.erase(m_cache.begin());
    auto st = std::make_unique<Statement>(m_db, sql);
    if (readBack)
        st->returning(m_keys, m_table);
    m_cache.emplace_back(sql, std::move(st));
    return *m_cache.back().second;
}

// Builds the condition that finds a row, with the values for its question marks in the same order.
// In SQL nothing equals NULL, so a null gets IS NULL and no value: with the keys IDPAR = 5 and KOD
// null the text is "IDPAR = ? AND KOD IS NULL" and the only value is 5.
RowWriter::Warunek RowWriter::whereClause(const DataSet &ds, const QVector<QVariant> &row) const
{
    Warunek w;
    QStringList parts;
    auto addCond = [&](const Field &f) {
        const QVariant &v = row.at(f.index());
        if (v.isNull()) {
            parts << QStringLiteral("%1 IS NULL").arg(f.fieldName());
        } else {
            parts << QStringLiteral("%1 = ?").arg(f.fieldName());
            w.values << v;
            w.types << f.dataType();
        }
    };
    if (!m_keys.isEmpty()) {
        for (const QString &k : m_keys)
            addCond(ds.fieldByName(k));
    } else {
        // Without a key the row is known by its other contents. Memos and blobs are left out, and
        // so are fractional numbers, whose equality may fail after rounding on the way to the
        // storage and back.
        for (const auto &f : ds.fieldList())
            if (f->fieldKind() == FieldKind::Data && f->dataType() != FieldType::Memo && f->dataType() != FieldType::Blob
                && f->dataType() != FieldType::Float && f->dataType() != FieldType::BCD && f->dataType() != FieldType::Currency)
                addCond(*f);
    }
    w.text = parts.join(QStringLiteral(" AND "));
    return w;
}

void RowWriter::insert(const DataSet &ds, QVector<QVariant> &values)
{
    QStringList cols, marks;
    QVariantList binds;
    QVector<FieldType> types;
    for (const auto &f : ds.fieldList()) {
        if (f->fieldKind() != FieldKind::Data)
            continue;
        const QVariant &v = values.at(f->index());
        if (v.isNull())
            continue;   // the storage fills defaults and generated keys
        cols << f->fieldName();
        marks << QStringLiteral("?");
        binds << v;
        types << f->dataType();
    }
    // When every field is null there is no column to name, and an empty column list is not valid
    // SQL; DEFAULT VALUES inserts the row all the same.
    const QString sqlText = cols.isEmpty()
        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_table)
        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(m_table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    const bool readBack = !m_keys.isEmpty();
    Statement &st = statement(sqlText, readBack);
    for (int i = 0; i < binds.size(); ++i)
        st.bind(i, binds[i], types[i]);
    st.exec();
    if (!readBack)
        return;
    const QVariantList keyValues = st.generatedKey();
    // Without a full set of key values the row keeps what it had; a partial key would be matched
    // to the wrong columns.
    if (keyValues.size() != m_keys.size())
        return;
    for (int i = 0; i < m_keys.size(); ++i) {
        const Field &f = ds.fieldByName(m_keys[i]);
        // The generated key goes back into the caller's row, in the form its field keeps, so that
        // a later update or delete can find the record by it.
        values[f.index()] = fromStorage(keyValues[i], f.dataType());
    }
}

// Writes only the columns that changed, so edits of the same columns share one cached statement;
// if nothing changed, the storage is not touched.
void RowWriter::update(const DataSet &ds, const QVector<QVariant> &values, const QVector<QVariant> &old)
{
    QStringList sets;
    QVariantList binds;
    QVector<FieldType> types;
    for (const auto &f : ds.fieldList()) {
        if (f->fieldKind() != FieldKind::Data)
            continue;
        const QVariant &nv = values.at(f->index());
        const QVariant &ov = old.value(f->index());
        // A null of text type can compare equal to an empty text, so being null is compared
        // separately; otherwise changing one into the other would be lost.
        if (nv == ov && nv.isNull() == ov.isNull())
            continue;
        sets << QStringLiteral("%1 = ?").arg(f->fieldName());
        binds << nv;
        types << f->dataType();
    }
    if (sets.isEmpty())
        return;
    // The row is sought by its old values, since the key itself may have been edited: changing
    // IDPAR from 5 to 7 sets 7 where IDPAR is still 5.
    const Warunek w = whereClause(ds, old);
    Statement &st = statement(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(m_table, sets.join(QStringLiteral(", ")), w.text));
    // One index runs through both loops, because the question marks of SET come before those of
    // WHERE.
    int i = 0;
    for (int k = 0; k < binds.size(); ++k)
        st.bind(i++, binds[k], types[k]);
    for (int k = 0; k < w.values.size(); ++k)
        st.bind(i++, w.values[k], w.types[k]);
    // No row matched, so the record is gone or its sought values are different now. With a key
    // only the key columns are compared; without one, a change in any compared column ends here
    // too.
    if (st.execute() == 0)
        throw EDatabaseError(QStringLiteral("Rekord został zmieniony lub usunięty przez innego użytkownika (%1).").arg(m_table));
}

void RowWriter::remove(const DataSet &ds, const QVector<QVariant> &values)
{
    // The condition is built from the row as passed in, so it must hold the key as stored. Unlike
    // update, the number of rows affected is not looked at.
    const Warunek w = whereClause(ds, values);
    Statement &st = statement(QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_table, w.text));
    for (int k = 0; k < w.values.size(); ++k)
        st.bind(k, w.values[k], w.types[k]);
    st.exec();
}

} // namespace db::detail

namespace db {

// Reads a declared type, in any case of letters, into a field type with its sizes. `known` must
// point to a bool; it turns false for an empty or unfamiliar declaration, and the field is then
// text.
FieldDef fieldOfDeclaredType(const QString &name, const QString &declRaw, bool *known)
{
    FieldDef fd;
    fd.name = name;
    const QString decl = declRaw.trimmed().toUpper();
    *known = true;
    // Takes one number from the parentheses: for "NUMERIC(15,2)" part 0 is 15 and part 1 is 2. A
    // missing part, or no parentheses at all, gives 0.
    auto sizeIn = [&](int which) {
        const qsizetype a = decl.indexOf(QLatin1Char('(')), b = decl.indexOf(QLatin1Char(')'));
        if (a < 0 || b < a)
            return 0;
        const QStringList parts = decl.mid(a + 1, b - a - 1).split(QLatin1Char(','));
        return parts.value(which).trimmed().toInt();
    };
    // Tested before CHAR, because "CHARACTER VARYING" begins with those letters too and would be
    // taken for a fixed-length type.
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
        // The size of a BCD field is its scale, the second number, while the first one is the
        // precision.
        fd.size = sizeIn(1);
    } else if (decl == QLatin1String("DATE")) {
        fd.type = FieldType::Date;
    } else if (decl == QLatin1String("TIME")) {
        fd.type = FieldType::Time;
    } else if (decl == QLatin1String("TIMESTAMP") || decl == QLatin1String("DATETIME")) {
        fd.type = FieldType::DateTime;
    } else if (decl.startsWith(QLatin1String("BLOB SUB_TYPE TEXT")) || decl.startsWith(QLatin1String("BLOB SUB_TYPE 1"))
               || decl == QLatin1String("TEXT") || decl == QLatin1String("MEMO")) {
        // The text blobs have to be recognised before the plain BLOB test below, which would match
        // them as well.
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

} // namespace db

