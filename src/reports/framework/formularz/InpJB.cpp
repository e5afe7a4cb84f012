/*
 * The base dialog of the report input forms: it builds the window and passes user actions on to a
 * controller and a frame. Buttons call short handlers that run a controller action inside wykonaj
 * under a context name; the controller calls back through virtual hooks, whose base versions do
 * little or nothing. The first showing settles the caption, connects the version grid and starts
 * the controller, while every way of closing ends in done, which may keep the form open. The xlsx
 * exports of several units borrow the form's own data module, so they save first and refresh the
 * state afterwards.
 */
#include "reports/framework/formularz/InpJB.h"

#include "core/ZDutils/ObslugaBledow.h"
#include "core/ui/PokazModalnie.h"
#include "core/dmMainJB.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/druk/DrukujRaport.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/formularz/EksportXlsxSprawozdania.h"
#include "reports/framework/formularz/KontrolkiFormularza.h"
#include "reports/framework/formularz/SzybkieSzukanieFM.h"
#include "reports/framework/formularz/UwagiJB.h"
#include "reports/framework/formularz/fmDaneJSTJB.h"
#include "reports/framework/formularz/uWydrukUtils.h"
#include "reports/framework/formularz/uXlsx.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using KontrolkiFormularza::Szybki;

} // namespace

TFrmInpJB::TFrmInpJB(SesjaSprawozdania &sesja, QWidget *wlasciciel)
    : QDialog(wlasciciel), m_sesja(sesja), m_sterownik(*this), m_ramka(*this, hakiRamki())
{
    // The callback looks EdBl up when it runs, so it can be set before zbuduj creates that field.
    m_sterownik.WyczyscStatus = [this] { EdBl->clear(); };
    frReport1.ModulSprawozdania = sesja.Modul();
    SzablonXlsx = TEksportXlsx::SzablonProgramu();
    zbuduj();
    // A provisional caption; showEvent works out the final one once the report type is known to
    // the controller.
    uRTUtilsJB::NazwaSprawozdania(QString(), m_tytul, false);
    setWindowTitle(m_tytul.isEmpty() ? QStringLiteral("Sprawozdanie") : m_tytul);
}

TFrmInpJB::~TFrmInpJB()
{
    // hideEvent removes the filter too, but a form can be destroyed without having been hidden;
    // removing a filter that is not installed does nothing.
    qApp->removeEventFilter(this);
    m_sterownik.OdlaczModul();
}

RamkaFormularza::Haki TFrmInpJB::hakiRamki()
{
    // These callbacks capture the form and reach the controller when they are called, so building
    // them in the constructor's initialiser list runs none of their actions.
    RamkaFormularza::Haki h;
    h.wykonaj = [](const char *metoda, const std::function<void()> &akcja) {
        return KontrolkiFormularza::Wykonaj((QByteArrayLiteral("TFrmInpJB.") + metoda).constData(), akcja);
    };
    h.otworzWybor = [this] { m_sterownik.OtworzWybor(); };
    h.wybierzWersje = [this] { m_sterownik.WybierzWersje(); };
    h.anulujWybor = [this] { m_sterownik.AnulujWybor(); };
    h.poZamknieciuWyboru = [this] {
        // The flag starts false, so the focus goes back to the chooser's head button unless
        // ZamknijWybor answers true.
        bool poPokazaniu = false;
        wykonaj("TFrmInpJB.BandWybSCollapse", [this, &poPokazaniu] { poPokazaniu = m_sterownik.ZamknijWybor(); });
        if (!poPokazaniu)
            BandWybS->setFocus();
    };
    h.menuZamykania = [this]() -> MenuZamykania & { return m_sterownik.Menu(this); };
    h.zamykanie = [this] { m_sterownik.Zamykanie(); };
    h.bezZapisu = [this] { return m_sterownik.ZamknacBezZapisu(); };
    return h;
}

