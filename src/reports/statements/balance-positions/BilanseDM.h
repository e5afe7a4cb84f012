#pragma once
// The balance engine of the statements whose rows are the positions of the
// report-position dictionary S_SPRPOZ arranged in a tree by PARENT (the
// profit and loss account "ZS" in JBZS, the fund statement "FJ" in JBFJ).
// A report row carries IDD, ID_S_SPRPO, PREV and CURR (and ROK, KWARTAL,
// ID_JST, ID_JB for the group sums).
//
// For one type and period the engine knows the positions in force, marks the
// sum positions (those with children) with their depth, the bold, blocked and
// grey rows, and fills a unit group's report with the sums of its members'
// current reports. The free routines sum one report bottom-up from the
// dictionary's multipliers.
//
// The sum multiplier MNOZNIKSUM: 0 or missing counts as 1; 999 and -999 mark
// positions summed by absolute value (within a report 999 adds |x|, -999
// subtracts it; in a group sum the members' amounts are added as absolute
// values whatever the sign); any other value multiplies the amount within a
// report, and the group sum of such a position is a plain sum.
//
// Amounts are fixed point with four decimals; every product is rounded to
// four decimals, ties to even. The engine holds no widget.
#include "platform/db/FieldType.h"
#include "reports/statements/ReprezentacjaDoPrzegladu.h"
#include "reports/framework/KontekstSesji.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {
class DataSet;
class Database;
} // namespace db

namespace bilanse {

// The multiplier as the sums take it: 0 and a missing value give 1.
double MnoznikSumy(const QVariant &mnoznik);
// 999 or -999: the position is summed by absolute value.
bool MnoznikBezwzgledny(double mnoznik);
// 1 for an amount of 0 or more, -1 below 0.
db::Currency ZnakKwoty(db::Currency kwota);
// A child's share in its parent's sum within one report: x * m rounded to
// four decimals (ties to even), or ±|x| for a multiplier of ±999.
db::Currency UdzialWSumie(db::Currency kwota, const QVariant &mnoznik);

// One position of S_SPRPOZ as the engine reads it.
struct PozycjaSlownika {
    int id = 0;
    int parent = 0;
    QString typ;
    bool pogrub = false;
    QVariant mnoznik;   // null when missing
    QDate dpocz, dkon;
};

// The whole dictionary of report positions, by id.
QHash<int, PozycjaSlownika> WczytajSlownikPozycji(db::Database &baza);
// The level of a position whose parent is `parent`: one for every non-zero
// parent met on the way up; the walk stops at 0 or at an id the dictionary
// does not hold (that id still counted). A circle of links ends the walk.
int Poziom(const QHash<int, PozycjaSlownika> &slownik, int parent);

class TdtmBilanse : public QObject {
    Q_OBJECT
public:
    // Table name (upper-cased) and type code; `kontekst` null: the session's.
    TdtmBilanse(QObject *owner, const QString &tabela, const QString &typ, const KontekstSesji *kontekst = nullptr);
    ~TdtmBilanse() override;

    // A code longer than four characters is refused (reported; the type stays).
    virtual void SetTypSpr(const QString &typ);
    virtual void SetTabela(const QString &tabela);
    bool UstawOkres(const QString &rok, const QString &okres);
    bool OtworzPozycje();
    bool OtworzPozycjeWOkresie(db::DataSet *raport);

    const QString &TypSpr() const { return m_typ; }
    const QString &Tabela() const { return m_tabela; }
    const QString &Rok() const { return m_rok; }
    const QString &Okres() const { return m_okres; }
    const QDate &KoniecOkresu() const { return m_koniec; }

    // The lists of one report.
    struct Suma {
        int idd = 0;
        int pozycja = 0;
        int poziom = 0;
    };
    bool WyznaczSumy(db::DataSet *raport, bool wyczysc);
    bool WyznaczFormatowanie(db::DataSet *raport, bool wyczysc);
    bool PrzygotujListy(db::DataSet *raport, bool wyczysc);
    void WyczyscListeSum() { m_sumy.clear(); }
    void WyczyscListyFormatowania();
    // The sum positions, deepest first (row order at equal depth).
    QList<Suma> Sumy() const;
    bool JestSuma(int pozycja) const;
    bool JestBlokowana(int pozycja) const { return m_blokowane.contains(pozycja); }
    bool JestPogrubiona(int pozycja) const { return m_boldy.contains(pozycja); }
    bool JestSzara(int pozycja) const { return m_szare.contains(pozycja); }

