#!/usr/bin/python3
"""Writes the print templates of the revenue report Rb-27S (type "D") and the
expenditure report Rb-28S (type "W") into szablony/ (docs/szablony.md).

Every statutory layout of a report gets the same set of printouts:

  standard   the report: title, the rozdział sums with their classification
             rows, the total, the row remarks, the signatories;
  epodpis    the same with the electronic signatures in place of the
             signatories' lines;
  par        the report followed by its sums by paragraph (W: by paragraph
             group and paragraph), data set "frPar";
  R          the report with the plan's execution in percent (R4 of R1);
  csv        the rows for the CSV export: one header line, the rozdział sums
             and their rows, the total, without page layout;
  czast      the partial reports' printout (data set "qrPrintPar").

The layouts follow the regulations: the revenue report before the split of
the tax-decision columns (June 2006) and after it; the expenditure report
before the split of the due liabilities (June 2006), after it, with the
village-fund column from 2010 and with the paragraph-group column from 2019.
Which file serves a report is decided by the template versions of the
database (S_OBIEKTYWERSJE); the file names are those the versions name.

Run from the repository's root:  /usr/bin/python3 tools/szablony-dw.py
"""
import os
import struct
import sys

SZEROKOSC = 277.0   # A4 landscape without the margins, mm

# ---- the statutory columns ---------------------------------------------------------------------

D_2005 = [("R1", "Plan"), ("R2", "Należności"), ("R3", "Potrącenia"), ("R4", "Dochody wykonane"),
          ("R9", "Dochody otrzymane"), ("R10", "Należności pozostałe do zapłaty ogółem"), ("R5", "zaległości"),
          ("R6", "nadpłaty"), ("R7", "Skutki obniżenia górnych stawek podatków"),
          ("R8", "Skutki udzielonych ulg i zwolnień"), ("R11", "Skutki decyzji na podst. Ordynacji podatkowej")]
D_2006 = D_2005[:-1] + [("R11Z", "Umorzenie zaległości"), ("R11R", "Rozłożenie na raty")]

W_2005 = [("R1", "Plan (po zmianach)"), ("R10", "Zaangażowanie"), ("R4", "Wydatki wykonane"),
          ("R11", "Zobowiązania ogółem"), ("R12", "Zobowiązania wymagalne"), ("R9", "Wydatki, które nie wygasły")]
W_2006 = W_2005[:4] + [("R12U", "Wymagalne powstałe w latach ubiegłych"),
                       ("R12B", "Wymagalne powstałe w roku bieżącym"), ("R9", "Wydatki, które nie wygasły")]
W_2010 = W_2006[:-1] + [("R14", "Wydatki zrealizowane w ramach funduszu sołeckiego"),
                        ("R9", "Wydatki, które nie wygasły")]


class Uklad:
    """A report layout: type, its amount columns, whether the paragraph group is a column."""

    def __init__(self, typ, kwoty, grupa=False, opis=""):
        self.typ = typ
        self.kwoty = kwoty
        self.grupa = grupa
        self.opis = opis

    @property
    def sumy(self):
        return "frSum" + self.typ

    @property
    def wiersze(self):
        return "fr" + self.typ

    @property
    def symbol(self):
        return "Rb-27S" if self.typ == "D" else "Rb-28S"

    @property
    def tytul(self):
        return "o dochodach budżetowych" if self.typ == "D" else "o wydatkach budżetowych"

    def kody(self):
        """(header, width) of the code columns."""
        k = [("Dział", 10.0), ("Rozdział", 13.0)]
        if self.grupa:
            k.append(("Grupa", 10.0))
        k.append(("Paragraf", 12.0))
        return k


# ---- text widths -----------------------------------------------------------------------------------

