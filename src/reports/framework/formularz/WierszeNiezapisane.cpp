/*
 * Turns the typed content of a form's memory tables into lines of text and finds which lines of
 * one list another lacks. Wiersze walks the tables and builds a line from the fields that are
 * neither calculated nor listed in pominiete; Brakujace then compares two such lists, counting
 * repeated lines. Both depend on one layout, table name, tab, row text, so rows match only when
 * their table and their shown text are equal.
 */
#include "reports/framework/formularz/WierszeNiezapisane.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>

#include <cmath>

namespace WierszeNiezapisane {

namespace {

// The row's key and what the save writes from the unit and the header.
bool pominiete(const QString &pole)
{
    static const QSet<QString> nazwy = {
        QStringLiteral("IDD"),     QStringLiteral("IDSPRAW"), QStringLiteral("ID_JST"), QStringLiteral("ID_JB"),
        QStringLiteral("REGON"),   QStringLiteral("REGON_2"), QStringLiteral("WK"),     QStringLiteral("PK"),
        QStringLiteral("GK"),      QStringLiteral("GT"),      QStringLiteral("PT"),     QStringLiteral("ROK"),
        QStringLiteral("KWARTAL"), QStringLiteral("DAT_SKW"), QStringLiteral("JESTU"),  QStringLiteral("BUF_ID"),
        QStringLiteral("IDU"),     QStringLiteral("IDSPRAWOZD"), QStringLiteral("STATUS")};
    // The set is in capitals and the lookup is exact, so a field named Regon_2 is found only
    // because the name is raised first.
    return nazwy.contains(pole.toUpper());
}

// The value as the row shows it; empty for nothing typed (an amount of 0,00 among them).
QString wartosc(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Judged in hundredths, as shown: 0.004 gives 0 and is dropped, 0.006 gives 1 and reads
        // 0,01.
        if (std::llround(v.toDouble() * 100) == 0)
            return {};
        return QString::number(v.toDouble(), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    default:
        break;
    }
    return v.toString().trimmed();
}

} // namespace

QStringList Wiersze(const QObject &modul, const QList<const db::DataSet *> &pominieteTabele)
{
    QStringList wiersze;
    for (const db::MemTable *t : modul.findChildren<db::MemTable *>()) {
        if (pominieteTabele.contains(t) || !t->active())
            continue;
        const db::Field *status = t->findField(QStringLiteral("STATUS"));
        for (int r = 0; r < t->recordCount(); ++r) {
            // The sums the program makes of the typed rows (a status other than 0) are not typed.
            if (status && !status->isCalculated()) {
                const QString s = t->rowValue(r, status->index()).toString().trimmed();
                if (!s.isEmpty() && s != QLatin1String("0"))
                    continue;
            }
            QStringList pola;
            for (int i = 0; i < t->fieldCount(); ++i) {
                const db::Field &f = t->fields(i);
                if (f.isCalculated() || pominiete(f.fieldName()))
                    continue;
                const QVariant v = t->rowValue(r, i);
                const QString tekst = v.isNull() ? QString() : wartosc(v);
                if (!tekst.isEmpty())
                    pola << f.fieldName() + QLatin1Char(' ') + tekst;
            }
            if (!pola.isEmpty())
                wiersze << t->objectName() + QLatin1Char('\t') + pola.join(QStringLiteral(", "));
        }
    }
    return wiersze;
}

QStringList Brakujace(const QStringList &przed, const QStringList &po)
{
    QHash<QString, int> zostaly;
    for (const QString &w : po)
        ++zostaly[w];
    QStringList brak;
    for (const QString &w : przed) {
        // Each match uses up one copy: with a line twice in przed and once in po, the first takes
        // the count from 1 to 0 and the second is reported. An unknown line is inserted with 0 and
        // reported at once.
        if (int &n = zostaly[w]; n > 0) {
            --n;
            continue;
        }
        // Cuts at the first tab only, so a tab inside a value stays in the row's text.
        brak << w.section(QLatin1Char('\t'), 1);
    }
    return brak;
}

} // namespace WierszeNiezapisane
