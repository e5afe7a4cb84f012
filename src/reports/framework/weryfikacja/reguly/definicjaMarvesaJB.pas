// definicjaMarvesaJB.pas - the family rule script of the report verification.
//
// ECMAScript, despite the historic name. Read together with definicjaJB.pas:
// a rule whose function is defined here too is called in both scripts, the
// rule script first, and for a row rule this script's answer counts. The
// rules library is available here as well (docs/reguly.md).
