/*
 * Runs the modal editor of balance form positions for one year, with assets and liabilities on two
 * tabs, plus the picker that chooses a new parent position. The module TdtmBilPozJB holds the
 * rows; the window sets the view flags on it, fills the grids from Widok() and sends edits back by
 * position id. The flag m_wypelnianie guards this loop: while it is set, signals raised by filling
 * grids and fields are ignored, so that showing a row is not taken for an edit. The window itself
 * saves in one place, Zamknij, after a Yes.
 */
#include "reports/statements/balance-positions/fmBilPozJB.h"

#include "core/uOkresy.h"
#include "core/Ask.h"
#include "core/ui/PokazModalnie.h"
#include "core/PleaseWait.h"
#include "core/ZDutils/Komunikat.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/uTypySpr.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/BusyCursor.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace bilanse {

namespace {

bool takPozycjiBilansu(const QString &pytanie)
{
    return ui::dialogs().messageDialog(ui::DialogKind::Confirmation, pytanie, ui::Button::Yes | ui::Button::No) == ui::Button::Yes;
}

// Example: STATUS B with MOZNADODAC T starts grey and ends cyan; STATUS U with the same T goes
// back to white; STATUS D is red whatever MOZNADODAC holds. Reordering the tests would change
// these results.
QColor kolorWiersza(const PozycjaBilansu &p)
{
    // In this order, a later rule winning.
    QColor kolor = Qt::white;
    if (p.STATUS == QLatin1String("B"))
        kolor = QColor(160, 160, 160);
    if (p.MOZNADODAC == QLatin1String("T"))
        kolor = Qt::cyan;
    if (p.STATUS == QLatin1String("U"))
        kolor = Qt::white;
    if (p.STATUS == QLatin1String("D"))
        kolor = Qt::red;
    return kolor;
}

// Refills the whole grid, replacing the items but not restoring the selection; callers use
// naPozycje for that. A przesuwana other than 0 means the picker is being filled, and its colour
// rule then replaces the one from kolorWiersza. The value of mapowanie has to match the one given
// to nowaSiatka, since it decides whether there is a fourth column to fill.
void wypelnijPozycjeBilansu(QTableWidget *t, const QList<PozycjaBilansu> &wiersze, bool mapowanie, int przesuwana = 0)
{
    t->setRowCount(int(wiersze.size()));
    for (int r = 0; r < wiersze.size(); ++r) {
        const PozycjaBilansu &p = wiersze.at(r);
        QStringList kolumny = {p.NAZWA, p.DPOCZ.toString(QStringLiteral("dd.MM.yyyy")), p.DKON.toString(QStringLiteral("dd.MM.yyyy"))};
        if (mapowanie)
            kolumny << (p.MAP ? QStringLiteral("TAK") : QStringLiteral("NIE"));
        QColor kolor = kolorWiersza(p);
        if (przesuwana != 0)   // the picker: cyan only for dictionary rows other than the one moved
            kolor = p.MOZNADODAC == QLatin1String("T") && p.slownikowa() && p.ID_BILPOZ != przesuwana ? QColor(Qt::cyan) : QColor(Qt::white);
        for (int c = 0; c < kolumny.size(); ++c) {
            auto *it = new QTableWidgetItem(kolumny.at(c));
            it->setData(Qt::UserRole, p.ID_BILPOZ);
            it->setBackground(kolor);
            it->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            t->setItem(r, c, it);
        }
    }
}

QTableWidget *nowaSiatka(bool mapowanie, QWidget *rodzic)
{
    auto *t = new QTableWidget(0, mapowanie ? 4 : 3, rodzic);
    QStringList tytuly = {QStringLiteral("Nazwa"), QStringLiteral("Od"), QStringLiteral("Do")};
    if (mapowanie)
        tytuly << QStringLiteral("Mapowanie");
    t->setHorizontalHeaderLabels(tytuly);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    t->verticalHeader()->hide();
    return t;
}

int idWiersza(const QTableWidget *t)
{
    const int r = t->currentRow();
    return r >= 0 && t->item(r, 0) ? t->item(r, 0)->data(Qt::UserRole).toInt() : 0;
}

// Finds the row by id, because after a refill the same row number may hold another position. An id
// that is no longer in the view leaves the current row alone, and only a grid without one falls
// back to row 0.
void naPozycje(QTableWidget *t, int id)
{
    for (int r = 0; r < t->rowCount(); ++r)
        if (t->item(r, 0) && t->item(r, 0)->data(Qt::UserRole).toInt() == id) {
            t->setCurrentCell(r, 0);
            return;
        }
    if (t->rowCount() > 0 && t->currentRow() < 0)
        t->setCurrentCell(0, 0);
}

} // namespace

