#!/usr/bin/env python3
"""Writes the templates of the collective statements of the Rb-30 .. Rb-34
reports into szablony/: jb_RB30Par.frf, jbRB30Par_1.frf, jb_RB31Par.frf,
jb_RB32Par.frf, jb_RB33Par.frf (eight pages) and the Rb-34 files of its three
forms: jb_RB34Par_2006.frf (before June 2006), jb_RB34Par_2013.frf (from
June 2006 to 2013) and jb_RB34Par.frf (from 2014).

Each row is read from its sum query (qryRB30ParW010...), the paragraph
sections from the band data sets (frdsRB30ParG, frdsRB30ParM); the Rb-33
pages from 2010 read the sums by fund symbol through KOD() and KODPAR() and
the bands srcKodXparSum, srcKodYparSum. Rb-30 and Rb-31 hold each page twice:
the layout before the 2005 one (with the column of receivables/liabilities,
R5) and the 2005 one (without it); the program hides the pair it does not
need. Change the layouts here and run the script again.

The captions of the labelled rows (W, U, Z, Q, R ...) are those of the Rb-3x
forms' layouts for the period each page serves; the fixed rows (I, J, K, L,
P, S, T), which the input form shows by code alone, take the caption of the
report's own printout of that period (szablony/jb_frSprRB3?.frf). They are
not written here: the captions test dumps them, and this script reads the
dump:

    ORVENA_ZRZUT_ETYKIET=/tmp/etykiety.tsv ctest --test-dir build -R plans_zestawienia_etykiety_test
    tools/szablony-zestawienia.py /tmp/etykiety.tsv

A page leaves out a row its period's form does not have."""
import math
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'szablony')

ROWS = {
    'RB30': "G:* H:+ I:100,110 J:100 K:100,110 L:190 M:* N:+ P:100,110,120,130 S:190 T:140 "
            "U:100,200,201,202,203,204,300,301,302,303 "
            "W:010,020,021,022,023,030,040,041,042,043,044,050,051,052,053,070,080,081,090,091,092,093,094 "
            "Z:100,101,102",
    'RB31': "G:* H:+ I:100,110 K:100 M:* N:+ P:100 Q:110,111,120 R:100,110,200,210 S:100 T:100,120,130,140,200,210 "
            "W:010,020,021,022,030,040,070,080,081,090,091,092,093,094 Z:100,101,102",
    'RB32': "G:* H:+ K:110,150 L:190 M:* N:+ P:120,150 S:190 W:020,021,022,040",
    'RB33': "G:* H:+ I:100,110 K:100,110 L:190 M:* N:+ P:100,130 S:190 W:010,020,021,022,030,040,070",
}

TITLES = {
    'RB30': 'z wykonania planów finansowych zakładów budżetowych',
    'RB31': 'z wykonania planów finansowych gospodarstw pomocniczych jednostek budżetowych',
    'RB32': 'z wykonania planów finansowych środków specjalnych',
    'RB33': 'z wykonania planów finansowych funduszy celowych',
    'RB34': 'z wykonania planu dochodów własnych jednostek budżetowych',
}

SECTION_NAMES = {'G': 'Przychody według paragrafów', 'H': 'Przychody ogółem',
                 'M': 'Koszty (wydatki) według paragrafów', 'N': 'Koszty (wydatki) ogółem'}


def parse(tekst):
    out = []
    for part in tekst.split():
        kod, rows = part.split(':')
        if rows == '*':
            out.append((kod, '*'))
        elif rows == '+':
            out.append((kod, '+'))
        else:
            out.extend((kod, r) for r in rows.split(','))
    return out


# The rows of each page in the order of the report's form: G, H, M, N the
# paragraph band or total of the letter, "W*" every row of the letter in the
# order above, "K100" one row. Every row of a statement is on one page.
PAGES = {
    'RB30': ['G I110 K100 H K110 L190', 'M J100 I100 P100 N P110 P120 P130 S190 T140', 'W* U* Z*'],
    'RB31': ['G I110 K100 H', 'M I100 P100 N S100 Q110 Q111 Q120 R200 R210 R100 R110',
             'T100 T200 T120 T130 T140 T210 W* Z*'],
    'RB32': ['G H K110 K150 L190 M N P120 P150 S190 W*'],
    'RB33': ['G I110 K100 H K110 L190', 'M I100 P100 N P130 S190 W*'],
    'RB33_2010': ['G I110 K100 H K110 L190', 'M I100 P100 N P130 S190', 'W*'],
}


