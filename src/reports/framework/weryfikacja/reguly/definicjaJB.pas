// definicjaJB.pas - the rule script of the report verification.
//
// The file keeps its historic name but holds ECMAScript (run by the
// program's script engine). Every rule of the rule dictionary (JBS_BLEDY,
// JBS_BLEDYPL) names a function here in its FUNKCJA column:
//  - rules of row types (F, P, U, Z, PRBN, PRBZ, ST) are called once per row
//    with one argument " " and answer " " (the row passes) or
//    "left#right#relation#source" (a finding), see porownaj();
//  - rules of whole-form types (D, W, FJ, ZS, BILJ, RB30...) are called once
//    with no argument and report their findings through WstawBledy (zglos(),
//    sprawdzWiersze(), porownajCalosc(), or a result query).
// The rules library (porownaj, suma, sprawdzWiersze, pozycjaSymbolu...) is
// available to every function; docs/reguly.md describes it.

// ---- Rb-28S: expenditure ----------------------------------------------------------------

// Executed expenditure of a paragraph above its plan (a warning: the
// chapter's plan is what binds),
function W_R4_PLAN() { sprawdzWiersze(W2, "R4", "<=", "R1"); }

// The rows of the classification of an Rb-27S or Rb-28S: every row but the
// chapters' sum rows (STATUS "1"), which repeat what their rows hold.
function wierszeKlasyfikacji(rows) {
    var w = [];
    for (var i = 0; i < rows.length; ++i)
        if (String(rows[i].STATUS === null || rows[i].STATUS === undefined ? "" : rows[i].STATUS).trim() !== "1")
            w.push(rows[i]);
    return w;
}

// ... executed expenditure of a chapter (rozdział) above the chapter's plan.
function W_R4_PLAN_ROZDZ() { sprawdzSumy(wierszeKlasyfikacji(wiersze(W2)), "ROZDZIAL", "R4", "<=", "R1"); }

// The classification of a row is whole: the chapter lies in the section and
// the paragraph has three digits.
function klasyfikacjaWiersza(w) {
    var dzial = String(w.DZIAL || ""), rozdzial = String(w.ROZDZIAL || ""), par = String(w.PAR || "");
    return /^\d{3}$/.test(dzial) && /^\d{5}$/.test(rozdzial) && rozdzial.indexOf(dzial) === 0 && /^\d{3}/.test(par)
        ? 0 : 1;
}
function W_KLASYFIKACJA() { sprawdzWiersze(W2, klasyfikacjaWiersza, "=", function () { return 0; }); }

// Commitments, executed expenditure and liabilities of a row together not
// above its plan (a warning).
function W_R1vsR4R10R11_2010() {
    sprawdzWiersze(W2, "R1", ">=", function (w) { return liczba(w.R4) + liczba(w.R10) + liczba(w.R11); });
}

// ---- Rb-27S: revenue --------------------------------------------------------------------

function D_KLASYFIKACJA() { sprawdzWiersze(D2, klasyfikacjaWiersza, "=", function () { return 0; }); }

// ---- Rb-27S and Rb-28S: the classification in force on the last day of the period -------

// The day and what the module's lookups answered in this verification: each
// code is looked up once, however many rows carry it.
var __klasyfikacja = { przebieg: -1 };
function klasyfikacjaPrzebiegu() {
    var nr = DataModule1JB.NumerPrzebiegu();
    if (__klasyfikacja.przebieg !== nr) {
        var dzien = DataModule1JB.DzienKoncaOkresu(), ile = {};
        SlownikiKlasyfikacji.wiersze({ Data1: dzien }).forEach(function (w) { ile[w.SLOWNIK] = liczba(w.ILE); });
        __klasyfikacja = { przebieg: nr, dzien: dzien, ile: ile, znane: {} };
    }
    return __klasyfikacja;
}

// Whether a lookup finds a row for the parameters; k: the run's answers so
// far (klasyfikacjaPrzebiegu(), asked once per rule, not per row: each
// question of the run's number is a call into the program).
function wKlasyfikacji(k, zapytanie, parametry) {
    var klucz = zapytanie.objectName + JSON.stringify(parametry);
    if (!(klucz in k.znane))
        k.znane[klucz] = zapytanie.wiersze(parametry).length > 0;
    return k.znane[klucz];
}

function kodKlasyfikacji(v) { return v === null || v === undefined ? "" : String(v).trim(); }

// The rows' section (DZIAL), chapter (ROZDZ) or paragraph with its fourth
// digit (PAR) against the dictionaries in force on the last day of the
// period, paragraphs also for the kind of the reporting JST. One finding per
// classification (a section, a section's chapter, a row's paragraph). A
// chapter of an unknown section is left to the section's finding; a
// dictionary with nothing in force on that day was never filled, and its
// codes are not checked.
function sprawdzKlasyfikacje(zrodlo, poziom, dochody) {
    var k = klasyfikacjaPrzebiegu(), dzien = k.dzien, jst = kodKlasyfikacji(kontekst("Sprawozd"));
    var rows = wiersze(zrodlo), zgloszone = {};
    var slownikPar = dochody ? "S_PARD" : "S_PARW";
    var paragrafy = dochody ? Paragr_D : Paragr_W, czwarte = dochody ? Paragr_D4 : Paragr_W4;
    var dzialZnany = function (d) { return !k.ile.S_DZIAL || wKlasyfikacji(k, Dzialy, { Symbol_dzialu: d, Data1: dzien }); };
    for (var i = 0; i < rows.length; ++i) {
        var w = rows[i];
        var dzial = kodKlasyfikacji(w.DZIAL), rozdzial = kodKlasyfikacji(w.ROZDZIAL);
        var par = kodKlasyfikacji(w.PAR), par4 = kodKlasyfikacji(w.PAR4);
        var klucz = null, opis = "";
        if (poziom === "DZIAL") {
            if (dzial && !dzialZnany(dzial)) {
                klucz = dzial;
                opis = "(dział " + dzial + ")";
            }
        } else if (poziom === "ROZDZ") {
            if (dzial && rozdzial && k.ile.S_ROZDZ && dzialZnany(dzial)
                && !wKlasyfikacji(k, Rozdzialy, { Symbol_dzialu: dzial, Symbol_rozdzialu: rozdzial, Data1: dzien })) {
                klucz = dzial + "/" + rozdzial;
                opis = "(rozdział " + rozdzial + " w dziale " + dzial + ")";
            }
        } else if (par && String(w.STATUS === null || w.STATUS === undefined ? "" : w.STATUS).trim() !== "1") {
            // (A chapter's sum row holds its control number where a paragraph stands.)
            if (k.ile[slownikPar] && !wKlasyfikacji(k, paragrafy, { Paragraf: par, Data1: dzien, GPW: "%" + jst + "%" }))
                opis = wKlasyfikacji(k, paragrafy, { Paragraf: par, Data1: dzien, GPW: "%" })
                    ? "(paragraf " + par + " nie dotyczy jednostek samorządu rodzaju " + jst + ")"
                    : "(paragraf " + par + ")";
            else if (par4 && k.ile[slownikPar + "4"] && !wKlasyfikacji(k, czwarte, { Par4: par4 }))
                opis = "(czwarta cyfra " + par4 + " paragrafu " + par + ")";
            if (opis)
                klucz = dzial + "/" + rozdzial + "/" + par + "/" + par4;
        }
        if (klucz === null || zgloszone[klucz])
            continue;
        zgloszone[klucz] = true;
        zglos(0, "!", 0, {
            Dzial: dzial, Rozdzial: poziom === "DZIAL" ? "" : rozdzial, Par: poziom === "PAR" ? par + par4 : "",
            Status: w.STATUS, OpisE: opis
        });
    }
}

function D_KLAS_DZIAL() { sprawdzKlasyfikacje(D2, "DZIAL", true); }
function D_KLAS_ROZDZ() { sprawdzKlasyfikacje(D2, "ROZDZ", true); }
function D_KLAS_PAR() { sprawdzKlasyfikacje(D2, "PAR", true); }
function W_KLAS_DZIAL() { sprawdzKlasyfikacje(W2, "DZIAL", false); }
function W_KLAS_ROZDZ() { sprawdzKlasyfikacje(W2, "ROZDZ", false); }
function W_KLAS_PAR() { sprawdzKlasyfikacje(W2, "PAR", false); }

// ---- Tax income lost (type P, row rules) --------------------------------------------------

// U1 is the sum of U4 to U7.
function P_U1_3() {
    return porownaj(pole(P2, "U1"), "=",
        liczba(pole(P2, "U4")) + liczba(pole(P2, "U5")) + liczba(pole(P2, "U6")) + liczba(pole(P2, "U7")));
}

// The sum of a column of the unit's Rb-27S over the rows of a paragraph (its
// first three digits), optionally of some chapters only; null without that report.
function sumaDochodow(kolumna, paragraf, rozdzialy) {
    var rows = wierszeSprawozdania("D");
    if (rows.length === 0)
        return null;
    return suma(wierszeKlasyfikacji(rows), kolumna, function (w) {
        return String(w.PAR || "").indexOf(paragraf) === 0
            && (!rozdzialy || rozdzialy.indexOf(String(w.ROZDZIAL || "")) >= 0);
    });
}