TfrmBilPozJB::TfrmBilPozJB(TdtmBilPozJB &modul, QWidget *parent) : QDialog(parent), m_modul(modul)
{
    setObjectName(QStringLiteral("frmBilPozJB"));
    setWindowTitle(QStringLiteral("Edycja pozycji bilansu"));
    auto *glowny = new QVBoxLayout(this);

    auto *naglowek = new QHBoxLayout;
    naglowek->addWidget(new QLabel(QStringLiteral("Edycja pozycji formularza bilansu za rok:"), this));
    auto *rok = new QLabel(uTypySpr::PelnyRok(m_modul.Rok), this);
    rok->setObjectName(QStringLiteral("lblRok"));
    naglowek->addWidget(rok);
    naglowek->addStretch();
    naglowek->addWidget(new QLabel(QStringLiteral("Można zrezygnować ze zmian klikając przycisk \"Anuluj\""), this));
    glowny->addLayout(naglowek);

    auto *wybor = new QHBoxLayout;
    m_wszystkie = new QCheckBox(QStringLiteral("Wszystkie"), this);
    m_wszystkie->setObjectName(QStringLiteral("chkWszystkie"));
    m_jednostka = new QComboBox(this);
    m_jednostka->setObjectName(QStringLiteral("cbJednostka"));
    // The units of the period (groups left out), the session's unit first chosen.
    const KontekstSesji k = KontekstSesjiProgramu();
    if (k.DB_JB) {
        // A unit row counts only if it covers the whole period: it starts no later than the period
        // and ends no earlier. Should a unit have several such rows, findData keeps the first one
        // in HISTORIA order and skips the rest, so each unit appears once in the list.
        db::Statement q(*k.DB_JB, QStringLiteral("SELECT ID_JB, URZAD FROM JBDOP WHERE DPOCZ <= ? AND DKON >= ? AND ID_JST=? AND "
                                                 "ID_JB < 90000 ORDER BY ID_JB, HISTORIA"));
        q.bindAll({k.DPOCZ, k.DKON, m_modul.IdJst});
        // A failed query is logged and the window still opens with whatever units were added
        // before it; with an empty list UstawWidok falls back to IdJb -1.
        try {
            for (const auto &w : q.exec().rows())
                if (m_jednostka->findData(w.value(0).toInt()) < 0)
                    m_jednostka->addItem(w.value(1).toString().trimmed(), w.value(0).toInt());
        } catch (...) {
            ZDutils::ZapiszBladWDzienniku(QStringLiteral("TfrmBilPozJB"), QStringLiteral("lista jednostek"));
        }
        m_jednostka->setCurrentIndex(std::max(0, m_jednostka->findData(k.ID_JB)));
    }
    // The unit navigator: moves the unit list, or shows its unit again.
    m_nawigator = new QWidget(this);
    m_nawigator->setObjectName(QStringLiteral("navJednostki"));
    auto *nawigacja = new QHBoxLayout(m_nawigator);
    nawigacja->setContentsMargins(0, 0, 0, 0);
    nawigacja->setSpacing(0);
    const struct {
        const char *nazwa, *znak, *podpowiedz;
        int krok;   // -2 first, -1 prior, 1 next, 2 last, 0 refresh
    } przyciskiNawigatora[] = {{"navPierwsza", "|<", "Pierwsza jednostka", -2},
                               {"navPoprzednia", "<", "Poprzednia jednostka", -1},
                               {"navNastepna", ">", "Następna jednostka", 1},
                               {"navOstatnia", ">|", "Ostatnia jednostka", 2},
                               {"navOdswiez", "\u21BB", "Odśwież", 0}};
    for (const auto &p : przyciskiNawigatora) {
        auto *b = new QToolButton(m_nawigator);
        b->setObjectName(QString::fromLatin1(p.nazwa));
        b->setText(QString::fromUtf8(p.znak));
        b->setToolTip(QString::fromUtf8(p.podpowiedz));
        b->setAutoRaise(true);
        const int krok = p.krok;
        connect(b, &QToolButton::clicked, this, [this, krok] {
            const int n = m_jednostka->count();
            if (krok == 0 || n == 0) {
                UstawWidok();
                return;
            }
            const int biezacy = m_jednostka->currentIndex();
            // qBound keeps a step inside the list. With 5 units and index 4, next gives 5, cut to
            // 4; prior from index 0 gives -1, raised to 0. In both cases the index stays and
            // setCurrentIndex sends no signal.
            const int nowy = krok == -2 ? 0 : krok == 2 ? n - 1 : qBound(0, biezacy + krok, n - 1);
            m_jednostka->setCurrentIndex(nowy);   // the view follows the unit list
        });
        nawigacja->addWidget(b);
    }
    m_pozycje = new QGroupBox(QStringLiteral("Pozycje"), this);
    auto *radio = new QHBoxLayout(m_pozycje);
    m_radioWszystkie = new QRadioButton(QStringLiteral("wszystkie"), m_pozycje);
    m_radioWspolne = new QRadioButton(QStringLiteral("wspólne"), m_pozycje);
    m_radioWspolne->setChecked(true);
    radio->addWidget(m_radioWszystkie);
    radio->addWidget(m_radioWspolne);
    m_widok = new QLabel(this);
    m_widok->setObjectName(QStringLiteral("lblWidok"));
    wybor->addWidget(m_wszystkie);
    wybor->addWidget(m_nawigator);
    wybor->addWidget(m_jednostka, 1);
    wybor->addWidget(m_pozycje);
    glowny->addLayout(wybor);
    glowny->addWidget(m_widok);

    // The grids' pop-up menu; its items follow the buttons.
    const auto akcja = [this](const QString &tekst, const char *nazwa, auto wykonaj) {
        auto *a = new QAction(tekst, this);
        a->setObjectName(QString::fromLatin1(nazwa));
        connect(a, &QAction::triggered, this, wykonaj);
        return a;
    };
    // The actions have to exist before strona() runs, because it attaches them to the grids
    // through MenuSiatki(). Both grids share one set, and the handlers act on the active tab.
    m_menuWstaw = akcja(QStringLiteral("&Wstaw"), "mnuWstaw", [this] { Wstaw(); });
    m_menuUsun = akcja(QStringLiteral("&Usuń"), "mnuUsun", [this] { Usun(); });
    m_menuGora = akcja(QStringLiteral("Do &góry"), "mnuDoGory", [this] {
        const int id = BiezacaPozycja();
        m_modul.PrzesunWGore(id);
        Odswiez(id);
    });
    m_menuDol = akcja(QStringLiteral("Do &dołu"), "mnuDoDolu", [this] {
        const int id = BiezacaPozycja();
        m_modul.PrzesunWDol(id);
        Odswiez(id);
    });
    m_menuKreska = new QAction(this);
    m_menuKreska->setSeparator(true);
    m_menuKoniec = akcja(QStringLiteral("Koniec"), "mnuKoniec", [this] { Zamknij(); });

    m_strony = new QTabWidget(this);
    // The tab order is a rule: AktywnyTyp takes index 1 for P and anything else for A.
    m_strony->addTab(strona(QStringLiteral("A"), m_aktywa), QStringLiteral("Pozycje aktywów"));
    m_strony->addTab(strona(QStringLiteral("P"), m_pasywa), QStringLiteral("Pozycje pasywów"));
    glowny->addWidget(m_strony, 1);

    auto *przyciski = new QHBoxLayout;
    // Push buttons in a dialog are auto-default, so Enter in a name field could press one of them;
    // setAutoDefault(false) prevents that. The created button is returned for the members that
    // UstawPrzyciski switches on and off; the bottom row ignores the result.
    auto przycisk = [&](const QString &tekst, const char *nazwa, auto akcja, QBoxLayout *l) {
        auto *b = new QPushButton(tekst, this);
        b->setObjectName(QString::fromLatin1(nazwa));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, akcja);
        l->addWidget(b);
        return b;
    };
    m_wstaw = przycisk(QStringLiteral("Wstaw"), "btnWstaw", [this] { Wstaw(); }, przyciski);
    m_usun = przycisk(QStringLiteral("Usuń"), "btnUsun", [this] { Usun(); }, przyciski);
    m_gora = przycisk(QStringLiteral("Do góry"), "btnDoGory", [this] {
        const int id = BiezacaPozycja();
        m_modul.PrzesunWGore(id);
        Odswiez(id);
    }, przyciski);
    m_dol = przycisk(QStringLiteral("Do dołu"), "btnDoDolu", [this] {
        const int id = BiezacaPozycja();
        m_modul.PrzesunWDol(id);
        Odswiez(id);
    }, przyciski);
    m_zmien = przycisk(QStringLiteral("Zmień ..."), "btnZmien", [this] { Zmien(); }, przyciski);
    glowny->addLayout(przyciski);
    auto *dolne = new QHBoxLayout;
    przycisk(QStringLiteral("Synchronizuj ze słownikiem"), "btnSynchronizuj", [this] { Synchronizuj(); }, dolne);
    przycisk(QStringLiteral("Anuluj zmiany"), "btnAnulujZmiany", [this] { AnulujZmiany(); }, dolne);
    przycisk(QStringLiteral("Ustaw jak w słowniku"), "btnJakWSlowniku", [this] { UstawJakWSlowniku(); }, dolne);
    przycisk(QStringLiteral("Importuj"), "btnImportuj", [this] { Importuj(); }, dolne);
    przycisk(QStringLiteral("Zamknij"), "btnZamknij", [this] { Zamknij(); }, dolne);
    glowny->addLayout(dolne);

    connect(m_wszystkie, &QCheckBox::toggled, this, [this] { UstawWidok(); });
    // The two radio buttons exclude each other, so each switch toggles this one too and one
    // connection covers both.
    connect(m_radioWszystkie, &QRadioButton::toggled, this, [this] { UstawWidok(); });
    connect(m_jednostka, &QComboBox::currentIndexChanged, this, [this] { UstawWidok(); });
    connect(m_strony, &QTabWidget::currentChanged, this, [this] {
        UstawPrzyciski();
        Siatka(AktywnyTyp())->setFocus();
    });

    // The box starts unticked, so this fires toggled and already runs UstawWidok, which needs the
    // grids, labels and buttons built above.
    m_wszystkie->setChecked(true);
    UstawWidok();
    m_jednostka->setEnabled(false);
    m_nawigator->setEnabled(false);
    resize(900, 600);
    m_aktywa.siatka->setFocus();
    // What the opener brought in from the dictionary is no change of the
    // person's: closing asks only after one.
    m_modul.ZapamietajOtwarcie();
}

