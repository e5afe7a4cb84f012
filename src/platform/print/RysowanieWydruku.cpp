#include "platform/print/RysowanieWydruku.h"

#include "platform/print/ObiektSzablonu.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>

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
    // (A number's two lines are its own: never broken further, a device
    // that draws it a little wider lets it run over as on one line.)
    if (e.zawijaj || e.tekst.contains(QLatin1Char('\n')))
        flagi |= Qt::TextWordWrap;
    // A number is never cut: sized to fit at the measuring resolution, it
    // may still come out a little wider on a screen or a printer, whose
    // font sizes round to their pixels.
    if (e.liczba)
        flagi |= Qt::TextDontClip;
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

// An element's font at the measuring resolution, made once per font (a
// printout uses a few fonts for many texts), with the advances of the
// characters it has measured.
struct CzcionkaPomiaru {
    QString nazwa;
    double rozmiar;
    bool pogrubiony, kursywa;
    QFontMetricsF fm;
    std::array<double, 256> lacinskie{};   // mm; 0: not measured yet
    QHash<QChar, double> inne;

    // The text's width as the sum of its characters' advances (no kerning,
    // no shaping: an estimate).
    double szerokoscZnakow(const QString &t)
    {
        double w = 0;
        for (const QChar c : t) {
            if (c.unicode() < lacinskie.size()) {
                double &z = lacinskie[c.unicode()];
                if (z == 0)
                    z = fm.horizontalAdvance(c) / PikseleNaMm;
                w += z;
                continue;
            }
            auto it = inne.constFind(c);
            if (it == inne.constEnd())
                it = inne.insert(c, fm.horizontalAdvance(c) / PikseleNaMm);
            w += *it;
        }
        return w;
    }
};

CzcionkaPomiaru &czcionkaPomiaru(const ElementWydruku &e)
{
    thread_local std::deque<CzcionkaPomiaru> znane;
    for (CzcionkaPomiaru &z : znane)
        if (z.rozmiar == e.rozmiar && z.pogrubiony == e.pogrubiony && z.kursywa == e.kursywa && z.nazwa == e.czcionka)
            return z;
    if (znane.size() >= 64)
        znane.clear();
    return znane.emplace_back(CzcionkaPomiaru{e.czcionka, e.rozmiar, e.pogrubiony, e.kursywa,
                                              QFontMetricsF(czcionka(e, 1.0), &urzadzeniePomiaru()), {}, {}});
}

} // namespace

QRectF RysowanieWydruku::miejsceNaTekst(const ElementWydruku &e)
{
    return e.prostokat.adjusted(Wciecie, 0, -Wciecie, 0);
}

QRectF RysowanieWydruku::obszarTekstu(const ElementWydruku &e)
{
    const QFontMetricsF &fm = czcionkaPomiaru(e).fm;
    return wMilimetrach(fm.boundingRect(wPikselach(miejsceNaTekst(e)), flagiTekstu(e), tekstRysowany(e)));
}

std::pair<double, double> RysowanieWydruku::polozenieZnakow(const ElementWydruku &e, int od, int ile)
{
    const QFontMetricsF &fm = czcionkaPomiaru(e).fm;
    const double lewy = obszarTekstu(e).left();
    const double przed = fm.horizontalAdvance(e.tekst.left(od)) / PikseleNaMm;
    return {lewy + przed, lewy + przed + fm.horizontalAdvance(e.tekst.mid(od, ile)) / PikseleNaMm};
}

