#include "reports/revenue/non-expiring/InpNWSJB.h"

#include "core/Konfiguracja.h"
#include "core/PokazModalnie.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/uPomoc.h"
#include "reports/framework/KontekstSesji.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/TPodgladSkreslForm.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/formularz/EksportXlsxSprawozdania.h"
#include "reports/framework/formularz/KolorowanieBledow.h"
#include "reports/framework/formularz/KontrolkiFormularza.h"
#include "reports/framework/formularz/ListaKlasyfikacji.h"
#include "reports/framework/formularz/OpisKlasyfikacji.h"
#include "reports/framework/formularz/TDoSchowka.h"
#include "reports/framework/formularz/UwagiJB.h"
#include "reports/framework/formularz/WidokSiatki.h"
#include "reports/framework/formularz/fmDaneJSTJB.h"
#include "reports/framework/formularz/uWydrukUtils.h"
#include "reports/framework/formularz/uXlsx.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "reports/revenue/OtwarcieFormularza.h"
#include "reports/revenue/non-expiring/dmSprawJB_NWS.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "platform/dbui/FieldBinder.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QPointer<TfrmInpNWSJB> s_formularz;

const QString kTyp = QStringLiteral("NWS");
const QString kZapisDoBazy = QStringLiteral(" - Powoduje zapis wprowadzonych zmian do bazy !");

QString tekst(const db::DataSet &d, const char *pole)
{
    const db::Field &f = d.fieldByName(QLatin1String(pole));
    return f.isNull() ? QString() : f.asString().trimmed();
}

using KontrolkiFormularza::Przycisk;
using KontrolkiFormularza::Szybki;

struct KolumnaNWS {
    const char *pole;
    const char *tytul;
};
// The grid's columns in order.
const KolumnaNWS kKolumny[] = {{"DZIAL", "DZIAŁ"},  {"ROZDZIAL", "ROZDZIAŁ"}, {"PAR", "PAR"}, {"PAR4", "PAR4"},
                               {"R1", "PLAN"},      {"R4", "WYKONANIE"},      {"JESTU", "U"}};

// The "U" column olive for a row with a remark.
class KomorkiNWS : public QStyledItemDelegate {
public:
    explicit KomorkiNWS(db::DataGrid *siatka) : QStyledItemDelegate(siatka), m_siatka(siatka) {}

protected:
    void initStyleOption(QStyleOptionViewItem *opcja, const QModelIndex &indeks) const override
    {
        QStyledItemDelegate::initStyleOption(opcja, indeks);
        const db::DataSetModel *model = m_siatka->dataModel();
        const db::Field *f = model ? model->field(indeks.column()) : nullptr;
        if (f && f->fieldName() == QLatin1String("JESTU") && indeks.data().toString().trimmed() == QLatin1String("U"))
            opcja->backgroundBrush = QColor(128, 128, 0);
    }
    QWidget *createEditor(QWidget *rodzic, const QStyleOptionViewItem &opcja, const QModelIndex &indeks) const override
    {
        const db::DataSetModel *model = m_siatka->dataModel();
        const db::Field *f = model ? model->field(indeks.column()) : nullptr;
        if (f && f->fieldName() == QLatin1String("JESTU"))
            return nullptr;
        return QStyledItemDelegate::createEditor(rodzic, opcja, indeks);
    }

private:
    db::DataGrid *m_siatka;
};

} // namespace

// ---- creation ---------------------------------------------------------------------------------------------

TfrmInpNWSJB::TfrmInpNWSJB(QWidget *wlasciciel)
    : QDialog(wlasciciel), m_modul(dtmSprawJB_NWS()), m_sterownik(*this, m_modul, kTyp)
{
    setObjectName(QStringLiteral("frmInpNWSJB"));
    if (!m_modul)
        throw EAbstractError(QStringLiteral("Brak modułu sprawozdań o wydatkach niewygasających."));
    m_sterownik.ZCzastkami = false;
    m_czwartaCyfra = m_modul->Kontekst().ROK >= QLatin1String("04");
    m_kontrola = std::make_unique<KontrolaKomorekDW>(*m_modul, *m_modul->MemNWS, m_modul->rxqrS_ParW,
                                                     m_modul->rxqrS_ParW4, m_sterownik.StanNegatywny, m_czwartaCyfra);
    SzablonXlsx = TEksportXlsx::SzablonProgramu();
    zbuduj();
    Podglad = new TPodglad_D(this);
    Podglad->TypSprawozdania = kTyp;
    m_sterownik.Utworz();
    s_formularz = this;
}

TfrmInpNWSJB::~TfrmInpNWSJB()
{
    odlaczZdarzenia();
}

db::MemTable *TfrmInpNWSJB::Wiersze() const
{
    return m_modul ? m_modul->MemNWS : nullptr;
}