// A field of the report equal to such a sum; nothing to compare without the report.
function rownaDochodom(nazwa, kolumna, paragraf, rozdzialy) {
    var s = sumaDochodow(kolumna, paragraf, rozdzialy);
    return s === null ? " " : porownaj(pole(P2, nazwa), "=", s);
}

function nieujemne(nazwa) { return porownaj(pole(P2, nazwa), ">=", 0); }

// UUU5Z (UUU5R) equals the redemptions R11Z (the instalments R11R) of
// paragraph 031 in chapters 75615 and 75616 of the unit's Rb-27S. The rows of
// 2010 of the same names ask for an amount not below zero: that comes first.
function P_UUU5Z_1() {
    var z = nieujemne("UUU5Z");
    return z.length > 1 ? z : rownaDochodom("UUU5Z", "R11Z", "031", ["75615", "75616"]);
}
function P_UUU5R_1() {
    var z = nieujemne("UUU5R");
    return z.length > 1 ? z : rownaDochodom("UUU5R", "R11R", "031", ["75615", "75616"]);
}

// Tax reliefs of 2010: instalments and deferrals (R, column 6) and remissions
// (Z, column 5) of each tax; not below zero and equal to the sum of the tax's
// paragraph in the Rb-27S. Rows 4 to 11; row 1 is their sum, row 111 (the
// mining fee) a part of row 11.
var PARAGRAFY_ULG = { "4": "032", "5": "031", "6": "033", "7": "034", "8": "035", "9": "050", "10": "041", "11": "046" };
["R", "Z"].forEach(function (k) {
    var zrodlo = "R11" + k;
    Object.keys(PARAGRAFY_ULG).forEach(function (n) {
        var nazwa = "UUU" + n + k;
        if (!(n === "5" && this["P_" + nazwa + "_1"]))
            this["P_" + nazwa + "_1"] = function () { return nieujemne(nazwa); };
        this["P_" + nazwa + "_2"] = function () { return rownaDochodom(nazwa, zrodlo, PARAGRAFY_ULG[n]); };
    }, this);
    var czesci = [];
    for (var i = 4; i <= 11; ++i)
        czesci.push("UUU" + i + k);
    this["P_UUU1P" + k + "_1"] = function () {
        var s = 0;
        for (var j = 0; j < czesci.length; ++j)
            s += liczba(pole(P2, czesci[j]));
        return porownaj(pole(P2, "UUU1P" + k), "=", s);
    };
    this["P_UUU1P" + k + "_2"] = function () { return nieujemne("UUU1P" + k); };
    this["P_UUU111" + k + "_1"] = function () { return nieujemne("UUU111" + k); };
    this["P_UUU111" + k + "_2"] = function () { return porownaj(pole(P2, "UUU111" + k), "<=", pole(P2, "UUU11" + k)); };
    // Only a mining commune may fill the row; the kind of commune is not
    // known to the verification, so the row passes.
    this["P_UUU111" + k + "_3"] = function () { return " "; };
}, this);

// ---- Balance cross-checks: statement of the fund (FJ), profit and loss (ZS),
// balance sheet (BILJ) and the executed revenue and expenditure --------------------------

// The executed amounts of the unit's Rb-27S or Rb-28S: the rows the caller
// bound when it is the report being verified (an open report's rows, saved
// or not), else the stored rows; the chapters' sum rows left out.
function sumaR4(typ) {
    var zrodlo = typ === "D" ? D2 : W2;
    if (typ === DataModule1JB.TypSprawozdania() && !zrodlo.Pusty()) {
        // Summed by the data source; its rows read here only when an amount is text.
        var s = zrodlo.sumaKlasyfikacji("R4");
        return typeof s === "number" ? kwota(s) : suma(wierszeKlasyfikacji(wiersze(zrodlo)), "R4");
    }
    var rows = wierszeSprawozdania(typ);
    return rows.length === 0 ? null : suma(wierszeKlasyfikacji(rows), "R4");
}

// ---- The statement of the fund: its lines by the symbols of its form of the
// fourth quarter of 2008 -------------------------------------------------------------------
//
// The rules name the lines of the statement as its form of the fourth
// quarter of 2008 numbered them: I the fund at the beginning (BO), II the
// increases (II.1, II.2 ...), III the decreases (III.1 ...), IV the fund at
// the end (BZ), V the net result (V.1 profit, V.2 loss), VI the surplus, VII
// the fund. The forms from 2011 number them otherwise: the increases "1."
// (1.1 ...) and the decreases "2." (2.1 ...) under I, the fund at the end II,
// the result III (its 1. profit, 2. loss), the surplus IV and the fund V;
// from 2018 the surplus is the result's 3. and the fund IV. A line of the
// earlier form that the later one dropped (III.5) is not there to compare.
// The unit's own breakdown of the other increases and decreases (position
// identifiers below 0, named by the user) is never taken for a line.

// Whether a row of the statement is one of its dictionary's lines.
function liniaSlownika(w) {
    return w.ID_S_SPRPO === null || w.ID_S_SPRPO === undefined || w.ID_S_SPRPO === "" || liczba(w.ID_S_SPRPO) >= 0;
}

// The lines of the statement being verified by their place: "I", "II" ...
// for the lines of Roman numbers, "I/1", "I/1.2", "III/2" for a line of
// Arabic numbers under the last Roman one before it (in the order of the
// form); `nowy` whether the form is one of 2011 on; `fundusz` the place of
// its fund line (VII), `nadwyzka` of its surplus (VI). Null without the report.
var __linieFJ = { przebieg: -1 };
function liniePunktuFJ() {
    var nr = DataModule1JB.NumerPrzebiegu();
    if (__linieFJ.przebieg === nr)
        return __linieFJ.linie;
    // The lines are read by their amounts of either year only.
    var rows = wierszeSprawozdania("FJ", ["ID_S_SPRPO", "KOLEJ", "NAZWA", "PREV", "CURR"]), linie = null;
    if (rows.length > 0) {
        var porzadek = [], poKolei = true;
        for (var i = 0; i < rows.length; ++i)
            if (liniaSlownika(rows[i])) {
                var kolej = liczba(rows[i].KOLEJ);
                if (porzadek.length > 0 && kolej < porzadek[porzadek.length - 1].k)
                    poKolei = false;
                porzadek.push({ w: rows[i], i: i, k: kolej });
            }
        // (Rows stored in the order of the form need no sorting.)
        if (!poKolei)
            porzadek.sort(function (a, b) {
                return a.k !== b.k ? a.k - b.k : a.i - b.i;
            });
        linie = { miejsca: {}, nowy: false };
        var rzymska = "";
        for (var j = 0; j < porzadek.length; ++j) {
            var sym = symbolPozycji(porzadek[j].w.NAZWA);
            if (!sym)
                continue;
            var miejsce;
            if (/^[IVX]+$/.test(sym)) {
                rzymska = sym;
                miejsce = sym;
            } else if (/^\d/.test(sym)) {
                miejsce = rzymska + "/" + sym;
                if (/^\d+$/.test(sym))
                    linie.nowy = true;
            } else {
                miejsce = sym;
            }
            (linie.miejsca[miejsce] = linie.miejsca[miejsce] || []).push(porzadek[j].w);
        }
        var zPiatym = !!linie.miejsca["V"];
        linie.fundusz = zPiatym ? "V" : "IV";
        linie.nadwyzka = zPiatym ? "IV" : "III/3";
    }
    __linieFJ = { przebieg: nr, linie: linie };
    return linie;
}

// The place in the statement's own form of a line named by the symbol of
// the form of 2008 (undefined: the form has no such line).
function miejsceLiniiFJ(linie, symbol) {
    var s = String(symbol).replace(/\.$/, "").toUpperCase();
    if (!linie.nowy)
        return s;
    var stale = { "I": "I", "II": "I/1", "III": "I/2", "IV": "II", "V": "III", "V.1": "III/1", "V.2": "III/2",
                  "VI": linie.nadwyzka, "VII": linie.fundusz };
    if (s in stale)
        return stale[s];
    // The increases and decreases of the form of 2008 and their successors
    // (the new 1.3 took the place of II.3, which follows as 1.4 ...; III.5
    // has none).
    var zwiekszenia = { "II.1": "1.1", "II.2": "1.2", "II.3": "1.4", "II.4": "1.5", "II.5": "1.6", "II.6": "1.7",
                        "II.7": "1.8", "II.8": "1.9", "II.9": "1.10" };
    var zmniejszenia = { "III.1": "2.1", "III.2": "2.2", "III.3": "2.3", "III.4": "2.4", "III.6": "2.5",
                         "III.7": "2.6", "III.8": "2.7", "III.9": "2.8", "III.10": "2.9" };
    if (s in zwiekszenia)
        return "I/" + zwiekszenia[s];
    if (s in zmniejszenia)
        return "I/" + zmniejszenia[s];
    return undefined;
}

// The value of a line of the statement (or of a list of them, summed) named
// by the symbols of the form of 2008, in a column; null without the report
// or when its form has no such line.
function liniaFJ(symbol, kolumna) {
    var linie = liniePunktuFJ();
    if (linie === null)
        return null;
    var szukane = Array.isArray(symbol) ? symbol : [symbol];
    var s = 0, jest = false;
    for (var i = 0; i < szukane.length; ++i) {
        var m = miejsceLiniiFJ(linie, szukane[i]);
        if (m === undefined)
            continue;
        jest = true;
        var rows = linie.miejsca[m] || [];
        for (var j = 0; j < rows.length; ++j)
            s += liczba(rows[j][kolumna]);
    }
    return jest ? kwota(s) : null;
}

