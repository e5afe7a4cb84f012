/*
 * Builds a small titled window with a percentage bar and a description line that takes no room
 * until it is given text.
 */
#include "reports/framework/sesja/ProgressDlg.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TfrmProgress::TfrmProgress(QWidget *parent) : QDialog(parent), ProgressBar(new QProgressBar(this)), Opis(new QLabel(this))
{
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(QStringLiteral("Postęp..."));
    // The customize hint with just the title hint leaves the close button out of the frame.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    Opis->setObjectName(QStringLiteral("Opis"));
    Opis->hide();
    auto *uklad = new QVBoxLayout(this);
    uklad->addWidget(Opis);
    uklad->addWidget(ProgressBar);
    resize(320, 48);
}

void TfrmProgress::UstawOpis(const QString &tekst)
{
    Opis->setText(tekst);
    Opis->setVisible(!tekst.isEmpty());
}
