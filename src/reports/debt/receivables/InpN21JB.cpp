/*
 * Supplies TFrmInpPozycjiJB with what is particular to this report: the two tab descriptions, the
 * template names and the sheet layout of the Excel export. Tabs, grids and data module parts are
 * matched by index alone, 0 for part A and 1 for part B. The print commands all end in Drukuj with
 * a name from NazwaSzablonu.
 */
#include "reports/debt/receivables/InpN21JB.h"

#include "reports/framework/formularz/EksportXlsxSprawozdania.h"
#include "reports/framework/formularz/uXlsx.h"
#include "reports/framework/formularz/pozycje/KolumnySektorow.h"
#include "platform/base/Errors.h"
#include "platform/ui/Application.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kA = QStringLiteral("A. Należności oraz wybrane aktywa finansowe");
const QString kB = QStringLiteral("B. Należności z tytułu udzielonych poręczeń i gwarancji ");

} // namespace

// Static, because the constructor calls it in its initializer list, before the form's own members
// exist. The order of the array must follow the parts in TdtmSprawJB_N21::Uklad.
std::array<ZakladkaPozycji, 2> TFrmInpN21JB::Zakladki()
{
    const QString dluznicy = QStringLiteral("dłużnicy");
    ZakladkaPozycji a{.nazwa = QStringLiteral("TabA"),
                      .tytul = kA,
                      .siatka = QStringLiteral("GridN21"),
                      .przewijanie = QStringLiteral("ScrollBoxGridN21"),
                      .etykieta = QStringLiteral("NazwaN21"),
                      .kolumny = KolumnyWgSektorow(QStringLiteral("kwota \r\nnależności\r\nogółem\r\n(kol. 3+15)"),
                                                   QStringLiteral("dłużnicy krajowi"), QStringLiteral("dłużnicy zagraniczni")),
                      .klikniecieZaSumy = true};
    // The captions number the columns from JESTU = 1, so moving a column means rewriting them.
    // Column 2 (K_0) is 3+8, that is F + Z, and column 3 (F) is 4+5+6+7. With R = 10, P = 20, S =
    // 5, U = 0 and Z = 15, F is 35 and K_0 is 50.
    ZakladkaPozycji b{.nazwa = QStringLiteral("TabB"),
                      .tytul = kB,
                      .siatka = QStringLiteral("GridN21B"),
                      .przewijanie = QStringLiteral("ScrollBoxGridN21B"),
                      .etykieta = QStringLiteral("NazwaN21B"),
                      .kolumny = {
                          {QStringLiteral("JESTU"), QStringLiteral("Wyszczególnienie"), {}, true},
                          {QStringLiteral("K_0"), QStringLiteral("kwota \r\nnależności\r\nogółem\r\n(kol. 3+8)"), {}, true},
                          {QStringLiteral("F"), QStringLiteral("podmioty \r\nsektora\r\nfinansów \r\npublicznych \r\n(kol.4+5+6+7)"),
                           dluznicy, true},
                          {QStringLiteral("R"), QStringLiteral("grupa I"), dluznicy, false},
                          {QStringLiteral("P"), QStringLiteral("grupa II"), dluznicy, false},
                          {QStringLiteral("S"), QStringLiteral("grupa III"), dluznicy, false},
                          {QStringLiteral("U"), QStringLiteral("grupa IV"), dluznicy, false},
                          {QStringLiteral("Z"), QStringLiteral("bank\r\ncentralny"), dluznicy, false},
                      },
                      .klikniecieZaSumy = false};
    return {a, b};
}

QString TFrmInpN21JB::NazwaSzablonu(int wariant)
{
    // Variant 0 has no case of its own: it and unknown numbers get the plain printout.
    switch (wariant) {
    case 1:
        return QStringLiteral("jb_frSprN21A.frf");
    case 2:
        return QStringLiteral("jb_frSprN21_epodpis.frf");
    default:
        return QStringLiteral("jb_frSprN21.frf");
    }
}

