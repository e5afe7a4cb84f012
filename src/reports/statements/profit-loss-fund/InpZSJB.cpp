#include "reports/statements/profit-loss-fund/InpZSJB.h"

#include "core/Konfiguracja.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/ZDutils/Pomocnicze.h"
#include "reports/framework/NaglowkiSprawozdan.h"
#include "reports/framework/drzewo/FormularzDrzewa.h"
#include "reports/framework/drzewo/OtwarcieDrzewa.h"
#include "reports/framework/drzewo/WidokZaokraglony.h"
#include "reports/framework/druk/DrukujRaport.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/formularz/EksportXlsxSprawozdania.h"
#include "reports/framework/formularz/OtwarcieFormularza.h"
#include "reports/framework/formularz/TZapiszKursor.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "reports/statements/balance-positions/SiatkaBilansu.h"
#include "reports/statements/FormularzZestawienia.h"
#include "reports/statements/ModulZestawienia.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "platform/ui/DialogService.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

const QString kTypFormularzaZS = QStringLiteral("ZS");

TdtmSprawJB_ZS &modulZS(SesjaSprawozdania &sesja)
{
    auto *m = qobject_cast<TdtmSprawJB_ZS *>(sesja.Modul());
    if (!m)
        throw EAbstractError(QStringLiteral("Nie otwarto rachunku zysków i strat."));
    return *m;
}

TFrmInpZestawienia::Opis opisZS()
{
    return {.typ = kTypFormularzaZS,
            .nazwa = QStringLiteral("FrmInpZSJB"),
            .klasa = QStringLiteral("TFrmInpZSJB"),
            .tytul = QStringLiteral("Rachunek zysków i strat jednostki (wariant porównawczy)"),
            .szablon = QStringLiteral("jb_frSprZS"),
            .tabela = QStringLiteral("JBZS"),
            .nazwaGrupSum = QStringLiteral("btnGrupSum")};
}

} // namespace

TFrmInpZSJB::TFrmInpZSJB(SesjaSprawozdania &sesja, bool nowe, QWidget *wlasciciel)
    : TFrmInpZestawienia(sesja, modulZS(sesja), opisZS(), wlasciciel), m_modul(&modulZS(sesja))
{
    for (db::MemTable *m : {m_modul->MemZS, m_modul->MemZSR}) {
        m->fieldByName(QStringLiteral("NAZWA")).setDisplayLabel(QStringLiteral("Pozycja"));
        m->fieldByName(QStringLiteral("NAZWA")).setReadOnly(true);
    }
    zbuduj();
    ZakonczBudowe();
    Q_UNUSED(nowe);
}

TFrmInpZSJB::~TFrmInpZSJB()
{
    if (m_modul)
        m_modul->PrzeliczanieWstrzymane = true;
}

