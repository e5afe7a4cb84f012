/*
 * Shows the verification summary as a dialog with one tab per statement type, where all the grids
 * read one result table through one data source. Changing the tab changes the table's filter, so
 * the rows, the current row and the name search follow the tab's type. The table belongs to the
 * data object passed in, which must outlive the window. The two action buttons work on that shared
 * table and then return the focus to the shown grid.
 */
#include "reports/framework/bilans/WeryfikacjaBilansowZestaw.h"

#include "core/ZDutils/Komunikat.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/dbui/DataGrid.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/bilans/WeryfikacjaBilansowWydruk.h"
#include "reports/framework/bilans/WeryfikacjaBilansowZestawDM.h"
#include "reports/framework/weryfikacja/InpBledyJB.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The shown columns: field and title.
const QList<QPair<QString, QString>> &kolumny()
{
    // Decides which fields are visible and how they are titled; the constructor does not reorder
    // the fields by it. The name search and the width calculation both take grid column 0 to be
    // the unit's name.
    static const QList<QPair<QString, QString>> k = {
        {QStringLiteral("NAZWA"), QStringLiteral("Nazwa jednostki")},
        {QStringLiteral("REGONpelny"), QStringLiteral("REGON")},
        {QStringLiteral("ID_JB"), QStringLiteral("Identyf.")},
        {QStringLiteral("TYP_JB"), QStringLiteral("Typ")},
        {QStringLiteral("NAZWAS"), QStringLiteral("Wykaz aktualnych sprawozdań")},
        {QStringLiteral("COUNTB"), QStringLiteral("Błędy")},
        {QStringLiteral("COUNTI"), QStringLiteral("Kryt.")},
        {QStringLiteral("COUNTO"), QStringLiteral("Ostrz.")},
        {QStringLiteral("STAN"), QStringLiteral("Stan")},
    };
    return k;
}

const QString kListaBledow = QStringLiteral("Lista błędów w wybranym sprawozdaniu");

} // namespace

// Takes the blank with the smallest distance from the middle; on a tie the strict comparison keeps
// the earlier one. "Lista błędów w wybranym sprawozdaniu" has 36 characters, so the middle is 18,
// and its blanks at 5, 12, 14 and 23 lie 13, 6, 4 and 5 away: the text splits at 14, after "w".
// That blank is replaced by the line break, and a text without blanks comes back unchanged.
QString TfmWeryfikacjaBilansowZestaw::PodzielNaDwieLinie(const QString &tekst)
{
    const int srodek = int(tekst.size()) / 2;
    int najblizszy = -1;
    for (int i = 0; i < tekst.size(); ++i)
        if (tekst.at(i) == QLatin1Char(' ') && (najblizszy < 0 || qAbs(i - srodek) < qAbs(najblizszy - srodek)))
            najblizszy = i;
    if (najblizszy < 0)
        return tekst;
    return tekst.left(najblizszy) + QLatin1Char('\n') + tekst.mid(najblizszy + 1);
}

