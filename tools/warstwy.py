#!/usr/bin/env python3
"""The layers of the sources, checked over their includes.

Every library exports the whole of src/ as its include path, so nothing in
the build stops a header of a higher layer from being included. This check
reads every `#include "..."` of src/ and tests/, finds the folder each side
lies in, and fails, naming file and line, when an include goes up or
sideways: to a folder that is not the including folder itself and not one of
the folders the table below lets it build on.

    tools/warstwy.py [SOURCE_DIR] [--qt-widgets QT_WIDGETS_INCLUDE_DIR]

The test run calls it (ctest test `warstwy`, label `unit`).

The table
---------
One row per folder (a layer): the folder under src/ and the folders it may
include beside its own, directly below it; what those may include it may
include too. A folder's sub-folders belong to it unless they have a row of
their own. `X/*` is a row for every sub-folder of X that has none of its own,
each a layer of its own (the report families: no family includes another);
`X/**` in a list names X and every folder under it.

A folder with sources and no row (a new library, a new sub-folder of the
framework) fails the check: give it its place in the table, and in
docs/architecture.md, when you make it.

Tests sit above what they test: a test, or a fixture under tests/, is
placed as the folder of src/ it mirrors (tests/reports/debt/... as
reports/debt/...; the folders of tests with no such counterpart have rows of
their own) and may include down and up, never sideways (no test of a family
reaches into another family). Every test may use the test support and the
database builder its fixtures make databases with (TESTOM_WSZEDZIE).

The report data modules, the verification engine and the sums hold no
widget: the files BEZ_WIDZETOW names include no header of Qt Widgets, neither
themselves nor through headers of ours (the names of Qt Widgets' headers are
read from its include folder).
"""
import fnmatch
import glob
import os
import re
import sys

