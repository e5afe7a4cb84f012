#pragma once
// The reader of an XML report package: one period, one reporting unit and its
// reports, read into this workstation's share of the import buffer (every row
// with its BUF_ID). The whole package is written in one transaction: a package
// that cannot be read leaves nothing in the buffer and says why, naming the
// file and the line. What cannot be attached to a report of the package
// (sections before the report's header, elements no reader takes, signatures
// naming no report of the package) is refused and listed as an import event.
#include "import/bufor/BuforImportu.h"
#include "import/xml/DrzewoXml.h"
#include "reports/framework/OpisTypuSprawozdania.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace db {
class Database;
}
namespace db::schema {
struct TableDef;
struct ColumnDef;
}

namespace import {

class TTabelaXml;

struct ZdarzenieImportu {
    QString typSpr;
    int podtyp = 0;
    QString opis;
    // The event tells of a report of the file that was not read (the load's
    // summary counts and names it with the reports loaded and refused).
    bool niewczytany = false;
};

// The children of a report element in the order they are read: its first
// "Naglowek" first, wherever it stands, then the others in document order
// (rows before the header are the report's rows as much as those after it).
QList<const ElementXml *> DzieciRaportu(const ElementXml &raport);

// The period code of a period type and number: "Miesiac" 1..12 gives "A".."L",
// "Kwartal" 1..4 gives itself and 5 gives "L"; anything else gives no code (empty).
QString PrzeliczOkres(const QString &typOkresu, const QString &numer);
// The last day of a period (year 2000 + ROK); an invalid date for an unknown code or year.
QDate DataKoncaOkresu(const QString &rok, const QString &okres);
// A date read day-first (dd.mm.yyyy) and year-first (yyyy-mm-dd); the year-first
// reading wins when both give one; 30 December 1899 when neither does.
QDate CzytajDate(const QString &tekst);
// The zero date of an unreadable date.
inline QDate DataZerowa() { return QDate(1899, 12, 30); }
// The value an element's text gives a column: empty text gives NULL; a date
// is read day-first, then year-first (a moment also as "yyyy-mm-dd hh:mm:ss");
// an amount with either decimal separator, at most 999 999 999 999.99 either
// way; a whole number within its column's range; a text no longer than its
// column; a binary column gives no value (nullopt). Anything else throws
// EBladPaczki naming the file `plik`, the element's line, the element and the
// value: nothing is cut or turned into 0.
std::optional<QVariant> WartoscKolumny(const ElementXml &element, const db::schema::ColumnDef &kolumna, const QString &plik);

// A remark of the JST's balance sheets whose sender writes a fixed label of
// `od` - 1 characters before the value: the text from its `od`-th character
// on when it is longer than `od` characters and its head ends with the
// label's colon; otherwise (the sender left the label out) the whole text.
QString TekstUwagiBilansu(const QString &tekst, int od);

// The declared type a package's report element is read as: the one whose
// package element (OpisTypuSprawozdania::paczka) or read-only element
// (odczytPaczki.element) it is; nullptr for none.
const OpisTypuSprawozdania *TypElementuPaczki(const QString &element);
// The declaration a report element is read by and the code of the type it is
// read as: its own element's type, else the type whose prefix
// (odczytPaczki.przedrostek) it begins with, under the code the prefix gives
// ("Rb-31": "RB31"). No declaration: no type reads the element.
struct TypRaportuPaczki {
    const OpisTypuSprawozdania *opis = nullptr;
    QString kod;
};
TypRaportuPaczki TypRaportuElementu(const QString &element);

// A report element of the program's own shape: the one it signs and the
// export wizard writes (TdtmArchX), a "Naglowek" of the header's columns with
// the attribute "tabela", then a "Pozycje" per row table, each "Pozycja" a
// child per column.
bool KsztaltWlasny(const ElementXml &raport);
// The type such an element is read as: the declared type its header's
// TYPSPR names, where the element is the one the program writes for that
// type (TdtmArchX::ElementSprawozdania: "Rb-Z", "Sprawozdanie-BILJ") or one
// the type is read from (TypRaportuElementu); a header without TYPSPR (or
// no header): the type of the element's name, a package element or the one
// the program writes for the type. No declaration: the element is no report the
// program knows.
TypRaportuPaczki TypElementuWlasnego(const ElementXml &raport, const QString &rok, const QString &okres);
// Why such an element of no type the program reads is refused: its
// header's TYPSPR and its name contradict each other (one of them names a
// declared type the other is not); empty when neither names one (an
// element no declaration knows).
QString SprzecznyTypWlasny(const ElementXml &raport, const QString &rok, const QString &okres);
// The row tables such an element of the type may carry: those of the
// report's own XML (TdtmArchX::TabeleXml) and those the export wizard's
// package writes for it (paczka.tabele).
QStringList TabeleElementuWlasnego(const OpisTypuSprawozdania &o, const QString &kod, const QString &rok, const QString &okres);
// A report of the type is kept under a plan row (its key declared, or
// fields its rows take from it): its header's PODTYP is this database's.
bool WgPlanu(const OpisTypuSprawozdania &o);

class TdtmImport {
public:
    // `baza` holds the units of the JSTs (JSTOBS); `bufor` the buffer tables
    // (the same database on both storages of a single installation).
    TdtmImport(db::Database &baza, db::Database &bufor, int bufId);