// Builds one tab and records its grid and fields in st, through which the other methods reach
// them. The same handlers serve both tabs, and zapiszNazwe and zapiszDaty pick the position from
// the active one. The liabilities tab alone gets the button for earmarked funds, so m_fundusze is
// set only once the page for P has been built.
QWidget *TfrmBilPozJB::strona(const QString &typ, Strona &st)
{
    auto *w = new QWidget(this);
    auto *l = new QGridLayout(w);
    st.siatka = nowaSiatka(true, w);
    st.siatka->setObjectName(typ == QLatin1String("A") ? QStringLiteral("dbgAktywa") : QStringLiteral("dbgPasywa"));
    st.siatka->setContextMenuPolicy(Qt::ActionsContextMenu);
    st.siatka->addActions(MenuSiatki());
    st.nazwa = new QLineEdit(w);
    st.nazwa->setObjectName(typ == QLatin1String("A") ? QStringLiteral("edNazwaA") : QStringLiteral("edNazwaP"));
    st.nazwa->setMaxLength(252);
    st.od = new QDateEdit(w);
    st.do_ = new QDateEdit(w);
    for (QDateEdit *d : {st.od, st.do_})
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    st.rodzic = new QLabel(w);
    l->addWidget(st.siatka, 0, 0, 1, 4);
    l->addWidget(new QLabel(QStringLiteral("Nazwa:"), w), 1, 0);
    l->addWidget(st.nazwa, 1, 1, 1, 3);
    l->addWidget(new QLabel(QStringLiteral("Wpis obowiązuje w okresie od:"), w), 2, 0);
    l->addWidget(st.od, 2, 1);
    l->addWidget(new QLabel(QStringLiteral("do:"), w), 2, 2);
    l->addWidget(st.do_, 2, 3);
    l->addWidget(new QLabel(QStringLiteral("Nadrzędne:"), w), 3, 0);
    l->addWidget(st.rodzic, 3, 1, 1, 3);
    if (typ == QLatin1String("P")) {
        m_fundusze = new QPushButton(QStringLiteral("Wstaw fundusze\ncelowe"), w);
        m_fundusze->setObjectName(QStringLiteral("btnFundusze"));
        m_fundusze->setAutoDefault(false);
        connect(m_fundusze, &QPushButton::clicked, this, [this] { WstawFundusze(); });
        l->addWidget(m_fundusze, 4, 0);
    }
    connect(st.siatka, &QTableWidget::currentCellChanged, this, [this] {
        if (!m_wypelnianie)
            pokazBiezacy();
    });
    connect(st.nazwa, &QLineEdit::editingFinished, this, [this] { zapiszNazwe(); });
    connect(st.od, &QDateEdit::dateChanged, this, [this] { zapiszDaty(); });
    connect(st.do_, &QDateEdit::dateChanged, this, [this] { zapiszDaty(); });
    return w;
}