// The sum of the items of a line (every line of its place followed by a
// further number: II.1, II.2 ...; in the forms from 2011 1.1, 1.2 ...).
function skladoweFJ(symbol, kolumna) {
    var linie = liniePunktuFJ();
    var m = miejsceLiniiFJ(linie, symbol);
    var wzor = new RegExp("^" + m.replace(/[.\/]/g, "\\$&") + "\\.\\d+$"), s = 0;
    for (var k in linie.miejsca)
        if (wzor.test(k))
            for (var j = 0; j < linie.miejsca[k].length; ++j)
                s += liczba(linie.miejsca[k][j][kolumna]);
    return kwota(s);
}

// ---- The balance sheet and the profit and loss account: their lines by the
// symbols of the forms of 2008 -----------------------------------------------------------
//
// The rules name the liabilities of the balance sheet by their whole symbol:
// A.I the unit's fund, A.II the net result with its profit A.II.1.1 and loss
// A.II.1.2, A.III and A.IV. A line's whole symbol is its own under its
// parents' (the forms from 2011 name "I. Fundusz jednostki" under "A.
// Fundusze": A.I); a line named with its whole symbol is found by it too.
// The forms from 2011 have the profit and the loss right under the result:
// A.II.1 and A.II.2.

// The liabilities of the balance sheet by their whole symbol; null without
// the report.
var __pasywaBilansu = { przebieg: -1 };
function pasywaBilansu() {
    var nr = DataModule1JB.NumerPrzebiegu();
    if (__pasywaBilansu.przebieg === nr)
        return __pasywaBilansu.miejsca;
    var rows = wierszeSprawozdania("BILJ"), miejsca = null;
    if (rows.length > 0) {
        var poPozycji = {};
        for (var i = 0; i < rows.length; ++i)
            if (rows[i].ID_S_BILPOZ !== null && rows[i].ID_S_BILPOZ !== undefined)
                poPozycji[rows[i].ID_S_BILPOZ] = rows[i];
        var symbol = function (w) {
            var s = symbolPozycji(w.NAZWA);
            // (A parent's chain ends at the top of its side, or at a position the report lacks.)
            for (var krokow = 0, r = w; s && krokow < 20; ++krokow) {
                var p = liczba(r.PARENT);
                r = p !== 0 ? poPozycji[p] : undefined;
                if (!r)
                    break;
                var nad = symbolPozycji(r.NAZWA);
                if (!nad)
                    break;
                s = nad + "." + s;
            }
            return s;
        };
        miejsca = {};
        for (var j = 0; j < rows.length; ++j) {
            var typ = String(rows[j].TYP === null || rows[j].TYP === undefined ? "" : rows[j].TYP).trim();
            if (typ === "A")
                continue;
            var m = symbol(rows[j]);
            if (m)
                (miejsca[m] = miejsca[m] || []).push(rows[j]);
        }
    }
    __pasywaBilansu = { przebieg: nr, miejsca: miejsca };
    return miejsca;
}

// The lines of the form of 2008 at their place in the forms from 2011.
var MIEJSCA_BILANSU = { "A.II.1.1": "A.II.1", "A.II.1.2": "A.II.2" };

// The value of a liability of the balance sheet (or of a list of them,
// summed) named by its symbol in the form of 2008; null without the report,
// 0 when it lacks the line.
function pozycjaBilansu(symbol, kolumna) {
    var miejsca = pasywaBilansu();
    if (miejsca === null)
        return null;
    var szukane = Array.isArray(symbol) ? symbol : [symbol], s = 0;
    for (var i = 0; i < szukane.length; ++i) {
        var m = String(szukane[i]).replace(/\.$/, "").toUpperCase();
        if (!(m in miejsca) && m in MIEJSCA_BILANSU)
            m = MIEJSCA_BILANSU[m];
        var rows = miejsca[m] || [];
        for (var j = 0; j < rows.length; ++j)
            s += liczba(rows[j][kolumna]);
    }
    return kwota(s);
}

// The profit and loss account: the rules name its net result N and its
// cover of depreciation D.III. The forms from 2018 letter the net result L;
// the forms from 2011 have no cover of depreciation (null: nothing to
// compare). So its lines are found by their names.
var LINIE_ZS = { "N": /^zysk \(strata\) netto/i, "D.III": /^pokrycie amortyzacji/i };

// A name without its symbol ("Zysk (strata) netto (I–J–K)" of "L. Zysk ...").
function nazwaBezSymbolu(nazwa) {
    return String(nazwa === null || nazwa === undefined ? "" : nazwa)
        .replace(/^\s*[A-Za-z0-9]+(?:\.[A-Za-z0-9]+)*(?:\.|\))\s+/, "").trim();
}

// The value of a line of the profit and loss account named by its symbol in
// the form of 2008; null without the report or when its form has no such line.
function liniaZS(symbol, kolumna) {
    var s = String(symbol).replace(/\.$/, "").toUpperCase(), wzor = LINIE_ZS[s];
    if (!wzor)
        return pozycjaSymbolu("ZS", symbol, kolumna);
    var rows = wierszeSprawozdania("ZS");
    if (rows.length === 0)
        return null;
    var suma = 0, jest = false;
    for (var i = 0; i < rows.length; ++i)
        if (wzor.test(nazwaBezSymbolu(rows[i].NAZWA))) {
            suma += liczba(rows[i][kolumna]);
            jest = true;
        }
    return jest ? kwota(suma) : null;
}

