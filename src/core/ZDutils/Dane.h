#pragma once
// Opening tables and queries, running statements and the safe editing
// wrappers. A failure is always reported the same way: the exception reporter
// receives a context naming the routine and the dataset, a Polish message and,
// for queries, the statement with its parameter values. The "X" wrappers
// answer with a success flag (PostX with a set of result bits) instead of
// raising, so that a form can go on after a failed step.
#include <QString>
#include <QVariant>

namespace db { class DataSet; class Query; }

namespace ZDutils {

// Options of an opening and the error it met.
class TBladOtwarcia {
public:
    explicit TBladOtwarcia(bool duzeLitery = true) : DuzeLitery(duzeLitery) {}
    QString TekstBledu;   // message of the last exception met while opening
    int KodBledu = 0;     // the engine error's code, 0 when none
    bool DuzeLitery;      // apply the server-mode upper-casing before opening
};

// Result bits of PostX.
namespace PostWynik {
inline constexpr quint8 Zapisano = 1;
inline constexpr quint8 BrakZbioru = 2;
inline constexpr quint8 Blad = 4;
inline constexpr quint8 BladZapisu = 8;      // the write-through failed
inline constexpr quint8 BladOdswiezenia = 16;
} // namespace PostWynik

// Option word of PostX.
namespace PostOpcja {
inline constexpr quint16 BezZrzutu = 0x0001;
inline constexpr quint16 Zatwierdz = 0x0002;
inline constexpr quint16 WymusZapis = 0x0004;      // also 0x0100
inline constexpr quint16 Odswiez = 0x0008;
inline constexpr quint16 OtworzPonownie = 0x0010;
inline constexpr quint16 BezBeforePost = 0x0020;   // also 0x0200
inline constexpr quint16 BezAfterPost = 0x0040;    // also 0x0400
inline constexpr quint16 WyciszBlad = 0x0080;      // also 0x0800
} // namespace PostOpcja

// ---- opening and running --------------------------------------------------------
bool OtworzTabele(db::DataSet *ds, TBladOtwarcia *opcje = nullptr);
bool OtworzDataSet(db::DataSet *ds);
// Names and values are QVariantList "arrays"; any other value (QVariant()) is
// "absent". The SQL text may be empty (the query keeps its statement).
bool OtworzZapytanie(db::DataSet *ds, const QVariant &nazwyParametrow, const QVariant &wartosciParametrow,
                     const QVariant &nazwyMakr = {}, const QVariant &wartosciMakr = {},
                     const QString &sql = {}, TBladOtwarcia *opcje = nullptr);
bool UstawParametryZapytania(db::Query *q, const QVariant &nazwy, const QVariant &wartosci);
bool UstawMakraZapytania(db::Query *q, const QVariant &nazwy, const QVariant &wartosci);
// Runs a statement without rows; logs the statement and raises again on failure.
void UruchomZapytanie(db::Query *q);
// "SQL:" CR LF, the statement's lines (macros expanded) each with CR LF, then
// "Params: " and every parameter value followed by ";" (texts and dates quoted,
// dates as mm/dd/yyyy).
QString SqlText4Exception(const db::Query *q);
void ZamknijBezFiltra(db::DataSet *ds);

// ---- safe editing wrappers -----------------------------------------------------------
// Options of EditX: 0x01/0x10 no before-edit, 0x02/0x20 no after-edit,
// 0x04 no before-insert, 0x08 no after-insert handler.
bool EditX(db::DataSet *ds, quint8 opcje = 0);
quint8 PostX(db::DataSet *ds, quint16 opcje = 0, const QString &komunikat = {});
bool RefreshX(db::DataSet *ds, bool ponownieOtworz, const QString &polaKlucza = {}, bool brakujacePola = false);
// Options of LocateX: bit 0 case-insensitive, bit 1 partial key, 0x04 refresh
// first, 0x08 or 0x10 reopen first.
bool LocateX(db::DataSet *ds, const QString &pola, const QVariant &wartosci, quint8 opcje = 0);
bool ForceCommit(db::DataSet *ds);

} // namespace ZDutils