CZCIONKA = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def _metryka(plik):
    """(units per em, advance widths, character -> glyph) of a TrueType font."""
    d = open(plik, "rb").read()
    tabele = {}
    for i in range(struct.unpack(">H", d[4:6])[0]):
        tag, _, off, _ = struct.unpack(">4sIII", d[12 + 16 * i:28 + 16 * i])
        tabele[tag.decode("latin-1")] = off
    upem = struct.unpack(">H", d[tabele["head"] + 18:tabele["head"] + 20])[0]
    n = struct.unpack(">H", d[tabele["hhea"] + 34:tabele["hhea"] + 36])[0]
    szer = [struct.unpack(">H", d[tabele["hmtx"] + 4 * i:tabele["hmtx"] + 4 * i + 2])[0] for i in range(n)]
    c = tabele["cmap"]
    glify = {}
    for i in range(struct.unpack(">H", d[c + 2:c + 4])[0]):
        platforma, kodowanie, off = struct.unpack(">HHI", d[c + 4 + 8 * i:c + 12 + 8 * i])
        if (platforma, kodowanie) != (3, 1):
            continue
        s = c + off
        seg = struct.unpack(">H", d[s + 6:s + 8])[0] // 2
        konce = struct.unpack(">%dH" % seg, d[s + 14:s + 14 + 2 * seg])
        poczatki = struct.unpack(">%dH" % seg, d[s + 16 + 2 * seg:s + 16 + 4 * seg])
        delty = struct.unpack(">%dh" % seg, d[s + 16 + 4 * seg:s + 16 + 6 * seg])
        ro = s + 16 + 6 * seg
        przes = struct.unpack(">%dH" % seg, d[ro:ro + 2 * seg])
        for k in range(seg):
            for znak in range(poczatki[k], min(konce[k], 0xFFFE) + 1):
                if przes[k] == 0:
                    g = (znak + delty[k]) & 0xFFFF
                else:
                    a = ro + 2 * k + przes[k] + 2 * (znak - poczatki[k])
                    g = struct.unpack(">H", d[a:a + 2])[0]
                    g = (g + delty[k]) & 0xFFFF if g else 0
                glify[znak] = g
    return upem, szer, glify


_METRYKA = None


def szerokosc(tekst_, rozmiar):
    """The width in mm of a line of text in the templates' font at `rozmiar` pt."""
    global _METRYKA
    if _METRYKA is None:
        _METRYKA = _metryka(CZCIONKA)
    upem, szer, glify = _METRYKA
    jednostki = sum(szer[min(glify.get(ord(z), 0), len(szer) - 1)] for z in tekst_)
    return jednostki / upem * rozmiar * 25.4 / 72


def skreslenia(x, y, w, tekst_, rozmiar, skreslane):
    """Strike-out lines over words of a text centred in its box: (word, condition) pairs;
    each line runs over its word alone, half a millimetre beyond each end."""
    lewy = x + (w - szerokosc(tekst_, rozmiar)) / 2
    linie = []
    for slowo, warunek in skreslane:
        od = lewy + szerokosc(tekst_[:tekst_.index(slowo)], rozmiar)
        linie.append(linia(round(od - 0.5, 2), y, round(szerokosc(slowo, rozmiar) + 1, 2), 0, jesli=warunek, grubosc=0.3))
    return linie


def liczba(x):
    s = ("%.2f" % x).rstrip("0").rstrip(".")
    return s


def tekst(x, y, w, h, tresc, *flagi, **atrybuty):
    czesci = ["    tekst", "x=" + liczba(x), "y=" + liczba(y), "w=" + liczba(w), "h=" + liczba(h)]
    for k, v in atrybuty.items():
        v = str(v)
        if " " in v or '"' in v:
            v = '"' + v.replace('"', '""') + '"'
        czesci.append(k + "=" + v)
    czesci.extend(flagi)
    return " ".join(czesci) + " | " + tresc


def linia(x, y, w, h, **atrybuty):
    czesci = ["    linia", "x=" + liczba(x), "y=" + liczba(y), "w=" + liczba(w), "h=" + liczba(h)]
    for k, v in atrybuty.items():
        v = str(v)
        if " " in v or '"' in v:
            v = '"' + v.replace('"', '""') + '"'
        czesci.append(k + "=" + v)
    return " ".join(czesci)


# ---- the parts of a printout -------------------------------------------------------------------------

def naglowek_strony():
    return ["pasmo naglowek_strony wysokosc=5",
            tekst(0, 0, SZEROKOSC, 4, "[symbol_spraw]", "pogrubiony", wyrownanie="prawo", rozmiar=7)]


RODZAJ = "sprawozdanie kwartalne / roczne"


