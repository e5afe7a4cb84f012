/*
 * Takes a unit group through a two-page modal dialog backed by two shared data modules, which
 * EdytujGrupe holds open for as long as the form lives. PrzygotujTryb must succeed before the
 * dialog is shown: it loads m_wartosci and m_klucz, the key under which the group row is stored at
 * that moment. Leaving page 1 validates the fields, writes the row under that key and opens a
 * working selection of members. The list buttons change that selection and reload both tables from
 * it, and Zakoncz stores it in one transaction. Every write that can change the identifier updates
 * m_klucz afterwards, because later writes and the cancelling delete find the row through it.
 */
#include "admin/fmWizAddGrpJB.h"

#include "admin/DaneSesjiJB.h"
#include "admin/TransakcjaJB.h"
#include "admin/dmZarzGrpJB.h"
#include "admin/dmZarzadzJB.h"
#include "core/ui/PoleDaty.h"
#include "core/ui/PokazModalnie.h"
#include "core/ui/SzerokoscListy.h"
#include "core/ui/WizardNotebook.h"
#include "core/ZDutils/Komunikat.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "platform/base/Errors.h"
#include "platform/db/Statement.h"
#include "platform/ui/BusyCursor.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

using namespace ZDutils::KomunikatFlaga;

// A null value becomes an empty string, and blanks around a stored text are dropped, so a padded
// STATUS still compares equal to "R".
QString tekstPola(const QVariant &v)
{
    return v.toString().trimmed();
}

void bladKreatora(const QString &tekst)
{
    ZDutils::KomunikatX(tekst, Blad | Ok);
}

// A list of unit versions: ID_JB, URZAD, DPOCZ, DKON.
QTableWidget *listaWersjiJednostek(QWidget *rodzic, const char *nazwa)
{
    auto *t = new QTableWidget(0, 4, rodzic);
    t->setObjectName(QLatin1String(nazwa));
    t->setHorizontalHeaderLabels({QStringLiteral("Identyfikator"), QStringLiteral("Nazwa"), QStringLiteral("Data pocz."),
                                  QStringLiteral("Data końca")});
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A list to choose from: Tab goes on to the buttons beside it, not along its cells.
    t->setTabKeyNavigation(false);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at a time, because adding and removing act on the current row alone.
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->hide();
    return t;
}

// Fills the table and its parallel list of identifiers together: row r of the table is
// identyfikatory[r]. The add and remove handlers rely on this match, so the rows must not be
// sorted or filtered in the table alone.
void wypelnijWersje(QTableWidget *t, const QList<QVariantMap> &wiersze, QList<int> &identyfikatory)
{
    // Read before the row count changes, since shrinking the table can move the current row. The
    // position is kept, not the unit.
    const int byl = t->currentRow();
    identyfikatory.clear();
    t->setRowCount(int(wiersze.size()));
    for (int r = 0; r < wiersze.size(); ++r) {
        const QVariantMap &w = wiersze[r];
        identyfikatory << w.value(QStringLiteral("ID_JB")).toInt();
        t->setItem(r, 0, new QTableWidgetItem(tekstPola(w.value(QStringLiteral("ID_JB")))));
        t->setItem(r, 1, new QTableWidgetItem(tekstPola(w.value(QStringLiteral("URZAD")))));
        // A missing date gives an empty cell, because an invalid QDate formats to an empty string.
        t->setItem(r, 2, new QTableWidgetItem(w.value(QStringLiteral("DPOCZ")).toDate().toString(QStringLiteral("dd.MM.yyyy"))));
        t->setItem(r, 3, new QTableWidgetItem(w.value(QStringLiteral("DKON")).toDate().toString(QStringLiteral("dd.MM.yyyy"))));
    }
    // Keeps the cursor near the row just moved away. With five rows and the last one current (4),
    // removing it leaves four rows and qBound gives 3; with no current row before (-1) it gives 0.
    // An empty list has no cell to stand on.
    if (!wiersze.isEmpty())
        t->setCurrentCell(qBound(0, byl, int(wiersze.size()) - 1), 0);
    // The identifier and the name whole; the two lists side by side within the screen.
    const int ekran = t->screen() ? t->screen()->availableGeometry().width() : 1024;
    // Half of what remains of the screen after 160 pixels: 880 for a width of 1920, or 432 for the
    // fallback of 1024.
    SzerokoscListy::KolumnyDoTresci(*t, 2, (ekran - 160) / 2);
}

} // namespace

