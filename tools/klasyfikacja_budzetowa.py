#!/usr/bin/env python3
"""Builds the seed rows of the budget classification from the regulation's text.

    tools/klasyfikacja_budzetowa.py TEKST.txt [KATALOG]

TEKST.txt is the consolidated text of the regulation on the detailed
classification of revenue, expenditure, income and outgoings (Dz.U. 2022
poz. 513), annexes 1-4, as extracted from the official PDF. KATALOG (default
src/core/schema/seed) receives six files in the seed format of the schema
catalogue (UTF-8, a header row, ';' between fields, LF line ends, an empty
field for NULL, "" for an empty text), one row per code version, columns in
the catalogue's order, dates as RRRR-MM-DD:

  S_DZIAL.csv   działy (annex 1; names from the "Dział NNN – ..." headings of
                annex 2, which the layout of annex 1 scatters over its PKD
                columns)
  S_ROZDZ.csv   rozdziały (annex 2)
  S_PARD.csv    paragrafy of revenue (annex 3)
  S_PARW.csv    paragrafy of expenditure (annex 4)
  S_PARD4.csv   the fourth digits of revenue (the list at the start of annex 3)
  S_PARW4.csv   the fourth digits of expenditure (the list of annex 4)

The generated files are kept in the repository, so the build never runs this
script; run it again for a newer text and review the difference. It prints
its counts and stops with a message (and writes nothing) when a count falls
outside the expected range, a spot-checked name differs, a code is out of
order, a footnote cannot be read or a column of codes does not pair with its
column of names.

Reading the text
----------------
The PDF extraction breaks the layout:
  * page headers ("Dziennik Ustaw – 15 – Poz. 513") and page numbers sit
    between entries; footnote texts sit at the bottom of each page;
  * names and explanatory paragraphs ("W rozdziale tym ujmuje się ...",
    "Paragraf ten obejmuje ...") wrap over lines, and two entries can share a
    line ("80103 Oddziały ... 80104 Przedszkola");
  * footnote numbers stick to codes ("0104211)" is 01042 with footnote 11),
    stand before them ("28) 75659") or are left alone on a line in a column
    of codes ("14)"): a lone number belongs to the next code of the column
    that has none of its own (ODNOSNIKI_BEZ_KODU lists the one the text
    leaves after the last code of its column);
  * some pages lose the two-column layout: a column of codes is followed (or
    preceded) by the column of their names. Codes and names of such a block are
    paired in order; the block must give as many names as codes. Where the
    extraction ran several names together on one line, POPRAWKI_UKLADU below
    splits that line (each fix must match the text exactly once);
  * a few words lost the space after a preposition ("wwysokości"):
    POPRAWKI_SLOW restores it in the names.
A number counts as a code only where a code can stand: at a line's start, or
after a name or a sentence (not after "w dziale", "paragrafie", a comma...),
followed by a capital letter, and greater than the code before it (a rozdział
also within the current dział).

Names
-----
NAZWA holds at most 252 characters (the dictionaries' column); the few longer
names of the text (mostly the EU programme grants, 200/620 and alike) are cut
after a whole word and end with "…"; the script lists them.

Validity (DPOCZ, DKON)
----------------------
A code without a dated footnote is valid from POCZATEK (2000-01-01, earlier
than any period the program serves) to the open end KONIEC (2080-12-31) used
by the other dictionaries. Footnotes give the dates:
  * "Dodany ..." (added): valid from the date the amending act took effect
    (its own date, or that of the footnote it refers to). An act that took
    effect during a year but "ma po raz pierwszy zastosowanie ... na rok R"
    gives 1 January of R: the code serves the reports from that year on.
    A footnote whose act the text does not date (the amending act of footnote
    2, outside the annexes) leaves the code undated; the script lists them.
  * "(uchylony)" with its footnote: withdrawn on that date, so the code is
    valid until the day before. The text gives no name for a withdrawn code;
    the name is taken from a quotation elsewhere in the text ("„803 –
    Szkolnictwo wyższe”") where there is one, else it stays "(uchylony)".
  * "W brzmieniu ustalonym ..." (a new wording) with a date: when the text
    quotes the code's earlier name ("„730 – Nauka”"), that name is an earlier
    version (HIST 0) ending the day before, and the current name a second
    version (HIST 1); otherwise the wording changes nothing here.
  * a marker inside an explanatory paragraph concerns that paragraph only.
A rozdział is never valid outside its dział (855 Rodzina from 2017).

JST kinds (GPW)
---------------
The regulation restricts a paragraph to kinds of local government only where
its text says so. Every paragraph gets all letters "GPWZMS" (gminy, powiaty,
województwa, związki, miasta na prawach powiatu, the Rb-3x reports) except
those whose explanation says it does not apply to local governments ("nie ma
zastosowania do [dochodów] jednostek samorządu terytorialnego"): those get
an empty text, so no JST kind finds them.

Fourth digits
-------------
The lists at the start of annexes 3 and 4 ("Czwartą cyfrą jest zero lub
niżej wymieniona odpowiednia cyfra"): the digits 1-9 with their names, and 0,
which the text allows without naming it (NAZWA_ZERA).
"""
import datetime
import re
import sys
import unicodedata
from pathlib import Path

POCZATEK = "2000-01-01"
KONIEC = "2080-12-31"
GPW_WSZYSTKIE = "GPWZMS"
NAZWA_ZERA = "Zero – środki niewyróżnione inną cyfrą"
DLUGOSC_NAZWY = 252

# Expected counts of codes: the text of 2022 has 34 działy (with the
# withdrawn 803), 667 rozdziały, 219 revenue and 264 expenditure paragrafy.
ZAKRESY = {
    "S_DZIAL": (30, 38),
    "S_ROZDZ": (600, 730),
    "S_PARD": (195, 240),
    "S_PARW": (235, 290),
    "S_PARD4": (10, 10),
    "S_PARW4": (10, 10),
}

