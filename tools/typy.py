#!/usr/bin/env python3
"""Report type codes written out where the type's declaration should be read.

What the program knows of a report type (its tables, row codes, names,
opener) is declared once, by the family that keeps it
(OpisTypuSprawozdania, TypySprawozdan::Zadeklaruj). A type code written as
a string literal anywhere else ("RB30", "PRBZ", "BILJ") is a second place
that has to be found and changed with the declaration. This check reads
every string literal of the sources under src/ (comments left out) and
counts those whose whole text is a multi-letter type code:

  - the codes the families declare, read from their declarations
    (`.kod = QStringLiteral("...")` and `.kod = k...` constants are not
    followed: the historic list below holds those),
  - and the historic codes (KODY_HISTORYCZNE): the types the program stores
    and the row codes of their tables.

    tools/typy.py [SOURCE_DIR] [--zapisz | --podsumowanie]

Where a code literal belongs:
  - the family folders and the group roots (src/reports/<group>/...,
    everything under src/reports but the framework),
  - the descriptor (src/reports/framework/OpisTypuSprawozdania.*),
  - the upgrade data (src/dbupgrade, the schema's catalogue and seed data
    in src/core/schema): the stored values of the database.

A few files hold literals that are not a type's knowledge to declare (a
stored format, a caption that happens to equal a code), so the check keeps a
ratchet: the list tools/typy-pozostale.txt names each such file with its
count and, after " #", the reason its literals stay. The check fails on a
literal in a file not on the list, on a file holding more than listed, on a
listed count above the actual one (the list is kept tight: a file brought
down is written down at once, so the list only shrinks) and on a listed file
without its reason. `--zapisz` rewrites the list from the tree, keeping the
reasons, and refuses when that would let a file grow or a new file in (it
writes a missing list whole); `--podsumowanie` prints the counts per top
folder of src/.

The test run calls it (ctest test `typy`, label `unit`).
"""
import os
import re
import sys

LISTA = os.path.join("tools", "typy-pozostale.txt")

# Codes of stored reports and of their row tables that no family declares
# with a literal `.kod` (declared through a helper or a constant, or kept
# only as a row code of a type, or by the import of older archives).
KODY_HISTORYCZNE = {
    "RB30", "RB31", "RB32", "RB33", "RB34", "RB50", "RBZZ", "RBZZDU",
    "BILJ", "BILL", "BILS", "BILB",
    "PRBZE", "PRBZF", "PRBZK", "PRBZP",
    "DSUM", "WSUM", "ZNZ", "ZNN", "N21",
    "ZKZ", "ZPW", "ZKP", "ZZB", "ZJEDNOSTKI",
}

# Folders (and files) whose literals are where they belong.
MIEJSCA_KODOW = (
    "src/reports/framework/OpisTypuSprawozdania.",
    "src/dbupgrade/",
    "src/core/schema/",
)

ROZSZERZENIA = (".cpp", ".h")

DEKLARACJA = re.compile(r'\.kod\s*=\s*QStringLiteral\(\s*"([^"\\]*)"\s*\)')


def literaly(tekst):
    """The texts of the string literals of C++ source `tekst` with their line
    numbers; comments and character literals are skipped, raw strings read
    whole, escapes left as written."""
    wynik = []
    i, n, linia = 0, len(tekst), 1
    while i < n:
        c = tekst[i]
        if c == "\n":
            linia += 1
            i += 1
        elif tekst.startswith("//", i):
            j = tekst.find("\n", i)
            i = n if j < 0 else j
        elif tekst.startswith("/*", i):
            j = tekst.find("*/", i + 2)
            j = n if j < 0 else j + 2
            linia += tekst.count("\n", i, j)
            i = j
        elif c == '"' or c == "'":
            j = i + 1
            while j < n and tekst[j] != c and tekst[j] != "\n":
                j += 2 if tekst[j] == "\\" else 1
            if c == '"':
                wynik.append((linia, tekst[i + 1:j]))
            i = j + 1
        elif c.isalnum() or c == "_":
            j = i
            while j < n and (tekst[j].isalnum() or tekst[j] == "_"
                             or (tekst[j] == "'" and c.isdigit() and j + 1 < n and tekst[j + 1].isalnum())):
                j += 1   # a number's digit separator (1'000) is no character literal
            slowo = tekst[i:j]
            if j < n and tekst[j] == '"' and slowo in ("R", "u8R", "uR", "UR", "LR"):
                m = re.compile(r'"([^()\\\s"]{0,16})\(').match(tekst, j)
                if m:
                    koniec = tekst.find(")" + m.group(1) + '"', m.end())
                    koniec = n if koniec < 0 else koniec
                    wynik.append((linia, tekst[m.end():koniec]))
                    linia += tekst.count("\n", j, koniec)
                    j = min(n, koniec + len(m.group(1)) + 2)
            i = j
        else:
            i += 1
    return wynik


def pliki(zrodla):
    """The sources under src/ as paths relative to `zrodla`, sorted."""
    wynik = []
    for katalog, podkatalogi, nazwy in os.walk(os.path.join(zrodla, "src")):
        podkatalogi.sort()
        for nazwa in sorted(nazwy):
            if nazwa.endswith(ROZSZERZENIA):
                wynik.append(os.path.relpath(os.path.join(katalog, nazwa), zrodla).replace(os.sep, "/"))
    return wynik


def czytaj(zrodla, plik):
    with open(os.path.join(zrodla, plik), encoding="utf-8", errors="replace") as f:
        return f.read()


