#!/usr/bin/env python3
"""Report type codes written out where the type's declaration should be read.

What the program knows of a report type (its tables, row codes, names,
opener) is declared once, by the family that keeps it
(OpisTypuSprawozdania, TypySprawozdan::Zadeklaruj). A type code written as
a string literal anywhere else ("RB30", "PRBZ", "BILJ") is a second place
that has to be found and changed with the declaration. This check reads
every string literal of the sources under src/ (comments left out) and
counts those whose whole text is a multi-letter type code:

  - the codes the families declare, read from their declarations
    (`.kod = QStringLiteral("...")` and `.kod = k...` constants are not
    followed: the historic list below holds those),
  - and the historic codes (KODY_HISTORYCZNE): the types the program stores
    and the row codes of their tables.

A one-letter code ("D", "W") cannot be told by its text alone (the letters
are also a paragraph's revenue or expenditure, a local government's kind, a
yes/no mark), nor is every table name or symbol a decision. So the check
also counts, however wrapped (QLatin1String("D"), u"D"_s):

  - a one-letter code a family declares deciding by an operand that reads
    as a type (holding "typ" or "kod", as TYPSPR does; not a unit's or a
    local government's kind, typJst, TYP_JB; not a value's or a field's
    type, typeId, f.type): compared with it (`==`, `!=`), assigned to it
    (typ = "D", kod = a ? "D" : "W"), asked by `contains` (typ.contains("D"),
    QStringList{"D", "W"}.contains(typ)), in the list a loop walks whose
    variable reads as a type or is compared with or assigned to one in the
    loop's body (for (auto k : {"D", "W"}) if (typ == QLatin1String(k))),
    or a `case` of a `switch` on one (case 'D':); asked by a text's question
    on it (typ.startsWith("D"), endsWith, compare, QString::compare(typ, "D"),
    indexOf) or compared with its first letter (typ.at(0) == QLatin1Char('D'),
    kod[0] != 'W'); kept under a name that is asked with it or walked by such
    a loop: a set, list or array holding codes only, or a table whose every
    key is one (kody.contains(typ), tabele.value(kod), for (auto k : kody));
    a character literal ('D') counts only in a loop, a case or against a
    first letter: elsewhere it is a field's type or the like,
  - a string of those codes or a regular expression over them ("DW",
    "^(D|W)$") asked with an operand reading as a type ("DW".contains(typ))
    or matched against one (QRegularExpression(...).match(typ), a named
    one, typ.contains(wzor)),
  - a table a family's declaring file names ("JBD2", and the buffer's copy
    "BUF_JBD2") or a symbol it declares (`.symbol = ...`, "Rb-27S"; not a
    column's name), compared with anything.

    tools/typy.py [SOURCE_DIR] [--zapisz | --podsumowanie]

Where a code literal belongs:
  - the family folders and the group roots (src/reports/<group>/...,
    everything under src/reports but the framework),
  - the descriptor (src/reports/framework/OpisTypuSprawozdania.*),
  - the upgrade data (src/dbupgrade, the schema's catalogue and seed data
    in src/core/schema): the stored values of the database.

A few files hold literals that are not a type's knowledge to declare (a
stored format, a caption that happens to equal a code, a letter that is no
type there), so the check keeps a
ratchet: the list tools/typy-pozostale.txt names each such file with its
count and, after " #", the reason its literals stay. The check fails on a
literal in a file not on the list, on a file holding more than listed, on a
listed count above the actual one (the list is kept tight: a file brought
down is written down at once, so the list only shrinks) and on a listed file
without its reason. `--zapisz` rewrites the list from the tree, keeping the
reasons, and refuses when that would let a file grow or a new file in (it
writes a missing list whole); `--podsumowanie` prints the counts per top
folder of src/.

The test run calls it (ctest test `typy`, label `unit`).
"""
import os
import re
import sys

LISTA = os.path.join("tools", "typy-pozostale.txt")

# Codes of stored reports and of their row tables that no family declares
# with a literal `.kod` (declared through a helper or a constant, or kept
# only as a row code of a type, or by the import of older archives).
KODY_HISTORYCZNE = {
    "RB30", "RB31", "RB32", "RB33", "RB34", "RB50", "RBZZ", "RBZZDU",
    "BILJ", "BILL", "BILS", "BILB",
    "PRBZE", "PRBZF", "PRBZK", "PRBZP",
    "DSUM", "WSUM", "ZNZ", "ZNN", "N21",
    "ZKZ", "ZPW", "ZKP", "ZZB", "ZJEDNOSTKI",
}

