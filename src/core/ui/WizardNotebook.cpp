/*
 * Runs a stack of pages from Next and Back buttons that belong to the surrounding window. Each
 * click handler picks the target page, lets an event act before the move, updates labels and
 * buttons, raises a second event and finishes in zakonczKlikniecie. Two results are kept:
 * `m_nextModalResult` is what the Next button stands for now, and `m_modalResult` is the outcome
 * of the click in progress, which closes the dialog when it is not mrNone. Pages should be in
 * place before setStartPage, which sets the buttons according to their number.
 */
#include "core/ui/WizardNotebook.h"

#include <QHBoxLayout>
#include <QBoxLayout>
#include <QLabel>

#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace {

// Clears a re-entry flag at the end of a click, also when an event raised.
class Straznik {
public:
    // Sets the flag unconditionally, so the caller must test it before creating the guard.
    explicit Straznik(bool &flaga) : m_flaga(flaga) { m_flaga = true; }
    ~Straznik() { m_flaga = false; }
    Straznik(const Straznik &) = delete;
    Straznik &operator=(const Straznik &) = delete;

private:
    bool &m_flaga;
};

} // namespace

TWizardNotebook::TWizardNotebook(QWidget *parent) : QStackedWidget(parent) {}

TWizardNotebook::~TWizardNotebook() = default;

void TWizardNotebook::setBtnNext(QPushButton *b)
{
    // The previous button is disconnected first: a replaced one stops turning pages, and setting
    // the same one twice does not make a click count double.
    if (m_btnNext)
        disconnect(m_btnNext, nullptr, this, nullptr);
    m_btnNext = b;
    if (!m_btnNext)
        return;
    connect(m_btnNext, &QPushButton::clicked, this, [this] { NextClick(); });
    // With a single page the first click already finishes.
    if (count() == 1)
        ustawZakoncz();
}

void TWizardNotebook::setBtnBack(QPushButton *b)
{
    if (m_btnBack)
        disconnect(m_btnBack, nullptr, this, nullptr);
    m_btnBack = b;
    if (!m_btnBack)
        return;
    connect(m_btnBack, &QPushButton::clicked, this, [this] { BackClick(); });
    // Back stays hidden until a page change or setStartPage finds a page to return to.
    m_btnBack->hide();
}

void TWizardNotebook::setLblHeader(QLabel *l)
{
    m_lblHeader = l;
    ustawEtykiety();
}

void TWizardNotebook::setLblInfo(QLabel *l)
{
    m_lblInfo = l;
    ustawEtykiety();
}

// Only stores the lines; the label keeps its text until the next ustawEtykiety, for example from
// setStartPage.
void TWizardNotebook::setHeaderCaption(const QStringList &lines)
{
    m_headerCaption = lines;
}

void TWizardNotebook::setInfoCaption(const QStringList &lines)
{
    m_infoCaption = lines;
}

// Line n of a caption list belongs to page n. A page without a line keeps the label's previous
// text: with two lines, page 2 still shows the text of page 1 when reached from there.
void TWizardNotebook::ustawEtykiety()
{
    const int strona = currentIndex();
    if (strona < 0)
        return;
    if (m_lblHeader && strona < m_headerCaption.size())
        m_lblHeader->setText(m_headerCaption.at(strona));
    if (m_lblInfo && strona < m_infoCaption.size())
        m_lblInfo->setText(m_infoCaption.at(strona));
}

// Caption and result change together, here and in ustawZakoncz, so the button's text agrees with
// what its click will do.
void TWizardNotebook::ustawDalej()
{
    m_nextModalResult = mrNone;
    if (m_btnNext)
        m_btnNext->setText(NapisDalej);
}

void TWizardNotebook::ustawZakoncz()
{
    m_nextModalResult = mrOk;
    if (m_btnNext)
        m_btnNext->setText(TekstZakoncz());
}

void TWizardNotebook::pokazWstecz(bool pokaz)
{
    if (m_btnBack)
        m_btnBack->setVisible(pokaz);
}

void TWizardNotebook::setStartPage(int page)
{
    // A page out of range becomes 0. In an empty notebook that 0 is stored and nothing else is
    // touched.
    if (page < 0 || page >= count())
        page = 0;
    m_startPage = page;
    if (count() == 0)
        return;
    setCurrentIndex(page);
    // Every start page shows its own labels; one before the last page also
    // offers "back" there.
    ustawEtykiety();
    // With three pages, page 0 hides Back and offers Next, page 1 has both, and page 2 has Back
    // and the finishing button.
    if (page == 0 || count() == 1) {
        pokazWstecz(false);
        if (count() > 1)
            ustawDalej();
        else
            ustawZakoncz();
    } else if (page == count() - 1) {
        ustawZakoncz();
        pokazWstecz(true);
    } else {
        ustawDalej();
        pokazWstecz(true);
    }
}

