/*
 * Runs a modal window for browsing and editing the budget classification, with all reading and
 * writing done through TdtmKlasyFb. Rows arrive as lists of QVariantMap, and grid row r shows
 * element r of its list, so a selection becomes data by index alone. The chapter tab and the two
 * paragraph tabs share one mechanism: ustawStan switches between browsing, inserting and editing,
 * Zatwierdz collects the fields and leaves the rules to Zapisz, and wczytaj reloads the list.
 * OtwartaOperacja is set while a row is being edited and holds the user on that tab. Remarks on
 * the user group tab have no confirm button; zapiszUwagi writes them when the focus, the tab or
 * the window changes.
 */
#include "admin/KlasyfB.h"

#include "admin/WspolneAdmin.h"
#include "admin/fmWizGrpPar.h"
#include "core/ui/PokazModalnie.h"
#include "core/ZDutils/Komunikat.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/ui/uPomoc.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <functional>

namespace {

// The order matters: the combo index plus 1 is the quarter number given to PoczatekKwartalu and
// KoniecKwartalu, and KwartalDaty minus 1 is the index on the way back.
const QStringList kwartaly = {QStringLiteral("I kwart."), QStringLiteral("II kwart."), QStringLiteral("III kwart."),
                              QStringLiteral("IV kwart.")};

// Gives the text for grid cells and read-only fields, and also the form in which codes are
// compared and passed on as keys. Trimming is therefore part of the comparison: a code padded with
// spaces still matches the same code without them.
QString tekstKlasyfB(const QVariant &v)
{
    // Null columns become empty text, and so do keys missing from the map, because value() returns
    // a null QVariant for them.
    if (v.isNull())
        return {};
    // Date and time columns lose their time here; 31 March 2024 is shown as 31.03.2024.
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    return v.toString().trimmed();
}

using admin::siatka;

// Fills a list; rows no longer in force (DKON before today, or none) on the grey background.
void wypelnijKlasyfB(QTableWidget *t, const QList<QVariantMap> &wiersze, const QStringList &pola, bool szareNiewazne)
{
    // Changing the row count can move the current cell, and the connected handlers would then run
    // halfway through the filling. Callers choose the current row and refresh the detail fields
    // themselves afterwards.
    const QSignalBlocker blokada(t);
    t->setRowCount(int(wiersze.size()));
    const QColor szary = QApplication::palette().color(QPalette::Button);
    for (int r = 0; r < wiersze.size(); ++r) {
        const QDate dkon = wiersze[r].value(QStringLiteral("DKON")).toDate();
        // The last day still counts as in force, so a row whose DKON is today keeps the normal
        // background and turns grey tomorrow.
        const bool niewazny = szareNiewazne && (!dkon.isValid() || dkon < QDate::currentDate());
        for (int c = 0; c < pola.size(); ++c) {
            auto *i = new QTableWidgetItem(tekstKlasyfB(wiersze[r].value(pola[c])));
            if (niewazny)
                i->setBackground(szary);
            // The table takes ownership of the item and deletes the one it replaces, so refilling
            // needs no clean-up.
            t->setItem(r, c, i);
        }
    }
}

// Shows a refusal under the caption the rule gave it, or under the standard error caption when it
// gave none.
void odpowiedzBledu(const EOdmowaZapisu &e)
{
    ui::MessageRequest m;
    m.caption = e.tytul().isEmpty() ? ui::DialogService::standardCaption(ui::DialogKind::Error) : e.tytul();
    m.text = e.message();
    m.icon = ui::Icon::Error;
    m.buttons = {ui::Button::Ok};
    m.defaultButton = ui::Button::Ok;
    ui::dialogs().messageBox(m);
}

void blad(const QString &t)
{
    ZDutils::KomunikatX(t, ZDutils::KomunikatFlaga::Blad | ZDutils::KomunikatFlaga::Ok);
}

// Captions in the order of the check boxes, which is not the letter order of GPW: here M stands
// before Z. This table, flagiZPol and flagiDoPol index the same boxes, so they have to be
// reordered together.
const char *const nazwyFlag[6] = {"gmin", "powiatów", "województw", "miast na pr. pow.", "związków JST", "sprawozd. RB-3x"};

FlagiGPW flagiZPol(const ZakladkaKlasyfikacji &z)
{
    // The boxes' order on the tab: G, P, W, M, Z, S.
    FlagiGPW f;
    f.IsG = z.flagi[0]->isChecked();
    f.IsP = z.flagi[1]->isChecked();
    f.IsW = z.flagi[2]->isChecked();
    f.IsM = z.flagi[3]->isChecked();
    f.IsZ = z.flagi[4]->isChecked();
    f.IsS = z.flagi[5]->isChecked();
    return f;
}

// The inverse of flagiZPol. Use it on the paragraph tabs alone, since zbudujZakladke creates no
// boxes for chapters and the pointers there lead to no widget.
void flagiDoPol(ZakladkaKlasyfikacji &z, const FlagiGPW &f)
{
    const bool w[6] = {f.IsG, f.IsP, f.IsW, f.IsM, f.IsZ, f.IsS};
    for (int i = 0; i < 6; ++i)
        z.flagi[i]->setChecked(w[i]);
}

} // namespace

namespace KlasyfB {

// The busy cursor covers the window's constructor, which reads the lists from the database, and is
// restored before the window starts waiting for the user. The module is declared before the window
// because the window keeps a reference to it and must be destroyed first.
void PokazKlasyfikacjeBudzetowa()
{
    ui::BusyCursor kursor;
    TdtmKlasyFb modul;
    TFrmKlasyfB okno(modul);
    kursor.restore();
    PokazModalnie(okno);
}

} // namespace KlasyfB

