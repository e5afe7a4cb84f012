#include "reports/revenue/revenue-expenditure/InpDW.h"

#include "core/Konfiguracja.h"
#include "core/PokazModalnie.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/dmMainJB.h"
#include "core/uPomoc.h"
#include "reports/framework/KontekstSesji.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/druk/DrukujRaport.h"
#include "reports/framework/druk/TPodgladSkreslForm.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/formularz/KolorowanieBledow.h"
#include "reports/framework/formularz/KontrolkiFormularza.h"
#include "reports/framework/formularz/ListaKlasyfikacji.h"
#include "reports/framework/formularz/OpisKlasyfikacji.h"
#include "reports/framework/formularz/PasekKolumn.h"
#include "reports/framework/formularz/TDoSchowka.h"
#include "reports/framework/formularz/UwagiJB.h"
#include "reports/framework/formularz/WidokSiatki.h"
#include "reports/framework/formularz/fmDaneJSTJB.h"
#include "reports/framework/formularz/uWydrukUtils.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "reports/framework/sesja/fmWyborSprCzast.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "reports/revenue/OtwarcieFormularza.h"
#include "reports/revenue/revenue-expenditure/EksportExcelDW.h"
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
#include <QCoreApplication>
#include <QDateEdit>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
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

const QString kZapisDoBazy = QStringLiteral(" - Powoduje zapis wprowadzonych zmian do bazy !");

QString tekst(const db::DataSet &d, const QString &pole)
{
    const db::Field &f = d.fieldByName(pole);
    return f.isNull() ? QString() : f.asString().trimmed();
}

QString tekst(const db::DataSet &d, const char *pole)
{
    return tekst(d, QString::fromLatin1(pole));
}

using KontrolkiFormularza::Przycisk;
using KontrolkiFormularza::Szybki;

// The grid's cells: read-only columns are not edited and are painted in the
// button face (the revenue form hides their text too, so they look blank);
// the "U" column is olive for a row with a remark.
class KomorkiDW : public QStyledItemDelegate {
public:
    KomorkiDW(db::DataGrid *siatka, std::function<bool(const QString &pole)> tylkoDoOdczytu, bool tekstWidoczny)
        : QStyledItemDelegate(siatka), m_siatka(siatka), m_tylkoDoOdczytu(std::move(tylkoDoOdczytu)),
          m_tekstWidoczny(tekstWidoczny)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *opcja, const QModelIndex &indeks) const override
    {
        QStyledItemDelegate::initStyleOption(opcja, indeks);
        const db::Field *f = pole(indeks);
        if (!f)
            return;
        if (f->fieldName() == QLatin1String("JESTU")) {
            if (indeks.data().toString().trimmed() == QLatin1String("U"))
                opcja->backgroundBrush = QColor(128, 128, 0);
            return;
        }
        // The revenue form greys only amounts; the expenditure form the group and paragraph codes too.
        const bool kod = f->fieldName() == QLatin1String("DZIAL") || f->fieldName() == QLatin1String("ROZDZIAL");
        if ((m_tekstWidoczny ? !kod : f->dataType() == db::FieldType::Float) && m_tylkoDoOdczytu(f->fieldName())) {
            const QColor tlo = opcja->palette.color(QPalette::Button);
            opcja->backgroundBrush = tlo;
            if (!m_tekstWidoczny) {
                opcja->palette.setColor(QPalette::Text, tlo);
                opcja->palette.setColor(QPalette::HighlightedText, tlo);
            }
        }
    }
    QWidget *createEditor(QWidget *rodzic, const QStyleOptionViewItem &opcja, const QModelIndex &indeks) const override
    {
        if (const db::Field *f = pole(indeks); f && m_tylkoDoOdczytu(f->fieldName()))
            return nullptr;
        return QStyledItemDelegate::createEditor(rodzic, opcja, indeks);
    }

private:
    const db::Field *pole(const QModelIndex &indeks) const
    {
        const db::DataSetModel *model = m_siatka->dataModel();
        return model ? model->field(indeks.column()) : nullptr;
    }
    db::DataGrid *m_siatka;
    std::function<bool(const QString &)> m_tylkoDoOdczytu;
    bool m_tekstWidoczny;
};

} // namespace

// ---- creation ---------------------------------------------------------------------------------------------

OpisFormularzaDW OpisFormularzaDW::Typu(const QString &typ)
{
    OpisFormularzaDW o;
    o.typ = typ;
    o.klasa = QStringLiteral("TfrmInp") + typ + QStringLiteral("2JB");
    o.nazwaSiatki = QStringLiteral("Grid") + typ;
    const QString szablon = QStringLiteral("jb_frSpr") + typ;
    o.szablon = szablon + QStringLiteral(".frf");
    o.szablonCsv = szablon + QStringLiteral("_csv.frf");
    o.szablonPar = szablon + QStringLiteral("_par.frf");
    o.szablonR = szablon + QStringLiteral("_R.frf");
    o.szablonEPodpis = szablon + QStringLiteral("_epodpis.frf");
    o.szablonExcel = QStringLiteral("jb_") + typ + QStringLiteral("2.xls");
    o.szerokosciXlsx = {5, 8, 5, 5};
    for (int i = 0; i < 13; ++i)
        o.szerokosciXlsx << 16;
    return o;
}