# Folders (and files) whose literals are where they belong.
MIEJSCA_KODOW = (
    "src/reports/framework/OpisTypuSprawozdania.",
    "src/dbupgrade/",
    "src/core/schema/",
)

ROZSZERZENIA = (".cpp", ".h")

DEKLARACJA = re.compile(r'\.kod\s*=\s*QStringLiteral\(\s*"([^"\\]*)"\s*\)')


def literaly(tekst, zMiejscem=False):
    """The texts of the string literals of C++ source `tekst` with their line
    numbers; comments and character literals are skipped, raw strings read
    whole, escapes left as written. `zMiejscem`: each also with the place of
    its first and after its last character in `tekst` (quotes and a raw
    string's delimiters included) and whether it is a character literal
    ('D', which is then reported too)."""
    wynik = []
    i, n, linia = 0, len(tekst), 1
    while i < n:
        c = tekst[i]
        if c == "\n":
            linia += 1
            i += 1
        elif tekst.startswith("//", i):
            j = tekst.find("\n", i)
            i = n if j < 0 else j
        elif tekst.startswith("/*", i):
            j = tekst.find("*/", i + 2)
            j = n if j < 0 else j + 2
            linia += tekst.count("\n", i, j)
            i = j
        elif c == '"' or c == "'":
            j = i + 1
            while j < n and tekst[j] != c and tekst[j] != "\n":
                j += 2 if tekst[j] == "\\" else 1
            if c == '"' or zMiejscem:
                wynik.append((linia, tekst[i + 1:j], i, j + 1, c == "'") if zMiejscem else (linia, tekst[i + 1:j]))
            i = j + 1
        elif c.isalnum() or c == "_":
            j = i
            while j < n and (tekst[j].isalnum() or tekst[j] == "_"
                             or (tekst[j] == "'" and c.isdigit() and j + 1 < n and tekst[j + 1].isalnum())):
                j += 1   # a number's digit separator (1'000) is no character literal
            slowo = tekst[i:j]
            if j < n and tekst[j] == '"' and slowo in ("R", "u8R", "uR", "UR", "LR"):
                m = re.compile(r'"([^()\\\s"]{0,16})\(').match(tekst, j)
                if m:
                    koniec = tekst.find(")" + m.group(1) + '"', m.end())
                    koniec = n if koniec < 0 else koniec
                    koniecLiteralu = min(n, koniec + len(m.group(1)) + 2)
                    wynik.append((linia, tekst[m.end():koniec], i, koniecLiteralu, False) if zMiejscem
                                 else (linia, tekst[m.end():koniec]))
                    linia += tekst.count("\n", j, koniec)
                    j = koniecLiteralu
            i = j
        else:
            i += 1
    return wynik


# What a compared literal may be wrapped in: QLatin1String("D"), u"D", u"D"_s.
OBWOLUTY = {"QLatin1String", "QLatin1StringView", "QStringLiteral", "QString", "QStringView", "QLatin1Char", "QChar",
            "u8", "u", "U", "L"}
OPERATORY = ("==", "!=")
# An operand naming a report type (the one-letter codes are also the kinds of
# other things: a paragraph's revenue or expenditure, a local government's
# kind, a yes/no mark; these are compared with a type's code only where the
# operand reads as one: "typ", "kod", TYPSPR). A local government's or a
# unit's type (typJst, TYP_JB) is no report type.
OPERAND_TYPU = re.compile(r"typ|kod", re.IGNORECASE)
OPERAND_INNY = re.compile(r"jst|typ_?jb|typJb", re.IGNORECASE)


def _obwoluta(tekst, a, b):
    """The place of a literal at [a, b) with what wraps it (QLatin1String(...),
    a prefix, a user-defined suffix)."""
    while b < len(tekst) and (tekst[b].isalnum() or tekst[b] == "_"):
        b += 1
    p = a
    while p > 0 and (tekst[p - 1].isalnum() or tekst[p - 1] == "_"):
        p -= 1
    if tekst[p:a] in OBWOLUTY:
        a = p
    l = a
    while l > 0 and tekst[l - 1] in " \t\n":
        l -= 1
    if l > 0 and tekst[l - 1] == "(":
        p = l - 1
        while p > 0 and (tekst[p - 1].isalnum() or tekst[p - 1] == "_"):
            p -= 1
        r = b
        while r < len(tekst) and tekst[r] in " \t\n":
            r += 1
        if tekst[p:l - 1] in OBWOLUTY and r < len(tekst) and tekst[r] == ")":
            return p, r + 1
    return a, b