// Works in three stages: build the tabs, connect the signals, load the contents. Loading comes
// last because setting the first current cell already relies on the connected handlers to fill the
// detail fields.
TFrmKlasyfB::TFrmKlasyfB(TdtmKlasyFb &modul, QWidget *parent) : QDialog(parent), m_modul(modul)
{
    setObjectName(QStringLiteral("FrmKlasyfB"));
    setWindowTitle(QStringLiteral("Klasyfikacja budżetowa"));
    resize(980, 720);
    auto *uklad = new QVBoxLayout(this);
    pcKlasyf = new QTabWidget(this);
    pcKlasyf->setObjectName(QStringLiteral("pcKlasyf"));
    uklad->addWidget(pcKlasyf, 1);

    // "Działy"
    {
        auto *s = new QWidget(pcKlasyf);
        auto *l = new QVBoxLayout(s);
        grdDzialy = siatka(s, "grdDzialy", {QStringLiteral("Dział"), QStringLiteral("Nazwa")});
        l->addWidget(grdDzialy, 1);
        l->addWidget(new QLabel(QStringLiteral("Uwagi:"), s));
        memUwagiDzialu = new QPlainTextEdit(s);
        memUwagiDzialu->setReadOnly(true);
        memUwagiDzialu->setMaximumHeight(70);
        l->addWidget(memUwagiDzialu);
        auto *f = new QFormLayout;
        // The pairs hold addresses of the member pointers, so a single loop creates the read-only
        // fields and stores them in the members.
        for (auto [e, etykieta] : {std::pair{&edDzial, "Dział"}, std::pair{&edNazwaDzialu, "Nazwa"}, std::pair{&edDzialOd, "Data od:"},
                                   std::pair{&edDzialDo, "Data do:"}}) {
            *e = new QLineEdit(s);
            (*e)->setReadOnly(true);
            f->addRow(QString::fromUtf8(etykieta), *e);
        }
        l->addLayout(f);
        pcKlasyf->addTab(s, QStringLiteral("Działy"));
        // Besides the detail fields, a change of division also reloads the chapter list, through
        // pokazDzial.
        connect(grdDzialy, &QTableWidget::currentCellChanged, this, [this] { pokazDzial(); });
    }
    // The kind has to be set before zbudujZakladke, which chooses the widgets by it. Element i
    // belongs to tab i + 1, because the divisions tab comes first; zmianaZakladki counts on this.
    m_zakladki[0].rodzaj = RodzajKlasyfikacji::Rozdzialy;
    m_zakladki[1].rodzaj = RodzajKlasyfikacji::ParagrafyDochodow;
    m_zakladki[2].rodzaj = RodzajKlasyfikacji::ParagrafyWydatkow;
    zbudujZakladke(m_zakladki[0], QStringLiteral("Rozdziały"));
    zbudujZakladke(m_zakladki[1], QStringLiteral("Paragrafy - dochody"));
    zbudujZakladke(m_zakladki[2], QStringLiteral("Paragrafy - wydatki"));

    // Fourth digits
    auto czwarte = [this](QTableWidget *&t, QPlainTextEdit *&m, const char *nazwa, const QString &tytul) {
        auto *s = new QWidget(pcKlasyf);
        auto *l = new QVBoxLayout(s);
        // t and m are references to the window's members, so the assignments here are what later
        // lets pokazCzwarte and the loading code reach these widgets.
        t = siatka(s, nazwa, {QStringLiteral("4-a cyfra"), QStringLiteral("Opis")});
        l->addWidget(t, 1);
        l->addWidget(new QLabel(QStringLiteral("Uwagi"), s));
        m = new QPlainTextEdit(s);
        m->setReadOnly(true);
        m->setMaximumHeight(90);
        l->addWidget(m);
        pcKlasyf->addTab(s, tytul);
    };
    // The order of the addTab calls fixes the tab indexes that zmianaZakladki compares with its
    // constants. Expenditure comes before income here, the reverse of the two paragraph tabs.
    czwarte(grdCzwarteW, memUwagiCzwarteW, "grdCzwarteW", QStringLiteral("Czwarta cyfra paragrafów - wydatki"));
    czwarte(grdCzwarteD, memUwagiCzwarteD, "grdCzwarteD", QStringLiteral("Czwarta cyfra paragrafów - dochody"));
    connect(grdCzwarteW, &QTableWidget::currentCellChanged, this,
            [this] { pokazCzwarte(grdCzwarteW, memUwagiCzwarteW, m_czwarteW); });
    connect(grdCzwarteD, &QTableWidget::currentCellChanged, this,
            [this] { pokazCzwarte(grdCzwarteD, memUwagiCzwarteD, m_czwarteD); });

    // "Grupy użytkownika"
    {
        auto *s = new QWidget(pcKlasyf);
        auto *l = new QVBoxLayout(s);
        // The place of the remarks column matters: zapiszUwagi updates the remark in column 2 of
        // this grid and in column 4 of grdParGrupy.
        grdGrupy = siatka(s, "grdGrupy", {QStringLiteral("Nazwa"), QStringLiteral("Typ"), QStringLiteral("Uwagi")});
        l->addWidget(grdGrupy, 1);
        l->addWidget(new QLabel(QStringLiteral("Paragrafy przypisane do grupy"), s));
        grdParGrupy = siatka(s, "grdParGrupy",
                             {QStringLiteral("Paragraf"), QStringLiteral("Nazwa"), QStringLiteral("Data obowiązywania od"),
                              QStringLiteral("Data obowiązywania do"), QStringLiteral("Uwagi")});
        l->addWidget(grdParGrupy, 1);
        l->addWidget(new QLabel(QStringLiteral("Uwagi"), s));
        memUwagiGrupy = new QPlainTextEdit(s);
        memUwagiGrupy->setObjectName(QStringLiteral("memUwagiGrupy"));
        memUwagiGrupy->setMaximumHeight(80);
        l->addWidget(memUwagiGrupy);
        auto *p = new QHBoxLayout;
        for (auto [b, nazwa, napis] : {std::tuple{&btnNowaGrupa, "btnNowaGrupa", "Nowa grupa"},
                                       std::tuple{&btnZmienGrupe, "btnZmienGrupe", "Zmień grupę"},
                                       std::tuple{&btnUsunGrupe, "btnUsunGrupe", "Usuń grupę"}}) {
            *b = new QPushButton(QString::fromUtf8(napis), s);
            (*b)->setObjectName(QLatin1String(nazwa));
            (*b)->setAutoDefault(false);
            p->addWidget(*b);
        }
        p->addStretch();
        l->addLayout(p);
        pcKlasyf->addTab(s, QStringLiteral("Grupy użytkownika"));
        connect(grdGrupy, &QTableWidget::currentCellChanged, this, [this] { pokazParagrafyGrupy(); });
        // The remarks field serves both grids. While it belongs to the groups, moving through the
        // paragraphs must leave its text alone.
        connect(grdParGrupy, &QTableWidget::currentCellChanged, this, [this] {
            if (!m_uwagiGrupy) {
                const int r = grdParGrupy->currentRow();
                // Text put in by the program must not count as typed by the user, so textChanged
                // is kept from setting m_uwagiZmienione. Every other place that loads this field
                // does the same.
                const QSignalBlocker b(memUwagiGrupy);
                memUwagiGrupy->setPlainText(r >= 0 && r < m_parGrupy.size() ? m_parGrupy[r].value("UWAGI").toString() : QString());
            }
        });
        connect(memUwagiGrupy, &QPlainTextEdit::textChanged, this, [this] { m_uwagiZmienione = true; });
        // eventFilter needs the focus entering either grid, to decide whose remark is shown, and
        // the focus leaving the field, to write it.
        grdGrupy->installEventFilter(this);
        grdParGrupy->installEventFilter(this);
        memUwagiGrupy->installEventFilter(this);
    }

    // Bottom panel.
    auto *dol = new QHBoxLayout;
    btnPomoc = new QPushButton(QStringLiteral("Pomoc"), this);
    btnPomoc->setObjectName(QStringLiteral("btnPomoc"));
    btnPomoc->setAutoDefault(false);
    dol->addWidget(btnPomoc);
    auto *notki = new QVBoxLayout;
    lblUwaga = new QLabel(QStringLiteral("UWAGA!! Dana pozycja ze słownika klasyfikacji budżetowej jest widoczna w trakcie edycji "
                                         "sprawozdań jeśli jest ważna w ostatnim dniu okresu sprawozdawczego. "),
                          this);
    lblUwaga->setObjectName(QStringLiteral("lblUwaga"));
    lblUwaga->setWordWrap(true);
    QFont gruba = lblUwaga->font();
    gruba.setBold(true);
    lblUwaga->setFont(gruba);
    // A double click on this warning unlocks direct typing in the date fields; see eventFilter.
    lblUwaga->installEventFilter(this);
    notki->addWidget(lblUwaga);
    lblPodpowiedz = new QLabel(this);
    lblPodpowiedz->setObjectName(QStringLiteral("lblPodpowiedz"));
    notki->addWidget(lblPodpowiedz);
    dol->addLayout(notki, 1);
    // Alt+Z confirms a tab's changes; the window closes with Alt+K.
    btnZamknij = new QPushButton(QStringLiteral("Zam&knij"), this);
    btnZamknij->setObjectName(QStringLiteral("btnZamknij"));
    btnZamknij->setAutoDefault(false);
    dol->addWidget(btnZamknij);
    uklad->addLayout(dol);

    // Wraps a button's action so that no exception leaves the slot, which Qt does not support. A
    // refusal by a rule is shown as its own message, and anything else goes to the general error
    // handler under the name of the action. The name is captured as a bare pointer, so pass a
    // string literal.
    auto bezpiecznie = [](const char *kontekst, std::function<void()> f) {
        return [kontekst, f] {
            try {
                f();
            } catch (const EOdmowaZapisu &e) {
                odpowiedzBledu(e);
            } catch (...) {
                ZDutils::ObsluzBlad(QStringLiteral("TFrmKlasyfB.") + QLatin1String(kontekst), QString(), true, QString(), true);
            }
        };
    };
    connect(btnPomoc, &QPushButton::clicked, this,
            [] { uPomoc::PokazPomoc(QStringLiteral("3.1 Zasady korzystania z klasyfikacji budżetowej")); });
    uPomoc::UstawTemat(*this, QStringLiteral("3.1 Zasady korzystania z klasyfikacji budżetowej"));
    connect(btnZamknij, &QPushButton::clicked, this, [this] { close(); });
    connect(btnNowaGrupa, &QPushButton::clicked, this, bezpiecznie("btnNowaGrupaClick", [this] { NowaGrupa(); }));
    connect(btnZmienGrupe, &QPushButton::clicked, this, bezpiecznie("btnZmienGrupeClick", [this] { ZmienGrupe(); }));
    connect(btnUsunGrupe, &QPushButton::clicked, this, bezpiecznie("btnUsunGrupeClick", [this] { UsunGrupe(); }));
    for (ZakladkaKlasyfikacji &z : m_zakladki) {
        // The handlers keep this address for as long as the window lives, so the elements of
        // m_zakladki must never be moved or reallocated.
        ZakladkaKlasyfikacji *p = &z;
        const RodzajKlasyfikacji r = z.rodzaj;
        connect(z.btnDopisz, &QPushButton::clicked, this, bezpiecznie("DopiszClick", [this, r] { DopiszNowa(r); }));
        connect(z.btnEdytuj, &QPushButton::clicked, this, bezpiecznie("EdytujClick", [this, r] { Edytuj(r); }));
        connect(z.btnUsun, &QPushButton::clicked, this, bezpiecznie("UsunClick", [this, r] { Usun(r); }));
        connect(z.btnAnuluj, &QPushButton::clicked, this, bezpiecznie("AnulujClick", [this, r] { Anuluj(r); }));
        connect(z.btnZatwierdz, &QPushButton::clicked, this, bezpiecznie("ZatwierdzClick", [this, r] { Zatwierdz(r); }));
        // Showing another row would overwrite what the user has typed, so the handler does nothing
        // while a row is being edited.
        connect(z.lista, &QTableWidget::currentCellChanged, this, [this, p] {
            if (!p->edytowana())
                pokazWiersz(*p);
        });
        connect(z.sbRokOd, &QSpinBox::editingFinished, this, [this, p] { rokOpuszczony(*p, true); });
        connect(z.sbRokDo, &QSpinBox::editingFinished, this, [this, p] { rokOpuszczony(*p, false); });
        // activated is emitted for the user's choice alone. The setCurrentIndex calls in
        // pokazWiersz and kwartalWybrany therefore do not come back here and recompute the date.
        connect(z.cbKwOd, &QComboBox::activated, this, [this, p] { kwartalWybrany(*p, true); });
        connect(z.cbKwDo, &QComboBox::activated, this, [this, p] { kwartalWybrany(*p, false); });
    }
    m_zakladki[0].btnDopisz->installEventFilter(this);
    pcKlasyf->installEventFilter(this);
    m_zakladki[0].strona->installEventFilter(this);
    // Connected after the last addTab, because adding the first tab to an empty QTabWidget already
    // emits currentChanged.
    connect(pcKlasyf, &QTabWidget::currentChanged, this, [this](int i) { zmianaZakladki(i); });

    // Contents.
    m_dzialy = m_modul.Dzialy();
    wypelnijKlasyfB(grdDzialy, m_dzialy, {QStringLiteral("DZIAL"), QStringLiteral("NAZWA")}, true);
    if (!m_dzialy.isEmpty())
        grdDzialy->setCurrentCell(0, 0);
    // Setting the current cell has already led here when there are divisions. The direct call
    // covers an empty list, where no signal comes and the fields and the chapter list still have
    // to be set.
    pokazDzial();
    for (ZakladkaKlasyfikacji &z : m_zakladki) {
        wczytaj(z);
        ustawStan(z, ZakladkaKlasyfikacji::Stan::Przegladanie);
    }
    // The first entry has neither name nor code and stands for no group. It must stay at index 0,
    // where pokazWiersz and DopiszNowa expect it.
    if (auto *cb = m_zakladki[2].cbGrupa) {
        cb->addItem(QString(), QString());
        for (const QVariantMap &g : m_modul.GrupyWydatkow())
            cb->addItem(tekstKlasyfB(g.value("NAZWA")), tekstKlasyfB(g.value("GRUPA")));
    }
    // When wczytaj showed this row, the group list was still empty and no group could be found in
    // it. With the list filled, the row is shown again so that its group gets selected.
    pokazWiersz(m_zakladki[2]);
    m_czwarteW = m_modul.CzwarteCyfry(true);
    m_czwarteD = m_modul.CzwarteCyfry(false);
    wypelnijKlasyfB(grdCzwarteW, m_czwarteW, {QStringLiteral("PAR4"), QStringLiteral("NAZWA")}, false);
    wypelnijKlasyfB(grdCzwarteD, m_czwarteD, {QStringLiteral("PAR4"), QStringLiteral("NAZWA")}, false);
    // The current cell is set after the list is loaded, so the handler connected above finds the
    // remark that goes with it.
    if (!m_czwarteW.isEmpty())
        grdCzwarteW->setCurrentCell(0, 0);
    if (!m_czwarteD.isEmpty())
        grdCzwarteD->setCurrentCell(0, 0);
    OdswiezGrupy();
}

