#pragma once
// Fixture of the liabilities family: the report-session fixture (a pre-built
// database, unit 100 of JST 1, the fourth quarter of 2019, scripted dialogs
// and modal windows) with the family registered for the session's types "Z"
// and "N", helpers that store liabilities reports, their rows, units of a
// period and group members as the program would have stored them, and a data
// module of the family on the fixture's context for the tests of the module
// alone.
#include "../BazaRodzinyDlugu.h"
#include "reports/framework/formularz/komorki/FormularzKomorek.h"
#include "reports/debt/liabilities/dmSprawJB_ZN.h"

#include <QVariantMap>
#include <memory>

class BazaZobowiazan : public BazaRodzinyDlugu<TdtmSprawJB_ZN> {
protected:
    BazaZobowiazan() : BazaRodzinyDlugu(QStringLiteral("ZN")) {}
    void SetUp() override;
    void TearDown() override;

    // A header of a report of unit `idJb` in period `okres` of year `rok`,
    // version `wersja`; `biezaca` makes it the unit's current version in the
    // registry. Its IDSPRAW.
    int raport(int idJb, int wersja, bool biezaca = true, const QString &typ = QStringLiteral("Z"),
               const QString &okres = QStringLiteral("4"), const QString &rok = QStringLiteral("19"),
               const QDate &zatwierdzona = {});
    // A row of a report table of version `idSpraw` with the given values.
    void wiersz(const QString &tabela, int idSpraw, int idJb, const QVariantMap &wartosci,
                const QString &okres = QStringLiteral("4"), const QString &rok = QStringLiteral("19"));
    // A unit's row of a period (JBOBS).
    void jednostka(int idJb, const QString &nazwa, const QString &regon, const QString &okres = QStringLiteral("4"),
                   const QString &rok = QStringLiteral("19"), const QString &typJb = QStringLiteral("B"));
    // A member of group `grupa` in a period (JBGRUPS).
    void czlonek(int grupa, int idJb, const QString &okres = QStringLiteral("4"), const QString &rok = QStringLiteral("19"));
    // The session period of the context (the last day from the code).
    void okres(const QString &rok, const QString &kod);

    // The shipped templates, their versions looked up in the fixture's
    // database as the session would, and the print module of the session
    // (undone by TearDown).
    void szablony();
    // The file a template object resolves to for the period's last day.
    QString plikSzablonu(const QString &obiekt, const QString &rok, const QString &okres);

    // Typing into a cell of a form (its page shown) and leaving it.
    static void wpisz(TFrmKomorkiJB &f, const char *pole, const QString &tekst);
    // A key pressed in a cell (its page shown); the page shown afterwards.
    static QWidget *klawisz(TFrmKomorkiJB &f, const char *pole, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier);

    std::unique_ptr<TdtmSprawJB_ZN> modul;

private:
    bool m_szablony = false;
};