def pages_of(typ, key=None):
    """The codes of each page of `key` (the type by default), checked to hold
    every row of the type once."""
    rows = parse(ROWS[typ])
    out = []
    for strona in PAGES[key or typ]:
        codes = []
        for t in strona.split():
            if len(t) == 1:
                codes.extend(c for c in rows if c[0] == t and c[1] in ('*', '+'))
            elif t.endswith('*'):
                codes.extend(c for c in rows if c[0] == t[0] and c[1] not in ('*', '+'))
            else:
                codes.append((t[0], t[1:]))
        out.append(codes)
    placed = [c for page in out for c in page]
    assert sorted(placed) == sorted(rows), (key or typ, set(rows) ^ set(placed))
    return out


def q(s):
    return '"' + s.replace('"', '""') + '"'


# (file, page) -> {(letter, row): caption}; an empty caption leaves the row out.
CAPTIONS = {}


def read_captions(path):
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.rstrip('\n')
            if not line:
                continue
            plik, strona, kod, nr, caption = line.split('\t')
            CAPTIONS.setdefault((plik, int(strona)), {})[(kod, nr)] = caption


class Page:
    def __init__(self, name, columns, plik, nr):
        self.lines = [f'strona nazwa={q(name)}']
        self.cols = columns  # [(field, caption)]
        self.captions = CAPTIONS.get((plik, nr), {})

    def caption(self, kod, nr):
        """The row's caption; None when the page leaves the row out."""
        if (kod, nr) in self.captions:
            return self.captions[(kod, nr)] or None
        return f'Sekcja {kod}, wiersz {nr}'

    def add(self, line):
        self.lines.append(line)

    def amounts_width(self):
        return 30.0

    def label_width(self):
        return 190.0 - 20.0 - self.amounts_width() * len(self.cols)


def header(page, typ, symbol, layout):
    page.add('pasmo tytul wysokosc=42')
    page.add(f'    tekst x=0 y=0 w=190 h=6 wyrownanie=srodek rozmiar=11 pogrubiony | Zestawienie zbiorcze sprawozdań {symbol}')
    page.add(f'    tekst x=0 y=6 w=190 h=5 wyrownanie=srodek rozmiar=8 | {TITLES[typ]}')
    page.add('    tekst x=0 y=11 w=190 h=5 wyrownanie=srodek | za okres od początku roku do dnia [data1] roku [rok1]')
    page.add(f'    tekst x=0 y=16 w=190 h=4 wyrownanie=srodek rozmiar=6.5 kursywa | {layout}')
    page.add('    tekst x=0 y=20 w=140 h=8 zawijaj gora | Jednostka: [nazwa_jb]')
    page.add('    tekst x=140 y=20 w=50 h=4 wyrownanie=prawo | REGON: [regon]')
    page.add('    tekst x=0 y=28 w=190 h=4 | Województwo: [nazwa_woj] ([woj]), gmina: [nazwa_gminy] ([gmina])')
    # An Rb-34 report is identified by its section and chapter alone.
    symbol_dom = '' if typ == 'RB34' else 'symbol [czesc], '
    page.add('    tekst x=0 y=32 w=120 h=9 zawijaj gora pogrubiony | Sprawozdanie dominujące: '
             f'{symbol_dom}dział [dzial], rozdział [rozdzial]')
    page.add('    tekst x=120 y=32 w=70 h=9 zawijaj gora | Adresat: [adresatJB]')
    page.add('pasmo naglowek_tabeli wysokosc=8 powtarzaj')
    page.add('    tekst x=0 y=0 w=20 h=8 wyrownanie=srodek ramka tlo | Kod')
    page.add(f'    tekst x=20 y=0 w={page.label_width():g} h=8 wyrownanie=srodek ramka tlo | Wiersz / paragraf')
    x = 20 + page.label_width()
    for _, cap in page.cols:
        page.add(f'    tekst x={x:g} y=0 w={page.amounts_width():g} h=8 wyrownanie=srodek ramka zawijaj tlo | {cap}')
        x += page.amounts_width()


