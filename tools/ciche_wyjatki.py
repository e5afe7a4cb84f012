#!/usr/bin/env python3
"""Refuse a catch block that swallows a failure without a word.

A handler either does something with what it caught (tells the user through
the dialog service, writes the exception log with
ZDutils::ZapiszBladWDzienniku, raises again, sets a result...) or says in a
comment why nothing can be done there (a destructor that must not raise, a
rollback after a failure that is raised anyway, a wait window that only shows
the work). A handler with neither, `catch (...) {}`, hides a failure from
the user and from the people who read the log.

    tools/ciche_wyjatki.py [SOURCE_DIR]

Reads every .cpp and .h file under SOURCE_DIR/src (string and character
literals and raw strings are skipped, so script text held in a literal is no
handler) and lists each handler whose body has neither a statement nor a
comment; the exit status is 1 when there is one.

The test run calls it (ctest test `ciche_wyjatki`, label `unit`).
"""
import glob
import os
import re
import sys

ROZSZERZENIA = (".cpp", ".h")
_SLOWO = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
_RAW = re.compile(r'(?:u8|u|U|L)?R"([^()\\\s"]{0,16})\(')


def _pomin_literal(tekst, i):
    """The index after the literal starting at `i` (a quote or a raw string's prefix), else None."""
    c = tekst[i]
    if c in "\"'":
        j = i + 1
        while j < len(tekst) and tekst[j] != c and tekst[j] != "\n":
            j += 2 if tekst[j] == "\\" else 1
        return j + 1
    m = _RAW.match(tekst, i)
    if m:
        koniec = tekst.find(")" + m.group(1) + '"', m.end())
        return len(tekst) if koniec < 0 else koniec + len(m.group(1)) + 2
    return None


def elementy(tekst):
    """The source as (kind, start, end) with kind 'kod', 'komentarz' or
    'literal'; the code pieces are single characters or words."""
    i, n = 0, len(tekst)
    while i < n:
        c = tekst[i]
        if c.isspace():
            i += 1
        elif tekst.startswith("//", i):
            j = tekst.find("\n", i)
            j = n if j < 0 else j
            yield "komentarz", i, j
            i = j
        elif tekst.startswith("/*", i):
            j = tekst.find("*/", i + 2)
            j = n if j < 0 else j + 2
            yield "komentarz", i, j
            i = j
        elif c in "\"'" or (c in "uULR" and _RAW.match(tekst, i)):
            j = _pomin_literal(tekst, i)
            yield "literal", i, j
            i = j
        elif c.isalnum() or c == "_":
            j = i + 1
            # a number's digit separator (1'000) is no character literal
            while j < n and (tekst[j].isalnum() or tekst[j] == "_"
                             or (tekst[j] == "'" and c.isdigit() and j + 1 < n and tekst[j + 1].isalnum())):
                j += 1
            yield "kod", i, j
            i = j
        else:
            yield "kod", i, i + 1
            i += 1


def puste(tekst):
    """Line numbers of the handlers with neither a statement nor a comment."""
    el = list(elementy(tekst))
    wynik = []
    for k, (rodzaj, a, b) in enumerate(el):
        if rodzaj != "kod" or tekst[a:b] != "catch":
            continue
        # the parenthesised declaration, then the body's opening brace
        j, glebokosc = k + 1, 0
        while j < len(el):
            r, x, y = el[j]
            if r == "kod" and tekst[x:y] == "(":
                glebokosc += 1
            elif r == "kod" and tekst[x:y] == ")":
                glebokosc -= 1
                if glebokosc == 0:
                    break
            j += 1
        j += 1
        while j < len(el) and el[j][0] == "komentarz":
            j += 1
        if j >= len(el) or tekst[el[j][1]:el[j][2]] != "{":
            continue
        cialo = False
        for r, x, y in el[j + 1:]:
            if r == "kod" and tekst[x:y] == "}":
                break
            if r != "kod" or tekst[x:y] != ";":
                cialo = True
                break
        if not cialo:
            wynik.append(tekst.count("\n", 0, a) + 1)
    return wynik


def sprawdz(zrodla):
    """[(file relative to `zrodla`, line)] of the silent handlers under src/."""
    wynik = []
    sciezki = glob.glob(os.path.join(zrodla, "src", "**", "*"), recursive=True)
    for sciezka in sorted(s for s in sciezki if s.endswith(ROZSZERZENIA) and os.path.isfile(s)):
        with open(sciezka, encoding="utf-8", errors="replace") as f:
            wynik += [(os.path.relpath(sciezka, zrodla).replace(os.sep, "/"), linia) for linia in puste(f.read())]
    return wynik


def main(argv):
    zrodla = argv[1] if len(argv) > 1 else "."
    ciche = sprawdz(zrodla)
    for plik, linia in ciche:
        print(f"{plik}:{linia}: catch bez obsługi i bez komentarza, dlaczego nic nie można zrobić")
    if ciche:
        print(f"{len(ciche)} cichych bloków catch: obsłuż błąd (komunikat, ZDutils::ZapiszBladWDzienniku) "
              "albo napisz w jednym wierszu, dlaczego nic nie można zrobić.")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