QString TfrmBilPozJB::AktywnyTyp() const
{
    return m_strony->currentIndex() == 1 ? QStringLiteral("P") : QStringLiteral("A");
}

QTableWidget *TfrmBilPozJB::Siatka(const QString &typ) const
{
    return typ == QLatin1String("P") ? m_pasywa.siatka : m_aktywa.siatka;
}

int TfrmBilPozJB::BiezacaPozycja() const
{
    return idWiersza(Siatka(AktywnyTyp()));
}

// Refills both grids, not just the active one. A naPozycji other than 0 steers only the active
// tab; the other grid, and both grids when it is 0, go back to the id that was current before the
// refill. That id therefore has to be read before the rows are replaced.
void TfrmBilPozJB::Odswiez(int naPozycji)
{
    m_wypelnianie = true;
    for (const QString &typ : {QStringLiteral("A"), QStringLiteral("P")}) {
        QTableWidget *t = Siatka(typ);
        const int id = typ == AktywnyTyp() && naPozycji != 0 ? naPozycji : idWiersza(t);
        wypelnijPozycjeBilansu(t, m_modul.Widok(typ), true);
        naPozycje(t, id);
    }
    m_wypelnianie = false;
    // Called once the guard is down, since pokazBiezacy sets and clears the same flag itself; it
    // is a plain bool and does not nest.
    pokazBiezacy();
}

