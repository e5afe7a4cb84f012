/*
 * Puts two report families, N21 and ZN2, at a test's disposal and hands out open sessions, shown
 * forms and stored reports. SetUp points both data modules at the fixture's context and enters
 * their families in the session service before anything is opened; TearDown releases the modules
 * and then clears the context. The openers return the current module instance, or null when the
 * session did not open. The two form makers dereference that instance and the current session, so
 * they may be called only after an opener has succeeded. raportJednostki needs no session, since
 * it writes its header, registry entry and rows straight to the tables.
 */
#include "SesjaPozycji.h"

#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/framework/sesja/UslugiSesjiSprawozdan.h"
#include "support/TestDb.h"
#include "platform/base/Uslugi.h"
#include "platform/db/MemTable.h"

#include <QApplication>

void SesjaPozycji::SetUp()
{
    SesjaTestowa::SetUp();
    ModulSprawozdan<TdtmSprawJB_N21>::UstawKontekst(&kontekst);
    ModulSprawozdan<TdtmSprawJB_ZN2>::UstawKontekst(&kontekst);
    auto &u = uslugi().daj<UslugiSesjiSprawozdan>();
    u.Rodziny[QStringLiteral("N21")] = RodzinaSesjiPozycji(RodzinaPary<ModulSprawozdan<TdtmSprawJB_N21>>());
    u.Rodziny[QStringLiteral("ZN2")] = RodzinaSesjiPozycji(RodzinaPary<ModulSprawozdan<TdtmSprawJB_ZN2>>());
    ZadeklarujTypyN21();
    ZadeklarujTypyZN2();
    SzablonyWydrukow::UstawFoldery({testing_support::sourceDir() + QStringLiteral("/szablony")});
}

void SesjaPozycji::TearDown()
{
    // A test that stopped half way can leave several references behind, so Release is repeated
    // until the instance is gone. The limit of five keeps the teardown from looping forever if it
    // never goes.
    for (int i = 0; i < 5 && ModulSprawozdan<TdtmSprawJB_N21>::Instancja(); ++i)
        ModulSprawozdan<TdtmSprawJB_N21>::Release();
    for (int i = 0; i < 5 && ModulSprawozdan<TdtmSprawJB_ZN2>::Instancja(); ++i)
        ModulSprawozdan<TdtmSprawJB_ZN2>::Release();
    // The modules are released first, because until then they may still use the context these
    // calls take away.
    ModulSprawozdan<TdtmSprawJB_N21>::UstawKontekst(nullptr);
    ModulSprawozdan<TdtmSprawJB_ZN2>::UstawKontekst(nullptr);
    SzablonyWydrukow::UstawFoldery({});
    SesjaTestowa::TearDown();
}

TdtmSprawJB_N21 *SesjaPozycji::otworzN(bool nowe)
{
    // The answer has to be waiting before otworz runs, since the question comes up during the
    // opening.
    if (nowe)
        dialogs->answer(ui::Button::Yes);   // "Czy chcesz zainicjować nowe sprawozdanie ..."
    bool otwarte = false;
    // If Acquire fails, zModulemN returns without running the lambda, otwarte stays false and the
    // caller gets null.
    zModulemN([&] { otwarte = otworz(QStringLiteral("N")); });
    return otwarte ? ModulSprawozdan<TdtmSprawJB_N21>::Instancja() : nullptr;
}

void SesjaPozycji::zModulemN(const std::function<void()> &f)
{
    // The family that serves "N" follows the period of the current report
    // module (in the program: of the main window's session record): the
    // receivables module of the fixture's period is made current first.
    ASSERT_TRUE(ModulSprawozdan<TdtmSprawJB_N21>::Acquire());
    f();
    // Gives back only the reference taken above. otworzN reads Instancja() after this, so the
    // module it returns must be held by a reference taken inside `f`.
    ModulSprawozdan<TdtmSprawJB_N21>::Release();
}