def tytul(u, dopisek=""):
    znacznik = "FrfZeSkresleniami_" + u.typ
    return [
        "pasmo tytul wysokosc=44",
        tekst(0, 0, 90, 4, "Nazwa i adres jednostki sprawozdawczej", rozmiar=6),
        tekst(0, 4, 90, 7, "[nazwa_jb]", "zawijaj", "pogrubiony", ramka="LGP", rozmiar=7),
        tekst(0, 11, 90, 4, "[adres_jb]", ramka="LPD", rozmiar=7),
        tekst(0, 16, 90, 4, "Numer identyfikacyjny REGON", rozmiar=6),
        tekst(0, 20, 40, 5, "[regon]", "ramka", rozmiar=8),
        tekst(0, 26, 90, 4, "Województwo [woj]   Powiat [typ_powiatu]   Gmina [gmina]   Typ gminy [typ_gminy]", rozmiar=6),
        tekst(0, 30, 90, 4, "[nazwa_woj]  [nazwa_powiatu]  [nazwa_gminy]", rozmiar=6),
        tekst(95, 0, 110, 6, "SPRAWOZDANIE " + u.symbol, "pogrubiony", wyrownanie="srodek", rozmiar=11),
        tekst(95, 6, 110, 5, u.tytul + " [typ_jst]", wyrownanie="srodek", rozmiar=8),
        tekst(95, 11, 110, 5, "sporządzone za okres od początku roku do dnia [data1] roku [rok1]", wyrownanie="srodek",
              rozmiar=7),
        tekst(95, 17, 110, 5, RODZAJ, wyrownanie="srodek", rozmiar=7, nazwa=znacznik),
    ] + skreslenia(95, 19.5, 110, RODZAJ, 7, [("kwartalne", "SKRESLAJ_NIEPOTRZEBNE and data1 = '31 grudnia'"),
                                              ("roczne", "SKRESLAJ_NIEPOTRZEBNE and data1 <> '31 grudnia'")]) + [
        tekst(95, 23, 110, 5, "[spraw_puste]", "pogrubiony", wyrownanie="srodek", rozmiar=8),
        tekst(95, 28, 110, 4, "[CzastToStr]", wyrownanie="srodek", rozmiar=6, jesli="CzastToStr <> '0'"),
        tekst(210, 0, 67, 4, "Adresat", rozmiar=6),
        tekst(210, 4, 67, 22, "[adresatJB]", "ramka", "zawijaj", "gora", rozmiar=7),
        tekst(0, 38, SZEROKOSC, 5, "Wyszczególnienie" + dopisek, "pogrubiony", rozmiar=7),
    ]


def kolumny(u, procent=False):
    """(left, width) of the code columns and of the amount columns (and the percent column)."""
    kody = u.kody()
    x = 0.0
    polozenia = []
    for _, w in kody:
        polozenia.append((x, w))
        x += w
    n = len(u.kwoty) + (1 if procent else 0)
    w = round((SZEROKOSC - x) / n, 2)
    kwoty = []
    for i in range(n):
        kwoty.append((round(x + i * w, 2), w))
    return polozenia, kwoty


def naglowek_tabeli(u, procent=False, powtarzaj=True, pierwsza_kolumna=None):
    kody, kwoty = kolumny(u, procent)
    linie = ["pasmo naglowek_tabeli wysokosc=18" + (" powtarzaj" if powtarzaj else "")]
    numer = 1
    naglowki = [k for k, _ in u.kody()]
    if pierwsza_kolumna:
        naglowki = pierwsza_kolumna
    for (x, w), n in zip(kody, naglowki):
        linie.append(tekst(x, 0, w, 14, n, "ramka", "zawijaj", "tlo", wyrownanie="srodek", rozmiar=5.5))
        linie.append(tekst(x, 14, w, 4, str(numer), "ramka", wyrownanie="srodek", rozmiar=5.5))
        numer += 1
    opisy = [o for _, o in u.kwoty] + (["% wykonania planu"] if procent else [])
    for (x, w), o in zip(kwoty, opisy):
        linie.append(tekst(x, 0, w, 14, o, "ramka", "zawijaj", "tlo", wyrownanie="srodek", rozmiar=5.5))
        linie.append(tekst(x, 14, w, 4, str(numer), "ramka", wyrownanie="srodek", rozmiar=5.5))
        numer += 1
    return linie