def _operand(tekst, od, krok):
    """The operand of a comparison from `od` on, backwards (krok -1) or
    forwards (1), up to the end of the expression it stands in."""
    glebokosc, i, n = 0, od, len(tekst)
    otwarte, zamkniete = ("([", ")]") if krok > 0 else (")]", "([")
    while 0 <= i < n and abs(i - od) < 200:
        c = tekst[i]
        if c in otwarte:
            glebokosc += 1
        elif c in zamkniete:
            if glebokosc == 0:
                break
            glebokosc -= 1
        elif glebokosc == 0:
            para = tekst[i - 1:i + 1] if krok < 0 else tekst[i:i + 2]
            if c in ";{},?" or para in ("&&", "||", "<<"):
                break
            if c == ":" and tekst[i - 1:i + 2].count(":") == 1:
                break
            if c == "=" and tekst[i - 1] not in "=!<>" and tekst[i + 1:i + 2] != "=":
                break
        i += krok
    return tekst[od:i] if krok > 0 else tekst[i + 1:od + 1]


def _typowy(operand):
    """The operand reads as a report type ("typ", "kod", TYPSPR): not as a
    unit's or a local government's kind (typJst, TYP_JB), nor as a value's or
    a field's type (typeId, nativeType, f.type)."""
    return bool(OPERAND_TYPU.search(re.sub("type", "", operand, flags=re.IGNORECASE))) and not OPERAND_INNY.search(operand)


def _pomin(tekst, i, krok):
    """The place from `i` on (forwards) or before `i` (backwards, the place
    after the character found) past the blanks."""
    n = len(tekst)
    if krok > 0:
        while i < n and tekst[i] in " \t\r\n":
            i += 1
    else:
        while i > 0 and tekst[i - 1] in " \t\r\n":
            i -= 1
    return i


class _Plik:
    """A source read once for the forms below: its literals' places (to step
    over them) and its switches."""

    def __init__(self, tekst, kody=()):
        self.tekst = tekst
        self.kody = set(kody)  # the one-letter codes the families declare
        self.literaly = literaly(tekst, zMiejscem=True)
        self.koniecOd = {a: b for _, _, a, b, _ in self.literaly}
        self.poczatekDo = {b: a for _, _, a, b, _ in self.literaly}
        self.switche = []
        for m in re.finditer(r"\bswitch\s*\(", tekst):
            z = self.para(m.end() - 1)
            if z is None:
                continue
            o = _pomin(tekst, z + 1, 1)
            if o < len(tekst) and tekst[o] == "{":
                k = self.para(o)
                if k is not None:
                    self.switche.append((o, k, tekst[m.end():z]))

    def para(self, i, krok=1):
        """The place of the bracket closing (krok 1) or opening (-1) the one at
        `i`, literals stepped over; None when not found within 5000 characters."""
        t = self.tekst
        otw, zam = ("([{", ")]}") if krok > 0 else (")]}", "([{")
        glebokosc, j = 0, i
        while 0 <= j < len(t) and abs(j - i) < 5000:
            if krok > 0 and j in self.koniecOd:
                j = self.koniecOd[j]
                continue
            if krok < 0 and j + 1 in self.poczatekDo:
                j = self.poczatekDo[j + 1] - 1
                continue
            c = t[j]
            if c in otw:
                glebokosc += 1
            elif c in zam:
                glebokosc -= 1
                if glebokosc == 0:
                    return j
            j += krok
        return None

    def otwarcie(self, i):
        """The place of the bracket the place `i` stands in, backwards; None
        when a statement ends first."""
        t = self.tekst
        j = i - 1
        while j >= 0 and i - j < 2000:
            if j + 1 in self.poczatekDo:
                j = self.poczatekDo[j + 1] - 1
                continue
            c = t[j]
            if c in ")]}":
                o = self.para(j, -1)
                if o is None:
                    return None
                j = o - 1
                continue
            if c in "([{":
                return j
            if c == ";":
                return None
            j -= 1
        return None


def _wiaze(zmienna, tekst):
    """`tekst` compares `zmienna` with an operand reading as a type, or
    assigns it to one (typ == QLatin1String(k), kod = k)."""
    slowo = re.compile(r"\b" + re.escape(zmienna) + r"\b")
    for m in re.finditer(r"==|!=|(?<![=!<>+\-*/%&|^])=(?!=)", tekst):
        lewy = _operand(tekst, m.start() - 1, -1)
        prawy = _operand(tekst, m.end(), 1)
        if m.group() == "=":
            if _typowy(lewy) and slowo.search(prawy):
                return True
        elif (slowo.search(lewy) and _typowy(prawy)) or (slowo.search(prawy) and _typowy(lewy)):
            return True
    return False