# Names checked against the text after reading it.
PROBKI = [
    ("S_DZIAL", "010", "Rolnictwo i łowiectwo"),
    ("S_DZIAL", "756", "Dochody od osób prawnych, od osób fizycznych i od innych jednostek nieposiadających "
                       "osobowości prawnej oraz wydatki związane z ich poborem"),
    ("S_ROZDZ", "75023", "Urzędy gmin (miast i miast na prawach powiatu)"),
    ("S_ROZDZ", "75621", "Udziały gmin w podatkach stanowiących dochód budżetu państwa"),
    ("S_ROZDZ", "60016", "Drogi publiczne gminne"),
    ("S_ROZDZ", "75412", "Ochotnicze straże pożarne"),
    ("S_ROZDZ", "85215", "Dodatki mieszkaniowe"),
    ("S_ROZDZ", "92109", "Domy i ośrodki kultury, świetlice i kluby"),
    ("S_PARD", "001", "Wpływy z podatku dochodowego od osób fizycznych"),
    ("S_PARD", "013", "Wpływy z opłaty restrukturyzacyjnej"),
    ("S_PARD", "618", "Środki na inwestycje na drogach publicznych powiatowych i wojewódzkich oraz na drogach "
                      "powiatowych, wojewódzkich i krajowych w granicach miast na prawach powiatu"),
    ("S_PARW", "401", "Wynagrodzenia osobowe pracowników"),
    ("S_PARW", "481", "Rezerwy"),
    ("S_PARW", "858", "Wpłata obliczona na podstawie masy odpadów opakowaniowych z tworzyw sztucznych "
                      "niepoddanych recyklingowi"),
    ("S_PARD4", "1", "Finansowanie programów ze środków bezzwrotnych pochodzących z Unii Europejskiej"),
    ("S_PARW4", "9", "Współfinansowanie programów i projektów realizowanych ze środków, o których mowa w art. 5 "
                     "ust. 3 ustawy, z wyłączeniem środków, o których mowa w art. 5 ust. 3 pkt 2, pkt 5 lit. c i d "
                     "oraz pkt 6 ustawy"),
]

# Lines where the extraction ran entries of a column block together (or an
# explanation into the next name): each fragment must occur exactly once; a
# "\n" in the replacement starts a new line.
POPRAWKI_UKLADU = [
    # 600: names of the column block
    ("Generalna Dyrekcja Dróg Krajowych i Autostrad Drogi publiczne wojewódzkie",
     "Generalna Dyrekcja Dróg Krajowych i Autostrad\nDrogi publiczne wojewódzkie"),
    ("drogi gminne. Drogi publiczne gminne", "drogi gminne.\nDrogi publiczne gminne"),
    ("z późn. zm.). Funkcjonowanie dworców i węzłów przesiadkowych",
     "z późn. zm.).\nFunkcjonowanie dworców i węzłów przesiadkowych"),
    # 752
    ("Duszpasterstwa Wojskowe Cyberbezpieczeństwo i wsparcie kryptologiczne Pozostałe wydatki obronne",
     "Duszpasterstwa Wojskowe\nCyberbezpieczeństwo i wsparcie kryptologiczne\nPozostałe wydatki obronne"),
    ("Dowodzenie i kierowanie Siłami Zbrojnymi Rzeczypospolitej Polskiej Wykonywanie funkcji",
     "Dowodzenie i kierowanie Siłami Zbrojnymi Rzeczypospolitej Polskiej\nWykonywanie funkcji"),
    # 754
    ("Centralne Biuro Śledcze Policji Komenda Główna Policji Jednostki terenowe Policji Komendy wojewódzkie "
     "Policji Komendy powiatowe Policji Straż Graniczna",
     "Centralne Biuro Śledcze Policji\nKomenda Główna Policji\nJednostki terenowe Policji\n"
     "Komendy wojewódzkie Policji\nKomendy powiatowe Policji\nStraż Graniczna"),
    ("Czerwonego Krzyża Usuwanie skutków klęsk żywiołowych", "Czerwonego Krzyża\nUsuwanie skutków klęsk żywiołowych"),
    # 756
    ("Udziały gmin w podatkach stanowiących dochód budżetu państwa Udziały powiatów w podatkach stanowiących dochód "
     "budżetu państwa Udziały województw w podatkach stanowiących dochód budżetu państwa Dywidendy",
     "Udziały gmin w podatkach stanowiących dochód budżetu państwa\n"
     "Udziały powiatów w podatkach stanowiących dochód budżetu państwa\n"
     "Udziały województw w podatkach stanowiących dochód budżetu państwa\nDywidendy"),
    ("do napędu silników spalinowych Wpływy z podatku akcyzowego od preparatów",
     "do napędu silników spalinowych\nWpływy z podatku akcyzowego od preparatów"),
    ("Udziały związków metropolitalnych w podatku dochodowym od osób fizycznych Wpływy z podatku akcyzowego od płynu "
     "do papierosów elektronicznych Wpływy z podatku akcyzowego od wyrobów nowatorskich",
     "Udziały związków metropolitalnych w podatku dochodowym od osób fizycznych\n"
     "Wpływy z podatku akcyzowego od płynu do papierosów elektronicznych\n"
     "Wpływy z podatku akcyzowego od wyrobów nowatorskich"),
    ("podatku (sankcje) Pozostałe wpłaty z podatku", "podatku (sankcje)\nPozostałe wpłaty z podatku"),
    ("Zwroty podatku od towarów i usług rozliczane przez urzędy skarbowe Kwoty",
     "Zwroty podatku od towarów i usług rozliczane przez urzędy skarbowe\nKwoty"),
    ("Kwoty wykazuje się ze znakiem ujemnym. Rozliczenia z tytułu niewykorzystanej ulgi",
     "Kwoty wykazuje się ze znakiem ujemnym.\nRozliczenia z tytułu niewykorzystanej ulgi"),
    # 758
    ("Uzupełnienie subwencji ogólnej dla jednostek samorządu terytorialnego Część wyrównawcza",
     "Uzupełnienie subwencji ogólnej dla jednostek samorządu terytorialnego\nCzęść wyrównawcza"),
    ("ze znakiem dodatnim. Rozliczenia między jednostkami samorządu terytorialnego",
     "ze znakiem dodatnim.\nRozliczenia między jednostkami samorządu terytorialnego"),
    # 851
    ("Szpitale ogólne Szpitale kliniczne Sanatoria", "Szpitale ogólne\nSzpitale kliniczne\nSanatoria"),
    # 854
    ("Poradnie psychologiczno-pedagogiczne, w tym poradnie specjalistyczne Placówki wychowania pozaszkolnego",
     "Poradnie psychologiczno-pedagogiczne, w tym poradnie specjalistyczne\nPlacówki wychowania pozaszkolnego"),
    # revenue 004-027
    ("wyrobów akcyzowych importowanych Wpływy z opłaty restrukturyzacyjnej",
     "wyrobów akcyzowych importowanych\nWpływy z opłaty restrukturyzacyjnej"),
    # revenue 609-626
    ("Dofinansowanie ze środków Rządowego Funduszu Inwestycji Lokalnych Wpłaty od jednostek",
     "Dofinansowanie ze środków Rządowego Funduszu Inwestycji Lokalnych\nWpłaty od jednostek"),
]

