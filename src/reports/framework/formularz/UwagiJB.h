#pragma once
// The remark editor of a report or of one report row, also used to show the
// description of a budget classification. The memo writes to a field of a
// data source; a memory table behind it is made writable while the editor is
// open and gets its read-only state back when it closes, its pending edit
// posted without its before-post checks.
#include <QDialog>

class QLabel;
class TdtmSprawJB;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;

namespace db {
class DataSource;
class FieldBinder;
class MemTable;
} // namespace db

class TFrmUwagiJB : public QDialog {
    Q_OBJECT
public:
    // `modul`: the report module whose open report, once approved, makes the
    // remark read-only (none: not approved).
    explicit TFrmUwagiJB(QWidget *wlasciciel = nullptr, const TdtmSprawJB *modul = nullptr);
    ~TFrmUwagiJB() override;

    // The memo on a field of a data source (no field: nothing bound).
    void PodlaczPole(db::DataSource *zrodlo, const QString &pole);

    // Set by the caller before showing: the remark may be edited.
    bool MoznaEdytowac = false;
    // The open report is approved; read from the current report module at creation.
    bool Zatwierdzone = false;

    QPlainTextEdit *MemoUwagi = nullptr;
    QTextEdit *RxRichE = nullptr;
    QPushButton *BtnZamknij = nullptr;

    // What showing and closing do (the dialog runs them itself).
    void PrzedPokazaniem();
    void PoZamknieciu();

    db::MemTable *TabelaUwag() const { return m_tabela; }

protected:
    void showEvent(QShowEvent *zdarzenie) override;
    void done(int wynik) override;

private:
    db::DataSource *m_zrodlo = nullptr;
    db::FieldBinder *m_powiazanie = nullptr;
    db::MemTable *m_tabela = nullptr;
    bool m_tabelaTylkoDoOdczytu = false;
    bool m_przygotowany = false;
};

namespace UwagiJB {

// The remark of the focused grid row of a plan-type report: "Wybierz rekord
// do edycji." when the focus is not on a data grid. `dzial` and `rozdzial`
// are the report's plan row's.
void ShowRowRemark(bool edytowalny, const QString &dzial, const QString &rozdzial);

} // namespace UwagiJB
