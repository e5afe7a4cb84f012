#include "dbupgrade/uSprawS_sPRPOZ.h"

#include "core/schema/SchemaCatalogue.h"
#include "dbupgrade/SqlAktualizacji.h"
#include "platform/db/Introspection.h"
#include "platform/db/Statement.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>

namespace uSprawS_sPRPOZ {

QString NazwaPozycji385()
{
    return QStringLiteral("1.3. Zrealizowane płatności ze środków europejskich na rzecz jednostki budżetowej");
}

bool NazwaPozycji385Aktualna(db::Database &baza)
{
    const auto w = db::selectRows(baza, QStringLiteral("SELECT NAZWA FROM S_SPRPOZ WHERE ID_S_SPRPO = 385"));
    if (w.isEmpty())
        return false;
    return aktualizacja::Tekst(w.first().value(0)) == NazwaPozycji385();
}

std::optional<db::schema::CsvData> ZrodloS_SPRPOZ()
{
    return SchemaSeed(QStringLiteral("S_SPRPOZ"));
}

std::optional<db::schema::CsvData> ZrodloS_SPRPOZ(const QString &folder)
{
    QFile f(QDir(folder).filePath(QStringLiteral("s_SPRPOZ.csv")));
    if (!f.exists())
        return std::nullopt;
    if (!f.open(QIODevice::ReadOnly))
        throw EConvertError(QStringLiteral("Nie można odczytać pliku %1.").arg(f.fileName()));
    return db::schema::readCsv(QString::fromUtf8(f.readAll()), QStringLiteral("s_SPRPOZ.csv"));
}

void WczytajS_SPRPOZ(db::Database &baza, const std::optional<db::schema::CsvData> &zrodlo)
{
    if (!zrodlo)
        throw EAbstractError(QStringLiteral("Brak danych słownika pozycji sprawozdań (s_SPRPOZ); słownika nie zmieniono."));
    // The table as this database has it: only its columns are written.
    const db::schema::TableDef *wzor = SchemaCatalogue().find(QStringLiteral("S_SPRPOZ"));
    if (!wzor)
        throw EAbstractError(QStringLiteral("W schemacie bazy brak tabeli S_SPRPOZ."));
    const db::schema::TableDef tabela = aktualizacja::TabelaWBazie(baza, *wzor);
    // Every value is checked before the old rows go.
    for (int i = 0; i < zrodlo->rows.size(); ++i)
        for (int j = 0; j < zrodlo->header.size(); ++j)
            if (const db::schema::ColumnDef *c = tabela.column(zrodlo->header.at(j)))
                db::schema::seedValue(*c, zrodlo->rows.at(i).value(j), baza.engine());
    aktualizacja::WTransakcji(baza, [&] {
        aktualizacja::Wykonaj(baza, QStringLiteral("DELETE FROM S_SPRPOZ"));
        db::schema::loadSeed(baza, tabela, *zrodlo, zrodlo->source, true);
    });
}

} // namespace uSprawS_sPRPOZ
