/*
 * Runs a dialog with two mirrored halves, income and expenditure, for setting the options of a
 * summary and printing it. The widgets hold the state: Stan reads one half into a structure that
 * the print module can fetch through a callback set by the constructor. Font sizes live in an ini
 * file under a name derived from the options, so changing the order or plan option reloads them.
 * An extra expenditure page prints paragraph columns, optionally for unit groups picked in a grid.
 * The modules are created before the dialog and freed after it, as its destructor unhooks the
 * callbacks.
 */
#include "summaries/grupy-paragrafow/fmGrPZestaw.h"

#include "core/Konfiguracja.h"
#include "core/ui/PokazModalnie.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/ZDutils/Pomocnicze.h"
#include "core/dmMainJB.h"
#include "core/uOkresy.h"
#include "platform/ui/BusyCursor.h"
#include "reports/framework/druk/DrukujRaport.h"
#include "summaries/grupy-paragrafow/W2ZestawKolumnPar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace UstawieniaOpisowek {

namespace {
// The override sits in a function-local static, constructed on first use and shared by UstawPlik
// and Plik. It starts empty, which stands for the user's own file.
QString &plik()
{
    static QString p;
    return p;
}
} // namespace

void UstawPlik(const QString &p)
{
    plik() = p;
}

// The fallback is worked out on each call, so clearing the override with an empty string brings
// back opisowki.ini in the user's state directory at once.
QString Plik()
{
    return plik().isEmpty() ? QDir(TKonfiguracja::KatalogStanuUzytkownika()).filePath(QStringLiteral("opisowki.ini")) : plik();
}

// Gives 0 for an empty name, a missing key and text that is not a whole number, so a caller cannot
// tell these from a stored 0; WczytajCzcionke shows a blank field for them.
int Czytaj(const QString &nazwa)
{
    if (nazwa.isEmpty())
        return 0;
    QSettings s(Plik(), QSettings::IniFormat);
    bool ok = false;
    const int n = s.value(QStringLiteral("Opisowki/") + nazwa).toInt(&ok);
    return ok ? n : 0;
}

void Zapisz(const QString &nazwa, int wartosc)
{
    if (nazwa.isEmpty())
        return;
    // The directory is made before the settings object is opened, so a first write does not depend
    // on its being there.
    QDir().mkpath(QFileInfo(Plik()).absolutePath());
    QSettings s(Plik(), QSettings::IniFormat);
    s.setValue(QStringLiteral("Opisowki/") + nazwa, wartosc);
    s.sync();
}

} // namespace UstawieniaOpisowek

namespace {

// The caption broken into two lines at the blank nearest its middle.
QString dwieLinie(const QString &t)
{
    // The strict comparison keeps the earlier of two blanks equally far from the middle: "a b c"
    // has size 5 and middle 2, its blanks at 1 and 3 are both one away, and the result is "a" over
    // "b c". A caption without a blank comes back unchanged.
    int najlepszy = -1;
    for (int i = 0; i < t.size(); ++i)
        if (t.at(i) == QLatin1Char(' ') && (najlepszy < 0 || qAbs(i - t.size() / 2) < qAbs(najlepszy - t.size() / 2)))
            najlepszy = i;
    return najlepszy < 0 ? t : t.left(najlepszy).trimmed() + QLatin1Char('\n') + t.mid(najlepszy + 1).trimmed();
}

// Captions of the four summing orders, indexed by the radio button's id. This list is shown while
// paragraphs are printed and the next one while they are not, so both must keep the same order.
// Entries 2 and 3 read alike in both, because the paragraph option is disabled for them.
const char *const kolejnosciZParagrafami[] = {"dział - rozdział - jednostka - paragraf", "dział - rozdział - jednostka - grupa - paragraf",
                                              "dział - jednostka - grupa", "dział - jednostka - 4 cyfra paragrafu"};
const char *const kolejnosciBezParagrafow[] = {"dział - rozdział - jednostka", "dział - rozdział - jednostka - grupa",
                                               "dział - jednostka - grupa", "dział - jednostka - 4 cyfra paragrafu"};

// Matches by object name, case included, among the descendants of the top-level windows; the first
// hit wins. Null comes back when there is no such button, so a caller has to test the result.
QAbstractButton *przyciskOknaGlownego(const char *nazwa)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *b = w->findChild<QAbstractButton *>(QString::fromLatin1(nazwa)))
            return b;
    return nullptr;
}

} // namespace

