/*
 * Puts a revenue report's data straight into the database with SQL and connects the real modules,
 * templates and print module to one test's session. The helpers share `kontekst`: each row is
 * stamped with the year and period it holds at the time of the call, so a test that changes the
 * period or turns the unit into a group does so before it adds reports and rows. `raport()` hands
 * back the IDSPRAW that `wiersz()` and `wierszD()` need to attach amounts to that report.
 */
#include "SesjaRodzin.h"
#include "../framework/druk/PodgladPdf.h"

#include "core/RejestrOtwieraczy.h"
#include "reports/framework/druk/FunkcjeSzablonow.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/TPodgladForm.h"
#include "reports/framework/druk/TfrmAdresat.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/formularz/wiersz/FormularzJednegoWiersza.h"
#include "reports/framework/dmSprawJB.h"
#include "platform/db/MemTable.h"
#include "platform/print/RysowanieWydruku.h"
#include "support/TestDb.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include "reports/revenue/bank-balances/RejestracjaRbST.h"
#include "reports/revenue/bank-balances/dmSprawJB_RbST.h"
#include "reports/revenue/tax-income/RejestracjaPU.h"
#include "reports/revenue/tax-income/dmSprawJB_PU.h"

void SesjaRodzin::SetUp()
{
    // Runs first, because the registrations and the print module below take the fixture's
    // `kontekst` and database.
    SesjaTestowa::SetUp();
    ZarejestrujRodzinePU(&kontekst);
    ZarejestrujRodzineRbST(&kontekst);
    SzablonyWydrukow::UstawFoldery({testing_support::sourceDir() + QStringLiteral("/szablony")});
    FunkcjeSzablonow::ZarejestrujFunkcjeFR();
    dmDrukJB::DtmDrukJBUtworz(&baza());
}

void SesjaRodzin::TearDown()
{
    // Loops until no instance is left, since a test that stops at a failed ASSERT leaves its
    // session's module open.
    while (ModulSprawozdan<TdtmSprawJB_PU>::Instancja())
        ModulSprawozdan<TdtmSprawJB_PU>::Release();
    while (ModulSprawozdan<TdtmSprawJB_RbST>::Instancja())
        ModulSprawozdan<TdtmSprawJB_RbST>::Release();
    // GoogleTest builds a new fixture object for each test, so a pointer to this one's `kontekst`
    // must not stay behind in the modules.
    ModulSprawozdan<TdtmSprawJB_PU>::UstawKontekst(nullptr);
    ModulSprawozdan<TdtmSprawJB_RbST>::UstawKontekst(nullptr);
    RejestrOtwieraczy::WyczyscWszystkie();
    dmDrukJB::DtmDrukJBZwolnij();
    SzablonyWydrukow::UstawFoldery({});
    SesjaTestowa::TearDown();
}

void SesjaRodzin::grupaJakoJednostka()
{
    // Replaces the unit's row instead of adding a second one. `kJb` keeps its value, so
    // `wierszD()` still writes for the old unit.
    wykonaj(QStringLiteral("DELETE FROM JBOBS WHERE ID_JB=?"), {kJb});
    dodajJednostke(kGrupa, QStringLiteral("G"), QStringLiteral("G"));
    kontekst.ID_JB = kGrupa;
}

void SesjaRodzin::czlonek(int idGrupy, int idJb)
{
    wykonaj(QStringLiteral("INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ID_JST, ROK, OKRES, OKRES2) VALUES (?, ?, ?, ?, ?, 0)"),
            {idGrupy, idJb, kJst, kontekst.ROK, kontekst.OKRES});
}

