/*
 * Shows and edits a balance sheet on an assets page, a liabilities page and a remarks page, and
 * for a combined sheet adds the sheets of the group's members. The module's stored rows are joined
 * to the year's positions and copied into mtbAktywa and mtbPasywa, where editing happens;
 * PrzepiszZSiatek carries the result back before a save, print or export. A precision in złote or
 * thousands switches the grids to calculated copies, which cannot be edited. Two flags steer the
 * row hooks: m_wypelnianie marks filling by the program, m_wSiatce marks focus inside a grid. The
 * opener ensures that the year has positions and prepares a combined sheet before the form is
 * built.
 */
#include "reports/statements/balance-sheet/InpBilJJB.h"

#include "reports/framework/OknoImportu.h"
#include "core/uOkresy.h"
#include "core/Konfiguracja.h"
#include "core/PrzelacznikIni.h"
#include "core/PleaseWait.h"
#include "core/ZDutils/Komunikat.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "reports/framework/NaglowkiSprawozdan.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "reports/framework/WylaczoneKontrolki.h"
#include "reports/framework/ZakresSum.h"
#include "reports/framework/druk/AdresaciJB.h"
#include "reports/framework/druk/TfrmAdresat.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/formularz/EksportXlsxSprawozdania.h"
#include "reports/framework/formularz/NakladkaDelegata.h"
#include "reports/framework/formularz/UkladSiatki.h"
#include "reports/framework/formularz/uXlsx.h"
#include "reports/framework/formularz/OtwarcieFormularza.h"
#include "reports/framework/formularz/FiltrKlawiszy.h"
#include "reports/framework/formularz/WidokSiatki.h"
#include "reports/framework/sesja/RejestracjaRodziny.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "reports/statements/ZastepowaneSumy.h"
#include "reports/statements/balance-sheet/ObliczeniaBilansu.h"
#include "reports/statements/balance-sheet/dmSprLaczneJB.h"
#include "reports/statements/balance-positions/ZnakKwoty.h"
#include "reports/statements/balance-positions/dmBilPozJB.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"
#include "platform/db/Statement.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "platform/dbui/FieldBinder.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QSignalBlocker>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The two report types of this form. The year's positions are read with TYPSPR 'BILJ' for both of
// them, so a combined sheet shares the position list of the unit sheets.
const QString kBILJ = QStringLiteral("BILJ");
const QString kBILL = QStringLiteral("BILL");
const QString kNaglowekUwag =
    QStringLiteral("Informacje uzupełniające istotne dla rzetelności i przejrzystości sytuacji finansowej i majątkowej:");
// Entry i labels the remark fields UwagiA and UwagiF numbered i + 1, so the order here is tied to
// the columns of the remark table, and a further line would need both of its fields there.
const QStringList kLinieUwag{QStringLiteral("1. Umorzenie wartości niematerialnych i prawnych"),
                             QStringLiteral("2. Umorzenie środków trwałych"),
                             QStringLiteral("3. Umorzenie pozostałych środków trwałych"),
                             QStringLiteral("4. Odpisy aktualizujące środki trwałe"),
                             QStringLiteral("5. Odpisy aktualizujące środki trwałe w budowie"),
                             QStringLiteral("6. Odpisy aktualizujące wartości niematerialne i prawne"),
                             QStringLiteral("7. Odpisy aktualizujące należności")};
const QString kBrakDokladnosci = QStringLiteral("Proszę określić dokładność wprowadzanych wartości.");
const QString kBezPozycji = QStringLiteral("Wykryto pozycje bez odpowiedników w definicji pozycji bilansu.\r\n"
                                           "Sprawozdanie zawiera niespójne dane,\r\nproszę je usunąć i wprowadzić je od nowa.");

TdtmSprawJB_Bil &modulBil(SesjaSprawozdania &sesja)
{
    return OtwarcieFormularza::ModulRodziny<TdtmSprawJB_Bil>(sesja.Modul());
}

// Yes is the default button; any other answer comes back as false, which the caller treats as a
// refusal.
bool pytanie(const QString &tekst)
{
    ui::MessageRequest r;
    r.caption = QStringLiteral("Budżet Delvano - Potwierdzenie");
    r.text = tekst;
    r.icon = ui::Icon::Question;
    r.buttons = {ui::Button::Yes, ui::Button::No};
    r.defaultButton = ui::Button::Yes;
    return ui::dialogs().messageBox(r) == ui::Button::Yes;
}

void blad(const QString &tekst)
{
    ZDutils::KomunikatX(tekst, ZDutils::KomunikatFlaga::Blad | ZDutils::KomunikatFlaga::Ok);
}

// The cells of a balance grid: the names grey and never typed into, a
// remark mark olive, a withdrawn position's row grey; only the amounts open
// a cell editor.
class WygladBilansu : public NakladkaDelegata {
public:
    explicit WygladBilansu(db::DataGrid *siatka) : NakladkaDelegata(siatka) {}

    // The name comes back in upper case because the callers compare it with upper-case literals.
    // Without a model or a field in that column it is empty, which matches none of them.
    QString pole(const QModelIndex &i) const
    {
        const db::Field *f = siatka() && siatka()->dataModel() ? siatka()->dataModel()->field(i.column()) : nullptr;
        return f ? f->fieldName().toUpper() : QString();
    }
    // Reads another field of the cell's row by row number, so painting does not move the data
    // set's current record. A missing field, a closed data set or a row outside the records gives
    // an invalid variant, which the callers see as null.
    QVariant wartosc(const QModelIndex &i, const char *n) const
    {
        const db::DataSet *d = siatka() && siatka()->dataModel() ? siatka()->dataModel()->dataSet() : nullptr;
        const db::Field *f = d ? d->findField(QString::fromLatin1(n)) : nullptr;
        if (!f || !d->active() || i.row() < 0 || i.row() >= d->recordCount())
            return {};
        return d->rowValue(i.row(), f->index());
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // A selected cell keeps the standard highlight. The olive test stands first, so a remark
        // mark stays visible in a withdrawn row, whose other cells are grey. A null AKTUALNE
        // counts as current, so a table that leaves the field empty shows no withdrawn rows. The
        // text is painted last, over the background.
        if (!option.state.testFlag(QStyle::State_Selected)) {
            const QString p = pole(index);
            const QVariant aktualne = wartosc(index, "AKTUALNE");
            if (p == QLatin1String("JESTU") && !wartosc(index, "JESTU").toString().trimmed().isEmpty())
                painter->fillRect(option.rect, QColor(128, 128, 0));
            else if (p == QLatin1String("NAZWA") || (!aktualne.isNull() && !aktualne.toBool()))
                painter->fillRect(option.rect, QApplication::palette().color(QPalette::Button));
        }
        malujWlasnie(painter, option, index);
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The whole name is compared, so the calculated share columns, SPOCZUDZIAL and SKONUDZIAL
        // in this spelling, are refused an editor along with the name and the mark.
        const QString p = pole(index);
        if (p != QLatin1String("SPOCZ") && p != QLatin1String("SKON"))
            return nullptr;
        return NakladkaDelegata::createEditor(parent, option, index);
    }
};

// The amount columns wide enough for their titles and for an amount in
// grosze; the name takes what is left of the grid's width.
void dopasujKolumnyBilansu(db::DataGrid *g)
{
    db::DataSetModel *m = g ? g->dataModel() : nullptr;
    if (!m)
        return;
    QHeaderView *h = g->horizontalHeader();
    const QFontMetrics fm(h->font());
    // The sample is an amount of twelve digits with grouping and two decimals, plus 16 pixels of
    // margin. Below, a column takes the larger of this width and its title with 24 pixels; the
    // narrow mark column ignores the sample and has a minimum of 28 pixels.
    const int kwota = g->fontMetrics().horizontalAdvance(QStringLiteral("999 999 999 999,99")) + 16;
    for (int c = 0; c < m->columnCount(); ++c) {
        const db::Field *f = m->field(c);
        if (!f)
            continue;
        const QString n = f->fieldName().toUpper();
        if (n == QLatin1String("NAZWA")) {
            h->setSectionResizeMode(c, QHeaderView::Stretch);
            continue;
        }
        const int tytul = fm.horizontalAdvance(m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) + 24;
        h->setSectionResizeMode(c, QHeaderView::Interactive);
        g->setColumnWidth(c, n == QLatin1String("JESTU") ? qMax(tytul, 28) : qMax(tytul, kwota));
    }
}

} // namespace

