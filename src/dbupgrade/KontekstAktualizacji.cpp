/*
 * Picks the upgrade's sources: the database kind from the main connection, the catalogue and seed
 * rows from the caller or, failing that, the program.
 */
#include "dbupgrade/KontekstAktualizacji.h"

#include "core/schema/SchemaCatalogue.h"
#include "platform/db/Database.h"

bool TKontekstAktualizacji::Serwer() const
{
    return DB_JB && DB_JB->isServer();
}

const db::schema::Catalogue &TKontekstAktualizacji::KatalogBazy() const
{
    return Katalog ? *Katalog : SchemaCatalogue();
}

std::optional<db::schema::CsvData> TKontekstAktualizacji::DaneStartoweTabeli(const QString &tabela) const
{
    return DaneStartowe ? DaneStartowe(tabela) : SchemaSeed(tabela);
}
