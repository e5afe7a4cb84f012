#pragma once
// The layout of an Rb-3x report form (Rb-30, Rb-31, Rb-32; Rb-33 and Rb-34
// take the same shape) as data: its tabs, each tab's grids over section
// tables, the rows of the fixed and labelled sections with their labels, the
// columns with their captions, the rules that form the control rows and
// totals, the cells that are never typed into, the tab order of Enter and
// the sections of the worksheet export. The form (FormularzRb3x) is built
// from it and holds no knowledge of a member of its own; a member declares
// its layout per period here.
//
// Nothing here touches a widget or a database: the sums work on plain rows
// (KwotyWierszaRb3x), so they are checked apart from the form.
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// The period a layout is chosen for.
struct OkresRb3x {
    QDate koniec;      // the last day of the reporting period
    bool wzor2005 = false;   // the period ends on or after 2005-09-30
    bool od2004 = false;     // the year is 2004 or later: the paragraph's fourth digit is shown
    bool od2014 = false;     // the period ends on or after 2014-01-01
    bool od2018 = false;     // the period ends on or after 2018-01-01
    bool od2017_12 = false;  // the period ends on or after 2017-12-01
    bool od2006_06 = false;  // the period ends on or after 2006-06-01
    // The flags of a period ending on `koniec`.
    static OkresRb3x Dla(const QDate &koniec);
};

enum class RodzajSekcji {
    Paragrafy,   // free rows, one per classification paragraph (G, M)
    Stale,       // fixed rows in a fixed order (I, K, H, L ...), no label
    Opisane,     // fixed rows with their label in WYSZ
};

// A fixed row: its section letter and code; an empty code marks a control
// row (H, N), found by its letter alone and holding the control number. A
// code of one blank marks a total row (Rb-33's D1 and D2): stored so, it
// may come back blank, empty or null, and is found by any of them.
struct WierszRb3x {
    QString kod;
    QString par;
    QString etykieta;
    bool kontrolny() const { return par.isEmpty(); }
    bool sumaryczny() const { return !par.isEmpty() && par.trimmed().isEmpty(); }
    // The stored row's code is this row's.
    bool pasuje(const QString &parZapisany) const
    {
        if (kontrolny())
            return true;
        if (sumaryczny())
            return parZapisany.trimmed().isEmpty();
        return parZapisany == par;
    }
};

// A grid column: the field and its caption.
struct KolumnaRb3x {
    QString pole;
    QString tytul;
    int szerokosc = 0;
};

struct SekcjaRb3x {
    QString tabela;      // "TblA"
    QString siatka;      // "GridA"
    RodzajSekcji rodzaj = RodzajSekcji::Stale;
    QString kod;         // the letter of a paragraph section ("G", "M")
    QChar klasyfikacja;  // paragraph sections: 'D' revenue, 'W' expenditure paragraphs
    bool czwarta = false;   // paragraph sections: PAR4 shown, the index on PAR;PAR4 and PAR4 required
    QVector<WierszRb3x> wiersze;
    QVector<KolumnaRb3x> kolumny;   // in grid order, without the remark marker "U"
    bool r5 = false;     // R5 is shown (the amounts columns hold it)
    // Paragraph sections: codes (trimmed) whose rows of the letter belong to
    // the fixed rows below, not to the paragraph rows (Rb-33's X 100, the total).
    QStringList kodyStalych;
    // Paragraph sections: the worksheet writes PAR4 (else the empty label).
    bool xlsxPar4 = true;
    // The rows carry their section and chapter (DZIAL, ROZDZIAL: Rb-34); the
    // paragraph rows are keyed by them too.
    bool dzialRozdzial = false;
    // The row of letter `kod` stored with `par` is one of this paragraph section's.
    bool Paragrafowy(const QString &kodWiersza, const QString &par) const
    {
        return kodWiersza == kod && !kodyStalych.contains(par.trimmed());
    }
};

struct ZakladkaRb3x {
    QString nazwa;       // "TabSheetA"
    QString tytul;       // "A. Przychody"
    QString podpowiedz;
    QString tytulXlsx;   // "A.Przychody"; empty: not in the worksheet
    QVector<SekcjaRb3x> sekcje;
};

// One term of a sum: the rows of a letter and code (every row of the letter
// when `wszystkie`; a control row by its letter when the code is empty), the
// columns it adds (all three when empty) and its sign.
struct SkladnikSumy {
    QString kod;
    QString par;
    bool wszystkie = false;
    QStringList kolumny;
    double znak = 1.0;
    bool niePuste = false;   // with `wszystkie`: only the rows whose code is not blank
};

// A computed row: its letter and code (empty: the control row of the
// letter), the terms, and the letter whose paragraph rows make the control
// number written into its PAR (empty: none). Rules run in their order, so a
// later rule reads what an earlier one wrote (L reads H).
struct RegulaSumy {
    QString grupa;   // "A", "B", "C" ...: what is recomputed together
    QString kod;
    QString par;
    QVector<SkladnikSumy> skladniki;
    QString kontrolna;
    QStringList kolumny{QStringLiteral("R1"), QStringLiteral("R4"), QStringLiteral("R5")};
};

// Cells never typed into: the amounts `pola` of the rows of letter `kod`
// whose code starts with `prefiks` (all rows of the letter when empty).
struct BlokadaKomorek {
    QString kod;
    QString prefiks;
    QStringList pola;
    bool pelnyKod = false;   // `prefiks` is the whole code
};

// What the control number starts from: the plan row.
struct DanePlanuRb3x {
    QString VAL1, DZIAL, ROZDZIAL;
};

