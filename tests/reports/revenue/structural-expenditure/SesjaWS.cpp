/*
 * Sets up a WS report session for tests, opens it and its form, and writes report versions
 * straight into the database. SetUp gives the module its context and registers the family under
 * the key that otworzWS later opens; TearDown undoes the module, context and template settings
 * before the base fixture ends.
 */
#include "SesjaWS.h"

#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/framework/sesja/UslugiSesjiSprawozdan.h"
#include "reports/revenue/structural-expenditure/RejestracjaWS.h"
#include "support/TestDb.h"
#include "platform/base/Uslugi.h"
#include "platform/db/MemTable.h"

#include <QApplication>

void SesjaWS::SetUp()
{
    // The base goes first, since the lines below use its context and services.
    SesjaTestowa::SetUp();
    ModulSprawozdan<TdtmSprawJB_WS>::UstawKontekst(&kontekst);
    uslugi().daj<UslugiSesjiSprawozdan>().Rodziny[QStringLiteral("WS")] = RodzinaSesjiWS();
    ZadeklarujTypyWS();
    SzablonyWydrukow::UstawFoldery({testing_support::sourceDir() + QStringLiteral("/szablony")});
}

void SesjaWS::TearDown()
{
    // A test may leave the module held more than once, so it is released until no instance
    // remains, with five tries as the limit so that a stuck count cannot hang the run.
    for (int i = 0; i < 5 && ModulSprawozdan<TdtmSprawJB_WS>::Instancja(); ++i)
        ModulSprawozdan<TdtmSprawJB_WS>::Release();
    // The module holder was given the address of the fixture's context, so it is cleared before
    // the fixture goes away.
    ModulSprawozdan<TdtmSprawJB_WS>::UstawKontekst(nullptr);
    SzablonyWydrukow::UstawFoldery({});
    SesjaTestowa::TearDown();
}

TdtmSprawJB_WS *SesjaWS::otworzWS(bool nowe)
{
    // The answer has to be waiting before otworz runs, because the question comes up while the
    // report is being opened.
    if (nowe)
        dialogs->answer(ui::Button::Yes);   // "Czy chcesz zainicjować nowe sprawozdanie ..."
    if (!otworz(QStringLiteral("WS")))
        return nullptr;
    return ModulSprawozdan<TdtmSprawJB_WS>::Instancja();
}

std::unique_ptr<TfrmInpWS> SesjaWS::pokaz()
{
    // The current session is dereferenced here, so otworzWS must have succeeded first.
    return pokazany(std::make_unique<TfrmInpWS>(*SesjaSprawozdania::Biezaca()));
}

QVariant SesjaWS::pole(const char *nazwa) const
{
    TdtmSprawJB_WS *m = ModulSprawozdan<TdtmSprawJB_WS>::Instancja();
    // Without a module the result is an invalid QVariant, which toInt() turns into 0.
    return m ? m->MemSprawozd->fieldByName(QString::fromLatin1(nazwa)).value() : QVariant();
}


int SesjaWS::raportJednostki(int idJb, int wersja, bool biezaca, const QList<std::tuple<int, double, double>> &kwoty)
{
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZD (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, DAT_SKW, "
                           "NODATA, AUTOSUM, CZAST, COUNTB, COUNTO, COUNTI) VALUES (?, ?, '19', '4', 0, 'WS', 0, ?, ?, 'N', "
                           "'T', 0, 0, 0, 0)"),
            {idJb, kJst, wersja, data(QDate(2020, 1, 31))});
    // The insert names no IDSPRAW, so the new id is read back as the highest one; this holds only
    // while new ids grow and nothing else inserts in between.
    const int id = liczba(QStringLiteral("SELECT MAX(IDSPRAW) FROM JBSPRAWOZD"));
    if (biezaca) {
        // The unit's earlier entry goes first, so adding versions 0 and then 1 as current leaves
        // only 1 in JBSPRAWAKT, while both stay in JBSPRAWOZD.
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWAKT WHERE ID_JB=? AND TYPSPR='WS' AND ROK='19' AND OKRES='4'"), {idJb});
        wykonaj(QStringLiteral("INSERT INTO JBSPRAWAKT (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, "
                               "CZAST) VALUES (?, ?, ?, '19', '4', 0, 'WS', 0, ?, 0)"),
                {id, idJb, kJst, wersja});
    }
    // The tuple holds CURR before PREV but the statement lists PREV first, hence the swapped
    // arguments: {8003, 100, 50} stores PREV 50 and CURR 100. An empty list leaves a header
    // without rows.
    for (const auto &[poz, curr, prev] : kwoty)
        wykonaj(QStringLiteral("INSERT INTO JBWS (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, ID_S_SPRPO, NAZWA, PREV, CURR, KOLEJ, "
                               "PARENT) VALUES (?, ?, ?, '19', '4', ?, 'poz', ?, ?, 0, 0)"),
                {id, idJb, kJst, poz, prev, curr});
    return id;
}
