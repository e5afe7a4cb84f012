/*
 * Runs the Rb-27ZZ form: the main grid with its chapter sums and, on further tabs, the
 * supplementary parts A and B. WczytajDoFormularza copies the module's memory tables into the
 * form's own, the user edits those while table events check and sum them, and ZapiszZFormularza
 * copies them back. LiczZbiorcze instead fills them with totals read from the database. m_strona
 * is the tab shown, and m_listaDU is raised while the code itself moves a part's cell, so that the
 * handlers ignore the move. Rows must be posted before anything sums, saves or replaces them.
 */
#include "reports/plans/rbzz/InpRBZZJB.h"

#include "core/ui/PokazModalnie.h"
#include "core/uOkresy.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "reports/framework/KontekstSesji.h"
#include "reports/framework/NaglowkiSprawozdan.h"
#include "reports/framework/druk/DrukujRaport.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/formularz/EksportXlsxSprawozdania.h"
#include "reports/framework/formularz/FiltrKlawiszy.h"
#include "reports/framework/formularz/KontrolkiFormularza.h"
#include "reports/framework/formularz/ListaKlasyfikacji.h"
#include "reports/framework/formularz/klasyfikacja/KontrolaPodzialek.h"
#include "reports/framework/formularz/uWydrukUtils.h"
#include "reports/framework/formularz/UwagiJB.h"
#include "reports/framework/formularz/uXlsx.h"
#include "reports/framework/formularz/WidokSiatki.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "reports/plans/rb/RejestracjaRB.h"
#include "reports/plans/rb/dmSprawJB_RB.h"
#include "reports/plans/rb50/KontrolaRB50.h"
#include "reports/plans/rb50/TabeleRB50.h"
#include "reports/plans/rbzz/ArkuszRBZZ.h"
#include "reports/plans/rbzz/SzablonyRBZZ.h"
#include "reports/plans/rbzz/WydrukRBZZ.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Statement.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "platform/dbui/FieldBinder.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The form's description and the opener both use this key, so they must go on sharing it.
const QString kTypRBZZ = QStringLiteral("RBZZ");
const QString kNiepelne = QStringLiteral("Niepełne dane\r- błędna podziałka klasyfikacyjna -\rpopraw");
const QString kPodwojna = QStringLiteral("Taka klasyfikacja budżetowa już jest wprowadzona!");
const QString kNieMaDzialu = QStringLiteral("Nie ma takiej klasyfikacji budżetowej.");
const QString kNieMaRozdzialu = QStringLiteral("Nie ma takiej podziałki klasyfikacyjnej.");

// `czwarta` only decides whether PAR4 is shown; the entry stays in the list either way. That keeps
// index 7 on R11, the column numbered 7: the indexes start at 0, but PAR4 takes index 3 without
// having a number. Adding or removing an entry before R11 would put the period's heading on
// another column.
QVector<KolumnaKlasyfikacji> kolumnyRBZZ(bool czwarta, const QString &naglowek7)
{
    // The labels over the numbered columns, line by line as the statutory form sets them.
    QVector<KolumnaKlasyfikacji> k{
        Kolumna("DZIAL", "1", "Dział", true, true),
        Kolumna("ROZDZIAL", "2", "Rozdział", true, true),
        Kolumna("PAR", "3", "Paragraf", true, true),
        Kolumna("PAR4", " ", "", czwarta, true),
        Kolumna("R1", "4", "Plan \r\n(po zmianach)", true, true),
        Kolumna("R2", "5", "Należności\r\n(saldo \r\npoczątkowe \r\nplus przypisy\r\nminus odpisy)", true, true),
        Kolumna("R4", "6", "Dochody wykonane\r\nOgółem", true, true),
        Kolumna("R11", "7", "Dochody wykonane\r\nw tym", true, true),
        Kolumna("R12", "8", "Dochody\r\nprzekazane", true, true),
        Kolumna("R10", "9", "Saldo końcowe\r\nNależn. pozostałe do zapł.\r\nOgółem", true, true),
        Kolumna("R5", "10", "Saldo końcowe\r\nNależn. pozostałe do zapł.\r\nw tym\r\nzaległości", true, true),
        Kolumna("R6", "11", "Saldo końcowe\r\nNadpłaty", true, true)};
    // Column 7 is named as the period's form names it.
    k[7].naglowek += QStringLiteral("\r\n") + naglowek7;
    return k;
}

// Evaluated while the arguments for the base class are being made, so it may use only the module
// and nothing of the form.
OpisFormularzaKlasyfikacji opisRBZZ(TdtmSprawJB_RB *m)
{
    OpisFormularzaKlasyfikacji o = FormularzCzesci::Opis(kTypRBZZ, QStringLiteral("Rb-ZZ"),
                                                         QStringLiteral("Uwagi do aktualnego wiersza \r\nsprawozdania o dochodach"));
    // Set before the columns are built, as kolumnyRBZZ takes it from here.
    o.czwartaCyfra = FormularzCzesci::Od2004(m);
    const QDate koniec = FormularzCzesci::KoniecKontekstu(m);
    o.kolumny = kolumnyRBZZ(o.czwartaCyfra, SzablonyRBZZ::NaglowekKolumny7(koniec));
    o.naglowkiKolumn = true;
    o.szablon = SzablonyRBZZ::Szablon(koniec, false);
    o.szablonEPodpis = SzablonyRBZZ::Szablon(koniec, true);
    return o;
}

// The rows of a table as they stand (to put them back after a failed replacement).
std::vector<QVector<QVariant>> kopia(const db::MemTable &t)
{
    // Each copied row holds the values of all fields in field order, the same layout appendRows
    // takes when LiczZbiorcze has to put the rows back.
    std::vector<QVector<QVariant>> w;
    for (int r = 0; r < t.recordCount(); ++r) {
        QVector<QVariant> v(t.fieldCount());
        for (int i = 0; i < v.size(); ++i)
            v[i] = t.rowValue(r, i);
        w.push_back(std::move(v));
    }
    return w;
}

} // namespace

// ---- creation ---------------------------------------------------------------------------------------------

TfrmInpRBZZJB::TfrmInpRBZZJB(SesjaSprawozdania &sesja, QWidget *wlasciciel)
    : TfrmInpRBZZJB(sesja, noweTabele<TabeleRBZZ>(sesja), wlasciciel)
{
}

// The tables come in as an argument so that the base class and m_tabele point to the same object.
// The base is constructed before m_tabele and m_du, so the widgets that show them are built in the
// body. podlaczCzesc then needs GridPDA and GridPDB, which zbudujPodSiatka creates, and must
// follow the building.
TfrmInpRBZZJB::TfrmInpRBZZJB(SesjaSprawozdania &sesja, TabeleRBZZ *tabele, QWidget *wlasciciel)
    : TfrmInpCzesciBudzetowej(sesja, opisRBZZ(FormularzCzesci::ModulRB(sesja)), tabele, wlasciciel), m_tabele(tabele),
      m_du(std::make_unique<TdtmInpRBZZJB>())
{
    // A section or chapter the dictionaries lack lets the row be posted from the chapter column.
    const bool czwarta = CzwartaCyfra();
    m_kontrola = std::make_unique<KontrolaPodzialekCzesci>(*m_modul, *m_tabele->InpRBZZ, m_modul->rxqrS_ParD,
                                                           m_modul->rxqrS_ParD4, m_sterownik.StanNegatywny, czwarta, 1,
                                                           [czwarta] { return czwarta; });
    NaglowekKolumny7 = SzablonyRBZZ::NaglowekKolumny7(FormularzCzesci::KoniecKontekstu(m_modul));
    // A failed save of the rows is logged and told, and the work goes on: the
    // rows stay marked as changed, so the next save or the closing tries again.
    Sterownik().ZglosBladZapisu = [this](const QString &opis) {
        ZDutils::ObsluzBladLog(opis, QStringLiteral("Sprawozdanie: \r\n") + tytulBazowy() + QStringLiteral("\r\n\r\n")
                                         + QStringLiteral("Błąd w trakcie zapisu danych!"),
                               QStringLiteral("TfrmInpRBZZJB.ZapiszRBZZ"), false);
    };
    resize(900, 600);
    zbuduj();
    poZbudowaniu();
    // The remarks button of the bottom bar works on the current tab's row.
    BtnU->disconnect(this);
    // The earlier connection to the form is cut first; otherwise one click would run two handlers.
    // Tabs 1 and 2 stand for the parts 0 and 1.
    connect(BtnU, &QToolButton::clicked, this, [this] {
        if (m_strona == 0)
            UwagiWiersza();
        else
            UwagiDU(m_strona - 1);
    });
    podlaczCzesc(m_du->A(), GridPDA);
    podlaczCzesc(m_du->B(), GridPDB);
    podlaczNawigator();
    // Watches the focus of the whole application and picks the moment it leaves a part's grid for
    // another widget of this form. The grid's children and its dictionary list count as the grid.
    // A move to another window or to no widget at all is ignored, so opening a dialog does not ask
    // the question. m_wyjscieDUCzeka lets only one check wait in the queue.
    m_fokusDU = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *byl, QWidget *jest) {
        for (int czesc = 0; czesc < 2; ++czesc) {
            QWidget *siatka = siatkaDU(czesc), *lista = listaDU(czesc);
            const auto wSiatce = [siatka, lista](const QWidget *w) {
                return w && (w == siatka || siatka->isAncestorOf(w) || w == lista || lista->isAncestorOf(w));
            };
            // The test for a null grid must stay first, since wSiatce dereferences the grid as
            // soon as it gets a widget.
            if (!siatka || !wSiatce(byl) || !jest || wSiatce(jest) || jest->window() != this || m_wyjscieDUCzeka)
                continue;
            // Checked once the focus has moved (the question must not come in the middle of the widget's work).
            m_wyjscieDUCzeka = true;
            QMetaObject::invokeMethod(this, [this, czesc] { wyjscieZSiatkiDU(czesc); }, Qt::QueuedConnection);
        }
    });
    WczytajDoFormularza();
    m_sterownik.Utworz();
    // Raised last: until then edycjaDU answers false, so the cell moves and focus changes during
    // construction start no lookup and no post.
    m_gotowy = true;
}

