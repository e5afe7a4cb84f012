#pragma once
// The report data module: the base of the data module of every report family
// (TdtmSprawJB_DW, TdtmSprawJB_RB, TdtmSprawJB_ZS...). It holds what every
// report type shares: the header versions of the open report (MemSprawozd),
// the registry of current versions, the plan rows of planned types, the row
// loaders and writers that move rows between the report tables and the
// families' memory tables by position, the signatories, parameters, remarks
// and electronic signatures of a version, and the budget-classification
// dictionaries. A family implements loading and saving its rows (Wczytaj,
// Zapisz) and, where it has them, its dictionaries and the display of its
// memory tables.
//
// Failures: the operations answer with their result (0, -1 or false) and keep
// the reason in OstatniBlad(); the calling form or session words the message.
// Every operation that writes (a save, a new version, an approval, undoing it,
// a deletion, registering a header) is one transaction on "DBi_JB": after a
// failure nothing of it is stored. An operation called while a transaction is
// already open joins it; its failure then makes the owner of the transaction
// roll back (see ZapiszWTransakcji).
//
// Every decision on amounts works on amounts rounded to the cent: the sum of
// amounts SumaKwot is a sum of cents.
//
// Memory tables of the rows: IDD, the stored columns of the table in their
// order, then JESTU ("U" when the row's UWAGI is not empty), then whatever the
// family adds (TabeleSprawozdan::PolaPamieci gives the first part).
#include "reports/framework/KontekstSesji.h"
#include "platform/ui/DataModule.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <exception>
#include <functional>

namespace db {
class Database;
class DataSet;
class DataSource;
class MemTable;
class Query;
class Table;
} // namespace db

class TdtmSprawJB : public ui::DataModule {
    Q_OBJECT
public:
    // `kontekst`: the session context to read (tests); nullptr: the registered one.
    explicit TdtmSprawJB(QObject *owner = nullptr, const KontekstSesji *kontekst = nullptr);
    ~TdtmSprawJB() override;

    // ---- components (children of the module, found by name) --------------------------------
    db::Query *rxqrSpraw;              // header versions of one report
    db::DataSource *SrcSpraw;          // over MemSprawozd
    db::Query *rxqrUpdate;             // statements that change data
    db::Query *rxqrSelect;             // single lookups
    db::Query *rxqrWczytanie;          // loading rows
    db::Table *tblJBSprawAkt;          // the registry JBSPRAWAKT (opened by its users)
    db::Table *JB_SPRAWOZD;            // the header table JBSPRAWOZD
    db::Table *TblZap;                 // appending copied rows; name set at run time
    db::MemTable *MemSprawozd;         // header versions of the open report, in WERSJA order
    db::Query *rxqrJBSprawPlan;        // plan rows of a unit, type and period (CZBNazwa computed)
    db::DataSource *SrcSprawPlan;
    db::Query *JBSPRAWOZDpodpisy;      // signatories of a version (live)
    db::MemTable *MemSprawozdPodpisy;  // ID, IDSPRAW, PRZEWZARZ, SKARBNIK
    db::Query *JBDOP;                  // the unit's version row valid on a day
    db::MemTable *MemSprawozdparams;   // IDSPRAWOZDPARAMS, IDSPRAWOZD, NAZWA, WARTOSC, OPIS
    db::Query *rxqrUwagi;
    db::MemTable *MemUwagi;            // remarks records, in the column order of JBUWAGI after its key
    db::DataSource *SrcUwagi;
    db::Query *JBSPRAWOZDEPODPIS;      // electronic signatures of a version
    db::Query *rxqrS_Dzial, *rxqrS_Rozdz, *rxqrS_ParD, *rxqrS_ParW, *rxqrS_ParD4, *rxqrS_ParW4,
        *rxqrS_CzesciB, *rxqrS_GRPAR;
    db::DataSource *SrcS_Dzial, *SrcS_Rozdz, *SrcS_ParD, *SrcS_ParW, *SrcS_ParD4, *SrcS_ParW4, *SrcS_CzesciB,
        *SrcS_GRPAR;