void TFrmInpJB::zbuduj()
{
    setObjectName(QStringLiteral("FrmInpJB"));
    resize(742, 413);
    auto *uklad = new QVBoxLayout(this);

    auto *gora = new QHBoxLayout;
    QLabel *etykietaDaty = nullptr;
    EdDataS = m_ramka.UtworzDate(etykietaDaty);
    BtnInfo = m_ramka.UtworzInfo();
    gora->addWidget(etykietaDaty);
    gora->addWidget(EdDataS);
    gora->addStretch();
    gora->addWidget(BtnInfo);
    uklad->addLayout(gora);

    // The version chooser: a head always shown, a body shown while open.
    auto *glowa = new QHBoxLayout;
    BandWybS = m_ramka.UtworzPrzyciskWersji();
    auto *etykietaRoku = new QLabel(QStringLiteral("Rok sprawozdawczy"), this);
    DBEdit1 = new QLineEdit(this);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit2 = new QLineEdit(this);
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    // The year and period are for display; without a focus policy the Tab key passes them by.
    for (QLineEdit *e : {DBEdit1, DBEdit2}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    DBEdit1->setMaximumWidth(40);
    LblKor = m_ramka.UtworzEtykieteKorekty();
    glowa->addWidget(BandWybS);
    glowa->addStretch();
    glowa->addWidget(LblKor);
    glowa->addWidget(etykietaRoku);
    glowa->addWidget(DBEdit1);
    glowa->addWidget(DBEdit2);
    uklad->addLayout(glowa);

    PanelWybS = m_ramka.UtworzWybor(280 - 29, QStringLiteral("Tak"));
    GridWybS = m_ramka.GridWybS;
    BtnTak = m_ramka.BtnTak;
    BtnAnuluj = m_ramka.BtnAnuluj;
    uklad->addWidget(PanelWybS);

    // Left empty here, this area takes the spare height through its stretch factor of 1, so
    // content added to it grows with the window while the rows above and below keep their size.
    Obszar = new QVBoxLayout;
    uklad->addLayout(Obszar, 1);

    EdBl = new QPlainTextEdit(this);
    EdBl->setObjectName(QStringLiteral("EdBl"));
    EdBl->setReadOnly(true);
    // The status field is one text line high, with 10 pixels for frame and margins.
    EdBl->setFixedHeight(EdBl->fontMetrics().height() + 10);
    EdBl->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    uklad->addWidget(EdBl);

    auto *dol = new QHBoxLayout;
    SpeedButton1 = m_ramka.UtworzPomoc();
    using N = KontrolkiFormularza::PrzyciskNawigatora;
    // The data set is given as a function that reads m_zrodloWierszy at each call, so a row source
    // set after the form is built, or replaced later, is picked up. Without one it answers null.
    DBNavigator1 = KontrolkiFormularza::Nawigator(this, {N::Edytuj, N::Zapisz, N::Anuluj, N::Odswiez},
                                                  QStringLiteral("TFrmInpJB.DBNavigator1Click"), [this]() -> db::DataSet * {
                                                      return m_zrodloWierszy ? m_zrodloWierszy->dataSet() : nullptr;
                                                  }, [this] { m_sterownik.Odswiez(); });
    btnUsunSpr = m_ramka.UtworzUsun();
    BtnKor = m_ramka.UtworzKorekte();
    BtnWeryfikuj = m_ramka.UtworzWeryfikacje();
    BtnZakoncz = m_ramka.UtworzZatwierdzenie();
    btnView = Szybki(this, "btnView", QStringLiteral("&Drukuj"), QStringLiteral("Podgląd wydruku sprawozdania"));
    m_menuWydruku = new QMenu(btnView);
    m_menuWydruku->setObjectName(QStringLiteral("MenuWydruku"));
    // The menu has no entries yet, so the button starts without a drop-down arrow.
    pokazMenuWydruku();
    ButtonUwagi = Szybki(this, "ButtonUwagi", QStringLiteral("U"), QStringLiteral("Uwagi ..."));
    ButtonMetka = m_ramka.UtworzMetke();
    btnOtworzSpr = m_ramka.UtworzOtwarcie();
    ToolbarButton971 = m_ramka.UtworzZamykanie("ToolbarButton971");

    dol->addWidget(SpeedButton1);
    dol->addWidget(DBNavigator1);
    dol->addStretch();
    for (QWidget *w : std::initializer_list<QWidget *>{btnUsunSpr, BtnKor, BtnWeryfikuj, BtnZakoncz, btnView, ButtonUwagi,
                                                      ButtonMetka, btnOtworzSpr, ToolbarButton971})
        dol->addWidget(w);
    uklad->addLayout(dol);

    connect(BtnKor, &QPushButton::clicked, this, [this] { BtnKorClick(); });
    connect(BtnWeryfikuj, &QPushButton::clicked, this, [this] { BtnWeryfikujClick(); });
    connect(BtnZakoncz, &QPushButton::clicked, this, [this] { BtnZakonczClick(); });
    // BtnViewClick is virtual, so the wrapper sits here and not in the method: an override in a
    // derived form runs inside it as well.
    connect(btnView, &QToolButton::clicked, this, [this] { wykonaj("TFrmInpJB.BtnViewClick", [this] { BtnViewClick(); }); });
    connect(btnUsunSpr, &QPushButton::clicked, this, [this] { btnUsunSprClick(); });
    connect(btnOtworzSpr, &QPushButton::clicked, this, [this] { btnOtworzSprClick(); });
    connect(BtnInfo, &QToolButton::clicked, this, [this] { BtnInfoClick(); });
    connect(ButtonUwagi, &QToolButton::clicked, this, [this] { ButtonUwagiClick(); });
    connect(ButtonMetka, &QToolButton::clicked, this, [this] { ButtonMetkaClick(); });
}

void TFrmInpJB::wykonaj(const char *kontekst, const std::function<void()> &akcja)
{
    KontrolkiFormularza::Wykonaj(kontekst, akcja);
}

void TFrmInpJB::UstawZrodloWierszy(db::DataSource *zrodlo)
{
    m_zrodloWierszy = zrodlo;
}

void TFrmInpJB::PokazUsuwanieWierszy(bool pokaz)
{
    // A navigator without a button of this name is left as it is. The visibility belongs to the
    // present navigator, so it must be set again after UstawPrzyciskiNawigatora has built another.
    if (auto *usun = DBNavigator1->findChild<QToolButton *>(QStringLiteral("NavDelete")))
        usun->setVisible(pokaz);
}

void TFrmInpJB::UstawPrzyciskWydruku(const QString &napis)
{
    btnView->setText(napis);
}

void TFrmInpJB::UstawPrzyciskiNawigatora(const QList<KontrolkiFormularza::PrzyciskNawigatora> &przyciski)
{
    QFrame *nowy = KontrolkiFormularza::Nawigator(this, przyciski, QStringLiteral("TFrmInpJB.DBNavigator1Click"),
                                                  [this]() -> db::DataSet * {
                                                      return m_zrodloWierszy ? m_zrodloWierszy->dataSet() : nullptr;
                                                  }, [this] { m_sterownik.Odswiez(); });
    // The new navigator takes over the enabled state, otherwise buttons blocked for the current
    // version would become usable until the next state update.
    nowy->setEnabled(DBNavigator1->isEnabled());
    // The navigator sits in the nested bottom row, hence the recursive search. replaceWidget hands
    // the old layout item to the caller and leaves the old widget alive, so both are deleted here.
    if (QLayoutItem *stary = layout() ? layout()->replaceWidget(DBNavigator1, nowy, Qt::FindChildrenRecursively) : nullptr)
        delete stary;
    delete DBNavigator1;
    DBNavigator1 = nowy;
}

void TFrmInpJB::pokazMenuWydruku()
{
    // A drop-down with nothing in it is no drop-down.
    bool pozycje = false;
    // Hidden entries and separators do not count: a menu holding one separator and one hidden
    // action gives a plain button.
    for (const QAction *a : m_menuWydruku->actions())
        pozycje = pozycje || (a->isVisible() && !a->isSeparator());
    btnView->setPopupMode(pozycje ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
    btnView->setMenu(pozycje ? m_menuWydruku : nullptr);
}

// ---- showing and closing --------------------------------------------------------------------------

void TFrmInpJB::podlaczSiatkeWersji()
{
    TdtmSprawJB *m = m_sterownik.ModulSprawozdania;
    if (!m)
        return;
    // Stays an empty function when SprawdzanieDaty is off, and is handed to the frame in that
    // state.
    std::function<void()> sprawdzDate;
    if (SprawdzanieDaty)
        sprawdzDate = [this] {
            wykonaj("TFrmInpJB.EdDataSChange", [this] { KontrolkiFormularza::SprawdzDateSprawozdania(m_sterownik.Naglowek()); });
        };
    m_ramka.PodlaczWersje(*m, sprawdzDate);
    const KontekstSesji k = m->Kontekst();
    DBEdit1->setText(k.ROK);
    if (TdtmMainJB *sesja = dmMainJB::dtmMainJB(); sesja && sesja->MemMain && sesja->MemMain->active())
        if (db::Field *f = sesja->MemMain->findField(QStringLiteral("OkresNazwa")))
            DBEdit2->setText(f->asString());
}

void TFrmInpJB::showEvent(QShowEvent *zdarzenie)
{
    QDialog::showEvent(zdarzenie);
    // The filter covers the whole application, so it is held just while the form is shown and
    // comes off in hideEvent.
    qApp->installEventFilter(this);
    // A window can be shown again, for example after being hidden; the controller's start and the
    // title work belong to the first time.
    if (m_pokazany)
        return;
    // Must precede the PokazZmiane call below, which leaves the caption alone until this flag is
    // set.
    m_pokazany = true;
    // The caption names the unit the report is keyed for.
    if (TytulOkna.isEmpty() && TytulKrotki) {
        uRTUtilsJB::NazwaSprawozdania(m_sterownik.TypSprawozdania, m_tytul, true);
    } else {
        if (TytulOkna.isEmpty())
            uRTUtilsJB::NazwaSprawozdania(m_sterownik.TypSprawozdania, m_tytul, false);
        else
            m_tytul = TytulOkna;
        // The unit is appended to both the report's name and a caption set by TytulOkna: "A" with
        // unit "B" gives "A - B". An empty unit name adds nothing, not even the dash.
        if (const QString jednostka = uRTUtilsJB::NazwaWybranejJednostki(); !jednostka.isEmpty())
            m_tytul += QStringLiteral(" - ") + jednostka;
    }
    PokazZmiane(m_sterownik.Zmieniony());
    podlaczSiatkeWersji();
    BandWybS->setChecked(false);
    // Starting the controller comes last, when the caption, the version grid and the closed
    // chooser are in place for what it shows.
    wykonaj("TFrmInpJB.FormShow", [this] { m_sterownik.Pokaz(); });
}

void TFrmInpJB::PokazZmiane(bool zmieniony)
{
    // The caption is rebuilt from m_tytul each time, so repeated marks do not pile up asterisks.
    // Before the first showing m_tytul is not final and the call has no effect.
    if (m_pokazany)
        setWindowTitle(zmieniony ? m_tytul + QStringLiteral(" *") : m_tytul);
}

void TFrmInpJB::hideEvent(QHideEvent *zdarzenie)
{
    qApp->removeEventFilter(this);
    QDialog::hideEvent(zdarzenie);
}

void TFrmInpJB::changeEvent(QEvent *zdarzenie)
{
    // Qt sends this event when activation is lost as well as when it is gained; isActiveWindow
    // picks out the gain.
    if (zdarzenie->type() == QEvent::ActivationChange && isActiveWindow())
        m_sterownik.Aktywacja();
    QDialog::changeEvent(zdarzenie);
}

void TFrmInpJB::closeEvent(QCloseEvent *zdarzenie)
{
    // QDialog turns a close into reject(), which saves in done().
    QDialog::closeEvent(zdarzenie);
}

void TFrmInpJB::keyPressEvent(QKeyEvent *zdarzenie)
{
    if (!RamkaFormularza::KlawiszFormularza(zdarzenie))
        QDialog::keyPressEvent(zdarzenie);
}

void TFrmInpJB::done(int wynik)
{
    // Accepting, rejecting and closing the dialog all arrive here. Returning without the base call
    // leaves the form open, which is how a false answer from ZamknijZZapisem stops the close.
    if (!m_ramka.ZamknijZZapisem())
        return;
    QDialog::done(wynik);
}

bool TFrmInpJB::eventFilter(QObject *obiekt, QEvent *zdarzenie)
{
    // Being application-wide, the filter sees events of other windows too; those and everything
    // but key presses go straight on.
    if (zdarzenie->type() != QEvent::KeyPress || !isActiveWindow())
        return QDialog::eventFilter(obiekt, zdarzenie);
    auto *w = qobject_cast<QWidget *>(obiekt);
    // A key that the focused widget ignores is offered to its parents, passing this filter again
    // each time. Accepting just the focus widget keeps one key press from being treated
    // repeatedly.
    if (!w || w->window() != this || w != focusWidget())
        return QDialog::eventFilter(obiekt, zdarzenie);
    auto *klawisz = static_cast<QKeyEvent *>(zdarzenie);
    int kod = klawisz->key();
    if (kod == Qt::Key_F3 && SzybkieSzukanieFM::SzybkieSzukanieKlawisz(this, obiekt, kod))
        return true;
    const QString tekst = klawisz->text();
    // Arrows and function keys have no text, and Enter or Ctrl combinations give control
    // characters, so they bypass the character filter.
    if (tekst.size() != 1 || !tekst.at(0).isPrint())
        return QDialog::eventFilter(obiekt, zdarzenie);
    QChar znak = tekst.at(0);
    uWydrukUtils::EdytaKeyPress(this, znak, true);
    // A null character means that the filter dropped the key; reporting it as handled keeps it
    // from the field.
    if (znak.isNull())
        return true;
    if (znak != tekst.at(0)) {
        // The key goes on as the character the filter made of it.
        QKeyEvent zamiana(QEvent::KeyPress, 0, klawisz->modifiers(), QString(znak));
        // The replacement passes through this same filter, so the character filter must leave its
        // own output unchanged. If "." becomes ",", then "," must stay "," or the sending would
        // not end.
        QApplication::sendEvent(obiekt, &zamiana);
        return true;
    }
    return QDialog::eventFilter(obiekt, zdarzenie);
}

// ---- the version chooser ----------------------------------------------------------------------------

void TFrmInpJB::OtworzWyborWersji()
{
    m_ramka.OtworzWybor();
}

void TFrmInpJB::BtnTakClick()
{
    m_ramka.Tak();
}

void TFrmInpJB::BtnAnulujClick()
{
    m_ramka.Anuluj();
}

// ---- the buttons ----------------------------------------------------------------------------------

void TFrmInpJB::BtnKorClick()
{
    wykonaj("TFrmInpJB.BtnKorClick", [this] { m_sterownik.Korekta(); });
}

void TFrmInpJB::BtnWeryfikujClick()
{
    wykonaj("TFrmInpJB.BtnWeryfikujClick", [this] { m_sterownik.Weryfikuj(); });
}

void TFrmInpJB::BtnZakonczClick()
{
    wykonaj("TFrmInpJB.BtnZakonczClick", [this] { m_sterownik.Zatwierdz(); });
}

void TFrmInpJB::btnUsunSprClick()
{
    wykonaj("TFrmInpJB.btnUsunSprClick", [this] { m_sterownik.UsunSprawozdanie(); });
}

void TFrmInpJB::btnOtworzSprClick()
{
    wykonaj("TFrmInpJB.btnOtworzSprClick", [this] { m_sterownik.Otworz(); });
}

void TFrmInpJB::BtnInfoClick()
{
    fmDaneJSTJB::ShowUnitData(m_sesja.Modul());
}

void TFrmInpJB::ButtonUwagiClick()
{
    wykonaj("TFrmInpJB.ButtonUwagiClick", [this] {
        // The pending edit is posted before the window opens, so the remarks are not edited over a
        // row with unposted input.
        ZatwierdzEdycje(true);
        TdtmSprawJB *m = m_sterownik.ModulSprawozdania;
        if (!m)
            return;
        TFrmUwagiJB uwagi(this, m);
        uwagi.PodlaczPole(ZrodloUwag(), QStringLiteral("UWAGI"));
        uwagi.move(mapToGlobal(QPoint(0, 0)));
        // The right to edit is set before the modal call, which returns when the window is closed;
        // the window is a local object and goes at the end of this action.
        uwagi.MoznaEdytowac = m_sterownik.Uprawnienia.Edytowalny;
        PokazModalnie(uwagi);
    });
}

void TFrmInpJB::ButtonMetkaClick()
{
    wykonaj("TFrmInpJB.ButtonMetkaClick", [this] { uRTUtilsJB::PokazMetke(this, m_sterownik.Uprawnienia.Edytowalny); });
}

db::DataSource *TFrmInpJB::ZrodloUwag()
{
    TdtmSprawJB *m = m_sterownik.ModulSprawozdania;
    // Gives null when no module is attached; a derived form that keeps its remarks elsewhere can
    // answer another source.
    return m ? m->ZrodloDanych(m_sterownik.TypSprawozdania) : nullptr;
}

QMenu *TFrmInpJB::ToolbarButton971Dropdown()
{
    m_sterownik.Menu(this);
    return m_ramka.MenuZamykania();
}

void TFrmInpJB::ZamknijFormularz()
{
    // Called inside an action: the form goes once the action is over.
    QMetaObject::invokeMethod(this, "close", Qt::QueuedConnection);
}

// ---- printing ---------------------------------------------------------------------------------------

void TFrmInpJB::DrukPodgladAkcja()
{
    m_sterownik.DrukPodgladAkcja();
}

void TFrmInpJB::BtnViewClick()
{
    DrukPodgladAkcja();
}

void TFrmInpJB::UruchomWydruk()
{
    TdtmSprawJB *m = m_sterownik.ModulSprawozdania;
    const QString typ = m_sterownik.TypSprawozdania;
    // The remarks are looked up by the report's IDSPRAW, so they are passed on just when the
    // header has a row to read it from.
    if (TdtmDrukJB *druk = m_sesja.ModulDruku(); druk && m && m->MemSprawozd->active() && !m->MemSprawozd->isEmpty())
        druk->UwagiSprawozdania(frReport1, typ, m->MemSprawozd->fieldByName(QStringLiteral("IDSPRAW")).asInteger());
    // The form's own ZmiennaWydruku is asked first, so a derived form can override a shared
    // variable; false sends the name on to the common ones. The type is copied because the handler
    // stays with the engine after this method ends.
    frReport1.Silnik.ustawObslugeZmiennych([this, typ](const QString &nazwa, QVariant &wartosc) {
        return ZmiennaWydruku(nazwa, wartosc) || uRTUtilsJB::PodajZmiennaWydruku(nazwa, wartosc, typ);
    });
    ZDutils::DrukujRaport(frReport1, TrybProjektowaniaWydruku, 1, true);
}

// ---- the hooks' base behaviour --------------------------------------------------------------------------

void TFrmInpJB::ZatwierdzEdycje(bool) {}

void TFrmInpJB::PrzedZapisem() {}

void TFrmInpJB::PrzygotujWydruk() {}

void TFrmInpJB::WstrzymajKontrolki()
{
    // Each suspension needs a matching WznowKontrolki, or the header's controls stay without
    // updates after the printout.
    if (db::MemTable *h = m_sterownik.Naglowek())
        h->disableControls();
}

void TFrmInpJB::WznowKontrolki()
{
    if (db::MemTable *h = m_sterownik.Naglowek())
        h->enableControls();
}

void TFrmInpJB::PoPokazaniu() {}

bool TFrmInpJB::ZmiennaWydruku(const QString &, QVariant &)
{
    return false;
}

void TFrmInpJB::PokazStanWeryfikacji(StanPrzyciskowInpJB &s)
{
    m_ramka.ZastosujPrzyciski(s, DBNavigator1);
    // The report date of an approved version, or of a report not to be edited, stays as it is.
    EdDataS->setReadOnly(!s.NawigatorAktywny);
    // Entries of the print menu may have been shown or hidden since the last state update, so the
    // arrow is decided anew.
    pokazMenuWydruku();
}

// ---- xlsx export ------------------------------------------------------------------------------------

void TFrmInpJB::EksportXlsxArkusz(TEksportXlsx &xlsx, const QString &nazwa)
{
    if (TdtmSprawJB *m = m_sterownik.ModulSprawozdania)
        EksportXlsxSprawozdania::EksportXlsxArkusz(xlsx, nazwa, EksportXlsxSprawozdania::MetrykaModulu(*m));
}

QString TFrmInpJB::prefiksZeszytu() const
{
    // The prefix begins the workbook's name and, in the exports of all units and of a group, also
    // stands in for the report type passed on.
    return PrefiksZeszytu.isEmpty() ? m_sterownik.TypSprawozdania : PrefiksZeszytu;
}

QString TFrmInpJB::EksportXlsx()
{
    TdtmSprawJB *m = m_sterownik.ModulSprawozdania;
    if (!m || !m->MemSprawozd->active() || m->MemSprawozd->isEmpty())
        return {};
    // The sheet shows the totals of the rows as they stand.
    m_sterownik.SprawdzSumyEksportu();
    // The year and unit id follow the prefix without separators: prefix "X", year "2020" and unit
    // 15 give "X202015" in the program's folder.
    const KontekstSesji k = m->Kontekst();
    QString nazwa;
    m->NazwaJednostki(k.ID_JB, nazwa);
    TEksportXlsx xlsx;
    xlsx.Begin(SzablonXlsx, QCoreApplication::applicationDirPath() + QLatin1Char('/') + prefiksZeszytu() + k.ROK
                                + QString::number(k.ID_JB));
    try {
        EksportXlsxArkusz(xlsx, nazwa);
    } catch (...) {
        // The workbook begun above is finished on failure too; its file name is dropped because
        // the error goes on to the caller.
        xlsx.Finish();
        throw;
    }
    return xlsx.Finish();
}

QString TFrmInpJB::eksportujJednostki(
    const std::function<QString(db::Database &, const KontekstSesji &, const EksportXlsxSprawozdania::Jednostki &)> &eksport)
{
    // The three exports of several units share this frame and differ in the function they pass in.
    // Without a module or its database the answer is an empty string and nothing is saved.
    TdtmSprawJB *m = m_sterownik.ModulSprawozdania;
    if (!m || !m->BazaSlownikow())
        return {};
    // Other units' reports pass through the module: what was typed is saved first.
    m_sterownik.ZapiszWszystko();
    EksportXlsxSprawozdania::Jednostki j = EksportXlsxSprawozdania::JednostkiModulu(*m, m_sterownik.TypSprawozdania);
    // Each unit's sheet is written by the form's own method, so it matches the single export. The
    // metadata argument can be ignored because the module holds that unit's report at this moment
    // and EksportXlsxArkusz reads it again.
    j.arkusz = [this](TEksportXlsx &xlsx, const QString &nazwa, const MetrykaSprawozdania &) { EksportXlsxArkusz(xlsx, nazwa); };
    const QString plik = eksport(*m->BazaSlownikow(), m->Kontekst(), j);
    // By now the export has brought the current unit's report back into the module, and the form's
    // state is shown anew from it.
    m_sterownik.OdswiezStan();
    return plik;
}

QString TFrmInpJB::EksportXlsxWszystkie()
{
    return eksportujJednostki([this](db::Database &baza, const KontekstSesji &k, const EksportXlsxSprawozdania::Jednostki &j) {
        return EksportXlsxSprawozdania::EksportXlsxWszystkie(baza, k.okres(), prefiksZeszytu(),
                                                             QCoreApplication::applicationDirPath(), SzablonXlsx, j);
    });
}

QString TFrmInpJB::EksportXlsxGrupy()
{
    return eksportujJednostki([this](db::Database &baza, const KontekstSesji &k, const EksportXlsxSprawozdania::Jednostki &j) {
        // The current unit's id is passed as the group id, so this export is meant for a session
        // whose unit is itself a group.
        return EksportXlsxSprawozdania::EksportXlsxGrupy(baza, k.okres(), prefiksZeszytu(), k.ID_JB,
                                                         QCoreApplication::applicationDirPath(), SzablonXlsx, j);
    });
}

QString TFrmInpJB::EksportXlsxPlanu(const QString &VAL1)
{
    return eksportujJednostki([this, VAL1](db::Database &baza, const KontekstSesji &k,
                                           const EksportXlsxSprawozdania::Jednostki &j) {
        // The report type is passed here and not prefiksZeszytu(), because this query compares it
        // with TYPSPR; a custom workbook prefix would change which plan rows are found.
        return EksportXlsxSprawozdania::EksportXlsxPlanu(baza, k.okres(), m_sterownik.TypSprawozdania, VAL1,
                                                         QCoreApplication::applicationDirPath(), SzablonXlsx, j);
    });
}
