/*
 * Leads the user through approving the current report in three pages: an introduction, the error
 * check, then the date and signatures. Uruchom shows the wizard modally and links it to the
 * session and the error list meanwhile. The Next callback runs the verification on the middle page
 * and saves the signatures at the end; the report date is written to the header by Uruchom after
 * acceptance. The pages and Uruchom share the header record of the current report module, which is
 * looked up anew at each use because it may be absent.
 */
#include "reports/framework/sesja/ZatwWizJB.h"

#include "core/ui/PokazModalnie.h"
#include "core/ui/WizardNotebook.h"
#include "core/dmMainJB.h"
#include "core/ui/uPomoc.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "reports/framework/weryfikacja/InpBledyJB.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/FieldBinder.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Gives nullptr when there is no module, or its header table is closed or empty; callers have to
// test for it.
db::MemTable *naglowek()
{
    TdtmSprawJB *m = dtmSprawJB();
    return m && m->MemSprawozd->active() && !m->MemSprawozd->isEmpty() ? m->MemSprawozd : nullptr;
}

// With no header the text is empty, which toInt turns into 0, so the counts can be read without a
// separate test.
QString pole(const char *nazwa)
{
    db::MemTable *h = naglowek();
    return h ? h->fieldByName(QString::fromLatin1(nazwa)).asString() : QString();
}

QLabel *etykieta(const QString &tekst, QWidget *rodzic)
{
    auto *l = new QLabel(tekst, rodzic);
    l->setWordWrap(true);
    return l;
}

} // namespace

