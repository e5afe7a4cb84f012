// Every report form walked with Tab alone, as a person keys a report without
// the mouse: every form the types declare with a launcher, opened from the
// main window as a new report (in 2019 Q4, or in the period, setting and
// unit where its launcher is on), each of its pages brought to the front by
// its tab. On each page the keyboard goes round the form with Tab and comes
// back with Shift+Tab; wherever it stops in a cell (a grid's cell, an edit bound
// to a field), a value of its own is typed: an amount of its own in an
// amount cell, a number in a text cell, the code a grid's row is keyed by
// (the types' test companion's) in a code column; an empty grid of rows the person
// adds gets its first row so. Each value must be held where it was typed:
// in that cell's field once Tab has left it, and still there once the walk
// is over, once the form is closed with "&Zamknij" and opened again. A cell
// that takes typing is reached; a cell Tab stops on takes what is typed.
// A form whose tab bar of its own shows each tab's rows in the same grid
// (Rb-50) has its cells told apart by tab: each tab's cells are typed,
// held and checked on their own tab, and a row left in edit when another
// tab is clicked is kept when the form asks.
#include "WszystkieFormularze.h"
#include "../reports/przyklady-typow/PrzykladyWszystkichTypow.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/dbui/DataSetModel.h"
#include "platform/dbui/FieldBinder.h"

#include <QAbstractSpinBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QStyle>
#include <QTabBar>

namespace {

using namespace wszystkie_formularze;

// The code a column of a grid of rows the person adds is keyed by (empty:
// none): the types' test companion's (support/PrzykladyTypow.h), a code the
// dictionaries of the data hold.
QString kodPrzejscia(const QString &launcher, const QString &siatka, const QString &pole)
{
    for (const przyklady_typow::KodKolumny &k : przyklady_typow::KodyKolumnSiatki(launcher, siatka))
        if (k.pole == pole)
            return k.kod;
    return {};
}

QString wypiszWartosc(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("(null)") : v.toString();
}

bool polaKwot(db::FieldType t)
{
    return t == db::FieldType::Float || t == db::FieldType::Currency || t == db::FieldType::BCD;
}

bool polaTekstu(db::FieldType t)
{
    return t == db::FieldType::String || t == db::FieldType::FixedChar || t == db::FieldType::Memo;
}

bool polaCalkowite(db::FieldType t)
{
    return t == db::FieldType::Integer || t == db::FieldType::SmallInt || t == db::FieldType::LargeInt;
}

// Where the keyboard is: a cell of a grid (its row and field), an edit bound
// to a field, or another control.
struct MiejsceKlawiatury {
    QPointer<QWidget> kontrolka;   // the grid, or the widget with the keyboard
    QPointer<db::DataGrid> siatka;
    int wiersz = -1;
    db::Field *pole = nullptr;     // the field of the cell (nullptr: no cell)
    QString strona;                // the page of the form's own tab bar in front ("PCtrl:2"; empty: none)
    QString klucz;                 // [page|]grid/row/field, or [page|]the widget's name

    bool komorka() const { return pole != nullptr; }
};

// What was typed into a cell and must be held there.
struct Wpisana {
    QString strona;   // the page of the form's own tab bar it was typed on (empty: none)
    QString siatka;   // empty: an edit
    int wiersz = -1;
    QString pole;     // the grid's field, or the edit's name
    QString tekst;    // as typed
    QVariant wartosc; // as it must be held
    bool kod = false; // a code of the table (typed at a person's pace: a lookup list may open)
    bool memo = false; // a memo: what is typed goes on after its text
    int kolejnosc = 0; // typed as the n-th
};

class PrzejscieTabulatorem : public FormyWSwoichWarunkach, public ::testing::WithParamInterface<int> {
protected:
    static QString nazwa(const QWidget *w)
    {
        return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    }

    // The form's own tab bars: a bar of no tab widget switches what one grid
    // and the same boxes show (a tab widget's page holds widgets of its own,
    // which name it).
    static QList<QTabBar *> paskiFormy(QDialog &f)
    {
        QList<QTabBar *> p;
        for (QTabBar *b : f.findChildren<QTabBar *>())
            if (b->window() == &f && !qobject_cast<QTabWidget *>(b->parentWidget()) && b->isVisible())
                p << b;
        return p;
    }

    // The page of the form's own tab bars in front ("PCtrl:2"; empty: no such bar).
    static QString stronaFormy(QDialog &f)
    {
        QStringList s;
        for (QTabBar *b : paskiFormy(f))
            s << nazwa(b) + QLatin1Char(':') + QString::number(b->currentIndex());
        return s.join(QLatin1Char(','));
    }

    // A place's key on the page `strona`; the page of a key.
    static QString naStronie(const QString &strona, const QString &klucz)
    {
        return strona.isEmpty() ? klucz : strona + QLatin1Char('|') + klucz;
    }
    static QString stronaKlucza(const QString &klucz)
    {
        return klucz.contains(QLatin1Char('|')) ? klucz.section(QLatin1Char('|'), 0, 0) : QString();
    }

    // The tab `i` clicked as a person clicks it; a row left in edit is kept
    // when the form asks about it ("Tak").
    void kliknijZakladke(QTabBar &b, int i) const
    {
        const QString pytanie = QStringLiteral("Nie zakończyłeś edycji pozycji sprawozdania.");
        odpowiedzi->dodaj(pytanie, QStringLiteral("Tak"));
        QTest::mouseClick(&b, Qt::LeftButton, Qt::NoModifier, b.tabRect(i).center());
        klawiatura::czekaj(30);
        odpowiedzi->wycofaj(pytanie);
    }

