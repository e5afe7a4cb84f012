#!/usr/bin/env python3
"""Writes the print templates of the Rb-30 .. Rb-34 reports
(szablony/jb_frSprRB3?.frf and their e-signed variants).

Each template holds the pages of both forms of its report; the program hides
the pages of the other form by number when it prints:
  Rb-30: the form of 2005 prints pages 1, 3, 4, 6; the older one 0, 2, 5;
  Rb-31: the form of 2005 prints pages 1, 3, 5, 6; the older one 0, 2, 4;
  Rb-32: one form, every page printed;
  Rb-33: the form of 2005 prints pages 1, 3, 4, 5; the older one 0, 2;
  Rb-34: four pages, every one printed (of a template of more than four
  pages the fourth and fifth are not). Its data sets are its print module's
  ("frdsRB34G", "frdsRB34G_1" ... "frdsRB34W40", "frdsUwagi": the columns of
  JBRB34), "frPlan" and "frOkres" (OD2006_06, OD2014).
Data sets: the section tables of the print module ("frRB30G", "frRB30W010"...:
KOD, PAR, PAR4, R1, R4, R5), "frPlan" (the plan row: VAL1, DZIAL, ROZDZIAL),
"frOkres" (OD2014, OD2018 of the period: rows added or dropped within a form)
and "qrUwagi" (remarks of the rows). Run it again after changing it.

Rb-30, Rb-33 and Rb-34 also have the form as it stood at the end of 2009
(jb_frSprRB3?_2009.frf, the print menu's "wersja 2009r." item): the same
pages, the rows and labels of 2009 whatever the period, and the report's
symbol of 2009 in the page header.
"""
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'szablony')
W = 190  # A4 portrait, margins of 10 mm


def q(t):
    return '"' + t.replace('"', '""') + '"'


# The period flags of the form of 2009 (None: the rows follow the printed period).
OKRES_2009 = {'OD2006_06': True, 'OD2014': False, 'OD2017_12': False, 'OD2018': False}
okres_staly = None


def warunek(jesli):
    """The row's condition on the period: (print the row at all, the condition left to the printout)."""
    if not jesli or okres_staly is None or 'frOkres.' not in jesli:
        return True, jesli
    return bool(eval(jesli.replace('frOkres.', ''), {}, dict(okres_staly))), None


class Szablon:
    def __init__(self, typ, tytul):
        self.typ = typ
        self.lines = []
        self.tytul = tytul

    def add(self, s):
        self.lines.append(s)

    def text(self, x, y, w, h, content, **kw):
        attrs = ''
        for k, v in kw.items():
            if v is True:
                attrs += ' ' + k
            elif v is not None and v is not False:
                attrs += ' %s=%s' % (k, v)
        self.add('    tekst x=%s y=%s w=%s h=%s%s | %s' % (fmt(x), fmt(y), fmt(w), fmt(h), attrs, content))


def fmt(v):
    return ('%.2f' % v).rstrip('0').rstrip('.')


def header(s, symbol, opis, symbolPlanu):
    s.add('pasmo tytul wysokosc=46')
    s.text(0, 0, 80, 4, 'Nazwa i adres jednostki sprawozdawczej', rozmiar=6)
    s.text(0, 4, 80, 8, '[nazwa_jb]', ramka='LGP', zawijaj=True, pogrubiony=True)
    s.text(0, 12, 80, 4, '[adres_jb]', ramka='LPD')
    s.text(0, 17, 80, 4, 'Numer identyfikacyjny REGON', rozmiar=6)
    s.text(0, 21, 40, 5, '[regon]', ramka=True, rozmiar=8)
    s.text(0, 27, 80, 4, 'Województwo [woj]   Gmina [gmina]', rozmiar=6)
    s.text(0, 31, 80, 4, '[nazwa_woj]  [nazwa_gminy]', rozmiar=6)
    s.text(84, 0, 66, 5, symbol, wyrownanie='srodek', rozmiar=11, pogrubiony=True)
    s.text(84, 5, 66, 13, opis, wyrownanie='srodek', rozmiar=8, zawijaj=True, pogrubiony=True)
    s.text(84, 18, 66, 5, 'za okres od początku roku do dnia [data1] [rok1] roku', wyrownanie='srodek', rozmiar=6)
    s.text(84, 24, 66, 5, '[spraw_puste]', wyrownanie='srodek', rozmiar=7, pogrubiony=True)
    s.text(154, 0, 36, 4, 'Adresat', rozmiar=6)
    s.text(154, 4, 36, 20, '[adresatJB]', ramka=True, zawijaj=True, gora=True, rozmiar=6)
    s.text(0, 37, 40, 4, symbolPlanu, rozmiar=6)
    s.text(40, 37, 40, 4, '[frPlan.VAL1]', ramka=True, rozmiar=6)
    s.text(84, 37, 20, 4, 'Dział', rozmiar=6)
    s.text(104, 37, 20, 4, '[frPlan.DZIAL]', ramka=True, rozmiar=6)
    s.text(128, 37, 20, 4, 'Rozdział', rozmiar=6)
    s.text(148, 37, 22, 4, '[frPlan.ROZDZIAL]', ramka=True, rozmiar=6)


