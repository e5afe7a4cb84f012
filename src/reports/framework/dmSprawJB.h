#pragma once
// The report data module: the base of the data module of every report family
// (TdtmSprawJB_DW, TdtmSprawJB_RB, TdtmSprawJB_ZS...). It holds what every
// report type shares, as components found by name: the header versions of
// the open report (MemSprawozd), the registry of current versions, the plan
// rows of planned types, the signatories, parameters and remarks of a
// version, its electronic signatures, and the budget-classification
// dictionaries. The work is done by collaborators a family may also use
// alone: NaglowkiSprawozdan (header versions and the registry),
// WierszeSprawozdania (rows by position), DodatkiSprawozdania (signatories,
// parameters, remarks, signatures), SlownikiKlasyfikacji (dictionaries).
// What differs between the families (the memory tables, loading and saving
// the rows, the type's dictionaries) the module asks of the family it is
// given (RodzinaSprawozdan).
//
// The module computes and stores; it asks the user nothing. The questions
// around its operations belong to the forms and the report session
// (ObslugaWersji, MenuZamykania).
//
// Failures: the public routines answer with their result (false, 0 or -1)
// and keep the reason in OstatniBlad(); beneath them the collaborators and the
// family raise. Every operation that writes (a save, a new version, an
// approval, undoing it, a deletion, registering a header) is one transaction
// on the report database DBi_JB: after a failure nothing of it is stored. An
// operation called while a transaction is already open joins it; its failure
// then makes the owner of the transaction roll back (see ZapiszWTransakcji).
//
// Every decision on amounts works on amounts rounded to the cent: the sum of
// amounts SumaKwot is a sum of cents.
//
// A period or a report travels as a value: OkresSprawozdawczy,
// KluczSprawozdania (core/OkresSprawozdawczy.h). In a key, PODTYP -1 stands
// for the subtype of the plan row the module stands on (PodtypPlanu).
#include "core/OkresSprawozdawczy.h"
#include "reports/framework/KontekstSesji.h"
#include "reports/framework/RodzinaSprawozdan.h"
#include "reports/framework/TrybOdczytu.h"
#include "platform/ui/DataModule.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <exception>
#include <optional>
#include <functional>
#include <type_traits>
#include <memory>

namespace db {
class Database;
class DataSet;
class DataSource;
class MemTable;
class Query;
class Table;
} // namespace db

class DodatkiSprawozdania;
class NaglowkiSprawozdan;
class PlanyPoprzednie;
class SlownikiKlasyfikacji;
class WierszeSprawozdania;

class TdtmSprawJB : public ui::DataModule {
    Q_OBJECT
public:
    // `kontekst`: the session context to read (tests, the period opening);
    // nullptr: the program's session (KontekstSesjiProgramu). A module
    // without a family has the header, plan and dictionary operations only.
    explicit TdtmSprawJB(QObject *owner = nullptr, const KontekstSesji *kontekst = nullptr);
    TdtmSprawJB(QObject *owner, std::unique_ptr<RodzinaSprawozdan> rodzina, const KontekstSesji *kontekst = nullptr);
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

    // The reason of the last failure (empty after a success).
    const QString &OstatniBlad() const { return m_blad; }
    // The session context as it stands now (given, or the program's).
    KontekstSesji Kontekst() const;
    db::Database *BazaSprawozdan() const;   // DBi_JB
    db::Database *BazaSlownikow() const;    // DB_JB