    // ---- state ------------------------------------------------------------------------------
    bool NazwyPlanu = false;        // plan rows get their CZBNazwa
    double SumaKwot = 0;            // amounts written by the writers with LiczSume (to the cent)
    bool TrybBufora = false;        // reads go to the BUF_ copies, BUF_ID = BufId
    int BufId = 0;
    int TrybBleduDopisania = 2;     // duplicate key on posting a memory row: 0 drop, 1 message, 2 let pass
    bool DrukujPodpisy = false;     // from the configuration, at creation
    // Set by an input form when the drop-down of its "Zamknij" button opens.
    QPointer<QObject> ZamykanyFormularz;
    bool *FlagaZapisu = nullptr;

    // The reason of the last failure (empty after a success).
    const QString &OstatniBlad() const { return m_blad; }
    const KontekstSesji &Kontekst() const;
    db::Database *BazaSprawozdan() const;   // DBi_JB
    db::Database *BazaSlownikow() const;    // DB_JB

    // ---- operations of the families -----------------------------------------------------------
    // Loads the rows of version IDSPRAW into the family's memory tables (and
    // its remarks, parameters). The base refuses (EAbstractError).
    virtual bool Wczytaj(const QString &typ, int IDSPRAW);
    // Replaces the stored rows of version IDSPRAW by the memory rows, with the
    // writers below; refuses an approved version (DATAZAK after 1999-01-01).
    // Called through ZapiszWTransakcji, ZapiszBiezace or UtworzWersje, which
    // make it one transaction. The base refuses (EAbstractError).
    virtual bool Zapisz(const QString &typ, int IDSPRAW, bool LiczSume, int OKRES2, const QString &OKRES,
                        const QString &ROK, int ID_JB, int ID_JST);
    // Opens the plan rows of a unit, type and period (from the buffer in buffer mode).
    virtual bool OtworzPlan(const QString &typ, int ID_JST, int OKRES2, const QString &OKRES, const QString &ROK,
                            int ID_JB);
    // Opens the chapters of the section of the current row of the type's
    // memory table. The base refuses (EAbstractError).
    virtual bool OtworzSlownikiTypu(const QString &typ);
    // Sums a unit's partial reports into its report (revenue and expenditure).
    // The base refuses (EAbstractError).
    virtual bool SumujCzastkowe(const QString &typ, int ID_JST, int OKRES2, const QString &OKRES, const QString &ROK,
                                int ID_JB);
    virtual void WstrzymajKontrolki();
    virtual void WznowKontrolki();
    // The unit's number, a blank and its newest short name; empty without one.
    virtual void NazwaJednostki(int ID_JB, QString &tekst);
    // Loads another unit's newest balance-sheet version into the current
    // header record and its rows (the per-unit workbook export).
    virtual bool WczytajNaglowekJednostki(int ID_JB, const QString &typ, int PODTYP);
    // The data source of a type's rows ("Src" + type, + "2" for a one-letter
    // type; "SrcPRBZE" for PRBZ); nullptr when the module has none.
    virtual db::DataSource *ZrodloDanych(const QString &typ);
    virtual bool EPodpisyOtworz(int IDSPRAW);
    virtual void EPodpisyZamknij();
    virtual bool EPodpisyCzyJest(int IDSPRAW);

    // Saves version IDSPRAW through the family's Zapisz as one transaction:
    // committed when Zapisz succeeds, rolled back (nothing stored) when it
    // fails or raises. Inside an open transaction it joins it.
    bool ZapiszWTransakcji(const QString &typ, int IDSPRAW, bool LiczSume, int OKRES2, const QString &OKRES,
                           const QString &ROK, int ID_JB, int ID_JST);

