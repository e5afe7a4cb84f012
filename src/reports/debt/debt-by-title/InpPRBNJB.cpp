/*
 * Builds the PRBN input form as a single page of cells: captions and field keys come from PolaPRB,
 * the values from the data module, and the base class supplies what both forms of the family
 * share. The constructor lays out the grid, the overrides fill in the base's hooks, and the opener
 * at the end hands the shared session runner a factory for the form.
 */
#include "reports/debt/debt-by-title/InpPRBNJB.h"

#include "reports/debt/debt-by-title/ArkuszPRB.h"
#include "reports/debt/debt-by-title/PolaPRB.h"
#include "reports/debt/debt-by-title/dmSprawJB_PRB.h"
#include "platform/ui/Application.h"

#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

TfrmInpPRBNJB::TfrmInpPRBNJB(SesjaSprawozdania &sesja, TdtmSprawJB_PRB &modul, QWidget *wlasciciel)
    : TFrmInpPRBJB(sesja, modul, QStringLiteral("PRBN"), wlasciciel)
{
    setObjectName(QStringLiteral("frmInpPRBNJB"));
    TabN = NowaStrona("TabN", QString::fromUtf8("Należności wg tytułów"));
    PCtrl->tabBar()->hide();
    QStringList opisy, naglowki, grupy;
    // Captions and field keys travel to ZbudujSiatke as separate lists, so OpisyN has to keep the
    // order of WierszeN, and KolumnyFormularzaN that of Kolumny.
    for (const PolaPRB::Wiersz &w : PolaPRB::OpisyN())
        opisy << w.opis;
    for (const PolaPRB::Kolumna &k : PolaPRB::KolumnyFormularzaN()) {
        naglowki << k.naglowek;
        grupy << k.grupa;
    }
    ZbudujSiatke(1, TabN, PolaPRB::WierszeN(), PolaPRB::Kolumny(), opisy, naglowki, grupy, modul.SrcPRBN);
    UstawZrodloWierszy(modul.SrcPRBN);
}

QList<db::MemTable *> TfrmInpPRBNJB::TabeleFormularza() const
{
    // The base counts one single-row table by default, which is this one.
    return {Modul().MemPRBN};
}

void TfrmInpPRBNJB::KrawedzGrupy(int, int)
{
    // The one grid: the keys stay in it.
}

void TfrmInpPRBNJB::PoPokazaniu()
{
    FokusNaKomorce(QStringLiteral("N"));
}

void TfrmInpPRBNJB::EksportXlsxArkusz(TEksportXlsx &xlsx, const QString &nazwa)
{
    ArkuszPRB::ZapiszN(xlsx, nazwa, [this](TEksportXlsx &x) { return EksportXlsxMetryka(x); }, Modul());
}

namespace InpPRBNJB {

void OtworzSprawozdanie(bool zBufora, int podtyp, int idBufora)
{
    FormularzPRB::OtworzSprawozdanie(QStringLiteral("PRBN"), zBufora, podtyp, idBufora,
                                     [](SesjaSprawozdania &sesja, TdtmSprawJB_PRB &m) {
                                         return std::make_unique<TfrmInpPRBNJB>(sesja, m, ui::mainWindow());
                                     });
}

} // namespace InpPRBNJB
