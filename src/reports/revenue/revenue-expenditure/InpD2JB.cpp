#include "reports/revenue/revenue-expenditure/InpD2JB.h"

#include "core/PokazModalnie.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/dmMainJB.h"
#include "core/uPomoc.h"
#include "reports/framework/KontekstSesji.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/TPodgladSkreslForm.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/formularz/KolorowanieBledow.h"
#include "reports/framework/formularz/KontrolkiFormularza.h"
#include "reports/framework/formularz/ListaKlasyfikacji.h"
#include "reports/framework/formularz/OpisKlasyfikacji.h"
#include "reports/framework/formularz/UwagiJB.h"
#include "reports/framework/formularz/WidokSiatki.h"
#include "reports/framework/formularz/fmDaneJSTJB.h"
#include "reports/framework/formularz/uWydrukUtils.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "reports/framework/sesja/fmWyborSprCzast.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "reports/revenue/revenue-expenditure/dmSprawJB_DW.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "platform/dbui/FieldBinder.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QPointer<TfrmInpD2JB> s_formularz;

const QString kZapisDoBazy = QStringLiteral(" - Powoduje zapis wprowadzonych zmian do bazy !");
const QStringList kKlasyfikacja{QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("PAR"),
                                QStringLiteral("PAR4")};

QString tekst(const db::DataSet &d, const char *pole)
{
    const db::Field &f = d.fieldByName(QLatin1String(pole));
    return f.isNull() ? QString() : f.asString().trimmed();
}

using KontrolkiFormularza::Przycisk;
using KontrolkiFormularza::Szybki;

// The grid's cells: read-only amount columns painted in the button face
// (text included, so they look blank) and not edited; the "U" column olive
// for a row with a remark.
class KomorkiD2 : public QStyledItemDelegate {
public:
    KomorkiD2(db::DataGrid *siatka, std::function<bool(int kolumna)> tylkoDoOdczytu)
        : QStyledItemDelegate(siatka), m_siatka(siatka), m_tylkoDoOdczytu(std::move(tylkoDoOdczytu))
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *opcja, const QModelIndex &indeks) const override
    {
        QStyledItemDelegate::initStyleOption(opcja, indeks);
        const db::DataSetModel *model = m_siatka->dataModel();
        const db::Field *f = model ? model->field(indeks.column()) : nullptr;
        if (!f)
            return;
        if (f->fieldName() == QLatin1String("JESTU")) {
            if (indeks.data().toString().trimmed() == QLatin1String("U"))
                opcja->backgroundBrush = QColor(128, 128, 0);
            return;
        }
        if (f->dataType() == db::FieldType::Float && m_tylkoDoOdczytu(indeks.column())) {
            const QColor tlo = opcja->palette.color(QPalette::Button);
            opcja->backgroundBrush = tlo;
            opcja->palette.setColor(QPalette::Text, tlo);
            opcja->palette.setColor(QPalette::HighlightedText, tlo);
        }
    }
    QWidget *createEditor(QWidget *rodzic, const QStyleOptionViewItem &opcja, const QModelIndex &indeks) const override
    {
        if (m_tylkoDoOdczytu(indeks.column()))
            return nullptr;
        return QStyledItemDelegate::createEditor(rodzic, opcja, indeks);
    }

private:
    db::DataGrid *m_siatka;
    std::function<bool(int)> m_tylkoDoOdczytu;
};

} // namespace

// ---- creation ---------------------------------------------------------------------------------------------

