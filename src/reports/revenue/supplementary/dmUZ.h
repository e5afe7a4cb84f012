#pragma once
// The page tables of the Rb-UZ form: the rows of the report (MemUNZ of the
// report module) split by the parts of the statutory form, one table per
// page: A, B, C1, C2, C3 and C4 (the first letter of a position's code,
// for the C parts its first two characters), each with a rounded copy for the
// view-only representations. The pages are the editable copy of the open
// version: they are filled after every load and merged back into MemUNZ
// before anything reads it (a save, verification, approval, print, the group
// fill). A row whose code names no page is kept aside and merged back as it
// was, so that no stored row is lost.
//
// Page B and pages C1 to C4 have a row total: KWOTA1 is the sum of KWOTA2 to
// KWOTA6 (the seventh amount of page B, other currencies at the arithmetic
// mean, stays outside it); page A has none.
//
// No widgets: the Rb-UZ form shows the tables and edits them.
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVector>
#include <array>
#include <functional>
#include <vector>

namespace db {
class DataSet;
class DataSource;
class MemTable;
} // namespace db

class TdtmUZ : public QObject {
    Q_OBJECT
public:
    enum Strona { Str1A = 0, Str1B, Str2C1, Str2C2, Str2C3, Str2C4 };
    static constexpr int kStron = 6;

    // `unz`: the rows of the report (the module's MemUNZ), which must outlive the pages.
    explicit TdtmUZ(db::MemTable &unz, QObject *wlasciciel = nullptr);

    // The page of a position's code; -1 for a code that names none.
    static int StronaKodu(const QString &kod);
    // The page tables and their rounded copies, with their data sources.
    db::MemTable &Tabela(int strona) const { return *m_tabele.at(size_t(strona)); }
    db::MemTable &TabelaR(int strona) const { return *m_tabeleR.at(size_t(strona)); }
    db::DataSource *Zrodlo(int strona) const { return m_zrodla.at(size_t(strona)); }
    db::DataSource *ZrodloR(int strona) const { return m_zrodlaR.at(size_t(strona)); }

    // The rows of MemUNZ onto the pages, in their order: page A keeps the
    // numbers LP the load gave, the others number their rows 1, 2, 3 ...
    void RozdzielStrony();
    // The pages (their pending edits posted) and the rows kept aside back into
    // MemUNZ, which holds them in KOLEJ order; its handlers are held meanwhile.
    void ScalStrony();
    // Pending edits of the page tables posted.
    void ZatwierdzEdycje();
    void WstrzymajKontrolki();
    void WznowKontrolki();
    // The rows of the report that are on no page.
    int WierszyPozaStronami() const { return int(m_pozaStronami.size()); }

    // Every row's total (not on page A), the rows posted with their handlers
    // held; the current row kept. A total its cell cannot hold writes none
    // of them: the answer tells why (empty when they were written).
    static QString PrzeliczWiersze(db::DataSet &dane);

    // Runs after a row of a page table is posted (the form's recomputation).
    std::function<void(int strona)> PoZapisieStrony;

private:
    db::MemTable &m_unz;
    std::array<db::MemTable *, kStron> m_tabele{}, m_tabeleR{};
    std::array<db::DataSource *, kStron> m_zrodla{}, m_zrodlaR{};
    std::vector<QVector<QVariant>> m_pozaStronami;
};
