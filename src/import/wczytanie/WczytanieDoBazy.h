#pragma once
// Loading the reports of the workstation's import buffer into the database:
// one report, the selected ones or all of them, each as a new version, a
// correction, an overwritten open version or a filled placeholder.
//
// One report's version choice and copy are atomic: they run inside a
// savepoint, and a refusal, a No, a wrong password or a failure anywhere
// rolls back to it and leaves the database as it was for that report; a
// failure is told in the load's result (and, for a single report, in an
// error message) and a bulk load goes on with the next report. Two
// workstations that choose the same new version number at once meet the
// unique key of the headers: the later one's report is chosen and copied
// again from its savepoint (its answers already given are not asked twice).
//
// The reports of a bulk load are committed in groups, one transaction for up
// to `RaportowWGrupie` reports or `CzasGrupyMs` milliseconds, and at the
// end and on a cancel. No question is put to the user while the group's
// transaction is open: a report that needs an answer goes back to its
// savepoint, the group before it is committed, the question is asked with
// no transaction open and the report is chosen again with the answer. The
// questions of the reports after it are then gathered the same way, in
// their order, before any of them is written (their version choices tried in
// a transaction rolled back before each question): the group that follows
// writes them with their answers, so that a county's reports that each ask
// for the password are still written a group to a transaction. A report whose
// key an earlier gathered report shares, or that is refused with a message,
// ends the gathering: its questions wait for the reports before it. A
// report counts as loaded once its group is committed; a group whose commit
// fails is rolled back and each of its reports counted refused with the
// reason. A load started inside a caller's transaction joins it (savepoints
// per report, the commit left to the caller, questions asked in place).
//
// A report is refused, with an event in the result, when its unit is not
// matched with a unit of this database (ID_JB not above 0, or a unit the
// database does not have, or one outside the matching when the caller gives
// it): it is never written under the sender's identifier.
//
// Every question goes through the dialog service; the re-entry of the
// password goes through `SprawdzHaslo` (the current user's check by default).
// A user without a password is asked nothing: the check then sends no
// report back to its savepoint and commits no group before it.
#include "import/wczytanie/KopiaSprawozdania.h"
#include "platform/ui/DialogService.h"

#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

namespace db {
class Database;
}

namespace import {

// What the progress window shows before each report of a bulk load.
struct PostepWczytania {
    QString jednostka;      // the unit's name (or its identifier)
    QString sprawozdanie;   // the report's type and version
    int numer = 0;          // 1-based number of the report
    int liczba = 0;         // reports in the load
    // False while a group's transaction is open: the window then only shows
    // the progress and asks nothing ("Czy przerwać?" waits for the next
    // group), so that no lock is held while a person reads a question.
    bool mozePytac = true;
};

// The result of a load: how many reports were written (and how many of them
// as working versions, not approved, because the checks of the file marked
// them), how many refused (refusals, No answers and failures alike), whether
// it was cancelled, and the events (one line per refused report and per
// report loaded as a working version, with its reason). A report's unit is
// named by its name and REGON as the file gives them.
struct WynikWczytania {
    int wczytane = 0;
    int robocze = 0;
    int odrzucone = 0;
    bool przerwane = false;
    QStringList zdarzenia;
    // The reports of the file its reader left unread, each with its reason
    // (WczytanieDoBazy::NiewczytaneZPliku), counted in the summary.
    QStringList niewczytane;
    // "Wczytywanie zakończone" with the counts (the reports not read from
    // the file among them), the events and the reasons of the reports not read.
    QString Podsumowanie() const;
};

class WczytanieDoBazy {
public:
    // `baza`: the program's database, which holds the buffer tables too.
    WczytanieDoBazy(db::Database &baza, int bufId);

    // Loads buffered header `idSprawBufora`. Without `asPart` it asks first
    // and shows a failure; with it (inside the bulk loads) it does neither.
    // True when the report was written.
    bool WczytajSprawozdanie(int idSprawBufora, bool asPart = false);
    // Loads every buffered report of the workstation (IDSPRAW order), after
    // one confirmation; shows "Wczytywanie zakończone" with the counts. True
    // when every report was written.
    bool WczytajWszystkie();
    // Loads the given buffered reports in their order; as WczytajWszystkie.
    bool WczytajWybrane(const QList<int> &idSprawBufora);

