#!/usr/bin/env python3
"""The home of the person who runs the tests is left as it was.

Every test of ctest runs with a home and XDG folders of its own under the
build tree (cmake/DomyTestow.cmake). This script makes those folders empty at
the start of a run, and takes a picture of the home the run was started with
(HOME and the XDG folders its environment names), to compare it with the home
at the end: anything the run added, changed or removed there is named and
fails the run.

    dom_testow.py przed ZDJECIE [--domy LISTA] [--tmp BAZA] [--wspolne FOLDER]... [--pomin FOLDER]...
        the folders of LISTA (one home a line) made anew, empty; the run's
        temporary folder made in BAZA (and those of runs whose ctest is gone
        removed); the picture of the starting home (and of the shared
        folders) written to ZDJECIE
    dom_testow.py po ZDJECIE [--tmp BAZA] [--wspolne FOLDER]... [--pomin FOLDER]...
        the home (and the shared folders) compared with the picture, what
        the run's tests left in its temporary folder named and the folder
        removed; exit 1 naming each difference
    dom_testow.py uruchom --tmp BAZA --test NAZWA [--przebiegu FOLDER]... -- POLECENIE...
        the test's command run with a temporary folder of its own (TMPDIR)
        in the run's folder, removed after it when the test left nothing;
        every variable naming a place in a FOLDER (the build's homes and
        pre-built databases) names the same place in the run's folder

The picture covers the places where programs keep their settings, data,
state and caches (.config, .local, .cache, .qttest and the XDG folders),
every file at the top of the home, and the names of the entries there (a new
one is a difference). Other folders already at the top of the home (other
tools' own: .cargo, .npm...) are not looked into, nor are the folders given
with --pomin (the source and build trees, when they lie in the home) and the
compiler cache: other programs of the machine write there while tests run.

The tests keep their temporary files in a folder of their own (their
TMPDIR) inside a folder of the run: BAZA/orvena-testy-<PID>-<start>, named
by the ctest process that runs them (its process ID and its start, which
tell it from a later process of the same ID; in base 36, and the test's
folder by the launcher's process ID, so that the sockets tests make there
keep under the length a socket's path may have), which the two fixture tests
and every test of the run find as their parent. Two runs of one build at
once have two folders and never remove each other's; a folder whose ctest
is gone (a killed run) is removed by the next run's start. A test's folder
that the test left empty goes with it; whatever a test left is named at the
end of the run, whatever else the machine runs meanwhile. A test command run
by another program than ctest (tools/klawiatura-x.sh, tools/test-server.sh)
makes a run's folder of its own, and removes it after the test, naming what
the test left there and failing it.

The shared folders (--wspolne:
/tmp and /dev/shm, which tools/test.sh gives) are compared with their picture
too, for what does not go through TMPDIR: an entry added at their top, or in
the folders programs share there by a fixed name (the Firebird engine's lock
folder, the X servers' sockets; the socket folder itself, which the first X
server makes, is the system's), and an entry whose owner, group or mode
changed; an owner or group the machine no longer has is named as such, and
so is a user or group of the machine added or removed. An entry of a shared
folder that went away is not a difference (other programs remove their own).
The shared folders are compared where nothing but the run writes into them
(tools/test.sh, as on a CI machine); where other programs write there at the
same time, their entries are named too, so the ctest run itself checks only
its own folder.
"""
import argparse
import json
import os
import re
import shutil
import signal
import stat
import subprocess
import sys
import tempfile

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


# Folders that programs share by a fixed name at the top of /tmp: looked into.
WSPOLNE_PODFOLDERY = ("firebird", ".X11-unix")
# The system's own folder that the first X server makes where the machine
# has none yet (the boot makes it on a machine with a desktop): made, it is
# no difference; what is left in it is.
FOLDERY_SYSTEMU = {".X11-unix": 0o1777}


def wlasciciele(s):
    return [stat.S_IFMT(s.st_mode), s.st_uid, s.st_gid, stat.S_IMODE(s.st_mode)]


