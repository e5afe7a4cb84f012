#pragma once
// The upgrade steps that change the position dictionaries (S_SPRPOZ,
// S_BILANSPOZ) for new forms and move the rows already stored for the new
// years: the profit and loss account of 2016, the budget-result supplement of
// 2015, the balance sheets and the fund statement of 2018.
//
// A position is never deleted while rows may use it: it is ended by its last
// day (DKON). A position is written only when its id is missing, so a step
// that runs again adds nothing and two positions never share an id. Where the
// program's own dictionary (the rows the pre-built database is delivered
// with) has the position, it is written as the dictionary has it, so that an
// older database brought up by the ladder ends as a new one begins.
class TAktualizacjaBazy;

namespace KrokiSlownikow {

// "3.8.7": the balance positions, the fund-statement and profit and loss
// positions and the balance symbols of 2011; the new balance positions
// copied once into the stored position lists of 2011 and later; the user is
// told to correct the balance reports of that period.
bool AktualizujSlowniki2011(TAktualizacjaBazy &a);
// "3.9.3": the positions of the profit and loss account, the fund
// statement and the unit balance sheet of October 2012, with the balance
// symbols; the stored lists of 2012 and later take the dictionary's dates.
bool AktualizujSlowniki2012(TAktualizacjaBazy &a);
// "3.9.83": the budget-result positions of sections E and F, the NWS report type and its
// periods, two more Rb-30 periods, and the template versions of 2014. The
// NWS tables are the structure steps'.
bool AktualizujSlowniki2014(TAktualizacjaBazy &a);
// "3.9.91", "3.9.93": positions 451 and 439-444 of the budget-result report
// continued by 453-459 from 2015, with the supplement rows of 2015 and later.
// Only on a database whose dictionary holds position 451 of that report.
bool PrzenumerujPozycjeF2(TAktualizacjaBazy &a);
// "3.9.92", "3.9.93": positions 37-40 of the profit and loss account ended
// with their rows of 2016 and later; 438 continued by 460; the amounts of
// 460 (29 + 30 - 34) and of 44 (460 - 42 - 411) recomputed, null where a
// term row is missing.
bool PrzeliczPozycjeZS(TAktualizacjaBazy &a);
// "4.0.6": the balance positions retired in 2018 ended and their stored
// 2018 year-end rows removed; the first ids of the new positions written (a
// second position of an id already written is refused and skipped).
bool AktualizujBilans2018(TAktualizacjaBazy &a);
// "4.0.91": the change done again under the ids 301-314, the stored 2018
// year-end rows moved to them, the rows of the first step removed.
bool PoprawBilans2018(TAktualizacjaBazy &a);

// "3.9.97": the Rb-50 and Rb-33 template versions of 2018 and the
// budget-result positions of 2018 (the second position under id 475 refused);
// "3.9.98": its positions D15 (486) and F5; "3.9.99": their final names, in
// the dictionary and in the stored supplement rows.
bool AktualizujSlowniki2018(TAktualizacjaBazy &a);
bool DodajPozycjeF2018(TAktualizacjaBazy &a);
bool PoprawNazwyPozycjiF2018(TAktualizacjaBazy &a);
// The 26 expenditure paragraph groups of the act (TYP_GRPAR 1) with their
// paragraphs, each group and paragraph written only when missing. The
// columns it needs (S_GRPAR.TYP_GRPAR, the KOD_GRPAR columns of the
// expenditure tables) are the structure step's of "4.0.5".
bool DodajKodGrPar(TAktualizacjaBazy &a);

// Every start: a database made by an earlier build of the program, whose
// dictionary kept the profit and loss positions of the forms from October
// 2012 under the first ids (from 2016) and the fund positions of 2011 open,
// gets the positions of the profit and loss account and of the fund
// statement as the program delivers them; the stored rows of 2012 and later
// (the reports, their buffer copies, the sibling's where it shares the
// database) move to the ids the positions have now, their amounts kept. A
// database whose dictionary is not such a one is only looked at.
bool PoprawPozycjeZSiFJWczesniejszychWydan(TAktualizacjaBazy &a);

// The report periods of Rb-31, Rb-32 and U (JBS_TYPOKR) and the dates of the
// unit's balance positions held from October 2012 (S_BILANSPOZ) that a new
// database has, written into a database made by an earlier build that lacks
// them; a database that has them is only looked at.
bool UzupelnijOkresyIPozycjeStarszychLat(TAktualizacjaBazy &a);

} // namespace KrokiSlownikow