    // ---- the family and the collaborators set for this module ---------------------------------
    // The family the module was given (nullptr: none).
    RodzinaSprawozdan *Rodzina() const { return m_rodzina.get(); }
    // A memory table of the family's layout by its name (nullptr when the
    // layout has none of that name) ...
    db::MemTable *Pamiec(const QString &nazwa) const;
    // ... and by its name in any case ("MEmPRBZF"), as the session finds the
    // tables its types declare.
    db::MemTable *PamiecBezWielkosciLiter(const QString &nazwa) const;
    // The data source made for a memory table of the family's layout
    // (nullptr: the layout gives the table none, or it is not the family's).
    db::DataSource *Zrodlo(const db::MemTable *tabela) const;
    // The collaborators on the module's databases, in its mode, with its plan
    // row and the session period's forms; they raise without a database.
    WierszeSprawozdania Wiersze() const;
    DodatkiSprawozdania Dodatki() const;
    NaglowkiSprawozdan Naglowki() const;
    SlownikiKlasyfikacji Slowniki() const;
    PlanyPoprzednie Plany() const;
    // Adds amounts counted in cents to SumaKwot (to the cent).
    void DodajDoSumyKwot(qint64 grosze);

    // ---- the family's rows ------------------------------------------------------------------------
    // Loads the rows of version IDSPRAW into the family's memory tables and
    // remembers the version's count of saves they were loaded at.
    bool Wczytaj(const QString &typ, int IDSPRAW);
    // Saves version IDSPRAW of the report `klucz` through the family as one
    // transaction: committed when the family succeeds, rolled back (nothing
    // stored) when it fails; an approved version (DATAZAK after 1999-01-01) is
    // refused unasked, and so is a version another workstation saved after
    // this module loaded its rows (the user loads it again). Inside an open
    // transaction it joins it.
    //
    // On the server a commit whose connection broke before its answer came
    // is asked after on the connection opened anew (whether the version's
    // row is the one the save's transaction wrote): a save stored is told
    // and answers true, one not stored answers false saying so; one that
    // cannot be asked yet is asked again before the next save of the version.
    bool ZapiszWTransakcji(int IDSPRAW, bool LiczSume, const KluczSprawozdania &klucz);
    // Another workstation saved the current version since its rows were
    // loaded here: a save of this module is refused until it is loaded
    // again. False when it cannot be read (the refusal then stays as told).
    bool WersjaZapisanaGdzieIndziej();
    // Opens the dictionaries of the type's forms (through the family).
    bool OtworzSlownikiTypu(const QString &typ);
    void WstrzymajKontrolki();
    void WznowKontrolki();
    // The data source of a type's rows ("Src" + type, + "2" for a one-letter
    // type; "SrcPRBZE" for PRBZ), one the family's layout made; nullptr when
    // the module has none. A module whose rows keep other names gives its own.
    virtual db::DataSource *ZrodloDanych(const QString &typ) const;

    // ---- header versions and their lifecycle ----------------------------------------------------
    // Subtype of a new header: 0 for a type not kept in the plan; the current
    // plan row's PODTYP when the plan query stands on a row of the type; else -1.
    int PodtypPlanu(const QString &TYPSPR);
    // Whether the type is reported in the period by units of the unit's JST
    // kind (klucz: the unit, its JST, the period and the type).
    bool TypDozwolony(const KluczSprawozdania &klucz);
    // Adds a header version and keeps the registry current: a report not yet
    // registered gets the version -1 ("wersja robocza", report date the last
    // day of the period); a registered one the next version (with TylkoNowy: 0,
    // nothing added). The new IDSPRAW, 0 when nothing was added.
    int DodajNaglowek(const KluczSprawozdania &klucz, bool TylkoNowy);
    // The session's unit and period, the plan's subtype.
    int DodajNaglowekBiezacy(const QString &TYPSPR, int CZAST);
    // Loads every version of a report into MemSprawozd (registering the report
    // when it has none). The number of versions, -1 on failure.
    int WczytajWersje(const KluczSprawozdania &klucz);
    int OtworzWersje(const QString &TYPSPR, int CZAST);
    bool WczytajBiezace(const QString &TYPSPR);
    bool ZapiszBiezace(const QString &TYPSPR, bool LiczSume);
    // Writes every loaded header back (nothing when the first version is -1).
    bool ZapiszNaglowek();
    // A new version of the report `klucz` whose versions are all approved,
    // holding the rows in memory (version IDSPRAW's); a partial report's
    // correction opens one of the approved whole report too. The new IDSPRAW,
    // 0 when none was made. PozycjeZmienione() tells whether the family
    // aligned the rows with new positions: the user must check them.
    int UtworzWersje(int IDSPRAW, const KluczSprawozdania &klucz);
    int UtworzKorekte(const QString &TYPSPR);
    bool PozycjeZmienione() const { return m_pozycjeZmienione; }
    // Approves a version: approval date today, the report stamp built from the
    // header and SumaKwot.
    bool Zatwierdz(int IDSPRAW);
    bool ZatwierdzBiezace();
    // Undoes an approval, unasked: the electronic signatures and the stored
    // XML of the version are deleted with it (ObslugaWersji asks first).
    bool CofnijZatwierdzenie(int IDSPRAW);
    // The number of electronic signatures of a version (0 where signing is
    // not set up); -1 on failure.
    int PodpisyElektroniczne(int IDSPRAW);
    // Deletes a version that was never dispatched, with everything kept for it.
    bool UsunWersje(int IDSPRAW, int CZAST);
    // Turns a registered (-1) report into version 0.
    bool AktywujWersjePierwotna(const KluczSprawozdania &klucz);

