/*
 * Keeps one row of S_OBIEKTYWERSJE in line with the values set in the object's fields, choosing by
 * a lookup between an insert, an update and no write. Both public methods share the private
 * apdejt, which lets its exceptions rise to them for reporting. The fields must be filled before
 * the call, since the SQL parameters and the error texts are read from them at that moment.
 */
#include "dbupgrade/ApdejtObiektyWersje.h"

#include "core/ZDutils/Baza.h"

#include "core/ZDutils/ObslugaBledow.h"
#include "dbupgrade/ProgiAktualizacji.h"
#include "dbupgrade/SqlAktualizacji.h"
#include "platform/db/Statement.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"

namespace {

// Brings a column value to a plain date whether it arrives as a date, a date with time or text; of
// text the first ten characters are read, so "2024-01-31 00:00:00" gives 2024-01-31. A null value
// ends as an invalid QDate, which equals an unset DataOd or DataDo when apdejt compares them.
QDate data(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// A row written under a text the tests make fail (see aktualizacja::UstawAwarieProbna).
void probnaAwaria(const QString &komunikat)
{
    if (!komunikat.isEmpty() && aktualizacja::AwariaProbna(komunikat))
        throw EDatabaseError(QStringLiteral("Próbna awaria wiersza wersji: %1").arg(komunikat));
}

} // namespace

TApdejtObiektyWersje::TApdejtObiektyWersje(QObject *owner, bool drugaBaza)
{
    Q_UNUSED(owner);
    try {
        m_baza = ZDutils::BazaSesji(drugaBaza);
    } catch (...) {
        ZDutils::ObsluzBlad(QStringLiteral("TApdejtObiektyWersje.Create"),
                            QStringLiteral("Błąd w trakcie tworzenia procedur dostępu do danych."), true, QString(), true);
        // Rethrown so that no object comes to exist with m_baza still null, as the other methods
        // dereference it.
        throw;
    }
}

TApdejtObiektyWersje::TApdejtObiektyWersje(db::Database &baza) : m_baza(&baza)
{
}

bool TApdejtObiektyWersje::apdejt()
{
    const QString klucz = NazwaWersjiObiektu.toUpper();
    const auto wiersze = db::selectRows(
        *m_baza, QStringLiteral("SELECT NAZWAOBIEKTU, DATAOD, DATADO FROM S_OBIEKTYWERSJE WHERE UPPER(NAZWAWERSJIOBIEKTU) = ?"), {klucz});
    if (wiersze.isEmpty()) {
        aktualizacja::Wykonaj(*m_baza,
                              QStringLiteral("INSERT INTO S_OBIEKTYWERSJE (NAZWAOBIEKTU, NAZWAWERSJIOBIEKTU, DATAOD, DATADO) "
                                             "VALUES (?, ?, ?, ?)"),
                              {NazwaObiektu, NazwaWersjiObiektu, DataOd, DataDo});
        return true;
    }
    const QVariantList &w = wiersze.first();
    const bool biezacy = aktualizacja::Tekst(w.value(0)).compare(NazwaObiektu, Qt::CaseInsensitive) == 0
        && data(w.value(1)) == DataOd && data(w.value(2)) == DataDo;
    // The key just finds the row here; the stored spelling of the version name stays as it was.
    if (!biezacy)
        aktualizacja::Wykonaj(*m_baza,
                              QStringLiteral("UPDATE S_OBIEKTYWERSJE SET NAZWAOBIEKTU = ?, DATAOD = ?, DATADO = ? "
                                             "WHERE UPPER(NAZWAWERSJIOBIEKTU) = ?"),
                              {NazwaObiektu, DataOd, DataDo, klucz});
    return true;
}

bool TApdejtObiektyWersje::Apdejt()
{
    try {
        probnaAwaria(KomunikatBledu);
        return apdejt();
    } catch (...) {
        ZDutils::ObsluzBlad(KontekstBledu, KomunikatBledu, true, QStringLiteral("TApdejtObiektyWersje.Apdejt"), true);
        return false;
    }
}

bool TApdejtObiektyWersje::ZmienWersje()
{
    try {
        probnaAwaria(KomunikatBledu);
        const QString stary = NazwaWersjiObiektuPoprzednia.toUpper();
        // After a rename from A to B a repeated call finds no A, goes to apdejt and meets the row
        // B already current, so running the step again writes nothing.
        if (!aktualizacja::JestWiersz(*m_baza, QStringLiteral("SELECT 1 FROM S_OBIEKTYWERSJE WHERE UPPER(NAZWAWERSJIOBIEKTU) = ?"), {stary}))
            return apdejt();
        aktualizacja::Wykonaj(*m_baza,
                              QStringLiteral("UPDATE S_OBIEKTYWERSJE SET NAZWAOBIEKTU = ?, NAZWAWERSJIOBIEKTU = ?, DATAOD = ?, DATADO = ? "
                                             "WHERE UPPER(NAZWAWERSJIOBIEKTU) = ?"),
                              {NazwaObiektu, NazwaWersjiObiektu, DataOd, DataDo, stary});
        return true;
    } catch (...) {
        ZDutils::ObsluzBlad(KontekstBledu, KomunikatBledu, true, QStringLiteral("TApdejtObiektyWersje.ZmienWersje"), true);
        return false;
    }
}