def kwoty_wiersza(u, zbior, kwoty, wysokosc, pogrubiony, procent=False):
    flagi = ["ramka"] + (["pogrubiony"] if pogrubiony else [])
    linie = []
    for (x, w), (pole, _) in zip(kwoty, u.kwoty):
        linie.append(tekst(x, 0, w, wysokosc, "[%s.%s]" % (zbior, pole), *flagi, wyrownanie="prawo", format="kwota",
                           rozmiar=6))
    if procent:
        x, w = kwoty[-1]
        linie.append(tekst(x, 0, w, wysokosc, "[R4VSR1(%s.R1, %s.R4)]" % (zbior, zbior), *flagi, wyrownanie="prawo",
                           format="procent", rozmiar=6))
    return linie


def tabela(u, procent=False):
    kody, kwoty = kolumny(u, procent)
    linie = ["pasmo dane zbior=%s wysokosc=4.5" % u.sumy]
    linie.append(tekst(kody[0][0], 0, kody[0][1], 4.5, "[%s.DZIAL]" % u.sumy, "ramka", "pogrubiony", wyrownanie="srodek",
                       rozmiar=6))
    linie.append(tekst(kody[1][0], 0, kody[1][1], 4.5, "[%s.ROZDZIAL]" % u.sumy, "ramka", "pogrubiony",
                       wyrownanie="srodek", rozmiar=6))
    for x, w in kody[2:]:
        linie.append(tekst(x, 0, w, 4.5, "", "ramka"))
    linie += kwoty_wiersza(u, u.sumy, kwoty, 4.5, True, procent)
    linie.append("pasmo dane zbior=%s master=%s klucz=DZIAL,ROZDZIAL wysokosc=4.5" % (u.wiersze, u.sumy))
    for x, w in kody[:2]:
        linie.append(tekst(x, 0, w, 4.5, "", "ramka"))
    i = 2
    if u.grupa:
        x, w = kody[i]
        linie.append(tekst(x, 0, w, 4.5, "[%s.KOD_GRPAR]" % u.wiersze, "ramka", wyrownanie="srodek", rozmiar=6))
        i += 1
    x, w = kody[i]
    linie.append(tekst(x, 0, w, 4.5, "[%s.PAR][%s.PAR4]" % (u.wiersze, u.wiersze), "ramka", wyrownanie="srodek", rozmiar=6))
    linie += kwoty_wiersza(u, u.wiersze, kwoty, 4.5, False, procent)
    return linie


def razem(u, zbior, procent=False, napis="Razem"):
    kody, kwoty = kolumny(u, procent)
    szer = kody[-1][0] + kody[-1][1]
    linie = ["pasmo podsumowanie wysokosc=5",
             tekst(0, 0, szer, 5, napis, "ramka", "pogrubiony", wyrownanie="srodek", rozmiar=6.5)]
    for (x, w), (pole, _) in zip(kwoty, u.kwoty):
        linie.append(tekst(x, 0, w, 5, "[SUMA(%s.%s)]" % (zbior, pole), "ramka", "pogrubiony", wyrownanie="prawo",
                           format="kwota", rozmiar=6))
    if procent:
        x, w = kwoty[-1]
        linie.append(tekst(x, 0, w, 5, "[R4VSR1(SUMA(%s.R1), SUMA(%s.R4))]" % (zbior, zbior), "ramka", "pogrubiony",
                           wyrownanie="prawo", format="procent", rozmiar=6))
    return linie