def _przypisanie(tekst, l):
    """The operand a value ending before `l` is assigned to (typ = "D",
    kod = a ? "D" : "W"), or None."""
    i = l - 1
    glebokosc = 0
    while i > 0 and l - i < 200:
        c = tekst[i]
        if c in ")]":
            glebokosc += 1
        elif c in "([":
            if glebokosc == 0:
                return None
            glebokosc -= 1
        elif glebokosc == 0:
            if c in ";{},":
                return None
            if c == "=" and tekst[i - 1] not in "=!<>+-*/%&|^" and tekst[i + 1] != "=":
                return _operand(tekst, i - 1, -1)
        i -= 1
    return None


def _decyzja(plik, a, b, znak):
    """The form a one-letter code's literal (wrapped) at [a, b) decides a type
    in, by an operand reading as one: a comparison (typ == "D"), an
    assignment (typ = "D", kod = a ? "D" : "W"), a `contains` (typ.contains("D"),
    QStringList{"D", "W"}.contains(typ)), a loop over the codes
    (for (auto k : {"D", "W"}) if (typ == QLatin1String(k)) ...) or a `case`
    of a switch on the type (switch (typ.at(0).unicode()) { case 'D': ...});
    None when it decides none. A character literal counts only in a loop or a
    case: elsewhere it is a field's type or the like."""
    tekst = plik.tekst
    l = _pomin(tekst, a, -1)
    r = _pomin(tekst, b, 1)
    forma = _metoda(plik, a, b, l, r)
    if forma:
        return forma
    if znak and (tekst[l - 2:l] in OPERATORY or tekst[r:r + 2] in OPERATORY):
        # a character against a type's first letter (typ.at(0) == QLatin1Char('D'), kod[0] != 'W')
        operand = _operand(tekst, l - 3, -1) if tekst[l - 2:l] in OPERATORY else _operand(tekst, r + 2, 1)
        return "==" if _typowy(operand) and PIERWSZY_ZNAK.search(operand) else None
    if not znak:
        if tekst[l - 2:l] in OPERATORY:
            return "==" if _typowy(_operand(tekst, l - 3, -1)) else None
        if tekst[r:r + 2] in OPERATORY:
            return "==" if _typowy(_operand(tekst, r + 2, 1)) else None
        cel = _przypisanie(tekst, l)
        if cel is not None and _typowy(cel):
            return "="
    if tekst[l - 4:l] == "case" and not (tekst[l - 5:l - 4].isalnum() or tekst[l - 5:l - 4] == "_") \
            and tekst[r:r + 1] == ":":
        wewnatrz = [(o, k, w) for o, k, w in plik.switche if o < a < k]
        if wewnatrz and _typowy(max(wewnatrz)[2]):
            return "case"
        return None
    o = plik.otwarcie(a)
    if o is None or tekst[o] != "{":
        return None
    z = plik.para(o)
    if z is None:
        return None
    # a list of codes: asked whether it holds a type ...
    po = _pomin(tekst, z + 1, 1)
    m = PYTANIE_LISTY.match(tekst, po)
    if m and not znak:
        return m.group(2) if _typowy(_operand(tekst, m.end(), 1)) else None
    # ... walked by a loop ...
    m = re.search(r"\bfor\s*\(\s*[^;(){}]*?(\w+)\s*:\s*(?:[\w:<>*\s]*)$", tekst[max(0, o - 200):o])
    if m and tekst[po:po + 1] == ")":
        return "for" if _petla(plik, m.group(1), po + 1) else None
    # ... or kept under a name (a set, a list, an array, a table by code) that one of these asks
    return _nazwana(plik, o, z)


# A type's first letter: typ.at(0), kod[0], TYPSPR.front().
PIERWSZY_ZNAK = re.compile(r"(\.\s*(at|front|first)\s*\(\s*0?\s*\)|\[\s*0\s*\])")
# Asking a text, or a list or a table of codes, with a value (typ.startsWith("D"), kody.value(typ)).
METODY = r"contains|startsWith|endsWith|compare|indexOf|lastIndexOf|value|find|constFind|match|globalMatch|count"
PYTANIE_LISTY = re.compile(r"(\.|->)\s*(" + METODY + r")\s*\(")
PYTANIE_PRZED = re.compile(r"(\.|->)\s*(" + METODY + r")\s*\($")


