/*
 * Shows and edits the receivables report of type N as one matrix of cells bound to the single
 * table MemN2. The constructor lays out headings, row captions and cells on one grid, whose
 * positions have to agree. The frame then calls the overridden hooks to commit, save, set the
 * editing state and print, while OtworzSprawozdanie builds the window for a session and hands it
 * over. Enter walks through the cells until the last one, which answers with a message.
 */
#include "reports/debt/liabilities/InpN2JB.h"

#include "reports/framework/formularz/komorki/KontrolkiKomorek.h"
#include "reports/debt/liabilities/DrukZ.h"
#include "reports/debt/liabilities/OtwarcieZN.h"
#include "reports/debt/liabilities/PolaZN.h"
#include "reports/debt/liabilities/SterownikZ.h"
#include "reports/debt/liabilities/dmSprawJB_ZN.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/formularz/uRTUtilsJB_Formularz.h"
#include "reports/framework/formularz/uWydrukUtils.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace {

QString tekstUtf8(const char *tekst)
{
    return QString::fromUtf8(tekst);
}

// Enter in a cell of the matrix: the next cell, or the last cell's message.
class EnterWKomorce : public QObject {
public:
    // The filter is a child of the form and is shared by all the cells; ostatnie is the cell where
    // Enter stops.
    EnterWKomorce(QWidget *formularz, QWidget *ostatnie) : QObject(formularz), m_formularz(formularz), m_ostatnie(ostatnie) {}

protected:
    bool eventFilter(QObject *, QEvent *zdarzenie) override
    {
        if (zdarzenie->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(zdarzenie);
        // A character put in by the key filter (no key code) is typed.
        if ((k->modifiers() & ~Qt::KeypadModifier) || k->key() == 0)
            return false;
        int klawisz = k->key();
        // Tested before the general handling, which would otherwise get the Enter of the last cell
        // as well.
        if ((klawisz == Qt::Key_Return || klawisz == Qt::Key_Enter) && m_formularz->focusWidget() == m_ostatnie) {
            // The last cell's message, told once the key is handled.
            QMetaObject::invokeMethod(
                m_formularz,
                [] {
                    ui::dialogs().messageDialog(ui::DialogKind::Information, tekstUtf8("To już ostatnie pole sprawozdania."),
                                                ui::Button::Ok);
                },
                Qt::QueuedConnection);
            return true;
        }
        uRTUtilsJB::EnterNaNastepnePole(m_formularz, m_ostatnie, klawisz);
        // The helper sets the key to 0 once it has used it, and the filter then swallows the
        // event. Any other key still reaches the cell, so typing works as usual.
        return klawisz == 0;
    }

private:
    QWidget *m_formularz;
    QWidget *m_ostatnie;
};

} // namespace

TFrmInpN2JB::TFrmInpN2JB(SesjaSprawozdania &sesja, TdtmSprawJB_ZN &modul, QWidget *wlasciciel)
    : TFrmKomorkiZN(sesja, modul, "TFrmInpN2JB.FormShow", wlasciciel)
{
    setObjectName(QStringLiteral("FrmInpN2JB"));
    // Has to come before UstawTytulFormularza at the end of the constructor, which makes the
    // window title from this type.
    Sterownik().TypSprawozdania = QStringLiteral("N");
    resize(1180, 560);
    UstawPrzyciskWydruku(tekstUtf8("Podgląd"));
    TrybProjektowaniaWydruku = 0;

    // One matrix: the page control stays without its tab bar.
    PanelN = NowaStrona("PanelN", QStringLiteral("Rb-N"));
    PCtrl->tabBar()->hide();
    auto *tresc = Przewijana(PanelN, new QWidget);
    auto *s = new QGridLayout(tresc);
    s->setSpacing(1);
    // Each entry gives the text, row, column and, where needed, the rows and columns it spans. The
    // headings fill grid rows 0 to 3 over amount columns 1 to 12: the domestic block starts at
    // column 2 and spans 8, up to 9, and the foreign one takes 10 to 12.
    KontrolkiKomorek::Naglowki(tresc, s,
                               {{"Wyszczególnienie", 0, 0, 4, 1},
                                {"Kwota należności ogółem", 0, 1, 4, 1},
                                {"z tego od dłużników krajowych", 0, 2, 1, 8},
                                {"ogółem", 1, 2, 3, 1},
                                {"w tym od:", 1, 3, 1, 7},
                                {"sektora finansów publicznych", 2, 3, 2, 1},
                                {"z tego od jednostek należących do:", 2, 4, 1, 4},
                                {"grupy I", 3, 4},
                                {"w tym od:\nSkarbu Państwa", 3, 5},
                                {"grupy II", 3, 6},
                                {"grupy III", 3, 7},
                                {"banku centralnego", 2, 8, 2, 1},
                                {"banków komercyjnych", 2, 9, 2, 1},
                                {"od dłużników zagranicznych", 0, 10, 1, 3},
                                {"ogółem", 1, 10, 3, 1},
                                {"w tym od:", 1, 11, 1, 2},
                                {"rządów i agend rządowych", 2, 11, 2, 1},
                                {"międzynarod. instytucji finansowych", 2, 12, 2, 1}});
    // The eight captions start at row 4, right under the headings, and must follow the order of
    // PolaZN::WierszeN, as nothing but position ties them to the cells.
    KontrolkiKomorek::OpisyWierszy(tresc, s, 4,
                                   {"N. NALEŻNOŚCI WG TYTUŁÓW (N1+N2+N3+N4) z tego:", "N1. papiery wartościowe w tym:",
                                    "N11.   długoterminowe", "N2. kredyty i pożyczki w tym:", "N21.    długoterminowe",
                                    "N3.  depozyty", "N4. wymagalne należności w tym z tytułu:", "N41.   dostaw towarów i usług"},
                                   170);
    // The captions end at row 11, so row 12 is empty and takes up the spare height; otherwise the
    // cell rows would be pulled apart.
    s->setRowStretch(12, 1);
    const UkladMacierzy u{PolaZN::WierszeN(), PolaZN::KolumnyN(), true, {}};
    // The cells start at row 4, column 1, beside the captions and under the headings. A heading
    // row added above means changing the 4 here and in OpisyWierszy.
    MacierzPol *m = DodajGrupe(1, u, tresc, s, 4, 1, modul.SrcN2, RodzajKomorki::Zwykla, PanelN);
    m->pomijajTylkoDoOdczytu = false;
    // The last cell is found by name, so a change to the rows or columns in PolaZN that moves the
    // end of the matrix has to be repeated here.
    auto *enter = new EnterWKomorce(this, m->pole(QStringLiteral("Ed_N41ZF")));
    for (QLineEdit *e : m->polaWgKolejnosci()) {
        e->setMinimumWidth(80);
        // Qt asks the filter installed last first, so Enter is dealt with here before the filters
        // DodajGrupe put on the cell.
        e->installEventFilter(enter);
    }
    UstawZrodloWierszy(modul.SrcN2);
    UstawTytulFormularza();
}

