#pragma once
// The balance positions of a JST's year (JBBILPOZ): the dictionary's
// positions of a report type (S_BILANSPOZ), common to every unit (ID_JB 0),
// and positions the user adds for one unit or for each unit. Both sides,
// assets "A" and liabilities "P", are trees through PARENT (the parent row's
// ID_BILPOZ) ordered by KOLEJ.
//
// The module keeps the year's rows in memory and every operation works on
// them: nothing reaches the database until Zapisz, which writes every change
// (and deletes the mapping rows of deleted positions) in one short
// transaction, all or nothing. So an editing session holds no write lock
// while a person edits, and leaving without saving leaves the database as
// it was, the synchronisation with the dictionary included. A row added
// here has a negative id until it is saved.
//
// Names and every other value go into the statements as bound values.
// The module holds no widget; it asks through the dialog service.
#include "reports/framework/KontekstSesji.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>
#include <functional>

namespace db {
class Database;
} // namespace db

namespace bilanse {

// One row of JBBILPOZ.
struct PozycjaBilansu {
    int ID_BILPOZ = 0;
    int ID_JST = 0;
    int ID_JB = 0;
    QString ROK;
    QString OKRES = QStringLiteral("4");
    int OKRES2 = 0;
    QString TYP;
    QString NAZWA;
    QString MOZNADODAC = QStringLiteral("N");
    QString WIDOCZNE = QStringLiteral("T");
    int KOLEJ = 0;
    int PARENT = 0;
    QString TYPSPR;
    QDate DPOCZ, DKON;
    QString STATUS;
    bool MAP = false;
    int ID_S_BILPOZ = 0;
    QVariant MNOZNIK, DOPUSZCZAZNAK, HINTEDYCJI;

    bool slownikowa() const { return ID_S_BILPOZ > 0 && ID_S_BILPOZ < 10001; }
    bool operator==(const PozycjaBilansu &) const = default;
};

// The position of the state earmarked funds, under which the funds of the
// JST's kind are added ("Wstaw fundusze celowe"): a liabilities position of
// the dictionary at the top of its side named for them ("B. Państwowy fundusz
// celowy", "C. Państwowe fundusze celowe"), or the dictionary's position 98.
bool PozycjaFunduszyCelowych(const PozycjaBilansu &p);

// A user position's ids start here (ID_S_BILPOZ = ID_BILPOZ + 10000).
inline constexpr int kPozycjaUzytkownika = 10000;
// The end of every open validity.
QDate DataOtwarta();

// The order number for a new child of the parent `p` (order number `k`, 0:
// read from the table) for the unit `idJb`: the next after the largest of
// its children, at least k + 1; the children renumbered k + 1, k + 2, ...
// when they have reached k + 99; -1 when the parent has 99 children for the
// unit or no number is left. Children of another unit do not count.
int PodajNastepnaKolej(db::Database &baza, int p, int k, int idJb);
// The children of `p` for the unit numbered k + 1, k + 2, ... in their order;
// false when a number would pass k + 99 or the parent is not found.
bool PrzenumerujPodrzedne(db::Database &baza, int p, int k, int idJb);

// The rule both work by, over a list of (order number) of the children: the
// number for a new child, or -1; `przenumeruj` set when the children must be
// renumbered first (then the result is k + n + 1).
int NastepnaKolej(const QList<int> &kolejeDzieci, int k, bool *przenumeruj = nullptr);

// Whether the dictionary's positions of the balance type in force on the day
// make a whole balance sheet: both sides, and every position's parent in
// force too (see the parents the form of 2018 moved, dmBilPozJB.cpp). A
// database delivered without the positions of a period's form has none or a
// few of them.
bool SlownikBilansuPelny(db::Database &baza, const QString &typSpr, const QDate &dzien);
// What the user is told when it is not.
QString KomunikatNiepelnegoSlownika(const QDate &dzien);

class TdtmBilPozJB : public QObject {
public:
    explicit TdtmBilPozJB(const KontekstSesji *kontekst = nullptr, QObject *owner = nullptr);
    ~TdtmBilPozJB() override;

    // What the caller sets before Wczytaj.
    QString Rok;
    QString Okres = QStringLiteral("4");
    QString TypSpr = QStringLiteral("BILJ");
    int IdJst = 0;
    // The unit chosen (0: all units; negative: none, only the common positions
    // shown and nothing added), and the view flags of the editor.
    int IdJb = 0;
    bool WszystkieJednostki = false;
    bool TylkoWspolne = false;

