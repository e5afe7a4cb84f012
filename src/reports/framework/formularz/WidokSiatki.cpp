#include "reports/framework/formularz/WidokSiatki.h"

#include "platform/db/DataSet.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "reports/framework/formularz/uWydrukUtils.h"

#include <QAbstractItemModel>
#include <QChildEvent>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>

WidokSiatki::WidokSiatki(db::DataGrid *siatka, SterownikSiatki &sterownik)
    : QObject(siatka), m_siatka(siatka), m_sterownik(sterownik)
{
    kontekst = [] { return uWydrukUtils::KontekstBiezacegoSprawozdania(uWydrukUtils::Dziesietne(false)); };
    if (!siatka)
        return;
    siatka->installEventFilter(this);
    siatka->viewport()->installEventFilter(this);
    // A cell takes typing where the controller lets the cursor stand.
    siatka->takesTyping = [widok = QPointer<WidokSiatki>(this)](const QModelIndex &i) {
        if (!widok || !widok->m_siatka)
            return true;
        const db::DataSetModel *model = widok->m_siatka->dataModel();
        const db::Field *f = model ? model->field(i.column()) : nullptr;
        const QVector<KolumnaSiatki> &k = widok->m_sterownik.uklad().kolumny;
        for (int c = 0; f && c < k.size(); ++c)
            if (k[c].pole.compare(f->fieldName(), Qt::CaseInsensitive) == 0)
                return widok->m_sterownik.Dostepna(c);
        return false;
    };
    if (siatka->selectionModel())
        connect(siatka->selectionModel(), &QItemSelectionModel::currentChanged, this, &WidokSiatki::zmianaKomorki);
    // A record begun or dropped by code (the navigator, a check) resets the
    // model: the view's cell follows the controller's again, so that what is
    // typed next goes into the column the cursor stands in.
    if (siatka->model())
        connect(siatka->model(), &QAbstractItemModel::modelReset, this, &WidokSiatki::Synchronizuj);
    Synchronizuj();
}

void WidokSiatki::Synchronizuj()
{
    if (!m_siatka || !m_siatka->model())
        return;
    // The grid's row of the current record, the one being inserted included
    // (standing the grid on another row would post the new record).
    const db::DataSet *d = m_sterownik.uklad().dane;
    const db::DataSetModel *model = m_siatka->dataModel();
    const int wiersz = model ? qMax(model->currentRow(), 0) : d && d->active() ? qMax(d->recNo() - 1, 0) : 0;
    m_synchronizacja = true;
    m_siatka->setCurrentIndex(m_siatka->model()->index(wiersz, kolumnaSiatki(qMax(m_sterownik.kolumna(), 0))));
    m_synchronizacja = false;
}

// The controller's columns are the layout's; the grid's are its model's
// (the dataset's fields in their order): the two meet by field name.
int WidokSiatki::kolumnaSiatki(int kolumna) const
{
    const db::DataSetModel *model = m_siatka ? m_siatka->dataModel() : nullptr;
    const QVector<KolumnaSiatki> &k = m_sterownik.uklad().kolumny;
    if (!model || kolumna < 0 || kolumna >= k.size())
        return kolumna;
    const int c = model->columnOf(k[kolumna].pole);
    return c >= 0 ? c : kolumna;
}

int WidokSiatki::kolumnaUkladu(int kolumnaSiatki) const
{
    const db::DataSetModel *model = m_siatka ? m_siatka->dataModel() : nullptr;
    const db::Field *f = model ? model->field(kolumnaSiatki) : nullptr;
    if (!f)
        return kolumnaSiatki;
    const QVector<KolumnaSiatki> &k = m_sterownik.uklad().kolumny;
    for (int i = 0; i < k.size(); ++i)
        if (k[i].pole.compare(f->fieldName(), Qt::CaseInsensitive) == 0)
            return i;
    return kolumnaSiatki;
}

void WidokSiatki::zmianaKomorki(const QModelIndex &nowa, const QModelIndex &stara)
{
    if (m_synchronizacja || !nowa.isValid())
        return;
    // A click in the same row: the controller decides, once the view has
    // finished with the click (leaving the cell may ask the user, and what
    // the answer changes must not meet the view in the middle of its work).
    if (stara.isValid() && nowa.row() == stara.row() && kolumnaUkladu(nowa.column()) != m_sterownik.kolumna()
        && !m_ruchCzeka) {
        m_ruchCzeka = true;
        QMetaObject::invokeMethod(this, &WidokSiatki::ruchWidoku, Qt::QueuedConnection);
    }
}