// Function: [left position, right position]; a position is [type, symbol(s), column].
var POZYCJE_BILANSOWE = {
    D_R4_FJ_I_2_2:        [["D", null, "R4"], ["FJ", "I.2.2", "CURR"]],
    W_R4_FJ_I_1_2:        [["W", null, "R4"], ["FJ", "I.1.2", "CURR"]],
    ZS_D_III_FJ_I_2_5:    [["ZS", "D.III", "CURR"], ["FJ", "I.2.5", "CURR"]],
    ZS_N_FJ_I_3:          [["ZS", "N", "CURR"], ["FJ", "I.3", "CURR"]],
    ZS_N_BILJ_A_II_PREV:  [["ZS", "N", "PREV"], ["BILJ", "A.II", "SPOCZ"]],
    ZS_N_BILJ_A_II_CURR:  [["ZS", "N", "CURR"], ["BILJ", "A.II", "SKON"]],
    FJ_I_BILJ_A_I:        [["FJ", "I", "PREV"], ["BILJ", "A.I", "SPOCZ"]],
    FJ_1_1_BILJ_A_II_1_1: [["FJ", "1.1", "PREV"], ["BILJ", "A.II.1.1", "SPOCZ"]],
    FJ_2_1_BILJ_A_II_1_2: [["FJ", "2.1", "PREV"], ["BILJ", "A.II.1.2", "SPOCZ"]],
    FJ_3a_BILJ_A_II_1_1:  [["FJ", "3.a", "CURR"], ["BILJ", "A.II.1.1", "SKON"]],
    FJ_3b_BILJ_A_II_1_2:  [["FJ", "3.b", "CURR"], ["BILJ", "A.II.1.2", "SKON"]],
    FJ_3c_BILJ_A_III_IV:  [["FJ", "3.c", "CURR"], ["BILJ", ["A.III", "A.IV"], "SKON"]],
    FJ_BZ_BILJ_A_I:       [["FJ", "II", "CURR"], ["BILJ", "A.I", "SKON"]],
    FJ_I_2_5_ZS_D_III:    [["FJ", "I.2.5", "CURR"], ["ZS", "D.III", "CURR"]],
    FJ_I_3_ZS_N:          [["FJ", "I.3", "CURR"], ["ZS", "N", "CURR"]],
    FJ_I_1_2_W_R4:        [["FJ", "I.1.2", "CURR"], ["W", null, "R4"]],
    FJ_I_2_2_D_R4:        [["FJ", "I.2.2", "CURR"], ["D", null, "R4"]],
    BILJ_A_I_FJ_I:        [["BILJ", "A.I", "SPOCZ"], ["FJ", "I", "PREV"]],
    BILJ_A_II_1_1_FJ_I_I: [["BILJ", "A.II.1.1", "SPOCZ"], ["FJ", "1.1", "PREV"]],
    BILJ_A_II_1_2_FJ_2_I: [["BILJ", "A.II.1.2", "SPOCZ"], ["FJ", "2.1", "PREV"]],
    BILJ_A_II_1_1_FJ_3a:  [["BILJ", "A.II.1.1", "SKON"], ["FJ", "3.a", "CURR"]],
    BILJ_A_II_1_2_FJ_3b:  [["BILJ", "A.II.1.2", "SKON"], ["FJ", "3.b", "CURR"]],
    BILJ_A_III_IV_FJ_3c:  [["BILJ", ["A.III", "A.IV"], "SKON"], ["FJ", "3.c", "CURR"]],
    BILJ_A_I_FJ_II:       [["BILJ", "A.I", "SKON"], ["FJ", "II", "CURR"]],
    BILJ_A_II_ZS_N_PREV:  [["BILJ", "A.II", "SPOCZ"], ["ZS", "N", "PREV"]],
    BILJ_A_II_ZS_N_CURR:  [["BILJ", "A.II", "SKON"], ["ZS", "N", "CURR"]],
    // The previous year's columns (until the third quarter of 2008).
    FJp_I_2_5_ZS_D_III:   [["FJ", "I.2.5", "PREV"], ["ZS", "D.III", "PREV"]],
    FJp_3a_BILJ_A_II_1_1: [["FJ", "3.a", "PREV"], ["BILJ", "A.II.1.1", "SPOCZ"]],
    FJp_3b_BILJ_A_II_1_2: [["FJ", "3.b", "PREV"], ["BILJ", "A.II.1.2", "SPOCZ"]],
    FJ_II_PREV_BILJ_A_I:  [["FJ", "II", "PREV"], ["BILJ", "A.I", "SPOCZ"]],
    BILJp_A_II_1_1_FJ_3a: [["BILJ", "A.II.1.1", "SPOCZ"], ["FJ", "3.a", "PREV"]],
    BILJp_A_II_1_2_FJ_3b: [["BILJ", "A.II.1.2", "SPOCZ"], ["FJ", "3.b", "PREV"]],
    BILJ_A_I_FJ_II_PREV:  [["BILJ", "A.I", "SPOCZ"], ["FJ", "II", "PREV"]],
    ZSp_D_III_FJ_I_2_5:   [["ZS", "D.III", "PREV"], ["FJ", "I.2.5", "PREV"]],
    // The statement of the fund from the fourth quarter of 2008: I (BO),
    // II increases, III decreases, IV (BZ), V net result (V.1 profit, V.2 loss).
    FJ8_I_BILJ_A_I:       [["FJ", "I", "CURR"], ["BILJ", "A.I", "SPOCZ"]],
    FJ8_II1_BILJ_A_II1_1: [["FJ", "II.1", "CURR"], ["BILJ", "A.II.1.1", "SPOCZ"]],
    FJ8_II_2_W_R4:        [["FJ", "II.2", "CURR"], ["W", null, "R4"]],
    FJ8_III1_BILJ_AII1_2: [["FJ", "III.1", "CURR"], ["BILJ", "A.II.1.2", "SPOCZ"]],
    FJ8_III2_D_R4:        [["FJ", "III.2", "CURR"], ["D", null, "R4"]],
    FJ8_III_5_ZS_D_III:   [["FJ", "III.5", "CURR"], ["ZS", "D.III", "CURR"]],
    FJ8p_III_5_ZS_D_III:  [["FJ", "III.5", "PREV"], ["ZS", "D.III", "PREV"]],
    FJ8_V_ZS_N:           [["FJ", "V", "CURR"], ["ZS", "N", "CURR"]],
    FJ8_V1_BILJ_A_II_1_1: [["FJ", "V.1", "CURR"], ["BILJ", "A.II.1.1", "SKON"]],
    FJ8p_V1_BILJ_A_II1_1: [["FJ", "V.1", "PREV"], ["BILJ", "A.II.1.1", "SPOCZ"]],
    FJ8_V2_BILJ_A_II_1_2: [["FJ", "V.2", "CURR"], ["BILJ", "A.II.1.2", "SKON"]],
    FJ8p_V2_BILJ_A_II1_2: [["FJ", "V.2", "PREV"], ["BILJ", "A.II.1.2", "SPOCZ"]],
    FJ8_IV_BILJ_A_I:      [["FJ", "IV", "CURR"], ["BILJ", "A.I", "SKON"]],
    FJ8p_IV_BILJ_A_I:     [["FJ", "IV", "PREV"], ["BILJ", "A.I", "SPOCZ"]],
    BILJ8_A_I_FJ_I:       [["BILJ", "A.I", "SPOCZ"], ["FJ", "I", "CURR"]],
    BILJ8_A_II1_1_FJ_II1: [["BILJ", "A.II.1.1", "SPOCZ"], ["FJ", "II.1", "CURR"]],
    BILJ8_AII1_2_FJ_III1: [["BILJ", "A.II.1.2", "SPOCZ"], ["FJ", "III.1", "CURR"]],
    BILJ8_A_II1_1_FJ_V1:  [["BILJ", "A.II.1.1", "SKON"], ["FJ", "V.1", "CURR"]],
    BILJ8p_A_II1_1_FJ_V1: [["BILJ", "A.II.1.1", "SPOCZ"], ["FJ", "V.1", "PREV"]],
    BILJ8_A_II1_2_FJ_V2:  [["BILJ", "A.II.1.2", "SKON"], ["FJ", "V.2", "CURR"]],
    BILJ8p_A_II1_2_FJ_V2: [["BILJ", "A.II.1.2", "SPOCZ"], ["FJ", "V.2", "PREV"]],
    BILJ8_A_I_FJ_IV:      [["BILJ", "A.I", "SKON"], ["FJ", "IV", "CURR"]],
    BILJ8p_A_I_FJ_IV:     [["BILJ", "A.I", "SPOCZ"], ["FJ", "IV", "PREV"]],
    ZS8_D_III_FJ_III5:    [["ZS", "D.III", "CURR"], ["FJ", "III.5", "CURR"]],
    ZS8p_D_III_FJ_III5:   [["ZS", "D.III", "PREV"], ["FJ", "III.5", "PREV"]],
    ZS8_N_FJ_V:           [["ZS", "N", "CURR"], ["FJ", "V", "CURR"]],
    D8_R4_FJ_III2:        [["D", null, "R4"], ["FJ", "III.2", "CURR"]],
    W8_R4_FJ_II_2:        [["W", null, "R4"], ["FJ", "II.2", "CURR"]]
};

// A position of a cross-check: the lines of the statement of the fund named
// by the form of 2008 (the rules from its fourth quarter on), those of the
// balance sheet and of the profit and loss account in the report's own form.
function wartoscPozycji(p, linieFJ) {
    if (p[1] === null)
        return sumaR4(p[0]);
    if (p[0] === "FJ" && linieFJ)
        return liniaFJ(p[1], p[2]);
    if (p[0] === "BILJ")
        return pozycjaBilansu(p[1], p[2]);
    if (p[0] === "ZS")
        return liniaZS(p[1], p[2]);
    return pozycjaSymbolu(p[0], p[1], p[2]);
}

// The loss of the balance sheet (A.II.1.2) is kept negative there, while the
// statement of the fund takes last year's loss among its decreases as a
// positive amount: the two are compared as the amounts of the loss.
function strataBilansu(para) {
    return (para[0][0] === "BILJ" && para[0][1] === "A.II.1.2") || (para[1][0] === "BILJ" && para[1][1] === "A.II.1.2");
}

// One function per cross-check, named as in the rule dictionary.
for (var nazwa in POZYCJE_BILANSOWE) {
    this[nazwa] = (function (para, linieFJ) {
        // The sum of a report's rows is read last: without the other side
        // (the unit has no such report) there is nothing to compare.
        var ostatnia = para[0][1] === null ? 0 : 1, strata = strataBilansu(para);
        return function () {
            var inna = wartoscPozycji(para[1 - ostatnia], linieFJ);
            if (inna === null)
                return;
            var suma = wartoscPozycji(para[ostatnia], linieFJ);
            if (strata && suma !== null) {
                inna = Math.abs(inna);
                suma = Math.abs(suma);
            }
            porownajPozycje(ostatnia === 0 ? suma : inna, ostatnia === 0 ? inna : suma);
        };
    })(POZYCJE_BILANSOWE[nazwa], /^(FJ8|BILJ8|ZS8|D8|W8)/.test(nazwa));
}

// ---- The balance sheet's totals ----------------------------------------------------------
//
// A side's total ("Suma aktywów", "Suma pasywów": a line at the top of its
// side named as a total) is the sum of the side's other top lines, and the
// two totals are equal. A form without a total line has nothing to compare.

// The total of a side ("A", "P") and the sum of its other top lines, in a
// column; null without the report or without its total line.
function sumaStronyBilansu(strona, kolumna) {
    var rows = wierszeSprawozdania("BILJ");
    var suma = null, gora = 0;
    for (var i = 0; i < rows.length; ++i) {
        var w = rows[i];
        if (String(w.TYP === null || w.TYP === undefined ? "" : w.TYP).trim() !== strona
            || w.PARENT === null || w.PARENT === undefined || liczba(w.PARENT) !== 0)
            continue;
        if (/^suma(\s|$)/i.test(String(w.NAZWA || "").trim()))
            suma = (suma || 0) + liczba(w[kolumna]);
        else
            gora += liczba(w[kolumna]);
    }
    return suma === null ? null : { suma: kwota(suma), gora: kwota(gora) };
}

function sumaStrony(strona, kolumna) {
    var s = sumaStronyBilansu(strona, kolumna);
    if (s !== null)
        porownajCalosc(s.suma, "=", s.gora, { OpisE: "" });
}
function aktywaIPasywa(kolumna) {
    var a = sumaStronyBilansu("A", kolumna), p = sumaStronyBilansu("P", kolumna);
    if (a !== null && p !== null)
        porownajCalosc(a.suma, "=", p.suma, { OpisE: "" });
}
function BILJ_SUMA_A_SPOCZ() { sumaStrony("A", "SPOCZ"); }
function BILJ_SUMA_A_SKON() { sumaStrony("A", "SKON"); }
function BILJ_SUMA_P_SPOCZ() { sumaStrony("P", "SPOCZ"); }
function BILJ_SUMA_P_SKON() { sumaStrony("P", "SKON"); }
function BILJ_SUMY_AP_SPOCZ() { aktywaIPasywa("SPOCZ"); }
function BILJ_SUMY_AP_SKON() { aktywaIPasywa("SKON"); }

