/*
 * Provides the common part of report forms whose amounts are typed into single line-edit cells
 * laid out on tabs. DodajGrupe creates a matrix of cells, ties each to a field through its object
 * name and records the group in m_grupy, which later lookups, colouring and tab changes walk
 * through. Focus events reach zdarzenieKomorki through one filter; on leaving a cell the typed
 * text goes to its field before the KomorkaWyjscie hook runs. Refused values are told later, from
 * the event loop. The first showing captions the fields from the labels around their cells, and
 * the destructor takes those captions back.
 */
#include "reports/framework/formularz/komorki/FormularzKomorek.h"

#include "reports/framework/formularz/komorki/KontrolaDat.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/framework/formularz/OtwarcieFormularza.h"
#include "reports/framework/KontekstSesji.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/druk/AdresaciJB.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/TfrmAdresat.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/formularz/BledneKomorki.h"
#include "reports/framework/formularz/EksportXlsxSprawozdania.h"
#include "reports/framework/formularz/uWydrukUtils.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "core/Konfiguracja.h"
#include "core/ui/PokazModalnie.h"
#include "platform/base/Errors.h"
#include "platform/ui/BusyCursor.h"
#include "reports/framework/formularz/uRTUtilsJB_Formularz.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "platform/dbui/FieldBinder.h"
#include "platform/ui/DialogService.h"

#include <QAction>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Hands the cells' focus events to the form, apart from the frame's own
// watching of the whole application.
class FiltrKomorek : public QObject {
public:
    FiltrKomorek(QObject *rodzic, std::function<void(QObject *, QEvent *)> obsluz)
        : QObject(rodzic), m_obsluz(std::move(obsluz))
    {
    }

protected:
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override
    {
        m_obsluz(obiekt, zdarzenie);
        // False lets the event travel on, so the cell still handles its own focus change.
        return false;
    }

private:
    std::function<void(QObject *, QEvent *)> m_obsluz;
};

} // namespace

TFrmKomorkiJB::TFrmKomorkiJB(SesjaSprawozdania &sesja, QWidget *wlasciciel) : TFrmInpJB(sesja, wlasciciel)
{
    // Created before any group is added, because DodajGrupe installs it on every cell.
    m_filtr = new FiltrKomorek(this, [this](QObject *o, QEvent *z) { zdarzenieKomorki(o, z); });
    SprawdzanieDaty = true;
    PasekFormularza = new QHBoxLayout;
    Obszar->addLayout(PasekFormularza);
    PCtrl = new QTabWidget(this);
    PCtrl->setObjectName(QStringLiteral("PCtrl"));
    Obszar->addWidget(PCtrl, 1);
}

TFrmKomorkiJB::~TFrmKomorkiJB()
{
    // The cells go before the bindings would show anything more.
    for (const Grupa_ &g : std::as_const(m_grupy))
        for (QLineEdit *e : g.macierz->polaWgKolejnosci())
            e->removeEventFilter(m_filtr);
    // nazwijPola names only fields whose label equals their name. A caption left behind would make
    // a later form on the same tables pass the field over and keep this form's wording.
    for (const auto &[dane, pole] : std::as_const(m_nazwanePola))
        if (db::Field *f = dane ? dane->findField(pole) : nullptr)
            f->setDisplayLabel(QString());
}

// Groups on the same data source share one binding, made on first use and kept in m_wiazania, so
// its error handler is set once. Without a source the result is null, and the group's cells stay
// unbound.
db::FieldBinder *TFrmKomorkiJB::wiazanie(db::DataSource *zrodlo)
{
    if (!zrodlo)
        return nullptr;
    db::FieldBinder *&b = m_wiazania[zrodlo];
    if (!b) {
        b = new db::FieldBinder(zrodlo, this);
        b->onError = [this](QWidget *komorka, const QString &komunikat) { odmowa(komorka, komunikat); };
    }
    return b;
}