// Fills the fields of both tabs from their current rows. The guard is needed because setDate
// raises dateChanged, and zapiszDaty would otherwise store the first new date together with the
// previous row's second one.
void TfrmBilPozJB::pokazBiezacy()
{
    m_wypelnianie = true;
    for (const QString &typ : {QStringLiteral("A"), QStringLiteral("P")}) {
        Strona &st = s(typ);
        const PozycjaBilansu *p = m_modul.Pozycja(idWiersza(st.siatka));
        st.nazwa->setText(p ? p->NAZWA : QString());
        // QDateEdit ignores an invalid date and would go on showing the previous row's, so 1
        // January 2000 is shown for a missing one.
        st.od->setDate(p && p->DPOCZ.isValid() ? p->DPOCZ : QDate(2000, 1, 1));
        st.do_->setDate(p && p->DKON.isValid() ? p->DKON : QDate(2000, 1, 1));
        st.rodzic->setText(p ? m_modul.NazwaRodzica(p->ID_BILPOZ) : QString());
    }
    m_wypelnianie = false;
    UstawPrzyciski();
}

// Compares first, because editingFinished also comes when nothing was typed. The grid is refilled
// only after UstawNazwe accepts the name.
void TfrmBilPozJB::zapiszNazwe()
{
    if (m_wypelnianie)
        return;
    Strona &st = s(AktywnyTyp());
    const int id = BiezacaPozycja();
    const PozycjaBilansu *p = m_modul.Pozycja(id);
    if (p && p->NAZWA != st.nazwa->text() && m_modul.UstawNazwe(id, st.nazwa->text()))
        Odswiez(id);
}

void TfrmBilPozJB::zapiszDaty()
{
    if (m_wypelnianie)
        return;
    Strona &st = s(AktywnyTyp());
    const int id = BiezacaPozycja();
    const PozycjaBilansu *p = m_modul.Pozycja(id);
    // Both dates are sent together even when only one was changed; if both equal the row's, there
    // is nothing to store.
    if (!p || (p->DPOCZ == st.od->date() && p->DKON == st.do_->date()))
        return;
    if (!m_modul.UstawDaty(id, st.od->date(), st.do_->date()))
        pokazBiezacy();   // refused: the row's dates again
}

