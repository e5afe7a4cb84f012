#include "platform/db/MemTable.h"

#include "platform/base/Errors.h"

#include <cmath>

namespace db {

namespace {

// The value already has the form the field keeps: converting it would change nothing.
bool wFormiePola(const Field &f, const QVariant &v)
{
    switch (f.dataType()) {
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::Memo: {
        if (v.typeId() != QMetaType::QString)
            return false;
        const QString &s = *static_cast<const QString *>(v.constData());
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
    for (const auto &f : ds.fieldList())
        if (f->onChange || f->onValidate || f->minValue().isValid() || f->maxValue().isValid())
            return false;
    return true;
}

} // namespace

MemTable::MemTable(QObject *owner) : DataSet(owner) {}

MemTable::~MemTable()
{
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

QString MemTable::klucz(const QVector<QVariant> &wiersz, const QVector<int> &pola, bool bezWielkosciLiter)
{
    QString k;
    for (int i : pola) {
        const QVariant &v = wiersz.value(i);
        // A separator no code holds; an empty text and no value are one key.
        k += QChar(0x1f);
        if (!v.isNull())
            k += bezWielkosciLiter ? v.toString().toUpper() : v.toString();
    }
    return k;
}

MemTable::Klucze &MemTable::klucze()
{
    // The indexes may have been redefined since the keys were counted.
    QVector<QVector<int>> pola;
    QVector<bool> ci;
    for (const IndexDef &d : indexDefs()) {
        if (!d.primary && !d.unique)
            continue;
        QVector<int> p;
        for (const QString &n : d.fields)
            if (const Field *f = findField(n))
                p << f->index();
        pola << p;
        ci << d.caseInsensitive;
    }
    if (m_klucze && m_klucze->pola == pola && m_klucze->bezWielkosciLiter == ci)
        return *m_klucze;
    m_klucze = std::make_unique<Klucze>();
    m_klucze->pola = pola;
    m_klucze->bezWielkosciLiter = ci;
    m_klucze->ile.resize(pola.size());
    for (int i = 0; i < pola.size(); ++i) {
        m_klucze->ile[i].reserve(storedRowCount());
        for (int r = 0; r < storedRowCount(); ++r)
            ++m_klucze->ile[i][klucz(storedRow(r), pola[i], ci[i])];
    }
    return *m_klucze;
}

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
        const bool tenSam = old && stare[i] == nowe[i];
        if (!tenSam && k.ile[i].value(nowe[i]) > 0)
            throw EKluczPowtorzony();
    }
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
    zapomnijKlucze();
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
    if (plainAppend() && !maKluczeUnikalne()) {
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

void MemTable::appendRows(std::vector<QVector<QVariant>> &&rows)
{
    if (!active())
        open();
    const int width = fieldCount();
    disableControls();
    if (plainAppend() && polaBezZdarzen(*this)) {
        // Nothing would see the appends: the rows go in as loaded rows,
        // unless one of them would double a unique key (the posts then
        // report it, row by row, below).
        bool wprost = true;
        try {
            for (QVector<QVariant> &r : rows) {
                r.resize(width);
                for (int i = 0; i < width; ++i) {
                    QVariant &v = r[i];
                    if (v.isNull() || fields(i).isCalculated())
                        v = QVariant();
                    else if (!wFormiePola(fields(i), v))
                        v = fields(i).convert(v);
                }
            }
            if (maKluczeUnikalne()) {
                Klucze &k = klucze();
                for (int i = 0; i < k.pola.size() && wprost; ++i) {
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
                if (!wprost)
                    zapomnijKlucze();
            }
            if (wprost) {
                reserveRows(recordCount() + int(rows.size()));
                for (QVector<QVariant> &r : rows)
                    appendLoadedRow(std::move(r));
            }
        } catch (...) {
            notifyControls(&DataSet::dataSetChanged);
            enableControls();
            throw;
        }
        if (wprost) {
            notifyControls(&DataSet::dataSetChanged);
            enableControls();
            first();
            return;
        }
    }
    QList<Field *> zapisywalne;
    for (const auto &f : fieldList())
        if (f->readOnly() && !f->isCalculated()) {
            f->setReadOnly(false);
            zapisywalne << f.get();
        }
    auto przywroc = [&] {
        for (Field *f : std::as_const(zapisywalne))
            f->setReadOnly(true);
        enableControls();
    };
    try {
        for (const QVector<QVariant> &r : rows) {
            append();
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