    // Reads the year's rows of the JST from the database, dropping every
    // change not saved.
    void Wczytaj();
    // Wczytaj, then the synchronisation with the dictionary (in memory).
    void AktualizujBilPoz();
    // Writes every change in one transaction; false (the user told, nothing
    // written) on a failure. The rows are read again after a save.
    bool Zapisz();
    // Whether something differs from what was read.
    bool Zmieniony() const;
    // The rows as they are now are what the editor opened with (the
    // synchronisation at opening included): ZmienionyOdOtwarcia tells whether
    // the person changed something since.
    void ZapamietajOtwarcie();
    bool ZmienionyOdOtwarcia() const;
    // The rows that would be written and deleted by Zapisz (for tests).
    int LiczbaZmian() const;

    // The rows of a side as the editor shows them: the view flags and the
    // unit applied, in order of KOLEJ.
    QList<PozycjaBilansu> Widok(const QString &typ) const;
    // Every row held (all units), by id; nullptr when none.
    const PozycjaBilansu *Pozycja(int id) const;
    const QList<PozycjaBilansu> &Wiersze() const { return m_wiersze; }
    // The name of a row's parent, empty when none.
    QString NazwaRodzica(int id) const;

    // ---- editing operations on the row `id` -------------------------------------------------------------
    // Adds a position named `nazwa` under the row (a dictionary row) or beside
    // it (a user row), for the unit chosen or for every unit. The number of
    // units passed over for a duplicate name, 0 when none, -1 on a failure;
    // `nowe` receives the ids of the rows added.
    int DodajPozycje(int id, const QString &nazwa, QList<int> *nowe = nullptr);
    // Whether the row may be deleted: no report holds a non-zero amount of it
    // and no approved report holds it.
    bool MoznaUsunac(int id, bool komunikaty);
    // Deletes the row (and, when mapped, its mapping rows at the save).
    void UsunPozycje(int id);
    // Withdraws the row (STATUS "D", WIDOCZNE "N").
    void WycofajPozycje(int id);
    // Deletes the row when MoznaUsunac allows, otherwise withdraws it. True: deleted.
    bool UsunLubWycofaj(int id, bool komunikaty);
    // A user row exchanges its number with the next (prior) non-dictionary row
    // of its side in the view. True when it moved.
    bool PrzesunWDol(int id);
    bool PrzesunWGore(int id);
    // The new parent of a user row; refused (false) for a parent that is the
    // row itself or one of its descendants.
    bool ZmienRodzica(int id, int parent);
    // The row's name, validity and mapping flag.
    bool UstawNazwe(int id, const QString &nazwa);
    bool UstawDaty(int id, const QDate &dpocz, const QDate &dkon);
    // The parent a picked row gives a moved row: -1 when the picked row takes
    // no children, its id for a dictionary row, its parent for a user row.
    int RodzicZWybranej(int wybrana) const;
    // Every user row deleted (or withdrawn when it may not be), then the
    // synchronisation.
    void UstawJakWSlowniku();
    // The earmarked funds of the JST kind in force at the period's end, added
    // under the row (its children must be none). False when it has children
    // already (warned) or the dictionary has no fund for the kind (told, with
    // the kinds its funds are for).
    bool WstawFunduszeCelowe(int id, const QString &typJst);
    // That last message: no fund for the JST kind `typJst` ("G", "P", "M", "W").
    QString BrakFunduszyCelowych(const QString &typJst);
    // The user's positions of the previous year copied under their parents of
    // this year (after UstawJakWSlowniku); those whose parent is missing are
    // passed over and counted in the message. Asks first; false when refused
    // or failed.
    bool ImportujZPoprzedniegoRoku();
    int PominieteWImporcie() const { return m_pominiete; }

    // Progress of a long operation (set by the window showing it): the
    // maximum, then the steps.
    std::function<void(int maksimum)> PostepPoczatek;
    std::function<void()> PostepKrok;
    std::function<void()> PostepKoniec;

private:
    db::Database *baza() const;
    const KontekstSesji &k() const;
    QDate poczatekOkresu() const;
    QDate koniecOkresu() const;
    PozycjaBilansu *wiersz(int id);
    bool widoczny(const PozycjaBilansu &p) const;
    void synchronizuj(const QString &typ);
    void ustalRodzicow(const QString &typ, const QSet<int> &zeSlownika);
    int nastepnaKolej(int parent, int idJb);
    void przenumeruj(int parent, int k, int idJb);
    int liczDuplikaty(int idJb, const QString &typ, const QString &nazwa, int parent) const;
    int dodajWiersz(PozycjaBilansu p);
    QList<int> jednostki() const;

    const KontekstSesji *m_kontekst = nullptr;
    mutable KontekstSesji m_wlasny;
    QList<PozycjaBilansu> m_wiersze;
    QList<PozycjaBilansu> m_odczytane;
    QSet<int> m_usuniete;
    QList<PozycjaBilansu> m_otwarte;
    QSet<int> m_usunieteOtwarte;
    int m_nastepnyNowy = -1;
    int m_pominiete = 0;
};

} // namespace bilanse
