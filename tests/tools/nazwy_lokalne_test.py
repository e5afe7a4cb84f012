#!/usr/bin/env python3
"""The check of file-local names two sources of one unity target define (tools/nazwy_lokalne.py)."""
import contextlib
import importlib.util
import io
import os
import shutil
import subprocess
import tempfile
import unittest

_sciezka = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "nazwy_lokalne.py")
_spec = importlib.util.spec_from_file_location("nazwy_lokalne", _sciezka)
nazwy_lokalne = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(nazwy_lokalne)


def _lokalne(zrodlo):
    return sorted((p, n) for p, n, _, rodzaj, _ in nazwy_lokalne.nazwy(zrodlo) if rodzaj != "zewnetrzna")


class Nazwy(unittest.TestCase):
    def test_co_plik_definiuje_dla_siebie(self):
        # (source, the (namespace, name) pairs it defines for itself)
        przypadki = [
            ("static qint64 jednostki(const QVariant &v) { return v.toLongLong(); }", [("", "jednostki")]),
            ("namespace import {\nnamespace {\nQString tekst(const QVariant &v)\n{\n    return {};\n}\n}\n}",
             [("import", "tekst")]),
            ("namespace a::b { static int x = 1; }", [("a::b", "x")]),
            ("const QString kTyp = QStringLiteral(\"RB50\");", [("", "kTyp")]),
            ("static const QHash<QString, int> mapa{{\"a\", 1}}, druga;", [("", "druga"), ("", "mapa")]),
            ("static void (*wskaznik)(int) = nullptr;", [("", "wskaznik")]),
            ("const QDate kKoniec(2019, 12, 31);\nQString opis(const QDate &d);", [("", "kKoniec")]),
            ("namespace {\nstruct Wiersz { int a; static int b; void f() { int c; } };\n}", [("", "Wiersz")]),
            ("namespace {\nenum Grupa { GrupaE = 1, GrupaF = 2 };\nenum class Rodzaj { A, B };\n}",
             [("", "GrupaE"), ("", "GrupaF"), ("", "Grupa"), ("", "Rodzaj")]),
            ("namespace {\nusing Wiersze = QVector<int>;\ntypedef int (*Porownanie)(int, int);\n}",
             [("", "Porownanie"), ("", "Wiersze")]),
            ("template <typename T>\nT najwiekszy(T a, T b) { return a < b ? b : a; }", [("", "najwiekszy")]),
            ("namespace {\nauto wiersz = [](int a) { return a + 1; };\n}", [("", "wiersz")]),
            ("Q_DECLARE_METATYPE(Wiersz)\nstatic int licznik = 0;", [("", "licznik")]),
            ("Q_GLOBAL_STATIC(QMutex, blokada)", [("", "blokada")]),
            # what is not the file's own: members, declarations of what others define, a function's insides
            ("struct Klasa::Impl { int a; };\nvoid Klasa::f() const { static int n = 0; }\n"
             "Klasa::Klasa(int a) : m_a{a}, m_b(a) { }\nint Klasa::s_licznik = 0;", []),
            ("extern int wspolny;\nclass Przod;\nusing namespace db;\nusing std::swap;\nQString zewnetrzna(int);", []),
            ("bool operator<(const A &a, const A &b) { return a.x < b.x; }", []),
            ("static_assert(sizeof(int) == 4);\ntemplate class QList<int>;", []),
            # text that only looks like code
            ('const char *kSkrypt = R"(\nstatic int x = 1;\n#define Y 2\n)";', [("", "kSkrypt")]),
            ("// static int x;\n/* namespace { int y; } */", []),
            ('extern "C" {\nstatic int wywolanie(void *a) { return 0; }\n}', [("", "wywolanie")]),
        ]
        for zrodlo, oczekiwane in przypadki:
            with self.subTest(zrodlo=zrodlo):
                self.assertEqual(_lokalne(zrodlo), sorted(oczekiwane))

    def test_makra(self):
        # a macro reaches the sources after it unless the file takes it back
        makra = [(n, co) for _, n, _, r, co in nazwy_lokalne.nazwy(
            "#define KOLUMNA(n) \\\n  (n + 1)\n#define CHWILOWE 1\nint a = CHWILOWE;\n#undef CHWILOWE\n") if r == "makro"]
        self.assertEqual(makra, [("KOLUMNA", "(n) (n + 1)")])

    def test_funkcja_z_wiazaniem_zewnetrznym(self):
        self.assertEqual([(n, r) for _, n, _, r, _ in nazwy_lokalne.nazwy("QString opis(int a)\n{\n    return {};\n}")],
                         [("opis", "zewnetrzna")])


