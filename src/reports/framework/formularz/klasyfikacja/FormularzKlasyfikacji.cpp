/*
 * Runs the entry window of reports keyed by budget classification: a grid over a memory table, a
 * versions band, remarks, printouts and exports. zbuduj makes the widgets and ustawKolumny gives
 * the grid its rows; showEvent then hooks the table's events and shows the report. Cursor moves go
 * through m_komorki, whose callbacks check a cell when it is left and post the row before an
 * amount is entered. The table's before and after handlers act only while the controller's events
 * are on, so rows can be written without those rules. Closing unhooks the table.
 */
#include "reports/framework/formularz/klasyfikacja/FormularzKlasyfikacji.h"

#include "core/Konfiguracja.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "core/ui/PokazModalnie.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "reports/framework/KontekstSesji.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/formularz/EksportXlsxSprawozdania.h"
#include "reports/framework/formularz/KolorowanieBledow.h"
#include "reports/framework/formularz/KontrolkiFormularza.h"
#include "reports/framework/formularz/ListaKlasyfikacji.h"
#include "reports/framework/formularz/NakladkaDelegata.h"
#include "reports/framework/formularz/OpisKlasyfikacji.h"
#include "reports/framework/formularz/TDoSchowka.h"
#include "reports/framework/formularz/UwagiJB.h"
#include "reports/framework/formularz/WidokSiatki.h"
#include "reports/framework/formularz/fmDaneJSTJB.h"
#include "reports/framework/formularz/uWydrukUtils.h"
#include "reports/framework/formularz/uXlsx.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "reports/framework/formularz/OtwarcieFormularza.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "platform/dbui/FieldBinder.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"

#include <QApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A null and a text of blanks both read as empty, so callers can take isEmpty() to mean that
// nothing was keyed.
QString tekstPolaKlasyfikacji(const db::DataSet &d, const QString &pole)
{
    const db::Field &f = d.fieldByName(pole);
    return f.isNull() ? QString() : f.asString().trimmed();
}

QString tekstPolaKlasyfikacji(const db::DataSet &d, const char *pole)
{
    return tekstPolaKlasyfikacji(d, QString::fromLatin1(pole));
}

using KontrolkiFormularza::Szybki;

// The grid's cells: read-only columns are not edited and are painted in the
// button face (the revenue form hides their text too, so they look blank);
// the "U" column is olive for a row with a remark. It stands in front of the
// grid's own delegate, which keeps making, committing and closing the cell
// editors.
class KomorkiKlasyfikacji : public NakladkaDelegata {
public:
    // The rule is a function asked at each paint and each edit, so a column locked or released for
    // the current row needs no new delegate, only a repaint.
    KomorkiKlasyfikacji(db::DataGrid *siatka, std::function<bool(const QString &pole)> tylkoDoOdczytu, bool tekstWidoczny)
        : NakladkaDelegata(siatka), m_tylkoDoOdczytu(std::move(tylkoDoOdczytu)), m_tekstWidoczny(tekstWidoczny)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &indeks) const override
    {
        const db::Field *f = pole(indeks);
        if (!f) {
            malujWlasnie(painter, option, indeks);
            return;
        }
        QStyleOptionViewItem opcja = option;
        // This column is settled before the grey rule and never reaches it, so it keeps its olive
        // although it may be read-only.
        if (f->fieldName() == QLatin1String("JESTU")) {
            if (indeks.data().toString().trimmed() == QLatin1String("U"))
                painter->fillRect(option.rect, QColor(128, 128, 0));
            malujWlasnie(painter, opcja, indeks);
            return;
        }
        // The revenue form greys only amounts; the expenditure form the group and paragraph codes too.
        const bool kod = f->fieldName() == QLatin1String("DZIAL") || f->fieldName() == QLatin1String("ROZDZIAL");
        // With texts shown any column but DZIAL and ROZDZIAL can turn grey; with texts hidden only
        // Float fields can, so a locked code stays readable.
        if ((m_tekstWidoczny ? !kod : f->dataType() == db::FieldType::Float) && m_tylkoDoOdczytu(f->fieldName())) {
            const QColor tlo = opcja.palette.color(QPalette::Button);
            painter->fillRect(option.rect, tlo);
            if (!m_tekstWidoczny) {
                // Text in the colour of its background cannot be seen. The selected state goes as
                // well, or the highlight would be drawn over the grey.
                opcja.palette.setColor(QPalette::Text, tlo);
                opcja.palette.setColor(QPalette::HighlightedText, tlo);
                opcja.state &= ~QStyle::State_Selected;
            }
        }
        malujWlasnie(painter, opcja, indeks);
    }
    QWidget *createEditor(QWidget *rodzic, const QStyleOptionViewItem &opcja, const QModelIndex &indeks) const override
    {
        // A null editor tells the view that the cell cannot be edited, however the editing was
        // begun.
        if (const db::Field *f = pole(indeks); f && m_tylkoDoOdczytu(f->fieldName()))
            return nullptr;
        return NakladkaDelegata::createEditor(rodzic, opcja, indeks);
    }

private:
    const db::Field *pole(const QModelIndex &indeks) const
    {
        const db::DataSetModel *model = siatka() ? siatka()->dataModel() : nullptr;
        return model ? model->field(indeks.column()) : nullptr;
    }
    std::function<bool(const QString &)> m_tylkoDoOdczytu;
    // True greys a locked cell and leaves its text; false blanks the locked amount as well.
    bool m_tekstWidoczny;
};

} // namespace

// ---- creation ---------------------------------------------------------------------------------------------

TfrmInpKlasyfikacji::TfrmInpKlasyfikacji(SesjaSprawozdania &sesja, OpisFormularzaKlasyfikacji opis, TdtmSprawJB *modul,
                                         db::MemTable *wiersze, db::DataSource *zrodlo, const QString &brakModulu,
                                         QWidget *wlasciciel)
    : QDialog(wlasciciel), m_sesja(sesja), m_sterownik(*this, m_sterownikRamki, &sesja, modul, opis.typ),
      m_sterownikRamki(m_sterownik), m_opisKlasyfikacji(std::move(opis)),
      m_modulSprawozdan(modul), m_wiersze(wiersze), m_zrodlo(zrodlo), m_ramka(*this, hakiRamki())
{
    // The first four letters of the class name give way to the prefix: TfrmInpX becomes frmInpX.
    setObjectName(QStringLiteral("frm") + m_opisKlasyfikacji.klasa.mid(4));
    m_sterownik.PodlaczRamke();
    m_kolumny = m_opisKlasyfikacji.kolumny;
    // Neither can be replaced later, so the construction ends here and the caller gets the message
    // it passed in.
    if (!modul || !wiersze)
        throw EAbstractError(brakModulu);
    SzablonXlsx = TEksportXlsx::SzablonProgramu();
    frReport1.ModulSprawozdania = modul;
}

TfrmInpKlasyfikacji::~TfrmInpKlasyfikacji()
{
    // The table was handed in from outside and its handlers capture this form, so they must not
    // stay on it when the form goes without having been closed. After a normal close the call
    // finds nothing to do.
    TfrmInpKlasyfikacji::odlaczZdarzenia();
}

UkladSiatki TfrmInpKlasyfikacji::Uklad() const
{
    UkladSiatki u;
    u.dane = Wiersze();
    // Before the grid exists each column counts as 64 wide. A field the model does not hold gives
    // -1, which is raised to 0 because a width is asked of a real column.
    for (const KolumnaKlasyfikacji &k : m_kolumny)
        u.kolumny.append({k.pole, k.tytul, Grid ? Grid->columnWidth(qMax(Grid->dataModel()->columnOf(k.pole), 0)) : 64,
                          k.widoczna});
    // Until the cell controller is made, the first column stands as the current one.
    u.biezacaKolumna = m_komorki ? m_komorki->kolumna() : 0;
    return u;
}

QString TfrmInpKlasyfikacji::kontekst(const char *metoda) const
{
    return m_opisKlasyfikacji.klasa + QLatin1Char('.') + QLatin1String(metoda);
}

