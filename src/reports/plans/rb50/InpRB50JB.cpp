#include "reports/plans/rb50/InpRB50JB.h"

#include "core/uOkresy.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "reports/framework/KontekstSesji.h"
#include "reports/framework/NaglowkiSprawozdan.h"
#include "reports/framework/druk/DrukujRaport.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/formularz/ListaKlasyfikacji.h"
#include "reports/framework/formularz/EksportXlsxSprawozdania.h"
#include "reports/framework/formularz/KontrolkiFormularza.h"
#include "reports/framework/formularz/uWydrukUtils.h"
#include "reports/framework/formularz/WidokSiatki.h"
#include "reports/framework/formularz/uXlsx.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "reports/plans/rb/RejestracjaRB.h"
#include "reports/plans/rb/dmSprawJB_RB.h"
#include "reports/plans/rb50/ArkuszRB50.h"
#include "reports/plans/rb50/KontrolaRB50.h"
#include "reports/plans/rb50/SzablonyRB50.h"
#include "reports/plans/rb50/TabeleRB50.h"
#include "reports/plans/rb50/WydrukRB50.h"
#include "reports/plans/rb50/ZakladkiRB50.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "platform/dbui/FieldBinder.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kTyp = QStringLiteral("RB50");

QString tekst(const db::DataSet &d, const char *pole)
{
    const db::Field *f = d.findField(QLatin1String(pole));
    return !f || f->isNull() ? QString() : f->asString().trimmed();
}

TdtmSprawJB_RB *modulRB(const SesjaSprawozdania &sesja)
{
    return qobject_cast<TdtmSprawJB_RB *>(sesja.Modul());
}

bool od2004(const TdtmSprawJB_RB *m)
{
    return m && m->Kontekst().ROK >= QLatin1String("04");
}

// The grid's columns: the code (title "9"), the classification and the two amounts.
QVector<KolumnaKlasyfikacji> kolumnyRB50()
{
    return {Kolumna("KOD", "9", "", true, true),       Kolumna("DZIAL", "10", "Dział", true, true),
            Kolumna("ROZDZIAL", "11", "Rozdział", true, true), Kolumna("PAR", "12", "Paragraf", true, true),
            Kolumna("PAR4", "", "", true, true),        Kolumna("KW1", "13", "Plan (po zmianach)", true, true),
            Kolumna("KW2", "14", "Wykonanie", true, true)};
}

QDate koniecOkresuKontekstu(const TdtmSprawJB_RB *m)
{
    if (!m)
        return {};
    const KontekstSesji k = m->Kontekst();
    return k.DKON.isValid() ? k.DKON : uOkresy::KoniecOkresu(k.ROK, k.OKRES);
}

OpisFormularzaKlasyfikacji opisRB50(TdtmSprawJB_RB *m)
{
    OpisFormularzaKlasyfikacji o;
    o.typ = kTyp;
    o.klasa = QStringLiteral("TfrmInpRB50JB");
    o.nazwaSiatki = QStringLiteral("GridPD");
    o.nazwaWierszaLoc = QStringLiteral("DSInpRB50Loc");
    o.nazwaUwag = QStringLiteral("Uwagi");
    o.podpowiedzUwag = QStringLiteral("Uwagi do aktualnego wiersza sprawozdania");
    o.czwartaCyfra = true;
    o.kolumny = kolumnyRB50();
    o.wydatki = true;
    const QDate koniec = koniecOkresuKontekstu(m);
    o.szablon = SzablonyRB50::Szablon(koniec, SzablonyRB50::Wariant::Zwykly);
    o.szablonEPodpis = SzablonyRB50::Szablon(koniec, SzablonyRB50::Wariant::EPodpis);
    o.symbol = QStringLiteral("Rb-50");
    o.prefiksXlsx = kTyp;
    o.kolumnyXlsx = 5;
    o.szerokosciXlsx = {5, 5, 5, 5, 5, 16, 16};
    return o;
}

// The form's own tables live with the module until the form lets them go
// (the grid and its sources are gone by then).
TabeleRB50 *noweTabele(SesjaSprawozdania &sesja)
{
    TdtmSprawJB_RB *m = modulRB(sesja);
    if (!m)
        throw EAbstractError(QStringLiteral("Brak modułu sprawozdań Rb."));
    return new TabeleRB50(od2004(m), m);
}

// A table writable for a while (other units' reports pass through it).
struct Zapisywalna {
    db::MemTable *t;
    bool tylkoOdczyt;
    explicit Zapisywalna(db::MemTable *tabela) : t(tabela), tylkoOdczyt(tabela->readOnly()) { t->setReadOnly(false); }
    ~Zapisywalna() { t->setReadOnly(tylkoOdczyt); }
};

} // namespace

// ---- creation ---------------------------------------------------------------------------------------------