// Cells are named "Ed_" followed by the field's name, so mid(3) turns "Ed_KWOTA" into KWOTA; the
// rest of the class relies on that prefix. The grid and the first cell's position (w0, k0) are
// kept for nazwijPola, which reads the captions left of and above it when the form is first shown.
MacierzPol *TFrmKomorkiJB::DodajGrupe(int numer, const UkladMacierzy &uklad, QWidget *rodzic, QGridLayout *siatka,
                                      int w0, int k0, db::DataSource *zrodlo, RodzajKomorki rodzaj, QWidget *strona)
{
    auto *m = new MacierzPol(uklad, rodzic, siatka, w0, k0);
    m->cichy = true;
    m->naKrawedzi = [this, numer](QLineEdit *, int wynik) { KrawedzGrupy(numer, wynik); };
    db::FieldBinder *b = wiazanie(zrodlo);
    for (QLineEdit *e : m->polaWgKolejnosci()) {
        if (b)
            b->bind(e, e->objectName().mid(3));
        e->installEventFilter(m_filtr);
        // What the user types into a cell marks the report changed (its caption too).
        connect(e, &QLineEdit::textEdited, this, [this] {
            // The signal comes only from the user's typing, not from text set by a refresh, so
            // loading data does not mark the report. Once it is marked, further keystrokes change
            // nothing.
            if (!Sterownik().Zmieniony() && Sterownik().WersjaOtwartaIEdytowalna())
                Sterownik().UstawZmieniony(true);
        });
    }
    m_grupy.append({numer, m, zrodlo, b, rodzaj, strona, siatka, w0, k0});
    return m;
}

namespace {

QString tekstEtykiety(const QLayoutItem *element)
{
    const auto *l = element ? qobject_cast<const QLabel *>(element->widget()) : nullptr;
    return l ? l->text().simplified() : QString();
}

// Accepts "7" and "[7]" but not "7a".
bool numerKolumny(const QString &tekst)
{
    static const QRegularExpression numer(QStringLiteral("^\\[?\\d+\\]?$"));
    return numer.match(tekst).hasMatch();
}

} // namespace

// Gives a field without a label of its own one made of the captions around its cell: row captions
// "Dochody" and heading "Plan" become "Dochody, Plan". A cell with no captions leaves its field as
// it was.
void TFrmKomorkiJB::nazwijPola(const MacierzPol &m, QGridLayout *siatka, int w0, int k0, db::DataSource *zrodlo)
{
    db::DataSet *dane = zrodlo ? zrodlo->dataSet() : nullptr;
    if (!dane || !siatka)
        return;
    for (QLineEdit *e : m.polaWgKolejnosci()) {
        db::Field *f = dane->findField(e->objectName().mid(3));
        const int i = siatka->indexOf(e);
        // A label equal to the field's name counts as not set. So a label given elsewhere is kept,
        // and when a field has cells in two groups the first one captioned decides.
        if (!f || f->displayLabel() != f->fieldName() || i < 0)
            continue;
        int w = 0, k = 0, wysokosc = 0, szerokosc = 0;
        siatka->getItemPosition(i, &w, &k, &wysokosc, &szerokosc);
        // The row: its captions left of the cells.
        QStringList wiersz;
        // A label spanning several columns is returned for each column it covers, so a text
        // already taken is not added again.
        for (int c = 0; c < k0; ++c)
            if (const QString t = tekstEtykiety(siatka->itemAtPosition(w, c)); !t.isEmpty() && !wiersz.contains(t))
                wiersz << t;
        // The column: the nearest heading above the cells; a bare column
        // number with the heading above it.
        QString kolumna;
        int r = w0 - 1;
        // The step down runs after the heading is found too, so r already stands on the row above
        // it and the search below can go on from there. With w0 = 3, "5" in row 2 and "Plan" in
        // row 1, the result is "Plan (kol. 5)".
        for (; r >= 0 && kolumna.isEmpty(); --r)
            kolumna = tekstEtykiety(siatka->itemAtPosition(r, k));
        if (numerKolumny(kolumna)) {
            QString nad;
            for (; r >= 0 && nad.isEmpty(); --r)
                nad = tekstEtykiety(siatka->itemAtPosition(r, k));
            kolumna = nad.isEmpty() ? QStringLiteral("kol. ") + kolumna : QStringLiteral("%1 (kol. %2)").arg(nad, kolumna);
        }
        QStringList czesci;
        if (!wiersz.isEmpty())
            czesci << wiersz.join(QLatin1Char(' '));
        if (!kolumna.isEmpty())
            czesci << kolumna;
        if (czesci.isEmpty())
            continue;
        f->setDisplayLabel(czesci.join(QStringLiteral(", ")));
        m_nazwanePola.append({dane, f->fieldName()});
    }
}