TfrmZatwWizJB::TfrmZatwWizJB(QWidget *parent) : QDialog(parent), m_podpisy(nullptr)
{
    setObjectName(QStringLiteral("frmZatwWizJB"));
    setWindowTitle(QStringLiteral("Zatwierdzanie sprawozdania jednostki organizacyjnej"));
    auto *uklad = new QVBoxLayout(this);
    const NaglowekKreatora n = UtworzNaglowekKreatora(
        this, uklad, QStringLiteral("Można zrezygnować z zatwierdzania sprawozdania klikając przycisk \"Anuluj\""));
    lblHeader = n.naglowek;
    lblInfo = n.info;

    wzrdZatw = new TWizardNotebook(this);
    wzrdZatw->setObjectName(QStringLiteral("wzrdZatw"));
    uklad->addWidget(wzrdZatw, 1);

    // page 0
    auto *strona0 = new QWidget(wzrdZatw);
    auto *u0 = new QVBoxLayout(strona0);
    lblStartInfo = etykieta(QString(), strona0);
    u0->addWidget(lblStartInfo);
    u0->addStretch();
    wzrdZatw->addWidget(strona0);

    // page 1
    auto *strona1 = new QWidget(wzrdZatw);
    auto *u1 = new QVBoxLayout(strona1);
    auto *liczniki = new QFormLayout;
    // Takes the member pointers by reference, so one call both creates a read-only count row and
    // fills in the two members that later hide or update it.
    auto liczba = [&](QLineEdit *&e, QLabel *&l, const QString &tekst) {
        e = new QLineEdit(strona1);
        e->setReadOnly(true);
        l = new QLabel(tekst, strona1);
        liczniki->addRow(l, e);
    };
    liczba(eCountB, lblCountB, QStringLiteral("Liczba błędów:"));
    liczba(eCountO, lblCountO, QStringLiteral("Liczba ostrzeżeń:"));
    liczba(eCountI, lblCountI, QStringLiteral("w tym krytycznych:"));
    u1->addLayout(liczniki);
    lblErrInfo = etykieta(QString(), strona1);
    u1->addWidget(lblErrInfo);
    lblPass = new QLabel(QStringLiteral("Podaj hasło"), strona1);
    ePass = new QLineEdit(strona1);
    ePass->setEchoMode(QLineEdit::Password);
    // The password row appears only when the check finds errors or warnings that may be confirmed;
    // see wzrdZatwButtonNextClick.
    lblPass->hide();
    ePass->hide();
    u1->addWidget(lblPass);
    u1->addWidget(ePass);
    btnPokazBledy = new QPushButton(QStringLiteral("Pokaż błędy"), strona1);
    u1->addWidget(btnPokazBledy);
    u1->addStretch();
    wzrdZatw->addWidget(strona1);

    // page 2
    auto *strona2 = new QWidget(wzrdZatw);
    auto *u2 = new QVBoxLayout(strona2);
    u2->addWidget(etykieta(
        QStringLiteral("Sprawozdanie zostanie zatwierdzone z datą podaną poniżej. Datę można zmienić teraz, ale nie "
                       "po zatwierdzeniu. Data jest drukowana jako data sporządzenia sprawozdania; korekty mogą mieć "
                       "tę samą lub późniejszą datę. Kliknięcie przycisku \"Zakończ\" zatwierdza sprawozdanie."),
        strona2));
    auto *data = new QHBoxLayout;
    data->addWidget(new QLabel(QStringLiteral("Data sprawozdania"), strona2));
    DatSpraw = new QDateEdit(strona2);
    DatSpraw->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    DatSpraw->setCalendarPopup(true);
    data->addWidget(DatSpraw);
    data->addStretch();
    u2->addLayout(data);
    PanelPodpisow = new QGroupBox(QStringLiteral("Podpisy drukowane opcjonalnie pod zatwierdzanym sprawozdaniem: "), strona2);
    auto *up = new QFormLayout(PanelPodpisow);
    SkarbnikLabel = new QLabel(QStringLiteral("Główny Księgowy / Skarbnik:"), PanelPodpisow);
    SkarbnikDbEdit = new QLineEdit(PanelPodpisow);
    PrzewZarzLabel = new QLabel(QStringLiteral("Kierownik jednostki / Przewodniczący Zarządu:"), PanelPodpisow);
    PrzewZarzDbEdit = new QLineEdit(PanelPodpisow);
    up->addRow(SkarbnikLabel, SkarbnikDbEdit);
    up->addRow(PrzewZarzLabel, PrzewZarzDbEdit);
    u2->addWidget(PanelPodpisow);
    u2->addStretch();
    wzrdZatw->addWidget(strona2);

    // buttons
    auto *przyciski = new QHBoxLayout;
    SpeedButton1 = new QPushButton(QStringLiteral("Pomoc"), this);
    btnBack = new QPushButton(QStringLiteral("<< &Cofnij"), this);
    btnNext = new QPushButton(QStringLiteral("&Dalej>>"), this);
    btnCancel = new QPushButton(QStringLiteral("&Anuluj"), this);
    przyciski->addWidget(SpeedButton1);
    przyciski->addStretch();
    for (QPushButton *b : {btnBack, btnNext, btnCancel})
        przyciski->addWidget(b);
    uklad->addLayout(przyciski);
    // Enter goes on; the help is a click (or F1) away.
    SpeedButton1->setAutoDefault(false);
    // Reached by Tab but not by a click, so clicking the help does not take the focus from the
    // date box and set off its check in DatSprawExit.
    SpeedButton1->setFocusPolicy(Qt::TabFocus);
    btnNext->setDefault(true);
    uPomoc::UstawTemat(*this, QStringLiteral("2.3.6 Zatwierdzanie sprawozdań i korekt okresu sprawozdawczego"));

    wzrdZatw->setHeaderCaption({QStringLiteral("Informacja"), QStringLiteral("Kontrola błędów"),
                                QStringLiteral("Weryfikacja innych danych")});
    wzrdZatw->setInfoCaption({QStringLiteral("Informacja o o operacji zatwierdzania"),
                              QStringLiteral("Wynik kontroli błędów"), QStringLiteral("Ostatnia weryfikacja danych")});
    // The notebook gets the labels and buttons made above and drives them; the callbacks below add
    // what is particular to the approval.
    wzrdZatw->setLblHeader(lblHeader);
    wzrdZatw->setLblInfo(lblInfo);
    wzrdZatw->setBtnNext(btnNext);
    wzrdZatw->setBtnBack(btnBack);
    wzrdZatw->OnButtonNextClick = [this](TWizardNotebook &, bool koniec) { wzrdZatwButtonNextClick(koniec); };
    wzrdZatw->OnButtonBackClick = [this](TWizardNotebook &) { wzrdZatwButtonBackClick(); };
    // Clears the last check's message, so it does not linger when the next check has a different
    // result.
    wzrdZatw->OnButtonBeforeNextClick = [this](TWizardNotebook &, bool, int &) { lblErrInfo->clear(); };

    connect(btnCancel, &QPushButton::clicked, this, &TfrmZatwWizJB::btnCancelClick);
    connect(btnPokazBledy, &QPushButton::clicked, this, &TfrmZatwWizJB::btnPokazBledyClick);
    connect(ePass, &QLineEdit::textChanged, this, &TfrmZatwWizJB::ePassChange);
    connect(DatSpraw, &QDateEdit::editingFinished, this, &TfrmZatwWizJB::DatSprawExit);
    connect(SpeedButton1, &QPushButton::clicked, this, &TfrmZatwWizJB::SpeedButton1Click);

    MemSprawozdPodpisyDataSource = new db::DataSource(this);
    MemSprawozdPodpisyDataSource->setObjectName(QStringLiteral("MemSprawozdPodpisyDataSource"));
    // Comes last, because it uses the notebook, the signature panel and its edits, and the data
    // source created just above.
    FormCreate();
}

