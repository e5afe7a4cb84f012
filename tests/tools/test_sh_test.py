#!/usr/bin/env python3
"""The test script (tools/test.sh) on a copy of it whose stages are stand-ins:
every stage runs whichever failed before it, and the script ends failed naming
each failed stage, with ctest's own summary among its closing lines; a stage
that writes into the home the script was started with fails the script, one
that is skipped (77) is told so and fails nothing."""
import os
import shutil
import stat
import subprocess
import tempfile
import unittest

_NARZEDZIA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
_SKRYPT = os.path.join(_NARZEDZIA, "test.sh")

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
            f'[ "$DO_DOMU" = "{nazwa}" ] && echo x > "$HOME/.{nazwa}-slad"\nexit "${{{kod}:-0}}"\n')


class SkryptTestow(unittest.TestCase):
    def uruchom(self, ctest=0, klawiatura=0, serwer=0, budowa=0, kroki=0, do_domu=""):
        """Runs the copy with the stages' exit codes; its result, the stages run and ctest's call."""
        with tempfile.TemporaryDirectory() as d:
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
                       BUILD_KOD=str(budowa), CTEST_KOD=str(ctest), KLAWIATURA_KOD=str(klawiatura), SERWER_KOD=str(serwer),
                       KROKI_KOD=str(kroki))
            for zmienna in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "CCACHE_DIR"):
                env.pop(zmienna, None)
            p = subprocess.run(["bash", os.path.join(narzedzia, "test.sh"), "-R", "wybrane"], env=env,
                               capture_output=True, text=True, timeout=60)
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
                for nazwa, kod in zip(etapy + ["katalog domowy bez zmian"], kody + (0,)):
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
        # A stage after the suite that writes into the starting home: the
        # home's check fails, naming the file; the stages themselves passed.
        p, _, _ = self.uruchom(do_domu="serwer")
        self.assertNotEqual(p.returncode, 0)
        self.assertIn(".serwer-slad", p.stdout)
        self.assertTrue(p.stderr.splitlines()[-1].startswith("test.sh: nieudane etapy (1): katalog domowy"), p.stderr)

    def test_nieudana_budowa_konczy_od_razu(self):
        # Nothing to test without a build: its failure is the script's.
        p, uruchomione, _ = self.uruchom(budowa=2)
        self.assertEqual(p.returncode, 2)
        self.assertEqual(uruchomione, ["deps", "build"])


if __name__ == "__main__":
    unittest.main()
