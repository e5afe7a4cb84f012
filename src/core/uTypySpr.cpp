#include "core/uTypySpr.h"

#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

namespace uTypySpr {

void WykonajWTransakcji(db::Database *baza, db::Query *zapytanie, bool wTransakcji)
{
    if (!zapytanie)
        throw EDatabaseError(QStringLiteral("Brak zapytania do wykonania."));
    if (!wTransakcji) {
        zapytanie->execSQL();
        return;
    }
    if (!baza)
        throw EDatabaseError(QStringLiteral("Brak bazy danych dla transakcji."));
    if (baza->inTransaction()) {
        // The caller's transaction: ending it here would commit (or lose) the
        // caller's other work.
        zapytanie->execSQL();
        return;
    }
    baza->startTransaction();
    try {
        zapytanie->execSQL();
        baza->commit();
    } catch (...) {
        // The statement's changes are undone; the caller learns of the failure.
        if (baza->inTransaction()) {
            try {
                baza->rollback();
            } catch (...) {
            }
        }
        throw;
    }
}

} // namespace uTypySpr
