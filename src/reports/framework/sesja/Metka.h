#pragma once
// The remarks dialog of a report: its free-text remarks and its correction
// mark (to be corrected, by whom, until when), all fields of the current
// header record. Read-only for a report the user may not change.
#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TdtmSprawJB;
namespace db {
class FieldBinder;
}

class TFrmMetka : public QDialog {
    Q_OBJECT
public:
    explicit TFrmMetka(QWidget *parent = nullptr);

    QPlainTextEdit *MemoUwagi;
    QCheckBox *DBCheck_DOPOPR;
    QLineEdit *DBEdit_KTOPOPR;
    QDateEdit *EdDataS;
    QPushButton *BitBtn1;
    bool Edytowalne = true;

    // Binds the controls to the module's header record.
    void Podlacz(TdtmSprawJB &modul);
    void FormShow();
    // Writes what was typed into the header record and posts it.
    void Zapisz();

    // Shows the dialog for the current header over `forma` and frees it.
    static void Pokaz(TdtmSprawJB &modul, QWidget *forma, bool edytowalne);

protected:
    void showEvent(QShowEvent *e) override;

private:
    db::FieldBinder *m_binder;
    TdtmSprawJB *m_modul = nullptr;
};