TfrmInpDW::TfrmInpDW(OpisFormularzaDW opis, QWidget *wlasciciel)
    : QDialog(wlasciciel), m_opis(std::move(opis)), m_modul(dtmSprawJB_DW()), m_sterownik(*this, m_modul, m_opis.typ)
{
    setObjectName(QStringLiteral("frm") + m_opis.klasa.mid(4));
    if (!m_modul)
        throw EAbstractError(QStringLiteral("Brak modułu sprawozdań o dochodach i wydatkach."));
    m_kontrola = std::make_unique<KontrolaKomorekDW>(*m_modul, m_opis.typ, m_sterownik.StanNegatywny, m_opis.czwartaCyfra);
    if (!m_opis.czwartaCyfra) {
        // Without the fourth digit a classification is dział, rozdział, paragraf.
        db::MemTable *mem = Wiersze();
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
}

TfrmInpDW::~TfrmInpDW()
{
    odlaczZdarzenia();
    if (!m_opis.czwartaCyfra && m_modul) {
        // The module serves the next form with the classification of its period.
        db::MemTable *mem = Wiersze();
        mem->addIndex({.name = QStringLiteral("PrimIndex"), .fields = TdtmSprawJB_DW::Klasyfikacja(m_opis.typ),
                       .primary = true, .unique = true});
        mem->addIndex({.name = QStringLiteral("ParIndex"),
                       .fields = {QStringLiteral("PAR"), QStringLiteral("PAR4"), QStringLiteral("DZIAL"),
                                  QStringLiteral("ROZDZIAL")},
                       .unique = true});
        mem->setIndexName(QStringLiteral("PrimIndex"));
    }
}

db::MemTable *TfrmInpDW::Wiersze() const
{
    return m_modul ? m_modul->TabelaWierszy(m_opis.typ) : nullptr;
}

db::MemTable *TfrmInpDW::Sumy() const
{
    return m_modul ? m_modul->TabelaSum(m_opis.typ) : nullptr;
}

UkladSiatki TfrmInpDW::Uklad() const
{
    UkladSiatki u;
    u.dane = Wiersze();
    for (const KolumnaDW &k : m_opis.kolumny)
        u.kolumny.append({k.pole, k.tytul, Grid ? Grid->columnWidth(qMax(Grid->dataModel()->columnOf(k.pole), 0)) : 64,
                          k.widoczna});
    u.biezacaKolumna = m_komorki ? m_komorki->kolumna() : 0;
    return u;
}

QString TfrmInpDW::kontekst(const char *metoda) const
{
    return m_opis.klasa + QLatin1Char('.') + QLatin1String(metoda);
}

void TfrmInpDW::zbuduj()
{
    resize(1000, 600);
    auto *uklad = new QVBoxLayout(this);
    const bool w = Wydatki();
    db::DataSource *zrodlo = w ? m_modul->SrcW2 : m_modul->SrcD2;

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

    const KontrolkiFormularza::PanelWersji wersje = KontrolkiFormularza::PanelWyboruWersji(this, 220, QStringLiteral("&Tak"));
    PanelWybS = wersje.panel;
    GridWybS = wersje.siatka;
    BtnTak = wersje.tak;
    BtnAnuluj = wersje.anuluj;
    uklad->addWidget(PanelWybS);

    Grid = new db::DataGrid(zrodlo, this);
    Grid->setObjectName(m_opis.nazwaSiatki);
    zbudujNaglowek();
    uklad->addWidget(PanelNaglowkiKolumn);
    uklad->addWidget(Grid, 1);
    Lista = new ListaKlasyfikacji(this);
    Lista->installEventFilter(this);
    m_srcLoc = new db::DataSource(this, Wiersze());
    m_srcLoc->setObjectName(w ? QStringLiteral("srcMemW2Loc") : QStringLiteral("srcMemD2Loc"));
    ustawKolumny();

    zbudujPanelSum();
    uklad->addWidget(PanelAuto);
    uklad->addWidget(PanelReczny);

    // The current row: its codes, its remark.
    auto *biezacy = new QHBoxLayout;
    auto *etykieta = new QLabel(QStringLiteral("Bieżący wiersz"), this);
    etykieta->setObjectName(QStringLiteral("Label4"));
    LblBiezacy = new QLabel(this);
    LblBiezacy->setObjectName(QStringLiteral("LblBiezacy"));
    // The expenditure form describes the classification from the label only.
    if (!w)
        LblBiezacy->installEventFilter(this);
    etykieta->installEventFilter(this);
    MemoUwagi = new QPlainTextEdit(this);
    MemoUwagi->setObjectName(QStringLiteral("MemoUwagi"));
    MemoUwagi->setReadOnly(true);
    MemoUwagi->setFixedHeight(MemoUwagi->fontMetrics().height() * 2 + 10);
    BtnU = Szybki(this, "BtnU", QStringLiteral("U"), m_opis.podpowiedzUwag);
    biezacy->addWidget(etykieta);
    biezacy->addWidget(LblBiezacy);
    biezacy->addWidget(MemoUwagi, 1);
    biezacy->addWidget(BtnU);
    uklad->addLayout(biezacy);

    auto *dol = new QHBoxLayout;
    zbudujPasekPolecen(dol);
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
        wykonaj("BtnTakClick", [this] { m_sterownik.WybierzWersje(); });
        BandWybS->setChecked(false);
    });
    connect(BtnAnuluj, &QPushButton::clicked, this, [this] {
        wykonaj("BtnAnulujClick", [this] { m_sterownik.AnulujWybor(); });
        BandWybS->setChecked(false);
    });
    connect(BtnSortDzial, &QToolButton::clicked, this, [this] { Sortuj(false); });
    connect(BtnSortPar, &QToolButton::clicked, this, [this] { Sortuj(true); });
    connect(BtnU, &QToolButton::clicked, this, [this] { UwagiWiersza(); });
    connect(BtnPrzelicz, &QToolButton::clicked, this, [this] { PrzeliczSumyClick(); });
    connect(BtnKopiuj, &QToolButton::clicked, this, [this] { KopiujSumyClick(); });
    connect(CbSumujRecznie, &QCheckBox::clicked, this, [this](bool r) { SumujRecznieClick(r); });
    connect(Lista, qOverload<int>(&QComboBox::activated), this, [this] { wybranoZListy(); });
    connect(m_modul->SrcSpraw, &db::DataSource::scrolled, this, [this] {
        wykonaj("SrcSprawDataChange", [this] { m_sterownik.ZmianaWersji(); });
    });
    setWindowTitle(m_sterownik.Tytul());
}

void TfrmInpDW::zbudujNaglowek()
{
    // The statutory column labels above the grid, each over its columns.
    int wierszy = 1;
    for (const KomorkaNaglowka &k : std::as_const(m_opis.naglowek))
        wierszy = qMax(wierszy, k.wiersz + k.wierszy);
    PanelNaglowkiKolumn = new PasekKolumn(Grid, wierszy, this);
    PanelNaglowkiKolumn->setObjectName(QStringLiteral("PanelNaglowkiKolumn"));
    // The sort buttons stand in the cells of Dział and Paragraf.
    BtnSortDzial = Szybki(this, "BtnSortDzial", QStringLiteral("Dział"),
                          QStringLiteral("Uporządkowanie wg\nDział Rozdział Paragraf"));
    BtnSortPar = Szybki(this, "BtnSortPar", QStringLiteral("Paragraf"),
                        QStringLiteral("Uporządkowanie wg\nParagraf Dział Rozdział "));
    for (const KomorkaNaglowka &k : std::as_const(m_opis.naglowek)) {
        if (k.pola.value(0) == QLatin1String("DZIAL"))
            PanelNaglowkiKolumn->Dodaj(BtnSortDzial, k.pola, k.wiersz, k.wierszy);
        else if (k.pola.value(0) == QLatin1String("PAR"))
            PanelNaglowkiKolumn->Dodaj(BtnSortPar, k.pola, k.wiersz, k.wierszy);
        else
            PanelNaglowkiKolumn->DodajNapis(k.tekst, k.pola, k.wiersz, k.wierszy);
    }
}

