#!/usr/bin/env python3
"""Builds the seed rows of the unit balance-sheet positions from the regulation's text.

    tools/pozycje_bilansu.py TEKST.txt [KATALOG]

TEKST.txt is the consolidated text of the regulation on accounting and the
charts of accounts (Dz.U. 2020 poz. 342) as extracted from the official PDF;
annex 5 is the balance sheet of a budget unit, the form in force from the
statements for 2018 on. KATALOG (default src/core/schema/seed) receives
S_BILANSPOZ.csv and S_BILANSMAP.csv in the seed format of the schema catalogue (UTF-8, a header
row, ';' between fields, LF line ends, an empty field for NULL, dates as
RRRR-MM-DD).

What the rows hold
------------------
The positions of the unit balance sheet ("BILJ") as a database of layout
4.0.91 holds them: the positions of the form of 2018 (valid from 2018-01-01
to 2080-12-31) and the earlier positions whose full rows are known (ended on
their last day). The ids, order numbers and parents are the dictionary's own
and stand in the table SZKIELET below, in the order of the form; the names
are read from the text, except where the dictionary keeps a name of its own
(NAZWY_SLOWNIKA: the spelling the upgrade steps look rows up by).

The positions of the budget-execution balance sheet of the JST ("BILB",
annex 7) and of its consolidated balance sheet ("BILS", annex 9) follow,
valid from 2018-01-01 on. They keep the dictionary's ids where the upgrade
steps and the symbol links name them; the positions no upgrade step names
take ids from the free range 401-499 (BILB from 401, BILS from 451), which
no upgrade step writes or ends.

S_BILANSMAP.csv holds the default assignments of unit positions (BILJ) to
consolidated positions (BILS), as dictionary ids (ID_S_BILPOZ), each at 100
per cent: only where both forms carry the same statutory line.

Reading the text
----------------
The PDF extraction sets the two columns of the form side by side: a line may
hold an assets entry and a liabilities entry ("1.4. Środki transportu D.
Zobowiązania i rezerwy na"), and names wrap over lines. A line is split at
every position label ("A.", "IV.", "1.", "8.1.", "1.1.1."); a piece that
starts with a label begins the next entry of the column whose next expected
label it is (the left piece of a two-entry line is an asset, the right one a
liability); a line without a label continues the entry begun last. The
script stops with a message, writing nothing, when a label is not the one a
column expects, when a column's count differs from the skeleton, or when a
spot-checked name differs.
"""
import os
import re
import sys

OTWARTY = "2080-12-31"
OD_2018 = "2018-01-01"

# (id, label, order number, parent, may take children); the order of the form.
AKTYWA = [
    (1, "A.", 100, 0, "N"),
    (2, "I.", 200, 1, "T"),
    (3, "II.", 300, 1, "N"),
    (4, "1.", 400, 3, "N"),
    (5, "1.1.", 500, 4, "N"),
    (301, "1.1.1.", 510, 5, "N"),
    (6, "1.2.", 600, 4, "T"),
    (7, "1.3.", 700, 4, "T"),
    (8, "1.4.", 800, 4, "T"),
    (9, "1.5.", 900, 4, "T"),
    (217, "2.", 1000, 3, "N"),
    (218, "3.", 1100, 3, "N"),
    (12, "III.", 1200, 1, "T"),
    (13, "IV.", 1300, 1, "N"),
    (219, "1.", 1400, 13, "N"),
    (220, "2.", 1500, 13, "N"),
    (221, "3.", 1600, 13, "N"),
    (71, "V.", 1700, 1, "T"),
    (72, "B.", 1800, 0, "N"),
    (73, "I.", 1900, 72, "N"),
    (222, "1.", 2000, 73, "N"),
    (223, "2.", 2100, 73, "N"),
    (224, "3.", 2200, 73, "N"),
    (225, "4.", 2300, 73, "N"),
    (78, "II.", 2400, 72, "N"),
    (226, "1.", 2500, 78, "N"),
    (227, "2.", 2600, 78, "N"),
    (228, "3.", 2700, 78, "N"),
    (229, "4.", 2800, 78, "N"),
    (230, "5.", 2900, 78, "N"),
    (231, "III.", 3000, 72, "N"),
    (232, "1.", 3100, 231, "N"),
    (233, "2.", 3200, 231, "N"),
    (234, "3.", 3300, 231, "N"),
    (235, "4.", 3400, 231, "N"),
    (236, "5.", 3500, 231, "N"),
    (237, "6.", 3600, 231, "N"),
    (238, "7.", 3700, 231, "N"),
    (239, "IV.", 3800, 72, "N"),
]
PASYWA = [
    (17, "A.", 100, 0, "N"),
    (18, "I.", 200, 17, "T"),
    (19, "II.", 300, 17, "N"),
    (240, "1.", 400, 19, "N"),
    (241, "2.", 500, 19, "N"),
    (304, "III.", 600, 17, "N"),
    (305, "IV.", 700, 17, "N"),
    (306, "B.", 710, 0, "N"),
    (307, "C.", 720, 0, "N"),
    (308, "D.", 730, 0, "N"),
    (244, "I.", 2100, 308, "N"),
    (245, "II.", 2200, 308, "N"),
    (246, "1.", 2300, 245, "N"),
    (247, "2.", 2400, 245, "N"),
    (248, "3.", 2500, 245, "N"),
    (249, "4.", 2600, 245, "N"),
    (250, "5.", 2700, 245, "N"),
    (251, "6.", 2800, 245, "N"),
    (252, "7.", 2900, 245, "N"),
    (309, "8.", 3000, 245, "N"),
    (310, "8.1.", 3010, 309, "N"),
    (311, "8.2.", 3020, 309, "N"),
    (253, "III.", 3100, 308, "N"),
    (312, "IV.", 3200, 308, "N"),
]
# The sums of both sides, below every position.
SUMY = [(53, "A", "Suma aktywów", 9000), (54, "P", "Suma pasywów", 9000)]

