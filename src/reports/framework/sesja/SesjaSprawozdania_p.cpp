#include "reports/framework/sesja/SesjaSprawozdania_p.h"

#include "core/dmMainJB.h"
#include "core/uTypySpr.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/sesja/UslugiSesjiSprawozdan.h"
#include "platform/base/Errors.h"
#include "platform/base/Uslugi.h"
#include "platform/db/MemTable.h"

#include <QStringList>

namespace uRTUtilsJB::sesja_p {

TdtmSprawJB &modul()
{
    TdtmSprawJB *m = dtmSprawJB();
    if (!m)
        throw EAbort();
    return *m;
}

db::MemTable &naglowek()
{
    db::MemTable *h = modul().MemSprawozd;
    if (!h->active() || h->isEmpty())
        throw EAbort();
    return *h;
}

db::DataSet *skladnik(const TdtmSprawJB &m, const QString &nazwa)
{
    for (db::DataSet *ds : m.findChildren<db::DataSet *>())
        if (ds->objectName().compare(nazwa, Qt::CaseInsensitive) == 0)
            return ds;
    return nullptr;
}

bool noweFormularzeN()
{
    if (const TdtmSprawJB *m = dtmSprawJB()) {
        const QDate koniec = m->Kontekst().DKON;
        if (koniec.isValid())
            return koniec >= QDate(2008, 1, 1);
    }
    return dmMainJB::JestOkresNowychFormularzy(QStringLiteral("N"));
}

QString nazwaKomponentu(const QString &typ)
{
    QString n = QStringLiteral("Mem") + typ + (typ.size() == 1 ? QStringLiteral("2") : QString());
    if (n == QLatin1String("MemN2") && noweFormularzeN())
        n = QStringLiteral("MemN21");
    else if (n == QLatin1String("MemPRBZ"))
        n = QStringLiteral("MemPRBZE");
    else if (n == QLatin1String("MemZN"))
        n = QStringLiteral("MemZN2");
    else if (n.compare(QLatin1String("MEMUN"), Qt::CaseInsensitive) == 0
             || n.compare(QLatin1String("MEMUZ"), Qt::CaseInsensitive) == 0)
        n = QStringLiteral("MemUNZ");
    return n;
}

QVector<QPair<QString, QString>> zrodlaWeryfikacji(const QString &typ)
{
    using Z = QVector<QPair<QString, QString>>;
    auto p = [](const char *a, const char *b) { return qMakePair(QString::fromLatin1(a), QString::fromLatin1(b)); };
    if (typ == QLatin1String("D") || typ == QLatin1String("W"))
        return Z{p("D2", "MemD2"), p("W2", "MemW2")};
    if (typ == QLatin1String("N") && noweFormularzeN())
        return Z{p("N21", "MemN21"), p("N21B", "MemN21B")};
    if (typ == QLatin1String("ZN"))
        return Z{p("ZN2", "MemZN2"), p("ZN2N", "MemZN2N")};
    if (typ == QLatin1String("Z") || typ == QLatin1String("N"))
        return Z{p("Z2", "MemZ2"), p("Z2KP", "MemZ2KP"), p("N2", "MemN2")};
    if (uTypySpr::JestRB(typ))
        return Z{p("Rb30", "MemRB30"), p("Rb31", "MemRB31"), p("Rb32", "MemRB32"), p("Rb33", "MemRB33")};
    if (typ == QLatin1String("PRBZ") || typ == QLatin1String("PRBN"))
        return Z{p("PRBN", "MemPRBN")};
    if (typ == QLatin1String("P") || typ == QLatin1String("U"))
        return Z{p("P2", "MemP2"), p("U2", "MemU2")};
    if (typ == QLatin1String("ST"))
        return Z{p("ST", "MemST")};
    return {};
}

QStringList tabeleDodatkowe(const QString &typ)
{
    if (typ == QLatin1String("N") && noweFormularzeN())
        return {QStringLiteral("MemN21B")};
    if (typ == QLatin1String("ZN"))
        return {QStringLiteral("MemZN2N")};
    if (typ == QLatin1String("Z"))
        return {QStringLiteral("MemZ2KZ"), QStringLiteral("MemZ2PW"), QStringLiteral("MemZ2KP"), QStringLiteral("MemZ2ZB")};
    if (typ == QLatin1String("PRBZ"))
        return {QStringLiteral("MEmPRBZF"), QStringLiteral("MEmPRBZK"), QStringLiteral("MemPRBZP")};
    if (typ == QLatin1String("RBZZ"))
        return {QStringLiteral("MemRBZZdu")};
    return {};
}

bool utworzModulDruku(bool bufor, int bufId)
{
    const auto &utworz = uslugi().daj<UslugiSesjiSprawozdan>().UtworzModulDruku;
    return !utworz || utworz(bufor, bufId);
}

} // namespace uRTUtilsJB::sesja_p
