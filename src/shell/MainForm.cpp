/*
 * Builds the program's main window, with its header, eight tabs and launcher buttons, and turns
 * user actions into changes of the session period, the chosen unit and the rights. Launchers come
 * from a table: a click looks the launcher up by name, finds its opener in a registry and runs it,
 * with the unit's place kept, the list rebuilt and the rights set again around the call as its
 * flags ask. Choosing a period or logging in rebuilds the unit list first and sets the rights
 * afterwards, since the rights depend on the chosen unit. The session module must exist before the
 * window is created, while the unit list may be null and is checked at its uses. Errors from user
 * actions are mostly caught at the slot and shown there, so that they don't reach the Qt event
 * loop.
 */
#include "shell/MainForm.h"

#include "admin/NowyOkres.h"
#include "admin/fmZarzGrpJB.h"
#include "admin/KlasyfB.h"
#include "admin/fmSlownikSprCzast.h"
#include "admin/fmGrupyP.h"
#include "admin/fmZarzadzJB.h"
#include "admin/Param.h"
#include "core/Appex.h"
#include "core/Ask.h"
#include "core/Konfiguracja.h"
#include "core/ui/PokazModalnie.h"
#include "core/ui/SzerokoscListy.h"
#include "core/Main.h"
#include "core/RejestrOtwieraczy.h"
#include "core/UprawnieniaOkna.h"
#include "core/Users.h"
#include "shell/About.h"
#include "shell/TloGradientowe.h"
#include "core/ui/Nawigator.h"
#include "core/ZDutils/Komunikat.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/dmMainJB.h"
#include "core/schema/WersjaBazy.h"
#include "core/uOkresy.h"
#include "core/ui/uPomoc.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/FieldBinder.h"
#include "platform/ui/Application.h"
#include "platform/ui/BusyCursor.h"
#include "reports/framework/KontekstSesji.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/weryfikacja/PrzeliczanieBledow.h"
#include "reports/framework/weryfikacja/bladDMJB.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

using PrzyciskiGlowne::Przycisk;
using PrzyciskiGlowne::Zakladka;

namespace {

// The two-character line break looked for in launcher captions and in report remarks; both are
// turned to a single "\n" before a widget gets them.
const QString CRLF = QStringLiteral("\r\n");

// The tabs of pgMain, in their order.
enum StronaGlowna { sWykaz = 0, sSprawozdania, sRb3x, sDlug, sBilans, sWysylka, sNarzedzia, sZarzadzanie };

// Replaces whole CR LF pairs, so a text that already uses a lone "\n" comes back unchanged.
QString naLinieOknaGlownego(QString t)
{
    return t.replace(CRLF, QStringLiteral("\n"));
}

// Throws when there is no session module, so callers may use the reference unchecked. Helpers that
// must work without a session ask dmMainJB::dtmMainJB() themselves and test for null.
TdtmMainJB &sesja()
{
    TdtmMainJB *m = dmMainJB::dtmMainJB();
    if (!m)
        throw EDatabaseError(QStringLiteral("Brak modułu sesji bazy danych."));
    return *m;
}

// A field missing from the dataset gives an empty text, not an exception, so a caller can't tell a
// missing column from an empty one.
QString tekstOknaGlownego(const db::DataSet &ds, const char *pole)
{
    const db::Field *f = ds.findField(QLatin1String(pole));
    return f ? f->asString() : QString();
}

// A column of the installation's row (PARAMS); empty without one.
QString poleInstalacji(const char *pole)
{
    const TdtmMainJB *m = dmMainJB::dtmMainJB();
    // A closed or empty parameter query gives empty text. The comparisons with "10381", "12" and
    // "61" in daneUprawnienSesji then come out false.
    if (!m || !m->rxqrParams->active() || m->rxqrParams->isEmpty())
        return {};
    return tekstOknaGlownego(*m->rxqrParams, pole);
}

// The input of the launchers' enabling rules as the session has it now (the
// rights as read last; `zalogowany` as the login toggle says).
PrzyciskiGlowne::DaneUprawnien daneUprawnienSesji(bool zalogowany)
{
    // The configuration and installation values are filled for anyone. The rights, the period's
    // types and the unit are read only for a logged-in user; otherwise those members keep their
    // defaults.
    PrzyciskiGlowne::DaneUprawnien d;
    d.zalogowany = zalogowany;
    const TKonfiguracja &k = Konfiguracja();
    d.sprGrupy = k.SprGrupy;
    d.czastkowe = k.Czastkowe;
    d.eksportXlsx = k.EksportXlsx;
    d.otago = dmMainJB::JestEksportOtago();
    d.jst10381 = poleInstalacji("IDJST").trimmed() == QLatin1String("10381");
    d.wk12pk61 = poleInstalacji("WK") == QLatin1String("12") && poleInstalacji("PK") == QLatin1String("61");
    // Leaves before the calls that ask for the user's rights, which have a meaning only after
    // login.
    if (!zalogowany)
        return d;
    d.prawa = Users::PrawaUzytkownika();
    d.typyOkresu = UprawnieniaOkna::TypySprWOkresie();
    const TdtmMainJB *m = dmMainJB::dtmMainJB();
    // With the unit list closed or empty, grupa keeps its default; the rules are not told that a
    // group is chosen.
    if (m && m->rxqrJBObs->active() && !m->rxqrJBObs->isEmpty())
        d.grupa = tekstOknaGlownego(*m->rxqrJBObs, "TYP_JB") == QLatin1String("G");
    d.koniecOkresu = uOkresy::KoniecOkresu(dmMainJB::RokSesji(), dmMainJB::OkresSesji());
    d.jednostkaEdytowalna = UprawnieniaOkna::JednostkaEdytowalna();
    return d;
}

// The launcher opens its type's declaration of the session period's forms
// (those of 2008 or the earlier ones, where the type has both).
bool noweFormularze(const Przycisk &p)
{
    // A launcher that does not depend on the period counts as using the new forms, so callers can
    // hand the result straight to PrzyciskiGlowne::Otwieracz.
    return !p.formularzeOkresu || dmMainJB::JestOkresNowychFormularzy(PrzyciskiGlowne::Typ(p));
}

// The types the error recount covers, each with its box, in the recount's
// order (a type declared per period once).
struct TypPrzeliczania {
    QString typ;
    OpisTypuSprawozdania::PolePrzeliczania pole;
};
QList<TypPrzeliczania> typyPrzeliczania()
{
    // The first declaration of a code wins: if a type is declared once for older forms and once
    // for newer ones, the second is skipped by none_of. The list is built anew at each call, so
    // the boxes and the recount share one order.
    QList<TypPrzeliczania> l;
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
        if (o.przeliczanieBledow && std::none_of(l.cbegin(), l.cend(), [&](const TypPrzeliczania &t) { return t.typ == o.kod; }))
            l.append({o.kod, *o.przeliczanieBledow});
    // A stable sort keeps types with equal kolejnosc in the order of their declarations, which
    // makes the recount order repeatable.
    std::stable_sort(l.begin(), l.end(),
                     [](const TypPrzeliczania &a, const TypPrzeliczania &b) { return a.pole.kolejnosc < b.pole.kolejnosc; });
    return l;
}

// The error-recount boxes of no type: never recounted, never shown.
const struct {
    const char *kontrolka;
    const char *napis;
} polaPrzeliczaniaBezTypu[] = {{"chbNadwyzDefic", "nadwyżki/deficyty"}, {"chbDochUtrac", "dochody utracone"}};

} // namespace