# The budget-execution balance sheet of the JST (annex 7): the top-level
# positions hang at 0.
AKTYWA_BILB = [
    (148, "I.", 100, 0, "N"),
    (149, "1.", 200, 148, "N"),
    (150, "1.1.", 300, 149, "N"),
    (204, "1.2.", 400, 149, "N"),
    (153, "II.", 500, 0, "N"),
    (154, "1.", 600, 153, "N"),
    (155, "1.1.", 700, 154, "N"),
    (156, "1.2.", 800, 154, "N"),
    (157, "2.", 900, 153, "N"),
    (158, "3.", 1000, 153, "N"),
    (314, "III.", 1200, 0, "N"),
]
PASYWA_BILB = [
    (161, "I.", 100, 0, "N"),
    (162, "1.", 200, 161, "N"),
    (163, "1.1.", 300, 162, "N"),
    (164, "1.2.", 400, 162, "N"),
    (165, "2.", 500, 161, "N"),
    (166, "3.", 600, 161, "N"),
    (167, "II.", 700, 0, "N"),
    (205, "1.", 800, 167, "N"),
    (206, "1.1.", 810, 205, "N"),
    (207, "1.2.", 820, 205, "N"),
    (208, "1.3.", 830, 205, "N"),
    (401, "2.", 1000, 167, "N"),
    (402, "3.", 1100, 167, "N"),
    (211, "4.", 1200, 167, "N"),
    (212, "5.", 1300, 167, "N"),
    (403, "III.", 1400, 0, "N"),
]
SUMY_BILB = [(160, "A", "Suma aktywów", 9000), (175, "P", "Suma pasywów", 9000)]

# The consolidated balance sheet of the JST (annex 9); the form hangs the
# fixed assets 1.1-1.5 directly under III.
AKTYWA_BILS = [
    (451, "A.", 100, 0, "N"),
    (452, "I.", 200, 451, "N"),
    (453, "II.", 300, 451, "N"),
    (184, "III.", 400, 451, "N"),
    (454, "1.1.", 500, 184, "N"),
    (455, "1.2.", 550, 184, "N"),
    (456, "1.3.", 600, 184, "N"),
    (302, "1.4.", 700, 184, "N"),
    (303, "1.5.", 800, 184, "N"),
    (457, "IV.", 900, 451, "N"),
    (458, "1.1.", 1000, 457, "N"),
    (459, "1.2.", 1100, 457, "N"),
    (460, "1.3.", 1200, 457, "N"),
    (461, "V.", 1300, 451, "N"),
    (462, "VI.", 1400, 451, "N"),
    (463, "B.", 1500, 0, "N"),
    (464, "I.", 1600, 463, "N"),
    (465, "II.", 1700, 463, "N"),
    (466, "III.", 1800, 463, "N"),
    (467, "IV.", 1900, 463, "N"),
    (468, "V.", 2000, 463, "N"),
    (469, "C.", 2100, 0, "N"),
]
PASYWA_BILS = [
    (64, "A.", 100, 0, "N"),
    (65, "I.", 200, 64, "N"),
    (213, "II.", 300, 64, "N"),
    (214, "III.", 400, 64, "N"),
    (470, "IV.", 500, 64, "N"),
    (471, "1.1.", 600, 470, "N"),
    (472, "1.2.", 700, 470, "N"),
    (473, "V.", 800, 64, "N"),
    (474, "1.1.", 900, 473, "N"),
    (475, "1.2.", 1000, 473, "N"),
    (216, "VI.", 1100, 64, "N"),
    (476, "VII.", 1200, 64, "N"),
    (477, "B.", 1300, 0, "N"),
    (478, "I.", 1400, 477, "N"),
    (479, "II.", 1500, 477, "N"),
    (480, "C.", 1600, 0, "N"),
    (481, "I.", 1700, 480, "N"),
    (482, "II.", 1800, 480, "N"),
    (483, "III.", 1900, 480, "N"),
    (484, "IV.", 2000, 480, "N"),
    (485, "D.", 2100, 0, "N"),
    (486, "E.", 2200, 0, "N"),
]
SUMY_BILS = [(68, "A", "Suma aktywów", 9000), (69, "P", "Suma pasywów", 9000)]

# Annex, type, first line of the positions, skeletons, sums.
FORMULARZE = [
    (5, "BILJ", "A. Aktywa trwałe", AKTYWA, PASYWA, SUMY),
    (7, "BILB", "I. Środki pieniężne", AKTYWA_BILB, PASYWA_BILB, SUMY_BILB),
    (9, "BILS", "A. Aktywa trwałe", AKTYWA_BILS, PASYWA_BILS, SUMY_BILS),
]

