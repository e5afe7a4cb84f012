/*
 * Converts and tests small values (years, dates, numbers, memo texts, flags, variants), reads
 * command-line switches and looks up a report's version number. The value tests build on one
 * another: PustyLub100 asks VarJestPusty, which asks VarJestNull first. The short
 * ParametrWywolania feeds the program's arguments to the longer one. PodajNrWerSpr takes the unit
 * and period from the session and leaves the query to PodajNrWerSprDla, so both answer with the
 * same codes.
 */
#include "core/ZDutils/Pomocnicze.h"

#include "core/StanSesji.h"
#include "core/ZDutils/Baza.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/ZDutils/Zakladka.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

namespace ZDutils {

QString PoprzedniRok(const QString &rok)
{
    bool ok = false;
    const int r = rok.trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' nie jest poprawną liczbą całkowitą").arg(rok));
    // Here the caller's own text comes back, blanks included. Above 1 the result is rebuilt from
    // the number and padded to two digits: " 05" gives "04", "100" gives "99".
    if (r <= 1)
        return rok;
    return QStringLiteral("%1").arg(r - 1, 2, 10, QLatin1Char('0'));
}

bool JestRokPrzestepny(int rok)
{
    return (rok % 4 == 0 && rok % 100 != 0) || rok % 400 == 0;
}

QDate TaSamaDataRokWczesniej(const QDate &data)
{
    if (!data.isValid())
        return {};
    const int rok = data.year() - 1;
    // The 28th is treated as the month's end even in a leap year: 2024-02-28 gives 2023-02-28,
    // while 2025-02-28 gives 2024-02-29. Without this branch 29 February would produce an invalid
    // date, as the year before a leap year has no such day.
    if (data.month() == 2 && data.day() >= 28)
        return QDate(rok, 2, JestRokPrzestepny(rok) ? 29 : 28);
    return QDate(rok, data.month(), data.day());
}

double TekstNaLiczbe(const QString &tekst)
{
    bool ok = false;
    // The C locale keeps the reading independent of the user's regional settings.
    const double d = QLocale::c().toDouble(tekst.trimmed(), &ok);
    return ok ? d : 0.0;
}

QString TekstMemo(const QString &memo, const QString &separator)
{
    static const QRegularExpression konceLinii(QStringLiteral("\r\n|\n|\r"));
    QStringList linie;
    // Adjacent line ends yield empty pieces, dropped here: "a\r\n\r\nb" with the separator ", "
    // gives "a, b". A line holding only blanks is kept.
    for (const QString &l : memo.split(konceLinii))
        if (!l.isEmpty())
            linie << l;
    return linie.join(separator);
}

bool TNNaBool(const QString &tekst)
{
    return tekst.trimmed().toUpper() == QLatin1String("T");
}

bool VarJestNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

bool VarJestPusty(const QVariant &v)
{
    if (VarJestNull(v))
        return true;
    // Only a text can be empty past this point: the number 0 and false count as values, and so
    // does a text of two blanks.
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        return s.isEmpty() || s == QLatin1String(" ");
    }
    return false;
}

bool PustyLub100(const QVariant &v)
{
    // A numeric 100 matches too, because the comparison goes through the value's text.
    return VarJestPusty(v) || v.toString() == QLatin1String("100");
}

QString UsunZnakPrzelacznika(const QString &tekst)
{
    if (tekst.startsWith(QLatin1Char('/')) || tekst.startsWith(QLatin1Char('-')))
        return tekst.mid(1);
    return tekst;
}

QVariant ParametrWywolania(const QString &nazwa, const QStringList &argumenty)
{
    const QString szukany = UsunZnakPrzelacznika(nazwa);
    for (const QString &arg : argumenty) {
        const QString a = UsunZnakPrzelacznika(arg);
        // Only the first colon divides the name from the value, so a value may hold colons itself:
        // "/plik:C:\dane" gives "C:\dane".
        const qsizetype dwukropek = a.indexOf(QLatin1Char(':'));
        if (dwukropek < 0) {
            if (a.compare(szukany, Qt::CaseInsensitive) == 0)
                return true;
        } else if (a.left(dwukropek).compare(szukany, Qt::CaseInsensitive) == 0) {
            return a.mid(dwukropek + 1);
        }
    }
    return {};
}

QVariant ParametrWywolania(const QString &nazwa)
{
    return ParametrWywolania(nazwa, QCoreApplication::arguments().mid(1));
}

int PodajNrWerSprDla(int idJST, int idJB, const QString &rok, const QString &okres, int okres2,
                     const QString &typSpr, int podtyp)
{
    try {
        db::Query q(nullptr, BazaSesji(true));
        q.setObjectName(QStringLiteral("qrNrWerSpr"));
        // The values are bound, never pasted into the statement.
        q.setSql(QStringLiteral("select * from JBSPRAWAKT WHERE ID_JST=:ID_JST AND ID_JB=:ID_JB AND ROK=:ROK "
                                "AND OKRES=:OKRES AND OKRES2=:OKRES2 AND TYPSPR=:TYPSPR AND PODTYP=:PODTYP"));
        q.paramByName(QStringLiteral("ID_JST")).setAsInteger(idJST);
        q.paramByName(QStringLiteral("ID_JB")).setAsInteger(idJB);
        q.paramByName(QStringLiteral("ROK")).setAsString(rok);
        q.paramByName(QStringLiteral("OKRES")).setAsString(okres);
        q.paramByName(QStringLiteral("OKRES2")).setAsInteger(okres2);
        q.paramByName(QStringLiteral("TYPSPR")).setAsString(typSpr);
        q.paramByName(QStringLiteral("PODTYP")).setAsInteger(podtyp);
        q.open();
        // Emptiness is tested before the field is read; a row whose WERSJA is NULL counts as no
        // version.
        if (q.isEmpty() || q.fieldByName(QStringLiteral("WERSJA")).isNull())
            return -1;
        return q.fieldByName(QStringLiteral("WERSJA")).asInteger();
    } catch (...) {
        ObsluzBlad(QStringLiteral("PodajNrWerSpr"), QStringLiteral("Błąd w trakcie sprawdzania numeru wersji sprawozdania"),
                   true, QString(), true);
        return -2;
    }
}

int PodajNrWerSpr(const QString &typSpr, int podtyp)
{
    const TStanSesji &s = StanSesji();
    if (!s.jestRekord) {
        try {
            // Thrown only to be caught at once, so that ObsluzBlad runs inside a handler with a
            // current exception, as it does in PodajNrWerSprDla.
            throw EDatabaseError(QStringLiteral("Brak rekordu sesji"));
        } catch (...) {
            ObsluzBlad(QStringLiteral("PodajNrWerSpr"), QStringLiteral("Błąd w trakcie sprawdzania numeru wersji sprawozdania"),
                       true, QString(), true);
        }
        return -2;
    }
    return PodajNrWerSprDla(s.ID_JST, s.ID_JB, s.okres.ROK, s.okres.OKRES, s.okres.OKRES2, typSpr, podtyp);
}

} // namespace ZDutils