TfrmZatwWizJB::~TfrmZatwWizJB() = default;

// Prepares the signatures. When the session does not print them, the data source is left without a
// data set and the panel is hidden; the final step sees the missing data set and skips saving.
// Otherwise the record is loaded and bound to the two edits.
void TfrmZatwWizJB::FormCreate()
{
    wzrdZatw->setStartPage(0);
    TdtmSprawJB *m = dtmSprawJB();
    if (!m || !m->Kontekst().DrukujPodpisy) {
        MemSprawozdPodpisyDataSource->setDataSet(nullptr);
        PanelPodpisow->hide();
        return;
    }
    MemSprawozdPodpisyDataSource->setDataSet(m->MemSprawozdPodpisy);
    m->JBSprawozdPodpisyWczytaj(-2);
    m_podpisy = new db::FieldBinder(MemSprawozdPodpisyDataSource, this);
    m_podpisy->bind(SkarbnikDbEdit, QStringLiteral("SKARBNIK"));
    m_podpisy->bind(PrzewZarzDbEdit, QStringLiteral("PRZEWZARZ"));
    const KontekstSesji k = m->Kontekst();
    // A context with no rights callback counts as having no right: the signatures are then shown
    // but cannot be edited.
    const bool wolno = k.MaUprawnienie && k.MaUprawnienie(QStringLiteral("Uprawnienia"), QStringLiteral("Modyfikacja"));
    for (QWidget *w : std::initializer_list<QWidget *>{SkarbnikDbEdit, SkarbnikLabel, PrzewZarzDbEdit, PrzewZarzLabel})
        w->setEnabled(wolno);
}

void TfrmZatwWizJB::pokazLiczniki()
{
    eCountB->setText(pole("CountB"));
    eCountO->setText(pole("CountO"));
    eCountI->setText(pole("CountI"));
}

void TfrmZatwWizJB::FormShow()
{
    pokazLiczniki();
}

void TfrmZatwWizJB::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormShow();
    // A spontaneous show comes from the window system, for example on restoring a minimized
    // window; the focus then stays where the user left it.
    if (!e->spontaneous())
        btnNext->setFocus(Qt::OtherFocusReason);
}

