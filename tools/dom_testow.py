#!/usr/bin/env python3
"""The home of the person who runs the tests is left as it was.

Every test of ctest runs with a home and XDG folders of its own under the
build tree (cmake/DomyTestow.cmake). This script makes those folders empty at
the start of a run, and takes a picture of the home the run was started with
(HOME and the XDG folders its environment names), to compare it with the home
at the end: anything the run added, changed or removed there is named and
fails the run.

    dom_testow.py przed ZDJECIE [--domy LISTA] [--pomin FOLDER]...
        the folders of LISTA (one home a line) made anew, empty; the picture
        of the starting home written to ZDJECIE
    dom_testow.py po ZDJECIE [--pomin FOLDER]...
        the home compared with the picture; exit 1 naming each difference

The picture covers the places where programs keep their settings, data,
state and caches (.config, .local, .cache, .qttest and the XDG folders),
every file at the top of the home, and the names of the entries there (a new
one is a difference). Other folders already at the top of the home (other
tools' own: .cargo, .npm...) are not looked into, nor are the folders given
with --pomin (the source and build trees, when they lie in the home) and the
compiler cache: other programs of the machine write there while tests run.
"""
import argparse
import json
import os
import shutil
import stat
import sys

# Where programs write into a home (the XDG base folders and Qt's test mode).
MIEJSCA = (".config", ".local", ".cache", ".qttest")
XDG = ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME")


def korzenie():
    """The starting home and the XDG folders its environment names outside it."""
    dom = os.path.realpath(os.environ.get("HOME") or os.path.expanduser("~"))
    inne = []
    for zmienna in XDG:
        f = os.environ.get(zmienna)
        if f and os.path.isdir(f):
            f = os.path.realpath(f)
            if not f.startswith(dom + os.sep) and f != dom and f not in inne:
                inne.append(f)
    return dom, inne


def pominiete(dom, podane):
    wynik = [os.path.realpath(f) for f in podane if f]
    ccache = os.environ.get("CCACHE_DIR")
    wynik.append(os.path.realpath(ccache) if ccache else os.path.join(dom, ".cache", "ccache"))
    wynik.append(os.path.join(dom, ".ccache"))
    return wynik


def wpis(sciezka):
    s = os.lstat(sciezka)
    if stat.S_ISDIR(s.st_mode):
        return ["d"]
    if stat.S_ISLNK(s.st_mode):
        return ["l", os.readlink(sciezka)]
    return ["f", s.st_size, s.st_mtime_ns]


def drzewo(korzen, pomin, wynik):
    """Every entry under `korzen` (itself included), but the folders of `pomin`."""
    if not os.path.lexists(korzen):
        return
    wynik[korzen] = wpis(korzen)
    if wynik[korzen][0] != "d":
        return
    for sciezka, foldery, pliki in os.walk(korzen, onerror=lambda e: None):
        foldery[:] = [f for f in foldery if os.path.join(sciezka, f) not in pomin]
        for nazwa in foldery + pliki:
            p = os.path.join(sciezka, nazwa)
            try:
                wynik[p] = wpis(p)
            except OSError:
                pass


def zdjecie(pomin):
    dom, inne = korzenie()
    wynik = {}
    if os.path.isdir(dom):
        wynik[dom] = ["d"]
        for nazwa in os.listdir(dom):
            p = os.path.join(dom, nazwa)
            if p in pomin:
                continue
            try:
                w = wpis(p)
            except OSError:
                continue
            if nazwa in MIEJSCA:
                drzewo(p, pomin, wynik)
            else:
                # Another folder: its name only.
                wynik[p] = w
    for f in inne:
        drzewo(f, pomin, wynik)
    return {"dom": dom, "inne": inne, "wpisy": wynik}


# A test's home as it is made: these folders, empty.
SZKIELET = (".config", ".local", ".local/share", ".local/state", ".cache", "run")


def pusty(dom):
    """The home holds its empty folders only (nothing to remove)."""
    if not os.path.isdir(dom):
        return False
    znalezione = set()
    for sciezka, foldery, pliki in os.walk(dom):
        if pliki:
            return False
        for f in foldery:
            znalezione.add(os.path.relpath(os.path.join(sciezka, f), dom))
    return znalezione == set(SZKIELET)


def przed(args):
    for linia in open(args.domy, encoding="utf-8").read().splitlines() if args.domy else []:
        if not linia.strip() or pusty(linia):
            continue
        shutil.rmtree(linia, ignore_errors=True)
        for podfolder in SZKIELET:
            os.makedirs(os.path.join(linia, podfolder), exist_ok=True)
        os.chmod(os.path.join(linia, "run"), 0o700)
    dom, _ = korzenie()
    with open(args.zdjecie, "w", encoding="utf-8") as f:
        json.dump(zdjecie(pominiete(dom, args.pomin)), f)
    return 0


def po(args):
    with open(args.zdjecie, encoding="utf-8") as f:
        bylo = json.load(f)
    dom, _ = korzenie()
    if dom != bylo["dom"]:
        print(f"dom_testow: HOME jest teraz {dom}, a był {bylo['dom']}: porównuję z {bylo['dom']}")
        os.environ["HOME"] = bylo["dom"]
        dom = bylo["dom"]
    jest = zdjecie(pominiete(dom, args.pomin))["wpisy"]
    przedtem = bylo["wpisy"]
    roznice = []
    for p in sorted(set(przedtem) | set(jest)):
        a, b = przedtem.get(p), jest.get(p)
        if a == b:
            continue
        if a is None:
            roznice.append(f"  dodano:   {p}")
        elif b is None:
            roznice.append(f"  usunięto: {p}")
        else:
            roznice.append(f"  zmieniono: {p}")
    if roznice:
        print(f"Testy zapisały coś w katalogu domowym {dom} (każdy test ma własny dom w drzewie budowy):")
        print("\n".join(roznice))
        return 1
    print(f"dom_testow: katalog domowy {dom} bez zmian ({len(jest)} wpisów sprawdzonych)")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="polecenie", required=True)
    p1 = sub.add_parser("przed")
    p1.add_argument("zdjecie")
    p1.add_argument("--domy")
    p1.add_argument("--pomin", action="append", default=[])
    p2 = sub.add_parser("po")
    p2.add_argument("zdjecie")
    p2.add_argument("--pomin", action="append", default=[])
    args = parser.parse_args()
    return przed(args) if args.polecenie == "przed" else po(args)


if __name__ == "__main__":
    sys.exit(main())
