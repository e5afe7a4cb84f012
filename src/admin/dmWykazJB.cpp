/*
 * Builds the data sets for two printouts, units and unit groups, and hands them to a report. Both
 * preparing functions take the same path: the template is checked and loaded, the rows pass
 * through ZbiorJednostek, and the result is registered with the report's engine under a fixed
 * name. If the template does not load, they return false before reading or registering any data.
 */
#include "admin/dmWykazJB.h"

#include "admin/dmZarzGrpJB.h"
#include "admin/dmZarzadzJB.h"
#include "platform/ui/DialogService.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/TRaportJB.h"

namespace dmWykazJB {

namespace {

const QString kWykazJednostek = QStringLiteral("frWykazJB.frf");
const QString kWykazGrup = QStringLiteral("frWykazGrupJB.frf");

// A missing key and a null value both come back as an empty string; trimming makes a padded value
// count by its real length.
QString tekst(const QVariantMap &w, const char *pole)
{
    const QVariant v = w.value(QString::fromLatin1(pole));
    return v.isNull() ? QString() : v.toString().trimmed();
}

bool wczytaj(TRaportJB &raport, const QString &nazwa)
{
    if (SzablonyWydrukow::Sciezka(nazwa).isEmpty()) {
        ui::dialogs().messageDialog(ui::DialogKind::Error,
                                    QStringLiteral("Brak pliku definiującego wydruk \r(") + nazwa + QLatin1Char(')'));
        return false;
    }
    return raport.WczytajWydruk(nazwa);
}

} // namespace

druk::ZbiorDanych ZbiorJednostek(const QList<QVariantMap> &wiersze)
{
    // A QVariantMap orders its keys; the column set is the union of the rows'.
    QStringList pola;
    // Rows need not share one column set: a group member without a JBDOP row carries little more
    // than its ID_JB, so the first row alone could miss columns.
    for (const QVariantMap &w : wiersze)
        for (auto it = w.constBegin(); it != w.constEnd(); ++it)
            if (!pola.contains(it.key(), Qt::CaseInsensitive))
                pola << it.key();
    QStringList kolumny;
    for (const QString &p : std::as_const(pola))
        kolumny << p.toUpper();
    kolumny << QStringLiteral("R1") << QStringLiteral("R2");
    druk::ZbiorDanych z(kolumny);
    for (const QVariantMap &w : wiersze) {
        QVector<QVariant> r;
        r.reserve(kolumny.size());
        // A column absent from this row gives an empty QVariant, which keeps the cells in step
        // with kolumny; R1 and R2 must follow last, in that order.
        for (const QString &p : std::as_const(pola))
            r << w.value(p);
        r << (TdtmZarzadzJB::SprawdzRegon(tekst(w, "REGON")) != 0 ? QStringLiteral("!") : QString());
        r << (tekst(w, "REGON_2").size() != 5 ? QStringLiteral("!") : QString());
        z.dodajWiersz(std::move(r));
    }
    return z;
}

bool PrzygotujWykazJednostek(TRaportJB &raport, const QList<QVariantMap> &jednostki)
{
    if (!wczytaj(raport, kWykazJednostek))
        return false;
    raport.Silnik.ustawZbior(QStringLiteral("Tbl_JBDop"), ZbiorJednostek(jednostki));
    return true;
}

bool PrzygotujWykazGrup(TRaportJB &raport, const TdtmZarzGrpJB &grupy)
{
    if (!wczytaj(raport, kWykazGrup))
        return false;
    QList<QVariantMap> naglowki = grupy.Grupy();
    QList<QVariantMap> czlonkowie;
    QList<int> przeczytane;
    for (QVariantMap &g : naglowki) {
        const int id = g.value(QStringLiteral("ID_JB")).toInt();
        // Set before the duplicate test, so that later versions of a group carry the link to its
        // members too.
        g.insert(QStringLiteral("ID_GRUPY"), id);
        if (przeczytane.contains(id))   // a group's later versions share its members
            continue;
        przeczytane << id;
        for (QVariantMap c : grupy.JednostkiGrupy(id)) {
            c.insert(QStringLiteral("ID_GRUPY"), id);
            czlonkowie << c;
        }
    }
    raport.Silnik.ustawZbior(QStringLiteral("tblJBDop"), ZbiorJednostek(naglowki));
    raport.Silnik.ustawZbior(QStringLiteral("tblJBGrups"), ZbiorJednostek(czlonkowie));
    return true;
}

} // namespace dmWykazJB
