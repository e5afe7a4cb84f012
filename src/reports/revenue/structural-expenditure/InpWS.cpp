#include "reports/revenue/structural-expenditure/InpWS.h"

#include "core/Konfiguracja.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/framework/formularz/uWydrukUtils.h"
#include "core/ui/PokazModalnie.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/ZDutils/Pomocnicze.h"
#include "reports/framework/drzewo/FormularzDrzewa.h"
#include "reports/framework/drzewo/OtwarcieDrzewa.h"
#include "reports/framework/drzewo/KlawiszeDrzewa.h"
#include "reports/framework/drzewo/KolumnyDrzewa.h"
#include "reports/framework/drzewo/NawigacjaDrzewa.h"
#include "reports/framework/drzewo/WyroznienieDrzewa.h"
#include "reports/framework/druk/AdresaciJB.h"
#include "reports/framework/druk/DrukujRaport.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/TfrmAdresat.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/formularz/EksportXlsxSprawozdania.h"
#include "reports/framework/formularz/KontrolkiFormularza.h"
#include "reports/framework/formularz/OtwarcieFormularza.h"
#include "reports/framework/formularz/TZapiszKursor.h"
#include "reports/framework/formularz/uXlsx.h"
#include "reports/framework/ZakresSum.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "reports/revenue/structural-expenditure/dmSprawJB_WS.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/db/Statement.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "platform/dbui/FieldBinder.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

const QString kTypWS = QStringLiteral("WS");

// The fixed parents of the form before 2008, in the order they are summed
// (deepest first), and the one position shown bold besides them.
const QVector<QVariant> &StaleSumy2004()
{
    static const QVector<QVariant> sumy = {69, 74, 83, 98, 107, 113, 121, 126, 138, 152,
                                           157, 161, 168, 175, 68, 131, 137, 174, 181};
    return sumy;
}

// Holds a flag set for a scope and puts its old value back.
class Wstrzymanie {
public:
    explicit Wstrzymanie(bool &flaga, bool wartosc = true) : m_flaga(flaga), m_poprzednio(flaga) { m_flaga = wartosc; }
    ~Wstrzymanie() { m_flaga = m_poprzednio; }
    Wstrzymanie(const Wstrzymanie &) = delete;
    Wstrzymanie &operator=(const Wstrzymanie &) = delete;

private:
    bool &m_flaga;
    bool m_poprzednio;
};

} // namespace

TfrmInpWS::TfrmInpWS(SesjaSprawozdania &sesja, QWidget *wlasciciel) : TFrmInpJB(sesja, wlasciciel)
{
    setObjectName(QStringLiteral("frmInpWS"));
    m_modul = qobject_cast<TdtmSprawJB_WS *>(sesja.Modul());
    if (!m_modul)
        throw EAbstractError(QStringLiteral("Nie otwarto sprawozdania Rb-WS."));
    Sterownik().TypSprawozdania = kTypWS;
    Sterownik().ModulSprawozdania = m_modul;
    for (db::MemTable *m : {m_modul->MemWS, m_modul->MemWSR}) {
        m->fieldByName(QStringLiteral("LP")).setDisplayLabel(QStringLiteral("L.p."));
        m->fieldByName(QStringLiteral("NAZWA")).setDisplayLabel(QStringLiteral("Klasyfikacja wydatków strukturalnych"));
        m->fieldByName(QStringLiteral("LP")).setReadOnly(true);
        m->fieldByName(QStringLiteral("NAZWA")).setReadOnly(true);
        for (const char *n : {"PREV", "CURR"}) {
            m->fieldByName(QString::fromLatin1(n)).setMinValue(QVariant());
            m->fieldByName(QString::fromLatin1(n)).setMaxValue(QVariant());
        }
    }
    // The amounts typed within what their columns keep; the rounded copy,
    // only shown, takes them as they are.
    ZakresSum::Ogranicz(*m_modul->MemWS, {QStringLiteral("PREV"), QStringLiteral("CURR")});
    m_widok = std::make_unique<drzewo::WidokZaokraglony>(*m_modul->MemWS, *m_modul->MemWSR,
                                                         QStringList{QStringLiteral("CURR")});
    m_widok->UstawSumy(&Sumy);
    m_grupa = m_modul->JednostkaJestGrupa();
    zbuduj();
    drzewo::UstawRamke(*this, QStringLiteral("TfrmInpWS.BtnViewClick"));
    // Its verification fills the error list and shows no result window.
    Sterownik().PokazujWynikWeryfikacji = false;
    UstawZrodloWierszy(m_modul->SrcWS);
    PrzygotujSumy();
    m_modul->PoZapisieWiersza = [this] { WstawSumyAuto(); };
    // A version loaded (the chooser, a correction, another unit's export):
    // the sums of its positions, the rounded copy of its rows.
    connect(m_modul->MemWS, &db::DataSet::dataSetChanged, this, [this] {
        if (m_wlasnaZmiana)
            return;
        Wstrzymanie w(m_wlasnaZmiana);
        PrzygotujSumy();
        m_widok->Odswiez();
        pokazParametr();
    });
    // The buttons' state from the start: the opener may fill a group's report before the form shows.
    Sterownik().Uprawnienia = Sterownik().UstalUprawnienia();
    Sterownik().OdswiezStan();
    m_modul->MemWS->first();
}

