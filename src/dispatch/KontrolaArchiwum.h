#pragma once
// The check of a dispatch archive before it leaves the unit (or when the
// receiving side doubts one): the archive is unpacked into the workstation's
// temporary folder, first without and then with the archive password; its
// units ("J"), report headers ("X") and report plan ("Q") are read and
// described in a log; the stamp typed from a printed report is compared with
// the stamp the archive holds.
//
// An archive is unpacked whole or not at all: every member is read and its
// check sum verified in memory before the first file is written, so a wrong
// password or a damaged member never leaves half an archive to analyse. Every
// failure ends in the failure block of the log with its cause; nothing is
// written to the database.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace db {
class Database;
}

namespace wysylka {

// The installation's JST codes (the session's).
struct JstKontroli {
    QString wk, pk, gk;
};

// One unit of the unit member.
struct JednostkaKontroli {
    QString rok, okres, wk, pk, gk, nazwa, powiat, wojewodztwo;
    int idJb = 0;
};

// One report of the report-header member.
struct SprawozdanieKontroli {
    int idSpraw = 0;
    int idJst = 0;
    int idJb = 0;
    QString rok, okres, typ;
    int podtyp = 0;
    int wersja = 0;
    QDate datSkw;
    QDate dataZak;
    QVariant countB, countO;
    QString stamp, uwagi;
    QString nazwaS;      // the type's short name in the report-type dictionary
    QString nazwaFull;   // with the plan's part (or fund, section, chapter)
};

struct WynikKontroli {
    bool rozpakowane = false;   // the members are in the temporary folder
    bool przeanalizowane = false; // units and reports read without an error
    bool zHaslem = false;       // unpacked with the archive password
    QList<JednostkaKontroli> jednostki;      // ordered by year, period, codes
    QList<SprawozdanieKontroli> sprawozdania; // ordered by year, period, JST, type, version
};

class KontrolaArchiwum {
public:
    // `baza`: the session database (the report-type dictionary; may be null);
    // `folderTemp`: the workstation's temporary folder (emptied by every analysis).
    KontrolaArchiwum(db::Database *baza, JstKontroli jst, QString folderTemp);

    // The log, growing over every analysis.
    const QStringList &log() const { return m_log; }
    void dopisz(const QString &linia) { m_log << linia; }

    // Unpacks and describes the archive (messages to the user through the
    // dialog service). The report window is not shown here.
    WynikKontroli analizuj(const QString &zip);

    // The unit's name in the unit member of the last analysis (empty when missing).
    QString nazwaJednostki(int idJb) const;

    // The stamp check of a report against the typed text: the decoded parts
    // first, then the text itself, letter case included. True: "Znacznik poprawny".
    bool sprawdzZnacznik(const SprawozdanieKontroli &s, const QString &wpisany);

    // The archive's members unpacked into `folder` (with `haslo`, none when
    // empty): all of them or none; false when the archive cannot be read whole
    // (`blad` gets the cause, naming the archive).
    static bool rozpakuj(const QString &zip, const QString &folder, const QString &haslo, QString *blad = nullptr);

    // The member's file name: the base name with its first character (the
    // fifth for names beginning "PRB") replaced by the letter, and ".DBF".
    static QString nazwaCzlonu(const QString &bazowa, const QString &litera);

    // The report description line by type (empty for types without one).
    static QString opisTypu(const QString &typ);

    static const QStringList &blokNiepowodzenia();

private:
    void niepowodzenie(const QString &przyczyna);
    QString plikCzlonu(const QString &bazowa, const QString &litera) const;

    db::Database *m_baza;
    JstKontroli m_jst;
    QString m_temp;
    QStringList m_log;
    QString m_zip;
    WynikKontroli m_wynik;
};

} // namespace wysylka