TfrmGrPZestaw::TfrmGrPZestaw(const KontekstSesji &kontekst, QWidget *parent) : QDialog(parent), m_kontekst(kontekst)
{
    setObjectName(QStringLiteral("frmGrPZestaw"));
    setWindowTitle(QStringLiteral("Zestawienie według opisówek"));
    setMinimumSize(780, 560);
    // The side letters must be in place before zbudujPolowe runs: they choose the captions and
    // object names there and are what each half later passes to the print module.
    D.strona = QStringLiteral("D");
    W.strona = QStringLiteral("W");
    auto *u = new QVBoxLayout(this);
    auto *gora = new QHBoxLayout;
    btnZamknij = new QPushButton(QStringLiteral("Zam&knij"), this);
    btnZamknij->setObjectName(QStringLiteral("btnZamknij"));
    btnZamknij->setAutoDefault(false);
    gora->addWidget(btnZamknij);
    gora->addStretch();
    gora->addWidget(new QLabel(QStringLiteral("Okres sprawozdawczy: "), this));
    dbeRok = new QLineEdit(this);
    dbeOkres = new QLineEdit(this);
    for (QLineEdit *e : {dbeRok, dbeOkres})
        e->setReadOnly(true);
    const ZestawGrP::Okres okres = dmGrPZestaw::OkresSesji(m_kontekst);
    // The century is prefixed, so "24" is shown as 2024; an empty year leaves the field blank
    // instead of showing a bare 20.
    dbeRok->setText(okres.ROK.isEmpty() ? QString() : QStringLiteral("20") + okres.ROK);
    dbeOkres->setText(uOkresy::NazwaOkresu(uOkresy::MiesiacZKwartalu(okres.OKRES, okres.OKRES2)));
    gora->addWidget(dbeRok);
    gora->addWidget(dbeOkres);
    gora->addStretch();
    u->addLayout(gora);
    auto *polowy = new QHBoxLayout;
    polowy->addWidget(zbudujPolowe(D));
    polowy->addWidget(zbudujPolowe(W));
    u->addLayout(polowy, 1);
    StatusBarGlowny = new QStatusBar(this);
    StatusBarGlowny->setObjectName(QStringLiteral("StatusBarGlowny"));
    u->addWidget(StatusBarGlowny);
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::reject);

    // Alt+K belongs to "Zamknij"; the tab takes the letter of the income half's twin.
    W.zakladki->addTab(zbudujKolumny(), QStringLiteral("Kol&umny paragrafów"));
    // The state of the other button is copied once, at construction, onto btnZarzGrp, which
    // zbudujKolumny has just made. If no button named BtnGrpJB is found, the local one stays
    // enabled.
    if (QAbstractButton *b = przyciskOknaGlownego("BtnGrpJB"))
        btnZarzGrp->setEnabled(b->isEnabled());

    // With the frf call parameter the design buttons and the ordering panels are shown from the
    // start. The boxes in the panels are then left unticked, because PokazPanelKolejnosci passes
    // over a panel that is already shown.
    if (!ZDutils::ParametrWywolania(QStringLiteral("frf")).isNull()) {
        for (Polowa *p : {&D, &W}) {
            p->panelKolejnosci->show();
            p->btnProjekt->show();
        }
    }
    // These callbacks let the module read and drive the window. Those that capture this are valid
    // only while the window lives, hence the clearing in the destructor. Without the module the
    // window still opens, but its summary buttons do nothing.
    if (TdtmGrPZestaw *m = dmGrPZestaw::dtmGrPZestaw()) {
        m->Strona = [this](const QString &s) { return Stan(s); };
        m->PokazPanelKolejnosci = [this] { PokazPanelKolejnosci(); };
        m->ZapiszCzcionke = [this](const QString &s) { ZapiszCzcionke(s); };
        m->Status = [this](const QString &t) { StatusBarGlowny->showMessage(t); };
        // The printouts the modules prepare are shown in the program's preview.
        m->Podglad = [](TRaportJB &raport, bool projekt) { ZDutils::DrukujRaport(raport, projekt ? 1 : 0, 1, true); };
    }
    if (TW2ZestawKolumnParDM *k = W2ZestawKolumnPar::modul())
        k->Podglad = [](TRaportJB &raport) { ZDutils::DrukujRaport(raport, 2, 1, true); };
}