def wg_paragrafow(u):
    """The sums by paragraph (and group) after the report's table."""
    naglowki = (["Grupa"] if u.typ == "W" else []) + ["Paragraf"]
    pomocniczy = Uklad(u.typ, u.kwoty, False)
    # The code columns of the summary: group (W) and paragraph over the width of the report's codes.
    kody, kwoty = kolumny(u)
    szer = kody[-1][0] + kody[-1][1]
    linie = ["pasmo tytul wysokosc=9",
             tekst(0, 3, SZEROKOSC, 5, "Zestawienie według paragrafów", "pogrubiony", rozmiar=7),
             "pasmo naglowek_tabeli wysokosc=18"]
    polowa = szer / len(naglowki)
    numer = 1
    for i, n in enumerate(naglowki):
        linie.append(tekst(i * polowa, 0, polowa, 14, n, "ramka", "zawijaj", "tlo", wyrownanie="srodek", rozmiar=5.5))
        linie.append(tekst(i * polowa, 14, polowa, 4, str(numer), "ramka", wyrownanie="srodek", rozmiar=5.5))
        numer += 1
    for (x, w), (_, o) in zip(kwoty, u.kwoty):
        linie.append(tekst(x, 0, w, 14, o, "ramka", "zawijaj", "tlo", wyrownanie="srodek", rozmiar=5.5))
        linie.append(tekst(x, 14, w, 4, str(numer), "ramka", wyrownanie="srodek", rozmiar=5.5))
        numer += 1
    linie.append("pasmo dane zbior=frPar wysokosc=4.5")
    pola = (["[frPar.KOD_GRPAR]"] if u.typ == "W" else []) + ["[frPar.PAR][frPar.PAR4]"]
    for i, p in enumerate(pola):
        linie.append(tekst(i * polowa, 0, polowa, 4.5, p, "ramka", wyrownanie="srodek", rozmiar=6))
    linie += kwoty_wiersza(pomocniczy, "frPar", kwoty, 4.5, False)
    linie += razem(u, "frPar", napis="Razem wg paragrafów")
    return linie


def uwagi():
    return ["pasmo podsumowanie wysokosc=8",
            tekst(0, 2, SZEROKOSC, 5, "Objaśnienia do pozycji sprawozdania:", rozmiar=6,
                  jesli="PUSTE(qrUwagi.UWAGI) = false"),
            "pasmo dane zbior=qrUwagi wysokosc=4",
            tekst(0, 0, 45, 4, "[qrUwagi.DZIAL] [qrUwagi.ROZDZIAL] [qrUwagi.PAR][qrUwagi.PAR4]", rozmiar=6),
            tekst(45, 0, 232, 4, "[qrUwagi.UWAGI]", rozmiar=6)]


def podpisy(epodpis):
    if epodpis:
        return ["pasmo podsumowanie wysokosc=26",
                tekst(0, 4, 90, 4, "Główny księgowy / Skarbnik", rozmiar=6),
                tekst(0, 8, 90, 10, "[SKARBNIK_EPODPIS]", "zawijaj", "gora", rozmiar=7),
                tekst(95, 4, 90, 4, "Dokument podpisany elektronicznie", wyrownanie="srodek", rozmiar=6, jesli="JEST_EPODPIS"),
                tekst(95, 8, 90, 4, "[stopka]", wyrownanie="srodek", rozmiar=6),
                tekst(187, 4, 90, 4, "Kierownik jednostki", rozmiar=6),
                tekst(187, 8, 90, 10, "[PRZEWZARZ_EPODPIS]", "zawijaj", "gora", rozmiar=7)]
    return ["pasmo podsumowanie wysokosc=26",
            tekst(0, 4, 90, 6, "[SKARBNIK_PODPIS]", wyrownanie="srodek", rozmiar=7),
            linia(0, 11, 90, 0),
            tekst(0, 11, 90, 4, "(główny księgowy / skarbnik)", wyrownanie="srodek", rozmiar=6),
            tekst(95, 4, 90, 6, "[data_spraw]", wyrownanie="srodek", rozmiar=7),
            linia(105, 11, 70, 0),
            tekst(95, 11, 90, 4, "(rok, miesiąc, dzień)", wyrownanie="srodek", rozmiar=6),
            tekst(187, 4, 90, 6, "[PRZEWZARZ_PODPIS]", wyrownanie="srodek", rozmiar=7),
            linia(187, 11, 90, 0),
            tekst(187, 11, 90, 4, "(kierownik jednostki)", wyrownanie="srodek", rozmiar=6)]


def stopka_strony():
    return ["pasmo stopka_strony wysokosc=5",
            tekst(0, 1, 150, 4, "[stopka]", rozmiar=6),
            tekst(177, 1, 100, 4, "Strona [STRONA] z [STRON]", wyrownanie="prawo", rozmiar=6)]


