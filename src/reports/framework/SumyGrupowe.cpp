/*
 * Finds the current report versions of a group's members, either as a condition for a caller's SQL
 * or by running its own queries. The member list and the register condition are each written once,
 * so the sums, the version list and the counts all select by the same rules. The texts hold only
 * GRP_ parameter names, and `Wiaz` must supply their values before a statement runs. A parameter
 * added to a text therefore needs its entry in `Wiaz` too.
 */
#include "reports/framework/SumyGrupowe.h"
#include "reports/framework/NaglowkiSprawozdan.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"

namespace SumyGrupowe {

namespace {

// The members of the group in the period, the group itself left out. Group
// ids repeat across local governments sharing one database: the membership
// is the group's of this one (rows of older data without ID_JST still count).
#define CZLONKOWIE_GRUPY                                                                                                 \
    "FROM JBGRUPS g WHERE g.ID_GRUPY = :GRP_GRUPA AND g.ROK = :GRP_ROK AND g.OKRES = :GRP_OKRES "                        \
    "AND (g.ID_JST = :GRP_ID_JST OR g.ID_JST IS NULL) AND g.ID_JB <> :GRP_GRUPA"
const char *const kCzlonkowie = "SELECT g.ID_JB " CZLONKOWIE_GRUPY;

// Without `zPodtypem` the text has no GRP_PODTYP, and reports of any subtype match.
QString warunekRejestru(const QString &alias, bool zPodtypem)
{
    QString w = QStringLiteral("%1.ID_JST = :GRP_ID_JST AND %1.ROK = :GRP_ROK AND %1.OKRES = :GRP_OKRES "
                               "AND %1.OKRES2 = :GRP_OKRES2 AND %1.TYPSPR = :GRP_TYPSPR AND %1.CZAST = :GRP_CZAST")
                    .arg(alias);
    if (zPodtypem)
        w += QStringLiteral(" AND %1.PODTYP = :GRP_PODTYP").arg(alias);
    return w;
}

// The current versions of the members' reports: member ID_JB, IDSPRAW, WERSJA.
QString aktualneCzlonkow(bool zPodtypem)
{
    return QStringLiteral("SELECT a.ID_JB, a.IDSPRAW, a.WERSJA FROM JBSPRAWAKT a WHERE ")
        + warunekRejestru(QStringLiteral("a"), zPodtypem) + QStringLiteral(" AND a.ID_JB IN (")
        + QLatin1String(kCzlonkowie) + QStringLiteral(")");
}

} // namespace

// For a group without members the inner select is empty, so the condition holds for no row.
QString WarunekWersji(const QString &kolumnaIdspraw, bool zPodtypem)
{
    return kolumnaIdspraw + QStringLiteral(" IN (SELECT a.IDSPRAW FROM JBSPRAWAKT a WHERE ")
        + warunekRejestru(QStringLiteral("a"), zPodtypem) + QStringLiteral(" AND a.ID_JB IN (")
        + QLatin1String(kCzlonkowie) + QStringLiteral("))");
}

void Wiaz(db::Statement &zapytanie, const KluczSprawozdania &grupa)
{
    const QVariantMap wartosci{
        {QStringLiteral("GRP_GRUPA"), grupa.ID_JB},
        {QStringLiteral("GRP_ID_JST"), grupa.ID_JST},
        {QStringLiteral("GRP_ROK"), grupa.okres.ROK},
        {QStringLiteral("GRP_OKRES"), grupa.okres.OKRES},
        {QStringLiteral("GRP_OKRES2"), grupa.okres.OKRES2},
        {QStringLiteral("GRP_TYPSPR"), grupa.TYPSPR},
        {QStringLiteral("GRP_CZAST"), grupa.CZAST},
        {QStringLiteral("GRP_PODTYP"), grupa.PODTYP},
    };
    // The statements use different subsets of these names: the member count in `Policz` has no
    // GRP_TYPSPR, for example, so names a statement lacks are skipped.
    for (auto it = wartosci.cbegin(); it != wartosci.cend(); ++it)
        if (zapytanie.indexOf(it.key()) >= 0)
            zapytanie.bind(it.key(), it.value());
}

QVector<int> WersjeCzlonkow(db::Database &baza, const KluczSprawozdania &grupa, bool zPodtypem)
{
    db::Statement s(baza, aktualneCzlonkow(zPodtypem) + QStringLiteral(" ORDER BY a.ID_JB"));
    Wiaz(s, grupa);
    s.exec();
    QVector<int> wersje;
    while (s.next())
        if (!s.value(1).isNull())
            wersje.append(s.value(1).toInt());
    return wersje;
}

Liczniki Policz(db::Database &baza, const KluczSprawozdania &grupa, bool zPodtypem)
{
    Liczniki l;
    {
        // DISTINCT counts a member once even when JBGRUPS lists it twice, such as in one row with
        // ID_JST and another without.
        db::Statement s(baza, QStringLiteral("SELECT COUNT(DISTINCT g.ID_JB) " CZLONKOWIE_GRUPY));
        Wiaz(s, grupa);
        l.jednostek = s.scalar().toInt();
    }
    // A member counts as reporting once its current version holds data
    // (version 0 or later); a begun working version (-1) is still missing.
    db::Statement s(baza, QStringLiteral("SELECT c.ID_JB, c.WERSJA, h.DATAZAK FROM (") + aktualneCzlonkow(zPodtypem)
                              + QStringLiteral(") c LEFT JOIN JBSPRAWOZD h ON h.IDSPRAW = c.IDSPRAW"));
    Wiaz(s, grupa);
    s.exec();
    int zgloszone = 0;
    QVector<int> policzone;
    // A member can come up more than once, for instance with reports of several subtypes. Its
    // first row with version 0 or later counts, and that row alone decides whether it is
    // unfinished. The left join keeps a version in the result even if it has no JBSPRAWOZD row.
    while (s.next()) {
        const int idJb = s.value(0).toInt();
        if (policzone.contains(idJb) || s.value(1).isNull() || s.value(1).toInt() < 0)
            continue;
        policzone.append(idJb);
        ++zgloszone;
        if (!NaglowkiSprawozdan::Zatwierdzona(s.value(2).toDate()))
            ++l.niezakonczonych;
    }
    // Of 5 members, say 3 have a version of 0 or later, one has -1 and one has no row:
    // `brakujacych` is 5 - 3 = 2. The -1 member is not also counted in `niezakonczonych`.
    l.brakujacych = l.jednostek - zgloszone;
    return l;
}

} // namespace SumyGrupowe
