#!/usr/bin/env python3
"""The test script (tools/test.sh) on a copy of it whose stages are stand-ins:
every stage runs whichever failed before it, and the script ends failed naming
each failed stage, with ctest's own summary among its closing lines; a stage
that writes into the home the script was started with, or leaves something in
the machine's shared temporary folders, fails the script, one that is skipped
(77) is told so and fails nothing; the script's own temporary files go with
it. And the check itself (tools/dom_testow.py) on what runs of the suite
left outside the home: files in the run's temporary folder, entries added to
the shared folders or given to an owner the machine no longer has; and two
runs of ctest at once in one build (cmake/DomyTestow.cmake on a small
project), each test with a temporary folder of its own that neither the other
run's start nor its end touches, a killed run's folder removed."""
import json
import os
import shutil
import socket
import stat
import subprocess
import sys
import tempfile
import time
import unittest

_NARZEDZIA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
_SKRYPT = os.path.join(_NARZEDZIA, "test.sh")
sys.path.insert(0, _NARZEDZIA)
import dom_testow  # noqa: E402

# ctest as the script calls it: the summary it prints, its exit code from the
# environment, and a note that it ran with its arguments.
CTEST = """#!/bin/sh
echo "ctest $*" >> "$SLAD"
echo "1/2 Test #1: a ... Passed"
if [ "$CTEST_KOD" = 0 ]; then
  echo "100% tests passed, 0 tests failed out of 2"
else
  echo "50% tests passed, 1 tests failed out of 2"
  echo
  echo "The following tests FAILED:"
  echo "	  2 - b (Failed)"
fi
echo
echo "Total Test time (real) =   1.00 sec"
exit "$CTEST_KOD"
"""


def etap(nazwa, kod):
    # A stage that writes into its home when told to (DO_DOMU names it).
    return (f'#!/bin/sh\necho "{nazwa} $*" >> "$SLAD"\necho "{nazwa}: output"\n'
            f'[ "$DO_DOMU" = "{nazwa}" ] && echo x > "$HOME/.{nazwa}-slad"\n'
            f'[ "$DO_DOMU_OSOBY" = "{nazwa}" ] && mkdir -p "$DOM_OSOBY/.cache/at-spi" && echo x > "$DOM_OSOBY/.cache/at-spi/bus_0"\n'
            f'[ "$DO_WSPOLNEGO" = "{nazwa}" ] && mkdir -p "$WSPOLNY/firebird" && echo x > "$WSPOLNY/firebird/fb_lock_{nazwa}"\n'
            f'exit "${{{kod}:-0}}"\n')