// Moves the state of the view controls into the module and then redraws, so the flags must be set
// before Odswiez. IdJb takes three kinds of value: 0 for all units, the chosen unit's key, or -1
// when a single unit is asked for and the list is empty. An empty list's currentData() converts to
// 0, which would read as all units, hence the change to -1.
void TfrmBilPozJB::UstawWidok()
{
    const bool wszystkie = m_wszystkie->isChecked();
    m_modul.WszystkieJednostki = wszystkie;
    m_pozycje->setVisible(wszystkie);
    m_modul.TylkoWspolne = m_radioWspolne->isChecked();
    m_jednostka->setEnabled(!wszystkie);
    m_nawigator->setEnabled(!wszystkie);
    m_modul.IdJb = wszystkie ? 0 : m_jednostka->currentData().toInt();
    // No unit to choose: the common positions only, nothing added for every unit unasked.
    if (!wszystkie && m_modul.IdJb == 0)
        m_modul.IdJb = -1;
    Odswiez();
    if (wszystkie && m_modul.TylkoWspolne)
        m_widok->setText(QStringLiteral("Wspólne pozycje bilansu dla wszystkich jednostek"));
    else if (wszystkie)
        m_widok->setText(QStringLiteral("Pozycje bilansu dla wszystkich jednostek"));
    else
        m_widok->setText(QStringLiteral("Pozycje bilansu dla wybranej jednostki"));
    m_wstaw->setText(wszystkie ? QStringLiteral("Wstaw dla\r\nwszystkich \r\njednostek") : QStringLiteral("Wstaw dla\r\nwybranej \r\njednostki"));
    UstawPrzyciski();
}

// Works from the current row of the active tab. No row or STATUS B locks deleting, moving,
// reparenting and the edit fields; inserting still works on a B row if MOZNADODAC is T. Example: B
// with T enables "Wstaw" but not "Usuń", while another status enables both. The fields of both
// tabs get the same state, which is why a tab change has to call this method again.
void TfrmBilPozJB::UstawPrzyciski()
{
    const PozycjaBilansu *p = m_modul.Pozycja(BiezacaPozycja());
    const bool slownikowa = !p || p->STATUS == QLatin1String("B");
    m_wstaw->setEnabled(p && (!slownikowa || p->MOZNADODAC == QLatin1String("T")));
    for (QWidget *w : {static_cast<QWidget *>(m_zmien), static_cast<QWidget *>(m_usun), static_cast<QWidget *>(m_gora),
                       static_cast<QWidget *>(m_dol)})
        w->setEnabled(!slownikowa);
    for (Strona *st : {&m_aktywa, &m_pasywa}) {
        st->nazwa->setEnabled(!slownikowa);
        st->od->setEnabled(!slownikowa);
        st->do_->setEnabled(!slownikowa);
    }
    m_menuWstaw->setEnabled(m_wstaw->isEnabled());
    m_menuUsun->setEnabled(m_usun->isEnabled());
    m_menuGora->setEnabled(m_gora->isEnabled());
    m_menuDol->setEnabled(m_dol->isEnabled());
    // The earmarked funds: one unit chosen, under the earmarked-funds position.
    const PozycjaBilansu *pasywa = m_modul.Pozycja(idWiersza(m_pasywa.siatka));
    const bool fundusze = pasywa && PozycjaFunduszyCelowych(*pasywa);
    m_fundusze->setEnabled(!m_wszystkie->isChecked() && m_wstaw->isEnabled() && fundusze);
}

QList<QAction *> TfrmBilPozJB::MenuSiatki() const
{
    return {m_menuWstaw, m_menuUsun, m_menuGora, m_menuDol, m_menuKreska, m_menuKoniec};
}

void TfrmBilPozJB::Wstaw()
{
    const int id = BiezacaPozycja();
    if (!id)
        return;
    QString nazwa;
    if (!Ask::PodajTekstJawnie(QStringLiteral("Nazwa pozycji"), QStringLiteral("Podaj nazwę wstawianej pozycji"), nazwa))
        return;
    QList<int> nowe;
    // The count returned feeds the message about skipped duplicates, shown only in the all-units
    // view. The list nowe receives the new ids, and the first of them becomes the current row;
    // with none added the selection stays on the position the insert started from.
    const int pominiete = m_modul.DodajPozycje(id, nazwa, &nowe);
    if (m_wszystkie->isChecked() && pominiete > 0)
        ZDutils::KomunikatX(QStringLiteral("Pominięto dodanie %1 pozycji z powodu duplikatu nazwy\r\n\"%2\"\r\nw danej pozycji podrzędnej "
                                           "dla danej jednostki budżetowej.")
                                .arg(pominiete)
                                .arg(nazwa),
                            ZDutils::KomunikatFlaga::Informacja | ZDutils::KomunikatFlaga::Ok);
    Odswiez(nowe.isEmpty() ? id : nowe.first());
    // Odswiez has just set the field by the status of the current row, and a disabled field cannot
    // take the focus, so it is enabled first.
    s(AktywnyTyp()).nazwa->setEnabled(true);
    s(AktywnyTyp()).nazwa->setFocus();
}

