/*
 * Prepares a test session in which both report types can be opened, and takes it down again. SetUp
 * gives the two modules the fixture's context and registers their families and types, which has to
 * happen before a report is opened. The opening helpers return the live module, or null when
 * opening fails.
 */
#include "SesjaZSFJ.h"

#include "reports/framework/sesja/UslugiSesjiSprawozdan.h"
#include "reports/statements/profit-loss-fund/RejestracjaZSFJ.h"
#include "platform/base/Uslugi.h"
#include "platform/db/MemTable.h"

void SesjaZSFJ::SetUp()
{
    SesjaTestowa::SetUp();
    ModulSprawozdan<TdtmSprawJB_ZS>::UstawKontekst(&kontekst);
    ModulSprawozdan<TdtmSprawJB_FJ>::UstawKontekst(&kontekst);
    auto &rodziny = uslugi().daj<UslugiSesjiSprawozdan>().Rodziny;
    rodziny[QStringLiteral("ZS")] = RodzinaSesjiZS();
    rodziny[QStringLiteral("FJ")] = RodzinaSesjiFJ();
    ZadeklarujTypyZS();
    ZadeklarujTypyFJ();
}

void SesjaZSFJ::TearDown()
{
    // Releases until no instance is left, in case a failed test kept several holds; the limit of
    // five prevents an endless loop.
    for (int i = 0; i < 5 && ModulSprawozdan<TdtmSprawJB_ZS>::Instancja(); ++i)
        ModulSprawozdan<TdtmSprawJB_ZS>::Release();
    for (int i = 0; i < 5 && ModulSprawozdan<TdtmSprawJB_FJ>::Instancja(); ++i)
        ModulSprawozdan<TdtmSprawJB_FJ>::Release();
    // The context belongs to the fixture, so the modules must drop it before the base class cleans
    // up.
    ModulSprawozdan<TdtmSprawJB_ZS>::UstawKontekst(nullptr);
    ModulSprawozdan<TdtmSprawJB_FJ>::UstawKontekst(nullptr);
    SesjaTestowa::TearDown();
}

TdtmSprawJB_ZS *SesjaZSFJ::otworzZS(bool nowe)
{
    // The answer must be queued before opening, which asks the question.
    if (nowe)
        dialogs->answer(ui::Button::Yes);   // "Czy chcesz zainicjować nowe sprawozdanie ..."
    if (!otworz(QStringLiteral("ZS")))
        return nullptr;
    return ModulSprawozdan<TdtmSprawJB_ZS>::Instancja();
}

TdtmSprawJB_FJ *SesjaZSFJ::otworzFJ(bool nowe)
{
    if (nowe)
        dialogs->answer(ui::Button::Yes);
    if (!otworz(QStringLiteral("FJ")))
        return nullptr;
    return ModulSprawozdan<TdtmSprawJB_FJ>::Instancja();
}

int SesjaZSFJ::pozycjaWiersza(db::DataSet &t, int n)
{
    t.setRecNo(n);
    return t.fieldByName(QStringLiteral("ID_S_SPRPO")).asInteger();
}

double SesjaZSFJ::zapisane(const char *tabela, int idSpraw, int poz, const char *pole)
{
    // Column and table names cannot be bound as parameters, so they are inserted into the text;
    // only the values are bound.
    return wartosc(QStringLiteral("SELECT %1 FROM %2 WHERE IDSPRAW=? AND ID_S_SPRPO=?")
                       .arg(QString::fromLatin1(pole), QString::fromLatin1(tabela)),
                   {idSpraw, poz})
        .toDouble();
}

int SesjaZSFJ::idSpraw(TdtmSprawJB &m) const
{
    return m.MemSprawozd->fieldByName(QStringLiteral("IDSPRAW")).asInteger();
}