void TFrmInpZSJB::zbuduj()
{
    resize(860, 620);
    Strony = new QTabWidget(this);
    Strony->setObjectName(QStringLiteral("PageControl"));
    auto *pozycje = new QWidget(Strony);
    auto *uklad = new QVBoxLayout(pozycje);
    auto *naglowek = new QLabel(QStringLiteral("Stan na koniec roku"), pozycje);
    naglowek->setObjectName(QStringLiteral("KwotyNaglowekPanel"));
    naglowek->setAlignment(Qt::AlignRight);
    uklad->addWidget(naglowek);
    GridZS = new db::DataGrid(m_modul->SrcZS, pozycje);
    GridZS->setObjectName(QStringLiteral("GridZS"));
    GridZS->setSelectionMode(QAbstractItemView::SingleSelection);
    uklad->addWidget(GridZS, 1);
    Strony->addTab(pozycje, QStringLiteral("Pozycje"));
    MemoUwagi = zsfj::DodajStroneUwag(Strony, *m_modul);
    Obszar->addWidget(Strony, 1);
    zsfj::UstawKolumny(GridZS);

    Siatka = new bilanse::SiatkaBilansu(GridZS, m_modul->Bilanse());
    // The computed lines the engine's own list does not hold (those without
    // children) take no typing either: Tab passes over them as over the
    // blocked ones.
    GridZS->takesTyping = [this](const QModelIndex &komorka) {
        const db::DataSetModel *model = GridZS->dataModel();
        const db::DataSet *d = model ? model->dataSet() : nullptr;
        const db::Field *poz = d ? d->findField(QStringLiteral("ID_S_SPRPO")) : nullptr;
        if (!poz || !m_modul)
            return true;
        const int p = model->value(komorka.row(), *poz).toInt();
        return !m_modul->Bilanse()->JestWyliczana(p) && !m_modul->Bilanse()->JestBlokowana(p);
    };
    GridZS->installEventFilter(this);
    GridZS->viewport()->installEventFilter(this);
    connect(GridZS->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &i) {
        if (const db::Field *f = GridZS->dataModel() ? GridZS->dataModel()->field(i.column()) : nullptr)
            m_modul->PoleZnaku = f->fieldName();
    });

    // An amount accepted in its cell with the cursor moving on within the
    // line (Tab, Enter, Shift+Tab, a click) posts the line at once, so that
    // the totals follow it as in the other forms, not only once the line is
    // left (the grid posts it then itself; a refused amount keeps its cell).
    // Text typed into the next cell's editor is waited for.
    connect(m_modul->SrcZS, &db::DataSource::recordChanged, this, [this](db::Field *pole) {
        if (!pole || (pole->fieldName() != QLatin1String("PREV") && pole->fieldName() != QLatin1String("CURR")))
            return;
        if (m_modul->PrzeliczanieWstrzymane || !m_modul->MemZS->isEditing())
            return;
        const QModelIndex przyjeta = GridZS->currentIndex();
        QMetaObject::invokeMethod(
            this,
            [this, wiersz = przyjeta.row(), kolumna = przyjeta.column()] {
                const QModelIndex teraz = GridZS->currentIndex();
                if (m_modul && !m_modul->PrzeliczanieWstrzymane && m_modul->MemZS->isEditing() && !Zaokraglone()
                    && teraz.row() == wiersz && teraz.column() != kolumna && !GridZS->editorTyped())
                    Siatka->ZapiszWiersz();
            },
            Qt::QueuedConnection);
    });

    // A click on a computed line moves the cursor on to a line that takes
    // typing (the eventFilter).

    UtworzPanelWidoku();
    btnGrupSum = UtworzPrzyciskiZestawienia();
    UlozPanel(RoundCombo);

    // The print button's item and the e-signed printout's, with the report date too.
    PolaczWydruki();
    auto *menuPodpisu = new QMenu(EPodpisDrukButton);
    QAction *podpisZData = menuPodpisu->addAction(QStringLiteral("Drukuj e-podpisane z datą sprawozdania"));
    podpisZData->setObjectName(QStringLiteral("ActionPodpisZmiana"));
    connect(podpisZData, &QAction::triggered, this,
            [this] { zsfj::Akcja("TFrmInpZSJB.ActionPodpisZmianaExecute", [this] { Drukuj(true, true); }); });
    EPodpisDrukButton->setMenu(menuPodpisu);
    EPodpisDrukButton->setPopupMode(QToolButton::MenuButtonPopup);

    connect(RoundCombo, &QComboBox::activated, this, [this](int i) { RoundComboChange(i); });
    connect(btnGrupSum, &QPushButton::clicked, this, [this] { btnGrupSumClick(); });
}

bool TFrmInpZSJB::eventFilter(QObject *obiekt, QEvent *zdarzenie)
{
    if ((obiekt == GridZS || obiekt == GridZS->viewport()) && m_modul) {
        if (zdarzenie->type() == QEvent::FocusIn)
            m_modul->SprawdzanieZnaku = true;
        else if (zdarzenie->type() == QEvent::FocusOut)
            m_modul->SprawdzanieZnaku = false;
        // A click on a computed line puts the cursor on the line below it
        // that takes typing (above it, past the last such line), in the
        // column clicked, as Down from the clicked line would: what is typed
        // next goes where the person looks, never into the line the cursor
        // stood on before.
        if ((zdarzenie->type() == QEvent::MouseButtonPress || zdarzenie->type() == QEvent::MouseButtonDblClick)
            && obiekt == GridZS->viewport()) {
            const QModelIndex i = GridZS->indexAt(static_cast<QMouseEvent *>(zdarzenie)->position().toPoint());
            const db::DataSetModel *model = GridZS->dataModel();
            db::DataSet *d = daneSiatki();
            const db::Field *poz = d ? d->findField(QStringLiteral("ID_S_SPRPO")) : nullptr;
            const auto wyliczana = [&](int wiersz) {
                const int p = model->value(wiersz, *poz).toInt();
                return m_modul->Bilanse()->JestWyliczana(p) || m_modul->Bilanse()->JestBlokowana(p);
            };
            if (i.isValid() && poz && model && wyliczana(i.row())) {
                int cel = -1;
                for (int w = i.row() + 1; w < model->rowCount() && cel < 0; ++w)
                    if (!wyliczana(w))
                        cel = w;
                for (int w = i.row() - 1; w >= 0 && cel < 0; --w)
                    if (!wyliczana(w))
                        cel = w;
                GridZS->setFocus(Qt::MouseFocusReason);
                if (cel >= 0)
                    GridZS->setCurrentIndex(model->index(cel, i.column()));
                return true;
            }
        }
        // A computed line without children: no character starts an edit.
        if (zdarzenie->type() == QEvent::KeyPress && obiekt == GridZS) {
            auto *k = static_cast<QKeyEvent *>(zdarzenie);
            db::DataSet *d = daneSiatki();
            const bool znak = !k->text().isEmpty() && k->text().at(0).isPrint();
            if (znak && d && !d->isEmpty()
                && m_modul->Bilanse()->JestWyliczana(d->fieldByName(QStringLiteral("ID_S_SPRPO")).asInteger()))
                return true;
        }
    }
    return TFrmInpZestawienia::eventFilter(obiekt, zdarzenie);
}