    // The page `strona` of the form's own tab bars brought to the front by its tab.
    void pokazStroneFormy(QDialog &f, const QString &strona) const
    {
        for (const QString &s : strona.split(QLatin1Char(','), Qt::SkipEmptyParts))
            for (QTabBar *b : paskiFormy(f))
                if (nazwa(b) == s.section(QLatin1Char(':'), 0, 0)) {
                    const int i = s.section(QLatin1Char(':'), 1).toInt();
                    if (b->currentIndex() != i)
                        kliknijZakladke(*b, i);
                    EXPECT_EQ(b->currentIndex(), i) << "the tab " << qPrintable(b->tabText(i)) << " did not come to the front";
                }
    }

    // Where the keyboard is in the form `f`.
    MiejsceKlawiatury gdzie(QDialog &f) const
    {
        MiejsceKlawiatury m;
        QWidget *w = QApplication::focusWidget();
        if (!w || w->window() != &f)
            return m;
        m.strona = stronaFormy(f);
        for (QWidget *p = w; p && !m.siatka; p = p->parentWidget())
            m.siatka = qobject_cast<db::DataGrid *>(p);
        // A control of its own over the grid (a control number over its
        // row) is no cell editor: the grid's editor stands over its cell.
        if (m.siatka && w != m.siatka
            && !(w->parentWidget() == m.siatka->viewport() && m.siatka->visualRect(m.siatka->currentIndex()).intersects(w->geometry())))
            m.siatka = nullptr;
        if (m.siatka) {
            m.kontrolka = m.siatka;
            const QModelIndex i = m.siatka->currentIndex();
            db::DataSetModel *model = m.siatka->dataModel();
            if (i.isValid() && model && !m.siatka->isColumnHidden(i.column())) {
                m.wiersz = i.row();
                m.pole = model->field(i.column());
            }
            m.klucz = naStronie(m.strona, m.siatka->objectName() + QLatin1Char('/') + QString::number(m.wiersz)
                                              + QLatin1Char('/') + (m.pole ? m.pole->fieldName() : QString()));
            return m;
        }
        m.kontrolka = w;
        m.klucz = naStronie(m.strona, nazwa(w));
        for (db::FieldBinder *b : f.findChildren<db::FieldBinder *>())
            if (db::Field *p = b->boundField(w)) {
                m.pole = p;
                break;
            }
        return m;
    }

    // The cell of the place takes typing: a grid's as the grid says, an edit not read-only.
    static bool bierzeTekst(const MiejsceKlawiatury &m)
    {
        if (m.siatka) {
            const db::DataGrid &g = *m.siatka;
            const QModelIndex i = g.currentIndex();
            return i.isValid() && !g.isColumnHidden(i.column()) && (g.model()->flags(i) & Qt::ItemIsEditable)
                   && (!g.takesTyping || g.takesTyping(i));
        }
        if (const auto *e = qobject_cast<QLineEdit *>(m.kontrolka.data()))
            return !e->isReadOnly();
        if (const auto *e = qobject_cast<QPlainTextEdit *>(m.kontrolka.data()))
            return !e->isReadOnly();
        return true;
    }

    // The value the field of the place holds.
    static QVariant trzyma(const MiejsceKlawiatury &m)
    {
        if (!m.pole)
            return {};
        if (m.siatka && m.siatka->dataModel())
            return m.siatka->dataModel()->value(m.wiersz, *m.pole);
        return m.pole->value();
    }

    // An amount as typed (its sign the position's where a position forces
    // one: a net loss is kept negative), anything else as typed.
    static bool zgodna(const QVariant &trzymana, const Wpisana &w)
    {
        if (w.memo)
            return trzymana.toString().endsWith(w.wartosc.toString());
        if (w.wartosc.typeId() == QMetaType::LongLong)
            return !trzymana.isNull() && qAbs(qRound64(trzymana.toDouble() * 100)) == qAbs(w.wartosc.toLongLong());
        return trzymana.toString().trimmed() == w.wartosc.toString();
    }

    static QString wypisz(const QVariant &v)
    {
        return v.isNull() ? QStringLiteral("(null)") : v.toString();
    }

    // What is typed into the cell: a code of its column, else a value of its own.
    std::optional<Wpisana> wartoscDla(const MiejsceKlawiatury &m, const QString &launcher, int &kolejna) const
    {
        Wpisana w;
        w.strona = m.strona;
        w.siatka = m.siatka ? m.siatka->objectName() : QString();
        w.wiersz = m.wiersz;
        w.pole = m.siatka ? m.pole->fieldName() : nazwa(m.kontrolka);
        const db::FieldType typ = m.pole->dataType();
        if (const QString kod = m.siatka ? kodPrzejscia(launcher, w.siatka, w.pole) : QString(); !kod.isEmpty()) {
            w.tekst = kod;
            w.wartosc = w.tekst;
            w.kod = true;
            return w;
        }
        ++kolejna;
        if (polaKwot(typ)) {
            // Amounts of their own: 1,01, 2,02 ... (101 grosze apart).
            const qint64 grosze = qint64(kolejna) * 101;
            w.tekst = QStringLiteral("%1,%2").arg(grosze / 100).arg(grosze % 100, 2, 10, QLatin1Char('0'));
            w.wartosc = grosze;
            return w;
        }
        if (polaCalkowite(typ)) {
            w.tekst = QString::number(kolejna);
            w.wartosc = w.tekst;
            return w;
        }
        if (polaTekstu(typ)) {
            w.memo = qobject_cast<QPlainTextEdit *>(m.kontrolka.data()) != nullptr;
            // A cell narrower than the number (a one-letter code) takes its last digits.
            w.tekst = QString::number(kolejna);
            if (m.pole->size() > 0 && w.tekst.size() > m.pole->size())
                w.tekst = w.tekst.right(m.pole->size());
            w.wartosc = w.tekst;
            return w;
        }
        return std::nullopt;   // a date, a switch: passed over
    }

