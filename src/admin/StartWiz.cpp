/*
 * Runs the wizard that, on the first start, has the user choose which JST receives the reports and
 * stores that choice. The pages are numbered 0 to 5; SciezkaStron gives the route through them for
 * the chosen kind, and the handlers before "Dalej" and "Wstecz" look up the next page in it.
 * Entering a list page reads its rows from S_JSTWYK, narrowed by the row chosen on the page
 * before, so pages must be filled in route order. Rows are kept in lists parallel to the tables
 * and read back through Wybrany. Only the confirmed last page writes to the database, in one
 * transaction.
 */
#include "admin/StartWiz.h"

#include "admin/Param.h"
#include "core/ui/PokazModalnie.h"
#include "core/ui/WizardNotebook.h"
#include "core/ui/uPomoc.h"
#include "core/ZDutils/Komunikat.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/dmMainJB.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/BusyCursor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

namespace StartWiz {

// Turns the chosen rows into name and value pairs for the installation statement. Only the row
// matching the kind supplies the id, REGON, WK and name; the rows above it add just their names.
// Rows the kind does not use are ignored, so choices left over from an earlier route do no harm.
QList<QPair<QString, QVariant>> ParametryInstalacji(int rodzaj, const WierszJst &woj, const WierszJst &pow,
                                                    const WierszJst &gm, const WierszJst &zw)
{
    // The strings without an initial value stay empty unless a case fills them; a county, for
    // instance, is passed on with no commune name and no commune type.
    const WierszJst *jst = &gm;
    QString typJst = QStringLiteral("G"), pk, gk, gt, pt, wojewodztwo, powiat, gmina, typGminy;
    switch (rodzaj) {
    case Gmina:
        jst = &gm;
        pk = gm.PK, gk = gm.GK, gt = gm.GT, pt = gm.PT;
        wojewodztwo = woj.NAZWA, powiat = pow.NAZWA, gmina = gm.NAZWA, typGminy = gm.TYPGMINY;
        break;
    case Powiat:
    // A county and a city with county rights share this branch. The kind is taken from the row
    // itself, "P" or "M", because the list was read with that TYPJST. The commune parts are filled
    // with zeros: a county with PK 05 gives pk 05, gk 00, gt 0.
    case MiastoNaPrawachPowiatu:
        jst = &pow;
        typJst = pow.TYPJST;
        pk = pow.PK, gk = QStringLiteral("00"), gt = QStringLiteral("0"), pt = pow.PT;
        wojewodztwo = woj.NAZWA, powiat = pow.NAZWA;
        break;
    // A voivodeship has no lower parts, so all the codes below WK are zeros and only its own name
    // is passed on.
    case WojewodztwoSamorzadowe:
        jst = &woj;
        typJst = QStringLiteral("W");
        pk = QStringLiteral("00"), gk = QStringLiteral("00"), gt = QStringLiteral("0"), pt = QStringLiteral("0");
        wojewodztwo = woj.NAZWA;
        break;
    // Unions of JSTs come here, and so would a kind with no case of its own. The codes are those
    // of the union's row, while the voivodeship, county and commune names stay empty.
    default:
        jst = &zw;
        typJst = QStringLiteral("Z");
        pk = zw.PK, gk = zw.GK, gt = zw.GT, pt = zw.PT;
        break;
    }
    // The names must match the parameters of sqlMain, which zapisz sets by name. The order matters
    // too: zapisz takes the JST's id from position 1, so "idjst" has to stay second.
    return {{QStringLiteral("typuzytk"), QStringLiteral("J")},
            {QStringLiteral("idjst"), jst->ID_JST},
            {QStringLiteral("typjst"), typJst},
            {QStringLiteral("jedb"), QStringLiteral("T")},
            {QStringLiteral("regon"), jst->REGON},
            {QStringLiteral("wk"), jst->WK},
            {QStringLiteral("pk"), pk},
            {QStringLiteral("gk"), gk},
            {QStringLiteral("gt"), gt},
            {QStringLiteral("pt"), pt},
            {QStringLiteral("nazwa"), jst->NAZWA},
            {QStringLiteral("wojewodztwo"), wojewodztwo},
            {QStringLiteral("powiat"), powiat},
            {QStringLiteral("gmina"), gmina},
            {QStringLiteral("typgminy"), typGminy}};
}

// Gives the pages in visiting order. Each route starts at 0 and ends at the summary, 5; a county
// goes 0, 1, 2, 5, so "Dalej" on page 2 skips the commune and union pages, and going back from 5
// returns to 2.
QList<int> SciezkaStron(int rodzaj)
{
    switch (rodzaj) {
    case Gmina: return {0, 1, 2, 3, 5};
    case Powiat:
    case MiastoNaPrawachPowiatu: return {0, 1, 2, 5};
    case WojewodztwoSamorzadowe: return {0, 1, 5};
    default: return {0, 4, 5};
    }
}

// Returns true only when the wizard was accepted; cancelling or closing it gives false and the
// parameters window is not offered.
bool PierwszeUruchomienie()
{
    // The busy cursor covers only the building of the form and is put back before the modal window
    // waits for the user.
    ui::BusyCursor kursor;
    auto forma = std::make_unique<TfrmStartWiz>();
    kursor.restore();
    const bool zakonczony = PokazModalnie(*forma) == QDialog::Accepted;
    // The tick is read while the form still exists, because the form is destroyed before the
    // parameters window opens.
    const bool dodatkowe = forma->chkDodatkoweDane->isChecked();
    forma.reset();
    // The installation is being set up: its parameters can be entered before
    // anyone has logged in.
    if (zakonczony && dodatkowe)
        Param::PokazParametry(0, true);
    return zakonczony;
}

} // namespace StartWiz