def _metoda(plik, a, b, l, r):
    """A literal at [a, b) (wrapped; l, r past the blanks around) as the first
    argument of a text's question on an operand reading as a type
    (typ.startsWith("D"), kod.compare(u"W", Qt::CaseInsensitive),
    typ.indexOf('D')) or an argument of QString::compare beside one; a
    string of codes asked for one ("DW".contains(typ)) is its own form."""
    tekst = plik.tekst
    if l > 0 and tekst[l - 1] == "(" and tekst[r:r + 1] in (")", ","):
        m = PYTANIE_PRZED.search(tekst, max(0, l - 40), l)
        if m and _typowy(_operand(tekst, m.start() - 1, -1)):
            return m.group(2)
    o = plik.otwarcie(a)
    if o is not None and tekst[o] == "(" and re.search(r"(?<![.>\w])(QString\s*::\s*)?compare\s*$", tekst[max(0, o - 40):o]):
        z = plik.para(o)
        if z is not None and any(_typowy(arg) for arg in _argumenty(tekst[o + 1:z]) if tekst[a:b] not in arg):
            return "compare"
    return None


def _argumenty(tekst):
    """The arguments of a call's parentheses, split at the commas of its top level."""
    wynik, glebokosc, poczatek = [], 0, 0
    for i, c in enumerate(tekst):
        if c in "([{":
            glebokosc += 1
        elif c in ")]}":
            glebokosc -= 1
        elif c == "," and glebokosc == 0:
            wynik.append(tekst[poczatek:i])
            poczatek = i + 1
    return wynik + [tekst[poczatek:]]


def _petla(plik, zmienna, p):
    """A loop whose variable `zmienna` reads as a type, or whose body (from
    `p`, after the loop's parenthesis) compares it with or assigns it to one."""
    tekst = plik.tekst
    if _typowy(zmienna):
        return True
    p = _pomin(tekst, p, 1)
    if p < len(tekst) and tekst[p] == "{":
        k = plik.para(p)
        cialo = tekst[p + 1:k if k is not None else p + 2000]
    else:
        k = tekst.find(";", p)
        cialo = tekst[p:k if k >= 0 else p + 2000]
    return _wiaze(zmienna, cialo)


SLOWA_KLUCZOWE = {"return", "case", "throw", "else", "do", "co_return", "new", "delete", "sizeof"}
DEKLAROWANA = re.compile(r"(?:(?<=[\w>*&])|(?<=[\w>*&]\s))\s*\b(\w+)\s*(?:\[[^\]]*\])?\s*"
                         r"(?:=\s*(?:[\w:]+\s*(?:<[^;{}()]*>)?)?)?\s*$")
LITERAL_KODU = re.compile(r'\s*(?:\w+\s*\(\s*)?(?:u8|u|U|L)?(["\'])([^"\'\\]*)\1(?:_s)?\s*\)?\s*')


def _kod(plik, tekst):
    """`tekst` (an element of a list) is a one-letter code a family declares, however wrapped."""
    m = LITERAL_KODU.fullmatch(tekst)
    return bool(m) and m.group(2) in plik.kody


def _nazwa(plik, o):
    """The name declared with the initializer opening at `o` (kody{...},
    kody[] = {...}, tabela = QHash<...>{...}) and the end of the block it is
    seen in; None when the group is no declaration's."""
    tekst = plik.tekst
    m = DEKLAROWANA.search(tekst, max(0, o - 200), o)
    if not m or m.group(1) in SLOWA_KLUCZOWE or m.group(1)[0].isdigit():
        return None
    przed = re.search(r"(\w+)[\w<>:,*&\s]*$", tekst[max(0, m.start(1) - 60):m.start(1)])
    if przed and przed.group(1) in SLOWA_KLUCZOWE:
        return None
    blok = plik.otwarcie(m.start(1))
    koniec = plik.para(blok) if blok is not None and tekst[blok] == "{" else None
    return m.group(1), koniec if koniec is not None else len(tekst)


