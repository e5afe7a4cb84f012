/*
 * Turns a line-based text template into a tree of pages, bands and objects, or throws
 * EBladSzablonu. czytajPlik reads the file on every call and compares its text with a small
 * mutex-guarded list shared by all calls; only a new or changed text goes on to czytajTekst. There
 * rozbierz cuts each line into words, flags, attributes and content, and the first word decides
 * what is built. Order in the template matters: a band joins the last page and an object joins the
 * last band of that page. The first error ends the parse, so no partial template is returned.
 */
#include "platform/print/CzytnikSzablonu.h"

#include "platform/base/PlikZewnetrzny.h"
#include "platform/print/BladSzablonu.h"
#include "platform/print/Wyrazenie.h"

#include <QHash>
#include <QMutex>
#include <deque>

namespace druk {

namespace {

struct Linia {
    QString slowo;                     // the first word: szablon, strona, pasmo, tekst, linia
    // Lower-cased, in the order written; the order matters for a band, whose first flag is its
    // kind.
    QStringList flagi;                 // words without "="
    QHash<QString, QString> atrybuty;  // key=value, keys in lower case
    QString tresc;                     // after the first "|" outside quotes
    // Set even when nothing follows the bar, which leaves tresc empty.
    bool maTresc = false;
};

// Splits one line into words, key=value pairs (values may be quoted with ",
// a doubled " inside standing for one) and the content after "|".
Linia rozbierz(const QString &s, const std::function<void(const QString &)> &blad)
{
    Linia l;
    int i = 0;
    const int n = s.size();
    QStringList slowa;
    while (i < n) {
        while (i < n && s.at(i).isSpace())
            ++i;
        if (i >= n)
            break;
        // The bar counts only where a word would begin. In x=1|abc it stays part of the value,
        // while in x=1 |abc it starts the content.
        if (s.at(i) == QLatin1Char('|')) {
            l.maTresc = true;
            l.tresc = s.mid(i + 1);
            // One space after the bar is a separator; further ones belong to the text. Trailing
            // spaces never get here, because the caller trims the line.
            if (l.tresc.startsWith(QLatin1Char(' ')))
                l.tresc.remove(0, 1);
            // An object takes a single line of the template, so a line break in its text is typed
            // as a backslash and n.
            l.tresc.replace(QLatin1String("\\n"), QLatin1String("\n"));
            break;
        }
        QString slowo;
        // Quotes may open in the middle of a word and are dropped from it, and inside them spaces
        // do not end the word. So nazwa="A ""B"" C" becomes the one word nazwa=A "B" C.
        while (i < n && !s.at(i).isSpace()) {
            if (s.at(i) == QLatin1Char('"')) {
                ++i;
                bool zamkniety = false;
                while (i < n) {
                    if (s.at(i) == QLatin1Char('"')) {
                        if (i + 1 < n && s.at(i + 1) == QLatin1Char('"')) {
                            slowo += QLatin1Char('"');
                            i += 2;
                            continue;
                        }
                        ++i;
                        zamkniety = true;
                        break;
                    }
                    slowo += s.at(i++);
                }
                if (!zamkniety)
                    blad(QStringLiteral("niezamknięty cudzysłów"));
                // The word goes on after the closing quote until a space, so a quoted part can be
                // joined directly to plain characters.
                continue;
            }
            slowo += s.at(i++);
        }
        slowa << slowo;
    }
    for (int k = 0; k < slowa.size(); ++k) {
        const QString &w = slowa.at(k);
        if (k == 0) {
            l.slowo = w.toLower();
            continue;
        }
        // The first "=" divides the word, so jesli=a=b has the key jesli and the value a=b. A word
        // that starts with "=" has no key and becomes a flag. When a key is repeated, the last
        // value wins.
        const int rowna = w.indexOf(QLatin1Char('='));
        if (rowna > 0)
            l.atrybuty.insert(w.left(rowna).toLower(), w.mid(rowna + 1));
        else
            l.flagi << w.toLower();
    }
    return l;
}

double liczba(const Linia &l, const QString &klucz, double domyslna, const std::function<void(const QString &)> &blad)
{
    // The default serves only for a missing key; a key with an empty value, as in x=, fails the
    // conversion and is reported.
    if (!l.atrybuty.contains(klucz))
        return domyslna;
    bool ok = false;
    const double v = l.atrybuty.value(klucz).toDouble(&ok);
    if (!ok)
        blad(QStringLiteral("%1 nie jest liczbą").arg(klucz));
    return v;
}

PasmoSzablonu::Rodzaj rodzajPasma(const QString &s, const std::function<void(const QString &)> &blad)
{
    static const QHash<QString, PasmoSzablonu::Rodzaj> rodzaje{
        {QStringLiteral("naglowek_strony"), PasmoSzablonu::Rodzaj::NaglowekStrony},
        {QStringLiteral("tytul"), PasmoSzablonu::Rodzaj::Tytul},
        {QStringLiteral("naglowek_tabeli"), PasmoSzablonu::Rodzaj::NaglowekTabeli},
        {QStringLiteral("dane"), PasmoSzablonu::Rodzaj::Dane},
        {QStringLiteral("podsumowanie"), PasmoSzablonu::Rodzaj::Podsumowanie},
        {QStringLiteral("stopka_strony"), PasmoSzablonu::Rodzaj::StopkaStrony},
    };
    const auto it = rodzaje.find(s);
    if (it == rodzaje.end()) {
        blad(QStringLiteral("nieznany rodzaj pasma \"%1\"").arg(s));
        // Not reached with the callback used here, which throws; it only gives the function a
        // value on every path.
        return PasmoSzablonu::Rodzaj::Dane;
    }
    return *it;
}

unsigned ramka(const QString &s)
{
    // Letters add up in any order and case, and repeats change nothing: "lg" and "GL" both give
    // Lewa | Gora. Other characters are ignored, and an empty text gives 0, no edges.
    unsigned r = 0;
    for (QChar c : s.toUpper()) {
        if (c == QLatin1Char('L')) r |= ObiektSzablonu::Lewa;
        if (c == QLatin1Char('G')) r |= ObiektSzablonu::Gora;
        if (c == QLatin1Char('P')) r |= ObiektSzablonu::Prawa;
        if (c == QLatin1Char('D')) r |= ObiektSzablonu::Dol;
    }
    return r;
}

} // namespace

Szablon CzytnikSzablonu::czytajTekst(const QString &tekst, const QString &nazwaPliku)
{
    Szablon sz;
    const QStringList linie = tekst.split(QLatin1Char('\n'));
    int nr = 0;
    // nr is captured by reference, so the message carries the line being parsed at the moment of
    // the error. The code after each call relies on this never returning, for example before
    // taking the first flag or the last page.
    auto blad = [&](const QString &co) {
        throw EBladSzablonu(QStringLiteral("Błąd w szablonie %1, wiersz %2: %3").arg(nazwaPliku).arg(nr).arg(co));
    };
    // The expressions are checked here, where the file and line are known: a
    // faulty one would otherwise stop the printout with no place to look at.
    auto wyrazenie = [&](const QString &tekst) {
        try {
            Wyrazenie::sprawdz(tekst);
        } catch (const EBladSzablonu &e) {
            blad(e.message());
        }
    };
    // The condition is kept as text and only checked here; a missing or empty one is returned as
    // an empty string without a check.
    auto warunek = [&](const Linia &l) {
        const QString w = l.atrybuty.value(QStringLiteral("jesli"));
        if (!w.isEmpty())
            wyrazenie(w);
        return w;
    };
    for (const QString &surowa : linie) {
        // Counted before blank lines and # comments are skipped, so that numbers in messages match
        // the file, starting from 1.
        ++nr;
        const QString s = surowa.trimmed();
        if (s.isEmpty() || s.startsWith(QLatin1Char('#')))
            continue;
        const Linia l = rozbierz(s, blad);
        if (l.slowo == QLatin1String("szablon")) {
            sz.tytul = l.atrybuty.value(QStringLiteral("tytul"));
            // Values keep their case, unlike keys and flags, so orientacja=Pozioma is refused.
            const QString o = l.atrybuty.value(QStringLiteral("orientacja"), QStringLiteral("pionowa"));
            if (o == QLatin1String("pozioma"))
                sz.orientacja = QPageLayout::Landscape;
            else if (o != QLatin1String("pionowa"))
                blad(QStringLiteral("orientacja to pionowa albo pozioma"));
            if (l.atrybuty.contains(QStringLiteral("marginesy"))) {
                const QStringList m = l.atrybuty.value(QStringLiteral("marginesy")).split(QLatin1Char(','));
                if (m.size() != 4)
                    blad(QStringLiteral("marginesy to cztery liczby: lewy,górny,prawy,dolny"));
                sz.marginesLewy = m.at(0).toDouble();
                sz.marginesGorny = m.at(1).toDouble();
                sz.marginesPrawy = m.at(2).toDouble();
                sz.marginesDolny = m.at(3).toDouble();
            }
            // Without the attribute, the value already in the template stays; the same goes for
            // the font size below.
            sz.czcionka = l.atrybuty.value(QStringLiteral("czcionka"), sz.czcionka);
            sz.rozmiarCzcionki = liczba(l, QStringLiteral("rozmiar"), sz.rozmiarCzcionki, blad);
        } else if (l.slowo == QLatin1String("strona")) {
            StronaSzablonu st;
            st.nazwa = l.atrybuty.value(QStringLiteral("nazwa"));
            st.warunek = warunek(l);
            sz.strony.push_back(st);
        } else if (l.slowo == QLatin1String("pasmo")) {
            if (sz.strony.isEmpty())
                blad(QStringLiteral("pasmo przed pierwszą stroną"));
            if (l.flagi.isEmpty())
                blad(QStringLiteral("pasmo bez rodzaju"));
            PasmoSzablonu p;
            // The kind must be the first flag: in "pasmo powtarzaj dane" the word powtarzaj would
            // be looked up as a kind and refused.
            p.rodzaj = rodzajPasma(l.flagi.first(), blad);
            p.wysokosc = liczba(l, QStringLiteral("wysokosc"), p.wysokosc, blad);
            p.zbior = l.atrybuty.value(QStringLiteral("zbior"));
            p.master = l.atrybuty.value(QStringLiteral("master"));
            const QString k = l.atrybuty.value(QStringLiteral("klucz"));
            // Empty parts are dropped: "a,,b" gives two fields, and "," gives none, which the
            // check for a detail band below then catches.
            if (!k.isEmpty())
                p.klucz = k.split(QLatin1Char(','), Qt::SkipEmptyParts);
            p.biezacyRekord = l.flagi.contains(QStringLiteral("biezacy"));
            p.powtarzaj = l.flagi.contains(QStringLiteral("powtarzaj"));
            p.warunek = warunek(l);
            if (p.rodzaj == PasmoSzablonu::Rodzaj::Dane && p.zbior.isEmpty())
                blad(QStringLiteral("pasmo danych bez zbioru"));
            if (!p.master.isEmpty() && p.klucz.isEmpty())
                blad(QStringLiteral("pasmo szczegółów bez klucza"));
            sz.strony.last().pasma.push_back(p);
        } else if (l.slowo == QLatin1String("tekst") || l.slowo == QLatin1String("linia")) {
            // Only the last page is looked at, so an object placed after a new strona line needs a
            // new band first, even if earlier pages have bands.
            if (sz.strony.isEmpty() || sz.strony.last().pasma.isEmpty())
                blad(QStringLiteral("obiekt poza pasmem"));
            ObiektSzablonu o;
            o.rodzaj = l.slowo == QLatin1String("linia") ? ObiektSzablonu::Rodzaj::Linia : ObiektSzablonu::Rodzaj::Tekst;
            o.nazwa = l.atrybuty.value(QStringLiteral("nazwa"));
            o.x = liczba(l, QStringLiteral("x"), 0, blad);
            o.y = liczba(l, QStringLiteral("y"), 0, blad);
            o.w = liczba(l, QStringLiteral("w"), 0, blad);
            o.h = liczba(l, QStringLiteral("h"), 0, blad);
            o.warunek = warunek(l);
            o.gruboscLinii = liczba(l, QStringLiteral("grubosc"), o.gruboscLinii, blad);
            o.rozmiarCzcionki = liczba(l, QStringLiteral("rozmiar"), 0, blad);
            o.pogrubiony = l.flagi.contains(QStringLiteral("pogrubiony"));
            o.kursywa = l.flagi.contains(QStringLiteral("kursywa"));
            o.zawijaj = l.flagi.contains(QStringLiteral("zawijaj"));
            o.tlo = l.flagi.contains(QStringLiteral("tlo"));
            if (l.flagi.contains(QStringLiteral("ramka")))
                o.ramka = ObiektSzablonu::Cala;
            // Read after the plain flag, so the attribute wins: with both "ramka" and "ramka=LP"
            // only the left and right edges are set.
            if (l.atrybuty.contains(QStringLiteral("ramka")))
                o.ramka = ramka(l.atrybuty.value(QStringLiteral("ramka")));
            const QString wyr = l.atrybuty.value(QStringLiteral("wyrownanie"), QStringLiteral("lewo"));
            Qt::Alignment poziom = Qt::AlignLeft;
            if (wyr == QLatin1String("prawo"))
                poziom = Qt::AlignRight;
            else if (wyr == QLatin1String("srodek"))
                poziom = Qt::AlignHCenter;
            else if (wyr != QLatin1String("lewo"))
                blad(QStringLiteral("wyrownanie to lewo, srodek albo prawo"));
            // The vertical part is centred unless the gora flag is present; the horizontal part
            // comes from the attribute alone.
            o.wyrownanie = poziom | (l.flagi.contains(QStringLiteral("gora")) ? Qt::AlignTop : Qt::AlignVCenter);
            const QString f = l.atrybuty.value(QStringLiteral("format"));
            if (f == QLatin1String("kwota"))
                o.format = ObiektSzablonu::Format::Kwota;
            else if (f == QLatin1String("kwota0"))
                o.format = ObiektSzablonu::Format::Kwota0;
            else if (f == QLatin1String("procent"))
                o.format = ObiektSzablonu::Format::Procent;
            else if (f == QLatin1String("data"))
                o.format = ObiektSzablonu::Format::Data;
            else if (!f.isEmpty())
                blad(QStringLiteral("nieznany format \"%1\"").arg(f));
            o.tekst = l.tresc;
            // Declared outside the try block because the loop below needs it. A failure to split
            // the text has no line number of its own, so it is passed on through blad.
            QVector<Wyrazenie::CzescTekstu> czesci;
            try {
                czesci = Wyrazenie::podzielTekst(o.tekst);
            } catch (const EBladSzablonu &e) {
                blad(e.message());
            }
            // Parts without an expression are skipped; each of the others is checked now but not
            // evaluated.
            for (const Wyrazenie::CzescTekstu &c : std::as_const(czesci))
                if (c.wyrazenie)
                    wyrazenie(*c.wyrazenie);
            sz.strony.last().pasma.last().obiekty.push_back(o);
        } else {
            blad(QStringLiteral("nieznane słowo \"%1\"").arg(l.slowo));
        }
    }
    // A file that is empty or holds only comments ends here; the message names no line, as no
    // single one is at fault.
    if (sz.strony.isEmpty())
        throw EBladSzablonu(QStringLiteral("Szablon %1 nie ma żadnej strony").arg(nazwaPliku));
    return sz;
}

Szablon CzytnikSzablonu::czytajPlik(const QString &sciezka)
{
    QString tekst;
    try {
        tekst = PlikZewnetrzny::tekstUtf8(PlikZewnetrzny::czytaj(sciezka, MaksRozmiarPliku), sciezka);
    } catch (const Exception &e) {
        // Any failure to read or decode becomes the same type as a parse error, so a caller can
        // catch EBladSzablonu for both.
        throw EBladSzablonu(e.message());
    }
    // A form reads its printout's template each time it opens: the last
    // templates read are kept with their whole text, and a file whose text
    // is the same to the character is not parsed again (a changed file is).
    struct Przeczytany {
        QString sciezka, tekst;
        Szablon szablon;
    };
    static constexpr size_t kPamietane = 8;
    static QMutex zamek;
    static std::deque<Przeczytany> przeczytane;
    {
        // The lock covers only the search and the copying of the result. Parsing runs without it,
        // so a long template does not hold up other threads, though two of them may parse the same
        // text at once.
        const QMutexLocker blokada(&zamek);
        for (const Przeczytany &p : przeczytane)
            if (p.sciezka == sciezka && p.tekst == tekst)
                return p.szablon;
    }
    // If this throws, nothing is stored, and an older entry for the path stays as it was.
    Szablon sz = czytajTekst(tekst, sciezka);
    const QMutexLocker blokada(&zamek);
    // Removing the path first keeps one entry per path, also when another thread has stored it in
    // the meantime. Paths are compared as text, so two spellings of one file take two entries.
    std::erase_if(przeczytane, [&](const Przeczytany &p) { return p.sciezka == sciezka; });
    // The text is moved, as it is not needed again, but the template is copied because it is also
    // returned.
    przeczytane.push_front({sciezka, std::move(tekst), sz});
    // One entry is added per call, so dropping one is enough: a ninth path pushes out the entry at
    // the back. A hit does not move an entry forward, so the one dropped is the one stored longest
    // ago, even if it was used recently.
    if (przeczytane.size() > kPamietane)
        przeczytane.pop_back();
    return sz;
}

} // namespace druk
