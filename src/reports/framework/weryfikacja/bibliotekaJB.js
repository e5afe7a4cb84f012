// Rules library: run before every rule script (definicjaJB.pas,
// definicjaMarvesaJB.pas, specjalneJB.pas), so that most rules are one line.
// The help page for rule authors (docs/reguly.md) describes every function.

var __global = this;

// How the program calls a function of the script: whatever it throws (an
// Error or any other value) comes back as { blad, linia }.
function __wywolaj(f, args) {
    try {
        return { w: f.apply(__global, args) };
    } catch (e) {
        return { blad: String(e), linia: (e && e.lineNumber) || 0 };
    }
}

// A value as a number: null, empty or not a number count as 0.
function liczba(v) {
    if (v === null || v === undefined || v === "")
        return 0;
    var n = Number(typeof v === "string" ? v.replace(",", ".") : v);
    return isNaN(n) ? 0 : n;
}

// An amount rounded to the cent: every comparison of the rules works on these.
function kwota(v) {
    return Math.round(liczba(v) * 100) / 100;
}

// Whether "lewa relacja prawa" holds on amounts rounded to the cent.
// Relations: "=", "<>", "<", "<=", ">", ">=".
function spelnia(lewa, relacja, prawa) {
    var l = kwota(lewa), p = kwota(prawa);
    switch (relacja) {
    case "=": case "==": return l === p;
    case "<>": case "!=": return l !== p;
    case "<": return l < p;
    case "<=": return l <= p;
    case ">": return l > p;
    case ">=": return l >= p;
    }
    throw new Error("Nieznana relacja: " + relacja);
}

// The answer of a row rule: " " when the relation holds, otherwise the
// finding "lewa#prawa#relacja#zrodlo" (the source may be left out).
function porownaj(lewa, relacja, prawa, zrodlo) {
    if (spelnia(lewa, relacja, prawa))
        return " ";
    var odp = kwota(lewa) + "#" + kwota(prawa) + "#" + relacja;
    return zrodlo ? odp + "#" + zrodlo : odp;
}

// A field of the current row of a data source (F2, W2...).
function pole(zrodlo, nazwa) {
    return zrodlo.pole(nazwa);
}

// The context of the verification (SystemTable): pole of the record.
function kontekst(nazwa) {
    return SystemTable.pole(nazwa);
}

// The stored rows of a report type read by the module's queries, for data
// sources nobody bound (the balance-sheet summary binds none).
var ZAPYTANIA_ZRODEL = {
    D2: "qrBl_D", W2: "qrBl_W", N2: "qrBl_N", Z2: "qrBl_Z", Z2KP: "qrBl_ZKP", P2: "qrBl_P",
    U2: "qrBl_U", PRBN: "qrBl_PRBN", BILJ: "qrBl_BILJ", ST: "qrBl_ST", FJ: "qrBl_FJ",
    ZS: "qrBl_ZS", WS: "qrBl_WS", UN: "qrBl_UN", UZ: "qrBl_UZ"
};
var __wiersze = {};
var __przebieg = -1;

// Every row of a data source as plain objects with upper-case field names
// (W2 rows: w.DZIAL, w.R4...), read once per verification.
function wiersze(zrodlo) {
    var nr = DataModule1JB.NumerPrzebiegu();
    if (nr !== __przebieg) {
        __wiersze = {};
        __przebieg = nr;
    }
    var nazwa = zrodlo.objectName;
    if (!(nazwa in __wiersze)) {
        if (!zrodlo.Pusty())
            __wiersze[nazwa] = zrodlo.wierszeDane();
        else if (ZAPYTANIA_ZRODEL[nazwa.toUpperCase()])
            __wiersze[nazwa] = __global[ZAPYTANIA_ZRODEL[nazwa.toUpperCase()]].wiersze({ IDSPRAW: kontekst("IdSpraw") });
        else
            __wiersze[nazwa] = [];
    }
    return __wiersze[nazwa];
}

var __kolumny = {};
var __przebiegKol = -1;

// One column of a data source as an array, in the order of wiersze(zrodlo);
// read once per verification.
function kolumna(zrodlo, nazwa) {
    var nr = DataModule1JB.NumerPrzebiegu();
    if (nr !== __przebiegKol) {
        __kolumny = {};
        __przebiegKol = nr;
    }
    var klucz = zrodlo.objectName + "." + nazwa;
    if (!(klucz in __kolumny)) {
        if (!zrodlo.Pusty()) {
            __kolumny[klucz] = zrodlo.kolumna(nazwa);
        } else {
            var rows = wiersze(zrodlo), k = [];
            for (var i = 0; i < rows.length; ++i)
                k.push(rows[i][nazwa]);
            __kolumny[klucz] = k;
        }
    }
    return __kolumny[klucz];
}

// The same column as amounts rounded to the cent.
function kolumnaKwot(zrodlo, nazwa) {
    kolumna(zrodlo, nazwa);
    var klucz = zrodlo.objectName + "." + nazwa + "#";
    if (!(klucz in __kolumny)) {
        var k = __kolumny[zrodlo.objectName + "." + nazwa], q = new Array(k.length);
        for (var i = 0; i < k.length; ++i)
            q[i] = kwota(k[i]);
        __kolumny[klucz] = q;
    }
    return __kolumny[klucz];
}