def _nazwana(plik, o, z):
    """A set, list or array of codes only (kody{"D", "W"}), or a table whose
    every key is a code ({{"D", "JBD2"}, {"W", "JBW2"}}), the group at [o, z]
    holding the literal being the list or the key's pair, when a use of its
    name in the block it is declared in decides by an operand reading as a
    type (kody.contains(typ), tabele.value(kod), for (auto k : kody) ...).
    A list holding other values too (a period's letters and digits, a row of
    a struct) is no list of codes."""
    tekst = plik.tekst
    elementy = _argumenty(tekst[o + 1:z])
    if all(_kod(plik, e) for e in elementy):
        nazwa = _nazwa(plik, o)
        return _uzycia(plik, nazwa[0], z, nazwa[1]) if nazwa else None
    o2 = plik.otwarcie(o)
    if len(elementy) != 2 or not _kod(plik, elementy[0]) or o2 is None or tekst[o2] != "{":
        return None
    z2 = plik.para(o2)
    pary = _argumenty(tekst[o2 + 1:z2]) if z2 is not None else []
    for para in pary:
        para = para.strip()
        if not (para.startswith("{") and para.endswith("}")) or not _kod(plik, _argumenty(para[1:-1])[0]):
            return None
    nazwa = _nazwa(plik, o2)
    return _uzycia(plik, nazwa[0], z2, nazwa[1]) if nazwa else None


def _uzycia(plik, nazwa, od, do):
    """The form a use of `nazwa` in [od, do) decides a type in (a question
    asked of it with a type, a type asked with it, a loop over it), or None."""
    tekst = plik.tekst
    for m in re.finditer(r"\b" + re.escape(nazwa) + r"\b", tekst[od:do]):
        p, k = od + m.start(), od + m.end()
        po = _pomin(tekst, k, 1)
        pytanie = PYTANIE_LISTY.match(tekst, po)
        if pytanie and _typowy(_operand(tekst, pytanie.end(), 1)):
            return pytanie.group(2)
        if tekst[po:po + 1] == "[" and _typowy(_operand(tekst, po + 1, 1)):
            return "[]"
        l = _pomin(tekst, p, -1)
        if l > 0 and tekst[l - 1] == "(":
            przed = PYTANIE_PRZED.search(tekst, max(0, l - 40), l)
            if przed and _typowy(_operand(tekst, przed.start() - 1, -1)):
                return przed.group(2)
        petla = re.search(r"\bfor\s*\(\s*[^;(){}]*?(\w+)\s*:\s*$", tekst[max(0, p - 200):p])
        if petla and tekst[_pomin(tekst, k, 1):_pomin(tekst, k, 1) + 1] == ")":
            if _petla(plik, petla.group(1), _pomin(tekst, k, 1) + 1):
                return "for"
    return None


WZORZEC = re.compile(r"\\[bAzZ]|[\^$()\[\]|?:*+\s]")


def _zbior_kodow(t, jednoliterowe):
    """`t` names several codes at once: a string of them ("DW"), or a regular
    expression over them ("^[DW]$", "^(D|W)$")."""
    litery = WZORZEC.sub("", t)
    if not litery or not set(litery) <= jednoliterowe or len(set(litery)) != len(litery):
        return False
    return len(litery) >= 2 or litery != t


def _zbior(plik, a, b):
    """The form a string of codes or a pattern over them (wrapped, at [a, b))
    decides a type in: asked with an operand reading as a type
    ("DW".contains(typ), QStringLiteral("DW").indexOf(kod)), or made a
    regular expression (QRegularExpression(u"^[DW]$"_s) or one under a name)
    that is matched against one (.match(typ), typ.contains(wzor)); None
    otherwise."""
    tekst = plik.tekst
    r = _pomin(tekst, b, 1)
    m = PYTANIE_LISTY.match(tekst, r)
    if m and _typowy(_operand(tekst, m.end(), 1)):
        return m.group(2)
    o = plik.otwarcie(a)
    if o is None or not re.search(r"\b(QRegularExpression|QRegExp)\b[^;{}]{0,60}$", tekst[max(0, o - 80):o]):
        return None
    z = plik.para(o)
    if z is None:
        return None
    if re.search(r"\b(QRegularExpression|QRegExp)\s*$", tekst[max(0, o - 40):o]):
        # a temporary: matched at once, or handed to a type's question
        m = PYTANIE_LISTY.match(tekst, _pomin(tekst, z + 1, 1))
        if m and _typowy(_operand(tekst, m.end(), 1)):
            return m.group(2)
        poczatek = re.search(r"\b(QRegularExpression|QRegExp)\s*$", tekst[max(0, o - 40):o]).start() + max(0, o - 40)
        l = _pomin(tekst, poczatek, -1)
        if l > 0 and tekst[l - 1] == "(":
            m = PYTANIE_PRZED.search(tekst, max(0, l - 40), l)
            if m and _typowy(_operand(tekst, m.start() - 1, -1)):
                return m.group(2)
    nazwa = _nazwa(plik, o)
    return _uzycia(plik, nazwa[0], z, nazwa[1]) if nazwa else None