db::DataSet *TFrmInpZSJB::daneSiatki() const
{
    return Zaokraglone() ? static_cast<db::DataSet *>(m_modul->MemZSR) : m_modul->MemZS;
}

bool TFrmInpZSJB::ZapiszBiezacyWiersz()
{
    // The pending edit first; a refused post (the sign, the amount) stops the button.
    if (Zaokraglone())
        return true;
    return Siatka->ZapiszWiersz();
}

// ---- views ----------------------------------------------------------------------------------------------

void TFrmInpZSJB::RoundComboChange(int indeks)
{
    zsfj::Akcja("TFrmInpZSJB.RoundComboChange", [this, indeks] {
        if (indeks <= 0) {
            GridZS->setDataSource(m_modul->SrcZS);
        } else {
            if (!ZapiszBiezacyWiersz())
                throw EAbort();
            m_modul->ZbudujZaokraglone(indeks, Sterownik().WersjaOtwartaIEdytowalna());
            GridZS->setDataSource(m_modul->SrcZSR);
        }
        zsfj::UstawKolumny(GridZS);
        daneSiatki()->first();
        GridZS->setFocus();
    });
}

// ---- group sums --------------------------------------------------------------------------

void TFrmInpZSJB::btnGrupSumClick()
{
    try {
        zsfj::SumyGrupy(Sterownik(), m_grupa, Zaokraglone(), [this] { return ZapiszBiezacyWiersz(); }, [this] {
            const int wiersz = m_modul->MemZS->recNo();
            const bool wypelnione = m_modul->SumujDlaGrupy();
            // The subtotals from the filled lines.
            if (wypelnione && !m_modul->MemZS->isEmpty()) {
                const bool wstrzymane = m_modul->PrzeliczanieWstrzymane;
                m_modul->PrzeliczanieWstrzymane = false;
                m_modul->PrzeliczSumyZS(*m_modul->MemZS);
                m_modul->PrzeliczanieWstrzymane = wstrzymane;
            }
            if (wiersz > 0 && !m_modul->MemZS->isEmpty())
                m_modul->MemZS->setRecNo(wiersz);
            return wypelnione;
        });
    } catch (const EAbort &) {
        // The silent abort: the user chose to stop or was told already.
    } catch (const std::exception &) {
        ZDutils::ObsluzBladKomunikat(QStringLiteral("TFrmInpZSJB.btnGrupSumClick"),
                                     QStringLiteral("Błąd w trakcie uzupełniania sprawozdania sumami wartości\r\n"
                                                    "pochodzącymi z jednostek budżetowych wchodzących w skład grupy."));
    }
}

// ---- the frame's hooks -----------------------------------------------------------------------------------

void TFrmInpZSJB::ZatwierdzEdycje(bool zUwag)
{
    if (GridZS && GridZS->dataSource() == m_modul->SrcZS && !GridZS->commitEditor())
        throw EAbort();
    uRTUtilsJB::ZapiszRekord(m_modul->MemZS, true, false);
    uRTUtilsJB::ZapiszRekord(m_modul->MemUwagi, false, false);
    if (zUwag && Zaokraglone() && !m_modul->MemZSR->isEmpty())
        m_modul->MemZS->locate(QStringLiteral("ID_S_SPRPO"), m_modul->MemZSR->fieldByName(QStringLiteral("ID_S_SPRPO")).value());
}

QString TFrmInpZSJB::SumyDoZapisu()
{
    return m_modul->PrzeliczSumyZS(*m_modul->MemZS, true);
}

void TFrmInpZSJB::PoPokazaniu()
{
    // The cursor on the second row (the first is a computed line), in the
    // amount of the current year: what is typed at once goes there.
    if (m_modul->MemZS->recordCount() > 1)
        m_modul->MemZS->setRecNo(2);
    if (const int kwota = GridZS->dataModel()->columnOf(QStringLiteral("CURR")); kwota >= 0 && GridZS->model()->rowCount() > 0)
        GridZS->setCurrentIndex(GridZS->model()->index(std::max(m_modul->MemZS->recNo() - 1, 0), kwota));
    GridZS->setFocus();
    WlaczKontroleLiczb();
}