    // ---- header versions and their lifecycle ----------------------------------------------------
    // Subtype of a new header: 0 for a type not kept in the plan; the current
    // plan row's PODTYP when the plan query stands on a row of the type; else -1.
    int PodtypPlanu(const QString &TYPSPR);
    // Whether the type is reported in the period by units of the unit's JST kind.
    bool TypDozwolony(int ID_JST, int ID_JB, int OKRES2, const QString &OKRES, const QString &ROK,
                      const QString &TYPSPR);
    // Adds a header version and keeps the registry current: a report not yet
    // registered gets the version -1 ("wersja robocza", report date the last
    // day of the period); a registered one the next version (with TylkoNowy: 0,
    // nothing added). The new IDSPRAW, 0 when nothing was added.
    int DodajNaglowek(const QString &TYPSPR, int ID_JST, int CZAST, bool TylkoNowy, int PODTYP, int OKRES2,
                      const QString &OKRES, const QString &ROK, int ID_JB);
    int DodajNaglowekBiezacy(const QString &TYPSPR, int CZAST);
    // Loads every version of a report into MemSprawozd (registering the report
    // when it has none). The number of versions, -1 on failure.
    int WczytajWersje(const QString &TYPSPR, int ID_JST, int CZAST, int OKRES2, const QString &OKRES,
                      const QString &ROK, int ID_JB);
    int OtworzWersje(const QString &TYPSPR, int CZAST);
    bool WczytajBiezace(const QString &TYPSPR);
    bool ZapiszBiezace(const QString &TYPSPR, bool LiczSume);
    // Writes every loaded header back (nothing when the first version is -1).
    bool ZapiszNaglowek();
    // A new version of a report whose versions are all approved, holding the
    // rows in memory. The new IDSPRAW, 0 when none was made.
    int UtworzWersje(const QString &TYPSPR, int IDSPRAW, int CZAST, int PODTYP, int OKRES2, const QString &OKRES,
                     const QString &ROK, int ID_JB, int ID_JST);
    int UtworzKorekte(const QString &TYPSPR);
    // Approves a version: approval date today, the report stamp built from the
    // header and SumaKwot.
    bool Zatwierdz(int IDSPRAW);
    bool ZatwierdzBiezace();
    // Undoes an approval after asking (twice when the version is signed
    // electronically: the signatures and the stored XML are deleted).
    bool CofnijZatwierdzenie(int IDSPRAW);
    // Deletes a version that was never dispatched, with everything kept for it.
    bool UsunWersje(int IDSPRAW, int CZAST);
    // Turns a registered (-1) report into version 0.
    bool AktywujWersjePierwotna(const QString &TYPSPR, int ID_JST, int CZAST, int PODTYP, const QString &OKRES,
                                const QString &ROK, int ID_JB);

    // ---- rows ------------------------------------------------------------------------------------
    // The load statement of a row code (empty for an unknown code).
    void ZapytanieTabeli(const QString &kod, QString &tekst) const;
    QString ZapytanieTabeli(const QString &kod) const;
    // Loads the version's rows into the memory table by position. Errors reach the caller.
    bool WczytajWiersze(int IDSPRAW, db::MemTable *mem, const QString &kod);
    // The same, always exactly one record (empty when nothing is stored).
    bool WczytajJedenRekord(int IDSPRAW, db::MemTable *mem, const QString &kod);
    // Replace the version's stored rows by the memory rows (by position from
    // DAT_SKW on; the head from the arguments and the unit's JBOBS row).
    bool ZapiszWiersze(const QString &kod, int IDSPRAW, bool LiczSume, const QString &tekstWstawiania,
                       const QString &tekstUsuwania, db::MemTable *mem, int OKRES2, const QString &OKRES,
                       const QString &ROK, int ID_JB, int ID_JST);
    bool ZapiszJedenRekord(int IDSPRAW, int ID_JST, bool LiczSume, const QString &tekstWstawiania,
                           const QString &tekstUsuwania, db::MemTable *mem, int OKRES2, const QString &OKRES,
                           const QString &ROK, int ID_JB);
    bool ZapiszWierszePRB(const QString &kod, int IDSPRAW, bool LiczSume, const QString &tekstWstawiania,
                          const QString &tekstUsuwania, db::MemTable *mem, int OKRES2, const QString &OKRES,
                          const QString &ROK, int ID_JB, int ID_JST);
    bool ZapiszRekordPRB(int IDSPRAW, int ID_JST, bool LiczSume, const QString &tekstWstawiania,
                         const QString &tekstUsuwania, db::MemTable *mem, int OKRES2, const QString &OKRES,
                         const QString &ROK, int ID_JB);

