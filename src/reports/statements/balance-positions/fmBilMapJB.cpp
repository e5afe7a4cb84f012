/*
 * Builds and runs a modal window that pairs positions of a unit balance with positions of a
 * consolidated one, then saves the pairs through a TdtmBilMapJB. The opener loads the module first
 * and the window holds a reference to it, so each change goes to the module and Odswiez redraws
 * the preview and the marks from there. The two position lists are filled once, in the
 * constructor, and carry the position ids in Qt::UserRole, where id() reads them back. Saving
 * happens in two places: the opener after OK, and reject() when its question is answered Yes.
 */
#include "reports/statements/balance-positions/fmBilMapJB.h"

#include "core/ui/PokazModalnie.h"
#include "core/uTypySpr.h"
#include "platform/ui/Application.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"
#include "reports/framework/druk/DrukujRaport.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/TRaportJB.h"

#include <QCheckBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace bilanse {

namespace {

QTableWidget *siatka(const QStringList &tytuly, QWidget *rodzic, const char *nazwa)
{
    auto *t = new QTableWidget(0, int(tytuly.size()), rodzic);
    t->setObjectName(QString::fromLatin1(nazwa));
    t->setHorizontalHeaderLabels(tytuly);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    t->verticalHeader()->hide();
    return t;
}

// The id goes onto the items because a row has no other link to the module. Every column gets it,
// though id() and the marking read column 0 only.
void wypelnijPozycje(QTableWidget *t, const QList<PozycjaMapowania> &pozycje)
{
    t->setRowCount(int(pozycje.size()));
    for (int r = 0; r < pozycje.size(); ++r) {
        const PozycjaMapowania &p = pozycje.at(r);
        const QStringList k = {p.NAZWA, p.DPOCZ.toString(QStringLiteral("dd.MM.yyyy")), p.DKON.toString(QStringLiteral("dd.MM.yyyy"))};
        for (int c = 0; c < k.size(); ++c) {
            auto *it = new QTableWidgetItem(k.at(c));
            it->setData(Qt::UserRole, p.ID_BILPOZ);
            t->setItem(r, c, it);
        }
    }
    // Selected last on purpose: the constructor has already connected currentCellChanged, and
    // zaznaczPowiazane reads the items of every row without a null test, so all cells have to
    // exist by now. An empty list keeps no current row.
    if (t->rowCount() > 0)
        t->setCurrentCell(0, 0);
}

// Gives 0 when no row is current. The preview's items carry no id, so this works for the two
// position lists only.
int id(const QTableWidget *t)
{
    const int r = t->currentRow();
    return r >= 0 && t->item(r, 0) ? t->item(r, 0)->data(Qt::UserRole).toInt() : 0;
}

bool tak(const QString &pytanie)
{
    return ui::dialogs().messageDialog(ui::DialogKind::Confirmation, pytanie, ui::Button::Yes | ui::Button::No) == ui::Button::Yes;
}

} // namespace