// While one refusal waits or its box is open, further ones are dropped, so the message shown
// belongs to the cell that was refused first.
void TFrmKomorkiJB::odmowa(QWidget *komorka, const QString &komunikat)
{
    // Told from the event loop, not here: a refusal comes while the focus
    // moves or a key is handled, and a message box's own loop in the middle
    // of that would let the next keys go to the cell the focus was moving to.
    if (m_mowiOdmowie || m_odmowaCzeka)
        return;
    m_odmowaCzeka = true;
    m_odrzucona = qobject_cast<QLineEdit *>(komorka);
    m_odmowa = komunikat;
    // The form is the context of the queued call, so the call is discarded if the form is
    // destroyed first.
    QMetaObject::invokeMethod(this, [this] { pokazOdmowe(); }, Qt::QueuedConnection);
}

void TFrmKomorkiJB::pokazOdmowe()
{
    // The message and the cell are taken into locals before the box opens its event loop. From
    // here on m_mowiOdmowie holds back new refusals until the box is closed, and the QPointer
    // becomes null if the cell is deleted meanwhile.
    m_odmowaCzeka = false;
    const QPointer<QLineEdit> e = m_odrzucona;
    const QString komunikat = m_odmowa;
    m_odrzucona = nullptr;
    QScopedValueRollback mowi(m_mowiOdmowie, true);
    auto wroc = [this, &e] {
        if (!e || !isVisible())
            return;
        // The cell's tab has to come to the front first, as a cell on a hidden page cannot take
        // the focus.
        if (const Grupa_ *g = grupa(e); g && g->strona && PCtrl->indexOf(g->strona) >= 0)
            PCtrl->setCurrentWidget(g->strona);
        activateWindow();
        e->setFocus(Qt::OtherFocusReason);
        e->selectAll();
    };
    // The cell with the refused text is the one the box returns to.
    wroc();
    ui::dialogs().messageDialog(ui::DialogKind::Error, komunikat, ui::Button::Ok);
    wroc();
}

// Queues the message about a grid row; only the first of several is kept until it is told. pokaz
// brings the refused row into view and runs twice, before the box and after it, both times only if
// the form is visible. An empty message skips the box.
void TFrmKomorkiJB::PowiedzOdmoweWiersza(const QString &komunikat, std::function<void()> pokaz)
{
    // Not from inside the handler: the box's own event loop would run while
    // the grid is in the middle of its move or its key.
    if (m_odmowaWierszaCzeka)
        return;
    m_odmowaWierszaCzeka = true;
    QMetaObject::invokeMethod(
        this,
        [this, komunikat, pokaz = std::move(pokaz)] {
            // Cleared before the box opens, so a refusal that arises while it is shown is queued
            // instead of lost.
            m_odmowaWierszaCzeka = false;
            const bool widoczny = isVisible();
            if (widoczny && pokaz)
                pokaz();
            if (!komunikat.isEmpty())
                KontrolaDat::PokazKomunikat(komunikat);
            if (widoczny && isVisible() && pokaz) {
                activateWindow();
                pokaz();
            }
        },
        Qt::QueuedConnection);
}

// Compares the object itself and not just its name, so a widget elsewhere with the same name is
// not taken for a cell. The pointer leads into m_grupy and should not be kept across a DodajGrupe
// call.
const TFrmKomorkiJB::Grupa_ *TFrmKomorkiJB::grupa(const QObject *komorka) const
{
    for (const Grupa_ &g : m_grupy)
        if (g.macierz->pole(komorka->objectName()) == komorka)
            return &g;
    return nullptr;
}

// If several groups have a cell of this field, the one added first is returned.
QLineEdit *TFrmKomorkiJB::Komorka(const QString &pole) const
{
    for (const Grupa_ &g : m_grupy)
        if (QLineEdit *e = g.macierz->pole(QStringLiteral("Ed_") + pole))
            return e;
    return nullptr;
}