def footer(s):
    s.add('pasmo stopka_strony wysokosc=5')
    s.text(0, 1, 130, 4, '[stopka]', rozmiar=6)
    s.text(130, 1, 60, 4, 'Strona [STRONA] z [STRON]', wyrownanie='prawo', rozmiar=6)


def columns(r5, tytulR5, tytulR1='Plan', tytulR4='Wykonanie'):
    cols = [('R1', tytulR1), ('R4', tytulR4)]
    if r5:
        cols.append(('R5', tytulR5))
    return cols


def table_head(s, tytul, cols, symbolTitle='Symbol'):
    n = len(cols)
    lw = W - 16 - 30 * n
    s.add('pasmo tytul wysokosc=14')
    s.text(0, 0, W, 5, tytul, pogrubiony=True, rozmiar=8)
    s.text(0, 5, 16, 9, symbolTitle, wyrownanie='srodek', ramka=True, tlo=True, rozmiar=6)
    s.text(16, 5, lw, 9, 'Wyszczególnienie', wyrownanie='srodek', ramka=True, tlo=True, rozmiar=6)
    for i, (_, t) in enumerate(cols):
        s.text(16 + lw + 30 * i, 5, 30, 9, t, wyrownanie='srodek', ramka=True, tlo=True, zawijaj=True, rozmiar=6)
    return lw


def row(s, zbior, symbol, label, cols, lw, bold=False, jesli=None, h=5):
    drukuj, jesli = warunek(jesli)
    if not drukuj:
        return
    head = 'pasmo tytul wysokosc=%s' % fmt(h)
    if jesli:
        head += ' jesli=' + q(jesli)
    s.add(head)
    s.text(0, 0, 16, h, symbol, wyrownanie='srodek', ramka=True, pogrubiony=bold, rozmiar=6)
    s.text(16, 0, lw, h, label, ramka=True, zawijaj=True, pogrubiony=bold, rozmiar=6)
    for i, (pole, _) in enumerate(cols):
        s.text(16 + lw + 30 * i, 0, 30, h, '[%s.%s]' % (zbior, pole), wyrownanie='prawo', format='kwota',
               ramka=True, pogrubiony=bold, rozmiar=6)


def paragraphs(s, zbior, label, cols, lw):
    s.add('pasmo dane zbior=%s wysokosc=4.5' % zbior)
    s.text(0, 0, 16, 4.5, '[%s.PAR][%s.PAR4]' % (zbior, zbior), wyrownanie='srodek', ramka=True, rozmiar=6)
    s.text(16, 0, lw, 4.5, label, ramka=True, rozmiar=6)
    for i, (pole, _) in enumerate(cols):
        s.text(16 + lw + 30 * i, 0, 30, 4.5, '[%s.%s]' % (zbior, pole), wyrownanie='prawo', format='kwota',
               ramka=True, rozmiar=6)


def signatures(s, epodpis):
    s.add('pasmo podsumowanie wysokosc=8')
    s.text(0, 2, W, 5, 'Objaśnienia:', rozmiar=6, jesli=q('PUSTE(qrUwagi.UWAGI) = false'))
    s.add('pasmo dane zbior=qrUwagi wysokosc=4')
    s.text(0, 0, 30, 4, '[qrUwagi.KOD] [qrUwagi.PAR][qrUwagi.PAR4]', rozmiar=6)
    s.text(30, 0, W - 30, 4, '[qrUwagi.UWAGI]', rozmiar=6)
    s.add('pasmo podsumowanie wysokosc=26')
    if epodpis:
        s.text(0, 4, 62, 4, 'Główny księgowy', rozmiar=6)
        s.text(0, 8, 62, 10, '[SKARBNIK_EPODPIS]', zawijaj=True, gora=True, rozmiar=6)
        s.text(64, 4, 62, 4, 'Dokument podpisany elektronicznie', wyrownanie='srodek', rozmiar=6, jesli='JEST_EPODPIS')
        s.text(64, 8, 62, 4, '[data_spraw]', wyrownanie='srodek', rozmiar=6)
        s.text(128, 4, 62, 4, 'Kierownik jednostki', rozmiar=6)
        s.text(128, 8, 62, 10, '[PRZEWZARZ_EPODPIS]', zawijaj=True, gora=True, rozmiar=6)
    else:
        s.text(0, 4, 62, 6, '[SKARBNIK_PODPIS]', wyrownanie='srodek', rozmiar=7)
        s.add('    linia x=0 y=11 w=62 h=0')
        s.text(0, 11, 62, 4, '(główny księgowy)', wyrownanie='srodek', rozmiar=6)
        s.text(64, 4, 62, 6, '[data_spraw]', wyrownanie='srodek', rozmiar=7)
        s.add('    linia x=70 y=11 w=50 h=0')
        s.text(64, 11, 62, 4, '(rok, miesiąc, dzień)', wyrownanie='srodek', rozmiar=6)
        s.text(128, 4, 62, 6, '[PRZEWZARZ_PODPIS]', wyrownanie='srodek', rozmiar=7)
        s.add('    linia x=128 y=11 w=62 h=0')
        s.text(128, 11, 62, 4, '(kierownik jednostki)', wyrownanie='srodek', rozmiar=6)


