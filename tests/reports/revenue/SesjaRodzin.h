#pragma once
// Fixture of the one-row report families (Rb-PDP, the lost-income request,
// Rb-ST): the report-session fixture (a pre-built database, unit 100 of JST 1,
// the fourth quarter of 2019, a scripted dialog service, modal windows
// answered by `okno`) with the real families "PU" and "RbST" registered on
// the fixture's session, and the helpers that make reports of other units,
// groups and revenue reports.
#include "../framework/sesja/SesjaTestowa.h"

#include <QDate>
#include <QLineEdit>
#include <QString>

class TFrmInpJB;
class TFrmInpJednegoWiersza;

class SesjaRodzin : public SesjaTestowa {
protected:
    void SetUp() override;
    void TearDown() override;

    static constexpr int kGrupa = 90001;

    // The fixture's unit becomes the unit group kGrupa (its JBOBS row with TYP_JB "G").
    void grupaJakoJednostka();
    // A member of a group in the fixture's period.
    void czlonek(int idGrupy, int idJb);
    // A version of the report `typ` of unit `idJb` in the fixture's period,
    // the current one when `biezaca`; approved on `zatwierdzona`. Its IDSPRAW.
    int raport(const QString &typ, int idJb, int wersja, bool biezaca, const QDate &zatwierdzona = {});
    // A row of the report's table (JBP2, JBU2, JBRBST) with the amounts given.
    void wiersz(const QString &tabela, int idSpraw, int idJb, const QVariantMap &kwoty);
    // A row of a revenue report (JBD2).
    void wierszD(int idSpraw, const char *rozdzial, const char *par, const QVariantMap &kwoty,
                 const QString &status = QStringLiteral("0"));

    // The current header record's field in the session's module.
    QVariant naglowek(const char *nazwa) const;

    // Moves the fixture's session to another period (the unit's JBOBS row with it).
    void okres(const QString &rok, const QString &kodOkresu);

    QVariant data(const QDate &d) { return serwer() ? QVariant(d) : QVariant(d.toString(Qt::ISODate)); }

    // The form's printout, the addressee chosen, laid out as the preview
    // shows it, written to PDF and read back with pdftotext (-layout); empty
    // when nothing was shown. `szablon` gets the template file loaded.
    QString wydruk(TFrmInpJednegoWiersza &f, int wariant, QString *szablon = nullptr);
    // pdftotext is there (else the printout tests are skipped).
    static bool jestPdftotext();
    // Typing into a form's field and leaving it.
    static void wpiszDoPola(QLineEdit &e, const QString &tekst)
    {
        e.setText(tekst);
        Q_EMIT e.textEdited(tekst);
        Q_EMIT e.editingFinished();
    }

private:
    int m_id = 5000;
};