def kody(zrodla):
    """The multi-letter codes the families declare, and the historic ones."""
    wynik = set(KODY_HISTORYCZNE)
    for plik in pliki(zrodla):
        if plik.startswith("src/reports/"):
            wynik.update(k for k in DEKLARACJA.findall(czytaj(zrodla, plik)) if len(k) > 1)
    return wynik


def naSwoimMiejscu(plik):
    if plik.startswith("src/reports/") and not plik.startswith("src/reports/framework/"):
        return True
    return plik.startswith(MIEJSCA_KODOW)


def policz(zrodla):
    """{file: [(line, code), ...]} of the code literals outside their places."""
    znane = kody(zrodla)
    wynik = {}
    for plik in pliki(zrodla):
        if naSwoimMiejscu(plik):
            continue
        trafienia = [(l, t) for l, t in literaly(czytaj(zrodla, plik)) if t in znane]
        if trafienia:
            wynik[plik] = trafienia
    return wynik


def wiersze(sciezka):
    """(file, count, reason) of each entry of the list; lines
    "<count> <file>  # <why its literals stay>", "#" comment lines."""
    wynik = []
    if not os.path.exists(sciezka):
        return wynik
    with open(sciezka, encoding="utf-8") as f:
        for nr, wiersz in enumerate(f, 1):
            wiersz = wiersz.strip()
            if not wiersz or wiersz.startswith("#"):
                continue
            wpis, _, powod = wiersz.partition(" #")
            liczba, _, plik = wpis.partition(" ")
            if not liczba.isdigit() or not plik.strip():
                raise ValueError(f"{sciezka}:{nr}: expected \"<count> <file>  # <reason>\", found: {wiersz}")
            wynik.append((plik.strip(), int(liczba), powod.strip()))
    return wynik


def wczytajListe(sciezka):
    """{file: count} of the list."""
    return {plik: liczba for plik, liczba, _ in wiersze(sciezka)}


def powodyListy(sciezka):
    """{file: the reason written after it} of the list ("" where none is)."""
    return {plik: powod for plik, _, powod in wiersze(sciezka)}


def sprawdz(zrodla, lista, powody=None):
    """The findings (texts) of the tree against the list {file: count}; with
    `powody` ({file: reason}) also each listed file that gives no reason for
    its literals staying."""
    stan = policz(zrodla)
    bledy = []
    for plik in sorted(lista):
        if powody is not None and not powody.get(plik):
            bledy.append(f"{LISTA}: {plik} is listed without the reason its literals stay: write it after the "
                         f"file (\"<count> <file>  # <reason>\"), or read the type's declaration instead")
    for plik, trafienia in sorted(stan.items()):
        dozwolone = lista.get(plik)
        if dozwolone is None:
            for l, t in trafienia:
                bledy.append(f"{plik}:{l}: report type code \"{t}\" written out: read the type's declaration "
                             f"(OpisTypuSprawozdania) or a family's hook")
        elif len(trafienia) > dozwolone:
            bledy.append(f"{plik}: {len(trafienia)} report type code literals, {dozwolone} allowed by {LISTA}: "
                         + ", ".join(f"{l}:\"{t}\"" for l, t in trafienia))
    for plik, dozwolone in sorted(lista.items()):
        jest = len(stan.get(plik, []))
        if jest < dozwolone:
            bledy.append(f"{LISTA}: {plik} holds {jest} report type code literals, listed {dozwolone}: "
                         f"lower its count (tools/typy.py --zapisz)")
    return bledy


def tekstListy(stan, powody=None):
    powody = powody or {}
    tekst = ["# The files still holding report type code literals, with their counts and",
             "# the reason each stays (tools/typy.py). Counts only go down; a file at 0",
             "# leaves the list."]
    tekst += [f"{len(t)} {p}" + (f"  # {powody[p]}" if powody.get(p) else "") for p, t in sorted(stan.items())]
    return "\n".join(tekst) + "\n"


def podsumowanie(stan):
    """Counts per top folder of src/ ("import": 215, ...)."""
    wynik = {}
    for plik, t in stan.items():
        czesci = plik.split("/")
        folder = "/".join(czesci[1:3]) if czesci[1] == "reports" else czesci[1]
        wynik[folder] = wynik.get(folder, 0) + len(t)
    return wynik


def main(argv):
    argumenty = [a for a in argv[1:] if not a.startswith("--")]
    zrodla = argumenty[0] if argumenty else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    sciezka = os.path.join(zrodla, LISTA)
    lista = wczytajListe(sciezka)
    powody = powodyListy(sciezka)
    if "--podsumowanie" in argv:
        for folder, liczba in sorted(podsumowanie(policz(zrodla)).items(), key=lambda x: -x[1]):
            print(f"{liczba:5} {folder}")
        return 0
    if "--zapisz" in argv:
        stan = policz(zrodla)
        wzrost = [p for p, t in stan.items() if len(t) > lista.get(p, 0)]
        if wzrost and os.path.exists(sciezka):
            print("not written: more literals than listed in " + ", ".join(sorted(wzrost)), file=sys.stderr)
            return 1
        os.makedirs(os.path.dirname(sciezka), exist_ok=True)
        with open(sciezka, "w", encoding="utf-8") as f:
            f.write(tekstListy(stan, powody))
        return 0
    bledy = sprawdz(zrodla, lista, powody)
    for b in bledy:
        print(b, file=sys.stderr)
    return 1 if bledy else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
