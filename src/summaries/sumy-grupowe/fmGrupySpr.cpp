/*
 * Runs the modal window that sums the reports of a group of units, shows the sums above their unit
 * rows, and prints or exports them. PokazGrupySpr builds it, fills the lists, then shows it;
 * "Policz sumę" hands the chosen group, part and plan to Sumy, and pokazStrone binds a page of the
 * result to the two grids. From then on, moving in the summary leads through odswiezJednostki to
 * the unit rows of the current row. The page number m_strona decides which pair of tables the
 * methods work on. Printing and export head their output with the type and group kept in members,
 * not with a fresh reading of the choosers.
 */
#include "summaries/sumy-grupowe/fmGrupySpr.h"

#include "core/Konfiguracja.h"
#include "core/ui/PasekKrokowy.h"
#include "core/ui/PleaseWait2.h"
#include "core/ui/PokazModalnie.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/dmMainJB.h"
#include "platform/base/Alokator.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"
#include "platform/db/Statement.h"
#include "platform/dbui/DataGrid.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"
#include "reports/framework/druk/DrukujRaport.h"
#include "reports/framework/druk/TRaportJB.h"
#include "summaries/sumy-grupowe/SumyGrupSpr.h"
#include "summaries/sumy-grupowe/WydrukGrupySpr.h"
#include "reports/framework/formularz/uXlsx.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace {

// The type chooser's items: each summed type as the window offers it.
QStringList tekstyTypow()
{
    // The items must keep the order of Typy(), because UstawTypSpr and WypelnijPlany turn the
    // chosen index back into a type code with Typy().value(i).
    QStringList t;
    for (const QString &typ : TSumyGrupSpr::Typy())
        t << TSumyGrupSpr::Pozycja(typ);
    return t;
}

// A field of the session record; without the session module, the
// context's own period, JST and unit.
QString poleSesji(const KontekstSesji &k, const char *pole)
{
    // The context stands in when the module, its record table or an open state of that table is
    // missing; the three tests run in this order so that no null pointer is followed.
    TdtmMainJB *m = k.Glowny();
    if (!m || !m->MemMain || !m->MemMain->active()) {
        const QLatin1String p(pole);
        if (p == QLatin1String("ROK"))
            return k.ROK;
        if (p == QLatin1String("OKRES"))
            return k.OKRES;
        // An ID of 0 counts as absent and falls through to the empty text, which WypelnijListy
        // takes as "select no group".
        if (p == QLatin1String("ID_JST") && k.ID_JST)
            return QString::number(k.ID_JST);
        if (p == QLatin1String("ID_JB") && k.ID_JB)
            return QString::number(k.ID_JB);
        return {};
    }
    // A field the record does not have gives empty text, just like an unknown name in the branch
    // above, so callers need not tell the two apart.
    const db::Field *f = m->MemMain->findField(QLatin1String(pole));
    return f ? f->asString().trimmed() : QString();
}

// The main module's own connection wins over the context's. The result can be null when neither is
// there, so the callers test it before running a query.
db::Database *bazaGrupSpr(const KontekstSesji &k)
{
    TdtmMainJB *m = k.Glowny();
    return m && m->DBi_JB ? m->DBi_JB.get() : k.DBi_JB;
}

// Without a separate dictionary connection the lookups go to the same database as the sums, and so
// can also end in null.
db::Database *bazaSlownikow(const KontekstSesji &k)
{
    TdtmMainJB *m = k.Glowny();
    return m && m->DB_JB ? m->DB_JB.get() : bazaGrupSpr(k);
}

// The progress window of a long step of the window, from its creation to its
// end: a comment, the bar in thousandths of the part being done, percents and
// "Anuluj", painted and heard now and then between the steps of the work. It
// shows once the work has run `opoznienieMs` (0: at once); a shorter work is
// done under the busy cursor alone.
class PostepOkna {
public:
    PostepOkna(QWidget *okno, const QString &komentarz, int opoznienieMs = 0)
        : m_okno(okno), m_komentarz(komentarz), m_opoznienie(opoznienieMs)
    {
        // The clock starts with the object, so the delay is measured from the start of the work
        // and not from the first progress call.
        m_czas.start();
        if (m_opoznienie <= 0)
            pokaz();
    }