TFrmKlasyfB::~TFrmKlasyfB() = default;

// Builds one tab by the kind in z. Chapters get a bar for changing the division and a code of up
// to 5 digits; paragraphs get the check boxes and up to 3 digits; expenditure paragraphs get the
// group list as well. Widgets a tab lacks are not created, which is why other methods test cbGrupa
// and the boxes before using them.
void TFrmKlasyfB::zbudujZakladke(ZakladkaKlasyfikacji &z, const QString &tytul)
{
    const bool rozdzialy = z.rodzaj == RodzajKlasyfikacji::Rozdzialy;
    auto *s = new QWidget(pcKlasyf);
    z.strona = s;
    auto *l = new QVBoxLayout(s);
    if (rozdzialy) {
        auto *g = new QHBoxLayout;
        lblDzialRozdzialow = new QLabel(s);
        lblDzialRozdzialow->setObjectName(QStringLiteral("lblDzialRozdzialow"));
        btnDzialPoprzedni = new QPushButton(QStringLiteral("<"), s);
        btnDzialNastepny = new QPushButton(QStringLiteral(">"), s);
        for (QPushButton *b : {btnDzialPoprzedni, btnDzialNastepny}) {
            b->setAutoDefault(false);
            b->setMaximumWidth(32);
        }
        btnDzialPoprzedni->setToolTip(QStringLiteral("Poprzedni dział"));
        btnDzialNastepny->setToolTip(QStringLiteral("Następny dział"));
        g->addWidget(new QLabel(QStringLiteral("Dział:"), s));
        g->addWidget(lblDzialRozdzialow, 1);
        g->addWidget(btnDzialPoprzedni);
        g->addWidget(btnDzialNastepny);
        l->addLayout(g);
        // Moves the current row of the divisions grid instead of loading chapters itself; the
        // grid's signal then runs pokazDzial, which keeps both tabs on the same division. A step
        // past either end is ignored: from row 0, "<" gives -1 and nothing happens. It is also
        // refused during editing, because Zatwierdz takes the division of a chapter from that
        // grid.
        auto krok = [this](int o) {
            if (m_zakladki[0].edytowana())
                return;
            const int r = grdDzialy->currentRow() + o;
            if (r >= 0 && r < m_dzialy.size())
                grdDzialy->setCurrentCell(r, 0);
        };
        connect(btnDzialPoprzedni, &QPushButton::clicked, this, [krok] { krok(-1); });
        connect(btnDzialNastepny, &QPushButton::clicked, this, [krok] { krok(1); });
    }
    const QString etykietaKodu = rozdzialy ? QStringLiteral("Rozdział") : QStringLiteral("Paragraf");
    z.lista = siatka(s, rozdzialy ? "grdRozdzialy" : z.rodzaj == RodzajKlasyfikacji::ParagrafyDochodow ? "grdParD" : "grdParW",
                     {etykietaKodu, QStringLiteral("Nazwa")});
    l->addWidget(z.lista, 1);
    auto *f = new QGridLayout;
    // Counts the rows of the layout. The last widget placed in a row advances it, so the rows that
    // some kinds do not have leave no gap.
    int wiersz = 0;
    f->addWidget(new QLabel(QStringLiteral("Uwagi:"), s), wiersz, 0);
    z.memUwagi = new QPlainTextEdit(s);
    z.memUwagi->setObjectName(QStringLiteral("memUwagi"));
    z.memUwagi->setMaximumHeight(60);
    f->addWidget(z.memUwagi, wiersz++, 1, 1, 5);
    if (!rozdzialy) {
        f->addWidget(new QLabel(QStringLiteral("Dotyczy:"), s), wiersz, 0);
        auto *fl = new QHBoxLayout;
        for (int i = 0; i < 6; ++i) {
            QString napis = QString::fromUtf8(nazwyFlag[i]);
            if (i == 5 && z.rodzaj == RodzajKlasyfikacji::ParagrafyWydatkow)
                napis = QStringLiteral("sprawozd RB-3x");
            z.flagi[i] = new QCheckBox(napis, s);
            z.flagi[i]->setObjectName(QStringLiteral("chkFlaga%1").arg(i));
            fl->addWidget(z.flagi[i]);
        }
        fl->addStretch();
        f->addLayout(fl, wiersz++, 1, 1, 5);
    }
    f->addWidget(new QLabel(etykietaKodu, s), wiersz, 0);
    z.edKod = new QLineEdit(s);
    z.edKod->setObjectName(QStringLiteral("edKod"));
    z.edKod->setMaxLength(rozdzialy ? 5 : 3);
    // The pattern keeps out everything but digits, yet it accepts a shorter or empty code, so a
    // complete code cannot be assumed when the field is read.
    z.edKod->setValidator(new QRegularExpressionValidator(QRegularExpression(rozdzialy ? QStringLiteral("[0-9]{0,5}")
                                                                                      : QStringLiteral("[0-9]{0,3}")),
                                                          z.edKod));
    f->addWidget(z.edKod, wiersz, 1);
    f->addWidget(new QLabel(QStringLiteral("Nazwa"), s), wiersz, 2);
    z.edNazwa = new QLineEdit(s);
    z.edNazwa->setObjectName(QStringLiteral("edNazwa"));
    z.edNazwa->setMaxLength(252);
    f->addWidget(z.edNazwa, wiersz++, 3, 1, 3);
    if (z.rodzaj == RodzajKlasyfikacji::ParagrafyWydatkow) {
        f->addWidget(new QLabel(QStringLiteral("Grupa:"), s), wiersz, 0);
        z.cbGrupa = new QComboBox(s);
        z.cbGrupa->setObjectName(QStringLiteral("cbGrupa"));
        f->addWidget(z.cbGrupa, wiersz++, 1, 1, 3);
    }
    // Adds one line of period fields: year and quarter on the left, the resulting date on the
    // right. The date is what gets saved; year and quarter are a way of setting it. The widget
    // parameters are references, so the new widgets land in z.
    auto okres = [&](const QString &etykieta, QSpinBox *&rok, QComboBox *&kw, QDateEdit *&data, const QString &etykietaDaty,
                     const char *sufiks) {
        f->addWidget(new QLabel(etykieta, s), wiersz, 0);
        rok = new QSpinBox(s);
        rok->setObjectName(QStringLiteral("sbRok") + QLatin1String(sufiks));
        // The spin box clamps values outside this range, so for a date before 2001 the year field
        // shows 2001 while the date field still shows the stored day.
        rok->setRange(2001, 2080);
        rok->setValue(2001);
        rok->setButtonSymbols(QAbstractSpinBox::NoButtons);
        f->addWidget(rok, wiersz, 1);
        kw = new QComboBox(s);
        kw->setObjectName(QStringLiteral("cbKw") + QLatin1String(sufiks));
        kw->addItems(kwartaly);
        // No quarter is chosen until a row with a date is shown. Code reading the index has to
        // expect -1.
        kw->setCurrentIndex(-1);
        f->addWidget(kw, wiersz, 2);
        f->addWidget(new QLabel(QStringLiteral("lub  ") + etykietaDaty, s), wiersz, 3);
        data = new QDateEdit(s);
        data->setObjectName(QStringLiteral("de") + QLatin1String(sufiks));
        data->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        data->setMinimumDate(QDate(1900, 1, 1));
        // A QDateEdit cannot be empty, so its minimum date stands for "no date" and is displayed
        // as a blank. pokazWiersz writes that value for a missing date and Zatwierdz turns it back
        // into an invalid QDate; both compare with minimumDate().
        data->setSpecialValueText(QStringLiteral(" "));
        data->setReadOnly(true);
        f->addWidget(data, wiersz++, 4);
    };
    okres(QStringLiteral("Okres od:"), z.sbRokOd, z.cbKwOd, z.deOd, QStringLiteral("Data od:"), "Od");
    okres(QStringLiteral("Okres do:"), z.sbRokDo, z.cbKwDo, z.deDo, QStringLiteral("Data do:"), "Do");
    l->addLayout(f);
    auto *p = new QHBoxLayout;
    for (auto [b, nazwa, napis] : {std::tuple{&z.btnDopisz, "btnDopisz", "&Dopisz nową"}, std::tuple{&z.btnEdytuj, "btnEdytuj", "&Edytuj"},
                                   std::tuple{&z.btnUsun, "btnUsun", "&Usuń"}, std::tuple{&z.btnAnuluj, "btnAnuluj", "Anuluj zmiany"},
                                   std::tuple{&z.btnZatwierdz, "btnZatwierdz", "&Zatwierdź zmiany"}}) {
        *b = new QPushButton(QString::fromUtf8(napis), s);
        (*b)->setObjectName(QLatin1String(nazwa));
        (*b)->setAutoDefault(false);
        p->addWidget(*b);
    }
    p->addStretch();
    l->addLayout(p);
    pcKlasyf->addTab(s, tytul);
}