def page(s, name):
    s.add('strona nazwa=' + q(name))
    s.add('pasmo naglowek_strony wysokosc=5')
    # The form of 2009 bears its own symbol (Rb-30 became Rb-30S with the forms of 2010).
    s.text(0, 0, W, 4, s.tytul if okres_staly is not None else '[symbol_spraw]', wyrownanie='prawo', pogrubiony=True)


def write(s, nazwa, komentarz):
    path = os.path.join(OUT, nazwa)
    with open(path, 'w', encoding='utf-8') as f:
        f.write('# ' + komentarz + '\n')
        f.write('# Wytworzony przez tools/szablony-rb3x.py: zmiany wprowadza się w skrypcie.\n')
        f.write('szablon tytul=%s orientacja=pionowa marginesy=10,8,10,8 czcionka="DejaVu Sans" rozmiar=7\n' % q(s.tytul))
        f.write('\n'.join(s.lines) + '\n')


# Tabs A and B of the Rb-30, Rb-31 and Rb-33: the paragraphs, then the fixed
# rows as (code, label, text, options); a label may name the prefix as {p}.
# The rows of the 2005 form come first and only on it.
def tabs_ab(s, p, wzor, a_rows, b_wzor, b_rows):
    r5 = not wzor

    def rows(lista, cols, lw):
        for kod, etykieta, tekst, opcje in lista:
            row(s, p + kod, etykieta.format(p=p), tekst, cols, lw, **opcje)

    cols = columns(r5, 'Należności')
    lw = table_head(s, 'A. Przychody', cols, 'Paragraf')
    paragraphs(s, p + 'G', 'przychody według paragrafów klasyfikacji budżetowej', cols, lw)
    rows(([A_I110] if wzor else []) + a_rows, cols, lw)
    cols = columns(r5, 'Zobowiązania')
    lw = table_head(s, 'B. Koszty i inne obciążenia', cols, 'Paragraf')
    paragraphs(s, p + 'M', 'koszty według paragrafów klasyfikacji budżetowej', cols, lw)
    rows((b_wzor if wzor else []) + b_rows, cols, lw)


A_I110 = ('I110', 'I 110', 'dotacje z budżetu', {})
A_K100_H = [('K100', 'K 100', 'pozostałe przychody', {}),
            ('H', 'H [{p}H.PAR]', 'Przychody ogółem (suma kontrolna)', {'bold': True})]
A_K110_L190 = [('K110', 'K 110', 'stan środków obrotowych na początek okresu', {}),
               ('L190', 'L 190', 'Razem (H + K 110)', {'bold': True})]
B_P100_N = [('P100', 'P 100', 'pozostałe koszty', {}),
            ('N', 'N [{p}N.PAR]', 'Koszty ogółem (suma kontrolna)', {'bold': True})]


# ---- Rb-30 ------------------------------------------------------------------------------------------

RB30_OPIS = 'SPRAWOZDANIE z wykonania planów finansowych zakładów budżetowych'


def rb30_ab(s, p, wzor):
    tabs_ab(s, p, wzor, A_K100_H + A_K110_L190,
            [('J100', 'J 100', 'amortyzacja', {}), ('I100', 'I 100', 'wydatki inwestycyjne z dotacji', {})],
            B_P100_N + [('P110', 'P 110', 'wpłata do budżetu nadwyżki środków obrotowych', {}),
                        ('P120', 'P 120', 'stan środków obrotowych na koniec okresu', {}),
                        ('P130', 'P 130', 'inne zmniejszenia', {}),
                        ('S190', 'S 190', 'Razem (N + P 110 + P 120 + P 130)', {'bold': True})]
            + ([('T140', 'T 140', 'pozostałe obciążenia', {'jesli': 'frOkres.OD2014'})] if wzor else []))


