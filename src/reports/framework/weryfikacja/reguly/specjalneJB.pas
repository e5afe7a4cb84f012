// specjalneJB.pas - the extra functions ("Funkcje dodatkowe").
//
// ECMAScript, despite the historic name. Each rule of type "ZZZZ" in the rule
// dictionary names a function of this file (FUNKCJA) and describes it
// (TRESC); the user runs it from "Funkcje dodatkowe". A function receives one
// argument, the text " ", and answers a value read as true or false. The
// rules library is available (docs/reguly.md).