TfrmInpWS::~TfrmInpWS()
{
    if (m_modul) {
        m_modul->PoZapisieWiersza = nullptr;
        m_modul->SumyWstrzymane = true;
        disconnect(m_modul->MemWS, nullptr, this, nullptr);
    }
}

void TfrmInpWS::zbuduj()
{
    setWindowTitle(QStringLiteral("Rb-WS roczne sprawozdanie o wydatkach strukturalnych"));
    resize(820, 560);
    GridWS = new db::DataGrid(m_modul->SrcWS, this);
    GridWS->setObjectName(QStringLiteral("GridWS"));
    GridWS->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridWS->setSelectionMode(QAbstractItemView::SingleSelection);
    GridWS->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    new drzewo::WyroznienieDrzewa(GridWS, Sumy, {QStringLiteral("CURR")});
    auto *klawisze = new drzewo::KlawiszeDrzewa(GridWS, Sumy, true);
    klawisze->kontekst = [this] {
        return uWydrukUtils::KontekstSprawozdania(Sesja().Modul(), uWydrukUtils::Dziesietne(false));
    };
    Obszar->addWidget(GridWS, 1);
    ustawKolumny();

    // The memo panel: the report's parameter, the representation and the form's own buttons.
    auto *parametr = new QHBoxLayout;
    auto *panel = new QHBoxLayout;
    const drzewo::PanelDrzewa p = drzewo::UtworzPanel(this, QStringLiteral("TfrmInpWS"), [this] { EksportXlsx(); },
                                                      [this] { EksportXlsxWszystkie(); });
    RoundCombo = p.RoundCombo;
    EPodpisDrukButton = p.EPodpisDrukButton;
    btnXlsx = p.btnXlsx;
    panel->addWidget(RoundCombo);
    panel->addStretch();
    edNazwa = new QLineEdit(this);
    edNazwa->setObjectName(QStringLiteral("edNazwa"));
    edNazwa->setReadOnly(true);
    edNazwa->setFocusPolicy(Qt::NoFocus);
    // The parameter's text is read from its beginning.
    connect(edNazwa, &QLineEdit::textChanged, edNazwa, [this] { edNazwa->setCursorPosition(0); });
    edWartosc = new QLineEdit(this);
    edWartosc->setObjectName(QStringLiteral("edWartosc"));
    edWartosc->setMaximumWidth(90);
    // A number of reports: digits only.
    edWartosc->setValidator(new QIntValidator(0, 999999, edWartosc));
    m_zrodloParametru = new db::DataSource(this, m_modul->MemSprawozdparams);
    auto *binder = new db::FieldBinder(m_zrodloParametru, this);
    binder->bind(edNazwa, QStringLiteral("OPIS"));
    binder->bind(edWartosc, QStringLiteral("WARTOSC"));
    parametr->addWidget(edNazwa, 1);
    parametr->addWidget(edWartosc);

    BtnGrupSum = new QPushButton(QStringLiteral("Sumy z JB grupy"), this);
    BtnGrupSum->setObjectName(QStringLiteral("BtnGrupSum"));
    BtnGrupSum->setToolTip(QStringLiteral("Oblicz i wstaw w odpowiednie pola sumy kwot z jednostek budżetowych wchodzących "
                                          "w skład grupy"));
    BtnGrupSum->setAutoDefault(false);
    // The sums of this form are always automatic: the hand-summing switch and
    // its button stay hidden; the button is the entry of the recomputation.
    btnSumujRecznie = new QPushButton(QStringLiteral("Sumuj\nręcznie"), this);
    btnSumujRecznie->setObjectName(QStringLiteral("btnSumujRecznie"));
    btnSumujRecznie->setCheckable(true);
    btnSumujRecznie->setAutoDefault(false);
    btnSumujRecznie->hide();
    btnWstawSumyAuto = new QPushButton(QStringLiteral("Oblicz\nsumy"), this);
    btnWstawSumyAuto->setObjectName(QStringLiteral("btnWstawSumyAuto"));
    btnWstawSumyAuto->setToolTip(QStringLiteral("Wstaw sumy obliczone automatycznie"));
    btnWstawSumyAuto->setAutoDefault(false);
    btnWstawSumyAuto->setEnabled(false);
    btnWstawSumyAuto->hide();
    panel->addWidget(btnSumujRecznie);
    panel->addWidget(btnWstawSumyAuto);
    connect(btnWstawSumyAuto, &QPushButton::clicked, this, [this] { akcja("TfrmInpWS.btnWstawSumyAutoClick", [this] { WstawSumyAuto(); }); });
    panel->addWidget(BtnGrupSum);
    panel->addWidget(EPodpisDrukButton);
    panel->addWidget(btnXlsx);
    Obszar->addLayout(parametr);
    Obszar->addLayout(panel);

    connect(RoundCombo, &QComboBox::activated, this, [this](int i) { RoundComboChange(i); });
    connect(BtnGrupSum, &QPushButton::clicked, this, [this] { BtnGrupSumClick(); });
    connect(EPodpisDrukButton, &QToolButton::clicked, this, [this] { akcja("TfrmInpWS.ActionPodpisExecute", [this] { Drukuj(1); }); });
    pokazParametr();
}

