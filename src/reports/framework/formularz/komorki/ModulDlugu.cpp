/*
 * Loads stored rows of debt reports into memory tables and sets up their amount and date fields.
 * WczytajTabele neither raises the counter behind Wczytuje nor runs PoWczytaniu, so a caller that
 * needs the forms' row handlers to leave the rows alone must hold a Wczytywanie around it.
 */
#include "reports/framework/formularz/komorki/ModulDlugu.h"

#include "reports/framework/WierszeSprawozdania.h"
#include "reports/framework/ZapisywalnePola.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"

namespace {

// An amount takes values from -100 000 000 000 to 100 000 000 000.
constexpr double kZakres = 100000000000.0;

} // namespace

TdtmSprawJB_Dlugu::TdtmSprawJB_Dlugu(QObject *owner, std::unique_ptr<RodzinaSprawozdan> rodzina,
                                     const KontekstSesji *kontekst)
    : TdtmSprawJB(owner, std::move(rodzina), kontekst)
{
}

void TdtmSprawJB_Dlugu::WczytajTabele(int IDSPRAW, db::MemTable &mem, const char *kod, bool jeden) const
{
    const WierszeSprawozdania wiersze = Wiersze();
    // Has to stay in scope until the load below ends, since the table may be read-only.
    ZapisywalnaTabela z(mem);
    if (jeden)
        wiersze.wczytajJedenRekord(IDSPRAW, mem, QString::fromLatin1(kod));
    else
        wiersze.wczytaj(IDSPRAW, mem, QString::fromLatin1(kod));
}

void TdtmSprawJB_Dlugu::PoleKwoty(db::Field &f, const QString &wyswietlanie, const QString &edycja)
{
    f.setDisplayFormat(wyswietlanie);
    // Without an edit format the field keeps the one it has.
    if (!edycja.isEmpty())
        f.setEditFormat(edycja);
    f.setMinValue(-kZakres);
    f.setMaxValue(kZakres);
}

void TdtmSprawJB_Dlugu::PoleDaty(db::Field &f)
{
    f.setDisplayFormat(QStringLiteral("yyyy-mm-dd"));
}

db::DataSource *TdtmSprawJB_Dlugu::ZrodloPamieci(const QString &mem) const
{
    return Zrodlo(Pamiec(mem));
}