# Words the extraction glued together in names (a lost space); each must
# occur in some name.
POPRAWKI_SLOW = {
    "dlasamorządowego": "dla samorządowego", "dosektora": "do sektora", "dozryczałtowanej": "do zryczałtowanej",
    "imetod": "i metod", "lubdofinansowanie": "lub dofinansowanie", "nafinansowanie": "na finansowanie",
    "nainwestycje": "na inwestycje", "naurlopach": "na urlopach", "orazzaliczki": "oraz zaliczki",
    "przezSkarb": "przez Skarb", "wwysokości": "w wysokości", "zzakresu": "z zakresu",
}

# Lone footnote numbers left without a code in their column block: the
# number, after which code it stands. Any other lone number is an error.
ODNOSNIKI_BEZ_KODU = {("S_PARD", "40", "626")}

MIESIACE = {"stycznia": 1, "lutego": 2, "marca": 3, "kwietnia": 4, "maja": 5, "czerwca": 6, "lipca": 7,
            "sierpnia": 8, "września": 9, "października": 10, "listopada": 11, "grudnia": 12}

# How an explanatory paragraph begins (at a line's start, or inside a line
# after a name).
POCZATKI_OBJASNIEN = [
    "W rozdziale tym", "Rozdział ten", "W rozdziale", "W paragrafie tym", "W paragrafie", "Paragraf ten",
    "Paragrafu tego", "Paragraf obejmuje", "Paragraf nie", "Paragraf ma", "Do paragrafu tego", "Do dnia",
    "Kwoty ujmowane", "Kwoty wykazuje", "W budżecie państwa", "Nie zalicza się", "Niezależnie od",
    "Dotacji celowych", "Do wynagrodzeń", "Do kosztów", "Wynagrodzenia osobowe, o których",
    "Wynagrodzenia osobowe obejmują", "Ponadto ujmuje", "Z wydatków na cele", "Powyższe objaśnienia",
    "W jednostkach samorządu", "W przypadku gdy", "Symbol ten",
]
WZOR_OBJASNIENIA = re.compile(r"(?:^|(?<=\s))(?:%s)\b" % "|".join(re.escape(p) for p in POCZATKI_OBJASNIEN))
WZOR_BRAKU_JST = re.compile(r"nie ma zastosowania do (?:dochodów )?jednostek samorządu terytorialnego")

# Words after which a number is a reference, not a code ("w dziale 754 ...").
SLOWA_ODWOLAN = {"dziale", "działu", "działach", "działów", "rozdziale", "rozdziału", "rozdziałach", "rozdziałów",
                 "rozdziały", "paragrafie", "paragrafu", "paragrafach", "paragrafów", "paragrafy", "art.", "poz.",
                 "ust.", "pkt", "nr", "i", "oraz", "lub", "do", "z", "w", "od", "r.", "–", "-"}


class Blad(Exception):
    pass


def data_iso(dzien, miesiac, rok):
    m = MIESIACE.get(miesiac)
    if not m:
        raise Blad("nieznany miesiąc „%s”" % miesiac)
    return "%04d-%02d-%02d" % (int(rok), m, int(dzien))


def dzien_wczesniej(iso):
    return (datetime.date.fromisoformat(iso) - datetime.timedelta(days=1)).isoformat()


# ---- the text: fixes, page furniture, footnotes, annexes ------------------------------------------------

def popraw_uklad(tekst):
    for stary, nowy in POPRAWKI_UKLADU:
        ile = tekst.count(stary)
        if ile != 1:
            raise Blad("poprawka układu „%s…” pasuje do tekstu %d razy (ma pasować raz)" % (stary[:50], ile))
        tekst = tekst.replace(stary, nowy)
    return tekst


WZOR_ODNOSNIKA_DEF = re.compile(r"^\s*(\d{1,2})\) (W brzmieniu|Dodany|Dodane|Przez|Uchylony|Wszedł|Ze zmianą|Zdanie|"
                                r"Objaśnienia)")
WZOR_NUMERU_STRONY = re.compile(r"^\s*\d{1,2}\s*$")


def wyodrebnij_odnosniki(linie):
    """Takes the footnote texts (from their number to the page number) out of the lines."""
    odnosniki, reszta = {}, []
    biezacy = None
    for linia in linie:
        m = WZOR_ODNOSNIKA_DEF.match(linia)
        if m:
            biezacy = m.group(1)
            if biezacy in odnosniki:
                raise Blad("odnośnik %s) zdefiniowany dwa razy" % biezacy)
            odnosniki[biezacy] = linia.strip()[len(biezacy) + 2:]
            continue
        if biezacy is not None:
            if WZOR_NUMERU_STRONY.match(linia):
                biezacy = None
            else:
                odnosniki[biezacy] += " " + linia.strip()
                continue
        reszta.append(linia)
    return odnosniki, reszta