    // ---- rows ------------------------------------------------------------------------------------
    // The load statement of a row code (empty for an unknown code).
    void ZapytanieTabeli(const QString &kod, QString &tekst) const;
    QString ZapytanieTabeli(const QString &kod) const;
    // Loads the version's rows into the memory table by position.
    bool WczytajWiersze(int IDSPRAW, db::MemTable *mem, const QString &kod);

    // ---- signatories, parameters, remarks, electronic signatures ----------------------------------
    // IDSPRAW -2: the current MemSprawozd record's.
    bool JBSprawozdPodpisyWczytaj(int IDSPRAW);
    bool JBSprawozdPodpisyZapisz(int IDSPRAW);
    bool WczytajParametry(int IDSPRAW, const QString &typ);
    bool ZapiszParametry(int IDSPRAW);
    // The remarks records of a version into MemUwagi.
    bool WczytajUwagi(int IDSPRAW);
    // Replaces the version's remarks records by those of MemUwagi: the
    // version, unit, codes, period and type from the key, the rest from the
    // records. An empty MemUwagi keeps the stored records.
    bool ZapiszUwagi(int IDSPRAW, const KluczSprawozdania &klucz);
    bool EPodpisyOtworz(int IDSPRAW);
    void EPodpisyZamknij();
    bool EPodpisyCzyJest(int IDSPRAW);

    // ---- plan rows ----------------------------------------------------------------------------------
    // Opens the plan rows of a unit, type and period (klucz's PODTYP and CZAST
    // do not matter; from the buffer in buffer mode).
    bool OtworzPlan(const KluczSprawozdania &klucz);
    bool OtworzPlanBiezacy(const QString &typ);
    // The earlier report of the same year the plan of the report `klucz` can
    // be taken from (PlanyPoprzednie); `okres` its period code (empty when it
    // is a plan row never registered). False when there is none or on failure.
    bool ZnajdzPoprzednie(const KluczSprawozdania &klucz, QString &okres);
    // Copies that plan into the current period's report of `klucz`, one
    // transaction. False when there was nothing to copy from or into, or on
    // failure (nothing written then). OstrzezeniePlanu() then holds the
    // classification warning to show the user (empty when none).
    bool PrzepiszPlan(const KluczSprawozdania &klucz);
    const QString &OstrzezeniePlanu() const { return m_ostrzezeniePlanu; }
    // The name of a partial report (S_SPRCZAST on DB_JB); empty when there is none.
    void NazwaCzastki(int CZAST, QString &nazwa);
    void WlaczNazwyPlanu();
    void WylaczNazwyPlanu();
    // The title of the current header: the type's symbol, with the plan row's
    // symbol, section and chapter (Rb-3x), group (PRBN, PRBZ) or part.
    void TytulSprawozdania(QString &tekst);
    // The unit's number, a blank and its newest short name; empty without one.
    void NazwaJednostki(int ID_JB, QString &tekst);
    // Loads another unit's newest version of a report of the type into the
    // current header record and its rows (the per-unit workbook export); a
    // balance sheet's type follows the unit (BILJ below 90000, else BILL).
    bool WczytajNaglowekJednostki(int ID_JB, const QString &typ, int PODTYP);