def porownania(tekst, jednoliterowe, nazwy):
    """The literals of `tekst` deciding a report type; as (line, text): a
    one-letter code of `jednoliterowe` deciding it by an operand reading as a
    type, in any form _decyzja knows, or any text of `nazwy` (the declared
    tables and symbols) compared (==, !=) with anything."""
    wynik = []
    plik = _Plik(tekst, jednoliterowe)
    for linia, t, a, b, znak in plik.literaly:
        jednoliterowy = t in jednoliterowe
        if not jednoliterowy and not znak and _zbior_kodow(t, jednoliterowe):
            if _zbior(plik, *_obwoluta(tekst, a, b)):
                wynik.append((linia, t))
            continue
        if not jednoliterowy and (znak or t not in nazwy):
            continue
        a, b = _obwoluta(tekst, a, b)
        if jednoliterowy:
            if _decyzja(plik, a, b, znak):
                wynik.append((linia, t))
            continue
        l = _pomin(tekst, a, -1)
        r = _pomin(tekst, b, 1)
        if tekst[l - 2:l] in OPERATORY or tekst[r:r + 2] in OPERATORY:
            wynik.append((linia, t))
    return wynik


def pliki(zrodla):
    """The sources under src/ as paths relative to `zrodla`, sorted."""
    wynik = []
    for katalog, podkatalogi, nazwy in os.walk(os.path.join(zrodla, "src")):
        podkatalogi.sort()
        for nazwa in sorted(nazwy):
            if nazwa.endswith(ROZSZERZENIA):
                wynik.append(os.path.relpath(os.path.join(katalog, nazwa), zrodla).replace(os.sep, "/"))
    return wynik


def czytaj(zrodla, plik):
    with open(os.path.join(zrodla, plik), encoding="utf-8", errors="replace") as f:
        return f.read()


def kody(zrodla):
    """The multi-letter codes the families declare, and the historic ones."""
    wynik = set(KODY_HISTORYCZNE)
    for plik in pliki(zrodla):
        if plik.startswith("src/reports/"):
            wynik.update(k for k in DEKLARACJA.findall(czytaj(zrodla, plik)) if len(k) > 1)
    return wynik


TABELA = re.compile(r"JB[A-Z0-9_]+")
SYMBOL = re.compile(r'\.symbol\w*\s*=\s*QStringLiteral\(\s*"([^"\\]*)"\s*\)')


def deklarowane(zrodla):
    """The one-letter codes the families declare, and the stored tables
    ("JBD2", with the import buffer's "BUF_JBD2") and symbols ("Rb-27S") their
    declarations name: the literals of a family's file that declares types, a
    table as a "JB..." literal, a symbol as a `.symbol...` member that is no
    column's name."""
    jednoliterowe, nazwy = set(), set()
    for plik in pliki(zrodla):
        if not naSwoimMiejscu(plik) or not plik.startswith("src/reports/"):
            continue
        tekst = czytaj(zrodla, plik)
        if "Zadeklaruj(" not in tekst:
            continue
        jednoliterowe.update(k for k in DEKLARACJA.findall(tekst) if len(k) == 1)
        for _, t in literaly(tekst):
            if TABELA.fullmatch(t):
                nazwy.update((t, "BUF_" + t))
        nazwy.update(s for s in SYMBOL.findall(tekst) if not re.fullmatch(r"[A-Z0-9_]*", s))
    return jednoliterowe, nazwy


def naSwoimMiejscu(plik):
    if plik.startswith("src/reports/") and not plik.startswith("src/reports/framework/"):
        return True
    return plik.startswith(MIEJSCA_KODOW)


def policz(zrodla):
    """{file: [(line, code), ...]} of the code literals outside their places."""
    znane = kody(zrodla)
    jednoliterowe, nazwy = deklarowane(zrodla)
    nazwy -= znane
    wynik = {}
    for plik in pliki(zrodla):
        if naSwoimMiejscu(plik):
            continue
        tekst = czytaj(zrodla, plik)
        trafienia = sorted([(l, t) for l, t in literaly(tekst) if t in znane]
                           + porownania(tekst, jednoliterowe, nazwy))
        if trafienia:
            wynik[plik] = trafienia
    return wynik