class SkryptTestow(unittest.TestCase):
    def uruchom(self, ctest=0, klawiatura=0, serwer=0, budowa=0, kroki=0, do_domu="", do_wspolnego="", sprawdz_tmp=None,
                do_domu_osoby=""):
        """Runs the copy with the stages' exit codes; its result, the stages run and ctest's call.
        Its temporary folder and the shared ones are folders of the test's own; `sprawdz_tmp`
        is given what the script left in its temporary folder."""
        with tempfile.TemporaryDirectory() as d:
            tmp = os.path.join(d, "tmp")
            shm = os.path.join(d, "shm")
            os.makedirs(tmp)
            os.makedirs(shm)
            narzedzia = os.path.join(d, "tools")
            sciezki = os.path.join(d, "bin")
            os.makedirs(narzedzia)
            os.makedirs(sciezki)
            os.makedirs(os.path.join(d, "build"))
            shutil.copy(_SKRYPT, os.path.join(narzedzia, "test.sh"))
            shutil.copy(os.path.join(_NARZEDZIA, "dom_testow.py"), os.path.join(narzedzia, "dom_testow.py"))
            dom = os.path.join(d, "dom")
            os.makedirs(dom)
            pliki = {
                os.path.join(narzedzia, "deps.sh"): etap("deps", "DEPS_KOD"),
                os.path.join(narzedzia, "build.sh"): etap("build", "BUILD_KOD"),
                os.path.join(narzedzia, "klawiatura-x.sh"): etap("klawiatura", "KLAWIATURA_KOD"),
                os.path.join(narzedzia, "test-server.sh"): etap("serwer", "SERWER_KOD"),
                os.path.join(narzedzia, "test-kroki-serwera.sh"): etap("kroki", "KROKI_KOD"),
                os.path.join(sciezki, "ctest"): CTEST,
                os.path.join(sciezki, "sudo"): '#!/bin/sh\nexec "$@"\n',
            }
            for plik, tresc in pliki.items():
                with open(plik, "w", encoding="utf-8") as f:
                    f.write(tresc)
                os.chmod(plik, os.stat(plik).st_mode | stat.S_IXUSR)
            slad = os.path.join(d, "slad")
            env = dict(os.environ, PATH=sciezki + os.pathsep + os.environ["PATH"], SLAD=slad, HOME=dom, DO_DOMU=do_domu,
                       DOM_OSOBY=dom, DO_DOMU_OSOBY=do_domu_osoby,
                       BUILD_KOD=str(budowa), CTEST_KOD=str(ctest), KLAWIATURA_KOD=str(klawiatura), SERWER_KOD=str(serwer),
                       KROKI_KOD=str(kroki), TMPDIR=tmp, ORVENA_TEST_WSPOLNE=f"{tmp} {shm}", DO_WSPOLNEGO=do_wspolnego,
                       WSPOLNY=tmp)
            for zmienna in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR",
                            "CCACHE_DIR"):
                env.pop(zmienna, None)
            p = subprocess.run(["bash", os.path.join(narzedzia, "test.sh"), "-R", "wybrane"], env=env,
                               capture_output=True, text=True, timeout=60)
            if sprawdz_tmp:
                sprawdz_tmp(sorted(os.listdir(tmp)))
            with open(slad, encoding="utf-8") as f:
                wiersze = f.read().splitlines()
            return p, [w.split()[0] for w in wiersze], [w for w in wiersze if w.startswith("ctest")]

    def test_kazdy_etap_biegnie_a_wynik_nazywa_nieudane(self):
        # (exit codes of ctest, keyboard, server, README's steps; the stages named as failed)
        przypadki = [
            ((0, 0, 0, 0), []),
            ((8, 0, 0, 0), ["testy"]),
            ((0, 1, 0, 0), ["test klawiatury"]),
            ((0, 0, 1, 0), ["test serwera"]),
            ((0, 0, 0, 1), ["kroki serwera z README"]),
            ((0, 0, 0, 77), []),
            ((8, 1, 1, 1), ["testy", "test klawiatury", "test serwera", "kroki serwera z README"]),
        ]
        etapy = ["testy", "test klawiatury", "test serwera", "kroki serwera z README"]
        for kody, nieudane in przypadki:
            with self.subTest(kody=kody):
                p, uruchomione, ctest = self.uruchom(*kody[:3], kroki=kody[3])
                self.assertEqual(uruchomione, ["deps", "build", "ctest", "klawiatura", "serwer", "kroki"])
                self.assertEqual(len(ctest), 1)
                self.assertIn("-LE bench", ctest[0])
                self.assertTrue(ctest[0].endswith("-R wybrane"), ctest[0])
                # ctest's own summary line and each stage's result close the output.
                koniec = p.stdout.splitlines()[-14:]
                podsumowanie = "100% tests passed, 0 tests failed out of 2" if kody[0] == 0 else \
                    "50% tests passed, 1 tests failed out of 2"
                self.assertIn(podsumowanie, koniec)
                for nazwa, kod in zip(etapy + ["katalog domowy i /tmp bez zmian"], kody + (0,)):
                    wiersz = [w for w in koniec if w.startswith("  " + nazwa)]
                    self.assertEqual(len(wiersz), 1, koniec)
                    oczekiwany = "udany" if kod == 0 else "pominięty" if kod == 77 else f"NIEUDANY, kod {kod}"
                    self.assertIn(oczekiwany, wiersz[0])
                if nieudane:
                    self.assertNotEqual(p.returncode, 0)
                    ostatni = p.stderr.splitlines()[-1]
                    self.assertTrue(ostatni.startswith(f"test.sh: nieudane etapy ({len(nieudane)}): "), ostatni)
                    for nazwa in nieudane:
                        self.assertIn(nazwa, ostatni)
                    if kody[0]:
                        self.assertIn("2 - b (Failed)", "\n".join(koniec))
                else:
                    self.assertEqual(p.returncode, 0, p.stderr)
                    self.assertEqual(p.stdout.splitlines()[-1], "test.sh: wszystkie etapy udane")

    def test_zapis_do_katalogu_domowego_jest_bledem(self):
        # A stage after the suite that writes into its home (the run's own):
        # the home's check fails, naming the file; the stages themselves
        # passed. What another program writes meanwhile into the home of the
        # person who started the script (a desktop session's cache) is not
        # the run's, and fails nothing.
        p, _, _ = self.uruchom(do_domu="serwer")
        self.assertNotEqual(p.returncode, 0)
        self.assertIn(".serwer-slad", p.stdout)
        self.assertTrue(p.stderr.splitlines()[-1].startswith("test.sh: nieudane etapy (1): katalog domowy"), p.stderr)
        p, _, _ = self.uruchom(do_domu_osoby="serwer")
        self.assertEqual(p.returncode, 0, p.stdout + p.stderr)

    def test_pozostawione_w_tmp_jest_bledem_a_wlasne_pliki_skryptu_znikaja(self):
        # A stage that leaves a lock file in the shared Firebird folder: the
        # check names it. The script's own files (its runtime folder, its log
        # and the home's picture) are gone after it, in either case.
        for do_wspolnego in ("", "kroki"):
            with self.subTest(do_wspolnego=do_wspolnego):
                p, _, _ = self.uruchom(do_wspolnego=do_wspolnego,
                                       sprawdz_tmp=lambda pozostale: self.assertEqual(
                                           pozostale, ["firebird"] if do_wspolnego else []))
                if do_wspolnego:
                    self.assertNotEqual(p.returncode, 0)
                    self.assertIn("dodano:   ", p.stdout)
                    self.assertIn("fb_lock_kroki", p.stdout)
                    self.assertTrue(p.stderr.splitlines()[-1].startswith("test.sh: nieudane etapy (1): katalog domowy i /tmp"),
                                    p.stderr)
                else:
                    self.assertEqual(p.returncode, 0, p.stdout + p.stderr)

    def test_nieudana_budowa_konczy_od_razu(self):
        # Nothing to test without a build: its failure is the script's.
        p, uruchomione, _ = self.uruchom(budowa=2)
        self.assertEqual(p.returncode, 2)
        self.assertEqual(uruchomione, ["deps", "build"])