void TfrmInpDW::ustawKolumny()
{
    db::MemTable *mem = Wiersze();
    // Only the grid's columns are shown, titled as the form numbers them.
    for (const auto &f : mem->fieldList())
        f->setVisible(false);
    for (const KolumnaDW &k : m_opis.kolumny) {
        db::Field &f = mem->fieldByName(k.pole);
        f.setVisible(true);
        f.setDisplayLabel(k.tytul);
    }
    // A column is wide enough for the header cell over it alone: its longest
    // line, a long text wrapped over the cell's lines, never narrower than a word.
    const QFontMetrics miara(Grid->font());
    const int cyfra = qMax(miara.horizontalAdvance(QLatin1Char('0')), 1);
    for (const KomorkaNaglowka &k : std::as_const(m_opis.naglowek)) {
        if (k.pola.size() != 1)
            continue;
        int szerokosc = 0;
        const QStringList linie = k.tekst.split(QLatin1Char('\n'));
        for (const QString &linia : linie) {
            for (const QString &slowo : linia.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                szerokosc = qMax(szerokosc, miara.horizontalAdvance(slowo));
            if (linie.size() > 1)
                szerokosc = qMax(szerokosc, miara.horizontalAdvance(linia.trimmed()));
        }
        if (linie.size() == 1)
            szerokosc = qMax(szerokosc, miara.horizontalAdvance(k.tekst.trimmed()) / qMax(k.wierszy, 1) * 5 / 4);
        db::Field &f = mem->fieldByName(k.pola.first());
        f.setDisplayWidth(qMax(f.displayWidth(), szerokosc / cyfra + 2));
    }
    // The grid takes the columns again.
    db::DataSource *zrodlo = Grid->dataSource();
    Grid->setDataSource(nullptr);
    Grid->setDataSource(zrodlo);
    uWydrukUtils::UstawFormatyPol(*mem, true, 0, [](db::Field &f, const QVariant &v) {
        if (TdtmInpJB *inp = dtmInpJB())
            inp->ValidateFloatField(f, v);
    });
    uWydrukUtils::UstawFormatyPol(*Sumy(), true, 0);

    // The grid shows the fields in their order; the columns stand in the form's.
    QHeaderView *h = Grid->horizontalHeader();
    const db::DataSetModel *model = Grid->dataModel();
    for (int i = 0; i < m_opis.kolumny.size(); ++i) {
        const int c = model->columnOf(m_opis.kolumny[i].pole);
        if (c < 0)
            continue;
        Grid->setColumnHidden(c, !m_opis.kolumny[i].widoczna);
        h->moveSection(h->visualIndex(c), i);
    }

    UkladSiatki uklad = Uklad();
    uklad.biezacaKolumna = 0;
    m_komorki = std::make_unique<SterownikSiatki>(uklad);
    m_komorki->przyWyjsciu = [this](const QString &pole) { return wyjscieZKolumny(pole); };
    m_komorki->przedWejsciem = [this](const QString &pole) { return przedWejsciem(pole); };
    m_komorki->przyWejsciu = [this](const QString &pole) { wejscieDoKolumny(pole); };
    m_widok = new WidokSiatki(Grid, *m_komorki);
    Grid->setItemDelegate(
        new KomorkiDW(Grid, [this](const QString &pole) { return KolumnaTylkoDoOdczytu(pole); }, m_opis.tekstZablokowanych));
    if (TdtmInpJB *inp = dtmInpJB())
        new KolorowanieBledow(Grid, inp->qrBledy);
    Grid->installEventFilter(this);
}

void TfrmInpDW::zbudujPanelSum()
{
    // Under the grid, each box under its column: the computed sums of the
    // current row's rozdział and, in manual mode, the sums kept by hand.
    db::DataSource *zrodlo = Wydatki() ? m_modul->SrcW2Sum : m_modul->srcD2Sum;
    auto *sumy = new db::FieldBinder(zrodlo, this);
    const QStringList paragraf{QStringLiteral("PAR"), QStringLiteral("PAR4")};
    const QStringList poczatek = Wydatki()
        ? QStringList{QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("KOD_GRPAR")}
        : QStringList{QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL")};
    auto panel = [&](const char *nazwa, bool automatyczny) {
        auto *p = new PasekKolumn(Grid, 1, this);
        p->setObjectName(QString::fromLatin1(nazwa));
        auto *par = new QLineEdit(p);
        par->setObjectName((automatyczny ? QStringLiteral("EdA") : QStringLiteral("Ed")) + QStringLiteral("PAR"));
        par->setToolTip(QStringLiteral("Liczba kontrolna rozdziału"));
        par->setReadOnly(automatyczny);
        sumy->bind(par, automatyczny ? QStringLiteral("APAR") : QStringLiteral("PAR"));
        p->Dodaj(par, paragraf);
        for (const QString &k : TdtmSprawJB_DW::Kwoty(m_opis.typ)) {
            auto *e = new QLineEdit(p);
            const QString pole = automatyczny ? QStringLiteral("A") + k : k;
            e->setObjectName(QStringLiteral("Ed") + pole);
            e->setReadOnly(automatyczny);
            e->setToolTip(automatyczny ? QStringLiteral("Suma rozdziału") : QString());
            sumy->bind(e, pole);
            p->Dodaj(e, {k});
        }
        return p;
    };
    PanelAuto = panel("PanelAuto", true);
    BtnPrzelicz = Szybki(PanelAuto, "BtnPrzelicz", QStringLiteral("\u03a3"),
                         QStringLiteral("Przelicz liczby kontrolne\ni sumy dla całego sprawozdania"));
    CbSumujRecznie = new QCheckBox(QStringLiteral("Sumuj ręcznie"), PanelAuto);
    CbSumujRecznie->setObjectName(QStringLiteral("CbSumujRecznie"));
    auto *lewy = new QWidget(PanelAuto);
    auto *l = new QHBoxLayout(lewy);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(BtnPrzelicz);
    l->addWidget(CbSumujRecznie);
    PanelAuto->Dodaj(lewy, poczatek);
    PanelReczny = panel("PanelReczny", false);
    BtnKopiuj = Szybki(PanelReczny, "BtnKopiuj", QStringLiteral("\u21e9"),
                       QStringLiteral("Kopiuj wyliczone liczby kontrolne i sumy \ndla bieżącego rozdziału"));
    auto *lewyR = new QWidget(PanelReczny);
    auto *lr = new QHBoxLayout(lewyR);
    lr->setContentsMargins(0, 0, 0, 0);
    lr->addWidget(BtnKopiuj);
    lr->addWidget(new QLabel(QStringLiteral("Sumy ręczne"), lewyR));
    PanelReczny->Dodaj(lewyR, poczatek);
    PanelReczny->hide();
}

void TfrmInpDW::zbudujPasekPolecen(QHBoxLayout *dol)
{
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
            wykonaj("DBNavigator1Click", [this, akcja] {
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

    // Printing: the standard printout on the button, the variants and exports in its menu.
    tbtnDrukuj = Szybki(this, "tbtnDrukuj", QStringLiteral("&Drukuj"), QString());
    tbtnDrukuj->setPopupMode(QToolButton::MenuButtonPopup);
    MenuDruku = new QMenu(tbtnDrukuj);
    MenuDruku->setObjectName(QStringLiteral("MenuDruku"));
    auto pozycja = [this](const char *napis, const std::function<void()> &akcja) {
        QAction *a = MenuDruku->addAction(QString::fromUtf8(napis));
        connect(a, &QAction::triggered, this, akcja);
        return a;
    };
    pozycja("Podgląd wydruku/wydruk sprawozdania", [this] { DrukujClick(); });
    AkcjaEPodpis = pozycja("Podgląd wydruku/wydruk sprawozdania e-podpisanego", [this] { EPodpisClick(); });
    pozycja("Podgląd wydruku/wydruk sprawozdania z sum. wg par.", [this] { DrukujParClick(); });
    pozycja("Podgląd wydruku/wydruk sprawozdania z % wykonania planu", [this] { DrukujRClick(); });
    pozycja("Eksportuj sprawozdanie do formatu CSV", [this] { EksportCsvClick(); });
    pozycja("Eksportuj raport do Excela", [this] { EksportExcelClick(false); });
    pozycja("Eksportuj raport opisowy do Excela", [this] { EksportExcelClick(true); });
    pozycja("Raport sprawozdań czątkowych", [this] { RaportCzastkowychClick(); });
    pozycja("Kopiuj sprawozdanie do windowsowego schowka", [this] { DoSchowkaClick(); });
    tbtnDrukuj->setMenu(MenuDruku);
    EPodpisDrukButton = Szybki(this, "EPodpisDrukButton", QStringLiteral("E-Podpis"),
                               QStringLiteral("Podgląd wydruku/wydruk sprawozdania e-podpisanego"));
    btnXlsx = Szybki(this, "btnXlsx", QStringLiteral("Xlsx"), QString());
    btnXlsx->setPopupMode(QToolButton::MenuButtonPopup);
    MenuXlsx = new QMenu(btnXlsx);
    MenuXlsx->setObjectName(QStringLiteral("MenuXlsx"));
    connect(MenuXlsx->addAction(QStringLiteral("Eksport do xlsx")), &QAction::triggered, this, [this] { EksportXlsxClick(); });
    connect(MenuXlsx->addAction(QStringLiteral("Eksport wszystkich sprawozdań")), &QAction::triggered, this,
            [this] { EksportXlsxWszystkieClick(); });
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
    dol->addWidget(BtnPomoc);
    dol->addWidget(DBNavigator1);
    dol->addStretch();
    for (QWidget *w : std::initializer_list<QWidget *>{btnUsunSpr, BtnKor, BtnWeryfikuj, BtnShowE, BtnZakoncz, btnOtworzSpr,
                                                      ButtonMetka, BtnInfo, tbtnDrukuj, EPodpisDrukButton, btnXlsx,
                                                      BtnZamknij})
        dol->addWidget(w);

    connect(BtnKor, &QPushButton::clicked, this, [this] { wykonaj("BtnKorClick", [this] { m_sterownik.Korekta(); }); });
    connect(BtnWeryfikuj, &QPushButton::clicked, this,
            [this] { wykonaj("BtnWeryfikujClick", [this] { m_sterownik.Weryfikuj(); }); });
    connect(BtnZakoncz, &QPushButton::clicked, this,
            [this] { wykonaj("BtnZakonczClick", [this] { m_sterownik.Zatwierdz(); }); });
    connect(btnUsunSpr, &QPushButton::clicked, this, [this] { wykonaj("btnUsunSprClick", [this] { m_sterownik.Usun(); }); });
    connect(btnOtworzSpr, &QPushButton::clicked, this,
            [this] { wykonaj("btnOtworzSprClick", [this] { m_sterownik.Otworz(); }); });
    connect(BtnShowE, &QToolButton::toggled, this, [this](bool w) {
        if (w == m_sterownik.Znaczniki())
            return;
        wykonaj("BtnShowEClick", [this, w] { m_sterownik.PrzelaczZnaczniki(w); });
        PokazZnaczniki(m_sterownik.Znaczniki());
    });
    connect(ButtonMetka, &QToolButton::clicked, this, [this] {
        wykonaj("ButtonMetkaClick", [this] { uRTUtilsJB::PokazMetke(this, m_sterownik.Edytowalny); });
    });
    connect(BtnInfo, &QToolButton::clicked, this, [] { fmDaneJSTJB::ShowUnitData(); });
    connect(BtnPomoc, &QToolButton::clicked, this,
            [] { uPomoc::PokazPomoc(QStringLiteral("2.3.1.2 Opis formularza sprawozdań"), true); });
    connect(tbtnDrukuj, &QToolButton::clicked, this, [this] { DrukujClick(); });
    connect(EPodpisDrukButton, &QToolButton::clicked, this, [this] { EPodpisClick(); });
    connect(btnXlsx, &QToolButton::clicked, this, [this] { EksportXlsxClick(); });
    connect(BtnZamknij, &QToolButton::clicked, this, [this] { accept(); });
}

// ---- showing and closing ------------------------------------------------------------------------------------

void TfrmInpDW::podlaczZdarzenia()
{
    if (m_podlaczone)
        return;
    m_podlaczone = true;
    db::MemTable &mem = *Wiersze();
    mem.beforeInsert = [this](db::DataSet &ds) {
        if (!m_sterownik.Zdarzenia())
            return;
        ZastosujRegulyEdycji(MomentEdycjiW2::NowyWiersz);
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
        // Leaving the former row's column applied its rules: the new row's come again.
        ZastosujRegulyEdycji(MomentEdycjiW2::NowyWiersz);
    };
    mem.afterInsert = [this](db::DataSet &ds) {
        if (!m_sterownik.Zdarzenia())
            return;
        for (const QString &k : TdtmSprawJB_DW::Kwoty(m_opis.typ))
            ds.fieldByName(k).setValue(0.0);
        if (!m_dzial.isEmpty())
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
    Sumy()->afterPost = [this](db::DataSet &) {
        if (m_sterownik.Zdarzenia())
            m_sterownik.UstawZmieniony(true);
    };
    // A row change (scrolling, a post): the rozdział's sums follow.
    auto zmianaWiersza = [this] {
        db::MemTable *mem = Wiersze();
        if (m_sterownik.Zdarzenia() && mem->state() == db::DataSetState::Browse && m_sterownik.WersjaOtwarta()
            && m_sterownik.Edytowalny)
            przeliczRozdzial();
        // Another row: the expenditure form's editing rules follow its group and paragraph.
        if (m_sterownik.Zdarzenia() && mem->state() == db::DataSetState::Browse)
            ZastosujRegulyEdycji(MomentEdycjiW2::Kolumna);
        OdswiezBiezacyWiersz();
    };
    db::DataSource *zrodlo = Grid->dataSource();
    m_polaczenia << connect(zrodlo, &db::DataSource::scrolled, this, zmianaWiersza);
    m_polaczenia << connect(zrodlo, &db::DataSource::dataSetChanged, this, zmianaWiersza);
    m_polaczenia << connect(m_srcLoc, &db::DataSource::recordChanged, this, [this](db::Field *) {
        OdswiezBiezacyWiersz();
        if (m_sterownik.Zdarzenia() && Wiersze()->isEditing() && m_sterownik.Pokazany())
            m_sterownik.UstawZmieniony(true);
    });
}

void TfrmInpDW::odlaczZdarzenia()
{
    for (const QMetaObject::Connection &c : std::as_const(m_polaczenia))
        disconnect(c);
    m_polaczenia.clear();
    if (!m_podlaczone || !m_modul)
        return;
    m_podlaczone = false;
    db::MemTable &mem = *Wiersze();
    mem.beforeInsert = mem.afterInsert = mem.beforePost = mem.afterPost = nullptr;
    mem.afterCancel = mem.beforeDelete = mem.afterDelete = nullptr;
    Sumy()->afterPost = nullptr;
}

void TfrmInpDW::showEvent(QShowEvent *zdarzenie)
{
    QDialog::showEvent(zdarzenie);
    if (m_sterownik.Pokazany())
        return;
    ui::BusyCursor klepsydra;
    wykonaj("FormShow", [this] {
        const KontekstSesji k = m_modul->Kontekst();
        frReport1.WczytajWydruk(m_sterownik.PlikSzablonu(m_opis.szablon));
        m_kontrola->PrzekazujPuste = k.PrzekazujPuste && k.PrzekazujPuste(m_opis.typ);
        podlaczZdarzenia();
        BandWybS->setChecked(false);
        m_sterownik.Pokaz();
        btnXlsx->setVisible(OtwarcieFormularza::EksportXlsxWlaczony(k));
        OdswiezBiezacyWiersz();
    });
    Grid->setFocus();
}

void TfrmInpDW::changeEvent(QEvent *zdarzenie)
{
    if (zdarzenie->type() == QEvent::ActivationChange && isActiveWindow())
        m_sterownik.Aktywacja();
    QDialog::changeEvent(zdarzenie);
}

void TfrmInpDW::done(int wynik)
{
    if (!m_zamkniety) {
        bool zamknij = true;
        try {
            m_sterownik.Zamykanie();
        } catch (const EAbort &) {
            zamknij = false;   // the save failed with its message: the form stays with what was typed
        } catch (const std::exception &) {
            ZDutils::ObsluzBladKontekst(kontekst("FormClose"));
            zamknij = false;
        }
        if (!zamknij)
            return;
        m_zamkniety = true;
        odlaczZdarzenia();
    }
    QDialog::done(wynik);
}

void TfrmInpDW::wykonaj(const char *metoda, const std::function<void()> &akcja)
{
    KontrolkiFormularza::Wykonaj(kontekst(metoda).toUtf8().constData(), akcja);
}

void TfrmInpDW::rozwinWybor(bool rozwin)
{
    BandWybS->setArrowType(rozwin ? Qt::DownArrow : Qt::RightArrow);
    if (rozwin) {
        bool otwarto = false;
        wykonaj("BandWybSExpand", [this, &otwarto] {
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
    Grid->setFocus();
}

// ---- the controller's hooks ----------------------------------------------------------------------------------

void TfrmInpDW::ZatwierdzWiersze()
{
    uRTUtilsJB::ZapiszRekord(Sumy(), false, false);
    if (db::MemTable *mem = Wiersze(); mem->isEditing()) {
        Grid->commitEditor();
        if (mem->isEditing())
            mem->post();
    }
}

void TfrmInpDW::PrzeliczWszystkieSumy()
{
    m_modul->PrzeliczSumy(m_opis.typ, !m_sterownik.SumowanieReczne(), m_opis.czwartaCyfra);
    m_modul->PokazSumeRozdzialu(m_opis.typ);
}

void TfrmInpDW::SumujCzastkowe()
{
    const KontekstSesji k = m_modul->Kontekst();
    db::MemTable *h = m_modul->MemSprawozd;
    const KluczSprawozdania klucz{.ID_JST = k.ID_JST,
                                  .ID_JB = h->fieldByName(QStringLiteral("ID_JB")).asInteger(),
                                  .okres = k.okres(),
                                  .TYPSPR = m_opis.typ};
    const int ile = m_modul->SumujCzastkowe(m_opis.typ, klucz);
    if (ile < 0)
        throw EAbstractError(m_modul->OstatniBlad());
    if (ile == 0)
        ui::dialogs().messageDialog(ui::DialogKind::Custom, QStringLiteral("Brak sprawozdań cząstkowych"), ui::Button::Ok);
    PrzeliczWszystkieSumy();
}

void TfrmInpDW::PrzeliczIZapisz()
{
    if (m_sterownik.WersjaOtwarta() && !m_modul->PrzeliczIZapisz(m_opis.typ))
        throw EAbstractError(m_modul->OstatniBlad());
}

bool TfrmInpDW::PodwojoneWiersze()
{
    const bool p = m_modul->Podwojone;
    m_modul->Podwojone = false;
    return p;
}

void TfrmInpDW::ZastosujStan(const StanFormularzaKlasyfikacji &s)
{
    db::MemTable *mem = Wiersze();
    mem->setReadOnly(s.WierszeTylkoDoOdczytu);
    Sumy()->setReadOnly(s.WierszeTylkoDoOdczytu);
    m_wierszeTylkoDoOdczytu = s.WierszeTylkoDoOdczytu;
    EdDataS->setReadOnly(!s.Edycja);
    EdDataS->setEnabled(s.Edycja);
    Grid->setReadOnly(!s.Edycja);
    Grid->setSelectionBehavior(s.Edycja ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    BtnPrzelicz->setEnabled(s.Edycja);
    BtnKopiuj->setEnabled(s.Edycja);
    // The column rules: a column not to be keyed into is skipped, and its sum boxes are hidden.
    m_reguly.clear();
    m_tylkoDoOdczytu.clear();
    for (const KolumnaDW &k : std::as_const(m_opis.kolumny)) {
        const bool klasyfikacja = kolumnaKlasyfikacji(k.pole);
        m_tylkoDoOdczytu.insert(k.pole, !k.edytowalna || (klasyfikacja && s.WierszeTylkoDoOdczytu));
        m_komorki->UstawTylkoDoOdczytu(k.pole, m_tylkoDoOdczytu.value(k.pole));
        if (klasyfikacja || k.pole == QLatin1String("JESTU"))
            continue;
        for (PasekKolumn *p : {PanelAuto, PanelReczny})
            if (auto *e = p->findChild<QLineEdit *>(QStringLiteral("Ed") + (p == PanelAuto ? QStringLiteral("A") : QString())
                                                    + k.pole)) {
                p->UstawWidoczny(e, SumaWidoczna(k.pole));
                if (p == PanelReczny)
                    e->setReadOnly(s.WierszeTylkoDoOdczytu);
            }
    }
    if (auto *par = PanelReczny->findChild<QLineEdit *>(QStringLiteral("EdPAR")))
        par->setReadOnly(s.WierszeTylkoDoOdczytu);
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
    // Signed printouts are offered while the signature mode is known, and work when it is on.
    const int podpis = Konfiguracja().Podpis;
    AkcjaEPodpis->setVisible(podpis >= 0);
    AkcjaEPodpis->setEnabled(podpis == 0);
    EPodpisDrukButton->setVisible(podpis >= 0);
    EPodpisDrukButton->setEnabled(podpis == 0);
    CbSumujRecznie->setEnabled(s.PrzelaczSumAktywny);
    {
        const QSignalBlocker b(CbSumujRecznie);
        CbSumujRecznie->setChecked(s.SumowanieReczne);
    }
    CbSumujRecznie->setToolTip(s.SumowanieReczne ? QStringLiteral("Sumuj automatycznie") : QStringLiteral("Sumuj ręcznie"));
    PanelReczny->setVisible(s.SumowanieReczne);
    setWindowTitle(s.Tytul);
    Grid->viewport()->update();
}

void TfrmInpDW::PokazTytul(const QString &tytul)
{
    setWindowTitle(tytul);
}

void TfrmInpDW::PokazZnaczniki(bool wlaczone)
{
    const QSignalBlocker b(BtnShowE);
    BtnShowE->setChecked(wlaczone);
    BtnShowE->setToolTip(wlaczone ? QStringLiteral("Ukryj zaznaczenia błędów") : QStringLiteral("Pokaż błędy"));
    MemoUwagi->clear();
    Grid->viewport()->update();
}

void TfrmInpDW::ZamknijFormularz()
{
    // Called inside an action: the form goes once the action is over.
    QMetaObject::invokeMethod(this, "reject", Qt::QueuedConnection);
}

// ---- column rules ------------------------------------------------------------------------------------------------

bool TfrmInpDW::KolumnaTylkoDoOdczytu(const QString &pole) const
{
    const auto r = m_reguly.constFind(pole);
    if (r != m_reguly.constEnd())
        return *r;
    return m_tylkoDoOdczytu.value(pole, true);
}

bool TfrmInpDW::SumaWidoczna(const QString &pole) const
{
    for (const KolumnaDW &k : m_opis.kolumny)
        if (k.pole == pole)
            return k.widoczna && k.edytowalna && !kolumnaKlasyfikacji(pole) && pole != QLatin1String("JESTU");
    return false;
}

void TfrmInpDW::ustawTylkoDoOdczytu(const QString &pole, bool tylkoDoOdczytu)
{
    m_reguly.insert(pole, tylkoDoOdczytu);
    m_komorki->UstawTylkoDoOdczytu(pole, tylkoDoOdczytu);
}

void TfrmInpDW::ZastosujRegulyEdycji(MomentEdycjiW2 moment)
{
    if (!Wydatki())
        return;
    db::MemTable *mem = Wiersze();
    const bool wiersz = mem->active() && (!mem->isEmpty() || mem->isEditing());
    const QHash<QString, bool> r = RegulyEdycjiW2(m_opis.w, moment, wiersz ? tekst(*mem, "KOD_GRPAR") : QString(),
                                                   wiersz ? tekst(*mem, "PAR") : QString());
    for (auto it = r.constBegin(); it != r.constEnd(); ++it)
        ustawTylkoDoOdczytu(it.key(), it.value() || (kolumnaKlasyfikacji(it.key()) && m_wierszeTylkoDoOdczytu));
    Grid->viewport()->update();
}

// ---- the grid ---------------------------------------------------------------------------------------------------

bool TfrmInpDW::otwarty() const
{
    return !m_sterownik.ZBufora && m_sterownik.Edytowalny && !Wiersze()->readOnly();
}

bool TfrmInpDW::kolumnaKlasyfikacji(const QString &pole) const
{
    return TdtmSprawJB_DW::Klasyfikacja(m_opis.typ).contains(pole.toUpper());
}

int TfrmInpDW::indeksKolumny(const QString &pole) const
{
    for (int i = 0; i < m_opis.kolumny.size(); ++i)
        if (m_opis.kolumny[i].pole.compare(pole, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TfrmInpDW::sprawdzKomorke(const QString &pole, bool wymus)
{
    const KontrolaKomorekDW::WynikKomorki w = m_kontrola->SprawdzKomorke(pole, wymus);
    if (w.doPierwszejKolumny)
        m_komorki->doKolumny(0, 1);
    if (w.zatrzymano || !w.lista.pokazListe)
        return;
    Lista->Pokaz(w.lista, Wiersze());
    if (Grid->isVisible()) {
        const QModelIndex i = Grid->currentIndex();
        const QRect r = Grid->visualRect(i);
        Lista->setGeometry(QRect(Grid->viewport()->mapTo(this, r.topLeft()), QSize(qMax(r.width(), 240), r.height() + 4)));
        Lista->raise();
        // The fourth digit's and the group's lists open dropped down.
        if (w.klawiszWDol)
            Lista->showPopup();
    }
}

bool TfrmInpDW::wyjscieZKolumny(const QString &pole)
{
    // The revenue form remembers the column it leaves; the expenditure form the one it enters.
    if (!Wydatki())
        m_poprzedniaKolumna = indeksKolumny(pole);
    if (!otwarty() || !m_sterownik.Zdarzenia())
        return true;
    db::MemTable *mem = Wiersze();
    Grid->commitEditor();
    bool wynik = true;
    if (kolumnaKlasyfikacji(pole)) {
        const bool grupa = pole == QLatin1String("KOD_GRPAR");
        if (mem->isEmpty() && !mem->isEditing() && m_sterownik.StanNegatywny != 1)
            return true;
        m_poprzedniTekst = mem->isEmpty() && !mem->isEditing() ? QString() : tekst(*mem, pole);
        // The group column is checked only when it holds a code.
        if (!grupa || !m_poprzedniTekst.isEmpty())
            sprawdzKomorke(pole, false);
        if (Lista->isVisible())
            return false;   // a code is being chosen from the list
        // A classification cell (but the group) is not left empty.
        wynik = grupa || m_sterownik.StanNegatywny == 2 || mem->isEmpty() || !tekst(*mem, pole).isEmpty();
    } else if (!Lista->isVisible() && (!Wydatki() || pole != QLatin1String("R1"))) {
        przeliczRozdzial();
    }
    if (wynik && Wydatki() && mem->isEditing() && JestKodGrupy(tekst(*mem, "KOD_GRPAR"))) {
        // A group row has no paragraph.
        mem->fieldByName(QStringLiteral("PAR")).setValue(QString());
        mem->fieldByName(QStringLiteral("PAR4")).setValue(QString());
    }
    if (wynik)
        ZastosujRegulyEdycji(MomentEdycjiW2::Kolumna);
    return wynik;
}

bool TfrmInpDW::przedWejsciem(const QString &pole)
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

void TfrmInpDW::wejscieDoKolumny(const QString &pole)
{
    db::MemTable *mem = Wiersze();
    if (pole == QLatin1String("ROZDZIAL") && mem->state() == db::DataSetState::Insert && !m_dzial.isEmpty()
        && tekst(*mem, "DZIAL") == m_dzial && tekst(*mem, "ROZDZIAL").isEmpty())
        mem->fieldByName(QStringLiteral("ROZDZIAL")).setValue(m_rozdzial);
    if (Wydatki()) {
        m_poprzedniaKolumna = indeksKolumny(pole);
        ZastosujRegulyEdycji(MomentEdycjiW2::Kolumna);
    }
    if (m_widok)
        m_widok->Synchronizuj();
}

bool TfrmInpDW::UstawKolumne(const QString &pole)
{
    const int k = indeksKolumny(pole);
    m_komorki->doKolumny(0, 1);
    const bool wynik = k < 0 || m_komorki->kolumna() == k || m_komorki->doKolumny(k);
    if (m_widok)
        m_widok->Synchronizuj();
    return wynik;
}

void TfrmInpDW::KlawiszF5()
{
    if (!otwarty())
        return;
    const QString pole = m_komorki->pole();
    if (!kolumnaKlasyfikacji(pole))
        return;
    Grid->commitEditor();
    wykonaj("GridKeyDown", [this, &pole] { sprawdzKomorke(pole, true); });
}

void TfrmInpDW::WyczyscKomorke()
{
    if (!otwarty())
        return;
    db::MemTable *mem = Wiersze();
    const QString pole = m_komorki->pole();
    if (pole.isEmpty() || pole == QLatin1String("JESTU") || KolumnaTylkoDoOdczytu(pole) || mem->isEmpty())
        return;
    wykonaj("GridKeyDown", [mem, this, &pole] {
        if (!mem->isEditing())
            mem->edit();
        if (kolumnaKlasyfikacji(pole))
            mem->fieldByName(pole).setValue(QString());
        else
            mem->fieldByName(pole).setValue(0.0);
    });
}

void TfrmInpDW::ZamknijListe()
{
    const QString pole = Lista->pole();
    Lista->hide();
    Grid->setFocus();
    db::MemTable *mem = Wiersze();
    if (!pole.isEmpty() && mem->isEditing())
        mem->fieldByName(pole).setValue(m_poprzedniTekst);
    if (m_poprzedniaKolumna >= 0 && m_poprzedniaKolumna < m_opis.kolumny.size()
        && m_opis.kolumny[m_poprzedniaKolumna].pole != pole)
        m_komorki->doKolumny(m_poprzedniaKolumna);
    if (m_widok)
        m_widok->Synchronizuj();
}

void TfrmInpDW::wybranoZListy()
{
    const QString pole = Lista->pole();
    Lista->hide();
    Grid->setFocus();
    // The list of the last classification column posts the row.
    const bool ostatnia = pole == (m_opis.czwartaCyfra ? QStringLiteral("PAR4") : QStringLiteral("PAR"));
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
        ZDutils::ObsluzBladKontekst(kontekst("ListaCloseUp"));
    }
}

bool TfrmInpDW::eventFilter(QObject *obiekt, QEvent *zdarzenie)
{
    if (obiekt == Lista && zdarzenie->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(zdarzenie)->key() == Qt::Key_Escape) {
        // Esc in a list: the old code back, the cursor to the column it came from.
        ZamknijListe();
        return true;
    }
    if (obiekt == Grid && zdarzenie->type() == QEvent::KeyPress) {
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
    if (obiekt == Grid && zdarzenie->type() == QEvent::FocusOut && !Lista->isVisible() && otwarty()
        && m_sterownik.Zdarzenia() && kolumnaKlasyfikacji(m_komorki->pole()) && !Wiersze()->isEmpty())
        wykonaj("GridExit", [this] { sprawdzKomorke(m_komorki->pole(), false); });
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

void TfrmInpDW::przeliczRozdzial()
{
    db::MemTable *mem = Wiersze();
    if (!m_sterownik.Edytowalny || !m_sterownik.WersjaOtwarta() || mem->isEmpty() || mem->isEditing())
        return;
    wykonaj("PrzeliczRozdzial", [this, mem] {
        WylaczoneZdarzenia z(m_sterownik);
        m_modul->PrzeliczRozdzial(m_opis.typ, tekst(*mem, "DZIAL"), tekst(*mem, "ROZDZIAL"),
                                  !m_sterownik.SumowanieReczne(), m_opis.czwartaCyfra);
        m_modul->PokazSumeRozdzialu(m_opis.typ);
    });
}

void TfrmInpDW::OdswiezBiezacyWiersz()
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
        m_modul->PokazSumeRozdzialu(m_opis.typ);
}

void TfrmInpDW::PrzeliczSumyClick()
{
    wykonaj("SpeedButtonPrzeliczClick", [this] { m_sterownik.PrzeliczSumy(); });
}

void TfrmInpDW::KopiujSumyClick()
{
    wykonaj("SpeedButtonKopiujClick", [this] {
        db::MemTable &sumy = *Sumy();
        if (sumy.isEmpty() || sumy.readOnly())
            return;
        sumy.edit();
        sumy.fieldByName(QStringLiteral("PAR")).setValue(sumy.fieldByName(QStringLiteral("APAR")).value());
        for (const QString &k : TdtmSprawJB_DW::Kwoty(m_opis.typ))
            sumy.fieldByName(k).setValue(sumy.fieldByName(QStringLiteral("A") + k).value());
        sumy.post();
        m_sterownik.UstawZmieniony(true);
    });
}

void TfrmInpDW::SumujRecznieClick(bool reczne)
{
    wykonaj("CbSumujRecznieClick", [this, reczne] { m_sterownik.UstawSumowanieReczne(reczne); });
    const bool teraz = m_sterownik.SumowanieReczne();
    const QSignalBlocker b(CbSumujRecznie);
    CbSumujRecznie->setChecked(teraz);
    CbSumujRecznie->setToolTip(teraz ? QStringLiteral("Sumuj automatycznie") : QStringLiteral("Sumuj ręcznie"));
    PanelReczny->setVisible(teraz);
}

void TfrmInpDW::Sortuj(bool wgParagrafu)
{
    wykonaj("SortujClick", [this, wgParagrafu] {
        ZatwierdzWiersze();
        uRTUtilsJB::ZapiszRekord(m_modul->MemSprawozd, false, false);
        Wiersze()->setIndexName(wgParagrafu ? QStringLiteral("ParIndex") : QStringLiteral("PrimIndex"));
    });
}

void TfrmInpDW::UwagiWiersza()
{
    wykonaj("ButtonUwagiClick", [this] {
        ZatwierdzWiersze();
        db::MemTable *mem = Wiersze();
        if (mem->isEmpty())
            return;
        TFrmUwagiJB uwagi(this);
        uwagi.setWindowTitle(QStringLiteral("Uwaga do dz. ") + tekst(*mem, "DZIAL") + QStringLiteral(", rozdz. ")
                             + tekst(*mem, "ROZDZIAL") + QStringLiteral(", par. ") + tekst(*mem, "PAR")
                             + tekst(*mem, "PAR4"));
        uwagi.PodlaczPole(Grid->dataSource(), QStringLiteral("UWAGI"));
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

// ---- printouts and exports ----------------------------------------------------------------------------------

void TfrmInpDW::przygotujWydruk()
{
    db::MemTable *h = m_modul->MemSprawozd;
    if (TdtmDrukJB *druk = dmDrukJB::DtmDrukJB()) {
        const int id = h->fieldByName(QStringLiteral("IDSPRAW")).asInteger();
        Wydatki() ? druk->UwagiW2(frReport1, id) : druk->UwagiD2(frReport1, id);
    }
    const QString typ = m_opis.typ;
    frReport1.Silnik.ustawObslugeZmiennych([typ](const QString &nazwa, QVariant &wartosc) {
        return uRTUtilsJB::PodajZmiennaWydruku(nazwa, wartosc, typ);
    });
}

void TfrmInpDW::pokazWydruk()
{
    przygotujWydruk();
    std::unique_ptr<TPodgladSkreslForm> podglad;
    if (Wydatki())
        podglad = std::make_unique<TPodglad_W>(this);
    else
        podglad = std::make_unique<TPodglad_D>(this);
    podglad->TypSprawozdania = m_opis.typ;
    podglad->Wyswietl(frReport1);
}

void TfrmInpDW::Drukuj()
{
    m_sterownik.Drukuj([this] { pokazWydruk(); });
}

void TfrmInpDW::DrukujClick()
{
    wykonaj("tbtnDrukujClick", [this] { Drukuj(); });
}

void TfrmInpDW::EPodpisClick()
{
    if (Konfiguracja().Podpis != 0)
        return;
    wykonaj("ActionPodpisExecute", [this] {
        m_sterownik.DrukujEPodpis(frReport1, m_opis.szablonEPodpis, m_opis.szablon, [this] { pokazWydruk(); });
    });
}

void TfrmInpDW::DrukujParClick()
{
    wykonaj("Podgldwydrukuwydruksprawozdaniazsumwgpar1Click", [this] {
        m_sterownik.DrukujSzablonem(frReport1, m_opis.szablonPar, m_opis.szablon, [this] { pokazWydruk(); });
    });
}

void TfrmInpDW::DrukujRClick()
{
    wykonaj("Podgldwydrukuwydruksprawozdaniazwykonaniaplanu1Click", [this] {
        m_sterownik.DrukujSzablonem(frReport1, m_opis.szablonR, m_opis.szablon, [this] { pokazWydruk(); });
    });
}

void TfrmInpDW::EksportCsvClick()
{
    wykonaj("CSVExportClick", [this] {
        m_sterownik.EksportujCSV(frReport1, m_opis.szablon, m_opis.szablonCsv, m_opis.symbol, [this] { przygotujWydruk(); });
    });
}

void TfrmInpDW::RaportCzastkowychClick()
{
    wykonaj("RaportczastkowychClick", [this] {
        const KontekstSesji k = m_modul->Kontekst();
        const KluczSprawozdania klucz{.ID_JST = k.ID_JST, .ID_JB = k.ID_JB, .okres = k.okres(), .TYPSPR = m_opis.typ};
        ui::BusyCursor klepsydra;
        if (!m_modul->RaportCzastkowych(m_opis.typ, klucz)) {
            klepsydra.restore();
            ui::dialogs().messageDialog(ui::DialogKind::Information,
                                        m_modul->OstatniBlad().isEmpty() ? QStringLiteral("Brak sprawozdań cząstkowych")
                                                                         : m_modul->OstatniBlad(),
                                        ui::Button::Ok);
            return;
        }
        TRaportJB raport;
        if (!raport.WczytajWydruk(m_sterownik.PlikSzablonu(m_opis.szablonCzastkowych)))
            return;
        raport.Silnik.ustawZbior(QStringLiteral("qrPrintPar"), TdtmDrukJB::ZbiorZDanych(*m_modul->qrPrintPar));
        const QString typ = m_opis.typ;
        raport.Silnik.ustawObslugeZmiennych([typ](const QString &nazwa, QVariant &wartosc) {
            return uRTUtilsJB::PodajZmiennaWydruku(nazwa, wartosc, typ);
        });
        klepsydra.restore();
        ZDutils::PokazRaport(raport);
    });
}

void TfrmInpDW::EksportExcelClick(bool opisowy)
{
    wykonaj(opisowy ? "EksportujraportopisowydoExcela1Click" : "EksportujraportdoExcela1Click", [this, opisowy] {
        ZatwierdzWiersze();
        EksportExcelDW::Opcje o;
        o.typ = m_opis.typ;
        o.opisowy = opisowy;
        o.czwartaCyfra = m_opis.czwartaCyfra;
        o.szablon = m_opis.szablonExcel;
        o.arkusz = m_opis.arkuszExcel;
        EksportExcelDW::Eksportuj(*m_modul, o, this);
    });
}

void TfrmInpDW::DoSchowkaClick()
{
    wykonaj("SkopiujZGridaDoSchowkaClick", [this] {
        m_sterownik.DoSchowka([this] {
            TDoSchowkaDW schowek(Uklad(), m_modul->Kontekst().ROK);
            Wydatki() ? schowek.KopiujWydatki() : schowek.KopiujDochody();
        });
    });
}

ArkuszXlsxKlasyfikacji TfrmInpDW::ArkuszXlsx() const
{
    ArkuszXlsxKlasyfikacji a;
    a.prefiks = m_opis.typ;
    a.kolumny = m_opis.kolumnyXlsx;
    a.szerokosci = m_opis.szerokosciXlsx;
    a.siatka = [this] { return Uklad(); };
    return a;
}

void TfrmInpDW::EksportXlsxClick()
{
    wykonaj("Eksportdoxlsx1Click", [this] {
        ZatwierdzWiersze();
        m_sterownik.EksportXlsx(ArkuszXlsx());
    });
}

void TfrmInpDW::EksportXlsxWszystkieClick()
{
    wykonaj("Eksportwszystkichsprawozda1Click", [this] {
        m_sterownik.EksportXlsxWszystkie(ArkuszXlsx());
        OdswiezBiezacyWiersz();
    });
}

// ---- the opener ---------------------------------------------------------------------------------------------------

void OtworzSprawozdanieDW(const QString &typ, bool zBufora, int idBufora, int czastka,
                          const std::function<std::unique_ptr<TfrmInpDW>()> &utworz)
{
    std::unique_ptr<TfrmInpDW> forma;
    struct Sprzatanie {
        std::unique_ptr<TfrmInpDW> &forma;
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
        m->TabelaWierszy(typ)->setReadOnly(false);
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
    forma = utworz();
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
