#pragma once
// The report data module of the two-part position-list debt reports: the
// receivables report from 2008 (Rb-N, type "N": part A the "NA" positions in
// JBN21, part B the "NB" positions in JBN21B) and the State Treasury report
// (Rb-ZN, type "ZN": parts "ZNZ" and "ZNN", both in JBZN2 told apart by
// PODTYPSPR). Each part is a memory table of the positions of the position
// dictionary in KOLEJ order, each row with its amounts by kind of debtor or
// creditor and the position's symbol (JESTU, read from its name).
//
// The module makes the rows of a new report from the positions valid over
// the whole period of the report, loads a version's rows (making them first
// for a version found without any, outside the import buffer), saves both
// parts and the remarks record as one transaction, keeps the sums of both
// parts after every posted row (parents from their children, the fixed row
// sums of the receivables form of 2008 and 2009, the column totals), and
// fills a unit group's report with the sums of its members' reports.
//
// The families (TdtmSprawJB_N21, TdtmSprawJB_ZN2) describe their parts in a
// UkladPozycji and name their tables and data sources.
#include "reports/framework/formularz/pozycje/SumyPozycji.h"
#include "reports/framework/SumyGrupowe.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/drzewo/SumyDrzewa.h"
#include "reports/framework/sesja/UslugiSesjiSprawozdan.h"

#include <array>

namespace db {
class DataSource;
class MemTable;
} // namespace db

// One part of a report.
struct CzescPozycji {
    // How a part's parents get their sums.
    enum class Sumy {
        Brak,           // no position sums
        Drzewo,         // parents from their children (PARENT), in every period
        Drzewo2010,     // so for periods ending on or after 2010-01-01; the fixed row sums of 2008 and 2009 before
    };
    QString pamiec;       // the memory table ("MemN21")
    QString zrodlo;       // its data source ("SrcN21")
    QString tabela;       // the report table ("JBN21")
    QString kod;          // the row code the loader and the writer know ("NA", "NB", "ZNZ", "ZNN")
    QString typPozycji;   // TYPSPR of the part's positions in S_SPRPOZ
    QString podtyp;       // PODTYPSPR of the part's rows in a table shared by both parts; empty otherwise
    Sumy sumy = Sumy::Brak;
    const QVector<SumyPozycji::SumaKolumn> *sumyKolumn = nullptr;
};

struct UkladPozycji {
    QString typ;              // the report type ("N", "ZN")
    std::array<CzescPozycji, 2> czesci;
    bool czescBudzetuZPlanu = false;   // every row's CZESC is the plan row's VAL1
};

// The rows and the remarks record of a version of such a report.
class RodzinaPozycji : public RodzinaSprawozdan {
public:
    explicit RodzinaPozycji(UkladPozycji uklad) : m_uklad(std::move(uklad)) {}
    QVector<Tabela> UkladPamieci() const override;
    void Wczytaj(TdtmSprawJB &modul, const QString &typ, int IDSPRAW) override;
    void Zapisz(TdtmSprawJB &modul, int IDSPRAW, bool LiczSume, const KluczSprawozdania &klucz) override;
    void WstrzymajKontrolki(TdtmSprawJB &modul) override;
    void WznowKontrolki(TdtmSprawJB &modul) override;

private:
    UkladPozycji m_uklad;
};

class TdtmSprawJB_Pozycje : public TdtmSprawJB {
    Q_OBJECT
public:
    TdtmSprawJB_Pozycje(QObject *owner, const UkladPozycji &uklad, const KontekstSesji *kontekst);

    const UkladPozycji &Uklad() const { return m_uklad; }
    // The memory table and the data source of part 0 (A) or 1 (B).
    db::MemTable *Czesc(int czesc) const { return m_czesci.at(czesc); }
    db::DataSource *ZrodloCzesci(int czesc) const { return m_zrodla.at(czesc); }
    db::MemTable *MemS_SprPoz;   // the positions the last part of a new report was made of
    db::DataSource *SrcS_SprPoz;

    // Part A's rows, whatever the type asked.
    db::DataSource *ZrodloDanych(const QString &typ) const override;

    // While set, a posted row recomputes no sums (loads, group fills, a
    // version that may not be edited, the version chooser). Set from
    // creation; the form clears it for an editable open version. It also
    // keeps a recomputation from starting itself through its own posts.
    bool SumyWstrzymane = true;
    // Every automatic sum of both parts: the parents (by the part's rule),
    // then the column totals of every row. Nothing while the sums are held.
    // All are computed before any is written: when a total goes past the
    // range of its cell, none is written (the amounts typed stay, the totals
    // keep what they held) and OdmowaSum() tells why; the next recomputation
    // with the amounts back in range writes them all.
    void PrzeliczSumy();
    // Why the last recomputation wrote no sum (ZakresSum::Odmowa); empty when it wrote them.
    const QString &OdmowaSum() const { return m_odmowaSum; }
    // The rows of a part that hold sums, for the form's painting and moves:
    // the parents of the tree, the targets of the fixed sums; none in a part
    // without position sums.
    drzewo::SumyDrzewa SumyCzesci(int czesc) const;
    // The part's parents follow the tree in the session's period (not the fixed sums of 2008 and 2009).
    bool SumyDrzewem(int czesc) const;

    // The rows of version IDSPRAW of the report `klucz`: one zeroed row per
    // position of each part valid over the whole period, with the unit's
    // codes and the header's report date (and the part's PODTYPSPR, the plan
    // row's CZESC); both parts in one transaction. Raises on failure.
    void UtworzPozycje(int IDSPRAW, const KluczSprawozdania &klucz);
    // The version has rows in some table of its parts.
    bool MaWiersze(int IDSPRAW) const;

    // A unit group's open report: every row of both parts gets the sums of
    // its position over the current versions of the group's members' reports
    // of the period (the group itself never counts), 0 where no member has
    // the position; the parents are the form's to recompute. `liczniki`:
    // the counts of the message. False with the reason (OstatniBlad).
    bool LiczZbiorcze(SumyGrupowe::Liczniki &liczniki);
    // The session's unit is a unit group (its TYP_JB of the period is "G").
    bool JednostkaJestGrupa() const;

signals:
    // A recomputation ended; `odmowa` as OdmowaSum().
    void SumyPrzeliczone(const QString &odmowa);

private:
    void przygotujCzesc(db::MemTable &t);

    UkladPozycji m_uklad;
    std::array<db::MemTable *, 2> m_czesci{};
    std::array<db::DataSource *, 2> m_zrodla{};
    QString m_odmowaSum;
};

// The module's sums held for a scope (a recomputation's own posts, a
// correction being loaded), then as they were.
class WstrzymaneSumy {
public:
    explicit WstrzymaneSumy(TdtmSprawJB_Pozycje &modul) : m_flaga(modul.SumyWstrzymane), m_poprzednio(m_flaga) { m_flaga = true; }
    ~WstrzymaneSumy() { m_flaga = m_poprzednio; }
    WstrzymaneSumy(const WstrzymaneSumy &) = delete;
    WstrzymaneSumy &operator=(const WstrzymaneSumy &) = delete;

private:
    bool &m_flaga;
    bool m_poprzednio;
};

// The message of the counts after a group's sums:
// "Ilość sprawozdań - 3, brakujących - 1, nie zakończonych - 1".
QString KomunikatLicznikow(const SumyGrupowe::Liczniki &l);

// A family's part in the report session: its counted pair
// (RodzinaPary<ModulSprawozdan<T>>()), and the rows of a new report made by
// the session's module.
RodzinaSesji RodzinaSesjiPozycji(RodzinaSesji para);
