/*
 * Opens a new reporting period, a quarter or a single month of a year, through a two-page wizard.
 * One fixed list of periods drives both the combo box and the opening, so an index in the combo is
 * an index in that list. OtworzNowyOkres prepares the form with a proposal following the last
 * opened period, runs it modally, passes the choice to the session module and then switches the
 * session to it. The wizard checks the choice twice, on leaving the first page and at the finish,
 * against the session's shared period table. Since form and opening use the same session tables,
 * their filter state and current row matter between the steps.
 */
#include "admin/NowyOkres.h"

#include "admin/UslugiAdministracji.h"

#include "core/Konfiguracja.h"
#include "core/ui/PokazModalnie.h"
#include "core/Users.h"
#include "core/UslugiSesji.h"
#include "core/ui/WizardNotebook.h"
#include "core/ZDutils/Komunikat.h"
#include "core/ui/uPomoc.h"
#include "core/dmMainJB.h"
#include "core/fmCzekajObliczenia.h"
#include "core/uOkresy.h"
#include "platform/base/Errors.h"
#include "platform/base/Uslugi.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/BusyCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

namespace NowyOkres {

// Built once, on the first call, and then shared, so references to its entries stay valid while
// the program runs. The quarters take indexes 0 to 3 and the months 4 to 15; the combo box is
// filled in the same order.
const QList<PozycjaOkresu> &PozycjeOkresow()
{
    static const QList<PozycjaOkresu> pozycje = [] {
        QList<PozycjaOkresu> p;
        const char *const kwartaly[] = {"I kwartał", "II kwartał", "III kwartał", "IV kwartał"};
        for (int k = 0; k < 4; ++k) {
            const QString okres = QString::number(k + 1);
            p.append({QString::fromUtf8(kwartaly[k]), okres, 0, okres, okres + QStringLiteral("000")});
        }
        const char *const miesiace[] = {"01 Styczeń", "02 Luty", "03 Marzec", "04 Kwiecień", "05 Maj", "06 Czerwiec",
                                        "07 Lipiec", "08 Sierpień", "09 Wrzesień", "10 Październik", "11 Listopad",
                                        "12 Grudzień"};
        // Okres2 tells the month within its quarter: -200 the first, -100 the second, -50 the
        // third, while 0 means the whole quarter. The text endings below run parallel to these
        // values and must keep their order.
        const int wybory[] = {-200, -100, -50};
        const char *const koncowki[] = {"200", "100", "050"};
        for (int m = 0; m < 12; ++m) {
            // Integer division gives the quarter. For August m is 7, so okres is "3", okres2 is
            // -100 and the joined code is "3100"; the third quarter itself has "3000".
            const QString okres = QString::number(m / 3 + 1);
            const int okres2 = wybory[m % 3];
            p.append({QString::fromUtf8(miesiace[m]), okres, okres2, uOkresy::MiesiacZKwartalu(okres, okres2),
                      okres + QLatin1String(koncowki[m % 3])});
        }
        return p;
    }();
    return pozycje;
}

// The pair of okres and okres2 identifies an entry uniquely, so the first match is the only one. A
// pair outside the list gives -1, which ProponujOkres uses to recognise a period it cannot
// continue from.
int IndeksPozycji(const QString &okres, int okres2)
{
    const QList<PozycjaOkresu> &p = PozycjeOkresow();
    for (int i = 0; i < p.size(); ++i)
        if (p[i].okres == okres && p[i].okres2 == okres2)
            return i;
    return -1;
}

// Proposes the period that follows the given one. With an empty list or an unknown period the
// result keeps the defaults of Propozycja. Otherwise the order is three months, then their
// quarter, then the first month of the next quarter.
Propozycja ProponujOkres(bool pustaLista, int rok, const QString &okres, int okres2)
{
    Propozycja p;
    if (pustaLista || IndeksPozycji(okres, okres2) < 0)
        return p;
    p.rok = rok;
    switch (okres2) {
    case -200: p.pozycja = IndeksPozycji(okres, -100); break;
    case -100: p.pozycja = IndeksPozycji(okres, -50); break;
    // The third month is followed by its whole quarter: "1" with -50 (March) leads to "1" with 0,
    // the first quarter, and not to April.
    case -50: p.pozycja = IndeksPozycji(okres, 0); break;
    default:
        // After a whole quarter comes the next quarter's first month: "1" with 0 gives "2" with
        // -200, April. The fourth quarter has no successor in its year, so it moves to January of
        // rok + 1.
        if (okres == QLatin1String("4")) {
            p.rok = rok + 1;
            p.pozycja = IndeksPozycji(QStringLiteral("1"), -200);
        } else {
            p.pozycja = IndeksPozycji(QString::number(okres.toInt() + 1), -200);
        }
    }
    return p;
}

namespace {

// Gives the session module as a reference, so the callers need no null check. Without a session
// the operation stops here with EAbort, before a form is built or a table touched.
TdtmMainJB &sesja()
{
    TdtmMainJB *m = dmMainJB::dtmMainJB();
    if (!m)
        throw EAbort();
    return *m;
}

// Makes the new period the session period and re-reads the session's JST and
// units of it.
void ustawOkresSesji(TdtmMainJB &s, const QString &rok, const PozycjaOkresu &p)
{
    s.OtworzMemMain();
    db::MemTable *mem = s.MemMain;
    mem->edit();
    mem->fieldByName(QStringLiteral("ROK")).setValue(rok);
    mem->post();
    mem->edit();
    mem->fieldByName(QStringLiteral("OkresOkres2")).setValue(p.okresOkres2);
    mem->fieldByName(QStringLiteral("OKRES")).setValue(p.kodSesji);
    // The session keeps Okres2 at 0 for months as well, because kodSesji already tells which
    // period is meant; the original pair survives only in OkresOkres2.
    mem->fieldByName(QStringLiteral("Okres2")).setValue(0);
    // The dates come from the row tblOkresD stands on at this moment, so it must still be the new
    // period's row; moving the table between the opening and this point would give the session
    // another period's dates.
    mem->fieldByName(QStringLiteral("DPOCZ")).setValue(s.tblOkresD->fieldByName(QStringLiteral("DPOCZ")).value());
    mem->fieldByName(QStringLiteral("DKON")).setValue(s.tblOkresD->fieldByName(QStringLiteral("DKON")).value());
    mem->post();

    // The query is closed before its parameters change and opened again, so that its rows belong
    // to the new period; only then is the dependent data brought up to date by
    // srcJstObsDataChange.
    s.rxqrJstObs->close();
    s.rxqrJstObs->paramByName(QStringLiteral("ROK")).setAsString(rok);
    s.rxqrJstObs->paramByName(QStringLiteral("OKRES")).setAsString(p.kodSesji);
    s.rxqrJstObs->open();
    s.srcJstObsDataChange();
    // The unit list follows the period; before the login it is opened there.
    const bool listaOtwarta = s.rxqrJBObs->active();
    // Whether the list was open had to be noted before this close, since afterwards active() no
    // longer tells it. The parameters are set in both cases, so a later opening also uses the new
    // period.
    s.rxqrJBObs->close();
    s.rxqrJBObs->paramByName(QStringLiteral("ROK")).setAsString(rok);
    s.rxqrJBObs->paramByName(QStringLiteral("OKRES")).setAsString(p.kodSesji);
    if (listaOtwarta)
        s.rxqrJBObs->open();
}

} // namespace

// Returns true only once the period is opened and the session switched to it. Cancelling the
// wizard or a refusal by OtworzOkres gives false, and the session then keeps its period.
// Exceptions pass on to the caller.
bool OtworzNowyOkres(bool pierwszyOkres)
{
    TdtmMainJB &s = sesja();
    ui::BusyCursor kursor;
    auto forma = std::make_unique<TfrmNowyOkres>();
    const bool okresBylOtwarty = s.tblOkres->active();
    // Its destructor runs on every way out, including the early returns and exceptions. It closes
    // tblOkres only if this function opened it, so a caller that had the table open finds it open.
    // Being declared after the form, it runs before the form is destroyed.
    struct Sprzatanie {
        TdtmMainJB &s;
        bool okresBylOtwarty;
        ~Sprzatanie()
        {
            fmCzekajObliczenia::CzekajZwolnij();
            try {
                if (!okresBylOtwarty)
                    s.tblOkres->close();
            } catch (...) {
                // Cleanup in a destructor that must not raise; the table is closed with the session.
            }
        }
    } sprzatanie{s, okresBylOtwarty};

    if (!s.tblOkres->active())
        s.tblOkres->open();
    s.tblOkres->last();
    forma->Przygotuj(pierwszyOkres);
    // The busy cursor must go before the modal dialog opens, or it would stay over the form while
    // the user is choosing.
    kursor.restore();

    if (PokazModalnie(*forma) != QDialog::Accepted)
        return false;

    {
        // The waiting message lives only as long as this block, so it is gone before the list of
        // reports may be shown below.
        const fmCzekajObliczenia::Czekanie czekanie(QStringLiteral("Proszę czekać - trwa otwieranie nowego okresu"));
        // The dialog is closed by now but the form object still exists, so its fields can be read
        // here; it must not be deleted on closing.
        const QString rok = forma->Rok();
        const int indeks = forma->cOkres->currentIndex();
        const PozycjaOkresu &p = PozycjeOkresow().at(indeks);
        // A period that could not be opened leaves the session where it was.
        if (!s.OtworzOkres(rok, p.okres, forma->ChkPrzepiszWykazRb3x->isChecked(), forma->ChkPrzepiszPlan->isChecked(),
                           p.okres2, forma->WierszeIstnieja()))
            return false;
        ustawOkresSesji(s, rok, p);
    }
    // Comes last because the list is meant for the new period, which has to be the session's
    // period first. The function returns true however this window ends, unless it throws.
    if (forma->chkPlanRb->isChecked())
        if (const auto pokazWykaz = uslugi().daj<UslugiAdministracji>().PokazWykazSprawozdan)
            pokazWykaz();
    return true;
}

} // namespace NowyOkres