// ---- creation -----------------------------------------------------------------------------------

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(Main::TytulOknaGlownego());
    // The openers must be registered before odswiezDostepnosc runs at the end of the constructor,
    // because a launcher without a registered opener is disabled.
    zarejestrujWbudowane();
    uPomoc::WlaczKlawiszPomocy();
    m_lista = dmMainJB::ListaJednostek();
    // The callback holds a plain this pointer in an object the window doesn't own, which is why
    // the destructor takes it back.
    if (m_lista)
        m_lista->PoZmianieJednostki = [this] { UstawUprawnienia(); };

    auto *srodek = new QWidget(this);
    setCentralWidget(srodek);
    // The layout is set on the central widget before zbudujNaglowek and zbudujDol are called,
    // because both add their panel through rodzic->layout().
    auto *l = new QVBoxLayout(srodek);
    l->setContentsMargins(0, 0, 0, 0);
    zbudujNaglowek(srodek);

    pgMain = new QTabWidget(srodek);
    pgMain->setObjectName(QStringLiteral("pgMain"));
    l->addWidget(pgMain, 1);
    const char *const tytuly[] = {"Wykaz jednostek", "Sprawozdania", "Rb-3x, 50, 27ZZ,ZN", "Dług publiczny",
                                  "Bilans", "Wysyłka/Import", "Narzędzia", "Zarządzanie"};
    const char *const nazwy[] = {"TabSheet1", "tsSprawozdania", "tsRb3x", "tsDlug", "tsBilans", "tsWysylka",
                                 "tsNarzedzia", "tsZarzadzanie"};
    // The loop index is a StronaGlowna value at the same time. The captions, the object names and
    // the enum must therefore keep the same order, and a new tab has to be added to each of them
    // and to the loop's limit.
    for (int i = 0; i < 8; ++i) {
        auto *strona = new QWidget(pgMain);
        strona->setObjectName(QLatin1String(nazwy[i]));
        pgMain->addTab(strona, QString::fromUtf8(tytuly[i]));
        switch (i) {
        case sWykaz: zbudujWykazJednostek(strona); break;
        case sNarzedzia: zbudujNarzedzia(strona); break;
        case sZarzadzanie: zbudujZarzadzanie(strona); break;
        default: {
            // Indexed by the tab number. Entry 0 only fills the place, because the unit list tab
            // has its own case; this branch is reached with 1 to 5.
            static const Zakladka zakladki[] = {Zakladka::WykazJednostek, Zakladka::Sprawozdania, Zakladka::Rb3x,
                                                Zakladka::DlugPubliczny, Zakladka::Bilans, Zakladka::WysylkaImport};
            auto *sl = new QHBoxLayout(strona);
            sl->addWidget(zbudujPrzyciski(zakladki[i], strona));
            sl->addWidget(zbudujSiatkeSprawozdan(strona), 1);
            break;
        }
        }
    }
    zbudujDol(srodek);

    connect(pgMain, &QTabWidget::currentChanged, this, [this](int i) {
        // Set while the code itself switches tabs, so that a switch made during set-up does not
        // store a unit or reload the reports.
        if (m_wypelnianie)
            return;
        try {
            // Leaving the unit list stores its current unit in the session before pgMainChange
            // runs, so that the reports read there are those of the newly chosen unit.
            if (m_poprzedniaStrona == sWykaz && i != sWykaz)
                TabSheet1Exit();
            m_poprzedniaStrona = i;
            pgMainChange();
        } catch (...) {
            // The exception is shown here because it must not leave a slot and pass through Qt's
            // event loop.
            ZDutils::ObsluzBlad(QStringLiteral("TMainForm.pgMainChange"), QString(), true, QString(), true);
        }
    });
    TdtmMainJB &s = sesja();
    // The header fields and the two choosers follow the session record through this signal. The
    // years are not queried again here (false), only listed again from the open query.
    connect(s.srcMemMain, &db::DataSource::dataSetChanged, this, [this] {
        odswiezNaglowek();
        odswiezWyborOkresu(false);
    });
    // Both signals lead to the same method: changed rows may need a new list of names, while a
    // mere move changes only the selected entry.
    connect(s.srcJBObs, &db::DataSource::dataSetChanged, this, &TMainForm::odswiezListeNazw);
    connect(s.srcJBObs, &db::DataSource::scrolled, this, &TMainForm::odswiezListeNazw);
    if (m_lista) {
        connect(m_lista->srcJBSprawaktDb, &db::DataSource::scrolled, this, &TMainForm::odswiezUwagi);
        connect(m_lista->srcJBSprawaktDb, &db::DataSource::dataSetChanged, this, &TMainForm::odswiezUwagi);
    }
    // The actions' update handlers run when the window is idle.
    auto *bezczynnosc = new QTimer(this);
    connect(bezczynnosc, &QTimer::timeout, this, &TMainForm::AktualizujAkcje);
    // Every 300 ms the signature buttons are set from the current state, so a change of report or
    // of login shows there without a signal of its own.
    bezczynnosc->start(300);

    // The switch is made with the handler muted, so the two things it would do, remembering the
    // previous tab and telling the list which tab is active, are done by hand just below.
    m_wypelnianie = true;
    pgMain->setCurrentIndex(sSprawozdania);
    m_wypelnianie = false;
    m_poprzedniaStrona = sSprawozdania;
    if (m_lista)
        m_lista->UstawStrone(TListaJednostek::Strona::Sprawozdania);
    odswiezNaglowek();
    odswiezWyborOkresu(true);
    // Comes after the tabs, the header and the bottom panel are built, since it walks the launcher
    // table and sets the buttons created from it.
    odswiezDostepnosc();
    resize(1100, 720);
    DopasujDoEkranu(*this);
    // Every chooser's dropped-down list shows its entries whole.
    SzerokoscListy::WszystkieListy();
}

TMainForm::~TMainForm()
{
    // The unit list can live on after the window; without this a later unit change would call into
    // a destroyed object.
    if (m_lista)
        m_lista->PoZmianieJednostki = nullptr;
}

void TMainForm::zarejestrujWbudowane()
{
    // The program's own openers, unless a test (or a subsystem) put its own.
    auto jesliBrak = [](const QString &nazwa, RejestrOtwieraczy::Otwieracz f, std::function<bool()> dostepny = {},
                        std::function<QString()> brak = {}) {
        // A name that is already registered is left alone, so an opener put in before the window
        // was created stays in force.
        if (!RejestrOtwieraczy::Jest(nazwa))
            RejestrOtwieraczy::Zarejestruj(nazwa, std::move(f), std::move(dostepny), std::move(brak));
    };
    jesliBrak(QStringLiteral("PrzeliczBledy"), [this](const ArgumentyOtwarcia &) { btnPrzeliczBledyClick(); });
    jesliBrak(QStringLiteral("Users.PokazUzytkownikow"), [](const ArgumentyOtwarcia &) { Users::PokazUzytkownikow(); });
    jesliBrak(QStringLiteral("About.PokazOProgramie"), [](const ArgumentyOtwarcia &) { About::PokazOProgramie(); });
    jesliBrak(QStringLiteral("uPomoc.PokazPomoc"), [](const ArgumentyOtwarcia &) { uPomoc::PokazPomoc(QString(), true); });
    jesliBrak(QStringLiteral("SprawdzAktualizacje"), [](const ArgumentyOtwarcia &) {
        // The address is read from the configuration at the click, and fromUserInput also accepts
        // one typed without a scheme.
        const QString adres = Konfiguracja().PathActuHTTP;
        if (!QDesktopServices::openUrl(QUrl::fromUserInput(adres)))
            ZDutils::KomunikatX(QStringLiteral("Nie udało się uruchomić przeglądarki internetowej. Aktualizacje programu są "
                                               "dostępne na stronie %1")
                                    .arg(adres),
                                ZDutils::KomunikatFlaga::Informacja | ZDutils::KomunikatFlaga::Ok);
    });
    // The ministry-system exporter is an outside program: its launcher is
    // enabled only when it is installed.
    auto eksporter = [] {
        // Worked out at each call, so the launch, the availability test and the message use the
        // same path and follow a changed PathMain.
        const QString glowny = QDir::fromNativeSeparators(Konfiguracja().PathMain);
#ifdef Q_OS_WIN
        return QDir(glowny).filePath(QStringLiteral("EksportBestia.exe"));
#else
        return QDir(glowny).filePath(QStringLiteral("EksportBestia"));
#endif
    };
    jesliBrak(QStringLiteral("EksportBestia"), [eksporter](const ArgumentyOtwarcia &) {
        // The ministry-system exporter: the user's identifier, then " 0,"; run
        // from the folder above the program's main folder and not waited for.
        const QString glowny = QDir::fromNativeSeparators(Konfiguracja().PathMain);
        const QString program = eksporter();
        // Finds the slash before the last folder name, ignoring one trailing slash.
        // "C:/Prog/Main/" and "C:/Prog/Main" both give position 7, so the working folder becomes
        // "C:/Prog".
        const int ukosnik = glowny.endsWith(QLatin1Char('/')) ? glowny.chopped(1).lastIndexOf(QLatin1Char('/'))
                                                               : glowny.lastIndexOf(QLatin1Char('/'));
        // With no slash (-1), or with one at the very start (0), there is no folder above to name,
        // and the main folder itself is used.
        const QString folder = ukosnik > 0 ? glowny.left(ukosnik) : glowny;
        // A detached process goes on after this program ends; only a failure to start it is
        // reported here.
        if (!QProcess::startDetached(program, {Users::PodajIdUzytkownika(), QStringLiteral("0,")}, folder))
            ZDutils::KomunikatX(QStringLiteral("Nie udało się uruchomić programu eksportu: %1").arg(QDir::toNativeSeparators(program)),
                                ZDutils::KomunikatFlaga::Blad | ZDutils::KomunikatFlaga::Ok);
    }, [eksporter] { return QFileInfo(eksporter()).isExecutable(); },
              [eksporter] {
                  return QStringLiteral("Nie zainstalowano programu eksportu: %1").arg(QDir::toNativeSeparators(eksporter()));
              });
    jesliBrak(QStringLiteral("NowyOkres.OtworzNowyOkres"), [](const ArgumentyOtwarcia &) { NowyOkres::OtworzNowyOkres(false); });
    jesliBrak(QStringLiteral("Param.PokazParametry"), [](const ArgumentyOtwarcia &a) { Param::PokazParametry(a.podtyp); });
    jesliBrak(QStringLiteral("fmZarzadzJB.ZarzadzanieJednostkami"),
              [](const ArgumentyOtwarcia &) { fmZarzadzJB::ZarzadzanieJednostkami(); });
    jesliBrak(QStringLiteral("fmZarzGrpJB.ZarzadzanieGrupami"), [](const ArgumentyOtwarcia &) { fmZarzGrpJB::ZarzadzanieGrupami(); });
    jesliBrak(QStringLiteral("fmSlownikSprCzast.PokazSlownikSprCzast"),
              [](const ArgumentyOtwarcia &) { fmSlownikSprCzast::PokazSlownikSprCzast(); });
    jesliBrak(QStringLiteral("KlasyfB.PokazKlasyfikacjeBudzetowa"), [](const ArgumentyOtwarcia &) { KlasyfB::PokazKlasyfikacjeBudzetowa(); });
    jesliBrak(QStringLiteral("fmGrupyP.PokazGrupyParagrafow"), [](const ArgumentyOtwarcia &) { fmGrupyP::PokazGrupyParagrafow(); });
}

