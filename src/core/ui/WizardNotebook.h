#pragma once
// The page control behind every wizard: a stack of pages of which one is
// shown, driving a "next" and a "back" button and a header and an information
// label. It turns the pages, keeps the labels in step with the page (each page
// takes the line of its index from HeaderCaption and InfoCaption, and a page
// without a line leaves the label as it was), shows "back" only where there is
// a page to go back to, and turns "next" into "&Zakończ" on the last page,
// where "next" also closes the wizard's dialog with the result OK.
//
// The wizards react through four events:
//  - OnButtonBeforeNextClick (FinalState false, NewPageIndex preset to the next
//    page and changeable) before turning forward;
//  - OnButtonNextClick (FinalState) after turning forward, or on the last page
//    (FinalState true, no page turned);
//  - OnButtonBeforeBackClick (NewPageIndex preset to the previous page and
//    changeable) before turning back;
//  - OnButtonBackClick after turning back.
//
// Closing the dialog. A click of "next" on the last page sets the notebook's
// ModalResult to OK before OnButtonNextClick runs; the handler may change it
// (None keeps the dialog open, Cancel ends it as cancelled). When the click
// ends with a result other than None, the QDialog the notebook lives in is
// closed with it (OK: accepted, Cancel: rejected).
//
// A click is ignored while the previous click of the same button is still
// being handled; the guard is cleared also when an event raises, and the
// exception then passes on to the caller (the application's reporter).
#include <QStackedWidget>
#include <QStringList>
#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;

class TWizardNotebook : public QStackedWidget {
    Q_OBJECT
public:
    enum ModalResultValue { mrNone = 0, mrOk = 1, mrCancel = 2 };

    explicit TWizardNotebook(QWidget *parent = nullptr);
    ~TWizardNotebook() override;

    static QString TekstDalej() { return QStringLiteral("&Dalej >>"); }
    // The caption of "next" on the pages before the last (a wizard may
    // write it its own way).
    QString NapisDalej = TekstDalej();
    static QString TekstZakoncz() { return QStringLiteral("&Zakończ"); }

    // The bottom band of a wizard window, on the right: "<< &Cofnij", the
    // next button (the default one) and "&Anuluj", children of `okno`.
    static QHBoxLayout *PasekPrzyciskow(QWidget *okno, QPushButton *&wstecz, QPushButton *&dalej,
                                        QPushButton *&anuluj);

    // ---- properties ----------------------------------------------------------------------
    // The buttons' clicks are taken over; "back" is hidden when assigned, and
    // "next" reads "&Zakończ" when the notebook has one page.
    QPushButton *btnNext() const { return m_btnNext; }
    void setBtnNext(QPushButton *b);
    QPushButton *btnBack() const { return m_btnBack; }
    void setBtnBack(QPushButton *b);
    // Assigned labels take their text for the current page at once.
    QLabel *lblHeader() const { return m_lblHeader; }
    void setLblHeader(QLabel *l);
    QLabel *lblInfo() const { return m_lblInfo; }
    void setLblInfo(QLabel *l);
    const QStringList &HeaderCaption() const { return m_headerCaption; }
    void setHeaderCaption(const QStringList &lines);
    const QStringList &InfoCaption() const { return m_infoCaption; }
    void setInfoCaption(const QStringList &lines);

    // Shows the page (a value below 0 or not below the page count shows page
    // 0) and sets the buttons and labels for it.
    int StartPage() const { return m_startPage; }
    void setStartPage(int page);
    // Page shown by Loaded() when DefaultPageActive.
    int DefaultPage = 0;
    bool DefaultPageActive = false;

    std::function<void(TWizardNotebook &sender)> OnButtonBackClick;
    std::function<void(TWizardNotebook &sender, bool FinalState)> OnButtonNextClick;
    std::function<void(TWizardNotebook &sender, int &NewPageIndex)> OnButtonBeforeBackClick;
    std::function<void(TWizardNotebook &sender, bool FinalState, int &NewPageIndex)> OnButtonBeforeNextClick;

    // The modal result "next" carries: mrOk on the last page, else mrNone.
    int NextModalResult() const { return m_nextModalResult; }
    // The result the current click will close the dialog with (see above).
    int ModalResult() const { return m_modalResult; }
    void setModalResult(int result) { m_modalResult = result; }

    bool JestOstatniaStrona() const { return count() > 0 && currentIndex() == count() - 1; }

    // What the buttons do; the tests and the forms may call them directly.
    void NextClick();
    void BackClick();

private:
    void ustawEtykiety();
    void ustawDalej();
    void ustawZakoncz();
    void pokazWstecz(bool pokaz);
    void zakonczKlikniecie();

    QPushButton *m_btnNext = nullptr;
    QPushButton *m_btnBack = nullptr;
    QLabel *m_lblHeader = nullptr;
    QLabel *m_lblInfo = nullptr;
    QStringList m_headerCaption;
    QStringList m_infoCaption;
    int m_startPage = 0;
    int m_nextModalResult = mrNone;
    int m_modalResult = mrNone;
    bool m_wDalej = false;
    bool m_wWstecz = false;
};

// The header band of a wizard window: the page's caption in bold, its
// description and the line on cancelling; added to `uklad` in that order.
struct NaglowekKreatora {
    QLabel *naglowek = nullptr;
    QLabel *info = nullptr;
};
NaglowekKreatora UtworzNaglowekKreatora(QWidget *okno, class QBoxLayout *uklad, const QString &tekstAnuluj);