# The default assignments of unit positions to consolidated ones: the same
# statutory line on both forms (unit id, consolidated id).
MAPA = [
    (1, 451),    # A. Aktywa trwałe
    (2, 452),    # I. Wartości niematerialne i prawne
    (3, 184),    # II./III. Rzeczowe aktywa trwałe
    (5, 454),    # 1.1. Grunty
    (6, 455),    # 1.2. Budynki, lokale i obiekty inżynierii lądowej i wodnej
    (217, 302),  # Środki trwałe w budowie (inwestycje)
    (218, 303),  # Zaliczki na środki trwałe w budowie (inwestycje)
    (13, 457),   # IV. Długoterminowe aktywa finansowe
    (219, 458),  # 1. Akcje lub udziały
    (220, 459),  # 2. Inne papiery wartościowe
    (221, 460),  # 3. Inne długoterminowe aktywa finansowe
    (71, 462),   # V. Wartość mienia zlikwidowanych jednostek
    (72, 463),   # B. Aktywa obrotowe
    (73, 464),   # I. Zapasy
    (232, 467),  # Środki pieniężne: w kasie,
    (233, 467),  # na rachunkach bankowych,
    (234, 467),  # państwowego funduszu celowego,
    (235, 467),  # inne
    (237, 468),  # Inne (krótkoterminowe) papiery wartościowe
    (239, 469),  # Rozliczenia międzyokresowe (aktywa)
    (53, 68),    # Suma aktywów
    (17, 64),    # A. Fundusz(e)
    (18, 65),    # I. Fundusz jednostki
    (244, 477),  # Zobowiązania długoterminowe
    (240, 471),  # 1. Zysk netto
    (241, 472),  # 2. Strata netto
    (253, 483),  # III. Rezerwy na zobowiązania
    (309, 484),  # 8. Fundusze specjalne
    (312, 485),  # IV./D. Rozliczenia międzyokresowe
    (54, 69),    # Suma pasywów
]

# Names the dictionary keeps in its own spelling (the upgrade steps find the
# rows by them).
NAZWY_SLOWNIKA = {
    301: "1.1.1. Grunty stanowiące własność jednostki samorządu terytorialnego, przekazane w użytkowanie wieczyst innym podmiotom",
    19: "II. Wynik finansowy netto (+,-)",
    240: "1. Zysk netto (+)",
    241: "2. Strata netto (-)",
    304: "III.  Odpisy z wyniku finansowego (nadwyżka środków obrotowych) (-)",
    306: "B. Fundusze placówek",
    307: "C. Państwowe fundusze celowe",
    308: "D. Zobowiazania i rezerwy na zobowiązania",
    205: "1. Wynik wykonania budżetu (+,-)",
    212: "5. Skumulowany wynik budżetu (+, -)",
    213: "II. Skumulowany wynik budżetu(+,-)",
    214: "III. Wynik budżetu (+,-)",
    303: "1.5. Środki przekazane na poczet inwestycji (środków trwałych w budowie)",
}

# Allowed sign of the amount: the net loss is never positive.
ZNAK = {241: -1}

# Earlier positions whose whole rows are known: (id, kind, name, may take
# children, order number, parent, first day, last day).
ZAKONCZONE = [
    (198, "A", "1.3. Należności z tytułu ubezpieczeń i innych świadczeń", "N", 2700, 78, "2011-01-01", "2012-09-30"),
    (200, "P", "1.3. Zobowiązania z tytułu ubezpieczeń i innych świadczeń", "N", 2500, 101, "2011-01-01", "2012-09-30"),
    (201, "P", "B. Państwowy fundusz celowy", "T", 1000, 0, "2011-01-01", "2012-09-30"),
    (202, "A", "1.3. Środki pieniężne państwowego funduszu celowego", "N", 3300, 84, "2011-01-01", "2012-09-30"),
    (203, "A", "1.4. Inne środki pieniężne", "N", 3350, 84, "2011-01-01", "2012-09-30"),
    (242, "P", "B. Państwowe fundusze celowe", "T", 1000, 0, "2012-10-01", "2017-12-31"),
    (243, "P", "C. Zobowiązania i rezerwy na zobowiązania", "N", 2000, 0, "2012-10-01", "2017-12-31"),
    (254, "P", "D. Fundusze specjalne", "N", 3100, 0, "2012-10-01", "2017-12-31"),
    (255, "P", "1. Zakładowy Fundusz Świadczeń Socjalnych", "N", 3200, 254, "2012-10-01", "2017-12-31"),
    (256, "P", "2. Inne fundusze", "N", 3300, 254, "2012-10-01", "2017-12-31"),
]

