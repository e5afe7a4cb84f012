#include "dbupgrade/uUpgradeData.h"

#include "core/StanSesji.h"

#include "core/ZDutils/ObslugaBledow.h"
#include "dbupgrade/SqlAktualizacji.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Introspection.h"
#include "platform/ui/BusyCursor.h"

#include <QDate>

namespace uUpgradeData {

bool TabelaIstnieje(db::Database &baza, const QString &nazwa)
{
    if (nazwa.trimmed().isEmpty())
        return false;
    try {
        ui::BusyCursor klepsydra;
        return baza.structure().tableExists(nazwa);
    } catch (...) {
        ZDutils::ObsluzBlad(QStringLiteral("uUpgradeData.TabelaIstnieje"),
                            QStringLiteral("Błąd w trakcie sprawdzania istnienia tabeli ") + nazwa, true, QString(), true);
        return false;
    }
}

bool TabelaIstnieje(const QString &nazwa, QObject *owner)
{
    Q_UNUSED(owner);
    if (nazwa.trimmed().isEmpty())
        return false;
    db::Database *baza = StanSesji().DB_JB;
    if (!baza || !baza->connected()) {
        try {
            throw EDatabaseError(QStringLiteral("Baza danych DB_JB nie jest otwarta."));
        } catch (...) {
            ZDutils::ObsluzBlad(QStringLiteral("uUpgradeData.TabelaIstnieje"),
                                QStringLiteral("Błąd w trakcie sprawdzania istnienia tabeli ") + nazwa, true, QString(), true);
        }
        return false;
    }
    return TabelaIstnieje(*baza, nazwa);
}

namespace {

enum class Zmiana { Brak, Koniec, PoczatekIKoniec };

struct WersjaW2010 {
    bool testObiektu;      // found by the object name and the end date 2009-12-31, not by the version name
    const char *obiekt;
    const char *wersja;
    QDate od, do_;
    Zmiana gdyJest;        // what a present row gets
};

const QDate Koniec2009(2009, 12, 31);
const QDate Od2010(2010, 1, 1);
const QDate Otwarty(2080, 12, 31);

// The versions of the 2010 expenditure report printouts, in the order they are written.
const WersjaW2010 Wersje[] = {
    {true, "frSprW_csv.frf", "frSprW_csv_2009.frf", QDate(2000, 1, 1), Koniec2009, Zmiana::Brak},
    {false, "frSprW_csv.frf", "frSprW_csv.frf", Od2010, Otwarty, Zmiana::PoczatekIKoniec},
    {true, "frSprW_par.frf", "frSprW_par_2009.frf", QDate(2000, 1, 1), Koniec2009, Zmiana::Brak},
    {false, "frSprW_par.frf", "frSprW_par.frf", Od2010, Otwarty, Zmiana::PoczatekIKoniec},
    {false, "frSprW_1.frf", "frSprW_1_2008.frf", QDate(2007, 12, 31), Koniec2009, Zmiana::Koniec},
    {false, "frSprW_1.frf", "frSprW_1_2010.frf", Od2010, Otwarty, Zmiana::Brak},
    {false, "frSprW.frf", "frSprW_2008.frf", QDate(2007, 12, 31), Koniec2009, Zmiana::Koniec},
    {false, "frSprW.frf", "frSprW_2010.frf", Od2010, Otwarty, Zmiana::Brak},
    {false, "jb_frSprW.frf", "jb_frSprW_2008.frf", QDate(2007, 12, 31), Koniec2009, Zmiana::Koniec},
    {false, "jb_frSprW.frf", "jb_frSprW_2010.frf", Od2010, Otwarty, Zmiana::Brak},
    {false, "jb_frSprW_par.frf", "jb_frSprW_par_2009.frf", QDate(2006, 6, 21), Koniec2009, Zmiana::PoczatekIKoniec},
    {false, "jb_frSprW_par.frf", "jb_frSprW_par.frf", Od2010, Otwarty, Zmiana::PoczatekIKoniec},
    {false, "jb_frSprW_R.frf", "jb_frSprW_R_2008.frf", QDate(2007, 12, 31), Koniec2009, Zmiana::PoczatekIKoniec},
    {false, "jb_frSprW_R.frf", "jb_frSprW_R_2010.frf", Od2010, Otwarty, Zmiana::PoczatekIKoniec},
    {false, "jb_frSprW_csv.frf", "jb_frSprW_csv_2009.frf", QDate(2006, 6, 21), Koniec2009, Zmiana::PoczatekIKoniec},
    {false, "jb_frSprW_csv.frf", "jb_frSprW_csv.frf", Od2010, Otwarty, Zmiana::PoczatekIKoniec},
};

} // namespace

bool sObiektyWersje_2010_02_03(db::Database &baza)
{
    bool wynik = true;
    auto blad = [&] {
        ZDutils::ObsluzBlad(QStringLiteral("uUpgradeData.sObiektyWersje_2010_02_03.ExecSqlOW"), QString(), true, QString(), true);
        wynik = false;
    };
    for (const WersjaW2010 &w : Wersje) {
        const QString obiekt = QString::fromLatin1(w.obiekt);
        const QString wersja = QString::fromLatin1(w.wersja);
        const bool brak = w.testObiektu
            ? !aktualizacja::JestWiersz(baza, QStringLiteral("SELECT 1 FROM S_OBIEKTYWERSJE WHERE UPPER(NAZWAOBIEKTU) = ? AND DATADO = ?"),
                                        {obiekt.toUpper(), Koniec2009})
            : !aktualizacja::JestWiersz(baza, QStringLiteral("SELECT 1 FROM S_OBIEKTYWERSJE WHERE UPPER(NAZWAWERSJIOBIEKTU) = ?"),
                                        {wersja.toUpper()});
        try {
            if (brak) {
                aktualizacja::Wykonaj(baza,
                                      QStringLiteral("INSERT INTO S_OBIEKTYWERSJE (NAZWAOBIEKTU, NAZWAWERSJIOBIEKTU, DATAOD, DATADO) "
                                                     "VALUES (?, ?, ?, ?)"),
                                      {obiekt, wersja, w.od, w.do_});
                continue;
            }
            // A present row is written only when its dates differ.
            switch (w.gdyJest) {
            case Zmiana::Brak:
                break;
            case Zmiana::Koniec:
                aktualizacja::Popraw(baza, QStringLiteral("S_OBIEKTYWERSJE"), QStringLiteral("DATADO = ?"),
                                     QStringLiteral("WHERE UPPER(NAZWAWERSJIOBIEKTU) = ? AND (DATADO IS NULL OR DATADO <> ?)"), {w.do_},
                                     {wersja.toUpper(), w.do_});
                break;
            case Zmiana::PoczatekIKoniec:
                aktualizacja::Popraw(baza, QStringLiteral("S_OBIEKTYWERSJE"), QStringLiteral("DATAOD = ?, DATADO = ?"),
                                     QStringLiteral("WHERE UPPER(NAZWAWERSJIOBIEKTU) = ? "
                                                    "AND (DATAOD IS NULL OR DATADO IS NULL OR DATAOD <> ? OR DATADO <> ?)"),
                                     {w.od, w.do_}, {wersja.toUpper(), w.od, w.do_});
                break;
            }
        } catch (...) {
            blad();
        }
    }
    return wynik;
}

} // namespace uUpgradeData
