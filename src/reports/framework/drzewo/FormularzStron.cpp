#include "reports/framework/drzewo/FormularzStron.h"

#include "core/Konfiguracja.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/ZakresSum.h"
#include "reports/framework/drzewo/FormularzDrzewa.h"
#include "reports/framework/drzewo/KlawiszeDrzewa.h"
#include "reports/framework/drzewo/NawigacjaDrzewa.h"
#include "reports/framework/drzewo/WyroznienieDrzewa.h"
#include "reports/framework/druk/DrukujRaport.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/formularz/EksportXlsxSprawozdania.h"
#include "reports/framework/formularz/KontrolkiFormularza.h"
#include "reports/framework/formularz/TZapiszKursor.h"
#include "reports/framework/formularz/UkladSiatki.h"
#include "reports/framework/formularz/uWydrukUtils.h"
#include "reports/framework/formularz/uXlsx.h"
#include "reports/framework/formularz/wiersz/ModulJednegoWiersza.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "platform/ui/DialogService.h"

#include <algorithm>
#include <functional>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kKod = QStringLiteral("KOD");

drzewo::UkladDrzewa ukladStron(const QStringList &kwoty)
{
    return {.poleKlucza = kKod, .poleRodzica = QStringLiteral("PARENT"), .polaKwot = kwoty};
}

// A row of a data set by its code (letter case ignored); -1 when none has it.
int wierszKodu(const db::DataSet &dane, const QString &kod)
{
    const db::Field *f = dane.active() ? dane.findField(kKod) : nullptr;
    if (!f)
        return -1;
    const QString szukany = kod.trimmed();
    for (int r = 0; r < dane.recordCount(); ++r)
        if (dane.rowValue(r, f->index()).toString().trimmed().compare(szukany, Qt::CaseInsensitive) == 0)
            return r;
    return -1;
}

QString kodBiezacego(const db::DataSet &dane)
{
    return dane.active() && !dane.isEmpty() ? dane.fieldByName(kKod).asString() : QString();
}

} // namespace

// One page of the form: its description, the tables it shows, its grid, its sums and rounded view.
namespace {

// An amount's long title in lines of a couple of words, so that the column
// is no wider than an amount needs.
QString tytulKwoty(const QString &tytul)
{
    return tytul.size() <= 24 ? tytul : KontrolkiFormularza::WLiniach(tytul, 24);
}

// The title of the amount `pole` (the same in the exact and the rounded
// rows) in ever shorter lines of its words until `miesci`; the narrowest
// kept when none is short enough.
void zwezTytul(std::initializer_list<db::MemTable *> tabele, const QString &pole, const std::function<bool()> &miesci)
{
    const QString tytul = (*tabele.begin())->fieldByName(pole).displayLabel().simplified();
    for (int znakow = 24; znakow >= 8 && !miesci(); --znakow)
        for (db::MemTable *t : tabele)
            t->fieldByName(pole).setDisplayLabel(KontrolkiFormularza::WLiniach(tytul, znakow));
}

// The name column of a page takes the room its amounts leave in the grid,
// never less than its title and a name's beginning need: names and amounts
// are seen together, the grid scrolling the amounts that do not fit.
int najwezszaNazwa(const db::DataGrid &siatka, int kolumna)
{
    return std::max(siatka.horizontalHeader()->sectionSizeHint(kolumna), siatka.fontMetrics().averageCharWidth() * 36);
}

void dopasujNazwe(db::DataGrid &siatka)
{
    const db::DataSetModel *model = siatka.dataModel();
    const int nazwa = model ? model->columnOf(QStringLiteral("NAZWA")) : -1;
    if (nazwa < 0 || siatka.isColumnHidden(nazwa))
        return;
    QHeaderView *h = siatka.horizontalHeader();
    int kwoty = 0;
    for (int c = 0; c < model->columnCount(); ++c)
        if (c != nazwa && !siatka.isColumnHidden(c))
            kwoty += h->sectionSize(c);
    h->resizeSection(nazwa, std::max(najwezszaNazwa(siatka, nazwa), siatka.viewport()->width() - kwoty));
}

// Follows the grid's width with its name column.
class SzerokoscNazwy : public QObject {
public:
    explicit SzerokoscNazwy(db::DataGrid *siatka) : QObject(siatka), m_siatka(siatka)
    {
        siatka->viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override
    {
        if (zdarzenie->type() == QEvent::Resize && m_siatka && obiekt == m_siatka->viewport())
            dopasujNazwe(*m_siatka);
        return false;
    }

private:
    QPointer<db::DataGrid> m_siatka;
};

} // namespace

struct TFrmStronDrzewa::Strona {
    int indeks = 0;
    OpisStrony opis;
    db::MemTable *dokladne = nullptr;
    db::MemTable *zaokraglone = nullptr;
    db::DataSource *zrodlo = nullptr;
    db::DataSource *zrodloR = nullptr;
    QLabel *tytul = nullptr;
    db::DataGrid *siatka = nullptr;
    drzewo::SumyDrzewa sumy;
    std::unique_ptr<drzewo::WidokZaokraglony> widok;
    QString odmowaSum;   // why the last recomputation wrote no parent (empty: they were written)
    ZakresSum::Powiadomienia powiedziane;