void TFrmInpZSJB::UstawEdycje()
{
    const bool edytowalne = Sterownik().WersjaOtwartaIEdytowalna();
    GridZS->setReadOnly(!edytowalne);
    MemoUwagi->setReadOnly(!edytowalne);
    m_modul->PrzeliczanieWstrzymane = !edytowalne;
}

void TFrmInpZSJB::BtnKorClick()
{
    if (!ZapiszBiezacyWiersz())
        return;
    // The correction is written as loaded; its subtotals are not recomputed meanwhile.
    const bool wstrzymane = m_modul->PrzeliczanieWstrzymane;
    m_modul->PrzeliczanieWstrzymane = true;
    try {
        TFrmInpJB::BtnKorClick();
    } catch (...) {
        m_modul->PrzeliczanieWstrzymane = wstrzymane;
        throw;
    }
    if (m_modul->MemZS->recordCount() > 1)
        m_modul->MemZS->setRecNo(2);
    UstawEdycje();
}

// ---- printing -------------------------------------------------------------------------------------------

void TFrmInpZSJB::PrzygotujWydruk()
{
    TdtmBilanseZS *silnik = m_modul->Bilanse();
    zsfj::UstawZbioryWydruku(frReport1, *m_modul, QStringLiteral("frZS"), zsfj::ZbiorWierszy(*daneSiatki(), [silnik](int poz) {
                                    return silnik->JestPogrubiona(poz);
                                }));
    // The second page only for periods before 2012-10 (the remarks of the old form).
    const QDate koniec = m_modul->Kontekst().DKON;
    frReport1.Silnik.szablon().ustawWidocznoscStrony(1, koniec.isValid() && koniec < QDate(2012, 10, 1));
}

void TFrmInpZSJB::UruchomWydruk()
{
    if (!drzewo::UwagiIAdresat(frReport1, Sesja().ModulDruku(), *m_modul, kTypFormularzaZS))
        return;
    const int reprezentacja = RoundCombo->currentIndex();
    const bool zData = m_zData;
    frReport1.Silnik.ustawObslugeZmiennych([reprezentacja, zData](const QString &nazwa, QVariant &wartosc) {
        if (uRTUtilsJB::PodajZmiennaWydruku(nazwa, wartosc, kTypFormularzaZS))
            return true;
        const QString n = nazwa.trimmed().toUpper();
        if (zsfj::ZmiennaZaokraglenia(n, reprezentacja, wartosc))
            return true;
        if (n != QLatin1String("ZDATA"))
            return false;
        wartosc = zData;
        return true;
    });
    ZDutils::DrukujRaport(frReport1, TrybProjektowaniaWydruku, 1, true);
}

void TFrmInpZSJB::EksportXlsxArkusz(TEksportXlsx &xlsx, const QString &nazwa)
{
    zsfj::ArkuszXlsx(xlsx, nazwa, *m_modul, GridZS, daneSiatki(), RoundCombo->currentText(), 5, true);
}

// ---- the opener -------------------------------------------------------------------------------------------

namespace InpZSJB {

void OtworzSprawozdanie(bool zBufora, int bufId)
{
    try {
        bool nowe = false;
        OtwarcieFormularza::Parametry p = drzewo::ParametryOtwarcia(
            kTypFormularzaZS, zBufora, bufId, ModulSprawozdan<TdtmSprawJB_ZS>::Kontekst(), nowe);
        p.utworz = [zBufora, nowe](SesjaSprawozdania &sesja) -> std::unique_ptr<QDialog> {
            // An open version is aligned with the positions in force before it is shown.
            auto &m = OtwarcieFormularza::ModulRodziny<TdtmSprawJB_ZS>(sesja.Modul());
            zsfj::AktualizujOtwierana(m, zBufora, [&m] { return m.AktualizujPozycjeZS(zsfj::OkresWersji(m)); });
            auto forma = std::make_unique<TFrmInpZSJB>(sesja, nowe);
            drzewo::PrzygotujSterownik(*forma, zBufora);
            return forma;
        };
        // A new report: the carry-over offered to a unit, the members' sums to a unit group.
        p.przedPokazaniem = [zBufora, nowe](QDialog &f) {
            auto &forma = static_cast<TFrmInpZSJB &>(f);
            if (zBufora || !nowe)
                return;
            if (forma.btnImpPopRok->isVisibleTo(&forma) && forma.btnImpPopRok->isEnabled())
                forma.btnImpPopRokClick();
            if (forma.btnGrupSum->isVisibleTo(&forma) && forma.btnGrupSum->isEnabled())
                forma.btnGrupSumClick();
        };
        OtwarcieFormularza::Otworz(p);
    } catch (const std::exception &) {
        ZDutils::ObsluzBladKontekst(QStringLiteral("InpZSJB.OtworzSprawozdanie"));
    }
}

} // namespace InpZSJB