void TMainForm::zbudujNaglowek(QWidget *rodzic)
{
    auto *tlo = new TTloGradientowe({QColor(0xff, 0xff, 0xff), QColor(0xe8, 0xef, 0xf8), QColor(0xb9, 0xcd, 0xe5)}, rodzic);
    tlo->setObjectName(QStringLiteral("PanelNaglowka"));
    rodzic->layout()->addWidget(tlo);
    auto *g = new QGridLayout(tlo);
    g->setContentsMargins(8, 6, 8, 6);

    Label1 = new QLabel(QStringLiteral("O&perator"), tlo);
    Label1->setObjectName(QStringLiteral("Label1"));
    // QLabel has no click signal, so the window watches the label's mouse events in eventFilter
    // and counts the presses there.
    Label1->installEventFilter(this);
    g->addWidget(Label1, 0, 0);
    ActiveUser = new QLineEdit(tlo);
    ActiveUser->setObjectName(QStringLiteral("ActiveUser"));
    ActiveUser->setMaxLength(30);
    ActiveUser->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Makes the "&" in the caption work: Alt+P moves the focus to the user name.
    Label1->setBuddy(ActiveUser);
    g->addWidget(ActiveUser, 0, 1);
    SetUser = new QToolButton(tlo);
    SetUser->setObjectName(QStringLiteral("SetUser"));
    SetUser->setCheckable(true);
    SetUser->setText(QStringLiteral("Zaloguj"));
    SetUser->setToolTip(QStringLiteral("Aktualny użytkownik"));
    g->addWidget(SetUser, 0, 2);
    // clicked comes from the user's action and not from setChecked, so SetUserClick and
    // ActiveUserChange can release the button without starting another login or logout.
    connect(SetUser, &QToolButton::clicked, this, [this] {
        try {
            SetUserClick();
        } catch (...) {
            ZDutils::ObsluzBlad(QStringLiteral("TMainForm.SetUserClick"), QString(), true, QString(), true);
        }
    });
    // textEdited is sent for typing but not for setText or clear, so filling in the name at the
    // start or emptying it at logout does not count as the user changing it.
    connect(ActiveUser, &QLineEdit::textEdited, this, &TMainForm::ActiveUserChange);
    connect(ActiveUser, &QLineEdit::returnPressed, this, [this] {
        // Enter works like pressing the login button. As setChecked sends no clicked signal,
        // SetUserClick has to be called explicitly.
        SetUser->setChecked(true);
        try {
            SetUserClick();
        } catch (...) {
            ZDutils::ObsluzBlad(QStringLiteral("TMainForm.ActiveUserKeyPress"), QString(), true, QString(), true);
        }
    });

    g->addWidget(new QLabel(QStringLiteral("Rok"), tlo), 0, 3);
    lcRok = new QComboBox(tlo);
    lcRok->setObjectName(QStringLiteral("lcRok"));
    g->addWidget(lcRok, 0, 4);
    g->addWidget(new QLabel(QStringLiteral("Okres"), tlo), 0, 5);
    lcOkres = new QComboBox(tlo);
    lcOkres->setObjectName(QStringLiteral("lcOkres"));
    lcOkres->setMinimumContentsLength(12);
    g->addWidget(lcOkres, 0, 6);
    // activated is sent for a choice made by the user, not when the choosers are refilled, so
    // odswiezWyborOkresu can't start another period change through it.
    connect(lcRok, &QComboBox::activated, this, [this](int i) {
        try {
            WybierzRok(i);
        } catch (...) {
            ZDutils::ObsluzBlad(QStringLiteral("TMainForm.lcRokClick"), QString(), true, QString(), true);
        }
    });
    connect(lcOkres, &QComboBox::activated, this, [this](int i) {
        try {
            WybierzOkres(i);
        } catch (...) {
            ZDutils::ObsluzBlad(QStringLiteral("TMainForm.lcRokClick"), QString(), true, QString(), true);
        }
    });
    // The header's launchers have fixed cells in the grid, so they are picked from the table by
    // control name instead of being added in a row by zbudujPrzyciski.
    for (const Przycisk &p : PrzyciskiGlowne::Przyciski())
        if (p.zakladka == Zakladka::Naglowek && p.kontrolka == QLatin1String("BtnAddKwart2"))
            g->addWidget(utworzPrzycisk(p, tlo), 0, 7);

    auto pole = [tlo](const char *nazwa) {
        auto *e = new QLineEdit(tlo);
        e->setObjectName(QLatin1String(nazwa));
        e->setReadOnly(true);
        return e;
    };
    auto *jst = new QHBoxLayout;
    jst->addWidget(new QLabel(QStringLiteral("Województwo"), tlo));
    jst->addWidget(edWojewodztwo = pole("edWojewodztwo"));
    jst->addWidget(new QLabel(QStringLiteral("Powiat"), tlo));
    jst->addWidget(edPowiat = pole("edPowiat"));
    jst->addWidget(new QLabel(QStringLiteral("Gmina"), tlo));
    jst->addWidget(edGmina = pole("edGmina"));
    jst->addWidget(edTypGminy = pole("edTypGminy"));
    g->addLayout(jst, 1, 0, 1, 8);

    auto *jednostka = new QHBoxLayout;
    jednostka->addWidget(new QLabel(QStringLiteral("Jednostka dostarczająca sprawozdania"), tlo));
    auto *nawigator = new TNawigator(sesja().srcJBObs, TNawigator::Ruch, tlo);
    nawigator->setObjectName(QStringLiteral("NavigJB"));
    // "↻" reads the units and the chosen unit's reports anew from the
    // database (what other workstations added, saved, approved or sent
    // shows at once), the chosen unit kept.
    nawigator->odswiez = [this] {
        // The place is kept before the rebuild and looked for after it, because reopening the
        // query gives new rows in which the old row number may belong to another unit.
        ZapamietajJednostke();
        dmMainJB::OdswiezListeJednostek();
        PrzywrocJednostke();
        odswiezDaneAdresowe();
    };
    jednostka->addWidget(nawigator);
    lcNazwajedn = new QComboBox(tlo);
    lcNazwajedn->setObjectName(QStringLiteral("lcNazwajedn"));
    lcNazwajedn->setMinimumContentsLength(40);
    connect(lcNazwajedn, &QComboBox::activated, this, [](int i) {
        db::Query *q = sesja().rxqrJBObs;
        // Entries count from 0 and records from 1, so entry 0 is record 1. The index is checked
        // against the query as well, as the chooser is filled from it at another moment.
        if (q->active() && i >= 0 && i < q->recordCount())
            q->setRecNo(i + 1);
    });
    jednostka->addWidget(lcNazwajedn, 1);
    g->addLayout(jednostka, 2, 0, 1, 8);

    auto *wersje = new QVBoxLayout;
    LblVer = new QLabel(tlo);
    LblVer->setObjectName(QStringLiteral("LblVer"));
    LblVerB = new QLabel(tlo);
    LblVerB->setObjectName(QStringLiteral("LblVerB"));
    wersje->addWidget(LblVer);
    wersje->addWidget(LblVerB);
    g->addLayout(wersje, 0, 9, 2, 1);
    for (const Przycisk &p : PrzyciskiGlowne::Przyciski())
        if (p.zakladka == Zakladka::Naglowek && p.kontrolka == QLatin1String("RxSpeedButton1"))
            g->addWidget(utworzPrzycisk(p, tlo), 2, 9);
    // The empty column 8 takes up the spare width and keeps the version labels in column 9 at the
    // right edge.
    g->setColumnStretch(8, 1);
}

void TMainForm::zbudujWykazJednostek(QWidget *strona)
{
    auto *l = new QVBoxLayout(strona);
    auto *naglowek = new QLabel(QStringLiteral("Jednostki dostarczające sprawozdania"), strona);
    QFont f = naglowek->font();
    f.setBold(true);
    naglowek->setFont(f);
    l->addWidget(naglowek);
    GridJB = new db::DataGrid(sesja().srcJBObs, strona);
    GridJB->setObjectName(QStringLiteral("GridJB"));
    GridJB->setReadOnly(true);
    GridJB->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridJB->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(GridJB, &QAbstractItemView::doubleClicked, this, &TMainForm::GridJBDblClick);
    l->addWidget(GridJB, 1);

    auto *szukaj = new QHBoxLayout;
    szukaj->addWidget(new QLabel(QStringLiteral("Szukaj ..."), strona));
    auto edycja = [strona, szukaj, this](const char *nazwa, const QString &podpowiedz) {
        auto *e = new QLineEdit(strona);
        e->setObjectName(QLatin1String(nazwa));
        e->setPlaceholderText(podpowiedz);
        // Lets eventFilter empty the search edit when the focus leaves it.
        e->installEventFilter(this);
        szukaj->addWidget(e);
        return e;
    };
    edLocJB = edycja("edLocJB", QStringLiteral("nazwa"));
    edLocReg = edycja("edLocReg", QStringLiteral("REGON"));
    edLocJBid = edycja("edLocJBid", QStringLiteral("identyfikator"));
    // With textEdited, the clearing done in eventFilter does not start a search. An empty search
    // goes to the first row, so otherwise leaving the edit would lose the row just found.
    connect(edLocJB, &QLineEdit::textEdited, this, &TMainForm::edLocJBChange);
    connect(edLocReg, &QLineEdit::textEdited, this, &TMainForm::edLocRegChange);
    connect(edLocJBid, &QLineEdit::textEdited, this, &TMainForm::edLocJBidChange);
    btnFiltry = new QToolButton(strona);
    btnFiltry->setObjectName(QStringLiteral("btnFiltry"));
    btnFiltry->setText(QStringLiteral("Filtry"));
    btnFiltry->setCheckable(true);
    szukaj->addWidget(btnFiltry);
    l->addLayout(szukaj);

    panelFiltry = new QFrame(strona);
    panelFiltry->setObjectName(QStringLiteral("panelFiltry"));
    panelFiltry->setFrameShape(QFrame::StyledPanel);
    panelFiltry->setVisible(false);
    // The panel is shown and hidden by the button's state alone; Button1Click closes it by
    // releasing the button.
    connect(btnFiltry, &QToolButton::toggled, panelFiltry, &QWidget::setVisible);
    auto *fl = new QGridLayout(panelFiltry);
    fl->addWidget(new QLabel(QStringLiteral("Pokaż jednostki, które:"), panelFiltry), 0, 0, 1, 2);
    chkNazwa = new QCheckBox(QStringLiteral("mają w nazwie:"), panelFiltry);
    chkNazwa->setObjectName(QStringLiteral("chkNazwa"));
    edNazwa = new QLineEdit(panelFiltry);
    edNazwa->setObjectName(QStringLiteral("edNazwa"));
    chkNazwaS = new QCheckBox(QStringLiteral("mają w skróconej nazwie:"), panelFiltry);
    chkNazwaS->setObjectName(QStringLiteral("chkNazwaS"));
    edNazwaS = new QLineEdit(panelFiltry);
    edNazwaS->setObjectName(QStringLiteral("edNazwaS"));
    fl->addWidget(chkNazwa, 1, 0);
    fl->addWidget(edNazwa, 1, 1);
    fl->addWidget(chkNazwaS, 2, 0);
    fl->addWidget(edNazwaS, 2, 1);
    auto *porzadek = new QGroupBox(QStringLiteral("Uporządkowanie"), panelFiltry);
    porzadek->setObjectName(QStringLiteral("rgSortowanie"));
    auto *pl = new QVBoxLayout(porzadek);
    for (const char *napis : {"typ - identyfikator", "typ - nazwa", "typ - nazwa skrócona"}) {
        auto *r = new QRadioButton(QString::fromUtf8(napis), porzadek);
        pl->addWidget(r);
        // The position in this list is the sort value: 0 for the identifier, 1 for the name, 2 for
        // the short name. The captions above must stay in that order, since Button1Click stores
        // the index.
        rgSortowanie << r;
    }
    const int sort = Konfiguracja().ListaJBSort;
    // A stored value outside 0 to 2 selects the first order, so one button is checked whatever the
    // settings hold.
    rgSortowanie.value(sort >= 0 && sort < 3 ? sort : 0)->setChecked(true);
    fl->addWidget(porzadek, 0, 2, 3, 1);
    Button1 = new QPushButton(QStringLiteral("Zastosuj"), panelFiltry);
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, [this] {
        try {
            Button1Click();
        } catch (...) {
            ZDutils::ObsluzBlad(QStringLiteral("TMainForm.Button1Click"), QString(), true, QString(), true);
        }
    });
    fl->addWidget(Button1, 3, 2);
    l->addWidget(panelFiltry);
}