// The comparison of two amounts already rounded to the cent.
function porownanieKwot(relacja) {
    switch (relacja) {
    case "=": case "==": return function (l, p) { return l === p; };
    case "<>": case "!=": return function (l, p) { return l !== p; };
    case "<": return function (l, p) { return l < p; };
    case "<=": return function (l, p) { return l <= p; };
    case ">": return function (l, p) { return l > p; };
    case ">=": return function (l, p) { return l >= p; };
    }
    throw new Error("Nieznana relacja: " + relacja);
}

// The row at position i of wiersze(zrodlo).
function wierszZrodla(zrodlo, i) {
    return zrodlo.Pusty() ? wiersze(zrodlo)[i] : zrodlo.wiersz(i);
}

// The sum of a column over rows (an array of rows or a data source), of the
// rows for which filtr(w) is true when it is given; rounded to the cent.
function suma(rows, kolumna, filtr) {
    if (!Array.isArray(rows))
        rows = wiersze(rows);
    var s = 0;
    for (var i = 0; i < rows.length; ++i)
        if (!filtr || filtr(rows[i]))
            s += liczba(rows[i][kolumna]);
    return kwota(s);
}

// Sums of columns per group: klucz(w) names the group ("801", "80101"...).
// Answers { grupa: { kolumna: suma, ... , DZIAL, ROZDZIAL } }.
function sumyGrup(rows, klucz, kolumny) {
    if (!Array.isArray(rows))
        rows = wiersze(rows);
    var grupy = {};
    for (var i = 0; i < rows.length; ++i) {
        var w = rows[i];
        var k = klucz(w);
        if (k === null || k === undefined || k === "")
            continue;
        var g = grupy[k];
        if (!g) {
            g = grupy[k] = { DZIAL: w.DZIAL, ROZDZIAL: "" };
            for (var c = 0; c < kolumny.length; ++c)
                g[kolumny[c]] = 0;
        }
        for (var c2 = 0; c2 < kolumny.length; ++c2)
            g[kolumny[c2]] += liczba(w[kolumny[c2]]);
    }
    for (var n in grupy)
        for (var c3 = 0; c3 < kolumny.length; ++c3)
            grupy[n][kolumny[c3]] = kwota(grupy[n][kolumny[c3]]);
    return grupy;
}

// One finding of a whole-form rule. klasyfikacja: { Dzial, Rozdzial, Par,
// Status, OpisE, IdSpraw } (all optional; IdSpraw: the verified report).
function zglos(lewa, relacja, prawa, klasyfikacja) {
    var k = klasyfikacja || {};
    WstawBledy.Dodaj({
        IdSpraw: k.IdSpraw !== undefined ? k.IdSpraw : kontekst("IdSpraw"),
        Lewa: kwota(lewa), Prawa: kwota(prawa), Operator: relacja,
        Status: k.Status || "", Dzial: k.Dzial || "", Rozdzial: k.Rozdzial || "", Par: k.Par || "",
        OpisE: k.OpisE || ""
    });
}

// A whole-form comparison: a finding when "lewa relacja prawa" fails.
function porownajCalosc(lewa, relacja, prawa, klasyfikacja) {
    if (!spelnia(lewa, relacja, prawa))
        zglos(lewa, relacja, prawa, klasyfikacja);
}

// A row comparison over every row of a data source: lewa and prawa are
// column names or functions of the row; warunek(w) (optional) picks the rows
// checked. Each failing row is a finding with the row's classification.
function sprawdzWiersze(zrodlo, lewa, relacja, prawa, warunek) {
    if (typeof lewa === "string" && typeof prawa === "string" && !warunek) {
        // Two columns: compared column by column, a row read only for a finding.
        var L = kolumnaKwot(zrodlo, lewa), P = kolumnaKwot(zrodlo, prawa), dobrze = porownanieKwot(relacja);
        for (var j = 0; j < L.length; ++j) {
            if (dobrze(L[j], P[j]))
                continue;
            var r = wierszZrodla(zrodlo, j);
            zglos(L[j], relacja, P[j], {
                Dzial: r.DZIAL, Rozdzial: r.ROZDZIAL, Par: (r.PAR || "") + (r.PAR4 || ""), Status: r.STATUS
            });
        }
        return;
    }
    var rows = wiersze(zrodlo);
    var fl = typeof lewa === "function" ? lewa : function (w) { return w[lewa]; };
    var fp = typeof prawa === "function" ? prawa : function (w) { return w[prawa]; };
    for (var i = 0; i < rows.length; ++i) {
        var w = rows[i];
        if (warunek && !warunek(w))
            continue;
        var l = fl(w), p = fp(w);
        if (!spelnia(l, relacja, p))
            zglos(l, relacja, p, {
                Dzial: w.DZIAL, Rozdzial: w.ROZDZIAL,
                Par: (w.PAR || "") + (w.PAR4 || ""), Status: w.STATUS
            });
    }
}