def bez_ozdobnikow(linie):
    """Drops page headers, page numbers and the annexes' titles."""
    wynik = []
    for linia in linie:
        s = linia.strip()
        if (not s or WZOR_NUMERU_STRONY.match(s) or s.startswith("Dziennik Ustaw") or re.match(r"^– \d+ – Poz\.", s)
                or s.startswith("Załącznik") or s.startswith("Załączniki do") or s.startswith("KLASYFIKACJA")
                or s == "(z objaśnieniami)" or re.match(r"^(\d{1,2}\) )+Załącznik", s)):
            continue
        wynik.append(s)
    return wynik


def podziel_na_zalaczniki(linie):
    def indeks(poczatek, od=0):
        for i in range(od, len(linie)):
            if linie[i].strip().startswith(poczatek):
                return i
        raise Blad("w tekście brak „%s”" % poczatek)

    a1 = indeks("KLASYFIKACJA DZIAŁÓW")
    a2 = indeks("KLASYFIKACJA ROZDZIAŁÓW", a1)
    a3 = indeks("KLASYFIKACJA PARAGRAFÓW DOCHODÓW", a2)
    a4 = indeks("KLASYFIKACJA PARAGRAFÓW WYDATKÓW", a3)
    return linie[a1:a2], linie[a2:a3], linie[a3:a4], linie[a4:]


class Odnosnik:
    """What a footnote says about a code: added, withdrawn or reworded, and when."""

    def __init__(self, numer, tekst, wszystkie):
        self.numer, self.tekst = numer, tekst
        if re.match(r"(Dodany|Dodane)\b", tekst):
            self.rodzaj = "dodany"
        elif re.match(r"(Przez|Uchylony)\b", tekst):
            self.rodzaj = "uchylony"
        elif re.match(r"Wszedł w życie", tekst):
            self.rodzaj = "dodany" if re.search(r"(rozdział|paragraf) ma po raz pierwszy zastosowanie", tekst) \
                else "zmiana"
        else:
            self.rodzaj = "zmiana"
        self.data = self._data(wszystkie, set())

    def _data(self, wszystkie, odwiedzone):
        t = self.tekst
        m = re.search(r"po raz pierwszy zastosowanie .*? na rok (\d{4})", t)
        if m:
            return "%s-01-01" % m.group(1)
        m = re.search(r"(?:wszedł|weszło|weszła) w życie (?:z mocą od dnia|z dniem) (\d{1,2}) (\w+) (\d{4}) r\.", t,
                      re.IGNORECASE)
        # A footnote's own date after a reference wins ("... w odnośniku 10;
        # wszedł w życie z mocą od dnia 1 lipca 2021 r.").
        wlasna = re.search(r";\s*wszedł w życie (?:z mocą od dnia|z dniem) (\d{1,2}) (\w+) (\d{4}) r\.", t)
        if wlasna:
            return data_iso(*wlasna.groups())
        odwolanie = re.search(r"o którym mowa w odnośniku (\d{1,2})", t)
        if odwolanie:
            n = odwolanie.group(1)
            if n in odwiedzone:
                raise Blad("odnośniki %s odwołują się do siebie w koło" % n)
            if n not in wszystkie:
                return None   # the act of that footnote is not in the text
            return Odnosnik(n, wszystkie[n], wszystkie)._data(wszystkie, odwiedzone | {self.numer})
        if m:
            return data_iso(*m.groups())
        return None


# ---- entries of an annex -------------------------------------------------------------------------------------

WZOR_ODNOSNIKA_W_TEKSCIE = re.compile(r"(?:(?<=\s)|^)(\d{1,2})\)(?=\s|$)")


class Opis:
    """The name and the explanatory paragraphs of one entry, and the footnotes
    that stand by its name."""

    def __init__(self):
        self.nazwa, self.objasnienie, self.odnosniki = [], [], []
        self.uchylenie = None    # "(uchylony)N)" in a column of names: the footnote number

    def tekst_nazwy(self):
        t = re.sub(r"\s+", " ", " ".join(self.nazwa)).strip()
        # a hyphenated word split over two lines keeps one hyphen ("opiekuńczo- -wychowawczych")
        return t.replace("- -", "-")

    def tekst_objasnienia(self):
        return re.sub(r"\s+", " ", " ".join(self.objasnienie)).strip()


def skrocona(nazwa):
    """A name that fits the dictionary's column: cut after a whole word, "…" at the end."""
    if len(nazwa) <= DLUGOSC_NAZWY:
        return nazwa
    return nazwa[:nazwa.rfind(" ", 0, DLUGOSC_NAZWY)].rstrip(",;") + "…"


class Kod:
    def __init__(self, kod, odnosniki):
        self.kod = kod
        self.odnosniki = list(odnosniki)   # footnotes standing by the code itself
        self.uchylony = False
        self.opis = None