void TfrmInpKlasyfikacji::wykonaj(const char *metoda, const std::function<void()> &akcja)
{
    KontrolkiFormularza::Wykonaj(kontekst(metoda).toUtf8().constData(), akcja);
}

RamkaFormularza::Haki TfrmInpKlasyfikacji::hakiRamki()
{
    RamkaFormularza::Haki h;
    // Unlike the form's own wykonaj, this one passes on the answer of
    // KontrolkiFormularza::Wykonaj, which the frame's hook returns to its caller.
    h.wykonaj = [this](const char *metoda, const std::function<void()> &akcja) {
        return KontrolkiFormularza::Wykonaj(kontekst(metoda).toUtf8().constData(), akcja);
    };
    h.otworzWybor = [this] { m_sterownikRamki.OtworzWybor(); };
    // The form's own labels and summaries follow a change of version only through
    // poWczytaniuWersji, so an action that loads another version calls it after the controller has
    // finished.
    h.wybierzWersje = [this] {
        m_sterownikRamki.WybierzWersje();
        poWczytaniuWersji();
    };
    h.anulujWybor = [this] { m_sterownikRamki.AnulujWybor(); };
    h.poZamknieciuWyboru = [this] { Grid->setFocus(); };
    // The return type is written out because a lambda would otherwise deduce a value and try to
    // copy the menu.
    h.menuZamykania = [this]() -> MenuZamykania & { return m_sterownikRamki.Menu(this); };
    h.zamykanie = [this] { m_sterownikRamki.Zamykanie(); };
    h.bezZapisu = [this] { return m_sterownikRamki.ZamknacBezZapisu(); };
    return h;
}

// Creates the widgets from top to bottom. ustawKolumny has to come after Lista and the grid, since
// it fills the grid and installs callbacks that read the list; the signals are connected at the
// end, when the widgets their handlers touch exist.
void TfrmInpKlasyfikacji::zbuduj()
{
    auto *uklad = new QVBoxLayout(this);
    TdtmSprawJB *modul = m_modulSprawozdan;

    // The report date and the versions band.
    auto *gora = new QHBoxLayout;
    QLabel *etykietaDaty = nullptr;
    EdDataS = m_ramka.UtworzDate(etykietaDaty);
    BandWybS = m_ramka.UtworzPrzyciskWersji();
    LblKor = m_ramka.UtworzEtykieteKorekty();
    gora->addWidget(BandWybS);
    gora->addWidget(LblKor);
    gora->addStretch();
    gora->addWidget(etykietaDaty);
    gora->addWidget(EdDataS);
    uklad->addLayout(gora);

    PanelWybS = m_ramka.UtworzWybor(220, QStringLiteral("&Tak"));
    GridWybS = m_ramka.GridWybS;
    BtnTak = m_ramka.BtnTak;
    BtnAnuluj = m_ramka.BtnAnuluj;
    uklad->addWidget(PanelWybS);

    // The grid takes its rows once its columns are chosen (ustawKolumny), not
    // here as well: every attaching lays out all the rows' header anew.
    Grid = new db::DataGrid(this);
    Grid->setObjectName(m_opisKlasyfikacji.nazwaSiatki);
    if (QWidget *nad = zbudujNadSiatka())
        uklad->addWidget(nad);
    uklad->addWidget(Grid, 1);
    Lista = new ListaKlasyfikacji(this);
    // The form sees the list's keys first, so that Tab can both choose the entry and move on in
    // the grid.
    Lista->installEventFilter(this);
    m_srcLoc = new db::DataSource(this, Wiersze());
    m_srcLoc->setObjectName(m_opisKlasyfikacji.nazwaWierszaLoc);
    ustawKolumny();
    zbudujPodSiatka(uklad);

    // The current row: its codes, its remark.
    auto *biezacy = new QHBoxLayout;
    auto *etykieta = new QLabel(QStringLiteral("Bieżący wiersz"), this);
    etykieta->setObjectName(QStringLiteral("Label4"));
    LblBiezacy = new QLabel(this);
    LblBiezacy->setObjectName(QStringLiteral("LblBiezacy"));
    // A press on a filtered label opens the description of the row's classification. The caption
    // always answers; the codes beside it only when the form's description asks for it.
    if (m_opisKlasyfikacji.opisZBiezacego)
        LblBiezacy->installEventFilter(this);
    etykieta->installEventFilter(this);
    MemoUwagi = new QPlainTextEdit(this);
    MemoUwagi->setObjectName(m_opisKlasyfikacji.nazwaUwag);
    MemoUwagi->setReadOnly(true);
    // Room for two lines of text and 10 pixels of frame: a font 16 pixels high gives 42.
    MemoUwagi->setFixedHeight(MemoUwagi->fontMetrics().height() * 2 + 10);
    BtnU = Szybki(this, "BtnU", QStringLiteral("U"), m_opisKlasyfikacji.podpowiedzUwag);
    biezacy->addWidget(etykieta);
    biezacy->addWidget(LblBiezacy);
    biezacy->addWidget(MemoUwagi, 1);
    biezacy->addWidget(BtnU);
    uklad->addLayout(biezacy);

    auto *dol = new QHBoxLayout;
    zbudujPasekPolecen(dol);
    uklad->addLayout(dol);

    // The versions grid and the report date read the header; a date the session refuses is taken back.
    m_ramka.PodlaczWersje(*modul, [this, modul] {
        wykonaj("EdDataSExit", [modul] { KontrolkiFormularza::SprawdzDateSprawozdania(modul->MemSprawozd); });
    });
    auto *uwagi = new db::FieldBinder(m_srcLoc, this);
    uwagi->bind(MemoUwagi, QStringLiteral("UWAGI"));

    connect(BtnU, &QToolButton::clicked, this, [this] { UwagiWiersza(); });
    // The whole application's focus is watched because the keyboard can leave from the grid, from
    // a cell editor or from the list, which are separate widgets.
    connect(qApp, &QApplication::focusChanged, this, &TfrmInpKlasyfikacji::zmianaFokusu);
    // activated comes only from a choice made by the user, so filling the list in code does not
    // count as choosing.
    connect(Lista, qOverload<int>(&QComboBox::activated), this, [this] { wybranoZListy(); });
    // Esc in a list: the old code back, the cursor to the column it came from.
    connect(Lista, &ListaKlasyfikacji::porzucono, this, [this] { ZamknijListe(); });
    connect(modul->SrcSpraw, &db::DataSource::scrolled, this, [this] {
        wykonaj("SrcSprawDataChange", [this] { m_sterownik.ZmianaWersji(); });
    });
    setWindowTitle(m_sterownik.Tytul());
}

// An entry without an action is still added, but greyed. The caller gets the entry back, to keep
// it or to change its state later.
QAction *TfrmInpKlasyfikacji::pozycjaDruku(const char *napis, const std::function<void()> &akcja)
{
    QAction *a = MenuDruku->addAction(QString::fromUtf8(napis));
    if (akcja)
        connect(a, &QAction::triggered, this, akcja);
    else
        a->setEnabled(false);
    return a;
}

