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

BezZakresu::BezZakresu(db::DataSet &dane)
{
    for (const auto &f : dane.fieldList())
        if (f->minValue().isValid() || f->maxValue().isValid()) {
            m_granice.push_back({f.get(), f->minValue(), f->maxValue()});
            f->setMinValue({});
            f->setMaxValue({});
        }
}

BezZakresu::~BezZakresu()
{
    for (const Granice &g : m_granice) {
        g.pole->setMinValue(g.min);
        g.pole->setMaxValue(g.max);
    }
}

bool Miesci(const db::Field &pole, double kwota)
{
    return (!pole.minValue().isValid() || kwota >= pole.minValue().toDouble())
        && (!pole.maxValue().isValid() || kwota <= pole.maxValue().toDouble());
}

QString Odmowa(const db::Field &pole, double kwota, const QString &wiersz)
{
    if (Miesci(pole, kwota))
        return {};
    const auto jakoKwota = [](double x) { return db::formatFloat(QStringLiteral("### ### ### ### ### ##0.00"), x); };
    const QString od = pole.minValue().isValid() ? jakoKwota(pole.minValue().toDouble()) : QString();
    const QString do_ = pole.maxValue().isValid() ? jakoKwota(pole.maxValue().toDouble()) : QString();
    return QStringLiteral("Suma w wierszu %1, w kolumnie \"%2\", wynosi %3 i wychodzi poza zakres od %4 do %5.\r\n"
                          "Sumy sprawozdania nie zostały przeliczone: zostaną przeliczone, gdy kwoty wrócą do zakresu.")
        .arg(wiersz, pole.displayLabel(), jakoKwota(kwota), od, do_);
}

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