// Builds the form from the report header already in the module. The order matters: the type
// decides which rows are used and whether the members' pages exist, the tables come before the
// grids that show them, and WczytajBilans runs last because it touches all of these. Without an
// open header the type is BILJ, and so is any type other than BILL.
TFrmInpBilJJB::TFrmInpBilJJB(SesjaSprawozdania &sesja, QWidget *wlasciciel)
    : TFrmInpJB(sesja, wlasciciel), m_modul(&modulBil(sesja))
{
    setObjectName(QStringLiteral("FrmInpBilJJB"));
    m_typ = m_modul->MemSprawozd->active() && !m_modul->MemSprawozd->isEmpty()
                ? m_modul->MemSprawozd->fieldByName(QStringLiteral("TYPSPR")).asString()
                : kBILJ;
    if (m_typ != kBILL)
        m_typ = kBILJ;
    m_wiersze = m_modul->WierszeTypu(m_typ);
    // A combined sheet is its group's: the header's unit.
    if (m_typ == kBILL && m_modul->MemSprawozd->active() && !m_modul->MemSprawozd->isEmpty())
        IdGrupy = qMax(0, m_modul->MemSprawozd->fieldByName(QStringLiteral("ID_JB")).asInteger());
    Sterownik().TypSprawozdania = m_typ;
    Sterownik().ModulSprawozdania = m_modul;
    // A unit's sheet is "Bilans jednostkowy"; a group's combined sheet bears
    // its type's title ("Bilans łączny"), each followed by the unit's name.
    TytulOkna = m_typ == kBILL ? uRTUtilsJB::TytulSprawozdania(kBILL) : QStringLiteral("Bilans jednostkowy");

    mtbAktywa = nowaStrona(QStringLiteral("mtbAktywa"), QStringLiteral("Aktywa"));
    mtbPasywa = nowaStrona(QStringLiteral("mtbPasywa"), QStringLiteral("Pasywa"));
    MemAktywaCalc = nowaStrona(QStringLiteral("MemAktywaCalc"), QStringLiteral("Aktywa"));
    MemPasywaCalc = nowaStrona(QStringLiteral("MemPasywaCalc"), QStringLiteral("Pasywa"));
    // Both sides share one hook; the second argument tells it the side, because only liabilities
    // can have their sign forced.
    mtbAktywa->beforePost = [this](db::DataSet &t) { przedZapisemWiersza(t, false); };
    mtbPasywa->beforePost = [this](db::DataSet &t) { przedZapisemWiersza(t, true); };
    // A posted row marks the report changed unless the program itself is filling the tables;
    // otherwise merely loading a report would make it look edited.
    const auto zmiana = [this](db::DataSet &) {
        if (!m_wypelnianie)
            Sterownik().UstawZmieniony(true);
    };
    mtbAktywa->afterPost = zmiana;
    mtbPasywa->afterPost = zmiana;

    // The precision.
    auto *gora = new QHBoxLayout;
    gora->addWidget(new QLabel(QStringLiteral("Dokładność wprowadzanych wartości: "), this));
    cbxFlag = new QComboBox(this);
    cbxFlag->setObjectName(QStringLiteral("cbxFlag"));
    cbxFlag->addItems({QStringLiteral("w groszach"), QStringLiteral("w złotych"), QStringLiteral("w tysiącach złotych")});
    cbxFlag->setPlaceholderText(QStringLiteral("wybierz dokładność..."));
    // The combo starts without a choice and shows its placeholder. WypelnijSiatki later sets the
    // index found in the rows; while it stays at -1, saving, printing and exporting are refused.
    cbxFlag->setCurrentIndex(-1);
    gora->addWidget(cbxFlag);
    gora->addStretch();
    LblUdzial = new QLabel(this);
    LblUdzial->setObjectName(QStringLiteral("LblUdzial"));
    gora->addWidget(LblUdzial);
    CheckBoxUP = new QCheckBox(QStringLiteral("Pokaż wg udziałów"), this);
    CheckBoxUP->setObjectName(QStringLiteral("CheckBoxUP"));
    CheckBoxUP->setVisible(false);
    gora->addWidget(CheckBoxUP);
    Obszar->addLayout(gora);

    pgZakladki = new QTabWidget(this);
    pgZakladki->setObjectName(QStringLiteral("pgZakladki"));
    GridAktywa = nowaSiatka(mtbAktywa, m_zrAktywa);
    GridAktywa->setObjectName(QStringLiteral("GridAktywa"));
    GridPasywa = nowaSiatka(mtbPasywa, m_zrPasywa);
    // An amount typed into a row not posted yet marks the report changed too.
    for (auto [zrodlo, tabela] : {std::pair{m_zrAktywa, mtbAktywa}, std::pair{m_zrPasywa, mtbPasywa}})
        connect(zrodlo, &db::DataSource::recordChanged, this, [this, t = tabela](db::Field *pole) {
            // A notification without a field, or for a table not being edited, is ignored. The
            // flag is raised once: when the report is already marked changed, further typing does
            // nothing here.
            if (pole && t->isEditing() && !m_wypelnianie && !Sterownik().Zmieniony()
                && Sterownik().WersjaOtwartaIEdytowalna())
                Sterownik().UstawZmieniony(true);
        });
    GridPasywa->setObjectName(QStringLiteral("GridPasywa"));
    // The calculated tables get sources but no grids of their own. pokazWidok attaches GridAktywa
    // and GridPasywa either to these or to the sources of the entered amounts.
    m_zrAktywaCalc = new db::DataSource(this, MemAktywaCalc);
    m_zrPasywaCalc = new db::DataSource(this, MemPasywaCalc);
    pgZakladki->addTab(GridAktywa, QStringLiteral("Aktywa"));
    pgZakladki->addTab(GridPasywa, QStringLiteral("Pasywa"));

    // The remark block.
    auto *stronaUwag = new QWidget(this);
    stronaUwag->setObjectName(QStringLiteral("TabU"));
    auto *siatkaUwag = new QGridLayout(stronaUwag);
    siatkaUwag->addWidget(new QLabel(kNaglowekUwag, stronaUwag), 0, 0, 1, 3);
    m_uwagi = new db::FieldBinder(m_modul->SrcUwagi, this);
    // The controls for all the lines are created and bound once, whatever the period.
    // UstawStroneUwag then hides and relabels them, so the lists of labels and fields must keep
    // the same order and length.
    for (int i = 0; i < kLinieUwag.size(); ++i) {
        auto *etykieta = new QLabel(kLinieUwag.at(i), stronaUwag);
        EtykietyUwag << etykieta;
        siatkaUwag->addWidget(etykieta, i + 1, 0);
        auto *a = new QLineEdit(stronaUwag);
        a->setObjectName(QStringLiteral("UwagiA%1").arg(i + 1));
        auto *f = new QLineEdit(stronaUwag);
        f->setObjectName(QStringLiteral("UwagiF%1").arg(i + 1));
        siatkaUwag->addWidget(a, i + 1, 1);
        siatkaUwag->addWidget(f, i + 1, 2);
        m_uwagi->bind(a, QStringLiteral("UwagiA%1").arg(i + 1));
        m_uwagi->bind(f, QStringLiteral("UwagiF%1").arg(i + 1));
        UwagiA << a;
        UwagiF << f;
    }
    EtykietaM1 = new QLabel(QStringLiteral("8."), stronaUwag);
    siatkaUwag->addWidget(EtykietaM1, kLinieUwag.size() + 1, 0);
    UwagiM1 = new QPlainTextEdit(stronaUwag);
    UwagiM1->setObjectName(QStringLiteral("UwagiM1"));
    siatkaUwag->addWidget(UwagiM1, kLinieUwag.size() + 1, 1, 1, 2);
    m_uwagi->bind(UwagiM1, QStringLiteral("UwagiM1"));
    pgZakladki->addTab(stronaUwag, QStringLiteral("Uwagi"));
    UstawStroneUwag();

    // The widgets below exist for a combined sheet alone and stay null for a unit's sheet. That is
    // why the methods that use them first test GridJB, TblAktywaJB or LblUdzialJednostki.
    if (m_typ == kBILL) {
        pgJednostkowe = new QTabWidget(this);
        pgJednostkowe->setObjectName(QStringLiteral("pgJednostkowe"));
        GridJB = new QTableWidget(this);
        GridJB->setObjectName(QStringLiteral("GridJB"));
        GridJB->setColumnCount(4);
        GridJB->setHorizontalHeaderLabels({QStringLiteral("Jednostka"), QStringLiteral("Typ"), QStringLiteral("Wersja"),
                                           QStringLiteral("Stan")});
        GridJB->setEditTriggers(QAbstractItemView::NoEditTriggers);
        GridJB->setSelectionBehavior(QAbstractItemView::SelectRows);
        GridJB->horizontalHeader()->setStretchLastSection(true);
        pgJednostkowe->addTab(GridJB, QStringLiteral("Wykaz jednostek"));
        TblAktywaJB = nowaStrona(QStringLiteral("TblAktywaJB"), QStringLiteral("Aktywa"));
        TblPasywaJB = nowaStrona(QStringLiteral("TblPasywaJB"), QStringLiteral("Pasywa"));
        // Each pair carries the address of a grid member, so the loop can create the grid and
        // store it. The grids are read-only because the amounts belong to the members' own reports
        // and have no way back from here.
        for (auto [t, g] : {std::pair{TblAktywaJB, &GridAktywaJB}, std::pair{TblPasywaJB, &GridPasywaJB}}) {
            *g = new db::DataGrid(new db::DataSource(this, t), this);
            new WygladBilansu(*g);
            (*g)->setReadOnly(true);
        }
        GridAktywaJB->setObjectName(QStringLiteral("GridAktywaJB"));
        GridPasywaJB->setObjectName(QStringLiteral("GridPasywaJB"));
        // The member's amounts by the member's own share.
        for (db::MemTable *t : {TblAktywaJB, TblPasywaJB})
            t->onCalcFields = [this](db::DataSet &d) {
                // This handler replaces the one nowaStrona installed, which works with the share
                // of the sheet's own unit. A missing share or amount leaves the calculated column
                // null rather than zero.
                for (const char *n : {"SPOCZ", "SKON"}) {
                    const db::Field &k = d.fieldByName(QString::fromLatin1(n));
                    db::Field &u = d.fieldByName(QString::fromLatin1(n) + QStringLiteral("udzial"));
                    if (m_udzialJednostki.isNull() || k.isNull())
                        u.setValue(QVariant());
                    else
                        u.setAsFloat(ZDutils::ProcentKwoty(true, m_udzialJednostki.toDouble(), k.asFloat()));
                }
            };
        pgJednostkowe->addTab(GridAktywaJB, QStringLiteral("Aktywa"));
        pgJednostkowe->addTab(GridPasywaJB, QStringLiteral("Pasywa"));
        // Over the member pages, right: the member's share and its switch.
        auto *udzialJednostki = new QWidget(pgJednostkowe);
        auto *ukladUdzialu = new QHBoxLayout(udzialJednostki);
        ukladUdzialu->setContentsMargins(4, 0, 4, 0);
        LblUdzialJednostki = new QLabel(QStringLiteral("Udział jednostki:"), udzialJednostki);
        LblUdzialJednostki->setObjectName(QStringLiteral("LblUdzialJednostki"));
        ukladUdzialu->addWidget(LblUdzialJednostki);
        CheckBoxUPJednostki = new QCheckBox(QStringLiteral("Pokaż wg udziałów jednostki"), udzialJednostki);
        CheckBoxUPJednostki->setObjectName(QStringLiteral("CheckBoxUPJednostki"));
        CheckBoxUPJednostki->setVisible(false);
        ukladUdzialu->addWidget(CheckBoxUPJednostki);
        pgJednostkowe->setCornerWidget(udzialJednostki, Qt::TopRightCorner);
        pgZakladki->addTab(pgJednostkowe, QStringLiteral("Jednostkowe"));
        connect(CheckBoxUPJednostki, &QCheckBox::toggled, this, [this] { UstawUdzialJednostki(); });
        // Entering the members' page reads the list again; moving to another row of the list shows
        // that unit's sheet through the connection below.
        connect(pgZakladki, &QTabWidget::currentChanged, this, [this](int i) {
            if (pgZakladki->widget(i) == pgJednostkowe && IdGrupy)
                pokazCzlonkow();
        });
        connect(GridJB, &QTableWidget::currentCellChanged, this, [this] { PokazBilansJednostki(); });
    }
    Obszar->addWidget(pgZakladki, 1);
    // A row's remark only on the two sides' pages.
    // The record navigator acts on the grid of the page shown (none on the other pages).
    // A side's page, however it was chosen (a click on its tab too), takes
    // the keys: what is typed next goes into its grid, never into the tabs.
    connect(pgZakladki, &QTabWidget::currentChanged, this, [this](int i) {
        QWidget *strona = pgZakladki->widget(i);
        const bool siatka = strona == GridAktywa || strona == GridPasywa;
        if (ButtonUwagi)
            ButtonUwagi->setVisible(siatka);
        nawigatorZaStrona();
        // While the form is still hidden no focus is moved; PoPokazaniu places it on the assets
        // grid once the form is shown.
        if (siatka && isVisible())
            strona->setFocus(Qt::OtherFocusReason);
    });

    auto *dol = new QHBoxLayout;
    btnSumy = new QPushButton(QStringLiteral("Oblicz sumy"), this);
    btnSumy->setObjectName(QStringLiteral("btnSumy"));
    btnPrzelicz = new QPushButton(QStringLiteral("Przelicz"), this);
    btnPrzelicz->setObjectName(QStringLiteral("btnPrzelicz"));
    btnPrzelicz->setVisible(m_typ == kBILL);
    btnImpPopRok = new QToolButton(this);
    btnImpPopRok->setObjectName(QStringLiteral("btnImpPopRok"));
    btnImpPopRok->setText(QStringLiteral("Import z poprzedniego roku"));
    btnImpPopRok->setToolTip(QStringLiteral("Import bilansu z poprzedniego roku"));
    btnImpPopRok->setVisible(m_typ == kBILJ);
    dol->addWidget(btnSumy);
    dol->addWidget(btnPrzelicz);
    dol->addWidget(btnImpPopRok);
    // The signed printout: shown while signatures are set up, usable while they are in use.
    btnEPodpis = new QToolButton(this);
    btnEPodpis->setObjectName(QStringLiteral("btnEPodpis"));
    btnEPodpis->setText(QStringLiteral("E-Podpis"));
    btnEPodpis->setToolTip(QStringLiteral("Podgląd wydruku/wydruk sprawozdania e-podpisanego"));
    const TKonfiguracja &ustawienia = *sesja.Kontekst().Ustawienia;
    // A negative Podpis hides the button, zero shows it enabled and a positive value shows it
    // disabled.
    btnEPodpis->setVisible(ustawienia.Podpis >= 0);
    btnEPodpis->setEnabled(ustawienia.Podpis == 0);
    connect(btnEPodpis, &QToolButton::clicked, this,
            [this] { wykonaj("TFrmInpBilJJB.ActionPodpisExecute", [this] { Drukuj(0, false, true); }); });
    dol->addWidget(btnEPodpis);
    btnXlsx = new QToolButton(this);
    btnXlsx->setObjectName(QStringLiteral("btnXlsx"));
    btnXlsx->setText(QStringLiteral("Xlsx"));
    btnXlsx->setToolTip(QStringLiteral("Eksport do formatu xlsx"));
    btnXlsx->setPopupMode(QToolButton::MenuButtonPopup);
    auto *menuXlsx = new QMenu(btnXlsx);
    connect(menuXlsx->addAction(QStringLiteral("Eksport do xlsx")), &QAction::triggered, this,
            [this] { wykonaj("TFrmInpBilJJB.Eksportdoxlsx1Click", [this] { Eksportdoxlsx1Click(); }); });
    connect(menuXlsx->addAction(QStringLiteral("Eksport wszystkich sprawozdań")), &QAction::triggered, this,
            [this] { wykonaj("TFrmInpBilJJB.Eksportwszystkichsprawozda1Click", [this] { Eksportwszystkichsprawozda1Click(); }); });
    btnXlsx->setMenu(menuXlsx);
    connect(btnXlsx, &QToolButton::clicked, this,
            [this] { wykonaj("TFrmInpBilJJB.Eksportdoxlsx1Click", [this] { Eksportdoxlsx1Click(); }); });
    btnXlsx->setVisible(EksportXlsxSprawozdania::EksportXlsxWlaczony(kontekstModulu()));
    dol->addWidget(btnXlsx);
    dol->addStretch();
    Obszar->addLayout(dol);

    // The signal activated comes from a choice by the user and not from setCurrentIndex, so
    // setting the combo while loading, or putting it back after a refusal, does not ask the
    // question again.
    connect(cbxFlag, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { wykonaj("TFrmInpBilJJB.cbxFlagChange", [this, i] { cbxFlagChange(i); }); });
    connect(btnSumy, &QPushButton::clicked, this, [this] { wykonaj("TFrmInpBilJJB.btnSumyClick", [this] { btnSumyClick(); }); });
    connect(btnPrzelicz, &QPushButton::clicked, this,
            [this] { wykonaj("TFrmInpBilJJB.btnPrzeliczClick", [this] { btnPrzeliczClick(); }); });
    connect(btnImpPopRok, &QToolButton::clicked, this,
            [this] { wykonaj("InpBilJJB.ImportPoprzedniegoRoku", [this] { ImportPoprzedniegoRoku(); }); });
    UstawZrodloWierszy(m_zrAktywa);

    // The number is the rounding handed to Drukuj: 0 for the amounts as entered, 1 for złote, 2
    // for thousands. The plain printout, 0 without the date, is absent here because BtnViewClick
    // gives it.
    const struct {
        const char *napis;
        int tryb;
        bool zData;
    } wydruki[] = {
        {"Drukuj zaokrąglając do pełnych złotych", 1, false},
        {"Drukuj zaokrąglając do tysięcy złotych", 2, false},
        {"Drukuj z datą sprawozdania", 0, true},
        {"Drukuj z datą sprawozdania zaokrąglając do złotych", 1, true},
        {"Drukuj z datą sprawozdania zaokrąglając do tysięcy", 2, true},
    };
    for (const auto &w : wydruki) {
        QAction *a = MenuWydruku()->addAction(QString::fromUtf8(w.napis));
        // Copied into locals because the lambda runs long after the array and the loop variable
        // are gone.
        const int tryb = w.tryb;
        const bool zData = w.zData;
        connect(a, &QAction::triggered, this,
                [this, tryb, zData] { wykonaj("TFrmInpBilJJB.BtnViewClick", [this, tryb, zData] { Drukuj(tryb, zData); }); });
    }

    // The share is read before WczytajBilans so that the rows filled there already get their share
    // columns calculated. A null share empties the label and leaves those columns null.
    m_udzial = m_modul->ProcentUdzialu(kontekstModulu().ID_JB);
    LblUdzial->setText(m_udzial.isNull() ? QString()
                                         : QStringLiteral("Udział: %1 %").arg(QLocale().toString(m_udzial.toDouble(), 'f', 2)));
    connect(CheckBoxUP, &QCheckBox::toggled, this, [this] { UstawKolumnyUdzialow(); });
    WczytajBilans();
}