QPushButton *TMainForm::utworzPrzycisk(const Przycisk &p, QWidget *rodzic)
{
    auto *b = new QPushButton(naLinieOknaGlownego(p.napis), rodzic);
    b->setObjectName(p.kontrolka);
    // A launcher hidden here appears when the rights show it, or, for btnFunSpec and btnBilMap,
    // after the repeated clicks counted further down.
    if (p.ukrytyNaStarcie)
        b->setVisible(false);
    // The name is copied into the slot instead of a reference to the table's entry;
    // UruchomPrzycisk looks the entry up again at the click.
    const QString nazwa = p.kontrolka;
    connect(b, &QPushButton::clicked, this, [this, nazwa] { UruchomPrzycisk(nazwa); });
    // Registers the button under its control name. The rights, the tooltips and the start of an
    // opener reach it through this map, so a name must be unique in the table.
    m_przyciski.insert(p.kontrolka, b);
    return b;
}

QWidget *TMainForm::zbudujPrzyciski(Zakladka z, QWidget *rodzic)
{
    auto *panel = new QWidget(rodzic);
    auto *l = new QVBoxLayout(panel);
    l->setContentsMargins(0, 0, 0, 0);
    // Group boxes made so far, by title. A box is created at the first launcher that names it, so
    // the table's order sets both the order of the boxes and the launchers in them.
    QHash<QString, QGroupBox *> grupy;
    for (const Przycisk &p : PrzyciskiGlowne::Przyciski()) {
        if (p.zakladka != z)
            continue;
        QWidget *cel = panel;
        QBoxLayout *cl = l;
        if (!p.grupa.isEmpty()) {
            QGroupBox *g = grupy.value(p.grupa);
            if (!g) {
                g = new QGroupBox(p.grupa, panel);
                new QVBoxLayout(g);
                l->addWidget(g);
                grupy.insert(p.grupa, g);
                // This group is remembered and watched for double clicks, which grpLDblClick
                // counts.
                if (p.grupa == QStringLiteral("Bilans łączny")) {
                    grpL = g;
                    g->setObjectName(QStringLiteral("grpL"));
                    g->installEventFilter(this);
                }
            }
            cel = g;
            // The cast holds because the boxes taken from the map were given a QVBoxLayout when
            // they were created above.
            cl = static_cast<QBoxLayout *>(g->layout());
        }
        // Puts the label directly above this launcher. UstawUprawnienia later hides it when
        // neither BtnInpP nor BtnInpU is shown.
        if (p.kontrolka == QLatin1String("BtnInpP")) {
            Label10 = new QLabel(QStringLiteral("Półr."), cel);
            Label10->setObjectName(QStringLiteral("Label10"));
            cl->addWidget(Label10);
        }
        cl->addWidget(utworzPrzycisk(p, cel));
    }
    l->addStretch();
    return panel;
}

QWidget *TMainForm::zbudujSiatkeSprawozdan(QWidget *rodzic)
{
    auto *panel = new QWidget(rodzic);
    auto *l = new QVBoxLayout(panel);
    l->setContentsMargins(0, 0, 0, 0);
    // The report grids share one data source, so they show the same rows and the same current
    // report. Without a unit list the grid gets no source.
    auto *siatka = new db::DataGrid(m_lista ? m_lista->srcJBSprawaktDb : nullptr, panel);
    // Numbers the grids from 1 in the order they are built: the list is still empty for the first,
    // which becomes GridSprawozdania1.
    siatka->setObjectName(QStringLiteral("GridSprawozdania%1").arg(siatkiSprawozdan.size() + 1));
    siatka->setReadOnly(true);
    siatka->setSelectionBehavior(QAbstractItemView::SelectRows);
    siatka->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(siatka, &QAbstractItemView::doubleClicked, this, &TMainForm::BtnOpenSprawClick);
    l->addWidget(siatka, 1);
    siatkiSprawozdan << siatka;
    auto *uwagi = new QGroupBox(QStringLiteral("Uwagi"), panel);
    auto *ul = new QVBoxLayout(uwagi);
    auto *memo = new QPlainTextEdit(uwagi);
    memo->setReadOnly(true);
    memo->setMaximumHeight(70);
    ul->addWidget(memo);
    // Each report tab has a remarks box of its own; odswiezUwagi writes the same text to them all,
    // so it needn't know which tab is open.
    memoUwag << memo;
    l->addWidget(uwagi);
    return panel;
}

void TMainForm::zbudujNarzedzia(QWidget *strona)
{
    auto *l = new QHBoxLayout(strona);
    QWidget *przyciski = zbudujPrzyciski(Zakladka::Narzedzia, strona);
    l->addWidget(przyciski);
    // The error recount's boxes join its group.
    QGroupBox *grupa = nullptr;
    // The group is recognised by its title, so this text must equal the group name in the launcher
    // table letter for letter. If none matches, no recount boxes are made and TypyDoPrzeliczenia
    // returns an empty list.
    for (QGroupBox *g : przyciski->findChildren<QGroupBox *>())
        if (g->title() == QStringLiteral("Przeliczanie błędów dla aktualnych sprawozdań"))
            grupa = g;
    if (grupa) {
        grupa->setObjectName(QStringLiteral("grpPrzeliczanie"));
        auto *pola = new QGridLayout;
        int i = 0;
        auto dodajPole = [&](const QString &kontrolka, const QString &napis, bool widoczne, const QString &typ) {
            auto *c = new QCheckBox(napis, grupa);
            c->setObjectName(kontrolka);
            // Hidden boxes are checked too, so a type whose box is not shown is recounted unless
            // btnOdznaczAll has cleared it.
            c->setChecked(true);
            c->setVisible(widoczne);
            c->setProperty("typSprawozdania", typ);
            polaPrzeliczania.insert(kontrolka, c);
            if (widoczne) {
                // Two boxes to a row, counting only the visible ones: the third has i = 2 and goes
                // to row 1, column 0. Hidden boxes take no cell and leave no gap.
                pola->addWidget(c, i / 2, i % 2);
                ++i;
            }
        };
        for (const TypPrzeliczania &t : typyPrzeliczania())
            dodajPole(t.pole.pole, t.pole.napis, t.pole.widoczne, t.typ);
        for (const auto &p : polaPrzeliczaniaBezTypu)
            dodajPole(QLatin1String(p.kontrolka), QString::fromUtf8(p.napis), false, QString());
        static_cast<QBoxLayout *>(grupa->layout())->addLayout(pola);
    }
    l->addStretch(1);
}

void TMainForm::zbudujZarzadzanie(QWidget *strona)
{
    auto *l = new QHBoxLayout(strona);
    l->addWidget(zbudujPrzyciski(Zakladka::Zarzadzanie, strona));
    auto *adres = new QGroupBox(QStringLiteral("Dane adresowe JST"), strona);
    adres->setObjectName(QStringLiteral("grpAdres"));
    auto *fl = new QFormLayout(adres);
    // Without the unit list there is no address source to bind to, and m_adres is not set here;
    // the code that uses it tests it for null.
    if (m_lista) {
        m_adres = new db::FieldBinder(m_lista->srcJstDop, this);
        const struct {
            const char *etykieta;
            const char *pole;
        } pola[] = {
            {"Urząd:", "URZAD"},           {"Miejscowość:", "MIEJSC"},   {"Ulica i nr:", "ULICA"},
            {"Kod Poczt.:", "KODPOCZ"},    {"Poczta:", "POCZTA"},        {"Osoba do kontaktu:", "KONTAKT"},
            {"Telefon (centrala)", "TELEFON"}, {"Fax:", "FAKS"},         {"Telefon/fax 2:", "TELFAX"},
            {"Email:", "EMAIL"},
        };
        for (const auto &p : pola) {
            auto *e = new QLineEdit(adres);
            // The object name joins "ed" and the column, for example "edURZAD".
            e->setObjectName(QStringLiteral("ed") + QLatin1String(p.pole));
            m_adres->bind(e, QLatin1String(p.pole));
            fl->addRow(QString::fromUtf8(p.etykieta), e);
        }
        auto *memo = new QPlainTextEdit(adres);
        memo->setObjectName(QStringLiteral("memoUWAGI"));
        memo->setMaximumHeight(90);
        m_adres->bind(memo, QStringLiteral("UWAGI"));
        fl->addRow(naLinieOknaGlownego(QStringLiteral("Domyślny adresat\r\nsprawozdań:")), memo);
    }
    l->addWidget(adres, 1);
}

