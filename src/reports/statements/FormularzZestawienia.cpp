/*
 * Carries the work that a statement's input form shares with its siblings: the free helpers in
 * zsfj handle buttons, print data, remarks and the xlsx sheet, and TFrmInpZestawienia wires them
 * to its session and module. Construction runs in steps, UtworzPanelWidoku, then
 * UtworzPrzyciskiZestawienia, then UlozPanel, because each uses buttons the earlier ones stored;
 * ZakonczBudowe follows once the controls stand. Printing and the carry-over both begin with
 * ZapiszBiezacyWiersz and stop when it refuses. The index of RoundCombo tells the exact view from
 * a rounded one, which blocks the carry-over and selects the print template.
 */
#include "reports/statements/FormularzZestawienia.h"

#include "core/ui/BZnaBO.h"
#include "core/Konfiguracja.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "reports/framework/NaglowkiSprawozdan.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/druk/TRaportJB.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/drzewo/FormularzDrzewa.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "reports/framework/drzewo/SumyDrzewa.h"
#include "reports/framework/formularz/StanPrzyciskowInpJB.h"
#include "reports/framework/formularz/TZapiszKursor.h"
#include "reports/framework/formularz/SterownikInpJB.h"
#include "reports/framework/drzewo/KolumnyDrzewa.h"
#include "reports/framework/formularz/EksportXlsxSprawozdania.h"
#include "reports/framework/formularz/UkladSiatki.h"
#include "reports/framework/formularz/uXlsx.h"
#include "reports/statements/ModulZestawienia.h"
#include "reports/statements/ReprezentacjaDoPrzegladu.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "platform/dbui/FieldBinder.h"
#include "platform/base/Errors.h"
#include "platform/ui/DialogService.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zsfj {

// EAbort is caught ahead of std::exception because the first matching handler wins, and a cancel
// must not end up in the error report. Anything not derived from std::exception passes on to the
// caller.
void Akcja(const char *kontekst, const std::function<void()> &f)
{
    try {
        f();
    } catch (const EAbort &) {
        // The silent abort: the user chose to stop or was told already.
    } catch (const std::exception &) {
        // The exception itself is not handed over, so this call belongs inside the handler, while
        // the exception is still the current one.
        ZDutils::ObsluzBladKontekst(QString::fromLatin1(kontekst));
    }
}

// UprawnieniaPrzyciskow has to run first, since the lines after it read the flags in `stan`.
// Outside the buffer an ordinary unit sees the sums button greyed out, while a unit group does not
// see the carry-over at all.
void PokazPrzyciski(const SterownikInpJB &sterownik, StanPrzyciskowInpJB &stan, bool grupa, const Przyciski &p,
                    const TKonfiguracja &ustawienia)
{
    drzewo::UprawnieniaPrzyciskow(sterownik, stan);
    const bool bufor = sterownik.ZBufora;
    p.grupSum->setVisible(!bufor);
    p.grupSum->setEnabled(stan.ZatwierdzAktywny && grupa);
    // The carry-over: never for a unit group; otherwise as the approval.
    p.impPopRok->setVisible(!grupa && stan.ZatwierdzWidoczny && !bufor);
    p.impPopRok->setEnabled(!grupa && stan.ZatwierdzAktywny);
    p.xlsx->setVisible(ustawienia.EksportXlsx);
    // Podpis has three cases: negative hides the button, 0 shows it enabled, and a positive value
    // shows it disabled.
    p.epodpis->setVisible(ustawienia.Podpis >= 0);
    p.epodpis->setEnabled(ustawienia.Podpis == 0);
}

Przyciski UtworzPrzyciski(QWidget *forma, QToolButton *xlsx, QToolButton *epodpis, const QString &nazwaGrupSum)
{
    auto *bo = new QToolButton(forma);
    bo->setObjectName(QStringLiteral("btnImpPopRok"));
    bo->setText(QStringLiteral("BO"));
    bo->setToolTip(QStringLiteral("Import bilansu z poprzedniego roku"));
    auto *grupSum = new QPushButton(QStringLiteral("Sumy z JB grupy"), forma);
    grupSum->setObjectName(nazwaGrupSum);
    grupSum->setToolTip(QStringLiteral("Oblicz i wstaw w odpowiednie pola sumy kwot z jednostek budżetowych "
                                       "wchodzących w skład grupy"));
    // Without this, Enter pressed elsewhere in a dialog could trigger the group sums, as push
    // buttons there are auto-default.
    grupSum->setAutoDefault(false);
    // The order must follow the members of Przyciski. Three of them share the type QToolButton*,
    // so a swap would compile unnoticed.
    return {grupSum, bo, xlsx, epodpis};
}