    // ---- dictionaries (valid at the session period's end) -----------------------------------------------
    bool OtworzDzialy();
    bool OtworzGrupyParagrafow();
    bool OtworzParagrafyDochodow(const QString &kod = {});
    bool OtworzParagrafyWydatkow(const QString &kod = {});
    bool OtworzParagrafyDochodow4();
    bool OtworzParagrafyWydatkow4();
    bool OtworzRozdzialy(const QString &DZIAL);

    // After-open handler of the module's tables: the session's key guard.
    void TabelaAfterOpen(db::DataSet &tabela);

protected:
    // The reason of a failure of a family's own public routine (OstatniBlad).
    void ustawBlad(const QString &powod) { m_blad = powod; }
    void ustawBlad(const std::exception &e);
    void wyczyscBlad() { m_blad.clear(); }

private:
    void utworzSkladniki();
    void utworzPamiecRodziny();
    TrybOdczytu trybOdczytu() const { return {TrybBufora, BufId}; }
    db::Database &bazaSprawozdan() const;   // raises without one
    db::Database &bazaSlownikow() const;
    // The family, or a refusal with `powod` when the module has none.
    RodzinaSprawozdan &rodzina(const char *powod) const;
    RodzinaSprawozdan &rodzinaZapisu() const;
    // The key with PODTYP -1 replaced by the plan's subtype; raises when the plan has none.
    KluczSprawozdania ustalonyPodtyp(KluczSprawozdania klucz);
    // The session unit's key of a type and part.
    KluczSprawozdania kluczBiezacy(const QString &TYPSPR, int CZAST, int PODTYP) const;
    int wczytajWersje(const KluczSprawozdania &klucz);   // raises
    bool odswiezNaglowki(int IDSPRAW);
    void zapiszRodziny(int IDSPRAW, bool LiczSume, const KluczSprawozdania &klucz);
    bool otworzSlownik(const std::function<void(const SlownikiKlasyfikacji &)> &otworz);
    void obliczNazwePlanu(db::DataSet &ds);
    int biezacyIdSpraw() const;
    // The IDSPRAW of the current header; 0 with the reason kept when none is loaded.
    int wczytanyIdSpraw();
    // IDSPRAW -2 stands for the current MemSprawozd record's.
    int idSprawLubBiezacy(int IDSPRAW) const;
    bool noweFormularzeN() const;
    // The session user may change a report of the type of the unit.
    bool mozeModyfikowac(const QString &typ, int idJb) const;

    // A save whose commit broke: found out now (true stored, false not), or
    // nullopt while the server cannot be asked (kept for the next try).
    std::optional<bool> rozstrzygnijPrzerwanyZapis(int IDSPRAW);
    bool poPrzerwanymZatwierdzeniu(int IDSPRAW, const std::exception &e);

    // Keeps the reason of a failed write and marks the open transaction for a
    // rollback by its owner; answers false.
    bool bladZapisu(const std::exception &e);