RB30_C_STARY = [('010', 'Środki pieniężne (w tym środki w kasie)'), ('020', 'Należności'),
                ('030', 'Pozostałe środki obrotowe'), ('050', 'Zobowiązania i inne rozliczenia'),
                ('051', 'w tym: wobec inwest. finans. ze środków własnych'),
                ('052', '    wobec inwestycji finansowanych z dotacji'),
                ('053', '    wobec inwestycji finans. ze środków z innych źródeł'),
                ('070', 'Stan środków obrotowych netto(W010+W020+W030-W050)')]
RB30_C_2005 = [('010', 'Środki pieniężne (w tym środki w kasie)', None), ('020', 'Należności netto', None),
               ('021', 'Kwota odpisu aktualizującego należności', None),
               ('022', 'Kwota odsetek od należności niezapłaconych w terminie', 'not frOkres.OD2014'),
               ('022', 'Odsetki od należności niezapłaconych w terminie (nieobjęte odpisem aktualizującym)', 'frOkres.OD2014'),
               ('023', 'Należności netto wymagalne', 'frOkres.OD2014'),
               ('030', 'Pozostałe środki obrotowe', None), ('040', 'Zobowiązania i inne rozliczenia', None),
               ('041', 'w tym: wobec inwest. finans. z środków własnych', None),
               ('042', '    wobec inwestycji finansowanych z dotacji', None),
               ('043', '    wobec inwestycji finans. z środków z innych źródeł', None),
               ('044', 'Zobowiązania wymagalne', 'frOkres.OD2014'),
               ('070', 'Stan środków obrotowych netto(W010+W020+W030-W040)', None),
               ('080', 'Należności od pracowników', None), ('081', 'Należności z tytułu sprzedaży dóbr i usług', None),
               ('090', 'Zobowiązania z tytułu wynagrodzeń', None),
               ('091', 'Zobowiązania z tytułu składek na ubezpieczenia społeczne', None),
               ('092', 'w tym z tytułu: składek na FUS', None), ('093', '    składek na Fundusz Pracy', None),
               ('094', 'Zobowiązania z tytułu zakupu dóbr i usług', None)]
RB30_U = [('100', 'Wydatki inwestycyjne'), ('200', 'Zródła sfinansowania wydatków inwestycyjnych:'),
          ('201', ' - środki z lat ubiegłych'), ('202', ' - dotacje celowe'), ('203', ' - środki własne'),
          ('204', ' - inne środki'), ('300', 'Zobowiązania dotyczące inwestycji:'),
          ('301', ' - na początek okresu sprawozdawczego'), ('302', ' - na koniec okresu sprawozdawczego'),
          ('303', 'Zobowiązania wobec budżetu z tytułu zwrotu dotacji na inwestycje')]
RB30_Z = [('100', 'Podatek dochodowy od osób prawnych', None), ('101', 'Wpłata nadwyżki środków obrotowych', None),
          ('102', 'Podatek VAT od otrzymanych dotacji przedmiotowych', 'not frOkres.OD2018')]


def labelled(s, p, kod, tytul, rows, tR1, tR4):
    cols = columns(False, '', tR1, tR4)
    lw = table_head(s, tytul, cols)
    for r in rows:
        par, label = r[0], r[1]
        jesli = r[2] if len(r) > 2 else None
        row(s, p + kod + par, kod + ' ' + par, label, cols, lw, bold=par == '070', jesli=jesli)


def rb30(epodpis):
    s = Szablon('RB30', 'Rb-30')
    p = 'frRB30'
    header_args = ('Rb-30', RB30_OPIS, 'Symbol zakładu')
    # 0: A and B of the older form; 1: of the 2005 form.
    for wzor in (False, True):
        page(s, 'A i B' + (' (wzór 2005)' if wzor else ''))
        header(s, *header_args)
        rb30_ab(s, p, wzor)
        footer(s)
    # 2: C, D.1, D.2 of the older form; 3: C of the 2005 form; 4: D.1, D.2 of the 2005 form.
    page(s, 'C i D')
    labelled(s, p, 'W', 'C. Stan na początek i koniec okresu sprawozdawczego', RB30_C_STARY, 'początek okresu', 'koniec okresu')
    labelled(s, p, 'U', 'D.1. Informacja o finansowaniu inwestycji zakładu budżetowego', RB30_U, 'Plan', 'Wykonanie')
    labelled(s, p, 'Z', 'D.2. Informacja o rozliczeniu kasowym z budżetem', RB30_Z[:2], 'za poprzedni rok budżetowy',
             'za okres sprawozdawczy')
    footer(s)
    page(s, 'C (wzór 2005)')
    labelled(s, p, 'W', 'C. Stan na początek i koniec okresu sprawozdawczego', RB30_C_2005, 'początek okresu', 'koniec okresu')
    footer(s)
    page(s, 'D (wzór 2005)')
    labelled(s, p, 'U', 'D.1. Informacja o finansowaniu inwestycji zakładu budżetowego', RB30_U, 'Plan', 'Wykonanie')
    labelled(s, p, 'Z', 'D.2. Informacja o rozliczeniu kasowym z budżetem', RB30_Z, 'za poprzedni rok budżetowy',
             'za okres sprawozdawczy')
    footer(s)
    # 5: objaśnienia i podpisy of the older form; 6: of the 2005 form.
    for wzor in (False, True):
        page(s, 'Podpisy' + (' (wzór 2005)' if wzor else ''))
        signatures(s, epodpis)
        footer(s)
    return s