// The steps run from the cheapest refusal to the actual filling: state, view, pending row,
// question, sums. When `wypelnij` returns false nothing is announced here.
void SumyGrupy(const SterownikInpJB &sterownik, bool grupa, bool zaokraglone, const std::function<bool()> &zapisz,
               const std::function<bool()> &wypelnij)
{
    // The button's conditions are tested again, so a call that arrives by another way than the
    // enabled button does nothing.
    const StanPrzyciskowInpJB &s = sterownik.Stan();
    if (!grupa || !s.ZatwierdzWidoczny || !s.ZatwierdzAktywny)
        return;
    if (zaokraglone) {
        bilanse::TylkoDoPrzegladu(false);
        return;
    }
    // Saving comes before the question, so the pending row stays saved even if the user then
    // answers No.
    if (!zapisz())
        return;
    if (ui::dialogs().messageDialog(ui::DialogKind::Confirmation,
                                    QStringLiteral("Czy uzupełnić sprawozdanie sumami wartości pochodzącymi\n"
                                                   "z jednostek budżetowych wchodzących w skład grupy?"),
                                    ui::Button::Yes | ui::Button::No, ui::Button::No)
        != ui::Button::Yes)
        return;
    // The inner block ends the cursor object's life before the closing message is shown; the
    // result is therefore kept outside it.
    bool wypelnione = false;
    {
        TZapiszKursor kursor;
        kursor.Czekaj();
        wypelnione = wypelnij();
    }
    if (wypelnione)
        ui::dialogs().messageDialog(ui::DialogKind::Information,
                                    QStringLiteral("Wstawiono w odpowiednie pola sumy kwot z jednostek\n"
                                                   "budżetowych wchodzących w skład grupy."),
                                    ui::Button::Ok);
}

void UstawZbioryWydruku(TRaportJB &raport, TdtmSprawJB &modul, const QString &zbior, const druk::ZbiorDanych &wiersze)
{
    raport.Silnik.ustawZbior(zbior, wiersze);
    raport.Silnik.ustawZbior(QStringLiteral("frSpraw"), dmDrukJB::ZbiorRekordu(*modul.MemSprawozd));
    druk::ZbiorDanych uwagi({QStringLiteral("UWAGIM1")});
    const db::MemTable *u = modul.MemUwagi;
    // The remarks set gets exactly one row in every case. With no remarks record its value is a
    // null QVariant, so a template still finds the row.
    uwagi.dodajWiersz({u->active() && !u->isEmpty() ? u->fieldByName(QStringLiteral("UwagiM1")).value() : QVariant()});
    raport.Silnik.ustawZbior(QStringLiteral("frUwagi"), uwagi);
}

// The comparison is case-sensitive, and `wartosc` is left untouched when the result is false. A
// representation without a name gives the default value of the list.
bool ZmiennaZaokraglenia(const QString &n, int reprezentacja, QVariant &wartosc)
{
    if (n == QLatin1String("ZAOKRAGLENIE"))
        wartosc = reprezentacja;
    else if (n == QLatin1String("ZAOKRAGLENIE_TEKST"))
        wartosc = drzewo::NazwyReprezentacji().value(reprezentacja);
    else
        return false;
    return true;
}

// The order of the conditions matters: `aktualizuj` changes rows and stands last, so
// short-circuiting keeps it from running for the buffer, a missing header record or an approved
// version. A result of 0 or less ends without a warning.
void AktualizujOtwierana(TdtmSprawJB &modul, bool zBufora, const std::function<int()> &aktualizuj)
{
    const db::MemTable *s = modul.MemSprawozd;
    if (zBufora || !s->active() || s->isEmpty()
        || NaglowkiSprawozdan::Zatwierdzona(s->fieldByName(QStringLiteral("DATAZAK")).asDate()) || aktualizuj() <= 0)
        return;
    ui::MessageRequest r;
    r.caption = QStringLiteral("Uwaga");
    r.text = QStringLiteral("Pozycje sprawozdania zmieniły się, należy sprawdzic wprowadzone dane");
    r.icon = ui::Icon::Warning;
    r.buttons = {ui::Button::Ok};
    ui::dialogs().messageBox(r);
}

const QString &EtykietaUwag()
{
    static const QString t = QStringLiteral(
        "Informacje uzupełniające istotne dla oceny rzetelności i przejrzystości sytuacji finansowej:");
    return t;
}

