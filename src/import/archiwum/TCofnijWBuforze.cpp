/*
 * Finds the lowest IDSPRAW of a buffer and report type, then deletes that report's rows from two
 * tables in one transaction. The lookup leaves the number in IdSpraw, which both deletes read, so
 * it has to run first.
 */
#include "import/archiwum/TCofnijWBuforze.h"

#include "core/ZDutils/ObslugaBledow.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "reports/framework/SqlSprawozdan.h"
#include "reports/framework/TransakcjaSprawozdan.h"

namespace import {

TCofnijWBuforze::TCofnijWBuforze(db::Database &bufor) : Bufor(bufor) {}

bool TCofnijWBuforze::ZnajdzSprawozdanie()
{
    const QVariant id = SqlSprawozdan::wartosc(
        Bufor, QStringLiteral("SELECT IDSPRAW FROM BUF_JBSPRAWOZD WHERE BUF_ID=:BUF_ID AND TYPSPR=:TYPSPR ORDER BY IDSPRAW"),
        {{QStringLiteral("BUF_ID"), BufId}, {QStringLiteral("TYPSPR"), TypSpr}});
    // IdSpraw keeps its earlier value here, so a false result must stop the deletes.
    if (id.isNull() || !id.isValid())
        return false;
    IdSpraw = id.toInt();
    return true;
}

void TCofnijWBuforze::UsunRekordy(const QString &tabela)
{
    // A table name cannot be bound as a parameter, so it is put into the text: pass fixed names
    // only.
    Bufor.execute(QStringLiteral("DELETE FROM %1 WHERE BUF_ID=? AND IDSPRAW=?").arg(tabela), {BufId, IdSpraw});
}

bool TCofnijWBuforze::Cofnij()
{
    try {
        if (BufId <= 0)
            throw EAbstractError(QStringLiteral("Brak identyfikatora bufora importu."));
        if (!ZnajdzSprawozdanie())
            return true;
        TransakcjaSprawozdan t(&Bufor);
        // The report's findings first, then its header.
        UsunRekordy(QStringLiteral("BUF_JBBLEDY"));
        UsunRekordy(QStringLiteral("BUF_JBSPRAWOZD"));
        t.zatwierdz();
        return true;
    } catch (...) {
        ZDutils::ObsluzBlad(QStringLiteral("TCofnijWBuforze.Cofnij"),
                            QStringLiteral("Błąd w trakcie anulowania importu sprawozdania."), true, {}, false);
        // wczytajWiersze() ignores the result of Cofnij(), so a failure has to reach it as an
        // exception.
        throw;
    }
}

} // namespace import
