/*
 * Rewrites SQL so that it reads the BUF_ copies of the listed tables. The text is first brought to
 * upper case with blanks for line breaks, which lets plain text searches find whole names between
 * delimiters. BufferizeFromClause changes the FROM part, and BufferizeSql builds on it to change
 * names and qualifiers elsewhere. Both take their name pairs from the shared list in uslugi(),
 * which UstawTabeleTypow replaces as a whole.
 */
#include "core/uBufor.h"

#include "platform/base/Uslugi.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

#include <QObject>

namespace uBufor {

namespace {

const QString kBlank = QStringLiteral(" ");

// Line breaks become blanks and a..z become A..Z; nothing else changes.
QString normalizuj(const QString &sql)
{
    QString s = sql;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("  "));
    for (QChar &c : s) {
        if (c == u'\r' || c == u'\n')
            c = u' ';
        else if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return s;
}

// Replaces the pattern until it occurs no more (occurrences may share their
// delimiters, which one pass of replace() would miss).
void zamienWszystkie(QString &s, const QString &wzorzec, const QString &nowy)
{
    // Ends only because the new text never contains the pattern: " BUF_JBOBS " has no " JBOBS " in
    // it, which also keeps a name from being prefixed twice.
    while (s.contains(wzorzec))
        s.replace(wzorzec, nowy);
}

void przepiszCzescFrom(QString &from, const QString &tabela, const QString &bufor, bool konczyTekst)
{
    // Requiring a delimiter on both sides keeps JBSPRAWOZD from matching inside JBSPRAWOZDPODPISY.
    // The ".DB" suffix is dropped with the replacement.
    for (const QString &przed : {kBlank, QStringLiteral(",")}) {
        for (const QString &po : {kBlank, QStringLiteral(",")}) {
            zamienWszystkie(from, przed + tabela + po, przed + bufor + po);
            zamienWszystkie(from, przed + tabela + QStringLiteral(".DB") + po, przed + bufor + po);
        }
        // A name that ends the statement.
        if (konczyTekst) {
            for (const QString &koniec : {tabela, tabela + QStringLiteral(".DB")}) {
                if (from.endsWith(przed + koniec)) {
                    from.chop(koniec.size());
                    from += bufor;
                }
            }
        }
    }
}

} // namespace

const QStringList &TabeleWspolne()
{
    static const QStringList tabele{QStringLiteral("JBSPRAWOZD"), QStringLiteral("JBSPRAWPLAN"), QStringLiteral("JBOBS"),
                                    QStringLiteral("JBDOP"),      QStringLiteral("JBBLEDY"),     QStringLiteral("JBUWAGI"),
                                    QStringLiteral("JBSPRAWOZDPODPISY")};
    return tabele;
}

void UstawTabeleTypow(const QStringList &tabele)
{
    QStringList wszystkie = TabeleWspolne();
    for (const QString &n : tabele)
        if (!wszystkie.contains(n))
            wszystkie << n;
    auto &pary = uslugi().daj<TabeleTypowBufora>().pary;
    pary.clear();
    for (const QString &n : wszystkie)
        pary.append({n, QStringLiteral("BUF_") + n});
}

const QList<std::pair<QString, QString>> &TabeleBufora()
{
    // Nothing declared yet: the shared tables alone.
    if (uslugi().daj<TabeleTypowBufora>().pary.isEmpty())
        UstawTabeleTypow({});
    return uslugi().daj<TabeleTypowBufora>().pary;
}

QString BufferizeFromClause(const QString &sql)
{
    const QString s = normalizuj(sql);
    QString glowa, from, ogon;
    // In "SELECT * FROM JBOBS WHERE ROK=1" p is 8 and w is 19, so the middle part is " FROM JBOBS
    // " with the blank before WHERE kept; without it the last table would lack its closing
    // delimiter. Text without " FROM " is treated wholly as the middle part.
    const qsizetype p = s.indexOf(QStringLiteral(" FROM "));
    if (p < 0) {
        from = s;
    } else {
        glowa = s.left(p);
        const qsizetype w = s.indexOf(QStringLiteral(" WHERE "), p + 5);
        if (w < 0) {
            from = s.mid(p);
        } else {
            from = s.mid(p, w + 1 - p);
            ogon = s.mid(w + 1);
        }
    }
    for (const auto &[tabela, bufor] : TabeleBufora())
        przepiszCzescFrom(from, tabela, bufor, ogon.isEmpty());
    return glowa + from + ogon;
}

QString BufferizeSql(const QString &sql)
{
    QString s = BufferizeFromClause(sql);
    // The characters that may stand before a qualified name, so "=JBOBS.ROK" becomes
    // "=BUF_JBOBS.ROK".
    static const QString przedKwalifikatorem = QStringLiteral(" ,+-=(><|");
    for (const auto &[tabela, bufor] : TabeleBufora()) {
        zamienWszystkie(s, kBlank + tabela + kBlank, kBlank + bufor + kBlank);
        for (const QChar c : przedKwalifikatorem)
            zamienWszystkie(s, c + tabela + u'.', c + bufor + u'.');
    }
    return s;
}

void BufferizeModuleQueries(QObject *modul, int /*bufId*/)
{
    if (!modul)
        return;
    // The search is recursive, so queries owned by the module's child objects are rewritten too.
    for (db::Query *q : modul->findChildren<db::Query *>())
        q->setSql(BufferizeFromClause(q->sqlText()));
}

} // namespace uBufor
