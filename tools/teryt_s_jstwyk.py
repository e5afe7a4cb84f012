#!/usr/bin/env python3
"""Builds the seed rows of the JST dictionary S_JSTWYK from the TERC register.

    tools/teryt_s_jstwyk.py TERC.csv [OUT.csv]

TERC.csv is the TERC part of the national register of territorial division
(semicolon-separated, UTF-8, columns WOJ;POW;GMI;RODZ;NAZWA;NAZWA_DOD;STAN_NA).
OUT.csv (default src/core/schema/seed/S_JSTWYK.csv) is written in the seed
format of the schema catalogue: UTF-8, a header row, ';' between fields, LF line
ends, an empty field for NULL. The generated file is kept in the repository, so
the build never runs this script; run it again only for a newer register.

One row per local-government unit (JST):

  kind  TERC rows                                  WK   PK    GK    GT
  W     voivodeship (POW and GMI empty)            WOJ  "00"  "00"  "0"
  P     county with POW below 61                   WOJ  POW   "00"  "0"
  M     county with POW 61 and up (city with       WOJ  POW   "00"  "0"
        county rights; its commune row with RODZ 1
        is the same unit and gives no row of its own)
  G     commune, RODZ 1, 2 or 3, in a county       WOJ  POW   GMI   RODZ
        below 61

The other RODZ codes (4 town and 5 rural area of an urban-rural commune, 8 a
district of the capital, 9 a delegation of a city) are not local-government
units and give no row. The register has no unions of JSTs (kind Z).

Columns filled besides the codes:
  ID_JST     the seven-digit statistical code WK+PK+GK+GT read as a number
             (unique, and the same for every run on the same register);
  KODGUS     that code as text;
  HIST       0 (one version per unit);
  NAZWA      the register's name; voivodeship names, written in capitals in
             the register, in lower case ("dolnośląskie") as they are used in
             the unit's name;
  PT         the county kind: "1" a county, "2" a city with county rights; a
             commune takes its county's, a voivodeship "0";
  PARENT     ID_JST of the county for a commune, of the voivodeship for a
             county or a city with county rights; empty for a voivodeship;
  TYPJST     W, P, M or G;
  DATA_ROZ, DATA_ZAK  1999-01-01 (the three-tier division) to 2080-12-31 (the
             system's open end): the dictionary holds the register's current
             state and serves every period from the first one on.
  REGON, ZWK, GMINAG, TESTREGON are not in the register and stay empty.
"""
import csv
import sys
from pathlib import Path

COLUMNS = ["ID_JST", "HIST", "REGON", "WK", "PK", "GK", "GT", "PT", "NAZWA", "ZWK", "KODGUS",
           "PARENT", "TYPJST", "GMINAG", "TESTREGON", "DATA_ROZ", "DATA_ZAK"]
DATA_ROZ = "1999-01-01"
DATA_ZAK = "2080-12-31"


def kod(wk, pk, gk, gt):
    return wk + pk + gk + gt


def wiersz(wk, pk, gk, gt, pt, nazwa, parent, typ):
    k = kod(wk, pk, gk, gt)
    return {"ID_JST": str(int(k)), "HIST": "0", "REGON": "", "WK": wk, "PK": pk, "GK": gk, "GT": gt,
            "PT": pt, "NAZWA": nazwa, "ZWK": "", "KODGUS": k, "PARENT": parent, "TYPJST": typ,
            "GMINAG": "", "TESTREGON": "", "DATA_ROZ": DATA_ROZ, "DATA_ZAK": DATA_ZAK}


def przelicz(wejscie):
    wojewodztwa, powiaty, gminy = [], [], []
    with open(wejscie, encoding="utf-8-sig", newline="") as f:
        for r in csv.DictReader(f, delimiter=";"):
            woj, pow_, gmi, rodz = r["WOJ"].strip(), r["POW"].strip(), r["GMI"].strip(), r["RODZ"].strip()
            nazwa = r["NAZWA"].strip()
            if not pow_ and not gmi:
                wojewodztwa.append(wiersz(woj, "00", "00", "0", "0", nazwa.lower(), "", "W"))
            elif not gmi:
                miasto = int(pow_) >= 61
                powiaty.append(wiersz(woj, pow_, "00", "0", "2" if miasto else "1", nazwa,
                                      str(int(kod(woj, "00", "00", "0"))), "M" if miasto else "P"))
            elif rodz in ("1", "2", "3") and int(pow_) < 61:
                gminy.append(wiersz(woj, pow_, gmi, rodz, "1", nazwa,
                                    str(int(kod(woj, pow_, "00", "0"))), "G"))
    wynik = wojewodztwa + powiaty + gminy
    wynik.sort(key=lambda w: w["KODGUS"])
    identyfikatory = {w["ID_JST"] for w in wynik}
    if len(identyfikatory) != len(wynik):
        raise SystemExit("powtórzony kod jednostki w rejestrze")
    for w in wynik:
        if w["PARENT"] and w["PARENT"] not in identyfikatory:
            raise SystemExit("brak jednostki nadrzędnej %s dla %s" % (w["PARENT"], w["KODGUS"]))
    return wynik


def pole(tekst):
    if any(z in tekst for z in ';"\n\r'):
        return '"' + tekst.replace('"', '""') + '"'
    return tekst


def main():
    if len(sys.argv) not in (2, 3):
        raise SystemExit(__doc__)
    korzen = Path(__file__).resolve().parent.parent
    wyjscie = Path(sys.argv[2]) if len(sys.argv) == 3 else korzen / "src/core/schema/seed/S_JSTWYK.csv"
    wiersze = przelicz(sys.argv[1])
    with open(wyjscie, "w", encoding="utf-8", newline="\n") as f:
        f.write(";".join(COLUMNS) + "\n")
        for w in wiersze:
            f.write(";".join(pole(w[c]) for c in COLUMNS) + "\n")
    rodzaje = {}
    for w in wiersze:
        rodzaje[w["TYPJST"]] = rodzaje.get(w["TYPJST"], 0) + 1
    print("%s: %d jednostek (%s)" % (wyjscie, len(wiersze),
                                     ", ".join("%s %d" % (k, rodzaje[k]) for k in sorted(rodzaje))))


if __name__ == "__main__":
    main()