TfrmInpRB50JB::TfrmInpRB50JB(SesjaSprawozdania &sesja, QWidget *wlasciciel)
    : TfrmInpRB50JB(sesja, noweTabele(sesja), wlasciciel)
{
}

TfrmInpRB50JB::TfrmInpRB50JB(SesjaSprawozdania &sesja, TabeleRB50 *tabele, QWidget *wlasciciel)
    : TfrmInpKlasyfikacji(sesja, opisRB50(modulRB(sesja)), modulRB(sesja), tabele->InpRB50, tabele->DSInpRB50,
                          QStringLiteral("Brak modułu sprawozdań Rb."), wlasciciel),
      m_modul(modulRB(sesja)), m_tabele(tabele)
{
    m_sterownik.ZCzastkami = false;
    // KOD is a free code of the row: the paragraphs are not checked by it.
    m_sterownik.KontrolaKompletnosci = false;
    m_kontrola = std::make_unique<KontrolaRB50>(*m_modul, *m_tabele, m_sterownik.StanNegatywny);
    const QVector<int> zakladki = ZakladkiRB50::Widoczne(m_modul->Kontekst().TYPJST);
    m_zakladka = zakladki.isEmpty() ? 0 : zakladki.first();
    const ZakladkaRB50 &z = ZakladkiRB50::Zakladka(m_zakladka);
    m_tabele->UstawZakladke(z.SYMBOL, z.KODN);
    resize(766, 560);
    zbuduj();
    // The xlsx button and menu export this form's sheet.
    btnXlsx->disconnect(this);
    connect(btnXlsx, &QToolButton::clicked, this, [this] { wykonaj("Eksportdoxlsx1Click", [this] { EksportujXlsx(); }); });
    const QList<QAction *> akcje = MenuXlsx->actions();
    if (!akcje.isEmpty()) {
        akcje.first()->disconnect(this);
        connect(akcje.first(), &QAction::triggered, this,
                [this] { wykonaj("Eksportdoxlsx1Click", [this] { EksportujXlsx(); }); });
    }
    if (zakladki.isEmpty())
        return;
    WczytajDoFormularza();
    m_sterownik.Utworz();
    m_gotowy = true;
}

TfrmInpRB50JB::~TfrmInpRB50JB()
{
    odlaczZdarzenia();
    if (Grid)
        Grid->setDataSource(nullptr);
    if (m_tabele)
        m_tabele->deleteLater();
}

QString TfrmInpRB50JB::tytulBazowy() const
{
    QString symbol;
    uRTUtilsJB::NazwaSprawozdania(kTyp, symbol, true);
    // The report symbol and the budget part of the plan row.
    symbol = symbol.section(QStringLiteral(" - "), 0, 0);
    QString czesc;
    if (db::Query *plan = m_modul->rxqrJBSprawPlan; plan && plan->active() && !plan->isEmpty())
        czesc = tekst(*plan, "CZBNazwa");
    return czesc.isEmpty() ? symbol : symbol + QStringLiteral(" - ") + czesc;
}

void TfrmInpRB50JB::PokazTytul(const QString &tytul)
{
    TfrmInpKlasyfikacji::PokazTytul(tytulBazowy() + (tytul.endsWith(QLatin1String(" *")) ? QStringLiteral(" *") : QString()));
}

void TfrmInpRB50JB::ZastosujStan(const StanFormularzaKlasyfikacji &stan)
{
    TfrmInpKlasyfikacji::ZastosujStan(stan);
    PokazTytul(stan.Tytul);
}

QDate TfrmInpRB50JB::koniecOkresu() const
{
    db::MemTable *h = m_modul->MemSprawozd;
    if (h->active() && !h->isEmpty())
        return uOkresy::KoniecOkresu(tekst(*h, "ROK"), tekst(*h, "OKRES"));
    return koniecOkresuKontekstu(m_modul);
}