TfmWeryfikacjaBilansowZestaw::TfmWeryfikacjaBilansowZestaw(TdmWeryfikacjaBilansowZestaw &dane, const QString &rokPelny,
                                                           const QString &okresTekst, QWidget *parent)
    : QDialog(parent), m_dane(dane)
{
    setWindowTitle(QStringLiteral("Zestawienie weryfikacji błędów sprawozdań od jednostek"));
    auto *uklad = new QVBoxLayout(this);

    auto *gora = new QHBoxLayout;
    gora->addStretch();
    auto poleTylkoDoOdczytu = [this](const QString &t) {
        auto *e = new QLineEdit(t, this);
        e->setReadOnly(true);
        return e;
    };
    gora->addWidget(new QLabel(QStringLiteral("Rok:"), this));
    gora->addWidget(poleTylkoDoOdczytu(rokPelny));
    gora->addWidget(new QLabel(QStringLiteral("Okres:"), this));
    gora->addWidget(poleTylkoDoOdczytu(okresTekst));
    gora->addStretch();
    uklad->addLayout(gora);

    // Visibility and titles are set on the fields that exist now, so the result must have been
    // opened before the window is built. OtworzWynik clears the fields and adds new ones, and
    // these settings are not repeated after that.
    db::DataSet &wynik = m_dane.Wynik();
    for (int i = 0; i < wynik.fieldCount(); ++i)
        wynik.fields(i).setVisible(false);
    for (const auto &k : kolumny())
        if (db::Field *f = wynik.findField(k.first)) {
            f->setVisible(true);
            f->setDisplayLabel(k.second);
        }
    // One source serves all the grids, so there is a single current row; the row of each tab has
    // to be remembered separately in m_zakladkiWierszy.
    m_zrodlo = new db::DataSource(this, &wynik);

    m_zakladki = new QTabWidget(this);
    for (const QString &typ : TdmWeryfikacjaBilansowZestaw::Typy()) {
        const QString t = TypySprawozdan::Opis(typ)->zestawienieWeryfikacji.zakladka;
        auto *siatka = new db::DataGrid(m_zrodlo, m_zakladki);
        siatka->setReadOnly(true);
        // A click on the unit name's title searches by name.
        connect(siatka->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, siatka](int kolumna) {
            if (kolumna == 0)
                pokazSzukanie(siatka);
        });
        m_siatki << siatka;
        m_zakladki->addTab(siatka, t);
    }
    uklad->addWidget(m_zakladki, 1);

    auto *dol = new QHBoxLayout;
    m_lista = new QPushButton(PodzielNaDwieLinie(kListaBledow), this);
    m_podglad = new QPushButton(QStringLiteral("&Podgląd wydruku"), this);
    auto *zamknij = new QPushButton(QStringLiteral("&Zamknij"), this);
    dol->addWidget(m_lista);
    dol->addWidget(m_podglad);
    dol->addStretch();
    dol->addWidget(zamknij);
    uklad->addLayout(dol);

    connect(m_lista, &QPushButton::clicked, this, &TfmWeryfikacjaBilansowZestaw::ListaBledow);
    connect(m_podglad, &QPushButton::clicked, this, &TfmWeryfikacjaBilansowZestaw::PodgladWydruku);
    connect(zamknij, &QPushButton::clicked, this, &QDialog::accept);
    // QTabWidget emits currentChanged already when its first tab is added, so the slot is
    // connected only after the tabs exist. The filter of tab 0 is therefore set directly here, in
    // agreement with the initial m_biezaca of 0.
    m_dane.UstawFiltr(TdmWeryfikacjaBilansowZestaw::Typy().value(0));
    connect(m_zakladki, &QTabWidget::currentChanged, this, &TfmWeryfikacjaBilansowZestaw::zakladkaZmieniona);
    if (!m_siatki.isEmpty())
        m_siatki.first()->applyFieldWidths();
    resize(900, 520);
}

bool TfmWeryfikacjaBilansowZestaw::SzukajJednostki(const QString &poczatekNazwy)
{
    db::DataSet &wynik = m_dane.Wynik();
    // An empty text is refused, so clearing the search edit leaves the current row where it is.
    if (!wynik.active() || poczatekNazwy.isEmpty())
        return false;
    return wynik.locate(QStringLiteral("NAZWA"), poczatekNazwy, db::loCaseInsensitive | db::loPartialKey);
}

void TfmWeryfikacjaBilansowZestaw::pokazSzukanie(db::DataGrid *siatka)
{
    // The edit is created at the first search and reused by all the tabs. It is a child of the
    // dialog, not of a grid, and is laid over the title of the name column.
    if (!m_szukaj) {
        m_szukaj = new QLineEdit(this);
        m_szukaj->installEventFilter(this);
        connect(m_szukaj, &QLineEdit::textChanged, this, [this](const QString &t) { SzukajJednostki(t); });
        connect(m_szukaj, &QLineEdit::editingFinished, this, &TfmWeryfikacjaBilansowZestaw::ukryjSzukanie);
    }
    const db::Field *nazwa = m_dane.Wynik().findField(QStringLiteral("NAZWA"));
    // Typing is limited to the length of the name field; without a known size the limit is 32767,
    // the default of QLineEdit.
    m_szukaj->setMaxLength(nazwa && nazwa->size() > 0 ? nazwa->size() : 32767);
    QHeaderView *naglowek = siatka->horizontalHeader();
    // The section's position is relative to the header, so it is converted to dialog coordinates,
    // the ones the edit's geometry uses.
    const QPoint lewyGorny = naglowek->mapTo(this, QPoint(naglowek->sectionViewportPosition(0), 0));
    m_szukaj->setGeometry(QRect(lewyGorny, QSize(naglowek->sectionSize(0), naglowek->height())));
    m_szukaj->clear();
    m_szukaj->show();
    m_szukaj->raise();
    m_szukaj->setFocus();
}

void TfmWeryfikacjaBilansowZestaw::ukryjSzukanie()
{
    // Makes a second call do nothing: hiding the edit takes its focus away, which can signal the
    // end of editing and lead here again.
    if (!m_szukaj || !m_szukaj->isVisible())
        return;
    m_szukaj->hide();
    if (db::DataGrid *s = m_siatki.value(m_zakladki->currentIndex()))
        s->setFocus();
}

