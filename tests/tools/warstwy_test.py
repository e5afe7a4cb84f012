#!/usr/bin/env python3
"""The layer check (tools/warstwy.py) on small source trees made for each case."""
import importlib.util
import os
import sys
import tempfile
import unittest

_sciezka = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "warstwy.py")
_spec = importlib.util.spec_from_file_location("warstwy", _sciezka)
warstwy = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(warstwy)


def sprawdz(pliki, dopuszczone=(), z_widzetem=()):
    """Writes `pliki` (path -> list of included names, `<X>` for a Qt header)
    and checks the tree, QDialog and QProgressBar standing for Qt Widgets."""
    with tempfile.TemporaryDirectory() as zrodla:
        for plik, wlaczane in pliki.items():
            pelna = os.path.join(zrodla, plik)
            os.makedirs(os.path.dirname(pelna), exist_ok=True)
            with open(pelna, "w", encoding="utf-8") as f:
                f.write("#pragma once\n")
                for w in wlaczane:
                    f.write(f"#include {w}\n" if w.startswith("<") else f'#include "{w}"\n')
        return warstwy.sprawdz(zrodla, set(dopuszczone), widzety={"QDialog", "QProgressBar", "qdialog.h"},
                               z_widzetem=set(z_widzetem))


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
            ("tests/platform/db/test_storage.cpp", "support/TestDb.h", None),
            ("tests/reports/revenue/non-expiring/SesjaNWS.cpp", "reports/revenue/revenue-expenditure/SesjaDW.h",
             "(sideways)"),
            ("tests/reports/revenue/non-expiring/SesjaNWS.cpp", "reports/revenue/revenue-expenditure/dmSprawJB_DW.h",
             "(sideways)"),
        ]
        for plik, wlaczany, oczekiwany in przypadki:
            with self.subTest(plik=plik, wlaczany=wlaczany):
                bledy = sprawdz({**NAGLOWKI, plik: [wlaczany]})
                if oczekiwany is None:
                    self.assertEqual(bledy, [])
                else:
                    self.assertEqual(len(bledy), 1, bledy)
                    self.assertTrue(bledy[0].startswith(plik + ":2: includes " + wlaczany), bledy[0])
                    self.assertIn(oczekiwany, bledy[0])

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
            # Windows and forms may.
            (FW + "weryfikacja/InpBledyJB.cpp", ["reports/framework/weryfikacja/TFrmBledyJB.h"], None),
            (FW + "formularz/InpJB.cpp", ["<QDialog>"], None),
            ("src/reports/revenue/tax-income/InpP2JB.cpp", ["<QDialog>"], None),
        ]
        for plik, wlaczane, oczekiwany in przypadki:
            with self.subTest(plik=plik, wlaczane=wlaczane):
                bledy = sprawdz({**drzewa, plik: wlaczane})
                if oczekiwany is None:
                    self.assertEqual(bledy, [])
                else:
                    self.assertEqual(len(bledy), 1, bledy)
                    self.assertTrue(bledy[0].startswith(plik + ":"), bledy[0])
                    self.assertIn(oczekiwany, bledy[0])

    def test_widzety_dopuszczone(self):
        plik = "src/reports/revenue/supplementary/dmSprawJB_UNZ.cpp"
        # A module let keep its window passes ...
        self.assertEqual(sprawdz({**NAGLOWKI, plik: ["<QDialog>"]}, z_widzetem={plik}), [])
        # ... and once it holds none, its entry is a finding.
        bledy = sprawdz({**NAGLOWKI, plik: ["<QString>"]}, z_widzetem={plik})
        self.assertEqual(len(bledy), 1, bledy)
        self.assertIn("remove its entry from Z_WIDZETEM", bledy[0])


if __name__ == "__main__":
    sys.exit(unittest.main())
