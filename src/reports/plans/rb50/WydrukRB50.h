#pragma once
// The data of the Rb-50 printouts, read from the stored rows of the report
// (the form saves first), without widgets: per kind of row (revenue "D",
// expenditure "W", its parts "A" and "B") the rows of the printed level in
// the order DZIAL, ROZDZIAL, STATUS, PAR, PAR4 (a chapter's data rows, then
// its sum row), the chapters' sum rows apart for the rounded printout, the
// section totals (of the chapter sum rows for the rounded printout and in
// manual sum mode, else of the data rows), the same for the powiat part of a
// city with powiat rights, and the remarks of the rows and of the header.
#include <QString>

namespace db {
class DataSet;
class Database;
} // namespace db
namespace druk {
class SilnikWydruku;
class Szablon;
} // namespace druk

namespace WydrukRB50 {

struct Parametry {
    int IDSPRAW = 0;
    QString KODN;                  // the level printed on pages 0 to 7 ("G" for a city with powiat rights)
    bool miastoNaPrawachPowiatu = false;   // TYPJST "M": the powiat part on pages 8 to 15
    bool zaokraglony = false;      // the printout rounded to whole złoty
    bool sumowanieReczne = false;  // the header's AutoSum "N"
    bool bufor = false;            // the import buffer's copy (BUF_ID)
    int BUF_ID = 0;
};

// The data sets the templates read; `naglowek` the report header (its UWAGI).
// Answers whether anything is to be printed on the remarks page.
bool UstawZbiory(druk::SilnikWydruku &silnik, db::Database &baza, const Parametry &p, const db::DataSet *naglowek);
// Every page on, then the powiat pages off for any kind but a city with
// powiat rights, and the remarks page off when there are no remarks.
void UstawStrony(druk::Szablon &szablon, bool miastoNaPrawachPowiatu, bool uwagi);

} // namespace WydrukRB50