    // Types `w` into the place the keyboard is and leaves it with `ruch`. A
    // sign the position refuses is typed again with the other sign.
    void wpiszIWyjdz(Wpisana &w, Qt::Key ruch)
    {
        const Qt::KeyboardModifiers mod = ruch == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
        const int pytan = int(odpowiedzi->pytania().size());
        odpowiedzi->dodaj(QStringLiteral("powinna być"), QStringLiteral("OK"));
        klawiatura::wpisz(w.tekst, w.kod ? 150 : 0);
        klawiatura::nacisnij(ruch, mod);
        klawiatura::czekaj(5);
        for (int i = pytan; i < int(odpowiedzi->pytania().size()); ++i)
            if (odpowiedzi->pytania().at(i).tekst.contains(QStringLiteral("powinna być"))
                && w.wartosc.typeId() == QMetaType::LongLong) {
                // Back in the cell with its text selected: the amount with the other sign.
                w.tekst = w.tekst.startsWith(QLatin1Char('-')) ? w.tekst.mid(1) : QLatin1Char('-') + w.tekst;
                w.wartosc = -w.wartosc.toLongLong();
                klawiatura::czekaj(20);
                klawiatura::wpisz(w.tekst);
                klawiatura::nacisnij(ruch, mod);
                klawiatura::czekaj(5);
                break;
            }
        odpowiedzi->wycofaj(QStringLiteral("powinna być"));
    }

    // One way round the form with `ruch`, from where the keyboard is, until
    // it comes back to a place it has been: the cells it stops in are typed
    // into (once in this walk) and what they hold checked.
    void obejdz(QDialog &f, const QString &launcher, Qt::Key ruch, int &kolejna)
    {
        const Qt::KeyboardModifiers mod = ruch == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
        QStringList byly;
        for (int krok = 0; krok < 4000; ++krok) {
            MiejsceKlawiatury m = gdzie(f);
            if (!m.kontrolka && krok == 0 && !QApplication::focusWidget()) {
                // A page brought to the front by its tab, the keyboard with nobody: Tab takes it in.
                klawiatura::nacisnij(ruch, mod);
                m = gdzie(f);
            }
            if (!m.kontrolka) {
                QWidget *w = QApplication::focusWidget();
                ADD_FAILURE() << "the keyboard left the form for "
                              << (w ? w->metaObject()->className() + std::string(" ") + nazwa(w).toStdString() + " in "
                                          + w->window()->windowTitle().toStdString()
                                    : std::string("nothing"))
                              << " after " << byly.join(QLatin1String(", ")).right(200).toStdString();
                return;
            }
            if (byly.contains(m.klucz))
                break;
            byly << m.klucz;
            // A date edit takes Tab for its own parts first.
            if (qobject_cast<QAbstractSpinBox *>(m.kontrolka.data())) {
                for (int i = 0; i < 6 && QApplication::focusWidget() == m.kontrolka; ++i)
                    klawiatura::nacisnij(ruch, mod);
                continue;
            }
            // An empty grid of rows the person adds: its first row is begun by typing.
            if (m.siatka && m.siatka->dataModel() && m.siatka->dataModel()->rowCount() == 0 && !m.siatka->readOnly()) {
                m = pierwszyWiersz(f, launcher, m);
                if (!m.komorka()) {
                    klawiatura::nacisnij(ruch, mod);
                    continue;
                }
            }
            // A cell that takes no typing: where the form put the keyboard
            // (not Tab) it is only left; Tab never stops there.
            if (m.komorka() && !bierzeTekst(m)) {
                if (krok > 0)
                    m_bezTekstu << m.klucz;
                klawiatura::nacisnij(ruch, mod);
                klawiatura::czekaj(2);
                continue;
            }
            if (m.komorka() && !m_wpisaneTeraz.contains(m.klucz)) {
                const std::optional<Wpisana> w0 = wartoscDla(m, launcher, kolejna);
                if (w0) {
                    Wpisana w = *w0;
                    m_sciezka << m.klucz;
                    wpiszIWyjdz(w, ruch);
                    const QVariant t = trzyma(m);
                    EXPECT_TRUE(zgodna(t, w)) << m.klucz.toStdString() << ": typed " << w.tekst.toStdString()
                                              << ", holds " << wypisz(t).toStdString();
                    // Tab never leaves the keyboard in the cell just keyed (a
                    // row's last cell, Shift+Tab from its first): typing on,
                    // as a person keying rows does, the cell keeps its value.
                    if (zgodna(t, w) && gdzie(f).klucz == m.klucz) {
                        klawiatura::wpisz(QStringLiteral("9"));
                        klawiatura::nacisnij(ruch, mod);
                        klawiatura::czekaj(5);
                        const QVariant potem = trzyma(m);
                        EXPECT_TRUE(zgodna(potem, w)) << m.klucz.toStdString() << ": " << (ruch == Qt::Key_Tab ? "Tab" : "Shift+Tab")
                                                      << " stayed in the cell keyed " << w.tekst.toStdString()
                                                      << ", and \"9\" typed next made it " << wypisz(potem).toStdString();
                    }
                    w.kolejnosc = ++m_kolejnosc;
                    m_wpisane.insert(m.klucz, w);
                    m_wpisaneTeraz.insert(m.klucz);
                    m_miejsca.insert(m.klucz, m);
                    continue;
                }
            }
            klawiatura::nacisnij(ruch, mod);
            klawiatura::czekaj(2);
        }
    }