void TfrmBilPozJB::Usun()
{
    const PozycjaBilansu *p = m_modul.Pozycja(BiezacaPozycja());
    if (!p)
        return;
    if (!takPozycjiBilansu(QStringLiteral("Czy usunąć wybraną pozycję?\r\n\r\n(\"%1\")").arg(p->NAZWA)))
        return;
    const int id = p->ID_BILPOZ;
    m_modul.UsunLubWycofaj(id, true);
    Odswiez(id);
}

void TfrmBilPozJB::Zmien()
{
    const int id = BiezacaPozycja();
    if (!id)
        return;
    // The picker gives -1 when cancelled; only a value of 1 or more changes the parent.
    const int rodzic = WybierzPozycjeNadrzedna(m_modul, AktywnyTyp(), id, this);
    if (rodzic >= 1)
        m_modul.ZmienRodzica(id, rodzic);
    Odswiez(id);
}

void TfrmBilPozJB::WstawFundusze()
{
    const int id = idWiersza(m_pasywa.siatka);
    if (id)
        m_modul.WstawFunduszeCelowe(id, KontekstSesjiProgramu().TYPJST);
    Odswiez(id);
}

void TfrmBilPozJB::Synchronizuj()
{
    // The second question is asked only after a Yes to the first, and No to either one ends the
    // method before the module is touched.
    if (!takPozycjiBilansu(QStringLiteral("Wybranie tej opcji spowoduje uaktualnienie pozycji zgodnie ze słownikiem. Czy kontynuować?"))
        || !takPozycjiBilansu(QStringLiteral("Wykonanie tej operacji może trochę potrwać. Czy kontynuować?")))
        return;
    // The changes not saved yet are dropped first.
    m_modul.AktualizujBilPoz();
    Odswiez();
}

void TfrmBilPozJB::UstawJakWSlowniku()
{
    if (!takPozycjiBilansu(QStringLiteral("Wybranie tej opcji spowoduje uaktualnienie pozycji zgodnie ze słownikiem. Dodatkowo zostaną usunięte "
                            "pozycje wprowadzone przez użytkownika. Czy kontynuować?"))
        || !takPozycjiBilansu(QStringLiteral("Wykonanie tej operacji może trochę potrwać. Czy kontynuować?")))
        return;
    m_modul.UstawJakWSlowniku();
    Odswiez();
}

void TfrmBilPozJB::AnulujZmiany()
{
    if (m_modul.Zmieniony()
        && !takPozycjiBilansu(QStringLiteral("UWAGA! Wybranie tej funkcji spowoduje usunięcie wprowadzonych zmian. Czy chcesz kontynuować?")))
        return;
    m_modul.Wczytaj();
    Odswiez();
}

void TfrmBilPozJB::Importuj()
{
    setEnabled(false);
    m_modul.PostepPoczatek = [](int maks) { PleaseWait::PleaseWaitPokaz(true, maks); };
    m_modul.PostepKrok = [] { PleaseWait::PleaseWaitKrok(false); };
    m_modul.PostepKoniec = [] { PleaseWait::PleaseWaitPokaz(false); };
    m_modul.ImportujZPoprzedniegoRoku();
    // The callbacks are cleared so that later work of the module does not drive the wait window.
    m_modul.PostepPoczatek = {};
    m_modul.PostepKrok = {};
    m_modul.PostepKoniec = {};
    // Switches the view to all positions of all units. A setChecked that changes nothing sends no
    // signal, so Odswiez below is still needed to show the imported rows when both were already
    // chosen.
    m_wszystkie->setChecked(true);
    m_radioWszystkie->setChecked(true);
    setEnabled(true);
    Odswiez();
    activateWindow();
}