    // `zrobione` of about `wszystkie` of the part `komentarz` names (a new
    // part starts the bar again); false once the user chose to stop.
    bool operator()(const QString &komentarz, qint64 zrobione, qint64 wszystkie)
    {
        // Compared before m_komentarz is overwritten in the next line; the other way round a new
        // part would go unnoticed.
        const bool nowaCzesc = komentarz != m_komentarz;
        m_komentarz = komentarz;
        // An empty m_zakres means the window is not up yet. Until the delay has passed the answer
        // is true, as there is no "Anuluj" to press.
        if (!m_zakres) {
            if (m_czas.elapsed() < m_opoznienie)
                return true;
            pokaz();
        } else if (nowaCzesc) {
            PleaseWait2::PleaseWait2Komentarz(komentarz);
        }
        // Repainting and event handling are limited to about once in 40 ms, so that frequent
        // progress calls do not slow the work down; a new part is shown without waiting.
        if (nowaCzesc || m_odswiezenie.elapsed() >= 40) {
            // For example 250 of 2000 gives 250 * 1000 / 2000 = 125 thousandths, shown as 12%. The
            // total is an estimate, so more done than expected is held at 1000, and a total of 0
            // leaves the bar at the start instead of dividing by it.
            const int cel = wszystkie > 0 ? int(std::clamp<qint64>(zrobione * kSkala / wszystkie, 0, kSkala)) : 0;
            if (TPleaseWait2Frm *o = PleaseWait2::PleaseWait2Frm()) {
                o->PasekPostepu()->ustawPozycje(cel);
                o->ProcentPostepu()->setText(QString::number(cel * 100 / kSkala) + QLatin1Char('%'));
            }
            // The window may go while events are processed: looked for again after.
            PleaseWait2::PleaseWait2Odswiez();
            m_odswiezenie.restart();
        }
        // With no window to be found the work goes on; a stop needs a window in which the user
        // asked for it.
        const TPleaseWait2Frm *o = PleaseWait2::PleaseWait2Frm();
        return !o || !o->CzyPrzerwano();
    }

private:
    void pokaz()
    {
        // Filling the optional opens the scope of the progress window, and destroying this object
        // ends it, also when the work throws.
        m_zakres.emplace(nullptr, m_okno);
        PleaseWait2::PleaseWait2Komentarz(m_komentarz);
        PleaseWait2::PleaseWait2SchowajPasek2();
        PleaseWait2::PleaseWait2PokazPaski();
        PleaseWait2::PleaseWait2PokazProcenty();
        PleaseWait2::PleaseWait2PokazCzyPrzerwac();
        PleaseWait2::PleaseWait2UstawMax(kSkala);
        PleaseWait2::PleaseWait2Wyswietl();
        m_odswiezenie.start();
    }

    static constexpr int kSkala = 1000;
    QWidget *m_okno;
    QString m_komentarz;
    int m_opoznienie;
    // Declared before m_zakres, so it is destroyed after it: the busy cursor is set from the first
    // moment and outlasts the progress window.
    ui::BusyCursor m_kursor;
    QElapsedTimer m_czas, m_odswiezenie;
    std::optional<PleaseWait2::Zakres> m_zakres;
};

} // namespace

