/*
 * Implements the grid form shared by the revenue and expenditure reports, with the opener that
 * starts it. The description given to the constructor sets columns, labels and templates, and
 * Wydatki() selects the behaviour that differs. The form edits the module's row table; a row
 * change or leaving an amount recomputes the sums of the current chapter in a second table, shown
 * in bars under the grid. Pending edits are posted through ZatwierdzWiersze before sorting or
 * exporting. The tables belong to the module and outlive the form, so the destructor takes back
 * the handlers and any index definitions the form replaced.
 */
#include "reports/revenue/revenue-expenditure/InpDW.h"

#include "core/ZDutils/ObslugaBledow.h"
#include "core/dmMainJB.h"
#include "reports/framework/KontekstSesji.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/druk/DrukujRaport.h"
#include "reports/framework/druk/TPodgladSkreslForm.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/formularz/KontrolkiFormularza.h"
#include "reports/framework/formularz/PasekKolumn.h"
#include "reports/framework/formularz/uWydrukUtils.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/framework/sesja/fmWyborSprCzast.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "reports/revenue/revenue-expenditure/EksportExcelDW.h"
#include "reports/revenue/revenue-expenditure/KontrolaKomorekDW.h"
#include "reports/revenue/revenue-expenditure/dmSprawJB_DW.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/FieldBinder.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A null field and one holding only blanks both read as empty text, so callers need a single test.
QString tekstPola(const db::DataSet &d, const char *pole)
{
    const db::Field &f = d.fieldByName(QLatin1String(pole));
    return f.isNull() ? QString() : f.asString().trimmed();
}

using KontrolkiFormularza::Szybki;

// The type's rows of the module and their data source (none without a module).
db::MemTable *wierszeTypu(TdtmSprawJB_DW *m, const QString &typ)
{
    return m ? m->TabelaWierszy(typ) : nullptr;
}

db::DataSource *zrodloTypu(TdtmSprawJB_DW *m, const QString &typ)
{
    // Every type other than "W" gets the revenue source.
    return !m ? nullptr : typ == QLatin1String("W") ? m->SrcW2 : m->SrcD2;
}

} // namespace

TdtmSprawJB_DW *ModulDW(const SesjaSprawozdania &sesja)
{
    // Null when the session has no module or one of another report family, so the result has to be
    // tested.
    return qobject_cast<TdtmSprawJB_DW *>(sesja.Modul());
}

// ---- creation ---------------------------------------------------------------------------------------------

OpisFormularzaDW OpisFormularzaDW::Typu(const QString &typ)
{
    OpisFormularzaDW o;
    o.typ = typ;
    // The names follow from the type letter: "W" gives the class TfrmInpW2JB, the grid GridW, the
    // templates jb_frSprW.frf and jb_frSprW_csv.frf, and the workbook jb_W2.xls.
    o.klasa = QStringLiteral("TfrmInp") + typ + QStringLiteral("2JB");
    o.nazwaSiatki = QStringLiteral("Grid") + typ;
    const bool w = typ == QLatin1String("W");
    o.nazwaWierszaLoc = w ? QStringLiteral("srcMemW2Loc") : QStringLiteral("srcMemD2Loc");
    o.wydatki = w;
    // The expenditure form describes the classification from the label only.
    o.opisZBiezacego = !w;
    const QString szablon = QStringLiteral("jb_frSpr") + typ;
    o.szablon = szablon + QStringLiteral(".frf");
    o.szablonCsv = szablon + QStringLiteral("_csv.frf");
    o.szablonPar = szablon + QStringLiteral("_par.frf");
    o.szablonR = szablon + QStringLiteral("_R.frf");
    o.szablonEPodpis = szablon + QStringLiteral("_epodpis.frf");
    o.szablonExcel = QStringLiteral("jb_") + typ + QStringLiteral("2.xls");
    // Four narrow columns for the classification, then thirteen equal ones, 17 widths in all.
    o.szerokosciXlsx = {5, 8, 5, 5};
    for (int i = 0; i < 13; ++i)
        o.szerokosciXlsx << 16;
    return o;
}