class Drzewo(unittest.TestCase):
    """A build folder whose unity batches name the planted sources."""

    def _kontrola(self, biblioteki):
        with tempfile.TemporaryDirectory() as katalog:
            for cel, pliki in biblioteki.items():
                wlaczenia = []
                for nazwa, tresc in pliki.items():
                    sciezka = os.path.join(katalog, "src", cel, nazwa)
                    os.makedirs(os.path.dirname(sciezka), exist_ok=True)
                    with open(sciezka, "w", encoding="utf-8") as f:
                        f.write(tresc)
                    wlaczenia.append(f'#include "{sciezka}"\n')
                # the sources of one library spread over two batches, as the unity build lays them
                partie = os.path.join(katalog, "build", "src", "CMakeFiles", cel + ".dir", "Unity")
                os.makedirs(partie)
                with open(os.path.join(katalog, "build", "CMakeCache.txt"), "w", encoding="utf-8") as f:
                    f.write(f"CMAKE_HOME_DIRECTORY:INTERNAL={katalog}\n")
                for n, polowa in enumerate((wlaczenia[:1], wlaczenia[1:])):
                    with open(os.path.join(partie, f"unity_{n}_cxx.cxx"), "w", encoding="utf-8") as f:
                        f.write("/* generated by CMake */\n\n" + "\n".join(polowa))
            wyjscie = io.StringIO()
            with contextlib.redirect_stdout(wyjscie):
                kod = nazwy_lokalne.main(["nazwy_lokalne.py", os.path.join(katalog, "build")])
            return kod, wyjscie.getvalue()

    def test_dwa_pliki_jednej_biblioteki(self):
        jednostki = "namespace {\nqint64 jednostki(const QVariant &v)\n{\n    return v.toLongLong();\n}\n}\n"
        kod, wyjscie = self._kontrola({"reports_revenue": {"dmUZ.cpp": "\n" + jednostki,
                                                           "dmSprawJB_UNZ.cpp": jednostki}})
        self.assertEqual(kod, 1)
        self.assertIn("reports_revenue: nazwa lokalna „jednostki”", wyjscie)
        # each file named as in the source tree, at the line of its definition
        self.assertIn("src/reports_revenue/dmSprawJB_UNZ.cpp:2, src/reports_revenue/dmUZ.cpp:3", wyjscie)

    def test_kiedy_to_kolizja(self):
        # (the library's files, whether the check refuses them)
        przypadki = [
            # another signature still shares the name: a call may take the other file's overload in silence
            ({"A.cpp": "static QString tekst(const QVariant &v);", "B.cpp": "static QString tekst(int v);"}, True),
            ({"A.cpp": "namespace {\nstruct Stan {};\n}", "B.cpp": "namespace {\nconst int Stan = 1;\n}"}, True),
            # a file-local name beside a function another file defines for everyone
            ({"A.cpp": "static void wczytaj() {}", "B.cpp": "void wczytaj(int a) {}"}, True),
            ({"A.cpp": "#define WIERSZ 1", "B.cpp": "#define WIERSZ 2"}, True),
            ({"A.cpp": "#define WIERSZ 1", "B.cpp": "static int WIERSZ(int a) { return a; }"}, True),
            ({"A.cpp": "using Wiersze = QVector<int>;", "B.cpp": "using Wiersze = QVector<double>;"}, True),
            # the same name in other namespaces, and what the compiler takes twice
            ({"A.cpp": "namespace a { static int x; }", "B.cpp": "namespace b { static int x; }"}, False),
            ({"A.cpp": "using Wiersze = QVector<int>;", "B.cpp": "using Wiersze = QVector<int>;"}, False),
            ({"A.cpp": "#define WIERSZ 1", "B.cpp": "#define WIERSZ 1"}, False),
            ({"A.cpp": "#define WIERSZ 1\n#undef WIERSZ", "B.cpp": "static int WIERSZ = 2;"}, False),
            ({"A.cpp": "void wczytaj() {}", "B.cpp": "void wczytaj(int a) {}"}, False),
            ({"A.cpp": "void PrintTo(const A &a, std::ostream *os) {}",
              "B.cpp": "namespace {\nvoid PrintTo(const B &b, std::ostream *os) {}\n}"}, False),
        ]
        for pliki, kolizja in przypadki:
            with self.subTest(pliki=pliki):
                kod, wyjscie = self._kontrola({"biblioteka": pliki})
                self.assertEqual(kod, 1 if kolizja else 0, wyjscie)

    def test_zrodlo_usuniete(self):
        # a batch left from an earlier configuration names a source since removed
        jednostki = "static qint64 jednostki(const QVariant &v) { return v.toLongLong(); }\n"
        with tempfile.TemporaryDirectory() as katalog:
            with open(os.path.join(katalog, "dmUZ.cpp"), "w", encoding="utf-8") as f:
                f.write(jednostki)
            partie = os.path.join(katalog, "CMakeFiles", "reports_revenue.dir", "Unity")
            os.makedirs(partie)
            with open(os.path.join(partie, "unity_0_cxx.cxx"), "w", encoding="utf-8") as f:
                f.write(f'#include "{katalog}/dmUZ.cpp"\n#include "{katalog}/dmSprawJB_UNZ.cpp"\n')
            self.assertEqual(nazwy_lokalne.zbiorcze(katalog), {"reports_revenue": [f"{katalog}/dmUZ.cpp"]})

    def test_dwie_biblioteki(self):
        # each library is its own batches: the same name in two of them is no clash
        kod, wyjscie = self._kontrola({"jedna": {"A.cpp": "static int x;", "B.cpp": "static int y;"},
                                       "druga": {"C.cpp": "static int x;", "D.cpp": "static int z;"}})
        self.assertEqual((kod, wyjscie), (0, ""))

    def test_bez_partii(self):
        with tempfile.TemporaryDirectory() as katalog, contextlib.redirect_stderr(io.StringIO()), \
                contextlib.redirect_stdout(io.StringIO()):
            # a folder CMake did not configure is a mistake of the caller, not a pass
            self.assertEqual(nazwy_lokalne.main(["nazwy_lokalne.py", katalog]), 2)
            open(os.path.join(katalog, "CMakeCache.txt"), "w").close()
            self.assertEqual(nazwy_lokalne.main(["nazwy_lokalne.py", katalog]), 0)