def row(page, label_kod, label, values, bold=False, band=None):
    # A long caption wraps onto more lines of a taller row (7 pt: about 1.4 mm
    # a character at most; the shipped-templates test measures that it fits).
    lines = max(1, math.ceil(len(label) * 1.4 / (page.label_width() - 2)))
    h = 4.5 if lines == 1 else round(1.5 + 3.2 * lines, 1)
    if band:
        page.add(f'pasmo dane zbior={band} wysokosc={h:g}')
    else:
        page.add(f'pasmo tytul wysokosc={h:g}')
    b = ' pogrubiony' if bold else ''
    wrap = ' zawijaj' if lines > 1 else ''
    page.add(f'    tekst x=0 y=0 w=20 h={h:g} wyrownanie=srodek ramka{b} | {label_kod}')
    page.add(f'    tekst x=20 y=0 w={page.label_width():g} h={h:g} ramka{wrap}{b} | {label}')
    x = 20 + page.label_width()
    for v in values:
        # A row no report of the unit holds sums to nothing: it prints 0,00
        # as the report forms print a row left at zero.
        expr = v if band else f'IIF(PUSTE({v}), 0, {v})'
        page.add(f'    tekst x={x:g} y=0 w={page.amounts_width():g} h={h:g} wyrownanie=prawo format=kwota ramka{b} | [{expr}]')
        x += page.amounts_width()


def footer(page):
    page.add('pasmo stopka_strony wysokosc=5')
    page.add('    tekst x=0 y=1 w=190 h=4 wyrownanie=prawo rozmiar=6.5 | Strona [STRONA] z [STRON]')


def section_rows(page, qtyp, codes):
    """Rows read from the sum queries qry<typ>Par<kod><nr>."""
    fields = [f for f, _ in page.cols]
    for kod, nr in codes:
        if nr == '*':
            row(page, kod, SECTION_NAMES[kod], [], bold=True)
            band = f'frds{qtyp}Par{kod}'
            row(page, f'[{band}.PAR][{band}.PAR4]', f'§ [{band}.PAR][{band}.PAR4]',
                [f'{band}.{f}' for f in fields], band=band)
        elif nr == '+':
            query = f'qry{qtyp}Par{kod}'
            row(page, kod, SECTION_NAMES[kod], [f'{query}.{f}' for f in fields], bold=True)
        else:
            label = page.caption(kod, nr)
            if label is None:
                continue
            query = f'qry{qtyp}Par{kod}{nr}'
            row(page, f'{kod} {nr}', label, [f'{query}.{f}' for f in fields])


def function_rows(page, codes):
    """The Rb-33 rows through the template functions of the sums by symbol."""
    fields = [f for f, _ in page.cols]
    for kod, nr in codes:
        if nr == '+':
            row(page, kod, SECTION_NAMES[kod], [f"KOD('{kod}', '{f}')" for f in fields], bold=True)
        elif nr == '*':
            continue
        else:
            label = page.caption(kod, nr)
            if label is None:
                continue
            row(page, f'{kod} {nr}', label, [f"KODPAR('{kod}', '{nr}', '{f}')" for f in fields])


def band_rows(page, band, caption, kod):
    fields = [f for f, _ in page.cols]
    row(page, kod, caption, [], bold=True)
    row(page, f'[{band}.PAR][{band}.PAR4]', f'§ [{band}.PAR][{band}.PAR4]', [f'{band}.{f}' for f in fields], band=band)


COLS_NEW = [('R1', 'Plan'), ('R4', 'Wykonanie')]
COLS_OLD = [('R1', 'Plan'), ('R4', 'Wykonanie'), ('R5', 'Należności / zobowiązania')]
OLD = 'wzór sprzed 30 września 2005 r.'
NEW = 'wzór od 30 września 2005 r.'


def write(name, typ, pages, comment):
    text = [f'# Zestawienie zbiorcze sprawozdań {typ}: {comment}',
            '# Plik wytwarza tools/szablony-zestawienia.py.',
            f'szablon tytul={q("Zestawienie zbiorcze " + typ)} orientacja=pionowa marginesy=10,10,10,10 '
            'czcionka="DejaVu Sans" rozmiar=7']
    for p in pages:
        footer(p)
        text.extend(p.lines)
    with open(os.path.join(OUT, name), 'w', encoding='utf-8') as f:
        f.write('\n'.join(text) + '\n')