def zdjecie_wspolnych(foldery):
    """The entries at the top of each shared folder (and in its shared
    sub-folders) with their kind, owner, group and mode."""
    wynik = {}
    for korzen in foldery:
        if not os.path.isdir(korzen):
            continue
        for nazwa in os.listdir(korzen):
            p = os.path.join(korzen, nazwa)
            try:
                wynik[p] = wlasciciele(os.lstat(p))
            except OSError:
                continue
            if nazwa in WSPOLNE_PODFOLDERY and stat.S_ISDIR(wynik[p][0]):
                try:
                    wewnatrz = os.listdir(p)
                except OSError:
                    wewnatrz = []
                for n in wewnatrz:
                    try:
                        wynik[os.path.join(p, n)] = wlasciciele(os.lstat(os.path.join(p, n)))
                    except OSError:
                        pass
    return wynik


def nazwy(plik):
    try:
        with open(plik, encoding="utf-8", errors="replace") as f:
            return sorted({w.split(":", 1)[0] for w in f.read().splitlines() if w and not w.startswith("#")})
    except OSError:
        return []


def identyfikatory(plik):
    wynik = set()
    try:
        with open(plik, encoding="utf-8", errors="replace") as f:
            for w in f.read().splitlines():
                czesci = w.split(":")
                if len(czesci) > 2 and czesci[2].isdigit():
                    wynik.add(int(czesci[2]))
    except OSError:
        pass
    return wynik


def roznice_wspolnych(bylo, jest, uzytkownicy, grupy):
    wynik = []
    for p in sorted(jest):
        a, b = bylo.get(p), jest[p]
        if a == b:
            continue
        if a is None and stat.S_ISDIR(b[0]) and FOLDERY_SYSTEMU.get(os.path.basename(p)) == b[3]:
            continue
        opis = f"  dodano:   {p}" if a is None else f"  zmieniono: {p}"
        if a is not None and a[1:] != b[1:]:
            opis += f" (właściciel {a[1]}:{a[2]}, tryb {a[3]:o} -> {b[1]}:{b[2]}, tryb {b[3]:o})"
        if b[1] not in uzytkownicy:
            opis += f"; właściciel {b[1]} nie jest użytkownikiem tego komputera"
        if b[2] not in grupy:
            opis += f"; grupa {b[2]} nie jest grupą tego komputera"
        wynik.append(opis)
    return wynik


def start_procesu(pid):
    """When process `pid` started (clock ticks after the boot), None where there is none."""
    try:
        with open(f"/proc/{pid}/stat", encoding="utf-8", errors="replace") as f:
            pola = f.read().rsplit(")", 1)[1].split()
        return int(pola[19])
    except (OSError, IndexError, ValueError):
        return None


def b36(n):
    """`n` in base 36: short names keep the sockets that tests make in their
    folders under the length a socket's path may have."""
    cyfry = "0123456789abcdefghijklmnopqrstuvwxyz"
    wynik = ""
    while True:
        n, r = divmod(n, 36)
        wynik = cyfry[r] + wynik
        if n == 0:
            return wynik


def folder_runu(baza, pid):
    """The temporary folder of the run of process `pid` (ctest's) in `baza`."""
    return os.path.join(os.path.realpath(baza), f"orvena-testy-{b36(pid)}-{b36(start_procesu(pid) or 0)}")


RUN = re.compile(r"orvena-testy-([0-9a-z]+)-([0-9a-z]+)$")


def usun_martwe(baza):
    """Removes the folders in `baza` of runs whose process is gone (a killed run's)."""
    try:
        nazwy = os.listdir(baza)
    except OSError:
        return
    for nazwa in nazwy:
        m = RUN.match(nazwa)
        if m and start_procesu(int(m.group(1), 36)) != int(m.group(2), 36):
            print(f"dom_testow: usuwam folder tymczasowy zakończonego przebiegu {os.path.join(baza, nazwa)}")
            shutil.rmtree(os.path.join(baza, nazwa), ignore_errors=True)


def ctest_nad():
    """The process ID of ctest when it started this process, else None."""
    try:
        with open(f"/proc/{os.getppid()}/comm", encoding="utf-8", errors="replace") as f:
            return os.getppid() if f.read().strip() == "ctest" else None
    except OSError:
        return None