void TMainForm::zbudujDol(QWidget *rodzic)
{
    auto *panel = new QWidget(rodzic);
    panel->setObjectName(QStringLiteral("PanelDolny"));
    auto *l = new QHBoxLayout(panel);
    for (const Przycisk &p : PrzyciskiGlowne::Przyciski())
        if (p.zakladka == Zakladka::Dol)
            l->addWidget(utworzPrzycisk(p, panel));
    // The stretch goes in after the first two launchers of the bottom panel and pushes the rest to
    // the right.
    l->insertStretch(2, 1);
    rodzic->layout()->addWidget(panel);
}

// ---- the program's start --------------------------------------------------------------------------

void TMainForm::PrzygotujPoStarcie()
{
    // Brings the window to its state before login: the reports tab is active, the reports are read
    // and the launchers are disabled until UstawUprawnienia enables them.
    ustawEtykietyWersji();
    m_wypelnianie = true;
    pgMain->setCurrentIndex(sSprawozdania);
    m_wypelnianie = false;
    m_poprzedniaStrona = sSprawozdania;
    if (m_lista) {
        m_lista->UstawStrone(TListaJednostek::Strona::Sprawozdania);
        m_lista->OdswiezBiezaceSprawozdania();
    }
    WylaczPrzyciski();
}

void TMainForm::ZalogujPrzyStarcie(const QString &uzytkownik)
{
    // Follows the same path as a login by hand. Neither setText nor setChecked sets off the slots
    // connected above, so SetUserClick runs exactly once, by the call here.
    ActiveUser->setText(uzytkownik);
    SetUser->setChecked(true);
    SetUserClick();
}

void TMainForm::PoZalogowaniu()
{
    // The years are queried again as well, then the unit list is rebuilt, and after that the
    // cursor is moved in the new rows.
    odswiezWyborOkresu(true);
    dmMainJB::OdswiezListeJednostek();
    db::Query *q = sesja().rxqrJBObs;
    // Goes to the first row of type "J", so the session starts at a single unit and not at a
    // group, whose rows have "G". If there is none, the result of locate is not used.
    if (q->active())
        q->locate(QStringLiteral("TYP_JB"), QStringLiteral("J"));
    if (QPushButton *b = przycisk(QStringLiteral("btnBilWeryf")))
        b->setText(b->text().replace(QLatin1Char(' '), QLatin1Char('\n')));
    // When another tab was open, this runs the tab handler as a click would; when the tab is
    // already active, Qt sends no signal.
    pgMain->setCurrentIndex(sSprawozdania);
}

void TMainForm::ustawEtykietyWersji()
{
    const TKonfiguracja &k = Konfiguracja();
    // The letter after the version number tells the database kind: "i" when IsInterbase() is true,
    // "p" otherwise.
    LblVer->setText(QStringLiteral("Wersja: ") + Main::WersjaProgramu() + (IsInterbase() ? QStringLiteral("i") : QStringLiteral("p"))
                    + QStringLiteral(" build: ") + About::NumerKompilacji() + QLatin1Char('\n') + QLatin1Char('(')
                    + k.DataKompilacji + QLatin1Char(')'));
    // The version kept in the configuration is used when there is one; WersjaBazy() is called only
    // when it is empty.
    LblVerB->setText(QStringLiteral("baza: ") + (k.WersjaBazy.isEmpty() ? WersjaBazy() : k.WersjaBazy));
}

bool TMainForm::IsInterbase() const
{
    const TdtmMainJB *m = dmMainJB::dtmMainJB();
    return m && m->IsInterbase();
}

// ---- header data and choosers ------------------------------------------------------------------------

void TMainForm::odswiezNaglowek()
{
    const db::MemTable *m = sesja().MemMain;
    // With the session record closed or empty, the fields are cleared, so that they don't keep the
    // names of an earlier unit.
    const bool jest = m->active() && !m->isEmpty();
    edWojewodztwo->setText(jest ? tekstOknaGlownego(*m, "Wojewodztwo") : QString());
    edPowiat->setText(jest ? tekstOknaGlownego(*m, "Powiat") : QString());
    edGmina->setText(jest ? tekstOknaGlownego(*m, "Gmina") : QString());
    edTypGminy->setText(jest ? tekstOknaGlownego(*m, "TblTypNgmL") : QString());
    // A long name shows its beginning.
    for (QLineEdit *e : {edWojewodztwo, edPowiat, edGmina, edTypGminy})
        e->setCursorPosition(0);
}

// Fills both choosers from their queries and selects the session's year and period. ponownieLata
// asks for the years to be queried again, which is needed when the user or the set of years may
// have changed.
void TMainForm::odswiezWyborOkresu(bool ponownieLata)
{
    TdtmMainJB &s = sesja();
    // The query is closed only when it can be opened again; without a database or a connection the
    // years already read stay listed.
    if (ponownieLata && s.rxqrROK->database() && s.DB_JB->connected()) {
        s.rxqrROK->close();
        s.rxqrROK->open();
    }
    // Clearing and filling change the current entry several times; the blockers keep these steps
    // from reaching any slot.
    const QSignalBlocker b1(lcRok);
    const QSignalBlocker b2(lcOkres);
    const QString rok = dmMainJB::RokSesji();
    lcRok->clear();
    if (s.rxqrROK->active()) {
        const int pRok = s.rxqrROK->fieldByName(QStringLiteral("ROK")).index();
        const int pPelny = s.rxqrROK->fieldByName(QStringLiteral("RokFull")).index();
        // The full form of the year is shown and the trimmed ROK value is kept as the item's data.
        // WybierzRok writes that value to the session record, and the selection below is found by
        // it.
        for (int r = 0; r < s.rxqrROK->recordCount(); ++r)
            lcRok->addItem(s.rxqrROK->rowValue(r, pPelny).toString(), s.rxqrROK->rowValue(r, pRok).toString().trimmed());
    }
    // findData returns -1 for a year that isn't listed, which leaves the chooser with nothing
    // selected. Both sides are trimmed, as padding would make equal years differ.
    lcRok->setCurrentIndex(lcRok->findData(rok.trimmed()));
    lcOkres->clear();
    if (s.rxqrOkresD->active()) {
        const int pTekst = s.rxqrOkresD->fieldByName(QStringLiteral("OkresTekst")).index();
        const int pZam = s.rxqrOkresD->fieldByName(QStringLiteral("OPZAM")).index();
        for (int r = 0; r < s.rxqrOkresD->recordCount(); ++r)
            lcOkres->addItem(s.rxqrOkresD->rowValue(r, pTekst).toString(), s.rxqrOkresD->rowValue(r, pZam).toString());
    }
    // The period is matched by the session's OkresOkres2, which lcRokClick fills from the same
    // OPZAM column that serves as the item data.
    const QString opZam = s.MemMain->active() && !s.MemMain->isEmpty() ? tekstOknaGlownego(*s.MemMain, "OkresOkres2") : QString();
    lcOkres->setCurrentIndex(lcOkres->findData(opZam));
}

void TMainForm::odswiezListeNazw()
{
    const db::Query *q = sesja().rxqrJBObs;
    const QSignalBlocker b(lcNazwajedn);
    if (!q->active()) {
        lcNazwajedn->clear();
        return;
    }
    // The names are listed again only when the rows changed.
    const int pNazwa = q->fieldByName(QStringLiteral("NAZWA")).index();
    // A different count settles it at once; otherwise the names are compared row by row up to the
    // first difference. A plain move through the units therefore leaves the entries as they are.
    bool teSame = lcNazwajedn->count() == q->recordCount();
    for (int r = 0; teSame && r < q->recordCount(); ++r)
        teSame = lcNazwajedn->itemText(r) == q->rowValue(r, pNazwa).toString();
    if (!teSame) {
        lcNazwajedn->clear();
        for (int r = 0; r < q->recordCount(); ++r)
            lcNazwajedn->addItem(q->rowValue(r, pNazwa).toString());
    }
    // Turns a record number counted from 1 into an entry counted from 0: record 5 selects entry 4.
    // An empty list selects nothing.
    lcNazwajedn->setCurrentIndex(q->isEmpty() ? -1 : q->recNo() - 1);
}

void TMainForm::odswiezUwagi()
{
    // Stays empty when no report is current, so the remarks of the previous report are cleared.
    QString uwagi;
    if (m_lista && m_lista->srcJBSprawaktDb->dataSet()) {
        const db::DataSet *t = m_lista->srcJBSprawaktDb->dataSet();
        if (t->active() && !t->isEmpty())
            uwagi = tekstOknaGlownego(*t, "Uwagi");
    }
    uwagi.replace(CRLF, QStringLiteral("\n"));
    // A box that already shows the text is left alone, because setPlainText would put its cursor
    // and scroll position back to the start.
    for (QPlainTextEdit *m : memoUwag)
        if (m->toPlainText() != uwagi)
            m->setPlainText(uwagi);
}

// ---- period choice ----------------------------------------------------------------------------------

void TMainForm::WybierzRok(int indeks)
{
    if (indeks < 0 || indeks >= lcRok->count())
        return;
    {
        const QSignalBlocker b(lcRok);
        lcRok->setCurrentIndex(indeks);
    }
    // The chooser writes the year into the session record.
    db::MemTable *m = sesja().MemMain;
    // The record stays in editing after this method's own change; lcRokClick reads the year from
    // it, adds the period and posts both together.
    m->edit();
    m->fieldByName(QStringLiteral("ROK")).setValue(lcRok->itemData(indeks).toString());
    lcRokClick(lcRok);
}

void TMainForm::WybierzOkres(int indeks)
{
    if (indeks < 0 || indeks >= lcOkres->count())
        return;
    {
        const QSignalBlocker b(lcOkres);
        lcOkres->setCurrentIndex(indeks);
    }
    lcRokClick(lcOkres);
}

