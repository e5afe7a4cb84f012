/*
 * Builds the two-tab input form over one data module. The constructor gives the tab descriptions
 * to the base form, then sets the titles, the last-row message and the e-signed print button.
 * Printing, the remark and the workbook export are further steps on the same module, where index 0
 * is the first tab's part and index 1 the second's. The two title constants serve both the tabs
 * and the exported sheet, so a change shows in both.
 */
#include "reports/debt/state-treasury/InpZN2JB.h"

#include "reports/framework/formularz/EksportXlsxSprawozdania.h"
#include "reports/framework/formularz/uXlsx.h"
#include "reports/framework/formularz/pozycje/KolumnySektorow.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/ui/Application.h"

#include <QAction>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kAFormularzaZN2 = QStringLiteral("A. Zobowiązania według tytułów dłużnych");
const QString kBFormularzaZN2 = QStringLiteral("B. Należności oraz wybrane aktywa finansowe");

} // namespace

// Static because the constructor calls it for the base class's argument, before the form exists.
// The order follows the parts of TdtmSprawJB_ZN2::Uklad(): ZNZ, then ZNN.
std::array<ZakladkaPozycji, 2> TFrmInpZN2JB::Zakladki()
{
    return {ZakladkaPozycji{.nazwa = QStringLiteral("TabA"),
                            .tytul = kAFormularzaZN2,
                            .siatka = QStringLiteral("GridZN2"),
                            .przewijanie = QStringLiteral("ScrollBoxGridZN2"),
                            .etykieta = QStringLiteral("NazwaZN2"),
                            .kolumny = KolumnyWgSektorow(QStringLiteral("kwota \r\nzadłużenia\r\nogółem\r\n(kol. 3+15)"),
                                                          QStringLiteral("wierzyciele krajowi"), QStringLiteral("wierzyciele zagraniczni")),
                            .klikniecieZaSumy = true},
            ZakladkaPozycji{.nazwa = QStringLiteral("TabB"),
                            .tytul = kBFormularzaZN2,
                            .siatka = QStringLiteral("GridZN2N"),
                            .przewijanie = QStringLiteral("ScrollBoxGridZN2N"),
                            .etykieta = QStringLiteral("NazwaZN2N"),
                            .kolumny = KolumnyWgSektorow(QStringLiteral("kwota \r\nnależności\r\nogółem\r\n(kol. 3+15)"),
                                                          QStringLiteral("dłużnicy krajowi"), QStringLiteral("dłużnicy zagraniczni")),
                            .klikniecieZaSumy = false}};
}

// Any variant but 1 gives the plain template, so an unknown number falls back to it.
QString TFrmInpZN2JB::NazwaSzablonu(int wariant)
{
    return wariant == 1 ? QStringLiteral("jb_frSprZN2_epodpis.frf") : QStringLiteral("jb_frSprZN2.frf");
}

TFrmInpZN2JB::TFrmInpZN2JB(SesjaSprawozdania &sesja, TdtmSprawJB_ZN2 &modul, QWidget *wlasciciel)
    : TFrmInpPozycjiJB(sesja, modul, Zakladki(), wlasciciel)
{
    setObjectName(QStringLiteral("FrmInpZN2JB"));
    TytulOkna = QStringLiteral("Sprawozdanie o stanie zobowiązań oraz należności Skarbu Państwa");
    PrefiksZeszytu = QStringLiteral("RBZN");
    for (SiatkaPozycji *s : Czesci)
        s->Sterownik().komunikatOstatniegoWiersza = true;
    // "Drukuj" prints at once: its menu stays empty, so the frame shows no drop-down.
    connect(ActionPodpis, &QAction::triggered, this, [this] { Drukuj(NazwaSzablonu(1), false); });
    EPodpisDrukButton = new QToolButton(this);
    EPodpisDrukButton->setObjectName(QStringLiteral("EPodpisDrukButton"));
    // The default action lends the button its text and enabled state, and a click triggers the
    // action, which runs the lambda connected above.
    EPodpisDrukButton->setDefaultAction(ActionPodpis);
    // Index count() - 1 puts the button before the panel's last item: with four items it becomes
    // number 3 and the last moves to 4. If the area's last item is no horizontal layout, the cast
    // gives null and the button joins no layout.
    if (auto *panel = qobject_cast<QHBoxLayout *>(Obszar->itemAt(Obszar->count() - 1)->layout()))
        panel->insertWidget(panel->count() - 1, EPodpisDrukButton);
}

void TFrmInpZN2JB::BtnViewClick()
{
    Drukuj(NazwaSzablonu(0), false);
}

db::DataSource *TFrmInpZN2JB::WierszUwag()
{
    // The report's remark is kept with part A's first row.
    for (int i = 0; i < 2; ++i)
        if (Modul().Czesc(i)->active())
            Modul().Czesc(i)->first();
    return Modul().ZrodloDanych(Sterownik().TypSprawozdania);
}

// Steps each active part one row on: after WierszUwag() has put them on the first row, they go to
// the second.
void TFrmInpZN2JB::PoUwagach()
{
    for (int i = 0; i < 2; ++i)
        if (Modul().Czesc(i)->active())
            Modul().Czesc(i)->next();
}

void TFrmInpZN2JB::EksportXlsxArkusz(TEksportXlsx &xlsx, const QString &nazwa)
{
    // Counted before this sheet is begun, so a workbook that has two sheets gets "sheet3".
    const QString n = nazwa.isEmpty() ? QStringLiteral("sheet") + QString::number(xlsx.SheetNames().size() + 1) : nazwa;
    // The declared size; every column is written all the same.
    xlsx.BeginSheet(n, 19, 5);
    xlsx.BeginSheetData();
    // One money format is added for the sheet and its index is used by both parts.
    const int kwota = xlsx.AddMoneyFormat();
    EksportXlsxSprawozdania::EksportXlsxMetryka(xlsx, EksportXlsxSprawozdania::MetrykaModulu(Modul()));
    // The positions by their symbols.
    ArkuszCzesci(xlsx, 0, kAFormularzaZN2, false, kwota);
    ArkuszCzesci(xlsx, 1, kBFormularzaZN2, false, kwota);
    xlsx.EndSheet();
}

namespace InpZN2JB {

void OtworzSprawozdanie(bool zBufora, int bufId)
{
    // "ZN" has to stay the code under which the type is declared and its session family
    // registered.
    FormularzPozycji::OtworzFormularz<TFrmInpZN2JB, TdtmSprawJB_ZN2>(QStringLiteral("ZN"), zBufora, bufId);
}

} // namespace InpZN2JB