class CzytnikPozycji:
    """Reads the codes of annex 2, 3 or 4 with their names from its lines (page
    furniture and footnote texts removed).

    `wzor_kodu` is the regular expression of one code; `pasuje(kod, ostatni)`
    tells whether a number found in the text can be the next code (codes only
    grow; a rozdział belongs to the current dział). A code followed by text on
    its line opens its entry at once; codes alone on their lines open a column
    block, whose codes and names are paired in order when the block ends (at
    the next entry of the ordinary layout, a heading or the annex's end)."""

    def __init__(self, tabela, wzor_kodu, pasuje):
        self.tabela = tabela
        self.wzor = re.compile(r"(?:(?<=\s)|^)(?:(\d{1,2})\)\s+)?(%s)(?:(\d{1,2})\))?(?=\s|$)" % wzor_kodu)
        self.pasuje = pasuje
        self.kody = []
        self.ostatni = None
        self.biezacy = None            # the entry the next text continues
        self.w_objasnieniu = False
        self.w_bloku = False
        self.kody_bloku, self.opisy_bloku, self.luzne = [], [], []
        self.bez_kodu = []             # lone footnote numbers without a code: (number, last code)

    def czytaj(self, linie):
        for linia in linie:
            self.linia(linia)
        self.koniec_bloku()
        return self.kody

    # -- where the codes are
    def kody_w_linii(self, linia):
        wynik, ostatni = [], self.ostatni
        for m in self.wzor.finditer(linia):
            kod = m.group(2)
            przed = linia[:m.start()].rstrip()
            po = linia[m.end():].lstrip()
            if przed:
                slowo = przed.split()[-1]
                # a number after a word that refers to a code, or inside a list, is a reference
                if slowo.lower() in SLOWA_ODWOLAN or slowo.endswith((",", ":", ";", "„")):
                    continue
            if po and not (po[0].isupper() or po.startswith(("(uchylony)", "„")) or re.match(r"\d", po)):
                continue
            if not self.pasuje(kod, ostatni):
                continue
            wynik.append(m)
            ostatni = kod
        return wynik

    def linia(self, linia):
        trafienia = self.kody_w_linii(linia)
        if not trafienia:
            if re.fullmatch(r"(\d{1,2}\)\s*)+", linia):
                if not self.w_bloku:
                    raise Blad("%s: samotne odnośniki „%s” poza kolumną kodów (po %s)" % (self.tabela, linia, self.ostatni))
                self.luzne += re.findall(r"(\d{1,2})\)", linia)
                return
            self.tekst(linia, poczatek_linii=True)
            return
        miedzy = [linia[:trafienia[0].start()]] + [linia[a.end():b.start()] for a, b in zip(trafienia, trafienia[1:])] \
            + [linia[trafienia[-1].end():]]
        if not "".join(miedzy).strip():
            # a line of codes only: a column block
            if not self.w_bloku:
                self.w_bloku = True
                self.kody_bloku, self.opisy_bloku, self.luzne = [], [], []
            for m in trafienia:
                k = self.nowy_kod(m)
                if not k.odnosniki and self.luzne:
                    k.odnosniki.append(self.luzne.pop(0))
                self.kody_bloku.append(k)
            return
        if miedzy[0].strip():
            self.tekst(miedzy[0].strip(), poczatek_linii=True)
        for i, m in enumerate(trafienia):
            self.koniec_bloku()
            k = self.nowy_kod(m)
            k.opis = self.biezacy = Opis()
            self.w_objasnieniu = False
            reszta = miedzy[i + 1].strip()
            if reszta.startswith("(uchylony)"):
                k.uchylony = True
                k.opis.nazwa.append("(uchylony)")
                reszta = reszta[len("(uchylony)"):]
                mo = re.match(r"(\d{1,2})\)", reszta)
                if mo:
                    k.odnosniki.append(mo.group(1))
                    reszta = reszta[mo.end():]
                reszta = reszta.strip()
            if reszta:
                self.tekst(reszta, poczatek_linii=False)

    def nowy_kod(self, m):
        k = Kod(m.group(2), [n for n in (m.group(1), m.group(3)) if n])
        self.kody.append(k)
        self.ostatni = k.kod
        return k

    def koniec_bloku(self):
        if not self.w_bloku:
            return
        if len(self.kody_bloku) != len(self.opisy_bloku):
            raise Blad("%s: kolumna %d kodów (%s…%s) nie pasuje do kolumny %d nazw:\n  %s" % (
                self.tabela, len(self.kody_bloku), self.kody_bloku[0].kod, self.kody_bloku[-1].kod,
                len(self.opisy_bloku), "\n  ".join(o.tekst_nazwy()[:90] for o in self.opisy_bloku)))
        for k, o in zip(self.kody_bloku, self.opisy_bloku):
            k.opis = o
            if o.uchylenie is not None:
                k.uchylony = True
                k.odnosniki += [o.uchylenie] if o.uchylenie else []
        for n in self.luzne:
            if (self.tabela, n, self.ostatni) not in ODNOSNIKI_BEZ_KODU:
                raise Blad("%s: odnośnik %s) bez kodu w kolumnie kodów (po %s)" % (self.tabela, n, self.ostatni))
            self.bez_kodu.append((n, self.ostatni))
        self.w_bloku = False
        self.kody_bloku, self.opisy_bloku, self.luzne = [], [], []

    # -- text between codes
    def tekst(self, tekst, poczatek_linii):
        """Text that is not a code: `poczatek_linii` when it begins its line (it
        continues the last entry, or starts a name in a column block), else it
        follows its code on the line (the start of the code's name)."""
        mo = re.match(r"\(uchylony\)(?:(\d{1,2})\))?$", tekst)
        if poczatek_linii and self.w_bloku and mo:
            # a withdrawn code in the column of names
            self.biezacy = Opis()
            self.biezacy.nazwa.append("(uchylony)")
            self.biezacy.uchylenie = mo.group(1) or ""
            self.opisy_bloku.append(self.biezacy)
            self.w_objasnieniu = False
            return
        odnosnik = None
        mo = re.match(r"(\d{1,2})\)\s*", tekst)
        if mo:
            # a footnote number at the start of a wrapped line ("39) zadań ...")
            odnosnik, tekst = mo.group(1), tekst[mo.end():]
        nazwa, objasnienie = tekst, ""
        mo = WZOR_OBJASNIENIA.search(tekst)
        if mo:
            nazwa, objasnienie = tekst[:mo.start()].strip(), tekst[mo.start():]
        if poczatek_linii and self.w_bloku and nazwa and (nazwa[0].isupper() or nazwa[0] == "„"):
            # a new name in the column of names
            self.biezacy = Opis()
            self.opisy_bloku.append(self.biezacy)
            self.w_objasnieniu = False
        elif poczatek_linii and not self.w_bloku and nazwa and not self.w_objasnieniu and re.search(r"[.:]$", nazwa):
            # a sentence under a name: an explanation that begins otherwise than usual
            objasnienie, nazwa = (nazwa + " " + objasnienie).strip(), ""
        cel = self.biezacy
        if cel is None:
            if self.kody:
                raise Blad("%s: tekst bez pozycji po %s: „%s”" % (self.tabela, self.ostatni, tekst[:60]))
            return   # the annex's introduction
        if nazwa and not self.w_objasnieniu:
            if odnosnik:
                cel.odnosniki.append(odnosnik)
            for n in WZOR_ODNOSNIKA_W_TEKSCIE.findall(nazwa):
                cel.odnosniki.append(n)
            cel.nazwa.append(WZOR_ODNOSNIKA_W_TEKSCIE.sub("", nazwa))
        elif nazwa:
            cel.objasnienie.append(nazwa)
        if objasnienie:
            self.w_objasnieniu = True
            cel.objasnienie.append(objasnienie)


