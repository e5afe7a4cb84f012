/*
 * Translates period codes into names, dates and month selectors. One static table, searched by
 * znajdz, serves the names and the dates, while the conversions between months and quarters are
 * plain arithmetic on the character codes and never consult it. No state changes between calls.
 */
#include "core/uOkresy.h"

namespace uOkresy {

namespace {

struct Okres {
    QChar kod;
    const char *nazwa;   // UTF-8
    int miesiacPoczatku;
    int miesiacKonca;
};

// The period table: quarters first, then the months.
const Okres &brak()
{
    static const Okres b{QChar(), "", 0, 0};
    return b;
}

// The result points into a static table, so it stays valid and the caller does not free it. Null
// means an empty or unknown code, which each caller must test.
const Okres *znajdz(const QString &kod)
{
    static const Okres okresy[] = {
        {QLatin1Char('1'), "I kwartał", 1, 3},     {QLatin1Char('2'), "II kwartał", 4, 6},
        {QLatin1Char('3'), "III kwartał", 7, 9},   {QLatin1Char('4'), "IV kwartał", 10, 12},
        {QLatin1Char('A'), "Styczeń", 1, 1},       {QLatin1Char('B'), "Luty", 2, 2},
        {QLatin1Char('C'), "Marzec", 3, 3},        {QLatin1Char('D'), "Kwiecień", 4, 4},
        {QLatin1Char('E'), "Maj", 5, 5},           {QLatin1Char('F'), "Czerwiec", 6, 6},
        {QLatin1Char('G'), "Lipiec", 7, 7},        {QLatin1Char('H'), "Sierpień", 8, 8},
        {QLatin1Char('I'), "Wrzesień", 9, 9},      {QLatin1Char('J'), "Październik", 10, 10},
        {QLatin1Char('K'), "Listopad", 11, 11},    {QLatin1Char('L'), "Grudzień", 12, 12},
    };
    if (kod.isEmpty())
        return nullptr;
    for (const Okres &o : okresy)
        if (o.kod == kod.front())
            return &o;
    return nullptr;
}

// 2000 + YY; 0 when the year text is not a number.
int pelnyRok(const QString &rok)
{
    // Without this test an empty text would parse as the year 20.
    if (rok.isEmpty())
        return 0;
    bool ok = false;
    const int r = (QStringLiteral("20") + rok).toInt(&ok);
    return ok && r > 0 ? r : 0;
}

} // namespace

QString NazwaOkresu(const QString &kod)
{
    const Okres *o = znajdz(kod);
    // An unknown code falls back to the row of brak(), whose empty name gives an empty text.
    return QString::fromUtf8((o ? *o : brak()).nazwa);
}

int MiesiacKoncaOkresu(const QString &kod)
{
    const Okres *o = znajdz(kod);
    return o ? o->miesiacKonca : 0;
}

QDate PoczatekOkresu(const QString &rok, const QString &kod)
{
    const Okres *o = znajdz(kod);
    const int r = pelnyRok(rok);
    if (!o || r == 0)
        return {};
    return QDate(r, o->miesiacPoczatku, 1);
}

QDate KoniecOkresu(const QString &rok, const QString &kod)
{
    const Okres *o = znajdz(kod);
    const int r = pelnyRok(rok);
    if (!o || r == 0)
        return {};
    // The first of the month is formed only to learn the month's length: "08" with "B" gives 1
    // February 2008, 29 days, hence 29 February 2008.
    const QDate pierwszy(r, o->miesiacKonca, 1);
    return pierwszy.isValid() ? QDate(r, o->miesiacKonca, pierwszy.daysInMonth()) : QDate();
}

QDate DzienPoKoncuOkresu(const QString &rok, const QString &kod)
{
    const QDate k = KoniecOkresu(rok, kod);
    // The day carries into the next year: "08" with "4" ends on 31 December 2008 and gives 1
    // January 2009.
    return k.isValid() ? k.addDays(1) : QDate();
}

QString MiesiacZKwartalu(const QString &kod, int okres2)
{
    if (kod.isEmpty())
        return kod;
    const QChar k = kod.front();
    if (k < QLatin1Char('1') || k > QLatin1Char('4'))
        return kod;
    // Set in each case that goes on; the default leaves the method, so it is never read unset.
    int przesuniecie;
    switch (okres2) {
    case -200: przesuniecie = 0; break;
    case -100: przesuniecie = 1; break;
    case -50: przesuniecie = 2; break;
    default: return kod;
    }
    const int kwartal = k.unicode() - '1';
    // Three letters per quarter: "2" with -100 gives 'A' + 1 * 3 + 1, which is "E", May.
    return QString(QChar('A' + kwartal * 3 + przesuniecie));
}

bool KwartalZMiesiaca(const QString &kod, QString &kwartal, int &okres2)
{
    if (kod.isEmpty())
        return false;
    // Read before kwartal is written, so the caller may pass the same string as kod and kwartal.
    const QChar k = kod.front();
    kwartal = kod;
    okres2 = 0;
    if (k >= QLatin1Char('A') && k <= QLatin1Char('L')) {
        // For "F" m is 5: 5 / 3 = 1 gives quarter "2", and 5 % 3 = 2 gives the selector -50.
        const int m = k.unicode() - 'A';   // 0..11
        kwartal = QString(QChar('1' + m / 3));
        static const int wybory[] = {-200, -100, -50};
        okres2 = wybory[m % 3];
    }
    return true;
}

// Both arguments are ignored; a period stored by its own code needs no selector.
int PodajOkres2(const QString &, int)
{
    return 0;
}

} // namespace uOkresy