TFrmInpBilJJB::~TFrmInpBilJJB() = default;

// Makes a table for one side of the sheet. The entered, calculated and members' tables all come
// from here, so a field or rule added here reaches every one of them; the members' tables
// afterwards replace the share calculation with their own.
db::MemTable *TFrmInpBilJJB::nowaStrona(const QString &nazwa, const QString &napis)
{
    auto *t = new db::MemTable(this);
    t->setObjectName(nazwa);
    // The report row's fields with the grid's own among them, so that the
    // columns stand as the grid shows them: the name, the opening amount and
    // its share, the closing amount and its share, "U" (the rows are copied
    // by field name, never by position).
    for (const db::FieldDef &d : TabeleSprawozdan::PolaPamieci(QStringLiteral("JBBILJ"))) {
        if (d.name.compare(QLatin1String("SPOCZ"), Qt::CaseInsensitive) == 0)
            t->addField(QStringLiteral("NAZWA"), db::FieldType::String, 252);
        t->addFieldDefs({d});
        if (d.name.compare(QLatin1String("SPOCZ"), Qt::CaseInsensitive) == 0)
            t->addField(QStringLiteral("SPOCZudzial"), db::FieldType::Float, 0, db::FieldKind::Calculated);
        else if (d.name.compare(QLatin1String("SKON"), Qt::CaseInsensitive) == 0)
            t->addField(QStringLiteral("SKONudzial"), db::FieldType::Float, 0, db::FieldKind::Calculated);
    }
    t->addField(QStringLiteral("KOLEJ"), db::FieldType::Integer);
    t->addField(QStringLiteral("PARENT"), db::FieldType::Integer);
    t->addField(QStringLiteral("AKTUALNE"), db::FieldType::Boolean);
    // The unit's share of each amount.
    t->onCalcFields = [this](db::DataSet &d) {
        // m_udzial is read when the calculation runs, not when the handler is installed, so the
        // constructor can create the tables first and set the share later.
        for (const char *n : {"SPOCZ", "SKON"}) {
            const db::Field &k = d.fieldByName(QString::fromLatin1(n));
            db::Field &u = d.fieldByName(QString::fromLatin1(n) + QStringLiteral("udzial"));
            if (m_udzial.isNull() || k.isNull())
                u.setValue(QVariant());
            else
                u.setAsFloat(ZDutils::ProcentKwoty(true, m_udzial.toDouble(), k.asFloat()));
        }
    };
    t->open();
    // The amounts typed within what their columns keep.
    ZakresSum::Ogranicz(*t, {QStringLiteral("SPOCZ"), QStringLiteral("SKON")});
    // Everything is hidden first, so keys such as ID_BILPOZ and PARENT travel with the row without
    // a column. The fields passed to pokaz are then shown; the share columns receive titles below
    // but stay hidden until UstawKolumnyUdzialow turns them on.
    for (int i = 0; i < t->fieldCount(); ++i)
        t->fields(i).setVisible(false);
    const auto pokaz = [t](const char *pole, const QString &etykieta) {
        db::Field &f = t->fieldByName(QString::fromLatin1(pole));
        f.setVisible(true);
        f.setDisplayLabel(etykieta);
    };
    pokaz("NAZWA", napis);
    for (const PodpisPola &p : PodpisyKwotBilansu())
        pokaz(p.pole.toLatin1().constData(), p.podpis);
    pokaz("JESTU", QStringLiteral("U"));
    t->fieldByName(QStringLiteral("SPOCZudzial")).setDisplayLabel(QStringLiteral("Udział na początek roku"));
    t->fieldByName(QStringLiteral("SKONudzial")).setDisplayLabel(QStringLiteral("Udział na koniec roku"));
    // The index puts the rows in position order, whatever order they are appended in;
    // WypelnijSiatki relies on this and does not sort.
    t->setIndexFieldNames(QStringLiteral("KOLEJ"));
    // The row's remark mark follows its remark.
    t->fieldByName(QStringLiteral("UWAGI")).onChange = [t](db::Field &f) {
        // The mark belongs to the same row, so it is written only while that row is open for
        // editing. A remark made of spaces alone counts as none and clears the mark.
        if (t->isEditing())
            t->fieldByName(QStringLiteral("JESTU")).setValue(f.asString().trimmed().isEmpty() ? QString() : QStringLiteral("U"));
    };
    return t;
}

// Creates a grid with its source and returns the source through zrodlo. The caller keeps it
// because pokazWidok detaches the grid from it for a rounded view and must be able to return to
// it.
db::DataGrid *TFrmInpBilJJB::nowaSiatka(db::MemTable *tabela, db::DataSource *&zrodlo)
{
    zrodlo = new db::DataSource(this, tabela);
    auto *g = new db::DataGrid(zrodlo, this);
    auto *wyglad = new WygladBilansu(g);
    // Tab and Shift+Tab stop only on the amounts: the name and the remark
    // mark open no editor, and what was typed there went elsewhere.
    g->takesTyping = [wyglad = QPointer<WygladBilansu>(wyglad)](const QModelIndex &i) {
        // The guarded pointer covers the case where the grid asks after the delegate has been
        // destroyed: the name is then empty and the cell takes no typing.
        const QString p = wyglad ? wyglad->pole(i) : QString();
        return p == QLatin1String("SPOCZ") || p == QLatin1String("SKON");
    };
    // Both the grid and its viewport are watched, as events can arrive at either; eventFilter
    // traces both back to the same grid.
    g->installEventFilter(this);
    g->viewport()->installEventFilter(this);
    g->onError = [](const QString &m) { blad(m); };
    return g;
}

// Returns a copy of the module's context in which missing database pointers are filled from the
// module. Either both pointers are set on return or an exception is thrown, so the callers
// dereference them without a test.
KontekstSesji TFrmInpBilJJB::kontekstModulu() const
{
    KontekstSesji k = m_modul->Kontekst();
    if (!k.DBi_JB)
        k.DBi_JB = m_modul->BazaSprawozdan();
    if (!k.DB_JB)
        k.DB_JB = m_modul->BazaSlownikow();
    if (!k.DBi_JB || !k.DB_JB)
        throw EDatabaseError(QStringLiteral("Brak bazy danych sprawozdań."));
    return k;
}

void TFrmInpBilJJB::UstawStroneUwag()
{
    // Picks one of three layouts of the remark page. A period ending on or after 1 October 2012,
    // or without an end date, has seven lines; an earlier one has four or five when ROK is 6 or
    // more, and otherwise two lines without amounts. ROK counts without the century here: 9 with a
    // 2009 end date and the ZbioryBib switch on gives five lines, and the free note becomes number
    // 6.
    const KontekstSesji k = kontekstModulu();
    const int rok = k.ROK.toInt();
    const bool od2012_10 = !k.DKON.isValid() || k.DKON >= QDate(2012, 10, 1);
    QStringList linie = kLinieUwag;
    QList<bool> kwoty(linie.size(), true);
    QString pamiec = QStringLiteral("8.");
    m_zbioryBibl = false;
    if (!od2012_10 && rok >= 6) {
        // Five lines; the library collections from 2007 only where the workstation keeps them.
        const bool zbiory =
            rok < 7 || PrzelacznikIni::Tak(k.Ustawienia->Ini.czytaj(QStringLiteral("Zaawansowane"), QStringLiteral("ZbioryBib")));
        linie = {kLinieUwag.at(0), kLinieUwag.at(1),
                 rok > 10 ? QStringLiteral("3. Umorzenie pozostałych środków trwałych")
                          : QStringLiteral("3. Umorzenie pozostałych środków trwałych i wyposażenia"),
                 QStringLiteral("4. Odpisy aktualizujące należności")};
        if (zbiory)
            linie << QStringLiteral("5. Zbiory biblioteczne");
        // Kept beyond this method because ZmiennaWydruku hands it to the print template, so that
        // the printout and the page agree on the library line.
        m_zbioryBibl = zbiory;
        pamiec = zbiory ? QStringLiteral("6.") : QStringLiteral("5.");
    } else if (!od2012_10) {
        linie = {kLinieUwag.at(0), QStringLiteral("2. Odpisy aktualizujące należności")};
        kwoty = {false, false};
        pamiec = QStringLiteral("3.");
    }
    // Lines past the end of the chosen layout are hidden but stay bound to their fields. The
    // amount field also depends on kwoty, which is false for both lines of the oldest layout.
    for (int i = 0; i < EtykietyUwag.size(); ++i) {
        const bool jest = i < linie.size();
        EtykietyUwag.at(i)->setVisible(jest);
        EtykietyUwag.at(i)->setText(jest ? linie.at(i) : QString());
        UwagiA.at(i)->setVisible(jest);
        UwagiF.at(i)->setVisible(jest && kwoty.value(i, true));
    }
    EtykietaM1->setText(pamiec);
}

void TFrmInpBilJJB::UstawKolumnyUdzialow()
{
    const db::MemTable *h = m_modul->MemSprawozd;
    // A missing header counts as an approved report, which turns the share switch off.
    const bool zatwierdzone = !h->active() || h->isEmpty()
                              || NaglowkiSprawozdan::Zatwierdzona(h->fieldByName(QStringLiteral("DATAZAK")).asDate());
    // The switch only for a share that is not the whole, of an open report.
    const bool panel = !m_udzial.isNull() && qRound64(m_udzial.toDouble() * 100) != 10000 && !zatwierdzone;
    // The share is compared in hundredths of a percent: 100.00 gives 10000 and hides the switch,
    // 99.99 gives 9999 and shows it. A hidden switch also turns the columns off, even if it was
    // left ticked.
    CheckBoxUP->setVisible(panel);
    const bool kolumny = panel && CheckBoxUP->isChecked();
    bool zmiana = false;
    for (db::MemTable *t : {mtbAktywa, mtbPasywa, MemAktywaCalc, MemPasywaCalc})
        for (const char *n : {"SPOCZudzial", "SKONudzial"}) {
            db::Field &f = t->fieldByName(QString::fromLatin1(n));
            zmiana = zmiana || f.visible() != kolumny;
            f.setVisible(kolumny);
        }
    // The grids are laid out again only when the visibility of a column really changed, since
    // PokazStanWeryfikacji comes through here as well. The source put back is the one the grid
    // had, so a rounded view stays rounded.
    if (zmiana)
        for (db::DataGrid *g : {GridAktywa, GridPasywa}) {
            // The columns are laid out again for the fields shown.
            db::DataSource *z = g->dataSource();
            g->setDataSource(nullptr);
            g->setDataSource(z);
            dopasujKolumnyBilansu(g);
        }
}

