#include "dbupgrade/uSprawS_sPRPOZ.h"

#include "core/schema/SchemaCatalogue.h"
#include "dbupgrade/SqlAktualizacji.h"
#include "platform/db/Introspection.h"
#include "platform/db/Statement.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QSet>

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

bool UzupelnijPozycjeTypu(db::Database &baza, const QString &typ)
{
    const auto zrodlo = ZrodloS_SPRPOZ();
    if (!zrodlo || !baza.structure().tableExists(QStringLiteral("S_SPRPOZ")))
        return true;
    const int kolId = int(zrodlo->header.indexOf(QStringLiteral("ID_S_SPRPO")));
    const int kolTyp = int(zrodlo->header.indexOf(QStringLiteral("TYPSPR")));
    if (kolId < 0 || kolTyp < 0)
        return true;
    QList<int> wiersze;
    for (int i = 0; i < zrodlo->rows.size(); ++i)
        if (zrodlo->rows.at(i).value(kolTyp).value_or(QString()) == typ)
            wiersze << i;
    // A look through the type's index: a database that has them all is left alone.
    const int jest = db::scalar(baza, QStringLiteral("SELECT COUNT(*) FROM S_SPRPOZ WHERE TYPSPR = ?"), {typ}).toInt();
    if (jest >= wiersze.size())
        return true;
    QSet<qint64> zajete;
    for (const QVariantList &w : db::selectRows(baza, QStringLiteral("SELECT ID_S_SPRPO FROM S_SPRPOZ")))
        zajete.insert(w.value(0).toLongLong());
    db::schema::CsvData brakujace;
    brakujace.header = zrodlo->header;
    brakujace.source = zrodlo->source;
    for (int i : std::as_const(wiersze)) {
        const qint64 id = zrodlo->rows.at(i).value(kolId).value_or(QString()).toLongLong();
        if (zajete.contains(id))
            continue;
        brakujace.rows << zrodlo->rows.at(i);
        brakujace.lines << zrodlo->lines.value(i);
    }
    if (brakujace.rows.isEmpty())
        return true;
    const db::schema::TableDef *wzor = SchemaCatalogue().find(QStringLiteral("S_SPRPOZ"));
    if (!wzor)
        return true;
    // Only the columns this database has.
    const db::schema::TableDef tabela = aktualizacja::TabelaWBazie(baza, *wzor);
    aktualizacja::WTransakcji(baza, [&] { db::schema::loadSeed(baza, tabela, brakujace, brakujace.source, true); });
    return true;
}

} // namespace uSprawS_sPRPOZ