# The statutory symbol rows (S_BILBESTIA) the positions link to, as runs of
# (first symbol, first position, count); a later run of the same position
# wins (216 ends with 173). The start-up writes the same links.
SYMBOLE = [
    (31, 55, 2), (41, 117, 3), (46, 122, 8), (54, 64, 4), (58, 130, 6), (64, 216, 1), (65, 137, 10),
    (75, 190, 2), (171, 213, 2), (173, 216, 1), (178, 68, 2), (1, 148, 3), (6, 153, 7), (13, 161, 7),
    (25, 181, 1), (26, 170, 1), (30, 174, 1), (164, 204, 4), (169, 211, 1), (176, 160, 1), (177, 175, 1),
    (77, 1, 5), (82, 17, 3), (91, 6, 4), (97, 12, 2), (102, 71, 3), (109, 78, 1), (127, 94, 3),
    (153, 113, 3), (174, 53, 2), (186, 217, 19), (206, 237, 20), (305, 236, 1),
]


def symbole():
    wynik = {}
    for symbol, pozycja, ile in SYMBOLE:
        for i in range(ile):
            wynik[pozycja + i] = symbol + i
    return wynik


# Names checked against the text as read.
SPRAWDZANE = {
    2: "I. Wartości niematerialne i prawne",
    232: "1. Środki pieniężne w kasie",
    252: "7. Rozliczenia z tytułu środków na wydatki budżetowe i z tytułu dochodów budżetowych",
    310: "8.1. Zakładowy Fundusz Świadczeń Socjalnych",
    238: "7. Inne krótkoterminowe aktywa finansowe",
    150: "1.1. Środki pieniężne budżetu",
    155: "1.1. Krótkoterminowe (do 12 miesięcy)",
    401: "2. Wynik na operacjach niekasowych (+, -)",
    402: "3. Rezerwa na niewygasające wydatki",
    403: "III. Rozliczenia międzyokresowe",
    453: "II. Wartość firmy jednostek podporządkowanych",
    302: "1.4. Środki trwałe w budowie (inwestycje)",
    470: "IV. Wyniki finansowe roku bieżącego",
    472: "1.2. Strata netto (-)",
    468: "V. Krótkoterminowe papiery wartościowe",
    480: "C. Zobowiązania krótkoterminowe i fundusze specjalne",
    486: "E. Ujemna wartość firmy jednostek podporządkowanych",
}

# How many positions each type holds (form of 2018, sums included).
LICZBY = {"BILB": 29, "BILS": 46}

ETYKIETA = re.compile(r"(?:(?<=\s)|^)((?:[A-E]|[IVX]+|\d+(?:\.\d+)*)\.)\s")


class Blad(Exception):
    pass


def zalacznik(linie, numer):
    poczatek = None
    for i, l in enumerate(linie):
        if l.strip() == "Załącznik nr %d" % numer:
            poczatek = i
        elif poczatek is not None and l.strip() == "Załącznik nr %d" % (numer + 1):
            return linie[poczatek:i]
    raise Blad("nie znaleziono załącznika nr %d" % numer)


def czytaj_kolumny(linie, pierwsza="A. Aktywa trwałe", aktywa=AKTYWA, pasywa=PASYWA):
    """The entries of the two columns: lists of (label, name)."""
    try:
        od = next(i for i, l in enumerate(linie) if l.startswith(pierwsza))
        do = next(i for i, l in enumerate(linie) if l.startswith("Suma aktywów"))
    except StopIteration:
        raise Blad("nie znaleziono pozycji bilansu w załączniku")
    kolumny = {"A": [], "P": []}
    oczekiwane = {"A": [e[1] for e in aktywa], "P": [e[1] for e in pasywa]}
    ostatni = None
    for linia in linie[od:do]:
        linia = linia.strip()
        if not linia or linia.startswith("Dziennik Ustaw"):
            continue
        znaczniki = list(ETYKIETA.finditer(linia))
        if not znaczniki or znaczniki[0].start() > 0:
            kon = linia if not znaczniki else linia[: znaczniki[0].start()].strip()
            if ostatni is None:
                raise Blad("tekst przed pierwszą pozycją: %r" % linia)
            ostatni[1].append(kon)
        kawalki = []
        for n, m in enumerate(znaczniki):
            koniec = znaczniki[n + 1].start() if n + 1 < len(znaczniki) else len(linia)
            kawalki.append((m.group(1), linia[m.end():koniec].strip()))
        for n, (etykieta, tekst) in enumerate(kawalki):
            if len(kawalki) == 2:
                strona = "A" if n == 0 else "P"
            else:
                pasuje = [s for s in ("A", "P") if len(kolumny[s]) < len(oczekiwane[s])
                          and oczekiwane[s][len(kolumny[s])] == etykieta]
                if not pasuje:
                    raise Blad("pozycja %s %r nie pasuje do żadnej kolumny" % (etykieta, tekst))
                # Both columns expect this label: the text extraction reads
                # the left column of a line first.
                strona = pasuje[0]
            k = len(kolumny[strona])
            if k >= len(oczekiwane[strona]) or oczekiwane[strona][k] != etykieta:
                raise Blad("w kolumnie %s oczekiwano pozycji nr %d, jest %s %r" % (strona, k + 1, etykieta, tekst))
            wpis = (etykieta, [tekst])
            kolumny[strona].append(wpis)
            ostatni = wpis
    wynik = {}
    for strona, wpisy in kolumny.items():
        if len(wpisy) != len(oczekiwane[strona]):
            raise Blad("kolumna %s: %d pozycji, oczekiwano %d" % (strona, len(wpisy), len(oczekiwane[strona])))
        wynik[strona] = [(e, sklej(czesci)) for e, czesci in wpisy]
    return wynik