// Typing is allowed only over the entered amounts. With złote or thousands the grids show
// calculated copies, and a value typed there would not reach mtbAktywa or mtbPasywa. The combo is
// tested along with m_dokladnosc because the two differ while cbxFlagChange is waiting for its
// answer.
bool TFrmInpBilJJB::edytowalny() const
{
    return Sterownik().WersjaOtwartaIEdytowalna() && m_dokladnosc == 0 && cbxFlag->currentIndex() == 0;
}

// ---- the rows ------------------------------------------------------------------------------------------

bool TFrmInpBilJJB::WczytajBilans()
{
    // Loads in three steps: complete the stored rows, fill the two grids, and for a group list its
    // members. The focus flag is lowered for the duration and then put back as it was, because the
    // sign check in przedZapisemWiersza receives it.
    const bool wSiatce = m_wSiatce;
    m_wSiatce = false;
    // Rows are completed only for an open version that does not come from the import buffer; a
    // closed or buffered report is shown with the rows it has. This must precede WypelnijSiatki,
    // which reads the same m_wiersze.
    if (!Sterownik().ZBufora && Sterownik().WersjaOtwarta() && m_wiersze) {
        const db::MemTable *h = m_modul->MemSprawozd;
        bilans::Naglowek n;
        n.IDSPRAW = h->fieldByName(QStringLiteral("IDSPRAW")).asInteger();
        n.DAT_SKW = h->fieldByName(QStringLiteral("DAT_SKW")).value();
        const KontekstSesji k = kontekstModulu();
        n.REGON = db::scalar(*k.DBi_JB, QStringLiteral("SELECT REGON FROM JBOBS WHERE ROK=? AND OKRES=? AND ID_JB=?"),
                             {k.ROK, k.OKRES, k.ID_JB})
                      .toString();
        // The names returned are withdrawn or hidden positions that were kept because they hold
        // amounts. The message informs the user and loading continues.
        const QStringList zachowane = bilans::UzupelnijPozycje(*k.DBi_JB, k, m_typ, IdGrupy, n, *m_wiersze);
        if (!zachowane.isEmpty())
            ZDutils::KomunikatX(QStringLiteral("Pozycje wycofane lub ukryte, które mają kwoty, pozostały w sprawozdaniu:\r\n")
                                    + zachowane.join(QStringLiteral("\r\n")),
                                ZDutils::KomunikatFlaga::Informacja | ZDutils::KomunikatFlaga::Ok);
    }
    const bool wynik = WypelnijSiatki();
    if (m_typ == kBILL && IdGrupy)
        pokazCzlonkow();
    m_wSiatce = wSiatce;
    return wynik;
}

// Joins the module's rows to the year's positions by ID_BILPOZ and deals them out to the assets
// and liabilities tables, then takes the precision from the rows and shows the view. Gives false
// when there are no module rows to read or when a row that cannot be dropped has no position.
bool TFrmInpBilJJB::WypelnijSiatki()
{
    if (!m_wiersze)
        return false;
    m_wypelnianie = true;
    const KontekstSesji k = kontekstModulu();
    // The positions are read once into a hash keyed by ID_BILPOZ, which saves a query for every
    // row of the report.
    QHash<int, QVariantMap> pozycje;
    // A report shown from the import buffer has its positions there too.
    const QList<QVariantMap> lista =
        Sterownik().ZBufora
            ? db::selectMaps(*k.DBi_JB,
                             QStringLiteral("SELECT * FROM BUF_JBBILPOZ WHERE ID_JST=? AND ROK=? AND TYPSPR='BILJ' AND BUF_ID=?"),
                             {k.ID_JST, k.ROK, m_modul->BufId})
            : db::selectMaps(*k.DBi_JB, QStringLiteral("SELECT * FROM JBBILPOZ WHERE ID_JST=? AND ROK=? AND TYPSPR='BILJ'"),
                             {k.ID_JST, k.ROK});
    for (const QVariantMap &p : lista)
        pozycje.insert(p.value(QStringLiteral("ID_BILPOZ")).toInt(), p);
    bool wynik = true;
    {
        WylaczoneKontrolki a(*mtbAktywa), p(*mtbPasywa);
        // The stored amounts are shown as they are.
        ZakresSum::BezZakresu bezA(*mtbAktywa), bezP(*mtbPasywa);
        for (db::MemTable *t : {mtbAktywa, mtbPasywa}) {
            // An unfinished edit is cancelled rather than posted: the table is emptied next, and a
            // post would first run the row hooks on values about to disappear.
            if (t->isEditing())
                t->cancel();
            t->emptyTable();
        }
        if (!m_wiersze->active())
            m_wiersze->open();
        m_wiersze->first();
        while (!m_wiersze->eof()) {
            const int id = m_wiersze->fieldByName(QStringLiteral("ID_BILPOZ")).asInteger();
            const auto it = pozycje.constFind(id);
            if (it == pozycje.cend()) {
                const db::Field &s = m_wiersze->fieldByName(QStringLiteral("SPOCZ"));
                const db::Field &e = m_wiersze->fieldByName(QStringLiteral("SKON"));
                // A row without a position is dropped silently when both amounts are zero to the
                // grosz: 0.004 times 100 rounds to 0. A null amount does not count as zero, so
                // such a row stays and is reported. After the deletion the following row is
                // current, hence no call to next.
                if (!s.isNull() && !e.isNull() && qRound64(s.asFloat() * 100) == 0 && qRound64(e.asFloat() * 100) == 0) {
                    m_wiersze->deleteRecord();
                    continue;
                }
                // wynik is still true only at the first such row, so the message appears once
                // however many rows are affected. For a buffered report the result alone tells the
                // caller.
                if (wynik && !Sterownik().ZBufora)
                    blad(kBezPozycji);
                wynik = false;
                m_wiersze->next();
                continue;
            }
            db::MemTable *t = it->value(QStringLiteral("TYP")).toString() == QLatin1String("A") ? mtbAktywa : mtbPasywa;
            t->append();
            // Copied by field name; a field the page table lacks is passed over. The assignments
            // that follow come from the position and deliberately overwrite whatever the row
            // carried, so the name, order and parent shown are those of the year's definition.
            for (int i = 0; i < m_wiersze->fieldCount(); ++i)
                if (db::Field *f = t->findField(m_wiersze->fields(i).fieldName()))
                    f->setValue(m_wiersze->fields(i).value());
            t->fieldByName(QStringLiteral("NAZWA")).setValue(it->value(QStringLiteral("NAZWA")));
            t->fieldByName(QStringLiteral("KOLEJ")).setValue(it->value(QStringLiteral("KOLEJ")));
            t->fieldByName(QStringLiteral("PARENT")).setValue(it->value(QStringLiteral("PARENT")));
            t->fieldByName(QStringLiteral("ID_S_BILPOZ")).setValue(it->value(QStringLiteral("ID_S_BILPOZ")));
            for (const char *n : {"SPOCZ", "SKON"})
                if (t->fieldByName(QString::fromLatin1(n)).isNull())
                    t->fieldByName(QString::fromLatin1(n)).setAsFloat(0);
            // Only the status "D" marks a position as withdrawn; an empty or null status counts as
            // current. The delegate paints the row grey from this value.
            t->fieldByName(QStringLiteral("AKTUALNE")).setAsBoolean(it->value(QStringLiteral("STATUS")).toString() != QLatin1String("D"));
            t->post();
            m_wiersze->next();
        }
        mtbAktywa->first();
        mtbPasywa->first();
    }
    // Read after the loop, so rows deleted above no longer influence the precision. m_wypelnianie
    // is lowered only after the view has been set up.
    m_dokladnosc = bilans::DokladnoscWierszy(*m_wiersze);
    cbxFlag->setCurrentIndex(m_dokladnosc);
    pokazWidok();
    m_wypelnianie = false;
    return wynik;
}

void TFrmInpBilJJB::UstawFormaty()
{
    // In grosze two decimals always ("1 000,50"), whole amounts otherwise;
    // the members' sheets always in grosze.
    const auto formaty = [](db::MemTable *t, bool grosze) {
        // The members' tables are null for a unit's sheet, and the lambda passes over them.
        if (!t)
            return;
        for (const auto &p : t->fieldList())
            if (p->dataType() == db::FieldType::Float || p->dataType() == db::FieldType::Currency) {
                p->setDisplayFormat(grosze ? QStringLiteral("### ### ### ### ### ##0.00###")
                                           : QStringLiteral("### ### ### ### ### ##0"));
                p->setEditFormat(grosze ? QStringLiteral("#0.00###") : QStringLiteral("#0"));
            }
    };
    // A precision below zero, not chosen yet, is formatted like grosze, so no decimals disappear
    // from view before the user decides.
    for (db::MemTable *t : {mtbAktywa, mtbPasywa, MemAktywaCalc, MemPasywaCalc})
        formaty(t, m_dokladnosc <= 0);
    for (db::MemTable *t : {TblAktywaJB, TblPasywaJB})
        formaty(t, true);
}

// Decides what the grids show. For złote or thousands the calculated tables are rebuilt from the
// entered amounts and attached; otherwise the entered tables are attached directly. The calculated
// tables are copies taken at this moment, so this has to run again after the amounts or the
// precision change.
void TFrmInpBilJJB::pokazWidok()
{
    const bool zaokraglony = m_dokladnosc == 1 || m_dokladnosc == 2;
    UstawFormaty();
    if (zaokraglony) {
        bilans::PrzeliczWidok(*mtbAktywa, *MemAktywaCalc, m_dokladnosc);
        bilans::PrzeliczWidok(*mtbPasywa, *MemPasywaCalc, m_dokladnosc);
    }
    GridAktywa->setDataSource(zaokraglony ? m_zrAktywaCalc : m_zrAktywa);
    GridPasywa->setDataSource(zaokraglony ? m_zrPasywaCalc : m_zrPasywa);
    dopasujKolumnyBilansu(GridAktywa);
    dopasujKolumnyBilansu(GridPasywa);
    // The grids may have just changed their sources, so the navigator has to be pointed at the new
    // one, or it would go on moving in the table no longer shown.
    nawigatorZaStrona();
    const bool e = edytowalny();
    GridAktywa->setReadOnly(!e);
    GridPasywa->setReadOnly(!e);
}

// Gives the navigator the source attached to the grid on the current page, or null on the remark
// and members' pages. It is needed after a change of page and also after a change of view, because
// both change which source is the right one.
void TFrmInpBilJJB::nawigatorZaStrona()
{
    QWidget *strona = pgZakladki ? pgZakladki->currentWidget() : nullptr;
    auto *g = qobject_cast<db::DataGrid *>(strona);
    UstawZrodloWierszy(g && (g == GridAktywa || g == GridPasywa) ? g->dataSource() : nullptr);
}

// Printing and the xlsx exports begin here. A save takes the same two steps separately:
// SprawdzPrzedZapisem tests the precision and PrzedZapisem copies the rows.
bool TFrmInpBilJJB::SprawdzIPrzepisz()
{
    if (cbxFlag->currentIndex() < 0) {
        blad(kBrakDokladnosci);
        return false;
    }
    return PrzepiszZSiatek();
}

