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
#include <QVariantMap>

namespace db {
class DataSet;
class Database;
} // namespace db
namespace druk {
class SilnikWydruku;
class Szablon;
class ZbiorDanych;
} // namespace druk

namespace WydrukRB50 {

// Where a printout's rows are read: the stored report, or the import buffer's copy (BUF_ID).
struct Zrodlo {
    int IDSPRAW = 0;
    bool bufor = false;
    int BUF_ID = 0;
};

// The stored table `nazwa` (its buffer copy "BUF_" + `nazwa`) and the buffer's condition.
QString Tabela(const Zrodlo &z, const char *nazwa);
QString WarunekBufora(const Zrodlo &z);
// The rows of a query bound to the report (and the buffer), its columns as
// the select list names them (an empty result has them too), texts trimmed
// as the form shows them (the server pads fixed-width text).
druk::ZbiorDanych Czytaj(db::Database &baza, const QString &sql, const Zrodlo &z, const QVariantMap &wartosci = {});
// The rows whose remark (UWAGI) says something (dmDrukJB::UwagiZTrescia; a
// failure of the filter is logged under `kontekst` and every row printed).
druk::ZbiorDanych ZUwagami(const druk::ZbiorDanych &z,
                           const QString &kontekst = QStringLiteral("dmDrukJB.qryUwagiBlobRB50FilterRecord"));
// The header's remark as the data set `zbior` (IDSPRAW, UWAGI); true when it says something.
bool UstawUwageNaglowka(druk::SilnikWydruku &silnik, const QString &zbior, int IDSPRAW, const db::DataSet *naglowek);

struct Parametry : Zrodlo {
    QString KODN;                  // the level printed on pages 0 to 7 ("G" for a city with powiat rights)
    bool miastoNaPrawachPowiatu = false;   // TYPJST "M": the powiat part on pages 8 to 15
    bool zaokraglony = false;      // the printout rounded to whole złoty
    bool sumowanieReczne = false;  // the header's AutoSum "N"
};

// The data sets the templates read; `naglowek` the report header (its UWAGI).
// Answers whether anything is to be printed on the remarks page.
bool UstawZbiory(druk::SilnikWydruku &silnik, db::Database &baza, const Parametry &p, const db::DataSet *naglowek);
// Every page on, then the powiat pages off for any kind but a city with
// powiat rights, and the remarks page off when there are no remarks.
void UstawStrony(druk::Szablon &szablon, bool miastoNaPrawachPowiatu, bool uwagi);

} // namespace WydrukRB50
