#!/usr/bin/env python3
"""Writes the templates of the two-period comparison and of the summaries
across units into szablony/: jb_PorownanieD.frf and jb_PorownanieW.frf (the
lines of two reports of the unit side by side, under their chapters),
jb_PorownanieCzast.frf (the partial reports of every unit: four pages, by
paragraph, chapter, section and without classification), jb_ZestawGrP_D.frf,
jb_ZestawGrP_W.frf and ZestawGrP_RB50.frf (twelve pages: the four summing
orders, each with every column and with plan and execution only; the order
1 pages are the three summaries of that order) and jb_ZestawKolumnParW.frf
(paragraphs in columns, six to a block).

The "opis" cells are objects named "opis...": the program gives them the
font size chosen in the window and lets their rows grow with it. Change the
layouts here and run the script again.
"""

import os
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'szablony')

def t(x, y, w, h, tekst, *flagi, **attr):
    a = ' '.join(f'{k}={v}' for k, v in attr.items())
    f = ' '.join(flagi)
    return f'    tekst x={x} y={y} w={w} h={h} {a} {f} | {tekst}'.replace('  ', ' ')

def stopka():
    return ['pasmo stopka_strony wysokosc=6', t(0, 1, 277, 4, 'Strona [STRONA] z [STRON]', wyrownanie='prawo', rozmiar=7)]

# ---------------- two-period comparison ----------------
def porownanie(typ):
    nazwa = 'dochodów (Rb-27S)' if typ == 'D' else 'wydatków (Rb-28S)'
    L = ['szablon tytul="Zestawienie analityczno-porównawcze" orientacja=pozioma marginesy=10,10,10,10 rozmiar=7',
         'strona nazwa=Porownanie',
         'pasmo tytul wysokosc=24',
         t(0, 0, 277, 6, f'Zestawienie analityczno-porównawcze {nazwa}', 'pogrubiony', wyrownanie='srodek', rozmiar=11),
         t(0, 7, 277, 5, '[nazwa_jb]', wyrownanie='srodek', rozmiar=9),
         t(0, 13, 277, 5, 'Porównanie okresów: [LOkres] i [ROkres]', wyrownanie='srodek', rozmiar=9),
         'pasmo naglowek_tabeli wysokosc=14 powtarzaj']
    kol = [(0, 12, 'Dział'), (12, 16, 'Rozdział'), (28, 16, 'Paragraf')]
    x = 44
    w = 38.8
    for nag in ['Plan\\n[LOkres]', 'Wykonanie\\n[LOkres]', 'Plan\\n[ROkres]', 'Wykonanie\\n[ROkres]', 'Zmiana wykonania', 'Wykonanie [ROkres] w % [LOkres]']:
        kol.append((round(x, 2), w, nag)); x += w
    for (x0, w0, n) in kol:
        L.append(t(x0, 0, w0, 14, n, 'ramka', 'zawijaj', 'tlo', wyrownanie='srodek', rozmiar=6.5))
    def wiersz(zb, pogr):
        fl = ['ramka'] + (['pogrubiony'] if pogr else [])
        r = [t(0, 0, 12, 4.5, f'[{zb}.DZIAL]', *fl, wyrownanie='srodek'),
             t(12, 0, 16, 4.5, f'[{zb}.ROZDZIAL]', *fl, wyrownanie='srodek'),
             t(28, 0, 16, 4.5, '' if zb == 'fdsRozdzialy' else f'[{zb}.PAR][{zb}.PAR4]', *fl, wyrownanie='srodek')]
        x = 44
        for f, fmt in [('L_R1', 'kwota'), ('L_R4', 'kwota'), ('P_R1', 'kwota'), ('P_R4', 'kwota'), ('ROZNICA', 'kwota'), ('DYNAMIKA', 'procent')]:
            r.append(t(round(x, 2), 0, w, 4.5, f'[{zb}.{f}]', *fl, wyrownanie='prawo', format=fmt)); x += w
        return r
    L.append('pasmo dane zbior=fdsRozdzialy wysokosc=4.5')
    L += wiersz('fdsRozdzialy', True)
    L.append('pasmo dane zbior=fdsParagrafy master=fdsRozdzialy klucz=DZIAL,ROZDZIAL wysokosc=4.5')
    L += wiersz('fdsParagrafy', False)
    L.append('pasmo podsumowanie wysokosc=6')
    L.append(t(0, 0, 44, 5, 'Razem', 'ramka', 'pogrubiony', wyrownanie='srodek'))
    x = 44
    for f in ['L_R1', 'L_R4', 'P_R1', 'P_R4', 'ROZNICA']:
        L.append(t(round(x, 2), 0, w, 5, f'[SUMA(fdsParagrafy.{f})]', 'ramka', 'pogrubiony', wyrownanie='prawo', format='kwota')); x += w
    L.append(t(round(x, 2), 0, w, 5, '', 'ramka'))
    L += stopka()
    return L

