#include "dbupgrade/SqlAktualizacji.h"

#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Introspection.h"
#include "platform/db/Statement.h"

#include <QRegularExpression>

namespace aktualizacja {

namespace {

bool zmianaStruktury(const QString &sql)
{
    static const QRegularExpression ddl(QStringLiteral("^\\s*(CREATE|ALTER|DROP|RECREATE)\\b"), QRegularExpression::CaseInsensitiveOption);
    return ddl.match(sql).hasMatch();
}

} // namespace

int Wykonaj(db::Database &baza, const QString &sql, const QVariantList &wartosci)
{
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
        return db::execute(baza, sql, wartosci);
    }
    return db::execute(baza, sql, wartosci);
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
    return db::selectRows(baza, sql, wartosci);
}

QVariant Wartosc(db::Database &baza, const QString &sql, const QVariantList &wartosci)
{
    return db::scalar(baza, sql, wartosci);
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
    return baza.structure().columnNames(tabela);
}

bool MaKolumne(db::Database &baza, const QString &tabela, const QString &kolumna)
{
    return baza.structure().hasColumn(tabela, kolumna);
}

bool MaTabele(db::Database &baza, const QString &tabela)
{
    return !db::Database::storageTableName(tabela).isEmpty() && baza.structure().tableExists(tabela);
}

bool MaIndeks(db::Database &baza, const QString &indeks)
{
    return baza.structure().indexExists(indeks);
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
