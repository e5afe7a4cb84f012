#pragma once
// The order of the dates of one row of a debt report's list (contracts,
// credits, securities): each rule says that one date may not be later than
// another. The rules are checked in their order and the first broken one is
// told with the column the form selects and its message. A rule with either
// date empty passes, and so do equal dates. No widgets: the forms select the
// column and show the message (PokazKomunikat, through the dialog service).
#include <QString>
#include <QVector>
#include <optional>

namespace db {
class DataSet;
} // namespace db

struct RegulaDat {
    QString wczesniejsza;   // the date that may not be later...
    QString pozniejsza;     // ...than this one
    QString kolumna;        // the column selected when the rule is broken
    QString komunikat;
};

struct NaruszenieDat {
    QString kolumna;
    QString komunikat;
};

namespace KontrolaDat {

// The first rule the current record of `wiersz` breaks; none when it keeps them all.
std::optional<NaruszenieDat> Sprawdz(const db::DataSet &wiersz, const QVector<RegulaDat> &reguly);

// The caption of the message box of the debt forms' date checks.
inline QString TytulKomunikatu() { return QStringLiteral("Budżet Delvano"); }
// Tells the message of a refused row: that caption, the warning icon, OK.
void PokazKomunikat(const QString &tekst);

} // namespace KontrolaDat