QWidget *TfrmInpRB50JB::zbudujNadSiatka()
{
    auto *panel = new QFrame(this);
    auto *uklad = new QVBoxLayout(panel);
    uklad->setContentsMargins(0, 0, 0, 0);
    auto *czesc = new QHBoxLayout;
    czesc->addWidget(new QLabel(QStringLiteral("Nazwa części budżetowej:"), panel));
    EdNazwaCzB = new QLineEdit(panel);
    EdNazwaCzB->setObjectName(QStringLiteral("EdNazwaCzB"));
    EdNazwaCzB->setReadOnly(true);
    EdNazwaCzB->setFocusPolicy(Qt::ClickFocus);
    czesc->addWidget(EdNazwaCzB, 1);
    uklad->addLayout(czesc);
    PCtrl = new QTabBar(panel);
    PCtrl->setObjectName(QStringLiteral("PCtrl"));
    PCtrl->setFocusPolicy(Qt::NoFocus);
    for (int i : ZakladkiRB50::Widoczne(m_modul->Kontekst().TYPJST)) {
        const ZakladkaRB50 &z = ZakladkiRB50::Zakladka(i);
        const int p = PCtrl->addTab(z.napis);
        PCtrl->setTabData(p, i);
    }
    connect(PCtrl, &QTabBar::currentChanged, this, [this](int p) { zmianaZakladki(p); });
    uklad->addWidget(PCtrl);
    auto *porzadek = new QHBoxLayout;
    BtnSortD = KontrolkiFormularza::Szybki(panel, "BtnSortD", QStringLiteral("Dział"),
                                           QStringLiteral("Uporządkowanie wg\r\nDział Rozdział Paragraf"));
    BtnSortP = KontrolkiFormularza::Szybki(panel, "BtnSortP", QStringLiteral("Paragraf"),
                                           QStringLiteral("Uporządkowanie wg\r\nParagraf Dział Rozdział "));
    connect(BtnSortD, &QToolButton::clicked, this, [this] { Sortuj(false); });
    connect(BtnSortP, &QToolButton::clicked, this, [this] { Sortuj(true); });
    porzadek->addWidget(BtnSortD);
    porzadek->addWidget(BtnSortP);
    porzadek->addStretch(1);
    uklad->addLayout(porzadek);
    return panel;
}

void TfrmInpRB50JB::Sortuj(bool wgParagrafu)
{
    wykonaj(wgParagrafu ? "BtnSortPClick" : "BtnSortDClick", [this, wgParagrafu] {
        ZatwierdzWiersze();
        m_tabele->InpRB50->setIndexName(wgParagrafu ? QStringLiteral("ParIndex") : QStringLiteral("PrimIndex"));
        OdswiezBiezacyWiersz();
    });
}

void TfrmInpRB50JB::zbudujPodSiatka(QVBoxLayout *uklad)
{
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("PanelSum"));
    auto *wiersz = new QHBoxLayout(panel);
    wiersz->setContentsMargins(0, 0, 0, 0);
    RxSwitch1 = new QCheckBox(QStringLiteral("Sumy ręczne"), panel);
    RxSwitch1->setObjectName(QStringLiteral("RxSwitch1"));
    RxSwitch1->setToolTip(QStringLiteral("Sumuj ręcznie"));
    connect(RxSwitch1, &QCheckBox::toggled, this, [this](bool reczne) {
        if (m_przelaczanie)
            return;
        wykonaj(reczne ? "RxSwitch1On" : "RxSwitch1Off", [this, reczne] { UstawSumowanieReczne(reczne); });
    });
    wiersz->addWidget(RxSwitch1);
    auto *sumy = new db::FieldBinder(m_tabele->DSInpRB50SUM, this);
    const auto pole = [&](const char *nazwa, const char *pole, const QString &podpowiedz, bool tylkoOdczyt) {
        auto *e = new QLineEdit(panel);
        e->setObjectName(QLatin1String(nazwa));
        e->setReadOnly(tylkoOdczyt);
        e->setToolTip(podpowiedz);
        sumy->bind(e, QLatin1String(pole));
        return e;
    };
    wiersz->addWidget(new QLabel(QStringLiteral("Wyliczone:"), panel));
    Ed_APAR = pole("Ed_APAR", "APAR", QStringLiteral("Liczba kontrolna rozdziału"), true);
    Ed_AKW1 = pole("Ed_AKW1", "AKW1", QStringLiteral("Suma rozdziału"), true);
    Ed_AKW2 = pole("Ed_AKW2", "AKW2", QStringLiteral("Suma rozdziału"), true);
    wiersz->addWidget(Ed_APAR);
    wiersz->addWidget(Ed_AKW1, 2);
    wiersz->addWidget(Ed_AKW2, 2);
    uklad->addWidget(panel);

    // The manual sums: the stored control number and sums of the current chapter.
    PanelSumReczny = new QFrame(this);
    PanelSumReczny->setObjectName(QStringLiteral("PanelSumReczny"));
    auto *reczny = new QHBoxLayout(PanelSumReczny);
    reczny->setContentsMargins(0, 0, 0, 0);
    reczny->addWidget(new QLabel(QStringLiteral("Liczba kontrolna rozdziału"), PanelSumReczny));
    EdSum_PAR = pole("EdSum_PAR", "PAR", QStringLiteral("Liczba kontrolna rozdziału"), false);
    reczny->addWidget(EdSum_PAR);
    reczny->addWidget(new QLabel(QStringLiteral("Suma rozdziału"), PanelSumReczny));
    EdSum_R1 = pole("EdSum_R1", "KW1", QStringLiteral("Suma rozdziału"), false);
    EdSum_R2 = pole("EdSum_R2", "KW2", QStringLiteral("Suma rozdziału"), false);
    reczny->addWidget(EdSum_R1, 2);
    reczny->addWidget(EdSum_R2, 2);
    RxSpeedButton2 = KontrolkiFormularza::Szybki(this, "RxSpeedButton2", QStringLiteral("="),
                                                 QStringLiteral("Kopiuj wyliczone liczby kontrolne i sumy \r\ndla bieżącego rozdziału"));
    connect(RxSpeedButton2, &QToolButton::clicked, this, [this] { wykonaj("RxSpeedButton2Click", [this] { KopiujWyliczone(); }); });
    reczny->addWidget(RxSpeedButton2);
    PanelSumReczny->setVisible(false);
    uklad->addWidget(PanelSumReczny);
    uWydrukUtils::UstawFormatyPol(*m_tabele->InpRB50SUM, true, 0);
    // A typed manual sum marks the report changed.
    connect(m_tabele->DSInpRB50SUM, &db::DataSource::recordChanged, this, [this](db::Field *f) {
        if (f && m_gotowy && m_sterownik.Zdarzenia() && !m_tabele->Liczy() && m_tabele->InpRB50SUM->isEditing())
            m_sterownikRamki.UstawZmieniony(true);
    });
}