// Carries a year or period choice through to the session record, the unit list and the rights.
// nadawca tells which chooser was used; for any other object nothing happens.
void TMainForm::lcRokClick(QObject *nadawca)
{
    TdtmMainJB &s = sesja();
    db::MemTable *m = s.MemMain;
    db::Query *okresy = s.rxqrOkresD;
    int wiersz = -1;
    if (nadawca == lcRok) {
        // The new year's periods, from the first one.
        if (!m->isEditing())
            m->edit();
        // The period query takes the year as a parameter, so it must be closed, given the new year
        // and opened again. This comes before a row is chosen, since the choice is made among the
        // new rows.
        okresy->close();
        okresy->paramByName(QStringLiteral("ROK")).setAsString(m->fieldByName(QStringLiteral("ROK")).asString());
        okresy->open();
        // The first period of the year is taken; -1, for a year without periods, skips the copying
        // of period fields below.
        wiersz = okresy->isEmpty() ? -1 : 0;
    } else if (nadawca == lcOkres) {
        // The period is found by its OPZAM value and not by the entry's position, so the query's
        // row is right even if the chooser was filled earlier.
        const QString opZam = lcOkres->currentData().toString();
        const int pZam = okresy->fieldByName(QStringLiteral("OPZAM")).index();
        for (int r = 0; r < okresy->recordCount() && wiersz < 0; ++r)
            if (okresy->rowValue(r, pZam).toString() == opZam)
                wiersz = r;
        if (wiersz < 0)
            return;
        // Editing starts only after the period has been found, so a failed search leaves the
        // session record untouched.
        m->edit();
    } else {
        return;
    }
    if (wiersz >= 0) {
        auto pole = [okresy, wiersz](const char *nazwa) {
            return okresy->rowValue(wiersz, okresy->fieldByName(QLatin1String(nazwa)).index());
        };
        const QString okres = pole("OKRES").toString();
        const int okres2 = pole("OKRES2").toInt();
        // OKRES and Okres2 are both worked out from the row's pair of values through uOkresy, so
        // they must be set together; the raw pair from the query is not what the session stores.
        m->fieldByName(QStringLiteral("OKRES")).setValue(uOkresy::MiesiacZKwartalu(okres, okres2));
        m->fieldByName(QStringLiteral("Okres2")).setValue(uOkresy::PodajOkres2(okres, okres2));
        m->fieldByName(QStringLiteral("OkresOkres2")).setValue(pole("OPZAM"));
        m->fieldByName(QStringLiteral("DPOCZ")).setValue(pole("DPOCZ"));
        m->fieldByName(QStringLiteral("DKON")).setValue(pole("DKON"));
    }
    // Must come before the unit list is rebuilt, so that the rebuild finds the new period stored
    // in the session record.
    m->post();
    // The JST and the units of the new period, and the rights for it.
    dmMainJB::OdswiezListeJednostek();
    // Disabling first makes sure that no launcher stays enabled from the rights of the old period.
    // UstawUprawnienia then enables what the new one allows, or leaves them off when nobody is
    // logged in.
    WylaczPrzyciski();
    UstawUprawnienia();
    odswiezWyborOkresu(false);
}

// ---- tabs and the unit list ------------------------------------------------------------------------------

TListaJednostek::Strona TMainForm::stronaAktywna() const
{
    using S = TListaJednostek::Strona;
    // The only place that turns a tab number into the list's own enum; a tab without a case counts
    // as Inna.
    switch (pgMain->currentIndex()) {
    case sWykaz: return S::WykazJednostek;
    case sSprawozdania: return S::Sprawozdania;
    case sRb3x: return S::Rb3x;
    case sDlug: return S::DlugPubliczny;
    case sBilans: return S::Bilans;
    case sWysylka: return S::WysylkaImport;
    case sNarzedzia: return S::Narzedzia;
    case sZarzadzanie: return S::Zarzadzanie;
    default: return S::Inna;
    }
}

void TMainForm::pgMainChange()
{
    if (!m_lista)
        return;
    const TListaJednostek::Strona strona = stronaAktywna();
    // The tab is passed on before the reports are read, because the list chooses which reports to
    // show by its active tab.
    m_lista->UstawStrone(strona);
    m_lista->OdswiezBiezaceSprawozdania();
    if (strona != TListaJednostek::Strona::Zarzadzanie) {
        // The address data is open only while the management tab is shown; moving to another tab
        // closes it.
        m_lista->ZamknijDaneAdresowe();
        return;
    }
    TdtmMainJB &s = sesja();
    // The installation's row is read anew at each visit to this tab, as it may have been changed
    // since, and opened if it was not open yet.
    if (s.rxqrParams->active())
        s.rxqrParams->refresh();
    else
        s.rxqrParams->open();
    m_lista->OtworzDaneAdresowe();
}

void TMainForm::odswiezDaneAdresowe()
{
    if (!m_lista)
        return;
    // Text still in the edits is handed to the record before the data is read again, so this must
    // stay ahead of OdswiezDaneAdresowe.
    if (m_adres)
        m_adres->updateRecord();
    m_lista->OdswiezDaneAdresowe();
}

void TMainForm::TabSheet1Exit()
{
    if (m_lista)
        m_lista->UstawJednostkeSesji();
}

void TMainForm::GridJBDblClick()
{
    // Changing the tab sets off the handler from the constructor, which stores the double-clicked
    // unit through TabSheet1Exit and then shows its reports.
    pgMain->setCurrentIndex(sSprawozdania);
}

// Moves the unit list to the first match, as the user types. With no match the current row stays
// where it is, so a wrong letter doesn't lose the place.
void TMainForm::szukaj(QLineEdit *pole, const char *nazwaPola)
{
    db::Query *q = sesja().rxqrJBObs;
    if (!q->active())
        return;
    const QString t = pole->text();
    try {
        if (t.isEmpty()) {
            q->first();
            return;
        }
        // The first row whose field begins with the text, letter case ignored
        // (the identifier is a number: its digits count as text).
        const int i = q->fieldByName(QLatin1String(nazwaPola)).index();
        // Rows are tried from the top, so the list's order decides between matches: typing "12"
        // stops at whichever of 12 and 1204 is listed first. Row r is record r + 1.
        for (int r = 0; r < q->recordCount(); ++r)
            if (q->rowValue(r, i).toString().startsWith(t, Qt::CaseInsensitive)) {
                q->setRecNo(r + 1);
                return;
            }
    } catch (...) {
        ZDutils::KomunikatX(QStringLiteral("Błąd wyszukiwania. Spróbuj ponownie! "),
                            ZDutils::KomunikatFlaga::Blad | ZDutils::KomunikatFlaga::Ok);
    }
}

void TMainForm::edLocJBChange()
{
    szukaj(edLocJB, "NAZWA");
}

void TMainForm::edLocRegChange()
{
    szukaj(edLocReg, "REGON");
}

void TMainForm::edLocJBidChange()
{
    szukaj(edLocJBid, "ID_JB");
}

void TMainForm::Button1Click()
{
    // Releasing the button hides the filter panel through its toggled signal.
    btnFiltry->setChecked(false);
    int sort = 0;
    for (int i = 0; i < rgSortowanie.size(); ++i)
        if (rgSortowanie.at(i)->isChecked())
            sort = i;
    TKonfiguracja &k = Konfiguracja();
    // The order is stored in the configuration and the settings file before the list is tested for
    // null, so the choice is remembered even without a list. The name filters are not stored.
    k.ListaJBSort = sort;
    k.Ini.zapisz(QStringLiteral("Settings"), QStringLiteral("ListaJBSort"), QString::number(sort));
    if (!m_lista)
        return;
    // The texts are passed on whether or not their boxes are ticked; the two flags tell the list
    // if a text counts.
    m_lista->filtr.wNazwie = chkNazwa->isChecked();
    m_lista->filtr.nazwa = edNazwa->text();
    m_lista->filtr.wSkroconej = chkNazwaS->isChecked();
    m_lista->filtr.skrocona = edNazwaS->text();
    m_lista->filtr.sortowanie = sort;
    m_lista->OdswiezListeJednostek();
}

void TMainForm::ZapamietajJednostke()
{
    if (m_lista)
        m_lista->ZapamietajJednostke();
}

void TMainForm::PrzywrocJednostke()
{
    if (m_lista)
        m_lista->PrzywrocJednostke();
}

// ---- launchers ----------------------------------------------------------------------------------------

QPushButton *TMainForm::przycisk(const QString &kontrolka) const
{
    // Gives nullptr for a name without a button, which the callers test, because table entries and
    // rules may name launchers this window has not built.
    return m_przyciski.value(kontrolka);
}

bool TMainForm::Dostepny(const QString &kontrolka) const
{
    // Says whether a click could do anything at all, apart from the user's rights. An own action
    // needs no opener; the others need one registered for the forms of the session period, so the
    // answer can change with the period.
    const Przycisk *p = PrzyciskiGlowne::Znajdz(kontrolka);
    if (!p)
        return false;
    if (PrzyciskiGlowne::WlasnaAkcja(*p))
        return true;
    const bool nowe = noweFormularze(*p);
    return RejestrOtwieraczy::Jest(PrzyciskiGlowne::Otwieracz(*p, nowe));
}

void TMainForm::ustawWlaczenie(const QString &kontrolka, bool wlaczony)
{
    // The rights can switch a launcher off but can't enable one whose opener is missing.
    if (QPushButton *b = przycisk(kontrolka))
        b->setEnabled(wlaczony && Dostepny(kontrolka));
}

void TMainForm::odswiezDostepnosc()
{
    // Launchers without a rule follow their opener; every one tells when its
    // function is not part of this version.
    for (const Przycisk &p : PrzyciskiGlowne::Przyciski()) {
        QPushButton *b = przycisk(p.kontrolka);
        if (!b)
            continue;
        const bool dostepny = Dostepny(p.kontrolka);
        b->setToolTip(dostepny ? p.podpowiedz
                               : RejestrOtwieraczy::PowodNiedostepnosci(PrzyciskiGlowne::Otwieracz(
                                   p, noweFormularze(p))));
        // A launcher that has a rule or is disabled at logout is only ever switched off here;
        // switching it on is left to the rights. Enabling it at this point would open it to a user
        // who is not logged in.
        if (!p.regula && !p.wylaczanyPrzyWylogowaniu)
            b->setEnabled(dostepny);
        else if (!dostepny)
            b->setEnabled(false);
    }
}

