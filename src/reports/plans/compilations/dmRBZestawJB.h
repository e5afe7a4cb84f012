#pragma once
// The collective statements of the Rb-30 .. Rb-34 reports: the module that
// prints them (the template of the type and period, the row sums of the unit
// as the template's data sets, the variables, the pages of the period's
// layout) and, for Rb-33, the sums by fund symbol that the template reads
// through its functions "KOD" and "KODPAR".
#include "platform/print/FunkcjeWydruku.h"
#include "platform/print/ZbiorDanych.h"
#include "reports/framework/KontekstSesji.h"
#include "reports/framework/druk/TRaportJB.h"
#include "reports/plans/compilations/WierszeZestawien.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

namespace druk {
class Szablon;
}

// The dominant report whose identification heads the statement.
struct SprawozdanieDominujace {
    QString czesc, dzial, rozdzial;
};

// The layout rules of the statements, by the period's end.
namespace SzablonyZestawien {
// The template file of a statement type: "jb_RB30Par.frf" ... "jb_RB34Par.frf";
// Rb-30 from 2014 "jbRB30Par_1.frf". Rb-34 has a file per form: from 2014
// "jb_RB34Par.frf", from June 2006 (receivables written down and interest
// added) "jb_RB34Par_2013.frf", before it "jb_RB34Par_2006.frf".
QString Szablon(const QString &typ, bool okresOd2014, bool okresOd2006_06 = true);
// The pages to hide. Rb-30 and Rb-31 (three pairs of old and new layout):
// from the 2005 layout 0, 2 and 4, before it 1, 3 and 5. Rb-33 (eight pages):
// after 2009 pages 0 to 3; else 4 to 7 and, from the 2005 layout, 0 and 2,
// before it 1 and 3.
QVector<int> StronyUkryte(const QString &typ, bool wzor2005, bool wzor2010);
// Every page on, then the listed ones off.
void UstawStrony(druk::Szablon &szablon, const QVector<int> &ukryte);
} // namespace SzablonyZestawien

// The sums by fund symbol of one statement (the Rb-33 one), attached to its
// report while it lives: the template's functions "KOD" and "KODPAR" position
// the sums on a code (and paragraph) and give the field named by their last
// argument ("R1", "R4", "R5"); a code without data gives nothing. Freeing it
// gives the report its previous functions back.
class TRBZestaw3xJB {
public:
    TRBZestaw3xJB(TRaportJB &raport, db::Database &baza, const WierszeZestawien::Parametry &parametry);
    virtual ~TRBZestaw3xJB();
    TRBZestaw3xJB(const TRBZestaw3xJB &) = delete;
    TRBZestaw3xJB &operator=(const TRBZestaw3xJB &) = delete;

    // The report-table code ("RB33").
    const QString &Tabela() const { return m_tabela; }
    const QString &Symbol() const { return m_parametry.VAL1; }
    // The template's user functions; `nazwa` compared upper-cased.
    QVariant FunkcjaUzytkownika(const QString &nazwa, const QVariantList &argumenty);
    // At the start of each run of the report: its data sets and pages.
    virtual void PoczatekWydruku(druk::Szablon &szablon) = 0;
    void OtworzSumy();
    void ZamknijSumy();

    const druk::ZbiorDanych &KodParSum() const { return m_kodParSum; }
    const druk::ZbiorDanych &KodSum() const { return m_kodSum; }

protected:
    virtual void UstawTabele() = 0;
    virtual void UstawParametry() {}
    void PodlaczRaport();
    void OdlaczRaport();
    void Zainicjuj();
    TRaportJB &m_raport;
    db::Database &m_baza;
    WierszeZestawien::Parametry m_parametry;
    QString m_tabela;

private:
    druk::ZbiorDanych m_kodParSum, m_kodSum;
    std::optional<druk::FunkcjeWydruku::Funkcja> m_poprzedniKod, m_poprzedniKodPar;
    bool m_podlaczony = false;
};

class TRBZestaw33JB : public TRBZestaw3xJB {
public:
    TRBZestaw33JB(TRaportJB &raport, db::Database &baza, const WierszeZestawien::Parametry &parametry);
    // The period's pages (after 2009 the last four, else by the 2005 layout)
    // and the band rows of the sections X and Y.
    void PoczatekWydruku(druk::Szablon &szablon) override;
    // Period rules (tests; the session's otherwise).
    std::function<bool()> Wzor2005, Wzor2010;

protected:
    void UstawTabele() override { m_tabela = QStringLiteral("RB33"); }
};

class TdtmRBZestawJB {
public:
    TdtmRBZestawJB();
    ~TdtmRBZestawJB();

    TRaportJB frRBzestaw;

    // The session the statements are made in (its session record and database).
    KontekstSesji Kontekst;
    // The statement being printed: its type and dominant report.
    QString Typ;
    SprawozdanieDominujace Dominujace;
    // The addressee's text chosen for the printout.
    QString TekstAdresata;

    // Loads the template unless the report already holds that file. A missing
    // file: the error "Brak pliku definiującego wydruk zestawienia\r(" path ")".
    // True when the report now holds that file.
    bool ZaladujSzablon(TRaportJB &raport, const QString &plik);
    // The whole printout: the template of the type and period, the addressee,
    // the pages, the preview; afterwards the data is closed.
    void DrukujZestawienie(const QString &szablon);
    // Everything before the addressee and the preview: the template loaded,
    // the data sets and variables in the report, the pages of the period.
    // False when the template is missing.
    bool PrzygotujZestawienie(const QString &szablon);
    QVariant PodajZmienna(const QString &nazwa) const;
    void UstawSymbolRB33(const QString &symbol);
    // "RB32" or "RB34": the table the Rb-32 row queries read.
    void UstawTabeleRB32(const QString &typ);
    void ZamknijZapytania();

    // The Rb-33 sums module attached to the report (the form owns it).
    TRBZestaw3xJB *Zestaw33 = nullptr;
    // The table the Rb-32 row queries read ("RB32" or "RB34").
    const QString &Tabela32() const { return m_tabela32; }
    // The data sets the last preparation gave the report, by name.
    QStringList Zbiory() const { return m_zbiory; }

    // The addressee's choice (1: chosen, its text in TekstAdresata) and the
    // preview of the prepared printout; the statements window gives the
    // program's own. Without a choice the addressee is not asked for; without
    // a preview nothing is shown.
    std::function<int(QString &tekstAdresata)> WyborAdresata;
    std::function<void(TRaportJB &)> Podglad;

private:
    QString m_symbol33;
    QString m_tabela32 = QStringLiteral("RB32");
    QStringList m_zbiory;
};

namespace dmRBZestawJB {
// Creates the module once, on the session `k`; true when it exists.
bool UtworzRBZestaw(const KontekstSesji &k);
void ZwolnijRBZestaw();
TdtmRBZestawJB *dtmRBZestawJB();
// The period and unit of the session `k` for the sums.
WierszeZestawien::Parametry ParametrySesji(const KontekstSesji &k);
} // namespace dmRBZestawJB