// The base class is initialised before the members, so it still receives the whole description,
// and m_opis takes the contents over afterwards. For the same reason the module is looked up again
// for the base instead of being read from m_modul.
TfrmInpDW::TfrmInpDW(SesjaSprawozdania &sesja, OpisFormularzaDW opis, QWidget *wlasciciel)
    : TfrmInpKlasyfikacji(sesja, opis, ModulDW(sesja), wierszeTypu(ModulDW(sesja), opis.typ),
                          zrodloTypu(ModulDW(sesja), opis.typ),
                          QStringLiteral("Brak modułu sprawozdań o dochodach i wydatkach."), wlasciciel),
      m_opis(std::move(opis)), m_modul(ModulDW(sesja))
{
    // The expenditure form remembers the column it enters; the revenue form the one it leaves.
    m_kolumnaPrzyWejsciu = Wydatki();
    m_kontrola = std::make_unique<KontrolaKomorekDW>(*m_modul, m_opis.typ, m_sterownik.StanNegatywny, m_opis.czwartaCyfra);
    if (!m_opis.czwartaCyfra) {
        // Without the fourth digit a classification is dział, rozdział, paragraf.
        db::MemTable *mem = Wiersze();
        // The active order is noted before the indexes are redefined and selected again
        // afterwards; a table without one gets PrimIndex.
        const QString indeks = mem->indexName();
        // The shorter indexes keep the usual names, so Sortuj selects them without knowing which
        // variant is in force. Being unique, they treat rows that differ only in PAR4 as the same
        // classification: 801, 80101, 401 with 0 and with 1 share one key.
        mem->addIndex({.name = QStringLiteral("PrimIndex"),
                       .fields = {QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("PAR")},
                       .primary = true,
                       .unique = true});
        mem->addIndex({.name = QStringLiteral("ParIndex"),
                       .fields = {QStringLiteral("PAR"), QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL")},
                       .unique = true});
        mem->setIndexName(indeks.isEmpty() ? QStringLiteral("PrimIndex") : indeks);
    }
    resize(1000, 600);
    // Building starts in this constructor because virtual calls made from a base constructor would
    // not reach the overrides of this class. By the same rule an override in a derived form is not
    // reached from here.
    zbuduj();
    m_sterownik.Utworz();
}

TfrmInpDW::~TfrmInpDW()
{
    // Comes first: the handler on the sums table captures this form, and the table lives on in the
    // module.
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
        // The next form starts in classification order, even when this one was last sorted by
        // paragraph.
        mem->setIndexName(QStringLiteral("PrimIndex"));
    }
}

db::MemTable *TfrmInpDW::Sumy() const
{
    return m_modul ? m_modul->TabelaSum(m_opis.typ) : nullptr;
}

QString TfrmInpDW::NazwaKolumny(const QString &pole) const
{
    // The label above the grid takes precedence; a field without one is named by the base class.
    if (const QString n = NazwaWNaglowku(m_opis.naglowek, pole); !n.isEmpty())
        return n;
    return TfrmInpKlasyfikacji::NazwaKolumny(pole);
}

QWidget *TfrmInpDW::zbudujNadSiatka()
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
    // A cell is recognised by its first field. For the two button cells the button replaces the
    // text; a cell without fields gives an empty name and becomes a plain label.
    for (const KomorkaNaglowka &k : std::as_const(m_opis.naglowek)) {
        if (k.pola.value(0) == QLatin1String("DZIAL"))
            PanelNaglowkiKolumn->Dodaj(BtnSortDzial, k.pola, k.wiersz, k.wierszy);
        else if (k.pola.value(0) == QLatin1String("PAR"))
            PanelNaglowkiKolumn->Dodaj(BtnSortPar, k.pola, k.wiersz, k.wierszy);
        else
            PanelNaglowkiKolumn->DodajNapis(k.tekst, k.pola, k.wiersz, k.wierszy);
    }
    connect(BtnSortDzial, &QToolButton::clicked, this, [this] { Sortuj(false); });
    connect(BtnSortPar, &QToolButton::clicked, this, [this] { Sortuj(true); });
    return PanelNaglowkiKolumn;
}