// Handles Next in two roles. In the final state it saves the signatures, when there are any to
// save, and sets the wizard's result. Otherwise it acts on page index 1 alone, the error check,
// where the result decides whether Next stays enabled.
void TfrmZatwWizJB::wzrdZatwButtonNextClick(bool FinalState)
{
    if (FinalState) {
        TdtmSprawJB *m = dtmSprawJB();
        if (m && MemSprawozdPodpisyDataSource->dataSet()) {
            // The binder hands over the edits' contents before the save, so that the record is
            // stored with what was typed.
            if (m_podpisy)
                m_podpisy->updateRecord();
            if (!m->JBSprawozdPodpisyZapisz(-2)) {
                ui::dialogs().messageDialog(ui::DialogKind::Error, m->OstatniBlad(), ui::Button::Ok);
                // A failed save leaves the result at mrNone, so the approval does not count as
                // finished and the date is not written.
                wzrdZatw->setModalResult(TWizardNotebook::mrNone);
                return;
            }
        }
        ui::dialogs().messageDialog(ui::DialogKind::Custom, QStringLiteral("Zatwierdzanie zakończone."), ui::Button::Ok);
        wzrdZatw->setModalResult(TWizardNotebook::mrOk);
        return;
    }
    if (wzrdZatw->currentIndex() != 1)
        return;
    // The verification has to run before the counts are read, since pokazLiczniki and the tests
    // below take them from the header.
    uRTUtilsJB::PokazWynikWeryfikacji(false);
    pokazLiczniki();
    const QString countI = pole("CountI");
    // The order of the tests matters. Critical errors come first and block Next, whatever the
    // other fields say; a report without data comes second, and then a clean result. What remains
    // needs the password: CountB 3, CountO 1 and CountI 0 with data present gets there, while
    // CountI 1 stops here. An empty CountI counts as no critical errors.
    if (!countI.isEmpty() && countI.toInt() > 0) {
        lblErrInfo->setText(QStringLiteral("Nie można zatwierdzić sprawozdania z błędami krytycznymi."));
        btnNext->setEnabled(false);
        return;
    }
    if (pole("NoData") == QLatin1String("T")) {
        lblErrInfo->setText(QStringLiteral("Brak danych - sprawozdanie zostanie zatwierdzone jako sprawozdanie negatywne."));
        // For a report without data the counts and the button to the error list are hidden,
        // leaving just the message.
        for (QWidget *w : std::initializer_list<QWidget *>{lblCountB, lblCountO, lblCountI, eCountB, eCountO, eCountI,
                                                           btnPokazBledy})
            w->hide();
        return;
    }
    if (pole("CountB").toInt() == 0 && pole("CountO").toInt() == 0) {
        lblErrInfo->setText(QStringLiteral("Sprawozdanie nie zawiera błędów ani ostrzeżeń."));
        return;
    }
    lblErrInfo->setText(QStringLiteral("Sprawozdanie zawiera błędy i/lub ostrzeżenia. Chcąc kontynuować zatwierdzanie "
                                       "należy wcześniej podać ponownie swoje hasło dostępu!"));
    lblPass->show();
    ePass->show();
    ePass->setFocus();
    // Called by hand because showing the field emits no textChanged; without it Next would stay
    // enabled before a password was typed.
    ePassChange();
}

void TfrmZatwWizJB::wzrdZatwButtonBackClick()
{
    // The check may have disabled Next for critical errors or a password not yet given. Going back
    // lifts that, and the check page decides afresh when it is entered again.
    btnNext->setEnabled(true);
}

// Next follows the password at each keystroke. With no report module, or a context without a
// password check, it stays disabled.
void TfrmZatwWizJB::ePassChange()
{
    TdtmSprawJB *m = dtmSprawJB();
    const KontekstSesji k = m ? m->Kontekst() : KontekstSesji();
    btnNext->setEnabled(k.ZgodneHaslo && k.ZgodneHaslo(ePass->text()));
}