// Clears the hooks while the modules still exist; a later call through one that captured this
// would reach a destroyed window. Each module is looked up again and tested, since it may be
// absent.
TfrmGrPZestaw::~TfrmGrPZestaw()
{
    if (TdtmGrPZestaw *m = dmGrPZestaw::dtmGrPZestaw()) {
        m->Strona = nullptr;
        m->PokazPanelKolejnosci = nullptr;
        m->ZapiszCzcionke = nullptr;
        m->Status = nullptr;
        m->Podglad = nullptr;
    }
    if (TW2ZestawKolumnParDM *k = W2ZestawKolumnPar::modul())
        k->Podglad = nullptr;
}

QWidget *TfrmGrPZestaw::zbudujPolowe(Polowa &p)
{
    // Both halves come from this one function and the flag picks captions and object names, so a
    // control added here appears on both sides and needs a name for each.
    const bool d = p.strona == QLatin1String("D");
    auto *ramka = new QGroupBox(d ? QStringLiteral("DOCHODY") : QStringLiteral("WYDATKI"), this);
    auto *ur = new QVBoxLayout(ramka);
    p.zakladki = new QTabWidget(ramka);
    p.zakladki->setObjectName(d ? QStringLiteral("pcDochody") : QStringLiteral("pcWydatki"));
    ur->addWidget(p.zakladki);
    auto *strona = new QWidget(p.zakladki);
    auto *u = new QVBoxLayout(strona);

    auto *druk = new QHBoxLayout;
    p.btnDrukuj = new QPushButton(dwieLinie(QStringLiteral("Wydruk zestawienia")), strona);
    p.btnDrukuj->setObjectName(d ? QStringLiteral("btnDochody") : QStringLiteral("btnWydatki"));
    p.btnProjekt = new QPushButton(QStringLiteral("Projekt"), strona);
    p.btnProjekt->setObjectName(d ? QStringLiteral("btnDochodyDesign") : QStringLiteral("btnWydatkiDesign"));
    p.btnProjekt->hide();
    for (QPushButton *b : {p.btnDrukuj, p.btnProjekt}) {
        // Enter pressed in the dialog, for instance in the editable font field, would otherwise
        // press an auto-default button and start a printout.
        b->setAutoDefault(false);
        druk->addWidget(b);
    }
    druk->addStretch();
    u->addLayout(druk);

    auto *zrodlo = new QGroupBox(QStringLiteral("  Źródło danych:  "), strona);
    auto *uz = new QVBoxLayout(zrodlo);
    p.rbWlasne = new QRadioButton(d ? QStringLiteral("sprawozdania Rb-27S") : QStringLiteral("sprawozdania Rb-28S"), zrodlo);
    p.rbWlasne->setObjectName(d ? QStringLiteral("rbDochody") : QStringLiteral("rbWydatki"));
    // It is switched off by the Rb-50 boxes, never by another radio button.
    p.rbWlasne->setAutoExclusive(false);
    p.rbWlasne->setChecked(true);
    p.cbRB50G = new QCheckBox(QStringLiteral("sprawozdania Rb-50 - gmina"), zrodlo);
    p.cbRB50P = new QCheckBox(QStringLiteral("sprawozdania Rb-50 - powiat"), zrodlo);
    p.cbRB50G->setObjectName(d ? QStringLiteral("cbRB50_DG") : QStringLiteral("cbRB50_WG"));
    p.cbRB50P->setObjectName(d ? QStringLiteral("cbRB50_DP") : QStringLiteral("cbRB50_WP"));
    uz->addWidget(p.rbWlasne);
    uz->addWidget(p.cbRB50G);
    uz->addWidget(p.cbRB50P);
    auto *czcionka = new QHBoxLayout;
    uz->addLayout(czcionka);
    czcionka->addWidget(new QLabel(QStringLiteral(" Wielkość czcionki opisów: "), zrodlo));
    p.cbFont = new QComboBox(zrodlo);
    p.cbFont->setObjectName(d ? QStringLiteral("cbFontRb27S") : QStringLiteral("cbFontRb28S"));
    p.cbFont->setEditable(true);
    for (int i = 7; i <= 15; ++i)
        p.cbFont->addItem(QString::number(i));
    // Adding the first item to an empty combo box makes it current, so index and text are cleared
    // to show that no size is set until WczytajCzcionke runs.
    p.cbFont->setCurrentIndex(-1);
    p.cbFont->setEditText(QString());
    p.cbFont->setToolTip(QStringLiteral("Wyczyszczenie tego pola przed wydrukiem spowoduje użycie domyślnej wielkości czcionki"));
    czcionka->addWidget(p.cbFont);
    czcionka->addStretch();
    u->addWidget(zrodlo);

    p.rgGroup = new QGroupBox(QStringLiteral("  Sumuj kwoty w kolejności:  "), strona);
    p.rgGroup->setObjectName(d ? QStringLiteral("rgGroupD") : QStringLiteral("rgGroupW"));
    auto *ug = new QVBoxLayout(p.rgGroup);
    p.grupaKolejnosci = new QButtonGroup(p.rgGroup);
    // The group id equals the array index. Stan reports that id as the chosen order, and
    // paragrafyKlikniete replaces the captions by the same index.
    for (int i = 0; i < 4; ++i) {
        p.kolejnosc[i] = new QRadioButton(QString::fromUtf8(kolejnosciZParagrafami[i]), p.rgGroup);
        p.grupaKolejnosci->addButton(p.kolejnosc[i], i);
        ug->addWidget(p.kolejnosc[i]);
    }
    p.kolejnosc[0]->setChecked(true);
    u->addWidget(p.rgGroup);

    p.cbPlanWyk = new QCheckBox(QStringLiteral("Tylko plan i wykonanie"), strona);
    p.cbPlanWyk->setObjectName(d ? QStringLiteral("cbPlanWykD") : QStringLiteral("cbPlanWykW"));
    u->addWidget(p.cbPlanWyk);
    p.cbPar = new QCheckBox(QStringLiteral("Drukuj paragrafy"), strona);
    p.cbPar->setObjectName(d ? QStringLiteral("cbParDochody") : QStringLiteral("cbParWydatki"));
    p.cbPar->setChecked(true);
    u->addWidget(p.cbPar);
    p.rgNazwaPar = new QGroupBox(strona);
    p.rgNazwaPar->setObjectName(d ? QStringLiteral("rgNazwaParD") : QStringLiteral("rgNazwaParW"));
    auto *un = new QVBoxLayout(p.rgNazwaPar);
    p.grupaNazwy = new QButtonGroup(p.rgNazwaPar);
    const char *nazwy[] = {"Drukuj nazwę paragrafu", "Drukuj nazwę 4 cyfry paragrafu", "Drukuj nazwę paragrafu i nazwę 4 cyfry"};
    for (int i = 0; i < 3; ++i) {
        auto *r = new QRadioButton(QString::fromUtf8(nazwy[i]), p.rgNazwaPar);
        p.grupaNazwy->addButton(r, i);
        un->addWidget(r);
        // The last choice is preset, so that checkedId in Stan gives a value from 0 to 2 and not
        // -1.
        r->setChecked(i == 2);
    }
    u->addWidget(p.rgNazwaPar);

    p.panelKolejnosci = new QWidget(strona);
    p.panelKolejnosci->setObjectName(d ? QStringLiteral("PanelOpisowkiLewyDol") : QStringLiteral("PanelOpisowkiPrawyDol"));
    auto *uk = new QVBoxLayout(p.panelKolejnosci);
    p.CheckBoxKolejnoscGrup = new QCheckBox(QStringLiteral("Zrezygnuj z kolejności wg nazw grup jednostek"), p.panelKolejnosci);
    p.CheckBoxKolejnoscJB = new QCheckBox(QStringLiteral("Zrezygnuj z kolejności wg nazw jednostek budżetowych"), p.panelKolejnosci);
    p.CheckBoxKolejnoscGrup->setObjectName(d ? QStringLiteral("CheckBoxKolejnoscGrupD") : QStringLiteral("CheckBoxKolejnoscGrupW"));
    p.CheckBoxKolejnoscJB->setObjectName(d ? QStringLiteral("CheckBoxKolejnoscJBD") : QStringLiteral("CheckBoxKolejnoscJBW"));
    uk->addWidget(p.CheckBoxKolejnoscGrup);
    uk->addWidget(p.CheckBoxKolejnoscJB);
    // Hidden explicitly, which sets the flag that PokazPanelKolejnosci tests with isHidden.
    p.panelKolejnosci->hide();
    u->addWidget(p.panelKolejnosci);
    u->addStretch();
    // On a low screen the page scrolls rather than its groups being laid over each other.
    auto *przewijana = new QScrollArea(p.zakladki);
    przewijana->setFrameShape(QFrame::NoFrame);
    przewijana->setWidgetResizable(true);
    przewijana->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    przewijana->setWidget(strona);
    p.zakladki->addTab(przewijana, d ? QStringLiteral("O&pisówki") : QStringLiteral("Op&isówki"));

    // The handlers keep a pointer to D or W, both members of the window that receives the signals.
    // They listen to clicked, not toggled, so setChecked calls from code do not start them.
    Polowa *pp = &p;
    connect(p.rbWlasne, &QRadioButton::clicked, this, [this, pp] { zrodloWlasne(*pp); });
    connect(p.cbRB50G, &QCheckBox::clicked, this, [this, pp] { zrodloRb50(*pp, pp->cbRB50G, pp->cbRB50P); });
    connect(p.cbRB50P, &QCheckBox::clicked, this, [this, pp] { zrodloRb50(*pp, pp->cbRB50P, pp->cbRB50G); });
    connect(p.grupaKolejnosci, &QButtonGroup::idClicked, this, [this, pp](int) { kolejnoscKliknieta(*pp); });
    connect(p.cbPar, &QCheckBox::clicked, this, [this, pp] { paragrafyKlikniete(*pp); });
    connect(p.cbPlanWyk, &QCheckBox::clicked, this, [this, pp] { WczytajCzcionke(pp->strona); });
    // The module is looked up at the moment of the click, and without one nothing happens. Just
    // the side letter is passed; the options of the half are available to the module through its
    // Strona callback.
    connect(p.btnDrukuj, &QPushButton::clicked, this, [pp] {
        if (TdtmGrPZestaw *m = dmGrPZestaw::dtmGrPZestaw())
            m->DrukujZestawienie(pp->strona, false);
    });
    connect(p.btnProjekt, &QPushButton::clicked, this, [pp] {
        if (TdtmGrPZestaw *m = dmGrPZestaw::dtmGrPZestaw())
            m->DrukujZestawienie(pp->strona, true);
    });
    return ramka;
}

