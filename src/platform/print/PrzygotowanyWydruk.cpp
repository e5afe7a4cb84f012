/*
 * Collects a printout's texts for searches and stores the whole printout in a binary file that can
 * be read back. The stream holds no field names, so writing and reading must keep the same order
 * and integer widths. A leading signature tells which generation wrote the file, and the reader
 * leaves the fields an older one lacks at their defaults.
 */
#include "platform/print/PrzygotowanyWydruk.h"

#include <QDataStream>
#include <QFile>

namespace druk {

QStringList PrzygotowanyWydruk::teksty() const
{
    QStringList t;
    for (const StronaWydruku &s : strony)
        for (const ElementWydruku &e : s.elementy)
            if (e.rodzaj == ElementWydruku::Rodzaj::Tekst && !e.tekst.isEmpty())
                t << e.tekst;
    return t;
}

namespace {
constexpr quint32 Sygnatura = 0x4f574433;         // "OWD3": elements with their number mark and second line
constexpr quint32 SygnaturaJednejLinii = 0x4f574432; // "OWD2": written before the second line, still read
constexpr quint32 SygnaturaBezLiczb = 0x4f574431;  // "OWD1": written before the mark, still read
}

bool PrzygotowanyWydruk::zapiszPlik(const QString &plik) const
{
    QFile f(plik);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QDataStream d(&f);
    // Both sides fix the same stream version, because the encoding of Qt types may differ from one
    // version to the next.
    d.setVersion(QDataStream::Qt_6_4);
    d << Sygnatura << tytul << int(orientacja) << szerokosc << wysokosc << qint32(strony.size());
    for (const StronaWydruku &s : strony) {
        d << qint32(s.elementy.size());
        for (const ElementWydruku &e : s.elementy)
            d << int(e.rodzaj) << e.prostokat << e.tekst << e.czcionka << e.rozmiar << e.pogrubiony << e.kursywa
              << e.zawijaj << e.tlo << int(e.wyrownanie) << e.ramka << e.gruboscLinii << e.liczba << qint32(e.drugaLinia);
    }
    // flush() pushes out the buffered bytes, so a write that fails only then, as on a full disk,
    // still gives false.
    return d.status() == QDataStream::Ok && f.flush();
}

std::optional<PrzygotowanyWydruk> PrzygotowanyWydruk::wczytajPlik(const QString &plik)
{
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QDataStream d(&f);
    d.setVersion(QDataStream::Qt_6_4);
    quint32 sygnatura = 0;
    PrzygotowanyWydruk w;
    int orientacja = 0;
    qint32 ileStron = 0;
    d >> sygnatura;
    if (sygnatura != Sygnatura && sygnatura != SygnaturaJednejLinii && sygnatura != SygnaturaBezLiczb)
        return std::nullopt;
    const bool zLiczbami = sygnatura != SygnaturaBezLiczb;
    d >> w.tytul >> orientacja >> w.szerokosc >> w.wysokosc >> ileStron;
    if (d.status() != QDataStream::Ok || ileStron < 0 || ileStron > 100000)
        return std::nullopt;
    w.orientacja = orientacja == int(QPageLayout::Landscape) ? QPageLayout::Landscape : QPageLayout::Portrait;
    for (qint32 i = 0; i < ileStron; ++i) {
        qint32 ile = 0;
        d >> ile;
        // The count is checked before the loop, so a damaged file cannot start a huge or negative
        // run of elements.
        if (d.status() != QDataStream::Ok || ile < 0 || ile > 1000000)
            return std::nullopt;
        StronaWydruku s;
        for (qint32 k = 0; k < ile; ++k) {
            ElementWydruku e;
            int rodzaj = 0, wyr = 0;
            d >> rodzaj >> e.prostokat >> e.tekst >> e.czcionka >> e.rozmiar >> e.pogrubiony >> e.kursywa >> e.zawijaj
                >> e.tlo >> wyr >> e.ramka >> e.gruboscLinii;
            if (zLiczbami)
                d >> e.liczba;
            if (sygnatura == Sygnatura) {
                qint32 druga = 0;
                d >> druga;
                // The break must fall inside the text: with 12 characters 1 to 11 are kept, and
                // other values mean one line.
                e.drugaLinia = druga > 0 && druga < e.tekst.size() ? int(druga) : 0;
            }
            e.rodzaj = rodzaj == int(ElementWydruku::Rodzaj::Linia) ? ElementWydruku::Rodzaj::Linia : ElementWydruku::Rodzaj::Tekst;
            e.wyrownanie = Qt::Alignment(wyr);
            s.elementy.push_back(std::move(e));
        }
        w.strony.push_back(std::move(s));
    }
    // The stream keeps its first error, so this also catches a read that failed among the last
    // page's elements.
    if (d.status() != QDataStream::Ok)
        return std::nullopt;
    return w;
}

} // namespace druk