def sklej(czesci):
    tekst = " ".join(c for c in czesci if c)
    tekst = re.sub(r"\s+", " ", tekst).strip()
    # The form writes the signs with an en dash: "(+, –)" reads "(+,-)" in the dictionary.
    return tekst.replace("–", "-")


def wiersze(kolumny, typ="BILJ", aktywa=AKTYWA, pasywa=PASYWA, sumy=SUMY):
    out = []
    for strona, szkielet in (("A", aktywa), ("P", pasywa)):
        for (ident, etykieta, kolej, rodzic, dodac), (_, nazwa) in zip(szkielet, kolumny[strona]):
            pelna = NAZWY_SLOWNIKA.get(ident, "%s %s" % (etykieta, nazwa))
            out.append((ident, strona, pelna, dodac, kolej, rodzic, OD_2018, OTWARTY, ZNAK.get(ident, 0), typ))
    for ident, strona, nazwa, kolej in sumy:
        out.append((ident, strona, nazwa, "N", kolej, 0, OD_2018, OTWARTY, 0, typ))
    if typ == "BILJ":
        for ident, strona, nazwa, dodac, kolej, rodzic, od, do in ZAKONCZONE:
            out.append((ident, strona, nazwa, dodac, kolej, rodzic, od, do, 0, typ))
    return out


# ---- The profit and loss account and the fund statement (S_SPRPOZ) -------------------------------------
#
# The rows of S_SPRPOZ of the types "ZS" (annex 10) and "FJ", "FJZ", "FJS",
# "FJW" (annex 11), written into S_SPRPOZ.csv in place of the rows of those
# types there; the rows of the other types stay as they are.
#
# ZS: the lines A to H keep the dictionary's ids of the earliest form (id n was
# line n there, so F, G and H are 29, 30 and 34; the two lines of that form
# which the later forms dropped, 19 and 25, are not held), valid from
# 2016-01-01 with the names of the 2018 form. The closing lines of 2016 and
# 2017 (460, 42, 411, 44) end on 2017-12-31; those of 2018 (488 to 491) follow.
# FJ: the positions of 2011 keep their names and ids; the fund after the
# surplus (380) and the fund of 2011 (381) end on 2017-12-31, and the 2018
# lines 492 and 493 follow. Names of the lines the text gives are read from it
# (en dashes kept, as the dictionary writes them).

OD_2016 = "2016-01-01"
DO_2017 = "2017-12-31"

# (id, label, order number, parent, replaces, from, to); the order of annex 10.
ZS = [
    (1, "A.", 100000, 0, 0, OD_2016, OTWARTY),
    (2, "I.", 101000, 1, 0, OD_2016, OTWARTY),
    (3, "II.", 102000, 1, 0, OD_2016, OTWARTY),
    (4, "III.", 103000, 1, 0, OD_2016, OTWARTY),
    (5, "IV.", 104000, 1, 0, OD_2016, OTWARTY),
    (6, "V.", 105000, 1, 0, OD_2016, OTWARTY),
    (7, "VI.", 106000, 1, 0, OD_2016, OTWARTY),
    (8, "B.", 200000, 0, 0, OD_2016, OTWARTY),
    (9, "I.", 201000, 8, 0, OD_2016, OTWARTY),
    (10, "II.", 202000, 8, 0, OD_2016, OTWARTY),
    (11, "III.", 203000, 8, 0, OD_2016, OTWARTY),
    (12, "IV.", 204000, 8, 0, OD_2016, OTWARTY),
    (13, "V.", 205000, 8, 0, OD_2016, OTWARTY),
    (14, "VI.", 206000, 8, 0, OD_2016, OTWARTY),
    (15, "VII.", 207000, 8, 0, OD_2016, OTWARTY),
    (16, "VIII.", 208000, 8, 0, OD_2016, OTWARTY),
    (17, "IX.", 209000, 8, 0, OD_2016, OTWARTY),
    (18, "X.", 210000, 8, 0, OD_2016, OTWARTY),
    (20, "C.", 300000, 0, 0, OD_2016, OTWARTY),
    (21, "D.", 400000, 0, 0, OD_2016, OTWARTY),
    (22, "I.", 401000, 21, 0, OD_2016, OTWARTY),
    (23, "II.", 402000, 21, 0, OD_2016, OTWARTY),
    (24, "III.", 403000, 21, 0, OD_2016, OTWARTY),
    (26, "E.", 500000, 0, 0, OD_2016, OTWARTY),
    (27, "I.", 501000, 26, 0, OD_2016, OTWARTY),
    (28, "II.", 502000, 26, 0, OD_2016, OTWARTY),
    (29, "F.", 600000, 0, 0, OD_2016, OTWARTY),
    (30, "G.", 700000, 0, 0, OD_2016, OTWARTY),
    (31, "I.", 701000, 30, 0, OD_2016, OTWARTY),
    (32, "II.", 702000, 30, 0, OD_2016, OTWARTY),
    (33, "III.", 703000, 30, 0, OD_2016, OTWARTY),
    (34, "H.", 800000, 0, 0, OD_2016, OTWARTY),
    (35, "I.", 801000, 34, 0, OD_2016, OTWARTY),
    (36, "II.", 802000, 34, 0, OD_2016, OTWARTY),
    (488, "I.", 1100000, 0, 438, OD_2018, OTWARTY),
    (489, "J.", 1200000, 34, 0, OD_2018, OTWARTY),
    (490, "K.", 1300000, 489, 0, OD_2018, OTWARTY),
    (491, "L.", 1400000, 0, 0, OD_2018, OTWARTY),
]

