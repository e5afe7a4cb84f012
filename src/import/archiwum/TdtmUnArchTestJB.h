#pragma once
// The checks of what an archive put into this workstation's buffer: the
// classification of the revenue, expenditure and Rb-3x rows against the
// dictionaries as valid on the last day of the file's period, and doubled
// rows. Each finding is an import event with the buffered rows concerned as
// its details; a report with findings keeps import mark ZDARZIMP 1 (it is
// loaded, and stays open for editing); a single-row report with doubled rows
// leaves the buffer list.
//
// Doubled rows are counted within one report (IDSPRAW; a partial report has
// a header of its own): two reports of one unit that share a classification
// line are not doubled rows.
//
// Every statement binds its values and is limited to the workstation's
// BUF_ID. The marks and removals of one check run are one transaction (joined
// when the reader has one open). Database failures reach the caller.
#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include "import/bufor/BuforImportu.h"

namespace db {
class Database;
}

namespace import {

// One buffered row an event concerns (the tested row's columns of these
// names; a column the row does not have stays empty).
struct SzczegolZdarzenia {
    QString NazwaJST;
    int ID_JST = 0;
    QString REGON;
    QString ROK;
    QString KWARTAL;
    int idspraw = 0;
    int ILE = 0;
    QString WK, PK, GK, GT, PT, ZWK;
    QString DZIAL, ROZDZIAL, PAR, KOD;
};

// One import event: what was found, for which type, and the rows concerned.
struct ZdarzenieBufora {
    int IdZd = 0;
    QString TypSpr;
    int Podtyp = 0;
    QString Opis;
    QList<SzczegolZdarzenia> Szczegoly;
};

// The events of one check run (the engine's event list; emptied by the reader
// before every run).
class ZdarzeniaBufora {
public:
    // A new event; its number (1, 2, ...).
    int Dodaj(const QString &typSpr, const QString &opis, int podtyp = 0);
    // The row as a detail of the event; with `zPar4` its PAR is PAR followed by PAR4.
    void DopiszSzczegol(const QVariantMap &wiersz, int idZd, bool zPar4);
    void DopiszSzczegoly(const QList<QVariantMap> &wiersze, int idZd, bool zPar4);
    void Wyczysc();

    const QList<ZdarzenieBufora> &Lista() const { return m_lista; }
    bool isEmpty() const { return m_lista.isEmpty(); }

private:
    QList<ZdarzenieBufora> m_lista;
    int m_nastepny = 1;
};

class TdtmUnArchTestJB {
public:
    // `slowniki`: the database of the classification dictionaries; `bufor`: of
    // the buffer tables; `typJst`: the working JST's kind letter (TYPJST).
    TdtmUnArchTestJB(db::Database &slowniki, db::Database &bufor, int bufId, ZdarzeniaBufora &zdarzenia,
                     const QString &typJst);

    // The rows of the type's reports whose chapter sums the import rebuilds
    // (the revenue "D", the expenditure "W"): their paragraphs and chapters in
    // the classification of the period, their doubled lines.
    void SprawdzWierszeRozdzialow(const OpisTypuSprawozdania &typ, const QString &rok, const QString &okres);
    void SprawdzRB3(const OpisTypuSprawozdania &typ, const QString &rok, const QString &okres);
    // `typ`: the declaration serving the file's period.
    void SprawdzPodwojne(const OpisTypuSprawozdania &typ);
    // D or W: every chapter's sum row (STATUS "1") of a report against the
    // rows of that chapter, each amount to the cent. A report whose rows do
    // not add up to its own sums was changed after it was summed: it gets an
    // event with its sum rows and ZDARZIMP 1 (it arrives open, unstamped).
    void SprawdzSumyRozdzialow(const OpisTypuSprawozdania &typ);

    // What the reader that has just written the buffer knows of its revenue
    // and expenditure rows (null: nothing): the checks then do not read them back.
    void UzyjZnanychWierszy(const ZnaneWiersze *znane) { m_znane = znane; }

private:
    // The known rows of a buffer table, null when not known.
    const ZnaneWierszeDW *znane(const QString &tabela) const;
    struct WersjaSlownika {
        QDate dpocz, dkon;
        QString gpw;
    };
    // Paragraph codes (trimmed) failing the test: no version of the code
    // valid on the day whose GPW holds `litera`.
    QSet<QString> BledneParagrafy(const QSet<QString> &kody, const QString &slownik, const QDate &dzien,
                                  const QString &litera);
    // The rows among `wiersze` whose PAR fails that test, in their order.
    QList<QVariantMap> BledneParagrafy(const QList<QVariantMap> &wiersze, const QString &slownik, const QDate &dzien,
                                       const QString &litera);
    // Chapters ("DZIAL|ROZDZIAL", trimmed) failing the chapter test: no
    // version of the section and chapter valid on the day.
    QSet<QString> BledneRozdzialy(const QSet<QString> &kody, const QDate &dzien);
    // One event for the failing rows (none when there are none), the reports marked.
    void Zglos(const QString &typ, const QString &opis, const QList<QVariantMap> &wiersze, bool zPar4);
    void Oznacz(const QList<QVariantMap> &wiersze);
    QList<QVariantMap> Wiersze(const QString &sql);

    db::Database &m_slowniki;
    db::Database &m_bufor;
    int m_bufId;
    ZdarzeniaBufora &m_zdarzenia;
    QString m_typJst;
    const ZnaneWiersze *m_znane = nullptr;
};

// The checks that follow a read of a whole archive. `rok`, `okres`: the
// file's year and period code. The events are added to `zdarzenia`.
// `znane`: what the reader knows of the rows it wrote (null: nothing).
void SprawdzBufor(db::Database &slowniki, db::Database &bufor, int bufId, const QString &rok, const QString &okres,
                  const QString &typJst, ZdarzeniaBufora &zdarzenia, const ZnaneWiersze *znane = nullptr);
// The same after a read of one member of the report type `typ` (a balance
// sheet has none): `typ` is the declaration serving the file's period.
void SprawdzBufor(db::Database &slowniki, db::Database &bufor, int bufId, const OpisTypuSprawozdania &typ,
                  const QString &rok, const QString &okres, const QString &typJst, ZdarzeniaBufora &zdarzenia,
                  const ZnaneWiersze *znane = nullptr);
// The check of the reports' own sums after a read of a whole archive, or of
// one type's member, for the types whose chapter sums the import rebuilds
// (the revenue and expenditure reports); events added to `zdarzenia`.
void SprawdzSumyBufora(db::Database &bufor, int bufId, ZdarzeniaBufora &zdarzenia, const ZnaneWiersze *znane = nullptr);
void SprawdzSumyBufora(db::Database &bufor, int bufId, const OpisTypuSprawozdania &typ, ZdarzeniaBufora &zdarzenia,
                       const ZnaneWiersze *znane = nullptr);

} // namespace import