# ---- Rb-31 ------------------------------------------------------------------------------------------

RB31_OPIS = 'SPRAWOZDANIE z wykonania planów finansowych gospodarstw pomocniczych'
RB31_C = [('S', '100', 'Wynik finansowy brutto  (H - N)'), ('Q', '110', 'Podatek dochodowy od osób prawnych (ustalony)'),
          ('Q', '111', '  kwota zwolnienia od podatku dochodowego'), ('Q', '120', 'Inne obciążenia wyniku finansowego'),
          ('R', '200', 'Zysk do podziału  (S100-Q110-Q120)'), ('R', '210', '  wpłata  do budżetu'),
          ('R', '100', 'zysk pozostający w gospodarstwie pomocniczym'), ('R', '110', 'Strata  -  ze znakiem minus')]
RB31_D = [('100', ' - zysk'), ('200', ' - strata'), ('120', 'Zwiększenie środków obrotowych'),
          ('130', 'Dofinansowanie inwestycji'), ('140', 'Inne cele'),
          ('210', 'Zmniejszenie środków obrotowych na pokrycie ujemnego wyniku finansowego')]


def rb31_ab(s, p, wzor):
    tabs_ab(s, p, wzor, A_K100_H, [('I100', 'I 100', 'wydatki inwestycyjne z dotacji', {})], B_P100_N)


def rb31_cd(s, p):
    cols = columns(False, '')
    lw = table_head(s, 'C. Rozliczenie wyniku', cols)
    for kod, par, label in RB31_C:
        row(s, p + kod + par, kod + ' ' + par, label, cols, lw, bold=(kod + par) in ('S100', 'R200'))
    labelled(s, p, 'T', 'D. Podział zysku pozostającego w gospodarstwie lub pokrycie straty', RB31_D, 'Plan', 'Wykonanie')


def rb31_ef(s, p, wzor):
    e = [('010', 'Środki pieniężne (w tym środki w kasie)'), ('020', 'Należności netto' if wzor else 'Należności')]
    if wzor:
        e += [('021', 'Kwota odpisu aktualizującego należności'),
              ('022', 'Kwota odsetek od należności niezapłaconych w terminie')]
    e += [('030', 'Pozostałe środki obrotowe'), ('040', 'Zobowiązania'),
          ('070', 'Stan środków obrotowych netto (W010+W020+W030-W040)' if wzor else 'Stan środków obrotowych netto')]
    if wzor:
        e += [('080', 'Należności od pracowników'), ('081', 'Należności z tytułu sprzedaży dóbr i usług'),
              ('090', 'Zobowiązania z tytułu wynagrodzeń'),
              ('091', 'Zobowiązania z tytułu składek na ubezpieczenia społeczne'),
              ('092', 'w tym z tytułu: składek na FUS'), ('093', '    składek na Fundusz Pracy'),
              ('094', 'Zobowiązania z tytułu zakupu dóbr i usług')]
    labelled(s, p, 'W', 'E. Stan środków obrotowych', e, 'początek okresu', 'koniec okresu')
    f = [('100', 'Podatek dochodowy od osób prawnych'), ('101', 'Wpłata z zysku do budżetu')]
    if wzor:
        f += [('102', 'Podatek VAT od otrzymanych dotacji przedmiotowych')]
    labelled(s, p, 'Z', 'F. Dane uzupełniające', f, 'poprzedni rok', 'okres sprawozdawczy')


def rb31(epodpis):
    s = Szablon('RB31', 'Rb-31')
    p = 'frRB31'
    args = ('Rb-31', RB31_OPIS, 'Symbol gosp. pom.')
    # 0: A, B of the older form; 1: of the 2005 form.
    for wzor in (False, True):
        page(s, 'A i B' + (' (wzór 2005)' if wzor else ''))
        header(s, *args)
        rb31_ab(s, p, wzor)
        footer(s)
    # 2: C to F of the older form; 3: C and D of the 2005 form.
    page(s, 'C do F')
    rb31_cd(s, p)
    rb31_ef(s, p, False)
    footer(s)
    page(s, 'C i D (wzór 2005)')
    rb31_cd(s, p)
    footer(s)
    # 4: objaśnienia i podpisy of the older form; 5: E and F of the 2005 form; 6: its objaśnienia i podpisy.
    page(s, 'Podpisy')
    signatures(s, epodpis)
    footer(s)
    page(s, 'E i F (wzór 2005)')
    rb31_ef(s, p, True)
    footer(s)
    page(s, 'Podpisy (wzór 2005)')
    signatures(s, epodpis)
    footer(s)
    return s


