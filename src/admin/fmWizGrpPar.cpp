/*
 * Runs a modal dialog that builds a group of paragraphs from two grids, the available ones above
 * and the chosen ones below. MemParAll holds the paragraphs of the selected type and MemPar the
 * group's own; after a change to them odswiez derives both grids again. Adding and removing touch
 * only MemPar, which goes to the database in Zapisz. The group's row is handled apart from that
 * list: a new one exists from the constructor on, and a change of type or a cancel can also write
 * to it. Each way of closing must therefore pass through Zapisz or Anuluj.
 */
#include "admin/fmWizGrpPar.h"

#include "admin/WspolneAdmin.h"

#include "core/ui/PokazModalnie.h"
#include "core/ZDutils/Komunikat.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "platform/db/Statement.h"
#include "platform/ui/BusyCursor.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <functional>

namespace {

// Both grids share these columns, and wypelnijWizGrpPar fills them by position, so the order here
// and there must agree.
QTableWidget *listaParagrafow(QWidget *rodzic, const char *nazwa)
{
    return admin::siatka(rodzic, nazwa,
                         {QStringLiteral("Paragraf"), QStringLiteral("Nazwa"), QStringLiteral("Data obowiązywania od"),
                          QStringLiteral("Data obowiązywania do"), QStringLiteral("Uwagi")});
}

// An invalid date, such as an open end, gives an empty cell.
QString data(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

void wypelnijWizGrpPar(QTableWidget *t, const QList<ParagrafGrupy> &l, int biezacy)
{
    // Keeps currentCellChanged from firing while rows are replaced, so pokazParagraf does not run
    // on a half-filled grid.
    const QSignalBlocker b(t);
    t->setRowCount(int(l.size()));
    for (int r = 0; r < l.size(); ++r) {
        // Remarks are folded into one line for the grid; pokazParagraf shows them with their line
        // breaks.
        const QStringList k = {l[r].PAR, l[r].NAZWA, data(l[r].DPOCZ), data(l[r].DKON), l[r].UWAGI.simplified()};
        for (int c = 0; c < 5; ++c)
            t->setItem(r, c, new QTableWidgetItem(k[c]));
    }
    // The wanted row is pulled into range: with 3 rows, 5 becomes 2 and -1 becomes 0. An empty
    // list is skipped, because its upper bound of -1 would lie below the lower one.
    if (!l.isEmpty())
        t->setCurrentCell(std::clamp(biezacy, 0, int(l.size()) - 1), 0);
}

} // namespace

namespace fmWizGrpPar {

// Returns 0 only when a new group was cancelled. An existing group's number comes back even after
// a cancel, since Anuluj may have saved its name or remarks. An exception from the dialog's
// constructor passes on to the caller.
int PokazEdycjeGrupy(TdtmKlasyFb &modul, Tryb tryb, int idGrupy, QWidget *parent)
{
    ui::BusyCursor kursor;
    TfrmWizGrpPar okno(modul, tryb, idGrupy, parent);
    // The constructor's queries are over; without this the busy cursor would stay for as long as
    // the dialog is open.
    kursor.restore();
    const int wynik = PokazModalnie(okno);
    if (tryb == Nowa && wynik != QDialog::Accepted)
        return 0;
    return okno.IdGrupy();
}

} // namespace fmWizGrpPar

TfrmWizGrpPar::TfrmWizGrpPar(TdtmKlasyFb &modul, fmWizGrpPar::Tryb tryb, int idGrupy, QWidget *parent)
    : QDialog(parent), m_modul(modul), m_tryb(tryb), m_id(idGrupy)
{
    setObjectName(QStringLiteral("frmWizGrpPar"));
    setWindowTitle(QStringLiteral("Edycja danych grupy paragrafów"));
    resize(860, 640);
    auto *uklad = new QVBoxLayout(this);
    auto *gora = new QFormLayout;
    edNazwa = new QLineEdit(this);
    edNazwa->setObjectName(QStringLiteral("edNazwa"));
    edNazwa->setMaxLength(80);
    gora->addRow(QStringLiteral("Nazwa grupy"), edNazwa);
    cbRodzaj = new QComboBox(this);
    cbRodzaj->setObjectName(QStringLiteral("cbRodzaj"));
    // Typ() reads the type from the index, so this order is fixed: 0 is "D" and 1 is "W".
    cbRodzaj->addItems({QStringLiteral("Dochodowe"), QStringLiteral("Wydatkowe")});
    gora->addRow(QStringLiteral("Rodzaj paragrafów"), cbRodzaj);
    uklad->addLayout(gora);
    grdDostepne = listaParagrafow(this, "grdDostepne");
    uklad->addWidget(grdDostepne, 1);
    auto *srodek = new QHBoxLayout;
    auto przycisk = [this](QBoxLayout *l, QPushButton *&p, const char *nazwa, const QString &napis) {
        admin::przycisk(this, l, p, nazwa, napis);
    };
    przycisk(srodek, btnDodaj, "btnDodaj", QStringLiteral("Dodaj paragraf"));
    przycisk(srodek, btnUsun, "btnUsun", QStringLiteral("Usuń paragraf"));
    srodek->addStretch();
    uklad->addLayout(srodek);
    uklad->addWidget(new QLabel(QStringLiteral("Paragrafy dodane do grupy"), this));
    grdWybrane = listaParagrafow(this, "grdWybrane");
    uklad->addWidget(grdWybrane, 1);
    auto *dol = new QGridLayout;
    dol->addWidget(new QLabel(QStringLiteral("Pełna nazwa paragrafu"), this), 0, 0);
    dol->addWidget(new QLabel(QStringLiteral("Uwagi do paragrafu"), this), 0, 1);
    dol->addWidget(new QLabel(QStringLiteral("Uwagi do grupy"), this), 0, 2);
    memPelnaNazwa = new QPlainTextEdit(this);
    memUwagiPar = new QPlainTextEdit(this);
    memUwagiGrupy = new QPlainTextEdit(this);
    memUwagiGrupy->setObjectName(QStringLiteral("memUwagiGrupy"));
    for (QPlainTextEdit *m : {memPelnaNazwa, memUwagiPar, memUwagiGrupy})
        m->setMaximumHeight(70);
    memPelnaNazwa->setReadOnly(true);
    memUwagiPar->setReadOnly(true);
    dol->addWidget(memPelnaNazwa, 1, 0);
    dol->addWidget(memUwagiPar, 1, 1);
    dol->addWidget(memUwagiGrupy, 1, 2);
    uklad->addLayout(dol);
    auto *przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przycisk(przyciski, btnZapisz, "btnZapisz", QStringLiteral("Zapisz"));
    przycisk(przyciski, btnAnuluj, "btnAnuluj", QStringLiteral("&Anuluj"));
    uklad->addLayout(przyciski);

    // Wraps a handler so that an exception ends in ObsluzBlad and does not escape through Qt's
    // event loop. The context is kept as a bare pointer, so pass string literals only.
    auto bezpiecznie = [](const char *kontekst, std::function<void()> f) {
        return [kontekst, f] {
            try {
                f();
            } catch (...) {
                ZDutils::ObsluzBlad(QStringLiteral("TfrmWizGrpPar.") + QLatin1String(kontekst), QString(), true, QString(), true);
            }
        };
    };
    connect(btnDodaj, &QPushButton::clicked, this, bezpiecznie("btnDodajClick", [this] { DodajParagraf(); }));
    connect(btnUsun, &QPushButton::clicked, this, bezpiecznie("btnUsunClick", [this] { UsunParagraf(); }));
    connect(btnZapisz, &QPushButton::clicked, this, bezpiecznie("btnZapiszClick", [this] { Zapisz(); }));
    connect(btnAnuluj, &QPushButton::clicked, this, bezpiecznie("btnAnulujClick", [this] { Anuluj(); }));
    // The clicked row and column are dropped; DodajParagraf works on the grid's current row.
    connect(grdDostepne, &QTableWidget::cellDoubleClicked, this, bezpiecznie("DostepneDblClick", [this] {
                DodajParagraf();
                grdDostepne->setFocus();
            }));
    connect(grdWybrane, &QTableWidget::cellDoubleClicked, this, bezpiecznie("WybraneDblClick", [this] { UsunParagraf(); }));
    connect(grdDostepne, &QTableWidget::currentCellChanged, this, [this] { pokazParagraf(grdDostepne); });
    connect(grdWybrane, &QTableWidget::currentCellChanged, this, [this] { pokazParagraf(grdWybrane); });
    // The grid that gains focus decides which of the two buttons is enabled, see eventFilter.
    grdDostepne->installEventFilter(this);
    grdWybrane->installEventFilter(this);

    // The group: a new one is written at once so that it has its number.
    if (m_tryb == fmWizGrpPar::Nowa) {
        m_id = m_modul.NowaGrupa();
        cbRodzaj->setEnabled(true);
        cbRodzaj->setCurrentIndex(0);
        MemPar.clear();
        MemParAll = m_modul.WczytajWszystkieParagrafy(QStringLiteral("D"));
    } else {
        const auto g = db::selectMaps(m_modul.baza(), QStringLiteral("SELECT * FROM S_GRPPAR WHERE ID_GRPPAR = ?"), {m_id});
        if (g.isEmpty())
            throw EDatabaseError(QStringLiteral("Grupa paragrafów %1 nie istnieje.").arg(m_id));
        edNazwa->setText(g.first().value("NAZWA").toString().trimmed());
        memUwagiGrupy->setPlainText(g.first().value("UWAGI").toString());
        // Set before the lists are loaded, because Typ() below reads it back from the combo. A TYP
        // other than "W" counts as "D".
        cbRodzaj->setCurrentIndex(g.first().value("TYP").toString().trimmed() == QLatin1String("W") ? 1 : 0);
        cbRodzaj->setEnabled(false);
        MemParAll = m_modul.WczytajWszystkieParagrafy(Typ());
        MemPar = m_modul.WczytajParagrafyGrupy(m_id, Typ());
    }
    // Connected only after the index has been set above, so that loading a group is not taken for
    // a change of type by the user.
    connect(cbRodzaj, &QComboBox::currentIndexChanged, this, bezpiecznie("cbRodzajChange", [this] { zmianaRodzaju(); }));
    odswiez();
    edNazwa->setFocus();
}

QString TfrmWizGrpPar::Typ() const
{
    return cbRodzaj->currentIndex() == 1 ? QStringLiteral("W") : QStringLiteral("D");
}

// Removed paragraphs stay in MemPar marked bDel, so rows of grdWybrane index this filtered list
// and never MemPar itself.
QList<ParagrafGrupy> TfrmWizGrpPar::widoczneWybrane() const
{
    QList<ParagrafGrupy> l;
    for (const ParagrafGrupy &p : MemPar)
        if (!p.bDel)
            l << p;
    return l;
}

// Call after every change to MemPar or MemParAll. m_dostepne must be renewed together with its
// grid, since DodajParagraf and pokazParagraf use the grid's row as an index into it.
void TfrmWizGrpPar::odswiez(int dostepnyWiersz)
{
    m_dostepne = TdtmKlasyFb::Dostepne(MemParAll, MemPar);
    wypelnijWizGrpPar(grdDostepne, m_dostepne, dostepnyWiersz);
    wypelnijWizGrpPar(grdWybrane, widoczneWybrane(), grdWybrane->currentRow());
    // Focus anywhere but on the chosen grid, for example on a button, counts as working with the
    // available one.
    const bool naDostepnych = focusWidget() != grdWybrane;
    btnDodaj->setEnabled(naDostepnych && !m_dostepne.isEmpty());
    btnUsun->setEnabled(!naDostepnych && !widoczneWybrane().isEmpty());
}

void TfrmWizGrpPar::pokazParagraf(QTableWidget *t)
{
    const QList<ParagrafGrupy> l = t == grdDostepne ? m_dostepne : widoczneWybrane();
    const int r = t->currentRow();
    // With no current row, as in an empty grid, the row is -1 and both fields are cleared.
    memPelnaNazwa->setPlainText(r >= 0 && r < l.size() ? l[r].NAZWA : QString());
    memUwagiPar->setPlainText(r >= 0 && r < l.size() ? l[r].UWAGI : QString());
}

bool TfrmWizGrpPar::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusIn && (o == grdDostepne || o == grdWybrane)) {
        const bool dostepne = o == grdDostepne;
        btnDodaj->setEnabled(dostepne);
        btnUsun->setEnabled(!dostepne);
        pokazParagraf(static_cast<QTableWidget *>(o));
    }
    // The event is only observed; the grid still receives its focus.
    return QDialog::eventFilter(o, e);
}