WARSTWY = [
    # folder                          may include (below it)
    ("platform/base",                 []),
    ("platform/db",                   ["platform/base"]),
    ("platform/ui",                   ["platform/base"]),
    ("platform/dbui",                 ["platform/db", "platform/ui"]),
    ("platform/print",                ["platform/ui"]),
    ("platform/excel",                ["platform/base"]),
    ("platform/sign",                 ["platform/base"]),
    ("core",                          ["platform/**"]),
    # The report framework: the root (the report module and its
    # collaborators), then verification, the report session, printing, the
    # input mechanics and what builds on them.
    ("reports/framework",             ["core", "platform/**"]),
    ("reports/framework/weryfikacja", ["reports/framework"]),
    ("reports/framework/sesja",       ["reports/framework/weryfikacja"]),
    ("reports/framework/druk",        ["reports/framework/sesja"]),
    ("reports/framework/formularz",   ["reports/framework/druk"]),
    # The form bases on the input mechanics and the form frame: the
    # classification grid, the cell form, the one-row form; the tree
    # reports on the one-row module; the position lists on the tree.
    ("reports/framework/formularz/klasyfikacja", ["reports/framework/formularz"]),
    ("reports/framework/formularz/komorki",      ["reports/framework/formularz"]),
    ("reports/framework/formularz/wiersz",       ["reports/framework/formularz"]),
    ("reports/framework/drzewo",      ["reports/framework/formularz/wiersz"]),
    ("reports/framework/formularz/pozycje",      ["reports/framework/drzewo"]),
    ("reports/framework/bilans",      ["reports/framework/druk"]),
    ("reports/framework/plany",       ["reports/framework"]),
    # The family groups: a group's root is shared by its families, a family
    # includes no other family.
    ("reports/revenue",               ["reports/framework/**"]),
    ("reports/revenue/*",             ["reports/revenue"]),
    ("reports/debt",                  ["reports/framework/**"]),
    ("reports/debt/*",                ["reports/debt"]),
    ("reports/plans",                 ["reports/framework/**"]),
    # The Rb report data module with the collective operations, and the
    # Rb form families on it.
    ("reports/plans/rb",              ["reports/plans"]),
    ("reports/plans/rb3x",            ["reports/plans/rb"]),
    ("reports/plans/rb50",            ["reports/plans/rb"]),
    ("reports/plans/rbzz",            ["reports/plans/rb50"]),
    ("reports/plans/*",               ["reports/plans"]),
    ("reports/statements",            ["reports/framework/**"]),
    # The balance engine and the balance positions, which every statement
    # family builds on.
    ("reports/statements/pozycje-bilansu", ["reports/statements"]),
    ("reports/statements/*",          ["reports/statements", "reports/statements/pozycje-bilansu"]),
    # Subsystems on the framework.
    ("admin",                         ["reports/framework/**"]),
    ("dispatch",                      ["reports/framework/**"]),
    # The import reads the archives the dispatch writes through its layouts.
    ("import",                        ["reports/framework/**", "dispatch"]),
    ("summaries",                     ["reports/framework/**"]),
    ("dbupgrade",                     ["core"]),
    # The shell, then the program's services and the executables.
    ("shell",                         ["admin", "dbupgrade"]),
    ("app/uslugi",                    ["shell", "reports/**", "admin", "dispatch", "import", "summaries"]),
    ("app",                           ["app/uslugi"]),
    # Folders of tests that mirror no folder of src/.
    ("tests/support",                 ["core"]),
    ("tests/platform/fuzz",           ["reports/framework/**"]),
    ("tests/klawiatura",              ["app/**"]),
    ("tests/ekran",                   ["tests/klawiatura"]),
    ("tests/serwer",                  ["app/**"]),
    ("tests/sign",                    ["platform/sign"]),
    # The family suite every family instantiates, on the framework's fixtures.
    ("tests/reports/framework/rodzina", ["reports/framework/**"]),
    # The two position-list families tested together over one session.
    ("tests/reports/debt/pozycje",    ["reports/debt/**"]),
    # The package the dispatch writes, read back by the import.
    ("tests/import/obieg",            ["import", "dispatch"]),
    ("tests/import/wczytanie/obieg",  ["import", "dispatch"]),
    # The import wizard worked from the program's main window.
    ("tests/import/kreator",          ["tests/klawiatura", "app/**"]),
    ("tests/import/droga",            ["import", "dispatch"]),
]

# Includes let through, as (file, include as written): tests at the top
# that live beside what they test. An entry whose include is gone fails the check: remove it.
DOPUSZCZONE = {
    # The D/W report worked end to end through the program's main window, ...
    ("tests/reports/revenue/revenue-expenditure/KoncowyTest.cpp", "../../../shell/OknoFixture.h"),
    # ... and the seed classification of the database builder is
    # read back through the report framework's dictionaries.
    ("tests/dbupgrade/test_KlasyfikacjaStartowa.cpp", "reports/framework/SlownikiKlasyfikacji.h"),
    # The plan reports' registration calls the registration of its families.
    ("src/reports/plans/RejestracjaPlanow.cpp", "reports/plans/rb/RejestracjaRB.h"),
    ("src/reports/plans/RejestracjaPlanow.cpp", "reports/plans/rb50/RejestracjaRB50.h"),
    ("src/reports/plans/RejestracjaPlanow.cpp", "reports/plans/rbzz/RejestracjaRBZZ.h"),
    ("src/reports/plans/RejestracjaPlanow.cpp", "reports/plans/rb3x/RejestracjaRb3x.h"),
    ("src/reports/plans/RejestracjaPlanow.cpp", "reports/plans/zestawienia/RBZestawJB.h"),
    # The statements' registration registers the openers of the balance positions.
    ("src/reports/statements/RejestracjaSprawozdanFinansowych.cpp", "reports/statements/pozycje-bilansu/fmBilMapJB.h"),
    ("src/reports/statements/RejestracjaSprawozdanFinansowych.cpp", "reports/statements/pozycje-bilansu/fmBilPozJB.h"),
    # ... and the profit and loss account and fund statement families.
    ("src/reports/statements/RejestracjaSprawozdanFinansowych.cpp", "reports/statements/rachunek-fundusz/RejestracjaZSFJ.h"),
    ("src/reports/statements/RejestracjaSprawozdanFinansowych.cpp", "reports/statements/bilans/InpBilJJB.h"),
    # The summaries across units are summed over the installation of the main window's tests.
    ("tests/summaries/porownanie/DaneZestawien.h", "../../shell/OknoFixture.h"),
}