TFrmInpN21JB::TFrmInpN21JB(SesjaSprawozdania &sesja, TdtmSprawJB_N21 &modul, QWidget *wlasciciel)
    : TFrmInpPozycjiJB(sesja, modul, Zakladki(), wlasciciel)
{
    setObjectName(QStringLiteral("FrmInpN21JB"));
    // Part B has no sum rows: painted plainly.
    Czesci[1]->podkreslGlowne = false;
    // One connection is enough for the e-signed printout, as the menu entry and BtnViewEPodpis
    // below share this action.
    connect(ActionPodpis, &QAction::triggered, this, [this] { Drukuj(NazwaSzablonu(2), true); });
    QMenu *menu = MenuWydruku();
    menu->setObjectName(QStringLiteral("PrintMenu"));
    PreviewRpt = menu->addAction(QStringLiteral("Podgląd wydruku/wydruk sprawozdania"));
    PreviewRpt->setObjectName(QStringLiteral("PreviewRpt"));
    PreviewRpt->setToolTip(QStringLiteral("Podgląd wydruku, opcjonalnie wydruk sprawozdania..."));
    menu->addAction(ActionPodpis);
    UproszczonyNaglowek = menu->addAction(QStringLiteral("Podgląd wydruku/wydruk sprawozdania z uproszczonym nagłówkiem"));
    connect(PreviewRpt, &QAction::triggered, this, [this] { Drukuj(NazwaSzablonu(0), true); });
    connect(UproszczonyNaglowek, &QAction::triggered, this, [this] { Drukuj(NazwaSzablonu(1), true); });
    BtnViewEPodpis = new QToolButton(this);
    BtnViewEPodpis->setObjectName(QStringLiteral("BtnViewEPodpis"));
    BtnViewEPodpis->setDefaultAction(ActionPodpis);
    // The last item of Obszar is expected to be the button row, so the base constructor must have
    // filled it by now. The index count() - 1 puts the button before the row's last item: with
    // four items it goes to index 3. If the item is no horizontal layout, the button is not
    // inserted.
    if (auto *panel = qobject_cast<QHBoxLayout *>(Obszar->itemAt(Obszar->count() - 1)->layout()))
        panel->insertWidget(panel->count() - 1, BtnViewEPodpis);
}

void TFrmInpN21JB::BtnViewClick()
{
    Drukuj(NazwaSzablonu(0), true);
}

void TFrmInpN21JB::EksportXlsxArkusz(TEksportXlsx &xlsx, const QString &nazwa)
{
    // The number is taken before BeginSheet adds this sheet: with two sheets present, an unnamed
    // one becomes "sheet3".
    const QString n = nazwa.isEmpty() ? QStringLiteral("sheet") + QString::number(xlsx.SheetNames().size() + 1) : nazwa;
    xlsx.BeginSheet(n, 19, 17);
    // The braces make a list with the single value 80; the loop adds 16 more widths, which gives
    // the 17 passed to BeginSheet.
    QList<int> szerokosci{80};
    for (int i = 0; i < 16; ++i)
        szerokosci << 16;
    // Widths go before the data, since a worksheet's XML requires cols ahead of sheetData.
    xlsx.ColsFromWidths(szerokosci);
    xlsx.BeginSheetData();
    const int kwota = xlsx.AddMoneyFormat();
    EksportXlsxSprawozdania::EksportXlsxMetryka(xlsx, EksportXlsxSprawozdania::MetrykaModulu(Modul()));
    // The positions by their names.
    ArkuszCzesci(xlsx, 0, kA, true, kwota);
    ArkuszCzesci(xlsx, 1, kB, true, kwota);
    xlsx.EndSheet();
}

namespace InpN21JB {

void OtworzSprawozdanie(bool zBufora, int bufId)
{
    FormularzPozycji::OtworzFormularz<TFrmInpN21JB, TdtmSprawJB_N21>(QStringLiteral("N"), zBufora, bufId);
}

} // namespace InpN21JB