// The order matters. The focus handler and the table events go first, since they call into the
// form; then the grids drop the data sources that m_du provides. m_du itself is only scheduled for
// deletion: the form's child widgets are destroyed after this body, and the binders among them
// still refer to its sources.
TfrmInpRBZZJB::~TfrmInpRBZZJB()
{
    // The grids go before the form's own end: nothing follows the focus any more.
    disconnect(m_fokusDU);
    odlaczZdarzenia();
    odlaczCzesci();
    for (db::DataGrid *g : {GridPDA, GridPDB})
        if (g)
            g->setDataSource(nullptr);
    // The supplementary parts go with the form, once nothing shows them.
    if (m_du)
        m_du.release()->deleteLater();
}

bool TfrmInpRBZZJB::ZDanymiUzupelniajacymi() const
{
    return SzablonyRBZZ::ZDanymiUzupelniajacymi(koniecOkresu());
}

// The tab index is the value of m_strona: 0 for the main rows, 1 for part A, 2 for part B. For
// earlier periods only the first tab is added, though the pages and tables of the parts exist all
// the same, so code that loops over the parts needs no test of the period.
QWidget *TfrmInpRBZZJB::zbudujNadSiatka()
{
    auto *panel = new QFrame(this);
    auto *uklad = new QVBoxLayout(panel);
    uklad->setContentsMargins(0, 0, 0, 0);
    dodajNazweCzesci(panel, uklad);
    pc = new QTabBar(panel);
    pc->setObjectName(QStringLiteral("pc"));
    pc->setFocusPolicy(Qt::NoFocus);
    pc->addTab(QStringLiteral("&1. Dane"));
    // The supplementary parts exist from the periods ending on 2006-06-01.
    if (SzablonyRBZZ::ZDanymiUzupelniajacymi(FormularzCzesci::KoniecKontekstu(m_modul))) {
        pc->addTab(QStringLiteral("&2. Dane uzupełniające A"));
        pc->addTab(QStringLiteral("&3. Dane uzupełniające B"));
    }
    // UstawZakladke may itself turn the tab bar; m_przelaczanie keeps that change from calling it
    // a second time.
    connect(pc, &QTabBar::currentChanged, this, [this](int s) {
        if (!m_przelaczanie)
            wykonaj("pcChange", [this, s] { UstawZakladke(s); });
    });
    uklad->addWidget(pc);
    // Over the main grid: the order buttons and the header of column 7 as the period's form has it.
    QHBoxLayout *naglowki = przyciskiPorzadku(panel);
    auto *dochody = new QLabel(QStringLiteral("Dochody wykonane, w tym (7):"), panel);
    naglowki->addWidget(dochody);
    LblKolumna7 = new QLabel(NaglowekKolumny7.isEmpty() ? SzablonyRBZZ::NaglowekKolumny7(FormularzCzesci::KoniecKontekstu(m_modul))
                                                         : NaglowekKolumny7,
                             panel);
    LblKolumna7->setObjectName(QStringLiteral("LblKolumna7"));
    LblKolumna7->setText(LblKolumna7->text().replace(QLatin1String("\r\n"), QLatin1String("\n")));
    naglowki->addWidget(LblKolumna7);
    uklad->addLayout(naglowki);
    return panel;
}