void TfrmWizGrpPar::DodajParagraf()
{
    const int r = grdDostepne->currentRow();
    if (r < 0 || r >= m_dostepne.size())
        return;
    // Works on the list in memory; m_id ties the entry to the group.
    TdtmKlasyFb::DodajParagrafDoGrupy(MemPar, m_dostepne[r], m_id);
    // The row that followed the added one (the one before it when it was the last).
    odswiez(r < m_dostepne.size() - 1 ? r : r - 1);
}

void TfrmWizGrpPar::UsunParagraf()
{
    // A copy taken before the marking, so l[r] stays the chosen row while the loop sets bDel.
    // Entries are matched by PAR and HIST together, as PAR alone need not tell them apart.
    const QList<ParagrafGrupy> l = widoczneWybrane();
    const int r = grdWybrane->currentRow();
    if (r < 0 || r >= l.size())
        return;
    for (ParagrafGrupy &p : MemPar)
        if (p.PAR == l[r].PAR && p.HIST == l[r].HIST)
            p.bDel = true;
    odswiez(grdDostepne->currentRow());
    // After a click on the button the focus is not on this grid, so odswiez has just disabled
    // btnUsun. Returning the focus lets eventFilter enable it again for the next removal.
    grdWybrane->setFocus();
}

// Switches a new group to the other type, which empties its chosen list. The row is written first:
// if that throws, both lists in memory stay as they were.
void TfrmWizGrpPar::zmianaRodzaju()
{
    if (m_tryb != fmWizGrpPar::Nowa)
        return;
    m_modul.ZapiszGrupe(m_id, edNazwa->text(), Typ(), memUwagiGrupy->toPlainText());
    MemParAll = m_modul.WczytajWszystkieParagrafy(Typ());
    MemPar.clear();
    odswiez();
}