void TfrmInpWS::ustawKolumny()
{
    // "L.p.", the position's name and the amount, in that order.
    drzewo::PokazKolumny(GridWS, {{QStringLiteral("LP"), 45}, {QStringLiteral("NAZWA"), 0}, {QStringLiteral("CURR"), 150}});
}

void TfrmInpWS::pokazParametr()
{
    db::MemTable *p = m_modul->MemSprawozdparams;
    if (p->active())
        p->locate(QStringLiteral("NAZWA"), TdtmSprawJB_WS::NazwaParametru());
}

void TfrmInpWS::akcja(const char *kontekst, const std::function<void()> &f)
{
    try {
        f();
    } catch (const EAbort &) {
        // The silent abort: the user chose to stop or was told already.
    } catch (const std::exception &) {
        ZDutils::ObsluzBladKontekst(QString::fromLatin1(kontekst));
    }
}

db::DataSet *TfrmInpWS::DaneSiatki() const
{
    return &m_widok->Pokazywane();
}

// ---- sums -------------------------------------------------------------------------------------------

void TfrmInpWS::PrzygotujSumy()
{
    const QDate koniec = m_modul->Kontekst().DKON;
    if (koniec.isValid() && koniec < QDate(2008, 1, 1)) {
        Sumy.UstawStale(StaleSumy2004(), {173});
        return;
    }
    Sumy.PrzygotujSumy(*m_modul->MemWS);
    if (!Sumy.Ostrzezenie().isEmpty() && Sumy.Ostrzezenie() != m_ostrzezenieSum) {
        m_ostrzezenieSum = Sumy.Ostrzezenie();
        // Told from the event loop: the sums are prepared while rows are loaded or the form is made.
        QMetaObject::invokeMethod(
            this, [tekst = m_ostrzezenieSum] { ui::dialogs().messageDialog(ui::DialogKind::Warning, tekst, ui::Button::Ok); },
            Qt::QueuedConnection);
    }
}