// Loads the template once, before the form appears, so it is ready when PrzygotujWydruk attaches
// data sets to the report.
void TFrmInpN2JB::PrzedPierwszymPokazaniem()
{
    frReport1.WczytajWydruk(DrukZ::SzablonN());
}

// Reached through SumujGrupe, which the base form queues after the first showing when the unit is
// a group.
bool TFrmInpN2JB::LiczGrupe()
{
    return m_modul.LiczZbiorczeN();
}

QList<db::MemTable *> TFrmInpN2JB::TabeleFormularza() const
{
    return {m_modul.MemN2};
}

// ---- the frame's hooks -------------------------------------------------------------------------------

void TFrmInpN2JB::ZatwierdzEdycje(bool zUwag)
{
    uRTUtilsJB::ZapiszRekord(m_modul.MemN2, zUwag, true);
}

void TFrmInpN2JB::PrzedZapisem()
{
    SterownikZ::JedenWiersz(*m_modul.MemN2);
}

void TFrmInpN2JB::PrzygotujWydruk()
{
    int id = 0;
    // ModulWydruku also fills in the report number. When it gives no print module, no data sets
    // are attached.
    if (TdtmDrukJB *druk = ModulWydruku(id))
        DrukZ::PrzygotujZbioryN(*druk, frReport1, id);
}

void TFrmInpN2JB::PoPokazaniu()
{
    FokusNaKomorce(QStringLiteral("N"));
}

// One flag, whether the open version may be edited, drives the formats, the table, the cells and
// the date, so they cannot disagree. The table itself is made read-only as well, which stops
// writes that do not come through a cell.
void TFrmInpN2JB::PokazStanWeryfikacji(StanPrzyciskowInpJB &stan)
{
    const bool zapisywalny = Sterownik().WersjaOtwartaIEdytowalna();
    EdBl->clear();
    UstawFormatyKwot({m_modul.MemN2}, zapisywalny, {});
    m_modul.MemN2->setReadOnly(!zapisywalny);
    // This form marks no sum cells, so there are no sums to open for manual entry and the second
    // argument stays false.
    UstawStanKomorek(zapisywalny, false);
    TFrmKomorkiZN::PokazStanWeryfikacji(stan);
    // Set after the base call, so this value stands whatever the base did with the date.
    EdDataS->setEnabled(zapisywalny);
}

void TFrmInpN2JB::BtnViewClick()
{
    // The addressee first: declining it prints nothing and saves nothing.
    if (WybierzAdresata() != 1)
        return;
    DrukPodgladAkcja();
}

// ---- the opener -----------------------------------------------------------------------------------------

namespace InpN2JB {

// The opener gets a function that builds the window once the session and module exist. The group
// flag has to be set before the window is returned, because the first showing reads it to decide
// on the recount. Ownership passes to the opener with the returned pointer.
void OtworzSprawozdanie(bool zBufora, int idBufora)
{
    OtwarcieZN::Otworz(QStringLiteral("N"), zBufora, idBufora, [](SesjaSprawozdania &sesja, TdtmSprawJB_ZN &m) {
        auto forma = std::make_unique<TFrmInpN2JB>(sesja, m, ui::mainWindow());
        forma->JednostkaGrupowa = m.Kontekst().JednostkaGrupowa();
        return std::unique_ptr<TFrmInpJB>(std::move(forma));
    });
}

} // namespace InpN2JB
