#!/usr/bin/env python3
"""Refuse a file-local name that two sources of one unity target define.

The libraries and the test programs are compiled a batch of sources at a time
(cmake/OrvenaModule.cmake, tests/CMakeLists.txt): the sources of a batch are
one translation unit. Two sources of one target that define the same
file-local name (a static function or variable, a name in an anonymous
namespace, a type, an alias or a variable defined in a .cpp) build today only
while they fall into different batches; a new source anywhere in the target
shifts the batches and breaks a file nobody touched, with a redefinition, or
worse, lets a call in one file pick an overload of the other file in silence.
A macro that a source defines and does not #undef reaches every source after
it in the batch the same way.

    tools/nazwy_lokalne.py BUILD_DIR
    tools/nazwy_lokalne.py --cele LIST SOURCE_DIR [--pamiec CACHE]

Reads the batches CMake generated in BUILD_DIR (CMakeFiles/<target>.dir/Unity/
unity_*.cxx): every source they include is in the unity build of its target;
a source compiled alone is in none, and a build without batches has nothing
to check. With --cele it reads the same from LIST instead, a line
"<target><TAB><source>" for each source of a target's batches, which the
configuration writes before there are batches (cmake/NazwyLokalne.cmake: the
configuration runs it, and so does a build step every unity target waits
for); CACHE keeps the names of each source read, so that a run after one
source changed reads that one again only. Lists each name two sources of a target define in the same
namespace, overloads of another signature included, and the exit status is
1 when there is one. Two aliases naming the same type, a macro defined the
same way in two sources, and the overloads a library looks up by design
(GoogleTest's PrintTo) are no clash.

The test run calls it on the batches of the build as well (ctest test
`nazwy_lokalne`, label `unit`).
"""
import glob
import hashlib
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ciche_wyjatki import elementy  # noqa: E402  (the same reading of literals and comments)

_ZNAK = re.compile(r'"[^"]*"|[A-Za-z_][A-Za-z0-9_]*|\d[\w.\']*|::|\S')
_SLOWO = re.compile(r"[A-Za-z_][A-Za-z0-9_]*$")
_DYREKTYWA = re.compile(r"^[ \t]*#[ \t]*(\w+)[ \t]*(\w*)(.*)$", re.S)
_WLACZENIE = re.compile(r'^#include "([^"]+)"', re.M)
_MAKRO_WYWOLANIE = re.compile(r"[A-Z][A-Z0-9_]+$")

# Words that open a parenthesis without naming a function.
_NIE_FUNKCJA = {"decltype", "sizeof", "alignof", "alignas", "noexcept", "requires", "__attribute__",
                "__declspec", "static_assert", "operator", "return", "throw"}
_SPECYFIKATORY = {"static", "inline", "constexpr", "consteval", "constinit", "const", "volatile", "extern",
                  "thread_local", "mutable", "typename", "unsigned", "signed"}
_KLASY = {"class", "struct", "union", "enum"}
# Functions a library looks up among the overloads for the types it is given
# (GoogleTest's printer, Qt's hash): each file defines its own on purpose.
_PRZECIAZANE_Z_ZALOZENIA = {"PrintTo", "qHash", "swap"}


def _czysty(tekst):
    """The source with comments blanked and each literal an empty one, the
    line breaks kept: a directive or a brace in a literal is no code."""
    czesci, poprzedni = [], 0
    for rodzaj, a, b in elementy(tekst):
        if rodzaj == "kod":
            continue
        czesci.append(tekst[poprzedni:a])
        srodek = re.sub(r"[^\n]", " ", tekst[a:b])
        czesci.append('""' + srodek[2:] if rodzaj == "literal" else srodek)
        poprzedni = b
    czesci.append(tekst[poprzedni:])
    return "".join(czesci)