void TfrmInpRB50JB::zbudujMenuDruku()
{
    pozycjaDruku("Podgląd wydruku/wydruk sprawozdania", [this] { DrukujSprawozdanie(false, 0); });
    DrukujBezGroszy = pozycjaDruku("Drukuj zaokrąglając do pełnych złotych", [this] { DrukujSprawozdanie(true, 0); });
    DrukujBezGroszy->setObjectName(QStringLiteral("DrukujBezGroszy"));
    DrukujBezGroszy->setToolTip(QStringLiteral("Podgląd wydruku sprawozdania bez groszy"));
    AkcjaEPodpis = pozycjaDruku("Podgląd wydruku/wydruk sprawozdania e-podpisanego", [this] { DrukujSprawozdanie(false, 1); });
    AkcjaEPodpis->setObjectName(QStringLiteral("ActionPodpis"));
}

// ---- tabs ---------------------------------------------------------------------------------------------------

void TfrmInpRB50JB::zmianaZakladki(int pozycja)
{
    if (pozycja < 0 || m_przelaczanie)
        return;
    const int indeks = PCtrl->tabData(pozycja).toInt();
    if (indeks == m_zakladka)
        return;
    db::MemTable *mem = m_tabele->InpRB50;
    Grid->commitEditor();
    // A row begun and left untouched goes without a question.
    if (mem->state() == db::DataSetState::Insert && !mem->modified())
        mem->cancel();
    if (m_gotowy && mem->isEditing()) {
        bool zostan = false;
        if (ui::dialogs().messageDialog(ui::DialogKind::Error,
                                        QStringLiteral("Nie zakończyłeś edycji pozycji sprawozdania.\r"
                                                       "Czy chcesz zapamiętać pozycję, którą właśnie poprawiałeś?"),
                                        ui::Button::Yes | ui::Button::No)
            == ui::Button::Yes) {
            try {
                ZatwierdzWiersze();
            } catch (const EAbort &) {
                zostan = true;
            } catch (const std::exception &) {
                ZDutils::ObsluzBladKontekst(kontekst("PCtrlChanging"));
                zostan = true;
            }
        } else {
            mem->cancel();
        }
        if (zostan || mem->isEditing()) {
            // A row that cannot be posted keeps its tab.
            m_przelaczanie = true;
            for (int p = 0; p < PCtrl->count(); ++p)
                if (PCtrl->tabData(p).toInt() == m_zakladka)
                    PCtrl->setCurrentIndex(p);
            m_przelaczanie = false;
            return;
        }
    }
    wykonaj("PCtrlChange", [this, indeks] { UstawFiltrZakladki(indeks); });
    Grid->setFocus();
}

void TfrmInpRB50JB::UstawFiltrZakladki(int indeks)
{
    m_zakladka = indeks;
    const ZakladkaRB50 &z = ZakladkiRB50::Zakladka(indeks);
    {
        WylaczoneZdarzenia wylaczone(m_sterownik);
        m_tabele->UstawZakladke(z.SYMBOL, z.KODN);
    }
    if (PCtrl) {
        m_przelaczanie = true;
        for (int p = 0; p < PCtrl->count(); ++p)
            if (PCtrl->tabData(p).toInt() == indeks)
                PCtrl->setCurrentIndex(p);
        m_przelaczanie = false;
    }
    ustawKolumnyZakladki();
    UstawKolumne(QStringLiteral("KOD"));
    OdswiezBiezacyWiersz();
}

