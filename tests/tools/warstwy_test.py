#!/usr/bin/env python3
"""The layer check (tools/warstwy.py) on small source trees made for each case."""
import importlib.util
import json
import os
import shlex
import sys
import shutil
import subprocess
import tempfile
import unittest
from unittest import mock

_sciezka = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "warstwy.py")
_spec = importlib.util.spec_from_file_location("warstwy", _sciezka)
warstwy = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(warstwy)
_DRZEWO = os.path.normpath(os.path.join(os.path.dirname(_sciezka), ".."))


def cmake_programu(zmiany=()):
    """The libraries of the program's src/CMakeLists.txt, with text
    replacements (old, new) made first."""
    with open(os.path.join(_DRZEWO, "src", "CMakeLists.txt"), encoding="utf-8") as f:
        tekst = f.read()
    for stare, nowe in zmiany:
        assert stare in tekst, stare
        tekst = tekst.replace(stare, nowe)
    return warstwy.biblioteki_cmake(tekst)


def zapisz(zrodla, pliki):
    """Writes `pliki` (path -> list of included names, `<X>` for a Qt header,
    a line starting with `#` or `//` or ending with `;` as it stands) under `zrodla`."""
    for plik, wlaczane in pliki.items():
        pelna = os.path.join(zrodla, plik)
        os.makedirs(os.path.dirname(pelna), exist_ok=True)
        with open(pelna, "w", encoding="utf-8") as f:
            f.write("#pragma once\n")
            for w in wlaczane:
                if w.startswith(("#", "//")) or w.endswith(";"):
                    f.write(w + "\n")
                else:
                    f.write(f"#include {w}\n" if w.startswith("<") else f'#include "{w}"\n')


def sprawdz(pliki, dopuszczone=(), z_widzetem=(), cmake=None):
    """Writes `pliki` and checks the tree, QDialog and QProgressBar standing
    for Qt Widgets (given a CMakeLists text, against its libraries too)."""
    with tempfile.TemporaryDirectory() as zrodla:
        zapisz(zrodla, pliki)
        return warstwy.sprawdz(zrodla, set(dopuszczone), widzety={"QDialog", "QProgressBar", "qdialog.h"},
                               z_widzetem=set(z_widzetem),
                               cmake=None if cmake is None else warstwy.biblioteki_cmake(cmake))


def sprawdz_z_cmake(pliki, cmake):
    """Writes `pliki` and checks the tree against the libraries `cmake`."""
    with tempfile.TemporaryDirectory() as zrodla:
        zapisz(zrodla, pliki)
        return warstwy.sprawdz(zrodla, set(), widzety={"QDialog", "QProgressBar", "qdialog.h"}, cmake=cmake)


# What the cases include, beside the including file.
FW = "src/reports/framework/"
NAGLOWKI = {
    FW + "dmSprawJB.h": [],
    FW + "sesja/uRTUtilsJB.h": [],
    FW + "weryfikacja/bladDMJB.h": [],
    FW + "druk/dmDrukJB.h": [],
    FW + "formularz/InpJB.h": [],
    "src/reports/revenue/FormularzKlasyfikacji.h": [],
    "src/reports/revenue/revenue-expenditure/dmSprawJB_DW.h": [],
    "src/reports/debt/liabilities/PolaZN.h": [],
    "src/core/StanSesji.h": [],
    "src/platform/db/Database.h": [],
    "src/shell/MainForm.h": [],
    "src/admin/Param.h": [],
    "src/dbupgrade/BudowaBazy.h": [],
    "tests/support/TestDb.h": [],
    "tests/reports/revenue/revenue-expenditure/SesjaDW.h": [],
}


