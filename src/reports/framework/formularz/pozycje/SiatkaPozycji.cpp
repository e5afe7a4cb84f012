/*
 * Shows one part of a report as a grid for typing amounts, with a painted column header above and
 * the name of the current position below. Keys, focus and clicks are caught in eventFilter and
 * passed to the controller m_sterownik, which moves the cursor; Synchronizuj then brings the grid
 * to the controller's row and column. m_sumy, renewed by OdswiezSumy, decides together with the
 * column list which cells are computed, and painting, editors and Tab go by it. The grid is sized
 * to its whole content, and Przewijanie around it does the scrolling.
 */
#include "reports/framework/formularz/pozycje/SiatkaPozycji.h"

#include "reports/framework/formularz/NakladkaDelegata.h"
#include "reports/framework/formularz/WidokSiatki.h"
#include "reports/framework/formularz/uWydrukUtils.h"
#include "platform/db/DataSource.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "platform/dbui/FieldBinder.h"
#include "platform/ui/DialogService.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The background of the columns and rows that are never typed into.
const QColor kJasnozolty(255, 255, 128);
constexpr int kWysokoscWiersza = 17;
constexpr int kWierszSiatki = 18;   // a row and its line

// Turns CR LF pairs into plain line feeds and trims each line, so "działające\r\n na rzecz"
// becomes two lines with no space before the second. The number of lines stays the same, and
// wysokoscNapisow relies on it for the height.
QString wiersze(const QString &napis)
{
    QStringList linie = QString(napis).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    for (QString &l : linie)
        l = l.trimmed();
    return linie.join(QLatin1Char('\n'));
}

// The look of the cells (SiatkaPozycji::WygladKomorki) in front of the grid's delegate.
class WyroznieniePozycji : public NakladkaDelegata {
public:
    WyroznieniePozycji(db::DataGrid *siatka, const SiatkaPozycji &formularz) : NakladkaDelegata(siatka), m_formularz(formularz)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const SiatkaPozycji::Wyglad w = m_formularz.WygladKomorki(index.row(), index.column());
        QStyleOptionViewItem opcja = option;
        // Filled before the delegate draws, so the text lies on top. A selected cell gets no fill
        // and keeps the look of the selection.
        if (w.tlo && !option.state.testFlag(QStyle::State_Selected))
            painter->fillRect(option.rect, kJasnozolty);
        opcja.font.setUnderline(w.podkreslona);
        malujWlasnie(painter, opcja, index);
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Totals and sum rows are computed, never typed.
        if (!m_formularz.WygladKomorki(index.row(), index.column()).edytowalna)
            return nullptr;
        return NakladkaDelegata::createEditor(parent, option, index);
    }

private:
    const SiatkaPozycji &m_formularz;
};

} // namespace