def _dyrektywy(tekst):
    """(the text with its directives blanked, [(macro, line, body)] defined and
    left defined at the end)."""
    wiersze = tekst.split("\n")
    makra = {}
    i = 0
    while i < len(wiersze):
        if not wiersze[i].lstrip().startswith("#"):
            i += 1
            continue
        poczatek, dyrektywa = i, wiersze[i]
        while dyrektywa.endswith("\\") and i + 1 < len(wiersze):
            wiersze[i] = ""
            i += 1
            dyrektywa = dyrektywa[:-1] + " " + wiersze[i]
        wiersze[i] = ""
        m = _DYREKTYWA.match(dyrektywa)
        if m and m.group(1) == "define" and m.group(2):
            makra[m.group(2)] = (poczatek + 1, " ".join(m.group(3).split()))
        elif m and m.group(1) == "undef":
            makra.pop(m.group(2), None)
        i += 1
    return "\n".join(wiersze), [(nazwa, linia, cialo) for nazwa, (linia, cialo) in makra.items()]


def _znaki(tekst):
    """[(token, line)]."""
    wynik, linia, poprzedni = [], 1, 0
    for m in _ZNAK.finditer(tekst):
        linia += tekst.count("\n", poprzedni, m.start())
        poprzedni = m.start()
        wynik.append((m.group(), linia))
    return wynik


def _za_nawiasem(zn, i):
    """The index after the bracket group opening at `i`."""
    para = {"(": ")", "[": "]", "{": "}", "<": ">"}[zn[i][0]]
    otwarcie, glebokosc = zn[i][0], 0
    while i < len(zn):
        t = zn[i][0]
        if t == otwarcie:
            glebokosc += 1
        elif t == para:
            glebokosc -= 1
            if glebokosc == 0:
                return i + 1
        elif otwarcie == "<" and t in ";{}":
            return i  # a comparison, not a template's arguments
        i += 1
    return i


class _Deklaracja:
    """The tokens of one declaration at namespace scope: the bracket groups
    held as one item each ('(' with its inside, '{', '['), the template angle
    brackets before the initializer followed."""

    def __init__(self):
        self.elementy = []  # (token, line, inside) inside: tokens of a group or None
        self.cialo_funkcji = False
        self.cialo_typu = None  # the tokens of a class or enum body


def _czytaj_deklaracje(zn, i):
    """(_Deklaracja, index after it) for the declaration starting at `i`."""
    d = _Deklaracja()
    przypisanie = False
    while i < len(zn):
        t, linia = zn[i]
        if t == ";":
            return d, i + 1
        if t == "}":
            return d, i
        if t in "([":
            j = _za_nawiasem(zn, i)
            d.elementy.append((t, linia, zn[i + 1:j - 1]))
            i = j
            continue
        if t == "=":
            przypisanie = True
        if t == "{":
            j = _za_nawiasem(zn, i)
            slowa = [e[0] for e in d.elementy]
            if not przypisanie and _KLASY & set(slowa) and "(" not in slowa and d.cialo_typu is None:
                d.cialo_typu = zn[i + 1:j - 1]
                d.elementy.append(("{", linia, None))
            elif przypisanie or "(" not in slowa:
                d.elementy.append(("{", linia, None))  # an initializer
            else:
                d.cialo_funkcji = True
                return d, j
            i = j
            continue
        d.elementy.append((t, linia, None))
        i += 1
    return d, i


def _konstruktor_z_lista(el):
    """A member initializer list after the parameters (`) : a(1), b{2}`): the
    tokens from its colon are dropped."""
    for k in range(1, len(el)):
        if el[k][0] == ":" and el[k - 1][0] == "(":
            return el[:k]
    return el


def _wyliczenia(cialo):
    """The enumerators of an enum's body: names at its top level, first or after a comma."""
    wynik, glebokosc, poczatek = [], 0, True
    for t, linia in cialo:
        if t in "({[":
            glebokosc += 1
        elif t in ")}]":
            glebokosc -= 1
        elif glebokosc == 0 and t == ",":
            poczatek = True
            continue
        elif poczatek and glebokosc == 0 and _SLOWO.match(t):
            wynik.append((t, linia))
        poczatek = False
    return wynik