MacierzPol *TFrmKomorkiJB::Grupa(int numer) const
{
    for (const Grupa_ &g : m_grupy)
        if (g.numer == numer)
            return g.macierz;
    return nullptr;
}

QList<int> TFrmKomorkiJB::Grupy() const
{
    QList<int> n;
    for (const Grupa_ &g : m_grupy)
        n << g.numer;
    return n;
}

// Only stores the set. The cells take on the state and colours of sums at the next
// UstawStanKomorek, and OznaczBledneSumy ignores fields outside this set, so it has to be filled
// before either.
void TFrmKomorkiJB::OznaczSumy(const QSet<QString> &pola)
{
    m_sumy = pola;
}

QColor TFrmKomorkiJB::TloKomorki(const QString &pole) const
{
    return m_tla.value(pole);
}

// The colour of a wrong sum wins over the ordinary text colour, while the background stays as it
// is. With neither a background nor an error the style sheet is emptied and the cell returns to
// the form's look.
void TFrmKomorkiJB::pomaluj(QLineEdit *komorka)
{
    const QString pole = komorka->objectName().mid(3);
    QStringList styl;
    const QColor tlo = m_tla.value(pole);
    if (tlo.isValid())
        styl << QStringLiteral("background-color: %1;").arg(tlo.name());
    // A computed cell is disabled; its text keeps the full colour, not the
    // pale one of disabled controls, to stay legible on its background.
    if (m_bledne.contains(pole))
        styl << QStringLiteral("color: %1;").arg(StanKomorek::BlednaSuma().name());
    else if (tlo.isValid())
        styl << QStringLiteral("color: %1;").arg(StanKomorek::TekstKomorki().name());
    komorka->setStyleSheet(styl.isEmpty() ? QString() : QStringLiteral("QLineEdit { %1 }").arg(styl.join(QLatin1Char(' '))));
}

void TFrmKomorkiJB::UstawStanKomorek(bool zapisywalny, bool reczneSumy)
{
    // The amounts in the formats of the state (set after the report was
    // loaded and shown); a cell being typed into keeps its text, the cell
    // with the focus shows its new text selected, as on entering it. First:
    // the state of the cells below is the form's, not the bindings'.
    auto *fokus = qobject_cast<QLineEdit *>(focusWidget());
    if (fokus && !grupa(fokus))
        fokus = nullptr;
    const QString przed = fokus ? fokus->text() : QString();
    // A binding with edits not yet stored is passed over, as refreshing it would replace what the
    // user is typing.
    for (db::FieldBinder *b : std::as_const(m_wiazania))
        if (!b->hasPendingEdits())
            b->refresh();
    if (fokus && fokus->text() != przed && !fokus->isModified())
        fokus->selectAll();

    for (const Grupa_ &g : std::as_const(m_grupy))
        for (QLineEdit *e : g.macierz->polaWgKolejnosci()) {
            const QString pole = e->objectName().mid(3);
            // A field marked by OznaczSumy is treated as a sum whatever the kind of its group, so
            // one matrix can mix typed and computed cells.
            const RodzajKomorki rodzaj = m_sumy.contains(pole) ? RodzajKomorki::Suma : g.rodzaj;
            const StanKomorki s = StanKomorek::Stan(rodzaj, zapisywalny, reczneSumy);
            e->setReadOnly(s.tylkoDoOdczytu);
            e->setEnabled(s.aktywna);
            if (s.tlo)
                m_tla.insert(pole, *s.tlo);
            pomaluj(e);
        }
}

// Sets the common amount formats and validation on every table first, then replaces them for the
// fields listed in oprocentowanie, which keep two decimals but no amount check. The order matters:
// the common pass would otherwise run over the exceptions.
void TFrmKomorkiJB::UstawFormatyKwot(const QList<db::MemTable *> &tabele, bool zapisywalny, const QStringList &oprocentowanie)
{
    TdtmInpJB *inp = Sesja().Wprowadzanie();
    uWydrukUtils::WalidacjaKwoty walidacja;
    if (inp)
        // The refusal goes to the cell's binding as an error, told by the
        // form once the focus change or the key is over (odmowa).
        walidacja = [i = QPointer<TdtmInpJB>(inp)](db::Field &f, const QVariant &v) {
            if (i)
                i->ValidateFloatField(f, v);
        };
    for (db::MemTable *t : tabele) {
        uWydrukUtils::UstawFormatyPol(*t, true, 0, walidacja);
        for (const QString &p : oprocentowanie)
            if (db::Field *f = t->findField(p)) {
                f->setDisplayFormat(QStringLiteral("0.00"));
                f->setEditFormat(QString());
                f->onValidate = {};
            }
    }
    if (inp)
        inp->KontrolaLiczb = zapisywalny;
}

