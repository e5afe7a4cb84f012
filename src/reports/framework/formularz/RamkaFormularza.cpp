/*
 * Builds the shared controls of a report input form and turns their signals into calls of the
 * hooks in m_haki. Each Utworz method keeps its control in a member that later methods use
 * unguarded, so the controls have to exist before PodlaczWersje, ZastosujPrzyciski or the chooser
 * methods run. The chooser has one state, the checked state of BandWybS: opening and closing go
 * through its toggled signal into rozwinWybor, which shows or hides the panel. Hooks that can fail
 * run through m_haki.wykonaj, whose false result keeps the chooser shut or the form open.
 */
#include "reports/framework/formularz/RamkaFormularza.h"

#include "core/ui/uPomoc.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/formularz/KlawiszeWidocznych.h"
#include "reports/framework/formularz/KontrolkiFormularza.h"
#include "platform/db/DataSource.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/FieldBinder.h"

#include <QAction>
#include <QDateEdit>
#include <QDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

// Appended to the hints of the correction, verification and approval buttons; it brings its own
// separator, so the hint before it ends without one.
const QString kZapisDoBazy = QStringLiteral(" - Powoduje zapis wprowadzonych zmian do bazy !");

using KontrolkiFormularza::Przycisk;
using KontrolkiFormularza::Szybki;

} // namespace

// The form is held by reference, and the connections made below capture this frame with the form
// as their context. They end with the form, not with the frame, so the frame must live as long as
// the controls can signal.
RamkaFormularza::RamkaFormularza(QDialog &forma, Haki haki)
    : m_forma(forma), m_haki(std::move(haki)), m_klawisze(std::make_unique<KlawiszeWidocznych::Straz>(forma))
{
}

// Defined here because the header only declares Straz, and unique_ptr needs the complete type to
// delete it.
RamkaFormularza::~RamkaFormularza() = default;