void TMainForm::UruchomPrzycisk(const QString &kontrolka)
{
    // The one entry point for the launcher buttons. Own actions are run here and end the method;
    // the rest go through wywolaj with the arguments from the table.
    const Przycisk *p = PrzyciskiGlowne::Znajdz(kontrolka);
    if (!p)
        return;
    try {
        if (PrzyciskiGlowne::WlasnaAkcja(*p)) {
            if (kontrolka == QLatin1String("BtnOpenSpraw"))
                BtnOpenSprawClick();
            else if (kontrolka == QLatin1String("ChangePassBtn"))
                ChangePassBtnClick();
            else if (kontrolka == QLatin1String("btnZaznaczAll"))
                btnZaznaczAllClick();
            else if (kontrolka == QLatin1String("btnOdznaczAll"))
                btnOdznaczAllClick();
            else if (kontrolka == QLatin1String("BtnKoniec"))
                close();
            return;
        }
        ArgumentyOtwarcia a = PrzyciskiGlowne::Argumenty(*p);
        // The ticked types are read at the click and travel with the arguments to the opener.
        if (kontrolka == QLatin1String("btnPrzeliczBledy"))
            a.typy = TypyDoPrzeliczenia();
        // The signature concerns the report current in the grid, so its number and type are added.
        // Without a current report the table's arguments go on as they are.
        if (kontrolka == QLatin1String("btnPodpis") && m_lista) {
            const db::DataSet *t = m_lista->srcJBSprawaktDb->dataSet();
            if (t && t->active() && !t->isEmpty()) {
                a.idSpraw = t->fieldByName(QStringLiteral("IDSPRAW")).asInteger();
                a.typ = tekstOknaGlownego(*t, "TYPSPR");
            }
        }
        wywolaj(*p, a, p->opakowania);
    } catch (...) {
        // The name reported is built from the control, so an error of "btnPodpis" appears as
        // "TMainForm.btnPodpisClick".
        ZDutils::ObsluzBlad(QStringLiteral("TMainForm.") + kontrolka + QStringLiteral("Click"), QString(), true, QString(), true);
    }
}

// Runs one opener with the work needed before and after it. The flags are a parameter, not taken
// from p, because opening a report from the grid asks for others than its launcher has.
void TMainForm::wywolaj(const Przycisk &p, ArgumentyOtwarcia a, unsigned opakowania)
{
    using namespace PrzyciskiGlowne;
    // Settled before the opener runs, for the period as it is at the click.
    const bool nowe = noweFormularze(p);
    const QString otwieracz = Otwieracz(p, nowe);
    if (opakowania & K)
        ZapamietajJednostke();
    // What was typed into the JST's address data is stored before a window
    // may change it ("Parametry"), and read again after it.
    if (m_adres && m_lista) {
        m_adres->updateRecord();
        m_lista->ZapiszDaneAdresowe();
    }
    // Keeps the first exception. If the opener fails and the rebuild fails too, the user sees the
    // opener's error, which came first, and the later one is dropped.
    std::exception_ptr blad;
    try {
        RejestrOtwieraczy::Otworz(otwieracz, a);
    } catch (...) {
        blad = std::current_exception();
    }
    try {
        odswiezDaneAdresowe();
    } catch (...) {
        if (!blad)
            blad = std::current_exception();
    }
    // The wrappers run whatever the opener did. The unit list is rebuilt
    // first and the kept place found in the rebuilt list.
    try {
        if (opakowania & R)
            dmMainJB::OdswiezListeJednostek();
        if (opakowania & K)
            PrzywrocJednostke();
        if (opakowania & A || p.po == PoWywolaniu::WylaczIUstawPrawa) {
            // After such an opener the set of years may be different, so the choosers are filled
            // from a new query before the rights are worked out.
            if (p.po == PoWywolaniu::WylaczIUstawPrawa)
                odswiezWyborOkresu(true);
            WylaczPrzyciski();
            UstawUprawnienia();
        } else if (p.po == PoWywolaniu::UstawPrawa) {
            UstawUprawnienia();
        }
    } catch (...) {
        if (!blad)
            blad = std::current_exception();
    }
    // Passed on only now, when the list, the kept place and the rights have been dealt with; the
    // calling slot shows it.
    if (blad)
        std::rethrow_exception(blad);
}

void TMainForm::BtnOpenSprawClick()
{
    if (!m_lista)
        return;
    const db::DataSet *t = m_lista->srcJBSprawaktDb->dataSet();
    if (!t || !t->active() || t->isEmpty())
        return;
    // The report's type leads to the launcher that handles it; a type without one can't be opened
    // from the grid.
    const std::optional<PrzyciskiGlowne::Dyspozycja> d = PrzyciskiGlowne::DyspozycjaTypu(tekstOknaGlownego(*t, "TYPSPR"));
    if (!d)
        return;
    // Only through the type's launcher, and only when it is enabled.
    QPushButton *b = przycisk(d->kontrolka);
    const Przycisk *p = PrzyciskiGlowne::Znajdz(d->kontrolka);
    // The enabled state carries the result of the rights, so a double click can't open what the
    // button would refuse.
    if (!b || !p || !b->isEnabled())
        return;
    ArgumentyOtwarcia a = PrzyciskiGlowne::Argumenty(*p);
    // The subtype is passed only where the type's entry asks for it; otherwise the launcher's own
    // argument stays.
    if (d->zPodtypem)
        a.podtyp = t->fieldByName(QStringLiteral("PODTYP")).asInteger();
    try {
        // The place is kept and the list rebuilt, whatever the launcher's own flags say, so that
        // changes made to the report show in the grid afterwards.
        wywolaj(*p, a, PrzyciskiGlowne::K | PrzyciskiGlowne::R);
    } catch (...) {
        ZDutils::ObsluzBlad(QStringLiteral("TMainForm.BtnOpenSprawClick"), QString(), true, QString(), true);
    }
}

// ---- rights ----------------------------------------------------------------------------------------------

void TMainForm::WylaczPrzyciski()
{
    // Switches off only the launchers named as depending on login, and enables nothing. It is used
    // both at logout and as the first step before the rights are set anew.
    for (const QString &k : PrzyciskiGlowne::WylaczanePrzyciski())
        if (QPushButton *b = przycisk(k))
            b->setEnabled(false);
    // Here visibility follows the session year, not the login, so the button is set again with
    // each change of period.
    if (QPushButton *zn = przycisk(QStringLiteral("BtnInpZN")))
        zn->setVisible(PrzyciskiGlowne::WidocznyRbZN(dmMainJB::RokSesji()));
    if (TAppException *log = ZDutils::AppException())
        log->setUserName(QStringLiteral("Not Defined"));
}

void TMainForm::UstawUprawnienia()
{
    // The log gets the user's name before the login test, so it follows the session even when
    // nobody is logged in and the method stops below.
    if (TAppException *log = ZDutils::AppException())
        log->setUserName(Users::PodajIdUzytkownika());
    // Goes before the rights: it switches off what has no opener and enables what has no rule, and
    // then the rights decide on the rest.
    odswiezDostepnosc();
    if (!SetUser->isChecked())
        return;
    ui::BusyCursor kursor;
    // The rights are read again from their source first, because daneUprawnienSesji collects them
    // as last read.
    Users::OtworzPrawa();
    const PrzyciskiGlowne::UstawieniaOkna u = PrzyciskiGlowne::Uprawnienia(daneUprawnienSesji(true));
    for (auto it = u.przyciski.cbegin(); it != u.przyciski.cend(); ++it) {
        QPushButton *b = przycisk(it.key());
        if (!b)
            continue;
        // Both settings are optional: one without a value leaves the button's present state alone,
        // so a rule can decide visibility without touching enablement, or the reverse.
        if (it->wlaczony)
            ustawWlaczenie(it.key(), *it->wlaczony);
        if (it->widoczny)
            b->setVisible(*it->widoczny);
    }
    // Hiding a tab keeps its number, so the StronaGlowna values stay right for the tabs after it.
    pgMain->setTabVisible(sBilans, u.zakladkaBilans);
    Konfiguracja().EksportXlsx = u.eksportXlsx;
    const QPushButton *p = przycisk(QStringLiteral("BtnInpP"));
    const QPushButton *uBtn = przycisk(QStringLiteral("BtnInpU"));
    // isHidden tells whether the button itself was hidden. isVisible would be false whenever
    // another tab is open, and the label would then disappear with it.
    if (Label10)
        Label10->setVisible((p && !p->isHidden()) || (uBtn && !uBtn->isHidden()));
}

void TMainForm::AktualizujAkcje()
{
    const TKonfiguracja &k = Konfiguracja();
    const bool zalogowany = SetUser->isChecked();
    if (QPushButton *b = przycisk(QStringLiteral("btnPodpis"))) {
        bool zatwierdzone = false;
        if (m_lista) {
            const db::DataSet *t = m_lista->srcJBSprawaktDb->dataSet();
            zatwierdzone = t && t->active() && !t->isEmpty() && tekstOknaGlownego(*t, "StatusSpraw") == QLatin1String("Zatwierdzone");
        }
        // Needs everything at once: the Podpis setting at 0, a logged-in user, an approved current
        // report and a registered opener. It goes off by itself when the user moves to a report
        // that is not approved.
        b->setEnabled(k.Podpis == 0 && zalogowany && zatwierdzone && Dostepny(QStringLiteral("btnPodpis")));
    }
    if (QPushButton *b = przycisk(QStringLiteral("btnPodpisy"))) {
        b->setVisible(k.PokazWieloPodpis);
        b->setEnabled(zalogowany && Dostepny(QStringLiteral("btnPodpisy")));
    }
}