    // ---- signatories, parameters, remarks ----------------------------------------------------------
    // IDSPRAW -2: the current MemSprawozd record's.
    bool JBSprawozdPodpisyWczytaj(int IDSPRAW);
    bool JBSprawozdPodpisyZapisz(int IDSPRAW);
    bool WczytajParametry(int IDSPRAW, const QString &typ);
    bool ZapiszParametry(int IDSPRAW);
    // The remarks records of a version into MemUwagi (errors reach the caller).
    bool WczytajUwagi(int IDSPRAW);
    // Replaces the version's remarks records by those of MemUwagi: the
    // version, unit, codes, period and type from the arguments, the rest from
    // the records.
    bool ZapiszUwagi(const QString &typ, int IDSPRAW, int OKRES2, const QString &OKRES, const QString &ROK,
                     int ID_JB, int ID_JST);

    // ---- plan rows ----------------------------------------------------------------------------------
    bool OtworzPlanBiezacy(const QString &typ);
    void WlaczNazwyPlanu();
    void WylaczNazwyPlanu();
    // The title of the current header: the type's symbol, with the plan row's
    // symbol, section and chapter (Rb-3x), group (PRBN, PRBZ) or part.
    void TytulSprawozdania(QString &tekst);

    // ---- dictionaries (valid at the session period's end) -----------------------------------------------
    bool OtworzDzialy();
    bool OtworzGrupyParagrafow();
    bool OtworzParagrafyDochodow(const QString &kod = {});
    bool OtworzParagrafyWydatkow(const QString &kod = {});
    bool OtworzParagrafyDochodow4();
    bool OtworzParagrafyWydatkow4();
    bool OtworzRozdzialy(const QString &DZIAL);

    // ---- the close menu of the input forms ---------------------------------------------------------------
    void Zamknijizapiszzmiany1Click();
    void Zamknijbezzapisywaniazmian1Click();
    // After-open handler of the module's tables: the session's key guard.
    void TabelaAfterOpen(db::DataSet &tabela);

protected:
    void ustawBlad(const QString &powod);
    void wyczyscBlad() { m_blad.clear(); }
    // Reports whether the version's stored header is approved (DATAZAK after
    // 1999-01-01); throws on a database error.
    bool wersjaZatwierdzona(int IDSPRAW);
    // The FJ and ZS families align the memory rows of a new version with the
    // positions in force; the number of changes.
    virtual int AktualizujPozycje(const QString &typ, const QString &ROK, const QString &OKRES, int OKRES2);

private:
    using Parametry = QList<QPair<QString, QVariant>>;   // statement parameters by name