    // PODTYP of a buffered header: the plan entry of a planned type, found by
    // the report's first buffered row (a report without rows: by the key of
    // the buffer's plan row it is under); -1 for a type without a plan or
    // when no entry is found.
    int PodajPodtyp(const QVariantMap &B);
    // The PODTYP a report of a planned type is loaded under: `podtyp`, unless
    // an approved report of its unit, period, type and part carries its
    // stamp under another plan entry of this database. A stamp is made once,
    // at one approval: that report is this one, sent again (a package that
    // named its plan otherwise than the archive did), and is chosen as it,
    // the reload question included, never kept as a second current report.
    int PodtypZnacznika(const QVariantMap &B, int podtyp);
    // B as the report it is loaded as: of the type received reports are
    // stored under (TypOdebrany).
    static QVariantMap TypWczytywany(const QVariantMap &B);
    // Plan entries of the buffer that the database lacks, of one type (all
    // when empty), copied with IVAL4 0 and VAL2 empty.
    void PrzepiszPlan(const QString &typ);
    // The buffered unit versions written over the database's (non-empty
    // columns), when `PrzepiszDaneJB` is set.
    void PrzepiszDaneJednostek();

    const WynikWczytania &Wynik() const { return m_wynik; }

    bool PelneArchiwum = false;      // a whole archive was read
    QString RokPliku;                // two-digit year of the imported file
    bool TakDlaWszystkich = false;   // "Yes to all" answered to the reload question
    bool NieDlaWszystkich = false;   // "No to all" answered
    bool PrzepiszDaneJB = false;     // the wizard's "Przepisz dane z JB"
    QDate Dzisiaj;                   // the load date
    // Why the reader of the file marked a buffered report (IDSPRAW) to be
    // loaded as a working version: told with it in the result.
    QHash<int, QString> PowodyWersjiRoboczej;
    // The reports the reader of the file left unread, each as the reader
    // told it (file, line, reason): the summary of a bulk load counts and
    // names them with the reports loaded and refused.
    QStringList NiewczytaneZPliku;
    // The database units the matching produced; when set, a report of any
    // other unit is refused.
    std::optional<QSet<int>> JednostkiDopasowane;
    // The current user's password re-entered; false: wrong, cancelled, no user.
    std::function<bool()> SprawdzHaslo;
    // Whether SprawdzHaslo asks the user nothing (the current user has no
    // password; by default Users::UzytkownikBezHasla). Its check is then made
    // in place, inside the group's transaction, and once for a bulk load: a
    // reload over approved versions goes on in the group as a first load
    // does, with no commit before each report.
    std::function<bool()> HasloBezPytania;
    // Told before each report of a bulk load; false cancels the load there.
    std::function<bool(const PostepWczytania &)> Postep;
    // Called in the report's transaction after its version is chosen (tests
    // use it to play another workstation).
    std::function<void(int idSprawBazy)> PoWyborzeWersji;
    // Called in a group's transaction just before its commit (tests use it to
    // make the commit fail).
    std::function<void()> PrzedZatwierdzeniemGrupy;

