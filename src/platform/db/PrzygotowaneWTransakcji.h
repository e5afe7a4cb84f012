#pragma once
// On the server a statement whose result was read is prepared anew for its
// next run, so that no read keeps a transaction of its own. Statements made
// while a PrzygotowaneWTransakcji lives in their thread, inside a transaction
// that outlives them (they go before it ends: a statement prepared in one
// transaction is not valid in the next), keep their prepared form after a
// read instead: their reads are that transaction's. A bulk load that runs the
// same reads for every report then prepares each of them once.

namespace db {

class PrzygotowaneWTransakcji {
public:
    PrzygotowaneWTransakcji();
    ~PrzygotowaneWTransakcji();
    PrzygotowaneWTransakcji(const PrzygotowaneWTransakcji &) = delete;
    PrzygotowaneWTransakcji &operator=(const PrzygotowaneWTransakcji &) = delete;
};

} // namespace db