// Builds everything below the main grid. Both sum panels show the same current row of the sum
// table: PanelSum its computed fields (the amount's name with "A" in front), read only, and
// PanelSumReczny the stored ones, open for typing in manual mode. Below them StronyDU gets one
// page per part, in the order A, B, which UstawZakladke relies on when it picks the page.
void TfrmInpRBZZJB::zbudujPodSiatka(QVBoxLayout *uklad)
{
    PanelSum = new QFrame(this);
    PanelSum->setObjectName(QStringLiteral("PanelSum"));
    auto *wiersz = new QHBoxLayout(PanelSum);
    wiersz->setContentsMargins(0, 0, 0, 0);
    wiersz->addWidget(przelacznikSum(PanelSum));
    auto *sumy = new db::FieldBinder(m_tabele->DSInpRBZZSUM, this);
    const auto pole = [&](QWidget *rodzic, const QString &nazwa, const QString &p, bool tylkoOdczyt) {
        auto *e = new QLineEdit(rodzic);
        e->setObjectName(nazwa);
        e->setReadOnly(tylkoOdczyt);
        sumy->bind(e, p);
        return e;
    };
    wiersz->addWidget(pole(PanelSum, QStringLiteral("Ed_APAR"), QStringLiteral("APAR"), true));
    // The number in the control's name is the place in Kwoty(), starting at 1, and not the number
    // in the field's name.
    for (int i = 0; i < TabeleRBZZ::Kwoty().size(); ++i)
        wiersz->addWidget(pole(PanelSum, QStringLiteral("Ed_AR%1").arg(i + 1), QLatin1Char('A') + TabeleRBZZ::Kwoty().at(i), true));
    uklad->addWidget(PanelSum);

    PanelSumReczny = new QFrame(this);
    PanelSumReczny->setObjectName(QStringLiteral("PanelSumReczny"));
    auto *reczny = new QHBoxLayout(PanelSumReczny);
    reczny->setContentsMargins(0, 0, 0, 0);
    reczny->addWidget(pole(PanelSumReczny, QStringLiteral("EdSum_PAR"), QStringLiteral("PAR"), false));
    for (int i = 0; i < TabeleRBZZ::Kwoty().size(); ++i)
        reczny->addWidget(pole(PanelSumReczny, QStringLiteral("EdSum_R%1").arg(i + 1), TabeleRBZZ::Kwoty().at(i), false));
    reczny->addWidget(przyciskKopiowania());
    PanelSumReczny->setVisible(false);
    uklad->addWidget(PanelSumReczny);
    sledzSumy();

    // The supplementary parts: a grid each with the computed control number and totals of the current dział.
    StronyDU = new QStackedWidget(this);
    StronyDU->setObjectName(QStringLiteral("StronyDU"));
    for (const CzescDU &c : {m_du->A(), m_du->B()}) {
        auto *strona = new QFrame(StronyDU);
        auto *u = new QVBoxLayout(strona);
        u->setContentsMargins(0, 0, 0, 0);
        const QString dot = c.litera == QLatin1String("A") ? QStringLiteral("budżetu państwa)") : QStringLiteral("budżetu jst.)");
        // One arg call fills all three places, because they share the marker %1.
        auto *naglowki = new QLabel(QStringLiteral("Dział | Rozdział | Należności (z kol. 5 Rb-27ZZ w części dot. %1 | "
                                                   "Zaległości (z kol. 10 Rb-27ZZ w części dot. %1 | Nadpłaty (z kol. 11 "
                                                   "Rb-27ZZ w części dot. %1")
                                        .arg(dot),
                                    strona);
        naglowki->setWordWrap(true);
        u->addWidget(naglowki);
        auto *siatka = new db::DataGrid(c.zrodlo, strona);
        siatka->setObjectName(QStringLiteral("GridPD") + c.litera);
        u->addWidget(siatka, 1);
        auto *linia = new QHBoxLayout;
        auto *sumyDU = new db::FieldBinder(c.zrodloSum, this);
        for (const char *p : {"AROZDZIAL", "AR2", "AR5", "AR6"}) {
            auto *e = new QLineEdit(strona);
            e->setObjectName(QStringLiteral("EdDU") + c.litera + QLatin1String(p));
            e->setReadOnly(true);
            sumyDU->bind(e, QLatin1String(p));
            linia->addWidget(e);
        }
        u->addLayout(linia);
        // The current row: its dział and rozdział, the "U" button and the remark.
        auto *biezacy = new QHBoxLayout;
        biezacy->addWidget(new QLabel(QStringLiteral("Bieżący wiersz"), strona));
        auto *wierszDU = new db::FieldBinder(c.zrodlo, this);
        for (const char *p : {"DZIAL", "ROZDZIAL"}) {
            auto *e = new QLineEdit(strona);
            e->setObjectName(QStringLiteral("EdDU") + c.litera + QStringLiteral("Biezacy") + QLatin1String(p));
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::ClickFocus);
            wierszDU->bind(e, QLatin1String(p));
            biezacy->addWidget(e);
        }
        auto *uwagi = new QPlainTextEdit(strona);
        uwagi->setObjectName(QStringLiteral("dbmUwagi") + c.litera);
        uwagi->setReadOnly(true);
        uwagi->setFocusPolicy(Qt::ClickFocus);
        uwagi->setFixedHeight(uwagi->fontMetrics().height() * 2 + 10);
        wierszDU->bind(uwagi, QStringLiteral("UWAGI"));
        // The part's number in the handlers and in siatkaDU, listaDU and czescDU: 0 for A, 1 for
        // B. It is captured by value, since `c` lives only for this turn of the loop.
        const int nr = c.litera == QLatin1String("A") ? 0 : 1;
        auto *btnU = KontrolkiFormularza::Szybki(strona, nr == 0 ? "btnIsUDUA" : "btnIsUDUB", QStringLiteral("U"),
                                                 QStringLiteral("Uwagi do aktualnego wiersza"));
        connect(btnU, &QToolButton::clicked, this, [this, nr] { UwagiDU(nr); });
        biezacy->addWidget(btnU);
        biezacy->addWidget(uwagi, 1);
        u->addLayout(biezacy);
        (nr == 0 ? btnIsUDUA : btnIsUDUB) = btnU;
        (nr == 0 ? dbmUwagiA : dbmUwagiB) = uwagi;
        auto *lista = new ListaKlasyfikacji(this);
        lista->setObjectName(nr == 0 ? QStringLiteral("dblcDUA") : QStringLiteral("dblcDUB"));
        lista->installEventFilter(this);
        connect(lista, qOverload<int>(&QComboBox::activated), this, [this, nr] { wybranoDU(nr); });
        connect(lista, &ListaKlasyfikacji::porzucono, this, [this, nr] { porzuconoDU(nr); });
        wracajZListy(lista);
        (nr == 0 ? dblcDUA : dblcDUB) = lista;
        // All fields are hidden first, so a field of the table not listed below stays out of the
        // grid. The five shown get the labels 1 to 5.
        for (const auto &f : c.wiersze->fieldList())
            f->setVisible(false);
        int n = 1;
        for (const char *p : {"DZIAL", "ROZDZIAL", "R2", "R5", "R6"}) {
            db::Field &f = c.wiersze->fieldByName(QLatin1String(p));
            f.setVisible(true);
            f.setDisplayLabel(QString::number(n++));
        }
        // The source is attached again once the fields have their visibility and labels. The
        // connection to selectionModel() must stay below this: a Qt view gets a new selection
        // model along with a new model, and a connection to the old one would fall silent.
        siatka->setDataSource(nullptr);
        siatka->setDataSource(c.zrodlo);
        uWydrukUtils::UstawFormatyPol(*c.wiersze, true, 0);
        uWydrukUtils::UstawFormatyPol(*c.sumy, true, 0);
        (c.litera == QLatin1String("A") ? GridPDA : GridPDB) = siatka;
        siatka->installEventFilter(this);
        // The cell editors' keys are filtered as the grid's.
        siatka->viewport()->installEventFilter(this);
        // Leaving a dział or rozdział cell looks its code up in the dictionary;
        // entering an amount posts the row with its checks.
        connect(siatka->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, nr, siatka](const QModelIndex &jest, const QModelIndex &byl) {
                    // Moves between rows within one column are passed over, and so are those made
                    // by the code itself, which raises m_listaDU around them.
                    if (!byl.isValid() || jest.column() == byl.column() || m_listaDU || !edycjaDU())
                        return;
                    const QString pole = poleDU(nr, byl.column()), nowe = poleDU(nr, jest.column());
                    const bool kod = pole == QLatin1String("DZIAL") || pole == QLatin1String("ROZDZIAL");
                    db::MemTable &t = *czescDU(nr).wiersze;
                    // Only a row being typed is posted on entering its amounts.
                    const bool kwota = nowe != QLatin1String("DZIAL") && nowe != QLatin1String("ROZDZIAL") && t.isEditing();
                    if (nowe == QLatin1String("DZIAL") || nowe == QLatin1String("ROZDZIAL"))
                        // The code the cell had when it was entered (a refused row gets it back).
                        m_wejscieDU[nr] = t.isEmpty() && !t.isEditing() ? QString() : WierszeRozdzialow::Tekst(t, nowe);
                    if (!kod && !kwota)
                        return;
                    // Queued, so that lookups and posts run after the grid has finished its own
                    // move; the conditions are tested again because they may have changed
                    // meanwhile. Going from ROZDZIAL to R2 in a row being typed sets both `kod`
                    // and `kwota`: the code is looked up first, and if it is known no list opens
                    // and the row is then posted. If the list opens, the post is left out until a
                    // code is chosen.
                    QMetaObject::invokeMethod(
                        this,
                        [this, nr, siatka, kolumna = byl.column(), kod, kwota] {
                            if (!siatka->isVisible() || listaDU(nr)->isVisible() || !edycjaDU())
                                return;
                            if (kod)
                                wykonaj(nr == 0 ? "GridPDAColExit" : "GridPDBColExit",
                                        [this, nr, kolumna] { WybierzDU(nr, false, kolumna); });
                            if (kwota && !listaDU(nr)->isVisible())
                                wykonaj(nr == 0 ? "GridPDAColEnter" : "GridPDBColEnter",
                                        [this, nr, kolumna] { wejscieDoKwotyDU(nr, kolumna); });
                        },
                        Qt::QueuedConnection);
                });
        // Both signals are needed: this one follows changes within the row, the next one the move
        // to another row.
        connect(c.zrodlo, &db::DataSource::recordChanged, this, [this, nr](db::Field *) { kolorUwagDU(nr); });
        connect(c.zrodlo, &db::DataSource::scrolled, this, [this, nr] { kolorUwagDU(nr); });
        StronyDU->addWidget(strona);
    }
    StronyDU->setVisible(false);
    uklad->addWidget(StronyDU, 1);
}

void TfrmInpRBZZJB::zbudujMenuDruku()
{
    pozycjaDruku("Podgląd wydruku/wydruk sprawozdania", [this] { DrukujSprawozdanie(false); });
    AkcjaEPodpis = pozycjaDruku("Podgląd wydruku/wydruk sprawozdania e-podpisanego", [this] { DrukujSprawozdanie(true); });
    AkcjaEPodpis->setObjectName(QStringLiteral("ActionPodpis"));
}

// ---- the supplementary parts' rows ------------------------------------------------------------------------

