#!/usr/bin/env python3
"""The check of written-out report type codes (tools/typy.py) on small source
trees made for each case."""
import importlib.util
import os
import sys
import tempfile
import unittest

_sciezka = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "typy.py")
_spec = importlib.util.spec_from_file_location("typy", _sciezka)
typy = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(typy)

# A family declaring "PRBZ" (a code of its own, not a historic one), and one
# declaring the one-letter "D" with its table and symbol.
RODZINA = {
    "src/reports/debt/debt-by-title/Typy.cpp":
        'void Zadeklaruj() { TypySprawozdan::Zadeklaruj({.kod = QStringLiteral("PRBZ"), .rodzina = QStringLiteral("PRB")}); }\n',
    "src/reports/revenue/revenue-expenditure/Typy.cpp":
        'void Zadeklaruj() { TypySprawozdan::Zadeklaruj({.kod = QStringLiteral("D"), .tabeleWierszy = {QStringLiteral("JBD2")},\n'
        '                                                .symbol = QStringLiteral("Rb-27S")}); }\n',
}


def drzewo(katalog, pliki):
    for plik, tresc in pliki.items():
        pelna = os.path.join(katalog, plik)
        os.makedirs(os.path.dirname(pelna), exist_ok=True)
        with open(pelna, "w", encoding="utf-8") as f:
            f.write(tresc)


def sprawdz(pliki, lista=None):
    """The findings on a tree of RODZINA and `pliki` against `lista` {file: count}."""
    with tempfile.TemporaryDirectory() as zrodla:
        drzewo(zrodla, {**RODZINA, **pliki})
        return typy.sprawdz(zrodla, lista or {})


class Literaly(unittest.TestCase):
    def test_co_jest_literalem(self):
        # (source, the literal texts found)
        przypadki = [
            ('f("RB30");', ["RB30"]),
            ('f(QStringLiteral("RB30"), QLatin1String("BILJ"));', ["RB30", "BILJ"]),
            ('// f("RB30");\nf("A");', ["A"]),
            ('/* f("RB30");\n */ f("B");', ["B"]),
            ('f("a\\"RB30\\"b");', ['a\\"RB30\\"b']),                  # an escaped quote stays inside
            ("char c = '\"'; f(\"RB30\");", ["RB30"]),                  # a quote as a character
            ("int n = 1'000; f(\"RB30\");", ["RB30"]),                  # a digit separator
            ('f(R"x(say "RB30")x");', ['say "RB30"']),                 # a raw string whole
            ('f(u8"RB31"); f(L"RB32");', ["RB31", "RB32"]),
            ('f("// not a comment"); f("RB33");', ["// not a comment", "RB33"]),
        ]
        for zrodlo, oczekiwane in przypadki:
            with self.subTest(zrodlo=zrodlo):
                self.assertEqual([t for _, t in typy.literaly(zrodlo)], oczekiwane)

    def test_numery_wierszy(self):
        zrodlo = '/* a\nb */\nf("RB30");\n// c\nf(R"(x\ny)", "BILJ");\n'
        self.assertEqual(typy.literaly(zrodlo), [(3, "RB30"), (5, "x\ny"), (6, "BILJ")])


