#pragma once
// What differs between the forms of the two supplementary annual reports,
// given to the one form TfrmUNZ as its paged tree form's policy: the report's
// pages (Rb-UN one, the positions of part A; Rb-UZ six, one per part of the
// statutory form) with their titles and columns, the tables the pages show
// (Rb-UN the module's rows themselves, Rb-UZ the page tables of TdtmUZ), how
// the rows reach the pages after a load and come back before a save, the row
// totals (Rb-UZ pages B and C), the print templates and the columns the
// period shows.
#include "reports/framework/drzewo/PolitykaStron.h"

#include <memory>

class TdtmSprawJB_UNZ;
class TdtmUZ;

class PolitykaUNZ : public PolitykaStronDrzewa {
public:
    explicit PolitykaUNZ(TdtmSprawJB_UNZ &modul) : m_modul(modul) {}

    // The policy of the type ("UN" or "UZ"); nullptr for another type.
    static std::unique_ptr<PolitykaUNZ> Dla(const QString &typ, TdtmSprawJB_UNZ &modul);

    // The amounts of the type; "frUNZUwagi".
    QStringList PolaKwot() const override;
    QString ZbiorUwag() const override;
    // MemUNZ, MemUNZR, the module's switch of the sums, the group fill of the type's table.
    db::MemTable &Wiersze() const override;
    db::MemTable &WierszeZaokraglone() const override;
    bool &SumyWstrzymane() const override;
    bool SumujGrupe(const KontekstSesji &k) override;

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
    QString PrzeliczWiersze(db::DataSet &dane) override;
    void UstawPoZapisie(std::function<void(int strona)> f) override;

    TdtmUZ &DaneStron() const { return *m_uz; }
    // The forms of the fourth quarter of 2013 on: the period ends on or after 2013-10-01.
    static bool Od2013_10(const KontekstSesji &k);

private:
    std::unique_ptr<TdtmUZ> m_uz;
};