SiatkaPozycji::SiatkaPozycji(db::DataSource *zrodlo, QVector<KolumnaPozycji> kolumny, QWidget *rodzic)
    : QWidget(rodzic), m_kolumny(std::move(kolumny))
{
    // Called anew for each typed character in klawisz, so it gives the settings in force at that
    // moment.
    kontekst = [] { return uWydrukUtils::KontekstBiezacegoSprawozdania(uWydrukUtils::Dziesietne(false)); };
    auto *uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);

    Siatka = new db::DataGrid(zrodlo);
    Siatka->horizontalHeader()->hide();
    Siatka->verticalHeader()->hide();
    Siatka->verticalHeader()->setDefaultSectionSize(kWysokoscWiersza);
    Siatka->verticalHeader()->setMinimumSectionSize(kWysokoscWiersza);
    Siatka->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Siatka->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Siatka->setSelectionMode(QAbstractItemView::SingleSelection);
    Siatka->setShowGrid(true);
    // Has to come before the controller is made: UkladSiatki::zSiatki then gets the grid with its
    // columns already hidden and ordered.
    ustawKolumny();
    new WyroznieniePozycji(Siatka, *this);
    // Tab passes over the totals and the sum rows, which take no typing.
    Siatka->takesTyping = [this](const QModelIndex &i) { return WygladKomorki(i.row(), i.column()).edytowalna; };

    Przewijanie = new QScrollArea(this);
    Przewijanie->setWidget(Siatka);
    Przewijanie->setWidgetResizable(false);
    Naglowek = new NaglowekPozycji(*this);
    Nazwa = new QLineEdit(this);
    Nazwa->setReadOnly(true);
    Nazwa->setFocusPolicy(Qt::NoFocus);
    auto *binder = new db::FieldBinder(zrodlo, this);
    binder->bind(Nazwa, QStringLiteral("NAZWA"));
    // The name is read from its beginning.
    connect(Nazwa, &QLineEdit::textChanged, Nazwa, [this] { Nazwa->setCursorPosition(0); });
    uklad->addWidget(Naglowek);
    uklad->addWidget(Przewijanie, 1);
    uklad->addWidget(Nazwa);
    // The header paints its columns from the grid's position, so each sideways scroll has to
    // repaint it.
    connect(Przewijanie->horizontalScrollBar(), &QScrollBar::valueChanged, Naglowek, qOverload<>(&QWidget::update));

    QStringList tylkoDoOdczytu;
    for (const KolumnaPozycji &k : std::as_const(m_kolumny))
        if (k.tylkoDoOdczytu)
            tylkoDoOdczytu << k.pole;
    m_sterownik = std::make_unique<SterownikPozycji>(UkladSiatki::zSiatki(*Siatka), tylkoDoOdczytu);
    m_sterownik->sumy = [this] { return m_sumy; };
    // A message of a key is told from the event loop, never inside the key's handling.
    m_sterownik->powiedz = [this](const QString &tekst) {
        QMetaObject::invokeMethod(
            this, [tekst] { ui::dialogs().messageDialog(ui::DialogKind::Information, tekst, ui::Button::Ok); },
            Qt::QueuedConnection);
    };

    // Focus and keys arrive at the grid, mouse events at its viewport, so both are watched.
    Siatka->installEventFilter(this);
    Siatka->viewport()->installEventFilter(this);
    if (zrodlo)
        connect(zrodlo, &db::DataSource::dataSetChanged, this, [this] {
            OdswiezSumy();
            DopasujWysokosc();
        });
    DopasujWysokosc();
}

SiatkaPozycji::~SiatkaPozycji()
{
    // The module outlives the form: its fields are left with their own names.
    const db::DataSetModel *model = Siatka->dataModel();
    // Undoes the labels that ustawKolumny wrote to the fields. Siatka can still be used here, as
    // QWidget deletes its children only after this body has run.
    for (int k = 0; model && k < model->columnCount(); ++k)
        if (db::Field *f = model->field(k))
            f->setDisplayLabel(QString());
}

void SiatkaPozycji::ustawKolumny()
{
    db::DataSetModel *model = Siatka->dataModel();
    if (!model)
        return;
    QHeaderView *naglowek = Siatka->horizontalHeader();
    for (int k = 0; k < model->columnCount(); ++k) {
        const db::Field *f = model->field(k);
        bool widoczna = false;
        for (const KolumnaPozycji &kol : std::as_const(m_kolumny))
            widoczna = widoczna || (f && f->fieldName().compare(kol.pole, Qt::CaseInsensitive) == 0);
        Siatka->setColumnHidden(k, !widoczna);
    }
    // The columns in the form's order, the symbol narrow; a refused amount
    // names its column as the header shows it.
    for (int i = 0; i < m_kolumny.size(); ++i)
        for (int k = 0; k < model->columnCount(); ++k)
            if (db::Field *f = model->field(k); f && f->fieldName().compare(m_kolumny.at(i).pole, Qt::CaseInsensitive) == 0) {
                // Columns are placed from left to right: when column i is moved, those before it
                // already stand in their places and do not shift.
                naglowek->moveSection(naglowek->visualIndex(k), i);
                Siatka->setColumnWidth(k, i == 0 ? 48 : 96);
                const KolumnaPozycji &kol = m_kolumny.at(i);
                const QString napis = wiersze(kol.napis).replace(QLatin1Char('\n'), QLatin1Char(' '));
                // Line breaks become spaces and the number counts from 1. With the group "X" the
                // fourth sector column is labelled "X, sektor finansów publicznych ogółem (kol
                // 5+6+7+8) (kol. 4)".
                f->setDisplayLabel((kol.grupa.trimmed().isEmpty() ? QString() : kol.grupa.trimmed() + QStringLiteral(", "))
                                   + napis + QStringLiteral(" (kol. %1)").arg(i + 1));
            }
}