    // The cursor of a report's rows skips the blocked rows: to the next
    // (prior) row that is not blocked; moving forward past blocked last rows
    // comes back to the last row that is not blocked (backward: the mirror).
    void NastepnaOdblokowana(db::DataSet &raport) const;
    void PoprzedniaOdblokowana(db::DataSet &raport) const;
    void PrzesunKursor(db::DataSet &raport, bool doPrzodu) const;
    // Moves off the current row as PrzesunKursor does when it is blocked.
    void ZejdzZBlokowanej(db::DataSet &raport, bool doPrzodu) const;
    bool BiezacaBlokowana(const db::DataSet &raport) const;

    // A group report filled with its members' sums. False (reported) on a failure.
    bool SumujDlaGrupy(db::DataSet &raport);
    db::Currency SumaAbsPrev(int pozycja) const { return m_absPrev.value(pozycja); }
    db::Currency SumaAbsCurr(int pozycja) const { return m_absCurr.value(pozycja); }

protected:
    // Per-row hooks; the report's current row, its position found in the dictionary.
    virtual void DodajPogrubiona(db::DataSet &raport, const PozycjaSlownika &p);
    virtual void DodajBlokowana(db::DataSet &raport, const PozycjaSlownika &p);
    virtual void DodajSzara(db::DataSet &raport, const PozycjaSlownika &p);
    virtual void DodajSume(db::DataSet &raport, int parent);
    // A row a family computes itself though it has no children: the cursor
    // passes it by as it passes the sum rows.
    void Zablokuj(int pozycja) { m_blokowane.insert(pozycja); }

    db::Database *baza() const;
    const QHash<int, PozycjaSlownika> &Slownik() const { return m_slownik; }
    bool WMocy(int pozycja) const { return m_wMocy.contains(pozycja); }
    bool JestRodzicemWMocy(int pozycja) const { return m_rodziceWMocy.contains(pozycja); }

private:
    bool otworzSumyGrupy(int idJst, int idGrupy);
    void dodaj(QList<QPair<int, int>> &lista, QSet<int> &zbior, db::DataSet &raport, int pozycja);

    const KontekstSesji *m_kontekst = nullptr;
    KontekstSesji m_wlasny;
    QString m_typ, m_tabela, m_rok, m_okres;
    QDate m_koniec;
    bool m_slownikOtwarty = false;
    QHash<int, PozycjaSlownika> m_slownik;
    QString m_typWMocy;
    QDate m_koniecWMocy;
    bool m_wMocyOtwarte = false;
    QSet<int> m_wMocy, m_rodziceWMocy;
    QList<Suma> m_sumy;
    QSet<int> m_boldy, m_blokowane, m_szare;
    QHash<int, db::Currency> m_grupPrev, m_grupCurr, m_absPrev, m_absCurr;
};

// The group sums with an engine made for the call.
bool SumujDlaGrupy(db::DataSet &raport, const QString &typ, const QString &tabela, const KontekstSesji *kontekst = nullptr);

// The sum positions of one report as (position, level), deepest first.
struct PoziomSumy {
    int pozycja = 0;
    int poziom = 0;
};
QList<PoziomSumy> WyznaczPoziomy(db::DataSet &raport, const QHash<int, PozycjaSlownika> &slownik);
// The row of position `parent` gets the sums of its children's amounts, each
// taken with its multiplier (a parent without child rows gets 0). False
// (reported) on a failure.
bool WstawSumeAuto(db::DataSet &raport, int parent, const QHash<int, PozycjaSlownika> &slownik);
// The sum positions whose amounts the user typed (not zero, not their sum
// already) the automatic sums would replace, in the report's order, each as
// "name: label old → new" (the labels of PREV and CURR given); the report is
// not changed.
QStringList ZastepowaneSumyAutomatyczne(db::DataSet &raport, db::Database &baza, const QString &etykietaPrev,
                                        const QString &etykietaCurr);
// Every sum position of the report summed, deepest first, so that a parent
// sees its children's new values. `poziomy` receives the level list. The
// result is that of the last sum (false for a report without sums).
bool LiczSumyAutomatyczne(db::DataSet &raport, db::Database &baza, QList<PoziomSumy> *poziomy = nullptr);

} // namespace bilanse
