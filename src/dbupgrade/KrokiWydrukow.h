#pragma once
// The upgrade steps that keep the template versions (S_OBIEKTYWERSJE: which
// file serves a template name on a report date) in step with the forms of
// 2010 to 2019. A version row is added only when no row of its version name
// exists (compared in capitals), so a step that runs again adds nothing; the
// validity of older rows is moved by their version name. Names without the
// "jb_" prefix are the sibling program's templates, kept in the shared table.
class TAktualizacjaBazy;

namespace KrokiWydrukow {

// "3.7.1": the unit balance sheet printouts (with and without the date) of
// 2008 on, and their files of 2003 to 2007.
bool WersjeBILJ(TAktualizacjaBazy &a);
bool WersjaN21(TAktualizacjaBazy &a);                 // "3.8.3"
bool WersjeWS2010(TAktualizacjaBazy &a);              // "3.8.5"
bool WersjeCzesciowe(TAktualizacjaBazy &a);           // "3.9.6": partial-report printouts
bool WersjeDW2013(TAktualizacjaBazy &a);              // "3.9.8": D and W up to 2013
// "3.9.97": the "_6" versions of Rb-50 and Rb-33 (valid on no date until
// "4.0.3" opens them) and the Rb-30 file from 2017-10-01.
bool WersjeRB50iRB33_2018(TAktualizacjaBazy &a);
// "3.9.83": the NWS printout from March 2014; on a database recorded below
// "3.9.81", the files of six printouts serve from
// March 2014 and the earlier form's files, under the "_5" names, before.
bool WersjeWydrukow2014(TAktualizacjaBazy &a);
bool DodajWersjeWydrukow2014(TAktualizacjaBazy &a);   // "3.9.85": WS and P from March 2014
bool WersjeNWS(TAktualizacjaBazy &a);                 // "3.9.98": NWS by section from October 2017
bool WersjePiRB30_2018(TAktualizacjaBazy &a);         // "3.9.98": P of 2018, Rb-30 of 2017
bool WycofajWydrukRB30_2018(TAktualizacjaBazy &a);    // "3.9.991": the 2017 Rb-30 files serve every date
bool AktualizujRB30_2018(TAktualizacjaBazy &a);       // "4.0.1": the 2018 Rb-30 files from 2018
bool KoniecRB33iRB50(TAktualizacjaBazy &a);           // "4.0.3": six Rb-33/Rb-50 versions open again
bool WersjeW2019(TAktualizacjaBazy &a);               // "4.0.5"
bool WersjaW2019Delvano(TAktualizacjaBazy &a);        // "4.0.90"
// "3.8.0": the Excel templates and consolidation printouts of the
// expenditure report, and the Rb-30, Rb-33 and Rb-34 printouts, of 2009 and
// of 2010 on; each row inserted or brought to its values (false at the first
// row that cannot be written, which is reported).
bool sObiektyWersje_2010_02_03_uzupelnienie(TAktualizacjaBazy &a);
bool sObiektyWersje_RB30_33_34_dotyczy_2010_02_03(TAktualizacjaBazy &a);

// Every start, after the other template steps: the templates whose rows the
// ladder leaves naming files this program does not ship, or two files for
// one date, keep only the rows of the shipped files, with their periods
// (the template's own file serves the other dates). Names the sibling
// program asks for too are left alone in a shared installation.
bool WersjeDostarczanychSzablonow(TAktualizacjaBazy &a);

} // namespace KrokiWydrukow