    // Reads one package. Returns false when the file is not a package or
    // cannot be read; Blad() then says why (with the file and the line).
    // forceJB: the unit is a budget unit whatever its "Typ" says.
    bool WczytajPaczke(const QString &plik, bool forceJB = true, const QString &folder = {});
    const QString &Blad() const { return m_blad; }
    const QList<ZdarzenieImportu> &Zdarzenia() const { return m_zdarzenia; }

    // The JST type letter the wizard sets before reading ("P" or "G").
    void UstawTypJst(const QString &litera) { m_typJst = litera; }
    // The workstation's "podpis.ini", whose folder of trusted certificates
    // the signatures of a package are verified against (as the signature
    // window verifies them); empty: the signer's folder as it stands.
    void UstawPlikPodpisu(const QString &podpisIni) { m_plikPodpisu = podpisIni; }

    // The state of the package read last.
    const QString &Rok() const { return m_rok; }
    const QString &Okres() const { return m_okres; }
    int IdJb() const { return m_idJb; }
    int IdJst() const { return m_idJst; }
    const QString &Regon2() const { return m_regon2; }
    bool OdRoku2018() const { return m_od2018; }
    // IDSPRAW of every report header written by the last package, in order.
    const QList<int> &Naglowki() const { return m_naglowki; }

    // The stored XML and the signatures of a package another reader reads
    // (the older layout, TdtmUnArchXJB), by the rules of this one: a report
    // element kept as received, its signatures (a "Podpisy" of its unit and
    // the ".xades" file beside the package) checked for what they sign and
    // stored with it. Raises EBladPaczki on a refusal; the events are
    // Zdarzenia(). `dok` must live until the last call.
    void PoczatekPodpisow(const QString &sciezka, const DokumentXml &dok, const QString &rok, const QString &okres);
    // `regon`: the unit's REGON and REGON_2 (14 characters), `idJb` its
    // buffer id; the element's header is held to them and to the period.
    void ZapiszXmlRaportu(const ElementXml &raport, int idSpraw, int idJb, const QString &regon);
    void PodpisyJednostki(const ElementXml &podpisy, int idJb);
    void PodpisyPliku();
    // The unit of the next report elements of another reader's package (a
    // "Jednostka" of the older layout): its buffer id, its JST and its
    // JBOBS columns (REGON, REGON_2, WK, PK, GK, GT, PT), which the report's
    // rows are held to and take where they leave them empty.
    void UstawJednostke(int idJb, int idJst, const QVariantMap &jednostka);
    // A report element of the program's own shape (KsztaltWlasny) read whole
    // by its columns, in either layout: its header and every "Pozycja" of
    // the type's tables (TabeleElementuWlasnego). A child that is no column
    // of its table, a "Pozycje" of another table, a row of another year,
    // period or unit refuse the package (EBladPaczki naming the file, the
    // line and the element). A type kept under a plan takes the buffer's
    // plan row its first row names (PlanRaportuWlasnego). A part of a report
    // signed in parts (czesciPodpisu: "Sprawozdanie-12-W") joins the report
    // its other part began and kept. Returns the report the rows went to (0: none).
    int WczytajRaportWlasny(const ElementXml &raport, const OpisTypuSprawozdania &o, const QString &kod);
    // The shape of a report element checked before any of its rows is read,
    // for every type and both layouts (`wlasny`: the program's own shape):
    // one "Naglowek" (a second refuses the package; none: the report is not
    // read and an event marked niewczytany says so, false), every
    // "Pozycja" stating a value and stated once in its section (the
    // program's own rows told by all but the sender's keys), values that
    // are text, a negative report ("NoData" "T") without rows, the plan its
    // header names held to the plan table's columns, to the budget-part
    // dictionary and to its other parts. What the shape does not allow
    // throws EBladPaczki naming the file, the line and the element. The
    // unit the package leaves unstated takes its values from the first row
    // stating them here, before any row is read (JednostkaZWiersza).
    bool SprawdzKsztalt(const ElementXml &raport, const OpisTypuSprawozdania *o, const QString &kod, bool wlasny);
    // The columns a type's rows hold for their plan (polaPlanu and the
    // plan's name key): no code of the unit, whatever their names say.
    static QStringList KolumnyPlanuWierszy(const OpisTypuSprawozdania &o);
    // The plan column that holds a type's budget part (VAL1 of a type kept
    // under one), and whether the budget-part dictionary has the part.
    static bool KolumnaCzesciBudzetu(const OpisTypuSprawozdania &o, const QString &kolumna);
    bool CzescWSlowniku(const QString &czesc);
    // The unit's values the rows gave where the package states none (its
    // REGON, REGON_2, codes) written to the buffer's unit, so that the
    // matching finds the unit the rows belong to.
    void ZapiszJednostkeZWierszy();

