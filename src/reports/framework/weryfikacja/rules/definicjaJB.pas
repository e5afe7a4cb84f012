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

// ---- Rb-27S: revenue --------------------------------------------------------------------

function D_KLASYFIKACJA() { sprawdzWiersze(D2, klasyfikacjaWiersza, "=", function () { return 0; }); }

// ---- Tax income lost (type P, row rules) --------------------------------------------------

// U1 is the sum of U4 to U7.
function P_U1_3() {
    return porownaj(pole(P2, "U1"), "=",
        liczba(pole(P2, "U4")) + liczba(pole(P2, "U5")) + liczba(pole(P2, "U6")) + liczba(pole(P2, "U7")));
}

// UUU5Z equals the redemptions (R11Z) of paragraph 031 in chapters 75615 and
// 75616 of the unit's Rb-27S; nothing to compare without that report.
function P_UUU5Z_1() {
    var a = pozycja("D", "R11Z", { ROZDZIAL: "75615", PAR: "031" });
    if (a === null)
        return " ";
    var b = pozycja("D", "R11Z", { ROZDZIAL: "75616", PAR: "031" });
    return porownaj(pole(P2, "UUU5Z"), "=", a + b);
}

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
    BILJ_A_II_ZS_N_CURR:  [["BILJ", "A.II", "SKON"], ["ZS", "N", "CURR"]]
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
