#pragma once
// While one lives, the printouts take their template versions from
// S_OBIEKTYWERSJE of `baza` as the session looks them up: the version in
// force on the day asked for, without a day on the period's last one; an
// object without a version row keeps its own file.
#include "core/uOkresy.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "support/TestDb.h"

#include <QDate>

class WersjeWydrukowZBazy {
public:
    explicit WersjeWydrukowZBazy(db::Database &baza)
    {
        SzablonyWydrukow::UstawWyszukiwanieWersji([&baza](const QString &obiekt, const QString &rok, const QString &okres, const QDate &d) {
            const QDate dzien = d.isValid() ? d : uOkresy::KoniecOkresu(rok, okres);
            const auto w = testing_support::wiersze(baza, QStringLiteral("SELECT NAZWAWERSJIOBIEKTU FROM S_OBIEKTYWERSJE WHERE "
                                                                         "NAZWAOBIEKTU = ? AND DATAOD <= ? AND DATADO >= ?"),
                                                    {obiekt, dzien, dzien});
            return w.isEmpty() ? obiekt : w.first().value(0).toString().trimmed();
        });
    }
    ~WersjeWydrukowZBazy() { SzablonyWydrukow::UstawWyszukiwanieWersji(nullptr); }
    WersjeWydrukowZBazy(const WersjeWydrukowZBazy &) = delete;
    WersjeWydrukowZBazy &operator=(const WersjeWydrukowZBazy &) = delete;
};