// Returns an empty map when no division is current. Callers may read columns from it without a
// check and get empty text.
QVariantMap TFrmKlasyfB::biezacyDzial() const
{
    const int r = grdDzialy->currentRow();
    return r >= 0 && r < m_dzialy.size() ? m_dzialy[r] : QVariantMap();
}

void TFrmKlasyfB::pokazDzial()
{
    const QVariantMap d = biezacyDzial();
    memUwagiDzialu->setPlainText(d.value("UWAGI").toString());
    edDzial->setText(tekstKlasyfB(d.value("DZIAL")));
    edNazwaDzialu->setText(tekstKlasyfB(d.value("NAZWA")));
    edDzialOd->setText(tekstKlasyfB(d.value("DPOCZ")));
    edDzialDo->setText(tekstKlasyfB(d.value("DKON")));
    // The heading is created by zbudujZakladke, so this test skips the chapter part for as long as
    // that tab does not exist.
    if (lblDzialRozdzialow) {
        lblDzialRozdzialow->setText(tekstKlasyfB(d.value("DZIAL")) + QStringLiteral("  ") + tekstKlasyfB(d.value("NAZWA")));
        // Reloading would overwrite the fields of a chapter that is being edited.
        if (m_zakladki[0].lista && !m_zakladki[0].edytowana())
            wczytaj(m_zakladki[0]);
    }
}