# ---- Rb-32 ------------------------------------------------------------------------------------------

def rb32(epodpis):
    s = Szablon('RB32', 'Rb-32')
    p = 'frRB32'
    page(s, 'Sprawozdanie')
    header(s, 'Rb-32', 'SPRAWOZDANIE z wykonania planów finansowych środków specjalnych', 'Symbol środka')
    cols = columns(False, '')
    lw = table_head(s, 'A. Przychody', cols, 'Paragraf')
    paragraphs(s, p + 'G', 'przychody według paragrafów klasyfikacji budżetowej', cols, lw)
    row(s, p + 'H', 'H [%sH.PAR]' % p, 'Przychody ogółem (suma kontrolna)', cols, lw, bold=True)
    row(s, p + 'K110', 'K 110', 'stan środków na początek okresu', cols, lw)
    row(s, p + 'L190', 'L 190', 'Razem (H + K 110)', cols, lw, bold=True)
    lw = table_head(s, 'B. Koszty i inne obciążenia', cols, 'Paragraf')
    paragraphs(s, p + 'M', 'wydatki według paragrafów klasyfikacji budżetowej', cols, lw)
    row(s, p + 'N', 'N [%sN.PAR]' % p, 'Wydatki ogółem (suma kontrolna)', cols, lw, bold=True)
    row(s, p + 'P120', 'P 120', 'stan środków na koniec okresu', cols, lw)
    row(s, p + 'S190', 'S 190', 'Razem (N + P 120)', cols, lw, bold=True)
    labelled(s, p, 'W', 'C. Stan na początek i koniec okresu sprawozdawczego',
             [('020', 'Należności'), ('040', 'Zobowiązania')], 'początek okresu', 'koniec okresu')
    signatures(s, epodpis)
    footer(s)
    return s


# ---- Rb-33 ------------------------------------------------------------------------------------------

RB33_OPIS = 'SPRAWOZDANIE z wykonania planów finansowych funduszy celowych nie posiadających osobowości prawnej'


def rb33_ab(s, p, wzor):
    tabs_ab(s, p, wzor, A_K100_H + A_K110_L190, [('I100', 'I 100', 'wydatki inwestycyjne', {})],
            B_P100_N + [('P130', 'P 130', 'stan środków obrotowych na koniec okresu', {}),
                        ('S190', 'S 190', 'Razem (N + P 130)', {'bold': True})])


RB33_C_STARY = [('010', 'Środki pieniężne (w tym środki w kasie)'), ('020', 'Należności'),
                ('030', 'Pozostałe środki obrotowe'), ('040', 'Zobowiązania'),
                ('070', 'Stan środków obrotowych netto (W010+W020+W030-W040)')]
RB33_C_2005 = [('010', 'Środki pieniężne (w tym środki w kasie)', 'not frOkres.OD2017_12'),
               ('010', 'Środki pieniężne (w tym: środki w kasie, wolne środki przekazane Ministrowi Finansów)',
                'frOkres.OD2017_12'),
               ('020', 'Należności netto', 'not frOkres.OD2017_12'),
               ('020', 'Należności netto (pomniejszone o odpis aktualizujący)', 'frOkres.OD2017_12'),
               ('021', 'Kwota odpisu aktualizującego należności', None),
               ('022', 'Kwota odsetek od należności niezapłaconych w terminie', 'not frOkres.OD2017_12'),
               ('022', 'Odsetki od należności niezapłaconych w terminie (nieobjęte odpisem aktualizującym)',
                'frOkres.OD2017_12'),
               ('030', 'Pozostałe środki obrotowe', None), ('040', 'Zobowiązania', None),
               ('070', 'Stan środków obrotowych netto (W010+W020+W030-W040)', None)]


def rb33_d(s, p, kod, tytul, opisPar):
    cols = columns(False, '', 'Stan na początek okresu', 'Stan na koniec okresu')
    lw = table_head(s, tytul, cols, 'Paragraf')
    paragraphs(s, p + kod, opisPar, cols, lw)
    row(s, p + kod + '100', kod + ' 100', 'pozostałe', cols, lw)
    row(s, p + kod + 'RAZEM', kod, 'Razem', cols, lw, bold=True)