// Builds the widgets and connections without running a query of its own. The year and period are
// taken from the session here, and WypelnijListy and WypelnijPlany later use them as query
// parameters.
TfrmGrupySpr::TfrmGrupySpr(const KontekstSesji &kontekst, QWidget *rodzic) : QDialog(rodzic), m_kontekst(kontekst)
{
    setObjectName(QStringLiteral("frmGrupySpr"));
    setWindowTitle(QStringLiteral("Raport sum dla grupy jednostek"));
    resize(1000, 680);
    ROK = poleSesji(m_kontekst, "ROK");
    OKRES = poleSesji(m_kontekst, "OKRES");

    Sumy = new TSumyGrupSpr(this);
    dsSprS = new db::DataSource(this, Sumy->tblSprS);
    dsSprS1 = new db::DataSource(this, Sumy->TblSprS1);
    dsSprS2 = new db::DataSource(this, Sumy->TblSprS2);
    // The unit grid has one data source for all pages, which pokazStrone points at the right
    // table; the summaries have one source per page instead.
    dsSprJed = new db::DataSource(this, Sumy->JednostkiWiersza(0));
    dsSprS->setObjectName(QStringLiteral("dsSprS"));
    dsSprS1->setObjectName(QStringLiteral("dsSprS1"));
    dsSprS2->setObjectName(QStringLiteral("dsSprS2"));
    dsSprJed->setObjectName(QStringLiteral("dsSprJed"));

    auto *uklad = new QVBoxLayout(this);
    auto *gora = new QHBoxLayout;
    cmbWybierzTypspr = new QComboBox(this);
    cmbWybierzTypspr->setObjectName(QStringLiteral("cmbWybierzTypspr"));
    cmbWybierzTypspr->addItems(tekstyTypow());
    cmbWybierzTypspr->setMaxVisibleItems(10);
    cmbWybierzTypspr->setCurrentIndex(1);
    cmbGrupy = new QComboBox(this);
    cmbGrupy->setObjectName(QStringLiteral("cmbGrupy"));
    cmbGrupy->setPlaceholderText(QStringLiteral("Wybierz grupę jednostek"));
    cmbGrupy->setMinimumContentsLength(30);
    cmbWybierzCzastkowe = new QComboBox(this);
    cmbWybierzCzastkowe->setObjectName(QStringLiteral("cmbWybierzCzastkowe"));
    cmbWybierzCzastkowe->setVisible(false);
    cmbSPRPLAN = new QComboBox(this);
    cmbSPRPLAN->setObjectName(QStringLiteral("cmbSPRPLAN"));
    cmbSPRPLAN->setMinimumContentsLength(30);
    cmbSPRPLAN->setPlaceholderText(QStringLiteral("Wybierz plan"));
    cmbSPRPLAN->setVisible(false);
    btnPoliczSumeGropowego = new QPushButton(QStringLiteral("Policz sumę"), this);
    btnPoliczSumeGropowego->setObjectName(QStringLiteral("btnPoliczSumeGropowego"));
    // The lambda is called on the spot, so etykieta is the finished label and not a function.
    auto *etykieta = [this](const QString &t, QWidget *dla) {
        auto *l = new QLabel(t, this);
        l->setBuddy(dla);
        return l;
    }(QStringLiteral("&Typ:"), cmbWybierzTypspr);
    gora->addWidget(etykieta);
    gora->addWidget(cmbWybierzTypspr);
    auto *lGrupa = new QLabel(QStringLiteral("&Grupa:"), this);
    lGrupa->setBuddy(cmbGrupy);
    gora->addWidget(lGrupa);
    gora->addWidget(cmbGrupy, 1);
    gora->addWidget(cmbWybierzCzastkowe);
    gora->addWidget(cmbSPRPLAN);
    gora->addWidget(btnPoliczSumeGropowego);
    uklad->addLayout(gora);

    auto *opis = new QHBoxLayout;
    edOpis = new QLineEdit(this);
    edOpis->setObjectName(QStringLiteral("edOpis"));
    edOpis->setReadOnly(true);
    edOpis->setFocusPolicy(Qt::ClickFocus);
    cmbStrona = new QComboBox(this);
    cmbStrona->setObjectName(QStringLiteral("cmbStrona"));
    cmbStrona->setVisible(false);
    cmbStrona->setMinimumContentsLength(40);
    opis->addWidget(edOpis, 1);
    opis->addWidget(cmbStrona, 1);
    uklad->addLayout(opis);

    Splitter = new QSplitter(Qt::Vertical, this);
    dbgSprS = new db::DataGrid(dsSprS, Splitter);
    dbgSprS->setObjectName(QStringLiteral("dbgSprS"));
    dbgSprS->setContextMenuPolicy(Qt::CustomContextMenu);
    dbgSprJed = new db::DataGrid(dsSprJed, Splitter);
    dbgSprJed->setObjectName(QStringLiteral("dbgSprJed"));
    dbgSprJed->setReadOnly(true);
    Splitter->addWidget(dbgSprS);
    Splitter->addWidget(dbgSprJed);
    uklad->addWidget(Splitter, 1);

    mnuRozwin = new QMenu(this);
    mnuRozwin->setObjectName(QStringLiteral("mnuRozwin"));
    mnuRozwin->addAction(QStringLiteral("Zaznacz wszystkie"), this, [this] { akcja("TfrmGrupySpr.Zaznaczwszystkie1Click", [this] { Zaznaczwszystkie1Click(); }); });
    mnuRozwin->addAction(QStringLiteral("Odznacz wszystkie"), this, [this] { akcja("TfrmGrupySpr.Odznaczwszystkie1Click", [this] { Odznaczwszystkie1Click(); }); });
    connect(dbgSprS, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { mnuRozwin->popup(dbgSprS->viewport()->mapToGlobal(p)); });
    // The custom context menu signal is complemented by eventFilter, which opens the same menu
    // from the keyboard.
    dbgSprS->installEventFilter(this);

    auto *dol = new QHBoxLayout;
    BtnDruk = new QPushButton(QStringLiteral("&Druk raportu"), this);
    BtnDruk->setObjectName(QStringLiteral("BtnDruk"));
    edNazwa = new QLineEdit(this);
    edNazwa->setObjectName(QStringLiteral("edNazwa"));
    edNazwa->setPlaceholderText(QStringLiteral("Nazwa jednostki"));
    btnFiltruj = new QPushButton(QStringLiteral("Filtruj"), this);
    btnFiltruj->setObjectName(QStringLiteral("btnFiltruj"));
    btnFiltruj->setCheckable(true);
    btnXlsx = new QPushButton(QStringLiteral("Xlsx"), this);
    btnXlsx->setObjectName(QStringLiteral("btnXlsx"));
    BtnClose = new QPushButton(QStringLiteral("Z&amknij"), this);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    dol->addWidget(BtnDruk);
    dol->addWidget(edNazwa, 1);
    dol->addWidget(btnFiltruj);
    dol->addWidget(btnXlsx);
    dol->addStretch();
    dol->addWidget(BtnClose);
    uklad->addLayout(dol);

    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in the name field
    // would then press one of them.
    for (QPushButton *b : {btnPoliczSumeGropowego, BtnDruk, btnFiltruj, btnXlsx, BtnClose})
        b->setAutoDefault(false);

    // The filter is switched off after the computation, so a new result starts with its unit rows
    // unfiltered. If the computation throws, akcja catches it and the filter stays as it was.
    connect(btnPoliczSumeGropowego, &QPushButton::clicked, this, [this] {
        akcja("TfrmGrupySpr.btnPoliczSumeGropowegoClick", [this] {
            PoliczSumeGrupy();
            WylaczFiltr();
        });
    });
    // Connected after setCurrentIndex(1) above, so preselecting the type does not query the plans
    // while the window is still being built.
    connect(cmbWybierzTypspr, &QComboBox::currentIndexChanged, this,
            [this] { akcja("TfrmGrupySpr.cmbWybierzTypsprChange", [this] { WypelnijPlany(); }); });
    connect(cmbStrona, &QComboBox::currentIndexChanged, this, [this] { cmbStronaChange(); });
    connect(BtnDruk, &QPushButton::clicked, this, [this] { akcja("TfrmGrupySpr.BtnDrukClick", [this] { BtnDrukClick(); }); });
    connect(btnXlsx, &QPushButton::clicked, this, [this] { akcja("TfrmGrupySpr.btnXlsxClick", [this] { btnXlsxClick(); }); });
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);
    // textEdited comes from the user's typing and not from setText, so typing is what makes the
    // name filter count again after WylaczFiltr has dropped it.
    connect(edNazwa, &QLineEdit::textEdited, this, [this](const QString &t) {
        m_filtrNazwy = true;
        TekstFiltru = t;
        odswiezJednostki();
    });
    connect(edNazwa, &QLineEdit::editingFinished, this, [this] { odswiezJednostki(); });
    connect(btnFiltruj, &QPushButton::toggled, this, [this] { odswiezJednostki(); });
    // The unit rows follow the current row of the summary shown.
    for (db::MemTable *s : {Sumy->tblSprS, Sumy->TblSprS1, Sumy->TblSprS2}) {
        // The test runs when the signal arrives, against the page shown at that moment; movement
        // in the summary of a hidden page reads no unit rows.
        connect(s, &db::DataSet::scrolled, this, [this, s] {
            if (s == SumaStrony())
                odswiezJednostki();
        });
        connect(s, &db::DataSet::dataSetChanged, this, [this, s] {
            if (s == SumaStrony())
                odswiezJednostki();
        });
    }
}