void SiatkaPozycji::UstawSumy(std::function<drzewo::SumyDrzewa()> sumy)
{
    m_zrodloSum = std::move(sumy);
    OdswiezSumy();
}

void SiatkaPozycji::OdswiezSumy()
{
    // The result is kept because WygladKomorki needs it for each painted cell. Without a source it
    // is an empty SumyDrzewa. The repaint is needed because other rows may now be the yellow ones.
    m_sumy = m_zrodloSum ? m_zrodloSum() : drzewo::SumyDrzewa();
    Siatka->viewport()->update();
}

void SiatkaPozycji::UstawTylkoDoOdczytu(bool tylkoDoOdczytu)
{
    Siatka->setReadOnly(tylkoDoOdczytu);
}

void SiatkaPozycji::DopasujWysokosc()
{
    const db::DataSet *d = m_sterownik ? m_sterownik->dane() : nullptr;
    const int wierszy = d && d->active() ? d->recordCount() : 0;
    int szerokosc = 2 * Siatka->frameWidth();
    for (int k = 0; Siatka->model() && k < Siatka->model()->columnCount(); ++k)
        if (!Siatka->isColumnHidden(k))
            szerokosc += Siatka->columnWidth(k);
    // Ten rows give 10 * 18 = 180 pixels plus the frame; an empty or closed data set still gets
    // the height of one row. With the widths from ustawKolumny the seventeen sector columns take
    // 48 + 16 * 96 = 1584 pixels.
    Siatka->setFixedSize(szerokosc, qMax(wierszy, 1) * kWierszSiatki + 2 * Siatka->frameWidth());
}

QString SiatkaPozycji::PoleBiezace() const
{
    return m_sterownik->Kolumny().pole();
}

SiatkaPozycji::Wyglad SiatkaPozycji::WygladKomorki(int wiersz, int kolumnaModelu) const
{
    Wyglad w;
    const db::DataSetModel *model = Siatka->dataModel();
    const db::DataSet *d = model ? model->dataSet() : nullptr;
    const db::Field *f = model ? model->field(kolumnaModelu) : nullptr;
    if (!d || !d->active() || !f || wiersz < 0 || wiersz >= d->recordCount())
        return w;
    const bool suma = m_sumy.JestSumaWiersza(*d, wiersz);
    bool kolumnaObliczana = false;
    for (const KolumnaPozycji &k : m_kolumny)
        kolumnaObliczana = kolumnaObliczana || (k.tylkoDoOdczytu && f->fieldName().compare(k.pole, Qt::CaseInsensitive) == 0);
    // A sum row or a read-only column is enough to close the cell to typing, and such a cell is
    // also the yellow one.
    w.tlo = suma || kolumnaObliczana;
    w.edytowalna = !w.tlo;
    // A sum row whose PARENT is 0 or null stands at the top of the tree; the underline sets it
    // apart from the sums below it.
    if (suma && podkreslGlowne)
        if (const db::Field *rodzic = d->findField(QStringLiteral("PARENT")))
            w.podkreslona = d->rowValue(wiersz, rodzic->index()).toInt() == 0;
    return w;
}

