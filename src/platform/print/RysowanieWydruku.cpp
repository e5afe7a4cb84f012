#include "platform/print/RysowanieWydruku.h"

#include "platform/print/ObiektSzablonu.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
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

// The side indent of a text in its box, mm.
constexpr double Wciecie = 0.6;

QFont czcionka(const ElementWydruku &e, double skala)
{
    QFont f(e.czcionka);
    // Points follow the device's resolution; the zoom scales them.
    f.setPointSizeF(e.rozmiar * skala);
    f.setBold(e.pogrubiony);
    f.setItalic(e.kursywa);
    return f;
}

int flagiTekstu(const ElementWydruku &e)
{
    int flagi = int(e.wyrownanie);
    if (e.zawijaj || e.tekst.contains(QLatin1Char('\n')))
        flagi |= Qt::TextWordWrap;
    return flagi;
}

// Measuring happens at the resolution of the PDF export.
constexpr double DpiPomiaru = 300;

const QImage &urzadzeniePomiaru()
{
    static const QImage obraz = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        const int dpm = int(DpiPomiaru / 0.0254 + 0.5);
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return obraz;
}

constexpr double PikseleNaMm = DpiPomiaru / 25.4;

QRectF wPikselach(const QRectF &mm)
{
    return QRectF(mm.x() * PikseleNaMm, mm.y() * PikseleNaMm, mm.width() * PikseleNaMm, mm.height() * PikseleNaMm);
}

QRectF wMilimetrach(const QRectF &px)
{
    return QRectF(px.x() / PikseleNaMm, px.y() / PikseleNaMm, px.width() / PikseleNaMm, px.height() / PikseleNaMm);
}

} // namespace

QRectF RysowanieWydruku::miejsceNaTekst(const ElementWydruku &e)
{
    return e.prostokat.adjusted(Wciecie, 0, -Wciecie, 0);
}

QRectF RysowanieWydruku::obszarTekstu(const ElementWydruku &e)
{
    const QFontMetricsF fm(czcionka(e, 1.0), &urzadzeniePomiaru());
    return wMilimetrach(fm.boundingRect(wPikselach(miejsceNaTekst(e)), flagiTekstu(e), e.tekst));
}

std::pair<double, double> RysowanieWydruku::polozenieZnakow(const ElementWydruku &e, int od, int ile)
{
    const QFontMetricsF fm(czcionka(e, 1.0), &urzadzeniePomiaru());
    const double lewy = obszarTekstu(e).left();
    const double przed = fm.horizontalAdvance(e.tekst.left(od)) / PikseleNaMm;
    return {lewy + przed, lewy + przed + fm.horizontalAdvance(e.tekst.mid(od, ile)) / PikseleNaMm};
}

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
        p.setFont(czcionka(e, skala));
        p.setPen(Qt::black);
        p.drawText(pr.adjusted(Wciecie * mm, 0, -Wciecie * mm, 0), flagiTekstu(e), e.tekst);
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