void TfrmInpKlasyfikacji::zbudujPasekPolecen(QHBoxLayout *dol)
{
    BtnPomoc = m_ramka.UtworzPomoc();
    using N = KontrolkiFormularza::PrzyciskNawigatora;
    // The navigator is given a function instead of the table, so it asks for Wiersze() at the time
    // it needs it.
    DBNavigator1 = KontrolkiFormularza::Nawigator(this, {N::Wstaw, N::Usun, N::Edytuj, N::Zapisz, N::Anuluj, N::Odswiez},
                                                  kontekst("DBNavigator1Click"), [this] { return Wiersze(); },
                                                  [this] { m_sterownikRamki.Odswiez(); });
    btnUsunSpr = m_ramka.UtworzUsun();
    BtnKor = m_ramka.UtworzKorekte();
    BtnWeryfikuj = m_ramka.UtworzWeryfikacje();
    BtnShowE = Szybki(this, "BtnShowE", QStringLiteral("!"), QStringLiteral("Pokaż błędy"));
    BtnShowE->setCheckable(true);
    BtnZakoncz = m_ramka.UtworzZatwierdzenie();
    btnOtworzSpr = m_ramka.UtworzOtwarcie();
    ButtonMetka = m_ramka.UtworzMetke();
    BtnInfo = m_ramka.UtworzInfo();

    // Printing: the standard printout on the button, the variants and exports in its menu.
    tbtnDrukuj = Szybki(this, "tbtnDrukuj", QStringLiteral("&Drukuj"), QString());
    // The button itself prints at once; only its arrow opens the menu.
    tbtnDrukuj->setPopupMode(QToolButton::MenuButtonPopup);
    MenuDruku = new QMenu(tbtnDrukuj);
    MenuDruku->setObjectName(QStringLiteral("MenuDruku"));
    // Comes after MenuDruku is created, because pozycjaDruku adds its entries to that menu.
    zbudujMenuDruku();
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

    BtnZamknij = m_ramka.UtworzZamykanie("BtnZamknij");
    dol->addWidget(BtnPomoc);
    dol->addWidget(DBNavigator1);
    dol->addStretch();
    for (QWidget *w : std::initializer_list<QWidget *>{btnUsunSpr, BtnKor, BtnWeryfikuj, BtnShowE, BtnZakoncz, btnOtworzSpr,
                                                      ButtonMetka, BtnInfo, tbtnDrukuj, EPodpisDrukButton, btnXlsx,
                                                      BtnZamknij})
        dol->addWidget(w);

    connect(BtnKor, &QPushButton::clicked, this, [this] {
        wykonaj("BtnKorClick", [this] {
            m_sterownikRamki.Korekta();
            poWczytaniuWersji();
        });
    });
    connect(BtnWeryfikuj, &QPushButton::clicked, this,
            [this] { wykonaj("BtnWeryfikujClick", [this] { m_sterownikRamki.Weryfikuj(); }); });
    connect(BtnZakoncz, &QPushButton::clicked, this,
            [this] { wykonaj("BtnZakonczClick", [this] { m_sterownikRamki.Zatwierdz(); }); });
    connect(btnUsunSpr, &QPushButton::clicked, this, [this] {
        wykonaj("btnUsunSprClick", [this] {
            // The form is refreshed only when the deletion went through; after a refusal the same
            // version is still shown.
            if (m_sterownikRamki.UsunSprawozdanie())
                poWczytaniuWersji();
        });
    });
    connect(btnOtworzSpr, &QPushButton::clicked, this, [this] {
        wykonaj("btnOtworzSprClick", [this] {
            m_sterownikRamki.Otworz();
            poWczytaniuWersji();
        });
    });
    connect(BtnShowE, &QToolButton::toggled, this, [this](bool w) {
        // When the button already agrees with the controller there is nothing to switch. Otherwise
        // the button is set afterwards from the controller's state and not from w, so it falls
        // back if the switch did not take place.
        if (w == m_sterownik.Znaczniki())
            return;
        wykonaj("BtnShowEClick", [this, w] { m_sterownik.PrzelaczZnaczniki(w); });
        PokazZnaczniki(m_sterownik.Znaczniki());
    });
    connect(ButtonMetka, &QToolButton::clicked, this, [this] {
        wykonaj("ButtonMetkaClick", [this] { uRTUtilsJB::PokazMetke(this, m_sterownik.Edytowalny()); });
    });
    connect(BtnInfo, &QToolButton::clicked, this, [this] { fmDaneJSTJB::ShowUnitData(m_modulSprawozdan); });
    connect(tbtnDrukuj, &QToolButton::clicked, this, [this] { DrukujClick(); });
    connect(EPodpisDrukButton, &QToolButton::clicked, this, [this] { EPodpisClick(); });
    connect(btnXlsx, &QToolButton::clicked, this, [this] { EksportXlsxClick(); });
}

// Puts the header's text above the column's number: "Ab \r\n cd" with the number 5 gives the three
// lines "Ab", "cd" and "5". A form without header texts, or a column whose header is blank, shows
// the number alone.
QString TfrmInpKlasyfikacji::TytulKolumny(const QString &pole, const QString &numer) const
{
    if (!m_opisKlasyfikacji.naglowkiKolumn)
        return numer;
    for (const KolumnaKlasyfikacji &k : std::as_const(m_kolumny))
        if (k.pole == pole && !k.naglowek.trimmed().isEmpty()) {
            QString n = k.naglowek;
            // The pair has to go first; replacing the single \r earlier would turn each \r\n into
            // two line breaks.
            n.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
            QStringList linie;
            for (const QString &l : n.split(QLatin1Char('\n')))
                linie << l.trimmed();
            return linie.join(QLatin1Char('\n')) + QLatin1Char('\n') + numer;
        }
    return numer;
}