void TfrmInpNWSJB::zbuduj()
{
    resize(760, 560);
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

    GridD = new db::DataGrid(m_modul->SrcNWS, this);
    GridD->setObjectName(QStringLiteral("GridD"));
    uklad->addWidget(GridD, 1);
    Lista = new ListaKlasyfikacji(this);
    m_srcLoc = new db::DataSource(this, m_modul->MemNWS);
    m_srcLoc->setObjectName(QStringLiteral("srcMemD2Loc"));
    ustawKolumny();

    // The current row's chapter: its sums and its control number, read only.
    PanelPodsumowania = new QFrame(this);
    PanelPodsumowania->setObjectName(QStringLiteral("PanelPodsumowania"));
    auto *podsumowanie = new QHBoxLayout(PanelPodsumowania);
    podsumowanie->setContentsMargins(0, 0, 0, 0);
    podsumowanie->addWidget(new QLabel(QStringLiteral("Podsumowanie rozdziału"), PanelPodsumowania));
    auto *rozdzial = new db::FieldBinder(m_modul->SrcNWS_S, this);
    for (const char *p : {"DZIAL", "ROZDZIAL", "PAR", "R1", "R4"}) {
        auto *e = new QLineEdit(PanelPodsumowania);
        e->setObjectName(QStringLiteral("EdS") + QLatin1String(p));
        e->setReadOnly(true);
        if (qstrcmp(p, "PAR") == 0)
            e->setToolTip(QStringLiteral("Liczba kontrolna rozdziału"));
        rozdzial->bind(e, QLatin1String(p));
        podsumowanie->addWidget(e, qstrlen(p) > 2 ? 2 : 3);
    }
    uWydrukUtils::UstawFormatyPol(*m_modul->MemNWS_S, true, 0);
    uklad->addWidget(PanelPodsumowania);

    // The current row: its codes, its remark.
    auto *biezacy = new QHBoxLayout;
    auto *etykieta = new QLabel(QStringLiteral("Bieżący wiersz"), this);
    LblBiezacy = new QLabel(this);
    LblBiezacy->setObjectName(QStringLiteral("LblBiezacy"));
    LblBiezacy->installEventFilter(this);
    etykieta->installEventFilter(this);
    MemoUwagi = new QPlainTextEdit(this);
    MemoUwagi->setObjectName(QStringLiteral("Uwagi"));
    MemoUwagi->setReadOnly(true);
    MemoUwagi->setFixedHeight(MemoUwagi->fontMetrics().height() * 2 + 10);
    BtnU = Szybki(this, "BtnU", QStringLiteral("U"),
                  QStringLiteral("Uwagi do aktualnego wiersza \nsprawozdania o wydatkach niewygasających"));
    biezacy->addWidget(etykieta);
    biezacy->addWidget(LblBiezacy);
    biezacy->addWidget(MemoUwagi, 1);
    biezacy->addWidget(BtnU);
    uklad->addLayout(biezacy);

    // The command bar.
    auto *dol = new QHBoxLayout;
    BtnPomoc = Szybki(this, "SpeedButton1", QStringLiteral("?"), QString());
    DBNavigator1 = zbudujNawigator();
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
    zbudujMenu();
    dol->addWidget(BtnPomoc);
    dol->addWidget(DBNavigator1);
    dol->addStretch();
    for (QWidget *w : std::initializer_list<QWidget *>{btnUsunSpr, BtnKor, BtnWeryfikuj, BtnShowE, BtnZakoncz, tbtnDrukuj,
                                                      EPodpisDrukButton, btnXlsx, btnOtworzSpr, ButtonMetka, BtnInfo,
                                                      BtnZamknij})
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
        wykonaj("TfrmInpNWSJB.BtnTakClick", [this] {
            m_sterownik.WybierzWersje();
            ZmianaWiersza();
        });
        BandWybS->setChecked(false);
    });
    connect(BtnAnuluj, &QPushButton::clicked, this, [this] {
        wykonaj("TfrmInpNWSJB.BtnAnulujClick", [this] { m_sterownik.AnulujWybor(); });
        BandWybS->setChecked(false);
    });
    connect(BtnKor, &QPushButton::clicked, this, [this] { wykonaj("TfrmInpNWSJB.BtnKorClick", [this] {
            m_sterownik.Korekta();
            ZmianaWiersza();
        }); });
    connect(BtnWeryfikuj, &QPushButton::clicked, this,
            [this] { wykonaj("TfrmInpNWSJB.BtnWeryfikujClick", [this] { m_sterownik.Weryfikuj(); }); });
    connect(BtnZakoncz, &QPushButton::clicked, this,
            [this] { wykonaj("TfrmInpNWSJB.BtnZakonczClick", [this] { m_sterownik.Zatwierdz(); }); });
    connect(btnUsunSpr, &QPushButton::clicked, this,
            [this] {
        wykonaj("TfrmInpNWSJB.btnUsunSprClick", [this] {
            if (m_sterownik.Usun())
                ZmianaWiersza();
        });
    });
    connect(btnOtworzSpr, &QPushButton::clicked, this,
            [this] {
        wykonaj("TfrmInpNWSJB.btnOtworzSprClick", [this] {
            m_sterownik.Otworz();
            ZmianaWiersza();
        });
    });
    connect(BtnShowE, &QToolButton::toggled, this, [this](bool w) {
        if (w == m_sterownik.Znaczniki())
            return;
        wykonaj("TfrmInpNWSJB.BtnShowEOn", [this, w] { m_sterownik.PrzelaczZnaczniki(w); });
        PokazZnaczniki(m_sterownik.Znaczniki());
    });
    connect(ButtonMetka, &QToolButton::clicked, this, [this] {
        wykonaj("TfrmInpNWSJB.ButtonMetkaClick", [this] { uRTUtilsJB::PokazMetke(this, m_sterownik.Edytowalny); });
    });
    connect(BtnInfo, &QToolButton::clicked, this, [] { fmDaneJSTJB::ShowUnitData(); });
    connect(BtnPomoc, &QToolButton::clicked, this,
            [] { uPomoc::PokazPomoc(QStringLiteral("2.3.1.2 Opis formularza sprawozdań"), true); });
    connect(BtnZamknij, &QToolButton::clicked, this, [this] { accept(); });
    connect(BtnU, &QToolButton::clicked, this, [this] { UwagiWiersza(); });
    connect(Lista, qOverload<int>(&QComboBox::activated), this, [this] { wybranoZListy(); });
    connect(m_modul->SrcSpraw, &db::DataSource::scrolled, this, [this] {
        wykonaj("TfrmInpNWSJB.SrcSprawDataChange", [this] { m_sterownik.ZmianaWersji(); });
    });
    setWindowTitle(m_sterownik.Tytul());
}