# ---- the annexes ---------------------------------------------------------------------------------------------

def czytaj_dzialy(linie):
    """Annex 1: the codes of the działy in order with their footnotes; the
    names a line gives whole enough to check the headings of annex 2 with."""
    wzor = re.compile(r"(?:(?<=\s)|^)(\d{3})(?:(\d{1,2})\))?(?=\s|$)")
    kody, nazwy = [], {}
    for linia in linie:
        for m in wzor.finditer(linia):
            k = Kod(m.group(1), [m.group(2)] if m.group(2) else [])
            if kody and k.kod <= kody[-1].kod:
                raise Blad("S_DZIAL: kod %s po %s" % (k.kod, kody[-1].kod))
            po = linia[m.end():].strip()
            if po.startswith("(uchylony)"):
                k.uchylony = True
                mo = re.match(r"\(uchylony\)(\d{1,2})\)", po)
                if mo:
                    k.odnosniki.append(mo.group(1))
            kody.append(k)
        mo = re.match(r"^(\d{3})(?:\d{1,2}\))? ([^\d(]+?)(?:\s+(?:ex )?\d\d\.\d\d.*)?$", linia)
        if mo:
            nazwy[mo.group(1)] = mo.group(2).strip()
    return kody, nazwy


def czytaj_rozdzialy(linie, dzialy):
    """Annex 2: the headings "Dział NNN – nazwa" (the names of the działy) and
    the rozdziały under them."""
    biezacy = {"dzial": None}

    def pasuje(kod, ostatni):
        return biezacy["dzial"] is not None and kod[:3] == biezacy["dzial"] and (ostatni is None or kod > ostatni)

    czytnik = CzytnikPozycji("S_ROZDZ", r"\d{5}", pasuje)
    nazwy_dzialow = {}
    for linia in linie:
        mo = re.match(r"^Dział (\d{3}) – (.*)$", linia)
        if not mo:
            czytnik.linia(linia)
            continue
        czytnik.koniec_bloku()
        czytnik.biezacy, czytnik.w_objasnieniu = None, False
        dzial, reszta = mo.groups()
        if dzial not in dzialy:
            raise Blad("S_ROZDZ: nagłówek działu %s, którego nie ma w załączniku 1" % dzial)
        if dzial in nazwy_dzialow:
            raise Blad("S_ROZDZ: drugi nagłówek działu %s" % dzial)
        biezacy["dzial"] = dzial
        trafienia = czytnik.kody_w_linii(reszta)
        if trafienia:
            nazwy_dzialow[dzial] = reszta[:trafienia[0].start()].strip()
            czytnik.linia(reszta[trafienia[0].start():])
        else:
            nazwy_dzialow[dzial] = reszta.strip()
    return czytnik.czytaj([]), nazwy_dzialow, czytnik.bez_kodu


def czytaj_czwarte_cyfry(linie, tabela):
    """The list of fourth digits at the start of annex 3 or 4: "N nazwa" lines
    (the name may wrap), each followed by its "Symbol ten ..." explanation."""
    poczatek = next((i for i, l in enumerate(linie) if "Czwartą cyfrą jest" in l), None)
    koniec = next((i for i, l in enumerate(linie) if l == "Paragrafy"), None)
    if poczatek is None or koniec is None or koniec < poczatek:
        raise Blad("%s: nie znaleziono listy czwartych cyfr" % tabela)
    cyfry, biezaca, w_objasnieniu = {}, None, False
    for linia in linie[poczatek + 1:koniec]:
        mo = re.match(r"^([1-9]) (\S.*)$", linia)
        if mo and mo.group(1) == str(len(cyfry) + 1) and mo.group(2)[0].isupper():
            biezaca = mo.group(1)
            cyfry[biezaca] = [mo.group(2)]
            w_objasnieniu = False
        elif linia.startswith("Symbol ten") or w_objasnieniu or biezaca is None:
            w_objasnieniu = True
        else:
            cyfry[biezaca].append(linia)
    if sorted(cyfry) != [str(c) for c in range(1, 10)]:
        raise Blad("%s: czwarte cyfry %s zamiast 1-9" % (tabela, sorted(cyfry)))
    wynik = {"0": NAZWA_ZERA}
    for c, czesci in cyfry.items():
        wynik[c] = re.sub(r"\s+", " ", " ".join(czesci)).strip()
    return wynik, linie[koniec + 1:]


def czytaj_paragrafy(linie, tabela):
    czytnik = CzytnikPozycji(tabela, r"\d{3}", lambda kod, ostatni: ostatni is None or kod > ostatni)
    return czytnik.czytaj(linie), czytnik.bez_kodu


# ---- versions and validity -----------------------------------------------------------------------------------

