#pragma once
// The JST finance office's summary of its units' financial statements of the
// session period (unit balance sheet "BILJ", profit and loss account "ZS",
// changes in the unit's fund "FJ"): one pass re-verifies every delivered
// statement that has data, then the list shows, per statement type, the units
// whose statement is missing (WERSJA -1) or has findings, with their counts.
// Group units are never verified or listed. Only current reports count (their
// IDSPRAW in JBSPRAWAKT).
#include "core/OkresSprawozdawczy.h"
#include "platform/db/MemTable.h"
#include "platform/print/ZbiorDanych.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

namespace db {
class Database;
} // namespace db

// One statement the pass goes through.
struct SprawozdanieDoWeryfikacji {
    int IDSPRAW = 0;
    QString TYPSPR;
    QString TYPJST;
    int ID_JST = 0;
    int ID_JB = 0;
};

// What the pass reports to and asks of the progress window.
struct PostepWeryfikacji {
    std::function<void(const QString &)> komentarz;
    std::function<void(int)> ustawMax;
    // The abort panel and the bars shown.
    std::function<void()> pokazPaski;
    // Steps the main bar; false once the user chose to stop.
    std::function<bool()> krok;
    std::function<bool()> przerwano;
    // The verification module's steps within one statement (TDataModule1JB::UstawPostep).
    std::function<void(int zrobione, int wszystkie)> krokSilnika;
};

class TdmWeryfikacjaBilansowZestaw {
public:
    // Verifies one statement. False: the run failed (`blad` tells why) and the
    // pass ends. Findings are no failure.
    using Weryfikator = std::function<bool(const SprawozdanieDoWeryfikacji &, QString &blad)>;

    TdmWeryfikacjaBilansowZestaw(db::Database &baza, const OkresSprawozdawczy &okres, int idJst, QString plikSkryptu);
    ~TdmWeryfikacjaBilansowZestaw();
    TdmWeryfikacjaBilansowZestaw(const TdmWeryfikacjaBilansowZestaw &) = delete;
    TdmWeryfikacjaBilansowZestaw &operator=(const TdmWeryfikacjaBilansowZestaw &) = delete;

    // The statement types of the summary, in the order of its tabs, as
    // their families declare them (OpisTypuSprawozdania::zestawienieWeryfikacji).
    static QStringList Typy();

    // The verification pass. False when the user stopped it, a list could not
    // be read or a verification failed (reported here). Statements whose rows
    // hold no amount are not verified and keep their findings and counts.
    bool ProcesWeryfikacji(const PostepWeryfikacji &postep, const Weryfikator &weryfikuj);
    // The verification module's run of one statement (it must exist).
    Weryfikator WeryfikatorModulu() const;

    // Reads the shown list (false on a failure, reported). Its rows: NAZWA,
    // REGON, REGON_2, ID_JB, ID_JST, TYP_JB, NAZWAS, COUNTB, COUNTI, COUNTO,
    // IDSPRAW, TYPSPR, TYPJST, WERSJA, DATAZAK and the computed STAN and
    // REGONpelny; only the rows of the filter's type are visible.
    bool OtworzWynik();
    db::MemTable &Wynik() { return *m_wynik; }
    // Shows the rows of one of the Typy(), the first of them
    // current; false on a failure (reported).
    bool UstawFiltr(const QString &typ);
    const QString &Filtr() const { return m_filtr; }
    // The print data of the filter's type: the shown list's rows (without
    // the computed columns), each joined with every finding of its report
    // (every column of JBBLEDY; one row with empty findings for a report
    // without any), ordered by unit name.
    druk::ZbiorDanych DaneWydruku() const;

    // The statement's rows hold some amount other than 0 (to the cent).
    bool MaDane(const SprawozdanieDoWeryfikacji &s);

    // "Brak" for a statement never delivered, "Zatwierdzone" for one approved
    // (DATAZAK after 1999-01-01), else "Otwarte".
    static QString Stan(int wersja, const QDate &dataZak);

    const QDate &DataKon() const { return m_dataKon; }
    const OkresSprawozdawczy &Okres() const { return m_okres; }
    const QString &PlikSkryptu() const { return m_plikSkryptu; }

private:
    QString zapytanie(bool wynik, bool zBledami = false) const;
    QVariantList parametry() const;

    db::Database &m_baza;
    OkresSprawozdawczy m_okres;
    int m_idJst;
    QString m_plikSkryptu;
    QDate m_dataKon;
    QString m_filtr;   // the first tab's type until one is chosen
    std::unique_ptr<db::MemTable> m_wynik;
};