class ListaKonfiguracji(unittest.TestCase):
    """The list of batch sources the configuration writes, read with a cache of
    the names per source."""

    def test_zmieniony_plik_czytany_na_nowo(self):
        with tempfile.TemporaryDirectory() as katalog:
            a, b = os.path.join(katalog, "A.cpp"), os.path.join(katalog, "B.cpp")
            for plik, tresc in ((a, "namespace {\nusing W = int;\nconst int kNiepelne = 1;\n}\n"),
                                (b, "namespace {\nconst int kPelne = 1;\n}\n")):
                with open(plik, "w", encoding="utf-8") as f:
                    f.write(tresc)
            lista = os.path.join(katalog, "cele.txt")
            with open(lista, "w", encoding="utf-8") as f:
                # a source removed since the configuration is left out
                f.write(f"biblioteka\t{a}\nbiblioteka\t{b}\nbiblioteka\t{katalog}/Usuniety.cpp\n")
            pamiec = os.path.join(katalog, "pamiec", "nazwy.json")
            argumenty = ["nazwy_lokalne.py", "--cele", lista, katalog, "--pamiec", pamiec]

            def kontrola():
                wyjscie = io.StringIO()
                with contextlib.redirect_stdout(wyjscie):
                    kod = nazwy_lokalne.main(argumenty)
                return kod, wyjscie.getvalue()

            self.assertEqual(kontrola(), (0, ""))
            self.assertTrue(os.path.isfile(pamiec))
            # the same file grown by the names another source defines: read again, not taken from the cache
            with open(b, "a", encoding="utf-8") as f:
                f.write("namespace {\nusing W = long;\nconst int kNiepelne = 2;\n}\n")
            os.utime(b, ns=(os.stat(b).st_atime_ns, os.stat(b).st_mtime_ns + 1_000_000_000))
            kod, wyjscie = kontrola()
            self.assertEqual(kod, 1)
            self.assertIn("biblioteka: nazwa lokalna „kNiepelne” zdefiniowana w kilku plikach: A.cpp:3, B.cpp:6", wyjscie)
            self.assertIn("biblioteka: nazwa lokalna „W” zdefiniowana w kilku plikach: A.cpp:2, B.cpp:5", wyjscie)
            # a damaged cache is read again from the sources
            with open(pamiec, "w", encoding="utf-8") as f:
                f.write("{")
            self.assertEqual(kontrola()[0], 1)
            with contextlib.redirect_stderr(io.StringIO()):
                self.assertEqual(nazwy_lokalne.main(["nazwy_lokalne.py", "--cele", lista + "x", katalog]), 2)


