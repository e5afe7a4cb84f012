#include "reports/framework/SlownikiKlasyfikacji.h"

#include "platform/db/Query.h"

namespace {

const QString &tekstRozdzialow()
{
    static const QString t = QStringLiteral(
        "SELECT * FROM S_ROZDZ WHERE DPOCZ <= :DKON AND DKON >= :DKON AND DZIAL = :DZIAL ORDER BY ROZDZIAL");
    return t;
}

QString dzialLubBrak(const QString &dzial)
{
    return dzial.isEmpty() ? QStringLiteral("000") : dzial;
}

} // namespace

void SlownikiKlasyfikacji::otworz(db::Query &q) const
{
    q.close();
    q.setDatabase(&m_baza);
    if (db::Param *p = q.params().findParam(QStringLiteral("DKON")))
        p->setValue(m_dzien);
    q.open();
}

void SlownikiKlasyfikacji::otworzDzialy(db::Query &q) const
{
    q.close();
    q.setSql(QStringLiteral("SELECT * FROM S_DZIAL WHERE DPOCZ <= :DKON AND DKON >= :DKON ORDER BY DZIAL"));
    otworz(q);
}

void SlownikiKlasyfikacji::otworzGrupyParagrafow(db::Query &q) const
{
    q.close();
    q.setSql(QStringLiteral("SELECT * FROM S_GRPAR ORDER BY KOD_GRPAR"));
    otworz(q);
}

void SlownikiKlasyfikacji::otworzParagrafy(db::Query &q, const QString &tabela, const QString &kodJst) const
{
    q.close();
    // `tabela` is one of the two dictionary names; the JST kind goes in as a pattern value.
    q.setSql(QStringLiteral("SELECT * FROM %1 WHERE DPOCZ <= :DKON AND DKON >= :DKON AND GPW LIKE :GPW ORDER BY PAR")
                 .arg(tabela));
    db::Param &gpw = q.paramByName(QStringLiteral("GPW"));
    gpw.setDataType(db::FieldType::Unknown);
    gpw.setValue(QLatin1Char('%') + (kodJst.isEmpty() ? m_typJst : kodJst) + QLatin1Char('%'));
    otworz(q);
}

void SlownikiKlasyfikacji::otworzParagrafyDochodow(db::Query &q, const QString &kodJst) const
{
    otworzParagrafy(q, QStringLiteral("S_PARD"), kodJst);
}

void SlownikiKlasyfikacji::otworzParagrafyWydatkow(db::Query &q, const QString &kodJst) const
{
    otworzParagrafy(q, QStringLiteral("S_PARW"), kodJst);
}

void SlownikiKlasyfikacji::otworzParagrafyDochodow4(db::Query &q) const
{
    q.close();
    q.setSql(QStringLiteral("SELECT * FROM S_PARD4 ORDER BY PAR4"));
    otworz(q);
}

void SlownikiKlasyfikacji::otworzParagrafyWydatkow4(db::Query &q) const
{
    q.close();
    q.setSql(QStringLiteral("SELECT * FROM S_PARW4 ORDER BY PAR4"));
    otworz(q);
}

void SlownikiKlasyfikacji::otworzRozdzialy(db::Query &q, const QString &dzial) const
{
    const QString szukany = dzialLubBrak(dzial);
    if (q.active() && q.sqlText() == tekstRozdzialow() && q.database() == &m_baza) {
        const db::Param *p = q.params().findParam(QStringLiteral("DZIAL"));
        if (p && p->value().toString() == szukany)
            return;
    }
    q.close();
    q.setSql(tekstRozdzialow());
    db::Param &p = q.paramByName(QStringLiteral("DZIAL"));
    p.setDataType(db::FieldType::Unknown);
    p.setValue(szukany);
    otworz(q);
}