void TfrmInpRBZZJB::podlaczCzesc(const CzescDU &c, db::DataGrid *siatka)
{
    // Gives one part's table its behaviour: defaults for a new row, the check before a post, the
    // message about a repeated key and the sums afterwards. Each event handler tests Zdarzenia(),
    // so loading and bulk replacement pass through without checks, messages or a changed mark.
    db::MemTable &t = *c.wiersze;
    const QString litera = c.litera;
    // The dział is remembered here because in afterInsert the table already stands on the new,
    // empty row. In an empty table there is nothing to carry over.
    t.beforeInsert = [this](db::DataSet &ds) {
        if (m_sterownik.Zdarzenia())
            m_dzialDU = ds.isEmpty() ? QString() : tekst(ds, "DZIAL");
    };
    t.afterInsert = [this, litera, siatka](db::DataSet &ds) {
        if (!m_sterownik.Zdarzenia())
            return;
        // A new row starts in the dział column.
        if (siatka && siatka->dataModel()) {
            const int dzial = siatka->dataModel()->columnOf(QStringLiteral("DZIAL"));
            const QModelIndex i = siatka->currentIndex();
            if (dzial >= 0 && i.isValid())
                siatka->setCurrentIndex(siatka->model()->index(i.row(), dzial));
        }
        // STATUS "0" marks a data row, and DU takes the letter of the part the table belongs to.
        ds.fieldByName(QStringLiteral("STATUS")).setValue(QStringLiteral("0"));
        ds.fieldByName(QStringLiteral("DU")).setValue(litera);
        for (const char *k : {"R2", "R5", "R6"})
            ds.fieldByName(QLatin1String(k)).setValue(0.0);
        if (!m_dzialDU.isEmpty())
            ds.fieldByName(QStringLiteral("DZIAL")).setValue(m_dzialDU);
    };
    // A classification the dictionaries do not hold is refused (from the rozdział column only when incomplete).
    t.beforePost = [this, siatka](db::DataSet &ds) {
        if (!m_sterownik.Zdarzenia() || !m_modul->BazaSlownikow())
            return;
        // The answer 0 means a correct classification; anything else refuses the post.
        const int wynik = TdtmInpRBZZJB::SprawdzPodzialkeDU(*m_modul->BazaSlownikow(), koniecOkresu(), tekst(ds, "DZIAL"),
                                                           tekst(ds, "ROZDZIAL"));
        // While the codes are being typed the row waits; past them a wrong or missing code is told.
        const db::Field *biezace =
            siatka && siatka->dataModel() ? siatka->dataModel()->field(siatka->currentIndex().column()) : nullptr;
        // A numeric column under the cursor means the user has gone past the codes. Then the error
        // is shown; in a code column the post is refused silently. Both ways end in EAbort, and
        // the callers that catch it return the cursor to a code.
        const bool naKwocie = biezace && biezace->dataType() == db::FieldType::Float;
        if (wynik != 0) {
            if (naKwocie)
                ui::dialogs().messageDialog(ui::DialogKind::Error, kNiepelne, ui::Button::Ok);
            throw EAbort();
        }
        // Filled only after the classification has passed, so an amount cleared with
        // WyczyscKomorkeDU stays empty until the row is really posted.
        for (const char *k : {"R2", "R5", "R6"})
            if (ds.fieldByName(QLatin1String(k)).isNull())
                ds.fieldByName(QLatin1String(k)).setValue(0.0);
    };
    // A repeated key is recognised by the text of the exception, so the comparison must use the
    // table's own constant. Other errors leave `akcja` untouched and take their usual course.
    t.onPostError = [this](db::DataSet &, const std::exception &e, db::DataAction &akcja) {
        if (QString::fromUtf8(e.what()) != db::MemTable::TekstPowtorzonegoKlucza() || !m_sterownik.Zdarzenia())
            return;
        ui::dialogs().messageDialog(ui::DialogKind::Error, kPodwojna, ui::Button::Ok);
        akcja = db::DataAction::Abort;
    };
    // Shared by posting and deleting. It marks the report as changed and sums a single dział
    // again, the one of the row the table stands on, not the whole part.
    const auto zmiana = [this, c](db::DataSet &) {
        if (!m_sterownik.Zdarzenia())
            return;
        m_sterownikRamki.UstawZmieniony(true);
        m_du->PrzeliczSumeDzialuDU(c, tekst(*c.wiersze, "DZIAL"));
    };
    t.afterPost = zmiana;
    t.afterDelete = zmiana;
    // The sum line follows the current row's dział.
    connect(c.zrodlo, &db::DataSource::scrolled, this, [c] {
        // An empty table has no row whose dział could be looked up, so the sum line is left where
        // it was.
        if (!c.wiersze->isEmpty())
            c.sumy->locate(QStringLiteral("DZIAL"), tekst(*c.wiersze, "DZIAL"));
    });
}

// The handlers capture the form and its grid, while the tables outlive the form's destructor
// through deleteLater. Taking the handlers off here keeps a late table event from reaching a
// destroyed form. With no m_du there is nothing to detach.
void TfrmInpRBZZJB::odlaczCzesci()
{
    if (!m_du)
        return;
    for (const CzescDU &c : {m_du->A(), m_du->B()}) {
        db::MemTable &t = *c.wiersze;
        t.beforeInsert = t.afterInsert = t.beforePost = t.afterPost = t.afterDelete = nullptr;
        t.onPostError = nullptr;
    }
}

// ---- the supplementary parts' keys, dictionary lists and remarks -------------------------------------------

QString TfrmInpRBZZJB::poleDU(int czesc, int kolumna) const
{
    // Gives an empty string for no grid, no model or a column of -1. The callers compare the
    // result with DZIAL and ROZDZIAL, hence the capitals.
    db::DataGrid *g = siatkaDU(czesc);
    const db::Field *f = g && g->dataModel() && kolumna >= 0 ? g->dataModel()->field(kolumna) : nullptr;
    return f ? f->fieldName().toUpper() : QString();
}

bool TfrmInpRBZZJB::edycjaDU() const
{
    // The single gate for changes made from the parts' grids: form built, events on, not opened
    // from the buffer, version open and editing allowed. Reading the flag of mtbDUA is enough,
    // because zastosujStanWlasny sets both tables alike.
    return m_gotowy && m_sterownik.Zdarzenia() && !m_sterownik.ZBufora() && m_sterownik.Edytowalny()
        && m_sterownik.WersjaOtwarta() && !m_du->mtbDUA->readOnly() && uRTUtilsJB::CzyEdycjaMozliwa();
}

// Looks the code of a DZIAL or ROZDZIAL cell up and opens the dictionary list over the cell when
// the code is unknown or empty. With `wymus` (F5) the list opens for a known code too. A negative
// `kolumna` means the cell the cursor is in; the column handler passes the column just left. The
// list then ends in wybranoDU or porzuconoDU.
void TfrmInpRBZZJB::WybierzDU(int czesc, bool wymus, int kolumna)
{
    db::DataGrid *siatka = siatkaDU(czesc);
    if (!siatka || !edycjaDU())
        return;
    const CzescDU c = czescDU(czesc);
    db::MemTable &t = *c.wiersze;
    // The text still in the cell editor must reach the table first, or the old code would be
    // looked up.
    siatka->commitEditor();
    if (kolumna < 0)
        kolumna = siatka->currentIndex().column();
    const QString pole = poleDU(czesc, kolumna);
    const bool dzial = pole == QLatin1String("DZIAL");
    if (!dzial && pole != QLatin1String("ROZDZIAL"))
        return;   // F5 elsewhere does nothing
    const QString kod = t.isEmpty() && !t.isEditing() ? QString() : tekst(t, dzial ? "DZIAL" : "ROZDZIAL");
    db::Query *slownik = nullptr;
    if (dzial) {
        m_modul->OtworzDzialy();
        slownik = m_modul->rxqrS_Dzial;
    } else {
        // The chapter dictionary is opened for one dział, so without a dział there is no list to
        // offer.
        const QString dzialWiersza = t.isEmpty() && !t.isEditing() ? QString() : tekst(t, "DZIAL");
        if (dzialWiersza.isEmpty())
            return;
        m_modul->OtworzRozdzialy(dzialWiersza);
        slownik = m_modul->rxqrS_Rozdz;
    }
    if (!slownik || !slownik->active())
        return;
    const bool znany = !kod.isEmpty() && !slownik->isEmpty() && slownik->locate(pole, kod);
    if (znany && !wymus)
        return;
    // Kept for porzuconoDU, which puts this code back and returns to this column.
    m_poprzedniDU = kod;
    m_kolumnaDU = kolumna;
    // In an empty table the dział chosen needs a row to go into. For ROZDZIAL this cannot arise,
    // as an empty dział has already ended the call.
    if (dzial && t.isEmpty() && !t.isEditing())
        t.append();
    if (!znany) {
        if (!kod.isEmpty())
            ui::dialogs().messageDialog(ui::DialogKind::Error, dzial ? kNieMaDzialu : kNieMaRozdzialu, ui::Button::Ok);
        // The dictionary's first code stands in the cell until one is chosen.
        if (!slownik->isEmpty()) {
            // For an unknown "999" the error is shown and the dictionary's first code replaces it
            // in the row; leaving the list with Esc brings "999" back from m_poprzedniDU.
            slownik->first();
            if (!t.isEditing())
                t.edit();
            t.fieldByName(pole).setValue(slownik->fieldByName(pole).asString().trimmed());
        }
    }
    // The list over the cell.
    const QModelIndex biezacy = siatka->currentIndex();
    // When called after a column was left, the cursor is already in the next one, so it is moved
    // back under the list. m_listaDU keeps this move from being taken for another column exit.
    if (biezacy.isValid() && biezacy.column() != kolumna) {
        m_listaDU = true;
        siatka->setCurrentIndex(siatka->model()->index(biezacy.row(), kolumna));
        m_listaDU = false;
    }
    WyborKlasyfikacji w;
    w.pokazListe = true;
    w.pole = pole;
    w.polaWyswietlane = dzial ? QStringLiteral("Dzial;Nazwa") : QStringLiteral("ROZDZIAL;NAZWA");
    w.slownik = slownik;
    ListaKlasyfikacji *lista = listaDU(czesc);
    lista->Pokaz(w, &t);
    lista->PolozNaKomorce(*siatka, *this);
    // Dropped down for a choice.
    lista->showPopup();
}