namespace fmWizAddGrpJB {

// False covers a module that did not open, a refused preparation and a cancelled dialog alike; the
// caller cannot tell them apart from the result.
bool EdytujGrupe(int tryb, const QVariantMap &grupa)
{
    ui::BusyCursor kursor;
    if (!dmZarzGrpJB::CreateDmZarzGrpJB())
        return false;
    // Declared only after the module was created, so a failed creation is not followed by a
    // release. Locals are destroyed in reverse order: the form goes first, then the unit module's
    // guard, and this release comes last, also when an exception leaves the function.
    struct Zwolnij {
        ~Zwolnij() { dmZarzGrpJB::FreeDmZarzGrpJB(); }
    } zwolnij;
    dmZarzadzJB::Uzycie jednostki;
    if (!jednostki)
        return false;
    auto forma = std::make_unique<TfrmWizAddGrpJB>();
    if (!forma->PrzygotujTryb(tryb, grupa))
        return false;
    // The busy cursor covers the preparation only; without this it would stay on while the user
    // works in the dialog.
    kursor.restore();
    return PokazModalnie(*forma) == QDialog::Accepted;
}

} // namespace fmWizAddGrpJB

TfrmWizAddGrpJB::TfrmWizAddGrpJB(QWidget *parent) : QDialog(parent)
{
    zbuduj();
}

TfrmWizAddGrpJB::~TfrmWizAddGrpJB() = default;

// The module is looked up at each call instead of being kept, so the form holds no pointer that
// could outlive it. A closed module becomes an exception, which the button handlers report like a
// database error.
TdtmZarzGrpJB &TfrmWizAddGrpJB::grupy() const
{
    TdtmZarzGrpJB *m = dmZarzGrpJB::dtmZarzGrpJB();
    if (!m)
        throw EDatabaseError(QStringLiteral("Moduł zarządzania grupami JB nie jest otwarty"));
    return *m;
}

// The counterpart for unit rows. Group rows are read and written through it too, and its baza() is
// the connection used for the transaction and the delete.
TdtmZarzadzJB &TfrmWizAddGrpJB::jednostki() const
{
    TdtmZarzadzJB *m = dmZarzadzJB::dtmZarzadzJB();
    if (!m)
        throw EDatabaseError(QStringLiteral("Moduł zarządzania JB nie jest otwarty"));
    return *m;
}