TfrmGrupySpr::~TfrmGrupySpr()
{
    // The grids let go of the tables before the tables go.
    dbgSprS->setDataSource(nullptr);
    dbgSprJed->setDataSource(nullptr);
    // The sums' tables are the window's children and close only after this
    // destructor has freed the window's own members: their last signals must
    // not reach a window that is half gone.
    if (Sumy) {
        // The lambdas above were connected with this window as their context object, so
        // disconnecting by receiver removes them as well. The children are gone through separately
        // because the signals come from the tables and not from Sumy itself.
        QObject::disconnect(Sumy, nullptr, this, nullptr);
        for (QObject *o : Sumy->findChildren<QObject *>())
            QObject::disconnect(o, nullptr, this, nullptr);
    }
    // The sums and their unit rows (hundreds of megabytes over a large group)
    // go back to the system once the window and its tables are gone.
    QTimer::singleShot(0, [] { OddajPamiec(); });
}

// Returning true consumes the key, so the grid does not handle it a second time. Other events go
// on to QDialog.
bool TfrmGrupySpr::eventFilter(QObject *obiekt, QEvent *zdarzenie)
{
    // The menu key (and Shift+F10) opens the marks' menu at the current cell.
    if (obiekt == dbgSprS && zdarzenie->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(zdarzenie);
        if (k->key() == Qt::Key_Menu || (k->key() == Qt::Key_F10 && k->modifiers() == Qt::ShiftModifier)) {
            // Without a current cell the rectangle is invalid and the menu opens at the top left
            // corner of the grid.
            const QRect r = dbgSprS->visualRect(dbgSprS->currentIndex());
            mnuRozwin->popup(dbgSprS->viewport()->mapToGlobal(r.isValid() ? r.center() : QPoint(0, 0)));
            return true;
        }
    }
    return QDialog::eventFilter(obiekt, zdarzenie);
}

// Wraps the work of a slot so that no exception escapes into the Qt event loop. The context text
// tells the error handler which action failed.
void TfrmGrupySpr::akcja(const char *kontekst, const std::function<void()> &f)
{
    try {
        f();
    } catch (...) {
        // The progress window is dealt with before the error is reported. The handler is called
        // inside the catch block, where the exception is still the current one.
        PleaseWait2::PleaseWait2Zwolnij(false);
        ZDutils::ObsluzBladKontekst(QLatin1String(kontekst));
    }
}

db::MemTable *TfrmGrupySpr::SumaStrony() const
{
    return Sumy->Suma(m_strona);
}

db::MemTable *TfrmGrupySpr::JednostkiStrony() const
{
    return Sumy->JednostkiWiersza(m_strona);
}

