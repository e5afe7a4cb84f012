/*
 * Makes the program's rounding and execution percentage functions callable from print templates.
 * ZarejestrujFunkcjeFR puts each one under its name into the shared druk::FunkcjeWydruku instance,
 * as a callable that takes the argument list and the expression context. The small helpers at the
 * top turn loosely typed template arguments into values and results back into QVariant.
 * OpisyFunkcji is a separate list with the same names, so a function added to one has to be added
 * to the other too.
 */
#include "reports/framework/druk/FunkcjeSzablonow.h"

#include "core/ZDutils/Komunikat.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/ZDutils/Zaokraglenia.h"
#include "platform/base/Errors.h"
#include "platform/print/FunkcjeWydruku.h"
#include "platform/print/KontekstWyrazen.h"
#include "platform/print/ZbiorDanych.h"

namespace FunkcjeSzablonow {

namespace {

using druk::KontekstWyrazen;

// A template may pass too few arguments; a missing one becomes an invalid QVariant instead of an
// index out of range. Read as text it is empty, and liczba refuses it.
QVariant arg(const QVariantList &a, int i) { return i < a.size() ? a.at(i) : QVariant(); }

double liczba(const QVariant &v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("\"%1\" nie jest liczbą").arg(v.toString()));
    return d;
}

// Template expressions get a plain double, not the database layer's currency type.
QVariant waluta(db::Currency c) { return c.toDouble(); }

// Null test of a field of a template data set (the module name is kept for
// old templates; the data sets are those the printout was given). A data set
// or field that is missing lets the user go on (false) or stop the printout.
QVariant JestNull(const QVariantList &a, const KontekstWyrazen &k)
{
    // The module name only appears in the message below; the data set is found by its own name
    // alone.
    const QString modul = arg(a, 0).toString(), zbior = arg(a, 1).toString(), pole = arg(a, 2).toString();
    const druk::ZbiorDanych *z = k.zbior(zbior);
    if (!z) {
        if (ZDutils::KomunikatX(QStringLiteral("Nie znaleziono modułu/formy: ") + modul + QStringLiteral("\r\nKontynuować?"),
                                0x22) != ZDutils::KomunikatWynik::Tak)
            throw EAbort();
        return false;
    }
    // Checked before the value is read, so an unknown field asks the user instead of passing for a
    // null one.
    if (z->kolumna(pole) < 0) {
        if (ZDutils::KomunikatX(QStringLiteral("Nie znaleziono źródła danych/pola w tabeli: ") + zbior + QLatin1Char('.')
                                    + pole + QStringLiteral("\r\nKontynuować?"),
                                0x22) != ZDutils::KomunikatWynik::Tak)
            throw EAbort();
        return false;
    }
    // Tests the row the printout stands on at this moment, so the answer changes from row to row.
    return z->wartosc(k.wierszZbioru(zbior), pole).isNull();
}

} // namespace