void TfrmBilPozJB::Zamknij()
{
    // A name still being typed has not raised editingFinished when the window is closed with Esc,
    // so it is stored here, before the test for changes.
    zapiszNazwe();
    // Nothing changed since the opening: nothing to save and nothing to ask
    // (the dictionary's positions are taken over again on the next opening).
    if (m_modul.Zmieniony() && m_modul.ZmienionyOdOtwarcia() && takPozycjiBilansu(QStringLiteral("Czy chcesz zapisać dane?"))) {
        // Saving every position takes a while: the wait window says so.
        bool zapisane = false;
        {
            const PleaseWait::Zakres czekanie(0);
            PleaseWait::PleaseWaitInfo(QStringLiteral("Zapisywanie pozycji bilansu"), true);
            zapisane = m_modul.Zapisz();
        }
        if (!zapisane)
            return;   // not saved: the window stays, nothing is lost
    }
    // From here on reject() goes straight to QDialog::reject, so a close event that comes during
    // closing does not ask again. A No to the question also ends here, without saving.
    m_zamykanie = true;
    QDialog::reject();
}

// Qt calls this virtual method for Esc and from the close event. If Zamknij leaves the window
// visible after a failed save, QDialog ignores the close event and the window stays.
void TfrmBilPozJB::reject()
{
    // Esc and the window's close button ask as "Zamknij" does.
    if (m_zamykanie)
        QDialog::reject();
    else
        Zamknij();
}

// ---- the picker ---------------------------------------------------------------------------------------

TfrmBilPozParentJB::TfrmBilPozParentJB(const TdtmBilPozJB &modul, const QString &typ, int przesuwana, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBilPozParentJB"));
    setWindowTitle(QStringLiteral("Wybierz pozycję"));
    auto *l = new QVBoxLayout(this);
    m_siatka = nowaSiatka(false, this);
    // The picker shows the same view as the editor, because the flags that choose the units and
    // the common positions are kept in the module. Cyan only marks rows; each row stays
    // selectable.
    wypelnijPozycjeBilansu(m_siatka, modul.Widok(typ), false, przesuwana);
    naPozycje(m_siatka, przesuwana);
    l->addWidget(m_siatka);
    auto *przyciski = new QDialogButtonBox(this);
    przyciski->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    przyciski->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    connect(przyciski, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(przyciski, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_siatka, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    l->addWidget(przyciski);
    resize(600, 450);
}

int TfrmBilPozParentJB::Wybrana() const
{
    return idWiersza(m_siatka);
}

int WybierzPozycjeNadrzedna(const TdtmBilPozJB &modul, const QString &typ, int przesuwana, QWidget *parent)
{
    TfrmBilPozParentJB okno(modul, typ, przesuwana, parent);
    if (PokazModalnie(okno) != QDialog::Accepted)
        return -1;
    // The chosen row is not taken as the parent directly: the module works out the parent from it.
    return modul.RodzicZWybranej(okno.Wybrana());
}

bool EdytujPozycjeBilansu(const QString &typ)
{
    const KontekstSesji k = KontekstSesjiProgramu();
    // Lives longer than the window, which refers to it. The year, form type and units are set
    // before Wczytaj; an empty typ means BILJ, and IdJb 0 means all units.
    TdtmBilPozJB modul;
    modul.Rok = k.ROK;
    modul.Okres = QStringLiteral("4");
    modul.TypSpr = typ.isEmpty() ? QStringLiteral("BILJ") : typ;
    modul.IdJst = k.ID_JST;
    modul.IdJb = 0;
    {
        ui::BusyCursor klepsydra;
        // A year without positions of its own takes the dictionary's, unless
        // the dictionary lacks the form of the period.
        modul.Wczytaj();
        const QDate koniec = k.DKON.isValid() ? k.DKON : uOkresy::KoniecOkresu(k.ROK, modul.Okres);
        // The form check matters only for a year without rows, since they would then have to come
        // from the dictionary. It uses the session's end date if valid, otherwise the end of
        // period 4. When the form is incomplete the person is told and no window opens.
        if (modul.Wiersze().isEmpty() && k.DBi_JB && !SlownikBilansuPelny(*k.DBi_JB, modul.TypSpr, koniec)) {
            ui::dialogs().messageDialog(ui::DialogKind::Information, KomunikatNiepelnegoSlownika(koniec));
            return false;
        }
        // Runs on each opening that gets this far, also for a year that already has rows; the
        // window's constructor then records the result as the opening state with
        // ZapamietajOtwarcie.
        modul.AktualizujBilPoz();
    }
    TfrmBilPozJB okno(modul, ui::mainWindow());
    return PokazModalnie(okno) != QDialog::Rejected;
}

} // namespace bilanse