// ---- the form ---------------------------------------------------------------------------------------

TfrmNowyOkres::TfrmNowyOkres(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNowyOkres"));
    setWindowTitle(QStringLiteral("Otwarcie nowego okresu sprawozdawczego"));
    auto *uklad = new QVBoxLayout(this);

    // Header band.
    const NaglowekKreatora naglowek = UtworzNaglowekKreatora(this, uklad,
                                                             QStringLiteral("Można zrezygnować z otwarcia nowego okresu sprawozdawczego klikając przycisk \"Anuluj\"."));
    lblNaglowek = naglowek.naglowek;
    lblInfo = naglowek.info;
    const QFont gruba = lblNaglowek->font();

    wzrdNowyOkres = new TWizardNotebook(this);
    wzrdNowyOkres->setObjectName(QStringLiteral("wzrdNowyOkres"));

    // Page "0": the choice.
    auto *strona0 = new QWidget(wzrdNowyOkres);
    auto *u0 = new QVBoxLayout(strona0);
    u0->addWidget(new QLabel(QStringLiteral("Otwarte okresy sprawozdawcze:"), strona0));
    grdOkresy = new QTableWidget(0, 2, strona0);
    grdOkresy->setHorizontalHeaderLabels({QStringLiteral("Rok"), QStringLiteral("Okres spraw.")});
    grdOkresy->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdOkresy->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdOkresy->verticalHeader()->hide();
    grdOkresy->horizontalHeader()->setStretchLastSection(true);
    u0->addWidget(grdOkresy);
    auto *grupa = new QGroupBox(QStringLiteral("Nowy okres sprawozdawczy"), strona0);
    auto *fg = new QFormLayout(grupa);
    eRok = new QSpinBox(grupa);
    eRok->setObjectName(QStringLiteral("eRok"));
    // Rok() cuts the last two digits out of a four-digit number and Przygotuj adds 2000 back, so
    // the range has to stay within the years 2000 to 2099.
    eRok->setRange(2001, 2080);
    // An unfinished entry is moved to the nearest limit instead of falling back to the previous
    // value: 200 becomes 2001.
    eRok->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    eRok->setButtonSymbols(QAbstractSpinBox::NoButtons);
    eRok->setGroupSeparatorShown(false);
    cOkres = new QComboBox(grupa);
    cOkres->setObjectName(QStringLiteral("cOkres"));
    // The order of the list must be kept and the combo left unsorted, because Okres(), Okres2()
    // and OtworzNowyOkres look the entry up by the combo's index.
    for (const NowyOkres::PozycjaOkresu &p : NowyOkres::PozycjeOkresow())
        cOkres->addItem(p.tekst);
    fg->addRow(QStringLiteral("Rok:"), eRok);
    fg->addRow(QStringLiteral("Okres sprawozd.:"), cOkres);
    u0->addWidget(grupa);
    ChkPrzepiszWykazRb3x =
        new QCheckBox(QStringLiteral("Przepisz wykaz sprawozdań Rb-3x i innych z poprzednich okresów sprawozd."), strona0);
    chkPlanRb = new QCheckBox(QStringLiteral("Chcę edytować wykaz sprawozdań Rb-3x i innych dla nowego okresu sprawozd."),
                              strona0);
    ChkPrzepiszPlan =
        new QCheckBox(QStringLiteral("Przepisz plany finansowe ze sprawozdań z poprzednich okresów sprawozd."), strona0);
    // Both start hidden; cOkresClick shows them once it has checked the user's right and the
    // available services.
    ChkPrzepiszWykazRb3x->hide();
    chkPlanRb->hide();
    for (QCheckBox *c : {ChkPrzepiszWykazRb3x, chkPlanRb, ChkPrzepiszPlan})
        u0->addWidget(c);
    wzrdNowyOkres->addWidget(strona0);

    // Page "1": the summary.
    auto *strona1 = new QWidget(wzrdNowyOkres);
    auto *f1 = new QFormLayout(strona1);
    auto wartosc = [&](const QString &etykieta) {
        auto *l = new QLabel(strona1);
        l->setFont(gruba);
        l->setWordWrap(true);
        f1->addRow(etykieta, l);
        return l;
    };
    lblRok = wartosc(QStringLiteral("Rok:"));
    lblOkres = wartosc(QStringLiteral("Nowy okres sprawozdawczy:"));
    lblPrzepiszWykaz = wartosc(QStringLiteral("Przepisanie wykazu sprawozdań\nRb-3x i innych:"));
    lblPlanRb3x = wartosc(QStringLiteral("Określenie wykazu sprawozdań\nRb30 - Rb33 i innych:"));
    lblPrzepiszPlan = wartosc(QStringLiteral("Przepisanie planów finansowych:"));
    wzrdNowyOkres->addWidget(strona1);
    uklad->addWidget(wzrdNowyOkres);

    // Bottom band.
    QHBoxLayout *przyciski = TWizardNotebook::PasekPrzyciskow(this, btnBack, btnNext, btnCancel);
    SpeedButton1 = new QPushButton(QStringLiteral("Pomoc"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    przyciski->insertWidget(0, SpeedButton1);
    uklad->addLayout(przyciski);

    wzrdNowyOkres->setHeaderCaption({QStringLiteral("Otwarcie nowego okresu sprawozdawczego"),
                                     QStringLiteral("Potwierdzenie ustawień")});
    wzrdNowyOkres->setInfoCaption({QStringLiteral("Ustaw wartość roku i nowego okresu sprawozdawczego."),
                                   QStringLiteral("Sprawdź poprawność danych do otwarcia nowego okresu sprawozdaczego i "
                                                  "kliknij przycisk \"Zakończ\"")});
    wzrdNowyOkres->setBtnNext(btnNext);
    wzrdNowyOkres->setBtnBack(btnBack);
    wzrdNowyOkres->setLblHeader(lblNaglowek);
    wzrdNowyOkres->setLblInfo(lblInfo);
    // This handler can still change the target page, which is how a period already opened holds
    // the user on the first page. The one below acts on the page reached, or on the finish.
    wzrdNowyOkres->OnButtonBeforeNextClick = [this](TWizardNotebook &n, bool f, int &s) {
        wzrdNowyOkresButtonBeforeNextClick(n, f, s);
    };
    wzrdNowyOkres->OnButtonNextClick = [this](TWizardNotebook &n, bool f) { wzrdNowyOkresButtonNextClick(n, f); };
    // Connected after the combo was filled, so the selection change caused by adding the first
    // item does not run cOkresClick during construction.
    connect(cOkres, &QComboBox::currentIndexChanged, this, [this] { cOkresClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    uPomoc::UstawTemat(*this, QStringLiteral("2.2.1 Dodawanie i inicjalizacja okresu sprawozdawczego"));
    // FormCreate: page "0".
    wzrdNowyOkres->setStartPage(0);
    // Wide enough for the whole title in the title bar (bold there on most
    // desktops), beside the window's icon and its buttons.
    QFont tytul = font();
    tytul.setBold(true);
    setMinimumWidth(std::max(minimumSizeHint().width(), QFontMetrics(tytul).horizontalAdvance(windowTitle()) + 180));
}

TfrmNowyOkres::~TfrmNowyOkres() = default;

// The tables keep the year as two digits: 2024 gives "24".
QString TfrmNowyOkres::Rok() const
{
    return QString::number(eRok->value()).mid(2, 2);
}

// at() needs a valid index, so the combo must always have an entry selected when this or Okres2()
// is called.
QString TfrmNowyOkres::Okres() const
{
    return NowyOkres::PozycjeOkresow().at(cOkres->currentIndex()).okres;
}

int TfrmNowyOkres::Okres2() const
{
    return NowyOkres::PozycjeOkresow().at(cOkres->currentIndex()).okres2;
}

// Reads the rows by number and leaves the current row alone, since Przygotuj takes the last period
// from that row after this call.
void TfrmNowyOkres::wypelnijListe()
{
    db::Table *t = dmMainJB::dtmMainJB()->tblOkresD;
    grdOkresy->setRowCount(t->recordCount());
    const int rok = t->fieldByName(QStringLiteral("RokFull")).index();
    const int tekst = t->fieldByName(QStringLiteral("OkresTekst")).index();
    for (int i = 0; i < t->recordCount(); ++i) {
        grdOkresy->setItem(i, 0, new QTableWidgetItem(t->rowDisplayText(i, rok)));
        grdOkresy->setItem(i, 1, new QTableWidgetItem(t->rowDisplayText(i, tekst)));
    }
}

// Must be called before the dialog is shown: it fills the list and proposes the period. It also
// sets the filter on tblOkresD, so the proposal follows this program's own last period.
void TfrmNowyOkres::Przygotuj(bool pierwszyOkres)
{
    m_pierwszyOkres = pierwszyOkres;
    TdtmMainJB *s = dmMainJB::dtmMainJB();
    db::Table *t = s->tblOkresD;
    if (!t->active() || !t->filtered()) {
        t->close();
        t->setFiltered(true);
        t->open();
    }
    t->last();
    wypelnijListe();
    bool liczba = false;
    // A row with "24", "4" and 0 gives 2024 and leads to January 2025. If the text is not a
    // number, liczba turns false and ProponujOkres returns its defaults, so the bare 2000 is never
    // used.
    const int rok = 2000 + t->fieldByName(QStringLiteral("ROK")).asString().trimmed().toInt(&liczba);
    const NowyOkres::Propozycja p =
        NowyOkres::ProponujOkres(t->isEmpty() || !liczba, rok, t->fieldByName(QStringLiteral("OKRES")).asString().trimmed(),
                                 t->fieldByName(QStringLiteral("OKRES2")).asInteger());
    eRok->setValue(p.rok);
    {
        // The signal is held back because cOkresClick is called directly below. That call is
        // needed anyway: when the proposed index is already the current one, the combo would send
        // no signal.
        const QSignalBlocker b(cOkres);
        cOkres->setCurrentIndex(p.pozycja);
    }
    cOkresClick();
    // There is nothing to copy plans from into the first period, nor anything
    // to copy them with before the plans module is present.
    const bool plany = !pierwszyOkres && bool(uslugi().daj<UslugiSesji>().PrzepiszPlan);
    // Hiding is not enough, because OtworzNowyOkres and the summary read the tick whether the box
    // is visible or not; that is why it is also cleared.
    ChkPrzepiszPlan->setVisible(plany);
    if (!plany)
        ChkPrzepiszPlan->setChecked(false);
}

void TfrmNowyOkres::cOkresClick()
{
    // The Rb-3x options belong to users who may modify data; an option whose
    // work the program cannot do (its module is absent) is not offered.
    const bool modyfikacja = Users::MaUprawnienie(QStringLiteral("Uprawnienia"), QStringLiteral("Modyfikacja"));
    const bool planRb = modyfikacja && bool(uslugi().daj<UslugiAdministracji>().PokazWykazSprawozdan);
    // Offered means ticked, so each change of period sets this tick again, even if the user had
    // cleared it. The option to copy the list below keeps the user's choice and is only cleared
    // when it is not offered.
    chkPlanRb->setVisible(planRb);
    chkPlanRb->setChecked(planRb);
    const bool wykaz = modyfikacja && bool(uslugi().daj<UslugiSesji>().OdtworzWykazSprawozdan);
    ChkPrzepiszWykazRb3x->setVisible(wykaz);
    if (!wykaz)
        ChkPrzepiszWykazRb3x->setChecked(false);
}

void TfrmNowyOkres::wzrdNowyOkresButtonBeforeNextClick(TWizardNotebook &sender, bool, int &NewPageIndex)
{
    if (sender.currentIndex() != 0)
        return;
    // A period opened here already is refused at once (the final check looks
    // at the shared table again).
    db::Table *t = dmMainJB::dtmMainJB()->tblOkresD;
    if (!t->filtered()) {
        t->setFiltered(true);
        t->refresh();
    }
    // All three fields are needed: a month and its quarter share the year and OKRES and differ
    // only in OKRES2.
    if (t->locate(QStringLiteral("ROK;OKRES;OKRES2"), QVariantList{Rok(), Okres(), Okres2()})) {
        ZDutils::KomunikatX(QStringLiteral("Wybrany okres sprawozdawczy jest już zainicjalizowany"),
                            ZDutils::KomunikatFlaga::Informacja);
        // Naming the current page as the target keeps the wizard where it is, so the user can
        // choose another period.
        NewPageIndex = sender.currentIndex();
    }
}

void TfrmNowyOkres::wzrdNowyOkresButtonNextClick(TWizardNotebook &sender, bool FinalState)
{
    // Not the finish yet: the current index is already the page reached. The summary is filled at
    // each entry to page 1, so it follows changes made after going back.
    if (!FinalState) {
        if (sender.currentIndex() == 0) {
            btnBack->hide();
        } else if (sender.currentIndex() == 1) {
            lblRok->setText(QString::number(eRok->value()));
            lblOkres->setText(cOkres->currentText());
            // Each option as chosen: what will be done, or "Nie" for an
            // option not ticked (or not offered), never a blank.
            const QString nie = QStringLiteral("Nie");
            lblPlanRb3x->setText(chkPlanRb->isChecked() ? QStringLiteral("Chcę określić teraz wykaz sprawozdań Rb-30 - Rb-33")
                                                        : nie);
            lblPrzepiszWykaz->setText(ChkPrzepiszWykazRb3x->isChecked()
                                          ? QStringLiteral("Chcę przepisania wykazu sprawozdań Rb-3x i innych")
                                          : nie);
            lblPrzepiszPlan->setText(ChkPrzepiszPlan->isChecked()
                                         ? QStringLiteral("Chcę przepisania planów finansowych ze sprawozdań z poprzednich "
                                                          "okresów sprawozd.")
                                         : nie);
        }
        return;
    }

    // The last check, against every period of the shared database: one
    // opened meanwhile on another workstation or by the sibling program is
    // caught here.
    m_wierszeIstnieja = false;
    db::Table *t = dmMainJB::dtmMainJB()->tblOkresD;
    // With the filter on, rows opened only by the sibling program would stay out of sight, and an
    // existing period would look new.
    t->setFiltered(false);
    t->refresh();
    const bool jest = t->locate(QStringLiteral("ROK;OKRES;OKRES2"), QVariantList{Rok(), Okres(), Okres2()});
    // The letter B in OPOTW marks a period opened in this program. It has to be read now, while
    // the table stands on the found row; restoring the filter and refreshing may move it.
    const bool otwartyTutaj = jest && t->fieldByName(QStringLiteral("OPOTW")).asString().contains(QLatin1Char('B'));
    // Whether the rows exist is handed to the opening as an argument: the
    // period list keeps its filter of this program's periods.
    t->setFiltered(true);
    t->refresh();
    if (otwartyTutaj) {
        ZDutils::KomunikatX(QStringLiteral("Wybrany okres sprawozdawczy jest już zainicjalizowany"),
                            ZDutils::KomunikatFlaga::Informacja);
        // The dialog ends as cancelled, so OtworzNowyOkres returns false before it touches the
        // session.
        sender.setModalResult(TWizardNotebook::mrCancel);
    } else if (jest) {
        // The period exists but was not opened here: the wizard may finish, and OtworzOkres learns
        // that the rows are already there.
        m_wierszeIstnieja = true;
    } else if (Konfiguracja().MarvesaZJB) {
        // Reached only when no row exists at all. With this setting on, the other program has to
        // open the period first; with it off, the wizard finishes and the period is opened as a
        // new one.
        ZDutils::KomunikatX(QStringLiteral("Wybrany okres sprawozdawczy musi być wcześniej zainicjalizowany w programie "
                                           "<Budżet Delvano>"),
                            ZDutils::KomunikatFlaga::Informacja);
        sender.setModalResult(TWizardNotebook::mrCancel);
    }
}

void TfrmNowyOkres::SpeedButton1Click()
{
    // The same topic text is given to UstawTemat in the constructor; change both together.
    uPomoc::PokazPomoc(QStringLiteral("2.2.1 Dodawanie i inicjalizacja okresu sprawozdawczego"), true);
}

void TfrmNowyOkres::btnCancelClick()
{
    // Nothing needs undoing here, as the opening starts only after the dialog has been accepted.
    reject();
}