// ---- the form ---------------------------------------------------------------------------------------

namespace {

// Gives the main data module as a reference, so callers need no null check; without a module the
// operation is broken off with EAbort.
TdtmMainJB &sesjaStartWiz()
{
    TdtmMainJB *m = dmMainJB::dtmMainJB();
    if (!m)
        throw EAbort();
    return *m;
}

// Reads a column that may be absent from the result: TYPGMINY is joined in only for communes, and
// elsewhere comes out empty. Trimming keeps padding out of the labels, the comparisons and the
// codes joined in the summary.
QString pole(const db::DataSet &ds, const char *nazwa)
{
    const db::Field *f = ds.findField(QLatin1String(nazwa));
    return f ? f->asString().trimmed() : QString();
}

// Reads the whole result into memory in the order of the query. That order is what ties a table
// row to its record later, so the lists must not be sorted apart from their tables. Errors are not
// caught here and go to the caller.
QList<StartWiz::WierszJst> czytajJst(const QString &sql, const QList<QPair<QString, QVariant>> &parametry)
{
    db::Query q(nullptr, sesjaStartWiz().DB_JB.get());
    q.setObjectName(QStringLiteral("rxqrS_JSTWyk"));
    q.setSql(sql);
    for (const auto &p : parametry)
        q.paramByName(p.first).setValue(p.second);
    q.open();
    QList<StartWiz::WierszJst> wynik;
    for (q.first(); !q.eof(); q.next()) {
        StartWiz::WierszJst w;
        w.ID_JST = q.fieldByName(QStringLiteral("ID_JST")).asInteger();
        w.REGON = pole(q, "REGON");
        w.WK = pole(q, "WK");
        w.PK = pole(q, "PK");
        w.GK = pole(q, "GK");
        w.GT = pole(q, "GT");
        w.PT = pole(q, "PT");
        w.NAZWA = pole(q, "NAZWA");
        w.ZWK = pole(q, "ZWK");
        w.TYPJST = pole(q, "TYPJST");
        w.TYPGMINY = pole(q, "TYPGMINY");
        wynik << w;
    }
    return wynik;
}

// Makes an empty, read-only list in which one whole row is selected at a time, since the current
// row is what counts as the choice.
QTableWidget *nowaLista(QWidget *rodzic, const QStringList &kolumny)
{
    auto *t = new QTableWidget(0, int(kolumny.size()), rodzic);
    t->setHorizontalHeaderLabels(kolumny);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->hide();
    // Names in one line: the name takes the room left, the codes and kinds
    // ("gmina miejsko-wiejska") as wide as their texts, and at least ten rows show.
    t->setWordWrap(false);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // This has to follow the call for all columns, which would otherwise set the first one back to
    // the width of its contents.
    t->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The header, ten rows and both edges of the frame: with rows of 30 pixels the rows alone take
    // 300.
    t->setMinimumHeight(t->horizontalHeader()->sizeHint().height() + 10 * t->verticalHeader()->defaultSectionSize()
                        + 2 * t->frameWidth());
    return t;
}

// Replaces the contents of a table with the given rows, with `kolumny` giving the texts of one row
// in the order of the headers. The first row becomes current, so a list with any rows can be
// passed without a click.
void wypelnijStartWiz(QTableWidget *t, const QList<StartWiz::WierszJst> &wiersze,
              const std::function<QStringList(const StartWiz::WierszJst &)> &kolumny)
{
    // With the signals held back, currentCellChanged does not refresh the labels halfway through
    // filling. The labels are therefore brought up to date by the caller, in
    // wzrdStartButtonNextClick.
    const QSignalBlocker blokada(t);
    t->clearContents();
    t->setRowCount(int(wiersze.size()));
    for (int i = 0; i < wiersze.size(); ++i) {
        const QStringList k = kolumny(wiersze[i]);
        for (int j = 0; j < k.size(); ++j)
            t->setItem(i, j, new QTableWidgetItem(k[j]));
    }
    if (!wiersze.isEmpty())
        t->setCurrentCell(0, 0);
}

} // namespace

