#pragma once
// The import engine of export archives: names the member tables of an
// unpacked archive (or of one member file chosen in a folder) after the
// archive's name by their letters (the common members' own, the report
// types' as their declarations give them), reads them and copies them into
// this workstation's share of the import buffer (every row with its BUF_ID).
//
// A member is outside input: every value is bound, never glued into SQL, and
// a member that cannot be read (a lying header, a memo block past the end, a
// truncated file) stops the load with a message naming the file. Every load
// starts from an empty share of the buffer for this workstation, so that it
// holds one file's reports only. One load is one transaction of the buffer
// database: a load that fails is rolled back and leaves this workstation's
// share empty (no report of an earlier file stays to be taken for one of this
// file; other workstations' rows stay as they were), and the user is told why
// in words naming the file and, for a row the buffer refused, the member file
// and record it came from.
//
// Questions of a load (an old structure of the revenue or expenditure rows,
// collective plans of Rb-3x) are asked through the dialog service before the
// transaction begins.
#include "import/archiwum/CzlonDbf.h"
#include "import/bufor/BuforImportu.h"
#include "import/archiwum/RozpakowanieArchiwum.h"
#include "import/archiwum/TdtmUnArchTestJB.h"
#include "reports/framework/OpisTypuSprawozdania.h"

#include <QHash>
#include <array>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace db {
class Database;
class DbfTable;
}
namespace db::schema {
struct TableDef;
struct ColumnDef;
}

namespace import {

// The members every archive carries whatever report types it holds: the
// report headers ("X"), their signatories ("0"), the planned-report list
// ("Q"), the units of the period ("J") and their versions ("I"), the
// verification findings ("Y"), the control data ("V"), each under its letter
// and the archive's base name (a debt-by-title archive's under "PRB_" and the
// letter), and the reports' parameters (JBSPRAWOZDPARAMS.DBF in every
// archive). A report type's members are those its declaration names
// (OpisTypuSprawozdania::czlonyArchiwum): the engine knows them by the stored
// table their rows go to.
enum class CzlonWspolny { Sprawozd, Podpisy, SprawPlan, JstObs, JstDop, Bledy, Kontr, SParams };

// The combined period code of a period code: "1".."4" give "1000".."4000",
// a month its quarter digit and "200", "100" or "050" for the quarter's first,
// second and third month ("A" "1200" .. "L" "4050"); anything else nothing.
QString OkresOkres2ZKodu(const QString &kod);

// The codes a file name carries, for the record checks of its members.
struct KodyNazwyPliku {
    QString rok;     // two digits
    QString okres;   // period code
    QString wk, pk, gk, gt;
};

class TdtmUnArchJB {
public:
    // `baza` holds the dictionaries and the main planned-report list, `bufor`
    // the buffer tables (one database on both storages of an installation).
    // `idJst` is the JST of the working period: units the loaders create in
    // the buffer get it.
    TdtmUnArchJB(db::Database &baza, db::Database &bufor, int bufId, int idJst);
    ~TdtmUnArchJB();
    TdtmUnArchJB(const TdtmUnArchJB &) = delete;
    TdtmUnArchJB &operator=(const TdtmUnArchJB &) = delete;

    // ---- state shared with the wizard ----
    int BufId = 0;
    bool PelneArchiwum = false;       // the last load read a whole archive
    bool RekordyNiezgodne = false;    // some member of the last load does not match its file name
    std::function<void()> PasekPostepu;   // steps the wizard's progress bar (per header and phase)
    QString RokPliku, OkresPliku;     // two-digit year and period code of the file
    // Set while the wizard has parsed the file name: the members are checked against it.
    std::optional<KodyNazwyPliku> KodyPliku;
    // The JST kind letter of the installation (the classification checks use it).
    QString TypJst = QStringLiteral("G");
    // The import events of the checks that followed the last load.
    ZdarzeniaBufora Zdarzenia;

    // The folder a member load reads when none is given (the workstation's temporary folder).
    QString KatalogTymczasowy;