bool TfmWeryfikacjaBilansowZestaw::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_szukaj && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        // These keys are consumed. Passed on, Escape would close the whole dialog and Enter could
        // press one of its buttons.
        if (k == Qt::Key_Escape || k == Qt::Key_Return || k == Qt::Key_Enter) {
            ukryjSzukanie();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TfmWeryfikacjaBilansowZestaw::rozmiescKolumny()
{
    db::DataGrid *biezaca = m_siatki.value(m_zakladki->currentIndex());
    if (!biezaca || !biezaca->model() || biezaca->model()->columnCount() == 0)
        return;
    // The unit's name takes what the other columns leave, at least 364 pixels.
    int inne = 0;
    for (int c = 1; c < biezaca->model()->columnCount(); ++c)
        inne += biezaca->columnWidth(c);
    // With a viewport of 1000 and the other columns taking 500, the name gets 1000 - 500 - 56 =
    // 444; with a viewport of 900 the result of 344 is raised to 364.
    biezaca->setColumnWidth(0, qMax(364, biezaca->viewport()->width() - inne - 56));
    // The other tabs take over the same widths, so the columns do not jump when the tab changes.
    // The loop stops at the smaller of the two column counts.
    for (db::DataGrid *s : std::as_const(m_siatki))
        if (s != biezaca && s->model())
            for (int c = 0; c < biezaca->model()->columnCount() && c < s->model()->columnCount(); ++c)
                s->setColumnWidth(c, biezaca->columnWidth(c));
}

void TfmWeryfikacjaBilansowZestaw::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_dane.Wynik().active())
        m_dane.Wynik().first();
    if (db::DataGrid *s = m_siatki.value(m_zakladki->currentIndex()))
        s->setFocus();
    rozmiescKolumny();
}

void TfmWeryfikacjaBilansowZestaw::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    rozmiescKolumny();
}

void TfmWeryfikacjaBilansowZestaw::UstawZakladke(int i)
{
    // Selecting the tab that is already current changes nothing, so its current row stays.
    if (m_zakladki->currentIndex() != i)
        m_zakladki->setCurrentIndex(i);   // emits currentChanged
}

void TfmWeryfikacjaBilansowZestaw::zakladkaZmieniona(int i)
{
    db::DataSet &wynik = m_dane.Wynik();
    // The tab widget already shows the new tab, but the filter and the current row still belong to
    // the old one. The row must be saved under the old index before UstawFiltr, which moves to the
    // first row.
    if (wynik.active() && !wynik.isEmpty())
        m_zakladkiWierszy.insert(m_biezaca, wynik.getBookmark());
    m_biezaca = i;
    if (!m_dane.UstawFiltr(TdmWeryfikacjaBilansowZestaw::Typy().value(i)))
        return;
    const auto z = m_zakladkiWierszy.constFind(i);
    // A tab visited before returns to its kept row while the bookmark is still valid; otherwise
    // the list starts at its first row.
    if (z != m_zakladkiWierszy.constEnd() && wynik.bookmarkValid(*z))
        wynik.gotoBookmark(*z);
    else if (wynik.active())
        wynik.first();
    if (db::DataGrid *s = m_siatki.value(i))
        s->setFocus();
    rozmiescKolumny();
}

void TfmWeryfikacjaBilansowZestaw::ListaBledow()
{
    db::DataSet &wynik = m_dane.Wynik();
    // Three cases: no rows at all, a row that stands for a missing statement (WERSJA -1) and so
    // has no error list, and a delivered statement, whose list is opened by its type and IDSPRAW.
    if (!wynik.active() || wynik.isEmpty()) {
        ZDutils::KomunikatX(QStringLiteral("Brak sprawozdań brakujących lub z błędami."), 0x14);
    } else if (wynik.fieldByName(QStringLiteral("WERSJA")).asInteger() == -1) {
        ZDutils::KomunikatX(kListaBledow + QStringLiteral(" - brak sprawozdania."), 0x14);
    } else {
        InpBledyJB::PokazListeBledow(wynik.fieldByName(QStringLiteral("TYPSPR")).asString().trimmed(), 1,
                                     wynik.fieldByName(QStringLiteral("IDSPRAW")).asInteger(), true);
    }
    if (db::DataGrid *s = m_siatki.value(m_zakladki->currentIndex()))
        s->setFocus();
}

void TfmWeryfikacjaBilansowZestaw::PodgladWydruku()
{
    db::DataSet &wynik = m_dane.Wynik();
    // This check of the shown table only decides whether the preview starts; the print data is
    // queried afresh.
    if (!wynik.active() || wynik.isEmpty())
        ZDutils::KomunikatX(QStringLiteral("Brak sprawozdań brakujących lub z błędami."), 0x14);
    else
        WeryfikacjaBilansowZestawDM::WeryfikacjaBilansowPodgladWydruku(m_dane);
    if (db::DataGrid *s = m_siatki.value(m_zakladki->currentIndex()))
        s->setFocus();
}