bool RamkaFormularza::KlawiszFormularza(QKeyEvent *zdarzenie)
{
    // The keypad flag is masked out before the test; Esc with Shift, Ctrl or Alt is not taken and
    // stays with the caller.
    if (zdarzenie->key() != Qt::Key_Escape || (zdarzenie->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    zdarzenie->accept();
    return true;
}

// ---- the controls --------------------------------------------------------------------------------------

QDateEdit *RamkaFormularza::UtworzDate(QLabel *&etykieta)
{
    EdDataS = KontrolkiFormularza::DataSprawozdania(&m_forma, etykieta);
    return EdDataS;
}

QToolButton *RamkaFormularza::UtworzPrzyciskWersji()
{
    BandWybS = KontrolkiFormularza::PrzyciskWersji(&m_forma);
    // toggled comes from a user's click and from setChecked alike, so OtworzWybor, Tak and Anuluj
    // reach rozwinWybor without calling it.
    QObject::connect(BandWybS, &QToolButton::toggled, &m_forma, [this](bool rozwin) { rozwinWybor(rozwin); });
    return BandWybS;
}

QLabel *RamkaFormularza::UtworzEtykieteKorekty()
{
    LblKor = KontrolkiFormularza::EtykietaKorekty(&m_forma);
    return LblKor;
}

QFrame *RamkaFormularza::UtworzWybor(int wysokosc, const QString &napisTak)
{
    const KontrolkiFormularza::PanelWersji wersje = KontrolkiFormularza::PanelWyboruWersji(&m_forma, wysokosc, napisTak);
    PanelWybS = wersje.panel;
    GridWybS = wersje.siatka;
    BtnTak = wersje.tak;
    BtnAnuluj = wersje.anuluj;
    // A double click goes through the button instead of calling Tak directly, so it does nothing
    // while BtnTak is disabled.
    QObject::connect(GridWybS, &QAbstractItemView::doubleClicked, &m_forma, [this] { BtnTak->click(); });
    QObject::connect(BtnTak, &QPushButton::clicked, &m_forma, [this] { Tak(); });
    QObject::connect(BtnAnuluj, &QPushButton::clicked, &m_forma, [this] { Anuluj(); });
    return PanelWybS;
}

QPushButton *RamkaFormularza::UtworzUsun()
{
    // No click is connected here, nor for the correction, verification, approval and reopening
    // buttons; the caller gets the pointer back.
    btnUsunSpr = Przycisk(&m_forma, "btnUsunSpr", QStringLiteral("Usuń"), QStringLiteral("Usuń niewysłane sprawozdanie"));
    return btnUsunSpr;
}

QPushButton *RamkaFormularza::UtworzKorekte()
{
    BtnKor = Przycisk(&m_forma, "BtnKor", QStringLiteral("Korekta"),
                      QStringLiteral("Generuj sprawozdanie korygujące") + kZapisDoBazy);
    return BtnKor;
}

QPushButton *RamkaFormularza::UtworzWeryfikacje()
{
    BtnWeryfikuj = Przycisk(&m_forma, "BtnWeryfikuj", QStringLiteral("Weryfikacja"),
                            QStringLiteral("Weryfikacja wprowadzonego sprawozdania") + kZapisDoBazy);
    return BtnWeryfikuj;
}

QPushButton *RamkaFormularza::UtworzZatwierdzenie()
{
    BtnZakoncz = Przycisk(&m_forma, "BtnZakoncz", QStringLiteral("Zatwierdź"),
                          QStringLiteral("Zakończenie wprowadzania danych do sprawozdania") + kZapisDoBazy);
    return BtnZakoncz;
}

QPushButton *RamkaFormularza::UtworzOtwarcie()
{
    btnOtworzSpr = Przycisk(&m_forma, "btnOtworzSpr", QStringLiteral("Otwórz"), QString());
    return btnOtworzSpr;
}

QToolButton *RamkaFormularza::UtworzMetke()
{
    ButtonMetka = Szybki(&m_forma, "ButtonMetka", QStringLiteral("M"), QStringLiteral("Metka sprawozdania ..."));
    return ButtonMetka;
}

QToolButton *RamkaFormularza::UtworzInfo()
{
    BtnInfo = Szybki(&m_forma, "BtnInfo", QStringLiteral("i"), QStringLiteral("Informacje o j.s.t."));
    return BtnInfo;
}

QToolButton *RamkaFormularza::UtworzPomoc()
{
    Pomoc = Szybki(&m_forma, "SpeedButton1", QStringLiteral("?"), QString());
    QObject::connect(Pomoc, &QToolButton::clicked, &m_forma,
                     [] { uPomoc::PokazPomoc(QStringLiteral("2.3.1.2 Opis formularza sprawozdań"), true); });
    // The same topic as in the click handler above; a change has to be made in both.
    uPomoc::UstawTemat(m_forma, QStringLiteral("2.3.1.2 Opis formularza sprawozdań"));
    return Pomoc;
}

QToolButton *RamkaFormularza::UtworzZamykanie(const char *nazwa)
{
    Zamknij = Szybki(&m_forma, nazwa, QStringLiteral("&Zamknij"), QString());
    // The arrow part opens the menu, while the rest of the button still emits clicked, connected
    // below to accept().
    Zamknij->setPopupMode(QToolButton::MenuButtonPopup);
    m_menuZamykania = new QMenu(Zamknij);
    m_menuZamykania->setObjectName(QStringLiteral("MenuZamykania"));
    QObject::connect(m_menuZamykania->addAction(QStringLiteral("Zamknij i zapisz zmiany")), &QAction::triggered, &m_forma,
                     [this] { m_haki.menuZamykania().Zamknijizapiszzmiany1Click(); });
    QObject::connect(m_menuZamykania->addAction(QStringLiteral("Zamknij bez zapisywania zmian")), &QAction::triggered,
                     &m_forma, [this] {
                         // Without the hook the answer starts as true. With it the answer starts
                         // as false and only a finished hook can change it, so a failure inside
                         // wykonaj leaves the form open.
                         bool zamknac = !m_haki.bezZapisu;
                         if (m_haki.bezZapisu)
                             m_haki.wykonaj("Zamknijbezzapisywaniazmian1Click", [&] { zamknac = m_haki.bezZapisu(); });
                         if (zamknac)
                             m_haki.menuZamykania().Zamknijbezzapisywaniazmian1Click();
                     });
    // Called for its effect on the items just before they are seen; the returned menu is not used.
    QObject::connect(m_menuZamykania, &QMenu::aboutToShow, &m_forma, [this] { m_haki.menuZamykania(); });
    Zamknij->setMenu(m_menuZamykania);
    // accept() is all that happens here: the save is in ZamknijZZapisem, which the form has to
    // call on its way to closing.
    QObject::connect(Zamknij, &QToolButton::clicked, &m_forma, [this] { m_forma.accept(); });
    return Zamknij;
}

void RamkaFormularza::PodlaczWersje(TdtmSprawJB &modul, const std::function<void()> &sprawdzDate)
{
    GridWybS->setDataSource(modul.SrcSpraw);
    KontrolkiFormularza::KolumnyWersji(GridWybS);
    auto *naglowek = new db::FieldBinder(modul.SrcSpraw, &m_forma);
    // Bound before sprawdzDate is connected, since Qt runs slots in the order of their connection.
    naglowek->bind(EdDataS, QStringLiteral("DAT_SKW"));
    // After the binder has written the date into the header.
    if (sprawdzDate)
        QObject::connect(EdDataS, &QAbstractSpinBox::editingFinished, &m_forma, sprawdzDate);
}

// ---- what the frame does ------------------------------------------------------------------------------

void RamkaFormularza::ZastosujPrzyciski(const StanPrzyciskowInpJB &s, QWidget *nawigator)
{
    btnUsunSpr->setVisible(s.UsunWidoczny);
    btnUsunSpr->setEnabled(s.UsunAktywny);
    BtnKor->setVisible(s.KorektaWidoczna);
    BtnKor->setEnabled(s.KorektaAktywna);
    BtnZakoncz->setVisible(s.ZatwierdzWidoczny);
    BtnZakoncz->setEnabled(s.ZatwierdzAktywny);
    // The navigator is optional; the buttons and the label are not checked for null.
    if (nawigator)
        nawigator->setEnabled(s.NawigatorAktywny);
    // Only the caption of this button follows the rules; its visibility and enabled state are left
    // alone.
    BtnWeryfikuj->setText(s.NapisWeryfikacji);
    LblKor->setText(s.KorektaOpis);
    LblKor->setVisible(s.KorektaOpisWidoczny);
    btnOtworzSpr->setVisible(s.OtworzWidoczny);
    btnOtworzSpr->setEnabled(s.OtworzAktywny);
}

void RamkaFormularza::OtworzWybor()
{
    // When the button is already pressed, toggled is not emitted and nothing runs a second time.
    BandWybS->setChecked(true);
}

void RamkaFormularza::rozwinWybor(bool rozwin)
{
    BandWybS->setArrowType(rozwin ? Qt::DownArrow : Qt::RightArrow);
    if (rozwin) {
        if (!m_haki.wykonaj("BandWybSExpand", m_haki.otworzWybor)) {
            // The save failed: the band stays closed, so that no other
            // version is loaded over what was typed.
            const QSignalBlocker b(BandWybS);
            // With signals blocked, this does not enter the closing branch, so poZamknieciuWyboru
            // is not called for a chooser that never opened; the arrow must therefore be reset by
            // hand.
            BandWybS->setChecked(false);
            BandWybS->setArrowType(Qt::RightArrow);
            return;
        }
        PanelWybS->show();
        // Enter picks the version only while the chooser is open; closing takes the default away
        // again.
        BtnTak->setDefault(true);
        GridWybS->setFocus();
        return;
    }
    PanelWybS->hide();
    BtnTak->setDefault(false);
    if (m_haki.poZamknieciuWyboru)
        m_haki.poZamknieciuWyboru();
}

void RamkaFormularza::Tak()
{
    // The version is loaded before the band closes, so poZamknieciuWyboru runs after it. The
    // result is not looked at: the chooser closes after a failure too.
    m_haki.wykonaj("BtnTakClick", m_haki.wybierzWersje);
    BandWybS->setChecked(false);
}

void RamkaFormularza::Anuluj()
{
    m_haki.wykonaj("BtnAnulujClick", m_haki.anulujWybor);
    BandWybS->setChecked(false);
}

bool RamkaFormularza::ZamknijZZapisem()
{
    // Later calls in the same closing pass without saving again. The flag is set only after a
    // successful save, so a failed one can be repeated.
    if (m_zamkniety)
        return true;
    // A failed save told why: the form stays with what was typed.
    if (!m_haki.wykonaj("FormClose", m_haki.zamykanie))
        return false;
    m_zamkniety = true;
    return true;
}