    // ---- naming and opening the members ----
    // The whole way from a chosen archive to its members: the numbered copy,
    // the temporary folder emptied, the archive unpacked into it (with its
    // password when it has one), the members named after the archive and the
    // common ones read. A refusal or failure: message, then EAbort.
    bool Rozpakuj(const QString &folder, const QString &nazwa, const UstawieniaRozpakowania &ustawienia);
    // Points the reading at a folder of members.
    void UstawKatalogDbf(const QString &folder);
    const QString &KatalogDbf() const { return m_katalog; }
    // Closes the members and names every member after the archive or member file name.
    void NazwyTabel(const QString &nazwa);
    // The file name a common member has now (empty: none) ...
    QString NazwaPlikuCzlonu(CzlonWspolny c) const;
    // ... and a type's member, by the stored table its declaration names ("JBD2").
    QString NazwaPlikuCzlonu(const QString &tabela) const;
    // The member's file in the folder (the name matched in any letter case); empty when missing.
    QString SciezkaCzlonu(CzlonWspolny c) const;
    QString SciezkaCzlonu(const QString &tabela) const;
    // Reads the members of a type and the common members present. False when one cannot be read.
    bool OtworzTabeleDbf(const QString &typ);
    // Orders the headers and findings by IDSPRAW and the Rb-30..33 rows by
    // RODZ, DZIAL, ROZDZIAL (in memory; no index file is written).
    void UtworzIndeksy();
    // Forgets every member read, so that its files can be deleted or replaced.
    void ZamknijTabeleDbf();
    // One member prepared for a preview grid (the engine owns it; closed by the next call).
    db::DbfTable *TabelaPodgladu(const QString &nazwa, const QString &folder);

    // ---- the buffer ----
    void CzyscBufor();
    // The member of a type code when it holds that type (null when none or missing).
    const CzlonDbf *TabelaDbf(const QString &kod);
    // The buffer table of a type code (empty when none).
    QString TabelaBufora(const QString &kod);

    // ---- loading ----
    // Loads the whole archive (a header member) or the one type of a member,
    // in one transaction, then reports records that do not match the file
    // name and runs the buffer checks. False when the load failed: nothing was
    // written and the user was told.
    bool WczytajDoBufora(const QString &nazwa, const QString &folder);
    void WczytajArchiwum();
    void WczytajTyp(const QString &kod);

    // The buffer checks after a load of a type (empty: a whole archive) with
    // the file's year and period (of the buffered headers when the file's are not set).
    void SprawdzBufor(const QString &kod);

    // The budget part's identifier (S_CZESCIB, active), or empty.
    QString IdCzesciBudzetowej(const QString &kod);
    // Collective plans of a Rb-3x type in the main planned-report list.
    bool JestPlanZbiorczy(const QString &typ, const QString &rok, int idJb, const QString &okres);

    // ---- record checks against the file name ----
    bool RekordyNiezgodneZNazwa(const QString &plik, const QString &folder, const QString &gt, const QString &gk,
                                const QString &pk, const QString &wk, const QString &okres, const QString &rok);
    bool RekordyNiezgodnePRB(const QString &plik, const QString &folder, const QString &okres, const QString &rok);

    // The identifier a balance position of the archive got in the buffer (0: none).
    int NowyIdPozycjiBilansu(int idArchiwum) const { return m_slownikBilPoz.value(idArchiwum, 0); }

private:
    // The buffer unit row the loaders work under.
    struct Jednostka {
        int idJb = 0;
        int idJst = 0;
        QString rok, okres;
        int okres2 = 0;
        QString regon, regon2;
        bool ustawiona = false;
        // The member's own values of the row the unit was set by (ROK,
        // KWARTAL, REGON, REGON_2, ID_JB), its file and kind: a row with the
        // same values is of the same unit.
        QString plik;
        bool prb = false;
        std::array<QVariant, 5> surowe;
    };
    struct Naglowek {
        int idSpraw = 0;
        QString rok, okres, typ;
        int okres2 = 0, idJb = 0, podtyp = 0;
    };
    using Wartosci = QHash<QString, QVariant>;

