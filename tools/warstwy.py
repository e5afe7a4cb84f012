#!/usr/bin/env python3
"""The layers of the sources, checked over their includes.

Every library exports the whole of src/ as its include path, so nothing in
the build stops a header of a higher layer from being included. This check
reads every include of src/ and tests/, quoted or in angle brackets, in every
kind of source (ROZSZERZENIA), finds the folder each side lies in, and fails,
naming file and line, when an include goes up or sideways: to a folder that
is not the including folder itself and not one of the folders the table
below lets it build on. An include it cannot follow fails too: one through a
macro, and one of ours that names no file (what the build generates, moc and
uic files, is let through).

    tools/warstwy.py [SOURCE_DIR] [--qt-widgets QT_WIDGETS_INCLUDE_DIR]
    tools/warstwy.py [SOURCE_DIR] --symbole BUILD_DIR/src

The test run calls it (ctest tests `warstwy` and, after the build,
`warstwy_symbole`, label `unit`).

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
docs/architecture.md, when you make it. The table itself is checked: a
folder it names that does not exist fails (and a pattern of BEZ_WIDZETOW
that fits no file), a family that builds on another family fails but for the
edges RODZINA_NA_RODZINIE names, and the libraries a library may build on by
the table are exactly those it links in src/CMakeLists.txt (each followed
down).

After the build, `--symbole` reads the symbols of the libraries (nm) and
fails on a reference that only a library it does not link defines: a routine
of a higher layer declared by hand, which no include shows.

Tests sit above what they test: a test, or a fixture under tests/, is
placed as the folder of src/ it mirrors (tests/reports/debt/... as
reports/debt/...; the folders of tests with no such counterpart have rows of
their own) and may include down and up, never sideways (no test of a family
reaches into another family). Every test may use the test support, the
database builder its fixtures make databases with and the types' test
companion, each family's sample data in one list (TESTOM_WSZEDZIE).

The engine is held to it by the build. The libraries that link no Qt
Widgets are read from src/CMakeLists.txt, with what each links: a library
linked for its objects only ($<LINK_ONLY:...>) brings none of its headers.
Those of BIBLIOTEKI_BEZ_WIDZETOW must link none, and be named in
orvena_bez_widzetow, which makes the compiler refuse a widget in them; so
must the engine beside a window library (the dispatch, the import, the
summaries: `X_ui` takes its windows by FILES, the engine `X` the rest of the
folder, a new file in a new folder included). No file of such a library
includes a header of Qt Widgets, itself or through headers of ours (their
names are read from Qt's include folder), nor any header of a library that
links Qt Widgets, whatever that header includes (a widget declared ahead
is one), but for the files kept widget-free within those libraries
(BEZ_WIDZETOW: the report framework's data modules, verification and sums,
the print engine; they are held to the same).
"""
import collections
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
    ("platform/widgets",              ["platform/ui"]),
    ("platform/dbui",                 ["platform/db", "platform/widgets"]),
    ("platform/print",                ["platform/widgets"]),
    ("platform/excel",                ["platform/base"]),
    ("platform/sign",                 ["platform/base"]),
    ("core",                          ["platform/db", "platform/ui", "platform/excel"]),
    # The engine's windows: wait windows, dialogs, the widget helpers.
    ("core/ui",                       ["core", "platform/dbui"]),
    # The report framework: the root (the report module and its
    # collaborators), then verification, the report session, printing, the
    # input mechanics and what builds on them.
    ("reports/framework",             ["core/ui", "platform/print"]),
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
    ("reports/statements/balance-positions", ["reports/statements"]),
    ("reports/statements/*",          ["reports/statements", "reports/statements/balance-positions"]),
    # Subsystems on the framework.
    ("admin",                         ["reports/framework/**"]),
    ("dispatch",                      ["reports/framework/**", "platform/sign"]),
    # The import reads the archives the dispatch writes through its layouts.
    ("import",                        ["reports/framework/**", "dispatch"]),
    ("summaries",                     ["reports/framework/**"]),
    ("dbupgrade",                     ["core"]),
    # The shell, then the program's services and the executables.
    ("shell",                         ["admin", "dbupgrade"]),
    ("app/uslugi",                    ["shell", "reports/**", "admin", "dispatch", "import", "summaries"]),
    ("app",                           ["app/uslugi"]),
    # Folders of tests that mirror no folder of src/.
    ("tests/support",                 ["core", "platform/widgets"]),
    ("tests/platform/fuzz",           ["reports/framework/**"]),
    ("tests/klawiatura",              ["app/**"]),
    ("tests/ekran",                   ["tests/klawiatura"]),
    ("tests/serwer",                  ["app/**"]),
    ("tests/platform/sign",                    ["platform/sign"]),
    # The family suite every family instantiates, on the framework's fixtures.
    ("tests/reports/framework/rodzina", ["reports/framework/**"]),
    # The types' test companion: every family's part of it, declared in one list.
    ("tests/reports/przyklady-typow", ["reports/**", "tests/reports/debt"]),
    # The two position-list families tested together over one session.
    ("tests/reports/debt",             ["reports/debt/**"]),
    # The package the dispatch writes, read back by the import.
    ("tests/import/obieg",            ["import", "dispatch"]),
    ("tests/import/wczytanie/obieg",  ["import", "dispatch"]),
    # The import wizard worked from the program's main window.
    ("tests/import/kreator",          ["tests/klawiatura", "app/**"]),
    # The road between installations: the dispatch, the import and, for the
    # road of every type the program declares, its services as it fills them.
    ("tests/import/droga",            ["import", "dispatch", "app/uslugi"]),
]