def cytowane_nazwy(tekst):
    """Names the text quotes with their codes („803 – Szkolnictwo wyższe”,
    „80105 Przedszkola specjalne”)."""
    wynik = {}
    for kod, nazwa in re.findall(r"„(\d{3}|\d{5})(?: –)? ([^”„]+)”", tekst):
        wynik.setdefault(kod, set()).add(re.sub(r"\s+", " ", nazwa).strip())
    return wynik


class Wersjonowanie:
    """Turns codes with their footnotes into dated versions."""

    def __init__(self, odnosniki, cytaty):
        self.odnosniki = odnosniki
        self.cytaty = cytaty
        self.bez_dat = []       # (table, code, footnote): an addition the text does not date
        self.uzyte = set()

    def odnosnik(self, tabela, kod, n):
        if n not in self.odnosniki:
            raise Blad("%s: kod %s ma odnośnik %s), którego tekstu nie ma" % (tabela, kod, n))
        self.uzyte.add(n)
        return Odnosnik(n, self.odnosniki[n], self.odnosniki)

    def wersje(self, tabela, k, nazwa):
        """[(nazwa, dpocz, dkon)] of a code, oldest first."""
        dpocz, dkon, wczesniejsza = POCZATEK, KONIEC, None
        numery = list(k.odnosniki) + (list(k.opis.odnosniki) if k.opis else [])
        for n in numery:
            o = self.odnosnik(tabela, k.kod, n)
            if k.uchylony and n in k.odnosniki:
                if o.rodzaj != "uchylony" or not o.data:
                    raise Blad("%s: kod %s uchylony, a odnośnik %s) nie podaje daty uchylenia" % (tabela, k.kod, n))
                dkon = dzien_wczesniej(o.data)
            elif o.rodzaj == "dodany":
                if o.data:
                    dpocz = max(dpocz, o.data)
                else:
                    self.bez_dat.append((tabela, k.kod, n))
            elif o.rodzaj == "zmiana" and o.data:
                stare = {c for c in self.cytaty.get(k.kod, ()) if c != nazwa}
                if len(stare) == 1:
                    wczesniejsza = (stare.pop(), o.data)
        if k.uchylony:
            cytaty = self.cytaty.get(k.kod, set())
            if len(cytaty) == 1:
                nazwa = next(iter(cytaty))
        if dpocz > dkon:
            raise Blad("%s: kod %s ważny od %s do %s" % (tabela, k.kod, dpocz, dkon))
        if wczesniejsza and wczesniejsza[1] > dpocz:
            stara, od = wczesniejsza
            return [(stara, dpocz, dzien_wczesniej(od)), (nazwa, od, dkon)]
        return [(nazwa, dpocz, dkon)]


# ---- the files -------------------------------------------------------------------------------------------------

KOLUMNY = {
    "S_DZIAL": ["DZIAL", "HISTORIA", "NAZWA", "DPOCZ", "DKON"],
    "S_ROZDZ": ["DZIAL", "ROZDZIAL", "HIST", "NAZWA", "DPOCZ", "DKON"],
    "S_PARD": ["PAR", "HIST", "NAZWA", "GPW", "DPOCZ", "DKON"],
    "S_PARW": ["PAR", "HIST", "NAZWA", "GPW", "DPOCZ", "DKON"],
    "S_PARD4": ["PAR4", "NAZWA"],
    "S_PARW4": ["PAR4", "NAZWA"],
}


def pole(wartosc):
    if wartosc is None:
        return ""
    if wartosc == "" or any(z in wartosc for z in ';"\n\r'):
        return '"' + wartosc.replace('"', '""') + '"'
    return wartosc


def zapisz(katalog, tabela, wiersze):
    with open(Path(katalog) / (tabela + ".csv"), "w", encoding="utf-8", newline="\n") as f:
        f.write(";".join(KOLUMNY[tabela]) + "\n")
        for w in wiersze:
            f.write(";".join(pole(w.get(k)) for k in KOLUMNY[tabela]) + "\n")


def kod_wiersza(tabela, w):
    return w["ROZDZIAL"] if tabela == "S_ROZDZ" else w["DZIAL"] if tabela == "S_DZIAL" else \
        w["PAR4"] if tabela.endswith("4") else w["PAR"]