def _nazwa_deklaratora(el):
    """(name, line, is a function) of a declaration's first declarator, None
    where it is qualified (a member's definition) or an operator."""
    ostatnia, kwalifikowana, katowe = None, False, 0
    for k, (t, linia, wnetrze) in enumerate(el):
        if t == "<":
            katowe += 1
        elif t == ">" and katowe:
            katowe -= 1
        elif katowe:
            continue
        elif t in ("=", "{", "["):
            break
        elif t == "operator":
            return None
        elif t == "(":
            if wnetrze and wnetrze[0][0] in "*&^":
                # a pointer to a function or to an array: the name is inside
                nazwy = [x for x in wnetrze if _SLOWO.match(x[0]) and x[0] not in _SPECYFIKATORY]
                return (nazwy[0][0], nazwy[0][1], False) if nazwy else None
            if ostatnia is not None and ostatnia[0] not in _NIE_FUNKCJA:
                return None if kwalifikowana else (ostatnia[0], ostatnia[1], True)
            ostatnia = None
        elif _SLOWO.match(t):
            ostatnia, kwalifikowana = (t, linia), k > 0 and el[k - 1][0] in ("::", "~")
    if ostatnia is None or kwalifikowana or ostatnia[0] in _SPECYFIKATORY:
        return None
    return ostatnia[0], ostatnia[1], False


def _dalsze_deklaratory(el):
    """The names of the declarators after the first (`static int a, b;`)."""
    wynik, katowe, przypisanie = [], 0, False
    for k, (t, _, _) in enumerate(el):
        if t == "=":
            przypisanie = True
        elif t == "<" and not przypisanie:
            katowe += 1
        elif t == ">" and not przypisanie:
            katowe -= 1
        elif t == "," and katowe == 0:
            przypisanie, nazwa = False, None
            for t2, linia2, _ in el[k + 1:]:
                if t2 in ("=", "[", "{", "(", ","):
                    break
                if _SLOWO.match(t2) and t2 not in _SPECYFIKATORY:
                    nazwa = (t2, linia2)
            if nazwa:
                wynik.append(nazwa)
    return wynik


