#!/usr/bin/python3
"""Writes the workbook templates of the revenue and expenditure reports'
Excel export: szablony/jb_D2.xls (sheet "Dochody") and szablony/jb_W2.xls
(sheet "Wydatki"). The files keep the names the program looks them up by and
hold xlsx workbooks (docs/szablony.md, "Wzory skoroszytów").

Each template has the sections of the template report as defined names over
whole rows: REPORTHEADER (the title, the period line and the table head),
BODY (one classification row) and REPORTFOOTER (the totals). Cells the
report fills hold numbers: in the header 1 (day and month of the period's
end) and 2 (the year); in the body 1 (dział), 2 (rozdział), 3 (paragraf with
its fourth digit) and the field numbers of the amounts in the report's row
(counted from 0).

Run from the repository's root:  /usr/bin/python3 tools/szablony-excel.py
"""
import os
import sys

from openpyxl import Workbook
from openpyxl.styles import Alignment, Border, Font, Side
from openpyxl.utils import get_column_letter
from openpyxl.workbook.defined_name import DefinedName

CIENKA = Side(style="thin")
RAMKA = Border(left=CIENKA, right=CIENKA, top=CIENKA, bottom=CIENKA)
RAMKA_SUMY = Border(left=CIENKA, right=CIENKA, top=Side(style="medium"), bottom=CIENKA)
KWOTA = "#,##0.00"
NAGLOWEK = Font(name="Arial", size=8, bold=True)
TRESC = Font(name="Arial", size=9)


def komorka(ws, adres, wartosc, font=TRESC, wyrownanie=None, ramka=None, format_=None):
    c = ws[adres]
    if wartosc is not None:
        c.value = wartosc
    c.font = font
    if wyrownanie:
        c.alignment = wyrownanie
    if ramka:
        c.border = ramka
    if format_:
        c.number_format = format_
    return c