int SesjaRodzin::raport(const QString &typ, int idJb, int wersja, bool biezaca, const QDate &zatwierdzona)
{
    // Numbers start at 5001 and rise with each report of the test.
    const int id = ++m_id;
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, "
                           "DATAZAK, DAT_SKW, NODATA, AUTOSUM, CZAST, COUNTB, COUNTO, COUNTI) "
                           "VALUES (?, ?, ?, ?, ?, 0, ?, 0, ?, ?, ?, 'N', 'N', 0, 0, 0, 0)"),
            {id, idJb, kJst, kontekst.ROK, kontekst.OKRES, typ, wersja,
             zatwierdzona.isValid() ? data(zatwierdzona) : QVariant(), data(kontekst.DKON)});
    // The old pointer row goes first, so a unit has one current version per type and period.
    if (biezaca) {
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWAKT WHERE ID_JB=? AND TYPSPR=? AND ROK=? AND OKRES=?"),
                {idJb, typ, kontekst.ROK, kontekst.OKRES});
        wykonaj(QStringLiteral("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, "
                               "CZAST) VALUES (?, ?, ?, ?, 0, ?, 0, ?, ?, 0)"),
                {idJb, kJst, kontekst.ROK, kontekst.OKRES, typ, wersja, id});
    }
    return id;
}

void SesjaRodzin::wiersz(const QString &tabela, int idSpraw, int idJb, const QVariantMap &kwoty)
{
    // Names and values are appended in step, one "?" per name: RJST and RFP added to the five
    // fixed columns give seven. `kwoty` must not name a fixed column again.
    QStringList kolumny{QStringLiteral("IDSPRAW"), QStringLiteral("ID_JB"), QStringLiteral("ID_JST"), QStringLiteral("ROK"),
                        QStringLiteral("KWARTAL")};
    QVariantList wartosci{idSpraw, idJb, kJst, kontekst.ROK, kontekst.OKRES};
    for (auto it = kwoty.cbegin(); it != kwoty.cend(); ++it) {
        kolumny << it.key();
        wartosci << it.value();
    }
    wykonaj(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(tabela, kolumny.join(QLatin1Char(',')), QStringList(kolumny.size(), QStringLiteral("?")).join(QLatin1Char(','))),
            wartosci);
}

void SesjaRodzin::wierszD(int idSpraw, const char *rozdzial, const char *par, const QVariantMap &kwoty, const QString &status)
{
    // Set after the copy, so these keys win over the same ones in `kwoty`. DZIAL is the first
    // three characters of the chapter: "75618" gives "756".
    QVariantMap w = kwoty;
    w[QStringLiteral("DZIAL")] = QString::fromLatin1(rozdzial).left(3);
    w[QStringLiteral("ROZDZIAL")] = QString::fromLatin1(rozdzial);
    w[QStringLiteral("PAR")] = QString::fromLatin1(par);
    w[QStringLiteral("PAR4")] = QStringLiteral("0");
    w[QStringLiteral("STATUS")] = status;
    wiersz(QStringLiteral("JBD2"), idSpraw, kJb, w);
}

QVariant SesjaRodzin::naglowek(const char *nazwa) const
{
    return dtmSprawJB()->MemSprawozd->fieldByName(QString::fromLatin1(nazwa)).value();
}

void SesjaRodzin::okres(const QString &rok, const QString &kodOkresu)
{
    // The dates are derived from the year and period: "06" with "4" ends on 2006-12-31, which
    // `raport()` then writes as DAT_SKW.
    const OkresSprawozdawczy o(Rok{rok}, KodOkresu{kodOkresu});
    wykonaj(QStringLiteral("UPDATE JBOBS SET ROK=?, OKRES=? WHERE ID_JB=?"), {rok, kodOkresu, kontekst.ID_JB});
    kontekst.ROK = rok;
    kontekst.OKRES = kodOkresu;
    kontekst.DPOCZ = o.poczatek();
    kontekst.DKON = o.koniec();
}

bool SesjaRodzin::jestPdftotext()
{
    return JestPdftotext();
}

QString SesjaRodzin::wydruk(TFrmInpJednegoWiersza &f, int wariant, QString *szablon)
{
    // The template's name is read after printing, once the report has loaded it.
    const QString tekst = PodgladJakoTekst(okno, [&] { f.Drukuj(wariant); });
    if (szablon)
        *szablon = QFileInfo(f.frReport1.PlikZaladowany()).fileName();
    return tekst;
}