QWidget *TfrmGrPZestaw::zbudujKolumny()
{
    auto *s = new QWidget(W.zakladki);
    auto *u = new QVBoxLayout(s);
    btnKolumnParW = new QPushButton(QStringLiteral("Rozdział - jednostka - kolumny paragrafów"), s);
    btnKolumnParW->setObjectName(QStringLiteral("btnKolumnParW"));
    btnKolumnParW->setToolTip(QStringLiteral("Wydatki - wydruk paragrafów w kolumnach dla danego rozdziału \r\nz podziałem na jednostki"));
    btnKolumnParW->setAutoDefault(false);
    u->addWidget(btnKolumnParW);
    cbKolParPrawyGrupyJB = new QCheckBox(QStringLiteral("Ogranicz zestawienie do wybranej/ych grup/y JB:"), s);
    cbKolParPrawyGrupyJB->setObjectName(QStringLiteral("cbKolParPrawyGrupyJB"));
    u->addWidget(cbKolParPrawyGrupyJB);
    dbgKolParPrawyGrupyJB = new QTableWidget(0, 5, s);
    dbgKolParPrawyGrupyJB->setObjectName(QStringLiteral("dbgKolParPrawyGrupyJB"));
    dbgKolParPrawyGrupyJB->setHorizontalHeaderLabels({QStringLiteral("Identyf."), QStringLiteral("Nazwa grupy"), QStringLiteral("Regon"),
                                                       QStringLiteral("Data pocz."), QStringLiteral("Data końc.")});
    dbgKolParPrawyGrupyJB->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgKolParPrawyGrupyJB->setSelectionMode(QAbstractItemView::MultiSelection);
    dbgKolParPrawyGrupyJB->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgKolParPrawyGrupyJB->verticalHeader()->hide();
    // Grid, label and field start disabled to match the unticked box above them; its toggled
    // handler below switches the three together.
    dbgKolParPrawyGrupyJB->setEnabled(false);
    // Key events arrive at the table itself but mouse events at its viewport, so the filter is
    // needed on both for eventFilter to see them.
    dbgKolParPrawyGrupyJB->installEventFilter(this);
    dbgKolParPrawyGrupyJB->viewport()->installEventFilter(this);
    TdtmMainJB *m = m_kontekst.Glowny();
    if (m && m->DB_JB && W2ZestawKolumnPar::modul()) {
        // A read error goes to the error handler instead of straight out of the constructor; rows
        // added before it remain in the grid.
        try {
            const druk::ZbiorDanych g = KolumnyParagrafow::Grupy(*m->DB_JB);
            for (int i = 0; i < g.liczbaWierszy(); ++i) {
                dbgKolParPrawyGrupyJB->insertRow(i);
                for (int k = 0; k < 5; ++k) {
                    const QVariant v = g.wiersz(i).at(k);
                    auto *it = new QTableWidgetItem(v.typeId() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("yyyy-MM-dd"))
                                                                                   : v.toString());
                    // The identifier is also kept as a number in the first cell's user data.
                    // WybraneGrupy reads it from there, not from the displayed text.
                    if (k == 0)
                        it->setData(Qt::UserRole, v.toInt());
                    dbgKolParPrawyGrupyJB->setItem(i, k, it);
                }
            }
        } catch (...) {
            ZDutils::ObsluzBladKontekst(QStringLiteral("TfrmGrPZestaw.Grupy"));
        }
    }
    u->addWidget(dbgKolParPrawyGrupyJB, 1);
    auto *wybrane = new QHBoxLayout;
    lblWybranoGrupy = new QLabel(QStringLiteral("Wybrano grupy JB:"), s);
    lblWybranoGrupy->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    lblWybranoGrupy->setEnabled(false);
    edKolParPrawyGrupyJB = new QLineEdit(s);
    edKolParPrawyGrupyJB->setObjectName(QStringLiteral("edKolParPrawyGrupyJB"));
    edKolParPrawyGrupyJB->setReadOnly(true);
    edKolParPrawyGrupyJB->setEnabled(false);
    wybrane->addWidget(lblWybranoGrupy);
    wybrane->addWidget(edKolParPrawyGrupyJB, 1);
    u->addLayout(wybrane);
    btnZarzGrp = new QPushButton(QStringLiteral("Zarządzanie grupami JB"), s);
    btnZarzGrp->setObjectName(QStringLiteral("btnZarzGrp"));
    btnZarzGrp->setToolTip(QStringLiteral("Zarządzanie grupami jst"));
    btnZarzGrp->setAutoDefault(false);
    u->addWidget(btnZarzGrp);

    connect(cbKolParPrawyGrupyJB, &QCheckBox::toggled, this, [this](bool on) {
        dbgKolParPrawyGrupyJB->setEnabled(on);
        lblWybranoGrupy->setEnabled(on);
        edKolParPrawyGrupyJB->setEnabled(on);
        odswiezWybraneGrupy();
        // With the focus on the grid, Enter reaches the row toggling in eventFilter at once.
        if (on)
            dbgKolParPrawyGrupyJB->setFocus();
    });
    connect(btnKolumnParW, &QPushButton::clicked, this, &TfrmGrPZestaw::DrukujKolumny);
    connect(btnZarzGrp, &QPushButton::clicked, this, [] {
        QAbstractButton *b = przyciskOknaGlownego("btnZarzGrp");
        if (!b || !b->isEnabled())
            b = przyciskOknaGlownego("BtnGrpJB");
        if (b && b->isEnabled())
            b->click();
    });
    return s;
}