// Creates both pages and then ties them to the notebook. The order matters where a later step uses
// an earlier pointer: the header labels and the three buttons must exist before they are handed to
// the notebook.
void TfrmWizAddGrpJB::zbuduj()
{
    setObjectName(QStringLiteral("frmWizAddGrpJB"));
    setWindowTitle(QStringLiteral("Grupa jednostek"));
    auto *uklad = new QVBoxLayout(this);
    const NaglowekKreatora naglowek = UtworzNaglowekKreatora(this, uklad, QStringLiteral("Można zrezygnować klikając przycisk \"Anuluj\"."));
    lblNaglowek = naglowek.naglowek;
    lblInfo = naglowek.info;
    wzrdGrupa = new TWizardNotebook(this);
    wzrdGrupa->setObjectName(QStringLiteral("wzrdGrupa"));

    auto *s1 = new QWidget(wzrdGrupa);
    auto *f1 = new QFormLayout(s1);
    edID_JB = new QLineEdit(s1);
    edID_JB->setObjectName(QStringLiteral("edID_JB"));
    // Limits the typing to six digits and accepts an empty field, so leaving it empty still ends
    // the editing and reaches ZmienIdentyfikator, where the value itself is judged.
    edID_JB->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), edID_JB));
    f1->addRow(QStringLiteral("Identyfikator grupy"), edID_JB);
    edURZAD = new QLineEdit(s1);
    edURZAD->setMaxLength(252);
    f1->addRow(QStringLiteral("Nazwa grupy"), edURZAD);
    auto *regon = new QHBoxLayout;
    // A REGON holds digits only, as a unit's does.
    edREGON = new QLineEdit(s1);
    edREGON->setMaxLength(9);
    edREGON->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edREGON));
    edREGON_2 = new QLineEdit(s1);
    edREGON_2->setMaxLength(5);
    edREGON_2->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edREGON_2));
    regon->addWidget(edREGON);
    regon->addWidget(edREGON_2);
    f1->addRow(QStringLiteral("REGON"), regon);
    chkRobocza = new QCheckBox(QStringLiteral("Grupa robocza"), s1);
    f1->addRow(chkRobocza);
    auto *procent = new QHBoxLayout;
    edPROCENTUDZIALU = new QLineEdit(s1);
    // Takes both decimal signs, so "33,33", "33.33" and "100" all fit; zapiszGrupe turns the comma
    // into a dot before converting.
    edPROCENTUDZIALU->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}([.,][0-9]{0,2})?")),
                                                                   edPROCENTUDZIALU));
    procent->addWidget(edPROCENTUDZIALU);
    procent->addWidget(new QLabel(QStringLiteral("%"), s1));
    f1->addRow(QStringLiteral("Procent udziału:"), procent);
    auto *waznosc = new QGroupBox(QStringLiteral("Okres obowiązywania wpisu"), s1);
    auto *uw = new QFormLayout(waznosc);
    deDPOCZ = ZDutils::PoleDaty(waznosc, "deDPOCZ");
    deDKON = ZDutils::PoleDaty(waznosc, "deDKON");
    uw->addRow(QStringLiteral("Data od:"), deDPOCZ);
    uw->addRow(QStringLiteral("Data do:"), deDKON);
    f1->addRow(waznosc);
    edUWAGI = new QPlainTextEdit(s1);
    f1->addRow(QStringLiteral("Adresat\nsprawozdań:"), edUWAGI);
    wzrdGrupa->addWidget(s1);

    auto *s2 = new QWidget(wzrdGrupa);
    auto *g2 = new QGridLayout(s2);
    g2->addWidget(new QLabel(QStringLiteral("Obsługiwane jednostki"), s2), 0, 0);
    g2->addWidget(new QLabel(QStringLiteral("Jednostki przypisane do grupy"), s2), 0, 2);
    grdDostepne = listaWersjiJednostek(s2, "grdDostepne");
    grdWybrane = listaWersjiJednostek(s2, "grdWybrane");
    g2->addWidget(grdDostepne, 1, 0);
    g2->addWidget(grdWybrane, 1, 2);
    auto *srodek = new QVBoxLayout;
    btnDodaj = new QPushButton(QStringLiteral("Dodaj -->"), s2);
    btnUsun = new QPushButton(QStringLiteral("Usuń <--"), s2);
    srodek->addStretch();
    srodek->addWidget(btnDodaj);
    srodek->addWidget(btnUsun);
    srodek->addStretch();
    g2->addLayout(srodek, 1, 1);
    btnPoprzedni = new QPushButton(QStringLiteral("Dodaj z poprzedniego okresu"), s2);
    g2->addWidget(btnPoprzedni, 2, 0);
    // Push buttons in a QDialog are auto-default unless told otherwise; switched off, Enter does
    // not trigger a move of members.
    for (QPushButton *p : {btnDodaj, btnUsun, btnPoprzedni})
        p->setAutoDefault(false);
    wzrdGrupa->addWidget(s2);
    uklad->addWidget(wzrdGrupa);

    // Supplies the three buttons whose pointers are null until now, so it has to precede each use
    // of them below.
    uklad->addLayout(TWizardNotebook::PasekPrzyciskow(this, btnBack, btnNext, btnCancel));
    wzrdGrupa->NapisDalej = QStringLiteral("&Dalej>>");
    btnNext->setText(wzrdGrupa->NapisDalej);
    btnNext->setDefault(false);
    btnCancel->setAutoDefault(false);

    // Captions belong to the pages by position: the first entry to page index 0, the second to
    // index 1.
    wzrdGrupa->setHeaderCaption({QStringLiteral("Podstawowe informacje o grupie jednostek"), QStringLiteral("Jednostki należące do grupy")});
    wzrdGrupa->setInfoCaption({QStringLiteral("Wprowadź podstawowe informacje o grupie "), QStringLiteral("Wybierz jednostki należące do grupy")});
    wzrdGrupa->setBtnNext(btnNext);
    wzrdGrupa->setBtnBack(btnBack);
    wzrdGrupa->setLblHeader(lblNaglowek);
    wzrdGrupa->setLblInfo(lblInfo);
    // Turns a member function into a slot that shows the busy cursor and reports every exception,
    // since none may escape into Qt's event handling. The slot takes no arguments, so it also fits
    // cellDoubleClicked, whose row and column Qt then drops. The context must be a string literal,
    // because only its pointer is kept.
    auto bezpiecznie = [this](const char *kontekst, auto f) {
        return [this, kontekst, f] {
            try {
                ui::BusyCursor kursor;
                (this->*f)();
            } catch (...) {
                ZDutils::ObsluzBlad(QStringLiteral("TfrmWizAddGrpJB.") + QLatin1String(kontekst), QString(), true, QString(), true);
            }
        };
    };
    // Runs before the page turns; strona is the page to be shown, and setting it to 0 keeps the
    // user on the group's data. The last page's click passes through, as Zakoncz handles that one.
    wzrdGrupa->OnButtonBeforeNextClick = [this](TWizardNotebook &, bool ostatnia, int &strona) {
        if (ostatnia || wzrdGrupa->currentIndex() != 0)
            return;
        try {
            if (!SprawdzDane()) {
                strona = 0;
                return;
            }
            // Written before the selection is opened, because OtworzWybor takes the identifier
            // from the key this call updates. The lists come last, since they read the opened
            // selection.
            zapiszGrupe({{QStringLiteral("EDYCJA"), QStringLiteral("T")}});
            // Keeps an added group removable after its row has been completed: the delete in
            // Anuluj does not look at EDYCJA. In the other modes the flag stays false, so
            // cancelling leaves the existing group in place.
            m_nowaZapisana = m_tryb == fmWizAddGrpJB::Dodanie;
            grupy().OtworzWybor(IdGrupy());
            OdswiezListy();
        } catch (...) {
            // A failed write or a failed opening of the selection must not lead to page 2, whose
            // lists would have nothing valid to show.
            strona = 0;
            ZDutils::ObsluzBlad(QStringLiteral("TfrmWizAddGrpJB.Dalej"), QString(), true, QString(), true);
        }
    };
    // The members-only mode has no way back to the group's data.
    wzrdGrupa->OnButtonBeforeBackClick = [this](TWizardNotebook &, int &strona) {
        if (m_tryb == fmWizAddGrpJB::Czlonkowie)
            strona = 1;
    };
    wzrdGrupa->OnButtonBackClick = [this](TWizardNotebook &n) {
        if (m_tryb == fmWizAddGrpJB::Czlonkowie) {
            n.setStartPage(1);
            btnBack->hide();
        }
    };
    // When saving fails, mrNone keeps the dialog open. The selection is closed only after a
    // commit, so the chosen members are still there for another try.
    wzrdGrupa->OnButtonNextClick = [this](TWizardNotebook &n, bool ostatnia) {
        if (ostatnia && !Zakoncz())
            n.setModalResult(TWizardNotebook::mrNone);
    };
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    // Checked once leaving the field is done: its message is never shown from
    // inside the focus change or the key that ended the editing.
    connect(edID_JB, &QLineEdit::editingFinished, this, bezpiecznie("edID_JBExit", &TfrmWizAddGrpJB::ZmienIdentyfikator),
            Qt::QueuedConnection);
    connect(btnDodaj, &QPushButton::clicked, this, bezpiecznie("btnDodajClick", &TfrmWizAddGrpJB::DodajJednostke));
    connect(grdDostepne, &QTableWidget::cellDoubleClicked, this, bezpiecznie("grdDostepneDblClick", &TfrmWizAddGrpJB::DodajJednostke));
    connect(btnUsun, &QPushButton::clicked, this, bezpiecznie("btnUsunClick", &TfrmWizAddGrpJB::UsunJednostke));
    connect(grdWybrane, &QTableWidget::cellDoubleClicked, this, bezpiecznie("grdWybraneDblClick", &TfrmWizAddGrpJB::UsunJednostke));
    connect(btnPoprzedni, &QPushButton::clicked, this, bezpiecznie("btnPoprzedniClick", &TfrmWizAddGrpJB::DodajZPoprzedniego));
    wzrdGrupa->setStartPage(0);
}

