#pragma once
// What the framework knows of one report type, in one value: its code, the
// family that keeps it, the tables its versions are stored in, the memory
// tables its forms and the verification read, its names, templates, workbook
// sheet and the opener of its form, and the periods it exists in.
//
// The report families sit above the framework, so the framework does not list
// their types: each family declares its types beside its RodzinaSprawozdan
// (TypySprawozdan::Zadeklaruj in the family's registration), the program
// declares every family's at start (ZarejestrujUslugiProgramu) and a test
// declares the ones it needs. The framework's routines (the type's family,
// its row tables, the session's memory tables, the verification's sources,
// symbols and titles) read the declaration through TypySprawozdan::Opis.
//
// The members are grouped by the part of the program that reads them (the
// report's tables, the verification, the printouts, the form and the
// session, the dispatch archives' members, the dispatch, the import's copy,
// the XML package readers, the plan, the group sums, the main window, the
// balance sheets), each group headed by who reads it and when.
//
// A declaration is a plain value; a family writes it with designated
// initializers in the order the members are declared and leaves out what
// its type has not (every member has its empty default):
//
//     TypySprawozdan::Zadeklaruj({
//         .kod = QStringLiteral("P"),
//         .rodzina = QStringLiteral("PU"),
//         .tabelaGlowna = QStringLiteral("MemP2"),
//         .tabeleWierszy = {QStringLiteral("JBP2")},
//         .uklad = [] { return RodzinaPU().UkladPamieci(); },
//         .zrodlaWeryfikacji = {{QStringLiteral("P2"), QStringLiteral("MemP2")}, ...},
//         .zrodloWierszy = QStringLiteral("P2"),
//         .symbol = QStringLiteral("Rb-PDP"),
//         .tytul = QStringLiteral("Sprawozdanie z wykonania podstawowych dochodów podatkowych"),
//         .szablony = {{.plik = QStringLiteral("jb_frSprP_2018.frf"), .od = QDate(2018, 1, 1)}, ...},
//         .otwieracz = QStringLiteral("InpP2JB.OtworzSprawozdanie"),
//     });
//
// A type whose form changed with a period is declared once per period (the
// receivables report "N": the liabilities family's form until 2007, its own
// position-list family from 2008); `od` and `do_` say which periods each
// declaration serves.
#include "reports/framework/RodzinaSprawozdan.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

class TdtmDrukJB;
class TRaportJB;

// One print template of a type and the periods it serves, by the last day
// of the period (an invalid date leaves that side open).
struct SzablonTypu {
    QString plik{};   // a file shipped in szablony/ ("jb_frSprD.frf")
    QDate od{}, do_{};
};

// A data source of the verification module (the name the rule scripts read)
// and the family's memory table bound to it while the type is verified.
struct ZrodloWeryfikacji {
    QString zrodlo{};   // "D2"
    QString tabela{};   // "MemD2"
};

// A row code of a type: the name under which the family's load, the saved
// version's deletion and the import read one row table ("D", "DSUM";
// "ZNZ" and "ZNN", the two parts of the State Treasury report's JBZN2).
struct KodWierszy {
    QString kod{};
    QString tabela{};
    // The part of a table shared by several codes: the value of PODTYPSPR
    // its rows carry ("ZNZ"); empty: every row of the version.
    QString czesc{};
    // A position list: the rows in their KOLEJ order, else in the order
    // they were written (IDD).
    bool wgKolej = false;
};

struct OpisTypuSprawozdania {
    // ---- the type ----
    // Every reader: TypySprawozdan::Opis finds the declaration by its code and
    // the period a report's period ends in; the session takes the type's family
    // by `rodzina`.

    // The type code, TYPSPR of the stored reports ("D", "PRBZ").
    QString kod{};
    // The periods the declaration serves: the first and the last day a period
    // may end on (invalid: open on that side).
    QDate od{}, do_{};
    // The family's name, the key of UslugiSesjiSprawozdan::Rodziny ("DW").
    QString rodzina{};

    // ---- the report's tables ----
    // Where a version's rows are stored and where the session holds them while
    // a report is open: read by the framework's load, save and deletion of a
    // version (TdtmSprawJB, WierszeSprawozdania, TabeleSprawozdan) and the
    // session's memory tables, and by every part that reads a report's rows
    // from its stored tables (the rules, the XML packages, the import's
    // buffer, the group sums).

    // The family's memory table of the type's rows: the main data set of the
    // session ("MemD2"); empty: the type has none.
    QString tabelaGlowna{};
    // Every stored table holding rows of a version: the rows first, then the
    // sums and annexes ("JBD2", "JBD2SUM").
    QStringList tabeleWierszy{};
    // The row codes its tables are read by (empty: the type's own code
    // reads the first row table, in IDD order; see kody()).
    QVector<KodWierszy> kodyWierszy{};
    // The further memory tables that must be empty for the report to be empty
    // (the annexes of "Z").
    QStringList tabeleDodatkowe{};
    // The family's memory-table layout (RodzinaSprawozdan::UkladPamieci),
    // which holds the memory tables named above.
    std::function<QVector<RodzinaSprawozdan::Tabela>()> uklad{};
    // The fields every row of the type's row codes takes from the plan row
    // the report is kept under, whatever its memory table holds
    // (WierszeSprawozdania: the classification of Rb-30 .. Rb-33, the budget
    // part of Rb-50, Rb-27ZZ and Rb-ZN); a text `stala` in place of the
    // plan's value where it is given.
    struct PolePlanu {
        QString pole{};
        enum class Z { VAL1, VAL2, DZIAL, ROZDZIAL } z = Z::VAL1;
        QString stala{};
    };
    QVector<PolePlanu> polaPlanu{};
    // The number (LP) the load of a row code of the type gives the first row
    // read, the rows numbered on from it in their order (WierszeSprawozdania:
    // Rb-UN and Rb-UZ from 2); 0: the rows keep the LP they were stored with.
    int pierwszaLp = 0;

    // The import buffer's copies of the row tables: "BUF_" and the table.
    QStringList tabeleBufora() const;
    // The row codes: kodyWierszy, or the type's own code on its first row
    // table when it declares none (nothing for a type without rows).
    QVector<KodWierszy> kody() const;
    // The declaration serves a period ending on `koniecOkresu` (an invalid
    // date: any period).
    bool obowiazuje(const QDate &koniecOkresu) const;

