/*
 * Keeps a data set's rows in memory and enforces unique indexes by counting: for each distinct
 * unique index a hash tells how many stored rows have a given key text. klucze() builds the counts
 * when they are missing or the index definitions differ; internalPost() and internalDelete() then
 * adjust them, and opening, closing and emptying drop them. loadFromDataSet() and appendRows() put
 * rows in directly when their conditions allow it, and otherwise go through append() and post(),
 * where internalPost() refuses a double with EKluczPowtorzony.
 */
#include "platform/db/MemTable.h"

#include "platform/base/Errors.h"

#include <algorithm>
#include <cmath>

namespace db {

namespace {

// The value already has the form the field keeps: converting it would change nothing.
bool wFormiePola(const Field &f, const QVariant &v)
{
    // The type id is compared before constData() is cast, since the cast is valid for exactly that
    // type. A false answer is no error: it merely sends the value through convert().
    switch (f.dataType()) {
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::Memo: {
        if (v.typeId() != QMetaType::QString)
            return false;
        const QString &s = *static_cast<const QString *>(v.constData());
        // A null QString inside a variant does not make the variant itself null in Qt 6, so it is
        // caught here. A size of 0 or less means no limit of length.
        return !s.isNull() && (f.dataType() == FieldType::Memo || f.size() <= 0 || s.size() <= f.size());
    }
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::AutoInc:
        return v.typeId() == QMetaType::Int;
    case FieldType::LargeInt:
        return v.typeId() == QMetaType::LongLong;
    case FieldType::Float:
        return v.typeId() == QMetaType::Double && std::isfinite(*static_cast<const double *>(v.constData()));
    case FieldType::Date:
        return v.typeId() == QMetaType::QDate && static_cast<const QDate *>(v.constData())->isValid();
    case FieldType::DateTime:
        return v.typeId() == QMetaType::QDateTime;
    case FieldType::Boolean:
        return v.typeId() == QMetaType::Bool;
    default:
        return false;
    }
}

// No field reacts to a value being set.
bool polaBezZdarzen(const DataSet &ds)
{
    // One field with a handler or a limit is enough to rule out the direct path, which sets no
    // field values and so would skip them.
    for (const auto &f : ds.fieldList())
        if (f->onChange || f->onValidate || f->minValue().isValid() || f->maxValue().isValid())
            return false;
    return true;
}

} // namespace

MemTable::MemTable(QObject *owner) : DataSet(owner) {}

MemTable::~MemTable()
{
    // Closed here, while the overrides of this class can still be reached; in the base's
    // destructor a virtual call would no longer come to them.
    close();
}

void MemTable::internalOpen()
{
    zapomnijKlucze();
    defineFields({});
}

void MemTable::internalClose()
{
    zapomnijKlucze();
}

// ---- unique indexes --------------------------------------------------------------------------

bool MemTable::maKluczeUnikalne() const
{
    for (const IndexDef &d : indexDefs())
        if (d.primary || d.unique)
            return true;
    return false;
}

// Fields 0 and 2 of the row ("AB", 5, null) give separator, AB, separator. Without separators "A",
// "BC" and "AB", "C" would be one key. A row too short for a field counts as having no value
// there, and two rows with no value in any key field double each other.
QString MemTable::klucz(const QVector<QVariant> &wiersz, const QVector<int> &pola, bool bezWielkosciLiter)
{
    QString k;
    k.reserve(pola.size() * 8);
    for (int i : pola) {
        // A separator no code holds; an empty text and no value are one key.
        k += QChar(0x1f);
        if (i >= wiersz.size() || wiersz.at(i).isNull())
            continue;
        const QVariant &v = wiersz.at(i);
        if (bezWielkosciLiter)
            k += v.toString().toUpper();
        else if (v.typeId() == QMetaType::QString)
            k += *static_cast<const QString *>(v.constData());
        else
            k += v.toString();
    }
    return k;
}

MemTable::Klucze &MemTable::klucze()
{
    // The indexes may have been redefined since the keys were counted.
    // Two unique indexes over the same fields in another order (and the same
    // letter case) refuse the same rows: their keys are counted once.
    QVector<QVector<int>> pola;
    QVector<bool> ci;
    QVector<QVector<int>> zbiory;
    for (const IndexDef &d : indexDefs()) {
        if (!d.primary && !d.unique)
            continue;
        QVector<int> p;
        for (const QString &n : d.fields)
            if (const Field *f = findField(n))
                p << f->index();
        // The sorted set serves just to recognise a repeated index: (A, B) and (B, A) over fields
        // 0 and 1 both give 0, 1. The key itself keeps the order of `p`.
        QVector<int> zbior = p;
        std::sort(zbior.begin(), zbior.end());
        zbior.erase(std::unique(zbior.begin(), zbior.end()), zbior.end());
        bool powtorzony = false;
        for (int i = 0; i < zbiory.size() && !powtorzony; ++i)
            powtorzony = zbiory.at(i) == zbior && ci.at(i) == d.caseInsensitive;
        if (powtorzony)
            continue;
        zbiory << zbior;
        pola << p;
        ci << d.caseInsensitive;
    }
    // The same fields and letter case mean the counts still fit the definitions, and the rows are
    // not gone through again.
    if (m_klucze && m_klucze->pola == pola && m_klucze->bezWielkosciLiter == ci)
        return *m_klucze;
    m_klucze = std::make_unique<Klucze>();
    m_klucze->pola = pola;
    m_klucze->bezWielkosciLiter = ci;
    m_klucze->ile.resize(pola.size());
    for (int i = 0; i < pola.size(); ++i) {
        m_klucze->ile[i].reserve(storedRowCount());
        // Counts rather than a plain set, because an index defined over rows already there may
        // find doubles: with a count of 2, deleting one row must leave the key taken.
        for (int r = 0; r < storedRowCount(); ++r)
            ++m_klucze->ile[i][klucz(storedRow(r), pola[i], ci[i])];
    }
    return *m_klucze;
}

// Runs before the row is stored: klucze() may count the stored rows anew here, and a row already
// stored would then be counted twice. `old` is the row's former content when it is edited, null
// when it is new.
void MemTable::internalPost(QVector<QVariant> &values, const QVector<QVariant> *old)
{
    if (!maKluczeUnikalne())
        return;
    Klucze &k = klucze();
    QVector<QString> nowe(k.pola.size()), stare(k.pola.size());
    for (int i = 0; i < k.pola.size(); ++i) {
        nowe[i] = klucz(values, k.pola[i], k.bezWielkosciLiter[i]);
        if (old)
            stare[i] = klucz(*old, k.pola[i], k.bezWielkosciLiter[i]);
        // An edited row that keeps its key finds its own count there, which is no double.
        const bool tenSam = old && stare[i] == nowe[i];
        if (!tenSam && k.ile[i].value(nowe[i]) > 0)
            throw EKluczPowtorzony();
    }
    // The counts change only after all the keys have passed, so a refusal leaves them as they
    // were. Editing key A to B takes A from 1 to 0, which removes it, and puts B at 1; an
    // unchanged key goes down and up again.
    for (int i = 0; i < k.pola.size(); ++i) {
        if (old) {
            auto it = k.ile[i].find(stare[i]);
            if (it != k.ile[i].end() && --*it <= 0)
                k.ile[i].erase(it);
        }
        ++k.ile[i][nowe[i]];
    }
}

void MemTable::internalDelete(const QVector<QVariant> &values)
{
    // Without counts there is nothing to adjust; the next klucze() counts the rows that are left.
    if (!m_klucze)
        return;
    Klucze &k = klucze();
    for (int i = 0; i < k.pola.size(); ++i) {
        auto it = k.ile[i].find(klucz(values, k.pola[i], k.bezWielkosciLiter[i]));
        if (it != k.ile[i].end() && --*it <= 0)
            k.ile[i].erase(it);
    }
}

void MemTable::createTable()
{
    close();
    open();
}

void MemTable::emptyTable()
{
    // Counts left from the removed rows would refuse the same keys when they are entered again.
    zapomnijKlucze();
    if (active())
        clearRows();
}

void MemTable::loadFromDataSet(DataSet &source, bool copyStructure)
{
    // The source's structure is taken on request, or when this table is closed and has no field
    // definitions of its own.
    if (copyStructure || (!active() && fieldDefs().isEmpty())) {
        close();
        clearFields();
        addFieldDefs(source.fieldDefs());
    }
    if (!active())
        open();
    // Fields are matched by name; -1 marks one that is not a data field or that the source lacks,
    // and it is left unset below.
    QVector<int> map;   // source field index for each of our data fields
    for (int i = 0; i < fieldCount(); ++i) {
        const Field &f = fields(i);
        const Field *s = f.fieldKind() == FieldKind::Data ? source.findField(f.fieldName()) : nullptr;
        map << (s ? s->index() : -1);
    }
    const Bookmark bm = source.getBookmark();
    disableControls();
    source.disableControls();
    if (plainAppend() && !maKluczeUnikalne()) {
        // No handler would see the appends: copy the rows directly.
        const int n = source.recordCount();
        // Rows are read by number here, without first() or next() on the source, so this path has
        // no position to restore.
        reserveRows(recordCount() + n);
        for (int r = 0; r < n; ++r) {
            QVector<QVariant> v(fieldCount());
            for (int i = 0; i < map.size(); ++i) {
                if (map[i] < 0)
                    continue;
                const QVariant sv = source.rowValue(r, map[i]);
                v[i] = source.fields(map[i]).dataType() == fields(i).dataType() ? sv : fields(i).convert(sv);
            }
            appendLoadedRow(std::move(v));
        }
        source.enableControls();
        enableControls();
        emit dataSetChanged();
        first();
        return;
    }
    try {
        source.first();
        while (!source.eof()) {
            append();
            for (int i = 0; i < map.size(); ++i)
                if (map[i] >= 0) {
                    const QVariant v = source.fields(map[i]).value();
                    // An empty source value is not set, so whatever append() put in the field
                    // stays.
                    if (!v.isNull())
                        fields(i).setValue(v);
                }
            post();
            source.next();
        }
    } catch (...) {
        // Only the row being filled is dropped; those already posted stay.
        if (isEditing())
            cancel();
        source.enableControls();
        enableControls();
        throw;
    }
    if (source.bookmarkValid(bm))
        source.gotoBookmark(bm);
    source.enableControls();
    enableControls();
    first();
}

// Takes over the caller's rows, whose cells stand in the order of this table's fields. The direct
// path changes them in place and moves them away.
void MemTable::appendRows(std::vector<QVector<QVariant>> &&rows)
{
    if (!active())
        open();
    const int width = fieldCount();
    disableControls();
    // Read-only fields take the rows' values too (and a new record's).
    QList<Field *> zapisywalne;
    for (const auto &f : fieldList())
        if (f->readOnly() && !f->isCalculated()) {
            f->setReadOnly(false);
            zapisywalne << f.get();
        }
    // Every way out below, by return or by exception, goes through this, or the fields would stay
    // writable and the controls disabled.
    auto przywroc = [&] {
        for (Field *f : std::as_const(zapisywalne))
            f->setReadOnly(true);
        enableControls();
    };
    if (appendWithDefaultsOnly() && polaBezZdarzen(*this)) {
        // Nothing but a new record's defaults would see the appends: the rows
        // go in as loaded rows, each over those defaults, where the order
        // puts them, unless one of them would double a unique key (the posts
        // then report it, row by row, below, from the rows as given).
        bool wprost = true;
        try {
            QVector<const Field *> pola(width);
            for (int i = 0; i < width; ++i)
                pola[i] = &fields(i);
            // The cells each row took from its new record's defaults: (row, field).
            std::vector<std::pair<size_t, int>> domyslne;
            for (size_t n = 0; n < rows.size(); ++n) {
                QVector<QVariant> &r = rows[n];
                // A shorter row is filled up with cells without a value, a longer one loses its
                // surplus.
                r.resize(width);
                // An empty value is no value (below: a cell without one).
                for (int i = 0; i < width; ++i) {
                    QVariant &v = r[i];
                    if (!v.isValid())
                        continue;
                    if (v.isNull())
                        v = QVariant();
                    else if (!wFormiePola(*pola[i], v))
                        v = pola[i]->convert(v);
                }
                // The handler runs once for each row, as each append runs it.
                if (onNewRecord) {
                    QVector<QVariant> d = newRecordValues();
                    // A default fills just a cell the row left without a value, and the cell is
                    // noted so that it can be emptied again if the rows have to be posted after
                    // all.
                    for (int i = 0; i < width; ++i)
                        if (d.at(i).isValid() && !r.at(i).isValid() && !d.at(i).isNull()) {
                            r[i] = std::move(d[i]);
                            domyslne.emplace_back(n, i);
                        }
                }
            }
            if (maKluczeUnikalne()) {
                // The counts must be fetched before the rows go in, or a fresh count would include
                // them and the loop below would add them again.
                Klucze &k = klucze();
                for (int i = 0; i < k.pola.size() && wprost; ++i) {
                    // The check works on a copy: a key stored once and met again in `rows` reaches
                    // 2 and ends it, with the index's own counts untouched.
                    QHash<QString, int> nowe = k.ile[i];
                    nowe.reserve(int(nowe.size() + rows.size()));
                    for (const QVector<QVariant> &r : rows)
                        if (++nowe[klucz(r, k.pola[i], k.bezWielkosciLiter[i])] > 1) {
                            wprost = false;
                            break;
                        }
                    if (wprost)
                        k.ile[i] = std::move(nowe);
                }
                // Indexes checked before the failing one already have the new rows in their
                // counts, though none was stored; all are dropped and counted again from the
                // stored rows.
                if (!wprost)
                    zapomnijKlucze();
            }
            if (wprost) {
                appendLoadedRows(std::move(rows));
            } else {
                // Emptied again, so that the posting below sets only what the caller gave and
                // append() supplies the defaults itself.
                for (const auto &[n, i] : domyslne)
                    rows[n][i] = QVariant();
            }
        } catch (...) {
            notifyControls(&DataSet::dataSetChanged);
            przywroc();
            throw;
        }
        if (wprost) {
            notifyControls(&DataSet::dataSetChanged);
            przywroc();
            first();
            return;
        }
    }
    try {
        for (const QVector<QVariant> &r : rows) {
            append();
            // The width is checked again because rows that did not pass through the direct path
            // still have the length they came with.
            for (int i = 0; i < std::min(width, int(r.size())); ++i)
                if (!r.at(i).isNull() && !fields(i).isCalculated())
                    fields(i).setValue(r.at(i));
            post();
        }
    } catch (...) {
        if (isEditing())
            cancel();
        przywroc();
        throw;
    }
    przywroc();
    first();
}

} // namespace db
