#pragma once
// Withdrawal of one buffered report while an archive is read: the first
// buffered header of a type in this workstation's buffer (in header order)
// and the verification findings buffered with it leave the buffer again, so
// that the wizard neither lists nor loads it. The rows of the report's type
// table are not touched: the reader withdraws a report before it copies any
// of them.
//
// Every statement is limited to the workstation's BUF_ID and binds its
// values. The findings and the header go in one transaction (joined when the
// reader already has one open): a failure leaves both in place, is reported
// ("Błąd w trakcie anulowania importu sprawozdania.") and reaches the caller.
#include <QString>

namespace db {
class Database;
}

namespace import {

class TCofnijWBuforze {
public:
    // `bufor`: the database of the buffer tables (BUF_JBSPRAWOZD, BUF_JBBLEDY).
    explicit TCofnijWBuforze(db::Database &bufor);
    virtual ~TCofnijWBuforze() = default;
    TCofnijWBuforze(const TCofnijWBuforze &) = delete;
    TCofnijWBuforze &operator=(const TCofnijWBuforze &) = delete;

    // Withdraws the report; true, also when there was none to withdraw.
    bool Cofnij();

    int BufId = 0;      // the workstation's buffer identifier, set by the caller
    QString TypSpr;     // the report type withdrawn, set by the caller
    int IdSpraw = 0;    // IDSPRAW of the header found

protected:
    // The first header of (BufId, TypSpr) by IDSPRAW; remembers its IDSPRAW.
    bool ZnajdzSprawozdanie();
    // Deletes the rows of (BufId, IdSpraw) from the table.
    void UsunRekordy(const QString &tabela);

    db::Database &Bufor;
};

} // namespace import
