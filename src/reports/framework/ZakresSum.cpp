/*
 * Holds amounts to the range of their field and words the refusal of a total that does not fit.
 * The range lives in the field itself: Ogranicz sets it, BezZakresu lifts it for a scope and
 * Miesci tests against it. Both short refusals go through OdmowaSumy, whose empty answer means the
 * amount fits and makes Powiadomienia forget what it last told.
 */
#include "reports/framework/ZakresSum.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

namespace ZakresSum {

void Ogranicz(db::DataSet &dane, const QStringList &pola, double granica)
{
    for (const QString &n : pola) {
        db::Field &f = dane.fieldByName(n);
        f.setMinValue(-granica);
        f.setMaxValue(granica);
    }
}

BezZakresu::BezZakresu(db::DataSet &dane, bool tylkoKolumny)
{
    // With tylkoKolumny the maximum alone decides: a limit of 10 000 000 000 000 is lifted, one of
    // 100 000 000 000 stays, and so does a range with no maximum.
    for (const auto &f : dane.fieldList())
        if ((f->minValue().isValid() || f->maxValue().isValid())
            && (!tylkoKolumny || f->maxValue().toDouble() >= GranicaKolumny)) {
            m_granice.push_back({f.get(), f->minValue(), f->maxValue()});
            f->setMinValue({});
            f->setMaxValue({});
        }
}

// The saved field pointers are not owned, so the dataset must keep its fields until this scope
// ends.
BezZakresu::~BezZakresu()
{
    for (const Granice &g : m_granice) {
        g.pole->setMinValue(g.min);
        g.pole->setMaxValue(g.max);
    }
}

bool Miesci(const db::Field &pole, double kwota)
{
    // Both limits are inclusive, and a missing one does not restrict.
    return (!pole.minValue().isValid() || kwota >= pole.minValue().toDouble())
        && (!pole.maxValue().isValid() || kwota <= pole.maxValue().toDouble());
}

QString OdmowaSumy(const db::Field &pole, double kwota, const QString &miejsce)
{
    if (Miesci(pole, kwota))
        return {};
    const auto jakoKwota = [](double x) { return db::formatFloat(QStringLiteral("### ### ### ### ### ##0.00"), x); };
    // A side without a limit is left blank in the message.
    const QString od = pole.minValue().isValid() ? jakoKwota(pole.minValue().toDouble()) : QString();
    const QString do_ = pole.maxValue().isValid() ? jakoKwota(pole.maxValue().toDouble()) : QString();
    return QStringLiteral("Suma %1 wynosi %2 i wychodzi poza zakres od %3 do %4.\r\n"
                          "Sumy sprawozdania nie zostały przeliczone: zostaną przeliczone, gdy kwoty wrócą do zakresu.")
        .arg(miejsce, jakoKwota(kwota), od, do_);
}

QString Odmowa(const db::Field &pole, double kwota, const QString &wiersz)
{
    return OdmowaSumy(pole, kwota, QStringLiteral("w wierszu %1, w kolumnie \"%2\",").arg(wiersz, pole.displayLabel()));
}

QString OdmowaPola(const db::Field &pole, double kwota)
{
    return OdmowaSumy(pole, kwota, QStringLiteral("w polu \"%1\"").arg(pole.displayLabel()));
}

// The whole text is compared, so a changed amount counts as a new refusal and is told again.
bool Powiadomienia::DoPowiedzenia(const QString &odmowa)
{
    if (odmowa.isEmpty() || odmowa == m_ostatnia) {
        if (odmowa.isEmpty())
            m_ostatnia.clear();
        return false;
    }
    m_ostatnia = odmowa;
    return true;
}

} // namespace ZakresSum