void TfrmInpWS::WstawSumyAuto()
{
    Wstrzymanie w(m_wlasnaZmiana);
    try {
        Sumy.WstawSumy(*DaneSiatki(), &m_odmowaSum);
        // A parent past the range of its cell: told once while it stays so
        // (a save tells it itself, as its refusal), from the event loop.
        if (m_sumyPozaZakresem.DoPowiedzenia(m_odmowaSum) && !Sterownik().Zapisywanie())
            QMetaObject::invokeMethod(
                this, [o = m_odmowaSum] { ui::dialogs().messageDialog(ui::DialogKind::Error, o, ui::Button::Ok); },
                Qt::QueuedConnection);
    } catch (const EAbort &) {
        // The silent abort: the user chose to stop or was told already.
    } catch (const std::exception &) {
        ZDutils::ObsluzBlad(QStringLiteral("TfrmInpWS.WstawSumeAuto(tds,iParent)"),
                            QStringLiteral("Błąd w trakcie obliczania sum automatycznych."), true, QString(), true);
    }
}

// ---- representations --------------------------------------------------------------------------------

void TfrmInpWS::RoundComboChange(int indeks)
{
    akcja("TfrmInpWS.RoundComboChange", [this, indeks] {
        ZatwierdzEdycje(false);
        Wstrzymanie sumy(m_modul->SumyWstrzymane);
        Wstrzymanie wlasna(m_wlasnaZmiana);
        const auto r = static_cast<drzewo::Reprezentacja>(qBound(0, indeks, 2));
        m_widok->Wybierz(r);
        GridWS->setDataSource(m_widok->Zaokraglona() ? m_modul->SrcWSR : m_modul->SrcWS);
        ustawKolumny();
        drzewo::NawigacjaDrzewa::DoPierwszego(*DaneSiatki(), Sumy);
        GridWS->setFocus();
    });
    if (RoundCombo->currentIndex() != int(m_widok->Biezaca()))
        RoundCombo->setCurrentIndex(int(m_widok->Biezaca()));
}

// ---- group sums ----------------------------------------------------------------------------------------

void TfrmInpWS::BtnGrupSumClick()
{
    akcja("TfrmInpWS.BtnGrupSumClick", [this] {
        const StanPrzyciskowInpJB &s = Sterownik().Stan();
        if (!m_grupa || !s.ZatwierdzWidoczny || !s.ZatwierdzAktywny)
            return;
        ZatwierdzEdycje(false);
        if (ui::dialogs().messageDialog(ui::DialogKind::Confirmation,
                                        QStringLiteral("Czy uzupełnić sprawozdanie sumami wartości pochodzącymi\r"
                                                       "z jednostek budżetowych wchodzących w skład grupy?"),
                                        ui::Button::Yes | ui::Button::No, ui::Button::No)
            != ui::Button::Yes)
            return;
        bool wypelnione = false;
        {
            TZapiszKursor kursor;
            kursor.Czekaj();
            Wstrzymanie wlasna(m_wlasnaZmiana);
            wypelnione = m_modul->GrupSumuj();
            // The parents from the filled children, then the view shown.
            try {
                Sumy.WstawSumy(*m_modul->MemWS);
            } catch (const std::exception &) {
                ZDutils::ObsluzBlad(QStringLiteral("TfrmInpWS.WstawSumeAuto(tds,iParent)"),
                                    QStringLiteral("Błąd w trakcie obliczania sum automatycznych."), true, QString(), true);
            }
            m_widok->Odswiez();
        }
        if (wypelnione)
            ui::dialogs().messageDialog(ui::DialogKind::Information,
                                        QStringLiteral("Wstawiono w odpowiednie pola sumy kwot z jednostek\r\n"
                                                       "budżetowych wchodzących w skład grupy."),
                                        ui::Button::Ok);
    });
}