    // The first row of an empty grid begun by typing its first code (the
    // cursor stands where the row's keying begins).
    MiejsceKlawiatury pierwszyWiersz(QDialog &f, const QString &launcher, const MiejsceKlawiatury &m)
    {
        const QList<przyklady_typow::KodKolumny> kody = przyklady_typow::KodyKolumnSiatki(launcher, m.siatka->objectName());
        if (kody.isEmpty())
            return m;
        // One key begins the row; the cell it went into is the place.
        klawiatura::wpisz(kody.first().kod.left(1));
        klawiatura::czekaj(20);
        MiejsceKlawiatury n = gdzie(f);
        klawiatura::nacisnij(Qt::Key_Escape);   // the editor's text dropped, the row stays begun
        klawiatura::czekaj(20);
        if (auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
            e->clear();
        n.klucz = n.siatka ? naStronie(n.strona, n.siatka->objectName() + QLatin1Char('/') + QString::number(n.wiersz)
                                                     + QLatin1Char('/') + (n.pole ? n.pole->fieldName() : QString()))
                           : n.klucz;
        return n;
    }

    // Walks the page in front both ways; notes the tabs in front.
    void obejdzStrone(QDialog &f, const QString &launcher, int &kolejna)
    {
        m_wpisaneTeraz.clear();
        obejdz(f, launcher, Qt::Key_Tab, kolejna);
        m_wpisaneTeraz.clear();
        obejdz(f, launcher, Qt::Key_Backtab, kolejna);
        for (QTabBar *b : f.findChildren<QTabBar *>())
            if (b->isVisible())
                m_strony.insert(qMakePair(b, b->currentIndex()));
    }

    // Every page of the form walked: each tab not yet in front clicked, and
    // the keyboard taken into its page with Tab.
    void obejdzStrony(QDialog &f, const QString &launcher)
    {
        int kolejna = 0;
        obejdzStrone(f, launcher, kolejna);
        for (bool dalej = true; dalej;) {
            dalej = false;
            for (QTabBar *b : f.findChildren<QTabBar *>()) {
                if (!b->isVisible())
                    continue;
                for (int i = 0; i < b->count() && !dalej; ++i) {
                    if (!b->isTabVisible(i) || !b->isTabEnabled(i) || m_strony.contains(qMakePair(b, i)))
                        continue;
                    dalej = true;
                    kliknijZakladke(*b, i);
                    m_strony.insert(qMakePair(b, i));
                    if (b->currentIndex() != i)
                        break;
                    // A person goes on from the tab into its page with Tab.
                    if (QApplication::focusWidget() == b)
                        klawiatura::nacisnij(Qt::Key_Tab);
                    obejdzStrone(f, launcher, kolejna);
                }
                if (dalej)
                    break;
            }
        }
        // A page whose rows came from what was typed on a later page (the
        // statement's own rows typed on the pages of its parts) is walked
        // again from its tab, as a person goes back to it.
        QSet<QWidget *> znowu;
        QSet<QString> znowuStrony;
        for (const QString &k : doWpisania(f)) {
            if (m_wpisane.contains(k))
                continue;
            if (const QString s = stronaKlucza(k); !s.isEmpty()) {
                if (!znowuStrony.contains(s)) {
                    znowuStrony.insert(s);
                    pokazStroneFormy(f, s);
                    obejdzStrone(f, launcher, kolejna);
                }
                continue;
            }
            if (auto *g = f.findChild<db::DataGrid *>(k.section(QLatin1Char('/'), 0, 0)))
                for (QWidget *p = g; p && p != &f; p = p->parentWidget())
                    if (auto *z = qobject_cast<QTabWidget *>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr);
                        z && z->indexOf(p) >= 0 && !znowu.contains(p)) {
                        znowu.insert(p);
                        QTabBar *b = z->tabBar();
                        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->tabRect(z->indexOf(p)).center());
                        klawiatura::czekaj(30);
                        if (QApplication::focusWidget() == b)
                            klawiatura::nacisnij(Qt::Key_Tab);
                        obejdzStrone(f, launcher, kolejna);
                        break;
                    }
        }
    }

    // Every cell of the form that takes typing (on every page): a cell of a
    // grid's row whose column takes typing, an edit of a field that may change.
    // A form with a tab bar of its own: on each of its pages, brought to the
    // front by its tab (the page in front at the start comes back last).
    QStringList doWpisania(QDialog &f) const
    {
        const QList<QTabBar *> paski = paskiFormy(f);
        if (paski.isEmpty())
            return doWpisaniaNaStronie(f, QString());
        const QString przed = stronaFormy(f);
        QStringList k;
        for (QTabBar *b : paski)
            for (int i = 0; i < b->count(); ++i)
                if (b->isTabVisible(i) && b->isTabEnabled(i)) {
                    if (b->currentIndex() != i)
                        kliknijZakladke(*b, i);
                    if (b->currentIndex() == i)
                        k << doWpisaniaNaStronie(f, stronaFormy(f));
                }
        pokazStroneFormy(f, przed);
        k.removeDuplicates();
        return k;
    }

