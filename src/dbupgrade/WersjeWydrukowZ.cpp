#include "dbupgrade/WersjeWydrukowZ.h"

#include "dbupgrade/SqlAktualizacji.h"
#include "platform/db/Database.h"
#include "platform/db/Introspection.h"

#include <QDate>

namespace WersjeWydrukowZ {

bool Uzupelnij(db::Database &baza)
{
    if (!baza.structure().tableExists(QStringLiteral("S_OBIEKTYWERSJE")))
        return true;
    const QString obiekt = QStringLiteral("jb_frSprZ.frf");
    const QString wersja = QStringLiteral("jb_frSprZ_2007.frf");
    const QDate od(2000, 1, 1), do_(2007, 12, 31), od2008(2008, 1, 1);
    aktualizacja::WTransakcji(baza, [&] {
        if (!aktualizacja::JestWiersz(baza, QStringLiteral("SELECT 1 FROM S_OBIEKTYWERSJE WHERE UPPER(NAZWAWERSJIOBIEKTU) = ?"),
                                      {wersja.toUpper()}))
            aktualizacja::Wykonaj(baza,
                                  QStringLiteral("INSERT INTO S_OBIEKTYWERSJE (NAZWAOBIEKTU, NAZWAWERSJIOBIEKTU, DATAOD, DATADO) "
                                                 "VALUES (?, ?, ?, ?)"),
                                  {obiekt, wersja, od, do_});
        // The other versions of the object begin with the form of 2008: one
        // reaching back would answer for the older periods as well.
        aktualizacja::Popraw(baza, QStringLiteral("S_OBIEKTYWERSJE"), QStringLiteral("DATAOD = ?"),
                             QStringLiteral("WHERE UPPER(NAZWAOBIEKTU) = ? AND UPPER(NAZWAWERSJIOBIEKTU) <> ? AND DATAOD < ?"),
                             {od2008}, {obiekt.toUpper(), wersja.toUpper(), od2008});
    });
    return true;
}

} // namespace WersjeWydrukowZ