def zostawione(folder):
    """What is left in the run's temporary folder: its top entries, each with its size."""
    wynik = []
    for nazwa in sorted(os.listdir(folder)):
        p = os.path.join(folder, nazwa)
        rozmiar = 0
        for sciezka, _, pliki in os.walk(p):
            for n in pliki:
                try:
                    rozmiar += os.lstat(os.path.join(sciezka, n)).st_size
                except OSError:
                    pass
        try:
            if not stat.S_ISDIR(os.lstat(p).st_mode):
                rozmiar = os.lstat(p).st_size
        except OSError:
            pass
        wynik.append(f"  {p} ({rozmiar} B)")
    return wynik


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
    if args.tmp:
        usun_martwe(args.tmp)
        os.makedirs(folder_runu(args.tmp, os.getppid()), mode=0o700, exist_ok=True)
    dom, _ = korzenie()
    obraz = zdjecie(pominiete(dom, args.pomin))
    obraz["wspolne"] = zdjecie_wspolnych(args.wspolne)
    obraz["uzytkownicy"] = nazwy("/etc/passwd")
    obraz["grupy"] = nazwy("/etc/group")
    with open(args.zdjecie, "w", encoding="utf-8") as f:
        json.dump(obraz, f)
    return 0


def zglos(roznice, naglowek, bez_roznic):
    """Prints the differences under their heading (1), or that there are none (0)."""
    if roznice:
        print(naglowek)
        print("\n".join(roznice))
        return 1
    print(bez_roznic)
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
    wynik = zglos(roznice, f"Testy zapisały coś w katalogu domowym {dom} (każdy test ma własny dom w drzewie budowy):",
                  f"dom_testow: katalog domowy {dom} bez zmian ({len(jest)} wpisów sprawdzonych)")
    if args.tmp:
        tmp = folder_runu(args.tmp, os.getppid())
        for folder in FOLDERY_RUNU.values():
            shutil.rmtree(os.path.join(tmp, folder), ignore_errors=True)
        lista = zostawione(tmp) if os.path.isdir(tmp) else []
        shutil.rmtree(tmp, ignore_errors=True)
        wynik |= zglos(lista, f"Testy zostawiły pliki w swoim folderze tymczasowym {tmp} (usunięty):",
                       f"dom_testow: folder tymczasowy testów {tmp} pusty, usunięty")
    if args.wspolne:
        uzytkownicy_teraz, grupy_teraz = nazwy("/etc/passwd"), nazwy("/etc/group")
        inne = []
        for rodzaj, przedtem_, teraz in (("użytkownik", bylo.get("uzytkownicy", []), uzytkownicy_teraz),
                                         ("grupa", bylo.get("grupy", []), grupy_teraz)):
            inne += [f"  dodano: {rodzaj} {n}" for n in sorted(set(teraz) - set(przedtem_))]
            inne += [f"  usunięto: {rodzaj} {n}" for n in sorted(set(przedtem_) - set(teraz))]
        inne += roznice_wspolnych(bylo.get("wspolne", {}), zdjecie_wspolnych(args.wspolne),
                                  identyfikatory("/etc/passwd"), identyfikatory("/etc/group"))
        foldery = ", ".join(args.wspolne)
        wynik |= zglos(inne, f"Testy zostawiły zmiany poza katalogiem domowym ({foldery}, użytkownicy i grupy):",
                       f"dom_testow: {foldery}, użytkownicy i grupy komputera bez zmian")
    return wynik


# The folders of the build moved into the run's temporary folder, by their
# names there (short, as a socket's path in a home is bounded): the tests'
# homes and the pre-built databases. Not what a test left behind.
FOLDERY_RUNU = {"domy": "d", "wzorzec": "w"}


def przeniesione(srodowisko, run, foldery):
    """The environment with every value under one of `foldery` (folders of the
    build the tests of every run would share: the homes, the pre-built
    databases) moved to the same place under the run's folder `run`."""
    wynik = dict(srodowisko)
    for folder in foldery:
        folder = os.path.normpath(folder)
        nazwa = os.path.basename(folder)
        cel = os.path.join(run, FOLDERY_RUNU.get(nazwa, nazwa))
        for zmienna, wartosc in srodowisko.items():
            if wartosc == folder or wartosc.startswith(folder + os.sep):
                wynik[zmienna] = cel + wartosc[len(folder):]
    return wynik