    // The size of a group of a bulk load: reports, and milliseconds since its
    // transaction began (whichever comes first); on the server 500 and 5000.
    int RaportowWGrupie = 200;
    int CzasGrupyMs = 1000;
    // The balance rows of a balance sheet (type, database IDSPRAW, buffered
    // IDSPRAW): positions translated to this database's; raises when a row
    // has no position here. Unset: PozycjeBilansuWczytanie.
    std::function<void(const QString &, int, int)> Bilans;

private:
    enum class Skutek { Wczytane, Odrzucone };
    // The type of the report the version choice left unloaded (the user
    // declined, or was told it is loaded already); empty otherwise.
    QString m_pozostawione;
    Skutek wczytajJedno(int b, bool asPart);
    // The target header for B, created when needed; nullopt: do not load.
    std::optional<int> UstalWersjeDocelowa(const QVariantMap &B, int podtyp);
    // True: stop (do not load) after comparing B with version V.
    bool PorownajZWersjaBazy(const QVariantMap &B, const QVariantMap &V, bool isNewest);
    bool TrescIdentyczna(const QVariantMap &B, int idSprawBazy);
    // Whether a report whose header says it has rows (NODATA "N") came
    // without a single row in the buffer: a member of another unit put in
    // under this unit's name leaves its reports so.
    bool BrakWierszy(const QVariantMap &B);
    // `najwyzsza`: the highest WERSJA of B's key when the caller has just read
    // the versions (none: there is no header of the key).
    int DodajWersjeBazy(const QVariantMap &B, int podtyp, std::optional<int> najwyzsza);
    // A new current-version row's DAT_SKW, PRZEKAZ, OBOW and PRZEKPUSTE (the
    // period's last day and flags).
    QVariantList WartosciRejestru(const QVariantMap &B, int podtyp);
    // On the server: the current-version row written (its lock taken), and
    // when the report has neither that row nor a header, its first version
    // created, all in one statement; the new header's IDSPRAW, or none when
    // the report has versions (m_jestRejestr then says whether the row was
    // there).
    std::optional<int> PierwszaWersjaWBloku(const QVariantMap &B, int podtyp);
    ui::Button zapytaj(ui::DialogKind rodzaj, const QString &tekst, ui::Buttons przyciski);
    static QString kluczPytania(ui::DialogKind rodzaj, const QString &tekst);
    // The current user's password re-entered, once for the report being loaded.
    bool haslo();
    // A message to the user outside the group's transaction.
    ui::Button pokaz(ui::DialogKind rodzaj, const QString &tekst, ui::Buttons przyciski = ui::Button::Ok);
    // The group's transaction: begun when none is open; committed (the
    // reports written in it then count as loaded, or as refused when the
    // commit fails). True unless the commit failed.
    void otworzGrupe();
    bool zatwierdzGrupe();
    bool grupaPelna() const;
    // Whether a question must wait until the group is committed.
    bool pytanieOdlozone() const;
    void zdarzenie(const QVariantMap &B, const QString &powod);
    // The report's unit by its name and REGON from the buffer's unit rows.
    QString opisJednostki(const QVariantMap &B);
    // The reports of a committed group loaded as working versions: counted and told.
    void policzRobocze(const QList<QVariantMap> &zapisane);
    bool wczytajListe(const QList<int> &lista);
    // Why a buffered report is refused before its version is chosen (empty:
    // it is not); `wBloku`: told with a message in a bulk load too.
    struct Odmowa {
        QString powod;
        bool wBloku = false;
    };
    std::optional<Odmowa> odmowa(const QVariantMap &B);
    // The questions of the reports from `b` on gathered before they are
    // written (a bulk load, no transaction open).
    void zbierzOdpowiedzi(int b);
    enum class Proba { Gotowe, Haslo, Pytanie, Koniec };
    // Report `b`'s version chosen with the answers gathered, and undone.
    Proba sprobuj(int b);
    // Asks report `b`'s question now (no transaction open) and keeps the answer.
    struct Pytanie;
    void odpowiedz(int b, const Pytanie &p);

    db::Database &m_baza;
    int m_bufId;
    WynikWczytania m_wynik;
    QHash<QString, unsigned> m_odpowiedzi;   // answers given for the report being loaded
    std::optional<bool> m_haslo;             // the password check of the report being loaded
    // The question a report is waiting for (asked once its group is committed).
    struct Pytanie {
        bool haslo = false;
        ui::DialogKind rodzaj = ui::DialogKind::Information;
        QString tekst;
        ui::Buttons przyciski;
    };
    std::optional<Pytanie> m_pytanie;
    // The answers gathered for the reports after the one being loaded, by
    // buffered IDSPRAW, and whether a gathering is trying a report now.
    struct Odpowiedzi {
        QHash<QString, unsigned> pytania;
        std::optional<bool> haslo;
    };
    QHash<int, Odpowiedzi> m_zebrane;
    bool m_zbieranie = false;
    // The group of reports one transaction carries.
    struct Grupa {
        bool wlasna = false;              // begun by the load (else a caller's, joined)
        bool zepsuta = false;             // a savepoint could not be rolled back to: the group is lost
        QElapsedTimer czas;
        QList<QVariantMap> zapisane;      // written in the group, not committed yet
    };
    Grupa m_grupa;
    // The structure as this load found it (looked up again at each load).
    std::shared_ptr<PamiecStruktury> m_struktura;
    // The statements of the reports, kept prepared while a group's transaction lasts.
    std::shared_ptr<InstrukcjeGrupy> m_instrukcje;
    // The target header chosen for the report being loaded: created by its
    // transaction, and its WERSJA, TYPSPR and DAT_SKW.
    bool m_utworzony = false;
    // The approved version the user chose to load again (reopened by the
    // stamp test): no question calls it an open one; 0 when none.
    int m_ponownieOtwarta = 0;
    bool m_jestRejestr = false;   // the report has a current-version row
    QVariantMap m_naglowekBazy;
    // What a bulk load looks up once for all its reports (the buffer does not
    // change during a load): the buffered headers, the units this database
    // has, the units' names, what the buffer tables hold and the period flags.
    struct PamiecWczytania {
        QHash<int, QVariantMap> naglowki;
        QSet<int> jednostki;
        QHash<int, QString> nazwy;
        std::shared_ptr<ZawartoscBufora> zawartosc;
        QHash<QString, QVariantList> flagiOkresu;
        QList<int> lista;   // the reports of the load in their order
        // Whether the password check asks nothing, and then its answer.
        std::optional<bool> bezPytania;
        std::optional<bool> haslo;
    };
    std::unique_ptr<PamiecWczytania> m_pamiec;
};

} // namespace import
