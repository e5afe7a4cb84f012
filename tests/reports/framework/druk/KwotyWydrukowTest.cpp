// Every template filled with the largest and the most negative amount a
// report stores, in every amount field: each amount prints whole, in its
// box, on the painted page too.
#include "SzablonyTestowe.h"
#include "platform/print/EksportWydruku.h"

#include <QImage>
#include <QPainter>
#include <iostream>

using namespace szablony_testowe;

namespace {

// The largest amount a report stores, as the printouts write it, and an
// amount of ten digits before the decimals.
constexpr double NajwiekszaKwota = 99999999999.99;
constexpr double DziesiecCyfr = 1234567890.12;

// The box (pixels of `okno`, mm on the paper) the ink of element `e` takes
// when a page with it alone (no frame, no fill) is painted at `dpi`; empty:
// nothing is painted.
QRect tusz(const druk::ElementWydruku &e, const QRectF &okno, double dpi)
{
    const double px = dpi / 25.4;
    druk::ElementWydruku sam = e;
    sam.ramka = 0;
    sam.tlo = false;
    druk::PrzygotowanyWydruk w;
    w.strony.push_back({{sam}});
    QImage obraz(int(std::ceil(okno.width() * px)), int(std::ceil(okno.height() * px)), QImage::Format_RGB32);
    obraz.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    obraz.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    obraz.fill(Qt::white);
    {
        QPainter p(&obraz);
        p.translate(-okno.left() * px, -okno.top() * px);
        druk::RysowanieWydruku::rysujStrone(p, w, 0);
    }
    QRect r;
    for (int y = 0; y < obraz.height(); ++y) {
        const auto *linia = reinterpret_cast<const QRgb *>(obraz.constScanLine(y));
        for (int x = 0; x < obraz.width(); ++x)
            if (qGray(linia[x]) < 250)
                r |= QRect(x, y, 1, 1);
    }
    return r;
}

// The painted text of an element compared with the same text given room
// on every side it may grow to (its alignment's anchor kept): the same ink
// when nothing of it is cut. At the resolution of paper (`naPapierze`) the
// ink must also stay within the element's box.
void sprawdzNamalowany(const QString &plik, const druk::ElementWydruku &e, double dpi, bool naPapierze)
{
    // The image shows the box and as much around it as the text could run
    // out of it, wider as a screen's fonts may be.
    const double szerokosc = druk::RysowanieWydruku::obszarTekstu(e).width();
    const double Zapas = std::max(0.0, szerokosc - e.prostokat.width()) + szerokosc / 4 + 2;
    const QRectF okno = e.prostokat.adjusted(-Zapas, -2, Zapas, 2);
    // A box grown away from the side its text is aligned to (both sides of a
    // centred one) leaves the text where it was.
    druk::ElementWydruku wolny = e;
    const Qt::Alignment a = e.wyrownanie;
    wolny.prostokat = e.prostokat.adjusted(a & Qt::AlignLeft ? 0 : -100, a & Qt::AlignTop ? 0 : -20,
                                           a & Qt::AlignRight ? 0 : 100, a & Qt::AlignBottom ? 0 : 20);
    const QRect namalowany = tusz(e, okno, dpi), caly = tusz(wolny, okno, dpi);
    const auto blisko = [](const QRect &a, const QRect &b) {
        return std::abs(a.left() - b.left()) <= 1 && std::abs(a.right() - b.right()) <= 1 && std::abs(a.top() - b.top()) <= 1
            && std::abs(a.bottom() - b.bottom()) <= 1;
    };
    ASSERT_FALSE(caly.isEmpty()) << opis(plik, e);
    const QRect obraz(0, 0, int(std::ceil(okno.width() * dpi / 25.4)), int(std::ceil(okno.height() * dpi / 25.4)));
    ASSERT_TRUE(obraz.adjusted(1, 1, -1, -1).contains(caly)) << opis(plik, e) << " at " << dpi << " dpi runs out of the image that shows it";
    EXPECT_TRUE(blisko(namalowany, caly)) << opis(plik, e) << " at " << dpi << " dpi is cut: its ink spans pixels "
                                          << namalowany.left() << ".." << namalowany.right() << " of "
                                          << caly.left() << ".." << caly.right();
    if (!naPapierze)
        return;
    const double px = dpi / 25.4;
    const QRectF pole(Zapas * px - 1, 2 * px - 1, e.prostokat.width() * px + 2, e.prostokat.height() * px + 2);
    EXPECT_TRUE(pole.contains(QRectF(caly))) << opis(plik, e) << " at " << dpi << " dpi runs out of its box";
}

// The templates in parts, which run side by side.
constexpr int Czesci = 4;

class KwotyWydrukow : public SzablonyDostarczane, public ::testing::WithParamInterface<int> {};

} // namespace