    // The name of a report table in the current mode: its BUF_ copy in buffer mode.
    QString tabelaTrybu(const QString &tabela) const;
    // Opens q on the report database with "SELECT * FROM tabela WHERE warunek"
    // (ordered by `porzadek` when given); in buffer mode on the BUF_ copy,
    // limited to the rows of buffer BufId.
    void otworzWTrybie(db::Query &q, const QString &tabela, const QString &warunek, const QString &porzadek,
                       Parametry p);
    // Copies row r of rxqrSpraw into the current MemSprawozd record; without
    // `zPustymi` the empty columns are left as they are.
    void przepiszNaglowek(int r, bool zPustymi);
    // The IDSPRAW of the current header; 0 with the reason kept when none is loaded.
    int wczytanyIdSpraw();
    bool zapiszWiersze(bool prb, bool jedenRekord, const QString &kod, int IDSPRAW, bool LiczSume,
                       const QString &tekstWstawiania, const QString &tekstUsuwania, db::MemTable *mem, int OKRES2,
                       const QString &OKRES, const QString &ROK, int ID_JB, int ID_JST);
    bool wczytajWiersze(int IDSPRAW, db::MemTable *mem, const QString &kod, bool jedenRekord);
    int dodajNaglowek(const QString &TYPSPR, int ID_JST, int CZAST, bool TylkoNowy, int PODTYP, int OKRES2,
                      const QString &OKRES, const QString &ROK, int ID_JB);
    int wczytajWersje(const QString &TYPSPR, int ID_JST, int CZAST, int OKRES2, const QString &OKRES,
                      const QString &ROK, int ID_JB);
    void otworzKorekteCalosci(const QString &typ, int ID_JST, const QString &OKRES, const QString &ROK, int ID_JB);
    bool odswiezNaglowki(int IDSPRAW);
    bool otworzSlownik(db::Query *q);
    // Opens a paragraph dictionary (S_PARD, S_PARW) of the JST kind `kod` (empty: the session's).
    bool otworzParagrafy(db::Query *q, const QString &tabela, const QString &kod);
    void obliczNazwePlanu(db::DataSet &ds);
    int biezacyIdSpraw() const;
    // IDSPRAW -2 stands for the current MemSprawozd record's.
    int idSprawLubBiezacy(int IDSPRAW) const;
    // Keeps the reason of a failed write and marks the open transaction for a
    // rollback by its owner; answers false.
    bool bladZapisu(const std::exception &e, const db::Database *baza);
    bool noweFormularzeN() const;
    // Adds the record's amounts (each rounded to the cent) to SumaKwot.
    void dodajKwoty(const db::DataSet &mem, int wiersz, int odPola);
    bool mozeModyfikowac(const QString &typ, int idJb) const;

    const KontekstSesji *m_kontekst;
    QString m_blad;
    bool m_bladZapisu = false;   // a writer failed inside a transaction it did not own
};

// ---- the current report module -------------------------------------------------------------------
// The data module of the open report; input forms, printing, approval and
// verification reach the report only through it. Cleared when that module
// is destroyed.
TdtmSprawJB *dtmSprawJB();
void UstawDtmSprawJB(TdtmSprawJB *modul);

// The eight planned report types, in the order a new period's plan is rebuilt.
const QStringList &TypyPlanu();

// The report's symbol ("Rb-27S") of a type code, as the print-variable unit
// gives it; registered by that unit. Unset: the type code itself.
inline std::function<QString(const QString &typ)> SymbolSprawozdania;

// ---- counted module pairs ----------------------------------------------------------------------------
// The acquire/release pair of a report module class: Acquire creates the module
// on first use (owner: the application; hourglass meanwhile), counts one more
// user and makes it the current report module; on failure it shows
// "Niepowodzenie przy dostępie do tabel bazy sprawozdań!" and answers false.
// Release counts one user less and below one frees the module (the current
// report module reference is cleared with it); on failure it shows
// "Niepowodzenie przy zwalnianiu zasobów modułu sprawozdań" and answers false.
//
// T is constructed with a null owner (T(QObject *)) and then given to the
// application.
//
//     bool AcquireSprawJB_DW() { return ModulSprawozdan<TdtmSprawJB_DW>::Acquire(); }
namespace ModulSprawozdanSzczegoly {
bool Acquire(QPointer<TdtmSprawJB> &instancja, int &licznik, const std::function<TdtmSprawJB *()> &utworz);
bool Release(QPointer<TdtmSprawJB> &instancja, int &licznik);
} // namespace ModulSprawozdanSzczegoly

template <class T>
class ModulSprawozdan {
public:
    static bool Acquire()
    {
        return ModulSprawozdanSzczegoly::Acquire(s_instancja, s_licznik, [] { return new T(nullptr); });
    }
    static bool Release() { return ModulSprawozdanSzczegoly::Release(s_instancja, s_licznik); }
    static T *Instancja() { return static_cast<T *>(s_instancja.data()); }
    static int Licznik() { return s_licznik; }

private:
    static inline QPointer<TdtmSprawJB> s_instancja;
    static inline int s_licznik = 0;
};

// The shared base instance, for code that needs header and plan operations only.
bool DtmSprawJBUtworz();
bool DtmSprawJBZwolnij();