    const KontekstSesji *m_kontekst;
    std::unique_ptr<RodzinaSprawozdan> m_rodzina;
    // IDSPRAW -> the count of saves of the version the rows in memory were
    // loaded at (or written at by this module's last save).
    QHash<int, int> m_licznikiZmian;
    // IDSPRAW -> a save whose commit broke: its transaction and the count it wrote.
    struct PrzerwanyZapis {
        qint64 transakcja = 0;
        int licznik = 0;
    };
    QHash<int, PrzerwanyZapis> m_przerwaneZapisy;
    // The family's memory tables as its layout names them (and by the
    // name in capitals), the data sources made for them, and the same
    // sources by their names; filled once, when the tables are made.
    QHash<QString, db::MemTable *> m_pamiec;
    QHash<QString, db::MemTable *> m_pamiecWielkimi;
    QHash<const db::MemTable *, db::DataSource *> m_zrodlaPamieci;
    QHash<QString, db::DataSource *> m_zrodlaPoNazwie;
    QString m_blad;
    bool m_bladZapisu = false;   // a writer failed inside a transaction it did not own
    bool m_pozycjeZmienione = false;
    QString m_ostrzezeniePlanu;
};

// ---- the current report module -------------------------------------------------------------------
// The data module of the open report; input forms, printing, approval and
// verification reach the report only through it. Cleared when that module
// is destroyed.
TdtmSprawJB *dtmSprawJB();
void UstawDtmSprawJB(TdtmSprawJB *modul);

// ---- the family module's lifetime ---------------------------------------------------------------
// The one counted instance of a report module class T, the acquire/release
// pair of a family. Acquire creates the module on first use (owner: the
// application; hourglass meanwhile), counts one more user and makes it the
// current report module; a module that exists is reused as it is. On failure
// it shows "Niepowodzenie przy dostępie do tabel bazy sprawozdań!" and answers
// false. Release counts one user less and below one frees the module (the
// current report module reference is cleared with it); releasing what does not
// exist answers true. On failure it shows "Niepowodzenie przy zwalnianiu
// zasobów modułu sprawozdań" and answers false.
//
// The module is made on the context set with UstawKontekst (the program's
// session by default, a test's own one when given): T(nullptr, kontekst), or
// T(nullptr) for a class that takes only its owner.
//
//     ModulSprawozdan<TdtmSprawJB_DW>::Acquire();   // a family writes no wrapper of its own
namespace ModulSprawozdanSzczegoly {
bool Acquire(QPointer<TdtmSprawJB> &instancja, int &licznik, const std::function<TdtmSprawJB *()> &utworz);
bool Release(QPointer<TdtmSprawJB> &instancja, int &licznik);
} // namespace ModulSprawozdanSzczegoly

template <class T>
class ModulSprawozdan {
public:
    static bool Acquire()
    {
        return ModulSprawozdanSzczegoly::Acquire(s_instancja, s_licznik, []() -> TdtmSprawJB * {
            if constexpr (std::is_constructible_v<T, QObject *, const KontekstSesji *>)
                return new T(nullptr, s_kontekst);
            else
                return new T(nullptr);
        });
    }
    static bool Release() { return ModulSprawozdanSzczegoly::Release(s_instancja, s_licznik); }
    static T *Instancja() { return static_cast<T *>(s_instancja.data()); }
    static int Licznik() { return s_licznik; }

    // The context of the modules made from now on (nullptr: the program's session).
    static void UstawKontekst(const KontekstSesji *kontekst) { s_kontekst = kontekst; }
    // That context as it stands now.
    static KontekstSesji Kontekst() { return s_kontekst ? *s_kontekst : KontekstSesjiProgramu(); }

    // The pair's instance while it exists, else the current report module
    // when it is one of T (a module another owner made, as the tests'
    // sessions do).
    static T *InstancjaLubBiezacy()
    {
        if (T *m = Instancja())
            return m;
        return dynamic_cast<T *>(dtmSprawJB());
    }

private:
    static inline QPointer<TdtmSprawJB> s_instancja;
    static inline int s_licznik = 0;
    static inline const KontekstSesji *s_kontekst = nullptr;
};

// The shared base instance, for code that needs header and plan operations only.
bool DtmSprawJBUtworz();
bool DtmSprawJBZwolnij();
