#include "dbupgrade/PozycjeRbWS.h"

#include "dbupgrade/SqlAktualizacji.h"
#include "dbupgrade/uSprawS_sPRPOZ.h"
#include "platform/db/Database.h"
#include "platform/db/Introspection.h"
#include "platform/db/Statement.h"

#include <QDate>

namespace PozycjeRbWS {

namespace {

const QString kTyp = QStringLiteral("WS");

} // namespace

bool UzupelnijPozycje(db::Database &baza)
{
    return uSprawS_sPRPOZ::UzupelnijPozycjeTypu(baza, kTyp);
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
            aktualizacja::Popraw(baza, QStringLiteral("S_OBIEKTYWERSJE"), QStringLiteral("NAZWAOBIEKTU = ?, DATAOD = ?, DATADO = ?"),
                                 QStringLiteral("WHERE UPPER(NAZWAWERSJIOBIEKTU) = ? AND (DATAOD IS NULL OR DATADO IS NULL "
                                                "OR DATAOD <> ? OR DATADO <> ? OR NAZWAOBIEKTU <> ?)"),
                                 {obiekt, w.od, w.do_}, {wersja.toUpper(), w.od, w.do_, obiekt});
        }
    });
    return true;
}

} // namespace PozycjeRbWS
