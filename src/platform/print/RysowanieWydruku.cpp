#include "platform/print/RysowanieWydruku.h"

#include "platform/print/ObiektSzablonu.h"

#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace druk {

namespace {

QPageLayout ukladStrony(const PrzygotowanyWydruk &w)
{
    return QPageLayout(QPageSize(QPageSize::A4), w.orientacja, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

void RysowanieWydruku::rysujStrone(QPainter &p, const PrzygotowanyWydruk &w, int indeks, double skala)
{
    if (indeks < 0 || indeks >= w.strony.size())
        return;
    const double dpi = p.device()->logicalDpiX() * skala;
    const double mm = dpi / 25.4;
    const auto r = [mm](const QRectF &x) {
        return QRectF(x.x() * mm, x.y() * mm, x.width() * mm, x.height() * mm);
    };
    p.save();
    for (const ElementWydruku &e : w.strony.at(indeks).elementy) {
        const QRectF pr = r(e.prostokat);
        QPen pen(Qt::black);
        pen.setWidthF(std::max(e.gruboscLinii * mm, 0.5));
        if (e.rodzaj == ElementWydruku::Rodzaj::Linia) {
            p.setPen(pen);
            p.drawLine(pr.topLeft(), pr.bottomRight());
            continue;
        }
        if (e.tlo)
            p.fillRect(pr, QColor(225, 225, 225));
        if (e.ramka) {
            p.setPen(pen);
            if (e.ramka & ObiektSzablonu::Lewa) p.drawLine(pr.topLeft(), pr.bottomLeft());
            if (e.ramka & ObiektSzablonu::Gora) p.drawLine(pr.topLeft(), pr.topRight());
            if (e.ramka & ObiektSzablonu::Prawa) p.drawLine(pr.topRight(), pr.bottomRight());
            if (e.ramka & ObiektSzablonu::Dol) p.drawLine(pr.bottomLeft(), pr.bottomRight());
        }
        if (e.tekst.isEmpty())
            continue;
        QFont f(e.czcionka);
        // Points follow the device's resolution; the zoom scales them.
        f.setPointSizeF(e.rozmiar * skala);
        f.setBold(e.pogrubiony);
        f.setItalic(e.kursywa);
        p.setFont(f);
        p.setPen(Qt::black);
        const double wciecie = 0.6 * mm;
        const QRectF tr = pr.adjusted(wciecie, 0, -wciecie, 0);
        int flagi = int(e.wyrownanie);
        if (e.zawijaj || e.tekst.contains(QLatin1Char('\n')))
            flagi |= Qt::TextWordWrap;
        p.drawText(tr, flagi, e.tekst);
    }
    p.restore();
}

bool RysowanieWydruku::rysujWszystkie(const PrzygotowanyWydruk &w, QPagedPaintDevice &urzadzenie, int od, int do_)
{
    QPainter p;
    if (!p.begin(&urzadzenie))
        return false;
    const int ostatnia = std::min(do_ <= 0 ? int(w.strony.size()) : do_, int(w.strony.size()));
    for (int i = std::max(od, 1); i <= ostatnia; ++i) {
        if (i > std::max(od, 1) && !urzadzenie.newPage())
            return false;
        rysujStrone(p, w, i - 1);
    }
    return p.end();
}

bool RysowanieWydruku::zapiszPdf(const PrzygotowanyWydruk &w, const QString &plik)
{
    QPdfWriter pdf(plik);
    pdf.setResolution(300);
    pdf.setPageLayout(ukladStrony(w));
    pdf.setTitle(w.tytul);
    pdf.setCreator(QStringLiteral("Orvena JB"));
    return rysujWszystkie(w, pdf, 1, 0);
}

bool RysowanieWydruku::drukuj(const PrzygotowanyWydruk &w, QPrinter &drukarka)
{
    drukarka.setPageLayout(ukladStrony(w));
    drukarka.setFullPage(true);
    drukarka.setDocName(w.tytul);
    int od = 1, do_ = 0;
    if (drukarka.printRange() == QPrinter::PageRange) {
        od = drukarka.fromPage();
        do_ = drukarka.toPage();
    }
    return rysujWszystkie(w, drukarka, od, do_);
}

} // namespace druk
