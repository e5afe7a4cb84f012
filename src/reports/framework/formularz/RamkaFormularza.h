#pragma once
// The frame every report input form stands in, whichever base it derives
// from (TFrmInpJB, TfrmInpKlasyfikacji): the report date, the versions band
// (its button, the correction label and the chooser with its grid, "Tak" and
// "Anuluj"), the report's buttons of the command bar (deletion, correction,
// verification, approval, reopening, the label, the unit's data, help) set by
// the button rules (StanPrzyciskowInpJB), the close button with its menu, and
// the save when the form closes. A form makes the controls through it in its
// own order (the order is the tab order) and lays them out where it shows
// them; what they do in the report it gives as hooks (the routines of its
// controller, SterownikInpJB, which is the same for both bases). The arrows
// on its buttons and tab bars go only to the controls and pages it shows.
#include "reports/framework/MenuZamykania.h"
#include "reports/framework/formularz/StanPrzyciskowInpJB.h"

#include <QString>
#include <functional>
#include <memory>

class QDateEdit;
class QDialog;
class QKeyEvent;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;
class TdtmSprawJB;
namespace KlawiszeWidocznych {
class Straz;
} // namespace KlawiszeWidocznych
namespace db {
class DataGrid;
} // namespace db

class RamkaFormularza {
public:
    struct Haki {
        // Runs the action of a control under the form's name and the method's
        // (a failure is told there); false when it did not run to its end.
        std::function<bool(const char *metoda, const std::function<void()> &akcja)> wykonaj;
        // The chooser opens: the report is saved and the version shown
        // remembered; raises when the save failed (the chooser stays closed).
        std::function<void()> otworzWybor;
        // "Tak" (the version under the cursor loaded) and "Anuluj" (back to the remembered one).
        std::function<void()> wybierzWersje;
        std::function<void()> anulujWybor;
        // The chooser was closed: the form puts the focus where it goes.
        std::function<void()> poZamknieciuWyboru;
        // The close menu, handed the form (its items follow the form's state).
        std::function<MenuZamykania &()> menuZamykania;
        // The save when the form closes; raises when it failed.
        std::function<void()> zamykanie;
        // "Zamknij bez zapisywania zmian" chosen: true to close (asked when
        // something may be left unsaved); unset: closes.
        std::function<bool()> bezZapisu;
    };

    RamkaFormularza(QDialog &forma, Haki haki);
    ~RamkaFormularza();
    RamkaFormularza(const RamkaFormularza &) = delete;
    RamkaFormularza &operator=(const RamkaFormularza &) = delete;

    // ---- the controls ----------------------------------------------------------------------------------
    QDateEdit *UtworzDate(QLabel *&etykieta);
    QToolButton *UtworzPrzyciskWersji();
    QLabel *UtworzEtykieteKorekty();
    // The chooser's body (hidden) of the given height; "Tak" captioned `napisTak`.
    QFrame *UtworzWybor(int wysokosc, const QString &napisTak);
    QPushButton *UtworzUsun();
    QPushButton *UtworzKorekte();
    QPushButton *UtworzWeryfikacje();
    QPushButton *UtworzZatwierdzenie();
    QPushButton *UtworzOtwarcie();
    QToolButton *UtworzMetke();
    QToolButton *UtworzInfo();
    QToolButton *UtworzPomoc();
    // "&Zamknij" named `nazwa`: a click closes the form (saving), its menu
    // closes with or without saving.
    QToolButton *UtworzZamykanie(const char *nazwa);

    // The versions grid and the report date over the module's header;
    // `sprawdzDate` (when given) runs after the report date was left.
    void PodlaczWersje(TdtmSprawJB &modul, const std::function<void()> &sprawdzDate);

    // ---- what the frame does ---------------------------------------------------------------------------
    // A key the form itself gets (no control took it): Esc is taken here and
    // does nothing, so that the Esc that closed a list, left a cell or
    // dropped a row's changes never also closes (and saves) the form; true
    // when the key was taken. The form closes through "&Zamknij" and its menu.
    static bool KlawiszFormularza(QKeyEvent *zdarzenie);

    // The button rules on the report's buttons, the correction label and `nawigator`.
    void ZastosujPrzyciski(const StanPrzyciskowInpJB &s, QWidget *nawigator);
    // The chooser opened (the band's button pressed).
    void OtworzWybor();
    // The chooser's "Tak" and "Anuluj"; both close it.
    void Tak();
    void Anuluj();
    // The form is about to close: saved once (a failed save keeps it open
    // with what was typed). True when it may close.
    bool ZamknijZZapisem();
    bool Zamkniety() const { return m_zamkniety; }
    QMenu *MenuZamykania() const { return m_menuZamykania; }

    QDateEdit *EdDataS = nullptr;
    QToolButton *BandWybS = nullptr;
    QLabel *LblKor = nullptr;
    QFrame *PanelWybS = nullptr;
    db::DataGrid *GridWybS = nullptr;
    QPushButton *BtnTak = nullptr, *BtnAnuluj = nullptr;
    QPushButton *btnUsunSpr = nullptr, *BtnKor = nullptr, *BtnWeryfikuj = nullptr, *BtnZakoncz = nullptr,
                *btnOtworzSpr = nullptr;
    QToolButton *ButtonMetka = nullptr, *BtnInfo = nullptr, *Pomoc = nullptr, *Zamknij = nullptr;

private:
    void rozwinWybor(bool rozwin);

    QDialog &m_forma;
    Haki m_haki;
    QMenu *m_menuZamykania = nullptr;
    bool m_zamkniety = false;
    // The keys of the form go only to what it shows (KlawiszeWidocznych).
    std::unique_ptr<KlawiszeWidocznych::Straz> m_klawisze;
};
