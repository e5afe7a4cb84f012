#pragma once
// The data of the partial-reports dictionary: the parts (S_SPRCZAST), their
// assignment to budget units (SPRCZAST_JB, kept in memory until "Zamknij"
// writes it) and the dictionary's exchange file "SlownikSprCzast".
//
// The exchange file is UTF-8 XML: the root "SlownikSprCzast" holds one
// "S_SPRCZAST_rekord" per part (one element per column, in the table's
// order) and one "S_SPRCZAST_przypisanie" with a "przypisanie_rekord" per
// assignment (CZAST, REGON, REGON_2, DPOCZ, DKON), the unit named by its
// REGON so that another installation matches its own unit. Dates are written
// yyyy-mm-dd and read in that form or in the workstation's short form.
//
// An import is read and checked whole first; then the dictionary and the
// assignments are replaced in one transaction, so a bad file changes nothing.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace db {
class Database;
} // namespace db

// One assignment of the in-memory list memSprCzast_JB.
struct PrzypisanieSprCzast {
    enum Status { Usuniety = -1, Zapisany = 0, Zmieniony = 1, Nowy = 2 };
    int CZAST = 0;
    int ID_JB = 0;
    QDate DPOCZ;
    QDate DKON;
    QString URZAD;
    int STATUS = Zapisany;
};

// The unit list's filter ("Filtry"): the texts are bound as values.
struct FiltrJednostekSC {
    enum class Porzadek { Brak, TypIdentyfikator, TypNazwa, TypNazwaSkrocona };
    std::optional<QString> wNazwie;            // "mają w nazwie:"
    std::optional<QString> wNazwieSkroconej;   // "mają w skróconej nazwie:"
    Porzadek porzadek = Porzadek::Brak;
};

// What an exchange file holds, read and checked.
struct DaneSlownikaSprCzast {
    struct Czastka {
        std::optional<int> CZAST;   // empty: numbered from the generator
        QString NAZWA, ID_RACHUNKU, NUMER_RACHUNKU, KOD;
        QDate DPOCZ, DKON;
    };
    struct Przypisanie {
        int CZAST = 0;
        QString REGON, REGON_2;
        QDate DPOCZ, DKON;
    };
    QList<Czastka> czastki;
    QList<Przypisanie> przypisania;
};

class TdtmSlownikSprCzast {
public:
    // On the session's main database (DB_JB) unless another is given.
    explicit TdtmSlownikSprCzast(db::Database *baza = nullptr);

    db::Database &baza() const { return *m_baza; }

    // "select * from S_SPRCZAST ORDER BY NAZWA".
    QList<QVariantMap> Czastkowe() const;
    // Every version of every unit, groups included, filtered and ordered as asked.
    QList<QVariantMap> Jednostki(const FiltrJednostekSC &filtr = {}) const;

    // A new part (CZAST from the generator GEN_S_SPRCZAST); its number.
    int DodajCzastke(const QVariantMap &wartosci);
    void ZapiszCzastke(int czast, const QVariantMap &wartosci);
    void UsunCzastke(int czast);

    // The assignment list: every stored assignment (state 0), with the
    // unit's name from its latest version.
    QList<PrzypisanieSprCzast> memSprCzast_JB;
    void WczytajPrzypisania();
    // The visible assignments of one part (state -1 hidden).
    QList<PrzypisanieSprCzast> PrzypisaniaCzastki(int czast) const;
    void Przypisz(int czast, int idJb, const QString &urzad, const QDate &dpocz, const QDate &dkon);
    void UsunPrzypisanie(int czast, int idJb);
    // New dates of an assignment (a stored one becomes changed).
    void ZmienDaty(int czast, int idJb, const QDate &dpocz, const QDate &dkon);
    bool SaZmiany() const;
    // Writes the list in one transaction, then reads it again.
    void ZapiszPrzypisania();

    // The exchange file's text for the current tables.
    QByteArray DokumentXML() const;
    // Saves the assignments, then writes the file (whole or not at all).
    void EksportujXML(const QString &plik);
    // Reads and checks a file; throws EConvertError naming the file.
    static DaneSlownikaSprCzast CzytajPlik(const QString &plik);
    static DaneSlownikaSprCzast CzytajDokument(const QByteArray &tekst, const QString &plik);
    // Replaces the dictionary and the assignments with the file's, in one
    // transaction; the assignments are matched by REGON and REGON_2 to the
    // first unit of `jednostki` (the window's unit list). Throws before
    // writing anything when the file is bad.
    void ImportujXML(const QString &plik, const QList<QVariantMap> &jednostki);
    void Importuj(const DaneSlownikaSprCzast &dane, const QList<QVariantMap> &jednostki);

    // Dates as the window shows them, and as they are read from a file or a cell.
    static QString TekstDaty(const QDate &d);
    static std::optional<QDate> CzytajDate(const QString &tekst);   // empty text: a null date

private:
    db::Database *m_baza;
};