def czastkowe():
    L = ['szablon tytul="Porównanie sprawozdań cząstkowych" orientacja=pozioma marginesy=10,10,10,10 rozmiar=7']
    poziomy = [
        ('Sumarycznie wg paragrafów', 'fdsParagrafy', 'CZAST', 'fdsJednostkiP', 'CZAST,DZIAL,ROZDZIAL,PAR,PAR4',
         lambda z: f'dział [{z}.DZIAL], rozdział [{z}.ROZDZIAL], paragraf [{z}.PAR][{z}.PAR4]'),
        ('Sumarycznie wg rozdziałów', 'fdsRozdzialy', 'CZAST', 'fdsJednostkiR', 'CZAST,DZIAL,ROZDZIAL',
         lambda z: f'dział [{z}.DZIAL], rozdział [{z}.ROZDZIAL]'),
        ('Sumarycznie wg działów', 'fdsDzialy', 'CZAST', 'fdsJednostkiD', 'CZAST,DZIAL', lambda z: f'dział [{z}.DZIAL]'),
        ('Jednostki (bez podziałki klasyfikacyjnej)', None, None, 'fdsJednostki', 'CZAST', None),
    ]
    w = 40
    def kwoty(zb, pogr, y=0, h=4.5):
        fl = ['ramka'] + (['pogrubiony'] if pogr else [])
        r = []
        x = 117
        for f in ['L_R1', 'L_R4', 'P_R1', 'P_R4']:
            r.append(t(x, y, w, h, f'[{zb}.{f}]', *fl, wyrownanie='prawo', format='kwota')); x += w
        return r
    for tytul, zb, klucz, jed, kluczJ, opis in poziomy:
        L.append(f'strona nazwa="{tytul}"')
        L.append('pasmo tytul wysokosc=20')
        L.append(t(0, 0, 277, 6, 'Porównanie sprawozdań cząstkowych – [IIF(typspr = \'W\', \'wydatki\', \'dochody\')]', 'pogrubiony', wyrownanie='srodek', rozmiar=11))
        L.append(t(0, 7, 277, 5, f'{tytul}; okresy: [LOkres] i [ROkres]', wyrownanie='srodek', rozmiar=9))
        L.append(t(0, 13, 277, 5, "[IIF(filtrczastek, 'Wybrany program', 'Wszystkie programy')][IIF(ukryjzerowa, ', bez pozycji zerowych', '')]", wyrownanie='srodek', rozmiar=8))
        L.append('pasmo naglowek_tabeli wysokosc=10 powtarzaj')
        L.append(t(0, 0, 117, 10, 'Program / klasyfikacja / jednostka', 'ramka', 'tlo', wyrownanie='srodek'))
        x = 117
        for n in ['Plan [LOkres]', 'Wykonanie [LOkres]', 'Plan [ROkres]', 'Wykonanie [ROkres]']:
            L.append(t(x, 0, w, 10, n, 'ramka', 'tlo', 'zawijaj', wyrownanie='srodek', rozmiar=6.5)); x += w
        L.append('pasmo dane zbior=fdsCzastki wysokosc=5')
        L.append(t(0, 0, 117, 5, '[fdsCzastki.NAZWA]', 'ramka', 'pogrubiony'))
        L += kwoty('fdsCzastki', True, 0, 5)
        if zb:
            L.append(f'pasmo dane zbior={zb} master=fdsCzastki klucz={klucz} wysokosc=4.5')
            L.append(t(4, 0, 113, 4.5, opis(zb), 'ramka'))
            L += kwoty(zb, False)
            L.append(f'pasmo dane zbior={jed} master={zb} klucz={kluczJ} wysokosc=4.5')
        else:
            L.append(f'pasmo dane zbior={jed} master=fdsCzastki klucz={kluczJ} wysokosc=4.5')
        L.append(t(10, 0, 107, 4.5, f'[{jed}.ID_JB] [{jed}.URZAD]', 'ramka', rozmiar=6.5))
        L += kwoty(jed, False)
        L += stopka()
    return L