void TWizardNotebook::NextClick()
{
    if (m_wDalej)
        return;
    Straznik straznik(m_wDalej);
    // The button's result is the form's before the handler runs (it may change it).
    m_modalResult = m_nextModalResult;
    // Taken before the move, so the click that arrives at the last page still counts as an
    // ordinary one. With three pages, the click on page 1 shows page 2 and prepares mrOk; only the
    // click after that reports true and closes the dialog.
    const bool ostatnia = count() <= 1 || currentIndex() >= count() - 1;
    if (!ostatnia) {
        int nowa = currentIndex() + 1;
        if (OnButtonBeforeNextClick)
            OnButtonBeforeNextClick(*this, false, nowa);
        // The target is checked after the event has run; a value out of range leaves the current
        // page in place.
        if (nowa >= 0 && nowa < count())
            setCurrentIndex(nowa);
        ustawEtykiety();
        pokazWstecz(currentIndex() > 0);
        if (JestOstatniaStrona())
            ustawZakoncz();
        else
            ustawDalej();
    }
    if (OnButtonNextClick)
        OnButtonNextClick(*this, ostatnia);
    zakonczKlikniecie();
}

void TWizardNotebook::BackClick()
{
    if (m_wWstecz)
        return;
    Straznik straznik(m_wWstecz);
    // Going back does not close the dialog of itself, whatever the Next button stood for.
    m_modalResult = mrNone;
    if (count() <= 1 || currentIndex() <= 0) {
        pokazWstecz(false);
    } else {
        int nowa = currentIndex() - 1;
        // The target page is shown even when the event raises.
        auto pokazStrone = [this, &nowa] {
            if (nowa >= 0 && nowa < count())
                setCurrentIndex(nowa);
            ustawEtykiety();
            ustawDalej();
            if (currentIndex() == 0)
                pokazWstecz(false);
        };
        try {
            if (OnButtonBeforeBackClick)
                OnButtonBeforeBackClick(*this, nowa);
        } catch (...) {
            pokazStrone();
            throw;
        }
        pokazStrone();
    }
    if (OnButtonBackClick)
        OnButtonBackClick(*this);
    zakonczKlikniecie();
}

void TWizardNotebook::zakonczKlikniecie()
{
    // The result is copied and reset before the window closes, so it cannot carry over into a
    // later click.
    const int wynik = m_modalResult;
    m_modalResult = mrNone;
    if (wynik == mrNone)
        return;
    // Any result other than mrOk rejects. In a window that is not a QDialog nothing is closed.
    if (auto *okno = qobject_cast<QDialog *>(window()))
        okno->done(wynik == mrOk ? QDialog::Accepted : QDialog::Rejected);
}

// Adds three labels from top to bottom: a bold heading, the page's information and the note about
// cancelling. Only the first two are returned, as they change with the page and can be handed to
// setLblHeader and setLblInfo.
NaglowekKreatora UtworzNaglowekKreatora(QWidget *okno, QBoxLayout *uklad, const QString &tekstAnuluj)
{
    NaglowekKreatora n;
    n.naglowek = new QLabel(okno);
    QFont gruba = n.naglowek->font();
    gruba.setBold(true);
    n.naglowek->setFont(gruba);
    n.info = new QLabel(okno);
    n.info->setWordWrap(true);
    auto *anuluj = new QLabel(tekstAnuluj, okno);
    anuluj->setWordWrap(true);
    uklad->addWidget(n.naglowek);
    uklad->addWidget(n.info);
    uklad->addWidget(anuluj);
    return n;
}

// The buttons come back through the reference parameters and belong to `okno`. None is connected
// here: the caller passes two of them to setBtnBack and setBtnNext and handles cancelling itself.
// The returned layout has no parent until the caller adds it to another one.
QHBoxLayout *TWizardNotebook::PasekPrzyciskow(QWidget *okno, QPushButton *&wstecz, QPushButton *&dalej,
                                              QPushButton *&anuluj)
{
    auto *przyciski = new QHBoxLayout;
    wstecz = new QPushButton(QStringLiteral("<< &Cofnij"), okno);
    dalej = new QPushButton(TekstDalej(), okno);
    anuluj = new QPushButton(QStringLiteral("&Anuluj"), okno);
    dalej->setDefault(true);
    przyciski->addStretch();
    przyciski->addWidget(wstecz);
    przyciski->addWidget(dalej);
    przyciski->addWidget(anuluj);
    return przyciski;
}