QFrame *TfrmInpNWSJB::zbudujNawigator()
{
    auto *ramka = new QFrame(this);
    ramka->setObjectName(QStringLiteral("DBNavigator1"));
    auto *nawigator = new QHBoxLayout(ramka);
    nawigator->setContentsMargins(0, 0, 0, 0);
    const struct {
        const char *nazwa;
        const char *napis;
        const char *podpowiedz;
        std::function<void(db::DataSet &)> akcja;
    } przyciski[] = {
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
    for (const auto &n : przyciski) {
        QToolButton *b = Szybki(ramka, n.nazwa, QString::fromUtf8(n.napis), QString::fromUtf8(n.podpowiedz));
        const auto akcja = n.akcja;
        connect(b, &QToolButton::clicked, this, [this, akcja] {
            wykonaj("TfrmInpNWSJB.DBNavigator1Click", [this, akcja] {
                if (db::MemTable *w = Wiersze(); w && w->active())
                    akcja(*w);
            });
        });
        nawigator->addWidget(b);
    }
    return ramka;
}

void TfrmInpNWSJB::zbudujMenu()
{
    using W = WydrukNWS::Wariant;
    tbtnDrukuj = Szybki(this, "tbtnDrukuj", QStringLiteral("&Drukuj"), QString());
    tbtnDrukuj->setPopupMode(QToolButton::MenuButtonPopup);
    MenuDruku = new QMenu(tbtnDrukuj);
    MenuDruku->setObjectName(QStringLiteral("MenuDruku"));
    auto pozycja = [this](const char *napis, const std::function<void()> &akcja) {
        QAction *a = MenuDruku->addAction(QString::fromUtf8(napis));
        if (akcja)
            connect(a, &QAction::triggered, this, akcja);
        else
            a->setEnabled(false);
        return a;
    };
    pozycja("Podgląd wydruku/wydruk sprawozdania", [this] { DrukujWariant(W::Sprawozdanie); });
    QAction *epodpis = pozycja("Podgląd wydruku/wydruk sprawozdania e-podpisanego", [this] { DrukujWariant(W::EPodpis); });
    epodpis->setObjectName(QStringLiteral("ActionPodpis"));
    pozycja("Podgląd wydruku/wydruk sprawozdania z podsumowaniem według działów",
            [this] { DrukujWariant(W::PodsumowanieDzialow); });
    pozycja("Podgląd wydruku/wydruk sprawozdania z sumami według działów", [this] { DrukujWariant(W::SumyDzialow); });
    pozycja("Podgląd wydruku/wydruk sprawozdania z sum. wg par.", {});
    pozycja("Podgląd wydruku/wydruk sprawozdania z % wykonania planu", {});
    pozycja("Eksportuj sprawozdanie do formatu CSV", [this] { EksportujCSV(); });
    pozycja("Kopiuj sprawozdanie do windowsowego schowka", [this] { KopiujDoSchowka(); });
    tbtnDrukuj->setMenu(MenuDruku);
    connect(tbtnDrukuj, &QToolButton::clicked, this, [this] { DrukujWariant(W::Sprawozdanie); });

    // The e-signed printout: shown from the signature mode 0 on, usable at 0.
    EPodpisDrukButton = Szybki(this, "EPodpisDrukButton", QStringLiteral("E-Podpis"),
                               QStringLiteral("Podgląd wydruku/wydruk sprawozdania e-podpisanego"));
    const int podpis = Konfiguracja().Podpis;
    EPodpisDrukButton->setVisible(podpis >= 0);
    EPodpisDrukButton->setEnabled(podpis == 0);
    epodpis->setVisible(podpis >= 0);
    epodpis->setEnabled(podpis == 0);
    connect(EPodpisDrukButton, &QToolButton::clicked, this, [this] { DrukujWariant(W::EPodpis); });

    btnXlsx = Szybki(this, "btnXlsx", QStringLiteral("Xlsx"), QString());
    btnXlsx->setPopupMode(QToolButton::InstantPopup);
    MenuXlsx = new QMenu(btnXlsx);
    MenuXlsx->setObjectName(QStringLiteral("MenuXlsx"));
    connect(MenuXlsx->addAction(QStringLiteral("Eksport do xlsx")), &QAction::triggered, this,
            [this] { wykonaj("TfrmInpNWSJB.Eksportdoxlsx1Click", [this] { EksportXlsx(); }); });
    connect(MenuXlsx->addAction(QStringLiteral("Eksport wszystkich sprawozdań")), &QAction::triggered, this,
            [this] { wykonaj("TfrmInpNWSJB.Eksportwszystkichsprawozda1Click", [this] { EksportXlsxWszystkie(); }); });
    btnXlsx->setMenu(MenuXlsx);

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
}

void TfrmInpNWSJB::ustawKolumny()
{
    db::MemTable *mem = m_modul->MemNWS;
    // Only the grid's columns are shown, with their captions.
    for (const auto &f : mem->fieldList())
        f->setVisible(false);
    UkladSiatki uklad;
    uklad.dane = mem;
    for (const KolumnaNWS &k : kKolumny) {
        db::Field &f = mem->fieldByName(QLatin1String(k.pole));
        f.setVisible(true);
        f.setDisplayLabel(QString::fromUtf8(k.tytul));
        uklad.kolumny.append({QLatin1String(k.pole), QString::fromUtf8(k.tytul), 64, true});
    }
    // The grid takes the columns again.
    GridD->setDataSource(nullptr);
    GridD->setDataSource(m_modul->SrcNWS);
    for (int c = 0; c < int(std::size(kKolumny)); ++c)
        if (kKolumny[c].pole[0] == 'R')
            GridD->setColumnWidth(c, 150);
    uWydrukUtils::UstawFormatyPol(*mem, true, 0, [](db::Field &f, const QVariant &v) {
        if (TdtmInpJB *inp = dtmInpJB())
            inp->ValidateFloatField(f, v);
    });
    uklad.biezacaKolumna = 0;
    m_komorki = std::make_unique<SterownikSiatki>(uklad);
    m_komorki->UstawTylkoDoOdczytu(QStringLiteral("JESTU"), true);
    m_komorki->przyWyjsciu = [this](const QString &pole) { return wyjscieZKolumny(pole); };
    m_komorki->przedWejsciem = [this](const QString &pole) { return przedWejsciem(pole); };
    m_komorki->przyWejsciu = [this](const QString &) {
        if (m_widok)
            m_widok->Synchronizuj();
    };
    m_widok = new WidokSiatki(GridD, *m_komorki);
    GridD->setItemDelegate(new KomorkiNWS(GridD));
    if (TdtmInpJB *inp = dtmInpJB())
        new KolorowanieBledow(GridD, inp->qrBledy);
    GridD->installEventFilter(this);
}

// ---- showing and closing ------------------------------------------------------------------------------------

void TfrmInpNWSJB::podlaczZdarzenia()
{
    if (m_podlaczone)
        return;
    m_podlaczone = true;
    db::MemTable &mem = *m_modul->MemNWS;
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
        m_komorki->doKolumny(0, 1);
    };
    // A new row takes the section of the row it was inserted from; its amounts stay empty.
    mem.afterInsert = [this](db::DataSet &ds) {
        if (m_sterownik.Zdarzenia() && !m_dzial.isEmpty())
            ds.fieldByName(QStringLiteral("DZIAL")).setValue(m_dzial);
    };
    mem.beforePost = [this](db::DataSet &) {
        if (!m_sterownik.Zdarzenia())
            return;
        const KontrolaKomorekDW::WynikWiersza w = m_kontrola->SprawdzWiersz(m_komorki->kolumna());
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
    m_polaczenia << connect(m_modul->SrcNWS, &db::DataSource::scrolled, this, [this] { ZmianaWiersza(); });
    m_polaczenia << connect(m_modul->SrcNWS, &db::DataSource::dataSetChanged, this, [this] { ZmianaWiersza(); });
    // The "U" button follows the current row; typing marks the window changed.
    m_polaczenia << connect(m_srcLoc, &db::DataSource::recordChanged, this, [this](db::Field *) {
        OdswiezBiezacyWiersz();
        if (m_sterownik.Zdarzenia() && Wiersze()->isEditing() && m_sterownik.Pokazany())
            m_sterownik.UstawZmieniony(true);
    });
}

void TfrmInpNWSJB::odlaczZdarzenia()
{
    for (const QMetaObject::Connection &c : std::as_const(m_polaczenia))
        disconnect(c);
    m_polaczenia.clear();
    if (!m_podlaczone || !m_modul)
        return;
    m_podlaczone = false;
    db::MemTable &mem = *m_modul->MemNWS;
    mem.beforeInsert = mem.afterInsert = mem.beforePost = mem.afterPost = nullptr;
    mem.afterCancel = mem.beforeDelete = mem.afterDelete = nullptr;
}

void TfrmInpNWSJB::showEvent(QShowEvent *zdarzenie)
{
    QDialog::showEvent(zdarzenie);
    if (m_sterownik.Pokazany())
        return;
    wykonaj("TfrmInpNWSJB.FormShow", [this] {
        const KontekstSesji k = m_modul->Kontekst();
        wczytajSzablon(WydrukNWS::SzablonGlowny());
        m_kontrola->PrzekazujPuste = k.PrzekazujPuste && k.PrzekazujPuste(kTyp);
        podlaczZdarzenia();
        BandWybS->setChecked(false);
        btnXlsx->setVisible(Konfiguracja().EksportXlsx);
        m_sterownik.Pokaz();
        ZmianaWiersza();
    });
    GridD->setFocus();
}

void TfrmInpNWSJB::changeEvent(QEvent *zdarzenie)
{
    if (zdarzenie->type() == QEvent::ActivationChange && isActiveWindow())
        m_sterownik.Aktywacja();
    QDialog::changeEvent(zdarzenie);
}

void TfrmInpNWSJB::done(int wynik)
{
    if (!m_zamkniety) {
        bool zamknij = true;
        try {
            m_sterownik.Zamykanie();
        } catch (const EAbort &) {
            zamknij = false;   // the save failed with its message: the form stays with what was typed
        } catch (const std::exception &) {
            ZDutils::ObsluzBladKontekst(QStringLiteral("TfrmInpNWSJB.FormClose"));
            zamknij = false;
        }
        if (!zamknij)
            return;
        m_zamkniety = true;
        odlaczZdarzenia();
    }
    QDialog::done(wynik);
}

void TfrmInpNWSJB::wykonaj(const char *kontekst, const std::function<void()> &akcja)
{
    KontrolkiFormularza::Wykonaj(kontekst, akcja);
}

void TfrmInpNWSJB::rozwinWybor(bool rozwin)
{
    BandWybS->setArrowType(rozwin ? Qt::DownArrow : Qt::RightArrow);
    if (rozwin) {
        bool otwarto = false;
        wykonaj("TfrmInpNWSJB.BandWybSExpand", [this, &otwarto] {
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

void TfrmInpNWSJB::ZatwierdzWiersze()
{
    if (db::MemTable *mem = Wiersze(); mem->isEditing()) {
        GridD->commitEditor();
        mem->post();
    }
}

void TfrmInpNWSJB::ZastosujStan(const StanFormularzaKlasyfikacji &s)
{
    Wiersze()->setReadOnly(s.WierszeTylkoDoOdczytu);
    EdDataS->setReadOnly(!s.Edycja);
    EdDataS->setEnabled(s.Edycja);
    GridD->setReadOnly(!s.Edycja);
    GridD->setSelectionBehavior(s.Edycja ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    for (const KolumnaNWS &k : kKolumny)
        if (kolumnaKlasyfikacji(QLatin1String(k.pole)))
            m_komorki->UstawTylkoDoOdczytu(QLatin1String(k.pole), s.WierszeTylkoDoOdczytu);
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
    setWindowTitle(s.Tytul);
}

void TfrmInpNWSJB::PokazTytul(const QString &tytul)
{
    setWindowTitle(tytul);
}

void TfrmInpNWSJB::PokazZnaczniki(bool wlaczone)
{
    const QSignalBlocker b(BtnShowE);
    BtnShowE->setChecked(wlaczone);
    BtnShowE->setToolTip(wlaczone ? QStringLiteral("Ukryj zaznaczenia błędów") : QStringLiteral("Pokaż błędy"));
    MemoUwagi->clear();
    GridD->viewport()->update();
}

void TfrmInpNWSJB::ZamknijFormularz()
{
    // Called inside an action: the form goes once the action is over.
    QMetaObject::invokeMethod(this, "reject", Qt::QueuedConnection);
}

// ---- the grid ---------------------------------------------------------------------------------------------------

bool TfrmInpNWSJB::otwarty() const
{
    return !m_sterownik.ZBufora && m_sterownik.Edytowalny && !Wiersze()->readOnly();
}

bool TfrmInpNWSJB::kolumnaKlasyfikacji(const QString &pole)
{
    const QString p = pole.toUpper();
    return p == QLatin1String("DZIAL") || p == QLatin1String("ROZDZIAL") || p == QLatin1String("PAR")
        || p == QLatin1String("PAR4");
}

void TfrmInpNWSJB::sprawdzKomorke(const QString &pole, bool wymus)
{
    const KontrolaKomorekDW::WynikKomorki w = m_kontrola->SprawdzKomorke(pole, wymus);
    if (w.doPierwszejKolumny)
        m_komorki->doKolumny(0, 1);
    if (w.zatrzymano || !w.lista.pokazListe)
        return;
    Lista->Pokaz(w.lista, Wiersze());
    if (GridD->isVisible()) {
        const QRect r = GridD->visualRect(GridD->currentIndex());
        Lista->setGeometry(QRect(GridD->viewport()->mapTo(this, r.topLeft()), QSize(qMax(r.width(), 240), r.height() + 4)));
        Lista->raise();
    }
}

bool TfrmInpNWSJB::wyjscieZKolumny(const QString &pole)
{
    for (int i = 0; i < int(std::size(kKolumny)); ++i)
        if (pole.compare(QLatin1String(kKolumny[i].pole), Qt::CaseInsensitive) == 0)
            m_poprzedniaKolumna = i;
    if (!otwarty() || !m_sterownik.Zdarzenia() || !kolumnaKlasyfikacji(pole))
        return true;
    db::MemTable *mem = Wiersze();
    GridD->commitEditor();
    if (mem->isEmpty() && !mem->isEditing() && m_sterownik.StanNegatywny != 1)
        return true;
    const QByteArray nazwa = pole.toLatin1();
    m_poprzedniTekst = mem->isEmpty() && !mem->isEditing() ? QString() : tekst(*mem, nazwa.constData());
    sprawdzKomorke(pole, false);
    if (Lista->isVisible())
        return false;   // a code is being chosen from the list
    // A classification cell is not left empty (the fourth digit only where it is required).
    const bool wymagana = pole.compare(QLatin1String("PAR4"), Qt::CaseInsensitive) != 0 || m_czwartaCyfra;
    return !wymagana || m_sterownik.StanNegatywny == 2 || mem->isEmpty() || !tekst(*mem, nazwa.constData()).isEmpty();
}

bool TfrmInpNWSJB::przedWejsciem(const QString &pole)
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

void TfrmInpNWSJB::KlawiszF5()
{
    if (!otwarty())
        return;
    const QString pole = m_komorki->pole();
    if (!kolumnaKlasyfikacji(pole))
        return;
    GridD->commitEditor();
    wykonaj("TfrmInpNWSJB.GridDKeyDown", [this, &pole] { sprawdzKomorke(pole, true); });
}

void TfrmInpNWSJB::WyczyscKomorke()
{
    if (!otwarty())
        return;
    db::MemTable *mem = Wiersze();
    const QString pole = m_komorki->pole();
    if (pole.isEmpty() || pole == QLatin1String("JESTU") || mem->isEmpty())
        return;
    wykonaj("TfrmInpNWSJB.GridDKeyDown", [mem, &pole] {
        if (!mem->isEditing())
            mem->edit();
        if (kolumnaKlasyfikacji(pole))
            mem->fieldByName(pole).setValue(QString());
        else
            mem->fieldByName(pole).setValue(0.0);
    });
}

void TfrmInpNWSJB::wybranoZListy()
{
    const QString pole = Lista->pole();
    Lista->hide();
    GridD->setFocus();
    if (pole != (m_czwartaCyfra ? QStringLiteral("PAR4") : QStringLiteral("PAR")))
        return;
    try {
        ZatwierdzWiersze();
    } catch (const EAbort &) {
        db::MemTable *mem = Wiersze();
        if (mem->isEditing())
            mem->fieldByName(pole).setValue(m_poprzedniTekst);
        m_komorki->doKolumny(m_poprzedniaKolumna);
    } catch (const std::exception &) {
        ZDutils::ObsluzBladKontekst(QStringLiteral("TfrmInpNWSJB.RXLook2CloseUp"));
    }
}

bool TfrmInpNWSJB::eventFilter(QObject *obiekt, QEvent *zdarzenie)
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
        wykonaj("TfrmInpNWSJB.GridDExit", [this] { sprawdzKomorke(m_komorki->pole(), false); });
    if (zdarzenie->type() == QEvent::MouseButtonPress && qobject_cast<QLabel *>(obiekt)) {
        db::MemTable *mem = Wiersze();
        if (!mem->isEmpty())
            uMMUtilsJB::OpisKlasyfikacji(tekst(*mem, "DZIAL"), tekst(*mem, "ROZDZIAL"), tekst(*mem, "PAR"),
                                         tekst(*mem, "PAR4"));
        return true;
    }
    return QDialog::eventFilter(obiekt, zdarzenie);
}

// ---- summaries, remarks ----------------------------------------------------------------------------------------

void TfrmInpNWSJB::LiczPodsumowania()
{
    db::MemTable *h = m_modul->MemSprawozd;
    if (!m_sterownik.Zdarzenia() || Wiersze()->isEditing() || !h->active() || h->isEmpty() || !m_sterownik.WersjaOtwarta())
        return;
    wykonaj("TfrmInpNWSJB.LiczPodsumowania", [this] {
        WylaczoneZdarzenia z(m_sterownik);
        m_modul->LiczPodsumowania();
    });
}

void TfrmInpNWSJB::ZmianaWiersza()
{
    LiczPodsumowania();
    if (!Wiersze()->isEditing())
        m_modul->PokazPodsumowanieRozdzialu();
    OdswiezBiezacyWiersz();
}

void TfrmInpNWSJB::OdswiezBiezacyWiersz()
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
}

void TfrmInpNWSJB::UwagiWiersza()
{
    wykonaj("TfrmInpNWSJB.SpeedButton2Click", [this] {
        ZatwierdzWiersze();
        db::MemTable *mem = Wiersze();
        if (mem->isEmpty())
            return;
        TFrmUwagiJB uwagi(this);
        uwagi.setWindowTitle(QStringLiteral("Uwaga do dz. ") + tekst(*mem, "DZIAL") + QStringLiteral(", rozdz. ")
                             + tekst(*mem, "ROZDZIAL") + QStringLiteral(", par. ") + tekst(*mem, "PAR")
                             + tekst(*mem, "PAR4"));
        uwagi.PodlaczPole(m_modul->SrcNWS, QStringLiteral("UWAGI"));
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

// ---- printing and exports ------------------------------------------------------------------------------------

bool TfrmInpNWSJB::wczytajSzablon(const QString &obiekt)
{
    const KontekstSesji k = m_modul->Kontekst();
    return frReport1.WczytajWydruk(SzablonyWydrukow::PlikSzablonu(obiekt, k.ROK, k.OKRES, k.DKON));
}

void TfrmInpNWSJB::drukuj(const std::function<void()> &pokaz)
{
    m_sterownik.Drukuj([this, &pokaz] {
        m_modul->LiczPodsumowania();
        WydrukNWS::UstawZbiory(frReport1, *m_modul);
        frReport1.Silnik.ustawObslugeZmiennych([](const QString &nazwa, QVariant &wartosc) {
            return uRTUtilsJB::PodajZmiennaWydruku(nazwa, wartosc, kTyp);
        });
        pokaz();
    });
    m_modul->PokazPodsumowanieRozdzialu();
}

void TfrmInpNWSJB::DrukujWariant(WydrukNWS::Wariant wariant)
{
    wykonaj("TfrmInpNWSJB.PreviewRptClick", [this, wariant] {
        // The main template comes back whatever happens to the variant.
        struct Glowny {
            TfrmInpNWSJB &f;
            ~Glowny() { f.wczytajSzablon(WydrukNWS::SzablonGlowny()); }
        } glowny{*this};
        if (!wczytajSzablon(WydrukNWS::Szablon(wariant)))
            return;
        const bool epodpis = wariant == WydrukNWS::Wariant::EPodpis;
        struct Podpisy {
            TdtmSprawJB *m;
            ~Podpisy()
            {
                if (m)
                    m->EPodpisyZamknij();
            }
        } podpisy{epodpis ? m_modul : nullptr};
        if (epodpis)
            m_modul->EPodpisyOtworz(-2);
        drukuj([this] { Podglad->Wyswietl(frReport1); });
    });
}

void TfrmInpNWSJB::EksportujCSV()
{
    wykonaj("TfrmInpNWSJB.CSVExportClick", [this] {
        TdtmDrukJB *druk = dmDrukJB::DtmDrukJB();
        if (!druk)
            return;
        const KontekstSesji k = m_modul->Kontekst();
        drukuj([&] {
            druk->EksportujCSV(frReport1, SzablonyWydrukow::PlikSzablonu(WydrukNWS::SzablonCsvPodstawa(), k.ROK, k.OKRES, k.DKON),
                               SzablonyWydrukow::PlikSzablonu(WydrukNWS::SzablonCsv(), k.ROK, k.OKRES, k.DKON),
                               WydrukNWS::SymbolSprawozdania(), k.ROK, k.OKRES);
        });
    });
}

void TfrmInpNWSJB::KopiujDoSchowka()
{
    wykonaj("TfrmInpNWSJB.SkopiujZGridaDoSchowkaClick", [this] {
        ZatwierdzWiersze();
        m_sterownik.ZapiszGdyZmiany(false);
        m_sterownik.ZapiszNaglowek();
        TDoSchowkaDW schowek(UkladSiatki::zSiatki(*GridD), m_modul->Kontekst().ROK);
        schowek.KopiujWydatki();
    });
}

QStringList TfrmInpNWSJB::NaglowkiXlsx() const
{
    QStringList t;
    for (const KolumnaNWS &k : kKolumny)
        if (qstrcmp(k.pole, "JESTU") != 0)
            t << QString::fromUtf8(k.tytul);
    return t;
}

QString TfrmInpNWSJB::EksportXlsx()
{
    db::MemTable *h = m_modul->MemSprawozd;
    if (!h->active() || h->isEmpty())
        return {};
    ZatwierdzWiersze();
    const KontekstSesji k = m_modul->Kontekst();
    QString nazwa;
    m_modul->NazwaJednostki(k.ID_JB, nazwa);
    TEksportXlsx xlsx;
    xlsx.Begin(SzablonXlsx, QCoreApplication::applicationDirPath() + QLatin1Char('/') + kTyp + k.ROK
                                + QString::number(h->fieldByName(QStringLiteral("ID_JB")).asInteger()));
    try {
        WydrukNWS::Arkusz(xlsx, nazwa, *m_modul, NaglowkiXlsx());
    } catch (...) {
        xlsx.Finish();
        throw;
    }
    return xlsx.Finish();
}

QString TfrmInpNWSJB::EksportXlsxWszystkie()
{
    if (!m_modul->BazaSlownikow())
        return {};
    // Other units' reports pass through the module: what was typed is saved first.
    m_sterownik.ZapiszGdyZmiany(false);
    m_sterownik.ZapiszNaglowek();
    QString plik;
    {
        WylaczoneZdarzenia z(m_sterownik);
        db::MemTable *mem = Wiersze();
        const bool tylkoOdczyt = mem->readOnly();
        mem->setReadOnly(false);
        struct Przywroc {
            db::MemTable *mem;
            bool tylkoOdczyt;
            ~Przywroc() { mem->setReadOnly(tylkoOdczyt); }
        } przywroc{mem, tylkoOdczyt};
        EksportXlsxSprawozdania::Jednostki j = EksportXlsxSprawozdania::JednostkiModulu(*m_modul, kTyp);
        const QStringList naglowki = NaglowkiXlsx();
        j.arkusz = [this, &naglowki](TEksportXlsx &xlsx, const QString &nazwa, const MetrykaSprawozdania &) {
            WydrukNWS::Arkusz(xlsx, nazwa, *m_modul, naglowki);
        };
        plik = EksportXlsxSprawozdania::EksportXlsxWszystkie(*m_modul->BazaSlownikow(), m_modul->Kontekst().okres(), kTyp,
                                                            QCoreApplication::applicationDirPath(), SzablonXlsx, j);
    }
    // The form's own report is back: its states and its summaries.
    m_sterownik.ZastosujStany();
    ZmianaWiersza();
    return plik;
}

// ---- the opener ---------------------------------------------------------------------------------------------------

namespace InpNWSJB {

TfrmInpNWSJB *Formularz()
{
    return s_formularz.data();
}

void OtworzSprawozdanie(bool zBufora, int idBufora)
{
    std::unique_ptr<TfrmInpNWSJB> forma;
    // The form goes, then the session ends, in every case.
    struct Sprzatanie {
        std::unique_ptr<TfrmInpNWSJB> &forma;
        ~Sprzatanie()
        {
            forma.reset();
            try {
                uRTUtilsJB::ZamknijSprawozdanie(kTyp);
            } catch (...) {
            }
        }
    } sprzatanie{forma};
    try {
        ui::BusyCursor klepsydra;
        // The module outlives its forms: an approved report shown last left its rows read-only.
        if (TdtmSprawJB_NWS *m = dtmSprawJB_NWS())
            m->MemNWS->setReadOnly(false);
        const KontekstSesji k = KontekstNWS();
        bool edytowalny =
            !zBufora && k.MaUprawnienie && k.MaUprawnienie(QStringLiteral("Uprawnienia"), QStringLiteral("Modyfikacja"));
        const bool jednostkaEdytowalna = uRTUtilsJB::JednostkaEdytowalna();
        if (zBufora)
            uRTUtilsJB::PrzygotujSprawozdanieZBufora(idBufora, edytowalny, kTyp, 0, 0);
        else
            uRTUtilsJB::PrzygotujSprawozdanie(edytowalny, kTyp, 0, 0);
        if (!zBufora)
            edytowalny = edytowalny && uRTUtilsJB::JednostkaEdytowalnaWOkresie(false);
        TdtmSprawJB_NWS *m = dtmSprawJB_NWS();
        if (!m)
            return;
        const bool grupa = k.JednostkaGrupowa();
        bool przeliczono = false;
        if (!zBufora && grupa && uRTUtilsJB::CzyEdycjaMozliwa()
            && ui::dialogs().messageDialog(ui::DialogKind::Confirmation,
                                           QStringLiteral("Otwarte sprawozdanie sumaryczne - czy przeliczyć?"),
                                           ui::Button::Yes | ui::Button::No)
                == ui::Button::Yes) {
            przeliczono = m->LiczZbiorczeNWS();
            if (!przeliczono)
                ui::dialogs().messageDialog(ui::DialogKind::Error, m->OstatniBlad(), ui::Button::Ok);
        }
        forma = std::make_unique<TfrmInpNWSJB>();
        SterownikFormularzaKlasyfikacji &s = forma->Sterownik();
        s.Edytowalny = edytowalny;
        s.JednostkaEdytowalna = jednostkaEdytowalna;
        s.ZBufora = zBufora;
        s.Grupa = grupa;
        if (przeliczono)
            s.UstawZmieniony(true);   // the summed rows are saved when the form closes or verifies
        klepsydra.restore();
        PokazModalnie(*forma);
    } catch (const EAbort &) {
        // Its message, if any, was shown where it was raised.
    }
}

} // namespace InpNWSJB