# Folders whose every sub-folder is a layer with a row of its own.
PODZIELONE = {"reports/framework"}

# What every test may include: the test support, the database builder and
# the family suite.
TESTOM_WSZEDZIE = {"tests/support", "dbupgrade", "tests/reports/framework/rodzina"}

WZORZEC = re.compile(r'^\s*#\s*include\s+"([^"]+)"')

# Files that hold no widget: the report data modules, the verification
# engine and the sums. None of them includes a header of Qt Widgets, itself
# or through headers of ours. A `*` stands within one folder.
BEZ_WIDZETOW = [
    "src/reports/framework/*",  # the report module, its collaborators, the group sums
    "src/reports/framework/sesja/dmInpJB.*",
    "src/reports/framework/druk/dmDrukJB.*",
    "src/reports/framework/drzewo/SumyDrzewa.*",
    "src/reports/framework/weryfikacja/bladDMJB.*",
    "src/reports/framework/weryfikacja/SkryptJS.*",
    "src/reports/framework/weryfikacja/RekordSkryptu.*",
    "src/reports/framework/weryfikacja/WynikReguly.*",
    "src/reports/framework/weryfikacja/Zapytanie*",
    "src/reports/framework/weryfikacja/ZrodloSkryptu.*",
    "src/reports/framework/weryfikacja/ListaBledow.*",
    "src/reports/framework/weryfikacja/PrzeliczanieBledow.*",
    "src/reports/*/*/dm*",
    "src/reports/statements/pozycje-bilansu/BilanseDM.*",  # the balance engine
    "src/reports/statements/pozycje-bilansu/uPozycjeOkresu.*",
    "src/reports/statements/ModulZestawienia.*",  # the module base of the profit and loss account and the fund statement
    "src/reports/statements/PozycjeWMocy.*",
    "src/reports/statements/ZnakPozycji.*",
    "src/reports/statements/ReprezentacjaDoPrzegladu.*",
    "src/reports/plans/rb/*",  # the Rb report module, its family and collective operations
    "src/reports/debt/formularz/ModulDlugu.*",
    "src/reports/debt/formularz/SumyKomorek.*",
    "src/reports/debt/pozycje/ModulPozycji.*",
    "src/reports/debt/pozycje/SumyPozycji.*",
]
# ... but for these, which still do (none now; an entry whose file no longer
# includes a widget fails the check: remove it).
Z_WIDZETEM = set()
WZORZEC_QT = re.compile(r'^\s*#\s*include\s+<([^>]+)>')


def naglowki_widzetow(folder=None):
    """The names of Qt Widgets' headers ("QDialog", "qdialog.h"), read from
    its include folder (given, or where a Debian-like system keeps it);
    None when there is none."""
    kandydaci = [folder] if folder else sorted(glob.glob("/usr/include/*/qt6/QtWidgets")) + ["/usr/include/qt6/QtWidgets"]
    for k in kandydaci:
        if k and os.path.isdir(k):
            return set(os.listdir(k))
    return None


def bez_widzetow(nazwa, z_widzetem):
    czesci = nazwa.split("/")
    return nazwa not in z_widzetem and any(
        len(w.split("/")) == len(czesci) and all(fnmatch.fnmatchcase(c, x) for c, x in zip(czesci, w.split("/")))
        for w in BEZ_WIDZETOW)