    using CzlonTypu = OpisTypuSprawozdania::CzlonArchiwum;
    // What the declarations say of a code read, taken once where the code is
    // recognised and handed down to every stage of its load.
    struct CzytanyKod {
        QString kod;
        // The declaration of the type `kod` serving the file's period (null: a
        // code no family declares as a type, an annex's or a part's).
        const OpisTypuSprawozdania *opis = nullptr;
        // The member the code's rows come from (null: none).
        const CzlonTypu *czlon = nullptr;
        // The code is read on its own (not an annex read with its type's rows only).
        bool czytany = true;
        // The report type its rows are filed under and, where the type's
        // reports come as a group's too, the group's type (the remarks of both
        // come with the rows).
        QString typ, typGrupy;
    };
    CzytanyKod rozpoznaj(const QString &kod);
    // The buffer checks after the load of a code recognised (SprawdzBufor),
    // with what the read that has just ended knows of the rows it wrote (null:
    // nothing). A code no family declares as a type has none.
    void SprawdzBufor(const CzytanyKod &czytany, const ZnaneWiersze *znane);
    // A member file, read once per load: its rows ordered by the fields `porzadek`.
    const CzlonDbf *czytaj(const QString &sciezka, const QStringList &porzadek);
    const CzlonDbf *czlon(CzlonWspolny c);
    // The file of a type's member when it is that member's: a file under
    // letters several members share is the one its fields tell.
    const CzlonDbf *czlon(const CzlonTypu &c);
    // The forms of 2008 serve the file's period (without the file's period
    // set, the period of the first row of the type's member).
    bool noweFormularze(const QString &kod);
    void krok();

    // buffer helpers
    const db::schema::TableDef &opis(const QString &tabela);
    int wstaw(const QString &tabela, const Wartosci &w, const QString &kluczGeneratora = {});
    // Member row -> buffer row by column name (dBase names translated); the
    // columns named in `pomin` are left out (the loader sets them). Every
    // field the member has for a column is checked against the column, those
    // left out too: a value the column cannot hold (a text longer than it, a
    // whole number beyond its range, no number or date where it takes one)
    // and a blank where the column requires a value (NOT NULL, the primary
    // key, or one of `wymagane`) refuse the file naming the file, the record
    // and the field; nothing is ever stored as null in its place.
    Wartosci kopiujWgNazw(const CzlonDbf &m, int wiersz, const QString &tabela, const QStringList &pomin,
                          bool pominBrakujace, const QStringList &wymagane = {});
    // The same by column position, into `w` (its storage reused row after row).
    void kopiujPozycyjnie(const CzlonDbf &m, int wiersz, const QString &tabela, const QStringList &pomin,
                          bool pominBrakujace, WierszPozycyjny &w, const QStringList &wymagane = {});
    // A field the load cannot place a row without (the unit's key of a report
    // row, the link of a row to its report) left blank refuses the file;
    // `kolumna` is the column the field keys on.
    static void sprawdzWymagane(const CzlonDbf &m, int wiersz, const QString &pole, const QString &kolumna);
    // The fields of a report row its buffer unit is found by: those of the
    // unit's required columns not blank (but the identifier: a row without
    // one gets a temporary unit), and (unless `tylkoPuste`) each within its
    // column.
    void sprawdzPolaJednostki(const CzlonDbf &m, int wiersz, bool prb, bool tylkoPuste = false);
    void UstawJednostkeBufora(const CzlonDbf &m, int wiersz, bool prb = false);
    void ustawJednostkeBufora(const CzlonDbf &m, int wiersz, bool prb);
    // A buffer row of the current unit's period and type (a header, a plan
    // row), the period's code in `kolumnaOkresu`.
    Wartosci wierszJednostki(const QString &typ, const QString &kolumnaOkresu) const;
    int DodajNaglowekBufora(const QString &typ, int podtyp);
    int naglowek(const QString &typ, int podtyp);
    // A report row: read and checked from its record (przygotujWiersz), then,
    // with the fix-ups (each checked against its column) and the ids of its
    // unit and report, written (wstawWiersz). The row is read first, before
    // its unit, plan row and header are found or made from its fields.
    int wierszRaportu(const QString &tabela, const CzlonDbf &m, int wiersz, int idSpraw, bool zeraKwot,
                      const Wartosci &poprawki = {});
    void przygotujWiersz(const QString &tabela, const CzlonDbf &m, int wiersz);
    int wstawWiersz(const QString &tabela, const CzlonDbf &m, int wiersz, int idSpraw, bool zeraKwot, const Wartosci &poprawki);

    // A paragraph row of the type's own member names the section of what it
    // names (wczytywanie.klasyfikacja): one that does not refuses the file
    // naming the file, the record and the field.
    static void sprawdzKlasyfikacje(const CzytanyKod &k, const CzlonDbf &m, int wiersz);