void TFrmKlasyfB::pokazCzwarte(QTableWidget *t, QPlainTextEdit *m, const QList<QVariantMap> &w)
{
    const int r = t->currentRow();
    m->setPlainText(r >= 0 && r < w.size() ? w[r].value("UWAGI").toString() : QString());
}

// Reads the list again and makes the row given by naWiersz current, or the first row when it is
// empty or no longer there. Any edit has to be ended in z.stan beforehand, because pokazWiersz
// enables the buttons by that state.
void TFrmKlasyfB::wczytaj(ZakladkaKlasyfikacji &z, const QVariantMap &naWiersz)
{
    const bool rozdzialy = z.rodzaj == RodzajKlasyfikacji::Rozdzialy;
    const QString kodPola = rozdzialy ? QStringLiteral("ROZDZIAL") : QStringLiteral("PAR");
    z.wiersze = rozdzialy ? m_modul.Rozdzialy(tekstKlasyfB(biezacyDzial().value("DZIAL"))) : m_modul.Paragrafy(z.rodzaj);
    wypelnijKlasyfB(z.lista, z.wiersze, {kodPola, QStringLiteral("NAZWA")}, true);
    int biezacy = z.wiersze.isEmpty() ? -1 : 0;
    // Code and HIST are compared together, as versions of one code differ in HIST alone. With
    // versions 0 and 1 of the same paragraph in the list, the code by itself would not tell which
    // one was just saved.
    for (int r = 0; r < z.wiersze.size() && !naWiersz.isEmpty(); ++r)
        if (tekstKlasyfB(z.wiersze[r].value(kodPola)) == tekstKlasyfB(naWiersz.value(kodPola))
            && z.wiersze[r].value("HIST").toInt() == naWiersz.value("HIST").toInt())
            biezacy = r;
    {
        // With the signal blocked, the row is shown once, by the call below. That call also runs
        // for an empty list and clears the fields.
        const QSignalBlocker b(z.lista);
        if (biezacy >= 0)
            z.lista->setCurrentCell(biezacy, 0);
    }
    pokazWiersz(z);
}

// Copies the current row into the fields without reading the database, so Anuluj can also use it
// to bring back the stored values. With no current row, the text fields and dates are emptied.
void TFrmKlasyfB::pokazWiersz(ZakladkaKlasyfikacji &z)
{
    const int r = z.lista->currentRow();
    const QVariantMap w = r >= 0 && r < z.wiersze.size() ? z.wiersze[r] : QVariantMap();
    const bool rozdzialy = z.rodzaj == RodzajKlasyfikacji::Rozdzialy;
    z.edKod->setText(tekstKlasyfB(w.value(rozdzialy ? "ROZDZIAL" : "PAR")));
    z.edNazwa->setText(tekstKlasyfB(w.value("NAZWA")));
    z.memUwagi->setPlainText(w.value("UWAGI").toString());
    if (!rozdzialy)
        flagiDoPol(z, DmKlasyfb::FlagiZGPW(tekstKlasyfB(w.value("GPW"))));
    // findData gives -1 for a group that is not in the list; max turns that into 0, the entry for
    // no group.
    if (z.cbGrupa)
        z.cbGrupa->setCurrentIndex(std::max(0, z.cbGrupa->findData(tekstKlasyfB(w.value("GRUPA")))));
    // The period fields follow the row (each only when it differs).
    const QDate od = w.value("DPOCZ").toDate();
    const QDate doDnia = w.value("DKON").toDate();
    z.deOd->setDate(od.isValid() ? od : z.deOd->minimumDate());
    z.deDo->setDate(doDnia.isValid() ? doDnia : z.deDo->minimumDate());
    auto okres = [](QSpinBox *rok, QComboBox *kw, const QDate &d) {
        // Without a date, year and quarter keep what they showed before. DopiszNowa later proposes
        // the period of a new row from these fields.
        if (!d.isValid())
            return;
        const int r = DmKlasyfb::RokDaty(d).toInt();
        if (rok->value() != r)
            rok->setValue(r);
        // Quarter "3" becomes index 2, which is "III kwart." in the list.
        const int k = DmKlasyfb::KwartalDaty(d).toInt() - 1;
        if (kw->currentIndex() != k)
            kw->setCurrentIndex(k);
    };
    okres(z.sbRokOd, z.cbKwOd, od);
    okres(z.sbRokDo, z.cbKwDo, doDnia);
    z.btnEdytuj->setEnabled(!w.isEmpty() && !z.edytowana());
    z.btnUsun->setEnabled(!w.isEmpty() && !z.edytowana());
}

// The one place that locks and unlocks the widgets of a tab. Call it after the list has been
// loaded and its current row set, because the edit and delete buttons depend on that row.
void TFrmKlasyfB::ustawStan(ZakladkaKlasyfikacji &z, ZakladkaKlasyfikacji::Stan s)
{
    z.stan = s;
    const bool edycja = s != ZakladkaKlasyfikacji::Stan::Przegladanie;
    z.lista->setEnabled(!edycja);
    // The code can be typed for a new row alone. When a version is changed, Zapisz is told just
    // its HIST, so the code in the field must remain that of the stored row.
    z.edKod->setReadOnly(s != ZakladkaKlasyfikacji::Stan::Wstawianie);
    z.edNazwa->setReadOnly(!edycja);
    z.memUwagi->setReadOnly(!edycja);
    for (QCheckBox *c : z.flagi)
        if (c)
            c->setEnabled(edycja);
    if (z.cbGrupa)
        z.cbGrupa->setEnabled(edycja);
    // Only the years are locked here. A QComboBox has no read-only mode, so the quarter lists stay
    // active and kwartalWybrany undoes a choice made while browsing.
    z.sbRokOd->setReadOnly(!edycja);
    z.sbRokDo->setReadOnly(!edycja);
    z.deOd->setReadOnly(!(edycja && m_datyOdblokowane));
    z.deDo->setReadOnly(!(edycja && m_datyOdblokowane));
    z.btnZatwierdz->setEnabled(edycja);
    z.btnAnuluj->setEnabled(edycja);
    // A new chapter takes its division from the divisions grid, so without a current division it
    // cannot be added.
    z.btnDopisz->setEnabled(!edycja && (z.rodzaj != RodzajKlasyfikacji::Rozdzialy || !biezacyDzial().isEmpty()));
    const bool jest = z.lista->currentRow() >= 0 && z.lista->currentRow() < z.wiersze.size();
    z.btnEdytuj->setEnabled(!edycja && jest);
    z.btnUsun->setEnabled(!edycja && jest);
    if (edycja) {
        if (s == ZakladkaKlasyfikacji::Stan::Wstawianie)
            z.edKod->setFocus();
        else
            z.edNazwa->setFocus();
    } else if (isVisible()) {
        // Skipped while the window is not yet visible, as during the constructor, which calls this
        // for each of the three tabs.
        z.lista->setFocus();
    }
}

