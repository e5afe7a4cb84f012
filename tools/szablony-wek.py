#!/usr/bin/python3
"""Writes the workbook templates of the paragraph summaries across units
("Zestawienia paragrafów w jednostkach", button "ZAPIS"):
szablony/jb_WEK_DR.xls (sheet "DZIAŁY-ROZDZIAŁY"), jb_WEK_DRJ.xls
("DZIAŁY-ROZDZIAŁY-JEDNOSTKI") and jb_WEK_JDR.xls
("JEDNOSTKI-DZIAŁY-ROZDZIAŁY"). The files keep the names the program looks
them up by and hold xlsx workbooks (docs/szablony.md).

Each holds the result sheet and the sheet "FORMATOWANIE", from which the
program copies texts and formats and which it deletes before saving:
  R1C1, R2C1  the titles of revenue and expenditure (copied to R1C3)
  R3C1, R3C2  the texts before the period's last day and before the year
  rows 7, 9, 11, 13  the formats of the first, second and third level of
              groups and of the totals: the label columns, then one block
              of three columns (plan, execution, the ratio formula)
The result sheet carries the label head and the first paragraph block in
rows 4 to 6; the program copies the block for every further paragraph.

Run from the repository's root:  /usr/bin/python3 tools/szablony-wek.py
"""
import os

from openpyxl import Workbook
from openpyxl.styles import Alignment, Border, Font, PatternFill, Side
from openpyxl.utils import get_column_letter

CIENKA = Side(style="thin")
GRUBA = Side(style="medium")
RAMKA = Border(left=CIENKA, right=CIENKA, top=CIENKA, bottom=CIENKA)
RAMKA_SUMY = Border(left=CIENKA, right=CIENKA, top=GRUBA, bottom=GRUBA)
KWOTA = "#,##0.00"
PROCENT = "0.00%"
SRODEK = Alignment(horizontal="center", vertical="center", wrap_text=True)
NAGLOWEK = Font(name="Arial", size=8, bold=True)
SZARE = PatternFill("solid", fgColor="D9D9D9")
JASNE = PatternFill("solid", fgColor="F2F2F2")

# the levels: format row, font, fill, border
POZIOMY = [
    (7, Font(name="Arial", size=9, bold=True), SZARE, RAMKA),
    (9, Font(name="Arial", size=9, bold=True), JASNE, RAMKA),
    (11, Font(name="Arial", size=9), None, RAMKA),
    (13, Font(name="Arial", size=9, bold=True), SZARE, RAMKA_SUMY),
]


def komorka(ws, wiersz, kolumna, wartosc=None, font=None, wyrownanie=None, ramka=None, format_=None, tlo=None):
    c = ws.cell(row=wiersz, column=kolumna)
    if wartosc is not None:
        c.value = wartosc
    if font:
        c.font = font
    if wyrownanie:
        c.alignment = wyrownanie
    if ramka:
        c.border = ramka
    if format_:
        c.number_format = format_
    if tlo:
        c.fill = tlo
    return c


def szablon(plik, arkusz, etykiety, szerokosci, kody):
    """etykiety: the captions of the label columns; szerokosci: their widths;
    kody: the label columns that take codes (kept as text)."""
    wb = Workbook()
    ws = wb.active
    ws.title = arkusz
    n = len(etykiety)
    pierwsza = n + 1
    for k, szer in enumerate(szerokosci + [14, 14, 8], start=1):
        ws.column_dimensions[get_column_letter(k)].width = szer

    # the head: the label columns over rows 4 and 5, their numbers in row 6
    for k, tekst in enumerate(etykiety, start=1):
        ws.merge_cells(start_row=4, end_row=5, start_column=k, end_column=k)
        komorka(ws, 4, k, tekst, NAGLOWEK, SRODEK, RAMKA)
        komorka(ws, 5, k, None, NAGLOWEK, SRODEK, RAMKA)
        komorka(ws, 6, k, k, NAGLOWEK, SRODEK, RAMKA)
    # the first paragraph block: "§ ..." over its three columns
    ws.merge_cells(start_row=4, end_row=4, start_column=pierwsza, end_column=pierwsza + 2)
    for i, tekst in enumerate(["Plan", "Wykonanie", "% wyk."]):
        komorka(ws, 4, pierwsza + i, "§" if i == 0 else None, NAGLOWEK, SRODEK, RAMKA)
        komorka(ws, 5, pierwsza + i, tekst, NAGLOWEK, SRODEK, RAMKA)
        komorka(ws, 6, pierwsza + i, pierwsza + i, NAGLOWEK, SRODEK, RAMKA)
    ws.row_dimensions[1].height = 18
    ws.row_dimensions[4].height = 24
    ws.freeze_panes = ws.cell(row=7, column=pierwsza)
    ws.print_title_rows = "4:6"
    ws.page_setup.orientation = "landscape"
    ws.page_setup.paperSize = ws.PAPERSIZE_A4
    ws.page_setup.fitToHeight = 0
    ws.page_margins.left = ws.page_margins.right = 0.4

    f = wb.create_sheet("FORMATOWANIE")
    f.column_dimensions["A"].width = 40
    komorka(f, 1, 1, "REALIZACJA PLANU DOCHODÓW BUDŻETU", Font(name="Arial", size=12, bold=True))
    komorka(f, 2, 1, "REALIZACJA PLANU WYDATKÓW BUDŻETU", Font(name="Arial", size=12, bold=True))
    komorka(f, 3, 1, "za okres od początku roku do dnia", Font(name="Arial", size=10))
    komorka(f, 3, 2, "roku", Font(name="Arial", size=10))
    komorka(f, 5, 1, "Wiersze 7, 9 i 11: grupy kolejnych poziomów; wiersz 13: suma paragrafów.",
            Font(name="Arial", size=8, italic=True))
    for wiersz, font, tlo, ramka in POZIOMY:
        for k in range(1, n + 1):
            komorka(f, wiersz, k, None, font, Alignment(vertical="top", wrap_text=k not in kody), ramka,
                    "@" if k in kody else None, tlo)
        d = get_column_letter(pierwsza)
        e = get_column_letter(pierwsza + 1)
        komorka(f, wiersz, pierwsza, None, font, None, ramka, KWOTA, tlo)
        komorka(f, wiersz, pierwsza + 1, None, font, None, ramka, KWOTA, tlo)
        komorka(f, wiersz, pierwsza + 2, f"=IF({d}{wiersz}=0,0,{e}{wiersz}/{d}{wiersz})", font, None, ramka,
                PROCENT, tlo)
    wb.save(plik)


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "szablony")
    szablon(os.path.join(folder, "jb_WEK_DR.xls"), "DZIAŁY-ROZDZIAŁY",
            ["Lp.", "Wyszczególnienie", "Opis"], [5, 12, 45], {2})
    szablon(os.path.join(folder, "jb_WEK_DRJ.xls"), "DZIAŁY-ROZDZIAŁY-JEDNOSTKI",
            ["Lp.", "Wyszczególnienie/Jednostka", "Opis"], [5, 35, 40], {2})
    szablon(os.path.join(folder, "jb_WEK_JDR.xls"), "JEDNOSTKI-DZIAŁY-ROZDZIAŁY",
            ["Lp.", "Wyszczególnienie", "Dział", "Rozdział", "Opis"], [5, 35, 7, 9, 40], {3, 4})


if __name__ == "__main__":
    main()