    // ---- the verification ----
    // What the verification module (TDataModule1JB) binds while it runs the
    // type's rules: the open form's memory tables when a form is verified, the
    // saved rows when the main window's error recount verifies stored reports. A
    // buffered report's sources are the import's (zrodlaBufora,
    // zrodlaBuforaZlaczone).

    // The verification's data sources and the memory tables bound to them
    // while a report of the type is verified.
    QVector<ZrodloWeryfikacji> zrodlaWeryfikacji{};
    // The rules of the type read the whole report (the scripts fetch what
    // they check) ...
    bool weryfikacjaCalosci = false;
    // ... or run over the rows of this data source ("P2"). Neither: the type
    // is not verified.
    QString zrodloWierszy{};
    // Two row tables of a report joined report by report for its rules (the
    // debt-by-title liabilities: its own part and its financial part, one
    // row each, read by the sources "PRBZ" and "PRBZF" alike): the sources
    // bound to the join, the table leading it (its columns first, its rows'
    // order) and the table joined to it.
    struct ZrodlaZlaczone {
        QStringList zrodla{};
        QString tabela{}, dolaczona{};
    };
    // The saved rows the rules of a stored report of the type read while the
    // main window's error recount (PrzeliczanieBledow) verifies it: each
    // query's data sources, its table and the table joined to it report by
    // report (`dolaczona`: the debt-by-title liabilities' own part and their
    // financial part, one row each, read by "PRBZ" and "PRBZF" alike), the
    // rows in the order of year and period. A form verifying its saved version
    // in place of its memory tables (the debt by title) binds the first query
    // to its first source. Empty: the recount binds no rows (the whole-form
    // types read what they check; the receivables report of 2008 runs no rule
    // mode).
    QVector<ZrodlaZlaczone> zrodlaZapisanych{};
    // The form verifies the report's saved version, read by the first query
    // of zrodlaZapisanych, in place of its memory tables (the debt by title).
    bool weryfikacjaZapisanej = false;
    // The type's row tables keep ROK as the whole year ("2024": the debt by
    // title); the others keep its last two digits. The rules' row filter
    // asks for the year so.
    bool rokWierszyPelny = false;
    // The rows a rule reads of a report of the type (TDataModule1JB::
    // WierszeSprawozdania) come with the columns `kolumny` of their position
    // in the dictionary `slownik`, joined by the column `pole` (the balance
    // sheet's S_BILANSPOZ by ID_S_BILPOZ: the name, the side and the parent
    // of the position). Empty: the rows alone.
    struct NazwyPozycji {
        QString slownik{}, pole{};
        QStringList kolumny{QStringLiteral("NAZWA")};
    };
    NazwyPozycji nazwyPozycjiRegul{};

    // ---- names and printing ----
    // What the printouts (TdtmDrukJB and the templates' variables), the lists of
    // reports, the error list and the workbook export show of the type.

    // The symbol ("Rb-27S"), its form in the 2010 layout of the session
    // period (empty: the same), the symbol a template prints as
    // "symbol_spraw" (empty: a single blank), and the full title.
    QString symbol{};
    QString symbol2010{};
    QString symbolNaWydruk{};
    QString tytul{};
    // What the messages of the import and of a report's takeover call a
    // report of the type after "Sprawozdanie o " ("dochodach"); empty: none.
    QString oCzym{};
    // The print templates of the type's forms.
    QVector<SzablonTypu> szablony{};
    // The remarks of a printout of a version (the data set "qrUwagi") of a
    // type whose templates print more of the remark's row than the remark
    // (Rb-30 .. Rb-33: its code), filled for TdtmDrukJB::UwagiSprawozdania
    // (NazwaTabeli is then the type's table); empty: the remarks alone.
    std::function<void(TdtmDrukJB &druk, TRaportJB &raport, int IdSpraw)> uwagiWydruku{};
    // The sheet the workbook export writes the report to (empty: a sheet
    // named after the unit, as the cell forms write it).
    QString arkusz{};

    // ---- the form and the session ----
    // What the report session (uRTUtilsJB, TdtmSprawJB) and the type's form read
    // while a report is opened, begun, keyed, checked and saved; and the form of
    // which year a period gets, which core reads.

    // The name under which the type's form opener is registered
    // (RejestrOtwieraczy) and the main window's launcher calls it.
    QString otwieracz{};
    // The name a plan row of the type shows while the report module names
    // them (TdtmSprawJB::WlaczNazwyPlanu, the row's CZBNazwa): the row's
    // field `polePlanu` (not null) found as `klucz` among the rows of the
    // dictionary query `slownik`, the name its `symbol` and `nazwa` fields
    // apart by a blank. An empty `slownik`: the type's plan rows have none.
    struct NazwaPlanu {
        QString slownik{}, klucz{}, polePlanu{}, symbol{}, nazwa{};
        bool kluczLiczbowy = false;   // the field's text, trimmed, as a whole number
    } nazwaPlanu{};
    // The type's reports may be begun for a unit whose reports are closed to
    // editing in the session period (JBDOP.EDYCJA "N"): the financial statements.
    bool edytowalnyWZamknietejJednostce = false;
    // A report begun gets no empty record in its memory table (the balance
    // sheets, whose rows are the dictionary's positions) ...
    bool bezPustegoRekordu = false;
    // ... else one there and one in each of these memory tables of the
    // family's module ("MEmPRBZF").
    QStringList pusteRekordyDodatkowe{};
    // The classification panel (DZIAL, ROZDZIAL, PAR of a finding) of the
    // type's error list: hidden, shown, or shown with the jump to the
    // finding's row of the form (TFrmBledyJB).
    enum class PanelKlasyfikacji { Ukryty, BezSkoku, ZeSkokiem };
    PanelKlasyfikacji panelKlasyfikacji = PanelKlasyfikacji::Ukryty;
    // The form's classification check lets one paragraph stand twice under a
    // row code of the type's rows (KontrolaKlasyfikacji::
    // SprawdzPodwojnePozycje): Rb-34.
    bool paragrafPowtarzalny = false;
    // The form reads the budget classification's dictionaries (divisions,
    // chapters, paragraphs; uRTUtilsJB::OtworzSlownikiKlasyfikacji): Rb-27S,
    // Rb-28S, Rb-28NWS and the Rb types.
    bool slownikiKlasyfikacji = false;
    // The parameter (JBSPRAWOZDPARAMS) every report of the type lists, added
    // with its description when the stored ones lack it, as the type gives it
    // for the period ending on `koniecOkresu` (DodatkiSprawozdania::
    // wczytajParametry): Rb-WS's number of unit reports, Rb-34's sums by the
    // regulation. Unset: none.
    struct ParametrStaly {
        QString nazwa{}, opis{};
    };
    std::function<ParametrStaly(const QDate &koniecOkresu)> parametrStaly{};
    // The first day a period of the type's form of 2005 ends on where it is not
    // 2005-09-30 (Rb-34: 2005-06-30), and of its form of 2008 where it is not
    // 2008-01-01 (the surplus report and Rb-ST: 2007-12-31); invalid: the
    // common day. Below the framework, core reads them
    // (dmMainJB::JestOkresWzoru2005, JestOkresNowychFormularzy) from
    // uTypySpr::PoczatkiWzorow, which the declarations fill.
    QDate poczatekWzoru2005{}, poczatekFormularzy2008{};