void TfrmZatwWizJB::DatSprawExit()
{
    db::MemTable *h = naglowek();
    if (!h)
        return;
    // The date box does not write to the record, so this is the date from before the wizard. A
    // refused change returns to it, even if another date was accepted in between.
    const QDate stara = h->fieldByName(QStringLiteral("DAT_SKW")).asDate();
    const QDate data = DatSpraw->date();
    QString tekst;
    dmMainJB::SprawdzDateSprawozdania(h, tekst);
    QString odmowa;
    if (!tekst.isEmpty())
        odmowa = tekst + QStringLiteral(". Zmiana w dacie anulowana.");
    else if (!uRTUtilsJB::DataNiewczesniejszaNizInne(h->fieldByName(QStringLiteral("IDSPRAW")).asInteger(), data))
        odmowa = QStringLiteral("Nie można zatwierdzić sprawozdania z datą wcześniejszą niż data oryginalnego "
                                "sprawozdania.\rZmiana w dacie anulowana.");
    if (odmowa.isEmpty())
        return;
    ui::dialogs().messageDialog(ui::DialogKind::Error, odmowa, ui::Button::Ok);
    // Setting the date from code emits no editingFinished, so this does not start the check again.
    DatSpraw->setDate(stara);
}

void TfrmZatwWizJB::btnPokazBledyClick()
{
    uRTUtilsJB::PokazWynikWeryfikacji(false);
}

void TfrmZatwWizJB::btnCancelClick()
{
    reject();
}

void TfrmZatwWizJB::SpeedButton1Click()
{
    uPomoc::PokazPomoc(QStringLiteral("2.3.6 Zatwierdzanie sprawozdań i korekt okresu sprawozdawczego"), true);
}

// Drops signature changes still being edited. It may run more than once, on closing and again from
// Uruchom; with no edit open, or no data set, it does nothing.
void TfrmZatwWizJB::FormClose()
{
    if (db::DataSet *ds = MemSprawozdPodpisyDataSource->dataSet(); ds && ds->isEditing())
        ds->cancel();
}

void TfrmZatwWizJB::closeEvent(QCloseEvent *e)
{
    FormClose();
    QDialog::closeEvent(e);
}

namespace ZatwWizJB {

// Answers for the current session alone; with no session open it is false.
bool Otwarte()
{
    const SesjaSprawozdania *sesja = SesjaSprawozdania::Biezaca();
    return sesja && sesja->ZatwierdzanieOtwarte();
}

// Shows the wizard and returns true when it was accepted. A second start while the current session
// already has one open is refused without showing anything.
bool Uruchom(TfrmZatwWizJB &kreator)
{
    if (Otwarte())
        return false;
    // The session knows the wizard and the error list may stop it while it
    // is shown; both forget it however the showing ends.
    struct Pokazany {
        SesjaSprawozdania *sesja = SesjaSprawozdania::Biezaca();
        explicit Pokazany(TfrmZatwWizJB &k)
        {
            if (sesja)
                sesja->UstawZatwierdzanie(&k);
            // The error list may keep this callback longer than the wizard lives; the weak pointer
            // turns a late call into nothing.
            InpBledyJB::UstawPrzerwanieZatwierdzania([w = QPointer<TfrmZatwWizJB>(&k)] {
                if (w)
                    w->reject();
            });
        }
        // Runs on each way out, a thrown exception included. As the guard lives to the end of
        // Uruchom, the wizard still counts as open while the date is written.
        ~Pokazany()
        {
            InpBledyJB::UstawPrzerwanieZatwierdzania({});
            // (The session holds the wizard weakly: gone with it in any case.)
            if (sesja && sesja == SesjaSprawozdania::Biezaca())
                sesja->UstawZatwierdzanie(nullptr);
        }
    } pokazany(kreator);
    const int wynik = PokazModalnie(kreator);
    // Called for either result, so no half-edited signature record is left behind.
    kreator.FormClose();
    if (wynik == QDialog::Rejected)
        return false;
    // The header is fetched after the modal showing, as it may have changed or gone meanwhile.
    // Without one no date is stored, yet the approval still returns true.
    if (db::MemTable *h = naglowek()) {
        // A record already being edited is not put into edit mode again; the post then stores the
        // earlier changes together with the date.
        if (!h->isEditing())
            h->edit();
        h->fieldByName(QStringLiteral("DAT_SKW")).setAsDate(kreator.DatSpraw->date());
        h->post();
    }
    return true;
}

} // namespace ZatwWizJB