    // loaders
    void przygotujPytania(const CzytanyKod &k);
    void wczytajPlany();
    void wczytajNaglowki();
    void wczytajJednostki();
    // The one loader of a code, by what its declaration says of its rows
    // (OpisTypuSprawozdania::wczytywanie, kluczPlanu).
    void wczytaj(const CzytanyKod &k);
    // Each row a report of its unit and period, its annexes and remarks with it.
    void wczytajWiersze(const CzytanyKod &k, const CzlonDbf &m);
    // Each row under the plan row its fields key (kluczPlanu).
    void wczytajWgPlanu(const CzytanyKod &k, const CzlonDbf &m);
    // The remarks of report `idSpraw` (of type `typRaportu`), read with its first row.
    void ladujUwagi(const CzlonDbf &m, int wiersz, const CzytanyKod &k, const QString &typRaportu, int idSpraw);
    void sprawdzNazwe(const CzlonDbf &m, bool prb);
    // The unit's balance positions: whether their member is at hand; read.
    bool saPozycjeBilansu();
    bool WczytajPozycjeBilansu();
    using KluczPlanu = QVector<OpisTypuSprawozdania::CzescKluczaPlanu>;
    // The buffer's plan row of the current unit keyed so (0: none); a new one.
    int planRow(const QString &typ, const KluczPlanu &klucz);
    int dodajPlan(const QString &typ, const KluczPlanu &klucz, bool czesc);
    // A member row's fields as text, by the columns they hold (`nazwy`: field -> column).
    static QVariantMap polaWiersza(const CzlonDbf &m, int w, const QHash<QString, QString> &nazwy);
    void przenumerujPozycje2010(const QString &tabela, int od, int doo);
    // The rows of an annex member that belong to the report of a main row.
    void zalacznik(const CzlonTypu &c, const CzlonDbf &glowny, int wiersz, int idSpraw);
    // What reads a report's annexes after a row of its own member (none: no
    // annex at hand, or the annexes read on their own); *brak: an annex
    // required is missing.
    std::function<void(const CzlonDbf &, int, int)> zalacznikiRaportu(const CzytanyKod &k, bool *brak);
    // The rows of member `c` (the type's own or an annex read as it), each
    // under the plan row its fields key; the type's fix-ups where `zPoprawkami`.
    void petlaPlanu(const CzytanyKod &k, const CzlonTypu &c, const CzlonDbf &m, bool zPoprawkami,
                    const std::function<void(int, int)> &poWierszu);

    db::Database &m_baza;
    db::Database &m_bufor;
    int m_idJst;
    QString m_katalog;
    // The file names of the members: the common ones, and the types' by the
    // stored table their declarations name.
    std::map<CzlonWspolny, QString> m_nazwyWspolnych;
    QHash<QString, QString> m_nazwy;
    QHash<QString, std::shared_ptr<CzlonDbf>> m_czytane;   // by path: two datasets may name one file
    std::unique_ptr<db::DbfTable> m_podglad;
    TabeleBufora m_tabele;

    // state of one load
    Jednostka m_jedn;
    Naglowek m_nagl;
    QSet<QString> m_wycofane;              // types the user declined to load
    QHash<int, int> m_podtypy;             // PODTYP of the archive -> PODTYP in the buffer
    QHash<int, int> m_slownikBilPoz;       // ID_BILPOZ of the archive -> ID_BILPOZ in the buffer
    QSet<int> m_uwagiWczytane;             // buffered reports whose remarks were read
    QSet<const CzlonDbf *> m_sprawdzoneCale;   // members read in part whose every row was checked
    // The member field of each buffer column (-1: none), whether the loader
    // sets the column itself and whether it requires a value, by member file,
    // table, the columns left out and those required besides the catalogue's;
    // kept for one load.
    struct PolaKolumn {
        QVector<int> pola;
        QVector<char> pominiete, wymagane;
    };
    QHash<QString, PolaKolumn> m_polaKolumn;
    struct PolaOstatnie {
        const CzlonDbf *czlon = nullptr;
        QString plik, tabela;
        QStringList pomin, wymagane;
        const PolaKolumn *pola = nullptr;
    } m_ostatniePola;
    // A report row's table: the columns its member does not give, the amount
    // columns R1..R12, the places of the columns the reader sets and the
    // fields the declarations write other columns into ("RODZ=SYMBOL": column
    // SYMBOL -> field RODZ).
    struct UkladWiersza {
        QStringList pomin;
        QVector<bool> kwotaR;
        int bufId = -1, idSpraw = -1, idJb = -1, idJst = -1;
        QHash<QString, QString> polaKolumn;
    };
    QHash<QString, UkladWiersza> m_ukladyWierszy;
    WierszPozycyjny m_wierszRaportu;   // the row being written, its storage kept
};

} // namespace import