void TfrmGrPZestaw::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Loaded at each show, so both fields reflect the sizes stored for the options set at that
    // moment.
    WczytajCzcionke(QStringLiteral("D"));
    WczytajCzcionke(QStringLiteral("W"));
}

bool TfrmGrPZestaw::eventFilter(QObject *o, QEvent *e)
{
    if (o == dbgKolParPrawyGrupyJB && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter toggles the current row's choice.
            const int r = dbgKolParPrawyGrupyJB->currentRow();
            if (r >= 0) {
                // The row is flipped through the selection model. Neither flag includes Clear, so
                // the other chosen rows keep their state.
                const bool zaznaczony = dbgKolParPrawyGrupyJB->selectionModel()->isRowSelected(r, QModelIndex());
                dbgKolParPrawyGrupyJB->selectionModel()->select(dbgKolParPrawyGrupyJB->model()->index(r, 0),
                                                                (zaznaczony ? QItemSelectionModel::Deselect : QItemSelectionModel::Select)
                                                                    | QItemSelectionModel::Rows);
            }
            odswiezWybraneGrupy();
            // The key is consumed here, so neither the table nor the dialog acts on it as well.
            return true;
        }
    }
    // The filter runs before the grid handles an event. The list of chosen groups is therefore
    // refreshed on release, when the preceding press has already changed the selection.
    if ((o == dbgKolParPrawyGrupyJB && e->type() == QEvent::KeyRelease)
        || (o == dbgKolParPrawyGrupyJB->viewport() && e->type() == QEvent::MouseButtonRelease))
        odswiezWybraneGrupy();
    return QDialog::eventFilter(o, e);
}