int SesjaPozycji::planZN()
{
    const int jest = liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWPLAN WHERE TYPSPR='ZN' AND ID_JB=? AND ROK=? AND KWARTAL=?"),
                            {kontekst.ID_JB, kontekst.ROK, kontekst.OKRES});
    // A second call in the same quarter finds the row and adds no duplicate.
    if (jest == 0)
        wykonaj(QStringLiteral("INSERT INTO JBSPRAWPLAN (ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, VAL1) VALUES (?, ?, ?, ?, 0, "
                               "'ZN', '85')"),
                {kJst, kontekst.ID_JB, kontekst.ROK, kontekst.OKRES});
    return liczba(QStringLiteral("SELECT MAX(PODTYP) FROM JBSPRAWPLAN WHERE TYPSPR='ZN' AND ID_JB=?"), {kontekst.ID_JB});
}

TdtmSprawJB_ZN2 *SesjaPozycji::otworzZN(bool nowe)
{
    const int podtyp = planZN();
    if (nowe)
        dialogs->answer(ui::Button::Yes);
    if (!otworz(QStringLiteral("ZN"), podtyp))
        return nullptr;
    return ModulSprawozdan<TdtmSprawJB_ZN2>::Instancja();
}

std::unique_ptr<TFrmInpN21JB> SesjaPozycji::pokazN()
{
    return pokazany(
        std::make_unique<TFrmInpN21JB>(*SesjaSprawozdania::Biezaca(), *ModulSprawozdan<TdtmSprawJB_N21>::Instancja()));
}

std::unique_ptr<TFrmInpZN2JB> SesjaPozycji::pokazZN()
{
    return pokazany(
        std::make_unique<TFrmInpZN2JB>(*SesjaSprawozdania::Biezaca(), *ModulSprawozdan<TdtmSprawJB_ZN2>::Instancja()));
}

int SesjaPozycji::raportJednostki(const QString &typ, int idJb, int wersja, bool biezaca, const QList<Wiersz> &wiersze,
                                  const QDate &dataZak, const QString &okres)
{
    // An invalid `dataZak` is bound as NULL, which leaves the version unapproved.
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZD (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, DAT_SKW, DATAZAK, "
                           "NODATA, AUTOSUM, CZAST, COUNTB, COUNTO, COUNTI) VALUES (?, ?, '19', ?, 0, ?, 0, ?, ?, ?, 'N', "
                           "'T', 0, 0, 0, 0)"),
            {idJb, kJst, okres, typ, wersja, data(QDate(2020, 1, 31)), dataZak.isValid() ? data(dataZak) : QVariant()});
    const int id = liczba(QStringLiteral("SELECT MAX(IDSPRAW) FROM JBSPRAWOZD"));
    // Without `biezaca` the registry keeps pointing at whatever version it named before. With it,
    // the old entry is deleted first, so the unit has one current version for the type and period.
    if (biezaca) {
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWAKT WHERE ID_JB=? AND TYPSPR=? AND ROK='19' AND OKRES=?"), {idJb, typ, okres});
        wykonaj(QStringLiteral("INSERT INTO JBSPRAWAKT (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, "
                               "CZAST) VALUES (?, ?, ?, '19', ?, 0, ?, 0, ?, 0)"),
                {id, idJb, kJst, okres, typ, wersja});
    }
    for (const Wiersz &w : wiersze) {
        // Table and column names cannot be bound, so they are pasted in. Rows of JBZN2 carry one
        // more column: with the field "KK" the column list ends in "KK, PODTYPSPR" and the values
        // in "?, ?". The amount is therefore bound before the subtype.
        const bool zn = QLatin1String(w.tabela) == QLatin1String("JBZN2");
        wykonaj(QStringLiteral("INSERT INTO %1 (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, ID_S_SPRPO, NAZWA, KOLEJ, PARENT, %2%3) "
                               "VALUES (?, ?, ?, '19', ?, ?, 'poz', 0, 0, ?%4)")
                    .arg(QString::fromLatin1(w.tabela), QString::fromLatin1(w.pole),
                         zn ? QStringLiteral(", PODTYPSPR") : QString(), zn ? QStringLiteral(", ?") : QString()),
                zn ? QVariantList{id, idJb, kJst, okres, w.pozycja, w.kwota, QString::fromLatin1(w.podtyp)}
                   : QVariantList{id, idJb, kJst, okres, w.pozycja, w.kwota});
    }
    return id;
}