// ---- the frame's hooks -----------------------------------------------------------------------------------

void TfrmInpWS::ZatwierdzEdycje(bool zUwag)
{
    if (GridWS && GridWS->dataSource() == m_modul->SrcWS && !GridWS->commitEditor())
        throw EAbort();
    uRTUtilsJB::ZapiszRekord(m_modul->MemWS, true, false);
    uRTUtilsJB::ZapiszRekord(m_modul->MemSprawozdparams, true, false);
    // A remark is written into the exact rows: in a rounded view to the
    // position the user stands on there.
    if (zUwag && m_widok->Zaokraglona() && !m_modul->MemWSR->isEmpty())
        m_modul->MemWS->locate(QStringLiteral("ID_S_SPRPO"), m_modul->MemWSR->fieldByName(QStringLiteral("ID_S_SPRPO")).value());
}

QString TfrmInpWS::SumyDoZapisu()
{
    if (!m_modul || m_modul->SumyWstrzymane)
        return {};
    Wstrzymanie w(m_wlasnaZmiana);
    Sumy.WstawSumy(*m_modul->MemWS, &m_odmowaSum);
    m_sumyPozaZakresem.DoPowiedzenia(m_odmowaSum);
    return m_odmowaSum;
}

void TfrmInpWS::PrzedZapisem()
{
    uRTUtilsJB::ZapiszRekord(m_modul->MemSprawozdparams, true, false);
}

void TfrmInpWS::WstrzymajKontrolki()
{
    TFrmInpJB::WstrzymajKontrolki();
    m_modul->MemWS->disableControls();
    m_modul->MemWSR->disableControls();
}

void TfrmInpWS::WznowKontrolki()
{
    m_modul->MemWSR->enableControls();
    m_modul->MemWS->enableControls();
    TFrmInpJB::WznowKontrolki();
}

void TfrmInpWS::PoPokazaniu()
{
    drzewo::NawigacjaDrzewa::OminSumy(*DaneSiatki(), Sumy, true);
    GridWS->setFocus();
    // The amounts are checked while the report is being typed (not in the import buffer).
    if (TdtmInpJB *inp = Sesja().Wprowadzanie(); inp && !Sterownik().ZBufora)
        inp->KontrolaLiczb = true;
}

void TfrmInpWS::ustawEdycje()
{
    // The grid is editable while the version is open and the user may change it;
    // only then a posted amount refreshes the sums.
    const bool edytowalne = Sterownik().WersjaOtwartaIEdytowalna();
    GridWS->setReadOnly(!edytowalne);
    edWartosc->setReadOnly(!edytowalne);
    m_modul->SumyWstrzymane = !edytowalne;
}

void TfrmInpWS::PokazStanWeryfikacji(StanPrzyciskowInpJB &stan)
{
    drzewo::UprawnieniaPrzyciskow(Sterownik(), stan);
    const bool bufor = Sterownik().ZBufora;
    BtnGrupSum->setVisible(!bufor);
    BtnGrupSum->setEnabled(stan.ZatwierdzAktywny && m_grupa);
    btnXlsx->setVisible(Konfiguracja().EksportXlsx);
    EPodpisDrukButton->setVisible(true);
    EPodpisDrukButton->setEnabled(Konfiguracja().Podpis == 0);
    TFrmInpJB::PokazStanWeryfikacji(stan);
    ustawEdycje();
}

// ---- printing ---------------------------------------------------------------------------------------

QString TfrmInpWS::NazwaSzablonu(int wariant)
{
    return wariant == 1 ? QStringLiteral("jb_frSprWS_epodpis.frf") : QStringLiteral("jb_frSprWS.frf");
}

void TfrmInpWS::BtnViewClick()
{
    Drukuj(0);
}