def przelicz(sciezka):
    """Reads the text; returns {table: [rows]} and the notes to print."""
    # Some letters of the extraction are decomposed ("o" and a combining acute).
    tekst = popraw_uklad(unicodedata.normalize("NFC", Path(sciezka).read_text(encoding="utf-8")))
    odnosniki, linie = wyodrebnij_odnosniki(tekst.splitlines())
    z1, z2, z3, z4 = (bez_ozdobnikow(z) for z in podziel_na_zalaczniki(linie))
    cytaty = cytowane_nazwy(re.sub(r"\s+", " ", tekst))
    wersjonowanie = Wersjonowanie(odnosniki, cytaty)
    uwagi = []

    # działy and rozdziały
    kody_dzialow, nazwy_z1 = czytaj_dzialy(z1)
    kody_rozdzialow, nazwy_dzialow, bez_kodu = czytaj_rozdzialy(z2, {k.kod for k in kody_dzialow})
    for k in kody_dzialow:
        if k.uchylony:
            continue
        if k.kod not in nazwy_dzialow:
            raise Blad("S_DZIAL: dział %s bez nagłówka w załączniku 2" % k.kod)
        if k.kod in nazwy_z1 and not nazwy_dzialow[k.kod].startswith(nazwy_z1[k.kod]):
            raise Blad("S_DZIAL: dział %s to „%s” w załączniku 1, a „%s” w załączniku 2" % (
                k.kod, nazwy_z1[k.kod], nazwy_dzialow[k.kod]))
    wynik = {t: [] for t in KOLUMNY}
    zakres_dzialu = {}
    for k in kody_dzialow:
        wersje = wersjonowanie.wersje("S_DZIAL", k, "(uchylony)" if k.uchylony else nazwy_dzialow[k.kod])
        zakres_dzialu[k.kod] = (wersje[0][1], wersje[-1][2])
        for h, (nazwa, od, do) in enumerate(wersje):
            wynik["S_DZIAL"].append({"DZIAL": k.kod, "HISTORIA": str(h), "NAZWA": nazwa, "DPOCZ": od, "DKON": do})
    for k in kody_rozdzialow:
        od_dzialu, do_dzialu = zakres_dzialu[k.kod[:3]]
        wersje = wersjonowanie.wersje("S_ROZDZ", k, k.opis.tekst_nazwy())
        for h, (nazwa, od, do) in enumerate(wersje):
            od, do = max(od, od_dzialu), min(do, do_dzialu)
            if od > do:
                raise Blad("S_ROZDZ: rozdział %s poza okresem swojego działu" % k.kod)
            wynik["S_ROZDZ"].append({"DZIAL": k.kod[:3], "ROZDZIAL": k.kod, "HIST": str(h), "NAZWA": nazwa,
                                     "DPOCZ": od, "DKON": do})
    uwagi += ["S_ROZDZ: odnośnik %s) po %s bez kodu" % b for b in bez_kodu]

    # paragrafy and their fourth digits
    for tabela, tabela4, linie_z in (("S_PARD", "S_PARD4", z3), ("S_PARW", "S_PARW4", z4)):
        cyfry, reszta = czytaj_czwarte_cyfry(linie_z, tabela4)
        for c in sorted(cyfry):
            wynik[tabela4].append({"PAR4": c, "NAZWA": cyfry[c]})
        kody, bez_kodu = czytaj_paragrafy(reszta, tabela)
        for k in kody:
            gpw = "" if WZOR_BRAKU_JST.search(k.opis.tekst_objasnienia()) else GPW_WSZYSTKIE
            for h, (nazwa, od, do) in enumerate(wersjonowanie.wersje(tabela, k, k.opis.tekst_nazwy())):
                wynik[tabela].append({"PAR": k.kod, "HIST": str(h), "NAZWA": nazwa, "GPW": gpw, "DPOCZ": od, "DKON": do})
        uwagi += ["%s: odnośnik %s) po %s bez kodu" % ((tabela,) + b) for b in bez_kodu]

    nieuzyte = set(POPRAWKI_SLOW)
    for tabela, wiersze in wynik.items():
        for w in wiersze:
            for zle, dobrze in POPRAWKI_SLOW.items():
                nowa = re.sub(r"\b%s\b" % zle, dobrze, w["NAZWA"])
                if nowa != w["NAZWA"]:
                    nieuzyte.discard(zle)
                    w["NAZWA"] = nowa
            if len(w["NAZWA"]) > DLUGOSC_NAZWY:
                w["NAZWA"] = skrocona(w["NAZWA"])
                uwagi.append("%s %s: nazwa skrócona do %d znaków" % (tabela, kod_wiersza(tabela, w), DLUGOSC_NAZWY))
    if nieuzyte:
        raise Blad("poprawki słów nieużyte w żadnej nazwie: %s" % ", ".join(sorted(nieuzyte)))
    sprawdz(wynik)
    uwagi += ["%s %s: odnośnik %s) nie podaje daty dodania" % b for b in wersjonowanie.bez_dat]
    return wynik, uwagi


def sprawdz(wynik):
    for tabela, wiersze in wynik.items():
        kody = {kod_wiersza(tabela, w) for w in wiersze}
        od, do = ZAKRESY[tabela]
        if not od <= len(kody) <= do:
            raise Blad("%s: %d kodów, oczekiwano od %d do %d" % (tabela, len(kody), od, do))
        for w in wiersze:
            nazwa = w["NAZWA"]
            if not nazwa or len(nazwa) > 252:
                raise Blad("%s %s: nazwa pusta albo dłuższa niż %d znaki: „%s”" % (
                    tabela, kod_wiersza(tabela, w), DLUGOSC_NAZWY, nazwa))
            if re.search(r"\d{1,2}\)|\s(Paragraf|Rozdział|W rozdziale|W paragrafie)\s", nazwa):
                raise Blad("%s %s: w nazwie został odnośnik albo objaśnienie: „%s”" % (tabela, kod_wiersza(tabela, w), nazwa))
    for tabela, kod, nazwa in PROBKI:
        znalezione = [w["NAZWA"] for w in wynik[tabela] if kod_wiersza(tabela, w) == kod]
        if not znalezione or znalezione[-1] != nazwa:
            raise Blad("%s %s: nazwa „%s”, oczekiwano „%s”" % (tabela, kod, znalezione[-1] if znalezione else "", nazwa))


def main():
    if len(sys.argv) not in (2, 3):
        raise SystemExit(__doc__)
    korzen = Path(__file__).resolve().parent.parent
    katalog = Path(sys.argv[2]) if len(sys.argv) == 3 else korzen / "src/core/schema/seed"
    try:
        wynik, uwagi = przelicz(sys.argv[1])
    except Blad as e:
        raise SystemExit("klasyfikacja_budzetowa: %s" % e)
    for tabela in KOLUMNY:
        zapisz(katalog, tabela, wynik[tabela])
    for u in uwagi:
        print("uwaga: " + u)
    for tabela in KOLUMNY:
        wiersze = wynik[tabela]
        kody = {kod_wiersza(tabela, w) for w in wiersze}
        dodatkowo = ""
        if "DKON" in KOLUMNY[tabela]:
            datowane = sum(1 for w in wiersze if w["DPOCZ"] != POCZATEK or w["DKON"] != KONIEC)
            dodatkowo = ", %d z datami z odnośników" % datowane
        print("%s: %d kodów, %d wierszy%s" % (katalog / (tabela + ".csv"), len(kody), len(wiersze), dodatkowo))


if __name__ == "__main__":
    main()