# ---------------- paragraph-group summaries ----------------
KOLUMNY = {
    'D': [('R1', 'Plan'), ('R4', 'Dochody wykonane'), ('R6', 'Nadpłaty'), ('R10', 'Należności pozostałe do zapłaty'), ('R5', 'Zaległości')],
    'W': [('R1', 'Plan'), ('R4', 'Wydatki wykonane'), ('R11', 'Zobowiązania ogółem'), ('R12U', 'Wymagalne z lat ubiegłych'), ('R12B', 'Wymagalne z roku bieżącego')],
}
PW = [('R1', 'Plan'), ('R4', 'Wykonanie')]

def grp(strona):
    rb50 = strona == 'RB50'
    pref = 'fds' if rb50 else f'fds{strona}'
    L = ['szablon tytul="Zestawienie według opisówek" orientacja=pozioma marginesy=10,10,10,10 rozmiar=7']
    uklady = [
        (0, 'dział - rozdział - jednostka - paragraf'),
        (1, 'dział - rozdział - jednostka - grupa - paragraf'),
        (1, 'dział - jednostka - grupa - paragraf'),
        (1, 'jednostka - grupa - paragraf'),
        (2, 'dział - jednostka - grupa'),
        (3, 'dział - jednostka - 4 cyfra paragrafu'),
    ]
    def strona_(kolejnosc, podtyp, tytul, kolumny):
        n = len(kolumny)
        xk = 277 - 32 * n
        wk = 32
        S = [f'strona nazwa="{tytul}"', 'pasmo tytul wysokosc=20',
             t(0, 0, 277, 6, '[STRONA_NAZWA] według opisówek – [ZRODLO_NAZWA]', 'pogrubiony', wyrownanie='srodek', rozmiar=11),
             t(0, 7, 277, 5, 'Stan na [DATA1] [ROK1] r.; kolejność: ' + tytul, wyrownanie='srodek', rozmiar=8),
             'pasmo naglowek_tabeli wysokosc=10 powtarzaj',
             t(0, 0, xk, 10, 'Klasyfikacja / jednostka / grupa', 'ramka', 'tlo', wyrownanie='srodek')]
        x = xk
        for f, c in kolumny:
            S.append(t(x, 0, wk, 10, c, 'ramka', 'tlo', 'zawijaj', wyrownanie='srodek', rozmiar=6.5)); x += wk
        def band(zb, master, klucz, opis, wciecie, pogr, nazwa, jesli=None):
            # Two lines of description at the template's size.
            hdr = f'pasmo dane zbior={zb} wysokosc=7' + (f' master={master} klucz={klucz}' if master else '') + (f' jesli={jesli}' if jesli else '')
            fl = ['ramka'] + (['pogrubiony'] if pogr else [])
            r = [hdr, t(wciecie, 0, xk - wciecie, 7, opis, *fl, 'zawijaj', nazwa=nazwa)]
            x = xk
            for f, c in kolumny:
                r.append(t(x, 0, wk, 7, f'[{zb}.{f}]', *fl, wyrownanie='prawo', format='kwota')); x += wk
            return r
        jedn = lambda z: f"[IIF(PUSTE({z}.NAZWA_JB), 'jednostka nr ' + {z}.ID_JB, {z}.NAZWA_JB)]"
        par = lambda z: f"[{z}.PAR][{z}.PAR4] [IIF(NAZWAPAR_DW = 1, {z}.NAZWA_PAR4, IIF(NAZWAPAR_DW = 2, {z}.NAZWA_PAR + ' / ' + {z}.NAZWA_PAR4, {z}.NAZWA_PAR))]"
        grupa = lambda z: f"[IIF({z}.ID_GRPAR = 0, 'bez grupy', {z}.KOD_GRP + ' ' + {z}.NAZWA_GRPAR)]"
        if kolejnosc == 0:
            S += band(f'{pref}1', None, None, f'[{pref}1.DZIAL] [{pref}1.ROZDZIAL] ' + jedn(f'{pref}1') + '; ' + par(f'{pref}1'), 0, False, 'opis0')
        elif kolejnosc == 1 and podtyp == 0:
            S += band(f'{pref}1', None, None, f'[{pref}1.DZIAL] [{pref}1.ROZDZIAL] ' + jedn(f'{pref}1'), 0, True, 'opis1')
            S += band(f'{pref}2', f'{pref}1', 'DZIAL,ROZDZIAL,ID_JB', grupa(f'{pref}2'), 4, False, 'opis2')
            S += band(f'{pref}3', f'{pref}2', 'DZIAL,ROZDZIAL,ID_JB,ID_GRPAR', par(f'{pref}3'), 8, False, 'opis3', 'PARAGRAFY_DW')
        elif kolejnosc == 1 and podtyp == 1:
            S += band('fdsD', None, None, '[fdsD.DZIAL] ' + jedn('fdsD'), 0, True, 'opis1')
            S += band('fdsDG', 'fdsD', 'DZIAL,ID_JB', grupa('fdsDG'), 4, False, 'opis2')
            S += band('fdsDGP', 'fdsDG', 'DZIAL,ID_JB,ID_GRPAR', par('fdsDGP'), 8, False, 'opis3', 'PARAGRAFY_DW')
        elif kolejnosc == 1 and podtyp == 2:
            S += band('fdsJ', None, None, jedn('fdsJ'), 0, True, 'opis1')
            S += band('fdsJG', 'fdsJ', 'ID_JB', grupa('fdsJG'), 4, False, 'opis2')
            S += band('fdsJGP', 'fdsJG', 'ID_GRPAR,ID_JB', par('fdsJGP'), 8, False, 'opis3', 'PARAGRAFY_DW')
        elif kolejnosc == 2:
            S += band(f'{pref}1', None, None, f'[{pref}1.DZIAL] ' + jedn(f'{pref}1'), 0, True, 'opis1')
            S += band(f'{pref}2', f'{pref}1', 'DZIAL,ID_JB', grupa(f'{pref}2'), 4, False, 'opis2')
        else:
            S += band(f'{pref}1', None, None, f'[{pref}1.DZIAL] ' + jedn(f'{pref}1') + f'; cyfra [{pref}1.PAR4] [{pref}1.NAZWA_PAR4]', 0, False, 'opis0')
        S += stopka()
        return S
    # pages: 0 o0 all, 1 o0 pw, 2-4 o1 all, 5-7 o1 pw, 8 o2 all, 9 o2 pw, 10 o3 all, 11 o3 pw
    pelne = PW if rb50 else KOLUMNY[strona]
    kolejne = [(0, 0, uklady[0][1], pelne), (0, 0, uklady[0][1], PW)]
    kolejne += [(1, i, uklady[1 + i][1], pelne) for i in range(3)]
    kolejne += [(1, i, uklady[1 + i][1], PW) for i in range(3)]
    kolejne += [(2, 0, uklady[4][1], pelne), (2, 0, uklady[4][1], PW), (3, 0, uklady[5][1], pelne), (3, 0, uklady[5][1], PW)]
    for k, p, ty, kol in kolejne:
        L += strona_(k, p, ty, kol)
    return L

