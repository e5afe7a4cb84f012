// The readers of Rb-27ZZ (revenue from commissioned tasks, one report per
// budget part of the grantor, kept in the plan under its own subtype) and of
// Rb-28nws (non-expiring expenditure).
#include "import/xml/TabelaXml.h"
#include "import/xml/TdtmImport.h"

#include "platform/db/Database.h"
#include "platform/db/Statement.h"

namespace import {

int TdtmImport::WczytajNWS(const ElementXml &raport, const OpisTypuSprawozdania &o)
{
    const QString &typ = o.kod;
    return CzytajRaport(
        raport, typ, elementySekcji(o), [&](const ElementXml &n) { return ZapiszNaglowek(n, typ, 0); },
        [&](const ElementXml &s, int id) {
            const OpisTypuSprawozdania::OdczytPaczki::Sekcja &opisSekcji = *sekcjaTypu(o, s.nazwa);
            TTabelaXml mapa;
            mapa.Dodaj(opisSekcji.kolumny);
            const QString dane = tabelaWierszy(opisSekcji.tabela);
            for (const ElementXml *p : s.dzieci()) {
                if (p->nazwa != QLatin1String("Pozycja"))
                    continue;
                Wiersz w{dane, {}};
                w.wartosci.insert(QStringLiteral("BUF_ID"), m_bufId);
                w.wartosci.insert(QStringLiteral("IDSPRAW"), id);
                PrzepiszWgMapy(mapa, *p, w);
                UstawPolaWspolne(w);
                zeroweKwoty(w);
                wstaw(w);
            }
        });
}

int TdtmImport::WczytajRbZZ(const ElementXml &raport, const OpisTypuSprawozdania &o)
{
    const QString &typ = o.kod;
    QString czesc = QStringLiteral("");   // the grantor's budget part, empty (not null) without one
    return CzytajRaport(
        raport, typ, elementySekcji(o),
        [&](const ElementXml &n) {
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
        },
        [&](const ElementXml &s, int id) {
            // The section's table, and the fixed values of its rows (the part of a DU row).
            const OpisTypuSprawozdania::OdczytPaczki::Sekcja &opisSekcji = *sekcjaTypu(o, s.nazwa);
            TTabelaXml mapa;
            mapa.Dodaj(opisSekcji.kolumny);
            const QString dane = tabelaWierszy(opisSekcji.tabela);
            for (const ElementXml *p : s.dzieci()) {
                if (p->nazwa != QLatin1String("Pozycja"))
                    continue;
                Wiersz w{dane, {}};
                for (qsizetype i = 0; i + 1 < opisSekcji.wartosci.size(); i += 2)
                    ustaw(w, opisSekcji.wartosci.at(i), opisSekcji.wartosci.at(i + 1));
                w.wartosci.insert(QStringLiteral("BUF_ID"), m_bufId);
                PrzepiszWgMapy(mapa, *p, w);
                w.wartosci.insert(QStringLiteral("IDSPRAW"), id);
                const QString rozdzial = w.wartosci.value(QStringLiteral("ROZDZIAL")).toString().trimmed();
                if (w.wartosci.value(QStringLiteral("DZIAL")).toString().trimmed().isEmpty() && !rozdzial.isEmpty())
                    ustaw(w, QStringLiteral("DZIAL"), rozdzial.left(3));
                ustaw(w, QStringLiteral("CZESC"), czesc);
                ustaw(w, QStringLiteral("STATUS"), QStringLiteral("0"));
                UstawPolaWspolne(w);
                zeroweKwoty(w);
                wstaw(w);
            }
        });
}

} // namespace import