# Includes let through, as (file, include as written): tests at the top
# that live beside what they test. An entry whose include is gone fails the check: remove it.
DOPUSZCZONE = {
    # The D/W report worked end to end through the program's main window, ...
    ("tests/reports/revenue/revenue-expenditure/KoncowyTest.cpp", "../../../shell/OknoFixture.h"),
    # ... and the seed classification of the database builder is
    # read back through the report framework's dictionaries.
    ("tests/dbupgrade/KlasyfikacjaStartowaTest.cpp", "reports/framework/SlownikiKlasyfikacji.h"),
    # The plan reports' registration calls the registration of its families.
    ("src/reports/plans/RejestracjaPlanow.cpp", "reports/plans/rb/RejestracjaRB.h"),
    ("src/reports/plans/RejestracjaPlanow.cpp", "reports/plans/rb50/RejestracjaRB50.h"),
    ("src/reports/plans/RejestracjaPlanow.cpp", "reports/plans/rbzz/RejestracjaRBZZ.h"),
    ("src/reports/plans/RejestracjaPlanow.cpp", "reports/plans/rb3x/RejestracjaRb3x.h"),
    ("src/reports/plans/RejestracjaPlanow.cpp", "reports/plans/compilations/RBZestawJB.h"),
    # The statements' registration registers the openers of the balance positions.
    ("src/reports/statements/RejestracjaSprawozdanFinansowych.cpp", "reports/statements/balance-positions/fmBilMapJB.h"),
    ("src/reports/statements/RejestracjaSprawozdanFinansowych.cpp", "reports/statements/balance-positions/fmBilPozJB.h"),
    # ... and the profit and loss account and fund statement families.
    ("src/reports/statements/RejestracjaSprawozdanFinansowych.cpp", "reports/statements/profit-loss-fund/RejestracjaZSFJ.h"),
    ("src/reports/statements/RejestracjaSprawozdanFinansowych.cpp", "reports/statements/balance-sheet/InpBilJJB.h"),
    # The users' window (core's windows) is worked through its grid, ...
    ("tests/core/main/UzytkownicyTest.cpp", "platform/dbui/DataGrid.h"),
    # ... and the start of the server migration closes the program's own windows as Esc would.
    ("tests/dbupgrade/MigracjaSerweraTest.cpp", "core/ui/PokazModalnie.h"),
    # The ladder's long steps are watched in the calculation wait window.
    ("tests/dbupgrade/DrabinaTest.cpp", "core/ui/OknoCzekajObliczenia.h"),
    # The summaries across units are summed over the installation of the main window's tests.
    ("tests/summaries/porownanie/DaneZestawien.h", "../../shell/OknoFixture.h"),
}

# Folders whose every sub-folder is a layer with a row of its own.
PODZIELONE = {"reports/framework"}

# What every test may include: the test support, the database builder, the
# family suite and the types' test companion.
TESTOM_WSZEDZIE = {"tests/support", "dbupgrade", "tests/reports/framework/rodzina", "tests/reports/przyklady-typow"}

# The sources the check reads: headers, sources and the inline or template
# parts some headers keep apart.
ROZSZERZENIA = (".h", ".hh", ".hpp", ".hxx", ".h++", ".c", ".cc", ".cpp", ".cxx", ".c++",
                ".inl", ".ipp", ".tpp", ".txx", ".ixx")

# An include: "name", <name>, or anything else (a macro the check cannot follow).
WZORZEC_INCLUDE = re.compile(r'^\s*#\s*include\b\s*(.*?)\s*(?://.*|/\*.*)?$')

# Files the build makes (moc, uic, rcc) that a source includes by a quoted name.
GENEROWANE = ("moc_*", "*.moc", "ui_*.h", "qrc_*")


def wlaczenie(wiersz):
    """The include of a line: (kind, name), kind '"', '<' or 'makro'; None
    for a line that includes nothing."""
    m = WZORZEC_INCLUDE.match(re.sub(r"/\*.*?\*/", " ", wiersz))
    if not m:
        return None
    reszta = m.group(1)
    m2 = re.match(r'"([^"]+)"|<([^>]+)>', reszta)
    if m2 and m2.group(1) is not None:
        return ('"', m2.group(1))
    if m2:
        return ("<", m2.group(2))
    return ("makro", reszta)