    // The cells of the page `strona` of the form's own tab bars in front (empty: the form has none).
    QStringList doWpisaniaNaStronie(QDialog &f, const QString &strona) const
    {
        const bool paski = strona.isEmpty();
        QStringList k;
        for (db::DataGrid *g : siatkiFormularza(f)) {
            db::DataSetModel *m = g->dataModel();
            db::DataSet *d = m ? m->dataSet() : nullptr;
            if (g->readOnly() || !d || !d->active() || !d->canModify() || !pokazStrony(g, paski))
                continue;
            for (int w = 0; w < m->rowCount(); ++w)
                for (int c = 0; c < m->columnCount(); ++c) {
                    const db::Field *p = m->field(c);
                    const QModelIndex i = m->index(w, c);
                    if (!g->isColumnHidden(c) && p && (m->flags(i) & Qt::ItemIsEditable) && (!g->takesTyping || g->takesTyping(i))
                        && (polaKwot(p->dataType()) || polaTekstu(p->dataType()) || polaCalkowite(p->dataType())))
                        k << naStronie(strona, g->objectName() + QLatin1Char('/') + QString::number(w) + QLatin1Char('/')
                                                   + p->fieldName());
                }
        }
        for (db::FieldBinder *b : f.findChildren<db::FieldBinder *>())
            for (QLineEdit *e : f.findChildren<QLineEdit *>()) {
                db::Field *p = b->boundField(e);
                if (p && !p->readOnly() && !e->isReadOnly() && e->isEnabled() && e->focusPolicy() != Qt::NoFocus
                    && pokazStrony(e, paski) && (polaKwot(p->dataType()) || polaTekstu(p->dataType()) || polaCalkowite(p->dataType())))
                    k << naStronie(strona, nazwa(e));
            }
        return k;
    }

    // What every typed cell holds in the form `f` (opened again, or the one walked).
    void sprawdzWpisane(QDialog &f, const char *kiedy) const
    {
        QStringList zle;
        // Page by page of the form's own tab bar: each cell read on the page it was typed on.
        QStringList klucze = m_wpisane.keys();
        klucze.sort();
        for (const QString &klucz : std::as_const(klucze)) {
            const Wpisana &w = *m_wpisane.constFind(klucz);
            QVariant t;
            if (!w.strona.isEmpty())
                pokazStroneFormy(f, w.strona);
            if (!w.siatka.isEmpty()) {
                auto *g = f.findChild<db::DataGrid *>(w.siatka);
                // A page's grid shows its rows while the page is in front.
                if (g && !g->isVisible())
                    pokazStrony(g, w.strona.isEmpty());
                db::DataSetModel *m = g ? g->dataModel() : nullptr;
                db::DataSet *d = m ? m->dataSet() : nullptr;
                const db::Field *p = d ? d->findField(w.pole) : nullptr;
                if (p && w.wiersz < m->rowCount())
                    t = m->value(w.wiersz, *p);
            } else if (auto *e = f.findChild<QWidget *>(w.pole)) {
                for (db::FieldBinder *b : f.findChildren<db::FieldBinder *>())
                    if (db::Field *p = b->boundField(e))
                        t = p->value();
            }
            // A cell that holds what was typed later elsewhere shows the same
            // field as that place (a part of the statement on a page of its own).
            const bool pozniejGdzieIndziej = std::any_of(m_wpisane.cbegin(), m_wpisane.cend(), [&](const Wpisana &p) {
                return p.kolejnosc > w.kolejnosc && !p.kod && zgodna(t, p);
            });
            if (!zgodna(t, w) && !pozniejGdzieIndziej)
                zle << klucz + QStringLiteral(": ") + w.tekst + QStringLiteral(" -> ") + wypisz(t);
        }
        EXPECT_TRUE(zle.isEmpty()) << kiedy << ": " << zle.join(QLatin1String("; ")).toStdString();
    }

    QHash<QString, Wpisana> m_wpisane;
    QHash<QString, MiejsceKlawiatury> m_miejsca;
    QSet<QString> m_wpisaneTeraz;
    QStringList m_bezTekstu;   // cells that take no typing Tab stopped on
    int m_kolejnosc = 0;
    QStringList m_sciezka;
    QSet<QPair<QTabBar *, int>> m_strony;
};

constexpr int kFormyPrzejscia = 32;

// The shard each form's walk runs in, of the kShardyPrzejscia the build
// runs this program in (orvena_test_shards): the five long walks (Rb-50's,
// the longest by far, Z's, Rb-27ZZ's, PRBZ's and FJ's) each in a shard of
// its own, the rest beside them so that each
// shard, with the amounts of the forms it takes, stays well under a minute
// on a busy machine. A launcher not named takes the first free place.
constexpr int kShardyPrzejscia = 10;
const struct {
    const char *launcher;
    int shard;
} kShardPrzejscia[] = {
    {"BtnInpRb50", 0},
    {"BtnInpPRBN", 1},   {"BtnInpN", 1},      {"btnInpnws", 1},
    {"BtnInpRb33", 2},   {"BtnInpP", 2},      {"bttnInpBilJ", 2},
    {"BtnInpRb31", 3},   {"BtnInpW", 3},      {"bttnInpBilL", 3},
    {"BtnInpRb30", 4},   {"klawiszRbUZ", 4},  {"BtnInpD", 4},
    // (the amounts of Z and PRBZ, the longest, run in shard 5)
    {"BtnInpU", 5},      {"BtnInpZS", 5},     {"klawiszRbUN", 5},
    {"BtnInpFJ", 6},     {"BtnInpRb34", 6},
    {"BtnInpRb27ZZ", 7}, {"BtnInpRb32", 7},
    {"BtnInpZ", 8},      {"btnInpWS", 8},     {"BtnInpRbST", 8},
    {"BtnInpPRBZ", 9},   {"BtnInpZN", 9},
};