// Brings all modes to the same state: m_wartosci with the row's values, m_klucz with its key and
// the fields filled. False means the dialog must not be shown; for a missing free identifier the
// message has already appeared.
bool TfrmWizAddGrpJB::PrzygotujTryb(int tryb, const QVariantMap &grupa)
{
    m_tryb = tryb;
    TdtmZarzGrpJB &g = grupy();
    if (tryb == fmWizAddGrpJB::Dodanie) {
        // Zero stands for no free identifier, so no row is written in that case.
        const int id = g.NowyIdGrupy();
        if (id == 0) {
            bladKreatora(QStringLiteral("Nie można dodać nowej grupy jednostek. Brak wolnych \"identyfikatorów grup\"."));
            return false;
        }
        // The session's JST values form the base, and the inserts below replace keys of the same
        // name. The result is version 0 of a group of type "G", valid from the start of the
        // session period without an end, with a 100 percent share.
        m_wartosci = DaneSesjiJB::JstZKodami(jednostki().baza());
        m_wartosci.insert({{QStringLiteral("ID_JB"), id},
                           {QStringLiteral("HISTORIA"), 0},
                           {QStringLiteral("DPOCZ"), DaneSesjiJB::PoczatekOkresuSesji()},
                           {QStringLiteral("DKON"), TdtmZarzadzJB::KoniecBezterminowy()},
                           {QStringLiteral("TYP_JB"), QStringLiteral("G")},
                           {QStringLiteral("PROCENTUDZIALU"), 100.0}});
        // Written at once, unfinished, so that other proposals skip it.
        jednostki().ZapiszWersje({}, m_wartosci);
        // Set only after the write came back without an exception, so Anuluj deletes only a row
        // this dialog has put there.
        m_nowaZapisana = true;
    } else {
        // A key absent from the map reads as 0, which then simply takes part in the lookup; a
        // version that is not found ends the preparation below.
        const KluczWersjiJB k{grupa.value(QStringLiteral("ID_JST")).toInt(), grupa.value(QStringLiteral("ID_JB")).toInt(),
                              grupa.value(QStringLiteral("HISTORIA")).toInt()};
        m_wartosci = jednostki().Wersja(k);
        if (m_wartosci.isEmpty())
            return false;
    }
    // Taken from the loaded values rather than from the argument, so an added group, for which no
    // argument is needed, gets its key the same way.
    for (const char *p : {"ID_JST", "ID_JB", "HISTORIA"})
        m_klucz.insert(QLatin1String(p), m_wartosci.value(QLatin1String(p)));
    pokazWartosci();
    // Only a new group may change its identifier. In the other modes the read-only field also
    // makes ZmienIdentyfikator succeed at once.
    edID_JB->setReadOnly(tryb != fmWizAddGrpJB::Dodanie);
    // This mode never passes the "next" step of page 1, so the selection is opened and the lists
    // are filled here instead. The group's own row is not written in this mode.
    if (tryb == fmWizAddGrpJB::Czlonkowie) {
        g.OtworzWybor(IdGrupy());
        wzrdGrupa->setStartPage(1);
        btnBack->hide();
        OdswiezListy();
    }
    return true;
}