    // ---- the dispatch archives' members ----
    // The files of a dispatch archive the type's rows travel in, as the archive's
    // reading (import/archiwum) recognises and loads them and the dispatch
    // (CzlonyArchiwum) writes them: read when an archive is written, when a
    // member file is named, and when an archive or one type of it is read into
    // the import buffer, whose reports are then verified over zrodlaBufora.

    // One dBase member of a dispatch archive read for the type: the stored
    // table its rows go to (through the buffer's copy, "BUF_" and the table)
    // and the code a member file is recognised by (wysylka::TypZNazwyPliku:
    // the type's own, an annex's "ZKZ", another type's whose member the type
    // shares; empty: a member of several types, the statements' remarks),
    // and whether the archives of the year's last quarter (period "4") alone
    // carry it.
    struct CzlonArchiwum {
        QString tabela{};
        QString kod{};
        bool tylkoRoczne = false;
        // The member's file in a dispatch archive (wysylka::CzlonyArchiwum,
        // wysylka::TypZNazwyPliku): the letters its name begins with before
        // the archive's base name ("D", "PRBZE"), or a whole name ending in
        // ".dbf", the same in every archive ("JBNWS.dbf").
        QString plik{};
        // The field only this member's file has among the files under the same
        // letters ("KW1" of Rb-50 under "E", where Rb-Z's annex has "KPB"): a
        // file is taken for the member only when it has the field. Empty: the
        // letters alone decide.
        QString pole{};
        // The letters older writers put the member under (the Rb-ST member and
        // the statements' remarks exchanged "T" and "1"); a file under them is
        // told by `pole` as under `plik`.
        QString plikDawny{};
        // Its place in the archive: an archive writes its members in this order.
        int miejsce = 0;
        // The first day a period of an archive carrying it ends on (invalid:
        // every period).
        QDate od{};
        // Only the archive of the type's own reports carries it, not the Rb-50
        // and Rb-27ZZ archive, which carries the reports' members besides its
        // own (Rb-Z's annexes of 2005, whose letters the Rb-50 and Rb-27ZZ
        // members have there).
        bool tylkoWlasne = false;
        // The columns the member writes after ID_JB where the type picks them:
        // the common columns of the rows (REGON .. UWAGI), then these; a list
        // beginning with REGON names them all. A picked PAR is written as PAR
        // and PAR4 joined, "RODZ=SYMBOL" writes the field RODZ from the column
        // SYMBOL. Empty: the table's columns from REGON on.
        QStringList kolumny{};
        // The further condition the member's rows meet ("STATUS='0'" of Rb-34).
        QString warunek{};
        // The fields the import reads the member's rows in the order of (the
        // rows of Rb-30 .. Rb-33 by RODZ, DZIAL, ROZDZIAL); empty: in the
        // order of the file.
        QStringList porzadek{};
    };
    // The members an archive brings the type's rows in, its own rows first,
    // then its annexes and the shared members read with it (empty: archives
    // do not carry the type).
    QVector<CzlonArchiwum> czlonyArchiwum{};
    // How the import's one loader reads the type's own member and its annexes
    // (TdtmUnArchJB::wczytaj). A type kept under plan rows (kluczPlanu) has
    // each row filed under the plan row its fields key, the row's fields named
    // as the buffered rows' columns (under the member's kolumny renames,
    // "RODZ=SYMBOL"); the plan row a load creates takes the key's values and,
    // for a budget part or a title group (plan), the part's identifier. Any
    // other type's rows are each a report of their unit and period.
    struct WczytywanieArchiwum {
        // Values a row of the type's own member is written with besides its
        // fields, from the row's fields (as kluczPlanu gets them; a null value
        // writes null): the paragraph the archive joined split back into PAR
        // and PAR4 (RozdzielPar) on the rows the family's paragraph rows are.
        std::function<void(const QVariantMap &wiersz, QVariantMap &poprawki)> poprawki{};
        // The annexes (the members after the type's own with a code and a
        // table): the rows of each row's report read after the row (PoWierszu:
        // Rb-Z's annexes, the debt by title's parts), after the first row of
        // each report only (PoRaporcie: Rb-N's part B), or each annex read as
        // the type's own member is, under its plan rows, without the fix-ups
        // (Osobno: Rb-27ZZ's supplementary rows).
        enum class Zalaczniki { PoWierszu, PoRaporcie, Osobno };
        Zalaczniki zalaczniki = Zalaczniki::PoWierszu;
        // With an annex's file missing, nothing of the type is read (the debt
        // by title's parts).
        bool zalacznikiWymagane = false;
        // The positions added in 2010 that a load renumbers by the name of the
        // dictionary position (S_SPRPOZ) in this workstation: the first and
        // the last identifier (0: none; Rb-N 344 .. 360, Rb-ZN 361 .. 377).
        int pozycje2010Od = 0, pozycje2010Do = 0;
        // The older structure of the type's own member (the revenue and
        // expenditure reports' members before the columns of 2010): in an
        // archive of a period ending on `od` or later, a member lacking one
        // of `kolumny` is read only when the user agrees, asked about the
        // report by its oCzym; refused, nothing of the type is
        // read and the report the archive's headers brought is withdrawn
        // from the buffer. A whole archive asks of these types first. Empty
        // `kolumny`: no question. A type declaring it is read member row by
        // member row with its fix-ups (poprawki), which see those of the
        // fields `polaPoprawek` the member has (empty: every field), and keeps
        // the amounts the fix-ups leave empty empty.
        struct DawnaStruktura {
            QStringList kolumny{};
            QDate od{};
        };
        DawnaStruktura dawnaStruktura{};
        QStringList polaPoprawek{};
        // The rows name the unit's balance positions (ID_BILPOZ), read before
        // them; without the positions' member nothing is read (the balance
        // sheets).
        bool pozycjeBilansu = false;
        // The paragraph rows of the type's own member (those whose field
        // `pole` holds `wartosc`: STATUS "0" of the revenue and expenditure
        // rows; their chapter sums have another status and may name no
        // section) name the section (`dzial`) of the chapter or paragraph
        // they name (`podrzedne`): a paragraph row naming one of these with
        // the section blank (or without the section's field) is refused,
        // naming the file, the record and the field. Empty `dzial`: no rule.
        struct Klasyfikacja {
            QString pole{}, wartosc{}, dzial{};
            QStringList podrzedne{};
        };
        Klasyfikacja klasyfikacja{};
        // PAR "0970" as PAR "097" and PAR4 "0" (an empty part as null).
        static void RozdzielPar(const QVariantMap &wiersz, QVariantMap &poprawki);
        // The fix-ups of a member of paragraph rows and chapter sums (the
        // revenue and expenditure reports): the amounts `dawneBezKwot` an
        // older structure lacks read as 0; a paragraph row (STATUS "0")
        // carries the paragraph and its fourth digit joined in PAR, split
        // back (the reader holds what PAR4 gets to its column); the sum rows
        // have no fourth digit. PolaParagrafowIKwot: the fields
        // they read (polaPoprawek).
        static std::function<void(const QVariantMap &, QVariantMap &)> ParagrafyIDawneKwoty(const QStringList &dawneBezKwot);
        static QStringList PolaParagrafowIKwot(const QStringList &dawneBezKwot);
    };
    WczytywanieArchiwum wczytywanie{};
    // Where a whole archive's reading reads the type: the reports, each one
    // step of the progress (Sprawozdania); the debt by title, before the
    // unit's balance positions (PrzedPozycjami); after them (PoPozycjach);
    // Brak: not on its own. Within a stage, by kolejnoscArchiwum.
    enum class EtapArchiwum { Brak, Sprawozdania, PrzedPozycjami, PoPozycjach };
    EtapArchiwum etapArchiwum = EtapArchiwum::Brak;
    int kolejnoscArchiwum = 0;
    // The verification's data sources a report of the type is verified over
    // while it waits in the import buffer, each with the stored table whose
    // buffer copy holds its rows ("D2", "JBD2"); empty: its buffered reports
    // are not verified.
    struct ZrodloBufora {
        QString zrodlo{};
        QString tabela{};
    };
    QVector<ZrodloBufora> zrodlaBufora{};
    // The codes of the type's annex members (czlonyArchiwum) that a reading of
    // one code (TdtmUnArchJB::WczytajTyp) leaves unread: they come with the
    // type's own rows only (Rb-Z's annexes under letters, Rb-27ZZ's DU rows,
    // the debt by title's parts). Any other annex read on its own is read row
    // by row into its table (Rb-Z's reporting units, Rb-N's part B).
    QStringList zalacznikiTylkoZTypem{};
    // The import's check of a buffered report for two rows of one report
    // (TdtmUnArchTestJB::SprawdzPodwojne, the types of one row per report):
    // not made (Brak); made when the type alone is checked (Osobno: Rb-NDS);
    // made also in the check of the whole buffer, the types in the order of
    // kolejnoscArchiwum (ZBuforem: Rb-Z, Rb-PDP, the lost revenue, Rb-ST and
    // Rb-N of the forms before 2008).
    enum class PodwojneWiersze { Brak, Osobno, ZBuforem };
    PodwojneWiersze podwojneWiersze = PodwojneWiersze::Brak;
    // What that check's finding begins with ("BŁĄD! Spr. o zobowiąz."); empty: nothing.
    QString prefiksBleduImportu{};