// Prepares the fields for a new row; nothing is written until Zatwierdz. The list keeps its
// current row, so Anuluj can return to it.
void TFrmKlasyfB::DopiszNowa(RodzajKlasyfikacji r)
{
    ZakladkaKlasyfikacji &z = zakladka(r);
    if (z.edytowana())
        return;
    const bool rozdzialy = r == RodzajKlasyfikacji::Rozdzialy;
    if (!rozdzialy)
        flagiDoPol(z, {});
    // No stored version is being changed, so the HIST left from an earlier edit is dropped.
    z.hist.reset();
    // A new chapter starts with the code of its division already typed; the cursor is placed after
    // it at the end of this method.
    z.edKod->setText(rozdzialy ? tekstKlasyfB(biezacyDzial().value("DZIAL")) : QString());
    z.edNazwa->clear();
    z.memUwagi->clear();
    if (z.cbGrupa)
        z.cbGrupa->setCurrentIndex(0);
    // The validity as the period fields show it (the period of the row that was current).
    const QDate dzis = QDate::currentDate();
    // "II kwart." has index 1 and is passed as "2"; with no quarter chosen, -1 is passed as "0".
    // Whenever no valid date comes back, today is used instead.
    QDate od = DmKlasyfb::PoczatekKwartalu(QString::number(z.sbRokOd->value()), QString::number(z.cbKwOd->currentIndex() + 1));
    QDate doDnia = DmKlasyfb::KoniecKwartalu(QString::number(z.sbRokDo->value()), QString::number(z.cbKwDo->currentIndex() + 1));
    z.deOd->setDate(od.isValid() ? od : dzis);
    z.deDo->setDate(doDnia.isValid() ? doDnia : dzis);
    // From here on, changing the tab and closing the window are refused until Zatwierdz succeeds
    // or Anuluj is called.
    OtwartaOperacja = true;
    ustawStan(z, ZakladkaKlasyfikacji::Stan::Wstawianie);
    z.edKod->setCursorPosition(z.edKod->text().size());
}

// The fields already show the current row, so it is enough to remember its version number and
// unlock them.
void TFrmKlasyfB::Edytuj(RodzajKlasyfikacji r)
{
    ZakladkaKlasyfikacji &z = zakladka(r);
    const int w = z.lista->currentRow();
    if (z.edytowana() || w < 0 || w >= z.wiersze.size())
        return;
    z.hist = z.wiersze[w].value("HIST").toInt();
    OtwartaOperacja = true;
    ustawStan(z, ZakladkaKlasyfikacji::Stan::Edycja);
}

void TFrmKlasyfB::Usun(RodzajKlasyfikacji r)
{
    ZakladkaKlasyfikacji &z = zakladka(r);
    const int w = z.lista->currentRow();
    if (z.edytowana() || w < 0 || w >= z.wiersze.size())
        return;
    ui::MessageRequest m;
    m.caption = QStringLiteral("Potwierdź usunięcie");
    m.text = r == RodzajKlasyfikacji::Rozdzialy ? QStringLiteral("Za chwilę rozdział zostanie usunięty. Czy kontynuować ?")
                                                : QStringLiteral("Za chwilę paragraf zostanie usunięty. Czy kontynuować ?");
    m.icon = ui::Icon::Question;
    m.buttons = {ui::Button::Yes, ui::Button::No, ui::Button::Cancel};
    m.defaultButton = ui::Button::No;
    // Esc counts as Cancel, and every answer other than Yes leaves the row in place.
    m.escapeButton = ui::Button::Cancel;
    if (ui::dialogs().messageBox(m) != ui::Button::Yes)
        return;
    m_modul.Usun(r, z.wiersze[w]);
    // Then on the row that followed (the one before when it was the last).
    QVariantMap na;
    // The neighbour is copied from the old list, before wczytaj replaces it. Of rows A, B and C,
    // deleting B leads to C and deleting C leads to B; after the last remaining row is deleted
    // there is nothing to select.
    if (w + 1 < z.wiersze.size())
        na = z.wiersze[w + 1];
    else if (w > 0)
        na = z.wiersze[w - 1];
    wczytaj(z, na);
    ustawStan(z, ZakladkaKlasyfikacji::Stan::Przegladanie);
}

// Saves the row being edited. Returns true when it was written or when nothing was being edited,
// and false when a rule refused it; the tab then normally stays in editing with the typed values
// kept. Exceptions other than a refusal go on to the caller, with the edit still open.
bool TFrmKlasyfB::Zatwierdz(RodzajKlasyfikacji r)
{
    ZakladkaKlasyfikacji &z = zakladka(r);
    if (!z.edytowana())
        return true;
    const bool rozdzialy = r == RodzajKlasyfikacji::Rozdzialy;
    QVariantMap w;
    if (rozdzialy) {
        w.insert("DZIAL", tekstKlasyfB(biezacyDzial().value("DZIAL")));
        w.insert("ROZDZIAL", z.edKod->text().trimmed());
    } else {
        w.insert("PAR", z.edKod->text().trimmed());
    }
    w.insert("NAZWA", z.edNazwa->text());
    w.insert("UWAGI", z.memUwagi->toPlainText());
    // The minimum date stands for an empty field and is passed on as an invalid date, not as 1
    // January 1900.
    w.insert("DPOCZ", z.deOd->date() == z.deOd->minimumDate() ? QDate() : z.deOd->date());
    w.insert("DKON", z.deDo->date() == z.deDo->minimumDate() ? QDate() : z.deDo->date());
    if (z.cbGrupa)
        w.insert("GRUPA", z.cbGrupa->currentData().toString());
    int hist = 0;
    try {
        ui::BusyCursor kursor;
        // Chapters have no flags, so none are passed. The HIST goes along only when an existing
        // version is changed; without it Zapisz treats the row as a new version and picks the
        // number itself.
        hist = m_modul.Zapisz(r, w, rozdzialy ? std::nullopt : std::optional<FlagiGPW>(flagiZPol(z)),
                              z.stan == ZakladkaKlasyfikacji::Stan::Edycja ? z.hist : std::nullopt);
    } catch (const EOdmowaZapisu &e) {
        // This refusal is recognised by its text alone, so the text here and the one the module
        // throws have to stay identical.
        if (e.message() == QLatin1String("Błąd !!!")) {
            // No free version number: the new row is given up.
            odpowiedzBledu(e);
            Anuluj(r);
            return false;
        }
        // A refused start date leads to the year field, since the date field itself is normally
        // read-only. The focus is set before the message appears, so the user is in the right
        // field once it is closed.
        if (e.pole() == EOdmowaZapisu::Pole::DataOd)
            z.sbRokOd->setFocus();
        else if (e.pole() == EOdmowaZapisu::Pole::Kod)
            z.edKod->setFocus();
        odpowiedzBledu(e);
        return false;
    }
    // For a new row the number is known only from the result of Zapisz. wczytaj needs it, together
    // with the code, to find the saved version in the reloaded list.
    w.insert("HIST", hist);
    OtwartaOperacja = false;
    // The state is changed before the reload so that pokazWiersz no longer sees an open edit; the
    // full ustawStan has to wait until the new list has its current row.
    z.stan = ZakladkaKlasyfikacji::Stan::Przegladanie;
    wczytaj(z, w);
    ustawStan(z, ZakladkaKlasyfikacji::Stan::Przegladanie);
    return true;
}