def wiersze(sciezka):
    """(file, count, reason) of each entry of the list; lines
    "<count> <file>  # <why its literals stay>", "#" comment lines."""
    wynik = []
    if not os.path.exists(sciezka):
        return wynik
    with open(sciezka, encoding="utf-8") as f:
        for nr, wiersz in enumerate(f, 1):
            wiersz = wiersz.strip()
            if not wiersz or wiersz.startswith("#"):
                continue
            wpis, _, powod = wiersz.partition(" #")
            liczba, _, plik = wpis.partition(" ")
            if not liczba.isdigit() or not plik.strip():
                raise ValueError(f"{sciezka}:{nr}: expected \"<count> <file>  # <reason>\", found: {wiersz}")
            wynik.append((plik.strip(), int(liczba), powod.strip()))
    return wynik


def wczytajListe(sciezka):
    """{file: count} of the list."""
    return {plik: liczba for plik, liczba, _ in wiersze(sciezka)}


def powodyListy(sciezka):
    """{file: the reason written after it} of the list ("" where none is)."""
    return {plik: powod for plik, _, powod in wiersze(sciezka)}


def sprawdz(zrodla, lista, powody=None):
    """The findings (texts) of the tree against the list {file: count}; with
    `powody` ({file: reason}) also each listed file that gives no reason for
    its literals staying."""
    stan = policz(zrodla)
    bledy = []
    for plik in sorted(lista):
        if powody is not None and not powody.get(plik):
            bledy.append(f"{LISTA}: {plik} is listed without the reason its literals stay: write it after the "
                         f"file (\"<count> <file>  # <reason>\"), or read the type's declaration instead")
    for plik, trafienia in sorted(stan.items()):
        dozwolone = lista.get(plik)
        if dozwolone is None:
            for l, t in trafienia:
                bledy.append(f"{plik}:{l}: report type code \"{t}\" written out: read the type's declaration "
                             f"(OpisTypuSprawozdania) or a family's hook")
        elif len(trafienia) > dozwolone:
            bledy.append(f"{plik}: {len(trafienia)} report type code literals, {dozwolone} allowed by {LISTA}: "
                         + ", ".join(f"{l}:\"{t}\"" for l, t in trafienia))
    for plik, dozwolone in sorted(lista.items()):
        jest = len(stan.get(plik, []))
        if jest < dozwolone:
            bledy.append(f"{LISTA}: {plik} holds {jest} report type code literals, listed {dozwolone}: "
                         f"lower its count (tools/typy.py --zapisz)")
    return bledy


def tekstListy(stan, powody=None):
    powody = powody or {}
    tekst = ["# The files still holding report type code literals, with their counts and",
             "# the reason each stays (tools/typy.py). Counts only go down; a file at 0",
             "# leaves the list."]
    tekst += [f"{len(t)} {p}" + (f"  # {powody[p]}" if powody.get(p) else "") for p, t in sorted(stan.items())]
    return "\n".join(tekst) + "\n"


def podsumowanie(stan):
    """Counts per top folder of src/ ("import": 215, ...)."""
    wynik = {}
    for plik, t in stan.items():
        czesci = plik.split("/")
        folder = "/".join(czesci[1:3]) if czesci[1] == "reports" else czesci[1]
        wynik[folder] = wynik.get(folder, 0) + len(t)
    return wynik


def main(argv):
    argumenty = [a for a in argv[1:] if not a.startswith("--")]
    zrodla = argumenty[0] if argumenty else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    sciezka = os.path.join(zrodla, LISTA)
    lista = wczytajListe(sciezka)
    powody = powodyListy(sciezka)
    if "--podsumowanie" in argv:
        for folder, liczba in sorted(podsumowanie(policz(zrodla)).items(), key=lambda x: -x[1]):
            print(f"{liczba:5} {folder}")
        return 0
    if "--zapisz" in argv:
        stan = policz(zrodla)
        wzrost = [p for p, t in stan.items() if len(t) > lista.get(p, 0)]
        if wzrost and os.path.exists(sciezka):
            print("not written: more literals than listed in " + ", ".join(sorted(wzrost)), file=sys.stderr)
            return 1
        os.makedirs(os.path.dirname(sciezka), exist_ok=True)
        with open(sciezka, "w", encoding="utf-8") as f:
            f.write(tekstListy(stan, powody))
        return 0
    bledy = sprawdz(zrodla, lista, powody)
    for b in bledy:
        print(b, file=sys.stderr)
    return 1 if bledy else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
