#include "app/uslugi/UslugiProgramu.h"

#include "admin/UslugiAdministracji.h"
#include "shell/ListaJednostek.h"
#include "dbupgrade/UslugiBazy.h"
#include "dbupgrade/ProgiAktualizacji.h"
#include "reports/framework/BrakiTypu.h"
#include "reports/framework/druk/UslugiDrukuProgramu.h"
#include "platform/excel/UslugiExcel.h"
#include "reports/debt/debt-by-title/RejestracjaPRB.h"
#include "reports/debt/liabilities/Rejestracja.h"
#include "reports/debt/receivables/RejestracjaN21.h"
#include "reports/debt/state-treasury/RejestracjaZN2.h"
#include "reports/framework/bilans/WeryfikujBilanse.h"
#include "reports/framework/plany/UslugiPlanow.h"
#include "reports/framework/weryfikacja/RejestracjaWeryfikacji.h"
#include "reports/revenue/revenue-expenditure/RejestracjaDW.h"
#include "reports/revenue/structural-expenditure/RejestracjaWS.h"
#include "reports/revenue/bank-balances/RejestracjaRbST.h"
#include "reports/revenue/tax-income/RejestracjaPU.h"
#include "reports/revenue/supplementary/RejestracjaUNZ.h"
#include "reports/revenue/non-expiring/RejestracjaNWS.h"
#include "reports/plans/RejestracjaPlanow.h"
#include "reports/plans/planned-reports/SprawPlanJB.h"
#include "platform/base/Uslugi.h"
#include "reports/statements/RejestracjaSprawozdanFinansowych.h"
#include "dispatch/RejestracjaWysylki.h"
#include "import/RejestracjaImportu.h"
#include "import/kreator/UslugiKreatoraImportu.h"
#include "shell/MainForm.h"
#include "core/dmMainJB.h"
#include "platform/ui/Application.h"
#include "platform/db/Query.h"

#include <QComboBox>
#include "import/wczytanie/UslugiWczytania.h"
#include "reports/statements/balance-positions/dmBilPozJB.h"
#include "summaries/RejestracjaZestawien.h"

// The services object: what the libraries need from the ones above them.
void ZarejestrujUslugiProgramu()
{
    // The session's: the local database built with the program's layout on the first start ...
    ZarejestrujUslugiBazy();
    // ... the thresholds of the upgrade ladders, against which a type's check tells what existing databases get.
    uslugi().daj<TypySprawozdan::UslugiBrakowTypu>().ProgiAktualizacji = [] {
        QStringList progi;
        for (const auto *lista : {&aktualizacja::KrokiPierwszegoPrzebiegu(), &aktualizacja::KrokiDrabiny()})
            for (const aktualizacja::TKrok &k : *lista)
                if (!k.prog.isEmpty() && !progi.contains(k.prog))
                    progi << k.prog;
        return progi;
    };
    // ... the first-run wizard, the unit groups and the reports of a new period.
    ZarejestrujUslugiAdministracji();
    // ... the plans of planned reports rebuilt for a new period.
    ZarejestrujUslugiPlanow();
    // ... and the balance-sheet verification summary among the main window's openers.
    WeryfikacjaBilansowZestawDM::ZarejestrujWeryfikacjeBilansow();
    // ... the report symbols and the print module's functions for templates.
    ZarejestrujUslugiDruku();
    // ... and the chosen unit's details that the printouts' headers show.
    ZarejestrujDaneJednostkiWydrukow();
    // The extra functions of the rule scripts.
    ZarejestrujWeryfikacje();
    // The revenue and expenditure reports: their module, the revenue form's opener.
    ZarejestrujRodzineDW();
    // Workbooks of the Excel exports shown with the desktop's program.
    ZarejestrujUslugiExcel();
    // The report families: the liabilities report.
    ZarejestrujZobowiazania();
    // The report families: Rb-WS.
    ZarejestrujRbWS();
    // The report families: the receivables report from 2008 and the State Treasury report.
    ZarejestrujRbN();
    ZarejestrujRbZN();
    // The report families: tax incomes and the lost-income request, bank balances.
    ZarejestrujRodzinePU();
    ZarejestrujRodzineRbST();
    // Rb-UN and Rb-UZ: their family in the report session and the main window's openers.
    ZarejestrujRbUNZ();
    // The debt-by-title reports.
    ZarejestrujDlugWgTytulow();
    // The report families: non-expiring expenditures.
    ZarejestrujRodzineNWS();
    // The plans, the financial statements, dispatch, import and summaries.
    ZarejestrujRodzinyPlanow();
    // The planned-report list is offered by the new-period wizard too.
    uslugi().daj<UslugiAdministracji>().PokazWykazSprawozdan = [] { SprawPlanJB::PokazWykazSprawozdan(KontekstSesjiProgramu()); };
    ZarejestrujSprawozdaniaFinansowe();
    ZarejestrujWysylke();
    ZarejestrujImport();
    // The import wizard moves the main window's period and unit to the file's.
    uslugi().daj<UslugiKreatoraImportu>().WybierzOkres = [](const QString &rok, const QString &okresOkres2) {
        auto *o = qobject_cast<TMainForm *>(ui::mainWindow());
        const int r = o ? o->lcRok->findData(rok) : -1;
        if (r < 0)
            return false;
        if (o->lcRok->currentIndex() != r)
            o->WybierzRok(r);
        const int k = o->lcOkres->findData(okresOkres2);
        if (k >= 0)
            o->WybierzOkres(k);
        return k >= 0;
    };
    uslugi().daj<UslugiKreatoraImportu>().WybierzJednostke = [](int idJb) {
        TdtmMainJB *s = dmMainJB::dtmMainJB();
        if (!s || !s->rxqrJBObs->active() || !s->rxqrJBObs->locate(QStringLiteral("ID_JB"), idJb))
            return false;
        dmMainJB::UstawJednostkeSesji();
        return true;
    };
    // The import brings the receiving units' balance positions in line with the dictionary.
    uslugi().daj<import::UslugiWczytania>().AktualizujPozycjeBilansu = [](db::Database &baza, const QString &typ, const QString &rok,
                                                                          const QString &okres, int idJst) {
        KontekstSesji k;
        k.DB_JB = k.DBi_JB = &baza;
        bilanse::TdtmBilPozJB pozycje(&k);
        pozycje.TypSpr = typ, pozycje.Rok = rok, pozycje.Okres = okres, pozycje.IdJst = idJst, pozycje.IdJb = 0;
        pozycje.AktualizujBilPoz();
        return !pozycje.Zmieniony() || pozycje.Zapisz();
    };
    ZarejestrujZestawienia();
}

