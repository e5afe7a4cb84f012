#pragma once
// The unit list of the main window and everything that hangs on it, kept on
// the session module: the budget units and unit groups of the session period
// that the user may see (name filters, order, the rights filter), the
// chosen unit reaching the session record, the chosen unit's details valid
// at the period end, the JST's address data, and the current reports of the
// chosen unit with their computed columns and their filter per main-window tab.
//
// The main window tells the list its filters, its active tab and what to do
// after the session unit changed; nothing here touches a widget.
#include <QObject>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class TdtmMainJB;

namespace db {
class DataSet;
class DataSource;
class Query;
class Table;
} // namespace db

class TListaJednostek : public QObject {
    Q_OBJECT
public:
    // The tabs of the main window that the lists react to.
    enum class Strona { WykazJednostek, Sprawozdania, Rb3x, DlugPubliczny, Bilans, WysylkaImport, Narzedzia,
                        Zarzadzanie, Inna };

    // The band "Filtry" of the unit list tab.
    struct Filtr {
        bool wNazwie = false;        // "mają w nazwie:"
        QString nazwa;
        bool wSkroconej = false;     // "mają w skróconej nazwie:"
        QString skrocona;
        int sortowanie = 0;          // "Uporządkowanie": 0 type-identifier, 1 type-name, 2 type-short name
    };

    // Attaches the lists to the session module's datasets (the unit list, the
    // current reports) and creates the address and details queries.
    explicit TListaJednostek(TdtmMainJB &sesja);
    ~TListaJednostek() override;

    Filtr filtr;
    Strona strona() const { return m_strona; }
    // The active tab: it decides the current reports shown and whether
    // moving through the unit list changes the session unit.
    void UstawStrone(Strona s);

    // Run after the session unit changed (the main window applies its rights).
    std::function<void()> PoZmianieJednostki;

    // Reopens the JST list and rebuilds and reopens the unit list (filters,
    // order, rights) for the session period, then the current reports (the
    // first call opens them).
    void OdswiezListeJednostek();
    // Copies the unit list's current unit into the session record.
    void UstawJednostkeSesji();
    // Reads the current reports again (with their headers) when they are open.
    void OdswiezBiezaceSprawozdania();

    // Keeping the place in the unit list around work that may change it (one
    // place at a time); restoring a place whose unit is gone goes to the first
    // unit that is not a group.
    void ZapamietajJednostke();
    void PrzywrocJednostke();

    // The JST's address data (JstDop of the session JST, editable) and the
    // chosen unit's details valid on the period's last day.
    db::Query *rxqrJstDop = nullptr;
    db::DataSource *srcJstDop = nullptr;
    db::Query *rxqrJBDopAkt = nullptr;
    db::DataSource *srcJBDopAkt = nullptr;
    // The current reports as the grids show them.
    db::DataSource *srcJBSprawaktDb = nullptr;

    // The chosen unit's details (rxqrJBDopAkt) for the session unit and
    // period, opened again only when the unit or the period changed; null
    // when no unit is chosen.
    const db::DataSet *DaneJednostki();

    void OtworzDaneAdresowe();
    void ZamknijDaneAdresowe();
    // What was typed into the JST's address data written (the panel stays open).
    void ZapiszDaneAdresowe();
    // The open address data read anew (what a window, such as "Parametry",
    // or another workstation stored since); nothing when the panel is closed.
    void OdswiezDaneAdresowe();

    // ---- rules, as plain functions ------------------------------------------------------
    // The unit list's statement (lines) for the filters and order.
    static QStringList TekstListyJednostek(const Filtr &f);
    // The LIKE pattern of a "contains" test on upper-cased names: the text in
    // capitals, its own "%", "_" and "\" taken literally.
    static QString WzorZawiera(const QString &tekst);
    // A current report of this type is shown on the tab (the current unit
    // being a group or not).
    static bool PrzyjmijTyp(Strona s, const QString &typ, bool grupa);

    struct Plan {
        QString dzial, rozdzial, val1, val2;
    };
    // The full name of a current report: with a plan row, the type's name
    // and the row's section, chapter, kind or part; otherwise the type's name,
    // followed by the partial report's name when partial reports are on.
    static QString PelnaNazwa(const QString &typ, const QString &nazwaTypu, const Plan *plan,
                              const QString &nazwaCzastki);

signals:
    // The session unit changed.
    void jednostkaSesjiZmieniona();

private:
    struct Naglowek {
        int wersja = 0;
        QVariant dataZak, dataWyslania;
        int countB = 0, countO = 0, countI = 0;
        QString uwagi, doPopr;
    };

    void przygotujListeJednostek();
    void przygotujBiezaceSprawozdania();
    void przedOtwarciemListy(db::DataSet &ds);
    void zmianaJednostki();
    void ustawJednostkeSesji(bool powiadom);
    void wczytajNaglowki();
    void liczPolaSprawozdan(db::DataSet &ds);
    bool biezacaJestGrupa() const;

    TdtmMainJB &m_sesja;
    QPointer<db::Query> m_lista;
    QPointer<db::Table> m_sprawAkt;
    Strona m_strona = Strona::Sprawozdania;
    QString m_wzorNazwy, m_wzorSkrotu;
    quint64 m_pokolenieListy = 0;
    QString m_ostatniaZmiana;
    bool m_wZmianie = false;

    QHash<int, Naglowek> m_naglowki;
    QHash<int, Plan> m_plany;
    QHash<QString, QString> m_nazwyTypow;
    QHash<int, QString> m_czastki;

    bool m_zapamietano = false;
    QVariant m_zapamietaneJB, m_zapamietaneJST;
};

namespace dmMainJB {

// The unit list of the session module (created on first use; nullptr
// without a session module).
TListaJednostek *ListaJednostek();
// Rebuilds the unit list (the main window and the windows that change units call it).
void OdswiezListeJednostek();
// Copies the unit list's current unit into the session record.
void UstawJednostkeSesji();

} // namespace dmMainJB

// Gives the printouts the chosen unit's details (the print variables
// "Rodz_JB", "Rodz_JB_opis", "telefon" and the unit's address).
void ZarejestrujDaneJednostkiWydrukow();
