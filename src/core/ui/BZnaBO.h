#pragma once
// The opening values of a yearly report filled from last year's closing values
// of the same report: for every current row of the form's dataset the
// matching row of last year (DopasowanieBO) gives its CURR as the row's PREV.
// Created by the input form's button for one copy, then destroyed; the form's
// controls stay disabled from the copy's start until the destruction.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

namespace db {
class DataSet;
} // namespace db
namespace ZDutils {
struct TabelaStanowKontrolek;
} // namespace ZDutils

class TBZnaBO {
public:
    // `wiersze`: the rows of the report in the form's grid; `tabela`: the
    // report's row table (such as "JBFJ"); `formularz`: the input form whose
    // caption names the report. Throws EAbstractError without a form or with
    // a table name that is not a table of the database.
    TBZnaBO(db::DataSet *wiersze, const QString &tabela, QWidget *formularz);
    virtual ~TBZnaBO();
    TBZnaBO(const TBZnaBO &) = delete;
    TBZnaBO &operator=(const TBZnaBO &) = delete;

    // Asks, copies, reports the rows without a match. The copy never stops on
    // one row: a row that cannot be matched or posted counts as missing.
    void ImportPoprzedniegoRoku();

    // Rows without a match in the last copy.
    int Brakujace() const { return m_brakujace; }

protected:
    // After the copy (also after a failure): a form with further grids refreshes them.
    virtual void PoImporcie(db::DataSet *wiersze);

private:
    void kopiuj();

    db::DataSet *m_wiersze;
    QString m_tabela;
    QPointer<QWidget> m_formularz;
    QPointer<QWidget> m_aktywna;
    std::unique_ptr<ZDutils::TabelaStanowKontrolek> m_stanKontrolek;
    int m_brakujace = 0;
};