    // ---- the dispatch ----
    // What the dispatch (src/dispatch) reads when it writes and controls an
    // archive and writes and signs an XML report package: the archive that
    // sends the type, the partial reports held back, the control's line, the
    // package's element and tables (which the package readers take the type
    // by as well), the parts signed.

    // The dispatch archive a report of the type is sent in: the reports' ("R"),
    // the Rb-50 and Rb-27ZZ one ("M", which carries the reports' members
    // too, without their rows), the financial statements' ("B"), the debt by
    // title's ("PRB__"). Brak: no archive sends the type. An archive writes
    // the members (czlonyArchiwum) of the types it carries; a type without
    // rows in archives declares its member without a table (the surplus or
    // deficit report "F": a table of the common columns, never filled).
    enum class Archiwum { Brak, Sprawozdan, Planow, Bilansowe, Prb };
    Archiwum archiwum = Archiwum::Brak;
    // While the session holds partial reports back (OkresArchiwum::blokadaRb34),
    // a report of the type whose plan row marks it partial (VAL1 other than
    // "0") is not sent: Rb-34.
    bool wstrzymanyCzastkowy = false;
    // The line the archive control writes before the unit's name for a report
    // of the type ("  Sprawozdanie: o dochodach JB "); empty: none.
    QString opisKontroli{};
    // The type in an XML report package: the element a report is written as
    // ("Rb-28s") and the stored tables a "Pozycje" is written for, in this
    // order, also when the report has no rows in one. The package keeps its
    // own layout, not the archive's: the rows without their sums ("D", "W"),
    // the liabilities report's annexes without its reporting units
    // (JBZ2JEDNOSTKI, which an archive carries in the year's last quarter
    // only), the tables of both forms of the receivables report "N". `kod`:
    // the TYPSPR the package writes the type under when not its own code (the
    // profit and loss account "ZS" as "RZ"). An empty element: packages do not
    // carry the type. The package is the same in every period: a type
    // declared per period may give it in one of its declarations only.
    struct Paczka {
        QString element{};
        QStringList tabele{};
        QString kod{};
    };
    Paczka paczka{};
    // The parts a report of the type is signed in, each as its own XML
    // (TdtmArchX::XmlJednegoSprawozdania), its signatures shown by the first:
    // Rb-50's revenue rows "D" and expenditure rows "W". Empty: a report is
    // signed whole.
    QStringList czesciPodpisu{};