def _z_deklaracji(d, anonimowa, szablon):
    """[(name, line, kind, what it names)] of the file-local names a
    declaration at namespace scope defines; kind 'lokalna', or 'zewnetrzna'
    for a function of external linkage defined here (it clashes with another
    source's file-local name of the same name only)."""
    # attributes and a leading macro call (`Q_DECLARE_METATYPE(X)` without a semicolon)
    el = [e for e in d.elementy if not (e[0] == "[" and e[2] and e[2][0][0] == "[")]
    while len(el) >= 2 and _MAKRO_WYWOLANIE.match(el[0][0]) and el[1][0] == "(":
        if el[0][0] == "Q_GLOBAL_STATIC" and el[1][2]:
            przecinki = [k for k, x in enumerate(el[1][2]) if x[0] == ","]
            if przecinki and przecinki[0] + 1 < len(el[1][2]):
                return [(el[1][2][przecinki[0] + 1][0], el[0][1], "lokalna", None)]
        el = el[2:]
    if not el:
        return []
    slowa = [e[0] for e in el]
    if slowa[0] in ("static_assert", "friend", "asm") or (slowa[0] == "using" and "namespace" in slowa[:2]):
        return []
    if slowa[0] == "using":
        if len(slowa) > 2 and slowa[2] == "=":
            return [(slowa[1], el[1][1], "lokalna", _tekst(el[3:]))]
        return []
    if "typedef" in slowa:
        reszta = [e for e in el if e[0] != "typedef"]
        nazwa = _nazwa_deklaratora(reszta)
        return [(nazwa[0], nazwa[1], "lokalna", _tekst(reszta))] if nazwa else []
    poczatek = 0
    while poczatek < len(slowa) and slowa[poczatek] in _SPECYFIKATORY:
        poczatek += 1
    if poczatek < len(slowa) and slowa[poczatek] in _KLASY:
        if d.cialo_typu is None:
            return []  # a declaration of a type defined elsewhere
        klamra = slowa.index("{")
        naglowek = [e for e in el[poczatek + 1:klamra] if e[0] not in ("class", "struct", "final")]
        nazwa = None
        for e in naglowek:
            if e[0] in (":", "<"):
                break
            if e[0] == "::":
                return []  # a member class of a class declared elsewhere
            if _SLOWO.match(e[0]):
                nazwa = e
        if naglowek and "<" in [e[0] for e in naglowek] and nazwa is not None:
            return []  # a specialization
        wynik = [] if nazwa is None else [(nazwa[0], nazwa[1], "lokalna", None)]
        if slowa[poczatek] == "enum" and (poczatek + 1 >= len(slowa) or slowa[poczatek + 1] not in ("class", "struct")):
            wynik += [(n, linia, "lokalna", None) for n, linia in _wyliczenia(d.cialo_typu)]
        po = el[klamra + 1:]
        if po and _SLOWO.match(po[0][0]):
            wynik += [(po[0][0], po[0][1], "lokalna", None)] + [(n, linia, "lokalna", None) for n, linia in _dalsze_deklaratory(po)]
        return wynik
    el = _konstruktor_z_lista(el)
    nazwa = _nazwa_deklaratora(el)
    if nazwa is None:
        return []
    przed = set(slowa[:slowa.index(nazwa[0])] if nazwa[0] in slowa else slowa)
    funkcja = nazwa[2]
    if funkcja and not d.cialo_funkcji:
        # `const QDate kKoniec(2019, 12, 31);` is a variable: a value where a parameter's type would stand
        nawias = next(e[2] for e in el if e[0] == "(")
        funkcja = not (nawias and re.match(r'[\d"\-.]', nawias[0][0]))
    if funkcja:
        if anonimowa or "static" in przed or szablon or przed & {"inline", "constexpr", "consteval"}:
            return [(nazwa[0], nazwa[1], "lokalna", None)]
        if d.cialo_funkcji:
            return [(nazwa[0], nazwa[1], "zewnetrzna", None)]
        return []
    if "extern" in przed and "=" not in slowa:
        return []
    return [(nazwa[0], nazwa[1], "lokalna", None)] + [(n, linia, "lokalna", None) for n, linia in _dalsze_deklaratory(el)]


def _tekst(el):
    """A declaration's tokens as one text, to compare two aliases by."""
    return " ".join(e[0] if e[2] is None else e[0] + " ".join(x[0] for x in e[2]) for e in el)


def nazwy(tekst):
    """The names a source defines at namespace scope for itself:
    [(namespace, name, line, kind, what it names)], the namespace as
    'a::b' ('' the global one; an anonymous one adds nothing: its names are
    seen in the namespace around it), kind 'lokalna', 'zewnetrzna' (a
    function of external linkage defined here) or 'makro' (a macro left
    defined; what it names is its body)."""
    bez_dyrektyw, makra = _dyrektywy(_czysty(tekst))
    zn = _znaki(bez_dyrektyw)
    wynik = [("", nazwa, linia, "makro", cialo) for nazwa, linia, cialo in makra]
    stos = []  # per open brace: a namespace's name, "" an anonymous one, None a linkage block
    i = 0
    while i < len(zn):
        t = zn[i][0]
        if t == "}":
            if stos:
                stos.pop()
            i += 1
            continue
        if t == ";":
            i += 1
            continue
        if t == "{":
            i = _za_nawiasem(zn, i)
            continue
        if t == "inline" and i + 1 < len(zn) and zn[i + 1][0] == "namespace":
            i += 1
            continue
        if t == "namespace":
            j, czlony = i + 1, []
            while j < len(zn) and (_SLOWO.match(zn[j][0]) or zn[j][0] == "::"):
                if zn[j][0] not in ("::", "inline"):
                    czlony.append(zn[j][0])
                j += 1
            if j < len(zn) and zn[j][0] == "{":
                # `namespace a::b {` opens two, closed by one brace: kept as one entry
                stos.append("::".join(czlony))
                i = j + 1
            else:
                while j < len(zn) and zn[j][0] != ";":
                    j += 1
                i = j + 1
            continue
        if t == "extern" and i + 2 < len(zn) and zn[i + 1][0].startswith('"') and zn[i + 2][0] == "{":
            stos.append(None)
            i += 3
            continue
        szablon = False
        while i + 1 < len(zn) and zn[i][0] == "template":
            if zn[i + 1][0] != "<":
                break  # an explicit instantiation
            szablon = True
            i = _za_nawiasem(zn, i + 1)
        if i < len(zn) and zn[i][0] == "template":
            while i < len(zn) and zn[i][0] != ";":
                i += 1
            continue
        d, i = _czytaj_deklaracje(zn, i)
        anonimowa = "" in stos
        przestrzen = "::".join(s for s in stos if s)
        for nazwa, linia, rodzaj, co in _z_deklaracji(d, anonimowa, szablon):
            wynik.append((przestrzen, nazwa, linia, rodzaj, co))
    return wynik