// The memo is tied to the module's SrcUwagi, so its text lives in the remarks record and not in
// the form. The binder is handed the page, and no pointer to it is kept here.
QPlainTextEdit *DodajStroneUwag(QTabWidget *strony, TdtmSprawJB &modul)
{
    auto *strona = new QWidget(strony);
    auto *uklad = new QVBoxLayout(strona);
    auto *etykieta = new QLabel(EtykietaUwag(), strona);
    etykieta->setWordWrap(true);
    auto *memo = new QPlainTextEdit(strona);
    memo->setObjectName(QStringLiteral("MemoUwagi"));
    uklad->addWidget(etykieta);
    uklad->addWidget(memo, 1);
    (new db::FieldBinder(modul.SrcUwagi, strona))->bind(memo, QStringLiteral("UwagiM1"));
    strony->addTab(strona, QStringLiteral("Uwagi"));
    return memo;
}

void UstawKolumny(db::DataGrid *siatka)
{
    drzewo::PokazKolumny(siatka, {{QStringLiteral("NAZWA"), 0}, {QStringLiteral("PREV"), 150}, {QStringLiteral("CURR"), 150}});
}

// Values are read by row index through rowValue, so the current record of `dane` is not moved
// while the set is built.
druk::ZbiorDanych ZbiorWierszy(const db::DataSet &dane, const std::function<bool(int pozycja)> &pogrubiona)
{
    QStringList kolumny;
    for (int k = 0; k < dane.fieldCount(); ++k)
        kolumny << dane.fields(k).fieldName();
    // JESTBOLD is the last column and must stay so, because its value is appended after the field
    // values of each row.
    kolumny << QStringLiteral("JESTBOLD");
    druk::ZbiorDanych zbior(kolumny);
    const db::Field *poz = dane.findField(QStringLiteral("ID_S_SPRPO"));
    for (int w = 0; w < dane.recordCount(); ++w) {
        QVector<QVariant> r;
        for (int k = 0; k < dane.fieldCount(); ++k)
            r << dane.rowValue(w, k);
        // Without an ID_S_SPRPO field, or with an empty `pogrubiona`, every row is marked as not
        // bold.
        r << (poz && pogrubiona ? pogrubiona(dane.rowValue(w, poz->index()).toInt()) : false);
        zbior.dodajWiersz(std::move(r));
    }
    return zbior;
}

// An inactive data set or one lacking the UWAGI field counts as having no remarks, as does text
// made of spaces only. The search stops at the first row that has some.
bool SaUwagiWierszy(const db::DataSet &dane)
{
    const db::Field *uwagi = dane.findField(QStringLiteral("UWAGI"));
    if (!dane.active() || !uwagi)
        return false;
    for (int w = 0; w < dane.recordCount(); ++w)
        if (!dane.rowValue(w, uwagi->index()).toString().trimmed().isEmpty())
            return true;
    return false;
}

// The suffixes join in a fixed order: "jb_frSprZS", rounded and with the date, gives
// "jb_frSprZS_1a.frf"; exact and e-signed gives "jb_frSprZS_epodpis.frf".
QString PlikSzablonu(const QString &baza, bool zaokraglone, bool zData, bool epodpis)
{
    return baza + (zaokraglone ? QStringLiteral("_1") : QString()) + (zData ? QStringLiteral("a") : QString())
           + (epodpis ? QStringLiteral("_epodpis") : QString()) + QStringLiteral(".frf");
}

// The sheet is written strictly from top to bottom, so the order of the calls is the order of the
// rows. Each BeginRow needs its EndRow before the next row starts.
void ArkuszXlsx(TEksportXlsx &xlsx, const QString &nazwa, TdtmSprawJB &modul, db::DataGrid *siatka, db::DataSet *dane,
                const QString &dokladnosc, int kolumny, bool uwagi)
{
    // An unnamed sheet is numbered after those already present: with two sheets in the file it
    // becomes "sheet3".
    const QString n = nazwa.isEmpty() ? QStringLiteral("sheet") + QString::number(xlsx.SheetNames().size() + 1) : nazwa;
    xlsx.BeginSheet(n, dane->recordCount() + 17, kolumny);
    xlsx.ColsFromWidths({60, 20, 20});
    xlsx.BeginSheetData();
    const int kwota = xlsx.AddMoneyFormat();
    EksportXlsxSprawozdania::EksportXlsxMetryka(xlsx, EksportXlsxSprawozdania::MetrykaModulu(modul));
    xlsx.BeginRow();
    xlsx.AddStringCell(QStringLiteral("Dokładność"));
    // The skipped cell puts the value in the third column; the remarks text further down is placed
    // the same way.
    xlsx.SkipCell();
    xlsx.AddStringCell(dokladnosc);
    xlsx.EndRow();
    UkladSiatki uklad = UkladSiatki::zSiatki(*siatka);
    // Columns and titles come from the grid, but the rows come from `dane`, which may therefore be
    // a different data set from the one the grid shows.
    uklad.dane = dane;
    xlsx.HeaderFromGrid(uklad);
    xlsx.RowsFromGrid(uklad, kwota);
    if (uwagi) {
        xlsx.BeginRow();
        xlsx.AddStringCell(QStringLiteral("UWAGI"));
        xlsx.EndRow();
        xlsx.BeginRow();
        xlsx.AddStringCell(EtykietaUwag());
        xlsx.SkipCell();
        const db::MemTable *u = modul.MemUwagi;
        xlsx.AddStringCell(u->active() && !u->isEmpty() ? u->fieldByName(QStringLiteral("UwagiM1")).asString() : QString());
        xlsx.EndRow();
    }
    xlsx.EndSheet();
}

} // namespace zsfj

