/*
 * Checks that an amount typed into a balance row has the sign its position allows, and works out a
 * percentage of an amount. SprawdzZnakKwotyBil takes the key from the row, reads the allowed sign
 * from JBBILPOZ, and ends a wrong entry with a message and EAbort. The decision itself, in
 * OstrzezenieZnaku, uses neither the database nor the screen.
 */
#include "reports/statements/balance-positions/ZnakKwoty.h"

#include "core/ZDutils/Komunikat.h"
#include "core/ZDutils/Zaokraglenia.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/Statement.h"

#include <cmath>

namespace ZDutils {

namespace {

int znak(const QList<QVariantList> &w)
{
    // No row and an empty column both mean that any sign may be entered. Other values are reduced
    // to their sign: 5 gives 1, -3 gives -1.
    if (w.isEmpty() || w.first().value(0).isNull())
        return 0;
    const int z = w.first().value(0).toInt();
    return z > 0 ? 1 : z < 0 ? -1 : 0;
}

void sprawdz(int dopuszczalny, db::DataSet &wiersz, const QString &pole, const QString &napis)
{
    const db::Field &f = wiersz.fieldByName(pole);
    const double kwota = f.isNull() ? 0.0 : f.asFloat();
    const QString ostrzezenie = OstrzezenieZnaku(dopuszczalny, kwota, napis);
    if (ostrzezenie.isNull())
        return;
    // Without a caption the edit is still ended, only nothing is shown.
    if (!napis.isEmpty())
        KomunikatX(ostrzezenie, KomunikatFlaga::Ostrzezenie | KomunikatFlaga::Ok);
    throw EAbort(ostrzezenie);
}

} // namespace

int DopuszczalnyZnakBilansu(db::Database &baza, int idBilPoz, int idJst, const QString &rok, const QString &okres)
{
    return znak(db::selectRows(baza,
                               QStringLiteral("SELECT DOPUSZCZAZNAK FROM JBBILPOZ WHERE ID_BILPOZ = ? AND ID_JST = ? "
                                              "AND ROK = ? AND OKRES = ?"),
                               {idBilPoz, idJst, rok, okres}));
}

QString OstrzezenieZnaku(int dopuszczalny, double kwota, const QString &napis)
{
    // Decided on the amount rounded to the cent.
    const qint64 grosze = std::llround(kwota * 100.0);
    // With 1 allowed, -0.004 rounds to 0 grosze and passes, while -0.01 is -1 grosz and gets the
    // warning.
    if (dopuszczalny > 0 && grosze < 0)
        return QStringLiteral("Kwota wprowadzona w polu \"%1\" powinna być dodatnia.").arg(napis);
    if (dopuszczalny < 0 && grosze > 0)
        return QStringLiteral("Kwota wprowadzona w polu \"%1\" powinna być ujemna.").arg(napis);
    return {};
}

void SprawdzZnakKwotyBil(bool sprawdzaj, db::DataSet &wiersz, const QString &pole, const QString &napis, db::Database &baza)
{
    if (!sprawdzaj)
        return;
    const auto f = [&wiersz](const char *n) -> const db::Field & { return wiersz.fieldByName(QString::fromLatin1(n)); };
    sprawdz(DopuszczalnyZnakBilansu(baza, f("ID_BILPOZ").asInteger(), f("ID_JST").asInteger(), f("ROK").asString(),
                                    f("KWARTAL").asString()),
            wiersz, pole, napis);
}

double ProcentKwoty(bool zaokraglaj, double procent, double kwota)
{
    // The cents are taken from the value already rounded to four decimals: 33% of 10.01 is 3.3033,
    // then 3.30.
    const double wynik = RoundX(4, kwota * procent / 100.0);
    return zaokraglaj ? RoundXPL(2, wynik) : wynik;
}

} // namespace ZDutils