double RysowanieWydruku::rozmiarMieszczacy(const ElementWydruku &e)
{
    const QRectF miejsce = miejsceNaTekst(e);
    if (e.tekst.isEmpty() || e.rozmiar <= 0 || miejsce.width() <= 0 || miejsce.height() <= 0)
        return e.rozmiar;
    // The width and height the text takes at an element's size ...
    double szerokosc = 0, wysokosc = 0;
    // ... as the painting lays it out (a hundredth of a millimetre of slack,
    // as the measuring rounds) ...
    const auto miesciSie = [&](const ElementWydruku &x) {
        const QRectF obszar = obszarTekstu(x);
        szerokosc = obszar.width();
        wysokosc = obszar.height();
        return szerokosc <= miejsce.width() + 0.01 && wysokosc <= miejsce.height() + 0.01;
    };
    // ... or, for a text of one line, as the sum of its characters' advances
    // and the font's line height, with room to spare for kerning and
    // rounding: no shaping, as a printout has many of them.
    const auto miesciSieZZapasem = [&](const ElementWydruku &x) {
        CzcionkaPomiaru &c = czcionkaPomiaru(x);
        szerokosc = c.szerokoscZnakow(x.tekst) * 1.02 + 0.1;
        wysokosc = c.fm.height() / PikseleNaMm + 0.1;
        return szerokosc <= miejsce.width() && wysokosc <= miejsce.height();
    };
    const bool jednaLinia = !e.zawijaj && e.drugaLinia <= 0 && !e.tekst.contains(QLatin1Char('\n'));
    const auto miesci = [&](const ElementWydruku &x) { return jednaLinia ? miesciSieZZapasem(x) : miesciSie(x); };
    if (miesci(e))
        return e.rozmiar;
    // Near the edge a text of one line keeps its size if it fits as laid out.
    if (jednaLinia && szerokosc <= miejsce.width() * 1.05 && wysokosc <= miejsce.height() * 1.05) {
        const double w = szerokosc, h = wysokosc;
        if (miesciSie(e))
            return e.rozmiar;
        szerokosc = w;
        wysokosc = h;
    }
    // The width and height follow the size nearly in proportion: start from
    // the proportional size and step down by tenths of a point while it is
    // larger.
    constexpr double Najmniejszy = 0.5;
    ElementWydruku k = e;
    k.rozmiar = std::min(std::floor(e.rozmiar * std::min(miejsce.width() / szerokosc, miejsce.height() / wysokosc) * 10) / 10,
                         std::round(e.rozmiar * 10 - 1) / 10);
    while (k.rozmiar > Najmniejszy && !miesci(k))
        k.rozmiar = std::round(k.rozmiar * 10 - 1) / 10;
    return std::max(k.rozmiar, Najmniejszy);
}

QString RysowanieWydruku::tekstRysowany(const ElementWydruku &e)
{
    if (e.drugaLinia <= 0 || e.drugaLinia >= e.tekst.size())
        return e.tekst;
    return e.tekst.left(e.drugaLinia).trimmed() + QLatin1Char('\n') + e.tekst.mid(e.drugaLinia).trimmed();
}

void RysowanieWydruku::rozmiescLiczbe(ElementWydruku &e)
{
    e.drugaLinia = 0;
    if (e.tekst.isEmpty())
        return;
    const double jedna = rozmiarMieszczacy(e);
    if (jedna >= std::min(e.rozmiar, NajmniejszyCzytelny) || e.zawijaj || e.tekst.contains(QLatin1Char('\n'))) {
        e.rozmiar = jedna;
        return;
    }
    // Two lines, broken after a space between digits (a group of thousands).
    ElementWydruku dwie = e;
    double najlepszy = jedna;
    int podzial = 0;
    for (int i = 1; i + 1 < e.tekst.size(); ++i) {
        if (!e.tekst.at(i).isSpace() || !e.tekst.at(i - 1).isDigit() || !e.tekst.at(i + 1).isDigit())
            continue;
        dwie.drugaLinia = i + 1;
        dwie.rozmiar = e.rozmiar;
        if (const double r = rozmiarMieszczacy(dwie); r > najlepszy) {
            najlepszy = r;
            podzial = i + 1;
        }
    }
    e.rozmiar = najlepszy;
    e.drugaLinia = podzial;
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
        p.drawText(pr.adjusted(Wciecie * mm, 0, -Wciecie * mm, 0), flagiTekstu(e), tekstRysowany(e));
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