void TfrmInpWS::Drukuj(int wariant)
{
    // The template of the period; a missing file has told the user already.
    const KontekstSesji k = m_modul->Kontekst();
    if (!frReport1.WczytajWydruk(SzablonyWydrukow::PlikSzablonu(NazwaSzablonu(wariant), k.ROK, k.OKRES)))
        return;
    // Saved, controls held, PrzygotujWydruk and UruchomWydruk: the frame's print action.
    DrukPodgladAkcja();
}

bool TfrmInpWS::CzySaUwagi() const
{
    const db::MemTable *ws = m_modul->MemWS;
    const db::Field *uwagi = ws->findField(QStringLiteral("UWAGI"));
    if (!ws->active() || !uwagi)
        return false;
    for (int w = 0; w < ws->recordCount(); ++w)
        if (!ws->rowValue(w, uwagi->index()).toString().trimmed().isEmpty())
            return true;
    return false;
}

void TfrmInpWS::PrzygotujWydruk()
{
    // The rows as the grid shows them (rounded in a rounded view), each with
    // its sum and bold marks; the rows with a remark; the header; the
    // dictionary's positions of the period.
    druk::ZbiorDanych uwagi(drzewo::KolumnyWierszy(*DaneSiatki()));
    frReport1.Silnik.ustawZbior(QStringLiteral("frWS"), drzewo::ZbiorWierszy(*DaneSiatki(), Sumy, &uwagi));
    frReport1.Silnik.ustawZbior(QStringLiteral("frWSUwagi"), uwagi);
    frReport1.Silnik.ustawZbior(QStringLiteral("frSpraw"), dmDrukJB::ZbiorRekordu(*m_modul->MemSprawozd));

    // The report's parameters (the number of unit reports with its description).
    const db::MemTable *p = m_modul->MemSprawozdparams;
    druk::ZbiorDanych parametry({QStringLiteral("NAZWA"), QStringLiteral("WARTOSC"), QStringLiteral("OPIS")});
    if (p->active())
        for (int w = 0; w < p->recordCount(); ++w)
            parametry.dodajWiersz({p->rowValue(w, p->fieldByName(QStringLiteral("NAZWA")).index()),
                                   p->rowValue(w, p->fieldByName(QStringLiteral("WARTOSC")).index()),
                                   p->rowValue(w, p->fieldByName(QStringLiteral("OPIS")).index())});
    frReport1.Silnik.ustawZbior(QStringLiteral("frParametry"), parametry);

    const KontekstSesji k = m_modul->Kontekst();
    if (k.DB_JB) {
        db::Statement st(*k.DB_JB, QStringLiteral("SELECT * FROM S_SPRPOZ WHERE TYPSPR = 'WS' AND DPOCZ <= :DPOCZ AND "
                                                  "DKON >= :DKON ORDER BY KOLEJ"));
        st.bind(QStringLiteral("DPOCZ"), k.DPOCZ);
        st.bind(QStringLiteral("DKON"), k.DKON);
        QVector<db::FieldDef> pola;
        auto rows = st.exec().rows(&pola);
        QStringList nazwy;
        for (const db::FieldDef &f : pola)
            nazwy << f.name;
        druk::ZbiorDanych slownik(nazwy);
        for (QVector<QVariant> &r : rows)
            slownik.dodajWiersz(std::move(r));
        frReport1.Silnik.ustawZbior(QStringLiteral("S_SPRPOZ"), slownik);
    }

    // The second page (remarks) only when there is a remark to print.
    m_saUwagi = CzySaUwagi();
    frReport1.Silnik.szablon().ustawWidocznoscStrony(1, m_saUwagi || drzewo::UwagiNaglowka(*m_modul->MemSprawozd));
}