void SiatkaPozycji::Synchronizuj()
{
    if (!Siatka->model())
        return;
    const db::DataSet *d = m_sterownik->dane();
    // recNo counts from 1 and the model from 0, so record 5 is row 4. A recNo of 0 and a negative
    // column are both raised to 0.
    const int wiersz = d && d->active() ? qMax(d->recNo() - 1, 0) : 0;
    const QModelIndex i = Siatka->model()->index(wiersz, qMax(m_sterownik->kolumna(), 0));
    Siatka->setCurrentIndex(i);
    // The current cell in view: the scroll box scrolls, not the grid.
    const QRect r = Siatka->visualRect(i);
    // ensureVisible takes a point and margins: the cell's centre with half its size and 2 pixels
    // more brings the whole cell into view.
    if (r.isValid()) {
        const QPoint srodek = Siatka->viewport()->mapTo(Siatka, r.center());
        Przewijanie->ensureVisible(srodek.x(), srodek.y(), r.width() / 2 + 2, r.height() / 2 + 2);
    }
}

void SiatkaPozycji::NaPoczatek()
{
    m_sterownik->NaPoczatek();
    Synchronizuj();
}

bool SiatkaPozycji::klawisz(QObject *obiekt, QKeyEvent *k)
{
    // The method serves the grid and its open cell editors, and `obiekt` tells which one the key
    // came from. Returning true uses the key up; false lets that widget handle it.
    const bool edytor = obiekt != Siatka;
    // Keys of the numeric pad carry KeypadModifier; left in, it would make an arrow pressed there
    // count as modified.
    const Qt::KeyboardModifiers mod = k->modifiers() & ~Qt::KeypadModifier;
    // The moves below go this way: the open editor hands over its text, the controller moves, the
    // grid follows. When commitEditor refuses the amount, the key is still used up, so the cursor
    // stays in that cell.
    auto ruch = [&](const std::function<void()> &f) {
        if (edytor && !Siatka->commitEditor())
            return true;
        f();
        Synchronizuj();
        return true;
    };
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return ruch([this] { m_sterownik->Enter(); });
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        // As in any grid: on to the next cell that takes typing, over the
        // row's end; past the grid's last cell the keyboard leaves the grid.
        if (edytor && !Siatka->commitEditor())
            return true;
        const QModelIndex dalej = Siatka->nextTypedCell(Siatka->currentIndex(), k->key() == Qt::Key_Tab);
        if (dalej.isValid())
            return ruch([this, dalej] { m_sterownik->DoKomorki(dalej.row(), dalej.column()); });
        // Leaving the grid saves the row first; if that does not succeed, the key is used up and
        // the keyboard stays.
        if (!m_sterownik->Zapisz())
            return true;
        if (!edytor)
            return false;   // the grid hands the keyboard on
        // A Tab from an editor is sent once more, to the grid. It comes back through eventFilter
        // with the grid as its object, takes the branch above and so reaches the grid's own
        // handling.
        QKeyEvent dalejSiatka(k->type(), k->key(), k->modifiers());
        QCoreApplication::sendEvent(Siatka, &dalejSiatka);
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (mod != Qt::NoModifier)
            return false;
        return ruch([this, k] { m_sterownik->Klawisz(k->key()); });
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        // In an open cell editor they move within its text.
        if (edytor || mod != Qt::NoModifier)
            return false;
        return ruch([this, k] { m_sterownik->Klawisz(k->key()); });
    case Qt::Key_Insert:
        // True swallows Insert here and Ctrl+Delete below before the grid can act on them; a plain
        // Delete goes on.
        return mod == Qt::NoModifier;   // rows are the dictionary's: none is added
    case Qt::Key_Delete:
        return mod == Qt::ControlModifier;   // nor deleted
    default:
        break;
    }
    const QString tekst = k->text();
    // Keys without a single printable character, such as Backspace (code 8) or Escape (27), are
    // left to the grid or the editor.
    if (tekst.size() != 1 || tekst.at(0).unicode() < 32)
        return false;
    // In a sum row the character is swallowed for an editor too, but only typing at the grid
    // itself is answered with refuseTyping.
    if (m_sterownik->WierszSumy()) {
        // A sum is computed, never typed: told so.
        if (obiekt == Siatka)
            Siatka->refuseTyping(Siatka->currentIndex());
        return true;
    }
    const db::Field *pole = m_sterownik->Kolumny().uklad().pole(m_sterownik->kolumna());
    const KolumnaFiltra kolumna{PoleBiezace(), pole ? pole->dataType() : db::FieldType::String, false};
    return WidokSiatki::ZastosujFiltr(
        obiekt, *k,
        FiltrKlawiszy::Siatka(tekst.at(0), kolumna, kontekst()));
}