    // ---- the import's copy of a report ----
    // What the import (KopiaSprawozdania, WczytanieDoBazy) reads when it copies a
    // buffered report into the database, and what a buffered report is verified
    // over where two of its tables are read as one.

    // The row tables the import copies a buffered report's rows into, in this
    // order: each with every buffered row (in the buffer's order), or with the
    // last buffered row alone (`jedenWiersz`: a table of one row per report,
    // given a row of IDSPRAW alone when the buffer has none). The sums the
    // import rebuilds from the rows (przeliczaSumyRozdzialow) are not among
    // them; a table the form keeps beside its row codes is (the supplement of
    // Rb-NDS, JBF2UZUPELNIENIE). Empty: the report is copied without rows
    // (the balance sheets, whose rows the import places on the database's
    // positions).
    struct TabelaKopii {
        QString tabela{};
        bool jedenWiersz = false;
    };
    QVector<TabelaKopii> tabeleKopii{};
    // The chapter sums of the first copied table's rows are rebuilt from
    // them, not copied (the revenue and expenditure reports' JBD2SUM, JBW2SUM),
    // into the second row table (tabeleWierszy) ...
    bool przeliczaSumyRozdzialow = false;
    // ... of these amounts, column by column (a sum column "AR1" of "R1"),
    // which the import also checks a buffered report's chapter sums by.
    QStringList kwotyRozdzialow{};
    // A unit's report of the type may be one of its partial reports
    // (JBSPRAWAKT.CZAST): the import wizard lets the user choose it, and a
    // report taking over its earlier one's rows keeps its part.
    bool czastkowy = false;
    // The plan row (JBSPRAWPLAN, beside the unit, year, period and type) a
    // buffered report of the type is kept under: the plan's columns and the
    // values the report's header and the first row of its first copied table
    // (in IDD order; columns by upper-case name) give them. A part compared
    // as text takes an empty text and NULL alike; another is compared as it
    // stands (OKRES2). Unset, or no part given: the report is kept under no
    // plan row and keeps its own subtype.
    struct CzescKluczaPlanu {
        QString kolumna{};
        QVariant wartosc{};
        bool tekst = true;
    };
    std::function<QVector<CzescKluczaPlanu>(const QVariantMap &naglowek, const QVariantMap &wiersz)> kluczPlanu{};
    // A buffered report verified over two of its row tables joined (the
    // debt-by-title liabilities), in place of zrodlaBufora. No sources: the
    // report is verified over zrodlaBufora.
    ZrodlaZlaczone zrodlaBuforaZlaczone{};

    // ---- the XML package readers ----
    // What the readers of XML report packages (import/xml) read when they take a
    // package's report elements into the import buffer.

    // How the XML package reader (import/xml) reads a report element of the
    // type; the element is paczka.element, or `element` for a type packages
    // are read with but not written. The reader takes an element to its type
    // by these alone and reads its rows by their shape (`wiersze`): a type
    // whose rows are rows of its sections declares the sections and nothing
    // more.
    struct OdczytPaczki {
        // The element read as the type when the writer writes none ("Rb-28nws").
        QString element{};
        // Elements beginning with `przedrostek` read as the type as well
        // ("Rb-50D": the letter after it is the symbol of its rows); with
        // `kodPrzedrostka`, the element's type is that code and the character
        // after the prefix ("Rb-31": "RB31"), read in this type's shape where
        // no type of that code is declared.
        QString przedrostek{};
        QString kodPrzedrostka{};
        // The shape of the report's rows:
        //   Sekcje: each "Pozycja" of a declared section a row of the section's
        //     table, by the section's columns or by the columns it names itself
        //     (the section's attribute "tabela"), with the section's fixed values;
        //     the header may give the report's part (CZAST): Rb-27S, Rb-28S.
        //   Lista: a list of sections, the report always part 0: each position
        //     a row of the section's table by the section's columns alone
        //     (Rb-28nws), or, where the section names a dictionary (`slownik`),
        //     a row of the dictionary position its "Symbol" names (Rb-WS, the
        //     fund changes, the profit and loss account, Rb-N).
        //   ListaCzesci: the same, the report kept under the plan row of the
        //     grantor's budget part ("DysponentDotacji"), which every row
        //     takes (CZESC); a second report of one part and version refused:
        //     Rb-ZN.
        //   CzesciLaczone: the same, a later element of a part joining the
        //     part's report, each row of the part's too (STATUS "0", an empty
        //     DZIAL from the chapter's first three digits): Rb-27ZZ.
        //   PlanKlasyfikacji: rows of the plan's sections under the plan row of
        //     the header's classification: Rb-30 .. Rb-34.
        //   PlanDysponenta: rows of the sections under the plan row of the
        //     grantor, every element of one grantor one report: Rb-50.
        //   WierszEtykiet: one wide row, each label's values in its columns
        //     (Rb-PDP); WierszSekcji: the same by section and label (Rb-ST);
        //     WierszNadwyzki: the wide row before 2018, the dictionary's
        //     positions of the supplement from then on (Rb-NDS).
        //   Zobowiazania: the wide rows of the debt titles and the loans, a row
        //     per agreement and per listed unit (Rb-Z).
        //   Kody: each amount a row of its code in S_UNZPOZ, the debt titles'
        //     sixteen codes of a position and the structures' codes by label
        //     (Rb-UN, Rb-UZ).
        enum class Wiersze {
            Sekcje, Lista, ListaCzesci, CzesciLaczone, PlanKlasyfikacji, PlanDysponenta,
            WierszEtykiet, WierszSekcji, WierszNadwyzki, Zobowiazania, Kody
        };
        Wiersze wiersze = Wiersze::Sekcje;
        // The older layout of a package (the export wizard's partial reports,
        // every value element named after its column) carries the type under
        // paczka.element, with paczka.tabele. The reader of that layout reads
        // every type's element of the program's own shape alike
        // (import::TdtmImport::WczytajRaportWlasny); the mark names the types
        // the export wizard's package has always carried.
        bool staryUklad = false;
        // A section of the element whose "Pozycja" children are rows of a
        // stored table ("Naleznosci", "JBN21"): the position's elements and the
        // columns they fill, in pairs (an empty column: known and skipped); the
        // code of the report dictionary (S_SPRPOZ) whose positions the rows are
        // ("NA"; empty: rows of no dictionary); the fixed values every row of
        // the section takes, column and value in pairs ("PODTYPSPR", "ZNZ").
        struct Sekcja {
            QString element{};
            QString tabela{};
            QStringList kolumny{};
            QString slownik{};
            QStringList wartosci{};
            // The column a row takes the report's date in ("DataSprawozdania"
            // of the header) where the row states none: Rb-28S's DAT_SKW.
            QString dataSprawozdania{};
            bool operator==(const Sekcja &) const = default;
        };
        QVector<Sekcja> sekcje{};
        // How a position's "Symbol" finds its dictionary position: the first
        // word of the name, the dot after it left out ("B2" in "B2. ..."), as a
        // rule; the name's beginning followed by a blank (Rb-WS); the fund
        // changes' labels ("I.1", "7"); the profit and loss account's ("A.II").
        enum class Etykieta { Slowo, Poczatek, Fundusz, Wynik };
        Etykieta etykieta = Etykieta::Slowo;
        // The dictionary holds the positions under every code beginning with
        // the section's (the fund changes' FJ, FJZ, FJS, FJW), and a row takes
        // its position's sum multiplier and bold mark (MNOZNIKSUM, POGRUB).
        bool slownikRodzajow = false;
        // Every dictionary position the report leaves out gets a row of zeros.
        bool uzupelnij = false;
        // The value a plan report's header gives its plan key where it leaves
        // a part of the key out: the plan of a summary report ("0", Rb-34);
        // empty: such a part stays empty.
        QString planZbiorczy{};
        // The additional information of an extension of the report
        // ("INFORMACJE_DODATKOWE"): not read (told as such), none in the form
        // (told as such: the revenue and expenditure reports), the remark of
        // the report's first row (Rb-Z, Rb-ST), the remarks of its rows by
        // code (Rb-UN, Rb-UZ), the remarks of its positions in every section's
        // table (Rb-N).
        enum class Informacje { Nieczytane, Brak, UwagaRaportu, UwagiKodow, UwagiPozycji };
        Informacje informacje = Informacje::Nieczytane;
        bool operator==(const OdczytPaczki &) const = default;
    };
    OdczytPaczki odczytPaczki{};

