#pragma once
// Small pieces the report input forms share: their buttons made the same way,
// and running the action of a control so that no failure reaches the event
// loop (the silent cancellation ends it quietly, other failures go to the
// exception reporter under the control's context).
#include <QString>
#include <functional>

class QDateEdit;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;
namespace db {
class DataGrid;
class DataSet;
} // namespace db

namespace KontrolkiFormularza {

// A caption in lines of at most `znakow` characters, broken between words
// (its own line breaks, "\r\n" or "\n", kept): a column's or a heading's
// title that is read whole without taking the width of a sentence.
QString WLiniach(const QString &tekst, int znakow);

// A push button that is never the default by itself.
QPushButton *Przycisk(QWidget *rodzic, const char *nazwa, const QString &napis, const QString &podpowiedz);
// A tool button of the form's bars.
QToolButton *Szybki(QWidget *rodzic, const char *nazwa, const QString &napis, const QString &podpowiedz);
// Runs `akcja`; EAbort ends it quietly, another failure is reported with
// `kontekst`. True when the action ran to its end.
bool Wykonaj(const char *kontekst, const std::function<void()> &akcja);
// The "Xlsx" button of a form ("btnXlsx", with the drop-down "XlsxMenu"): a
// click and the item "Eksport do xlsx" run `jeden`, the item "Eksport
// wszystkich sprawozdań" runs `wszystkie`, each through Wykonaj with the
// context `klasa` + ".Eksportdoxlsx1Click" or ".Eksportwszystkichsprawozda1Click".
QToolButton *PrzyciskXlsx(QWidget *rodzic, const QString &klasa, const std::function<void()> &jeden,
                          const std::function<void()> &wszystkie);

// The report date "EdDataS" (with its calendar) and its caption "Data
// sprawozdania"; the band button "BandWybS" that opens and closes the
// versions chooser; the correction label "LblKor" (red on yellow, hidden).
QDateEdit *DataSprawozdania(QWidget *rodzic, QLabel *&etykieta);
QToolButton *PrzyciskWersji(QWidget *rodzic);
QLabel *EtykietaKorekty(QWidget *rodzic);

// The row navigator "DBNavigator1": a frame of tool buttons in the order
// given ("NavInsert" +, "NavDelete" - after the question "Usunąć wiersz?",
// "NavEdit", "NavPost", "NavCancel", "NavRefresh", "NavNext"), each running its action
// on the data set `zbior` gives (when it is there and open) through Wykonaj
// with the context `kontekst`; a form's "↻" runs `odswiez` instead when
// given (the report read anew, SterownikInpJB::Odswiez).
enum class PrzyciskNawigatora { Wstaw, Usun, Edytuj, Zapisz, Anuluj, Odswiez, Nastepny };
QFrame *Nawigator(QWidget *rodzic, const QList<PrzyciskNawigatora> &przyciski, const QString &kontekst,
                  const std::function<db::DataSet *()> &zbior, const std::function<void()> &odswiez = {});

// The panel of the versions band ("PanelWybS", hidden until the band opens):
// the versions grid "GridWybS" (read-only, whole rows, corrections in red on
// yellow) over the buttons "BtnTak" and "BtnAnuluj".
struct PanelWersji {
    QFrame *panel = nullptr;
    db::DataGrid *siatka = nullptr;
    QPushButton *tak = nullptr, *anuluj = nullptr;
};
PanelWersji PanelWyboruWersji(QWidget *rodzic, int wysokosc, const QString &napisTak);
// The versions grid bound to the header versions shows only "Nr" (WERSJA),
// "Data Rozp.", "Data Zak.", "Data Wysł.", "Znacznik" (STAMP) and "Źr. danych" (ZDOPIS).
void KolumnyWersji(db::DataGrid *siatka);

// Leaving the report date of a header being edited: the date checked as the
// session checks report dates (`sprawdz`; empty: the session's check); a
// refused date cancels the header's edit and the check's answer followed by
// ". Zmiana w dacie anulowana." is shown as an error. The message shown;
// empty when the date was accepted or the header is not being edited.
using SprawdzenieDaty = std::function<void(const db::DataSet *, QString &)>;
QString SprawdzDateSprawozdania(db::DataSet *naglowek, const SprawdzenieDaty &sprawdz = {});

} // namespace KontrolkiFormularza