// Carries amounts, remarks and the precision from the page tables back to the module's rows,
// matched by ID_BILPOZ. A page row without a counterpart makes the result false, but the remaining
// rows are still copied.
bool TFrmInpBilJJB::PrzepiszZSiatek()
{
    if (!m_wiersze)
        return false;
    // The cell editor is committed before the row is posted: text still in the editor is not yet
    // in the table, and the loop below reads the table.
    GridAktywa->commitEditor();
    GridPasywa->commitEditor();
    for (db::MemTable *t : {mtbAktywa, mtbPasywa})
        if (t->isEditing())
            uRTUtilsJB::ZapiszRekord(t, false, true);
    const int indeks = qMax(cbxFlag->currentIndex(), 0);
    bool brak = false;
    WylaczoneKontrolki wk(*m_wiersze);
    for (db::MemTable *t : {mtbAktywa, mtbPasywa}) {
        // Page rows are read by number and their current record stays put, while locate makes the
        // matching module row current, which the edit below depends on.
        for (int r = 0; r < t->recordCount(); ++r) {
            const auto v = [t, r](const char *n) { return t->rowValue(r, t->fieldByName(QString::fromLatin1(n)).index()); };
            if (!m_wiersze->locate(QStringLiteral("ID_BILPOZ"), v("ID_BILPOZ"))) {
                brak = true;
                continue;
            }
            m_wiersze->edit();
            const auto ustaw = [this](const char *n, const QVariant &x) { m_wiersze->fieldByName(QString::fromLatin1(n)).setValue(x); };
            // An empty amount is stored as 0.0, the same rule WypelnijSiatki applies when it shows
            // the row.
            ustaw("SPOCZ", v("SPOCZ").isNull() ? QVariant(0.0) : v("SPOCZ"));
            ustaw("SKON", v("SKON").isNull() ? QVariant(0.0) : v("SKON"));
            ustaw("UWAGI", v("UWAGI"));
            ustaw("JESTU", v("JESTU"));
            ustaw("ID_S_BILPOZ", v("ID_S_BILPOZ"));
            // The amounts are written unrounded whatever the precision; the choice itself is
            // recorded only in FLAG, worked out from the row's old flag and the combo's index.
            ustaw("FLAG", bilans::FlagaPoZapisie(m_wiersze->fieldByName(QStringLiteral("FLAG")).asString(), indeks));
            m_wiersze->post();
        }
    }
    if (brak && !Sterownik().ZBufora)
        blad(kBezPozycji);
    return !brak;
}

// Runs before a row is posted, and does nothing while the program is filling the tables. First the
// sign of certain liabilities is forced, then the amount under the cursor is checked, so the check
// already sees the corrected value.
void TFrmInpBilJJB::przedZapisemWiersza(db::DataSet &t, bool pasywa)
{
    if (m_wypelnianie)
        return;
    if (pasywa) {
        const int idS = t.fieldByName(QStringLiteral("ID_S_BILPOZ")).asInteger();
        for (const char *n : {"SPOCZ", "SKON"}) {
            db::Field &f = t.fieldByName(QString::fromLatin1(n));
            // Only a positive amount at a position that ZawszeUjemna names is changed. Null, zero
            // and already negative amounts are left as typed.
            if (!f.isNull() && bilans::ZawszeUjemna(idS) && f.asFloat() > 0)
                f.setAsFloat(bilans::WymuszonyZnak(idS, f.asFloat()));
        }
    }
    db::DataGrid *g = pasywa ? GridPasywa : GridAktywa;
    // The check covers the column the cursor is in, not both amounts. With the cursor on the name,
    // the mark or a share column, the row is posted without it.
    const db::Field *f = g->dataModel()->field(g->currentIndex().column());
    if (!f || (f->fieldName() != QLatin1String("SPOCZ") && f->fieldName() != QLatin1String("SKON")))
        return;
    ZDutils::SprawdzZnakKwotyBil(m_wSiatce, t, f->fieldName(), f->displayLabel(), *kontekstModulu().DB_JB);
}

// ---- precision, sums, carry-over ----------------------------------------------------------------------------

void TFrmInpBilJJB::cbxFlagChange(int indeks)
{
    // The first index is the present precision and the second the chosen one: going from grosze to
    // thousands takes [0][2].
    static const QString pytania[3][3] = {
        {QString(), QStringLiteral("Zaokrąglić wprowadzone wartości w groszach do pełnych złotych?"),
         QStringLiteral("Zaokrąglić wprowadzone wartości w groszach do tysięcy złotych?")},
        {QStringLiteral("Przeliczyć wprowadzone wartości w złotych do groszy?"), QString(),
         QStringLiteral("Zaokrąglić wprowadzone wartości w złotych do tysięcy złotych?")},
        {QStringLiteral("Przeliczyć wprowadzone wartości w tysiacach złotych do groszy?"),
         QStringLiteral("Przeliczyć wprowadzone wartości w tysiacach złotych do złotych?"), QString()},
    };
    if (indeks < 0 || indeks > 2 || indeks == m_dokladnosc)
        return;
    // Whatever is still being typed is posted before the question, because pokazWidok rebuilds the
    // rounded copies from the tables and would miss it.
    GridAktywa->commitEditor();
    GridPasywa->commitEditor();
    for (db::MemTable *t : {mtbAktywa, mtbPasywa})
        if (t->isEditing())
            t->post();
    // Agreeing changes only m_dokladnosc. The amounts in mtbAktywa and mtbPasywa are not rounded
    // here, so going to thousands and back to grosze shows the original values again. After a
    // refusal the combo returns to the precision still in force.
    if (pytanie(pytania[qBound(0, m_dokladnosc, 2)][indeks]))
        m_dokladnosc = indeks;
    else
        cbxFlag->setCurrentIndex(m_dokladnosc);
    pokazWidok();
    Sterownik().OdswiezStan();
}

void TFrmInpBilJJB::btnSumyClick()
{
    // If an editor rejects its text, nothing is summed, since the totals would be built on the
    // value from before the typing.
    if (!GridAktywa->commitEditor() || !GridPasywa->commitEditor())
        return;
    for (db::MemTable *t : {mtbAktywa, mtbPasywa})
        if (t->isEditing())
            t->post();
    // Amounts typed into a parent position are not replaced without a word:
    // the user sees which and says whether the sums take their place.
    if (!sumy::ZastapicSumami(bilans::ZastepowaneKwoty(*mtbAktywa) + bilans::ZastepowaneKwoty(*mtbPasywa)))
        return;
    // Summing changes rows of both tables. With m_wypelnianie raised those posts skip the sign
    // rules and the change mark, so the report is marked once, below, after the flags are back.
    const bool wSiatce = m_wSiatce;
    m_wSiatce = false;
    m_wypelnianie = true;
    QString odmowa = bilans::LiczSumy(*mtbAktywa);
    // Liabilities are summed only if the assets were not refused, so there is at most one text to
    // show.
    if (odmowa.isEmpty())
        odmowa = bilans::LiczSumy(*mtbPasywa);
    m_wypelnianie = false;
    m_wSiatce = wSiatce;
    // Set even after a refusal, because the assets may already hold new sums when the liabilities
    // are turned down.
    Sterownik().UstawZmieniony(true);
    if (!odmowa.isEmpty())
        blad(odmowa);
}

// Puts last year's closing amounts into this year's opening amounts, after the user agrees. True
// means the transfer ran to its end; a refusal and a failure both give false. The button calls it,
// and so does PoPokazaniu for a new report.
bool TFrmInpBilJJB::ImportPoprzedniegoRoku()
{
    if (ZDutils::KomunikatX(QStringLiteral("Przepisać stan końcowy bilansu z poprzedniego roku\r\n"
                                           "w stan początkowy bilansu z bieżącego roku?"),
                            ZDutils::KomunikatFlaga::Potwierdzenie | ZDutils::KomunikatFlaga::TakNie
                                | ZDutils::KomunikatFlaga::Domyslny2)
        != ZDutils::KomunikatWynik::Tak)
        return false;
    GridAktywa->commitEditor();
    GridPasywa->commitEditor();
    // The transfer writes many rows, so both flags are set for its duration and restored after the
    // catch, on the failure path too; left raised, m_wypelnianie would switch off the sign rules
    // for later typing.
    const bool wSiatce = m_wSiatce;
    m_wSiatce = false;
    m_wypelnianie = true;
    bool wynik = false;
    try {
        const KontekstSesji k = kontekstModulu();
        PleaseWait::PleaseWaitPokaz(true, 100);
        const bilans::Przeniesienie p = bilans::PrzeniesZPoprzedniegoRoku(
            *k.DBi_JB, k, *mtbAktywa, *mtbPasywa, [](int) { PleaseWait::PleaseWaitKrok(true); });
        PleaseWait::PleaseWaitPokaz(false);
        ZDutils::KomunikatX(bilans::KomunikatPrzeniesienia(p), ZDutils::KomunikatFlaga::Informacja | ZDutils::KomunikatFlaga::Ok);
        wynik = true;
    } catch (const std::exception &) {
        // The progress window is closed on this path too before the error is reported, so it does
        // not remain open behind the message.
        PleaseWait::PleaseWaitPokaz(false);
        ZDutils::ObsluzBladLog(QString(), QStringLiteral("Import został zakończony z błędem."),
                               QStringLiteral("InpBilJJB.ImportPoprzedniegoRoku"), true);
    }
    m_wypelnianie = false;
    m_wSiatce = wSiatce;
    // Marked changed after a failure as well, since some rows may have been filled before the
    // error.
    Sterownik().UstawZmieniony(true);
    return wynik;
}

// Builds the combined sheet again from the members' sheets. The sums go into the module, so the
// grids are refilled through WczytajBilans when SumujBilanse succeeds; the member list is read
// again either way.
void TFrmInpBilJJB::btnPrzeliczClick()
{
    if (m_typ != kBILL)
        return;
    const KontekstSesji k = kontekstModulu();
    TdtmSprLaczne laczne(*k.DBi_JB, k, IdGrupy);
    dmSprLaczneJB::UstawPrzeliczBilansLaczny(true);
    if (laczne.SumujBilanse(*m_modul)) {
        Sterownik().UstawZmieniony(true);
        WczytajBilans();
    }
    pokazCzlonkow();
}

void TFrmInpBilJJB::PokazBilansJednostki()
{
    if (!GridJB || !TblAktywaJB)
        return;
    // The list's row number is also the index into m_sprawozdaniaCzlonkow and m_jednostkiCzlonkow,
    // which pokazCzlonkow fills together with the list. No selected row gives a null report id and
    // a null share.
    const int w = GridJB->currentRow();
    const QVariant idSpraw = w >= 0 && w < m_sprawozdaniaCzlonkow.size() ? m_sprawozdaniaCzlonkow.at(w) : QVariant();
    m_udzialJednostki = w >= 0 && w < m_jednostkiCzlonkow.size() ? m_modul->ProcentUdzialu(m_jednostkiCzlonkow.at(w)) : QVariant();
    // The share is set before the tables are filled, because their calculated columns use it as
    // the rows arrive.
    UstawUdzialJednostki();
    const KontekstSesji k = kontekstModulu();
    QHash<int, QVariantMap> pozycje;
    for (const QVariantMap &p : db::selectMaps(*k.DBi_JB,
                                               QStringLiteral("SELECT * FROM JBBILPOZ WHERE ID_JST=? AND ROK=? AND TYPSPR='BILJ'"),
                                               {k.ID_JST, k.ROK}))
        pozycje.insert(p.value(QStringLiteral("ID_BILPOZ")).toInt(), p);
    WylaczoneKontrolki a(*TblAktywaJB), p(*TblPasywaJB);
    TblAktywaJB->emptyTable();
    TblPasywaJB->emptyTable();
    // This return comes after the tables are emptied, so the amounts of the unit shown before do
    // not remain on the pages when no report is selected.
    if (idSpraw.isNull())
        return;
    // Rows without a position are passed over.
    for (const QVariantMap &r : db::selectMaps(*k.DBi_JB, QStringLiteral("SELECT * FROM JBBILJ WHERE IDSPRAW=?"), {idSpraw})) {
        const auto it = pozycje.constFind(r.value(QStringLiteral("ID_BILPOZ")).toInt());
        if (it == pozycje.cend())
            continue;
        db::MemTable *t = it->value(QStringLiteral("TYP")).toString() == QLatin1String("A") ? TblAktywaJB : TblPasywaJB;
        t->append();
        // Only data fields take values from the stored row; the share columns are calculated and
        // are left to onCalcFields.
        for (auto c = r.cbegin(); c != r.cend(); ++c)
            if (db::Field *f = t->findField(c.key()); f && f->fieldKind() == db::FieldKind::Data)
                f->setValue(c.value());
        for (const char *n : {"NAZWA", "KOLEJ"})
            t->fieldByName(QString::fromLatin1(n)).setValue(it->value(QString::fromLatin1(n)));
        for (const char *n : {"SPOCZ", "SKON"})
            if (t->fieldByName(QString::fromLatin1(n)).isNull())
                t->fieldByName(QString::fromLatin1(n)).setAsFloat(0);
        t->post();
    }
    TblAktywaJB->first();
    TblPasywaJB->first();
}