    // ---- the type's plan ----
    // The plan row a report of the type is kept under and what goes with it: read
    // through RodzajeTypow.h by the session (the choice of the plan row, a
    // report's title, its earlier report), the plans' forms and lists, the unit
    // list, the archive control's names and the import's matching; core learns
    // whether a type is kept under a plan at all (uTypySpr::JestZPlanu).

    // The plan row a report of the type is kept under (JBSPRAWPLAN, the
    // version's PODTYP), by what the plan lists: none (Brak: the unit's own
    // report, begun without one), the budget classification of a financial
    // plan (Klasyfikacja: Rb-30 .. Rb-33), an own-revenue account
    // (DochodyWlasne: Rb-34), a budget part (CzescBudzetu: Rb-50, Rb-27ZZ,
    // Rb-ZN), a debt title group (Tytul: PRBN, PRBZ). Read through
    // TypySprawozdan::PlanTypu (reports/framework/RodzajeTypow.h) and, below
    // the framework, uTypySpr::JestZPlanu.
    enum class Plan { Brak, Klasyfikacja, DochodyWlasne, CzescBudzetu, Tytul };
    Plan plan = Plan::Brak;
    // The plan row names the kind of the establishment (VAL1, the rows' RODZ),
    // which the plan list and the working unit's choice show: Rb-30 .. Rb-32.
    bool rodzajWPlanie = false;
    // A report's earlier one is the report kept under the matching plan row of
    // an earlier period of the year, whose rows a report begun may take over
    // (PlanyPoprzednie): the Rb types.
    bool poprzedniWgPlanu = false;
    // A plan list copied into a period ending after this day takes the
    // type's summary plan rows alone (VAL1 "0"), not the rows of its partial
    // reports (PrzepiszWykazPlanu): Rb-34 after 2011. Invalid: every row.
    QDate czastkowePrzepisywaneDo{};
    // What a report of a type kept under a budget part takes over from its
    // earlier one (PlanyPoprzednie, poprzedniWgPlanu): the columns of its first
    // row table from CZESC up to `doKolumny`, then `dalsze`; with
    // `klasyfikacjaPlanu` the rows' classification is then checked against
    // the dictionaries of the period (Rb-50: up to KW1 and PAR4, checked;
    // Rb-27ZZ: up to R1).
    struct KopiaPoprzedniego {
        QString doKolumny{};
        QStringList dalsze{};
        bool klasyfikacjaPlanu = false;
    };
    KopiaPoprzedniego kopiaPoprzedniego{};
    // A report kept as one type for a unit and another for a unit group
    // (ID_JB from 90000): the unit's balance sheet and the group's combined
    // one, each declaring both codes. A header asked for by either type is
    // read as the unit's type for a unit and as the group's for a group
    // (TdtmSprawJB::WczytajNaglowekJednostki). Empty: one type for both.
    QString typJednostki{}, typGrupy{};

    // ---- the group sums ----
    // Read by the group sums (summaries/sumy-grupowe) when their window lists the
    // types it sums and when it sums a group's reports.