    // What the package's reports `raporty` (their buffered IDSPRAW) are
    // approved by, checked once their signatures and extensions are read:
    // each signature is verified on the report element stored with it, and
    // the report's stamp, where it is one of the program's, must name the
    // report's year, period and type (and, for a signed report, be the stamp
    // its signed header states). A report that fails is marked to be loaded
    // as a working version, not approved (ZDARZIMP 1), and an import event
    // says why. Called by the readers at the end of a package, before it is
    // committed (the document still read).
    void SprawdzRaporty(const QList<int> &raporty);
    // The reports of the last package marked so: IDSPRAW -> the reason.
    const QHash<int, QString> &WersjeRobocze() const { return m_robocze; }

private:
    using Wiersz = WierszBufora;

    void zeruj();
    void czytajOkres(const ElementXml &okres);
    void czytajJednostke(const ElementXml &jednostka, bool forceJB);
    int PodajIdJednostki();
    void WczytajSprawozdania(const ElementXml &sprawozdania);
    // The one reader of a report element: its header and rows as its type
    // declares them (odczytPaczki.wiersze), read as the type `kod`. Returns
    // the report the rows went to where the shape tells it (0: see m_naglowki).
    int WczytajRaport(const ElementXml &raport, const OpisTypuSprawozdania &o, const QString &kod);
    // The rows of the declared sections (the shape Sekcje), each position a
    // row of its section's table.
    void WczytajSekcje(const ElementXml &raport, const OpisTypuSprawozdania &o);
    // `planZWierszy`: the report takes its plan from its rows (PODTYP 0 until then).
    int ZapiszNaglowek(const ElementXml &naglowek, const QString &typ, int czesc, bool planZWierszy = false);
    void UstawPolaWspolne(Wiersz &w);
    void PrzepiszWgMapy(const TTabelaXml &mapa, const ElementXml &element, Wiersz &w);
    void PrzepiszWartosc(const ElementXml &element, const QString &kolumna, Wiersz &w);
    void PrzepiszWprost(const ElementXml &element, Wiersz &w, const QString &pominiety);
    // A paragraph of four digits ("0830") as the form keys it: PAR of three
    // and its fourth digit in PAR4 (one PAR4 states otherwise refuses the
    // package, naming the file, the line and the element).
    void ParagrafFormularza(const ElementXml &pozycja, Wiersz &w);
    // A row of the program's own report element: each child names its
    // column; a child of no column, a year, period, REGON, REGON_2 or code
    // of the unit other than the package's refuse the package.
    // `kolumnyPlanu`: columns the type's rows hold for their plan (the debt
    // by title's group in PT), no code of the unit.
    void PrzepiszKolumnyWiersza(const ElementXml &pozycja, Wiersz &w, const QStringList &kolumnyPlanu = {});
    // The values of the unit the package leaves unstated, taken from the
    // first row that states them (told in m_zWierszy).
    void JednostkaZWiersza(const ElementXml &pozycja, const db::schema::TableDef &def, const QStringList &kolumnyPlanu);
    // The header of such an element: each child a column of the header
    // (or its display column "Typ1"), its year and period the package's.
    void SprawdzNaglowekWlasny(const ElementXml &raport, const ElementXml &naglowek);
    // A value element holding an element refuses the package.
    void SprawdzWartoscTekstem(const ElementXml &wartosc, const ElementXml &raport) const;
    // The buffer's definition of a table the program's element of the type
    // carries rows of; nullptr for another table or one the database lacks.
    const db::schema::TableDef *opisTabeliWlasnej(const OpisTypuSprawozdania &o, const QString &kod, const QString &tabela);
    // The buffer's plan row of a planned type's report read by its columns:
    // found, or made, by the key its first row gives (kluczPlanu, else the
    // fields its rows take from the plan, polaPlanu), a budget part's with
    // the part's identifier (VAL3), the rows of every part of a report
    // signed in parts read together; a row stating another value of such a
    // field than the first row refuses the package. False when no row
    // names the plan (the report withdrawn, told).
    bool PlanRaportuWlasnego(const ElementXml &raport, const OpisTypuSprawozdania &o, const QString &typ, int idSpraw);
    // The element and, for a part of a report signed in parts, its sibling
    // parts of the same sender's report (the header's IDSPRAW), in order.
    static QList<const ElementXml *> czesciRaportu(const ElementXml &raport, const OpisTypuSprawozdania &o);
    // Whether the report element signed (as received) is the element the
    // writer makes again from the rows stored for it; empty when it is,
    // else what differs first.
    QString RoznicaPodpisanego(int idSpraw, const ElementXml &podpisany);
    void ZapiszXmlSprawozdania(const ElementXml &raport, int idSpraw);
    void WczytajPodpisy(const ElementXml &podpisy);
    void WczytajPodpisyXades(const QString &plik);
    // The checks of what a signature signs: every id it names occurs once in
    // the package, names a report element of the package (or a part of the
    // signature itself), and the signed report's own unit and period, where
    // it states them, are those of the package. A package that fails them
    // is refused whole.
    void SprawdzPodpisaneElementy(const ElementXml &podpis, const QString &plikPodpisu);
    void SprawdzJednostkeIOkres(const ElementXml &raport);
    // Every element of the package by the value of its "Id", "ID" or "id".
    void ZbierzIdentyfikatory(const ElementXml &e);
    // The package's text as read (for the report elements as received).
    const QString &TekstPaczki();
    QDate PodajCzasPodpisu(const ElementXml &podpis);
    void WczytajRozwiniecie(const ElementXml &rozwiniecie);