// The list was locked during the edit and z.wiersze was not changed, so the earlier row is still
// current and can be shown again without a query. This serves a new row and a changed one alike.
void TFrmKlasyfB::Anuluj(RodzajKlasyfikacji r)
{
    ZakladkaKlasyfikacji &z = zakladka(r);
    OtwartaOperacja = false;
    z.stan = ZakladkaKlasyfikacji::Stan::Przegladanie;
    pokazWiersz(z);
    ustawStan(z, ZakladkaKlasyfikacji::Stan::Przegladanie);
}

// Turns a typed year into a date. With no quarter chosen it takes the first one, so entering 2025
// in the end period gives the end of the first quarter of 2025.
void TFrmKlasyfB::rokOpuszczony(ZakladkaKlasyfikacji &z, bool poczatek)
{
    if (!z.edytowana())
        return;
    QComboBox *kw = poczatek ? z.cbKwOd : z.cbKwDo;
    if (kw->currentIndex() < 0)
        kw->setCurrentIndex(0);
    kwartalWybrany(z, poczatek);
}

// Recomputes the start or end date, as poczatek says, from the year and quarter next to it.
void TFrmKlasyfB::kwartalWybrany(ZakladkaKlasyfikacji &z, bool poczatek)
{
    QComboBox *kw = poczatek ? z.cbKwOd : z.cbKwDo;
    QSpinBox *rok = poczatek ? z.sbRokOd : z.sbRokDo;
    QDateEdit *d = poczatek ? z.deOd : z.deDo;
    // The quarter lists cannot be locked while browsing, so the user's choice is simply reversed
    // here.
    if (!z.edytowana()) {
        // While browsing the list goes back to the quarter of the stored date.
        if (d->date() != d->minimumDate())
            kw->setCurrentIndex(DmKlasyfb::KwartalDaty(d->date()).toInt() - 1);
        return;
    }
    const QString r = QString::number(rok->value());
    const QString k = QString::number(kw->currentIndex() + 1);
    const QDate nowa = poczatek ? DmKlasyfb::PoczatekKwartalu(r, k) : DmKlasyfb::KoniecKwartalu(r, k);
    // Without a valid result the date keeps its previous value.
    if (nowa.isValid())
        d->setDate(nowa);
}

// Runs when the tab has already changed, so a refusal means switching back to m_zakladka, which
// still holds the tab that was left.
void TFrmKlasyfB::zmianaZakladki(int indeks)
{
    if (indeks == m_zakladka)
        return;
    if (OtwartaOperacja) {
        {
            // Blocks the signal of the switch back; the page itself still changes, because
            // QTabWidget updates it from its inner tab bar.
            const QSignalBlocker b(pcKlasyf);
            pcKlasyf->setCurrentIndex(m_zakladka);
        }
        blad(QStringLiteral("Przed zmianą zakładki musisz dokończyć lub anulować rozpoczętą operację!"));
        return;
    }
    // The remark is written while the group or paragraph it belongs to is still the current one.
    if (m_zakladka == Grupy)
        zapiszUwagi();
    m_zakladka = indeks;
    lblPodpowiedz->clear();
    switch (indeks) {
    case Dzialy: grdDzialy->setFocus(); break;
    case Rozdzialy:
    case ParDochody:
    case ParWydatki: m_zakladki[indeks - 1].lista->setFocus(); break;
    case Grupy:
        // The groups are read again on every entry, so changes made on the paragraph tabs show up
        // in grdParGrupy. Passing the id keeps the same group selected.
        OdswiezGrupy(BiezacaGrupa().value("ID_GRPPAR").toInt());
        grdGrupy->setFocus();
        break;
    default: break;
    }
}

void TFrmKlasyfB::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The flag has to be cleared before the tab is set, or zmianaZakladki would refuse the change
    // to the divisions tab.
    OtwartaOperacja = false;
    pcKlasyf->setCurrentIndex(Dzialy);
    grdDzialy->setFocus();
}

void TFrmKlasyfB::closeEvent(QCloseEvent *e)
{
    if (OtwartaOperacja) {
        e->ignore();
        blad(QStringLiteral("Przed zamknięciem formularza musisz dokończyć lub anulować rozpoczętą operację!"));
        return;
    }
    // QDialog::closeEvent calls reject() for a visible window, which calls zapiszUwagi once more;
    // that second call finds the change flag cleared and does nothing.
    zapiszUwagi();
    QDialog::closeEvent(e);
}

// Esc arrives here without a close event, so the check for an open edit and the writing of the
// remark are needed in both places.
void TFrmKlasyfB::reject()
{
    if (OtwartaOperacja) {
        blad(QStringLiteral("Przed zamknięciem formularza musisz dokończyć lub anulować rozpoczętą operację!"));
        return;
    }
    zapiszUwagi();
    QDialog::reject();
}

// Watches a few widgets without consuming their events; each one still goes on to the base class.
bool TFrmKlasyfB::eventFilter(QObject *o, QEvent *e)
{
    if (o == lblUwaga && e->type() == QEvent::MouseButtonDblClick) {
        // The dates can be typed directly until the window is closed.
        m_datyOdblokowane = true;
        // Applies the unlocking at once to a tab that is being edited. On the others the dates
        // stay read-only until ustawStan, which reads m_datyOdblokowane, starts an edit there.
        for (ZakladkaKlasyfikacji &z : m_zakladki) {
            z.deOd->setReadOnly(!z.edytowana());
            z.deDo->setReadOnly(!z.edytowana());
        }
    } else if (o == m_zakladki[0].btnDopisz && e->type() == QEvent::Enter) {
        lblPodpowiedz->setText(QStringLiteral("Dopisanie nowej pozycji do słownika rozdziałów"));
    } else if ((o == pcKlasyf || o == m_zakladki[0].strona) && e->type() == QEvent::Enter) {
        lblPodpowiedz->clear();
    } else if (e->type() == QEvent::FocusIn && (o == grdGrupy || o == grdParGrupy)) {
        const bool grupy = o == grdGrupy;
        if (grupy != m_uwagiGrupy) {
            // The old remark must be written before m_uwagiGrupy changes, because that flag tells
            // zapiszUwagi whether the text belongs to a group or to a paragraph.
            zapiszUwagi();
            m_uwagiGrupy = grupy;
            const QSignalBlocker b(memUwagiGrupy);
            if (grupy) {
                memUwagiGrupy->setPlainText(BiezacaGrupa().value("UWAGI").toString());
            } else {
                const int r = grdParGrupy->currentRow();
                memUwagiGrupy->setPlainText(r >= 0 && r < m_parGrupy.size() ? m_parGrupy[r].value("UWAGI").toString() : QString());
            }
            m_uwagiZmienione = false;
        }
    } else if (e->type() == QEvent::FocusOut && o == memUwagiGrupy) {
        // Exceptions must not leave an event handler in Qt, so a failed write is reported here.
        try {
            zapiszUwagi();
        } catch (...) {
            ZDutils::ObsluzBlad(QStringLiteral("TFrmKlasyfB.memUwagi"), QString(), true, QString(), true);
        }
    }
    return QDialog::eventFilter(o, e);
}

