#include "reports/framework/sesja/ProgressDlg.h"

#include <QProgressBar>
#include <QVBoxLayout>

TfrmProgress::TfrmProgress(QWidget *parent) : QDialog(parent), ProgressBar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(QStringLiteral("Postęp..."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    auto *uklad = new QVBoxLayout(this);
    uklad->addWidget(ProgressBar);
    resize(320, 48);
}