TfrmBilMapJB::TfrmBilMapJB(TdtmBilMapJB &modul, QWidget *parent) : QDialog(parent), m_modul(modul)
{
    setObjectName(QStringLiteral("frmBilMapJB"));
    setWindowTitle(QStringLiteral("Mapowanie pozycji bilansu"));
    auto *glowny = new QVBoxLayout(this);
    auto *naglowek = new QHBoxLayout;
    naglowek->addWidget(new QLabel(QStringLiteral("Edycja mapowania pozycji bilansu za rok:"), this));
    naglowek->addWidget(new QLabel(uTypySpr::PelnyRok(m_modul.Rok), this));
    naglowek->addStretch();
    naglowek->addWidget(new QLabel(QStringLiteral("Można zrezygnować ze zmian klikając przycisk \"Anuluj\""), this));
    glowny->addLayout(naglowek);

    m_strony = new QTabWidget(this);
    auto *edycja = new QWidget(this);
    auto *le = new QHBoxLayout(edycja);
    const QStringList kolumny = {QStringLiteral("Nazwa"), QStringLiteral("Od"), QStringLiteral("Do")};
    auto *lewa = new QVBoxLayout;
    m_jednostkowe = siatka(kolumny, edycja, "dbgJednostkowe");
    m_blokujJ = new QCheckBox(QStringLiteral("Blokuj śledzenie"), edycja);
    lewa->addWidget(m_jednostkowe);
    lewa->addWidget(m_blokujJ);
    auto *srodek = new QVBoxLayout;
    auto *przypisz = new QPushButton(QStringLiteral("Przypisz -->  "), edycja);
    przypisz->setObjectName(QStringLiteral("btnPrzypisz"));
    auto *usun = new QPushButton(QStringLiteral("Usuń"), edycja);
    usun->setObjectName(QStringLiteral("btnUsunPrzypisanie"));
    for (QPushButton *b : {przypisz, usun}) {
        b->setAutoDefault(false);
        srodek->addWidget(b);
    }
    srodek->addStretch();
    auto *prawa = new QVBoxLayout;
    m_skonsolidowane = siatka(kolumny, edycja, "dbgSkonsolidowane");
    m_blokujS = new QCheckBox(QStringLiteral("Blokuj śledzenie"), edycja);
    prawa->addWidget(m_skonsolidowane);
    prawa->addWidget(m_blokujS);
    le->addLayout(lewa, 1);
    le->addLayout(srodek);
    le->addLayout(prawa, 1);
    m_strony->addTab(edycja, QStringLiteral("Edycja mapowania"));

    auto *podglad = new QWidget(this);
    auto *lp = new QVBoxLayout(podglad);
    m_podglad = siatka({QStringLiteral("Nazwa pozycji bil. jednostkowego"), QStringLiteral("Nazwa pozycji bil. skonsolidowanego")}, podglad,
                       "dbgPodglad");
    m_podglad->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    lp->addWidget(m_podglad);
    auto *lpp = new QHBoxLayout;
    auto *drukuj = new QPushButton(QStringLiteral("Drukuj"), podglad);
    drukuj->setObjectName(QStringLiteral("btnDrukuj"));
    auto *usunP = new QPushButton(QStringLiteral("Usuń"), podglad);
    usunP->setObjectName(QStringLiteral("btnUsunZPodgladu"));
    for (QPushButton *b : {drukuj, usunP}) {
        b->setAutoDefault(false);
        lpp->addWidget(b);
    }
    lpp->addStretch();
    lp->addLayout(lpp);
    m_strony->addTab(podglad, QStringLiteral("Podgląd"));
    glowny->addWidget(m_strony, 1);

    auto *dol = new QHBoxLayout;
    auto *anuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    anuluj->setObjectName(QStringLiteral("btnAnuluj"));
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    auto *zBazy = new QPushButton(QStringLiteral("Dane z bazy"), this);
    zBazy->setObjectName(QStringLiteral("btnDomyslne"));
    auto *aktualne = new QPushButton(QStringLiteral("Pobierz aktualne"), this);
    aktualne->setObjectName(QStringLiteral("btnAktualne"));
    for (QPushButton *b : {anuluj, ok, zBazy, aktualne}) {
        b->setAutoDefault(false);
        dol->addWidget(b);
    }
    glowny->addLayout(dol);

    connect(przypisz, &QPushButton::clicked, this, [this] { Przypisz(); });
    connect(usun, &QPushButton::clicked, this, [this] { UsunPrzypisanie(); });
    connect(usunP, &QPushButton::clicked, this, [this] { UsunZPodgladu(); });
    connect(drukuj, &QPushButton::clicked, this, [this] { Drukuj(); });
    // reject is virtual, so the pointer to QDialog::reject still lands in the override below, and
    // Anuluj asks about saving just as Esc does. OK only closes the window with Accepted; the
    // opener does the saving.
    connect(anuluj, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(zBazy, &QPushButton::clicked, this, [this] {
        m_modul.WczytajDomyslne();
        Odswiez();
    });
    connect(aktualne, &QPushButton::clicked, this, [this] {
        m_modul.PobierzAktualne();
        Odswiez();
    });
    connect(m_jednostkowe, &QTableWidget::currentCellChanged, this, [this] { zaznaczPowiazane(); });
    connect(m_skonsolidowane, &QTableWidget::currentCellChanged, this, [this] { zaznaczPowiazane(); });

    // The first fill already runs zaznaczPowiazane while the second list is still empty: id() then
    // gives 0 for it and there are no rows to paint. Odswiez afterwards draws the final marks and
    // the preview.
    wypelnijPozycje(m_jednostkowe, m_modul.Jednostkowe());
    wypelnijPozycje(m_skonsolidowane, m_modul.Skonsolidowane());
    Odswiez();
    resize(1000, 600);
    m_jednostkowe->setFocus();
}

void TfrmBilMapJB::Odswiez()
{
    // Row r of the preview is element r of Przypisania(). UsunZPodgladu counts on that match, so
    // the preview must not be sorted or filtered, and each change of the assignments has to be
    // followed by this method.
    const auto &p = m_modul.Przypisania();
    m_podglad->setRowCount(int(p.size()));
    for (int r = 0; r < p.size(); ++r) {
        m_podglad->setItem(r, 0, new QTableWidgetItem(m_modul.Nazwa1(p.at(r))));
        m_podglad->setItem(r, 1, new QTableWidgetItem(m_modul.Nazwa2(p.at(r))));
    }
    zaznaczPowiazane();
}

// Works in both directions at once. If the current unit position is assigned to consolidated
// positions 12 and 14, the right list marks the rows with those ids, and the left list marks the
// unit positions assigned to the current row on the right. A ticked "Blokuj śledzenie" box under a
// list gives an empty id list, which clears the marks in the opposite one.
void TfrmBilMapJB::zaznaczPowiazane()
{
    // The positions assigned to the current one of the other list, marked.
    const QList<int> doS = m_blokujJ->isChecked() ? QList<int>() : m_modul.PrzypisaneDoJednostkowej(id(m_jednostkowe));
    const QList<int> doJ = m_blokujS->isChecked() ? QList<int>() : m_modul.PrzypisaneDoSkonsolidowanej(id(m_skonsolidowane));
    auto maluj = [](QTableWidget *t, const QList<int> &ids) {
        const QPalette pal = t->palette();
        for (int r = 0; r < t->rowCount(); ++r) {
            const bool jest = ids.contains(t->item(r, 0)->data(Qt::UserRole).toInt());
            for (int c = 0; c < t->columnCount(); ++c) {
                // An empty QBrush hands the cell back to the default colours, so marks from the
                // previous selection vanish without a separate clearing pass.
                t->item(r, c)->setBackground(jest ? pal.highlight() : QBrush());
                t->item(r, c)->setForeground(jest ? pal.highlightedText() : QBrush());
            }
        }
    };
    maluj(m_skonsolidowane, doS);
    maluj(m_jednostkowe, doJ);
}

void TfrmBilMapJB::Przypisz()
{
    m_modul.Przypisz(id(m_jednostkowe), id(m_skonsolidowane));
    Odswiez();
}

void TfrmBilMapJB::UsunPrzypisanie()
{
    // The question appears only when this very pair is assigned; for an unassigned pair just the
    // redraw runs.
    const int p1 = id(m_jednostkowe), p2 = id(m_skonsolidowane);
    if (m_modul.PrzypisaneDoJednostkowej(p1).contains(p2) && tak(QStringLiteral("Czy jesteś pewien, że chcesz usunąć to przypisanie?")))
        m_modul.UsunPrzypisanie(p1, p2);
    Odswiez();
}

void TfrmBilMapJB::UsunZPodgladu()
{
    const int r = m_podglad->currentRow();
    if (r < 0 || r >= m_modul.Przypisania().size())
        return;
    // Taken by value, so the pair does not depend on the list it is about to be removed from.
    const Przypisanie p = m_modul.Przypisania().at(r);
    if (tak(QStringLiteral("Czy jesteś pewien, że chcesz usunąć to przypisanie?")))
        m_modul.UsunPrzypisanie(p.POLE1, p.POLE2);
    Odswiez();
}

void TfrmBilMapJB::Drukuj()
{
    // Declared outside the block so it outlives the busy cursor, which has to end before the
    // report is shown.
    TRaportJB raport;
    {
        ui::BusyCursor klepsydra;
        if (!raport.WczytajWydruk(QStringLiteral("frBilMapJB.frf")))
            return;
        // The column names and the values in dodajWiersz below must stay in the same order, seven
        // of each.
        druk::ZbiorDanych z({QStringLiteral("ID_JB"), QStringLiteral("POLE1"), QStringLiteral("POLE2"), QStringLiteral("CZESC"),
                             QStringLiteral("NAZWA1"), QStringLiteral("NAZWA2"), QStringLiteral("NAZWAJB")});
        for (const Przypisanie &p : m_modul.Przypisania())
            z.dodajWiersz({p.ID_JB, p.POLE1, p.POLE2, p.CZESC, m_modul.Nazwa1(p), m_modul.Nazwa2(p), m_modul.NazwaJednostki(p.ID_JB)});
        raport.Silnik.ustawZbior(QStringLiteral("memBilMap"), std::move(z));
        const QString rok = uTypySpr::PelnyRok(m_modul.Rok);
        // rok is captured by value because the local variable is gone once the block ends, while
        // PokazRaport runs after it. Names are matched without regard to case, and false reports a
        // name this handler does not know.
        raport.Silnik.ustawObslugeZmiennych([rok](const QString &nazwa, QVariant &wartosc) {
            if (nazwa.compare(QLatin1String("rok1"), Qt::CaseInsensitive) == 0)
                wartosc = rok;
            else if (nazwa.compare(QLatin1String("data1"), Qt::CaseInsensitive) == 0)
                wartosc = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
            else
                return false;
            return true;
        });
    }
    ZDutils::PokazRaport(raport);
}

void TfrmBilMapJB::reject()
{
    // "Anuluj" asks whether to save first; the opener then saves nothing more.
    if (!m_zamykanie) {
        // Set before the question so that another reject() arriving meanwhile does not ask twice.
        // Yes with a failed save clears it again and leaves the window open for another try; No
        // skips the save and closes.
        m_zamykanie = true;
        if (tak(QStringLiteral("Czy chcesz zapisać dane?")) && !m_modul.ZapiszMapowanie()) {
            m_zamykanie = false;
            return;
        }
    }
    QDialog::reject();
}

bool PokazMapowanieBilansu()
{
    const KontekstSesji k = KontekstSesjiProgramu();
    // Created before the window, which keeps only a reference, so it is destroyed after it. Rok
    // and IdJst are set ahead of the load.
    TdtmBilMapJB modul;
    modul.Rok = k.ROK;
    modul.IdJst = k.ID_JST;
    {
        ui::BusyCursor klepsydra;
        modul.WczytajPozycjeIMapowanie();
    }
    TfrmBilMapJB okno(modul, ui::mainWindow());
    if (PokazModalnie(okno) == QDialog::Rejected)
        return false;
    return modul.ZapiszMapowanie();
}

} // namespace bilanse