// Takes the complete set of wrong sums for the group: a sum missing from it loses its mark. Only
// cells whose mark changes are repainted, so calling it after every recalculation stays cheap.
void TFrmKomorkiJB::OznaczBledneSumy(int grupa, const QSet<QString> &bledne)
{
    MacierzPol *m = Grupa(grupa);
    if (!m)
        return;
    for (QLineEdit *e : m->polaWgKolejnosci()) {
        const QString pole = e->objectName().mid(3);
        if (!m_sumy.contains(pole))
            continue;
        const bool byla = m_bledne.contains(pole);
        const bool jest = bledne.contains(pole);
        if (byla == jest)
            continue;
        if (jest)
            m_bledne.insert(pole);
        else
            m_bledne.remove(pole);
        pomaluj(e);
    }
}

// Moves to the nearest tab that is both visible and enabled: from tab 1 with tab 2 hidden,
// direction 1 leads to tab 3. At either end the current tab stays and the result is false. The
// direction is meant to be 1 or -1, since 0 would not advance the loop.
bool TFrmKomorkiJB::SasiedniaStrona(QWidget *strona, int kierunek)
{
    int i = strona ? PCtrl->indexOf(strona) : -1;
    if (i < 0)
        return false;
    for (i += kierunek; i >= 0 && i < PCtrl->count(); i += kierunek)
        if (PCtrl->isTabVisible(i) && PCtrl->isTabEnabled(i)) {
            PCtrl->setCurrentIndex(i);
            return true;
        }
    return false;
}

QWidget *TFrmKomorkiJB::NowaStrona(const char *nazwa, const QString &tytul)
{
    auto *s = new QWidget;
    s->setObjectName(QString::fromLatin1(nazwa));
    PCtrl->addTab(s, tytul);
    return s;
}

// The scroll area takes ownership of tresc, which is handed back so that the caller can go on
// filling it. The page must not have a layout yet.
QWidget *TFrmKomorkiJB::Przewijana(QWidget *strona, QWidget *tresc)
{
    auto *uklad = new QVBoxLayout(strona);
    uklad->setContentsMargins(2, 2, 2, 2);
    auto *s = new QScrollArea(strona);
    s->setWidgetResizable(true);
    s->setWidget(tresc);
    uklad->addWidget(s);
    return tresc;
}