def paired(plik, typ, symbol, suffix=''):
    pages = []
    for i, codes in enumerate(pages_of(typ)):
        for layout, cols in ((OLD, COLS_OLD), (NEW, COLS_NEW)):
            p = Page(f'{typ} {i + 1} ({layout})', cols, plik, len(pages))
            header(p, typ, symbol, layout + suffix)
            section_rows(p, typ, codes)
            pages.append(p)
    return pages


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: szablony-zestawienia.py <captions dump of the captions test>')
    read_captions(sys.argv[1])
    write('jb_RB30Par.frf', 'Rb-30', paired('jb_RB30Par.frf', 'RB30', 'Rb-30'),
          'trzy strony w dwóch wzorach (strony 0, 2, 4 sprzed wzoru 2005, 1, 3, 5 od niego)')
    write('jbRB30Par_1.frf', 'Rb-30', paired('jbRB30Par_1.frf', 'RB30', 'Rb-30', ', okresy od 2014 r.'),
          'okresy od 2014 r.; trzy strony w dwóch wzorach')
    write('jb_RB31Par.frf', 'Rb-31', paired('jb_RB31Par.frf', 'RB31', 'Rb-31'),
          'trzy strony w dwóch wzorach (strony 0, 2, 4 sprzed wzoru 2005, 1, 3, 5 od niego)')
    p = Page('Rb-32', COLS_NEW, 'jb_RB32Par.frf', 0)
    header(p, 'RB32', 'Rb-32', 'wiersze sprawozdań Rb-32')
    section_rows(p, 'RB32', pages_of('RB32')[0])
    write('jb_RB32Par.frf', 'Rb-32', [p], 'jedna strona (wiersze czytane zapytaniami Rb-32)')
    for plik, layout, comment in (
            ('jb_RB34Par_2006.frf', 'wzór sprzed czerwca 2006 r.', 'okresy przed czerwcem 2006 r.'),
            ('jb_RB34Par_2013.frf', 'wzór od czerwca 2006 r. do 2013 r.', 'okresy od czerwca 2006 r. do 2013 r.'),
            ('jb_RB34Par.frf', 'wzór od 2014 r.', 'okresy od 2014 r.')):
        p = Page('Rb-34', COLS_NEW, plik, 0)
        header(p, 'RB34', 'Rb-34', layout)
        section_rows(p, 'RB32', pages_of('RB32')[0])
        write(plik, 'Rb-34', [p], comment + '; jedna strona (wiersze czytane zapytaniami Rb-32)')

    # Rb-33: pages 0 to 3 before 2010 (0, 2 before the 2005 layout, 1, 3 from
    # it), pages 4 to 7 from 2010 (the sums by fund symbol).
    pages = []
    for codes in pages_of('RB33'):
        for layout, cols in ((OLD, COLS_OLD), (NEW, COLS_NEW)):
            p = Page(f'Rb-33 ({layout})', cols, 'jb_RB33Par.frf', len(pages))
            header(p, 'RB33', 'Rb-33', layout + ', fundusz [czesc]')
            section_rows(p, 'RB33', codes)
            pages.append(p)
    later = 'wzór od 2010 r., fundusz [czesc]'
    for i, sel in enumerate(pages_of('RB33', 'RB33_2010')):
        p = Page(f'Rb-33 od 2010 r. ({i + 1})', COLS_NEW, 'jb_RB33Par.frf', 4 + i)
        header(p, 'RB33', 'Rb-33', later)
        for kod, nr in sel:
            if nr == '*':
                band_rows(p, f'frdsRB33Par{kod}', SECTION_NAMES[kod], kod)
            else:
                function_rows(p, [(kod, nr)])
        pages.append(p)
    # The receivables and liabilities by paragraph: their state at the
    # beginning and the end of the period.
    p = Page('Rb-33 od 2010 r. (4)', [('R1', 'Stan na początek okresu'), ('R4', 'Stan na koniec okresu')],
             'jb_RB33Par.frf', 7)
    header(p, 'RB33', 'Rb-33', later)
    band_rows(p, 'srcKodXparSum', 'Należności według paragrafów', 'X')
    band_rows(p, 'srcKodYparSum', 'Zobowiązania według paragrafów', 'Y')
    pages.append(p)
    write('jb_RB33Par.frf', 'Rb-33', pages,
          'osiem stron (0-3 przed 2010 r.: 0, 2 sprzed wzoru 2005, 1, 3 od niego; 4-7 od 2010 r.)')


if __name__ == '__main__':
    main()