# The closing lines of the form of 2016 and 2017 (not in the text of 2020).
ZS_2016 = [
    (460, "K. Zysk (strata) brutto (F+G-H)", 1100000, 0, 438),
    (42, "L. Podatek dochodowy", 1200000, 0, 0),
    (411, "M. Pozostałe obowiązkowe zmniejszenia zysku (zwiększenia straty) oraz nadwyżki środków obrotowych",
     1300000, 0, 43),
    (44, "N. Zysk (strata) netto (K - L - M)", 1400000, 0, 0),
]

# The fund statement: (id, type, label, parent, replaces, order number, from,
# to, bold, multiplier, name); a name None is read from the text.
FJ = [
    (412, "FJ", "I.", 379, 343, 100000, "2011-01-01", OTWARTY, "T", 1,
     "I. Fundusz jednostki na początek okresu (BO)"),
    (382, "FJZ", "1.", 379, 316, 110000, "2011-01-01", OTWARTY, "N", 1, "1. Zwiększenia funduszu (z tytułu)"),
    (383, "FJZ", "1.1.", 382, 317, 111000, "2011-01-01", OTWARTY, "N", 1, "1.1. Zysk bilansowy za rok ubiegły"),
    (384, "FJZ", "1.2.", 382, 318, 112000, "2011-01-01", OTWARTY, "N", 1, "1.2. Zrealizowane wydatki budżetowe"),
    (385, "FJZ", "1.3.", 382, 0, 113000, "2011-01-01", OTWARTY, "N", 1,
     "1.3. Zrealizowane płatności ze środków europejskich na rzecz jednostki budżetowej"),
    (386, "FJZ", "1.4.", 382, 319, 114000, "2011-01-01", OTWARTY, "N", 1, "1.4. Środki na inwestycje"),
    (387, "FJZ", "1.5.", 382, 320, 115000, "2011-01-01", OTWARTY, "N", 1, "1.5. Aktualizacja środków trwałych"),
    (388, "FJZ", "1.6.", 382, 321, 116000, "2011-01-01", OTWARTY, "N", 1,
     "1.6. Nieodpłatnie otrzymane środki trwałe i inwestycje"),
    (389, "FJZ", "1.7.", 382, 322, 117000, "2011-01-01", OTWARTY, "N", 1,
     "1.7. Aktywa przejęte od zlikwidowanych (połączonych) jednostek"),
    (390, "FJZ", "1.8.", 382, 323, 118000, "2011-01-01", OTWARTY, "N", 1,
     "1.8. Aktywa otrzymane w ramach centralnego zaopatrzenia"),
    (391, "FJZ", "1.9.", 382, 324, 119000, "2011-01-01", OTWARTY, "N", 1,
     "1.9. Pozostałe odpisy z wyniku finansowego za rok bieżący"),
    (392, "FJZ", "1.10.", 382, 325, 120000, "2011-01-01", OTWARTY, "N", 1, "1.10. Inne zwiększenia"),
    (393, "FJS", "2.", 379, 326, 130000, "2011-01-01", OTWARTY, "N", -1, "2. Zmniejszenia funduszu jednostki"),
    (394, "FJS", "2.1.", 393, 327, 131000, "2011-01-01", OTWARTY, "N", 1, "2.1. Strata za rok ubiegły"),
    (395, "FJS", "2.2.", 393, 328, 132000, "2011-01-01", OTWARTY, "N", 1, "2.2. Zrealizowane dochody budżetowe"),
    (396, "FJS", "2.3.", 393, 329, 133000, "2011-01-01", OTWARTY, "N", 1,
     "2.3. Rozliczenie wyniku finansowego i środków obrotowych za rok ubiegły"),
    (397, "FJS", "2.4.", 393, 330, 134000, "2011-01-01", OTWARTY, "N", 1, "2.4. Dotacje i środki na inwestycje"),
    (398, "FJS", "2.5.", 393, 332, 135000, "2011-01-01", OTWARTY, "N", 1, "2.5. Aktualizacja środków trwałych"),
    (399, "FJS", "2.6", 393, 333, 136000, "2011-01-01", OTWARTY, "N", 1,
     "2.6. Wartość sprzedanych i nieodpłatnie przekazanych środków trwałych i inwestycji"),
    (400, "FJS", "2.7.", 393, 334, 137000, "2011-01-01", OTWARTY, "N", 1,
     "2.7. Pasywa przejęte od zlikwidowanych (połączonych) jednostek"),
    (401, "FJS", "2.8.", 393, 335, 138000, "2011-01-01", OTWARTY, "N", 1,
     "2.8. Aktywa przekazane w ramach centralnego zaopatrzenia"),
    (402, "FJS", "2.9.", 393, 336, 139000, "2011-01-01", OTWARTY, "N", 1, "2.9. Inne zmniejszenia"),
    (379, "FJ", "II.", 381, 0, 200000, "2011-01-01", OTWARTY, "T", 1, "II. Fundusz jednostki na koniec okresu (BZ)"),
    (378, "FJW", "III.", 381, 0, 300000, "2011-01-01", OTWARTY, "T", 1,
     "III. Wynik finansowy netto za rok bieżący (+,-)"),
    (403, "FJW", "1.", 378, 339, 310000, "2011-01-01", OTWARTY, "N", 1, "1. zysk netto (+)"),
    (404, "FJW", "2.", 378, 340, 330000, "2011-01-01", OTWARTY, "N", -999, "2. strata netto (-)"),
    (492, "FJ", "3.", 67, 0, 340000, OD_2018, OTWARTY, "N", 1, None),
    (493, "FJ", "IV.", 0, 342, 600000, OD_2018, OTWARTY, "T", 1, None),
]

