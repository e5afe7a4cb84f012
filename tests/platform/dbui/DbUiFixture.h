#pragma once
// A small memory table of report rows for the data-aware controls, and a check
// that a model keeps Qt's model rules while the dataset changes under it.
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"

#include <QAbstractItemModelTester>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <ostream>

// Readable gtest output for Qt strings.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']'; }

namespace dbui_test {

// Rows: LP 1..n, NAZWA, KWOTA (display "#,##0.00", edit "0.00"), DATA
// (display "dd.mm.yyyy"), STATUS "T"/"N", KOD (read-only), UWAGI (hidden) and
// the calculated SUMA = 2 * KWOTA.
struct Pozycje {
    db::MemTable table;
    db::DataSource source{nullptr, &table};

    Pozycje();
    void addRow(int lp, const QString &nazwa, const QVariant &kwota, const QVariant &data = {},
                const QString &status = QStringLiteral("T"));
    QStringList column(const char *field);   // every row, by the cursor; cursor back to the first row
};

// Types text into a widget as key presses carrying the characters (Polish
// letters included), one event per character.
void typeText(QWidget *widget, const QString &text);

// Collects the failures QAbstractItemModelTester reports while it lives.
class ModelRules {
public:
    explicit ModelRules(QAbstractItemModel *model);
    ~ModelRules();
    QStringList failures() const;

private:
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

} // namespace dbui_test