// The amounts of one row while sums are formed.
struct KwotyWierszaRb3x {
    QString kod, par, par4;
    QString dzial, rozdzial;   // Rb-34's rows only
    double r[3] = {0, 0, 0};   // R1, R4, R5
    bool zmieniony = false;    // written by a rule
};

class UkladRb3x {
public:
    // The layout of type `typ` ("RB30" .. "RB33") in the period;
    // `blokadaC` locks Rb-31's tab C (see BlokadaZakladkiC). An unknown type
    // gives an empty layout.
    static UkladRb3x Dla(const QString &typ, const OkresRb3x &okres, bool blokadaC = false);
    // What a rule of type `typ` describes as `opis` is named as the form
    // shows it: a row by its letter and code ("Wiersz L 190", "Wiersz H"), an
    // amount column by its title ("Wykonanie (R4)"), a tab by its title
    // ("D1. Należności"); the layout of the latest periods first, then the
    // earliest one. Empty: nothing of the form.
    static QString NazwaPolaBledu(const QString &typ, const QString &opis);

    QString typ;
    OkresRb3x okres;
    bool blokadaC = false;
    // How the control number is formed: from the plan row and the paragraphs
    // (Rb-30 .. Rb-33), or from each row's section, chapter and paragraph
    // (Rb-34, by the ministry system), or so with the section and chapter
    // counted once per run of rows with the same pair (Rb-34, by the regulation).
    enum class Kontrolna { ZPlanu, WgSystemu, WgRozporzadzenia } kontrolna = Kontrolna::ZPlanu;
    QString symbol;      // "Rb-30"
    QString tytul;       // the window's design caption
    QVector<ZakladkaRb3x> zakladki;
    QVector<RegulaSumy> reguly;
    QVector<BlokadaKomorek> blokady;
    // Groups recomputed when the form is shown, and in a collective or group
    // recount (an edit, and switching AutoSum on, recompute every group:
    // Rb-31's working capital on tab E only so).
    QStringList grupyPokazania, grupyZbiorcze;
    // The tables whose rows are locked as a whole (Rb-31's tab C in a locked period).
    QStringList tabeleZablokowane;
    // Tabs the worksheet writes though the form has none in this period
    // (Rb-33's D1 and D2 before the 2005 form: their title and header).
    QVector<ZakladkaRb3x> zakladkiTylkoXlsx;
    // The sections in the order their rows are saved.
    QVector<const SekcjaRb3x *> Sekcje() const;
    const SekcjaRb3x *Sekcja(const QString &tabela) const;
    // The tab of a section table (-1: none).
    int ZakladkaTabeli(const QString &tabela) const;

    // ---- rows and labels ---------------------------------------------------------------------------
    // The label of a row of a labelled section; empty for any other pair.
    QString Etykieta(const QString &kod, const QString &par) const;
    // The row is one a rule computes (drawn as such while AutoSum is on).
    bool Obliczany(const QString &kod, const QString &par) const;
    // The amount `pole` of the row is never typed into (`zTabela`: counting
    // the tables locked as a whole, which are drawn as any other).
    bool Zablokowana(const QString &tabela, const QString &kod, const QString &par, const QString &pole,
                     bool zTabela = true) const;

    // ---- sums -----------------------------------------------------------------------------------------
    // The control number: VAL1 + DZIAL + ROZDZIAL of the plan row and, for each
    // row of letter `kod`, its PAR followed by PAR4, each read as a whole
    // number (a text that is no number counts 0, so a doubled row with its
    // suffix adds nothing); 32-bit as the stored text.
    static qint32 LiczbaKontrolna(const DanePlanuRb3x &plan, const QVector<KwotyWierszaRb3x> &wiersze,
                                  const QString &kod);
    // Rb-34's: for each row of letter `kod` in the order given (section,
    // chapter, paragraph), its DZIAL + ROZDZIAL (by the regulation only when
    // the pair differs from the previous row's) and its PAR followed by PAR4.
    // A non-blank DZIAL or ROZDZIAL that is no whole number throws
    // EConvertError.
    static qint32 LiczbaKontrolnaRb34(const QVector<KwotyWierszaRb3x> &wiersze, const QString &kod,
                                      bool wgRozporzadzenia);
    // Applies the rules of `grupy` (every rule when empty) to `wiersze`; a
    // missing term counts 0, a missing computed row is not made. Results are
    // rounded to the cent. Gives the control numbers written, by the letter
    // of the control row.
    QHash<QString, qint32> Przelicz(QVector<KwotyWierszaRb3x> &wiersze, const DanePlanuRb3x &plan,
                                    const QStringList &grupy = {}) const;
};

// ---- the Rb-31 tab C lock -------------------------------------------------------------------------------
// The setting: the value "nie" (exactly) switches the lock off; any other
// value, or none, leaves it on.
bool BlokadaCWlaczona(const QString &ustawienie);
// Tab C of a report of period `okres` is locked: the lock is on and the period is not "4".
bool BlokadaZakladkiC(const QString &ustawienie, const QString &okres);
// Reads the setting from the configuration file `plikIni` (section "JB Rb3x",
// key "BlokCRb31"); an empty or missing value is written "tak" and read so.
QString UstawienieBlokadyC(const QString &plikIni);

// ---- doubled classification rows ------------------------------------------------------------------------
// The next name of a doubled paragraph: "083" → "083_1", "083_1" → "083_2";
// none when it would not fit in seven characters.
std::optional<QString> NastepnaNazwaDuplikatu(const QString &par);