void TfrmInpRBZZJB::wejscieDoKwotyDU(int czesc, int kolumna)
{
    // Posts the row when the user steps from the codes into an amount. It runs from the queue, so
    // it checks once more that the cursor is in an amount and the row still pending; a row already
    // posted needs nothing.
    db::DataGrid *siatka = siatkaDU(czesc);
    db::MemTable &t = *czescDU(czesc).wiersze;
    const QString pole = poleDU(czesc, siatka ? siatka->currentIndex().column() : -1);
    // Still in the amount entered, the row still being typed.
    if (!siatka || !t.isEditing() || pole.isEmpty() || pole == QLatin1String("DZIAL") || pole == QLatin1String("ROZDZIAL"))
        return;
    try {
        // The checks in beforePost refuse by throwing EAbort, having told the user where needed.
        // Only that exception is caught; other failures go up to the caller.
        uRTUtilsJB::ZapiszRekord(&t, true, false);
    } catch (const EAbort &) {
        // Refused (and said why): back to the column left, its code as it was when entered.
        const QModelIndex i = siatka->currentIndex();
        if (i.isValid()) {
            m_listaDU = true;
            siatka->setCurrentIndex(siatka->model()->index(i.row(), kolumna));
            m_listaDU = false;
        }
        const QString opuszczone = poleDU(czesc, kolumna);
        // With "75011" in the cell on entry and "99999" typed over it, a refused post puts "75011"
        // back. After leaving an amount column nothing is restored.
        if ((opuszczone == QLatin1String("DZIAL") || opuszczone == QLatin1String("ROZDZIAL")) && t.isEditing())
            t.fieldByName(opuszczone).setValue(m_wejscieDU[czesc]);
    }
}

