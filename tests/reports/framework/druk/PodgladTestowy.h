#pragma once
// The printouts a form shows in the program's preview, kept for a test, and
// their text as a reader of the PDF sees it (pdftotext -layout of
// poppler-utils).
#include "platform/print/PodgladWydruku.h"
#include "platform/print/RysowanieWydruku.h"

#include <QDialog>
#include <QList>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>

namespace podglad_testowy {

// An answer to the modal windows that keeps each printout shown in the
// preview in `podglady` and accepts every window (the addressee chosen).
inline std::function<int(QDialog &)> Przechwytuj(QList<druk::PrzygotowanyWydruk> &podglady)
{
    return [&podglady](QDialog &d) {
        if (auto *p = qobject_cast<druk::PodgladWydruku *>(&d))
            podglady << p->wydruk();
        return int(QDialog::Accepted);
    };
}

// The printout written to PDF and read back page by page.
inline QString TekstStron(const druk::PrzygotowanyWydruk &w)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("wydruk.pdf"));
    if (!druk::RysowanieWydruku::zapiszPdf(w, pdf))
        return QStringLiteral("<no pdf>");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace podglad_testowy
