/*
 * Signs many reports of one year and period with a single PIN entry. m_wybor holds the units, the
 * reports and their ticks, and the two grids only display it: a tick made by the user goes to
 * m_wybor first, and the grid is then brought in line with it. m_wczytane separates the user's
 * changes from the window's own filling, and the grid handlers do nothing while it is false.
 * PodpiszWybrane opens one signing session for the ticked reports, works through them in order and
 * stops at the first failure. Eksportuj hands a list taken from m_wybor to a separate program.
 */
#include "dispatch/fmPodpisWieluSpr.h"

#include "core/Konfiguracja.h"
#include "core/ui/PleaseWait2.h"
#include "core/ui/PokazModalnie.h"
#include "core/StanSesji.h"
#include "core/Users.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/dmMainJB.h"
#include "platform/db/DataSet.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Statement.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogService.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QProcess>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace wysylka {

namespace {
const QColor kLimonka(0, 255, 0);
const QColor kZolty(255, 255, 0);

// A fresh item is editable by default, so the flag is cleared; the grid itself sets no edit
// triggers.
QTableWidgetItem *komorkaPodpisuWielu(const QString &tekst)
{
    auto *it = new QTableWidgetItem(tekst);
    it->setFlags(it->flags() & ~Qt::ItemIsEditable);
    return it;
}

// The user can tick the cell but cannot type into it. Setting the state on an item already in a
// grid emits itemChanged, just as a click does.
QTableWidgetItem *znacznik(bool zaznaczony)
{
    auto *it = new QTableWidgetItem;
    it->setFlags((it->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
    it->setCheckState(zaznaczony ? Qt::Checked : Qt::Unchecked);
    return it;
}

QTableWidget *siatkaPodpisuWielu(QWidget *rodzic, const char *nazwa, const QStringList &naglowki)
{
    auto *g = new QTableWidget(0, int(naglowki.size()), rodzic);
    g->setObjectName(QString::fromLatin1(nazwa));
    g->setHorizontalHeaderLabels(naglowki);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// The destructor restores the cursor even when loading throws; override cursors are stacked, so
// the calls must stay paired.
struct KursorOczekiwania {
    KursorOczekiwania() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~KursorOczekiwania() { QApplication::restoreOverrideCursor(); }
};
} // namespace

// The module, the database and the context of the opener are used until the window closes. The
// grids are filled at the end, once the buttons and handlers exist.
TfmPodWieluSprawozdan::TfmPodWieluSprawozdan(TdtmPodpis &modul, db::Database &baza, QString rok, QString okres,
                                             const KontekstSesji &kontekst, QWidget *parent)
    : QDialog(parent), m_modul(modul), m_baza(baza), m_rok(std::move(rok)), m_okres(std::move(okres)), m_kontekst(kontekst)
{
    setObjectName(QStringLiteral("fmPodWieluSprawozdan"));
    setWindowTitle(QStringLiteral("Podpisywanie wielu sprawozdań"));
    resize(1100, 560);
    // startDetached returns as soon as the program has started or failed to, so a true result says
    // nothing about how the export ended.
    uruchom = [](const QString &program, const QStringList &argumenty, const QString &folder) {
        return QProcess::startDetached(program, argumenty, folder);
    };
    auto *l = new QVBoxLayout(this);
    auto *podzial = new QSplitter(this);
    gridJednostki = siatkaPodpisuWielu(podzial, "gridJednostki",
                           {QString(), QStringLiteral("ID_JB"), QStringLiteral("NAZWA"), QStringLiteral("Zakończone"),
                            QStringLiteral("Podpisane"), QStringLiteral("Wszystkie")});
    gridSprawozdania = siatkaPodpisuWielu(podzial, "gridSprawozdania",
                              {QString(), QStringLiteral("PODPIS"), QStringLiteral("TYPSPR"), QStringLiteral("STATUS"),
                               QStringLiteral("DATAZAK"), QStringLiteral("NAZWASPR"), QStringLiteral("PODPISY")});
    gridJednostki->setColumnWidth(0, 28);
    gridSprawozdania->setColumnWidth(0, 28);
    podzial->addWidget(gridJednostki);
    podzial->addWidget(gridSprawozdania);
    l->addWidget(podzial, 1);

    auto *rzad1 = new QHBoxLayout;
    auto *rzad2 = new QHBoxLayout;
    auto przycisk = [this](QHBoxLayout *rzad, const QString &tekst) {
        auto *b = new QPushButton(tekst, this);
        // Keeps Enter from pressing a button, which here could start signing or exporting.
        b->setAutoDefault(false);
        rzad->addWidget(b);
        return b;
    };
    btnWszystkie = przycisk(rzad1, QStringLiteral("Wybierz &wszystkie sprawozdania"));
    btnNiepodpisane = przycisk(rzad1, QStringLiteral("Wybierz &niepodpisane sprawozdania"));
    btnJedenPodpis = przycisk(rzad1, QStringLiteral("Wybierz sprawozdania z najwyżej &jednym podpisem"));
    btnOdswiez = przycisk(rzad1, QStringLiteral("&Odśwież listę sprawozdań"));
    btnUsunZaznaczenie = przycisk(rzad2, QStringLiteral("&Usuń zaznaczenie"));
    btnPrzejdz = przycisk(rzad2, QStringLiteral("Przejdź do &sprawozdań jednostki"));
    btnPodpisz = przycisk(rzad2, QStringLiteral("&Podpisz wybrane sprawozdania"));
    btnEksportuj = przycisk(rzad2, QStringLiteral("&Eksportuj"));
    l->addLayout(rzad1);
    l->addLayout(rzad2);

    auto zPraca = [this](QPushButton *b, std::function<void()> praca, const char *kontekst) {
        // The work is moved into the slot, which keeps it as long as the connection lives. Its
        // exceptions are caught there because they must not reach Qt's event dispatch.
        connect(b, &QPushButton::clicked, this, [praca = std::move(praca), kontekst] {
            try {
                praca();
            } catch (...) {
                ZDutils::ObsluzBlad(QString::fromLatin1(kontekst), QString(), true, QString(), true);
            }
        });
    };
    // Makes a button's work out of a selection rule: the rule changes only m_wybor, then both
    // grids are drawn from it and the first unit is shown. With no units, -1 empties the list of
    // reports.
    auto regula = [this](void (WyborDoPodpisu::*r)()) {
        return [this, r] {
            (m_wybor.*r)();
            pokaz();
            PokazJednostke(m_wybor.jednostki.isEmpty() ? -1 : 0);
        };
    };
    zPraca(btnWszystkie, regula(&WyborDoPodpisu::WybierzWszystkie), "TfmPodWieluSprawozdan.btnWszystkieClick");
    zPraca(btnNiepodpisane, regula(&WyborDoPodpisu::WybierzNiepodpisane), "TfmPodWieluSprawozdan.btnNiepodpisaneClick");
    zPraca(btnJedenPodpis, regula(&WyborDoPodpisu::WybierzZNajwyzejJednymPodpisem), "TfmPodWieluSprawozdan.btnJedenClick");
    zPraca(btnUsunZaznaczenie, regula(&WyborDoPodpisu::UsunZaznaczenie), "TfmPodWieluSprawozdan.btnUsunClick");
    zPraca(btnOdswiez, [this] { Wczytaj(); }, "TfmPodWieluSprawozdan.btnOdswiezClick");
    zPraca(btnPodpisz, [this] { PodpiszWybrane(); }, "TfmPodWieluSprawozdan.btnPodpiszClick");
    zPraca(btnEksportuj, [this] { Eksportuj(); }, "TfmPodWieluSprawozdan.btnEksportujClick");
    zPraca(btnPrzejdz, [this] { PrzejdzDoJednostki(); }, "TfmPodWieluSprawozdan.btnPrzejdzClick");

    // itemChanged is also emitted when the program sets a cell, so the handlers check m_wczytane
    // to react only to the user.
    connect(gridJednostki, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *it) { zmianaJednostki(it); });
    connect(gridSprawozdania, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *it) { zmianaSprawozdania(it); });
    connect(gridJednostki, &QTableWidget::currentCellChanged, this, [this](int r, int, int, int) {
        if (m_wczytane && r >= 0)
            PokazJednostke(r);
    });
    connect(gridJednostki, &QTableWidget::cellClicked, this, [this](int r, int k) {
        // A click on the tick column is left to itemChanged; handled here too, one click would act
        // on m_wybor twice.
        if (!m_wczytane || k == 0)
            return;
        m_wybor.KliknietoJednostke(r);
        PokazJednostke(r);
    });
    Wczytaj();
}

void TfmPodWieluSprawozdan::Wczytaj()
{
    KursorOczekiwania k;
    // Stays false until both grids show the new data, so no handler can use a row number against a
    // half-loaded m_wybor.
    m_wczytane = false;
    m_wybor.Wczytaj(m_baza, m_rok, m_okres);
    pokaz();
    PokazJednostke(m_wybor.jednostki.isEmpty() ? -1 : 0);
    m_wczytane = true;
}

void TfmPodWieluSprawozdan::pokaz()
{
    // The value found is put back at the end instead of a plain true: called from Wczytaj, the
    // flag must still be false afterwards.
    const bool bylo = m_wczytane;
    m_wczytane = false;
    // Filling changes cells and may move the current row; blocked signals keep both from reaching
    // the handlers.
    const QSignalBlocker b(gridJednostki);
    gridJednostki->setRowCount(int(m_wybor.jednostki.size()));
    for (int r = 0; r < m_wybor.jednostki.size(); ++r) {
        const JednostkaWyboru &j = m_wybor.jednostki[r];
        // setItem deletes the item that was in the cell before, so drawing again neither leaks nor
        // keeps an old background.
        gridJednostki->setItem(r, 0, znacznik(j.zaznaczona));
        gridJednostki->setItem(r, 1, komorkaPodpisuWielu(QString::number(j.idJb)));
        gridJednostki->setItem(r, 2, komorkaPodpisuWielu(j.nazwa));
        gridJednostki->setItem(r, 3, komorkaPodpisuWielu(QString::number(j.zakonczone)));
        gridJednostki->setItem(r, 4, komorkaPodpisuWielu(QString::number(j.podpisane)));
        gridJednostki->setItem(r, 5, komorkaPodpisuWielu(QString::number(j.wszystkie)));
        // With five reports, five signed gives lime, one to four gives yellow, and none leaves the
        // row plain.
        if (j.podpisane > 0)
            for (int c = 0; c < gridJednostki->columnCount(); ++c)
                gridJednostki->item(r, c)->setBackground(j.podpisane == j.wszystkie ? kLimonka : kZolty);
    }
    m_wczytane = bylo;
}

void TfmPodWieluSprawozdan::PokazJednostke(int indeks)
{
    const bool bylo = m_wczytane;
    m_wczytane = false;
    {
        const QSignalBlocker bj(gridJednostki);
        // The ticks of all units are copied again, because rules and clicks change them in m_wybor
        // and not in the grid.
        for (int r = 0; r < m_wybor.jednostki.size(); ++r)
            if (QTableWidgetItem *it = gridJednostki->item(r, 0))
                it->setCheckState(m_wybor.jednostki[r].zaznaczona ? Qt::Checked : Qt::Unchecked);
        // Signals are still blocked here, otherwise moving the current cell would call this method
        // again. The column is at least 1, which keeps the current cell off the tick box, also
        // when there was none (-1).
        if (indeks >= 0 && gridJednostki->currentRow() != indeks)
            gridJednostki->setCurrentCell(indeks, qMax(1, gridJednostki->currentColumn()));
    }
    // The unit is remembered by its ID and not by its row; 0 stands for no unit shown.
    m_jednostka = indeks >= 0 && indeks < m_wybor.jednostki.size() ? m_wybor.jednostki[indeks].idJb : 0;
    const QSignalBlocker b(gridSprawozdania);
    // These are positions in m_wybor.sprawozdania, not report IDs.
    const QList<int> lista = m_wybor.SprawozdaniaJednostki(m_jednostka);
    gridSprawozdania->setRowCount(int(lista.size()));
    for (int r = 0; r < lista.size(); ++r) {
        const SprawozdanieWyboru &s = m_wybor.sprawozdania[lista[r]];
        gridSprawozdania->setItem(r, 0, znacznik(s.zaznaczone));
        // A row number here is not the position in m_wybor, so the tick cell carries it: for a
        // unit with positions 4 and 7, row 1 stores 7. zmianaSprawozdania reads it back.
        gridSprawozdania->item(r, 0)->setData(Qt::UserRole, lista[r]);
        gridSprawozdania->setItem(r, 1, komorkaPodpisuWielu(QString::number(s.podpis)));
        gridSprawozdania->setItem(r, 2, komorkaPodpisuWielu(s.typ));
        gridSprawozdania->setItem(r, 3, komorkaPodpisuWielu(s.status));
        gridSprawozdania->setItem(r, 4, komorkaPodpisuWielu(s.dataZak.isValid() ? s.dataZak.toString(QStringLiteral("yyyy-MM-dd")) : QString()));
        gridSprawozdania->setItem(r, 5, komorkaPodpisuWielu(s.nazwaSpr));
        gridSprawozdania->setItem(r, 6, komorkaPodpisuWielu(s.podpisy));
        // There is no yellow in this grid: any value above 0 makes the row lime.
        if (s.podpis > 0)
            for (int c = 0; c < gridSprawozdania->columnCount(); ++c)
                gridSprawozdania->item(r, c)->setBackground(kLimonka);
    }
    m_wczytane = bylo;
}

void TfmPodWieluSprawozdan::zmianaJednostki(QTableWidgetItem *it)
{
    if (!m_wczytane || !it || it->column() != 0)
        return;
    // The row serves directly as the unit's index, because pokaz fills the grid in the order of
    // jednostki. Sorting this grid would break that.
    m_wybor.ZaznaczJednostke(it->row(), it->checkState() == Qt::Checked);
    PokazJednostke(it->row());
}

void TfmPodWieluSprawozdan::zmianaSprawozdania(QTableWidgetItem *it)
{
    if (!m_wczytane || !it || it->column() != 0)
        return;
    const int i = it->data(Qt::UserRole).toInt();
    m_wybor.ZaznaczSprawozdanie(i, it->checkState() == Qt::Checked);
    // m_wybor has the last word on a tick. If the user ticks a report and it stays unmarked there,
    // the box is cleared again, with signals blocked so that the correction does not come back
    // here.
    if ((it->checkState() == Qt::Checked) != m_wybor.sprawozdania[i].zaznaczone) {
        const QSignalBlocker b(gridSprawozdania);
        it->setCheckState(m_wybor.sprawozdania[i].zaznaczone ? Qt::Checked : Qt::Unchecked);
    }
}

void TfmPodWieluSprawozdan::PodpiszWybrane()
{
    if (ui::dialogs().messageDialog(ui::DialogKind::Confirmation, QStringLiteral("Czy podpisać wszystkie zaznaczone sprawozdania?"),
                                    ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
        return;
    // From here until Koniec runs, ticks and row changes in the grids are ignored, so they cannot
    // alter the selection being signed.
    m_wczytane = false;
    // Runs on every way out below: a cancelled PIN, a session that did not open, a failed report,
    // an exception or success. The first two calls are therefore also made when no progress window
    // or session was begun.
    struct Koniec {
        TfmPodWieluSprawozdan *o;
        ~Koniec()
        {
            PleaseWait2::PleaseWait2Zwolnij(false);
            podpis::podpisywacz().ZakonczSesje();
            // Draws the shown unit's reports again with their new signatures. It puts back the
            // false it finds in m_wczytane, so the flag is set after it.
            o->PokazJednostke(o->m_wybor.IndeksJednostki(o->m_jednostka));
            o->m_wczytane = true;
        }
    } koniec{this};

    const std::optional<WyborPodpisu> w = m_modul.PodajPIN();
    if (!w)
        return;
    // The positions are collected once, before signing, and the length of this list is also the
    // progress maximum.
    const QList<int> zaznaczone = m_wybor.Zaznaczone();
    // The key opened (and its certificate told about when it is not valid
    // today) before the progress window shows: no question under it.
    if (!m_modul.RozpocznijSesje(*w))
        return;
    PleaseWait2::PleaseWait2Utworz(nullptr, this);
    PleaseWait2::PleaseWait2UstawMax(int(zaznaczone.size()));
    PleaseWait2::PleaseWait2Komentarz(QStringLiteral("Podpisywanie wielu sprawozdań"));
    PleaseWait2::PleaseWait2PokazPaski();
    PleaseWait2::PleaseWait2Wyswietl();
    for (int i : zaznaczone) {
        // A copy, so DodajPodpis changing m_wybor at the end of the pass cannot affect the values
        // in use.
        const SprawozdanieWyboru s = m_wybor.sprawozdania[i];
        PleaseWait2::PleaseWait2KomentarzOdswiez(s.nazwaSpr);
        PleaseWait2::PleaseWait2Krok(true);
        // The first failure ends the whole run. If the third of five fails, the first two stay
        // signed and the last two are not tried.
        if (!m_modul.PodpiszSprawozdanieWSesji(s.idSpraw, *w, s.typ)) {
            // Hidden first, so the error message does not appear under the progress window.
            PleaseWait2::PleaseWait2Ukryj();
            // Gives a negative index when the unit is not found; the message then leaves its name
            // empty.
            const int j = m_wybor.IndeksJednostki(s.idJb);
            ui::dialogs().messageDialog(ui::DialogKind::Error, QStringLiteral("Błąd podczas podpisu sprawozdania ") + s.nazwaSpr
                                                                   + QStringLiteral(" dla jednostki ")
                                                                   + (j >= 0 ? m_wybor.jednostki[j].nazwa : QString()));
            return;
        }
        // Reads back what was stored, so the grid shows the signer from the database. The highest
        // ID comes first and only that row is used; with no row, m_wybor is left unchanged.
        const QList<QVariantList> r = db::selectRows(
            m_baza, QStringLiteral("SELECT ROLA, PODPISUJACY FROM JBSPRAWOZDEPODPIS WHERE IDSPRAW=? ORDER BY ID_EPODPIS DESC"),
            {s.idSpraw});
        if (!r.isEmpty()) {
            // The newest row of an Rb-50 report is part "W": the signer is the same.
            m_wybor.DodajPodpis(s.idSpraw, r[0][0].toString().trimmed(), r[0][1].toString().trimmed());
        }
    }
}

void TfmPodWieluSprawozdan::Eksportuj()
{
    const QString lista = m_wybor.ListaEksportu();
    // Brought to forward slashes because the search for the parent folder below looks only for
    // them.
    const QString glowny = QDir::fromNativeSeparators(m_kontekst.Ustawienia->PathMain);
#ifdef Q_OS_WIN
    const QString program = QDir(glowny).filePath(QStringLiteral("EksportBestia.exe"));
#else
    const QString program = QDir(glowny).filePath(QStringLiteral("EksportBestia"));
#endif
    // Finds the slash before the last folder name, skipping a trailing one: "C:/prog/main/" is cut
    // to "C:/prog/main", the slash found is at 7, and the working folder becomes "C:/prog". With
    // no parent, as in "/main", the position is 0 and the main folder itself is used.
    const int ukosnik = glowny.endsWith(QLatin1Char('/')) ? glowny.chopped(1).lastIndexOf(QLatin1Char('/'))
                                                           : glowny.lastIndexOf(QLatin1Char('/'));
    const QString folder = ukosnik > 0 ? glowny.left(ukosnik) : glowny;
    // The argument order is fixed: the user's ID, then the list. An empty function object counts
    // as a failed start.
    if (!uruchom || !uruchom(program, {Users::PodajIdUzytkownika(), lista}, folder))
        ui::dialogs().messageDialog(ui::DialogKind::Error, QStringLiteral("Nie udało się uruchomić programu eksportu: %1")
                                                               .arg(QDir::toNativeSeparators(program)));
}

void TfmPodWieluSprawozdan::PrzejdzDoJednostki()
{
    // Moves the main window's unit record to the unit shown here. It is skipped when that data set
    // is not open or no unit is shown.
    if (TdtmMainJB *m = m_kontekst.Glowny(); m && m->rxqrJBObs && m->rxqrJBObs->active() && m_jednostka > 0)
        m->rxqrJBObs->locate(QStringLiteral("ID_JB"), m_jednostka);
    // The page is found by its object name, but its parent is a stack inside the tab widget. So
    // the tab widgets are asked one by one whether they hold it; if none does, the tab stays as it
    // is.
    if (QWidget *glowne = ui::mainWindow())
        if (QWidget *strona = glowne->findChild<QWidget *>(QStringLiteral("tsSprawozdania")))
            for (QTabWidget *t : glowne->findChildren<QTabWidget *>())
                if (t->indexOf(strona) >= 0)
                    t->setCurrentWidget(strona);
    // The window is modal, so it has to close before the user can work in the main window.
    reject();
}

namespace fmPodpisWieluSpr {

void PodpisywanieWieluSprawozdan(const KontekstSesji &k)
{
    db::Database *baza = StanSesji().DB_JB;
    TdtmMainJB *sesja = k.Glowny();
    // Year and period come from the current record of MemMain, so without an open, non-empty data
    // set there is nothing to select and no window opens.
    if (!baza || !sesja || !sesja->MemMain || !sesja->MemMain->active() || sesja->MemMain->isEmpty())
        return;
    const QString rok = sesja->MemMain->fieldByName(QStringLiteral("ROK")).asString().trimmed();
    const QString okres = sesja->MemMain->fieldByName(QStringLiteral("OKRES")).asString().trimmed();
    // Declared before the window, which keeps a reference to it, so it is destroyed after the
    // window.
    TdtmPodpis modul(*baza, QDir(k.Ustawienia->PathMain).filePath(QStringLiteral("podpis.ini")));
    std::unique_ptr<TfmPodWieluSprawozdan> okno;
    {
        KursorOczekiwania klepsydra;
        okno = std::make_unique<TfmPodWieluSprawozdan>(modul, *baza, rok, okres, k, ui::mainWindow());
    }
    PokazModalnie(*okno);
}

} // namespace fmPodpisWieluSpr

} // namespace wysylka
