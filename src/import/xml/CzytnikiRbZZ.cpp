// The header of a report whose elements of one budget part of the grantor
// make one report (Rb-27ZZ: revenue from commissioned tasks, kept in the
// plan under its own subtype).
#include "import/xml/TabelaXml.h"
#include "import/xml/TdtmImport.h"

#include "platform/db/Database.h"
#include "platform/db/Statement.h"

namespace import {

int TdtmImport::NaglowekCzesciLaczonej(const ElementXml &raport, const ElementXml &n, const QString &typ, QString &czesc)
{
    if (const ElementXml *d = n.potomek(QStringLiteral("DysponentDotacji")))
        czesc = d->tekst().trimmed();
    // A report of a budget part already read joins that report: one
    // header and one plan row per unit and budget part.
    const int podtyp = ZnajdzPlan(typ, czesc);
    if (podtyp) {
        QString sql = QStringLiteral("SELECT MIN(IDSPRAW) FROM %1 WHERE BUF_ID=? AND ROK=? AND OKRES=? AND ID_JST=? "
                                     "AND TYPSPR=? AND PODTYP=? AND CZAST=0")
                          .arg(tabela(QStringLiteral("SPRAWOZD")));
        QVariantList w = {m_bufId, m_rok, m_okres, m_idJst, typ, podtyp};
        if (m_idJb < 0) {
            sql += QStringLiteral(" AND ID_JB=?");
            w << m_idJb;
        }
        const QVariant id = db::scalar(m_bufor, sql, w);
        if (!id.isNull()) {
            zdarzenie(typ,
                      QStringLiteral("sprawozdanie \"%1\" części budżetowej \"%2\" jest w buforze; jego pozycje dołączono "
                                     "do wczytanego wcześniej.")
                          .arg(raport.nazwa, czesc),
                      &n);
            return id.toInt();
        }
    }
    const int id = ZapiszNaglowek(n, typ, 0);
    const int plan = podtyp ? podtyp : ZapiszPlan(typ, czesc);
    m_bufor.execute(QStringLiteral("UPDATE %1 SET PODTYP=? WHERE IDSPRAW=? AND BUF_ID=?").arg(tabela(QStringLiteral("SPRAWOZD"))),
                    {plan, id, m_bufId});
    return id;
}

} // namespace import