// Copies m_wartosci into the page 1 fields; zapiszGrupe is the way back and must cover the same
// columns.
void TfrmWizAddGrpJB::pokazWartosci()
{
    auto t = [this](const char *p) { return tekstPola(m_wartosci.value(QLatin1String(p))); };
    edID_JB->setText(t("ID_JB"));
    // The baseline for ZmienIdentyfikator: as long as the text equals it, leaving the field writes
    // nothing.
    m_zapamietanyId = edID_JB->text();
    edURZAD->setText(t("URZAD"));
    edREGON->setText(t("REGON"));
    edREGON_2->setText(t("REGON_2"));
    chkRobocza->setChecked(t("STATUS") == QLatin1String("R"));
    // A null share shows as an empty field and not as zero: 33.5 becomes "33,50", 0 becomes
    // "0,00", null stays blank. Saved again, the blank turns back into null.
    const QVariant procent = m_wartosci.value(QStringLiteral("PROCENTUDZIALU"));
    // A decimal comma, as the user types it.
    edPROCENTUDZIALU->setText(procent.isNull() ? QString()
                                               : QString::number(procent.toDouble(), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')));
    deDPOCZ->setDate(m_wartosci.value(QStringLiteral("DPOCZ")).toDate());
    deDKON->setDate(m_wartosci.value(QStringLiteral("DKON")).toDate());
    edUWAGI->setPlainText(m_wartosci.value(QStringLiteral("UWAGI")).toString());
}

// Writes page 1 over the row found by the current key. The caller's values go in first, so a form
// field of the same name wins over them.
void TfrmWizAddGrpJB::zapiszGrupe(const QVariantMap &zmiany)
{
    QVariantMap w = zmiany;
    // Blank texts are stored as NULL, never as empty strings.
    auto tekstLubNull = [](const QString &t) { return t.trimmed().isEmpty() ? QVariant() : QVariant(t.trimmed()); };
    w.insert(QStringLiteral("ID_JB"), edID_JB->text().trimmed().toInt());
    w.insert(QStringLiteral("URZAD"), tekstLubNull(edURZAD->text()));
    w.insert(QStringLiteral("REGON"), tekstLubNull(edREGON->text()));
    w.insert(QStringLiteral("REGON_2"), tekstLubNull(edREGON_2->text()));
    w.insert(QStringLiteral("STATUS"), chkRobocza->isChecked() ? QVariant(QStringLiteral("R")) : QVariant());
    QString procent = edPROCENTUDZIALU->text().trimmed();
    procent.replace(QLatin1Char(','), QLatin1Char('.'));
    w.insert(QStringLiteral("PROCENTUDZIALU"), procent.isEmpty() ? QVariant() : QVariant(procent.toDouble()));
    w.insert(QStringLiteral("DPOCZ"), deDPOCZ->date());
    w.insert(QStringLiteral("DKON"), deDKON->date());
    w.insert(QStringLiteral("UWAGI"), tekstLubNull(edUWAGI->toPlainText()));
    // The old key names the row as it is stored now, while w carries the identifier it shall have;
    // the two can differ.
    const KluczWersjiJB stary{m_klucz.value(QStringLiteral("ID_JST")).toInt(), IdGrupy(), m_klucz.value(QStringLiteral("HISTORIA")).toInt()};
    jednostki().ZapiszWersje(stary, w);
    // Only after the write has succeeded; after an exception the key still names the row that
    // exists.
    m_klucz.insert(QStringLiteral("ID_JB"), w.value(QStringLiteral("ID_JB")));
    // Keeps the loaded values in step with the row, including columns given only by the caller,
    // such as EDYCJA.
    for (auto it = w.cbegin(); it != w.cend(); ++it)
        m_wartosci.insert(it.key(), it.value());
}

// Checks a changed identifier and moves the stored row to it. True also means there was nothing to
// do: a read-only field, an unchanged text, or a check already running.
bool TfrmWizAddGrpJB::ZmienIdentyfikator()
{
    const QString tekst = edID_JB->text().trimmed();
    // The focus the refusal's box takes ends the editing too: that check,
    // coming inside the box, is the one already on the screen.
    if (edID_JB->isReadOnly() || tekst == m_zapamietanyId || m_sprawdzanyId)
        return true;
    // The rollback clears the flag on each way out, also when the check or the write throws;
    // otherwise later changes of the identifier would pass unchecked.
    const QScopedValueRollback<bool> sprawdzany(m_sprawdzanyId, true);
    // An empty text goes straight to the refusal, as toInt would turn it into 0.
    if (!tekst.isEmpty() && grupy().CzyPoprawnyIdGrupy(tekst.toInt())) {
        const KluczWersjiJB stary{m_klucz.value(QStringLiteral("ID_JST")).toInt(), IdGrupy(), m_klucz.value(QStringLiteral("HISTORIA")).toInt()};
        // Hands over the identifier alone; what has been typed into the other fields waits for
        // zapiszGrupe.
        jednostki().ZapiszWersje(stary, {{QStringLiteral("ID_JB"), tekst.toInt()}});
        // The key and the remembered text move together with the row. After a change from 90001 to
        // 90005 a cancel must delete 90005, and leaving the field again must not start another
        // check.
        m_klucz.insert(QStringLiteral("ID_JB"), tekst.toInt());
        m_zapamietanyId = tekst;
        return true;
    }
    bladKreatora(QStringLiteral("Niewłaściwa wartość pola \"Identyfikator grupy\". Wartość pola nie mieści się w zakresie od 90000 do 99999 lub "
                        "taka warość istnieje już w bazie"));
    edID_JB->setText(m_zapamietanyId);
    return false;
}

// Stops at the first failed check, so one message appears at a time. The identifier comes first
// because its check may itself write to the database.
bool TfrmWizAddGrpJB::SprawdzDane()
{
    // An identifier refused on the way keeps the page: the person sees the
    // former identifier back before the group goes on under it.
    if (!ZmienIdentyfikator()) {
        edID_JB->setFocus();
        return false;
    }
    if (edID_JB->text().trimmed().isEmpty()) {
        bladKreatora(QStringLiteral("Pole \"Identyfikator grupy\" nie może być puste."));
        return false;
    }
    if (edURZAD->text().trimmed().isEmpty()) {
        bladKreatora(QStringLiteral("Nazwa nie może być pusta."));
        return false;
    }
    // Equal dates are refused as well, so the shortest accepted validity spans two days.
    if (deDKON->date() <= deDPOCZ->date()) {
        bladKreatora(QStringLiteral("Data końcowa musi być późniejsza od daty początkowej"));
        return false;
    }
    return true;
}

// Both tables are reloaded together, since moving a unit changes each of them. Their signals are
// blocked meanwhile, so filling the rows is not taken for a choice by the user.
void TfrmWizAddGrpJB::OdswiezListy()
{
    const QSignalBlocker a(grdDostepne), b(grdWybrane);
    wypelnijWersje(grdDostepne, grupy().JednostkiDostepne(), m_dostepne);
    wypelnijWersje(grdWybrane, grupy().JednostkiWybrane(), m_wybrane);
}

// The identifier comes from the parallel list, not from the cell's text. With an empty table the
// current row is -1 and nothing is added.
void TfrmWizAddGrpJB::DodajJednostke()
{
    const int r = grdDostepne->currentRow();
    if (r >= 0 && r < m_dostepne.size())
        grupy().DodajJednostkeDoWyboru(m_dostepne[r]);
    OdswiezListy();
}

// The mirror of DodajJednostke, with the index taken from m_wybrane. It changes the open
// selection; the stored members follow in Zakoncz.
void TfrmWizAddGrpJB::UsunJednostke()
{
    const int r = grdWybrane->currentRow();
    if (r >= 0 && r < m_wybrane.size())
        grupy().UsunJednostkeZWyboru(m_wybrane[r]);
    OdswiezListy();
}

// The data module does the adding, given the group's identifier; reloading the lists then shows
// which units it has brought in.
void TfrmWizAddGrpJB::DodajZPoprzedniego()
{
    grupy().DodajZPoprzedniegoOkresu(IdGrupy());
    OdswiezListy();
}

// Returns false after reporting an error, which the "next" handler turns into a dialog that stays
// open.
bool TfrmWizAddGrpJB::Zakoncz()
{
    try {
        ui::BusyCursor kursor;
        TdtmZarzGrpJB &g = grupy();
        // Opened before the first write, so the members and the group's name in the periods are
        // committed together; an exception from either skips the commit.
        TransakcjaJB t(jednostki().baza());
        g.ZapiszJednostkiGrupy(IdGrupy());
        // Only this mode edits the data of a group that already existed, so only here can an older
        // name be standing in the periods.
        if (m_tryb == fmWizAddGrpJB::Zmiana)
            g.OdswiezNazweGrupyWOkresach(m_klucz.value(QStringLiteral("ID_JST")).toInt(), IdGrupy(),
                                         m_klucz.value(QStringLiteral("HISTORIA")).toInt());
        t.commit();
        // After the commit, so a failed save keeps the selection. Clearing the flag next makes the
        // group permanent: Anuluj no longer deletes it.
        g.ZamknijWybor();
        m_nowaZapisana = false;
        return true;
    } catch (...) {
        ZDutils::ObsluzBlad(QStringLiteral("TfrmWizAddGrpJB.Zakoncz"), QString(), true, QString(), true);
        return false;
    }
}

// Undoes what the dialog has left behind. Errors are reported and not passed on, so reject can
// still close the window.
void TfrmWizAddGrpJB::Anuluj()
{
    try {
        // Asks for the pointer directly instead of through grupy(), since a module that is already
        // closed leaves no selection to close and is no error here.
        if (TdtmZarzGrpJB *g = dmZarzGrpJB::dtmZarzGrpJB())
            g->ZamknijWybor();
        if (m_tryb == fmWizAddGrpJB::Dodanie && m_nowaZapisana) {
            // Uses the current key, so the row is found even after its identifier was changed. The
            // condition on TYP_JB limits the delete to a group row.
            db::execute(jednostki().baza(), QStringLiteral("DELETE FROM JBDOP WHERE ID_JST=? AND ID_JB=? AND HISTORIA=? AND TYP_JB='G'"),
                        {m_klucz.value(QStringLiteral("ID_JST")), IdGrupy(), m_klucz.value(QStringLiteral("HISTORIA"))});
            m_nowaZapisana = false;
        }
    } catch (...) {
        ZDutils::ObsluzBlad(QStringLiteral("TfrmWizAddGrpJB.Anuluj"), QString(), true, QString(), true);
    }
}

// QDialog comes here for Escape and for closing the window too, so the cleanup runs for them as it
// does for the cancel button.
void TfrmWizAddGrpJB::reject()
{
    Anuluj();
    QDialog::reject();
}