    // How the group sums (TSumyGrupSpr, the window "Raport sum dla grupy
    // jednostek") add up the type's current reports of a group's members.
    // A type declared per period gives it in one of its declarations only.
    struct SumaGrupowa {
        // The step: each page's statement summed by all its keys (Wiersze);
        // the plan's rows by section in the passes of Rb-30 .. Rb-34
        // (PrzebiegiPlanu); the rows in the order of the pairs of KODN and
        // SYMBOL (ParyKodow, Rb-50); the main rows under a blank DU, then the
        // lists of receivables (ZListami, Rb-27ZZ); each balance of a row a
        // position of its own (Salda, Rb-ST); the sections A, B and C of the
        // row code as the pages (Sekcje, Rb-UZ); the columns of blocks E and
        // F as the positions of two pages and the credits' annex (BlokiKolumn,
        // Rb-Z). The steps but Wiersze read the type's first row table.
        // Brak: the type is not summed.
        enum class Krok { Brak, Wiersze, PrzebiegiPlanu, ParyKodow, ZListami, Salda, Sekcje, BlokiKolumn };
        Krok krok = Krok::Brak;
        // The code the window, the engine, the printout ("sumyjed" and the
        // code) and the workbook know the sums by (empty: the type's own).
        QString kodSumy{};
        // The item of the window's type chooser (empty: the code) and its
        // place among the items (the lower first).
        QString pozycja{};
        int kolejnosc = 0;
        // The rows summed are those of STATUS "0" only ...
        bool status0 = false;
        // ... of the reports of the part the window offers to choose
        // (JBSPRAWAKT.CZAST; the part chooser shows for the type).
        bool czesci = false;
        // The reports of the plan chosen: by its symbol (VAL1), or by its
        // symbol, section and the rows' chapter (SymbolDzialRozdzial).
        enum class Plan { Brak, Symbol, SymbolDzialRozdzial };
        Plan plan = Plan::Brak;
        // A key column of a page: a text of `rozmiar` characters (0: a whole
        // number), read as `wyrazenie` (empty: "db." and the name).
        struct Kolumna {
            QString nazwa{};
            int rozmiar = 0;
            QString wyrazenie{};
            friend bool operator==(const Kolumna &, const Kolumna &) = default;
        };
        // A page: its caption in the window's page chooser (a type of several
        // pages); for Wiersze its statement: the row table `tabela` (joined
        // with `zlaczenie`), the key columns, the amounts, the summary's
        // description OPIS (`zOpisem`; read as `opis`, empty: blank), the
        // order the rows are read in (empty: as stored).
        struct Strona {
            QString tytul{};
            QString tabela{};
            QVector<Kolumna> klucze{};
            QStringList kwoty{};
            bool zOpisem = false;
            QString opis{};
            QString zlaczenie{};
            QString porzadek{};
            friend bool operator==(const Strona &, const Strona &) = default;
        };
        QVector<Strona> strony{};
        // The pages the workbook writes, from the first, each on a sheet of
        // its own: the first named by the code, the second by the code and "B".
        int arkusze = 1;
        // The members' reports summed are those of the type itself alone
        // (their current version's TYPSPR is the code), where the row table
        // holds another type's rows as well (the unit's balance sheet beside
        // the group's combined one); otherwise any current report's rows.
        bool tylkoTegoTypu = false;
        friend bool operator==(const SumaGrupowa &, const SumaGrupowa &) = default;
        // A page of a position list: its rows by position (ID_S_SPRPO) with
        // the position's name, read in their KOLEJ order.
        static Strona Pozycje(const QString &tabela, const QStringList &kwoty, const QString &tytul = {})
        {
            return {.tytul = tytul, .tabela = tabela, .klucze = {{.nazwa = QStringLiteral("ID_S_SPRPO")}}, .kwoty = kwoty,
                    .zOpisem = true, .opis = QStringLiteral("db.NAZWA"), .porzadek = QStringLiteral("db.KOLEJ")};
        }
    };
    SumaGrupowa sumaGrupowa{};
    // The label the type's form gives a row of section `KOD` and paragraph
    // `PAR`, which the group sums give its summary row (empty: none; the
    // Rb-30 .. Rb-34 forms, set by their family's registration).
    std::function<QString(const QString &KOD, const QString &PAR)> opisPozycjiSumy{};

    // ---- the main window and the administration ----
    // What the shell reads (the main window's launchers and tabs, the unit list,
    // the error recount, the summary of the financial statements' verification)
    // and the administration (a unit's consolidation options, the reports a new
    // period's list owes).

    // The main window's launcher of the type's form: the button's object name
    // (shell/PrzyciskiGlowne, "BtnInpRb30"), which opens the declared opener
    // and a current report of the type; empty: none. A type declared per
    // period names it in each declaration.
    QString przycisk{};
    // The units a report of the type is made for, as the launcher's rule
    // reads it: a unit, and a unit group where the installation sums groups
    // ([Settings] SprGrupy) (ZGrupami); a unit only (BezGrup); a unit group
    // only (TylkoGrupy: the combined balance sheet). The unit list shows a
    // unit's current reports of a group-only type with the groups' alone.
    enum class Jednostki { ZGrupami, BezGrup, TylkoGrupy };
    Jednostki jednostki = Jednostki::ZGrupami;
    // The session periods the launcher opens the type in: the first and the
    // last day they may end on (invalid: open on that side; a period whose
    // end is unknown counts as earlier than any day).
    QDate przyciskOd{}, przyciskDo{};
    // Owed in the session period, the type makes the planned-report list of
    // its launcher's tab available (the budget's list for Rb-30 and Rb-50,
    // the debt's for the debt by title).
    bool otwieraWykazPlanow = false;
    // The check box of the main window's error recount that chooses the
    // type's current reports: its object name and caption, shown or kept
    // hidden (a hidden box is checked and cleared with the others), and the
    // type's place in the recount and among the boxes. Unset: the recount
    // leaves the type out. A type declared per period gives it in each
    // declaration.
    struct PolePrzeliczania {
        QString pole{};
        QString napis{};
        bool widoczne = true;
        int kolejnosc = 0;
    };
    std::optional<PolePrzeliczania> przeliczanieBledow{};
    // The type's place among the reports a unit's consolidation options may
    // name (JBKONS.SPRAWOZDANIA, ";D;W;RB30;" in this order; the
    // administrator's KonsolidacjaJB); 0: not named there.
    int kolejnoscKonsolidacji = 0;
    // A unit of the establishments' kind (JBOBS.TYP_JB "B") is given the
    // type's report in a new period's list where the period owes it (the
    // unit's balance sheet); core reads it through uTypySpr::JestDlaZakladow.
    bool dlaZakladow = false;
    // A unit's financial statement in the summary of their verification
    // (TfmWeryfikacjaBilansowZestaw): its tab, the tabs in the order of
    // `kolejnosc` from 1 (0: the summary leaves the type out), the tab's
    // caption and the title the printout gives the type's list
    // (gv_FILTR_NAZWA): the balance sheet, the profit and loss account and
    // the fund statement.
    struct ZestawienieWeryfikacji {
        int kolejnosc = 0;
        QString zakladka{}, tytulListy{};
    } zestawienieWeryfikacji{};

