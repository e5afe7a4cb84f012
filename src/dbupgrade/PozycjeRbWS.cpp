/*
 * Brings two tables up to date for the Rb-WS report: the missing "WS" rows of S_SPRPOZ, copied
 * from the source data the program carries, and the rows of S_OBIEKTYWERSJE that give its printout
 * a file for each period. The two functions share no state and need no order between them. Each
 * compares the database with what is expected and writes only the difference, in one transaction.
 * Both return true on every path, so the result doesn't tell whether anything was written.
 */
#include "dbupgrade/PozycjeRbWS.h"

#include "core/schema/SchemaCatalogue.h"
#include "dbupgrade/SqlAktualizacji.h"
#include "dbupgrade/uSprawS_sPRPOZ.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Introspection.h"
#include "platform/db/Statement.h"

#include <QDate>
#include <QSet>

namespace PozycjeRbWS {

namespace {

const QString kTyp = QStringLiteral("WS");

} // namespace

bool UzupelnijPozycje(db::Database &baza)
{
    const auto zrodlo = uSprawS_sPRPOZ::ZrodloS_SPRPOZ();
    if (!zrodlo || !baza.structure().tableExists(QStringLiteral("S_SPRPOZ")))
        return true;
    // Columns are found by header name, so their order in the source is free; indexOf gives -1 for
    // a missing one, and the step then ends with nothing written.
    const int kolId = int(zrodlo->header.indexOf(QStringLiteral("ID_S_SPRPO")));
    const int kolTyp = int(zrodlo->header.indexOf(QStringLiteral("TYPSPR")));
    if (kolId < 0 || kolTyp < 0)
        return true;
    QList<int> wiersze;
    for (int i = 0; i < zrodlo->rows.size(); ++i)
        if (zrodlo->rows.at(i).value(kolTyp).value_or(QString()) == kTyp)
            wiersze << i;
    // A look through the type's index: a database that has them all is left alone.
    const int jest = db::scalar(baza, QStringLiteral("SELECT COUNT(*) FROM S_SPRPOZ WHERE TYPSPR = ?"), {kTyp}).toInt();
    // Only the counts are compared: with 40 source rows, 40 stored "WS" rows end the step here
    // whatever their IDs, while 39 lead to the comparison by ID.
    if (jest >= wiersze.size())
        return true;
    // IDs of every report type are gathered, not just "WS", so a source row whose number is
    // already held by another type is left out too.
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
        // The line numbers are kept in step with the rows, one for each row copied.
        brakujace.lines << zrodlo->lines.value(i);
    }
    if (brakujace.rows.isEmpty())
        return true;
    const db::schema::TableDef *wzor = SchemaCatalogue().find(QStringLiteral("S_SPRPOZ"));
    if (!wzor)
        return true;
    // Only the columns this database has.
    db::schema::TableDef tabela = *wzor;
    const QStringList kolumny = baza.structure().columnNames(QStringLiteral("S_SPRPOZ"));
    QList<db::schema::ColumnDef> obecne;
    for (const db::schema::ColumnDef &c : tabela.columns)
        if (kolumny.contains(c.name, Qt::CaseInsensitive))
            obecne << c;
    // The narrowed column list goes into a local copy; the catalogue's own definition stays whole.
    tabela.columns = obecne;
    aktualizacja::WTransakcji(baza, [&] { db::schema::loadSeed(baza, tabela, brakujace, brakujace.source, true); });
    return true;
}

bool UzupelnijWersjeWydrukow(db::Database &baza)
{
    if (!baza.structure().tableExists(QStringLiteral("S_OBIEKTYWERSJE")))
        return true;
    const QString obiekt = QStringLiteral("jb_frSprWS.frf");
    const struct {
        const char *wersja;
        QDate od, do_;
    } wersje[] = {
        {"jb_frSprWS_2010.frf", QDate(2010, 1, 1), QDate(2014, 2, 28)},
        {"jb_frSprWS_2014.frf", QDate(2014, 3, 1), QDate(2080, 12, 31)},
    };
    aktualizacja::WTransakcji(baza, [&] {
        // The older form serves the periods before 2010.
        aktualizacja::Popraw(baza, QStringLiteral("S_OBIEKTYWERSJE"), QStringLiteral("DATADO = ?"),
                             QStringLiteral("WHERE UPPER(NAZWAWERSJIOBIEKTU) = ? AND (DATADO IS NULL OR DATADO <> ?)"),
                             {QDate(2009, 12, 31)}, {obiekt.toUpper(), QDate(2009, 12, 31)});
        // The periods meet without a gap: 2014-02-28 falls to the 2010 file, 2014-03-01 to the
        // 2014 one.
        for (const auto &w : wersje) {
            const QString wersja = QString::fromLatin1(w.wersja);
            if (!aktualizacja::JestWiersz(baza, QStringLiteral("SELECT 1 FROM S_OBIEKTYWERSJE WHERE UPPER(NAZWAWERSJIOBIEKTU) = ?"),
                                          {wersja.toUpper()})) {
                aktualizacja::Wykonaj(baza,
                                      QStringLiteral("INSERT INTO S_OBIEKTYWERSJE (NAZWAOBIEKTU, NAZWAWERSJIOBIEKTU, DATAOD, DATADO) "
                                                     "VALUES (?, ?, ?, ?)"),
                                      {obiekt, wersja, w.od, w.do_});
                continue;
            }
            // An existing row is corrected only if some value differs. The IS NULL tests are
            // needed because in SQL a comparison with NULL is never true, so an empty date would
            // otherwise be passed over.
            aktualizacja::Popraw(baza, QStringLiteral("S_OBIEKTYWERSJE"), QStringLiteral("NAZWAOBIEKTU = ?, DATAOD = ?, DATADO = ?"),
                                 QStringLiteral("WHERE UPPER(NAZWAWERSJIOBIEKTU) = ? AND (DATAOD IS NULL OR DATADO IS NULL "
                                                "OR DATAOD <> ? OR DATADO <> ? OR NAZWAOBIEKTU <> ?)"),
                                 {obiekt, w.od, w.do_}, {wersja.toUpper(), w.od, w.do_, obiekt});
        }
    });
    return true;
}

} // namespace PozycjeRbWS