// A given code wins over the chooser; an empty one takes the chooser's type, and with nothing
// chosen TypSpr keeps its previous value. The part chooser is shown here when the type has parts
// but not hidden again, which WypelnijPlany does.
void TfrmGrupySpr::UstawTypSpr(const QString &kod, QString &wynik)
{
    if (!kod.isEmpty()) {
        TypSpr = kod;
    } else {
        const int i = cmbWybierzTypspr->currentIndex();
        if (i >= 0)
            TypSpr = TSumyGrupSpr::Typy().value(i);
    }
    wynik = TypSpr;
    if (TSumyGrupSpr::ZCzesciami(TypSpr))
        cmbWybierzCzastkowe->setVisible(true);
}

void TfrmGrupySpr::WypelnijListy()
{
    cmbGrupy->clear();
    if (db::Database *b = bazaGrupSpr(m_kontekst)) {
        // The groups are units too, kept in the same table under the type "G" for the year and
        // period. Each item carries the unit's ID as its data, which later becomes idGrupy.
        db::Statement s(*b, QStringLiteral("SELECT ID_JB, NAZWA FROM JBOBS WHERE ROK = :ROK AND OKRES = :OKRES AND TYP_JB = :TYP"));
        s.bind(QStringLiteral("ROK"), ROK).bind(QStringLiteral("OKRES"), OKRES).bind(QStringLiteral("TYP"), QStringLiteral("G"));
        s.exec();
        while (s.next())
            cmbGrupy->addItem(s.value(1).toString().trimmed(), s.value(0).toInt());
    }
    // findData gives -1 when the session's unit is not a group in the list, which leaves the
    // placeholder showing. The empty ID is tested separately, since toInt would make it 0 and
    // search for that.
    const int wybrana = cmbGrupy->findData(poleSesji(m_kontekst, "ID_JB").toInt());
    cmbGrupy->setCurrentIndex(poleSesji(m_kontekst, "ID_JB").isEmpty() ? -1 : wybrana);

    cmbWybierzCzastkowe->clear();
    // The first item carries part 0, the same value PoliczSumeGrupy passes when the type has no
    // parts.
    cmbWybierzCzastkowe->addItem(QStringLiteral("SUMARYCZNE"), 0);
    if (db::Database *b = bazaSlownikow(m_kontekst)) {
        db::Statement s(*b, QStringLiteral("SELECT CZAST, NAZWA FROM S_SPRCZAST ORDER BY NAZWA"));
        s.exec();
        while (s.next())
            cmbWybierzCzastkowe->addItem(s.value(1).toString().trimmed(), s.value(0).toInt());
    }
    cmbWybierzCzastkowe->setCurrentIndex(0);
}

// Follows a change of type: the part chooser is hidden first and shown again only for a type with
// parts, then the plans of that type are listed anew.
void TfrmGrupySpr::WypelnijPlany()
{
    cmbWybierzCzastkowe->setVisible(false);
    const int i = cmbWybierzTypspr->currentIndex();
    const QString typ = i >= 0 ? TSumyGrupSpr::Typy().value(i) : cmbWybierzTypspr->currentText();
    if (TSumyGrupSpr::ZCzesciami(typ))
        cmbWybierzCzastkowe->setVisible(true);
    cmbSPRPLAN->clear();
    if (db::Database *b = bazaGrupSpr(m_kontekst)) {
        // One item per symbol, division and chapter, carrying the highest PODTYP found for them.
        // Rows with PODTYP 1 and 3 for the same three values, for example, make one item whose
        // data is 3.
        db::Statement s(*b, QStringLiteral("SELECT MAX(PODTYP) AS PODTYP, VAL1, DZIAL, ROZDZIAL FROM JBSPRAWPLAN "
                                           "WHERE ROK = :ROK AND KWARTAL = :OKRES AND TYPSPR = :TYP "
                                           "GROUP BY VAL1, DZIAL, ROZDZIAL"));
        s.bind(QStringLiteral("ROK"), ROK).bind(QStringLiteral("OKRES"), OKRES).bind(QStringLiteral("TYP"), typ);
        s.exec();
        while (s.next())
            cmbSPRPLAN->addItem(QStringLiteral("D-") + s.value(2).toString().trimmed() + QStringLiteral(" , R-")
                                    + s.value(3).toString().trimmed() + QStringLiteral(" ,SYMBOL-") + s.value(1).toString().trimmed(),
                                s.value(0).toInt());
    }
    // No plan is taken until the user chooses one.
    cmbSPRPLAN->setCurrentIndex(-1);
    // A type with no plans for the period shows no plan chooser, and PoliczSumeGrupy then passes
    // subtype 0.
    cmbSPRPLAN->setVisible(cmbSPRPLAN->count() > 0);
}

// Both choices are checked before returning, so a user who made neither gets both messages. A
// valid type is also stored in TypSpr on the way.
bool TfrmGrupySpr::SprawdzWybor()
{
    bool wynik = true;
    if (cmbWybierzTypspr->currentIndex() < 0) {
        ui::dialogs().messageDialog(ui::DialogKind::Error, QStringLiteral("Wybierz typ sprawozdania"));
        wynik = false;
    } else {
        QString t;
        UstawTypSpr({}, t);
    }
    if (cmbGrupy->currentIndex() < 0) {
        ui::dialogs().messageDialog(ui::DialogKind::Error, QStringLiteral("Wybierz grupę"));
        wynik = false;
    }
    return wynik;
}

