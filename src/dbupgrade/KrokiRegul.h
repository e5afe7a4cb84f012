#pragma once
// The upgrade steps that change this program's verification rules
// (JBS_BLEDY, JBS_BLEDYPL), and the general operations on one rule that they
// share: end a rule, carry it over to a new name, replace it by a new
// definition.
//
// The rule rows the steps add are taken from the program's own rule
// dictionary (the rows the pre-built database is delivered with), so that an
// older database brought up by the ladder holds the same rules, letter for
// letter, as a new installation. A rule is never deleted: it is ended by its
// last day (DKON), and its successor begins the day after. Every row is
// looked for before it is inserted, so a step that runs again adds nothing.
#include <QDate>
#include <QString>
#include <QStringList>

class TAktualizacjaBazy;
namespace db { class Database; }

namespace KrokiRegul {

// ---- operations on one rule (every value bound; each in one transaction) ----------------------

// The day a rule of the forms of 2017 ends on, and the first day of its successor.
QDate KoniecRegul2017();
QDate PoczatekRegul2018();

// Ends every row of the rule (type and name) on `koniec`. Answers the rows ended.
int ZakonczBlad(db::Database &baza, const QString &tabela, const QString &typ, const QString &funkcja,
                const QDate &koniec = KoniecRegul2017());
// Ends the rule and copies its first row (by KOLEJN, then POLE) under the new
// name, valid from 2018-01-01 to 2080-12-31; the other columns unchanged.
// Nothing is ended when the rule does not exist (false). A copy already
// present (same type, name, field and order number) is not written again.
bool PrzeniesBlad(db::Database &baza, const QString &tabela, const QString &typ, const QString &funkcja,
                  const QString &nowaFunkcja);
// The new definition of a rule that ZastapBlad writes in place of the old one.
struct TNowaRegula {
    QString POLE;
    QString FUNKCJA;
    QString POLEOPIS;
    QString TRESC;
    QString WYRAZENIE;
    QString ZAZNACZ;
};
// As PrzeniesBlad, but the successor takes the six values of `nowa`; the
// order number, the flags, the kinds of unit and the origin come from the
// old rule's first row.
bool ZastapBlad(db::Database &baza, const QString &tabela, const QString &typ, const QString &funkcja, const TNowaRegula &nowa);

// ---- the steps of the ladder ----------------------------------------------------------------

// The 26 cross-check rules of the financial statements (local storage, "3.6").
bool WpiszWeryfikacjeBilansowychWSlowniki(TAktualizacjaBazy &a);
// The balance-sheet family rules in force until 2008-09-30 (the 2007 set).
bool WpiszStareBilansoweWSlowniki(TAktualizacjaBazy &a);
// The 2008 set, from 2008-10-01, and the end of the rules it replaces. The
// local storage ends only the rules still open; the server every FJ rule of
// the older names.
bool WpiszBilansoweWSlowniki2008kw4(TAktualizacjaBazy &a);
// Every liabilities rule of 2007 and earlier ends on 2007-12-31 (the two
// rules that stay, and the rules of 2008, excepted).
bool PowtorzDezaktualizacje2007sprZ(TAktualizacjaBazy &a);
// The liabilities rules of 2008: the old ones of 2001 ended, the 38 that stay
// in force opened again, the 162 new ones added.
bool WeryfikacjaBledowDlaZobowiazan2008(TAktualizacjaBazy &a);
// The single rules of 2010 to 2012: Rb-28S plan against execution, Rb-ST
// sum ended at 2006, Rb-PDP instalments of 2007, the 42 Rb-PDP relief rules
// of 2010, the two Rb-30 rules. Written or brought to the dictionary's values.
bool SBledy_W_R10iR4iR11_vs_R1(TAktualizacjaBazy &a);
bool SBledy_ST_SUM_III_nieaktualne(TAktualizacjaBazy &a);
bool SBledy_P_UUU5R(TAktualizacjaBazy &a);
bool SBledy_P_UUU10R(TAktualizacjaBazy &a);
bool SBledy_R30_A(TAktualizacjaBazy &a);
// The budget-result rules ("F") of the local government, in the sibling
// program's rule table S_BLEDY where a combined installation has it: the two
// sums of 2010, the two capital-income rules of 2012 and their end with 2017.
bool SBledy_F_A1P_A2W_2010_02_03(TAktualizacjaBazy &a);
bool SBledy_F_A2P(TAktualizacjaBazy &a);
bool ZakonczRegulyF_A2(TAktualizacjaBazy &a);
// "4.0.0": the rules of the budget-result report for its form of 2018, in
// S_BLEDY where a combined installation has it: 38 carried over to new
// names, 25 replaced by new definitions, 18 ended with 2017.
bool RegulyF2018(TAktualizacjaBazy &a);
// "4.0.1": their corrections: the revenue sums with D15, F_A2P and F_A2W
// ended with 2017, the new rule of field B1W renamed F_B1W_5 (the ended rule
// of the old name stays ended), the two sums of the deficit's financing.
bool PoprawRegulyF2018(TAktualizacjaBazy &a);
// The remission rule P_UUU5Z_1 of 2007 and the end of P_U1_2 on 2003-01-01:
// in the sibling program's S_BLEDY where a combined installation has it, and
// in this program's JBS_BLEDY, by which its own tax-income reports are verified.
bool DodajBladP_UUU5Z(TAktualizacjaBazy &a);

// Every start: every rule of the program's dictionary that the database
// lacks is added (a database made by an earlier build of the program gets
// the rules added since). A rule present is left as it is.
bool OdswiezReguly(TAktualizacjaBazy &a);

} // namespace KrokiRegul