def uruchom(argumenty):
    """uruchom --tmp BAZA --test NAZWA [--przebiegu FOLDER]... -- POLECENIE...
    (read as given: the command's own options are not this script's)."""
    if len(argumenty) < 6 or argumenty[0] != "--tmp" or argumenty[2] != "--test" or "--" not in argumenty[4:]:
        sys.exit("dom_testow uruchom: użycie: uruchom --tmp BAZA --test NAZWA [--przebiegu FOLDER]... -- POLECENIE...")
    args = argparse.Namespace(tmp=argumenty[1], test=argumenty[3])
    koniec = argumenty.index("--", 4)
    opcje, polecenie = argumenty[4:koniec], argumenty[koniec + 1:]
    if len(opcje) % 2 or any(o != "--przebiegu" for o in opcje[::2]):
        sys.exit("dom_testow uruchom: użycie: uruchom --tmp BAZA --test NAZWA [--przebiegu FOLDER]... -- POLECENIE...")
    przebiegu = opcje[1::2]
    if not polecenie:
        sys.exit("dom_testow uruchom: brak polecenia testu")
    ctest = ctest_nad()
    wlasny_tmpdir = bool(os.environ.get("ORVENA_TEST_WLASNY_TMPDIR"))
    if wlasny_tmpdir and ctest is None:
        os.execvp(polecenie[0], polecenie)
    run = folder_runu(args.tmp, ctest or os.getpid())
    os.makedirs(run, mode=0o700, exist_ok=True)
    # The test's home and the pre-built databases are the run's own: two runs
    # of one build never share them (nor clear or rebuild them under each other).
    srodowisko = przeniesione(os.environ, run, przebiegu)
    dom = srodowisko.get("HOME", "")
    if dom != os.environ.get("HOME", "") and dom.startswith(run + os.sep):
        for podfolder in SZKIELET:
            os.makedirs(os.path.join(dom, podfolder), exist_ok=True)
        os.chmod(os.path.join(dom, "run"), 0o700)
    if wlasny_tmpdir:
        # A test with a temporary folder of its own: the rest is the run's, as for the others.
        os.execvpe(polecenie[0], polecenie, srodowisko)
    # Named by this process (unique among those running), short.
    tmp = os.path.join(run, b36(os.getpid()))
    try:
        os.mkdir(tmp, 0o700)
    except FileExistsError:
        tmp = tempfile.mkdtemp(dir=run)
    # The test goes with this process, whatever ends it (ctest's timeout kills it).
    import ctypes
    prctl = ctypes.CDLL(None).prctl

    def przy_smierci_rodzica():
        prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG
    proces = subprocess.Popen(polecenie, env=dict(srodowisko, TMPDIR=tmp), preexec_fn=przy_smierci_rodzica)
    for s in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGQUIT):
        signal.signal(s, lambda numer, _: proces.send_signal(numer))
    kod = proces.wait()
    lista = zostawione(tmp)
    if not lista:
        os.rmdir(tmp)
    elif ctest is not None:
        # Left for the end of the run, which names it and fails.
        print(f"Test {args.test} zostawił pliki w swoim folderze tymczasowym {tmp}:", file=sys.stderr)
        print("\n".join(lista), file=sys.stderr)
    if ctest is None:
        shutil.rmtree(run, ignore_errors=True)
        if lista:
            print(f"Test {args.test} zostawił pliki w swoim folderze tymczasowym {tmp} (usunięty):", file=sys.stderr)
            print("\n".join(lista), file=sys.stderr)
            kod = kod or 1
    if kod < 0:
        # Ended by a signal: told so to whoever waits for it.
        signal.signal(-kod, signal.SIG_DFL)
        os.kill(os.getpid(), -kod)
    return kod


def main():
    if sys.argv[1:2] == ["uruchom"]:
        return uruchom(sys.argv[2:])
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="polecenie", required=True)
    p1 = sub.add_parser("przed")
    p1.add_argument("zdjecie")
    p1.add_argument("--domy")
    p2 = sub.add_parser("po")
    p2.add_argument("zdjecie")
    for p in (p1, p2):
        p.add_argument("--pomin", action="append", default=[])
        p.add_argument("--tmp")
        p.add_argument("--wspolne", action="append", default=[])
    args = parser.parse_args()
    return przed(args) if args.polecenie == "przed" else po(args)


if __name__ == "__main__":
    sys.exit(main())