QList<int> TfrmGrPZestaw::WybraneGrupy() const
{
    QList<int> ids;
    for (const QModelIndex &i : dbgKolParPrawyGrupyJB->selectionModel()->selectedRows())
        ids << dbgKolParPrawyGrupyJB->item(i.row(), 0)->data(Qt::UserRole).toInt();
    // Selection order is not the order of the identifiers; after sorting, picking group 7 and then
    // group 3 gives 3, 7.
    std::sort(ids.begin(), ids.end());
    // With nothing selected the current row stands in, so deselecting the last chosen row still
    // returns it while it stays current. The list is empty when there is no current row either, as
    // in an empty grid.
    if (ids.isEmpty() && dbgKolParPrawyGrupyJB->currentRow() >= 0)
        ids << dbgKolParPrawyGrupyJB->item(dbgKolParPrawyGrupyJB->currentRow(), 0)->data(Qt::UserRole).toInt();
    return ids;
}

void TfrmGrPZestaw::odswiezWybraneGrupy()
{
    QStringList t;
    for (int id : WybraneGrupy())
        t << QString::number(id);
    edKolParPrawyGrupyJB->setText(t.join(QStringLiteral(", ")));
}

void TfrmGrPZestaw::DrukujKolumny()
{
    TW2ZestawKolumnParDM *m = W2ZestawKolumnPar::modul();
    if (!m)
        return;
    // An unticked box passes nullopt, meaning no limit. A list counts as a limit even when it is
    // empty, so the two must be kept apart.
    if (cbKolParPrawyGrupyJB->isChecked())
        m->DrukujZestawKolumnPar(WybraneGrupy());
    else
        m->DrukujZestawKolumnPar(std::nullopt);
}

