#pragma once
// The accounts dialog "Użytkownicy ...": users with their names, post and
// login, the password button, the selected user's rights (ticks), and its
// access lists of budget units and report types. A thin form over TdtmUser.
// At the keyboard: Space (and Enter, as a double click) switches the current
// right; Space switches a list row's "Edycja"; Enter in a grid never presses
// the dialog's buttons.
#include <QDialog>
#include <QPointer>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TdtmUser;
class TNawigator;

namespace db {
class DataGrid;
class FieldBinder;
} // namespace db

class TUsersDlg : public QDialog {
    Q_OBJECT
public:
    // The module must be open (TdtmUser::Otworz).
    explicit TUsersDlg(TdtmUser &modul, bool administrator, QWidget *parent = nullptr);
    ~TUsersDlg() override;

    TdtmUser &modul() const { return m_modul; }

    // Handlers, as the controls run them.
    void BtnPassClick();
    void GridPrawaDblClick();
    void CPrawaChange();
    void cmbIndexChange();
    void HelpBtnClick();
    // Closing ("&Zamknij", Esc): saves what is left to save; the dialog stays
    // open when that is refused.
    void done(int wynik) override;

    db::DataGrid *gridUzytkownikow = nullptr;
    db::DataGrid *GridPrawa = nullptr;
    db::DataGrid *dbgJB = nullptr;
    db::DataGrid *dbgSpr = nullptr;
    QLineEdit *edImie = nullptr;
    QLineEdit *edNazwisko = nullptr;
    QLineEdit *EdUID = nullptr;
    QLineEdit *EdStan = nullptr;
    QLineEdit *edUser = nullptr;
    QPushButton *BtnPass = nullptr;
    QComboBox *CPrawa = nullptr;
    QComboBox *cmbIndex = nullptr;
    QTabWidget *PageUsers = nullptr;
    QTabWidget *stronyDostepu = nullptr;
    TNawigator *nawigator = nullptr;
    TNawigator *Navig1 = nullptr;

protected:
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override;

private:
    void poZmianieTrybu();
    void poZmianieUzytkownika();

    TdtmUser &m_modul;
    bool m_administrator;
    db::FieldBinder *m_pola = nullptr;
    int m_stronaUzytkownikow = 0;
};
