#pragma once
// The assignments of a JST's unit balance positions (JBBILPOZ, "BILJ") to the
// positions of its consolidated balance sheet (BILPOZ, "BILS") for one year,
// stored in BILMAP. The module holds both position lists (the positions in
// force for the whole current period) and the assignments in memory; it
// opens with the stored assignments (the defaults when the JST has none for
// the year), and ZapiszMapowanie replaces the year's stored assignments whole
// in one transaction. The defaults come from S_BILANSMAP, which pairs
// dictionary positions: each pair stands for the JST's positions of those
// dictionary ids. No widget here.
#include "reports/framework/KontekstSesji.h"

#include <QDate>
#include <QList>
#include <QString>

namespace db {
class Database;
} // namespace db

namespace bilanse {

struct PozycjaMapowania {
    int ID_BILPOZ = 0;
    int ID_JB = 0;
    QString TYP;
    QString NAZWA;
    int KOLEJ = 0;
    QDate DPOCZ, DKON;
    bool MAP = false;
    int ID_S_BILPOZ = 0;
};

struct Przypisanie {
    int ID_JST = 0;
    int ID_JB = 0;
    QString ROK;
    QString OKRES = QStringLiteral("4");
    int OKRES2 = 0;
    int POLE1 = 0;
    int POLE2 = 0;
    double CZESC = 100;
    bool operator==(const Przypisanie &) const = default;
};

class TdtmBilMapJB {
public:
    explicit TdtmBilMapJB(const KontekstSesji *kontekst = nullptr);

    QString Rok;
    QString Okres = QStringLiteral("4");
    int IdJst = 0;

    // Both position lists, then the stored assignments, or the defaults when none are stored.
    // A JST without consolidated positions of the year gets them from the dictionary first.
    void WczytajPozycjeIMapowanie();
    // The consolidated positions (BILPOZ, "BILS") of the dictionary in force
    // at the period's end, written for a JST that has none of the year, in
    // one transaction; parents linked by their dictionary ids. The number
    // written (0 when the JST had its own).
    int UzupelnijPozycjeSkonsolidowane();
    // The stored assignments of the year ("Pobierz aktualne").
    void PobierzAktualne();
    // The default assignments ("Dane z bazy"): every pair of the JST's positions whose
    // dictionary ids S_BILANSMAP pairs; a pair without both positions in force is passed over.
    void WczytajDomyslne();
    // Assigns the pair; an existing pair is kept as it is. False when either is unknown.
    bool Przypisz(int pole1, int pole2);
    // Removes the assignment of the pair; false when there is none.
    bool UsunPrzypisanie(int pole1, int pole2);
    // Replaces the year's stored assignments; false (the user told, nothing changed) on a failure.
    bool ZapiszMapowanie();

    const QList<PozycjaMapowania> &Jednostkowe() const { return m_jednostkowe; }
    const QList<PozycjaMapowania> &Skonsolidowane() const { return m_skonsolidowane; }
    const QList<Przypisanie> &Przypisania() const { return m_przypisania; }
    // Names of the positions of an assignment, empty when not found.
    QString Nazwa1(const Przypisanie &p) const;
    QString Nazwa2(const Przypisanie &p) const;
    // The consolidated ids assigned to a unit position, and the reverse.
    QList<int> PrzypisaneDoJednostkowej(int pole1) const;
    QList<int> PrzypisaneDoSkonsolidowanej(int pole2) const;
    // The unit's name on the printout: "Wszystkie" for a common position.
    QString NazwaJednostki(int idJb) const;

private:
    db::Database *baza() const;
    QList<PozycjaMapowania> wczytajPozycje(const QString &tabela, const QString &typSpr, bool zJednostka) const;

    const KontekstSesji *m_kontekst = nullptr;
    mutable KontekstSesji m_wlasny;
    QList<PozycjaMapowania> m_jednostkowe, m_skonsolidowane;
    QList<Przypisanie> m_przypisania;
};

} // namespace bilanse
