/*
 * Answers the enabling questions from the session's data sets and from JBS_TYPOKR and JBDOP. The
 * owed types come from one process-wide copy, refilled when the period, the JST kind or the 10381
 * flag differs from the kept one. The year rule for "U" is applied to each answer and is not part
 * of that copy. Changed JBS_TYPOKR rows show up in the owed types only after such a refill or
 * ZapomnijTypyOkresu. The other two questions keep nothing between calls.
 */
#include "core/UprawnieniaOkna.h"

#include "core/dmMainJB.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"

namespace {

// okres, typJst and jst10381 are the key under which typy was read, and count only while wczytane
// is true; odczyty survives every reset.
struct TypyOkresu {
    bool wczytane = false;
    QString okres;
    QString typJst;
    bool jst10381 = false;
    QSet<QString> typy;
    int odczyty = 0;
};

TypyOkresu &kopia()
{
    static TypyOkresu k;
    return k;
}

// For callers that must run a query: throws instead of handing back a null module.
TdtmMainJB &sesja()
{
    TdtmMainJB *m = dmMainJB::dtmMainJB();
    if (!m)
        throw EDatabaseError(QStringLiteral("Brak modułu sesji bazy danych."));
    return *m;
}

QString poleSesji(const char *pole)
{
    const TdtmMainJB *m = dmMainJB::dtmMainJB();
    if (!m || !m->MemMain->active() || m->MemMain->isEmpty())
        return {};
    return m->MemMain->fieldByName(QLatin1String(pole)).asString();
}

// Unlike poleSesji, this uses findField, so a parameter set without the column reads as empty.
QString poleInstalacji(const char *pole)
{
    const TdtmMainJB *m = dmMainJB::dtmMainJB();
    if (!m || !m->rxqrParams->active() || m->rxqrParams->isEmpty())
        return {};
    const db::Field *f = m->rxqrParams->findField(QLatin1String(pole));
    return f ? f->asString() : QString();
}

bool jst10381()
{
    return poleInstalacji("IDJST").trimmed() == QLatin1String("10381");
}

const QSet<QString> &typyOkresu(const QString &kodOkresu)
{
    TypyOkresu &k = kopia();
    const QString okres = kodOkresu.isEmpty() ? dmMainJB::OkresSesji() : kodOkresu;
    const QString typJst = poleSesji("TYPJST");
    const bool s10381 = jst10381();
    if (k.wczytane && k.okres == okres && k.typJst == typJst && k.jst10381 == s10381)
        return k.typy;
    // Cleared before the query, so that an exception from it leaves no half-filled set marked as
    // read.
    k.wczytane = false;
    k.typy.clear();
    db::Query q(nullptr, sesja().DB_JB.get());
    q.setSql(QStringLiteral("SELECT TYPSPR, GMPW FROM JBS_TYPOKR WHERE OKRES = :OKRES"));
    q.paramByName(QStringLiteral("OKRES")).setAsString(okres);
    q.open();
    ++k.odczyty;
    for (q.first(); !q.eof(); q.next()) {
        const QString gmpw = q.fieldByName(QStringLiteral("GMPW")).asString();
        if (gmpw.contains(typJst) || (s10381 && gmpw.contains(QLatin1Char('S'))))
            k.typy.insert(q.fieldByName(QStringLiteral("TYPSPR")).asString());
    }
    k.okres = okres;
    k.typJst = typJst;
    k.jst10381 = s10381;
    k.wczytane = true;
    return k.typy;
}

} // namespace

namespace UprawnieniaOkna {

bool TypWRoku(const QString &typ, const QString &rok)
{
    // Compared as text: "03" sorts before "04" and keeps "U", while "04" and "10" drop it; other
    // types pass in any year.
    return !(typ == QLatin1String("U") && rok.compare(QLatin1String("04")) >= 0);
}

bool TypSprWOkresie(const QString &typ, const QString &kodOkresu)
{
    if (!TypWRoku(typ, dmMainJB::RokSesji()))
        return false;
    return typyOkresu(kodOkresu).contains(typ);
}

QSet<QString> TypySprWOkresie(const QString &kodOkresu)
{
    // A copy, since typyOkresu returns the shared set: filtering that one would lose "U" for a
    // later question under another session year.
    QSet<QString> t = typyOkresu(kodOkresu);
    t.removeIf([rok = dmMainJB::RokSesji()](const QString &typ) { return !TypWRoku(typ, rok); });
    return t;
}

void ZapomnijTypyOkresu()
{
    kopia().wczytane = false;
    kopia().typy.clear();
}

int LiczbaOdczytowTypowOkresu()
{
    return kopia().odczyty;
}

bool PrzekazujPuste(const QString &typ)
{
    db::Query q(nullptr, sesja().DB_JB.get());
    q.setSql(QStringLiteral("SELECT PRZEKPUSTE FROM JBS_TYPOKR WHERE OKRES = :OKRES AND OKRES2 = :OKRES2 AND TYPSPR = :TYPSPR"));
    q.paramByName(QStringLiteral("OKRES")).setAsString(dmMainJB::OkresSesji());
    q.paramByName(QStringLiteral("OKRES2")).setAsInteger(poleSesji("Okres2").toInt());
    q.paramByName(QStringLiteral("TYPSPR")).setAsString(typ);
    q.open();
    // A missing row and a value other than "1" both fall through to the TYPJST test.
    if (!q.isEmpty() && q.fieldByName(QStringLiteral("PRZEKPUSTE")).asString() == QLatin1String("1"))
        return true;
    return poleSesji("TYPJST") == QLatin1String("Z");
}

bool JednostkaEdytowalna()
{
    const TdtmMainJB *m = dmMainJB::dtmMainJB();
    // Without an open session row there is no unit to look up, so the answer is true and no query
    // runs.
    if (!m || !m->MemMain->active() || m->MemMain->isEmpty())
        return true;
    db::Query q(nullptr, m->DB_JB.get());
    q.setSql(QStringLiteral("SELECT EDYCJA FROM JBDOP WHERE ID_JB = :ID_JB AND ID_JST = :ID_JST ORDER BY HISTORIA"));
    q.paramByName(QStringLiteral("ID_JB")).setAsInteger(m->MemMain->fieldByName(QStringLiteral("ID_JB")).asInteger());
    q.paramByName(QStringLiteral("ID_JST")).setAsInteger(m->MemMain->fieldByName(QStringLiteral("ID_JST")).asInteger());
    q.open();
    if (q.isEmpty())
        return true;
    q.last();
    return q.fieldByName(QStringLiteral("EDYCJA")).asString() != QLatin1String("N");
}

} // namespace UprawnieniaOkna