void TfrmInpRB50JB::ustawKolumnyZakladki()
{
    if (!Grid || !Grid->dataModel())
        return;
    const ZakladkaRB50 &z = ZakladkiRB50::Zakladka(m_zakladka);
    const db::DataSetModel *model = Grid->dataModel();
    // The A and B tabs have no plan column; the execution is titled "13" there.
    const int kw1 = model->columnOf(QStringLiteral("KW1"));
    if (kw1 >= 0)
        Grid->setColumnHidden(kw1, z.bezPlanu());
    m_tabele->InpRB50->fieldByName(QStringLiteral("KW2")).setDisplayLabel(z.bezPlanu() ? QStringLiteral("13")
                                                                                         : QStringLiteral("14"));
    // The fourth digit of a revenue row is shown from 2004.
    const bool bezCzwartej = z.dochody() && !m_tabele->Od2004();
    const int par4 = model->columnOf(QStringLiteral("PAR4"));
    if (par4 >= 0)
        Grid->setColumnHidden(par4, bezCzwartej);
    const bool kwotyTylkoDoOdczytu = KolumnaTylkoDoOdczytu(QStringLiteral("KW2"));
    ustawTylkoDoOdczytu(QStringLiteral("KW1"), z.bezPlanu() || kwotyTylkoDoOdczytu);
    ustawTylkoDoOdczytu(QStringLiteral("PAR4"), bezCzwartej || KolumnaTylkoDoOdczytu(QStringLiteral("PAR")));
    Ed_AKW1->setVisible(!z.bezPlanu());
    EdSum_R1->setVisible(!z.bezPlanu());
    Grid->viewport()->update();
}

// ---- loading and saving -------------------------------------------------------------------------------------

bool TfrmInpRB50JB::automatyczne() const
{
    db::MemTable *h = m_modul->MemSprawozd;
    return !(h->active() && !h->isEmpty() && tekst(*h, "AutoSum") == QLatin1String("N"));
}

void TfrmInpRB50JB::WczytajDoFormularza()
{
    WylaczoneZdarzenia wylaczone(m_sterownik);
    {
        Zapisywalna wiersze(m_tabele->InpRB50), sumy(m_tabele->InpRB50SUM);
        m_tabele->Wczytaj(*m_modul->MemRB50);
        if (uRTUtilsJB::CzyEdycjaMozliwa())
            m_tabele->PrzeliczSumy(false, automatyczne());
    }
    QString czesc;
    if (db::Query *plan = m_modul->rxqrJBSprawPlan; plan->active() && !plan->isEmpty())
        czesc = tekst(*plan, "CZBNazwa");
    if (EdNazwaCzB)
        EdNazwaCzB->setText(czesc);
    // The sum mode of the version.
    if (RxSwitch1) {
        m_przelaczanie = true;
        RxSwitch1->setChecked(!automatyczne());
        RxSwitch1->setToolTip(automatyczne() ? QStringLiteral("Sumuj ręcznie") : QStringLiteral("Sumuj automatycznie"));
        PanelSumReczny->setVisible(!automatyczne());
        m_przelaczanie = false;
    }
}

void TfrmInpRB50JB::ZapiszZFormularza()
{
    ZatwierdzWiersze();
    m_tabele->Zapisz(*m_modul->MemRB50);
}

void TfrmInpRB50JB::ZatwierdzWiersze()
{
    db::MemTable *sumy = m_tabele->InpRB50SUM;
    if (sumy->isEditing())
        sumy->post();
    TfrmInpKlasyfikacji::ZatwierdzWiersze();
}

void TfrmInpRB50JB::PrzeliczWszystkieSumy()
{
    ZatwierdzWiersze();
    m_tabele->PrzeliczSumy(false, automatyczne());
    ZapiszZFormularza();
}

void TfrmInpRB50JB::PrzeliczIZapisz()
{
    // Only the form's own open report, editable and not a look at the
    // import buffer, is recounted and written when it is shown.
    if (m_sterownik.ZBufora() || !m_sterownik.Edytowalny() || !m_sterownik.WersjaOtwarta() || !uRTUtilsJB::CzyEdycjaMozliwa())
        return;
    m_tabele->PrzeliczSumy(true, automatyczne());
    m_sterownikRamki.UstawZmieniony(true);
    m_sterownikRamki.ZapiszWszystko();
}

void TfrmInpRB50JB::poWczytaniuWersji()
{
    WczytajDoFormularza();
    UstawFiltrZakladki(m_zakladka);
}

void TfrmInpRB50JB::zastosujStanWlasny(const StanFormularzaKlasyfikacji &stan)
{
    m_tabele->InpRB50SUM->setReadOnly(stan.WierszeTylkoDoOdczytu);
    RxSwitch1->setEnabled(stan.PrzelaczSumAktywny && stan.Edycja);
    for (QLineEdit *e : {EdSum_PAR, EdSum_R1, EdSum_R2})
        e->setReadOnly(stan.WierszeTylkoDoOdczytu);
    RxSpeedButton2->setEnabled(!stan.WierszeTylkoDoOdczytu);
    ustawKolumnyZakladki();
}