void TfrmInpWS::UruchomWydruk()
{
    if (!drzewo::UwagiIAdresat(frReport1, Sesja().ModulDruku(), *m_modul, kTypWS))
        return;
    const int reprezentacja = int(m_widok->Biezaca());
    const QString ile = edWartosc->text();
    const bool saUwagi = m_saUwagi;
    // The rows' own sum and bold marks are the columns JESTSUMA and JESTBOLD
    // of "frWS"; as variables they tell those of the grid's current row.
    const bool suma = Sumy.JestSumaBiezacego(*DaneSiatki());
    const bool bold = !DaneSiatki()->isEmpty() && Sumy.JestBoldWiersza(*DaneSiatki(), DaneSiatki()->currentRow());
    frReport1.Silnik.ustawObslugeZmiennych([reprezentacja, ile, saUwagi, suma, bold](const QString &nazwa, QVariant &wartosc) {
        if (uRTUtilsJB::PodajZmiennaWydruku(nazwa, wartosc, kTypWS))
            return true;
        const QString n = nazwa.trimmed().toUpper();
        if (n == QLatin1String("JESTSUMA"))
            wartosc = suma;
        else if (n == QLatin1String("JESTBOLD"))
            wartosc = bold;
        else if (n == QLatin1String("SZUKAJS_SPRPOZ"))
            wartosc = QString();   // the dictionary's rows are the data set "S_SPRPOZ"
        else if (n == QLatin1String("ZAOKRAGLENIE"))
            wartosc = reprezentacja;
        else if (n == QLatin1String("ZAOKRAGLENIE_TEKST"))
            wartosc = drzewo::NazwyReprezentacji().value(reprezentacja);
        else if (n == QLatin1String("CZYSAUWAGI"))
            wartosc = saUwagi;
        else if (n == QLatin1String("ILEJEDNOSTEK"))
            wartosc = ile;
        else
            return false;
        return true;
    });
    ZDutils::DrukujRaport(frReport1, 2, 1, true);
}

// ---- xlsx ---------------------------------------------------------------------------------------------

void TfrmInpWS::EksportXlsxArkusz(TEksportXlsx &xlsx, const QString &nazwa)
{
    const QString n = nazwa.isEmpty() ? QStringLiteral("sheet") + QString::number(xlsx.SheetNames().size() + 1) : nazwa;
    xlsx.BeginSheet(n, 19, 5);
    xlsx.ColsFromWidths({60, 20});
    xlsx.BeginSheetData();
    const int kwota = xlsx.AddMoneyFormat();
    EksportXlsxSprawozdania::EksportXlsxMetryka(xlsx, EksportXlsxSprawozdania::MetrykaModulu(*m_modul));
    // The grid's columns without "L.p.", its rows as the grid shows them.
    UkladSiatki uklad = UkladSiatki::zSiatki(*GridWS);
    uklad.dane = DaneSiatki();
    for (KolumnaSiatki &k : uklad.kolumny)
        if (k.pole.compare(QLatin1String("LP"), Qt::CaseInsensitive) == 0)
            k.widoczna = false;
    xlsx.HeaderFromGrid(uklad);
    xlsx.RowsFromGrid(uklad, kwota);
    xlsx.EndSheet();
}

// ---- the opener ---------------------------------------------------------------------------------------

namespace InpWS {

void OtworzSprawozdanie(bool zBufora, int bufId)
{
    try {
        bool nowe = false;
        OtwarcieFormularza::Parametry p =
            drzewo::ParametryOtwarcia(kTypWS, zBufora, bufId, ModulSprawozdan<TdtmSprawJB_WS>::Kontekst(), nowe);
        p.utworz = [zBufora](SesjaSprawozdania &sesja) -> std::unique_ptr<QDialog> {
            auto forma = std::make_unique<TfrmInpWS>(sesja);
            drzewo::PrzygotujSterownik(*forma, zBufora);
            return forma;
        };
        // A unit group's new report is offered its members' sums before the form shows.
        p.przedPokazaniem = [zBufora, nowe](QDialog &f) {
            auto &forma = static_cast<TfrmInpWS &>(f);
            if (!zBufora && nowe && forma.Modul()->JednostkaJestGrupa())
                forma.BtnGrupSumClick();
        };
        OtwarcieFormularza::Otworz(p);
    } catch (const std::exception &) {
        ZDutils::ObsluzBladKontekst(QStringLiteral("InpWS.OtworzSprawozdanie"));
    }
}

} // namespace InpWS
