/*
 * Moves or compares one field per call between a dBase archive table, a buffer and the database,
 * on the current rows of both datasets. On the server storage the partner field is sought by name,
 * translated by kTlumaczenia when a dBase table is involved, with the position as a fallback; on
 * the local storage the position alone decides. The values then go through kopiuj, with logical
 * fields turned into "T"/"N" texts or back. The exported transfers run inside zgloszIPonow, which
 * logs a failure and raises it again.
 */
#include "core/ZDutils/TransferDBF.h"

#include "core/StanSesji.h"
#include "core/ZDutils/Baza.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/DbfTable.h"
#include "platform/db/Field.h"

namespace ZDutils {

namespace {

// ---- field names of the archive format --------------------------------------------------

enum class Zakres {
    Wszystkie,    // every table
    F2,           // dBase tables whose name begins with "F2"
    F2Wzor2005,   // the same, for periods ending on or after 2005-09-30
    Kontr,        // the table "KONTR.DBF"
};

// One pair of names, read in either direction; zakres limits the tables and periods it holds for.
struct Tlumaczenie {
    const char *wBazie;
    const char *wDbf;
    Zakres zakres;
};

// The rows for every table come first.
constexpr Tlumaczenie kTlumaczenia[] = {
    {"DATAWYSLANIA", "DATAWYSLAN", Zakres::Wszystkie},
    {"ID_S_BILPOZ", "ID_S_BILPO", Zakres::Wszystkie},
    {"WOJEWODZTWO", "WOJEWODZTW", Zakres::Wszystkie},
    {"D112P", "D1111P", Zakres::F2},
    {"D112W", "D1111W", Zakres::F2},
    {"D212P", "D2111P", Zakres::F2},
    {"D212W", "D2111W", Zakres::F2},
    {"B1P", "B2P", Zakres::F2Wzor2005},
    {"B1W", "B2W", Zakres::F2Wzor2005},
    {"OKRES", "KWARTAL", Zakres::Kontr},
};

bool stosujeSie(Zakres zakres, const QString &tabela, const QDate &koniecOkresu)
{
    const QString t = tabela.toUpper();
    switch (zakres) {
    case Zakres::Wszystkie:
        return true;
    case Zakres::F2:
        return t.startsWith(QLatin1String("F2"));
    case Zakres::F2Wzor2005:
        if (!t.startsWith(QLatin1String("F2")))
            return false;
        // The 2005 layout: periods ending on or after 2005-09-30.
        return (koniecOkresu.isValid() ? koniecOkresu : KoniecOkresuSesji()) >= QDate(2005, 9, 30);
    case Zakres::Kontr:
        return t == QLatin1String("KONTR.DBF");
    }
    return false;
}

QString przetlumacz(const QString &nazwa, const QString &tabela, const QDate &koniecOkresu, bool doDbf)
{
    const QString n = nazwa.toUpper();
    for (const Tlumaczenie &t : kTlumaczenia) {
        // The direction picks the column to search; the other column supplies the answer.
        const QLatin1String z(doDbf ? t.wBazie : t.wDbf);
        // The name is compared first, so the session's period is needed only for a name that
        // really depends on it. Example: "D112P" becomes "D1111P" for a table "F2A.DBF" but stays
        // "D112P" for "KONTR.DBF".
        if (n == z && stosujeSie(t.zakres, tabela, koniecOkresu))
            return QString::fromLatin1(doDbf ? t.wDbf : t.wBazie);
    }
    // A name without a matching row comes back as given, in its own letter case.
    return nazwa;
}

// ---- fields and values --------------------------------------------------------------------

// The storage the transfer works on: the database of the first dataset that
// has one, else the session's.
bool trybSerwera(const db::DataSet *a, const db::DataSet *b = nullptr)
{
    // Argument order matters: the second dataset is asked only when the first has no database.
    if (const db::Database *d = BazaZbioru(a))
        return d->isServer();
    if (const db::Database *d = BazaZbioru(b))
        return d->isServer();
    return JestInterBase();
}

template <class T>
T &wymagaj(T *ds)
{
    if (!ds)
        throw EDatabaseError(QStringLiteral("Brak zbioru danych."));
    return *ds;
}

int drugiIndeks(int pole, int innyIndeks)
{
    // -1 means the same position in both datasets.
    return innyIndeks == -1 ? pole : innyIndeks;
}

// The field of that name, else the field at the position.
db::Field &poleWgNazwy(db::DataSet &ds, const QString &nazwa, int pozycja)
{
    if (db::Field *f = ds.findField(nazwa))
        return *f;
    return ds.fields(pozycja);
}

// The value in a form any field converts (money as the money type).
QVariant wartosc(const db::Field &f)
{
    // NULL travels as an invalid QVariant, so it is not turned into 0 or an empty text on the way.
    if (f.isNull())
        return {};
    if (f.dataType() == db::FieldType::Currency)
        return QVariant::fromValue(f.asCurrency());
    return f.value();
}

void kopiuj(db::Field &cel, const db::Field &zrodlo)
{
    cel.setValue(wartosc(zrodlo));
}

// A database text as a dBase logical value.
bool logicznaZTekstu(const db::Field &zrodlo)
{
    // NULL becomes false, and so does any text other than "T": " t " gives true, "N" and "1" give
    // false.
    if (zrodlo.isNull())
        return false;
    if (zrodlo.dataType() == db::FieldType::Boolean)
        return zrodlo.asBoolean();
    return zrodlo.value().toString().trimmed().compare(QLatin1String("T"), Qt::CaseInsensitive) == 0;
}

// A dBase logical value as the database keeps it.
QString tekstZLogicznej(const db::Field &zrodlo)
{
    return zrodlo.asBoolean() ? QStringLiteral("T") : QStringLiteral("N");
}

// Logical fields are converted on both storages: the local storage keeps the
// same "T"/"N" texts as the server (one schema for both).
void kopiujZDbf(db::Field &cel, const db::Field &zDbf)
{
    if (zDbf.dataType() == db::FieldType::Boolean)
        cel.setValue(tekstZLogicznej(zDbf));
    else
        kopiuj(cel, zDbf);
}

bool rozne(const db::Field &a, const db::Field &b)
{
    // Two NULLs are equal, while NULL against 0 or an empty text is a difference.
    if (a.isNull() || b.isNull())
        return a.isNull() != b.isNull();
    const db::FieldType ta = a.dataType(), tb = b.dataType();
    if (db::isNumericType(ta) && db::isNumericType(tb)) {
        // Integers are compared as 64-bit numbers, so large ones lose no digits through a double.
        // Money on either side brings both to the money type; the remaining numbers must match
        // exactly, with no tolerance.
        if (db::isIntegerType(ta) && db::isIntegerType(tb))
            return a.asLargeInt() != b.asLargeInt();
        if (ta == db::FieldType::Currency || tb == db::FieldType::Currency)
            return a.asCurrency() != b.asCurrency();
        return a.asFloat() != b.asFloat();
    }
    // One text field is enough to compare both as texts; letter case counts and nothing is trimmed
    // here.
    if (db::isStringType(ta) || db::isStringType(tb))
        return a.asString() != b.asString();
    return a.value() != b.value();
}

// Runs a transfer; a failure goes to the log under the two datasets' names and
// is raised again.
template <class F>
auto zgloszIPonow(const char *kontekst, const db::DataSet *pierwszy, const db::DataSet *drugi, F &&dzialanie)
{
    try {
        return dzialanie();
    } catch (...) {
        // Either dataset may be null, which is what wymagaj raises about, so its name is then left
        // empty. Datasets named "tbA" and "tbB" give "tbA,tbB;raised".
        const QString opis = (pierwszy ? pierwszy->objectName() : QString()) + QLatin1Char(',')
            + (drugi ? drugi->objectName() : QString()) + QStringLiteral(";raised");
        ObsluzBladLog(opis, QString(), QString::fromLatin1(kontekst), false);
        throw;
    }
}

} // namespace

QDate KoniecOkresuSesji()
{
    const QDate d = StanSesji().okres.koniec();
    // An invalid date must not get through: it would take part in the 2005 layout comparison and
    // choose field names by accident.
    if (!d.isValid())
        throw EDatabaseError(QStringLiteral("Nie ustalono okresu sprawozdawczego: nie można dobrać nazw pól tabeli F2."));
    return d;
}

QString NazwaPolaDbf(const QString &nazwaWBazie, const QString &tabelaDbf, const QDate &koniecOkresu)
{
    return przetlumacz(nazwaWBazie, tabelaDbf, koniecOkresu, true);
}

QString NazwaPolaBazy(const QString &nazwaWDbf, const QString &tabelaDbf, const QDate &koniecOkresu)
{
    return przetlumacz(nazwaWDbf, tabelaDbf, koniecOkresu, false);
}

void PrzypiszDoDBF(db::DbfTable *dbf, int pole, db::DataSet *zrodlo, int innyIndeks, const QDate &koniecOkresu)
{
    zgloszIPonow("ZDutils.PrzypiszDoDBF", dbf, zrodlo, [&] {
        db::DbfTable &d = wymagaj(dbf);
        db::DataSet &z = wymagaj(zrodlo);
        db::Field &cel = d.fields(pole);
        // The dBase field leads: for field 3 named "KWARTAL" in "KONTR.DBF" the server storage
        // looks for "OKRES" in the source and falls back to field 3, or to innyIndeks when given.
        const db::Field &zr = trybSerwera(zrodlo)
            ? poleWgNazwy(z, NazwaPolaBazy(cel.fieldName().toUpper(), d.tableName(), koniecOkresu),
                          drugiIndeks(pole, innyIndeks))
            : z.fields(drugiIndeks(pole, innyIndeks));
        if (cel.dataType() == db::FieldType::Boolean)
            cel.setValue(logicznaZTekstu(zr));
        else
            kopiuj(cel, zr);
    });
}

void Dbf2Db_PoPolachDB(db::DataSet *cel, int pole, db::DbfTable *dbf, int innyIndeks, const QDate &koniecOkresu)
{
    zgloszIPonow("ZDutils.Dbf2Db_PoPolachDB", dbf, cel, [&] {
        db::DataSet &c = wymagaj(cel);
        db::DbfTable &d = wymagaj(dbf);
        db::Field &doc = c.fields(pole);
        // Here the database field leads, so its name is translated towards the dBase table, and
        // innyIndeks is a position in that table.
        const db::Field &zr = trybSerwera(cel)
            ? poleWgNazwy(d, NazwaPolaDbf(doc.fieldName().toUpper(), d.tableName(), koniecOkresu),
                          drugiIndeks(pole, innyIndeks))
            : d.fields(drugiIndeks(pole, innyIndeks));
        kopiujZDbf(doc, zr);
    });
}

void Dbf2Db_PoPolachDBF(db::DataSet *cel, int pole, db::DbfTable *dbf, int poleDbf, const QDate &koniecOkresu)
{
    zgloszIPonow("ZDutils.Dbf2Db_PoPolachDBF", dbf, cel, [&] {
        db::DataSet &c = wymagaj(cel);
        db::DbfTable &d = wymagaj(dbf);
        // The dBase field is fixed by position first and its name then picks the database field;
        // on the server storage pole is only the fallback for the destination.
        const db::Field &zr = d.fields(drugiIndeks(pole, poleDbf));
        db::Field &doc = trybSerwera(cel)
            ? poleWgNazwy(c, NazwaPolaBazy(zr.fieldName().toUpper(), d.tableName(), koniecOkresu), pole)
            : c.fields(pole);
        kopiujZDbf(doc, zr);
    });
}

void Bufor2Db_PoPolachDB(db::DataSet *cel, int pole, db::DataSet *bufor, int innyIndeks)
{
    zgloszIPonow("ZDutils.Bufor2Db_PoPolachDB", bufor, cel, [&] {
        db::DataSet &c = wymagaj(cel);
        db::DataSet &b = wymagaj(bufor);
        db::Field &doc = c.fields(pole);
        // Buffer and database use the same names, so nothing is translated. The destination's
        // database chooses the mode, the buffer's only if the destination has none.
        const db::Field &zr = trybSerwera(cel, bufor)
            ? poleWgNazwy(b, doc.fieldName().toUpper(), drugiIndeks(pole, innyIndeks))
            : b.fields(drugiIndeks(pole, innyIndeks));
        kopiuj(doc, zr);
    });
}

bool BUFvsDB_PoPolachBUF(db::DataSet *bufor, int pole, db::DataSet *baza, int innyIndeks)
{
    return zgloszIPonow("ZDutils.BUFvsDB_PoPolachBUF", bufor, baza, [&] {
        db::DataSet &b = wymagaj(bufor);
        db::DataSet &d = wymagaj(baza);
        const db::Field &buf = b.fields(pole);
        const db::Field &wBazie = trybSerwera(baza, bufor)
            ? poleWgNazwy(d, buf.fieldName().toUpper(), drugiIndeks(pole, innyIndeks))
            : d.fields(drugiIndeks(pole, innyIndeks));
        // True means the values differ; neither dataset is written.
        return rozne(buf, wBazie);
    });
}

} // namespace ZDutils