// Reads the widgets at the moment of the call, enabled or not: a greyed-out plan or paragraph box
// still reports its tick. A side other than "W" gives the income half.
StanStronyGrP TfrmGrPZestaw::Stan(const QString &strona) const
{
    const Polowa &p = polowa(strona);
    StanStronyGrP s;
    s.opcje.strona = p.strona;
    s.opcje.rb50 = !p.rbWlasne->isChecked();
    s.opcje.rb50Gmina = p.cbRB50G->isChecked();
    s.opcje.rb50Powiat = p.cbRB50P->isChecked();
    s.opcje.kolejnosc = p.grupaKolejnosci->checkedId();
    s.opcje.planWykonanie = p.cbPlanWyk->isChecked();
    s.opcje.bezNazwJednostek = p.CheckBoxKolejnoscJB->isChecked();
    s.opcje.bezNazwGrup = p.CheckBoxKolejnoscGrup->isChecked();
    s.paragrafy = p.cbPar->isChecked();
    s.nazwaPar = p.grupaNazwy->checkedId();
    s.czcionka = p.cbFont->currentText();
    return s;
}

// WczytajCzcionke and ZapiszCzcionke both take the name from here, so a size is looked up under
// the same name it was stored under as long as the options are the same.
QString TfrmGrPZestaw::NazwaUstawienia(const QString &strona) const
{
    return ZestawGrP::NazwaUstawienia(Stan(strona).opcje);
}

void TfrmGrPZestaw::WczytajCzcionke(const QString &strona)
{
    Polowa &p = polowa(strona);
    const QString nazwa = NazwaUstawienia(strona);
    const int n = nazwa.isEmpty() ? 0 : UstawieniaOpisowek::Czytaj(nazwa);
    // Zero or less means that no size is stored; the field is blanked so that the size of the
    // previous layout is not carried over.
    if (n <= 0) {
        p.cbFont->setCurrentIndex(-1);
        p.cbFont->setEditText(QString());
        return;
    }
    if (p.cbFont->currentText().trimmed() != QString::number(n))
        p.cbFont->setEditText(QString::number(n));
}

void TfrmGrPZestaw::ZapiszCzcionke(const QString &strona)
{
    const QString nazwa = NazwaUstawienia(strona);
    if (nazwa.isEmpty())
        return;
    bool ok = false;
    // Text that is not a positive whole number is stored as 0: "12" gives 12, while a blank field,
    // "abc" and "-3" give 0, which WczytajCzcionke later shows as blank.
    const int n = polowa(strona).cbFont->currentText().trimmed().toInt(&ok);
    UstawieniaOpisowek::Zapisz(nazwa, ok && n > 0 ? n : 0);
}