def rb33(epodpis):
    s = Szablon('RB33', 'Rb-33')
    p = 'frRB33'
    args = ('Rb-33', RB33_OPIS, 'Symbol funduszu')
    # 0: A, B of the older form; 1: of the 2005 form.
    for wzor in (False, True):
        page(s, 'A i B' + (' (wzór 2005)' if wzor else ''))
        header(s, *args)
        rb33_ab(s, p, wzor)
        footer(s)
    # 2: C, objaśnienia i podpisy of the older form.
    page(s, 'C i podpisy')
    labelled(s, p, 'W', 'C. Stan na początek i koniec okresu sprawozdawczego', RB33_C_STARY, 'początek okresu',
             'koniec okresu')
    signatures(s, epodpis)
    footer(s)
    # 3: C of the 2005 form; 4: D1 and D2; 5: objaśnienia i podpisy.
    page(s, 'C (wzór 2005)')
    labelled(s, p, 'W', 'C. Stan na początek i koniec okresu sprawozdawczego', RB33_C_2005, 'początek okresu',
             'koniec okresu')
    footer(s)
    page(s, 'D1 i D2 (wzór 2005)')
    rb33_d(s, p, 'X', 'D1. Należności', 'należności według paragrafów klasyfikacji budżetowej')
    rb33_d(s, p, 'Y', 'D2. Zobowiązania', 'zobowiązania według paragrafów klasyfikacji budżetowej')
    footer(s)
    page(s, 'Podpisy (wzór 2005)')
    signatures(s, epodpis)
    footer(s)
    return s


# ---- Rb-34 ------------------------------------------------------------------------------------------

def rb34_paragraphs(s, kod, tytul, opis):
    p = 'frdsRB34'
    cols = columns(False, '')
    s.add('pasmo tytul wysokosc=14')
    s.text(0, 0, W, 5, tytul, pogrubiony=True, rozmiar=8)
    heads = [(0, 12, 'Dział'), (12, 16, 'Rozdział'), (28, 16, 'Paragraf'), (44, 86, 'Wyszczególnienie'),
             (130, 30, 'Plan'), (160, 30, 'Wykonanie')]
    for x, w, t in heads:
        s.text(x, 5, w, 9, t, wyrownanie='srodek', ramka=True, tlo=True, zawijaj=True, rozmiar=6)
    for zbior, master in ((p + kod, None), (p + kod + '_1', p + kod)):
        head = 'pasmo dane zbior=%s wysokosc=4.5' % zbior
        if master:
            head += ' master=%s klucz=DZIAL,ROZDZIAL' % master
        s.add(head)
        s.text(0, 0, 12, 4.5, '[%s.DZIAL]' % zbior, wyrownanie='srodek', ramka=True, rozmiar=6)
        s.text(12, 0, 16, 4.5, '[%s.ROZDZIAL]' % zbior, wyrownanie='srodek', ramka=True, rozmiar=6)
        s.text(28, 0, 16, 4.5, '[%s.PAR][%s.PAR4]' % (zbior, zbior), wyrownanie='srodek', ramka=True, rozmiar=6)
        s.text(44, 0, 86, 4.5, opis if not master else 'w tym: ' + opis, ramka=True, rozmiar=6)
        s.text(130, 0, 30, 4.5, '[%s.R1]' % zbior, wyrownanie='prawo', format='kwota', ramka=True, rozmiar=6)
        s.text(160, 0, 30, 4.5, '[%s.R4]' % zbior, wyrownanie='prawo', format='kwota', ramka=True, rozmiar=6)


def rb34_row(s, zbior, symbol, label, bold=False, jesli=None):
    drukuj, jesli = warunek(jesli)
    if not drukuj:
        return
    head = 'pasmo tytul wysokosc=5'
    if jesli:
        head += ' jesli=' + q(jesli)
    s.add(head)
    s.text(0, 0, 44, 5, symbol, wyrownanie='srodek', ramka=True, pogrubiony=bold, rozmiar=6)
    s.text(44, 0, 86, 5, label, ramka=True, zawijaj=True, pogrubiony=bold, rozmiar=6)
    s.text(130, 0, 30, 5, '[%s.R1]' % zbior, wyrownanie='prawo', format='kwota', ramka=True, pogrubiony=bold, rozmiar=6)
    s.text(160, 0, 30, 5, '[%s.R4]' % zbior, wyrownanie='prawo', format='kwota', ramka=True, pogrubiony=bold, rozmiar=6)