// Does for the members' grids what UstawKolumnyUdzialow does for the main ones, with the selected
// unit's share. Whether the report is approved is read from the combined sheet's header, not from
// the member's.
void TFrmInpBilJJB::UstawUdzialJednostki()
{
    if (!LblUdzialJednostki)
        return;
    LblUdzialJednostki->setText(
        m_udzialJednostki.isNull()
            ? QStringLiteral("Udział jednostki:")
            : QStringLiteral("Udział jednostki: %1 %")
                  .arg(QString::number(m_udzialJednostki.toDouble(), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','))));
    const db::MemTable *h = m_modul->MemSprawozd;
    const bool zatwierdzone = !h->active() || h->isEmpty()
                              || NaglowkiSprawozdan::Zatwierdzona(h->fieldByName(QStringLiteral("DATAZAK")).asDate());
    const bool panel = !m_udzialJednostki.isNull() && qRound64(m_udzialJednostki.toDouble() * 100) != 10000 && !zatwierdzone;
    CheckBoxUPJednostki->setVisible(panel);
    const bool kolumny = panel && CheckBoxUPJednostki->isChecked();
    for (db::MemTable *t : {TblAktywaJB, TblPasywaJB})
        for (const char *n : {"SPOCZudzial", "SKONudzial"}) {
            db::Field &f = t->fieldByName(QString::fromLatin1(n));
            if (f.visible() == kolumny)
                continue;
            f.setVisible(kolumny);
        }
    // Detaching and attaching the source makes the grid build its columns for the fields now
    // visible; the widths are lost with the old columns and are fitted again.
    for (db::DataGrid *g : {GridAktywaJB, GridPasywaJB}) {
        db::DataSource *z = g->dataSource();
        g->setDataSource(nullptr);
        g->setDataSource(z);
        dopasujKolumnyBilansu(g);
    }
}

void TFrmInpBilJJB::pokazCzlonkow()
{
    if (!GridJB)
        return;
    const KontekstSesji k = kontekstModulu();
    QVector<CzlonekGrupy> c;
    try {
        c = TdtmSprLaczne(*k.DBi_JB, k, IdGrupy).Czlonkowie();
    } catch (const std::exception &) {
        // The list stays empty; the sheet itself is still shown.
        blad(QStringLiteral("Niepowodzenie przy dostępie do sprawozdań bilansu łacznego!"));
    }
    // Changing the row count can move the current cell, which would call PokazBilansJednostki
    // while the two id lists are still being filled. With the signals blocked it runs once, at the
    // end, on complete lists.
    const QSignalBlocker cisza(GridJB);
    GridJB->setRowCount(c.size());
    m_sprawozdaniaCzlonkow.clear();
    m_jednostkiCzlonkow.clear();
    for (int i = 0; i < c.size(); ++i) {
        m_sprawozdaniaCzlonkow << c[i].IDSPRAW;
        m_jednostkiCzlonkow << c[i].ID_JB;
        const QStringList w{c[i].NazwaJB, c[i].TypSpr, c[i].WersjaSl, c[i].Stan};
        for (int j = 0; j < w.size(); ++j)
            GridJB->setItem(i, j, new QTableWidgetItem(w.at(j)));
    }
    // A row already selected is kept when the list is read again; the first row is taken only if
    // there is none.
    if (!c.isEmpty() && GridJB->currentRow() < 0)
        GridJB->setCurrentCell(0, 0);
    PokazBilansJednostki();
}

// ---- printing ------------------------------------------------------------------------------------------------

QString TFrmInpBilJJB::SzablonWydruku(int tryb, bool zData, bool podpis)
{
    // The name is put together from three choices: thousands, with the date and signed, gives
    // frSprBILJ_ZLa_epodpis.frf. Złote and thousands share a template, because the rounding is
    // done in the data and not in the layout.
    QString nazwa = tryb == 0 ? (zData ? QStringLiteral("frSprBILJa") : QStringLiteral("frSprBILJ"))
                              : (zData ? QStringLiteral("frSprBILJ_ZLa") : QStringLiteral("frSprBILJ_ZL"));
    if (podpis)
        nazwa += QStringLiteral("_epodpis");
    return nazwa + QStringLiteral(".frf");
}

void TFrmInpBilJJB::BtnViewClick()
{
    Drukuj(0, false);
}

void TFrmInpBilJJB::Drukuj(int tryb, bool zData, bool podpis)
{
    // The current rows are remembered so that the user returns to the same place after the
    // printout.
    const int bylyA = mtbAktywa->recNo(), bylyP = mtbPasywa->recNo();
    // Undoes what printing changes. Besides the mode and the current rows it calls pokazWidok,
    // because PrzygotujWydruk fills the calculated tables with the print's rounding, which may
    // differ from the one on screen. Each exit after TrybWydruku is set must go through it; the
    // refusal just below comes earlier and has nothing to undo.
    const auto wroc = [&] {
        TrybWydruku = 0;
        if (bylyA > 0 && bylyA <= mtbAktywa->recordCount())
            mtbAktywa->setRecNo(bylyA);
        if (bylyP > 0 && bylyP <= mtbPasywa->recordCount())
            mtbPasywa->setRecNo(bylyP);
        pokazWidok();
    };
    if (!SprawdzIPrzepisz())
        return;
    TrybWydruku = tryb;
    if (!frReport1.WczytajWydruk(SzablonWydruku(tryb, zData, podpis))) {
        wroc();
        return;
    }
    TdtmSprawJB *m = Sterownik().ModulSprawozdania;
    if (!m || !m->BazaSlownikow()) {
        wroc();
        return;
    }
    AdresaciJB adresaci(*m->BazaSlownikow());
    // Any result but 1 ends the printout here, with the form put back as it was.
    if (AdresatDomyslny(true, kontekstModulu().OKRES, adresaci, m, m->DrukujPodpisy) != 1) {
        wroc();
        return;
    }
    try {
        DrukPodgladAkcja();
    } catch (...) {
        // The form is restored before the exception travels on, so an error during printing does
        // not leave TrybWydruku set for the next one.
        wroc();
        throw;
    }
    wroc();
}

// Builds the three data sets the templates read: the paired rows of both sides, the remark block
// and the member list. The lambda returns the rows of one side, either rounded from the page
// tables or read from the database as stored.
void TFrmInpBilJJB::PrzygotujWydruk()
{
    const auto strona = [this](const QString &typ, db::MemTable &siatka, db::MemTable &widok) {
        QVector<bilans::WierszStrony> w;
        // Rounded printouts are calculated from the form's tables. The entered amounts are not
        // changed, since the result goes into the table passed as widok.
        if (TrybWydruku == 1 || TrybWydruku == 2) {
            bilans::PrzeliczWidok(siatka, widok, TrybWydruku);
            for (int r = 0; r < widok.recordCount(); ++r) {
                const auto v = [&widok, r](const char *n) { return widok.rowValue(r, widok.fieldByName(QString::fromLatin1(n)).index()); };
                // The seven values follow the field order of WierszStrony, and the queries below
                // select their columns in that same order; a change to one needs the same change
                // to the others.
                w.append({v("ID_BILPOZ"), v("NAZWA"), v("SPOCZ"), v("SKON"), v("KOLEJ"), v("PARENT"), v("FLAG")});
            }
            return w;
        }
        // The stored rows: the save before the print has just written them.
        const KontekstSesji k = kontekstModulu();
        const int idSpraw = m_modul->MemSprawozd->fieldByName(QStringLiteral("IDSPRAW")).asInteger();
        const bool bufor = Sterownik().ZBufora;
        const QString sql =
            bufor ? QStringLiteral("SELECT B.ID_BILPOZ, P.NAZWA, B.SPOCZ, B.SKON, P.KOLEJ, P.PARENT, B.FLAG FROM BUF_JBBILJ B "
                                   "JOIN BUF_JBBILPOZ P ON P.ID_BILPOZ = B.ID_BILPOZ AND P.ID_JST = B.ID_JST AND P.ROK = B.ROK "
                                   "AND P.BUF_ID = B.BUF_ID WHERE B.IDSPRAW = ? AND P.TYP = ? AND P.TYPSPR = 'BILJ' "
                                   "AND B.BUF_ID = ? ORDER BY P.KOLEJ")
                  : QStringLiteral("SELECT B.ID_BILPOZ, P.NAZWA, B.SPOCZ, B.SKON, P.KOLEJ, P.PARENT, B.FLAG FROM JBBILJ B "
                                   "JOIN JBBILPOZ P ON P.ID_BILPOZ = B.ID_BILPOZ AND P.ID_JST = B.ID_JST AND P.ROK = B.ROK "
                                   "WHERE B.IDSPRAW = ? AND P.TYP = ? AND P.TYPSPR = 'BILJ' ORDER BY P.KOLEJ");
        // The parameters follow the order of the question marks. The buffered query has a third
        // one, the buffer id, which keeps apart imports that hold the same report.
        QVariantList parametry{idSpraw, typ};
        if (bufor)
            parametry << m_modul->BufId;
        for (const QVariantList &r : db::selectRows(*k.DBi_JB, sql, parametry))
            w.append({r.value(0), r.value(1), r.value(2), r.value(3), r.value(4), r.value(5), r.value(6)});
        return w;
    };
    const QVector<bilans::WierszStrony> aktywa = strona(QStringLiteral("A"), *mtbAktywa, *MemAktywaCalc);
    const QVector<bilans::WierszStrony> pasywa = strona(QStringLiteral("P"), *mtbPasywa, *MemPasywaCalc);
    const QVariant idSpraw = m_modul->MemSprawozd->fieldByName(QStringLiteral("IDSPRAW")).value();
    druk::ZbiorDanych bil({QStringLiteral("IDSPRAW"), QStringLiteral("ID_BILPOZ_A"), QStringLiteral("NAZWA_A"),
                           QStringLiteral("SPOCZ_A"), QStringLiteral("SKON_A"), QStringLiteral("KOLEJ_A"),
                           QStringLiteral("PARENT_A"), QStringLiteral("ID_BILPOZ_P"), QStringLiteral("NAZWA_P"),
                           QStringLiteral("SPOCZ_P"), QStringLiteral("SKON_P"), QStringLiteral("KOLEJ_P"),
                           QStringLiteral("PARENT_P"), QStringLiteral("FLAG")});
    const QVector<bilans::WierszWydruku> wiersze = bilans::ParujStrony(aktywa, pasywa);
    for (int i = 0; i < wiersze.size(); ++i) {
        const bilans::WierszWydruku &w = wiersze[i];
        // The last row but one goes out with an empty IDSPRAW: of 30 rows it is the one at index
        // 28. With a single row the index would be -1, so none is affected.
        const bool pusty = i == wiersze.size() - 2;
        // The values stand in the order of the column names given to bil above.
        bil.dodajWiersz({pusty ? QVariant() : idSpraw, w.idA, w.nazwaA, w.spoczA, w.skonA, w.kolejA, w.parentA, w.idP, w.nazwaP,
                         w.spoczP, w.skonP, w.kolejP, w.parentP, w.flag});
    }
    frReport1.Silnik.ustawZbior(QStringLiteral("frBil"), std::move(bil));

    // The remark block.
    db::MemTable &u = *m_modul->MemUwagi;
    QStringList kolumny;
    for (int i = 0; i < u.fieldCount(); ++i)
        kolumny << u.fields(i).fieldName().toUpper();
    druk::ZbiorDanych uwagi(kolumny);
    // The block starts as nulls and is sent even when there are no remarks, so the template has
    // one row to read in that case too. If there are several records, the last one is used.
    QVector<QVariant> blok(u.fieldCount());
    if (u.active() && !u.isEmpty())
        for (int i = 0; i < u.fieldCount(); ++i)
            blok[i] = u.rowValue(u.recordCount() - 1, i);
    uwagi.dodajWiersz(blok);
    frReport1.Silnik.ustawZbior(QStringLiteral("frUwagi"), std::move(uwagi));

    // The members of a combined sheet (their page prints for "BILL" only).
    druk::ZbiorDanych jl({QStringLiteral("NAZWAJB"), QStringLiteral("TYPSPR"), QStringLiteral("WERSJASL"), QStringLiteral("STAN")});
    // The set is handed over for a unit's sheet as well, then without rows.
    if (m_typ == kBILL) {
        const KontekstSesji k = kontekstModulu();
        for (const CzlonekGrupy &c : TdtmSprLaczne(*k.DBi_JB, k, IdGrupy).Czlonkowie())
            jl.dodajWiersz({c.NazwaJB, c.TypSpr, c.WersjaSl, c.Stan});
    }
    frReport1.Silnik.ustawZbior(QStringLiteral("frDBDataSetJL"), std::move(jl));
}