void TfrmInpDW::przedPodlaczeniemSiatki()
{
    db::MemTable *mem = Wiersze();
    // A column is wide enough for the header cell over it alone: its longest
    // line, a long text wrapped over the cell's lines, never narrower than a word.
    const QFontMetrics miara(Grid->font());
    // Used as a divisor below, so it must not be 0.
    const int cyfra = qMax(miara.horizontalAdvance(QLatin1Char('0')), 1);
    for (const KomorkaNaglowka &k : std::as_const(m_opis.naglowek)) {
        // A cell over several columns, such as Paragraf with its fourth digit, shares their width
        // and sets none of them alone.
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
        // A text without line breaks wraps over the cell's lines, with a quarter added for uneven
        // breaks. A text of 240 pixels over 3 lines needs 240 / 3 * 5 / 4 = 100 pixels, unless a
        // single word is longer; with digits of 8 pixels the column gets 100 / 8 + 2 = 14
        // characters.
        if (linie.size() == 1)
            szerokosc = qMax(szerokosc, miara.horizontalAdvance(k.tekst.trimmed()) / qMax(k.wierszy, 1) * 5 / 4);
        db::Field &f = mem->fieldByName(k.pola.first());
        // Columns are only ever widened here, never narrowed.
        f.setDisplayWidth(qMax(f.displayWidth(), szerokosc / cyfra + 2));
    }
    // An amount without a range of its own (the expenditure's R14) is as wide
    // as the widest amount of the others: it and the sum under it show whole.
    int znakow = 0;
    for (const QString &kw : TdtmSprawJB_DW::Kwoty(m_opis.typ))
        if (const db::Field &f = mem->fieldByName(kw); f.minValue().isValid())
            znakow = qMax(znakow, int(f.formatValue(f.minValue().toDouble() + 0.01, true).size()));
    // A second pass, since the widest amount is known only after the first one. If no amount has a
    // range, znakow stays 0 and the widths stand.
    for (const QString &kw : TdtmSprawJB_DW::Kwoty(m_opis.typ))
        if (db::Field &f = mem->fieldByName(kw); !f.minValue().isValid() && znakow > 0)
            f.setDisplayWidth(qMax(f.displayWidth(), znakow + 4));
}

void TfrmInpDW::poPodlaczeniuSiatki()
{
    uWydrukUtils::UstawFormatyPol(*Sumy(), true, 0);
}