# The lines of 2011 to 2017 that the form of 2018 no longer has.
FJ_DO_2017 = [
    (380, "FJ", 381, 341, 500000, "2011-01-01", "T", -1,
     "IV. Nadwyżka dochodów samorządowych jednostek budżetowych, nadwyżka środków obrotowych samorządowych "
     "zakładów budżetowych"),
    (381, "FJ", 0, 342, 600000, "2011-01-01", "T", 1, "V. Fundusz ( II+,-III-IV)"),
]

SPRAWDZANE_SPR = {
    488: "I. Zysk (strata) brutto (F+G–H)",
    491: "L. Zysk (strata) netto (I–J–K)",
    492: "3. nadwyżka środków obrotowych",
    493: "IV. Fundusz (ll+, –III)",
    2: "I. Przychody netto ze sprzedaży produktów",
    27: "I. Koszty inwestycji finansowanych ze środków własnych samorządowych zakładów budżetowych i dochodów "
        "jednostek budżetowych gromadzonych na wydzielonym rachunku",
}

TYPY_SPR = ("ZS", "FJ", "FJZ", "FJS", "FJW")


def linie_formularza(linie, numer):
    """The lines of a one-column form of an annex: from the line after the
    column titles to the signatures, page footers left out."""
    # The next annex's heading may carry a footnote mark ("Załącznik nr 127)"):
    # the form ends at its signature line anyway.
    try:
        tekst = linie[next(i for i, l in enumerate(linie) if l.strip() == "Załącznik nr %d" % numer):]
    except StopIteration:
        raise Blad("nie znaleziono załącznika nr %d" % numer)
    try:
        od = next(i for i, l in enumerate(tekst) if l.strip() == "roku bieżącego") + 1
        do = next(i for i in range(od, len(tekst)) if tekst[i].startswith("...."))
    except StopIteration:
        raise Blad("załącznik nr %d: nie znaleziono wierszy formularza" % numer)
    return [l for l in tekst[od:do] if l.strip() and not l.startswith("Dziennik Ustaw")]


def czytaj_wiersze(linie, etykiety, numer):
    """The entries of a one-column form in the order of `etykiety`: a line
    that starts with the next expected label begins the next entry; any other
    line continues the entry begun last."""
    wpisy = []
    for l in linie:
        l = l.strip()
        if len(wpisy) < len(etykiety) and (l.startswith(etykiety[len(wpisy)] + " ")):
            wpisy.append([l])
        elif wpisy:
            wpisy[-1].append(l)
        else:
            raise Blad("załącznik nr %d: wiersz %r przed pierwszą pozycją" % (numer, l))
    if len(wpisy) != len(etykiety):
        raise Blad("załącznik nr %d: %d pozycji, oczekiwano %d" % (numer, len(wpisy), len(etykiety)))
    # A name wrapped after a dash ("zmniejszenie" + "– wartość ujemna)") keeps one blank.
    return [re.sub(r"\s+", " ", " ".join(w)).strip() for w in wpisy]


def wiersze_sprawozdan(linie):
    """The S_SPRPOZ rows of ZS and FJ: (id, type, name, parent, replaces,
    order, from, to, bold, multiplier)."""
    out = []
    nazwy = czytaj_wiersze(linie_formularza(linie, 10), [p[1] for p in ZS], 10)
    for (ident, _, kolej, rodzic, zastap, od, do), nazwa in zip(ZS, nazwy):
        out.append((ident, "ZS", nazwa, rodzic, zastap, kolej, od, do, "N", 1))
    for ident, nazwa, kolej, rodzic, zastap in ZS_2016:
        out.append((ident, "ZS", nazwa, rodzic, zastap, kolej, OD_2016, DO_2017, "N", 1))
    nazwy = czytaj_wiersze(linie_formularza(linie, 11), [p[2] for p in FJ], 11)
    for (ident, typ, _, rodzic, zastap, kolej, od, do, pogrub, mnoznik, slownik), nazwa in zip(FJ, nazwy):
        out.append((ident, typ, slownik or nazwa, rodzic, zastap, kolej, od, do, pogrub, mnoznik))
    for ident, typ, rodzic, zastap, kolej, od, pogrub, mnoznik, nazwa in FJ_DO_2017:
        out.append((ident, typ, nazwa, rodzic, zastap, kolej, od, DO_2017, pogrub, mnoznik))
    out.sort()
    if len({r[0] for r in out}) != len(out):
        raise Blad("powtórzony identyfikator pozycji ZS/FJ")
    po_id = {r[0]: r[2] for r in out}
    for ident, nazwa in SPRAWDZANE_SPR.items():
        if po_id.get(ident) != nazwa:
            raise Blad("pozycja %d: %r, oczekiwano %r" % (ident, po_id.get(ident), nazwa))
    return out