// Describes one set of rows, grouped by DZIAL and ROZDZIAL, with those of the form's columns whose
// field is a Float, Currency or BCD. A column the table has no field for is left out. The naming
// function captures this form, so the set must not be used after it.
QVector<ZbiorSum> TfrmInpKlasyfikacji::ZbioryDoSum()
{
    ZbiorSum z;
    z.wiersze = m_wiersze;
    z.klucz = {QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL")};
    for (const KolumnaKlasyfikacji &k : std::as_const(m_kolumny))
        if (const db::Field *f = m_wiersze->findField(k.pole);
            f && (f->dataType() == db::FieldType::Float || f->dataType() == db::FieldType::Currency
                  || f->dataType() == db::FieldType::BCD))
            z.kwoty << k.pole;
    z.nazwaKolumny = [this](const QString &pole) { return NazwaKolumny(pole); };
    return {z};
}

// The header's text comes first and the column's title only when that is blank; a field that is
// not a column of the form gives an empty name.
QString TfrmInpKlasyfikacji::NazwaKolumny(const QString &pole) const
{
    for (const KolumnaKlasyfikacji &k : std::as_const(m_kolumny))
        if (k.pole == pole) {
            if (const QString n = NapisNaglowka(k.naglowek); !n.isEmpty())
                return n;
            return NapisNaglowka(k.tytul);
        }
    return {};
}

void TfrmInpKlasyfikacji::ustawKolumny()
{
    db::MemTable *mem = Wiersze();
    // Only the grid's columns are shown, titled as the form numbers them.
    for (const auto &f : mem->fieldList())
        f->setVisible(false);
    for (const KolumnaKlasyfikacji &k : std::as_const(m_kolumny)) {
        db::Field &f = mem->fieldByName(k.pole);
        f.setVisible(true);
        f.setDisplayLabel(TytulKolumny(k.pole, k.tytul));
    }
    przedPodlaczeniemSiatki();
    // While the columns are attached, hidden and moved, the header is out of
    // the grid's layout: each of those steps would measure every header
    // text anew. It is laid out once, with the columns in place.
    QHeaderView *h = Grid->horizontalHeader();
    // Kept so that a header hidden by the form stays hidden; the end of the method restores this
    // state instead of forcing it visible.
    const bool naglowekWidoczny = !h->isHidden();
    h->setVisible(false);
    // The grid takes the rows with the columns chosen.
    Grid->setDataSource(m_zrodlo);
    // A refused amount is named by its column's header, never by the grid's number.
    uWydrukUtils::UstawFormatyPol(*mem, true, 0,
                                  [inp = QPointer<TdtmInpJB>(m_sesja.Wprowadzanie()),
                                   forma = QPointer<TfrmInpKlasyfikacji>(this)](db::Field &f, const QVariant &v) {
                                      // The handler stays on the fields and may be called when the
                                      // form or the input module is gone, hence the guarded
                                      // pointers. Without the module no check is made; without the
                                      // form the check gets an empty column name.
                                      if (inp)
                                          inp->ValidateFloatField(f, v, {},
                                                                  forma ? forma->NazwaKolumny(f.fieldName()) : QString());
                                  });

    // The grid shows the fields in their order; the columns stand in the form's.
    const db::DataSetModel *model = Grid->dataModel();
    for (int i = 0; i < m_kolumny.size(); ++i) {
        const int c = model->columnOf(m_kolumny[i].pole);
        if (c < 0)
            continue;
        Grid->setColumnHidden(c, !m_kolumny[i].widoczna);
        // The present place is asked for at each step, because every earlier move has shifted the
        // sections behind it.
        h->moveSection(h->visualIndex(c), i);
    }
    poPodlaczeniuSiatki();
    h->setVisible(naglowekWidoczny);
    // Called by name because the slot is protected in the view; it makes room for the header,
    // which was out of the layout until now.
    QMetaObject::invokeMethod(Grid, "updateGeometries");

    // On a second call Uklad() would still report the column of the former controller, so the new
    // one is started at the first.
    UkladSiatki uklad = Uklad();
    uklad.biezacaKolumna = 0;
    m_komorki = std::make_unique<SterownikSiatki>(uklad);
    // The first two callbacks answer whether the cursor may leave or enter and may themselves post
    // the row; the third only follows a move that has been made.
    m_komorki->przyWyjsciu = [this](const QString &pole) { return wyjscieZKolumny(pole); };
    m_komorki->przedWejsciem = [this](const QString &pole) { return przedWejsciem(pole); };
    m_komorki->przyWejsciu = [this](const QString &pole) { wejscieDoKolumny(pole); };
    m_widok = new WidokSiatki(Grid, *m_komorki);
    m_widok->kontekst = [this] {
        return uWydrukUtils::KontekstSprawozdania(m_sesja.Modul(), uWydrukUtils::Dziesietne(false));
    };
    new KomorkiKlasyfikacji(
        Grid, [this](const QString &pole) { return KolumnaTylkoDoOdczytu(pole); }, m_opisKlasyfikacji.tekstZablokowanych);
    // Without an input module there is no list of errors to colour by.
    if (TdtmInpJB *inp = m_sesja.Wprowadzanie())
        new KolorowanieBledow(Grid, inp->qrBledy);
    // Qt asks the filter installed last before the others, so F5 and Shift+Delete reach this form
    // ahead of any filter put on the grid earlier.
    Grid->installEventFilter(this);
}

// ---- showing and closing ------------------------------------------------------------------------------------

void TfrmInpKlasyfikacji::podlaczZdarzenia()
{
    // A second pass would connect the sources again, and each scroll would then refresh the row
    // twice.
    if (m_podlaczone)
        return;
    m_podlaczone = true;
    db::MemTable &mem = *Wiersze();
    mem.beforeInsert = [this](db::DataSet &ds) {
        if (!m_sterownik.Zdarzenia())
            return;
        // The blank row a new report starts with is its first row: a new row
        // begun from it keys that one, instead of leaving it above the new
        // one to be stored with the report (the section the cell check may
        // have proposed for it is nothing keyed yet).
        if (tylkoPustyWiersz(ds)) {
            // The blank row is opened for keying in place of a new one. The EAbort below then
            // refuses the insert, so the table still holds a single row.
            if (!ds.isEditing())
                ds.edit();
            m_komorki->doKolumny(pierwszaKolumnaWiersza(), 1);
            if (m_widok)
                m_widok->Synchronizuj();
            throw EAbort();
        }
        przyNowymWierszu();
        // State 2 makes the first insert ask. A yes turns it into 1, so the next insert passes
        // without the question; a no refuses the insert and leaves the state as it was.
        if (m_sterownik.StanNegatywny == 2) {
            if (ui::dialogs().messageDialog(ui::DialogKind::Confirmation,
                                            QStringLiteral("Sprawozdanie negatywne! Czy na pewno chcesz edytować?"),
                                            ui::Button::Yes | ui::Button::No)
                != ui::Button::Yes)
                throw EAbort();
            m_sterownik.StanNegatywny = 1;
        }
        // Read now because in afterInsert the table already stands on the new row and the old
        // codes are out of reach. An empty table has nothing to hand on.
        m_dzial = ds.isEmpty() ? QString() : tekstPolaKlasyfikacji(ds, "DZIAL");
        m_rozdzial = ds.isEmpty() ? QString() : tekstPolaKlasyfikacji(ds, "ROZDZIAL");
        m_par = ds.isEmpty() ? QString() : tekstPolaKlasyfikacji(ds, "PAR");
        m_komorki->doKolumny(pierwszaKolumnaWiersza(), 1);
        // Leaving the former row's column applied its rules: the new row's come again.
        przyNowymWierszu();
    };
    // A new row takes the section of the row it was inserted from.
    mem.afterInsert = [this](db::DataSet &ds) {
        if (!m_sterownik.Zdarzenia())
            return;
        // Runs before the section is copied, so a DZIAL taken from the former row wins over one
        // set here.
        wartosciNowegoWiersza(ds);
        if (!m_dzial.isEmpty())
            ds.fieldByName(QStringLiteral("DZIAL")).setValue(m_dzial);
    };
    mem.beforePost = [this](db::DataSet &) {
        if (!m_sterownik.Zdarzenia())
            return;
        // The check can ask for two separate things: the cursor back at the row's first column,
        // and no saving. The EAbort keeps the row in editing and travels to whoever posted it;
        // przedWejsciem and wybranoZListy catch it and hold or move back the cursor.
        const KontrolaKomorekKlasyfikacji::WynikWiersza w = m_kontrola->SprawdzWiersz(m_komorki->kolumna());
        if (w.doPierwszejKolumny)
            m_komorki->doKolumny(pierwszaKolumnaWiersza(), 1);
        if (!w.zapisz)
            throw EAbort();
    };
    // Rows posted while they are loaded (the events off) change nothing.
    // The panels of the current row follow a post where the cursor stays
    // (Up on the first row, Tab out of the last cell, the navigator), not
    // only a move to another row: once the post is over.
    mem.afterPost = [this](db::DataSet &) {
        if (!m_sterownik.Zdarzenia())
            return;
        m_sterownikRamki.UstawZmieniony(true);
        // Queued so that it runs after the post is over. The state is tested again there, since by
        // then the events may be off or the user may have begun another edit.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_sterownik.Zdarzenia() && Wiersze() && !Wiersze()->isEditing())
                    ZmianaWiersza();
            },
            Qt::QueuedConnection);
    };
    mem.afterCancel = [this](db::DataSet &) {
        if (m_sterownik.Zdarzenia())
            m_komorki->doKolumny(pierwszaKolumnaWiersza(), 1);
    };
    mem.beforeDelete = [this](db::DataSet &) {
        // Rows of a version that is not open stay; the exception stops the table before it removes
        // anything.
        if (m_sterownik.Zdarzenia() && !m_sterownik.WersjaOtwarta())
            throw EAbort();
    };
    mem.afterDelete = [this](db::DataSet &) {
        if (!m_sterownik.Zdarzenia())
            return;
        m_sterownikRamki.UstawZmieniony(true);
        m_komorki->doKolumny(pierwszaKolumnaWiersza(), 1);
    };
    // The connections are remembered one by one, so that odlaczZdarzenia can cut these and leave
    // the others of the form alone.
    m_polaczenia << connect(m_zrodlo, &db::DataSource::scrolled, this, [this] { ZmianaWiersza(); });
    m_polaczenia << connect(m_zrodlo, &db::DataSource::dataSetChanged, this, [this] { ZmianaWiersza(); });
    // The "U" button follows the current row; typing marks the window changed.
    m_polaczenia << connect(m_srcLoc, &db::DataSource::recordChanged, this, [this](db::Field *) {
        OdswiezBiezacyWiersz();
        // Counts as a change only while a row is being edited in a form already shown with its
        // events on; values that arrive during loading do not ask for a save.
        if (m_sterownik.Zdarzenia() && Wiersze()->isEditing() && m_sterownik.Pokazany())
            m_sterownikRamki.UstawZmieniony(true);
    });
}