void TfrmGrupySpr::PoliczSumeGrupy()
{
    cmbStrona->setVisible(false);
    QString typ;
    UstawTypSpr({}, typ);
    if (!SprawdzWybor())
        return;
    // The unit grid lets go of its table before the tables are rebuilt; pokazStrone binds it again
    // afterwards.
    dsSprJed->setDataSet(nullptr);
    const int grupa = cmbGrupy->currentData().toInt();
    const QString nazwaGrupy = cmbGrupy->currentText();
    // isVisibleTo asks whether the chooser itself has been hidden, whatever the state of the
    // window. A part left selected from an earlier type therefore does not leak into a type
    // without parts.
    const int czesc = cmbWybierzCzastkowe->isVisibleTo(this) && cmbWybierzCzastkowe->currentIndex() >= 0
        ? cmbWybierzCzastkowe->currentData().toInt()
        : 0;
    const int podtyp = cmbSPRPLAN->currentIndex() >= 0 ? cmbSPRPLAN->currentData().toInt() : 0;

    ParametrySumGrupowych p;
    p.ROK = ROK;
    p.OKRES = OKRES;
    p.ID_JST = poleSesji(m_kontekst, "ID_JST").toInt();
    p.idGrupy = grupa;
    p.czast = czesc;
    p.podtyp = podtyp;
    p.nazwaJst = poleSesji(m_kontekst, "NAZWA");

    bool udane = false;
    {
        // The grids wait while the tables are rebuilt; the progress window tells how far the reading got.
        struct Odlacz {
            // The destructor brings the grids and the page chooser back both after success and
            // when an exception leaves the block. Being declared first it runs last, once the busy
            // cursor and the progress window's scope have ended.
            TfrmGrupySpr *o;
            ~Odlacz()
            {
                // Must be cleared before pokazStrone, whose call of odswiezJednostki would
                // otherwise return at once.
                o->m_liczenie = false;
                o->m_jednostkiPozniej = true;
                o->pokazStrone(0);
                const int strony = o->Sumy->LiczbaStron();
                if (strony > 1) {
                    // Clearing and refilling the chooser would emit index changes, and each valid
                    // one would make cmbStronaChange rebuild a page that has just been shown.
                    o->cmbStrona->blockSignals(true);
                    o->cmbStrona->clear();
                    o->cmbStrona->addItems(TSumyGrupSpr::StronyTypu(o->Sumy->Typ()));
                    o->cmbStrona->setCurrentIndex(0);
                    o->cmbStrona->blockSignals(false);
                    o->cmbStrona->setVisible(true);
                }
            }
        } odlacz{this};
        // From here until the guard's destructor the signals of the tables being rebuilt are
        // ignored by odswiezJednostki.
        m_liczenie = true;
        dbgSprS->setDataSource(nullptr);
        PleaseWait2::Zakres okno(nullptr, this);
        PleaseWait2::PleaseWait2SchowajCzyPrzerwac();
        PleaseWait2::PleaseWait2SchowajPaski();
        PleaseWait2::PleaseWait2Komentarz(QStringLiteral("Sumowanie sprawozdań grupy jednostek..."));
        PleaseWait2::PleaseWait2Wyswietl();
        // The callback is set for this one computation and removed on both ways out, so later work
        // of Sumy does not write into a progress window that has ended.
        Sumy->Postep = [](const QString &k) { PleaseWait2::PleaseWait2KomentarzOdswiez(k); };
        ui::BusyCursor kursor;
        try {
            if (db::Database *b = bazaGrupSpr(m_kontekst))
                Sumy->Licz(*b, typ, p);
        } catch (...) {
            // The grids are empty after a failed computation: the line
            // describes no sums either.
            edOpis->clear();
            Sumy->Postep = nullptr;
            throw;
        }
        Sumy->Postep = nullptr;
        udane = true;
    }
    if (!udane)
        return;
    // Stored after the computation, not when the user chooses, so the printout and workbook name
    // the group that was summed even if the chooser has moved on since.
    IdGrupy = grupa;
    NazwaGrupy = nazwaGrupy;
    IdCzesci = czesc;
    Podtyp = podtyp;
    // ROK holds the last two digits of the year, so "19" reads "Rok 2019".
    edOpis->setText(QStringLiteral("Rok 20") + ROK + QStringLiteral(" Okres ") + OKRES + QStringLiteral(" Sprawozdanie ") + typ
                    + QStringLiteral(" Grupa jednostek ") + nazwaGrupy);
}