void TfrmInpDW::zbudujPodSiatka(QVBoxLayout *uklad)
{
    // Under the grid, each box under its column: the computed sums of the
    // current row's rozdział and, in manual mode, the sums kept by hand.
    db::DataSource *zrodlo = Wydatki() ? m_modul->SrcW2Sum : m_modul->srcD2Sum;
    auto *sumy = new db::FieldBinder(zrodlo, this);
    const QStringList paragraf{QStringLiteral("PAR"), QStringLiteral("PAR4")};
    const QStringList poczatek = Wydatki()
        ? QStringList{QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("KOD_GRPAR")}
        : QStringList{QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL")};
    // Builds either bar. Both are bound to the same record, which holds each sum twice: the
    // computed value in a field with the prefix A, shown read-only, and the hand-kept one under
    // the plain name. For R4 the boxes are EdAR4 on AR4 and EdR4 on R4.
    auto panel = [&](const char *nazwa, bool automatyczny) {
        auto *p = new PasekKolumn(Grid, 1, this);
        p->setObjectName(QString::fromLatin1(nazwa));
        auto *par = new QLineEdit(p);
        par->setObjectName((automatyczny ? QStringLiteral("EdA") : QStringLiteral("Ed")) + QStringLiteral("PAR"));
        par->setToolTip(QStringLiteral("Liczba kontrolna rozdziału"));
        par->setReadOnly(automatyczny);
        sumy->bind(par, automatyczny ? QStringLiteral("APAR") : QStringLiteral("PAR"));
        p->Dodaj(par, paragraf);
        // Only the box of the manual bar is remembered, because its read-only state changes later
        // with the form's state.
        if (!automatyczny)
            m_parReczny = par;
        for (const QString &k : TdtmSprawJB_DW::Kwoty(m_opis.typ)) {
            auto *e = new QLineEdit(p);
            const QString pole = automatyczny ? QStringLiteral("A") + k : k;
            e->setObjectName(QStringLiteral("Ed") + pole);
            e->setReadOnly(automatyczny);
            e->setToolTip(automatyczny ? QStringLiteral("Suma rozdziału") : QString());
            sumy->bind(e, pole);
            p->Dodaj(e, {k});
            (automatyczny ? m_sumyAuto : m_sumyReczne).insert(k, e);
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
    // The button and the check box take the width of the columns before the paragraph, so the sum
    // boxes stay in line with the grid.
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
    uklad->addWidget(PanelAuto);
    uklad->addWidget(PanelReczny);
    connect(BtnPrzelicz, &QToolButton::clicked, this, [this] { PrzeliczSumyClick(); });
    connect(BtnKopiuj, &QToolButton::clicked, this, [this] { KopiujSumyClick(); });
    // clicked, unlike toggled, is emitted for the user's action and not for setChecked, so setting
    // the box from code starts no change of mode.
    connect(CbSumujRecznie, &QCheckBox::clicked, this, [this](bool r) { SumujRecznieClick(r); });
}

void TfrmInpDW::zbudujMenuDruku()
{
    pozycjaDruku("Podgląd wydruku/wydruk sprawozdania", [this] { DrukujClick(); });
    AkcjaEPodpis = pozycjaDruku("Podgląd wydruku/wydruk sprawozdania e-podpisanego", [this] { EPodpisClick(); });
    pozycjaDruku("Podgląd wydruku/wydruk sprawozdania z sum. wg par.", [this] { DrukujParClick(); });
    pozycjaDruku("Podgląd wydruku/wydruk sprawozdania z % wykonania planu", [this] { DrukujRClick(); });
    pozycjaDruku("Eksportuj sprawozdanie do formatu CSV", [this] { EksportCsvClick(); });
    pozycjaDruku("Eksportuj raport do Excela", [this] { EksportExcelClick(false); });
    pozycjaDruku("Eksportuj raport opisowy do Excela", [this] { EksportExcelClick(true); });
    pozycjaDruku("Raport sprawozdań czątkowych", [this] { RaportCzastkowychClick(); });
    pozycjaDruku("Kopiuj sprawozdanie do windowsowego schowka", [this] { DoSchowkaClick(); });
}

// ---- the row handlers ------------------------------------------------------------------------------------------

void TfrmInpDW::podlaczZdarzenia()
{
    if (m_podlaczone)
        return;
    TfrmInpKlasyfikacji::podlaczZdarzenia();
    // Marks the report as changed after a sum is posted, but only while the controller's events
    // are on; sums written during a recomputation of the chapter must not count as the user's
    // edit.
    Sumy()->afterPost = [this](db::DataSet &) {
        if (m_sterownik.Zdarzenia())
            m_sterownikRamki.UstawZmieniony(true);
    };
}

void TfrmInpDW::odlaczZdarzenia()
{
    // Sumy() is null without a module, hence the test before the handler is cleared.
    if (m_podlaczone && m_modul)
        Sumy()->afterPost = nullptr;
    TfrmInpKlasyfikacji::odlaczZdarzenia();
}

void TfrmInpDW::przyNowymWierszu()
{
    ZastosujRegulyEdycji(MomentEdycjiW2::NowyWiersz);
}

void TfrmInpDW::wartosciNowegoWiersza(db::DataSet &ds)
{
    // Amounts of a new row start at 0 and not at null.
    for (const QString &k : TdtmSprawJB_DW::Kwoty(m_opis.typ))
        ds.fieldByName(k).setValue(0.0);
}

void TfrmInpDW::ZmianaWiersza()
{
    // A row change (scrolling, a post): the rozdział's sums follow.
    db::MemTable *mem = Wiersze();
    // A row still being typed has no final values, so the sums wait until it is posted and the
    // table is back in Browse.
    if (m_sterownik.Zdarzenia() && mem->state() == db::DataSetState::Browse && m_sterownik.WersjaOtwarta()
        && m_sterownik.Edytowalny())
        przeliczRozdzial();
    // Another row: the expenditure form's editing rules follow its group and paragraph.
    if (m_sterownik.Zdarzenia() && mem->state() == db::DataSetState::Browse)
        ZastosujRegulyEdycji(MomentEdycjiW2::Kolumna);
    OdswiezBiezacyWiersz();
}

// ---- the controller's hooks ----------------------------------------------------------------------------------

void TfrmInpDW::ZatwierdzWiersze()
{
    // The sums go first: posting a row leads to ZmianaWiersza, which recomputes the chapter and
    // shows its sums again, while a value typed in the manual bar might still be pending.
    uRTUtilsJB::ZapiszRekord(Sumy(), false, false);
    TfrmInpKlasyfikacji::ZatwierdzWiersze();
}

void TfrmInpDW::PrzeliczWszystkieSumy()
{
    // The module expects the opposite flag, true for automatic summing. Afterwards the bars are
    // put back on the chapter of the current row.
    m_modul->PrzeliczSumy(m_opis.typ, !m_sterownik.SumowanieReczne(), m_opis.czwartaCyfra);
    m_modul->PokazSumeRozdzialu(m_opis.typ);
}

void TfrmInpDW::SumujCzastkowe()
{
    const KontekstSesji k = m_modul->Kontekst();
    db::MemTable *h = m_modul->MemSprawozd;
    // The unit comes from the header record of the open report, the other parts of the key from
    // the session context.
    const KluczSprawozdania klucz{.ID_JST = k.ID_JST,
                                  .ID_JB = h->fieldByName(QStringLiteral("ID_JB")).asInteger(),
                                  .okres = k.okres(),
                                  .TYPSPR = m_opis.typ};
    const int ile = m_modul->SumujCzastkowe(m_opis.typ, klucz);
    // A negative count is a failure and raises with the module's reason. Zero is only told to the
    // user, and the sums are recomputed all the same.
    if (ile < 0)
        throw EAbstractError(m_modul->OstatniBlad());
    if (ile == 0)
        ui::dialogs().messageDialog(ui::DialogKind::Custom, QStringLiteral("Brak sprawozdań cząstkowych"), ui::Button::Ok);
    PrzeliczWszystkieSumy();
}

void TfrmInpDW::PrzeliczIZapisz()
{
    // With no version open there is nothing to save and the call ends quietly; a failed save
    // raises, so the caller cannot take it for done.
    if (m_sterownik.WersjaOtwarta() && !m_modul->PrzeliczIZapisz(m_opis.typ))
        throw EAbstractError(m_modul->OstatniBlad());
}

bool TfrmInpDW::PodwojoneWiersze()
{
    // Reading the flag clears it, so one occurrence is answered with true once.
    const bool p = m_modul->Podwojone;
    m_modul->Podwojone = false;
    return p;
}

void TfrmInpDW::zastosujStanWlasny(const StanFormularzaKlasyfikacji &s)
{
    // The lock lies on the table as well as on the boxes, and KopiujSumyClick relies on it. The
    // copy in m_wierszeTylkoDoOdczytu serves ZastosujRegulyEdycji, which would otherwise open
    // classification columns of a locked report.
    Sumy()->setReadOnly(s.WierszeTylkoDoOdczytu);
    m_wierszeTylkoDoOdczytu = s.WierszeTylkoDoOdczytu;
    BtnPrzelicz->setEnabled(s.Edycja);
    BtnKopiuj->setEnabled(s.Edycja);
    // A sum box is hidden where its column is not to be keyed into.
    for (const KolumnaDW &k : std::as_const(m_opis.kolumny)) {
        if (kolumnaKlasyfikacji(k.pole) || k.pole == QLatin1String("JESTU"))
            continue;
        // A column without a box in the bar yields null and is passed over. Boxes of the computed
        // bar stay read-only as built, so only the manual ones follow the state.
        for (PasekKolumn *p : {PanelAuto, PanelReczny})
            if (QLineEdit *e = (p == PanelAuto ? m_sumyAuto : m_sumyReczne).value(k.pole)) {
                p->UstawWidoczny(e, SumaWidoczna(k.pole));
                if (p == PanelReczny)
                    e->setReadOnly(s.WierszeTylkoDoOdczytu);
            }
    }
    if (m_parReczny)
        m_parReczny->setReadOnly(s.WierszeTylkoDoOdczytu);
    CbSumujRecznie->setEnabled(s.PrzelaczSumAktywny);
    {
        // The box merely mirrors the controller's state here, and with its signals blocked the
        // setting cannot come back as a change.
        const QSignalBlocker b(CbSumujRecznie);
        CbSumujRecznie->setChecked(s.SumowanieReczne);
    }
    CbSumujRecznie->setToolTip(s.SumowanieReczne ? QStringLiteral("Sumuj automatycznie") : QStringLiteral("Sumuj ręcznie"));
    PanelReczny->setVisible(s.SumowanieReczne);
}

// ---- column rules ------------------------------------------------------------------------------------------------

bool TfrmInpDW::SumaWidoczna(const QString &pole) const
{
    // The sum follows its column: it shows only for an amount that is visible and editable. A
    // field missing from the description has none.
    for (const KolumnaDW &k : m_opis.kolumny)
        if (k.pole == pole)
            return k.widoczna && k.edytowalna && !kolumnaKlasyfikacji(pole) && pole != QLatin1String("JESTU");
    return false;
}

void TfrmInpDW::ZastosujRegulyEdycji(MomentEdycjiW2 moment)
{
    if (!Wydatki())
        return;
    db::MemTable *mem = Wiersze();
    // The first row of a report is being typed while the table may still count as empty, so an
    // edit in progress counts as a row. Without a row the rules get empty texts.
    const bool wiersz = mem->active() && (!mem->isEmpty() || mem->isEditing());
    const QHash<QString, bool> r = RegulyEdycjiW2(m_opis.w, moment, wiersz ? tekstPola(*mem, "KOD_GRPAR") : QString(),
                                                   wiersz ? tekstPola(*mem, "PAR") : QString());
    // The lock of the report can only add to a rule. If a rule leaves DZIAL editable in a
    // read-only report, false || (true && true) still locks it; for amount columns the rule
    // decides alone.
    for (auto it = r.constBegin(); it != r.constEnd(); ++it)
        ustawTylkoDoOdczytu(it.key(), it.value() || (kolumnaKlasyfikacji(it.key()) && m_wierszeTylkoDoOdczytu));
    Grid->viewport()->update();
}

// ---- the grid ---------------------------------------------------------------------------------------------------

bool TfrmInpDW::kolumnaKlasyfikacji(const QString &pole) const
{
    return TdtmSprawJB_DW::Klasyfikacja(m_opis.typ).contains(pole.toUpper());
}

// While the row is still in edit, przeliczRozdzial returns at once, and the sums follow through
// ZmianaWiersza when the row is posted.
void TfrmInpDW::poWyjsciuZKwoty(const QString &pole)
{
    // The expenditure form's plan does not recompute the rozdział.
    if (!Wydatki() || pole != QLatin1String("R1"))
        przeliczRozdzial();
}

bool TfrmInpDW::poWyjsciuZKolumny(const QString &, bool wynik)
{
    db::MemTable *mem = Wiersze();
    // A refused value (wynik false) leaves the row and the rules as they are. Otherwise the
    // paragraph of a group row is emptied before the rules are applied, because they read PAR.
    if (wynik && Wydatki() && mem->isEditing() && JestKodGrupy(tekstPola(*mem, "KOD_GRPAR"))) {
        // A group row has no paragraph.
        mem->fieldByName(QStringLiteral("PAR")).setValue(QString());
        mem->fieldByName(QStringLiteral("PAR4")).setValue(QString());
    }
    if (wynik)
        ZastosujRegulyEdycji(MomentEdycjiW2::Kolumna);
    return wynik;
}

void TfrmInpDW::wejscieDoKolumny(const QString &pole)
{
    db::MemTable *mem = Wiersze();
    // Offers the remembered chapter in a new row of the same section. After 801 / 80101, a new row
    // with 801 gets 80101 on entering the chapter, while one with 852 stays empty. A chapter
    // already typed is never overwritten.
    if (pole == QLatin1String("ROZDZIAL") && mem->state() == db::DataSetState::Insert && !m_dzial.isEmpty()
        && tekstPola(*mem, "DZIAL") == m_dzial && tekstPola(*mem, "ROZDZIAL").isEmpty())
        mem->fieldByName(QStringLiteral("ROZDZIAL")).setValue(m_rozdzial);
    if (Wydatki())
        ZastosujRegulyEdycji(MomentEdycjiW2::Kolumna);
    TfrmInpKlasyfikacji::wejscieDoKolumny(pole);
}

// ---- sums, sorting ---------------------------------------------------------------------------------------------

void TfrmInpDW::przeliczRozdzial()
{
    db::MemTable *mem = Wiersze();
    // The callers do not all check these conditions, so they are checked here; a row in edit is
    // left for its post.
    if (!m_sterownik.Edytowalny() || !m_sterownik.WersjaOtwarta() || mem->isEmpty() || mem->isEditing())
        return;
    wykonaj("PrzeliczRozdzial", [this, mem] {
        // Keeps the sums posted by the recomputation from marking the report as changed, which the
        // handler set in podlaczZdarzenia would do.
        WylaczoneZdarzenia z(m_sterownik);
        m_modul->PrzeliczRozdzial(m_opis.typ, tekstPola(*mem, "DZIAL"), tekstPola(*mem, "ROZDZIAL"),
                                  !m_sterownik.SumowanieReczne(), m_opis.czwartaCyfra);
        m_modul->PokazSumeRozdzialu(m_opis.typ);
    });
}

void TfrmInpDW::pokazPodsumowanie()
{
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
        // Nothing is copied when the report has no sums yet or is locked; edit() is not reached
        // then.
        if (sumy.isEmpty() || sumy.readOnly())
            return;
        // Only the current record is written, the one shown in the bars, so the hand-kept sums of
        // other chapters stay. APAR goes to PAR and each computed amount to its plain field, for
        // example AR4 to R4.
        sumy.edit();
        sumy.fieldByName(QStringLiteral("PAR")).setValue(sumy.fieldByName(QStringLiteral("APAR")).value());
        for (const QString &k : TdtmSprawJB_DW::Kwoty(m_opis.typ))
            sumy.fieldByName(k).setValue(sumy.fieldByName(QStringLiteral("A") + k).value());
        sumy.post();
        // Set explicitly, because the handler of the post does it only while the controller's
        // events are on.
        m_sterownikRamki.UstawZmieniony(true);
    });
}

void TfrmInpDW::SumujRecznieClick(bool reczne)
{
    wykonaj("CbSumujRecznieClick", [this, reczne] { m_sterownik.UstawSumowanieReczne(reczne); });
    // The click has already switched the box, so the mode is read back from the controller: a
    // change that it did not take is undone on screen too.
    const bool teraz = m_sterownik.SumowanieReczne();
    const QSignalBlocker b(CbSumujRecznie);
    CbSumujRecznie->setChecked(teraz);
    CbSumujRecznie->setToolTip(teraz ? QStringLiteral("Sumuj automatycznie") : QStringLiteral("Sumuj ręcznie"));
    PanelReczny->setVisible(teraz);
}

void TfrmInpDW::Sortuj(bool wgParagrafu)
{
    wykonaj("SortujClick", [this, wgParagrafu] {
        // Pending edits of the rows, the sums and the header are posted before the order changes,
        // so no record is in edit while the rows are rearranged. Both index names exist with and
        // without the fourth digit.
        ZatwierdzWiersze();
        uRTUtilsJB::ZapiszRekord(m_modul->MemSprawozd, false, false);
        Wiersze()->setIndexName(wgParagrafu ? QStringLiteral("ParIndex") : QStringLiteral("PrimIndex"));
    });
}

// ---- printouts and exports ----------------------------------------------------------------------------------

void TfrmInpDW::przygotujWydruk()
{
    db::MemTable *h = m_modul->MemSprawozd;
    // The remarks are prepared for the version in the header record, before the base class does
    // its part. Without a print module this step is left out.
    if (TdtmDrukJB *druk = Sesja().ModulDruku()) {
        const int id = h->fieldByName(QStringLiteral("IDSPRAW")).asInteger();
        Wydatki() ? druk->UwagiW2(frReport1, id) : druk->UwagiD2(frReport1, id);
    }
    TfrmInpKlasyfikacji::przygotujWydruk();
}

void TfrmInpDW::pokazPodglad()
{
    std::unique_ptr<TPodgladSkreslForm> podglad;
    if (Wydatki())
        podglad = std::make_unique<TPodglad_W>(this);
    else
        podglad = std::make_unique<TPodglad_D>(this);
    // Set before Wyswietl, which needs the type with the report; the preview window is destroyed
    // when this method ends.
    podglad->TypSprawozdania = m_opis.typ;
    podglad->Wyswietl(frReport1);
}

void TfrmInpDW::Drukuj()
{
    m_sterownik.Drukuj([this] { pokazWydruk(); });
}

void TfrmInpDW::DrukujParClick()
{
    // Differs from DrukujRClick in the template alone: for "D" this one uses jb_frSprD_par.frf and
    // the other jb_frSprD_R.frf.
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

void TfrmInpDW::RaportCzastkowychClick()
{
    wykonaj("RaportczastkowychClick", [this] {
        const KontekstSesji k = m_modul->Kontekst();
        // The unit is the session's here, whereas SumujCzastkowe takes it from the report's header
        // record.
        const KluczSprawozdania klucz{.ID_JST = k.ID_JST, .ID_JB = k.ID_JB, .okres = k.okres(), .TYPSPR = m_opis.typ};
        ui::BusyCursor klepsydra;
        // False stands for two outcomes: with a reason in OstatniBlad() it is a failure, with an
        // empty one there are no partial reports.
        if (!m_modul->RaportCzastkowych(m_opis.typ, klucz)) {
            klepsydra.restore();
            ui::dialogs().messageDialog(ui::DialogKind::Information,
                                        m_modul->OstatniBlad().isEmpty() ? QStringLiteral("Brak sprawozdań cząstkowych")
                                                                         : m_modul->OstatniBlad(),
                                        ui::Button::Ok);
            return;
        }
        TRaportJB raport;
        raport.ModulSprawozdania = m_modul;
        if (!raport.WczytajWydruk(m_sterownik.PlikSzablonu(m_opis.szablonCzastkowych)))
            return;
        // The data are handed over after RaportCzastkowych has succeeded and the template has
        // loaded, under the name qrPrintPar.
        raport.Silnik.ustawZbior(QStringLiteral("qrPrintPar"), TdtmDrukJB::ZbiorZDanych(*m_modul->qrPrintPar));
        const QString typ = m_opis.typ;
        // The type is captured by value, so the handler does not depend on this form.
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
        // The export reads the row table itself, so a row still being typed is posted first to be
        // included.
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

// ---- the opener ---------------------------------------------------------------------------------------------------

void OtworzSprawozdanieDW(const QString &typ, bool zBufora, int idBufora, int czastka,
                          const std::function<std::unique_ptr<TfrmInpDW>(SesjaSprawozdania &)> &utworz)
{
    // One context serves both the choice of the partial report and the opening, so the two agree
    // on unit and period.
    const KontekstSesji k = KontekstSesjiProgramu();
    // The partial report is chosen before any session begins; giving the
    // choice up opens nothing.
    if (czastka == -1) {
        czastka = fmWyborSprCzast::WybierzCzastke(typ, k.ROK, k.OKRES, k.ID_JB, k);
        if (czastka == -1)
            return;
    }
    // Looks only at a module that already exists and gives null when there is none.
    auto wiersze = [typ]() -> db::MemTable * {
        TdtmSprawJB_DW *dotychczasowy = ModulSprawozdan<TdtmSprawJB_DW>::InstancjaLubBiezacy();
        return dotychczasowy ? dotychczasowy->TabelaWierszy(typ) : nullptr;
    };
    auto forma = [typ, czastka, utworz](SesjaSprawozdania &s, OtwarcieKlasyfikacji &o) -> std::unique_ptr<TfrmInpKlasyfikacji> {
        TdtmSprawJB_DW *m = ModulDW(s);
        // The exception ends the opening here, as the form cannot be built on another family's
        // module.
        if (!m)
            throw EAbort();
        // The current unit of the main module tells whether this is a group (TYP_JB "G"). If the
        // module, its open query, a row or the field is missing, o.grupa keeps its value.
        if (TdtmMainJB *sesja = dmMainJB::dtmMainJB(); sesja && sesja->rxqrJBObs && sesja->rxqrJBObs->active()
                                                         && !sesja->rxqrJBObs->isEmpty())
            if (db::Field *f = sesja->rxqrJBObs->findField(QStringLiteral("TYP_JB")))
                o.grupa = f->asString() == QLatin1String("G");
        // The question stands last in the condition, so it is asked only for a group whose report
        // may be edited.
        if (o.grupa && uRTUtilsJB::CzyEdycjaMozliwa()
            && ui::dialogs().messageDialog(ui::DialogKind::Confirmation,
                                           QStringLiteral("Otwarte sprawozdanie sumaryczne - czy przeliczyć?"),
                                           ui::Button::Yes | ui::Button::No)
                == ui::Button::Yes) {
            // Records that the user agreed. If the computation fails, the reason is shown and the
            // form still opens.
            o.przeliczono = true;
            if (!m->LiczZbiorcze(typ, czastka))
                ui::dialogs().messageDialog(ui::DialogKind::Error, m->OstatniBlad(), ui::Button::Ok);
        }
        std::unique_ptr<TfrmInpDW> f = utworz(s);
        // The error list of the report jumps to the form's rows.
        TfrmInpDW *w = f.get();
        // The callbacks hold a plain pointer to the form and are usable only while it lives.
        // Passing the unique_ptr on does not move the form itself, so the address stays right.
        s.Zarejestruj(typ, *w,
                      FormularzSkoku{.Wiersze = [w] { return static_cast<db::DataSet *>(w->Wiersze()); },
                                     .UstawKolumne = [w](const QString &pole) { w->UstawKolumne(pole); }});
        return f;
    };
    // Up to here the functions are only defined; the session, the recomputation and the form come
    // about when they are called with the opening.
    OtwarcieFormularza::Otworz(OtwarcieKlasyfikacji::Parametry(typ, zBufora, idBufora, czastka, k, wiersze, forma));
}