// ---- xlsx ----------------------------------------------------------------------------------------------------

void TFrmInpBilJJB::EksportXlsxArkusz(TEksportXlsx &xlsx, const QString &nazwa)
{
    // Another unit's report is in memory during the exports of all units: its grids first.
    if (!m_wypelnianie)
        WypelnijSiatki();
    // Works on a copy of the grid's layout, so dropping the remark mark from the sheet leaves the
    // screen untouched.
    const auto uklad = [](db::DataGrid *g) {
        UkladSiatki u = UkladSiatki::zSiatki(*g);
        u.kolumny.erase(std::remove_if(u.kolumny.begin(), u.kolumny.end(),
                                       [](const KolumnaSiatki &k) { return k.pole.compare(QLatin1String("JESTU"), Qt::CaseInsensitive) == 0; }),
                        u.kolumny.end());
        return u;
    };
    // The layouts are taken from the grids as they stand, so the file holds the amounts in the
    // precision shown, rounded ones included. That is why the grids have to be filled before this
    // point.
    const UkladSiatki a = uklad(GridAktywa), p = uklad(GridPasywa);
    const int wiersze = (a.dane ? a.dane->recordCount() : 0) + (p.dane ? p.dane->recordCount() : 0) + 20;   // the metadata block, the precision, two headers, the remarks
    // A sheet without a name is numbered after those present: with two in the file it becomes
    // "sheet3".
    xlsx.BeginSheet(nazwa.isEmpty() ? QStringLiteral("sheet") + QString::number(xlsx.SheetNames().size() + 1) : nazwa, wiersze, 5);
    xlsx.ColsFromWidths({80, 16, 16});
    xlsx.BeginSheetData();
    const int kwota = xlsx.AddMoneyFormat();
    EksportXlsxSprawozdania::EksportXlsxMetryka(xlsx, EksportXlsxSprawozdania::MetrykaModulu(*m_modul));
    xlsx.BeginRow();
    xlsx.AddStringCell(QStringLiteral("Dokładność"));
    xlsx.SkipCell();
    xlsx.AddStringCell(cbxFlag->currentText());
    xlsx.SkipCell();
    xlsx.EndRow();
    xlsx.HeaderFromGrid(a);
    xlsx.RowsFromGrid(a, kwota);
    xlsx.SkipRows(1);
    xlsx.HeaderFromGrid(p);
    xlsx.RowsFromGrid(p, kwota);
    xlsx.BeginRow();
    xlsx.AddStringCell(QStringLiteral("UWAGI"));
    xlsx.SkipCell();
    xlsx.EndRow();
    const db::MemTable &u = *m_modul->MemUwagi;
    const bool sa = u.active() && !u.isEmpty();
    // Without a remark record every field reads as null, so the texts below come out empty and the
    // amounts as 0, while the lines themselves are still written.
    const auto pole = [&u, sa](const QString &n) { return sa ? u.rowValue(u.recordCount() - 1, u.fieldByName(n).index()) : QVariant(); };
    for (int i = 0; i < kLinieUwag.size(); ++i) {
        xlsx.BeginRow();
        xlsx.AddStringCell(kLinieUwag.at(i));
        xlsx.SkipCell();
        xlsx.AddStringCell(pole(QStringLiteral("UwagiA%1").arg(i + 1)).toString());
        xlsx.SkipCell();
        xlsx.AddStyledNumberCell(kwota, pole(QStringLiteral("UwagiF%1").arg(i + 1)).toDouble());
        xlsx.SkipCell();
        xlsx.EndRow();
    }
    xlsx.BeginRow();
    xlsx.AddStringCell(QStringLiteral("Inne uwagi"));
    xlsx.SkipCell();
    xlsx.AddStringCell(pole(QStringLiteral("UwagiM1")).toString());
    xlsx.SkipCell();
    xlsx.EndRow();
    xlsx.EndSheet();
}

// Gives the file the export produced, or an empty string when the precision is missing or some
// rows could not be copied back.
QString TFrmInpBilJJB::Eksportdoxlsx1Click()
{
    if (!SprawdzIPrzepisz())
        return {};
    ZatwierdzEdycje(false);
    return EksportXlsx();
}

QString TFrmInpBilJJB::Eksportwszystkichsprawozda1Click()
{
    // The export saves what was typed first; without a precision it does not start.
    if (!SprawdzIPrzepisz())
        return {};
    // A combined sheet exports its group, a unit's sheet all the units. Either way other reports
    // may have passed through the module and these grids, so WczytajBilans shows this form's own
    // rows again afterwards.
    const QString plik = m_typ == kBILL ? EksportXlsxGrupy() : EksportXlsxWszystkie();
    WczytajBilans();
    return plik;
}

// ---- the frame's hooks -------------------------------------------------------------------------------------

void TFrmInpBilJJB::ZatwierdzEdycje(bool zUwag)
{
    // Finishes everything the user may still be typing: the frame's own edits, the cell editors,
    // the open rows, and then the remarks.
    TFrmInpJB::ZatwierdzEdycje(zUwag);
    GridAktywa->commitEditor();
    GridPasywa->commitEditor();
    for (db::MemTable *t : {mtbAktywa, mtbPasywa})
        if (t->isEditing())
            uRTUtilsJB::ZapiszRekord(t, true, true);
    // The text of the bound controls goes into the remark record first; posting before that would
    // leave out what is still in the field with the focus.
    m_uwagi->updateRecord();
    if (m_modul->MemUwagi->isEditing())
        m_modul->MemUwagi->post();
}

// Stops a save that has no precision. The message has been shown by then, so EAbort only breaks
// off the operation.
void TFrmInpBilJJB::SprawdzPrzedZapisem()
{
    if (cbxFlag->currentIndex() < 0) {
        blad(kBrakDokladnosci);
        throw EAbort();
    }
}

void TFrmInpBilJJB::PrzedZapisem()
{
    // Rows that could not be matched stop the save, except for a buffered report, where the
    // mismatch is tolerated here just as PrzepiszZSiatek keeps silent about it.
    if (!PrzepiszZSiatek() && !Sterownik().ZBufora)
        throw EAbort();
}

// Pairs with WznowKontrolki, which releases the same tables in the reverse nesting: the frame is
// suspended first and resumed last. A table added to one list has to be added to the other, or its
// grid stays frozen.
void TFrmInpBilJJB::WstrzymajKontrolki()
{
    TFrmInpJB::WstrzymajKontrolki();
    for (db::MemTable *t : {mtbAktywa, mtbPasywa, MemAktywaCalc, MemPasywaCalc})
        t->disableControls();
}

void TFrmInpBilJJB::WznowKontrolki()
{
    for (db::MemTable *t : {mtbAktywa, mtbPasywa, MemAktywaCalc, MemPasywaCalc})
        t->enableControls();
    TFrmInpJB::WznowKontrolki();
}

void TFrmInpBilJJB::PoPokazaniu()
{
    pgZakladki->setCurrentIndex(0);
    GridAktywa->setFocus();
    // Not while the import wizard previews a buffered balance sheet.
    if (NoweSprawozdanie && m_typ == kBILJ && !OknoImportu::Otwarte()) {
        // Lowered before the import starts, so showing the form again does not repeat the
        // question.
        NoweSprawozdanie = false;
        ImportPoprzedniegoRoku();
    }
}

// Applies the report's state to the controls. The grids need an editable version and the precision
// in grosze; the remarks and the combo need only the version, so the precision can still be
// changed while the grids are locked. The frame comes last and completes the state of its own
// buttons.
void TFrmInpBilJJB::PokazStanWeryfikacji(StanPrzyciskowInpJB &stan)
{
    const bool otwarte = Sterownik().WersjaOtwartaIEdytowalna();
    const bool e = edytowalny();
    GridAktywa->setReadOnly(!e);
    GridPasywa->setReadOnly(!e);
    cbxFlag->setEnabled(otwarte);
    for (QLineEdit *l : UwagiA + UwagiF)
        l->setReadOnly(!otwarte);
    UwagiM1->setReadOnly(!otwarte);
    // Neither the sums nor the rebuild of a combined sheet over a report shown from the buffer.
    btnSumy->setVisible(!Sterownik().ZBufora);
    btnPrzelicz->setVisible(m_typ == kBILL && !Sterownik().ZBufora);
    btnSumy->setEnabled(otwarte && !Sterownik().ZBufora);
    btnPrzelicz->setEnabled(otwarte && !Sterownik().ZBufora && m_typ == kBILL);
    btnImpPopRok->setEnabled(otwarte && !Sterownik().ZBufora);
    UstawKolumnyUdzialow();
    TFrmInpJB::PokazStanWeryfikacji(stan);
}

void TFrmInpBilJJB::PoWczytaniu()
{
    WczytajBilans();
}

void TFrmInpBilJJB::PoKorekcie()
{
    // The frame handles the correction first, so that the rows loaded next are those of the
    // version it leaves open.
    TFrmInpJB::PoKorekcie();
    WczytajBilans();
}

void TFrmInpBilJJB::PoUsunieciu()
{
    TFrmInpJB::PoUsunieciu();
    WczytajBilans();
}

// Answers the template variable ZbioryBibl, ignoring case and surrounding spaces, with the value
// UstawStroneUwag worked out for the period. Other names are passed to the frame.
bool TFrmInpBilJJB::ZmiennaWydruku(const QString &nazwa, QVariant &wartosc)
{
    if (nazwa.trimmed().compare(QLatin1String("ZbioryBibl"), Qt::CaseInsensitive) != 0)
        return TFrmInpJB::ZmiennaWydruku(nazwa, wartosc);
    wartosc = m_zbioryBibl;
    return true;
}

// Row remarks belong to the side on view; on any page other than liabilities the assets are taken.
// The source returned is that of the entered rows even in a rounded view, as remarks are copied
// back from there.
db::DataSource *TFrmInpBilJJB::ZrodloUwag()
{
    return pgZakladki && pgZakladki->currentWidget() == GridPasywa ? m_zrPasywa : m_zrAktywa;
}

// ---- the grids' keys ----------------------------------------------------------------------------------------

bool TFrmInpBilJJB::eventFilter(QObject *obiekt, QEvent *zdarzenie)
{
    // The filter is installed while the constructor is still creating the grids, so events can
    // arrive before the second grid, or even the first, has been assigned.
    for (db::DataGrid *g : {GridAktywa, GridPasywa}) {
        if (!g)
            continue;
        if (WidokSiatki::FiltrujEdytory(*g, this, obiekt, zdarzenie))
            return false;
        // The viewport and an open cell editor count as part of the grid, so keys typed in an
        // editor follow the same rules.
        const bool naSiatce = obiekt == g || (qobject_cast<QWidget *>(obiekt) && g->isAncestorOf(static_cast<QWidget *>(obiekt)));
        if (!naSiatce)
            continue;
        // The flag falls only when the focus leaves the grid altogether. When a cell editor opens,
        // the grid loses the focus to its own descendant, and the flag stays up.
        if (zdarzenie->type() == QEvent::FocusIn)
            m_wSiatce = true;
        else if (zdarzenie->type() == QEvent::FocusOut && obiekt == g && !g->isAncestorOf(QApplication::focusWidget()))
            m_wSiatce = false;
        if (zdarzenie->type() == QEvent::KeyPress)
            return klawiszSiatki(g, obiekt, static_cast<QKeyEvent *>(zdarzenie));
        return false;
    }
    return TFrmInpJB::eventFilter(obiekt, zdarzenie);
}