    // ---- the balance sheets ----
    // Read by the import (the archives' and XML packages' balance sheets, their
    // copy onto the database's positions) and by the dispatch's naming of member
    // files.

    // The balance sheets the import reads, declared by the family of the
    // unit's balance sheet: its own (the unit's and the group's combined one,
    // rows of JBBILJ on the positions of JBBILPOZ) and the local government's
    // own balance sheets, which archives and XML packages from the local
    // government's side carry and this program only reads (`jst`: no form and
    // no family; a database holds their tables only where it keeps the local
    // government's own reports). A balance sheet's rows are amounts of the
    // database's balance positions, which the import places them on
    // (PozycjeBilansuWczytanie). Read through TypySprawozdan::Bilans
    // (reports/framework/RodzajeTypow.h).
    struct Bilans {
        QString kod{};
        // The element of an XML package a report of it is read from (empty:
        // packages do not carry it).
        QString element{};
        // The stored tables of its balance positions, its rows (the amounts of
        // the positions) and its reports' remarks; the buffer keeps each as
        // "BUF_" and the name.
        QString pozycje{}, kwoty{}, uwagi{};
        bool jst = false;
        // A package's fixed supplement ("UzupelnienieStale": the remarks
        // UWAGIA1 .. UWAGIA7 and values UWAGIF1 .. UWAGIF7) is read.
        bool uzupelnienieStale = false;
        // A position of a package's supplement ("Uzupelnienie") read into the
        // remarks: the position's symbol, the element its text is read from
        // and the remarks column it fills, and from which character the
        // sender's text is kept when it begins with the sender's label (0:
        // whole, as the column takes it).
        struct Uwaga {
            QString symbol{}, element{}, kolumna{};
            int od = 0;
            bool operator==(const Uwaga &) const = default;
        };
        QVector<Uwaga> uwagiPaczki{};
        // The statements' remarks member of an archive read alone is read as
        // this balance sheet (the local government's own of the old layout),
        // with the unit's balance positions.
        bool zCzlonuUwag = false;
        bool operator==(const Bilans &) const = default;
    };
    QVector<Bilans> bilanse{};

    // ---- the report stamp ----
    // The type's number in the stamp an approved report carries and prints
    // (StampCod: one hexadecimal digit, 1..15, each number one type's): "D" 1,
    // "W" 2, "F" 3, "Z" 4, "P" 5, "U" 6, "N" 7, "RB30" 8, "RB31" 9, "RB32" 10,
    // "RB33" 11, "RB34" 12, "PRBZ" 13, "RB50" 14, "RBZZ" 15. 0: the stamp
    // carries no type (PRBN and the types added after it). A type declared
    // per period gives it in each declaration.
    int numerZnacznika = 0;

    // ---- the findings of the verification ----
    // How a finding names a rule's field: the rule dictionary's POLEOPIS
    // ("E22KF", "R4", "Stan pocz") to the caption the type's form shows
    // ("E2.2 kol.4", "Dochody wykonane", "Stan na początek roku"); an empty
    // answer, or none set, keeps POLEOPIS as the dictionary has it.
    std::function<QString(const QString &pole)> nazwaPolaBledu{};

    // ---- the layouts written for certain types ----
    // A package reader's row shape or a group sums' step whose code knows the
    // columns and labels of certain types (WierszSekcji: the Rb-ST columns of
    // its labels; Salda: its balances as positions), not the declaration's
    // own: each such layout this declaration takes, named as the declaration
    // writes it, with the codes of the types it is written for. A type of
    // another code declaring one would take their columns and captions.
    struct UkladTypow {
        QString uklad{};
        QStringList typy{};
    };
    QVector<UkladTypow> UkladyTypow() const;
};

// The declared types, kept in the services object (platform/base/Uslugi.h):
// filled by the families' registration, emptied with the object.
struct RejestrTypowSprawozdan {
    QVector<OpisTypuSprawozdania> opisy;
};

namespace TypySprawozdan {

// The first day a period of the forms of 2008 ends on: the receivables and
// liabilities forms changed with it (uRTUtilsJB::sesja_p::noweFormularzeN).
inline const QDate PoczatekFormularzy2008 = QDate(2008, 1, 1);

// Declares a type; a declaration of the same code starting on the same day
// is replaced.
void Zadeklaruj(OpisTypuSprawozdania opis);
// The declaration of a type in force for a period ending on `koniecOkresu`;
// with an invalid date the one of the latest periods; nullptr for a code
// no family declared.
const OpisTypuSprawozdania *Opis(const QString &kod, const QDate &koniecOkresu = {});
// The same by the switch of the forms of 2008 (true: a period ending on or
// after PoczatekFormularzy2008).
const OpisTypuSprawozdania *Opis(const QString &kod, bool noweFormularze2008);
// The row code `kod` as the declarations serving the period declare it (true:
// a period ending on or after PoczatekFormularzy2008); nothing when none
// does. Codes are compared exactly.
std::optional<KodWierszy> Wiersze(const QString &kod, bool noweFormularze2008);
// The first declaration serving the period that reads the row code `kod`
// (as Wiersze); nullptr when none does.
const OpisTypuSprawozdania *TypWierszy(const QString &kod, bool noweFormularze2008);
// Every declaration, in the order declared.
const QVector<OpisTypuSprawozdania> &Wszystkie();
// The stored tables the declared types keep their reports' own rows in:
// each declaration's row tables (tabeleWierszy), the tables the import copies
// (tabeleKopii) and the unit's balance sheets' positions, amounts and remarks
// (bilanse), each table once, in the order declared. The local government's
// own balance sheets (jst) are not among them.
QStringList TabeleTypow();
// The tables the import copies a buffered report's rows into: tabeleKopii and
// the unit's balance sheets' tables, each once, in the order declared.
QStringList TabeleKopiowane();
// The stored tables of the local government's own balance sheets the import
// reads (bilanse with `jst`): positions, amounts, remarks, each once.
QStringList TabeleBilansowJst();

} // namespace TypySprawozdan
