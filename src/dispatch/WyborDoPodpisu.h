#pragma once
// What the window "Podpisywanie wielu sprawozdań" lists and ticks: the units
// of a period with their current reports and the reports' signatures, and
// the tick rules (only approved reports can be ticked; ticking a unit ticks
// its approved reports) with the selection buttons.
#include <QDate>
#include <QList>
#include <QString>

namespace db {
class Database;
}

namespace wysylka {

struct JednostkaWyboru {
    int idJb = 0;
    QString nazwa;
    QString typJb;
    bool zaznaczona = false;
    int wszystkie = 0;     // ALL: reports
    int podpisane = 0;     // POD: signed reports
    int zakonczone = 0;    // ZA: approved reports
};

struct SprawozdanieWyboru {
    int idSpraw = 0;
    int idJb = 0;
    QString typ;
    int podtyp = 0;
    QDate dataZak;
    QDate datSkw;
    int czast = 0;
    bool zaznaczone = false;
    QString podpisy;       // the signers, joined by ";"
    QString nazwaSpr;
    int podpis = 0;        // the number of signatures (of part "D" for Rb-50)
    QString nazwaCzast;
    QString status;        // "Zatwierdzone" or "Otwarte"
    bool zatwierdzone() const;
};

struct PodpisWyboru {
    int idSpraw = 0;
    QString rola;
    QString podpisujacy;
};

class WyborDoPodpisu {
public:
    // Loads the units of the period (less unit groups closed in their newest
    // version), their current reports and the reports' signatures.
    void Wczytaj(db::Database &baza, const QString &rok, const QString &okres);

    QList<JednostkaWyboru> jednostki;
    QList<SprawozdanieWyboru> sprawozdania;   // in the order of ID_JB
    QList<PodpisWyboru> podpisy;

    // Indices of the reports of a unit.
    QList<int> SprawozdaniaJednostki(int idJb) const;
    int IndeksJednostki(int idJb) const;

    // The tick rules: a report without approval cannot be ticked; ticking a
    // unit ticks its approved reports (unticking it changes nothing else);
    // clicking a ticked unit ticks them again.
    void ZaznaczSprawozdanie(int indeks, bool zaznacz);
    void ZaznaczJednostke(int indeks, bool zaznacz);
    void KliknietoJednostke(int indeks);

    // The selection buttons.
    void WybierzWszystkie();
    void WybierzNiepodpisane();
    void WybierzZNajwyzejJednymPodpisem();
    void UsunZaznaczenie();

    // The ticked reports in the order of ID_JB.
    QList<int> Zaznaczone() const;
    // The ticked reports' IDSPRAW, each followed by "," ("12,15,").
    QString ListaEksportu() const;

    // A signature made in a batch: counted on its report at once (the units'
    // counts wait for the next loading).
    void DodajPodpis(int idSpraw, const QString &rola, const QString &podpisujacy);

private:
    enum class Regula { Wszystkie, Niepodpisane, NajwyzejJeden };
    void wybierz(Regula r);
};

} // namespace wysylka
