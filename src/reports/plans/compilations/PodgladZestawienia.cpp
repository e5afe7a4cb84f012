/*
 * Adds an export button to the print preview and writes the prepared printout to a file the user
 * picks. A click leads to Eksportuj, which asks for the name, hands the printout to Zapisz and
 * reports the outcome. Zapisz picks the format from the name's ending alone; HTML is built here by
 * Html, the other formats by druk::EksportWydruku.
 */
#include "reports/plans/compilations/PodgladZestawienia.h"

#include "platform/print/EksportWydruku.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"

#include <QDir>
#include <QHBoxLayout>
#include <QMap>
#include <QToolButton>
#include <algorithm>

namespace EksportZestawienia {

QString Html(const druk::PrzygotowanyWydruk &w)
{
    QString h = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title></head><body>\n")
                    .arg(w.tytul.toHtmlEscaped());
    for (const druk::StronaWydruku &s : w.strony) {
        // Texts whose tops meet within half a millimetre form one line, left to right.
        QVector<const druk::ElementWydruku *> teksty;
        // The pointers refer into `w`, which outlives them here; blank texts are dropped and so
        // give no cell.
        for (const druk::ElementWydruku &e : s.elementy)
            if (e.rodzaj == druk::ElementWydruku::Rodzaj::Tekst && !e.tekst.trimmed().isEmpty())
                teksty << &e;
        // The grouping below looks only at the last line, so it needs the texts in order of their
        // tops.
        std::stable_sort(teksty.begin(), teksty.end(), [](const auto *a, const auto *b) {
            return a->prostokat.top() < b->prostokat.top();
        });
        QVector<QVector<const druk::ElementWydruku *>> linie;
        for (const auto *e : teksty) {
            // The distance is measured from the first text of the line, not the previous one, so a
            // line cannot creep downwards: tops 10.0, 10.4 and 10.8 give one line of two texts and
            // a new one for 10.8.
            if (linie.isEmpty() || e->prostokat.top() - linie.last().first()->prostokat.top() > 0.5)
                linie.append(QVector<const druk::ElementWydruku *>());
            linie.last() << e;
        }
        h += QStringLiteral("<table border=\"1\" cellspacing=\"0\">\n");
        for (auto &l : linie) {
            std::stable_sort(l.begin(), l.end(), [](const auto *a, const auto *b) {
                return a->prostokat.left() < b->prostokat.left();
            });
            h += QStringLiteral("<tr>");
            // Escaping comes before the line breaks are replaced, otherwise the inserted br tags
            // would be escaped too.
            for (const auto *e : l)
                h += QStringLiteral("<td>") + e->tekst.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"))
                   + QStringLiteral("</td>");
            h += QStringLiteral("</tr>\n");
        }
        h += QStringLiteral("</table>\n<hr>\n");
    }
    return h + QStringLiteral("</body></html>\n");
}

bool Zapisz(const druk::PrzygotowanyWydruk &w, const QString &plik)
{
    // The lower-case copy serves only the comparison, so "A.CSV" is written as CSV under its name
    // as given; an ending not listed below gives plain text.
    const QString p = plik.toLower();
    if (p.endsWith(QLatin1String(".csv")))
        return druk::EksportWydruku::zapisz(druk::EksportWydruku::csv(w, QLatin1Char(';')), plik);
    if (p.endsWith(QLatin1String(".html")) || p.endsWith(QLatin1String(".htm")))
        return druk::EksportWydruku::zapisz(Html(w), plik);
    if (p.endsWith(QLatin1String(".rtf")))
        return druk::EksportWydruku::zapisz(druk::EksportWydruku::rtf(w), plik);
    return druk::EksportWydruku::zapisz(druk::EksportWydruku::tekst(w), plik);
}

} // namespace EksportZestawienia

PodgladZestawienia::PodgladZestawienia(QWidget *parent) : TPodgladForm(parent)
{
    auto *b = new QToolButton(panelGora());
    b->setObjectName(QStringLiteral("btnEksport"));
    b->setText(QStringLiteral("Eksport"));
    b->setToolTip(QStringLiteral("Zapisz zestawienie jako RTF, CSV, HTML lub tekst"));
    if (auto *uklad = qobject_cast<QHBoxLayout *>(panelGora()->layout()))
        uklad->addWidget(b);
    connect(b, &QToolButton::clicked, this, &PodgladZestawienia::Eksportuj);
}

void PodgladZestawienia::Eksportuj()
{
    ui::FileRequest r;
    r.caption = QStringLiteral("Eksport zestawienia");
    r.fileName = nazwaPliku() + QStringLiteral(".csv");
    r.filter = QStringLiteral("CSV (*.csv);;RTF (*.rtf);;HTML (*.html);;Tekst (*.txt)");
    r.defaultSuffix = QStringLiteral("csv");
    const auto plik = ui::dialogs().saveFileName(r);
    if (!plik)
        return;
    // Declared outside the block so that the result outlives `kursor`, which is gone before a
    // message is shown.
    bool ok;
    {
        ui::BusyCursor kursor;
        ok = EksportZestawienia::Zapisz(wydruk(), *plik);
    }
    if (!ok) {
        ui::dialogs().messageDialog(ui::DialogKind::Error, QStringLiteral("Nie udało się zapisać pliku %1.").arg(*plik));
        return;
    }
    ui::dialogs().messageDialog(ui::DialogKind::Information,
                                QStringLiteral("Zapisano plik:\n%1").arg(QDir::toNativeSeparators(*plik)));
}
