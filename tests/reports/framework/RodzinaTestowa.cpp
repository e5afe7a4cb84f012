/*
 * A report family for tests that works on whichever table and type code it is constructed with. It
 * describes its memory table to the module, then loads and saves that table through the module's
 * WierszeSprawozdania, as one record or as many rows. Tests steer it through its fields: they can
 * count the saves, make one fail after its rows are written, or preset the number of changed
 * positions.
 */
#include "RodzinaTestowa.h"

#include "reports/framework/SlownikiKlasyfikacji.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "reports/framework/WierszeSprawozdania.h"
#include "reports/framework/dmSprawJB.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"

RodzinaTestowa::RodzinaTestowa(QString tabela, QString kod, bool jedenRekord, QVector<Tabela> dodatkowe)
    : m_tabela(std::move(tabela)), m_kod(std::move(kod)), m_jedenRekord(jedenRekord), m_dodatkowe(std::move(dodatkowe))
{
}

// The main table comes first and the additional ones follow. Those are only laid out here: loading
// and saving touch the main table alone.
QVector<RodzinaSprawozdan::Tabela> RodzinaTestowa::UkladPamieci() const
{
    return QVector<Tabela>{{nazwaPamieci(), TabeleSprawozdan::PolaPamieci(m_tabela), QStringLiteral("Src") + m_kod}}
           + m_dodatkowe;
}

db::MemTable &RodzinaTestowa::pamiec(TdtmSprawJB &modul) const
{
    return *modul.Pamiec(nazwaPamieci());
}

void RodzinaTestowa::Wczytaj(TdtmSprawJB &modul, const QString &, int IDSPRAW)
{
    const WierszeSprawozdania wiersze = modul.Wiersze();
    if (m_jedenRekord)
        wiersze.wczytajJedenRekord(IDSPRAW, pamiec(modul), m_kod);
    else
        wiersze.wczytaj(IDSPRAW, pamiec(modul), m_kod);
}

void RodzinaTestowa::Zapisz(TdtmSprawJB &modul, int IDSPRAW, bool LiczSume, const KluczSprawozdania &klucz)
{
    // Counted on entry, so a save that throws is counted too.
    ++wywolaniaZapisz;
    // Cleared before the rows are written, so the total covers this save and not earlier ones.
    if (LiczSume)
        modul.SumaKwot = 0;
    const WierszeSprawozdania::Zapis zapis{.kod = m_kod,
                                           .IDSPRAW = IDSPRAW,
                                           .klucz = klucz,
                                           .tekstWstawiania = TabeleSprawozdan::TekstWstawiania(m_tabela),
                                           .tekstUsuwania = TabeleSprawozdan::TekstUsuwania(m_tabela),
                                           .LiczSume = LiczSume};
    const WierszeSprawozdania wiersze = modul.Wiersze();
    db::MemTable &mem = pamiec(modul);
    qint64 grosze;
    // Two independent choices, PRB table or not and one record or many, select one of four
    // writers.
    if (TabeleSprawozdan::JestTabelaPRB(m_tabela))
        grosze = m_jedenRekord ? wiersze.zapiszRekordPRB(zapis, mem) : wiersze.zapiszWierszePRB(zapis, mem);
    else
        grosze = m_jedenRekord ? wiersze.zapiszJedenRekord(zapis, mem) : wiersze.zapiszWiersze(zapis, mem);
    modul.DodajDoSumyKwot(grosze);
    if (zawiedzPoZapisie) {
        // Cleared before the throw, so only one save fails and a repeated one goes through.
        zawiedzPoZapisie = false;
        throw EDatabaseError(opisBledu);
    }
}

void RodzinaTestowa::OtworzSlownikiTypu(TdtmSprawJB &modul, const QString &)
{
    const db::MemTable &mem = pamiec(modul);
    // A table without DZIAL needs no chapters. An empty one has no current record to read, so the
    // section is passed as empty text.
    if (const db::Field *dzial = mem.findField(QStringLiteral("DZIAL")))
        modul.Slowniki().otworzRozdzialy(*modul.rxqrS_Rozdz, mem.isEmpty() ? QString() : dzial->asString());
}

void RodzinaTestowa::WstrzymajKontrolki(TdtmSprawJB &modul)
{
    pamiec(modul).disableControls();
}

void RodzinaTestowa::WznowKontrolki(TdtmSprawJB &modul)
{
    pamiec(modul).enableControls();
}

int RodzinaTestowa::AktualizujPozycje(TdtmSprawJB &, const QString &, const OkresSprawozdawczy &)
{
    return zmianyPozycji;
}