# Files that hold no widget within the libraries that link Qt Widgets (those
# that link none are held to it from src/CMakeLists.txt): the report data
# modules, the verification engine, the sums, the subsystems' data modules
# and engines, the import's readers and buffer, the dispatch's writers. None of them includes a header of Qt Widgets, itself or through
# headers of ours. A `*` stands within one folder.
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
    "src/reports/framework/weryfikacja/PorownanieKolumn.*",
    "src/reports/framework/weryfikacja/RegulyBezSilnika.*",
    "src/reports/framework/weryfikacja/WartoscSkryptu.*",
    "src/reports/*/*/dm*",
    "src/reports/statements/balance-positions/BilanseDM.*",  # the balance engine
    "src/reports/statements/balance-positions/uPozycjeOkresu.*",
    "src/reports/statements/ModulZestawienia.*",  # the module base of the profit and loss account and the fund statement
    "src/reports/statements/PozycjeWMocy.*",
    "src/reports/statements/ZnakPozycji.*",
    "src/reports/statements/ReprezentacjaDoPrzegladu.*",
    "src/reports/plans/rb/*",  # the Rb report module, its family and collective operations
    "src/reports/framework/formularz/komorki/ModulDlugu.*",
    "src/reports/framework/formularz/SumyKomorek.*",
    "src/reports/framework/formularz/pozycje/ModulPozycji.*",
    "src/reports/framework/formularz/pozycje/SumyPozycji.*",
    # the print engine the summaries and the dispatch print through: the
    # print module's report and template lists, its template functions, the
    # spreadsheet export, the template, its data sets, the band layout and
    # the pages it lays out (the preview and the printers are apart: an
    # engine hands the prepared report to a routine its window fills, which
    # opens the preview)
    "src/reports/framework/druk/FunkcjeSzablonow.*",
    "src/reports/framework/formularz/uXlsx.*",
    "src/reports/framework/druk/SzablonyWydrukow.*",
    "src/reports/framework/druk/TRaportJB.*",
    "src/platform/print/Szablon.*",
    "src/platform/print/ZbiorDanych.*",
    "src/platform/print/SilnikWydruku.*",
    "src/platform/print/PrzygotowanyWydruk.*",
    # the data modules of the administration: units and groups, the paragraph
    # groups, the dictionary of partial reports, the classification (the
    # dispatch's, the import's and the summaries' engines are libraries of
    # their own, held to it whole)
    "src/admin/dm*",
    "src/admin/DmKlasyfb.*",
    "src/admin/DaneSesjiJB.*",
]
# ... but for these, which still do (none now; an entry whose file no longer
# includes a widget fails the check: remove it).
Z_WIDZETEM = set()
# A family builds on its group's root and the group's shared folders, never on
# another family; but for these edges, named one by one. The Rb data module
# (`rb`: the module, its collective operations and the Rb-27S/28S family) is
# the base every Rb form is made on, and the Rb-50 form's part-of-budget
# pages, tables and printout (`rb50`) are what the Rb-ZZ form is: Rb-50's
# layout for the tasks commissioned. Moving them to the group's root would
# move the Rb family and half of Rb-50 with them; an edge named here whose
# row no longer lists it fails the check.
RODZINA_NA_RODZINIE = {
    ("reports/plans/rb3x", "reports/plans/rb"),
    ("reports/plans/rb50", "reports/plans/rb"),
    ("reports/plans/rbzz", "reports/plans/rb50"),
}

# The shared folders of a family group: sub-folders of a group that hold no
# family but what its families build on.
WSPOLNE_GRUPY = {"reports/statements/balance-positions"}

# The libraries that hold no widget: none of them links Qt Widgets, itself or
# through the libraries it links (src/CMakeLists.txt), and then none of
# their files includes a header of Qt Widgets.
BIBLIOTEKI_BEZ_WIDZETOW = {"platform_base", "platform_db", "platform_ui", "platform_excel", "platform_sign", "core",
                           "dbupgrade", "dispatch", "import", "summaries"}

# The Qt modules that bring in Qt Widgets.
QT_Z_WIDZETAMI = {"Widgets", "PrintSupport"}


def naglowki_widzetow(folder=None):
    """The names of Qt Widgets' headers ("QDialog", "qdialog.h"), read from
    its include folder (given, or where a Debian-like system keeps it);
    None when there is none."""
    kandydaci = [folder] if folder else sorted(glob.glob("/usr/include/*/qt6/QtWidgets")) + ["/usr/include/qt6/QtWidgets"]
    for k in kandydaci:
        if k and os.path.isdir(k):
            return set(os.listdir(k))
    return None


def pasuje(nazwa, wzorzec):
    """Whether a file's name (relative to the tree) fits a pattern of
    BEZ_WIDZETOW: a `*` stands within one folder."""
    czesci, w = nazwa.split("/"), wzorzec.split("/")
    return len(w) == len(czesci) and all(fnmatch.fnmatchcase(c, x) for c, x in zip(czesci, w))


def bez_widzetow(nazwa, z_widzetem):
    return nazwa not in z_widzetem and any(pasuje(nazwa, w) for w in BEZ_WIDZETOW)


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