class Warstwy(unittest.TestCase):
    def oczekuj(self, bledy, oczekiwany, poczatek=None):
        """No finding when `oczekiwany` is None; else exactly one, holding it
        (and beginning with `poczatek` when given)."""
        if oczekiwany is None:
            self.assertEqual(bledy, [])
            return
        self.assertEqual(len(bledy), 1, bledy)
        if poczatek is not None:
            self.assertTrue(bledy[0].startswith(poczatek), bledy[0])
        self.assertIn(oczekiwany, bledy[0])

    def test_kierunki(self):
        # (including file, included name, what the check says: None = nothing,
        # else a text its one finding holds)
        przypadki = [
            # down the framework's folders
            (FW + "sesja/uRTUtilsJB.cpp", "reports/framework/weryfikacja/bladDMJB.h", None),
            (FW + "druk/dmDrukJB.cpp", "reports/framework/sesja/uRTUtilsJB.h", None),
            (FW + "formularz/InpJB.cpp", "reports/framework/druk/dmDrukJB.h", None),
            (FW + "weryfikacja/bladDMJB.cpp", "reports/framework/dmSprawJB.h", None),
            (FW + "dmSprawJB.cpp", "core/StanSesji.h", None),
            (FW + "dmSprawJB.cpp", "platform/db/Database.h", None),
            # up them
            (FW + "dmSprawJB.cpp", "reports/framework/sesja/uRTUtilsJB.h", "(up)"),
            (FW + "weryfikacja/bladDMJB.cpp", "reports/framework/sesja/uRTUtilsJB.h", "(up)"),
            (FW + "weryfikacja/bladDMJB.cpp", "reports/framework/druk/dmDrukJB.h", "(up)"),
            (FW + "sesja/uRTUtilsJB.cpp", "reports/framework/formularz/InpJB.h", "(up)"),
            # a family on its group's root and the framework; not on another family
            ("src/reports/revenue/non-expiring/InpNWSJB.h", "reports/revenue/FormularzKlasyfikacji.h", None),
            ("src/reports/revenue/non-expiring/InpNWSJB.h", "reports/framework/formularz/InpJB.h", None),
            ("src/reports/revenue/non-expiring/dmNWS.cpp", "reports/revenue/revenue-expenditure/dmSprawJB_DW.h",
             "reports/revenue/non-expiring may not include reports/revenue/revenue-expenditure (sideways)"),
            ("src/reports/debt/debt-by-title/PolaPRB.cpp", "reports/revenue/FormularzKlasyfikacji.h", "(sideways)"),
            ("src/reports/revenue/FormularzKlasyfikacji.cpp", "reports/revenue/revenue-expenditure/dmSprawJB_DW.h", "(up)"),
            ("src/reports/plans/rb30/dm.cpp", "reports/debt/liabilities/PolaZN.h", "(sideways)"),
            # the libraries
            ("src/core/Main.cpp", "shell/MainForm.h", "core may not include shell (up)"),
            ("src/dbupgrade/Naprawy.cpp", "core/StanSesji.h", None),
            ("src/dbupgrade/Naprawy.cpp", "reports/framework/dmSprawJB.h", "(sideways)"),
            ("src/admin/Param.cpp", "reports/framework/druk/dmDrukJB.h", None),
            ("src/admin/Param.cpp", "reports/revenue/FormularzKlasyfikacji.h", "(sideways)"),
            ("src/dispatch/Wysylka.cpp", "admin/Param.h", "(sideways)"),
            ("src/shell/MainForm.cpp", "admin/Param.h", None),
            ("src/shell/MainForm.cpp", "dbupgrade/BudowaBazy.h", None),
            ("src/shell/MainForm.cpp", "reports/revenue/FormularzKlasyfikacji.h", "(sideways)"),
            ("src/app/uslugi/Uslugi.cpp", "reports/revenue/revenue-expenditure/dmSprawJB_DW.h", None),
            ("src/app/main.cpp", "shell/MainForm.h", None),
            ("src/platform/db/Database.cpp", "core/StanSesji.h", "(up)"),
            # beside the file, as the compiler finds it
            (FW + "dmSprawJB.cpp", "sesja/uRTUtilsJB.h", "(up)"),
            ("src/reports/revenue/non-expiring/dm.cpp", "../revenue-expenditure/dmSprawJB_DW.h", "(sideways)"),
            # generated or another's headers are not ours
            (FW + "dmSprawJB.cpp", "moc_dmSprawJB.cpp", None),
            # tests: down and up, never sideways; the support and the builder everywhere
            ("tests/core/main/UzytkownicyTest.cpp", "shell/MainForm.h", None),
            ("tests/reports/framework/weryfikacja/ListaTest.cpp", "reports/framework/druk/dmDrukJB.h", None),
            ("tests/reports/framework/BazaTestowa.cpp", "dbupgrade/BudowaBazy.h", None),
            ("tests/platform/db/StorageTest.cpp", "support/TestDb.h", None),
            ("tests/reports/revenue/non-expiring/SesjaNWS.cpp", "reports/revenue/revenue-expenditure/SesjaDW.h",
             "(sideways)"),
            ("tests/reports/revenue/non-expiring/SesjaNWS.cpp", "reports/revenue/revenue-expenditure/dmSprawJB_DW.h",
             "(sideways)"),
        ]
        for plik, wlaczany, oczekiwany in przypadki:
            with self.subTest(plik=plik, wlaczany=wlaczany):
                bledy = sprawdz({**NAGLOWKI, plik: [wlaczany]})
                self.oczekuj(bledy, oczekiwany, plik + ":2: includes " + wlaczany)

    def test_folder_bez_miejsca(self):
        # A new folder of the framework or a new library must be placed in the table, once per folder.
        for plik in (FW + "nowy/A.cpp", "src/nowa/A.cpp", "tests/nowe/ATest.cpp"):
            with self.subTest(plik=plik):
                drugi = os.path.join(os.path.dirname(plik), "B.h")
                bledy = sprawdz({**NAGLOWKI, plik: ["reports/framework/dmSprawJB.h"], drugi: []})
                self.assertEqual(len(bledy), 1, bledy)
                self.assertIn("has no place in the layer table", bledy[0])

    def test_dopuszczone(self):
        plik, wlaczany = "src/reports/revenue/FormularzKlasyfikacji.cpp", "reports/revenue/revenue-expenditure/dmSprawJB_DW.h"
        # An allowed include passes ...
        self.assertEqual(sprawdz({**NAGLOWKI, plik: [wlaczany]}, {(plik, wlaczany)}), [])
        # ... and an entry whose include is gone is a finding, so the list only shrinks.
        bledy = sprawdz(NAGLOWKI, {(plik, wlaczany)})
        self.assertEqual(len(bledy), 1, bledy)
        self.assertIn("is gone; remove its entry", bledy[0])


    def test_widzety(self):
        okno = FW + "weryfikacja/TFrmBledyJB.h"
        drzewa = {**NAGLOWKI, okno: ["<QDialog>"], "src/core/PleaseWait.h": ["<QtWidgets/QProgressBar>"]}
        # (file, what it includes, what its one finding holds; None = nothing)
        przypadki = [
            (FW + "weryfikacja/bladDMJB.cpp", ["<QProgressBar>"], ":2: includes <QProgressBar>"),
            (FW + "weryfikacja/bladDMJB.cpp", ["<qdialog.h>"], ":2: includes <qdialog.h>"),
            (FW + "weryfikacja/bladDMJB.cpp", ["<QString>", "<QPointer>"], None),
            (FW + "SumyGrupowe.cpp", ["core/StanSesji.h", "core/PleaseWait.h"],
             ":3: includes core/PleaseWait.h, which brings in <QtWidgets/QProgressBar>"),
            (FW + "druk/dmDrukJB.cpp", ["reports/framework/weryfikacja/TFrmBledyJB.h"], "which brings in <QDialog>"),
            ("src/reports/revenue/tax-income/dmSprawJB_PU.h", ["<QDialog>"], "holds no widget"),
            # the administration's data modules, the rules worked out in C++,
            # the print engine the subsystems' engines print through
            ("src/admin/dmWykazJB.cpp", ["<QDialog>"], "holds no widget"),
            (FW + "weryfikacja/RegulyBezSilnika.cpp", ["<QDialog>"], "holds no widget"),
            ("src/platform/print/ZbiorDanych.h", ["<QDialog>"], "holds no widget"),
            # Windows and forms may, the preview's routines too.
            (FW + "druk/DrukujRaport.h", ["<QDialog>"], None),
            (FW + "weryfikacja/InpBledyJB.cpp", ["reports/framework/weryfikacja/TFrmBledyJB.h"], None),
            (FW + "formularz/InpJB.cpp", ["<QDialog>"], None),
            ("src/reports/revenue/tax-income/InpP2JB.cpp", ["<QDialog>"], None),
            (FW + "druk/DrukujRaport.cpp", ["<QDialog>"], None),
        ]
        for plik, wlaczane, oczekiwany in przypadki:
            with self.subTest(plik=plik, wlaczane=wlaczane):
                bledy = sprawdz({**drzewa, plik: wlaczane})
                self.oczekuj(bledy, oczekiwany, plik + ":")

    def test_widzety_dopuszczone(self):
        plik = "src/reports/revenue/supplementary/dmSprawJB_UNZ.cpp"
        # A module let keep its window passes ...
        self.assertEqual(sprawdz({**NAGLOWKI, plik: ["<QDialog>"]}, z_widzetem={plik}), [])
        # ... and once it holds none, its entry is a finding.
        bledy = sprawdz({**NAGLOWKI, plik: ["<QString>"]}, z_widzetem={plik})
        self.assertEqual(len(bledy), 1, bledy)
        self.assertIn("remove its entry from Z_WIDZETEM", bledy[0])

    def test_kazde_wlaczenie(self):
        # Every way a file of ours is brought in, in every kind of source:
        # (including file, its lines, what its one finding holds; None = nothing)
        przypadki = [
            ("src/core/Main.cpp", ["<shell/MainForm.h>"], "core may not include shell (up)"),
            ("src/core/Main.cpp", ["#  include   <shell/MainForm.h>"], "(up)"),
            ("src/core/Main.cpp", ['#include "shell/MainForm.h" // the window'], "(up)"),
            ("src/core/Main.cpp", ["#include/*x*/<shell/MainForm.h>"], "(up)"),
            ("src/reports/framework/dmSprawJB.cpp", ["<reports/framework/sesja/uRTUtilsJB.h>"], "(up)"),
            ("src/core/Main.inl", ["shell/MainForm.h"], "(up)"),
            ("src/core/Main.hpp", ["shell/MainForm.h"], "(up)"),
            ("src/core/Main.hh", ["shell/MainForm.h"], "(up)"),
            ("src/core/Main.cc", ["shell/MainForm.h"], "(up)"),
            ("src/core/Main.cxx", ["shell/MainForm.h"], "(up)"),
            ("src/core/Main.ipp", ["shell/MainForm.h"], "(up)"),
            ("src/core/Main.tpp", ["shell/MainForm.h"], "(up)"),
            ("tests/reports/revenue/non-expiring/SesjaNWS.inl", ["reports/revenue/revenue-expenditure/SesjaDW.h"],
             "(sideways)"),
            # what the check cannot place fails rather than passes
            ("src/core/Main.cpp", ['#define OKNO "shell/MainForm.h"', "#include OKNO"], "through a macro"),
            ("src/core/Main.cpp", ["#include QT_STRINGIFY(shell/MainForm.h)"], "through a macro"),
            ("src/core/Main.cpp", ["core/Brak.h"], "no file of the tree"),
            ("src/core/Main.cpp", ["<core/Brak.h>"], "no file of the tree"),
            # Qt's and the system's headers, and the build's own files, are not ours
            ("src/core/Main.cpp", ["<QString>", "<sqlite3.h>", "<zip.h>"], None),
            ("src/core/Main.cpp", ["moc_Main.cpp", "Main.moc", "ui_Main.h", "qrc_pomoc.cpp"], None),
            ("src/core/Main.cpp", ["#include_next <limits.h>", "// #include \"shell/MainForm.h\""], None),
            ("src/core/Main.inl", ["<core/StanSesji.h>"], None),
        ]
        for plik, wiersze, oczekiwany in przypadki:
            with self.subTest(plik=plik, wiersze=wiersze):
                bledy = sprawdz({**NAGLOWKI, plik: wiersze})
                self.oczekuj(bledy, oczekiwany, plik + ":")

    def test_rodzina_na_rodzinie(self):
        plany = {**NAGLOWKI, "src/reports/plans/rb/dm.h": [], "src/reports/plans/rb50/Tabele.h": [],
                 "src/reports/plans/rbzz/Inp.cpp": ["reports/plans/rb50/Tabele.h"],
                 "src/reports/plans/rb3x/Inp.cpp": ["reports/plans/rb/dm.h"]}
        rz = "reports/revenue/revenue-expenditure"
        # (rows put in the table, edges named, what the one finding holds; None = nothing)
        przypadki = [
            ({}, warstwy.RODZINA_NA_RODZINIE, None),
            ({"reports/revenue/non-expiring": ["reports/revenue", rz]}, warstwy.RODZINA_NA_RODZINIE,
             f"the family reports/revenue/non-expiring builds on the family {rz}"),
            ({"reports/revenue/non-expiring": ["reports/revenue/**"]}, warstwy.RODZINA_NA_RODZINIE,
             f"builds on the family {rz}"),
            ({"reports/plans/rbzz": ["reports/plans/rb50", "reports/plans/rb3x"]}, warstwy.RODZINA_NA_RODZINIE,
             "the family reports/plans/rbzz builds on the family reports/plans/rb3x"),
            # the shared folder of the statements is no family
            ({"reports/statements/balance-sheet": ["reports/statements", "reports/statements/balance-positions"]},
             warstwy.RODZINA_NA_RODZINIE, None),
            # a named edge is needed ...
            ({}, warstwy.RODZINA_NA_RODZINIE - {("reports/plans/rbzz", "reports/plans/rb50")},
             "the family reports/plans/rbzz builds on the family reports/plans/rb50"),
            # ... and one no row uses is a finding
            ({}, warstwy.RODZINA_NA_RODZINIE | {("reports/plans/rb3x", "reports/plans/rb50")},
             "reports/plans/rb3x no longer builds on reports/plans/rb50"),
        ]
        for wiersze, krawedzie, oczekiwany in przypadki:
            with self.subTest(wiersze=wiersze, krawedzie=krawedzie - warstwy.RODZINA_NA_RODZINIE):
                with mock.patch.dict(warstwy.WIERSZE, wiersze), \
                        mock.patch.object(warstwy, "RODZINA_NA_RODZINIE", krawedzie):
                    bledy = [b for b in sprawdz(plany) if "(up)" not in b and "(sideways)" not in b]
                self.oczekuj(bledy, oczekiwany)

    def test_przestarzale(self):
        drzewo = {"src/core/A.h": [], "src/reports/debt/liabilities/dmZN.h": [], "tests/support/T.h": [],
                  "src/reports/statements/balance-positions/B.h": [], "src/reports/framework/F.h": [],
                  "src/dbupgrade/D.h": [], "tests/reports/framework/rodzina/R.h": [],
                  "tests/reports/przyklady-typow/P.h": []}
        # (rows, BEZ_WIDZETOW, what the one finding holds; None = nothing)
        przypadki = [
            ([("core", []), ("reports/debt/*", ["reports/framework/**"]), ("tests/support", ["core"])],
             ["src/reports/*/*/dm*", "src/core/*"], None),
            ([("reports/debt/formularz", ["reports/debt"])], [], "names the folder reports/debt/formularz"),
            ([("reports/revenue/*", ["reports/revenue"])], [], "names the folder reports/revenue,"),
            ([("core", ["platform/**"])], [], "names the folder platform,"),
            ([("tests/ekran", ["core"])], [], "names the folder tests/ekran,"),
            ([], ["src/reports/debt/formularz/ModulDlugu.*"], "the pattern src/reports/debt/formularz/ModulDlugu.*"),
            ([], ["src/core/*.cpp"], "the pattern src/core/*.cpp of BEZ_WIDZETOW fits no file"),
        ]
        with tempfile.TemporaryDirectory() as zrodla:
            zapisz(zrodla, drzewo)
            for wiersze, bez, oczekiwany in przypadki:
                with self.subTest(wiersze=wiersze, bez=bez):
                    bledy = warstwy.przestarzale(zrodla, wiersze, bez)
                    self.oczekuj(bledy, oczekiwany)
            # The script's own tables name the tree as it is.
            self.assertEqual(warstwy.przestarzale(os.path.join(os.path.dirname(_sciezka), "..")), [])

    def test_cmake(self):
        # A tree of four libraries and the table's rows for them.
        drzewo = {"src/platform/base/Errors.h": [], "src/platform/db/Database.h": ["platform/base/Errors.h"],
                  "src/platform/ui/Okno.h": ["<QDialog>"], "src/core/StanSesji.h": ["platform/db/Database.h"],
                  "src/core/ui/PleaseWait.h": ["<QProgressBar>"], "src/shell/MainForm.h": []}
        wiersze = {"platform/base": [], "platform/db": ["platform/base"], "platform/ui": ["platform/base"],
                   "core": ["platform/db"], "core/ui": ["core", "platform/ui"], "shell": ["core/ui"]}
        linki = {
            "platform_base": "platform/base QT Core",
            "platform_db": "platform/db DEPS platform_base SQLite::SQLite3 ${FB} QT Core Sql",
            "platform_ui": "platform/ui DEPS platform_base QT Core Gui Widgets",
            "core": "core DEPS platform_db QT Core Sql EXCLUDE ui",
            "core_ui": "core/ui DEPS core platform_ui QT Widgets",
            "shell": "shell DEPS core_ui",
        }

        def tekst(linki):
            return "# the libraries\n" + "".join(f"orvena_module({b}\n    {x})  # {b}\n" for b, x in linki.items())

        # (what the case changes: files, links; what its findings hold, one text each)
        przypadki = [
            ({}, {}, []),
            ({}, {"core": "core DEPS platform_db platform_ui QT Core Sql EXCLUDE ui"},
             ["core links platform_ui, which the layer table does not let it build on"]),
            ({}, {"shell": "shell DEPS core"}, ["the layer table lets shell build on core_ui, but shell does not link it",
                                                "the layer table lets shell build on platform_ui, but"]),
            # a library that links no Qt Widgets holds no widget, itself or through a header of ours
            ({"src/core/Okres.cpp": ["<QDialog>"]}, {}, ["src/core/Okres.cpp:2: includes <QDialog>: core links no Qt Widgets"]),
            ({"src/core/Okres.cpp": ["<core/ui/PleaseWait.h>"]}, {},
             ["core may not include core/ui (up)", "which brings in <QProgressBar>: core links no Qt Widgets"]),
            ({"src/platform/db/Siatka.cpp": ["platform/ui/Okno.h"]}, {},
             ["platform/db may not include platform/ui", "which brings in <QDialog>: platform_db links no Qt Widgets"]),
            ({"src/core/ui/Okno.cpp": ["<QDialog>"], "src/shell/Okno.cpp": ["core/ui/PleaseWait.h"]}, {}, []),
            # ... and the libraries named to hold none link none
            ({}, {"platform_db": "platform/db DEPS platform_base QT Core Sql Widgets"}, ["platform_db links Qt Widgets"]),
            ({}, {"platform_db": "platform/db DEPS platform_base QT Core Sql PrintSupport"}, ["platform_db links Qt Widgets"]),
        ]
        for pliki, zmiany, oczekiwane in przypadki:
            with self.subTest(pliki=pliki, zmiany=zmiany):
                with mock.patch.object(warstwy, "WIERSZE", wiersze), mock.patch.object(warstwy, "PODZIELONE", set()), \
                        mock.patch.object(warstwy, "RODZINA_NA_RODZINIE", set()), \
                        mock.patch.object(warstwy, "BIBLIOTEKI_BEZ_WIDZETOW", {"platform_base", "platform_db"}):
                    bledy = sprawdz({**drzewo, **pliki}, cmake=tekst({**linki, **zmiany}))
                self.assertEqual(len(bledy), len(oczekiwane), bledy)
                for blad, oczekiwany in zip(bledy, oczekiwane):
                    self.assertIn(oczekiwany, blad)

    def test_silniki_programu(self):
        # The engines and window libraries of the program's own build, on a
        # small tree: (file, its lines, what its one finding holds; None = nothing)
        drzewo = {**NAGLOWKI, FW + "weryfikacja/TFrmBledyJB.h": ["<QDialog>"],
                  "src/platform/widgets/ActiveWindow.h": ["class QWidget;"], "src/core/ui/PokazModalnie.h": [],
                  "src/dispatch/fmPodpisPIN.h": [], "src/platform/print/ZbiorDanych.h": [],
                  FW + "druk/DrukujRaport.h": [], FW + "druk/TRaportJB.h": []}
        przypadki = [
            # a widget in the engines' files, by any of its names
            ("src/import/archiwum/TdtmUnArchJB.cpp", ["<QDialog>"], ":2: includes <QDialog>: import links no Qt Widgets"),
            ("src/import/bufor/BuforImportu.cpp", ["<QtWidgets/QProgressBar>"], "import links no Qt Widgets"),
            ("src/import/xml/CzytnikZ.cpp", ["reports/framework/weryfikacja/TFrmBledyJB.h"], "which brings in <QDialog>: import"),
            ("src/summaries/sumy-grupowe/SumyGrupSpr.cpp", ["<QDialog>"], "summaries links no Qt Widgets"),
            ("src/dispatch/ArchiwumEksportu.cpp", ["<QDialog>"], "dispatch links no Qt Widgets"),
            ("src/dispatch/PodpisSprawozdania.cpp", ["<QDialog>"], "dispatch links no Qt Widgets"),
            # ... in a new file of a new folder, whatever it is called
            ("src/import/nowy/Czytnik.cpp", ["<QDialog>"], "src/import/nowy/Czytnik.cpp:2: includes <QDialog>: import"),
            ("src/dispatch/nowa/fmOkno.cpp", ["<QDialog>"], "dispatch links no Qt Widgets"),
            ("src/summaries/nowe/Zestawienie.h", ["<QProgressBar>"], "summaries links no Qt Widgets"),
            # a header of a library that links Qt Widgets, with no Qt include
            ("src/import/nowy/Czytnik.cpp", ["platform/widgets/ActiveWindow.h"],
             "includes platform/widgets/ActiveWindow.h, a header of platform_widgets, which links Qt Widgets: import"),
            ("src/summaries/nowe/Zestawienie.cpp", ["core/ui/PokazModalnie.h"], "a header of core_ui"),
            ("src/dispatch/WyborDoPodpisu.cpp", ["dispatch/fmPodpisPIN.h"], "a header of dispatch_ui"),
            # a preview opened from an engine: its windows open it
            ("src/import/nowy/Podglad.cpp", ["reports/framework/druk/DrukujRaport.h"],
             "includes reports/framework/druk/DrukujRaport.h, a header of reports_framework, which links Qt Widgets: "
             "import links none"),
            ("src/summaries/grupy-paragrafow/dmGrPZestaw.cpp", ["reports/framework/druk/DrukujRaport.h"],
             "summaries links none"),
            ("src/dispatch/dmDrukWys.cpp", ["reports/framework/druk/DrukujRaport.h"], "dispatch links none"),
            # ... but for what is kept widget-free in them
            ("src/import/nowy/Czytnik.cpp", ["reports/framework/dmSprawJB.h"], None),
            ("src/summaries/nowe/Zestawienie.cpp", ["platform/print/ZbiorDanych.h"], None),
            ("src/summaries/grupy-paragrafow/dmGrPZestaw.cpp", ["reports/framework/druk/TRaportJB.h"], None),
            # The windows may.
            ("src/import/kreator/DyskWizJB.cpp", ["<QDialog>"], None),
            ("src/import/dopasowanie/TfrmWybierzJB.cpp", ["<QDialog>"], None),
            ("src/import/RejestracjaImportu.cpp", ["platform/widgets/ActiveWindow.h"], None),
            ("src/dispatch/fmPodpisPIN.cpp", ["<QDialog>"], None),
            ("src/summaries/sumy-grupowe/fmGrupySpr.cpp", ["<QDialog>"], None),
            ("src/summaries/grupy-paragrafow/fmGrPZestaw.cpp", ["reports/framework/druk/DrukujRaport.h"], None),
        ]
        cmake = cmake_programu()
        for plik, wiersze, oczekiwany in przypadki:
            with self.subTest(plik=plik, wiersze=wiersze):
                bledy = sprawdz_z_cmake({**drzewo, plik: wiersze}, cmake)
                self.oczekuj(bledy, oczekiwany)

    def test_silniki_w_cmake(self):
        # The program's build changed: (text replaced, libraries let hold
        # widgets, what the findings hold, one text each)
        przypadki = [
            ([], set(), []),
            # the framework's headers, and Qt Widgets with them, seen by an engine
            ([("DEPS core platform_sign $<LINK_ONLY:reports_framework>", "DEPS core platform_sign reports_framework")],
             set(), ["dispatch links Qt Widgets", "import links Qt Widgets"]),
            ([("QT Core Sql Gui Xml)\n# The mail", "QT Core Sql Gui Xml Widgets)\n# The mail")], set(),
             ["dispatch links Qt Widgets", "import links Qt Widgets"]),
            # the compiler not told
            ([("dbupgrade\n                    dispatch import summaries)", "dbupgrade\n                    dispatch summaries)")],
             set(), ["import holds no widget, but orvena_bez_widzetow does not name it"]),
            # an engine beside a window library not held to it
            ([], {"summaries"}, ["summaries is the engine beside the window library summaries_ui",
                                 "orvena_bez_widzetow names summaries, which BIBLIOTEKI_BEZ_WIDZETOW does not"]),
            # an engine on windows
            ([("DEPS core dispatch $<LINK_ONLY:reports_framework>", "DEPS core dispatch dispatch_ui $<LINK_ONLY:reports_framework>")],
             set(), ["import links dispatch_ui, which the layer table does not let it build on",
                     "import links Qt Widgets"]),
        ]
        for zmiany, z_widzetami, oczekiwane in przypadki:
            with self.subTest(zmiany=zmiany, z_widzetami=z_widzetami):
                with mock.patch.object(warstwy, "BIBLIOTEKI_BEZ_WIDZETOW", warstwy.BIBLIOTEKI_BEZ_WIDZETOW - z_widzetami):
                    bledy = sprawdz_z_cmake(NAGLOWKI, cmake_programu(zmiany))
                self.assertEqual(len(bledy), len(oczekiwane), bledy)
                for blad, oczekiwany in zip(sorted(bledy), sorted(oczekiwane)):
                    self.assertIn(oczekiwany, blad)

    def test_podrzucone_w_kopii_drzewa(self):
        # A copy of the program's sources with a widget planted in every file
        # of the engines beside window libraries, in new files of new folders
        # of theirs, through a header of platform/widgets that includes no
        # Qt header, and a preview opened from a new file of the import's
        # engine through the program's own header: the check names every place.
        with tempfile.TemporaryDirectory() as kopia:
            for korzen in ("src", "tests"):
                shutil.copytree(os.path.join(_DRZEWO, korzen), os.path.join(kopia, korzen),
                                ignore=lambda folder, nazwy: [n for n in nazwy if not os.path.isdir(os.path.join(folder, n))
                                                              and not n.endswith(warstwy.ROZSZERZENIA + ("CMakeLists.txt",))])
            with open(os.path.join(kopia, "src", "CMakeLists.txt"), encoding="utf-8") as f:
                cmake = warstwy.biblioteki_cmake(f.read())
            silniki = {s for s in warstwy.okna_silnika(cmake).values()}
            self.assertEqual(silniki, {"dispatch", "import", "summaries"})
            miejsca = []
            for sciezka, _, nazwy in os.walk(os.path.join(kopia, "src")):
                for n in nazwy:
                    nazwa = os.path.relpath(os.path.join(sciezka, n), kopia).replace(os.sep, "/")
                    if n.endswith(warstwy.ROZSZERZENIA) and warstwy.biblioteka_pliku(cmake, nazwa) in silniki:
                        with open(os.path.join(sciezka, n), "a", encoding="utf-8") as f:
                            f.write("\n#include <QtWidgets/QDialog>\n")
                        miejsca.append(nazwa)
            nowe = {"src/import/nowy/Czytnik.cpp": ["<QDialog>"], "src/dispatch/nowa/Wysylka.h": ["<QWidget>"],
                    "src/summaries/nowe/fmZestawienie.cpp": ["<QDialog>"],
                    "src/platform/widgets/BezQt.h": ["class QWidget;", "QWidget *okno();"],
                    "src/import/nowy/Okno.cpp": ["platform/widgets/BezQt.h"],
                    "src/import/nowy/PodgladPaczki.cpp": [
                        "reports/framework/druk/DrukujRaport.h", "reports/framework/druk/TRaportJB.h",
                        "auto pokaz = [](TRaportJB &r) { return ZDutils::DrukujRaport(r, 2, 1, false); };"]}
            zapisz(kopia, nowe)
            miejsca += [p for p in nowe if not p.startswith("src/platform/")]
            bledy = warstwy.sprawdz(kopia, widzety={"QDialog", "QWidget", "QProgressBar"}, cmake=cmake)
        nazwane = {b.split(":", 1)[0] for b in bledy}
        self.assertEqual(sorted(set(miejsca) - nazwane), [])
        self.assertTrue(any(b.startswith("src/import/nowy/PodgladPaczki.cpp:") and "DrukujRaport.h" in b for b in bledy),
                        bledy)
        self.assertGreater(len(miejsca), 60)
        print(f"\nthe layer check refused a widget in {len(set(miejsca) & nazwane)} of {len(miejsca)} planted places",
              file=sys.stderr)

    @unittest.skipUnless(os.path.isfile(os.path.join(os.environ.get("ORVENA_BUILD", os.path.join(_DRZEWO, "build")),
                                                     "compile_commands.json")), "no build")
    def test_kompilator_silnika(self):
        # The compiler, as the build calls it for each engine, refuses a
        # widget by either name: Qt Widgets' own folder is not on its path, and
        # through Qt's common folder the engine's guard stops it, saying why.
        with open(os.path.join(os.environ.get("ORVENA_BUILD", os.path.join(_DRZEWO, "build")), "compile_commands.json"),
                  encoding="utf-8") as f:
            polecenia = json.load(f)
        with tempfile.TemporaryDirectory() as folder:
            for biblioteka in ("import", "dispatch", "summaries"):
                wpis = next(w for w in polecenia if f"/CMakeFiles/{biblioteka}.dir/" in w.get("output", w["file"]))
                slowa = wpis["arguments"] if "arguments" in wpis else shlex.split(wpis["command"])
                flagi, pomin = [], False
                for s in slowa[1:]:
                    if pomin:
                        pomin = False
                    elif s in ("-o", "-c"):
                        pomin = True
                    elif s != wpis["file"]:
                        flagi.append(s)
                # ... and the preview's routines, which the windows call
                naglowki = ["<QtWidgets/QDialog>", '"reports/framework/druk/DrukujRaport.h"']
                if biblioteka == "import":
                    naglowki += ["<QDialog>", "<QtPrintSupport/QPrinter>"]
                for naglowek in naglowki:
                    with self.subTest(biblioteka=biblioteka, naglowek=naglowek):
                        plik = os.path.join(folder, "Podrzucony.cpp")
                        with open(plik, "w", encoding="utf-8") as f:
                            f.write(f"#include {naglowek}\n")
                        wynik = subprocess.run([slowa[0], *flagi, "-fsyntax-only", "-Wfatal-errors", plik],
                                               cwd=wpis["directory"], capture_output=True, text=True)
                        self.assertNotEqual(wynik.returncode, 0)
                        self.assertIn("QDialog" if naglowek == "<QDialog>" else "in an engine library", wynik.stderr)

    def test_symbole(self):
        linki = {"platform_base": set(), "core": {"platform_base"}, "shell": {"core", "platform_base"}}
        # (what each library defines and leaves undefined, the one finding; None = nothing)
        przypadki = [
            ({"core": ({"_ZN4core1aEv"}, {"_ZN4base1bEv"}), "platform_base": ({"_ZN4base1bEv"}, set())}, None),
            # a routine of the shell, declared by hand in core
            ({"core": (set(), {"_ZN5shell8OtworzOkEv"}), "shell": ({"_ZN5shell8OtworzOkEv"}, set())},
             "libcore.a: refers to shell::OtworzOk(), which only shell defines"),
            # what a lower library defines too (an inline function) is satisfied below
            ({"core": (set(), {"_ZN1X1fEv"}), "platform_base": ({"_ZN1X1fEv"}, set()), "shell": ({"_ZN1X1fEv"}, set())},
             None),
            # Qt's and the system's symbols are not ours
            ({"core": (set(), {"_ZN7QWidget4showEv", "malloc"})}, None),
            # down is fine
            ({"shell": (set(), {"_ZN4core1aEv"}), "core": ({"_ZN4core1aEv"}, set())}, None),
        ]
        for symbole, oczekiwany in przypadki:
            with self.subTest(symbole=symbole):
                bledy = warstwy.sprawdz_symbole(symbole, linki)
                self.oczekuj(bledy, oczekiwany)

    @unittest.skipUnless(shutil.which("c++") and shutil.which("ar") and shutil.which("nm"), "no compiler")
    def test_symbole_z_bibliotek(self):
        # Two libraries built for the case: core calls a routine only the shell defines.
        zrodla = {"core": "void otworzOknoGlowne(); int okres() { otworzOknoGlowne(); return 1; }\n",
                  "shell": "void otworzOknoGlowne() {}\nint okres(); int start() { return okres(); }\n"}
        with tempfile.TemporaryDirectory() as folder:
            symbole = {}
            for b, kod in zrodla.items():
                cpp, o, a = (os.path.join(folder, b + x) for x in (".cpp", ".o", ".a"))
                with open(cpp, "w", encoding="utf-8") as f:
                    f.write(kod)
                subprocess.run(["c++", "-c", cpp, "-o", o], check=True)
                subprocess.run(["ar", "rcs", os.path.join(folder, f"lib{b}.a"), o], check=True)
                symbole[b] = warstwy.symbole_biblioteki(os.path.join(folder, f"lib{b}.a"))
            bledy = warstwy.sprawdz_symbole(symbole, {"core": set(), "shell": {"core"}})
        self.assertEqual(len(bledy), 1, bledy)
        self.assertIn("libcore.a: refers to otworzOknoGlowne(), which only shell defines", bledy[0])

    def test_biblioteki_cmake(self):
        tekst = """
# orvena_module(stara stara DEPS nic)
orvena_module(platform_base   platform/base QT Core)
orvena_module(platform_db     platform/db   DEPS platform_base SQLite::SQLite3 ${FBCLIENT_LIBRARY} QT Core Sql Gui)
orvena_module(core  core  DEPS platform_db
                           QT Core Sql EXCLUDE ui)
orvena_module(core_ui core/ui DEPS core QT Widgets)
"""
        tekst += """orvena_module(dispatch_ui dispatch DEPS dispatch core_ui FILES fm*.* kreator)
orvena_module(dispatch dispatch DEPS core $<LINK_ONLY:core_ui> QT Xml)
orvena_bez_widzetow(core
                    dispatch)
"""
        B = warstwy.Biblioteka
        self.assertEqual(warstwy.biblioteki_cmake(tekst), {
            "platform_base": B("platform/base", [], ["Core"], []),
            "platform_db": B("platform/db", ["platform_base"], ["Core", "Sql", "Gui"], []),
            "core": B("core", ["platform_db"], ["Core", "Sql"], ["ui"], straz=True),
            "core_ui": B("core/ui", ["core"], ["Widgets"], []),
            "dispatch_ui": B("dispatch", ["dispatch", "core_ui"], [], [], ["fm*.*", "kreator"]),
            "dispatch": B("dispatch", ["core", "core_ui"], ["Xml"], [], [], ["core_ui"], straz=True),
        })
        cmake = warstwy.biblioteki_cmake(tekst)
        # A window library takes what its FILES name, the engine the rest.
        for plik, biblioteka in (("src/dispatch/fmOkno.cpp", "dispatch_ui"), ("src/dispatch/kreator/a/Strona.h", "dispatch_ui"),
                                 ("src/dispatch/Archiwum.cpp", "dispatch"), ("src/dispatch/nowa/fmOkno.cpp", "dispatch"),
                                 ("src/core/ui/Okno.cpp", "core_ui"), ("src/core/Okres.cpp", "core")):
            with self.subTest(plik=plik):
                self.assertEqual(warstwy.biblioteka_pliku(cmake, plik), biblioteka)
        self.assertFalse(warstwy.widzetowa(cmake, "dispatch"))
        self.assertTrue(warstwy.widzetowa(cmake, "dispatch_ui"))


if __name__ == "__main__":
    sys.exit(unittest.main())