QLabel *TFrmKomorkiJB::Napis(QWidget *rodzic, const QString &tekst, bool naglowek)
{
    auto *l = new QLabel(tekst, rodzic);
    l->setWordWrap(true);
    l->setAlignment(naglowek ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    if (naglowek)
        l->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return l;
}

void TFrmKomorkiJB::PokazKolumny(db::DataGrid *siatka, const QStringList &pola)
{
    db::DataSetModel *model = siatka->dataModel();
    if (!model)
        return;
    QHeaderView *naglowek = siatka->horizontalHeader();
    for (int k = 0; k < model->columnCount(); ++k) {
        const db::Field *f = model->field(k);
        siatka->setColumnHidden(k, !f || !pola.contains(f->fieldName(), Qt::CaseInsensitive));
    }
    // Columns are placed from left to right, so each move shifts only sections to the right of
    // those already placed. With the fields B, A over columns A, B, C, C is hidden, B goes to
    // place 0 and A to place 1. The visual index is asked for each time because earlier moves
    // change it.
    for (int i = 0; i < pola.size(); ++i)
        for (int k = 0; k < model->columnCount(); ++k)
            if (const db::Field *f = model->field(k); f && f->fieldName().compare(pola.at(i), Qt::CaseInsensitive) == 0)
                naglowek->moveSection(naglowek->visualIndex(k), i);
}

// Returns the column's number in the model, which PokazKolumny's moves do not change, or -1
// without a grid, a model or such a field.
int TFrmKomorkiJB::KolumnaPola(const db::DataGrid *siatka, const QString &pole)
{
    db::DataSetModel *model = siatka ? siatka->dataModel() : nullptr;
    for (int k = 0; model && k < model->columnCount(); ++k)
        if (const db::Field *f = model->field(k); f && f->fieldName().compare(pole, Qt::CaseInsensitive) == 0)
            return k;
    return -1;
}

// ---- the printout and the workbooks ---------------------------------------------------------------------

void TFrmKomorkiJB::DodajPrzyciskiWydruku()
{
    ActionPodpis = new QAction(QStringLiteral("E-Podpis"), this);
    ActionPodpis->setObjectName(QStringLiteral("ActionPodpis"));
    ActionPodpis->setToolTip(QStringLiteral("Podgląd wydruku/wydruk sprawozdania e-podpisanego"));
    connect(ActionPodpis, &QAction::triggered, this,
            [this] { wykonaj("TFrmKomorkiJB.ActionPodpisExecute", [this] { PodgladWydruku(1); }); });
    BtnViewEPodpis = new QToolButton(this);
    BtnViewEPodpis->setObjectName(QStringLiteral("BtnViewEPodpis"));
    BtnViewEPodpis->setDefaultAction(ActionPodpis);

    btnXlsx = new QToolButton(this);
    btnXlsx->setObjectName(QStringLiteral("btnXlsx"));
    btnXlsx->setText(QStringLiteral("Xlsx"));
    btnXlsx->setToolTip(QStringLiteral("Eksport do formatu xlsx"));
    btnXlsx->setPopupMode(QToolButton::MenuButtonPopup);
    auto *menu = new QMenu(btnXlsx);
    menu->setObjectName(QStringLiteral("XlsxMenu"));
    Eksportdoxlsx1 = menu->addAction(QStringLiteral("Eksport do xlsx"));
    Eksportwszystkichsprawozda1 = menu->addAction(QStringLiteral("Eksport wszystkich sprawozdań"));
    btnXlsx->setMenu(menu);
    // The button's face and the first menu entry share this handler, so both export the current
    // report.
    auto jeden = [this] { wykonaj("TFrmKomorkiJB.Eksportdoxlsx1Click", [this] { EksportXlsx(); }); };
    connect(btnXlsx, &QToolButton::clicked, this, jeden);
    connect(Eksportdoxlsx1, &QAction::triggered, this, jeden);
    connect(Eksportwszystkichsprawozda1, &QAction::triggered, this, [this] {
        wykonaj("TFrmKomorkiJB.Eksportwszystkichsprawozda1Click", [this] { EksportXlsxWszystkichSprawozdan(); });
    });

    // The stretch pushes the two buttons to the right, leaving whatever was put on the bar earlier
    // at the left.
    PasekFormularza->addStretch();
    PasekFormularza->addWidget(BtnViewEPodpis);
    PasekFormularza->addWidget(btnXlsx);
}

QString TFrmKomorkiJB::SzablonWydruku(int) const
{
    // An empty name makes PodgladWydruku stop before it prints anything. The variant is 0 from
    // BtnViewClick and 1 from ActionPodpis.
    return {};
}

// The template is loaded before the addressee is asked for, so nobody has to choose one for a
// printout that cannot be made. Any answer other than 1 ends the printing.
void TFrmKomorkiJB::PodgladWydruku(int wariant)
{
    const QString szablon = SzablonWydruku(wariant);
    if (szablon.isEmpty() || !frReport1.WczytajWydruk(SzablonyWydrukow::PlikSzablonu(szablon)))
        return;
    if (WybierzAdresata() != 1)
        return;
    DrukPodgladAkcja();
}

void TFrmKomorkiJB::BtnViewClick()
{
    PodgladWydruku(0);
}

int TFrmKomorkiJB::EksportXlsxMetryka(TEksportXlsx &xlsx)
{
    TdtmSprawJB *m = Sterownik().ModulSprawozdania;
    return m ? EksportXlsxSprawozdania::EksportXlsxMetryka(xlsx, EksportXlsxSprawozdania::MetrykaModulu(*m)) : 0;
}

QString TFrmKomorkiJB::EksportXlsxWszystkichSprawozdan()
{
    return EksportXlsxWszystkie();
}

void TFrmKomorkiJB::PokazStanWeryfikacji(StanPrzyciskowInpJB &stan)
{
    // The buttons exist only in forms that called DodajPrzyciskiWydruku. A negative Podpis hides
    // the signature action, 0 enables it, and a positive value shows it disabled.
    if (ActionPodpis) {
        ActionPodpis->setVisible(Konfiguracja().Podpis >= 0);
        ActionPodpis->setEnabled(Konfiguracja().Podpis == 0);
    }
    if (btnXlsx)
        btnXlsx->setVisible(Konfiguracja().EksportXlsx);
    TFrmInpJB::PokazStanWeryfikacji(stan);
}

void TFrmKomorkiJB::UstawTytulFormularza()
{
    QString tytul;
    uRTUtilsJB::NazwaSprawozdania(Sterownik().TypSprawozdania, tytul, true);
    setWindowTitle(tytul);
}

void TFrmKomorkiJB::showEvent(QShowEvent *zdarzenie)
{
    TFrmInpJB::showEvent(zdarzenie);
    // A window may receive this event repeatedly, but the title and the field captions are set
    // only the first time.
    if (m_pokazany)
        return;
    m_pokazany = true;
    UstawTytulFormularza();
    // The report's tables have their fields once it is loaded.
    for (const Grupa_ &g : std::as_const(m_grupy))
        nazwijPola(*g.macierz, g.siatka, g.w0, g.k0, g.zrodlo);
}

// Queues the recalculation so that it runs after the current event has been handled. kontekst is
// kept as a bare pointer, so it must stay valid until then, as a string literal does.
void TFrmKomorkiJB::PoPokazaniuFormularza(const char *kontekst, std::function<void()> przelicz)
{
    QMetaObject::invokeMethod(
        this, [this, kontekst, przelicz = std::move(przelicz)] { wykonaj(kontekst, przelicz); }, Qt::QueuedConnection);
}

// No tables by default. The holding and resuming below both walk this list, so it must name the
// same tables in both calls, or a disableControls would be left without its enableControls.
QList<db::MemTable *> TFrmKomorkiJB::TabeleFormularza() const
{
    return {};
}

void TFrmKomorkiJB::WstrzymajKontrolki()
{
    TFrmInpJB::WstrzymajKontrolki();
    for (db::MemTable *t : TabeleFormularza())
        t->disableControls();
}

// Undoes WstrzymajKontrolki in reverse order: the tables first, the base form last.
void TFrmKomorkiJB::WznowKontrolki()
{
    for (db::MemTable *t : TabeleFormularza())
        t->enableControls();
    TFrmInpJB::WznowKontrolki();
}

// An unknown, read-only or disabled cell leaves the focus where it is.
void TFrmKomorkiJB::FokusNaKomorce(const QString &pole)
{
    if (QLineEdit *e = Komorka(pole); e && !e->isReadOnly() && e->isEnabled())
        e->setFocus();
}

// idSpraw is set only when a module is returned. Without a print module or a header row the result
// is null and the argument keeps its value.
TdtmDrukJB *TFrmKomorkiJB::ModulWydruku(int &idSpraw)
{
    TdtmDrukJB *druk = Sesja().ModulDruku();
    db::MemTable *h = Sterownik().Naglowek();
    if (!druk || !h || !h->active() || h->isEmpty())
        return nullptr;
    idSpraw = h->fieldByName(QStringLiteral("IDSPRAW")).asInteger();
    return druk;
}

int TFrmKomorkiJB::WybierzAdresata()
{
    TdtmSprawJB *m = Sterownik().ModulSprawozdania;
    // Without the report module or its dictionary database the answer is 2, which PodgladWydruku
    // takes as a reason not to print.
    if (!m || !m->BazaSlownikow())
        return 2;
    AdresaciJB adresaci(*m->BazaSlownikow());
    return AdresatDomyslny(true, m->Kontekst().OKRES, adresaci, m, m->DrukujPodpisy);
}

void TFrmKomorkiJB::KomorkaWejscie(QLineEdit *komorka, int grupa)
{
    TdtmInpJB *inp = Sesja().Wprowadzanie();
    db::DataSet *dane = nullptr;
    for (const Grupa_ &g : std::as_const(m_grupy))
        if (g.numer == grupa && g.zrodlo)
            dane = g.zrodlo->dataSet();
    // With nothing to look the description up in, the field is cleared so that the text of the
    // cell visited before does not linger.
    if (!inp || !dane) {
        EdBl->clear();
        return;
    }
    uRTUtilsJB::PokazOpisKlasyfikacji(BledneKomorki(inp->qrBledy), *dane, komorka->objectName().mid(3), EdBl);
}

void TFrmKomorkiJB::KomorkaWyjscie(QLineEdit *, int) {}

// A result of 1 leads to the previous tab, any other to the next one.
void TFrmKomorkiJB::KrawedzGrupy(int grupa, int wynik)
{
    for (const Grupa_ &g : std::as_const(m_grupy))
        if (g.numer == grupa)
            SasiedniaStrona(g.strona, wynik == 1 ? -1 : 1);
}

void TFrmKomorkiJB::zdarzenieKomorki(QObject *obiekt, QEvent *zdarzenie)
{
    const QEvent::Type t = zdarzenie->type();
    if (t != QEvent::FocusIn && t != QEvent::FocusOut)
        return;
    const Grupa_ *g = grupa(obiekt);
    if (!g)
        return;
    auto *e = static_cast<QLineEdit *>(obiekt);
    if (t == QEvent::FocusIn) {
        KomorkaWejscie(e, g->numer);
        // Entering a cell selects what it shows, so that typing replaces it:
        // once the click or the key that brought the focus has been handled
        // (a click puts the cursor where it was).
        e->setModified(false);
        // The cell is the context, so the call is dropped if the cell is deleted in the meantime.
        // The modified flag was cleared just above, so it now tells whether anything has been
        // typed since the cell was entered.
        QMetaObject::invokeMethod(
            e, [e] {
                if (e->hasFocus() && !e->isModified())   // unless typing has begun
                    e->selectAll();
            },
            Qt::QueuedConnection);
        return;
    }
    // The window losing its activation (a message box, another window) or a
    // popup does not leave the cell; a form closing leaves nothing to sum.
    const Qt::FocusReason powod = static_cast<QFocusEvent *>(zdarzenie)->reason();
    if (powod == Qt::ActiveWindowFocusReason || powod == Qt::PopupFocusReason || !isVisible())
        return;
    // What was typed goes to the field first; a refused text stays in the cell.
    try {
        if (g->wiazanie)
            g->wiazanie->updateRecord();
    } catch (...) {
        return;
    }
    // Not reached when storing the text threw, so an override that sums up the table does not work
    // with a value the field refused.
    KomorkaWyjscie(e, g->numer);
}

// ---- the opener -----------------------------------------------------------------------------------------

namespace FormularzKomorek {

void OtworzSprawozdanie(const QString &typ, bool zBufora, int podtyp, int idBufora,
                        const std::function<std::unique_ptr<TFrmKomorkiJB>(SesjaSprawozdania &, TdtmSprawJB &)> &utworz,
                        const std::function<void(TdtmSprawJB &)> &poZamknieciu)
{
    OtwarcieFormularza::Parametry p;
    p.typ = typ;
    p.zBufora = zBufora;
    p.idBufora = idBufora;
    p.podtyp = podtyp;
    p.kontekst = KontekstSesjiProgramu();
    // Wraps the caller's factory, which makes a TFrmKomorkiJB, as one that yields a plain QDialog.
    // The factory is copied because the parameter is only a reference, and the session must
    // already have its report module when the wrapper runs, as it is dereferenced unchecked.
    p.utworz = [utworz](SesjaSprawozdania &sesja) -> std::unique_ptr<QDialog> { return utworz(sesja, *sesja.Modul()); };
    p.poZamknieciu = poZamknieciu;
    OtwarcieFormularza::Otworz(p);
}

} // namespace FormularzKomorek
