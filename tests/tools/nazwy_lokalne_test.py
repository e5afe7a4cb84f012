#!/usr/bin/env python3
"""The check of file-local names two sources of one unity target define (tools/nazwy_lokalne.py)."""
import contextlib
import importlib.util
import io
import os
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


if __name__ == "__main__":
    unittest.main()