// Expects a page from 0 to 2, as it indexes the array of sources. The old page's filter is removed
// before m_strona changes, because JednostkiStrony finds its table through that number.
void TfrmGrupySpr::pokazStrone(int strona)
{
    if (db::MemTable *j = JednostkiStrony()) {
        j->setFiltered(false);
        j->setOnFilterRecord(nullptr);
    }
    m_strona = strona;
    db::DataSource *zrodla[] = {dsSprS, dsSprS1, dsSprS2};
    dbgSprS->setDataSource(zrodla[strona]);
    db::MemTable *s = SumaStrony();
    db::MemTable *j = JednostkiStrony();
    if (j->active()) {
        // Looked up once for the filter and not for every record. The filter must be set again
        // once the table has been rebuilt, which the guard in PoliczSumeGrupy does by calling this
        // method.
        const db::Field *nazwa = j->findField(QStringLiteral("NAZWA"));
        // The text is read from m_filtrWielkimi at each test, so a new text needs just a refresh
        // and no new function. With an empty text or no NAZWA field every row passes.
        j->setOnFilterRecord([this, nazwa](db::DataSet &, bool &przyjmij) {
            przyjmij = m_filtrWielkimi.isEmpty() || !nazwa || nazwa->asString().toUpper().contains(m_filtrWielkimi);
        });
        // Stays on even when there is no text to filter by, since odswiezJednostki refreshes only
        // a table that is marked as filtered.
        j->setFiltered(true);
    }
    dsSprJed->setDataSet(j);
    if (s->active())
        s->first();
    // Called outright, so the unit rows are brought up to date even if going to the first row gave
    // no signal.
    odswiezJednostki();
}

void TfrmGrupySpr::odswiezJednostki()
{
    if (m_liczenie)
        return;
    if (m_jednostkiPozniej) {
        // Just computed: the sums are painted first, the current row's unit rows right after.
        if (!m_jednostkiCzekaja) {
            // Several signals can arrive before the timer fires; this flag lets them share one
            // delayed reading. The timer is bound to the window and is dropped if the window goes
            // first.
            m_jednostkiCzekaja = true;
            QTimer::singleShot(0, this, [this] {
                // Both flags are cleared before the call, or the call would only postpone itself
                // again.
                m_jednostkiCzekaja = m_jednostkiPozniej = false;
                odswiezJednostki();
            });
        }
        return;
    }
    // The unit rows of the current summary row (read when it became
    // current), then the name part the filter compares with, in upper case.
    akcja("TfrmGrupySpr.PokazJednostkiWiersza", [this] { Sumy->PokazJednostkiWiersza(m_strona); });
    // The filter needs both the pressed button and a text typed since the last computation. Typing
    // "szk" gives "SZK", which matches a unit named "Szkoła nr 2" because the filter compares
    // upper case with upper case.
    m_filtrWielkimi = m_filtrNazwy && btnFiltruj->isChecked() ? TekstFiltru.toUpper() : QString();
    db::MemTable *j = JednostkiStrony();
    if (j && j->active() && j->filtered())
        j->refresh();
}

// Neither the typed text nor the button is changed; the next keystroke in the name field makes the
// filter work again. With the button up no text was being applied, so nothing needs refreshing.
void TfrmGrupySpr::WylaczFiltr()
{
    m_filtrNazwy = false;
    if (btnFiltruj->isChecked())
        odswiezJednostki();
}

void TfrmGrupySpr::cmbStronaChange()
{
    // Clearing the chooser reports index -1, and pokazStrone has sources for pages 0 to 2 only.
    const int i = cmbStrona->currentIndex();
    if (i < 0 || i > 2)
        return;
    pokazStrone(i);
}

// Writes the ROZWIN mark into the rows of the summary shown; the other pages keep theirs. These
// marks decide which unit rows a template prints when it prints them only under expanded rows.
void TfrmGrupySpr::ustawRozwin(bool wartosc)
{
    db::MemTable *s = SumaStrony();
    if (!s || !s->active() || s->isEmpty())
        return;
    const db::Bookmark b = s->getBookmark();
    // Has to be paired with enableControls on both ways out, the normal one and the catch block,
    // or the controls would stay disabled.
    s->disableControls();
    try {
        db::Field &f = s->fieldByName(QStringLiteral("ROZWIN"));
        for (s->first(); !s->eof(); s->next()) {
            s->edit();
            f.setAsBoolean(wartosc);
            s->post();
        }
    } catch (...) {
        // A row left in editing by the failure is cancelled before the controls come back and the
        // error goes on to akcja.
        if (s->isEditing())
            s->cancel();
        s->enableControls();
        throw;
    }
    // The loop ends past the last row, so the user's position is restored, provided the bookmark
    // still points to a row.
    if (s->bookmarkValid(b))
        s->gotoBookmark(b);
    s->enableControls();
}

void TfrmGrupySpr::Zaznaczwszystkie1Click()
{
    ustawRozwin(true);
}

void TfrmGrupySpr::Odznaczwszystkie1Click()
{
    ustawRozwin(false);
}