// ---- the form ---------------------------------------------------------------------------------------------

TFrmInpZestawienia::TFrmInpZestawienia(SesjaSprawozdania &sesja, TdtmSprawJB_Zestawienia &modul, Opis opis,
                                       QWidget *wlasciciel)
    : TFrmInpJB(sesja, wlasciciel), m_modulZestawienia(&modul), m_opis(std::move(opis))
{
    // The `opis` parameter has already been moved from, so the body reads m_opis only.
    setObjectName(m_opis.nazwa);
    Sterownik().TypSprawozdania = m_opis.typ;
    Sterownik().ModulSprawozdania = &modul;
    // Read once: the form treats its unit as a group or not for its whole life.
    m_grupa = modul.Kontekst().JednostkaGrupowa();
    TytulOkna = m_opis.tytul;
}

TFrmInpZestawienia::~TFrmInpZestawienia()
{
    // The module may outlive the form or be destroyed before it. The QPointer turns null in the
    // latter case; otherwise the sign check is switched off, so it does not stay on without the
    // form.
    if (m_modulZestawienia)
        m_modulZestawienia->SprawdzanieZnaku = false;
}

void TFrmInpZestawienia::ZakonczBudowe()
{
    drzewo::UstawRamke(*this, Miejsce("BtnViewClick"));
    TytulOkna = m_opis.tytul;
    // The caption is known before the window shows: the carry-over of a new report names it.
    setWindowTitle(TytulOkna);
    db::MemTable &wiersze = ModulZestawienia().TabelaWierszy();
    UstawZrodloWierszy(ModulZestawienia().Zrodlo(&wiersze));
    // The rights are stored before the state is refreshed, so that the refresh works with the
    // current ones.
    Sterownik().Uprawnienia = Sterownik().UstalUprawnienia();
    Sterownik().OdswiezStan();
    wiersze.first();
}

void TFrmInpZestawienia::UtworzPanelWidoku()
{
    // The lambdas capture `this` and call the exports only on a click, so nothing is exported
    // while the form is being built.
    const drzewo::PanelDrzewa p = drzewo::UtworzPanel(this, m_opis.klasa, [this] { EksportXlsx(); },
                                                      [this] { EksportXlsxWszystkie(); });
    RoundCombo = p.RoundCombo;
    EPodpisDrukButton = p.EPodpisDrukButton;
    btnXlsx = p.btnXlsx;
}

// Only the carry-over is connected here. The sums button is returned so that the statement's form
// can connect it to its own sums.
QPushButton *TFrmInpZestawienia::UtworzPrzyciskiZestawienia()
{
    const zsfj::Przyciski przyciski = zsfj::UtworzPrzyciski(this, btnXlsx, EPodpisDrukButton, m_opis.nazwaGrupSum);
    btnImpPopRok = przyciski.impPopRok;
    m_grupSum = przyciski.grupSum;
    connect(btnImpPopRok, &QToolButton::clicked, this, [this] { btnImpPopRokClick(); });
    return m_grupSum;
}

void TFrmInpZestawienia::UlozPanel(QWidget *pierwszy)
{
    auto *panel = new QHBoxLayout;
    panel->addWidget(pierwszy);
    panel->addStretch();
    panel->addWidget(btnImpPopRok);
    panel->addWidget(m_grupSum);
    panel->addWidget(EPodpisDrukButton);
    panel->addWidget(btnXlsx);
    Obszar->addLayout(panel);
}