// Returns true when the key has been dealt with and must not reach the grid. Enter, the movement
// keys and the row keys are handled first; what is left is text, which goes through the amount
// filter.
bool TFrmInpBilJJB::klawiszSiatki(db::DataGrid *g, QObject *obiekt, QKeyEvent *k)
{
    db::DataSet *d = g->dataModel()->dataSet();
    if (!d || !d->active())
        return false;
    const db::MemTable *h = m_modul->MemSprawozd;
    const bool otwarte = !h->active() || h->isEmpty() || h->fieldByName(QStringLiteral("DATAZAK")).isNull();
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        // Enter saves before it moves: first the editor, then the row. A refusal at either step
        // consumes the key and leaves the cursor on the cell, so the user can correct it; EAbort
        // does so without a further message.
        if (!g->commitEditor())
            return true;
        if (d->isEditing()) {
            try {
                uRTUtilsJB::ZapiszRekord(d, true, true);
            } catch (const EAbort &) {
                return true;
            } catch (const std::exception &e) {
                blad(QString::fromUtf8(e.what()));
                return true;
            }
        }
        // From the closing amount (the column before "U") to the next row's first column.
        const db::Field *f = g->dataModel()->field(g->currentIndex().column());
        const bool ostatnia = f && f->fieldName() == QLatin1String("SKON");
        // The keys are posted, not sent, so they arrive after this handler has finished and pass
        // through the filter again. Home is then turned into the opening amount by the rule
        // further down.
        const auto wyslij = [g](int klawisz) {
            QCoreApplication::postEvent(g, new QKeyEvent(QEvent::KeyPress, klawisz, Qt::NoModifier));
            QCoreApplication::postEvent(g, new QKeyEvent(QEvent::KeyRelease, klawisz, Qt::NoModifier));
        };
        // On the closing amount of row 3, Home and Down lead to the opening amount of row 4. On
        // the last row only Home is sent, so the cursor returns to the start of the same row.
        if (ostatnia) {
            wyslij(Qt::Key_Home);
            if (d->recNo() < d->recordCount())
                wyslij(Qt::Key_Down);
        } else {
            wyslij(Qt::Key_Right);
        }
        return true;
    }
    // End and Ctrl+Right go to the column just before "U"; Right there stays
    // (the remark mark is never entered from the keyboard).
    if (obiekt == g && g->dataModel()) {
        db::DataSetModel *m = g->dataModel();
        const int u = m->columnOf(QStringLiteral("JESTU"));
        QHeaderView *h = g->horizontalHeader();
        int przedU = -1;
        // Goes left from the mark in visual order, skipping hidden columns. It finds the closing
        // amount when the shares are hidden and the column of its share when they are shown; -1
        // means there is no visible column, and End then keeps its usual effect.
        for (int v = (u >= 0 ? h->visualIndex(u) : h->count()) - 1; v >= 0 && przedU < 0; --v)
            if (!g->isColumnHidden(h->logicalIndex(v)))
                przedU = h->logicalIndex(v);
        const bool koniec = (k->key() == Qt::Key_End && k->modifiers() == Qt::NoModifier)
                            || (k->key() == Qt::Key_Right && k->modifiers() == Qt::ControlModifier);
        if (koniec && przedU >= 0) {
            g->setCurrentIndex(m->index(qMax(g->currentIndex().row(), 0), przedU));
            return true;
        }
        if (k->key() == Qt::Key_Right && k->modifiers() == Qt::NoModifier && g->currentIndex().column() == przedU)
            return true;
        // The name column is fixed: Home goes to the opening amount, Left stops there.
        const int pierwsza = m->columnOf(QStringLiteral("SPOCZ"));
        // Columns are looked up by field name, because their positions shift when the share
        // columns appear. In a grid with no current row, qMax turns -1 into the first row.
        if (pierwsza >= 0 && k->modifiers() == Qt::NoModifier
            && (k->key() == Qt::Key_Home || (k->key() == Qt::Key_Left && g->currentIndex().column() == pierwsza))) {
            g->setCurrentIndex(m->index(qMax(g->currentIndex().row(), 0), pierwsza));
            return true;
        }
    }
    // The row is neither inserted nor deleted here.
    if (k->key() == Qt::Key_Insert || (k->key() == Qt::Key_Delete && k->modifiers() == Qt::ControlModifier))
        return true;
    if (k->key() == Qt::Key_Down && obiekt == g && d->recNo() >= d->recordCount())
        return true;   // no row is appended
    const QString tekst = k->text();
    // Keys without text, and control characters such as Tab or Backspace (8), continue to the grid
    // unfiltered. So does everything typed over a report with a closing date, which the grid
    // itself refuses as read-only.
    if (!otwarte || tekst.size() != 1 || tekst.at(0).unicode() < 32)
        return false;
    // What is typed goes into an amount (below): the amounts' key filter.
    KontekstFiltra kontekst;
    kontekst.dziesietne = true;
    kontekst.separator = QLocale().decimalPoint().at(0);
    // The character is judged as if typed into the opening amount, whichever cell is current,
    // because an accepted one ends up in an amount. The decimal separator follows the user's
    // locale.
    const WynikKlawisza w = FiltrKlawiszy::Siatka(tekst.at(0), KolumnaFiltra{QStringLiteral("SPOCZ"), db::FieldType::Float}, kontekst);
    // Only the amounts take typing: a character typed at once on a row's name
    // (where the form opens, where a click on the row leaves the cursor) or
    // on its remark mark goes to the row's opening amount, never nowhere.
    if (!w.odrzucony && obiekt == g && !g->readOnly() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // The cursor moves before the key is passed on, so the character lands in the amount's
        // cell. A rejected character moves nothing.
        db::DataSetModel *m = g->dataModel();
        const db::Field *f = m->field(g->currentIndex().column());
        const int kwota = m->columnOf(QStringLiteral("SPOCZ"));
        if (kwota >= 0 && (!f || (f->fieldName() != QLatin1String("SPOCZ") && f->fieldName() != QLatin1String("SKON"))))
            g->setCurrentIndex(m->index(qMax(g->currentIndex().row(), 0), kwota));
    }
    return WidokSiatki::ZastosujFiltr(obiekt, *k, w);
}

// ---- the opener ---------------------------------------------------------------------------------------------

namespace InpBilJJB {

// Counts the unit's positions for the year that are visible and not withdrawn; a null in either
// column counts in the position's favour. A year whose positions are all hidden or withdrawn is
// therefore treated as having none.
bool BrakPozycjiBilansu(db::Database &baza, const KontekstSesji &k)
{
    return db::scalar(baza,
                      QStringLiteral("SELECT COUNT(*) FROM JBBILPOZ WHERE ID_JST=? AND ROK=? AND TYPSPR='BILJ' "
                                     "AND (WIDOCZNE IS NULL OR WIDOCZNE <> 'N') AND (STATUS IS NULL OR STATUS <> 'D')"),
                      {k.ID_JST, k.ROK})
               .toInt()
        <= 0;
}

// Opens the form in stages: ensure that the year has positions, find out whether the report is
// new, then hand the session its three callbacks. If positions cannot be supplied, a message is
// shown and no session is started.
void OtworzSprawozdanie(bool zBufora, const QString &typ, int idBufora)
{
    const KontekstSesji k = ModulSprawozdan<TdtmSprawJB_Bil>::Kontekst();
    // A year without positions of its own (a new database) takes the
    // dictionary's common positions, as the positions window would show them.
    if (k.DBi_JB && BrakPozycjiBilansu(*k.DBi_JB, k)) {
        // Not from a dictionary without the form of the period: a sheet of a
        // few stray positions is no balance sheet.
        const QDate koniec = k.DKON.isValid() ? k.DKON : uOkresy::KoniecOkresu(k.ROK, k.OKRES);
        if (!bilanse::SlownikBilansuPelny(*k.DBi_JB, kBILJ, koniec)) {
            ZDutils::KomunikatX(bilanse::KomunikatNiepelnegoSlownika(koniec),
                                ZDutils::KomunikatFlaga::Informacja | ZDutils::KomunikatFlaga::Ok);
            return;
        }
        bilanse::TdtmBilPozJB pozycje(&k);
        pozycje.Rok = k.ROK;
        pozycje.Okres = QStringLiteral("4");
        pozycje.TypSpr = kBILJ;
        pozycje.IdJst = k.ID_JST;
        pozycje.IdJb = 0;
        ui::BusyCursor klepsydra;
        // Runs the positions module without its window. The dictionary's positions are taken over
        // in memory, and Zapisz writes them only if something changed.
        pozycje.AktualizujBilPoz();
        if (pozycje.Zmieniony())
            pozycje.Zapisz();
    }
    // Counted a second time because the dictionary may have supplied nothing visible for this
    // year.
    if (k.DBi_JB && BrakPozycjiBilansu(*k.DBi_JB, k)) {
        ZDutils::KomunikatX(QStringLiteral("Brak definicji pozycji bilansu. Przed otwarciem sprawozdania należy zdefiniować "
                                           "pozycje bilansu."),
                            ZDutils::KomunikatFlaga::Informacja | ZDutils::KomunikatFlaga::Ok);
        return;
    }
    const QString t = typ == kBILL ? kBILL : kBILJ;
    bool nowe = false;
    if (!zBufora && k.DBi_JB) {
        const QVariant wersja = db::scalar(*k.DBi_JB,
                                           QStringLiteral("SELECT WERSJA FROM JBSPRAWAKT WHERE ID_JST=? AND ID_JB=? AND ROK=? "
                                                          "AND OKRES=? AND OKRES2=? AND TYPSPR=? AND PODTYP=0 AND CZAST=0"),
                                           {k.ID_JST, k.ID_JB, k.ROK, k.OKRES, k.OKRES2, t});
        // Either no current version recorded or a version of -1 means a new report. Only for a new
        // unit sheet does the form offer the carry-over from the previous year.
        nowe = wersja.isNull() || wersja.toInt() == -1;
    }
    OtwarcieFormularza::Parametry p;
    p.typ = t;
    p.zBufora = zBufora;
    p.idBufora = idBufora;
    p.kontekst = k;
    // Asks for a rebuild of the combined sheet before the session starts; the factory below reads
    // this switch, and the callback after closing turns it off again so that it does not affect
    // the next report.
    p.przedSesja = [t, zBufora] {
        if (t == kBILL && !zBufora)
            dmSprLaczneJB::UstawPrzeliczBilansLaczny(true);
    };
    p.utworz = [t, zBufora, nowe](SesjaSprawozdania &sesja) -> std::unique_ptr<QDialog> {
        TdtmSprawJB_Bil &m = modulBil(sesja);
        int grupa = 0;
        if (t == kBILL && !zBufora) {
            grupa = m.MemSprawozd->fieldByName(QStringLiteral("ID_JB")).asInteger();
            // A negative unit id in the header cannot be a group, so opening is broken off before
            // any sheets are counted.
            if (grupa < 0)
                throw EAbort();
            KontekstSesji ks = m.Kontekst();
            if (!ks.DBi_JB)
                ks.DBi_JB = m.BazaSprawozdan();
            TdtmSprLaczne laczne(*ks.DBi_JB, ks, grupa);
            const TdtmSprLaczne::Liczby l = laczne.PoliczSprawozdania();
            // With five members and five sheets missing there is nothing to add up, and the
            // opening ends. A group without members gives 0 and 0 and ends the same way.
            if (l.wszystkie == l.brakujace) {
                ui::dialogs().messageDialog(ui::DialogKind::Information, QStringLiteral("Brak sprawozdań jednostkowych w grupie"));
                throw EAbort();
            }
            ui::dialogs().messageDialog(ui::DialogKind::Information, TdtmSprLaczne::KomunikatLiczb(l));
            const bool zatwierdzone =
                NaglowkiSprawozdan::Zatwierdzona(m.MemSprawozd->fieldByName(QStringLiteral("DATAZAK")).asDate());
            // An approved sheet must not change, so its list is only compared with the members and
            // each finding shown. The same holds when no rebuild was asked for. Otherwise the sums
            // are made now, before the form exists, so that its first load already shows them.
            if (zatwierdzone || !dmSprLaczneJB::PrzeliczBilansLaczny()) {
                for (const QString &o : laczne.SprawdzListe(m, m.MemSprawozd->fieldByName(QStringLiteral("IDSPRAW")).asInteger()))
                    ui::dialogs().messageDialog(ui::DialogKind::Information, o);
            } else {
                laczne.SumujBilanse(m);
            }
        }
        auto f = std::make_unique<TFrmInpBilJJB>(sesja);
        // Set after construction and used later: PoPokazaniu offers the import once the form is
        // visible.
        f->NoweSprawozdanie = nowe && t == kBILJ && !zBufora;
        return f;
    };
    p.poZamknieciu = [](TdtmSprawJB &) { dmSprLaczneJB::UstawPrzeliczBilansLaczny(false); };
    OtwarcieFormularza::Otworz(p);
}

} // namespace InpBilJJB

// Registers both types with the same module class and the same opener; the opener learns from its
// arguments which of the two was asked for.
void ZarejestrujRodzineBil(const KontekstSesji *kontekst)
{
    ZadeklarujTypyBil();
    ModulSprawozdan<TdtmSprawJB_Bil>::UstawKontekst(kontekst);
    for (const QString &t : {kBILJ, kBILL}) {
        RejestracjaRodziny::Rodzina(t, RodzinaPary<ModulSprawozdan<TdtmSprawJB_Bil>>());
        RejestracjaRodziny::Otwieracz(t, [](const ArgumentyOtwarcia &a) {
            InpBilJJB::OtworzSprawozdanie(a.zBufora, a.typ, a.idBufora);
        });
    }
}
