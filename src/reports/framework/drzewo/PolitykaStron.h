#pragma once
// What a paged tree form (TFrmStronDrzewa) is given by its report family: the
// report's pages, each a tree-ordered grid of positions with its title and
// columns; the tables the pages show (exact and rounded) and how the
// module's rows reach the pages after a load and come back before a save;
// the row totals computed before the parents are summed; the print
// templates; and the few things of the family's data module the form needs
// (its rows, the switch that holds the sums, the fill of a unit group).
#include "reports/framework/KontekstSesji.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace db {
class DataSet;
class DataSource;
class MemTable;
} // namespace db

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

class PolitykaStronDrzewa {
public:
    PolitykaStronDrzewa() = default;
    virtual ~PolitykaStronDrzewa() = default;
    PolitykaStronDrzewa(const PolitykaStronDrzewa &) = delete;
    PolitykaStronDrzewa &operator=(const PolitykaStronDrzewa &) = delete;

    virtual QString Typ() const = 0;
    // The form's caption before the report's title replaces it.
    virtual QString TytulOkna() const = 0;
    // The print template object, plain or e-signed.
    virtual QString Szablon(bool epodpis) const = 0;
    // The template page that holds the remarks (switched off when there are none),
    // and the print data set of the rows with a remark.
    virtual int StronaUwag() const = 0;
    virtual QString ZbiorUwag() const = 0;
    // The amounts the parents sum and the rounded views round.
    virtual QStringList PolaKwot() const = 0;

    virtual const QVector<OpisStrony> &Strony() const = 0;
    virtual db::MemTable &Dokladne(int strona) const = 0;
    virtual db::MemTable &Zaokraglone(int strona) const = 0;
    virtual db::DataSource *Zrodlo(int strona) const = 0;
    virtual db::DataSource *ZrodloR(int strona) const = 0;
    // Whether a column shows in the session period, and its title there.
    virtual bool KolumnaWidoczna(int strona, const QString &pole, const KontekstSesji &k) const { return true; }
    virtual QString TytulKolumny(int strona, const KolumnaStrony &kolumna, const KontekstSesji &k) const
    {
        return kolumna.tytul;
    }

    // The module's rows onto the pages (after a load) and back (before a
    // save); nothing where the pages are the rows themselves.
    virtual void Rozdziel() {}
    virtual void Scal() {}
    // Pending edits of the pages posted.
    virtual void ZatwierdzEdycje() {}
    virtual void WstrzymajKontrolki() {}
    virtual void WznowKontrolki() {}
    // The row totals of a page's rows (or of the module's rows) before the
    // parents are summed: why a total cannot be held by its cell (none is
    // then written), empty when they were written.
    virtual QString PrzeliczWiersze(db::DataSet &) { return {}; }
    // The form's recomputation after a row of a page is posted.
    virtual void UstawPoZapisie(std::function<void(int strona)> f) = 0;

    // ---- the family's data module -----------------------------------------------------------------------
    // The rows of the open version (what is loaded and saved) and their rounded copy.
    virtual db::MemTable &Wiersze() const = 0;
    virtual db::MemTable &WierszeZaokraglone() const = 0;
    // While set, a posted row does not recompute the parent sums.
    virtual bool &SumyWstrzymane() const = 0;
    // A unit group's report filled with the sums of its members' reports of
    // the session period; false when nothing was written.
    virtual bool SumujGrupe(const KontekstSesji &k) = 0;
};