    // ---- Readers of the one-row reports (Rb-NDS, Rb-PDP, Rb-ST), of Rb-Z with
    // its annexes, of the plan reports (Rb-30..34, Rb-50) and of the debt
    // reports by code (Rb-UN, Rb-UZ), with what they share.
    void WczytajWierszNadwyzki(const ElementXml &raport, const OpisTypuSprawozdania &o);
    // A report of one wide row: the positions of the named sections each
    // fill their columns of the report's row (in the buffer table `tabelaBufora`).
    void WczytajJedenWiersz(const ElementXml &raport, const QString &typ, const QString &tabelaBufora, const QStringList &sekcje,
                            const std::function<void(const ElementXml &sekcja, const ElementXml &pozycja, Wiersz &w)> &pozycja);
    void WczytajWierszEtykiet(const ElementXml &raport, const OpisTypuSprawozdania &o);
    void WczytajWierszSekcji(const ElementXml &raport, const OpisTypuSprawozdania &o);
    void WczytajZobowiazania(const ElementXml &raport, const OpisTypuSprawozdania &o);
    void WczytajPlanKlasyfikacji(const ElementXml &raport, const QString &typ);
    void WczytajPlanDysponenta(const ElementXml &raport, const OpisTypuSprawozdania &o);
    // Rb-UN, Rb-UZ: a section without columns gives the debt titles' sixteen
    // codes of each position, one with columns a structure's code by label.
    void WczytajKody(const ElementXml &raport, const OpisTypuSprawozdania &o);
    bool naglowekRaportu(const ElementXml &raport, const ElementXml &naglowek, const QString &typ, int &idSpraw);
    bool tabeleRaportu(const ElementXml &raport, const QString &typ, const QStringList &tabele);
    static QString tekstPotomka(const ElementXml &e, const QString &nazwa);
    void ustaw(Wiersz &w, const QString &kolumna, const QVariant &wartosc);
    int wstawWiersz(const Wiersz &w, const ElementXml &zrodlo, const QString &kluczGeneratora = {});
    Wiersz nowyWiersz(const QString &tabela, int idSpraw);
    Wiersz &szerokiWiersz(QList<Wiersz> &wiersze, const QString &tabela, int idSpraw);
    void zapiszWiersze(const QList<Wiersz> &wiersze, const ElementXml &raport);
    void PrzepiszNazwana(const ElementXml &pozycja, const QString &element, const QString &kolumna, Wiersz &w);
    void PrzepiszZPrefiksem(const TTabelaXml &mapa, const QString &prefiks, Wiersz &w, const ElementXml &element);
    int ZapiszPlan(const QString &typ, const QVariant &dzial, const QVariant &rozdzial, const QVariant &val1, const QVariant &val3);
    int ZnajdzPlan(const QString &typ, const QVariant &dzial, const QVariant &rozdzial, const QVariant &val1);
    void UstawPodtyp(int idSpraw, int podtyp, const QString &typ, const ElementXml &naglowek);
    QString PodajIdCzesci(const QString &czesc);
    void wierszKodu(const QString &kod, Wiersz w, const ElementXml &pozycja, const QHash<QString, QVariantList> &slownik,
                    QStringList &bezPozycji);
    void zdarzenieBezPozycji(const QString &typ, const ElementXml &raport, const QStringList &bezPozycji);
    QHash<QString, QVariantList> OtworzPozycjeUNZ(const QString &typ);
    void pozycjeDlugow(const QString &tabela, const ElementXml &sekcja, int idSpraw, const QHash<QString, QVariantList> &slownik,
                       QStringList &bezPozycji);
    // "INFORMACJE_DODATKOWE" of an extension, where the type declares them to
    // go (odczytPaczki.informacje); told as an event where it has none.
    void InformacjeDodatkowe(const QString &typ, int idSpraw, const ElementXml &informacje);
    // The report an element joined instead of writing its own header (the
    // second and later Rb-50 elements of one grantor): its XML goes with it.
    int m_dolaczonySpr = 0;
    // The reports begun by a part of a report signed in parts, by the
    // sender's header (its IDSPRAW and type) and unit.
    QHash<QString, int> m_czesciRaportow;
    // The ids ("Id") of report elements left unread (a part of a report
    // whose other part the package lacks): a signature naming one is told so.
    QSet<QString> m_niewczytaneElementy;
    // The unit's columns its rows gave (JednostkaZWiersza), not yet in BUF_JBOBS.
    QStringList m_zWierszy;
    // ---- end of those readers

