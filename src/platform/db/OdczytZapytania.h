#pragma once
// What an open of a query read from the storage, kept to open the same query
// (the same statement with the same values) again without the storage: for
// readers that know the storage has not changed since (the dictionaries a
// form chooses from, while their stamp stands).
#include "platform/db/DataSet.h"

#include <memory>
#include <vector>

namespace db {

class Query;

struct OdczytZapytania {
    QVector<FieldDef> kolumny;
    std::vector<QVector<QVariant>> wiersze;   // in the storage's columns, as the statement gave them
};

// Opens `q` by running its statement, as open() does; what it read comes back.
std::shared_ptr<const OdczytZapytania> otworzZachowujac(Query &q);
// Opens `q` over what its statement read before (otworzZachowujac), without
// running it: the fields, handlers and order are those of an open that read it.
void otworzZOdczytu(Query &q, std::shared_ptr<const OdczytZapytania> odczyt);

} // namespace db
