/*
 * Loads a period's positions from a parameterised query into a memory table, copies one table into
 * another row by row, and rounds amounts to whole units or to thousands.
 */
#include "reports/statements/balance-positions/uPozycjeOkresu.h"

#include "platform/db/Field.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"

#include <cmath>

namespace uPozycjeOkresu {

void WczytajPozycjeOkresu(db::Query &zapytanie, db::MemTable &pamiec, const QString &rok, bool tylkoObowiazujace, int idJst,
                          const QString &okres, const QDate &poczatek, const QDate &koniec)
{
    if (!pamiec.active())
        pamiec.open();
    pamiec.emptyTable();
    zapytanie.close();
    zapytanie.params().setParamValue(QStringLiteral("Rok"), rok);
    zapytanie.params().setParamValue(QStringLiteral("Okres"), okres);
    zapytanie.params().setParamValue(QStringLiteral("Okres2"), 0);
    zapytanie.params().setParamValue(QStringLiteral("idjst"), idJst);
    zapytanie.open();
    for (zapytanie.first(); !zapytanie.eof(); zapytanie.next()) {
        // A row missing either date, or with its dates reversed, is skipped as well. For a period
        // from 1 January to 31 December, a position valid from 1 February is left out.
        if (tylkoObowiazujace) {
            const db::Field *od = zapytanie.findField(QStringLiteral("DPOCZ"));
            const db::Field *do_ = zapytanie.findField(QStringLiteral("DKON"));
            const QDate dpocz = od ? od->value().toDate() : QDate(), dkon = do_ ? do_->value().toDate() : QDate();
            if (!dpocz.isValid() || !dkon.isValid() || dpocz > poczatek || dkon < koniec || dkon < dpocz)
                continue;
        }
        pamiec.append();
        for (int i = 0; i < pamiec.fieldCount(); ++i) {
            db::Field &f = pamiec.fields(i);
            if (f.isCalculated())
                continue;
            if (const db::Field *z = zapytanie.findField(f.fieldName()))
                f.setValue(z->value());
        }
        pamiec.post();
    }
    pamiec.first();
}

void KopiujDoTabeli(db::DataSet &pamiec, db::DataSet &tabela)
{
    for (pamiec.first(); !pamiec.eof(); pamiec.next()) {
        tabela.append();
        // The copy goes by index, so both tables need the same field order; the shorter field list
        // ends it.
        for (int i = 0; i < tabela.fieldCount() && i < pamiec.fieldCount(); ++i)
            tabela.fields(i).setValue(pamiec.fields(i).value());
        tabela.post();
    }
}

qint32 ZaokraglijPolowkiOdZera(double x)
{
    return qint32(std::round(x));   // std::round takes halves away from zero
}

qint32 ZaokraglijDoTysiecy(double x)
{
    // The two roundings can lift a value over the half: 1499.5 becomes 1500, then 1.5 gives 2,
    // while dividing first would give 1.4995 and so 1.
    return ZaokraglijPolowkiOdZera(double(ZaokraglijPolowkiOdZera(x)) / 1000.0);
}

} // namespace uPozycjeOkresu
