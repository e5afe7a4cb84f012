#pragma once
// The unit picker of the matching: the units of the file's year and period
// (no unit groups), by identifier. "&OK", Enter or a double click on a row
// choose the current unit; "&Anuluj" or Esc close without a choice.
#include "import/dopasowanie/DopasowanieJB.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

class TfrmWybierzJB : public QDialog {
    Q_OBJECT
public:
    TfrmWybierzJB(db::Database &baza, const QString &rok, const QString &okres, QWidget *parent = nullptr);

    QTableWidget *dbgWybJB = nullptr;
    QPushButton *BitBtn1 = nullptr;   // "&OK"
    QPushButton *BitBtn2 = nullptr;   // "&Anuluj"

    // The unit of the current row; nothing when the list is empty.
    std::optional<import::JednostkaBazy> Wybrana() const;

    void dbgWybJBDblClick();
    void BitBtn1Click();
    void BitBtn2Click();

private:
    QList<import::JednostkaBazy> m_jednostki;
};

namespace fmWybierzJB {
// Shows the picker modally over the units of `baza`; the chosen unit on OK.
std::optional<import::JednostkaBazy> WybierzJB(db::Database &baza, const QString &rok, const QString &okres);
// The picker as the matching asks for it.
import::WyborJednostki Wybor(db::Database &baza);
} // namespace fmWybierzJB
