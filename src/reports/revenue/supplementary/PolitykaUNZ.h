#pragma once
// What differs between the forms of the two supplementary annual reports,
// given to the one form TfrmUNZ as a small policy object: the report's
// pages (Rb-UN one, the positions of part A; Rb-UZ six, one per part of the
// statutory form) with their titles and columns, the tables the pages show
// (Rb-UN the module's rows themselves, Rb-UZ the page tables of TdtmUZ), how
// the rows reach the pages after a load and come back before a save, the row
// totals (Rb-UZ pages B and C), the print templates and the columns the
// period shows.
#include "reports/framework/KontekstSesji.h"

#include <QString>
#include <QVector>
#include <functional>
#include <memory>

namespace db {
class DataSet;
class DataSource;
class MemTable;
} // namespace db

class TdtmSprawJB_UNZ;
class TdtmUZ;

struct KolumnaStrony {
    QString pole;
    QString tytul;
    bool tylkoOdczyt = false;   // a total the form computes
};

struct OpisStrony {
    QString nazwa;          // "Str1A"
    QString zakladka;       // the page's caption (" Str.1 &A ")
    QString tytul;          // the title above its grid
    QString siatka;         // the grid's name ("GridStr1A")
    QString zbiorWydruku;   // the print data set of its rows ("frds1A")
    QVector<KolumnaStrony> kolumny;   // the name column first, then the amounts
};

class PolitykaUNZ {
public:
    explicit PolitykaUNZ(TdtmSprawJB_UNZ &modul) : m_modul(modul) {}
    virtual ~PolitykaUNZ() = default;
    PolitykaUNZ(const PolitykaUNZ &) = delete;
    PolitykaUNZ &operator=(const PolitykaUNZ &) = delete;

    // The policy of the type ("UN" or "UZ"); nullptr for another type.
    static std::unique_ptr<PolitykaUNZ> Dla(const QString &typ, TdtmSprawJB_UNZ &modul);

    virtual QString Typ() const = 0;
    // The form's caption before the report's title replaces it.
    virtual QString TytulOkna() const = 0;
    // The print template object, plain or e-signed.
    virtual QString Szablon(bool epodpis) const = 0;
    // The template page that holds the remarks (switched off when there are none).
    virtual int StronaUwag() const = 0;
    // The amounts the parents sum and the rounded views round.
    QStringList PolaKwot() const;

    virtual const QVector<OpisStrony> &Strony() const = 0;
    virtual db::MemTable &Dokladne(int strona) const = 0;
    virtual db::MemTable &Zaokraglone(int strona) const = 0;
    virtual db::DataSource *Zrodlo(int strona) const = 0;
    virtual db::DataSource *ZrodloR(int strona) const = 0;
    // Whether a column shows in the session period, and its title there.
    virtual bool KolumnaWidoczna(int strona, const QString &pole, const KontekstSesji &k) const;
    virtual QString TytulKolumny(int strona, const KolumnaStrony &kolumna, const KontekstSesji &k) const;

    // The module's rows onto the pages (after a load) and back (before a
    // save); nothing where the pages are the rows themselves.
    virtual void Rozdziel() {}
    virtual void Scal() {}
    // Pending edits of the pages posted.
    virtual void ZatwierdzEdycje() {}
    virtual void WstrzymajKontrolki() {}
    virtual void WznowKontrolki() {}
    // The row totals of a page's rows (or of the module's rows) before the parents are summed.
    virtual void PrzeliczWiersze(db::DataSet &) {}
    // The form's recomputation after a row of a page is posted.
    virtual void UstawPoZapisie(std::function<void(int strona)> f) = 0;

protected:
    TdtmSprawJB_UNZ &m_modul;
};

// Rb-UN: one page, the module's rows and their rounded copy.
class PolitykaUN : public PolitykaUNZ {
public:
    using PolitykaUNZ::PolitykaUNZ;
    QString Typ() const override { return QStringLiteral("UN"); }
    QString TytulOkna() const override;
    QString Szablon(bool epodpis) const override;
    int StronaUwag() const override { return 1; }
    const QVector<OpisStrony> &Strony() const override;
    db::MemTable &Dokladne(int) const override;
    db::MemTable &Zaokraglone(int) const override;
    db::DataSource *Zrodlo(int) const override;
    db::DataSource *ZrodloR(int) const override;
    void UstawPoZapisie(std::function<void(int strona)> f) override;
};

// Rb-UZ: six pages over the page tables of TdtmUZ, the row totals of B and C,
// the seventh amount of page B from the fourth quarter of 2013.
class PolitykaUZ : public PolitykaUNZ {
public:
    explicit PolitykaUZ(TdtmSprawJB_UNZ &modul);
    ~PolitykaUZ() override;
    QString Typ() const override { return QStringLiteral("UZ"); }
    QString TytulOkna() const override;
    QString Szablon(bool epodpis) const override;
    int StronaUwag() const override { return 2; }
    const QVector<OpisStrony> &Strony() const override;
    db::MemTable &Dokladne(int strona) const override;
    db::MemTable &Zaokraglone(int strona) const override;
    db::DataSource *Zrodlo(int strona) const override;
    db::DataSource *ZrodloR(int strona) const override;
    bool KolumnaWidoczna(int strona, const QString &pole, const KontekstSesji &k) const override;
    QString TytulKolumny(int strona, const KolumnaStrony &kolumna, const KontekstSesji &k) const override;
    void Rozdziel() override;
    void Scal() override;
    void ZatwierdzEdycje() override;
    void WstrzymajKontrolki() override;
    void WznowKontrolki() override;
    void PrzeliczWiersze(db::DataSet &dane) override;
    void UstawPoZapisie(std::function<void(int strona)> f) override;

    TdtmUZ &DaneStron() const { return *m_uz; }
    // The forms of the fourth quarter of 2013 on: the period ends on or after 2013-10-01.
    static bool Od2013_10(const KontekstSesji &k);

private:
    std::unique_ptr<TdtmUZ> m_uz;
};
