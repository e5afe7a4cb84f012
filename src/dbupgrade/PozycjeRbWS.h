#pragma once
// What the structural expenditure report Rb-WS needs in a database made by
// an older build, added at every start (and by the builder, so the pre-built
// database has it from the first start): the "WS" positions of the position
// dictionary shipped with the program, and the template versions of its
// printout. A database that has them is only looked at.
namespace db { class Database; }

namespace PozycjeRbWS {

// The shipped "WS" positions of S_SPRPOZ that the database lacks (by
// ID_S_SPRPO; an id taken by a position of another type is left alone), in
// one transaction. True; a malformed shipped row raises before anything is written.
bool UzupelnijPozycje(db::Database &baza);
// The versions of "jb_frSprWS.frf": the 2010 form from 2010-01-01 to
// 2014-02-28, the 2014 form from 2014-03-01 on, and the row of the plain
// name (when a database has one) ending 2009-12-31. Rows are added when
// missing and their dates corrected when they differ.
bool UzupelnijWersjeWydrukow(db::Database &baza);

} // namespace PozycjeRbWS