// The same per group of rows (of a data source, or an array of rows): sums
// of the columns lewa and prawa per rozdział ("ROZDZIAL") or per dział ("DZIAL").
function sprawdzSumy(zrodlo, grupa, lewa, relacja, prawa) {
    var grupy = sumyGrup(Array.isArray(zrodlo) ? zrodlo : wiersze(zrodlo), function (w) { return w[grupa]; }, [lewa, prawa]);
    for (var k in grupy) {
        var g = grupy[k];
        if (!spelnia(g[lewa], relacja, g[prawa]))
            zglos(g[lewa], relacja, g[prawa], {
                Dzial: g.DZIAL, Rozdzial: grupa === "ROZDZIAL" ? k : "", Status: "1"
            });
    }
}

// A position of another report of the same unit and period: the sum of a
// column of its rows whose columns equal the values of warunki, e.g.
// pozycja("W", "R4") or pozycja("D", "R4", { DZIAL: "756" }). Null when the
// unit has no such report.
function pozycja(typ, kolumna, warunki) {
    return DataModule1JB.SumaPozycji(typ, kolumna, warunki || {});
}

// The result query of a whole-form rule over the rows of a stored report
// table: the rows where "lewa relacja prawa" fails (lewa, prawa: column names
// of the table). The query is one SELECT and runs read-only.
function zapytanieWyniku(tabela, lewa, relacja, prawa) {
    var odwrotna = { "=": "<>", "<>": "=", "<": ">=", "<=": ">", ">": "<=", ">=": "<" }[relacja];
    if (!odwrotna)
        throw new Error("Nieznana relacja: " + relacja);
    var l = "ROUND(COALESCE(" + lewa + ", 0), 2)", p = "ROUND(COALESCE(" + prawa + ", 0), 2)";
    WstawBledy.SQL = "SELECT IDSPRAW AS IdSpraw, " + l + " AS Lewa, " + p + " AS Prawa, '" + relacja
        + "' AS Operator, STATUS AS Status, DZIAL AS Dzial, ROZDZIAL AS Rozdzial, PAR AS Par FROM " + tabela
        + " WHERE IDSPRAW = :IdSpraw AND " + l + " " + odwrotna + " " + p;
}

// The symbol at the start of a position's name: "I.2.2" of "I.2.2. Zrealizowane
// dochody", "3.a" of "3.a) Zysk netto", "A.II" of "A.II. Wynik finansowy".
function symbolPozycji(nazwa) {
    var m = /^\s*([A-Za-z0-9]+(?:\.[A-Za-z0-9]+)*)\.?\)?(\s|$)/.exec(nazwa || "");
    return m ? m[1].toUpperCase() : "";
}

var __sprawozdania = {};
var __przebiegSpr = -1;

// The rows of a report's table (the column names once, each row's values in
// their order) as objects of those fields.
function wierszeTabeli(t) {
    var k = t.kolumny, w = t.wiersze, rows = new Array(w.length);
    for (var i = 0; i < w.length; ++i) {
        var o = {}, r = w[i];
        for (var j = 0; j < k.length; ++j)
            o[k[j]] = r[j];
        rows[i] = o;
    }
    return rows;
}

// The rows of a report of the verified unit and period (the verified report
// itself for its own type), read once per verification; with `kolumny`
// (an array of names) the rows hold only those fields.
function wierszeSprawozdania(typ, kolumny) {
    var nr = DataModule1JB.NumerPrzebiegu();
    if (nr !== __przebiegSpr) {
        __sprawozdania = {};
        __przebiegSpr = nr;
    }
    var klucz = kolumny ? typ + "|" + kolumny.join("|") : typ;
    if (!(klucz in __sprawozdania))
        __sprawozdania[klucz] = wierszeTabeli(kolumny ? DataModule1JB.TabelaSprawozdania(typ, kolumny)
                                                      : DataModule1JB.TabelaSprawozdania(typ));
    return __sprawozdania[klucz];
}

// The value of a position given by its symbol (or a list of symbols, summed)
// in a column of a report of the verified unit and period:
// pozycjaSymbolu("FJ", "I.2.2", "CURR"), pozycjaSymbolu("BILJ", ["A.III", "A.IV"], "SKON").
// Null when the unit has no such report; 0 when it lacks the position.
function pozycjaSymbolu(typ, symbol, kolumna) {
    var rows = wierszeSprawozdania(typ);
    if (rows.length === 0)
        return null;
    var szukane = Array.isArray(symbol) ? symbol : [symbol];
    for (var i = 0; i < szukane.length; ++i)
        szukane[i] = String(szukane[i]).replace(/\.$/, "").toUpperCase();
    var s = 0;
    for (var j = 0; j < rows.length; ++j)
        if (szukane.indexOf(symbolPozycji(rows[j].NAZWA)) >= 0)
            s += liczba(rows[j][kolumna]);
    return kwota(s);
}

// Two positions that must be equal, of this report and of another; nothing is
// checked when either report is missing.
function porownajPozycje(lewa, prawa, opis) {
    if (lewa === null || prawa === null)
        return;
    porownajCalosc(lewa, "=", prawa, { OpisE: opis || "" });
}