// The launcher each parameter of the walk walks (empty: none). The run's
// tests go round the shards in turn: the walk of parameter p is the test
// p + 1 of the program's run (the check of the tables comes first).
QStringList launcheryPrzejscia(const QStringList &launchery)
{
    QStringList l;
    l.resize(kFormyPrzejscia);
    const auto shard = [](int p) { return (p + 1) % kShardyPrzejscia; };
    QStringList reszta;
    for (const QString &n : launchery) {
        const auto *m = std::find_if(std::begin(kShardPrzejscia), std::end(kShardPrzejscia),
                                     [&](const auto &m) { return n == QLatin1String(m.launcher); });
        int p = 0;
        while (m != std::end(kShardPrzejscia) && p < kFormyPrzejscia && (!l.at(p).isEmpty() || shard(p) != m->shard))
            ++p;
        if (m != std::end(kShardPrzejscia) && p < kFormyPrzejscia)
            l[p] = n;
        else
            reszta << n;
    }
    for (const QString &n : std::as_const(reszta))
        if (const qsizetype p = l.indexOf(QString()); p >= 0)
            l[p] = n;
    return l;
}

TEST_P(PrzejscieTabulatorem, EveryCellTabReachesTakesWhatIsTypedAndEveryCellThatTakesTypingIsReached)
{
    const QStringList formy = launchery();
    ASSERT_LE(formy.size(), kFormyPrzejscia);
    const QStringList wszystkie = launcheryPrzejscia(formy);
    ASSERT_TRUE(std::all_of(formy.cbegin(), formy.cend(), [&](const QString &n) { return wszystkie.contains(n); }))
        << "a form has no walk";
    const QString launcher = wszystkie.at(GetParam());
    if (launcher.isEmpty())
        return;
    SCOPED_TRACE(launcher.toStdString());
    przygotujDla(launcher);
    if (HasFatalFailure())
        return;
    QElapsedTimer czas;
    czas.start();
    uprzedz(launcher);
    ASSERT_TRUE(otworzZeStronami(launcher, [&](QDialog &f) {
        obejdzStrony(f, launcher);
        EXPECT_FALSE(m_wpisane.isEmpty()) << "no cell reached";
        QStringList nieosiagniete;
        for (const QString &k : doWpisania(f))
            if (!m_wpisane.contains(k))
                nieosiagniete << k;
        EXPECT_TRUE(nieosiagniete.isEmpty()) << "never reached: " << nieosiagniete.join(QLatin1String(", ")).toStdString();
        EXPECT_TRUE(m_bezTekstu.isEmpty()) << "Tab stopped on cells that take no typing: "
                                           << m_bezTekstu.join(QLatin1String(", ")).toStdString();
        sprawdzWpisane(f, "after the walk");
        zamknijForme(f);
    })) << "no form opened";
    uprzedz(launcher);
    ASSERT_TRUE(otworzZeStronami(launcher, [&](QDialog &f) {
        sprawdzWpisane(f, "opened again");
        zamknijForme(f);
    }, false));
    std::fprintf(stderr, "%s: %d cells, %lld ms\n", qPrintable(launcher), int(m_wpisane.size()), czas.elapsed());
}

INSTANTIATE_TEST_SUITE_P(KlawiaturaTabulatora, PrzejscieTabulatorem, ::testing::Range(0, kFormyPrzejscia));

// Every launcher the walk's tables name is a declared one (a misspelt one
// would leave its form in 2019 Q4, or its walk in another shard), and every
// type the types' test companion gives the codes of a grid's columns is
// declared with a launcher (a misspelt one would leave its grids' rows
// without codes).
TEST_F(WszystkieFormularze, LaunchersNamedByTheTabWalkAreDeclared)
{
    QStringList nazwane;
    for (const auto &w : kWarunkiForm)
        nazwane << QLatin1String(w.launcher);
    for (const auto &m : kShardPrzejscia)
        nazwane << QLatin1String(m.launcher);
    for (const QString &n : std::as_const(nazwane))
        EXPECT_TRUE(launchery().contains(n)) << n.toStdString();
    ZadeklarujPrzykladyTypow();
    for (const przyklady_typow::PrzykladyTypu &p : std::as_const(przyklady_typow::rejestr())) {
        if (p.kodyKolumn.isEmpty() && p.kodyNowegoWiersza.isEmpty())
            continue;
        const bool zPrzyciskiem = std::any_of(TypySprawozdan::Wszystkie().cbegin(), TypySprawozdan::Wszystkie().cend(),
                                              [&](const OpisTypuSprawozdania &o) { return o.kod == p.kod && !o.przycisk.isEmpty(); });
        EXPECT_TRUE(zPrzyciskiem) << p.kod.toStdString();
    }
}

// Every box and grid column of an amount in every form, on every page,
// shows the largest and the most negative amount its field holds whole,
// sign included: a box (a cell of its own, a sum under a grid, a total) with
// the amount put in it is not scrolled; a grid's column is as wide as the text.
class KwotyWCalosci : public FormyWSwoichWarunkach, public ::testing::WithParamInterface<int> {
protected:
    // The box shows `t` whole: put in it as it shows an amount it holds (the
    // cursor at its end) and painted, as the person sees it (a box scrolls
    // its text to the cursor only when it paints), the text lies within the
    // box's frame, neither end scrolled out.
    static bool calaWidoczna(QLineEdit &e, const QString &t)
    {
        e.setText(t);
        e.end(false);
        e.grab();
        const int prawo = e.inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        const int lewo = prawo - e.fontMetrics().horizontalAdvance(t);
        const int ramka = e.hasFrame() ? e.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &e) : 0;
        return lewo >= ramka && prawo <= e.width() - ramka;
    }
};