def zbiorcze(build):
    """{target: [source, ...]}: the sources of each target's unity batches.
    A batch CMake no longer needs stays in the folder: a source it names that
    is gone is left out."""
    wynik = {}
    for plik in sorted(glob.glob(os.path.join(build, "**", "CMakeFiles", "*.dir", "Unity", "unity_*.cxx"), recursive=True)):
        cel = os.path.basename(os.path.dirname(os.path.dirname(plik)))[:-len(".dir")]
        with open(plik, encoding="utf-8", errors="replace") as f:
            wynik.setdefault(cel, []).extend(z for z in _WLACZENIE.findall(f.read()) if os.path.isfile(z))
    return wynik


def z_listy(sciezka):
    """{target: [source, ...]} of a list written by the configuration, a line
    "<target><TAB><source>" each; a source that is gone is left out."""
    wynik = {}
    with open(sciezka, encoding="utf-8") as f:
        for wiersz in f:
            cel, _, zrodlo = wiersz.rstrip("\n").partition("\t")
            if cel and zrodlo and os.path.isfile(zrodlo):
                wynik.setdefault(cel, []).append(zrodlo)
    return wynik


class Pamiec:
    """The names each source defines, kept between runs in a file (none: not
    kept) by the source's size and time of change; read again whole when
    this script or the reading it shares has changed since."""

    def __init__(self, sciezka=None):
        self.sciezka = sciezka
        skrot = hashlib.sha1()
        for plik in (__file__, os.path.join(os.path.dirname(os.path.abspath(__file__)), "ciche_wyjatki.py")):
            with open(plik, "rb") as f:
                skrot.update(f.read())
        self.wersja = skrot.hexdigest()
        self.pliki = {}
        if sciezka and os.path.isfile(sciezka):
            try:
                with open(sciezka, encoding="utf-8") as f:
                    dane = json.load(f)
                if dane.get("wersja") == self.wersja:
                    self.pliki = dane.get("pliki", {})
            except (OSError, ValueError):
                self.pliki = {}  # a damaged cache is read again from the sources

    def nazwy(self, zrodlo):
        stan = os.stat(zrodlo)
        znak = [stan.st_mtime_ns, stan.st_size]
        wpis = self.pliki.get(zrodlo)
        if wpis is None or wpis[0] != znak:
            with open(zrodlo, encoding="utf-8", errors="replace") as f:
                wpis = [znak, nazwy(f.read())]
            self.pliki[zrodlo] = wpis
        return [tuple(n) for n in wpis[1]]

    def zapisz(self):
        if not self.sciezka:
            return
        os.makedirs(os.path.dirname(os.path.abspath(self.sciezka)), exist_ok=True)
        tymczasowy = self.sciezka + ".tmp"
        with open(tymczasowy, "w", encoding="utf-8") as f:
            json.dump({"wersja": self.wersja, "pliki": self.pliki}, f)
        os.replace(tymczasowy, self.sciezka)