def rodzina(warstwa):
    """Whether a layer is a report family: a sub-folder of a group whose
    sub-folders the table places by an X/* row, not a shared folder."""
    return (not warstwa.startswith("tests/") and warstwa.rsplit("/", 1)[0] + "/*" in WIERSZE
            and warstwa not in WSPOLNE_GRUPY)


class Drzewo:
    """The source tree: its files, each one's layer, and where its includes lead."""

    def __init__(self, zrodla):
        self.zrodla = zrodla
        self.src = os.path.join(zrodla, "src")
        self.testy = os.path.join(zrodla, "tests")
        self.pliki = []
        for korzen in (self.src, self.testy):
            for sciezka, foldery, nazwy in os.walk(korzen):
                foldery.sort()
                self.pliki += [os.path.join(sciezka, n) for n in sorted(nazwy) if n.endswith(ROZSZERZENIA)]
        self.nasze = {n for n in os.listdir(self.src) if os.path.isdir(os.path.join(self.src, n))} \
            if os.path.isdir(self.src) else set()
        self._wlaczenia = {}

    def nazwa(self, pelna):
        return os.path.relpath(pelna, self.zrodla).replace(os.sep, "/")

    def folder_pliku(self, sciezka):
        """The folder of a file as the table names it: under src/, or a
        test's mirrored one (tests/X as X, unless tests/X has a row)."""
        rel = os.path.relpath(os.path.dirname(sciezka), self.zrodla).replace(os.sep, "/")
        if rel in ("src", "tests"):
            return ""
        if rel.startswith("src/"):
            return rel[len("src/"):]
        return rel if warstwa_folderu(rel) is not None else rel[len("tests/"):]

    def wlaczenia(self, pelna):
        """The includes of a file: (line, kind, name as written, the file of
        ours it leads to or None, what is wrong with it or None)."""
        if pelna in self._wlaczenia:
            return self._wlaczenia[pelna]
        test = self.nazwa(pelna).startswith("tests/")
        wynik = []
        with open(pelna, encoding="utf-8", errors="replace") as f:
            for nr, wiersz in enumerate(f, 1):
                w = wlaczenie(wiersz)
                if w is None:
                    continue
                rodzaj, cel = w
                if rodzaj == "makro":
                    wynik.append((nr, rodzaj, cel, None, "includes through a macro, which the layer check cannot "
                                                         "follow: include the header by its name"))
                    continue
                # As the compiler looks: a quoted name beside the file first,
                # then the include path (tests/ before src/ for the tests).
                kandydaci = [os.path.normpath(os.path.join(os.path.dirname(pelna), cel))] if rodzaj == '"' else []
                kandydaci += [os.path.join(self.testy, cel), os.path.join(self.src, cel)] if test else [os.path.join(self.src, cel)]
                trafiony = next((k for k in kandydaci if os.path.isfile(k)), None)
                problem = None
                if trafiony is None:
                    generowany = any(fnmatch.fnmatchcase(os.path.basename(cel), g) for g in GENEROWANE)
                    if rodzaj == '"' and not generowany:
                        problem = "no file of the tree: the layer check cannot place it"
                    elif rodzaj == "<" and cel.split("/")[0] in self.nasze:
                        problem = "no file of the tree: the layer check cannot place it"
                wynik.append((nr, rodzaj, cel, trafiony, problem))
        self._wlaczenia[pelna] = wynik
        return wynik


