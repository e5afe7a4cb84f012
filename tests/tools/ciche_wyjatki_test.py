#!/usr/bin/env python3
"""The check of catch blocks that swallow a failure (tools/ciche_wyjatki.py)."""
import importlib.util
import os
import tempfile
import unittest

_sciezka = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "ciche_wyjatki.py")
_spec = importlib.util.spec_from_file_location("ciche_wyjatki", _sciezka)
ciche = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(ciche)


class Bloki(unittest.TestCase):
    def test_ktore_sa_ciche(self):
        # (source, the lines of the silent handlers)
        przypadki = [
            ("try { f(); } catch (...) {}", [1]),
            ("try {\n  f();\n} catch (...) {\n}\n", [3]),
            ("try { f(); } catch (const EAbort &) {\n} catch (const std::exception &) {\n  g();\n}", [1]),
            ("try { f(); } catch (...) { ; }", [1]),                       # an empty statement says nothing
            ("try { f(); } catch (...) {\n  // the log is a help only\n}", []),
            ("try { f(); } catch (...) { /* nothing to undo */ }", []),
            ("try { f(); } catch (...) { ZDutils::ZapiszBladWDzienniku(k); }", []),
            ("try { f(); } catch (...) { throw; }", []),
            ("try { f(); } catch (const std::pair<int, int> &) {}", [1]),  # a declaration with parentheses inside
            ('f("try { x(); } catch (e) {}");', []),                      # script text in a literal
            ('f(R"js(try { x(); } catch (e) {})js");', []),
            ("// } catch (...) {}\nf();", []),                            # a comment is no code
            ("void catcher() {}\nint caught = 1'000;", []),
        ]
        for zrodlo, oczekiwane in przypadki:
            with self.subTest(zrodlo=zrodlo):
                self.assertEqual(ciche.puste(zrodlo), oczekiwane)

    def test_drzewo(self):
        with tempfile.TemporaryDirectory() as zrodla:
            for plik, tresc in {
                "src/a/Jeden.cpp": "void f() {\n    try {\n        g();\n    } catch (...) {\n    }\n}\n",
                "src/b/Dwa.h": "inline void h() { try { g(); } catch (...) {\n    // a destructor must not raise\n} }\n",
                "src/b/Notatka.txt": "catch (...) {}\n",
            }.items():
                pelna = os.path.join(zrodla, plik)
                os.makedirs(os.path.dirname(pelna), exist_ok=True)
                with open(pelna, "w", encoding="utf-8") as f:
                    f.write(tresc)
            self.assertEqual(ciche.sprawdz(zrodla), [("src/a/Jeden.cpp", 4)])
            self.assertEqual(ciche.main(["ciche_wyjatki.py", zrodla]), 1)
            os.remove(os.path.join(zrodla, "src/a/Jeden.cpp"))
            self.assertEqual(ciche.main(["ciche_wyjatki.py", zrodla]), 0)


if __name__ == "__main__":
    unittest.main()
