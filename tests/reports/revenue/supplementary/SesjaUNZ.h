#pragma once
// Fixture of the Rb-UN and Rb-UZ tests: the report-session fixture (a
// pre-built database with the shipped dictionary, unit 100 of JST 1, the
// fourth quarter of 2019) with the family registered as the program
// registers it, its module made on the fixture's context, the shipped print
// templates and their versions looked up in the fixture's database.
#include "../../framework/sesja/SesjaTestowa.h"
#include "reports/revenue/supplementary/InpUNZ.h"
#include "reports/revenue/supplementary/dmSprawJB_UNZ.h"

#include <memory>

class SesjaUNZ : public SesjaTestowa {
protected:
    void SetUp() override;
    void TearDown() override;

    // A session on the unit's report of the type; `nowe`: it has none yet and is begun.
    TdtmSprawJB_UNZ *otworzUNZ(const QString &typ, bool nowe = true);
    void zamknijUNZ(const QString &typ) { zamknij(typ); }
    // The form of the open session, shown.
    std::unique_ptr<TfrmUNZ> pokaz();

    // The current header record's field of the module.
    QVariant pole(const char *nazwa) const;
    int idSpraw() const { return pole("IDSPRAW").toInt(); }
    // A row of a table by its position's code.
    static bool naPozycji(db::DataSet &t, const QString &kod);
    static double kwota(db::DataSet &t, const QString &kod, const char *pole = "KWOTA1");
    // Types amounts into a position's row and posts it, as the grid does.
    static void wpisz(db::DataSet &t, const QString &kod, const QList<std::pair<const char *, double>> &kwoty);
    // The amount stored for a position of a version.
    double zapisane(const QString &typ, int id, const QString &kod, const char *pole = "KWOTA1");

    // Moves the session to the year 2012 (before the forms of 2013).
    void okres2012() { czwartyKwartal(QStringLiteral("12")); }
    // A unit's version with its rows (code, KWOTA1 .. KWOTA7), registered as the
    // current one when `biezaca`. Its IDSPRAW.
    int raportJednostki(const QString &typ, int idJb, int wersja, bool biezaca,
                        const QList<std::pair<QString, QList<double>>> &kwoty);
    QVariant data(const QDate &d) const { return serwer() ? QVariant(d) : QVariant(d.toString(Qt::ISODate)); }
};