    db::DataSet &pokazywane() const { return widok->Pokazywane(); }
};

TFrmStronDrzewa::TFrmStronDrzewa(SesjaSprawozdania &sesja, const QString &klasa, QWidget *wlasciciel)
    : TFrmInpJB(sesja, wlasciciel), m_klasa(klasa)
{
}

QString TFrmStronDrzewa::kontekst(const char *metoda) const
{
    return m_klasa + QLatin1Char('.') + QLatin1String(metoda);
}

void TFrmStronDrzewa::przygotuj(TdtmSprawJB &modul, std::unique_ptr<PolitykaStronDrzewa> polityka)
{
    m_modul = &modul;
    m_polityka = std::move(polityka);
    Sterownik().TypSprawozdania = m_polityka->Typ();
    Sterownik().ModulSprawozdania = m_modul;

    const QStringList kwoty = m_polityka->PolaKwot();
    const KontekstSesji k = m_modul->Kontekst();
    const uWydrukUtils::WalidacjaKwoty walidacja = [inp = QPointer<TdtmInpJB>(Sesja().Wprowadzanie())](
                                                         db::Field &pole, const QVariant &wartosc) {
        if (inp)
            inp->ValidateFloatField(pole, wartosc);
    };
    for (int i = 0; i < m_polityka->Strony().size(); ++i) {
        auto s = std::make_unique<Strona>();
        s->indeks = i;
        s->opis = m_polityka->Strony().at(i);
        s->dokladne = &m_polityka->Dokladne(i);
        s->zaokraglone = &m_polityka->Zaokraglone(i);
        s->zrodlo = m_polityka->Zrodlo(i);
        s->zrodloR = m_polityka->ZrodloR(i);
        s->sumy = drzewo::SumyDrzewa(ukladStron(kwoty));
        // Amounts with decimals, checked while typed; the page's titles name them.
        uWydrukUtils::UstawFormatyPol(*s->dokladne, true, 0, walidacja);
        // Typed within what the statutory form's cells hold.
        QStringList kwotyStrony;
        for (const QString &p : kwoty)
            if (s->dokladne->findField(p))
                kwotyStrony << p;
        ZakresSum::Ogranicz(*s->dokladne, kwotyStrony, ZakresSum::GranicaFormularza);
        for (db::MemTable *t : {s->dokladne, s->zaokraglone}) {
            t->fieldByName(QStringLiteral("LP")).setDisplayLabel(QStringLiteral("Lp."));
            t->fieldByName(QStringLiteral("LP")).setReadOnly(true);
            for (const KolumnaStrony &kol : std::as_const(s->opis.kolumny)) {
                db::Field &f = t->fieldByName(kol.pole);
                const QString tytul = m_polityka->TytulKolumny(i, kol, k);
                f.setDisplayLabel(kol.pole == QLatin1String("NAZWA") ? tytul : tytulKwoty(tytul));
                f.setReadOnly(kol.tylkoOdczyt || kol.pole == QLatin1String("NAZWA"));
            }
        }
        s->widok = std::make_unique<drzewo::WidokZaokraglony>(*s->dokladne, *s->zaokraglone, kwoty);
        // Each parent of a rounded view is its exact sum rounded.
        s->widok->UstawSumy(nullptr);
        m_strony.push_back(std::move(s));
    }
    zbuduj();
    drzewo::UstawRamke(*this, kontekst("BtnViewClick"));
    UstawZrodloWierszy(m_strony.front()->zrodlo);
    // A unit whose type cannot be read is not taken for a group ("Sumuj JB" stays hidden).
    try {
        m_grupa = k.JednostkaGrupowa();
    } catch (const std::exception &) {
        ZDutils::ObsluzBladKontekst(kontekst("CzyGrupaJB"));
    }
    m_polityka->UstawPoZapisie([this](int strona) { PoZapisieWiersza(strona); });
    // A version loaded (the chooser, a correction, another unit's export):
    // its pages, their sums and rounded copies.
    connect(&m_polityka->Wiersze(), &db::DataSet::dataSetChanged, this, [this] {
        if (!m_wlasnaZmiana && wierszeZastapione())
            poWczytaniu();
    });
    poWczytaniu();
    Sterownik().Uprawnienia = Sterownik().UstalUprawnienia();
    Sterownik().OdswiezStan();
}

TFrmStronDrzewa::~TFrmStronDrzewa()
{
    if (m_polityka)
        m_polityka->UstawPoZapisie(nullptr);
    if (m_modul && m_polityka) {
        m_polityka->SumyWstrzymane() = true;
        disconnect(&m_polityka->Wiersze(), nullptr, this, nullptr);
    }
}

void TFrmStronDrzewa::zbuduj()
{
    setWindowTitle(m_polityka->TytulOkna());
    resize(900, 600);
    StronyRbU = new QTabWidget(this);
    StronyRbU->setObjectName(QStringLiteral("StronyRbU"));
    for (std::unique_ptr<Strona> &s : m_strony) {
        auto *karta = new QWidget(StronyRbU);
        karta->setObjectName(s->opis.nazwa);
        auto *uklad = new QVBoxLayout(karta);
        s->tytul = new QLabel(s->opis.tytul.trimmed(), karta);
        s->tytul->setObjectName(QStringLiteral("Tytul") + s->opis.nazwa);
        s->tytul->setWordWrap(true);
        QFont pogrubiona = s->tytul->font();
        pogrubiona.setBold(true);
        s->tytul->setFont(pogrubiona);
        s->siatka = new db::DataGrid(s->zrodlo, karta);
        s->siatka->setObjectName(s->opis.siatka);
        s->siatka->setSelectionBehavior(QAbstractItemView::SelectItems);
        s->siatka->setSelectionMode(QAbstractItemView::SingleSelection);
        s->siatka->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        new drzewo::WyroznienieDrzewa(s->siatka, s->sumy, m_polityka->PolaKwot());
        auto *klawisze = new drzewo::KlawiszeDrzewa(s->siatka, s->sumy, false);
        klawisze->EnterKolumnami = true;
        klawisze->kontekst = [this] {
            return uWydrukUtils::KontekstSprawozdania(Sesja().Modul(), uWydrukUtils::Dziesietne(false));
        };
        // An amount written into its cell is posted at once (once the grid
        // is done with the key), so that the sums follow it before the row is left.
        connect(s->zrodlo, &db::DataSource::recordChanged, this,
                [this, d = s->dokladne, g = QPointer<db::DataGrid>(s->siatka)](db::Field *f) {
                    if (!f || m_wlasnaZmiana || !d->isEditing() || !m_polityka->PolaKwot().contains(f->fieldName()))
                        return;
                    QMetaObject::invokeMethod(
                        this,
                        [this, d, g] {
                            const QWidget *w = QApplication::focusWidget();
                            if (!g || d->state() != db::DataSetState::Edit || (w && w != g && g->isAncestorOf(w)))
                                return;
                            KontrolkiFormularza::Wykonaj(kontekst("KwotaWyjscie").toLatin1().constData(), [d] { d->post(); });
                        },
                        Qt::QueuedConnection);
                });
        uklad->addWidget(s->tytul);
        uklad->addWidget(s->siatka, 1);
        StronyRbU->addTab(karta, s->opis.zakladka);
        new SzerokoscNazwy(s->siatka);
        ustawKolumny(*s);
    }
    Obszar->addWidget(StronyRbU, 1);
    // Wide enough for the page with the most amounts, as far as the screen allows.
    int szerokosc = width();
    for (const std::unique_ptr<Strona> &s : m_strony) {
        const db::DataGrid &g = *s->siatka;
        const QHeaderView *h = g.horizontalHeader();
        int potrzebna = g.verticalHeader()->sizeHint().width() + 2 * g.frameWidth() + g.verticalScrollBar()->sizeHint().width() + 60;
        for (int c = 0; c < g.model()->columnCount(); ++c)
            if (!g.isColumnHidden(c))
                potrzebna += c == g.dataModel()->columnOf(QStringLiteral("NAZWA")) ? najwezszaNazwa(g, c) : h->sectionSize(c);
        szerokosc = std::max(szerokosc, potrzebna);
    }
    resize(szerokosc, height());

    const drzewo::PanelDrzewa p = drzewo::UtworzPanel(this, m_klasa, [this] { EksportXlsx(); },
                                                      [this] { EksportXlsxWszystkie(); });
    RoundCombo = p.RoundCombo;
    EPodpisDrukButton = p.EPodpisDrukButton;
    btnXlsx = p.btnXlsx;
    ButtonSum = KontrolkiFormularza::Przycisk(this, "ButtonSum", QStringLiteral("Sumuj JB"),
                                              QStringLiteral("Oblicz i wstaw w odpowiednie pola sumy z jednostek budżetowych"));
    auto *panel = new QHBoxLayout;
    panel->addWidget(RoundCombo);
    panel->addStretch();
    panel->addWidget(ButtonSum);
    panel->addWidget(EPodpisDrukButton);
    panel->addWidget(btnXlsx);
    Obszar->addLayout(panel);

    connect(StronyRbU, &QTabWidget::currentChanged, this, [this, poprzednia = 0](int strona) mutable {
        // Leaving a page posts its pending edit; a refused one keeps the page.
        if (poprzednia >= 0 && poprzednia < LiczbaStron() && poprzednia != strona) {
            Strona &p = *m_strony.at(size_t(poprzednia));
            try {
                if (p.siatka->dataSource() == p.zrodlo && !p.siatka->commitEditor())
                    throw EAbort();
                uRTUtilsJB::ZapiszRekord(p.dokladne, true, false);
            } catch (const std::exception &e) {
                if (!dynamic_cast<const EAbort *>(&e))
                    ZDutils::ObsluzBladKontekst(kontekst("StronyRbUChanging"));
                const QSignalBlocker blokada(StronyRbU);
                StronyRbU->setCurrentIndex(poprzednia);
                return;
            }
        }
        poprzednia = strona;
        if (strona < 0 || strona >= LiczbaStron())
            return;
        Strona &s = *m_strony.at(size_t(strona));
        UstawZrodloWierszy(s.siatka->dataSource());
        drzewo::NawigacjaDrzewa::OminSumy(s.pokazywane(), s.sumy, true);
        s.siatka->setFocus();
    });
    connect(RoundCombo, &QComboBox::activated, this, [this](int i) { RoundComboChange(i); });
    connect(ButtonSum, &QPushButton::clicked, this, [this] { SumujJB(); });
    connect(EPodpisDrukButton, &QToolButton::clicked, this, [this] {
        KontrolkiFormularza::Wykonaj(kontekst("ActionPodpisExecute").toLatin1().constData(), [this] { Drukuj(true); });
    });
}

void TFrmStronDrzewa::ustawKolumny(Strona &s)
{
    // The page's columns, in their order; the name takes the room left (dopasujNazwe).
    db::DataGrid *siatka = s.siatka;
    db::DataSetModel *model = siatka->dataModel();
    if (!model)
        return;
    const KontekstSesji k = m_modul->Kontekst();
    QStringList widoczne;
    for (const KolumnaStrony &kol : std::as_const(s.opis.kolumny))
        if (m_polityka->KolumnaWidoczna(s.indeks, kol.pole, k))
            widoczne << kol.pole;
    for (int c = 0; c < model->columnCount(); ++c) {
        const db::Field *f = model->field(c);
        siatka->setColumnHidden(c, !f || !widoczne.contains(f->fieldName(), Qt::CaseInsensitive));
    }
    QHeaderView *naglowek = siatka->horizontalHeader();
    for (int i = 0; i < widoczne.size(); ++i)
        for (int c = 0; c < model->columnCount(); ++c)
            if (const db::Field *f = model->field(c); f && f->fieldName().compare(widoczne.at(i), Qt::CaseInsensitive) == 0)
                naglowek->moveSection(naglowek->visualIndex(c), i);
    for (int c = 0; c < model->columnCount(); ++c) {
        const db::Field *f = model->field(c);
        if (!f || siatka->isColumnHidden(c) || f->fieldName() == QLatin1String("NAZWA"))
            continue;
        // An amount's column, as wide as its widest amount and as
        // "papiery wartościowe" at least; a title wider than that takes
        // more lines rather than widen the column.
        const int kwota = std::max(120, siatka->rangeWidth(c));
        zwezTytul({s.dokladne, s.zaokraglone}, f->fieldName(), [&] { return naglowek->sectionSizeHint(c) <= kwota; });
        siatka->setColumnWidth(c, std::max(kwota, naglowek->sectionSizeHint(c)));
    }
    dopasujNazwe(*siatka);
}

db::MemTable &TFrmStronDrzewa::wiersze() const
{
    return m_polityka->Wiersze();
}

int TFrmStronDrzewa::BiezacaStrona() const
{
    return StronyRbU ? std::max(0, StronyRbU->currentIndex()) : 0;
}

void TFrmStronDrzewa::UstawStrone(int strona)
{
    StronyRbU->setCurrentIndex(strona);
}

db::DataGrid *TFrmStronDrzewa::Siatka(int strona) const
{
    return m_strony.at(size_t(strona))->siatka;
}

const drzewo::SumyDrzewa &TFrmStronDrzewa::Sumy(int strona) const
{
    return m_strony.at(size_t(strona))->sumy;
}

db::DataSet *TFrmStronDrzewa::DaneStrony(int strona) const
{
    return &m_strony.at(size_t(strona))->pokazywane();
}

QLabel *TFrmStronDrzewa::TytulStrony(int strona) const
{
    return m_strony.at(size_t(strona))->tytul;
}

// ---- rows and sums ----------------------------------------------------------------------------------

void TFrmStronDrzewa::poWczytaniu()
{
    QScopedValueRollback<bool> wlasna(m_wlasnaZmiana, true);
    m_polityka->Rozdziel();
    PrzygotujSumy();
    for (std::unique_ptr<Strona> &s : m_strony)
        s->widok->Odswiez();
    zapamietajWiersze();
}

void TFrmStronDrzewa::scal()
{
    QScopedValueRollback<bool> wlasna(m_wlasnaZmiana, true);
    m_polityka->Scal();
    zapamietajWiersze();
}

bool TFrmStronDrzewa::wierszeZastapione() const
{
    const db::MemTable &w = wiersze();
    return w.isEmpty() ? !m_wiersze.isNull() : !w.bookmarkValid(m_wiersze);
}

void TFrmStronDrzewa::zapamietajWiersze()
{
    const db::MemTable &w = wiersze();
    m_wiersze = w.active() && !w.isEmpty() ? w.getBookmark() : db::Bookmark{};
}

void TFrmStronDrzewa::PrzygotujSumy()
{
    QStringList ostrzezenia;
    for (std::unique_ptr<Strona> &s : m_strony) {
        s->sumy.PrzygotujSumy(*s->dokladne);
        if (!s->sumy.Ostrzezenie().isEmpty())
            ostrzezenia << s->sumy.Ostrzezenie();
    }
    const QString tekst = ostrzezenia.join(QStringLiteral("\n"));
    if (!tekst.isEmpty() && tekst != m_ostrzezenieSum) {
        m_ostrzezenieSum = tekst;
        // Told from the event loop: the sums are prepared while rows are loaded or the form is made.
        QMetaObject::invokeMethod(
            this, [tekst] { ui::dialogs().messageDialog(ui::DialogKind::Warning, tekst, ui::Button::Ok); }, Qt::QueuedConnection);
    }
}

void TFrmStronDrzewa::WstawSumyAuto(int strona)
{
    QScopedValueRollback<bool> wlasna(m_wlasnaZmiana, true);
    Strona &s = *m_strony.at(size_t(strona));
    try {
        // The rows' totals first, so that the parents add the new totals.
        // A row total past its range leaves the parents as they were.
        s.odmowaSum = m_polityka->PrzeliczWiersze(*s.dokladne);
        if (s.odmowaSum.isEmpty())
            s.sumy.WstawSumy(*s.dokladne, &s.odmowaSum);
        // A parent past the range of its cell: told once while it stays so
        // (a save tells it itself, as its refusal), from the event loop,
        // since it comes while a key is handled.
        if (s.powiedziane.DoPowiedzenia(s.odmowaSum) && !Sterownik().Zapisywanie())
            QMetaObject::invokeMethod(
                this, [o = s.odmowaSum] { ui::dialogs().messageDialog(ui::DialogKind::Error, o, ui::Button::Ok); },
                Qt::QueuedConnection);
    } catch (const EAbort &) {
        // The silent abort: the user chose to stop or was told already.
    } catch (const std::exception &) {
        ZDutils::ObsluzBlad(kontekst("WstawSumeAuto(tds,sParent)"),
                            QStringLiteral("Błąd w trakcie obliczania sum automatycznych."), true, QString(), true);
    }
}

void TFrmStronDrzewa::PoZapisieWiersza(int strona)
{
    if (!m_modul || m_polityka->SumyWstrzymane() || m_wlasnaZmiana || strona < 0 || strona >= LiczbaStron())
        return;
    BezKontroliLiczb bezKontroli;
    WstawSumyAuto(strona);
    // What a page holds is at once in the report's rows, which everything
    // else reads (the empty-report mark, a save, a printout).
    scal();
}

// ---- representations --------------------------------------------------------------------------------

void TFrmStronDrzewa::RoundComboChange(int indeks)
{
    KontrolkiFormularza::Wykonaj(kontekst("RoundComboChange").toLatin1().constData(), [this, indeks] {
        ZatwierdzEdycje(false);
        QScopedValueRollback<bool> sumy(m_polityka->SumyWstrzymane(), true);
        QScopedValueRollback<bool> wlasna(m_wlasnaZmiana, true);
        const auto r = static_cast<drzewo::Reprezentacja>(qBound(0, indeks, 2));
        for (std::unique_ptr<Strona> &s : m_strony) {
            s->widok->Wybierz(r);
            s->siatka->setDataSource(s->widok->Zaokraglona() ? s->zrodloR : s->zrodlo);
            ustawKolumny(*s);
            drzewo::NawigacjaDrzewa::DoPierwszego(s->pokazywane(), s->sumy);
        }
        UstawZrodloWierszy(Siatka(BiezacaStrona())->dataSource());
        Siatka(BiezacaStrona())->setFocus();
    });
    const int biezaca = int(m_strony.front()->widok->Biezaca());
    if (RoundCombo->currentIndex() != biezaca)
        RoundCombo->setCurrentIndex(biezaca);
    ButtonSum->setEnabled(biezaca == 0 && m_grupa && Sterownik().Stan().ZatwierdzAktywny);
}

// ---- the group fill ------------------------------------------------------------------------------------

void TFrmStronDrzewa::SumujJB()
{
    KontrolkiFormularza::Wykonaj(kontekst("SumujJB").toLatin1().constData(), [this] {
        const StanPrzyciskowInpJB &stan = Sterownik().Stan();
        if (!m_grupa || !stan.ZatwierdzWidoczny || !stan.ZatwierdzAktywny)
            return;
        ZatwierdzEdycje(false);
        if (ui::dialogs().messageDialog(ui::DialogKind::Confirmation,
                                        QStringLiteral("Czy wprowadzić w sprawozdanie sumy kwot z jednostek\r\n"
                                                       "budżetowych wchodzących w skład grupy?"),
                                        ui::Button::Yes | ui::Button::No, ui::Button::No)
            != ui::Button::Yes) {
            Siatka(BiezacaStrona())->viewport()->update();
            return;
        }
        bool wypelnione = false;
        {
            TZapiszKursor kursor;
            kursor.Czekaj();
            QScopedValueRollback<bool> wlasna(m_wlasnaZmiana, true);
            BezKontroliLiczb bezKontroli;
            Strona &s = *m_strony.at(size_t(BiezacaStrona()));
            const QString kod = kodBiezacego(s.pokazywane());
            wypelnione = m_polityka->SumujGrupe(m_modul->Kontekst());
            // The totals and the parents from the filled rows, over the whole report; then the pages.
            try {
                QScopedValueRollback<bool> sumy(m_polityka->SumyWstrzymane(), true);
                drzewo::SumyDrzewa wszystkie(ukladStron(m_polityka->PolaKwot()));
                wszystkie.PrzygotujSumy(wiersze());
                m_polityka->PrzeliczWiersze(wiersze());
                wszystkie.WstawSumy(wiersze());
            } catch (const std::exception &) {
                ZDutils::ObsluzBlad(kontekst("WstawSumeAuto(tds,sParent)"),
                                    QStringLiteral("Błąd w trakcie obliczania sum automatycznych."), true, QString(), true);
            }
            m_polityka->Rozdziel();
            for (std::unique_ptr<Strona> &p : m_strony)
                p->widok->Odswiez();
            zapamietajWiersze();
            const int w = wierszKodu(s.pokazywane(), kod);
            if (w >= 0)
                s.pokazywane().setRecNo(w + 1);
            s.siatka->viewport()->update();
        }
        if (wypelnione)
            ui::dialogs().messageDialog(ui::DialogKind::Information,
                                        QStringLiteral("Sumy kwot z jednostek budżetowych wchodzących w\r\n"
                                                       "skład grupy zostały wprowadzone do sprawozdania."),
                                        ui::Button::Ok);
    });
}

// ---- the frame's hooks -----------------------------------------------------------------------------------

QString TFrmStronDrzewa::SumyDoZapisu()
{
    if (!m_modul || m_polityka->SumyWstrzymane())
        return {};
    for (int strona = 0; strona < LiczbaStron(); ++strona) {
        WstawSumyAuto(strona);
        if (const QString &odmowa = m_strony.at(size_t(strona))->odmowaSum; !odmowa.isEmpty())
            return odmowa;
    }
    scal();
    return {};
}

void TFrmStronDrzewa::ZatwierdzEdycje(bool zUwag)
{
    for (std::unique_ptr<Strona> &s : m_strony)
        if (s->siatka && s->siatka->dataSource() == s->zrodlo && !s->siatka->commitEditor())
            throw EAbort();
    m_polityka->ZatwierdzEdycje();
    uRTUtilsJB::ZapiszRekord(&wiersze(), true, false);
    // The pages back into the report's rows, which everything else reads.
    scal();
    // A remark is written into the exact rows: in a rounded view to the
    // position the user stands on there.
    Strona &s = *m_strony.at(size_t(BiezacaStrona()));
    if (zUwag && s.widok->Zaokraglona() && !s.zaokraglone->isEmpty())
        s.dokladne->locate(kKod, s.zaokraglone->fieldByName(kKod).value());
}

db::DataSource *TFrmStronDrzewa::ZrodloUwag()
{
    return m_strony.at(size_t(BiezacaStrona()))->zrodlo;
}

void TFrmStronDrzewa::WstrzymajKontrolki()
{
    TFrmInpJB::WstrzymajKontrolki();
    wiersze().disableControls();
    m_polityka->WierszeZaokraglone().disableControls();
    m_polityka->WstrzymajKontrolki();
}

void TFrmStronDrzewa::WznowKontrolki()
{
    m_polityka->WznowKontrolki();
    m_polityka->WierszeZaokraglone().enableControls();
    wiersze().enableControls();
    TFrmInpJB::WznowKontrolki();
}

void TFrmStronDrzewa::PoPokazaniu()
{
    for (std::unique_ptr<Strona> &s : m_strony)
        drzewo::NawigacjaDrzewa::OminSumy(s->pokazywane(), s->sumy, true);
    Siatka(BiezacaStrona())->setFocus();
    // The amounts are checked while the report is being typed (not in the import buffer).
    if (TdtmInpJB *inp = Sesja().Wprowadzanie(); inp && !Sterownik().ZBufora)
        inp->KontrolaLiczb = true;
}

void TFrmStronDrzewa::ustawEdycje()
{
    // The grids are editable while the version is open and the user may change
    // it; only then a posted amount refreshes the sums.
    const bool edytowalne = Sterownik().WersjaOtwartaIEdytowalna();
    for (std::unique_ptr<Strona> &s : m_strony)
        s->siatka->setReadOnly(!edytowalne);
    m_polityka->SumyWstrzymane() = !edytowalne;
}

void TFrmStronDrzewa::PokazStanWeryfikacji(StanPrzyciskowInpJB &stan)
{
    drzewo::UprawnieniaPrzyciskow(Sterownik(), stan);
    const bool bufor = Sterownik().ZBufora;
    // A look at the import buffer reopens nothing: "Otwórz" is not shown there.
    stan.OtworzWidoczny = stan.OtworzWidoczny && !bufor;
    ButtonSum->setVisible(m_grupa && !bufor);
    ButtonSum->setEnabled(stan.ZatwierdzAktywny && !m_strony.front()->widok->Zaokraglona());
    btnXlsx->setVisible(true);
    EPodpisDrukButton->setVisible(true);
    EPodpisDrukButton->setEnabled(Konfiguracja().Podpis == 0);
    TFrmInpJB::PokazStanWeryfikacji(stan);
    ustawEdycje();
}

// ---- printing ---------------------------------------------------------------------------------------

void TFrmStronDrzewa::BtnViewClick()
{
    Drukuj(false);
}

void TFrmStronDrzewa::Drukuj(bool epodpis)
{
    // The template of the period; a missing file has told the user already.
    const KontekstSesji k = m_modul->Kontekst();
    if (!frReport1.WczytajWydruk(SzablonyWydrukow::PlikSzablonu(m_polityka->Szablon(epodpis), k.ROK, k.OKRES)))
        return;
    // Saved (the pages merged), controls held, PrzygotujWydruk and UruchomWydruk: the frame's print action.
    DrukPodgladAkcja();
}

bool TFrmStronDrzewa::CzySaUwagi() const
{
    for (const std::unique_ptr<Strona> &s : m_strony) {
        const db::Field *uwagi = s->dokladne->active() ? s->dokladne->findField(QStringLiteral("UWAGI")) : nullptr;
        if (!uwagi)
            continue;
        for (int w = 0; w < s->dokladne->recordCount(); ++w)
            if (!s->dokladne->rowValue(w, uwagi->index()).toString().trimmed().isEmpty())
                return true;
    }
    return false;
}

void TFrmStronDrzewa::PrzygotujWydruk()
{
    m_bladDanychWydruku = false;
    try {
        // Each page's rows as its grid shows them (rounded in a rounded view),
        // with their sum and bold marks; the rows with a remark; the header.
        druk::ZbiorDanych uwagi(drzewo::KolumnyWierszy(m_strony.front()->pokazywane()));
        for (const std::unique_ptr<Strona> &s : m_strony)
            frReport1.Silnik.ustawZbior(s->opis.zbiorWydruku, drzewo::ZbiorWierszy(s->pokazywane(), s->sumy, &uwagi));
        frReport1.Silnik.ustawZbior(m_polityka->ZbiorUwag(), uwagi);
        frReport1.Silnik.ustawZbior(QStringLiteral("frSpraw"), dmDrukJB::ZbiorRekordu(*m_modul->MemSprawozd));
        // The remarks page only when there is a remark to print.
        m_saUwagi = CzySaUwagi();
        frReport1.Silnik.szablon().ustawWidocznoscStrony(m_polityka->StronaUwag(),
                                                         m_saUwagi || drzewo::UwagiNaglowka(*m_modul->MemSprawozd));
    } catch (...) {
        bladDanychWydruku();
    }
}

void TFrmStronDrzewa::bladDanychWydruku()
{
    // Nothing is printed from data that could not be read.
    m_bladDanychWydruku = true;
    ZDutils::ObsluzBladKomunikat(kontekst("OtworzTabeleDruk"), QStringLiteral("Błąd dostępu do danych dla drukowania."));
}

bool TFrmStronDrzewa::ZmiennaWydruku(const QString &nazwa, QVariant &wartosc)
{
    const QString n = nazwa.trimmed().toUpper();
    const Strona &s = *m_strony.at(size_t(BiezacaStrona()));
    const db::DataSet &dane = s.pokazywane();
    if (n == QLatin1String("JESTSUMA")) {
        wartosc = s.sumy.JestSumaBiezacego(dane);
        return true;
    }
    if (n == QLatin1String("JESTBOLD")) {
        wartosc = !dane.isEmpty() && s.sumy.JestBoldWiersza(dane, dane.currentRow());
        return true;
    }
    if (n == QLatin1String("ZAOKRAGLENIE")) {
        wartosc = int(s.widok->Biezaca());
        return true;
    }
    if (n == QLatin1String("ZAOKRAGLENIE_TEKST")) {
        wartosc = drzewo::NazwyReprezentacji().value(int(s.widok->Biezaca()));
        return true;
    }
    if (n == QLatin1String("CZYSAUWAGI")) {
        wartosc = m_saUwagi;
        return true;
    }
    if (n == QLatin1String("OKRES")) {
        const db::MemTable *h = m_modul->MemSprawozd;
        wartosc = h->active() && !h->isEmpty() ? h->fieldByName(QStringLiteral("OKRES")).value() : QVariant();
        return true;
    }
    // A position's code: its KWOTA1 in the report (the pages first, then the rows kept aside).
    const QString kod = nazwa.left(5).trimmed();
    if (kod.isEmpty())
        return false;
    for (const std::unique_ptr<Strona> &p : m_strony)
        if (const int w = wierszKodu(*p->dokladne, kod); w >= 0) {
            wartosc = p->dokladne->rowValue(w, p->dokladne->fieldByName(QStringLiteral("KWOTA1")).index());
            return true;
        }
    if (const int w = wierszKodu(wiersze(), kod); w >= 0) {
        wartosc = wiersze().rowValue(w, wiersze().fieldByName(QStringLiteral("KWOTA1")).index());
        return true;
    }
    return false;
}

void TFrmStronDrzewa::UruchomWydruk()
{
    if (m_bladDanychWydruku)
        return;
    const QString typ = m_polityka->Typ();
    bool adresat = false;
    try {
        adresat = drzewo::UwagiIAdresat(frReport1, Sesja().ModulDruku(), *m_modul, typ);
    } catch (...) {
        bladDanychWydruku();
        return;
    }
    if (!adresat)
        return;
    // The form's own names, then the common variables, then the positions' codes.
    static const QStringList wlasne = {QStringLiteral("JESTSUMA"),          QStringLiteral("JESTBOLD"),
                                       QStringLiteral("ZAOKRAGLENIE"),      QStringLiteral("ZAOKRAGLENIE_TEKST"),
                                       QStringLiteral("CZYSAUWAGI"),        QStringLiteral("OKRES")};
    frReport1.Silnik.ustawObslugeZmiennych([this, typ](const QString &nazwa, QVariant &wartosc) {
        if (wlasne.contains(nazwa.trimmed().toUpper()))
            return ZmiennaWydruku(nazwa, wartosc);
        return uRTUtilsJB::PodajZmiennaWydruku(nazwa, wartosc, typ) || ZmiennaWydruku(nazwa, wartosc);
    });
    ZDutils::DrukujRaport(frReport1, 2, 1, true);
}

// ---- xlsx ---------------------------------------------------------------------------------------------

void TFrmStronDrzewa::EksportXlsxArkusz(TEksportXlsx &xlsx, const QString &nazwa)
{
    const QString n = nazwa.isEmpty() ? QStringLiteral("sheet") + QString::number(xlsx.SheetNames().size() + 1) : nazwa;
    xlsx.BeginSheet(n, 19, 8);
    xlsx.ColsFromWidths({80, 16, 16, 16, 16, 16, 16, 16, 16});
    xlsx.BeginSheetData();
    const int kwota = xlsx.AddMoneyFormat();
    EksportXlsxSprawozdania::EksportXlsxMetryka(xlsx, EksportXlsxSprawozdania::MetrykaModulu(*m_modul));
    // A section per page: its title, the grid's visible columns, its rows as the grid shows them.
    for (const std::unique_ptr<Strona> &s : m_strony) {
        xlsx.BeginRow();
        xlsx.AddStringCell(s->opis.tytul.trimmed());
        xlsx.EndRow();
        UkladSiatki uklad = UkladSiatki::zSiatki(*s->siatka);
        uklad.dane = &s->pokazywane();
        // The titles on one line each, as the report names them: the grid's
        // headings are broken into lines only to keep the columns narrow.
        for (KolumnaSiatki &k : uklad.kolumny)
            k.tytul = k.tytul.simplified();
        xlsx.HeaderFromGrid(uklad);
        xlsx.RowsFromGrid(uklad, kwota);
    }
    xlsx.EndSheet();
}