// Handles one key typed into a part's grid or its cell editor and answers true when the key is
// used up. FiltrKlawiszy decides by the column's name and type whether a character is let through
// and where Enter leads.
bool TfrmInpRBZZJB::klawiszDU(int czesc, QObject *obiekt, QKeyEvent *k)
{
    db::DataGrid *siatka = siatkaDU(czesc);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    const QString tekst = enter ? QString(QChar(13)) : k->text();
    // Only a single printable character or Enter goes on. Control characters below 32, keys
    // without text such as the arrows, and combinations with Shift, Ctrl or Alt are left to the
    // usual handling; the keypad modifier does not count.
    if (!siatka || !siatka->dataModel() || tekst.size() != 1 || (!enter && tekst.at(0).unicode() < 32)
        || (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const db::DataSetModel *model = siatka->dataModel();
    const QModelIndex biezacy = siatka->currentIndex();
    int ostatnia = -1;
    // Searched from the right and stopped at the first visible column, because hidden fields may
    // follow it in the model.
    for (int c = model->columnCount() - 1; c >= 0 && ostatnia < 0; --c)
        if (!siatka->isColumnHidden(c))
            ostatnia = c;
    const db::Field *f = model->field(biezacy.column());
    const KolumnaFiltra kolumna{f ? f->fieldName() : QString(), f ? f->dataType() : db::FieldType::String,
                                biezacy.column() == ostatnia};
    const WynikKlawisza w =
        FiltrKlawiszy::Siatka(tekst.at(0), kolumna, uWydrukUtils::KontekstSprawozdania(m_modul, uWydrukUtils::Dziesietne(true)));
    if (w.ruch == WynikKlawisza::Ruch::Brak)
        return !enter && WidokSiatki::ZastosujFiltr(obiekt, *k, w);
    // Enter: what is typed goes into the row, then the next column, or the first one of the next row.
    if (obiekt != siatka && !siatka->commitEditor())
        return true;
    // Reached only once the editor has given up its text; when it refuses, Enter is swallowed
    // above and the cursor stays in the cell.
    siatka->setFocus();
    int nastepna = -1;
    for (int c = biezacy.column() + 1; c < model->columnCount() && nastepna < 0; ++c)
        if (!siatka->isColumnHidden(c))
            nastepna = c;
    if (w.ruch == WynikKlawisza::Ruch::NastepnaKolumna && nastepna >= 0) {
        siatka->setCurrentIndex(model->index(biezacy.row(), nastepna));
        return true;
    }
    // From the last column Enter goes to the start of the next row by sending Home and then Down
    // to the grid. These events pass through eventFilter as well, but they carry no text, so this
    // method lets them go and does not call itself again.
    QKeyEvent poczatek(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
    QCoreApplication::sendEvent(siatka, &poczatek);
    QKeyEvent wDol(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(siatka, &wDol);
    return true;
}

void TfrmInpRBZZJB::wybranoDU(int czesc)
{
    ListaKlasyfikacji *lista = listaDU(czesc);
    db::DataGrid *siatka = siatkaDU(czesc);
    // Hidden before the focus returns to the grid, since a visible list blocks the column and exit
    // checks. After a dział has been chosen the row usually has no rozdział yet and stays pending
    // below.
    lista->hide();
    siatka->setFocus();
    const CzescDU c = czescDU(czesc);
    db::MemTable &t = *c.wiersze;
    // A complete row is posted (its checks run) and its dział summed again.
    if (!edycjaDU() || !t.isEditing() || tekst(t, "DZIAL").isEmpty() || tekst(t, "ROZDZIAL").isEmpty())
        return;
    try {
        t.post();
    } catch (const EAbort &) {
        // A refused post leaves the row pending, so the cursor goes to ROZDZIAL where the code can
        // be corrected.
        const QModelIndex i = siatka->currentIndex();
        if (i.isValid()) {
            m_listaDU = true;
            siatka->setCurrentIndex(siatka->model()->index(i.row(), siatka->dataModel()->columnOf(QStringLiteral("ROZDZIAL"))));
            m_listaDU = false;
        }
    }
}

void TfrmInpRBZZJB::porzuconoDU(int czesc)
{
    ListaKlasyfikacji *lista = listaDU(czesc);
    const QString pole = lista->pole();
    lista->hide();
    db::DataGrid *siatka = siatkaDU(czesc);
    siatka->setFocus();
    // Esc: the code the cell had back, the cursor in its column.
    db::MemTable &t = *czescDU(czesc).wiersze;
    // Only a pending row gets its code back. A row that WybierzDU appended to an empty table stays
    // pending too, with an empty dział, and is dealt with when the grid is left.
    if (!pole.isEmpty() && t.isEditing())
        t.fieldByName(pole).setValue(m_poprzedniDU);
    const QModelIndex i = siatka->currentIndex();
    if (i.isValid() && i.column() != m_kolumnaDU) {
        m_listaDU = true;
        siatka->setCurrentIndex(siatka->model()->index(i.row(), m_kolumnaDU));
        m_listaDU = false;
    }
}

void TfrmInpRBZZJB::WyczyscKomorkeDU(int czesc)
{
    db::DataGrid *siatka = siatkaDU(czesc);
    db::MemTable &t = *czescDU(czesc).wiersze;
    // An empty table is refused here, so clearing a cell does not begin a new row.
    if (!siatka || !edycjaDU() || siatka->readOnly() || t.isEmpty())
        return;
    const QString pole = poleDU(czesc, siatka->currentIndex().column());
    if (pole.isEmpty())
        return;
    wykonaj(czesc == 0 ? "GridPDAKeyDown" : "GridPDBKeyDown", [&] {
        // Closing the editor comes before clearing; otherwise the text still in it could be
        // written over the emptied field.
        siatka->commitEditor();
        if (!t.isEditing())
            t.edit();
        // An amount is left empty, not 0 (the post puts 0 in an empty amount).
        if (pole == QLatin1String("DZIAL") || pole == QLatin1String("ROZDZIAL"))
            t.fieldByName(pole).setValue(QString());
        else
            t.fieldByName(pole).clear();
    });
}

void TfrmInpRBZZJB::UwagiDU(int czesc)
{
    wykonaj(czesc == 0 ? "btnIsUDUAClick" : "btnIsUDUBClick", [this, czesc] {
        const CzescDU c = czescDU(czesc);
        db::MemTable &t = *c.wiersze;
        if (siatkaDU(czesc))
            siatkaDU(czesc)->commitEditor();
        // The remark is attached to a posted row. A row with a wrong classification is refused by
        // its checks, and the remark window then does not open.
        if (t.isEditing())
            t.post();
        if (t.isEmpty())
            return;
        // Compared after the window closes, so merely looking at a remark does not mark the report
        // as changed.
        const QString przed = tekst(t, "UWAGI");
        TFrmUwagiJB uwagi(this, m_modul);
        uwagi.setWindowTitle(QStringLiteral("Uwaga do dz. ") + tekst(t, "DZIAL") + QStringLiteral(", rozdz. ")
                             + tekst(t, "ROZDZIAL"));
        uwagi.PodlaczPole(c.zrodlo, QStringLiteral("UWAGI"));
        uwagi.move(mapToGlobal(QPoint(0, 0)));
        // The window opens also when the report cannot be edited; the remark can then only be
        // read.
        uwagi.MoznaEdytowac = m_sterownik.Edytowalny() && m_sterownik.WersjaOtwarta() && !m_sterownik.ZBufora();
        PokazModalnie(uwagi);
        if (tekst(t, "UWAGI") != przed)
            m_sterownikRamki.UstawZmieniony(true);
        kolorUwagDU(czesc);
    });
}

void TfrmInpRBZZJB::kolorUwagDU(int czesc)
{
    QToolButton *u = czesc == 0 ? btnIsUDUA : btnIsUDUB;
    // The data source's signals may come before the buttons exist or once m_du has gone.
    if (!u || !m_du)
        return;
    db::MemTable &t = *czescDU(czesc).wiersze;
    // An empty table in the middle of an insert does have a row, hence the test of both isEmpty
    // and isEditing.
    const bool jest = t.active() && !(t.isEmpty() && !t.isEditing()) && !tekst(t, "UWAGI").isEmpty();
    u->setStyleSheet(jest ? QStringLiteral("background: olive;") : QString());
}

void TfrmInpRBZZJB::wyjscieZSiatkiDU(int czesc)
{
    // Cleared before any return, so that the next time the grid is left a new check can be queued.
    m_wyjscieDUCzeka = false;
    db::DataGrid *siatka = siatkaDU(czesc);
    db::MemTable &t = *czescDU(czesc).wiersze;
    if (!siatka || !siatka->isVisible() || listaDU(czesc)->isVisible() || !edycjaDU() || !t.isEditing()
        || !m_modul->BazaSlownikow())
        return;
    // The focus may have come back to the grid while the check was waiting; then the grid was not
    // really left.
    QWidget *fokus = QApplication::focusWidget();
    if (fokus && (fokus == siatka || siatka->isAncestorOf(fokus)))
        return;
    wykonaj(czesc == 0 ? "GridPDAExit" : "GridPDBExit", [&] {
        siatka->commitEditor();
        // A pending row with a correct classification stays pending; it is posted later by
        // ZatwierdzWiersze or by entering an amount.
        if (TdtmInpRBZZJB::SprawdzPodzialkeDU(*m_modul->BazaSlownikow(), koniecOkresu(), tekst(t, "DZIAL"),
                                             tekst(t, "ROZDZIAL"))
            == 0)
            return;
        if (ui::dialogs().messageDialog(ui::DialogKind::Error,
                                        QStringLiteral("Niepoprawna klasyfikacja budżetowa na bieżącej pozycji sprawozdania.\r\n"
                                                       "Czy chcesz usunąć tą pozycję?"),
                                        ui::Button::Ok | ui::Button::Cancel)
            != ui::Button::Ok) {
            // Back to the row, in its first amount.
            siatka->setFocus();
            const QModelIndex i = siatka->currentIndex();
            if (i.isValid()) {
                m_listaDU = true;
                siatka->setCurrentIndex(siatka->model()->index(i.row(), 2));
                m_listaDU = false;
            }
            return;
        }
        // A new row disappears with cancel alone. For a stored row being edited, cancel only takes
        // back the typing, so the row is then deleted.
        if (t.state() == db::DataSetState::Insert) {
            t.cancel();
        } else {
            t.cancel();
            t.deleteRecord();
        }
    });
}

bool TfrmInpRBZZJB::eventFilter(QObject *obiekt, QEvent *zdarzenie)
{
    for (db::DataGrid *g : {GridPDA, GridPDB})
        if (g && WidokSiatki::FiltrujEdytory(*g, this, obiekt, zdarzenie))
            return false;
    // A cell editor is recognised as a direct child of the grid's viewport. Only characters and
    // Enter are handled there; F5 and Shift+Delete are taken on the grid itself.
    if (zdarzenie->type() == QEvent::KeyPress) {
        // The keys typed into a part's grid or its cell editor.
        for (int czesc = 0; czesc < 2; ++czesc) {
            db::DataGrid *g = siatkaDU(czesc);
            auto *edytor = qobject_cast<QWidget *>(obiekt);
            if (g && obiekt != g && edytor && edytor->parentWidget() == g->viewport()
                && klawiszDU(czesc, obiekt, static_cast<QKeyEvent *>(zdarzenie)))
                return true;
        }
    }
    if (zdarzenie->type() == QEvent::KeyPress && (obiekt == GridPDA || obiekt == GridPDB)) {
        const int czesc = obiekt == GridPDA ? 0 : 1;
        auto *k = static_cast<QKeyEvent *>(zdarzenie);
        if (k->key() == Qt::Key_F5) {
            if (edycjaDU())
                wykonaj(czesc == 0 ? "GridPDAKeyDown" : "GridPDBKeyDown", [this, czesc] { WybierzDU(czesc, true); });
            // F5 is used up even when editing is not possible, so it does not go on to the base
            // form's handling.
            return true;
        }
        if (k->key() == Qt::Key_Delete && k->modifiers() == Qt::ShiftModifier) {
            WyczyscKomorkeDU(czesc);
            return true;
        }
        if (klawiszDU(czesc, obiekt, k))
            return true;
    }
    if (zdarzenie->type() == QEvent::KeyPress && (obiekt == dblcDUA || obiekt == dblcDUB)) {
        auto *k = static_cast<QKeyEvent *>(zdarzenie);
        ListaKlasyfikacji *lista = static_cast<ListaKlasyfikacji *>(obiekt);
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && lista->isVisible()) {
            // Tab takes the entry the list stands on and goes on as Tab in the grid.
            db::DataGrid *siatka = obiekt == dblcDUA ? GridPDA : GridPDB;
            // Wybierz makes the choice, which normally closes the list. Only then is a fresh Tab
            // sent to the grid; if the list is still open, the key ends here and the user stays in
            // it.
            lista->Wybierz();
            if (!lista->isVisible()) {
                QKeyEvent dalej(QEvent::KeyPress, k->key(), k->modifiers());
                QCoreApplication::sendEvent(siatka, &dalej);
            }
            return true;
        }
    }
    return TfrmInpKlasyfikacji::eventFilter(obiekt, zdarzenie);
}

// ---- tabs ---------------------------------------------------------------------------------------------------

db::MemTable *TfrmInpRBZZJB::WierszeZakladki() const
{
    // The parts begin at tab 1, hence the -1.
    return m_strona == 0 ? Wiersze() : czescDU(m_strona - 1).wiersze;
}

void TfrmInpRBZZJB::podlaczNawigator()
{
    // The navigator works on the rows of the tab shown (a part's rows on its tab).
    for (QToolButton *b : DBNavigator1->findChildren<QToolButton *>()) {
        // The navigator's own handlers are removed, as they would act as well as the ones
        // connected here. The new ones find the table at the moment of the click, so they follow
        // the tab without being connected again.
        b->disconnect(DBNavigator1);
        connect(b, &QToolButton::clicked, this, [this, nazwa = b->objectName()] {
            wykonaj("DBNavigator1Click", [this, &nazwa] {
                db::MemTable *t = WierszeZakladki();
                if (!t || !t->active())
                    return;
                // The buttons are told apart by their object names; a renamed button would do
                // nothing.
                if (nazwa == QLatin1String("NavInsert"))
                    t->insert();
                else if (nazwa == QLatin1String("NavDelete")) {
                    if (ui::dialogs().messageDialog(ui::DialogKind::Confirmation, QStringLiteral("Usunąć wiersz?"),
                                                    ui::Button::Yes | ui::Button::No)
                        == ui::Button::Yes)
                        t->deleteRecord();
                } else if (nazwa == QLatin1String("NavEdit"))
                    t->edit();
                else if (nazwa == QLatin1String("NavPost"))
                    t->post();
                else if (nazwa == QLatin1String("NavCancel"))
                    t->cancel();
                else if (nazwa == QLatin1String("NavRefresh"))
                    Sterownik().Odswiez();
            });
        });
    }
}

void TfrmInpRBZZJB::UstawZakladke(int strona)
{
    // A pending row of the page left is posted with its checks.
    ZatwierdzWiersze();
    // Set only after the rows were posted: a refused row throws before this and m_strona keeps its
    // value.
    m_strona = strona;
    if (pc && pc->currentIndex() != strona) {
        m_przelaczanie = true;
        pc->setCurrentIndex(strona);
        m_przelaczanie = false;
    }
    const bool glowna = strona == 0;
    Grid->setVisible(glowna);
    PanelSum->setVisible(glowna);
    // The manual sums need both the main tab and manual mode. On the parts' tabs they are hidden
    // whatever the mode.
    PanelSumReczny->setVisible(glowna && !automatyczne());
    StronyDU->setVisible(!glowna);
    if (!glowna)
        StronyDU->setCurrentIndex(strona - 1);
    // The navigator works on the page's rows.
    (glowna ? static_cast<QWidget *>(Grid) : (strona == 1 ? GridPDA : GridPDB))->setFocus();
}

bool TfrmInpRBZZJB::podzialkaPoprawna()
{
    // m_kontrola is held by a more general type; the cast is valid because the constructor puts a
    // KontrolaPodzialekCzesci in it.
    return static_cast<KontrolaPodzialekCzesci &>(*m_kontrola).SprawdzPodzialke() == KontrolaPodzialekCzesci::Poprawna;
}

// ---- loading and saving -------------------------------------------------------------------------------------

void TfrmInpRBZZJB::WczytajDoFormularza()
{
    // Fills the form's tables from the module. The inner block limits how long events are off and
    // the tables writable: both states are restored before the message is shown and the sum mode
    // applied.
    bool uporzadkowane = true;
    {
        // Stored rows come in as they are: no row check runs while loading.
        WylaczoneZdarzenia wylaczone(m_sterownik);
        WierszeRozdzialow::Zapisywalne zapisywalne(tabeleEksportu());
        m_tabele->Wczytaj(*m_modul->MemRBZZ);
        uporzadkowane = m_du->WczytajRBZZdu(*m_modul->MemRBZZdu);
        // Where editing is not possible the sums stay as they were loaded.
        if (uRTUtilsJB::CzyEdycjaMozliwa()) {
            m_tabele->PrzeliczSumy(automatyczne());
            m_du->PrzeliczSumyDU();
        }
    }
    // Logged for the people who support the installation, and told once per version.
    const db::MemTable *naglowek = m_modul->MemSprawozd;
    const db::Field *id = naglowek && naglowek->active() && !naglowek->isEmpty()
                              ? naglowek->findField(QStringLiteral("IDSPRAW"))
                              : nullptr;
    const int idSpraw = id && !id->isNull() ? id->asInteger() : -1;
    // Remembering the IDSPRAW last reported keeps a reload of the same report from repeating the
    // message; a header without a number counts as -1.
    if (!uporzadkowane && idSpraw != m_nieuporzadkowaneZgloszone) {
        m_nieuporzadkowaneZgloszone = idSpraw;
        ZDutils::ObsluzBladLog(QString(), TdtmInpRBZZJB::KomunikatNieuporzadkowanych(),
                               QStringLiteral("TdtmInpRBZZ.WczytajRBZZdu"), false);
    }
    pokazCzescITrybSum();
}

void TfrmInpRBZZJB::ZatwierdzWiersze()
{
    // The editors hand over their text before the tables are posted, or the last typing would be
    // left out. A refused row throws from post, which stops the caller: ZapiszZFormularza then
    // does not touch the module's tables, and the tab is not changed.
    for (db::DataGrid *g : {GridPDA, GridPDB})
        if (g)
            g->commitEditor();
    for (db::MemTable *t : {m_du->mtbDUA, m_du->mtbDUB})
        if (t->isEditing())
            t->post();
    TfrmInpCzesciBudzetowej::ZatwierdzWiersze();
}

void TfrmInpRBZZJB::ZapiszZFormularza()
{
    ZatwierdzWiersze();
    m_tabele->Zapisz(*m_modul->MemRBZZ);
    m_du->ZapiszRBZZdu(*m_modul->MemRBZZdu);
}

void TfrmInpRBZZJB::PrzeliczWszystkieSumy()
{
    // Posted first, so that rows still being typed are part of the new sums. The result then goes
    // back into the module's tables.
    ZatwierdzWiersze();
    m_tabele->PrzeliczSumy(automatyczne());
    m_du->PrzeliczSumyDU();
    ZapiszZFormularza();
}

void TfrmInpRBZZJB::poWczytaniuWersji()
{
    WczytajDoFormularza();
    // The tab the user was on is kept when another version is loaded.
    UstawZakladke(m_strona);
    OdswiezBiezacyWiersz();
}

void TfrmInpRBZZJB::zastosujStanWlasny(const StanFormularzaKlasyfikacji &stan)
{
    zastosujStanSum(stan);
    // Two different flags: the tables follow the rows' read-only state, which edycjaDU also asks
    // for, and the grids follow the editing state.
    for (db::MemTable *t : {m_du->mtbDUA, m_du->mtbDUB})
        t->setReadOnly(stan.WierszeTylkoDoOdczytu);
    for (db::DataGrid *g : {GridPDA, GridPDB})
        g->setReadOnly(!stan.Edycja);
}

// ---- sums ---------------------------------------------------------------------------------------------------------

void TfrmInpRBZZJB::wejscieDoKolumny(const QString &pole)
{
    // A new row of the dział it was begun from takes that row's rozdział when its rozdział is entered.
    db::MemTable *mem = Wiersze();
    // A new row begun from 750/75011 gets 75011 when its ROZDZIAL is entered. If its dział has
    // been changed to 801, or a rozdział is already there, nothing is filled in.
    if (pole == QLatin1String("ROZDZIAL") && otwarty() && m_sterownik.Zdarzenia()
        && mem->state() == db::DataSetState::Insert && !m_dzial.isEmpty() && tekst(*mem, "DZIAL") == m_dzial
        && tekst(*mem, "ROZDZIAL").isEmpty())
        mem->fieldByName(QStringLiteral("ROZDZIAL")).setValue(m_rozdzial);
    TfrmInpKlasyfikacji::wejscieDoKolumny(pole);
}

// ---- group totals -------------------------------------------------------------------------------------------

bool TfrmInpRBZZJB::LiczZbiorcze(bool zapisz)
{
    // Replaces the rows by the sums of the group's member units. It answers false without a
    // database or an open plan row, after a failed read and after a failed replacement; in these
    // cases the previous rows stand. With `zapisz` the report is saved at once, otherwise it is
    // only marked as changed.
    db::Database *baza = m_modul->BazaSprawozdan();
    db::Query *plan = m_modul->rxqrJBSprawPlan;
    if (!baza || !plan->active() || plan->isEmpty())
        return false;
    const KontekstSesji k = m_modul->Kontekst();
    const QString czesc = tekst(*plan, "VAL1");
    // The common end of the queries. Only data rows (STATUS '0') are summed, as the chapter sum
    // rows would count the amounts again. The slot %1 takes the condition on DU for a part and is
    // empty for the main rows.
    const QString czlonkowie = QStringLiteral(
        "  join JBSprawAkt a on b.IDSPRAW = a.IDSPRAW\nwhere\n  b.STATUS = '0'%1\n  and b.ROK = :ROK\n  and b.KWARTAL = :OKRES\n"
        "  and b.ID_JST = :ID_JST\n  and b.CZESC = :CZESC\n"
        "  and b.ID_JB in (select g.ID_JB from JBGRUPS g where g.ID_GRUPY = :ID_GRUPY and g.ROK = :ROK and g.OKRES = :OKRES "
        "and g.OKRES2 = :OKRES2)\n");
    // Each parameter is bound once by name, though ROK and OKRES occur several times in the text.
    // OKRES serves both as the report's KWARTAL and as the period of the group's membership.
    const auto czytaj = [&](const QString &sql) {
        db::Statement st(*baza, sql);
        st.bind(QStringLiteral("ROK"), k.ROK);
        st.bind(QStringLiteral("OKRES"), k.OKRES);
        st.bind(QStringLiteral("OKRES2"), k.OKRES2);
        st.bind(QStringLiteral("ID_JST"), k.ID_JST);
        st.bind(QStringLiteral("ID_GRUPY"), k.ID_JB);
        st.bind(QStringLiteral("CZESC"), czesc);
        return st.exec().rows();
    };
    std::vector<QVector<QVariant>> glowne, czesci[2];
    try {
        // Every sum is read before anything is replaced: a failure leaves the report as it was.
        const QString grupa = QStringLiteral("  b.CZESC, b.STATUS, b.DZIAL, b.ROZDZIAL, b.PAR, b.PAR4");
        for (const QVector<QVariant> &r :
             czytaj(QStringLiteral("select\n") + grupa + QStringLiteral(",\n  sum(b.R1) R1,\n  sum(b.R2) R2,\n  sum(b.R4) R4,\n"
                                                                      "  sum(b.R11) R11,\n  sum(b.R12) R12,\n  sum(b.R10) R10,\n"
                                                                      "  sum(b.R5) R5,\n  sum(b.R6) R6\nfrom JBRBZZ b\n")
                    + czlonkowie.arg(QString()) + QStringLiteral("group by\n") + grupa + QStringLiteral("\norder by\n") + grupa)) {
            // InpRBZZ: UWAGI, CZESC, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, the eight amounts, JESTU.
            QVector<QVariant> w{QVariant(), r.value(0), r.value(2).toString().trimmed(), r.value(3).toString().trimmed(),
                                QStringLiteral("0"), r.value(4).toString().trimmed(), r.value(5).toString().trimmed()};
            // The six grouping columns take positions 0 to 5 of the result, so the eight sums are
            // at 6 to 13. The row is built by position in the field order of InpRBZZ, so a change
            // in either order must be made in both.
            for (int i = 6; i < 14; ++i)
                w << QVariant(r.value(i).toDouble());
            w << QString();
            glowne.push_back(std::move(w));
        }
        // Here the grouping columns are 0 to 4 and the sums 5 to 7. Position 2 is STATUS; it is
        // not read, as the new row gets a fixed "0".
        const QString grupaDU = QStringLiteral("  b.DU, b.CZESC, b.STATUS, b.DZIAL, b.ROZDZIAL");
        for (int c = 0; c < 2; ++c)
            for (const QVector<QVariant> &r :
                 czytaj(QStringLiteral("select\n") + grupaDU + QStringLiteral(",\n  sum(b.R2) R2,\n  sum(b.R5) R5,\n  sum(b.R6) R6\n"
                                                                              "from JBRBZZDU b\n")
                        + czlonkowie.arg(c == 0 ? QStringLiteral("\n  and b.DU = 'A'") : QStringLiteral("\n  and b.DU = 'B'"))
                        + QStringLiteral("group by\n") + grupaDU + QStringLiteral("\norder by\n") + grupaDU)) {
                // mtbDU: DU, UWAGI, CZESC, DZIAL, ROZDZIAL, STATUS, R2, R5, R6, JESTU.
                czesci[c].push_back({r.value(0).toString().trimmed(), QVariant(), r.value(1), r.value(3).toString().trimmed(),
                                     r.value(4).toString().trimmed(), QStringLiteral("0"), r.value(5).toDouble(),
                                     r.value(6).toDouble(), r.value(7).toDouble(), QString()});
            }
    } catch (const std::exception &) {
        ZDutils::ObsluzBladLog(QStringLiteral("TfrmInpRbZZJB.LiczZbiorcze"),
                               QStringLiteral("Błąd w trakcie sumowania sprawozdań od jednostek w grupie."),
                               QStringLiteral("TfrmInpRbZZJB.LiczZbiorcze"), true);
        return false;
    }
    // With events off the new rows are not checked one by one, raise no messages and do not start
    // a sum for each row.
    WylaczoneZdarzenia wylaczone(m_sterownik);
    db::MemTable *tabele[] = {m_tabele->InpRBZZ, m_du->mtbDUA, m_du->mtbDUB};
    // Copied before the first table is emptied, as these copies are all that can bring the rows
    // back.
    std::vector<QVector<QVariant>> dawne[3] = {kopia(*tabele[0]), kopia(*tabele[1]), kopia(*tabele[2])};
    WierszeRozdzialow::Zapisywalne zapisywalne({tabele[0], tabele[1], tabele[2]});
    try {
        tabele[0]->emptyTable();
        tabele[0]->appendRows(std::move(glowne));
        for (int c = 0; c < 2; ++c) {
            tabele[c + 1]->emptyTable();
            tabele[c + 1]->appendRows(std::move(czesci[c]));
        }
    } catch (const std::exception &) {
        // The report is left as it was.
        for (int i = 0; i < 3; ++i) {
            // All three tables are restored, because the failure may come at a part after the main
            // rows have already been replaced.
            tabele[i]->emptyTable();
            tabele[i]->appendRows(std::move(dawne[i]));
        }
        ZDutils::ObsluzBladLog(QStringLiteral("TfrmInpRbZZJB.LiczZbiorcze"),
                               QStringLiteral("Błąd w trakcie sumowania sprawozdań od jednostek w grupie."),
                               QStringLiteral("TfrmInpRbZZJB.LiczZbiorcze"), true);
        return false;
    }
    // Emptied only after the replacement succeeded. Otherwise sum rows of chapters that no longer
    // occur would remain beside the new ones; the calls below build the sums again from the new
    // rows.
    m_tabele->InpRBZZSUM->emptyTable();
    m_du->mtbDUAsum->emptyTable();
    m_du->mtbDUBsum->emptyTable();
    m_tabele->PrzeliczSumy(automatyczne());
    m_du->PrzeliczSumyDU();
    m_sterownikRamki.UstawZmieniony(true);
    if (zapisz)
        m_sterownikRamki.ZapiszWszystko();
    return true;
}

// ---- printouts ---------------------------------------------------------------------------------------------------

void TfrmInpRBZZJB::DrukujSprawozdanie(bool ePodpis)
{
    const QDate koniec = koniecOkresu();
    drukuj(ePodpis ? "ActionPodpisExecute" : "BtnViewClick", SzablonyRBZZ::Szablon(koniec, ePodpis),
           SzablonyRBZZ::Szablon(koniec, false), ePodpis);
}

void TfrmInpRBZZJB::ustawZbioryWydruku(db::Database &baza, db::MemTable &naglowek, int IDSPRAW)
{
    // TrybBufora decides whether the stored report or the buffer's copy is printed. The data sets
    // come first, since their answer about remarks decides on the remarks page.
    WydrukRBZZ::Parametry p;
    p.IDSPRAW = IDSPRAW;
    p.bufor = m_modul->TrybBufora;
    p.BUF_ID = m_modul->BufId;
    const bool uwagi = WydrukRBZZ::UstawZbiory(frReport1.Silnik, baza, p, &naglowek);
    WydrukRBZZ::UstawStrony(frReport1.Silnik.szablon(), koniecOkresu(), uwagi);
}

// ---- xlsx ------------------------------------------------------------------------------------------------------------

void TfrmInpRBZZJB::zapiszArkusz(TEksportXlsx &xlsx, const QString &nazwa, const MetrykaSprawozdania &metryka)
{
    ArkuszRBZZ::Zapisz(xlsx, nazwa, metryka, *m_tabele, *m_du, CzwartaCyfra());
}

void TfrmInpRBZZJB::wczytajZModulu()
{
    // A plain fill: unlike WczytajDoFormularza it neither switches events off, nor makes tables
    // writable, nor recomputes sums, so the caller has to arrange that.
    m_tabele->Wczytaj(*m_modul->MemRBZZ);
    m_du->WczytajRBZZdu(*m_modul->MemRBZZdu);
}

std::vector<db::MemTable *> TfrmInpRBZZJB::tabeleEksportu() const
{
    // WczytajDoFormularza makes exactly these tables writable while loading, so a table added to
    // the form's loading belongs in this list too.
    return {m_modul->MemRBZZ, m_modul->MemRBZZdu, m_tabele->InpRBZZ, m_tabele->InpRBZZSUM,
            m_du->mtbDUA,     m_du->mtbDUB,       m_du->mtbDUAsum,   m_du->mtbDUBsum};
}

// ---- the opener -----------------------------------------------------------------------------------------------------

namespace InpRBZZJB {

void OtworzSprawozdanie(bool zBufora, int podtyp, int idBufora)
{
    // The question about summing comes only for a group unit's report that is not read from the
    // buffer and can be edited. LiczZbiorcze gets false, so the new totals are not saved here, and
    // o.przeliczono tells whether they were really put in.
    FormularzCzesci::Otworz(
        kTypRBZZ, zBufora, podtyp, idBufora, &TdtmSprawJB_RB::MemRBZZ,
        [zBufora](SesjaSprawozdania &sesja, OtwarcieKlasyfikacji &o, TdtmSprawJB_RB &m,
                  const KontekstSesji &k) -> std::unique_ptr<TfrmInpKlasyfikacji> {
            m.WlaczNazwyPlanu();
            auto f = std::make_unique<TfrmInpRBZZJB>(sesja);
            o.grupa = k.JednostkaGrupowa();
            // A unit group's open report may be summed from its members first.
            if (!zBufora && o.grupa && uRTUtilsJB::CzyEdycjaMozliwa()
                && ui::dialogs().messageDialog(ui::DialogKind::Confirmation,
                                               QStringLiteral("Otwarte sprawozdanie sumaryczne - czy przeliczyć?"),
                                               ui::Button::Yes | ui::Button::No)
                    == ui::Button::Yes)
                o.przeliczono = f->LiczZbiorcze(false);
            return f;
        });
}

} // namespace InpRBZZJB