@unittest.skipUnless(os.environ.get("ORVENA_CMAKE"), "ORVENA_CMAKE (the build's cmake) not given")
class PrzedKompilatorem(unittest.TestCase):
    """A small project of one unity library built as the program is
    (cmake/NazwyLokalne.cmake): a clash is refused by the configuration, and
    by the build before the compiler meets it in the batch."""

    def _cmake(self, *argumenty):
        wynik = subprocess.run([os.environ["ORVENA_CMAKE"], *argumenty], capture_output=True, text=True, timeout=120)
        return wynik.returncode, wynik.stdout + wynik.stderr

    def test_kolizja_przed_kompilatorem(self):
        modul = os.path.abspath(os.path.join(os.path.dirname(_sciezka), "..", "cmake", "NazwyLokalne.cmake"))
        with tempfile.TemporaryDirectory() as katalog:
            zrodla, build = os.path.join(katalog, "src"), os.path.join(katalog, "build")
            os.makedirs(zrodla)

            def zapisz(plik, tresc):
                with open(os.path.join(zrodla, plik), "w", encoding="utf-8") as f:
                    f.write(tresc)

            zapisz("CMakeLists.txt", "cmake_minimum_required(VERSION 3.25)\nproject(partie CXX)\n"
                   f"include({modul})\n"
                   "add_library(partie STATIC A.cpp B.cpp)\n"
                   "set_target_properties(partie PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)\n"
                   "orvena_nazwy_lokalne()\n")
            zapisz("A.cpp", "namespace {\nusing W = int;\nconst W kNiepelne = 1;\n}\nint a() { return kNiepelne; }\n")
            zapisz("B.cpp", "namespace {\nconst int kPelne = 2;\n}\nint b() { return kPelne; }\n")
            konfiguracja = ["-S", zrodla, "-B", build, "-G", os.environ.get("ORVENA_GENERATOR", "Ninja")]
            if os.environ.get("ORVENA_CXX"):
                konfiguracja.append("-DCMAKE_CXX_COMPILER=" + os.environ["ORVENA_CXX"])
            kod, wyjscie = self._cmake(*konfiguracja)
            self.assertEqual(kod, 0, wyjscie)
            kod, wyjscie = self._cmake("--build", build)
            self.assertEqual(kod, 0, wyjscie)
            partia = os.path.join(build, "CMakeFiles", "partie.dir", "Unity", "unity_0_cxx.cxx.o")
            skompilowana = os.stat(partia).st_mtime_ns
            # A copied file's names, the configuration untouched: the build step refuses
            # them, and the batch is not compiled (the compiler would stop on a redefinition).
            zapisz("B.cpp", "namespace {\nusing W = long;\nconst W kNiepelne = 2;\n}\nint b() { return kNiepelne; }\n")
            kod, wyjscie = self._cmake("--build", build)
            self.assertNotEqual(kod, 0, wyjscie)
            self.assertIn("partie: nazwa lokalna „kNiepelne” zdefiniowana w kilku plikach: A.cpp:3, B.cpp:3", wyjscie)
            self.assertIn("partie: nazwa lokalna „W” zdefiniowana w kilku plikach: A.cpp:2, B.cpp:2", wyjscie)
            self.assertNotIn("redefinition", wyjscie)
            self.assertEqual(os.stat(partia).st_mtime_ns, skompilowana)
            # The configuration refuses them too, naming them.
            kod, wyjscie = self._cmake(*konfiguracja)
            self.assertNotEqual(kod, 0, wyjscie)
            self.assertIn("partie: nazwa lokalna „kNiepelne”", wyjscie)
            # Renamed for its file, it builds.
            zapisz("B.cpp", "namespace {\nusing WB = long;\nconst WB kNiepelneB = 2;\n}\nint b() { return kNiepelneB; }\n")
            kod, wyjscie = self._cmake(*konfiguracja)
            self.assertEqual(kod, 0, wyjscie)
            kod, wyjscie = self._cmake("--build", build)
            self.assertEqual(kod, 0, wyjscie)


if __name__ == "__main__":
    unittest.main()
