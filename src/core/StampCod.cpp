/*
 * Packs a report's year, period, type, version and unit into one short text and takes them apart
 * again. GenerujZnacznik checks its input, draws the leading number, shifts four characters by its
 * digits and puts what they cannot hold into the trailing number. Odczytaj needs those leading
 * digits first, to undo the shifts and the addition; OdczytajZnacznik adds the error dialog. Both
 * directions look types up in the services object, so a type has to be declared there before its
 * stamps are made or read.
 */
#include "core/StampCod.h"

#include "platform/base/Errors.h"
#include "platform/base/Uslugi.h"
#include "platform/ui/DialogService.h"

#include <QRandomGenerator>
#include <cmath>

namespace StampCod {

namespace {

// Period codes in the order of their numbers: p % 10 goes into the digit.
const QString kOkresy = QStringLiteral("0123456789ABCDEFGHIJKL");

// The three parts have 4 * 3 * 8 = 96 combinations, the largest being 3 + 4 * 2 + 12 * 7 = 95, so
// they never spill into the unit id.
constexpr int kMnoznikJednostki = 96;   // room for y / 26 (0..3), p / 10 (0..2), v / 26 (0..7)
constexpr int kMaxWersja = 206;          // v = WERSJA + 1 < 8 * 26

// Rounds down for b > 0: podloga(-90, 96) is -((90 + 95) / 96) = -1, where plain division gives 0.
// This keeps the remainder of a negative unit id in 0..95.
qint64 podloga(qint64 a, qint64 b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int reszta(int a, int b) { return ((a % b) + b) % b; }

// Plain ASCII ranges, because the decoder subtracts u'0' and u'A' from the characters;
// QChar::isDigit would also let through digits of other scripts.
bool jestCyfra(QChar c) { return c >= u'0' && c <= u'9'; }
bool jestLitera(QChar c) { return c >= u'A' && c <= u'Z'; }
int cyfraHex(QChar c)
{
    if (jestCyfra(c))
        return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

void pokazBlad(const QString &znacznik)
{
    ui::dialogs().messageDialog(ui::DialogKind::Error, QStringLiteral("Błąd - nieprawidłowy kod ") + znacznik,
                                ui::Button::Ok);
}

} // namespace

int NumerTypu(const QString &typ)
{
    const int numer = uslugi().daj<NumeryTypow>().numery.value(typ, 0);
    return numer >= 1 && numer <= kMaxNumerTypu ? numer : 0;
}

QString TypZNumeru(int numer)
{
    if (numer < 1 || numer > kMaxNumerTypu)
        return {};
    const auto &numery = uslugi().daj<NumeryTypow>().numery;
    // Should two types share a number, the first one met in the hash's unspecified order is
    // returned.
    for (auto it = numery.cbegin(); it != numery.cend(); ++it)
        if (it.value() == numer)
            return it.key();
    return {};
}

QString GenerujZnacznik(const QString &rok, const QString &okres, const QString &typSpr, double sumaKwot,
                        int idJb, int wersja)
{
    bool ok = false;
    const int y = rok.toInt(&ok);
    if (rok.size() != 2 || !ok || y < 0 || y > 99)
        throw EConvertError(QStringLiteral("Nieprawidłowy rok sprawozdania \"%1\".").arg(rok));
    const int p = okres.size() == 1 ? int(kOkresy.indexOf(okres.at(0))) : -1;
    if (p < 0)
        throw EConvertError(QStringLiteral("Nieprawidłowy okres sprawozdania \"%1\".").arg(okres));
    if (wersja < -1 || wersja > kMaxWersja)
        throw EConvertError(QStringLiteral("Nieprawidłowa wersja sprawozdania %1.").arg(wersja));
    const int t = NumerTypu(typSpr);
    const int v = wersja + 1;

    // Leading number: the amounts rounded to whole złoty, bounded, mixed with a
    // random number.
    const double zaokraglona = std::fabs(std::round(sumaKwot));
    // The fmod comes before the cast because converting a double too large for qint64 is
    // undefined; infinity and NaN count as 0. A sum of 1234567.80 becomes 1234568 and then 34568.
    const qint64 ograniczona = std::isfinite(zaokraglona) ? qint64(std::fmod(zaokraglona, 100000.0)) : 0;
    const qint64 los = QRandomGenerator::global()->bounded(100000);
    const qint64 L = (ograniczona * 7919 + los) % 100000;
    const QString cyfry = QString::number(L).rightJustified(5, u'0');
    const int d1 = cyfry.at(0).unicode() - u'0';
    const int d2 = cyfry.at(1).unicode() - u'0';
    const int d3 = cyfry.at(2).unicode() - u'0';
    const int d4 = cyfry.at(3).unicode() - u'0';

    QString s = cyfry;
    s += QChar(u'A' + (y % 26 + d1) % 26);
    s += QChar(u'0' + (p % 10 + d2) % 10);
    s += QStringLiteral("0123456789ABCDEF").at((t + d3) % 16);
    s += QChar(u'A' + (v % 26 + d4) % 26);
    // Example: year "25", period "A" (p = 10), type 1, version 0 (v = 1), unit 7 and L = 12345
    // give the characters A, 2, 4, F. The extra part is 0 + 4 * 1 + 0 = 4, the number 7 * 96 + 4 +
    // 12345 = 13021, and the stamp 12345A24F13021.
    const qint64 dodatek = y / 26 + 4 * (p / 10) + 12 * (v / 26);
    s += QString::number(qint64(idJb) * kMnoznikJednostki + dodatek + L);
    return s;
}

std::optional<DaneZnacznika> Odczytaj(const QString &znacznik)
{
    const QString &s = znacznik;
    bool dobry = s.size() >= 10;
    for (int i = 0; dobry && i < 5; ++i)
        dobry = jestCyfra(s.at(i));
    dobry = dobry && jestLitera(s.at(5)) && jestCyfra(s.at(6)) && cyfraHex(s.at(7)) >= 0 && jestLitera(s.at(8));
    qint64 N = 0;
    if (dobry) {
        const QString liczba = s.mid(9);
        bool ok = false;
        N = liczba.toLongLong(&ok);
        // toLongLong also accepts a leading plus and surrounding blanks, which a stamp never has.
        // A minus stays allowed, since a negative unit id can make the number negative.
        dobry = ok && !liczba.startsWith(u'+') && !liczba.contains(u' ');
    }
    if (!dobry)
        return std::nullopt;
    const qint64 L = s.left(5).toLongLong();
    const int d1 = s.at(0).unicode() - u'0';
    const int d2 = s.at(1).unicode() - u'0';
    const int d3 = s.at(2).unicode() - u'0';
    const int d4 = s.at(3).unicode() - u'0';
    const qint64 M = N - L;
    const qint64 id = podloga(M, kMnoznikJednostki);
    const int dodatek = int(M - id * kMnoznikJednostki);
    const int y = (dodatek % 4) * 26 + reszta(s.at(5).unicode() - u'A' - d1, 26);
    const int p = ((dodatek / 4) % 3) * 10 + reszta(s.at(6).unicode() - u'0' - d2, 10);
    const int t = reszta(cyfraHex(s.at(7)) - d3, 16);
    const int v = (dodatek / 12) * 26 + reszta(s.at(8).unicode() - u'A' - d4, 26);
    // The split can yield a year up to 3 * 26 + 25 = 103 and a period up to 29, so both need a
    // check. The type stays within 15 and v within 207 by construction, and the id is checked
    // before it is narrowed to int.
    if (y > 99 || p >= kOkresy.size() || id < INT_MIN || id > INT_MAX)
        return std::nullopt;
    DaneZnacznika d;
    d.rok = QString::number(y).rightJustified(2, u'0');
    d.okres = kOkresy.at(p);
    d.numerTypu = t;
    d.typSpr = TypZNumeru(t);
    d.wersja = v - 1;
    d.idJb = int(id);
    return d;
}

bool OdczytajZnacznik(const QString &znacznik, QString &rok, QString &okres, QString &typSpr, int &wersja,
                      int &idJb)
{
    const std::optional<DaneZnacznika> d = Odczytaj(znacznik);
    if (!d) {
        pokazBlad(znacznik);
        return false;
    }
    rok = d->rok;
    okres = d->okres;
    typSpr = d->typSpr;
    wersja = d->wersja;
    idJb = d->idJb;
    return true;
}

} // namespace StampCod