    QString tabela(const QString &nazwa) const;
    const db::schema::TableDef &opis(const QString &tabela);
    int wstaw(const Wiersz &w, const QString &kluczGeneratora = {});
    // The amounts a row leaves empty hold 0; `tylkoPominiete`: only those it
    // does not state at all (an element that names an amount without a
    // value keeps it empty).
    void zeroweKwoty(Wiersz &w, bool tylkoPominiete = false);
    void zdarzenie(const QString &typ, const QString &opis, const ElementXml *e);
    // A "Pozycja" that states nothing (no child element) would be a row of
    // zeros at no position: it refuses the package, naming the file and the
    // line. PustePozycje: every "Pozycja" of a report element.
    void PozycjaNiepusta(const ElementXml &pozycja, const ElementXml &raport) const;
    void PustePozycje(const ElementXml &raport) const;
    // A report element of the package left unread, and why: an event the
    // load's summary counts beside the reports loaded and refused.
    void raportNiewczytany(const QString &typ, const QString &opis, const ElementXml *e);
    [[noreturn]] void blad(const ElementXml *e, const QString &opis) const;

    // Balance sheets and the lists of sections
    // (CzytnikiBilansow.cpp, CzytnikiRbZZ.cpp, CzytnikiListPozycji.cpp).
    // A position of a report dictionary (S_SPRPOZ) valid at the period's end.
    struct PozycjaSlownika {
        int id = 0;
        QString nazwa;
        int kolej = 0;
        int parent = 0;
        QVariant mnozniksum, pogrub;
    };
    // The children of a report element in order: "Naglowek" through
    // `naglowek` (it gives the IDSPRAW), each child named in `sekcje` through
    // `sekcja`; a second header and sections before the header are refused
    // with an event. Returns the report's IDSPRAW (0: no header).
    int CzytajRaport(const ElementXml &raport, const QString &typ, const QStringList &sekcje,
                     const std::function<int(const ElementXml &)> &naglowek,
                     const std::function<void(const ElementXml &, int)> &sekcja);
    // A balance sheet's report element, as its family declares the sheet.
    int WczytajBilans(const ElementXml &raport, const OpisTypuSprawozdania::Bilans &bilans);
    // A list of sections (the shapes Lista, ListaCzesci, CzesciLaczone): its
    // header and the declared sections, each section's positions rows of its
    // table or of its dictionary's positions.
    int WczytajListe(const ElementXml &raport, const OpisTypuSprawozdania &o);
    // The header of a report kept under its grantor's budget part, which it
    // sets in `czesc`: a second report of one part and version refuses the
    // package (ListaCzesci); a later element of a part joins the part's
    // report, told (CzesciLaczone).
    int NaglowekCzesci(const ElementXml &naglowek, const QString &typ, QString &czesc);
    int NaglowekCzesciLaczonej(const ElementXml &raport, const ElementXml &naglowek, const QString &typ, QString &czesc);
    // One section's positions as rows of the dictionary's positions, each
    // row with the section's fixed values and `dodatkowe`.
    void WczytajSekcjePozycji(const ElementXml &sekcja, int idSpraw, const OpisTypuSprawozdania &o,
                              const OpisTypuSprawozdania::OdczytPaczki::Sekcja &opisSekcji,
                              const QHash<QString, QVariant> &dodatkowe);
    // The names of the declared sections, in order, and the section of a name.
    static QStringList elementySekcji(const OpisTypuSprawozdania &o);
    static const OpisTypuSprawozdania::OdczytPaczki::Sekcja *sekcjaTypu(const OpisTypuSprawozdania &o, const QString &element);
    // The buffer's table of a stored row table ("JBN21") for this package's unit.
    QString tabelaWierszy(const QString &tabelaBazy) const;
    // "INFORMACJE_DODATKOWE" of a report whose positions take them (Rb-N):
    // the remarks of its rows in every section's table, each child from the
    // second on naming a row by its position (from the ninth character of its
    // name on).
    void InformacjeDodatkowePozycji(const OpisTypuSprawozdania &o, const ElementXml &informacje, int idSpraw);
    // The dictionary's positions of a code (`rodzaje`: of every code beginning with it).
    QList<PozycjaSlownika> OtworzPozycje(const QString &typ, bool rodzaje);
    // This unit's plan row of the type and budget part (0: none), and a new one.
    int ZnajdzPlan(const QString &typ, const QString &czesc);
    int ZapiszPlan(const QString &typ, const QString &czesc);
    // IDSPRAW -> table -> dictionary positions the report's rows carry.
    QHash<int, QHash<QString, QSet<int>>> m_pozycjeRaportu;