// ---- Statement of the fund from the fourth quarter of 2008: its own sums -----------------

// A line of the statement being verified against the sum of others in the
// same column (a line counted with the sign of its list).
function sumaFunduszu(kolumna, wynik, plus, minus) {
    var l = liniaFJ(wynik, kolumna);
    if (l === null)
        return;
    var p = liczba(liniaFJ(plus, kolumna)) - (minus ? liczba(liniaFJ(minus, kolumna)) : 0);
    porownajCalosc(l, "=", kwota(p), { OpisE: "" });
}

// A total of the statement against the sum of its items.
function sumaSkladowychFunduszu(kolumna, wynik) {
    var l = liniaFJ(wynik, kolumna);
    if (l !== null)
        porownajCalosc(l, "=", skladoweFJ(wynik, kolumna), { OpisE: "" });
}

function FJ8_II_PREV_SUM() { sumaSkladowychFunduszu("PREV", "II"); }
function FJ8_II_CURR_SUM() { sumaSkladowychFunduszu("CURR", "II"); }
function FJ8_III_PREV_SUM() { sumaSkladowychFunduszu("PREV", "III"); }
function FJ8_III_CURR_SUM() { sumaSkladowychFunduszu("CURR", "III"); }
function FJ8_IV_PREV_SUM() { sumaFunduszu("PREV", "IV", ["I", "II"], "III"); }
function FJ8_IV_CURR_SUM() { sumaFunduszu("CURR", "IV", ["I", "II"], "III"); }
// The fund after the result: in the form of 2008 IV - V - VI; in the forms
// from 2011 the fund at the end with the result (a loss counts negative, as
// the form's own sums take it) less the surplus.
function sumaFunduszuPoWyniku(kolumna) {
    var linie = liniePunktuFJ();
    if (linie !== null && linie.nowy)
        sumaFunduszu(kolumna, "VII", ["IV", "V"], "VI");
    else
        sumaFunduszu(kolumna, "VII", "IV", ["V", "VI"]);
}
function FJ8_VII_PREV_SUM() { sumaFunduszuPoWyniku("PREV"); }
function FJ8_VII_CURR_SUM() { sumaFunduszuPoWyniku("CURR"); }

// ---- The totals of the one-row forms --------------------------------------------------------
//
// The totals a one-row form writes in its captions ("G=G1+G2+...+G9") and
// does not compute: one row rule each, the total equal to the sum of its
// items, each item and the sum taken as amounts rounded to the cent. A rule
// names the layout of the form its total belongs to: on a report of another
// layout its fields are not on the form, and the rule passes.

// The layout of the lost-income request U: from the year "03" (the year
// compared as text, as the form chooses its layout) or before it.
function ukladU2003() { return String(kontekst("ROK") || "").trim() >= "03"; }
function ukladU(od2003) { return function () { return ukladU2003() === od2003; }; }

var SUMY_WIERSZA = {
    // U from 2003: G = G1 + ... + G9; H = I + J; I = I1 + I2 + I3.
    U_G_SUMA: { zrodlo: "U2", suma: "G", skladniki: ["G1", "G2", "G3", "G4", "G5", "G6", "G7", "G8", "G9"], uklad: ukladU(true) },
    U_H_IJ: { zrodlo: "U2", suma: "H", skladniki: ["I", "J"], uklad: ukladU(true) },
    U_I_SUMA: { zrodlo: "U2", suma: "I", skladniki: ["I1", "I2", "I3"], uklad: ukladU(true) },
    // U until 2002: G = G1 + ... + G8; H = H1 (a, b) + H2 (a, b); L = I + J + K;
    // I = I1 + ... + I4; J = J1 + ... + J4.
    U1_G_SUMA: { zrodlo: "U2", suma: "G", skladniki: ["G1", "G2", "G3", "G4", "G5", "G6", "G7", "G8"], uklad: ukladU(false) },
    U1_H_SUMA: { zrodlo: "U2", suma: "H", skladniki: ["H1A", "H1B", "H2A", "H2B"], uklad: ukladU(false) },
    U1_L_IJK: { zrodlo: "U2", suma: "L", skladniki: ["I", "J", "K"], uklad: ukladU(false) },
    U1_I_SUMA: { zrodlo: "U2", suma: "I", skladniki: ["I1", "I2", "I3", "I4"], uklad: ukladU(false) },
    U1_J_SUMA: { zrodlo: "U2", suma: "J", skladniki: ["J1", "J2", "J3", "J4"], uklad: ukladU(false) }
};

// Rb-PDP: row A1 ("Ogółem dochody podatkowe (A2+...+A11)") in the columns
// the form does not sum by a rule of its own: the execution (A2 to A11),
// the reliefs (A4 to A11), the decisions of the single column of 2005/2006
// and the earlier decisions of the form from 2018 (A4 to A11).
function wierszePDP(od, przedrostek, przyrostek) {
    var p = [];
    for (var n = od; n <= 11; ++n)
        p.push(przedrostek + n + przyrostek);
    return p;
}
SUMY_WIERSZA.P_A1WP_SUMA = { zrodlo: "P2", suma: "A1WP", skladniki: wierszePDP(2, "A", "W") };
SUMY_WIERSZA.P_UU1P_SUMA = { zrodlo: "P2", suma: "UU1P", skladniki: wierszePDP(4, "UU", "") };
SUMY_WIERSZA.P_UUU1P_SUMA = { zrodlo: "P2", suma: "UUU1P", skladniki: wierszePDP(4, "UUU", "") };
SUMY_WIERSZA.P_AA1WP_SUMA = { zrodlo: "P2", suma: "AA1WP", skladniki: wierszePDP(4, "AA", "W") };

// The receivables and liabilities by debt title (Rb-N and Rb-Z until 2007,
// and their reports for unit groups PRBN and PRBZ): in every column the
// total N = N1 + N2 + N3 + N4, and E = E1 + E2 + E3 + E4.
["", "KO", "KF", "KR", "KP", "KS", "KU", "KC", "KK", "ZO", "ZZ", "ZF"].forEach(function (k) {
    [["PRBN_N_SUMA", "PRBN", "N"], ["PRBZ_E_SUMA", "PRBZ", "E"], ["N_N_SUMA", "N2", "N"], ["Z_E_SUMA", "Z2", "E"]].forEach(function (r) {
        SUMY_WIERSZA[r[0] + (k ? "_" + k : "")] = { zrodlo: r[1], suma: r[2] + k, skladniki: [1, 2, 3, 4].map(function (n) { return r[2] + n + k; }) };
    });
});

// The sum of fields of the current row of a data source, each as an amount.
function sumaPol(zrodlo, nazwy) {
    var s = 0;
    for (var i = 0; i < nazwy.length; ++i)
        s += kwota(pole(zrodlo, nazwy[i]));
    return kwota(s);
}

for (var nazwaSumy in SUMY_WIERSZA) {
    this[nazwaSumy] = (function (s, globalny) {
        return function () {
            if (s.uklad && !s.uklad())
                return " ";
            var zrodlo = globalny[s.zrodlo];
            return porownaj(pole(zrodlo, s.suma), "=", sumaPol(zrodlo, s.skladniki));
        };
    })(SUMY_WIERSZA[nazwaSumy], this);
}

// ---- The totals of the Rb-30 to Rb-34 forms ------------------------------------------------
//
// The control rows and totals of an Rb-3x report (H, L, N, S, W 070 ...):
// the form computes them while its switch of automatic sums is on; with it
// off they are typed. One whole-form rule per computed row, each column
// (R1, R4, R5) the sum of its terms, each taken as an amount rounded to the
// cent; a term missing counts 0, a computed row missing has nothing to
// compare. A finding names the column.

// A term: the rows of letter `kod` (all of them with `par` "*", the control
// row of the letter with `par` "", else the row of that code), the columns
// it adds (all when none) and its sign.
function skladnikRb3x(kod, par, kolumny, znak) { return { kod: kod, par: par, kolumny: kolumny || null, znak: znak || 1 }; }