bool SiatkaPozycji::eventFilter(QObject *obiekt, QEvent *zdarzenie)
{
    if (WidokSiatki::FiltrujEdytory(*Siatka, this, obiekt, zdarzenie))
        return false;
    // The controller chooses the cell on entry; false then lets the grid take the focus event as
    // usual.
    if (obiekt == Siatka && zdarzenie->type() == QEvent::FocusIn) {
        m_sterownik->Wejscie();
        Synchronizuj();
        return false;
    }
    if (obiekt == Siatka->viewport() && zdarzenie->type() == QEvent::MouseButtonRelease) {
        // A click: the grid has made the cell current; the controller decides where the cursor stays.
        if (Siatka->currentIndex().isValid())
            m_sterownik->Klikniecie(Siatka->currentIndex().column(), klikniecieZaSumy);
        Synchronizuj();
        return false;
    }
    // Keys seen at the viewport are let go, so klawisz gets only those of the grid and its
    // editors. The cast below relies on this test of the type.
    if (zdarzenie->type() != QEvent::KeyPress || obiekt == Siatka->viewport())
        return false;
    return klawisz(obiekt, static_cast<QKeyEvent *>(zdarzenie));
}

// ---- the header block -------------------------------------------------------------------------------

NaglowekPozycji::NaglowekPozycji(SiatkaPozycji &siatka) : QWidget(&siatka), m_siatka(siatka)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The captions are long: a size smaller than the grid's.
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    setFont(f);
}

int NaglowekPozycji::wysokoscGrupy() const
{
    // One grouped column is enough to reserve the strip over the whole header. Without any the
    // height is 0 and the captions start at the top.
    for (const KolumnaPozycji &k : m_siatka.Kolumny())
        if (!k.grupa.isEmpty())
            return fontMetrics().lineSpacing() + 6;
    return 0;
}

int NaglowekPozycji::wysokoscNapisow() const
{
    int linii = 1;
    // Starts at 1, as the first caption is written upwards and needs no lines. The tallest of the
    // others decides: the six lines of KD in the sector columns give 6 * lineSpacing + 6.
    for (int i = 1; i < m_siatka.Kolumny().size(); ++i)
        linii = qMax(linii, int(wiersze(m_siatka.Kolumny().at(i).napis).count(QLatin1Char('\n'))) + 1);
    return linii * fontMetrics().lineSpacing() + 6;
}

QSize NaglowekPozycji::sizeHint() const
{
    // Three strips from the top: groups, captions, column numbers. paintEvent gives the numbers
    // whatever height the first two leave.
    return {m_siatka.Siatka->width(), wysokoscGrupy() + wysokoscNapisow() + fontMetrics().lineSpacing() + 4};
}

