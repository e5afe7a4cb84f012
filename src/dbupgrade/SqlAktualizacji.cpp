#include "dbupgrade/SqlAktualizacji.h"

#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/SqlExec.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace aktualizacja {

namespace {

QSqlQuery przygotuj(db::Database &baza, const QString &sql, const QVariantList &wartosci)
{
    QSqlQuery q(baza.qdb());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        baza.throwError(q.lastError(), sql);
    for (int i = 0; i < wartosci.size(); ++i)
        q.bindValue(i, db::detail::toStorage(baza.engine(), wartosci.at(i)));
    if (!q.exec())
        baza.throwError(q.lastError(), sql);
    return q;
}

bool zmianaStruktury(const QString &sql)
{
    static const QRegularExpression ddl(QStringLiteral("^\\s*(CREATE|ALTER|DROP|RECREATE)\\b"), QRegularExpression::CaseInsensitiveOption);
    return ddl.match(sql).hasMatch();
}

} // namespace

int Wykonaj(db::Database &baza, const QString &sql, const QVariantList &wartosci)
{
    QVariantList v;
    v.reserve(wartosci.size());
    for (const QVariant &w : wartosci)
        v << db::detail::toStorage(baza.engine(), w);
    if (baza.isServer() && baza.inTransaction() && zmianaStruktury(sql)) {
        // The server uses a new structure only after the transaction that
        // made it: what ran before is committed, the change is committed on
        // its own, and a new transaction takes the statements after it.
        baza.commit();
        struct Wznow {
            db::Database &b;
            ~Wznow()
            {
                try {
                    b.startTransaction();
                } catch (...) {
                }
            }
        } wznow{baza};
        return baza.execute(sql, v);
    }
    return baza.execute(sql, v);
}

bool WykonajCicho(db::Database &baza, const QString &sql, const QVariantList &wartosci)
{
    try {
        Wykonaj(baza, sql, wartosci);
        return true;
    } catch (const Exception &) {
        return false;
    }
}

QList<QVariantList> Wybierz(db::Database &baza, const QString &sql, const QVariantList &wartosci)
{
    QSqlQuery q = przygotuj(baza, sql, wartosci);
    QList<QVariantList> out;
    const int n = q.record().count();
    while (q.next()) {
        QVariantList w;
        w.reserve(n);
        for (int i = 0; i < n; ++i)
            w << q.value(i);
        out << w;
    }
    return out;
}

QVariant Wartosc(db::Database &baza, const QString &sql, const QVariantList &wartosci)
{
    QSqlQuery q = przygotuj(baza, sql, wartosci);
    if (!q.next())
        return QVariant();
    return q.value(0);
}

QString Tekst(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    QString s = v.toString();
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

QStringList KolumnyTabeli(db::Database &baza, const QString &tabela)
{
    const QString nazwa = db::Database::storageTableName(tabela);
    QStringList out;
    if (baza.isServer()) {
        const auto wiersze = Wybierz(baza,
                                     QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                                                    "WHERE RDB$RELATION_NAME = ? ORDER BY RDB$FIELD_POSITION"),
                                     {nazwa});
        for (const auto &w : wiersze)
            out << Tekst(w.value(0)).trimmed().toUpper();
        return out;
    }
    QSqlQuery q(baza.qdb());
    if (!q.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(nazwa)))
        baza.throwError(q.lastError(), QStringLiteral("PRAGMA table_info"));
    while (q.next())
        out << q.value(1).toString().toUpper();
    return out;
}

bool MaKolumne(db::Database &baza, const QString &tabela, const QString &kolumna)
{
    return KolumnyTabeli(baza, tabela).contains(kolumna.trimmed().toUpper());
}

bool MaTabele(db::Database &baza, const QString &tabela)
{
    const QString nazwa = db::Database::storageTableName(tabela);
    if (nazwa.isEmpty())
        return false;
    const QVariant v = baza.isServer()
        ? Wartosc(baza, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"), {nazwa})
        : Wartosc(baza, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND upper(name) = ?"), {nazwa});
    return v.toInt() > 0;
}

bool MaIndeks(db::Database &baza, const QString &indeks)
{
    const QString nazwa = indeks.trimmed().toUpper();
    const QVariant v = baza.isServer()
        ? Wartosc(baza, QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?"), {nazwa})
        : Wartosc(baza, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND upper(name) = ?"), {nazwa});
    return v.toInt() > 0;
}

void WTransakcji(db::Database &baza, const std::function<void()> &praca)
{
    if (baza.inTransaction()) {
        praca();
        return;
    }
    baza.startTransaction();
    try {
        praca();
    } catch (...) {
        try {
            baza.rollback();
        } catch (...) {
            // The failure of the work is the one to report.
        }
        throw;
    }
    baza.commit();
}

} // namespace aktualizacja