// The computed rows of the type's form in the period (`wzor2005`: the
// period ends on or after 2005-09-30; `kwartalny`: a period other than the
// year, in which Rb-31 keeps its result on tab C locked and uncomputed).
function sumyRb3x(typ, wzor2005, kwartalny) {
    var S = skladnikRb3x, R14 = ["R1", "R4"], out = {};
    var h = [S("G", "*")], n = [S("M", "*")];
    if (typ === "RB30" || typ === "RB31" || typ === "RB33") {
        if (wzor2005) {
            h.push(S("I", "110", R14));
            if (typ === "RB30")
                n.push(S("J", "100", ["R4"]));
            n.push(S("I", "100", R14));
        }
        h.push(S("K", "100"));
        n.push(S("P", "100"));
    }
    // (Rb-32 and Rb-34 have no column R5.)
    var kolumny = typ === "RB32" || typ === "RB34" ? R14 : ["R1", "R4", "R5"];
    out.H = { kod: "H", par: "", skladniki: h, kolumny: kolumny };
    out.N = { kod: "N", par: "", skladniki: n, kolumny: kolumny };
    var k = typ === "RB34" ? "150" : "110";
    if (typ !== "RB31")
        out.L = { kod: "L", par: "190", skladniki: [S("H", ""), S("K", k)], kolumny: kolumny };
    if (typ === "RB30")
        out.S = { kod: "S", par: "190", skladniki: [S("N", ""), S("P", "110"), S("P", "120"), S("P", "130")], kolumny: kolumny };
    else if (typ === "RB32")
        out.S = { kod: "S", par: "190", skladniki: [S("N", ""), S("P", "120")], kolumny: kolumny };
    else if (typ === "RB33")
        out.S = { kod: "S", par: "190", skladniki: [S("N", ""), S("P", "130")], kolumny: kolumny };
    else if (typ === "RB34")
        out.S = { kod: "S", par: "190", skladniki: [S("N", ""), S("P", "150")], kolumny: kolumny };
    if (typ === "RB30" || typ === "RB31" || typ === "RB33")
        out.W070 = { kod: "W", par: "070", kolumny: kolumny,
                     skladniki: [S("W", "010"), S("W", "020"), S("W", "030"), S("W", typ === "RB30" && !wzor2005 ? "050" : "040", null, -1)] };
    if (typ === "RB30")
        out.U100 = { kod: "U", par: "100", kolumny: R14, skladniki: [S("U", "201"), S("U", "202"), S("U", "203"), S("U", "204")] };
    if (typ === "RB31" && !kwartalny) {
        out.S100 = { kod: "S", par: "100", kolumny: kolumny, skladniki: [S("H", ""), S("N", "", null, -1)] };
        out.R200 = { kod: "R", par: "200", kolumny: kolumny, skladniki: [S("S", "100"), S("Q", "110", null, -1), S("Q", "120", null, -1)] };
    }
    if (typ === "RB33" && wzor2005) {
        out.X = { kod: "X", par: " ", kolumny: R14, skladniki: [S("X", "+")] };
        out.Y = { kod: "Y", par: " ", kolumny: R14, skladniki: [S("Y", "+")] };
    }
    return out;
}

function tekstRb3x(v) { return v === null || v === undefined ? "" : String(v); }

// The row `par` of letter `kod`: "" any row of the letter (a control row),
// " " the total row (its code blank, empty or null), "*" every row of the
// letter, "+" every row whose code is not blank.
function wierszRb3x(w, kod, par) {
    if (tekstRb3x(w.KOD).trim() !== kod)
        return false;
    var p = tekstRb3x(w.PAR);
    if (par === "" || par === "*")
        return true;
    if (par === " ")
        return p.trim() === "";
    if (par === "+")
        return p.trim() !== "";
    return p.trim() === par;
}

// One computed row of the report being verified against its terms.
function sumaRb3x(nazwa) {
    var typ = DataModule1JB.TypSprawozdania();
    var koniec = DataModule1JB.DzienKoncaOkresu();
    var sumy = sumyRb3x(typ, koniec >= "2005-09-30", String(kontekst("Kwartal") || "").trim() !== "4");
    var s = sumy[nazwa];
    if (!s)
        return;
    var rows = wierszeSprawozdania(typ, ["KOD", "PAR"].concat(s.kolumny));
    var cel = null;
    for (var i = 0; i < rows.length && cel === null; ++i)
        if (wierszRb3x(rows[i], s.kod, s.par))
            cel = rows[i];
    if (cel === null)
        return;
    for (var c = 0; c < s.kolumny.length; ++c) {
        var kol = s.kolumny[c], wynik = 0;
        for (var j = 0; j < s.skladniki.length; ++j) {
            var t = s.skladniki[j];
            if (t.kolumny && t.kolumny.indexOf(kol) < 0)
                continue;
            for (var r = 0; r < rows.length; ++r) {
                if (!wierszRb3x(rows[r], t.kod, t.par))
                    continue;
                wynik += t.znak * kwota(rows[r][kol]);
                // A single row (a control row found by its letter too) counts once.
                if (t.par !== "*" && t.par !== "+")
                    break;
            }
        }
        porownajCalosc(cel[kol], "=", kwota(wynik), { OpisE: "(kolumna " + kol + ")" });
    }
}

// One function per rule: RB30_H_SUMA ... RB33_Y_SUMA.
var SUMY_RB3X = {
    RB30: ["H", "L", "N", "S", "W070", "U100"],
    RB31: ["H", "N", "S100", "R200", "W070"],
    RB32: ["H", "L", "N", "S"],
    RB33: ["H", "L", "N", "S", "W070", "X", "Y"],
    RB34: ["H", "L", "N", "S"]
};
Object.keys(SUMY_RB3X).forEach(function (typ) {
    SUMY_RB3X[typ].forEach(function (nazwa) {
        this[typ + "_" + nazwa + "_SUMA"] = function () { sumaRb3x(nazwa); };
    }, this);
}, this);

// ---- The sum rows of the classification grids ----------------------------------------------
//
// The sum row (STATUS "1") of each chapter of an Rb-27S, Rb-28S, Rb-50 or
// Rb-27ZZ, and of each section of the supplementary parts A and B of an
// Rb-27ZZ, holds the sums its form computes while the sums are automatic;
// with them manual the user types them. Each amount of a sum row equals the
// sum of its column over the rows of its chapter (amounts rounded to the
// cent; a sum row without rows, 0). A finding names the column and carries
// the chapter.

function tekstKlucza(v) { return v === null || v === undefined ? "" : String(v).trim(); }

function porownajSumyWierszy(rows, klucze, kolumny, klasyfikacja) {
    var grupy = {}, sumy = [];
    for (var i = 0; i < rows.length; ++i) {
        var w = rows[i], klucz = klucze.map(function (k) { return tekstKlucza(w[k]); }).join("|");
        if (tekstKlucza(w.STATUS) === "1") {
            sumy.push({ w: w, klucz: klucz });
            continue;
        }
        var g = grupy[klucz] || (grupy[klucz] = {});
        for (var c = 0; c < kolumny.length; ++c)
            g[kolumny[c]] = (g[kolumny[c]] || 0) + kwota(w[kolumny[c]]);
    }
    for (var j = 0; j < sumy.length; ++j) {
        var s = sumy[j], g2 = grupy[s.klucz] || {}, k = klasyfikacja(s.w);
        for (var c2 = 0; c2 < kolumny.length; ++c2)
            porownajCalosc(s.w[kolumny[c2]], "=", kwota(g2[kolumny[c2]] || 0),
                           { Dzial: k.Dzial, Rozdzial: k.Rozdzial, Status: "1", OpisE: k.opis + " (kolumna " + kolumny[c2] + ")" });
    }
}

function klasyfikacjaRozdzialu(w) {
    return { Dzial: tekstKlucza(w.DZIAL), Rozdzial: tekstKlucza(w.ROZDZIAL),
             opis: "(rozdział " + tekstKlucza(w.ROZDZIAL) + ")" };
}

function sumyRozdzialow(typ, klucze, kolumny) {
    porownajSumyWierszy(wierszeSprawozdania(typ, ["STATUS"].concat(klucze, kolumny)), klucze, kolumny, klasyfikacjaRozdzialu);
}

var KOLUMNY_SUM_D = ["R1", "R2", "R3", "R4", "R9", "R10", "R5", "R6", "R7", "R8", "R11", "R11Z", "R11R"];
var KOLUMNY_SUM_W = ["R1", "R10", "R4", "R11", "R12", "R9", "R12U", "R12B", "R14"];
var KOLUMNY_SUM_RBZZ = ["R1", "R2", "R4", "R11", "R12", "R10", "R5", "R6"];

function D_SUMY_ROZDZ() { sumyRozdzialow("D", ["DZIAL", "ROZDZIAL"], KOLUMNY_SUM_D); }
function W_SUMY_ROZDZ() { sumyRozdzialow("W", ["DZIAL", "ROZDZIAL"], KOLUMNY_SUM_W); }
// Rb-50: a chapter of a tab (its symbol and level).
function RB50_SUMY_ROZDZ() { sumyRozdzialow("RB50", ["SYMBOL", "KODN", "DZIAL", "ROZDZIAL"], ["KW1", "KW2"]); }
function RBZZ_SUMY_ROZDZ() { sumyRozdzialow("RBZZ", ["DZIAL", "ROZDZIAL"], KOLUMNY_SUM_RBZZ); }
// Rb-27ZZ's supplementary parts: a section of part A or B (the sum row's
// ROZDZIAL holds the section's control number).
function RBZZ_SUMY_DU() {
    porownajSumyWierszy(wierszeSprawozdania("RBZZDU", ["DU", "STATUS", "DZIAL", "R2", "R5", "R6"]), ["DU", "DZIAL"], ["R2", "R5", "R6"], function (w) {
        return { Dzial: tekstKlucza(w.DZIAL), Rozdzial: "", opis: "(dane uzupełniające " + tekstKlucza(w.DU) + ", dział " + tekstKlucza(w.DZIAL) + ")" };
    });
}

// ---- Bank balances (Rb-ST), a row rule ended with 2006 -------------------------------------

// Total III = I + II: the report's rows of today carry no I, II and III, so
// the row passes.
function ST_SUM_III() { return " "; }