TEST_P(KwotyWCalosci, EveryAmountBoxAndColumnShowsTheWidestAmountsOfItsFieldWhole)
{
    const QStringList wszystkie = launchery();
    ASSERT_LE(wszystkie.size(), kFormyPrzejscia);
    if (GetParam() >= wszystkie.size())
        return;
    const QString launcher = wszystkie.at(GetParam());
    SCOPED_TRACE(launcher.toStdString());
    przygotujDla(launcher);
    if (HasFatalFailure())
        return;
    const auto skrajne = [](const db::Field &p) {
        QStringList t;
        if (polaKwot(p.dataType()))
            for (const QVariant &v : {p.minValue(), p.maxValue()})
                if (v.isValid()) {
                    // The largest amount to the grosz below the bound.
                    const double kwota = v.toDouble() < 0 ? v.toDouble() + 0.01 : v.toDouble() - 0.01;
                    t << p.formatValue(kwota, true);
                }
        return t;
    };
    uprzedz(launcher);
    ASSERT_TRUE(otworzZeStronami(launcher, [&](QDialog &f) {
        QStringList uciete;
        int pol = 0;
        for (db::FieldBinder *b : f.findChildren<db::FieldBinder *>())
            for (QLineEdit *e : f.findChildren<QLineEdit *>()) {
                const db::Field *p = b->boundField(e);
                if (!p || e->isHidden() || !pokazStrony(e) || !e->isVisible())
                    continue;
                QStringList teksty = skrajne(*p);
                // A sum under a grid's amount column: the column's widest amounts.
                if (teksty.isEmpty() && polaKwot(p->dataType()) && e->parentWidget()
                    && e->parentWidget()->inherits("PasekKolumn"))
                    teksty = {p->formatValue(-99999999999.99, true), p->formatValue(99999999999.99, true)};
                const QString przed = e->text();
                for (const QString &t : std::as_const(teksty)) {
                    ++pol;
                    if (!calaWidoczna(*e, t))
                        uciete << e->objectName() + QStringLiteral(" ") + t;
                }
                e->setText(przed);
            }
        const auto siatki = [&](const QString &strona) {
            for (db::DataGrid *g : siatkiFormularza(f)) {
                db::DataSetModel *m = g->dataModel();
                if (!m || (strona.isEmpty() ? !pokazStrony(g) : !g->isVisible()))
                    continue;
                const int margines = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
                for (int c = 0; c < m->columnCount(); ++c)
                    if (const db::Field *p = m->field(c); p && !g->isColumnHidden(c))
                        for (const QString &t : skrajne(*p)) {
                            ++pol;
                            if (g->fontMetrics().horizontalAdvance(t) + margines > g->columnWidth(c))
                                uciete << strona + g->objectName() + QLatin1Char('/') + p->fieldName() + QStringLiteral(" ") + t;
                        }
            }
        };
        siatki({});
        // A form whose own tab bar shows each tab's rows in the same grid
        // (Rb-50, Rb-27ZZ): the grids of every tab.
        for (QTabBar *b : f.findChildren<QTabBar *>()) {
            if (b->window() != &f || qobject_cast<QTabWidget *>(b->parentWidget()) || !b->isVisible())
                continue;
            const int byla = b->currentIndex();
            for (int i = 0; i < b->count(); ++i)
                if (i != byla && b->isTabVisible(i) && b->isTabEnabled(i)) {
                    b->setCurrentIndex(i);
                    klawiatura::czekaj(30);
                    siatki(b->tabText(i) + QStringLiteral(": "));
                }
            b->setCurrentIndex(byla);
            klawiatura::czekaj(30);
        }
        EXPECT_TRUE(uciete.isEmpty()) << "cut: " << uciete.join(QLatin1String("; ")).toStdString();
        std::fprintf(stderr, "%s: %d amounts\n", qPrintable(launcher), pol);
        zamknijForme(f);
    })) << "no form opened";
}

INSTANTIATE_TEST_SUITE_P(KlawiaturaTabulatora, KwotyWCalosci, ::testing::Range(0, kFormyPrzejscia));

// Every form the types declare with a launcher, opened where a person keys
// it: in the first amount with a range a person keys (a box, else a cell of
// a grid's row), an amount a grosz past the range is refused with the range
// told and the field named as the form names it, and the largest amount is
// held to the grosz. A form whose amounts all stand in a grid of rows the
// person adds gets its first row as a person keys it: its codes (the types'
// test companion's) typed left to right with Tab into the grid that has the
// keyboard as the form opens.
class ZakresWpisywanychKwot : public FormyWSwoichWarunkach, public ::testing::WithParamInterface<int> {};