void TMainForm::Label1Click()
{
    // The third press on the label shows the button. The presses are simply added up, however far
    // apart they are.
    if (++m_kliknieciaOperatora >= 3)
        if (QPushButton *b = przycisk(QStringLiteral("btnFunSpec")))
            b->setVisible(true);
}

void TMainForm::grpLDblClick()
{
    // Works like Label1Click, but counts double clicks on the group box; the third one shows
    // btnBilMap.
    if (++m_kliknieciaGrupy >= 3)
        if (QPushButton *b = przycisk(QStringLiteral("btnBilMap")))
            b->setVisible(true);
}

// ---- other actions -------------------------------------------------------------------------------------

void TMainForm::PrzywrocOkno()
{
    // Only the minimized flag is removed, so a window that was maximized before comes back
    // maximized.
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    if (!isVisible())
        show();
    raise();
    activateWindow();
}

void TMainForm::OdbierzWynikWeryfikacji()
{
    // The wait window is the dispatch's; it is found by its name.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmSprawdz")) {
            // Called by name through Qt's meta-object, so this code needs no knowledge of the
            // window's class; the method must therefore be a slot or be marked invokable. Without
            // such a window the call does nothing.
            QMetaObject::invokeMethod(w, "OdczytajWynikWeryfikacji");
            return;
        }
}

bool TMainForm::event(QEvent *zdarzenie)
{
    // The event the signature check posts when its answer is ready.
    if (zdarzenie->type() == QEvent::Type(QEvent::User + 0x46E)) {
        OdbierzWynikWeryfikacji();
        return true;
    }
    return QMainWindow::event(zdarzenie);
}

void TMainForm::btnZaznaczAllClick()
{
    // Hidden boxes are included, so types without a visible box follow these two buttons as well.
    for (QCheckBox *c : std::as_const(polaPrzeliczania))
        c->setChecked(true);
}

void TMainForm::btnOdznaczAllClick()
{
    for (QCheckBox *c : std::as_const(polaPrzeliczania))
        c->setChecked(false);
}

QStringList TMainForm::TypyDoPrzeliczenia() const
{
    QStringList typy;
    // The outer loop sets the order of the result. The boxes sit in a hash, whose order is not
    // defined, so going through them first would change the order of the recount.
    for (const TypPrzeliczania &t : typyPrzeliczania())
        for (const QCheckBox *c : polaPrzeliczania)
            if (c->property("typSprawozdania").toString() == t.typ && c->isChecked())
                typy << t.typ;
    return typy;
}

void TMainForm::btnPrzeliczBledyClick()
{
    const QStringList typy = TypyDoPrzeliczenia();
    // A failure is held back until the module is released, the counts are shown and the list is
    // rebuilt.
    std::exception_ptr blad;
    LicznikiPrzeliczenia liczniki;
    {
        ui::BusyCursor klepsydra;
        // Remembers whether the module already existed, so that at the end it is released only if
        // it was created here and stays for any other user.
        const bool byl = bladDMJB::DataModule1JB() != nullptr;
        if (!bladDMJB::DataModule1JBUtworz())
            return;
        // The empty button text leaves the dialog without a cancel button, and the range 0 to 0
        // shows plain activity until the first progress call sets a maximum.
        QProgressDialog postep(QStringLiteral("Przeliczanie błędów..."), QString(), 0, 0, this);
        postep.setWindowTitle(QStringLiteral("Postęp..."));
        postep.setMinimumDuration(0);
        auto *pasek = new QProgressBar(&postep);
        // The dialog takes over the bar and deletes it with itself; the program keeps a pointer
        // only to update it.
        postep.setBar(pasek);
        try {
            const KontekstSesji k = KontekstSesjiProgramu();
            // Thrown inside the try block, so the clean-up below runs for this failure too.
            if (!k.DBi_JB)
                throw EAbstractError(QStringLiteral("Brak połączenia z bazą danych."));
            TDataModule1JB &modul = *bladDMJB::DataModule1JB();
            // The module can outlive the dialog, so the callback holds a guarded pointer and does
            // nothing once the bar is gone.
            modul.UstawPostep([pasek = QPointer<QProgressBar>(pasek)](int zrobione, int wszystkie) {
                if (pasek) {
                    pasek->setMaximum(wszystkie);
                    pasek->setValue(zrobione);
                }
            });
            PrzeliczanieBledow przeliczanie(*k.DBi_JB, modul, OkresSprawozdawczy(Rok(k.ROK), KodOkresu(k.OKRES), k.OKRES2),
                                            k.ID_JB, k.ID_JST, k.TYPJST, bladDMJB::PlikRegul(QStringLiteral("definicjaJB.pas")));
            // These members point to local objects and are valid only during the loop;
            // PrzeliczBledyTypu finds the running recount through them. They are reset just after
            // the block.
            m_przeliczanie = &przeliczanie;
            m_liczniki = &liczniki;
            postep.show();
            for (const QString &typ : typy)
                PrzeliczBledyTypu(typ);
        } catch (...) {
            blad = std::current_exception();
        }
        m_przeliczanie = nullptr;
        m_liczniki = nullptr;
        // The callback is taken back before the dialog goes away, because the module may stay in
        // use afterwards.
        if (bladDMJB::DataModule1JB())
            bladDMJB::DataModule1JB()->UstawPostep({});
        postep.hide();
        if (!byl)
            bladDMJB::DataModule1JBZwolnij();
    }
    // Shown after the inner block has ended, so the busy cursor and the progress dialog are gone.
    // It appears after a failure as well, with the counts reached by then.
    ZDutils::KomunikatX(liczniki.Komunikat(), 0);
    if (m_lista)
        m_lista->OdswiezListeJednostek();
    if (blad)
        std::rethrow_exception(blad);
}

void TMainForm::PrzeliczBledyTypu(const QString &typ)
{
    // Does nothing outside a running recount, when either pointer is null.
    if (m_przeliczanie && m_liczniki)
        m_przeliczanie->PrzeliczBledyTypu(typ, *m_liczniki);
}

// ---- login ------------------------------------------------------------------------------------------------

bool TMainForm::ZalogujUzytkownika(const QString &login)
{
    return Users::ZalogujUzytkownika(login);
}

bool TMainForm::Zaloguj(const QString &login)
{
    return Users::Zaloguj(login);
}

void TMainForm::SetUserClick()
{
    // The button has already changed its state when this runs: checked means a request to log in,
    // unchecked a request to log out.
    if (SetUser->isChecked()) {
        const QString login = ActiveUser->text();
        // The name is tried as typed and then in capitals: "jan" is followed by "JAN", and a
        // success with the first skips the second. If both fail, the button is released.
        if (!Zaloguj(login) && !Zaloguj(login.toUpper())) {
            SetUser->setChecked(false);
            WylaczPrzyciski();
        }
    } else {
        WylaczPrzyciski();
        ActiveUser->clear();
        // Logged out is nobody: no rights, and no unit list of the one who left.
        Users::WyczyscUzytkownika();
    }
    // The unit list depends on the user.
    dmMainJB::OdswiezListeJednostek();
    // Comes after the list, because the rights take in the type of the current unit and whether it
    // can be edited. After a failed login or a logout the launchers stay disabled.
    if (SetUser->isChecked())
        UstawUprawnienia();
}

void TMainForm::ActiveUserChange()
{
    // Editing the name while logged in ends the login at once, so the name shown can't differ from
    // the user whose rights apply. The typed text is kept for the next attempt, unlike at a logout
    // by the button.
    if (!SetUser->isChecked())
        return;
    WylaczPrzyciski();
    SetUser->setChecked(false);
    Users::WyczyscUzytkownika();
}

void TMainForm::ChangePassBtnClick()
{
    Users::ZmienHasloUzytkownika();
}

// ---- events -------------------------------------------------------------------------------------------------

bool TMainForm::eventFilter(QObject *obiekt, QEvent *zdarzenie)
{
    // The events are only observed: each is passed on to the base class, so the label, the group
    // box and the edits still handle it as usual.
    if (obiekt == Label1 && zdarzenie->type() == QEvent::MouseButtonPress)
        Label1Click();
    else if (obiekt == grpL && zdarzenie->type() == QEvent::MouseButtonDblClick)
        grpLDblClick();
    else if (zdarzenie->type() == QEvent::FocusOut
             && (obiekt == edLocJB || obiekt == edLocReg || obiekt == edLocJBid))
        static_cast<QLineEdit *>(obiekt)->clear();   // leaving a search edit clears it
    return QMainWindow::eventFilter(obiekt, zdarzenie);
}

void TMainForm::closeEvent(QCloseEvent *zdarzenie)
{
    // After a fatal stop the window goes without a question.
    if (!Main::ProgramZatrzymany()) {
        TKonfiguracja &k = Konfiguracja();
        // The settings file's path is set again before the window closes; this happens before the
        // question, so also when the user then stays.
        k.Ini.setFileName(k.PathIni);
        if (ZDutils::KomunikatX(QStringLiteral("Koniec programu ?"),
                                ZDutils::KomunikatFlaga::Potwierdzenie | ZDutils::KomunikatFlaga::TakNie)
            != ZDutils::KomunikatWynik::Tak) {
            // An ignored close event keeps the window open, which is the effect of the answer No
            // here and of a failed save below.
            zdarzenie->ignore();
            return;
        }
    }
    // The typed address data is handed over before its dataset is closed. If that fails, the error
    // is shown and the window stays open, so the user can correct the entry.
    try {
        if (m_adres)
            m_adres->updateRecord();
        if (m_lista)
            m_lista->ZamknijDaneAdresowe();
    } catch (...) {
        ZDutils::ObsluzBlad(QStringLiteral("TMainForm.FormClose"), QString(), true, QString(), true);
        zdarzenie->ignore();
        return;
    }
    uPomoc::ZamknijPomoc();
    // The quit call that follows is queued, so it takes effect only after this handler has
    // returned and Qt has finished closing the window.
    zdarzenie->accept();
    // The program ends with its main window, even when a window of its own
    // (a wait window a failed step left open, a preview) is still shown.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}
