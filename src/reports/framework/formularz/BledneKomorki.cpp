/*
 * Finds a cell in the error list by the key DZIAL, ROZDZIAL, PAR, POLE and turns the answer into a
 * yes or no, a colour or a description. The lookups meet in szukaj; the variants that take a data
 * set first read the key from its current row. The object keeps a bare pointer to the list, so the
 * list must outlive it, and a null, closed or empty list means that no cell is reported.
 */
#include "reports/framework/formularz/BledneKomorki.h"

#include "platform/db/DataSet.h"

namespace {

QString tekstPolaKomorki(const db::DataSet &d, const QString &pole)
{
    const db::Field *f = d.findField(pole);
    return f && !f->isNull() ? f->asString() : QString();
}

} // namespace

QVariant BledneKomorki::szukaj(const QString &dzial, const QString &rozdzial, const QString &par, const QString &pole,
                               const QString &wynik) const
{
    if (!m_bledy || !m_bledy->active() || m_bledy->isEmpty())
        return {};
    return m_bledy->lookup(QStringLiteral("DZIAL;ROZDZIAL;PAR;POLE"), QVariantList{dzial, rozdzial, par, pole}, wynik);
}

bool BledneKomorki::Bledna(const QString &dzial, const QString &rozdzial, const QString &par, const QString &pole) const
{
    // POLE is itself part of the key, so a match counts even when the error row has no
    // description.
    return szukaj(dzial, rozdzial, par, pole, QStringLiteral("POLE")).isValid();
}

bool BledneKomorki::Bledna(const db::DataSet &wiersze, const QString &pole) const
{
    if (!wiersze.active() || wiersze.isEmpty())
        return false;
    return Bledna(tekstPolaKomorki(wiersze, QStringLiteral("DZIAL")), tekstPolaKomorki(wiersze, QStringLiteral("ROZDZIAL")),
                  tekstPolaKomorki(wiersze, QStringLiteral("PAR")), pole);
}

std::optional<QColor> BledneKomorki::Kolor(bool bledna, bool podswietlona)
{
    if (!bledna)
        return std::nullopt;
    return podswietlona ? QColor(0, 128, 0) : QColor(0, 255, 255);
}

std::optional<QColor> BledneKomorki::Kolor(const db::DataSet &wiersze, const QString &pole, bool podswietlona) const
{
    return Kolor(Bledna(wiersze, pole), podswietlona);
}

QString BledneKomorki::OpisBleduPola(const db::DataSet &wiersze, const QString &pole) const
{
    if (!wiersze.active() || wiersze.isEmpty())
        return {};
    const QVariant v = szukaj(tekstPolaKomorki(wiersze, QStringLiteral("DZIAL")), tekstPolaKomorki(wiersze, QStringLiteral("ROZDZIAL")),
                              tekstPolaKomorki(wiersze, QStringLiteral("PAR")), pole, QStringLiteral("OPIS"));
    // Both a cell without an error and an error whose OPIS is NULL end as an empty string.
    return v.isNull() ? QString() : v.toString();
}