// ---- sums ---------------------------------------------------------------------------------------------------------

void TfrmInpRB50JB::UstawSumowanieReczne(bool reczne)
{
    const bool wykonano = m_sterownik.UstawSumowanieReczne(reczne);
    m_przelaczanie = true;
    RxSwitch1->setChecked(wykonano ? reczne : !reczne);
    m_przelaczanie = false;
    const bool r = !automatyczne();
    RxSwitch1->setToolTip(r ? QStringLiteral("Sumuj automatycznie") : QStringLiteral("Sumuj ręcznie"));
    PanelSumReczny->setVisible(r);
    OdswiezBiezacyWiersz();
}

void TfrmInpRB50JB::KopiujWyliczone()
{
    pokazPodsumowanie();
    m_tabele->KopiujWyliczone();
    m_sterownikRamki.UstawZmieniony(true);
}

void TfrmInpRB50JB::PrzeliczSumeRozdzialu()
{
    db::MemTable *mem = m_tabele->InpRB50;
    if (!m_gotowy || !m_sterownik.Zdarzenia() || m_tabele->Liczy() || Lista->isVisible() || mem->isEmpty()
        || mem->isEditing() || Grid->readOnly() || !m_sterownik.WersjaOtwarta())
        return;
    const QString dzial = tekst(*mem, "DZIAL"), rozdzial = tekst(*mem, "ROZDZIAL");
    if (dzial.isEmpty() || rozdzial.isEmpty() || tekst(*mem, "PAR").isEmpty()
        || (m_tabele->ZCzwartaCyfra(m_tabele->Symbol()) && tekst(*mem, "PAR4").isEmpty()))
        return;
    m_tabele->PrzeliczRozdzial(dzial, rozdzial, automatyczne());
}

void TfrmInpRB50JB::ZmianaWiersza()
{
    PrzeliczSumeRozdzialu();
    TfrmInpKlasyfikacji::ZmianaWiersza();
}

void TfrmInpRB50JB::pokazPodsumowanie()
{
    db::MemTable *mem = m_tabele->InpRB50;
    const bool jest = mem->active() && !mem->isEmpty()
        && m_tabele->DoSumy(m_tabele->Symbol(), m_tabele->Poziom(), tekst(*mem, "DZIAL"), tekst(*mem, "ROZDZIAL"));
    for (QLineEdit *e : {Ed_APAR, Ed_AKW1, Ed_AKW2, EdSum_PAR, EdSum_R1, EdSum_R2})
        if (e) {
            e->setEnabled(jest);
            if (!jest)
                e->clear();
        }
}

bool TfrmInpRB50JB::kolumnaKlasyfikacji(const QString &pole) const
{
    // KOD is typed freely: it is left like a code, never checked.
    return pole.compare(QLatin1String("KOD"), Qt::CaseInsensitive) == 0 || TfrmInpKlasyfikacji::kolumnaKlasyfikacji(pole);
}

bool TfrmInpRB50JB::poWyjsciuZKolumny(const QString &pole, bool wynik)
{
    if (pole.compare(QLatin1String("KOD"), Qt::CaseInsensitive) == 0)
        return true;
    return wynik;
}

void TfrmInpRB50JB::podlaczZdarzenia()
{
    const bool podlaczone = m_podlaczone;
    TfrmInpKlasyfikacji::podlaczZdarzenia();
    if (podlaczone)
        return;
    // After a cancelled or deleted row the cursor stands in the section column, as on a new row.
    db::MemTable &mem = *Wiersze();
    for (auto *zdarzenie : {&mem.afterCancel, &mem.afterDelete}) {
        auto wspolne = *zdarzenie;
        *zdarzenie = [this, wspolne](db::DataSet &ds) {
            if (wspolne)
                wspolne(ds);
            const int dzial = indeksKolumny(QStringLiteral("DZIAL"));
            if (m_sterownik.Zdarzenia() && dzial >= 0 && m_komorki->kolumna() < dzial)
                m_komorki->doKolumny(dzial);
        };
    }
}

void TfrmInpRB50JB::przyNowymWierszu()
{
    // A new row starts in the section column: KOD is keyed when the user goes back to it.
    const int dzial = indeksKolumny(QStringLiteral("DZIAL"));
    if (dzial < 0)
        return;
    if (m_komorki->kolumna() < dzial)
        m_komorki->doKolumny(dzial);
    // Enter past the last column begins the row in the first column: it moves on once the row is there.
    QMetaObject::invokeMethod(
        this,
        [this, dzial] {
            db::MemTable *mem = Wiersze();
            if (mem->state() != db::DataSetState::Insert || m_komorki->kolumna() >= dzial || !tekst(*mem, "KOD").isEmpty())
                return;
            m_komorki->doKolumny(dzial);
            if (m_widok)
                m_widok->Synchronizuj();
        },
        Qt::QueuedConnection);
}