def zapisz(nazwa, linie):
    open(os.path.join(OUT, nazwa), 'w', encoding='utf-8').write('\n'.join(linie) + '\n')

zapisz('jb_PorownanieD.frf', porownanie('D'))
zapisz('jb_PorownanieW.frf', porownanie('W'))
zapisz('jb_PorownanieCzast.frf', czastkowe())
zapisz('jb_ZestawGrP_D.frf', grp('D'))
zapisz('jb_ZestawGrP_W.frf', grp('W'))
zapisz('ZestawGrP_RB50.frf', grp('RB50'))

def kolumny():
    L = ['szablon tytul="Zestawienie paragrafów w kolumnach" orientacja=pozioma marginesy=10,10,10,10 rozmiar=7',
         'strona nazwa=Kolumny',
         'pasmo tytul wysokosc=18',
         t(0, 0, 277, 6, 'Wydatki wykonane – paragrafy w kolumnach według rozdziałów i jednostek', 'pogrubiony', wyrownanie='srodek', rozmiar=11),
         t(0, 7, 277, 5, '[GV_NAZWA_OKRESU]', wyrownanie='srodek', rozmiar=9),
         t(0, 12, 277, 5, "[IIF(GV_CZYFILTR, 'Jednostki wybranych grup JB', 'Wszystkie jednostki')][GV_PLEASEWAIT_OFF]", wyrownanie='srodek', rozmiar=8),
         'pasmo dane zbior=fdsBloki wysokosc=12',
         t(0, 2, 95, 10, 'Dział, rozdział, jednostka', 'ramka', 'tlo', wyrownanie='srodek')]
    x = 95
    for i in range(1, 7):
        L.append(t(x, 2, 26, 10, f"[IIF(PUSTE(fdsBloki.K{i}), '', '§ ' + fdsBloki.K{i})]", 'ramka', 'tlo', 'zawijaj', wyrownanie='srodek')); x += 26
    L.append(t(x, 2, 26, 10, 'Razem', 'ramka', 'tlo', wyrownanie='srodek'))
    L.append('pasmo dane zbior=fdsDR master=fdsBloki klucz=BLOK wysokosc=8')
    L.append(t(0, 0, 277, 8, 'Dział [fdsDR.DZIAL] [fdsDR.NAZWA_DZIAL]; rozdział [fdsDR.ROZDZIAL] [fdsDR.NAZWA_ROZDZ]', 'ramka', 'pogrubiony', 'zawijaj'))
    L.append('pasmo dane zbior=fdsDRJ master=fdsDR klucz=BLOK,DZIAL,ROZDZIAL wysokosc=4.5')
    L.append(t(0, 0, 95, 4.5, '[fdsDRJ.ID_JB] [fdsDRJ.NAZWA]', 'ramka', rozmiar=6.5))
    x = 95
    for i in range(1, 7):
        L.append(t(x, 0, 26, 4.5, f'[fdsDRJ.W{i}]', 'ramka', wyrownanie='prawo', format='kwota')); x += 26
    L.append(t(x, 0, 26, 4.5, '[fdsDRJ.RAZEM]', 'ramka', wyrownanie='prawo', format='kwota'))
    L.append('pasmo dane zbior=fdsDzialy master=fdsBloki klucz=BLOK wysokosc=4.5')
    L.append(t(0, 0, 95, 4.5, 'Razem dział [fdsDzialy.DZIAL]', 'ramka', 'pogrubiony'))
    x = 95
    for i in range(1, 7):
        L.append(t(x, 0, 26, 4.5, f'[fdsDzialy.W{i}]', 'ramka', 'pogrubiony', wyrownanie='prawo', format='kwota')); x += 26
    L.append(t(x, 0, 26, 4.5, '[fdsDzialy.RAZEM]', 'ramka', 'pogrubiony', wyrownanie='prawo', format='kwota'))
    L += stopka()
    return L

zapisz('jb_ZestawKolumnParW.frf', kolumny())
