/*
 * Shows and edits the remarks and correction fields of the current header record in a modal
 * dialog. Pokaz drives it all: it binds the controls, sets read-only or editable state, runs the
 * dialog, then posts the record or drops a pending edit. Podlacz must come before Zapisz, which
 * does nothing without a module.
 */
#include "reports/framework/sesja/Metka.h"

#include "core/ui/PokazModalnie.h"
#include "reports/framework/dmSprawJB.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/FieldBinder.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmMetka::TFrmMetka(QWidget *parent) : QDialog(parent), m_binder(new db::FieldBinder(nullptr, this))
{
    setObjectName(QStringLiteral("FrmMetka"));
    setWindowTitle(QStringLiteral("Dodatkowe informacje do sprawozdania"));
    auto *uklad = new QVBoxLayout(this);
    uklad->addWidget(new QLabel(QStringLiteral("Uwagi do sprawozdania"), this));
    MemoUwagi = new QPlainTextEdit(this);
    uklad->addWidget(MemoUwagi);
    DBCheck_DOPOPR = new QCheckBox(QStringLiteral("Do &poprawki"), this);
    uklad->addWidget(DBCheck_DOPOPR);
    auto *pola = new QFormLayout;
    DBEdit_KTOPOPR = new QLineEdit(this);
    auto *kto = new QLabel(QStringLiteral("&Kto poprawiał"), this);
    kto->setBuddy(DBEdit_KTOPOPR);
    pola->addRow(kto, DBEdit_KTOPOPR);
    EdDataS = new QDateEdit(this);
    EdDataS->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    EdDataS->setCalendarPopup(true);
    EdDataS->setToolTip(QStringLiteral("Data sporządzenia sprawozdania"));
    auto *kiedy = new QLabel(QStringLiteral("&Do kiedy"), this);
    kiedy->setBuddy(EdDataS);
    pola->addRow(kiedy, EdDataS);
    uklad->addLayout(pola);
    BitBtn1 = new QPushButton(QStringLiteral("&Zamknij"), this);
    uklad->addWidget(BitBtn1, 0, Qt::AlignRight);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

void TFrmMetka::Podlacz(TdtmSprawJB &modul)
{
    m_modul = &modul;
    m_binder->setDataSource(modul.SrcSpraw);
    m_binder->bind(MemoUwagi, QStringLiteral("Uwagi"));
    m_binder->bind(DBCheck_DOPOPR, QStringLiteral("DOPOPR"));
    m_binder->bind(DBEdit_KTOPOPR, QStringLiteral("KTOPOPR"));
    m_binder->bind(EdDataS, QStringLiteral("DOKIEDY"));
}

// Reads Edytowalne as it stands now, so the flag must be set before the dialog is shown; showEvent
// applies it again.
void TFrmMetka::FormShow()
{
    const bool tylkoOdczyt = !Edytowalne;
    MemoUwagi->setReadOnly(tylkoOdczyt);
    DBCheck_DOPOPR->setEnabled(!tylkoOdczyt);
    DBEdit_KTOPOPR->setReadOnly(tylkoOdczyt);
    EdDataS->setReadOnly(tylkoOdczyt);
}

void TFrmMetka::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormShow();
}

void TFrmMetka::Zapisz()
{
    if (!m_modul || !Edytowalne)
        return;
    // Moves what is still only in the controls into the record first; the editing state tested
    // next depends on it.
    m_binder->updateRecord();
    if (m_modul->MemSprawozd->isEditing())
        m_modul->MemSprawozd->post();
}

void TFrmMetka::Pokaz(TdtmSprawJB &modul, QWidget *forma, bool edytowalne)
{
    TFrmMetka okno;
    okno.Podlacz(modul);
    okno.Edytowalne = edytowalne;
    okno.FormShow();
    // Opens at the form's top left corner; without a form the placement is left to the system.
    if (forma)
        okno.move(forma->geometry().topLeft());
    PokazModalnie(okno);
    // The dialog's result is not looked at: however it is closed, an editable record is saved. For
    // a read-only one, an edit left open on the header is cancelled, so nothing of it gets posted.
    if (edytowalne)
        okno.Zapisz();
    else if (modul.MemSprawozd->isEditing())
        modul.MemSprawozd->cancel();
}