void TfrmInpRB50JB::wartosciNowegoWiersza(db::DataSet &ds)
{
    const ZakladkaRB50 &z = ZakladkiRB50::Zakladka(m_zakladka);
    ds.fieldByName(QStringLiteral("SYMBOL")).setValue(z.SYMBOL);
    ds.fieldByName(QStringLiteral("KODN")).setValue(z.KODN);
    ds.fieldByName(QStringLiteral("STATUS")).setValue(QStringLiteral("0"));
    ds.fieldByName(QStringLiteral("KW1")).setValue(0.0);
    ds.fieldByName(QStringLiteral("KW2")).setValue(0.0);
    if (z.dochody() && !m_tabele->Od2004())
        ds.fieldByName(QStringLiteral("PAR4")).setValue(QStringLiteral("0"));
}

// ---- printouts ---------------------------------------------------------------------------------------------------

void TfrmInpRB50JB::DrukujSprawozdanie(bool zaokraglony, int wariant)
{
    wykonaj(zaokraglony ? "DrukujBezGroszyClick" : wariant == 1 ? "ActionPodpisExecute" : "tbtnDrukujClick",
            [this, zaokraglony, wariant] {
                using W = SzablonyRB50::Wariant;
                const QDate koniec = koniecOkresu();
                const QString obiekt = SzablonyRB50::Szablon(koniec, zaokraglony ? W::Zaokraglony : wariant == 1 ? W::EPodpis : W::Zwykly);
                const QString glowny = SzablonyRB50::Szablon(koniec, W::Zwykly);
                m_zaokraglony = zaokraglony;
                struct Przywroc {
                    bool &z;
                    ~Przywroc() { z = false; }
                } przywroc{m_zaokraglony};
                const auto pokaz = [this] { pokazWydruk(); };
                if (wariant == 1)
                    m_sterownik.DrukujEPodpis(frReport1, obiekt, glowny, pokaz);
                else
                    m_sterownik.DrukujSzablonem(frReport1, obiekt, glowny, pokaz);
            });
}

void TfrmInpRB50JB::przygotujWydruk()
{
    db::MemTable *h = m_modul->MemSprawozd;
    db::Database *baza = m_modul->BazaSprawozdan();
    if (baza && h->active() && !h->isEmpty()) {
        WydrukRB50::Parametry p;
        p.IDSPRAW = h->fieldByName(QStringLiteral("IDSPRAW")).asInteger();
        const bool miasto = m_modul->Kontekst().TYPJST.trimmed().toUpper() == QLatin1String("M");
        p.miastoNaPrawachPowiatu = miasto;
        p.KODN = miasto ? QStringLiteral("G") : m_tabele->Poziom();
        p.zaokraglony = m_zaokraglony;
        p.sumowanieReczne = !automatyczne();
        p.bufor = m_modul->TrybBufora;
        p.BUF_ID = m_modul->BufId;
        const bool uwagi = WydrukRB50::UstawZbiory(frReport1.Silnik, *baza, p, h);
        WydrukRB50::UstawStrony(frReport1.Silnik.szablon(), miasto, uwagi);
    }
    TfrmInpKlasyfikacji::przygotujWydruk();
}

void TfrmInpRB50JB::pokazPodglad()
{
    ZDutils::DrukujRaport(frReport1, 2, 1, true);
}

// ---- xlsx ------------------------------------------------------------------------------------------------------------

QString TfrmInpRB50JB::EksportujXlsx()
{
    ZatwierdzWiersze();
    db::MemTable *h = m_modul->MemSprawozd;
    if (!h->active() || h->isEmpty())
        return {};
    ui::BusyCursor klepsydra;
    const KontekstSesji k = m_modul->Kontekst();
    QString nazwa;
    m_modul->NazwaJednostki(k.ID_JB, nazwa);
    TEksportXlsx xlsx;
    xlsx.Begin(SzablonXlsx.isEmpty() ? TEksportXlsx::SzablonProgramu() : SzablonXlsx,
               QCoreApplication::applicationDirPath() + QLatin1Char('/') + kTyp + k.ROK
                   + QString::number(h->fieldByName(QStringLiteral("ID_JB")).asInteger()));
    try {
        WylaczoneZdarzenia wylaczone(m_sterownik);
        ArkuszRB50::Zapisz(xlsx, nazwa, EksportXlsxSprawozdania::MetrykaModulu(*m_modul), *m_tabele,
                           ZakladkiRB50::Widoczne(k.TYPJST));
    } catch (...) {
        xlsx.Finish();
        throw;
    }
    klepsydra.restore();
    const QString plik = xlsx.Finish();
    UstawFiltrZakladki(m_zakladka);
    return plik;
}