void ZarejestrujFunkcjeFR()
{
    druk::FunkcjeWydruku &f = druk::FunkcjeWydruku::instancja();
    f.zarejestruj(QStringLiteral("JESTNULL"), JestNull);
    f.zarejestruj(QStringLiteral("R4VSR1"), [](const QVariantList &a, const KontekstWyrazen &) {
        return waluta(ZDutils::R4vsR1Var(arg(a, 0), arg(a, 1)));
    });
    // The return type is spelled out because the two returns differ, a double and a QVariant. An
    // unknown data set gives 0 here without the question that JestNull asks.
    f.zarejestruj(QStringLiteral("R4vsR1only"), [](const QVariantList &a, const KontekstWyrazen &k) -> QVariant {
        const QString nazwa = arg(a, 0).toString();
        const druk::ZbiorDanych *z = k.zbior(nazwa);
        if (!z)
            return 0.0;
        const int w = k.wierszZbioru(nazwa);
        return waluta(ZDutils::R4vsR1Var(z->wartosc(w, QStringLiteral("R1")), z->wartosc(w, QStringLiteral("R4"))));
    });
    // The flag is looked at first: when it is false the other two arguments are never converted,
    // so a text that is not a number does no harm in that case.
    f.zarejestruj(QStringLiteral("R4VSR1X"), [](const QVariantList &a, const KontekstWyrazen &) {
        const bool oblicz = arg(a, 2).toBool();
        if (!oblicz)
            return QVariant(0.0);
        return waluta(ZDutils::R4vsR1(true, db::Currency::fromDouble(liczba(arg(a, 0))),
                                      db::Currency::fromDouble(liczba(arg(a, 1)))));
    });
    f.zarejestruj(QStringLiteral("ROUNDPL"), [](const QVariantList &a, const KontekstWyrazen &) {
        return QVariant(ZDutils::RoundPL(liczba(arg(a, 0))));
    });
    // Templates give the number first and the places second, while RoundX takes them the other way
    // round. The places are cut to a whole number, so 2.9 counts as 2. ROUNDXPL does the same.
    f.zarejestruj(QStringLiteral("ROUNDX"), [](const QVariantList &a, const KontekstWyrazen &) {
        return QVariant(ZDutils::RoundX(int(liczba(arg(a, 1))), liczba(arg(a, 0))));
    });
    f.zarejestruj(QStringLiteral("ROUNDXPL"), [](const QVariantList &a, const KontekstWyrazen &) {
        return QVariant(ZDutils::RoundXPL(int(liczba(arg(a, 1))), liczba(arg(a, 0))));
    });
    // An invalid QVariant stands for null; any arguments are ignored.
    f.zarejestruj(QStringLiteral("USTAWNULL"), [](const QVariantList &, const KontekstWyrazen &) { return QVariant(); });
}

QList<OpisFunkcji> OpisyFunkcji()
{
    const QString poz = QStringLiteral("Pozostałe"), mat = QStringLiteral("Matematyczne");
    return {
        {QStringLiteral("JESTNULL"), poz, QStringLiteral("JestNull(<nazwa_modułu>,<nazwa_tabeli>,<nazwa_pola> )/Zwraca true, jeśli pole zawiera null")},
        {QStringLiteral("R4VSR1"), poz, QStringLiteral("R4vsR1(<R1 : variant>,<R4 : variant>)/Funkcja zwraca procent wykonania planu R4:R1 (uwzględniając niezgodności wynikające z zaokrągleń)")},
        {QStringLiteral("R4vsR1only"), poz, QStringLiteral("R4vsR1only(<DataSet>)/Funkcja zwraca procent wykonania planu z pól R4:R1 (uwzględniając niezgodności wynikające z zaokrągleń)")},
        {QStringLiteral("R4VSR1X"), poz, QStringLiteral("R4vsR1X(<R1 : real>,<R4 : real>,<Oblicz : boolean>)/Jeśli \"Oblicz\" ma wartosc TRUE, funkcja zwraca procent wykonania planu R4:R1 (uwzględniając niezgodności wynikające z zaokrągleń), w przeciwnym wypadku ignoruje swoje wywołanie.")},
        {QStringLiteral("ROUNDPL"), mat, QStringLiteral("ROUNDPL(<Liczba>)/Zwraca liczbę zaokrągloną zgodnie z polskim zwyczajem")},
        {QStringLiteral("ROUNDX"), mat, QStringLiteral("ROUNDX(<Liczba>,<Dokładność>)/Zwraca liczbę zaokrągloną do ilości podanych miejsc po przecinku")},
        {QStringLiteral("ROUNDXPL"), mat, QStringLiteral("ROUNDXPL(<Liczba>,<Dokładność>)/Zwraca liczbę zaokrągloną wg polskich norm do ilości podanych miejsc po przecinku")},
        {QStringLiteral("USTAWNULL"), poz, QStringLiteral("UstawNull()/zwraca null")},
    };
}

} // namespace FunkcjeSzablonow