TEST_P(ZakresWpisywanychKwot, AnAmountPastTheRangeIsRefusedWithItsFieldNamedAndTheLargestHeld)
{
    const QStringList wszystkie = launcheryPrzejscia(launchery());
    const QString launcher = wszystkie.value(GetParam());
    if (launcher.isEmpty())
        return;
    SCOPED_TRACE(launcher.toStdString());
    przygotujDla(launcher);
    if (HasFatalFailure())
        return;
    uprzedz(launcher);
    ASSERT_TRUE(otworzZeStronami(launcher, [&](QDialog &f) {
        // A form a failed step leaves open is let go without saving, so that
        // the test ends rather than waits on it.
        const auto wypusc = qScopeGuard([&] {
            if (f.isVisible() && HasFailure())
                f.QDialog::done(QDialog::Rejected);
        });
        // The place: an edit of a ranged amount, else a grid's cell of one.
        QLineEdit *edycja = nullptr;
        db::Field *pole = nullptr;
        db::DataGrid *siatka = nullptr;
        QModelIndex komorka;
        const auto szukajEdycji = [&] {
            for (db::FieldBinder *b : f.findChildren<db::FieldBinder *>())
                for (QLineEdit *e : f.findChildren<QLineEdit *>())
                    if (db::Field *p = b->boundField(e); !edycja && p && polaKwot(p->dataType()) && p->maxValue().isValid()
                                                          && !p->readOnly() && !e->isReadOnly() && e->isEnabled()
                                                          && pokazStrony(e)) {
                        edycja = e;
                        pole = p;
                    }
        };
        const auto szukajWSiatkach = [&] {
            for (db::DataGrid *g : siatkiFormularza(f)) {
                db::DataSetModel *m = g->dataModel();
                if (edycja || siatka || g->readOnly() || !m || g->objectName() == QLatin1String("GridWybS") || !pokazStrony(g))
                    continue;
                for (int w = 0; w < m->rowCount() && !siatka; ++w)
                    for (int c = 0; c < m->columnCount() && !siatka; ++c) {
                        const QModelIndex i = m->index(w, c);
                        db::Field *p = m->field(c);
                        if (p && polaKwot(p->dataType()) && p->maxValue().isValid() && !p->readOnly() && !g->isColumnHidden(c)
                            && (m->flags(i) & Qt::ItemIsEditable) && (!g->takesTyping || g->takesTyping(i))) {
                            siatka = g;
                            komorka = i;
                            pole = p;
                        }
                    }
            }
        };
        // The form's first grid of rows the person adds (none yet, or the
        // blank one a form shows as it opens), its first row keyed with its codes.
        const auto pierwszyWiersz = [&] {
            for (db::DataGrid *g : siatkiFormularza(f)) {
                const QList<przyklady_typow::KodKolumny> kody = przyklady_typow::KodyKolumnSiatki(launcher, g->objectName());
                if (kody.isEmpty() || !g->dataModel() || !pokazStrony(g))
                    continue;
                const db::DataSet *wiersz = g->dataSource()->dataSet();
                if (wiersz->recordCount() > 1 || (wiersz->recordCount() == 1 && !wiersz->fieldByName(kody.constFirst().pole).isNull()
                                                  && !wiersz->fieldByName(kody.constFirst().pole).asString().trimmed().isEmpty()))
                    continue;   // rows of the report's own
                ASSERT_TRUE(fokusNa(g));
                klawiatura::czekaj(30);
                if (wiersz->isEmpty()) {
                    klawiatura::nacisnij(Qt::Key_Insert);
                    klawiatura::czekaj(30);
                }
                for (const przyklady_typow::KodKolumny &k : kody) {
                    klawiatura::wpisz(k.kod, 150);
                    klawiatura::nacisnij(Qt::Key_Tab);
                    klawiatura::czekaj(30);
                    ASSERT_EQ(wiersz->fieldByName(k.pole).asString().trimmed(), k.kod);
                }
                return;
            }
        };
        szukajEdycji();
        if (!edycja) {
            pierwszyWiersz();
            if (HasFatalFailure())
                return;
            szukajWSiatkach();
        }
        ASSERT_TRUE(edycja || siatka) << "no amount with a range to type into";
        const double granica = pole->maxValue().toDouble();
        // Typed into the place (`ponownie`: where the refusal left the keyboard, its text selected).
        const auto wpiszKwote = [&](double kwota, bool ponownie) {
            const QString tekst = db::formatFloat(QStringLiteral("#0.00"), kwota);
            if (edycja) {
                edycja->setFocus(Qt::TabFocusReason);
                edycja->selectAll();
            } else if (!ponownie) {
                siatka->setFocus(Qt::TabFocusReason);
                siatka->setCurrentIndex(komorka);
            }
            klawiatura::czekaj(20);
            klawiatura::wpisz(tekst);
            klawiatura::nacisnij(Qt::Key_Tab);
            klawiatura::czekaj(20);
            return tekst;
        };
        const auto trzymana = [&] {
            return siatka ? siatka->dataModel()->value(komorka.row(), *pole) : pole->value();
        };
        const int pytan = int(odpowiedzi->pytania().size());
        odpowiedzi->dodaj(QStringLiteral("spoza zakresu"), QStringLiteral("OK"));
        const QString zaDuza = wpiszKwote(granica + 0.01, false);
        QStringList teksty;
        for (int i = pytan; i < int(odpowiedzi->pytania().size()); ++i)
            teksty << odpowiedzi->pytania().at(i).tekst;
        EXPECT_TRUE(teksty.join(QLatin1Char('\n')).contains(db::formatFloat(QStringLiteral("### ### ### ### ### ##0.00"), granica)))
            << zaDuza.toStdString() << " told: " << teksty.join(QLatin1String(" | ")).toStdString();
        // The field named as the form names it (a caption in lines on one line).
        const QString nazwa = pole->displayLabel().split(QLatin1Char('\n')).join(QLatin1Char(' ')).simplified();
        EXPECT_TRUE(teksty.join(QLatin1Char('\n')).contains(QLatin1Char('"') + nazwa + QLatin1Char('"')))
            << zaDuza.toStdString() << " told: " << teksty.join(QLatin1String(" | ")).toStdString() << " (the field: " << nazwa.toStdString() << ")";
        EXPECT_NE(qRound64(trzymana().toDouble() * 100), qRound64((granica + 0.01) * 100)) << zaDuza.toStdString() << " held";
        odpowiedzi->wycofaj(QStringLiteral("spoza zakresu"));
        odpowiedzi->dodaj(QStringLiteral("powinna być"), QStringLiteral("OK"));
        const QString najwieksza = wpiszKwote(granica - 0.01, true);
        odpowiedzi->wycofaj(QStringLiteral("powinna być"));
        // A position whose sign is forced keeps the amount negative.
        EXPECT_EQ(qAbs(qRound64(trzymana().toDouble() * 100)), qRound64((granica - 0.01) * 100))
            << najwieksza.toStdString() << " -> " << wypiszWartosc(trzymana()).toStdString();
        zamknijForme(f);
    })) << "no form opened";
}

INSTANTIATE_TEST_SUITE_P(KlawiaturaTabulatora, ZakresWpisywanychKwot, ::testing::Range(0, kFormyPrzejscia));

} // namespace