void TfrmGrPZestaw::PokazPanelKolejnosci()
{
    for (Polowa *p : {&D, &W}) {
        // isHidden tells whether the panel itself was hidden, whereas isVisible would also be
        // false on a tab that is not in front. Skipping a panel already shown keeps a later call
        // from resetting what the user ticked in it.
        if (!p->panelKolejnosci->isHidden())
            continue;
        p->panelKolejnosci->show();
        p->CheckBoxKolejnoscGrup->setChecked(true);
        p->CheckBoxKolejnoscJB->setChecked(false);
    }
}

void TfrmGrPZestaw::zrodloWlasne(Polowa &p)
{
    // With auto-exclusion off, a click on the ticked radio button unticks it; setting it again
    // makes a repeated click harmless to the choice.
    p.rbWlasne->setChecked(true);
    const QSignalBlocker b1(p.cbRB50G), b2(p.cbRB50P);
    p.cbRB50G->setChecked(false);
    p.cbRB50P->setChecked(false);
    p.cbPlanWyk->setEnabled(true);
}

// Runs after the click has changed the box. With the gmina box on and the powiat box off, a click
// on gmina unticks it, drugi is found off, and gmina is ticked again. With both on, the same click
// just leaves powiat.
void TfrmGrPZestaw::zrodloRb50(Polowa &p, QCheckBox *klikniety, QCheckBox *drugi)
{
    if (p.rbWlasne->isChecked()) {
        const QSignalBlocker b(p.rbWlasne);
        p.rbWlasne->setChecked(false);
    }
    // The plan option is greyed out for this source but keeps its tick; zrodloWlasne enables it
    // again.
    p.cbPlanWyk->setEnabled(false);
    // Under the Rb-50 source at least one of the two parts stays on.
    if (!drugi->isChecked()) {
        const QSignalBlocker b(klikniety);
        klikniety->setChecked(true);
    }
}

void TfrmGrPZestaw::kolejnoscKliknieta(Polowa &p)
{
    const int k = p.grupaKolejnosci->checkedId();
    // The paragraph options apply to orders 0 and 1; for 2 and 3 they are disabled but keep their
    // settings. The order is among the options behind the font setting's name, so the font field
    // is reloaded at the end.
    p.cbPar->setEnabled(k == 0 || k == 1);
    p.rgNazwaPar->setEnabled(p.cbPar->isChecked() && (k == 0 || k == 1));
    WczytajCzcionke(p.strona);
}

void TfrmGrPZestaw::paragrafyKlikniete(Polowa &p)
{
    const int k = p.grupaKolejnosci->checkedId();
    p.rgNazwaPar->setEnabled(p.cbPar->isChecked() && (k == 0 || k == 1));
    // The captions change lists while the ids stay, so the chosen order is not affected.
    for (int i = 0; i < 4; ++i)
        p.kolejnosc[i]->setText(QString::fromUtf8(p.cbPar->isChecked() ? kolejnosciZParagrafami[i] : kolejnosciBezParagrafow[i]));
}

namespace fmGrPZestaw {

void PokazGrPZestaw(const KontekstSesji &k)
{
    // The modules go with the window, however it ends.
    struct Zwolnij {
        // Holds the result of CreateDmGrPZestaw, so FreeDmGrPZestaw runs only after a successful
        // creation. The column module is destroyed regardless.
        bool dm = false;
        ~Zwolnij()
        {
            W2ZestawKolumnPar::ZniszczW2ZestawKolumnPar();
            if (dm)
                dmGrPZestaw::FreeDmGrPZestaw();
        }
    } zwolnij;
    // Declared after zwolnij, so on leaving the function the window is destroyed first and the
    // modules after it, and the window's destructor can still reach them.
    std::unique_ptr<TfrmGrPZestaw> okno;
    {
        // The inner block ends the busy cursor before the modal window is run.
        ui::BusyCursor kursor;
        zwolnij.dm = dmGrPZestaw::CreateDmGrPZestaw(k);
        W2ZestawKolumnPar::UtworzW2ZestawKolumnPar(k);
        try {
            okno = std::make_unique<TfrmGrPZestaw>(k);
        } catch (...) {
            ZDutils::ObsluzBladKomunikat(QStringLiteral("fmGrPZestaw.PokazGrPZestaw"),
                                         QStringLiteral("Błąd w trakcie tworzenia okna zestawień według opisówek."));
            return;
        }
    }
    PokazModalnie(*okno);
}

} // namespace fmGrPZestaw