QVariantMap TFrmKlasyfB::BiezacaGrupa() const
{
    const int r = grdGrupy->currentRow();
    return r >= 0 && r < m_grupy.size() ? m_grupy[r] : QVariantMap();
}

// Reloads the groups and selects the one with the given id. An id that is not in the list, such as
// that of a deleted group, leads to the first row.
void TFrmKlasyfB::OdswiezGrupy(int id)
{
    m_grupy = m_modul.GrupyUzytkownika();
    wypelnijKlasyfB(grdGrupy, m_grupy, {QStringLiteral("NAZWA"), QStringLiteral("TYP"), QStringLiteral("UWAGI")}, false);
    int biezacy = m_grupy.isEmpty() ? -1 : 0;
    for (int r = 0; r < m_grupy.size(); ++r)
        if (id > 0 && m_grupy[r].value("ID_GRPPAR").toInt() == id)
            biezacy = r;
    {
        // The signal is blocked because pokazParagrafyGrupy is called below in any case, even when
        // there is no group and its lists have to be emptied.
        const QSignalBlocker b(grdGrupy);
        if (biezacy >= 0)
            grdGrupy->setCurrentCell(biezacy, 0);
    }
    btnZmienGrupe->setEnabled(biezacy >= 0);
    btnUsunGrupe->setEnabled(biezacy >= 0);
    pokazParagrafyGrupy();
}

// Loads the paragraphs of the current group and refills the shared remarks field. Text not yet
// written is lost here, so zapiszUwagi has to run first wherever it should be kept.
void TFrmKlasyfB::pokazParagrafyGrupy()
{
    const QVariantMap g = BiezacaGrupa();
    // The type goes along with the id because it decides which paragraph table is read.
    m_parGrupy = g.isEmpty() ? QList<QVariantMap>() : m_modul.ParagrafyGrupy(g.value("ID_GRPPAR").toInt(), tekstKlasyfB(g.value("TYP")));
    wypelnijKlasyfB(grdParGrupy, m_parGrupy,
             {QStringLiteral("PAR"), QStringLiteral("NAZWA"), QStringLiteral("DPOCZ"), QStringLiteral("DKON"), QStringLiteral("UWAGI")},
             false);
    if (!m_parGrupy.isEmpty()) {
        const QSignalBlocker b(grdParGrupy);
        grdParGrupy->setCurrentCell(0, 0);
    }
    const QSignalBlocker b(memUwagiGrupy);
    if (m_uwagiGrupy)
        memUwagiGrupy->setPlainText(g.value("UWAGI").toString());
    else
        memUwagiGrupy->setPlainText(m_parGrupy.isEmpty() ? QString() : m_parGrupy.first().value("UWAGI").toString());
    m_uwagiZmienione = false;
}

// Writes the remark if the user has changed it, to the group or to the paragraph version,
// whichever the field is showing. It costs nothing when nothing changed, so it can be called
// before every step that moves the selection or reloads the lists.
void TFrmKlasyfB::zapiszUwagi()
{
    if (!m_uwagiZmienione)
        return;
    // Cleared before the write, so a write that fails is not repeated by the next call until the
    // text is edited again.
    m_uwagiZmienione = false;
    const QString t = memUwagiGrupy->toPlainText();
    if (m_uwagiGrupy) {
        const QVariantMap g = BiezacaGrupa();
        if (g.isEmpty())
            return;
        // ZapiszGrupe takes the whole group, so the name and type are passed back as they were
        // read.
        m_modul.ZapiszGrupe(g.value("ID_GRPPAR").toInt(), tekstKlasyfB(g.value("NAZWA")), tekstKlasyfB(g.value("TYP")), t);
        // The loaded list and the cell are updated in place; a reload would move the paragraph
        // selection back to the first row. The list keeps the text as typed, while the cell shows
        // it trimmed.
        m_grupy[grdGrupy->currentRow()].insert("UWAGI", t);
        if (QTableWidgetItem *i = grdGrupy->item(grdGrupy->currentRow(), 2))
            i->setText(t.trimmed());
    } else {
        const int r = grdParGrupy->currentRow();
        if (r < 0 || r >= m_parGrupy.size())
            return;
        const QString typ = tekstKlasyfB(BiezacaGrupa().value("TYP"));
        // Type "W" means expenditure and every other type is treated as income, the type a new
        // group starts with. HIST is passed because each version of a paragraph has its own
        // remark.
        m_modul.ZapiszUwagiParagrafu(typ == QLatin1String("W") ? RodzajKlasyfikacji::ParagrafyWydatkow
                                                                : RodzajKlasyfikacji::ParagrafyDochodow,
                                     tekstKlasyfB(m_parGrupy[r].value("PAR")), m_parGrupy[r].value("HIST").toInt(), t);
        m_parGrupy[r].insert("UWAGI", t);
        if (QTableWidgetItem *i = grdParGrupy->item(r, 4))
            i->setText(t.trimmed());
    }
}

void TFrmKlasyfB::NowaGrupa()
{
    // The refresh below refills the remarks field, so a pending remark is written first.
    zapiszUwagi();
    const int id = fmWizGrpPar::PokazEdycjeGrupy(m_modul, fmWizGrpPar::Nowa, 0, this);
    // Selects the group whose id the editor returned; if it is not in the list, the first one is
    // selected.
    OdswiezGrupy(id);
}

void TFrmKlasyfB::ZmienGrupe()
{
    zapiszUwagi();
    const QVariantMap g = BiezacaGrupa();
    if (g.isEmpty())
        return;
    const int id = g.value("ID_GRPPAR").toInt();
    // The editor works on the database by id and not on the rows loaded here, so the lists are
    // read again afterwards whatever the user did in it.
    fmWizGrpPar::PokazEdycjeGrupy(m_modul, fmWizGrpPar::Zmiana, id, this);
    OdswiezGrupy(id);
}

void TFrmKlasyfB::UsunGrupe()
{
    const QVariantMap g = BiezacaGrupa();
    if (g.isEmpty())
        return;
    if (ZDutils::KomunikatX(QStringLiteral("Uwaga ! Operacja ta bezpowrotnie skasuje informacje o grupie. Czy na pewno chcesz usunąć "
                                           "tą grupę?"),
                            ZDutils::KomunikatFlaga::Potwierdzenie | ZDutils::KomunikatFlaga::TakNie | ZDutils::KomunikatFlaga::Domyslny2)
        != ZDutils::KomunikatWynik::Tak)
        return;
    // A remark still waiting to be written is dropped, so that nothing tries to save it once the
    // group is gone.
    m_uwagiZmienione = false;
    m_modul.UsunGrupeUzytkownika(g.value("ID_GRPPAR").toInt());
    // Called without an id, since the group that was current no longer exists.
    OdswiezGrupy();
}