def sprawdz(zrodla, dopuszczone=DOPUSZCZONE, widzety=None, z_widzetem=None, cmake=None):
    """The includes of the source tree `zrodla` against the layers (and, given
    the names of Qt Widgets' headers, against BEZ_WIDZETOW and the
    libraries that link no Qt Widgets; given the libraries of
    src/CMakeLists.txt, the table against their links): a list of findings,
    one line each, empty when the tree keeps to them."""
    drzewo = Drzewo(zrodla)
    pliki = drzewo.pliki

    # The layers that have sources or a row, for the X/** lists.
    wszystkie = {w for w in WIERSZE if not w.endswith("/*")}
    wszystkie |= {w for w in (warstwa_folderu(drzewo.folder_pliku(p)) for p in pliki) if w}
    pamiec = {}

    def bezposrednio(warstwa):
        """The layers a layer's row names, the X/** lists spread."""
        wiersz = warstwa if warstwa in WIERSZE else warstwa.rsplit("/", 1)[0] + "/*"
        wynik = set()
        for cel in WIERSZE[wiersz]:
            if cel.endswith("/**"):
                baza = cel[:-3]
                wynik |= {w for w in wszystkie if w == baza or w.startswith(baza + "/")}
            else:
                wynik.add(cel)
        return wynik

    def dozwolone(warstwa):
        """The layers a layer may include: itself and what its row lets it
        build on, followed down."""
        if warstwa not in pamiec:
            wynik = pamiec[warstwa] = {warstwa}
            for cel in bezposrednio(warstwa):
                wynik |= dozwolone(cel)
        return pamiec[warstwa]

    bledy = []
    bez_miejsca = set()
    uzyte = set()
    for pelna in pliki:
        nazwa = drzewo.nazwa(pelna)
        test = nazwa.startswith("tests/")
        folder = drzewo.folder_pliku(pelna)
        warstwa = warstwa_folderu(folder)
        if warstwa is None:
            if folder not in bez_miejsca:
                bez_miejsca.add(folder)
                bledy.append(f"{nazwa}: its folder {os.path.dirname(nazwa)} has no place in the layer table of tools/warstwy.py")
            continue
        for nr, rodzaj, cel, trafiony, problem in drzewo.wlaczenia(pelna):
            zapis = f'"{cel}"' if rodzaj == '"' else f"<{cel}>" if rodzaj == "<" else cel
            if problem:
                bledy.append(f"{nazwa}:{nr}: includes {zapis}: {problem}")
                continue
            if trafiony is None:
                continue  # generated (moc) or not ours
            warstwa_celu = warstwa_folderu(drzewo.folder_pliku(trafiony))
            if warstwa_celu is None or warstwa_celu in dozwolone(warstwa):
                continue  # an unplaced folder is reported for its own files
            if test and (warstwa in dozwolone(warstwa_celu) or warstwa_celu in TESTOM_WSZEDZIE):
                continue
            if (nazwa, cel) in dopuszczone:
                uzyte.add((nazwa, cel))
                continue
            kierunek = "up" if warstwa in dozwolone(warstwa_celu) else "sideways"
            bledy.append(f"{nazwa}:{nr}: includes {cel}: {warstwa} may not include {warstwa_celu} ({kierunek})")

    # A family on another family.
    for warstwa in sorted(w for w in wszystkie if rodzina(w)):
        for cel in sorted(bezposrednio(warstwa)):
            if rodzina(cel) and cel != warstwa and (warstwa, cel) not in RODZINA_NA_RODZINIE:
                bledy.append(f"tools/warstwy.py: the family {warstwa} builds on the family {cel}: a family builds on "
                             f"its group's root and shared folders, never on another family")
    for warstwa, cel in sorted(RODZINA_NA_RODZINIE):
        if warstwa not in WIERSZE or cel not in WIERSZE[warstwa]:
            bledy.append(f"tools/warstwy.py: the family {warstwa} no longer builds on {cel}; remove the edge from "
                         f"RODZINA_NA_RODZINIE")

    biblioteki_bez_widzetow = set()
    if cmake is not None:
        bledy += porownaj_z_cmake(cmake, wszystkie, bezposrednio)
        biblioteki_bez_widzetow = {b for b in cmake if not widzetowa(cmake, b)}
    if widzety is not None:
        z = Z_WIDZETEM if z_widzetem is None else z_widzetem
        bledy += sprawdz_widzety(drzewo, [p for p in pliki if bez_widzetow(drzewo.nazwa(p), z)], widzety, z)
        if cmake is not None:
            bledy += sprawdz_biblioteki_bez_widzetow(drzewo, cmake, biblioteki_bez_widzetow, widzety, z)
    for plik, cel in sorted(set(dopuszczone) - uzyte):
        bledy.append(f"tools/warstwy.py: the allowed include {plik} -> {cel} is gone; remove its entry")
    return bledy


def pierwszy_widzet(drzewo, widzety):
    """A function giving the first widget header a file brings in
    ((line, "<QDialog>") or (line, "core/ui/PokazModalnie.h, which brings in
    <QDialog>")), or None."""
    pamiec = {}

    def widzet(sciezka):
        if sciezka in pamiec:
            return pamiec[sciezka]
        pamiec[sciezka] = None
        for nr, rodzaj, cel, trafiony, _ in drzewo.wlaczenia(sciezka):
            if trafiony is None:
                if rodzaj == "<" and os.path.basename(cel) in widzety:
                    pamiec[sciezka] = (nr, f"<{cel}>")
                    break
                continue
            dalej = widzet(trafiony)
            if dalej:
                pamiec[sciezka] = (nr, f"{cel}, which brings in {dalej[1].split('brings in ')[-1]}")
                break
        return pamiec[sciezka]

    return widzet


def sprawdz_widzety(drzewo, pliki, widzety, z_widzetem=None):
    """Findings of the files that include a header of Qt Widgets, themselves
    or through headers of ours, and of the entries of Z_WIDZETEM no longer
    needed."""
    widzet = pierwszy_widzet(drzewo, widzety)
    bledy = []
    for p in pliki:
        w = widzet(p)
        if w:
            bledy.append(f"{drzewo.nazwa(p)}:{w[0]}: includes {w[1]}: a data module, the verification engine "
                         f"or a sum holds no widget (BEZ_WIDZETOW)")
    for nazwa in sorted(Z_WIDZETEM if z_widzetem is None else z_widzetem):
        p = os.path.join(drzewo.zrodla, nazwa)
        if not os.path.isfile(p) or not widzet(p):
            bledy.append(f"tools/warstwy.py: {nazwa} holds no widget any more; remove its entry from Z_WIDZETEM")
    return bledy