def szablon(plik, arkusz, symbol, tytul, kolumny, naglowek, pola):
    """kolumny: widths; naglowek: (range, text) of the table head over rows
    5 to 7; pola: the body's placeholders per column after the codes."""
    wb = Workbook()
    ws = wb.active
    ws.title = arkusz
    ostatnia = get_column_letter(len(kolumny))
    for i, szer in enumerate(kolumny, start=1):
        ws.column_dimensions[get_column_letter(i)].width = szer

    # the title and the period line
    srodek = Alignment(horizontal="center", vertical="center", wrap_text=True)
    ws.merge_cells(f"A1:{ostatnia}1")
    komorka(ws, "A1", symbol, Font(name="Arial", size=12, bold=True), srodek)
    ws.merge_cells(f"A2:{ostatnia}2")
    komorka(ws, "A2", tytul, Font(name="Arial", size=10, bold=True), srodek)
    ws.merge_cells("A3:F3")
    komorka(ws, "A3", "za okres od początku roku do dnia", Font(name="Arial", size=10),
            Alignment(horizontal="right", vertical="center"))
    # the period's placeholders stay text: "31.03" must not become a date
    komorka(ws, "G3", "1", Font(name="Arial", size=10, bold=True), Alignment(horizontal="center"), format_="@")
    komorka(ws, "H3", "roku", Font(name="Arial", size=10), Alignment(horizontal="center"))
    komorka(ws, "I3", "2", Font(name="Arial", size=10, bold=True), Alignment(horizontal="left"), format_="@")
    ws.row_dimensions[1].height = 18
    ws.row_dimensions[2].height = 30
    ws.row_dimensions[4].height = 6

    # the table head: every cell framed, merged ranges written once
    for wiersz in range(5, 8):
        ws.row_dimensions[wiersz].height = 36
        for k in range(1, len(kolumny) + 1):
            komorka(ws, f"{get_column_letter(k)}{wiersz}", None, NAGLOWEK, srodek, RAMKA)
    for zakres, tekst in naglowek:
        if ":" in zakres:
            ws.merge_cells(zakres)
        komorka(ws, zakres.split(":")[0], tekst, NAGLOWEK, srodek, RAMKA)

    # the body: codes as text, amounts as numbers in the money format
    for k, kod in enumerate(["1", "2", "3"], start=1):
        komorka(ws, f"{get_column_letter(k)}8", kod, TRESC, Alignment(horizontal="center"), RAMKA, "@")
    for k, pole in enumerate(pola, start=4):
        komorka(ws, f"{get_column_letter(k)}8", pole, TRESC, None, RAMKA, KWOTA)

    # the totals: from the first body row to the row above the totals
    ws.merge_cells("A9:C9")
    komorka(ws, "A9", "Razem", Font(name="Arial", size=9, bold=True), Alignment(horizontal="center"), RAMKA_SUMY)
    for k in (2, 3):
        komorka(ws, f"{get_column_letter(k)}9", None, TRESC, None, RAMKA_SUMY)
    for k in range(4, len(kolumny) + 1):
        lit = get_column_letter(k)
        komorka(ws, f"{lit}9", f"=SUM({lit}$8:{lit}8)", Font(name="Arial", size=9, bold=True), None, RAMKA_SUMY, KWOTA)

    for nazwa, wiersze in (("REPORTHEADER", "$1:$7"), ("BODY", "$8:$8"), ("REPORTFOOTER", "$9:$9")):
        wb.defined_names.append(DefinedName(nazwa, attr_text=f"'{arkusz}'!{wiersze}"))
    ws.print_title_rows = "$5:$7"
    ws.freeze_panes = "D8"
    ws.page_setup.orientation = "landscape"
    ws.page_setup.paperSize = ws.PAPERSIZE_A4
    ws.page_setup.fitToWidth = 1
    ws.page_setup.fitToHeight = 0
    ws.sheet_properties.pageSetUpPr.fitToPage = True
    ws.page_margins.left = ws.page_margins.right = 0.4
    wb.save(plik)


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "szablony")
    # Rb-27S: the amounts R1, R2, R3, R4, R9, R10, R5, R6, R7, R8, R11Z, R11R of
    # the row (fields 20 to 32; R11, field 30, is not shown from June 2006)
    szablon(os.path.join(folder, "jb_D2.xls"), "Dochody", "Rb-27S",
            "Sprawozdanie o dochodach budżetowych jednostek organizacyjnych",
            [6, 8, 8] + [14] * 12,
            [("A5:A7", "Dział"), ("B5:B7", "Rozdział"), ("C5:C7", "Paragraf"),
             ("D5:D7", "Plan\n(po zmianach)"), ("E5:E7", "Należności"), ("F5:F7", "Potrącenia"),
             ("G5:G7", "Dochody wykonane\n(wpływy minus zwroty)"), ("H5:H7", "Dochody otrzymane"),
             ("I5:K5", "Saldo końcowe"), ("I6:J6", "należności pozostałe do zapłaty"),
             ("I7", "ogółem"), ("J7", "zaległości"), ("K6:K7", "nadpłaty"),
             ("L5:L7", "Skutki obniżenia górnych stawek podatków"),
             ("M5:M7", "Skutki udzielonych przez gminę ulg"),
             ("N5:O5", "Skutki decyzji na podst. Ordynacji podatkowej"),
             ("N6:N7", "umorzenie zaległości"), ("O6:O7", "rozłożenie na raty")],
            [20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31, 32])
    # Rb-28S: R1, R10, R4, R11, R12U, R12B, R14, R9 (fields 20, 21, 22, 23, 26,
    # 27, 28, 25)
    szablon(os.path.join(folder, "jb_W2.xls"), "Wydatki", "Rb-28S",
            "Sprawozdanie o wydatkach budżetowych jednostek organizacyjnych",
            [6, 8, 8] + [15] * 8,
            [("A5:A7", "Dział"), ("B5:B7", "Rozdział"), ("C5:C7", "Paragraf"),
             ("D5:D7", "Plan\n(po zmianach)"), ("E5:E7", "Zaangażowanie"), ("F5:F7", "Wydatki wykonane"),
             ("G5:I5", "Zobowiązania wg stanu na koniec okresu spraw."), ("G6:G7", "ogółem"),
             ("H6:I6", "w tym wymagalne:"), ("H7", "powstałe w latach ubiegł."),
             ("I7", "powstałe w roku bieżącym"),
             ("J5:J7", "Wydatki zrealizowane w ramach fund. sołeckiego"),
             ("K5:K7", "Wydatki, które nie wygasły")],
            [20, 21, 22, 23, 26, 27, 28, 25])
    return 0


if __name__ == "__main__":
    sys.exit(main())