// Makes sure the unit rows of all three pages are read, as the workbook lists them under every
// summary row. False means the caller must give up the export.
bool TfrmGrupySpr::WczytajJednostki()
{
    bool wczytane = true;
    for (int s = 0; s < 3; ++s)
        wczytane = wczytane && Sumy->JednostkiWczytane(s);
    if (wczytane)
        return true;
    const QString komentarz = QStringLiteral("Wczytywanie wierszy jednostek...");
    PostepOkna postep(this, komentarz);
    return Sumy->DoczytajWszystkie([&](qint64 wczytane, qint64 wszystkie) { return postep(komentarz, wczytane, wszystkie); });
}

void TfrmGrupySpr::BtnDrukClick()
{
    // A mark changed in the grid but not yet posted is written first, so that the printout sees
    // it.
    if (SumaStrony()->isEditing())
        SumaStrony()->post();
    WydrukGrupySpr::Naglowek n{QStringLiteral("20") + ROK, poleSesji(m_kontekst, "OkresNazwa"), TypSpr, NazwaGrupy};
    TRaportJB raport;
    {
        ui::BusyCursor kursor;
        // On a missing template Przygotuj has already told the user, so the method just ends.
        if (!WydrukGrupySpr::Przygotuj(raport, *Sumy, n))
            return;
    }
    // The unit rows the template prints read and the pages laid out when the
    // preview opens, under the progress window; stopped, no preview.
    raport.Przygotowanie = [this, n](TRaportJB &r) {
        // Work shorter than 200 ms finishes under the busy cursor without a progress window
        // flashing up.
        PostepOkna postep(this, QStringLiteral("Przygotowanie wydruku..."), 200);
        return WydrukGrupySpr::Uloz(r.Silnik, *Sumy, n,
                                    [&postep](WydrukGrupySpr::Etap etap, qint64 zrobione, qint64 wszystkie) {
                                        // Each step has its own text, and it is the change of text
                                        // that makes PostepOkna start the bar again for the layout
                                        // of the pages.
                                        return postep(etap == WydrukGrupySpr::Etap::Wiersze
                                                          ? QStringLiteral("Wczytywanie wierszy jednostek do wydruku...")
                                                          : QStringLiteral("Układanie stron wydruku..."),
                                                      zrobione, wszystkie);
                                    });
    };
    ZDutils::DrukujRaport(raport, 2, 1, false);
}

// Returns the path of the written file, or an empty text when the reading, the question about the
// target or the writing was stopped.
QString TfrmGrupySpr::btnXlsxClick()
{
    if (SumaStrony()->isEditing())
        SumaStrony()->post();
    if (!WczytajJednostki())
        return {};
    // The group row names the computed group: the chooser goes back to it.
    const int i = cmbGrupy->findData(IdGrupy);
    // The user may have picked another group since the computation. If the computed one is no
    // longer in the list the chooser stays where it is, and with IdGrupy 0 the header's group is
    // left empty.
    if (IdGrupy != 0 && i >= 0)
        cmbGrupy->setCurrentIndex(i);
    WydrukGrupySpr::Naglowek n{QStringLiteral("20") + ROK, poleSesji(m_kontekst, "OkresNazwa"), TypSpr,
                               IdGrupy != 0 ? cmbGrupy->currentText() : QString()};
    // The target asked first; the sheets written and packed under the
    // progress window, whose "Anuluj" leaves no file.
    const QString cel =
        TEksportXlsx::ZapytajOPlik(WydrukGrupySpr::NazwaSkoroszytu(n, ROK, OKRES, m_kontekst.Ustawienia->PathExe));
    if (cel.isEmpty())
        return {};
    QString plik;
    {
        // The inner block ends the progress window before the user is told about the saved file.
        PostepOkna postep(this, QStringLiteral("Zapisywanie arkusza skoroszytu..."));
        plik = WydrukGrupySpr::Skoroszyt(*Sumy, n, ROK, OKRES, m_kontekst.Ustawienia->PathExe, cel,
                                         [&postep](TEksportXlsx::Etap etap, qint64 zrobione, qint64 wszystkie) {
                                             return postep(etap == TEksportXlsx::Etap::Arkusz
                                                               ? QStringLiteral("Zapisywanie arkusza skoroszytu...")
                                                               : QStringLiteral("Pakowanie skoroszytu..."),
                                                           zrobione, wszystkie);
                                         });
    }
    if (!plik.isEmpty())
        TEksportXlsx::PowiedzOZapisie(plik);
    OddajPamiec();
    return plik;
}

namespace fmGrupySpr {

// The order matters: the constructor reads the year and period that WypelnijListy queries with,
// and both lists are filled before the window opens. An empty `typ` takes the type preselected in
// the chooser. Errors are reported here and do not reach the caller.
void PokazGrupySpr(const KontekstSesji &k, const QString &typ)
{
    try {
        TfrmGrupySpr okno(k);
        okno.WypelnijListy();
        QString t;
        okno.UstawTypSpr(typ, t);
        PokazModalnie(okno);
    } catch (...) {
        ZDutils::ObsluzBladKontekst(QStringLiteral("fmGrupySpr.PokazGrupySpr"));
    }
}

} // namespace fmGrupySpr