def bierze(biblioteka, folder):
    """Whether a library with FILES takes a file (named under src/): a
    sub-folder it names holds it, or a pattern it names fits it (a `*`
    within one folder), as cmake/OrvenaModule.cmake takes them."""
    if not folder.startswith(biblioteka.katalog + "/"):
        return False
    wzgledna = folder[len(biblioteka.katalog) + 1:]
    return any(wzgledna.startswith(w.rstrip("/") + "/") or pasuje(wzgledna, w) for w in biblioteka.pliki)


def biblioteka_pliku(cmake, nazwa):
    """The library (of src/CMakeLists.txt) a file of src/ belongs to: the one
    whose FILES take it, else the one with the longest folder holding it;
    None for the executables' files."""
    if not nazwa.startswith("src/"):
        return None
    folder = nazwa[len("src/"):]
    for b, bib in cmake.items():
        if bib.pliki and bierze(bib, folder):
            return b
    najlepsza = None
    for b, bib in cmake.items():
        if (not bib.pliki and folder.startswith(bib.katalog + "/")
                and not any(folder.startswith(f"{bib.katalog}/{w}/") or folder == f"{bib.katalog}/{w}"
                            for w in bib.wylaczone)
                and (najlepsza is None or len(bib.katalog) > len(cmake[najlepsza].katalog))):
            najlepsza = b
    return najlepsza


def okna_silnika(cmake):
    """The window libraries (FILES) and the engine each shares its folder
    with: window library -> engine (None when no library takes the rest)."""
    return {b: next((s for s, x in cmake.items() if not x.pliki and x.katalog == bib.katalog), None)
            for b, bib in cmake.items() if bib.pliki}


def sprawdz_biblioteki_bez_widzetow(drzewo, cmake, bez, widzety, z_widzetem=frozenset()):
    """The libraries that link no Qt Widgets: none of their files includes a
    header of it; the libraries of BIBLIOTEKI_BEZ_WIDZETOW (and the engine
    beside each window library) link none and have the compiler refuse one."""
    widzet = pierwszy_widzet(drzewo, widzety)
    bledy = []
    for okna, silnik in sorted(okna_silnika(cmake).items()):
        if silnik is None:
            bledy.append(f"src/CMakeLists.txt: the window library {okna} takes files of {cmake[okna].katalog}, "
                         f"which no engine library holds")
        elif silnik not in BIBLIOTEKI_BEZ_WIDZETOW:
            bledy.append(f"src/CMakeLists.txt: {silnik} is the engine beside the window library {okna}: "
                         f"name it in BIBLIOTEKI_BEZ_WIDZETOW")
    straz = {b for b, bib in cmake.items() if bib.straz}
    for b in sorted(BIBLIOTEKI_BEZ_WIDZETOW):
        if b in cmake and b not in bez:
            bledy.append(f"src/CMakeLists.txt: {b} links Qt Widgets (itself or through what it links, but for "
                         f"objects only: $<LINK_ONLY:...>): it holds no widget (BIBLIOTEKI_BEZ_WIDZETOW)")
    if straz:
        for b in sorted(BIBLIOTEKI_BEZ_WIDZETOW & set(cmake) - straz):
            bledy.append(f"src/CMakeLists.txt: {b} holds no widget, but orvena_bez_widzetow does not name it: "
                         f"the compiler would let <QtWidgets/...> in")
        for b in sorted(straz - BIBLIOTEKI_BEZ_WIDZETOW):
            bledy.append(f"src/CMakeLists.txt: orvena_bez_widzetow names {b}, which BIBLIOTEKI_BEZ_WIDZETOW "
                         f"does not")
    for p in drzewo.pliki:
        nazwa = drzewo.nazwa(p)
        b = biblioteka_pliku(cmake, nazwa)
        if b not in bez:
            continue
        w = widzet(p)
        if w:
            bledy.append(f"{nazwa}:{w[0]}: includes {w[1]}: {b} links no Qt Widgets")
            continue
        # Nor a header of a library that links Qt Widgets, whatever it
        # includes (a widget declared ahead, `class QWidget;`, is one too):
        # but for those kept widget-free within such a library (BEZ_WIDZETOW).
        for nr, _, cel, trafiony, _ in drzewo.wlaczenia(p):
            if trafiony is None:
                continue
            c = biblioteka_pliku(cmake, drzewo.nazwa(trafiony))
            if c in cmake and c not in bez and not bez_widzetow(drzewo.nazwa(trafiony), z_widzetem):
                bledy.append(f"{nazwa}:{nr}: includes {cel}, a header of {c}, which links Qt Widgets: "
                             f"{b} links none")
                break
    return bledy


# The libraries of src/CMakeLists.txt
# ------------------------------------
class Biblioteka(collections.namedtuple("Biblioteka", "katalog deps qt wylaczone pliki tylko_link straz")):
    """A library of src/CMakeLists.txt: its folder, the libraries of ours it
    links, the Qt modules it links, the sub-folders it leaves out, the files
    it takes alone (FILES: a window library over its engine's folder), the
    libraries of ours it links for their objects only ($<LINK_ONLY:...>:
    their headers and what those bring, Qt Widgets among them, stay unseen),
    and whether orvena_bez_widzetow makes the compiler refuse a widget in it."""

    def __new__(cls, katalog, deps, qt, wylaczone, pliki=(), tylko_link=(), straz=False):
        return super().__new__(cls, katalog, list(deps), list(qt), list(wylaczone), list(pliki), list(tylko_link),
                               straz)


