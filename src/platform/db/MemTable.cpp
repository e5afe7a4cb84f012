#include "platform/db/MemTable.h"

#include "platform/base/Errors.h"

namespace db {

MemTable::MemTable(QObject *owner) : DataSet(owner) {}

MemTable::~MemTable()
{
    close();
}

void MemTable::internalOpen()
{
    defineFields({});
}

void MemTable::createTable()
{
    close();
    open();
}

void MemTable::emptyTable()
{
    if (active())
        clearRows();
}

void MemTable::loadFromDataSet(DataSet &source, bool copyStructure)
{
    if (copyStructure || (!active() && fieldDefs().isEmpty())) {
        close();
        clearFields();
        addFieldDefs(source.fieldDefs());
    }
    if (!active())
        open();
    QVector<int> map;   // source field index for each of our data fields
    for (int i = 0; i < fieldCount(); ++i) {
        const Field &f = fields(i);
        const Field *s = f.fieldKind() == FieldKind::Data ? source.findField(f.fieldName()) : nullptr;
        map << (s ? s->index() : -1);
    }
    const Bookmark bm = source.getBookmark();
    disableControls();
    source.disableControls();
    if (plainAppend()) {
        // No handler would see the appends: copy the rows directly.
        const int n = source.recordCount();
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
                    if (!v.isNull())
                        fields(i).setValue(v);
                }
            post();
            source.next();
        }
    } catch (...) {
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

} // namespace db