class SprawdzeniePozaDomem(unittest.TestCase):
    """tools/dom_testow.py on a run's temporary folder and on shared folders of the test's own."""

    def setUp(self):
        self.d = tempfile.mkdtemp()
        self.dom = os.path.join(self.d, "dom")
        self.wspolne = [os.path.join(self.d, "tmp"), os.path.join(self.d, "shm")]
        for f in [self.dom] + self.wspolne:
            os.makedirs(f)
        # What was there before the run stays out of it.
        os.makedirs(os.path.join(self.wspolne[0], "firebird"))
        with open(os.path.join(self.wspolne[0], "firebird", "fb_init"), "w") as f:
            f.write("x")
        with open(os.path.join(self.wspolne[0], "cudzy.log"), "w") as f:
            f.write("x")
        self.zdjecie = os.path.join(self.d, "zdjecie.json")
        self.gniazda = []
        # The run's folder: this process runs the check, as ctest would.
        self.tmp = dom_testow.folder_runu(self.wspolne[1], os.getpid())

    def tearDown(self):
        for g in self.gniazda:
            g.close()
        shutil.rmtree(self.d, ignore_errors=True)

    def dom_testow(self, polecenie):
        argumenty = [sys.executable, os.path.join(_NARZEDZIA, "dom_testow.py"), polecenie, self.zdjecie, "--tmp",
                     self.wspolne[1]]
        for f in self.wspolne:
            argumenty += ["--wspolne", f]
        env = dict(os.environ, HOME=self.dom)
        for zmienna in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"):
            env.pop(zmienna, None)
        return subprocess.run(argumenty, env=env, capture_output=True, text=True, timeout=60)

    def zapisz(self, sciezka, rozmiar=10):
        os.makedirs(os.path.dirname(sciezka), exist_ok=True)
        with open(sciezka, "wb") as f:
            f.write(b"x" * rozmiar)

    def test_pozostawione_przez_testy_sa_nazwane(self):
        tmp, shm = self.wspolne
        przed = self.dom_testow("przed")
        self.assertEqual(przed.returncode, 0, przed.stdout + przed.stderr)
        self.assertEqual(os.listdir(self.tmp), [])
        self.assertEqual(stat.S_IMODE(os.stat(self.tmp).st_mode), 0o700)
        # What runs of the suite left: a killed helper's folder with its empty
        # database in the run's folder and straight in /dev/shm, the socket of a
        # killed program, the embedded engine's lock files in the shared folder.
        # Meanwhile another program removed its own file: no difference.
        self.zapisz(os.path.join(self.tmp, "testy_dbupgrade-Xy12ab", "pusta.fdb"), 1400000)
        self.zapisz(os.path.join(shm, "testy_dbupgrade-Qw34cd", "pusta.fdb"), 1400000)
        g = socket.socket(socket.AF_UNIX)
        g.bind(os.path.join(tmp, "Welmora Orvena-app_start_bench-Zx56ef"))
        self.gniazda.append(g)
        self.zapisz(os.path.join(tmp, "firebird", "fb_lock_1f2e"))
        os.remove(os.path.join(tmp, "cudzy.log"))
        # The X servers' socket folder, made by the first of them: the system's
        # own; a socket left in it is not.
        x11 = os.path.join(tmp, ".X11-unix")
        os.makedirs(x11)
        os.chmod(x11, 0o1777)
        self.zapisz(os.path.join(x11, "X99"))
        po = self.dom_testow("po")
        self.assertEqual(po.returncode, 1, po.stdout + po.stderr)
        for nazwa in ("testy_dbupgrade-Xy12ab (1400000 B)", os.path.join(shm, "testy_dbupgrade-Qw34cd"),
                      os.path.join(tmp, "Welmora Orvena-app_start_bench-Zx56ef"), os.path.join(tmp, "firebird", "fb_lock_1f2e"),
                      os.path.join(x11, "X99")):
            self.assertIn(nazwa, po.stdout)
        for nazwa in ("fb_init", "cudzy.log", x11 + "\n"):
            self.assertNotIn(nazwa, po.stdout)
        self.assertFalse(os.path.exists(self.tmp))

    @unittest.skipUnless(os.geteuid() == 0, "giving a folder to another owner needs root")
    def test_wlasciciel_bez_uzytkownika_jest_nazwany(self):
        # A server's lock folder given to its user, who was removed afterwards.
        self.assertEqual(self.dom_testow("przed").returncode, 0)
        firebird = os.path.join(self.wspolne[0], "firebird")
        with open("/etc/passwd", encoding="utf-8") as f:
            uzyci = {int(w.split(":")[2]) for w in f.read().splitlines() if w.count(":") >= 2}
        nieznany = next(n for n in range(4000, 65000) if n not in uzyci)
        os.chown(firebird, nieznany, nieznany)
        os.chmod(firebird, 0o770)
        po = self.dom_testow("po")
        self.assertEqual(po.returncode, 1, po.stdout + po.stderr)
        self.assertIn(f"zmieniono: {firebird}", po.stdout)
        self.assertIn(f"właściciel {nieznany} nie jest użytkownikiem tego komputera", po.stdout)

    def test_bez_pozostalosci_nic_nie_jest_bledem(self):
        self.assertEqual(self.dom_testow("przed").returncode, 0)
        # A test's files, removed by the test.
        self.zapisz(os.path.join(self.tmp, "test-1", "baza.sqlite"))
        shutil.rmtree(os.path.join(self.tmp, "test-1"))
        po = self.dom_testow("po")
        self.assertEqual(po.returncode, 0, po.stdout + po.stderr)
        self.assertFalse(os.path.exists(self.tmp))
        with open(self.zdjecie, encoding="utf-8") as f:
            self.assertIn("wspolne", json.load(f))


