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

// ... executed expenditure of a chapter (rozdział) above the chapter's plan.
function W_R4_PLAN_ROZDZ() { sprawdzSumy(W2, "ROZDZIAL", "R4", "<=", "R1"); }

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
    return suma(rows, kolumna, function (w) {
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
// or not), else the stored rows.
function sumaR4(typ) {
    var zrodlo = typ === "D" ? D2 : W2;
    if (typ === DataModule1JB.TypSprawozdania() && !zrodlo.Pusty())
        return suma(wiersze(zrodlo), "R4");
    var rows = wierszeSprawozdania(typ);
    return rows.length === 0 ? null : suma(rows, "R4");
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

function wartoscPozycji(p) {
    return p[1] === null ? sumaR4(p[0]) : pozycjaSymbolu(p[0], p[1], p[2]);
}

// One function per cross-check, named as in the rule dictionary.
for (var nazwa in POZYCJE_BILANSOWE) {
    this[nazwa] = (function (para) {
        return function () { porownajPozycje(wartoscPozycji(para[0]), wartoscPozycji(para[1])); };
    })(POZYCJE_BILANSOWE[nazwa]);
}

// ---- Statement of the fund from the fourth quarter of 2008: its own sums -----------------

// A position of the statement being verified against the sum of others in
// the same column (a position counted with the sign of its list).
function sumaFunduszu(kolumna, wynik, plus, minus) {
    var l = pozycjaSymbolu("FJ", wynik, kolumna);
    if (l === null)
        return;
    var p = pozycjaSymbolu("FJ", plus, kolumna) - (minus ? pozycjaSymbolu("FJ", minus, kolumna) : 0);
    porownajCalosc(l, "=", kwota(p), { OpisE: "" });
}

function skladowe(symbol, ile) {
    var s = [];
    for (var i = 1; i <= ile; ++i)
        s.push(symbol + "." + i);
    return s;
}

function FJ8_II_PREV_SUM() { sumaFunduszu("PREV", "II", skladowe("II", 9)); }
function FJ8_II_CURR_SUM() { sumaFunduszu("CURR", "II", skladowe("II", 9)); }
function FJ8_III_PREV_SUM() { sumaFunduszu("PREV", "III", skladowe("III", 10)); }
function FJ8_III_CURR_SUM() { sumaFunduszu("CURR", "III", skladowe("III", 10)); }
function FJ8_IV_PREV_SUM() { sumaFunduszu("PREV", "IV", ["I", "II"], "III"); }
function FJ8_IV_CURR_SUM() { sumaFunduszu("CURR", "IV", ["I", "II"], "III"); }
function FJ8_VII_PREV_SUM() { sumaFunduszu("PREV", "VII", "IV", ["V", "VI"]); }
function FJ8_VII_CURR_SUM() { sumaFunduszu("CURR", "VII", "IV", ["V", "VI"]); }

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

function Z9_E_4() { return porownajZ("E", "=", ["EKO", "EZO"]); }
function Z9_E1_E11E12() { return porownajZ("E1", ">=", ["E11", "E12"]); }
function Z9_E12KC_1() { return porownajZ("E12KC", ">=", []); }
function Z9_E12KF_2() { return porownajZ("E12KF", "=", ["E12KR", "E12KP", "E12KS", "E12KU"]); }
function Z9_E12KO_1() { return porownajZ("E12KO", ">=", ["E12KF", "E12KC", "E12KK", "E12KI", "E12KB", "E12KG", "E12KD"]); }
function Z9_E4_SumWier() { return porownajZ("E4", ">=", ["E41", "E42"]); }
function Z9_EKK_SumWier() { return porownajZ("EKK", "=", ["E1KK", "E2KK", "E3KK", "E4KK"]); }
function Z9_F12() { return porownajZ("F12", ">=", []); }
function Z9_F2_SumKol() { return porownajZ("F2", ">=", ["F2F", "F2I"]); }
function Z9_F8() { return porownajZ("F8", ">=", []); }
