#!/usr/bin/python3
"""An independent reader of the archive members: a dBase III table with its
.DBT memo file, printed as JSON {"pola": [[name, type, width, decimals]...],
"wiersze": [[value, ...]...]} (dates "YYYY-MM-DD", numbers as numbers, memo
and text fields decoded from the table's code page, which must be 1250)."""
import json
import os
import struct
import sys


def czytaj(sciezka):
    with open(sciezka, 'rb') as f:
        dane = f.read()
    wersja = dane[0]
    liczba, naglowek, dlugosc = struct.unpack('<IHH', dane[4:12])
    if dane[29] != 0xC8:
        raise SystemExit('strona kodowa %r zamiast 1250' % dane[29])
    pola = []
    p = 32
    while dane[p] != 0x0D:
        opis = dane[p:p + 32]
        nazwa = opis[:11].split(b'\0')[0].decode('ascii')
        pola.append((nazwa, chr(opis[11]), opis[16], opis[17]))
        p += 32
    memo = None
    if any(t == 'M' for _, t, _, _ in pola):
        rdzen = os.path.splitext(sciezka)[0]
        for roz in ('.DBT', '.dbt'):
            if os.path.exists(rdzen + roz):
                with open(rdzen + roz, 'rb') as f:
                    memo = f.read()
        if memo is None or wersja != 0x83:
            raise SystemExit('tabela z polami memo bez pliku .DBT lub bez znacznika 0x83')
    wiersze = []
    for r in range(liczba):
        rek = dane[naglowek + r * dlugosc: naglowek + (r + 1) * dlugosc]
        if rek[:1] == b'*':
            continue
        o = 1
        wiersz = []
        for nazwa, typ, szer, dz in pola:
            surowe = rek[o:o + szer]
            o += szer
            t = surowe.strip(b' \0')
            if typ == 'C':
                w = surowe.rstrip(b' \0').decode('cp1250') or None
            elif typ == 'N':
                w = None if not t else (float(t) if dz else int(t))
            elif typ == 'D':
                w = None if not t else '%s-%s-%s' % (t[:4].decode(), t[4:6].decode(), t[6:].decode())
            elif typ == 'L':
                w = {b'T': True, b'F': False}.get(t[:1])
            elif typ == 'M':
                if not t:
                    w = None
                else:
                    poczatek = int(t) * 512
                    koniec = memo.index(b'\x1a', poczatek)
                    w = memo[poczatek:koniec].decode('cp1250')
            else:
                raise SystemExit('typ pola %s' % typ)
            wiersz.append(w)
        wiersze.append(wiersz)
    return {'pola': pola, 'wiersze': wiersze}


if __name__ == '__main__':
    json.dump(czytaj(sys.argv[1]), sys.stdout, ensure_ascii=True)