def kolizje(zrodla, pamiec=None):
    """[(namespace, name, [(source, line), ...])] of the names that two or
    more of `zrodla` (the sources of one target) define for themselves."""
    pamiec = pamiec or Pamiec()
    definicje = {}
    for zrodlo in zrodla:
        for przestrzen, nazwa, linia, rodzaj, co in pamiec.nazwy(zrodlo):
            klucz = ("", nazwa) if rodzaj == "makro" else (przestrzen, nazwa)
            definicje.setdefault(klucz, {}).setdefault(zrodlo, (linia, rodzaj, co))
    # a macro left defined reaches a name of any namespace
    makra = {k[1]: k for k, v in definicje.items() if any(r == "makro" for _, r, _ in v.values())}
    for klucz in list(definicje):
        if klucz[1] in makra and klucz != makra[klucz[1]]:
            for zrodlo, opis in definicje[klucz].items():
                definicje[makra[klucz[1]]].setdefault(zrodlo, opis)
    wynik = []
    for (przestrzen, nazwa), gdzie in sorted(definicje.items()):
        if len(gdzie) < 2 or all(r == "zewnetrzna" for _, r, _ in gdzie.values()) or nazwa in _PRZECIAZANE_Z_ZALOZENIA:
            continue
        opisy = {(r, co) for _, r, co in gdzie.values()}
        if len(opisy) == 1 and next(iter(opisy))[1] is not None:
            continue  # one alias, or one macro, the same everywhere
        wynik.append((przestrzen, nazwa, sorted((z, l) for z, (l, _, _) in gdzie.items())))
    return wynik


def main(argv):
    pamiec = Pamiec()
    if len(argv) in (4, 6) and argv[1] == "--cele" and (len(argv) == 4 or argv[4] == "--pamiec"):
        if not os.path.isfile(argv[2]):
            print(f"{argv[2]}: nie ma listy źródeł partii", file=sys.stderr)
            return 2
        cele, drzewo = z_listy(argv[2]), argv[3]
        pamiec = Pamiec(argv[5] if len(argv) == 6 else None)
    elif len(argv) == 2:
        if not os.path.isfile(os.path.join(argv[1], "CMakeCache.txt")):
            print(f"{argv[1]}: to nie jest katalog budowania skonfigurowany przez CMake", file=sys.stderr)
            return 2
        cele = zbiorcze(argv[1])
        with open(os.path.join(argv[1], "CMakeCache.txt"), encoding="utf-8", errors="replace") as f:
            drzewo = re.search(r"^CMAKE_HOME_DIRECTORY:INTERNAL=(.*)$", f.read(), re.M)
        drzewo = drzewo.group(1) if drzewo else os.sep
    else:
        print("użycie: nazwy_lokalne.py KATALOG_BUDOWANIA\n"
              "       nazwy_lokalne.py --cele LISTA KATALOG_ZRODEL [--pamiec PLIK]", file=sys.stderr)
        return 2
    if not cele:
        print("nic nie jest budowane partiami (ORVENA_UNITY=OFF): nazwy lokalne nie mogą się zderzyć")
        return 0
    liczba = 0
    for cel, zrodla in sorted(cele.items()):
        for przestrzen, nazwa, gdzie in kolizje(sorted(set(zrodla)), pamiec):
            liczba += 1
            pelna = f"{przestrzen}::{nazwa}" if przestrzen else nazwa
            miejsca = ", ".join(f"{os.path.relpath(z, drzewo)}:{linia}" for z, linia in gdzie)
            print(f"{cel}: nazwa lokalna „{pelna}” zdefiniowana w kilku plikach: {miejsca}")
    if liczba:
        print(f"Nazwy lokalne zdefiniowane w kilku plikach jednej biblioteki: {liczba}. W jednej partii "
              "budowania zbiorczego to redefinicja albo cicha zamiana przeciążenia: nazwij każdą dla jej pliku.")
    pamiec.zapisz()
    return 1 if liczba else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
