#pragma once
// Fixture of the non-expiring expenditure report: the report-session fixture
// (a pre-built database, unit 100 of JST 1, the fourth quarter of 2019, a
// scripted dialog service, modal windows answered by `okno`) with the NWS
// family registered as the program registers it on the fixture's context,
// the shipped print templates and the print module, a budget classification
// of the test's own, and helpers that store NWS reports of any unit.
#include "../../framework/sesja/SesjaTestowa.h"
#include "reports/revenue/non-expiring/InpNWSJB.h"
#include "reports/revenue/non-expiring/dmSprawJB_NWS.h"

#include <QDate>
#include <memory>

class SesjaNWS : public SesjaTestowa {
protected:
    void SetUp() override;
    void TearDown() override;

    static constexpr int kGrupa = 90001;

    // A header of the NWS report of unit `idJb` in the fixture's period, the
    // current version when `biezaca`, approved on `zatwierdzona`. Its IDSPRAW.
    int raport(int idJb, int wersja, bool biezaca = true, const QDate &zatwierdzona = {});
    // A stored row (in BUF_JBNWS with `bufId` > 0).
    void wiersz(int idSpraw, int idJb, const char *rozdzial, const char *par, const char *par4, double r1, double r4,
                const QVariant &uwagi = {}, int bufId = 0);
    // A stored remarks record of a version (in BUF_JBUWAGI with `bufId` > 0).
    void uwagi(int idSpraw, const QString &tekst, int bufId = 0);
    // A member of the group kGrupa in a period of 2019.
    void czlonek(int idJb, const char *okres = "4");

    // A session on the unit's NWS report (begun when `nowe`), and its form shown.
    TdtmSprawJB_NWS *otworzNWS(bool nowe = false);
    std::unique_ptr<TfrmInpNWSJB> pokaz(bool edytowalny = true);
    void zamknijNWS() { zamknij(QStringLiteral("NWS")); }

    // Types a row into the form's table as the grid posts it (the row check runs).
    static void wpisz(db::MemTable &t, const char *rozdzial, const char *par, const char *par4, double r1, double r4);
    // Frees the module the sessions keep (the family never releases it).
    static void zwolnijModul();
    // Values of one field over the rows of a data set, in its order.
    static QStringList kolumna(const db::DataSet &ds, const char *pole);

    QVariant data(const QDate &d) const;
    // pdftotext is there (else the printout tests are skipped).
    static bool jestPdftotext();
    // A printout written to PDF and read back with pdftotext -layout.
    static QString tekstPdf(const QString &pdf);

private:
    int m_id = 7000;
};