// ---- Rb-30: net current assets ------------------------------------------------------------

// A column of a row of the Rb-30 (KOD and PAR, e.g. "K", "110").
function pozycjaRb30(kod, par, kolumna) {
    var rows = Rb30.Pusty() ? wierszeSprawozdania("RB30") : wiersze(Rb30);
    return suma(rows, kolumna, function (w) {
        return String(w.KOD || "").trim() === kod && String(w.PAR || "").trim() === par;
    });
}

// At the start of the period (K110 R4) and at its end (P130 R4) as in part C (W070).
function RB30_K110_6() { porownajCalosc(pozycjaRb30("K", "110", "R4"), "=", pozycjaRb30("W", "070", "R1")); }
function RB30_P130_6() { porownajCalosc(pozycjaRb30("P", "130", "R4"), "=", pozycjaRb30("W", "070", "R4")); }

// ---- Liabilities (type Z, row rules) from 2008 --------------------------------------------

// The sum of fields of the current row of the liabilities report.
function sumaZ(nazwy) {
    var s = 0;
    for (var i = 0; i < nazwy.length; ++i)
        s += liczba(pole(Z2, nazwy[i]));
    return s;
}

// A field of the row in relation to the sum of others.
function porownajZ(nazwa, rel, nazwy) { return porownaj(pole(Z2, nazwa), rel, sumaZ(nazwy)); }