class Miejsca(unittest.TestCase):
    def test_gdzie_kod_wolno_napisac(self):
        # (file, source, how many findings)
        przypadki = [
            ("src/core/Typy.cpp", 'f("PRBZ");', 1),                               # a declared code
            ("src/core/Typy.cpp", 'f("RB34"); g(QLatin1String("ZJEDNOSTKI"));', 2),   # historic codes
            ("src/core/Typy.cpp", 'f("D"); f("N");', 0),                          # one letter: no code
            ("src/core/Typy.cpp", 'f("prbz"); f("PRBZ "); f("RB30S");', 0),       # only the whole exact text
            ("src/core/Typy.cpp", '// "PRBZ" in a comment\n', 0),
            ("src/core/Typy.h", 'inline const char *t = "RB50";', 1),
            ("src/core/Typy.txt", 'f("RB50");', 0),                               # not a source
            ("src/shell/Okno.cpp", 'f("BILL");', 1),
            ("src/reports/framework/sesja/S.cpp", 'f("BILL");', 1),               # the framework is not a family
            ("src/reports/framework/OpisTypuSprawozdania.cpp", 'f("BILL");', 0),  # the descriptor
            ("src/reports/plans/rb/TypyRB.cpp", 'f("RB30");', 0),                 # a family folder
            ("src/reports/plans/Rejestracja.cpp", 'f("RB30");', 0),               # a group root
            ("src/dbupgrade/Krok.cpp", 'f("RB30");', 0),                          # the upgrade data
            ("src/core/schema/Dane.cpp", 'f("RB30");', 0),
            ("tests/core/T.cpp", 'f("RB30");', 0),                                # tests name types freely
        ]
        for plik, zrodlo, ile in przypadki:
            with self.subTest(plik=plik, zrodlo=zrodlo):
                bledy = sprawdz({plik: zrodlo + "\n"})
                self.assertEqual(len(bledy), ile, bledy)
                for b in bledy:
                    self.assertIn(plik + ":", b)

    def test_porownania_kodow_tabel_i_symboli(self):
        # (source, the texts found compared as a type's)
        przypadki = [
            ('if (typ == QLatin1String("D")) f();', ["D"]),
            ('bool d = QStringLiteral("D") != k.TYPSPR;', ["D"]),
            ('bool d = w.value(QStringLiteral("TYPSPR")).toString() == QLatin1String("D") && x;', ["D"]),
            ('bool d = kod == u"D"_s || kod == "D";', ["D", "D"]),
            ('return a ? typ == QLatin1String("D") : b;', ["D"]),
            ('if (tabela == QLatin1String("BUF_JBD2")) f();', ["BUF_JBD2"]),   # a declared table, any operand
            ('if (x.tabela != QStringLiteral("JBD2")) f();', ["JBD2"]),
            ('if (symbol == QStringLiteral("Rb-27S")) f();', ["Rb-27S"]),      # a declared symbol
            ('if (typ == QLatin1String("Q")) f();', []),                        # no family declares it
            ('if (przeplyw == QLatin1String("D")) f();', []),                   # not a type's operand
            ('if (typJst == QLatin1String("D") || m.TYP_JB == "D") f();', []),  # a unit's or a local government's kind
            ('if (typ == \'D\') f();', []),                                     # a character: a field's type
            ('f(QLatin1String("D"), QStringLiteral("JBD2"), "Rb-27S");', []),   # named, not compared
            ('x = typ; y = QLatin1String("D");', []),                           # an assignment is no comparison
            ('// if (typ == "D")\n', []),
        ]
        for zrodlo, oczekiwane in przypadki:
            with self.subTest(zrodlo=zrodlo):
                with tempfile.TemporaryDirectory() as zrodla:
                    drzewo(zrodla, {**RODZINA, "src/import/Kopia.cpp": zrodlo + "\n"})
                    self.assertEqual([t for _, t in typy.policz(zrodla).get("src/import/Kopia.cpp", [])], oczekiwane)
        # In the family's own folder the comparison is where it belongs.
        self.assertEqual(sprawdz({"src/reports/revenue/revenue-expenditure/Kopia.cpp": 'b = typ == QLatin1String("D");\n'}), [])

    def test_inne_postaci_decyzji(self):
        # A type decided by its one-letter code in a form other than a
        # comparison: (source, the texts found). The same letters as a
        # paragraph's flow, a local government's kind, a yes/no mark or a
        # field's type stay unflagged.
        przypadki = [
            # contains
            ('if (QStringList{QStringLiteral("D"), QStringLiteral("W")}.contains(typ)) f();', ["D", "W"]),
            ('if (QStringList{"D", "W"}.contains(o.kod)) f();', ["D", "W"]),
            ('if (typy.contains(QLatin1String("D"))) f();', ["D"]),
            ('if (o->kod.contains(u"Z"_s)) f();', ["Z"]),
            ('if (QStringList{"D", "W"}.contains(przeplyw)) f();', []),
            ('if (znaczniki.contains(QLatin1String("N")) || typJst.contains("W")) f();', []),
            ('if (typ.contains(f("D"))) g();', []),
            # a loop over the codes
            ('for (const char *k : {"D", "W"})\n    if (typ.isEmpty() || typ == QLatin1String(k))\n        f(k);', ["D", "W"]),
            ('for (auto kod : {"D", "W"}) f(kod);', ["D", "W"]),
            ('for (const QString &t : {QStringLiteral("D"), QStringLiteral("W")}) { g(); if (t != m.TYPSPR) continue; h(); }',
             ["D", "W"]),
            ("for (char t : {'D', 'W'}) { if (o.kod == QChar(t)) f(); }", ["D", "W"]),
            ('for (const char *k : {"D", "W"}) { QString typ; typ = QLatin1String(k); }', ["D", "W"]),
            ('for (const char *p : {"D", "W"}) slownik(p);', []),
            ('for (auto k : {"D", "W"}) if (przeplyw == QLatin1String(k)) f();', []),
            ('for (auto k : {"D", "W"}) if (typJst == QLatin1String(k)) f();', []),
            # a switch on the type
            ("switch (typ.at(0).unicode()) {\ncase 'D':\n    f();\n    break;\ncase 'W':\n    g();\n}", ["D", "W"]),
            ("switch (kod[0].toLatin1()) { case 'N': f(); break; default: g(); }", ["N"]),
            ("switch (typ[0].unicode()) { case 'D': switch (c) { case 'W': f(); } }", ["D"]),
            ("switch (pole.type) { case 'N': case 'D': f(); }", []),
            ("switch (f.nativeType) { case 'F': g(); }", []),
            ("switch (typJst[0].unicode()) { case 'W': f(); }", []),
            ("switch (rodzaj) { case 'D': f(); }", []),
            # an assignment
            ('typ = "D";', ["D"]),
            ('kod = QStringLiteral("W");', ["W"]),
            ('const QString typSpr = dochody ? QStringLiteral("D") : QStringLiteral("W");', ["D", "W"]),
            ('naglowek.TYPSPR = QLatin1String("Z");', ["Z"]),
            ('Wpis w{.kod = QStringLiteral("P")};', ["P"]),
            ('przeplyw = QStringLiteral("D"); typJst = "W"; zatwierdzone = "N"; m.TYP_JB = "P";', []),
            ('typ = f(QStringLiteral("D"));', []),
            ("char typ = 'D';", []),
            ('bool d = typ == "D";', ["D"]),
            ('if (typ <= "D" || kod >= "W") f();', []),
            # a question a text, a list or a table of codes is asked
            ('if (typ.startsWith(QLatin1String("D")) || o.kod.endsWith(u"W"_s)) f();', ["D", "W"]),
            ("if (typ.at(0) == QLatin1Char('D') || kod.front() != u'W') f();", ["D", "W"]),
            ('if (przeplyw.startsWith(QLatin1String("D")) || pole.type.at(0) == QLatin1Char(\'D\')) f();', []),
            ('static const QStringList kKody = {"D", "W"};\nbool f(const QString &typ) { return kKody.indexOf(typ) >= 0; }',
             ["D", "W"]),
            ('QString f(const QString &kod) { static const QHash<QString, QString> t{{"D", "JBD2"}, {"W", "JBW2"}}; return t[kod]; }',
             ["D", "W"]),
            # ... not a list of codes only (a period's letters and digits, a struct's rows), not asked with a type
            ('QString f(const QString &kod) { static const QHash<QString, QString> n{{"1", "I"}, {"D", "IV"}}; return n.value(kod); }',
             []),
            ('const Wiersz kWiersze[] = {{"W", "B000", "x"}};\nvoid f() { for (const auto &w : kWiersze) if (w.kod == kod) g(); }',
             []),
            ('static const QSet<QString> kPrzeplywy{"D", "W"};\nbool f() { return kPrzeplywy.contains(przeplyw); }', []),
            # ... nor asked outside the block it is declared in
            ('void a() { static const QStringList m{"D"}; g(m); }\nvoid b() { auto m = f(); if (m.contains(typ)) h(); }', []),
            # a string of codes, a regular expression over them
            ('if (QStringLiteral("WZ").indexOf(o.kod) >= 0) f();', ["WZ"]),
            ('const auto wzor = QRegularExpression(QStringLiteral("^[DW]$"));\nbool f() { return wzor.match(typ).hasMatch(); }',
             ["^[DW]$"]),
            ('if (QStringLiteral("DW").contains(przeplyw) || QString("DD").contains(typ)) f();', []),
            ('if (QRegularExpression(QStringLiteral("^[DW]$")).match(nazwa).hasMatch()) f();', []),
            ('if (QRegularExpression(QStringLiteral("^[A-Z]+$")).match(typ).hasMatch()) f();', []),
        ]
        # The other one-letter codes the families declare.
        inne = {"src/reports/debt/liabilities/Typy.cpp": "void Zadeklaruj() {\n" + "".join(
            f'    TypySprawozdan::Zadeklaruj({{.kod = QStringLiteral("{k}")}});\n' for k in "WZNPF") + "}\n"}
        for zrodlo, oczekiwane in przypadki:
            with self.subTest(zrodlo=zrodlo):
                with tempfile.TemporaryDirectory() as zrodla:
                    drzewo(zrodla, {**RODZINA, **inne, "src/import/Kopia.cpp": zrodlo + "\n"})
                    self.assertEqual([t for _, t in typy.policz(zrodla).get("src/import/Kopia.cpp", [])], oczekiwane)

    def test_drzewo_z_podrzucona_decyzja(self):
        # The program's own tree, copied, with a revenue decision by its
        # one-letter code planted in a file of the import, in each way the
        # code can be asked: the check refuses each, naming the file, the line
        # and the literal; the tree as it is passes.
        # (the planted line, the literal named)
        podrzucone = [
            ('bool dochody1(const QString &typ) { return typ == QLatin1String("D"); }', "D"),
            ('bool dochody2(const QString &typ) { return QStringLiteral("D") != typ; }', "D"),
            ('QString dochody3() { QString typ; typ = QStringLiteral("D"); return typ; }', "D"),
            ('QString dochody4(bool a) { const QString typ = a ? QStringLiteral("D") : QString(); return typ; }', "D"),
            ('bool dochody5(const QString &typ) { return typ.contains(QLatin1String("D")); }', "D"),
            ('bool dochody6(const QString &typ) { return QStringList{QStringLiteral("D")}.contains(typ); }', "D"),
            ('bool dochody7(const QString &typ) { for (const char *k : {"D"}) if (typ == QLatin1String(k)) return true; return false; }',
             "D"),
            ("bool dochody8(const QString &typ) { switch (typ.at(0).unicode()) { case 'D': return true; default: return false; } }",
             "D"),
            ('bool dochody9(const QString &typ) { return typ.startsWith(QLatin1String("D")); }', "D"),
            ('bool dochody10(const QString &kod) { return kod.endsWith(u"D"_s); }', "D"),
            ('bool dochody11(const QString &typ) { return typ.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0; }', "D"),
            ('bool dochody12(const QString &typ) { return QString::compare(typ, QStringLiteral("D")) == 0; }', "D"),
            ("bool dochody13(const QString &typ) { return typ.at(0) == QLatin1Char('D'); }", "D"),
            ("bool dochody14(const QString &kod) { return !kod.isEmpty() && kod[0] == u'D'; }", "D"),
            ('bool dochody15(const QString &typ) { static const QSet<QString> kDochodowe{QStringLiteral("D")}; '
             'return kDochodowe.contains(typ); }', "D"),
            ('bool dochody16(const QString &typ) { const QStringList dochodowe = {QStringLiteral("D")}; '
             'return dochodowe.contains(typ, Qt::CaseInsensitive); }', "D"),
            ('bool dochody17(const QString &typ) { return QStringList{QStringLiteral("D")}.indexOf(typ) >= 0; }', "D"),
            ('bool dochody18(const QString &typ) { return typ.indexOf(QLatin1String("D")) == 0; }', "D"),
            ('QString dochody19(const QString &typ) { static const QHash<QString, QString> tabele{{QStringLiteral("D"), '
             'QStringLiteral("TABELA")}}; return tabele.value(typ); }', "D"),
            ('int dochody20(const QString &typ) { static const QMap<QString, int> kolumny{{QStringLiteral("D"), 7}}; '
             'return kolumny[typ]; }', "D"),
            ('bool dochody21(const QString &typ) { static const char *const kTypy[] = {"D"}; '
             'for (const char *k : kTypy) if (typ == QLatin1String(k)) return true; return false; }', "D"),
            ('bool dochody22(const QString &typ) { return QRegularExpression(QStringLiteral("^D$")).match(typ).hasMatch(); }', "^D$"),
            ('bool dochody23(const QString &typ) { static const QRegularExpression wzor(QStringLiteral("^(D|W)$")); '
             'return typ.contains(wzor); }', "^(D|W)$"),
            ('bool dochody24(const QString &typ) { return QStringLiteral("DW").contains(typ); }', "DW"),
        ]
        korzen = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
        with tempfile.TemporaryDirectory() as zrodla:
            for plik in typy.pliki(korzen):
                drzewo(zrodla, {plik: typy.czytaj(korzen, plik)})
            drzewo(zrodla, {typy.LISTA: typy.czytaj(korzen, typy.LISTA)})
            # the tree as it is: its own findings named (tools/typy.py tells where each is)
            self.assertEqual(typy.sprawdz(zrodla, typy.wczytajListe(os.path.join(zrodla, typy.LISTA))), [],
                             "the program's tree has findings of its own: run tools/typy.py")
            self.assertEqual(typy.main(["typy.py", zrodla]), 0)
            plik = "src/import/wczytanie/KopiaSprawozdania.cpp"
            tekst = typy.czytaj(zrodla, plik)
            linia = tekst.count("\n") + 1
            # one way a line
            drzewo(zrodla, {plik: tekst + "\n".join(z for z, _ in podrzucone) + "\n"})
            bledy = typy.sprawdz(zrodla, typy.wczytajListe(os.path.join(zrodla, typy.LISTA)))
            self.assertEqual(len(bledy), len(podrzucone), "\n".join(bledy))
            for i, ((zrodlo, literal), blad) in enumerate(zip(podrzucone, bledy)):
                with self.subTest(zrodlo=zrodlo):
                    self.assertIn(f"{plik}:{linia + i}:", blad)
                    self.assertIn(f'"{literal}"', blad)
            self.assertEqual(typy.main(["typy.py", zrodla]), 1)

    def test_kod_deklarowany_przez_rodzine(self):
        # A code only counts once a family declares it.
        with tempfile.TemporaryDirectory() as zrodla:
            drzewo(zrodla, {"src/core/Typy.cpp": 'f("QQ");\n'})
            self.assertEqual(typy.sprawdz(zrodla, {}), [])
            drzewo(zrodla, {"src/reports/x/y/T.cpp": '{.kod = QStringLiteral("QQ")}\n'})
            self.assertEqual(len(typy.sprawdz(zrodla, {})), 1)


