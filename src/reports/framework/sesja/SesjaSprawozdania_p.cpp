/*
 * Answers the session routines' questions about a report type from its declaration, and gives them
 * the current report module and its header. The declaration depends on which N forms are in force,
 * so the lookups by type go through opisTypu, which settles that first. A type with no declaration
 * gives an empty list, a null family or a name built from its code.
 */
#include "reports/framework/sesja/SesjaSprawozdania_p.h"

#include "core/dmMainJB.h"
#include "reports/framework/OpisTypuSprawozdania.h"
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
    // A closed table and an empty one are treated alike, so a caller that gets the reference has a
    // record to read.
    if (!h->active() || h->isEmpty())
        throw EAbort();
    return *h;
}

db::DataSet *skladnik(const TdtmSprawJB &m, const QString &nazwa)
{
    return m.PamiecBezWielkosciLiter(nazwa);
}

bool noweFormularzeN()
{
    // The period of the current module decides when its end date is valid: 2007-12-31 gives false,
    // 2008-01-01 gives true. With no module or no valid date the program's own answer for N is
    // used.
    if (const TdtmSprawJB *m = dtmSprawJB()) {
        const QDate koniec = m->Kontekst().DKON;
        if (koniec.isValid())
            return koniec >= QDate(2008, 1, 1);
    }
    return dmMainJB::JestOkresNowychFormularzy(QStringLiteral("N"));
}

namespace {

const OpisTypuSprawozdania *opisTypu(const QString &typ)
{
    return TypySprawozdan::Opis(typ, noweFormularzeN());
}

} // namespace

QString nazwaKomponentu(const QString &typ)
{
    const OpisTypuSprawozdania *opis = opisTypu(typ);
    if (opis && !opis->tabelaGlowna.isEmpty())
        return opis->tabelaGlowna;
    // The fallback adds a 2 to one-letter codes: "N" gives "MemN2", while "PU" gives "MemPU".
    return QStringLiteral("Mem") + typ + (typ.size() == 1 ? QStringLiteral("2") : QString());
}

QVector<QPair<QString, QString>> zrodlaWeryfikacji(const QString &typ)
{
    QVector<QPair<QString, QString>> z;
    if (const OpisTypuSprawozdania *opis = opisTypu(typ))
        for (const ZrodloWeryfikacji &w : opis->zrodlaWeryfikacji)
            z.append(qMakePair(w.zrodlo, w.tabela));
    return z;
}

QStringList tabeleDodatkowe(const QString &typ)
{
    const OpisTypuSprawozdania *opis = opisTypu(typ);
    return opis ? opis->tabeleDodatkowe : QStringList();
}

const RodzinaSesji *rodzina(const QString &typ)
{
    const OpisTypuSprawozdania *opis = opisTypu(typ);
    if (!opis || opis->rodzina.isEmpty())
        return nullptr;
    const auto &rodziny = uslugi().daj<UslugiSesjiSprawozdan>().Rodziny;
    const auto it = rodziny.find(opis->rodzina);
    // The pointer leads into the registry's map, so it holds as long as that entry is not removed;
    // registering the family again changes what it points to.
    return it == rodziny.end() ? nullptr : &it->second;
}

} // namespace uRTUtilsJB::sesja_p