// One function per rule, in the dictionary's order; each states its rule's
// WYRAZENIE with the field names of the row (E1.2 KC is the field E12KC), an
// empty list for "not below zero".
function Z9_E_4() { return porownajZ("E", "=", ["EKO", "EZO"]); }
function Z9_E1_2() { return porownajZ("E1", "=", ["E1KO", "E1ZO"]); }
function Z9_E1_E11E12() { return porownajZ("E1", ">=", ["E11", "E12"]); }
function Z9_E12_2() { return porownajZ("E12", ">=", []); }
function Z9_E11_3() { return porownajZ("E11", "=", ["E11KO", "E11ZO"]); }
function Z9_E12_KO_ZO() { return porownajZ("E12", "=", ["E12KO", "E12ZO"]); }
function Z9_E12KC_1() { return porownajZ("E12KC", ">=", []); }
function Z9_E1KC_E11KCE12KC() { return porownajZ("E1KC", ">=", ["E11KC", "E12KC"]); }
function Z9_E12KF_1() { return porownajZ("E12KF", ">=", []); }
function Z9_E12KF_2() { return porownajZ("E12KF", "=", ["E12KR", "E12KP", "E12KS", "E12KU"]); }
function Z9_E11E12KF_3() { return porownajZ("E1KF", ">=", ["E11KF", "E12KF"]); }
function Z9_E12KK_1() { return porownajZ("E12KK", ">=", []); }
function Z9_E11E12KK() { return porownajZ("E1KK", ">=", ["E11KK", "E12KK"]); }
function Z9_E12KO_1() { return porownajZ("E12KO", ">=", ["E12KF", "E12KC", "E12KK", "E12KI", "E12KB", "E12KG", "E12KD"]); }
function Z9_E12KO_2() { return porownajZ("E12KO", ">=", []); }
function Z9_E11E12KO() { return porownajZ("E1KO", ">=", ["E11KO", "E12KO"]); }
function Z9_E12KP_1() { return porownajZ("E12KP", ">=", []); }
function Z9_E11E12KP() { return porownajZ("E1KP", ">=", ["E11KP", "E12KP"]); }
function Z9_E12KR_1() { return porownajZ("E12KR", ">=", []); }
function Z9_E11E12KR() { return porownajZ("E1KR", ">=", ["E11KR", "E12KR"]); }
function Z9_E12KS() { return porownajZ("E12KS", ">=", []); }
function Z9_E11E12KS() { return porownajZ("E1KS", ">=", ["E11KS", "E12KS"]); }
function Z9_E12KU_1() { return porownajZ("E12KU", ">=", []); }
function Z9_E11E12KU() { return porownajZ("E1KU", ">=", ["E11KU", "E12KU"]); }
function Z9_E12ZF_1() { return porownajZ("E12ZF", ">=", []); }
function Z9_E11E12ZF() { return porownajZ("E1ZF", ">=", ["E11ZF", "E12ZF"]); }
function Z9_E12ZO_ZZ_ZF() { return porownajZ("E12ZO", ">=", ["E12ZZ", "E12ZF"]); }
function Z9_E12ZO_2() { return porownajZ("E12ZO", ">=", []); }
function Z9_E11E12ZO() { return porownajZ("E1ZO", ">=", ["E11ZO", "E12ZO"]); }
function Z9_E12ZZ() { return porownajZ("E12ZZ", ">=", []); }
function Z9_E11E12ZZ() { return porownajZ("E1ZZ", ">=", ["E11ZZ", "E12ZZ"]); }
function Z9_E1KF_SumKol() { return porownajZ("E1KF", "=", ["E1KR", "E1KP", "E1KS", "E1KU"]); }
function Z9_E1KK() { return porownajZ("E1KK", ">=", []); }
function Z9_E1KO_SumKol() { return porownajZ("E1KO", ">=", ["E1KF", "E1KC", "E1KK", "E1KI", "E1KB", "E1KG", "E1KD"]); }
function Z9_E1KP() { return porownajZ("E1KP", ">=", []); }
function Z9_E1KS() { return porownajZ("E1KS", ">=", []); }
function Z9_E1KU() { return porownajZ("E1KU", ">=", []); }
function Z9_E1ZF() { return porownajZ("E1ZF", ">=", []); }
function Z9_E1ZO_SumKol() { return porownajZ("E1ZO", ">=", ["E1ZZ", "E1ZF"]); }
function Z9_E1ZO() { return porownajZ("E1ZO", ">=", []); }
function Z9_E1ZZ() { return porownajZ("E1ZZ", ">=", []); }
function Z9_E2_SumKol() { return porownajZ("E2", "=", ["E2KO", "E2ZO"]); }
function Z9_E22_SumKol() { return porownajZ("E22", "=", ["E22KO", "E22ZO"]); }
function Z9_E21E22() { return porownajZ("E2", ">=", ["E21", "E22"]); }
function Z9_E22KC() { return porownajZ("E22KC", ">=", []); }
function Z9_E21E22KC() { return porownajZ("E2KC", ">=", ["E21KC", "E22KC"]); }
function Z9_E22KF() { return porownajZ("E22KF", ">=", []); }
function Z9_E22KF_SumKol() { return porownajZ("E22KF", "=", ["E22KR", "E22KP", "E22KS", "E22KU"]); }
function Z9_E21E22KF() { return porownajZ("E2KF", ">=", ["E21KF", "E22KF"]); }
function Z9_E22KK() { return porownajZ("E22KK", ">=", []); }
function Z9_E21E22KK() { return porownajZ("E2KK", ">=", ["E21KK", "E22KK"]); }
function Z9_E22KO_SumKol() { return porownajZ("E22KO", ">=", ["E22KF", "E22KC", "E22KK", "E22KI", "E22KB", "E22KG", "E22KD"]); }
function Z9_E22KO() { return porownajZ("E22KO", ">=", []); }
function Z9_E21E22KO() { return porownajZ("E2KO", ">=", ["E21KO", "E22KO"]); }
function Z9_E22KP() { return porownajZ("E22KP", ">=", []); }
function Z9_E21E22KP() { return porownajZ("E2KP", ">=", ["E21KP", "E22KP"]); }
function Z9_E22KR() { return porownajZ("E22KR", ">=", []); }
function Z9_E21E22KR() { return porownajZ("E2KR", ">=", ["E21KR", "E22KR"]); }
function Z9_E22KS() { return porownajZ("E22KS", ">=", []); }
function Z9_E21E22KS() { return porownajZ("E2KS", ">=", ["E21KS", "E22KS"]); }
function Z9_E22KU() { return porownajZ("E22KU", ">=", []); }
function Z9_E21E22KU() { return porownajZ("E2KU", ">=", ["E21KU", "E22KU"]); }
function Z9_E22ZF() { return porownajZ("E22ZF", ">=", []); }
function Z9_E21E22ZF() { return porownajZ("E2ZF", ">=", ["E21ZF", "E22ZF"]); }
function Z9_E22ZO_SumKol() { return porownajZ("E22ZO", ">=", ["E22ZZ", "E22ZF"]); }
function Z9_E22ZO() { return porownajZ("E22ZO", ">=", []); }
function Z9_E21E22ZO() { return porownajZ("E2ZO", ">=", ["E21ZO", "E22ZO"]); }
function Z9_E22ZZ() { return porownajZ("E22ZZ", ">=", []); }
function Z9_E21E22ZZ() { return porownajZ("E2ZZ", ">=", ["E21ZZ", "E22ZZ"]); }
function Z9_E2KF_SumKol() { return porownajZ("E2KF", "=", ["E2KR", "E2KP", "E2KS", "E2KU"]); }
function Z9_E2KK() { return porownajZ("E2KK", ">=", []); }
function Z9_E2KO_SumKol() { return porownajZ("E2KO", ">=", ["E2KF", "E2KC", "E2KK", "E2KI", "E2KB", "E2KG", "E2KD"]); }
function Z9_E2KP() { return porownajZ("E2KP", ">=", []); }
function Z9_E2KS() { return porownajZ("E2KS", ">=", []); }
function Z9_E2KU() { return porownajZ("E2KU", ">=", []); }
function Z9_E2ZF() { return porownajZ("E2ZF", ">=", []); }
function Z9_E2ZO_SumKol() { return porownajZ("E2ZO", ">=", ["E2ZZ", "E2ZF"]); }
function Z9_E2ZO() { return porownajZ("E2ZO", ">=", []); }
function Z9_E2ZZ() { return porownajZ("E2ZZ", ">=", []); }
function Z9_E3_SumKol() { return porownajZ("E3", "=", ["E3KO", "E3ZO"]); }
function Z9_E3KF_SumKol() { return porownajZ("E3KF", "=", ["E3KR", "E3KP", "E3KS", "E3KU"]); }
function Z9_E3KK() { return porownajZ("E3KK", ">=", []); }
function Z9_E3KO_SumKol() { return porownajZ("E3KO", ">=", ["E3KF", "E3KC", "E3KK", "E3KI", "E3KB", "E3KG", "E3KD"]); }
function Z9_E3KP() { return porownajZ("E3KP", ">=", []); }
function Z9_E3KS() { return porownajZ("E3KS", ">=", []); }
function Z9_E3KU() { return porownajZ("E3KU", ">=", []); }
function Z9_E3ZF() { return porownajZ("E3ZF", ">=", []); }
function Z9_E3ZO_SumKol() { return porownajZ("E3ZO", ">=", ["E3ZZ", "E3ZF"]); }
function Z9_E3ZO() { return porownajZ("E3ZO", ">=", []); }
function Z9_E3ZZ() { return porownajZ("E3ZZ", ">=", []); }
function Z9_E4_SumKol() { return porownajZ("E4", "=", ["E4KO", "E4ZO"]); }
function Z9_E41_SumKol() { return porownajZ("E41", "=", ["E41KO", "E41ZO"]); }
function Z9_E4_SumWier() { return porownajZ("E4", ">=", ["E41", "E42"]); }
function Z9_E4KC_SumWier() { return porownajZ("E4KC", ">=", ["E41KC", "E42KC"]); }
function Z9_E41KF_SumKol() { return porownajZ("E41KF", "=", ["E41KR", "E41KP", "E41KS", "E41KU"]); }
function Z9_E4KF_SumWier() { return porownajZ("E4KF", ">=", ["E41KF", "E42KF"]); }
function Z9_E41KK() { return porownajZ("E41KK", ">=", []); }
function Z9_E4KK_SumWier() { return porownajZ("E4KK", ">=", ["E41KK", "E42KK"]); }
function Z9_E41KO_SumKol() { return porownajZ("E41KO", ">=", ["E41KF", "E41KC", "E41KK", "E41KI", "E41KB", "E41KG", "E41KD"]); }
function Z9_E4KO_SumWier() { return porownajZ("E4KO", ">=", ["E41KO", "E42KO"]); }
function Z9_E41KP() { return porownajZ("E41KP", ">=", []); }
function Z9_E4KP_SumWier() { return porownajZ("E4KP", ">=", ["E41KP", "E42KP"]); }
function Z9_E4KR_SumWier() { return porownajZ("E4KR", ">=", ["E41KR", "E42KR"]); }
function Z9_E41KS() { return porownajZ("E41KS", ">=", []); }
function Z9_E4KS_SumWier() { return porownajZ("E4KS", ">=", ["E41KS", "E42KS"]); }
function Z9_E41KU() { return porownajZ("E41KU", ">=", []); }
function Z9_E4KU_SumWier() { return porownajZ("E4KU", ">=", ["E41KU", "E42KU"]); }
function Z9_E41ZF() { return porownajZ("E41ZF", ">=", []); }
function Z9_E4ZF_SumWier() { return porownajZ("E4ZF", ">=", ["E41ZF", "E42ZF"]); }
function Z9_E41ZO_SumKol() { return porownajZ("E41ZO", ">=", ["E41ZZ", "E41ZF"]); }
function Z9_E41ZO() { return porownajZ("E41ZO", ">=", []); }
function Z9_E4ZO_SumWier() { return porownajZ("E4ZO", ">=", ["E41ZO", "E42ZO"]); }
function Z9_E41ZZ() { return porownajZ("E41ZZ", ">=", []); }
function Z9_E4ZZ_SumWier() { return porownajZ("E4ZZ", ">=", ["E41ZZ", "E42ZZ"]); }
function Z9_E4KF_SumKol() { return porownajZ("E4KF", "=", ["E4KR", "E4KP", "E4KS", "E4KU"]); }
function Z9_E4KK() { return porownajZ("E4KK", ">=", []); }
function Z9_E4KO_SumKol() { return porownajZ("E4KO", ">=", ["E4KF", "E4KC", "E4KK", "E4KI", "E4KB", "E4KG", "E4KD"]); }
function Z9_E4KP() { return porownajZ("E4KP", ">=", []); }
function Z9_E4KS() { return porownajZ("E4KS", ">=", []); }
function Z9_E4KU() { return porownajZ("E4KU", ">=", []); }
function Z9_E4ZF() { return porownajZ("E4ZF", ">=", []); }
function Z9_E4ZO_SumKol() { return porownajZ("E4ZO", ">=", ["E4ZZ", "E4ZF"]); }
function Z9_E4ZO() { return porownajZ("E4ZO", ">=", []); }
function Z9_E4ZZ() { return porownajZ("E4ZZ", ">=", []); }
function Z9_EKF_SumKol() { return porownajZ("EKF", "=", ["EKR", "EKP", "EKS", "EKU"]); }
function Z9_EKK() { return porownajZ("EKK", ">=", []); }
function Z9_EKK_SumWier() { return porownajZ("EKK", "=", ["E1KK", "E2KK", "E3KK", "E4KK"]); }
function Z9_EKO_SumKol() { return porownajZ("EKO", ">=", ["EKF", "EKC", "EKK", "EKI", "EKB", "EKG", "EKD"]); }
function Z9_EKP() { return porownajZ("EKP", ">=", []); }
function Z9_EKP_SumWier() { return porownajZ("EKP", "=", ["E1KP", "E2KP", "E3KP", "E4KP"]); }
function Z9_EKS() { return porownajZ("EKS", ">=", []); }
function Z9_EKS_SumWier() { return porownajZ("EKS", "=", ["E1KS", "E2KS", "E3KS", "E4KS"]); }
function Z9_EKU() { return porownajZ("EKU", ">=", []); }
function Z9_EKU_SumWier() { return porownajZ("EKU", "=", ["E1KU", "E2KU", "E3KU", "E4KU"]); }
function Z9_EZF() { return porownajZ("EZF", ">=", []); }
function Z9_EZF_SumWier() { return porownajZ("EZF", "=", ["E1ZF", "E2ZF", "E3ZF", "E4ZF"]); }
function Z9_EZO_SumKol() { return porownajZ("EZO", ">=", ["EZZ", "EZF"]); }
function Z9_EZO() { return porownajZ("EZO", ">=", []); }
function Z9_EZO_SumWier() { return porownajZ("EZO", "=", ["E1ZO", "E2ZO", "E3ZO", "E4ZO"]); }
function Z9_EZZ() { return porownajZ("EZZ", ">=", []); }
function Z9_EZZ_SumWier() { return porownajZ("EZZ", "=", ["E1ZZ", "E2ZZ", "E3ZZ", "E4ZZ"]); }
function Z9_F12() { return porownajZ("F12", ">=", []); }
function Z9_F12_SumKol() { return porownajZ("F12", ">=", ["F12F", "F12I"]); }
function Z9_F12F() { return porownajZ("F12F", ">=", []); }
function Z9_F12F_SumKol() { return porownajZ("F12F", ">=", ["F12R", "F12P", "F12S", "F12U"]); }
function Z9_F12P() { return porownajZ("F12P", ">=", []); }
function Z9_F12R() { return porownajZ("F12R", ">=", []); }
function Z9_F12S() { return porownajZ("F12S", ">=", []); }
function Z9_F12U() { return porownajZ("F12U", ">=", []); }
function Z9_F2_SumKol() { return porownajZ("F2", ">=", ["F2F", "F2I"]); }
function Z9_F2F_SumKol() { return porownajZ("F2F", ">=", ["F2R", "F2P", "F2S", "F2U"]); }
function Z9_F2P() { return porownajZ("F2P", ">=", []); }
function Z9_F2S() { return porownajZ("F2S", ">=", []); }
function Z9_F2U() { return porownajZ("F2U", ">=", []); }
function Z9_F8() { return porownajZ("F8", ">=", []); }
function Z9_F8_SumKol() { return porownajZ("F8", ">=", ["F8F", "F8I"]); }
function Z9_F8F() { return porownajZ("F8F", ">=", []); }
function Z9_F8F_SumKol() { return porownajZ("F8F", ">=", ["F8R", "F8P", "F8S", "F8U"]); }
function Z9_F8P() { return porownajZ("F8P", ">=", []); }
function Z9_F8R() { return porownajZ("F8R", ">=", []); }
function Z9_F8S() { return porownajZ("F8S", ">=", []); }
function Z9_F8U() { return porownajZ("F8U", ">=", []); }
