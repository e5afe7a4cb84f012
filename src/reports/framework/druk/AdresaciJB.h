#pragma once
// The addressee dictionary (ADRESAT) and the addressee chosen for the
// printouts of this run. The choice itself is the chooser window's
// (fmAdresat); this class reads and writes the rows.
#include <QList>
#include <QString>

namespace db {
class Database;
}

struct Adresat {
    int IDTF = 0;
    QString ADRESAT;   // dictionary name
    QString ADRES;     // full address, lines separated by "\n"; empty for NULL
};

class AdresaciJB {
public:
    explicit AdresaciJB(db::Database &baza) : m_baza(baza) {}

    // All addressees by name.
    QList<Adresat> Lista() const;
    // New row; its IDTF.
    int Dodaj(const QString &nazwa, const QString &adres);
    void Zmien(int IDTF, const QString &nazwa, const QString &adres);
    void Usun(int IDTF);
    // The regional audit chamber's place (PARAMS.RIOW).
    QString MiejsceRIO() const;

    // The address stored: NULL when no line has anything but blanks.
    static QVariant AdresDoZapisu(const QString &adres);
    // The text of a quarterly report's default addressee.
    static QString TekstRIO(const QString &miejsce);

    // Kept for the whole run: the addressee chosen last and its text (read
    // by the print variable "adresatJB").
    static int OstatniAdresat;
    static QString TekstAdresata;

private:
    db::Database &m_baza;
};
