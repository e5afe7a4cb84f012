#pragma once
// The progress window: "Proszę czekać...", a comment line, up to two progress
// bars with percent texts and an "Anuluj" button with which the user asks to
// stop the work. It can mirror its comment in a status bar, and while it
// exists the controls of the form that owns it are switched off.
//
// At most one exists. The routines of namespace PleaseWait2 create, update
// and destroy it; every one but PleaseWait2Utworz does nothing when it is
// absent (PleaseWait2Krok then answers true), so long work reports progress
// without knowing whether the window is shown. The work runs on the GUI
// thread: a step that processes pending events lets the window repaint and
// the "Anuluj" button be pressed; from the next step on Krok answers false.
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <memory>

class QLabel;
class QFrame;
class QPushButton;
class QStatusBar;
class PasekKrokowy;
namespace ZDutils {
struct TabelaStanowKontrolek;
}

class TPleaseWait2Frm : public QWidget {
    Q_OBJECT
public:
    // `wlasciciel`: the form whose controls are switched off meanwhile (none:
    // the application); `pasekStatusu`: mirrors the comment; `oknoNadrzedne`:
    // the window to stay above (default: the owner, else the active window).
    TPleaseWait2Frm(QWidget *wlasciciel, QStatusBar *pasekStatusu, QWidget *oknoNadrzedne);
    ~TPleaseWait2Frm() override;

    void UstawKomentarz(const QString &tekst);
    // Attaches a status bar; its current text comes back when the window goes.
    void UstawStatusBar(QStatusBar *pasekStatusu);

    void PokazPaski();
    void SchowajPaski();
    void SchowajPasek2();
    void PokazProcenty();
    void PokazCzyPrzerwac();
    void SchowajCzyPrzerwac();
    void Wyswietl();
    void Ukryj();

    void UstawMax(int n);
    void UstawMax2(int n);
    void UstawPozycje2(int n);
    // Steps the main (second) bar; false once the user chose to stop, or on an error.
    bool Krok(bool przetwarzajZdarzenia);
    bool Krok2(bool przetwarzajZdarzenia);

    void UstawTimer(bool wlaczony);

    bool CzyPrzerwano() const { return m_przerwij; }
    bool sygnalPrzyZamknieciu = false;
    bool ostatniePrzetwarzanie = false;   // the flag the last step was given

    // Puts back what the window changed (status bar text, the owner's
    // controls, the cursor), stops the timer and sounds the signal when asked.
    // Runs once; the destructor calls it when nobody did before.
    void Zakoncz();
    // True while the window runs its own "Anuluj" handler (it must not be deleted then).
    bool wObsludze() const { return m_wObsludze > 0; }

    QLabel *LabelKomentarz() const { return m_labelKomentarz; }
    PasekKrokowy *PasekPostepu() const { return m_pasekPostepu; }
    PasekKrokowy *PasekPostepu2() const { return m_pasekPostepu2; }
    QLabel *ProcentPostepu() const { return m_procentPostepu; }
    QLabel *ProcentPostepu2() const { return m_procentPostepu2; }
    QFrame *PanelProgBar() const { return m_panelProgBar; }
    QFrame *PanelCzyPrzerwac() const { return m_panelCzyPrzerwac; }
    QPushButton *ButtonCzyPrzerwac() const { return m_buttonCzyPrzerwac; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ButtonCzyPrzerwacClick();
    bool krokPaska(PasekKrokowy *pasek, QLabel *procent, bool przetwarzajZdarzenia);

    QLabel *m_labelKomentarz = nullptr;
    QFrame *m_panelProgBar = nullptr;
    PasekKrokowy *m_pasekPostepu = nullptr;
    PasekKrokowy *m_pasekPostepu2 = nullptr;
    QWidget *m_wierszPaska2 = nullptr;
    QLabel *m_procentPostepu = nullptr;
    QLabel *m_procentPostepu2 = nullptr;
    QFrame *m_panelCzyPrzerwac = nullptr;
    QPushButton *m_buttonCzyPrzerwac = nullptr;
    QTimer m_timer;

    std::unique_ptr<ZDutils::TabelaStanowKontrolek> m_stanyWlasciciela;
    Qt::CursorShape m_kursor = Qt::ArrowCursor;
    bool m_przerwij = false;
    QPointer<QStatusBar> m_pasekStatusu;
    QString m_tekstPaskaStatusu;
    QPointer<QWidget> m_oknoNadrzedne;
    QPoint m_punktPrzesuwania;
    int m_wObsludze = 0;
    bool m_zakonczone = false;
};

namespace PleaseWait2 {

// Creates the window when absent; attaches the status bar when given.
void PleaseWait2Utworz(QStatusBar *pasekStatusu = nullptr, QWidget *wlasciciel = nullptr,
                       QWidget *oknoNadrzedne = nullptr);
void PleaseWait2Wyswietl();
void PleaseWait2Ukryj();
// Closes and destroys the window; the signal sounds when asked.
void PleaseWait2Zwolnij(bool sygnal);
void PleaseWait2Komentarz(const QString &tekst);
void PleaseWait2KomentarzOdswiez(const QString &tekst);
void PleaseWait2UstawMax(int n);
bool PleaseWait2Krok(bool przetwarzajZdarzenia);
void PleaseWait2PokazPaski();
void PleaseWait2SchowajPaski();
void PleaseWait2SchowajPasek2();
void PleaseWait2PokazProcenty();
void PleaseWait2PokazCzyPrzerwac();
void PleaseWait2SchowajCzyPrzerwac();
void PleaseWait2Timer(bool wlaczony);
// Processes pending events.
void PleaseWait2Odswiez();

// The window while it exists, else nullptr.
TPleaseWait2Frm *PleaseWait2Frm();

// The progress window of one scope: created (not yet shown) by the scope and
// destroyed when the scope ends, however it ends. A window that existed when
// the scope began belongs to the scope that made it and is left alone.
class Zakres {
public:
    explicit Zakres(QStatusBar *pasekStatusu = nullptr, QWidget *wlasciciel = nullptr, QWidget *oknoNadrzedne = nullptr);
    ~Zakres();
    Zakres(const Zakres &) = delete;
    Zakres &operator=(const Zakres &) = delete;

private:
    bool m_bylo;
};

} // namespace PleaseWait2
