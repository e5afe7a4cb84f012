#pragma once
// The running numbers of a debt report's list (contracts, credits,
// securities): LP = 1, 2, ... in the order of the list. A list is marked for
// renumbering when the form starts and, where the form says so, when a row is
// added; the next post of a marked list renumbers it and clears the mark; a
// deletion always renumbers. Renumbering edits only the rows whose number
// changes, without their before- and after-post handlers, and comes back to
// the row it started on.
#include <QString>

namespace db {
class DataSet;
} // namespace db

class NumeracjaListy {
public:
    explicit NumeracjaListy(QString pole = QStringLiteral("LP")) : m_pole(std::move(pole)) {}

    void Oznacz() { m_oznaczona = true; }
    // After a post: renumbers a marked list and clears the mark.
    void PoZapisie(db::DataSet &lista);
    // After a deletion: renumbers.
    void PoUsunieciu(db::DataSet &lista);

    // LP = 1, 2, ... in list order; the number of rows changed.
    static int Przenumeruj(db::DataSet &lista, const QString &pole = QStringLiteral("LP"));
    // The number of the record being edited, the field shown read-only or not.
    static void UstawNumer(db::DataSet &lista, int numer, const QString &pole = QStringLiteral("LP"));

private:
    QString m_pole;
    bool m_oznaczona = true;
};