TfrmInpD2JB::TfrmInpD2JB(QWidget *wlasciciel)
    : QDialog(wlasciciel), m_modul(dtmSprawJB_DW()), m_sterownik(*this, m_modul, QStringLiteral("D"))
{
    setObjectName(QStringLiteral("frmInpD2JB"));
    if (!m_modul)
        throw EAbstractError(QStringLiteral("Brak modułu sprawozdań o dochodach i wydatkach."));
    m_przelaczniki = PrzelacznikiD2::Sesji(m_modul->Kontekst());
    m_kolumny = KolumnyD2(m_przelaczniki);
    m_kontrola = std::make_unique<KontrolaKomorekD2>(*m_modul, m_sterownik.StanNegatywny, m_przelaczniki.czwartaCyfra);
    if (!m_przelaczniki.czwartaCyfra) {
        // Without the fourth digit a classification is dział, rozdział, paragraf.
        db::MemTable *mem = m_modul->MemD2;
        const QString indeks = mem->indexName();
        mem->addIndex({.name = QStringLiteral("PrimIndex"),
                       .fields = {QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("PAR")},
                       .primary = true,
                       .unique = true});
        mem->addIndex({.name = QStringLiteral("ParIndex"),
                       .fields = {QStringLiteral("PAR"), QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL")},
                       .unique = true});
        mem->setIndexName(indeks.isEmpty() ? QStringLiteral("PrimIndex") : indeks);
    }
    zbuduj();
    m_sterownik.Utworz();
    s_formularz = this;
}

TfrmInpD2JB::~TfrmInpD2JB()
{
    odlaczZdarzenia();
    if (m_przelaczniki.czwartaCyfra == false && m_modul) {
        // The module serves the next form with the classification of its period.
        db::MemTable *mem = m_modul->MemD2;
        mem->addIndex({.name = QStringLiteral("PrimIndex"), .fields = kKlasyfikacja, .primary = true, .unique = true});
        mem->addIndex({.name = QStringLiteral("ParIndex"),
                       .fields = {QStringLiteral("PAR"), QStringLiteral("PAR4"), QStringLiteral("DZIAL"),
                                  QStringLiteral("ROZDZIAL")},
                       .unique = true});
        mem->setIndexName(QStringLiteral("PrimIndex"));
    }
}

db::MemTable *TfrmInpD2JB::Wiersze() const
{
    return m_modul ? m_modul->MemD2 : nullptr;
}

void TfrmInpD2JB::zbuduj()
{
    resize(900, 560);
    auto *uklad = new QVBoxLayout(this);

    // The report date and the versions band.
    auto *gora = new QHBoxLayout;
    auto *etykietaDaty = new QLabel(QStringLiteral("Data sprawozdania"), this);
    EdDataS = new QDateEdit(this);
    EdDataS->setObjectName(QStringLiteral("EdDataS"));
    EdDataS->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    EdDataS->setCalendarPopup(true);
    EdDataS->setToolTip(QStringLiteral("Data sporządzenia sprawozdania"));
    etykietaDaty->setBuddy(EdDataS);
    BandWybS = Szybki(this, "BandWybS", QStringLiteral("&Wybierz sprawozdanie"), QString());
    BandWybS->setCheckable(true);
    BandWybS->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    BandWybS->setArrowType(Qt::RightArrow);
    LblKor = new QLabel(QStringLiteral("Korekta"), this);
    LblKor->setObjectName(QStringLiteral("LblKor"));
    LblKor->setStyleSheet(QStringLiteral("color: red; background: yellow;"));
    LblKor->hide();
    gora->addWidget(BandWybS);
    gora->addWidget(LblKor);
    gora->addStretch();
    gora->addWidget(etykietaDaty);
    gora->addWidget(EdDataS);
    uklad->addLayout(gora);

    PanelWybS = new QFrame(this);
    PanelWybS->setObjectName(QStringLiteral("PanelWybS"));
    PanelWybS->setFixedHeight(220);
    auto *panel = new QVBoxLayout(PanelWybS);
    GridWybS = new db::DataGrid(PanelWybS);
    GridWybS->setObjectName(QStringLiteral("GridWybS"));
    GridWybS->setReadOnly(true);
    GridWybS->setSelectionBehavior(QAbstractItemView::SelectRows);
    panel->addWidget(GridWybS);
    auto *tak = new QHBoxLayout;
    BtnTak = Przycisk(PanelWybS, "BtnTak", QStringLiteral("&Tak"), QString());
    BtnAnuluj = Przycisk(PanelWybS, "BtnAnuluj", QStringLiteral("Anuluj"), QString());
    tak->addStretch();
    tak->addWidget(BtnTak);
    tak->addWidget(BtnAnuluj);
    panel->addLayout(tak);
    PanelWybS->hide();
    uklad->addWidget(PanelWybS);

    // The sort buttons over the grid.
    auto *sortowanie = new QHBoxLayout;
    BtnSortDzial = Szybki(this, "BtnSortDzial", QStringLiteral("Dział"),
                          QStringLiteral("Uporządkowanie wg\nDział Rozdział Paragraf"));
    BtnSortPar = Szybki(this, "BtnSortPar", QStringLiteral("Paragraf"),
                        QStringLiteral("Uporządkowanie wg\nParagraf Dział Rozdział "));
    sortowanie->addWidget(BtnSortDzial);
    sortowanie->addWidget(BtnSortPar);
    sortowanie->addStretch();
    uklad->addLayout(sortowanie);

    GridD = new db::DataGrid(m_modul->SrcD2, this);
    GridD->setObjectName(QStringLiteral("GridD"));
    uklad->addWidget(GridD, 1);
    Lista = new ListaKlasyfikacji(this);
    m_srcLoc = new db::DataSource(this, m_modul->MemD2);
    m_srcLoc->setObjectName(QStringLiteral("srcMemD2Loc"));
    ustawKolumny();

    zbudujPanelSum();
    uklad->addWidget(PanelAuto);
    uklad->addWidget(PanelReczny);

    // The current row: its codes, its remark.
    auto *biezacy = new QHBoxLayout;
    auto *etykieta = new QLabel(QStringLiteral("Bieżący wiersz"), this);
    LblBiezacy = new QLabel(this);
    LblBiezacy->setObjectName(QStringLiteral("LblBiezacy"));
    LblBiezacy->installEventFilter(this);
    etykieta->installEventFilter(this);
    MemoUwagi = new QPlainTextEdit(this);
    MemoUwagi->setObjectName(QStringLiteral("MemoUwagi"));
    MemoUwagi->setReadOnly(true);
    MemoUwagi->setFixedHeight(MemoUwagi->fontMetrics().height() * 2 + 10);
    BtnU = Szybki(this, "BtnU", QStringLiteral("U"), QStringLiteral("Uwagi do aktualnego wiersza \nsprawozdania o dochodach"));
    biezacy->addWidget(etykieta);
    biezacy->addWidget(LblBiezacy);
    biezacy->addWidget(MemoUwagi, 1);
    biezacy->addWidget(BtnU);
    uklad->addLayout(biezacy);

    // The command bar.
    auto *dol = new QHBoxLayout;
    BtnPomoc = Szybki(this, "SpeedButton1", QStringLiteral("?"), QString());
    DBNavigator1 = new QFrame(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    auto *nawigator = new QHBoxLayout(DBNavigator1);
    nawigator->setContentsMargins(0, 0, 0, 0);
    const struct {
        const char *nazwa;
        const char *napis;
        const char *podpowiedz;
        std::function<void(db::DataSet &)> akcja;
    } nawigacja[] = {
        {"NavInsert", "+", "Wstaw", [](db::DataSet &d) { d.insert(); }},
        {"NavDelete", "-", "Usuń", [](db::DataSet &d) {
             if (ui::dialogs().messageDialog(ui::DialogKind::Confirmation, QStringLiteral("Usunąć wiersz?"),
                                             ui::Button::Yes | ui::Button::No)
                 == ui::Button::Yes)
                 d.deleteRecord();
         }},
        {"NavEdit", "\u270e", "Edytuj", [](db::DataSet &d) { d.edit(); }},
        {"NavPost", "\u2714", "Zapisz", [](db::DataSet &d) { d.post(); }},
        {"NavCancel", "\u2716", "Anuluj", [](db::DataSet &d) { d.cancel(); }},
        {"NavRefresh", "\u21bb", "Odśwież", [](db::DataSet &d) { d.refresh(); }},
    };
    for (const auto &n : nawigacja) {
        QToolButton *b = Szybki(DBNavigator1, n.nazwa, QString::fromUtf8(n.napis), QString::fromUtf8(n.podpowiedz));
        const auto akcja = n.akcja;
        connect(b, &QToolButton::clicked, this, [this, akcja] {
            wykonaj("TfrmInpD2JB.DBNavigator1Click", [this, akcja] {
                if (db::MemTable *w = Wiersze(); w && w->active())
                    akcja(*w);
            });
        });
        nawigator->addWidget(b);
    }
    btnUsunSpr = Przycisk(this, "btnUsunSpr", QStringLiteral("Usuń"), QStringLiteral("Usuń niewysłane sprawozdanie"));
    BtnKor = Przycisk(this, "BtnKor", QStringLiteral("Korekta"), QStringLiteral("Generuj sprawozdanie korygujące") + kZapisDoBazy);
    BtnWeryfikuj = Przycisk(this, "BtnWeryfikuj", QStringLiteral("Weryfikacja"),
                            QStringLiteral("Weryfikacja wprowadzonego sprawozdania") + kZapisDoBazy);
    BtnShowE = Szybki(this, "BtnShowE", QStringLiteral("!"), QStringLiteral("Pokaż błędy"));
    BtnShowE->setCheckable(true);
    BtnZakoncz = Przycisk(this, "BtnZakoncz", QStringLiteral("Zatwierdź"),
                          QStringLiteral("Zakończenie wprowadzania danych do sprawozdania") + kZapisDoBazy);
    btnOtworzSpr = Przycisk(this, "btnOtworzSpr", QStringLiteral("Otwórz"), QString());
    ButtonMetka = Szybki(this, "ButtonMetka", QStringLiteral("M"), QStringLiteral("Metka sprawozdania ..."));
    BtnInfo = Szybki(this, "BtnInfo", QStringLiteral("i"), QStringLiteral("Informacje o j.s.t."));
    tbtnDrukuj = Szybki(this, "tbtnDrukuj", QStringLiteral("&Drukuj"), QString());
    tbtnDrukuj->setPopupMode(QToolButton::MenuButtonPopup);
    auto *menuDruku = new QMenu(tbtnDrukuj);
    menuDruku->setObjectName(QStringLiteral("MenuDruku"));
    connect(menuDruku->addAction(QStringLiteral("Podgląd wydruku/wydruk sprawozdania")), &QAction::triggered, this,
            [this] { DrukujClick(); });
    tbtnDrukuj->setMenu(menuDruku);
    BtnZamknij = Szybki(this, "BtnZamknij", QStringLiteral("&Zamknij"), QString());
    BtnZamknij->setPopupMode(QToolButton::MenuButtonPopup);
    m_menuZamykania = new QMenu(BtnZamknij);
    m_menuZamykania->setObjectName(QStringLiteral("MenuZamykania"));
    connect(m_menuZamykania->addAction(QStringLiteral("Zamknij i zapisz zmiany")), &QAction::triggered, this,
            [this] { m_sterownik.Menu(this).Zamknijizapiszzmiany1Click(); });
    connect(m_menuZamykania->addAction(QStringLiteral("Zamknij bez zapisywania zmian")), &QAction::triggered, this,
            [this] { m_sterownik.Menu(this).Zamknijbezzapisywaniazmian1Click(); });
    connect(m_menuZamykania, &QMenu::aboutToShow, this, [this] { m_sterownik.Menu(this); });
    BtnZamknij->setMenu(m_menuZamykania);
    dol->addWidget(BtnPomoc);
    dol->addWidget(DBNavigator1);
    dol->addStretch();
    for (QWidget *w : std::initializer_list<QWidget *>{btnUsunSpr, BtnKor, BtnWeryfikuj, BtnShowE, BtnZakoncz, btnOtworzSpr,
                                                      ButtonMetka, BtnInfo, tbtnDrukuj, BtnZamknij})
        dol->addWidget(w);
    uklad->addLayout(dol);

    // The versions grid and the report date read the header.
    GridWybS->setDataSource(m_modul->SrcSpraw);
    auto *naglowek = new db::FieldBinder(m_modul->SrcSpraw, this);
    naglowek->bind(EdDataS, QStringLiteral("DAT_SKW"));
    auto *uwagi = new db::FieldBinder(m_srcLoc, this);
    uwagi->bind(MemoUwagi, QStringLiteral("UWAGI"));

    connect(BandWybS, &QToolButton::toggled, this, [this](bool r) { rozwinWybor(r); });
    connect(GridWybS, &QAbstractItemView::doubleClicked, this, [this] { BtnTak->click(); });
    connect(BtnTak, &QPushButton::clicked, this, [this] {
        wykonaj("TfrmInpD2JB.BtnTakClick", [this] { m_sterownik.WybierzWersje(); });
        BandWybS->setChecked(false);
    });
    connect(BtnAnuluj, &QPushButton::clicked, this, [this] {
        wykonaj("TfrmInpD2JB.BtnAnulujClick", [this] { m_sterownik.AnulujWybor(); });
        BandWybS->setChecked(false);
    });
    connect(BtnKor, &QPushButton::clicked, this, [this] { wykonaj("TfrmInpD2JB.BtnKorClick", [this] { m_sterownik.Korekta(); }); });
    connect(BtnWeryfikuj, &QPushButton::clicked, this,
            [this] { wykonaj("TfrmInpD2JB.BtnWeryfikujClick", [this] { m_sterownik.Weryfikuj(); }); });
    connect(BtnZakoncz, &QPushButton::clicked, this,
            [this] { wykonaj("TfrmInpD2JB.BtnZakonczClick", [this] { m_sterownik.Zatwierdz(); }); });
    connect(btnUsunSpr, &QPushButton::clicked, this,
            [this] { wykonaj("TfrmInpD2JB.btnUsunSprClick", [this] { m_sterownik.Usun(); }); });
    connect(btnOtworzSpr, &QPushButton::clicked, this,
            [this] { wykonaj("TfrmInpD2JB.btnOtworzSprClick", [this] { m_sterownik.Otworz(); }); });
    connect(BtnShowE, &QToolButton::toggled, this, [this](bool w) {
        if (w == m_sterownik.Znaczniki())
            return;
        wykonaj("TfrmInpD2JB.BtnShowEClick", [this, w] { m_sterownik.PrzelaczZnaczniki(w); });
        PokazZnaczniki(m_sterownik.Znaczniki());
    });
    connect(ButtonMetka, &QToolButton::clicked, this, [this] {
        wykonaj("TfrmInpD2JB.ButtonMetkaClick", [this] { uRTUtilsJB::PokazMetke(this, m_sterownik.Edytowalny); });
    });
    connect(BtnInfo, &QToolButton::clicked, this, [] { fmDaneJSTJB::ShowUnitData(); });
    connect(BtnPomoc, &QToolButton::clicked, this,
            [] { uPomoc::PokazPomoc(QStringLiteral("2.3.1.2 Opis formularza sprawozdań"), true); });
    connect(tbtnDrukuj, &QToolButton::clicked, this, [this] { DrukujClick(); });
    connect(BtnZamknij, &QToolButton::clicked, this, [this] { accept(); });
    connect(BtnSortDzial, &QToolButton::clicked, this, [this] { Sortuj(false); });
    connect(BtnSortPar, &QToolButton::clicked, this, [this] { Sortuj(true); });
    connect(BtnU, &QToolButton::clicked, this, [this] { UwagiWiersza(); });
    connect(BtnPrzelicz, &QToolButton::clicked, this, [this] { PrzeliczSumyClick(); });
    connect(BtnKopiuj, &QToolButton::clicked, this, [this] { KopiujSumyClick(); });
    connect(CbSumujRecznie, &QCheckBox::clicked, this, [this](bool r) { SumujRecznieClick(r); });
    connect(Lista, qOverload<int>(&QComboBox::activated), this, [this] { wybranoZListy(); });
    connect(m_modul->SrcSpraw, &db::DataSource::scrolled, this, [this] {
        wykonaj("TfrmInpD2JB.SrcSprawDataChange", [this] { m_sterownik.ZmianaWersji(); });
    });
    setWindowTitle(m_sterownik.Tytul());
}

void TfrmInpD2JB::ustawKolumny()
{
    db::MemTable *mem = m_modul->MemD2;
    // Only the grid's columns are shown, titled as the form numbers them.
    for (const auto &f : mem->fieldList())
        f->setVisible(false);
    for (const KolumnaD2 &k : m_kolumny) {
        db::Field &f = mem->fieldByName(k.pole);
        f.setVisible(true);
        f.setDisplayLabel(k.tytul);
    }
    // The grid takes the columns again.
    GridD->setDataSource(nullptr);
    GridD->setDataSource(m_modul->SrcD2);
    uWydrukUtils::UstawFormatyPol(*mem, true, 0, [](db::Field &f, const QVariant &v) {
        if (TdtmInpJB *inp = dtmInpJB())
            inp->ValidateFloatField(f, v);
    });
    uWydrukUtils::UstawFormatyPol(*m_modul->MemD2Sum, true, 0);

    UkladSiatki uklad;
    uklad.dane = mem;
    for (const KolumnaD2 &k : m_kolumny)
        uklad.kolumny.append({k.pole, k.tytul, 64, k.widoczna});
    uklad.biezacaKolumna = 0;
    m_komorki = std::make_unique<SterownikSiatki>(uklad);
    for (int c = 0; c < m_kolumny.size(); ++c)
        GridD->setColumnHidden(c, !m_kolumny[c].widoczna);
    m_komorki->przyWyjsciu = [this](const QString &pole) { return wyjscieZKolumny(pole); };
    m_komorki->przedWejsciem = [this](const QString &pole) { return przedWejsciem(pole); };
    m_komorki->przyWejsciu = [this](const QString &pole) { wejscieDoKolumny(pole); };
    m_widok = new WidokSiatki(GridD, *m_komorki);
    // Blank are the columns the rules close, not those of a report shown read-only.
    GridD->setItemDelegate(new KomorkiD2(GridD, [this](int k) { return k >= 0 && k < m_kolumny.size() && !m_kolumny[k].edytowalna; }));
    if (TdtmInpJB *inp = dtmInpJB())
        new KolorowanieBledow(GridD, inp->qrBledy);
    GridD->installEventFilter(this);
}

void TfrmInpD2JB::zbudujPanelSum()
{
    // Under the grid: the computed sums of the current row's rozdział, and,
    // in manual mode, the sums kept by hand.
    m_sumy = new db::FieldBinder(m_modul->srcD2Sum, this);
    auto panel = [this](const char *nazwa, const QString &etykieta, const QString &kontrolna, bool automatyczny) {
        auto *p = new QFrame(this);
        p->setObjectName(QString::fromLatin1(nazwa));
        auto *siatka = new QGridLayout(p);
        siatka->setContentsMargins(0, 0, 0, 0);
        siatka->addWidget(new QLabel(etykieta, p), 0, 0);
        auto *par = new QLineEdit(p);
        par->setObjectName((automatyczny ? QStringLiteral("EdA") : QStringLiteral("Ed")) + QStringLiteral("PAR"));
        par->setToolTip(kontrolna);
        m_sumy->bind(par, automatyczny ? QStringLiteral("APAR") : QStringLiteral("PAR"));
        par->setReadOnly(automatyczny);
        siatka->addWidget(par, 0, 1);
        int c = 2;
        for (const QString &k : TdtmSprawJB_DW::Kwoty(QStringLiteral("D"))) {
            auto *e = new QLineEdit(p);
            const QString pole = automatyczny ? QStringLiteral("A") + k : k;
            e->setObjectName(QStringLiteral("Ed") + pole);
            e->setReadOnly(automatyczny);
            m_sumy->bind(e, pole);
            siatka->addWidget(e, 0, c++);
        }
        return p;
    };
    PanelAuto = panel("PanelAuto", QStringLiteral("Suma rozdziału"), QStringLiteral("Liczba kontrolna rozdziału"), true);
    BtnPrzelicz = Szybki(PanelAuto, "BtnPrzelicz", QStringLiteral("\u03a3"),
                         QStringLiteral("Przelicz liczby kontrolne\ni sumy dla całego sprawozdania"));
    CbSumujRecznie = new QCheckBox(QStringLiteral("Sumuj ręcznie"), PanelAuto);
    CbSumujRecznie->setObjectName(QStringLiteral("CbSumujRecznie"));
    static_cast<QGridLayout *>(PanelAuto->layout())->addWidget(BtnPrzelicz, 0, 20);
    static_cast<QGridLayout *>(PanelAuto->layout())->addWidget(CbSumujRecznie, 0, 21);
    PanelReczny = panel("PanelReczny", QStringLiteral("Sumy ręczne"), QStringLiteral("Liczba kontrolna rozdziału"), false);
    BtnKopiuj = Szybki(PanelReczny, "BtnKopiuj", QStringLiteral("\u21e9"),
                       QStringLiteral("Kopiuj wyliczone liczby kontrolne i sumy \ndla bieżącego rozdziału"));
    static_cast<QGridLayout *>(PanelReczny->layout())->addWidget(BtnKopiuj, 0, 20);
    PanelReczny->hide();
}

// ---- showing and closing ------------------------------------------------------------------------------------

void TfrmInpD2JB::podlaczZdarzenia()
{
    if (m_podlaczone)
        return;
    m_podlaczone = true;
    db::MemTable &mem = *m_modul->MemD2;
    mem.beforeInsert = [this](db::DataSet &ds) {
        if (!m_sterownik.Zdarzenia())
            return;
        if (m_sterownik.StanNegatywny == 2) {
            if (ui::dialogs().messageDialog(ui::DialogKind::Confirmation,
                                            QStringLiteral("Sprawozdanie negatywne! Czy na pewno chcesz edytować?"),
                                            ui::Button::Yes | ui::Button::No)
                != ui::Button::Yes)
                throw EAbort();
            m_sterownik.StanNegatywny = 1;
        }
        m_dzial = ds.isEmpty() ? QString() : tekst(ds, "DZIAL");
        m_rozdzial = ds.isEmpty() ? QString() : tekst(ds, "ROZDZIAL");
        m_par = ds.isEmpty() ? QString() : tekst(ds, "PAR");
        m_komorki->doKolumny(0, 1);
    };
    mem.afterInsert = [this](db::DataSet &ds) {
        if (!m_sterownik.Zdarzenia())
            return;
        for (const QString &k : TdtmSprawJB_DW::Kwoty(QStringLiteral("D")))
            ds.fieldByName(k).setValue(0.0);
        if (!m_dzial.isEmpty())
            ds.fieldByName(QStringLiteral("DZIAL")).setValue(m_dzial);
    };
    mem.beforePost = [this](db::DataSet &) {
        if (!m_sterownik.Zdarzenia())
            return;
        const KontrolaKomorekD2::WynikWiersza w = m_kontrola->SprawdzWiersz(m_komorki->kolumna());
        if (w.doPierwszejKolumny)
            m_komorki->doKolumny(0, 1);
        if (!w.zapisz)
            throw EAbort();
    };
    mem.afterPost = [this](db::DataSet &) { m_sterownik.UstawZmieniony(true); };
    mem.afterCancel = [this](db::DataSet &) {
        if (m_sterownik.Zdarzenia())
            m_komorki->doKolumny(0, 1);
    };
    mem.beforeDelete = [this](db::DataSet &) {
        if (m_sterownik.Zdarzenia() && !m_sterownik.WersjaOtwarta())
            throw EAbort();
    };
    mem.afterDelete = [this](db::DataSet &) {
        if (!m_sterownik.Zdarzenia())
            return;
        m_sterownik.UstawZmieniony(true);
        m_komorki->doKolumny(0, 1);
    };
    m_modul->MemD2Sum->afterPost = [this](db::DataSet &) {
        if (m_sterownik.Zdarzenia())
            m_sterownik.UstawZmieniony(true);
    };
    // A row change (scrolling, a post): the rozdział's sums follow.
    auto zmianaWiersza = [this] {
        db::MemTable *mem = Wiersze();
        if (m_sterownik.Zdarzenia() && mem->state() == db::DataSetState::Browse && m_sterownik.WersjaOtwarta()
            && m_sterownik.Edytowalny)
            przeliczRozdzial();
        OdswiezBiezacyWiersz();
    };
    m_polaczenia << connect(m_modul->SrcD2, &db::DataSource::scrolled, this, zmianaWiersza);
    m_polaczenia << connect(m_modul->SrcD2, &db::DataSource::dataSetChanged, this, zmianaWiersza);
    m_polaczenia << connect(m_srcLoc, &db::DataSource::recordChanged, this, [this](db::Field *) {
        OdswiezBiezacyWiersz();
        if (m_sterownik.Zdarzenia() && Wiersze()->isEditing() && m_sterownik.Pokazany())
            m_sterownik.UstawZmieniony(true);
    });
}

void TfrmInpD2JB::odlaczZdarzenia()
{
    for (const QMetaObject::Connection &c : std::as_const(m_polaczenia))
        disconnect(c);
    m_polaczenia.clear();
    if (!m_podlaczone || !m_modul)
        return;
    m_podlaczone = false;
    db::MemTable &mem = *m_modul->MemD2;
    mem.beforeInsert = mem.afterInsert = mem.beforePost = mem.afterPost = nullptr;
    mem.afterCancel = mem.beforeDelete = mem.afterDelete = nullptr;
    m_modul->MemD2Sum->afterPost = nullptr;
}

void TfrmInpD2JB::showEvent(QShowEvent *zdarzenie)
{
    QDialog::showEvent(zdarzenie);
    if (m_sterownik.Pokazany())
        return;
    wykonaj("TfrmInpD2JB.FormShow", [this] {
        const KontekstSesji k = m_modul->Kontekst();
        db::MemTable *h = m_modul->MemSprawozd;
        const QDate data = h->active() && !h->isEmpty() ? h->fieldByName(QStringLiteral("DAT_SKW")).asDate() : k.DKON;
        frReport1.WczytajWydruk(SzablonyWydrukow::PlikSzablonu(QStringLiteral("jb_frSprD.frf"), k.ROK, k.OKRES, data));
        m_kontrola->PrzekazujPuste = k.PrzekazujPuste && k.PrzekazujPuste(QStringLiteral("D"));
        podlaczZdarzenia();
        BandWybS->setChecked(false);
        m_sterownik.Pokaz();
        OdswiezBiezacyWiersz();
    });
    GridD->setFocus();
}

void TfrmInpD2JB::changeEvent(QEvent *zdarzenie)
{
    if (zdarzenie->type() == QEvent::ActivationChange && isActiveWindow())
        m_sterownik.Aktywacja();
    QDialog::changeEvent(zdarzenie);
}

void TfrmInpD2JB::done(int wynik)
{
    if (!m_zamkniety) {
        bool zamknij = true;
        try {
            m_sterownik.Zamykanie();
        } catch (const EAbort &) {
            zamknij = false;   // the save failed with its message: the form stays with what was typed
        } catch (const std::exception &) {
            ZDutils::ObsluzBladKontekst(QStringLiteral("TfrmInpD2JB.FormClose"));
            zamknij = false;
        }
        if (!zamknij)
            return;
        m_zamkniety = true;
        odlaczZdarzenia();
    }
    QDialog::done(wynik);
}

void TfrmInpD2JB::wykonaj(const char *kontekst, const std::function<void()> &akcja)
{
    KontrolkiFormularza::Wykonaj(kontekst, akcja);
}

void TfrmInpD2JB::rozwinWybor(bool rozwin)
{
    BandWybS->setArrowType(rozwin ? Qt::DownArrow : Qt::RightArrow);
    if (rozwin) {
        bool otwarto = false;
        wykonaj("TfrmInpD2JB.BandWybSExpand", [this, &otwarto] {
            m_sterownik.OtworzWybor();
            otwarto = true;
        });
        if (!otwarto) {
            // The save failed: the band stays closed.
            const QSignalBlocker b(BandWybS);
            BandWybS->setChecked(false);
            BandWybS->setArrowType(Qt::RightArrow);
            return;
        }
        PanelWybS->show();
        BtnTak->setDefault(true);
        GridWybS->setFocus();
        return;
    }
    PanelWybS->hide();
    BtnTak->setDefault(false);
    GridD->setFocus();
}

// ---- the controller's hooks ----------------------------------------------------------------------------------

bool TfrmInpD2JB::zapiszWiersz(bool zKontrola)
{
    db::MemTable *mem = Wiersze();
    if (!mem->isEditing())
        return true;
    if (zKontrola) {
        mem->post();
        return true;
    }
    uRTUtilsJB::ZapiszRekord(mem, false, false);
    return true;
}

void TfrmInpD2JB::ZatwierdzWiersze()
{
    uRTUtilsJB::ZapiszRekord(m_modul->MemD2Sum, false, false);
    if (db::MemTable *mem = Wiersze(); mem->isEditing()) {
        GridD->commitEditor();
        zapiszWiersz(true);
    }
}

void TfrmInpD2JB::PrzeliczWszystkieSumy()
{
    m_modul->PrzeliczSumy(QStringLiteral("D"), !m_sterownik.SumowanieReczne(), m_przelaczniki.czwartaCyfra);
    m_modul->PokazSumeRozdzialu(QStringLiteral("D"));
}

void TfrmInpD2JB::SumujCzastkowe()
{
    const KontekstSesji k = m_modul->Kontekst();
    db::MemTable *h = m_modul->MemSprawozd;
    const KluczSprawozdania klucz{.ID_JST = k.ID_JST,
                                  .ID_JB = h->fieldByName(QStringLiteral("ID_JB")).asInteger(),
                                  .okres = k.okres(),
                                  .TYPSPR = QStringLiteral("D")};
    const int ile = m_modul->SumujCzastkowe(QStringLiteral("D"), klucz);
    if (ile < 0)
        throw EAbstractError(m_modul->OstatniBlad());
    if (ile == 0)
        ui::dialogs().messageDialog(ui::DialogKind::Custom, QStringLiteral("Brak sprawozdań cząstkowych"), ui::Button::Ok);
    PrzeliczWszystkieSumy();
}

void TfrmInpD2JB::PrzeliczIZapisz()
{
    if (m_sterownik.WersjaOtwarta() && !m_modul->PrzeliczIZapisz(QStringLiteral("D")))
        throw EAbstractError(m_modul->OstatniBlad());
}

bool TfrmInpD2JB::PodwojoneWiersze()
{
    const bool p = m_modul->Podwojone;
    m_modul->Podwojone = false;
    return p;
}

void TfrmInpD2JB::ZastosujStan(const StanFormularzaKlasyfikacji &s)
{
    db::MemTable *mem = Wiersze();
    mem->setReadOnly(s.WierszeTylkoDoOdczytu);
    m_modul->MemD2Sum->setReadOnly(s.WierszeTylkoDoOdczytu);
    EdDataS->setReadOnly(!s.Edycja);
    EdDataS->setEnabled(s.Edycja);
    GridD->setReadOnly(!s.Edycja);
    GridD->setSelectionBehavior(s.Edycja ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    BtnPrzelicz->setEnabled(s.Edycja);
    BtnKopiuj->setEnabled(s.Edycja);
    // The column rules: a column not to be keyed into is skipped, and so is its sum edit.
    for (const KolumnaD2 &k : m_kolumny) {
        const bool klasyfikacja = kolumnaKlasyfikacji(k.pole);
        m_komorki->UstawTylkoDoOdczytu(k.pole, !k.edytowalna || (klasyfikacja && s.WierszeTylkoDoOdczytu));
        for (QLineEdit *e : {PanelAuto->findChild<QLineEdit *>(QStringLiteral("EdA") + k.pole),
                             PanelReczny->findChild<QLineEdit *>(QStringLiteral("Ed") + k.pole)})
            if (e && !klasyfikacja && k.pole != QLatin1String("JESTU")) {
                e->setVisible(k.edytowalna);
                if (e->objectName().startsWith(QLatin1String("Ed")) && !e->objectName().startsWith(QLatin1String("EdA")))
                    e->setReadOnly(s.WierszeTylkoDoOdczytu);
            }
    }
    const StanPrzyciskowInpJB &p = s.Przyciski;
    btnUsunSpr->setVisible(p.UsunWidoczny);
    btnUsunSpr->setEnabled(p.UsunAktywny);
    BtnKor->setVisible(p.KorektaWidoczna);
    BtnKor->setEnabled(p.KorektaAktywna);
    BtnZakoncz->setVisible(p.ZatwierdzWidoczny);
    BtnZakoncz->setEnabled(p.ZatwierdzAktywny);
    DBNavigator1->setEnabled(p.NawigatorAktywny);
    BtnWeryfikuj->setText(p.NapisWeryfikacji);
    LblKor->setText(p.KorektaOpis);
    LblKor->setVisible(p.KorektaOpisWidoczny);
    btnOtworzSpr->setVisible(p.OtworzWidoczny);
    btnOtworzSpr->setEnabled(p.OtworzAktywny);
    CbSumujRecznie->setEnabled(s.PrzelaczSumAktywny);
    {
        const QSignalBlocker b(CbSumujRecznie);
        CbSumujRecznie->setChecked(s.SumowanieReczne);
    }
    CbSumujRecznie->setToolTip(s.SumowanieReczne ? QStringLiteral("Sumuj automatycznie") : QStringLiteral("Sumuj ręcznie"));
    PanelReczny->setVisible(s.SumowanieReczne);
    setWindowTitle(s.Tytul);
}

void TfrmInpD2JB::PokazTytul(const QString &tytul)
{
    setWindowTitle(tytul);
}

void TfrmInpD2JB::PokazZnaczniki(bool wlaczone)
{
    const QSignalBlocker b(BtnShowE);
    BtnShowE->setChecked(wlaczone);
    BtnShowE->setToolTip(wlaczone ? QStringLiteral("Ukryj zaznaczenia błędów") : QStringLiteral("Pokaż błędy"));
    MemoUwagi->clear();
    GridD->viewport()->update();
}

void TfrmInpD2JB::Drukuj()
{
    m_sterownik.Drukuj([this] {
        db::MemTable *h = m_modul->MemSprawozd;
        if (TdtmDrukJB *druk = dmDrukJB::DtmDrukJB())
            druk->UwagiD2(frReport1, h->fieldByName(QStringLiteral("IDSPRAW")).asInteger());
        frReport1.Silnik.ustawObslugeZmiennych([](const QString &nazwa, QVariant &wartosc) {
            return uRTUtilsJB::PodajZmiennaWydruku(nazwa, wartosc, QStringLiteral("D"));
        });
        TPodglad_D podglad(this);
        podglad.TypSprawozdania = QStringLiteral("D");
        podglad.Wyswietl(frReport1);
    });
}

void TfrmInpD2JB::ZamknijFormularz()
{
    // Called inside an action: the form goes once the action is over.
    QMetaObject::invokeMethod(this, "reject", Qt::QueuedConnection);
}

// ---- the grid ---------------------------------------------------------------------------------------------------

bool TfrmInpD2JB::otwarty() const
{
    return !m_sterownik.ZBufora && m_sterownik.Edytowalny && !Wiersze()->readOnly();
}

bool TfrmInpD2JB::kolumnaKlasyfikacji(const QString &pole) const
{
    return kKlasyfikacja.contains(pole.toUpper());
}

int TfrmInpD2JB::indeksKolumny(const QString &pole) const
{
    for (int i = 0; i < m_kolumny.size(); ++i)
        if (m_kolumny[i].pole.compare(pole, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TfrmInpD2JB::sprawdzKomorke(const QString &pole, bool wymus)
{
    const KontrolaKomorekD2::WynikKomorki w = m_kontrola->SprawdzKomorke(pole, wymus);
    if (w.doPierwszejKolumny)
        m_komorki->doKolumny(0, 1);
    if (w.zatrzymano || !w.lista.pokazListe)
        return;
    Lista->Pokaz(w.lista, Wiersze());
    if (GridD->isVisible()) {
        const QModelIndex i = GridD->currentIndex();
        const QRect r = GridD->visualRect(i);
        Lista->setGeometry(QRect(GridD->viewport()->mapTo(this, r.topLeft()), QSize(qMax(r.width(), 240), r.height() + 4)));
        Lista->raise();
    }
}

bool TfrmInpD2JB::wyjscieZKolumny(const QString &pole)
{
    m_poprzedniaKolumna = indeksKolumny(pole);
    if (!otwarty() || !m_sterownik.Zdarzenia())
        return true;
    db::MemTable *mem = Wiersze();
    GridD->commitEditor();
    if (kolumnaKlasyfikacji(pole)) {
        if (mem->isEmpty() && !mem->isEditing() && m_sterownik.StanNegatywny != 1)
            return true;
        m_poprzedniTekst = mem->isEmpty() && !mem->isEditing() ? QString() : tekst(*mem, pole.toLatin1().constData());
        sprawdzKomorke(pole, false);
        if (Lista->isVisible())
            return false;   // a code is being chosen from the list
        // A classification cell is not left empty.
        return m_sterownik.StanNegatywny == 2 || mem->isEmpty()
            || !tekst(*mem, pole.toLatin1().constData()).isEmpty();
    }
    if (!Lista->isVisible())
        przeliczRozdzial();
    return true;
}

bool TfrmInpD2JB::przedWejsciem(const QString &pole)
{
    if (!otwarty() || !m_sterownik.Zdarzenia() || kolumnaKlasyfikacji(pole) || pole == QLatin1String("JESTU"))
        return true;
    // Into the amounts only with a classification the row check accepts.
    try {
        ZatwierdzWiersze();
        return true;
    } catch (const EAbort &) {
        return false;
    }
}

void TfrmInpD2JB::wejscieDoKolumny(const QString &pole)
{
    db::MemTable *mem = Wiersze();
    if (pole == QLatin1String("ROZDZIAL") && mem->state() == db::DataSetState::Insert && !m_dzial.isEmpty()
        && tekst(*mem, "DZIAL") == m_dzial && tekst(*mem, "ROZDZIAL").isEmpty())
        mem->fieldByName(QStringLiteral("ROZDZIAL")).setValue(m_rozdzial);
    if (m_widok)
        m_widok->Synchronizuj();
}

bool TfrmInpD2JB::UstawKolumne(const QString &pole)
{
    const int k = indeksKolumny(pole);
    m_komorki->doKolumny(0, 1);
    const bool wynik = k < 0 || m_komorki->kolumna() == k || m_komorki->doKolumny(k);
    if (m_widok)
        m_widok->Synchronizuj();
    return wynik;
}

void TfrmInpD2JB::KlawiszF5()
{
    if (!otwarty())
        return;
    const QString pole = m_komorki->pole();
    if (!kolumnaKlasyfikacji(pole))
        return;
    GridD->commitEditor();
    wykonaj("TfrmInpD2JB.GridDKeyDown", [this, &pole] { sprawdzKomorke(pole, true); });
}

void TfrmInpD2JB::WyczyscKomorke()
{
    if (!otwarty())
        return;
    db::MemTable *mem = Wiersze();
    const QString pole = m_komorki->pole();
    if (pole.isEmpty() || pole == QLatin1String("JESTU") || m_komorki->TylkoDoOdczytu(m_komorki->kolumna()) || mem->isEmpty())
        return;
    wykonaj("TfrmInpD2JB.GridDKeyDown", [mem, this, &pole] {
        if (!mem->isEditing())
            mem->edit();
        if (kolumnaKlasyfikacji(pole))
            mem->fieldByName(pole).setValue(QString());
        else
            mem->fieldByName(pole).setValue(0.0);
    });
}

void TfrmInpD2JB::wybranoZListy()
{
    const QString pole = Lista->pole();
    Lista->hide();
    GridD->setFocus();
    const bool ostatnia = pole == (m_przelaczniki.czwartaCyfra ? QStringLiteral("PAR4") : QStringLiteral("PAR"));
    if (!ostatnia)
        return;
    try {
        ZatwierdzWiersze();
    } catch (const EAbort &) {
        db::MemTable *mem = Wiersze();
        if (mem->isEditing())
            mem->fieldByName(pole).setValue(m_poprzedniTekst);
        m_komorki->doKolumny(m_poprzedniaKolumna);
    } catch (const std::exception &) {
        ZDutils::ObsluzBladKontekst(QStringLiteral("TfrmInpD2JB.ListaCloseUp"));
    }
}

bool TfrmInpD2JB::eventFilter(QObject *obiekt, QEvent *zdarzenie)
{
    if (obiekt == GridD && zdarzenie->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(zdarzenie);
        if (k->key() == Qt::Key_F5) {
            KlawiszF5();
            return true;
        }
        if (k->key() == Qt::Key_Delete && k->modifiers() == Qt::ShiftModifier) {
            WyczyscKomorke();
            return true;
        }
    }
    if (obiekt == GridD && zdarzenie->type() == QEvent::FocusOut && !Lista->isVisible() && otwarty()
        && m_sterownik.Zdarzenia() && kolumnaKlasyfikacji(m_komorki->pole()) && !Wiersze()->isEmpty())
        wykonaj("TfrmInpD2JB.GridDExit", [this] { sprawdzKomorke(m_komorki->pole(), false); });
    if (zdarzenie->type() == QEvent::MouseButtonPress && qobject_cast<QLabel *>(obiekt)) {
        db::MemTable *mem = Wiersze();
        if (!mem->isEmpty())
            uMMUtilsJB::OpisKlasyfikacji(tekst(*mem, "DZIAL"), tekst(*mem, "ROZDZIAL"), tekst(*mem, "PAR"),
                                         tekst(*mem, "PAR4"));
        return true;
    }
    return QDialog::eventFilter(obiekt, zdarzenie);
}

// ---- sums, sorting, remarks ----------------------------------------------------------------------------------

void TfrmInpD2JB::przeliczRozdzial()
{
    db::MemTable *mem = Wiersze();
    if (!m_sterownik.Edytowalny || !m_sterownik.WersjaOtwarta() || mem->isEmpty() || mem->isEditing())
        return;
    wykonaj("TfrmInpD2JB.PrzeliczRozdzial", [this, mem] {
        WylaczoneZdarzenia z(m_sterownik);
        m_modul->PrzeliczRozdzial(QStringLiteral("D"), tekst(*mem, "DZIAL"), tekst(*mem, "ROZDZIAL"),
                                  !m_sterownik.SumowanieReczne(), m_przelaczniki.czwartaCyfra);
        m_modul->PokazSumeRozdzialu(QStringLiteral("D"));
    });
}

void TfrmInpD2JB::OdswiezBiezacyWiersz()
{
    db::MemTable *mem = Wiersze();
    if (!mem || !mem->active() || (mem->isEmpty() && !mem->isEditing())) {
        LblBiezacy->clear();
        BtnU->setStyleSheet(QString());
        return;
    }
    LblBiezacy->setText(tekst(*mem, "DZIAL") + QLatin1Char(' ') + tekst(*mem, "ROZDZIAL") + QLatin1Char(' ')
                        + tekst(*mem, "PAR") + tekst(*mem, "PAR4"));
    BtnU->setStyleSheet(tekst(*mem, "UWAGI").isEmpty() ? QString() : QStringLiteral("background: olive;"));
    if (!mem->isEditing())
        m_modul->PokazSumeRozdzialu(QStringLiteral("D"));
}

void TfrmInpD2JB::PrzeliczSumyClick()
{
    wykonaj("TfrmInpD2JB.SpeedButtonPrzeliczClick", [this] { m_sterownik.PrzeliczSumy(); });
}

void TfrmInpD2JB::KopiujSumyClick()
{
    wykonaj("TfrmInpD2JB.SpeedButtonKopiujClick", [this] {
        db::MemTable &sumy = *m_modul->MemD2Sum;
        if (sumy.isEmpty() || sumy.readOnly())
            return;
        sumy.edit();
        sumy.fieldByName(QStringLiteral("PAR")).setValue(sumy.fieldByName(QStringLiteral("APAR")).value());
        for (const QString &k : TdtmSprawJB_DW::Kwoty(QStringLiteral("D")))
            sumy.fieldByName(k).setValue(sumy.fieldByName(QStringLiteral("A") + k).value());
        sumy.post();
        m_sterownik.UstawZmieniony(true);
    });
}

void TfrmInpD2JB::SumujRecznieClick(bool reczne)
{
    bool zastosowano = false;
    wykonaj("TfrmInpD2JB.CbSumujRecznieClick", [this, reczne, &zastosowano] {
        zastosowano = m_sterownik.UstawSumowanieReczne(reczne);
    });
    const bool teraz = m_sterownik.SumowanieReczne();
    const QSignalBlocker b(CbSumujRecznie);
    CbSumujRecznie->setChecked(teraz);
    CbSumujRecznie->setToolTip(teraz ? QStringLiteral("Sumuj automatycznie") : QStringLiteral("Sumuj ręcznie"));
    PanelReczny->setVisible(teraz);
    Q_UNUSED(zastosowano);
}

void TfrmInpD2JB::Sortuj(bool wgParagrafu)
{
    wykonaj("TfrmInpD2JB.SortujClick", [this, wgParagrafu] {
        ZatwierdzWiersze();
        uRTUtilsJB::ZapiszRekord(m_modul->MemSprawozd, false, false);
        Wiersze()->setIndexName(wgParagrafu ? QStringLiteral("ParIndex") : QStringLiteral("PrimIndex"));
    });
}

void TfrmInpD2JB::UwagiWiersza()
{
    wykonaj("TfrmInpD2JB.ButtonUwagiClick", [this] {
        ZatwierdzWiersze();
        db::MemTable *mem = Wiersze();
        if (mem->isEmpty())
            return;
        TFrmUwagiJB uwagi(this);
        uwagi.setWindowTitle(QStringLiteral("Uwaga do dz. ") + tekst(*mem, "DZIAL") + QStringLiteral(", rozdz. ")
                             + tekst(*mem, "ROZDZIAL") + QStringLiteral(", par. ") + tekst(*mem, "PAR")
                             + tekst(*mem, "PAR4"));
        uwagi.PodlaczPole(m_modul->SrcD2, QStringLiteral("UWAGI"));
        uwagi.move(mapToGlobal(QPoint(0, 0)));
        uwagi.MoznaEdytowac = m_sterownik.Edytowalny && m_sterownik.WersjaOtwarta();
        PokazModalnie(uwagi);
        // The "U" column says whether the row has a remark.
        const bool jest = !tekst(*mem, "UWAGI").isEmpty();
        if ((tekst(*mem, "JESTU") == QLatin1String("U")) != jest) {
            WylaczoneZdarzenia z(m_sterownik);
            const bool tylkoOdczyt = mem->readOnly();
            mem->setReadOnly(false);
            mem->edit();
            mem->fieldByName(QStringLiteral("JESTU")).setValue(jest ? QStringLiteral("U") : QString());
            uRTUtilsJB::ZapiszRekord(mem, false, false);
            mem->setReadOnly(tylkoOdczyt);
        }
        OdswiezBiezacyWiersz();
    });
}

void TfrmInpD2JB::DrukujClick()
{
    wykonaj("TfrmInpD2JB.tbtnDrukujClick", [this] { Drukuj(); });
}

// ---- the opener ---------------------------------------------------------------------------------------------------

namespace InpD2JB {

TfrmInpD2JB *Formularz()
{
    return s_formularz.data();
}

void OtworzSprawozdanie(bool zBufora, int idBufora, int czastka)
{
    const QString typ = QStringLiteral("D");
    std::unique_ptr<TfrmInpD2JB> forma;
    struct Sprzatanie {
        std::unique_ptr<TfrmInpD2JB> &forma;
        QString typ;
        ~Sprzatanie()
        {
            forma.reset();
            uRTUtilsJB::ZamknijSprawozdanie(typ);
        }
    } sprzatanie{forma, typ};
    ui::BusyCursor klepsydra;
    const KontekstSesji k = KontekstSesjiProgramu();
    if (czastka == -1) {
        klepsydra.restore();
        czastka = fmWyborSprCzast::WybierzCzastke(typ, k.ROK, k.OKRES, k.ID_JB, k);
        if (czastka == -1)
            return;
    }
    if (TdtmSprawJB_DW *m = dtmSprawJB_DW())
        m->MemD2->setReadOnly(false);
    bool edytowalny = k.MaUprawnienie && k.MaUprawnienie(QStringLiteral("Uprawnienia"), QStringLiteral("Modyfikacja")) && !zBufora;
    const bool jednostkaEdytowalna = uRTUtilsJB::JednostkaEdytowalna();
    if (zBufora)
        uRTUtilsJB::PrzygotujSprawozdanieZBufora(idBufora, edytowalny, typ, 0, czastka);
    else
        uRTUtilsJB::PrzygotujSprawozdanie(edytowalny, typ, 0, czastka);
    if (!zBufora)
        edytowalny = edytowalny && uRTUtilsJB::JednostkaEdytowalnaWOkresie(false);
    TdtmSprawJB_DW *m = dtmSprawJB_DW();
    if (!m)
        return;
    bool grupa = false;
    if (TdtmMainJB *sesja = dmMainJB::dtmMainJB(); sesja && sesja->rxqrJBObs && sesja->rxqrJBObs->active()
                                                     && !sesja->rxqrJBObs->isEmpty())
        if (db::Field *f = sesja->rxqrJBObs->findField(QStringLiteral("TYP_JB")))
            grupa = f->asString() == QLatin1String("G");
    bool przeliczono = false;
    if (grupa && uRTUtilsJB::CzyEdycjaMozliwa()
        && ui::dialogs().messageDialog(ui::DialogKind::Confirmation,
                                       QStringLiteral("Otwarte sprawozdanie sumaryczne - czy przeliczyć?"),
                                       ui::Button::Yes | ui::Button::No)
            == ui::Button::Yes) {
        przeliczono = true;
        if (!m->LiczZbiorcze(typ, czastka))
            ui::dialogs().messageDialog(ui::DialogKind::Error, m->OstatniBlad(), ui::Button::Ok);
    }
    forma = std::make_unique<TfrmInpD2JB>();
    SterownikFormularzaKlasyfikacji &s = forma->Sterownik();
    s.Edytowalny = edytowalny;
    s.JednostkaEdytowalna = jednostkaEdytowalna;
    if (m->Podwojone) {
        m->Podwojone = false;
        OstrzezeniePodwojonych();
        s.UstawZmieniony(true);
    }
    s.ZBufora = zBufora;
    s.Grupa = grupa;
    s.Czastka = czastka;
    if (przeliczono)
        s.UstawZmieniony(true);   // the summed rows are saved when the form closes or verifies
    klepsydra.restore();
    PokazModalnie(*forma);
}

} // namespace InpD2JB