def poczatek(u, opis, tytul_pliku=None):
    return ["# %s: sprawozdanie %s jednostki budżetowej%s" % (u.symbol, u.tytul, opis),
            "# A4 poziomo; kwoty z dwoma miejscami po przecinku. Plik wytwarza tools/szablony-dw.py.",
            'szablon tytul=%s orientacja=pozioma marginesy=10,8,10,8 czcionka="DejaVu Sans" rozmiar=7'
            % (tytul_pliku or u.symbol),
            "strona nazwa=Sprawozdanie"]


def wydruk(u, wariant):
    """The text of a printout variant of a layout."""
    procent = wariant == "R"
    opis = {"standard": u.opis, "epodpis": u.opis + ", wersja podpisana elektronicznie",
            "par": u.opis + ", z sumami według paragrafów", "R": u.opis + ", z procentem wykonania planu"}[wariant]
    linie = poczatek(u, opis)
    linie += naglowek_strony()
    linie += tytul(u)
    linie += naglowek_tabeli(u, procent)
    linie += tabela(u, procent)
    linie += razem(u, u.sumy, procent)
    if wariant == "par":
        linie += wg_paragrafow(u)
    linie += uwagi()
    linie += podpisy(wariant == "epodpis")
    linie += stopka_strony()
    return "\n".join(linie) + "\n"


def csv(u):
    """One line per row: the codes and the amounts, ";" between them in the export."""
    kody, kwoty = kolumny(u)
    linie = ["# %s: wiersze sprawozdania %s do eksportu CSV%s" % (u.symbol, u.tytul, u.opis),
             "# Teksty jednej wysokości tworzą wiersz pliku. Plik wytwarza tools/szablony-dw.py.",
             'szablon tytul=%s_csv orientacja=pozioma marginesy=10,8,10,8 czcionka="DejaVu Sans" rozmiar=7' % u.symbol,
             "strona nazwa=CSV",
             "pasmo naglowek_tabeli wysokosc=5"]
    for (x, w), (n, _) in zip(kody, u.kody()):
        linie.append(tekst(x, 0, w, 5, n))
    for (x, w), (_, o) in zip(kwoty, u.kwoty):
        linie.append(tekst(x, 0, w, 5, o))
    # Every line has a field for every column, empty ones included.
    linie.append("pasmo dane zbior=%s wysokosc=5" % u.sumy)
    linie.append(tekst(kody[0][0], 0, kody[0][1], 5, "[%s.DZIAL]" % u.sumy))
    linie.append(tekst(kody[1][0], 0, kody[1][1], 5, "[%s.ROZDZIAL]" % u.sumy))
    if u.grupa:
        linie.append(tekst(kody[2][0], 0, kody[2][1], 5, ""))
    linie.append(tekst(kody[-1][0], 0, kody[-1][1], 5, "suma"))
    for (x, w), (pole, _) in zip(kwoty, u.kwoty):
        linie.append(tekst(x, 0, w, 5, "[%s.%s]" % (u.sumy, pole), format="kwota"))
    linie.append("pasmo dane zbior=%s master=%s klucz=DZIAL,ROZDZIAL wysokosc=5" % (u.wiersze, u.sumy))
    linie.append(tekst(kody[0][0], 0, kody[0][1], 5, "[%s.DZIAL]" % u.wiersze))
    linie.append(tekst(kody[1][0], 0, kody[1][1], 5, "[%s.ROZDZIAL]" % u.wiersze))
    if u.grupa:
        linie.append(tekst(kody[2][0], 0, kody[2][1], 5, "[%s.KOD_GRPAR]" % u.wiersze))
    linie.append(tekst(kody[-1][0], 0, kody[-1][1], 5, "[%s.PAR][%s.PAR4]" % (u.wiersze, u.wiersze)))
    for (x, w), (pole, _) in zip(kwoty, u.kwoty):
        linie.append(tekst(x, 0, w, 5, "[%s.%s]" % (u.wiersze, pole), format="kwota"))
    linie.append("pasmo podsumowanie wysokosc=5")
    linie.append(tekst(kody[0][0], 0, kody[0][1], 5, "Razem"))
    for x, w in kody[1:]:
        linie.append(tekst(x, 0, w, 5, ""))
    for (x, w), (pole, _) in zip(kwoty, u.kwoty):
        linie.append(tekst(x, 0, w, 5, "[SUMA(%s.%s)]" % (u.sumy, pole), format="kwota"))
    return "\n".join(linie) + "\n"