// Tells whether the table holds exactly one row with nothing keyed in it. DZIAL and JESTU are
// passed over, a group code counts only when JestKodGrupy accepts it, and any remark makes the row
// a used one.
bool TfrmInpKlasyfikacji::tylkoPustyWiersz(const db::DataSet &ds) const
{
    if (ds.recordCount() != 1)
        return false;
    for (const KolumnaKlasyfikacji &k : m_kolumny) {
        const db::Field *f = ds.findField(k.pole);
        if (!f || k.pole == QLatin1String("DZIAL") || k.pole == QLatin1String("JESTU"))
            continue;
        if (db::isNumericType(f->dataType())) {
            // Compared in hundredths: 0.004 rounds to 0 and leaves the row blank, 0.01 gives 1 and
            // makes it a keyed row.
            if (!f->isNull() && qRound64(f->asFloat() * 100.0) != 0)
                return false;
        } else if (k.pole == QLatin1String("KOD_GRPAR") ? JestKodGrupy(tekstPolaKlasyfikacji(ds, k.pole)) : !tekstPolaKlasyfikacji(ds, k.pole).isEmpty()) {
            return false;
        }
    }
    // Asked apart from the columns because UWAGI need not be one of them; a table without that
    // field has no remark to lose.
    return !ds.findField(QStringLiteral("UWAGI")) || tekstPolaKlasyfikacji(ds, "UWAGI").isEmpty();
}

void TfrmInpKlasyfikacji::odlaczZdarzenia()
{
    for (const QMetaObject::Connection &c : std::as_const(m_polaczenia))
        disconnect(c);
    m_polaczenia.clear();
    // The flag guards handlers that are not this form's: one that never hooked the table, or has
    // already unhooked it, does not wipe what is set there now.
    if (!m_podlaczone || !m_modulSprawozdan)
        return;
    m_podlaczone = false;
    db::MemTable &mem = *Wiersze();
    mem.beforeInsert = mem.afterInsert = mem.beforePost = mem.afterPost = nullptr;
    mem.afterCancel = mem.beforeDelete = mem.afterDelete = nullptr;
}

void TfrmInpKlasyfikacji::showEvent(QShowEvent *zdarzenie)
{
    QDialog::showEvent(zdarzenie);
    // Qt sends show events again, for instance when a hidden window is shown once more; the
    // loading below belongs to the first showing only.
    if (m_sterownik.Pokazany())
        return;
    ui::BusyCursor klepsydra;
    wykonaj("FormShow", [this] {
        const KontekstSesji k = m_modulSprawozdan->Kontekst();
        frReport1.WczytajWydruk(m_sterownik.PlikSzablonu(m_opisKlasyfikacji.szablon));
        m_kontrola->PrzekazujPuste = m_sterownik.NegatywnyDoPrzekazania();
        // The events are on before Pokaz, so moves in the rows from here on already refresh the
        // current row. poWczytaniuWersji comes last, as it works on the version then shown.
        podlaczZdarzenia();
        BandWybS->setChecked(false);
        m_sterownikRamki.Pokaz();
        btnXlsx->setVisible(EksportXlsxSprawozdania::EksportXlsxWlaczony(k));
        poWczytaniuWersji();
    });
    Grid->setFocus();
}

void TfrmInpKlasyfikacji::changeEvent(QEvent *zdarzenie)
{
    // The event comes both when the window gains and when it loses activation; the second test
    // picks the gain.
    if (zdarzenie->type() == QEvent::ActivationChange && isActiveWindow())
        m_sterownikRamki.Aktywacja();
    QDialog::changeEvent(zdarzenie);
}

void TfrmInpKlasyfikacji::keyPressEvent(QKeyEvent *zdarzenie)
{
    // A key the frame takes does not go on to QDialog, which has its own meanings for Enter and
    // Esc.
    if (!RamkaFormularza::KlawiszFormularza(zdarzenie))
        QDialog::keyPressEvent(zdarzenie);
}

void TfrmInpKlasyfikacji::done(int wynik)
{
    // Accepting, rejecting and the window's close button all arrive here, so this is the one gate
    // for saving: if ZamknijZZapisem refuses, the window stays open. The state is read before that
    // call, because the call may change it and the events are unhooked only at the first closing.
    const bool bylOtwarty = !m_ramka.Zamkniety();
    if (!m_ramka.ZamknijZZapisem())
        return;
    if (bylOtwarty)
        odlaczZdarzenia();
    QDialog::done(wynik);
}

// ---- the controller's hooks ----------------------------------------------------------------------------------

void TfrmInpKlasyfikacji::ZatwierdzWiersze()
{
    if (db::MemTable *mem = Wiersze(); mem->isEditing()) {
        // Text still in an open cell editor has to reach the field before the row is posted.
        // Committing may end the editing by itself, hence the second test. A refusal by beforePost
        // leaves this method as EAbort.
        Grid->commitEditor();
        if (mem->isEditing())
            mem->post();
    }
}