void NaglowekPozycji::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    const db::DataGrid *siatka = m_siatka.Siatka;
    const db::DataSetModel *model = siatka->dataModel();
    if (!model)
        return;
    // The left edge of each column here, as the scroll box shows the grid.
    auto kolumna = [&](const QString &pole, int &x, int &w) {
        for (int k = 0; k < model->columnCount(); ++k)
            if (const db::Field *f = model->field(k); f && f->fieldName().compare(pole, Qt::CaseInsensitive) == 0) {
                // Goes from the grid's viewport over the form to the header's own coordinates, so
                // the offset of the scroll box is already in x and the caption stays over its
                // column.
                const QPoint punkt = siatka->viewport()->mapTo(&m_siatka, QPoint(siatka->columnViewportPosition(k), 0));
                x = mapFrom(&m_siatka, punkt).x();
                w = siatka->columnWidth(k);
                return true;
            }
        return false;
    };
    const int hGrupy = wysokoscGrupy();
    const int hNapisow = wysokoscNapisow();
    const int hNumeru = height() - hGrupy - hNapisow;
    // The part of the grid now in view. Without clipping to it, columns scrolled out of the box
    // would be painted beside it.
    const QRect widoczne = QRect(mapFrom(&m_siatka, m_siatka.Przewijanie->viewport()->mapTo(&m_siatka, QPoint(0, 0))),
                                 m_siatka.Przewijanie->viewport()->size());
    p.setClipRect(QRect(widoczne.left(), 0, widoczne.width(), height()));
    p.setPen(palette().color(QPalette::WindowText));
    const QVector<KolumnaPozycji> &kolumny = m_siatka.Kolumny();
    for (int i = 0; i < kolumny.size(); ++i) {
        int x = 0, w = 0;
        if (!kolumna(kolumny.at(i).pole, x, w))
            continue;
        const bool wGrupie = !kolumny.at(i).grupa.isEmpty();
        const QRect napis(x, wGrupie ? hGrupy : 0, w, wGrupie ? hNapisow : hGrupy + hNapisow);
        p.drawRect(napis.adjusted(0, 0, -1, -1));
        if (i == 0) {
            // Written upwards, smaller when the block is low.
            p.save();
            const QString tekst = wiersze(kolumny.at(i).napis);
            const int dlugosc = p.fontMetrics().horizontalAdvance(tekst);
            // A caption 120 pixels long in a cell 84 high gets 80 / 120 of its font size, but no
            // less than 4 points.
            if (dlugosc > napis.height() - 4 && dlugosc > 0) {
                QFont f = p.font();
                f.setPointSizeF(qMax(4.0, f.pointSizeF() * (napis.height() - 4) / dlugosc));
                p.setFont(f);
            }
            // The origin moves to the bottom middle of the cell. After the turn by -90 degrees x
            // runs upwards and y to the right, so the text's rectangle is as long as the cell is
            // high.
            p.translate(napis.left() + napis.width() / 2, napis.bottom());
            p.rotate(-90);
            p.drawText(QRect(2, -napis.width() / 2, napis.height() - 4, napis.width()), Qt::AlignCenter, tekst);
            p.restore();
        } else {
            p.drawText(napis.adjusted(2, 2, -2, -2), Qt::AlignCenter, wiersze(kolumny.at(i).napis));
        }
        const QRect numer(x, hGrupy + hNapisow, w, hNumeru);
        p.drawRect(numer.adjusted(0, 0, -1, -1));
        p.drawText(numer, Qt::AlignCenter, QString::number(i + 1));
        // A spanning caption over the first column of its group.
        if (wGrupie && (i == 0 || kolumny.at(i - 1).grupa != kolumny.at(i).grupa)) {
            // The strip grows over neighbouring columns with the same caption only; the same
            // caption further on starts a strip of its own.
            int koniec = x + w;
            for (int j = i + 1; j < kolumny.size() && kolumny.at(j).grupa == kolumny.at(i).grupa; ++j) {
                int xj = 0, wj = 0;
                if (kolumna(kolumny.at(j).pole, xj, wj))
                    koniec = xj + wj;
            }
            const QRect grupa(x, 0, koniec - x, hGrupy);
            p.drawRect(grupa.adjusted(0, 0, -1, -1));
            p.drawText(grupa, Qt::AlignCenter, kolumny.at(i).grupa.trimmed());
        }
    }
}