    db::Database &m_baza;
    db::Database &m_bufor;
    int m_bufId;
    QString m_typJst = QStringLiteral("G");
    QString m_plikPodpisu;
    QString m_plik;

    // The package's state, reset for every package.
    QString m_typOkresu, m_rok, m_okres;
    QString m_typJednostki, m_nazwa, m_wk, m_pk, m_gk, m_gt, m_pt, m_regon, m_regon2;
    int m_idJst = 0;
    int m_idJb = 0;
    bool m_od2018 = false;
    QList<int> m_naglowki;
    QHash<QString, QPair<int, int>> m_xmlPaczki;   // element id -> (ID_SPRAWXML, IDSPRAW)
    // The element each report was read from (for the lines of the events).
    QHash<int, const ElementXml *> m_elementyRaportow;
    // The signatures stored, to be verified at the package's end.
    struct PodpisRaportu {
        int idSpraw = 0;
        QString idElementu;
        QString dane;      // the signature as received
        QString plik;      // the file it came in
        qint64 wiersz = 0;
    };
    QList<PodpisRaportu> m_podpisyRaportow;
    QHash<int, QString> m_robocze;
    QHash<QString, QList<const ElementXml *>> m_identyfikatory;
    // The unit of a report element read by another reader (its REGON and REGON_2).
    QHash<const ElementXml *, QString> m_regonRaportu;
    // The REGON and REGON_2 ("REGON|REGON_2") every row of a report element
    // states where all of them state one other than the package's unit's
    // (the unit's REGON corrected after the report's approval): the rows are
    // that unit's all the same. Empty when they state none or the unit's.
    QHash<const ElementXml *, QString> m_regonWierszy;
    const QString &RegonWierszy(const ElementXml &pozycja);
    QString m_sciezka;
    const DokumentXml *m_dokument = nullptr;
    std::optional<QString> m_tekstPaczki;
    QString m_blad;
    QList<ZdarzenieImportu> m_zdarzenia;
    TabeleBufora m_tabele;
};

} // namespace import