def zapisz_sprpoz(katalog, rows):
    """S_SPRPOZ.csv with the ZS and FJ rows replaced; the other rows kept in place."""
    sciezka = os.path.join(katalog, "S_SPRPOZ.csv")
    with open(sciezka, encoding="utf-8") as f:
        stare = f.read().splitlines()
    naglowek, reszta = stare[0], stare[1:]
    nowe = []
    for ident, typ, nazwa, rodzic, zastap, kolej, od, do, pogrub, mnoznik in rows:
        if ";" in nazwa or '"' in nazwa:
            nazwa = '"%s"' % nazwa.replace('"', '""')
        nowe.append("%d;%s;%s;%d;%d;%d;T;D;%s;%s;1;0;;%s;%d"
                    % (ident, typ, nazwa, rodzic, zastap, kolej, od, do, pogrub, mnoznik))
    wynik, wstawione = [naglowek], False
    for l in reszta:
        if l.split(";")[1] in TYPY_SPR:
            if not wstawione:
                wynik.extend(nowe)
                wstawione = True
            continue
        wynik.append(l)
    if not wstawione:
        wynik.extend(nowe)
    with open(sciezka, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(wynik) + "\n")
    return len(nowe)


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    katalog = argv[2] if len(argv) > 2 else os.path.join(os.path.dirname(__file__), "..", "src", "core", "schema", "seed")
    with open(argv[1], encoding="utf-8") as f:
        linie = f.read().splitlines()
    try:
        rows = []
        for numer, typ, pierwsza, aktywa, pasywa, sumy in FORMULARZE:
            kolumny = czytaj_kolumny(zalacznik(linie, numer), pierwsza, aktywa, pasywa)
            czesc = wiersze(kolumny, typ, aktywa, pasywa, sumy)
            if typ in LICZBY and len(czesc) != LICZBY[typ]:
                raise Blad("%s: %d pozycji, oczekiwano %d" % (typ, len(czesc), LICZBY[typ]))
            rows.extend(czesc)
        rows.sort()
        nazwy = {r[0]: r[2] for r in rows}
        typy = {r[0]: r[9] for r in rows}
        for jednostkowa, skonsolidowana in MAPA:
            if typy.get(jednostkowa) != "BILJ" or typy.get(skonsolidowana) != "BILS":
                raise Blad("przypisanie %d -> %d nie łączy pozycji BILJ z BILS" % (jednostkowa, skonsolidowana))
        for ident, nazwa in SPRAWDZANE.items():
            if nazwy.get(ident) != nazwa:
                raise Blad("pozycja %d: %r, oczekiwano %r" % (ident, nazwy.get(ident), nazwa))
        if len({r[0] for r in rows}) != len(rows):
            raise Blad("powtórzony identyfikator pozycji")
        sprawozdania = wiersze_sprawozdan(linie)
    except Blad as b:
        print("pozycje_bilansu.py: %s" % b, file=sys.stderr)
        return 1
    naglowek = "ID_S_BILPOZ;TYP;NAZWA;MOZNADODAC;WIDOCZNE;KOLEJ;PARENT;TYPSPR;DPOCZ;DKON;MNOZNIK;DOPUSZCZAZNAK;HINTEDYCJI;ID_BILBESTIA"
    linki = symbole()
    with open(os.path.join(katalog, "S_BILANSPOZ.csv"), "w", encoding="utf-8", newline="\n") as f:
        f.write(naglowek + "\n")
        for ident, strona, nazwa, dodac, kolej, rodzic, od, do, znak, typ in rows:
            if ";" in nazwa or '"' in nazwa:
                nazwa = '"%s"' % nazwa.replace('"', '""')
            link = linki.get(ident)
            f.write("%d;%s;%s;%s;T;%d;%d;%s;%s;%s;1;%d;;%s\n"
                    % (ident, strona, nazwa, dodac, kolej, rodzic, typ, od, do, znak, "" if link is None else link))
    with open(os.path.join(katalog, "S_BILANSMAP.csv"), "w", encoding="utf-8", newline="\n") as f:
        f.write("POLE1;POLE2;CZESC\n")
        for jednostkowa, skonsolidowana in MAPA:
            f.write("%d;%d;100\n" % (jednostkowa, skonsolidowana))
    ile_spr = zapisz_sprpoz(katalog, sprawozdania)
    biezace = sum(1 for r in rows if r[7] == OTWARTY)
    print("S_BILANSPOZ.csv: %d pozycji (%d aktywów i pasywów formularzy 2018, %d zakończonych); S_BILANSMAP.csv: %d przypisań"
          % (len(rows), biezace, len(rows) - biezace, len(MAPA)))
    print("S_SPRPOZ.csv: %d pozycji rachunku zysków i strat i zestawienia zmian w funduszu" % ile_spr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