def warstwa_folderu(folder):
    """The layer (a row's folder, or a sub-folder for an X/* row) of a folder
    named as the table names them, or None when no row places it."""
    czesci = folder.split("/")
    for n in range(len(czesci), 0, -1):
        przodek = "/".join(czesci[:n])
        if przodek in WIERSZE:
            return None if przodek in PODZIELONE and n < len(czesci) else przodek
        if n >= 2 and "/".join(czesci[:n - 1]) + "/*" in WIERSZE:
            return przodek
    return None


def sprawdz(zrodla, dopuszczone=DOPUSZCZONE, widzety=None, z_widzetem=None):
    """The includes of the source tree `zrodla` against the layers (and, given
    the names of Qt Widgets' headers, against BEZ_WIDZETOW): a list of
    findings, one line each, empty when the tree keeps to them."""
    src = os.path.join(zrodla, "src")
    testy = os.path.join(zrodla, "tests")

    def folder_pliku(sciezka):
        """The folder of a file as the table names it: under src/, or a
        test's mirrored one (tests/X as X, unless tests/X has a row)."""
        rel = os.path.relpath(os.path.dirname(sciezka), zrodla).replace(os.sep, "/")
        if rel in ("src", "tests"):
            return ""
        if rel.startswith("src/"):
            return rel[len("src/"):]
        return rel if warstwa_folderu(rel) is not None else rel[len("tests/"):]

    pliki = []
    for korzen in (src, testy):
        for sciezka, foldery, nazwy in os.walk(korzen):
            foldery.sort()
            pliki += [os.path.join(sciezka, n) for n in sorted(nazwy) if n.endswith((".h", ".cpp"))]

    # The layers that have sources or a row, for the X/** lists.
    wszystkie = {w for w in WIERSZE if not w.endswith("/*")}
    wszystkie |= {w for w in (warstwa_folderu(folder_pliku(p)) for p in pliki) if w}
    pamiec = {}

    def dozwolone(warstwa):
        """The layers a layer may include: itself and what its row lets it
        build on, followed down."""
        if warstwa not in pamiec:
            wynik = pamiec[warstwa] = {warstwa}
            wiersz = warstwa if warstwa in WIERSZE else warstwa.rsplit("/", 1)[0] + "/*"
            for cel in WIERSZE[wiersz]:
                if cel.endswith("/**"):
                    baza = cel[:-3]
                    for w in wszystkie:
                        if w == baza or w.startswith(baza + "/"):
                            wynik |= dozwolone(w)
                else:
                    wynik |= dozwolone(cel)
        return pamiec[warstwa]

    bledy = []
    bez_miejsca = set()
    uzyte = set()
    for pelna in pliki:
        nazwa = os.path.relpath(pelna, zrodla).replace(os.sep, "/")
        test = nazwa.startswith("tests/")
        folder = folder_pliku(pelna)
        warstwa = warstwa_folderu(folder)
        if warstwa is None:
            if folder not in bez_miejsca:
                bez_miejsca.add(folder)
                bledy.append(f"{nazwa}: its folder {os.path.dirname(nazwa)} has no place in the layer table of tools/warstwy.py")
            continue
        with open(pelna, encoding="utf-8", errors="replace") as f:
            wiersze = f.readlines()
        for nr, wiersz in enumerate(wiersze, 1):
            m = WZORZEC.match(wiersz)
            if not m:
                continue
            cel = m.group(1)
            # As the compiler looks: beside the file, then the include path
            # (tests/ before src/ for the tests).
            kandydaci = [os.path.normpath(os.path.join(os.path.dirname(pelna), cel))]
            kandydaci += [os.path.join(testy, cel), os.path.join(src, cel)] if test else [os.path.join(src, cel)]
            trafiony = next((k for k in kandydaci if os.path.isfile(k)), None)
            if trafiony is None:
                continue  # generated (moc) or not ours
            warstwa_celu = warstwa_folderu(folder_pliku(trafiony))
            if warstwa_celu is None or warstwa_celu in dozwolone(warstwa):
                continue  # an unplaced folder is reported for its own files
            if test and (warstwa in dozwolone(warstwa_celu) or warstwa_celu in TESTOM_WSZEDZIE):
                continue
            if (nazwa, cel) in dopuszczone:
                uzyte.add((nazwa, cel))
                continue
            kierunek = "up" if warstwa in dozwolone(warstwa_celu) else "sideways"
            bledy.append(f"{nazwa}:{nr}: includes {cel}: {warstwa} may not include {warstwa_celu} ({kierunek})")
    if widzety is not None:
        z = Z_WIDZETEM if z_widzetem is None else z_widzetem
        bledy += sprawdz_widzety(zrodla, [p for p in pliki if bez_widzetow(os.path.relpath(p, zrodla).replace(os.sep, "/"), z)],
                                 widzety, z)
    for plik, cel in sorted(set(dopuszczone) - uzyte):
        bledy.append(f"tools/warstwy.py: the allowed include {plik} -> {cel} is gone; remove its entry")
    return bledy


