/*
 * Edits the workbook in memory: finds sheets and names, enters and reads cells, copies, pastes and
 * clears ranges, and copies, removes and renames sheets. Cells lie in a map sorted by row, then
 * column, so range operations begin at the first row with lower_bound and stop after the last.
 * Formats are indices into the workbook's own style table and must be translated when cells come
 * from another workbook. Defined names hold raw pointers to sheets, so copying or removing a sheet
 * has to deal with the names as well.
 */
#include "platform/excel/Skoroszyt.h"

#include "platform/excel/Formula.h"
#include "platform/excel/Wpis.h"

#include <QRegularExpression>

namespace excel {

// ---- Arkusz -----------------------------------------------------------------

const Komorka *Arkusz::komorka(int w, int k) const
{
    // Looks without creating: null means that the cell is not stored. The pointer stays valid
    // until that cell is erased.
    const auto it = komorki.find({w, k});
    return it == komorki.end() ? nullptr : &it->second;
}

// Creates an empty cell when there is none. A caller that may leave it empty should call
// uporzadkuj afterwards, as wpisz does.
Komorka &Arkusz::komorkaDoZapisu(int w, int k) { return komorki[{w, k}]; }

void Arkusz::uporzadkuj(int w, int k)
{
    const auto it = komorki.find({w, k});
    if (it != komorki.end() && it->second.pusta())
        komorki.erase(it);
}

// The map's order gives the last row but not the last column, so all cells are visited. A cell at
// row 5, column 2 and a merged C1:D3 give rows 1 to 5 and columns 1 to 4. Every stored cell
// counts, which is why empty ones are erased elsewhere.
Obszar Arkusz::uzywany() const
{
    int w = 0;
    int k = 0;
    for (const auto &[p, c] : komorki) {
        w = std::max(w, p.first);
        k = std::max(k, p.second);
    }
    for (const Obszar &s : scalenia) {
        w = std::max(w, s.w2);
        k = std::max(k, s.k2);
    }
    return Obszar{1, 1, std::max(w, 1), std::max(k, 1)};
}

double Arkusz::szerokoscKolumny(int k) const
{
    const auto it = kolumny.find(k);
    // A column may be stored only for its format or for being hidden; its width is then 0 and the
    // standard one applies.
    if (it != kolumny.end() && it->second.szerokosc > 0)
        return it->second.szerokosc;
    return standardowa();
}

// ---- Skoroszyt --------------------------------------------------------------

Skoroszyt::Skoroszyt()
{
    auto a = std::make_unique<Arkusz>();
    a->nazwa = QStringLiteral("Arkusz1");
    arkusze.push_back(std::move(a));
}

// The sought name is trimmed before the comparison.
int Skoroszyt::indeksArkusza(const QString &nazwa) const
{
    for (size_t i = 0; i < arkusze.size(); ++i)
        if (arkusze[i]->nazwa.compare(nazwa.trimmed(), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Compares identity, not names, so a sheet of another workbook gives -1.
int Skoroszyt::indeksArkusza(const Arkusz *a) const
{
    for (size_t i = 0; i < arkusze.size(); ++i)
        if (arkusze[i].get() == a)
            return int(i);
    return -1;
}

// The sheets are held by unique_ptr, so the pointer survives adding or moving others and ends only
// when this sheet is removed.
Arkusz *Skoroszyt::arkusz(const QString &nazwa)
{
    const int i = indeksArkusza(nazwa);
    return i < 0 ? nullptr : arkusze[size_t(i)].get();
}

const NazwaZdefiniowana *Skoroszyt::nazwa(const QString &n, const Arkusz *biezacy) const
{
    const NazwaZdefiniowana *ogolna = nullptr;
    for (const NazwaZdefiniowana &d : nazwy) {
        if (d.nazwa.compare(n, Qt::CaseInsensitive) != 0)
            continue;
        // The current sheet's own name wins at once, wherever it stands in the list. With biezacy
        // null only workbook-wide names can match.
        if (d.arkusz && d.arkusz == biezacy)
            return &d;
        // Remembered, not returned: an own name of the sheet may still follow.
        if (!d.arkusz && !ogolna)
            ogolna = &d;
    }
    return ogolna;
}

std::optional<std::pair<Arkusz *, Obszar>> Skoroszyt::obszarNazwy(const QString &n, const Arkusz *biezacy)
{
    const NazwaZdefiniowana *d = nazwa(n, biezacy);
    if (!d)
        return std::nullopt;
    QString odw = d->odwolanie.trimmed();
    if (odw.startsWith(QLatin1Char('=')))
        odw.remove(0, 1);
    const Odwolanie o = rozbijOdwolanie(odw);
    // A reference without a sheet is taken on the sheet that owns the name. A workbook-wide name
    // has no such sheet, so the pointer is null and the result is nullopt.
    Arkusz *a = o.arkusz.isEmpty() ? const_cast<Arkusz *>(d->arkusz) : arkusz(o.arkusz);
    // A name that stands for a constant or a calculation is no A1 address and ends as nullopt
    // below.
    const auto obszar = czytajA1(o.adres);
    if (!a || !obszar)
        return std::nullopt;
    return std::make_pair(a, *obszar);
}

void Skoroszyt::wpisz(Arkusz &a, int w, int k, const QString &tekst)
{
    Komorka &c = a.komorkaDoZapisu(w, k);
    // The format is asked before the value is read, because a cell formatted as text reads its
    // entry differently. The format itself survives the clearing below.
    const Wpis wpis = czytajWpis(tekst, style.tekstowy(c.styl), system1904);
    c.formula.clear();
    c.bogatyTekst.clear();
    c.tekst.clear();
    c.liczba = 0;
    switch (wpis.rodzaj) {
    case Wpis::Rodzaj::Pusty:
        c.typ = Komorka::Typ::Pusta;
        break;
    case Wpis::Rodzaj::Liczba:
        c.typ = Komorka::Typ::Liczba;
        c.liczba = wpis.liczba;
        break;
    case Wpis::Rodzaj::Data:
        c.typ = Komorka::Typ::Liczba;
        c.liczba = wpis.liczba;
        // Keeps a date format the user has already chosen.
        if (!style.datowy(c.styl))
            c.styl = style.zFormatemLiczby(c.styl, 14);
        break;
    case Wpis::Rodzaj::Logiczna:
        c.typ = Komorka::Typ::Logiczna;
        c.liczba = wpis.liczba;
        break;
    case Wpis::Rodzaj::Tekst:
        c.typ = Komorka::Typ::Tekst;
        c.tekst = wpis.tekst;
        break;
    case Wpis::Rodzaj::Formula:
        // The cell is not empty in the sense of pusta(), since the formula is set, so uporzadkuj
        // keeps it; tekstKomorki gives an empty text for it.
        c.typ = Komorka::Typ::Pusta;   // computed when the workbook is opened
        c.formula = wpis.tekst;
        break;
    }
    // An empty entry erases the cell unless it has a format. The reference c must not be used
    // after this.
    a.uporzadkuj(w, k);
}

QString Skoroszyt::tekstKomorki(const Arkusz &a, int w, int k) const
{
    const Komorka *c = a.komorka(w, k);
    if (!c)
        return {};
    switch (c->typ) {
    case Komorka::Typ::Pusta:
        return {};
    case Komorka::Typ::Liczba:
        if (style.datowy(c->styl)) {
            const QDate d = dataZNumeru(c->liczba, system1904);
            // A number that gives no valid date falls through to the plain number text. Only the
            // day is shown, since QDate carries no time.
            if (d.isValid())
                return d.toString(QStringLiteral("yyyy-MM-dd"));
        }
        return tekstLiczby(c->liczba);
    case Komorka::Typ::Logiczna:
        return c->liczba != 0 ? QStringLiteral("PRAWDA") : QStringLiteral("FAŁSZ");
    case Komorka::Typ::Tekst:
    case Komorka::Typ::Blad:
        return c->tekst;
    }
    return {};
}

QString Skoroszyt::tekstObszaru(const Arkusz &a, const Obszar &o) const
{
    const Obszar u = a.uzywany();
    // Whole columns are cut at the last used row and whole rows at the last used column; otherwise
    // the loops would visit the entire sheet. A plain range is not cut: A1:B2 of an empty sheet
    // gives two lines, each with one TAB.
    const int w2 = o.caleKolumny() ? std::min(o.w2, u.w2) : o.w2;
    const int k2 = o.caleWiersze() ? std::min(o.k2, u.k2) : o.k2;
    QString t;
    for (int w = o.w1; w <= w2; ++w) {
        for (int k = o.k1; k <= k2; ++k) {
            if (k > o.k1)
                t += QLatin1Char('\t');
            t += tekstKomorki(a, w, k);
        }
        t += QStringLiteral("\r\n");
    }
    return t;
}

// Offsets count from 0: in a copy of B2:C3 the cell C3 is stored at (1, 1). The cells are copies,
// so later edits do not reach them, but zrodlo is a plain pointer: the source workbook must still
// exist when the fragment is pasted into another one.
Wycinek Skoroszyt::kopiuj(const Arkusz &a, const Obszar &o) const
{
    Wycinek w;
    w.zrodlo = this;
    w.obszar = o;
    // Columns count from 1, so column 0 sorts before every cell of the first row.
    for (auto it = a.komorki.lower_bound({o.w1, 0}); it != a.komorki.end() && it->first.first <= o.w2; ++it)
        if (o.zawiera(it->first.first, it->first.second))
            w.komorki.emplace(PolozenieKomorki{it->first.first - o.w1, it->first.second - o.k1}, it->second);
    for (const Obszar &s : a.scalenia)
        if (o.zawiera(s))
            w.scalenia.append(Obszar{s.w1 - o.w1, s.k1 - o.k1, s.w2 - o.w1, s.k2 - o.k1});
    if (o.caleWiersze())
        for (auto it = a.wiersze.lower_bound(o.w1); it != a.wiersze.end() && it->first <= o.w2; ++it)
            w.wiersze.emplace(it->first - o.w1, it->second);
    if (o.caleKolumny())
        for (auto it = a.kolumny.lower_bound(o.k1); it != a.kolumny.end() && it->first <= o.k2; ++it)
            w.kolumny.emplace(it->first - o.k1, it->second);
    return w;
}

// The target sheet must belong to this workbook, because the formats are made in its style table.
// The target area is emptied first, so cells that were empty in the source come out empty here
// too.
void Skoroszyt::wklej(const Wycinek &wycinek, Arkusz &cel, int w, int k)
{
    const Obszar &z = wycinek.obszar;
    // whole rows go to whole rows, whole columns to whole columns
    if (z.caleWiersze())
        k = 1;
    if (z.caleKolumny())
        w = 1;
    // Cut at the sheet's edge: three rows pasted at the last but one row cover only two.
    const Obszar docelowy{w, k, std::min(w + z.wiersze() - 1, MaksWierszy), std::min(k + z.kolumny() - 1, MaksKolumn)};
    // The distance from the copied place, by which relative references move. From B2 to D5 it is 3
    // rows and 2 columns, so B1 in a formula becomes D4.
    const int dw = w - z.w1;
    const int dk = k - z.k1;
    const bool obcy = wycinek.zrodlo && wycinek.zrodlo != this;
    std::map<int, int> przejete;   // cell formats of another workbook, made in this one
    auto styl = [&](int s) {
        // Index 0 and the -1 that means no format pass unchanged, as does every index within one
        // workbook.
        if (!obcy || s <= 0)
            return s;
        // Each foreign format is adopted once per paste, however many cells use it.
        const auto it = przejete.find(s);
        if (it != przejete.end())
            return it->second;
        const int n = style.przejmij(wycinek.zrodlo->style, s);
        przejete.emplace(s, n);
        return n;
    };

    for (auto it = cel.komorki.lower_bound({docelowy.w1, 0}); it != cel.komorki.end() && it->first.first <= docelowy.w2;) {
        if (docelowy.zawiera(it->first.first, it->first.second))
            it = cel.komorki.erase(it);
        else
            ++it;
    }
    // A merged range that the target touches even partly is removed whole.
    cel.scalenia.removeIf([&](const Obszar &s) { return s.przecina(docelowy); });
    for (const auto &[p, c] : wycinek.komorki) {
        const int nw = w + p.first;
        const int nk = k + p.second;
        // Cells that would fall beyond the edge are dropped.
        if (nw > MaksWierszy || nk > MaksKolumn)
            continue;
        Komorka n = c;
        if (!n.formula.isEmpty())
            n.formula = przesunFormule(n.formula, dw, dk);
        n.styl = styl(n.styl);
        cel.komorki[{nw, nk}] = std::move(n);
    }
    for (const Obszar &s : wycinek.scalenia) {
        const Obszar n{w + s.w1, k + s.k1, w + s.w2, k + s.k2};
        // A merged range that would cross the edge is dropped, not shortened.
        if (n.w2 <= MaksWierszy && n.k2 <= MaksKolumn)
            cel.scalenia.append(n);
    }
    if (z.caleWiersze()) {
        // Erased first, so a row without properties in the source returns to the standard height.
        for (int r = docelowy.w1; r <= docelowy.w2; ++r)
            cel.wiersze.erase(r);
        for (const auto &[o, p] : wycinek.wiersze) {
            WlasciwosciWiersza n = p;
            n.styl = n.styl >= 0 ? styl(n.styl) : -1;
            cel.wiersze[w + o] = n;
        }
    }
    if (z.caleKolumny()) {
        for (int c = docelowy.k1; c <= docelowy.k2; ++c)
            cel.kolumny.erase(c);
        for (const auto &[o, p] : wycinek.kolumny) {
            WlasciwosciKolumny n = p;
            n.styl = n.styl >= 0 ? styl(n.styl) : -1;
            cel.kolumny[k + o] = n;
        }
    }
}

// Formaty keeps values and formulas, Zawartosc keeps only the format, and Wszystko erases the
// cells. Properties of whole rows and columns are not touched.
void Skoroszyt::wyczysc(Arkusz &a, const Obszar &o, Czyszczenie rodzaj)
{
    for (auto it = a.komorki.lower_bound({o.w1, 0}); it != a.komorki.end() && it->first.first <= o.w2;) {
        if (!o.zawiera(it->first.first, it->first.second)) {
            ++it;
            continue;
        }
        Komorka &c = it->second;
        if (rodzaj == Czyszczenie::Wszystko) {
            it = a.komorki.erase(it);
            continue;
        }
        if (rodzaj == Czyszczenie::Formaty) {
            c.styl = 0;
        } else {
            const int styl = c.styl;
            c = Komorka{};
            c.styl = styl;
        }
        // Either partial clearing can leave nothing: a value removed from an unformatted cell, or
        // a format from a cell without a value.
        if (c.pusta())
            it = a.komorki.erase(it);
        else
            ++it;
    }
    // Merging counts as formatting, so clearing only the contents leaves it.
    if (rodzaj != Czyszczenie::Zawartosc)
        a.scalenia.removeIf([&](const Obszar &s) { return s.przecina(o); });
}

// The length is counted in UTF-16 units, with outer spaces included.
bool Skoroszyt::poprawnaNazwaArkusza(const QString &nazwa)
{
    static const QRegularExpression zakazane(QStringLiteral("[\\[\\]:*?/\\\\]"));
    return !nazwa.trimmed().isEmpty() && nazwa.size() <= 31 && !nazwa.contains(zakazane)
        && !nazwa.startsWith(QLatin1Char('\'')) && !nazwa.endsWith(QLatin1Char('\''));
}

QString Skoroszyt::nazwaKopii(const QString &nazwa) const
{
    // "Wydatki" -> "Wydatki (2)"; "Wydatki (2)" -> "Wydatki (3)"
    static const QRegularExpression numer(QStringLiteral("^(.*) \\((\\d+)\\)$"));
    QString baza = nazwa;
    int n = 2;
    if (const auto m = numer.match(nazwa); m.hasMatch()) {
        baza = m.captured(1);
        // Counting goes on from the number already in the name, and the loop skips those taken:
        // with "Wydatki (3)" present, a copy of "Wydatki (2)" becomes "Wydatki (4)".
        n = m.captured(2).toInt() + 1;
    }
    for (;; ++n) {
        const QString koncowka = QStringLiteral(" (%1)").arg(n);
        // The base is shortened so that the suffix fits in 31 characters: " (2)" leaves room for
        // 27.
        const QString kandydat = baza.left(31 - koncowka.size()) + koncowka;
        if (indeksArkusza(kandydat) < 0)
            return kandydat;
    }
}

Arkusz *Skoroszyt::kopiujArkusz(int indeks, int pozycja)
{
    if (indeks < 0 || indeks >= int(arkusze.size()))
        return nullptr;
    const Arkusz &zrodlo = *arkusze[size_t(indeks)];
    auto kopia = std::make_unique<Arkusz>(zrodlo);
    kopia->nazwa = nazwaKopii(zrodlo.nazwa);
    Arkusz *a = kopia.get();
    // Collected into a list of its own first, because appending to nazwy while walking through it
    // would invalidate the loop.
    const QList<NazwaZdefiniowana> wlasne = [&] {
        QList<NazwaZdefiniowana> l;
        for (const NazwaZdefiniowana &d : nazwy)
            if (d.arkusz == &zrodlo)
                l.append(d);
        return l;
    }();
    for (NazwaZdefiniowana d : wlasne) {
        d.arkusz = a;
        // References to the original sheet turn to the copy, so its print titles, for example,
        // point at its own rows.
        d.odwolanie = zmienArkuszWFormule(d.odwolanie, zrodlo.nazwa, a->nazwa);
        nazwy.append(d);
    }
    // Any position outside the list, not only -1, means right after the original.
    if (pozycja < 0 || pozycja > int(arkusze.size()))
        pozycja = indeks + 1;
    arkusze.insert(arkusze.begin() + pozycja, std::move(kopia));
    // Keeps the same sheet active: with sheet 1 active, a copy placed at 1 moves it to 2.
    if (aktywny >= pozycja)
        ++aktywny;
    return a;
}

bool Skoroszyt::usunArkusz(int indeks)
{
    if (indeks < 0 || indeks >= int(arkusze.size()) || arkusze.size() < 2)
        return false;
    const Arkusz *a = arkusze[size_t(indeks)].get();
    const QString nazwaArkusza = a->nazwa;
    // Done while the sheet still exists, so no name is left pointing at a deleted one.
    nazwy.removeIf([&](const NazwaZdefiniowana &d) {
        return d.arkusz == a || formulaNazywaArkusz(d.odwolanie, nazwaArkusza);
    });
    arkusze.erase(arkusze.begin() + indeks);
    // With sheet 2 active, removing sheet 0 makes it 1, still the same sheet. When the active
    // sheet itself goes, the next one takes its index, or the previous one if it was the last.
    if (aktywny > indeks || aktywny >= int(arkusze.size()))
        aktywny = std::max(0, aktywny - 1);
    return true;
}

// All checks come before the first change, so a refusal leaves the workbook as it was.
bool Skoroszyt::zmienNazweArkusza(int indeks, const QString &nowa)
{
    if (indeks < 0 || indeks >= int(arkusze.size()) || !poprawnaNazwaArkusza(nowa))
        return false;
    const int inny = indeksArkusza(nowa);
    // A match with the sheet itself is allowed, so a name can change only in its letter case.
    if (inny >= 0 && inny != indeks)
        return false;
    const QString stara = arkusze[size_t(indeks)]->nazwa;
    for (NazwaZdefiniowana &d : nazwy)
        d.odwolanie = zmienArkuszWFormule(d.odwolanie, stara, nowa);
    // Formulas on every sheet are rewritten, since any of them may refer to this one.
    for (auto &a : arkusze)
        for (auto &[p, c] : a->komorki)
            if (!c.formula.isEmpty())
                c.formula = zmienArkuszWFormule(c.formula, stara, nowa);
    arkusze[size_t(indeks)]->nazwa = nowa;
    return true;
}

} // namespace excel
