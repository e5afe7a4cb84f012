#pragma once
// The printout tests' way to a shown printout: the next preview window's
// printout written to PDF and read back as text with pdftotext (-layout),
// the addressee chooser on the way answered with OK. The modal windows are
// answered by `okno`, which is borrowed for the call and put back after it.
#include "UruchomProgram.h"

#include "reports/framework/druk/TPodgladForm.h"
#include "reports/framework/druk/TfrmAdresat.h"
#include "platform/print/RysowanieWydruku.h"

#include <QDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>

inline bool JestPdftotext()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// The text of what `drukuj` showed in a preview; empty when nothing was shown.
inline QString PodgladJakoTekst(std::function<int(QDialog &)> &okno, const std::function<void()> &drukuj)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("wydruk.pdf"));
    bool pokazany = false;
    const auto poprzednie = okno;
    okno = [&](QDialog &d) {
        if (qobject_cast<TfrmAdresat *>(&d))
            return int(QDialog::Accepted);
        if (auto *p = qobject_cast<TPodgladForm *>(&d)) {
            pokazany = druk::RysowanieWydruku::zapiszPdf(p->wydruk(), pdf);
            return int(QDialog::Rejected);
        }
        return poprzednie ? poprzednie(d) : int(QDialog::Rejected);
    };
    drukuj();
    okno = poprzednie;
    return pokazany ? UruchomProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                    : QString();
}
