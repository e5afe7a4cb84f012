#pragma once
// The template versions of the liabilities report's printout that the form
// of the periods before 2008 needs, added at every start (and by the
// builder, so the pre-built database has them from the first start): the
// template object "jb_frSprZ.frf" serves both forms, so the periods ending
// before 2008 get their own version "jb_frSprZ_2007.frf" (from 2000-01-01
// to 2007-12-31), and a row of the form of 2008 that starts earlier is made
// to start on 2008-01-01. A database that has them is only looked at.
namespace db { class Database; }

namespace WersjeWydrukowZ {

bool Uzupelnij(db::Database &baza);

} // namespace WersjeWydrukowZ