def biblioteki_cmake(tekst):
    """The libraries `orvena_module(target folder DEPS ... QT ... EXCLUDE ...
    FILES ...)` of a CMakeLists text: target -> Biblioteka."""
    tekst = re.sub(r"#[^\n]*", "", tekst)
    wywolania = re.findall(r"\borvena_module\s*\(([^)]*)\)", tekst)
    straz = {s for w in re.findall(r"\borvena_bez_widzetow\s*\(([^)]*)\)", tekst) for s in w.split()}
    surowe = {}
    for w in wywolania:
        slowa = w.split()
        if len(slowa) < 2:
            continue
        czesci, klucz = {"DEPS": [], "QT": [], "EXCLUDE": [], "FILES": []}, None
        for s in slowa[2:]:
            if s in czesci:
                klucz = s
            elif klucz:
                czesci[klucz].append(s)
        surowe[slowa[0]] = (slowa[1].rstrip("/"), czesci["DEPS"], czesci["QT"], czesci["EXCLUDE"], czesci["FILES"])
    wynik = {}
    for b, (katalog, deps, qt, wyl, pliki) in surowe.items():
        tylko = [m.group(1) for m in (re.fullmatch(r"\$<LINK_ONLY:([^>]+)>", d) for d in deps) if m]
        nasze = [d for d in (re.sub(r"^\$<LINK_ONLY:([^>]+)>$", r"\1", d) for d in deps) if d in surowe]
        wynik[b] = Biblioteka(katalog, nasze, qt, wyl, pliki, [d for d in tylko if d in surowe], b in straz)
    return wynik


def domkniecie(cmake, b):
    """The libraries a library links, itself or through the ones it links."""
    wynik, stos = set(), list(cmake[b][1])
    while stos:
        d = stos.pop()
        if d not in wynik:
            wynik.add(d)
            stos += cmake[d][1]
    return wynik


def widoczne(cmake, b):
    """The libraries whose headers a library sees: itself and what it links,
    followed down, but for what it (or one on the way) links for its objects
    only."""
    wynik, stos = set(), [b]
    while stos:
        d = stos.pop()
        if d not in wynik:
            wynik.add(d)
            stos += [x for x in cmake[d].deps if x not in cmake[d].tylko_link]
    return wynik


def widzetowa(cmake, b):
    """Whether Qt Widgets (or PrintSupport) reaches a library's compile:
    through itself or a library whose headers it sees."""
    return any(set(cmake[x].qt) & QT_Z_WIDZETAMI for x in widoczne(cmake, b))


def porownaj_z_cmake(cmake, wszystkie, bezposrednio):
    """The table against the links: the libraries a library may build on by
    the table (its folders' rows, followed down) are the libraries it links
    (followed down), no fewer and no more."""
    def biblioteka(warstwa):
        return biblioteka_pliku(cmake, f"src/{warstwa}/x")

    okna = okna_silnika(cmake)
    z_tabeli = {b: set() for b in cmake}
    for w in wszystkie:
        b = biblioteka(w)
        if b is None or w.startswith("tests/"):
            continue
        for cel in bezposrednio(w):
            c = biblioteka(cel)
            if c is not None and c != b:
                z_tabeli[b].add(c)
                # A layer's windows are its window library's: what builds on
                # the layer, and holds windows itself, builds on them too.
                if b not in BIBLIOTEKI_BEZ_WIDZETOW:
                    z_tabeli[b] |= {o for o, s in okna.items() if s == c}
    bledy = []
    tabele = {}
    for b in sorted(cmake):
        tabela, stos = set(), list(z_tabeli[b])
        while stos:
            c = stos.pop()
            if c not in tabela:
                tabela.add(c)
                stos += z_tabeli[c]
        tabele[b] = tabela
        if b in okna:
            continue
        linki = domkniecie(cmake, b)
        for c in sorted(tabela - linki):
            bledy.append(f"src/CMakeLists.txt: the layer table lets {b} build on {c}, but {b} does not link it")
        for c in sorted(linki - tabela):
            bledy.append(f"src/CMakeLists.txt: {b} links {c}, which the layer table does not let it build on")
    # A window library builds on its engine, on what the engine builds on and
    # on the windows of those; it need not link them all.
    for b, silnik in sorted(okna.items()):
        if silnik is None:
            continue
        dozwolone = {silnik} | tabele[silnik]
        dozwolone |= {o for o, s in okna.items() if s in dozwolone}
        dozwolone |= {x for d in list(dozwolone) for x in domkniecie(cmake, d)}
        for c in sorted(domkniecie(cmake, b) - dozwolone):
            bledy.append(f"src/CMakeLists.txt: {b} links {c}, which the layer table does not let {silnik}'s "
                         f"windows build on")
    return bledy