class Zapadka(unittest.TestCase):
    PLIK = "src/core/Typy.cpp"

    def test_lista_tylko_maleje(self):
        dwa = 'f("RB30"); f("RB31");\n'
        # (source, listed count or None, what the findings hold: [] = none)
        przypadki = [
            (dwa, 2, []),
            (dwa, 3, ["holds 2 report type code literals, listed 3"]),                 # the list must come down with the file
            (dwa, 1, ["2 report type code literals, 1 allowed"]),
            (dwa, None, [":1:", ":1:"]),                       # a file not on the list: each literal
            ('f("A");\n', 1, ["holds 0"]),                     # a file with none leaves the list
        ]
        for zrodlo, dozwolone, oczekiwane in przypadki:
            with self.subTest(zrodlo=zrodlo, dozwolone=dozwolone):
                lista = {} if dozwolone is None else {self.PLIK: dozwolone}
                bledy = sprawdz({self.PLIK: zrodlo}, lista)
                self.assertEqual(len(bledy), len(oczekiwane), bledy)
                for b, o in zip(bledy, oczekiwane):
                    self.assertIn(o, b)

    def test_plik_listy(self):
        with tempfile.TemporaryDirectory() as zrodla:
            drzewo(zrodla, {**RODZINA, self.PLIK: 'f("RB30");\n', "src/shell/S.cpp": 'f("BILJ"); f("BILL");\n'})
            # Written from the tree, read back, and the tree passes.
            self.assertEqual(typy.main(["typy.py", zrodla, "--zapisz"]), 0)
            lista = typy.wczytajListe(os.path.join(zrodla, typy.LISTA))
            self.assertEqual(lista, {self.PLIK: 1, "src/shell/S.cpp": 2})
            # A file stays listed only with the reason its literals stay.
            sciezka = os.path.join(zrodla, typy.LISTA)
            bledy = typy.sprawdz(zrodla, lista, typy.powodyListy(sciezka))
            self.assertEqual(len(bledy), 2, bledy)
            self.assertIn("without the reason", bledy[0])
            self.assertEqual(typy.main(["typy.py", zrodla]), 1)
            with open(sciezka, encoding="utf-8") as f:
                tekst = f.read()
            with open(sciezka, "w", encoding="utf-8") as f:
                f.write(tekst.replace("1 " + self.PLIK, "1 " + self.PLIK + "  # a stored format")
                        .replace("2 src/shell/S.cpp", "2 src/shell/S.cpp  # a caption"))
            self.assertEqual(typy.powodyListy(sciezka), {self.PLIK: "a stored format", "src/shell/S.cpp": "a caption"})
            self.assertEqual(typy.wczytajListe(sciezka), lista)
            self.assertEqual(typy.main(["typy.py", zrodla]), 0)
            # A file grown is not written into the list ...
            drzewo(zrodla, {self.PLIK: 'f("RB30"); f("RB50");\n'})
            self.assertEqual(typy.main(["typy.py", zrodla, "--zapisz"]), 1)
            self.assertEqual(typy.wczytajListe(os.path.join(zrodla, typy.LISTA)), lista)
            self.assertEqual(typy.main(["typy.py", zrodla]), 1)
            # ... a file brought down is, and leaves it at none; the reasons stay.
            drzewo(zrodla, {self.PLIK: 'f("A");\n'})
            self.assertEqual(typy.main(["typy.py", zrodla, "--zapisz"]), 0)
            self.assertEqual(typy.wczytajListe(sciezka), {"src/shell/S.cpp": 2})
            self.assertEqual(typy.powodyListy(sciezka), {"src/shell/S.cpp": "a caption"})
            self.assertEqual(typy.main(["typy.py", zrodla]), 0)

    def test_zly_wiersz_listy(self):
        with tempfile.TemporaryDirectory() as zrodla:
            sciezka = os.path.join(zrodla, "lista.txt")
            with open(sciezka, "w", encoding="utf-8") as f:
                f.write("# comment\n\n2 src/a.cpp\nsrc/b.cpp\n")
            with self.assertRaisesRegex(ValueError, "lista.txt:4"):
                typy.wczytajListe(sciezka)


if __name__ == "__main__":
    unittest.main()