# A test of the small project: it writes into its temporary folder, says
# where that is, and keeps its file until told to go on; the file must be
# there then, as it wrote it.
TEST_PISZE = """#!/bin/sh
echo "$TMPDIR" > "$SYNC/$RUN.tmpdir"
echo "$HOME" > "$SYNC/$RUN.home"
echo "$ORVENA_WZORZEC_DIR" > "$SYNC/$RUN.wzorzec"
echo "$RUN" > "$TMPDIR/baza"
echo "$RUN" > "$HOME/.config/baza" || exit 3
mkdir -p "$ORVENA_WZORZEC_DIR" && echo "$RUN" > "$ORVENA_WZORZEC_DIR/baza" || exit 4
touch "$SYNC/$RUN.gotowy"
n=0
while [ ! -e "$SYNC/$RUN.dalej" ]; do
  n=$((n + 1)); [ "$n" -lt 2400 ] || exit 2
  sleep 0.05
done
[ "$(cat "$TMPDIR/baza")" = "$RUN" ] || exit 1
[ "$(cat "$HOME/.config/baza")" = "$RUN" ] || exit 5
[ "$(cat "$ORVENA_WZORZEC_DIR/baza")" = "$RUN" ] || exit 6
rm "$TMPDIR/baza"
"""


class DwaPrzebiegiJednejBudowy(unittest.TestCase):
    """Two runs of ctest at once in one build: their tests' temporary folders,
    homes and pre-built databases are the runs' own; the second run's start does not remove the first one's, the
    first one's end does not remove the second one's; a folder a killed run left
    is removed by the next start, and nothing is left after both."""

    def test_przebiegi_nie_ruszaja_swoich_folderow(self):
        cmake = os.environ.get("ORVENA_CMAKE") or shutil.which("cmake")
        ctest = os.environ.get("ORVENA_CTEST") or shutil.which("ctest")
        if not cmake or not ctest:
            self.skipTest("brak cmake albo ctest")
        zrodla = os.path.realpath(os.path.join(_NARZEDZIA, ".."))
        with tempfile.TemporaryDirectory() as d:
            projekt, budowa, baza, sync, dom = (os.path.join(d, n) for n in ("projekt", "budowa", "baza", "sync", "dom"))
            for f in (projekt, baza, sync, dom):
                os.makedirs(f)
            with open(os.path.join(projekt, "pisze.sh"), "w", encoding="utf-8") as f:
                f.write(TEST_PISZE)
            with open(os.path.join(projekt, "CMakeLists.txt"), "w", encoding="utf-8") as f:
                f.write(f"""cmake_minimum_required(VERSION 3.25)
project(dwa_przebiegi NONE)
enable_testing()
include({zrodla}/cmake/DomyTestow.cmake)
add_test(NAME pisze COMMAND sh {projekt}/pisze.sh)
set_tests_properties(pisze PROPERTIES TIMEOUT 150 ENVIRONMENT "SYNC={sync};ORVENA_WZORZEC_DIR=${{CMAKE_BINARY_DIR}}/tests/wzorzec")
orvena_testy_domow(${{Python3_EXECUTABLE}})
""")
            env = dict(os.environ, HOME=dom)
            for zmienna in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "CCACHE_DIR"):
                env.pop(zmienna, None)
            p = subprocess.run([cmake, "-S", projekt, "-B", budowa, f"-DORVENA_TEST_TMPDIR={baza}"], env=env,
                               capture_output=True, text=True, timeout=120)
            self.assertEqual(p.returncode, 0, p.stdout + p.stderr)
            # What a killed run left: its process is gone (this one's ID, another start).
            zabity = os.path.join(baza, f"orvena-testy-{os.getpid()}-1")
            os.makedirs(os.path.join(zabity, "pisze.abc"))
            with open(os.path.join(zabity, "pisze.abc", "baza"), "w") as f:
                f.write("a")

            def przebieg(run):
                return subprocess.Popen([ctest, "--output-on-failure"], cwd=budowa, env=dict(env, RUN=run),
                                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)

            def czekaj(plik, proces):
                for _ in range(2400):
                    if os.path.exists(os.path.join(sync, plik)) or proces.poll() is not None:
                        break
                    time.sleep(0.05)
                self.assertTrue(os.path.exists(os.path.join(sync, plik)), proces.communicate()[0] if proces.poll() is not None else plik)

            a = przebieg("a")
            b = None
            try:
                czekaj("a.gotowy", a)
                self.assertFalse(os.path.exists(zabity))
                # The second run starts while the first one's test holds its file.
                b = przebieg("b")
                czekaj("b.gotowy", b)
                # The first one ends (its check of what was left among them) while the second one's test holds its file.
                open(os.path.join(sync, "a.dalej"), "w").close()
                wyjscie_a = a.communicate(timeout=120)[0]
                self.assertEqual(a.returncode, 0, wyjscie_a)
                open(os.path.join(sync, "b.dalej"), "w").close()
                wyjscie_b = b.communicate(timeout=120)[0]
                self.assertEqual(b.returncode, 0, wyjscie_b)
            finally:
                for proces in (a, b):
                    if proces and proces.poll() is None:
                        proces.kill()
                        proces.communicate()
            foldery = {}
            for run in ("a", "b"):
                with open(os.path.join(sync, f"{run}.tmpdir"), encoding="utf-8") as f:
                    foldery[run] = f.read().strip()
                # The test's folder is in the folder of its run, which is in the base.
                self.assertEqual(os.path.dirname(os.path.dirname(foldery[run])), os.path.realpath(baza))
            self.assertNotEqual(os.path.dirname(foldery["a"]), os.path.dirname(foldery["b"]))
            # The home and the pre-built databases the build names are moved into the folder of the run.
            for run in ("a", "b"):
                for plik, gdzie in (("home", "d/pisze"), ("wzorzec", "w")):
                    with open(os.path.join(sync, f"{run}.{plik}"), encoding="utf-8") as f:
                        self.assertEqual(f.read().strip(), os.path.join(os.path.dirname(foldery[run]), gdzie))
            self.assertEqual(os.listdir(baza), [])


if __name__ == "__main__":
    unittest.main()