void WidokSiatki::ruchWidoku()
{
    m_ruchCzeka = false;
    if (!m_siatka || !m_siatka->model())
        return;
    const QModelIndex i = m_siatka->currentIndex();
    if (i.isValid() && kolumnaUkladu(i.column()) != m_sterownik.kolumna())
        m_sterownik.doKolumny(kolumnaUkladu(i.column()));
    Synchronizuj();
}

bool WidokSiatki::znak(QObject *obiekt, QKeyEvent *k)
{
    const QString tekst = k->text();
    if (tekst.size() != 1 || tekst.at(0).unicode() < 32)
        return false;
    return ZastosujFiltr(obiekt, *k, m_sterownik.klawisz(tekst.at(0), kontekst ? kontekst() : KontekstFiltra{}, dopisywanie));
}

bool WidokSiatki::ZastosujFiltr(QObject *obiekt, const QKeyEvent &k, const WynikKlawisza &w)
{
    if (w.odrzucony)
        return true;
    if (k.text().size() == 1 && w.znak == k.text().at(0))
        return false;
    if (auto *e = qobject_cast<QLineEdit *>(obiekt)) {
        e->insert(QString(w.znak));
        return true;
    }
    QKeyEvent zamiana(QEvent::KeyPress, k.key(), k.modifiers(), QString(w.znak));
    QCoreApplication::sendEvent(obiekt, &zamiana);
    return true;
}

bool WidokSiatki::FiltrujEdytory(const db::DataGrid &siatka, QObject *filtr, QObject *obiekt, QEvent *zdarzenie)
{
    if (obiekt != siatka.viewport() || zdarzenie->type() != QEvent::ChildPolished)
        return false;
    // Cell editors are the viewport's children: their keys are filtered too.
    // A child is told of when it is polished (just before it shows): when it
    // is added it is not yet made, so it cannot be told from other widgets.
    if (auto *e = qobject_cast<QLineEdit *>(static_cast<QChildEvent *>(zdarzenie)->child()))
        e->installEventFilter(filtr);
    return true;
}

bool WidokSiatki::eventFilter(QObject *obiekt, QEvent *zdarzenie)
{
    if (!m_siatka)
        return false;
    if (FiltrujEdytory(*m_siatka, this, obiekt, zdarzenie))
        return false;
    if (zdarzenie->type() != QEvent::KeyPress)
        return false;
    auto *k = static_cast<QKeyEvent *>(zdarzenie);
    const bool edytor = obiekt != m_siatka;
    bool ruch = false;
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (edytor && !m_siatka->commitEditor())
            return true;
        m_sterownik.Enter(dopisywanie);
        ruch = true;
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        if (edytor && !m_siatka->commitEditor())
            return true;
        // Within the row Tab goes right, Shift+Tab left. Past the row's last
        // (first) cell the row ends as a move ends it (posted, and what sums
        // it followed at once), and the cursor goes on in the rows or the
        // keyboard leaves the grid: it never stays in the cell just keyed.
        const bool naprzod = k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier);
        if (naprzod ? !m_sterownik.wOstatniejKolumnie() : !m_sterownik.wPierwszejKolumnie()) {
            naprzod ? m_sterownik.wPrawo() : m_sterownik.wLewo();
            ruch = true;
            break;
        }
        if (m_sterownik.zaWierszem(naprzod) == SterownikSiatki::ZaWierszem::PozaSiatke) {
            Synchronizuj();
            m_siatka->leave(naprzod);
            return true;
        }
        ruch = true;
        break;
    }
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (edytor || k->modifiers() != Qt::NoModifier)
            return false;
        k->key() == Qt::Key_Right ? m_sterownik.wPrawo() : m_sterownik.wLewo();
        ruch = true;
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (edytor || k->modifiers() != Qt::NoModifier)
            return false;
        // Up on the first row moves nowhere, yet ends the row as a move does.
        if (k->key() == Qt::Key_Down)
            m_sterownik.wDol(dopisywanie);
        else if (m_sterownik.wPierwszymWierszu())
            m_sterownik.zapiszWiersz();
        else
            m_sterownik.wGore();
        ruch = true;
        break;
    default:
        return znak(obiekt, k);
    }
    if (ruch)
        Synchronizuj();
    return true;
}
