/*
 * Runs SQL with values matched by parameter name, either through a short-lived statement or
 * through a query the caller keeps. `wiaz` does the matching for `wykonaj` and `pierwszyWiersz`,
 * and `wartosc` builds on the latter; `otworz` repeats the matching on the query's own parameters.
 */
#include "reports/framework/SqlSprawozdan.h"

#include "platform/db/Query.h"
#include "platform/db/Statement.h"

namespace SqlSprawozdan {

void wiaz(db::Statement &st, const Parametry &p)
{
    for (const auto &[nazwa, wartosc] : p) {
        const int i = st.indexOf(nazwa);
        // A negative index means the statement lacks that name, so the eight values of
        // `kluczSprawozdania` can also serve a statement that uses only ROK.
        if (i >= 0)
            st.bind(i, wartosc);
    }
}

int wykonaj(db::Database &baza, const QString &sql, const Parametry &p)
{
    db::Statement st(baza, sql);
    wiaz(st, p);
    return st.execute();
}

QVariantList pierwszyWiersz(db::Database &baza, const QString &sql, const Parametry &p)
{
    db::Statement st(baza, sql);
    wiaz(st, p);
    st.exec();
    QVariantList wiersz;
    if (st.next()) {
        const int n = int(st.columns().size());
        for (int i = 0; i < n; ++i)
            wiersz << st.value(i);
    }
    st.reset();
    return wiersz;
}

QVariant wartosc(db::Database &baza, const QString &sql, const Parametry &p)
{
    // QList::value gives an invalid QVariant when the list is empty, so a missing row needs no
    // check.
    return pierwszyWiersz(baza, sql, p).value(0);
}

void otworz(db::Query &q, db::Database &baza, const QString &sql, const Parametry &p)
{
    q.close();
    q.setDatabase(&baza);
    q.setSql(sql);
    for (const auto &[nazwa, wartosc] : p) {
        // Parameters are looked up after setSql so that the names are those of the new statement.
        if (db::Param *par = q.params().findParam(nazwa)) {
            par->setDataType(db::FieldType::Unknown);
            par->setValue(wartosc);
        }
    }
    q.open();
}

Parametry kluczOkresu(const KluczSprawozdania &k)
{
    return {{QStringLiteral("ID_JST"), k.ID_JST},
            {QStringLiteral("ID_JB"), k.ID_JB},
            {QStringLiteral("ROK"), k.okres.ROK},
            {QStringLiteral("OKRES"), k.okres.OKRES},
            {QStringLiteral("OKRES2"), k.okres.OKRES2}};
}

Parametry kluczSprawozdania(const KluczSprawozdania &k)
{
    return kluczOkresu(k)
        + Parametry{{QStringLiteral("TYPSPR"), k.TYPSPR},
                    {QStringLiteral("PODTYP"), k.PODTYP},
                    {QStringLiteral("CZAST"), k.CZAST}};
}

} // namespace SqlSprawozdan