// Builds the pages, then the buttons, and only then connects them to the notebook. The pages must
// be added in the order 0 to 5, because SciezkaStron, lista, wiersze and the captions all refer to
// them by that number.
TfrmStartWiz::TfrmStartWiz(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmStartWiz"));
    setWindowTitle(QStringLiteral("Pierwsze uruchomienie programu."));
    auto *uklad = new QVBoxLayout(this);
    const NaglowekKreatora naglowek = UtworzNaglowekKreatora(this, uklad,
                                                             QStringLiteral("Można zrezygnować ze zmian  i z pierwszego uruchomienia programu klikając przycisk \"Anuluj\""));
    lblNaglowek = naglowek.naglowek;
    lblInfo = naglowek.info;
    const QFont gruba = lblNaglowek->font();

    wzrdStart = new TWizardNotebook(this);
    wzrdStart->setObjectName(QStringLiteral("wzrdStart"));

    // 1. The kind.
    auto *s0 = new QWidget(wzrdStart);
    auto *u0 = new QVBoxLayout(s0);
    auto *grupa = new QGroupBox(QStringLiteral("Rodzaj jednostki samorządu terytorialnego"), s0);
    auto *siatka = new QGridLayout(grupa);
    rgTypJst = new QButtonGroup(this);
    const QStringList rodzaje = {QStringLiteral("Gmina"), QStringLiteral("Powiat"), QStringLiteral("Miasto na prawach powiatu"),
                                 QStringLiteral("Województwo samorządowe"), QStringLiteral("Związek JST")};
    // The position in `rodzaje` becomes the button's id, which Rodzaj returns as the kind, so the
    // texts must keep the order of the kinds' values. The grid fills downwards, three to a column:
    // index 3 lands in row 0 of column 1.
    for (int i = 0; i < rodzaje.size(); ++i) {
        auto *r = new QRadioButton(rodzaje[i], grupa);
        rgTypJst->addButton(r, i);
        siatka->addWidget(r, i % 3, i / 3);
    }
    rgTypJst->button(StartWiz::Gmina)->setChecked(true);
    u0->addWidget(grupa);
    u0->addStretch();
    wzrdStart->addWidget(s0);

    // 2. The voivodeship.
    auto *s1 = new QWidget(wzrdStart);
    auto *u1 = new QVBoxLayout(s1);
    grdWojewodztwa = nowaLista(s1, {QStringLiteral("Województwo"), QStringLiteral("K. GUS")});
    lblWybraneWojewodztwo = new QLabel(s1);
    lblWybraneWojewodztwo->setFont(gruba);
    u1->addWidget(grdWojewodztwa);
    u1->addWidget(lblWybraneWojewodztwo);
    wzrdStart->addWidget(s1);

    // 3. The county or city with county rights.
    auto *s2 = new QWidget(wzrdStart);
    auto *u2 = new QVBoxLayout(s2);
    lblWojewodztwoPowiatu = new QLabel(s2);
    lblWojewodztwoPowiatu->setFont(gruba);
    // The columns have to agree with the texts given in otworzPowiaty: name, WK, PK.
    grdPowiaty = nowaLista(s2, {QStringLiteral("Powiat/Miasto na pr. pow."), QStringLiteral("Kod"), QStringLiteral("GUS")});
    u2->addWidget(lblWojewodztwoPowiatu);
    u2->addWidget(grdPowiaty);
    wzrdStart->addWidget(s2);

    // 4. The commune.
    auto *s3 = new QWidget(wzrdStart);
    auto *u3 = new QVBoxLayout(s3);
    lblWojewodztwoGminy = new QLabel(s3);
    lblWojewodztwoGminy->setFont(gruba);
    lblPowiatGminy = new QLabel(s3);
    lblPowiatGminy->setFont(gruba);
    // The order is that of the texts in otworzGminy: "Kod" shows WK and "Gus" shows PK, followed
    // by GK and GT.
    grdGminy = nowaLista(s3, {QStringLiteral("Gmina"), QStringLiteral("Typ gminy"), QStringLiteral("Kod"), QStringLiteral("Gus"),
                              QStringLiteral("GK"), QStringLiteral("GT")});
    u3->addWidget(lblWojewodztwoGminy);
    u3->addWidget(lblPowiatGminy);
    u3->addWidget(grdGminy);
    wzrdStart->addWidget(s3);

    // 5. The union of JSTs.
    auto *s4 = new QWidget(wzrdStart);
    auto *u4 = new QVBoxLayout(s4);
    grdZwiazki = nowaLista(s4, {QStringLiteral("Nazwa związku JST")});
    lblWybranyZwiazek = new QLabel(s4);
    lblWybranyZwiazek->setWordWrap(true);
    u4->addWidget(grdZwiazki);
    u4->addWidget(lblWybranyZwiazek);
    wzrdStart->addWidget(s4);

    // 6. The summary.
    auto *s5 = new QWidget(wzrdStart);
    auto *u5 = new QVBoxLayout(s5);
    lblPodsumowanie = new QLabel(s5);
    lblPodsumowanie->setFont(gruba);
    auto *lblUwaga = new QLabel(
        QStringLiteral("W tym momencie masz możliwość ponownego sprawdzenia informacji o JST - odbiorcy sprawozdań. Dane te "
                       "mogą być później użyte w programie. Danych o JST nie można będzie później zmodyfikować. Natomiast "
                       "informacje wprowadzone na następnych formatkach, będzie można w każdej chwili uzupełnić lub "
                       "zmodyfikować."),
        s5);
    lblUwaga->setWordWrap(true);
    chkDodatkoweDane = new QCheckBox(QStringLiteral("Chcę wprowadzić dodatkowe dane o użytkowniku"), s5);
    // Ticked from the start. The tick is used twice: zapisz marks the data as still to be entered,
    // and PierwszeUruchomienie opens their window.
    chkDodatkoweDane->setChecked(true);
    u5->addWidget(lblPodsumowanie);
    u5->addWidget(lblUwaga);
    u5->addWidget(chkDodatkoweDane);
    u5->addStretch();
    wzrdStart->addWidget(s5);
    uklad->addWidget(wzrdStart);

    uklad->addLayout(TWizardNotebook::PasekPrzyciskow(this, btnBack, btnNext, btnCancel));

    // One caption for each page, in page order; a page added or moved needs the same change here
    // and in the info texts below.
    wzrdStart->setHeaderCaption({QStringLiteral("Określenie typu JST - odbiorcy sprawozdań jednostkowych"),
                                 QStringLiteral("Wybór województwa"), QStringLiteral("Wybór powiatu/miasta na prawach powiatu"),
                                 QStringLiteral("Wybór gminy"), QStringLiteral("Wybór związku JST"),
                                 QStringLiteral("Poprawność danych")});
    wzrdStart->setInfoCaption({QStringLiteral("To jest pierwsze uruchomienie programu Budżet Orvena. Proszę określić typ JST - "
                                              "odbiorcy danych jednostkowych."),
                               QStringLiteral("Wybierz z listy województwo, w którym znajduje się JST - odbniorca danych"),
                               QStringLiteral("Wybierz z listy"), QStringLiteral("Wybierz gminę z listy"),
                               QStringLiteral("Wybierz z listy związek JST"),
                               QStringLiteral("Sprawdz jeszcze raz poprawność danych i jeśli poprawne kliknij przycisk "
                                              "\"Zakończ\"")});
    wzrdStart->setBtnNext(btnNext);
    wzrdStart->setBtnBack(btnBack);
    wzrdStart->setLblHeader(lblNaglowek);
    wzrdStart->setLblInfo(lblInfo);
    // The two handlers called before a move receive the target page by reference and may change
    // it; the one called afterwards fills the page reached or, at the end, saves.
    wzrdStart->OnButtonBeforeNextClick = [this](TWizardNotebook &n, bool f, int &s) { wzrdStartButtonBeforeNextClick(n, f, s); };
    wzrdStart->OnButtonBeforeBackClick = [this](TWizardNotebook &n, int &s) { wzrdStartButtonBeforeBackClick(n, s); };
    wzrdStart->OnButtonNextClick = [this](TWizardNotebook &n, bool f) { wzrdStartButtonNextClick(n, f); };
    // Moving to another row refreshes the labels on all pages, as the name chosen on one page is
    // repeated on those after it.
    for (QTableWidget *t : {grdWojewodztwa, grdPowiaty, grdGminy, grdZwiazki})
        connect(t, &QTableWidget::currentCellChanged, this, [this] { pokazWybrane(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    // A page with a list gives the list the keyboard, however the page was
    // reached (a click on "Dalej >>" leaves it on the button): typing at once
    // finds the name.
    connect(wzrdStart, &QStackedWidget::currentChanged, this, [this](int strona) {
        if (QTableWidget *t = lista(strona))
            t->setFocus(Qt::OtherFocusReason);
    });
    // Comes after the captions, buttons and handlers have been handed over, so the notebook starts
    // with all of them in place.
    wzrdStart->setStartPage(0);
    uPomoc::UstawTemat(*this, QStringLiteral("2.1.1 Pierwsze uruchomienie programu"));
    // Wide enough for the longest JST names in one line.
    resize(qMax(sizeHint().width(), 780), qMax(sizeHint().height(), 560));
}

TfrmStartWiz::~TfrmStartWiz() = default;

// The group reports -1 when no button is checked; that is read as a commune, the kind checked at
// the start.
int TfrmStartWiz::Rodzaj() const
{
    const int id = rgTypJst->checkedId();
    return id < 0 ? StartWiz::Gmina : id;
}

// Gives the table of a page, or null for the kind and summary pages. Callers also use the null to
// tell whether a page has a list at all.
QTableWidget *TfrmStartWiz::lista(int strona) const
{
    switch (strona) {
    case 1: return grdWojewodztwa;
    case 2: return grdPowiaty;
    case 3: return grdGminy;
    case 4: return grdZwiazki;
    default: return nullptr;
    }
}

// The records behind the table that lista gives for the same page; the two must be changed
// together. The static empty list keeps the returned reference valid for pages without records.
const QList<StartWiz::WierszJst> &TfrmStartWiz::wiersze(int strona) const
{
    static const QList<StartWiz::WierszJst> zadne;
    switch (strona) {
    case 1: return m_woj;
    case 2: return m_pow;
    case 3: return m_gminy;
    case 4: return m_zw;
    default: return zadne;
    }
}

// Finds the chosen record by using the table's current row as an index into the page's records. A
// page without a list, one not filled yet or one with no current row gives an empty record, so
// this may be called at any time. The record is returned as a copy and outlives a new reading of
// the list.
StartWiz::WierszJst TfrmStartWiz::Wybrany(int strona) const
{
    const QTableWidget *t = lista(strona);
    const QList<StartWiz::WierszJst> &w = wiersze(strona);
    if (!t || t->currentRow() < 0 || t->currentRow() >= w.size())
        return {};
    return w.at(t->currentRow());
}

// Read once for the life of the form, so coming back keeps the chosen row. A list that came out
// empty is read again on the next visit.
void TfrmStartWiz::otworzWojewodztwa()
{
    if (!m_woj.isEmpty())
        return;
    m_woj = czytajJst(QStringLiteral("select * from S_JSTWYK where TYPJST='W' order by NAZWA"), {});
    wypelnijStartWiz(grdWojewodztwa, m_woj, [](const StartWiz::WierszJst &w) { return QStringList{w.NAZWA, w.WK}; });
}

void TfrmStartWiz::otworzPowiaty()
{
    // Counties for a commune or a county, cities with county rights for a city;
    // the list is read again when the kind or the voivodeship changed.
    const QString gm = Rodzaj() == StartWiz::MiastoNaPrawachPowiatu ? QStringLiteral("M") : QStringLiteral("P");
    const QString wk = Wybrany(1).WK;
    // Nothing is read when both values are as before, which keeps the chosen county. Changing from
    // a commune to a county leaves "P" and so keeps the list; changing to a city gives "M" and
    // reads it anew.
    if (gm == m_parametrGM && wk == m_wkPowiatow)
        return;
    m_parametrGM = gm;
    m_wkPowiatow = wk;
    // Counts the readings of the list, not the visits to the page.
    ++m_otwarciaPowiatow;
    m_pow = czytajJst(QStringLiteral("select * from S_JSTWYK where WK=:WK and TYPJST=:GM order by NAZWA"),
                      {{QStringLiteral("WK"), wk}, {QStringLiteral("GM"), gm}});
    wypelnijStartWiz(grdPowiaty, m_pow, [](const StartWiz::WierszJst &w) { return QStringList{w.NAZWA, w.WK, w.PK}; });
}

void TfrmStartWiz::otworzGminy()
{
    // Read again only for another county: coming back to the page keeps the
    // commune chosen there.
    const StartWiz::WierszJst p = Wybrany(2);
    // Both codes are needed, as a PK is looked up within its WK; WK 14 and PK 05 give the key
    // "14|05".
    const QString powiat = p.WK + QLatin1Char('|') + p.PK;
    if (powiat == m_powiatGmin && !m_gminy.isEmpty())
        return;
    m_powiatGmin = powiat;
    // The left join keeps a commune whose GT has no entry in S_TYPGM; its type is then shown
    // empty.
    m_gminy = czytajJst(QStringLiteral("select G.*, T.TYPGMINY from S_JSTWYK G left join S_TYPGM T on T.GT=G.GT "
                                       "where G.WK=:WK and G.PK=:PK and G.TYPJST='G' order by G.NAZWA"),
                        {{QStringLiteral("WK"), p.WK}, {QStringLiteral("PK"), p.PK}});
    wypelnijStartWiz(grdGminy, m_gminy,
             [](const StartWiz::WierszJst &w) { return QStringList{w.NAZWA, w.TYPGMINY, w.WK, w.PK, w.GK, w.GT}; });
}

// Works as for the voivodeships: unions depend on no other choice, so one reading is enough unless
// it gave no rows.
void TfrmStartWiz::otworzZwiazki()
{
    if (!m_zw.isEmpty())
        return;
    m_zw = czytajJst(QStringLiteral("select * from S_JSTWYK where TYPJST='Z' order by NAZWA"), {});
    wypelnijStartWiz(grdZwiazki, m_zw, [](const StartWiz::WierszJst &w) { return QStringList{w.NAZWA}; });
}

// Rewrites the labels of all list pages from the current rows, whichever page is showing. Pages
// not filled yet give empty names, so the order of visits does not matter here.
void TfrmStartWiz::pokazWybrane()
{
    const StartWiz::WierszJst woj = Wybrany(1), pow = Wybrany(2), zw = Wybrany(4);
    lblWybraneWojewodztwo->setText(woj.NAZWA.isEmpty() ? QString() : woj.NAZWA + QStringLiteral("   ") + woj.WK);
    lblWojewodztwoPowiatu->setText(QStringLiteral("Województwo: ") + woj.NAZWA);
    lblWojewodztwoGminy->setText(QStringLiteral("Województwo: ") + woj.NAZWA);
    lblPowiatGminy->setText(QStringLiteral("Powiat: ") + pow.NAZWA);
    // All six values go in with one call of arg, so a percent sign within a name is not taken for
    // a placeholder.
    lblWybranyZwiazek->setText(zw.NAZWA.isEmpty()
                                   ? QString()
                                   : QStringLiteral("%1\nREGON: %2\nKod GUS siedziby zw.: %3 %4 %5\nKod zw. w MSWiA: %6")
                                         .arg(zw.NAZWA, zw.REGON, zw.WK, zw.PK, zw.GK, zw.ZWK));
}

// Puts the summary together when its page is entered, so it shows the choices as they stand after
// any going back.
void TfrmStartWiz::pokazPodsumowanie()
{
    const int r = Rodzaj();
    const StartWiz::WierszJst woj = Wybrany(1), pow = Wybrany(2), gm = Wybrany(3), zw = Wybrany(4);
    QStringList linie;
    if (r == StartWiz::ZwiazekJst) {
        // The union's codes are joined without spaces: WK 14, PK 05 and GK 01 read "140501".
        linie << QStringLiteral("Związek JST: ") + zw.NAZWA << QStringLiteral("Kod MSWiA: ") + zw.ZWK
              << QStringLiteral("Kod GUS: ") + zw.WK + zw.PK + zw.GK;
    } else {
        // The lines grow with the depth of the kind: one for a voivodeship, two for a county or
        // city, three for a commune.
        linie << QStringLiteral("Województwo: %1   %2").arg(woj.NAZWA, woj.WK);
        if (r != StartWiz::WojewodztwoSamorzadowe)
            linie << QStringLiteral("Powiat: %1   %2").arg(pow.NAZWA, pow.PK);
        if (r == StartWiz::Gmina)
            linie << QStringLiteral("Gmina: %1   %2   %3 %4").arg(gm.NAZWA, gm.TYPGMINY, gm.GK, gm.GT);
    }
    lblPodsumowanie->setText(linie.join(QLatin1Char('\n')));
}

// Chooses the page that "Dalej" leads to, or keeps the user on a list page where no row is chosen.
void TfrmStartWiz::wzrdStartButtonBeforeNextClick(TWizardNotebook &sender, bool, int &NewPageIndex)
{
    const int strona = sender.currentIndex();
    // A list page goes on only with a row chosen.
    if (lista(strona) && Wybrany(strona).ID_JST <= 0) {
        ZDutils::KomunikatX(QStringLiteral("Wybierz jednostkę z listy."), ZDutils::KomunikatFlaga::Informacja);
        // Naming the current page as the target asks for no move.
        NewPageIndex = strona;
        return;
    }
    // Worked out at each click, because the user may have gone back and changed the kind.
    const QList<int> sciezka = StartWiz::SciezkaStron(Rodzaj());
    const int i = sciezka.indexOf(strona);
    // For a commune, page 3 is at position 3 and leads to page 5. On page 5 there is no further
    // position, so the target stays 5; a page outside the route also leads to the summary.
    NewPageIndex = i >= 0 && i + 1 < sciezka.size() ? sciezka.at(i + 1) : sciezka.last();
}

// Steps back along the same route: for a union, page 5 returns to 4 and 4 to 0. The first page, or
// one outside the route, gives 0.
void TfrmStartWiz::wzrdStartButtonBeforeBackClick(TWizardNotebook &sender, int &NewPageIndex)
{
    const QList<int> sciezka = StartWiz::SciezkaStron(Rodzaj());
    const int i = sciezka.indexOf(sender.currentIndex());
    NewPageIndex = i > 0 ? sciezka.at(i - 1) : 0;
}

// Fills the page just reached or, when FinalState is set, asks for confirmation and saves. The
// lists are opened here rather than in the constructor because the later ones depend on earlier
// choices.
void TfrmStartWiz::wzrdStartButtonNextClick(TWizardNotebook &sender, bool FinalState)
{
    if (!FinalState) {
        switch (sender.currentIndex()) {
        case 1: otworzWojewodztwa(); break;
        case 2: otworzPowiaty(); break;
        case 3: otworzGminy(); break;
        case 4: otworzZwiazki(); break;
        case 5: pokazPodsumowanie(); break;
        default: break;
        }
        // Must follow the filling, during which the table's signals were blocked.
        pokazWybrane();
        return;
    }
    using namespace ZDutils;
    const quint32 odpowiedz = KomunikatX(QStringLiteral("Czy jesteś pewien, że wprowadzone dane są poprawne?"),
                                         KomunikatFlaga::Potwierdzenie | KomunikatFlaga::TakNieAnuluj);
    // The three answers differ: "Anuluj" gives up the wizard, "Nie" clears the result so that the
    // data can be corrected, and only "Tak" goes on to save.
    if (odpowiedz == KomunikatWynik::Anuluj) {
        sender.setModalResult(TWizardNotebook::mrCancel);
        return;
    }
    if (odpowiedz != KomunikatWynik::Tak) {
        sender.setModalResult(TWizardNotebook::mrNone);
        return;
    }
    // A failed save has already been reported by zapisz; the wizard then gets the same result as
    // for "Anuluj", and the closing message is not shown.
    if (!zapisz()) {
        sender.setModalResult(TWizardNotebook::mrCancel);
        return;
    }
    KomunikatX(QStringLiteral("Inicjalizacja zakończona. Do rozpoczęcia pracy z systemem potrzebna jest jeszcze inicjalizacja "
                              "pierwszego okresu sprawozdawczego i wprowadzenie danych o jednostkach dostarczajcych "
                              "sprawozdania."),
               KomunikatFlaga::Informacja);
}

// Stores the choice and returns true once the data are committed and the parameters read again.
// Exceptions do not leave this method: they are reported and turned into false.
bool TfrmStartWiz::zapisz()
{
    TdtmMainJB &s = sesjaStartWiz();
    db::Database *baza = s.DB_JB.get();
    const auto parametry =
        StartWiz::ParametryInstalacji(Rodzaj(), Wybrany(1), Wybrany(2), Wybrany(3), Wybrany(4));
    // Relies on "idjst" being the second pair in ParametryInstalacji.
    const int idJst = parametry.at(1).second.toInt();
    // The installation row and the JST's address row go in together: a
    // failure leaves neither, and the next start asks again.
    try {
        // Started outside the inner try, so a transaction that could not be started is reported
        // without an attempt to roll it back.
        baza->startTransaction();
        try {
            for (const auto &p : parametry)
                s.sqlMain.params().paramByName(p.first).setValue(p.second);
            s.sqlMain.execute(0);
            db::Query jst(nullptr, baza);
            jst.setSql(QStringLiteral("SELECT COUNT(*) FROM JSTDOP WHERE ID_JST=:ID_JST"));
            jst.paramByName(QStringLiteral("ID_JST")).setAsInteger(idJst);
            jst.open();
            // Decides between the two statements, so that a JST already in JSTDOP does not get a
            // second row. With a count of 0 the row is inserted; with 1 only OBSLUG is set and the
            // other columns keep their values.
            const bool jest = jst.fields(0).asInteger() > 0;
            db::Query zapis(nullptr, baza);
            zapis.setSql(jest ? QStringLiteral("UPDATE JSTDOP SET OBSLUG='T' WHERE ID_JST=:ID_JST")
                              : QStringLiteral("INSERT INTO JSTDOP (ID_JST, OBSLUG) VALUES (:ID_JST, 'T')"));
            zapis.paramByName(QStringLiteral("ID_JST")).setAsInteger(idJst);
            zapis.execSQL();
            // The data asked for next are asked for at every start until they
            // are stored (a program ended in their window loses nothing of this).
            if (chkDodatkoweDane->isChecked())
                dmMainJB::OznaczDaneInstalacjiDoWpisania(*baza);
            // Comes last, after the mark for the additional data, so that a failure in any step
            // above leads to the rollback.
            baza->commit();
        } catch (...) {
            // The rollback has its own try so that its failure cannot replace the first error,
            // which is the one thrown on below.
            try {
                baza->rollback();
            } catch (...) {
                // The failure raised below is told; a failed rollback leaves the transaction to the engine.
            }
            throw;
        }
        // Closed and opened again so that the parameters held in memory show the row just stored.
        s.rxqrParams->close();
        s.rxqrParams->open();
        return true;
    } catch (...) {
        ZDutils::ObsluzBlad(QStringLiteral("TfrmStartWiz.wzrdStartButtonNextClick"),
                            QStringLiteral("Nie udało się zapisać danych JST - odbiorcy sprawozdań."), true, QString(), false);
        return false;
    }
}

// Nothing has to be undone, since the database is written to only in zapisz; PierwszeUruchomienie
// then returns false.
void TfrmStartWiz::btnCancelClick()
{
    reject();
}
