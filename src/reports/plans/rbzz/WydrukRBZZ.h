#pragma once
// The data of the Rb-27ZZ printouts, read from the stored rows of the report
// (the form saves first), without widgets: the main rows (data and sum rows
// in dział, rozdział order), the dział totals of the data rows, the rows of
// the supplementary parts A and B with, per dział, the totals and the control
// number computed from those rows (the stored sum row keeps only five
// characters of it), and the remarks of every part and of the header.
#include "reports/plans/rb50/WydrukRB50.h"

#include <QDate>

namespace WydrukRBZZ {

using Parametry = WydrukRB50::Zrodlo;

// The data sets the templates read; `naglowek` the report header (its UWAGI).
// Answers whether anything is to be printed on the remarks page.
bool UstawZbiory(druk::SilnikWydruku &silnik, db::Database &baza, const Parametry &p, const db::DataSet *naglowek);
// Every page on, then the supplementary pages off for a period ending before
// 2006-06-01 and the remarks page off without remarks.
void UstawStrony(druk::Szablon &szablon, const QDate &koniecOkresu, bool uwagi);

} // namespace WydrukRBZZ