def sprawdz_widzety(zrodla, pliki, widzety, z_widzetem=None):
    """Findings of the files that include a header of Qt Widgets, themselves
    or through headers of ours under src/, and of the entries of Z_WIDZETEM
    no longer needed."""
    src = os.path.join(zrodla, "src")
    pamiec = {}

    def widzet(sciezka):
        """The first widget header a file brings in ("<QDialog>", or
        "core/PokazModalnie.h, which brings in <QDialog>"), or None."""
        if sciezka in pamiec:
            return pamiec[sciezka]
        pamiec[sciezka] = None
        with open(sciezka, encoding="utf-8", errors="replace") as f:
            for nr, wiersz in enumerate(f, 1):
                m = WZORZEC_QT.match(wiersz)
                if m and os.path.basename(m.group(1)) in widzety:
                    pamiec[sciezka] = (nr, f"<{m.group(1)}>")
                    break
                m = WZORZEC.match(wiersz)
                if not m:
                    continue
                for k in (os.path.normpath(os.path.join(os.path.dirname(sciezka), m.group(1))), os.path.join(src, m.group(1))):
                    if os.path.isfile(k):
                        dalej = widzet(k)
                        if dalej:
                            pamiec[sciezka] = (nr, f"{m.group(1)}, which brings in {dalej[1].split('brings in ')[-1]}")
                        break
                if pamiec[sciezka]:
                    break
        return pamiec[sciezka]

    bledy = []
    for p in pliki:
        w = widzet(p)
        if w:
            nazwa = os.path.relpath(p, zrodla).replace(os.sep, "/")
            bledy.append(f"{nazwa}:{w[0]}: includes {w[1]}: a report data module, the verification engine or a sum "
                         f"holds no widget (BEZ_WIDZETOW)")
    for nazwa in sorted(Z_WIDZETEM if z_widzetem is None else z_widzetem):
        p = os.path.join(zrodla, nazwa)
        if not os.path.isfile(p) or not widzet(p):
            bledy.append(f"tools/warstwy.py: {nazwa} holds no widget any more; remove its entry from Z_WIDZETEM")
    return bledy


def main():
    argumenty = sys.argv[1:]
    folder_widzetow = None
    if "--qt-widgets" in argumenty:
        i = argumenty.index("--qt-widgets")
        folder_widzetow = argumenty[i + 1] if i + 1 < len(argumenty) else None
        del argumenty[i:i + 2]
    zrodla = os.path.abspath(argumenty[0] if argumenty else os.path.join(os.path.dirname(__file__), ".."))
    widzety = naglowki_widzetow(folder_widzetow)
    if widzety is None:
        print("Qt Widgets' headers not found: the files that hold no widget are not checked")
    bledy = sprawdz(zrodla, widzety=widzety)
    for b in bledy:
        print(b)
    if bledy:
        print(f"{len(bledy)} finding(s) against the layers (the table: tools/warstwy.py, docs/architecture.md)")
        return 1
    return 0


WIERSZE = dict(WARSTWY)

if __name__ == "__main__":
    sys.exit(main())