QString TfrmInpRB50JB::EksportXlsxWszystkie()
{
    db::MemTable *h = m_modul->MemSprawozd;
    db::Query *plan = m_modul->rxqrJBSprawPlan;
    if (!h->active() || h->isEmpty() || !m_modul->BazaSlownikow() || !plan->active() || plan->isEmpty())
        return {};
    // Other units' reports pass through the tables: what was typed is written first.
    m_sterownikRamki.ZapiszWszystko();
    const int IDSPRAW = h->fieldByName(QStringLiteral("IDSPRAW")).asInteger();
    const QString VAL1 = tekst(*plan, "VAL1");
    const bool zmieniony = m_sterownikRamki.Zmieniony();
    const KontekstSesji k = m_modul->Kontekst();
    const QVector<int> zakladki = ZakladkiRB50::Widoczne(k.TYPJST);
    EksportXlsxSprawozdania::Jednostki j = EksportXlsxSprawozdania::JednostkiModulu(*m_modul, kTyp);
    j.arkusz = [this, &zakladki](TEksportXlsx &xlsx, const QString &nazwa, const MetrykaSprawozdania &metryka) {
        m_tabele->Wczytaj(*m_modul->MemRB50);
        ArkuszRB50::Zapisz(xlsx, nazwa, metryka, *m_tabele, zakladki);
    };
    j.przywroc = [this, IDSPRAW] {
        m_modul->OtworzWersje(kTyp, 0);
        if (db::MemTable *n = m_modul->MemSprawozd; n->active() && !n->isEmpty())
            n->locate(QStringLiteral("IDSPRAW"), IDSPRAW);
        m_modul->WczytajBiezace(kTyp);
    };
    QString plik;
    {
        WylaczoneZdarzenia wylaczone(m_sterownik);
        Zapisywalna mem(m_modul->MemRB50), wiersze(m_tabele->InpRB50), sumy(m_tabele->InpRB50SUM);
        ui::BusyCursor klepsydra;
        plik = EksportXlsxSprawozdania::EksportXlsxPlanu(*m_modul->BazaSlownikow(), k.okres(), kTyp, VAL1,
                                                         QCoreApplication::applicationDirPath(),
                                                         SzablonXlsx.isEmpty() ? TEksportXlsx::SzablonProgramu() : SzablonXlsx,
                                                         j);
    }
    // The form's own report again, as stored: nothing of it is written here.
    WczytajDoFormularza();
    UstawFiltrZakladki(m_zakladka);
    m_sterownikRamki.OznaczZmiane(zmieniony);
    m_sterownikRamki.OdswiezStan();
    return plik;
}

// ---- the opener -----------------------------------------------------------------------------------------------------

namespace InpRB50JB {

void OtworzSprawozdanie(bool zBufora, int podtyp, int idBufora)
{
    const KontekstSesji k = KontekstRodzinyRB();
    auto wiersze = []() -> db::MemTable * {
        TdtmSprawJB_RB *m = dtmSprawJB_RB();
        return m ? m->MemRB50 : nullptr;
    };
    auto forma = [zBufora, k](SesjaSprawozdania &sesja, OtwarcieKlasyfikacji &o) -> std::unique_ptr<TfrmInpKlasyfikacji> {
        TdtmSprawJB_RB &m = OtwarcieFormularza::ModulRodziny<TdtmSprawJB_RB>(sesja.Modul());
        if (ZakladkiRB50::Widoczne(k.TYPJST).isEmpty())
            throw EAbort();
        o.grupa = k.JednostkaGrupowa();
        // A unit group's open report is rebuilt from its members' reports, without a question.
        db::MemTable *h = m.MemSprawozd;
        if (!zBufora && o.grupa && h->active() && !h->isEmpty()
            && !NaglowkiSprawozdan::Zatwierdzona(h->fieldByName(QStringLiteral("DATAZAK")).asDate())) {
            if (m.BuildCollectiveRb50())
                m.WczytajBiezace(kTyp);
            else
                ui::dialogs().messageDialog(ui::DialogKind::Error, m.OstatniBlad(), ui::Button::Ok);
        }
        m.WlaczNazwyPlanu();
        return std::make_unique<TfrmInpRB50JB>(sesja);
    };
    OtwarcieFormularza::Parametry p = OtwarcieKlasyfikacji::Parametry(kTyp, zBufora, idBufora, 0, k, wiersze, forma);
    p.podtyp = podtyp;
    p.poZamknieciu = [](TdtmSprawJB &m) { m.WylaczNazwyPlanu(); };
    OtwarcieFormularza::Otworz(p);
}

} // namespace InpRB50JB