void TfrmInpKlasyfikacji::ZastosujStan(const StanFormularzaKlasyfikacji &s)
{
    Wiersze()->setReadOnly(s.WierszeTylkoDoOdczytu);
    EdDataS->setReadOnly(!s.Edycja);
    EdDataS->setEnabled(s.Edycja);
    Grid->setReadOnly(!s.Edycja);
    Grid->setSelectionBehavior(s.Edycja ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    // The column rules: a column not to be keyed into is skipped.
    m_reguly.clear();
    // Both layers start empty: an override left in m_reguly would win over the new state in
    // KolumnaTylkoDoOdczytu.
    m_tylkoDoOdczytu.clear();
    for (const KolumnaKlasyfikacji &k : std::as_const(m_kolumny)) {
        // A column the form never lets the user key stays locked in each state; locking the rows
        // closes the classification columns as well.
        m_tylkoDoOdczytu.insert(k.pole, !k.edytowalna || (kolumnaKlasyfikacji(k.pole) && s.WierszeTylkoDoOdczytu));
        // The cell controller keeps its own copy for skipping columns, while the delegate asks
        // KolumnaTylkoDoOdczytu; the two must agree, or the cursor would stop in cells that cannot
        // be edited.
        m_komorki->UstawTylkoDoOdczytu(k.pole, m_tylkoDoOdczytu.value(k.pole));
    }
    m_ramka.ZastosujPrzyciski(s.Przyciski, DBNavigator1);
    // Signed printouts are offered while the signature mode is known, and work when it is on.
    const int podpis = Konfiguracja().Podpis;
    // A value of 0 shows and enables the signed printout, 1 shows it greyed and -1 hides it. The
    // menu entry is tested first because a form's print menu may lack it; the button is there in
    // each form.
    if (AkcjaEPodpis) {
        AkcjaEPodpis->setVisible(podpis >= 0);
        AkcjaEPodpis->setEnabled(podpis == 0);
    }
    EPodpisDrukButton->setVisible(podpis >= 0);
    EPodpisDrukButton->setEnabled(podpis == 0);
    zastosujStanWlasny(s);
    setWindowTitle(s.Tytul);
    // The grey of locked cells is painted by the delegate from these rules, so the cells have to
    // be drawn again.
    Grid->viewport()->update();
}

void TfrmInpKlasyfikacji::PokazTytul(const QString &tytul)
{
    setWindowTitle(tytul);
}

void TfrmInpKlasyfikacji::PokazZnaczniki(bool wlaczone)
{
    // Without the blocker setChecked would send toggled, whose handler calls this method.
    const QSignalBlocker b(BtnShowE);
    BtnShowE->setChecked(wlaczone);
    BtnShowE->setToolTip(wlaczone ? QStringLiteral("Ukryj zaznaczenia błędów") : QStringLiteral("Pokaż błędy"));
    MemoUwagi->clear();
    Grid->viewport()->update();
}

void TfrmInpKlasyfikacji::ZamknijFormularz()
{
    // Called inside an action: the form goes once the action is over.
    QMetaObject::invokeMethod(this, "reject", Qt::QueuedConnection);
}

// ---- column rules ------------------------------------------------------------------------------------------------

bool TfrmInpKlasyfikacji::KolumnaTylkoDoOdczytu(const QString &pole) const
{
    // An override for the column wins over the rule from ZastosujStan. A field that neither knows
    // is read-only.
    const auto r = m_reguly.constFind(pole);
    if (r != m_reguly.constEnd())
        return *r;
    return m_tylkoDoOdczytu.value(pole, true);
}

// Locks or releases one column on top of the general rule, until the next ZastosujStan clears it.
// Both the painting and editing rule and the cursor's skipping are told.
void TfrmInpKlasyfikacji::ustawTylkoDoOdczytu(const QString &pole, bool tylkoDoOdczytu)
{
    m_reguly.insert(pole, tylkoDoOdczytu);
    m_komorki->UstawTylkoDoOdczytu(pole, tylkoDoOdczytu);
}

// ---- the grid ---------------------------------------------------------------------------------------------------

bool TfrmInpKlasyfikacji::otwarty() const
{
    // Guards what may check or change the rows: a report from the buffer, one the user may not
    // edit and a read-only table are each enough to refuse.
    return !m_sterownik.ZBufora() && m_sterownik.Edytowalny() && !Wiersze()->readOnly();
}

bool TfrmInpKlasyfikacji::kolumnaKlasyfikacji(const QString &pole) const
{
    const QString p = pole.toUpper();
    return p == QLatin1String("DZIAL") || p == QLatin1String("ROZDZIAL") || p == QLatin1String("PAR")
        || p == QLatin1String("PAR4");
}

int TfrmInpKlasyfikacji::indeksKolumny(const QString &pole) const
{
    for (int i = 0; i < m_kolumny.size(); ++i)
        if (m_kolumny[i].pole.compare(pole, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Has the cell checked and, when the check offers codes, lays the list over it. The forced check
// comes from F5; leaving the cell or the grid checks without forcing.
void TfrmInpKlasyfikacji::sprawdzKomorke(const QString &pole, bool wymus)
{
    // A check that begins a row in the empty grid moves the cursor to the
    // row's first column, which leaves the cell being checked: that cell is
    // not checked again inside its own check.
    if (m_sprawdzanieKomorki)
        return;
    m_sprawdzanieKomorki = true;
    // Clears the flag on an exception too; left set, it would switch off all later cell checks.
    const auto koniec = qScopeGuard([this] { m_sprawdzanieKomorki = false; });
    // What Esc in the list gives back: the cell's code before the check (F5
    // and the grid's exit check too, not only leaving the cell).
    db::MemTable *mem = Wiersze();
    // An empty table has no row to read, unless a first row is just being inserted and is in
    // editing.
    m_poprzedniTekst = mem->isEmpty() && !mem->isEditing() ? QString() : tekstPolaKlasyfikacji(*mem, pole);
    const KontrolaKomorekKlasyfikacji::WynikKomorki w = m_kontrola->SprawdzKomorke(pole, wymus);
    if (w.doPierwszejKolumny)
        m_komorki->doKolumny(pierwszaKolumnaWiersza(), 1);
    // A check that stopped shows no list, even when it had prepared one.
    if (w.zatrzymano || !w.lista.pokazListe)
        return;
    Lista->Pokaz(w.lista, Wiersze());
    // The list gets its entries in any case, but it can be laid on a cell only when the grid is on
    // the screen.
    if (Grid->isVisible()) {
        Lista->PolozNaKomorce(*Grid, *this);
        // The fourth digit's and the group's lists open dropped down.
        if (w.klawiszWDol)
            Lista->showPopup();
    }
}

// Decides whether the cursor may leave the column; false keeps it there. A classification code is
// checked and may open the list, an amount only goes to poWyjsciuZKwoty. In a form that is not
// open for editing, or with the events off, leaving is free.
bool TfrmInpKlasyfikacji::wyjscieZKolumny(const QString &pole)
{
    // The column Esc returns to is noted either here, on leaving, or in wejscieDoKolumny, on
    // entering, depending on the flag.
    if (!m_kolumnaPrzyWejsciu)
        m_poprzedniaKolumna = indeksKolumny(pole);
    if (!otwarty() || !m_sterownik.Zdarzenia())
        return true;
    db::MemTable *mem = Wiersze();
    // The checks read the field, so text still in the editor must be written to it first.
    Grid->commitEditor();
    bool wynik = true;
    if (kolumnaKlasyfikacji(pole)) {
        const bool grupa = pole == QLatin1String("KOD_GRPAR");
        // An empty grid with no row begun can be left freely. State 1 is the exception: the check
        // then goes on.
        if (mem->isEmpty() && !mem->isEditing() && m_sterownik.StanNegatywny != 1)
            return true;
        // The group column is checked only when it holds a code.
        if (!grupa || !(mem->isEmpty() && !mem->isEditing() ? QString() : tekstPolaKlasyfikacji(*mem, pole)).isEmpty())
            sprawdzKomorke(pole, false);
        if (Lista->isVisible())
            return false;   // a code is being chosen from the list
        // A classification cell is not left empty (but the group, and the
        // fourth digit where it is not required).
        const bool wymagana = !grupa && (pole != QLatin1String("PAR4") || m_opisKlasyfikacji.czwartaCyfra);
        // An empty required code holds the cursor: a blank PAR in an existing row gives false, a
        // blank PAR4 gives true where the fourth digit is not asked for. State 2 and an empty
        // table let it go.
        wynik = !wymagana || m_sterownik.StanNegatywny == 2 || mem->isEmpty() || !tekstPolaKlasyfikacji(*mem, pole).isEmpty();
    } else if (!Lista->isVisible()) {
        poWyjsciuZKwoty(pole);
    }
    // The hook is called after either kind of check and has the last word on the answer.
    return poWyjsciuZKolumny(pole, wynik);
}

bool TfrmInpKlasyfikacji::przedWejsciem(const QString &pole)
{
    if (!otwarty() || !m_sterownik.Zdarzenia() || kolumnaKlasyfikacji(pole) || pole == QLatin1String("JESTU"))
        return true;
    // Into the amounts only with a classification the row check accepts.
    try {
        // Posting runs the row check in beforePost; its EAbort becomes the answer false and the
        // cursor stays among the codes. Other failures are passed on.
        ZatwierdzWiersze();
        return true;
    } catch (const EAbort &) {
        return false;
    }
}

void TfrmInpKlasyfikacji::wejscieDoKolumny(const QString &pole)
{
    if (m_kolumnaPrzyWejsciu)
        m_poprzedniaKolumna = indeksKolumny(pole);
    // The first moves may come before the view exists, so it is tested.
    if (m_widok)
        m_widok->Synchronizuj();
}

bool TfrmInpKlasyfikacji::UstawKolumne(const QString &pole)
{
    const int k = indeksKolumny(pole);
    m_komorki->doKolumny(0, 1);
    // A field that is not a column counts as reached. If the first step has already landed on the
    // wanted column no second move is made; otherwise the answer says whether that move was
    // allowed.
    const bool wynik = k < 0 || m_komorki->kolumna() == k || m_komorki->doKolumny(k);
    if (m_widok)
        m_widok->Synchronizuj();
    return wynik;
}

void TfrmInpKlasyfikacji::KlawiszF5()
{
    if (!otwarty())
        return;
    const QString pole = m_komorki->pole();
    if (!kolumnaKlasyfikacji(pole))
        return;
    // Committed first, so that the forced check sees the text just typed. In an amount column the
    // key has already been passed over.
    Grid->commitEditor();
    wykonaj("GridKeyDown", [this, &pole] { sprawdzKomorke(pole, true); });
}

void TfrmInpKlasyfikacji::WyczyscKomorke()
{
    if (!otwarty())
        return;
    db::MemTable *mem = Wiersze();
    const QString pole = m_komorki->pole();
    // JESTU is not cleared by hand because it follows the remark; UwagiWiersza sets it.
    if (pole.isEmpty() || pole == QLatin1String("JESTU") || KolumnaTylkoDoOdczytu(pole) || mem->isEmpty())
        return;
    wykonaj("GridKeyDown", [mem, this, &pole] {
        // A value can be set only in a row that is in editing; one already being keyed goes on in
        // the same edit.
        if (!mem->isEditing())
            mem->edit();
        mem->fieldByName(pole).setValue(wyczyszczonaWartosc(pole));
    });
}

// An empty text for a code and 0 for an amount, so the value fits the type of the field.
QVariant TfrmInpKlasyfikacji::wyczyszczonaWartosc(const QString &pole) const
{
    return kolumnaKlasyfikacji(pole) ? QVariant(QString()) : QVariant(0.0);
}

void TfrmInpKlasyfikacji::ZamknijListe()
{
    const QString pole = Lista->pole();
    Lista->hide();
    Grid->setFocus();
    db::MemTable *mem = Wiersze();
    // m_poprzedniTekst was taken by sprawdzKomorke before the check, so a code the check changed
    // is undone as well. Outside editing there is nothing to undo.
    if (!pole.isEmpty() && mem->isEditing())
        mem->fieldByName(pole).setValue(m_poprzedniTekst);
    // The cursor goes back only to a known column other than the list's own.
    if (m_poprzedniaKolumna >= 0 && m_poprzedniaKolumna < m_kolumny.size() && m_kolumny[m_poprzedniaKolumna].pole != pole)
        m_komorki->doKolumny(m_poprzedniaKolumna);
    if (m_widok)
        m_widok->Synchronizuj();
}

void TfrmInpKlasyfikacji::wybranoZListy()
{
    const QString pole = Lista->pole();
    Lista->hide();
    Grid->setFocus();
    // The list of the last classification column posts the row.
    const bool ostatnia = pole == (m_opisKlasyfikacji.czwartaCyfra ? QStringLiteral("PAR4") : QStringLiteral("PAR"));
    // For an earlier column the choice only closes the list; the row is still being keyed and is
    // not ready to be posted.
    if (!ostatnia)
        return;
    // A refused row gets its old code back and the cursor returns to the former column, much as
    // after Esc. Other failures are reported here, since an exception must not leave a slot and
    // run through Qt's event loop.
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

bool TfrmInpKlasyfikacji::wSiatce(const QWidget *w) const
{
    // A null widget, as when the keyboard leaves the application, is not in the grid.
    return w && (w == Grid || Grid->isAncestorOf(w) || w == Lista || Lista->isAncestorOf(w));
}

void TfrmInpKlasyfikacji::zmianaFokusu(QWidget *byl, QWidget *jest)
{
    // The grid is left when the keyboard goes from it (or its cell editor) to
    // another control of this window; its own editor, the dictionary list and
    // windows over the form (a question, a menu) are part of working in it.
    if (!wSiatce(byl) || !jest || wSiatce(jest) || jest->window() != this || m_wyjscieCzeka)
        return;
    // Checked once the focus has moved: the check may ask the user, and the
    // widget that gave the focus away must not be in the middle of its work then.
    m_wyjscieCzeka = true;
    QMetaObject::invokeMethod(this, [this] { wyjscieZSiatki(); }, Qt::QueuedConnection);
}

void TfrmInpKlasyfikacji::wyjscieZSiatki()
{
    // Cleared before any return, or no later leaving of the grid could be queued.
    m_wyjscieCzeka = false;
    // Everything is asked again because time has passed since the focus moved: the window may have
    // closed, a list may have opened or the user may be back in the grid.
    if (m_ramka.Zamkniety() || !m_komorki || Lista->isVisible() || wSiatce(QApplication::focusWidget()) || !otwarty()
        || !m_sterownik.Zdarzenia())
        return;
    wykonaj("GridExit", [this] {
        Grid->commitEditor();
        poWyjsciuZSiatki();
    });
}

void TfrmInpKlasyfikacji::poWyjsciuZSiatki()
{
    // Only a classification cell of an existing row is checked; leaving from an amount or from an
    // empty grid asks nothing.
    if (kolumnaKlasyfikacji(m_komorki->pole()) && !Wiersze()->isEmpty())
        sprawdzKomorke(m_komorki->pole(), false);
}

// Serves three kinds of widget: Tab and Backtab in the list, F5 and Shift+Delete in the grid, and
// mouse presses on the labels of the current row. Anything else goes to QDialog.
bool TfrmInpKlasyfikacji::eventFilter(QObject *obiekt, QEvent *zdarzenie)
{
    if (obiekt == Lista && zdarzenie->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(zdarzenie);
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && Lista->isVisible()) {
            // Tab in a list takes the entry it stands on and goes on as Tab in the grid.
            Lista->Wybierz();
            // The key goes on only if the choice closed the list and gave the focus back to the
            // grid. sendEvent delivers at once, so a local event is enough.
            if (!Lista->isVisible() && Grid->hasFocus()) {
                QKeyEvent dalej(QEvent::KeyPress, k->key(), k->modifiers());
                QCoreApplication::sendEvent(Grid, &dalej);
            }
            // The list itself never gets the key, so its focus does not jump to the next control.
            return true;
        }
    }
    if (obiekt == Grid && zdarzenie->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(zdarzenie);
        if (k->key() == Qt::Key_F5) {
            KlawiszF5();
            return true;
        }
        // The modifiers must be exactly Shift; a plain Delete is left to the grid.
        if (k->key() == Qt::Key_Delete && k->modifiers() == Qt::ShiftModifier) {
            WyczyscKomorke();
            return true;
        }
    }
    if (zdarzenie->type() == QEvent::MouseButtonPress && qobject_cast<QLabel *>(obiekt)) {
        db::MemTable *mem = Wiersze();
        if (!mem->isEmpty())
            uMMUtilsJB::OpisKlasyfikacji(*m_modulSprawozdan, tekstPolaKlasyfikacji(*mem, "DZIAL"), tekstPolaKlasyfikacji(*mem, "ROZDZIAL"),
                                         tekstPolaKlasyfikacji(*mem, "PAR"), tekstPolaKlasyfikacji(*mem, "PAR4"));
        return true;
    }
    return QDialog::eventFilter(obiekt, zdarzenie);
}

// ---- the current row, remarks ----------------------------------------------------------------------------------

void TfrmInpKlasyfikacji::ZmianaWiersza()
{
    OdswiezBiezacyWiersz();
}

void TfrmInpKlasyfikacji::OdswiezBiezacyWiersz()
{
    db::MemTable *mem = Wiersze();
    // A row being inserted into an empty table counts as a row, so its codes appear while it is
    // keyed. With no row at all the label and the colour are cleared, or they would keep those of
    // the last one.
    if (!mem || !mem->active() || (mem->isEmpty() && !mem->isEditing())) {
        LblBiezacy->clear();
        BtnU->setStyleSheet(QString());
        return;
    }
    // PAR and PAR4 are joined without a space: 801, 80101, 401 and 0 read "801 80101 4010".
    LblBiezacy->setText(tekstPolaKlasyfikacji(*mem, "DZIAL") + QLatin1Char(' ') + tekstPolaKlasyfikacji(*mem, "ROZDZIAL") + QLatin1Char(' ')
                        + tekstPolaKlasyfikacji(*mem, "PAR") + tekstPolaKlasyfikacji(*mem, "PAR4"));
    BtnU->setStyleSheet(tekstPolaKlasyfikacji(*mem, "UWAGI").isEmpty() ? QString() : QStringLiteral("background: olive;"));
    // Summaries wait until the row is posted; afterPost comes back here through ZmianaWiersza when
    // the editing is over.
    if (!mem->isEditing())
        pokazPodsumowanie();
}

void TfrmInpKlasyfikacji::UwagiWiersza()
{
    wykonaj("ButtonUwagiClick", [this] {
        // The row is posted first, so the remark goes to a stored row and the title names its
        // final codes. A refused post ends the action before the window opens.
        ZatwierdzWiersze();
        db::MemTable *mem = Wiersze();
        if (mem->isEmpty())
            return;
        TFrmUwagiJB uwagi(this, m_modulSprawozdan);
        uwagi.setWindowTitle(QStringLiteral("Uwaga do dz. ") + tekstPolaKlasyfikacji(*mem, "DZIAL") + QStringLiteral(", rozdz. ")
                             + tekstPolaKlasyfikacji(*mem, "ROZDZIAL") + QStringLiteral(", par. ") + tekstPolaKlasyfikacji(*mem, "PAR")
                             + tekstPolaKlasyfikacji(*mem, "PAR4"));
        uwagi.PodlaczPole(m_zrodlo, QStringLiteral("UWAGI"));
        uwagi.move(mapToGlobal(QPoint(0, 0)));
        // Both the right to edit and an open version are needed; otherwise the remark can only be
        // read.
        uwagi.MoznaEdytowac = m_sterownik.Edytowalny() && m_sterownik.WersjaOtwarta();
        PokazModalnie(uwagi);
        // The "U" column says whether the row has a remark.
        const bool jest = !tekstPolaKlasyfikacji(*mem, "UWAGI").isEmpty();
        // Written only when the mark and the remark disagree, so looking at a remark without
        // changing its presence does not touch the row.
        if ((tekstPolaKlasyfikacji(*mem, "JESTU") == QLatin1String("U")) != jest) {
            // With the events off this write passes the row check and does not by itself mark the
            // form changed.
            WylaczoneZdarzenia z(m_sterownik);
            // The table may be locked at this moment; the lock is lifted for this one write and
            // put back as it was found.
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

void TfrmInpKlasyfikacji::przygotujWydruk()
{
    // Copied to a local so that the handler, which stays in the print engine, holds the text
    // itself and not a pointer to this form.
    const QString typ = m_opisKlasyfikacji.typ;
    frReport1.Silnik.ustawObslugeZmiennych([typ](const QString &nazwa, QVariant &wartosc) {
        return uRTUtilsJB::PodajZmiennaWydruku(nazwa, wartosc, typ);
    });
}

void TfrmInpKlasyfikacji::pokazWydruk()
{
    // The template may use the program's variables, so the engine has to know their handler before
    // the preview is built.
    przygotujWydruk();
    pokazPodglad();
}

void TfrmInpKlasyfikacji::DrukujClick()
{
    wykonaj("tbtnDrukujClick", [this] { Drukuj(); });
}

void TfrmInpKlasyfikacji::EPodpisClick()
{
    // Tested here too, besides the greyed button, so that any other way to the action does nothing
    // while the mode is not 0.
    if (Konfiguracja().Podpis != 0)
        return;
    wykonaj("ActionPodpisExecute", [this] {
        m_sterownik.DrukujEPodpis(frReport1, m_opisKlasyfikacji.szablonEPodpis, m_opisKlasyfikacji.szablon,
                                  [this] { pokazWydruk(); });
        poWydruku();
    });
}

void TfrmInpKlasyfikacji::EksportCsvClick()
{
    wykonaj("CSVExportClick", [this] {
        const OpisFormularzaKlasyfikacji &o = m_opisKlasyfikacji;
        // A form without its own base template for CSV uses the standard printout's template in
        // its place.
        m_sterownik.EksportujCSV(frReport1, o.szablonCsvPodstawa.isEmpty() ? o.szablon : o.szablonCsvPodstawa,
                                 o.szablonCsv, o.symbol, [this] { przygotujWydruk(); });
        poWydruku();
    });
}

void TfrmInpKlasyfikacji::DoSchowkaClick()
{
    wykonaj("SkopiujZGridaDoSchowkaClick", [this] {
        m_sterownik.DoSchowka([this] {
            // The layout is taken at the time of copying, so the copy follows the columns and
            // widths as they stand then.
            TDoSchowkaDW schowek(Uklad(), m_modulSprawozdan->Kontekst().ROK);
            m_opisKlasyfikacji.wydatki ? schowek.KopiujWydatki() : schowek.KopiujDochody();
        });
    });
}

ArkuszXlsxKlasyfikacji TfrmInpKlasyfikacji::ArkuszXlsx() const
{
    ArkuszXlsxKlasyfikacji a;
    // A form without its own file prefix uses the report type.
    a.prefiks = m_opisKlasyfikacji.prefiksXlsx.isEmpty() ? m_opisKlasyfikacji.typ : m_opisKlasyfikacji.prefiksXlsx;
    a.kolumny = m_opisKlasyfikacji.kolumnyXlsx;
    a.szerokosci = m_opisKlasyfikacji.szerokosciXlsx;
    a.szablon = SzablonXlsx;
    // Passed as a function so that the export reads the layout when it needs it. It captures this
    // form, so the record is for use while the form lives.
    a.siatka = [this] { return Uklad(); };
    return a;
}

QString TfrmInpKlasyfikacji::EksportXlsx()
{
    // A row still being keyed is posted so that the sheet has it. If the row check refuses it, the
    // EAbort goes to the caller and no sheet is made.
    ZatwierdzWiersze();
    return m_sterownik.EksportXlsx(ArkuszXlsx());
}

QString TfrmInpKlasyfikacji::EksportXlsxWszystkie()
{
    const QString plik = m_sterownik.EksportXlsxWszystkie(ArkuszXlsx());
    // The form's own report is back: its labels and summaries.
    poWczytaniuWersji();
    return plik;
}

void TfrmInpKlasyfikacji::EksportXlsxClick()
{
    wykonaj("Eksportdoxlsx1Click", [this] { EksportXlsx(); });
}

void TfrmInpKlasyfikacji::EksportXlsxWszystkieClick()
{
    wykonaj("Eksportwszystkichsprawozda1Click", [this] { EksportXlsxWszystkie(); });
}

// ---- the opener ---------------------------------------------------------------------------------------------------

OtwarcieFormularza::Parametry OtwarcieKlasyfikacji::Parametry(const QString &typ, bool zBufora, int idBufora,
                                                              int czastka, const KontekstSesji &k,
                                                              std::function<db::MemTable *()> wiersze, Utworz utworz)
{
    // The three callbacks below outlive this method and share one record: each fills or reads it
    // in turn, and it lives as long as any of them.
    auto o = std::make_shared<OtwarcieKlasyfikacji>();
    o->zBufora = zBufora;
    o->czastka = czastka;
    OtwarcieFormularza::Parametry p;
    p.typ = typ;
    p.zBufora = zBufora;
    p.idBufora = idBufora;
    p.czastka = czastka;
    p.kontekst = k;
    // Computed after the fields above are filled, because the answer is worked out from p.
    o->edytowalny = OtwarcieFormularza::Edytowalna(p);   // rights, not from the buffer
    p.przedSesja = [o, wiersze = std::move(wiersze)] {
        // An earlier form may have left the table read-only through ZastosujStan; the new session
        // has to be able to write its rows.
        if (db::MemTable *w = wiersze ? wiersze() : nullptr)
            w->setReadOnly(false);
        o->jednostkaEdytowalna = uRTUtilsJB::JednostkaEdytowalna();
    };
    p.utworz = [o, utworz = std::move(utworz)](SesjaSprawozdania &sesja) -> std::unique_ptr<QDialog> {
        // The right can only be narrowed here: the unit's state in the period may take it away but
        // not give it. A report from the buffer skips the question.
        if (!o->zBufora)
            o->edytowalny = o->edytowalny && uRTUtilsJB::JednostkaEdytowalnaWOkresie(false);
        return utworz(sesja, *o);
    };
    // The cast is unchecked, so the utworz given by the caller has to make a TfrmInpKlasyfikacji
    // or a class derived from it.
    p.przedPokazaniem = [o](QDialog &forma) { o->Ustaw(static_cast<TfrmInpKlasyfikacji &>(forma)); };
    return p;
}

void OtwarcieKlasyfikacji::Ustaw(TfrmInpKlasyfikacji &forma) const
{
    SterownikInpJB &s = forma.Sterownik();
    SterownikWierszyKlasyfikacji &k = forma.Klasyfikacja();
    // Hands over what the callbacks gathered before the form is shown, so the first state it takes
    // on already follows these rights.
    s.PrawaZOtwarcia = SterownikInpJB::PrawaJednostki{edytowalny, jednostkaEdytowalna};
    // Doubled rows bring a warning and mark the form changed, so that it is not taken for an
    // untouched one when it closes.
    if (forma.PodwojoneWiersze()) {
        OstrzezeniePodwojonych();
        s.UstawZmieniony(true);
    }
    s.ZBufora = zBufora;
    k.Grupa = grupa;
    k.Czastka = czastka;
    if (przeliczono)
        s.UstawZmieniony(true);   // the summed rows are saved when the form closes or verifies
}