def czastkowe(typ):
    """The partial reports' printout: their rows with the names valid in the period."""
    if typ == "D":
        kwoty = [("R1", "Plan"), ("R2", "Należności"), ("R3", "Potrącenia"), ("R4", "Dochody wykonane"),
                 ("R9", "Dochody otrzymane"), ("R10", "Należności pozostałe do zapłaty"), ("R5", "zaległości"),
                 ("R6", "nadpłaty"), ("R7", "Skutki obniżenia stawek"), ("R8", "Skutki ulg i zwolnień"),
                 ("R11Z", "Umorzenie zaległości"), ("R11R", "Rozłożenie na raty")]
        symbol, tytul_ = "Rb-27S", "o dochodach budżetowych"
    else:
        kwoty = [("R1", "Plan (po zmianach)"), ("R10", "Zaangażowanie"), ("R4", "Wydatki wykonane"),
                 ("R11", "Zobowiązania ogółem"), ("R12U", "Wymagalne z lat ubiegłych"),
                 ("R12B", "Wymagalne z roku bieżącego"), ("R14", "Fundusz sołecki"), ("R9", "Wydatki niewygasające")]
        symbol, tytul_ = "Rb-28S", "o wydatkach budżetowych"
    kody = [("Część", "[qrPrintPar.NAZWA]", 30.0), ("Dział", "[qrPrintPar.DZIAL]", 9.0),
            ("Rozdział", "[qrPrintPar.ROZDZIAL]", 11.0), ("Paragraf", "[qrPrintPar.PAR][qrPrintPar.PAR4]", 11.0),
            ("Nazwa paragrafu", "[qrPrintPar.NAZWA_PAR]", 40.0)]
    x = sum(w for _, _, w in kody)
    w = round((SZEROKOSC - x) / len(kwoty), 2)
    linie = ["# %s: zestawienie sprawozdań cząstkowych jednostki (%s)" % (symbol, tytul_),
             "# A4 poziomo. Plik wytwarza tools/szablony-dw.py.",
             'szablon tytul="%s - sprawozdania cząstkowe" orientacja=pozioma marginesy=10,8,10,8 czcionka="DejaVu Sans" '
             'rozmiar=7' % symbol,
             "strona nazwa=Czastkowe"]
    linie += naglowek_strony()
    linie += ["pasmo tytul wysokosc=22",
              tekst(0, 0, SZEROKOSC, 6, "Raport sprawozdań cząstkowych", "pogrubiony", wyrownanie="srodek", rozmiar=11),
              tekst(0, 6, SZEROKOSC, 5, "SPRAWOZDANIE %s %s [typ_jst]" % (symbol, tytul_), wyrownanie="srodek", rozmiar=8),
              tekst(0, 11, SZEROKOSC, 5, "za okres od początku roku do dnia [data1] roku [rok1]", wyrownanie="srodek",
                    rozmiar=7),
              tekst(0, 16, SZEROKOSC, 5, "[nazwa_jb]", "pogrubiony", wyrownanie="srodek", rozmiar=7),
              "pasmo naglowek_tabeli wysokosc=14 powtarzaj"]
    xx = 0.0
    for n, _, ww in kody:
        linie.append(tekst(xx, 0, ww, 14, n, "ramka", "zawijaj", "tlo", wyrownanie="srodek", rozmiar=5.5))
        xx += ww
    for i, (_, o) in enumerate(kwoty):
        linie.append(tekst(round(x + i * w, 2), 0, w, 14, o, "ramka", "zawijaj", "tlo", wyrownanie="srodek", rozmiar=5.5))
    linie.append("pasmo dane zbior=qrPrintPar wysokosc=4.5")
    xx = 0.0
    for _, p, ww in kody:
        linie.append(tekst(xx, 0, ww, 4.5, p, "ramka", rozmiar=5.5))
        xx += ww
    for i, (pole, _) in enumerate(kwoty):
        linie.append(tekst(round(x + i * w, 2), 0, w, 4.5, "[qrPrintPar.%s]" % pole, "ramka", wyrownanie="prawo",
                           format="kwota", rozmiar=5))
    linie.append("pasmo podsumowanie wysokosc=5")
    linie.append(tekst(0, 0, x, 5, "Razem", "ramka", "pogrubiony", wyrownanie="srodek", rozmiar=6.5))
    for i, (pole, _) in enumerate(kwoty):
        linie.append(tekst(round(x + i * w, 2), 0, w, 5, "[SUMA(qrPrintPar.%s)]" % pole, "ramka", "pogrubiony",
                           wyrownanie="prawo", format="kwota", rozmiar=5))
    linie += stopka_strony()
    return "\n".join(linie) + "\n"


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "szablony")
    pliki = {}
    d2005 = Uklad("D", D_2005, opis=" (do maja 2006 r.)")
    d2006 = Uklad("D", D_2006)
    w2005 = Uklad("W", W_2005, opis=" (do maja 2006 r.)")
    w2006 = Uklad("W", W_2006, opis=" (od czerwca 2006 r. do 2009 r.)")
    w2010 = Uklad("W", W_2010, opis=" (od 2010 r. do 2018 r.)")
    w2019 = Uklad("W", W_2010, grupa=True, opis=" (od 2019 r., z grupami paragrafów)")
    # The revenue report: before the split, and the current form.
    pliki["jb_frSprD_2005.frf"] = wydruk(d2005, "standard")
    pliki["jb_frSprD.frf"] = wydruk(d2006, "standard")
    pliki["jb_frSprD_epodpis.frf"] = wydruk(d2006, "epodpis")
    pliki["jb_frSprD_par_2005.frf"] = wydruk(d2005, "par")
    pliki["jb_frSprD_par.frf"] = wydruk(d2006, "par")
    pliki["jb_frSprD_R_2005.frf"] = wydruk(d2005, "R")
    pliki["jb_frSprD_R.frf"] = wydruk(d2006, "R")
    pliki["jb_frSprD_csv_2005.frf"] = csv(d2005)
    pliki["jb_frSprD_csv.frf"] = csv(d2006)
    pliki["jb_czastdoch.frf"] = czastkowe("D")
    # The expenditure report: "jb_frSprW.frf" itself serves June 2006 to 2007;
    # the variants' files from 2010 carry the group column for the years from 2019.
    pliki["jb_frSprW_2005.frf"] = wydruk(w2005, "standard")
    pliki["jb_frSprW.frf"] = wydruk(w2006, "standard")
    pliki["jb_frSprW_2008.frf"] = wydruk(w2006, "standard")
    pliki["jb_frSprW_2010.frf"] = wydruk(w2010, "standard")
    pliki["jb_frSprW_2019.frf"] = wydruk(w2019, "standard")
    pliki["jb_frSprW_epodpis.frf"] = wydruk(w2010, "epodpis")
    pliki["jb_frSprW_2019_epodpis.frf"] = wydruk(w2019, "epodpis")
    pliki["jb_frSprW_par_2005.frf"] = wydruk(w2005, "par")
    pliki["jb_frSprW_par_2009.frf"] = wydruk(w2006, "par")
    pliki["jb_frSprW_par.frf"] = wydruk(w2019, "par")
    pliki["jb_frSprW_R_2005.frf"] = wydruk(w2005, "R")
    pliki["jb_frSprW_R.frf"] = wydruk(w2006, "R")
    pliki["jb_frSprW_R_2008.frf"] = wydruk(w2006, "R")
    pliki["jb_frSprW_R_2010.frf"] = wydruk(w2019, "R")
    pliki["jb_frSprW_csv_2005.frf"] = csv(w2005)
    pliki["jb_frSprW_csv_2009.frf"] = csv(w2006)
    pliki["jb_frSprW_csv.frf"] = csv(w2019)
    pliki["jb_czastwy.frf"] = czastkowe("W")
    for nazwa, tresc in sorted(pliki.items()):
        with open(os.path.join(folder, nazwa), "w", encoding="utf-8", newline="\n") as f:
            f.write(tresc)
    return 0


if __name__ == "__main__":
    sys.exit(main())