# The symbols of the built libraries
# ----------------------------------
def symbole_biblioteki(plik):
    """The symbols a static library defines and the ones it leaves undefined
    (defined by none of its own objects), read with nm."""
    import subprocess
    wyjscie = subprocess.run(["nm", "-g", "-P", plik], capture_output=True, text=True, check=True).stdout
    zdefiniowane, niezdefiniowane = set(), set()
    for wiersz in wyjscie.splitlines():
        pola = wiersz.split()
        if len(pola) < 2 or wiersz.endswith(":"):
            continue
        (niezdefiniowane if pola[1] == "U" else zdefiniowane).add(pola[0])
    return zdefiniowane, niezdefiniowane - zdefiniowane


def sprawdz_symbole(symbole, dozwolone):
    """The references of each library (library -> (defined, undefined)):
    a reference that only a library it may not build on (`dozwolone`:
    library -> the libraries it links, followed down) satisfies is a finding.
    What none of ours defines (Qt, the system) is not ours to check."""
    gdzie = {}
    for b, (zdef, _) in symbole.items():
        for s in zdef:
            gdzie.setdefault(s, set()).add(b)
    bledy = []
    for b in sorted(symbole):
        for s in sorted(symbole[b][1]):
            dawcy = gdzie.get(s)
            if dawcy and not dawcy & (dozwolone.get(b, set()) | {b}):
                bledy.append(f"lib{b}.a: refers to {odszyfruj(s)}, which only {', '.join(sorted(dawcy))} defines: "
                             f"{b} does not build on it (a routine of a higher layer, declared by hand?)")
    return bledy


def odszyfruj(symbol):
    import subprocess
    try:
        return subprocess.run(["c++filt", symbol], capture_output=True, text=True, check=True).stdout.strip() or symbol
    except (OSError, subprocess.CalledProcessError):
        return symbol


def przestarzale(zrodla, warstwy=None, bez=None):
    """The entries of the tables that name nothing of the tree: a row's folder
    (or the folder of an X/* row, X/** list) that does not exist, a pattern of
    BEZ_WIDZETOW that fits no file, a folder of TESTOM_WSZEDZIE or
    WSPOLNE_GRUPY that is gone."""
    warstwy = WARSTWY if warstwy is None else warstwy
    bez = BEZ_WIDZETOW if bez is None else bez

    def jest(folder):
        return os.path.isdir(os.path.join(zrodla, folder if folder.startswith("tests/") else "src/" + folder))

    bledy = []
    nazwane = []
    for folder, cele in warstwy:
        nazwane.append(folder[:-2] if folder.endswith("/*") else folder)
        nazwane += [c[:-3] if c.endswith("/**") else c for c in cele]
    nazwane += sorted(TESTOM_WSZEDZIE | WSPOLNE_GRUPY | PODZIELONE)
    for folder in dict.fromkeys(nazwane):
        if not jest(folder):
            bledy.append(f"tools/warstwy.py: the table names the folder {folder}, which does not exist")
    nazwy = [os.path.relpath(os.path.join(s, n), zrodla).replace(os.sep, "/")
             for s, _, ns in os.walk(os.path.join(zrodla, "src")) for n in ns]
    for w in bez:
        if not any(pasuje(n, w) for n in nazwy):
            bledy.append(f"tools/warstwy.py: the pattern {w} of BEZ_WIDZETOW fits no file")
    return bledy


def main():
    argumenty = sys.argv[1:]

    def opcja(nazwa):
        if nazwa not in argumenty:
            return None
        i = argumenty.index(nazwa)
        wartosc = argumenty[i + 1] if i + 1 < len(argumenty) else None
        del argumenty[i:i + 2]
        return wartosc

    folder_widzetow = opcja("--qt-widgets")
    folder_bibliotek = opcja("--symbole")
    zrodla = os.path.abspath(argumenty[0] if argumenty else os.path.join(os.path.dirname(__file__), ".."))
    with open(os.path.join(zrodla, "src", "CMakeLists.txt"), encoding="utf-8") as f:
        cmake = biblioteki_cmake(f.read())
    if folder_bibliotek:
        # After the build: the references of the libraries against what they link.
        symbole = {}
        for b in cmake:
            plik = os.path.join(folder_bibliotek, f"lib{b}.a")
            if os.path.isfile(plik):
                symbole[b] = symbole_biblioteki(plik)
        if not symbole:
            print(f"no library of ours in {folder_bibliotek}")
            return 1
        bledy = sprawdz_symbole(symbole, {b: domkniecie(cmake, b) for b in cmake})
    else:
        widzety = naglowki_widzetow(folder_widzetow)
        if widzety is None:
            print("Qt Widgets' headers not found: the files that hold no widget are not checked")
        bledy = przestarzale(zrodla) + sprawdz(zrodla, widzety=widzety, cmake=cmake)
    for b in bledy:
        print(b)
    if bledy:
        print(f"{len(bledy)} finding(s) against the layers (the table: tools/warstwy.py, docs/architecture.md)")
        return 1
    return 0


WIERSZE = dict(WARSTWY)

if __name__ == "__main__":
    sys.exit(main())
