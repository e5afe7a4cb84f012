#pragma once
// The reader of XML packages of the older layout: the year written with two
// characters, the period code as it stands, and every value element named
// after the buffer column it fills (the partial-reports package of the export
// wizard: "Jednostka" with a "Naglowek" of the unit's JBOBS columns, and
// report elements of the program's own shape, "Naglowek" of the header's
// columns and "Pozycje"/"Pozycja" of the rows' columns, one "Pozycje" per
// table of the type: those the wizard writes and the reports signed in their
// unit, of every type). They are read by the newer reader's one reader of
// that shape (TdtmImport::WczytajRaportWlasny): a planned report gets the
// plan row its first row gives by the type's plan key.
//
// A call clears this workstation's buffer and reads the package in one
// transaction of the buffer database: a package that cannot be read leaves
// the buffer empty and says why, naming the file and the line. Every unit of
// the package is read, each with its own BUF_JBOBS row and temporary
// (negative) ID_JB that its reports and rows carry. What cannot be attached to
// a report (positions before its header, report elements of another name) is
// refused and listed as an import event. A report element with an "Id" is
// kept as received with its signatures (a "Podpisy" of its unit, the
// ".xades" file beside the package), as the newer reader keeps them.
#include "import/xml/DrzewoXml.h"
#include "import/xml/TdtmImport.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

namespace db {
class Database;
}

namespace import {

// The number of bytes of a package's head that decide its layout.
constexpr int kGlowaPaczki = 500;
// Whether a package's head is of the older layout: the text of the first
// "<Rok>" whose tag begins in the head is two characters long ("</Rok>"
// follows right after them).
bool StaryFormatGlowy(const QByteArray &glowa);
// The same for a file (its first kGlowaPaczki bytes); false for a file that
// cannot be read.
bool StaryFormatPaczki(const QString &plik);

class TdtmUnArchXJB {
public:
    TdtmUnArchXJB(db::Database &bufor, int bufId);

    // Clears this workstation's buffer and reads one package (`folder` empty:
    // the file name holds its folder). Returns false when the file is not a
    // package of this layout or cannot be read; Blad() then says why.
    // `czyscBufor` false: the package joins what the buffer holds (one of the
    // files of an archive); one that cannot be read leaves it as it was.
    bool WczytajPlikXml(const QString &plik, const QString &folder = {}, bool czyscBufor = true);
    const QString &Blad() const { return m_blad; }
    const QList<ZdarzenieImportu> &Zdarzenia() const { return m_zdarzenia; }
    // The workstation's "podpis.ini" (TdtmImport::UstawPlikPodpisu).
    void UstawPlikPodpisu(const QString &podpisIni) { m_podpisy.UstawPlikPodpisu(podpisIni); }

    // The package read last: its period, the temporary ID_JB of its units
    // and the IDSPRAW of its report headers, in order.
    const QString &Rok() const { return m_rok; }
    const QString &Okres() const { return m_okres; }
    const QList<int> &Jednostki() const { return m_jednostki; }
    const QList<int> &Naglowki() const { return m_naglowki; }
    // Its reports to be loaded as working versions, with the reason
    // (TdtmImport::SprawdzRaporty).
    const QHash<int, QString> &WersjeRobocze() const { return m_robocze; }

private:
    using Wiersz = WierszBufora;

    void WczytajJednostke(const ElementXml &jednostka);
    int ZapiszJednostke(const ElementXml &naglowek);
    // `regon`: the unit's REGON and REGON_2, which a signed report's header is held to.
    void WczytajSprawozdania(const ElementXml &sprawozdania, int idJb, const QString &regon);
    void PrzepiszWprost(const ElementXml &element, Wiersz &w, const QString &pominiety);
    void okresZgodny(Wiersz &w, const QString &kolumnaOkresu, const ElementXml &element);
    // Refuses element `d` when `klucz` was given before among its siblings.
    void powtorzony(QHash<QString, const ElementXml *> &byly, const ElementXml &d, const QString &klucz) const;

    const db::schema::TableDef &opis(const QString &tabela);
    int wstaw(const Wiersz &w, const QString &kluczGeneratora = {});
    int wstaw(const ElementXml &element, const Wiersz &w, const QString &kluczGeneratora = {});
    void zdarzenie(const QString &typ, const QString &opis, const ElementXml *e);
    // A report element left unread (TdtmImport::raportNiewczytany).
    void raportNiewczytany(const QString &typ, const QString &opis, const ElementXml *e);
    [[noreturn]] void blad(const ElementXml *e, const QString &opis) const;

    db::Database &m_bufor;
    int m_bufId;
    QString m_plik;
    QString m_rok, m_okres;
    QList<int> m_jednostki;
    QList<int> m_naglowki;
    QHash<int, QString> m_robocze;
    QString m_blad;
    QList<ZdarzenieImportu> m_zdarzenia;
    TabeleBufora m_tabele;
    // The stored XML and the signatures, read by the newer reader's rules.
    TdtmImport m_podpisy;
};

} // namespace import