def rb34(epodpis):
    s = Szablon('RB34', 'Rb-34')
    p = 'frdsRB34'
    page(s, 'A')
    header(s, 'Rb-34', 'SPRAWOZDANIE z wykonania planu dochodów własnych jednostek budżetowych', 'Symbol')
    rb34_paragraphs(s, 'G', 'A. Przychody', 'przychody według paragrafów klasyfikacji budżetowej')
    rb34_row(s, p + 'H', 'H [%sH.PAR]' % p, 'Przychody ogółem (suma kontrolna)', bold=True)
    rb34_row(s, p + 'K150', 'K 150', 'stan środków na początek okresu')
    rb34_row(s, p + 'L190', 'L 190', 'Razem (H + K 150)', bold=True)
    footer(s)
    page(s, 'B')
    rb34_paragraphs(s, 'M', 'B. Koszty i inne obciążenia', 'wydatki według paragrafów klasyfikacji budżetowej')
    rb34_row(s, p + 'N', 'N [%sN.PAR]' % p, 'Wydatki ogółem (suma kontrolna)', bold=True)
    rb34_row(s, p + 'P150', 'P 150', 'stan środków na koniec okresu')
    rb34_row(s, p + 'S190', 'S 190', 'Razem (N + P 150)', bold=True)
    footer(s)
    page(s, 'C')
    s.add('pasmo tytul wysokosc=14')
    s.text(0, 0, W, 5, 'C. Stan na początek i koniec okresu sprawozdawczego', pogrubiony=True, rozmiar=8)
    for x, w, t in ((0, 44, 'Symbol'), (44, 86, 'Wyszczególnienie'), (130, 30, 'początek okresu'),
                    (160, 30, 'koniec okresu')):
        s.text(x, 5, w, 9, t, wyrownanie='srodek', ramka=True, tlo=True, zawijaj=True, rozmiar=6)
    rb34_row(s, p + 'W20', 'W 020', 'Należności', jesli='not frOkres.OD2014')
    rb34_row(s, p + 'W20', 'W 020', 'Należności netto', jesli='frOkres.OD2014')
    rb34_row(s, p + 'W21', 'W 021', 'Kwota odpisu aktualizującego należności', jesli='frOkres.OD2006_06')
    rb34_row(s, p + 'W22', 'W 022', 'Kwota odsetek od należności niezapłaconych w terminie',
             jesli='frOkres.OD2006_06 and not frOkres.OD2014')
    rb34_row(s, p + 'W22', 'W 022', 'Odsetki od należności niezapłaconych w terminie (nieobjęte odpisem aktualizującym)',
             jesli='frOkres.OD2014')
    rb34_row(s, p + 'W40', 'W 040', 'Zobowiązania')
    footer(s)
    page(s, 'Objaśnienia i podpisy')
    s.add('pasmo podsumowanie wysokosc=8')
    s.text(0, 2, W, 5, 'Objaśnienia:', rozmiar=6, jesli=q('PUSTE(frdsUwagi.UWAGI) = false'))
    s.add('pasmo dane zbior=frdsUwagi wysokosc=4')
    s.text(0, 0, 40, 4, '[frdsUwagi.DZIAL] [frdsUwagi.ROZDZIAL] [frdsUwagi.KOD] [frdsUwagi.PAR][frdsUwagi.PAR4]', rozmiar=6)
    s.text(40, 0, W - 40, 4, '[frdsUwagi.UWAGI]', rozmiar=6)
    lines = signatures_only(epodpis)
    s.lines.extend(lines)
    footer(s)
    return s


def signatures_only(epodpis):
    t = Szablon('x', 'x')
    signatures(t, epodpis)
    # Only the signatures, without the remark bands of the other reports.
    i = [n for n, l in enumerate(t.lines) if l.startswith('pasmo podsumowanie wysokosc=26')][0]
    return t.lines[i:]


for typ, fn, opis in (('RB30', rb30, 'Rb-30: sprawozdanie z wykonania planów finansowych zakładów budżetowych.'),
                      ('RB31', rb31, 'Rb-31: sprawozdanie z wykonania planów finansowych gospodarstw pomocniczych.'),
                      ('RB32', rb32, 'Rb-32: sprawozdanie z wykonania planów finansowych środków specjalnych.'),
                      ('RB33', rb33, 'Rb-33: sprawozdanie z wykonania planów finansowych funduszy celowych nie '
                                     'posiadających osobowości prawnej.'),
                      ('RB34', rb34, 'Rb-34: sprawozdanie z wykonania planu dochodów własnych jednostek budżetowych.')):
    for epodpis in (False, True):
        nazwa = 'jb_frSpr%s%s.frf' % (typ, '_epodpis' if epodpis else '')
        write(fn(epodpis), nazwa, opis + (' Wersja podpisana elektronicznie.' if epodpis else ''))

# The forms of the end of 2009, printed from the print menu in later periods.
okres_staly = OKRES_2009
for typ, fn, opis in (('RB30', rb30, 'Rb-30'), ('RB33', rb33, 'Rb-33'), ('RB34', rb34, 'Rb-34')):
    write(fn(False), 'jb_frSpr%s_2009.frf' % typ, opis + ': wzór sprawozdania obowiązujący w 2009 roku.')
okres_staly = None