void TFrmInpZestawienia::PolaczWydruki()
{
    QAction *zData = MenuWydruku()->addAction(QStringLiteral("Drukuj z datą sprawozdania"));
    zData->setObjectName(QStringLiteral("drukujzdata"));
    // The temporary made by toLatin1() lives until the end of the full expression, so the pointer
    // stays valid while Akcja runs, including its error report.
    connect(zData, &QAction::triggered, this,
            [this] { zsfj::Akcja(Miejsce("drukujzdataClick").toLatin1().constData(), [this] { Drukuj(true, false); }); });
    connect(EPodpisDrukButton, &QToolButton::clicked, this,
            [this] { zsfj::Akcja(Miejsce("ActionPodpisExecute").toLatin1().constData(), [this] { Drukuj(false, true); }); });
}

void TFrmInpZestawienia::WlaczKontroleLiczb()
{
    // The session may have no input support, in which case nothing is set.
    if (TdtmInpJB *inp = Sesja().Wprowadzanie(); inp && !Sterownik().ZBufora)
        inp->KontrolaLiczb = true;
}

bool TFrmInpZestawienia::Zaokraglone() const
{
    // Index 0 is the exact view. A missing drop-down, or one with nothing selected (index -1),
    // counts as exact too.
    return RoundCombo && RoundCombo->currentIndex() > 0;
}

std::unique_ptr<TBZnaBO> TFrmInpZestawienia::PrzeniesienieBO()
{
    return std::make_unique<TBZnaBO>(&ModulZestawienia().TabelaWierszy(), m_opis.tabela, this);
}

void TFrmInpZestawienia::btnImpPopRokClick()
{
    zsfj::Akcja(Miejsce("btnImpPopRokClick").toLatin1().constData(), [this] {
        if (!ZapiszBiezacyWiersz())
            return;
        if (Zaokraglone()) {
            // The carry-over writes the exact rows only.
            bilanse::TylkoDoPrzegladu(false);
            return;
        }
        TdtmSprawJB_Zestawienia &m = ModulZestawienia();
        // The previous setting is remembered rather than assumed to be on, and it is put back on
        // success and on failure alike. On failure the exception is rethrown, so Akcja still
        // reports it or ends quietly.
        const bool znak = m.SprawdzanieZnaku;
        m.SprawdzanieZnaku = false;
        try {
            // The carry-over object is a temporary, destroyed at the end of this statement, so the
            // sign check is still off during its clean-up.
            PrzeniesienieBO()->ImportPoprzedniegoRoku();
        } catch (...) {
            m.SprawdzanieZnaku = znak;
            throw;
        }
        m.SprawdzanieZnaku = znak;
    });
}

void TFrmInpZestawienia::WstrzymajKontrolki()
{
    TFrmInpJB::WstrzymajKontrolki();
    ModulZestawienia().TabelaWierszy().disableControls();
}

void TFrmInpZestawienia::WznowKontrolki()
{
    // The reverse order of WstrzymajKontrolki: the rows are released first, then the frame. Each
    // suspension needs its matching resumption.
    ModulZestawienia().TabelaWierszy().enableControls();
    TFrmInpJB::WznowKontrolki();
}

void TFrmInpZestawienia::PokazStanWeryfikacji(StanPrzyciskowInpJB &stan)
{
    // This comes first because it updates `stan`, which the frame's own method then receives.
    // UstawEdycje runs last, after the buttons are settled. All four buttons must exist by then,
    // as they are used without a null check.
    zsfj::PokazPrzyciski(Sterownik(), stan, m_grupa, {m_grupSum, btnImpPopRok, btnXlsx, EPodpisDrukButton},
                         *Sesja().Kontekst().Ustawienia);
    TFrmInpJB::PokazStanWeryfikacji(stan);
    UstawEdycje();
}

QString TFrmInpZestawienia::WczytajSzablonWydruku(bool zData, bool epodpis) const
{
    return zsfj::PlikSzablonu(m_opis.szablon, Zaokraglone(), zData, epodpis);
}

void TFrmInpZestawienia::BtnViewClick()
{
    Drukuj(false, false);
}

void TFrmInpZestawienia::Drukuj(bool zData, bool epodpis)
{
    // The row is saved first so that a pending edit is not left out of the printout.
    if (!ZapiszBiezacyWiersz())
        return;
    if (!frReport1.WczytajWydruk(SzablonyWydrukow::Sciezka(WczytajSzablonWydruku(zData, epodpis))))
        return;
    // Set only once the template has loaded, and before the preview starts, so the running
    // printout finds the right variant. A failed load leaves the earlier value.
    m_zData = zData;
    DrukPodgladAkcja();
}