// Every template filled with the largest and the most negative amount a
// report stores (+/-99 999 999 999,99), and with 1 234 567 890,12, in every
// amount field, in every variant its conditions tell apart (bold and plain
// rows, sums, rounded amounts, forms of other years): each amount is written
// whole (no other number shows in its place), at a size that can be read
// (a box too narrow gives it two lines), fits its box at the font it is laid
// out in, and the painted page shows all of it within its box (on paper) and
// uncut (also on a screen's preview). A CSV layout holds it whole in its rows.
TEST_P(KwotyWydrukow, EveryAmountPrintsWholeAtTheLargestAndTheMostNegativeAmount)
{
    int kwot = 0, szablonow = 0;
    // The smallest font of an amount, at the largest amounts and at ten digits.
    double najmniejszy[2] = {100, 100};
    std::string najmniejsza[2];
    QSet<QString> namalowane;
    QStringList niewydrukowane;
    // A part holds neighbours by name: the variants of a template (signed,
    // rounded, of other years) look alike and are painted once.
    const QStringList wszystkie = pliki();
    for (qsizetype i = wszystkie.size() * GetParam() / Czesci; i < wszystkie.size() * (GetParam() + 1) / Czesci; ++i) {
        const QString &plik = wszystkie.at(i);
        const druk::Szablon szablon = druk::CzytnikSzablonu::czytajPlik(folder().filePath(plik));
        // The amount objects of the template, by their place and look.
        const auto miejsce = [](double x, double w, double h, bool pogrubiony) {
            return QStringLiteral("%1|%2|%3|%4").arg(x, 0, 'f', 2).arg(w, 0, 'f', 2).arg(h, 0, 'f', 2).arg(pogrubiony);
        };
        QSet<QString> obiektyKwot;
        for (const druk::StronaSzablonu &st : szablon.strony)
            for (const druk::PasmoSzablonu &p : st.pasma)
                for (const druk::ObiektSzablonu &o : p.obiekty)
                    if (o.format == druk::ObiektSzablonu::Format::Kwota || o.format == druk::ObiektSzablonu::Format::Kwota0)
                        obiektyKwot.insert(miejsce(szablon.marginesLewy + o.x, o.w, o.h, o.pogrubiony));
        if (obiektyKwot.isEmpty())
            continue;
        ++szablonow;
        const bool csv = plik.contains(QLatin1String("_csv"));
        Warianty w = warianty(szablon);
        int ilePol = 1, ileZmiennych = 1;
        for (const auto &pola : std::as_const(w.pola))
            for (const QVariantList &v : pola)
                ilePol = std::max(ilePol, int(v.size()));
        for (const QVariantList &v : std::as_const(w.zmienne))
            ileZmiennych = std::max(ileZmiennych, int(v.size()));
        QSet<QString> wydrukowane;
        for (const double kwota : {NajwiekszaKwota, -NajwiekszaKwota, DziesiecCyfr})
            for (int wariant = 0; wariant < ilePol * ileZmiennych; ++wariant) {
                SCOPED_TRACE(QStringLiteral("%1 at %2, variant %3").arg(plik, druk::formatujLiczbe(kwota, 2)).arg(wariant).toStdString());
                // Each value of a tested field in the first row, the one with
                // the amount, and each value of a tested variable with it.
                w.przesuniecie = wariant % ilePol;
                QHash<QString, QVariant> zmienne;
                for (auto it = w.zmienne.cbegin(); it != w.zmienne.cend(); ++it)
                    zmienne.insert(it.key(), it.value().at(wariant / ilePol % it.value().size()));
                // The second rows hold nothing: a total of a column is the amount itself.
                druk::SilnikWydruku silnik;
                wczytaj(silnik, plik, kwota, 0.0, w);
                QSet<QString> bezOdpowiedzi;
                ustawZmienne(silnik, plik, QStringLiteral("31 grudnia"), bezOdpowiedzi, zmienne);
                silnik.ustawBezPodzialuStron(csv);
                druk::PrzygotowanyWydruk wydruk;
                try {
                    wydruk = silnik.przygotuj();
                } catch (const std::exception &e) {
                    ADD_FAILURE() << e.what();
                    continue;
                }
                // To look at them: ORVENA_WYDRUKI=<folder> writes every printout there as a PDF.
                if (const QString folder = qEnvironmentVariable("ORVENA_WYDRUKI"); !folder.isEmpty() && !csv)
                    druk::RysowanieWydruku::zapiszPdf(wydruk, QDir(folder).filePath(QStringLiteral("%1_%2_%3.pdf")
                                                                                     .arg(plik.chopped(4), kwota < 0 ? "minus" : "plus")
                                                                                     .arg(wariant)));
                const QString zGroszami = druk::formatujLiczbe(kwota, 2), wZlotych = druk::formatujLiczbe(kwota, 0);
                if (csv) {
                    if (druk::EksportWydruku::csv(wydruk).contains(zGroszami))
                        wydrukowane = obiektyKwot;
                    continue;
                }
                for (const druk::StronaWydruku &s : wydruk.strony)
                    for (const druk::ElementWydruku &e : s.elementy) {
                        if (e.rodzaj != druk::ElementWydruku::Rodzaj::Tekst || e.tekst.isEmpty())
                            continue;
                        EXPECT_TRUE(miesciSie(e)) << opis(plik, e) << " does not fit: it takes "
                                                  << druk::RysowanieWydruku::obszarTekstu(e).width() << " x "
                                                  << druk::RysowanieWydruku::obszarTekstu(e).height() << " mm";
                        // A cut or rounded amount in place of the stored one.
                        if (!e.tekst.contains(zGroszami) && !e.tekst.contains(wZlotych)) {
                            EXPECT_FALSE(e.tekst.contains(QLatin1String("999 999 999"))) << opis(plik, e);
                            continue;
                        }
                        wydrukowane.insert(miejsce(e.prostokat.x(), e.prostokat.width(), e.prostokat.height(), e.pogrubiony));
                        ++kwot;
                        EXPECT_GE(e.rozmiar, druk::RysowanieWydruku::NajmniejszyCzytelny - 1e-9)
                            << opis(plik, e) << " is laid out too small to read";
                        const int ktora = kwota == DziesiecCyfr ? 1 : 0;
                        if (e.rozmiar < najmniejszy[ktora]) {
                            najmniejszy[ktora] = e.rozmiar;
                            najmniejsza[ktora] = opis(plik, e);
                        }
                        // Painted once for each look.
                        const QString klucz = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                                                  .arg(e.tekst, e.czcionka)
                                                  .arg(e.rozmiar)
                                                  .arg(e.pogrubiony)
                                                  .arg(e.prostokat.width())
                                                  .arg(e.prostokat.height())
                                                  .arg(int(e.wyrownanie))
                                                  .arg(e.zawijaj);
                        if (namalowane.contains(klucz))
                            continue;
                        namalowane.insert(klucz);
                        for (const auto &[dpi, naPapierze] : {std::pair{300.0, true}, std::pair{600.0, true}, std::pair{96.0, false}})
                            sprawdzNamalowany(plik, e, dpi, naPapierze);
                    }
            }
        for (const QString &o : obiektyKwot - wydrukowane)
            niewydrukowane << plik + QLatin1Char(' ') + o;
    }
    // Every amount object of every template has printed an amount.
    EXPECT_TRUE(niewydrukowane.isEmpty()) << "no amount printed by (x|w|h|bold):\n"
                                          << niewydrukowane.join(QLatin1Char('\n')).toStdString();
    std::cout << kwot << " amounts printed by " << szablonow << " templates; the smallest font at +/-99 999 999 999,99: "
              << najmniejszy[0] << " pt, " << najmniejsza[0] << "; at 1 234 567 890,12: " << najmniejszy[1] << " pt, "
              << najmniejsza[1] << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Czesci, KwotyWydrukow, ::testing::Range(0, Czesci));