// A blank name stops the save before anything is written, and the dialog stays open.
void TfrmWizGrpPar::Zapisz()
{
    if (edNazwa->text().trimmed().isEmpty()) {
        ZDutils::KomunikatX(QStringLiteral("Musisz nadać grupie nazwę."), 0);
        edNazwa->setFocus();
        return;
    }
    {
        ui::BusyCursor kursor;
        m_modul.ZapiszGrupe(m_id, edNazwa->text(), Typ(), memUwagiGrupy->toPlainText());
        // MemPar is passed whole, with the entries marked bDel, so the removals reach the module
        // too.
        m_modul.ZapiszParagrafyGrupy(m_id, Typ(), MemPar);
    }
    // From here on reject() only closes the window; otherwise a late call would run Anuluj on a
    // group just saved.
    m_zamkniete = true;
    accept();
}

// Undoes a new group by deleting its row. For an existing one with a blank name nothing is
// written, so changed remarks are dropped as well.
void TfrmWizGrpPar::Anuluj()
{
    if (m_tryb == fmWizGrpPar::Nowa) {
        m_modul.UsunPustaGrupe(m_id);
    } else {
        // A changed name or remarks of an existing group are kept; the list is not.
        if (!edNazwa->text().trimmed().isEmpty())
            m_modul.ZapiszGrupe(m_id, edNazwa->text(), Typ(), memUwagiGrupy->toPlainText());
    }
    m_zamkniete = true;
    QDialog::reject();
}

void TfrmWizGrpPar::reject()
{
    // Esc and the window's close button work as "&Anuluj".
    if (m_zamkniete) {
        QDialog::reject();
        return;
    }
    try {
        Anuluj();
    } catch (...) {
        // A failed cancel still closes the window here, so Esc cannot trap the user. The button's
        // handler differs: after an error it leaves the dialog open.
        ZDutils::ObsluzBlad(QStringLiteral("TfrmWizGrpPar.Anuluj"), QString(), true, QString(), true);
        QDialog::reject();
    }
}
